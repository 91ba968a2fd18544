// The cabinet reader. It walks the file entries of a cabinet, tells its
// caller about each through the notification routine, and writes the files
// the caller accepts, decompressing their folders block by block. A file
// whose data continue in the next cabinet of a set is followed there.
//
// Nothing read from a cabinet is trusted: every count, offset, size, index
// and name is checked against the cabinet before it is used, no size read
// from it sizes an allocation, and the name of a next cabinet must be a
// plain file name in the current cabinet's folder.
#include <cstring>
#include <new>

#include "cabinet/CabCodec.h"
#include "cabinet/CabEngine.h"
#include "cabinet/CabFormat.h"

using namespace cabfmt;

namespace {

// Room for 255 characters and the terminating zero. Work is twice this size because OpenCabinet
// joins a folder and a name in it: at the longest 255 + 255 + 1 = 511 bytes, which fits in 512.
constexpr int32_t NameBufSize = 256;
// Cannot collide with a real entry size: the reserve of a folder or data header is a single byte
// of the cabinet header, so it adds at most 255.
constexpr int32_t Unknown = 0xFFFF; // reserve sizes before the first cabinet
// A folder count has 16 bits, so the highest index a cabinet can have is 65534 and this value
// matches no folder. It makes the first Extract of a walk start its folder afresh.
constexpr uint16_t NoFolder = 0xFFFF;
constexpr int32_t OpenFlags = CabOpenBinary;
// WalkName fetches names one byte at a time; without the buffer each of those bytes would cost a
// call of the caller's read routine.
constexpr int32_t ReadAhead = 4096;

// A next cabinet's name from a header: one element, no way out of the folder.
bool IsPlainFileName(const char* Name) {
  // Both kinds of slash are refused on every platform, and the colon too, so that a drive prefix
  // as in "C:x.cab" does not lead out of the folder.
  if (!Name[0] || std::strcmp(Name, ".") == 0 || std::strcmp(Name, "..") == 0) return false;
  for (const char* p = Name; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') return false;
  return true;
}

} // namespace

// Holds the whole state of one reader, so one walk at a time can use it. FdiCopy opens a cabinet
// and runs Walk, which takes file entries through PassEntry and hands accepted files to Extract.
// Extract pulls decoded blocks from NextBlock, and NextBlock may call GoNextCabinet in the middle
// of a file. That call replaces the header fields, both handles, Entry and Name, so code above it
// in the call chain must not rely on their earlier values.
struct TFdiReader {
  TCabError* Error;
  TFdiAlloc Alloc;
  TFdiFree Free;
  TFdiOpen Open;
  TFdiRead Read;
  TFdiWrite Write;
  TFdiClose Close;
  TFdiSeek Seek;
  int32_t ProcessorKind;

  // Two handles on the current cabinet: the file-entry walk (read through a
  // small read-ahead buffer) and the folder entries with the data blocks.
  TCabHandle HFiles, HData;
  uint8_t Ahead[ReadAhead];
  // HFiles itself stands at AheadBase + AheadLen, while the walk stands at AheadBase + AheadPos.
  // WalkSeek and WalkRead must keep both true, or buffered bytes would be taken for another part
  // of the file.
  int32_t AheadPos, AheadLen;
  int64_t AheadBase; // file position of Ahead[0]

  // The current cabinet.
  uint8_t Hdr[CFHEADER_size];
  int64_t FileSize;
  int64_t FirstFolderPos;
  uint16_t FolderCount, FileCount, SetId, CabIndex, Flags;
  int32_t FolderEntrySize, DataHeaderSize, HeaderReserve; // fixed by the first cabinet
  char PrevCab[NameBufSize], PrevDisk[NameBufSize], NextCab[NameBufSize], NextDisk[NameBufSize];
  char Folder[NameBufSize];
  char Work[2 * NameBufSize];

  // The current file entry.
  uint8_t Entry[CFFILE_size];
  char Name[NameBufSize];

  // The current folder and block.
  uint16_t FolderIdx;
  uint8_t FolderEntry[CFFOLDER_size + 255];
  uint32_t BlocksLeft;
  int64_t BlockOffset; // offset of the current block in the folder's stream
  int32_t BlockLen;    // its uncompressed size
  // Stays false while NextBlock is at work, so a block that fails to decode is neither counted
  // into BlockOffset nor copied from.
  bool BlockValid;
  uint8_t DataHdr[CFDATA_size + 255];

