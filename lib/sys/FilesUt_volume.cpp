// Volumes, free space, shell display names and version resources of files.
#include "sys/FilesUt.h"

#include <shellapi.h>

#include <cstring>

#include "sys/SysUt.h"
#include "text/Memory.h"

namespace {

// The root folder of Path's volume; empty (the current drive) for a
// relative path.
Str VolumeRoot(const Str& Path) {
  Str root;
  GetPathRootDir(Path, root);
  return root;
}

using TGetDiskFreeSpaceExA = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER,
                                           PULARGE_INTEGER);

} // namespace

bool GetVolumeInfo(const Str& Path, TVolumeInfo& Info) {
  Info = TVolumeInfo();
  Str root = VolumeRoot(Path);
  char volume[1024] = {}, fs[1024] = {};
  DWORD serial = 0, maxLen = 0, flags = 0;
  TFsRedirectionOff off;
  // A null root makes Windows use the volume of the current folder.
  if (!GetVolumeInformationA(root.Empty() ? nullptr : root.c_str(), volume, sizeof volume, &serial,
                             &maxLen, &flags, fs, sizeof fs))
    return false;
  Info.VolumeName = volume;
  Info.FileSystemName = fs;
  Info.SerialNumber = serial;
  Info.MaxElementLength = maxLen;
  Info.FileSystemFlags = flags;
  return true;
}

int32_t GetFileSystemKind(const Str& Path) {
  TVolumeInfo info;
  // The time functions treat this 0 as a volume that keeps local time.
  if (!GetVolumeInfo(Path, info)) return 0;
  static const struct {
    const char* Name;
    int32_t Kind;
  } kinds[] = {
      {"NTFS", fsNTFS}, {"FAT32", fsFAT32}, {"FAT", fsFAT}, {"HPFS", fsHPFS}, {"OWFS", fsOWFS}};
  for (const auto& k : kinds)
    if (lstrcmpiA(info.FileSystemName.c_str(), k.Name) == 0) return k.Kind;
  return 0;
}

bool GetDiskSpace(const Str& Path, uint64_t& Total, uint64_t& Free) {
  Total = Free = 0;
  Str root = VolumeRoot(Path);
  const char* where = Path.Empty() ? nullptr : Path.c_str();
  TFsRedirectionOff off;
  // The function is looked up at run time, so the program still loads on a Windows that lacks it.
  // If it is missing or fails, the cluster counts below are used.
  if (IsWin98OrNT()) {
    HMODULE k = GetModuleHandleA("KERNEL32.DLL");
    auto ex = k ? reinterpret_cast<TGetDiskFreeSpaceExA>(
                      reinterpret_cast<void*>(GetProcAddress(k, "GetDiskFreeSpaceExA")))
                : nullptr;
    ULARGE_INTEGER avail, total, free;
    if (ex && ex(where, &avail, &total, &free)) {
      Total = total.QuadPart;
      // The space available to the calling user, which a quota can make smaller than the free
      // space of the volume.
      Free = avail.QuadPart;
      return true;
    }
  }
  DWORD spc, bps, freeClusters, clusters;
  if (!GetDiskFreeSpaceA(root.Empty() ? nullptr : root.c_str(), &spc, &bps, &freeClusters,
                         &clusters))
    return false;
  // The cast comes first so that the product is formed in 64 bits: 8 sectors of 512 bytes times
  // 2000000 clusters is 8192000000, beyond 32 bits.
  Total = uint64_t(spc) * bps * clusters;
  Free = uint64_t(spc) * bps * freeClusters;
  return true;
}

void GetShellDisplayName(const Str& Path, Str& Name) {
  Name = Str();
  if (Path.Empty()) return;
  TFsRedirectionOff off;
  // No "insert a disk" boxes for a drive without a medium.
  UINT old = SetErrorMode(SEM_FAILCRITICALERRORS);
  SHFILEINFOA sfi = {};
  DWORD_PTR ok = SHGetFileInfoA(Path.c_str(), 0, &sfi, sizeof sfi, SHGFI_DISPLAYNAME);
  // The error mode belongs to the whole process, so it is restored before the result is looked at.
  SetErrorMode(old);
  if (ok) Name = Str(sfi.szDisplayName, BufTextLength(sfi.szDisplayName, sizeof sfi.szDisplayName));
}

// ---- Version information ----

bool QueryVersionValue(const void* Block, const char* SubBlock, void* Dest, uint32_t DestSize) {
  if (!Block || !SubBlock || !Dest) return false;
  void* value = nullptr;
  UINT len = 0;
  if (!VerQueryValueA(Block, SubBlock, &value, &len) || !value) return false;
  // The value lies inside Block, hence the copy. A longer value is cut at DestSize; a shorter one
  // leaves the rest of Dest as the caller set it.
  std::memcpy(Dest, value, len < DestSize ? len : DestSize);
  return true;
}

bool ReadFileVersionRec(const Str& Name, TFileVersionRec& Rec) {
  // An earlier VersionData pointer is overwritten here, so a record that is used again must go
  // through FreeFileVersionRec first.
  std::memset(&Rec, 0, sizeof Rec);
  if (Name.Empty()) return false;
  uint32_t attrs = GetFileAttr(Name);
  if (attrs == INVALID_FILE_ATTRIBUTES) return false;
  // Flags tell which parts are filled, even when the result is false. A file with attributes and
  // times but no version resource ends with 1 + 0x10 + 4 = 0x15; the version block adds 2.
  Rec.Flags = 1 | 0x10;
  Rec.Attributes = attrs;
  if (GetFileTimes(Name, Rec.Times, 1)) Rec.Flags |= 4;
  TFsRedirectionOff off;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(Name.c_str(), &handle);
  // MemAlloc takes a signed 32-bit size, so a larger block is refused before the cast.
  if (size == 0 || size > INT32_MAX) return false;
  void* block = MemAlloc(static_cast<int32_t>(size));
  if (!block) EmmRaiseOutOfMemory(SmmOutOfMemory, size);
  if (!GetFileVersionInfoA(Name.c_str(), 0, size, block)) {
    MemFree(block);
    return false;
  }
  // From here the record owns the block, and the caller has to release it with FreeFileVersionRec.
  Rec.VersionData = block;
  Rec.VersionSize = size;
  Rec.Flags |= 2;
  // If a value is missing, its field keeps the zeros from the start of the function.
  QueryVersionValue(block, "\\", &Rec.Fixed, sizeof Rec.Fixed);
  QueryVersionValue(block, "\\VarFileInfo\\Translation", &Rec.Translation, sizeof Rec.Translation);
  return true;
}

void FreeFileVersionRec(TFileVersionRec& Rec) {
  MemFree(Rec.VersionData);
  Rec.VersionData = nullptr;
  Rec.VersionSize = 0;
  // Just the version bit is cleared; attributes and times in the record stay valid.
  Rec.Flags &= ~2u;
}

void GetFileVersionText(const Str& Name, Str& Text) {
  Text = Str();
  TFileVersionRec rec;
  if (!ReadFileVersionRec(Name, rec)) return;
  // A block without fixed information leaves the signature 0, and Text then stays empty.
  if (rec.Fixed.dwSignature == VS_FFI_SIGNATURE)
    FileVersionToText(rec.Fixed.dwFileVersionMS, rec.Fixed.dwFileVersionLS, Text);
  FreeFileVersionRec(rec);
}

bool HasVersionInfo(const Str& Name) {
  if (Name.Empty()) return false;
  TFsRedirectionOff off;
  DWORD handle = 0;
  return GetFileVersionInfoSizeA(Name.c_str(), &handle) > 0;
}
