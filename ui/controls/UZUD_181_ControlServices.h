// What the builder's controls call outside themselves: the project
// model's drawing helpers, the main window's colours, fonts, glyphs, help,
// file dialogs and last-used folders, its resize handler and what the
// property grid needs of it. The main window fills this record at
// start-up; until then (and in tests) the plain defaults below apply.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/utils/UZUD_181_Utils_strings.h" // ScaleByScreenFactor
#include "ui/vcl/Controls.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Graphics.h"

class TPropTabControl;
class TImageList;
class TPopupMenu;
class TMenuItem;
class TColorDialog;
class TForm;
class TOpenDialog;
class TSaveDialog;
struct TMainStream_Info;
struct TBmpImage;
class TDrawGrid;
struct TObjsRows;
class TTabControl;
class TMFldStream;
struct TMemBufInfo;
class TCustomEdit;
class TTreeNTNode;
class TTreeNT;

struct TControlServices {
  // ---- The main form's shared objects (set by the main form while it
  // lives; null before and after: callers use their own or draw without) ----
  // Besides these the main form fills OpenFilesDlg, SaveFileDialog, the
  // tab, text and small fonts, FrameColor and BarColor further down.
  TColorDialog* ColorDialog = nullptr;
  // The galleries' menu-bar pictures and the grid fields' editor bars.
  TImageList* MenuBarEnabledImageList1 = nullptr;
  TImageList* MenuBarDisabled1 = nullptr;
  TImageList* EditorBarEnabledList = nullptr;
  TImageList* EditorBarDisabledList = nullptr;
  // "Tahoma" 8: the grids' group captions (column 0) and row captions.
  TFont* GridGroupCaptionFont = nullptr;
  TFont* GridRowCaptionFont = nullptr;
  TFont* WaitBoxFont = nullptr; // "Tahoma" -11, the wait box's rows
  // The galleries' icons; the ruler's marker cells (6 pixels each: left
  // indent, first-line indent, tab stop, right indent, default tab).
  const TBmpFrame* GalleryIcons = nullptr;
  const TMemBitmap* RulerGlyphStrip = nullptr;
  // Owner-drawn button faces: normal, pressed, disabled, 75 x 21 each,
  // side by side (yellow for Cancel, red for Ok and Apply).
  const TMemBitmap* ButtonBitmapYellow = nullptr;
  const TMemBitmap* ButtonBitmapRed = nullptr;
  const TMemBitmap* ButtonBitmapBlue = nullptr;
  const TMemBitmap* ButtonBitmapGreen = nullptr;

  // Project model.
  // A header band of a style into the rectangle; BackColor 0x1FFFFFFF for
  // no background.
  std::function<void(HDC DC, int32_t Style, uint32_t BackColor, const RECT& Rect)>
      DrawListHeaderBand;
  // The text's first 0x02-field into First, its third into Second.
  std::function<void(HDC DC, const Str& Text, const RECT& First, uint32_t Color1, uint32_t Color2,
                     const RECT& Second)>
      DrawItemTextParts;
  // The main window's background behind a control.
  std::function<void(HDC DC, const RECT& Rect, TControl* Control)> PaintControlBackground;

  // Main window.
  TColor FrameColor = clGray;
  TColor BarColor = clBtnFace;
  TFont* LblFontTabSelected = nullptr;
  TFont* LblFontTabNotSelected = nullptr;
  TFont* StandardTextFont = nullptr;
  TFont* SmallTextFont = nullptr;
  const TMemBitmap* SmallGlyphStrip = nullptr; // 11 x 11 glyphs side by side
  // The help-layout heights the main-left splitter paints by: the help
  // header's, the help-procedures tree panel's and the left-panel
  // notebook's (null: 86, 120 and 100).
  std::function<void(int32_t& HeaderHeight, int32_t& ProceduresHeight, int32_t& NotebookHeight)>
      HelpLayoutHeights;
  bool StartupDone = true;
  std::function<void(TObject* Panel)> LimitBottomPanelsOnResize;
  std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>
      TabMouseUp;
  // Filled by the tab painter's unit: paints a whole TPropTabControl.
  std::function<void(TPropTabControl* Tab, HDC DC)> PaintTabControl;
  // A picture resource of the builder as a frame (the switch buttons').
  std::function<void(const char* Name, TBmpFrame& Frame)> LoadPicture;

