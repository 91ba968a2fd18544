/*
 * Carries out the editing commands for setup types and groups, and keeps the group columns of the
 * item tables in step with the groups. Types and groups are rows of Info_Types and Info_Groups,
 * tied together by ';' lists of names in the BGroups field. A command checks its node, asks the
 * user, writes under a TTypesGroupsUpdate hold and calls Modified. Adding, editing or deleting a
 * group also passes through GroupRenameLog, which ApplyGroupRenames replays on lists and columns.
 * Listeners on both tables set TypesGroupsFlags, and TypesGroupsChanged answers them with a column
 * sync and list and tree reloads. The closing part switches the item lists between 32bit and 64bit
 * rows.
 */
#include "ui/main/pages/UZUD_181_TypesGroups.h"

#include <algorithm>
#include <string>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/main/variables/UZUD_181_VarTables.h"

TTypesGroupsHost TypesGroupsHost;
TTypesGroupsFlags TypesGroupsFlags;
// A two-bit mask that SetBitnessListing keeps in 1..3: 1 shows the 32bit listing, 2 the 64bit
// listing, 3 both.
int32_t PackageListingMode = 1;
// SetEnabled tells the handler whether Enabled counts: SetBitnessListing changes just the look and
// passes false, ApplyPackageBitness passes true.
std::function<void(const TPackageButtonLook& Look, bool Enabled, bool SetEnabled)> OnPackageButtons;

// The item tables that carry one column per group. IsItemFieldName, SyncGroupColumns, the layout
// and the bitness filter all walk this array, so a table added here takes part in each of them.
TMainStream_Info* const GroupColumnTables[7] = {
    &Info_Files,      &Info_TempFiles,           &Info_Links, &Info_Regs, &Info_Executions,
    &Info_IniEntries, &Info_SpecialSystemChanges};

namespace {

const char kSection[] = "FILES_GROUPS";
// Tags under which a type's texts are keyed by its name. A rename moves the key of each tag and a
// deletion drops it, so a text kind left out here would stay behind under the old name.
const char* const kTypeTags[] = {"GRPS", "CPTN", "LIST", "VPS_IMG"};
const char* const kGroupTags[] = {"GRPS", "CPTN", "LIST", "DESC", "COND", "VPS_IMG"};

Str S(const char* Text) {
  return Str(Text);
}

// Null while the table has no stream; the same holds for Groups().
TMFldStream* Types() {
  return Info_Types.Stream.get();
}
TMFldStream* Groups() {
  return Info_Groups.Stream.get();
}

// A null table or a row out of range gives an empty string, so callers may pass -1 or a stale row.
Str RowName(TMFldStream* T, int32_t Row) {
  return T && Row >= 0 && Row < T->RowCount() ? T->GetStringByName(S("Name"), Row) : Str();
}
Str RowList(TMFldStream* T, int32_t Row) {
  return T && Row >= 0 && Row < T->RowCount() ? T->GetStringByName(S("BGroups"), Row) : Str();
}

// Row of the group called Name (letter case aside); -1 when none.
int32_t GroupRow(const Str& Name) {
  TMFldStream* G = Groups();
  // An empty name must find nothing, or it would match a row whose name is still blank.
  if (!G || Name.Empty()) return -1;
  const int32_t F = G->FieldIndexByName(S("Name"));
  for (int32_t R = 0; R < G->RowCount(); ++R)
    if (SameGroupName(G->GetString(F, R), Name)) return R;
  return -1;
}

// Own is the row being edited. Skipping it lets an edit keep its name without counting as a
// duplicate of itself; -1 skips no row.
bool NameInTable(TMFldStream* T, const Str& Name, int32_t Own) {
  if (!T) return false;
  const int32_t F = T->FieldIndexByName(S("Name"));
  if (F < 0) return false;
  for (int32_t R = 0; R < T->RowCount(); ++R)
    if (R != Own && SameGroupName(T->GetString(F, R), Name)) return true;
  return false;
}

void Warn(bool Show, const char* Text) {
  if (Show) MsgWarning(S("Warning"), S(Text));
}

// The character rule of both kinds: none of ";", "?", "=", no control
// character, and none of the tagged-key beginnings (tag + 0x14).
bool NameCharsValid(const Str& Name, std::initializer_list<const char*> Tags) {
  if (Name.Empty()) return false;
  // ';' parts the entries of a group list and '?' is the mark behind a name, so either one inside
  // a name would be misread by ParseGroupList. '=' would break the key of an INI line. The cast
  // keeps bytes above 127 from turning negative where char is signed and being refused as control
  // characters.
  for (char C : Name.View())
    if (C == ';' || C == '?' || C == '=' || static_cast<unsigned char>(C) < 32) return false;
  for (const char* Tag : Tags) {
    const Str Prefix = MakeTaggedKey(Tag, Str());
    if (Name.Length() >= Prefix.Length() &&
        SameGroupName(Str(Name.View().substr(0, size_t(Prefix.Length()))), Prefix))
      return false;
  }
  return true;
}

// A name an item table already uses for a field of its own: a group of
// that name would put its memberships into that field.
bool IsItemFieldName(const Str& Name) {
  for (TMainStream_Info* T : GroupColumnTables) {
    if (!T->Stream) continue;
    const int32_t At = T->Stream->FieldIndexByName(Name);
    if (At < 0) continue;
    int32_t First = -1;
    const int32_t N = GroupColumnCount(*T->Stream, &First);
    // A match inside the block of group columns is no conflict. With First = 5 and N = 3 the block
    // is 5..7: a name found at 3 is the table's own field, one found at 6 is a group column. A
    // table without such a block has First = -1, and any match counts.
    if (First < 0 || At < First || At >= First + N) return true;
  }
  return false;
}

void MoveKeys(const char* const* Tags, size_t Count, const Str& From, const Str& To) {
  // Keys compare without letter case: a case-only rename keeps them where
  // they are (a move onto the same key would drop the texts).
  if (SameGroupName(From, To)) return;
  for (size_t I = 0; I < Count; ++I)
    MoveIniKey(PrjInfoText, S(kSection), S(kSection), MakeTaggedKey(Tags[I], From),
               MakeTaggedKey(Tags[I], To));
}

void DeleteKeys(const char* const* Tags, size_t Count, const Str& Name) {
  for (size_t I = 0; I < Count; ++I)
    DeleteLangKeys(PrjInfoText, S(kSection), MakeTaggedKey(Tags[I], Name));
}

void Modified() {
  if (TypesGroupsHost.Modified) TypesGroupsHost.Modified();
}

// Both tables' listeners held for a command; released at its end, which
// refreshes what follows them.
class TTypesGroupsUpdate {
public:
  // A command that needs the listeners to have run before its next step puts the hold in an inner
  // block, as AddGroupAt does before it applies the log.
  TTypesGroupsUpdate() {
    BeginTableUpdate(Info_Types);
    BeginTableUpdate(Info_Groups);
  }
  ~TTypesGroupsUpdate() {
    EndTableUpdate(Info_Groups);
    EndTableUpdate(Info_Types);
  }
  // Copying is barred because the copy's destructor would end both updates a second time.
  TTypesGroupsUpdate(const TTypesGroupsUpdate&) = delete;
  TTypesGroupsUpdate& operator=(const TTypesGroupsUpdate&) = delete;
};

// Without a handler the question counts as cancelled, and the calling command changes nothing.
bool AskItem(uint32_t Code, Str& Name, Str& Desc, Str& ExtraSize) {
  return TypesGroupsHost.AskItem && TypesGroupsHost.AskItem(Code, Name, Desc, ExtraSize);
}

void SetList(TMainStream_Info* Table, int32_t Row, const std::vector<TGroupEntry>& Entries) {
  if (Table && Table->Stream)
    Table->Stream->SetStringByName(S("BGroups"), Row, JoinGroupList(Entries));
}

// The result is a parsed copy: edits reach the table only when SetList joins them and writes them
// back.
std::vector<TGroupEntry> ListOf(TMainStream_Info* Table, int32_t Row) {
  return Table ? ParseGroupList(RowList(Table->Stream.get(), Row)) : std::vector<TGroupEntry>{};
}

// The group rows directly listed by a row of Table.
std::vector<int32_t> ListedGroupRows(TMFldStream* T, int32_t Row) {
  std::vector<int32_t> Out;
  for (const TGroupEntry& E : ParseGroupList(RowList(T, Row))) {
    // Names that belong to no group are dropped. A group listed twice gives its row twice, which
    // ContainedGroupRows sorts out with its Seen marks.
    const int32_t G = GroupRow(E.Name);
    if (G >= 0) Out.push_back(G);
  }
  return Out;
}

// Removes Group from every list of every type and group; returns the
// rows changed.
void RemoveFromAllLists(const Str& Name) {
  // An empty new name makes RenameInGroupLists erase the entry instead of renaming it.
  RenameInGroupLists(Info_Types, Name, Str());
  RenameInGroupLists(Info_Groups, Name, Str());
}

} // namespace

