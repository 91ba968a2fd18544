/*
 * Fills definition tables for three trees (execution times, special system changes, setup types
 * with their groups) and answers questions about the nodes built from them. Each Make function
 * returns a fresh table. The matching Build function carries node states over from the table in
 * the TreeRef slot, puts the new one there, refreshes the tree and only then deletes the old one.
 * Columns such as tcFGL, tcFGR and tcBGL hold row numbers, ids, masks or icons, so later calls can
 * get from a node back to its project item. The types and groups tree is the involved one: group
 * lists are expanded breadth first up to a row cap, and building it can also write to the groups
 * table.
 */
#include "ui/main/navigation/UZUD_181_ItemTrees.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/navigation/UZUD_181_FolderTrees.h"
#include "ui/vcl/Controls.h"
#include "ui/vcl/TreeNT.h"

const char* const TypesGroupsCapText =
    "Groups nest too deeply to be shown whole: the tree stops here.";

namespace {

// The upper-casing is done in place on the bytes, so the length stays the same, which lets SameCi
// compare lengths first. The result serves as the key for group names in the maps and sets below.
std::string Fold(std::string_view S) {
  std::string K(S);
  if (!K.empty()) CharUpperBuffA(K.data(), static_cast<DWORD>(K.size()));
  return K;
}

bool SameCi(const Str& A, const Str& B) {
  return A.Length() == B.Length() && Fold(A.View()) == Fold(B.View());
}

Str Cut40(const Str& Text) {
  return Text.Length() > 40 ? Str(Text.View().substr(0, 40)) : Text;
}

std::string Trim(std::string_view S) {
  size_t A = 0, B = S.size();
  while (A < B && (S[A] == ' ' || S[A] == '\t')) ++A;
  while (B > A && (S[B - 1] == ' ' || S[B - 1] == '\t')) --B;
  return std::string(S.substr(A, B - A));
}

// Empty parts are kept: "A;;B" gives "A", "" and "B", and an empty text gives one empty part. The
// loop runs one step past the end so that the last part is stored too.
std::vector<std::string> SplitBy(std::string_view T, char Sep) {
  std::vector<std::string> L;
  size_t From = 0;
  for (size_t I = 0; I <= T.size(); ++I)
    if (I == T.size() || T[I] == Sep) {
      L.emplace_back(T.substr(From, I - From));
      From = I + 1;
    }
  return L;
}

// Replaces TreeRef's table by New (node states carried over by the key
// columns), frees the old one after the tree is rebuilt.
void InstallTable(TTreeNT* Tree, const TTreeRef& TreeRef, std::unique_ptr<TMFldStream> New,
                  int32_t Key, int32_t Second) {
  TMFldStream* Old = GetTreeTable(TreeRef);
  // The merge has to come before New.release(), which leaves New null. A negative Key skips it,
  // and the rebuilt tree then starts without carried-over states.
  if (Old && Key >= 0) MergeNodeStates(*Old, *New, Key, Second, -1, false);
  SetTreeTable(TreeRef, New.release());
  if (Tree) RefreshTreeFromSlot(Tree, TreeRef, true);
  delete Old;
}

// Gives 0 for a table without rows, so a caller that adds 1 starts at id 1.
int32_t MaxNodeId(const TMFldStream& T) {
  int32_t M = 0;
  for (int32_t R = 0, N = T.RowCount(); R < N; ++R) M = std::max(M, T.GetInteger(tcNodeId, R));
  return M;
}

// Mask in the high half, id in the low half: (0x20, 7) becomes 0x2000000007. The casts to uint32_t
// stop a negative id from sign-extending over the mask.
uint64_t PairKey(int32_t A, int32_t B) {
  return (uint64_t(uint32_t(A)) << 32) | uint32_t(B);
}

} // namespace

// ---- Execution times ----

