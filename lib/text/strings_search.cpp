// Search, wildcard matching and replacement on strings.
#include <bit>
#include <cstring>
#include <vector>

#include "text/strings.h"
#include "text/strings_impl.h"

using namespace strimpl;

namespace {

using uchar = unsigned char;

const uchar* Bytes(const Str& s) {
  return reinterpret_cast<const uchar*>(s.Ptr());
}

// Scans the window for the first position whose character the table accepts.
int32_t ScanTable(const uchar* s, const Window& w, const bool* accept) {
  if (w.Back) {
    for (int32_t i = w.Start, lo = w.Lo(); i >= lo; --i)
      if (accept[s[i]]) return i;
  } else {
    for (int32_t i = w.Start, hi = w.Hi(); i < hi; ++i)
      if (accept[s[i]]) return i;
  }
  return -1;
}

// Builds the membership table of a character set; with option 0x2 each
// member's other-case form joins, with 0x20000 every code up to 32.
void BuildSet(CharSet& set, const uchar* chars, int32_t n, uint32_t opts) {
  const int8_t* tbl = CaseTbl(opts);
  for (int32_t i = 0; i < n; ++i) {
    set.In[chars[i]] = true;
    if (opts & soCase) set.In[OtherCase(tbl, chars[i])] = true;
  }
  if (opts & soBlanks)
    for (int c = 0; c <= 32; ++c) set.In[c] = true;
}

void Negate(CharSet& set) {
  for (bool& b : set.In) b = !b;
}

// A pattern compared at candidate positions: the first character through the
// candidate rule (equal, either case form, or negated), the rest equal or, in
// either case, a text character whose other-case form equals the pattern's.
struct Pattern {
  const uchar* P;
  int32_t N;
  const int8_t* Tbl;
  bool ICase;
  bool Neg;
  uchar F0, F0Alt;

  Pattern(const Str& pat, uint32_t opts)
      : P(Bytes(pat)), N(pat.Length()), Tbl(CaseTbl(opts)), ICase(opts & soCase),
        Neg(opts & soNot) {
    F0 = P[0];
    F0Alt = ICase ? OtherCase(Tbl, F0) : F0;
  }
  bool First(uchar t) const {
    bool eq = t == F0 || t == F0Alt;
    return eq != Neg;
  }
  bool Rest(const uchar* t) const {
    if (!ICase) return N == 1 || std::memcmp(t + 1, P + 1, static_cast<size_t>(N - 1)) == 0;
    for (int32_t k = 1; k < N; ++k)
      if (t[k] != P[k] && OtherCase(Tbl, t[k]) != P[k]) return false;
    return true;
  }
  bool At(const uchar* s, int32_t i) const { return First(s[i]) && Rest(s + i); }
};

// Candidate scan: the first i in [from, to) where s[i] equals c0 and, when
// c1 >= 0, s[i + 1] equals c1, both compared with the bits of fold set in
// text and key. The case tables only pair characters that differ in bit 0x20,
// so fold 0x20 finds both case forms; the result may be a false candidate
// (the caller checks it) but no real match is passed over. Eight positions
// are tested at a time; with c1 the caller guarantees that s[to] is readable.
int32_t ScanCandidates(const uchar* s, int32_t from, int32_t to, uchar c0, int c1, uchar fold) {
  const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  const uint64_t f = fold * ones, k0 = uint64_t(c0 | fold) * ones;
  const uint64_t k1 = uint64_t((c1 < 0 ? 0 : c1) | fold) * ones;
  int32_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= to; i += 8) {
      uint64_t w;
      std::memcpy(&w, s + i, 8);
      uint64_t v = (w | f) ^ k0; // zero bytes where c0 is
      uint64_t m = (v - ones) & ~v & highs;
      if (c1 >= 0 && m) {
        std::memcpy(&w, s + i + 1, 8);
        v = (w | f) ^ k1;
        m &= (v - ones) & ~v & highs;
      }
      // Every real zero byte is flagged; a flag above one may be false.
      if (m) return i + __builtin_ctzll(m) / 8;
    }
  }
  for (; i < to; ++i)
    if ((s[i] | fold) == (c0 | fold) && (c1 < 0 || (s[i + 1] | fold) == (c1 | fold))) return i;
  return -1;
}

struct FilterCall {
  TFindFilter Fn;
  void* Data;
  TScanContext Ctx;
};

