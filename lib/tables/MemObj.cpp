// Record tables: the row order, the comparisons, records, order and
// sorting, listeners, and the record-table part of the saved form.
#include "tables/MemObj.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "tables/MemObj_impl.h"
#include "text/Misc.h"

// ---- TRowIndex ----

namespace {
constexpr size_t kLeafMax = 1024; // a leaf splits beyond this
constexpr size_t kLeafFill = 512; // entries per leaf when built whole

// Record identities never repeat, across tables too.
uint64_t NewRecordId() {
  // The counter starts at 1, so 0 is never handed out and can stand as a placeholder. Relaxed
  // ordering is enough because only the uniqueness of the number matters, not its order against
  // other memory.
  static std::atomic<uint64_t> Next{1};
  return Next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Row must be below the count: for Row equal to the count, Locate answers the place behind the
// last entry, which may be inserted at but not read.
uint32_t TRowIndex::GetSlow(int32_t Row) const {
  int32_t leaf, off;
  Locate(Row, leaf, off);
  return FLeaves[size_t(leaf)][size_t(off)];
}

// Turns a row into a leaf and an offset. Neighbouring rows are answered from the remembered leaf
// without touching the tree; other rows descend it and then move the hint. The hint is written
// although the method is const, so even plain reads of one index change shared state. Row must lie
// in 0..Count.
void TRowIndex::Locate(int32_t Row, int32_t& Leaf, int32_t& Offset) const {
  const std::vector<uint32_t>& hint = FLeaves[size_t(FHintLeaf)];
  if (Row >= FHintStart && size_t(Row - FHintStart) < hint.size()) {
    Leaf = FHintLeaf;
    Offset = Row - FHintStart;
    return;
  }
  // Descend the prefix-count tree: pos leaves lie wholly before Row.
  int32_t n = static_cast<int32_t>(FLeaves.size());
  // Example: leaves of 512, 512 and 100 entries give tree nodes 512, 1024 and 100. For row 1030
  // the step of 2 is taken (1024 <= 1030, 6 remain), the step of 1 is not (100 > 6), so the answer
  // is leaf 2, offset 6.
  int32_t pos = 0, rem = Row, step = 1;
  while (step * 2 <= n) step *= 2;
  for (; step > 0; step >>= 1) {
    int32_t next = pos + step;
    // The comparison is <= so that a row equal to the sum of the leaves passed lands at offset 0
    // of the next leaf, not one past the end of the previous one.
    if (next <= n && FTree[size_t(next)] <= rem) {
      pos = next;
      rem -= FTree[size_t(next)];
    }
  }
  if (pos >= n) { // Row == Count: behind the last entry
    pos = n - 1;
    rem = static_cast<int32_t>(FLeaves.back().size());
  }
  Leaf = pos;
  Offset = rem;
  FHintLeaf = pos;
  FHintStart = Row - rem;
}

// Node i (1-based) sums the leaves from i minus its lowest set bit, exclusive, up to i. The
// expression i & (~i + 1) isolates that bit, and adding it climbs to the next node covering the
// leaf: with 8 leaves, leaf 2 updates nodes 3, 4 and 8.
void TRowIndex::TreeAdd(int32_t Leaf, int32_t Delta) {
  for (size_t i = size_t(Leaf) + 1; i < FTree.size(); i += i & (~i + 1)) FTree[i] += Delta;
}

// Builds the counts in one pass: by the time node i is reached, its children have added their
// sums, so it is complete and can be passed on to its parent j. The hint goes back to leaf 0
// because callers use this after leaf numbers have changed.
void TRowIndex::RebuildTree() {
  size_t n = FLeaves.size();
  FTree.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    FTree[i] += static_cast<int32_t>(FLeaves[i - 1].size());
    size_t j = i + (i & (~i + 1));
    if (j <= n) FTree[j] += FTree[i];
  }
  FHintLeaf = 0;
  FHintStart = 0;
}

// Sums the first Leaves leaves by stripping the lowest set bit each time; Prefix(6) adds nodes 6
// and 4.
int32_t TRowIndex::Prefix(int32_t Leaves) const {
  int32_t sum = 0;
  for (size_t i = size_t(Leaves); i > 0; i -= i & (~i + 1)) sum += FTree[i];
  return sum;
}

void TRowIndex::SplitLeaf(int32_t Leaf) {
  std::vector<uint32_t>& v = FLeaves[size_t(Leaf)];
  if (size_t(Leaf) + 1 == FLeaves.size()) {
    // The last leaf grows by appending: it splits off just its overflow
    // (so that tables built by appending keep full leaves), and the counts
    // of the leaves before it stay as they are.
    std::vector<uint32_t> tail(v.begin() + std::ptrdiff_t(kLeafMax), v.end());
    v.resize(kLeafMax);
    // This must come before the new node is computed below, since Prefix has to see the old leaf
    // at its reduced size.
    TreeAdd(Leaf, -int32_t(tail.size()));
    const size_t k = FLeaves.size() + 1; // 1-based place of the new leaf
    const int32_t moved = int32_t(tail.size());
    FLeaves.push_back(std::move(tail));
    // The new node covers more than its own leaf when k is even. For k = 4 it sums leaves 1 to 4,
    // hence the moved entries plus Prefix(3) - Prefix(0); for k = 3 the two prefixes cancel and
    // only the moved entries remain. Nothing may use v after the push_back above, which can
    // reallocate the leaves.
    FTree.push_back(moved + Prefix(int32_t(k - 1)) - Prefix(int32_t(k - (k & (~k + 1)))));
    return;
  }
  size_t at = v.size() / 2;
  std::vector<uint32_t> tail(v.begin() + std::ptrdiff_t(at), v.end());
  v.resize(at);
  FLeaves.insert(FLeaves.begin() + Leaf + 1, std::move(tail));
  // A leaf inserted in the middle renumbers those behind it, which changes what the tree nodes
  // cover, so the counts are made anew instead of being adjusted.
  RebuildTree();
}

void TRowIndex::RemoveLeaf(int32_t Leaf) {
  // The sole leaf stays even when empty: Locate and Insert index FLeaves without asking whether
  // there is a leaf.
  if (FLeaves.size() <= 1) return;
  if (size_t(Leaf) + 1 == FLeaves.size()) {
    // The counts of the leaves before the last one do not include it.
    FLeaves.pop_back();
    FTree.pop_back();
    // The hint may name the leaf just removed, and Locate would then index past the end of
    // FLeaves.
    FHintLeaf = FHintStart = 0;
    return;
  }
  FLeaves.erase(FLeaves.begin() + Leaf);
  RebuildTree();
}

// One counter serves all indexes in the process, so a stamp handed to one index never equals a
// stamp handed to another.
uint64_t TRowIndex::NextStamp() {
  static std::atomic<uint64_t> Next{1};
  return Next.fetch_add(1, std::memory_order_relaxed);
}

void TRowIndex::Set(int32_t Row, uint32_t Value) {
  Touch();
  int32_t leaf, off;
  Locate(Row, leaf, off);
  FLeaves[size_t(leaf)][size_t(off)] = Value;
}

// Puts Value before the entry at Row; a Row at or past the count appends. Row must not be
// negative. At the largest count it raises before any entry or count has changed.
void TRowIndex::Insert(int32_t Row, uint32_t Value) {
  Touch();
  if (FCount == INT32_MAX) throw EIntOverflow();
  int32_t leaf, off;
  if (Row >= FCount) {
    leaf = static_cast<int32_t>(FLeaves.size()) - 1;
    off = static_cast<int32_t>(FLeaves.back().size());
  } else {
    Locate(Row, leaf, off);
  }
  std::vector<uint32_t>& v = FLeaves[size_t(leaf)];
  v.insert(v.begin() + off, Value);
  ++FCount;
  TreeAdd(leaf, 1);
  if (FHintLeaf > leaf) ++FHintStart;
  // The split comes last, when the leaf and the tree already agree on the new size, because
  // SplitLeaf corrects the tree relative to that size.
  if (v.size() > kLeafMax) SplitLeaf(leaf);
}

// Inserts the consecutive numbers First, First + 1 and so on from Row. Up to 64 of them go in one
// at a time, touching few leaves; a longer run copies out the whole order, splices it and
// rebuilds, which costs one pass over the table however long the run is.
void TRowIndex::InsertRun(int32_t Row, uint32_t First, int32_t Count) {
  if (Count <= 0) return;
  if (size_t(Count) <= kLeafFill / 8) {
    for (int32_t i = 0; i < Count; ++i) Insert(Row + i, First + uint32_t(i));
    return;
  }
  std::vector<uint32_t> all;
  CopyTo(all);
  size_t at = Row >= FCount ? all.size() : size_t(Row);
  std::vector<uint32_t> run(static_cast<size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) run[size_t(i)] = First + uint32_t(i);
  all.insert(all.begin() + std::ptrdiff_t(at), run.begin(), run.end());
  Assign(all.data(), CheckedInt32(int64_t(all.size())));
}

void TRowIndex::Remove(int32_t Row) {
  Touch();
  int32_t leaf, off;
  Locate(Row, leaf, off);
  std::vector<uint32_t>& v = FLeaves[size_t(leaf)];
  v.erase(v.begin() + off);
  --FCount;
  TreeAdd(leaf, -1);
  if (FHintLeaf > leaf) --FHintStart;
  // An emptied leaf is dropped at once, so apart from a sole leaf none is empty.
  if (v.empty()) RemoveLeaf(leaf);
}

// To is the row in the order after the entry has been taken out, so the entry ends up exactly at
// To: moving 0 to 2 in a, b, c, d gives b, c, a, d.
void TRowIndex::Move(int32_t From, int32_t To) {
  uint32_t v = Get(From);
  Remove(From);
  Insert(To, v);
}

void TRowIndex::Exchange(int32_t A, int32_t B) {
  uint32_t a = Get(A), b = Get(B);
  Set(A, b);
  Set(B, a);
}

void TRowIndex::Clear() {
  Touch();
  FLeaves.assign(1, std::vector<uint32_t>());
  // Two slots: the unused slot 0 of the 1-based tree and the node of the one empty leaf.
  FTree.assign(2, 0);
  FCount = 0;
  FHintLeaf = FHintStart = 0;
}

// Replaces all entries, for example 1200 of them as leaves of 512, 512 and 176, which leaves room
// for inserts before a leaf must split. The leaves are built aside and swapped in, so running out
// of memory while they are filled leaves the old entries in place. A Count of 0 or less gives one
// empty leaf.
void TRowIndex::Assign(const uint32_t* Values, int32_t Count) {
  Touch();
  std::vector<std::vector<uint32_t>> leaves;
  for (int32_t i = 0; i < Count; i += int32_t(kLeafFill)) {
    int32_t n = std::min<int32_t>(int32_t(kLeafFill), Count - i);
    leaves.emplace_back(Values + i, Values + i + n);
  }
  if (leaves.empty()) leaves.emplace_back();
  FLeaves.swap(leaves);
  FCount = Count < 0 ? 0 : Count;
  RebuildTree();
}

void TRowIndex::AssignIdentity(int32_t Count) {
  std::vector<uint32_t> v(static_cast<size_t>(Count < 0 ? 0 : Count));
  for (size_t i = 0; i < v.size(); ++i) v[i] = uint32_t(i);
  Assign(v.data(), int32_t(v.size()));
}

void TRowIndex::CopyTo(std::vector<uint32_t>& Out) const {
  Out.clear();
  Out.reserve(size_t(FCount));
  for (const auto& leaf : FLeaves) Out.insert(Out.end(), leaf.begin(), leaf.end());
}

// Renumbers the entries after records were inserted or removed in the middle of the block. A
// negative Delta works through unsigned wraparound: adding uint32_t(-1) subtracts 1. Entries for
// newly inserted records must be added after this call, or they would be shifted too.
void TRowIndex::Shift(uint32_t From, int32_t Delta) {
  Touch();
  for (auto& leaf : FLeaves)
    for (uint32_t& v : leaf)
      if (v >= From) v += uint32_t(Delta);
}

// Walks the entries one by one, since the tree counts rows and knows nothing of values; a loop
// that calls this for each record is quadratic.
int32_t TRowIndex::Find(uint32_t Value) const {
  int32_t row = 0;
  for (const auto& leaf : FLeaves) {
    for (uint32_t v : leaf) {
      if (v == Value) return row;
      ++row;
    }
  }
  return -1;
}

// ---- Comparisons ----

namespace {

inline int32_t Sign64(int64_t v) {
  return (v > 0) - (v < 0);
}

// Integer keys: 4 bytes, or 8 for the pointer-sized run-time cells; a
// shorter key reads the bytes it has.
int64_t IntKey(const void* Key, int32_t Size, bool Wide) {
  // A missing key counts as 0, so it compares equal to a stored 0.
  if (!Key || Size <= 0) return 0;
  if (Wide && Size >= 8) {
    int64_t v;
    std::memcpy(&v, Key, 8);
    return v;
  }
  if (Size >= 4) {
    int32_t v;
    std::memcpy(&v, Key, 4);
    return v;
  }
  // Keys of 1 to 3 bytes are zero-extended while 4-byte keys keep their sign: a single byte 0xFF
  // reads as 255, four bytes 0xFF as -1.
  uint8_t b[4] = {};
  std::memcpy(b, Key, size_t(Size));
  return int64_t(b[0]) | int64_t(b[1]) << 8 | int64_t(b[2]) << 16;
}

// A borrowed view of key bytes. It owns nothing and holds only while the record cell it was taken
// from keeps its value.
struct TByteKey {
  const uint8_t* P = nullptr;
  int32_t Len = 0;
};

// Key is the address of a cell holding a string pointer, not the text itself. The pointer is
// copied out with memcpy because record cells need not be aligned. The length comes from the
// string's header, so zero bytes inside the text take part in the comparison.
TByteKey StrKey(const void* Key, int32_t Size) {
  TByteKey k;
  if (!Key || Size < int32_t(sizeof(char*))) return k;
  const char* s;
  std::memcpy(&s, Key, sizeof s);
  if (s) {
    k.P = reinterpret_cast<const uint8_t*>(s);
    k.Len = Str::Hdr(s)->Length;
  }
  return k;
}

// Like StrKey, but the cell holds a whole buffer descriptor. Copying the descriptor does not copy
// its block; the view points at the cell's own bytes.
TByteKey BufKey(const void* Key, int32_t Size) {
  TByteKey k;
  if (!Key || Size < int32_t(sizeof(TMemBufInfo))) return k;
  TMemBufInfo b;
  std::memcpy(static_cast<void*>(&b), Key, sizeof b);
  if (b.Data && b.Size > 0) {
    k.P = b.Data;
    k.Len = b.Size;
  }
  return k;
}

inline uint8_t FoldAscii(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c;
}

// Compares as unsigned bytes up to the shorter length, then by length, so "abc" comes before
// "abcd" and an empty key before everything else. A null pointer counts as empty whatever its
// length says.
int32_t CompareByteKeys(TByteKey A, TByteKey B, bool CaseSensitive) {
  if (!A.P || A.Len < 0) A.Len = 0;
  if (!B.P || B.Len < 0) B.Len = 0;
  if (A.Len == 0 || B.Len == 0) return Sign64(int64_t(A.Len) - B.Len);
  int32_t n = A.Len < B.Len ? A.Len : B.Len;
  if (CaseSensitive) {
    int c = std::memcmp(A.P, B.P, size_t(n));
    if (c != 0) return c < 0 ? -1 : 1;
  } else {
    for (int32_t i = 0; i < n; ++i) {
      uint8_t a = A.P[i], b = B.P[i];
      if (a != b) {
        // Both sides fold to lower case, which decides where the characters between 'Z' and 'a'
        // go: '_' (95) sorts ahead of 'b' (98) and also of 'B', although 'B' itself is 66. Bytes
        // from 0x80 up are compared as they are.
        a = FoldAscii(a);
        b = FoldAscii(b);
        if (a != b) return a < b ? -1 : 1;
      }
    }
  }
  return Sign64(int64_t(A.Len) - B.Len);
}

template <class F> int32_t CompareFloats(F a, F b) {
  bool na = a != a, nb = b != b; // NaN sorts behind every number
  if (na || nb) return int32_t(na) - int32_t(nb);
  return (a > b) - (a < b);
}

// Orders 80-bit extended values from their bytes, so no floating type of that size is needed:
// eight mantissa bytes, low byte first, then a word with the sign in its top bit and 15 bits of
// exponent.
int32_t CompareExtended(const uint8_t* a, const uint8_t* b) {
  auto parts = [](const uint8_t* p, bool& neg, uint32_t& exp, uint64_t& mant) {
    mant = 0;
    for (int i = 7; i >= 0; --i) mant = mant << 8 | p[i];
    uint32_t se = uint32_t(p[8]) | uint32_t(p[9]) << 8;
    neg = (se & 0x8000) != 0;
    exp = se & 0x7FFF;
  };
  bool na, nb;
  uint32_t ea, eb;
  uint64_t ma, mb;
  parts(a, na, ea, ma);
  parts(b, nb, eb, mb);
  // The shift drops the explicit integer bit: infinity has nothing below it, a NaN does. As in
  // CompareFloats, a NaN sorts behind every number and two NaNs are equal.
  bool nanA = ea == 0x7FFF && (ma << 1) != 0, nanB = eb == 0x7FFF && (mb << 1) != 0;
  if (nanA || nanB) return int32_t(nanA) - int32_t(nanB);
  bool zeroA = ma == 0, zeroB = mb == 0;
  if (zeroA && zeroB) return 0;
  if (zeroA) return nb ? 1 : -1;
  if (zeroB) return na ? -1 : 1;
  if (na != nb) return na ? -1 : 1;
  // Magnitudes are ordered by exponent first, then mantissa, and the result flips for negative
  // values. For -1 and -2 the exponents 0x3FFF and 0x4000 give -1, which becomes 1: -1 is the
  // larger.
  int32_t c = ea != eb ? (ea < eb ? -1 : 1) : (ma != mb ? (ma < mb ? -1 : 1) : 0);
  return na ? -c : c;
}

} // namespace

// Finds every pair equal: as a sort comparison it leaves the records in physical order, as a
// search comparison it accepts the first row looked at.
int32_t CompareNone(const void*, const void*, int32_t, uint32_t, int32_t) {
  return 0;
}

// The low 16 bits of Flags choose how both keys are read. The result is the sign of A against B.
// An unknown type, or a fixed-size key from the date and time types onward that is missing or too
// short, gives 0, so a search takes it as a match.
int32_t CompareTypedKeys(const void* KeyA, const void* KeyB, int32_t SizeA, uint32_t Flags,
                         int32_t SizeB) {
  const int32_t type = int32_t(Flags & 0xFFFF);
  switch (type) {
  case ftInteger:
  case ftBoolean:
  case ftRunTime: {
    bool wide = type == ftRunTime;
    int64_t a = IntKey(KeyA, SizeA, wide), b = IntKey(KeyB, SizeB, wide);
    // The bit tests answer only match (0) or no match (1), so they serve searching and not
    // ordering. With keys 6 and 3 the common bit 2 makes the shared test match and the disjoint
    // test fail.
    if (Flags & fsBitsShared) return (a & b) != 0 ? 0 : 1;
    if (Flags & fsBitsDisjoint) return (a & b) == 0 ? 0 : 1;
    return Sign64(a - b);
  }
  case ftString:
    return CompareByteKeys(StrKey(KeyA, SizeA), StrKey(KeyB, SizeB),
                           (Flags & sfCaseSensitive) != 0);
  // Raw bytes and buffers ignore ASCII letter case always; only texts
  // (type 2) take the case-sensitive flag.
  case ftBytes:
    return CompareByteKeys({static_cast<const uint8_t*>(KeyA), SizeA},
                           {static_cast<const uint8_t*>(KeyB), SizeB}, false);
  case ftBuffer: return CompareByteKeys(BufKey(KeyA, SizeA), BufKey(KeyB, SizeB), false);
  case ftSystemTime: {
    if (!KeyA || !KeyB || SizeA < 16 || SizeB < 16) return 0;
    // The words run from the year down to the milliseconds, so the first one that differs decides.
    static const int order[] = {0, 1, 3, 4, 5, 6, 7}; // the day of the week (2) is not compared
    for (int w : order) {
      int16_t a, b;
      std::memcpy(&a, static_cast<const uint8_t*>(KeyA) + 2 * w, 2);
      std::memcpy(&b, static_cast<const uint8_t*>(KeyB) + 2 * w, 2);
      if (a != b) return a < b ? -1 : 1;
    }
    return 0;
  }
  case ftFileTime: {
    if (!KeyA || !KeyB || SizeA < 8 || SizeB < 8) return 0;
    uint32_t la, ha, lb, hb;
    std::memcpy(&la, KeyA, 4);
    std::memcpy(&ha, static_cast<const uint8_t*>(KeyA) + 4, 4);
    std::memcpy(&lb, KeyB, 4);
    std::memcpy(&hb, static_cast<const uint8_t*>(KeyB) + 4, 4);
    // The time is stored as two 32-bit halves, low half first; joined, they compare as one
    // unsigned number.
    uint64_t a = uint64_t(ha) << 32 | la, b = uint64_t(hb) << 32 | lb;
    return (a > b) - (a < b);
  }
  case ftSingle: {
    if (!KeyA || !KeyB || SizeA < 4 || SizeB < 4) return 0;
    float a, b;
    std::memcpy(&a, KeyA, 4);
    std::memcpy(&b, KeyB, 4);
    return CompareFloats(a, b);
  }
  case ftDouble: {
    if (!KeyA || !KeyB || SizeA < 8 || SizeB < 8) return 0;
    double a, b;
    std::memcpy(&a, KeyA, 8);
    std::memcpy(&b, KeyB, 8);
    return CompareFloats(a, b);
  }
  case ftExtended:
    if (!KeyA || !KeyB || SizeA < 10 || SizeB < 10) return 0;
    return CompareExtended(static_cast<const uint8_t*>(KeyA), static_cast<const uint8_t*>(KeyB));
  case ftInt64: {
    if (!KeyA || !KeyB || SizeA < 8 || SizeB < 8) return 0;
    int64_t a, b;
    std::memcpy(&a, KeyA, 8);
    std::memcpy(&b, KeyB, 8);
    return (a > b) - (a < b);
  }
  default: return 0;
  }
}

// ---- TMMemStream: construction and records ----

TMMemStream::TMMemStream(uint32_t BufferFlags) {
  InitBufInfo(BufferFlags & 0xFFFF, 0, 0, 0, 0, nullptr, FRecords);
}

// Frees the block unless it is a caller's area. FreeRecordCells is not called here: in a base
// destructor a virtual call no longer reaches the derived class, so values owned by cells must be
// released before this point.
TMMemStream::~TMMemStream() {
  FListeners.clear();
  if (!(FRecords.Flags & bufFixed)) ClearBuf(FRecords);
}

// Reads the same bytes as records of another size: 25 bytes at a size of 10 are cut to 20 and make
// two records. If the number of records changes, the row order goes back to physical order.
void TMMemStream::SetRecordSize(int32_t Size) {
  if (Size <= 0) return;
  // The bytes read as records of another size are other records.
  DropRecordIds();
  FRecords.ItemSize = Size;
  // A trailing part of a record would make the buffer refuse every resize.
  SetBufSize(FRecords, FRecords.Size / Size * Size);
  UpdateRecordCount();
}

void TMMemStream::UpdateRecordCount() {
  int32_t s = FRecords.ItemSize;
  FRecords.Count = s > 0 ? FRecords.Size / s : FRecords.Size;
  if (FIdsTracked && FRecordIds.size() != size_t(FRecords.Count)) DropRecordIds();
  // The order must stay a permutation of the records.
  if (FIndex.Count() != FRecords.Count) ResetIndexQuiet();
}

void TMMemStream::SetGrowBytes(int32_t Step) {
  if (Step < 0 || Step == FRecords.GrowBy) return;
  FRecords.GrowBy = Step;
  // Records without bytes have a count that the byte size does not express, so it is kept across
  // the resize and put back.
  int32_t count = FRecords.Count;
  SetBufSize(FRecords, FRecords.Size);
  if (FRecords.ItemSize <= 0) FRecords.Count = count;
}

void TMMemStream::SetBufferFlags(uint32_t Flags) {
  // Whether the block is a caller's area is the buffer's own state: it
  // decides who frees the block, so it is not taken from the options.
  FRecords.Flags = (Flags & 0xFFFF & ~bufFixed) | (FRecords.Flags & bufFixed);
}

int32_t TMMemStream::PositionOfRecord(int32_t RecNo) const {
  return IsValidRecord(RecNo) ? FIndex.Find(uint32_t(RecNo)) : -1;
}

int32_t TMMemStream::RecordSize(int32_t RecNo) const {
  return IsValidRecord(RecNo) ? FRecords.ItemSize : 0;
}

int32_t TMMemStream::RecordOffset(int32_t RecNo) const {
  if (RecNo < 0 || RecNo > RecordCount()) return -1;
  return CheckedMul(RecNo, FRecords.ItemSize);
}

// The address holds only until the block is resized; any insert or delete may move it.
uint8_t* TMMemStream::RecordAddress(int32_t RecNo) const {
  if (!IsValidRecord(RecNo) || !FRecords.Data) return nullptr;
  return FRecords.Data + intptr_t(RecNo) * FRecords.ItemSize;
}

// Example: with records of 12 bytes, offset 30 lies in record 2, which starts at 24, at offset 6
// inside it. Where is reset even when the answer is false.
bool TMMemStream::LocateOffset(int32_t ByteOffset, TRecordLocation& Where) const {
  Where = TRecordLocation();
  int32_t s = FRecords.ItemSize;
  if (s <= 0 || ByteOffset < 0 || ByteOffset >= FRecords.Size) return false;
  int32_t rec = ByteOffset / s;
  Where.Row = PositionOfRecord(rec);
  Where.Start = rec * s;
  Where.Size = s;
  Where.Offset = ByteOffset - rec * s;
  return true;
}

// Makes room for Count records at RecNo and renumbers the order around them, but adds no rows for
// them: the caller must insert the new numbers into FIndex afterwards. A RecNo outside the table
// appends. Returns the number of the first new record.
int32_t TMMemStream::InsertPhysical(int32_t RecNo, int32_t Count, const void* Data) {
  int32_t n = RecordCount();
  if (RecNo < 0 || RecNo > n) RecNo = n;
  // The sum is not used: the call checks that the new count fits before anything has been changed.
  CheckedAdd(n, Count);
  if (FRecords.ItemSize > 0) {
    if (Data)
      InsertBufItemsFilled(FRecords, RecNo, Count, Data);
    else
      InsertBufItemsZeroed(FRecords, RecNo, Count);
  } else {
    FRecords.Count = n + Count; // records without bytes are only counted
  }
  // Bytes copied from a caller may hold values that cells own, so a derived class gets the chance
  // to take them over; zeroed records have none.
  if (Data) AdoptRecordCells(RecNo, Count);
  // Inserting 3 records at 2 turns the entries 2, 3, 4 into 5, 6, 7 and so frees the numbers 2 to
  // 4 for the new records.
  if (RecNo < n) FIndex.Shift(uint32_t(RecNo), Count);
  if (FIdsTracked) {
    auto at = FRecordIds.insert(
        FRecordIds.begin() + std::min<size_t>(size_t(RecNo), FRecordIds.size()), size_t(Count), 0);
    for (int32_t i = 0; i < Count; ++i) *at++ = NewRecordId();
  }
  return RecNo;
}

// Takes out the record's bytes and renumbers the records behind it. Its own entry stays in FIndex,
// where the next record now has the same number, so the caller must remove that entry by row and
// not by looking up the number.
void TMMemStream::RemovePhysical(int32_t RecNo) {
  int32_t n = RecordCount();
  if (FRecords.ItemSize <= 0) {
    FRecords.Count = n - 1;
  } else if (FClearing && RecNo == n - 1) {
    // The whole block goes at the end of the clearing: the last record is
    // dropped without resizing the block each time.
    FRecords.Size -= FRecords.ItemSize;
    FRecords.Count = n - 1;
  } else {
    DeleteBufItem(FRecords, RecNo);
  }
  if (RecNo < n - 1) FIndex.Shift(uint32_t(RecNo) + 1, -1);
  if (FIdsTracked && size_t(RecNo) < FRecordIds.size())
    FRecordIds.erase(FRecordIds.begin() + RecNo);
}

// Starts giving records lasting numbers. Every present record gets a fresh one, so numbers from an
// earlier tracking period match nothing after DropRecordIds.
bool TMMemStream::TrackRecordIds() {
  if (RecordIdsTracked()) return true;
  FRecordIds.clear();
  FIdsTracked = CanTrackRecordIds();
  if (!FIdsTracked) return false;
  FRecordIds.resize(size_t(RecordCount()));
  for (uint64_t& id : FRecordIds) id = NewRecordId();
  return true;
}

void TMMemStream::DropRecordIds() {
  FIdsTracked = false;
  FRecordIds.clear();
  FRecordIds.shrink_to_fit();
}

void TMMemStream::ResetIndexQuiet() {
  FIndex.AssignIdentity(RecordCount());
}

int32_t TMMemStream::InsertRecords(int32_t RecNo, int32_t Count, const void* Data) {
  if (Count <= 0) return -1;
  int32_t rec = InsertPhysical(RecNo, Count, Data);
  // The row is looked up while the record already has its bytes, so its key can be read, but no
  // row yet, so it is not compared with itself.
  int32_t row = SortedRowOf(rec);
  FIndex.InsertRun(row, uint32_t(rec), Count);
  NotifyEx(scInserted, -1, rec, Count);
  return row;
}

int32_t TMMemStream::AddRecord(const void* Data) {
  return InsertRecords(-1, 1, Data);
}

int32_t TMMemStream::InsertRecord(int32_t RecNo, const void* Data) {
  return InsertRecords(RecNo, 1, Data);
}

int32_t TMMemStream::AddRecords(int32_t Count, const void* Data) {
  return InsertRecords(-1, Count, Data);
}

// The record goes to the end of the block and only the order puts it at Row, so no other record is
// renumbered. In a sorted table the key decides and Row is ignored.
int32_t TMMemStream::InsertRecordAt(int32_t Row, const void* Data) {
  int32_t n = RecordCount();
  if (!IsValidRow(Row)) Row = FIndex.Count();
  InsertPhysical(n, 1, Data);
  if (FSorted) Row = FindInsertRow(n);
  FIndex.Insert(Row, uint32_t(n));
  NotifyEx(scInserted, -1, Row, 1);
  return Row;
}

bool TMMemStream::DeleteRow(int32_t Row) {
  if (!IsValidRow(Row)) return false;
  int32_t rec = RecordOfRow(Row);
  bool ok = CanDelete(rec);
  // Listeners get the address of ok and may clear it to refuse the deletion. The address is good
  // only during this call, which is why NotifyEx does not keep it for locked listeners.
  if (ok) NotifyEx(scDeleteQuery, -1, Row, reinterpret_cast<intptr_t>(&ok));
  // A handler that changed the table meanwhile leaves nothing to delete.
  if (!ok || !IsValidRow(Row) || RecordOfRow(Row) != rec) return false;
  // The values the cells own must go first, while the record still has its bytes and its number.
  FreeRecordCells(rec);
  RemovePhysical(rec);
  FIndex.Remove(Row);
  Deleted(Row, rec);
  return true;
}

int32_t TMMemStream::DeleteRows(int32_t Row, int32_t Count) {
  int32_t done = 0;
  if (Count <= 0 || Row < 0) return 0;
  // Runs from the last row to the first, so a deletion does not move the rows still to come: Row 2
  // with Count 3 deletes 4, 3, 2. The 64-bit counter keeps Row + Count from overflowing.
  for (int64_t r = int64_t(Row) + Count - 1; r >= Row; --r)
    if (r < FIndex.Count() && DeleteRow(int32_t(r))) ++done;
  return done;
}

// Deletes many rows with one compaction of the block instead of one move per row. Invalid and
// repeated rows are dropped from the list, listeners are asked about each remaining row, and only
// then is anything freed. Returns how many rows went.
int32_t TMMemStream::DeleteRowList(const std::vector<int32_t>& Rows) {
  std::vector<int32_t> rows;
  rows.reserve(Rows.size());
  for (int32_t r : Rows)
    if (IsValidRow(r)) rows.push_back(r);
  // Lists walked from the last row to the first come reversed.
  if (std::is_sorted(rows.rbegin(), rows.rend()))
    std::reverse(rows.begin(), rows.end());
  else
    std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty()) return 0;
  if (rows.size() == 1) return DeleteRow(rows[0]) ? 1 : 0;