std::unique_ptr<TMFldStream> MakeExecutionTimesTable(const TMainStream_Info& Execs,
                                                     const Str& PopupName) {
  auto T = CreateTreeDefinitionTable();
  ParseTreeDefinition(*T, BuiltinExtraText(btExecutionTime));
  // Mask -> first time row; (mask, id) pairs present: both indexed, so each
  // execution costs no scan of the rows made so far.
  std::unordered_map<int32_t, int32_t> TimeRow;
  std::unordered_set<uint64_t> Present;
  Present.reserve(size_t(T->RowCount()) + (Execs.Stream ? size_t(Execs.Stream->RowCount()) : 0));
  for (int32_t R = 0, N = T->RowCount(); R < N; ++R) {
    // With emplace the first row of a mask wins, so executions hang under that one if a mask
    // occurs twice.
    TimeRow.emplace(T->GetInteger(tcBGL, R), R);
    Present.insert(PairKey(T->GetInteger(tcBGL, R), T->GetInteger(tcFGR, R)));
    T->SetInteger(tcType, R, ttExecution);
    T->SetString(tcPopUp, R, PopupName);
  }
  // New ids start above the highest built-in one, so an added execution cannot share an id with a
  // time row that others refer to as their parent.
  int32_t NextId = MaxNodeId(*T) + 1;
  if (Execs.Stream) {
    const TMFldStream& E = *Execs.Stream;
    const int32_t FId = E.FieldIndexByName(Str("@FLD@FileExecId")),
                  FTime = E.FieldIndexByName(Str("@FLD@ExecTimeI")),
                  FText = E.FieldIndexByName(Str("@FLD@LinkLinked"));
    if (FId >= 0 && FTime >= 0) {
      for (int32_t R = 0, N = E.RowCount(); R < N; ++R) {
        const int32_t Id = E.GetInteger(FId, R);
        if (!Id) continue;
        const int32_t Mask = E.GetInteger(FTime, R);
        auto It = TimeRow.find(Mask);
        // An execution is shown only if its mask equals that of a time row exactly; masks are not
        // tested bit by bit. The insert also drops a second execution with the same mask and id.
        if (It == TimeRow.end() || !Present.insert(PairKey(Mask, Id)).second) continue;
        const Str Text = FText >= 0 ? E.GetString(FText, R) : Str();
        const int32_t Row = AppendTreeRow(*T);
        T->SetString(tcFolderZUD, Row, Text);
        T->SetString(tcTitleL, Row, Text);
        T->SetString(tcTreeS, Row, Text);
        T->SetString(tcTreeSAlt, Row, Cut40(Text));
        // tcFGL keeps the row in the executions table, which shifts when rows are added or removed
        // there. The id in tcFGR does not depend on the position, so the state merge and the
        // look-ups go by mask and id instead.
        T->SetInteger(tcFGL, Row, R);
        T->SetInteger(tcFGR, Row, Id);
        T->SetInteger(tcBGL, Row, Mask);
        T->SetInteger(tcNodeRef, Row, T->GetInteger(tcNodeId, It->second));
        T->SetInteger(tcNodeId, Row, NextId++);
        T->SetInteger(tcType, Row, ttExecution);
        T->SetString(tcPopUp, Row, PopupName);
      }
    }
  }
  return T;
}

void BuildExecutionTimesTree(TTreeNT* Tree, const TTreeRef& TreeRef, const Str& PopupName) {
  InstallTable(Tree, TreeRef, MakeExecutionTimesTable(Info_Executions, PopupName), tcBGL, tcFGR);
}

// Writes the same four text columns as MakeExecutionTimesTable and must stay in step with it. The
// loop does not stop at the first match, because one id may stand under several masks. A row's
// live node is renamed directly, so no rebuild is needed.
void SetExecutionLinkText(TMFldStream& Table, int32_t ExecutionId, const Str& Text) {
  for (int32_t R = 0, N = Table.RowCount(); R < N; ++R) {
    if (Table.GetInteger(tcFGR, R) != ExecutionId) continue;
    Table.SetString(tcFolderZUD, R, Text);
    Table.SetString(tcTitleL, R, Text);
    Table.SetString(tcTreeS, R, Text);
    Table.SetString(tcTreeSAlt, R, Cut40(Text));
    if (TTreeNTNode* Node = NodeOfRow(&Table, R)) Node->SetText(Text);
  }
}

int32_t FindExecutionTimeRow(const TMFldStream& Table, int32_t TimeMask, int32_t ExecutionId) {
  // The id counts only if the mask has one of the bits 0x6060 and the id is not 0. Mask 0x20 with
  // id 7 needs a row holding both; mask 0x01 with id 7 takes the first row of mask 0x01.
  const bool ById = (TimeMask & 0x6060) && ExecutionId;
  for (int32_t R = 0, N = Table.RowCount(); R < N; ++R)
    if (Table.GetInteger(tcBGL, R) == TimeMask &&
        (!ById || Table.GetInteger(tcFGR, R) == ExecutionId))
      return R;
  return -1;
}

