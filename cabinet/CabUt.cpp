/*
 * Writes cabinets, extracts single entries and edits finished images, working through the function
 * pointers in CabEngine, which must be bound first. A writing session runs open, add, flush,
 * close; meanwhile the engine calls back for progress, for the next cabinet's names and when a
 * cabinet is complete. Extraction builds a short-lived reader session, in which NotifyRoutine
 * picks the wanted entry and then stops the reader. Disk and memory sources share that path and
 * differ in their routine tables. A stored placeholder can be added as the first entry and cut out
 * of the finished file later.
 */
#include "cabinet/CabUt.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "cabinet/CabFormat.h"
#include "cabinet/CabUtPrivate.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"

using namespace cabfmt;

// Starts with null entries; the session functions test the ones they need and return 0 or false
// while those are unbound.
TCabEngineEntries CabEngine{};

// The writer's entries are bound in CabBindEngine.cpp: a program that only
// reads cabinets then links no writer and no compressor.
void BindCabinetReader() {
  // CabinetExtract returns false until FdiCreate and FdiCopy are set here. Repeating the call only
  // stores the same pointers again.
  CabEngine.FdiCreate = &FdiCreate;
  CabEngine.FdiIsCabinet = &FdiIsCabinet;
  CabEngine.FdiCopy = &FdiCopy;
  CabEngine.FdiDestroy = &FdiDestroy;
}

