#include "ui/main/items/UZUD_181_ItemChanges.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Item.h"

TItemChangeHost ItemChangeHost;

void ResetItemChangeHost() {
  ItemChangeHost = TItemChangeHost{};
}

bool NewExecutionDialog(const Str& Caption) {
  return ShowExecutionProperties(nullptr, &EditTable, 0, Caption, 0,
                                 TPropertySet{1, 2, 3, 4, 7, 9, 12, 13, 14, 22, 24, 29, 30, 41, 56});
}

void RowChangeCommon(TMainStream_Info& T, uint32_t Flags, bool Refilter) {
  TMainStream_Info_Selection& V = T.Views[0];
  if ((Flags & 0x1c4) || Refilter) V.Filter.FilterDirty = true;
  if (V.Filter.FilterDirty || ((Flags & scDeleted) && IsViewFilterActive(T, 0)))
    RebuildViewIfNeeded(T, 0, Flags | scViewChanged);
  // The grid handler (the last listener) follows with the row count.
}

namespace {

ZSTR_CONST(kFileOut, "@FLD@FileOut")
ZSTR_CONST(kFullOutPathOld, "@FLD@FullOutPathOld")
ZSTR_CONST(kStrings, "@FLD@Strings")
ZSTR_CONST(kExecArgs, "@FLD@ExecArgs")
ZSTR_CONST(kExecPath, "@FLD@ExecPath")
ZSTR_CONST(kExecWait, "@FLD@ExecWait")
ZSTR_CONST(kExecSelected, "@FLD@ExecSelected")
ZSTR_CONST(kExecTimeI, "@FLD@ExecTimeI")
ZSTR_CONST(kExecTimeS, "@FLD@ExecTimeS")
ZSTR_CONST(kInstIx, "@FLD@InstIx")
ZSTR_CONST(kIcon, "@FLD@Icon")
ZSTR_CONST(kRegValData, "@FLD@RegValData")
ZSTR_CONST(kINIValData, "@FLD@INIValData")
ZSTR_CONST(kSysChgS1, "@FLD@SysChgS1")
ZSTR_CONST(kTypeI, "@FLD@TypeI")
ZSTR_CONST(kTypeS, "@FLD@TypeS")
ZSTR_CONST(kDisplayName, "@FLD@DisplayName")

using gridfields::FieldIndex;

// The seven lists in the order of their handlers here.
enum : int32_t {
  clFiles,
  clTempFiles,
  clLinks,
  clRegs,
  clExecutions,
  clIniEntries,
  clSpecialSystemChanges,
  clListCount
};
// Their kinds as the other item-list units number them.
constexpr int32_t kListKinds[clListCount] = {
    ilFiles, ilTempFiles, ilLinks, ilRegs, ilExecutions, ilIniEntries, ilSpecialSystemChanges};
int32_t IndexOfKind(int32_t Kind) {
  for (int32_t I = 0; I < clListCount; ++I)
    if (kListKinds[I] == Kind) return I;
  return -1;
}

// The page of each list's properties panel.
constexpr int32_t kListPage[clListCount] = {100, 101, 102, 103, 105, 104, 501};

int32_t IntegerOfRecord(const TMFldStream& T, int32_t Field, int32_t Rec);

// ---- The index of full output paths (files and temporary files) ----
// Full output path (letter case folded) -> the records that produce it.
// Record numbers go stale when records are removed or inserted before
// others: every hit is checked against the record and a stale index is
// built anew, once, on its next use.
struct TPathIndex {
  bool Valid = false;
  std::unordered_map<std::string, std::vector<int32_t>> Buckets;
  std::vector<std::string> KeyOf; // per record
  std::vector<int32_t> PosOf;     // per record: its place in its bucket
  int32_t Rebuilds = 0;
  int64_t Visits = 0; // bucket entries looked at by the regrouping

