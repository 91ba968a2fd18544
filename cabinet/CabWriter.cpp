// The cabinet writer. Files are added to the current folder: their bytes go
// through the folder's compressor in 32768-byte blocks into the folder's
// data temporary file, their entries into its file-entry temporary file. A
// folder flush moves the folder into the cabinet under construction, as much
// of it as the cabinet's size limit allows; the rest (with a block cut in two
// where the limit falls inside it) stays behind as the folder of the next
// cabinet of the set. A cabinet is written from its three temporary files
// (folder entries, file entries, data blocks) when it is closed.
//
// Every cabinet keeps its size limit: room and limits are signed 64-bit
// numbers (an exhausted cabinet takes no more data, rather than all of it as
// an unsigned comparison would give); a cabinet left open keeps room for the
// next-cabinet names its header gets when it is closed; a next cabinet
// inherits the room left on its disk only when that room can hold a
// cabinet's fixed parts, else it starts a fresh disk with the full limit; a
// cabinet whose fixed parts alone exceed its limit is refused
// (FciErrFormatLimit). Sizes of 2 GB and more and counts above 65535 are
// refused the same way instead of wrapping. Whether a file runs on into the
// next cabinet is judged by its offset in the whole folder, also in the
// second and later cabinets of a spanned folder.
#include <algorithm>
#include <cstring>
#include <new>

#include "cabinet/CabCodec.h"
#include "cabinet/CabEngine.h"
#include "cabinet/CabFormat.h"

using namespace cabfmt;

namespace {

constexpr int32_t NameBufSize = 257;
constexpr int32_t CopyBufSize = 32768;
constexpr int32_t TempAttempts = 11;
constexpr int32_t TempOpenFlags =
    CabOpenBinary | CabOpenExclusive | CabOpenCreate | CabOpenReadWrite;
constexpr int32_t CabOpenFlags = CabOpenBinary | CabOpenTruncate | CabOpenCreate | CabOpenReadWrite;
constexpr int64_t MaxCabinetBytes = 0x7FFFFFFF;
// A folder's uncompressed stream: 65535 blocks of 32768 bytes at most.
constexpr int64_t MaxFolderBytes = int64_t(0xFFFF) * MaxBlockSize;
constexpr int32_t MaxHeaderReserve = 60000;
// The most a cabinet's next-cabinet and next-disk names take in its header.
constexpr int64_t NextNamesReserve = 2 * (MaxNameLength + 1);

struct TTempFile {
  int64_t Size;      // bytes written so far
  TCabHandle Handle; // -1 when closed
  char Name[256];
};

size_t NameLen(const char* S) {
  return S ? strnlen(S, MaxNameLength) : 0;
}

void CopyName(char* Dest, const char* Source) {
  size_t n = NameLen(Source);
  std::memcpy(Dest, Source, n);
  Dest[n] = 0;
}

} // namespace

struct TFciWriter {
  // The caller's routines.
  TCabError* Error;
  TFciFilePlaced FilePlaced;
  TFciAlloc Alloc;
  TFciFree Free;
  TFciOpen Open;
  TFciRead Read;
  TFciWrite Write;
  TFciClose Close;
  TFciSeek Seek;
  TFciDelete Delete;
  TFciTempName TempName;
  void* Context;
  TFciStatus Status;           // of the current operation
  TFciNextCabinet NextCabinet; // of the current operation

  // Folder stage: the folder being filled.
  TTempFile FolderData, FolderFiles;
  // A folder spread over several cabinets is not copied for each of them:
  // what the next cabinet takes begins at DataPos of FolderData, behind the
  // rest of a block cut at the end of the last cabinet (Rest, when RestCb
  // is not negative).
  int64_t DataPos;
  int32_t RestCb, RestUncomp;
  uint8_t* Rest;
  int64_t FolderUncomp; // uncompressed bytes so far: the offset of the next file
  int64_t LastOutput;   // a streaming compressor's estimate of what it still holds
  int32_t DataHeaderSize;
  uint16_t Type; // tcompBAD: none chosen yet
  TCabCompressor* Comp;
  bool Streaming;
  int32_t InSize, OutSize;
  uint8_t* In;
  int32_t Fill;
  uint8_t* Out;
  uint8_t* Held; // the last whole block placed in a cabinet, until the next one is placed

  // Cabinet stage: the cabinet being built.
  TTempFile CabData, CabFiles, CabFolders;
  TCabParams Cur, Next;
  uint32_t DiskLimit;                                 // the size limit of a fresh disk
  uint32_t HeaderReserve, FolderReserve, DataReserve; // as the layout uses them
  int32_t ReserveAreaSize, HeaderSize, FolderEntrySize;
  uint16_t SetId;
  int32_t CabCounter;
  uint16_t FolderIndex;
  uint32_t FolderCount, FileCount;
  int64_t LastEstimate;
  char PrevCab[NameBufSize], PrevDisk[NameBufSize];
  char SavedCab[NameBufSize], SavedDisk[NameBufSize];
  char NextCab[NameBufSize], NextDisk[NameBufSize];
  uint8_t* CopyBuf;
  uint8_t Header[CFDATA_size + 255];

  // ---- Errors ----

  int32_t Fail(int32_t Code, int32_t Type_ = 0) {
    if (Error) {
      Error->Code = Code;
      Error->Type = Type_;
      Error->Flag = 1;
    }
    return 0;
  }

