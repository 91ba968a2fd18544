// Byte-range comparison, substring search, bulk replace, the word scanner
// and the line locator.
#include <algorithm>
#include <cstring>
#include <vector>

#include "text/CharTbls.h"
#include "text/Memory.h"
#include "text/Misc.h"

namespace {

inline const int8_t* CaseOrDefault(const int8_t* t) {
  return t ? t : CaseTable;
}

// Case-blind folding of the compare: a byte takes its delta unless that
// runs past 255, so capitals fold to small letters and small letters stay.
inline uint8_t Fold(const int8_t* ct, uint8_t b) {
  unsigned u = unsigned(b) + uint8_t(ct[b]);
  return u <= 255 ? uint8_t(u) : b;
}

// Compares n bytes; 0 when equal, else 2 or 3 with the offset in *at.
int32_t CompareBytes(const uint8_t* a, const uint8_t* b, int32_t n, bool exact, const int8_t* ct,
                     int32_t* at) {
  for (int32_t i = 0; i < n; ++i) {
    uint8_t x = a[i], y = b[i];
    if (x == y) continue;
    if (!exact) {
      x = Fold(ct, x);
      y = Fold(ct, y);
      if (x == y) continue;
    }
    *at = i;
    return x < y ? 2 : 3;
  }
  return 0;
}

// ---- Word scanner ----

struct WordScan {
  const uint8_t* base;
  int32_t len;
  uint32_t mode;
  const uint8_t* cls;

  uint8_t Class(int32_t i) const {
    uint8_t c = cls[base[i]];
    if (!(mode & 0x8000) && (c & ~0x03)) c &= ~0x03;
    if (!(mode & 0x1000) && (c & 0x02)) c = uint8_t((c & ~0x02) | 0x01);
    if (!(mode & 0x800))
      c &= 0x83;
    else if (!(mode & 0x2000))
      c &= ~0x40;
    if ((c & 0x80) && !((mode & 0x400) && i + 1 < len && base[i + 1] == 0x0A)) c &= ~0x80;
    return c;
  }

  // The run starting at s (s is not a separator).
  TWordInfo RunAt(int32_t s) const {
    uint8_t m = Class(s);
    int32_t e = s + 1;
    bool cr = (m & 0x80) != 0;
    if (cr) {
      if (mode & 0x200) ++e; // the LF that follows counts into the word
    } else {
      while (e < len) {
        uint8_t c = Class(e) & m;
        if (!c) break;
        m = c;
        ++e;
      }
    }
    if (mode & 0x4000)
      while (e < len && base[e] == ' ') ++e;
    return {s, e - s, cr};
  }

  // The first word that starts at or after i.
  TWordInfo From(int32_t i) const {
    while (i < len && Class(i) == 0) ++i;
    if (i >= len) return {-1, 0, false};
    return RunAt(i);
  }
};

constexpr TWordInfo NoWord = {-1, 0, false};

TWordInfo ScanWords(const WordScan& w, int32_t pos) {
  uint32_t how = w.mode & 7;
  if (how == 0) return w.From(0);
  if (how > 4) return NoWord;
  if (how != 2 && (pos < 0 || pos >= w.len)) return NoWord;
  // Walk the words from the start: word boundaries depend on what precedes.
  TWordInfo prev = NoWord;
  for (TWordInfo cur = w.From(0); cur.Start >= 0;
       prev = cur, cur = w.From(cur.Start + cur.Length)) {
    int32_t end = cur.Start + cur.Length;
    if (how == 2) continue;
    bool contains = cur.Start <= pos && pos < end;
    bool after = cur.Start > pos;
    if (how == 1) {
      if (contains) return w.From(end);
      if (after) return cur;
    } else if (how == 3) {
      if (contains || after) return prev;
    } else { // 4
      if (contains) return cur;
      if (after) {
        // pos lies on separators between prev and cur.
        if (w.mode & 0x80000) return NoWord;
        bool forward = (w.mode & 0x30000) != 0;
        TWordInfo first = forward ? cur : prev, second = forward ? prev : cur;
        return first.Start >= 0 ? first : second;
      }
    }
  }
  if (how == 2 || how == 3) return prev;
  if (how == 4 && !(w.mode & 0x80000)) return prev; // separators after the last word
  return NoWord;
}

// ---- Search ----

struct Finder {
  const uint8_t* t;
  int32_t tlen;
  const uint8_t* p;
  int32_t plen;
  bool exact;
  const int8_t* ct;
  uint8_t c0, c1;

