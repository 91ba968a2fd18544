// Cell key bindings: how a cell's control exchanges its value with the
// project texts. The engine puts the cell's TCellKeyBinding into the
// control's Tag; the dispatchers below run the load, store and update
// routines the binding names, and the routine library registers those
// routines under the ids the grid definitions use.
#pragma once

#include <cstdint>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "ui/vcl/Controls.h"

class TTabControl;
class TDrawGrid;

// Raises a lock counter for its lifetime; the counter goes back to its
// value on every path out, throws included.
class TLockRaise {
public:
  explicit TLockRaise(int32_t* Counter) : FCounter(Counter) {
    if (FCounter) ++*FCounter;
  }
  ~TLockRaise() {
    if (FCounter) --*FCounter;
  }
  TLockRaise(const TLockRaise&) = delete;
  TLockRaise& operator=(const TLockRaise&) = delete;

private:
  int32_t* FCounter;
};

// Store requests.
constexpr int32_t frCommit = static_cast<int32_t>(0x80000000u); // store what was deferred
constexpr int32_t frCommitAndUpdate = static_cast<int32_t>(0xC0000000u);

// The binding a control's Tag points at (null for none).
TCellKeyBinding* ControlKeyBinding(TControl* Control);

// The text of a cell's basic control ("" for none); setting it changes
// the control only when the text differs, so no change event runs for nothing.
Str CellText(TControl* Control);
void SetCellText(TControl* Control, const Str& Text);

// The dispatchers.
void FieldRefresh(TControl* Control);
void FieldChanged(TControl* Control, int32_t Request);
void FieldUpdate(TControl* Control);

// Languages.
TTabControl* FindLanguageTabs(TControl* Control);
Str GetControlLanguage(TControl* Control);

// Language tabs: the grid takes the automatic fonts and charsets of the
// selected tab's language (inside the resolved installer-text view) and the
// font captions follow. UpdateTabControlTag does it for the grid the tab
// strip is bound to (nothing when it is bound to none).
void RefreshTabControlView(TDrawGrid* Grid, TControl* TabControl);
void UpdateTabControlTag(TControl* TabControl);
// A font control of a property grid shows the charset caption of its cell:
// the target of the cell's font-source flags and the control's charset.
// Controls outside a grid's cells keep their text.
void UpdateFontCaption(TControl* FontControl);

// Inherited values.
bool IsInheritedValue(const TCellKeyBinding& Binding, const Str& Text);
bool ShowInheritedColour(TControl* Control, const TCellKeyBinding& Binding, const Str& Text);
constexpr uint32_t InheritedColour = 0x808080;

// The binding's variables (empty when not set).
Str BindingSection(const TCellKeyBinding& Binding);
Str BindingKey(const TCellKeyBinding& Binding);
Str BindingSubKey(const TCellKeyBinding& Binding);

// Sub-keys of the key's visual property.
Str ReadDefaultSubKey(const TCellKeyBinding* Binding);
Str ReadSubKey(const TCellKeyBinding* Binding);
int32_t ReadSubKeyInt(const TCellKeyBinding* Binding);
void WriteSubKey(const TCellKeyBinding* Binding, const Str& Text);
void WriteSubKeyInt(const TCellKeyBinding* Binding, int32_t Value);
void ClearSubKey(const TCellKeyBinding* Binding);
void WriteVisualValue(const TCellKeyBinding* Binding, const Str& Text);
void SetSubKeyBits(const TCellKeyBinding* Binding, int32_t Mask, int32_t BitsOn, int32_t BitsOff,
                   bool On);

// Texts of the binding's section and key.
Str ReadLanguageText(TControl* Control, const TCellKeyBinding& Binding);
void WriteLanguageText(TControl* Control, const TCellKeyBinding& Binding, const Str& Text);
Str ReadNeutralText(TControl* Control, const TCellKeyBinding& Binding);
void WriteNeutralText(TControl* Control, const TCellKeyBinding& Binding, const Str& Text);
Str ReadSectionText(TControl* Control, const TCellKeyBinding& Binding);
void WriteSectionText(TControl* Control, const TCellKeyBinding& Binding, const Str& Text);
int32_t ReadSettingInt(const TCellKeyBinding& Binding);
void WriteSettingInt(const TCellKeyBinding& Binding, int32_t Value);

// Registers the routine library under the definitions' routine ids.
void RegisterKeyObjsRoutines();

// The "Per machine condition" question is asked only when this says that
// links or new folders belong to common folders; Remap moves them to the
// private folders (the main window fills both).
struct TPerMachineServices {
  bool (*CommonFolderItemsExist)() = nullptr;
  void (*RemapCommonFolders)() = nullptr;
  void (*EnableLinkFolderButtons)(int32_t PerMachine) = nullptr;
  void (*RefreshUninstallerPages)() = nullptr;
  void (*Apply3264Mode)(int32_t Mode) = nullptr;
};
extern TPerMachineServices PerMachineServices;
