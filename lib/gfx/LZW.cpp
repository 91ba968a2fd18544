// Each table entry names a place in the output where its whole string was
// already written (the previous string followed by the first element of the
// next one lies there contiguously), so expanding a code is one copy of
// earlier output and the table needs no prefix chains.
#include "gfx/LZW.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

struct TLzwEntry {
  uint32_t Pos;
  uint32_t Len;
};

} // namespace

int32_t LzwDecode(const uint8_t* Input, int32_t InputSize, std::vector<uint8_t>& Output,
                  int32_t InitialWidth, int32_t OutputBits, int32_t RootBits, int32_t MaxWidth,
                  int64_t MaxElements) {
  Output.clear();
  if (OutputBits == 0) OutputBits = RootBits;
  if (MaxWidth == 0) MaxWidth = 16;
  if (RootBits < 1 || RootBits > 12 || MaxWidth < 1 || MaxWidth > 16 || InitialWidth <= RootBits ||
      InitialWidth > MaxWidth || OutputBits < 1 || OutputBits > 8)
    return -1;
  if (!Input || InputSize <= 0 || MaxElements <= 0) return 0;
  MaxElements = std::min<int64_t>(MaxElements, std::numeric_limits<int32_t>::max());

  const uint32_t ClearCode = 1u << RootBits, EndCode = ClearCode + 1, FirstFree = ClearCode + 2;
  const uint32_t TableLimit = 1u << MaxWidth;
  std::vector<TLzwEntry> Table(TableLimit > FirstFree ? TableLimit - FirstFree : 0);

  // Output grows geometrically up to MaxElements.
  size_t Cap = static_cast<size_t>(
      std::min<int64_t>(MaxElements, std::max<int64_t>(65536, int64_t(InputSize) * 4)));
  Output.resize(Cap);
  uint8_t* Buf = Output.data();
  size_t Out = 0;
  // Makes room for N more elements; false when that passes MaxElements.
  auto Room = [&](size_t N) -> bool {
    if (Out + N <= Cap) return true;
    if (Out + N > static_cast<size_t>(MaxElements)) return false;
    Cap = std::min<size_t>(static_cast<size_t>(MaxElements), std::max(Cap * 2, Out + N));
    Output.resize(Cap);
    Buf = Output.data();
    return true;
  };

  const uint8_t* P = Input;
  const uint8_t* const End = Input + InputSize;
  uint64_t Acc = 0;
  int Bits = 0;
  int32_t Width = InitialWidth;
  uint32_t Mask = (1u << Width) - 1;
  uint32_t NextFree = FirstFree;
  bool HavePrev = false;
  uint32_t PrevPos = 0, PrevLen = 0;

  for (;;) {
    if (Bits < Width) {
      if (End - P >= 8) {
        uint64_t W;
        std::memcpy(&W, P, 8);
        Acc |= W << Bits; // little-endian hosts and targets only
        P += (63 - Bits) >> 3;
        Bits |= 56;
      } else {
        while (Bits < Width && P < End) {
          Acc |= static_cast<uint64_t>(*P++) << Bits;
          Bits += 8;
        }
        if (Bits < Width) break; // input used up
      }
    }
    const uint32_t Code = static_cast<uint32_t>(Acc) & Mask;
    Acc >>= Width;
    Bits -= Width;

    if (Code == ClearCode) {
      Width = InitialWidth;
      Mask = (1u << Width) - 1;
      NextFree = FirstFree;
      HavePrev = false;
      continue;
    }
    if (Code == EndCode) break;

    const uint32_t CurPos = static_cast<uint32_t>(Out);
    uint32_t CurLen;
    if (Code < ClearCode) {
      if (!Room(1)) break;
      Buf[Out++] = static_cast<uint8_t>(Code);
      CurLen = 1;
    } else if (!HavePrev) {
      break; // a string code with nothing before it: damaged stream
    } else if (Code < NextFree) {
      const TLzwEntry& E = Table[Code - FirstFree];
      if (!Room(E.Len)) {
        const size_t Fit = static_cast<size_t>(MaxElements) - Out;
        Room(Fit);
        std::memcpy(Buf + Out, Buf + E.Pos, Fit);
        Out += Fit;
        break;
      }
      std::memcpy(Buf + Out, Buf + E.Pos, E.Len);
      Out += E.Len;
      CurLen = E.Len;
    } else if (Code == NextFree) {
      // The string being defined: the previous one and its own first element.
      if (!Room(PrevLen + 1)) {
        const size_t Fit = static_cast<size_t>(MaxElements) - Out;
        Room(Fit);
        std::memcpy(Buf + Out, Buf + PrevPos, Fit);
        Out += Fit;
        break;
      }
      std::memcpy(Buf + Out, Buf + PrevPos, PrevLen);
      Buf[Out + PrevLen] = Buf[PrevPos];
      Out += PrevLen + 1;
      CurLen = PrevLen + 1;
    } else {
      break; // beyond the next free code: damaged stream
    }

    if (HavePrev && NextFree < TableLimit) {
      Table[NextFree - FirstFree] = {PrevPos, PrevLen + 1};
      ++NextFree;
      if (NextFree == (1u << Width) && Width < MaxWidth) {
        ++Width;
        Mask = (1u << Width) - 1;
      }
    }
    PrevPos = CurPos;
    PrevLen = CurLen;
    HavePrev = true;
  }

  size_t Bytes = Out;
  if (OutputBits < 8) {
    // Pack in place, most significant bit first; the packed index never
    // overtakes the element index.
    const uint32_t ElemMask = (1u << OutputBits) - 1;
    uint32_t Acc8 = 0;
    int Have = 0;
    size_t W = 0;
    for (size_t I = 0; I < Out; ++I) {
      Acc8 = (Acc8 << OutputBits) | (Buf[I] & ElemMask);
      Have += OutputBits;
      if (Have >= 8) {
        Have -= 8;
        Buf[W++] = static_cast<uint8_t>(Acc8 >> Have);
      }
    }
    if (Have > 0) Buf[W++] = static_cast<uint8_t>(Acc8 << (8 - Have));
    Bytes = W;
  }
  Output.resize(Bytes);
  return static_cast<int32_t>(Bytes);
}
