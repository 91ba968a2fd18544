// Range sets held in reference-counted byte strings.
#include <algorithm>
#include <cstring>

#include "text/Memory.h"
#include "text/Misc.h"

namespace {

// Keeps sets of index ranges as a header followed by a sorted array of items, packed into one
// reference-counted string. Readers go through View, which copes with short strings, and changes
// go through Edit, which first makes the string unshared. Added spans are cut to the set's extent,
// and Normalize then clips, drops and merges neighbours. The operations on whole sets and spans
// are built from AddRangeEx, RemoveRangeSpan and OpenRangeSpan.
constexpr int32_t HeaderBytes = sizeof(TRangeSetHeader);
constexpr int32_t ItemBytes = sizeof(TRangeItem);
static_assert(HeaderBytes == 16 && ItemBytes == 16, "the stored layout");

// Read access that tolerates a string too short for what its header says.
struct View {
  // Stays null when the string is shorter than a header, which is how callers tell a missing set
  // from an empty one.
  const TRangeSetHeader* h = nullptr;
  const TRangeItem* items = nullptr;
  int32_t count = 0;
  int32_t extent = 0;

  explicit View(const TRangeSet& s) {
    int32_t len = s.Length();
    if (len < HeaderBytes) return;
    h = reinterpret_cast<const TRangeSetHeader*>(s.Ptr());
    items = reinterpret_cast<const TRangeItem*>(s.Ptr() + HeaderBytes);
    uint32_t room = uint32_t(len - HeaderBytes) / ItemBytes;
    // Bounded by what the string can hold, so loops up to count stay inside it.
    count = int32_t(std::min(h->RangeCount, room));
    extent = h->Extent < 0 ? 0 : h->Extent;
  }
};

// Write access: the set exists, is unique and its string holds exactly its
// ranges.
struct Edit {
  TRangeSet& s;
  TRangeSetHeader* h;
  TRangeItem* items;
  int32_t count;

  explicit Edit(TRangeSet& set) : s(set) {
    View v(set);
    if (!v.h) {
      SetStrLength(s, HeaderBytes);
      count = 0;
    } else {
      count = v.count;
      if (s.Length() != HeaderBytes + count * ItemBytes)
        SetStrLength(s, HeaderBytes + count * ItemBytes);
    }
    Bind();
    h->RangeCount = uint32_t(count);
    if (h->Extent < 0) h->Extent = 0;
  }

  void Bind() {
    // A length change may move the bytes, so both pointers are taken again after each one.
    char* p = s.Unique();
    h = reinterpret_cast<TRangeSetHeader*>(p);
    items = reinterpret_cast<TRangeItem*>(p + HeaderBytes);
  }

  void Resize(int32_t n) {
    // Computed in 64 bits so that a large n reaches the limit check instead of wrapping.
    int64_t bytes = HeaderBytes + int64_t(n) * ItemBytes;
    if (bytes > INT32_MAX - 64) EmmRaiseOutOfSpace(SmmOutOfSpace, bytes, INT32_MAX - 64);
    SetStrLength(s, int32_t(bytes));
    Bind();
    count = n;
    h->RangeCount = uint32_t(n);
  }

  // r must not refer into items, because Resize may move them before r is read.
  void Insert(int32_t at, const TRangeItem& r) {
    Resize(count + 1);
    std::memmove(items + at + 1, items + at, size_t(count - 1 - at) * ItemBytes);
    items[at] = r;
  }

  // Removes the ranges from..to-1.
  void Erase(int32_t from, int32_t to) {
    if (to <= from) return;
    // Closes the gap before shrinking, since Resize cuts off the tail.
    std::memmove(items + from, items + to, size_t(count - to) * ItemBytes);
    Resize(count - (to - from));
  }

  int32_t Extent() const { return h->Extent; }

