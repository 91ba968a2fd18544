/*
 * Builds the modal preferences window from two static tables, one of tree pages and one of
 * preference rows, and writes a setting to the registry as soon as it is changed. A tree node
 * carries its page number, so selecting it goes through ShowPreferencePage to BuildRows, which has
 * MakePageRows create the page's editors on the first visit and otherwise re-reads them only if a
 * preference was written since. The grid engine places these editors as cells of a row model,
 * which must be released before it is freed or replaced. FLoading keeps a re-read from being
 * stored as if the user had made the change. The import filters live in FFilters, and each change
 * to them saves the whole list and then redraws it.
 */
#include "ui/main/preferences/UZUD_181_PrefsWindow.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "project/utils/UZUD_181_Utils_strings.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/Dialogs.h"

// The main window fills these hooks when it binds its commands and empties them when it unbinds,
// so each is tested before it is called.
TPreferencesWindowHost PreferencesWindowHost;
// Set by the constructor and cleared by the destructor; while it is set, ShowPreferences opens no
// second window.
TWeak<TFormPreferences> FormPreferences;

namespace {

// A TColor holds blue in the high byte and red in the low one, so this is a light yellow: red FF,
// green FF, blue 80.
constexpr TColor kRowsColour = 0x80FFFF;
constexpr int32_t kRowH = 24;
constexpr int32_t kCaptionW = 150;

// Chooses the editor that MakePageRows creates for a row, and with it the row's height, its
// caption colour and whether the row has an editor at all.
enum TRowKind : uint8_t {
  rkCheck,
  rkSpin,
  rkColour,
  rkPathMode,
  rkCharset,
  rkDelimiters,
  rkFilters,
  rkHeading
};

// Rows appear on their page in table order. Kinds with an empty Section and Value never read or
// write through them: their controls run commands of their own, and a heading has no setting.
struct TPrefRow {
  int32_t Page;
  const char* Caption;
  TRowKind Kind;
  const char* Section;
  const char* Value;
  int32_t Default; // also the spin's least value when Min/Max given
  // Used by spin rows alone, both as the control's range and for reading. A stored number outside
  // the range gives Default: HlpPanelsMinH stored as 42 is below 43 and reads as 86.
  int32_t Min = 0, Max = 0;
};

// "Auto refresh" shows what the builder does when nothing is stored: on.
const TPrefRow PrefRows[] = {
    {0, "Environment\r\ncharset", rkCharset, "", "", 0},
    {0, "Variable delimiters", rkDelimiters, "", "", 0},
    {1, "Selected row FG", rkColour, "Grids", "SelRowFG", 0},
    {1, "Selected row BG", rkColour, "Grids", "SelRowBG", 0xFFFF},
    {1, "Horizontal lines", rkCheck, "Grids", "HorzLines", 0},
    {1, "Vertical lines", rkCheck, "Grids", "VertLines", 0},
    {1, "Show file icons", rkCheck, "Grids", "ShowFileIcons", 0},
    {1, "Hide cond. cols", rkCheck, "Grids", "HideCondCols", 0},
    {1, "Exec file on double click", rkCheck, "Grids", "ExecFileOnDblClick", 0},
    {2, "Input files path mode", rkPathMode, "Files", "FilePathMode", 0},
    {2, "Auto refresh", rkCheck, "Files", "AutoRefresh", 1},
    {2, "Auto close scan window", rkCheck, "Files", "AutoCloseScanProgressWindow", 0},
    {2, "Auto set shared dll mode", rkCheck, "Files", "AutoStoreSharedDLL", 0},
    {2, "Auto set In Proc Server mode", rkCheck, "Files", "AutoStoreInProcServ", 0},
    {3, "Filters", rkFilters, "Filters", "FolderImportFilters", 0},
    {4, "Main background", rkColour, "Info", "ShortcutBarBG", 0xB4B4A7},
    {4, "Bars background", rkColour, "Info", "ItemsGridBG", 0xB4B4A7},
    {5, "Help headers min H", rkSpin, "Grids", "HlpPanelsMinH", 86, 43, 344},
    {5, "Help headers max H", rkSpin, "Grids", "HlpPanelsMaxH", 344, 43, 344},
    {5, "Lock items panels resizing", rkCheck, "Grids", "LockItemsPanelsW", 0},
    {6, "Always show Apply/Cancel buttons", rkCheck, "Grids", "AlwaysUseApply", 0},
    {7, "Files preferences", rkHeading, "", "", 0},
    {8, "Save compressed", rkCheck, "Info", "SaveCompressed", 0},
    {8, "Auto close save window", rkCheck, "Info", "AutoCloseSavePrjWnd", 0},
    {8, "Auto close open window", rkCheck, "Info", "AutoCloseOpenPrjWnd", 0},
    {8, "Reopen count", rkSpin, "Files", "ReopenNum", 64, 16, 1024},
};

// A tree entry. Parent counts positions in PageNodes, while Page is the number that PrefRows uses;
// the two are unrelated.
struct TPageNode {
  const char* Caption;
  const char* Title;
  int32_t Parent; // index into PageNodes, -1 for a root
  int32_t Page;
};
// A parent must stand before its children, because the constructor looks it up among the nodes
// already made. Inserting or moving an entry means adjusting the Parent values: "Grids" has parent
// 2, which is "Appearance", although that entry's page is 5. Each page from 0 to 8 occurs once,
// which gives every page a title.
const TPageNode PageNodes[] = {
    {"Global", "Global", -1, 0},         {"Open / save", "Project opening / saving", -1, 8},
    {"Appearance", "Appearance", -1, 5}, {"Grids", "Grids", 2, 1},
    {"Colors", "Colors", 2, 4},          {"Item properties", "Item properties", -1, 6},
    {"Files", "Files", -1, 7},           {"Import filters", "File import filters", 6, 3},
    {"Loading", "Files loading", 6, 2},
};

// The position in this list is the number stored as FilePathMode, so the order can't change
// without changing what stored values mean.
const char* const PathModes[] = {"Ask every time", "Retrieve relative file paths",
                                 "Retrieve full file paths"};

TButton* NewButton(TWinControl* Parent, const char* Name, const char* Caption, int32_t X, int32_t Y,
                   int32_t W, int32_t H) {
  // The owner is taken from the parent, so a parent must itself be owned by the form for the
  // button to be freed with it.
  auto* B = new TButton(Parent->Owner());
  B->Name = Str(Name);
  B->SetParent(Parent);
  B->SetCaption(Str(Caption));
  B->SetBounds(X, Y, W, H);
  B->TabStop = true;
  return B;
}

TLabel* NewLabel(TWinControl* Parent, const Str& Caption, int32_t X, int32_t Y, int32_t W,
                 int32_t H) {
  auto* L = new TLabel(Parent->Owner());
  L->SetParent(Parent);
  // Font names and delimiters are shown as they are; with accelerators on, an ampersand in them
  // would turn into an underline.
  L->ShowAccelChar = false;
  L->SetAutoSize(false);
  L->Transparent = true;
  L->SetCaption(Caption);
  L->SetBounds(X, Y, W, H);
  return L;
}

// A filter's name or masks ends at a line break or at the separator.
bool FilterTextAccepted(const Str& S) {
  // The list is stored as one text, with \x02 between name and masks and a line break between
  // filters. One of these characters inside a field would split the filter differently at the next
  // LoadFilters.
  for (char C : S.View())
    if (C == '\r' || C == '\n' || C == '\x02') return false;
  return true;
}

// The filter dialog (Code: new or edit filter) over a filter's name and
// masks; false on Cancel.
bool AskFilter(uint32_t Code, Str& Name, Str& Masks) {
  // The holder owns the dialog for the length of this call. Name and Masks are overwritten only
  // after OK, so on Cancel the caller's texts stay as they were. The dialog is tested again after
  // the modal loop because it may have gone by then.
  TItemDialogHolder D(CreateItemDialogByCode(Code, 0));
  if (!D.Get()) return false;
  D->SetValue4And1(Name, Masks);
  if (D->LoadAndShowModal() != idrOk || !D.Get()) return false;
  D->GetValue4And1(Name, Masks);
  return true;
}

} // namespace

