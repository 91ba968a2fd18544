// Fuzz target: every reader of the executable-image unit over arbitrary bytes.
#include "sys/DumpUt.h"

#include <cstddef>
#include <cstdint>

namespace {

bool Name(const Str& name, void*, int32_t, int32_t) {
  return name.Length() >= 0;
}
bool Resource(const TImageHeaders& h, TResourceInfo& info, void*) {
  // Touch the data the reader vouches for.
  volatile uint8_t sum = 0;
  // The first and last byte stand for the whole range; the size test keeps DataSize - 1 from
  // wrapping at zero.
  if (info.Data && info.DataSize) sum += info.Data[0] + info.Data[info.DataSize - 1];
  // The lookup result is dropped, so the walk goes on even where no section holds the address.
  return RvaToPointer(h, info.DataPos) || true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t n = static_cast<uint32_t>(size);
  TImageHeaders h;
  if (OpenImageHeaders(data, n, h) == ImageOk) {
    IsPE64Image(h);
    for (uint32_t rva : {0u, 0x1000u, 0x2000u}) RvaToPointer(h, rva);
  }
  EnumImports(data, n, Name, nullptr);
  EnumExports(data, n, Name, nullptr);
  EnumResources(data, n, Resource, nullptr);
  TResourceToFind f;
  // With no type set, -3 asks for the fourth resource of the whole image.
  f.Name.Id = -3;
  TResourceInfo info;
  FindPEResource(data, n, f, info);
  Str text;
  // Id 17 reads block 17 / 16 + 1 = 2, then cuts it to string 1.
  ReadImageResourceText(data, n, Str(), Str(), 6 | 0x80000000u, 17, 0, 0, text);
  ReadImageResourceText(data, n, Str("ZUDTYPE"), Str(), 0, 0, 0, 0, text);
  TMemBufInfo buf;
  InitByteBuf(buf);
  ReadImageResourceBytes(data, n, Str(), Str(), 14, 0, 0, 0, buf);
  // Icon group bytes, or an empty buffer, are walked here as string lengths.
  StringTableEntry(buf, 3);
  ClearBuf(buf);
  return 0;
}
