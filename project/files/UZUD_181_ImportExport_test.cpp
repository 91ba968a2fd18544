// Project files on byte buffers: entries and encodings, round trips, the
// checks that keep a damaged file from touching the open project, and the
// exported text's thumbnail.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "tables/zlib_com.h"
#include "project/files/ImportExportTestUtil.h"
#include "project/items/UZUD_181_GridFields_TestUtil.h"

namespace {

std::string Bytes(const TMemBufInfo& B) {
  return std::string(reinterpret_cast<const char*>(B.Data), size_t(B.Size));
}

// Holds copies of an entry's name and bytes, so a list of these stays usable after the buffer it
// was read from is freed or rebuilt.
struct TEntry {
  std::string Name, Data;
};

// Callback for TailEnumBlocks, with User pointing at the vector to fill. The block describes its
// data by address and length, so the bytes are copied here, zeros included. Returning true lets
// the enumeration go on to the next block.
bool CollectEntry(const TTailBlockRecord& Block, void* User) {
  static_cast<std::vector<TEntry>*>(User)->push_back(
      {std::string(Block.Name.View()),
       std::string(reinterpret_cast<const char*>(Block.Info.DataAddress),
                   size_t(Block.Info.DataLength))});
  return true;
}

// Lists the blocks in the order TailEnumBlocks visits them. Tests index this list and compare two
// of them position by position, so nothing here may sort the entries or drop duplicates.
std::vector<TEntry> Entries(const TMemBufInfo& B) {
  std::vector<TEntry> out;
  TailEnumBlocks(B.Data, B.Size, CollectEntry, &out);
  return out;
}

std::vector<std::string> Names(const TMemBufInfo& B) {
  std::vector<std::string> out;
  for (const TEntry& e : Entries(B)) out.push_back(e.Name);
  return out;
}

// Unpacks one entry that is a bare zlib stream. A failed inflate marks the test as failed but does
// not stop it; the caller then gets whatever the buffer holds.
std::string Inflate(const std::string& Data) {
  TTempBuf out;
  EXPECT_TRUE(InflateCapped(Data.data(), int32_t(Data.size()), out.B));
  return Bytes(out.B);
}

// The buffer is cut to size 0 first because InsertBytes adds at offset 0 and would otherwise leave
// the old content behind the new.
void SetBuf(TMemBufInfo& B, const std::string& S) {
  SetBufSize(B, 0);
  InsertBytes(int32_t(S.size()), 1, 0, S.data(), B);
}

// A project with rows in every stored table, several languages, notes and
// thumbnails.
struct ProjectFileTest : ::testing::Test {
  // The steps depend on each other: the tables must exist before rows are filled, the rows of
  // Info_Groups must exist before they are named, and the names must stand before the tables are
  // brought to their definition, since the membership columns are named after them.
  void SetUp() override {
    ResetProjectHost();
    ResetImportExportHost();
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    // Three rows per table, seeded with i * 10 + r, so table 4 gets the seeds 40, 41 and 42.
    // Different seeds let a test notice rows that end up in the wrong table or order.
    for (int32_t i = 0; i < ItemTableCount; ++i) {
      TMainStream_Info& t = *ItemTableCatalogue[i].Table;
      for (int32_t r = 0; r < 3; ++r)
        gridfields_test::FillValueCells(*t.Stream, t.Stream->AppendRecord(nullptr), i * 10 + r);
    }
    // Groups BASE, Docs and Extras, and their membership columns in every
    // table of items, as a project the builder made has them.
    const char* groups[3] = {"BASE", "Docs", "Extras"};
    for (int32_t r = 0; r < 3; ++r) Info_Groups.Stream->SetString(0, r, Str(groups[r]));
    for (int32_t i = 0; i < ItemTableCount; ++i) {
      TMainStream_Info& t = *ItemTableCatalogue[i].Table;
      BringTableToDefinition(t, true);
      // A table without membership columns gives a negative index here and is skipped. In the
      // others row 1 becomes a member of Docs, which the reload tests later look for.
      int32_t docs = t.Stream->FieldIndexByName(Str("Docs"));
      if (docs >= 0) t.Stream->SetBoolean(docs, 1, true);
    }
    // Italian and German are made project languages here. French is not set, although the text
    // below holds a look for it, so the theme test can check that looks of other languages are
    // left out.
    int32_t code = Info_ProjectLangs.Stream->FieldIndexByName(Str("Code"));
    Info_ProjectLangs.Stream->SetString(code, 0, Str("it"));
    Info_ProjectLangs.Stream->SetString(code, 1, Str("de"));
    // Some literals are split after an escape such as \x04 because a hex escape swallows every hex
    // digit that follows: "\x04FNTSZ" would read the F as part of the character. Keep the splits
    // when editing these texts.
    PrjInfoText = Str("[GLOBAL]\r\nInfoVersion=VX30_1\r\nPageTitle=Pages\r\n"
                      "[DEFAULT]\r\nTitle=Welcome\r\nTitle^it=Benvenuto\r\nTitle^de=Willkommen\r\n"
                      "VPS_Text=FNT=Tahoma\x04"
                      "FNTSZ=8\r\nVPS_Text^fr=FNT=Arial\r\n"
                      "VPS_IMG\x14Logo=MASK=1\r\n");
    // The TEXT_INTRO section is there to be left out: with KeepIntroTextOnSave at 0 the saved
    // GLOBAL entry lacks it while this text in memory keeps it.
    PrjGlobalText = Str("PrjTick=$00000001\r\n[TEXT_INTRO]\r\nTitle=Hello\r\n");
    ProjectNotes = Str("project notes");
    ThemeNotes = Str("theme notes");
    GroupsNotes = Str("groups notes");
    SetBuf(ProjectThumbnail, std::string(300, 'p'));
    SetBuf(ThemeThumbnail, "theme thumbnail");
    SetBuf(GroupsThumbnail, "groups thumbnail");
    SetBuf(ProjectHelpBuffer, "help pages");
    KeepIntroTextOnSave = 0;
    // The group columns as the main window lays them out; a load does so.
    UpdateGroupCount();
    LayoutGroupColumns();
  }
  // The inflate limit and the hosts are global, and tests lower the one and put lambdas into the
  // others that capture locals of the test body. Both are put back here so that the next test
  // starts from the defaults.
  void TearDown() override {
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ProjectInflateLimit = 256 * 1024 * 1024;
    ResetImportExportHost();
    ResetProjectHost();
  }

  // Mode 0 writes the whole project, while wmTheme and wmGroups write the partial files. Whether a
  // project file is packed is not a parameter: the builder asks ImportExportHost.SaveCompressed,
  // which a test sets beforehand.
  void Save(TMemBufInfo& Out, uint32_t Mode = 0) {
    TContainerWrite w;
    w.Mode = Mode;
    EXPECT_TRUE(BuildProjectContainer(w, Out));
  }

  // The project as a plain file: the yardstick of "unchanged".
  std::string Snapshot() {
    TTempBuf b;
    bool compressed = false;
    ImportExportHost.SaveCompressed = [&] { return compressed; };
    Save(b.B);
    // The thumbnail is added raw behind the container, so a change to the buffer itself shows as
    // well as one in its packed entry.
    return Bytes(b.B) + Bytes(ProjectThumbnail);
  }
};

} // namespace

TEST_F(ProjectFileTest, EntriesInFileOrderWithTheirEncodings) {
  TTempBuf plain;
  Save(plain.B);
  // The complete list in file order. A new, removed or moved entry must be reflected here, and the
  // Python reader tests below also index the first ten lines by position.
  std::vector<std::string> expect = {"NOTES",
                                     "THUMBNAIL",
                                     "THEMENOTES",
                                     "THEMETHUMBNAIL",
                                     "GROUPSNOTES",
                                     "GROUPSTHUMBNAIL",
                                     "TAGNUM",
                                     "TAG",
                                     "FILESTATE",
                                     "INFO",
                                     "GLOBAL",
                                     "STATIC",
                                     "IMG",
                                     "PRJHELP",
                                     "ICONS",
                                     "GRIDS",
                                     "TEMPFILES",
                                     "INIENTRIES",
                                     "EMBEDDEDFONTS",
                                     "SPECIALSYSCHNGS",
                                     "FOLDERS",
                                     "FOLDERS_TEMP",
                                     "USERVARS",
                                     "USERVARSCONDITIONAL",
                                     "USERVARSEXPRESSION",
                                     "USERVARSREGREAD",
                                     "USERVARSRSRCREAD",
                                     "USERVARSINFOSREAD",
                                     "USERVARSFILESREAD",
                                     "USERVARSURLREAD",
                                     "USERVARSCABVARREAD",
                                     "USERFLDS",
                                     "USERFLDSINTRO",
                                     "GROUPS",
                                     "TYPES",
                                     "VERSIONS",
                                     "SUPPORTDLL",
                                     "PRJPATHS",
                                     "OPT1LIST",
                                     "OPT2LIST",
                                     "OPT3LIST",
                                     "SEL1LIST",
                                     "SEL2LIST",
                                     "SEL3LIST",
                                     "LANGS",
                                     "PAGESLIST",
                                     "OUTCABINETS",
                                     "EXTENSIONCABS"};
  EXPECT_EQ(Names(plain.B), expect);
  std::vector<TEntry> e = Entries(plain.B);
  // Captures the list by reference, so after e is assigned the packed file's entries further down,
  // the same lambda looks there. A missing name is reported as a failure and gives an empty
  // string, which lets the remaining checks run.
  auto get = [&](const char* n) {
    for (const TEntry& x : e)
      if (x.Name == n) return x.Data;
    ADD_FAILURE() << n;
    return std::string();
  };
  EXPECT_EQ(get("TAGNUM"), "260");
  EXPECT_EQ(get("TAG"), "ZUD01Prj");
  EXPECT_EQ(get("FILESTATE"), "0");
  EXPECT_EQ(get("NOTES"), "project notes");
  EXPECT_EQ(get("STATIC").size(), 4u);
  // Compressed whatever the state: thumbnails, images, icons, help.
  EXPECT_EQ(Inflate(get("THUMBNAIL")), std::string(300, 'p'));
  EXPECT_EQ(Inflate(get("PRJHELP")), "help pages");
  // The expected bytes come from saving the table directly, so this checks that the entry is
  // exactly the table's own serialised form, packed, with nothing around it.
  TTempBuf img;
  SaveTableToBuffer(*Info_Images.Stream, img.B);
  EXPECT_EQ(Inflate(get("IMG")), Bytes(img.B));
  // Plain INFO; GLOBAL without the introduction, which stays in memory.
  EXPECT_EQ(get("INFO"), std::string(PrjInfoText.View()));
  // Both sides are checked: the section is absent from the file but still present in memory, so
  // the save must work on a copy of the text and not strip the original.
  EXPECT_EQ(get("GLOBAL").find("TEXT_INTRO"), std::string::npos);
  EXPECT_NE(std::string(PrjGlobalText.View()).find("TEXT_INTRO"), std::string::npos);
  // The text the fixture sets has no such key, so its presence in the entry shows that the written
  // GLOBAL is more than a plain copy of that text.
  EXPECT_NE(get("GLOBAL").find("EnvironmentChSet=1"), std::string::npos);

  KeepIntroTextOnSave = 1;
  // The second pass flips both switches. FILESTATE and TAG must stay readable without inflating,
  // because a reader needs them before it can know whether the other entries are packed.
  ImportExportHost.SaveCompressed = [] { return true; };
  TTempBuf packed;
  Save(packed.B);
  e = Entries(packed.B);
  EXPECT_EQ(get("FILESTATE"), "1");
  EXPECT_EQ(get("TAG"), "ZUD01Prj");
  EXPECT_EQ(Inflate(get("NOTES")), "project notes");
  EXPECT_NE(Inflate(get("GLOBAL")).find("[TEXT_INTRO]"), std::string::npos);
}