// Slot 21 gives a tree with the import filters alone; any other value gives all pages. The first
// page is shown at the very end, since building it needs the grid, the shared page-0 controls and
// the loaded filters.
TFormPreferences::TFormPreferences(TComponent* AOwner, int32_t Slot) : TForm(AOwner) {
  FormPreferences = this;
  Name = Str("FormPreferences");
  SetCaption(Str("Preferences"));
  SetBorderIcons(0);
  Position = poScreenCenter;
  // The form gets keys before the focused editor does, which the Enter and Esc handling below
  // depends on.
  KeyPreview = true;
  Font().SetName(Str("Tahoma"));
  Font().SetHeight(ScaleByScreenFactor(-11));
  // Wide enough that the value column holds the filters' list and its
  // buttons whole (the grid keeps its scroll bars).
  SetClientSize(451 + 60 + 24, 321);

  PnlBottom = new TPanel(this);
  PnlBottom->Name = Str("PnlBottom");
  PnlBottom->SetParent(this);
  PnlBottom->ShowCaption = false;
  PnlBottom->SetBevelOuter(bvNone);
  PnlBottom->SetHeight(34);
  PnlBottom->SetAlign(alBottom);
  PnlMain = new TPanel(this);
  PnlMain->Name = Str("PnlMain");
  PnlMain->SetParent(this);
  PnlMain->ShowCaption = false;
  PnlMain->SetColor(clWhite);
  PnlMain->SetAlign(alClient);

  TreePreferences = new TTreeNT(this);
  TreePreferences->Name = Str("TreePreferences");
  TreePreferences->SetParent(PnlMain);
  TreePreferences->SetWidth(114);
  TreePreferences->SetAlign(alLeft);
  TreePreferences->SetOptions(TreePreferences->Options() | toReadOnly | toAutoExpand);
  TreePreferences->TabStop = true;

  PnlGridPreferences = new TPanel(this);
  PnlGridPreferences->Name = Str("PnlGridPreferences");
  PnlGridPreferences->SetParent(PnlMain);
  PnlGridPreferences->ShowCaption = false;
  PnlGridPreferences->SetBevelOuter(bvNone);
  PnlGridPreferences->SetColor(kRowsColour);
  PnlGridPreferences->SetAlign(alClient);

  BtnOk = NewButton(PnlBottom, "BtnOk", "&Done", 511 - 168, 5, 80, 25);
  BtnOk->ModalResult = mrOk;
  BtnOk->SetDefault(true);
  BtnHelp = NewButton(PnlBottom, "BtnHelp", "&Help", 511 - 84, 5, 80, 25);
  // Help context 103 has no chapter of its own: the button does nothing.
  BtnHelp->OnClick = [](TObject*) {};

  // The rows: the property-grid engine paints their captions and places
  // their editors.
  GridPreferences = new TDrawGrid(this);
  GridPreferences->Name = Str("GridPreferences");
  GridPreferences->SetParent(PnlGridPreferences);
  GridPreferences->SetAlign(alClient);
  // Ties GridInfo to the grid. Pages are switched later by changing GridInfo.Model, so this has to
  // happen before any page is shown.
  InitPropertyGrid(GridPreferences, &GridInfo);
  GridPreferences->SetColor(kRowsColour);
  GridPreferences->SetDefaultRowHeight(kRowH);
  GridPreferences->TabStop = true;
  // The editors are child controls placed over cells, so they need a new layout whenever the grid
  // scrolls.
  GridPreferences->OnTopLeftChanged = [this](TObject*) { LayoutGridColumns(GridPreferences); };
  // The cells are laid out on the grid's window: once shown, and at every
  // size.
  auto Fit = [this](TObject*) {
    // The column width comes first, because the layout places the cells within it.
    FitLastColumn(GridPreferences);
    LayoutGridColumns(GridPreferences);
  };
  PnlGridPreferences->OnResize = Fit;
  OnShow = Fit;

  // The page-0 controls live for the window's life; the engine shows them
  // on their page only.
  auto Holder = [this](const char* Name, int32_t W) {
    // A TLabel has no window of its own; the panel around it is a windowed control the grid can
    // hold as a cell.
    auto* H = new TPanel(this);
    H->Name = Str(Name);
    H->SetParent(GridPreferences);
    H->ShowCaption = false;
    H->SetBevelOuter(bvNone);
    H->SetColor(clWhite);
    H->SetBounds(0, 0, W, 16);
    return H;
  };
  BtnSetEnvCharset = NewButton(GridPreferences, "BtnSetEnvCharset", "Set", 0, 0, 40, 20);
  BtnSetEnvCharset->Font().SetColor(0x000080);
  BtnSetEnvCharset->OnClick = [this](TObject*) {
    if (PreferencesWindowHost.EnvironmentCharsetCommand)
      PreferencesWindowHost.EnvironmentCharsetCommand();
    // Runs however the command ended, as the labels are read afresh and simply stay the same after
    // a Cancel.
    RefreshLabels();
  };
  PLbFontName = Holder("PLbFontName", 220);
  LbFontName = NewLabel(PLbFontName, Str(), 0, 1, 220, 14);
  LbFontName->SetAlign(alClient);
  LbFontName->Font().SetColor(0x000080);
  PLbCharset = Holder("PLbCharset", 220);
  LbCharset = NewLabel(PLbCharset, Str(), 0, 1, 220, 14);
  LbCharset->SetAlign(alClient);
  BtnVarDelimiters = NewButton(GridPreferences, "BtnVarDelimiters", "Set", 0, 0, 40, 20);
  BtnVarDelimiters->OnClick = [this](TObject*) {
    if (PreferencesWindowHost.VariableDelimitersCommand)
      PreferencesWindowHost.VariableDelimitersCommand();
    RefreshLabels();
  };
  PLbVarDelimiters = Holder("PLbVarDelimiters", 150);
  LbVarDelimitersO = NewLabel(PLbVarDelimiters, Str(), 0, 1, 26, 14);
  NewLabel(PLbVarDelimiters, Str(" variable name "), 28, 1, 90, 14)->Font().SetColor(clGray);
  LbVarDelimitersC = NewLabel(PLbVarDelimiters, Str(), 120, 1, 26, 14);
  for (TLabel* L : {LbVarDelimitersO, LbVarDelimitersC}) L->Font().SetStyle(fsBoldStyle);
  // Hidden until page 0 lists them as cells. Otherwise they would lie in the grid's top left
  // corner when the window opens on the filters page.
  for (TControl* C : std::initializer_list<TControl*>{BtnSetEnvCharset, PLbFontName, PLbCharset,
                                                      BtnVarDelimiters, PLbVarDelimiters})
    C->SetVisible(false);

  // Has to come before the first page is shown: with Slot 21 that page is the filters page, which
  // fills its list from FFilters.
  LoadFilters();

  // The tree: every page, or the filters alone.
  std::vector<TTreeNTNode*> Nodes;
  // Nodes gets one entry per table row, a null one for a row that is left out, so that Parent
  // values remain valid indexes into it.
  for (const TPageNode& N : PageNodes) {
    TTreeNTNode* Node = nullptr;
    if (Slot == 21) {
      if (N.Page == 3) Node = TreePreferences->Items()->AddChildObject(nullptr, Str(N.Caption), 3);
    } else {
      Node = TreePreferences->Items()->AddChildObject(
          N.Parent >= 0 ? Nodes[static_cast<size_t>(N.Parent)] : nullptr, Str(N.Caption), N.Page);
    }
    Nodes.push_back(Node);
  }
  TreePreferences->FullExpand();
  // Attached after the tree is filled, so adding nodes switches no pages. Data holds the page
  // number given to AddChildObject.
  TreePreferences->OnChange = [this](TObject*, TTreeNTNode* Node) {
    if (Node) ShowPreferencePage(static_cast<int32_t>(Node->Data));
  };
  OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
    // The key is set to 0 so that the focused editor doesn't act on it as well, and the click on
    // the Done button ends the modal loop with mrOk.
    if (Key != VK_RETURN && Key != VK_ESCAPE) return;
    // Rows store as they change: Enter and Esc both only close.
    Key = 0;
    BtnOk->Click();
  };
  OnClose = [this](TObject*, TCloseAction&) { CommitEdits(); };
  SetFormStyle(fsStayOnTop);
  DoCreate();
  if (TTreeNTNode* First = TreePreferences->Items()->GetFirstNode())
    TreePreferences->SetSelected(First);
  // Shows the page whether or not selecting the first node already did; a second call finds the
  // editors made and only sets up the rows again.
  ShowPreferencePage(Slot == 21 ? 3 : 0);
  SetActiveControl(TreePreferences);
}

