// Add and remove commands of the variable pages, conditional value list.
#include "ui/main/variables/UZUD_181_VarCommands.h"

#include <string>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_Properties_Vars.h"
#include "ui/vcl/StdCtrls.h"

// The position of an entry is the kind number. It must stay in step with the tables in
// UserVariablesPool and with the pv constants below, as the same number indexes them all.
const TVariableKindDef VariableKinds[VariableKindCount] = {
    {"VARS_General", "Grid_UserVars", "TBUserVarAdd", "MIUserVarAdd", "TBUserVarRemove",
     "MIUserVarDel", "PUUserVars", "New variable", 0},
    {"VARS_Conditional", "Grid_UserVars_Conditional", "TBUserVarCondAdd", "MIUserVarCondAdd",
     "TBUserVarCondRemove", "MIUserVarCondRemove", "PU_UserVars_Conditional",
     "New conditional variable", 0},
    {"VARS_Expression", "Grid_UserVars_Expression", "TBUserVarExpressionAdd",
     "MIUserVarExpressionAdd", "TBUserVarExpressionRemove", "MIUserVarExpressionRemove",
     "PU_UserVars_Expression", "New expression variable", 0},
    {"VARS_Files", "Grid_UserVars_Files", "TBUserVarFilesAdd", "MIUserVarFilesAdd",
     "TBUserVarFilesRemove", "MIUserVarFilesRemove", "PU_UserVars_Files",
     "New reading variable - File", 0},
    {"VARS_IniEntries", "Grid_UserVars_IniEntries", "TBUserVarInfosAdd", "MIUserVarInfosAdd",
     "TBUserVarInfosRemove", "MIUserVarInfosRemove", "PU_UserVar_Infos",
     "New reading variable - Ini file entry", 0},
    {"VARS_Registry", "Grid_UserVars_Registry", "TBUserVarRegAdd", "MIUserVarRegAdd",
     "TBUserVarRegRemove", "MIUserVarRegRemove", "PU_UserVars_Reg",
     "New reading variable - Registry", 0},
    {"VARS_Resources", "Grid_UserVars_Resources", "TBUserVarResourcesAdd", "MIUserVarResourcesAdd",
     "TBUserVarResourcesRemove", "MIUserVarResourcesRemove", "PU_UserVars_Resources",
     "New reading variable - Resources", 0},
    {"VARS_URL", "Grid_UserVars_URL", "TBUserVarURLAdd", "MIUserVarURLAdd", "TBUserVarURLRemove",
     "MIUserVarURLRemove", "PU_UserVars_URL", "New reading variable - URL", 0},
    {"VARS_CABVAR", "Grid_UserVars_CABVAR", "TBUserVarCABVARAdd", "MIUserVarCABVARAdd",
     "TBUserVarCABVARRemove", "MIUserVarCABVARRemove", "PU_UserVars_CABVAR",
     "New reading variable - CAB", 0},
};

// Does not check the range, so Kind must be tested first, as ValidKind does for the commands
// below.
TMainStream_Info& VariableTable(int32_t Kind) {
  return UserVariablesPool.Tables[Kind];
}

TVariableCommandsHost VariableCommandsHost;

// Replaces all callbacks, including any set by a caller, with the real dialogs and messages.
void ResetVariableCommandsHost() {
  VariableCommandsHost = {};
  VariableCommandsHost.ShowDialog = [](int32_t Kind, const Str& Caption, uint32_t Options) {
    // The dialog number is 300 plus the kind, so the URL kind, 7, opens dialog 307.
    return ShowVariableDialog(300 + Kind, Caption, Options);
  };
  VariableCommandsHost.AskYesNo = [](const Str& C, const Str& T) { return MsgAskYesNo(C, T); };
  VariableCommandsHost.Warning = [](const Str& C, const Str& T) { MsgWarning(C, T); };
  VariableCommandsHost.AskValue = [](uint32_t Code, Str& Value) {
    // Value is both the text shown at first and the result. It is written only when the dialog is
    // confirmed, so after a cancel the caller still has its own text.
    TFormNewEditItem F(nullptr, Code, 0, Str(), Str(), 0, 0, 0);
    F.SetValue1(Value);
    if (F.RefreshAndShowModal() != idrOk) return false;
    Value = F.GetValue1();
    return true;
  };
  VariableCommandsHost.Expand = [](const Str& Value) {
    Str r;
    ExpandVariablesIfAny(Value, r);
    return r;
  };
}