TEST_F(ProjectFileTest, EmptyTablesAndListedGroups) {
  // An empty user fields table gets no entry at all, whereas the three folder tables share one
  // entry that must keep its fixed number of tables even when they hold no rows.
  Info_UserFlds.Stream->Clear();
  for (TMainStream_Info* t : {&Info_FilesFolders, &Info_LinksFolders, &Info_RegsFolders})
    t->Stream->Clear();
  TTempBuf b;
  Save(b.B);
  std::vector<std::string> n = Names(b.B);
  EXPECT_EQ(std::count(n.begin(), n.end(), "USERFLDS"), 0);
  // FOLDERS always holds its three tables, empty or not.
  for (const TEntry& e : Entries(b.B))
    if (e.Name == "FOLDERS") {
      // Separate streams receive the three tables, so the project's own are not touched. Checking
      // the field count of the first and the last shows that the empty tables still carry their
      // fields and that the reader got through to the third.
      TMFldStream a, c, d;
      TMFldStream* s[3] = {&a, &c, &d};
      ASSERT_TRUE(LoadEntryTables(reinterpret_cast<const uint8_t*>(e.Data.data()),
                                  int32_t(e.Data.size()), s, nullptr, 3, false));
      EXPECT_GT(a.FieldCount(), 0);
      EXPECT_GT(d.FieldCount(), 0);
    }
  // Reading such a file empties the user fields.
  gridfields_test::FillValueCells(*Info_UserFlds.Stream,
                                  Info_UserFlds.Stream->AppendRecord(nullptr), 7);
  // A row was added to the user fields just before, so a count of 0 after the load proves that a
  // missing entry clears the table and does not merely leave it alone.
  ASSERT_EQ(LoadProjectData(b.B.Data, b.B.Size, Str("p.zud")), lrLoaded);
  EXPECT_EQ(Info_UserFlds.Stream->RecordCount(), 0);
}

TEST_F(ProjectFileTest, SavedLoadedAndSavedAgainGivesTheSameBytes) {
  // The fixture is brought up to date once by a load (the conversions
  // write the defaults a current project has); from then on a save, a
  // load and a save again give the same bytes.
  TTempBuf start;
  Save(start.B);
  ASSERT_EQ(LoadProjectData(start.B.Data, start.B.Size, Str("p.zud")), lrLoaded);
  // The neutral title and the two language variants are separate keys that share a stem. Reading
  // them back one by one shows that the conversions of the load neither merge nor drop them.
  for (auto [key, value] :
       {std::pair{"Title", "Welcome"}, {"Title^it", "Benvenuto"}, {"Title^de", "Willkommen"}})
    EXPECT_EQ(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str(key)), Str(value));
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    ImportExportHost.SaveCompressed = [&] { return compressed; };
    TTempBuf first, second;
    Save(first.B);
    std::string info = std::string(PrjInfoText.View());
    // Another project in memory first, so that nothing survives by chance.
    PrjInfoText = Str("[X]\r\nY=1\r\n");
    ProjectNotes = Str();
    for (int32_t i = 0; i < ItemTableCount; ++i) ItemTableCatalogue[i].Table->Stream->Clear();
    // A value cached under the old project. It is not part of the file, so finding it after the
    // load would mean that one project's variables leak into the next.
    StoreCachedValue(Str("OLDVAR"), Str("old value"), 0);
    ASSERT_EQ(LoadProjectData(first.B.Data, first.B.Size, Str("p.zud")), lrLoaded);
    // What the old project's expansions assigned is forgotten.
    uint32_t flags = 0;
    Str cached;
    EXPECT_FALSE(ReadCachedValue(Str("OLDVAR"), flags, cached));
    EXPECT_EQ(std::string(PrjInfoText.View()), info);
    EXPECT_EQ(std::string(ProjectNotes.View()), "project notes");
    EXPECT_EQ(Bytes(ThemeThumbnail), "theme thumbnail");
    EXPECT_EQ(Info_Files.Stream->RecordCount(), 3);
    EXPECT_FALSE(ProjectLoading);
    Save(second.B);
    // Compared with EXPECT_TRUE and == so that a mismatch does not print two whole binary files.
    // The loop below then repeats the comparison entry by entry to name the one that differs.
    EXPECT_TRUE(Bytes(first.B) == Bytes(second.B));
    std::vector<TEntry> a = Entries(first.B), b = Entries(second.B);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].Data == b[i].Data) << a[i].Name;
  }
}

TEST_F(ProjectFileTest, LoadedItemTablesFollowTheGroupsAndTheirDefinition) {
  // A file whose files table lacks the column of group Extras and keeps a
  // field its definition dropped.
  TMFldStream& f = *Info_Files.Stream;
  // Fields are removed and added in the live table before the save, so the file itself is out of
  // step with the groups and the definition, and the load has to mend it.
  f.DeleteField(f.FieldIndexByName(Str("Extras")));
  TFixField stale;
  stale.Type = ftInteger;
  stale.Name = Str("@FLD@Stale");
  f.InsertFieldDef(f.FieldCount(), &stale, nullptr);
  TTempBuf b;
  Save(b.B);
  // Set after the save, so the descending order is in memory and not in the file's making. The
  // load must reset it, and it does so differently: the item table ends with the toggle flag, the
  // language table with 0.
  f.SetSortFlags(sfDescending);
  Info_ProjectLangs.Stream->SetSortFlags(sfDescending);
  ASSERT_EQ(LoadProjectData(b.B.Data, b.B.Size, Str("p.zud")), lrLoaded);
  TMFldStream& g = *Info_Files.Stream;
  int32_t first = -1;
  // Membership columns lie side by side in the order of the groups table. With BASE, Docs and
  // Extras, Docs is at first + 1 and Extras at first + 2, even though Extras was missing in the
  // file and had to be inserted.
  EXPECT_EQ(GroupColumnCount(g, &first), 3);
  EXPECT_EQ(g.FieldIndexByName(Str("Docs")), first + 1);
  EXPECT_EQ(g.FieldIndexByName(Str("Extras")), first + 2);
  EXPECT_LT(g.FieldIndexByName(Str("@FLD@Stale")), 0);
  // After a load a header click sorts ascending first.
  EXPECT_EQ(g.SortFlags(), uint32_t(sfToggleAfterSort));
  EXPECT_EQ(Info_ProjectLangs.Stream->SortFlags(), 0u);
  // Membership survives; the new column starts clear.
  EXPECT_TRUE(g.GetBoolean(first + 1, 1));
  EXPECT_FALSE(g.GetBoolean(first + 2, 1));
}

