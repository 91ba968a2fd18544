// The additional cabinets list of the main window: its three commands, the
// list's grid, tool bar and popup, and the command states.
#include "ui/main/items/UZUD_181_AdditionalCabs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelFactory.h"

TAdditionalCabsHost AdditionalCabsHost;

void ResetAdditionalCabsHost() {
  AdditionalCabsHost = TAdditionalCabsHost{};
  AdditionalCabsHost.AskCabinet = [](Str& Name, Str& Url, const Str& Title) {
    return AskRemoteCabinet(Name, Url, Title);
  };
  AdditionalCabsHost.AskYesNo = [](const Str& C, const Str& T) { return MsgAskYesNo(C, T); };
  AdditionalCabsHost.RefreshCabinetLists = [] { RefreshCabinetLists(); };
  AdditionalCabsHost.ShowCabinetPanel = [] { ShowAdditionalCabinetPanel(); };
}

namespace {

struct THostInit {
  THostInit() { ResetAdditionalCabsHost(); }
} HostInit;

// The cabinets' id slot: the id that files carry in @FLD@CabinetId; and
// the slot of their default texts.
constexpr int32_t CabinetIdSlot = 7;
constexpr int32_t CabinetTextSlot = 6;

bool ValidRow(const TMainStream_Info& T, int32_t Row) {
  return T.Stream && Row >= 0 && Row < T.Stream->RecordCount();
}

void Call(const std::function<void()>& F) {
  if (F) F();
}

// The list's bulk update and the shared edit table end together, also when
// the dialog throws; the id counters go back to the list only for a cabinet
// that was added, so a cancelled dialog leaves the list as it was.
class TCabinetAddScope {
public:
  explicit TCabinetAddScope(TMainStream_Info& Table) : FTable(Table) {
    for (int32_t S = 0; S < IdSlotCount; ++S) FIds[S] = FTable.IdSlots[S].NextId;
    BeginTableUpdate(FTable);
    BeginEditTable(FTable);
  }
  ~TCabinetAddScope() {
    int32_t Ids[IdSlotCount];
    for (int32_t S = 0; S < IdSlotCount; ++S)
      Ids[S] = FAdded ? EditTable.IdSlots[S].NextId : FIds[S];
    EndEditTable(FAdded);
    for (int32_t S = 0; S < IdSlotCount; ++S) FTable.IdSlots[S].NextId = Ids[S];
    EndTableUpdate(FTable);
  }
  TCabinetAddScope(const TCabinetAddScope&) = delete;
  TCabinetAddScope& operator=(const TCabinetAddScope&) = delete;
  void Added() { FAdded = true; }

private:
  TMainStream_Info& FTable;
  int32_t FIds[IdSlotCount];
  bool FAdded = false;
};

} // namespace

int32_t AddAdditionalCabinet() {
  TMainStream_Info& T = Info_AdditionalCabs;
  if (!T.Stream) return -1;
  int32_t Row = -1;
  {
    TCabinetAddScope Scope(T);
    if (!EditTable.Stream) return -1;
    const int32_t Edit = AppendTableRow(EditTable);
    if (Edit < 0) return -1;
    SetRowId(EditTable, CabinetIdSlot, Edit, NewTableId(EditTable, CabinetIdSlot));
    Str Name, Url;
    const TAdditionalCabsHost H = AdditionalCabsHost;
    if (!H.AskCabinet || !H.AskCabinet(Name, Url, Str("Enter the new additional cabinet names")))
      return -1;
    TMFldStream& E = *EditTable.Stream;
    E.SetStringByName(Str("@FLD@FileOut"), Edit, Name);
    E.SetStringByName(Str("@FLD@URL"), Edit, Url);
    // A new cabinet's download introduction starts disabled (bit 0 of its
    // form's window mode), as the cabinet panel's form check reads it.
    Str Strings;
    SetFormEnabled(Strings, Str("DLG_DOWNLOADINTRO"), false);
    E.SetStringByName(Str("@FLD@Strings"), Edit, Strings);
    Row = AppendTableRow(T);
    if (Row < 0) return -1;
    CopyMatchingFields(E, *T.Stream, Edit, Row);
    Scope.Added();
  }
  Call(AdditionalCabsHost.RefreshCabinetLists);
  SelectTableRow(T, Row);
  return Row;
}

bool EditAdditionalCabinet(int32_t Row) {
  TMainStream_Info& T = Info_AdditionalCabs;
  if (!ValidRow(T, Row)) return false;
  Str Name, Url;
  GetTableField(T, Str("@FLD@FileOut"), Row, Name);
  GetTableField(T, Str("@FLD@URL"), Row, Url);
  const TAdditionalCabsHost H = AdditionalCabsHost;
  if (!H.AskCabinet || !H.AskCabinet(Name, Url, Str("Enter the additional cabinet names")))
    return false;
  // The dialog may have run anything: the row is checked again.
  if (!ValidRow(T, Row)) return false;
  BeginTableUpdate(T);
  SetTableField(T, Str("@FLD@FileOut"), Row, Name);
  SetTableField(T, Str("@FLD@URL"), Row, Url);
  EndTableUpdate(T);
  Call(H.RefreshCabinetLists);
  Call(H.ShowCabinetPanel);
  InvalidateTableGrid(T);
  return true;
}

