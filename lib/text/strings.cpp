// Core of the string unit: blocks, counts, sizing and copies.
#include "text/strings.h"

#include <cstdlib>
#include <new>

#include "text/strings_impl.h"

namespace strimpl {

// Returns a block with one reference, which the caller owns, or null for a length below 1, the
// form of the empty text. Apart from the terminator the characters are not set, so the caller must
// fill them.
char* AllocBlock(int32_t len) {
  if (len < 1) return nullptr;
  void* m = std::malloc(BlockBytes(len));
  if (!m) throw EOutOfMemory();
  auto* h = static_cast<StrHeader*>(m);
  h->RefCount = 1;
  h->Length = len;
  char* p = reinterpret_cast<char*>(h + 1);
  p[len] = 0;
  return p;
}

// Resizes a unique block; the kept bytes stay, added bytes are not touched.
// A block is always at least BlockBytes(length) long, so a shrink that the
// allocator refuses may keep the larger block.
char* ResizeUnique(char* p, int32_t len) {
  StrHeader* h = Str::Hdr(p);
  size_t want = BlockBytes(len);
  // The block size follows from the length alone, so equal sizes mean that the block already fits.
  // Lengths 10 and 20 both need 32 bytes; length 30 needs 39, rounded up to 40, and reallocates.
  if (want != BlockBytes(h->Length)) {
    void* m = std::realloc(h, want);
    if (m) {
      h = static_cast<StrHeader*>(m);
      p = reinterpret_cast<char*>(h + 1);
    } else if (len > h->Length) {
      throw EOutOfMemory();
    }
  }
  h->Length = len;
  p[len] = 0;
  return p;
}

void SetLengthRaw(Str& s, int32_t len) {
  if (len <= 0) {
    s.Attach(nullptr);
    return;
  }
  char* p = const_cast<char*>(s.Ptr());
  if (p && Str::Hdr(p)->RefCount == 1) {
    // Resize before letting go: on failure S keeps its value.
    char* q = ResizeUnique(p, len);
    // ResizeUnique may have moved the block and freed the old address. Detach forgets that address
    // without releasing it; Attach alone would release it a second time.
    s.Detach();
    s.Attach(q);
    return;
  }
  // A shared or constant text gets here and must not be resized in place. The old characters are
  // copied before Attach gives up the reference to them.
  char* q = AllocBlock(len);
  int32_t old = s.Length();
  if (old) std::memcpy(q, p, static_cast<size_t>(old < len ? old : len));
  s.Attach(q);
}

} // namespace strimpl

using namespace strimpl;

Str::Str(const char* z) {
  if (z && *z) {
    size_t n = std::strlen(z);
    p_ = AllocBlock(CheckedLen64(static_cast<int64_t>(n)));
    std::memcpy(p_, z, n);
  }
}

Str::Str(const void* buf, int32_t len) {
  if (len > 0) {
    p_ = AllocBlock(len);
    // Without a buffer the text is len zero bytes, which operator+ uses to get room for its
    // result.
    if (buf)
      std::memcpy(p_, buf, static_cast<size_t>(len));
    else
      std::memset(p_, 0, static_cast<size_t>(len));
  }
}

void Str::Release(char* p) noexcept {
  if (!p) return;
  StrHeader* h = Hdr(p);
  // A negative count marks a constant in static storage, which must never reach free.
  if (h->RefCount < 0) return;
  if (--h->RefCount == 0) std::free(h);
}

char* Str::Unique() {
  // The test is for 1 and not for more than 1, so that constants with count -1 are copied too
  // before anyone writes to them.
  if (p_ && Hdr(p_)->RefCount != 1) {
    int32_t n = Hdr(p_)->Length;
    char* q = AllocBlock(n);
    std::memcpy(q, p_, static_cast<size_t>(n));
    Attach(q);
  }
  return p_;
}

Str& Str::operator+=(const Str& o) {
  int32_t n = o.Length();
  if (n == 0) return *this;
  if (!p_) return *this = o;
  // For s += s this raises the count of an ordinary block to 2, so SetLengthRaw copies into a new
  // block and keep still holds the old text.
  Str keep(o); // o may be *this: hold its text while we resize
  int32_t old = Length();
  SetLengthRaw(*this, CheckedLen(old, n));
  std::memcpy(p_ + old, keep.p_, static_cast<size_t>(n));
  return *this;
}

Str& Str::operator+=(const char* z) {
  if (!z || !*z) return *this;
  return *this += Str(z);
}

Str& Str::operator+=(char c) {
  int32_t old = Length();
  SetLengthRaw(*this, CheckedLen(old, 1));
  // SetLengthRaw has left a block of its own with the terminator one place further on, so this
  // overwrites the old terminator.
  p_[old] = c;
  return *this;
}

Str operator+(const Str& a, const Str& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  int32_t la = a.Length(), lb = b.Length();
  Str r(nullptr, CheckedLen(la, lb));
  char* p = r.Unique();
  std::memcpy(p, a.Ptr(), static_cast<size_t>(la));
  std::memcpy(p + la, b.Ptr(), static_cast<size_t>(lb));
  return r;
}
Str operator+(const Str& a, const char* b) {
  return a + Str(b);
}
Str operator+(const char* a, const Str& b) {
  return Str(a) + b;
}

