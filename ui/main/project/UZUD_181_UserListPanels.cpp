// The user lists on the main form: per list a panel with its tool bar and
// grid, and the list's popup menu.
#include <windows.h>

#include <string>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "tables/MemObj.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowModel.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/UZUD_181_UserLists.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Menus.h"

namespace {

// The names of one list's controls; null: the list has none.
struct TListNames {
  const char* Grid;
  const char* Popup;
  const char* Buttons[5]; // add, edit, remove, down, up
  const char* Items[5];
  const char* Hints[3];    // add, edit, remove
  const char* Captions[3]; // add, edit, remove
  const char* Help;
  int32_t HelpContext;
};

const TListNames kNames[ulCount] = {
    {"Grid_UserFlds",
     "PUEditUserFields",
     {"TBAdd_UserFields", "TB_EditUserFields", "TB_RemoveUserField", "TB_DownUserField",
      "TB_UpUserField"},
     {"MIAdduserfield", "MIEdituserfield", "MIRemoveuserfield", "MIMovedownUserField",
      "MIMoveupUserField"},
     {"Add new field", "Edit field", "Remove field"},
     {"Add user field", "Edit user field", "Remove user field"},
     "MIHelpUserFields",
     108},
    // The introduction's list has no menu of its own; its context menu
    // offers what its tool bar does.
    {"Grid_UserFldsIntro",
     "PUEditUserFieldsIntro",
     {"TBAdd_UserFieldsIntro", "TB_EditUserFieldsIntro", "TB_RemoveUserFieldIntro",
      "TB_DownUserFieldIntro", "TB_UpUserFieldIntro"},
     {"MIAdduserfieldIntro", "MIEdituserfieldIntro", "MIRemoveuserfieldIntro",
      "MIMovedownUserFieldIntro", "MIMoveupUserFieldIntro"},
     {"Add new field", "Edit field", "Remove field"},
     {"Add user field", "Edit user field", "Remove user field"},
     nullptr,
     108},
    {"Grid_Opt1",
     "PUEditOpt1",
     {"TBAdd_Opt1", "TBEdit_Opt1", "TBRemove_Opt1", "TBDown_Opt1", "TBUp_Opt1"},
     {"MIAddOpt1", "MIEditOpt1", "MIRemoveOpt1", "MIMovedownOpt1", "MIMoveupOpt1"},
     {"Add new option", "Edit option", "Remove option"},
     {"Add option", "Edit option", "Remove option"},
     "MiHelpOpt1",
     110},
    {"Grid_Opt2",
     "PUEditOpt2",
     {"TBAdd_Opt2", "TBEdit_Opt2", "TBRemove_Opt2", "TBDown_Opt2", "TBUp_Opt2"},
     {"MIAddOpt2", "MIEditOpt2", "MIRemoveOpt2", "MIMovedownOpt2", "MIMoveupOpt2"},
     {"Add new option", "Edit option", "Remove option"},
     {"Add option", "Edit option", "Remove option"},
     "MiHelpOpt2",
     110},
    {"Grid_Opt3",
     "PUEditOpt3",
     {"TBAdd_Opt3", "TBEdit_Opt3", "TBRemove_Opt3", "TBDown_Opt3", "TBUp_Opt3"},
     {"MIAddOpt3", "MIEditOpt3", "MIRemoveOpt3", "MIMovedownOpt3", "MIMoveupOpt3"},
     {"Add new option", "Edit option", "Remove option"},
     {"Add option", "Edit option", "Remove option"},
     "MiHelpOpt3",
     110},
    {"Grid_Sel1",
     "PUEditSel1",
     {"TBAdd_Sel1", "TBEdit_Sel1", "TBRemove_Sel1", "TBDown_Sel1", "TBUp_Sel1"},
     {"MIAddItemSel1", "MIEditItemSel1", "MIRemoveItemSel1", "MIMovedownSel1", "MIMoveupSel1"},
     {"Add option", "Edit option", "Remove option"},
     {"Add item", "Edit item", "Remove item"},
     "MIHelpSel1",
     109},
    {"Grid_Sel2",
     "PUEditSel2",
     {"TBAdd_Sel2", "TBEdit_Sel2", "TBRemove_Sel2", "TBDown_Sel2", "TBUp_Sel2"},
     {"MIAddItemSel2", "MIEditItemSel2", "MIRemoveItemSel2", "MIMovedownSel2", "MIMoveupSel2"},
     {"Add option", "Edit option", "Remove option"},
     {"Add item", "Edit item", "Remove item"},
     "MIHelpSel2",
     109},
    {"Grid_Sel3",
     "PUEditSel3",
     {"TBAdd_Sel3", "TBEdit_Sel3", "TBRemove_Sel3", "TBDown_Sel3", "TBUp_Sel3"},
     {"MIHelpSel3", "MIEditItemSel3", "MIRemoveItemSel3", "MIMovedownSel3", "MIMoveupSel3"},
     {"Add option", "Edit option", "Remove option"},
     {"Add item", "Edit item", "Remove item"},
     "MenuItem41",
     109},
};

// Tool bar pictures of the main form's list (as the search paths' bar).
const int32_t kImages[5] = {12, 13, 14, 16, 15};
const char* const kMoveCaptions[2] = {"Move down", "Move up"};

TWeak<TFormMain> GForm;

template <class T> T* Named(const char* Name) {
  TFormMain* F = GForm.Get();
  return F && Name ? dynamic_cast<T*>(F->FindComponent(Str(Name))) : nullptr;
}

// A nesting guard: a refresh of the pages grid that changes a list does
// not run the update again.
int32_t GUpdating = 0;

void ListChanged(void* Object, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  const auto K = static_cast<TUserListKind>(reinterpret_cast<intptr_t>(Object));
  UpdateUserListCommands(K);
}

// The installer pages' tables that hold a list, in list order, and the
// pages grid's one copy of each for the run, the list's panel in its free
// cell.
TObjsRows* const kListRows[ulCount] = {&UserInputFieldsGrid, &IntroInputFieldsGrid, &Option1Grid,
                                       &Option2Grid,         &Option3Grid,          &Selection1Grid,
                                       &Selection2Grid,      &Selection3Grid};
TObjsRows* GCopies[ulCount] = {};

TObjsRows* ModelWithPanel(const TObjsRows* Definition) {
  TFormMain* F = GForm.Get();
  for (int32_t K = 0; K < ulCount && F; ++K) {
    if (kListRows[K] != Definition) continue;
    if (GCopies[K]) return GCopies[K];
    auto* Panel = Named<TWinControl>((std::string("Pnl_") + (kNames[K].Grid + 5)).c_str());
    if (!Panel || !F->Grid_Pages || CloneRowModel(Definition, GCopies[K]) < 0 || !GCopies[K])
      return nullptr;
    TObjsRows* M = GCopies[K];
    for (int32_t G = 0; G < std::min(M->GroupCount, GridMaxGroups); ++G) {
      TObjsRowGroup* Group = M->Groups[G];
      for (int32_t R = 0; Group && Group->Rows && R < Group->RowCount; ++R)
        for (int32_t C = 0; C < Group->Rows[R].CellCount; ++C)
          if (Group->Rows[R].Cells[C].ControlClass == TGridControlKind::None) {
            F->PlaceGridRowPanel(F->Grid_Pages, Panel, &Group->Rows[R].Cells[C], false);
            return M;
          }
    }
    return M;
  }
  return nullptr;
}

} // namespace