TFormPreferences::~TFormPreferences() {
  // The grid lets go of the rows before their copies go.
  ClearRows();
  // A page that was never visited has no model. The copies come from CloneRowModel and are not
  // freed with the page's own vectors, so they are freed here.
  for (auto& M : FModels)
    if (M) FreeRowModel(M->Copy);
  if (FormPreferences.Get() == this) FormPreferences = nullptr;
}

void TFormPreferences::CommitEdits() {
  // Spin edits store on each change; a typed text that is no number in
  // range is put back to the value last stored.
  if (FPage < 0) return;
  // For example, 20 typed into "Help headers min H" is below 43 and was not stored by OnChange;
  // leaving the page or closing the window shows the last valid number again.
  for (auto& E : FPageEditors[FPage])
    if (auto* S = dynamic_cast<TSpinEdit*>(E.second))
      if (!S->TextIsValue()) S->SetValue(S->Value());
}

void TFormPreferences::ClearRows() {
  // The engine hides the page's editors; they live on for the next visit.
  if (GridInfo.Model) ReleaseGridRows(GridPreferences);
  // The null model marks the rows as released, so that a second call, such as the destructor's,
  // does nothing to the grid.
  GridInfo.Model = nullptr;
}

void TFormPreferences::ShowPreferencePage(int32_t Page) {
  // The page number indexes the per-page arrays without a further check, so anything outside 0 to
  // 8 stops here.
  if (Page < 0 || Page > 8) return;
  // Must run while FPage still names the page being left, because that is the page whose spin
  // edits it checks.
  CommitEdits();
  for (const TPageNode& N : PageNodes)
    if (N.Page == Page) FPageTitle = Str(N.Title);
  SetCaption(Str(("Preferences - " + std::string(FPageTitle.View())).c_str()));
  // The old page's editors hidden without a repaint each: the rebuild
  // repaints the grid once.
  HWND Grid = GridPreferences->HandleAllocated() && IsWindowVisible(GridPreferences->WindowHandle())
                  ? GridPreferences->WindowHandle()
                  : nullptr;
  // Grid is null while the grid has no visible window, as during construction. Turning
  // WM_SETREDRAW back on makes a hidden window visible, so the messages below go only to one that
  // is on screen. The frame state is taken before the old rows go.
  const TGridFrameState Frame = GridFrameState(Grid);
  if (Grid) SendMessageA(Grid, WM_SETREDRAW, FALSE, 0);
  ClearRows();
  // Redrawing is back on before the new editors are placed. This message doesn't repaint by
  // itself, so the explicit repaint at the end is needed.
  if (Grid) SendMessageA(Grid, WM_SETREDRAW, TRUE, 0);
  FPage = Page;
  BuildRows(Page);
  if (Grid) RepaintGridAfterRedrawOff(Grid, Frame);
}

