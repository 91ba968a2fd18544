// How the codec choice makes a codec, shared by the compressor side
// (CabCompressors.cpp) and the decompressor side (CabCodec.cpp), which live
// apart so that a program that only reads cabinets links no compressor.
#pragma once

#include <cstdint>
#include <utility>

#include "cabinet/CabCodec.h"
#include "cabinet/CabFormat.h"

namespace cabcodec {

constexpr int32_t BlockSize = cabfmt::MaxBlockSize;

// 2 to the power of the type's window bits (LZX).
inline uint32_t WindowSize(uint16_t Type) {
  return 1u << cabfmt::CompressionWindowBits(Type);
}

// A stored block has one size on both sides: Size (0 or above 32768 gives
// 32768) is taken for the block and for OtherSize. With a null Handle only
// the sizes are reported.
template <class Stored, class Base>
int32_t CreateStored(int32_t& Size, int32_t& OtherSize, const TCabAlloc& Memory, Base** Handle) {
  if (Size <= 0 || Size > BlockSize) Size = BlockSize;
  OtherSize = Size;
  if (!Handle) return CabCodecOk;
  *Handle = CabNew<Stored>(Memory, Size);
  return *Handle ? CabCodecOk : CabCodecNoMemory;
}

// Calls Codec::Create with Args and a handle of its own type, or none when
// the caller only asks for the sizes.
template <class Codec, class Base, class... A> int32_t CreateCodec(Base** Handle, A&&... Args) {
  Codec* c = nullptr;
  int32_t r = Codec::Create(std::forward<A>(Args)..., Handle ? &c : nullptr);
  if (Handle) *Handle = c;
  return r;
}

} // namespace cabcodec