  Finder(const void* text, int32_t textLen, const void* pat, int32_t patLen, uint32_t flags,
         const int8_t* table)
      : t(static_cast<const uint8_t*>(text)), tlen(textLen), p(static_cast<const uint8_t*>(pat)),
        plen(patLen), exact(flags & srchCaseSensitive), ct(CaseOrDefault(table)) {
    c0 = p[0];
    c1 = exact ? c0 : uint8_t(c0 + ct[c0]);
  }

  // A pattern byte matches a text byte equal to it or to its other case.
  bool MatchAt(int32_t i) const {
    if (exact) return std::memcmp(t + i, p, size_t(plen)) == 0;
    for (int32_t k = 1; k < plen; ++k) {
      uint8_t a = t[i + k], b = p[k];
      if (a != b && a != uint8_t(b + ct[b])) return false;
    }
    return true;
  }

  // Next position >= i in i..to holding c, or to + 1.
  static int32_t Next(const uint8_t* t, int32_t i, int32_t to, uint8_t c) {
    if (i > to) return to + 1;
    const void* q = std::memchr(t + i, c, size_t(to - i + 1));
    return q ? int32_t(static_cast<const uint8_t*>(q) - t) : to + 1;
  }

  // Where the two cases of the first byte occur next; kept across calls,
  // since a forward scan only moves up.
  int32_t n0 = -1, n1 = -1, cachedTo = -1;

  // First occurrence starting in from..to, scanning upward; -1 when none.
  // The two cases of the first byte are looked for separately with memchr,
  // each search repeated only once the scan has passed its hit.
  int32_t Forward(int32_t from, int32_t to) {
    if (to > tlen - plen) to = tlen - plen;
    if (to != cachedTo) n0 = n1 = -1, cachedTo = to;
    if (c0 == c1) n1 = to + 1;
    int32_t i = from;
    while (i <= to) {
      if (n0 < i) n0 = Next(t, i, to, c0);
      if (n1 < i) n1 = Next(t, i, to, c1);
      i = n0 < n1 ? n0 : n1;
      if (i > to) return -1;
      if (MatchAt(i)) return i;
      ++i;
    }
    return -1;
  }

  // First occurrence starting in to..from, scanning downward; -1 when none.
  int32_t Backward(int32_t from, int32_t to) const {
    if (from > tlen - plen) from = tlen - plen;
    for (int32_t i = from; i >= to; --i)
      if ((t[i] == c0 || t[i] == c1) && MatchAt(i)) return i;
    return -1;
  }
};

// Runs the search; Visit(match, scanPos, remaining) returns false to stop.
template <class F>
void Search(const void* Text, int32_t TextLen, int32_t Start, int32_t Count, const void* Pattern,
            int32_t PatternLen, uint32_t Flags, const int8_t* Table, F Visit) {
  if (!Text || !Pattern || Start < 0 || TextLen <= 0 || PatternLen <= 0 || Count == 0 ||
      Start >= TextLen)
    return;
  Finder f(Text, TextLen, Pattern, PatternLen, Flags, Table);
  int32_t step = (Flags & srchNoOverlap) ? PatternLen : 1;
  if (!(Flags & srchBackwards)) {
    int64_t end = Count < 0 ? TextLen : std::min<int64_t>(TextLen, int64_t(Start) + Count);
    int64_t pos = Start;
    while (pos < end) {
      int32_t m = f.Forward(int32_t(pos), int32_t(end - 1));
      if (m < 0) return;
      int64_t scan = int64_t(m) + step;
      int32_t rem = int32_t(std::max<int64_t>(0, end - scan));
      if (!Visit(m, int32_t(std::min<int64_t>(scan, INT32_MAX)), rem)) return;
      pos = scan;
    }
  } else {
    int64_t low = Count < 0 ? 0 : std::max<int64_t>(0, int64_t(Start) - Count + 1);
    int64_t pos = Start;
    while (pos >= low) {
      int32_t m = f.Backward(int32_t(pos), int32_t(low));
      if (m < 0) return;
      int64_t scan = int64_t(m) - step;
      int32_t rem = int32_t(std::max<int64_t>(0, scan - low + 1));
      if (!Visit(m, int32_t(std::max<int64_t>(scan, -1)), rem)) return;
      pos = scan;
    }
  }
}

thread_local TSearchState SharedState;

void ContinueSearch(TSearchState& s, TMatchInfo& Out) {
  s.MatchPos = s.MatchLen = s.WordStart = s.WordLen = -1;
  Search(s.Text, s.TextLen, s.ScanPos, s.Remaining < 0 ? -1 : s.Remaining, s.Pattern, s.PatternLen,
         s.Flags, s.CaseTable, [&](int32_t m, int32_t scan, int32_t rem) {
           s.MatchPos = m;
           s.MatchLen = s.PatternLen;
           s.WordStart = 0;
           s.WordLen = -1;
           s.ScanPos = scan;
           if (s.Remaining >= 0) s.Remaining = rem;
           return false;
         });
  Out = {s.MatchPos, s.MatchLen, s.WordStart, s.WordLen};
}

} // namespace