  // ---- Main window: help, fonts, file dialogs (message boxes) ----
  // Its context help and popup help for a context number (the help entry
  // has no body: by default nothing is shown).
  std::function<void(int32_t Context)> ShowHelpContext;
  std::function<void(int32_t Context)> ShowHelpPopup;
  // The standard font height on a form and every control on it.
  std::function<void(TForm* Form)> SetFormFontHeight;
  // The main form's file-dialog components; null: MainOpenFilesDlg and
  // MainSaveFileDialog make their own.
  TOpenDialog* OpenFilesDlg = nullptr;
  TSaveDialog* SaveFileDialog = nullptr;
  // Folders the file dialogs start in: the current project's, the
  // program's, and the last-used ones per kind of file.
  Str ProjectFolder;
  Str ProgramFolder;
  Str LastProjectFolder;
  Str LastAddFilesFolder;
  Str LastImageFolder;
  Str LastThemeFolder;
  Str LastGroupsFolder;
  Str LastTextFolder;
  // Store a last-used folder as a preference (by default nothing is stored).
  std::function<void(const Str& Folder)> SaveOpenSaveFolder;
  std::function<void(const Str& Folder)> SaveImpImagesFolder;
  std::function<void(const Str& Folder)> SaveImpThemesFolder;
  std::function<void(const Str& Folder)> SaveImpGroupsFolder;
  std::function<void(const Str& Folder)> SaveImpExpTextFolder;

  // ---- What the painters and file helpers read of the main window ----
  // Pictures (BindDrawingServices sets the builder's own); a null picture
  // is left out of the drawing.
  const TBmpFrame* BandStrip = nullptr;     // list bands: 15 x 60 per level
  const TBmpFrame* CheckGlyphs = nullptr;   // 12 x 12 glyphs, glyph n at x = n
  const TBmpFrame* FileKindStrip = nullptr; // 32 x 32 glyphs of the image-source kinds
  const TBmpFrame* TabIcon = nullptr;       // the first property tab's icon
  const TMemBitmap* TransparencyPattern = nullptr;
  const TMemBitmap* BackgroundTile = nullptr;
  const TBmpFrame* OutlookTabStrip = nullptr; // slices of 29 (14 + 1 + 14) x 23
  const TMemBitmap* OutlookUpArrow = nullptr; // 30 x 15: normal at 0, pressed at 15
  const TMemBitmap* OutlookDownArrow = nullptr;
  HPALETTE BuilderPalette = nullptr;
  // Colour preferences; negative values are system colours.
  TColor BackColor = clBtnFace;
  TColor PageColor = 0xDEFFFF;
  // Fonts; null: the painter's own default.
  TFont* OutlookFont = nullptr;
  TFont* NoteFont = nullptr;
  // The main form's panels the background painter lays out.
  TWeak<TControl> PnlMain, PnlLeft, PnlLeftHelp, MainSplitterHor;
  bool HelpPanelSeparator = false;
  // The outlook bar's frame flag and the current group's caption, which
  // the selected tab's painter stores.
  std::function<bool()> OutlookFrameShown;
  Str OutlookGroupCaption;
  // Whether an outlook tab button is the selected group's (null: a speed
  // button that is down).
  std::function<bool(TControl* Button)> OutlookTabSelected;
  // The font dialog of the main form (null: one made for the call).
  TFontDialog* FontDialog = nullptr;
  // A font property control of the property grid takes or gives a
  // charset info; false for any other control.
  std::function<bool(TControl* Control, const TFontNameCharsetInfo& Info)> SetFontControlInfo;
  std::function<bool(TControl* Control, TFontNameCharsetInfo& Info)> GetFontControlInfo;
  // The edit control that has the focus in the builder (null: none); a
  // composite editor answers with its inner edit.
  std::function<TWinControl*()> FocusedEdit;
  // The open dialog: Result the chosen file, empty when cancelled.
  std::function<void(const Str& Title, const Str& FileName, const Str& Filter, Str& Result,
                     const Str& InitialFolder)>
      OpenFileDialog;
  Str LastTextImportFolder;
  std::function<void(const Str& Folder)> SaveImpTextMemoFolder;
  // The decoded picture of a project image, by row of the images table or
  // by its reference name; null when there is none.
  std::function<TBmpImage*(TMainStream_Info* Table, int32_t Row)> GetImageDIB;
  std::function<TBmpImage*(const Str& Name)> FindProjectImage;
  // FindNewestSystemFileTime announces each newer time here: the time is
  // stored, then the message is sent to the window (both parameters 0).
  FILETIME NewestTime{};
  HWND NewestTimeWindow = nullptr;
  UINT NewestTimeMessage = 0;