  // Ask every row first, while the rows still stand where the caller saw
  // them; marks go by record number, which a reordering handler keeps.
  const int32_t records = RecordCount();
  const int32_t rowCount = RowCount();
  std::vector<uint8_t> gone(size_t(records), 0);
  int32_t count = 0, lastRow = -1, lastRec = -1;
  for (int32_t row : rows) {
    if (!IsValidRow(row)) continue;
    const int32_t rec = RecordOfRow(row);
    bool ok = CanDelete(rec);
    if (ok) NotifyEx(scDeleteQuery, -1, row, reinterpret_cast<intptr_t>(&ok));
    // Once a handler has added or removed records or rows, the marks may name the wrong records,
    // so the whole deletion is given up with nothing yet changed.
    if (RecordCount() != records || RowCount() != rowCount) return 0;
    // A handler may have reordered the rows: one that shows another record now is skipped, and a
    // record already marked is not counted twice.
    if (!ok || RecordOfRow(row) != rec || gone[size_t(rec)]) continue;
    gone[size_t(rec)] = 1;
    lastRow = row;
    lastRec = rec;
    ++count;
  }
  if (count == 0) return 0;

  for (int32_t rec = 0; rec < records; ++rec)
    if (gone[size_t(rec)]) FreeRecordCells(rec);