  // Cheap when already invalid: each of many deletions calls it.
  void Invalidate() {
    if (!Valid) return;
    Valid = false;
    std::unordered_map<std::string, std::vector<int32_t>>().swap(Buckets);
    std::vector<std::string>().swap(KeyOf);
    std::vector<int32_t>().swap(PosOf);
  }
};

std::string FoldPath(const Str& Path) {
  std::string k(Path.View());
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return k;
}

std::string RecordPathKey(const TMFldStream& T, int32_t FullField, int32_t Rec) {
  TCellInfo Info;
  if (FullField < 0 || !T.GetCellInfo(FullField, Rec, Info) || !Info.Cell) return std::string();
  return FoldPath(*reinterpret_cast<const Str*>(Info.Cell));
}

void BuildPathIndex(TPathIndex& X, const TMFldStream& T) {
  X.Invalidate();
  const int32_t full = T.FieldIndexByName(gridfields::kFullOutPath());
  const int32_t n = T.RecordCount();
  X.KeyOf.resize(size_t(n));
  X.PosOf.assign(size_t(n), -1);
  for (int32_t r = 0; r < n; ++r) {
    X.KeyOf[size_t(r)] = RecordPathKey(T, full, r);
    if (X.KeyOf[size_t(r)].empty()) continue;
    auto& V = X.Buckets[X.KeyOf[size_t(r)]];
    X.PosOf[size_t(r)] = int32_t(V.size());
    V.push_back(r);
  }
  X.Valid = true;
  ++X.Rebuilds;
}

// Record Rec now produces Key. A crowded path loses a record in one step:
// the bucket's last record takes its place.
void IndexSetKey(TPathIndex& X, int32_t Rec, const std::string& Key) {
  if (!X.Valid || Rec < 0) return;
  if (size_t(Rec) >= X.KeyOf.size()) {
    X.KeyOf.resize(size_t(Rec) + 1);
    X.PosOf.resize(size_t(Rec) + 1, -1);
  }
  std::string& Old = X.KeyOf[size_t(Rec)];
  if (Old == Key) return;
  if (!Old.empty()) {
    auto It = X.Buckets.find(Old);
    const int32_t At = X.PosOf[size_t(Rec)];
    if (It != X.Buckets.end()) {
      auto& V = It->second;
      if (At >= 0 && size_t(At) < V.size() && V[size_t(At)] == Rec) {
        const int32_t Last = V.back();
        V[size_t(At)] = Last;
        if (Last >= 0 && size_t(Last) < X.PosOf.size()) X.PosOf[size_t(Last)] = At;
        V.pop_back();
      }
      if (V.empty()) X.Buckets.erase(It);
    }
  }
  Old = Key;
  X.PosOf[size_t(Rec)] = -1;
  if (!Key.empty()) {
    auto& V = X.Buckets[Key];
    X.PosOf[size_t(Rec)] = int32_t(V.size());
    V.push_back(Rec);
  }
}

// The group id of the other records producing Key (Rec aside): the first
// one carried, walking no further than that record. Others is set when
// they carry none (then every one of them is listed).
int32_t IndexGroupId(TPathIndex& X, const TMFldStream& T, int32_t Rec, const std::string& Key,
                     int32_t IdField, std::vector<int32_t>& Others) {
  Others.clear();
  if (Key.empty()) return 0;
  const int32_t full = T.FieldIndexByName(gridfields::kFullOutPath());
  for (int32_t Pass = 0; Pass < 2; ++Pass) {
    if (!X.Valid) BuildPathIndex(X, T);
    Others.clear();
    bool Stale = false;
    auto It = X.Buckets.find(Key);
    if (It != X.Buckets.end())
      for (int32_t R : It->second) {
        if (R == Rec) continue;
        ++X.Visits;
        if (!T.IsValidRecord(R) || RecordPathKey(T, full, R) != Key) {
          Stale = true;
          break;
        }
        if (const int32_t Id = IntegerOfRecord(T, IdField, R)) {
          Others.clear();
          return Id;
        }
        Others.push_back(R);
      }
    if (!Stale) return 0;
    X.Invalidate();
  }
  return 0;
}

// ---- Per-list state ----
struct TListState {
  int32_t Kind = 0;
  // While a handler of the list runs, the list's own writes are told again
  // to the table handler: they wait (Pending) and are handled once it ends.
  int32_t Depth = 0;
  uint32_t Pending = 0;
  // The per-row handler that held listener 0 before this one (a view
  // handler of the lists): still called, first.
  TStreamMethod Chained;
  bool Refilter = false; // a record change asked for the view's re-filtering
  // A merged change may have moved rows to other folders: the tree marks
  // follow with the table handler.
  bool FolderMarksStale = false;
  TPathIndex Paths;
};
TListState ListStates[clListCount];

TMainStream_Info* const kTables[clListCount] = {
    &Info_Files,      &Info_TempFiles,           &Info_Links, &Info_Regs, &Info_Executions,
    &Info_IniEntries, &Info_SpecialSystemChanges};

bool IsGroupColumn(const TMFldStream& T, int32_t Field) {
  int32_t First = -1;
  const int32_t N = GroupColumnCount(T, &First);
  return Field >= 0 && First >= 0 && Field >= First && Field < First + N;
}

int32_t IntegerOfRecord(const TMFldStream& T, int32_t Field, int32_t Rec) {
  TCellInfo Info;
  if (Field < 0 || !T.GetCellInfo(Field, Rec, Info) || !Info.Cell) return 0;
  return *reinterpret_cast<const int32_t*>(Info.Cell);
}

// Ids are bookkeeping: written into the cell without a notification.
void SetIntegerOfRecord(TMFldStream& T, int32_t Field, int32_t Rec, int32_t Value) {
  TCellInfo Info;
  if (Field < 0 || !T.GetCellInfo(Field, Rec, Info) || !Info.Cell) return;
  *reinterpret_cast<int32_t*>(Info.Cell) = Value;
}

void MarkPanelRowStale(int32_t Kind, int32_t Row) {
  if (TPropertiesPanel* P = PanelForPage(kListPage[Kind])) MarkStaleIfSelected(P, Row);
}

// The row's group install index follows, the view is filtered again when
// it filters by groups, and a panel showing the row reloads its groups.
void GroupColumnChanged(int32_t Kind, int32_t Row, int32_t Field) {
  TMainStream_Info& T = *kTables[Kind];
  GroupMembershipChanged(T, Row, Field);
  if (T.Views[0].Filter.GroupFilterOn) ListStates[Kind].Refilter = true;
  MarkPanelRowStale(Kind, Row);
  // The list's panel shows the row's groups as they are now.
  if (auto* P = dynamic_cast<TPropertiesPanel_ITEM*>(PanelForPage(kListPage[Kind])))
    P->RefreshGroupsIfSelected(Row);
}

// A row moved to another folder takes that folder's install index.
void FolderOfRowChanged(int32_t Kind, TMainStream_Info& T, int32_t Row, int32_t Field) {
  TMainStream_Info* Folders = Kind == clFiles       ? &Info_FilesFolders
                              : Kind == clTempFiles ? &Info_TempFilesFolders
                              : Kind == clLinks     ? &Info_LinksFolders
                              : Kind == clRegs      ? &Info_RegsFolders
                                                    : nullptr;
  if (!Folders) return;
  const Str& Name = Kind == clRegs ? gridfields::kRegKey() : gridfields::kFileDir();
  if (Field < 0 || Field == FieldIndex(T, Name))
    LookupFolderInstallIndex(T, *Folders, Name, Row);
}

// ---- Record-change handlers ----

// Slot-0 regrouping of a file record whose full output path was recomputed.
void RegroupOutputPath(TListState& S, TMainStream_Info& T, int32_t Rec) {
  TMFldStream& t = *T.Stream;
  const int32_t full = FieldIndex(T, gridfields::kFullOutPath());
  const int32_t idf = gridfields::SlotFieldIndex(T, 0);
  if (full < 0 || idf < 0) return;
  const std::string Key = RecordPathKey(t, full, Rec);
  IndexSetKey(S.Paths, Rec, Key);
  std::vector<int32_t> Others;
  int32_t Id = IndexGroupId(S.Paths, t, Rec, Key, idf, Others);
  IndexSetKey(S.Paths, Rec, Key); // after a rebuild it is there already
  if (Id == 0 && !Others.empty()) {
    Id = NewTableId(T, 0);
    for (int32_t R : Others) SetIntegerOfRecord(t, idf, R, Id);
  }
  if (IntegerOfRecord(t, idf, Rec) != Id) {
    SetIntegerOfRecord(t, idf, Rec, Id);
    S.Refilter = true;
  }
}

bool SamePath(Str A, Str B) {
  RemoveTrailingSeparator(A, 0);
  RemoveTrailingSeparator(B, 0);
  return FoldPath(A) == FoldPath(B);
}

// Whether the full output path before this change of Field named a file:
// its folder and its name were both set.
bool OldPathWasComplete(TMainStream_Info& T, int32_t Row, int32_t Field) {
  const TMFldStream& t = *T.Stream;
  const Str Old = t.GetString(FieldIndex(T, gridfields::kFullOutPath()), Row);
  const Str Dir = t.GetString(FieldIndex(T, gridfields::kFileDir()), Row);
  const Str Out = t.GetString(FieldIndex(T, kFileOut()), Row);
  if (Old.Empty()) return false;
  Str DirOnly, OutOnly;
  CombinePath(Dir, Str(), 128, DirOnly);
  CombinePath(Str(), Out, 128, OutOnly);
  const bool OldWasDirOnly = SamePath(Old, DirOnly) || SamePath(Old, Dir);
  const bool OldWasOutOnly = SamePath(Old, OutOnly) || SamePath(Old, Out);
  if (Field == FieldIndex(T, kFileOut())) return !Dir.Empty() && !OldWasDirOnly;
  if (Field == FieldIndex(T, gridfields::kFileDir())) return !Out.Empty() && !OldWasOutOnly;
  return !OldWasDirOnly && !OldWasOutOnly;
}

void FileRecordChanged(TListState& S, TMainStream_Info& T, uint32_t Flags, int32_t Field,
                       int32_t Row, intptr_t Extra) {
  TMFldStream& t = *T.Stream;
  const bool Files = S.Kind == clFiles;
  if (Flags & (scReplaced | scCleared | scDeleted)) S.Paths.Invalidate();
  if (Flags & scInserted) {
    // Appended records (the usual case) join the index as they are; an
    // insert before other records renumbers them.
    const int32_t N = t.RecordCount();
    const int32_t Count = int32_t(Extra);
    const int32_t full = FieldIndex(T, gridfields::kFullOutPath());
    if (Row >= 0 && Count > 0 && Row + Count == N) {
      for (int32_t R = Row; R < N; ++R) IndexSetKey(S.Paths, R, RecordPathKey(t, full, R));
    } else if (Count == 1 && t.IsValidRow(Row) && t.RecordOfRow(Row) == N - 1) {
      IndexSetKey(S.Paths, N - 1, RecordPathKey(t, full, N - 1));
    } else {
      S.Paths.Invalidate();
    }
  }
  if ((Flags & scDeleteQuery) && Files) {
    MarkTableId(T, 1, Row);
    MarkTableId(T, 0, Row);
    MarkTableId(T, 4, Row);
  }
  if (!(Flags & scModified) || !t.IsValidRow(Row)) return;
  const bool Whole = Field < 0;
  const bool PathField =
      Whole || Field == FieldIndex(T, kFileOut()) || Field == FieldIndex(T, gridfields::kFileDir());
  const bool Group = !Whole && IsGroupColumn(t, Field);
  if (Files && (PathField || Group || Field == FieldIndex(T, gridfields::k3264()))) {
    MarkTableIdChanged(T, 1, Row);
    MarkTableIdChanged(T, 4, Row);
  }
  if (PathField) {
    MarkTableIdChanged(T, 0, Row);
    if (Files) MarkTableIdChanged(T, 5, Row);
    const int32_t Rec = t.RecordOfRow(Row);
    // The path before the first change of a bulk is the one referenced,
    // and only a complete one (a row being filled names nothing yet).
    const bool Keep = Files && t.GetString(FieldIndex(T, kFullOutPathOld()), Row).Empty() &&
                      OldPathWasComplete(T, Row, Field);
    UpdateFullOutPath(t, Row, Keep ? 4 : 0);
    RegroupOutputPath(S, T, Rec); // by record: a sorted table may have moved the row
  }
  if (Whole || Field == FieldIndex(T, gridfields::kFileDir())) {
    S.FolderMarksStale = true;
    FolderOfRowChanged(S.Kind, T, Row, Field);
  }
  if (Group) GroupColumnChanged(S.Kind, Row, Field);
}

struct TDepthScope {
  TListState& S;
  explicit TDepthScope(TListState& State) : S(State) { ++S.Depth; }
  ~TDepthScope() { --S.Depth; }
  TDepthScope(const TDepthScope&) = delete;
  TDepthScope& operator=(const TDepthScope&) = delete;
};

void RecordChanged(void* Object, TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t Row,
                   intptr_t Extra) {
  TListState& S = *static_cast<TListState*>(Object);
  if (S.Chained.Code) S.Chained.Code(S.Chained.Object, Sender, Flags, Field, Row, Extra);
  if (int32_t(Flags) < 0) {
    // A merged delivery (the table was locked whole, as a read does): no
    // row to follow, but the records may all have changed, their folders
    // too.
    S.Paths.Invalidate();
    S.FolderMarksStale = true;
    return;
  }
  TDepthScope Depth(S);
  TMainStream_Info& T = *kTables[S.Kind];
  if (!T.Stream) return;
  UpdateViewFieldFlag(T, 0, Flags, Field);
  TMFldStream& t = *T.Stream;
  // A table emptied as a whole (New, a project read) marks nothing: no
  // question about bound items, and no project text is removed (a read
  // may have brought the texts of the rows it loads already).
  if (t.Clearing()) Flags &= ~uint32_t(scDeleteQuery);
  switch (S.Kind) {
  case clFiles:
  case clTempFiles: FileRecordChanged(S, T, Flags, Field, Row, Extra); return;
  case clLinks:
    if (Flags & scDeleteQuery) MarkTableId(T, -1, Row);
    break;
  case clRegs:
  case clIniEntries:
    if (Flags & scDeleteQuery) MarkTableId(T, 3, Row);
    break;
  case clExecutions:
    if (Flags & scDeleteQuery) {
      MarkTableId(T, 2, Row);
      MarkTableId(T, 4, Row);
    }
    break;
  case clSpecialSystemChanges:
    if (Flags & scDeleteQuery) MarkTableId(T, 2, Row);
    if ((Flags & scModified) && t.IsValidRow(Row) && Field >= 0 &&
        Field == FieldIndex(T, kSysChgS1())) {
      const int32_t Type = t.GetInteger(FieldIndex(T, kTypeI()), Row);
      const Str Value = t.GetString(Field, Row);
      std::string Name;
      if (Type == 1)
        Name = "'" + std::string(Value.View()) + "' environment variable";
      else if (Type == 2)
        Name = "File type associations for '" + std::string(Value.View()) + "'";
      t.SetString(FieldIndex(T, kDisplayName()), Row, Str(Name));
      t.SetString(FieldIndex(T, kTypeS()), Row, SysChangeKindToText(Type));
    }
    return;
  default: return;
  }
  if (!(Flags & scModified) || !t.IsValidRow(Row) || Field < 0) return;
  // The folder tree's marks follow once the change is told to the table
  // handler (a bulk move marks many rows, the tree is counted once).
  if (S.Kind != clIniEntries && Field == FieldIndex(T, gridfields::kFileDir()))
    S.FolderMarksStale = true;
  if (S.Kind == clRegs && Field == FieldIndex(T, gridfields::kRegKey())) S.FolderMarksStale = true;
  FolderOfRowChanged(S.Kind, T, Row, Field);
  if (IsGroupColumn(t, Field)) GroupColumnChanged(S.Kind, Row, Field);
}

// ---- Table-change handlers ----

void RowChangeCommon(TListState& S, TMainStream_Info& T, uint32_t Flags) {
  const bool Refilter = S.Refilter;
  S.Refilter = false;
  ::RowChangeCommon(T, Flags, Refilter);
}

void AfterListChange(TListState& S, TMainStream_Info& T, uint32_t Flags) {
  // The commands' enabling and the status texts follow the same changes
  // through the item lists' own listener.
  const bool Marks = (Flags & 0x2e) || S.FolderMarksStale;
  S.FolderMarksStale = false;
  if (Marks && T.FolderTree) RefreshFolderTreeMarks(T, 0);
  if (Flags & 0x1002e) {
    if (T.Grid) UpdateViewFromGrid(T, 0);
    if (T.OnRowChanged && T.SelectLock == 0) {
      const auto Handler = T.OnRowChanged;
      Handler(&T);
    }
  }
}

// Ids of Slot marked for deletion that no remaining row carries.
std::unordered_set<int32_t> GoneIds(TMainStream_Info& T, int32_t Slot) {
  std::unordered_set<int32_t> Ids;
  TLinkId_Info* L = IdSlot(T, Slot);
  if (!L) return Ids;
  ForEachMarkedId(
      T, Slot,
      [&](int32_t Id, void*) {
        if (Id > 0) Ids.insert(Id);
        return true;
      },
      0, nullptr);
  const int32_t f = gridfields::SlotFieldIndex(T, Slot);
  if (Ids.empty() || f < 0) return Ids;
  // A deletion refused by another listener keeps its row and binding.
  TMFldStream& t = *T.Stream;
  for (int32_t r = 0; r < t.RowCount() && !Ids.empty(); ++r) Ids.erase(t.GetInteger(f, r));
  return Ids;
}

// Rows go in one compaction of the table.
void DeleteRowsOnce(TMainStream_Info& T, std::vector<int32_t>& Rows) {
  if (Rows.empty()) return;
  T.Stream->DeleteRowList(Rows);
  Rows.clear();
}

// The walk after files were deleted: shortcuts (slot 1) and executions
// (slot 4) bound to them are asked about once each; nothing goes without
// Yes or All.
void OfferBoundItemsOfDeletedFiles(TMainStream_Info& Files) {
  const TItemChangeHost& H = ItemChangeHost;
  if (IsIdSlotActive(Files, 1) && Info_Links.Stream) {
    const std::unordered_set<int32_t> Gone = GoneIds(Files, 1);
    const int32_t lf = gridfields::SlotFieldIndex(Info_Links, 1);
    if (!Gone.empty() && lf >= 0 && IsIdSlotActive(Info_Links, 1)) {
      SuspendIdSlot(Info_Links, 1);
      try {
        TUpdateScope Scope(Info_Links);
        TMFldStream& l = *Info_Links.Stream;
        const int32_t cf = FieldIndex(Info_Links, gridfields::kCaption());
        std::vector<int32_t> Doomed;
        int32_t Standing = 0; // 12 All or 14 None once given
        for (int32_t r = 0; r < l.RowCount(); ++r) {
          if (!Gone.count(l.GetInteger(lf, r))) continue;
          int32_t A = Standing;
          if (A == 0) {
            const Str Caption = cf >= 0 ? l.GetString(cf, r) : Str();
            A = H.AskDeleteShortcut ? H.AskDeleteShortcut(Caption)
                                    : AskDeleteOrphanShortcut(Caption);
            if (A == qaYesToAll || A == qaNoToAll) Standing = A;
          }
          if (A == qaYes || A == qaYesToAll)
            Doomed.push_back(r);
          else
            l.SetInteger(lf, r, 0);
        }
        DeleteRowsOnce(Info_Links, Doomed);
      } catch (...) {
        ResumeIdSlot(Info_Links, 1);
        throw;
      }
      ResumeIdSlot(Info_Links, 1);
    }
  }
  if (IsIdSlotActive(Files, 4) && Info_Executions.Stream) {
    const std::unordered_set<int32_t> Gone = GoneIds(Files, 4);
    const int32_t ef = gridfields::SlotFieldIndex(Info_Executions, 4);
    if (!Gone.empty() && ef >= 0 && IsIdSlotActive(Info_Executions, 4)) {
      SuspendIdSlot(Info_Executions, 4);
      try {
        TUpdateScope Scope(Info_Executions);
        TMFldStream& e = *Info_Executions.Stream;
        const int32_t pf = FieldIndex(Info_Executions, kExecPath());
        std::vector<int32_t> Doomed;
        std::unordered_map<int32_t, int32_t> Answer; // per file id
        int32_t Standing = 0;
        for (int32_t r = 0; r < e.RowCount(); ++r) {
          const int32_t Id = e.GetInteger(ef, r);
          if (!Gone.count(Id)) continue;
          int32_t A = Standing;
          if (A == 0) {
            auto It = Answer.find(Id);
            if (It != Answer.end()) {
              A = It->second;
            } else {
              const Str Text = pf >= 0 ? e.GetString(pf, r) : Str();
              A = H.AskDeleteExecutions ? H.AskDeleteExecutions(Text)
                                        : ConfirmOrphanExecutionsRemoval(Text);
              Answer[Id] = A;
              if (A == qaYesToAll) Standing = A;
            }
          }
          if (A == qaYesToAll)
            Doomed.push_back(r);
          else
            e.SetInteger(ef, r, 0);
        }
        DeleteRowsOnce(Info_Executions, Doomed);
      } catch (...) {
        ResumeIdSlot(Info_Executions, 4);
        throw;
      }
      ResumeIdSlot(Info_Executions, 4);
      if (H.RefreshExecutionTimesTree) H.RefreshExecutionTimesTree();
    }
  }
  ClearTableIdMarks(Files);
}

// Bound shortcuts (slot 1) or executions (slot 4) of the marked files take
// the file's full output path, package and groups.
void FollowMarkedFiles(TMainStream_Info& Files, int32_t FileSlot, TMainStream_Info& Bound,
                       int32_t BoundSlot, int32_t Kind) {
  TMFldStream& f = *Files.Stream;
  const int32_t idf = gridfields::SlotFieldIndex(Files, FileSlot);
  const int32_t bf = gridfields::SlotFieldIndex(Bound, BoundSlot);
  if (idf < 0 || bf < 0 || !Bound.Stream) return;
  std::unordered_map<int32_t, int32_t> FileOfId;
  ForEachChangedId(
      Files, FileSlot,
      [&](int32_t Row, void*) {
        if (f.IsValidRow(Row))
          if (const int32_t Id = f.GetInteger(idf, Row)) FileOfId[Id] = Row;
        return true;
      },
      1, nullptr);
  if (FileOfId.empty()) return;
  const int32_t full = FieldIndex(Files, gridfields::kFullOutPath());
  const int32_t pk = FieldIndex(Files, gridfields::k3264());
  TMFldStream& b = *Bound.Stream;
  const int32_t ll = FieldIndex(Bound, gridfields::kLinkLinked());
  const int32_t bpk = FieldIndex(Bound, gridfields::k3264());
  Str Groups;
  for (int32_t r = 0; r < b.RowCount(); ++r) {
    const int32_t Id = b.GetInteger(bf, r);
    auto It = Id ? FileOfId.find(Id) : FileOfId.end();
    if (It == FileOfId.end()) continue;
    const int32_t Row = It->second;
    const Str Path = full >= 0 ? f.GetString(full, Row) : Str();
    if (ll >= 0) b.SetString(ll, r, Path);
    if (pk >= 0 && bpk >= 0) b.SetInteger(bpk, r, f.GetInteger(pk, Row));
    GetGroupColumns(&f, Row, Groups);
    SetGroupColumns(&b, r, Groups);
    MarkPanelRowStale(Kind, r);
    if (Kind == clExecutions && ItemChangeHost.ExecutionPathChanged)
      ItemChangeHost.ExecutionPathChanged(Id, Path);
  }
}

// Where the output path of a file is named, per list: field and mode of
// the replacement (1 whole path, 2 inside a text).
struct TPathField {
  int32_t Kind;
  const char* Field;
  uint32_t Mode;
};
const TPathField kPathFields[] = {
    {clFiles, "@FLD@Strings", 1},
    {clTempFiles, "@FLD@Strings", 1},
    {clLinks, "@FLD@LinkLinked", 1},
    {clLinks, "@FLD@ExecArgs", 2},
    {clLinks, "@FLD@Icon", 1},
    {clLinks, "@FLD@Strings", 1},
    {clRegs, "@FLD@RegValData", 2},
    {clRegs, "@FLD@Strings", 1},
    {clIniEntries, "@FLD@INIValData", 2},
    {clIniEntries, "@FLD@Strings", 1},
    {clExecutions, "@FLD@ExecPath", 1},
    {clExecutions, "@FLD@ExecArgs", 2},
    {clExecutions, "@FLD@Strings", 1},
    {clSpecialSystemChanges, "@FLD@SysChgS1", 2},
    {clSpecialSystemChanges, "@FLD@SysChgS2", 2},
    {clSpecialSystemChanges, "@FLD@SysChgS3", 2},
    {clSpecialSystemChanges, "@FLD@SysChgS4", 2},
    {clSpecialSystemChanges, "@FLD@SysChgS7", 2},
    {clSpecialSystemChanges, "@FLD@SysChgS10", 2},
    {clSpecialSystemChanges, "@FLD@SysChgS13", 2},
    {clSpecialSystemChanges, "@FLD@SysChgS16", 2},
};

// The renames a text may hold: every occurrence of an old path ends with
// its last four characters, so the texts are matched against those first
// (many renames at once cost a look-up per character, not a search per
// rename). Old paths shorter than that, or with other than ASCII letters
// there (letter case may fold otherwise), are always tried.
class TRenameFilter {
public:
  explicit TRenameFilter(const std::vector<std::pair<Str, Str>>& Renames) {
    for (size_t I = 0; I < Renames.size(); ++I) {
      uint32_t Key;
      if (KeyAt(Renames[I].first.View(), Renames[I].first.Length(), Key))
        FBySuffix[Key].push_back(I);
      else
        FAlways.push_back(I);
    }
  }
  // The renames after From (in order) whose old path may occur in Text.
  void Candidates(const Str& Text, size_t From, std::vector<size_t>& Out) const {
    Out.clear();
    for (size_t I : FAlways)
      if (I >= From) Out.push_back(I);
    const std::string_view V = Text.View();
    for (int32_t End = 4; End <= int32_t(V.size()); ++End) {
      uint32_t Key;
      if (!KeyAt(V, End, Key)) continue;
      auto It = FBySuffix.find(Key);
      if (It == FBySuffix.end()) continue;
      for (size_t I : It->second)
        if (I >= From) Out.push_back(I);
    }
    std::sort(Out.begin(), Out.end());
    Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
  }

private:
  std::unordered_map<uint32_t, std::vector<size_t>> FBySuffix;
  std::vector<size_t> FAlways;