void TFormPreferences::BuildRows(int32_t Page) {
  // Editors are created once per page and kept, with their row model, for the life of the window.
  // A freshly made page has just read its settings and skips the refresh.
  const bool Made = !FModels[Page];
  if (Made) MakePageRows(Page);
  TPageRows& M = *FModels[Page];
  // Each registry read is a trip to the system: a page's editors read
  // again only when a preference was written since they last read.
  if (!Made && FReadAt[Page] != PreferenceWriteCount()) {
    // Setting a control's value can raise its change event. With FLoading set, the handlers ignore
    // it; otherwise each refresh would write back what it had read and move the write count again.
    FLoading = true;
    for (auto& Refresh : FPageRefresh[Page]) Refresh();
    FLoading = false;
  }
  // Stamped after the reads. If page 1 was read at count 4 and a box is ticked, the count becomes
  // 5: the next visit re-reads the page once and stamps 5, and further visits read nothing until
  // another write.
  FReadAt[Page] = PreferenceWriteCount();
  // The labels are cells of the first page only.
  if (Page == 0) RefreshLabels();
  // The grid works on the copy, since that is the model whose cells hold the controls.
  GridInfo.Model = M.Copy;
  RebuildGridRows(GridPreferences, M.Copy, false);
  FitLastColumn(GridPreferences);
  LayoutGridColumns(GridPreferences);
}

