// Updating versions, package kinds, support libraries and special system
// changes.
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"

#include <string_view>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/HostCalls.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/panels/UZUD_181_ItemDialog.h"

// Runs the commands that add, edit, remove and move updating versions and support libraries, and
// derives the package kind from the versions' action bits. A typical command checks the row, asks
// through UpdatingHost, validates the answer, writes the table and then marks the project
// modified, so a refusal or Cancel ends it before anything is stored. GCurrentKind is a kept
// result, not a live one: when the rows change, it has to be brought up to date by GetPackageKind
// or SetPackageKind. UpdatingHost starts with empty functions and gets its default dialogs from
// ResetUpdatingHost.
TUpdatingHost UpdatingHost;

namespace {

const Str kWarning("Warning");
const Str kError("Error!");

// Written only by GetPackageKind and SetPackageKind. AddUpdatingVersion leaves it alone, so a
// caller that adds a row has to see to the kind itself.
int32_t GCurrentKind = pkStandAlone;

TMFldStream* Versions() {
  return Info_ExVersions.Stream.get();
}
TMFldStream* Libraries() {
  return Info_SupportDLL.Stream.get();
}

// After an edit or a removal: a kind whose required action went falls back
// to the kind the rows give (the field would name a kind nothing backs).
void KeepKindBacked() {
  // Example: the kind is updating and its only row with a bit of 0x26 was removed. The scan then
  // lacks svRequired, and the kind is derived again from what is left.
  if (ScanVersionsForKind(GCurrentKind, false) & svRequired) return;
  GetPackageKind();
  HostNotify(UpdatingHost.ShowPackageKind);
}

// Also takes the target of a move and the -1 of an empty selection, so callers can pass either
// without a test of their own.
bool ValidRow(TMFldStream* T, int32_t Row) {
  return T && Row >= 0 && Row < T->RowCount();
}

void Warn(const Str& Text) {
  HostNotify(UpdatingHost.Warning, kWarning, Text);
}

void Fail(const Str& Text) {
  HostNotify(UpdatingHost.Error, kError, Text);
}

bool Ask(const Str& Text) {
  // The fallback is false, so a question nobody answers counts as no and the row is not removed.
  return HostAnswer(UpdatingHost.AskYesNo, false, kWarning, Text);
}

void ShowKind() {
  HostNotify(UpdatingHost.ShowPackageKind);
}

bool AskProduct(Str& Name, Str& Action, int32_t Parameter, const Str& Message, bool Edit) {
  return HostAnswer(UpdatingHost.AskProduct, false, Name, Action, Parameter, Message, Edit);
}

// The product dialog of the updating versions.
bool AskProductDialog(Str& Name, Str& Action, int32_t Parameter, const Str& Message, bool Edit) {
  TItemDialogHolder D(
      CreateItemDialog(Edit ? 0x01011107 : 0x01011007, Parameter, Message, Str("ICON_SETUP"), 0));
  if (!D.Get()) return false;
  D->SetValue1AndChoice(Name, Action);
  // The holder is asked again after the modal run: a dialog that is gone by then counts as a
  // Cancel, and Name and Action keep the values they came with.
  if (D->RefreshAndShowModal() != idrOk || !D.Get()) return false;
  D->GetValue1AndChoice(Name, Action);
  return true;
}

int32_t AskFix(const Str& Product, const Str& Action, const Str& Kind) {
  // Unanswered: Cancel, which leaves the rows as they were.
  return HostAnswer(UpdatingHost.AskFixAction, int32_t(21), Product, Action, Kind);
}

// The actions a kind does not allow, and those it requires (0: none).
int32_t ConflictMask(int32_t Kind) {
  // The two masks together are 0x76. An action with none of these bits fits all three kinds.
  return Kind == pkUpdating ? uaAddOn : Kind == pkAddOn ? uaUpdating : uaUpdating | uaAddOn;
}
int32_t RequiredMask(int32_t Kind) {
  // The 0 for a stand-alone package is what makes ScanVersionsForKind report its requirement as
  // met from the start.
  return Kind == pkUpdating ? uaUpdating : Kind == pkAddOn ? uaAddOn : 0;
}

// Reads the stored number, not the text, so a row whose "Mode" and "ModeI" disagree is judged by
// "ModeI".
int32_t RowAction(TMFldStream* T, int32_t Row) {
  return T->GetIntegerByName(Str("ModeI"), Row);
}

// Text and number are written together because the scans read only the number while the dialogs
// are given the text. Changing one alone would let them drift apart.
void StoreVersion(TMFldStream* T, int32_t Row, const Str& Name, const Str& Action) {
  T->SetStringByName(Str("Name"), Row, Name);
  T->SetStringByName(Str("Mode"), Row, Action);
  T->SetIntegerByName(Str("ModeI"), Row, UpdateModeFromText(Action));
}

// Works on a copy and serves comparison only; the table keeps the path as entered, with its
// variables.
Str ExpandedPath(const Str& Path) {
  Str E = Path;
  ExpandProjectVariables(E);
  TrimSpaces(E);
  return E;
}

bool AskLibraryPath(Str& Path, bool Edit) {
  return HostAnswer(UpdatingHost.AskLibraryPath, false, Path, Edit);
}

// The support library's path dialog.
bool AskLibraryPathDialog(Str& Path, bool Edit) {
  TItemDialogHolder D(CreateItemDialog(Edit ? 0x05051308 : 0x05051208, 0, Str(), Str(), 0));
  if (!D.Get()) return false;
  D->SetValue1(Path);
  if (D->LoadAndShowModal() != idrOk || !D.Get()) return false;
  Path = D->GetValue1();
  return true;
}

} // namespace