  // The decompressor.
  uint16_t CurType;
  TCabDecompressor* Dec;
  uint8_t* InBuf;
  int32_t InBufSize;
  uint8_t* OutBuf;
  int32_t OutBufSize;

  // The walk.
  int32_t FilesLeft;
  // Entries answered with 0 whose data run on into the next cabinet. Their continuation entries
  // precede the current file's there, so GoNextCabinet needs the count to know how many to pass
  // over.
  int32_t SkippedContinuations;
  // Set once this walk has crossed into a further cabinet. From then on a continued entry is a
  // file whose data are within reach, and the first entry that is not continued ends the walk.
  bool MovedOn;
  TFdiNotify Notify;
  void* Context;
  TCabHandle OutHandle;
  TFdiNotification N;

  // ---- Errors and handles ----

  bool Fail(int32_t Code, int32_t Type_ = 0) {
    // Without an error record the failure shows just in the false result, which is returned in any
    // case so that callers can write the code and leave in one statement.
    if (Error) {
      Error->Code = Code;
      Error->Type = Type_;
      Error->Flag = 1;
    }
    return false;
  }
  bool Failed() const { return Error && Error->Flag; }

  // The note of the cabinet-info and next-cabinet notifications: the next
  // cabinet's names, the cabinet folder and the set.
  void CabinetNote(const char* Cab, const char* Disk, uint16_t Set, uint16_t Index) {
    // Clears the whole record, fdie included, so GoNextCabinet has to set its error after this
    // call. The pointers lead into the reader's or the calling function's buffers and hold for the
    // notification at hand.
    std::memset(&N, 0, sizeof(N));
    N.psz1 = Cab;
    N.psz2 = Disk;
    N.psz3 = Folder;
    N.pv = Context;
    N.setID = Set;
    N.iCabinet = Index;
  }

  // Can be called twice or with one handle open, because a closed handle is marked invalid. The
  // read-ahead window goes back to 0 as well, since its bytes belong to the old cabinet.
  void CloseCabinet() {
    if (HFiles != CabInvalidHandle) Close(HFiles);
    if (HData != CabInvalidHandle) Close(HData);
    HFiles = HData = CabInvalidHandle;
    AheadPos = AheadLen = 0;
    AheadBase = 0;
  }

  // ---- Exact reads ----

  bool ReadExact(TCabHandle H, void* Buffer, int32_t Count) {
    int32_t got = 0;
    // Short reads are allowed and simply continued. A result of 0 or less ends the attempt, and
    // one larger than the request is refused because got would then run past the buffer.
    while (got < Count) {
      int32_t n = Read(H, static_cast<uint8_t*>(Buffer) + got, Count - got);
      if (n <= 0 || n > Count - got) return false;
      got += n;
    }
    return true;
  }
  bool SeekData(int64_t Pos) {
    if (Pos < 0 || Pos > FileSize) return false;
    // The casts lose nothing: Pos is at most FileSize, which came from a 32-bit seek result.
    return Seek(HData, int32_t(Pos), 0) == int32_t(Pos);
  }

  // The file-entry walk reads through Ahead.
  int64_t WalkPos() const { return AheadBase + AheadPos; }
  bool WalkSeek(int64_t Pos) {
    if (Pos < 0 || Pos > FileSize) return false;
    // A target inside the buffered window needs no seek. With AheadBase 0 and AheadLen 4096,
    // position 300 just sets AheadPos to 300; the window's end counts as inside, and the next
    // WalkRead then refills from there.
    if (Pos >= AheadBase && Pos <= AheadBase + AheadLen) {
      AheadPos = int32_t(Pos - AheadBase);
      return true;
    }
    if (Seek(HFiles, int32_t(Pos), 0) != int32_t(Pos)) return false;
    AheadBase = Pos;
    AheadPos = AheadLen = 0;
    return true;
  }
  bool WalkRead(void* Buffer, int32_t Count) {
    auto* out = static_cast<uint8_t*>(Buffer);
    while (Count > 0) {
      // The base moves by the old length before that length is cleared; in the other order WalkPos
      // would fall back by up to 4096 bytes at each refill.
      if (AheadPos == AheadLen) {
        AheadBase += AheadLen;
        AheadPos = AheadLen = 0;
        int32_t n = Read(HFiles, Ahead, ReadAhead);
        if (n <= 0 || n > ReadAhead) return false;
        AheadLen = n;
      }
      int32_t k = AheadLen - AheadPos < Count ? AheadLen - AheadPos : Count;
      std::memcpy(out, Ahead + AheadPos, size_t(k));
      AheadPos += k;
      out += k;
      Count -= k;
    }
    return true;
  }
  // A zero-terminated text of at most 255 characters.
  bool WalkName(char* Dest) {
    for (int32_t i = 0; i < NameBufSize; ++i) {
      if (!WalkRead(Dest + i, 1)) return false;
      if (Dest[i] == 0) return true;
    }
    Dest[0] = 0;
    return false;
  }

