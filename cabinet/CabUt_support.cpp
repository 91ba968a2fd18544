/*
 * Supplies the path, file and memory helpers under the cabinet routine sets. On extraction,
 * PrepareDiskSource splits the source path into folder and name, OpenOutput hangs an empty
 * TCabMappedFile on the session, WriteOutput fills it in memory, and CabUnmapFile frees the bytes.
 * Cabinets held in memory are registered in one list under a mutex and found again by a name that
 * carries their id. The helpers over std::filesystem use error codes, so a failed file operation
 * becomes a return value or is ignored.
 */
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#ifndef _WIN32
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>
#endif

#include "cabinet/CabUtPrivate.h"
#include "sys/FilesUt.h"
#include "text/Memory.h"

#ifndef _WIN32
namespace fs = std::filesystem;
#endif

namespace cabut {

namespace {

#ifdef _WIN32
constexpr char NativeSep = '\\';
#else
constexpr char NativeSep = '/';
#endif

// Both slashes compare equal on every platform, while letter case is dropped only on Windows and
// only for A to Z.
char Fold(char C) {
#ifdef _WIN32
  if (C >= 'A' && C <= 'Z') return char(C - 'A' + 'a');
#endif
  return C == '\\' ? '/' : C;
}

} // namespace

void AddTrailingSep(Str& Folder) {
  // An empty folder stays empty, because a separator alone would turn the current folder into the
  // root.
  if (Folder.Empty() || IsPathSeparator(char(Folder[Folder.Length() - 1]), 0)) return;
  // "C:" means the current folder of that drive; with a separator it would mean the drive's root.
  if (Folder.Length() == 2 && Folder[1] == ':') return;
  Folder += NativeSep;
}

Str JoinPath(const Str& Folder, const Str& Name) {
  Str r = Folder;
  AddTrailingSep(r);
  r += Name;
  return r;
}

// Compares text only: "a/./b" and "a/b" differ although they name the same file.
bool SamePathText(const Str& A, const Str& B) {
  if (A.Length() != B.Length()) return false;
  for (int32_t i = 0; i < A.Length(); ++i)
    if (Fold(char(A[i])) != Fold(char(B[i]))) return false;
  return true;
}

// On Windows the helpers that touch the file system beyond C files live in
// CabUt_files_win.cpp, over the system's ANSI calls: std::filesystem takes
// every path through the C++ locale there, which would bring the whole
// locale and stream library into each program that reads a cabinet.
#ifndef _WIN32
void MakeParentFolders(const char* Name) {
  std::error_code ec;
  auto parent = fs::path(Name).parent_path();
  // The error is dropped on purpose of the signature: callers learn of a missing folder when their
  // own open fails.
  if (!parent.empty()) fs::create_directories(parent, ec);
}

// Finds a name that is free at the moment of the check but creates no file. Gives up after 100
// taken names, and leaves Path unchanged on failure.
bool NewTempName(const Str& Folder, const char* Prefix, Str& Path) {
  static std::atomic<uint32_t> counter{0};
  std::error_code ec;
  fs::path dir = Folder.Empty() ? fs::temp_directory_path(ec) : fs::path(Folder.c_str());
  if (ec) return false;
  // Each thread has its own generator, so only the shared counter has to be atomic.
  static thread_local std::mt19937 rng{std::random_device{}()};
  for (int32_t attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    // The digits, ".tmp" and the closing zero take 15 of the 64 bytes, so a Prefix of up to 49
    // characters fits uncut.
    std::snprintf(name, sizeof(name), "%s%04X%06X.tmp", Prefix, unsigned(counter++ & 0xFFFF),
                  unsigned(rng() & 0xFFFFFF));
    fs::path p = dir / name;
    if (!fs::exists(p, ec)) {
      Path = Str(p.string());
      return true;
    }
  }
  return false;
}
#endif

bool WriteWholeFile(const Str& Name, const void* Data, int32_t Size) {
  if (Name.Empty() || Size < 0) return false;
  FILE* f = std::fopen(Name.c_str(), "wb");
  if (!f) return false;
  // With Size 0 Data is not read, so it may be null, and an empty file results.
  bool ok = Size == 0 || std::fwrite(Data, 1, size_t(Size), f) == size_t(Size);
  // fclose stands first so that the file is closed even after a failed write, and so that a failed
  // flush counts too.
  return std::fclose(f) == 0 && ok;
}

bool WriteZeroFile(const Str& Name, int32_t Size) {
  FILE* f = std::fopen(Name.c_str(), "wb");
  if (!f) return false;
  static const char zeros[4096] = {};
  bool ok = true;
  // Size 10000 is written as 4096, 4096 and 1808 bytes; a Size of 0 or less leaves an empty file.
  for (int32_t left = Size; ok && left > 0; left -= 4096) {
    size_t n = size_t(left < 4096 ? left : 4096);
    ok = std::fwrite(zeros, 1, n, f) == n;
  }
  return std::fclose(f) == 0 && ok;
}

bool ReadWholeFile(const Str& Name, TMemBufInfo& Buffer) {
  FILE* f = std::fopen(Name.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= INT32_MAX && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    // The buffer is touched only once the size is known, so a file that is missing or above
    // INT32_MAX bytes leaves it as it was. A failed read after this point does not.
    ClearBuf(Buffer);
    InitByteBuf(Buffer);
    SetBufSize(Buffer, int32_t(size));
    ok = size == 0 || std::fread(Buffer.Data, 1, size_t(size), f) == size_t(size);
  }
  std::fclose(f);
  return ok;
}

#ifndef _WIN32
void DeleteFileAnyway(const Str& Name) {
  if (Name.Empty()) return;
  std::error_code ec;
  fs::permissions(Name.c_str(), fs::perms::owner_write, fs::perm_options::add, ec);
  fs::remove(Name.c_str(), ec);
}

bool ReplaceFileWith(const Str& Temp, const Str& Dest) {
  std::error_code ec;
  fs::rename(Temp.c_str(), Dest.c_str(), ec);
  if (ec) {
    // A read-only destination, or one on another file system.
    fs::permissions(Dest.c_str(), fs::perms::owner_write, fs::perm_options::add, ec);
    // Only the copy decides the result; a failed change of permissions does not count.
    ec.clear();
    fs::copy_file(Temp.c_str(), Dest.c_str(), fs::copy_options::overwrite_existing, ec);
  }
  // After a rename Temp is already gone and this does nothing. After a failed copy it still
  // removes Temp, so the caller cannot try again from it.
  DeleteFileAnyway(Temp);
  return !ec;
}

int64_t FileSizeOf(const Str& Name) {
  std::error_code ec;
  auto n = fs::file_size(Name.c_str(), ec);
  // A missing file and an empty one both give 0.
  return ec ? 0 : int64_t(n);
}

bool FileStamp(const char* Name, uint16_t& Date, uint16_t& Time, uint16_t& Attributes) {
  std::error_code ec;
  auto ft = fs::last_write_time(Name, ec);
  if (ec) return false;
  auto sys = std::chrono::file_clock::to_sys(ft);
  std::time_t t = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return false;
  if (tm.tm_year < 80) {
    Date = (1 << 5) | 1; // 1980-01-01, the first DOS date
    Time = 0;
  } else {
    // Packs local time in DOS form: 2024-03-15 gives (44 << 9) | (3 << 5) | 15 = 0x586F, and
    // 13:45:31 gives 0x6DAF, since seconds are kept in steps of two.
    Date = uint16_t(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    Time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  }
  auto st = fs::status(Name, ec);
  Attributes = 0x20; // archive
  if (!ec && (st.permissions() & fs::perms::owner_write) == fs::perms::none) Attributes |= 0x01;
  return true;
}
#endif

// ---- Memory cabinets ----

namespace {

// Data is borrowed: whoever registers the bytes must keep them alive until the cabinet is released
// and no reader uses them.
struct TMemoryCabinet {
  uint32_t Id;
  const uint8_t* Data;
  int32_t Size;
};
std::mutex MemoryLock;
std::vector<TMemoryCabinet> MemoryCabinets;
uint32_t NextMemoryId = 0;

} // namespace

uint32_t RegisterMemoryCabinet(const uint8_t* Data, int32_t Size) {
  std::lock_guard<std::mutex> lock(MemoryLock);
  uint32_t id = ++NextMemoryId;
  // When the counter wraps round, 0 is skipped, so no registered cabinet has the id 0.
  if (id == 0) id = ++NextMemoryId;
  MemoryCabinets.push_back({id, Data, Size < 0 ? 0 : Size});
  return id;
}

void ReleaseMemoryCabinet(uint32_t Id) {
  std::lock_guard<std::mutex> lock(MemoryLock);
  for (size_t i = 0; i < MemoryCabinets.size(); ++i)
    if (MemoryCabinets[i].Id == Id) {
      MemoryCabinets.erase(MemoryCabinets.begin() + long(i));
      return;
    }
}

bool FindMemoryCabinet(const char* Name, const uint8_t*& Data, int32_t& Size) {
  // The name is "*MEM" and exactly eight uppercase hex digits, which fill the 32 bits of the id:
  // "*MEM0000001A" is id 26.
  if (!Name || std::strncmp(Name, "*MEM", 4) != 0 || std::strlen(Name) != 12) return false;
  uint32_t id = 0;
  for (const char* p = Name + 4; *p; ++p) {
    int32_t d = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'A' && *p <= 'F' ? *p - 'A' + 10 : -1;
    if (d < 0) return false;
    id = (id << 4) | uint32_t(d);
  }
  std::lock_guard<std::mutex> lock(MemoryLock);
  for (const auto& m : MemoryCabinets)
    if (m.Id == id) {
      // The lock covers the lookup only; the pointer handed out is used after it is dropped.
      Data = m.Data;
      Size = m.Size;
      return true;
    }
  return false;
}

// ---- Output of an extraction ----

void PrepareDiskSource(TFDISession& Session) {
  Str folder, name;
  SplitFolderMask(Str(static_cast<const char*>(Session.Info.Source)), folder, name, 0);
  Session.Info.Text[0] = name;
  Session.Info.Text[2] = folder;
  // The pointers lead into the session's own strings, so they are set after both assignments and
  // go stale if Text[0] or Text[2] changes.
  Session.Info.NamePtr = Session.Info.Text[0].c_str();
  Session.Info.PathPtr = Session.Info.Text[2].c_str();
}

TCabHandle OpenOutput(TFDISession& Session) {
  Session.WritePosition = 0;
  // Bytes of an earlier entry are freed here, so a caller that wants them must take them before
  // the next entry opens.
  if (Session.Output) CabUnmapFile(*Session.Output);
  delete Session.Output;
  Session.Output = new TCabMappedFile();
  Session.Output->FileName = Session.DestFile;
  Session.Output->DeclaredSize = Session.EntrySize;
  // WriteOutput casts this handle back to the session to reach Output and WritePosition.
  return reinterpret_cast<TCabHandle>(&Session);
}

int32_t CloseOutput(TFDISession&) {
  // Nothing to close: the bytes stay in Session.Output for the caller.
  return 0;
}
int32_t KeepOutput(TFDISession&) {
  return 0;
}

int32_t WriteOutput(TCabHandle Handle, const void* Buffer, int32_t Count) {
  auto* s = reinterpret_cast<TFDISession*>(Handle);
  if (!s || !s->Output || Count < 0) return -1;
  TCabMappedFile& m = *s->Output;
  // The sum is formed in 64 bits, as two large int32_t values could overflow.
  int64_t need = int64_t(s->WritePosition) + Count;
  // Never beyond what the entry declares; the view grows with the bytes the
  // cabinet really produces, never by the declared size.
  if (need > m.DeclaredSize) return 0;
  if (need > m.Capacity) {
    // Capacity starts at 64 KB and doubles, capped by the declared size: an entry of 150000 bytes
    // written in 32768-byte blocks goes through 65536, 131072 and 150000.
    int64_t cap = m.Capacity ? int64_t(m.Capacity) * 2 : 65536;
    if (cap < need) cap = need;
    if (cap > m.DeclaredSize) cap = m.DeclaredSize;
    void* p = m.View ? MemRealloc(m.View, int32_t(cap)) : MemAlloc(int32_t(cap));
    if (!p) return 0;
    m.View = static_cast<uint8_t*>(p);
    m.Capacity = int32_t(cap);
  }
  std::memcpy(m.View + s->WritePosition, Buffer, size_t(Count));
  s->WritePosition += Count;
  m.ViewSize = s->WritePosition;
  return Count;
}

void* EngineAlloc(uint32_t Size) {
  // AllocBlock takes a signed size, in which a larger request would turn negative.
  if (Size > uint32_t(INT32_MAX)) EmmRaiseOutOfMemory(SmmOutOfMemory, Size);
  return AllocBlock(int32_t(Size));
}

void EngineFree(void* Block) {
  FreeBlock(Block);
}

} // namespace cabut

void CabUnmapFile(TCabMappedFile& Mapping) {
  if (Mapping.View) MemFree(Mapping.View);
  // The reset clears View, so a second call frees nothing twice.
  Mapping = TCabMappedFile();
}