// Installs the handlers that use the real dialogs. The whole host is replaced first, so hooks set
// earlier, such as Modified or the reload calls, have to be set again afterwards.
void ResetTypesGroupsHost() {
  TypesGroupsHost = TTypesGroupsHost{};
  TypesGroupsHost.AskItem = [](uint32_t Code, Str& Name, Str& Desc, Str& ExtraSize) {
    // Name and description; a new group also its extra size, which the
    // dialog's check reads.
    TItemDialogHolder D(CreateItemDialogByCode(Code, 0));
    if (!D.Get()) return false;
    // This is the code AddGroupAt passes. Editing a group uses 0x01040300 and takes the two-value
    // path, so the extra size stays untouched there.
    const bool NewGroup = Code == 0x01040200;
    if (NewGroup)
      D->SetValue1And4And2(Name, Desc, ExtraSize);
    else
      D->SetValue1And4(Name, Desc);
    // The holder is tested again after the modal run, since the values below are read from the
    // dialog.
    if (D->LoadAndShowModal() != idrOk || !D.Get()) return false;
    if (NewGroup)
      D->GetValue1And4And2(Name, Desc, ExtraSize);
    else
      D->GetValue1And4(Name, Desc);
    return true;
  };
  TypesGroupsHost.AskAppend = [](const Str& Offer, Str& Chosen) {
    TItemDialogHolder D(CreateItemDialog(
        0x00002C19, 0, S("Select the group(s) to append to the current|ngroup or type."),
        S("ICON_GROUPS"), 3));
    if (!D.Get()) return false;
    D->SetGroupChoices(Offer, 0);
    if (D->ShowModal() != idrOk) return false;
    // Written on OK only, so a cancelled dialog leaves the caller's string as it was.
    Chosen = D->GetChosenGroups();
    return true;
  };
  TypesGroupsHost.AskOrder = [](int32_t& Order) { return AskInstallOrder(Order); };
}

// ---- Group lists ----

bool SameGroupName(const Str& A, const Str& B) {
  // List lookups, duplicate checks and the column matching in SyncGroupColumns share this
  // comparison; a change here shifts what counts as the same group in all of these.
  return SameStrEx(A, B, 0x04);
}

std::vector<TGroupEntry> ParseGroupList(const Str& List) {
  std::vector<TGroupEntry> Out;
  const std::string_view V = List.View();
  size_t Start = 0;
  // After a closing ';' Start equals the size; substr still accepts that and the empty item is
  // dropped. The last pass sets Start to size + 1, which ends the loop.
  while (Start <= V.size()) {
    size_t End = V.find(';', Start);
    if (End == std::string_view::npos) End = V.size();
    std::string_view Item = V.substr(Start, End - Start);
    while (!Item.empty() && Item.front() == ' ') Item.remove_prefix(1);
    while (!Item.empty() && Item.back() == ' ') Item.remove_suffix(1);
    int32_t Mark = 0;
    while (Mark < 2 && !Item.empty() && Item.back() == '?') {
      Item.remove_suffix(1);
      ++Mark;
    }
    if (!Item.empty()) Out.push_back({Str(Item), Mark});
    Start = End + 1;
  }
  return Out;
}

// The reverse of ParseGroupList: {Core, 0} and {Docs, 1} give "Core;Docs?". Marks are clamped to
// 0..2, so a negative one can't become a huge count of '?' through the cast.
Str JoinGroupList(const std::vector<TGroupEntry>& Entries) {
  std::string Out;
  for (const TGroupEntry& E : Entries) {
    if (!Out.empty()) Out += ';';
    Out += E.Name.View();
    Out.append(size_t(std::clamp(E.Mark, 0, 2)), '?');
  }
  return Str(std::string_view(Out));
}

// Gives the first match, or -1. Callers test for -1 before they use the result as an index.
int32_t FindGroupEntry(const std::vector<TGroupEntry>& Entries, const Str& Name) {
  for (size_t I = 0; I < Entries.size(); ++I)
    if (SameGroupName(Entries[I].Name, Name)) return int32_t(I);
  return -1;
}

bool TTypesGroupsPageNode::IsGroup() const {
  // The node's table decides, not its Kind: a group counts as one wherever it stands in the tree.
  return Table == &Info_Groups;
}

// ---- Names ----

bool ValidateSetupTypeName(const Str& Name, int32_t Own, bool Show) {
  // Own is the edited row, or -1 for a new type. With Show false the same checks run without
  // messages.
  if (!NameCharsValid(Name, {"CPTN", "LIST", "GRPS"})) {
    Warn(Show, "The specified type name|ncontains invalid characters (;=?)!");
    return false;
  }
  if (SameGroupName(Name, S("Fix"))) {
    if (Show)
      MsgWarning(S("Warning"),
                 S("In this context the name|n'") + QuoteMessageArg(Name) + S("'|n is reserved!."));
    return false;
  }
  if (NameInTable(Types(), Name, Own)) {
    Warn(Show, "The specified type name is already present!");
    return false;
  }
  // Types and groups share one set of names. Own is a row of the types table and means nothing
  // here, so no row is skipped.
  if (NameInTable(Groups(), Name, -1)) {
    Warn(Show, "The specified name is used by a 'group'!");
    return false;
  }
  return true;
}