void CompareRanges(const void* A, int32_t LenA, int32_t StartA, const void* B, int32_t LenB,
                   int32_t StartB, int32_t MaxLen, uint32_t Flags, const int8_t* Table,
                   TCompareResult& Result) {
  Result = {0, 0, 0, 0, 0, 0, 0};
  if (LenA == 0 && LenB == 0) {
    if (Flags & cmpEmptyEqual) Result.Relation = 1;
    return;
  }
  if (!A || !B || StartA < 0 || StartB < 0 || LenA <= 0 || LenB <= 0 || StartA > LenA ||
      StartB > LenB || MaxLen == 0)
    return;
  const int8_t* ct = CaseOrDefault(Table);
  bool exact = Flags & cmpCaseSensitive;
  auto* a = static_cast<const uint8_t*>(A) + StartA;
  auto* b = static_cast<const uint8_t*>(B) + StartB;
  int32_t na = LenA - StartA, nb = LenB - StartB;

  if (Flags & cmpWords) {
    WordScan wa{a, na, Flags & 0xFF00, ClassTable}, wb{b, nb, Flags & 0xFF00, ClassTable};
    TWordInfo x = wa.From(0), y = wb.From(0);
    int32_t rel = 1, pa = 0, pb = 0;
    while (x.Start >= 0 && y.Start >= 0) {
      Result.WordPosA = StartA + x.Start, Result.WordLenA = x.Length;
      Result.WordPosB = StartB + y.Start, Result.WordLenB = y.Length;
      int32_t n = std::min(x.Length, y.Length), at = 0;
      int32_t r = CompareBytes(a + x.Start, b + y.Start, n, exact, ct, &at);
      if (r == 0 && x.Length != y.Length) r = x.Length < y.Length ? 2 : 3, at = n;
      pa = x.Start + (r ? at : x.Length);
      pb = y.Start + (r ? at : y.Length);
      if (r) {
        rel = r;
        break;
      }
      x = wa.From(x.Start + x.Length);
      y = wb.From(y.Start + y.Length);
    }
    if (rel == 1 && (x.Start >= 0) != (y.Start >= 0)) rel = x.Start < 0 ? 2 : 3;
    Result.Relation = rel;
    Result.PosA = StartA + pa;
    Result.PosB = StartB + pb;
    return;
  }

  int32_t n = std::min(na, nb);
  int32_t rel = na == nb ? 1 : (na < nb ? 2 : 3);
  if (MaxLen > 0 && MaxLen <= n) {
    n = MaxLen;
    rel = 1;
  }
  int32_t at = 0;
  int32_t r = CompareBytes(a, b, n, exact, ct, &at);
  if (r) {
    Result.Relation = r;
    Result.PosA = StartA + at;
    Result.PosB = StartB + at;
    return;
  }
  Result.Relation = rel;
  if (rel != 1) {
    Result.PosA = StartA + n;
    Result.PosB = StartB + n;
  }
}

void SearchBytes(const void* Text, int32_t TextLen, int32_t Start, int32_t Count,
                 const void* Pattern, int32_t PatternLen, uint32_t Flags, const int8_t* Table,
                 TMatchCallback Callback, void* Data) {
  if (!Callback) return;
  Search(Text, TextLen, Start, Count, Pattern, PatternLen, Flags, Table,
         [&](int32_t m, int32_t scan, int32_t rem) {
           return Callback(Data, rem, scan, -1, 0, PatternLen, m);
         });
}