TDrawGrid* UserListGrid(TUserListKind K) {
  return Named<TDrawGrid>(kNames[K].Grid);
}

int32_t CurrentUserListRow(TUserListKind K) {
  TDrawGrid* G = UserListGrid(K);
  TMFldStream* T = UserListTable(K).Stream.get();
  if (!G || !T || T->RowCount() == 0) return -1;
  const int32_t Row = G->Row() - G->FixedRows();
  return Row >= 0 && Row < T->RowCount() ? Row : -1;
}

void UpdateUserListCommands(TUserListKind K) {
  if (GUpdating > 0) return;
  ++GUpdating;
  const TUserListState S = UserListCommandState(K, CurrentUserListRow(K));
  const bool On[5] = {true, S.Edit, S.Remove, S.Down, S.Up};
  for (int I = 0; I < 5; ++I) {
    if (auto* B = Named<TToolButton>(kNames[K].Buttons[I])) B->SetEnabled(On[I]);
    if (auto* M = Named<TMenuItem>(kNames[K].Items[I])) M->SetEnabled(On[I]);
  }
  if (UserListsHost.RefreshPages) UserListsHost.RefreshPages(UserListRefreshMask(K));
  --GUpdating;
}

void RunUserListCommand(TUserListKind K, int32_t Command) {
  TDrawGrid* G = UserListGrid(K);
  const int32_t Row = CurrentUserListRow(K);
  int32_t Current = -1;
  switch (Command) {
  case 0: Current = AddUserListEntry(K); break;
  case 1: EditUserListEntry(K, Row); break;
  case 2: RemoveUserListEntry(K, Row); break;
  case 3:
  case 4:
    if (MoveUserListEntry(K, Row, Command == 3 ? 1 : -1)) Current = Row + (Command == 3 ? 1 : -1);
    break;
  default: break;
  }
  if (G && (G = UserListGrid(K)) != nullptr) {
    TMFldStream* T = UserListTable(K).Stream.get();
    G->SetRowCount(G->FixedRows() + std::max(T ? T->RowCount() : 0, 1));
    if (Current >= 0) G->SetRow(Current + G->FixedRows());
    G->Invalidate();
  }
  UpdateUserListCommands(K);
}