bool ValidateGroupName(const Str& Name, int32_t Own, bool Show) {
  if (!NameCharsValid(Name, {"EXSZ", "CPTN", "LIST", "DESC", "COND"})) {
    Warn(Show, "The specified group name|ncontains invalid characters (;=?)!");
    return false;
  }
  // A name the item tables use for a field of their own counts as present.
  const bool OwnName = Own >= 0 && SameGroupName(RowName(Groups(), Own), Name);
  // An edit that keeps the group's name skips the field test, so a group already named like an
  // item field can still get a new description.
  if (NameInTable(Groups(), Name, Own) || (!OwnName && IsItemFieldName(Name))) {
    Warn(Show, "The specified group name is already present!");
    return false;
  }
  if (NameInTable(Types(), Name, -1)) {
    Warn(Show, "The specified name is used by a 'type'!");
    return false;
  }
  return true;
}

// One log shared by the commands: adding, editing or deleting a group puts in an entry, and
// ApplyGroupRenames empties it. The static is created at the first call.
TChangesDone& GroupRenameLog() {
  static TChangesDone Log;
  return Log;
}

// ---- Commands ----

bool AddSetupType(int32_t& NewRow) {
  // Set before any check, so the caller reads -1 after a refusal or a cancelled dialog.
  NewRow = -1;
  TMFldStream* T = Types();
  if (!T) return false;
  Str Name, Desc, Extra;
  if (!AskItem(0x01010000, Name, Desc, Extra)) return false;
  if (!ValidateSetupTypeName(Name, -1, true)) return false;
  {
    TTypesGroupsUpdate Hold;
    NewRow = T->AppendRecord(nullptr);
    T->SetStringByName(S("Name"), NewRow, Name);
    T->SetStringByName(S("Desc"), NewRow, Desc);
  }
  // The caption text starts out equal to the name.
  WriteInfoTextNeutral(S(kSection), MakeCaptionKey(Name), Name);
  Modified();
  return true;
}

// Asks for a new group, appends its row and places it by the node the command came from. NewRow is
// the added row, or -1 when nothing was added.
bool AddGroupAt(const TTypesGroupsPageNode& Info, int32_t& NewRow) {
  NewRow = -1;
  TMFldStream* G = Groups();
  if (!G) return false;
  Str Name, Desc, Extra;
  if (!AskItem(0x01040200, Name, Desc, Extra)) return false;
  // The log is touched only once the name is taken.
  if (!ValidateGroupName(Name, -1, true)) return false;
  {
    TTypesGroupsUpdate Hold;
    NewRow = G->AppendRecord(nullptr);
    G->SetStringByName(S("Name"), NewRow, Name);
    G->SetStringByName(S("Desc"), NewRow, Desc);
    G->SetStringByName(S("ESize"), NewRow, Extra);
    // The new group becomes fixed for the fixed folder, a fixed node or a type-or-folder node
    // without a row, and for an unlisted node when the project has no types. Otherwise it is
    // listed with mark 0 under the node's row; without a row it stays unlisted.
    const bool NoTypes = !Types() || Types()->RowCount() == 0;
    if (Info.FixedFolder || (!Info.HasRow() && Info.Kind == tgnTypeOrFolder) ||
        Info.Kind == tgnFixed || (Info.Kind == tgnUnlisted && NoTypes)) {
      G->SetBooleanByName(S("Fix"), NewRow, true);
    } else if (Info.HasRow()) {
      std::vector<TGroupEntry> L = ListOf(Info.Table, Info.Row);
      L.push_back({Name, 0});
      SetList(Info.Table, Info.Row, L);
    }
  }
  TChangesDone& Log = GroupRenameLog();
  // An empty old name stands for a new group. ApplyGroupRenames then touches no list, but its
  // column sync still adds the group's column to the item tables.
  Log.BeginChange(chGroup, 0, Str());
  Log.SetNewName(Name);
  WriteInfoTextNeutral(S(kSection), MakeCaptionKey(Name), Name);
  ApplyGroupRenames(Log);
  Modified();
  return true;
}

// Edits name and description of a type or group. Texts, lists and item columns are tied to the
// name, so a rename has to carry them along.
bool EditTypeOrGroup(const TTypesGroupsPageNode& Info) {
  if (!Info.Editable()) return false;
  TMFldStream* T = Info.Table->Stream.get();
  const bool IsGroup = Info.IsGroup();
  const Str OldName = RowName(T, Info.Row);
  const Str OldDesc = T->GetStringByName(S("Desc"), Info.Row);
  Str Name = OldName, Desc = OldDesc, Extra;
  if (!AskItem(IsGroup ? 0x01040300 : 0x01010100, Name, Desc, Extra)) return false;
  // The edited row goes in as Own, so an unchanged name passes the duplicate check.
  if (IsGroup ? !ValidateGroupName(Name, Info.Row, true)
              : !ValidateSetupTypeName(Name, Info.Row, true))
    return false;
  {
    TTypesGroupsUpdate Hold;
    if (IsGroup) {
      TChangesDone& Log = GroupRenameLog();
      // The old name is logged before the row changes, because lists and columns are still found
      // by it later.
      Log.BeginChange(chGroup, 0, OldName);
      Log.SetNewName(Name);
      MoveKeys(kGroupTags, std::size(kGroupTags), OldName, Name);
    } else {
      MoveKeys(kTypeTags, std::size(kTypeTags), OldName, Name);
    }
    if (!SameGroupName(Name, OldName)) T->SetStringByName(S("Name"), Info.Row, Name);
    if (!SameGroupName(Desc, OldDesc)) T->SetStringByName(S("Desc"), Info.Row, Desc);
  }
  // Runs after the hold is released. Bound trackers may have renamed the columns by then through
  // the row comparison in SyncGroupColumns; the logged pair then finds no column of the old name
  // and brings just the lists up to date.
  if (IsGroup) ApplyGroupRenames(GroupRenameLog());
  Modified();
  return true;
}

// Returns 0 when nothing was deleted, 1 when the row itself is gone, and 2 when a group was merely
// taken out of its owner's list.
int32_t DeleteTypeOrGroup(const TTypesGroupsPageNode& Info) {
  if (!Info.Editable()) return 0;
  TMFldStream* T = Info.Table->Stream.get();
  const Str Name = RowName(T, Info.Row);
  const bool IsGroup = Info.IsGroup();
  bool All = true;
  // Only a group standing in an owner's list can be removed from that one place. A type, or a
  // group shown outside a list, gets the plain yes or no question.
  if (Info.Mark < 0 || !IsGroup || !Info.OwnerTable) {
    const char* Q = IsGroup ? "This will remove the selected group.|n\"%s\"|n|nDo you want to "
                              "continue with it ?"
                            : "This will remove the selected setup type:|n\"%s\"|n|nDo you "
                              "want to continue with it ?";
    std::string Text = Q;
    // Both question texts must keep their "%s": without it find gives npos and replace throws.
    Text.replace(Text.find("%s"), 2, std::string(QuoteMessageArg(Name).View()));
    if (!MsgAskYesNo(S("Warning"), Str(std::string_view(Text)))) return 0;
  } else {
    const int32_t R = AskGroupOccurrenceDelete(Name);
    // 11 removes this occurrence, 12 deletes the group everywhere, and any other answer cancels.
    if (R == 11) {
      All = false;
    } else if (R == 12) {
      All = true;
    } else {
      return 0;
    }
  }
  if (!All) {
    TTypesGroupsUpdate Hold;
    // The group's row, texts and item columns stay, so neither the key deletion nor the rename log
    // is needed.
    std::vector<TGroupEntry> L = ListOf(Info.OwnerTable, Info.OwnerRow);
    const int32_t At = FindGroupEntry(L, Name);
    if (At >= 0) L.erase(L.begin() + At);
    SetList(Info.OwnerTable, Info.OwnerRow, L);
    Modified();
    return 2;
  }
  if (!IsGroup) {
    // Lists hold names of groups, not of types, so a type is gone once its texts and its row are.
    DeleteKeys(kTypeTags, std::size(kTypeTags), Name);
    TTypesGroupsUpdate Hold;
    T->DeleteRow(Info.Row);
  } else {
    TChangesDone& Log = GroupRenameLog();
    // Logged with an empty new name, which ApplyGroupRenames reads as a deletion. Name was copied
    // above, since the row it came from is deleted before the log is applied.
    Log.BeginChange(chGroup, 0, Name);
    Log.SetNewName(Str());
    DeleteKeys(kGroupTags, std::size(kGroupTags), Name);
    {
      TTypesGroupsUpdate Hold;
      T->DeleteRow(Info.Row);
    }
    // Comes after the row is deleted: SyncGroupColumns drops a column because its name is no
    // longer in the groups table.
    ApplyGroupRenames(Log);
  }
  Modified();
  return 1;
}