  // ---- Opening a cabinet ----

  bool OpenCabinet(const char* CabName, bool Expect, uint16_t ExpectSet, uint16_t ExpectIndex) {
    // The two parts are joined without a separator, so a folder that is not empty has to end in
    // its own.
    size_t fl = strnlen(Folder, NameBufSize - 1);
    size_t nl = strnlen(CabName, NameBufSize - 1);
    std::memcpy(Work, Folder, fl);
    std::memcpy(Work + fl, CabName, nl);
    Work[fl + nl] = 0;
    // From here on a failure may leave the handles open; both callers, FdiCopy and GoNextCabinet,
    // close them. The two handles are separate so that reading data blocks does not move the
    // file-entry walk.
    HFiles = Open(Work, OpenFlags, CabOpenPermission);
    if (HFiles == CabInvalidHandle) return Fail(FdiErrCabinetNotFound);
    HData = Open(Work, OpenFlags, CabOpenPermission);
    if (HData == CabInvalidHandle) {
      CloseCabinet();
      return Fail(FdiErrCabinetNotFound);
    }
    AheadPos = AheadLen = 0;
    AheadBase = 0;
    int32_t end = Seek(HData, 0, 2);
    if (end < 0 || Seek(HData, 0, 0) != 0) return Fail(FdiErrCorruptCabinet);
    FileSize = end;

    if (FileSize < CFHEADER_size || !WalkRead(Hdr, CFHEADER_size) ||
        std::memcmp(Hdr + CFHEADER_signature, "MSCF", 4) != 0)
      return Fail(FdiErrNotACabinet);
    // Major version in the high byte, minor in the low one: 1.3 gives 0x0103. The value found goes
    // to the caller as the error type.
    uint16_t version = uint16_t(Hdr[CFHEADER_versionMinor] | (Hdr[CFHEADER_versionMajor] << 8));
    if (version != Version) return Fail(FdiErrUnknownVersion, version);
    FolderCount = Get16(Hdr + CFHEADER_cFolders);
    FileCount = Get16(Hdr + CFHEADER_cFiles);
    Flags = Get16(Hdr + CFHEADER_flags);
    uint16_t setId = Get16(Hdr + CFHEADER_setID);
    uint16_t index = Get16(Hdr + CFHEADER_iCabinet);
    // Compared before SetId and CabIndex are replaced, so a cabinet of another set leaves the
    // reader's idea of its place in the set untouched.
    if (Expect && (setId != ExpectSet || index != ExpectIndex)) return Fail(FdiErrWrongCabinet);
    SetId = setId;
    CabIndex = index;

    int32_t headerReserve = 0, folderEntry = CFFOLDER_size, dataHeader = CFDATA_size;
    if (Flags & cfhdrRESERVE_PRESENT) {
      uint8_t r[CFHEADER_reserveFields];
      if (!WalkRead(r, CFHEADER_reserveFields)) return Fail(FdiErrNotACabinet);
      headerReserve = Get16(r);
      folderEntry += r[2];
      dataHeader += r[3];
    }
    // Later cabinets must agree with these sizes, because they set the stride through the folder
    // entries and data headers. They live as long as the reader, so a second FdiCopy on the same
    // handle is held to them too.
    if (FolderEntrySize == Unknown) {
      HeaderReserve = headerReserve;
      FolderEntrySize = folderEntry;
      DataHeaderSize = dataHeader;
    } else if (folderEntry != FolderEntrySize || dataHeader != DataHeaderSize) {
      return Fail(FdiErrReserveMismatch);
    }
    // Each cabinet's own header reserve is skipped, whatever the first one had.
    if (headerReserve && !WalkSeek(WalkPos() + headerReserve)) return Fail(FdiErrCorruptCabinet);
    // Emptied first because the names are present only under their flags; otherwise the names of
    // the previous cabinet would show through.
    PrevCab[0] = PrevDisk[0] = NextCab[0] = NextDisk[0] = 0;
    if ((Flags & cfhdrPREV_CABINET) && (!WalkName(PrevCab) || !WalkName(PrevDisk)))
      return Fail(FdiErrCorruptCabinet);
    if ((Flags & cfhdrNEXT_CABINET) && (!WalkName(NextCab) || !WalkName(NextDisk)))
      return Fail(FdiErrCorruptCabinet);
    FirstFolderPos = WalkPos();

    const int64_t coffFiles = Get32(Hdr + CFHEADER_coffFiles);
    // A file entry takes at least CFFILE_size + 1 bytes, the last one being the terminator of an
    // empty name. The 64-bit sums cannot wrap with 16-bit counts and a 32-bit offset.
    if (FirstFolderPos + int64_t(FolderCount) * FolderEntrySize > FileSize ||
        coffFiles < FirstFolderPos || coffFiles + int64_t(FileCount) * (CFFILE_size + 1) > FileSize)
      return Fail(FdiErrCorruptCabinet);
    if (!WalkSeek(coffFiles)) return Fail(FdiErrCorruptCabinet);
    FilesLeft = FileCount;

    CabinetNote(NextCab, NextDisk, SetId, CabIndex);
    if (Notify(FdiNotifyCabinetInfo, &N) == -1) return Fail(FdiErrUserAbort);
    return true;
  }

