// Mapped files, the file pack and folder search.
#include "sys/FilesUt.h"

#include <cstring>
#include <vector>

#include "sys/DumpUt.h"
#include "sys/SysUt.h"
#include "text/Memory.h"

// ---- Mapped files ----

void InitMappedFileInfo(TMappedFileInfo& Info, const Str& FileName, const Str& MappingName,
                        uint32_t Mode, uint32_t Extra) {
  // Starts from default values and closes nothing, so an Info that still holds a mapping has to go
  // through UnmapFile first.
  Info = TMappedFileInfo();
  Info.FileName = FileName;
  Info.MappingName = MappingName;
  Info.Mode = Mode;
  Info.ExtraSize = Extra;
  Info.ImageFields[1] = 1;
}

// Opens FileName if there is one, otherwise works with the File and FileSize already in Info, then
// maps the file plus ExtraSize bytes. On failure the view and mapping are released, but the file
// handle is closed only if it was opened here; a caller's own handle stays open.
bool MapFile(TMappedFileInfo& Info) {
  TFsRedirectionOff off;
  bool openedHere = false;
  auto fail = [&]() {
    // The cleanup calls can change the last error, so the cause is saved first and put back for
    // the caller.
    DWORD e = GetLastError();
    if (Info.View) UnmapViewOfFile(Info.View);
    if (Info.Mapping) CloseHandle(Info.Mapping);
    if (openedHere && Info.File != INVALID_HANDLE_VALUE) CloseHandle(Info.File);
    if (openedHere) Info.File = INVALID_HANDLE_VALUE;
    Info.View = nullptr;
    Info.Mapping = nullptr;
    Info.ViewSize = Info.MappedSize = 0;
    SetLastError(e);
    return false;
  };
  if (!Info.FileName.Empty()) {
    Info.File = OpenFileByMode(Info.FileName, Info.Mode);
    if (Info.File == INVALID_HANDLE_VALUE) return false;
    openedHere = true;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(Info.File, &size)) return fail();
    // The view addresses 32 bits of size; bigger files are not mapped whole.
    if (size.QuadPart > UINT32_MAX) {
      SetLastError(ERROR_FILE_TOO_LARGE);
      return fail();
    }
    Info.FileSize = static_cast<uint32_t>(size.QuadPart);
  }
  // Added in 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 gives 0x100000010 and is
  // rejected, where 32 bits would give 0x10.
  uint64_t total = uint64_t(Info.FileSize) + Info.ExtraSize;
  if (total > UINT32_MAX) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return fail();
  }
  bool write = (Info.Mode & fmWrite) != 0;
  // A writable mapping larger than the file makes the file grow to that size, which is how
  // ExtraSize gains room. An empty file with no extra bytes cannot be mapped: the system call
  // fails, and so does MapFile.
  Info.Mapping = CreateFileMappingA(Info.File, nullptr, write ? PAGE_READWRITE : PAGE_READONLY, 0,
                                    static_cast<DWORD>(total),
                                    Info.MappingName.Empty() ? nullptr : Info.MappingName.c_str());
  if (!Info.Mapping) return fail();
  Info.View = MapViewOfFile(Info.Mapping, write ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0,
                            static_cast<SIZE_T>(total));
  if (!Info.View) return fail();
  Info.ViewSize = Info.MappedSize = static_cast<uint32_t>(total);
  return true;
}

// Unlike the failure path of MapFile, this closes Info.File whoever opened it. The fields are
// reset afterwards, so a second call finds nothing to release.
void UnmapFile(TMappedFileInfo& Info) {
  if (Info.View) UnmapViewOfFile(Info.View);
  if (Info.Mapping) CloseHandle(Info.Mapping);
  if (Info.File != INVALID_HANDLE_VALUE && Info.File) CloseHandle(Info.File);
  Info.View = nullptr;
  Info.Mapping = nullptr;
  Info.File = INVALID_HANDLE_VALUE;
  Info.FileSize = Info.ViewSize = Info.MappedSize = 0;
}

