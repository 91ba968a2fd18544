// Executable image reader over bytes: the project's own test DLLs (32 and
// 64 bits, compared with objdump on the host), a hand-made NE image, and
// damaged images that must end the walks cleanly.
#include "sys/DumpUt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <zlib.h>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string FixturePath(const char* arch) {
  return std::string(ZUD_BINARY_DIR) + "/lib/sys/dumput_" + arch + ".dll";
}

uint32_t Len(const std::string& s) {
  return static_cast<uint32_t>(s.size());
}

bool CollectName(const Str& name, void* user, int32_t, int32_t) {
  static_cast<std::vector<std::string>*>(user)->emplace_back(name.View());
  return true;
}

std::vector<std::string> Imports(const std::string& img) {
  std::vector<std::string> v;
  EnumImports(img.data(), Len(img), CollectName, &v);
  return v;
}
std::vector<std::string> Exports(const std::string& img) {
  std::vector<std::string> v;
  EnumExports(img.data(), Len(img), CollectName, &v);
  return v;
}

// A resource as "type/name/language/size", names in text, ids in decimal.
std::string IdText(const TResourceId& id) {
  return id.Name.Empty() ? std::to_string(id.Id) : std::string(id.Name.View());
}
bool CollectResource(const TImageHeaders&, TResourceInfo& info, void* user) {
  auto* v = static_cast<std::vector<std::string>*>(user);
  v->push_back(IdText(info.Type) + "/" + IdText(info.Name) + "/" + std::to_string(info.LangId) +
               "/" + std::to_string(info.DataSize) + (info.Data ? "" : "/nodata"));
  return true;
}
std::vector<std::string> Resources(const std::string& img) {
  std::vector<std::string> v;
  EnumResources(img.data(), Len(img), CollectResource, &v);
  return v;
}

std::string ResourceText(const std::string& img, uint32_t type, int32_t id, int32_t lang = 0,
                         const char* typeName = "", const char* resName = "") {
  Str t;
  ReadImageResourceText(img.data(), Len(img), typeName, resName, type, id, lang, 0, t);
  return std::string(t.View());
}

class DumpUtFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(DumpUtFixture, HeadersImportsExportsAndResources) {
  std::string img = ReadAll(FixturePath(GetParam()));
  ASSERT_GT(img.size(), 1024u) << FixturePath(GetParam());
  TImageHeaders h;
  ASSERT_EQ(OpenImageHeaders(img.data(), Len(img), h), ImageOk);
  EXPECT_EQ(h.Kind, ImagePE);
  EXPECT_NE(h.ResourceSection, nullptr);
  EXPECT_EQ(IsPE64Image(h), std::string(GetParam()) == "x86_64");

  EXPECT_EQ(Exports(img),
            (std::vector<std::string>{"DllRegisterServer", "ZudAlpha", "ZudBeta", "ZudGamma"}));
  std::vector<std::string> imports = Imports(img);
  EXPECT_NE(std::find(imports.begin(), imports.end(), "KERNEL32.dll"), imports.end());
  EXPECT_NE(std::find(imports.begin(), imports.end(), "USER32.dll"), imports.end());

  // Resources by type, name and language.
  TResourceToFind f;
  TResourceInfo info;
  f.Type.Id = 14;
  f.Name.Id = -1;
  ASSERT_EQ(FindPEResource(img.data(), Len(img), f, info), ImageOk);
  ASSERT_TRUE(f.Found);
  EXPECT_EQ(info.Name.Id, 2); // the second icon group
  f.Name.Id = 0;
  FindPEResource(img.data(), Len(img), f, info);
  ASSERT_TRUE(f.Found);
  EXPECT_EQ(info.Name.Id, 1);
  f.Name.Id = -2;
  FindPEResource(img.data(), Len(img), f, info);
  EXPECT_FALSE(f.Found);