bool RemoveAdditionalCabinet(int32_t Row) {
  TMainStream_Info& T = Info_AdditionalCabs;
  if (!ValidRow(T, Row)) return false;
  const TAdditionalCabsHost H = AdditionalCabsHost;
  if (!H.AskYesNo ||
      !H.AskYesNo(Str("Warning"), Str("The current cabinet definition will be "
                                      "removed.|nDo you want to continue with it ?")))
    return false;
  if (!ValidRow(T, Row)) return false;
  const int32_t Before = T.Stream->RecordCount();
  BeginTableUpdate(T);
  DeleteTableRow(T, Row, true);
  EndTableUpdate(T);
  if (T.Stream->RecordCount() == Before) return false;
  Call(H.RefreshCabinetLists);
  return true;
}

int32_t CurrentAdditionalCabinet() {
  TMainStream_Info& T = Info_AdditionalCabs;
  if (!T.Grid || !T.Stream || T.Stream->RecordCount() == 0) return -1;
  const int32_t Row = GetGridCurrentDataRow(T.Grid);
  return ValidRow(T, Row) ? Row : -1;
}

namespace {

// The tables whose rows name a cabinet by its id (slot 7, @FLD@CabinetId).
TMainStream_Info* const CabinetDependents[] = {&Info_Groups, &Info_Files, &Info_TempFiles};

// The view handler (listener 0): the view follows the cabinets, and a
// cabinet about to go has its id and its default text's id marked. A list
// emptied as a whole (New, a project read) marks nothing: its dependents go
// with it or come with their own cabinets.
void CabinetRowChanged(void*, TMMemStream*, uint32_t Flags, int32_t Field, int32_t Row, intptr_t) {
  TMainStream_Info& T = Info_AdditionalCabs;
  if (!T.Stream) return;
  const uint32_t Own = Flags & ~scMerged;
  if (Own == scDeleteQuery) {
    if (!T.Stream->Clearing() && T.Stream->IsValidRow(Row)) {
      MarkTableId(T, CabinetIdSlot, Row);
      MarkTableId(T, CabinetTextSlot, Row);
    }
    return;
  }
  RebuildViewIfNeeded(T, 0, Own == scViewChanged ? 0 : Flags);
  UpdateViewFieldFlag(T, 0, Flags, Field);
}

// The dependents' slots held and their listeners locked while the gone
// cabinets are unlinked, released however the walk ends.
class TDependentsScope {
public:
  TDependentsScope() {
    for (TMainStream_Info* D : CabinetDependents) {
      if (!D->Stream || !IsIdSlotActive(*D, CabinetIdSlot)) continue;
      SuspendIdSlot(*D, CabinetIdSlot);
      BeginTableUpdate(*D);
      FHeld.push_back(D);
    }
  }
  ~TDependentsScope() noexcept(false) {
    for (TMainStream_Info* D : FHeld) ResumeIdSlot(*D, CabinetIdSlot);
    for (TMainStream_Info* D : FHeld) EndTableUpdate(*D);
  }
  TDependentsScope(const TDependentsScope&) = delete;
  TDependentsScope& operator=(const TDependentsScope&) = delete;
  const std::vector<TMainStream_Info*>& Held() const { return FHeld; }

private:
  std::vector<TMainStream_Info*> FHeld;
};

// After cabinets were deleted: the groups, files and temporary files that
// named one of them name no cabinet any more, and the cabinets' default
// texts go.
void UnlinkDeletedCabinets() {
  TMainStream_Info& T = Info_AdditionalCabs;
  if (HasMarkedIds(T, CabinetIdSlot)) {
    TDependentsScope Scope;
    ForEachMarkedId(
        T, CabinetIdSlot,
        [&Scope, &T](int32_t Id, void*) {
          // A deletion refused elsewhere keeps its cabinet and the rows
          // bound to it.
          if (Id > 0 && FindRecordById(T, CabinetIdSlot, Id) < 0)
            for (TMainStream_Info* D : Scope.Held()) ApplyToLinkedRows(*D, CabinetIdSlot, Id, 0);
          return true;
        },
        0, nullptr);
  }
  DeleteMarkedIdTexts(T, CabinetTextSlot);
  ClearTableIdMarks(T);
}

} // namespace

// ---- The list on the main form ----