TEST_F(ProjectFileTest, ThemeAndGroupsFilesHoldTheirEntries) {
  // The user answers Yes to taking the titles along with the looks.
  ImportExportHost.MsgAskYesNo = [](const Str&, const Str&) { return true; };
  TTempBuf theme, groups;
  Save(theme.B, wmTheme);
  std::vector<std::string> n = Names(theme.B);
  ASSERT_GE(n.size(), 6u);
  // Only the fixed head of six entries and the last three are compared; whatever tables the theme
  // file carries between them may change without touching this test. The size check above keeps
  // the iterator arithmetic within the list.
  EXPECT_EQ(std::vector<std::string>(n.begin(), n.begin() + 6),
            (std::vector<std::string>{"THEMENOTES", "THEMETHUMBNAIL", "TAGNUM", "TAG", "FILESTATE",
                                      "THEMENUM"}));
  EXPECT_EQ(std::vector<std::string>(n.end() - 3, n.end()),
            (std::vector<std::string>{"INFO", "GLOBAL", "IMG"}));
  // The entries are found by name, and INFO is inflated without asking because a theme file has
  // FILESTATE 1 whatever SaveCompressed says.
  for (const TEntry& e : Entries(theme.B)) {
    if (e.Name == "FILESTATE") {
      EXPECT_EQ(e.Data, "1");
    }
    if (e.Name == "THEMENUM") {
      EXPECT_EQ(e.Data, "257");
    }
    if (e.Name == "INFO") {
      std::string info = Inflate(e.Data);
      // Looks of the project languages only, not those of object images;
      // the GLOBAL title comes along, and the neutral titles that go with
      // the looks (the question was answered Yes).
      EXPECT_NE(info.find("VPS_Text=FNT=Tahoma"), std::string::npos);
      EXPECT_EQ(info.find("VPS_Text^fr"), std::string::npos);
      EXPECT_EQ(info.find("VPS_IMG"), std::string::npos);
      EXPECT_NE(info.find("Title=Welcome"), std::string::npos);
      EXPECT_EQ(info.find("Benvenuto"), std::string::npos);
      EXPECT_NE(info.find("PageTitle=Pages"), std::string::npos);
    }
  }

  // Added after the theme was saved, so it affects just the groups file. The caption line must
  // survive there and the VPS_X look must not.
  PrjInfoText = PrjInfoText + Str("[FILES_GROUPS]\r\nCPTN\x14"
                                  "A=Group A\r\nVPS_X=1\r\n");
  Save(groups.B, wmGroups);
  EXPECT_EQ(Names(groups.B),
            (std::vector<std::string>{"GROUPSNOTES", "GROUPSTHUMBNAIL", "TAGNUM", "TAG",
                                      "FILESTATE", "GRPNUM", "INFO", "GLOBAL", "GROUPS", "TYPES"}));
  for (const TEntry& e : Entries(groups.B))
    if (e.Name == "INFO") {
      EXPECT_EQ(Inflate(e.Data), "[FILES_GROUPS]\r\nCPTN\x14"
                                 "A=Group A\r\n");
    }
}

TEST_F(ProjectFileTest, CompressionGaugeFromTheThreshold) {
  // The two sizes straddle the limit: one byte below it the gauge must stay silent, at the limit
  // it must be called. The data is a single repeated letter that packs to very little, so it is
  // the size before packing that counts.
  for (int32_t size : {CompressGaugeThreshold - 1, CompressGaugeThreshold}) {
    int calls = 0;
    ProjectHost.SetCompressionGauge = [&](int32_t, int32_t) { ++calls; };
    TTempBuf c;
    std::string data(size_t(size), 'x');
    PutContainerBuffer(c.B, data.data(), size, pcCompress, Str("E"));
    EXPECT_EQ(calls > 0, size >= CompressGaugeThreshold) << size;
  }
}

// ---- Versions and refusals ----

namespace {

// A container from (name, data) pairs, with the test-only writer's
// freedom to break it.
std::string Container(const std::vector<std::pair<std::string, std::string>>& Blocks) {
  // Blocks are written in the order given and nothing is added. A test that leaves out FILESTATE,
  // or gives a wrong tag, therefore gets exactly that file.
  TTempBuf b;
  for (const auto& [n, d] : Blocks)
    TailAddBlock(b.B, Str(n.c_str()), d.data(), int32_t(d.size()), 0, 0);
  return Bytes(b.B);
}

} // namespace

TEST_F(ProjectFileTest, VersionNumbersDecideAcceptance) {
  // Each tag has its own highest version: ZUD01Prj is read up to 261 and VX20Prj up to 517, and
  // the next number is refused. The lower-case row shows that the tag is compared without regard
  // to case, and ZUD02Prj that a similar tag is not enough.
  const struct {
    const char* Tag;
    const char* Num;
    TLoadResult Result;
  } cases[] = {{"ZUD01Prj", "260", lrLoaded},  {"ZUD01Prj", "261", lrLoaded},
               {"ZUD01Prj", "262", lrInvalid}, {"zud01prj", "260", lrLoaded},
               {"ZUD02Prj", "260", lrInvalid}, {"VX20Prj", "517", lrLoaded},
               {"VX20Prj", "518", lrInvalid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Tag) + " " + c.Num);
    std::string file = Container({{"TAGNUM", c.Num}, {"TAG", c.Tag}, {"INFO", "[A]\r\nB=1\r\n"}});
    Str message;
    ImportExportHost.MsgError = [&](const Str&, const Str& Text) { message = Text; };
    // A marker text put in place before each load. After a refusal it must still be there, which
    // shows that acceptance is decided before the open project is changed.
    PrjInfoText = Str("[OLD]\r\n");
    EXPECT_EQ(LoadProjectData(file.data(), int32_t(file.size()), Str("f")), c.Result);
    if (c.Result == lrInvalid) {
      EXPECT_EQ(message, Str(MsgNotValidProject));
      EXPECT_EQ(PrjInfoText, Str("[OLD]\r\n"));
    } else {
      EXPECT_EQ(ReadIniKey(PrjInfoText, Str("A"), Str("B")), Str("1"));
      EXPECT_EQ(ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("InfoVersion")), Str("VX30_1"));
    }
  }
  // The version is held as two numbers, here 1 and 4. Both comparisons are strict, so 1.4 is
  // neither above nor below 1.4.
  TZUDProjectInfo info;
  info.TagMajor = 1;
  info.TagMinor = 4;
  EXPECT_TRUE(ProjectVersionAbove(info, 1, 3));
  EXPECT_FALSE(ProjectVersionAbove(info, 1, 4));
  EXPECT_TRUE(ProjectVersionBelow(info, 1, 5));
  EXPECT_FALSE(ProjectVersionBelow(info, 1, 4));
}

TEST_F(ProjectFileTest, OlderVersionsTakeTheirLookConversions) {
  // Each conversion has its own last version. 259 takes both, 260 still gets the title look copied
  // to DEFAULT, and 261 takes neither. A new conversion needs a row on each side of its limit.
  const struct {
    const char* Num;
    bool FormFontMoved, TitleCopied;
  } cases[] = {{"259", true, true}, {"260", false, true}, {"261", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Num);
    std::string file =
        Container({{"TAGNUM", c.Num},
                   {"TAG", "ZUD01Prj"},
                   {"INFO", "[GLOBAL]\r\nFormFont=FNT=Tahoma\r\nVPS_Title=FNT=Arial\r\n"
                            "[FILES_GROUPS]\r\nCPTN_Docs=Documentation\r\n"}});
    ASSERT_EQ(LoadProjectData(file.data(), int32_t(file.size()), Str("f")), lrLoaded);
    // The group caption follows the same flag as the form font: in a 259 file CPTN_Docs becomes
    // CPTN, \x14, Docs, and from 260 on the old spelling is left as it stands and the new key is
    // not found.
    EXPECT_EQ(!ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("VPS_FormFont")).Empty(),
              c.FormFontMoved);
    EXPECT_EQ(ReadIniKey(PrjInfoText, Str("FILES_GROUPS"),
                         Str("CPTN\x14"
                             "Docs"))
                  .Empty(),
              !c.FormFontMoved);
    EXPECT_EQ(!ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("VPS_Title")).Empty(), c.TitleCopied);
  }
}

namespace {

// The older layout's block LINES, as a test-only writer makes it: eight
// line lists and the search paths' table.
std::string LinesBlock(const std::vector<std::vector<std::string>>& Lists,
                       const TMFldStream* Paths) {
  // SaveTableToBuffer appends, so the lists stand back to back in one buffer without names or
  // markers. The reader can tell them apart by position alone, which makes the order of Lists part
  // of the format.
  TTempBuf b;
  for (const auto& list : Lists) {
    TMLineStream l;
    for (const std::string& line : list) l.AddLineText(Str(line.c_str()));
    SaveTableToBuffer(l, b.B);
  }
  if (Paths) SaveTableToBuffer(*Paths, b.B);
  return Bytes(b.B);
}

// Joins one field of the rows in display order, with a semicolon after each value. Two empty
// values and C:\App give ";;C:\App;", so empty cells stay visible. An unknown field gives an empty
// string, the same as a table without rows.
std::string Rows(TMainStream_Info& Table, const char* Field) {
  TMFldStream& t = *Table.Stream;
  int32_t f = t.FieldIndexByName(Str(Field));
  std::string out;
  for (int32_t r = 0; f >= 0 && r < t.RowCount(); ++r)
    out += std::string(t.GetString(f, r).View()) + ";";
  return out;
}

} // namespace