bool MapFileByName(const Str& Name, TMappedFileInfo& Info, uint32_t Mode) {
  InitMappedFileInfo(Info, Name, Str(), Mode, 0);
  // MapFile would take an empty name as a request to use the handle in Info, so it is stopped
  // here.
  if (Name.Empty()) return false;
  return MapFile(Info);
}

bool MapFileForRead(const Str& Name, TMappedFileInfo& Info) {
  return MapFileByName(Name, Info, fmReadShared);
}

bool MapFileForReadWrite(const Str& Name, TMappedFileInfo& Info) {
  return MapFileByName(Name, Info, fmReadWrite);
}

// Lets the mapping extend the file by Count bytes and copies into the new part. FileSize stays the
// length before the growth: with 100 and a Count of 20 the view has 120 bytes and the copy starts
// at 100.
bool AppendToFileMapped(const Str& Name, const void* Data, int32_t Count) {
  if (Name.Empty() || !Data || Count <= 0) return false;
  TMappedFileInfo info;
  InitMappedFileInfo(info, Name, Str(), fmReadWriteCreate, static_cast<uint32_t>(Count));
  if (!MapFile(info)) return false;
  std::memcpy(static_cast<uint8_t*>(info.View) + info.FileSize, Data, static_cast<size_t>(Count));
  UnmapFile(info);
  return true;
}

// ---- The file pack ----