  // ---- Item lists, popups and the edit commands ----
  // The current popup control: the control a popup menu or a button's
  // menu was last opened for. It may die at any time (a panel rebuilt):
  // the edit commands then fall back to the focused control.
  TWeak<TControl> PopupControl;
  // The edit inside a composite editor (the rich edit of a rich-text
  // field); null for any other control.
  std::function<TWinControl*(TControl* Control)> InnerEdit;
  // The form that holds the builder's popup menus, searched before the
  // main form (null: the main form alone).
  TWeak<TComponent> PopupMenuForm;
  // Rebuilds the folder-variables section of the project settings before
  // the group lists are filled.
  std::function<void()> BuildFolderVariablesSection;
  // The main window's handler of an item grid (SetGridOwnerHandler).
  std::function<void(TDrawGrid* Grid)> InstallGridOwnerHandler;
  // Selected cells of the item grids.
  TColor GridSelectionColor = clHighlight;
  TColor GridSelectionTextColor = clHighlightText;
  // ---- Property grid ----
  // A cell's windowed control got the focus (the page's font indicator).
  std::function<void(TWinControl* Control)> GridCellEntered;
  // The caption rule of controls of later units (path fields, "..."
  // panels, help header image and memo): true when it took the text.
  std::function<bool(TControl* Control, const Str& Text)> SetSpecialCaption;
  // The navigation history hears when Grid starts or stops showing one
  // group alone, and when it opens or leaves a linked table.
  std::function<void(TDrawGrid* Grid, bool On)> GridSingleGroupChanged;
  std::function<void(TDrawGrid* Grid, bool Open)> GridLinkedTableChanged;
  // The user opened (Expanded) or closed a row group of Grid: the page
  // history records the step (null: nothing).
  std::function<void(TDrawGrid* Grid, bool Expanded)> GridGroupToggled;
  // A row group's switch button was pressed: the main window runs Op, the
  // button's row operation, with the group's index, and gives the cells of
  // the grid its language tab again (null: Op runs alone).
  std::function<void(TControl* Button, const std::function<void(TControl*, int32_t)>& Op)>
      RunGroupButton;
  // A row group's expand button was pressed: the main window opens or
  // closes the group the same way (null: the group opens or closes alone).
  std::function<void(TControl* Button)> ToggleRowGroup;
  // A group control was handed over for freeing after its event: the main
  // window posts itself a message and calls FreeDeferredGridControls.
  std::function<void()> FreeAfterEvent;
  // The project's global font record (font source 0x1).
  std::function<TFontNameCharsetInfo()> GlobalFontInfo;
  // The grid a language tab strip is bound to.
  std::function<TDrawGrid*(TControl* Tabs)> GridOfLanguageTabs;
  // Names again, under Grid, the font of the cell last entered in it
  // (null: nothing).
  std::function<void(TDrawGrid* Grid)> RefreshFontIndicator;
  // The main window's current language tab list (tabs one a line): a tab
  // control showing exactly it is a language tab strip.
  Str LanguageTabsText;
  // The window-size dialog: true when confirmed.
  std::function<bool(int32_t& Width, int32_t& Height)> WindowSizeDialog;
  // ---- The grid's basic editors (image buttons, tool bars, "..." menus,
  // image sources) ----
  // A "Set" button leaves an editing page for Page (a navigation path,
  // items separated by ";"): the main window remembers the current path as
  // the way back and enables its button ReturnButton. Default: nothing.
  std::function<void(const Str& Page, const Str& ReturnButton)> NavigateFromEdit;
  // The main window's menu images (enabled and disabled) for the cells'
  // tool bars; null: buttons without images.
  TImageList* MenuImages = nullptr;
  TImageList* MenuImagesDisabled = nullptr;
  // Menus the "..." buttons take from the forms that own them (null: the
  // menu of the button's cell).
  std::function<TPopupMenu*()> FunctionTextMenu;
  std::function<TPopupMenu*()> EditVarsFunctionMenu;
  // The project's image sources, one a line (text then two bytes 0x02):
  // "None", the images by name and the variables by their prefixes. The
  // main window rebuilds it; by default "None" alone.
  Str ImageSourceList = Str("None\x02\x02");
  // The main window's settings grids keep one copy per definition for the
  // run: the copy a linked table opens with (null: the grid makes its own).
  std::function<TObjsRows*(const TObjsRows* Definition)> GridModelFor;
  // The help panel's history lock, raised while a linked table switches.
  std::function<void(bool Raise)> GridHelpHistoryLock;
  // The program's current text (a "..." button keeps its next cell's).
  Str CurrentText;
  // A picture of the builder by name into Picture (the outlook bar's item
  // pictures and its "UPDOWN" arrows). The default takes the program's
  // bitmap resource of that name, else draws a stand-in.
  std::function<void(const char* Name, TPicture& Picture)> LoadNamedPicture;