// One row group per preference: its caption in the first column, its
// editors as the cells of its one row, placed and shown by the grid engine.
void TFormPreferences::MakePageRows(int32_t Page) {
  // Works in two passes: the first creates the controls and notes a cell for each, the second
  // turns these notes into the row model, clones it and attaches the controls to the clone's
  // cells.
  FModels[Page] = std::make_unique<TPageRows>();
  TPageRows& M = *FModels[Page];
  auto& FRowControls = FPageControls[Page];
  auto& FEditors = FPageEditors[Page];
  auto& Refreshers = FPageRefresh[Page];
  TWinControl* P = GridPreferences;
  auto Track = [&FRowControls](TControl* C) {
    FRowControls.push_back(C);
    return C;
  };
  struct TCellSpec {
    TControl* Control;
    int32_t Left, Top, Layout;
  };
  // The row pointers lead into the static PrefRows table, so they stay valid after the loop.
  std::vector<std::pair<const TPrefRow*, std::vector<TCellSpec>>> Rows;
  for (const TPrefRow& R : PrefRows) {
    if (R.Page != Page) continue;
    // The handlers below capture copies of these, because they run long after this loop has ended.
    const Str Sec(R.Section), Val(R.Value);
    std::vector<TCellSpec> Cells;
    TControl* Editor = nullptr;
    switch (R.Kind) {
    case rkCheck: {
      auto* C = new TCheckBox(this);
      C->SetParent(P);
      C->SetBounds(0, 0, 18, 18);
      C->TabStop = true;
      const bool Default = R.Default != 0;
      // Here and in the other editors the first value is set before the change handler is
      // attached, so building a page writes nothing. FLoading is needed only for the later
      // refreshes.
      C->SetChecked(ReadPrefBool(Sec, Val, Default));
      Refreshers.push_back(
          [C, Sec, Val, Default] { C->SetChecked(ReadPrefBool(Sec, Val, Default)); });
      const std::string V = R.Value;
      C->OnClick = [this, C, Sec, Val, V](TObject*) {
        if (FLoading) return;
        // These two are cached: their setters keep the caches.
        if (V == "AutoStoreSharedDLL")
          SetAutoStoreSharedDLLSetting(C->Checked());
        else if (V == "AutoStoreInProcServ")
          SetAutoStoreInProcServSetting(C->Checked());
        else
          WritePrefBool(Sec, Val, C->Checked());
      };
      Editor = C;
      Cells.push_back({C, 6, 0, 0});
      break;
    }
    case rkSpin: {
      auto* S = new TSpinEdit(this);
      S->SetParent(P);
      S->SetBounds(0, 0, 70, 18);
      S->TabStop = true;
      // The range goes in before the value so that the value is set against the row's own limits.
      S->SetRange(R.Min, R.Max);
      S->SetValue(ReadPrefIntRange(Sec, Val, R.Default, R.Min, R.Max));
      Refreshers.push_back(
          [S, Sec, Val, R] { S->SetValue(ReadPrefIntRange(Sec, Val, R.Default, R.Min, R.Max)); });
      // Half-typed numbers are not stored. On the way to 100 in "Help headers min H" the text is 1
      // and then 10, both below 43; only 100 is written.
      S->OnChange = [this, S, Sec, Val](TObject*) {
        if (!FLoading && S->TextIsValue()) WritePrefInt(Sec, Val, S->Value());
      };
      Editor = S;
      Cells.push_back({S, 4, 0, 0});
      break;
    }
    case rkColour: {
      auto* B = new TPanel(this);
      B->SetParent(P);
      B->ShowCaption = false;
      B->SetBounds(0, 0, 40, 18);
      // The panel's colour is the editor's whole state: the refresh sets it, the colour dialog
      // starts from it, and a cancelled dialog leaves both it and the registry alone.
      B->SetColor(static_cast<TColor>(ReadPrefInt(Sec, Val, R.Default)));
      const int32_t Default = R.Default;
      Refreshers.push_back([B, Sec, Val, Default] {
        B->SetColor(static_cast<TColor>(ReadPrefInt(Sec, Val, Default)));
      });
      auto* Pick = NewButton(P, "", "...", 0, 0, 24, 18);
      Track(Pick);
      Pick->OnClick = [this, B, Sec, Val](TObject*) {
        TColorDialog D(this);
        D.Color = B->Color();
        if (!D.Execute()) return;
        B->SetColor(D.Color);
        WritePrefInt(Sec, Val, static_cast<int32_t>(D.Color));
      };
      Editor = B;
      Cells.push_back({B, 4, 0, 0});
      Cells.push_back({Pick, 4, 0, 0});
      break;
    }
    case rkPathMode: {
      auto* C = new TComboBox(this);
      C->SetParent(P);
      C->SetStyle(csDropDownList);
      C->SetBounds(0, 0, 190, 20);
      C->TabStop = true;
      for (const char* Mode : PathModes) C->Items().Add(Str(Mode));
      // Reads through the setting's own getter, which turns a stored number outside the list into
      // 0, so the index always names one of the three modes.
      C->SetItemIndex(GetFilePathModeSetting());
      Refreshers.push_back([C] { C->SetItemIndex(GetFilePathModeSetting()); });
      C->OnChange = [this, C, Sec, Val](TObject*) {
        // An index of -1 means that nothing is selected and is not a mode, so it is not stored.
        if (!FLoading && C->ItemIndex() >= 0) WritePrefInt(Sec, Val, C->ItemIndex());
      };
      Editor = C;
      Cells.push_back({C, 4, 0, 0});
      break;
    }
    case rkCharset:
      // The button, the font name beside it and the character set below.
      Cells.push_back({BtnSetEnvCharset, 4, 3, 0x2});
      // The texts end at the value column's edge.
      Cells.push_back({PLbFontName, 6, 5, 0x2 | 0x100});
      Cells.push_back({PLbCharset, 50, 8, 0x4 | 0x10 | 0x100});
      // These controls were made by the constructor and get no refresher here; BuildRows updates
      // their texts through RefreshLabels each time page 0 is shown.
      Editor = BtnSetEnvCharset;
      break;
    case rkDelimiters:
      Cells.push_back({BtnVarDelimiters, 4, 0, 0});
      Cells.push_back({PLbVarDelimiters, 6, 0, 0});
      Editor = BtnVarDelimiters;
      break;
    case rkFilters: {
      // The filters' own tool buttons over their list, in one panel.
      auto* F = new TPanel(this);
      Track(F);
      F->Name = Str("PnlGridFilters");
      F->SetParent(P);
      F->ShowCaption = false;
      F->SetBevelOuter(bvNone);
      F->SetColor(clWhite);
      F->SetBounds(0, 0, 226, 186);
      // This and the other filter members are set on the first visit to page 3. The filter methods
      // test the list or the Edit button for null because they can run before that.
      PnlGridFilters = F;
      int32_t X = 0;
      auto Btn = [&](const char* Name, const char* Caption, int32_t W) {
        auto* B = NewButton(F, Name, Caption, X, 0, W, 20);
        // X is the next button's left edge: the buttons start at 0, 38, 76, 128 and 170, and the
        // last one ends at 200, within the panel's 226.
        X += W + 2;
        return B;
      };
      TBFileFilter_Add = Btn("TBFileFilter_Add", "Add", 36);
      TBFileFilter_Edit = Btn("TBFileFilter_Edit", "Edit", 36);
      TBFileFilter_Remove = Btn("TBFileFilter_Remove", "Remove", 50);
      TBFileFilter_Down = Btn("TBFileFilter_Down", "Down", 40);
      TBFileFilter_Up = Btn("TBFileFilter_Up", "Up", 30);
      TBFileFilter_Add->Hint = Str("Add filter");
      TBFileFilter_Edit->Hint = Str("Edit filter");
      TBFileFilter_Remove->Hint = Str("Remove filter");
      TBFileFilter_Down->Hint = Str("Move down");
      TBFileFilter_Up->Hint = Str("Move up");
      auto* L = new TListBox(this);
      L->SetParent(F);
      L->SetColor(0xDFFFFF);
      L->SetBounds(0, 24, 220, 110);
      L->TabStop = true;
      GridFileFilters = L;
      NewLabel(F, Str("Name"), 0, 142, 40, 14);
      EFilterName = new TEdit(this);
      EFilterName->SetParent(F);
      EFilterName->SetBounds(42, 140, 178, 18);
      EFilterName->TabStop = true;
      NewLabel(F, Str("Masks"), 0, 164, 40, 14);
      EFilterMasks = new TEdit(this);
      EFilterMasks->SetParent(F);
      EFilterMasks->SetBounds(42, 162, 178, 18);
      EFilterMasks->TabStop = true;
      L->OnClick = [this](TObject*) { SelectFilter(GridFileFilters->ItemIndex()); };
      // Add and Edit ask in the filter dialog: a new filter starts empty,
      // an edited one with its name and masks.
      TBFileFilter_Add->OnClick = [this](TObject*) {
        Str Name, Masks;
        if (AskFilter(0x1A0D, Name, Masks)) AddFilter(Name, Masks);
      };
      TBFileFilter_Edit->OnClick = [this](TObject*) {
        const int32_t I = SelectedFilter();
        if (I < 0) return;
        // Copies, so the filter in FFilters stays unchanged until EditFilter has accepted the new
        // texts.
        Str Name = FFilters[static_cast<size_t>(I)].Name;
        Str Masks = FFilters[static_cast<size_t>(I)].Masks;
        if (AskFilter(0x1B0D, Name, Masks)) EditFilter(Name, Masks);
      };
      L->OnDblClick = [this](TObject*) {
        // Follows the button's state, so a double click with no filter selected opens nothing.
        if (TBFileFilter_Edit->Enabled()) TBFileFilter_Edit->Click();
      };
      TBFileFilter_Remove->OnClick = [this](TObject*) { RemoveFilter(); };
      TBFileFilter_Down->OnClick = [this](TObject*) { MoveFilter(1); };
      TBFileFilter_Up->OnClick = [this](TObject*) { MoveFilter(-1); };
      Editor = L;
      // Comes after all five buttons exist, because it ends in UpdateFilterButtons, which tests
      // only the Edit button before using the others.
      ShowFilters(FFilters.empty() ? -1 : 0);
      // Redraws from FFilters and keeps the selection, or takes the first filter if there was
      // none. With an empty list SelectFilter turns that 0 into -1.
      Refreshers.push_back([this] { ShowFilters(SelectedFilter() >= 0 ? SelectedFilter() : 0); });
      Cells.push_back({F, 4, 4, 0x2});
      break;
    }
    case rkHeading: break;
    }
    if (Editor) {
      // FPageControls takes the outermost controls made for this page. The charset and delimiter
      // controls belong to the whole window, and the filter list sits inside a panel that is
      // tracked already.
      if (R.Kind != rkCharset && R.Kind != rkDelimiters && R.Kind != rkFilters) Track(Editor);
      FEditors.emplace_back(Str(R.Caption), Editor);
    }
    // A heading comes here too, with no cells, so its caption still gets a row.
    Rows.emplace_back(&R, std::move(Cells));
  }

  // The page's definition, then the live copy whose cells hold the editors.
  M.Cells.resize(Rows.size());
  // All three vectors reach their final size before addresses of their elements are taken. The
  // definition points into them, so growing one later would leave those pointers dangling.
  M.Rows.resize(Rows.size());
  M.Groups.resize(Rows.size());
  M.Def.ColWidths[0] = kCaptionW;
  M.Def.ColWidths[1] = -1;
  M.Def.ColWidths[2] = -1;
  // The definition has a fixed number of group places, so rows beyond GridMaxGroups are left out.
  for (size_t I = 0; I < Rows.size() && I < size_t(GridMaxGroups); ++I) {
    const TPrefRow& R = *Rows[I].first;
    auto& Cells = M.Cells[I];
    for (const TCellSpec& C : Rows[I].second) {
      TInObj Cell;
      Cell.Name = C.Control->Name;
      Cell.Left = C.Left;
      Cell.Top = C.Top;
      Cell.Layout = C.Layout;
      Cells.push_back(Cell);
    }
    TObjsRow& Row = M.Rows[I];
    Row.Flags = R.Kind == rkFilters ? orStretch : 0;
    Row.CellCount = static_cast<int32_t>(Cells.size());
    // Taken only once this row's cells are complete, because another push_back could move them.
    Row.Cells = Cells.empty() ? nullptr : Cells.data();
    // The charset row is 48 high, as its second text lies below the button. The filters row's 194
    // holds the 186 high panel at top 4, with 4 left below it.
    Row.Height = R.Kind == rkCharset ? 2 * kRowH : R.Kind == rkFilters ? 194 : kRowH;
    Row.MinHeight = Row.Height;
    Row.Color = static_cast<int32_t>(kRowsColour);
    Row.BottomLineColor = 0xC0C0C0;
    TObjsRowGroup& G = M.Groups[I];
    G.Flags = ogAlwaysShown;
    G.Caption = Str(R.Caption);
    G.CaptionMarginX = 4;
    G.CaptionMarginY = 4;
    G.CaptionFormat = 0x100;
    // Red 80 with no green or blue, a dark red, sets a heading apart from the black captions.
    G.CaptionColor = R.Kind == rkHeading ? 0x000080 : 0;
    G.Color = static_cast<int32_t>(kRowsColour);
    G.RowCount = 1;
    G.Rows = &Row;
    M.Def.Groups[I] = &G;
    M.Def.GroupCount = static_cast<int32_t>(I + 1);
  }
  CloneRowModel(&M.Def, M.Copy);
  // Bounded by the copy's own group count as well, and skipped if there is no copy.
  for (size_t I = 0; I < Rows.size() && M.Copy && I < size_t(M.Copy->GroupCount); ++I) {
    TObjsRow& Row = M.Copy->Groups[I]->Rows[0];
    // Cells were added in the order of the specs, so spec K belongs to cell K; keep both lists in
    // the same order.
    for (size_t K = 0; K < Rows[I].second.size(); ++K)
      PlaceRowControl(GridPreferences, Rows[I].second[K].Control, Row.Cells,
                      static_cast<int32_t>(K));
  }
}