  // Kept records move down in runs; NewNo maps old record numbers.
  const uint32_t kGone = 0xFFFFFFFFu;
  // Example: of 6 records, 1 and 4 go. The kept ones 0, 2, 3, 5 become 0, 1, 2, 3, and the bytes
  // move as the run 2-3 to place 1 and the run 5 to place 3.
  std::vector<uint32_t> newNo(size_t(records), kGone);
  const int32_t size = FRecords.ItemSize;
  int32_t kept = 0;
  for (int32_t rec = 0; rec < records;) {
    if (gone[size_t(rec)]) {
      ++rec;
      continue;
    }
    int32_t end = rec;
    while (end < records && !gone[size_t(end)]) newNo[size_t(end++)] = uint32_t(kept++);
    // By now kept counts this run too, so its length is taken off to get its first new place. That
    // place is never above rec, so moving the runs in ascending order overwrites no kept record
    // that is still to be moved.
    const int32_t runStart = kept - (end - rec);
    if (size > 0 && runStart != rec && FRecords.Data)
      std::memmove(FRecords.Data + intptr_t(runStart) * size, FRecords.Data + intptr_t(rec) * size,
                   size_t(end - rec) * size_t(size));
    rec = end;
  }
  if (size > 0)
    SetBufSize(FRecords, kept * size);
  else
    FRecords.Count = kept;
  if (FIdsTracked && FRecordIds.size() == size_t(records)) {
    size_t k = 0;
    for (int32_t rec = 0; rec < records; ++rec)
      if (!gone[size_t(rec)]) FRecordIds[k++] = FRecordIds[size_t(rec)];
    FRecordIds.resize(k);
  }

