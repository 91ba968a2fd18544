// What a cabinet's own tables prove of the entries the package check
// extracts. A cabinet keeps no checksum of a whole file: a record moved to
// other bytes of its folder still extracts a file of the right size. What
// the tables do prove is the layout the writer gives them: in each folder
// the records follow each other from the folder's start, in order, and end
// within the folder's data. Everything here is read from outside: every
// count, offset and name is checked against the source's bytes.
#include <cstring>

#include "cabinet/CabFormat.h"
#include "runtime/RuntimeCore.h"
#include "text/Strut.h"

using namespace cabfmt;

namespace {

constexpr int32_t ChunkSize = 65536;
constexpr int32_t MaxParts = 0xFFFF; // cabinet numbers of one set

// Reads a source front to back through a buffer.
class TCursor {
public:
  TCursor(const TCabSource& Source, int64_t Pos) : S_(Source), Pos_(Pos) {}

  int64_t Pos() const { return Pos_ + At_; }
  bool Skip(int64_t Count) {
    const int64_t to = Pos() + Count;
    if (Count < 0 || to > S_.Size) return false;
    Pos_ = to;
    At_ = Have_ = 0;
    return true;
  }
  bool Read(void* Out, int32_t Count) {
    auto* o = static_cast<uint8_t*>(Out);
    while (Count > 0) {
      if (At_ == Have_ && !Fill()) return false;
      const int32_t n = Have_ - At_ < Count ? Have_ - At_ : Count;
      std::memcpy(o, Buf_ + At_, size_t(n));
      At_ += n;
      o += n;
      Count -= n;
    }
    return true;
  }
  // A zero-terminated name of at most 255 characters.
  bool Name(Str& Name) {
    char text[MaxNameLength + 1];
    for (int32_t i = 0; i <= MaxNameLength; ++i) {
      if (!Read(text + i, 1)) return false;
      if (text[i] == 0) {
        Name = Str(text, i);
        return true;
      }
    }
    return false;
  }

private:
  bool Fill() {
    Pos_ += Have_;
    At_ = Have_ = 0;
    const int64_t left = S_.Size - Pos_;
    if (left <= 0) return false;
    const int32_t n = left < ChunkSize ? int32_t(left) : ChunkSize;
    if (!S_.Read(Pos_, Buf_, n)) return false;
    Have_ = n;
    return true;
  }

  const TCabSource& S_;
  int64_t Pos_; // source position of Buf_[0]
  int32_t At_ = 0, Have_ = 0;
  uint8_t Buf_[ChunkSize];
};

bool ContinuedFromPrevious(uint16_t Folder) {
  return Folder == ifoldCONTINUED_FROM_PREV || Folder == ifoldCONTINUED_PREV_AND_NEXT;
}

// The folder a record that begins in this cabinet lies in; -1 for none.
int32_t FolderOf(const TCabTables& T, uint16_t Folder) {
  const int32_t count = int32_t(T.Folders.size());
  if (Folder == ifoldCONTINUED_TO_NEXT) return count - 1;
  return Folder < count ? Folder : -1;
}

// The cabinet's last folder goes on in the next cabinet.
bool ContinuesInNext(const TCabTables& T) {
  for (const TCabRecord& r : T.Records)
    if (r.Folder == ifoldCONTINUED_TO_NEXT || r.Folder == ifoldCONTINUED_PREV_AND_NEXT) return true;
  return false;
}

} // namespace

TCabSource MemoryCabSource(const uint8_t* Data, int64_t Size) {
  TCabSource s;
  s.Size = Data && Size > 0 ? Size : 0;
  s.Read = [Data, Size = s.Size](int64_t Offset, void* Buffer, int32_t Count) {
    if (Offset < 0 || Count < 0 || Offset > Size || Count > Size - Offset) return false;
    if (Count) std::memcpy(Buffer, Data + Offset, size_t(Count));
    return true;
  };
  return s;
}