int32_t CollectMatches(const void* Text, const void* Pattern, int32_t TextLen, int32_t Start,
                       int32_t Count, int32_t PatternLen, uint32_t Flags, const int8_t* Table,
                       TMemBufInfo& Positions) {
  int32_t size = Positions.ItemSize;
  if (size != 1 && size != 2 && size != 4) return 0;
  int64_t limit = size == 4 ? INT32_MAX : (int64_t(1) << (8 * size)) - 1;
  int32_t oldSize = Positions.Size, found = 0;
  try {
    Search(Text, TextLen, Start, Count, Pattern, PatternLen, Flags, Table,
           [&](int32_t m, int32_t, int32_t) {
             if (m > limit) throw EIntOverflow();
             AppendBufInt(Positions, m);
             ++found;
             return true;
           });
  } catch (...) {
    SetBufSize(Positions, oldSize);
    throw;
  }
  return found;
}

void FindFirstMatch(TMatchInfo& Out, const int8_t* Table, TSearchState* State, uint32_t Flags,
                    int32_t PatternLen, int32_t Count, int32_t Start, int32_t TextLen,
                    const void* Pattern, const void* Text) {
  TSearchState& s = State ? *State : SharedState;
  s.Flags = Flags;
  s.PatternLen = PatternLen;
  s.Remaining = Count;
  s.ScanPos = Start;
  s.TextLen = TextLen;
  s.Pattern = static_cast<const uint8_t*>(Pattern);
  s.Text = static_cast<const uint8_t*>(Text);
  s.CaseTable = Table;
  ContinueSearch(s, Out);
}

void FindNextMatch(TSearchState* State, TMatchInfo& Out) {
  ContinueSearch(State ? *State : SharedState, Out);
}

void FindTextMatch(const void* Text, const Str& Pattern, int32_t TextLen, int32_t Start,
                   int32_t Count, uint32_t Flags, TSearchState* State, const int8_t* Table,
                   TMatchInfo& Out) {
  FindFirstMatch(Out, Table, State, Flags, Pattern.Length(), Count, Start, TextLen, Pattern.Ptr(),
                 Text);
}

// The occurrences are found in the unchanged text, then the buffer is
// rewritten in place in one pass (forwards when it shrinks, backwards after
// growing it), so the cost stays linear however many occurrences change the
// length. The callbacks see the positions an edit in place would give.
int32_t ReplaceAllMatches(void* UserData, TReplaceProgress OnProgress, TReplaceConfirm OnConfirm,
                          uint32_t Flags, int32_t NewLen, int32_t OldLen, int32_t Count,
                          int32_t Start, const void* NewText, const void* OldText,
                          TMemBufInfo& Buffer) {
  if (NewLen < 0) NewLen = 0;
  bool backwards = Flags & srchBackwards;
  std::vector<int32_t> hits; // original positions of the occurrences replaced
  int32_t decision = 6;
  int64_t delta = 0; // growth of the text by the replacements so far
  int64_t resume = Start;
  Search(Buffer.Data, Buffer.Size, Start, Count, OldText, OldLen, Flags | srchNoOverlap, nullptr,
         [&](int32_t m, int32_t scan, int32_t) {
           int64_t shown = backwards ? m : m + delta;
           if (OnConfirm && decision != 8)
             decision = OnConfirm(UserData, -1, 0, OldLen, CheckedInt32(shown));
           if (decision == 3) return false;
           if (decision != 6 && decision != 8) return true;
           hits.push_back(m);
           if (!backwards) {
             delta += NewLen - OldLen;
             resume = int64_t(scan) + delta;
           } else {
             resume = scan; // the text in front of the occurrence is unchanged
           }
           if (OnProgress && decision != 8) OnProgress(UserData, CheckedInt32(resume));
           return true;
         });
  if (decision == 8 && OnProgress) OnProgress(UserData, CheckedInt32(resume));
  if (hits.empty()) return 0;
  if (backwards) std::reverse(hits.begin(), hits.end());

  int32_t oldSize = Buffer.Size;
  int32_t n = int32_t(hits.size());
  int32_t newSize =
      CheckedBufSize(oldSize + int64_t(n) * (int64_t(NewLen) - OldLen), Buffer.Capacity);
  if (newSize > 0 && Buffer.ItemSize > 1 && newSize % Buffer.ItemSize != 0)
    EmmRaiseError(SmmBadSize); // before anything moves
  // The new text may lie in the buffer that is about to change.
  std::vector<uint8_t> aside;
  auto* nt = static_cast<const uint8_t*>(NewText);
  if (nt && NewLen > 0 && nt + NewLen > Buffer.Data && nt < Buffer.Data + Buffer.Capacity) {
    aside.assign(nt, nt + NewLen);
    nt = aside.data();
  }
  auto put = [&](uint8_t* at) {
    if (NewLen <= 0) return;
    if (nt)
      std::memcpy(at, nt, size_t(NewLen));
    else
      std::memset(at, 0, size_t(NewLen));
  };
  if (NewLen <= OldLen) {
    uint8_t* d = Buffer.Data;
    int64_t w = hits[0];
    for (int32_t i = 0; i < n; ++i) {
      put(d + w);
      w += NewLen;
      int32_t from = hits[size_t(i)] + OldLen;
      int32_t to = i + 1 < n ? hits[size_t(i) + 1] : oldSize;
      if (NewLen != OldLen) std::memmove(d + w, d + from, size_t(to - from));
      w += to - from;
    }
    SetBufSize(Buffer, newSize);
  } else {
    SetBufSize(Buffer, newSize); // raises before the buffer changes
    uint8_t* d = Buffer.Data;
    int64_t w = newSize, r = oldSize;
    for (int32_t i = n - 1; i >= 0; --i) {
      int32_t from = hits[size_t(i)] + OldLen;
      int64_t len = r - from;
      w -= len;
      std::memmove(d + w, d + from, size_t(len));
      w -= NewLen;
      put(d + w);
      r = hits[size_t(i)];
    }
  }
  return n;
}