// True means the selection really moved; a missing table or node, or a node already selected,
// gives false and leaves the selection alone.
bool SelectExecutionTimeNode(int32_t TimeMask, int32_t ExecutionId, const TTreeRef& TreeRef) {
  const TMFldStream* T = GetTreeTable(TreeRef);
  if (!T) return false;
  TTreeNTNode* N = NodeOfRow(T, FindExecutionTimeRow(*T, TimeMask, ExecutionId));
  if (!N || !N->Tree() || N->Tree()->Selected() == N) return false;
  N->Tree()->ClearSelection();
  N->Tree()->SetSelected(N);
  return true;
}

// ---- Special system changes ----

std::unique_ptr<TMFldStream> MakeSpecialChangesTable(const Str& PopupName) {
  auto T = CreateTreeDefinitionTable();
  ParseTreeDefinition(*T, BuiltinExtraText(btSpecialChanges));
  for (int32_t R = 0, N = T->RowCount(); R < N; ++R) {
    const Str Kind = T->GetString(tcTitleL, R);
    T->SetInteger(tcType, R, ttSpecialChange);
    // The code in tcFGL is derived from the built-in title, so changing one of these two titles in
    // the definition text would turn its code into 0.
    T->SetInteger(tcFGL, R,
                  SameCi(Kind, Str("Environment variables")) ? 1
                  : SameCi(Kind, Str("File types"))          ? 2
                                                             : 0);
    T->SetString(tcFolderZUD, R, Kind);
    T->SetString(tcPopUp, R, PopupName);
  }
  return T;
}

void BuildSpecialChangesTree(TTreeNT* Tree, const TTreeRef& TreeRef, const Str& PopupName) {
  // Titles are the key here, since tcFGL is 0 for every kind but two and could not tell the rows
  // apart.
  InstallTable(Tree, TreeRef, MakeSpecialChangesTable(PopupName), tcTitleL, -1);
}

// ---- Setup types and groups ----

namespace {

constexpr int32_t FlagTypeRow = 0x20000000;
constexpr int32_t KindType = 2, KindGroup = 4, KindPlaced = 0x40004;

// One tree row before it is written out. Parent is an index into FRows, -1 at the top level.
// ItemRow is the row in the types or groups table; for a group listed by another row, its marks
// are added from bit 16 up.
struct TTGRow {
  Str Name, Desc, Keys, Section;
  int32_t Icon = 0, Kind = 0, ItemRow = 0, Parent = -1;
};

// Collects rows in FRows first and writes the table at the end, so parents can be named by index.
// A parent is added before its children and rows are never removed or reordered, which keeps those
// indexes valid. The collected state is not reset, so an object serves for one Build.
class TTypesGroupsBuilder {
public:
  TTypesGroupsBuilder(TMFldStream* Types, TMFldStream* Groups, const Str& Popup)
      : FTypes(Types), FGroups(Groups), FPopup(Popup) {}