TEST_F(ProjectFileTest, SiblingFilesBeforeTwoThreeKeepTheirTablesInLines) {
  // The current project is saved first because loading the old file replaces it. These bytes
  // become the 2.3 file in the second half of the test.
  TTempBuf own;
  Save(own.B);
  // A search paths' table of that time: its value field was called Path.
  std::unique_ptr<TMFldStream> paths = CloneFldStreamSchema(*Info_Paths.Stream);
  paths->RenameField(paths->FieldIndexByName(Str("Value")), Str("Path"));
  int32_t r = paths->AppendRecord(nullptr);
  paths->SetString(paths->FieldIndexByName(Str("Path")), r, Str("C:\\Sources"));
  // Each line is a name, a value and a description separated by \x02. The lists are, in order,
  // file folders, shortcut folders, registry folders, variables, user fields, groups, types and
  // versions, as the checks below read them back.
  std::string lines = LinesBlock({{"@TEMP_PRG\x02\x02", "@TEMP\x02\x02",
                                   "AppDir\x02"
                                   "C:\\App\x02"
                                   "the program"},
                                  {"Menu\x02\x02"},
                                  {"Key\x02HKLM\\Software\\Kero\x02"},
                                  {"VERSION\x02"
                                   "1.0\x02"},
                                  {"Serial\x02\x02Your serial"},
                                  {"BASE\x02\x02"
                                   "Base files",
                                   "Extras\x02\x02"
                                   "Extra files"},
                                  {"Full\x02\x02"
                                   "Everything"},
                                  {"1.0\x02\x02"}},
                                 paths.get());
  // In this layout part of the group data lives in the INFO text. GRPS_Fix fills the Fix column of
  // the groups, EXSZ_Extras the ESize of Extras, and GRPS_Full the BGroups of the type called
  // Full.
  const char* info = "[FILES_GROUPS]\r\nGRPS_Fix=BASE\r\nEXSZ_Extras=100\r\n"
                     "GRPS_Full=BASE;Extras\r\n";
  // The version number is major * 256 + minor, so 514 is 2 * 256 + 2, version 2.2, and 515 below
  // is 2.3. There is no FILESTATE, so INFO and LINES are plain.
  std::string v22 =
      Container({{"TAGNUM", "514"}, {"TAG", "VX20Prj"}, {"INFO", info}, {"LINES", lines}});
  ASSERT_EQ(LoadProjectData(v22.data(), int32_t(v22.size()), Str("old.ryt")), lrLoaded);
  EXPECT_EQ(Rows(Info_FilesFolders, "Name"), "@TEMP_PRG;@TEMP;AppDir;");
  EXPECT_EQ(Rows(Info_FilesFolders, "Value"), ";;C:\\App;");
  // The old layout has no list for the temporary folders; they receive a copy of the file folders.
  EXPECT_EQ(Rows(Info_TempFilesFolders, "Name"), "@TEMP_PRG;@TEMP;AppDir;");
  EXPECT_EQ(Rows(Info_LinksFolders, "Name"), "Menu;");
  EXPECT_EQ(Rows(Info_RegsFolders, "Value"), "HKLM\\Software\\Kero;");
  EXPECT_EQ(Rows(UserVariablesPool.Tables[0], "Value"), "1.0;");
  EXPECT_EQ(Rows(Info_UserFlds, "Name"), "Serial;");
  EXPECT_EQ(Rows(Info_Groups, "Name"), "BASE;Extras;");
  EXPECT_EQ(Rows(Info_Groups, "ESize"), ";100;");
  TMFldStream& g = *Info_Groups.Stream;
  EXPECT_TRUE(g.GetBoolean(g.FieldIndexByName(Str("Fix")), 0));
  EXPECT_FALSE(g.GetBoolean(g.FieldIndexByName(Str("Fix")), 1));
  EXPECT_EQ(Rows(Info_Types, "BGroups"), "BASE;Extras;");
  EXPECT_EQ(Rows(Info_ExVersions, "Name"), "1.0;");
  EXPECT_EQ(Rows(Info_Paths, "Value"), "C:\\Sources;");
  // The group data left the texts; tables the layout lacks are empty.
  EXPECT_TRUE(ReadIniKey(PrjInfoText, Str("FILES_GROUPS"),
                         Str("GRPS\x14"
                             "Fix"))
                  .Empty());
  EXPECT_EQ(Info_Sel1.Stream->RecordCount(), 0);
  // The files table went into this load with three membership columns, and the old file names two
  // groups, so the column of Docs must have been removed even though the file has no files table
  // of its own.
  EXPECT_EQ(GroupColumnCount(*Info_Files.Stream), 2);

  // From 2.3 on the tables have their own entries; LINES is not read.
  std::string v23 = Bytes(own.B);
  // Turns the current save into a 2.3 file by replacing its tag and number and leaving the other
  // entries alone. The bytes go through a fresh buffer each time because the block is set in place
  // and may change the length.
  for (auto [name, value] : {std::pair{"TAG", "VX20Prj"}, {"TAGNUM", "515"}}) {
    TTempBuf b;
    InsertBytes(int32_t(v23.size()), 1, 0, v23.data(), b.B);
    TailSetBlock(b.B, Str(name), value, int32_t(strlen(value)), 0, 0);
    v23 = Bytes(b.B);
  }
  // The last four bytes are cut off so that the appended container's block follows directly on the
  // others, with that container's own ending closing the whole. The file then has both its own
  // tables and a LINES entry that contradicts them.
  std::string withLines = v23.substr(0, v23.size() - 4) + Container({{"LINES", lines}});
  ASSERT_EQ(LoadProjectData(withLines.data(), int32_t(withLines.size()), Str("new.ryt")), lrLoaded);
  EXPECT_EQ(Info_Files.Stream->RecordCount(), 3);
  EXPECT_EQ(Rows(Info_Groups, "Name"), "BASE;Docs;Extras;");
  EXPECT_EQ(Info_Sel1.Stream->RecordCount(), 3);
}

TEST_F(ProjectFileTest, WithoutTemporaryFoldersTheFileFoldersServe) {
  TTempBuf b;
  // Clearing the table makes the save leave out FOLDERS_TEMP, which is checked first; without that
  // the load would have nothing to stand in for and the test would prove nothing.
  Info_TempFilesFolders.Stream->Clear();
  Save(b.B);
  TTailBlockInfo temp;
  EXPECT_FALSE(TailFindBlock(b.B.Data, b.B.Size, Str("FOLDERS_TEMP"), temp, 0));
  ASSERT_EQ(LoadProjectData(b.B.Data, b.B.Size, Str("p.zud")), lrLoaded);
  EXPECT_EQ(Rows(Info_TempFilesFolders, "Name"), Rows(Info_FilesFolders, "Name"));
  EXPECT_EQ(Info_TempFilesFolders.Stream->RecordCount(), 3);
}

TEST_F(ProjectFileTest, WithoutFileStateEntriesArePlainButImagesInflated) {
  TTempBuf img;
  SaveTableToBuffer(*Info_Images.Stream, img.B);
  // The absence of FILESTATE is the point: NOTES and INFO are then taken as they are, while the
  // thumbnail, the images and the help are inflated regardless of it.
  std::string file = Container({{"TAGNUM", "260"},
                                {"TAG", "ZUD01Prj"},
                                {"NOTES", "plain notes"},
                                {"THUMBNAIL", Deflate("thumb")},
                                {"INFO", "[I]\r\nK=V\r\n"},
                                {"IMG", Deflate(Bytes(img.B))},
                                {"PRJHELP", Deflate("help")}});
  Info_Images.Stream->Clear();
  std::vector<int32_t> modes;
  // The callback gets a bare pointer to eight values and no length, so the count is fixed here.
  // They are copied out at once because the pointer need not outlive the call.
  ImportExportHost.SetFolderCompareModes = [&](const int32_t* M) { modes.assign(M, M + 8); };
  ASSERT_EQ(LoadProjectData(file.data(), int32_t(file.size()), Str("f")), lrLoaded);
  // No settings: the compare modes' defaults.
  EXPECT_EQ(modes, (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(ProjectNotes, Str("plain notes"));
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("I"), Str("K")), Str("V"));
  EXPECT_EQ(Bytes(ProjectThumbnail), "thumb");
  EXPECT_EQ(Bytes(ProjectHelpBuffer), "help");
  EXPECT_EQ(Info_Images.Stream->RecordCount(), 3);
}

TEST_F(ProjectFileTest, ThemeFileOpenedAsProjectAsksAndShowsNoError) {
  TTempBuf theme;
  Save(theme.B, wmTheme);
  Str asked;
  bool error = false;
  ImportExportHost.MsgAskYesNo = [&](const Str&, const Str& Text) {
    asked = Text;
    return false;
  };
  ImportExportHost.MsgError = [&](const Str&, const Str&) { error = true; };
  // Taken after the theme file was built and before the load. The user answers No, so the project
  // must compare equal afterwards, and the result is lrThemeFile rather than an error.
  std::string before = Snapshot();
  EXPECT_EQ(LoadProjectData(theme.B.Data, theme.B.Size, Str("t.rvq")), lrThemeFile);
  EXPECT_EQ(asked, Str("This is a visual properties file.|nDo you want to import its contents?"));
  EXPECT_FALSE(error);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProjectFileTest, DamagedFilesAreRefusedAndChangeNothing) {
  TTempBuf good;
  Save(good.B);
  const std::string file = Bytes(good.B);
  // Offsets of a few entries of the good file.
  TTailBlockInfo grids, info;
  ASSERT_TRUE(TailFindBlock(good.B.Data, good.B.Size, Str("GRIDS"), grids, 0));
  ASSERT_TRUE(TailFindBlock(good.B.Data, good.B.Size, Str("INFO"), info, 0));
  // Writes a 32-bit value, lowest byte first, into a copy of the good file. Every patched case
  // therefore has exactly one defect and the others are unaffected.
  auto patch32 = [&](size_t At, uint32_t V) {
    std::string f = file;
    for (int i = 0; i < 4; ++i) f[At + i] = char(V >> (8 * i));
    return f;
  };
  // Lowered to 1 MB so that a stream of 4 MB is already too much and the test stays small. The
  // limit is global and is put back in TearDown.
  ProjectInflateLimit = 1 << 20;
  std::string bomb = Container({{"TAGNUM", "260"},
                                {"TAG", "ZUD01Prj"},
                                {"FILESTATE", "1"},
                                {"INFO", Deflate(std::string(4 << 20, 'A'))}});
  std::string badCount = file;
  // The record count of the first table of GRIDS.
  badCount = patch32(size_t(grids.DataOffset) + 4, 0x7FFFFFF0);
  // FILESTATE 1 promises packed entries, so this INFO text is handed to the inflater and fails
  // there. With FILESTATE 0 the same bytes would be a plain text.
  std::string badStream = Container(
      {{"TAGNUM", "260"}, {"TAG", "ZUD01Prj"}, {"FILESTATE", "1"}, {"INFO", "not a zlib stream"}});
  const struct {
    const char* Name;
    std::string Data;
  } cases[] = {
      {"truncated in GRIDS", file.substr(0, size_t(grids.DataOffset) + 40)},
      {"entry length past the end", patch32(size_t(info.BlockOffset) + 8, 0x00FFFFFF)},
      {"inflation bomb", bomb},
      {"bad table count", badCount},
      {"bad stream", badStream},
      {"unknown tag", Container({{"TAGNUM", "260"}, {"TAG", "ABC"}})},
      {"empty", std::string()},
  };
  // One snapshot serves all cases: each refused load must leave the project as it was before the
  // first one, so a change made by one case would also show in those after it.
  std::string before = Snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Str message;
    ImportExportHost.MsgError = [&](const Str&, const Str& Text) { message = Text; };
    EXPECT_EQ(LoadProjectData(c.Data.data(), int32_t(c.Data.size()), Str("bad.zud")), lrInvalid);
    EXPECT_EQ(message, Str(MsgNotValidProject));
    EXPECT_FALSE(ProjectLoading);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ProjectFileTest, AnExceptionDuringTheLoadClearsTheLoadingState) {
  TTempBuf good;
  Save(good.B);
  int suspended = 0;
  // Counts how deep the listeners are suspended: on adds 1, off takes 1 away. The exception comes
  // from the last host call set here, and a final 0 shows that the suspension was undone while it
  // passed through.
  ImportExportHost.SuspendItemListeners = [&](bool On) { suspended += On ? 1 : -1; };
  ImportExportHost.AfterProjectLoaded = [] { throw Exception("view failed"); };
  EXPECT_THROW(LoadProjectData(good.B.Data, good.B.Size, Str("p.zud")), Exception);
  EXPECT_FALSE(ProjectLoading);
  EXPECT_EQ(suspended, 0);
}