// ---- routines of the unit ----

int32_t PCharLength(const char* P) noexcept {
  return P ? static_cast<int32_t>(std::strlen(P)) : 0;
}

int32_t BufTextLength(const char* P, int32_t Max) noexcept {
  // At most Max bytes are read, so the buffer needs no terminator; without a zero among them the
  // length is Max.
  if (!P || Max <= 0) return 0;
  const void* z = std::memchr(P, 0, static_cast<size_t>(Max));
  return z ? static_cast<int32_t>(static_cast<const char*>(z) - P) : Max;
}

const char* PCharOrEmpty(const char* P) noexcept {
  return P ? P : "";
}

void SetStrLength(Str& S, int32_t Len) {
  int32_t old = S.Length();
  SetLengthRaw(S, Len);
  // Growing leaves defined (zero) bytes, so results never depend on what the
  // allocator handed out.
  if (Len > old) std::memset(S.p_ + old, 0, static_cast<size_t>(Len - old));
}

void ClearStr(Str& S) {
  S.Attach(nullptr);
}

void GrowStr(Str& S, int32_t Delta) {
  // The sum is taken in 64 bits so that it cannot overflow before CheckedLen64 sees it. A Delta
  // that takes away the whole length or more empties the text.
  int64_t n = int64_t(S.Length()) + Delta;
  SetStrLength(S, n <= 0 ? 0 : CheckedLen64(n));
}

void ReleaseStr(const char* S) noexcept {
  Str::Release(const_cast<char*>(S));
}
void DropStrRef(char* S) noexcept {
  Str::Release(S);
}
void AddStrRef(const char* S) noexcept {
  Str::AddRef(const_cast<char*>(S));
}

void AssignStrRef(Str& Dest, const Str& Src) {
  Dest = Src;
}
void AssignStr(const Str& Src, Str& Dest) {
  Dest = Src;
}

void DuplicateStr(const Str& S, Str& Dest) {
  Dest = Str(S.Ptr(), S.Length()); // a new block even when S is unique
}

void SetStrFilled(int32_t Len, uint8_t Fill, Str& S) {
  SetLengthRaw(S, Len < 0 ? 0 : Len);
  if (!S.Empty()) std::memset(S.Unique(), Fill, static_cast<size_t>(S.Length()));
}

void SetStrZeroed(int32_t Len, Str& S) {
  SetStrFilled(Len, 0, S);
}

void UniqueStr(Str& S) {
  S.Unique();
}

void FixStrLength(Str& S) {
  if (S.Empty()) return;
  // Cuts at the first zero byte: a length of 4 holding a, b, zero, c becomes 2. A zero in front
  // gives the empty text.
  SetStrLength(S, BufTextLength(S.Ptr(), S.Length()));
}

const void* SetStrFromBuf(const void* Buf, int32_t Len, Str& S) {
  if (Len <= 0) {
    ClearStr(S);
    return nullptr;
  }
  // Buf may lie inside S itself: build the new value first.
  S = Str(Buf, Len);
  return Buf ? static_cast<const char*>(Buf) + Len : nullptr;
}

void SetStrFromPChar(const char* P, Str& S) {
  S = Str(P);
}

void SetStrFromBufZ(const char* Buf, int32_t Max, Str& S) {
  S = Str(Buf, BufTextLength(Buf, Max));
}

void SetStrChar(char C, Str& S) {
  S = Str(&C, 1);
}

void SetShortStrLen(char* P, uint8_t Len) noexcept {
  if (P) reinterpret_cast<unsigned char*>(P)[-1] = Len;
}

void SetShortStrLen(ShortStr& S, uint8_t Len) noexcept {
  S.Len = Len;
}

void SetShortStr(ShortStr& S, std::string_view Text) noexcept {
  // The cut at 255 also keeps n within the single length byte.
  size_t n = Text.size() < sizeof(S.Text) ? Text.size() : sizeof(S.Text);
  if (n) std::memcpy(S.Text, Text.data(), n);
  S.Len = static_cast<uint8_t>(n);
}

const char* GetMultiSzItem(const char* List, int32_t Index, TMultiSzItem& Item) noexcept {
  Item = {nullptr, 0};
  if (!List || Index < 0) return List;
  const char* p = List;
  for (int32_t i = 0; i < Index; ++i) {
    // Steps over an item and its zero; another zero right there is the end of the list. With a and
    // b in the list, index 1 is b and index 2 leaves Item null. Index 0 is not tested, so an empty
    // list gives an item of length 0 with an address.
    p += std::strlen(p) + 1;
    if (*p == 0) return List;
  }
  Item = {p, static_cast<int32_t>(std::strlen(p))};
  return List;
}

void MultiSzItemStr(const char* List, int32_t Index, Str& S) {
  TMultiSzItem it;
  GetMultiSzItem(List, Index, it);
  // An absent item has length 0, which makes S empty.
  S = Str(it.Address, it.Length);
}

char* NewStrBuf(int32_t Len) {
  // The caller owns the reference and passes it on with Attach or gives it up with DropStrRef.
  return AllocBlock(Len);
}