TControl* TFormPreferences::RowEditor(const char* Caption) const {
  if (FPage < 0) return nullptr;
  // Only the shown page is searched, and the caption must match exactly, including the line break
  // in the charset row's. For a colour row the result is the colour panel, for the filters row the
  // list; a heading gives null.
  for (const auto& E : FPageEditors[FPage])
    if (E.first.View() == Caption) return E.second;
  return nullptr;
}

void TFormPreferences::RefreshLabels() {
  Str Font, Set;
  GetEnvironmentFont(Font);
  GetEnvironmentCharsetName(Set);
  LbFontName->SetCaption(Str(("Font name: " + std::string(Font.View())).c_str()));
  LbCharset->SetCaption(Str(("Charset: " + std::string(Set.View())).c_str()));
  Str O, C;
  // The hook gives the pair in force, which a project may have changed. Without it the stored pair
  // is shown, and each side that is empty falls back on its own to the Windows-1252 guillemet.
  if (PreferencesWindowHost.CurrentDelimiters) {
    PreferencesWindowHost.CurrentDelimiters(O, C);
  } else {
    GetVarOpenDelimiterSetting(O);
    GetVarCloseDelimiterSetting(C);
    if (O.Empty()) O = Str("\xAB");
    if (C.Empty()) C = Str("\xBB");
  }
  LbVarDelimitersO->SetCaption(Str((" " + std::string(O.View()) + " ").c_str()));
  LbVarDelimitersC->SetCaption(Str((" " + std::string(C.View()) + " ").c_str()));
}