  // Places rows in a fixed order: "Fixed" with the first group, the named types, the groups
  // reached through lists, then the remaining groups. The last step relies on FPlaced being
  // complete, so it has to follow the expansion. A null table counts as empty; with both null only
  // the "Fixed" row results.
  std::unique_ptr<TMFldStream> Build(bool& Capped) {
    const TMFldStream* G = FGroups;
    const TMFldStream* Ty = FTypes;
    const int32_t GName = G ? G->FieldIndexByName(Str("Name")) : -1;
    const int32_t GDesc = G ? G->FieldIndexByName(Str("Desc")) : -1;
    const int32_t GKeys = G ? G->FieldIndexByName(Str("BGroups")) : -1;
    const int32_t GFix = G ? G->FieldIndexByName(Str("Fix")) : -1;
    const int32_t GroupCount = GName >= 0 ? G->RowCount() : 0;
    for (int32_t R = 0; R < GroupCount; ++R) {
      const std::string K = Fold(G->GetString(GName, R).View());
      // Of several groups with the same name in any case, the first row is the one that lists
      // refer to.
      if (!K.empty()) FGroupRow.emplace(K, R);
    }
    const int32_t Fixed = Add(
        {Str("Fixed"), Str("Always installed groups"), Str(), Str("Fixed"), 1, KindType, -1, -1});
    int32_t FirstGroup = -1;
    if (GroupCount > 0)
      FirstGroup = AddGroup(0, Fixed, 9, KindGroup, 0, G->GetString(GName, 0),
                            GDesc >= 0 ? G->GetString(GDesc, 0) : Str(),
                            GKeys >= 0 ? G->GetString(GKeys, 0) : Str());
    const int32_t TName = Ty ? Ty->FieldIndexByName(Str("Name")) : -1;
    const int32_t TDesc = Ty ? Ty->FieldIndexByName(Str("Desc")) : -1;
    const int32_t TKeys = Ty ? Ty->FieldIndexByName(Str("BGroups")) : -1;
    int32_t TypeCount = 0;
    std::deque<int32_t> Queue;
    if (TName >= 0)
      for (int32_t R = 0; R < Ty->RowCount(); ++R) {
        const Str Name = Ty->GetString(TName, R);
        if (Name.Empty()) continue;
        ++TypeCount;
        // Once the cap is hit Add returns -1, which lands in the queue. It is never used as an
        // index, because FCapped then keeps the loop below from running.
        Queue.push_back(
            Add({Name, TDesc >= 0 ? Ty->GetString(TDesc, R) : Str(),
                 TKeys >= 0 ? Ty->GetString(TKeys, R) : Str(), Name, 0, KindType, R, -1}));
      }
    if (FirstGroup >= 0) Queue.push_back(FirstGroup);
    // Every row that stands for a type or group gets its listed groups as
    // children, each new row in turn; a group already on a row's chain is
    // not nested again, so a group list naming itself (or a cycle) ends.
    while (!Queue.empty() && !FCapped) {
      const int32_t R = Queue.front();
      Queue.pop_front();
      // Taken as a copy: adding children grows FRows, which may move its rows while the list is
      // still being split.
      const Str Keys = FRows[size_t(R)].Keys;
      if (Keys.Empty()) continue;
      std::unordered_set<std::string> Had;
      for (const std::string& Raw : SplitBy(Keys.View(), ';')) {
        std::string Name = Trim(Raw);
        int32_t Marks = 0;
        while (Marks < 2 && !Name.empty() && Name[0] == '?') {
          Name.erase(0, 1);
          ++Marks;
        }
        // The lists the types and groups page writes carry the marks after
        // the name ("A?", "A??").
        while (Marks < 2 && !Name.empty() && Name.back() == '?') {
          Name.pop_back();
          ++Marks;
        }
        const std::string K = Fold(Name);
        auto It = FGroupRow.find(K);
        // Unknown names are skipped, and a group listed twice by one row appears once, with the
        // marks of its first mention: "A;A?" gives A without marks. The same group may still
        // appear under other parents.
        if (It == FGroupRow.end() || !Had.insert(K).second || OnChain(R, K)) continue;
        const int32_t GR = It->second;
        const int32_t C = AddGroup(GR, R, 3 + Marks, KindGroup, GR + Marks * 65536, Str(Name),
                                   GDesc >= 0 ? G->GetString(GDesc, GR) : Str(),
                                   GKeys >= 0 ? G->GetString(GKeys, GR) : Str());
        if (C < 0) break;
        Queue.push_back(C);
      }
    }
    // Every other group: fixed ones under "Fixed", those no list reached
    // under "Unchained" (or "Fixed" without types).
    int32_t Unchained = -1;
    // Starts at 1 because group row 0 was already put under "Fixed" above.
    for (int32_t R = 1; R < GroupCount && !FCapped; ++R) {
      const Str Name = G->GetString(GName, R);
      if (Name.Empty()) continue;
      const std::string K = Fold(Name.View());
      const bool Fix = GFix >= 0 && G->GetBoolean(GFix, R);
      const bool InTree = FPlaced.count(K) > 0;
      // A fixed group gets its row under "Fixed" even if some list has already placed it, so it
      // can appear more than once.
      if (!Fix && InTree) continue;
      // This changes the project's groups table, not just the tree: a group placed here loses its
      // own list. Rows made during the expansion hold copies of the lists and keep theirs.
      ClearKeys(R, GKeys);
      int32_t Parent = Fixed, Icon = Fix ? 9 : 10;
      if (!Fix && TypeCount > 0) {
        // The heading is made when the first group needs it, so a tree whose groups are all placed
        // has no empty "Unchained" row.
        if (Unchained < 0)
          Unchained = Add({Str("Unchained"), Str("Never installed groups"), Str(), Str("Unchained"),
                           2, KindType, int32_t(0xC0000000), -1});
        if (Unchained < 0) break;
        Parent = Unchained;
        Icon = 8;
      }
      AddGroup(R, Parent, Icon, KindPlaced, R, Name, GDesc >= 0 ? G->GetString(GDesc, R) : Str(),
               Str());
    }
    Capped = FCapped;
    return Write();
  }

private:
  // The cap bounds the total number of rows. It is needed even without cycles, as a group is
  // expanded again under each parent: if every level lists two groups that both list the next two,
  // the rows double per level. Callers must expect -1.
  int32_t Add(TTGRow Row) {
    if (static_cast<int32_t>(FRows.size()) >= TypesGroupsRowCap) {
      FCapped = true;
      return -1;
    }
    FRows.push_back(std::move(Row));
    return static_cast<int32_t>(FRows.size()) - 1;
  }
  int32_t AddGroup(int32_t GroupRow, int32_t Parent, int32_t Icon, int32_t Kind, int32_t ItemRow,
                   const Str& Name, const Str& Desc, const Str& Keys) {
    (void)GroupRow;
    // Builds the path from the parent's, for example "Fixed;Base" for a group Base under "Fixed".
    // Parent must therefore be a valid index, not -1.
    const Str Section = FRows[size_t(Parent)].Section + ";" + Name;
    const int32_t R = Add({Name, Desc, Keys, Section, Icon, Kind, ItemRow, Parent});
    if (R >= 0) FPlaced.insert(Fold(Name.View()));
    return R;
  }
  // The group is the row itself or one of its ancestors.
  bool OnChain(int32_t R, const std::string& K) const {
    // Goes by name and not by row, since each nesting of a group is a row of its own. This check
    // is what ends a cycle: with A listing B and B listing A, the chain stops at A, B.
    for (int32_t P = R; P >= 0; P = FRows[size_t(P)].Parent)
      if (Fold(FRows[size_t(P)].Name.View()) == K) return true;
    return false;
  }
  void ClearKeys(int32_t Row, int32_t Field) {
    TMFldStream* G = FGroups;
    if (!G || Field < 0 || G->GetString(Field, Row).Empty()) return;
    // Silent updating is on for just this write, and a list that is already empty is left
    // untouched.
    G->SetUpdatingSilent(true);
    G->SetString(Field, Row, Str());
    G->SetUpdatingSilent(false);
  }
  std::unique_ptr<TMFldStream> Write() {
    auto T = CreateTreeDefinitionTable();
    for (size_t I = 0; I < FRows.size(); ++I) {
      const TTGRow& W = FRows[I];
      const int32_t R = AppendTreeRow(*T);
      T->SetInteger(tcType, R, W.Kind);
      // Types and headings get the flag added, so type row 3 (0x20000003) and group row 3 have
      // different values. BuildTypesGroupsTree matches node states by this column and needs them
      // distinct.
      T->SetInteger(tcFGL, R, (W.Kind & 0x2) ? W.ItemRow + FlagTypeRow : W.ItemRow);
      T->SetString(tcTitleL, R, W.Name);
      T->SetString(tcTitle, R, W.Name);
      T->SetString(tcSection, R, W.Section);
      T->SetString(tcTreeS, R, W.Name + "          " + W.Desc);
      T->SetString(tcTitleR, R, W.Desc);
      T->SetString(tcExtra, R, W.Keys);
      // Ids are the row number plus 1, leaving 0 in tcNodeRef to mean no parent: a child of row 0
      // gets tcNodeRef 1 and tcNodeRefRealIx 0. This holds only while table rows and FRows run in
      // step.
      T->SetInteger(tcNodeId, R, R + 1);
      T->SetInteger(tcNodeRef, R, W.Parent >= 0 ? W.Parent + 1 : 0);
      T->SetInteger(tcNodeRefRealIx, R, W.Parent);
      T->SetInteger(tcNodeMode, R, 0);
      T->SetInteger(tcBGR, R, FolderTreeIcons.GroupsIcons);
      T->SetInteger(tcBGL, R, W.Icon);
      T->SetString(tcPopUp, R, FPopup);
    }
    if (FCapped) {
      // The notice comes on top of the cap. Its -1 values keep GetTypeGroupNodeInfo from taking it
      // for a type or group.
      const int32_t R = AppendTreeRow(*T);
      T->SetString(tcTreeS, R, Str(TypesGroupsCapText));
      T->SetInteger(tcFGL, R, -1);
      T->SetInteger(tcNodeId, R, R + 1);
      T->SetInteger(tcNodeRefRealIx, R, -1);
      T->SetInteger(tcBGL, R, -1);
    }
    return T;
  }