// ---- Loads that stay what they were ----

namespace {

// Gives the physical record behind each displayed row, so {2, 0, 1} means that the third record is
// shown first. Comparing these lists checks the order without looking at cell values.
std::vector<int32_t> RowOrder(const TMMemStream& T) {
  std::vector<int32_t> v;
  for (int32_t r = 0; r < T.RowCount(); ++r) v.push_back(T.RecordOfRow(r));
  return v;
}

// The file with one entry's data replaced.
std::string WithEntry(const std::string& File, const char* Name, const std::string& Data) {
  // Works on a copy, so the caller's good file can be the base for any number of altered ones. The
  // bytes are stored as given; a packed entry must be passed in already deflated.
  TTempBuf b;
  InsertBytes(int32_t(File.size()), 1, 0, File.data(), b.B);
  TailSetBlock(b.B, Str(Name), Data.data(), int32_t(Data.size()), 0, 0);
  return Bytes(b.B);
}

// A missing entry and an entry of no bytes both give an empty string; callers that need the
// difference must look for the block themselves.
std::string EntryData(const std::string& File, const char* Name) {
  TTailBlockInfo info;
  if (!TailFindBlock(File.data(), int32_t(File.size()), Str(Name), info, 0)) return std::string();
  return std::string(reinterpret_cast<const char*>(info.DataAddress), size_t(info.DataLength));
}

// Count zeros as a zlib stream, packed a megabyte at a time.
std::string DeflatedZeros(int64_t Count) {
  // Level 1 is enough because zeros pack well at any level, and the same megabyte is fed again and
  // again, so a stream far larger than memory use would suggest can be made. Count is 64 bits wide
  // to stay clear of int32 limits.
  z_stream zs{};
  deflateInit(&zs, 1);
  const std::string mb(1 << 20, '\0');
  std::string out;
  std::vector<char> buf(1 << 16);
  // What is left is reduced before deflate is called, so the last piece is recognised by left == 0
  // and gets Z_FINISH. 2.5 MB go in as 1, 1 and 0.5 MB; a count of 0 still makes one pass and
  // yields a complete, empty stream.
  for (int64_t left = Count;;) {
    const int64_t take = left < int64_t(mb.size()) ? left : int64_t(mb.size());
    left -= take;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(mb.data()));
    zs.avail_in = uInt(take);
    // A completely filled output buffer means that deflate may have more to give, so it is called
    // again; a partly filled one means this input is used up. Without the loop, output would be
    // lost.
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buf.data());
      zs.avail_out = uInt(buf.size());
      deflate(&zs, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      out.append(buf.data(), buf.size() - zs.avail_out);
    } while (zs.avail_out == 0);
    if (left == 0) break;
  }
  deflateEnd(&zs);
  return out;
}

// Reads the lowest byte first, as patched by PutU32: the bytes 04 01 00 00 give 260. The cast to
// uint8_t keeps bytes above 0x7F from being sign-extended into the higher ones.
uint32_t GetU32(const std::string& S, size_t At) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(S[At + size_t(i)]);
  return v;
}

void PutU32(std::string& S, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) S[At + size_t(i)] = char(V >> (8 * i));
}

} // namespace

// Adds one load to the fixture so that its tests start from a project the conversions no longer
// change. Without that, the first save and the one after a load could differ for reasons that have
// nothing to do with the test.
struct ProjectReloadTest : ProjectFileTest {
  void SetUp() override {
    ProjectFileTest::SetUp();
    // A load brings the fixture up to date first (the conversions write
    // the defaults a current project has).
    TTempBuf start;
    Save(start.B);
    ASSERT_EQ(LoadProjectData(start.B.Data, start.B.Size, Str("p.zud")), lrLoaded);
  }
  // Saved, loaded and saved again: the second save gives the first's bytes.
  void ExpectStableReload(const char* What) {
    // Leaves the project as loaded from the first save, so callers can go on checking it. A failed
    // ASSERT here returns from this helper only, and the calling test continues.
    SCOPED_TRACE(What);
    TTempBuf first, second;
    Save(first.B);
    ASSERT_EQ(LoadProjectData(first.B.Data, first.B.Size, Str("p.zud")), lrLoaded);
    Save(second.B);
    std::vector<TEntry> a = Entries(first.B), b = Entries(second.B);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].Data == b[i].Data) << a[i].Name;
  }
};

TEST_F(ProjectReloadTest, EveryStoredTableKeepsItsRowOrderAndSortedFlag) {
  // A sorted table's saved order is the order of the key it was sorted by,
  // which the file does not keep: the load keeps the order as it stands.
  struct TStored {
    const char* Name;
    TMMemStream* Table;
  };
  // Plain pointers to the streams are kept and read again after several loads, so the test relies
  // on a load refilling these stream objects and not putting new ones in their place.
  std::vector<TStored> stored;
  for (int32_t i = 0; i < ItemTableCount; ++i) {
    const TItemTableInfo& c = ItemTableCatalogue[i];
    // A table without an entry name is not stored on its own, and one with fewer than two rows has
    // no order that could get lost; neither is listed.
    if (!c.Entry[0]) continue;
    TMainStream_Info& t = *c.Table;
    if (t.Stream->RowCount() >= 2) stored.push_back({c.Name, t.Stream.get()});
    // Column lists travel in the item-table layout only.
    const std::string entry = c.Entry;
    const bool itemLayout = entry == "GRIDS" || entry == "TEMPFILES" || entry == "INIENTRIES" ||
                            entry == "EMBEDDEDFONTS" || entry == "SPECIALSYSCHNGS" ||
                            entry == "FOLDERS_TEMP";
    if (itemLayout && t.ColumnOrder && t.ColumnOrder->RowCount() >= 2)
      stored.push_back({c.Name, t.ColumnOrder.get()});
  }
  for (bool sorted : {false, true})
    for (bool compressed : {false, true}) {
      SCOPED_TRACE(std::string(sorted ? "sorted" : "unsorted") +
                   (compressed ? ", compressed" : ", plain"));
      ImportExportHost.SaveCompressed = [compressed] { return compressed; };
      std::vector<std::vector<int32_t>> expect;
      for (const TStored& t : stored) {
        // Rows 0, 1, 2, 3 saved as 3, 0, 1, 2.
        const int32_t n = t.Table->RowCount();
        // A rotation is used because it differs from the physical order for any table of two or
        // more rows: three rows become 2, 0, 1. A load that rebuilt the order from the records
        // would be noticed.
        std::vector<uint32_t> order;
        for (int32_t r = 0; r < n; ++r) order.push_back(uint32_t((r + n - 1) % n));
        ASSERT_TRUE(t.Table->SetRowOrder(order.data(), n)) << t.Name;
        // Sets the flag without sorting, so the rotated order is what gets saved as sorted. The
        // expected order is read back after this call, so it would include any effect the call
        // had.
        t.Table->SetSortedQuiet(sorted);
        expect.push_back(RowOrder(*t.Table));
      }
      // The second round starts from a table that was itself loaded, so it catches an order that
      // survives one load but shifts with each further one.
      for (int load = 1; load <= 2; ++load) {
        ExpectStableReload(load == 1 ? "first load" : "second load");
        for (size_t i = 0; i < stored.size(); ++i) {
          EXPECT_EQ(RowOrder(*stored[i].Table), expect[i]) << stored[i].Name << " load " << load;
          EXPECT_EQ(stored[i].Table->Sorted(), sorted) << stored[i].Name << " load " << load;
        }
      }
    }
  // The copy of the file folders that stands in for missing temporary
  // folders is sorted as they are, in their order.
  Info_TempFilesFolders.Stream->Clear();
  TMFldStream& folders = *Info_FilesFolders.Stream;
  const uint32_t order[3] = {2, 0, 1};
  ASSERT_TRUE(folders.SetRowOrder(order, 3));
  folders.SetSortedQuiet(true);
  TTempBuf b;
  Save(b.B);
  ASSERT_EQ(LoadProjectData(b.B.Data, b.B.Size, Str("p.zud")), lrLoaded);
  EXPECT_EQ(RowOrder(*Info_TempFilesFolders.Stream), (std::vector<int32_t>{2, 0, 1}));
  EXPECT_TRUE(Info_TempFilesFolders.Stream->Sorted());
}