namespace {

constexpr int32_t DefaultFolderThreshold = 9000000;
// One byte of the field stays free for the terminator.
constexpr int32_t ParamTextMax = int32_t(sizeof(TCabParams::CabinetName)) - 1;

// A text that is too long leaves Dest untouched. Otherwise the whole field is zeroed first, which
// terminates the text and removes the rest of a longer earlier name.
bool PutParamText(char (&Dest)[256], const Str& Text) {
  if (Text.Length() > ParamTextMax) return false;
  std::memset(Dest, 0, sizeof(Dest));
  if (Text.Length()) std::memcpy(Dest, Text.c_str(), size_t(Text.Length()));
  return true;
}

// N is changed for the caller too: in digit form CabNameFromOne raises it by one, and FormatNames
// relies on that for the disk number. The letter form turns 2 into "C". The digit count is a
// minimum: with 3 digits, 4 becomes "004" and 1234 stays whole.
Str NumberText(uint32_t Flags, int32_t& N) {
  char buf[32];
  if (Flags & CabNameLetter) {
    buf[0] = char('A' + N);
    buf[1] = 0;
  } else {
    if (Flags & CabNameFromOne) ++N;
    std::snprintf(buf, sizeof(buf), "%.*d", int(Flags & CabNameDigitsMask), N);
  }
  return Str(buf);
}

// The names of cabinet Params.CabinetIndex; false when a name does not fit
// the parameters' 255 characters.
bool FormatNames(TFCISession& Session, TCabParams& Params) {
  // Flags of 0 select the default scheme, which is what CabinetOpenOutput asks for.
  const uint32_t flags = Session.NamingFlags ? Session.NamingFlags : CabNameDefault;
  int32_t n = Params.CabinetIndex;
  // Taken before NumberText, which may raise n.
  const bool first = n == 0;
  const Str number = NumberText(flags, n);
  const Str& ext = Session.Info.Text[1];

  Str name = Session.Info.Text[0];
  if (!(first && (flags & CabNameFirstPlain))) {
    // The low two bits of the shifted flags say whether and how the number is appended. Passing
    // name as both source and result works because the callee builds its text in a local.
    CabinetNameWithSuffix(name, flags >> 16, number, name);
    if (flags & CabNameDotNumber) name += "." + number;
  }
  // A name without extension gets no bare dot: a file system would drop it.
  if (((first && (flags & CabNameFirstPlain)) || (flags & CabNameDotExtension)) && !ext.Empty())
    name += "." + ext;

  // The folder follows the same scheme with its own bit pair, so a set can spread over numbered
  // folders.
  Str folder = Session.Info.Text[2];
  if (!(first && (flags & CabNameFirstFolderPlain)))
    CabinetNameWithSuffix(folder, flags >> 20, number, folder);

  // Disk numbers count from one. With CabNameFromOne the digit form has already raised n, so index
  // 4 gives disk 5 either way.
  if (!(flags & CabNameFromOne)) ++n;
  char disk[32];
  std::snprintf(disk, sizeof(disk), "%d", n);

  // Only the copy in Params gets the trailing separator; the naming callback sees the folder
  // without it.
  Str folderSep = folder;
  cabut::AddTrailingSep(folderSep);
  if (!PutParamText(Params.CabinetName, name) || !PutParamText(Params.DiskName, Str(disk)) ||
      !PutParamText(Params.CabinetFolder, folderSep))
    return false;
  // Reached only when the three texts fit, so the callback never hears of a refused name. On a
  // refusal Params may already be partly overwritten.
  if (Session.Routines.Naming) Session.Routines.Naming(Session, name, folder, Str(disk));
  return true;
}

// ---- Reading: the notification routine ----

TCabHandle NotifyRoutine(int32_t Kind, TFdiNotification* N) {
  // pv is the session that CabinetExtract passed to FdiCopy as its last argument.
  TFDISession& s = *static_cast<TFDISession*>(N->pv);
  switch (Kind) {
  case FdiNotifyCopyFile: {
    // Flag 1 means that the output of the entry at hand is open. It is cleared for each entry
    // offered, so an earlier one cannot count as success.
    s.Flags &= ~1u;
    s.FileInfo.Name = Str(N->psz1);
    s.FileInfo.Attributes = N->attribs;
    s.FileInfo.LastWriteTime = CabDosDateTimeToFileTime(N->date, N->time);
    // Answering 0 skips the entry. FileInfo is overwritten by skipped entries as well, but it
    // reaches the caller only after the wanted one was closed.
    if (!SameStr(s.FileInfo.Name, s.Required.Name)) return 0;
    // Must be set before OpenOutput, which receives nothing but the session.
    s.EntrySize = N->cb;
    TCabHandle h = s.Routines.OpenOutput(s);
    // A failed open leaves the flag clear, and CabinetExtract then returns false.
    if (h != 0 && h != CabInvalidHandle) s.Flags |= 1;
    return h;
  }
  case FdiNotifyCloseFile:
    s.Routines.KeepOutput(s);
    s.Routines.CloseOutput(s);
    s.Completed = (s.Flags & 1) != 0;
    return -1; // the wanted entry is out: stop
  case FdiNotifyNextCabinet: {
    // An fdie of 0 goes on without asking; the callback is consulted only when fdie is nonzero,
    // and having no callback counts as a refusal.
    if (N->fdie == 0) return 0;
    int32_t r = s.Routines.NextCabinet
                    ? s.Routines.NextCabinet(s, N->psz3, N->psz1, N->psz2, s.UserData)
                    : -1;
    if (r == 0) return 0;
    // Any refusal stops the reader; only -1 would, and other values made it
    // try the same cabinet for ever.
    s.Flags &= ~1u;
    return -1;
  }
  default: return 0;
  }
}

// ---- Memory reader set ----

struct TMemHandle {
  // Borrowed from the registered image, so the registration has to outlive the handles; MemClose
  // frees only the handle.
  const uint8_t* Data;
  int32_t Size;
  int64_t Pos; // each handle has its own position
};

// Finds the image by the name that MemPrepare made up. A failed allocation is reported as an
// invalid handle instead of an exception crossing the engine.
TCabHandle MemOpen(const char* Name, int32_t, int32_t) {
  const uint8_t* data = nullptr;
  int32_t size = 0;
  if (!cabut::FindMemoryCabinet(Name, data, size)) return CabInvalidHandle;
  auto* h = new (std::nothrow) TMemHandle{data, size, 0};
  return h ? reinterpret_cast<TCabHandle>(h) : CabInvalidHandle;
}

int32_t MemRead(TCabHandle H, void* Buffer, int32_t Count) {
  auto* h = reinterpret_cast<TMemHandle*>(H);
  if (!h || Count < 0) return -1;
  // A seek may have put Pos behind the end; nothing is available then and the read returns 0. With
  // Size 100 and Pos 90, a request for 64 bytes yields 10.
  int64_t avail = h->Pos < h->Size ? h->Size - h->Pos : 0;
  int32_t n = int32_t(Count < avail ? Count : avail);
  if (n > 0) std::memcpy(Buffer, h->Data + h->Pos, size_t(n));
  h->Pos += n;
  return n;
}

int32_t MemSeek(TCabHandle H, int32_t Distance, int32_t Origin) {
  auto* h = reinterpret_cast<TMemHandle*>(H);
  if (!h) return -1;
  // Origin 0 counts from the start, 2 from the end and other values from the current position. The
  // sum is 64 bits wide so that it cannot wrap before the range check.
  int64_t pos = Origin == 0   ? Distance
                : Origin == 2 ? int64_t(h->Size) + Distance
                              : h->Pos + Distance;
  // A refused seek leaves the position as it was. Positions above INT32_MAX could not be returned
  // to the engine.
  if (pos < 0 || pos > INT32_MAX) return -1;
  h->Pos = pos;
  return int32_t(pos);
}

int32_t MemClose(TCabHandle H) {
  delete reinterpret_cast<TMemHandle*>(H);
  return 0;
}

void MemPrepare(TFDISession& Session) {
  const auto* d = static_cast<const TMemBufInfo*>(Session.Info.Source);
  // NamePtr stays unset, which CabinetExtract takes as failure.
  if (!d) return;
  // The image gets a number, and the number becomes a file name: 5 gives "*MEM00000005". The
  // engine hands that name to MemOpen, which looks the image up again. TCleanup in CabinetExtract
  // ends the registration.
  Session.MemoryCabinet = cabut::RegisterMemoryCabinet(d->Data, d->Size);
  char name[16];
  std::snprintf(name, sizeof(name), "*MEM%08X", unsigned(Session.MemoryCabinet));
  Session.Info.Text[0] = Str(name);
  Session.Info.Text[2] = Str();
  // Points into Text[0], which therefore must not change while the reader runs.
  Session.Info.NamePtr = Session.Info.Text[0].c_str();
  Session.Info.PathPtr = "";
}

// The entries are positional and must follow the field order of TCabReaderRoutines. The last one,
// the next-cabinet callback, is null here and set per extraction in the session's own copy.
const TCabReaderRoutines MemoryReaderSet = {
    &MemPrepare,        &cabut::EngineAlloc, &cabut::EngineFree,
    &MemOpen,           &MemClose,           &MemRead,
    &MemSeek,           &cabut::OpenOutput,  &cabut::CloseOutput,
    &cabut::KeepOutput, &cabut::WriteOutput, nullptr};

// ---- Cabinet images ----

bool InImage(const TMemBufInfo& Image, int64_t Pos, int64_t Len) {
  // 64-bit operands keep the sum of two 32-bit file values from wrapping. A length of 0 at the
  // very end counts as inside.
  return Pos >= 0 && Len >= 0 && Pos + Len <= Image.Size;
}

} // namespace