  // ---- Row callbacks of the settings pages ----
  // The main window's item grid of a name ("Grid_Opt2"); null or a null
  // answer: the draw grid the grid's item table is bound to.
  std::function<TDrawGrid*(const char* GridName)> MainItemGrid;
  // Main-window commands handed to grid fields as click events: a new
  // single-file output name, the background-image dialog, the build.
  TNotifyEvent NewOutFileSingle;
  TNotifyEvent BackgroundImageClick;
  TNotifyEvent BuildClick;
  // The icon of record 0 or 1 of the project-information table: choose,
  // remove, and show in an icon preview (by default nothing happens).
  std::function<void(TControl* Field, int32_t Record)> ChooseProjectInfoIcon;
  std::function<void(TControl* Field, int32_t Record)> RemoveProjectInfoIcon;
  std::function<void(TControl* Preview, int32_t Record)> ShowProjectInfoIcon;
  // The current package scope (the scope combo's item index: 0
  // stand-alone, 1 updating, 2 add-on) and its change (null: 0, nothing
  // stored).
  std::function<int32_t()> GetPackageScope;
  std::function<void(int32_t Scope)> SetPackageScope;
  // Shows the pages and commands that belong to an extensions mode.
  std::function<void(int32_t Mode)> ApplyExtensionsMode;
  // The support-library caption says whether a library is selected.
  std::function<void(bool Selected)> SupportDllSelected;
  // Condition and OS-version trees: the text a tree shows and edits (null:
  // the control's caption).
  std::function<void(TControl* Tree, const Str& Text)> SetConditionTreeText;
  std::function<Str(TControl* Tree)> GetConditionTreeText;