  TMFldStream *FTypes, *FGroups;
  // Menu name given to each collected row; the notice row does not get it.
  Str FPopup;
  std::vector<TTGRow> FRows;
  // FGroupRow maps a folded group name to its row in the groups table; FPlaced holds the folded
  // names of groups that already have a tree row. Both need Fold on insert and on look-up.
  std::unordered_map<std::string, int32_t> FGroupRow;
  std::unordered_set<std::string> FPlaced;
  bool FCapped = false;
};

} // namespace

// Groups is not const because the build may clear group lists in it. Capped may be null if the
// caller does not care whether rows were left out.
std::unique_ptr<TMFldStream> MakeTypesGroupsTable(TMFldStream* Types, TMFldStream* Groups,
                                                  bool* Capped, const Str& Popup) {
  bool C = false;
  auto T = TTypesGroupsBuilder(Types, Groups, Popup).Build(C);
  if (Capped) *Capped = C;
  return T;
}

void BuildTypesGroupsTree(TTreeNT* Tree, const TTreeRef& TreeRef, TMainStream_Info& Types,
                          TMainStream_Info& Groups, const Str& Popup) {
  BuildTypesGroupsTree(Tree, TreeRef, Types.Stream.get(), Groups.Stream.get(), Popup);
}

void BuildTypesGroupsTree(TTreeNT* Tree, const TTreeRef& TreeRef, TMFldStream* Types,
                          TMFldStream* Groups, const Str& Popup) {
  TMFldStream* Old = GetTreeTable(TreeRef);
  auto New = MakeTypesGroupsTable(Types, Groups, nullptr, Popup);
  // States are matched by item row and marks, not by name, so renaming a group does not change its
  // key, while moving it to another row does.
  if (Old) MergeNodeStates(*Old, *New, tcFGL, -1, -1, false);
  SetTreeTable(TreeRef, New.release());
  if (Tree) RefreshTreeFromSlot(Tree, TreeRef, true, true);
  delete Old;
}