// ============================================================================
// Writing
// ============================================================================

int32_t CabinetOpenSession(TFCISession& Session, Str& Path, const Str& InfoText, int32_t SizeLimit,
                           int32_t FolderThreshold, uint32_t NamingFlags, uint16_t SetId,
                           intptr_t UserData, TCabProgressCallback OnProgress,
                           TCabDoneCallback OnCabinetDone, TCabNamingCallback OnNaming,
                           const TCabWriterRoutines& Routines) {
  // Clears whatever the session held, so it must not still own an open handle.
  Session = TFCISession();
  if (!CabEngine.FciCreate) return 0;
  // Negative limits become 0 instead of wrapping to huge unsigned values.
  Session.Params.SizeLimit = SizeLimit > 0 ? uint32_t(SizeLimit) : 0;
  Session.Params.FolderThreshold = FolderThreshold > 0 ? uint32_t(FolderThreshold) : 0;
  Session.Params.SetId = SetId;
  Session.NamingFlags = NamingFlags;
  Session.UserData = UserData;
  // Keeps the path as requested, because Path itself is overwritten below with the real first
  // name.
  Session.Info.OutputPath = Path;
  Session.Info.Text[3] = InfoText;
  Session.Routines = Routines;
  // The callback and UserData must be in place before FormatNames, which already reports the first
  // cabinet.
  Session.Routines.Naming = OnNaming;

  Str folder, name;
  SplitFolderMask(Path, folder, name, 0);
  // Splits at the last dot: "data.v2.cab" gives the stem "data.v2" and the extension "cab".
  // Without a dot the whole name is the stem and the extension stays empty.
  int32_t dot = -1;
  for (int32_t i = name.Length() - 1; i >= 0; --i)
    if (name[i] == '.') {
      dot = i;
      break;
    }
  Session.Info.Text[0] = dot < 0 ? name : Str(name.c_str(), dot);
  Session.Info.Text[1] = dot < 0 ? Str() : Str(name.c_str() + dot + 1, name.Length() - dot - 1);
  Session.Info.Text[2] = folder;
  // The first call only checks the length of the requested name, since FormatNames stores its own
  // result in the same field. Either failure empties the session and leaves Path unchanged.
  if (!PutParamText(Session.Params.CabinetName, name) || !FormatNames(Session, Session.Params)) {
    Session = TFCISession();
    return 0;
  }
  CabinetFullName(Session.Params, Path);
  Session.Info.CurrentCabinet = Path;
  Session.OnProgress = OnProgress;
  Session.OnCabinetDone = OnCabinetDone;
  Session.Opened = 1;
  // The engine receives the addresses of the session, its Params and its Error, and the session
  // comes back as Context in the callbacks. It must therefore stay at its address until it is
  // closed.
  Session.Handle = CabEngine.FciCreate(&Session.Error, Routines.FilePlaced, Routines.Alloc,
                                       Routines.Free, Routines.Open, Routines.Read, Routines.Write,
                                       Routines.Close, Routines.Seek, Routines.Delete,
                                       Routines.TempName, &Session.Params, &Session);
  // Success is -1. After a failed creation the session is not reset, so Error can still be read.
  return Session.Handle ? -1 : 0;
}

int32_t CabinetOpenSessionEx(TFCISession& Session, Str& Path, const Str& InfoText,
                             int32_t SizeLimit, int32_t FolderThreshold, uint32_t NamingFlags,
                             uint16_t SetId, intptr_t UserData, TCabProgressCallback OnProgress,
                             TCabDoneCallback OnCabinetDone, TCabNamingCallback OnNaming) {
  return CabinetOpenSession(Session, Path, InfoText, SizeLimit, FolderThreshold, NamingFlags, SetId,
                            UserData, OnProgress, OnCabinetDone, OnNaming,
                            CabinetDiskWriterRoutines());
}

int32_t CabinetOpenOutput(TFCISession& Session, Str& Path, int32_t SizeLimit,
                          TCabProgressCallback OnProgress, TCabNamingCallback OnNaming,
                          intptr_t UserData) {
  // Naming flags of 0 make FormatNames use the default scheme. No callback reports completed
  // cabinets here.
  return CabinetOpenSession(Session, Path, Str(), SizeLimit, DefaultFolderThreshold, 0, 0, UserData,
                            OnProgress, nullptr, OnNaming, CabinetDiskWriterRoutines());
}