  // ---- Header, option, file and notes lists ----
  // The main window's item-bar image lists (the cabinet list's tool bar);
  // null: buttons without images.
  TImageList* ItemBarEnabledList = nullptr;
  TImageList* ItemBarDisabledList = nullptr;
  // The main window's cabinet commands: add a cabinet, edit or remove the
  // one at an index of the additional-cabinets table (null: nothing).
  std::function<void()> AddProjectCabinet;
  std::function<void(int32_t Index)> EditProjectCabinet;
  std::function<bool(int32_t Index)> RemoveProjectCabinet;
  // The preferences window at a page; returns when it is closed (null:
  // nothing is shown).
  std::function<void(int32_t Page)> ShowPreferencesPage;
  // The folder import filters, one a line: a name, 0x02, the ";"-masks
  // (null: the built-in list of the file-mask field).
  std::function<void(Str& List)> LoadFolderImportFilters;

  // ---- Path and font fields, the wait box ----
  // The main window's build command of a name ("MI_BuildOutputSingle",
  // "MI_BuildOutputSplitted", "MI_BuildOutputCDImage",
  // "MI_BuildOutputExtension"): the path fields set its Tag to 1 while
  // their path is set. Null, or a null answer: no menu item to tell.
  std::function<TMenuItem*(const char* Name)> BuildMenuItem;
  // The path fields' edit menu (the popup-menu form's PopUpPrjPath); the
  // fields enable its items ProjectPath_Makeprojectrelative,
  // ProjectPath_Makeprogramrelative and MIMakePathAbs. Null: no menu.
  std::function<TPopupMenu*()> PopUpPrjPath;
  // The output file field (the single-file build's path field) once made:
  // the main window gives it its own popup and completes its name when it
  // is left. Null: the path fields' shared menu only.
  std::function<void(TControl* Field)> OutputFileFieldMade;
  // The preference Files\AutoCloseScanProgressWindow (null: false).
  std::function<bool()> GetAutoCloseScanProgressSetting;
  // A font field stored a font of a font source (0x1 the main font, 0x20
  // Text ... 0x4000 the uninstaller's): the main window re-applies the
  // fonts of its pages for that source and updates the language tabs'
  // font captions. Null: nothing to re-apply.
  std::function<void(uint32_t FontSource)> ApplyPageFonts;

  // ---- The folder and registry browser tree ----

  // ---- Per-language texts and item panels ----
  // Of the selected rows of a view of a file list, the files that cannot
  // be registered as in-process servers when the install-mode Letters ask
  // for it (sources not found, no "DllRegisterServer" export; read from
  // the files, never loaded), one a line; empty when all can. Null: the
  // sources are checked as written, without the search paths.
  std::function<void(TMainStream_Info& Table, int32_t View, const Str& Letters, Str& Text)>
      ListUnregistrableServers;
  // A condition tree of a kind (0 OS version, 1 language, 2 free
  // condition) on a page, calling OnChange after the user changed it; its
  // text goes through Set/GetConditionTreeText. Null: a flat edit holding
  // the condition text.
  std::function<TWinControl*(TWinControl* Page, int32_t Kind, TNotifyEvent OnChange)>
      CreateConditionTree;
  // Stores a page panel's size in the preferences (null: nothing).
  std::function<void(TControl* Panel)> SavePanelSize;

