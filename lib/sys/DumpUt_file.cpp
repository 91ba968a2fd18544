// The image reader over files mapped read-only for one call, and icons and
// cursors taken from images or from icon and cursor files.
#include "sys/DumpUt.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "sys/FilesUt.h"

namespace {

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t IconFlagCursor = 0x1000000;

// A new library heap block holding Count bytes of Source (and Prefix in
// front of them).
bool NewBlock(const uint8_t* prefix, uint32_t prefixLen, const uint8_t* source, uint32_t count,
              int32_t& size, void*& data) {
  uint64_t n = uint64_t(prefixLen) + count;
  if (n == 0 || n > INT32_MAX) return false;
  void* block = nullptr;
  NewMemBlock(block, static_cast<int32_t>(n));
  if (prefixLen) std::memcpy(block, prefix, prefixLen);
  std::memcpy(static_cast<uint8_t*>(block) + prefixLen, source, count);
  data = block;
  size = static_cast<int32_t>(n);
  return true;
}

// An icon (type 1) or cursor (type 2) file: its directory fits in the data.
bool IsIconFile(const uint8_t* b, uint32_t size, uint16_t type) {
  if (size < 6 || U16(b) != 0 || U16(b + 2) != type) return false;
  uint32_t count = U16(b + 4);
  return count > 0 && 6 + uint64_t(count) * 16 <= size;
}

} // namespace

bool ReadResourceFromFile(const Str& FileName, TResourceToFind& Find, TMemBufInfo& Buf) {
  TMappedFileInfo info;
  if (!MapFileForRead(FileName, info)) return false;
  TMappedFileScope scope(info);
  return ReadImageResource(info.View, info.ViewSize, Find, Buf);
}

bool ReadResourceBytes(const Str& FileName, const Str& TypeName, const Str& ResName, int32_t TypeId,
                       int32_t Id, int32_t Lang, int32_t SubLang, TMemBufInfo& Buf) {
  TMappedFileInfo info;
  if (!MapFileForRead(FileName, info)) return false;
  TMappedFileScope scope(info);
  return ReadImageResourceBytes(info.View, info.ViewSize, TypeName, ResName, TypeId, Id, Lang,
                                SubLang, Buf);
}

void ReadPEResourceText(const Str& FileName, const Str& TypeName, const Str& ResName,
                        uint32_t TypeId, int32_t Id, int32_t Lang, int32_t SubLang, Str& Text) {
  Text = Str();
  TMappedFileInfo info;
  if (!MapFileForRead(FileName, info)) return;
  TMappedFileScope scope(info);
  ReadImageResourceText(info.View, info.ViewSize, TypeName, ResName, TypeId, Id, Lang, SubLang,
                        Text);
}

bool IsPE64File(const Str& FileName) {
  TMappedFileInfo info;
  if (!MapFileForRead(FileName, info)) return false;
  TMappedFileScope scope(info);
  TImageHeaders h;
  return OpenImageHeaders(info.View, info.ViewSize, h) == ImageOk && IsPE64Image(h);
}

bool ExtractIconResource(const void* Base, uint32_t FileSize, int32_t Index, uint32_t Flags,
                         int32_t& Size, void*& Data) {
  Size = 0;
  Data = nullptr;
  if (!Base || FileSize == 0 || Index == INT32_MIN) return false;
  const uint8_t* b = static_cast<const uint8_t*>(Base);
  const bool cursor = (Flags & IconFlagCursor) != 0;

  // The data is an icon or cursor file: take its entry |Index|.
  if (IsIconFile(b, FileSize, cursor ? 2 : 1)) {
    uint32_t index = static_cast<uint32_t>(Index < 0 ? -Index : Index);
    if (index >= U16(b + 4)) return false;
    const uint8_t* e = b + 6 + index * 16;
    uint32_t bytes = U32(e + 8), off = U32(e + 12);
    if (off > FileSize || bytes > FileSize - off) return false;
    // A cursor resource carries its hot spot in front of the image.
    uint8_t hotspot[4] = {e[4], e[5], e[6], e[7]};
    return NewBlock(hotspot, cursor ? 4 : 0, b + off, bytes, Size, Data);
  }

  // The group resource at position Index (a negative Index names its id).
  TResourceToFind group;
  group.Type.Id = cursor ? 12 : 14;
  group.Name.Id = -Index;
  TResourceInfo gi;
  if (FindPEResource(Base, FileSize, group, gi) != ImageOk || !group.Found || !gi.Data ||
      gi.DataSize < 6)
    return false;
  // 14-byte entries behind a 6-byte header; only those inside the resource count.
  uint32_t count = U16(gi.Data + 4);
  uint32_t fit = (gi.DataSize - 6) / 14;
  if (count > fit) count = fit;
  if (count == 0) return false;
  std::vector<uint8_t> dir(gi.Data, gi.Data + 6 + count * 14);
  dir[4] = static_cast<uint8_t>(count);
  dir[5] = static_cast<uint8_t>(count >> 8);
  int id = LookupIconIdFromDirectoryEx(dir.data(), !cursor, Flags & 0xFF, (Flags >> 8) & 0xFF,
                                       (Flags >> 16) & 0xFF);
  if (id <= 0) return false;
  uint32_t bytes = 0;
  for (uint32_t i = 0; i < count; ++i)
    if (U16(&dir[6 + i * 14 + 12]) == id) {
      bytes = U32(&dir[6 + i * 14 + 8]);
      break;
    }
  TResourceToFind image;
  image.Type.Id = cursor ? 1 : 3;
  image.Name.Id = id;
  TResourceInfo ii;
  if (FindPEResource(Base, FileSize, image, ii) != ImageOk || !image.Found || !ii.Data)
    return false;
  // The group's byte count, but never beyond the resource itself.
  if (bytes == 0 || bytes > ii.DataSize) bytes = ii.DataSize;
  return NewBlock(nullptr, 0, ii.Data, bytes, Size, Data);
}

bool ExtractIconFromFile(const Str& FileName, int32_t Index, uint32_t Flags, int32_t& Size,
                         void*& Data) {
  Size = 0;
  Data = nullptr;
  TMappedFileInfo info;
  if (!MapFileForRead(FileName, info)) return false;
  TMappedFileScope scope(info);
  return ExtractIconResource(info.View, info.ViewSize, Index, Flags, Size, Data);
}

void ExtractIconBytes(const Str& FileName, int32_t Index, Str& Text) {
  Text = Str();
  int32_t size = 0;
  void* data = nullptr;
  if (!ExtractIconFromFile(FileName, Index, 0x2020, size, data)) return;
  Text = Str(data, size);
  MemFree(data);
}
