/*
 * Sets up a sample project for build tests, partly as files on disk and partly as item tables in
 * memory. The constructor creates the folders and empty tables and points the global BuildTables
 * at them; MakeRich then fills the tables with rows that differ in groups, languages, line breaks
 * and missing data. Rows go in through AddRow, which converts text cells by field type, and the
 * source files they name come from WriteSource. BuildTables and the project texts are global, so
 * one fixture at a time can be bound, and it must stay where it is while the build uses it.
 */
#include "buildengine/testsupport/BuildFixtures.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "tables/zlib_com.h"

namespace fs = std::filesystem;

namespace {

// A table made as the main window makes it: from its definition, with
// its id slots, and with the group column "Extras" behind BASE.
void MakeTable(TMainStream_Info& T, const ColumnDefinitionTable& Definition) {
  CreateItemTable(T, Definition, nullptr, citNoModifiedMark);
  ApplyIdSlots(T);
  int32_t base = T.Stream->FieldIndexByName(Str("BASE"));
  // Placed right behind BASE because the membership columns are read as one unbroken run. Tables
  // without a BASE column are left as they are.
  if (base >= 0) T.Stream->InsertField(base + 1, Str("Extras"), &ColumnAttributesDefault, 0, ftBoolean);
}

} // namespace

// Turns just the two guillemets from UTF-8 into their single ANSI bytes: C2 AB becomes AB and C2
// BB becomes BB. Every other byte passes unchanged, so a test text must not contain further
// non-ASCII characters in UTF-8.
std::string Ansi(const std::string& Utf8) {
  std::string r;
  for (size_t i = 0; i < Utf8.size(); ++i) {
    if (Utf8[i] == '\xC2' && i + 1 < Utf8.size() && (Utf8[i + 1] == '\xAB' || Utf8[i + 1] == '\xBB')) {
      r += Utf8[++i];
      continue;
    }
    r += Utf8[i];
  }
  return r;
}

namespace {

void WriteBytes(const fs::path& P, const std::string& Bytes) {
  // Binary mode keeps CR LF and the byte counts exact. The stream is a temporary, so the file is
  // closed when the statement ends and can be read right away.
  std::ofstream(P, std::ios::binary) << Bytes;
}

} // namespace

TBuildFixture::TBuildFixture(const Str& Dir) : Folder(Dir) {
  InitUZUD_181_Const(); // the default uninstaller items
  fs::path f(std::string(Dir.View()));
  fs::create_directories(f / "src");
  fs::create_directories(f / "Init");
  Sources = Str((f / "src").string());
  InitFolder = Str((f / "Init").string());
  // The small start files differ in content, so a result can show which of them it was made from.
  WriteBytes(f / "Init" / "InstPlane.ifn", "[PLAN]\r\nSteps=1\r\n");
  WriteBytes(f / "Init" / "GENERAL_CM.ifn", "@CM_GENERAL=1\r\n");
  WriteBytes(f / "Init" / "FOLDERS_CM.ifn", "@CM_FOLDERS=C\r\n");
  WriteBytes(f / "Init" / "FOLDERS_PM.ifn", "@PM_FOLDERS=M\r\n");
  WriteBytes(f / "Init" / "FOLDERS_PU.ifn", "@PU_FOLDERS=U\r\n");
  MakeTable(Files, ColumnDef_Files);
  MakeTable(TempFiles, ColumnDef_TempFiles);
  MakeTable(Links, ColumnDef_Links);
  MakeTable(Registry, ColumnDef_Regs);
  MakeTable(Executions, ColumnDef_Executions);
  MakeTable(IniEntries, ColumnDef_IniEntries);
  MakeTable(SpecialChanges, ColumnDef_SpecialSystemChanges);
  MakeTable(Groups, ColumnDef_Groups);
  MakeTable(Fonts, ColumnDef_EmbeddedFonts);
  MakeTable(SupportLibraries, ColumnDef_SupportDLL);
  MakeTable(Images, ColumnDef_Images);
  MakeTable(FilesFolders, ColumnDef_Folders);
  MakeTable(OutCabinets, ColumnDef_AdditionalCabs);
  MakeTable(Versions, ColumnDef_ExVersions);
  MakeTable(ExtensionCabs, ColumnDef_ExtensionCabs);
  CreateUserVariablesPool(Variables, false);
  // Starts from empty entries, so that nothing an earlier fixture or test had bound remains in
  // those not set below.
  BuildTables = TBuildTables();
  BuildTables.Files = &Files;
  BuildTables.TempFiles = &TempFiles;
  BuildTables.Links = &Links;
  BuildTables.Registry = &Registry;
  BuildTables.Executions = &Executions;
  BuildTables.IniEntries = &IniEntries;
  BuildTables.SpecialChanges = &SpecialChanges;
  BuildTables.Groups = &Groups;
  BuildTables.Fonts = &Fonts;
  BuildTables.SupportLibraries = &SupportLibraries;
  BuildTables.Images = &Images;
  // Only the first folder table is filled; the other entries stay as the reset left them.
  BuildTables.FolderTables[0] = &FilesFolders;
  BuildTables.OutCabinets = &OutCabinets;
  BuildTables.Versions = &Versions;
  BuildTables.ExtensionCabs = &ExtensionCabs;
  BuildTables.Variables = &Variables;
  PrjInfoText = Str("[GLOBAL]\r\nProduct=Fixture\r\nProductGUID=FixtureGuid\r\n");
  PrjGlobalText = Str();
}