bool MoveTypeOrGroup(const TTypesGroupsPageNode& Info, int32_t Delta) {
  if (!Info.HasRow()) return false;
  // A type moves by swapping whole rows. A group moves just within its owner's list, so its row
  // and its places under other owners stay the same.
  if (!Info.IsGroup() && Info.Mark < 0) {
    TMFldStream* T = Info.Table->Stream.get();
    const int32_t To = Info.Row + Delta;
    if (To < 0 || To >= T->RowCount()) return false;
    TTypesGroupsUpdate Hold;
    T->ExchangeRows(Info.Row, To);
    Modified();
    return true;
  }
  if (!Info.OwnerTable) return false;
  std::vector<TGroupEntry> L = ListOf(Info.OwnerTable, Info.OwnerRow);
  const int32_t At = FindGroupEntry(L, Info.Name.Empty() ? RowName(Groups(), Info.Row) : Info.Name);
  const int32_t To = At + Delta;
  // At needs its own test: a missing entry gives -1, and with Delta = 1 To would be 0, which looks
  // like a valid place.
  if (At < 0 || To < 0 || To >= int32_t(L.size())) return false;
  std::swap(L[size_t(At)], L[size_t(To)]);
  TTypesGroupsUpdate Hold;
  SetList(Info.OwnerTable, Info.OwnerRow, L);
  Modified();
  return true;
}

bool MarkGroupFixed(const TTypesGroupsPageNode& Info, bool Ask) {
  if (!Info.IsGroup() || !Info.HasRow()) return false;
  const Str Name = RowName(Groups(), Info.Row);
  // An unlisted group loses no list entries by this, so the question is skipped.
  if (Ask && Info.Kind != tgnUnlisted) {
    std::string Text = "This command will mark the group:|n\"" +
                       std::string(QuoteMessageArg(Name).View()) +
                       "\"|nas FIXED.|n|nA FIXED group will always be installed.|nBecause of "
                       "this it will be removed from all|nthe other selectable items.";
    if (!MsgAskOkCancel(S("Fixed groups"), Str(std::string_view(Text)))) return false;
  }
  TTypesGroupsUpdate Hold;
  // A fixed group stands in no list. DropGroupOnNode keeps the other side of this rule by clearing
  // Fix before it adds an entry.
  RemoveFromAllLists(Name);
  Groups()->SetBooleanByName(S("Fix"), Info.Row, true);
  Modified();
  return true;
}

// Clears the flag alone. List entries removed by MarkGroupFixed don't come back, so the group has
// to be appended again where it is wanted.
bool UnmarkGroupFixed(const TTypesGroupsPageNode& Info) {
  if (!Info.IsGroup() || !Info.HasRow()) return false;
  TTypesGroupsUpdate Hold;
  Groups()->SetBooleanByName(S("Fix"), Info.Row, false);
  Modified();
  return true;
}

// The mark is the number of '?' behind the name in the owner's list. It belongs to that one entry,
// so the same group can carry another mark under another owner. A mark already set returns false
// and reports no change.
bool SetGroupSelectableMark(const TTypesGroupsPageNode& Info, int32_t Mark) {
  if (!Info.IsGroup() || !Info.HasRow() || !Info.OwnerTable || Mark < 0 || Mark > 2) return false;
  std::vector<TGroupEntry> L = ListOf(Info.OwnerTable, Info.OwnerRow);
  const int32_t At = FindGroupEntry(L, RowName(Groups(), Info.Row));
  if (At < 0 || L[size_t(At)].Mark == Mark) return false;
  L[size_t(At)].Mark = Mark;
  TTypesGroupsUpdate Hold;
  SetList(Info.OwnerTable, Info.OwnerRow, L);
  Modified();
  return true;
}

// Returns the group itself first, then whatever it lists at any depth. If A lists B and C, and B
// lists A again, the result is A, C, B: the last one pushed comes off first, and A isn't entered
// twice.
std::vector<int32_t> ContainedGroupRows(int32_t Group) {
  std::vector<int32_t> Out;
  TMFldStream* G = Groups();
  if (!G || Group < 0 || Group >= G->RowCount()) return Out;
  // Lists come from project files and may loop: each group once.
  std::vector<char> Seen(size_t(G->RowCount()), 0);
  std::vector<int32_t> Stack{Group};
  // Rows are marked when pushed, not when popped, so a row can't wait on the stack twice.
  Seen[size_t(Group)] = 1;
  while (!Stack.empty()) {
    const int32_t R = Stack.back();
    Stack.pop_back();
    Out.push_back(R);
    for (int32_t C : ListedGroupRows(G, R))
      if (!Seen[size_t(C)]) {
        Seen[size_t(C)] = 1;
        Stack.push_back(C);
      }
  }
  return Out;
}

