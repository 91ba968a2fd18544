/*
 * Gives the build its disk access and reports failure through return values. Reads go through
 * ReadFile, which supplies the Init files, the program's data file and the bytes IsPE64File
 * examines. Writes go to a temporary name next to the target, which takes the target's place only
 * once complete. The data file is loaded on the first payload request and kept in the object for
 * later ones.
 */
#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/UZUD_181_BuildPrivate.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>

#include "project/files/UZUD_181_ImportExport.h"
#include "runtime/DataFileLayout.h"

namespace fs = std::filesystem;

namespace {

Str Join(const Str& Folder, const Str& Name) {
  return Str((P(Folder) / P(Name)).string());
}

} // namespace

bool TFileBuildSystem::FileExists(const Str& Path) {
  std::error_code ec;
  return !Path.Empty() && fs::exists(P(Path), ec);
}

int64_t TFileBuildSystem::FileSize(const Str& Path) {
  std::error_code ec;
  auto n = fs::file_size(P(Path), ec);
  return ec ? -1 : int64_t(n);
}

TReadResult TFileBuildSystem::ReadFile(const Str& Path, Str& Bytes) {
  Bytes = Str();
  std::error_code ec;
  if (Path.Empty() || !fs::is_regular_file(P(Path), ec)) return rrMissing;
  int64_t size = FileSize(Path);
  // The margin of 64 bytes below INT32_MAX also keeps the cast to int32_t in range.
  if (size < 0) return rrMissing;
  // A string holds less than 2 GB.
  if (size >= INT32_MAX - 64) return rrTooLarge;
  std::ifstream in(P(Path), std::ios::binary);
  if (!in) return rrMissing;
  try {
    SetStrLength(Bytes, int32_t(size));
  } catch (const std::bad_alloc&) {
    return rrNoMemory;
  }
  // A short read counts as missing, and the partly filled buffer is dropped so no caller sees half
  // a file.
  if (size > 0 && !in.read(Bytes.Unique(), size)) {
    Bytes = Str();
    return rrMissing;
  }
  return rrOk;
}

bool TFileBuildSystem::IsPE64File(const Str& Path) {
  Str b;
  if (ReadFile(Path, b) != rrOk || b.Length() < 0x40) return false;
  const uint8_t* d = reinterpret_cast<const uint8_t*>(b.c_str());
  // The little-endian word at 0x3C is the PE header's offset. The optional header's magic sits 24
  // bytes after it, and 0x20B there marks PE32+. With an offset of 0x80 the bytes tested are 0x98
  // and 0x99, so the file needs at least 0x9A bytes.
  uint32_t pe = d[0x3C] | d[0x3D] << 8 | d[0x3E] << 16 | uint32_t(d[0x3F]) << 24;
  if (int64_t(pe) + 26 > b.Length()) return false;
  return d[pe + 24] == 0x0B && d[pe + 25] == 0x02;
}

bool TFileBuildSystem::WriteFile(const Str& Path, const void* Data, int64_t Size) {
  fs::path target = P(Path);
  fs::path temp = target;
  temp += ".~tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (Size > 0) out.write(static_cast<const char*>(Data), std::streamsize(Size));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool TFileBuildSystem::ReadInitFile(const Str& Name, Str& Text) {
  return ReadFile(Join(Init_, Name), Text) == rrOk;
}

bool TFileBuildSystem::ReadDataPayload(const Str& Name, Str& Bytes) {
  Bytes = Str();
  if (DataFile_.Empty() && ReadFile(Join(Program_, Str(DataFileName)), DataFile_) != rrOk)
    return false;
  return ReadDataPayloadFrom(DataFile_.c_str(), DataFile_.Length(), Name, Bytes);
}

Str TFileBuildSystem::LocalTimeText() {
  std::time_t t = std::time(nullptr);
  char b[32];
  std::strftime(b, sizeof b, "%Y/%m/%d %H:%M:%S", std::localtime(&t));
  return Str(b);
}
