// The fixture of the outputs made of cabinets: the rich project with a file
// larger than a disk, output cabinets (two sharing one file, one at a URL),
// a CD icon and the output settings.
#include <cstring>
#include <random>

#include "buildengine/testsupport/BuildFixtures.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"

// Builds on MakeRich, which must run first because the rows below go into the tables it fills.
// Files are written with WriteSource before a row names them in @FLD@FileIn. CabinetFolder goes
// only into the output paths of the cabinet rows; no cabinet is created here. The BigSize bytes
// are held in memory at once.
void TBuildFixture::MakeOutputs(const Str& CabinetFolder, int32_t BigSize) {
  MakeRich();
  // The fixed seed gives the same bytes on each run, so two builds can be compared; random bytes
  // also hardly compress, which keeps the packed file near BigSize.
  std::mt19937 g(7);
  std::string big(size_t(BigSize), '\0');
  for (char& c : big) c = char(g());
  Str b = WriteSource("big.bin", big);
  Str one = WriteSource("one.txt", "in a cabinet of its own\r\n");
  Str two = WriteSource("two.txt", "in the cabinet it shares\r\n");
  Str net = WriteSource("net.txt", "at an address\r\n");
  AddRow(Files, {{"BASE", "1"}, {"@FLD@Tag", "BIG"}, {"@FLD@FileIn", std::string(b.View())},
                 {"@FLD@FileOut", "big.bin"}, {"@FLD@FileDir", "«@APPFOLDER»"},
                 {"@FLD@IMINT", "3"}, {"@FLD@InstIx", "6"}});
  // The cabinet paths keep the caller's separator style: a folder holding a backslash gets
  // backslashes, one without gets forward slashes.
  std::string folder(CabinetFolder.View());
  std::string sep = folder.find('\\') != std::string::npos ? "\\" : "/";
  AddRow(OutCabinets, {{"@FLD@FileOut", folder + sep + "files" + sep + "extra.cab"},
                       {"@FLD@CabinetId", "1"}});
  AddRow(OutCabinets, {{"@FLD@FileOut", folder + sep + "files" + sep + "extra.cab"},
                       {"@FLD@CabinetId", "2"}});
  AddRow(OutCabinets, {{"@FLD@FileOut", folder + sep + "net.cab"}, {"@FLD@CabinetId", "3"},
                       {"@FLD@URL", "http://example.com/net.cab"}});
  // id links each file to its cabinet row and continues the @FLD@InstIx numbers after the big
  // file's 6: one.txt becomes 1.txt in cabinet 1 with index 7, net.txt becomes 3.txt in cabinet 3
  // with index 9.
  int id = 1;
  for (const Str& s : {one, two, net})
    AddRow(Files, {{"BASE", "1"}, {"@FLD@FileIn", std::string(s.View())},
                   {"@FLD@FileOut", std::to_string(id) + ".txt"}, {"@FLD@FileDir", "«@APPFOLDER»"},
                   {"@FLD@IMINT", "3"}, {"@FLD@InstIx", std::to_string(6 + id)},
                   {"@FLD@CabinetId", std::to_string(id)}}),
        ++id;
  // The CD icon: an icon file of the project's 744-byte image.
  CreateItemTable(Icons, ColumnDef_Icons, nullptr, citNoModifiedMark);
  BuildTables.Icons = &Icons;
  // The length is passed because the text starts with a zero byte and would otherwise end there.
  // These 14 bytes and the two 4-byte numbers make 22, the offset at which the image starts; the
  // cell holds 22 + 744 = 766 bytes.
  std::string ico("\0\0\1\0\1\0\x20\x20\x10\0\1\0\4\0", 14);
  const uint32_t size = 744, offset = 22;
  ico.append(reinterpret_cast<const char*>(&size), 4);
  ico.append(reinterpret_cast<const char*>(&offset), 4);
  ico += IconData();
  TMFldStream& s = *Icons.Stream;
  int32_t row = s.PositionOfRecord(s.AddRecord(nullptr));
  s.SetBufferCell(s.FieldIndexByName(Str("FILEMINFO")), row, int32_t(ico.size()), ico.data());
  SetProjectSetting(Str(keyFileOutCDSub), Str("files"));
  SetProjectSetting(Str(keyLocalSource), Sources);
  SetProjectSetting(Str(keyUnpackTitle), Str("Fixture setup"));
  SetProjectSetting(Str(keyUnpackText), Str("Unpacking the fixture"));
  SetProjectSetting(Str(keyUnpackBtnCanc), Str("Stop"));
  WriteIniKey(PrjInfoText, Str("GLOBAL"), Str(keyRemoteVersion), Str("1.0.7"));
}
