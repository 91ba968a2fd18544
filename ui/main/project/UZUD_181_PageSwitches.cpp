#include "ui/main/project/UZUD_181_PageSwitches.h"

#include <algorithm>
#include <string_view>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/UZUD_181_UserLists.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/panels/UZUD_181_PanelFactory.h"

namespace {

// The installer form tree: its page nodes carry the page key in Extra.
constexpr int32_t InstallerFormSlot = 1;

bool SameKey(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    char X = A[I], Y = B[I];
    if (X >= 'a' && X <= 'z') X = char(X - 32);
    if (Y >= 'a' && Y <= 'z') Y = char(Y - 32);
    if (X != Y) return false;
  }
  return true;
}

bool ListHasKey(const Str& List, std::string_view Key) {
  const std::string_view V = List.View();
  for (size_t P = 0; P <= V.size();) {
    size_t Q = V.find(';', P);
    if (Q == std::string_view::npos) Q = V.size();
    if (SameKey(V.substr(P, Q - P), Key)) return true;
    P = Q + 1;
  }
  return false;
}

// The two pages every installer shows: their switches cannot go off.
bool IsFixedPage(std::string_view Key) {
  return SameKey(Key, "PAGE_CUST") || SameKey(Key, "PAGE_INST");
}

#define GRID_BIND(Field) [](TFormMain& F, TComponent* C) { F.Field = static_cast<TDrawGrid*>(C); }

TMainComponentRow Grid(const char* Name, const char* Page, void (*Bind)(TFormMain&, TComponent*)) {
  return TMainComponentRow{Name, mkDrawGrid, Page,    alClient, 0,    0,    770,
                           666,  "",         nullptr, true,     true, Bind, -1};
}

#define ROW_BIND(Field, Type) [](TFormMain& F, TComponent* C) { F.Field = static_cast<Type*>(C); }

TMainComponentRow Button(const char* Name, const char* Hint, void (TFormMain::*Handler)(TObject*),
                         void (*Bind)(TFormMain&, TComponent*), int32_t Image) {
  return TMainComponentRow{Name, mkToolButton, "TBarInputPaths", alLeft, 0,    0,    23,
                           22,   Hint,         Handler,          true,   true, Bind, Image};
}

} // namespace

TSearchPathCommands SearchPathCommands;

void ResetSearchPathCommands() {
  SearchPathCommands = TSearchPathCommands{};
}

void AddPageSwitchRows(std::vector<TMainComponentRow>& Table) {
  for (const TMainComponentRow& R : Table)
    if (std::string_view(R.Name) == "Grid_Basics") return;
  Table.push_back(Grid("Grid_Basics", "Basics", GRID_BIND(Grid_Basics)));
  Table.push_back(Grid("Grid_BasicsLng", "Basics Lng", GRID_BIND(Grid_BasicsLng)));
  Table.push_back(Grid("Grid_Pages", "WizardPages", GRID_BIND(Grid_Pages)));
  // The search paths: a bar of commands over their grid.
  using F = TFormMain;
  Table.push_back({"Pnl_InputPaths", mkPanel, "Blank", alClient, 0, 0, 770, 666, "", nullptr, true,
                   true, ROW_BIND(Pnl_InputPaths, TPanel)});
  Table.push_back({"TBarInputPaths", mkToolBar, "Pnl_InputPaths", alTop, 0, 0, 770, 24, "", nullptr,
                   true, true, ROW_BIND(TBarInputPaths, TToolBar)});
  Table.push_back(Button("TBInputPaths_Add", "Add search path", &F::BtnInputPaths_AddClick,
                         ROW_BIND(TBInputPaths_Add, TToolButton), 12));
  Table.push_back(Button("TBInputPaths_Edit", "Edit search path", &F::BtnInputPaths_EditClick,
                         ROW_BIND(TBInputPaths_Edit, TToolButton), 13));
  Table.push_back(Button("TBInputPaths_Remove", "Remove search path", &F::BtnInputPaths_RemoveClick,
                         ROW_BIND(TBInputPaths_Remove, TToolButton), 14));
  Table.push_back(
      Button("TBPathsUp", "Move up", &F::BtnPathsUpClick, ROW_BIND(TBPathsUp, TToolButton), 15));
  Table.push_back(Button("TBPathsDown", "Move down", &F::BtnPathsDownClick,
                         ROW_BIND(TBPathsDown, TToolButton), 16));
  Table.push_back({"Grid_Paths", mkDrawGrid, "Pnl_InputPaths", alClient, 0, 24, 770, 642, "",
                   nullptr, true, true, GRID_BIND(Grid_Paths)});
}