TEST_F(ProjectReloadTest, ConditionalVariablesAreConvertedByTheLoadThatReadsThem) {
  // (type, condition, list) and what the load makes of them.
  const struct {
    // Type 0 marks a record still to be converted: with a condition it becomes 1, without one 2,
    // and the list's semicolons and colons become 0x0E and 0x0F. The third row already has a type,
    // so its semicolon must stay. Octal escapes are used because they end after three digits.
    int32_t Type;
    const char* Condition;
    const char* List;
    int32_t NewType;
    const char* NewList;
  } rows[] = {{0, "X=1", "a;b:c", 1, "a\016b\017c"}, // 0x0E and 0x0F
              {0, "", "d:e", 2, "d\017e"},
              {2, "", "f;g", 2, "f;g"}};
  for (bool withType : {true, false}) {
    SCOPED_TRACE(withType ? "type 0" : "no type field");
    TMainStream_Info& table = UserVariablesPool.Tables[1];
    // Makes sure that the fields looked up by name below exist before values are written to them;
    // the second pass then deletes the type field again.
    BringTableToDefinition(table, false);
    TMFldStream& t = *table.Stream;
    ASSERT_EQ(t.RowCount(), 3);
    const int32_t type = t.FieldIndexByName(Str("@FLD@CondType"));
    for (int32_t r = 0; r < 3; ++r) {
      t.SetInteger(type, r, rows[r].Type);
      t.SetString(t.FieldIndexByName(Str("@FLD@Condition")), r, Str(rows[r].Condition));
      t.SetString(t.FieldIndexByName(Str("@FLD@List")), r, Str(rows[r].List));
    }
    // A file older than the type field: every record counts as type 0.
    if (!withType) t.DeleteField(type);
    TTempBuf b;
    Save(b.B);
    ASSERT_EQ(LoadProjectData(b.B.Data, b.B.Size, Str("p.zud")), lrLoaded);
    TMFldStream& u = *table.Stream;
    const int32_t newType = u.FieldIndexByName(Str("@FLD@CondType")),
                  newList = u.FieldIndexByName(Str("@FLD@List"));
    ASSERT_GE(newType, 0);
    for (int32_t r = 0; r < 3; ++r) {
      SCOPED_TRACE(r);
      // Without the type field the third record's 2 is lost and it counts as type 0. Its condition
      // is empty, so it becomes 2 again, but this time its list is converted and "f;g" turns into
      // f, 0x0E, g.
      const bool third = r == 2 && !withType;
      EXPECT_EQ(u.GetInteger(newType, r), third ? 2 : rows[r].NewType);
      EXPECT_EQ(u.GetString(newList, r), Str(third ? "f\016g" : rows[r].NewList));
    }
    // The converted records now have a type other than 0, so loading them once more must not
    // convert them a second time.
    ExpectStableReload("converted");
  }
}

TEST_F(ProjectReloadTest, EmptyEntriesEmptyTheirTables) {
  // Our writer never writes an entry of no bytes; another writer may, also
  // in place of a compressed one.
  std::string files[2];
  // Both files are built before the first load, because each load below empties tables and a later
  // save would no longer hold the full project. The bool serves as index: 0 is plain, 1 is
  // compressed.
  for (bool compressed : {false, true}) {
    ImportExportHost.SaveCompressed = [compressed] { return compressed; };
    TTempBuf b;
    Save(b.B);
    files[compressed] = Bytes(b.B);
  }
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    ImportExportHost.SaveCompressed = [compressed] { return compressed; };
    std::string file = files[compressed];
    // One entry may stand for several tables: FOLDERS covers the three folder tables and GRIDS the
    // files, shortcuts, registry entries and executions, so more tables are checked below than
    // names are listed here.
    for (const char* name : {"SEL1LIST", "FOLDERS", "GRIDS", "IMG", "ICONS", "NOTES", "PRJHELP"})
      file = WithEntry(file, name, std::string());
    ASSERT_EQ(LoadProjectData(file.data(), int32_t(file.size()), Str("p.zud")), lrLoaded);
    for (int32_t i = 0; i < ItemTableCount; ++i) {
      const TItemTableInfo& e = ItemTableCatalogue[i];
      for (TMainStream_Info* t :
           {&Info_Sel1, &Info_FilesFolders, &Info_LinksFolders, &Info_RegsFolders, &Info_Files,
            &Info_Links, &Info_Regs, &Info_Executions, &Info_Images, &Info_Icons})
        if (e.Table == t) {
          EXPECT_EQ(t->Stream->RecordCount(), 0) << e.Name;
        }
    }
    // Tables whose entries were left alone keep their three rows, so an empty entry clears what it
    // stands for and nothing beside it.
    EXPECT_EQ(Info_Sel2.Stream->RecordCount(), 3);
    EXPECT_EQ(Info_TempFiles.Stream->RecordCount(), 3);
    EXPECT_TRUE(ProjectNotes.Empty());
    EXPECT_EQ(ProjectHelpBuffer.Size, 0);
    ExpectStableReload("emptied");
  }
}

TEST_F(ProjectReloadTest, AStaleGroupColumnGoesWithTheFirstLoad) {
  // A files table that lost its BASE column but kept the membership column
  // of a group that is gone.
  TMFldStream& f = *Info_Files.Stream;
  int32_t first = -1;
  const int32_t groups = GroupColumnCount(f, &first);
  ASSERT_EQ(groups, 3);
  TFixField gone;
  gone.Type = ftBoolean;
  gone.Name = Str("Gone");
  // The stale column is placed right behind the last group, inside the run of membership columns,
  // and BASE is deleted after it. The run is then Docs, Extras, Gone: still three columns, so a
  // load that merely compared the count would find nothing to mend.
  ASSERT_GE(f.InsertFieldDef(first + groups, &gone, nullptr), 0);
  f.SetBoolean(first + groups, 0, true);
  f.DeleteField(first);
  TTempBuf b;
  Save(b.B);
  ASSERT_EQ(LoadProjectData(b.B.Data, b.B.Size, Str("p.zud")), lrLoaded);
  TMFldStream& g = *Info_Files.Stream;
  EXPECT_LT(g.FieldIndexByName(Str("Gone")), 0);
  EXPECT_EQ(GroupColumnCount(g, &first), 3);
  EXPECT_EQ(g.FieldName(first), Str("BASE"));
  EXPECT_TRUE(g.GetBoolean(g.FieldIndexByName(Str("Docs")), 1));
  ExpectStableReload("without the stale column");
}

TEST_F(ProjectReloadTest, AnImageTextNamingAFieldNameLineLoads) {
  // In IMG, the first record's REFNAME names the line of a field's name:
  // structurally valid, as another writer may share lines.
  TTempBuf b;
  Save(b.B);
  std::string file = Bytes(b.B);
  std::string img = Inflate(EntryData(file, "IMG"));
  // A saved table starts with the record size and the record count, four bytes each, and the
  // records follow at offset 8.
  const uint32_t recordSize = GetU32(img, 0), records = GetU32(img, 4);
  ASSERT_GE(records, 1u);
  // Skips the 8-byte header, the records, one 32-bit number per record and four more bytes. With 3
  // records of 20 bytes that is 8 + 60 + 12 + 4 = 84. A change to the table layout must be
  // followed here.
  const size_t schema = 8 + size_t(records) * recordSize + 4 * records + 4;
  const uint32_t entrySize = GetU32(img, schema), fields = GetU32(img, schema + 4);
  int32_t refName = Info_Images.Stream->FieldIndexByName(Str("REFNAME"));
  ASSERT_GE(refName, 0);
  ASSERT_LT(uint32_t(refName), fields);
  // The schema begins with the size of a field entry and the number of fields, so the entries
  // start 8 bytes in. Using the stored entry size keeps this right if entries grow, as long as the
  // two offsets read next stay put.
  const size_t entry = schema + 8 + size_t(refName) * entrySize;
  const uint32_t cellOffset = GetU32(img, entry + 4), nameLine = GetU32(img, entry + 36);
  // The first record in physical order.
  PutU32(img, 8 + cellOffset, nameLine);
  file = WithEntry(file, "IMG", Deflate(img));
  Str message;
  ImportExportHost.MsgError = [&](const Str&, const Str& Text) { message = Text; };
  ASSERT_EQ(LoadProjectData(file.data(), int32_t(file.size()), Str("p.zud")), lrLoaded)
      << message.View();
  TMFldStream& t = *Info_Images.Stream;
  // The patch hit the first record in the file, which need not be the first row shown, so the row
  // is looked up from record 0. Its text is now that of the field's own name.
  EXPECT_EQ(t.GetString(t.FieldIndexByName(Str("REFNAME")), t.PositionOfRecord(0)), Str("REFNAME"));
  ExpectStableReload("shared line");
}