  // ---- Temporary files ----

  bool MakeTemp(TTempFile& T, int32_t& Err) {
    T.Size = 0;
    T.Handle = CabInvalidHandle;
    for (int32_t i = 0; i < TempAttempts; ++i) {
      std::memset(T.Name, 0, sizeof(T.Name));
      if (!TempName(T.Name, int32_t(sizeof(T.Name)), Context)) continue;
      T.Name[sizeof(T.Name) - 1] = 0;
      T.Handle = Open(T.Name, TempOpenFlags, CabOpenPermission, &Err, Context);
      if (T.Handle != CabInvalidHandle) return true;
    }
    return false;
  }
  bool RemoveTemp(TTempFile& T) {
    bool ok = true;
    int32_t err = 0;
    if (T.Handle != CabInvalidHandle) {
      if (Close(T.Handle, &err, Context) != 0) ok = false;
      T.Handle = CabInvalidHandle;
      if (Delete(T.Name, &err, Context) != 0) ok = false;
    }
    T.Size = 0;
    if (!ok) Fail(FciErrTempFile, err);
    return ok;
  }
  // Makes every file of a group, or none of them.
  bool MakeTemps(TTempFile* const* Group, int32_t N) {
    int32_t err = 0;
    for (int32_t i = 0; i < N; ++i) {
      if (MakeTemp(*Group[i], err)) continue;
      for (int32_t j = 0; j < i; ++j) RemoveTemp(*Group[j]);
      return Fail(FciErrTempFile, err);
    }
    return true;
  }
  bool WriteTemp(TTempFile& T, const void* Buffer, int32_t Count) {
    if (Count == 0) return true;
    if (T.Size + Count > MaxCabinetBytes) return Fail(FciErrFormatLimit);
    int32_t err = 0;
    if (Write(T.Handle, Buffer, Count, &err, Context) != Count) return Fail(FciErrTempFile, err);
    T.Size += Count;
    return true;
  }
  bool SeekTemp(TTempFile& T, int64_t Pos) {
    int32_t err = 0;
    if (Seek(T.Handle, int32_t(Pos), 0, &err, Context) != int32_t(Pos))
      return Fail(FciErrTempFile, err);
    return true;
  }
  bool RewindTemp(TTempFile& T) { return SeekTemp(T, 0); }
  // Reads up to Count bytes, fewer only at the end; -1 after an error.
  int32_t ReadUpTo(TTempFile& T, void* Buffer, int32_t Count) {
    int32_t err = 0;
    int32_t got = 0;
    while (got < Count) {
      int32_t n = Read(T.Handle, static_cast<uint8_t*>(Buffer) + got, Count - got, &err, Context);
      if (n < 0 || n > Count - got) {
        Fail(FciErrTempFile, err);
        return -1;
      }
      if (n == 0) break;
      got += n;
    }
    return got;
  }
  // Reads exactly Count bytes; 0 at a clean end, -1 after an error or a
  // short read.
  int32_t ReadTemp(TTempFile& T, void* Buffer, int32_t Count) {
    int32_t got = ReadUpTo(T, Buffer, Count);
    if (got <= 0) return got;
    if (got != Count) {
      Fail(FciErrTempFile);
      return -1;
    }
    return got;
  }

  bool CallStatus(uint32_t Kind, int64_t V1, int64_t V2, int32_t* Result = nullptr) {
    int32_t r = Status ? Status(Kind, uint32_t(V1), uint32_t(V2), Context) : 0;
    if (Result) *Result = r;
    if (r == -1) return Fail(FciErrUserAbort);
    return true;
  }

  // ---- Compression ----

  void FreeCodec() {
    if (Comp) CabDelete(TCabAlloc{Alloc, Free}, Comp);
    Comp = nullptr;
    if (In) Free(In);
    if (Out) Free(Out);
    if (Held) Free(Held);
    if (Rest) Free(Rest);
    In = Out = Held = Rest = nullptr;
    RestCb = -1;
    Fill = 0;
    Streaming = false;
    Type = tcompBAD;
  }

  static int32_t FrameSink(void* Ctx, const uint8_t* Frame, int32_t Compressed,
                           int32_t Uncompressed) {
    auto* w = static_cast<TFciWriter*>(Ctx);
    if (Compressed < 0 || Compressed > w->OutSize || Uncompressed < 0 ||
        Uncompressed > MaxBlockSize) {
      w->Fail(FciErrCompressor);
      return 1;
    }
    if (!w->CallStatus(FciStatusFile, Compressed, 0)) return 1;
    return w->WriteBlock(w->FolderData, Frame, Compressed, Uncompressed, false) ? 0 : 1;
  }