  // The remaining rows keep their relative order and only change numbers: with records 1 and 4
  // gone, the order 5, 4, 2, 0, 1, 3 becomes 3, 1, 0, 2.
  std::vector<uint32_t> order;
  FIndex.CopyTo(order);
  size_t w = 0;
  for (uint32_t rec : order)
    if (rec < uint32_t(records) && newNo[rec] != kGone) order[w++] = newNo[rec];
  order.resize(w);
  FIndex.Assign(order.data(), int32_t(order.size()));

  if (count == 1)
    Deleted(lastRow, lastRec);
  else
    NotifyEx(scDeleted, -1, -1, count);
  return count;
}

bool TMMemStream::MoveRow(int32_t From, int32_t To) {
  // A sorted table takes its order from the keys, and FindInsertRow relies on that order, so rows
  // cannot be moved by hand.
  if (FSorted || !IsValidRow(From) || !IsValidRow(To)) return false;
  FIndex.Move(From, To);
  NotifyEx(scMoved, -1, From, To);
  return true;
}

bool TMMemStream::ExchangeRows(int32_t A, int32_t B) {
  if (FSorted || !IsValidRow(A) || !IsValidRow(B)) return false;
  FIndex.Exchange(A, B);
  NotifyEx(scExchanged, -1, A, B);
  return true;
}