TEST_F(ProjectReloadTest, CompressedEntriesInflateNoFurtherThanTheyHonestlyHold) {
  ImportExportHost.SaveCompressed = [] { return true; };
  TTempBuf b;
  Save(b.B);
  const std::string file = Bytes(b.B);
  // A table entry whose tables end before its stream: the tables are all
  // that is kept, the rest is checked but not held.
  std::string sel = Inflate(EntryData(file, "SEL1LIST"));
  TTempBuf kept;
  // A complete, valid stream: one table followed by 100000 bytes that belong to none. Told to
  // expect one table, InflateEntry must keep exactly the table's bytes and still read on to the
  // end.
  const std::string longer = Deflate(sel + std::string(100000, 'x'));
  ASSERT_TRUE(InflateEntry(longer.data(), int32_t(longer.size()), TablesLimit, kept.B, 1, false));
  EXPECT_EQ(Bytes(kept.B), sel);
  std::string damaged = longer;
  // The damaged byte lies in the last four bytes, far behind the table that is kept. The refusal
  // shows that the check sum is tested even when the data it covers is thrown away.
  damaged[damaged.size() - 2] ^= 0x55; // the stream's check sum
  EXPECT_FALSE(
      InflateEntry(damaged.data(), int32_t(damaged.size()), TablesLimit, kept.B, 1, false));
  ASSERT_EQ(LoadProjectData(file.data(), int32_t(file.size()), Str("p.zud")), lrLoaded);

  // A true header whose records alone would take more than the entry holds.
  std::string declared = sel;
  // The division rounds down, so one record more always exceeds the limit. With a limit of 100 and
  // records of 30 bytes, 100 / 30 + 1 gives 4 records, or 120 bytes. The entry itself stays small;
  // only its header makes the claim.
  PutU32(declared, 4, uint32_t(TablesLimit / GetU32(sel, 0) + 1));
  // Streams of more than their entry holds, however well packed: refused,
  // and the project stays as it was. The tables are held to their headers
  // too: zeros are no header, and a true header may declare no more than
  // the entry holds.
  const std::string bombs[][2] = {
      {"INFO", DeflatedZeros(int64_t(TablesLimit) + 1)},
      {"THUMBNAIL", DeflatedZeros(int64_t(ThumbnailLimit) + 1)},
      {"PRJHELP", DeflatedZeros(int64_t(ProjectHelpLimit) + 1)},
      {"GRIDS", DeflatedZeros(int64_t(48) << 20)},
      {"SEL1LIST", Deflate(declared)},
  };
  // The good file was loaded just before, so this is the project every refused load must leave
  // behind.
  std::string before = Snapshot();
  for (const auto& bomb : bombs) {
    SCOPED_TRACE(bomb[0]);
    std::string bad = WithEntry(file, bomb[0].c_str(), bomb[1]);
    Str message;
    ImportExportHost.MsgError = [&](const Str&, const Str& Text) { message = Text; };
    EXPECT_EQ(LoadProjectData(bad.data(), int32_t(bad.size()), Str("bomb.zud")), lrInvalid);
    EXPECT_EQ(message, Str(MsgNotValidProject));
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ProjectReloadTest, EveryTextAtItsLimitIsSavedAndReadBackAndOneByteMoreIsRefused) {
  // Texts that pack as well as repeated lines do (far better than 32 to 1)
  // at their limits: what the writer writes, the reader reads, to the byte.
  struct TKind {
    // Each row uses either Text or Buffer and leaves the other null; Put and Holds depend on that.
    // At is the content that exactly fills the entry's limit.
    const char* Entry;
    Str* Text;
    TMemBufInfo* Buffer;
    std::string At;
  } kinds[] = {{"NOTES", &ProjectNotes, nullptr, {}},
               {"THEMENOTES", &ThemeNotes, nullptr, {}},
               {"GROUPSNOTES", &GroupsNotes, nullptr, {}},
               {"THUMBNAIL", nullptr, &ProjectThumbnail, {}},
               {"THEMETHUMBNAIL", nullptr, &ThemeThumbnail, {}},
               {"GROUPSTHUMBNAIL", nullptr, &GroupsThumbnail, {}},
               {"PRJHELP", nullptr, &ProjectHelpBuffer, {}}};
  const std::string line = "The help of the project, line after line, all alike.\r\n";
  for (TKind& k : kinds) {
    // The limit is taken from the same lookup as the messages, so a changed limit needs no change
    // here. Whole lines are added until it is reached and the excess is cut off, which gives
    // exactly that many bytes.
    const size_t limit = size_t(EntryLimit(Str(k.Entry)));
    k.At.reserve(limit + 1);
    while (k.At.size() < limit) k.At += line;
    k.At.resize(limit);
  }
  auto Put = [&](const TKind& K, const std::string& Bytes) {
    if (K.Text) *K.Text = Str(Bytes);
    if (K.Buffer) SetBuf(*K.Buffer, Bytes);
  };
  // For buffers the sizes are compared first, so memcmp never runs past the end of a buffer that
  // came back shorter.
  auto Holds = [&](const TKind& K) {
    return K.Text ? K.Text->View() == K.At
                  : K.Buffer->Size == int32_t(K.At.size()) &&
                        std::memcmp(K.Buffer->Data, K.At.data(), K.At.size()) == 0;
  };
  // Notes are plain in a plain file (the project's stand for the three
  // here); thumbnails and help are packed in any.
  for (const bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    ImportExportHost.SaveCompressed = [compressed] { return compressed; };
    // In the plain pass only the project notes are filled and checked. The other texts are set to
    // empty, which keeps that pass small.
    auto Tested = [&](const TKind& K) { return compressed || K.Text == &ProjectNotes; };
    for (const TKind& k : kinds) Put(k, Tested(k) ? k.At : std::string());
    TTempBuf first, second;
    Str refused;
    ASSERT_TRUE(BuildProjectContainer(TContainerWrite(), first.B, &refused)) << refused.View();
    // Everything is emptied before the load, so a text that matches afterwards must have come from
    // the file.
    for (const TKind& k : kinds) Put(k, std::string());
    ASSERT_EQ(LoadProjectData(first.B.Data, first.B.Size, Str("p.zud")), lrLoaded);
    for (const TKind& k : kinds)
      if (Tested(k)) {
        EXPECT_TRUE(Holds(k)) << k.Entry;
      }
    ASSERT_TRUE(BuildProjectContainer(TContainerWrite(), second.B));
    EXPECT_TRUE(Bytes(first.B) == Bytes(second.B));

    // One byte more: the writer refuses the file and says which text and
    // why; a file that holds it anyway is refused by the reader.
    const std::string file = Bytes(first.B);
    for (const TKind& k : kinds) {
      if (!Tested(k)) continue;
      SCOPED_TRACE(k.Entry);
      std::string over = k.At + '.';
      Put(k, over);
      TTempBuf out;
      EXPECT_FALSE(BuildProjectContainer(TContainerWrite(), out.B, &refused));
      // A refused build must leave no partial container behind that a caller could write to disk.
      EXPECT_EQ(out.B.Size, 0);
      EXPECT_EQ(refused, EntryLimitMessage(Str(k.Entry), int64_t(over.size())));
      EXPECT_NE(refused.View().find(EntryLimitRow(Str(k.Entry)).What), std::string_view::npos);
      // Puts the text back to its limit, which is allowed, so that the next round has a single
      // text over its limit and the refusal names that one.
      Put(k, k.At);
      // The oversized entry is put in by hand because the writer refuses to make it. It is packed
      // to match the file's state; in the plain pass just the plain notes get here.
      const std::string bad = WithEntry(file, k.Entry, compressed ? Deflate(over) : over);
      EXPECT_EQ(LoadProjectData(bad.data(), int32_t(bad.size()), Str("p.zud")), lrInvalid);
    }
  }
  // 70 << 20 bytes is exactly 70 MB, so the sizes can be given in megabytes.
  EXPECT_EQ(EntryLimitMessage(Str("PRJHELP"), 70 << 20),
            Str("the project help would take 70 MB, more than the 64 MB a project file holds"));
  // One byte over 4 MB would read as 4 MB against 4 MB, so the message has to fall back to exact
  // bytes for the difference to show.
  EXPECT_EQ(EntryLimitMessage(Str("NOTES"), NotesLimit + 1),
            Str("the project notes would take 4,194,305 bytes, more than the 4,194,304 bytes a "
                "project file holds"));
}

TEST_F(ProjectReloadTest, ATableOverItsLimitIsRefusedByWriterAndReader) {
  // The images (and every table) by the same rule, here within a lowered
  // bound: the entry at the bound is written and read, one byte more is
  // refused on both sides.
  ImportExportHost.SaveCompressed = [] { return true; };
  TMFldStream& img = *Info_Images.Stream;
  const int32_t name = img.FieldIndexByName(Str("REFNAME"));
  ASSERT_GE(name, 0);
  ASSERT_GT(img.RowCount(), 0);
  // Measures the table by saving it, the same way the writer does, so the limits set below fit the
  // entry to the byte.
  auto SavedSize = [&] {
    TTempBuf t;
    SaveTableToBuffer(img, t.B);
    return t.B.Size;
  };
  // The long name makes the images the largest entry. When the global limit is then lowered to
  // their size, the other entries still fit and a refusal can only be about IMG.
  img.SetString(name, 0, Str(std::string(200000, 'n')));
  ProjectInflateLimit = SavedSize();
  TTempBuf at;
  Str refused;
  ASSERT_TRUE(BuildProjectContainer(TContainerWrite(), at.B, &refused)) << refused.View();
  ASSERT_EQ(LoadProjectData(at.B.Data, at.B.Size, Str("p.zud")), lrLoaded);
  img.SetString(name, 0, img.GetString(name, 0) + "n");
  const int32_t over = SavedSize();
  ASSERT_GT(over, ProjectInflateLimit);
  TTempBuf out;
  EXPECT_FALSE(BuildProjectContainer(TContainerWrite(), out.B, &refused));
  EXPECT_EQ(refused, EntryLimitMessage(Str("IMG"), over));
  EXPECT_NE(refused.View().find("the project images"), std::string_view::npos);
  const int32_t limit = ProjectInflateLimit;
  // The limit is raised just long enough for the writer to produce a file that is too large, then
  // lowered again so that the reader meets it under the old limit.
  ProjectInflateLimit = over;
  ASSERT_TRUE(BuildProjectContainer(TContainerWrite(), out.B));
  ProjectInflateLimit = limit;
  EXPECT_EQ(LoadProjectData(out.B.Data, out.B.Size, Str("p.zud")), lrInvalid);
}

// ---- Exported text notes ----

TEST(TextThumbnail, HexLinesAndRoundTrip) {
  // 33 bytes pack into a stream whose digits fit the first line.
  std::string small(33, 'z');
  Str hex;
  // 13 is the length of the key TEXTTHUMBNAIL. The first line shares its 80 columns with the key,
  // which takes 13 + 2, so 65 digits remain; later lines have the full 80.
  EncodeThumbnailHex(small.data(), 33, 13, hex);
  EXPECT_LE(hex.Length(), 80 - 15);
  EXPECT_LT(FindChar(hex, 0, -1, '\r', 0), 0);

  // Random bytes hardly pack, so 400 of them need about 800 digits and fill several lines. The
  // generator has a fixed seed and a standardised sequence, so the digits are the same on each
  // run.
  std::mt19937 rng(7);
  std::string big(400, '\0');
  for (char& c : big) c = char(rng());
  EncodeThumbnailHex(big.data(), int32_t(big.size()), 13, hex);
  std::string h(hex.View());
  size_t eol = h.find("\r\n");
  ASSERT_NE(eol, std::string::npos);
  // 65 is odd, so the two digits of one byte are split between the first and the second line. The
  // round trip below therefore also shows that the reader joins digits across line breaks.
  EXPECT_EQ(eol, size_t(80 - 15));
  size_t next = h.find("\r\n", eol + 2);
  EXPECT_EQ(next - (eol + 2), 80u);
  for (char c : h)
    EXPECT_TRUE(c == '\r' || c == '\n' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));

  Str text;
  TTempBuf thumb;
  SetBuf(thumb.B, big);
  WriteTextNotes(text, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), Str("notes"), &thumb.B);
  Str notes;
  TTempBuf back;
  ReadTextNotes(text, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), notes, back.B);
  EXPECT_EQ(notes, Str("notes"));
  EXPECT_EQ(Bytes(back.B), big);
}