  bool SetType(uint16_t NewType) {
    uint16_t method = CompressionMethod(NewType);
    if (NewType != tcompBAD && method != tcompTYPE_NONE && method != tcompTYPE_MSZIP &&
        method != tcompTYPE_LZX)
      return Fail(FciErrBadCompression);
    if (!FolderFlush(false, nullptr)) return false;
    FreeCodec();
    if (NewType == tcompBAD) return true;
    TCabCompressorSetup setup{};
    setup.Type = NewType;
    setup.InputSize = MaxBlockSize;
    setup.Memory = TCabAlloc{Alloc, Free};
    setup.Sink = &FrameSink;
    setup.SinkContext = this;
    int32_t r = CabCreateCompressor(setup, &Comp);
    if (r == CabCodecNoMemory) return Fail(FciErrAllocFail);
    if (r != CabCodecOk || !Comp) return Fail(FciErrCompressor);
    InSize = setup.InputSize;
    OutSize = setup.OutputSize;
    Streaming = setup.Streaming;
    Out = static_cast<uint8_t*>(Alloc(uint32_t(OutSize)));
    Held = static_cast<uint8_t*>(Alloc(uint32_t(OutSize)));
    Rest = static_cast<uint8_t*>(Alloc(uint32_t(OutSize)));
    In = static_cast<uint8_t*>(Alloc(uint32_t(InSize)));
    if (!Out || !Held || !Rest || !In) {
      FreeCodec();
      return Fail(FciErrAllocFail);
    }
    Type = NewType;
    return true;
  }

  // Writes one data block (header and bytes) to a temporary file.
  bool WriteBlock(TTempFile& T, const uint8_t* Data, int32_t Compressed, int32_t Uncompressed,
                  bool WithChecksum) {
    std::memset(Header, 0, size_t(DataHeaderSize));
    Put16(Header + CFDATA_cbData, uint32_t(Compressed));
    Put16(Header + CFDATA_cbUncomp, uint32_t(Uncompressed));
    if (WithChecksum)
      Put32(Header + CFDATA_csum, BlockChecksum(Header, DataHeaderSize, Data, Compressed));
    return WriteTemp(T, Header, DataHeaderSize) && WriteTemp(T, Data, Compressed);
  }

  // A data block of what the input buffer holds (block codecs).
  bool MakeDataBlock() {
    int32_t size = 0;
    if (Comp->Compress(In, Fill, Out, OutSize, size) != CabCodecOk || size < 0 || size > OutSize ||
        size > 0xFFFF)
      return Fail(FciErrCompressor);
    if (!WriteBlock(FolderData, Out, size, Fill, false)) return false;
    if (!CallStatus(FciStatusFile, size, Fill)) return false;
    Fill = 0;
    return true;
  }

  // Streaming codecs: one input chunk in, frames out through the sink.
  bool CompressChunk() {
    int32_t estimate = 0;
    int32_t r = Comp->Compress(In, Fill, Out, OutSize, estimate);
    if (Error && Error->Flag) return false; // the sink failed and said why
    if (r != CabCodecOk) return Fail(FciErrCompressor);
    LastOutput = estimate;
    return true;
  }

  bool EndFolderStream() {
    if (Comp) {
      if (!Streaming) {
        if (Fill > 0 && !MakeDataBlock()) return false;
      } else {
        if (Fill > 0) {
          if (!CallStatus(FciStatusFile, 0, Fill)) return false;
          if (!CompressChunk()) return false;
          Fill = 0;
        }
        int32_t r = Comp->FlushOutput();
        if (Error && Error->Flag) return false;
        if (r != CabCodecOk) return Fail(FciErrCompressor);
        LastOutput = 0;
      }
      if (Comp->Reset() != CabCodecOk) return Fail(FciErrCompressor);
    }
    FolderUncomp = 0;
    return true;
  }

  // ---- Sizes ----

  // The folder's data blocks not yet placed in a cabinet.
  int64_t FolderDataLeft() const {
    return (RestCb >= 0 ? DataHeaderSize + RestCb : 0) + FolderData.Size - DataPos;
  }

  int64_t PrevNamesSize() const {
    return PrevCab[0] ? int64_t(NameLen(PrevCab) + NameLen(PrevDisk) + 2) : 0;
  }
  int64_t NextNamesSize() const {
    return NextCab[0] ? int64_t(NameLen(NextCab) + NameLen(NextDisk) + 2) : 0;
  }
  // The smallest room worth a cabinet of its own: fixed header with full
  // names, one folder entry, one file entry with a full name, one data
  // block header and a byte of data.
  int64_t MinCabinetRoom() const {
    return HeaderSize + 4 * NameBufSize + FolderEntrySize + CFFILE_size + NameBufSize +
           DataHeaderSize + 1;
  }
  static uint32_t Limit(uint32_t L) {
    if (L == 0) return CabDefaultSizeLimit;
    return L > uint32_t(MaxCabinetBytes) ? uint32_t(MaxCabinetBytes) : L;
  }
  bool CabinetEmpty() const {
    return CabFolders.Size == 0 && CabFiles.Size == 0 && CabData.Size == 0;
  }

  // ---- Closing a cabinet ----

  // Asks for the next cabinet's names; E is the estimate of the cabinet
  // being closed without next names, as the next-cabinet routine gets it.
  bool AskNextCabinet(int64_t E) {
    CopyName(SavedCab, Cur.CabinetName);
    CopyName(SavedDisk, Cur.DiskName);
    Next = Cur;
    ++Next.CabinetIndex;
    Next.SizeLimit = DiskLimit;
    LastEstimate = E;
    if (NextCabinet && NextCabinet(&Next, uint32_t(E), Context) == -1) return Fail(FciErrUserAbort);
    Next.DiskName[sizeof(Next.DiskName) - 1] = 0;
    Next.CabinetName[sizeof(Next.CabinetName) - 1] = 0;
    Next.CabinetFolder[sizeof(Next.CabinetFolder) - 1] = 0;
    if (Next.SizeLimit != DiskLimit) DiskLimit = Limit(Next.SizeLimit);
    Next.SizeLimit = Limit(Next.SizeLimit);
    CopyName(NextCab, Next.CabinetName);
    CopyName(NextDisk, Next.DiskName);
    return true;
  }