namespace {
// Installs the callbacks during program start, before any command can run. It has to stand below
// VariableCommandsHost, since objects in one source file are constructed in the order of their
// definition.
struct THostInit {
  THostInit() { ResetVariableCommandsHost(); }
} HostInit;

enum { pvGeneral = 0, pvCond = 1, pvURL = 7 };

// The range is tested before VariableTable is called, which would otherwise index outside the
// pool. A table without a stream counts as not valid.
bool ValidKind(int32_t Kind) {
  return Kind >= 0 && Kind < VariableKindCount && VariableTable(Kind).Stream;
}

// The id counters of every slot, to be put back when nothing was added.
struct TIdCounters {
  int32_t Next[IdSlotCount];
};
TIdCounters SaveIds(const TMainStream_Info& T) {
  TIdCounters c{};
  for (int32_t s = 0; s < IdSlotCount; ++s) c.Next[s] = T.IdSlots[s].NextId;
  return c;
}
void RestoreIds(TMainStream_Info& T, const TIdCounters& C) {
  for (int32_t s = 0; s < IdSlotCount; ++s) T.IdSlots[s].NextId = C.Next[s];
}

} // namespace

// Works on a new row in the edit table and copies it to the real table only when the dialog is
// confirmed. Returns the new row, or -1 for a bad kind, a failed edit row or a cancel. All paths
// after BeginTableUpdate must reach the closing calls at the end.
int32_t NewVariable(int32_t Kind) {
  if (!ValidKind(Kind)) return -1;
  TMainStream_Info& T = VariableTable(Kind);
  // Has to be taken before BeginEditTable, which hands the counters to the edit table.
  const TIdCounters ids = SaveIds(T);
  BeginTableUpdate(T);
  BeginEditTable(T);
  int32_t editRow = EditTable.Stream ? AppendTableRow(EditTable) : -1;
  if (editRow >= 0 && Kind == pvURL) {
    // The download introduction starts disabled (bit 0 of its form mode).
    Str strings;
    SetFormEnabled(strings, Str("DLG_DOWNLOADINTRO"), false);
    EditTable.Stream->SetStringByName(Str("@FLD@Strings"), editRow, strings);
  }
  if (editRow >= 0 && Kind == pvCond) {
    // The kind the list is filtered by now (its folder filter on the kind).
    const TFilterInfo& F = T.Views[0].Filter;
    // A new variable starts with the kind the user is looking at, so it does not vanish behind the
    // filter. With folder value 2 the row gets CondType 2; a value of 0 names no kind and sets
    // nothing.
    if (F.FolderFilterOn && F.FolderField == Str("@FLD@CondType") && F.FolderValue != 0)
      EditTable.Stream->SetIntegerByName(Str("@FLD@CondType"), editRow, F.FolderValue);
  }
  for (auto& V : EditTable.Views) V.GridRow = 0;
  bool ok = editRow >= 0 && VariableCommandsHost.ShowDialog(Kind, Str(VariableKinds[Kind].Caption),
                                                            VariableKinds[Kind].DialogOptions);
  int32_t row = -1;
  // The copy must come before EndEditTable, while the edit row still exists.
  if (ok) {
    row = AppendTableRow(T);
    CopyMatchingFields(*EditTable.Stream, *T.Stream, editRow, row);
  }
  // The edit table took the counters; they come back to the table only for
  // a confirmed dialog.
  TIdCounters after = ok ? SaveIds(EditTable) : ids;
  EndEditTable(false);
  // Comes after both the append and the end of editing, so neither can change the counters
  // afterwards. If a counter stood at 12 and editing moved it to 13, a confirmed dialog leaves 13
  // and a cancelled one goes back to 12.
  RestoreIds(T, after);
  EndTableUpdate(T);
  if (ok) SelectTableRow(T, row);
  return row;
}

bool VariableRemoveEnabled(int32_t Kind) {
  return ValidKind(Kind) && VariableTable(Kind).Stream->RecordCount() > 0;
}

// Returns true only when a row has really gone. A refusal by the user and a delete without effect
// both give false.
bool RemoveCurrentVariable(int32_t Kind) {
  if (!ValidKind(Kind)) return false;
  TMainStream_Info& T = VariableTable(Kind);
  const int32_t row = GetTableCurrentRow(T);
  // A shortcut may reach here with no row at all.
  if (row < 0 || T.Stream->RecordCount() == 0 || row >= T.Stream->RecordCount()) return false;
  // The name must be read now, since after the delete the current row is a different one or none.
  Str name;
  GetCurrentField(T, Str("Name"), name);
  if (!VariableCommandsHost.AskYesNo(
          Str("Warning"), Str("This will remove the selected variable.|nDo you want to continue "
                              "with it ?")))
    return false;
  const int32_t before = T.Stream->RecordCount();
  DeleteCurrentRow(T);
  // The row count tells whether the delete took place. Without this test the references of a
  // variable that still exists could be offered for removal.
  if (T.Stream->RecordCount() == before) return false;
  if (Kind != pvGeneral) OfferReferenceRemoval(name);
  return true;
}