  // ---- Decompressors ----

  void EndDecompressor() {
    // Also cleans up after a SwitchType that stopped halfway, hence the tests for null. CurType is
    // reset so that the next SwitchType does not take the old type for one still set up.
    if (Dec) CabDelete(TCabAlloc{Alloc, Free}, Dec);
    Dec = nullptr;
    if (InBuf) Free(InBuf);
    if (OutBuf) Free(OutBuf);
    InBuf = OutBuf = nullptr;
    InBufSize = OutBufSize = 0;
    CurType = tcompBAD;
  }

  // An unchanged type keeps the decompressor and its buffers but also its history, which is why
  // StartFolder resets it afterwards.
  bool SwitchType(uint16_t Type) {
    if (Type == CurType && Dec) return true;
    EndDecompressor();
    uint16_t method = CompressionMethod(Type);
    if (method > tcompTYPE_LZX) return Fail(FdiErrBadCompression);
    TCabDecompressorSetup setup{};
    setup.Type = Type;
    setup.BlockSize = MaxBlockSize;
    setup.ProcessorKind = ProcessorKind;
    setup.Memory = TCabAlloc{Alloc, Free};
    // Called without a destination first: it reports whether the type is supported and fills in
    // the buffer sizes, from which InBuf and OutBuf are allocated before the decompressor itself
    // is created.
    int32_t r = CabCreateDecompressor(setup, nullptr);
    if (r == CabCodecUnsupported) return Fail(FdiErrBadCompression);
    if (r != CabCodecOk) return Fail(FdiErrMdiFail);
    InBuf = static_cast<uint8_t*>(Alloc(uint32_t(setup.CompressedSize)));
    OutBuf = static_cast<uint8_t*>(Alloc(uint32_t(setup.BlockSize)));
    if (!InBuf || !OutBuf) {
      EndDecompressor();
      return Fail(FdiErrAllocFail);
    }
    InBufSize = setup.CompressedSize;
    OutBufSize = setup.BlockSize;
    r = CabCreateDecompressor(setup, &Dec);
    if (r != CabCodecOk || !Dec) {
      EndDecompressor();
      return Fail(r == CabCodecNoMemory ? FdiErrAllocFail : FdiErrMdiFail);
    }
    CurType = Type;
    return true;
  }

  // ---- Folders and blocks ----

  bool ReadFolderEntry(uint16_t Index) {
    if (Index >= FolderCount) return Fail(FdiErrCorruptCabinet);
    if (!SeekData(FirstFolderPos + int64_t(Index) * FolderEntrySize) ||
        !ReadExact(HData, FolderEntry, FolderEntrySize))
      return Fail(FdiErrCorruptCabinet);
    // Leaves HData at the folder's first data block. ReadBlock depends on that, as it reads on
    // from wherever the handle stands.
    if (!SeekData(Get32(FolderEntry + CFFOLDER_coffCabStart))) return Fail(FdiErrCorruptCabinet);
    BlocksLeft = Get16(FolderEntry + CFFOLDER_cCFData);
    FolderIdx = Index;
    return true;
  }

