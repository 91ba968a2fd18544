// The nine variable pages of the main window: grid, tool bar and popup of
// each kind, and the table listeners that keep texts, name lists, image
// sources and the remove controls in step with the tables.
#include <windows.h>

#include <string>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/variables/UZUD_181_VarCommands.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_PanelHosts.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/StdCtrls.h"

namespace {

// The id slots whose texts go with a deleted row: 6, and for expression
// variables 3 as well; general variables use slot 3.
std::vector<int32_t> SlotsOf(int32_t Kind) {
  if (Kind == 0) return {3};
  if (Kind == 2) return {3, 6};
  return {6};
}

constexpr int32_t ConditionalKind = 1;

struct TVarListener {
  TFormMain* Form;
  int32_t Kind;
};
TVarListener Listeners[VariableKindCount];

// Listener 0: view 0 follows; a row about to go has its ids marked.
void VarViewHandler(void* Object, TMMemStream*, uint32_t Flags, int32_t Field, int32_t Row,
                    intptr_t) {
  auto* L = static_cast<TVarListener*>(Object);
  TMainStream_Info& T = VariableTable(L->Kind);
  const uint32_t Own = Flags & ~scMerged;
  if (Own == scDeleteQuery) {
    if (T.Stream && Row >= 0 && Row < T.Stream->RecordCount())
      for (int32_t S : SlotsOf(L->Kind)) MarkTableId(T, S, Row);
    return;
  }
  RebuildViewIfNeeded(T, 0, Own == scViewChanged ? 0 : Flags);
  UpdateViewFieldFlag(T, 0, Flags, Field);
}

// The kind's own listener.
void VarChangeHandler(void* Object, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
  auto* L = static_cast<TVarListener*>(Object);
  TMainStream_Info& T = VariableTable(L->Kind);
  // The conditional list filters like the item lists: its view is brought
  // in line before anything reads it.
  if (L->Kind == ConditionalKind) RowChangeCommon(T, Flags & ~scMerged);
  // Rows came, went or were replaced: the panel shows the grid's current
  // row, never the one it showed before.
  ShowPanelOfCurrentRow(T, Flags, ilUserVariables + L->Kind);
  if (Flags & scDeleted) {
    bool active = false;
    for (int32_t S : SlotsOf(L->Kind))
      if (IsIdSlotActive(T, S)) {
        DeleteMarkedIdTexts(T, S);
        active = true;
      }
    if (active) ClearTableIdMarks(T);
  }
  // Only the rows shown changed: nothing of the project did.
  if (L->Kind == ConditionalKind && (Flags & scViewChanged)) return;
  if (Flags & ~(scViewChanged | scMerged)) MarkProjectModified();
  InvalidateVariableNameLists();
  if (L->Form) L->Form->UpdateVariableRemoveControls(L->Kind);
  // Conditional, expression, file, resource, URL and cabinet variables
  // feed the image-source list.
  if (L->Kind != 0 && L->Kind != 4 && L->Kind != 5) RebuildImageSourceList();
}

} // namespace

void TFormMain::UpdateVariableRemoveControls(int32_t Kind) {
  if (Kind < 0 || Kind >= VariableKindCount) return;
  const bool On = VariableRemoveEnabled(Kind);
  if (VariableRemoveButtons[Kind]) VariableRemoveButtons[Kind]->SetEnabled(On);
  if (VariableRemoveItems[Kind]) VariableRemoveItems[Kind]->SetEnabled(On);
}