  // Restores the invariants from range i on. Local: the ranges before i
  // and, behind the first range that needed no change, all others are known
  // to be normalized already.
  void Normalize(int32_t i, bool local) {
    int32_t last = Extent() - 1;
    int32_t w = i, k = i;
    for (; k < count; ++k) {
      TRangeItem r = items[k];
      // low is the first index the previous kept range leaves free. After 0..3, a range 2..9 is
      // trimmed to 4..9, and one ending at 3 or earlier becomes empty and is dropped.
      int32_t low = w > 0 ? items[w - 1].Last + 1 : 0;
      if (r.Last > last) r.Last = last;
      if (r.First < low) r.First = low;
      if (r.Last < r.First) continue;
      // Touching or overlapping ranges merge into the earlier one, whose values survive, unless
      // either carries rangeKeepApart.
      if (w > 0 && r.First == low && !((r.Value1 | items[w - 1].Value1) & rangeKeepApart)) {
        items[w - 1].Last = r.Last;
        continue;
      }
      bool same = r.First == items[k].First && r.Last == items[k].Last;
      // Range i is the newly placed one, so only an unchanged range behind it proves that the rest
      // is in order.
      if (local && k > i && same) break;
      items[w++] = r;
    }
    if (w == k) return;
    std::memmove(items + w, items + k, size_t(count - k) * ItemBytes);
    Resize(count - (k - w));
  }
};

// First range whose Last is at or after Index.
int32_t LowerBound(const TRangeItem* items, int32_t count, int32_t index) {
  // The binary search relies on Last ascending, as in a normalized set; the result is count when
  // no range reaches index.
  auto it = std::partition_point(items, items + count,
                                 [&](const TRangeItem& r) { return r.Last < index; });
  return int32_t(it - items);
}

} // namespace

void NewRangeSet(TRangeSet& Set) {
  Str fresh;
  SetStrLength(fresh, HeaderBytes);
  Set = fresh;
}

void FreeRangeSet(TRangeSet& Set) {
  ClearStr(Set);
}

void AssignRangeSet(TRangeSet& Dest, const TRangeSet& Source) {
  Dest = Source;
}

void CopyRangeSet(const TRangeSet& Source, TRangeSet& Dest) {
  // Keeps the string alive through ClearStr when Dest is Source.
  TRangeSet keep = Source;
  ClearStr(Dest);
  Dest = keep;
}

int32_t RangeSetCount(const TRangeSet& Set) {
  return View(Set).count;
}

int32_t RangeSetExtent(const TRangeSet& Set) {
  return View(Set).extent;
}

// The pointer leads into Set's string and must not be kept across a change to Set.
const TRangeItem* GetRangeItem(const TRangeSet& Set, int32_t N) {
  View v(Set);
  return N >= 0 && N < v.count ? v.items + N : nullptr;
}

void ReserveRangeSet(TRangeSet& Set, int32_t Size) {
  Edit e(Set);
  if (e.h->Extent < Size) e.h->Extent = Size;
}

void ExtendRangeSet(TRangeSet& Set, int32_t Count) {
  if (Count <= 0) return;
  Edit e(Set);
  e.h->Extent = CheckedAdd(e.h->Extent, Count);
}

// Shifts what lies from Position on by Delta. With Position 3 and Delta 2, a range 2..5 straddles
// the point and grows to 2..7. A Position outside 0..extent stands for the end.
void OpenRangeSpan(TRangeSet& Set, int32_t Position, int32_t Delta) {
  if (!View(Set).h || Delta == 0) return;
  Edit e(Set);
  int32_t extent = e.Extent();
  if (Position < 0 || Position > extent) Position = extent;
  int32_t grown = CheckedAdd(extent, Delta);
  e.h->Extent = grown < 0 ? 0 : grown;
  for (int32_t k = LowerBound(e.items, e.count, Position); k < e.count; ++k) {
    TRangeItem& r = e.items[k];
    // With a negative Delta no edge moves below Position.
    r.Last = std::max(r.Last + Delta, Position);
    // A range wholly within the indexes taken out is not dropped here but collapses onto Position:
    // at Position 5 with Delta -2, 6..6 becomes 5..5.
    if (r.First >= Position) r.First = std::max(r.First + Delta, Position);
  }
  e.Normalize(0, false);
}

// On true, 0 <= First <= Last < extent holds: with extent 10, -5..100 becomes 0..9. On false the
// arguments are unchanged.
bool ClampRangeSpan(const TRangeSet& Set, int32_t& First, int32_t& Last) {
  View v(Set);
  if (!v.h || Last < 0 || First >= v.extent || First > Last) return false;
  if (First < 0) First = 0;
  if (Last > v.extent - 1) Last = v.extent - 1;
  return true;
}

