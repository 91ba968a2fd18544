// The updating versions' and support libraries' lists on the main form: a
// panel per list (tool bar over grid, a popup) in its settings page's row,
// the command state, and the package-kind field bound to the commands.
#include <windows.h>

#include <algorithm>
#include <string>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_RowModel.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Menus.h"

namespace {

TWeak<TFormMain> GForm;

template <class T> T* Named(const char* Name) {
  TFormMain* F = GForm.Get();
  return F && Name ? dynamic_cast<T*>(F->FindComponent(Str(Name))) : nullptr;
}

// One list's controls: the buttons and menu items in command order (add,
// edit, remove, up, down).
struct TListControls {
  const char* Panel;
  const char* Grid;
  const char* Popup;
  const char* Buttons[5];
  const char* Items[5];
  const char* Hints[5];
  const char* Captions[5];
  TMainStream_Info* Table;
};

const TListControls kVersions = {
    "Pnl_GridExVersions",
    "Grid_ExVersions",
    "PUExVersions",
    {"TBExVersionAdd", "TBExVersionEdit", "TBExVersionRemove", "TBExVersionUp", "TBExVersionDown"},
    {"MIAddUV", "MIEditUV", "MIRemoveUV", "MIMoveupUV", "MIMovedownUV"},
    {"Add product", "Edit product", "Remove product", "Move up", "Move down"},
    {"Add updating versions", "Edit updating versions", "Remove updating versions", "Move up",
     "Move down"},
    &Info_ExVersions};

const TListControls kLibraries = {
    "Pnl_GridSupportDLL",
    "Grid_SupportDLL",
    "PUSupportDLL",
    {"TBSupportDLLAdd", "TBSupportDLLEdit", "TBSupportDLLRemove", "TBSupportDLLUp",
     "TBSupportDLLDown"},
    {"MISupportDLL_Add", "MISupportDLL_Edit", "MISupportDLL_Remove", "MISupportDLL_Moveup",
     "MISupportDLL_Movedown"},
    {"Add support DLL", "Edit Support DLL", "Remove support DLL", "Move up", "Move down"},
    {"Add support DLL", "Edit Support DLL", "Remove support DLL", "Move up", "Move down"},
    &Info_SupportDLL};

// The main form's tool bar pictures: add, edit, remove, up, down, help.
const int32_t kImages[5] = {12, 13, 14, 15, 16};
constexpr int32_t kHelpImage = 8;
// The help chapter of the updating versions.
constexpr int32_t kVersionsHelp = 100;
// The basics-language grid's refresh masks of the two lists' pages.
constexpr int32_t kVersionsRefresh = 0x100000, kLibrariesRefresh = 0x200000;

// The updating page's group and its two rows that follow the actions.
constexpr int32_t kModeGroup = 1, kRemovableRow = 3, kConstrainedRow = 4;
// The updating page's products row; the support libraries' group in its
// page; the cell of the painted band that holds a list in its row.
constexpr int32_t kProductsRow = 1, kLibraryGroup = 1, kBandCell = 1;

const TObjsRows* VersionsPage() {
  return ProductGridRows[3];
}
const TObjsRows* LibrariesPage() {
  return BasicsGridRows[16];
}

// The grid's copy of Definition's rows while it shows that page; null
// otherwise.
TObjsRows* LiveModel(TDrawGrid* Grid, const TObjsRows* Definition) {
  TGrid_Info* I = Grid ? GridInfoOf(Grid) : nullptr;
  return I && I->Model && Definition && I->Model->Source == Definition ? I->Model : nullptr;
}

// The page's fields of the current row read again while it shows.
void RefreshFields(TDrawGrid* Grid, const TObjsRows* Definition) {
  if (LiveModel(Grid, Definition)) RefreshGridRows(Grid);
}

// A list's panel takes the place of the painted band of its row (cell
// CellIndex of row Row of group Group) in the grid's copy of the page, at
// the row's full height; true when it was placed now.
bool PlaceListPanel(TDrawGrid* Grid, const TObjsRows* Page, int32_t Group, int32_t Row,
                    int32_t CellIndex, const char* PanelName) {
  TFormMain* F = GForm.Get();
  TObjsRows* M = LiveModel(Grid, Page);
  auto* Panel = Named<TWinControl>(PanelName);
  if (!F || !M || !Panel || Group >= std::min(M->GroupCount, GridMaxGroups) || !M->Groups[Group])
    return false;
  TObjsRowGroup* G = M->Groups[Group];
  if (!G->Rows || Row >= G->RowCount || CellIndex >= G->Rows[Row].CellCount) return false;
  TInObj& Cell = G->Rows[Row].Cells[CellIndex];
  TControl* Band = LiveGridControl(Cell.Control);
  if (Band == Panel) return false;
  if (Band) {
    // The cell no longer names it: freed on a later turn, as the grid
    // frees the controls of a table it leaves.
    Band->Hide();
    F->DeferFree(Band);
  }
  Cell.Control = nullptr;
  Cell.ControlClass = TGridControlKind::None;
  Cell.Binding = nullptr;
  // After the row's arrow, across the rest of the row, at its height.
  Cell.Layout = (Cell.Layout & ~0x10) | 0x200;
  F->PlaceGridRowPanel(Grid, Panel, &Cell, false);
  return true;
}

int32_t CurrentRow(const TListControls& L) {
  auto* G = Named<TDrawGrid>(L.Grid);
  TMFldStream* T = L.Table->Stream.get();
  if (!G || !T || T->RowCount() == 0) return -1;
  const int32_t Row = G->Row() - G->FixedRows();
  return Row >= 0 && Row < T->RowCount() ? Row : -1;
}

void UpdateCommands(const TListControls& L) {
  const int32_t Row = CurrentRow(L);
  const int32_t N = L.Table->Stream ? L.Table->Stream->RowCount() : 0;
  const bool On[5] = {true, Row >= 0, Row >= 0, Row > 0, Row >= 0 && Row < N - 1};
  for (int32_t I = 0; I < 5; ++I) {
    if (auto* B = Named<TToolButton>(L.Buttons[I])) B->SetEnabled(On[I]);
    if (auto* M = Named<TMenuItem>(L.Items[I])) M->SetEnabled(On[I]);
  }
}

// The grid shows every row of its table (one empty row when there is none)
// with Current (a data row, -1: keep) as its current row.
void ShowRows(const TListControls& L, int32_t Current) {
  auto* G = Named<TDrawGrid>(L.Grid);
  TMFldStream* T = L.Table->Stream.get();
  if (!G || !T) return;
  G->SetRowCount(G->FixedRows() + std::max(T->RowCount(), 1));
  if (Current >= 0 && Current < T->RowCount()) G->SetRow(Current + G->FixedRows());
  G->Invalidate();
}

void RunCommand(const TListControls& L, int32_t Command) {
  TFormMain* F = GForm.Get();
  if (F && F->RefuseDuringItemCommand()) return;
  const bool Versions = &L == &kVersions;
  const int32_t Row = CurrentRow(L);
  int32_t Current = -1;
  switch (Command) {
  case lcAdd:
    if (Versions ? AddUpdatingVersion(CurrentPackageKind(), Str()) : AddSupportLibrary())
      Current = L.Table->Stream ? L.Table->Stream->RowCount() - 1 : -1;
    break;
  case lcEdit: Versions ? EditUpdatingVersion(Row) : EditSupportLibrary(Row); break;
  case lcRemove: Versions ? RemoveUpdatingVersion(Row) : RemoveSupportLibrary(Row); break;
  case lcUp:
  case lcDown: {
    const int32_t Delta = Command == lcUp ? -1 : 1;
    Current = Versions ? MoveUpdatingVersion(Row, Delta) : MoveSupportLibrary(Row, Delta);
    if (Current >= 0 && F && F->Grid_BasicsLng && Versions)
      RefreshGridRowsEx(F->Grid_BasicsLng, kVersionsRefresh, -1);
    if (Current >= 0 && F && F->Grid_Basics && !Versions)
      RefreshGridRowsEx(F->Grid_Basics, kLibrariesRefresh, -1);
    break;
  }
  default: break;
  }
  ShowRows(L, Current);
  if (Versions) {
    UpdateExVersionCommands();
    RefreshUpdatingRows();
  } else {
    UpdateSupportDLLCommands();
    if (F) RefreshFields(F->Grid_Basics, LibrariesPage());
  }
}

void ListClicked(const TListControls& L) {
  TFormMain* F = GForm.Get();
  if (!F) return;
  if (&L == &kVersions) {
    UpdateExVersionCommands();
    RefreshUpdatingRows();
  } else {
    UpdateSupportDLLCommands();
    RefreshFields(F->Grid_Basics, LibrariesPage());
  }
}

void MakeList(TFormMain& Form, const TListControls& L, bool Help) {
  if (Form.FindComponent(Str(L.Grid))) return;
  auto* Panel = new TPanel(&Form);
  Panel->Name = L.Panel;
  Panel->ShowCaption = false;
  Panel->SetBevelOuter(bvNone);
  Panel->SetBounds(0, 0, 300, 100);
  auto* Bar = new TToolBar(&Form);
  Bar->Name = Str((std::string("TBar_") + L.Grid).c_str());
  Bar->Images = Form.MenuBarEnabledImageList1;
  Bar->DisabledImages = Form.MenuBarDisabled1;
  Bar->Flat = true;
  Bar->ButtonWidth = 23;
  Bar->ButtonHeight = 22;
  Bar->SetParent(Panel);
  Bar->SetAlign(alTop);
  Bar->SetHeight(24);
  auto* Popup = new TPopupMenu(&Form);
  Popup->Name = L.Popup;
  const TListControls* P = &L;
  for (int32_t C = 0; C < 5; ++C) {
    auto* B = new TToolButton(&Form);
    B->Name = L.Buttons[C];
    B->Hint = Str(L.Hints[C]);
    B->ShowHint = true;
    B->ImageIndex = kImages[C];
    B->OnClick = [P, C](TObject*) { RunCommand(*P, C); };
    B->SetParent(Bar);
    Popup->Items()->Add(NewItem(
        &Form, Str(L.Captions[C]), 0, [P, C](TObject*) { RunCommand(*P, C); }, Str(L.Items[C])));
  }
  if (Help) {
    auto* B = new TToolButton(&Form);
    B->Name = "TBHelpExVersions";
    B->Hint = "Help about updating versions";
    B->ShowHint = true;
    B->ImageIndex = kHelpImage;
    B->OnClick = [](TObject*) {
      if (TFormMain* F = GForm.Get()) F->SetPageHelpContext(kVersionsHelp);
    };
    B->SetParent(Bar);
  }
  auto* G = new TItemGrid(&Form);
  G->Name = L.Grid;
  G->SetParent(Panel);
  G->SetAlign(alClient);
  G->SetDefaultRowHeight(18);
  TMainStream_Info& T = *L.Table;
  if (T.Stream && T.Definition && !T.Grid) {
    G->BindTable(&T);
    T.HeaderRows = 1;
    T.FirstDataCol = 1;
    // Only the shown columns the table has: a line naming no field ends
    // them.
    T.DataCols = 0;
    for (int32_t Line = 0; T.ColumnOrder && Line < T.ColumnOrder->LineCount(); ++Line) {
      Str Name;
      T.ColumnOrder->GetLine(Line, Name);
      if (T.Stream->FieldIndexByName(Name) < 0) break;
      ++T.DataCols;
    }
    T.CellFrameEdges = 3;
    SetGridColumnCount(*G, 0);
    SetupGridColumns(T);
    G->SetColWidth(0, 14);
    SetGridOwnerHandler(G);
  }
  G->SetPopupMenu(Popup);
  const TNotifyEvent PreviousClick = G->OnClick;
  G->OnClick = [P, PreviousClick](TObject* S) {
    if (PreviousClick) PreviousClick(S);
    ListClicked(*P);
  };
  G->OnDblClick = [P, G](TObject*) {
    // Only over a data cell, and only while Edit is offered.
    if (!IsMouseOnDataCell(G)) return;
    if (auto* Edit = Named<TToolButton>(P->Buttons[lcEdit]); Edit && Edit->Enabled())
      RunCommand(*P, lcEdit);
  };
  ShowRows(L, -1);
}

} // namespace

