/*
 * Builds tree tables from definition texts, keeps them in numbered slots and works out which row
 * lies under which. Texts run through ParseTreeDefinition into fresh tables; LoadTreeDefinitions
 * fills the slots that way, and a reload parses into a new table, lets MergeNodeStates carry the
 * node states over and then swaps it in. Callers reach a slot by number, tree name or path. The
 * slots, the history table and the host callbacks are shared state with no lock. ComputeTreeLinks
 * needs no slot and breaks cycles among the parent references, and BuildTreeLinks stores its
 * result in the rows.
 */
#include "UZUD_181_TreeTables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct TColumnDef {
  const char* Name;
  int32_t Type;
};

// The position in this list is the column number, and definition texts fill their fields in the
// same order, so a new column changes the meaning of existing texts unless it goes at the end.
constexpr TColumnDef Columns[TreeColumnCount] = {
    {"TreeS", ftString},
    {"TreeSAlt", ftString},
    {"Type", ftInteger},
    {"PageNumber", ftInteger},
    {"Title", ftString},
    {"TitleL", ftString},
    {"TitleR", ftString},
    {"Extra", ftString},
    {"PopUp", ftString},
    {"Help", ftString},
    {"BGL", ftInteger},
    {"BGR", ftInteger},
    {"FGL", ftInteger},
    {"FGR", ftInteger},
    {"Proc", ftString},
    {"ProcParam", ftInteger},
    {"Section", ftString},
    {"NodeId", ftInteger},
    {"NodeRef", ftInteger},
    {"NodeHandle", ftInteger},
    {"NodeMode", ftInteger},
    {"ChkGetProc", ftInteger},
    {"ChkGetProcParam", ftInteger},
    {"ChkSetProc", ftInteger},
    {"ChkSetProcParam", ftInteger},
    {"MainMenu", ftString},
    {"Counter", ftInteger},
    {"CounterOld", ftInteger},
    {"TreeObject", ftInteger},
    {"ChildsCount", ftInteger},
    {"ChildsAy", ftBuffer},
    {"NodeRefRealIx", ftInteger},
    {"FolderZUD", ftString},
    {"FolderPrior", ftInteger},
    {"FolderSame", ftInteger},
};

// The slots own their tables: FreeTreeDefinitions and ReloadTreeFromText delete what they find
// here, so a table put in must come from new and have no other owner.
TMFldStream* Slots[TreeSlotCount] = {};
std::unique_ptr<TMFldStream> History;

inline uint8_t Fold(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c;
}

bool IsIntType(int32_t Type) {
  return Type == ftInteger || Type == ftBoolean || Type == ftDword;
}

// A cell as the table's cell comparison sees it: texts and buffers compare
// without regard to ASCII case, numbers by value, other cells by bytes.
struct TKeyRef {
  int32_t Kind = 0; // 1 folded bytes, 2 integer, 3 raw bytes
  const uint8_t* P = nullptr;
  int32_t Len = 0;
  int32_t Int = 0;
};

// Reads the key cells of one column straight from the records: no string
// is copied and no reference count is touched, so a scan of a large table
// writes nothing but its results.
struct TKeyColumn {
  const TMFldStream* T = nullptr;
  int32_t Field = -1, Type = -1, Size = 0;
  TKeyColumn() = default;
  // A field that FieldDef does not know leaves Type at -1, and Get then answers false for each
  // row, so a missing second key column needs no special case.
  TKeyColumn(const TMFldStream& Table, int32_t AField) : T(&Table), Field(AField) {
    if (const TFixField* f = Table.FieldDef(AField)) Type = f->Type, Size = f->Size;
  }
  bool Get(int32_t Row, TKeyRef& K) const {
    const uint8_t* c = Type < 0 ? nullptr : T->CellAddress(Field, Row);
    if (!c) return false;
    K.P = nullptr;
    K.Len = 0;
    if (Type == ftString) {
      const char* p;
      // The cell holds a pointer to the characters, with the length in the header just before
      // them. memcpy reads it without relying on the cell's alignment. A null pointer is an empty
      // text.
      std::memcpy(&p, c, sizeof p);
      K.Kind = 1;
      if (p)
        K.P = reinterpret_cast<const uint8_t*>(p),
        K.Len = (reinterpret_cast<const StrHeader*>(p) - 1)->Length;
    } else if (IsIntType(Type)) {
      K.Kind = 2;
      std::memcpy(&K.Int, c, 4);
    } else if (Type == ftBuffer) {
      K.Kind = 1;
      const TMemBufInfo* b = T->BufferCell(Field, Row);
      if (b && b->Data && b->Size > 0) K.P = b->Data, K.Len = b->Size;
    } else {
      K.Kind = 3;
      K.P = c;
      K.Len = Size;
    }
    return true;
  }
};

