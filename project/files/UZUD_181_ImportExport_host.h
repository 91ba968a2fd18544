#pragma once
// What the project and exchange files ask of the main window, its
// preferences and its dialogs. The builder fills these in; unbound (tools,
// tests) a refresh does nothing, a preference takes its default and a
// question gets the cautious answer (HostCalls.h).
#include <cstdint>
#include <functional>

#include "text/Memory.h"
#include "text/strings.h"

struct TImportExportHost {
  // ---- Builder preferences ----
  std::function<bool()> SaveCompressed;      // Info, default false
  std::function<bool()> AutoCloseOpenPrjWnd; // Info, default false
  std::function<bool()> AutoCloseSavePrjWnd; // Info, default false
  std::function<bool()> AutoRefresh;         // Files, default true
  std::function<int32_t()> EnvironmentChSet; // default 1
  std::function<void(Str& Font)> EnvironmentFont;
  // The 32/64-bit list setting of the main window (default 1).
  std::function<int32_t()> ListBitnessSetting;
  // The builder's variable delimiters (VarO, VarC); empty when not set.
  std::function<void(Str& Open, Str& Close)> VariableDelimiterPrefs;
  // The folder of the last text export or import (ImpExpText).
  std::function<void(Str& Folder)> GetImpExpTextFolder;
  std::function<void(const Str& Folder)> SaveImpExpTextFolder;

  // ---- Message boxes and questions ----
  std::function<void(const Str& Title, const Str& Text)> MsgError;
  std::function<void(const Str& Title, const Str& Text)> MsgInfo;
  std::function<bool(const Str& Title, const Str& Text)> MsgAskYesNo;
  // 28 replace, 29 append, 21 cancel.
  std::function<int32_t()> AskGroupsImportMode;
  // The introduction of an exported text (its TEXT_INTRO); false when the
  // user declines. Mode receives the dialog's mode value.
  std::function<bool(const Str& Text, int32_t& Mode)> ShowIntroMessage;
  std::function<bool(const Str& Title, const Str& Filter, const Str& DefaultExt, Str& Path)>
      AskSaveFileName;
  // The new full path, empty when cancelled; Mode bit 0: the name is
  // edited without its extension, which is kept.
  std::function<Str(const Str& Title, const Str& Path, int32_t Mode)> AskNewFileName;
  std::function<bool(Str& Folder)> AskLocalSourceFolder;
  // The multi-select language list: Items is a CR LF list of language
  // items (name 0x02 code); Selected receives the chosen items. False when
  // cancelled.
  std::function<bool(const Str& Caption, const Str& Message, const Str& Items, Str& Selected)>
      SelectLanguages;
  // The single-select list over the language catalogue with Marked chosen;
  // Item receives the chosen catalogue item (name 0x02 code).
  std::function<bool(const Str& Caption, const Str& Message, const Str& Marked, Str& Item)>
      SelectOneLanguage;
  // The text-importing-mode dialog: false on Cancel, else Mode is 6, 4 or 0.
  std::function<bool(int32_t EnableFlags, int32_t& Mode)> AskTextImportMode;

  // ---- Main window ----
  std::function<void()> BeginWaitCursor;
  std::function<void()> EndWaitCursor;
  std::function<void()> ProcessMessages;
  std::function<void(const Str& Path)> SetProjectPath;
  std::function<void()> UpdateCaption;
  std::function<void(const Str& Path)> AddToReopenList;
  std::function<void()> RefreshPagesGrid;
  std::function<void()> StoreItemGridColumnWidths;
  // The project help as the help panes hold it, into the project help
  // buffer before a project file is written (none: the buffer as it is).
  std::function<void()> StoreProjectHelp;
  std::function<void(bool Enabled)> EnableBuildCommands;
  std::function<void(bool Enabled)> EnableItemToolButtons;
  std::function<void(bool Suspend)> SuspendFolderListeners;
  // The folder compare modes read from a loaded project: files, temporary
  // files, links, registry, then the same four of the main lists; the link
  // mode buttons show the two link modes.
  std::function<void(const int32_t Modes[8])> SetFolderCompareModes;
  std::function<void(bool Suspend)> SuspendItemListeners;
  // After the entry IMG (inflated bytes) was read into the images table:
  // the images brought to the current layout; Info is the read file's tag.
  std::function<void(const TMemBufInfo& ImgEntry, const struct TZUDProjectInfo& Info)>
      UpdateProjectImages;
  std::function<void()> FixIconCells;
  std::function<void()> AfterProjectLoaded;
  std::function<void()> RefreshPagesAndTexts;
  std::function<void()> LayoutItemGridGroupColumns;
  std::function<void()> RebuildGroupViews;
  std::function<void(bool Force, bool Temp)> RefreshFileLists;
  std::function<void()> RefreshLanguageTabs;
  // Shows the remote-extensions panel (after its rows were reset).
  std::function<void()> ShowExtensionPanel;
  // Fills an empty language catalogue with the builder's default list.
  std::function<void()> LoadDefaultLanguages;
  // Gives the conversions of a file being read what the main window holds
  // (default folder lists, the folder removal, page-list rebuilds).
  std::function<void(struct TConversionContext& Context)> PrepareConversions;
  // An imported text names the character set of a language (Code empty:
  // the project's default language).
  std::function<void(const Str& Code, int32_t Charset)> SetLanguageCharset;
  std::function<void()> ApplyProjectCharset;
  std::function<void()> ApplyVariableDelimiters;
  // Whether a folder exists (headless: yes).
  std::function<bool(const Str& Path)> FolderExists;
  // Group and type name tests of the groups import (Warn: say why not).
  std::function<bool(const Str& Name, int32_t Row, bool Warn)> CheckTypeName;
  std::function<bool(const Str& Name, int32_t Row, bool Warn)> CheckGroupName;
};

extern TImportExportHost ImportExportHost;
// Puts the defaults back (tests call it between cases).
void ResetImportExportHost();