int32_t CabinetAddFile(TFCISession& Session, const Str& SourceFile, const Str& EntryName,
                       int32_t Execute, int32_t Compression, int32_t WindowBits) {
  if (!CabEngine.FciAddFile || !Session.Handle) return 0;
  uint32_t type = uint32_t(Compression);
  // The window size travels in the high byte of the type: 21 adds 0x1500. Other compressions
  // ignore WindowBits.
  if (Compression == CabCompressLzx) type += uint32_t(WindowBits) << 8;
  // Set before the add because the progress callback, which receives this size, runs while the
  // engine is adding.
  Session.CurrentSourceSize = int32_t(uint32_t(cabut::FileSizeOf(SourceFile)));
  return CabEngine.FciAddFile(Session.Handle, SourceFile.c_str(), EntryName.c_str(), Execute != 0,
                              Session.Routines.NextCabinet, Session.Routines.Status,
                              Session.Routines.OpenInfo, uint16_t(type));
}

int32_t CabinetAddMemory(TFCISession& Session, const TMemBufInfo& Buffer, const Str& EntryName,
                         int32_t Execute, int32_t Compression, int32_t WindowBits) {
  if (!CabEngine.FciAddFile || !Session.Handle) return 0;
  // The engine opens its sources by name, so the buffer goes through a temporary file.
  Str temp;
  if (!cabut::NewTempName(Str(), "~", temp)) return 0;
  // Deletes the file on the returns below, after a partial write as well. The name is held by
  // reference, so temp has to be declared first.
  struct TDeleteLater {
    Str& Name;
    ~TDeleteLater() { cabut::DeleteFileAnyway(Name); }
  } later{temp};
  if (!cabut::WriteWholeFile(temp, Buffer.Data, Buffer.Size)) return 0;
  return CabinetAddFile(Session, temp, EntryName, Execute, Compression, WindowBits);
}

int32_t CabinetFlushSession(TFCISession& Session) {
  if (!CabEngine.FciFlushCabinet || !Session.Handle) return 0;
  // The false means that the flush does not force a further cabinet to follow.
  return CabEngine.FciFlushCabinet(Session.Handle, false, Session.Routines.NextCabinet,
                                   Session.Routines.Status);
}

int32_t CabinetCloseSession(TFCISession& Session) {
  if (!CabEngine.FciDestroy || !Session.Handle) return 0;
  int32_t r = CabEngine.FciDestroy(Session.Handle);
  // The writer is gone either way; a failure to remove a temporary file
  // must not leave a handle behind that a second close would free again.
  Session.Handle = nullptr;
  // After a failure the other fields stay, so the caller can still read Error; only success resets
  // the session.
  if (!r) return 0;
  Session = TFCISession();
  return -1;
}

void CabinetCurrentName(const TFCISession& Session, Str& Name) {
  Name = Session.Info.CurrentCabinet;
}

void CabinetCurrentFileName(const TFCISession& Session, Str& Name) {
  Str folder, file;
  SplitFolderMask(Session.Info.OutputPath, folder, file, 0);
  const Str& cur = Session.Info.CurrentCabinet;
  // Cuts the output folder off the current path. The strict length test keeps the result from
  // being empty. A cabinet in another folder, such as a numbered one, keeps its full path.
  if (!folder.Empty() && cur.Length() > folder.Length() &&
      cabut::SamePathText(Str(cur.c_str(), folder.Length()), folder)) {
    Name = Str(cur.c_str() + folder.Length(), cur.Length() - folder.Length());
    return;
  }
  Name = cur;
}

bool CabinetAtOutputPath(const TFCISession& Session) {
  // OutputPath is the path as requested, so this is false when the naming scheme changed the name
  // or a later cabinet is current.
  return cabut::SamePathText(Session.Info.CurrentCabinet, Session.Info.OutputPath);
}

void CabinetReservePlaceholder(TFCISession& Session, int32_t Size) {
  Str temp;
  if (Size < 0 || !cabut::NewTempName(Str(), "~", temp)) return;
  // Has to be the first file added, and uncompressed: CabinetStripFirstFile removes only a stored
  // entry at the start of the first folder.
  if (cabut::WriteZeroFile(temp, Size)) CabinetAddFile(Session, temp, Str("~"), 0, 0, 0);
  cabut::DeleteFileAnyway(temp);
}

void CabinetRemovePlaceholder(const Str& FileName) {
  TMemBufInfo image;
  InitByteBuf(image);
  if (!cabut::ReadWholeFile(FileName, image)) {
    ClearBuf(image);
    return;
  }
  const int32_t before = image.Size;
  CabinetStripFirstFile(image);
  // CabinetStripFirstFile reports nothing, but a removal always shrinks the image. An equal size
  // means there is nothing to write back.
  if (image.Size != before) {
    Str folder, name, temp;
    SplitFolderMask(FileName, folder, name, 0);
    // The new file is built beside the old one and replaces it only when written completely. An
    // empty folder becomes "." so that the name lands in the current directory, where FileName
    // lies.
    if (cabut::NewTempName(folder.Empty() ? Str(".") : folder, "~", temp)) {
      if (cabut::WriteWholeFile(temp, image.Data, image.Size))
        cabut::ReplaceFileWith(temp, FileName);
      else
        cabut::DeleteFileAnyway(temp);
    }
  }
  ClearBuf(image);
}