// ---- Page switches ----

bool TFormMain::MainTreeClickFilter(TTreeNTNode*, TMFldStream* Table, int32_t Row) {
  if (!Table || Row < 0 || Row >= Table->RowCount()) return false;
  const Str Key = Table->GetString(tcExtra, Row);
  if (Key.Empty()) return false;
  // The components selection and the installation start are always shown:
  // a click leaves them on in the project as on the screen.
  if (IsFixedPage(Key.View())) {
    SetPageOnOff(Key, true);
    return false;
  }
  // The unchecked bit still set: this click ticks the node.
  SetPageOnOff(Key, (Table->GetInteger(tcNodeMode, Row) & nmUnchecked) != 0);
  return true;
}

void TFormMain::SetInstallerPagesText(const Str& Text) {
  SetInfoTextNeutral(Str(secGLOBAL), Str("Pages"), Text);
  FolderPageOn = ListHasKey(Text, "PAGE_FLDR");
  SyncPageChecks();
  if (NavigationHost.RefreshInstallerPagesRows) NavigationHost.RefreshInstallerPagesRows();
}

void TFormMain::SyncPageChecks() {
  TMFldStream* Pages = Info_Pages.Stream.get();
  if (!Pages) return;
  const int32_t Name = Pages->FieldIndexByName("Name");
  const int32_t OnOff = Pages->FieldIndexByName("OnOff");
  if (Name < 0 || OnOff < 0) return;
  TMFldStream* Tree = GetTreeTable(TTreeRef(InstallerFormSlot));
  for (int32_t R = 0; R < Pages->RowCount(); ++R) {
    const Str Key = Pages->GetString(Name, R);
    bool On = Pages->GetBoolean(OnOff, R);
    if (!On && IsFixedPage(Key.View())) {
      Pages->SetBoolean(OnOff, R, true);
      On = true;
    }
    SetChecksByKey(Tree, tcExtra, Key, On);
  }
}

void TFormMain::BindPageSwitches() {
  // The language tabs hold their grids before the grids get their rows.
  BindInstallerPages();
  RegisterHelpHeaderCells();
  BuildBasicsGrids();
  BindPanelSizes();
  BindItemDrops();
  SetSettingsListListeners(true);
  NavigationHost.MainTreeClickFilter = [this](TTreeNTNode* Node, TMFldStream* Table, int32_t Row) {
    return MainTreeClickFilter(Node, Table, Row);
  };
  // The properties panels follow the shown page.
  NavigationHost.GetPropertiesPanelForPage = GetPropertiesPanelForPage;
  NavigationHost.RefreshItemPanel = RefreshStalePanel;
  // "Add languages" is the languages command.
  LanguageCommands.SetLanguages = [this] { Editsetuplanguages1Click(nullptr); };
}

void TFormMain::UnbindPageSwitches() {
  LanguageCommands.SetLanguages = nullptr;
  NavigationHost.MainTreeClickFilter = nullptr;
  NavigationHost.GetPropertiesPanelForPage = nullptr;
  NavigationHost.RefreshItemPanel = nullptr;
  SetSettingsListListeners(false);
  UnbindInstallerPages();
}

void TFormMain::RefreshBasicsGrids() {
  if (!BasicsGridsBuilt) return;
  for (TDrawGrid* G : {Grid_Basics, Grid_BasicsLng, Grid_Pages})
    if (G && GridInfoOf(G)) {
      RefreshGridRows(G);
      FitLastColumn(G);
    }
}

// ---- Settings grids ----

void TFormMain::Grid_PagesDrawCell(TObject* Sender, int32_t ACol, int32_t ARow, const RECT& Rect,
                                   TGridDrawState State) {
  auto* G = dynamic_cast<TDrawGrid*>(Sender);
  if (G) PaintGridRow(G, G->Canvas().Handle, ACol, ARow, State, Rect);
}

void TFormMain::Grid_PagesTopLeftChanged(TObject* Sender) {
  if (auto* G = dynamic_cast<TDrawGrid*>(Sender)) LayoutGridColumns(G);
}

void TFormMain::Grid_PagesSelectCell(TObject*, int32_t, int32_t, bool& CanSelect) {
  // These grids edit in their cells' controls; a selected cell would only
  // paint over them.
  CanSelect = false;
}