namespace {

using F = TFormMain;

#define CAB_BIND(Field, Type) [](TFormMain& Fm, TComponent* C) { Fm.Field = static_cast<Type*>(C); }

TWeak<TFormMain> CabsForm;

void CabsListChanged(void*, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
  if (Flags & scDeleted) UnlinkDeletedCabinets();
  if (TFormMain* Fm = CabsForm.Get()) Fm->UpdateAdditionalCabCommands();
}

} // namespace

void AddAdditionalCabRows(std::vector<TMainComponentRow>& Rows) {
  for (const TMainComponentRow& R : Rows)
    if (std::strcmp(R.Name, "Pnl_GridAdditionalCabs") == 0) return;
  // The list's panel waits hidden until the cabinets page places it.
  Rows.push_back({"Pnl_GridAdditionalCabs", mkPanel, "WizardPages", alNone, 0, 0, 400, 200, "",
                  nullptr, false, true, CAB_BIND(Pnl_GridAdditionalCabs, TPanel)});
  Rows.push_back({"PnlTBAdditionalCabs", mkPanel, "Pnl_GridAdditionalCabs", alTop, 0, 0, 400, 26,
                  "", nullptr, true, true, CAB_BIND(PnlTBAdditionalCabs, TPanel)});
  Rows.push_back({"TBarAdditionalCabs", mkToolBar, "PnlTBAdditionalCabs", alLeft, 0, 3, 72, 22, "",
                  nullptr, true, true, CAB_BIND(TBarAdditionalCabs, TToolBar)});
  Rows.push_back({"TB_AddAdditionalCab", mkToolButton, "TBarAdditionalCabs", alNone, 0, 0, 23, 22,
                  "Add cabinet", &F::TB_AddAdditionalCabClick, true, true,
                  CAB_BIND(TB_AddAdditionalCab, TToolButton), 36});
  Rows.push_back({"TB_EditAdditionalCab", mkToolButton, "TBarAdditionalCabs", alNone, 23, 0, 23, 22,
                  "Edit cabinet name", &F::TB_EditAdditionalCabClick, true, false,
                  CAB_BIND(TB_EditAdditionalCab, TToolButton), 37});
  Rows.push_back({"TB_RemoveAdditionalCab", mkToolButton, "TBarAdditionalCabs", alNone, 46, 0, 23,
                  22, "Remove cabinet", &F::TB_RemoveAdditionalCabClick, true, false,
                  CAB_BIND(TB_RemoveAdditionalCab, TToolButton), 38});
}

void TFormMain::BindAdditionalCabs() {
  CabsForm = this;
  if (Pnl_GridAdditionalCabs && !Grid_AdditionalCabs) {
    auto* G = new TItemGrid(this);
    G->Name = "Grid_AdditionalCabs";
    G->SetParent(Pnl_GridAdditionalCabs);
    G->SetAlign(alClient);
    G->SetDefaultRowHeight(16);
    Grid_AdditionalCabs = G;
    TMainStream_Info& T = Info_AdditionalCabs;
    if (T.Stream && T.Definition && !T.Grid) {
      G->BindTable(&T);
      T.HeaderRows = 1;
      T.FirstDataCol = 1;
      T.DataCols = T.Definition->ColumnLineCount;
      T.CellFrameEdges = 3;
      SetGridColumnCount(*G, 0);
      SetupGridColumns(T);
      G->SetColWidth(0, 14);
      // Rows as high as the list's font and insets need, as the other lists.
      G->SetDefaultRowHeight(ItemGridRowHeight(T));
      SetGridOwnerHandler(G);
    }
    // The click first records the grid's selection in the list's view (the
    // owner handler's part), then shows the cabinet under it.
    const TNotifyEvent Selects = G->OnClick;
    G->OnClick = [this, Selects](TObject* S) {
      if (Selects) Selects(S);
      Grid_AdditionalCabsClick();
    };
    G->OnDblClick = [this](TObject* S) { Grid_AdditionalCabsDblClick(S); };
  }
  if (!PU_AdditionalCabs) {
    PU_AdditionalCabs = new TPopupMenu(this);
    PU_AdditionalCabs->Name = "PU_AdditionalCabs";
    MI_AddAdditionalCab = NewItem(
        this, Str("Add cabinet"), 0, [this](TObject* S) { TB_AddAdditionalCabClick(S); },
        Str("MI_AddAdditionalCab"));
    MI_EditAdditionalCab = NewItem(
        this, Str("Edit cabinet name"), 0, [this](TObject* S) { TB_EditAdditionalCabClick(S); },
        Str("MI_EditAdditionalCab"));
    MI_RemoveAdditionalCab = NewItem(
        this, Str("Remove cabinet"), 0, [this](TObject* S) { TB_RemoveAdditionalCabClick(S); },
        Str("MI_RemoveAdditionalCab"));
    for (TMenuItem* M : {MI_AddAdditionalCab, MI_EditAdditionalCab, MI_RemoveAdditionalCab})
      PU_AdditionalCabs->Items()->Add(M);
    if (Grid_AdditionalCabs) Grid_AdditionalCabs->SetPopupMenu(PU_AdditionalCabs);
  }
  // A double click edits the cabinet while the edit command is on.
  BuildCommandsHost.EditAdditionalCabEnabled = [] {
    TFormMain* Fm = CabsForm.Get();
    return Fm && Fm->TB_EditAdditionalCab && Fm->TB_EditAdditionalCab->Enabled();
  };
  BuildCommandsHost.EditAdditionalCab = [] {
    if (TFormMain* Fm = CabsForm.Get()) Fm->TB_EditAdditionalCabClick(nullptr);
  };
  // The states follow the list, whatever filled or emptied it (a read
  // project, New, the commands); so do the rows bound to a cabinet that
  // went.
  SetItemTableViewHandler(Info_AdditionalCabs, CabinetRowChanged, nullptr);
  AddTableListener(Info_AdditionalCabs, TStreamMethod{CabsListChanged, nullptr});
  UpdateAdditionalCabCommands();
}