  // Needed for going back as well as for changing folders: a block can depend on those before it,
  // so decoding has to begin at the folder's first block. GoNextCabinet calls ReadFolderEntry
  // instead, as its stream goes on and must keep its history.
  bool StartFolder(uint16_t Index) {
    if (!ReadFolderEntry(Index)) return false;
    if (!SwitchType(Get16(FolderEntry + CFFOLDER_typeCompress))) return false;
    if (Dec->Reset() != CabCodecOk) return Fail(FdiErrMdiFail);
    BlockOffset = 0;
    BlockLen = 0;
    BlockValid = false;
    return true;
  }

  // Reads the next data block of the current cabinet (header and bytes) and
  // appends the bytes to InBuf at At.
  bool ReadBlock(int32_t At, int32_t& Compressed, int32_t& Uncompressed) {
    if (BlocksLeft == 0) return Fail(FdiErrCorruptCabinet);
    if (!ReadExact(HData, DataHdr, DataHeaderSize)) return Fail(FdiErrCorruptCabinet);
    --BlocksLeft;
    Compressed = Get16(DataHdr + CFDATA_cbData);
    Uncompressed = Get16(DataHdr + CFDATA_cbUncomp);
    // At is the number of bytes already gathered from earlier parts of a cut block, so the test
    // bounds the sum of the parts and not just this one.
    if (Compressed > InBufSize - At || !ReadExact(HData, InBuf + At, Compressed))
      return Fail(FdiErrCorruptCabinet);
    uint32_t sum = Get32(DataHdr + CFDATA_csum);
    // A stored checksum of 0 means that the block carries none. For a cut block, each part is
    // tested against its own header.
    if (sum != 0 && sum != BlockChecksum(DataHdr, DataHeaderSize, InBuf + At, Compressed))
      return Fail(FdiErrCorruptCabinet);
    return true;
  }

  bool NextBlock() {
    // The old block's length is added before anything can fail or replace BlockLen: after a first
    // block of 32768 bytes, the second one starts at offset 32768.
    if (BlockValid) BlockOffset += BlockLen;
    BlockValid = false;
    // Only the last folder of a cabinet goes on in the next one.
    if (BlocksLeft == 0 && (FolderIdx + 1 != FolderCount || !GoNextCabinet()))
      return Failed() ? false : Fail(FdiErrCorruptCabinet);
    int32_t compressed = 0, uncompressed = 0;
    if (!ReadBlock(0, compressed, uncompressed)) return false;
    int32_t have = compressed;
    // A block cut at the end of a cabinet continues with the first block of
    // the next one; the last part carries the whole block's size.
    while (uncompressed == 0) {
      // A zero size marks a part that is not the last, so it must be the final block of the
      // cabinet's last folder. A stored block of 32768 bytes may come as 20000 bytes with size 0,
      // then 12768 bytes with size 32768. Failed() keeps an error already set by GoNextCabinet
      // from being overwritten.
      if (BlocksLeft != 0 || FolderIdx + 1 != FolderCount || !GoNextCabinet())
        return Failed() ? false : Fail(FdiErrCorruptCabinet);
      if (!ReadBlock(have, compressed, uncompressed)) return false;
      have += compressed;
    }
    if (uncompressed > OutBufSize) return Fail(FdiErrCorruptCabinet);
    // MSZIP is offered the whole buffer, so a block that decodes to more than its header says
    // shows up as a mismatch. The other methods are told the exact size.
    int32_t produced = CompressionMethod(CurType) == tcompTYPE_MSZIP ? OutBufSize : uncompressed;
    if (Dec->Decompress(InBuf, have, OutBuf, produced) != CabCodecOk || produced != uncompressed)
      return Fail(FdiErrMdiFail);
    BlockLen = uncompressed;
    BlockValid = true;
    return true;
  }

  // ---- The next cabinet of a set ----

  bool PassEntry() {
    // Overwrites Entry and Name, also when GoNextCabinet calls it in the middle of an extraction.
    if (FilesLeft <= 0 || !WalkRead(Entry, CFFILE_size) || !WalkName(Name))
      return Fail(FdiErrCorruptCabinet);
    --FilesLeft;
    return true;
  }

