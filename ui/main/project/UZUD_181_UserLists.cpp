// User fields, options and selection items: the rows and their installer
// texts change together.
#include "ui/main/project/UZUD_181_UserLists.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/HostCalls.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/panels/UZUD_181_ItemDialog.h"

// Carries out the add, edit, remove and move commands on the eight user lists, changing a list's
// table and the installer texts stored under its entries' names together. Each command checks its
// row or table, asks through UserListsHost where it needs values or consent, and only then writes;
// a refused or cancelled question leaves rows and texts as they were. A completed change ends by
// marking the project modified and asking the host to refresh the cells of that list's mask. The
// text keys are built from the entry's name, so every rename or removal has to use the old name
// before it is lost.
TUserListsHost UserListsHost;

namespace {

const Str kWarning("Warning");
const Str
    kRemoveQuestion("This will remove the selected field.|nDo you want to continue with it ?");

// The small-item dialog of Code over the values in the lists' order: a
// selection item's value and description; an option's name, on value,
// description and off value; a user field's name and description. Each
// goes to the slot its dialog shows it in.
bool AskFieldsDialog(uint32_t Code, std::vector<Str>& V) {
  TItemDialogHolder D(CreateItemDialogByCode(Code, 0));
  if (!D.Get()) return false;
  const uint32_t Table = Code & 0xFF;
  // The low byte of Code picks the slots: 0x0802 gives 2 for a selection item, 0x06060A04 gives 4
  // for an option, and 0x01010400 gives 0 for a user field. For options the last two values swap
  // places, because V holds the description before the off value while the dialog takes them the
  // other way round.
  if (Table == 2)
    D->SetValue2And4(V[0], V[1]);
  else if (Table == 4)
    D->SetValues(V[0], V[1], V[3], V[2]);
  else
    D->SetValue1And4(V[0], V[1]);
  // The holder is checked again after the modal loop, since the values can be read back only from
  // a dialog it still holds. On any other result V stays unchanged.
  if (D->LoadAndShowModal() != idrOk || !D.Get()) return false;
  if (Table == 2)
    D->GetValue2And4(V[0], V[1]);
  else if (Table == 4)
    D->GetValues(V[0], V[1], V[3], V[2]);
  else
    D->GetValue1And4(V[0], V[1]);
  return true;
}

bool AskFields(uint32_t Code, std::vector<Str>& Values) {
  // Brings the vector to four entries, so the dialog code can index V[3] even when an edit passes
  // two values; an add starts with four empty strings.
  Values.resize(4);
  return HostAnswer(UserListsHost.AskFields, false, Code, Values);
}

bool AskYesNo(const Str& Text) {
  return HostAnswer(UserListsHost.AskYesNo, false, kWarning, Text);
}

void Warn(const Str& Text) {
  HostNotify(UserListsHost.Warn, kWarning, Text);
}

int32_t FindVariable(const Str& Name) {
  return HostAnswer(UserListsHost.FindVariable, int32_t(-1), Name);
}

TMFldStream* Table(TUserListKind K) {
  return UserListTable(K).Stream.get();
}

// Names compare as the variable lookup compares them: letter case ignored.
bool SameName(const Str& A, const Str& B) {
  // The lengths must be compared first: std::equal gets no end for B and would read past a shorter
  // one.
  return A.Length() == B.Length() &&
         std::equal(A.View().begin(), A.View().end(), B.View().begin(), [](char X, char Y) {
           // tolower is undefined for negative values other than EOF, hence the cast for
           // characters above 127.
           return std::tolower(static_cast<unsigned char>(X)) ==
                  std::tolower(static_cast<unsigned char>(Y));
         });
}

bool ValidRow(TUserListKind K, int32_t Row) {
  TMFldStream* T = Table(K);
  return T && Row >= 0 && Row < T->RowCount();
}

// The row of the list other than Except whose Name is Name (case ignored).
int32_t FindName(TUserListKind K, const Str& Name, int32_t Except) {
  // Needs an existing table, which the callers have checked. An add passes -1 as Except, which
  // matches no row; an edit passes its own row, so keeping the name is no duplicate.
  TMFldStream* T = Table(K);
  const int32_t F = T->FieldIndexByName(Str("Name"));
  if (F < 0) return -1;
  for (int32_t R = 0; R < T->RowCount(); ++R)
    if (R != Except && SameName(T->GetString(F, R), Name)) return R;
  return -1;
}

void Refresh(TUserListKind K) {
  HostNotify(UserListsHost.RefreshPages, UserListRefreshMask(K));
}

// The row appended with its fields; the caption key is written with the
// name as its text, language-neutral.
int32_t AppendEntry(TUserListKind K, const std::vector<std::pair<const char*, Str>>& Fields,
                    const Str& Name) {
  TMainStream_Info& Info = UserListTable(K);
  TMFldStream* T = Info.Stream.get();
  int32_t Row;
  {
    // The row and its string fields are written inside one table update. EndTableUpdate also runs
    // when AddRecord fails, so the pair stays balanced.
    BeginTableUpdate(Info);
    Row = T->AddRecord(nullptr);
    if (Row >= 0)
      for (const auto& [Field, Value] : Fields) T->SetStringByName(Str(Field), Row, Value);
    EndTableUpdate(Info);
  }
  // Without a row no caption may be written, or the texts would hold a key that no entry owns.
  if (Row < 0) return -1;
  SetInfoTextNeutral(UserListSection(K), MakeCaptionKey(Name), Name);
  MarkProjectModified();
  Refresh(K);
  return Row;
}

} // namespace