TWordInfo ScanWord(const void* Base, const void* End, int32_t Position, uint32_t Mode,
                   const uint8_t* Table) {
  auto* b = static_cast<const uint8_t*>(Base);
  auto* e = static_cast<const uint8_t*>(End);
  if (!b || !e || e <= b || e - b > INT32_MAX) return NoWord;
  WordScan w{b, int32_t(e - b), Mode, Table ? Table : ClassTable};
  return ScanWords(w, Position);
}

bool FindWordAt(const void* Text, int32_t Length, int32_t Position, uint32_t Mode,
                TWordInfo& Word) {
  Word = NoWord;
  if (!Text || Length <= 0) return false;
  Word = ScanWord(Text, static_cast<const uint8_t*>(Text) + Length, Position, Mode, nullptr);
  return Word.Start >= 0;
}

namespace {

struct Lines {
  const uint8_t* t;
  int32_t n;
  bool PairAt(int32_t i) const { return i >= 0 && i + 1 < n && t[i] == 13 && t[i + 1] == 10; }
  // Start of the line holding p: behind the last CR LF that ends before p.
  int32_t StartOf(int32_t p) const {
    for (int32_t j = p - 2; j >= 0; --j)
      if (PairAt(j)) return j + 2;
    return 0;
  }
  // End of the line starting at s (the offset of its CR LF, or n).
  int32_t EndOf(int32_t s) const {
    for (int32_t k = s; k + 1 < n; ++k)
      if (PairAt(k)) return k;
    return n;
  }
};

} // namespace

void LocateLine(TLineInfo& Line, uint32_t Mode, int32_t Count, int32_t Position, int32_t Length,
                const void* Text) {
  Line = {-1, 0, -1};
  if (Length <= 0 || !Text || Position < 0 || Position > Length) return;
  Lines L{static_cast<const uint8_t*>(Text), Length};
  int32_t start;
  int32_t steps = 0; // lines to move from the line at Position
  switch (Mode & 15) {
  case 0: steps = 0; break;
  case 1: steps = -1; break;
  case 2: steps = 1; break;
  case 3: steps = Count; break;
  case 4: Position = 0; break;
  case 5: Position = Length; break;
  default: return;
  }
  start = L.StartOf(Position);
  for (; steps < 0; ++steps) {
    if (start == 0) return;
    start = L.StartOf(start - 2);
  }
  for (; steps > 0; --steps) {
    int32_t end = L.EndOf(start);
    if (end >= Length) return;
    start = end + 2;
  }
  Line.Start = start;
  Line.Length = L.EndOf(start) - start;
  if (Mode & 0x80) {
    int32_t number = 0;
    for (int32_t j = 0; j + 1 < start; ++j)
      if (L.PairAt(j)) ++number, ++j;
    Line.Number = number;
  }
}