  // ---- Properties panels ----
  // The main form's global change lock: raised around every panel load so
  // that its own change handlers ignore what the load sets.
  int32_t MainLoadLock = 0;
  // The preference Grids\AlwaysUseApply (null: false, every change of a
  // one-row embedded panel is stored at once).
  std::function<bool()> PrefAlwaysUseApply;
  // The panels showed common item properties (the main window reads it).
  bool CommonItemPropertiesShown = false;
  // The main window's flag word of the special system changes page (0 or 1).
  uint32_t SystemChangesFlags = 0;
  // A host or header panel of the main form by name (Pnl_Properties_File,
  // Pnl_SB_FoldersFiles...); null: the page has none here.
  std::function<TWinControl*(const char* Name)> MainFormPanel;
  // The owner of a floating properties form (null: the application).
  std::function<TComponent*()> FloatingFormOwner;
  // The items grid of a table repaints (after an embedded Apply).
  std::function<void(TMainStream_Info* Table)> RefreshItemsGrid;
  // The page's folder-tree splitter re-aligns (pages 100..105 and 501).
  std::function<void(int32_t PageNumber)> RealignFolderSplitter;
  // The main window's standard grid handlers on a panel's value grid.
  std::function<void(TDrawGrid* Grid)> InstallStandardGridHandlers;
  // The standard look of the builder's tab controls (height set after it).
  std::function<void(TTabControl* Tabs)> InitStandardTabControl;
  // A popup menu of the popup-menu form by component name (null: none).
  std::function<TPopupMenu*(const char* Name)> PanelPopupMenu;
  // Runs after a page panel was created (the groups list reload).
  std::function<void(TObject* Panel)> PanelCreatedHook;
  // The folder panels' language-tab callback (re-captions font controls).
  std::function<bool(TObject* Panel)> FolderLanguageTabCallback;
  // Folder trees of the main window.
  std::function<void(TControl* Tree, TMainStream_Info* Store, void* Binding, bool Mode,
                     const Str& FolderText, const Str& RootText)>
      RebuildFoldersTree;
  std::function<bool(const Str& Key, void* Binding)> SelectFolderNodeByKey;
  std::function<void(TControl* Tree, Str& Key)> GetSelectedFolderKey;
  // After a rebuild: the relative root folders of a folder tree (the linked
  // or executed program's own folder) show Caption (null: the tree's own).
  std::function<void(TControl* Tree, const Str& Caption)> CaptionRelativeRootFolders;
  // A file row's size, time, attribute and import columns from its source.
  std::function<void(TMFldStream* Stream, const Str& Source, int32_t Row)> RefreshFileFacts;
  // The list icon of file rows First..Last.
  std::function<void(int32_t First, int32_t Last, TMFldStream* Stream)> UpdateFileItemIcon;
  // The variables picker into a control (mode 2, or 0x8002 plain).
  std::function<void(TControl* Control, int32_t Mode)> PickVariableIntoEdit;

  // ---- The variables picker ----
  // The entry lines (name, 0x02, a middle field, 0x02, description) of one
  // picker source, a single bit of psFilesFolders.. (null: none).
  std::function<void(uint32_t Source, std::vector<Str>& Lines)> PickerSourceLines;
  // The variable name of the first selection page (null: none).
  std::function<Str()> FirstSelectionPageVarName;
  // The picker's node selection sets the main window's help context.
  std::function<void(int32_t HelpContext)> SetPickerHelpContext;
  // False while the main window has tree callbacks switched off.
  std::function<bool()> TreeCallbacksEnabled;
  // A grid cell's tree shows the rows of Table (a tree-definition table
  // whose NodeHandle and TreeObject columns name its nodes, each node's
  // Data its id): the main window binds it to Table, draws its nodes, and
  // its change, expand and collapse handlers become the tree's (expanding
  // recorded in the rows). With Standard: its whole standard tree set-up
  // first (font, options, mouse handlers too). Called again after every
  // rebuild with the tree's current table. Null: plain nodes.
  std::function<void(TTreeNT* Tree, TMFldStream* Table, bool Standard)> BindMainWindowTree;

