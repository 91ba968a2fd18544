// Output assembly: the stub's blocks, the main setup stream packed as the
// cabinet "EXE", the main cabinet appended as "DATA" straight from its file,
// the image checksum, the files of a CD image and the two files of a
// remote-extensions package. Everything is written to its staged name.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Compress.h"
#include "gfx/DcBmpUt_image.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "text/Strut.h"

namespace fs = std::filesystem;

namespace {

// Writes the low byte first on any host: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& Out, uint32_t V) {
  char b[4] = {char(V), char(V >> 8), char(V >> 16), char(V >> 24)};
  Out.append(b, 4);
}

// The block list of Head: a marker after the image when it has none yet,
// then one block. Head never holds the list's closing word.
void AppendBlock(Str& Head, bool& HasList, const char* Name, const void* Data, int32_t Length) {
  // A block is the name's length, the name, the data's length and the data. SZ with its 4 bytes of
  // data takes 4 + 2 + 4 + 4 = 14 bytes.
  std::string add;
  if (!HasList) {
    uint8_t marker[12];
    // The marker is made from the image's length, so it has to be made before anything is added to
    // Head.
    int32_t n = TailMakeMarker(marker, Head.Length());
    add.append(reinterpret_cast<const char*>(marker), size_t(n));
    HasList = true;
  }
  PutU32(add, uint32_t(std::strlen(Name)));
  add += Name;
  PutU32(add, uint32_t(Length));
  Head += Str(add);
  if (Length > 0) Head += Str(static_cast<const char*>(Data), Length);
}

// Where the image's optional header lies: offset and declared size; false
// for anything but a PE image.
bool OptionalHeader(const Str& Image, int32_t& Offset, int32_t& Size) {
  // The PE offset is read from 0x3C. The optional header starts 24 bytes after it, past the 4-byte
  // signature and the 20-byte file header, which holds the optional header's size at pe + 20.
  const auto* b = reinterpret_cast<const uint8_t*>(Image.c_str());
  if (Image.Length() < 0x40 || b[0] != 'M' || b[1] != 'Z') return false;
  uint32_t pe = b[0x3C] | b[0x3D] << 8 | b[0x3E] << 16 | uint32_t(b[0x3F]) << 24;
  // The sum is done in 64 bits, since a damaged offset near 4 GB would wrap in 32 and pass the
  // test.
  if (int64_t(pe) + 24 > Image.Length() || std::memcmp(b + pe, "PE\0\0", 4) != 0) return false;
  Offset = int32_t(pe + 24);
  Size = b[pe + 20] | b[pe + 21] << 8;
  // At least 68 bytes are needed because the checksum fills bytes 64 to 67 of the optional header.
  return Size >= 68 && int64_t(Offset) + Size <= Image.Length();
}

// zlib takes its length as uInt, which can be narrower than size_t, so large data is fed in pieces
// of 1 GB at most. Passing the last result back in continues the same checksum.
uint32_t Crc(uint32_t Crc, const void* Data, size_t Size) {
  const auto* p = static_cast<const Bytef*>(Data);
  while (Size > 0) {
    uInt n = uInt(Size > (1u << 30) ? (1u << 30) : Size);
    Crc = uint32_t(crc32(Crc, p, n));
    p += n;
    Size -= n;
  }
  return Crc;
}

bool HasStubList = false;

} // namespace

// Appends the window texts and then three numbers to the stub, in the order TL, TX, BC, SZ, MD,
// TM. The flag is cleared first so that each stub gets its own marker, written by the first block.
// No closing word is added.
void WriteStubTexts(Str& Stub, int32_t StreamSize, int32_t Tm, int32_t Md) {
  HasStubList = false;
  for (const char* name : {"TL", "TX", "BC"}) {
    // The second letter of the block name picks the setting: L the title, X the text, and
    // otherwise the button.
    const char* key = name[1] == 'L' ? keyUnpackTitle : name[1] == 'X' ? keyUnpackText
                                                                        : keyUnpackBtnCanc;
    Str text = GetProjectSetting(Str(key));
    // With the terminating NUL.
    AppendBlock(Stub, HasStubList, name, text.c_str(), text.Length() + 1);
  }
  for (auto [name, value] : {std::pair{"SZ", StreamSize}, {"MD", Md}, {"TM", Tm}}) {
    uint8_t v[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                    uint8_t(uint32_t(value) >> 24)};
    AppendBlock(Stub, HasStubList, name, v, 4);
  }
}