// Dropping on a fixed place marks the group as fixed; dropping on a type or group adds it to that
// row's list. The circle check comes before any question or write, so a refusal changes nothing.
bool DropGroupOnNode(const TTypesGroupsPageNode& Dragged, const TTypesGroupsPageNode& Target) {
  if (!Dragged.IsGroup() || !Dragged.HasRow() || Dragged.IsBase) return false;
  TMFldStream* G = Groups();
  const bool IsFixed = G->GetBooleanByName(S("Fix"), Dragged.Row);
  if (Target.FixedFolder || (Target.Kind == tgnFixed && !Target.HasRow())) {
    const bool NoTypes = !Types() || Types()->RowCount() == 0;
    if (IsFixed || (Dragged.Kind == tgnUnlisted && NoTypes)) return false;
    return MarkGroupFixed(Dragged, Dragged.Kind != tgnUnlisted);
  }
  if (!Target.HasRow()) return false;
  // The target, its owners and the dragged group's contents must not meet.
  const std::vector<int32_t> Inside = ContainedGroupRows(Dragged.Row);
  auto Contains = [&](int32_t Row) {
    return std::find(Inside.begin(), Inside.end(), Row) != Inside.end();
  };
  // Inside holds the dragged group too, so dropping a group on itself is refused here as well.
  bool Circular = Target.IsGroup() && Contains(Target.Row);
  // Every group that lists the target (at any depth) counts as its owner.
  if (!Circular && Target.IsGroup()) {
    std::vector<char> Seen(size_t(G->RowCount()), 0);
    std::vector<int32_t> Stack{Target.Row};
    Seen[size_t(Target.Row)] = 1;
    while (!Stack.empty() && !Circular) {
      const int32_t R = Stack.back();
      Stack.pop_back();
      if (Contains(R)) Circular = true;
      // Lists hold names, not rows, so the owners of R are found by searching each group's list
      // for its name.
      const Str N = RowName(G, R);
      for (int32_t O = 0; O < G->RowCount(); ++O)
        if (!Seen[size_t(O)] && FindGroupEntry(ParseGroupList(RowList(G, O)), N) >= 0) {
          Seen[size_t(O)] = 1;
          Stack.push_back(O);
        }
    }
  }
  if (Circular) {
    MsgError(S("Error!"), S("A group can't contain itself."));
    return false;
  }
  const Str Name = RowName(G, Dragged.Row);
  if (IsFixed) {
    std::string Text = "This command will append the FIXED group:|n\"" +
                       std::string(QuoteMessageArg(Name).View()) +
                       "\"|nto a selectable item.|n|nIts FIXED property wil be removed.";
    if (!MsgAskOkCancel(S("Fixed groups"), Str(std::string_view(Text)))) return false;
  }
  TTypesGroupsUpdate Hold;
  G->SetBooleanByName(S("Fix"), Dragged.Row, false);
  // The target's list is the only one written: the entry the group was dragged from stays, so a
  // drop copies the membership and doesn't move it.
  std::vector<TGroupEntry> L = ListOf(Target.Table, Target.Row);
  // The new entry takes over the mark of the dragged one; a node with a negative mark starts at 0.
  const int32_t Mark = Dragged.Mark > 0 ? Dragged.Mark : 0;
  // A group the target already lists keeps its place and gets the dragged mark, so a drop makes no
  // second entry.
  const int32_t At = FindGroupEntry(L, Name);
  if (At >= 0)
    L[size_t(At)] = {Name, Mark};
  else
    L.push_back({Name, Mark});
  SetList(Target.Table, Target.Row, L);
  Modified();
  return true;
}

bool SetGroupHiddenInGrid(const TTypesGroupsPageNode& Info, bool Hide) {
  if (!Info.IsGroup() || !Info.HasRow()) return false;
  TMFldStream* G = Groups();
  const int32_t F = G->FieldIndexByName(S("@FLD@Mode"));
  if (F < 0) return false;
  const int32_t Old = G->GetInteger(F, Info.Row);
  // Bit 0 holds the hidden state and the other bits must survive: an old value of 6 becomes 7 when
  // hidden and 6 again when shown.
  const int32_t New = Hide ? (Old | 1) : (Old & ~1);
  if (New == Old) return false;
  {
    TTypesGroupsUpdate Hold;
    G->SetInteger(F, Info.Row, New);
  }
  // The block above has ended the hold, so the columns are laid out from the value just written.
  SyncGroupColumns();
  LayoutItemGridGroupColumns();
  Modified();
  return true;
}

bool SetGroupInstallOrder(const TTypesGroupsPageNode& Info) {
  if (!Info.IsGroup() || !Info.HasRow() || !TypesGroupsHost.AskOrder) return false;
  TMFldStream* G = Groups();
  const int32_t F = G->FieldIndexByName(S("@FLD@InstIx"));
  if (F < 0) return false;
  int32_t Order = G->GetInteger(F, Info.Row);
  if (!TypesGroupsHost.AskOrder(Order)) return false;
  TTypesGroupsUpdate Hold;
  // Writes the group's own field alone. GroupsTracker, when bound, hands the new order on to the
  // item rows through ApplyGroupInstallIndex.
  G->SetInteger(F, Info.Row, Order);
  Modified();
  return true;
}

// Builds the ';' list of groups that may be added to the node. It is both what AskAppend offers
// and what AppendGroups checks the answer against.
Str AppendCandidates(const TTypesGroupsPageNode& Info) {
  TMFldStream* G = Groups();
  if (!G || !Info.HasRow()) return Str();
  const int32_t N = G->RowCount();
  // Excluded: the node's list, the node and its owners (any depth), and
  // every group that contains one of them.
  std::vector<char> Out(size_t(N), 0);
  // Out holds 1 for a group the node already lists and 2 for the node and its owners. Both are
  // left out of the offer, but only a 2 also bars the groups that contain it.
  for (const TGroupEntry& E : ListOf(Info.Table, Info.Row)) {
    const int32_t R = GroupRow(E.Name);
    if (R >= 0) Out[size_t(R)] = 1;
  }
  if (Info.IsGroup()) {
    // The node and every group listing it, at any depth (each once).
    std::vector<int32_t> Stack{Info.Row};
    Out[size_t(Info.Row)] = 2;
    while (!Stack.empty()) {
      const int32_t R = Stack.back();
      Stack.pop_back();
      const Str Nm = RowName(G, R);
      for (int32_t O = 0; O < N; ++O)
        if (Out[size_t(O)] != 2 && FindGroupEntry(ParseGroupList(RowList(G, O)), Nm) >= 0) {
          // Overwrites a 1 as well: in a list that already loops, a group can be both listed by
          // the node and its owner, and owner is the stricter mark.
          Out[size_t(O)] = 2;
          Stack.push_back(O);
        }
    }
  }
  std::vector<int32_t> Offered;
  const int32_t FixF = G->FieldIndexByName(S("Fix"));
  for (int32_t R = 0; R < N; ++R) {
    // Fixed groups are left out because a fixed group stands in no list.
    if (Out[size_t(R)] || (FixF >= 0 && G->GetBoolean(FixF, R)) ||
        SameGroupName(RowName(G, R), S("BASE")))
      continue;
    // A group that contains an excluded one would close a circle.
    bool Bad = false;
    for (int32_t C : ContainedGroupRows(R))
      if (Out[size_t(C)] == 2) Bad = true;
    if (!Bad) Offered.push_back(R);
  }
  std::string Text;
  for (int32_t R : Offered) {
    if (!Text.empty()) Text += ';';
    Text += RowName(G, R).View();
  }
  return Str(std::string_view(Text));
}

bool AppendGroups(const TTypesGroupsPageNode& Info) {
  if (!Info.HasRow() || (Info.IsGroup() && Groups()->GetBooleanByName(S("Fix"), Info.Row)))
    return false;
  const Str Offer = AppendCandidates(Info);
  if (Offer.Empty()) {
    MsgWarning(S("Append groups"),
               S("There are no groups available!|n|nThis could depend from two causes:|n1. No "
                 "groups are defined.|n2. The existing groups will cause a circular "
                 "reference."));
    return false;
  }
  Str Chosen;
  if (!TypesGroupsHost.AskAppend || !TypesGroupsHost.AskAppend(Offer, Chosen)) return false;
  const std::vector<TGroupEntry> Allowed = ParseGroupList(Offer);
  std::vector<TGroupEntry> L = ListOf(Info.Table, Info.Row);
  bool Changed = false;
  for (const TGroupEntry& E : ParseGroupList(Chosen)) {
    // Only what was offered: anything else could close a circle.
    const int32_t A = FindGroupEntry(Allowed, E.Name);
    if (A < 0 || FindGroupEntry(L, E.Name) >= 0) continue;
    // The name is taken from the offer, so it is spelled as in the groups table, and the mark
    // starts at 0 whatever '?' the answer carried.
    L.push_back({Allowed[size_t(A)].Name, 0});
    Changed = true;
  }
  if (!Changed) return false;
  TTypesGroupsUpdate Hold;
  SetList(Info.Table, Info.Row, L);
  Modified();
  return true;
}