  static bool KeyAt(std::string_view V, int32_t End, uint32_t& Key) {
    if (End < 4 || End > int32_t(V.size())) return false;
    Key = 0;
    for (int32_t I = End - 4; I < End; ++I) {
      unsigned char C = static_cast<unsigned char>(V[size_t(I)]);
      if (C >= 0x80) return false;
      if (C >= 'A' && C <= 'Z') C = static_cast<unsigned char>(C - 'A' + 'a');
      Key = (Key << 8) | C;
    }
    return true;
  }
};

// Every reference to a renamed file's old output path follows it.
void RewriteRenamedPaths(TMainStream_Info& Files) {
  TMFldStream& f = *Files.Stream;
  const int32_t full = FieldIndex(Files, gridfields::kFullOutPath());
  const int32_t old = FieldIndex(Files, kFullOutPathOld());
  if (full < 0 || old < 0) return;
  std::vector<std::pair<Str, Str>> Renames; // old, new
  ForEachChangedId(
      Files, 5,
      [&](int32_t Row, void*) {
        if (!f.IsValidRow(Row)) return true;
        const Str O = f.GetString(old, Row), N = f.GetString(full, Row);
        if (!O.Empty() && !N.Empty() && !(O == N)) Renames.emplace_back(O, N);
        if (!O.Empty()) f.SetString(old, Row, Str());
        return true;
      },
      1, nullptr);
  if (Renames.empty()) return;
  const TRenameFilter Filter(Renames);
  std::vector<size_t> Tried;
  std::vector<bool> Began(clListCount, false);
  try {
    for (const TPathField& P : kPathFields) {
      TMainStream_Info& T = *kTables[P.Kind];
      if (!T.Stream) continue;
      const int32_t fi = FieldIndex(T, Str(P.Field));
      if (fi < 0) continue;
      if (!Began[size_t(P.Kind)] && P.Kind != clFiles) {
        BeginTableUpdate(T);
        Began[size_t(P.Kind)] = true;
      }
      TMFldStream& t = *T.Stream;
      for (int32_t r = 0; r < t.RowCount(); ++r) {
        Str Text = t.GetString(fi, r);
        if (Text.Empty()) continue;
        bool Changed = false;
        Filter.Candidates(Text, 0, Tried);
        for (size_t K = 0; K < Tried.size(); ++K) {
          const auto& R = Renames[Tried[K]];
          const Str Before = Text;
          ReplaceInText(Text, R.second, R.first, P.Mode);
          if (Text == Before) continue;
          Changed = true;
          // A new path may be an old path of a later rename, as it is
          // when renames are applied one after the other.
          const size_t Next = Tried[K] + 1;
          Filter.Candidates(Text, Next, Tried);
          K = size_t(-1);
        }
        if (Changed && !(Text == t.GetString(fi, r))) {
          t.SetString(fi, r, Text);
          MarkPanelRowStale(P.Kind, r);
        }
      }
    }
  } catch (...) {
    for (int32_t K = 0; K < clListCount; ++K)
      if (Began[size_t(K)]) EndTableUpdate(*kTables[K]);
    throw;
  }
  for (int32_t K = 0; K < clListCount; ++K)
    if (Began[size_t(K)]) EndTableUpdate(*kTables[K]);
}

void FilesModified(TMainStream_Info& Files) {
  if (IsIdSlotActive(Files, 1)) {
    SuspendIdSlot(Info_Links, 1);
    SuspendIdSlot(Info_Executions, 4);
    try {
      if (Info_Links.Stream) {
        TUpdateScope L(Info_Links);
        FollowMarkedFiles(Files, 1, Info_Links, 1, clLinks);
      }
      if (Info_Executions.Stream) {
        TUpdateScope E(Info_Executions);
        FollowMarkedFiles(Files, 4, Info_Executions, 4, clExecutions);
      }
      RewriteRenamedPaths(Files);
    } catch (...) {
      ClearTableChangeMarks(Files);
      ResumeIdSlot(Info_Links, 1);
      ResumeIdSlot(Info_Executions, 4);
      throw;
    }
    ResumeIdSlot(Info_Links, 1);
    ResumeIdSlot(Info_Executions, 4);
  }
  ClearTableChangeMarks(Files);
}

// A file whose binding id no remaining item carries loses it.
void UnbindFilesOfGoneIds(TMainStream_Info& Items, int32_t Slot) {
  if (!IsIdSlotActive(Items, Slot)) return;
  const std::unordered_set<int32_t> Gone = GoneIds(Items, Slot);
  const int32_t ff = gridfields::SlotFieldIndex(Info_Files, Slot);
  if (Gone.empty() || ff < 0 || !Info_Files.Stream) return;
  SuspendIdSlot(Info_Files, Slot);
  try {
    TUpdateScope Scope(Info_Files);
    TMFldStream& f = *Info_Files.Stream;
    for (int32_t r = 0; r < f.RowCount(); ++r)
      if (Gone.count(f.GetInteger(ff, r))) f.SetInteger(ff, r, 0);
  } catch (...) {
    ResumeIdSlot(Info_Files, Slot);
    throw;
  }
  ResumeIdSlot(Info_Files, Slot);
}

void HandleTableChange(TListState& S, TMainStream_Info& T, uint32_t Flags, int32_t Row) {
  RowChangeCommon(S, T, Flags);
  const TItemChangeHost& H = ItemChangeHost;
  switch (S.Kind) {
  case clFiles:
    // A dragged row: the rows of one output path stand together again.
    if (Flags & scMoved) RegroupDuplicateBlocks(T, 0);
    if (Flags & scDeleted) OfferBoundItemsOfDeletedFiles(T);
    if (Flags & scModified) FilesModified(T);
    break;
  case clTempFiles:
    if (Flags & scMoved) RegroupDuplicateBlocks(T, 0);
    if (Flags & scDeleted) ClearTableIdMarks(T);
    ClearTableChangeMarks(T);
    break;
  case clLinks:
    if (Flags & scDeleted) {
      UnbindFilesOfGoneIds(T, 1);
      DeleteMarkedIdTexts(T, 2);
      ClearTableIdMarks(T);
    }
    break;
  case clRegs:
  case clIniEntries:
  case clSpecialSystemChanges:
    if (Flags & scDeleted) {
      DeleteMarkedIdTexts(T, S.Kind == clSpecialSystemChanges ? 2 : 3);
      ClearTableIdMarks(T);
    }
    break;
  case clExecutions: {
    TMFldStream& t = *T.Stream;
    if (Flags & scModified) {
      // "Selected" belongs to the installer form's end page only.
      const int32_t sel = FieldIndex(T, kExecSelected());
      const int32_t tm = FieldIndex(T, kExecTimeI());
      auto Check = [&](int32_t r) {
        if (t.GetBoolean(sel, r) && !(t.GetInteger(tm, r) & 0x10)) t.SetBoolean(sel, r, false);
      };
      if (sel >= 0 && tm >= 0) {
        if (t.IsValidRow(Row))
          Check(Row);
        else
          for (int32_t r = 0; r < t.RowCount(); ++r) Check(r);
      }
    }
    if (Flags & scDeleted) {
      DeleteMarkedIdTexts(T, 2);
      UnbindFilesOfGoneIds(T, 4);
      ClearTableIdMarks(T);
      if (H.RefreshExecutionTimesTree) H.RefreshExecutionTimesTree();
    }
    break;
  }
  default: break;
  }
  AfterListChange(S, T, Flags);
}

void TableChanged(void* Object, TMMemStream*, uint32_t Flags, int32_t, int32_t Row, intptr_t) {
  TListState& S = *static_cast<TListState*>(Object);
  TMainStream_Info& T = *kTables[S.Kind];
  if (!T.Stream) return;
  Flags &= ~scMerged;
  if (S.Depth > 0) {
    S.Pending |= Flags;
    return;
  }
  if (S.Pending) {
    Flags |= S.Pending;
    S.Pending = 0;
    Row = -1;
  }
  TDepthScope Depth(S);
  // What the handling itself changed is handled after it, a few rounds at
  // most (each round only follows the writes of the one before).
  for (int32_t Round = 0; Round < 4; ++Round) {
    HandleTableChange(S, T, Flags, Row);
    if (S.Pending == 0) break;
    Flags = S.Pending;
    S.Pending = 0;
    Row = -1;
  }
  S.Pending = 0;
}

} // namespace