bool AddFileToPack(const Str& Source, const Str& Pack, uint32_t Mode, const Str& StoredName) {
  if (Source.Empty() || Pack.Empty()) return false;
  HANDLE src = OpenFileByMode(Source, Mode);
  if (src == INVALID_HANDLE_VALUE) return false;
  Str content;
  LARGE_INTEGER size;
  // A short read fills the string with zeros up to the length asked for, so the returned count,
  // not the string's length, tells whether the whole file was read.
  bool whole = GetFileSizeEx(src, &size) &&
               ReadFileRange(src, 0, -1, SeekFromStart, content) == size.QuadPart;
  CloseHandle(src);
  uint8_t stamp[FileStampSize];
  Str record;
  // The record is complete in memory before the pack is opened, so a source that cannot be read or
  // stamped leaves the pack untouched.
  if (!whole || !GetFileStamp(Source, stamp) ||
      !MakePackRecord(StoredName.Empty() ? Source : StoredName, content.Ptr(),
                      static_cast<uint32_t>(content.Length()), stamp, record))
    return false;
  HANDLE pack = OpenFileByMode(Pack, fmWrite | fmOpenAlways);
  if (pack == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{}, zero{};
  // The old end is both the place to write and the length to go back to if the write fails.
  bool ok = SetFilePointerEx(pack, zero, &end, FILE_END) != 0;
  if (ok) {
    ok = WriteFileAt(pack, 0, 0, record.Length(), 0, record.Ptr()) == record.Length();
    // A half-written record would end every later walk: cut it off again.
    if (!ok && SetFilePointerEx(pack, end, nullptr, FILE_BEGIN)) SetEndOfFile(pack);
  }
  CloseHandle(pack);
  return ok;
}

namespace {

// Handed to RestoreRecord through the walk's user pointer. Restored counts the files that reached
// their target, not the records seen.
struct ExtractState {
  Str Folder;
  TPackFilter Filter;
  void* User;
  int32_t Restored = 0;
};

// Writes one record's content to a temporary file beside its target and
// puts it in the target's place; the old file is never deleted first.
bool RestoreRecord(const TPackRecord& r, void* user) {
  auto& s = *static_cast<ExtractState*>(user);
  // Each return in this function is true, so a record that is filtered out or cannot be restored
  // is passed over and the walk goes on.
  if (s.Filter && !s.Filter(r.Name, s.User)) return true;
  // Only names that stay below the folder: nothing rooted, no '..', no
  // devices or streams.
  if (!IsSafeRelativeName(r.Name) || r.ContentSize > INT32_MAX) return true;
  Str target, parent, temp;
  CombinePath(s.Folder, r.Name, 0, target);
  // A name that resolves to the folder itself leaves no file to write.
  if (target.Empty() || SamePath(target, s.Folder, 0)) return true;
  GetFolderPart(target, parent);
  DropTrailingSeparator(parent, 0);
  uint32_t attrs = GetFileAttr(parent);
  // INVALID_FILE_ATTRIBUTES has all bits set and would look like a directory, so it is ruled out
  // first.
  bool isFolder = attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
  if (!isFolder && !ForceFoldersSimple(parent)) return true;
  if (!MakeTempFileBeside(target, temp)) return true;
  if (WriteFileData(temp, r.Content, 0, static_cast<int32_t>(r.ContentSize), fmReadWriteCreate) !=
      0) {
    DeleteFileForced(temp);
    return true;
  }
  if (!ReplaceFileWith(temp, target)) return true;
  // The stamp comes last, since writing would change the time again and a restored read-only bit
  // would get in the way.
  RestoreFileStamp(target, r.Stamp);
  ++s.Restored;
  return true;
}

} // namespace

// Returns the number of files put in place. 0 also stands for an empty argument or a pack that
// could not be mapped, an empty pack file among them.
int32_t ExtractPack(const Str& Pack, const Str& Folder, TPackFilter Filter, void* User) {
  ExtractState s;
  NormalizePath(Folder, PathNoTrailingSep, s.Folder);
  if (s.Folder.Empty() || Pack.Empty()) return 0;
  s.Filter = Filter;
  s.User = User;
  TMappedFileInfo info;
  if (!MapFileForRead(Pack, info)) return 0;
  TMappedFileScope scope(info);
  WalkPackRecords(info.View, info.ViewSize, RestoreRecord, &s);
  return s.Restored;
}

namespace {

bool IsRegisterServer(const Str& name, void* user, int32_t, int32_t) {
  // Returning false ends the enumeration at the first match; the answer travels back through user.
  if (name.Length() == 17 && lstrcmpiA(name.c_str(), "DllRegisterServer") == 0) {
    *static_cast<bool*>(user) = true;
    return false;
  }
  return true;
}

} // namespace

// Searches the raw bytes first and goes through the exports only if the name occurs at all. The
// bytes may also stand elsewhere in a file, so finding them proves nothing yet. The file is mapped
// as data and not loaded as a module, so none of its code runs.
bool HasDllRegisterServer(const Str& Name) {
  TMappedFileInfo info;
  if (!MapFileForRead(Name, info)) return false;
  TMappedFileScope scope(info);
  const char* view = static_cast<const char*>(info.View);
  static const char needle[] = "DllRegisterServer";
  // Only images that hold the bytes anywhere can export the name.
  bool seen = false;
  // sizeof needle counts the closing zero, hence the - 1 for 17 characters. memchr jumps to the
  // next 'D', and ++i steps past one that did not match.
  for (uint32_t i = 0; !seen && i + sizeof needle - 1 <= info.ViewSize; ++i) {
    const void* p = std::memchr(view + i, 'D', info.ViewSize - i);
    if (!p) break;
    i = static_cast<uint32_t>(static_cast<const char*>(p) - view);
    // The jump can land too near the end for a full comparison: with 100 bytes and a 'D' at 90, 90
    // + 17 is over 100 and memcmp must not run.
    seen = i + sizeof needle - 1 <= info.ViewSize &&
           std::memcmp(view + i, needle, sizeof needle - 1) == 0;
  }
  if (!seen) return false;
  bool found = false;
  EnumExports(info.View, info.ViewSize, IsRegisterServer, &found);
  return found;
}

// ---- Folder search ----

namespace {

// One object is shared by all levels of the recursion, so setting Stopped at any depth ends the
// loops of every level above.
struct Scan {
  Str Mask;
  uint32_t Flags;
  int32_t Depth;
  TScanProc OnMatch, OnEntry, OnFolder;
  void* User;
  bool Stopped = false;
};

// An entry without attributes would fail any mask test, so it gets a bit of its own that callers
// can ask for in the mask.
uint32_t EntryAttributes(const WIN32_FIND_DATAA& fd) {
  return fd.dwFileAttributes ? fd.dwFileAttributes : 0x8000;
}

bool CanDescend(const Scan& s, uint32_t attrs, const Str& name, int32_t level) {
  if (!(attrs & FILE_ATTRIBUTE_DIRECTORY) || IsDotsEntry(name)) return false;
  if ((attrs & FILE_ATTRIBUTE_SYSTEM) && !(s.Flags & ScanSystemFolders)) return false;
  // Depth counts folder levels including the first: 1 stays in the start folder, 2 goes one level
  // below it, and 0 or less sets no limit.
  return s.Depth <= 0 || level + 1 < s.Depth;
}

void ScanFolder(Scan& s, const Str& folder, int32_t level);

// OnFolder decides before the folder is listed: 0 stops the whole scan, a negative value skips
// this folder, and a positive one enters it.
void Descend(Scan& s, const Str& full, uint32_t attrs, int32_t level) {
  if (s.OnFolder) {
    int32_t r = s.OnFolder(full, attrs, s.User, level + 1);
    if (r == 0) s.Stopped = true;
    if (r <= 0) return;
  }
  ScanFolder(s, full + "\\", level + 1);
}

// Lists the entries that fit the mask, then the subfolders in a second pass with "*", because a
// mask such as "*.txt" would seldom list them. With ScanDescendAtOnce there is no second pass:
// folders are entered as they turn up, so only those that fit the mask themselves.
void ScanFolder(Scan& s, const Str& folder, int32_t level) {
  const bool sub = (s.Flags & ScanSubfolders) != 0, atOnce = (s.Flags & ScanDescendAtOnce) != 0;
  const uint32_t attrMask = s.Flags & 0xFFFFFF;
  WIN32_FIND_DATAA fd;
  HANDLE f = FindFirstFileA((folder + s.Mask).c_str(), &fd);
  bool listingEnded = false;
  if (f != INVALID_HANDLE_VALUE) {
    do {
      Str name = fd.cFileName, full = folder + name;
      uint32_t attrs = EntryAttributes(fd);
      int32_t r = 1;
      // OnEntry sees each listed entry, the dot entries too, before the attribute mask is applied.
      // A result of 0 or less keeps the entry from OnMatch.
      if (s.OnEntry) r = s.OnEntry(full, attrs, s.User, level);
      if (r > 0 && (attrs & attrMask) && !IsDotsEntry(name))
        r = s.OnMatch(full, attrs, s.User, level);
      // 0 ends the whole scan. A negative result ends just this folder, and listingEnded then
      // rules out its second pass as well.
      if (r == 0) s.Stopped = true;
      if (r <= 0) {
        listingEnded = true;
        break;
      }
      if (sub && atOnce && CanDescend(s, attrs, name, level)) Descend(s, full, attrs, level);
    } while (!s.Stopped && FindNextFileA(f, &fd));
    FindClose(f);
  }
  // A first listing without any match does not set listingEnded, so the subfolders are still
  // searched.
  if (!sub || atOnce || s.Stopped || listingEnded) return;
  f = FindFirstFileA((folder + "*").c_str(), &fd);
  if (f == INVALID_HANDLE_VALUE) return;
  do {
    Str name = fd.cFileName;
    uint32_t attrs = EntryAttributes(fd);
    if (CanDescend(s, attrs, name, level)) Descend(s, folder + name, attrs, level);
  } while (!s.Stopped && FindNextFileA(f, &fd));
  FindClose(f);
}

} // namespace

// Returns false if a callback ended the scan with 0 or if OnMatch is missing. Negative results cut
// off single folders and still give true, as does a scan that finds nothing.
bool ScanFiles(const Str& Mask, uint32_t Flags, int32_t Depth, TScanProc OnMatch, TScanProc OnEntry,
               TScanProc OnFolder, void* User) {
  if (!OnMatch) return false;
  Scan s;
  Str folder;
  SplitFolderMask(Mask, folder, s.Mask, 0);
  if (s.Mask.Empty()) s.Mask = "*";
  s.Flags = Flags;
  s.Depth = Depth;
  s.OnMatch = OnMatch;
  s.OnEntry = OnEntry;
  s.OnFolder = OnFolder;
  s.User = User;
  TFsRedirectionOff off;
  ScanFolder(s, folder, 0);
  return !s.Stopped;
}