bool CabinetCompressString(Str& Path, const Str& EntryName, const TMemBufInfo& Buffer) {
  Str folder, name, temp;
  SplitFolderMask(Path, folder, name, 0);
  if (!cabut::NewTempName(folder.Empty() ? Str(".") : folder, "~", temp)) return false;
  TFCISession session;
  // Opening rewrites out with the name that the default scheme formed, so the steps below use out
  // and not temp.
  Str out = temp;
  bool ok = CabinetOpenOutput(session, out, 0x7FFFFFFF, nullptr, nullptr, 0) != 0;
  // An add that failed must not replace the file at Path with an empty cabinet.
  ok = ok && CabinetAddMemory(session, Buffer, EntryName, 0, CabCompressLzx, 21) != 0;
  ok = ok && CabinetFlushSession(session) != 0;
  // Closed before the file is moved into place. After a failed open Handle is null and the call
  // does nothing.
  CabinetCloseSession(session);
  if (ok) return cabut::ReplaceFileWith(out, Path);
  cabut::DeleteFileAnyway(out);
  return false;
}

// ============================================================================
// Engine routines
// ============================================================================

bool CabinetTempFileName(char* Buffer, int32_t Length, void*) {
  Str name;
  // A name that does not fit is refused rather than cut into another one.
  if (!Buffer || !cabut::NewTempName(Str(), "~", name) || name.Length() >= Length) return false;
  // Length includes the terminator copied here, so a buffer of 256 takes names of up to 255
  // characters.
  std::memcpy(Buffer, name.c_str(), size_t(name.Length()) + 1);
  return true;
}

int32_t CabinetGetNextCabinet(TCabParams* Params, uint32_t, void* Context) {
  auto& s = *static_cast<TFCISession*>(Context);
  // The names come from Params->CabinetIndex, which must already be the index of the cabinet to
  // come.
  if (!FormatNames(s, *Params)) return -1;
  // Only noted for now; it becomes the current name when CabinetStatus hears that the present
  // cabinet is complete.
  CabinetFullName(*Params, s.Info.NextCabinet);
  Params->HeaderReserve = 0;
  return 1;
}

int32_t CabinetStatus(uint32_t Kind, uint32_t Value1, uint32_t Value2, void* Context) {
  auto& s = *static_cast<TFCISession*>(Context);
  if (Kind == FciStatusFile) {
    // The engine reports amounts per step and the callback gets running totals: 1000 and 32768
    // followed by 900 and 32768 arrive as 1900 and 65536 the second time. The callback's answer
    // goes back to the engine, and -1 aborts.
    s.TotalCompressed += Value1;
    s.TotalUncompressed += Value2;
    return s.OnProgress ? s.OnProgress(s, s.TotalCompressed, s.TotalUncompressed,
                                       s.CurrentSourceSize, s.UserData)
                        : 0;
  }
  if (Kind == FciStatusCabinet) {
    int32_t result = int32_t(Value2);
    // Runs before the names advance, so CabinetCurrentName still gives the completed cabinet
    // inside the callback. The callback may change result, which is then returned to the engine.
    if (s.OnCabinetDone) s.OnCabinetDone(s, result, s.UserData);
    s.Info.CurrentCabinet = s.Info.NextCabinet;
    return result;
  }
  return 0;
}

int32_t CabinetNoOp(TCabParams*, const char*, int32_t, bool, void*) {
  return 0;
}

// ============================================================================
// Naming
// ============================================================================

void CabinetFormatNames(TFCISession& Session, TCabParams& Params) {
  FormatNames(Session, Params);
}

void CabinetFullName(const TCabParams& Params, Str& Path) {
  Path = cabut::JoinPath(Str(Params.CabinetFolder), Str(Params.CabinetName));
}

// Bit 0 appends the number and bit 1 puts an underscore before it: "Disk" and "2" give "Disk2" for
// 1 and "Disk_2" for 3. Bit 1 alone has no effect, and higher bits are ignored, so callers need
// not mask them.
void CabinetNameWithSuffix(const Str& Text, uint32_t FlagPair, const Str& Number, Str& Result) {
  Str r = Text;
  if (FlagPair & 1) {
    if (FlagPair & 2) r += "_";
    r += Number;
  }
  Result = r;
}

void CabinetDiskLetter(int32_t Index, Str& Text) {
  char c = char('A' + Index);
  // The explicit length is needed because c has no terminator behind it.
  Text = Str(&c, 1);
}

// ============================================================================
// Reading
// ============================================================================