void ResetUpdatingHost() {
  // Replaces every member, so ShowPackageKind ends up empty and the page has to bind it again.
  UpdatingHost = TUpdatingHost{};
  UpdatingHost.AskProduct = AskProductDialog;
  UpdatingHost.AskLibraryPath = AskLibraryPathDialog;
  UpdatingHost.AskFixAction = AskInvalidUpdatingAction;
  UpdatingHost.Warning = [](const Str& Caption, const Str& Text) { MsgWarning(Caption, Text); };
  UpdatingHost.Error = [](const Str& Caption, const Str& Text) { MsgError(Caption, Text); };
  UpdatingHost.AskYesNo = [](const Str& Caption, const Str& Text) {
    return MsgAskYesNo(Caption, Text);
  };
}

// ---- Actions and package kinds ----

int32_t GetUpdateActionsUnion(int32_t ExceptRow) {
  TMFldStream* T = Versions();
  int32_t Union = 0;
  // ExceptRow leaves out a row that is being edited, so its old action does not count against its
  // new one. With no table the union is 0.
  for (int32_t R = 0; T && R < T->RowCount(); ++R)
    if (R != ExceptRow) {
      // A row read from a file may hold an unknown action: it adds nothing.
      const int32_t A = RowAction(T, R);
      if (A > 0) Union |= A;
    }
  return Union;
}

int32_t GetPackageKind() {
  const int32_t Union = GetUpdateActionsUnion(-1);
  // More than a getter: it overwrites the current kind. A union of 0x14 has bit 4 from the
  // updating mask and 0x10 from the add-on mask, and the updating test comes first, so it gives
  // pkUpdating.
  GCurrentKind = (Union & uaUpdating) ? pkUpdating : (Union & uaAddOn) ? pkAddOn : pkStandAlone;
  return GCurrentKind;
}

int32_t CurrentPackageKind() {
  return GCurrentKind;
}

bool CheckUpdateActionAllowed(const Str& Action, int32_t ExceptRow) {
  const int32_t B = UpdateModeFromText(Action);
  // Has to precede the union, since a negative number would set nearly every bit in it. An unknown
  // action is refused without a warning.
  if (B < 0) return false;
  // The new action is judged together with the other rows: 4 joining a row of 0x10 gives 0x14,
  // which holds both sides and is refused.
  const int32_t All = B | GetUpdateActionsUnion(ExceptRow);
  if ((All & 0x10) && (All & uaUpdating)) {
    // The wording depends on which side is the newcomer: B is 0x10 when the add-on action is being
    // entered.
    Warn(Str(B == 0x10 ? "The 'Add-on' option can't be specified when an|n'Overwrite' or "
                         "'Overwrite and replace links'|nupdating action is already present."
                       : "An 'Overwrite' or 'Overwrite and replace links'|noption can't be "
                         "specified when an 'Add-on'|nupdating action is already present."));
    return false;
  }
  return true;
}

