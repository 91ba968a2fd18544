// The main window's side of the list change handling: the handlers
// installed, the linked-item commands in the lists' menus and tool bars.
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/project/UZUD_181_PageChange.h"

namespace {

// The current data row of a list (its grid's, when it has one); -1 none.
int32_t CurrentDataRow(TMainStream_Info& T) {
  if (!T.Stream) return -1;
  if (T.Grid) UpdateViewFromGrid(T, 0);
  const int32_t R = T.Views[0].DataRow;
  return T.Stream->IsValidRow(R) ? R : -1;
}

int32_t CurrentRowId(TMainStream_Info& T, int32_t Slot) {
  const int32_t R = CurrentDataRow(T);
  return R < 0 ? 0 : GetRowId(T, Slot, R);
}

void GoToBound(int32_t Kind, int32_t Slot, int32_t Id, int32_t ExceptRow) {
  if (Id == 0) return;
  if (ItemChangeHost.GoToBoundRows) {
    ItemChangeHost.GoToBoundRows(Kind, Slot, Id, ExceptRow);
    return;
  }
  TMainStream_Info* T = ChangeListTable(Kind);
  const int32_t f = T ? gridfields::SlotFieldIndex(*T, Slot) : -1;
  if (f < 0) return;
  TMFldStream& t = *T->Stream;
  for (int32_t R = 0; R < t.RowCount(); ++R) {
    if (R == ExceptRow || t.GetInteger(f, R) != Id) continue;
    if (!T->Grid) {
      SelectTableRows(*T, R, R, 0);
      return;
    }
    const int32_t V = IsViewFilterActive(*T, 0) ? DataRowToViewRow(*T, 0, R) : R;
    if (V < 0) continue; // filtered out: the next one
    SelectGridRows(*T->Grid, V + T->HeaderRows, 1);
    T->Grid->SetCurrentCell(T->Grid->Col(), V + T->HeaderRows);
    UpdateViewFromGrid(*T, 0);
    return;
  }
}

// A command of the table below: its name, caption, handler and where a
// missing item goes (a popup made here when the list has none). Items the
// lists already made under these names only get the handler. Alias: an
// item that stands for this one (made by the lists under another name).
struct TLinkedCommand {
  const char* Name;
  const char* Alias;
  const char* Caption;
  const char* Popup;
  const char* Grid; // the grid a popup made here goes to
  void (TFormMain::*Handler)(TObject*);
};
const TLinkedCommand kCommands[] = {
    {"MIFilesCreateLinkedExecution", "MIFilesLinkedexecutions", "Create linked execution",
     "PU_Files", "Grid_Files", &TFormMain::MIFilesCreateLinkedExecutionClick},
    {"MIFilesGoToLinkedExecution", "", "Go to linked execution", "PU_Files", "Grid_Files",
     &TFormMain::MIFilesGoToLinkedExecutionClick},
    {"MI_FileCreateLinked_Shortcut", "", "Create shortcut", "PU_FileCreateLinked", "",
     &TFormMain::MIFilesCreateshortcutClick},
    {"MI_FileGoToLinked_shortcut", "", "Go to shortcut", "PU_FileGoToLinked", "",
     &TFormMain::MIFilesViewshortcutClick},
    {"MI_FileCreateLinked_linkedexecution", "", "Create linked execution", "PU_FileCreateLinked",
     "", &TFormMain::MIFilesCreateLinkedExecutionClick},
    {"MI_FileGoToLinked_linkedexecution", "", "Go to linked execution", "PU_FileGoToLinked", "",
     &TFormMain::MIFilesGoToLinkedExecutionClick},
    {"MILinksGotolinkedfile", "", "Go to linked file", "PULinksGrid", "Grid_Links",
     &TFormMain::MILinksGotolinkedfileClick},
    {"MIExecsGotolinkedfile", "", "Go to linked file", "PUExecsGrid", "Grid_Executions",
     &TFormMain::TB_ExecLinkedGoToClick},
};

// The tool buttons bound to the commands, where the pages have them.
struct TLinkedButton {
  const char* Name;
  void (TFormMain::*Handler)(TObject*);
};
const TLinkedButton kButtons[] = {
    {"TB_LinkedGoTo", &TFormMain::MILinksGotolinkedfileClick},
    {"TB_ExecLinkedGoTo", &TFormMain::TB_ExecLinkedGoToClick},
    {"TB_RelatedLinks", &TFormMain::TB_RelatedLinksClick},
    {"TB_ExecRelatedLinks", &TFormMain::TB_ExecRelatedLinksClick},
};

} // namespace