  // After the cabinet was written: the next one becomes current, with the
  // room left on this disk when that is enough for a cabinet.
  void MoveToNextCabinet(int64_t Charged) {
    int64_t left = int64_t(Cur.SizeLimit) - Charged;
    if (left > 0 && Next.DiskIndex == Cur.DiskIndex && left >= MinCabinetRoom())
      Next.SizeLimit = uint32_t(left);
    Cur = Next;
    FolderIndex = 0;
  }

  bool WriteCabinet(int64_t StatusTotal, int64_t& Charged) {
    char path[sizeof(Cur.CabinetFolder) + sizeof(Cur.CabinetName)];
    size_t fl = strnlen(Cur.CabinetFolder, sizeof(Cur.CabinetFolder) - 1);
    size_t nl = strnlen(Cur.CabinetName, sizeof(Cur.CabinetName) - 1);
    std::memcpy(path, Cur.CabinetFolder, fl);
    std::memcpy(path + fl, Cur.CabinetName, nl);
    path[fl + nl] = 0;

    int64_t hdrSize = HeaderSize + PrevNamesSize() + NextNamesSize();
    int64_t cabSize = hdrSize + CabFolders.Size + CabFiles.Size + CabData.Size;
    if (cabSize > MaxCabinetBytes || FolderCount > 0xFFFF || FileCount > 0xFFFF)
      return Fail(FciErrFormatLimit);
    uint16_t flags = 0;
    if (PrevCab[0]) flags |= cfhdrPREV_CABINET;
    if (NextCab[0]) flags |= cfhdrNEXT_CABINET;
    if (ReserveAreaSize) flags |= cfhdrRESERVE_PRESENT;

    int32_t err = 0;
    TCabHandle f = Open(path, CabOpenFlags, CabOpenPermission, &err, Context);
    if (f == CabInvalidHandle) return Fail(FciErrCabFile, err);
    auto failCab = [&](int32_t Code, int32_t E) {
      int32_t e2 = 0;
      Close(f, &e2, Context);
      Delete(path, &e2, Context);
      return Fail(Code, E);
    };
    auto put = [&](const void* P, int64_t N) {
      return N == 0 || Write(f, P, int32_t(N), &err, Context) == int32_t(N);
    };

    uint8_t h[CFHEADER_size + CFHEADER_reserveFields] = {};
    std::memcpy(h + CFHEADER_signature, "!CAB", 4);
    Put32(h + CFHEADER_cbCabinet, uint32_t(cabSize));
    Put32(h + CFHEADER_coffFiles, uint32_t(hdrSize + CabFolders.Size));
    h[CFHEADER_versionMinor] = VersionMinor;
    h[CFHEADER_versionMajor] = VersionMajor;
    Put16(h + CFHEADER_cFolders, FolderCount);
    Put16(h + CFHEADER_cFiles, FileCount);
    Put16(h + CFHEADER_flags, flags);
    Put16(h + CFHEADER_setID, SetId);
    Put16(h + CFHEADER_iCabinet, uint32_t(CabCounter));
    int32_t hl = CFHEADER_size;
    if (ReserveAreaSize) {
      Put16(h + CFHEADER_cbCFHeader, HeaderReserve);
      h[CFHEADER_cbCFFolder] = uint8_t(FolderReserve);
      h[CFHEADER_cbCFData] = uint8_t(DataReserve);
      hl += CFHEADER_reserveFields;
    }
    if (!put(h, hl)) return failCab(FciErrCabFile, err);
    static const uint8_t zeros[256] = {};
    for (int64_t left = ReserveAreaSize - CFHEADER_reserveFields; left > 0; left -= 256)
      if (!put(zeros, left < 256 ? left : 256)) return failCab(FciErrCabFile, err);
    if (PrevCab[0] && (!put(PrevCab, int64_t(NameLen(PrevCab)) + 1) ||
                       !put(PrevDisk, int64_t(NameLen(PrevDisk)) + 1)))
      return failCab(FciErrCabFile, err);
    if (NextCab[0] && (!put(NextCab, int64_t(NameLen(NextCab)) + 1) ||
                       !put(NextDisk, int64_t(NameLen(NextDisk)) + 1)))
      return failCab(FciErrCabFile, err);
    NextCab[0] = NextDisk[0] = 0;
    CopyName(PrevCab, SavedCab);
    CopyName(PrevDisk, SavedDisk);

    // Folder entries, their data offsets moved behind header and entries.
    const int64_t dataStart = hdrSize + CabFolders.Size + CabFiles.Size;
    if (!RewindTemp(CabFolders)) return failCab(FciErrTempFile, 0);
    for (;;) {
      int32_t n = ReadTemp(CabFolders, Header, FolderEntrySize);
      if (n < 0) return failCab(FciErrTempFile, 0);
      if (n == 0) break;
      Put32(Header + CFFOLDER_coffCabStart,
            uint32_t(Get32(Header + CFFOLDER_coffCabStart) + dataStart));
      if (!put(Header, FolderEntrySize)) return failCab(FciErrCabFile, err);
    }
    int64_t handled = 0;
    for (TTempFile* t : {&CabFiles, &CabData}) {
      if (!RewindTemp(*t)) return failCab(FciErrTempFile, 0);
      for (int64_t left = t->Size; left > 0;) {
        int32_t piece = int32_t(left < CopyBufSize ? left : CopyBufSize);
        if (ReadTemp(*t, CopyBuf, piece) != piece) return failCab(FciErrTempFile, 0);
        if (!put(CopyBuf, piece)) return failCab(FciErrCabFile, err);
        left -= piece;
        handled += piece;
        int32_t r =
            Status ? Status(FciStatusFolder, uint32_t(handled), uint32_t(StatusTotal), Context) : 0;
        if (r == -1) return failCab(FciErrUserAbort, 0);
      }
    }
    int32_t fileSize = Seek(f, 0, 2, &err, Context);
    if (fileSize < 0 || Seek(f, 0, 0, &err, Context) != 0 || !put("MSCF", 4))
      return failCab(FciErrCabFile, err);
    if (Close(f, &err, Context) != 0) {
      Delete(path, &err, Context);
      return Fail(FciErrCabFile, err);
    }

    TTempFile* group[] = {&CabData, &CabFiles, &CabFolders};
    for (TTempFile* t : group)
      if (!RemoveTemp(*t)) return false;
    if (!MakeTemps(group, 3)) return false;

    int32_t charged = 0;
    if (!CallStatus(FciStatusCabinet, LastEstimate, fileSize, &charged)) return false;
    Charged = charged;
    ++CabCounter;
    FolderCount = FileCount = 0;
    return true;
  }