void TFormMain::UpdateAdditionalCabCommands() {
  const TMFldStream* T = Info_AdditionalCabs.Stream.get();
  const bool Any = T && T->RecordCount() > 0;
  for (TToolButton* B : {TB_EditAdditionalCab, TB_RemoveAdditionalCab})
    if (B) B->SetEnabled(Any);
  for (TMenuItem* M : {MI_EditAdditionalCab, MI_RemoveAdditionalCab})
    if (M) M->SetEnabled(Any);
}

void TFormMain::Grid_AdditionalCabsClick() {
  UpdateAdditionalCabCommands();
  if (AdditionalCabsHost.ShowCabinetPanel) AdditionalCabsHost.ShowCabinetPanel();
}

void TFormMain::TB_AddAdditionalCabClick(TObject*) {
  if (RefuseDuringItemCommand()) return;
  AddAdditionalCabinet();
  UpdateAdditionalCabCommands();
}

void TFormMain::TB_EditAdditionalCabClick(TObject*) {
  if (RefuseDuringItemCommand()) return;
  EditAdditionalCabinet(CurrentAdditionalCabinet());
}

void TFormMain::TB_RemoveAdditionalCabClick(TObject*) {
  if (RefuseDuringItemCommand()) return;
  RemoveAdditionalCabinet(CurrentAdditionalCabinet());
  UpdateAdditionalCabCommands();
}

void TFormMain::PlaceAdditionalCabsPanel(TDrawGrid* Grid) {
  // The cabinets page keeps one plain panel for the list: the list's own
  // panel fills it while the page is shown. The grid frees that cell panel
  // with its children when another page comes; a hold on it only hides it,
  // so the list lives on until the next cell panel takes it.
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model || !Pnl_GridAdditionalCabs) return;
  TObjsRows* M = I->Model;
  if (M->Source != BasicsGridRows[22]) return;
  for (int32_t K = 0; K < std::min(M->GroupCount, GridMaxGroups); ++K) {
    TObjsRowGroup* Gr = M->Groups[K];
    for (int32_t R = 0; Gr && Gr->Rows && R < Gr->RowCount; ++R)
      for (int32_t C = 0; C < Gr->Rows[R].CellCount; ++C) {
        // The list's own cell, not the page header's controls.
        if (Gr->Rows[R].Cells[C].ControlClass != TGridControlKind::TGrid_PlainPanel_Yellow)
          continue;
        auto* Host = dynamic_cast<TWinControl*>(LiveGridControl(Gr->Rows[R].Cells[C].Control));
        if (!Host) continue;
        if (Pnl_GridAdditionalCabs->Parent() != Host) {
          auto Hold = std::make_shared<TGridControlHold>(Host);
          Pnl_GridAdditionalCabs->SetParent(Host);
          // The cell panel left before frees itself now that it is empty.
          AdditionalCabsHostHold = Hold;
        }
        // Shown in a cell still a row high, the list panel's resize rule
        // (no bottom panel taller than the list panel less 80 pixels; it
        // only shrinks) would leave the properties panel under it at
        // nothing for good: it keeps its height while the cell grows.
        auto* Props = dynamic_cast<TControl*>(FindComponent(Str("Pnl_Properties_AdditionalCab")));
        const int32_t PropsHeight = Props ? Props->Height() : 0;
        Pnl_GridAdditionalCabs->SetAlign(alClient);
        Pnl_GridAdditionalCabs->SetVisible(true);
        if (Props && Props->Height() != PropsHeight) Props->SetHeight(PropsHeight);
        UpdateAdditionalCabCommands();
        return;
      }
  }
}