// ---- Filters ----

void TFormPreferences::LoadFilters() {
  Str List;
  LoadFolderImportFilters(List);
  FFilters.clear();
  ForEachCrLfLine(List.View(), [this](std::string_view Line) {
    // Skips blank lines, so a line break at the end of the stored text adds no empty filter.
    if (Line.empty()) return;
    // The first separator splits the line: "Scripts\x02*.js" gives the name "Scripts" and the
    // masks "*.js". A line without one becomes a name with empty masks.
    const size_t Sep = Line.find('\x02');
    FFilters.push_back({Str(Line.substr(0, Sep)),
                        Sep == std::string_view::npos ? Str() : Str(Line.substr(Sep + 1))});
  });
}

void TFormPreferences::SaveFilters() {
  std::string Text;
  for (size_t I = 0; I < FFilters.size(); ++I) {
    // Line breaks go between filters and not after the last one.
    if (I) Text += "\r\n";
    Text += std::string(FFilters[I].Name.View()) + '\x02' + std::string(FFilters[I].Masks.View());
  }
  SaveFolderImportFilters(Str(Text.c_str()));
}

void TFormPreferences::ShowFilters(int32_t Select) {
  if (!GridFileFilters) return;
  GridFileFilters->Items().Clear();
  // List items are added in FFilters order, and the other filter methods use the list's index
  // directly in FFilters, so the list must not be sorted.
  for (const TFilter& F : FFilters)
    GridFileFilters->Items().Add(
        Str((std::string(F.Name.View()) + "  (" + std::string(F.Masks.View()) + ")").c_str()));
  SelectFilter(Select);
}