  // Closes the current cabinet outside a folder flush (an explicit request
  // for the next cabinet while no folder data are pending).
  bool CloseCabinetNow() {
    int64_t E = HeaderSize + CabFiles.Size + CabFolders.Size + CabData.Size + PrevNamesSize();
    if (!AskNextCabinet(E)) return false;
    int64_t charged = 0;
    if (!WriteCabinet(E + NextNamesSize(), charged)) return false;
    MoveToNextCabinet(charged);
    return true;
  }

  // ---- Folder flush ----

  bool FolderFlush(bool Ask, bool* WroteCabinet) {
    if (WroteCabinet) *WroteCabinet = false;
    if (!EndFolderStream()) return false;
    if (FolderData.Size == 0 && FolderFiles.Size == 0) return true;
    DataPos = 0;
    RestCb = -1;
    int64_t base = 0; // uncompressed bytes of this folder placed in earlier cabinets
    while (FolderDataLeft() != 0 || FolderFiles.Size != 0) {
      const int64_t dataLeft = FolderDataLeft();
      int64_t E = FolderFiles.Size + HeaderSize + CabFiles.Size + FolderEntrySize + dataLeft +
                  CabFolders.Size + CabData.Size + PrevNamesSize() + NextNamesSize();
      if (!CallStatus(FciStatusFolder, 0, E)) return false;
      int64_t room = int64_t(Cur.SizeLimit) - E;
      // A cabinet that stays open keeps room for the names of the cabinet
      // after it, which its header gets when it is closed; one that would
      // keep less is closed now, with part of the folder going on.
      const bool forNames = !Ask && room >= 0 && room < NextNamesReserve;
      const bool closing = Ask || room < 0 || forNames;
      if (closing) {
        E -= NextNamesSize();
        if (!AskNextCabinet(E)) return false;
        const int64_t exact = int64_t(Cur.SizeLimit) - (E + NextNamesSize());
        room = forNames ? std::min(exact, room - NextNamesReserve) : exact;
      }
      // Bytes this cabinet has for the folder's data blocks.
      const int64_t limit = room + dataLeft;
      const bool fits = dataLeft == 0 ? room >= 0 : limit > DataHeaderSize;
      if (!fits && CabinetEmpty()) {
        // An empty cabinet that got only the room left on its disk starts a
        // fresh disk instead; with a full disk's room it can never fit.
        if (Cur.SizeLimit >= DiskLimit) return Fail(FciErrFormatLimit);
        Cur.SizeLimit = DiskLimit;
        NextCab[0] = NextDisk[0] = 0;
        continue;
      }
      if (!fits) {
        int64_t charged = 0;
        if (!WriteCabinet(E, charged)) return false;
        MoveToNextCabinet(charged);
        if (WroteCabinet) *WroteCabinet = true;
        continue;
      }
      if (!PlaceFolderPart(limit, E, base)) return false;
      if (closing) {
        int64_t charged = 0;
        if (!WriteCabinet(E, charged)) return false;
        MoveToNextCabinet(charged);
        if (WroteCabinet) *WroteCabinet = true;
      }
    }
    // Every block is placed: the data file starts again from its beginning.
    if (!RewindTemp(FolderData)) return false;
    FolderData.Size = DataPos = 0;
    if (!Ask) ++FolderIndex;
    return true;
  }