// Folds the same bytes as SameKey does; if the two disagreed, equal keys would land in different
// slots and not be found.
uint64_t HashKey(const TKeyRef& K) {
  uint64_t h = 0xcbf29ce484222325ull ^ uint64_t(K.Kind);
  auto mix = [&h](uint8_t c) { h = (h ^ c) * 0x100000001b3ull; };
  if (K.Kind == 2) {
    for (int i = 0; i < 4; ++i) mix(uint8_t(uint32_t(K.Int) >> (8 * i)));
  } else {
    for (int32_t i = 0; i < K.Len; ++i) mix(K.Kind == 1 ? Fold(K.P[i]) : K.P[i]);
  }
  return h;
}

bool SameKey(const TKeyRef& A, const TKeyRef& B) {
  if (A.Kind != B.Kind) return false;
  if (A.Kind == 2) return A.Int == B.Int;
  if (A.Len != B.Len) return false;
  for (int32_t i = 0; i < A.Len; ++i)
    if (A.Kind == 1 ? Fold(A.P[i]) != Fold(B.P[i]) : A.P[i] != B.P[i]) return false;
  return true;
}

// The first row of a table for each value of one key column (and a second
// one when given): open addressing over row numbers, so building it
// allocates two arrays and no key copies.
class TFirstRowIndex {
public:
  void Build(const TMFldStream& T, int32_t Key, int32_t Second) {
    FKey = TKeyColumn(T, Key);
    FSecond = TKeyColumn(T, Second);
    const bool second = Second >= 0;
    const int32_t n = T.RowCount();
    // A power of two, so that & (size - 1) can wrap the index, and at least one and a half times
    // the rows: 100 rows take 256 slots. The free slots are what ends a probe.
    size_t size = 16;
    while (size < size_t(n) + size_t(n) / 2) size <<= 1;
    FSlots.assign(size, TSlot{});
    TKeyRef k, k2;
    for (int32_t r = 0; r < n; ++r) {
      if (!FKey.Get(r, k)) continue;
      if (second && !FSecond.Get(r, k2)) continue;
      uint64_t h = Hash(k, second ? &k2 : nullptr);
      const uint32_t tag = Tag(h);
      size_t i = size_t(h) & (size - 1);
      bool dup = false;
      for (; FSlots[i].Row >= 0; i = (i + 1) & (size - 1))
        if (FSlots[i].Tag == tag && Matches(FSlots[i].Row, k, second ? &k2 : nullptr)) {
          dup = true; // the first row keeps the key
          break;
        }
      if (!dup) FSlots[i] = TSlot{r, tag};
    }
  }
  // Empty again; the array keeps its room for the next build.
  void Reset() { FSlots.clear(); }
  // K2 must be given exactly when Build had a second column, as it enters the hash. Matches reads
  // the cells again, so the table must still exist with its keys unchanged.
  int32_t Find(const TKeyRef& K, const TKeyRef* K2) const {
    if (FSlots.empty()) return -1;
    uint64_t h = Hash(K, K2);
    const uint32_t tag = Tag(h);
    for (size_t i = size_t(h) & (FSlots.size() - 1); FSlots[i].Row >= 0;
         i = (i + 1) & (FSlots.size() - 1))
      if (FSlots[i].Tag == tag && Matches(FSlots[i].Row, K, K2)) return FSlots[i].Row;
    return -1;
  }

private:
  // A slot carries part of its key's hash beside the row: a probe compares
  // it without reading anything else, so a lookup touches one place of
  // memory (a large table's index no longer fits the caches).
  struct TSlot {
    int32_t Row = -1;
    uint32_t Tag = 0;
  };
  static uint32_t Tag(uint64_t h) { return uint32_t(h >> 32); }
  TKeyColumn FKey, FSecond;
  std::vector<TSlot> FSlots;

  static uint64_t Hash(const TKeyRef& K, const TKeyRef* K2) {
    uint64_t h = HashKey(K);
    // The factor keeps the order of the two keys significant; a plain XOR would give 0 for each
    // pair of equal hashes.
    return K2 ? h ^ (HashKey(*K2) * 0x9E3779B97F4A7C15ull) : h;
  }
  bool Matches(int32_t Row, const TKeyRef& K, const TKeyRef* K2) const {
    TKeyRef a;
    if (!FKey.Get(Row, a) || !SameKey(a, K)) return false;
    if (!K2) return true;
    return FSecond.Get(Row, a) && SameKey(a, *K2);
  }
};