bool CabinetExtract(const void* Cabinet, const Str& EntryName, const Str& DestFile,
                    TFDISession_FileInfo& Info, TCabMappedFile* Mapping,
                    const TCabReaderRoutines& Routines, TCabNextCabinetCallback NextCabinet,
                    intptr_t UserData) {
  // Reset before the first check, so a failure leaves empty results instead of those of an earlier
  // call.
  Info = TFDISession_FileInfo();
  if (Mapping) *Mapping = TCabMappedFile();
  if (EntryName.Empty() || !Cabinet) return false;
  if (!CabEngine.FdiCreate || !CabEngine.FdiCopy) return false;

  TFDISession s;
  // Runs on every return below. The reader is destroyed before the memory cabinet is released
  // because its open handles point into that image.
  struct TCleanup {
    TFDISession& S;
    ~TCleanup() {
      if (S.Output) {
        CabUnmapFile(*S.Output);
        delete S.Output;
      }
      if (S.Handle && CabEngine.FdiDestroy) CabEngine.FdiDestroy(S.Handle);
      if (S.MemoryCabinet) cabut::ReleaseMemoryCabinet(S.MemoryCabinet);
    }
  } cleanup{s};

  s.Routines = Routines;
  s.Handle = CabEngine.FdiCreate(Routines.Alloc, Routines.Free, Routines.Open, Routines.Read,
                                 Routines.WriteOutput, Routines.Close, Routines.Seek, 1, &s.Error);
  if (!s.Handle) return false;
  s.DestFile = DestFile;
  s.Info.Source = Cabinet;
  s.Required.Name = EntryName;
  // Stored in the session's copy; the routine table itself is shared and constant.
  s.Routines.NextCabinet = NextCabinet;
  s.UserData = UserData;
  // Turns Source into the name and path the engine opens, so Source has to be set before it. A
  // null NamePtr afterwards means that there is nothing to open.
  Routines.Prepare(s);
  if (!s.Info.NamePtr) return false;
  // The result is ignored: NotifyRoutine also stops the reader with -1 after a successful entry.
  // Success is judged from the session's own fields.
  CabEngine.FdiCopy(s.Handle, s.Info.NamePtr, s.Info.PathPtr, 0, &NotifyRoutine, nullptr, &s);

  // Written out whole: the reader reached the end of the entry.
  bool ok = (s.Flags & 1) && s.Completed && s.Output;
  // With an empty DestFile the bytes are handed out only through Mapping.
  if (ok && !s.DestFile.Empty()) {
    // The destination is replaced as a whole, never left with old bytes behind.
    Str folder, name, temp;
    SplitFolderMask(s.DestFile, folder, name, 0);
    ok = cabut::NewTempName(folder.Empty() ? Str(".") : folder, "~", temp) &&
         cabut::WriteWholeFile(temp, s.Output->View, s.Output->ViewSize);
    // When the temporary file could not be written it is deleted and the old destination stays.
    ok = ok ? cabut::ReplaceFileWith(temp, s.DestFile) : (cabut::DeleteFileAnyway(temp), false);
  }
  if (!ok) return false;
  // The session's copy is blanked after the handover so that TCleanup does not unmap the view.
  // From here on the caller has to release it with CabUnmapFile.
  if (Mapping) {
    *Mapping = *s.Output;
    *s.Output = TCabMappedFile(); // handed over
  }
  Info = s.FileInfo;
  return true;
}

bool CabinetExtractFile(const Str& CabinetFile, const Str& EntryName, const Str& DestFile,
                        TFDISession_FileInfo& Info, TCabMappedFile* Mapping,
                        TCabNextCabinetCallback NextCabinet, intptr_t UserData) {
  return CabinetExtract(CabinetFile.c_str(), EntryName, DestFile, Info, Mapping,
                        CabinetDiskReaderRoutines(), NextCabinet, UserData);
}

bool CabinetExtractFromMemory(const TMemBufInfo* Descriptor, const Str& EntryName,
                              const Str& DestFile, TFDISession_FileInfo& Info,
                              TCabMappedFile* Mapping, TCabNextCabinetCallback NextCabinet,
                              intptr_t UserData) {
  // MemPrepare casts Source back to TMemBufInfo, so the memory table works only with such a
  // descriptor. Its bytes must stay valid during the call.
  return CabinetExtract(Descriptor, EntryName, DestFile, Info, Mapping, MemoryReaderSet,
                        NextCabinet, UserData);
}

bool CabinetExtractToString(const Str& CabinetFile, const Str& EntryName, TMemBufInfo& Buffer) {
  // Buffer must already be initialised, and it ends up empty when the extraction fails.
  ClearBuf(Buffer);
  TFDISession_FileInfo info;
  TCabMappedFile m;
  if (!CabinetExtractFile(CabinetFile, EntryName, Str(), info, &m, nullptr, 0)) return false;
  TMemBufInfo b;
  InitByteBuf(b);
  SetBufSize(b, m.ViewSize);
  if (m.ViewSize) std::memcpy(b.Data, m.View, size_t(m.ViewSize));
  CabUnmapFile(m);
  ClearBuf(Buffer);
  // Buffer takes over b's storage, which is why b is not cleared afterwards.
  Buffer = b;
  return true;
}