void TMMemStream::Clear() {
  ClearBuf(FRecords);
  FRecords.Count = 0;
  // Tracking stays on if it was: an empty list matches a table without records, and records added
  // later get numbers again.
  FRecordIds.clear();
  FIndex.Clear();
  FSavedIndex.clear();
  Notify(scCleared);
}

void TMMemStream::WriteRecord(int32_t, const void*) {}

int32_t TMMemStream::ReadRecordBytes(int32_t, int32_t, void*, int32_t) const {
  return 0;
}

// This class stores nothing here: it only reports the change for a valid row. A derived class that
// holds writable bytes does the storing.
int32_t TMMemStream::WriteRecordData(int32_t Row, const void*) {
  if (!IsValidRow(Row)) return -1;
  NotifyEx(scModified, -1, Row, 0);
  return Row;
}

int32_t TMMemStream::WriteRecordBytes(int32_t Row, int32_t, const void*, int32_t) {
  return WriteRecordData(Row, nullptr);
}

void TMMemStream::Deleted(int32_t Row, int32_t) {
  NotifyEx(scDeleted, -1, Row, 1);
}

void TMMemStream::Changed() {
  Notify(scReplaced);
}

// Empties the table and turns sorting off before loading, so the loaded order is taken as saved.
bool TMMemStream::BeforeLoad() {
  Clear();
  FSorted = false;
  return true;
}

void TMMemStream::FreeRecordCells(int32_t) {}

bool TMMemStream::CanDelete(int32_t) {
  return true;
}

void TMMemStream::AdoptRecordCells(int32_t, int32_t) {}

// ---- Order and sorting ----

void TMMemStream::SetSorted(bool On) {
  if (On == FSorted) return;
  FSorted = On;
  if (On) Sort();
}

void TMMemStream::SetSortFlags(uint32_t Flags) {
  if (Flags == FSortFlags) return;
  FSortFlags = Flags;
  if (FSorted) Sort();
}

uint32_t TMMemStream::GetSortFlags() const {
  // The top four bits come from the sort flags, the rest from SortKey, whose low 16 bits
  // CompareTypedKeys reads as the key type.
  return (FSortFlags & 0xF0000000u) | (SortKey & 0x0FFFFFFFu);
}

