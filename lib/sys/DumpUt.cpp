// Executable image reader over a byte range: headers, section look-up,
// resource walks (PE and NE), imports, exports and string tables.
#include "sys/DumpUt.h"

#include "sys/SysUtCore.h"

#include <cstring>
#include <string>

namespace {

// Assembles the value from single bytes, so p may have any alignment and the host's byte order
// does not matter. It tests no bounds: the range has to be established first, usually with Avail.
uint16_t U16(const uint8_t* p) noexcept {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) noexcept {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // shifted by 24 would run into the sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Need bytes at Off lie inside the image.
bool Avail(const TImageHeaders& h, uint64_t off, uint64_t need) noexcept {
  // Subtracting after the first test keeps a huge off or need from wrapping round, as off + need
  // could. A need of 0 at off == Size passes, so a position just past the last byte is accepted.
  return off <= h.Size && need <= h.Size - off;
}

uint64_t OffsetOf(const TImageHeaders& h, const uint8_t* p) noexcept {
  return static_cast<uint64_t>(p - h.Base);
}

constexpr uint32_t SectionHeaderSize = 40;

// The file offset of an RVA and the bytes readable from there to the end of
// its section's raw data (cut at the end of the image).
bool RvaSpan(const TImageHeaders& h, uint32_t rva, uint64_t& off, uint64_t& avail) noexcept {
  // Sections are searched by raw size, so an RVA in the part of a section that has no bytes in the
  // file is not found. With va 0x1000, raw 0x200 and ptr 0x400 in a large enough image, RVA 0x1010
  // gives off 0x410 and avail 0x1F0.
  if (h.Kind != ImagePE || !h.SectionTable) return false;
  auto test = [&](int32_t i) {
    const uint8_t* s = h.SectionTable + uint64_t(i) * SectionHeaderSize;
    uint32_t va = U32(s + 12), raw = U32(s + 16), ptr = U32(s + 20);
    if (rva < va || rva - va >= raw) return false;
    uint64_t o = uint64_t(ptr) + (rva - va);
    if (o >= h.Size) return false;
    uint64_t end = uint64_t(ptr) + raw;
    if (end > h.Size) end = h.Size;
    off = o;
    avail = end - o;
    return true;
  };
  // Tries the section of the previous hit first, since look-ups tend to come in runs within one
  // section. LastSection is therefore updated even through a const reference.
  if (h.LastSection >= 0 && h.LastSection < h.NumberOfSections && test(h.LastSection)) return true;
  for (int32_t i = 0; i < h.NumberOfSections; ++i)
    if (i != h.LastSection && test(i)) {
      h.LastSection = i;
      return true;
    }
  return false;
}

// A zero-terminated text at an RVA; false when it does not end inside its section.
bool ReadRvaText(const TImageHeaders& h, uint32_t rva, Str& text) {
  uint64_t off, avail;
  if (!RvaSpan(h, rva, off, avail)) return false;
  const void* z = std::memchr(h.Base + off, 0, static_cast<size_t>(avail));
  if (!z) return false;
  text = Str(h.Base + off, static_cast<int32_t>(static_cast<const uint8_t*>(z) - (h.Base + off)));
  return true;
}

// A text with a length byte at a file offset.
bool ReadShortText(const TImageHeaders& h, uint64_t off, Str& text, uint64_t* next = nullptr) {
  if (!Avail(h, off, 1)) return false;
  uint8_t len = h.Base[off];
  if (!Avail(h, off + 1, len)) return false;
  text = Str(h.Base + off + 1, len);
  // The position after the text can equal the image size, so whoever reads on from it has to test
  // the range again.
  if (next) *next = off + 1 + len;
  return true;
}

// Data directory Index of a PE image (0 exports, 1 imports, 2 resources).
bool DataDirectory(const TImageHeaders& h, uint32_t index, uint32_t& rva, uint32_t& size) {
  if (h.Kind != ImagePE || !h.OptionalHeader || !h.FileHeader) return false;
  uint64_t opt = OffsetOf(h, h.OptionalHeader);
  uint32_t optSize = U16(h.FileHeader + 16);
  if (!Avail(h, opt, 2)) return false;
  uint16_t magic = U16(h.OptionalHeader);
  uint32_t countAt, dirsAt;
  if (magic == 0x10B) {
    // The directory count and the directories sit 16 bytes later in PE32+ than in PE32, because
    // some of the fields before them are 64 bits wide.
    countAt = 92;
    dirsAt = 96;
  } else if (magic == 0x20B) {
    countAt = 108;
    dirsAt = 112;
  } else {
    return false;
  }
  uint64_t entry = dirsAt + uint64_t(index) * 8;
  // The entry must end inside both the declared optional header and the image. Index 2 in PE32
  // starts at 96 + 16 = 112, so 120 bytes are needed. The count field lies before the entries, so
  // this test also covers the read of it below.
  if (entry + 8 > optSize || !Avail(h, opt, entry + 8)) return false;
  if (index >= U32(h.OptionalHeader + countAt)) return false;
  rva = U32(h.OptionalHeader + entry);
  size = U32(h.OptionalHeader + entry + 4);
  return rva != 0;
}

// Folds only A to Z, so the result does not depend on a locale and bytes above 127 must be equal.
bool SameTextAscii(const Str& a, const Str& b) noexcept {
  if (a.Length() != b.Length()) return false;
  for (int32_t i = 0; i < a.Length(); ++i) {
    uint8_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<uint8_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<uint8_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// UTF-16 little-endian units at P (no alignment assumed) to the ANSI code page.
void WideBytesToAnsi(const uint8_t* p, uint32_t units, Str& text) {
  // The units are copied first because p can be an odd address, while the converter takes a
  // char16_t pointer.
  std::u16string w(units, u'\0');
  for (uint32_t i = 0; i < units; ++i) w[i] = static_cast<char16_t>(U16(p + 2 * i));
  if (units == 0) {
    text = Str();
    return;
  }
  WideToAnsiStr(w.data(), static_cast<int32_t>(units), text);
}

// ---- PE resource tree ----

// A damaged tree can point many entries at one subdirectory; the walk gives
// up after this many entries instead of multiplying them.
constexpr int64_t ResourceEntryBudget = int64_t(1) << 20;

// State shared by all levels of one walk. Offsets stored in the tree count from Root and are
// tested against Avail. The one Info is filled in step by step on the way down and handed to Proc
// at each leaf.
struct PeWalk {
  const TImageHeaders& H;
  uint64_t Root;  // file offset of the tree
  uint64_t Avail; // bytes from Root to the end of the image
  TResourceProc Proc;
  void* User;
  TResourceInfo Info;
  int64_t Budget = ResourceEntryBudget;
};

// The name is a 16-bit unit count followed by that many UTF-16 units: a count of 5 needs 2 + 10
// bytes from off.
bool ReadResName(PeWalk& w, uint32_t off, Str& name) {
  if (uint64_t(off) + 2 > w.Avail) return false;
  uint32_t len = U16(w.H.Base + w.Root + off);
  if (uint64_t(off) + 2 + 2 * uint64_t(len) > w.Avail) return false;
  WideBytesToAnsi(w.H.Base + w.Root + off + 2, len, name);
  return true;
}

// Level 0 holds types, 1 names and 2 languages. False ends the whole walk through every level,
// whether for damage, a spent budget or a Proc that wants no more; true lets the parent go on with
// its next entry.
bool WalkPeDir(PeWalk& w, uint32_t dirOff, int level) {
  if (level > 2) return true; // deeper than type, name and language: not ours
  if (uint64_t(dirOff) + 16 > w.Avail) return false;
  const uint8_t* dir = w.H.Base + w.Root + dirOff;
  // Named and numbered entries are counted separately and lie one after the other. The sum is 32
  // bits wide, as two 16-bit counts can reach 131070.
  uint32_t total = uint32_t(U16(dir + 12)) + U16(dir + 14);
  for (uint32_t k = 0; k < total; ++k) {
    if (--w.Budget < 0) return false;
    uint64_t eo = uint64_t(dirOff) + 16 + uint64_t(k) * 8;
    if (eo + 8 > w.Avail) return false;
    const uint8_t* e = w.H.Base + w.Root + eo;
    uint32_t v1 = U32(e), v2 = U32(e + 4);
    TResourceId id;
    // The high bit of the first word marks an offset to a name; without it the word is the number
    // itself.
    if (v1 & 0x80000000u) {
      if (!ReadResName(w, v1 & 0x7FFFFFFFu, id.Name)) return false;
    } else {
      id.Id = static_cast<int32_t>(v1);
    }
    if (level == 0) {
      // A new type clears the name and language of the previous one, but Count must survive
      // because MatchResource numbers its candidates with it across the walk.
      int32_t count = w.Info.Count;
      w.Info = TResourceInfo();
      w.Info.Count = count;
      w.Info.Type = id;
    } else if (level == 1) {
      w.Info.Name = id;
      w.Info.LangId = 0;
    } else {
      w.Info.LangId = static_cast<uint16_t>(id.Id);
    }
    // The high bit of the second word marks a subdirectory; otherwise the word is the offset of a
    // data entry.
    if (v2 & 0x80000000u) {
      if (!WalkPeDir(w, v2 & 0x7FFFFFFFu, level + 1)) return false;
      continue;
    }
    // A leaf: its data entry must be readable, else it is skipped.
    if (uint64_t(v2) + 16 > w.Avail) continue;
    const uint8_t* d = w.H.Base + w.Root + v2;
    uint32_t rva = U32(d), size = U32(d + 4);
    w.Info.DataSize = size;
    w.Info.Data = nullptr;
    w.Info.DataPos = 0;
    uint64_t off, avail;
    // The data entry holds an RVA, not an offset from Root, so it goes through the section table.
    // Data that does not fit its section is still reported, with its size but a null Data.
    if (RvaSpan(w.H, rva, off, avail) && size <= avail) {
      w.Info.Data = w.H.Base + off;
      w.Info.DataPos = static_cast<uint32_t>(off);
    }
    if (!w.Proc(w.H, w.Info, w.User)) return false;
  }
  return true;
}

// ---- NE resource table ----

bool NeId(const TImageHeaders& h, uint64_t table, uint16_t raw, TResourceId& id) {
  id = TResourceId();
  // The high bit means the reverse of the PE tree: set, it marks a number (0x8006 is 6); clear,
  // the value is an offset from the table start to a text with a length byte.
  if (raw & 0x8000) {
    id.Id = raw & 0x7FFF;
    return true;
  }
  return ReadShortText(h, table + raw, id.Name);
}

void WalkNe(const TImageHeaders& h, TResourceProc proc, void* user) {
  if (!h.Behind) return;
  uint64_t table = OffsetOf(h, h.Behind);
  if (!Avail(h, table, 2)) return;
  // Positions and sizes in the table count units of this many bytes: a shift of 4 makes the unit
  // 16, so a stored position of 0x20 is byte 512. The mask keeps the shift within 31.
  uint64_t unit = uint64_t(1) << (U16(h.Base + table) & 31);
  uint64_t pos = table + 2;
  TResourceInfo info;
  while (Avail(h, pos, 2)) {
    uint16_t typeId = U16(h.Base + pos);
    // A type of 0 ends the table. Each other type block has an 8-byte head followed by count
    // records of 12 bytes.
    if (typeId == 0 || !Avail(h, pos, 8)) return;
    uint16_t count = U16(h.Base + pos + 2);
    TResourceId type;
    bool typeOk = NeId(h, table, typeId, type);
    int32_t seen = info.Count;
    info = TResourceInfo();
    info.Count = seen;
    info.Type = type;
    pos += 8;
    for (uint32_t i = 0; i < count; ++i, pos += 12) {
      if (!Avail(h, pos, 12)) return;
      const uint8_t* r = h.Base + pos;
      uint64_t dataPos = U16(r) * unit, dataSize = U16(r + 2) * unit;
      // Records of an unreadable type are still stepped over, since the next type block begins
      // right behind them.
      if (!typeOk || !NeId(h, table, U16(r + 6), info.Name)) continue;
      info.LangId = 0;
      // A 16-bit value times the unit can exceed 32 bits. The size is capped and the position set
      // to 0 then, while Data is decided by the full 64-bit values and becomes null when they
      // leave the image.
      info.DataSize = dataSize > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(dataSize);
      info.DataPos = dataPos > UINT32_MAX ? 0 : static_cast<uint32_t>(dataPos);
      info.Data = Avail(h, dataPos, dataSize) ? h.Base + dataPos : nullptr;
      if (!proc(h, info, user)) return;
    }
  }
}

void WalkResources(const TImageHeaders& h, TResourceProc proc, void* user) {
  if (h.Kind == ImageNE) {
    WalkNe(h, proc, user);
    return;
  }
  if (!h.ResourceDir) return;
  // ResourceDirSize reaches to the end of the image, so names and data entries anywhere behind the
  // root can be read. The result of the walk is dropped: callers learn of resources through proc
  // alone.
  PeWalk w{h, OffsetOf(h, h.ResourceDir), h.ResourceDirSize, proc, user, TResourceInfo()};
  WalkPeDir(w, 0, 0);
}

struct FindState {
  TResourceToFind& Find;
  TResourceInfo& Result;
};

// Returns true to go on and false at the first match. The counter lives in the walker's own info,
// so an increment here is seen at the next call; resources of another type are not counted.
bool MatchResource(const TImageHeaders&, TResourceInfo& info, void* user) {
  auto& s = *static_cast<FindState*>(user);
  const TResourceToFind& f = s.Find;
  if (f.Type.Id != 0 && f.Type.Id != info.Type.Id) return true;
  if (!f.Type.Name.Empty() && !SameTextAscii(f.Type.Name, info.Type.Name)) return true;
  bool name;
  // A negative Id asks for a resource by its position among those of the type: -3 matches when
  // Count is 3. Widening before the negation keeps the lowest int32_t from overflowing.
  if (f.Name.Id < 0)
    name = info.Count == -int64_t(f.Name.Id);
  else
    name = (f.Name.Id == 0 || f.Name.Id == info.Name.Id) &&
           (f.Name.Name.Empty() || SameTextAscii(f.Name.Name, info.Name.Name));
  // The low 10 bits of LangId are the primary language and the upper 6 the sublanguage: 0x0407 is
  // 7 and 1. A zero Lang accepts every language, whatever SubLang says.
  bool lang = (f.Lang == 0 || f.Lang == (info.LangId & 0x3FF)) &&
              (f.Lang == 0 || f.SubLang == 0 || f.SubLang == (info.LangId >> 10));
  if (name && lang) {
    s.Find.Found = 1;
    s.Result = info;
    return false;
  }
  ++info.Count;
  return true;
}

} // namespace

// Fills Headers with pointers into Base, so the bytes must outlive it. Parts that are absent stay
// null even when ImageOk is returned, and users of them have to test for that.
int32_t OpenImageHeaders(const void* Base, uint32_t Size, TImageHeaders& Headers) {
  TImageHeaders& h = Headers;
  h = TImageHeaders();
  if (!Base || Size == 0) return ImageNoData;
  h.Base = static_cast<const uint8_t*>(Base);
  h.Size = Size;
  const uint8_t* b = h.Base;
  if (Size < 2 || b[0] != 'M' || b[1] != 'Z') return ImageNoMZ;
  if (Size < 64) return ImageBadHeader;
  // The offset of the new header is kept in 64 bits, so adding field offsets to a damaged value
  // near 4 GB cannot wrap.
  uint64_t e = U32(b + 60);
  if (!Avail(h, e, 4)) return ImageBadHeader;
  if (b[e] == 'P' && b[e + 1] == 'E' && b[e + 2] == 0 && b[e + 3] == 0) {
    if (!Avail(h, e + 4, 20)) return ImageBadHeader;
    h.Kind = ImagePE;
    h.Header = b + e;
    h.FileHeader = b + e + 4;
    // A need of 0 proves only that the pointer is not past the end; the bytes behind it must be
    // tested where they are read.
    if (Avail(h, e + 24, 0)) h.OptionalHeader = b + e + 24;
    if (Avail(h, e + 248, 0)) h.Behind = b + e + 248;
    uint32_t sections = U16(h.FileHeader + 2);
    // The section table follows the optional header at its declared size, which differs between
    // images, so no fixed offset would do.
    uint64_t table = e + 24 + U16(h.FileHeader + 16);
    if (table < Size) {
      // Cuts the count to the headers that fit, so later loops can index the table without testing
      // it. A table at 400 in a 1000-byte image leaves room for 600 / 40 = 15.
      uint64_t fit = (Size - table) / SectionHeaderSize;
      h.SectionTable = b + table;
      h.NumberOfSections = static_cast<int32_t>(sections < fit ? sections : fit);
    }
    for (int32_t i = 0; i < h.NumberOfSections; ++i) {
      const uint8_t* s = h.SectionTable + uint64_t(i) * SectionHeaderSize;
      // A section name of full length has no terminator; the ninth byte supplies one.
      char name[9] = {};
      std::memcpy(name, s, 8);
      if (SameTextAscii(Str(name), Str(".rsrc"))) {
        h.ResourceSection = s;
        break;
      }
    }
    // The tree starts where the resource directory entry says; images
    // without one have it at the start of their ".rsrc" section.
    uint32_t rva, size;
    uint64_t off, avail;
    if (DataDirectory(h, 2, rva, size) && RvaSpan(h, rva, off, avail)) {
      h.ResourceDir = b + off;
    } else if (h.ResourceSection) {
      uint64_t raw = U32(h.ResourceSection + 20);
      if (raw > 0 && raw < Size) h.ResourceDir = b + raw;
    }
    if (h.ResourceDir) h.ResourceDirSize = static_cast<uint32_t>(Size - OffsetOf(h, h.ResourceDir));
    return ImageOk;
  }
  if (b[e] == 'N' && b[e + 1] == 'E') {
    h.Kind = ImageNE;
    h.Header = b + e;
    if (Avail(h, e + 0x24, 2)) {
      // The resource table offset counts from the NE header, not from the start of the file.
      // WalkNe starts at Behind.
      uint64_t table = e + U16(b + e + 0x24);
      if (Avail(h, table, 0)) h.Behind = b + table;
    }
    return ImageOk;
  }
  return ImageBadHeader;
}

// Gives no length: the pointer is good for at least one byte, and more must be tested by the
// caller.
const uint8_t* RvaToPointer(const TImageHeaders& Headers, uint32_t Rva) {
  uint64_t off, avail;
  return RvaSpan(Headers, Rva, off, avail) ? Headers.Base + off : nullptr;
}

bool IsPE64Image(const TImageHeaders& Headers) {
  const TImageHeaders& h = Headers;
  return h.Kind == ImagePE && h.OptionalHeader && Avail(h, OffsetOf(h, h.OptionalHeader), 2) &&
         U16(h.OptionalHeader) == 0x20B;
}

// Finds the furthest end among the section table, the sections' raw data and the symbols with
// their string table. Bytes appended behind that do not count. Returns 0 for a non-PE image or one
// shorter than its headers claim.
uint32_t ImageDataEnd(const TImageHeaders& Headers) {
  const TImageHeaders& h = Headers;
  if (h.Kind != ImagePE || !h.FileHeader || !h.SectionTable) return 0;
  uint64_t end = OffsetOf(h, h.SectionTable) + uint64_t(h.NumberOfSections) * SectionHeaderSize;
  for (int32_t i = 0; i < h.NumberOfSections; ++i) {
    const uint8_t* s = h.SectionTable + uint64_t(i) * SectionHeaderSize;
    // A section without raw data is passed over, as its file pointer says nothing about the file's
    // length.
    const uint64_t length = U32(s + 16);
    if (length > 0 && U32(s + 20) + length > end) end = U32(s + 20) + length;
  }
  // Ten symbols at 0x1000 take 180 bytes, so the string table's size field is at 0x10B4.
  const uint64_t symbols = U32(h.FileHeader + 8);
  if (symbols > 0) {
    // The string table follows the 18-byte symbols; its size counts itself.
    const uint64_t strings = symbols + uint64_t(U32(h.FileHeader + 12)) * 18;
    if (!Avail(h, strings, 4)) return 0;
    if (strings + U32(h.Base + strings) > end) end = strings + U32(h.Base + strings);
  }
  return end <= h.Size ? static_cast<uint32_t>(end) : 0;
}

namespace {

// The optional header's position and declared size, when it holds the
// CheckSum field (offset 64 in both PE32 and PE32+) inside the bytes.
bool ChecksumSpan(const void* Base, uint32_t Size, uint64_t& Opt, uint32_t& OptSize) {
  TImageHeaders h;
  if (OpenImageHeaders(Base, Size, h) != ImageOk || h.Kind != ImagePE || !h.OptionalHeader)
    return false;
  Opt = OffsetOf(h, h.OptionalHeader);
  OptSize = U16(h.FileHeader + 16);
  // 68 is the field's offset 64 plus its 4 bytes.
  return OptSize >= 68 && Avail(h, Opt, 68);
}

} // namespace

bool ComputeImageChecksum(const void* Base, uint32_t Size, uint32_t& Sum) {
  uint64_t opt;
  uint32_t optSize;
  // The size limit is needed because the length is passed on as int32_t.
  if (!ChecksumSpan(Base, Size, opt, optSize) || Size > uint32_t(INT32_MAX)) return false;
  const auto* b = static_cast<const uint8_t*>(Base);
  Sum = Crc32Skip(b, int32_t(Size), b + opt, int32_t(optSize));
  return true;
}

bool ReadImageChecksum(const void* Base, uint32_t Size, uint32_t& Stored) {
  uint64_t opt;
  uint32_t optSize;
  if (!ChecksumSpan(Base, Size, opt, optSize)) return false;
  Stored = U32(static_cast<const uint8_t*>(Base) + opt + 64);
  return true;
}

// The sum is computed before anything is written. The second ChecksumSpan needs no test, since the
// same call on the same bytes has just succeeded inside ComputeImageChecksum.
bool StoreImageChecksum(void* Base, uint32_t Size) {
  uint32_t sum;
  if (!ComputeImageChecksum(Base, Size, sum)) return false;
  uint64_t opt;
  uint32_t optSize;
  ChecksumSpan(Base, Size, opt, optSize);
  uint8_t* p = static_cast<uint8_t*>(Base) + opt + 64;
  // Writes the low byte first on any host: 0x11223344 becomes 44 33 22 11.
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(sum >> (8 * i));
  return true;
}

// True says that the headers could be read, not that there are resources; with a null Proc it is
// just that test.
bool EnumResources(const void* Base, uint32_t Size, TResourceProc Proc, void* User) {
  TImageHeaders h;
  if (OpenImageHeaders(Base, Size, h) != ImageOk) return false;
  if (Proc) WalkResources(h, Proc, User);
  return true;
}

// The result code describes the image only; whether the resource exists is told by Find.Found.
// Info is written only on a match.
int32_t FindPEResource(const void* Base, uint32_t Size, TResourceToFind& Find,
                       TResourceInfo& Info) {
  Find.Found = 0;
  TImageHeaders h;
  int32_t code = OpenImageHeaders(Base, Size, h);
  if (code != ImageOk) return code;
  FindState s{Find, Info};
  WalkResources(h, MatchResource, &s);
  return code;
}

bool EnumImports(const void* Base, uint32_t Size, TImageNameProc Proc, void* User) {
  TImageHeaders h;
  if (OpenImageHeaders(Base, Size, h) != ImageOk) return false;
  if (!Proc) return true;
  if (h.Kind == ImagePE) {
    uint32_t rva, size;
    if (!DataDirectory(h, 1, rva, size)) return true;
    // The descriptors carry no count, so Proc gets -1 as the total. The list ends at a zero name
    // RVA or at the first entry that cannot be read.
    for (uint32_t i = 0;; ++i) {
      uint64_t at = uint64_t(rva) + uint64_t(i) * 20;
      uint64_t off, avail;
      if (at > UINT32_MAX || !RvaSpan(h, static_cast<uint32_t>(at), off, avail) || avail < 20)
        break;
      uint32_t nameRva = U32(h.Base + off + 12);
      Str name;
      if (nameRva == 0 || !ReadRvaText(h, nameRva, name)) break;
      if (!Proc(name, User, static_cast<int32_t>(i), -1)) break;
    }
    return true;
  }
  // NE: the module reference table holds offsets into the imported names.
  uint64_t ne = OffsetOf(h, h.Header);
  if (!Avail(h, ne, 0x40)) return true;
  uint16_t count = U16(h.Base + ne + 0x1E);
  uint64_t refs = ne + U16(h.Base + ne + 0x28), names = ne + U16(h.Base + ne + 0x2A);
  for (uint16_t i = 0; i < count; ++i) {
    if (!Avail(h, refs + 2 * uint64_t(i), 2)) break;
    Str name;
    if (!ReadShortText(h, names + U16(h.Base + refs + 2 * uint64_t(i)), name)) break;
    // The NE table names modules without an extension, so one is added; here the total is known
    // and passed on.
    if (!Proc(name + ".DLL", User, i, count)) break;
  }
  return true;
}

bool EnumExports(const void* Base, uint32_t Size, TImageNameProc Proc, void* User) {
  TImageHeaders h;
  if (OpenImageHeaders(Base, Size, h) != ImageOk) return false;
  if (!Proc) return true;
  if (h.Kind == ImagePE) {
    uint32_t rva, size;
    uint64_t off, avail;
    if (!DataDirectory(h, 0, rva, size) || !RvaSpan(h, rva, off, avail) || avail < 40) return true;
    // These are the number of names and the RVA of the name table, so functions exported by
    // ordinal alone are not listed.
    uint32_t count = U32(h.Base + off + 24), table = U32(h.Base + off + 32);
    int32_t shown = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
      uint64_t at = uint64_t(table) + uint64_t(i) * 4;
      uint64_t eo, ea;
      if (at > UINT32_MAX || !RvaSpan(h, static_cast<uint32_t>(at), eo, ea) || ea < 4) break;
      Str name;
      if (!ReadRvaText(h, U32(h.Base + eo), name)) break;
      if (!Proc(name, User, static_cast<int32_t>(i), shown)) break;
    }
    return true;
  }
  // NE: non-resident names (at a file offset), then resident names; entries
  // with ordinal 0 are the module's name and description.
  uint64_t ne = OffsetOf(h, h.Header);
  if (!Avail(h, ne, 0x40)) return true;
  // The first offset counts from the start of the file, the second from the NE header.
  uint64_t tables[2] = {U32(h.Base + ne + 0x2C), ne + U16(h.Base + ne + 0x26)};
  int32_t index = 0;
  for (uint64_t pos : tables) {
    if (pos == 0) continue;
    while (Avail(h, pos, 1) && h.Base[pos] != 0) {
      Str name;
      uint64_t next;
      // Damage ends only the current table; the other one is still read. A refusal by Proc, in
      // contrast, ends both.
      if (!ReadShortText(h, pos, name, &next) || !Avail(h, next, 2)) break;
      uint16_t ordinal = U16(h.Base + next);
      pos = next + 2;
      if (ordinal == 0) continue;
      if (!Proc(name, User, index++, -1)) return true;
    }
  }
  return true;
}

bool ReadImageResource(const void* Base, uint32_t Size, TResourceToFind& Find, TMemBufInfo& Buf) {
  TResourceInfo info;
  // An empty resource counts as a failure, like a missing one, and Buf is left alone in both
  // cases.
  if (FindPEResource(Base, Size, Find, info) != ImageOk || !Find.Found || !info.Data ||
      info.DataSize == 0 || info.DataSize > INT32_MAX)
    return false;
  InsertBytes(static_cast<int32_t>(info.DataSize), 1, -1, info.Data, Buf);
  return true;
}

// A block holds 16 strings, each a 16-bit unit count and its units, so an entry is reached only by
// stepping over those before it. With counts 0, 3 and 2, entry 2 starts at 2 + 8 = 10 and its 4
// bytes of text at 12.
void StringTableEntry(TMemBufInfo& Buf, int32_t Index) {
  if (Index < 0 || Index > 15 || !Buf.Data) return;
  uint64_t pos = 0, size = static_cast<uint64_t>(Buf.Size);
  for (int32_t i = 0; i <= Index; ++i) {
    if (pos + 2 > size) return;
    uint64_t bytes = 2 * uint64_t(U16(Buf.Data + pos));
    if (pos + 2 + bytes > size) return;
    if (i == Index) {
      // The text is moved to the front before the buffer is cut, as it may lie beyond the new
      // size.
      MoveMem(Buf.Data + pos + 2, Buf.Data, static_cast<int32_t>(bytes));
      SetBufSize(Buf, static_cast<int32_t>(bytes));
      return;
    }
    pos += 2 + bytes;
  }
}

bool ReadImageResourceBytes(const void* Base, uint32_t Size, const Str& TypeName,
                            const Str& ResName, int32_t TypeId, int32_t Id, int32_t Lang,
                            int32_t SubLang, TMemBufInfo& Buf) {
  TResourceToFind f;
  f.Type.Name = TypeName;
  f.Type.Id = TypeId;
  f.Name.Name = ResName;
  f.Name.Id = Id;
  f.Lang = Lang;
  f.SubLang = SubLang;
  if (!(TypeId == 6 && Id >= 0 && ResName.Empty())) return ReadImageResource(Base, Size, f, Buf);
  // Type 6 is the string table, whose resources are blocks of 16 strings numbered from 1: string
  // 100 is in block 100 / 16 + 1 = 7 as entry 100 % 16 = 4.
  f.Name.Id = Id / 16 + 1;
  TMemBufInfo block;
  InitByteBuf(block);
  bool added = false;
  try {
    if (ReadImageResource(Base, Size, f, block)) {
      StringTableEntry(block, Id % 16);
      // An empty string is reported as not added, the same as a missing one.
      if (block.Size > 0) {
        InsertBytes(block.Size, 1, -1, block.Data, Buf);
        added = true;
      }
    }
  } catch (...) {
    // The block has to be released on this path too before the exception goes on.
    ClearBuf(block);
    throw;
  }
  ClearBuf(block);
  return added;
}

void ReadImageResourceText(const void* Base, uint32_t Size, const Str& TypeName, const Str& ResName,
                           uint32_t TypeId, int32_t Id, int32_t Lang, int32_t SubLang, Str& Text) {
  Text = Str();
  // The high bit of TypeId is a flag that permits UTF-16 conversion of strings; it is removed
  // before the type is looked up.
  int32_t type = static_cast<int32_t>(TypeId & 0x7FFFFFFFu);
  TMemBufInfo buf;
  InitByteBuf(buf);
  try {
    if (ReadImageResourceBytes(Base, Size, TypeName, ResName, type, Id, Lang, SubLang, buf)) {
      const uint8_t* p = buf.Data;
      uint32_t n = static_cast<uint32_t>(buf.Size);
      // Conversion also needs a byte order mark or a zero among the first two bytes, as in 41 00
      // for "A"; otherwise the bytes are taken over as they are.
      bool wide = type == 6 && (TypeId & 0x80000000u) && n >= 2 &&
                  ((p[0] == 0xFF && p[1] == 0xFE) || p[0] == 0 || p[1] == 0);
      if (wide) {
        if (p[0] == 0xFF && p[1] == 0xFE) {
          p += 2;
          n -= 2;
        }
        // Halving drops an odd last byte.
        WideBytesToAnsi(p, n / 2, Text);
      } else {
        Text = Str(p, static_cast<int32_t>(n));
      }
    }
  } catch (...) {
    ClearBuf(buf);
    throw;
  }
  ClearBuf(buf);
}