  // Keeps asking for the next cabinet until one fits or the routine answers -1; each further
  // request carries the error of the attempt before it in fdie. On success HData stands at the
  // rest of the current stream and the walk just behind the current file's continuation entry.
  bool GoNextCabinet() {
    if (!(Flags & cfhdrNEXT_CABINET) || !NextCab[0]) return Fail(FdiErrCorruptCabinet);
    char nextCab[NameBufSize], nextDisk[NameBufSize];
    // OpenCabinet clears and refills NextCab and NextDisk, and may store a new SetId and CabIndex
    // before it fails. A retry still needs the old values, so they are copied out first.
    std::memcpy(nextCab, NextCab, sizeof(nextCab));
    std::memcpy(nextDisk, NextDisk, sizeof(nextDisk));
    const uint16_t set = SetId, index = uint16_t(CabIndex + 1), type = CurType;
    CloseCabinet();
    int32_t lastError = 0;
    for (;;) {
      CabinetNote(nextCab, nextDisk, set, index);
      N.fdie = lastError;
      if (Notify(FdiNotifyNextCabinet, &N) == -1) return Fail(FdiErrUserAbort);
      // The routine was given Folder through psz3 and may have written to it, so the terminator is
      // put back before the path is built.
      Folder[NameBufSize - 1] = 0;
      // Cleared for each attempt, so that the test of Failed() below sees this attempt's errors
      // and not those of the last one.
      if (Error) *Error = TCabError{};
      bool ok = IsPlainFileName(nextCab) ? OpenCabinet(nextCab, true, set, index)
                                         : Fail(FdiErrCabinetNotFound);
      if (ok && FolderCount == 0) ok = Fail(FdiErrCorruptCabinet);
      // The stream continues in the first folder, with the decompressor already running, so that
      // folder must have the same compression type.
      if (ok && ReadFolderEntry(0) && Get16(FolderEntry + CFFOLDER_typeCompress) != type)
        ok = Fail(FdiErrCorruptCabinet);
      if (ok && !Failed()) break;
      CloseCabinet();
      if (!Error || Error->Code == FdiErrUserAbort) return false;
      lastError = Error->Code;
    }
    // The continuation of the current file and of each continued file that
    // was skipped come first in the next cabinet's entries.
    for (int32_t i = 0; i < SkippedContinuations + 1; ++i)
      if (!PassEntry()) return false;
    SkippedContinuations = 0;
    MovedOn = true;
    return true;
  }

  // ---- Extraction ----

  bool Extract(uint32_t Size, uint32_t Offset, uint16_t Index) {
    // Size, Offset and Index come as copies because Entry may be replaced by a continuation's
    // entry before the last byte is written.
    if (Size > 0) {
      if (!MovedOn) {
        uint16_t folder = Index;
        if (Index == ifoldCONTINUED_TO_NEXT || Index == ifoldCONTINUED_PREV_AND_NEXT) {
          if (FolderCount == 0) return Fail(FdiErrCorruptCabinet);
          // Data that run on into the next cabinet can only lie in the last folder, so the marker
          // stands for that index.
          folder = uint16_t(FolderCount - 1);
        }
        if (folder >= FolderCount) return Fail(FdiErrCorruptCabinet);
        // Going forward in the same folder continues from the current block; going back restarts.
        // With blocks of 32768 bytes, after a file that ended in the block at 98304, one at offset
        // 0 starts the folder anew, while one at 99000 uses the decoded block.
        if (folder != FolderIdx || Offset < BlockOffset || !Dec) {
          if (!StartFolder(folder)) return false;
        }
      } else if (FolderIdx == NoFolder || Offset < BlockOffset || !Dec) {
        return Fail(FdiErrCorruptCabinet); // the folder's start lies in an earlier cabinet
      }
      int64_t pos = Offset;
      int64_t left = Size;
      while (left > 0) {
        // Blocks ahead of the file are decoded too and passed over, since later ones may need
        // their history. For offset 70000 the blocks at 0 and 32768 are skipped and copying starts
        // 4464 bytes into the one at 65536.
        while (!BlockValid || pos >= BlockOffset + BlockLen)
          if (!NextBlock()) return false;
        int32_t n =
            int32_t(BlockOffset + BlockLen - pos < left ? BlockOffset + BlockLen - pos : left);
        if (Write(OutHandle, OutBuf + (pos - BlockOffset), n) != n) return Fail(FdiErrTargetFile);
        pos += n;
        left -= n;
      }
    } else if (!MovedOn && Index < ifoldCONTINUED_FROM_PREV && Index >= FolderCount) {
      // An empty file opens no folder, so its index is tested here. The continuation markers are
      // the highest values and are let through.
      return Fail(FdiErrCorruptCabinet);
    }
    uint16_t attribs = Get16(Entry + CFFILE_attribs);
    std::memset(&N, 0, sizeof(N));
    N.psz1 = Name;
    N.pv = Context;
    N.hf = OutHandle;
    N.date = Get16(Entry + CFFILE_date);
    N.time = Get16(Entry + CFFILE_time);
    // The exec bit is taken out of the attributes and handed over in cb as 1 or 0.
    N.attribs = uint16_t(attribs & ~_A_EXEC);
    N.cb = (attribs & _A_EXEC) ? 1 : 0;
    N.iFolder = Index;
    TCabHandle r = Notify(FdiNotifyCloseFile, &N);
    OutHandle = 0;
    if (r == -1) return Fail(FdiErrUserAbort);
    if (r == 0) return Fail(FdiErrTargetFile);
    return true;
  }