// Where the keys lie when each record holds its key at one offset; the
// scans then address keys directly instead of asking for each one.
struct TMMemStream::TKeyAccess {
  const TMMemStream& T;
  bool Fixed = false;
  const uint8_t* Data = nullptr;
  intptr_t Stride = 0;
  int32_t Offset = 0, Size = 0;
  bool Search;
  TKeyAccess(const TMMemStream& Table, bool ForSearch) : T(Table), Search(ForSearch) {
    // Keys are addressed directly only if the layout is uniform and there is a block. Data is
    // taken once here, so the object must not outlive a resize of the records; Sort creates it
    // after OnBeforeSort for that reason.
    Fixed = T.KeyLayout(ForSearch, Offset, Size) && T.FRecords.Data && T.FRecords.ItemSize > 0;
    Data = T.FRecords.Data;
    Stride = T.FRecords.ItemSize;
  }
  const void* Key(int32_t Rec) const {
    if (Fixed) return Data + Rec * Stride + Offset;
    return Search ? T.SearchKeyAddress(Rec) : T.SortKeyAddress(Rec);
  }
  int32_t KeySize(int32_t Rec) const {
    if (Fixed) return Size;
    return Search ? T.SearchKeySize(Rec) : T.SortKeySize(Rec);
  }
  // Integer keys of 4 bytes compared plainly: the comparison can be made
  // inline with the result CompareTypedKeys would give.
  bool PlainInts(TCompareProc Cmp, uint32_t Flags) const {
    uint32_t type = Flags & 0xFFFF;
    return Fixed && Size == 4 && Cmp == CompareTypedKeys &&
           (type == ftInteger || type == ftBoolean) && !(Flags & (fsBitsShared | fsBitsDisjoint));
  }
  int32_t Int(int32_t Rec) const {
    int32_t v;
    std::memcpy(&v, Data + Rec * Stride + Offset, 4);
    return v;
  }
};

// By default the whole record is the key.
bool TMMemStream::KeyLayout(bool, int32_t& Offset, int32_t& Size) const {
  Offset = 0;
  Size = FRecords.ItemSize;
  return true;
}

namespace {
// A stable merge sort whose every index is bounded by the ranges it merges,
// so that an inconsistent comparison can misorder the items but never read
// outside them or keep it running: runs of 16 by insertion, then merges.
template <class T, class Less> void SafeStableSort(std::vector<T>& V, Less Before) {
  const size_t n = V.size();
  constexpr size_t kRun = 16;
  for (size_t lo = 0; lo < n; lo += kRun) {
    const size_t hi = std::min(n, lo + kRun);
    for (size_t i = lo + 1; i < hi; ++i) {
      T x = V[i];
      size_t j = i;
      // An item moves only past items it is strictly before, so equal items keep their order; j >
      // lo stops the walk at the start of the run whatever Before answers.
      for (; j > lo && Before(x, V[j - 1]); --j) V[j] = V[j - 1];
      V[j] = x;
    }
  }
  if (n <= kRun) return;
  std::vector<T> out(n);
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
      // The right run gives an item only if it is strictly before the left one, so ties take the
      // left one first. With 40 items, the first pass merges 0-15 with 16-31 and copies 32-39, and
      // the second merges 0-31 with 32-39.
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) out[k++] = Before(V[j], V[i]) ? V[j++] : V[i++];
      while (i < mid) out[k++] = V[i++];
      while (j < hi) out[k++] = V[j++];
    }
    V.swap(out);
  }
}
} // namespace

bool TMMemStream::SetRowOrder(const uint32_t* Order, int32_t Count) {
  // Order must name each record exactly once. It is checked in full before the index changes, so a
  // list such as 0, 2, 2 is refused with the old order intact. Listeners are not told.
  if (Count != RowCount() || Count != RecordCount() || (Count > 0 && !Order)) return false;
  std::vector<bool> seen(static_cast<size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) {
    if (Order[i] >= uint32_t(Count) || seen[Order[i]]) return false;
    seen[Order[i]] = true;
  }
  FIndex.Assign(Order, Count);
  return true;
}

// An empty table returns before the events run. Without a comparator the rows stay as they are and
// no reordering is reported, but the direction toggle and OnAfterSort still take place.
void TMMemStream::Sort() {
  int32_t n = RecordCount();
  if (n == 0) return;
  if (OnBeforeSort) OnBeforeSort(this);
  if (TCompareProc cmp = GetComparator()) {
    // The order is that of inserting the records one after another in
    // physical order, each behind the keys equal to it: a stable sort. The
    // keys are gathered first so that the comparisons make no virtual calls.
    const uint32_t flags = GetSortFlags();
    const bool desc = (flags & sfDescending) != 0;
    const TKeyAccess keys(*this, false);
    std::vector<uint32_t> order(static_cast<size_t>(n));
    if (keys.PlainInts(cmp, flags)) {
      std::vector<std::pair<int32_t, uint32_t>> v(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) v[size_t(i)] = {keys.Int(i), uint32_t(i)};
      if (desc)
        std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first > b.first; });
      else
        std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; });
      for (size_t i = 0; i < order.size(); ++i) order[i] = v[i].second;
    } else {
      struct TKey {
        const void* P;
        int32_t Size;
        uint32_t Rec;
      };
      std::vector<TKey> v(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) v[size_t(i)] = {keys.Key(i), keys.KeySize(i), uint32_t(i)};
      // A caller's comparator need not be a consistent order: the merge
      // sort stays inside its arrays and ends whatever it answers.
      SafeStableSort(v, [&](const TKey& a, const TKey& b) {
        int32_t c = cmp(a.P, b.P, a.Size, flags, b.Size);
        // Descending order reverses the test, not the finished list, so equal keys stay in
        // physical order: keys 5, 7, 5 give records 1, 0, 2.
        return desc ? c > 0 : c < 0;
      });
      for (size_t i = 0; i < order.size(); ++i) order[i] = v[i].Rec;
    }
    FIndex.Assign(order.data(), n);
    Notify(scReordered);
  }
  // Flipping the direction after the sort makes the next Sort run the other way.
  if (FSortFlags & sfToggleAfterSort) FSortFlags ^= sfDescending;
  if (OnAfterSort) OnAfterSort(this);
}

void TMMemStream::Refresh() {
  UpdateRecordCount();
  if (FSorted && RecordCount() > 0) Sort();
}

void TMMemStream::ResetOrder() {
  if (RecordCount() == 0) return;
  ResetIndexQuiet();
  Notify(scReordered);
}

void TMMemStream::SaveOrder() {
  FIndex.CopyTo(FSavedIndex);
  FSavedSorted = FSorted;
  FSavedSortFlags = FSortFlags;
  FSavedSortKey = SortKey;
  StateSaved();
}

void TMMemStream::RestoreOrder() {
  // The saved order fits only the same number of rows. Otherwise the current order stays and just
  // the sort settings come back. The saved rows are used up here, and neither a sort nor a
  // notification follows.
  if (int64_t(FSavedIndex.size()) == FIndex.Count()) {
    FIndex.Assign(FSavedIndex.data(), int32_t(FSavedIndex.size()));
    FSavedIndex.clear();
    FSavedIndex.shrink_to_fit();
  }
  FSorted = FSavedSorted;
  FSortFlags = FSavedSortFlags;
  SortKey = FSavedSortKey;
  StateRestored();
}

int32_t TMMemStream::SortDirection() const {
  if (!OrderedSearch) return 0;
  return FSortFlags == sfDescending ? 1 : -1;
}