void TFormMain::BindItemChanges() {
  InstallItemChangeHandlers();
  // The lists' "Move" shows the list's properties panel floating with only
  // the destination: Ok stores the chosen folder (key) into every selected
  // row.
  ItemListsHost.MoveSelectedToFolder = [](int32_t Kind) {
    TMainStream_Info* List = ChangeListTable(Kind);
    if (!List) return;
    const TPropertySet Destination{11};
    switch (Kind) {
    case ilFiles:
      ShowFileProperties(nullptr, List, 0, Str("Select destination folder"), 0x2, Destination);
      break;
    case ilTempFiles:
      ShowTempFileProperties(nullptr, List, 0, Str("Select destination folder"), 0x2, Destination);
      break;
    case ilLinks:
      ShowLinkProperties(nullptr, List, 0, Str("Select destination folder"), 0x2, Destination);
      break;
    case ilRegs:
      ShowRegistryProperties(nullptr, List, 0, Str("Select destination key"), 0x2, Destination);
      break;
    default: break;
    }
  };
  for (const TLinkedCommand& C : kCommands) {
    const auto Handler = C.Handler;
    const TNotifyEvent Run = [this, Handler](TObject* S) { (this->*Handler)(S); };
    auto* Item = dynamic_cast<TMenuItem*>(FindComponent(Str(C.Name)));
    auto* Alias = C.Alias[0] ? dynamic_cast<TMenuItem*>(FindComponent(Str(C.Alias))) : nullptr;
    if (Alias && Alias->Count() == 0) Alias->OnClick = Run;
    if (Item) {
      Item->OnClick = Run;
      continue;
    }
    if (Alias && Alias->Count() == 0) continue;
    auto* PU = dynamic_cast<TPopupMenu*>(FindComponent(Str(C.Popup)));
    if (!PU) {
      PU = new TPopupMenu(this);
      PU->Name = C.Popup;
      if (C.Grid[0])
        if (auto* G = dynamic_cast<TControl*>(FindComponent(Str(C.Grid))))
          if (!G->PopupMenu()) G->SetPopupMenu(PU);
    }
    Item = NewItem(this, Str(C.Caption), 0, Run, Str(C.Name));
    if (Alias)
      Alias->Add(Item); // a submenu of that name holds it
    else
      PU->Items()->Add(Item);
  }
  for (const TLinkedButton& B : kButtons)
    if (auto* T = dynamic_cast<TToolButton*>(FindComponent(Str(B.Name)))) {
      const auto Handler = B.Handler;
      T->OnClick = [this, Handler](TObject* S) { (this->*Handler)(S); };
    }
  // The items made here start as the files' selection allows.
  UpdateFileLinkCommands();
}

void TFormMain::EnableLinkedExecutionGoTo() {
  for (const char* Name : {"MI_FileGoToLinked_linkedexecution", "TB_ShortcutGoTo"}) {
    TComponent* C = FindComponent(Str(Name));
    if (auto* M = dynamic_cast<TMenuItem*>(C)) M->SetEnabled(true);
    if (auto* B = dynamic_cast<TControl*>(C)) B->SetEnabled(true);
  }
}

void TFormMain::MIFilesCreateLinkedExecutionClick(TObject*) {
  if (RefuseDuringItemCommand()) return;
  const int32_t Row = CreateLinkedExecution();
  if (Row >= 0) EnableLinkedExecutionGoTo();
  GoToBound(ilExecutions, 4, CurrentRowId(Info_Files, 4), -1);
}

void TFormMain::MIFilesGoToLinkedExecutionClick(TObject*) {
  GoToBound(ilExecutions, 4, CurrentRowId(Info_Files, 4), -1);
}

void TFormMain::MILinksGotolinkedfileClick(TObject*) {
  GoToBound(ilFiles, 1, CurrentRowId(Info_Links, 1), -1);
}

void TFormMain::TB_ExecLinkedGoToClick(TObject*) {
  GoToBound(ilFiles, 4, CurrentRowId(Info_Executions, 4), -1);
}

void TFormMain::TB_RelatedLinksClick(TObject*) {
  const int32_t R = CurrentDataRow(Info_Links);
  if (R >= 0) GoToBound(ilLinks, 1, GetRowId(Info_Links, 1, R), R);
}

void TFormMain::TB_ExecRelatedLinksClick(TObject*) {
  const int32_t R = CurrentDataRow(Info_Executions);
  if (R >= 0) GoToBound(ilExecutions, 4, GetRowId(Info_Executions, 4, R), R);
}