  // Moves as many blocks as Limit allows into the cabinet, cuts the block
  // that crosses it, and lists the folder's files; what is left becomes the
  // folder again: the blocks from DataPos on, behind the rest of the block
  // that was cut.
  bool PlaceFolderPart(int64_t Limit, int64_t E, int64_t& Base) {
    TTempFile leftFiles{};
    leftFiles.Handle = CabInvalidHandle;
    TTempFile* left[] = {&leftFiles};
    if (!MakeTemps(left, 1)) return false;
    auto fail = [&]() {
      RemoveTemp(leftFiles);
      return false;
    };

    uint8_t entry[CFFOLDER_size + 255] = {};
    Put32(entry + CFFOLDER_coffCabStart, uint32_t(CabData.Size));
    Put16(entry + CFFOLDER_typeCompress, Type);
    uint32_t blocks = 0;
    int64_t here = 0; // uncompressed bytes whose blocks end in this cabinet
    int64_t taken = 0;
    const int64_t total = FolderDataLeft();
    // The last whole block is held back: when the folder goes on in the next
    // cabinet but the block after it gets no byte here, the held block is cut
    // instead, so that a cabinet always ends a continued folder with a cut
    // block (readers such as libmspack count on it).
    int32_t heldCb = -1, heldUncomp = 0;
    auto putHeld = [&]() {
      if (heldCb < 0) return true;
      bool ok = WriteBlock(CabData, Held, heldCb, heldUncomp, true);
      heldCb = -1;
      return ok;
    };
    auto keepRest = [&](const uint8_t* Data, int32_t Cb, int32_t Uncomp) {
      std::memmove(Rest, Data, size_t(Cb));
      RestCb = Cb;
      RestUncomp = Uncomp;
    };
    if (DataPos < FolderData.Size && !SeekTemp(FolderData, DataPos)) return fail();
    uint8_t hdr[CFDATA_size + 255];
    // The first block the cabinet does not take whole ends the walk: every
    // block behind it goes on whole, from where it lies.
    for (;;) {
      int32_t cb = 0, uncomp = 0;
      const int64_t at = DataPos; // where the block lies; DataPos itself for the rest
      const bool isRest = RestCb >= 0;
      if (isRest) {
        cb = RestCb;
        uncomp = RestUncomp;
        std::memcpy(Out, Rest, size_t(cb));
        RestCb = -1;
      } else {
        if (DataPos >= FolderData.Size) break;
        bool whole = FolderData.Size - DataPos >= DataHeaderSize &&
                     ReadTemp(FolderData, hdr, DataHeaderSize) == DataHeaderSize;
        cb = whole ? Get16(hdr + CFDATA_cbData) : 0;
        uncomp = whole ? Get16(hdr + CFDATA_cbUncomp) : 0;
        whole = whole && cb <= OutSize && FolderData.Size - DataPos - DataHeaderSize >= cb &&
                (cb == 0 || ReadTemp(FolderData, Out, cb) == cb);
        if (!whole) {
          fail();
          return Fail(FciErrTempFile);
        }
        DataPos += DataHeaderSize + cb;
      }
      int64_t before = taken;
      taken += DataHeaderSize + cb;
      if (taken <= Limit) {
        if (!putHeld()) return fail();
        std::memcpy(Held, Out, size_t(cb));
        heldCb = cb;
        heldUncomp = uncomp;
        ++blocks;
        here += uncomp;
        if (!CallStatus(FciStatusFolder, taken, E)) return fail();
        continue;
      }
      if (before + DataHeaderSize < Limit) {
        if (!putHeld()) return fail();
        int32_t first = int32_t(Limit - DataHeaderSize - before);
        if (!WriteBlock(CabData, Out, first, 0, true)) return fail();
        ++blocks;
        keepRest(Out + first, cb - first, uncomp);
      } else if (heldCb > 0) {
        // The held block's last byte goes on with the rest of the folder,
        // this block whole behind it. (The rest of a cut block is always
        // the first block walked, so nothing is held then.)
        const int32_t first = heldCb - 1;
        if (!WriteBlock(CabData, Held, first, 0, true)) return fail();
        keepRest(Held + first, 1, heldUncomp);
        here -= heldUncomp;
        heldCb = -1;
        DataPos = at;
      } else {
        if (!putHeld()) return fail();
        if (isRest)
          keepRest(Out, cb, uncomp);
        else
          DataPos = at;
      }
      if (!CallStatus(FciStatusFolder, total, E)) return fail();
      break;
    }
    if (!putHeld()) return fail();
    if (blocks > 0xFFFF || FolderCount >= 0xFFFF) {
      fail();
      return Fail(FciErrFormatLimit);
    }
    Put16(entry + CFFOLDER_cCFData, blocks);
    if (!WriteTemp(CabFolders, entry, FolderEntrySize)) return fail();
    ++FolderCount;

    // File entries: those whose data run on are listed again for the next
    // cabinet as continued there.
    if (!RewindTemp(FolderFiles)) return fail();
    // The entries are read through the copy buffer, not byte by byte.
    int32_t bufPos = 0, bufLen = 0;
    bool atEnd = false;
    uint8_t rec[CFFILE_size + NameBufSize];
    for (;;) {
      if (!atEnd && bufLen - bufPos < CFFILE_size + NameBufSize) {
        std::memmove(CopyBuf, CopyBuf + bufPos, size_t(bufLen - bufPos));
        bufLen -= bufPos;
        bufPos = 0;
        int32_t n = ReadUpTo(FolderFiles, CopyBuf + bufLen, CopyBufSize - bufLen);
        if (n < 0) return fail();
        atEnd = n < CopyBufSize - bufLen;
        bufLen += n;
      }
      if (bufPos == bufLen) break;
      int32_t avail = bufLen - bufPos;
      const uint8_t* p = CopyBuf + bufPos;
      int32_t len = 0;
      while (CFFILE_size + len < avail && len <= MaxNameLength && p[CFFILE_size + len] != 0) ++len;
      if (CFFILE_size + len >= avail || len > MaxNameLength) {
        fail();
        return Fail(FciErrTempFile);
      }
      ++len; // the terminator
      std::memcpy(rec, p, size_t(CFFILE_size + len));
      bufPos += CFFILE_size + len;
      const char* name = reinterpret_cast<const char*>(rec + CFFILE_size);
      uint16_t index = Get16(rec + CFFILE_iFolder);
      uint32_t size = Get32(rec + CFFILE_cbFile);
      int64_t end = int64_t(Get32(rec + CFFILE_uoffFolderStart)) + size;
      bool continued = index == ifoldCONTINUED_FROM_PREV || index == ifoldCONTINUED_PREV_AND_NEXT;
      if (FilePlaced && FilePlaced(&Cur, name, int32_t(size), continued, Context) == -1) {
        fail();
        return Fail(FciErrUserAbort);
      }
      if (!continued) index = FolderIndex;
      if (end > Base + here)
        index = continued ? ifoldCONTINUED_PREV_AND_NEXT : ifoldCONTINUED_TO_NEXT;
      Put16(rec + CFFILE_iFolder, index);
      if (FileCount >= 0xFFFF) {
        fail();
        return Fail(FciErrFormatLimit);
      }
      if (!WriteTemp(CabFiles, rec, CFFILE_size + len)) return fail();
      ++FileCount;
      if (index == ifoldCONTINUED_TO_NEXT || index == ifoldCONTINUED_PREV_AND_NEXT) {
        Put16(rec + CFFILE_iFolder, ifoldCONTINUED_FROM_PREV);
        if (!WriteTemp(leftFiles, rec, CFFILE_size + len)) return fail();
      }
    }
    Base += here;

    bool ok = RemoveTemp(FolderFiles);
    FolderFiles = leftFiles;
    return ok;
  }
};