// Finds the first row that sorts after the record's key, so a new record goes behind those equal
// to it. The other rows must be in order, and the record must not have a row of its own yet.
// Without a key or comparator the answer is the end.
int32_t TMMemStream::FindInsertRow(int32_t RecNo) const {
  const int32_t m = FIndex.Count();
  const void* key = SortKeyAddress(RecNo);
  TCompareProc cmp = GetComparator();
  if (!key || !cmp) return m;
  const int32_t sizeA = SortKeySize(RecNo);
  const uint32_t flags = GetSortFlags();
  const bool desc = (flags & sfDescending) != 0;
  const TKeyAccess keys(*this, false);
  const bool ints = keys.PlainInts(cmp, flags) && sizeA == 4;
  int32_t keyInt = 0;
  if (ints) std::memcpy(&keyInt, key, 4);
  // Probes in strides that shrink by four: Last is the last row known not
  // to sort after the key; the answer is the first row that does.
  int32_t probe = 0, last = 0, stride = m / 2;
  for (;;) {
    if (probe >= m) {
      if (stride == 0) return m;
      stride /= 4;
      probe = last + stride;
      continue;
    }
    int32_t rec = int32_t(FIndex.Get(probe));
    int32_t c;
    if (ints) {
      int32_t b = keys.Int(rec);
      c = (keyInt > b) - (keyInt < b);
    } else {
      c = cmp(key, keys.Key(rec), sizeA, flags, keys.KeySize(rec));
    }
    if (desc) c = -c;
    if (c < 0) {
      if (stride == 0) return probe;
      stride /= 4;
      probe = last + stride;
    } else {
      last = probe;
      probe += stride > 0 ? stride : 1;
    }
  }
}

// Scans rows for the first match and returns its row or -1. The locator makes the search
// resumable: Row is where to start, negative meaning the last row, and Left how many rows may
// still be looked at, negative meaning all. A match at row 3 of 10 leaves Row 4 and Left 6, so the
// same call again finds the next match.
int32_t TMMemStream::LinearSearch(TSearchLocator* Locator, const void* Key, int32_t KeyLength,
                                  uint32_t Flags, TCompareProc Compare) const {
  const int32_t m = FIndex.Count();
  const bool back = (Flags & fsBackwards) != 0;
  const int step = back ? -1 : 1;
  int32_t row, left;
  if (!Locator) {
    row = back ? m - 1 : 0;
    left = m;
  } else {
    row = Locator->Row < 0 ? m - 1 : Locator->Row;
    if (back && row >= m) row = m - 1;
    int32_t avail = back ? row + 1 : (row >= m ? 0 : m - row);
    left = Locator->Left;
    if (left < 0 || left > avail) left = avail;
  }
  // In ordered rows the scan stops where the key would have had to be. A
  // backward scan meets the keys in the other order.
  int32_t dir = SortDirection();
  if (back) dir = -dir;
  int32_t found = -1;
  if (Compare) {
    const TKeyAccess keys(*this, true);
    const bool ints = keys.PlainInts(Compare, Flags) && Key && KeyLength >= 4;
    int32_t keyInt = 0;
    if (ints) std::memcpy(&keyInt, Key, 4);
    // Rows show records in any physical order: a block of rows has its
    // keys fetched from memory together before they are compared.
    constexpr int32_t kBlock = 64;
    uint32_t recs[kBlock];
    bool done = false;
    while (!done && left > 0 && row >= 0 && row < m) {
      const int32_t n = std::min({left, kBlock, back ? row + 1 : m - row});
      for (int32_t k = 0; k < n; ++k) {
        recs[k] = FIndex.Get(row + step * k);
        // This only asks the processor to load the key early; it has no effect on the result.
        if (keys.Fixed) __builtin_prefetch(keys.Key(int32_t(recs[k])));
      }
      for (int32_t k = 0; k < n && !done; ++k) {
        const int32_t rec = int32_t(recs[k]);
        int32_t c;
        if (ints) {
          int32_t b = keys.Int(rec);
          c = (keyInt > b) - (keyInt < b);
        } else {
          c = Compare(Key, keys.Key(rec), KeyLength, Flags, keys.KeySize(rec));
        }
        --left;
        if (c == 0) {
          found = row;
          done = true;
        } else if (dir != 0 && (c < 0 ? -1 : 1) == dir) {
          // In ascending rows 2, 4, 7 the key 5 compares as 1, 1, -1. The -1 equals dir, so the
          // scan ends at 7. Clearing left also ends any later call with the same locator.
          left = 0;
          done = true;
        }
        row += step;
      }
    }
  }
  if (Locator) {
    // A backward scan that ran off the front stands at -1, which would mean the last row to the
    // next call, so 0 is stored instead.
    Locator->Row = row < 0 ? 0 : row;
    Locator->Left = left;
  }
  return found;
}

// ---- Listeners ----

bool TMMemStream::AddListener(const TStreamMethod& Handler) {
  return InsertListener(-1, Handler);
}

bool TMMemStream::InsertListener(int32_t Position, const TStreamMethod& Handler) {
  // A handler is listed once, so it is not called twice for one change. A position outside the
  // list appends.
  for (const TStreamListener& l : FListeners)
    if (l.Method == Handler) return false;
  TStreamListener l;
  l.Method = Handler;
  if (Position < 0 || Position > ListenerCount()) Position = ListenerCount();
  FListeners.insert(FListeners.begin() + Position, l);
  return true;
}

bool TMMemStream::SetListener(int32_t Position, const TStreamMethod& Handler) {
  if (Position < 0 || Position >= ListenerCount()) return false;
  // Only the method changes: the lock count and any pending news stay with the position and will
  // reach the new handler.
  FListeners[size_t(Position)].Method = Handler;
  return true;
}

const TStreamListener* TMMemStream::Listener(int32_t Position) const {
  if (Position < 0 || Position >= ListenerCount()) return nullptr;
  return &FListeners[size_t(Position)];
}

// Delivers a change at once to unlocked listeners and merges it into the pending news of locked
// ones. Flags of 0 is no change but a flush: it hands pending news to the listeners that are no
// longer locked.
void TMMemStream::NotifyEx(uint32_t Flags, int32_t Field, int32_t Row, intptr_t Extra) {
  // Handlers may add listeners (first called by the next dispatch): the
  // list is walked by position up to its length at the start.
  const size_t n = FListeners.size();
  for (size_t i = 0; i < n && i < FListeners.size(); ++i) {
    TStreamListener& l = FListeners[i];
    if (!l.Method.Code) continue;
    if (l.LockCount == 0) {
      int32_t f = Field, r = Row;
      intptr_t x = Extra;
      if (Flags == 0) {
        if (l.PendingCount <= 0) continue;
        f = l.PendingField;
        r = l.PendingRow;
        x = l.PendingExtra;
      }
      // Pending news is cleared before the call, so a notification raised inside the handler does
      // not deliver it a second time.
      l.PendingCount = 0;
      uint32_t all = Flags | l.PendingFlags;
      l.PendingFlags = 0;
      if (all != 0) {
        // The method is copied because the handler may add listeners, which can move the list and
        // leave l dangling.
        TStreamMethod m = l.Method;
        m.Code(m.Object, this, all, f, r, x);
      }
    } else {
      // During a silent update, changes are dropped for locked listeners instead of being kept.
      // Listeners that are not locked took the other branch and still hear them.
      if (FSilentCount > 0 || Flags == 0) continue;
      // A merged delivery comes after the call that made the change: the
      // addresses a delete query or a cell store hands over are gone by then.
      intptr_t x = (Flags & scDeleteQuery) || ((Flags & scModified) && Field >= 0) ? -1 : Extra;
      if (l.PendingCount > 0) {
        // Merged changes keep a value only while all of them agree: two changes of row 4 still
        // report row 4, a third of row 7 turns it into -1.
        if (l.PendingField != Field) l.PendingField = -1;
        if (l.PendingRow != Row) l.PendingRow = -1;
        if (l.PendingExtra != x) l.PendingExtra = -1;
      } else {
        l.PendingField = Field;
        l.PendingRow = Row;
        l.PendingExtra = x;
      }
      ++l.PendingCount;
      l.PendingFlags |= Flags | scMerged;
    }
  }
}

