// Fuzz target: the path routines over arbitrary texts and the file-pack
// record walk over arbitrary bytes.
#include "sys/FilesUt.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The walk vouches for the content range, so touching its first and last byte lets a memory
// checker catch a range that leaves the input. The volatile sum keeps those reads alive.
bool Record(const TPackRecord& r, void*) {
  volatile uint8_t sum = 0;
  if (r.ContentSize) sum += r.Content[0] + r.Content[r.ContentSize - 1];
  // The name check runs for its own sake; its verdict is dropped, so a refused name doesn't end
  // the walk.
  return IsSafeRelativeName(r.Name) || true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WalkPackRecords(data, static_cast<uint32_t>(size), Record, nullptr);
  if (size < 3) return 0;
  // First byte: options; then two texts split at the first zero byte.
  uint32_t opts = data[0] & 1 ? PathKeyTable : 0;
  // Bits 2 to 6 of the byte become option bits 1 to 5: 0x04 gives PathNoTrailingSep, 0x40 gives
  // PathFolderOnly. The mask drops bits 1 and 7.
  opts |= (data[0] >> 1) & 0x3E;
  if (data[0] & 0x80) opts |= PathDriveIsRoot | PathNoValidate;
  const char* text = reinterpret_cast<const char*>(data + 1);
  size_t rest = size - 1;
  const void* z = std::memchr(text, 0, rest);
  size_t la = z ? static_cast<size_t>(static_cast<const char*>(z) - text) : rest;
  Str a(text, static_cast<int32_t>(la));
  // The input text "ab", zero, "cd" has rest 5 and la 2, so b takes the 2 bytes from offset 3.
  // Without a zero b stays empty.
  Str b = la < rest ? Str(text + la + 1, static_cast<int32_t>(rest - la - 1)) : Str();

  TUpperFolderRec rec;
  Str r, s;
  for (int32_t level : {PathWhole, 0, 1, -1, 3, -5}) {
    ParsePathLevels(a, level, opts, rec);
    GetPathLevel(a, level, opts, r);
  }
  NormalizePath(a, opts, r);
  GetPathRoot(a, opts, r);
  GetPathRootDir(a, r);
  CombinePath(a, b, opts, r);
  CutBasePath(a, b, opts, r);
  ComparePaths(a, b, opts);
  ComparePathPrefix(a, b, opts);
  PathEndsWith(a, b, opts);
  GetFileNamePart(a, r);
  GetFolderPart(a, r);
  GetFileExt(a, r);
  r = a;
  CutFileExt(r, s);
  SplitFolderMask(a, r, s, opts);
  IsAbsolutePath(a, opts);
  ContainsAbsolutePath(a, opts);
  r = a;
  RemoveTrailingSeparator(r, opts);
  AddTrailingSeparator(r, opts);
  DropTrailingSeparator(r, opts);
  // Runs from one before the text to one behind it, with all three refusal options (1, 4, 8) on.
  for (int32_t i = -1; i <= a.Length(); ++i) IsValidPathChar(a, i, opts | 0xD);
  r = a;
  CleanPath(r);
  GetDotFolderKind(a);
  IsDotsEntry(a);
  CopyDecodedName(a, r);
  IsSafeRelativeName(a);
  QuotePath(a, opts & 3, r);
  QuoteCommand(a, b, r);
  SplitCommandLine(a, r, s);
  return 0;
}
