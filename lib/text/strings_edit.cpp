// The string engine's windows and the routines that edit by position.
#include <algorithm>
#include <cstring>

#include "text/strings.h"
#include "text/strings_impl.h"

namespace strimpl {

// Turns a start and count into a window inside the text, or returns -3 and leaves w alone.
// soFromEnd mirrors the start and soBack lets the scan run towards 0: with length 5, start 1 and
// count 2, soFromEnd gives positions 3 and 4, and adding soBack gives 3 and 2.
int32_t NormWindow(int32_t len, int32_t start, int32_t count, uint32_t opts, Window& w) noexcept {
  bool back = (opts & soBack) != 0;
  if (len <= 0) {
    w = {0, 0, back};
    return 0;
  }
  if (start < 0 || start >= len) {
    bool fromEnd = (opts & soFromEnd) != 0;
    // With just one of the two options an outside start moves to the edge from which the scan sees
    // the whole text: soBack starts at the last character, soFromEnd at 0 after the mirroring
    // below. Otherwise soWrap flips the direction to the same effect.
    if (back != fromEnd) {
      start = len - 1;
    } else if (opts & soWrap) {
      back = !back;
      start = len - 1;
    } else {
      return -3;
    }
  }
  if (opts & soFromEnd) start = len - 1 - start;
  int32_t avail = back ? start + 1 : len - start;
  if (count < 0 || count > avail) count = avail;
  w = {start, count, back};
  return 0;
}

Window AppendWindow(int32_t len, int32_t start, int32_t count) noexcept {
  if (len <= 0) return {};
  if (start < 0 || start >= len) start = len;
  int32_t avail = len - start;
  if (count < 0 || count > avail) count = avail;
  return {start, count, false};
}

void Splice(Str& s, int32_t pos, int32_t del, const char* src, int32_t n) {
  int32_t len = s.Length();
  // Checked in 64 bits and before any change, so a result that is too long throws with s
  // untouched.
  int32_t nl = CheckedLen64(int64_t(len) - del + n);
  int32_t tail = len - pos - del;
  if (nl == 0) {
    s.Attach(nullptr);
    return;
  }
  char* p = const_cast<char*>(s.Ptr());
  if (p && Str::Hdr(p)->RefCount == 1) {
    // Shrinking moves the tail while the old length still covers it; growing needs the new length
    // first. p is read again after resizing, since the block may move.
    if (n < del) {
      std::memmove(p + pos + n, p + pos + del, static_cast<size_t>(tail));
      SetLengthRaw(s, nl);
      p = const_cast<char*>(s.Ptr());
    } else if (n > del) {
      SetLengthRaw(s, nl);
      p = const_cast<char*>(s.Ptr());
      std::memmove(p + pos + n, p + pos + del, static_cast<size_t>(tail));
    }
    if (n) std::memcpy(p + pos, src, static_cast<size_t>(n));
    return;
  }
  // Shared, constant or empty: the result goes into a new block and the old
  // text is left to its other holders.
  char* q = AllocBlock(nl);
  if (pos) std::memcpy(q, p, static_cast<size_t>(pos));
  if (n) std::memcpy(q + pos, src, static_cast<size_t>(n));
  if (tail) std::memcpy(q + pos + n, p + pos + del, static_cast<size_t>(tail));
  s.Attach(q);
}

} // namespace strimpl

using namespace strimpl;

// Returns -2 for an empty source and -3 for a bad source window, both without changing S. If S is
// Src, the extra handle src keeps the reference count from being 1, so Splice builds a new block
// and the source characters stay readable.
int32_t InsertSubStr(Str& S, const Str& Src, int32_t Pos, int32_t SrcStart, int32_t SrcCount) {
  Str src(Src); // keeps the source's text while S changes (S may be Src)
  int32_t sl = src.Length();
  if (!sl) return -2;
  Window w;
  if (NormWindow(sl, SrcStart, SrcCount, 0, w)) return -3;
  int32_t len = S.Length();
  if (!len && w.Count == sl) {
    S = std::move(src);
    return 0;
  }
  if (Pos < 0 || Pos >= len) Pos = len;
  Splice(S, Pos, 0, src.Ptr() + w.Lo(), w.Count);
  return 0;
}

int32_t InsertStr(Str& S, const Str& Src, int32_t Pos) {
  return InsertSubStr(S, Src, Pos, 0, -1);
}