// Locks count, so nested updates end only with the last unlock, and surplus unlocks are ignored.
// Position -1 means every listener. An unlock then flushes what has gathered for listeners whose
// count has reached 0.
void TMMemStream::SetListenerLock(int32_t Position, bool Lock) {
  auto adjust = [Lock](TStreamListener& l) {
    if (Lock)
      ++l.LockCount;
    else if (l.LockCount > 0)
      --l.LockCount;
  };
  if (Position == -1) {
    for (TStreamListener& l : FListeners) adjust(l);
  } else if (Position >= 0 && Position < ListenerCount()) {
    adjust(FListeners[size_t(Position)]);
  }
  if (!Lock) Notify(0);
}

void TMMemStream::SetUpdatingSilent(bool Lock) {
  if (Lock)
    ++FSilentCount;
  else if (FSilentCount > 0)
    --FSilentCount;
  SetUpdating(Lock);
}

// ---- Copy, save and load ----

namespace {

// Releases a byte buffer on every way out.
struct TTempBuf {
  TMemBufInfo B;
  TTempBuf() { InitByteBuf(B); }
  ~TTempBuf() { ClearBuf(B); }
};

} // namespace

void TMMemStream::Assign(const TMMemStream* Source, bool CopyListeners) {
  if (!Source || Source == this) return;
  // The copied entries bring their lock counts along. This has to come before SetUpdating, so that
  // the listeners locked there are the ones unlocked at the end.
  if (CopyListeners) FListeners = Source->FListeners;
  SetUpdating(true);
  try {
    TTempBuf buf;
    Source->SaveToBuffer(buf.B);
    int32_t pos = 0;
    LoadFromBuffer(buf.B.Data, buf.B.Size, pos);
  } catch (...) {
    // Without this, an exception would leave the listeners locked and later changes would pile up
    // undelivered.
    SetUpdating(false);
    throw;
  }
  SetUpdating(false);
}

bool TMMemStream::LoadFromBuffer(const void* Data, int32_t Size, int32_t& Position) {
  if (!BeforeLoad()) return false;
  // A refusal here comes after BeforeLoad has emptied the table, so bad data leaves it empty and
  // not with its old contents.
  if (!LoadFromBufferAt(Data, Size, Position)) return false;
  Changed();
  return true;
}

int32_t TMMemStream::LoadFromBufferCount(const void* Data, int32_t Size, int32_t& Position) {
  int32_t start = Position;
  bool ok;
  SetUpdating(true);
  try {
    ok = LoadFromBuffer(Data, Size, Position);
  } catch (...) {
    SetUpdating(false);
    throw;
  }
  SetUpdating(false);
  return ok ? Position - start : -1;
}

// Replaces all records and their order. Data must hold Count times RecordBytes bytes, and Order
// must hold Count entries that name each record once. With RecordBytes 0 the records are only
// counted.
void TMMemStream::TakeRecords(int32_t RecordBytes, int32_t Count, const uint8_t* Data,
                              const std::vector<uint32_t>& Order) {
  DropRecordIds();
  ClearBuf(FRecords);
  FRecords.Count = 0;
  FRecords.ItemSize = RecordBytes;
  if (RecordBytes > 0) {
    int32_t bytes = CheckedMul(Count, RecordBytes);
    SetBufSize(FRecords, bytes);
    if (bytes > 0) std::memcpy(FRecords.Data, Data, size_t(bytes));
  } else {
    FRecords.Count = Count;
  }
  FIndex.Assign(Order.data(), Count);
  // A saved order refers to the records just replaced.
  FSavedIndex.clear();
}

// Three 4-byte numbers (record size, count, sorted mark), then per record its bytes and a 4-byte
// order entry: 10 records of 6 bytes take 12 + 100 = 112. SaveToBuffer grows the buffer by this
// before writing, so it must change together with WriteRecordPart.
int64_t TMMemStream::SavedRecordPartSize(int32_t SavedSize) const {
  return 12 + int64_t(RecordCount()) * (int64_t(SavedSize) + 4);
}

void TMMemStream::WriteRecordPart(TSavedWriter& Out, int32_t SavedSize,
                                  const uint8_t* SavedRecords) const {
  const int32_t n = RecordCount();
  Out.U32(uint32_t(SavedSize));
  Out.U32(uint32_t(n));
  Out.Bytes(SavedRecords, SavedRecords ? size_t(n) * size_t(SavedSize) : 0);
  Out.Order(FIndex);
  Out.U32(FSorted ? 1 : 0);
}

void TMMemStream::SaveToBuffer(TMemBufInfo& Buffer) const {
  TSavedWriter out{GrowSaved(Buffer, SavedRecordPartSize(FRecords.ItemSize))};
  WriteRecordPart(out, FRecords.ItemSize, FRecords.Data);
}

// The whole part is read before the table is touched, so malformed data changes neither the
// records nor Position, which moves on only after success.
bool TMMemStream::LoadFromBufferAt(const void* Data, int32_t Size, int32_t& Position) {
  TSavedReader r(Data, Size, Position);
  TSavedRecordPart part;
  if (!r.Valid() || !ReadRecordPart(r, part)) return false;
  TakeRecords(part.RecordSize, part.Count, part.Records, part.Order);
  FSorted = part.Sorted;
  Position = r.Position();
  return true;
}

void SaveTableToBuffer(const TMMemStream& Table, TMemBufInfo& Buffer) {
  Table.SaveToBuffer(Buffer);
}

// ---- TMFixStream ----

TMFixStream::TMFixStream(uint32_t BufferFlags) : TMMemStream(BufferFlags) {
  FRecords.ItemSize = 1;
}

// Copies into a record and returns the bytes copied, cut off at the record's end: with 16-byte
// records, 10 bytes at offset 12 copy 4. It neither notifies nor re-sorts. memmove allows Source
// to lie in the same record.
int32_t TMFixStream::WriteRecordRaw(int32_t RecNo, int32_t Offset, const void* Source,
                                    int32_t Count) {
  uint8_t* p = RecordAddress(RecNo);
  int32_t s = RecordSize(RecNo);
  if (!p || !Source || Offset < 0 || Offset >= s || Count <= 0) return 0;
  int32_t n = MinInt(Count, s - Offset);
  std::memmove(p + Offset, Source, size_t(n));
  return n;
}

// A quiet write of a whole record: Data must hold the full record size, listeners hear nothing,
// and a sorted table does not move the row. WriteRecordData does both.
void TMFixStream::WriteRecord(int32_t Row, const void* Data) {
  if (!IsValidRow(Row)) return;
  int32_t rec = RecordOfRow(Row);
  WriteRecordRaw(rec, 0, Data, RecordSize(rec));
}

int32_t TMFixStream::ReadRecordBytes(int32_t Row, int32_t Offset, void* Dest, int32_t Count) const {
  if (!IsValidRow(Row)) return 0;
  int32_t rec = RecordOfRow(Row);
  const uint8_t* p = RecordAddress(rec);
  int32_t s = RecordSize(rec);
  if (!p || !Dest || Offset < 0 || Offset >= s || Count <= 0) return 0;
  int32_t n = MinInt(Count, s - Offset);
  std::memmove(Dest, p + Offset, size_t(n));
  return n;
}

int32_t TMFixStream::WriteRecordData(int32_t Row, const void* Data) {
  if (!IsValidRow(Row)) return -1;
  return WriteRecordBytes(Row, 0, Data, RecordSize(RecordOfRow(Row)));
}

int32_t TMFixStream::WriteRecordBytes(int32_t Row, int32_t Offset, const void* Source,
                                      int32_t Count) {
  if (!IsValidRow(Row)) return -1;
  int32_t rec = RecordOfRow(Row);
  int32_t now = Row;
  // Only a sorted table re-places the row: in any other order it stays.
  if (WriteRecordRaw(rec, Offset, Source, Count) > 0 && FSorted) {
    // The row leaves the order before the search, because its changed key could stand out of order
    // there and mislead FindInsertRow.
    FIndex.Remove(Row);
    now = FindInsertRow(rec);
    FIndex.Insert(now, uint32_t(rec));
  }
  NotifyEx(scModified, -1, Row, 0);
  return now;
}