int32_t CurrentSupportDLLRow() {
  return CurrentRow(kLibraries);
}

void UpdateExVersionCommands() {
  UpdateCommands(kVersions);
}

void UpdateSupportDLLCommands() {
  UpdateCommands(kLibraries);
  // The library's entry name and notes edit the current row only.
  TFormMain* F = GForm.Get();
  TObjsRows* M = F ? LiveModel(F->Grid_Basics, LibrariesPage()) : nullptr;
  if (!M || M->GroupCount <= kLibraryGroup || !M->Groups[kLibraryGroup]) return;
  const bool On = CurrentSupportDLLRow() >= 0;
  TObjsRowGroup* G = M->Groups[kLibraryGroup];
  for (int32_t R = 1; G->Rows && R < G->RowCount; ++R)
    for (int32_t C = 0; C < G->Rows[R].CellCount; ++C)
      if (TControl* Field = LiveGridControl(G->Rows[R].Cells[C].Control)) Field->SetEnabled(On);
}

bool FitListPageRows(TDrawGrid* Grid) {
  bool Rebuild =
      PlaceListPanel(Grid, VersionsPage(), kModeGroup, kProductsRow, kBandCell, kVersions.Panel) |
      PlaceListPanel(Grid, LibrariesPage(), kLibraryGroup, 0, kBandCell, kLibraries.Panel);
  TObjsRows* M = LiveModel(Grid, VersionsPage());
  if (M && M->GroupCount > kModeGroup && M->Groups[kModeGroup] &&
      M->Groups[kModeGroup]->RowCount > kConstrainedRow) {
    const TUpdatingRowsShown Now = UpdatingRowsFor(GetUpdateActionsUnion(-1));
    TObjsRow* Rows = M->Groups[kModeGroup]->Rows;
    // The package-kind field draws its pictures at their own height: its
    // row takes at least that.
    if (TControl* Kind =
            Rows[0].CellCount > 0 ? LiveGridControl(Rows[0].Cells[0].Control) : nullptr) {
      const int32_t Need = Kind->Height() + 2;
      int32_t Value = Rows[0].Height;
      while (ScaleByScreenFactor(Value) < Need) ++Value;
      if (Value != Rows[0].Height) {
        Rows[0].Height = Value;
        Rebuild = true;
      }
    }
    const bool RemovableShown = (Rows[kRemovableRow].Flags & orHidden) == 0;
    const bool ConstrainedShown = (Rows[kConstrainedRow].Flags & orHidden) == 0;
    if (RemovableShown != Now.Removable || ConstrainedShown != Now.Constrained) {
      SetObjsRowHidden(Rows, kRemovableRow, !Now.Removable);
      SetObjsRowHidden(Rows, kConstrainedRow, !Now.Constrained);
      Rebuild = true;
    }
  }
  if (!Rebuild) return false;
  RebuildGridRows(Grid, GridInfoOf(Grid)->Model, false);
  FitLastColumn(Grid);
  return true;
}