  EXPECT_EQ(ResourceText(img, 10, 5, 7), std::string("deutsch\0", 8));
  EXPECT_EQ(ResourceText(img, 10, 5, 9), std::string("english\0", 8));
  EXPECT_EQ(ResourceText(img, 10, 5, 0).size(), 8u);
  EXPECT_EQ(ResourceText(img, 10, 5, 12), "");
  TResourceToFind sub;
  sub.Type.Id = 10;
  sub.Name.Id = 5;
  sub.Lang = 9;
  sub.SubLang = 2; // English (UK) is not there, English (US) is
  FindPEResource(img.data(), Len(img), sub, info);
  EXPECT_FALSE(sub.Found);
  sub.SubLang = 1;
  FindPEResource(img.data(), Len(img), sub, info);
  EXPECT_TRUE(sub.Found);
  // Named type and name, letters in either case.
  EXPECT_EQ(ResourceText(img, 0, 0, 0, "zudtype", "ZudData"), std::string("named\0", 6));

  // String tables: id 17 is string 1 of block 2.
  EXPECT_EQ(ResourceText(img, 6 | 0x80000000u, 17), "seventeen");
  EXPECT_EQ(ResourceText(img, 6 | 0x80000000u, 1), "one");
  EXPECT_EQ(ResourceText(img, 6 | 0x80000000u, 18), "Caf\xe9");
  EXPECT_EQ(ResourceText(img, 6 | 0x80000000u, 2), "");
  EXPECT_EQ(ResourceText(img, 6, 17), std::string("s\0e\0v\0e\0n\0t\0e\0e\0n\0", 18));
}

#ifndef _WIN32
// objdump -p of the same file, taken apart.
struct ObjdumpView {
  bool PE64 = false;
  std::vector<std::string> Imports, Exports, Resources;
};

ObjdumpView RunObjdump(const char* arch, const std::string& file) {
  ObjdumpView v;
  std::string cmd = std::string("/usr/bin/") + arch + "-w64-mingw32-objdump -p '" + file + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return v;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  std::istringstream lines(out);
  std::string line;
  const std::regex dll(R"(^\s*DLL Name: (\S+))"), exp(R"(^\s*\[\s*\d+\] (\S+)$)"),
      entry(R"(^[0-9a-f]+ (\s+)Entry: (?:name: \[[^\]]*\]: (\S+)|ID: 0x([0-9a-f]+)), Value)"),
      leaf(R"(Leaf: Addr: 0x[0-9a-f]+, Size: 0x([0-9a-f]+))");
  bool inNames = false;
  std::string path[3];
  std::smatch m;
  while (std::getline(lines, line)) {
    if (line.find("Magic") == 0) v.PE64 = line.find("PE32+") != std::string::npos;
    if (std::regex_search(line, m, dll)) v.Imports.push_back(m[1]);
    if (line.find("[Ordinal/Name Pointer] Table") != std::string::npos)
      inNames = true;
    else if (inNames && std::regex_search(line, m, exp))
      v.Exports.push_back(m[1]);
    else if (inNames && line.empty())
      inNames = false;
    if (std::regex_search(line, m, entry)) {
      size_t depth = (m[1].length() - 2) / 2;
      if (depth < 3)
        path[depth] = m[2].matched ? m[2].str() : std::to_string(std::stoul(m[3], nullptr, 16));
    }
    if (std::regex_search(line, m, leaf))
      v.Resources.push_back(path[0] + "/" + path[1] + "/" + path[2] + "/" +
                            std::to_string(std::stoul(m[1], nullptr, 16)));
  }
  return v;
}