bool PackMainStreamCabinet(Str& Path) {
  Str folder = WorkFolder();
  std::error_code ec;
  // Tries ~ZUD1.cab, ~ZUD2.cab and so on until a name is free, so an existing cabinet in the work
  // folder is not overwritten. Path receives the name, and the caller needs it to append the
  // cabinet.
  for (uint32_t n = 1;; ++n) {
    char b[32];
    std::snprintf(b, sizeof b, "~ZUD%u.cab", n);
    fs::path p = P(folder) / b;
    if (!fs::exists(p, ec)) {
      Path = Str(p.string());
      break;
    }
    if (n > 100000) return false;
  }
  Str bytes = MainSetupStream.Bytes();
  // The buffer points into bytes, which must therefore live until the compression is done.
  TMemBufInfo buf{reinterpret_cast<uint8_t*>(bytes.Unique()), bytes.Length(), bytes.Length()};
  buf.Flags = bufFixed;
  return CabinetCompressString(Path, Str("EXE"), buf);
}

// Packs the streams into one new cabinet, each under the name at the same index, so Names needs at
// least as many entries as Streams. After a failure no partial cabinet is left behind.
bool PackStreamsToCabinet(const std::vector<const Str*>& Streams, const std::vector<Str>& Names,
                          const Str& Path) {
  std::error_code ec;
  fs::remove(P(Path), ec);
  TFCISession s;
  Str path = Path;
  // Opening reports success as -1, while adding and flushing report it as 1.
  if (CabinetOpenSession(s, path, Str(), 2147483647, 9000000, 0, 0, 0, CompressionProgress,
                         nullptr, nullptr, CabinetDiskWriterRoutines()) != -1)
    return false;
  bool ok = true;
  for (size_t i = 0; ok && i < Streams.size(); ++i) {
    // The buffer needs writable memory and the stream is const, so each one is packed from a copy.
    Str copy = *Streams[i];
    TMemBufInfo buf{reinterpret_cast<uint8_t*>(copy.Unique()), copy.Length(), copy.Length()};
    buf.Flags = bufFixed;
    ok = CabinetAddMemory(s, buf, Names[i], 0, CabCompressLzx, 21) == 1;
  }
  ok = ok && CabinetFlushSession(s) == 1;
  // The session is closed before the file is removed, as Windows does not delete a file that is
  // still held open.
  CabinetCloseSession(s);
  if (!ok) fs::remove(P(Path), ec);
  return ok;
}

// Packs the stream as MEM, its CRC-32 as four raw bytes, low byte first, as CRC, and the version
// text as VER. The cabinet goes to the staged name, and a cancelled build fails without an error
// message.
bool WriteRemotePackageFile(const Str& Stream, const Str& Path) {
  Str version = ReadInfoTextNeutral(Str("GLOBAL"), Str(keyRemoteVersion));
  uint32_t c = Crc(uint32_t(crc32(0, nullptr, 0)), Stream.c_str(), size_t(Stream.Length()));
  char crc[4] = {char(c), char(c >> 8), char(c >> 16), char(c >> 24)};
  Str crcText(crc, 4);
  Str temp = BuildStaging.Stage(Path);
  if (temp.Empty() || !PackStreamsToCabinet({&Stream, &crcText, &version},
                                            {Str("MEM"), Str("CRC"), Str("VER")}, temp)) {
    if (ProgressStatus != ProgressCancelled)
      BuildError(Str("Error!"), Str("The file cannot be written:|n") + Path);
    return false;
  }
  return true;
}

