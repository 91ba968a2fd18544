// Walks outside bytes as a container: marker search, lookups, enumeration,
// inflation of every block, and writes into a copy of the damaged buffer.
#include <cstdint>
#include <cstring>

#include "tables/UTail.h"
#include "tables/zlib_com.h"
#include "text/Memory.h"

namespace {
bool EnumOne(const TTailBlockRecord& r, void* user) {
  auto* n = static_cast<int*>(user);
  // Everything the record says lies inside what was walked.
  if (r.Info.DataLength < 0 || r.Name.Length() <= 0) __builtin_trap();
  return ++*n < 64;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  InflateLimit = 8 * 1024 * 1024;
  int32_t n = static_cast<int32_t>(size);
  // Exact-size copy, so that a read past the end is seen.
  uint8_t* copy = new uint8_t[size ? size : 1];
  if (size) std::memcpy(copy, data, size);

  int32_t off = TailDataOffset(copy, n);
  if (off >= 0 && (off > n || off % 4 != 0)) __builtin_trap();
  const uint8_t* list = off >= 0 ? copy + off : copy;
  int32_t avail = off >= 0 ? n - off : n;
  int count = 0;
  TailEnumBlocks(list, avail, EnumOne, &count);

  static const char* const names[] = {"INFO", "info", "GLOBAL", "A", "\x01"};
  TMemBufInfo out;
  InitByteBuf(out);
  for (const char* nm : names)
    for (uint32_t flags : {0u, 1u, 2u, 3u}) {
      TTailBlockInfo info;
      if (TailFindBlock(copy, n, Str(nm), info, flags)) {
        if (info.DataAddress < copy || info.DataAddress + info.DataLength > copy + n)
          __builtin_trap();
      }
      TailGetDecompressedRaw(copy, n, Str(nm), flags, out);
    }
  // Inflate the raw input too, own output and a caller's small block.
  void* own = nullptr;
  int32_t got = 0;
  if (DecompressWithProgress(copy, n, 0, own, got)) {
    FreeZBlock(own);
    // What zlib inflates is measured at that size, or left to zlib.
    int64_t size = 0;
    TInflatedSize m = MeasureInflatedSize(copy, n, InflateLimit, size);
    if (m == isOver || (m == isExact && size != got)) __builtin_trap();
  }
  if (InflateBounded(copy, n, 1 << 20, nullptr, nullptr, own, got)) FreeZBlock(own);
  uint8_t small[64];
  void* callers = small;
  DecompressWithProgress(copy, n, sizeof small, callers, got);

  // Writing into a damaged container never corrupts memory.
  TMemBufInfo buf;
  InitByteBuf(buf);
  if (size) InsertBytes(n, 1, -1, copy, buf);
  TailSetString(buf, Str("A"), Str("value"), size ? data[0] & 3 : 0);
  TailSetString(buf, Str("A"), Str("v"), size ? data[0] & 3 : 0);
  TailDeleteBlock(buf, Str("INFO"), 2);
  ClearBuf(buf);
  ClearBuf(out);
  delete[] copy;
  return 0;
}