void TFormMain::BindVariableLists() {
  FillSystemVariablesList();
  FillProjectPathVariablesList();
  // The folder popups' definitions follow the delimiters; a project read
  // with other delimiters is checked once its texts are in.
  EnvironmentDelimiterTexts() = {&FOLDERS_PU, &FOLDERS_PM, &FOLDERS_CM, &GENERAL_CM};
  ImportExportHost.ApplyVariableDelimiters = [Self = TWeak<TFormMain>(this)] {
    if (Self) CheckProjectDelimiters();
  };
  ApplyEnvironmentDelimiters();
  // From now on a rewrite of the texts (delimiters, references removed)
  // shows in the trees and the views of the project.
  VariablesHost.AfterTextsRewritten = [Self = TWeak<TFormMain>(this)] {
    // A read converting its project's texts shows them once it is done.
    if (TFormMain* F = Self.Get(); F && F->StartupDone && !ProjectLoading) {
      F->RefreshProjectTrees();
      F->AfterProjectLoaded();
    }
  };
  WatchVariableSourceTables();
  BindTableWatchers(*this);
  for (int32_t K = 0; K < VariableKindCount; ++K) {
    const TVariableKindDef& D = VariableKinds[K];
    TMainStream_Info& T = VariableTable(K);
    if (!T.Stream || VariableGrids[K]) continue;
    TWinControl* Page = nullptr;
    if (NBPages)
      for (int32_t P = 0; P < NBPages->PageCount(); ++P)
        if (NBPages->Pages().Get(P) == Str(D.Page)) Page = NBPages->Page(P);
    Listeners[K] = {this, K};
    SetItemTableViewHandler(T, VarViewHandler, &Listeners[K]);
    AddTableListener(T, TStreamMethod{VarChangeHandler, &Listeners[K]});
    if (!Page) continue;

    auto* Bar = new TToolBar(this);
    Bar->Name = Str((std::string("TBar_") + D.Grid).c_str());
    Bar->Flat = true;
    Bar->ShowCaptions = true;
    Bar->ButtonWidth = 96;
    Bar->ButtonHeight = 22;
    Bar->SetBounds(0, 0, 400, 26);
    Bar->SetAlign(alTop);
    Bar->SetParent(Page);
    auto button = [&](const char* Name, const char* Caption, int32_t Left,
                      std::function<void()> Run) {
      auto* B = new TToolButton(this);
      B->Name = Name;
      B->SetCaption(Caption);
      B->Hint = Caption;
      B->ShowHint = true;
      B->SetBounds(Left, 0, 96, 22);
      B->SetParent(Bar);
      B->OnClick = [Run](TObject*) { Run(); };
      return B;
    };
    auto add = [K] { NewVariable(K); };
    auto remove = [K] { RemoveCurrentVariable(K); };
    button(D.AddButton, "Add variable", 0, add);
    VariableRemoveButtons[K] = button(D.RemoveButton, "Remove variable", 96, remove);

    TItemGrid* G = NewVariableGrid(this);
    G->Name = D.Grid;
    G->SetBounds(0, 26, 400, 400);
    G->SetAlign(alClient);
    G->SetParent(Page);
    G->BindTable(&T);
    T.HeaderRows = 1;
    T.FirstDataCol = 1;
    T.DataCols = T.Definition ? T.Definition->ColumnLineCount : 0;
    T.HeaderSortEnabled = true;
    SetGridColumnCount(*G, 0);
    SetupGridMetrics(T, 14, 20);
    SetGridOwnerHandler(G);
    G->Options |= goRowMoving;
    G->SetRowCount(std::max(T.HeaderRows + GetViewRowCount(T, 0), T.HeaderRows + 1));
    G->OnDrawCell = [](TObject* S, int32_t C, int32_t R, const RECT& Rc, TGridDrawState Gs) {
      DrawTableCell(dynamic_cast<TDrawGrid*>(S), C, R, Rc, Gs);
    };
    VariableGrids[K] = G;

    auto* Pu = new TPopupMenu(this);
    Pu->Name = D.Popup;
    Pu->Items()->Add(NewItem(
        this, Str("Add variable"), ShortCut(VK_INSERT, {}), [add](TObject*) { add(); },
        Str(D.AddItem)));
    VariableRemoveItems[K] = NewItem(
        this, Str("Remove variable"), ShortCut(VK_DELETE, {}), [remove](TObject*) { remove(); },
        Str(D.RemoveItem));
    Pu->Items()->Add(VariableRemoveItems[K]);
    G->SetPopupMenu(Pu);
    UpdateVariableRemoveControls(K);
  }
  if (!PUItemVar) {
    PUItemVar = new TPopupMenu(this);
    PUItemVar->Name = "PUItemVar";
    const struct {
      const char* Name;
      const char* Caption;
      void (*Run)();
    } Items[] = {{"MIVarAdd", "Add", ValueListAdd},
                 {"MIVarEdit", "Edit", ValueListEdit},
                 {"MIVarRemove", "Remove", ValueListRemove},
                 {"MIVarSwitch", "Change switch", ValueListChangeSwitch}};
    for (const auto& I : Items) {
      void (*Run)() = I.Run;
      PUItemVar->Items()->Add(NewItem(
          this, Str(I.Caption), 0, [Run](TObject*) { Run(); }, Str(I.Name)));
    }
    PUItemVar->OnPopup = [this](TObject* S) { PUItemVarPopup(S); };
  }
  RebuildImageSourceList();
}

void TFormMain::PUItemVarPopup(TObject*) {
  SetValueListTarget(PUItemVar ? dynamic_cast<TListBox*>(PUItemVar->PopupComponent()) : nullptr);
  const bool Row = ValueListTarget() && ValueListTarget()->ItemIndex() >= 0;
  for (const char* Name : {"MIVarEdit", "MIVarRemove", "MIVarSwitch"})
    if (auto* M = dynamic_cast<TMenuItem*>(FindComponent(Str(Name)))) M->SetEnabled(Row);
}