  // ---- Item dialogs ----
  // The main window's search-path panel, lent to the project search-paths
  // dialog while it is shown (null: the dialog shows an empty cell).
  std::function<TWinControl*()> SearchPathPanel;
  // Whether a folder name is valid for a path mode (null: every name).
  std::function<bool(const Str& Text, uint32_t Mode)> IsValidItemName;
  // The preference FilePathMode (null: 0, the path mode is asked).
  std::function<int32_t()> FilePathModePref;
  // Whether the project's images list holds a name (null: none does).
  std::function<bool(const Str& Name)> ImageNameUsed;
  // The builder's current package choice (1: 32-bit).
  int32_t CurrentPackageChoice = 1;

  // ---- Popup-menu form: what its items call elsewhere ----
  // A file reference chosen in a dialog titled Title into Edit: replacing
  // its text, or at its selection (Replace false). Null: nothing happens.
  std::function<void(TCustomEdit* Edit, const Str& Title, bool Replace)> InsertFileReference;
  std::function<void(TCustomEdit* Edit, const Str& Title, bool Replace)> InsertTempFileReference;
  // A file or folder chosen into the control's text.
  std::function<void(TControl* Control, const Str& Title)> PickFileIntoControl;
  // The local image folder of an @T source: Offered in, Chosen out; true
  // on Ok.
  std::function<bool(const Str& Offered, Str& Chosen)> AskLocalImageFolder;
  // A new source for the current file row (a variable when Dynamic): Text
  // in and out, true when the user chose one.
  std::function<bool(Str& Text, bool Dynamic, TMainStream_Info* Table, int32_t View)>
      ChooseNewSourceFile;
  // The picker: a variable replacing the control's text (Flags 0x8000: the
  // bare name), a function call at the caret of an edit.
  std::function<void(TControl* Control, int32_t Flags)> PickVariableIntoControl;
  std::function<void(TControl* Edit, int32_t Flags)> PickFunctionIntoEdit;
  // An operation of a condition, sub-extension or language-map tree by
  // name ("AddExpression", "RemoveExtension"...); Node: the node under the
  // right click that opened the menu (null: the tree's own choice).
  std::function<void(TControl* Tree, const char* Operation, TTreeNTNode* Node)> TreeMenuOperation;
  // The operations a condition tree offers now (bits of its menu's items);
  // null: none.
  std::function<uint32_t(TControl* Tree)> ConditionTreeOps;
  // A command of the conditional-variable panel ("AddCondition",
  // "InsertCondition", "RemoveCondition", "MoveUp", "MoveDown"); the
  // panel ignores it unless it is one.
  std::function<void(TObject* Panel, const char* Command)> ConditionalPanelCommand;
  // The selected file of the gallery list that owns Target; false (or an
  // empty name) when none is selected. Edit: the gallery's edit of that
  // file's thumbnail and description.
  std::function<bool(TControl* Target, Str& File)> GallerySelectedFile;
  std::function<void(TControl* Target, const Str& File)> EditGalleryFile;
  // Hears of every menu name FindPopupMenu could not resolve (null:
  // nothing); the start-up checks use it.
  std::function<void(const Str& Name)> PopupMenuUnresolved;
  // The execution panel's time (a 16-bit set of time bits) enables the
  // command items of the execution command's menu (null: no menu).
  std::function<void(uint16_t Time)> SetExecCommandItemsEnabled;

  // ---- r6vars: variable panels ----
  // The row of a variable of that name among all variables of the project
  // (custom variables and the selection pages' names), -1 when none. Null:
  // the nine custom-variable tables are searched, case ignored.
  std::function<int32_t(const Str& Name)> FindVariable;
  // Above 0 while the project's default language is being changed: the
  // per-language memos reload their texts on a language-tab change.
  int32_t DefaultLanguageChangeCount = 0;
  // The width of the URL panels' dialog-tree panel (the panel-size
  // preferences' entry 44; negative hides it). Null: 120.
  std::function<int32_t()> DialogTreePanelWidth;