// ---- Conditional value list ----

namespace {
// A weak reference, because the dialog that owns the list can close at any time. Each command asks
// for the list again and does nothing when it has gone.
TWeak<TListBox> ValueList;

// Changes made from code are announced through the click handler, so the owner of the list reacts
// as it does to the user.
void FireChange(TListBox* L) {
  if (L->OnClick) L->OnClick(L);
}

// A line has three parts separated by \x02: the value, a middle part and the switch. This returns
// the first.
Str FirstItem(const Str& Line) {
  Str v;
  GetItem02(Line, 0, v);
  return v;
}

// Index of an item whose value (expanded) equals Value's; Skip excluded.
int32_t FindValue(TListBox* L, const Str& Value, int32_t Skip) {
  Str want = VariableCommandsHost.Expand(Value);
  for (int32_t i = 0; i < L->Items().Count(); ++i) {
    if (i == Skip) continue;
    Str have = VariableCommandsHost.Expand(FirstItem(L->Items().Get(i)));
    if (have.View() == want.View()) return i;
  }
  return -1;
}
} // namespace

void SetValueListTarget(TListBox* List) {
  ValueList = List;
}
TListBox* ValueListTarget() {
  return ValueList.Get();
}

void ValueListAdd() {
  TListBox* L = ValueList.Get();
  if (!L) return;
  Str value;
  if (!VariableCommandsHost.AskValue(0x03070C05, value) || value.Empty()) return;
  if (FindValue(L, value, -1) >= 0) {
    VariableCommandsHost.Warning(Str("Warning"), Str("The specified value is already present!"));
    return;
  }
  // The middle part is empty and the switch starts as SwitchIs, which gives the three parts the
  // other commands read.
  Str line = value + "\x02\x02" + SwitchIs;
  L->Items().Add(line);
  L->SetItemIndex(L->Items().Count() - 1);
  FireChange(L);
}

void ValueListEdit() {
  TListBox* L = ValueList.Get();
  if (!L) return;
  int32_t i = L->ItemIndex();
  if (i < 0 || i >= L->Items().Count()) return;
  Str line = L->Items().Get(i);
  Str value = FirstItem(line), sw;
  // The switch is kept aside because the dialog edits only the value; it is put back when the line
  // is rebuilt.
  GetItem02(line, 2, sw);
  if (!VariableCommandsHost.AskValue(0x03070D05, value) || value.Empty()) return;
  if (!ValueList.Get()) return; // the list died while the dialog was open
  // The edited item itself is left out, otherwise confirming without a change would be refused as
  // a duplicate.
  if (FindValue(L, value, i) >= 0) {
    VariableCommandsHost.Warning(Str("Warning"), Str("The specified value is already present!"));
    return;
  }
  L->Items().Put(i, value + "\x02\x02" + sw);
  L->SetItemIndex(i);
  FireChange(L);
}

void ValueListRemove() {
  TListBox* L = ValueList.Get();
  if (!L) return;
  int32_t i = L->ItemIndex();
  if (i < 0 || i >= L->Items().Count()) return;
  L->Items().Delete(i);
  // The item that moved up into the place is selected, or the new last one if the end was removed.
  // With three items, removing index 2 selects 1 and removing index 0 selects 0. An emptied list
  // has nothing to select.
  if (L->Items().Count() > 0) L->SetItemIndex(i < L->Items().Count() ? i : i - 1);
  FireChange(L);
}

void ValueListChangeSwitch() {
  TListBox* L = ValueList.Get();
  if (!L) return;
  int32_t i = L->ItemIndex();
  if (i < 0 || i >= L->Items().Count()) return;
  Str line = L->Items().Get(i);
  Str value = FirstItem(line), middle, sw;
  GetItem02(line, 1, middle);
  GetItem02(line, 2, sw);
  // Anything other than SwitchIs, even an empty part, turns into SwitchIs, so a line without a
  // switch gets a proper one at the first use.
  const char* next = sw.View() == std::string_view(SwitchIs) ? SwitchIsNot : SwitchIs;
  L->Items().Put(i, value + "\x02" + middle + "\x02" + next);
  L->SetItemIndex(i);
  // Without this the switch would be lost when the project is saved.
  FireChange(L);
}