TEST_P(DumpUtFixture, AgreesWithObjdump) {
  std::string file = FixturePath(GetParam());
  std::string img = ReadAll(file);
  ObjdumpView want = RunObjdump(GetParam(), file);
  ASSERT_FALSE(want.Imports.empty());
  ASSERT_FALSE(want.Resources.empty());
  TImageHeaders h;
  ASSERT_EQ(OpenImageHeaders(img.data(), Len(img), h), ImageOk);
  EXPECT_EQ(IsPE64Image(h), want.PE64);
  EXPECT_EQ(Imports(img), want.Imports);
  EXPECT_EQ(Exports(img), want.Exports);
  EXPECT_EQ(Resources(img), want.Resources);
}
#endif

// The checksum against zlib's CRC-32 over a copy whose optional header is
// zeroed by hand: 224 bytes for the 32-bit image, 240 for the 64-bit one.
TEST_P(DumpUtFixture, ImageChecksumLeavesTheOptionalHeaderOut) {
  std::string img = ReadAll(FixturePath(GetParam()));
  ASSERT_GT(img.size(), 1024u);
  const uint32_t pe = uint8_t(img[60]) | uint8_t(img[61]) << 8;
  const uint32_t optSize = uint8_t(img[pe + 20]) | uint8_t(img[pe + 21]) << 8;
  EXPECT_EQ(optSize, std::string(GetParam()) == "i686" ? 224u : 240u);
  std::string zeroed = img;
  std::fill(zeroed.begin() + pe + 24, zeroed.begin() + pe + 24 + optSize, '\0');
  const uint32_t expected = uint32_t(
      crc32(0, reinterpret_cast<const Bytef*>(zeroed.data()), uInt(zeroed.size())));

  uint32_t sum = 0, stored = 0;
  ASSERT_TRUE(ComputeImageChecksum(img.data(), Len(img), sum));
  EXPECT_EQ(sum, expected);
  ASSERT_TRUE(StoreImageChecksum(img.data(), Len(img)));
  ASSERT_TRUE(ReadImageChecksum(img.data(), Len(img), stored));
  EXPECT_EQ(stored, expected);
  ASSERT_TRUE(ComputeImageChecksum(img.data(), Len(img), sum));
  EXPECT_EQ(sum, expected) << "the stored field must not change the sum";
  img[img.size() - 1] ^= 1;
  ASSERT_TRUE(ComputeImageChecksum(img.data(), Len(img), sum));
  EXPECT_NE(sum, stored);
  // Cut inside the optional header, or not an image at all.
  EXPECT_FALSE(ComputeImageChecksum(img.data(), pe + 24 + 60, sum));
  EXPECT_FALSE(ComputeImageChecksum("MZ", 2, sum));
  EXPECT_FALSE(StoreImageChecksum(zeroed.data() + 1, Len(zeroed) - 1));
}

// The image's own bytes end where the linker's output ends; what is
// appended lies behind that end; a file cut inside them has no end.
TEST_P(DumpUtFixture, ImageDataEndIsWhereAppendedBytesBegin) {
  const std::string img = ReadAll(FixturePath(GetParam()));
  TImageHeaders h;
  ASSERT_EQ(OpenImageHeaders(img.data(), Len(img), h), ImageOk);
  EXPECT_EQ(ImageDataEnd(h), Len(img));
  const std::string longer = img + std::string(100, 'x');
  ASSERT_EQ(OpenImageHeaders(longer.data(), Len(longer), h), ImageOk);
  EXPECT_EQ(ImageDataEnd(h), Len(img));
  ASSERT_EQ(OpenImageHeaders(img.data(), Len(img) - 100, h), ImageOk);
  EXPECT_EQ(ImageDataEnd(h), 0u);
  ASSERT_EQ(OpenImageHeaders("MZ plain text, no image", 23, h), ImageBadHeader);
  EXPECT_EQ(ImageDataEnd(h), 0u);
}

INSTANTIATE_TEST_SUITE_P(Arch, DumpUtFixture, ::testing::Values("x86_64", "i686"));

// ---- Damaged images ----

void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
uint32_t Get32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

