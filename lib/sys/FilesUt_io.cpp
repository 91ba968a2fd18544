// File access: opening by mode word, positioned and whole-file reads and
// writes, deleting and replacing files, attributes, sizes, stamps, folders,
// true names and the command line.
#include "sys/FilesUt.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "sys/SysUt.h"
#include "text/Memory.h"

namespace {

// One value for the whole process, not one per thread: a file call on another thread can replace
// it before it is read. Relaxed order is enough because no other data depends on it.
std::atomic<uint32_t> LastFileError{0};

void NoteError(uint32_t e) {
  LastFileError.store(e, std::memory_order_relaxed);
}
void NoteLastError() {
  NoteError(GetLastError());
}

// Entry i belongs to mode bit 0x400 << i, from 0x400 for delete-on-close to 0x8000 for
// write-through, so the order here must follow the mode word.
constexpr DWORD OpenFlags[6] = {FILE_FLAG_DELETE_ON_CLOSE, FILE_FLAG_SEQUENTIAL_SCAN,
                                FILE_FLAG_RANDOM_ACCESS,   FILE_FLAG_NO_BUFFERING,
                                FILE_FLAG_OVERLAPPED,      FILE_FLAG_WRITE_THROUGH};

// Moves the file pointer; false (and the error noted) when it fails.
bool SeekTo(HANDLE h, int64_t position, uint32_t seekFlags, int64_t* newPos = nullptr) {
  // With both seek flags set, the start wins.
  DWORD method = (seekFlags & SeekFromStart) ? FILE_BEGIN
                 : (seekFlags & SeekFromEnd) ? FILE_END
                                             : FILE_CURRENT;
  // Skipping the empty move lets handles without a file pointer, such as pipes, be read in
  // sequence. A caller that wants newPos still needs the call, as it is what reports the position.
  if (method == FILE_CURRENT && position == 0 && !newPos) return true;
  LARGE_INTEGER dist, now;
  dist.QuadPart = position;
  if (!SetFilePointerEx(h, dist, &now, method)) {
    NoteLastError();
    return false;
  }
  if (newPos) *newPos = now.QuadPart;
  return true;
}

// Reads up to Count bytes, going on after partial reads; the bytes read.
int32_t ReadFully(HANDLE h, uint8_t* dest, int32_t count) {
  int32_t total = 0;
  while (total < count) {
    DWORD got = 0;
    if (!ReadFile(h, dest + total, static_cast<DWORD>(count - total), &got, nullptr)) {
      NoteLastError();
      break;
    }
    // A successful read of 0 bytes means the end of the file; without this exit the loop would
    // never finish.
    if (got == 0) {
      NoteError(ERROR_HANDLE_EOF);
      break;
    }
    total += static_cast<int32_t>(got);
  }
  return total;
}

// Closes the handle on every way out of the function that opened it. Copying is barred because two
// owners would close the same handle twice.
class HandleScope {
public:
  explicit HandleScope(HANDLE h) : h_(h) {}
  ~HandleScope() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  HandleScope(const HandleScope&) = delete;
  HandleScope& operator=(const HandleScope&) = delete;

private:
  HANDLE h_;
};

// Bytes from the current position to the end, -1 when unknown.
int64_t BytesLeft(HANDLE h, int64_t pos) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) return -1;
  // A position behind the end counts as 0 bytes left, which keeps negative results for a failed
  // size query. The caller notes the system error of that failure.
  return size.QuadPart > pos ? size.QuadPart - pos : 0;
}

} // namespace

