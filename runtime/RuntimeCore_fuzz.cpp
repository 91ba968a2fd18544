// Outside bytes as a runtime program sees them: an image with its own block
// list, a stub's blocks, a stream checked against its script (no files are
// read: every file is missing), a cabinet's records against its folders,
// location texts and command lines.
#include <cstdint>
#include <cstring>

#include "runtime/RuntimeCore.h"
#include "tables/zlib_com.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  InflateLimit = 8 * 1024 * 1024;
  BindCabinetEngine();
  // Exact-size copy, so that a read past the end is seen.
  uint8_t* copy = new uint8_t[size ? size : 1];
  if (size) std::memcpy(copy, data, size);
  const uint32_t n = uint32_t(size);

  int32_t at = OwnBlockListOffset(copy, n);
  if (at >= 0 && uint32_t(at) > n) __builtin_trap();
  TStubBlocks stub;
  if (at >= 0) ReadStubBlocks(copy + at, int32_t(n) - at, stub);
  at = PlainStreamListOffset(copy, n);
  ReadStubBlocks(copy + at, int32_t(n) - at, stub);

  TCheckInput in;
  in.List = copy + at;
  in.ListSize = int32_t(n) - at;
  in.PlainStream = size && (data[0] & 1);
  in.Data = copy;
  in.DataSize = int32_t(n);
  in.PackageFolder = "pkg";
  TCheckIo io;
  io.ReadFile = [](const Str&, Str&) { return false; };
  Str report;
  CheckPackage(in, io, report);

  // The input as a cabinet whose records are placed against their folders;
  // its next cabinet is the input again, as the next of the set, three
  // times over.
  TCabPart part;
  part.Source = MemoryCabSource(copy, n);
  if (ReadCabinetTables(part.Source, part.Tables)) {
    int32_t nexts = 0;
    const TNextCabPart next = [&](const TCabPart& Current, TCabPart& Next) {
      if (++nexts > 3) return false;
      Next = part;
      Next.Tables.Index = uint16_t(Current.Tables.Index + 1);
      return true;
    };
    for (size_t i = 0; i < part.Tables.Records.size() && i < 8; ++i) {
      bool bad = false;
      nexts = 0;
      PlaceOfEntry(part, part.Tables.Records[i].Name, next);
      nexts = 0;
      PlaceOfEntry(part, part.Tables.Records[i].Name, next, &bad);
    }
  }

  Str text(copy, int32_t(n));
  TLocation loc;
  ParseLocation(text, loc);
  std::vector<TScriptRecord> records;
  ReadContentRecords(text, records);
  std::vector<TSwitch> switches;
  ParseSwitches(text, switches);
  Str path;
  ResolveInsideFolder(Str("pkg"), text, '/', path);
  delete[] copy;
  return 0;
}