void TFormMain::PlaceGridRowPanel(TDrawGrid* Grid, TWinControl* Panel, TInObj* Cells, bool Hidden) {
  if (!Grid || !Panel || !Cells) return;
  PlaceRowControl(Grid, Panel, Cells, 0);
  Panel->SetVisible(!Hidden);
}

namespace {

int32_t CaptionTextWidth(HDC DC, const Str& Caption, TFont* Font) {
  if (Caption.Empty()) return 0;
  HGDIOBJ Old = Font ? SelectObject(DC, Font->Handle()) : nullptr;
  // "|n" breaks a caption into lines: the widest line counts.
  const std::string_view V = Caption.View();
  int32_t Widest = 0;
  for (size_t P = 0; P <= V.size();) {
    size_t Q = V.find("|n", P);
    if (Q == std::string_view::npos) Q = V.size();
    SIZE S{};
    if (Q > P && GetTextExtentPoint32A(DC, V.data() + P, int(Q - P), &S))
      Widest = std::max<int32_t>(Widest, S.cx);
    P = Q + 2;
  }
  if (Old) SelectObject(DC, Old);
  return Widest;
}

// The unscaled width that scales to at least Width.
int32_t UnscaledWidth(int32_t Width) {
  int32_t W = std::max(Width, 0);
  while (W > 0 && ScaleByScreenFactor(W - 1) >= Width) --W;
  while (ScaleByScreenFactor(W) < Width) ++W;
  return W;
}

} // namespace

void FitCaptionColumns(TDrawGrid* Grid) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model) return;
  TObjsRows* M = I->Model;
  // Row captions share the group captions' column unless they have one.
  const bool RowColumn = M->ColWidths[1] >= 0;
  TFont* GroupFont = ControlServices.GridGroupCaptionFont;
  TFont* RowFont = ControlServices.GridRowCaptionFont;
  int32_t Need[2] = {0, 0};
  HDC DC = GetDC(nullptr);
  for (int32_t K = 0; K < std::min(M->GroupCount, GridMaxGroups); ++K) {
    const TObjsRowGroup* G = M->Groups[K];
    if (!G) continue;
    // Upright captions only: a vertical one takes the column's height.
    if (!(G->CaptionFormat & int32_t(0x80000000u)))
      Need[0] = std::max(Need[0], CaptionTextWidth(DC, G->Caption, GroupFont) +
                                      2 * G->CaptionMarginX + CaptionPadding);
    for (int32_t R = 0; G->Rows && R < G->RowCount; ++R) {
      const TObjsRow& Row = G->Rows[R];
      if (Row.CaptionFormat & int32_t(0x80000000u)) continue;
      int32_t& N = Need[RowColumn ? 1 : 0];
      N = std::max(N, CaptionTextWidth(DC, Row.Caption, RowFont) + 2 * Row.CaptionMarginX +
                          CaptionPadding);
    }
  }
  ReleaseDC(nullptr, DC);
  bool Changed = false;
  for (int32_t C = 0; C < 2; ++C) {
    if (M->ColWidths[C] < 0 || Need[C] <= Grid->ColWidths(C)) continue;
    // Kept in the grid's model so that its rebuilds keep the width.
    M->ColWidths[C] = UnscaledWidth(Need[C]);
    Grid->SetColWidth(C, ScaleByScreenFactor(M->ColWidths[C]));
    Changed = true;
  }
  if (Changed) FitLastColumn(Grid);
}