void BindUserListPanels(TFormMain& Form) {
  GForm = &Form;
  // The installer pages' cells that show a list's entries follow it; a
  // refresh that changes a list again does not nest.
  UserListsHost.RefreshPages = [](uint32_t Mask) {
    static int32_t Nesting = 0;
    TFormMain* F = GForm.Get();
    if (!F || !F->Grid_Pages || Nesting > 0) return;
    TLockRaise Lock(&Nesting);
    RefreshGridRowsEx(F->Grid_Pages, int32_t(Mask), -1);
  };
  // A change of an options list refreshes its commands and the page.
  SettingsListHost.RefreshOptionsPage = [](int32_t Index) {
    if (Index >= 1 && Index <= 3) UpdateUserListCommands(static_cast<TUserListKind>(ulOpt1 + Index - 1));
  };
  // The copies of an earlier form held that form's panels.
  for (TObjsRows*& M : GCopies)
    if (M) FreeRowModel(M);
  const auto Previous = ControlServices.GridModelFor;
  ControlServices.GridModelFor = [Previous](const TObjsRows* Definition) -> TObjsRows* {
    if (TObjsRows* M = ModelWithPanel(Definition)) return M;
    return Previous ? Previous(Definition) : nullptr;
  };
  for (int32_t I = 0; I < ulCount; ++I) {
    const auto K = static_cast<TUserListKind>(I);
    const TListNames& N = kNames[K];
    if (Form.FindComponent(Str(N.Grid))) continue;
    auto* Panel = new TPanel(&Form);
    Panel->Name = Str((std::string("Pnl_") + (N.Grid + 5)).c_str());
    Panel->ShowCaption = false;
    Panel->SetBevelOuter(bvNone);
    Panel->SetBounds(0, 0, 300, 100);
    auto* Bar = new TToolBar(&Form);
    Bar->Images = Form.MenuBarEnabledImageList1;
    Bar->DisabledImages = Form.MenuBarDisabled1;
    Bar->Flat = true;
    Bar->ButtonWidth = 23;
    Bar->ButtonHeight = 22;
    Bar->SetParent(Panel);
    Bar->SetAlign(alTop);
    Bar->SetHeight(24);
    auto* Popup = new TPopupMenu(&Form);
    Popup->Name = N.Popup;
    for (int32_t C = 0; C < 5; ++C) {
      auto* B = new TToolButton(&Form);
      B->Name = N.Buttons[C];
      B->Hint = C < 3 ? N.Hints[C] : kMoveCaptions[C - 3];
      B->ShowHint = true;
      B->ImageIndex = kImages[C];
      B->OnClick = [K, C](TObject*) { RunUserListCommand(K, C); };
      B->SetParent(Bar);
      TMenuItem* M = NewItem(
          &Form, Str(C < 3 ? N.Captions[C] : kMoveCaptions[C - 3]), 0,
          [K, C](TObject*) { RunUserListCommand(K, C); }, Str(N.Items[C]));
      Popup->Items()->Add(M);
    }
    if (N.Help) {
      // The help chapters come with the help commands; until then the item
      // stands as the lists' others do.
      Popup->Items()->Add(NewItem(&Form, Str("-"), 0, TNotifyEvent(), Str()));
      Popup->Items()->Add(NewItem(&Form, Str("Help"), 0, TNotifyEvent(), Str(N.Help)));
    }
    auto* G = new TItemGrid(&Form);
    G->Name = N.Grid;
    G->SetParent(Panel);
    G->SetAlign(alClient);
    G->SetDefaultRowHeight(16);
    TMainStream_Info& T = UserListTable(K);
    if (T.Stream && T.Definition) {
      G->BindTable(&T);
      T.HeaderRows = 1;
      T.FirstDataCol = 1;
      T.DataCols = T.Definition->ColumnLineCount;
      T.CellFrameEdges = 3;
      SetGridColumnCount(*G, 0);
      SetupGridColumns(T);
      G->SetColWidth(0, 14);
      // Rows as high as the list's font and insets need, as the other lists
      // (16 pixels cut the texts in half).
      G->SetDefaultRowHeight(ItemGridRowHeight(T));
      SetGridOwnerHandler(G);
      AddTableListener(T, TStreamMethod{ListChanged, reinterpret_cast<void*>(intptr_t(K))});
    }
    G->SetPopupMenu(Popup);
    const TNotifyEvent PreviousClick = G->OnClick;
    G->OnClick = [K, PreviousClick](TObject* S) {
      if (PreviousClick) PreviousClick(S);
      UpdateUserListCommands(K);
    };
    G->OnDblClick = [K, G](TObject*) {
      // Only over a data cell, and only while Edit is offered.
      if (!IsMouseOnDataCell(G)) return;
      if (UserListCommandState(K, CurrentUserListRow(K)).Edit) RunUserListCommand(K, 1);
    };
    UpdateUserListCommands(K);
  }
}