void ResetUserListsHost() {
  // This also clears RefreshPages, which BindUserListPanels sets, so a reset has to come before
  // the binding.
  UserListsHost = TUserListsHost{};
  UserListsHost.AskFields = AskFieldsDialog;
  UserListsHost.AskYesNo = [](const Str& Caption, const Str& Text) {
    return MsgAskYesNo(Caption, Text);
  };
  UserListsHost.Warn = [](const Str& Caption, const Str& Text) { MsgWarning(Caption, Text); };
  // The project's variables as the main window looks them up.
  UserListsHost.FindVariable = [](const Str& Name) {
    // The service is looked up at each call, so it may be set after this reset. While it is unset,
    // every name counts as unused.
    return ControlServices.FindVariable ? ControlServices.FindVariable(Name) : -1;
  };
}

bool IsOptionList(TUserListKind K) {
  return K >= ulOpt1 && K <= ulOpt3;
}

bool IsSelectionList(TUserListKind K) {
  return K >= ulSel1 && K <= ulSel3;
}

TMainStream_Info& UserListTable(TUserListKind K) {
  // The order must match TUserListKind, as K is the index; ulCount itself is not a valid list.
  TMainStream_Info* const Tables[ulCount] = {&Info_UserFlds, &Info_UserFldsIntro, &Info_Opt1,
                                             &Info_Opt2,     &Info_Opt3,          &Info_Sel1,
                                             &Info_Sel2,     &Info_Sel3};
  return *Tables[K];
}

Str UserListSection(TUserListKind K) {
  // Both user field lists share one section, so equal names in the two would share their text
  // keys.
  const char* const Sections[ulCount] = {"USER_FIELDS", "USER_FIELDS", "PAGE_OPT1", "PAGE_OPT2",
                                         "PAGE_OPT3",   "PAGE_SEL1",   "PAGE_SEL2", "PAGE_SEL3"};
  return Str(Sections[K]);
}

uint32_t UserListRefreshMask(TUserListKind K) {
  if (K == ulUserFields) return 4;
  if (K == ulUserFieldsIntro) return 0x80000;
  return IsOptionList(K) ? 16 : 8;
}

int32_t AddUserListEntry(TUserListKind K) {
  if (!Table(K)) return -1;
  std::vector<Str> V;
  if (IsSelectionList(K)) {
    if (!AskFields(0x0802, V)) return -1;
    TMFldStream* T = Table(K);
    const int32_t Ix = T->FieldIndexByName(Str("SelIx"));
    int32_t Next = 0;
    // The new number is one above the highest SelIx, not the row count: with 0 and 2 left after a
    // removal, the next item is Item_3, where a count would give Item_2 again. An empty list
    // starts at Item_0.
    for (int32_t R = 0; R < T->RowCount(); ++R) Next = std::max(Next, T->GetInteger(Ix, R) + 1);
    // Read before the append, after which the count is no longer 0. The first item of an empty
    // list becomes the selected one.
    const bool First = T->RowCount() == 0;
    const Str Name = Str("Item_") + Str(std::to_string(Next).c_str());
    const int32_t Row = AppendEntry(K, {{"Name", Name}, {"VarOn", V[0]}, {"Desc", V[1]}}, Name);
    if (Row >= 0) {
      T->SetInteger(Ix, Row, Next);
      if (First) T->SetBooleanByName(Str("Selected"), Row, true);
    }
    return Row;
  }
  if (IsOptionList(K)) {
    if (!AskFields(0x06060A04, V)) return -1;
    if (V[0].Empty() || FindName(K, V[0], -1) >= 0) {
      Warn(Str("The specified item is already present!"));
      return -1;
    }
    return AppendEntry(K, {{"Name", V[0]}, {"VarOn", V[1]}, {"Desc", V[2]}, {"VarOff", V[3]}},
                       V[0]);
  }
  if (!AskFields(0x01010400, V)) return -1;
  // A user field's name must be new among the project's variables, whereas an option's name is
  // compared only within its own list.
  if (V[0].Empty() || FindVariable(V[0]) >= 0) {
    Warn(Str("The specified variable name is already present|nin the variable list !"));
    return -1;
  }
  return AppendEntry(K, {{"Name", V[0]}, {"Desc", V[1]}}, V[0]);
}