// ---- Renames and group columns ----

int32_t RenameInGroupLists(TMainStream_Info& Table, const Str& From, const Str& To) {
  // Returns the number of rows changed. An empty To erases the entry; otherwise the mark stays, so
  // "Core?;Docs" with Core renamed to Main becomes "Main?;Docs".
  TMFldStream* T = Table.Stream.get();
  if (!T || From.Empty()) return 0;
  const int32_t F = T->FieldIndexByName(S("BGroups"));
  if (F < 0) return 0;
  int32_t Changed = 0;
  for (int32_t R = 0; R < T->RowCount(); ++R) {
    const Str Old = T->GetString(F, R);
    if (Old.Empty()) continue;
    std::vector<TGroupEntry> L = ParseGroupList(Old);
    bool Hit = false;
    // Runs backwards so that an erase doesn't move entries still to be checked. The test comes
    // before the decrement, so the unsigned index ends at 0 without wrapping.
    for (size_t I = L.size(); I-- > 0;) {
      if (!SameGroupName(L[I].Name, From)) continue;
      Hit = true;
      if (To.Empty())
        L.erase(L.begin() + std::ptrdiff_t(I));
      else
        L[I].Name = To;
    }
    // Lists without the name aren't rewritten and keep their text exactly, spaces included.
    if (!Hit) continue;
    T->SetString(F, R, JoinGroupList(L));
    ++Changed;
  }
  return Changed;
}

// Replays the logged group changes on the lists of types, groups and file folders, then brings the
// item columns in line. A pair with an empty new name is a deletion.
void ApplyGroupRenames(TChangesDone& Log) {
  std::vector<std::pair<Str, Str>> Pairs;
  for (int32_t R = 0; R < Log.Count(); ++R) {
    if (Log.TypeAt(R) != chGroup) continue;
    const Str From = Log.FromAt(R);
    const Str To = Log.ToAt(R);
    if (From.Empty()) continue; // a new group: its column comes below
    RenameInGroupLists(Info_Types, From, To);
    RenameInGroupLists(Info_Groups, From, To);
    RenameInGroupLists(Info_FilesFolders, From, To);
    Pairs.emplace_back(From, To);
  }
  // Pairs holds its own copies, so the log can be emptied before the sync and nothing is replayed
  // by a later command.
  Log.Clear();
  // Widths are stored before the sync inserts or deletes columns, while they still belong to the
  // columns shown.
  StoreItemGridColumnWidths();
  SyncGroupColumns(Pairs);
  LayoutItemGridGroupColumns();
}

namespace {

int32_t LineOf(TMLineStream* L, const Str& Name) {
  return L && !Name.Empty() ? L->FindLine(Name) : -1;
}

// A column's name stands in up to four places: the field, its sort key, its caption and the shown
// order. Sort keys and captions are indexed by field, while the shown order has its own sequence
// and is searched by name.
void RenameColumn(TMainStream_Info& T, int32_t At, const Str& Name) {
  const Str Old = T.Stream->FieldName(At);
  // If the stream refuses the new name, the lines keep the old one and still match the field.
  if (!T.Stream->RenameField(At, Name)) return;
  for (TMLineStream* L : {T.SortKeys.get(), T.Captions.get()}) {
    Str Line;
    if (L && At < L->LineCount()) L->GetLine(At, Line);
    // A line that no longer holds the old name is left alone, so a caption with a text of its own
    // survives the rename.
    if (L && At < L->LineCount() && SameGroupName(Line, Old)) L->SetLine(At, Name);
  }
  const int32_t L = LineOf(T.ColumnOrder.get(), Old);
  if (L >= 0) T.ColumnOrder->SetLine(L, Name);
}

void DeleteColumn(TMainStream_Info& T, int32_t At) {
  const Str Name = T.Stream->FieldName(At);
  // Called before anything is removed, so the handler can still look up the field at At.
  if (T.OnFieldDeleted) T.OnFieldDeleted(Name, At, &T);
  const int32_t L = LineOf(T.ColumnOrder.get(), Name);
  if (L >= 0) T.ColumnOrder->DeleteLine(L);
  // Sort keys and captions go by field index: a line left behind would shift the following ones
  // against their fields.
  if (T.SortKeys && At < T.SortKeys->LineCount()) T.SortKeys->DeleteLine(At);
  if (T.Captions && At < T.Captions->LineCount()) T.Captions->DeleteLine(At);
  T.Stream->DeleteField(At);
}

// Index counts from First, so 1 is the place right after the first group column.
void InsertColumn(TMainStream_Info& T, int32_t First, int32_t Index, const Str& Name) {
  TMFldStream& S = *T.Stream;
  // A group column looks like the first one (BASE).
  TFixField F = *S.FieldDef(First);
  F.Name = Name;
  std::vector<uint8_t> Extra(size_t(std::max(S.ExtraSize(), 0)));
  if (!Extra.empty()) S.GetFieldExtra(First, Extra.data());
  const int32_t At = S.InsertFieldDef(First + Index, &F, Extra.empty() ? nullptr : Extra.data());
  // When the stream takes no field, no line may be added either, or the lists would run ahead of
  // the fields.
  if (At < 0) return;
  // An index equal to the line count appends. A shorter list is left as it is, since the new line
  // would not land at its field's index.
  if (T.SortKeys && At <= T.SortKeys->LineCount()) T.SortKeys->InsertLine(At, Name);
  if (T.Captions && At <= T.Captions->LineCount()) T.Captions->InsertLine(At, Name);
  const int32_t Base = LineOf(T.ColumnOrder.get(), S.FieldName(First));
  // Placed relative to the first group column's line and capped at the end: with Base = 4, Index =
  // 3 and 6 lines it goes in at 6.
  if (Base >= 0)
    T.ColumnOrder->InsertLine(std::min(Base + Index, T.ColumnOrder->LineCount()), Name);
  if (T.OnFieldInserted) T.OnFieldInserted(Name, At, &T);
}

// A table read from a file may hold group columns without their lines in
// the column lists (a writer that keeps the fields alone, or the reader
// adding the columns of the file's groups): each further group column gets
// its sort-key and caption line at its own index and its place in the
// shown order after the column before it, so that every caption stands
// over its own values; shown lines naming no field go.
// Every shown line gets its grid column, the group columns included: a
// column added or deleted leaves the grid one short or one over until then.
void FitGridToColumnOrder(TMainStream_Info& T) {
  // DataCols is the number of shown lines the grid was last fitted to, so an equal count needs no
  // work.
  if (!T.Grid || !T.ColumnOrder || T.ColumnOrder->LineCount() == T.DataCols) return;
  T.DataCols = T.ColumnOrder->LineCount();
  SetGridColumnCount(*T.Grid, 0);
}

// Fills in lines that group columns lack. With BASE, A and B at fields 5, 6 and 7 and no lines for
// A and B, the first pass inserts A at 6 and the next B at 7, pushing later lines down. Returns
// whether anything changed.
bool AlignGroupColumnLines(TMainStream_Info& T) {
  TMFldStream& S = *T.Stream;
  int32_t First = -1;
  const int32_t Count = GroupColumnCount(S, &First);
  if (First < 0) return false;
  bool Changed = false;
  // BASE is a column of the definition: its lines are the table's own.
  for (int32_t K = 1; K < Count; ++K) {
    const int32_t At = First + K;
    const Str Name = S.FieldName(At);
    for (TMLineStream* L : {T.SortKeys.get(), T.Captions.get()}) {
      if (!L || At > L->LineCount()) continue;
      Str Line;
      if (At < L->LineCount()) L->GetLine(At, Line);
      if (At < L->LineCount() && SameGroupName(Line, Name)) continue;
      L->InsertLine(At, Name);
      Changed = true;
    }
    if (T.ColumnOrder && LineOf(T.ColumnOrder.get(), Name) < 0) {
      // The loop goes upwards, so the column before has had its chance to get a line. If that one
      // isn't shown, this one gets no shown line either.
      const int32_t Before = LineOf(T.ColumnOrder.get(), S.FieldName(At - 1));
      if (Before >= 0) {
        T.ColumnOrder->InsertLine(Before + 1, Name);
        Changed = true;
      }
    }
  }
  // Counts down because DeleteLine moves the lines below up; without an order list it starts at -1
  // and does nothing.
  for (int32_t L = T.ColumnOrder ? T.ColumnOrder->LineCount() - 1 : -1; L >= 0; --L) {
    Str Line;
    T.ColumnOrder->GetLine(L, Line);
    if (S.FieldIndexByName(Line) >= 0) continue;
    T.ColumnOrder->DeleteLine(L);
    Changed = true;
  }
  return Changed;
}

} // namespace