bool HasColumn(const TMFldStream& T, int32_t Field) {
  return Field >= 0 && Field < T.FieldCount();
}

void ReplaceAll(Str& S, std::string_view From, const Str& To) {
  std::string_view v = S.View();
  // An empty From would be found at the same place forever, so it is turned away here.
  if (From.empty() || v.find(From) == std::string_view::npos) return;
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t hit = v.find(From, pos);
    if (hit == std::string_view::npos) break;
    out.append(v.substr(pos, hit - pos));
    out.append(To.View());
    pos = hit + From.size();
  }
  out.append(v.substr(pos));
  S = Str(std::string_view(out));
}

} // namespace

TTreeTablesHost TreeTablesHost;

int32_t AppendTreeRow(TMFldStream& Table) {
  // The record buffer grows by a fixed step: raised with the table, the
  // copying stays linear in the rows appended.
  int32_t n = Table.RecordCount();
  if (n >= 64 && (n & (n - 1)) == 0) Table.SetGrowBytes(n * Table.Records().ItemSize);
  return Table.AddRecord(nullptr);
}
int32_t NavigationHistoryPosition = -1;

void ResetTreeTablesHost() {
  TreeTablesHost = TTreeTablesHost();
}

const char* TreeColumnName(int32_t Column) {
  return Column >= 0 && Column < TreeColumnCount ? Columns[Column].Name : "";
}

int32_t TreeColumnType(int32_t Column) {
  return Column >= 0 && Column < TreeColumnCount ? Columns[Column].Type : -1;
}

std::unique_ptr<TMFldStream> CreateTreeDefinitionTable() {
  auto t = std::make_unique<TMFldStream>();
  for (const TColumnDef& c : Columns) t->AddField(Str(c.Name), c.Type);
  return t;
}