  bool Enumerate() {
    std::memset(&N, 0, sizeof(N));
    N.cb = int32_t(WalkPos());
    N.iFolder = uint16_t(FilesLeft);
    N.setID = SetId;
    N.pv = Context;
    if (Notify(FdiNotifyEnumerate, &N) == -1) return Fail(FdiErrUserAbort);
    // The routine may answer with another position and count to move the walk. Both are taken over
    // here; the position must lie within the cabinet, and PassEntry tests the entries as it reads
    // them.
    if (N.cb != int32_t(WalkPos()) && !WalkSeek(N.cb)) return Fail(FdiErrCorruptCabinet);
    FilesLeft = N.iFolder;
    return true;
  }

  // Ends with true when the routine leaves the count at 0 or when, after a move into a further
  // cabinet, the first file that begins there is reached. GoNextCabinet renews FilesLeft, so the
  // loop simply goes on with the new cabinet's entries.
  bool Walk() {
    if (!Enumerate()) return false;
    for (;;) {
      if (FilesLeft <= 0) {
        if (!Enumerate()) return false;
        if (FilesLeft <= 0) return true;
      }
      if (!PassEntry()) return false;
      const uint32_t size = Get32(Entry + CFFILE_cbFile);
      const uint32_t offset = Get32(Entry + CFFILE_uoffFolderStart);
      const uint16_t index = Get16(Entry + CFFILE_iFolder);
      // Sizes of 2 GB and more, and files that run past the 32-bit stream.
      if (size > 0x7FFFFFFFu || uint64_t(offset) + size > 0xFFFFFFFFu)
        return Fail(FdiErrCorruptCabinet);
      const bool continued =
          index == ifoldCONTINUED_FROM_PREV || index == ifoldCONTINUED_PREV_AND_NEXT;
      if (!continued && MovedOn)
        return true; // files that begin here belong to a walk of this cabinet
      std::memset(&N, 0, sizeof(N));
      N.cb = int32_t(size);
      N.psz1 = Name;
      N.psz2 = PrevCab;
      N.psz3 = PrevDisk;
      N.pv = Context;
      N.date = Get16(Entry + CFFILE_date);
      N.time = Get16(Entry + CFFILE_time);
      N.attribs = Get16(Entry + CFFILE_attribs);
      N.iFolder = index;
      if (continued && !MovedOn) {
        if (Notify(FdiNotifyPartialFile, &N) == -1) return Fail(FdiErrUserAbort);
        // The file's first part lies in a cabinet this walk did not open, so it is reported and
        // passed over.
        continue;
      }
      TCabHandle r = Notify(FdiNotifyCopyFile, &N);
      if (r == -1) return Fail(FdiErrUserAbort);
      if (r == 0) {
        if (index == ifoldCONTINUED_TO_NEXT || index == ifoldCONTINUED_PREV_AND_NEXT)
          ++SkippedContinuations;
        continue;
      }
      OutHandle = r;
      if (!Extract(size, offset, index)) return false;
    }
  }
};

// ============================================================================

TFdiHandle FdiCreate(TFdiAlloc Alloc, TFdiFree Free, TFdiOpen Open, TFdiRead Read, TFdiWrite Write,
                     TFdiClose Close, TFdiSeek Seek, int32_t ProcessorKind, TCabError* Error) {
  if (!Alloc || !Free || !Open || !Read || !Write || !Close || !Seek) {
    if (Error) *Error = TCabError{FdiErrAllocFail, 0, 1};
    return nullptr;
  }
  void* mem = Alloc(uint32_t(sizeof(TFdiReader)));
  if (!mem) {
    if (Error) *Error = TCabError{FdiErrAllocFail, 0, 1};
    return nullptr;
  }
  auto* r = new (mem) TFdiReader{};
  r->Error = Error;
  r->Alloc = Alloc;
  r->Free = Free;
  r->Open = Open;
  r->Read = Read;
  r->Write = Write;
  r->Close = Close;
  r->Seek = Seek;
  r->ProcessorKind = ProcessorKind;
  // The zeroing above is not enough here: CloseCabinet would take a zero handle for an open one
  // and close it.
  r->HFiles = r->HData = CabInvalidHandle;
  r->FolderEntrySize = r->DataHeaderSize = r->HeaderReserve = Unknown;
  r->FolderIdx = NoFolder;
  r->CurType = tcompBAD;
  return r;
}

// Reads the header from wherever File stands, neither seeking nor closing it, and leaves the
// reader's own walk state alone.
bool FdiIsCabinet(TFdiHandle Handle, TCabHandle File, TFdiCabinetInfo* Info) {
  if (!Handle || !Info) return false;
  uint8_t h[CFHEADER_size];
  if (!Handle->ReadExact(File, h, CFHEADER_size) || std::memcmp(h, "MSCF", 4) != 0)
    return Handle->Fail(FdiErrNotACabinet);
  uint16_t version = uint16_t(h[CFHEADER_versionMinor] | (h[CFHEADER_versionMajor] << 8));
  if (version != Version) return Handle->Fail(FdiErrUnknownVersion, version);
  uint16_t flags = Get16(h + CFHEADER_flags);
  Info->CabinetSize = Get32(h + CFHEADER_cbCabinet);
  Info->FolderCount = Get16(h + CFHEADER_cFolders);
  Info->FileCount = Get16(h + CFHEADER_cFiles);
  Info->SetId = Get16(h + CFHEADER_setID);
  Info->CabinetIndex = Get16(h + CFHEADER_iCabinet);
  Info->HasReserve = flags & cfhdrRESERVE_PRESENT;
  Info->HasPrevious = flags & cfhdrPREV_CABINET;
  Info->HasNext = flags & cfhdrNEXT_CABINET;
  return true;
}

// May be called repeatedly on one reader. The walk state is reset here, while the decompressor,
// its buffers and the reserve sizes carry over to the next call.
bool FdiCopy(TFdiHandle Handle, const char* CabinetName, const char* CabinetFolder,
             int32_t /*Flags*/, TFdiNotify Notify, void* /*Decrypt*/, void* Context) {
  if (!Handle || !CabinetName || !Notify) return false;
  TFdiReader& r = *Handle;
  r.Notify = Notify;
  r.Context = Context;
  r.MovedOn = false;
  r.SkippedContinuations = 0;
  r.FolderIdx = NoFolder;
  r.BlockOffset = 0;
  r.BlockLen = 0;
  r.BlockValid = false;
  r.OutHandle = 0;
  std::memset(r.Folder, 0, sizeof(r.Folder));
  if (CabinetFolder) std::memcpy(r.Folder, CabinetFolder, strnlen(CabinetFolder, NameBufSize - 1));
  bool ok;
  // The caller's routines may throw; the cabinet handles are closed before the exception goes on.
  try {
    ok = r.OpenCabinet(CabinetName, false, 0, 0) && r.Walk();
  } catch (...) {
    r.CloseCabinet();
    throw;
  }
  r.CloseCabinet();
  r.FolderIdx = NoFolder;
  return ok;
}

int32_t FdiDestroy(TFdiHandle Handle) {
  if (!Handle) return 0;
  Handle->EndDecompressor();
  Handle->CloseCabinet();
  // Copied out first because the pointer is stored in the very memory it releases.
  TFdiFree freeProc = Handle->Free;
  freeProc(Handle);
  return 1;
}