// ============================================================================

TFciHandle FciCreate(TCabError* Error, TFciFilePlaced FilePlaced, TFciAlloc Alloc, TFciFree Free,
                     TFciOpen Open, TFciRead Read, TFciWrite Write, TFciClose Close, TFciSeek Seek,
                     TFciDelete Delete, TFciTempName TempName, const TCabParams* Params,
                     void* Context) {
  auto fail = [&](int32_t Code) -> TFciHandle {
    if (Error) {
      Error->Code = Code;
      Error->Type = 0;
      Error->Flag = 1;
    }
    return nullptr;
  };
  if (!Alloc || !Free || !Open || !Read || !Write || !Close || !Seek || !Delete || !TempName ||
      !Params)
    return fail(FciErrAllocFail);
  if (Params->HeaderReserve > uint32_t(MaxHeaderReserve) || Params->FolderReserve > 255 ||
      Params->DataReserve > 255)
    return fail(FciErrFormatLimit);
  void* mem = Alloc(uint32_t(sizeof(TFciWriter)));
  if (!mem) return fail(FciErrAllocFail);
  auto* w = new (mem) TFciWriter{};
  w->Error = Error;
  w->FilePlaced = FilePlaced;
  w->Alloc = Alloc;
  w->Free = Free;
  w->Open = Open;
  w->Read = Read;
  w->Write = Write;
  w->Close = Close;
  w->Seek = Seek;
  w->Delete = Delete;
  w->TempName = TempName;
  w->Context = Context;
  for (TTempFile* t : {&w->FolderData, &w->FolderFiles, &w->CabData, &w->CabFiles, &w->CabFolders})
    t->Handle = CabInvalidHandle;

  w->DataHeaderSize = int32_t(CFDATA_size + Params->DataReserve);
  w->Type = tcompBAD;
  w->RestCb = -1;
  w->Cur = *Params;
  w->Cur.SizeLimit = TFciWriter::Limit(Params->SizeLimit);
  w->DiskLimit = w->Cur.SizeLimit;
  w->SetId = Params->SetId;
  w->HeaderReserve = Params->HeaderReserve;
  w->FolderReserve = Params->FolderReserve;
  w->DataReserve = Params->DataReserve;
  w->ReserveAreaSize = (Params->HeaderReserve || Params->FolderReserve || Params->DataReserve)
                           ? int32_t(Params->HeaderReserve) + CFHEADER_reserveFields
                           : 0;
  w->HeaderSize = CFHEADER_size + w->ReserveAreaSize;
  w->FolderEntrySize = int32_t(CFFOLDER_size + Params->FolderReserve);

  try {
    w->CopyBuf = static_cast<uint8_t*>(Alloc(CopyBufSize));
    TTempFile* folder[] = {&w->FolderData, &w->FolderFiles};
    TTempFile* cabinet[] = {&w->CabData, &w->CabFiles, &w->CabFolders};
    if (!w->CopyBuf) {
      w->Fail(FciErrAllocFail);
    } else if (w->MakeTemps(folder, 2)) {
      if (w->MakeTemps(cabinet, 3)) return w;
      for (TTempFile* t : folder) w->RemoveTemp(*t);
    }
  } catch (...) {
    for (TTempFile* t :
         {&w->FolderData, &w->FolderFiles, &w->CabData, &w->CabFiles, &w->CabFolders})
      w->RemoveTemp(*t);
    if (w->CopyBuf) Free(w->CopyBuf);
    Free(w);
    throw;
  }
  if (w->CopyBuf) Free(w->CopyBuf);
  Free(w);
  return nullptr;
}