namespace {
// The group names at the last synchronisation.
std::vector<Str> GroupColumnsCopy;
} // namespace

// Makes the group columns of each item table match the group names and returns whether a table
// changed. Renaming has to come before deleting: otherwise the old column would be dropped and an
// empty one inserted, and the memberships would be lost.
bool SyncGroupColumns(const std::vector<std::pair<Str, Str>>& Renames) {
  TMFldStream* G = Groups();
  if (!G) return false;
  std::vector<Str> Names;
  const int32_t NameF = G->FieldIndexByName(S("Name"));
  for (int32_t R = 0; R < G->RowCount(); ++R) Names.push_back(G->GetString(NameF, R));
  auto IsGroup = [&](const Str& N) {
    for (const Str& X : Names)
      if (SameGroupName(X, N)) return true;
    return false;
  };
  // A name changed in place (the grid's cell, no log entry) is a rename
  // too: same row, and the old name belongs to no group any more.
  std::vector<std::pair<Str, Str>> Pairs = Renames;
  // Rows can be compared only while their number is unchanged. Docs turned into Help at the same
  // row gives the pair Docs to Help. Two rows that swapped places give none, because both old
  // names still belong to groups.
  if (Pairs.empty() && GroupColumnsCopy.size() == Names.size())
    for (size_t I = 0; I < Names.size(); ++I)
      if (!SameGroupName(GroupColumnsCopy[I], Names[I]) && !IsGroup(GroupColumnsCopy[I]))
        Pairs.emplace_back(GroupColumnsCopy[I], Names[I]);
  GroupColumnsCopy = Names;
  bool Any = false;
  for (TMainStream_Info* T : GroupColumnTables) {
    if (!T->Stream) continue;
    TMFldStream& Tb = *T->Stream;
    int32_t First = -1;
    int32_t Count = GroupColumnCount(Tb, &First);
    if (First < 0) continue;
    // 1. Renames first, so the column keeps its memberships. Two steps
    // through a temporary name let a swap (A->B, B->A) through.
    std::vector<std::pair<int32_t, Str>> Moves;
    for (const auto& [From, To] : Pairs) {
      // An empty new name is a deletion and is left to step 2.
      if (To.Empty()) continue;
      for (int32_t I = First; I < First + Count; ++I)
        if (SameGroupName(Tb.FieldName(I), From) && !SameGroupName(From, To)) {
          Moves.emplace_back(I, To);
          break;
        }
    }
    // The temporary names hold a control character, which NameCharsValid refuses, so they can't
    // meet a name accepted by the commands. Without them, swapping A and B would try to name one
    // column B while the other still has that name.
    for (size_t K = 0; K < Moves.size(); ++K)
      RenameColumn(*T, Moves[K].first,
                   Str(std::string_view("\x01grp" + std::to_string(K) + "\x01")));
    for (const auto& [I, To] : Moves) {
      // A column already named To would be a stale one: it goes.
      const int32_t Clash = Tb.FieldIndexByName(To);
      int32_t At = I;
      if (Clash >= 0 && Clash != At) {
        DeleteColumn(*T, Clash);
        if (Clash < At) --At;
        --Count;
      }
      RenameColumn(*T, At, To);
    }
    Any = Any || !Moves.empty();
    // 2. Columns of groups that are gone.
    for (int32_t I = First + Count - 1; I >= First; --I) {
      // The walk goes from the last column to the first, so a deletion doesn't move the columns
      // still to be checked.
      if (IsGroup(Tb.FieldName(I))) continue;
      // The first column (BASE) is the table's own: it always stays.
      if (I == First) continue;
      DeleteColumn(*T, I);
      --Count;
      Any = true;
    }
    // 3. Missing columns at their group's index.
    for (size_t Gi = 0; Gi < Names.size(); ++Gi) {
      if (Names[Gi].Empty() || Tb.FieldIndexByName(Names[Gi]) >= 0) continue;
      // The block is measured again for each insert, since the one before has made it longer.
      First = -1;
      GroupColumnCount(Tb, &First);
      if (First < 0) break;
      // The index is capped at the block's end. With group rows BASE, a blank name and A, A has
      // index 2, but just one column exists, so it goes in at 1.
      InsertColumn(*T, First, std::min(int32_t(Gi), GroupColumnCount(Tb)), Names[Gi]);
      Any = true;
    }
    // The call stands in the condition so that it runs for each table; placed behind "Any ||" it
    // would be skipped after the first change.
    if (AlignGroupColumnLines(*T)) Any = true;
  }
  if (Any)
    for (TMainStream_Info* T : GroupColumnTables)
      if (T->Stream && T->Grid) {
        FitGridToColumnOrder(*T);
        SetupGridColumns(*T);
      }
  return Any;
}

// Unlike the column sync this also covers Info_EmbeddedFonts, which has a grid width to keep but
// isn't among the GroupColumnTables.
void StoreItemGridColumnWidths() {
  TMainStream_Info* Tables[] = {&Info_Files,
                                &Info_TempFiles,
                                &Info_Links,
                                &Info_Regs,
                                &Info_Executions,
                                &Info_IniEntries,
                                &Info_SpecialSystemChanges,
                                &Info_EmbeddedFonts};
  for (TMainStream_Info* T : Tables)
    if (T->Stream && T->Grid) StoreItemGridWidths(*T);
}

void LayoutItemGridGroupColumns() {
  UpdateGroupCount();
  LayoutGroupColumns();
  for (TMainStream_Info* T : GroupColumnTables) {
    if (!T->Stream || !T->Grid) continue;
    FitGridToColumnOrder(*T);
    // The header rows follow the group names' lengths.
    SetupItemGridMetrics(*T);
    InvalidateTableGrid(*T);
  }
}