void TFormMain::BuildBasicsGrids() {
  if (BasicsGridsBuilt) return;
  // The pages the notebook opens on: the installer options, the product
  // informations and the first installer page.
  struct {
    TDrawGrid* Grid;
    const TObjsRows* Rows;
  } const Grids[] = {{Grid_Basics, BasicsGridRows[6]},
                     {Grid_BasicsLng, ProductGridRows[1]},
                     {Grid_Pages, PageGridRows[0]}};
  InitGridsGlobal();
  for (size_t I = 0; I < 3; ++I) {
    TDrawGrid* G = Grids[I].Grid;
    if (!G) continue;
    GridInfos[I] = std::make_shared<TGrid_Info>();
    InitPropertyGrid(G, GridInfos[I].get());
    G->OnDrawCell = [this](TObject* S, int32_t C, int32_t R, const RECT& Rect, TGridDrawState St) {
      Grid_PagesDrawCell(S, C, R, Rect, St);
    };
    G->OnTopLeftChanged = [this](TObject* S) { Grid_PagesTopLeftChanged(S); };
    G->OnSelectCell = [this](TObject* S, int32_t C, int32_t R, bool& Can) {
      Grid_PagesSelectCell(S, C, R, Can);
    };
    // The last column takes the width the page leaves, so the cells'
    // controls sit in their column with no horizontal scrolling; the
    // stretch rows share the height the page leaves, so a row that fills
    // the page never reaches below it.
    G->OnResize = [G](TObject*) {
      FitRowsToHeight(G, G->Height());
      FitLastColumn(G);
    };
    if (Grids[I].Rows) AttachGridRows(G, Grids[I].Rows, false);
    FitLastColumn(G);
    FitCaptionColumns(G);
    PlaceNamedGridPanels(G);
  }
  if (Grid_Paths) {
    Grid_Paths->SetFixedRows(0);
    Grid_Paths->SetRowCount(2);
    Grid_Paths->SetFixedRows(1);
    Grid_Paths->OnSelectCell = [this](TObject* S, int32_t C, int32_t R, bool& Can) {
      Grid_PathsSelectCell(S, C, R, Can);
    };
  }
  if (!PUInputPathsPopup) {
    PUInputPathsPopup = new TPopupMenu(this);
    PUInputPathsPopup->Name = "PUInputPathsPopup";
    struct {
      const char* Name;
      const char* Caption;
      void (TFormMain::*Handler)(TObject*);
      TMenuItem** Field;
    } const Items[] = {
        {"MIInputPaths_Add", "Add search path", &TFormMain::BtnInputPaths_AddClick,
         &MIInputPaths_Add},
        {"MIInputPaths_Edit", "Edit search path", &TFormMain::BtnInputPaths_EditClick,
         &MIInputPaths_Edit},
        {"MIInputPaths_Remove", "Remove search path", &TFormMain::BtnInputPaths_RemoveClick,
         &MIInputPaths_Remove},
        {"MIInputPaths_Moveup", "Move up", &TFormMain::BtnPathsUpClick, &MIInputPaths_Moveup},
        {"MIInputPaths_Movedown", "Move down", &TFormMain::BtnPathsDownClick,
         &MIInputPaths_Movedown},
    };
    for (const auto& It : Items) {
      auto* M = new TMenuItem(this);
      M->Name = It.Name;
      M->SetCaption(It.Caption);
      M->OnClick = [this, H = It.Handler](TObject* S) { (this->*H)(S); };
      PUInputPathsPopup->Items()->Add(M);
      *It.Field = M;
    }
    if (Grid_Paths) Grid_Paths->SetPopupMenu(PUInputPathsPopup);
  }
  UpdatePathButtons(GetCurrentSearchPathRow());
  BasicsGridsBuilt = true;
}

// ---- Search paths ----

namespace {

int32_t SearchPathCount() {
  return Info_Paths.Stream ? Info_Paths.Stream->RowCount() : 0;
}

} // namespace

int32_t TFormMain::GetCurrentSearchPathRow() {
  if (SearchPathCount() == 0 || !Grid_Paths) return -1;
  return Grid_Paths->Row() - Grid_Paths->FixedRows();
}

void TFormMain::UpdatePathButtons(int32_t Row) {
  const int32_t N = SearchPathCount();
  const bool Edit = Row >= 0 && N > 0;
  const bool Up = N > 0 && Row > 0;
  const bool Down = N > 0 && Row < N - 1;
  for (TToolButton* B : {TBInputPaths_Edit, TBInputPaths_Remove})
    if (B) B->SetEnabled(Edit);
  if (TBPathsUp) TBPathsUp->SetEnabled(Up);
  if (TBPathsDown) TBPathsDown->SetEnabled(Down);
  for (TMenuItem* M : {MIInputPaths_Edit, MIInputPaths_Remove})
    if (M) M->SetEnabled(Edit);
  if (MIInputPaths_Moveup) MIInputPaths_Moveup->SetEnabled(Up);
  if (MIInputPaths_Movedown) MIInputPaths_Movedown->SetEnabled(Down);
}

void TFormMain::BtnInputPaths_AddClick(TObject*) {
  if (SearchPathCommands.Add) SearchPathCommands.Add();
  UpdatePathButtons(GetCurrentSearchPathRow());
}

void TFormMain::BtnInputPaths_RemoveClick(TObject*) {
  if (SearchPathCommands.Remove) SearchPathCommands.Remove();
  UpdatePathButtons(GetCurrentSearchPathRow());
}

void TFormMain::BtnInputPaths_EditClick(TObject*) {
  if (SearchPathCommands.Edit) SearchPathCommands.Edit();
}