TBuildFixture::~TBuildFixture() {
  // The global pointers go first, so that they never point at tables already freed.
  BuildTables = TBuildTables();
  for (TMainStream_Info* t : {&Files, &TempFiles, &Links, &Registry, &Executions, &IniEntries,
                              &SpecialChanges, &Groups, &FilesFolders, &Fonts, &SupportLibraries,
                              &Images, &OutCabinets, &Versions, &ExtensionCabs})
    FreeItemTable(*t);
  // The constructor does not make this table, so it is freed only if a test has created it.
  if (Icons.Stream) FreeItemTable(Icons);
  FreeUserVariablesPool(Variables);
  DoneUZUD_181_Const();
}

// Adds one row from pairs of column name and text, and returns the position of that row. A name
// the table lacks is skipped silently, so a misspelt column shows up only as a missing value.
int32_t TBuildFixture::AddRow(
    TMainStream_Info& T, const std::initializer_list<std::pair<const char*, std::string>>& Cells) {
  TMFldStream& s = *T.Stream;
  // A sorted table may move the row with each store: found again by record.
  const int32_t rec = s.AddRecord(nullptr);
  int32_t row = s.PositionOfRecord(rec);
  for (const auto& [key, value] : Cells) {
    int32_t f = s.FieldIndexByName(Str(key));
    if (f < 0) continue;
    row = s.PositionOfRecord(rec);
    switch (s.FieldType(f)) {
    // Base 0 lets a cell be decimal or hexadecimal: "4" gives 4 and "0x10" gives 16. Text that is
    // no number throws.
    case ftInstallOrder: SetInstallOrder(s.CellAddress(f, row), std::stoi(value, nullptr, 0)); break;
    case ftString: s.SetString(f, row, Str(Ansi(value))); break;
    // Only the exact text "1" sets the cell; "true" would store false.
    case ftBoolean: s.SetBoolean(f, row, value == "1"); break;
    // Read as 64 bits and then narrowed, so a mask up to 0xFFFFFFFF can be written in hexadecimal
    // without a range error.
    default: s.SetInteger(f, row, int32_t(std::stoll(value, nullptr, 0))); break;
    }
  }
  // Asked once more because the last store may have moved the row too. A later AddRow can move it
  // again, so callers use the result at once.
  return s.PositionOfRecord(rec);
}

// Writes a file into the source folder and returns its full path, ready for a @FLD@FileIn cell.
Str TBuildFixture::WriteSource(const char* Name, const std::string& Bytes) {
  fs::path p = fs::path(std::string(Sources.View())) / Name;
  WriteBytes(p, Bytes);
  return Str(p.string());
}