const TCabReaderRoutines& CabinetMemoryReaderRoutines() {
  return MemoryReaderSet;
}

// ============================================================================
// Cabinet images
// ============================================================================

int32_t CabinetFolderEntrySize(const TMemBufInfo& Image) {
  // With the reserve flag set, a header byte gives the extra bytes behind each folder entry: 4 of
  // them make an entry 12 bytes long. The size test keeps the read inside the image.
  if (Image.Size > CFHEADER_cbCFData && (Get16(Image.Data + CFHEADER_flags) & cfhdrRESERVE_PRESENT))
    return CFFOLDER_size + Image.Data[CFHEADER_cbCFFolder];
  return CFFOLDER_size;
}

int32_t CabinetDataEntrySize(const TMemBufInfo& Image) {
  if (Image.Size > CFHEADER_cbCFData && (Get16(Image.Data + CFHEADER_flags) & cfhdrRESERVE_PRESENT))
    return CFDATA_size + Image.Data[CFHEADER_cbCFData];
  return CFDATA_size;
}

int32_t CabinetFileEntrySize(const uint8_t* Entry) {
  // The name must be terminated inside the image; CabinetStripFirstFile checks that first. For
  // "readme.txt" the size is 16 + 10 + 1 = 27.
  return CFFILE_size + int32_t(std::strlen(reinterpret_cast<const char*>(Entry + CFFILE_size))) + 1;
}

bool CabinetFolderIndexKind(uint16_t FolderIndex, uint16_t FolderCount) {
  // True when the entry's data lies in folder 0. An entry continued into the next cabinet belongs
  // to the last folder, which is folder 0 only if there is just one.
  return FolderIndex == 0 || (FolderIndex == ifoldCONTINUED_TO_NEXT && FolderCount == 1);
}