void TFormMain::BtnPathsUpClick(TObject*) {
  if (SearchPathCommands.Move) SearchPathCommands.Move(-1);
  UpdatePathButtons(GetCurrentSearchPathRow());
}

void TFormMain::BtnPathsDownClick(TObject*) {
  if (SearchPathCommands.Move) SearchPathCommands.Move(+1);
  UpdatePathButtons(GetCurrentSearchPathRow());
}

void TFormMain::Grid_PathsSelectCell(TObject*, int32_t, int32_t ARow, bool&) {
  UpdatePathButtons(ARow - 1);
}

// ---- The settings pages' lists ----

TSettingsListHost SettingsListHost;

void ResetSettingsListHost() {
  SettingsListHost = TSettingsListHost{};
}

namespace {

// The updating versions' texts live in the project texts under their ids.
constexpr int32_t VersionTextSlot = 2;

void SetListener(TMainStream_Info& T, const TStreamMethod& M, bool On) {
  TMFldStream* S = T.Stream.get();
  if (!S) return;
  int32_t At = -1;
  for (int32_t I = 0; I < S->ListenerCount(); ++I)
    if (S->Listener(I)->Method == M) At = I;
  if (On && At < 0) AddTableListener(T, M);
  // The place stays so the others keep theirs; it is never called again.
  if (!On && At >= 0) S->SetListener(At, TStreamMethod{});
}

} // namespace

void TFormMain::SetSettingsListListeners(bool On) {
  SetListener(Info_ExVersions, StreamMethod<&TFormMain::VersionsListChanged>(this), On);
  SetListener(Info_SupportDLL, StreamMethod<&TFormMain::SupportLibrariesChanged>(this), On);
  for (TMainStream_Info* T : {&Info_Opt1, &Info_Opt2, &Info_Opt3})
    SetListener(*T, StreamMethod<&TFormMain::OptionListChanged>(this), On);
}

void TFormMain::VersionsListChanged(TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
  if ((Flags & scDeleted) && IsIdSlotActive(Info_ExVersions, VersionTextSlot)) {
    // A deleted version's texts go with it.
    DeleteMarkedIdTexts(Info_ExVersions, VersionTextSlot);
    ClearTableIdMarks(Info_ExVersions);
  }
  if (SettingsListHost.RefreshVersionsPage) SettingsListHost.RefreshVersionsPage();
}

void TFormMain::SupportLibrariesChanged(TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  if (SettingsListHost.RefreshSupportLibrariesPage) SettingsListHost.RefreshSupportLibrariesPage();
}

void TFormMain::OptionListChanged(TMMemStream* Sender, uint32_t, int32_t, int32_t, intptr_t) {
  TMainStream_Info* const Lists[] = {&Info_Opt1, &Info_Opt2, &Info_Opt3};
  for (int32_t I = 0; I < 3; ++I)
    if (Lists[I]->Stream.get() == Sender && SettingsListHost.RefreshOptionsPage)
      SettingsListHost.RefreshOptionsPage(I + 1);
}

void RefreshUserListPage(TFormMain& F, int32_t Kind) {
  if (Kind < 0 || Kind >= ulCount) return;
  const auto K = static_cast<TUserListKind>(Kind);
  // The list's commands follow its rows; the installer pages grid shows
  // the list's cells again.
  UpdateUserListCommands(K);
  if (!F.Grid_Pages || F.PagesRefreshCount > 0) return;
  TLockRaise Lock(&F.PagesRefreshCount);
  RefreshGridRowsEx(F.Grid_Pages, static_cast<int32_t>(UserListRefreshMask(K)), -1);
}

// ---- Help rows of the settings grids ----

THelpTopicSource HelpTopicSource;

void ResetHelpTopicSource() {
  HelpTopicSource = THelpTopicSource{};
}

void RegisterHelpHeaderCells() {
  RegisterHelpGridCells();
}

// ---- Basics grid, languages ----

TLanguageCommands LanguageCommands;

void ResetLanguageCommands() {
  LanguageCommands = TLanguageCommands{};
}

TCustomEdit* TFormMain::BasicsRowEdit() {
  // The first row of the basics grid's table that edits a text.
  TGrid_Info* I = Grid_Basics ? GridInfoOf(Grid_Basics) : nullptr;
  if (!I || !I->Model) return nullptr;
  TObjsRows* M = I->Model;
  for (int32_t K = 0; K < std::min(M->GroupCount, GridMaxGroups); ++K) {
    const TObjsRowGroup* G = M->Groups[K];
    for (int32_t R = 0; G && G->Rows && R < G->RowCount; ++R)
      for (int32_t C = 0; C < G->Rows[R].CellCount; ++C)
        if (auto* E = dynamic_cast<TCustomEdit*>(LiveGridControl(G->Rows[R].Cells[C].Control)))
          if (E->Visible()) return E;
  }
  return nullptr;
}