TEST(TextThumbnail, BadDigitsOrStreamGiveNoThumbnail) {
  // No digits, characters that are not hex, and two strings that are proper hex but too short for
  // a zlib stream, whose header and check sum alone take six bytes.
  for (const char* bad : {"", "ZZ", "78DA0000", "789C4B4C"}) {
    TTempBuf t;
    // Old content is put in so that the size of 0 shows a failed decode empties the buffer and
    // does not leave the previous thumbnail standing.
    SetBuf(t.B, "old");
    EXPECT_FALSE(DecodeThumbnailHex(Str(bad), t.B)) << bad;
    EXPECT_EQ(t.B.Size, 0) << bad;
  }
}

// ---- Outside judge: Python's zlib and a stdlib-only reader ----

#ifndef _WIN32
namespace {

// Runs the script through the shell and collects what it prints. A non-zero exit status fails the
// test; if the process cannot be started, the empty result makes the callers' checks on the output
// fail.
std::string RunJudge(const std::string& Args) {
  std::string cmd = "python3 " ZUD_SOURCE_DIR "/project/files/tests/judge_project_file.py " + Args;
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  EXPECT_EQ(pclose(p), 0) << cmd;
  return out;
}

// The stream is a temporary that is destroyed at the end of its statement, so the file is flushed
// and closed before the path is returned and the script opens it.
std::string WriteFile(const char* Name, const std::string& Data) {
  std::string path = std::string(ZUD_BINARY_DIR) + "/project/" + Name;
  std::ofstream(path, std::ios::binary) << Data;
  return path;
}

} // namespace

TEST_F(ProjectFileTest, PythonReaderAgreesWithTheEntries) {
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    ImportExportHost.SaveCompressed = [&] { return compressed; };
    TTempBuf b;
    Save(b.B);
    std::string out = RunJudge(WriteFile("judge.zud", Bytes(b.B)));
    std::vector<std::string> lines;
    // Takes the text up to each newline; anything after the last newline is not counted. The
    // ASSERT on the number of lines then guards the fixed indexes used below.
    for (size_t p = 0, e; (e = out.find('\n', p)) != std::string::npos; p = e + 1)
      lines.push_back(out.substr(p, e - p));
    ASSERT_EQ(lines.size(), Names(b.B).size());
    // A line holds the entry's name, its stored size and what was found in it: "z300" for a stream
    // that inflates to 300 bytes, "=260" for a short plain value.
    EXPECT_EQ(lines[1], "THUMBNAIL " + std::to_string(Entries(b.B)[1].Data.size()) + " z300");
    EXPECT_EQ(lines[6], "TAGNUM 3 =260");
    EXPECT_EQ(lines[7], "TAG 8");
    EXPECT_EQ(lines[8], std::string("FILESTATE 1 =") + (compressed ? "1" : "0"));
    std::string info = lines[9];
    EXPECT_EQ(info.rfind("INFO ", 0), 0u);
    // Compressed exactly where the state says so, and to the right size.
    std::string z = " z" + std::to_string(PrjInfoText.Length());
    // Compares the end of the line with the expected " z" and length, checking the size first so
    // that the subtraction cannot wrap. In the plain pass the ending must be absent.
    EXPECT_EQ(info.size() >= z.size() && info.compare(info.size() - z.size(), z.size(), z) == 0,
              compressed)
        << info;
    for (const std::string& l : lines) {
      std::string name = l.substr(0, l.find(' '));
      // These entries are packed in either state. In a compressed file the rest must be as well,
      // except for the version values, the state itself and STATIC.
      bool always = name == "IMG" || name == "ICONS" || name == "PRJHELP" ||
                    name.find("THUMBNAIL") != std::string::npos;
      if (always || (compressed && name != "TAGNUM" && name != "TAG" && name != "FILESTATE" &&
                     name != "STATIC")) {
        EXPECT_NE(l.find(" z"), std::string::npos) << l;
      }
    }
  }
}

TEST_F(ProjectFileTest, PythonReaderAgreesWithThemeAndGroupsFiles) {
  // Both always compressed: every entry but the version values inflates.
  for (uint32_t mode : {wmTheme, wmGroups}) {
    SCOPED_TRACE(mode);
    TTempBuf b;
    Save(b.B, mode);
    std::string out = RunJudge(WriteFile(mode == wmTheme ? "judge.rvq" : "judge.rgq", Bytes(b.B)));
    std::vector<std::string> lines;
    for (size_t p = 0, e; (e = out.find('\n', p)) != std::string::npos; p = e + 1)
      lines.push_back(out.substr(p, e - p));
    ASSERT_EQ(lines.size(), Names(b.B).size());
    EXPECT_EQ(lines[2], "TAGNUM 3 =260");
    EXPECT_EQ(lines[4], "FILESTATE 1 =1");
    EXPECT_EQ(lines[5], std::string(mode == wmTheme ? "THEMENUM" : "GRPNUM") + " 3 =257");
    // The first six lines are notes, thumbnail and version values. From index 6 on each entry must
    // be a stream, though neither mode was told to compress.
    for (size_t i = 6; i < lines.size(); ++i)
      EXPECT_NE(lines[i].find(" z"), std::string::npos) << lines[i];
  }
}

TEST_F(ProjectFileTest, OldestSiblingFileOfTheFuzzSeeds) {
  // The oldest layout: no version number, line lists separated by 0xA7,
  // sub-keys introduced by '"', older section names.
  std::ifstream in(ZUD_SOURCE_DIR "/fuzz/seeds/ProjectFile_fuzz/oldest.ryt", std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Also catches a seed that is missing or unreadable, since reading from a stream that failed to
  // open simply gives an empty string.
  ASSERT_FALSE(file.empty());
  ASSERT_EQ(LoadProjectData(file.data(), int32_t(file.size()), Str("oldest.ryt")), lrLoaded);
  // Two folders come back, the first without a value. That the second one's path is whole shows
  // that the old separator was recognised.
  EXPECT_EQ(Rows(Info_FilesFolders, "Value"), ";C:\\App;");
  EXPECT_EQ(Rows(Info_Groups, "Name"), "BASE;Extras;");
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("LINKS"), Str("X")), Str("1"));
  Str font = ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("VPS_FormFont"));
  EXPECT_EQ(ReadIniTopKey(font, Str("FNTSZ")), Str("8"));
  // The oldest files keep no general variables.
  EXPECT_EQ(UserVariablesPool.Tables[0].Stream->RecordCount(), 0);
}

TEST(TextThumbnailJudge, PythonInflatesTheThumbnail) {
  std::string big(1000, '\0');
  // Random bytes again, so that the packed thumbnail is long enough to fill several lines of
  // digits.
  std::mt19937 rng(3);
  for (char& c : big) c = char(rng());
  TTempBuf thumb;
  SetBuf(thumb.B, big);
  Str text("[GLOBAL]\r\nPrjTag=ZUD01Prj\r\n");
  WriteTextNotes(text, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), Str("n"), &thumb.B);
  std::string out = RunJudge("--text " + WriteFile("judge.rtq", std::string(text.View())));
  EXPECT_NE(out.find("thumbnail 1000"), std::string::npos) << out;
  // The digits per line as the script counted them: 65 beside the key, then 80 on each full line.
  // Matching at position 0 means that nothing else may be printed first.
  EXPECT_EQ(out.rfind("lines 65 80 80", 0), 0u) << out;
}
#endif