void SyncGroupColumnsAfterRead() {
  // The groups just read are the project's own: a name unlike the last
  // project's at the same row is no rename.
  GroupColumnsCopy.clear();
  // With the names just read as the copy, the row comparison in SyncGroupColumns finds no pair.
  // Its deleting and inserting steps still run and fit the columns to this project.
  if (TMFldStream* G = Groups())
    for (int32_t R = 0; R < G->RowCount(); ++R) GroupColumnsCopy.push_back(RowName(G, R));
  SyncGroupColumns();
  LayoutItemGridGroupColumns();
}

// ---- Change trackers ----

namespace {

// Gives -1 for a sender that isn't a field table or a field out of range, and the trackers test
// for no such type.
int32_t FieldTypeOf(TMMemStream* Sender, int32_t Field) {
  auto* F = dynamic_cast<TMFldStream*>(Sender);
  return F && Field >= 0 && Field < F->FieldCount() ? F->FieldType(Field) : -1;
}

void GroupsTracker(void*, TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t Row,
                   intptr_t) {
  if (Flags & (2 | 4 | 8 | 32)) TypesGroupsFlags.GroupsChanged = true;
  // Bit 512 comes with a changed field, and the field's type decides whether a rebuild is due. A
  // change in a type 8 field is counted but doesn't ask for one.
  if (Flags & 512) {
    const int32_t Type = FieldTypeOf(Sender, Field);
    if (Type == 0 || Type == 1 || Type == 2 || Type == 4) TypesGroupsFlags.GroupsChanged = true;
    if (Type == 8) ++TypesGroupsFlags.GroupsType8Changes;
  }
  // A group's install order reaches the rows of the item lists in it.
  if ((Flags & 512) && Info_Groups.Stream) {
    const int32_t InstIx = Info_Groups.Stream->FieldIndexByName(S("@FLD@InstIx"));
    if (Row >= 0)
      ApplyGroupInstallIndex(Row, Field);
    else if (Field >= 0 && Field == InstIx) // changes of several rows merged
      for (int32_t R = 0; R < Info_Groups.Stream->RowCount(); ++R) ApplyGroupInstallIndex(R, Field);
  }
  // Called for any notice, since TypesGroupsChanged returns at once when no flag is set. This also
  // picks up flags left by a nested call.
  if (Flags) TypesGroupsChanged();
}

// The types' side of GroupsTracker, without an install order to pass on. The field types that
// count differ: 3 does here, 1 and 4 don't.
void TypesTracker(void*, TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t, intptr_t) {
  if (Flags & (2 | 4 | 8 | 32 | 64 | 128 | 256)) TypesGroupsFlags.TypesChanged = true;
  if (Flags & 512) {
    const int32_t Type = FieldTypeOf(Sender, Field);
    if (Type == 0 || Type == 2 || Type == 3) TypesGroupsFlags.TypesChanged = true;
  }
  if (Flags) TypesGroupsChanged();
}

// Looks for the same method first, so binding twice doesn't make a tracker run twice for one
// notice.
void AddOnce(TMainStream_Info& T, TStreamHandlerProc Proc) {
  if (!T.Stream) return;
  const TStreamMethod M{Proc, nullptr};
  for (int32_t I = 0; I < T.Stream->ListenerCount(); ++I)
    if (T.Stream->Listener(I) && T.Stream->Listener(I)->Method == M) return;
  AddTableListener(T, M);
}

// Puts an empty method in the slot instead of removing it, so the other listeners keep their
// indexes while the loop runs.
void RemoveMethod(TMainStream_Info& T, TStreamHandlerProc Proc) {
  if (!T.Stream) return;
  const TStreamMethod M{Proc, nullptr};
  for (int32_t I = 0; I < T.Stream->ListenerCount(); ++I)
    if (T.Stream->Listener(I) && T.Stream->Listener(I)->Method == M)
      T.Stream->SetListener(I, TStreamMethod{});
}

// Above 0 while TypesGroupsChanged is at work, as its own writes can reach the trackers and call
// it again.
int32_t TrackerDepth = 0;

} // namespace

// A table without a stream is passed over, so this has to be called once the streams exist.
void BindTypesGroupsTrackers() {
  AddOnce(Info_Groups, GroupsTracker);
  AddOnce(Info_Types, TypesTracker);
}

void UnbindTypesGroupsTrackers() {
  RemoveMethod(Info_Groups, GroupsTracker);
  RemoveMethod(Info_Types, TypesTracker);
}

void TypesGroupsChanged() {
  if (!TypesGroupsFlags.GroupsChanged && !TypesGroupsFlags.TypesChanged) return;
  // The rebuild may write lists without notices; a nested call waits.
  if (TrackerDepth > 0) return;
  ++TrackerDepth;
  // Cleared before the work starts: a change made during the rebuild sets its flag again and is
  // handled with the next notice.
  TypesGroupsFlags.GroupsChanged = false;
  TypesGroupsFlags.TypesChanged = false;
  // The item tables' columns follow the groups, also after edits in the
  // groups grid.
  SyncGroupColumns();
  LayoutItemGridGroupColumns();
  // The lists and trees reload last, after the columns have been synced and laid out.
  if (TypesGroupsHost.ReloadGroupsLists) TypesGroupsHost.ReloadGroupsLists();
  if (TypesGroupsHost.RefreshTypesGroupsTrees) TypesGroupsHost.RefreshTypesGroupsTrees();
  --TrackerDepth;
}

// ---- Package listing ----

TPackageButtonLook PackageButtonLook(int32_t Mode) {
  // Any mode other than 2 or 3 gets the 32bit look.
  if (Mode == 3) return {S("32bit + 64bit listing"), 55};
  if (Mode == 2) return {S("64bit listing"), 54};
  return {S("32bit listing"), 53};
}

void SetBitnessListing(int32_t Mode) {
  // Keeps the two low bits and turns an empty mask into 32bit: 5 becomes 1, and 4 becomes 0 and
  // then 1.
  Mode &= 3;
  if (Mode == 0) Mode = 1;
  PackageListingMode = Mode;
  if (OnPackageButtons) OnPackageButtons(PackageButtonLook(Mode), true, false);
  // Each item list shows the rows of the package; a list whose current row
  // now shows another record brings its grid (and panel) to it.
  for (TMainStream_Info* T : GroupColumnTables) {
    if (!T->Stream) continue;
    // Mode 3 shows both kinds of rows, so the last argument switches the filter off.
    if (FilterTableView(*T, 0, Mode, Mode != 3) && T->Grid) SyncTableCurrentRow(*T);
  }
}

void ApplyPackageBitness(int32_t Mode) {
  Mode &= 3;
  // A package for both kinds leaves the current listing alone and enables the buttons for choosing
  // one.
  if (Mode == 3) {
    if (OnPackageButtons) OnPackageButtons(PackageButtonLook(PackageListingMode), true, true);
    return;
  }
  SetBitnessListing(Mode == 0 ? 1 : Mode);
  // Has to follow SetBitnessListing, which reports the new look without setting the enabled state.
  // A package of one kind leaves nothing to choose, so the buttons are disabled.
  if (OnPackageButtons) OnPackageButtons(PackageButtonLook(PackageListingMode), false, true);
}