// Reads a decimal number, or a hexadecimal one after "$", with leading blanks and a minus sign
// allowed. A foreign character, a trailing blank included, or a value beyond 32 bits gives 0 for
// the whole text, so "12x" is 0 and not 12.
int32_t ReadTreeNumber(const char* Text, int32_t Length) {
  int32_t i = 0;
  while (i < Length && Text[i] == ' ') ++i;
  bool neg = false;
  if (i < Length && Text[i] == '-') {
    neg = true;
    ++i;
  }
  if (i >= Length) return 0;
  uint64_t v = 0;
  if (Text[i] == '$') {
    ++i;
    if (i >= Length) return 0;
    for (; i < Length; ++i) {
      char c = Text[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return 0;
      v = v * 16 + uint64_t(d);
      if (v > 0xFFFFFFFFull) return 0;
    }
    // Hexadecimal fills all 32 bits: "$FFFFFFFF" is -1.
    uint32_t u = uint32_t(v);
    return neg ? int32_t(0u - u) : int32_t(u);
  }
  for (; i < Length; ++i) {
    char c = Text[i];
    if (c < '0' || c > '9') return 0;
    v = v * 10 + uint64_t(c - '0');
    // Stopping here keeps v far below its 64-bit limit however long the text is. 2147483648 still
    // passes because "-2147483648" is valid; the test after the loop rejects it without the sign.
    if (v > 0x80000000ull) return 0;
  }
  if (!neg && v > 0x7FFFFFFFull) return 0;
  return neg ? int32_t(-int64_t(v)) : int32_t(v);
}

// Replaces the contents of Table. A record fills the columns from the left; fields beyond the last
// column are dropped, and a short record leaves its remaining cells as AddRecords made them.
void ParseTreeDefinition(TMFldStream& Table, const Str& Text) {
  Table.Clear();
  std::string_view text = Text.View();
  if (text.empty()) return;
  // All rows at once: appending them one by one copies the records again
  // at every growth step.
  int32_t count = int32_t(std::count(text.begin(), text.end(), TreeRecordSep));
  if (text.back() != TreeRecordSep) ++count; // a trailing separator closes the last record
  int32_t first = Table.AddRecords(count, nullptr);
  if (first < 0) return;
  int32_t fields = Table.FieldCount();
  size_t pos = 0;
  // An empty record still takes its row, in step with the count made above.
  for (int32_t row = first; pos < text.size(); ++row) {
    size_t end = text.find(TreeRecordSep, pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view rec = text.substr(pos, end - pos);
    pos = end + 1;
    int32_t col = 0;
    size_t fp = 0;
    while (fp < rec.size() && col < fields) {
      size_t fe = rec.find(';', fp);
      if (fe == std::string_view::npos) fe = rec.size();
      std::string_view f = rec.substr(fp, fe - fp);
      fp = fe + 1;
      int32_t type = Table.FieldType(col);
      if (IsIntType(type)) {
        int32_t v = ReadTreeNumber(f.data(), int32_t(f.size()));
        if (v) Table.SetInteger(col, row, v);
      } else if (type == ftString) {
        if (!f.empty()) Table.SetString(col, row, Str(f));
      }
      // Counts on for columns of other types too, whose field text is skipped, so the fields after
      // a buffer column keep their places.
      ++col;
    }
  }
}

TMFldStream* GetTreeTable(const TTreeRef& Ref) {
  if (Ref.Var) return *Ref.Var;
  return Ref.Slot >= 0 && Ref.Slot < TreeSlotCount ? Slots[Ref.Slot] : nullptr;
}

// The table replaced is not deleted here; whoever stores a new one keeps charge of the old.
void SetTreeTable(const TTreeRef& Ref, TMFldStream* Table) {
  if (Ref.Var)
    *Ref.Var = Table;
  else if (Ref.Slot >= 0 && Ref.Slot < TreeSlotCount)
    Slots[Ref.Slot] = Table;
}

void LoadTreeDefinitions() {
  FreeTreeDefinitions();
  History = std::make_unique<TMFldStream>();
  History->AddField(Str("FldRoad"), ftString);
  History->AddField(Str("CurrGrid"), ftInteger);
  History->AddField(Str("StepKind"), ftInteger);
  NavigationHistoryPosition = -1;
  for (int32_t s = 0; s < TreeSlotCount; ++s) {
    Str text = BuiltinTreeText(s);
    // Slots from 29 on get a table even without a text; a lower slot without one stays null, so
    // callers must expect a null table.
    if (!text.Empty() || s >= 29) {
      auto t = CreateTreeDefinitionTable();
      ParseTreeDefinition(*t, text);
      Slots[s] = t.release();
    }
  }
}

void FreeTreeDefinitions() {
  for (TMFldStream*& t : Slots) {
    delete t;
    t = nullptr;
  }
  History.reset();
  NavigationHistoryPosition = -1;
}

TMFldStream* NavigationHistory() {
  return History.get();
}

bool SameTreeText(const Str& A, const Str& B) {
  std::string_view a = A.View(), b = B.View();
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(uint8_t(a[i])) != Fold(uint8_t(b[i]))) return false;
  return true;
}

namespace {
struct TTreeName {
  const char* Name;
  int32_t Slot;
};
// Searched by name without regard to case, and by slot for the exact spelling; slots not listed
// here have an empty name and cannot be reached by path.
constexpr TTreeName TreeNames[] = {
    {"Main", 0},
    {"Current project", 4},
    {"Variables", 6},
    {"Installer backcloth", 7},
    {"Gallery", 8},
    {"Installer form", 1},
    {"Installer dialogs", 11},
    {"Uninstaller form", 2},
    {"Uninstaller dialogs", 12},
    {"Unpacker form", 3},
    {"Output files", 9},
    {"Images", 10},
    {"Components", 13},
    {"Folders", 14},
    {"Files", 15},
    {"System changes", 16},
    {"Executions", 17},
};
} // namespace

int32_t TreeNameToSlot(const Str& Name, int32_t Default) {
  for (const TTreeName& n : TreeNames)
    if (SameTreeText(Name, Str(n.Name))) return n.Slot;
  return Default;
}

Str SlotToTreeName(int32_t Slot) {
  for (const TTreeName& n : TreeNames)
    if (n.Slot == Slot) return Str(n.Name);
  return Str();
}

int32_t NavigationIdOfPath(const Str& Path) {
  for (const TNavigationIdEntry& e : NavigationIdTable())
    if (SameTreeText(Path, Str(e.Path))) return e.Id;
  return 0;
}

Str PathOfNavigationId(int32_t Id) {
  for (const TNavigationIdEntry& e : NavigationIdTable())
    if (e.Id == Id) return Str(e.Path);
  return Str();
}

// Follows a path such as "x;Main;A;B;#": the first part is ignored, the second names the tree, and
// each caption is looked for among the children of the row before it. GridStep tells whether "#"
// came after the last caption. When the path fails, Slot and Row are -1; a path with the tree
// alone gives row 0.
bool FindRowByPath(const Str& Path, int32_t& Slot, int32_t& Row, bool& GridStep) {
  Slot = -1;
  Row = -1;
  GridStep = false;
  std::vector<std::string_view> parts;
  std::string_view p = Path.View();
  for (size_t pos = 0;;) {
    size_t e = p.find(';', pos);
    parts.push_back(p.substr(pos, e == std::string_view::npos ? std::string_view::npos : e - pos));
    if (e == std::string_view::npos) break;
    pos = e + 1;
  }
  if (parts.size() < 2) return false;
  int32_t slot = TreeNameToSlot(Str(parts[1]), -1);
  if (slot < 0) return false;
  TMFldStream* t = Slots[slot];
  if (!t) return false;
  int32_t parent = 0, row = 0;
  for (size_t i = 2; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    if (parts[i] == "#") {
      GridStep = true;
      continue;
    }
    GridStep = false;
    Str caption(parts[i]);
    int32_t found = -1;
    for (int32_t r = 0, n = t->RowCount(); r < n; ++r) {
      // NodeRef 0 marks the top rows, which is why the search starts with parent 0. Of several
      // siblings with one caption the first is taken.
      if (t->GetInteger(tcNodeRef, r) == parent &&
          SameTreeText(t->GetString(tcTreeS, r), caption)) {
        found = r;
        break;
      }
    }
    if (found < 0) return false;
    row = found;
    parent = t->GetInteger(tcNodeId, found);
  }
  Slot = slot;
  Row = row;
  return true;
}

// Copies NodeMode from Old to the row of New with the same key, and with the same second key where
// both tables have that column. Old rows are taken in order, so when two share a key the later
// state stands. Rows of New without a counterpart keep their mode, apart from the two fallbacks in
// the last loop.
void MergeNodeStates(const TMFldStream& Old, TMFldStream& New, int32_t Key, int32_t Second,
                     int32_t Alt, bool IncludeUnmarked) {
  if (!HasColumn(Old, Key)) return;
  const int32_t nOld = Old.RowCount(), nNew = New.RowCount();
  bool second = HasColumn(Old, Second) && HasColumn(New, Second);
  bool alt = HasColumn(Old, Alt) && HasColumn(New, Alt);
  int32_t modeOld = Old.FieldIndexByName(Str("NodeMode"));
  int32_t modeNew = New.FieldIndexByName(Str("NodeMode"));
  if (modeOld < 0 || modeNew < 0) return;

  // Each table is indexed once, so no row search scans New. The indexes
  // keep their arrays from one merge to the next (unless a merge runs
  // inside another, from a table listener): arrays of a large table's size
  // freshly allocated cost page faults on every merge.
  struct TIndexes {
    TFirstRowIndex Key, Pair, Alt;
    bool Busy = false;
  };
  static TIndexes Kept;
  TIndexes Own;
  // A merge started from inside another one finds Kept in use and works with its own indexes. Kept
  // outlives the call, so merges must not run on two threads at once.
  TIndexes& ix = Kept.Busy ? Own : Kept;
  struct TBusy {
    bool& Flag;
    ~TBusy() { Flag = false; }
  } busy{ix.Busy = true};
  TFirstRowIndex &byKey = ix.Key, &byPair = ix.Pair, &byAlt = ix.Alt;
  byKey.Build(New, Key, -1);
  // Kept arrays still describe the tables of an earlier merge; emptied, they answer -1 even if
  // they are not built below.
  byPair.Reset();
  byAlt.Reset();
  if (second) byPair.Build(New, Key, Second);
  if (alt && nOld == nNew) byAlt.Build(New, Alt, -1);
  // The parent search in Old, for a current node whose row went.
  TIdRowMap oldById;
  int32_t idOld = Old.FieldIndexByName(Str("NodeId"));
  int32_t refOld = Old.FieldIndexByName(Str("NodeRef"));
  if (nOld > nNew && idOld >= 0 && refOld >= 0) {
    oldById.Reset(size_t(nOld));
    for (int32_t r = 0; r < nOld; ++r) oldById.AddFirst(Old.GetInteger(idOld, r), r);
  }

  TKeyColumn oldKey(Old, Key), oldSecond(Old, second ? Second : -1), oldAlt(Old, alt ? Alt : -1);
  TKeyRef k, k2;
  for (int32_t r = 0; r < nOld; ++r) {
    int32_t m = Old.GetInteger(modeOld, r);
    if (m == 0 && !IncludeUnmarked) continue;
    if (!oldKey.Get(r, k)) continue;
    int32_t match = -1;
    if (second) {
      if (oldSecond.Get(r, k2)) match = byPair.Find(k, &k2);
    } else {
      match = byKey.Find(k, nullptr);
    }
    if (match >= 0) {
      New.SetInteger(modeNew, match, m);
    } else if (nOld > nNew) {
      // When rows have gone, the current mark moves from a lost row to its parent, found in Old by
      // NodeRef and in New by key. It is added with |, so the parent keeps its other bits.
      if (!(m & nmCurrent) || idOld < 0 || refOld < 0) continue;
      const int32_t p = oldById.Find(Old.GetInteger(refOld, r));
      if (p < 0 || !oldKey.Get(p, k)) continue;
      int32_t to = byKey.Find(k, nullptr);
      if (to >= 0) New.SetInteger(modeNew, to, New.GetInteger(modeNew, to) | nmCurrent);
    } else if (nOld == nNew && alt) {
      // With as many rows as before, a row whose key changed is found through Alt: a new caption
      // beside an unchanged Alt value keeps its state.
      if (!oldAlt.Get(r, k)) continue;
      int32_t to = byAlt.Find(k, nullptr);
      if (to >= 0) New.SetInteger(modeNew, to, m);
    }
  }
}

// The order matters: the merge still reads the old table, the slot changes before the old table
// goes, and the callback runs last and sees the new one. Pointers to the old table are dead
// afterwards. Rows of mode 0 are not carried over here, unlike in the condition tables.
void ReloadTreeFromText(int32_t Slot, const Str& Text) {
  if (Slot < 0 || Slot >= TreeSlotCount) return;
  TMFldStream* old = Slots[Slot];
  std::unique_ptr<TMFldStream> t = old ? CloneFldStreamSchema(*old) : CreateTreeDefinitionTable();
  ParseTreeDefinition(*t, Text);
  if (old) MergeNodeStates(*old, *t, tcTreeS, -1, -1, false);
  Slots[Slot] = t.release();
  delete old;
  if (TreeTablesHost.TreeReloaded) TreeTablesHost.TreeReloaded(Slot);
}

void ExtensionsModeTexts(int32_t Flags, bool Plus64, Str& DialogsText, Str& OutputText) {
  DialogsText = BuiltinTreeText(11);
  ReplaceAll(DialogsText, "###DLGEXTS", (Flags & 4) ? BuiltinExtraText(btDialogExtensions) : Str());
  ReplaceAll(DialogsText, "###DLG64", Plus64 ? BuiltinExtraText(btDialog64) : Str());
  // Bits 1 and 16 decide before bit 8 is looked at, and bit 8 matters only together with bit 4: 5
  // gives btOutputRemote, 12 btOutputLoaderRemote, 4 btOutputFullRemote, and 8 alone the built-in
  // text of slot 9.
  if (Flags & 0x15) {
    if (Flags & 0x11)
      OutputText = BuiltinExtraText(btOutputRemote);
    else if (Flags & 8)
      OutputText = BuiltinExtraText(btOutputLoaderRemote);
    else
      OutputText = BuiltinExtraText(btOutputFullRemote);
  } else {
    OutputText = BuiltinTreeText(9);
  }
}

void ApplyExtensionsMode(int32_t Flags) {
  bool plus64 = TreeTablesHost.IDEPlus64 && TreeTablesHost.IDEPlus64();
  Str dialogs, output;
  ExtensionsModeTexts(Flags, plus64, dialogs, output);
  ReloadTreeFromText(11, dialogs);
  ReloadTreeFromText(9, output);
  for (int32_t s : {15, 16, 17}) ReloadTreeFromText(s, BuiltinTreeText(s));
  if (auto& show = TreeTablesHost.SetMenuItemVisible) {
    show("MI_BuildOutputSingle", true);
    show("MI_BuildOutputSplitted", !(Flags & 8));
    show("MI_BuildOutputCDImage", !(Flags & 8));
    show("MI_BuildOutputExtension", (Flags & 4) != 0);
  }
}

void RefreshExtensionsModeTrees() {
  ApplyExtensionsMode(TreeTablesHost.ProjectExtensionsMode ? TreeTablesHost.ProjectExtensionsMode()
                                                           : 0);
}

std::unique_ptr<TMFldStream> TreeTableFromLines(const TMFldStream& Schema, const Str& Lines,
                                                const Str& CurrentKey) {
  std::unique_ptr<TMFldStream> t = CloneFldStreamSchema(Schema);
  std::string_view text = Lines.View();
  int32_t fId = t->FieldIndexByName(Str("NodeId")), fRef = t->FieldIndexByName(Str("NodeRef"));
  int32_t fMode = t->FieldIndexByName(Str("NodeMode")), fS = t->FieldIndexByName(Str("TreeS"));
  int32_t fTitle = t->FieldIndexByName(Str("Title"));
  int32_t fFolder = t->FieldIndexByName(Str("FolderZUD"));
  int32_t fType = t->FieldIndexByName(Str("Type"));
  int32_t current = -1;
  for (size_t pos = 0; pos < text.size();) {
    size_t e = text.find("\r\n", pos);
    if (e == std::string_view::npos) e = text.size();
    std::string_view line = text.substr(pos, e - pos);
    pos = e + 2;
    if (line.empty()) continue;
    // In order: id, parent id, mode, caption, title. The fifth field takes the rest of the line,
    // separators included, so "3;1;0;Sub;x;y" has the title "x;y". Missing fields stay empty and
    // read as 0.
    std::string_view f[5];
    size_t fp = 0;
    for (int i = 0; i < 5 && fp <= line.size(); ++i) {
      size_t fe = i < 4 ? line.find(';', fp) : std::string_view::npos;
      if (fe == std::string_view::npos) fe = line.size();
      f[i] = line.substr(fp, fe - fp);
      fp = fe + 1;
    }
    int32_t row = AppendTreeRow(*t);
    if (row < 0) continue;
    t->SetInteger(fId, row, ReadTreeNumber(f[0].data(), int32_t(f[0].size())));
    t->SetInteger(fRef, row, ReadTreeNumber(f[1].data(), int32_t(f[1].size())));
    t->SetInteger(fMode, row, ReadTreeNumber(f[2].data(), int32_t(f[2].size())));
    t->SetString(fS, row, Str(f[3]));
    t->SetString(fTitle, row, Str(f[4]));
    t->SetString(fFolder, row, Str(f[4]));
    t->SetInteger(fType, row, 0x200);
    // The first row whose title equals the key is remembered; the mark is added after the loop
    // with |, so the mode from its line stays.
    if (current < 0 && !CurrentKey.Empty() && Str(f[4]) == CurrentKey) current = row;
  }
  if (current >= 0) t->SetInteger(fMode, current, t->GetInteger(fMode, current) | nmCurrent);
  return t;
}

void TIdRowMap::Reset(size_t Count) {
  // At most half full: probe runs stay short.
  uint32_t bits = 4;
  while ((size_t(1) << bits) < Count * 2) ++bits;
  FShift = 32 - bits;
  FKeys.assign(size_t(1) << bits, 0);
  // A free slot is told by row -1 and not by its key, so that 0 and negative keys can be stored.
  FRows.assign(size_t(1) << bits, -1);
  FUsed = 0;
}

void TIdRowMap::AddFirst(int32_t Key, int32_t Row) {
  if ((FUsed + 1) * 2 > FRows.size()) {
    // More keys than announced: rebuild twice as large.
    std::vector<int32_t> keys, rows;
    keys.swap(FKeys);
    rows.swap(FRows);
    // The new size leaves room for the old keys and as many again, so the calls of AddFirst below
    // do not rebuild once more.
    Reset(FUsed * 2 + 8);
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] >= 0) AddFirst(keys[i], rows[i]);
  }
  const size_t mask = FRows.size() - 1;
  for (size_t i = Slot(Key);; i = (i + 1) & mask) {
    if (FRows[i] < 0) {
      FKeys[i] = Key;
      FRows[i] = Row;
      ++FUsed;
      return;
    }
    if (FKeys[i] == Key) return;
  }
}