// In a gap, RangeIndex and LastIndex both name the next range and Range stays null. Behind the
// last range, RangeIndex is -1 and LastIndex names that last range.
void FindRange(const TRangeSet& Set, int32_t Index, TRangeFind& Where) {
  Where = {nullptr, -1, nullptr, -1};
  View v(Set);
  if (!v.h || Index < 0 || Index >= v.extent) return;
  int32_t k = LowerBound(v.items, v.count, Index);
  if (k < v.count) {
    Where.RangeIndex = k;
    if (v.items[k].First <= Index) Where.Range = v.items + k;
    Where.Last = v.items + k;
    Where.LastIndex = k;
  } else if (v.count > 0) {
    Where.Last = v.items + v.count - 1;
    Where.LastIndex = v.count - 1;
  }
}

void AddRangeEx(TRangeSet& Set, int32_t First, int32_t Last, uint32_t Value1, uint32_t Value2) {
  if (!ClampRangeSpan(Set, First, Last)) return;
  // Empties the span so that the new range replaces what it covers. This must come before Edit,
  // whose pointers would not survive the removal.
  if (Value1 & rangeKeepApart) RemoveRangeSpan(Set, First, Last);
  Edit e(Set);
  int32_t at = e.count; // sets are mostly built in index order: behind the last range
  if (at > 0 && e.items[at - 1].Last >= First) {
    at = LowerBound(e.items, e.count, First);
    // Standing behind that range lets its values survive the merge: 2..9 added to 0..3 gives 0..9
    // with the values of 0..3. If the new range starts first, its own values win.
    if (at < e.count && e.items[at].First <= First) ++at; // behind the range holding First
  }
  e.Insert(at, {First, Last, Value1, Value2});
  e.Normalize(at, true);
}

void AddRange(TRangeSet& Set, int32_t First, int32_t Last) {
  AddRangeEx(Set, First, Last, 0, 0);
}

// Taking 1..8 out of 0..2, 4..6, 8..9 shortens the first to 0..0, erases the second and leaves
// 9..9 of the third. Ranges only shrink here, so Normalize is not needed.
void RemoveRangeSpan(TRangeSet& Set, int32_t First, int32_t Last) {
  if (!ClampRangeSpan(Set, First, Last)) return;
  Edit e(Set);
  int32_t k = LowerBound(e.items, e.count, First);
  if (k >= e.count || e.items[k].First > Last) return;
  TRangeItem r = e.items[k];
  if (r.First < First && r.Last > Last) { // strictly inside one range: split it
    e.items[k].Last = First - 1;
    e.Insert(k + 1, {Last + 1, r.Last, r.Value1, r.Value2});
    return;
  }
  if (r.First < First) e.items[k++].Last = First - 1;
  int32_t end = k;
  while (end < e.count && e.items[end].Last <= Last) ++end; // covered whole
  if (end < e.count && e.items[end].First <= Last) e.items[end].First = Last + 1;
  e.Erase(k, end);
}

void AddRangeSet(TRangeSet& Dest, const TRangeSet& Source) {
  TRangeSet src = Source; // Source may be Dest
  View v(src);
  for (int32_t i = 0; i < v.count; ++i) {
    const TRangeItem& r = v.items[i];
    AddRangeEx(Dest, r.First, r.Last, r.Value1, r.Value2);
  }
}

void SubtractRangeSet(TRangeSet& Dest, const TRangeSet& Source) {
  // The extra reference makes edits of Dest work on another string, so v stays valid when both are
  // the same set.
  TRangeSet src = Source;
  View v(src);
  for (int32_t i = 0; i < v.count; ++i) RemoveRangeSpan(Dest, v.items[i].First, v.items[i].Last);
}

void RangeSetSymmetricDifference(const TRangeSet& A, const TRangeSet& B, TRangeSet& Result) {
  TRangeSet a = A, b = B;
  TRangeSet onlyA = a, onlyB = b;
  SubtractRangeSet(onlyA, b);
  SubtractRangeSet(onlyB, a);
  NewRangeSet(Result);
  ReserveRangeSet(Result, std::max(RangeSetExtent(a), RangeSetExtent(b)));
  AddRangeSet(Result, onlyA);
  AddRangeSet(Result, onlyB);
}