// Runs every reader over the bytes; the sanitizers and the walk budget do
// the judging.
void ReadEverything(const std::string& img) {
  Imports(img);
  Exports(img);
  Resources(img);
  TResourceToFind f;
  f.Name.Id = -100000;
  TResourceInfo info;
  FindPEResource(img.data(), Len(img), f, info);
  ResourceText(img, 6 | 0x80000000u, 17);
  ResourceText(img, 10, 5);
}

TEST(DumpUtDamaged, HeaderCodes) {
  TImageHeaders h;
  EXPECT_EQ(OpenImageHeaders(nullptr, 10, h), ImageNoData);
  std::string text = "This is a plain text file, not an image at all.........................";
  EXPECT_EQ(OpenImageHeaders(text.data(), Len(text), h), ImageNoMZ);
  // An old DOS program: "MZ" and a header offset that leads to no new header.
  std::string dos(128, '\0');
  dos[0] = 'M';
  dos[1] = 'Z';
  Put32(dos, 60, 0x40);
  EXPECT_EQ(OpenImageHeaders(dos.data(), Len(dos), h), ImageBadHeader);
  Put32(dos, 60, 0xFFFFFFF0u); // beyond the end
  EXPECT_EQ(OpenImageHeaders(dos.data(), Len(dos), h), ImageBadHeader);
  EXPECT_EQ(OpenImageHeaders(dos.data(), 40, h), ImageBadHeader);
  EXPECT_FALSE(EnumResources(dos.data(), Len(dos), CollectResource, nullptr));
}

TEST(DumpUtDamaged, TruncatedAndCorruptedImagesEndCleanly) {
  const std::string img = ReadAll(FixturePath("x86_64"));
  ASSERT_FALSE(img.empty());
  // Cut anywhere: the reader never reads past the end (ASan would tell).
  for (size_t cut = 0; cut < img.size(); cut += 61) {
    std::string part(img.data(), cut);
    part.shrink_to_fit();
    ReadEverything(part);
  }

  TImageHeaders h;
  ASSERT_EQ(OpenImageHeaders(img.data(), Len(img), h), ImageOk);
  const size_t root = static_cast<size_t>(h.ResourceDir - h.Base);

  // The root directory's first entry leads back to the root: the walk ends.
  std::string loop = img;
  Put32(loop, root + 16 + 4, 0x80000000u);
  Put16(loop, root + 12, 0xFFFF);
  Put16(loop, root + 14, 0xFFFF);
  for (size_t k = 0; k < 64; ++k) Put32(loop, root + 16 + 8 * k + 4, 0x80000000u);
  ReadEverything(loop);

  // A name offset far outside, a data entry outside: no callback with bad data.
  std::string names = img;
  Put32(names, root + 16, 0xFFFFFFF0u);
  std::vector<std::string> seen = Resources(names);
  EXPECT_TRUE(seen.empty());

  // A leaf whose size reaches past its section keeps no data address.
  std::string big = img;
  std::vector<std::string> before = Resources(img);
  ASSERT_FALSE(before.empty());
  TResourceToFind f;
  TResourceInfo info;
  f.Type.Id = 10;
  f.Name.Id = 5;
  f.Lang = 7;
  FindPEResource(img.data(), Len(img), f, info);
  ASSERT_TRUE(f.Found);
  // The data entry lies in front of the data it names: find it by its RVA.
  uint32_t rva = 0;
  for (size_t at = root; at + 8 <= img.size(); at += 4)
    if (Get32(img, at + 4) == 8 && Get32(img, at) != 0 &&
        RvaToPointer(h, Get32(img, at)) == info.Data) {
      rva = Get32(img, at);
      Put32(big, at + 4, 0x7FFFFFFF);
      break;
    }
  ASSERT_NE(rva, 0u);
  EXPECT_EQ(ResourceText(big, 10, 5, 7), "");
  TResourceToFind g = f;
  FindPEResource(big.data(), Len(big), g, info);
  EXPECT_TRUE(g.Found);
  EXPECT_EQ(info.Data, nullptr);

  // Export and import tables whose counts and addresses lie.
  uint32_t dirs = static_cast<uint32_t>(h.OptionalHeader - h.Base) + 112;
  uint32_t expRva = Get32(img, dirs), impRva = Get32(img, dirs + 8);
  size_t expAt = static_cast<size_t>(RvaToPointer(h, expRva) - h.Base);
  size_t impAt = static_cast<size_t>(RvaToPointer(h, impRva) - h.Base);
  // Names come through the name table, not from where the first one lies.
  std::string swapped = img;
  size_t namesAt = static_cast<size_t>(RvaToPointer(h, Get32(img, expAt + 32)) - h.Base);
  Put32(swapped, namesAt + 4, Get32(img, namesAt + 8));
  Put32(swapped, namesAt + 8, Get32(img, namesAt + 4));
  EXPECT_EQ(Exports(swapped),
            (std::vector<std::string>{"DllRegisterServer", "ZudBeta", "ZudAlpha", "ZudGamma"}));
  std::string lie = img;
  Put32(lie, expAt + 24, 0xFFFFFFFFu); // number of names
  std::vector<std::string> ex = Exports(lie);
  ASSERT_GE(ex.size(), 4u);
  EXPECT_EQ(ex[0], "DllRegisterServer");
  Put32(lie, expAt + 32, 0xFFFFFFF0u); // name table outside every section
  EXPECT_TRUE(Exports(lie).empty());
  Put32(lie, impAt + 12, 0x7FFFFFF0u); // the first module name outside
  EXPECT_TRUE(Imports(lie).empty());
  // Section headers claiming raw data beyond the end of the file.
  std::string sect = img;
  for (int32_t i = 0; i < h.NumberOfSections; ++i)
    Put32(sect, static_cast<size_t>(h.SectionTable - h.Base) + 40 * i + 16, 0xFFFFFF00u);
  ReadEverything(sect);
  // A section count far above what the file holds.
  std::string many = img;
  Put16(many, static_cast<size_t>(h.FileHeader - h.Base) + 2, 0xFFFF);
  ReadEverything(many);
}

