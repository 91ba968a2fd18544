#include "ui/main/project/UZUD_181_PageSwitches.h"

#include <string_view>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"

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

} // namespace

void AddPageSwitchRows(std::vector<TMainComponentRow>& Table) {
  for (const TMainComponentRow& R : Table)
    if (std::string_view(R.Name) == "Grid_Basics") return;
  Table.push_back(Grid("Grid_Basics", "Basics", GRID_BIND(Grid_Basics)));
  Table.push_back(Grid("Grid_BasicsLng", "Basics Lng", GRID_BIND(Grid_BasicsLng)));
  Table.push_back(Grid("Grid_Pages", "WizardPages", GRID_BIND(Grid_Pages)));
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
  BuildBasicsGrids();
  NavigationHost.MainTreeClickFilter = [this](TTreeNTNode* Node, TMFldStream* Table, int32_t Row) {
    return MainTreeClickFilter(Node, Table, Row);
  };
}

void TFormMain::UnbindPageSwitches() {
  NavigationHost.MainTreeClickFilter = nullptr;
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
    // controls sit in their column with no horizontal scrolling.
    G->OnResize = [G](TObject*) { FitLastColumn(G); };
    if (Grids[I].Rows) AttachGridRows(G, Grids[I].Rows, false);
    FitLastColumn(G);
  }
  BasicsGridsBuilt = true;
}