// Finds Sub in the window. A match must end inside the text, with option 0x8
// inside the window (backwards: not beyond the window's start).
int32_t FindPattern(const uchar* s, int32_t len, const Window& w, const Pattern& m, bool fit,
                    const FilterCall* filter) {
  int32_t endBound = fit ? w.Hi() : len;
  int32_t lastStart = endBound - m.N; // highest position where a match fits
  auto accept = [&](int32_t i) {
    if (!filter) return true;
    int32_t used = w.Back ? w.Start - i + 1 : i - w.Start + 1;
    TMatchRecord rec{reinterpret_cast<const char*>(s + i), i, w.Count - used, used};
    return filter->Fn(rec, filter->Ctx, filter->Data);
  };
  if (w.Back) {
    int32_t i = w.Start < lastStart ? w.Start : lastStart;
    for (int32_t lo = w.Lo(); i >= lo; --i)
      if (m.At(s, i) && accept(i)) return i;
    return -1;
  }
  int32_t stop = w.Hi() - 1 < lastStart ? w.Hi() - 1 : lastStart;
  if (m.F0Alt == m.F0 && !m.Neg) {
    // Plain search: locate the first character with a byte scan.
    int32_t i = w.Start;
    while (i <= stop) {
      const void* f = std::memchr(s + i, m.F0, static_cast<size_t>(stop - i + 1));
      if (!f) return -1;
      i = static_cast<int32_t>(static_cast<const uchar*>(f) - s);
      if (m.Rest(s + i) && accept(i)) return i;
      ++i;
    }
    return -1;
  }
  if (m.ICase && !m.Neg) {
    // The first character has case (else F0Alt == F0 and the byte scan
    // above ran): both forms are found together.
    int c1 = m.N > 1 ? m.P[1] : -1;
    for (int32_t i = w.Start; i <= stop; ++i) {
      i = ScanCandidates(s, i, stop + 1, m.F0, c1, 0x20);
      if (i < 0) return -1;
      if (m.At(s, i) && accept(i)) return i;
    }
    return -1;
  }
  for (int32_t i = w.Start; i <= stop; ++i)
    if (m.First(s[i]) && m.Rest(s + i) && accept(i)) return i;
  return -1;
}

int32_t FindSubImpl(const Str& S, int32_t Start, int32_t Count, const Str& Sub, uint32_t Options,
                    TFindFilter Filter, void* Data) {
  int32_t len = S.Length();
  if (!len || Sub.Empty()) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  Pattern m(Sub, Options);
  if (!Filter) return FindPattern(Bytes(S), len, w, m, Options & soFit, nullptr);
  FilterCall fc{Filter, Data, {}};
  fc.Ctx = {S.Ptr(), S.Ptr() + w.Start, len,
            w.Start, w.Count,           (Options & ~(soBack | soWrap)) | (w.Back ? soBack : 0u)};
  return FindPattern(Bytes(S), len, w, m, Options & soFit, &fc);
}

} // namespace

int32_t FindChar(const Str& S, int32_t Start, int32_t Count, char C, uint32_t Options) {
  int32_t len = S.Length();
  if (!len) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  const uchar* s = Bytes(S);
  uchar c = static_cast<uchar>(C);
  uchar alt = (Options & soCase) ? OtherCase(CaseTbl(Options), c) : c;
  bool neg = Options & soNot;
  if (!neg && !w.Back) {
    if (alt != c) return ScanCandidates(s, w.Start, w.Hi(), c, -1, 0x20);
    const void* f = std::memchr(s + w.Start, c, static_cast<size_t>(w.Count));
    return f ? static_cast<int32_t>(static_cast<const uchar*>(f) - s) : -1;
  }
  bool accept[256] = {};
  accept[c] = accept[alt] = true;
  if (neg) {
    for (bool& b : accept) b = !b;
    if (Options & soBlanks)
      for (int k = 0; k <= 32; ++k) accept[k] = false;
  }
  return ScanTable(s, w, accept);
}

int32_t FindCharInRange(const Str& S, int32_t Start, int32_t Count, uint8_t Lo, uint8_t Hi,
                        uint32_t Options) {
  int32_t len = S.Length();
  if (!len) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  if (Lo > Hi) std::swap(Lo, Hi);
  const int8_t* tbl = CaseTbl(Options);
  bool accept[256];
  for (int c = 0; c < 256; ++c) {
    bool in = c >= Lo && c <= Hi;
    if (Options & soCase) {
      int o = OtherCase(tbl, static_cast<uchar>(c));
      in = in || (o >= Lo && o <= Hi);
    }
    accept[c] = (Options & soNot) ? !in : in;
    if ((Options & soBlanks) && c <= 32) accept[c] = false;
  }
  return ScanTable(Bytes(S), w, accept);
}