// ---- NE ----

// A small NE module: two resources (a numeric font and a named type with a
// named resource), resident and non-resident names, two imported modules.
std::string MakeNeImage() {
  std::string s(512, '\0');
  s[0] = 'M';
  s[1] = 'Z';
  const size_t ne = 64;
  Put32(s, 60, ne);
  s[ne] = 'N';
  s[ne + 1] = 'E';
  const size_t res = 0x40, resident = 0x90, modref = 0xB0, impnames = 0xB8, nonres = 0x140;
  Put16(s, ne + 0x24, res);
  Put16(s, ne + 0x26, resident);
  Put16(s, ne + 0x28, modref);
  Put16(s, ne + 0x2A, impnames);
  Put16(s, ne + 0x1E, 2);
  Put32(s, ne + 0x2C, nonres);
  size_t r = ne + res;
  Put16(s, r, 4); // alignment: 16 bytes
  Put16(s, r + 2, 0x8008);
  Put16(s, r + 4, 1);
  Put16(s, r + 10, 0x18); // at 0x180
  Put16(s, r + 12, 1);    // 16 bytes
  Put16(s, r + 16, 0x8001);
  Put16(s, r + 22, 0x30); // type name at res + 0x30
  Put16(s, r + 24, 1);
  Put16(s, r + 30, 0x19); // at 0x190
  Put16(s, r + 32, 2);    // 32 bytes
  Put16(s, r + 36, 0x37); // name at res + 0x37
  Put16(s, r + 42, 0);    // end of types
  auto text = [&](size_t at, const char* t) {
    s[at] = static_cast<char>(std::strlen(t));
    std::memcpy(&s[at + 1], t, std::strlen(t));
  };
  text(r + 0x30, "MYTYPE");
  text(r + 0x37, "FOO");
  text(ne + resident, "MODNAME"); // ordinal 0: skipped
  Put16(s, ne + resident + 8, 0);
  text(ne + resident + 10, "EXPA");
  Put16(s, ne + resident + 15, 1);
  Put16(s, ne + modref, 1);
  Put16(s, ne + modref + 2, 8);
  text(ne + impnames + 1, "KERNEL");
  text(ne + impnames + 8, "GDI");
  text(nonres, "A description");
  Put16(s, nonres + 14, 0);
  text(nonres + 16, "EXPB");
  Put16(s, nonres + 21, 2);
  std::memcpy(&s[0x180], "FONTDATA", 8);
  std::memcpy(&s[0x190], "named data", 10);
  return s;
}

