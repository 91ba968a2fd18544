// Reference-counted byte strings: the string type of the whole system.
//
// A string value is a pointer to its first character, or null for the empty
// text. In front of the characters lies a header {int32 refcount, int32
// length}; behind them one zero byte. A refcount of -1 marks a constant that
// is never counted, changed or freed. `Str` owns exactly one reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct StrHeader {
  int32_t RefCount; // 1 unique, >1 shared, -1 constant
  int32_t Length;   // bytes, without the terminator
};

// Storage of a constant string: header, characters and terminator laid out as
// a counted block, so that a constant can be handed around like any other
// value without ever being counted.
template <size_t N> struct StrConstBlock {
  StrHeader Header;
  char Text[N];
};

class Str {
public:
  Str() noexcept = default;
  Str(const char* z);                // copy of a zero-terminated text (null: empty)
  Str(const void* buf, int32_t len); // copy of len bytes
  Str(std::string_view sv) : Str(sv.data(), static_cast<int32_t>(sv.size())) {}
  Str(const Str& o) noexcept : p_(o.p_) { AddRef(p_); }
  Str(Str&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~Str() { Release(p_); }

  Str& operator=(const Str& o) noexcept {
    AddRef(o.p_); // first, so that self-assignment frees nothing
    char* old = p_;
    p_ = o.p_;
    Release(old);
    return *this;
  }
  Str& operator=(Str&& o) noexcept {
    if (this != &o) {
      char* old = p_;
      p_ = o.p_;
      o.p_ = nullptr;
      Release(old);
    }
    return *this;
  }

  // A constant: shares the static block, never counts it.
  // A text of length 0 is null, as everywhere else.
  template <size_t N> static Str Const(const StrConstBlock<N>& b) noexcept {
    Str s;
    if (b.Header.Length > 0) s.p_ = const_cast<char*>(b.Text);
    return s;
  }

  // The same as a constant expression: static tables that hold texts are
  // then laid out by the compiler, before any start-up code runs.
  template <size_t N>
  constexpr explicit Str(const StrConstBlock<N>& b) noexcept
      : p_(b.Header.Length > 0 ? const_cast<char*>(b.Text) : nullptr) {}

  int32_t Length() const noexcept { return p_ ? Hdr(p_)->Length : 0; }
  bool Empty() const noexcept { return p_ == nullptr; }
  // Raw value: null for the empty text.
  const char* Ptr() const noexcept { return p_; }
  // Never null: the characters followed by the terminator.
  const char* c_str() const noexcept { return p_ ? p_ : ""; }
  std::string_view View() const noexcept {
    return p_ ? std::string_view(p_, static_cast<size_t>(Hdr(p_)->Length)) : std::string_view();
  }
  unsigned char operator[](int32_t i) const noexcept { return static_cast<unsigned char>(p_[i]); }
  int32_t RefCount() const noexcept { return p_ ? Hdr(p_)->RefCount : 0; }
  bool IsConst() const noexcept { return p_ && Hdr(p_)->RefCount < 0; }

  // Writable characters: makes the text unique first. Null when empty.
  char* Unique();

  // Hands the reference over: the caller owns it afterwards (ReleaseStr).
  char* Detach() noexcept {
    char* p = p_;
    p_ = nullptr;
    return p;
  }
  // Takes over one reference that the caller owned.
  void Attach(char* p) noexcept {
    Release(p_);
    p_ = p;
  }

  Str& operator+=(const Str& o);
  Str& operator+=(const char* z);
  Str& operator+=(char c);

  friend bool operator==(const Str& a, const Str& b) noexcept {
    return a.p_ == b.p_ || a.View() == b.View();
  }
  friend bool operator==(const Str& a, const char* b) noexcept {
    return a.View() == std::string_view(b ? b : "");
  }
  friend std::strong_ordering operator<=>(const Str& a, const Str& b) noexcept {
    return a.View() <=> b.View();
  }

  static StrHeader* Hdr(const char* p) noexcept {
    return reinterpret_cast<StrHeader*>(const_cast<char*>(p)) - 1;
  }
  static void AddRef(char* p) noexcept {
    if (p && Hdr(p)->RefCount > 0) ++Hdr(p)->RefCount;
  }
  static void Release(char* p) noexcept;

private:
  char* p_ = nullptr;
  friend void SetStrLength(Str& S, int32_t Len);
  friend void AssignStrRef(Str& Dest, const Str& Src);
};

Str operator+(const Str& a, const Str& b);
Str operator+(const Str& a, const char* b);
Str operator+(const char* a, const Str& b);

// Declares a constant string with static storage: ZSTR_CONST(Name, "text")
// gives a function Name() returning the constant.
#define ZSTR_CONST(Name, Lit)                                                                      \
  inline const Str& Name() {                                                                       \
    static const StrConstBlock<sizeof(Lit)> blk = {{-1, static_cast<int32_t>(sizeof(Lit) - 1)},    \
                                                   Lit};                                           \
    static const Str s = Str::Const(blk);                                                          \
    return s;                                                                                      \
  }

// ---- Lengths, sizing, sharing, copies ----

inline int32_t StrLength(const Str& S) noexcept {
  return S.Length();
}
int32_t PCharLength(const char* P) noexcept;
int32_t BufTextLength(const char* P, int32_t Max) noexcept;
const char* PCharOrEmpty(const char* P) noexcept;
void SetStrLength(Str& S, int32_t Len);
void ClearStr(Str& S);
void GrowStr(Str& S, int32_t Delta);
// Low-level reference handling on raw values (see Str::Detach/Attach).
void ReleaseStr(const char* S) noexcept;
void AddStrRef(const char* S) noexcept;
void AssignStrRef(Str& Dest, const Str& Src);
void AssignStr(const Str& Src, Str& Dest);
void DuplicateStr(const Str& S, Str& Dest);
void SetStrFilled(int32_t Len, uint8_t Fill, Str& S);
void SetStrZeroed(int32_t Len, Str& S);
void UniqueStr(Str& S);
void FixStrLength(Str& S);
const void* SetStrFromBuf(const void* Buf, int32_t Len, Str& S);
void SetStrFromPChar(const char* P, Str& S);
void SetStrFromBufZ(const char* Buf, int32_t Max, Str& S);
void SetStrChar(char C, Str& S);
// Short string: a length byte followed by room for 255 characters.
struct ShortStr {
  uint8_t Len = 0;
  char Text[255] = {};
  std::string_view View() const noexcept { return std::string_view(Text, Len); }
};
// Writes the length byte of a short string. The raw form takes the address of
// the first character; the length byte lies in front of it.
void SetShortStrLen(char* P, uint8_t Len) noexcept;
void SetShortStrLen(ShortStr& S, uint8_t Len) noexcept;
// Short string from a text; longer texts are cut at 255 characters.
void SetShortStr(ShortStr& S, std::string_view Text) noexcept;

struct TMultiSzItem {
  const char* Address; // null when absent
  int32_t Length;
};
const char* GetMultiSzItem(const char* List, int32_t Index, TMultiSzItem& Item) noexcept;
void MultiSzItemStr(const char* List, int32_t Index, Str& S);

// Internal allocation primitives, exposed for the engine files of the unit.
char* NewStrBuf(int32_t Len);
void DropStrRef(char* S) noexcept;

// ---- Positional editing ----
//
// Windows: a start position and a count (-1: to the end). Option bits common
// to the windowed routines: 0x1 backwards, 0x20 start counted from the end,
// 0x10000 a start outside the text means from the last character in the
// other direction. Results: -2 a required text is empty, -3 a start lies
// outside its text; other values are the routine's own (0 for the editing
// routines). On failure no string changes (except ReplaceStrRangeSub, which
// has already deleted its window when the source window is found bad).

int32_t InsertStr(Str& S, const Str& Src, int32_t Pos);
int32_t InsertSubStr(Str& S, const Str& Src, int32_t Pos, int32_t SrcStart, int32_t SrcCount);
int32_t AppendStr(Str& S, const Str& Src); // inline, below
int32_t InsertBuf(Str& S, int32_t Pos, int32_t Len, const void* Buf);
int32_t DeleteStrRange(Str& S, int32_t Start, int32_t Count, uint32_t Options);
int32_t ReplaceStrRangeSub(Str& S, const Str& Src, int32_t Pos, int32_t Count, int32_t SrcStart,
                           int32_t SrcCount);
int32_t ReplaceStrRange(Str& S, const Str& Src, int32_t Pos, int32_t Count);
int32_t SetStrRange(Str& S, const Str& Src, int32_t Pos, int32_t Count);
int32_t CopySubStr(const Str& Src, int32_t Start, int32_t Count, uint32_t Options, Str& Dest);
int32_t FillStrChar(char C, int32_t Count, Str& S);
int32_t ExchangeStrRanges(Str& S, int32_t Start1, int32_t Count1, int32_t Start2, int32_t Count2);
int32_t StrCharAt(const Str& S, int32_t Pos, uint32_t Options);

// ---- Search, matching and replacement ----
//
// Further option bits: 0x2 either letter case (through the case table), 0x4
// negate, 0x8 the whole match must lie inside the window, 0x10
// ReplaceCharRange keeps the replaced character's case, 0x8000 FindEnclosed
// counts nesting, 0x20000 characters of code 32 and below take part in the
// class searched, 0x80000 use CaseTableLatin1. Results are positions in the
// whole string, -1 when nothing is found, -2 and -3 as above.

struct TEnclosedSection {
  int32_t SectionStart;  // position of the opening delimiter
  int32_t SectionLength; // opening delimiter through the end of the closing one
  int32_t ContentStart;
  int32_t ContentLength;
};

// What a FindSubStrEx filter is told about an occurrence.
struct TMatchRecord {
  const char* Address; // the match's first character
  int32_t Position;
  int32_t Left; // window characters left after the match's first character
  int32_t Used; // window characters up to and including it
};
struct TScanContext {
  const char* Text;
  const char* WindowStart; // address of the window's start position
  int32_t TextLength;
  int32_t Start; // window start (the first position scanned)
  int32_t Count;
  uint32_t Options; // the caller's, without 0x1 and 0x10000, plus 0x1 when backwards
};
// Returns true to accept the occurrence.
using TFindFilter = bool (*)(const TMatchRecord& Match, const TScanContext& Context, void* Data);

int32_t FindChar(const Str& S, int32_t Start, int32_t Count, char C, uint32_t Options);
int32_t FindCharInRange(const Str& S, int32_t Start, int32_t Count, uint8_t Lo, uint8_t Hi,
                        uint32_t Options);
int32_t FindCharOf(const Str& S, int32_t Start, int32_t Count, const Str& Set, uint32_t Options);
int32_t FindCharOfShort(const ShortStr& S, int32_t Start, int32_t Count, const ShortStr& Set,
                        uint32_t Options);
int32_t FindSubStr(const Str& S, int32_t Start, int32_t Count, const Str& Sub, uint32_t Options);
int32_t FindSubStrEx(const Str& S, int32_t Start, int32_t Count, const Str& Sub, uint32_t Options,
                     TFindFilter Filter, void* Data);
int32_t FindEnclosed(const Str& S, int32_t Start, int32_t Count, const Str& Open, const Str& Close,
                     uint32_t Options, TEnclosedSection& Section);
int32_t MatchesMask(const Str& S, int32_t Start, int32_t Count, const Str& Mask, uint32_t Options);
// The replacement routines return -1 when done.
int32_t ReplaceAllStr(Str& S, int32_t Start, int32_t Count, const Str& Old, const Str& New,
                      uint32_t Options);
int32_t ReplaceStr(Str& S, const Str& Old, const Str& New, uint32_t Options);
int32_t ReplaceCharsOf(Str& S, int32_t Start, int32_t Count, const Str& Set, const Str& New,
                       uint32_t Options);
int32_t ReplaceCharRange(Str& S, int32_t Start, int32_t Count, char Old, char New,
                         uint32_t Options);
int32_t ReplaceChar(Str& S, char Old, char New);
// Returns the number of pairs replaced.
int32_t ReplaceDelimPairs(Str& S, const Str& OldOpen, const Str& OldClose, const Str& NewOpen,
                          const Str& NewClose);

// ---- Conversions ----

int32_t TextToInt(const char* Text, int32_t& Code);
struct THexChars {
  char High;
  char Low;
};
THexChars ByteToHexChars(uint8_t B, int32_t LetterOffset) noexcept;
THexChars ByteToHexUpper(uint8_t B) noexcept;
int32_t BinToHex(char* Dest, const void* Src, int32_t Count) noexcept;
void BufToHexStr(const void* Buf, int32_t Count, Str& S);
void BinStrToHexStr(Str& S, int32_t Count);
int32_t HexToBin(const char* Text, void* Buf, int32_t Len, int32_t Limit) noexcept;
int32_t HexStrToBin(const Str& S, void* Buf, int32_t Limit) noexcept;
void HexStrToBinStr(Str& S, int32_t Count);
bool IsRtfText(const Str& S) noexcept;
// UTF-16 (little-endian code units) to the ANSI code page. Count -1: up to
// the terminating zero; otherwise at most Count units, ending early at a zero.
void WideToAnsiStr(const char16_t* W, int32_t Count, Str& S);
void WideZToAnsiStr(const char16_t* W, Str& S);
bool IsUnicodeText(const void* P, int32_t Size) noexcept;
bool IsUnicodeStr(const Str& S) noexcept;
// The wide forms of these two never read beyond the bytes they are given.
void StrToAnsiText(const Str& Data, Str& S);
void BufToAnsiText(const void* P, int32_t Size, Str& S);
bool EndsInLeadByte(const Str& S) noexcept;
void StrToFixedBuf(const Str& S, char* Buf, int32_t BufSize) noexcept;
void ZeroPadBuf(void* Buf, int32_t Size) noexcept;

// The code-page services behind WideToAnsiStr and EndsInLeadByte. The
// portable default is the single-byte Windows-1252 code page (characters it
// lacks become "?", no lead bytes); Windows start-up installs the system's
// active ANSI code page (UseSystemCodePage).
struct TCodePageHooks {
  // Converts Count UTF-16 units (no terminator among them) into at most
  // OutSize bytes at Out (Out null: only measure); returns the bytes needed.
  int32_t (*WideToAnsi)(const char16_t* W, int32_t Count, char* Out, int32_t OutSize);
  bool (*IsLeadByte)(uint8_t B);
};
// Null restores the portable default. Called once at start-up, before
// threads that convert text exist.
void SetCodePageHooks(const TCodePageHooks* Hooks) noexcept;
const TCodePageHooks& CodePageHooks() noexcept;
#ifdef _WIN32
void UseSystemCodePage() noexcept;
#endif

// ---- Trimming, deletion by class, case, escapes, path shortening ----
//
// The run routines delete the run of characters passing their test that
// starts at Start, the window running to the end (to the beginning when
// backwards). Results: -2 an empty set, -3 a start outside a non-empty S,
// otherwise 0; CutStrToLength has its own results.

int32_t DeleteCharRun(Str& S, int32_t Start, char C, uint32_t Options);
int32_t DeleteCharsOf(Str& S, int32_t Start, const Str& Set, uint32_t Options);
int32_t DeleteThroughChar(Str& S, int32_t Start, char C, uint32_t Options);
int32_t TrimLeftChar(Str& S, char C);
int32_t TrimRightChar(Str& S, char C);
int32_t TrimChar(Str& S, char C);
int32_t TrimSpaces(Str& S);
int32_t TrimLeftSpaces(Str& S);
int32_t TrimRightSpaces(Str& S);
int32_t TrimSpacesTo(const Str& Src, Str& S);
int32_t TrimLeftBlanks(Str& S);
int32_t TrimRightBlanks(Str& S);
int32_t TrimBlanks(Str& S);
int32_t DeleteChar(Str& S, int32_t Start, int32_t Count, char C, uint32_t Options);
int32_t DeleteSetChars(Str& S, int32_t Start, int32_t Count, const Str& Set, uint32_t Options);
// Mode 0x100 upper, 0x200 lower, 0x400 inverted, otherwise sentence case
// (0x10 or 0x8000: no capital after a sentence end, 0x2000 title case, 0x4000
// title case up to the first comma); 0x80000 adds the Windows-1252 letters.
int32_t ChangeCase(Str& S, int32_t Start, int32_t Count, uint32_t Mode);
// Mode 0 C-like escapes, 0x100 "n" gives CR LF, 0x200 rich-text output,
// 0x400 only Esc + double quote and Esc + Esc, 0x800 only Esc + Esc.
int32_t ExpandEscapes(Str& S, int32_t Start, int32_t Count, char Esc, uint32_t Mode);
// Returns the number of directory names replaced by "...", 0 when none could
// be, -1 when Path already fits; option 0x1 removes names from the end.
int32_t CutStrToLength(Str& Path, int32_t MaxLen, uint32_t Options);

// ---- Inline parts of the engine ----

namespace strimpl {

// Blocks are sized by class: the capacity is a function of the length alone
// (header + text + terminator rounded up to a quarter-octave step), so a
// unique string that grows by small steps reallocates only when it crosses a
// class, which keeps appends in a loop amortised linear without storing a
// capacity in the fixed two-field header.
inline size_t BlockBytes(int32_t len) noexcept {
  size_t need = sizeof(StrHeader) + static_cast<size_t>(len) + 1;
  if (need <= 32) return 32;
  // Round up to the next of {4,5,6,7} * 2^k: a step of a quarter of the
  // highest power of 2 not above need.
  int shift = 61 - __builtin_clzll(need);
  size_t mask = (size_t(1) << shift) - 1;
  return (need + mask) & ~mask;
}

int32_t AppendSlow(Str& S, const Str& Src);

} // namespace strimpl

// Building a text piece by piece is the common case: a unique S that stays
// within its block class costs one copy and no call.
inline int32_t AppendStr(Str& S, const Str& Src) {
  const char* src = Src.Ptr();
  char* p = const_cast<char*>(S.Ptr());
  if (src && p && src != p && Str::Hdr(p)->RefCount == 1) {
    int32_t len = Str::Hdr(p)->Length, n = Str::Hdr(src)->Length;
    if (n <= INT32_MAX - 64 - len &&
        sizeof(StrHeader) + static_cast<size_t>(len) + static_cast<size_t>(n) + 1 <=
            strimpl::BlockBytes(len)) {
      std::memcpy(p + len, src, static_cast<size_t>(n));
      Str::Hdr(p)->Length = len + n;
      p[len + n] = 0;
      return 0;
    }
  }
  return strimpl::AppendSlow(S, Src);
}