// Replaces Count indexes at Position by Source's whole extent, gaps included. Unlike in
// OpenRangeSpan, a negative Position means the start, not the end.
void InsertRangeSpan(TRangeSet& Set, int32_t Position, int32_t Count, const TRangeSet& Source) {
  TRangeSet src = Source;
  View sv(src);
  int32_t extent = RangeSetExtent(Set);
  int32_t pos = std::clamp(Position, 0, extent);
  int32_t cut = std::clamp(Count, 0, extent - pos);
  if (cut > 0) RemoveRangeSpan(Set, pos, pos + cut - 1);
  { Edit ensure(Set); } // the set exists from here on
  // The removal above comes first so that no range is left inside the cut to collapse onto pos.
  OpenRangeSpan(Set, pos, CheckedSub(sv.extent, cut));
  if (sv.extent > 0) {
    RemoveRangeSpan(Set, pos, pos + sv.extent - 1); // a range running across pos is split
    for (int32_t i = 0; i < sv.count; ++i) {
      const TRangeItem& r = sv.items[i];
      AddRangeEx(Set, pos + r.First, pos + r.Last, r.Value1, r.Value2);
    }
  }
}

void CopyRangeSpan(const TRangeSet& Set, int32_t Start, int32_t Count, TRangeSet& Dest) {
  TRangeSet src = Set;
  // Runs before the early return and does not clear Dest: ranges already there stay and the copies
  // are added to them.
  ReserveRangeSet(Dest, Count);
  if (Count <= 0 || Start < 0) return;
  int64_t end = int64_t(Start) + Count - 1;
  View v(src);
  for (int32_t i = LowerBound(v.items, v.count, Start); i < v.count && v.items[i].First <= end;
       ++i) {
    const TRangeItem& r = v.items[i];
    AddRangeEx(Dest, std::max(r.First, Start) - Start,
               int32_t(std::min<int64_t>(r.Last, end) - Start), r.Value1, r.Value2);
  }
}

void InitRangeSetForStr(const Str& Text, TRangeSet& Set, uint32_t Value1, uint32_t Value2) {
  NewRangeSet(Set);
  int32_t n = Text.Length();
  ReserveRangeSet(Set, n);
  if (n > 0) AddRangeEx(Set, 0, n - 1, Value1, Value2);
}

// Returns true whenever range N exists, even if it lies behind the text; Part is then empty.
bool GetRangeText(const Str& Text, const TRangeSet& Set, int32_t N, const TRangeItem** Range,
                  Str& Part) {
  const TRangeItem* r = GetRangeItem(Set, N);
  if (Range) *Range = r;
  if (!r) {
    ClearStr(Part);
    return false;
  }
  int32_t len = Text.Length();
  int32_t first = std::max(r->First, 0), last = std::min(r->Last, len - 1);
  if (first == 0 && last == len - 1)
    Part = Text;
  else if (first > last)
    ClearStr(Part);
  else
    Part = Str(Text.Ptr() + first, last - first + 1);
  return true;
}

TRangeItem* ForEachRange(TRangeSet& Set, int32_t StartIndex, TRangeVisitProc Visit, void* Data,
                         int32_t* FoundIndex) {
  if (FoundIndex) *FoundIndex = -1;
  if (!Visit || RangeSetCount(Set) == 0) return nullptr;
  int32_t i = StartIndex < 0 ? 0 : StartIndex;
  while (i < RangeSetCount(Set)) {
    Edit e(Set); // the visitor may change the range it is given
    uint32_t answer = Visit(Set, e.items + i, Data);
    if (answer == rangeVisitFound) {
      if (FoundIndex) *FoundIndex = i;
      // Taken from Set afresh, since the visitor may have moved the string away from e.items.
      return reinterpret_cast<TRangeItem*>(Set.Unique() + HeaderBytes) + i;
    }
    if (answer & rangeVisitStop) return nullptr;
    // rangeVisitAgain suits a visitor that removed its range, as the next one now sits at i.
    // Without such a change the same range is visited again.
    if (answer != rangeVisitAgain) ++i;
  }
  return nullptr;
}