int32_t TIdRowMap::Find(int32_t Key) const {
  if (FRows.empty()) return -1;
  const size_t mask = FRows.size() - 1;
  for (size_t i = Slot(Key);; i = (i + 1) & mask) {
    if (FRows[i] < 0) return -1;
    if (FKeys[i] == Key) return FRows[i];
  }
}

// A snapshot: rows or handles changed later call for a new Build. Handle 0 means no node and is
// left out, so Row gives -1 for it.
void TNodeRowIndex::Build(const TMFldStream& Table) {
  FRows.Reset(size_t(Table.RowCount()));
  for (int32_t r = 0, n = Table.RowCount(); r < n; ++r) {
    int32_t h = Table.GetInteger(tcNodeHandle, r);
    if (h) FRows.AddFirst(h, r);
  }
}

int32_t TNodeRowIndex::Row(int32_t NodeHandle) const {
  return NodeHandle ? FRows.Find(NodeHandle) : -1;
}

// Links rows to parents, either by the record number in NodeRefRealIx or by NodeRef and NodeId,
// and then lays them out so that Order holds a parent before its children. A reference to itself
// or to nothing puts a row at the top level; for repeated ids the first row gets the children.
TTreeLinks ComputeTreeLinks(const TMFldStream& Table, bool UseRecordParents) {
  const int32_t n = Table.RowCount();
  TTreeLinks L;
  L.Parent.assign(size_t(n), -1);
  L.Order.reserve(size_t(n));
  L.Children.resize(size_t(n));
  if (UseRecordParents) {
    std::vector<int32_t> rowOfRecord(size_t(Table.RecordCount()), -1);
    for (int32_t r = 0; r < n; ++r) {
      int32_t rec = Table.RecordOfRow(r);
      if (rec >= 0 && size_t(rec) < rowOfRecord.size()) rowOfRecord[size_t(rec)] = r;
    }
    for (int32_t r = 0; r < n; ++r) {
      int32_t rec = Table.GetInteger(tcNodeRefRealIx, r);
      int32_t p = rec >= 0 && size_t(rec) < rowOfRecord.size() ? rowOfRecord[size_t(rec)] : -1;
      L.Parent[size_t(r)] = p == r ? -1 : p;
    }
  } else {
    TIdRowMap firstOfId;
    firstOfId.Reset(size_t(n));
    for (int32_t r = 0; r < n; ++r) firstOfId.AddFirst(Table.GetInteger(tcNodeId, r), r);
    for (int32_t r = 0; r < n; ++r) {
      int32_t ref = Table.GetInteger(tcNodeRef, r);
      if (ref < 1) continue;
      int32_t p = firstOfId.Find(ref);
      if (p >= 0 && p != r) L.Parent[size_t(r)] = p;
    }
  }

  // 0: not made yet; above 0: on the current walk, at index state - 2;
  // -1: made.
  std::vector<int32_t> state(size_t(n), 0);
  std::vector<int32_t> walk;
  auto make = [&](int32_t r) {
    state[size_t(r)] = -1;
    L.Order.push_back(r);
    int32_t p = L.Parent[size_t(r)];
    (p >= 0 ? L.Children[size_t(p)] : L.Top).push_back(r);
  };
  // Climbs from r to a row already made or to one without a parent, then makes the walk backwards,
  // so the topmost comes first. Rows already made are skipped, which keeps the work linear even
  // for long chains.
  for (int32_t r = 0; r < n; ++r) {
    if (state[size_t(r)] < 0) continue;
    walk.clear();
    int32_t x = r, met = -1;
    for (;;) {
      state[size_t(x)] = int32_t(walk.size()) + 2;
      walk.push_back(x);
      int32_t p = L.Parent[size_t(x)];
      if (p < 0 || state[size_t(p)] < 0) break;
      if (state[size_t(p)] > 0) { // a cycle: the row met again goes to the top level
        // Example: 0 under 1, 1 under 2, 2 under 0. The walk is 0, 1, 2 and meets 0 again, which
        // becomes a top row; then 2 is made under it and 1 under 2.
        met = state[size_t(p)] - 2;
        L.Parent[size_t(p)] = -1;
        break;
      }
      x = p;
    }
    if (met >= 0) make(walk[size_t(met)]);
    for (size_t j = walk.size(); j-- > 0;)
      if (int32_t(j) != met) make(walk[j]);
  }
  return L;
}

// Stores the links in the table. ChildsAy receives record numbers and not row numbers, 4 bytes for
// each child. NodeHandle is cleared, so a TNodeRowIndex built before no longer fits and has to be
// built again once handles are set.
TTreeLinks BuildTreeLinks(TMFldStream& Table, bool UseRecordParents) {
  TTreeLinks L = ComputeTreeLinks(Table, UseRecordParents);
  std::vector<int32_t> recs;
  for (int32_t r = 0, n = Table.RowCount(); r < n; ++r) {
    Table.SetInteger(tcNodeHandle, r, 0);
    recs.clear();
    for (int32_t c : L.Children[size_t(r)]) recs.push_back(Table.RecordOfRow(c));
    Table.SetInteger(tcChildsCount, r, int32_t(recs.size()));
    Table.SetBufferCell(tcChildsAy, r, int32_t(recs.size() * sizeof(int32_t)), recs.data());
  }
  return L;
}