int32_t FciAddFile(TFciHandle Handle, const char* Source, const char* EntryName, bool Execute,
                   TFciNextCabinet NextCabinet, TFciStatus Status, TFciOpenInfo OpenInfo,
                   uint16_t CompressionType) {
  if (!Handle || !Source || !EntryName || !OpenInfo) return 0;
  TFciWriter& w = *Handle;
  w.NextCabinet = NextCabinet;
  w.Status = Status;
  size_t nameLen = strnlen(EntryName, MaxNameLength + 1);
  if (nameLen == 0 || nameLen > size_t(MaxNameLength)) return w.Fail(FciErrFormatLimit);
  if (CompressionType != w.Type && !w.SetType(CompressionType)) return 0;
  if (w.Type == tcompBAD) return w.Fail(FciErrBadCompression);

  uint16_t date = 0, time = 0, attribs = 0;
  int32_t err = 0;
  TCabHandle src = OpenInfo(Source, &date, &time, &attribs, &err, w.Context);
  if (src == CabInvalidHandle) return w.Fail(FciErrOpenSource, err);
  if (Execute) attribs |= _A_EXEC;
  const int64_t offset = w.FolderUncomp;
  try {
    for (;;) {
      int32_t n = w.Read(src, w.In + w.Fill, w.InSize - w.Fill, &err, w.Context);
      if (n < 0 || n > w.InSize - w.Fill) {
        w.Close(src, &err, w.Context);
        return w.Fail(FciErrReadSource, err);
      }
      if (n == 0) break;
      w.FolderUncomp += n;
      w.Fill += n;
      if (w.FolderUncomp > MaxFolderBytes || w.FolderUncomp - offset >= MaxCabinetBytes) {
        w.Close(src, &err, w.Context);
        return w.Fail(FciErrFormatLimit);
      }
      if (w.Fill < w.InSize) continue;
      bool ok;
      if (!w.Streaming) {
        ok = w.MakeDataBlock();
      } else {
        ok = w.CompressChunk() && w.CallStatus(FciStatusFile, 0, w.Fill);
        w.Fill = 0;
      }
      if (!ok) {
        w.Close(src, &err, w.Context);
        return 0;
      }
    }
  } catch (...) {
    w.Close(src, &err, w.Context);
    throw;
  }
  w.Close(src, &err, w.Context);

  uint8_t rec[CFFILE_size + NameBufSize] = {};
  Put32(rec + CFFILE_cbFile, uint32_t(w.FolderUncomp - offset));
  Put32(rec + CFFILE_uoffFolderStart, uint32_t(offset));
  Put16(rec + CFFILE_iFolder, 0);
  Put16(rec + CFFILE_date, date);
  Put16(rec + CFFILE_time, time);
  Put16(rec + CFFILE_attribs, attribs);
  std::memcpy(rec + CFFILE_size, EntryName, nameLen);
  if (!w.WriteTemp(w.FolderFiles, rec, int32_t(CFFILE_size + nameLen + 1))) return 0;

  const int64_t estimate = w.FolderFiles.Size + w.HeaderSize + w.CabFiles.Size + w.FolderEntrySize +
                           w.CabFolders.Size + w.CabData.Size + w.FolderData.Size + w.LastOutput;
  if (w.FolderData.Size + w.LastOutput > int64_t(w.Cur.FolderThreshold) ||
      estimate > int64_t(w.Cur.SizeLimit))
    return w.FolderFlush(false, nullptr) ? 1 : 0;
  return 1;
}

int32_t FciFlushCabinet(TFciHandle Handle, bool AskForNext, TFciNextCabinet NextCabinet,
                        TFciStatus Status) {
  if (!Handle) return 0;
  TFciWriter& w = *Handle;
  w.NextCabinet = NextCabinet;
  w.Status = Status;
  bool wrote = false;
  if (!w.FolderFlush(AskForNext, &wrote)) return 0;
  if (AskForNext) return wrote || w.CloseCabinetNow() ? 1 : 0;
  int64_t charged = 0;
  if (!w.WriteCabinet(w.CabFiles.Size + w.CabData.Size, charged)) return 0;
  w.Cur.SizeLimit = uint32_t(w.Cur.SizeLimit > charged ? w.Cur.SizeLimit - charged : 0);
  return 1;
}

int32_t FciFlushFolder(TFciHandle Handle, TFciNextCabinet NextCabinet, TFciStatus Status) {
  if (!Handle) return 0;
  Handle->NextCabinet = NextCabinet;
  Handle->Status = Status;
  return Handle->FolderFlush(false, nullptr) ? 1 : 0;
}

int32_t FciDestroy(TFciHandle Handle) {
  if (!Handle) return 0;
  TFciWriter& w = *Handle;
  w.FreeCodec(); // pending data are dropped
  bool ok = true;
  for (TTempFile* t : {&w.FolderData, &w.FolderFiles, &w.CabData, &w.CabFiles, &w.CabFolders})
    ok = w.RemoveTemp(*t) && ok;
  if (w.CopyBuf) w.Free(w.CopyBuf);
  TFciFree freeProc = w.Free;
  freeProc(Handle);
  return ok ? 1 : 0;
}