bool ReadCabinetTables(const TCabSource& Source, TCabTables& Tables) {
  Tables = TCabTables();
  if (!Source.Read || Source.Size < CFHEADER_size) return false;
  auto cursor = std::make_unique<TCursor>(Source, 0);
  TCursor& c = *cursor;
  uint8_t h[CFHEADER_size];
  if (!c.Read(h, CFHEADER_size) || std::memcmp(h + CFHEADER_signature, "MSCF", 4) != 0 ||
      uint16_t(h[CFHEADER_versionMinor] | h[CFHEADER_versionMajor] << 8) != Version)
    return false;
  const uint16_t folders = Get16(h + CFHEADER_cFolders), files = Get16(h + CFHEADER_cFiles),
                 flags = Get16(h + CFHEADER_flags);
  Tables.SetId = Get16(h + CFHEADER_setID);
  Tables.Index = Get16(h + CFHEADER_iCabinet);
  int32_t folderEntry = CFFOLDER_size;
  if (flags & cfhdrRESERVE_PRESENT) {
    uint8_t r[CFHEADER_reserveFields];
    if (!c.Read(r, CFHEADER_reserveFields) || !c.Skip(Get16(r))) return false;
    folderEntry += r[2];
    Tables.DataHeaderSize += r[3];
  }
  Str disk;
  if ((flags & cfhdrPREV_CABINET) && (!c.Name(disk) || !c.Name(disk))) return false;
  if ((flags & cfhdrNEXT_CABINET) && (!c.Name(Tables.NextName) || !c.Name(disk))) return false;

  const int64_t firstFolder = c.Pos();
  if (firstFolder + int64_t(folders) * folderEntry > Source.Size) return false;
  Tables.Folders.resize(folders);
  for (TCabFolder& f : Tables.Folders) {
    uint8_t e[CFFOLDER_size];
    if (!c.Read(e, CFFOLDER_size) || !c.Skip(folderEntry - CFFOLDER_size)) return false;
    f.DataOffset = Get32(e + CFFOLDER_coffCabStart);
    f.Blocks = Get16(e + CFFOLDER_cCFData);
  }

  const int64_t firstFile = Get32(h + CFHEADER_coffFiles);
  if (firstFile < firstFolder || firstFile + int64_t(files) * (CFFILE_size + 1) > Source.Size)
    return false;
  cursor = std::make_unique<TCursor>(Source, firstFile);
  Tables.Records.resize(files);
  std::vector<int64_t> expected(folders, 0);
  for (TCabRecord& r : Tables.Records) {
    uint8_t e[CFFILE_size];
    if (!cursor->Read(e, CFFILE_size) || !cursor->Name(r.Name)) return false;
    r.Size = Get32(e + CFFILE_cbFile);
    r.Offset = Get32(e + CFFILE_uoffFolderStart);
    r.Folder = Get16(e + CFFILE_iFolder);
    // Continued records began in an earlier cabinet, whose part of the
    // folder is not here; every other record must follow its folder's
    // records before it, and the next one is expected behind it as if it
    // were in place, so that one moved record is the only one named.
    const int32_t f = ContinuedFromPrevious(r.Folder) ? -1 : FolderOf(Tables, r.Folder);
    if (f < 0) continue;
    r.InPlace = r.Offset == expected[size_t(f)];
    expected[size_t(f)] += r.Size;
  }
  return true;
}

int64_t CabinetFolderBytes(const TCabSource& Source, const TCabTables& Tables, uint16_t Folder,
                           bool* BadChecksum) {
  if (Folder >= Tables.Folders.size() || !Source.Read) return -1;
  const TCabFolder& f = Tables.Folders[Folder];
  const int32_t header = Tables.DataHeaderSize;
  std::vector<uint8_t> data;
  int64_t pos = f.DataOffset, bytes = 0;
  for (uint32_t i = 0; i < f.Blocks; ++i) {
    uint8_t h[CFDATA_size + 255];
    if (pos + header > Source.Size || !Source.Read(pos, h, header)) return -1;
    const int32_t cb = Get16(h + CFDATA_cbData);
    if (pos + header + cb > Source.Size) return -1;
    const uint32_t sum = Get32(h + CFDATA_csum);
    if (BadChecksum && sum != 0) {
      data.resize(size_t(cb));
      if (cb && !Source.Read(pos + header, data.data(), cb)) return -1;
      if (BlockChecksum(h, header, data.data(), cb) != sum) {
        *BadChecksum = true;
        return -1;
      }
    }
    bytes += Get16(h + CFDATA_cbUncomp);
    pos += header + cb;
  }
  return bytes;
}

TEntryPlace PlaceOfEntry(const TCabPart& First, const Str& Name, const TNextCabPart& Next,
                         bool* BadChecksum) {
  const TCabTables& t = First.Tables;
  const TCabRecord* r = nullptr;
  for (const TCabRecord& x : t.Records)
    if (!ContinuedFromPrevious(x.Folder) && SameStr(x.Name, Name)) {
      r = &x;
      break;
    }
  if (!r) return TEntryPlace::Missing;
  const int32_t f = FolderOf(t, r->Folder);
  if (f < 0 || !r->InPlace) return TEntryPlace::Misplaced;

  const int64_t end = int64_t(r->Offset) + r->Size;
  int64_t bytes = CabinetFolderBytes(First.Source, t, uint16_t(f), BadChecksum);
  if (bytes < 0) return TEntryPlace::Damaged;
  // Only the last folder goes on, in folder 0 of the cabinets after it,
  // each the next of its set.
  bool goesOn = f + 1 == int32_t(t.Folders.size()) && ContinuesInNext(t);
  TCabPart parts[2];
  const TCabPart* current = &First;
  for (int32_t n = 0; end > bytes && goesOn; ++n) {
    TCabPart& next = parts[n & 1];
    if (n >= MaxParts || !Next || !Next(*current, next) || next.Tables.SetId != t.SetId ||
        next.Tables.Index != uint16_t(current->Tables.Index + 1) || next.Tables.Folders.empty())
      return TEntryPlace::SetIncomplete;
    const int64_t more = CabinetFolderBytes(next.Source, next.Tables, 0, BadChecksum);
    if (more < 0) return TEntryPlace::Damaged;
    bytes += more;
    goesOn = next.Tables.Folders.size() == 1 && ContinuesInNext(next.Tables);
    current = &next;
  }
  return end > bytes ? TEntryPlace::Misplaced : TEntryPlace::Sound;
}