TEST(DumpUtNE, ResourcesNamesAndImports) {
  std::string img = MakeNeImage();
  TImageHeaders h;
  ASSERT_EQ(OpenImageHeaders(img.data(), Len(img), h), ImageOk);
  EXPECT_EQ(h.Kind, ImageNE);
  EXPECT_FALSE(IsPE64Image(h));
  EXPECT_EQ(Resources(img), (std::vector<std::string>{"8/1/0/16", "MYTYPE/FOO/0/32"}));
  EXPECT_EQ(ResourceText(img, 0, 0, 0, "mytype", "foo").substr(0, 10), "named data");
  EXPECT_EQ(ResourceText(img, 8, 1).substr(0, 8), "FONTDATA");
  EXPECT_EQ(Exports(img), (std::vector<std::string>{"EXPB", "EXPA"}));
  EXPECT_EQ(Imports(img), (std::vector<std::string>{"KERNEL.DLL", "GDI.DLL"}));

  // Lengths and offsets that point outside: fewer results, no fault.
  std::string bad = img;
  Put16(bad, 64 + 0x40, 31); // a huge alignment: data outside
  EXPECT_EQ(Resources(bad), (std::vector<std::string>{"8/1/0/2147483648/nodata",
                                                      "MYTYPE/FOO/0/4294967295/nodata"}));
  bad = img;
  Put16(bad, 64 + 0x40 + 4, 0xFFFF); // resource count beyond the table
  ReadEverything(bad);
  bad = img;
  Put32(bad, 64 + 0x2C, 0xFFFFFF00u); // non-resident names outside
  EXPECT_EQ(Exports(bad), (std::vector<std::string>{"EXPA"}));
  bad = img;
  Put16(bad, 64 + 0x1E, 0xFFFF); // module count
  ReadEverything(bad);
  for (size_t cut = 0; cut < img.size(); cut += 5) ReadEverything(img.substr(0, cut));
}

TEST(DumpUtStrings, StringTableEntry) {
  // Entries: 0 empty, 1 "ab", 2 "c".
  std::string block("\0\0\2\0a\0b\0\1\0c\0", 12);
  struct Case {
    int32_t Index;
    std::string Expected;
  };
  const Case cases[] = {{1, std::string("a\0b\0", 4)},
                        {2, std::string("c\0", 2)},
                        {0, ""},
                        {3, block},
                        {-1, block},
                        {16, block}};
  for (const auto& c : cases) {
    TMemBufInfo buf;
    InitByteBuf(buf);
    InsertBytes(Len(block), 1, -1, block.data(), buf);
    StringTableEntry(buf, c.Index);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.Data), buf.Size), c.Expected) << c.Index;
    ClearBuf(buf);
  }
  // An entry whose count runs past the block leaves it as it was.
  std::string cut("\0\0\x09\0a\0", 6);
  TMemBufInfo buf;
  InitByteBuf(buf);
  InsertBytes(Len(cut), 1, -1, cut.data(), buf);
  StringTableEntry(buf, 1);
  EXPECT_EQ(buf.Size, 6);
  ClearBuf(buf);
}

} // namespace