int32_t strimpl::AppendSlow(Str& S, const Str& Src) {
  return InsertSubStr(S, Src, -1, 0, -1);
}

int32_t InsertBuf(Str& S, int32_t Pos, int32_t Len, const void* Buf) {
  Str tmp; // Buf may lie inside S
  SetStrFromBuf(Buf, Len, tmp);
  return InsertStr(S, tmp, Pos);
}

int32_t DeleteStrRange(Str& S, int32_t Start, int32_t Count, uint32_t Options) {
  int32_t len = S.Length();
  if (!len) return 0;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  // Lo() turns a backward window into a plain range: start 3 and count 2 remove positions 2 and 3.
  if (w.Count) Splice(S, w.Lo(), w.Count, nullptr, 0);
  return 0;
}

int32_t ReplaceStrRangeSub(Str& S, const Str& Src, int32_t Pos, int32_t Count, int32_t SrcStart,
                           int32_t SrcCount) {
  Str src(Src);
  int32_t len = S.Length();
  Window d = AppendWindow(len, Pos, Count);
  int32_t sl = src.Length();
  Window sw;
  int32_t bad = sl ? NormWindow(sl, SrcStart, SrcCount, 0, sw) : 0;
  if (!sl || bad) {
    // The target's window goes even when the source window is bad.
    if (d.Count) Splice(S, d.Start, d.Count, nullptr, 0);
    return bad;
  }
  // A full replacement takes over the source's block instead of copying; an empty S qualifies too,
  // with d.Count and len both 0.
  if (d.Count == len && sw.Count == sl) {
    S = std::move(src);
    return 0;
  }
  Splice(S, d.Start, d.Count, src.Ptr() + sw.Lo(), sw.Count);
  return 0;
}

int32_t ReplaceStrRange(Str& S, const Str& Src, int32_t Pos, int32_t Count) {
  return ReplaceStrRangeSub(S, Src, Pos, Count, 0, -1);
}

int32_t SetStrRange(Str& S, const Str& Src, int32_t Pos, int32_t Count) {
  if (Pos == 0 && Count == S.Length()) {
    S = Src;
    return 0;
  }
  return ReplaceStrRange(S, Src, Pos, Count);
}

int32_t CopySubStr(const Str& Src, int32_t Start, int32_t Count, uint32_t Options, Str& Dest) {
  Str src(Src); // Dest may be Src
  // Cleared first, so Dest is empty when the window is bad.
  Dest.Attach(nullptr);
  int32_t len = src.Length();
  if (!len) return 0;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  if (w.Count == len)
    Dest = std::move(src);
  else
    Dest = Str(src.Ptr() + w.Lo(), w.Count);
  return 0;
}

int32_t FillStrChar(char C, int32_t Count, Str& S) {
  SetStrFilled(Count, static_cast<uint8_t>(C), S);
  return 0;
}

int32_t ExchangeStrRanges(Str& S, int32_t Start1, int32_t Count1, int32_t Start2, int32_t Count2) {
  int32_t len = S.Length();
  if (!len) return 0;
  Window a = AppendWindow(len, Start1, Count1);
  Window b = AppendWindow(len, Start2, Count2);
  if (a.Start == b.Start) return 0;
  if (a.Start > b.Start) std::swap(a, b);
  char* p = Mut(S);
  char* bEnd = p + b.Start + b.Count;
  // Exchanging "ab" and "fgh" in "abcdefgh" goes through "fghabcde" to "fghcdeab".
  if (a.Start + a.Count <= b.Start) {
    // A mid B -> B mid A, by two rotations in place.
    std::rotate(p + a.Start, p + b.Start, bEnd);                               // B A mid
    std::rotate(p + a.Start + b.Count, p + a.Start + b.Count + a.Count, bEnd); // B mid A
  } else {
    // Overlapping windows: b moves in front of the part of a that precedes it; "abcd" with "c"
    // turns "abcdefgh" into "cabdefgh".
    std::rotate(p + a.Start, p + b.Start, bEnd);
  }
  return 0;
}

// An empty text gives 0 whatever the position; a position that cannot be placed gives -3, which no
// character code can equal.
int32_t StrCharAt(const Str& S, int32_t Pos, uint32_t Options) {
  int32_t len = S.Length();
  if (!len) return 0;
  Window w;
  if (NormWindow(len, Pos, 1, Options, w)) return -3;
  return S[w.Start];
}