// Packs both programs into one data file as two compressed blocks, found by their names MZm and
// MZu.
void TBuildFixture::WriteDataFile(const std::string& Main, const std::string& Uninstaller) {
  TMemBufInfo buf;
  InitByteBuf(buf);
  TailAddCompressed(buf, Str("MZm"), Main.data(), int32_t(Main.size()), 0);
  TailAddCompressed(buf, Str("MZu"), Uninstaller.data(), int32_t(Uninstaller.size()), 0);
  WriteBytes(fs::path(std::string(Folder.View())) / "ZUD_Data.ifd",
             std::string(reinterpret_cast<const char*>(buf.Data), size_t(buf.Size)));
  ClearBuf(buf);
}

void TBuildFixture::MakeRich() {
  // The two lists run in parallel: the caption of a language has the same index, and BindLanguages
  // relies on it.
  Languages = {Str("ENGLISH"), Str("GERMAN")};
  LanguageCaptions = {Str("English"), Str("Deutsch")};
  WriteIniKey(PrjInfoText, Str("GLOBAL"), Str("OSVersions"), Str(">=XP,*VISTA"));
  // A key with ^GERMAN holds the German variant of the key before it. The literal is split behind
  // one \xA7 because the D that follows is a hex digit and would be taken into the escape.
  PrjInfoText += Str(Ansi("[DLG_PRGFOUND_UPDATE]\r\nText=Update «@PRODUCT»?\r\n"
                          "Text2=An older version was found.\r\n"
                          "Text2^GERMAN=Eine alte Version ist da.\r\n\r\n"
                          "[PAGE_INTR]\r\nTitle=Welcome\r\nTitle^GERMAN=Willkommen\r\n\r\n"
                          "[PAGE_LNKO]\r\n\xA7LINKSON=1\r\n\xA7" "DSKTPON=1\r\n\r\n"
                          "[PAGE_CPYR]\r\nLicenseMode=1\r\n\r\n"
                          "[DEFAULT]\r\nVPS_Image=IMGNAME=«.EI.Name:Image_0002»\x04WIDTH=80\r\n"
                          "VPS_TitleImg=IMGNAME=«.EI.Name:Image_0003»\r\n"
                          "VPS_MainBK=IMGNAME=«Image_0001»\r\n"));
  // 12 bytes with its line break, which is the @FLD@FileSizeS given below; the 3000 bytes of c.bin
  // match their row in the same way.
  Str a = WriteSource("a.txt", "alpha text\r\n");
  Str c = WriteSource("c.bin", std::string(3000, '\x7F'));
  Str t = WriteSource("tool.cmd", "@echo off\r\n");
  // Only the path is made, never the file, so the row using it stands for a source that cannot be
  // found.
  std::string missing = std::string(Sources.View()) + "/missing.txt";
  AddRow(Groups, {{"Name", "BASE"}, {"Fix", "1"}});
  // Must be spelt like the column MakeTable inserts, since the group and its membership column
  // meet by name.
  AddRow(Groups, {{"Name", "Extras"}});
  AddRow(FilesFolders, {{"Name", "@APPFOLDER"}, {"Value", "«@PROGRAMFILES»\\Fixture"},
                        {"BGroups", "BASE"}, {"@FLD@IMINT", "1"},
                        {"@FLD@AltValue", "«@COMMONFILES»"}});
  // Over the five rows @FLD@InstIx runs 2, 1, 3, 4, 5, so an order by that column differs from the
  // order in which they are added.
  AddRow(Files, {{"BASE", "1"}, {"@FLD@Tag", "FILE_A"}, {"@FLD@FileIn", std::string(a.View())},
                 {"@FLD@FileOut", "a.txt"}, {"@FLD@FileDir", "«@APPFOLDER»"},
                 {"@FLD@FileSizeS", "12"}, {"@FLD@IMINT", "3"}, {"@FLD@InstIx", "2"}});
  // Takes the same source as the row before under another output name, belongs to both groups, and
  // carries a text with a raw line break.
  AddRow(Files, {{"BASE", "1"}, {"Extras", "1"}, {"@FLD@FileIn", std::string(a.View())},
                 {"@FLD@FileOut", "copy of a.txt"}, {"@FLD@FileDir", "«@APPFOLDER»\\Docs"},
                 {"@FLD@FileSizeS", "12"}, {"@FLD@IMINT", "3"}, {"@FLD@InstIx", "1"},
                 {"@FLD@Strings", "line one\r\nline two"}});
  // Belongs to Extras but not to BASE, so leaving out the optional group drops this file.
  AddRow(Files, {{"Extras", "1"}, {"@FLD@FileIn", std::string(c.View())},
                 {"@FLD@FileOut", "c.bin"}, {"@FLD@FileDir", "«@APPFOLDER»"},
                 {"@FLD@FileSizeS", "3000"}, {"@FLD@3264", "3"}, {"@FLD@IMINT", "3"},
                 {"@FLD@InstIx", "3"}});
  AddRow(Files, {{"BASE", "1"}, {"@FLD@FileIn", missing}, {"@FLD@FileOut", "missing.txt"},
                 {"@FLD@FileDir", "«@APPFOLDER»"}, {"@FLD@IMINT", "3"}, {"@FLD@InstIx", "4"}});
  // Sets no membership column at all: an item that belongs to no group.
  AddRow(Files, {{"@FLD@FileIn", std::string(a.View())}, {"@FLD@FileOut", "nogroup.txt"},
                 {"@FLD@FileDir", "«@APPFOLDER»"}, {"@FLD@InstIx", "5"}});
  AddRow(TempFiles, {{"BASE", "1"}, {"@FLD@Tag", "TOOL"}, {"@FLD@FileIn", std::string(t.View())},
                     {"@FLD@FileOut", "tool.cmd"}, {"@FLD@FileDir", "«@TEMP»"},
                     {"@FLD@RunAfter", "1"}, {"@FLD@ExecArgs", "/quiet\r\n/x"}});
  AddRow(Links, {{"BASE", "1"}, {"@FLD@Tag", "LNK"}, {"@FLD@FileDir", "«@SMFOLDER»"},
                 {"@FLD@Caption", "Fixture"}, {"@FLD@LinkLinked", "«@APPFOLDER»\\a.txt"},
                 {"@FLD@IMINT", "3"}});
  // Unlike the link above it has no tag, and its arguments span two lines.
  AddRow(Links, {{"BASE", "1"}, {"@FLD@FileDir", "«@DESKTOP»"}, {"@FLD@Caption", "Fixture"},
                 {"@FLD@LinkLinked", "«@APPFOLDER»\\a.txt"}, {"@FLD@ExecArgs", "/open\r\n/now"},
                 {"@FLD@IMINT", "3"}, {"@FLD@3264", "2"}});
  AddRow(Registry, {{"BASE", "1"}, {"@FLD@Tag", "REG"},
                    {"@FLD@RegKey", "HKEY_LOCAL_MACHINE\\Software\\Fixture"},
                    {"@FLD@RegValName", "Path"}, {"@FLD@RegValType", "T"},
                    {"@FLD@RegValData", "«@APPFOLDER»"}, {"@FLD@IMINT", "3"}, {"@FLD@3264", "3"}});
  AddRow(IniEntries, {{"BASE", "1"}, {"@FLD@FileIn", "«@APPFOLDER»\\fixture.ini"},
                      {"@FLD@INISec", "Main"}, {"@FLD@INIValName", "Key"},
                      {"@FLD@INIValData", "Value"}, {"@FLD@IMINT", "3"}});
  // The value has blanks around its first entry and a line break before the second, so it shows
  // whether a list is trimmed and joined.
  AddRow(SpecialChanges, {{"BASE", "1"}, {"@FLD@TypeI", "1"}, {"@FLD@SysChgS1", "PATH"},
                          {"@FLD@SysChgS2", " «@APPFOLDER» \r\n%SystemRoot%"}});
  AddRow(SpecialChanges, {{"BASE", "1"}, {"@FLD@TypeI", "1"}, {"@FLD@SysChgS1", "windir"},
                          {"@FLD@SysChgS2", "C:\\x"}});
  AddRow(SpecialChanges, {{"BASE", "1"}, {"@FLD@TypeI", "2"}, {"@FLD@SysChgS1", ".fix"},
                          {"@FLD@SysChgS2", "\"«@APPFOLDER»\\fix.exe\" \"%1\""},
                          {"@FLD@SysChgS4", "«@APPFOLDER»\\fix.exe,0"},
                          {"@FLD@SysChgS5", "print"}, {"@FLD@SysChgS7", "print.exe %1"}});
  Str font = WriteSource("fixture.ttf", std::string(700, 'F'));
  // The table holds just the path; the content is filler and no real font.
  AddRow(Fonts, {{"@FLD@FileIn", std::string(font.View())}});
  Str lib = WriteSource("support.dll", "MZ support library");
  AddRow(SupportLibraries, {{"Name", std::string(lib.View())}});
  {
    int32_t row = AddRow(Images, {{"REFNAME", "Image_0001"}, {"@FLD@Embedded", "1"}});
    // Looked up once, since the field index is the same for every row; the row itself is taken
    // anew from each AddRow.
    int32_t minfo = Images.Stream->FieldIndexByName(Str("MINFO"));
    Images.Stream->SetBufferCell(minfo, row, 9, "BM picture");
    row = AddRow(Images, {{"REFNAME", "Image_0002"}, {"MASKCOLOR", "0xFF00FF"}});
    Images.Stream->SetBufferCell(minfo, row, 10, "BM picture2");
    AddRow(Images, {{"REFNAME", "Image_0003"}, {"MASKCOLOR", "0x1FFFFFFF"}}); // no picture
    row = AddRow(Images, {{"REFNAME", "Image_0004"}, {"MASKCOLOR", "0x00FF00"}});
    Images.Stream->SetBufferCell(minfo, row, 10, "BM picture4");
  }
  AddRow(Executions, {{"BASE", "1"}, {"@FLD@Tag", "RUN"}, {"@FLD@ExecPath", "«@APPFOLDER»\\a.txt"},
                      {"@FLD@ExecTimeI", "4"}, {"@FLD@ExecWait", "1"},
                      {"@FLD@WrkDir", "#Executing program folder"}});
  // The three executions have @FLD@ExecTimeI 4, 0x100 and 0x10, each a different single bit.
  AddRow(Executions, {{"BASE", "1"}, {"@FLD@ExecPath", "notepad.exe"}, {"@FLD@ExecTimeI", "0x100"}});
  // Names its picture by reference, so Image_0004 must exist among the rows of Images above.
  AddRow(Executions, {{"BASE", "1"}, {"@FLD@ExecPath", "«@APPFOLDER»\\readme.txt"},
                      {"@FLD@ExecTimeI", "0x10"}, {"@FLD@ExecSelected", "1"},
                      {"@FLD@ExecImage", "«.EI.Name:Image_0004»"}});
  {
    // An older product the setup replaces, with its own message.
    int32_t row = AddRow(Versions, {{"Name", "OldFixture"}, {"ModeI", "0x22"},
                                    {"@FLD@Caption", "Replace the old one?"},
                                    {"BGroups", "BASE;\r\nExtras"}, {"CGroups", "Extras"}});
    // Adds the German wording beside the caption in the row, which stays as the neutral text.
    SetRowLinkedText(Versions, 2, row, Str("Die alte ersetzen?"), Str("GERMAN"));
  }
  // The index into Variables.Tables picks the kind of variable, and the columns differ by kind.
  // Index and cell names must therefore fit together, or AddRow drops the cells; the rows below
  // reach all of 0 to 8.
  AddRow(Variables.Tables[0], {{"Name", "PLAIN"}, {"Value", "value"}});
  // Stores to a destination named differently from the variable, while PLAIN above has none.
  AddRow(Variables.Tables[0], {{"Name", "DEST"}, {"Value", "value"}, {"Dst", "D"}});
  AddRow(Variables.Tables[1], {{"Name", "COND"}, {"@FLD@List", "a\r\nb"}, {"Default", "x"}});
  AddRow(Variables.Tables[5], {{"Name", "REG64"}, {"@FLD@RegKey", "HKEY_LOCAL_MACHINE\\S"},
                               {"@FLD@Is64", "1"}});
  AddRow(Variables.Tables[2], {{"Name", "EXPR"}, {"@FLD@Expression", "1+2"}, {"Dst", "SUM"}});
  {
    // Kept per language: the neutral text stays for English.
    int32_t row = AddRow(Variables.Tables[2], {{"Name", "EXPRLNG"}, {"@FLD@Expression", "2+2"}, {"Dst", "LNG"}});
    SetRowLinkedText(Variables.Tables[2], 3, row, Str("2*3"), Str("GERMAN"));
  }
  AddRow(Variables.Tables[4], {{"Name", "INIREAD"}, {"@FLD@FileIn", "«@WINDIR»\\win.ini"},
                               {"@FLD@INISec", "fonts"}, {"@FLD@INIValName", "x"},
                               {"@FLD@SkipOnErr", "1"}});
  AddRow(Variables.Tables[6], {{"Name", "RSRC"}, {"@FLD@FileIn", "«@SYSDIR»\\user32.dll"},
                               {"@FLD@ResTypeI", "6"}, {"@FLD@ResNameI", "1"}});
  // @FLD@Strings carries a whole dialog section, with its own line breaks, inside one cell.
  AddRow(Variables.Tables[7], {{"Name", "URL"}, {"@FLD@URL", "http://example.invalid/x"},
                               {"@FLD@Required", "1"},
                               {"@FLD@Strings", "[DLG_URLERROR]\r\nText=«@INSTITEMSOURCE» failed"}});
  // Refers to the URL variable of the row before by its name.
  AddRow(Variables.Tables[8], {{"Name", "CABV"}, {"@FLD@CABFile", "readme.txt"},
                               {"@FLD@CABSource", "«URL»"}});
  AddRow(Variables.Tables[3], {{"Name", "FILEREQ"}, {"@FLD@FileIn", "«@APPFOLDER»\\x"},
                               {"@FLD@Required", "1"},
                               {"@FLD@Strings", "[DLG_FILECORRUPTED]\r\nText=bad"}});
}