// Head comes by value because the marker and the DATA header are added to it. The data file is
// streamed from disk, so it is never held in memory as a whole.
bool WriteOutputFile(const Str& Target, Str Head, const Str& DataFile) {
  auto failed = [&Target] {
    BuildError(Str("Error!"), Str("The output file could not be written:|n") + Target);
    return false;
  };
  bool hasList = TailDataOffset(Head.c_str(), Head.Length()) >= 0;
  std::error_code ec;
  int64_t dataSize = 0;
  if (!DataFile.Empty()) {
    dataSize = int64_t(fs::file_size(P(DataFile), ec));
    if (ec) return failed();
  }
  // The closing word of the list follows DATA.
  std::string tail;
  if (!DataFile.Empty()) {
    // The closing word takes the last 4 bytes of the list. It is cut off so that DATA can follow
    // the other blocks, and written again after the data.
    if (hasList && Head.Length() >= 4) SetStrLength(Head, Head.Length() - 4);
    if (!hasList) {
      uint8_t marker[12];
      int32_t n = TailMakeMarker(marker, Head.Length());
      Head += Str(reinterpret_cast<const char*>(marker), n);
    }
    std::string h;
    PutU32(h, 4);
    h += "DATA";
    // The size is cut to 32 bits here, but a data file too large for that fails the 2 GB test
    // below before anything is written.
    PutU32(h, uint32_t(dataSize));
    Head += Str(h);
    PutU32(tail, 0);
  }
  int64_t total = int64_t(Head.Length()) + dataSize + int64_t(tail.size());
  if (total >= INT32_MAX) {
    BuildError(Str("Error!"), Str("The output file would be 2 GB or larger:|n") + Target);
    return false;
  }
  // The checksum: CRC-32 of the whole file with the optional header
  // counted as zeros; the data file is read once, while it is copied.
  int32_t optAt = 0, optSize = 0;
  bool pe = OptionalHeader(Head, optAt, optSize);
  uint32_t crc = uint32_t(crc32(0, nullptr, 0));
  if (pe) {
    // The checksum is stored inside the optional header, so that header counts as zeros and
    // stamping it does not change the result. With the PE offset at 0x80, the header starts at
    // 152; if it is 224 bytes long, the real bytes resume at 376.
    std::string zeros(size_t(optSize), '\0');
    crc = Crc(crc, Head.c_str(), size_t(optAt));
    crc = Crc(crc, zeros.data(), zeros.size());
    crc = Crc(crc, Head.c_str() + optAt + optSize, size_t(Head.Length() - optAt - optSize));
  }
  Str temp = BuildStaging.Stage(Target);
  if (temp.Empty()) return failed();
  std::ofstream out(P(temp), std::ios::binary | std::ios::trunc);
  if (!out) return failed();
  out.write(Head.c_str(), Head.Length());
  if (!DataFile.Empty()) {
    std::ifstream in(P(DataFile), std::ios::binary);
    std::vector<char> buf(1 << 20);
    int64_t left = dataSize;
    // Exactly dataSize bytes are copied, to match the length already written in the block header.
    // A short read or a failed write leaves some over, and the staged file is then removed.
    while (in && out && left > 0) {
      std::streamsize n = std::streamsize(std::min<int64_t>(left, int64_t(buf.size())));
      in.read(buf.data(), n);
      if (in.gcount() != n) break;
      crc = Crc(crc, buf.data(), size_t(n));
      out.write(buf.data(), n);
      left -= n;
    }
    if (left != 0) {
      out.close();
      fs::remove(P(temp), ec);
      return failed();
    }
    out.write(tail.data(), std::streamsize(tail.size()));
    crc = Crc(crc, tail.data(), tail.size());
  }
  if (pe) {
    char c[4] = {char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)};
    // Goes back to the checksum field, 64 bytes into the optional header, once the bytes after
    // Head have been counted too.
    out.seekp(optAt + 64);
    out.write(c, 4);
  }
  // Flushing comes before the test, since buffered bytes can still fail to reach the disk.
  out.flush();
  bool ok = bool(out);
  out.close();
  if (!ok) {
    fs::remove(P(temp), ec);
    return failed();
  }
  return true;
}

// Writes the icon next to the output file under the same name with .ico, then names it in the
// autorun text. Without a table or a usable picture it succeeds and changes nothing.
bool WriteAutorunIcon(const Str& OutputPath, Str& AutorunText) {
  TMainStream_Info* T = BuildTables.Icons;
  if (!T || !T->Stream) return true;
  Str icon = OutputPath, ext;
  CutFileExt(icon, ext);
  icon += ".ico";
  // Row 1 is preferred and row 0 is the fallback.
  for (int32_t row : {1, 0}) {
    if (row >= T->Stream->RowCount()) continue;
    Str data;
    for (const char* field : {"FILEMINFO", "MINFO"}) {
      int32_t f = T->Stream->FieldIndexByName(Str(field));
      TMemBufInfo* b = f >= 0 ? T->Stream->BufferCell(f, row) : nullptr;
      if (!b || b->Size == 0) continue;
      // The picture is written when it is an icon file already.
      int32_t type = DetectImageType(b->Data, b->Size);
      // The bytes of FILEMINFO are taken as they are; those of MINFO only when the detected type
      // is 4 or 8. An unsuitable picture lets the next row have its turn.
      if (field[0] == 'F' || type == 4 || type == 8) {
        data = Str(b->Data, b->Size);
        break;
      }
    }
    if (data.Empty()) continue;
    ProgressLogLine(Str("Writing cd icon"));
    RegisterCreatedFile(icon);
    Str temp = BuildStaging.Stage(icon);
    std::ofstream out(P(temp), std::ios::binary | std::ios::trunc);
    out.write(data.c_str(), data.Length());
    out.flush();
    if (temp.Empty() || !out) {
      BuildError(Str("Error!"), Str("The file cannot be written:|n") + icon);
      return false;
    }
    Str name;
    GetFileNamePart(icon, name);
    // Only the file name is recorded, without its folder.
    SetIniValue(AutorunText, Str("AutoRun"), Str("icon"), name, &IniSyntaxPlain, 0, 0);
    return true;
  }
  return true;
}