// Decodes what TTypesGroupsBuilder::Write stored. The result is true only for a node that stands
// for a type or group row; for headings and the notice it is false, though Info is still filled
// in.
bool GetTypeGroupNodeInfo(TTreeNTNode* Node, TTypeGroupNodeInfo& Info, bool UseParent) {
  Info = TTypeGroupNodeInfo();
  if (UseParent && Node) Node = Node->Parent();
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0) return false;
  const TMFldStream& T = *NR.Table;
  Info.Node = Node;
  Info.Table = NR.Table;
  Info.Row = NR.Row;
  Info.FGL = T.GetInteger(tcFGL, NR.Row);
  Info.Type = T.GetInteger(tcType, NR.Row);
  Info.Icon = T.GetInteger(tcBGL, NR.Row);
  Info.NodeRef = T.GetInteger(tcNodeRef, NR.Row);
  // The low word is read as signed: the "Fixed" heading holds -1 + 0x20000000 = 0x1FFFFFFF, whose
  // low word gives -1, no item. Item rows are thus recognised up to 32767.
  const int32_t Low = static_cast<int16_t>(Info.FGL & 0xFFFF);
  const bool IsType = Info.Icon == 0 && (Info.Type & 0x2);
  const bool IsGroup = Info.Icon >= 3 && Info.Icon <= 10;
  Info.ItemRow = (IsType || IsGroup) && Low >= 0 ? Low : -1;
  if (IsGroup && !(Info.Type & 0x40000)) Info.Marks = (Info.FGL >> 16) & 3;
  // Exactly one of the bits 1 to 16 is set, from the icon: type, under "Fixed" (9), placed without
  // any types (10), under "Unchained" (8), or anything else, such as a group nested through a
  // list.
  if (IsType)
    Info.Kind |= 1;
  else if (Info.Icon == 9)
    Info.Kind |= 2;
  else if (Info.Icon == 10)
    Info.Kind |= 4;
  else if (Info.Icon == 8)
    Info.Kind |= 8;
  else
    Info.Kind |= 16;
  if (Info.ItemRow >= 0) {
    Info.Kind |= 0x20;
    Info.ItemTable = IsType ? &Info_Types : &Info_Groups;
    // 0x40 marks the first group, the one the builder puts under "Fixed" whatever its Fix field
    // says.
    if (!IsType && Info.ItemRow == 0) Info.Kind |= 0x40;
    if (!IsType && Info_Groups.Stream) {
      const int32_t F = Info_Groups.Stream->FieldIndexByName(Str("@FLD@Mode"));
      if (F >= 0 && Info.ItemRow < Info_Groups.Stream->RowCount() &&
          (Info_Groups.Stream->GetInteger(F, Info.ItemRow) & 1))
        Info.Kind |= 0x80;
    }
  }
  return Info.ItemRow >= 0;
}