HANDLE OpenFileByMode(const Str& Name, uint32_t Mode) {
  TFsRedirectionOff off;
  NoteError(0);
  DWORD access = ((Mode & fmRead) ? GENERIC_READ : 0) | ((Mode & fmWrite) ? GENERIC_WRITE : 0);
  DWORD share =
      ((Mode & fmShareRead) ? FILE_SHARE_READ : 0) | ((Mode & fmShareWrite) ? FILE_SHARE_WRITE : 0);
  // Create-new wins over open-or-create when both bits are set. fmReadWriteCreate (31) gives read
  // and write access, both shares and OPEN_ALWAYS; fmWriteShared (10) has neither bit and so needs
  // an existing file.
  DWORD create = (Mode & fmCreateNew)    ? CREATE_NEW
                 : (Mode & fmOpenAlways) ? OPEN_ALWAYS
                                         : OPEN_EXISTING;
  DWORD attrs = FILE_ATTRIBUTE_NORMAL;
  if (Mode & 0x40) attrs |= FILE_ATTRIBUTE_ARCHIVE;
  if (Mode & 0x80) attrs |= FILE_ATTRIBUTE_HIDDEN;
  if (Mode & 0x100) attrs |= FILE_ATTRIBUTE_READONLY;
  if (Mode & 0x200) attrs |= FILE_ATTRIBUTE_SYSTEM;
  for (int i = 0; i < 6; ++i)
    if (Mode & (0x400u << i)) attrs |= OpenFlags[i];
  // The upper half lands on attribute bits 0 to 15, below the FILE_FLAG values: mode bit 0x20000
  // becomes 2, the hidden attribute.
  attrs |= Mode >> 16;
  if (Name.Empty()) {
    NoteError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = CreateFileA(Name.c_str(), access, share, nullptr, create, attrs, nullptr);
  if (h == INVALID_HANDLE_VALUE) NoteLastError();
  return h;
}

uint32_t GetLastFileError() {
  return LastFileError.load(std::memory_order_relaxed);
}

// Makes a single ReadFile call, so the count may be short. A result of 0 stands for bad arguments,
// a failed seek, a failed read or the end of the file; only a failed system call notes an error
// here, and an earlier error is not cleared.
int32_t ReadFileAt(HANDLE Handle, int64_t Position, int32_t BufferOffset, int32_t Count,
                   uint32_t SeekFlags, void* Buffer) {
  if (Handle == INVALID_HANDLE_VALUE || !Buffer || Count <= 0 || BufferOffset < 0) return 0;
  if (!SeekTo(Handle, Position, SeekFlags)) return 0;
  DWORD got = 0;
  if (!ReadFile(Handle, static_cast<uint8_t*>(Buffer) + BufferOffset, static_cast<DWORD>(Count),
                &got, nullptr))
    NoteLastError();
  return static_cast<int32_t>(got);
}

// The mirror of ReadFileAt: one WriteFile call, with the number of bytes accepted as the result,
// to be compared with Count.
int32_t WriteFileAt(HANDLE Handle, int64_t Position, int32_t BufferOffset, int32_t Count,
                    uint32_t SeekFlags, const void* Buffer) {
  if (Handle == INVALID_HANDLE_VALUE || !Buffer || Count <= 0 || BufferOffset < 0) return 0;
  if (!SeekTo(Handle, Position, SeekFlags)) return 0;
  DWORD put = 0;
  if (!WriteFile(Handle, static_cast<const uint8_t*>(Buffer) + BufferOffset,
                 static_cast<DWORD>(Count), &put, nullptr))
    NoteLastError();
  return static_cast<int32_t>(put);
}

int32_t ReadFileRange(HANDLE Handle, int64_t Start, int32_t Count, uint32_t SeekFlags, Str& Text) {
  Text = Str();
  if (Handle == INVALID_HANDLE_VALUE) {
    NoteError(ERROR_INVALID_HANDLE);
    return -1;
  }
  int64_t pos = 0;
  // Asking for the new position turns a start relative to the end or to the current position into
  // an absolute one, which BytesLeft needs.
  if (!SeekTo(Handle, Start, SeekFlags, &pos)) return -1;
  int64_t left = BytesLeft(Handle, pos);
  if (left < 0) {
    NoteLastError();
    return -1;
  }
  // With 100 bytes in the file, Start 90 and Count 20, left is 10, length 20 and want 10: Text
  // gets 20 characters, the result is 10 and the error is ERROR_HANDLE_EOF.
  int64_t length = Count < 0 ? left : Count;
  // Keeps the later casts to int32_t exact, also when Count is negative and the rest of the file
  // is large.
  if (length > INT32_MAX - 64) {
    NoteError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  // Callers read fixed layouts at known offsets: the text keeps the length
  // asked for, zero-filled behind a short read, and the result tells how
  // many bytes came from the file.
  int64_t want = left < length ? left : length;
  if (want < length) NoteError(ERROR_HANDLE_EOF);
  if (length == 0) return 0;
  Str buf;
  SetStrLength(buf, static_cast<int32_t>(length));
  int32_t got = want > 0 ? ReadFully(Handle, reinterpret_cast<uint8_t*>(buf.Unique()),
                                     static_cast<int32_t>(want))
                         : 0;
  Text = buf;
  return got;
}

void ReadFileToStr(const Str& Name, uint32_t Mode, Str& Text) {
  Text = Str();
  HANDLE h = OpenFileByMode(Name, Mode);
  if (h == INVALID_HANDLE_VALUE) return;
  HandleScope scope(h);
  int32_t got = ReadFileRange(h, 0, -1, SeekFromStart, Text);
  // A read that broke off gives what was read, not zeros in its place.
  if (got < Text.Length()) SetStrLength(Text, got < 0 ? 0 : got);
}

bool ReadWholeFile(const Str& Name, void*& Data, int32_t& Size, uint32_t Mode) {
  Data = nullptr;
  Size = 0;
  HANDLE h = OpenFileByMode(Name, Mode);
  if (h == INVALID_HANDLE_VALUE) return false;
  HandleScope scope(h);
  // A handle just opened stands at position 0, so the size is the whole rest and no seek is
  // needed.
  int64_t left = BytesLeft(h, 0);
  if (left < 0) {
    NoteLastError();
    return false;
  }
  if (left == 0) return true;
  void* block = nullptr;
  NewMemBlock(block, CheckedBufSize(left, INT32_MAX - 64));
  // A read that breaks off still counts as success: Size then falls short of the length measured
  // and the last file error tells why.
  int32_t got = ReadFully(h, static_cast<uint8_t*>(block), static_cast<int32_t>(left));
  Data = block;
  Size = got;
  return true;
}

bool ReadFileToBuf(const Str& Name, TMemBufInfo& Buf, uint32_t Mode) {
  void* data = nullptr;
  int32_t size = 0;
  // Reading comes before ClearBuf, so a failed read leaves the old contents of Buf in place.
  if (!ReadWholeFile(Name, data, size, Mode)) return false;
  ClearBuf(Buf);
  if (Buf.ItemSize < 1) Buf.ItemSize = 1;
  Buf.Data = static_cast<uint8_t*>(data);
  Buf.Capacity = data ? MemSize(data) : 0;
  // Only whole items count: 10 bytes with an ItemSize of 4 give Size 8 and Count 2, while the last
  // 2 bytes stay in the block unused.
  Buf.Size = size - size % Buf.ItemSize;
  Buf.Count = Buf.Size / Buf.ItemSize;
  return true;
}

int32_t WriteFileData(const Str& Name, const void* Data, int32_t DataOffset, int32_t Count,
                      uint32_t Mode) {
  HANDLE h = OpenFileByMode(Name, Mode);
  if (h == INVALID_HANDLE_VALUE) return -1;
  HandleScope scope(h);
  if (Count < 0 || DataOffset < 0 || (Count > 0 && !Data)) {
    NoteError(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  if (!SeekTo(h, 0, SeekFromStart)) return static_cast<int32_t>(GetLastFileError());
  int32_t put = 0;
  while (put < Count) {
    DWORD n = 0;
    if (!WriteFile(h, static_cast<const uint8_t*>(Data) + DataOffset + put,
                   static_cast<DWORD>(Count - put), &n, nullptr) ||
        n == 0) {
      // A write that succeeds with 0 bytes may leave no system error. The substitute keeps the
      // result from being 0, which means success.
      NoteError(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT);
      return static_cast<int32_t>(GetLastFileError());
    }
    put += static_cast<int32_t>(n);
  }
  // The file pointer now stands behind the new data, so this cuts off what remains of a longer old
  // file: 30 bytes written over 100 leave 30. A Count of 0 empties the file.
  if (!SetEndOfFile(h)) {
    NoteLastError();
    return static_cast<int32_t>(GetLastFileError());
  }
  return 0;
}

int32_t WriteStrToFile(const Str& Name, const Str& Text, uint32_t Mode) {
  return WriteFileData(Name, Text.Ptr(), 0, Text.Length(), Mode);
}

int32_t WriteBufToFile(const Str& Name, const TMemBufInfo& Buf, uint32_t Mode) {
  return WriteFileData(Name, Buf.Data, 0, Buf.Size, Mode);
}

// ---- Deleting, replacing, attributes ----

bool DeleteFileForced(const Str& Name) {
  if (Name.Empty()) return false;
  TFsRedirectionOff off;
  DWORD attrs = GetFileAttributesA(Name.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // Windows refuses to delete a read-only file, so the attributes go first. They are put back
  // below if the delete still fails.
  SetFileAttributesA(Name.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileA(Name.c_str())) return true;
  DWORD e = GetLastError();
  SetFileAttributesA(Name.c_str(), attrs);
  // Restoring the attributes can overwrite the error of the delete, hence the saved copy.
  SetLastError(e);
  return false;
}

bool MakeTempFileBeside(const Str& Path, Str& Temp) {
  Temp = Str();
  Str folder;
  GetFolderPart(Path, folder);
  if (folder.Empty()) folder = ".";
  TFsRedirectionOff off;
  char buf[MAX_PATH + 16] = {};
  // The 0 makes Windows choose a unique number and create the empty file at once. From then on the
  // caller owns it and has to move or delete it.
  if (!GetTempFileNameA(folder.c_str(), "~zd", 0, buf)) return false;
  Temp = buf;
  return true;
}

bool ReplaceFileWith(const Str& Temp, const Str& Dest) {
  if (Temp.Empty() || Dest.Empty()) return false;
  TFsRedirectionOff off;
  DWORD attrs = GetFileAttributesA(Dest.c_str());
  // The value for a missing file has all bits set, the folder bit included, so it must be ruled
  // out before that bit is tested. A missing Dest is fine; a folder is refused.
  bool ok = !(attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY));
  if (ok) {
    // Read-only, hidden and system files refuse to be replaced.
    if (attrs != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(Dest.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Copying to another volume is not allowed by these flags, so Temp has to lie on the volume of
    // Dest. MakeTempFileBeside sees to that by using the same folder.
    ok = MoveFileExA(Temp.c_str(), Dest.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (ok) return true;
  // Taken before the clean-up, whose own calls may change the error.
  DWORD e = GetLastError();
  if (attrs != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(Dest.c_str(), attrs);
  DeleteFileForced(Temp);
  SetLastError(e ? e : ERROR_ACCESS_DENIED);
  return false;
}

bool CopyFileOver(const Str& Source, const Str& Dest) {
  if (Source.Empty() || Dest.Empty()) return false;
  TFsRedirectionOff off;
  // The old file stays until the copy is complete beside it.
  Str temp;
  if (!MakeTempFileBeside(Dest, temp)) return false;
  // FALSE permits overwriting, which is needed because the temporary file already exists. The copy
  // also takes over the attributes of Source, so the clean-up uses DeleteFileForced, which copes
  // with read-only files.
  if (!CopyFileA(Source.c_str(), temp.c_str(), FALSE)) {
    DWORD e = GetLastError();
    DeleteFileForced(temp);
    SetLastError(e);
    return false;
  }
  return ReplaceFileWith(temp, Dest);
}

bool CopyFileKeepTime(const Str& Source, const Str& Dest) {
  FILETIME t;
  bool haveTime = GetFileTimeByName(Source, t, 0);
  if (!CopyFileOver(Source, Dest)) return false;
  if (haveTime) SetFileTimeByName(Dest, t, 0);
  // The result speaks for the copy alone; a time that could not be read or set does not turn it
  // into a failure.
  return true;
}

uint32_t GetFileAttr(const Str& Name) {
  if (Name.Empty()) return INVALID_FILE_ATTRIBUTES;
  TFsRedirectionOff off;
  return GetFileAttributesA(Name.c_str());
}

bool SetFileAttr(const Str& Name, uint32_t Attributes) {
  if (Name.Empty()) return false;
  TFsRedirectionOff off;
  return SetFileAttributesA(Name.c_str(), Attributes) != 0;
}

// ---- Sizes and stamps ----

void GetFileSize64(const Str& Name, uint64_t& Size) {
  // A size of 0 therefore covers an empty name, a missing file, a folder and an empty file alike.
  Size = 0;
  if (Name.Empty()) return;
  TFsRedirectionOff off;
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExA(Name.c_str(), GetFileExInfoStandard, &d)) return;
  if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
  // Widening before the shift matters, as shifting a 32-bit value by 32 is undefined. High 1 and
  // low 5 give 4294967301.
  Size = uint64_t(d.nFileSizeHigh) << 32 | d.nFileSizeLow;
}

uint32_t GetFileSize32(const Str& Name) {
  uint64_t s;
  GetFileSize64(Name, s);
  return static_cast<uint32_t>(s);
}

bool GetFileStamp(const Str& Name, uint8_t (&Stamp)[FileStampSize]) {
  FILETIME t;
  uint32_t attrs = GetFileAttr(Name);
  if (attrs == INVALID_FILE_ATTRIBUTES || !GetFileTimeByName(Name, t, 0)) return false;
  // Bytes 0 to 7 hold the time and 8 to 11 the attributes, the order in which a pack record ends.
  // RestoreFileStamp reads the same layout.
  std::memcpy(Stamp, &t, 8);
  std::memcpy(Stamp + 8, &attrs, 4);
  return true;
}

bool AppendFileStamp(void*& Data, int32_t& Size, const Str& Name) {
  uint8_t stamp[FileStampSize];
  // The stamp is fetched before the block is touched, so a failure leaves Data and Size as they
  // were.
  if (Size < 0 || !GetFileStamp(Name, stamp)) return false;
  // The sum is formed in 64 bits so that it cannot wrap. A Size of 100 becomes 112, with the stamp
  // in bytes 100 to 111.
  int32_t n = CheckedBufSize(int64_t(Size) + FileStampSize);
  ResizeMemBlock(Data, n);
  std::memcpy(static_cast<uint8_t*>(Data) + Size, stamp, FileStampSize);
  Size = n;
  return true;
}

bool RestoreFileStamp(const Str& Name, const uint8_t* Stamp) {
  if (!Stamp) return false;
  FILETIME t;
  uint32_t attrs;
  std::memcpy(&t, Stamp, 8);
  std::memcpy(&attrs, Stamp + 8, 4);
  // Only what SetFileAttributes takes; the time first, since a read-only
  // file cannot be opened to set it.
  attrs &= FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
           FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY |
           FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  bool timeSet = SetFileTimeByName(Name, t, 0);
  // Runs even when the time could not be set. If the mask left no bits, FILE_ATTRIBUTE_NORMAL
  // stands for having none.
  bool attrSet = SetFileAttr(Name, attrs ? attrs : FILE_ATTRIBUTE_NORMAL);
  return timeSet && attrSet;
}

// ---- Folders ----

bool CreateFolder(const Str& Path) {
  if (Path.Empty()) return false;
  TFsRedirectionOff off;
  return CreateDirectoryA(Path.c_str(), nullptr) != 0;
}

bool ForceFolders(const Str& Path, TFolderProc BeforeCreate, TFolderProc AfterCreate,
                  TFolderProc Existed, void* User) {
  TUpperFolderRec rec;
  // Level 1 serves only to get Root and Count. A relative path, an invalid one or a bare root ends
  // here with false.
  ParsePathLevels(Path, 1, PathNoTrailingSep, rec);
  if (rec.Root.Empty() || rec.Count < 1) return false;
  TFsRedirectionOff off;
  bool ok = false;
  // Goes from the top down because CreateDirectory makes one level at a time: for 'C:\a\b' first
  // 'C:\a', then 'C:\a\b'. Folders already made stay when a later level fails.
  for (int32_t level = 1; level <= rec.Count; ++level) {
    Str folder;
    GetPathHead(Path, level, PathNoTrailingSep, folder);
    DWORD attrs = GetFileAttributesA(folder.c_str());
    bool existed = attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
    if (!existed) {
      if (BeforeCreate && !BeforeCreate(folder, User)) return false;
      // Someone else may create the folder between the check and this call, which is no failure.
      ok = CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS ||
           GetLastError() == ERROR_FILE_EXISTS;
      if (!ok) return false;
    }
    ok = true;
    TFolderProc after = existed ? Existed : AfterCreate;
    // Stopping from this callback still returns true, unlike a refusal by BeforeCreate, and leaves
    // the deeper levels uncreated.
    if (after && !after(folder, User)) break;
  }
  return ok;
}

bool ForceFoldersSimple(const Str& Path) {
  return ForceFolders(Path, nullptr, nullptr, nullptr, nullptr);
}

bool PathExistsWithAttr(const Str& Path, uint32_t AttrMask) {
  if (Path.Empty()) return false;
  TFsRedirectionOff off;
  WIN32_FIND_DATAA fd;
  HANDLE f = FindFirstFileA(Path.c_str(), &fd);
  if (f == INVALID_HANDLE_VALUE) return false;
  FindClose(f);
  uint32_t attrs = fd.dwFileAttributes ? fd.dwFileAttributes : 0x8000;
  // A mask of 0 matches nothing, so it cannot serve as a plain test for existence.
  return (attrs & AttrMask) != 0;
}

void GetTrueName(const Str& Path, Str& Name) {
  Name = Str();
  if (Path.Empty()) return;
  TFsRedirectionOff off;
  WIN32_FIND_DATAA fd;
  HANDLE f = FindFirstFileA(Path.c_str(), &fd);
  if (f == INVALID_HANDLE_VALUE) return;
  FindClose(f);
  // The search record holds the name as stored on disk, with its own letter case and in long form,
  // but only for the last element. GetTruePath therefore asks once per level.
  Name = fd.cFileName;
}

void GetTruePath(const Str& Path, Str& Result) {
  Result = Str();
  TUpperFolderRec rec;
  ParsePathLevels(Path, PathWhole, 0, rec);
  if (rec.Level < 0) return;
  Str out;
  GetPathRootDir(Path, out);
  for (int32_t level = 1; level <= rec.Count; ++level) {
    Str head, name;
    GetPathHead(Path, level, PathNoTrailingSep, head);
    GetTrueName(head, name);
    // One element that cannot be found leaves Result empty; the path is handed over only when
    // complete.
    if (name.Empty()) return;
    out += name;
    // Separators go between elements, and behind the last one only if Path had one there.
    if (level < rec.Count || EndsWithSeparator(Path, 0)) out += '\\';
  }
  Result = out;
}

void GetShortPathOf(const Str& Path, Str& Short) {
  TFsRedirectionOff off;
  GetShortPath(Path, Short);
}

void GetCommandLineParts(Str& Program, Str& Parameters) {
  const wchar_t* w = GetCommandLineW();
  Str line;
  // The first call only measures. Its count includes the closing zero, so a line of 20 bytes gives
  // n = 21 and a string length of 20, and an empty line gives 1 and is skipped.
  int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n > 1) {
    SetStrLength(line, n - 1);
    WideCharToMultiByte(CP_ACP, 0, w, -1, line.Unique(), n, nullptr, nullptr);
  }
  SplitCommandLine(line, Program, Parameters);
}