bool EditUserListEntry(TUserListKind K, int32_t Row) {
  // A shortcut may reach the command while no row is current.
  if (!ValidRow(K, Row)) return false;
  TMainStream_Info& Info = UserListTable(K);
  TMFldStream* T = Info.Stream.get();
  const Str Section = UserListSection(K);
  const Str Old = T->GetStringByName(Str("Name"), Row);
  std::vector<Str> V;
  if (IsSelectionList(K)) {
    // The name is not offered for editing here, so no text key has to move.
    V = {T->GetStringByName(Str("VarOn"), Row), T->GetStringByName(Str("Desc"), Row)};
    if (!AskFields(0x0902, V)) return false;
    T->SetStringByName(Str("VarOn"), Row, V[0]);
    T->SetStringByName(Str("Desc"), Row, V[1]);
  } else if (IsOptionList(K)) {
    V = {Old, T->GetStringByName(Str("VarOn"), Row), T->GetStringByName(Str("Desc"), Row),
         T->GetStringByName(Str("VarOff"), Row)};
    if (!AskFields(0x06060B04, V)) return false;
    if (V[0].Empty() || FindName(K, V[0], Row) >= 0) {
      Warn(Str("The specified item is already present!"));
      return false;
    }
    if (V[0] != Old) {
      // The picture goes with the caption: left behind, a later option of
      // the old name would inherit it.
      RenameInfoKey(Section, MakeCaptionKey(Old), MakeCaptionKey(V[0]));
      RenameInfoKey(Section, MakeVisualImageKey(Old), MakeVisualImageKey(V[0]));
    }
    T->SetStringByName(Str("Name"), Row, V[0]);
    T->SetStringByName(Str("VarOn"), Row, V[1]);
    T->SetStringByName(Str("Desc"), Row, V[2]);
    T->SetStringByName(Str("VarOff"), Row, V[3]);
  } else {
    V = {Old, T->GetStringByName(Str("Desc"), Row)};
    if (!AskFields(0x01010500, V)) return false;
    // Finding the field's own variable is no clash: if Old is at row 7, a result of 7 passes and 9
    // is refused. An empty name skips the lookup and is refused by the next test.
    const int32_t Used = V[0].Empty() ? 0 : FindVariable(V[0]);
    if (V[0].Empty() || (Used >= 0 && Used != FindVariable(Old))) {
      Warn(Str("The specified variable name is already present|nin the variable list !"));
      return false;
    }
    if (V[0] != Old) {
      RenameInfoKey(Section, MakeCaptionKey(Old), MakeCaptionKey(V[0]));
      RenameInfoKey(Section, MakeInitKey(Old), MakeInitKey(V[0]));
    }
    T->SetStringByName(Str("Name"), Row, V[0]);
    T->SetStringByName(Str("Desc"), Row, V[1]);
  }
  MarkProjectModified();
  Refresh(K);
  return true;
}

bool RemoveUserListEntry(TUserListKind K, int32_t Row) {
  if (!ValidRow(K, Row)) return false;
  if (!AskYesNo(kRemoveQuestion)) return false;
  TMainStream_Info& Info = UserListTable(K);
  // The name must be read before DeleteRow, because both text keys are made from it.
  const Str Name = Info.Stream->GetStringByName(Str("Name"), Row);
  const Str Section = UserListSection(K);
  DeleteInfoLangKeys(Section, MakeCaptionKey(Name));
  // User fields own an initial value, options and selection items a picture; the test relies on
  // the two user field kinds coming first in the enum.
  DeleteInfoLangKeys(Section,
                     K <= ulUserFieldsIntro ? MakeInitKey(Name) : MakeVisualImageKey(Name));
  Info.Stream->DeleteRow(Row);
  MarkProjectModified();
  Refresh(K);
  return true;
}

bool MoveUserListEntry(TUserListKind K, int32_t Row, int32_t Delta) {
  // Both ends must be rows: of three rows, row 2 cannot move by 1 nor row 0 by -1.
  if (!ValidRow(K, Row) || !ValidRow(K, Row + Delta)) return false;
  // Move down / Move up: the grid's current record moves and the grid
  // follows it; a row the grid does not stand on moves in the table alone.
  TMainStream_Info& Info = UserListTable(K);
  TGridPort* Grid = Info.Grid;
  // The grid counts its header rows, so with one header, grid row 3 is data row 2.
  const bool Moved = Grid && Grid->Row() - Info.HeaderRows == Row
                         ? MoveGridCurrentRow(Grid, Delta)
                         : Table(K)->MoveRow(Row, Row + Delta);
  if (!Moved) return false;
  // No texts change on a move, since their keys depend on the name and not on the position.
  MarkProjectModified();
  Refresh(K);
  return true;
}

TUserListState UserListCommandState(TUserListKind K, int32_t Row) {
  TUserListState S;
  if (!ValidRow(K, Row)) return S;
  S.Edit = S.Remove = true;
  // Of three rows, the first can only move down and the last only up; a single row can do neither.
  S.Up = Row > 0;
  S.Down = Row < Table(K)->RowCount() - 1;
  return S;
}