int32_t FindCharOf(const Str& S, int32_t Start, int32_t Count, const Str& Set, uint32_t Options) {
  int32_t len = S.Length();
  if (!len || Set.Empty()) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  CharSet set;
  BuildSet(set, Bytes(Set), Set.Length(), Options);
  if (Options & soNot) Negate(set);
  return ScanTable(Bytes(S), w, set.In);
}

int32_t FindCharOfShort(const ShortStr& S, int32_t Start, int32_t Count, const ShortStr& Set,
                        uint32_t Options) {
  if (!Set.Len) return -2;
  if (!S.Len) return -3;
  Window w;
  if (NormWindow(S.Len, Start, Count, Options, w)) return -3;
  CharSet set;
  BuildSet(set, reinterpret_cast<const uchar*>(Set.Text), Set.Len, Options);
  if (Options & soNot) Negate(set);
  return ScanTable(reinterpret_cast<const uchar*>(S.Text), w, set.In);
}

int32_t FindSubStr(const Str& S, int32_t Start, int32_t Count, const Str& Sub, uint32_t Options) {
  return FindSubImpl(S, Start, Count, Sub, Options, nullptr, nullptr);
}

int32_t FindSubStrEx(const Str& S, int32_t Start, int32_t Count, const Str& Sub, uint32_t Options,
                     TFindFilter Filter, void* Data) {
  return FindSubImpl(S, Start, Count, Sub, Options, Filter, Data);
}

int32_t FindEnclosed(const Str& S, int32_t Start, int32_t Count, const Str& Open, const Str& Close,
                     uint32_t Options, TEnclosedSection& Section) {
  Section = {-1, -1, -1, -1};
  int32_t len = S.Length();
  if (!len || Open.Empty() || Close.Empty()) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  const uchar* s = Bytes(S);
  uint32_t cmp = Options & (soCase | soLatin1); // delimiters match as plain patterns
  Pattern open(Open, cmp), close(Close, cmp);
  int32_t endBound = (Options & soFit) ? w.Hi() : len;
  auto at = [&](const Pattern& p, int32_t i) { return i + p.N <= endBound && p.At(s, i); };
  bool nest = Options & soNest;
  // Forwards the opening delimiter is met first, backwards the closing one;
  // "first" is the one met first, "second" completes the pair.
  const Pattern& first = w.Back ? close : open;
  const Pattern& second = w.Back ? open : close;
  int32_t firstPos = -1, depth = 0;
  int32_t step = w.Back ? -1 : 1;
  // The two delimiters of a pair never share bytes (a closing "%" is not the
  // tail of an opening "%%"). Without nesting, a completing delimiter that
  // overlaps the latest first one pairs with the latest first one it clears;
  // every match of the first delimiter met so far counts as one.
  auto clears = [&](int32_t f, int32_t i) {
    return w.Back ? i + second.N <= f : i >= f + first.N;
  };
  auto latestClear = [&](int32_t i) {
    if (w.Back) {
      for (int32_t j = i + second.N; j <= w.Start; ++j)
        if (at(first, j)) return j;
    } else {
      for (int32_t j = i - first.N; j >= w.Start; --j)
        if (at(first, j)) return j;
    }
    return -1;
  };
  // With nesting, every delimiter counted takes its bytes: the next one
  // starts past the barrier (forwards) or ends before it (backwards).
  int32_t barrier = -1;
  auto outside = [&](const Pattern& p, int32_t i) {
    return barrier < 0 || (w.Back ? i + p.N <= barrier : i >= barrier);
  };
  auto take = [&](const Pattern& p, int32_t i) { barrier = w.Back ? i : i + p.N; };
  auto pair = [&](int32_t f, int32_t i) {
    int32_t o = w.Back ? i : f, c = w.Back ? f : i;
    Section = {o, c + close.N - o, o + open.N, c - (o + open.N)};
    return i;
  };
  for (int32_t k = 0, i = w.Start; k < w.Count; ++k, i += step) {
    if (!nest) {
      if (firstPos >= 0 && at(second, i)) {
        int32_t f = clears(firstPos, i) ? firstPos : latestClear(i);
        if (f >= 0) return pair(f, i);
      }
      if (at(first, i)) firstPos = i;
    } else if (firstPos >= 0 && at(second, i) && outside(second, i)) {
      if (--depth == 0) return pair(firstPos, i);
      take(second, i);
    } else if (at(first, i) && outside(first, i)) {
      if (firstPos < 0) {
        firstPos = i;
        depth = 1;
      } else {
        ++depth;
      }
      take(first, i);
    }
  }
  if (nest && firstPos >= 0) Section.SectionStart = firstPos;
  return -1;
}