TMainStream_Info* ChangeListTable(int32_t Kind) {
  const int32_t I = IndexOfKind(Kind);
  return I >= 0 ? kTables[I] : nullptr;
}

int32_t PathIndexRebuilds(int32_t Kind) {
  const int32_t I = IndexOfKind(Kind);
  return I >= 0 ? ListStates[I].Paths.Rebuilds : 0;
}

int64_t PathIndexVisits(int32_t Kind) {
  const int32_t I = IndexOfKind(Kind);
  return I >= 0 ? ListStates[I].Paths.Visits : 0;
}

void InstallItemChangeHandlers() {
  for (int32_t K = 0; K < clListCount; ++K) {
    TListState& S = ListStates[K];
    S.Kind = K;
    S.Paths.Invalidate();
    TMainStream_Info& T = *kTables[K];
    if (!T.Stream) continue;
    TMFldStream& t = *T.Stream;
    // Listener 0 is the only one a bulk change leaves live: the per-row
    // marks need it. A handler found there keeps running, before this one.
    const TStreamMethod Mine{RecordChanged, &S};
    const TStreamListener* First = t.Listener(0);
    if (!First || !(First->Method == Mine)) {
      S.Chained = First ? First->Method : TStreamMethod{};
      SetListener0(T, Mine);
    }
    // The table handler joins the others before the grid's; none is
    // replaced.
    const TStreamMethod Table{TableChanged, &S};
    bool Present = false;
    for (int32_t I = 0; I < t.ListenerCount(); ++I)
      Present = Present || t.Listener(I)->Method == Table;
    if (!Present) AddTableListener(T, Table);
  }
}