int32_t ScanVersionsForKind(int32_t Kind, bool Fix) {
  TMFldStream* T = Versions();
  const int32_t Conflict = ConflictMask(Kind), Required = RequiredMask(Kind);
  // A kind that requires nothing starts with the requirement met, even when the table is missing
  // or empty.
  int32_t Result = Required == 0 ? svRequired : 0;
  if (!T) return Result;
  // What the answers do to each row, applied once all are given.
  struct TPlan {
    bool Deleted = false, Edited = false;
    Str Name, Action;
    int32_t Value = 0;
  };
  // Entry R stands for table row R, so the table must keep its rows while the questions are being
  // asked.
  std::vector<TPlan> Plan(size_t(T->RowCount()));
  for (int32_t R = 0; R < T->RowCount(); ++R) {
    TPlan& P = Plan[size_t(R)];
    P.Name = T->GetStringByName(Str("Name"), R);
    P.Action = T->GetStringByName(Str("Mode"), R);
    P.Value = RowAction(T, R);
    // The test for a positive value keeps out unknown actions, whose negative number would match
    // the mask. With Fix, the loop is left only by an action that fits, by Delete or by Cancel.
    while (P.Value > 0 && (P.Value & Conflict)) {
      Result |= svConflict;
      if (!Fix) break;
      const int32_t Answer = AskFix(P.Name, P.Action, PackageKindToText(Kind));
      if (Answer == 11) {
        P.Deleted = true;
        break;
      }
      // Returns before anything is applied, so edits and deletions already agreed for earlier rows
      // are dropped too.
      if (Answer != 24) return Result | svCancelled;
      // An edit that still does not fit the kind is asked about again.
      Str Name = P.Name, Action = P.Action;
      // A Cancel in the product dialog only drops this edit and leads back to the question about
      // the row. The copies keep an unfinished edit out of the plan.
      if (!AskProduct(Name, Action, Kind, Str(), true)) continue;
      const int32_t Value = UpdateModeFromText(Action);
      if (Value < 0) continue;
      P.Name = Name;
      P.Action = Action;
      P.Value = Value;
      P.Edited = true;
    }
    // Uses the planned value. For an add-on package a row of 4 conflicts; edited to 0x10 it fits
    // and meets the requirement, so the result is svConflict and svRequired, 3. The conflict bit
    // tells what was found, not what remains.
    if (!P.Deleted && P.Value > 0 && (P.Value & Required)) Result |= svRequired;
  }
  if (!Fix) return Result;
  bool Changed = false;
  // Edits are stored first, while plan and table still agree row by row; a deletion would shift
  // the rows after it.
  for (int32_t R = 0; R < int32_t(Plan.size()); ++R)
    if (Plan[size_t(R)].Edited && !Plan[size_t(R)].Deleted) {
      StoreVersion(T, R, Plan[size_t(R)].Name, Plan[size_t(R)].Action);
      Changed = true;
    }
  // From the last, so the earlier rows keep their places; the table's
  // listener takes each row's texts with it.
  for (int32_t R = int32_t(Plan.size()) - 1; R >= 0; --R)
    if (Plan[size_t(R)].Deleted) {
      T->DeleteRow(R);
      Changed = true;
    }
  if (Changed) MarkProjectModified();
  return Result;
}

void SetPackageKind(int32_t Kind) {
  // Also guards the two arrays of three texts below, which are indexed by Kind.
  if (Kind < pkStandAlone || Kind > pkAddOn) return;
  if (ScanVersionsForKind(Kind, false) & svConflict)
    if (ScanVersionsForKind(Kind, true) & svCancelled) {
      ShowKind();
      return;
    }
  const char* const Titles[3] = {"", "'Updating package' required", "'Add-on package' required"};
  const char* const Texts[3] = {"",
                                "For allowing the setup to act as an 'Updating package'|nyou "
                                "should specify the name of the product to update.|n",
                                "For allowing the setup to act as an 'Add-on package'|nyou "
                                "should specify the name of the product to update.|n"};
  // Repeats until a row backs the kind or the user cancels. A stand-alone package leaves in the
  // first round, so its empty texts are not shown.
  for (;;) {
    if (ScanVersionsForKind(Kind, false) & svRequired) {
      GCurrentKind = Kind;
      ShowKind();
      return;
    }
    const Str Message = Str(Titles[Kind]) + "|n|n" + Str(Texts[Kind]);
    if (!AddUpdatingVersion(Kind | 0x8000, Message)) {
      // The fixing above may already have changed rows, so the earlier kind cannot simply be kept;
      // it is derived from the rows as they are now.
      GetPackageKind();
      ShowKind();
      return;
    }
  }
}

// ---- The updating versions' commands ----

bool AddUpdatingVersion(int32_t Kind, const Str& Message) {
  TMFldStream* T = Versions();
  if (!T) return false;
  Str Name, Action;
  if (!AskProduct(Name, Action, Kind, Message, false)) return false;
  // No row is left out, as the new one is not in the table yet. A refused action still gives true
  // below, which lets SetPackageKind ask again.
  if (CheckUpdateActionAllowed(Action, -1)) {
    const int32_t Row = T->AppendRecord(nullptr);
    StoreVersion(T, Row, Name, Action);
    MarkProjectModified();
  }
  return true;
}

bool EditUpdatingVersion(int32_t Row) {
  TMFldStream* T = Versions();
  if (!ValidRow(T, Row)) return false;
  Str Name = T->GetStringByName(Str("Name"), Row);
  Str Action = T->GetStringByName(Str("Mode"), Row);
  if (!AskProduct(Name, Action, CurrentPackageKind(), Str(), true)) return false;
  // Row itself is left out, so the only updating row can be turned into an add-on one: the other
  // rows then contribute 0.
  if (!CheckUpdateActionAllowed(Action, Row)) return false;
  StoreVersion(T, Row, Name, Action);
  MarkProjectModified();
  KeepKindBacked();
  return true;
}