void TFormMain::BtnLngSetClick(TObject*) {
  if (LanguageCommands.SetLanguages) LanguageCommands.SetLanguages();
}

// ---- The remote extensions' list ----

void TFormMain::BindExtensionCabs() {
  if (Pnl_ExtensionCab) return;
  // The list's panel waits unplaced until the remote parts' page shows it
  // in its row of the basics grid.
  auto* P = new TPanel(this);
  P->Name = "Pnl_ExtensionCab";
  P->ShowCaption = false;
  P->SetBevelOuter(bvNone);
  P->SetColor(clWhite);
  auto* G = new TItemGrid(this);
  G->Name = "Grid_ExtensionCabs";
  G->SetParent(P);
  G->SetAlign(alClient);
  G->SetDefaultRowHeight(16);
  TMainStream_Info& T = Info_ExtensionCabs;
  if (T.Stream && T.Definition && !T.Grid) {
    G->BindTable(&T);
    T.HeaderRows = 1;
    T.FirstDataCol = 1;
    // The columns the list names (its definition leaves the rest empty).
    T.DataCols = 0;
    for (Str Name; T.ColumnOrder && T.ColumnOrder->IsValidRow(T.DataCols); ++T.DataCols) {
      T.ColumnOrder->GetLine(T.DataCols, Name);
      if (Name.Empty()) break;
    }
    T.CellFrameEdges = 3;
    SetGridColumnCount(*G, 0);
    SetupGridColumns(T);
    G->SetColWidth(0, 14);
    // Rows as high as the list's font and insets need, as the other lists.
    G->SetDefaultRowHeight(ItemGridRowHeight(T));
    SetGridOwnerHandler(G);
    G->SetRowCount(std::max(T.HeaderRows + GetViewRowCount(T, 0), T.HeaderRows + 1));
  }
  // A click shows the part's properties.
  G->OnClick = [](TObject*) { ShowExtensionPanel(); };
  Pnl_ExtensionCab = P;
  Grid_ExtensionCabs = G;
}

// ---- Named panels in the settings grids ----

namespace {

// The panels of lists shown inside a settings grid: the table, and the
// first cell of it that holds no control of its own.
struct TNamedGridPanel {
  TObjsRows* const* List;
  int32_t Index;
  const char* Name;
};
const TNamedGridPanel NamedGridPanels[] = {
    {BasicsGridRows, 7, "PnlGridImages"},
    {BasicsGridRows, 21, "Pnl_ExtensionCab"},
    {FormGridRows, 1, "Pnl_GridEmbeddedFonts"},
};

TInObj* FirstEmptyCell(TObjsRows* M) {
  for (int32_t K = 0; M && K < std::min(M->GroupCount, GridMaxGroups); ++K) {
    TObjsRowGroup* G = M->Groups[K];
    for (int32_t R = 0; G && G->Rows && R < G->RowCount; ++R)
      for (int32_t C = 0; C < G->Rows[R].CellCount; ++C)
        if (G->Rows[R].Cells[C].ControlClass == TGridControlKind::None) return &G->Rows[R].Cells[C];
  }
  return nullptr;
}

} // namespace

void TFormMain::PlaceNamedGridPanels(TDrawGrid* Grid) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model) return;
  for (const TNamedGridPanel& P : NamedGridPanels) {
    if (I->Model->Source != P.List[P.Index]) continue;
    TInObj* Cell = FirstEmptyCell(I->Model);
    if (!Cell) continue;
    auto* Panel = dynamic_cast<TPanel*>(FindComponent(Str(P.Name)));
    if (!Panel) {
      // The list's own area fills it; until then it stands empty.
      Panel = new TPanel(this);
      Panel->Name = P.Name;
      Panel->ShowCaption = false;
      Panel->SetBevelOuter(bvNone);
      Panel->SetColor(clWhite);
    }
    PlaceGridRowPanel(Grid, Panel, Cell, false);
    // Placed controls take their row's place when the rows are laid out.
    RebuildGridRows(Grid, I->Model, false);
    FitLastColumn(Grid);
  }
  PlaceAdditionalCabsPanel(Grid);
}