int32_t MatchesMask(const Str& S, int32_t Start, int32_t Count, const Str& Mask, uint32_t Options) {
  int32_t len = S.Length();
  if (!len || Mask.Empty()) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  const uchar* s = Bytes(S) + w.Lo();
  int32_t n = w.Count;
  const uchar* m = Bytes(Mask);
  int32_t mn = Mask.Length();
  const int8_t* tbl = CaseTbl(Options);
  bool icase = Options & soCase;
  auto eq = [&](uchar t, uchar p) { return t == p || (icase && OtherCase(tbl, t) == p); };
  int32_t si = 0, mi = 0, starM = -1, starS = 0;
  while (si < n) {
    if (mi < mn && m[mi] == '*') {
      starM = ++mi;
      starS = si;
    } else if (mi < mn && (m[mi] == '?' || eq(s[si], m[mi]))) {
      ++si;
      ++mi;
    } else if (starM >= 0) {
      // Backtrack: the last "*" takes one more character.
      mi = starM;
      si = ++starS;
    } else {
      return 0;
    }
  }
  while (mi < mn && m[mi] == '*') ++mi;
  return mi == mn ? 1 : 0;
}

int32_t ReplaceAllStr(Str& S, int32_t Start, int32_t Count, const Str& Old, const Str& New,
                      uint32_t Options) {
  Str oldT(Old), newT(New); // either may be S itself
  int32_t len = S.Length();
  if (!len) return -1;
  if (oldT.Empty()) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  Pattern m(oldT, Options);
  bool fit = Options & soFit;
  int32_t on = oldT.Length(), nn = newT.Length();
  if (w.Back) {
    // Downwards from Start; after a replacement at i the walk goes on at
    // i - 1, and the window's top moves with the text.
    int32_t top = w.Hi();
    for (int32_t i = w.Start, lo = w.Lo(); i >= lo; --i) {
      int32_t endBound = fit ? top : S.Length();
      if (i + on <= endBound && m.At(Bytes(S), i)) {
        Splice(S, i, on, newT.Ptr(), nn);
        top += nn - on;
      }
    }
    return -1;
  }
  // Forwards, the inserted text is never searched, so the matches can be
  // found on the original text first and the result built in one pass.
  const uchar* s = Bytes(S);
  int32_t endBound = fit ? w.Hi() : len;
  std::vector<int32_t> hits;
  for (int32_t i = w.Start, hi = w.Hi(); i < hi;) {
    if (i + on <= endBound && m.At(s, i)) {
      hits.push_back(i);
      i += on;
    } else {
      ++i;
    }
  }
  if (hits.empty()) return -1;
  if (on == nn) {
    char* p = Mut(S);
    for (int32_t h : hits) std::memcpy(p + h, newT.Ptr(), static_cast<size_t>(nn));
    return -1;
  }
  int64_t nl = int64_t(len) + (int64_t(nn) - on) * int64_t(hits.size());
  Str out;
  SetLengthRaw(out, CheckedLen64(nl));
  if (out.Empty()) { // everything replaced by nothing
    S = out;
    return -1;
  }
  char* d = const_cast<char*>(out.Ptr());
  const char* src = S.Ptr();
  int32_t from = 0;
  for (int32_t h : hits) {
    std::memcpy(d, src + from, static_cast<size_t>(h - from));
    d += h - from;
    if (nn) std::memcpy(d, newT.Ptr(), static_cast<size_t>(nn));
    d += nn;
    from = h + on;
  }
  std::memcpy(d, src + from, static_cast<size_t>(len - from));
  S = std::move(out);
  return -1;
}

int32_t ReplaceStr(Str& S, const Str& Old, const Str& New, uint32_t Options) {
  return ReplaceAllStr(S, 0, -1, Old, New, Options);
}