// Makes the host answer from the fixture's lists. Both functions capture this and read the lists
// when called, so later changes to them are seen, and they may be called only while the fixture
// lives.
void TBuildFixture::BindLanguages() {
  BuildHost.ProjectLanguages = [this] { return Languages; };
  BuildHost.LanguageCaption = [this](const Str& Name) {
    // Stops at the shorter list, so a language without a caption gives an empty text, as does an
    // unknown name.
    for (size_t i = 0; i < Languages.size() && i < LanguageCaptions.size(); ++i)
      if (SameStr(Languages[i], Name)) return LanguageCaptions[i];
    return Str();
  };
}

// Makes a 32 x 32 icon image with 16 colours. The size adds up as 40 bytes of header, 16 * 4 = 64
// of palette, 32 * 32 / 2 = 512 of pixels and 32 * 32 / 8 = 128 of mask, together 744.
std::string TBuildFixture::IconData() {
  std::string d(744, '\0');
  // The height is 64 because an icon counts picture and mask together. 0x00040001 packs two 16-bit
  // fields, 1 plane and 4 bits a pixel, and 640 is pixels plus mask.
  const uint32_t header[10] = {40, 32, 64, 0x00040001, 0, 640, 0, 0, 16, 0};
  std::memcpy(d.data(), header, sizeof header);
  // A palette entry is stored blue, green, red, reserved, so offset 1 is green; it rises from 0 to
  // 240.
  for (int i = 0; i < 16; ++i) d[size_t(40 + 4 * i + 1)] = char(i * 16); // green ramp
  // The pattern repeats every 7 bytes while a row has 16, so neighbouring rows differ. The mask
  // from 616 on stays zero, which makes the whole picture opaque.
  for (size_t i = 104; i < 616; ++i) d[i] = char(0x1F + (i % 7) * 0x11);   // pixels
  return d;
}