  // ---- r6trees: folder, sub-extension and language-map trees ----
  // The item dialogs' extension-name questions: Name in (offered) and out,
  // true on Ok. Null: nothing is asked, nothing changes.
  std::function<bool(Str& Name)> AskExtensionName;
  std::function<bool(Str& Name)> AskRenameExtension;
  // A folders tree of a file table's output folders (sorted by their full
  // output paths) under the root text. Null: the tree stays empty.
  std::function<void(TControl* Tree, TMainStream_Info* FileTable, TMainStream_Info* Store,
                     const Str& RootText, void* Binding)>
      BuildFoldersTreeFromTable;
  // The last folders of the two imports from a project and their
  // preference stores (null: not stored).
  Str LastSubExtImportFolder;
  Str LastLangMapImportFolder;
  std::function<void(const Str& Folder)> StoreSubExtImportFolder;
  std::function<void(const Str& Folder)> StoreLangMapImportFolder;

  // ---- r6cond: the condition trees' dialogs ----
  // The condition dialog: Expression in (the preset) and out; true on Ok.
  // Null: no dialog, nothing changes.
  std::function<bool(Str& Expression, const Str& Message)> AskConditionEdit;
  // Two new expressions; true on Ok.
  std::function<bool(Str& First, Str& Second, const Str& Message)> AskConditionNew;
  // A Windows version comparison by its caption; true on Ok.
  std::function<bool(Str& Comparison, const Str& Message)> AskVersionComparisons;

  // ---- Image, icon, colour and background fields ----
  // "Import image" of an image-bytes field: the image dialog on a copy of
  // Image; true on Ok with the new image in Image (null: nothing happens).
  std::function<bool(TMemBufInfo& Image)> ImportImageDialog;
  // The main window's dialog for the project image of a name (empty: a new
  // image); true when it yields an image, with its current name in Name
  // (null: nothing happens).
  std::function<bool(Str& Name)> ProjectImageDialog;
  // ---- r6gallery: what the thumbnail galleries ask of the item dialogs
  // and the main window (null: nothing happens, questions read Cancel) ----
  // The gallery-export dialog (thumbnail and notes of an output file).
  std::function<bool(Str& Name, TMemBufInfo& Image, Str& Notes, const Str& Message)>
      AskGalleryExport;
  // The new-name dialog; Path in and out.
  std::function<bool(const Str& Message, Str& Path, bool WithoutExtension)> AskNewFileName;
  // The path of the current project file (the save dialogs start there).
  std::function<Str()> CurrentProjectPath;
  // Opens a project file; the main window's open, theme, groups and text
  // imports; the groups edit page.
  std::function<void(const Str& Path)> OpenProjectFromPath;
  std::function<void()> OpenProjectCommand;
  std::function<void()> ImportThemeCommand;
  std::function<void()> ImportGroupsCommand;
  std::function<void()> ImportTextCommand;
  std::function<void()> GoToGroupsEditPage;
  // The stored height of a gallery's notes panel (0: none stored) and its
  // store after a resize.
  std::function<int32_t()> GalleryInfoPanelHeight;
  std::function<void(int32_t Height)> StoreGalleryInfoPanelHeight;
  // Fills a groups-structure tree from a file's types and groups tables.
  std::function<void(TControl* Tree, TMFldStream& Types, TMFldStream& Groups)>
      BuildGroupsStructureTree;
};

extern TControlServices ControlServices;

// The defaults (tests call it between cases).
void ResetControlServices();
// No bottom-aligned panel of Panel taller than Panel less 80 pixels (nor
// below nothing). It only shrinks: a panel squeezed for a moment keeps the
// smaller height when it grows again.
void LimitBottomPanels(TWinControl* Panel);
// A panel with a properties splitter: its bottom panels limited once the
// builder has started, then the panel's own handler.
void LimitBottomPanelsOnResize(TObject* Sender);
// The main form's file-dialog components, or (before it set them) a pair
// the application owns.
TOpenDialog* MainOpenFilesDlg();
TSaveDialog* MainSaveFileDialog();