void RefreshUpdatingRows() {
  TFormMain* F = GForm.Get();
  if (!F) return;
  FitListPageRows(F->Grid_BasicsLng);
  RefreshFields(F->Grid_BasicsLng, VersionsPage());
}

void RefreshListPages() {
  ShowRows(kVersions, -1);
  ShowRows(kLibraries, -1);
  UpdateExVersionCommands();
  UpdateSupportDLLCommands();
  RefreshUpdatingRows();
  TFormMain* F = GForm.Get();
  if (F) RefreshFields(F->Grid_Basics, LibrariesPage());
  RefreshSpecialChangesList();
}

void BindUpdatingPage(TFormMain& Form) {
  GForm = &Form;
  MakeList(Form, kVersions, true);
  MakeList(Form, kLibraries, false);
  ControlServices.GetPackageScope = [] { return CurrentPackageKind(); };
  ControlServices.SetPackageScope = [](int32_t Kind) {
    if (Kind != CurrentPackageKind()) SetPackageKind(Kind);
  };
  UpdatingHost.ShowPackageKind = [] {
    TFormMain* F = GForm.Get();
    if (F) RefreshFields(F->Grid_BasicsLng, VersionsPage());
  };
  SettingsListHost.RefreshVersionsPage = [] {
    ShowRows(kVersions, -1);
    UpdateExVersionCommands();
    RefreshUpdatingRows();
  };
  SettingsListHost.RefreshSupportLibrariesPage = [] {
    ShowRows(kLibraries, -1);
    UpdateSupportDLLCommands();
  };
  GetPackageKind();
  UpdateExVersionCommands();
  UpdateSupportDLLCommands();
}