int32_t TFormPreferences::SelectedFilter() const {
  return GridFileFilters ? GridFileFilters->ItemIndex() : -1;
}

void TFormPreferences::SelectFilter(int32_t Index) {
  if (!GridFileFilters) return;
  // An index past the end selects nothing, which also covers index 0 of an empty list.
  if (Index >= static_cast<int32_t>(FFilters.size())) Index = -1;
  GridFileFilters->SetItemIndex(Index);
  if (Index >= 0) {
    EFilterName->SetCaption(FFilters[static_cast<size_t>(Index)].Name);
    EFilterMasks->SetCaption(FFilters[static_cast<size_t>(Index)].Masks);
  }
  UpdateFilterButtons();
}

void TFormPreferences::UpdateFilterButtons() {
  if (!TBFileFilter_Edit) return;
  // With three filters, selecting the first disables Up, selecting the last disables Down, and
  // with no selection all four buttons are off.
  const int32_t I = SelectedFilter(), N = static_cast<int32_t>(FFilters.size());
  TBFileFilter_Edit->SetEnabled(I >= 0);
  // The last filter stays: an import always has one to offer.
  TBFileFilter_Remove->SetEnabled(I >= 0 && N > 1);
  TBFileFilter_Up->SetEnabled(I > 0);
  TBFileFilter_Down->SetEnabled(I >= 0 && I < N - 1);
}

void TFormPreferences::AddFilter(const Str& Name, const Str& Masks) {
  // The texts are checked here and not in the dialog, so a refused filter leaves both FFilters and
  // the registry untouched.
  if (Name.Empty() || Masks.Empty() || !FilterTextAccepted(Name) || !FilterTextAccepted(Masks)) {
    MsgWarning(Str("Warning"), Str("A filter needs a name and a mask list, each on one line."), 0);
    return;
  }
  FFilters.push_back({Name, Masks});
  SaveFilters();
  // Selects the new filter, which is the last one.
  ShowFilters(static_cast<int32_t>(FFilters.size()) - 1);
}

void TFormPreferences::EditFilter(const Str& Name, const Str& Masks) {
  const int32_t I = SelectedFilter();
  if (I < 0) return;
  if (Name.Empty() || Masks.Empty() || !FilterTextAccepted(Name) || !FilterTextAccepted(Masks)) {
    MsgWarning(Str("Warning"), Str("A filter needs a name and a mask list, each on one line."), 0);
    return;
  }
  FFilters[static_cast<size_t>(I)] = {Name, Masks};
  SaveFilters();
  ShowFilters(I);
}

void TFormPreferences::RemoveFilter() {
  const int32_t I = SelectedFilter();
  // Repeats the rule of the Remove button, so the last filter also stays when this is called in
  // another way.
  if (I < 0 || FFilters.size() <= 1) return;
  if (!MsgAskYesNo(Str("Warning"),
                   Str("The command will remove the current|nfilter definition.|nDo you want to "
                       "continue ?")))
    return;
  FFilters.erase(FFilters.begin() + I);
  SaveFilters();
  // The filter that moved into the gap is selected. After removing the last of three, index 2 no
  // longer exists and min(2, 1) selects index 1.
  ShowFilters(std::min<int32_t>(I, static_cast<int32_t>(FFilters.size()) - 1));
}

void TFormPreferences::MoveFilter(int32_t Delta) {
  const int32_t I = SelectedFilter(), J = I + Delta;
  // Without the test of I, having no selection and a Delta of 1 would give J = 0 and swap with
  // index -1.
  if (I < 0 || J < 0 || J >= static_cast<int32_t>(FFilters.size())) return;
  std::swap(FFilters[static_cast<size_t>(I)], FFilters[static_cast<size_t>(J)]);
  SaveFilters();
  // The selection follows the moved filter, so repeated clicks carry it further.
  ShowFilters(J);
}

// ---- Entry points ----

void ShowPreferences(int32_t Slot) {
  // A second request while the window is open is ignored, for instance one coming from a dialog
  // opened over it.
  if (FormPreferences || !Application) return;
  auto* F = new TFormPreferences(Application, Slot == 21 ? 21 : 20);
  F->ShowModal();
  // ShowModal returns once the window is closed. Freeing it runs the destructor, which clears
  // FormPreferences and so allows the next opening.
  FreeComponent(F);
}

