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
  Str(const char* z);                 // copy of a zero-terminated text (null: empty)
  Str(const void* buf, int32_t len);  // copy of len bytes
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
  template <size_t N> static Str Const(const StrConstBlock<N>& b) noexcept {
    Str s;
    s.p_ = const_cast<char*>(b.Text);
    return s;
  }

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
    static const StrConstBlock<sizeof(Lit)> blk = {{-1, static_cast<int32_t>(sizeof(Lit) - 1)},   \
                                                   Lit};                                           \
    static const Str s = Str::Const(blk);                                                          \
    return s;                                                                                      \
  }

// ---- Part of the unit: lengths, sizing, sharing, copies ----

int32_t StrLength(const Str& S) noexcept;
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
// Short string: a length byte followed by up to 255 characters. P points at
// the first character; the length byte lies in front of it.
void SetShortStrLen(char* P, uint8_t Len) noexcept;

struct TMultiSzItem {
  const char* Address; // null when absent
  int32_t Length;
};
const char* GetMultiSzItem(const char* List, int32_t Index, TMultiSzItem& Item) noexcept;
void MultiSzItemStr(const char* List, int32_t Index, Str& S);

// Internal allocation primitives, exposed for the engine files of the unit.
char* NewStrBuf(int32_t Len);
void DropStrRef(char* S) noexcept;
