// The installer form pages of the main window: the page procedures the
// navigation nodes name, which row table each settings grid shows, the
// language tabs over the pages and basics-language grids, the installer
// pages list and the font indicator under the grids. The members of
// TFormMain it adds are declared in its section "Installer form pages".
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

struct TObjsRows;
class TControl;
class TDrawGrid;

// The kinds of row tables, each indexed by a node's procedure parameter.
enum TPageGridKind : int32_t {
  pgPages = 0,     // installer pages (Grid_Pages)
  pgDialogs,       // installer dialogs (Grid_Pages)
  pgUninstallForm, // uninstaller-form pages (Grid_Pages)
  pgGeneral,       // installer-form general pages (Grid_Pages)
  pgBasics,        // basics pages (Grid_Basics)
  pgBasicsLng,     // basics-language pages (Grid_BasicsLng)
  PageGridKindCount
};

// The row table of Kind at Index; null outside the kind's list or for an
// entry that has none.
const TObjsRows* PageGridTable(int32_t Kind, int32_t Index);

// Number of entries of the navigation's page procedure table.
inline constexpr int32_t PageProcedureCount = 17;

// The installer's pages in the order the list shows them.
struct TInstallerPageName {
  const char* Name;
  const char* Desc;
};
inline constexpr int32_t InstallerPageCount = 18;
extern const TInstallerPageName InstallerPageNames[InstallerPageCount];

// Calls into areas built later; the main window binds them at start-up.
struct TInstallerPagesHost {
  // The folder filter of the conditional variables list: 1 single
  // condition, 2 multiple conditions (unset: nothing).
  std::function<void(int32_t Filter)> SetConditionalListFilter;
  // Grid holds a gallery: it shows Folder and watches it; false when the
  // grid holds none (unset: none).
  std::function<bool(TDrawGrid* Grid, const Str& Folder)> ShowGalleryFolder;
  // Every properties panel reloads its language-dependent fields (unset:
  // nothing).
  std::function<void()> ReloadPanelLanguageFields;
  // The status panel under a properties panel's grid (unset: none).
  std::function<TControl*(TDrawGrid* Grid)> PanelStatusOfGrid;
};
extern TInstallerPagesHost InstallerPagesHost;
void ResetInstallerPagesHost();

// The text of a font indicator: the character set's name, " [", the
// font's name and "]"; "#" when the cell's font sources carry no
// character-set flag.
Str FontIndicatorText(int32_t FontSource, int32_t Charset, const Str& FontName);