void CabinetStripFirstFile(TMemBufInfo& Image) {
  // Every offset and count is checked; an image that does not hold a stored
  // placeholder as its first entry stays as it is.
  const uint8_t* p = Image.Data;
  // The minimum size includes the reserve fields, so the header bytes read by the two size helpers
  // exist.
  if (!p || Image.Size < CFHEADER_size + CFHEADER_reserveFields || std::memcmp(p, "MSCF", 4) != 0)
    return;
  const int32_t F = CabinetFolderEntrySize(Image);
  const int32_t D = CabinetDataEntrySize(Image);
  const uint16_t folders = Get16(p + CFHEADER_cFolders);
  const uint16_t files = Get16(p + CFHEADER_cFiles);
  const int64_t coffFiles = Get32(p + CFHEADER_coffFiles);
  // Found backwards from the file entries, because header strings and reserve areas vary in
  // length. With entries at 60 and two folders of 8 bytes, the table starts at 44.
  const int64_t folder0 = coffFiles - int64_t(folders) * F;
  if (folders == 0 || files == 0 || folder0 < CFHEADER_size ||
      !InImage(Image, folder0, int64_t(folders) * F))
    return;

  // The file entries and the placeholder's size S and entry size E.
  std::vector<int64_t> entryPos;
  int64_t pos = coffFiles;
  for (uint16_t i = 0; i < files; ++i) {
    if (!InImage(Image, pos, CFFILE_size + 1)) return;
    // The search is bounded by the image, so a name without terminator ends the attempt.
    const void* z = std::memchr(p + pos + CFFILE_size, 0, size_t(Image.Size - pos - CFFILE_size));
    if (!z) return;
    entryPos.push_back(pos);
    pos = static_cast<const uint8_t*>(z) - p + 1;
  }
  const int64_t filesEnd = pos;
  const int64_t E = CabinetFileEntrySize(p + coffFiles);
  const uint32_t S = Get32(p + coffFiles + CFFILE_cbFile);
  // The placeholder must start at offset 0 of folder 0 and be stored; only then are its S bytes
  // the first S data bytes as they lie in the file.
  if (Get32(p + coffFiles + CFFILE_uoffFolderStart) != 0 ||
      !CabinetFolderIndexKind(Get16(p + coffFiles + CFFILE_iFolder), folders) ||
      Get16(p + folder0 + CFFOLDER_typeCompress) != tcompTYPE_NONE)
    return;

  const int64_t dataOff = Get32(p + folder0 + CFFOLDER_coffCabStart);
  const uint16_t blocks = Get16(p + folder0 + CFFOLDER_cCFData);
  if (dataOff < filesEnd || !InImage(Image, dataOff, 0)) return;

  // Walk the placeholder's blocks: k blocks hold its S bytes, the k-th
  // perhaps with following data (r placeholder bytes in it).
  int64_t sum = 0, at = dataOff;
  int32_t k = 0;
  int64_t lastAt = at;
  int32_t r = 0;
  // With S 40000 and blocks of 32768 and 20000 bytes, the second round sets r to 7232 and sum to
  // 52768, and k ends at 2. The second block thus starts with 7232 placeholder bytes. For S 0 the
  // loop does not run, and only the file entry is removed.
  while (sum < S) {
    if (k >= blocks || !InImage(Image, at, D)) return;
    const uint32_t cb = Get16(p + at + CFDATA_cbData), un = Get16(p + at + CFDATA_cbUncomp);
    // Stored blocks have equal sizes. An uncompressed size of 0 marks a block that continues in
    // the next cabinet, which cannot be cut here.
    if (un == 0 || cb != un || !InImage(Image, at + D, cb)) return;
    lastAt = at;
    r = int32_t(S - sum);
    sum += un;
    at += D + cb;
    ++k;
  }
  if (k == 0 && S != 0) return;
  // Later folders' data must lie behind the bytes taken out.
  for (uint16_t i = 1; i < folders; ++i)
    if (Get32(p + folder0 + int64_t(i) * F + CFFOLDER_coffCabStart) < at) return;

  // The new image: header and folder entries, the file entries without the
  // placeholder, the data without the placeholder's bytes, the rest.
  std::vector<uint8_t> out;
  out.reserve(size_t(Image.Size));
  // Copies everything before the file entries unchanged, so coffFiles stays valid.
  out.insert(out.end(), p, p + coffFiles);
  out.insert(out.end(), p + coffFiles + E, p + dataOff);
  int64_t removedData;
  int32_t blocksGone;
  // The placeholder ends exactly at a block boundary, so its blocks go completely, headers
  // included.
  if (sum == S) {
    removedData = S + int64_t(k) * D;
    blocksGone = k;
    out.insert(out.end(), p + dataOff + removedData, p + Image.Size);
  } else {
    // The k-th block keeps its header, less the r placeholder bytes.
    const uint32_t cb = Get16(p + lastAt + CFDATA_cbData);
    std::vector<uint8_t> hdr(p + lastAt, p + lastAt + D);
    // A checksum of 0 means none is given; the old one would no longer match the shortened block.
    Put32(hdr.data() + CFDATA_csum, 0);
    Put16(hdr.data() + CFDATA_cbData, cb - uint32_t(r));
    Put16(hdr.data() + CFDATA_cbUncomp, cb - uint32_t(r));
    out.insert(out.end(), hdr.begin(), hdr.end());
    out.insert(out.end(), p + lastAt + D + r, p + Image.Size);
    // In the example above, 40000 bytes and one 8-byte header go: 40008 in total. The second block
    // stays with 12768 bytes.
    removedData = S + int64_t(k - 1) * D;
    blocksGone = k - 1;
  }
  const int64_t removed = removedData + E;
  uint8_t* q = out.data();
  Put16(q + CFHEADER_cFiles, files - 1u);
  Put32(q + CFHEADER_cbCabinet, uint32_t(Get32(q + CFHEADER_cbCabinet) - removed));
  for (uint16_t i = 0; i < folders; ++i) {
    uint8_t* f = q + folder0 + int64_t(i) * F;
    // The first folder's data moves up only by the removed file entry, which lies before it. Later
    // folders also lie behind the removed data and move by the full amount.
    Put32(f + CFFOLDER_coffCabStart, uint32_t(Get32(f) - (i == 0 ? E : removed)));
    if (i == 0) Put16(f + CFFOLDER_cCFData, uint32_t(blocks - blocksGone));
  }
  // The remaining entries now sit E bytes earlier. Those in folder 0 also lose S from their offset
  // within the folder: 45000 becomes 5000 when S is 40000.
  for (size_t i = 1; i < entryPos.size(); ++i) {
    uint8_t* e = q + entryPos[i] - E;
    if (CabinetFolderIndexKind(Get16(e + CFFILE_iFolder), folders))
      Put32(e + CFFILE_uoffFolderStart, Get32(e + CFFILE_uoffFolderStart) - S);
  }
  // The image is first changed here, so the returns above leave it intact. p may be stale after
  // the resize.
  SetBufSize(Image, int32_t(out.size()));
  std::memcpy(Image.Data, out.data(), out.size());
}

uint64_t CabDosDateTimeToFileTime(uint16_t Date, uint16_t Time) {
  // The date packs years since 1980, month and day into 7, 4 and 5 bits; the time holds hours,
  // minutes and two-second steps. 0x5821 is 2024-01-01.
  int32_t y = 1980 + (Date >> 9), m = (Date >> 5) & 15, d = Date & 31;
  int32_t hh = Time >> 11, mm = (Time >> 5) & 63, ss = (Time & 31) * 2;
  // Out-of-range fields give 0. Month lengths are not checked, so February 31 runs on into March.
  if (m < 1 || m > 12 || d < 1 || hh > 23 || mm > 59 || ss > 59) return 0;
  // Days since 1970-01-01 of a civil date.
  y -= m <= 2;
  // Years now begin in March, which puts the leap day last. An era is 400 such years, or 146097
  // days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 306
  // for January.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 in this count. For 2024-01-01 the era is 5 and doe
  // 8706, which gives 19723.
  const int64_t days = era * 146097 + doe - 719468;
  // 134774 days lie between 1601-01-01, where file times begin, and 1970-01-01. The result counts
  // units of 100 ns, and no time zone is applied.
  const int64_t seconds = (days + 134774) * 86400 + hh * 3600 + mm * 60 + ss;
  return uint64_t(seconds) * 10000000u;
}