int32_t ReplaceCharsOf(Str& S, int32_t Start, int32_t Count, const Str& Set, const Str& New,
                       uint32_t Options) {
  Str newT(New);
  int32_t len = S.Length();
  if (!len) return -1;
  if (Set.Empty()) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  CharSet set;
  BuildSet(set, Bytes(Set), Set.Length(), Options);
  if (Options & soNot) Negate(set);
  const uchar* s = Bytes(S);
  int32_t lo = w.Lo(), hi = w.Hi(), hits = 0;
  for (int32_t i = lo; i < hi; ++i) hits += set.In[s[i]];
  if (!hits) return -1;
  int32_t nn = newT.Length();
  if (nn == 1) {
    char* p = Mut(S);
    for (int32_t i = lo; i < hi; ++i)
      if (set.In[static_cast<uchar>(p[i])]) p[i] = newT.Ptr()[0];
    return -1;
  }
  Str out;
  int64_t nl = int64_t(len) + (int64_t(nn) - 1) * hits;
  SetLengthRaw(out, CheckedLen64(nl));
  if (out.Empty()) {
    S = out;
    return -1;
  }
  char* d = const_cast<char*>(out.Ptr());
  std::memcpy(d, s, static_cast<size_t>(lo));
  d += lo;
  for (int32_t i = lo; i < hi; ++i) {
    if (set.In[s[i]]) {
      if (nn) std::memcpy(d, newT.Ptr(), static_cast<size_t>(nn));
      d += nn;
    } else {
      *d++ = static_cast<char>(s[i]);
    }
  }
  std::memcpy(d, s + hi, static_cast<size_t>(len - hi));
  S = std::move(out);
  return -1;
}

int32_t ReplaceCharRange(Str& S, int32_t Start, int32_t Count, char Old, char New,
                         uint32_t Options) {
  int32_t len = S.Length();
  if (!len) return -2;
  Window w;
  if (NormWindow(len, Start, Count, Options, w)) return -3;
  const int8_t* tbl = CaseTbl(Options);
  uchar o = static_cast<uchar>(Old), n = static_cast<uchar>(New);
  bool icase = (Options & soCase) && tbl[o] != 0;
  uchar oAlt = icase ? OtherCase(tbl, o) : o;
  bool keep = icase && (Options & soKeepCase);
  // The replacement in lower and in upper case, for option 0x10.
  uchar nLower = tbl[n] > 0 ? OtherCase(tbl, n) : n;
  uchar nUpper = tbl[n] < 0 ? OtherCase(tbl, n) : n;
  const uchar* s = Bytes(S);
  int32_t lo = w.Lo(), hi = w.Hi();
  char* p = nullptr;
  for (int32_t i = lo; i < hi; ++i) {
    uchar t = s[i];
    if (t != o && t != oAlt) continue;
    if (!p) {
      p = Mut(S);
      s = reinterpret_cast<const uchar*>(p);
    }
    uchar r = n;
    if (keep) r = tbl[t] < 0 ? nLower : tbl[t] > 0 ? nUpper : n;
    p[i] = static_cast<char>(r);
  }
  return -1;
}

int32_t ReplaceChar(Str& S, char Old, char New) {
  return ReplaceCharRange(S, 0, -1, Old, New, 0);
}

int32_t ReplaceDelimPairs(Str& S, const Str& OldOpen, const Str& OldClose, const Str& NewOpen,
                          const Str& NewClose) {
  Str oo(OldOpen), oc(OldClose), no(NewOpen), nc(NewClose); // any may be S
  Str zOpen, zClose;
  SetStrZeroed(no.Length(), zOpen);
  SetStrZeroed(nc.Length(), zClose);
  Str work(S);
  // Each pair turns at least one byte of the original text into zeros, so a
  // delimiter made of zero bytes cannot make the loop run forever.
  int32_t limit = S.Length();
  int32_t pairs = 0;
  TEnclosedSection sec;
  while (pairs < limit && FindEnclosed(work, 0, -1, oo, oc, 0, sec) >= 0) {
    ++pairs;
    int32_t p = sec.ContentStart + sec.ContentLength;
    ReplaceStrRange(work, zClose, p, oc.Length());
    ReplaceStrRange(S, nc, p, oc.Length());
    ReplaceStrRange(work, zOpen, sec.SectionStart, oo.Length());
    ReplaceStrRange(S, no, sec.SectionStart, oo.Length());
  }
  return pairs;
}