// Root gets the title of the topmost node, Names the group names joined by ";", each once
// regardless of case. Flag 8 starts at the top instead of at Node, flag 4 leaves out icons 5, 7
// and 8, and flag 2 stops at the first named groups. Flags 0 fills in Root alone.
void CollectGroupNames(TTreeNTNode* Node, int32_t Flags, Str& Root, Str& Names) {
  Root = Names = Str();
  if (!Node) return;
  TTreeNTNode* Top = Node;
  while (Top->Parent()) Top = Top->Parent();
  Root = NodeString(Top, tcTitleL);
  if (Flags == 0) return;
  TTreeNTNode* Start = (Flags & 8) ? Top : Node;
  auto IconOf = [](const TTreeNTNode* N) { return NodeInteger(N, tcBGL); };
  const int32_t StartIcon = IconOf(Start);
  // From a type or heading flag 2 is dropped, so its whole subtree is collected. Flag 4 then
  // survives only together with flag 8.
  if (StartIcon < 3 || StartIcon > 10) {
    Flags &= ~2;
    if (!(Flags & 8)) Flags &= ~4;
  }
  std::unordered_set<std::string> Seen;
  std::string Out;
  // The node's name when it counts; true when one was taken.
  auto Take = [&](const TTreeNTNode* N) {
    const int32_t Icon = IconOf(N);
    if (Icon < 3 || Icon > 10) return false;
    if ((Flags & 4) && (Icon == 5 || Icon == 7 || Icon == 8)) return false;
    const Str Name = NodeString(N, tcTitleL);
    if (Name.Empty()) return false;
    if (Seen.insert(Fold(Name.View())).second) {
      if (!Out.empty()) Out += ';';
      Out += Name.View();
    }
    return true;
  };
  // Depth first without recursion; with flag 2 a level stops at the first
  // node that gave a name.
  std::vector<TTreeNTNode*> Stack{Start};
  while (!Stack.empty()) {
    TTreeNTNode* N = Stack.back();
    Stack.pop_back();
    const bool Took = Take(N);
    // With flag 2 a named group hides its subgroups. Starting on such a group gives just its own
    // name, unless flag 4 rejects it and the search goes on among its children.
    if ((Flags & 2) && Took) continue;
    std::vector<TTreeNTNode*> Kids;
    for (TTreeNTNode* C = N->GetFirstChild(); C; C = C->GetNextSibling()) Kids.push_back(C);
    if (Flags & 2) {
      // Only the children before and at the first named one.
      size_t Stop = Kids.size();
      for (size_t I = 0; I < Kids.size(); ++I) {
        const int32_t Icon = IconOf(Kids[I]);
        if (Icon >= 3 && Icon <= 10 && !NodeString(Kids[I], tcTitleL).Empty()) {
          Stop = I + 1;
          break;
        }
      }
      Kids.resize(Stop);
    }
    // Pushed in reverse so that the first child is popped first and the names come out in tree
    // order.
    for (size_t I = Kids.size(); I-- > 0;) Stack.push_back(Kids[I]);
  }
  Names = Str(Out);
}

// Searches slot 37 before 38 and uses the first row with that title that has a node; matching rows
// without one are passed over. If none is found, Root and Names stay empty.
bool CollectGroupNamesByName(const Str& GroupName, int32_t Flags, Str& Root, Str& Names) {
  Root = Names = Str();
  for (const int32_t Slot : {37, 38}) {
    const TMFldStream* T = GetTreeTable(TTreeRef(Slot));
    if (!T) continue;
    for (int32_t R = 0, N = T->RowCount(); R < N; ++R)
      if (SameCi(T->GetString(tcTitleL, R), GroupName))
        if (TTreeNTNode* Node = NodeOfRow(T, R)) {
          CollectGroupNames(Node, Flags, Root, Names);
          return true;
        }
  }
  return false;
}