bool RemoveUpdatingVersion(int32_t Row) {
  TMFldStream* T = Versions();
  if (!ValidRow(T, Row)) return false;
  if (!Ask(Str("This will remove the selected item.|nDo you want to continue with it ?")))
    return false;
  T->DeleteRow(Row);
  MarkProjectModified();
  KeepKindBacked();
  return true;
}

// A move beyond either end gives an invalid target, for example row 0 with -1, and changes
// nothing. The kind needs no update, since the union does not depend on order.
int32_t MoveUpdatingVersion(int32_t Row, int32_t Delta) {
  TMFldStream* T = Versions();
  const int32_t To = Row + Delta;
  if (!ValidRow(T, Row) || !ValidRow(T, To) || !T->MoveRow(Row, To)) return -1;
  MarkProjectModified();
  return To;
}

TUpdatingRowsShown UpdatingRowsFor(int32_t ActionsUnion) {
  TUpdatingRowsShown S;
  // An action of 4 shows only the constrained row, as 0x60 lacks that bit; 0x20 is in both masks
  // and shows both rows.
  S.Removable = (ActionsUnion & 0x60) != 0;
  S.Constrained = (ActionsUnion & 0x76) != 0;
  return S;
}

// ---- Support libraries ----

int32_t FindSupportLibrary(const Str& Path, int32_t ExceptRow) {
  TMFldStream* T = Libraries();
  const Str P = ExpandedPath(Path);
  // A path that expands to nothing matches no row, so it is not reported as a duplicate.
  if (!T || P.Empty()) return -1;
  for (int32_t R = 0; R < T->RowCount(); ++R)
    if (R != ExceptRow && ComparePaths(ExpandedPath(T->GetStringByName(Str("Name"), R)), P, 0) == 0)
      return R;
  return -1;
}

bool AddSupportLibrary() {
  TMFldStream* T = Libraries();
  Str Path;
  if (!T || !AskLibraryPath(Path, false)) return false;
  TrimSpaces(Path);
  // An OK with a blank path ends like a Cancel, without a message.
  if (Path.Empty()) return false;
  if (FindSupportLibrary(Path, -1) >= 0) {
    Fail(Str("The specified DLL is already listed."));
    return false;
  }
  const int32_t Row = T->AppendRecord(nullptr);
  // The trimmed path is stored unexpanded, so project variables in it stay variables.
  T->SetStringByName(Str("Name"), Row, Path);
  MarkProjectModified();
  return true;
}

bool EditSupportLibrary(int32_t Row) {
  TMFldStream* T = Libraries();
  if (!ValidRow(T, Row)) return false;
  Str Path = T->GetStringByName(Str("Name"), Row);
  if (!AskLibraryPath(Path, true)) return false;
  TrimSpaces(Path);
  if (Path.Empty()) return false;
  // Leaving out the row itself allows an OK on an unchanged path, or a change of its letter case
  // alone.
  if (FindSupportLibrary(Path, Row) >= 0) {
    Fail(Str("The specified DLL is already listed."));
    return false;
  }
  T->SetStringByName(Str("Name"), Row, Path);
  MarkProjectModified();
  return true;
}

bool RemoveSupportLibrary(int32_t Row) {
  TMFldStream* T = Libraries();
  if (!ValidRow(T, Row)) return false;
  if (!Ask(Str("The command will remove the current DLL.|nDo you want to continue ?")))
    return false;
  T->DeleteRow(Row);
  MarkProjectModified();
  return true;
}

int32_t MoveSupportLibrary(int32_t Row, int32_t Delta) {
  TMFldStream* T = Libraries();
  const int32_t To = Row + Delta;
  if (!ValidRow(T, Row) || !ValidRow(T, To) || !T->MoveRow(Row, To)) return -1;
  MarkProjectModified();
  return To;
}

// ---- Special system changes ----

Str SpecialChangeTypeText(int32_t Type) {
  return Str(Type == 1 ? "Environment variables" : "File types");
}

int32_t SpecialChangeTypeOf(const Str& Text) {
  // The counterpart of SpecialChangeTypeText: the shown text serves as the key, so both functions
  // must change together if the wording does.
  return Text.View() == "Environment variables" ? 1 : 2;
}

Str SpecialChangeDisplayName(int32_t Type, const Str& Value) {
  // Type 1 with PATH gives "'PATH' environment variable"; any other type takes the file type
  // wording, as SpecialChangeTypeText does.
  return Type == 1 ? Str("'") + Value + Str("' environment variable")
                   : Str("File type associations for '") + Value + Str("'");
}