void MoveSelectedToFolder(TMainStream_Info& Table, const Str& Folder) {
  if (!Table.Stream) return;
  Str Name = Table.Views[0].Filter.FolderField;
  // Without a folder filter set up: the list's own folder field.
  if (Name.Empty())
    Name = FieldIndex(Table, gridfields::kFileDir()) >= 0 ? gridfields::kFileDir()
                                                          : gridfields::kRegKey();
  const int32_t f = FieldIndex(Table, Name);
  if (f < 0) return;
  ScanSelectedRows(
      Table, 0,
      [&](TMFldStream* T, TGridSelScanInfo&, int32_t Row) {
        if (T->IsValidRow(Row) && !(T->GetString(f, Row) == Folder)) T->SetString(f, Row, Folder);
        return true;
      },
      0, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
}

void SetSelectedExecTimes(TMainStream_Info& Table, int32_t Time) {
  if (!Table.Stream) return;
  const int32_t ti = FieldIndex(Table, kExecTimeI());
  const int32_t ts = FieldIndex(Table, kExecTimeS());
  const int32_t ix = FieldIndex(Table, kInstIx());
  const Str Text = ExecTimeToText(Time);
  ScanSelectedRows(
      Table, 0,
      [&](TMFldStream* T, TGridSelScanInfo&, int32_t Row) {
        if (!T->IsValidRow(Row)) return true;
        const int32_t Rec = T->RecordOfRow(Row);
        if (ti >= 0) T->SetInteger(ti, Row, Time);
        if (ts >= 0) T->SetString(ts, Row, Text);
        // The order cell follows the time at once, without a notification
        // (the time's own change already told the list).
        TCellInfo Cell;
        if (ix >= 0 && T->GetCellInfo(ix, Rec, Cell) && Cell.Cell && Cell.Field.Size >= 16)
          SetInstallOrder(Cell.Cell, Time);
        return true;
      },
      0, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
}

bool SelectionHasUnboundLink(TMainStream_Info& Table) {
  const int32_t f = FieldIndex(Table, gridfields::kFileLinkId());
  if (!Table.Stream || f < 0) return false;
  const TRangeSet& Set = Table.Views[0].SelDataRows.Ranges;
  const int32_t N = RangeSetCount(Set);
  for (int32_t i = 0; i < N; ++i) {
    const TRangeItem* R = GetRangeItem(Set, i);
    for (int64_t Row = R->First; Row <= R->Last; ++Row)
      if (Table.Stream->IsValidRow(int32_t(Row)) && Table.Stream->GetInteger(f, int32_t(Row)) == 0)
        return true;
  }
  return false;
}

int32_t CreateLinkedExecution() {
  TMainStream_Info& Files = Info_Files;
  TMainStream_Info& Execs = Info_Executions;
  if (!Files.Stream || !Execs.Stream) return -1;
  if (Files.Grid) UpdateViewFromGrid(Files, 0);
  const int32_t r = Files.Views[0].DataRow;
  if (!Files.Stream->IsValidRow(r)) return -1;
  TMFldStream& f = *Files.Stream;
  const Str Path = f.GetStringByName(gridfields::kFullOutPath(), r);
  const int32_t Package = f.GetIntegerByName(gridfields::k3264(), r);
  const int32_t FileRec = f.RecordOfRow(r);
  int32_t Row = -1;
  TUpdateScope FilesScope(Files);
  TUpdateScope ExecsScope(Execs);
  BeginEditTable(Execs);
  struct TEditEnd {
    ~TEditEnd() { EndEditTable(false); }
  } EditEnd;
  TMFldStream& e = *EditTable.Stream;
  const int32_t er = e.AddRecord(nullptr);
  e.SetBooleanByName(kExecWait(), er, true);
  e.SetStringByName(gridfields::kLinkLinked(), er, Path);
  e.SetIntegerByName(kExecTimeI(), er, 32);
  e.SetStringByName(kExecTimeS(), er, ExecTimeToText(32));
  SelectTableRows(EditTable, er, er, 0); // what the dialog shows
  const Str Caption("Create linked command");
  const bool Ok = ItemChangeHost.AskNewExecution ? ItemChangeHost.AskNewExecution(Caption)
                                                 : NewExecutionDialog(Caption);
  if (!Ok || EditTable.Stream->RowCount() == 0) return -1;
  Row = InsertEditRows(Execs, -1);
  if (Row < 0) return -1;
  const int32_t FileRow = f.PositionOfRecord(FileRec);
  const int32_t Id = EnsureRowId(Files, 4, FileRow);
  TMFldStream& x = *Execs.Stream;
  const int32_t ExecRec = x.RecordOfRow(Row);
  SetRowId(Execs, 4, Row, Id);
  Row = x.PositionOfRecord(ExecRec);
  x.SetIntegerByName(gridfields::k3264(), Row, Package);
  SetLinkedPathForId(Execs, Path, Id, gridfields::kFileExecId());
  Str Groups;
  GetGroupColumns(&f, f.PositionOfRecord(FileRec), Groups);
  SetLinkedGroupsForId(Execs, Groups, Id, gridfields::kFileExecId());
  if (ItemChangeHost.RefreshExecutionTimesTree) ItemChangeHost.RefreshExecutionTimesTree();
  return x.PositionOfRecord(ExecRec);
}

void BindItemChangeServices() {
  ItemChangeHost.AskDeleteShortcut = AskDeleteOrphanShortcut;
  ItemChangeHost.AskDeleteExecutions = ConfirmOrphanExecutionsRemoval;
  ItemChangeHost.AskNewExecution = NewExecutionDialog;
}
