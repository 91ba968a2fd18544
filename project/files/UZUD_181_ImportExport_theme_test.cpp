// Visual-properties and groups-structure files: written by one project,
// imported into another; damaged or foreign files change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "tables/zlib_com.h"
#include "text/TextTestUtil.h"
#include "project/files/ImportExportTestUtil.h"

namespace {

// The length comes from Size and not from a terminator, so zero bytes inside a container survive
// and two whole files can be compared byte for byte.
std::string Bytes(const TMemBufInfo& B) {
  return std::string(reinterpret_cast<const char*>(B.Data), size_t(B.Size));
}

// Returns the raw value, so a look comes back as one string with its sub-keys still joined by
// \x04. The tests take an empty result to mean that the key is gone.
Str Key(const Str& Text, const char* Section, const char* Key) {
  return ReadIniKey(Text, Str(Section), Str(Key));
}

// Hands out the live table of the pool and not a copy: what a test changes here is what the next
// save writes, and an import shows up through the same reference.
TMFldStream& Vars(int32_t Pool) {
  return *UserVariablesPool.Tables[Pool].Stream;
}

// Pool 1 keeps its value in the column "Default", the other pools used here in "Value", so the
// column is looked up by name for the pool at hand. The other fields of the new record are not
// set.
void AddVar(int32_t Pool, const char* Name, const char* Value) {
  TMFldStream& t = Vars(Pool);
  int32_t r = t.AppendRecord(nullptr);
  t.SetString(t.FieldIndexByName(Str("Name")), r, Str(Name));
  int32_t v = t.FieldIndexByName(Str(Pool == 1 ? "Default" : "Value"));
  t.SetString(v, r, Str(Value));
}

// Name -> value of the general variables.
std::string VarList(int32_t Pool = 0) {
  // The rows are listed in table order, so a comparison with this string checks the order of the
  // variables as well as their values.
  TMFldStream& t = Vars(Pool);
  int32_t n = t.FieldIndexByName(Str("Name")), v = t.FieldIndexByName(Str("Value"));
  std::string out;
  for (int32_t r = 0; r < t.RowCount(); ++r)
    out += S(t.GetString(n, r)) + "=" + S(t.GetString(v, r)) + ";";
  return out;
}

// The container with the entry Name's data replaced (or added).
std::string WithEntry(const TMemBufInfo& File, const char* Name, const std::string& Data) {
  // The work is done on a copy in a temporary buffer. File stays as it was, so one saved theme can
  // serve as the base of many damaged variants. Data goes in as given: a caller that wants a
  // compressed entry must deflate it first.
  TTempBuf b;
  InsertBytes(File.Size, 1, 0, File.Data, b.B);
  TailSetBlock(b.B, Str(Name), Data.data(), int32_t(Data.size()), 0, 0);
  return Bytes(b.B);
}

// The tables, texts and host hooks are globals, so each test gets them rebuilt in SetUp and taken
// down in TearDown. A test normally fills the maker's project, saves it into a buffer, switches
// the same globals to the target project and imports the buffer there.
struct ExchangeTest : ::testing::Test {
  std::vector<std::string> Warnings, Questions;
  // The answer given to every yes/no question; a test sets it to false before the import to
  // decline.
  bool YesNoAnswer = true;
  void SetUp() override {
    // Both hosts are reset before anything else, and the hooks of this fixture are installed at
    // the end, so a reset cannot undo them.
    ResetProjectHost();
    ResetImportExportHost();
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    TMFldStream& cat = *Info_LangCatalogue.Stream;
    cat.Clear();
    // Three languages are known to the catalogue, but the project below takes only en and it.
    // Column 0 holds the name and column 1 the code.
    for (auto [name, code] : {std::pair{"English", "en"}, {"Italiano", "it"}, {"Deutsch", "de"}}) {
      int32_t row = cat.AppendRecord(nullptr);
      cat.SetString(0, row, Str(name));
      cat.SetString(1, row, Str(code));
    }
    TMFldStream& langs = *Info_ProjectLangs.Stream;
    langs.Clear();
    int32_t code = langs.FieldIndexByName(Str("Code"));
    for (const char* c : {"en", "it"}) langs.SetString(code, langs.AppendRecord(nullptr), Str(c));
    // The default language is stored by its catalogue name, not by its code, so the name here has
    // to match a row added above.
    PrjGlobalText = Str("DefaultLanguage=English\r\n");
    // The hook holds a pointer to this fixture and is kept in a global, so TearDown must reset the
    // hosts before the fixture is destroyed.
    ProjectHost.MsgWarning = [this](const Str&, const Str& Text) { Warnings.push_back(S(Text)); };
    ImportExportHost.MsgAskYesNo = [this](const Str&, const Str& Text) {
      Questions.push_back(S(Text));
      return YesNoAnswer;
    };
  }
  void TearDown() override {
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    // The limit is a global that the test of damaged themes lowers to 1 MB. It is put back here,
    // so that later tests do not run under the low one even when that test stops early at a failed
    // assertion.
    ProjectInflateLimit = 256 * 1024 * 1024;
    ResetImportExportHost();
    ResetProjectHost();
  }
  // Mode picks the kind of file: wmTheme, wmGroups, or 0 for the whole project. No error text is
  // asked for.
  void Save(TMemBufInfo& Out, uint32_t Mode) {
    TContainerWrite w;
    w.Mode = Mode;
    BuildProjectContainer(w, Out);
  }
  // The looks and variables of the project that makes the theme.
  void ThemeProject() {
    // \x04 separates the sub-keys of a look, and \xAB and \xBB enclose the name of a variable. The
    // literals are split after \x04 because the F that follows is a hex digit and would otherwise
    // become part of the escape.
    PrjInfoText = Str(
        "[GLOBAL]\r\nPageTitle=Big\r\nMainBK=$00FF0000\r\nVPS_FormFont=FNT=Tahoma\x04" "FNTSZ=9\r\n"
        "[DEFAULT]\r\nTitle=Welcome\r\nVPS_Title=FNT=Arial\x04" "FNTCHSET=0\r\n"
        "VPS_Image=IMGNAME=\xAB" "LOGO\xBB\r\n"
        "[PAGE_INTR]\r\nText=Body text\r\nVPS_Text^it=FNT=Verdana\r\n");
    // Emptying all nine pools keeps the variables of one project from leaking into the next, as
    // both projects live in the same tables.
    for (int32_t p : {0, 1, 2, 3, 4, 5, 6, 7, 8}) Vars(p).Clear();
    // The image look names LOGO, and the value of LOGO names LOGODIR, so a theme has to follow two
    // steps to carry both. UNUSED is named by no look and must stay behind.
    AddVar(0, "LOGO", "\xAB" "LOGODIR\xBB\\logo.bmp");
    AddVar(0, "LOGODIR", "C:\\Art");
    AddVar(0, "UNUSED", "nothing");
  }
  // The project that imports it.
  void TargetProject() {
    // MainBK2 and the VPS_ keys are looks the theme does not have, so an import must remove them.
    // Title under GLOBAL is a text and not a look, and must survive.
    PrjInfoText = Str("[GLOBAL]\r\nPageTitle=Small\r\nMainBK2=$00000001\r\nTitle=Keep me\r\n"
                      "[DEFAULT]\r\nVPS_Text=FNT=Courier\r\n[PAGE_READ]\r\nVPS_Form=WIDTH=3\r\n");
    for (int32_t p : {0, 1, 2, 3, 4, 5, 6, 7, 8}) Vars(p).Clear();
    // LOGO has the same name as a variable of the theme and so tests replacement; MINE has no
    // counterpart there and tests that the project's own variables stay.
    AddVar(0, "LOGO", "old.bmp");
    AddVar(0, "MINE", "kept");
    // The lists are emptied so that the counts checked later cover only the import that follows.
    Warnings.clear();
    Questions.clear();
  }
};

} // namespace

TEST_F(ExchangeTest, ThemeCarriesLooksAndTheVariablesTheyUse) {
  ThemeProject();
  // The thumbnail is a global, and InsertBytes adds to what is there, so it is cut to nothing
  // first.
  SetBufSize(ThemeThumbnail, 0);
  InsertBytes(5, 1, 0, "thumb", ThemeThumbnail);
  TTempBuf theme;
  Save(theme.B, wmTheme);
  // Only the variables a look uses, directly or through another.
  TTailBlockInfo vars;
  ASSERT_TRUE(TailFindBlock(theme.B.Data, theme.B.Size, Str("USERVARS"), vars, 0));

  TargetProject();
  // Emptied again between save and import: the "thumb" found at the end can then only have come
  // out of the file.
  SetBufSize(ThemeThumbnail, 0);
  ASSERT_TRUE(ImportThemeFileData(theme.B.Data, theme.B.Size));
  // The looks are the theme's; the project's own are gone.
  EXPECT_EQ(S(Key(PrjInfoText, "GLOBAL", "PageTitle")), "Big");
  EXPECT_EQ(S(Key(PrjInfoText, "GLOBAL", "MainBK")), "$00FF0000");
  EXPECT_TRUE(Key(PrjInfoText, "GLOBAL", "MainBK2").Empty());
  EXPECT_TRUE(Key(PrjInfoText, "PAGE_READ", "VPS_Form").Empty());
  EXPECT_EQ(S(Key(PrjInfoText, "GLOBAL", "Title")), "Keep me");
  EXPECT_EQ(S(Key(PrjInfoText, "PAGE_INTR", "VPS_Text^it")), "FNT=Verdana\x04" "FNTCHSET=1");
  // A look that names a font and no character set gets the default one.
  EXPECT_NE(S(Key(PrjInfoText, "GLOBAL", "VPS_FormFont")).find("FNTCHSET=1"), std::string::npos);
  // The texts that go with the looks came along (the question said yes).
  EXPECT_EQ(S(Key(PrjInfoText, "DEFAULT", "Title")), "Welcome");
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("Do you want to load them too?"), std::string::npos);
  // The variable of that name is replaced, the one it uses comes along,
  // the project's others stay.
  EXPECT_EQ(VarList(), "MINE=kept;LOGO=\xAB" "LOGODIR\xBB\\logo.bmp;LOGODIR=C:\\Art;");
  EXPECT_EQ(Bytes(ThemeThumbnail), "thumb");
  EXPECT_TRUE(Warnings.empty());

  // Saved again, imported into a third project and saved once more: the
  // same file.
  TTempBuf second, third;
  // The comparison starts with the second file and not the first, because the import itself
  // completes the looks: VPS_FormFont was saved without a character set and now has FNTCHSET=1.
  // From then on another round must change nothing.
  Save(second.B, wmTheme);
  TargetProject();
  ASSERT_TRUE(ImportThemeFileData(second.B.Data, second.B.Size));
  Save(third.B, wmTheme);
  EXPECT_TRUE(Bytes(second.B) == Bytes(third.B));
}

TEST_F(ExchangeTest, ThemeConditionalListsOfAnOlderFormBecomeCurrent) {
  ThemeProject();
  // The image look now names PICK instead of LOGO, which makes the conditional variable one that
  // the theme has to carry.
  WriteIniKey(PrjInfoText, Str("DEFAULT"), Str("VPS_Image"), Str("IMGNAME=\xAB" "PICK\xBB"));
  TMFldStream& cnd = Vars(1);
  AddVar(1, "PICK", "x");
  const int32_t type = cnd.FieldIndexByName(Str("@FLD@CondType"));
  const int32_t list = cnd.FieldIndexByName(Str("@FLD@List"));
  ASSERT_GE(type, 0);
  ASSERT_GE(list, 0);
  // Row 0 is PICK, since ThemeProject emptied the pool before AddVar. Type 0 with a list parted by
  // ; and : is the older form. The import turns "a;b:c" into a, \x0E, b, \x0F, c and the type into
  // 2.
  cnd.SetInteger(type, 0, 0);
  cnd.SetString(list, 0, Str("a;b:c"));
  TTempBuf theme;
  Save(theme.B, wmTheme);

  TargetProject();
  ASSERT_TRUE(ImportThemeFileData(theme.B.Data, theme.B.Size));
  // TargetProject left this pool empty, so the single row must have come from the theme.
  ASSERT_EQ(Vars(1).RowCount(), 1);
  EXPECT_EQ(S(Vars(1).GetString(list, 0)), "a\x0E" "b\x0F" "c");
  EXPECT_EQ(Vars(1).GetInteger(type, 0), 2);
}

TEST_F(ExchangeTest, ThemeTextsStayOutWhenDeclinedAndPlainLooksBringNoVariables) {
  ThemeProject();
  // This look was the only one naming a variable. With it emptied nothing leads to LOGO or LOGODIR
  // any more, and the file gets no USERVARS entry at all.
  WriteIniKey(PrjInfoText, Str("DEFAULT"), Str("VPS_Image"), Str());
  TTempBuf theme;
  Save(theme.B, wmTheme);
  TTailBlockInfo vars;
  EXPECT_FALSE(TailFindBlock(theme.B.Data, theme.B.Size, Str("USERVARS"), vars, 0));
  TargetProject();
  YesNoAnswer = false;
  ASSERT_TRUE(ImportThemeFileData(theme.B.Data, theme.B.Size));
  // The target has no Title of its own under DEFAULT, so an empty value shows that the theme's
  // "Welcome" was left out.
  EXPECT_TRUE(Key(PrjInfoText, "DEFAULT", "Title").Empty());
  EXPECT_EQ(VarList(), "LOGO=old.bmp;MINE=kept;");
}

TEST_F(ExchangeTest, ThemeFontLooksFollowTheDefaultLanguages) {
  // The theme was made in a project whose default language is Italian.
  ThemeProject();
  // Set before the save, so the theme is made with Italian as its default: its plain VPS_Title is
  // then the Italian look and VPS_Title^en the English one.
  PrjGlobalText = Str("DefaultLanguage=Italiano\r\n");
  WriteIniKey(PrjInfoText, Str("DEFAULT"), Str("VPS_Title^en"), Str("FNT=Georgia"));
  TTempBuf theme;
  Save(theme.B, wmTheme);
  // Neutral is what the plain key must hold after the import and Italian what the ^it key must
  // hold. An empty string expects both font sub-keys to be missing.
  const struct {
    const char* Default;
    const char* Neutral;
    const char* Italian;
  } cases[] = {
      // Same default language: the looks stay as they are.
      {"Italiano", "FNT=Arial\x04" "FNTCHSET=0", ""},
      // English project: the theme's neutral (Italian) font goes to Italian,
      // its English font becomes the neutral one.
      {"English", "FNTCHSET=1\x04" "FNT=Georgia", "FNTCHSET=0\x04" "FNT=Arial"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Default);
    TargetProject();
    // The default language is changed after TargetProject and before the import, as the import
    // compares it with the one the theme was made under.
    PrjGlobalText = Str("DefaultLanguage=") + Str(c.Default) + Str("\r\n");
    ASSERT_TRUE(ImportThemeFileData(theme.B.Data, theme.B.Size));
    for (auto [key, want] : {std::pair{"VPS_Title", c.Neutral}, {"VPS_Title^it", c.Italian}}) {
      Str look = Key(PrjInfoText, "DEFAULT", key);
      Str expect(want);
      // The sub-keys are compared one at a time because their order in a look does not matter.
      // Georgia is expected with FNTCHSET=1, the default given to a font without a character set,
      // while Arial keeps its 0.
      for (const char* sub : {"FNT", "FNTCHSET"})
        EXPECT_EQ(S(ReadIniTopKey(look, Str(sub))), S(ReadIniTopKey(expect, Str(sub))))
            << key << " " << sub;
    }
  }
}

TEST_F(ExchangeTest, ThemeVariablesGoByFieldName) {
  ThemeProject();
  TTempBuf theme;
  Save(theme.B, wmTheme);
  // The file's general variables in another schema: Value first, an extra
  // field, no Dst.
  TMFldStream other;
  // Name stands third here and Value first, so an import that copied by position would put the
  // path into the wrong column. The fields are appended in this order, which gives the indexes 0
  // to 3 used below.
  for (auto [type, name] : {std::pair{ftString, "Value"}, {ftInteger, "Extra"},
                            {ftString, "Name"}, {ftString, "Desc"}}) {
    TFixField f;
    f.Type = type;
    f.Name = Str(name);
    SetItemCellRoutines(f);
    other.InsertFieldDef(other.FieldCount(), &f, nullptr);
  }
  int32_t r = other.AppendRecord(nullptr);
  other.SetString(0, r, Str("C:\\Other\\logo.bmp"));
  other.SetInteger(1, r, 7);
  other.SetString(2, r, Str("LOGO"));
  other.SetString(3, r, Str("the logo"));
  TTempBuf saved;
  SaveTableToBuffer(other, saved.B);
  // The table replaces the theme's own variables entry and is deflated first, as entries of that
  // kind are stored compressed. It has no LOGODIR, so the result below has none either.
  std::string file = WithEntry(theme.B, "USERVARS", Deflate(Bytes(saved.B)));
  TargetProject();
  ASSERT_TRUE(ImportThemeFileData(file.data(), int32_t(file.size())));
  EXPECT_EQ(VarList(), "MINE=kept;LOGO=C:\\Other\\logo.bmp;");
  TMFldStream& v = Vars(0);
  // Row 1 is the imported LOGO, behind MINE in row 0. Desc is found by its name in the file, and
  // Dst, which the file lacks, must come out empty.
  EXPECT_EQ(S(v.GetString(v.FieldIndexByName(Str("Desc")), 1)), "the logo");
  EXPECT_TRUE(v.GetString(v.FieldIndexByName(Str("Dst")), 1).Empty());
}

// A variable whose value lives in the project texts (its record holds only
// an id and a stale copy) arrives with the text itself and no id, whether
// the file is a theme or a whole project used as one.
TEST_F(ExchangeTest, ThemeVariablesCarryTheirLinkedTexts) {
  // Mode 0 saves a whole project. The theme import accepts that too and must resolve linked texts
  // in the same way for both kinds of file.
  for (uint32_t mode : {wmTheme, 0u}) {
    SCOPED_TRACE(mode == wmTheme ? "theme file" : "project file");
    ThemeProject();
    TMFldStream& v = Vars(0);
    const int32_t value = v.FieldIndexByName(Str("Value"));
    const int32_t id = v.FieldIndexByName(Str("@FLD@DataNum"));
    ASSERT_GE(id, 0);
    const int32_t dir = FindRowByFieldName(v, Str("Name"), Str("LOGODIR"));
    ASSERT_GE(dir, 0);
    SetRowLinkedText(UserVariablesPool.Tables[0], 3, dir, Str("C:\\Linked"), Str());
    // A nonzero id proves that the value is now linked; without the link the rest of the test
    // would prove nothing.
    ASSERT_NE(v.GetInteger(id, dir), 0);
    // The record's own copy is spoiled after the link is made, so an import that took the copy
    // instead of the text would bring "stale".
    v.SetString(value, dir, Str("stale"));
    TTempBuf file;
    Save(file.B, mode);

    TargetProject();
    ASSERT_TRUE(ImportThemeFileData(file.B.Data, file.B.Size));
    // The row is looked up again because the tables were cleared and refilled since. The field
    // indexes still hold, as only records were removed.
    const int32_t row = FindRowByFieldName(v, Str("Name"), Str("LOGODIR"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(S(v.GetString(value, row)), "C:\\Linked");
    // The id refers to a text in the maker's project and would point at nothing, or at another
    // text, in this one, so it must arrive as 0.
    EXPECT_EQ(v.GetInteger(id, row), 0);
  }
}

TEST_F(ExchangeTest, DamagedOrForeignThemesChangeNothing) {
  ThemeProject();
  TTempBuf theme;
  Save(theme.B, wmTheme);
  // Lowered to 1048576 bytes so that a small bomb is enough: the INFO entry below inflates to
  // 4194304. The sound entries of the theme still fit, as the last import of this test shows.
  ProjectInflateLimit = 1 << 20;
  // Each case spoils one thing and leaves the rest of the theme intact. With bad variables the
  // INFO entry is still good, so unchanged texts show that the variables are checked before any
  // look is applied.
  const struct {
    const char* Name;
    std::string Data;
  } cases[] = {
      {"inflation bomb", WithEntry(theme.B, "INFO", Deflate(std::string(4 << 20, 'x')))},
      {"bad stream", WithEntry(theme.B, "INFO", "not zlib")},
      {"bad variables", WithEntry(theme.B, "USERVARS", Deflate(std::string(40, '\xFF')))},
      {"foreign tag", WithEntry(theme.B, "TAG", "OTHER")},
      {"truncated", Bytes(theme.B).substr(0, size_t(theme.B.Size) / 2)},
  };
  TargetProject();
  // Texts and variables are joined into one string, so a change to either shows in a single
  // comparison after each refused import.
  std::string before = S(PrjInfoText) + VarList();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Warnings.clear();
    EXPECT_FALSE(ImportThemeFileData(c.Data.data(), int32_t(c.Data.size())));
    // Stops the test here on a mismatch, since the next line reads the first warning.
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], "The file doesn't contain valid data.");
    EXPECT_EQ(S(PrjInfoText) + VarList(), before);
  }
  // A bad thumbnail only costs the thumbnail.
  std::string badThumb = WithEntry(theme.B, "THEMETHUMBNAIL", "junk");
  SetBufSize(ThemeThumbnail, 0);
  InsertBytes(3, 1, 0, "old", ThemeThumbnail);
  EXPECT_TRUE(ImportThemeFileData(badThumb.data(), int32_t(badThumb.size())));
  // Neither the junk nor the old picture is kept: a theme whose thumbnail cannot be used leaves an
  // empty one, while its looks are still imported.
  EXPECT_EQ(ThemeThumbnail.Size, 0);
  EXPECT_EQ(S(Key(PrjInfoText, "GLOBAL", "PageTitle")), "Big");
}

// ---- Groups ----

namespace {

// Rebuilds the table with one record per name and sets no other field. An empty list just clears
// it.
void SetRows(TMainStream_Info& Table, std::vector<const char*> Names) {
  TMFldStream& t = *Table.Stream;
  t.Clear();
  for (const char* n : Names) t.SetString(t.FieldIndexByName(Str("Name")), t.AppendRecord(nullptr), Str(n));
}

// Lists the names in row order, so the expected strings also fix where appended groups land.
std::string Names(TMainStream_Info& Table) {
  TMFldStream& t = *Table.Stream;
  std::string out;
  for (int32_t r = 0; r < t.RowCount(); ++r) out += S(t.GetString(t.FieldIndexByName(Str("Name")), r)) + ";";
  return out;
}

} // namespace

TEST_F(ExchangeTest, GroupsReplaceOrAppend) {
  SetRows(Info_Groups, {"BASE", "Docs", "Extras"});
  SetRows(Info_Types, {"Full", "Minimal"});
  // \x14 stands between CPTN and the name of the group or type, and ^it or ^fr marks a caption in
  // another language. The project has no French, so that caption must not arrive.
  PrjInfoText = Str("[FILES_GROUPS]\r\nCPTN\x14" "Docs=Documentation\r\nCPTN\x14" "Docs^it=Documenti\r\n"
                    "CPTN\x14" "Docs^fr=Documents\r\nCPTN\x14" "Full=Complete\r\nVPS_Title=FNT=A\r\n");
  TTempBuf groups;
  Save(groups.B, wmGroups);

  // Mode goes to the import and Answer is what the mode question returns: 28 replaces, 29 appends,
  // 21 cancels. The first case never needs Answer; its yes/no question is answered by YesNoAnswer,
  // which stays true.
  const struct {
    const char* Name;
    std::vector<const char*> Groups, Types;
    int32_t Mode, Answer;
    size_t Questions;
    const char* GroupsAfter;
    const char* TypesAfter;
  } cases[] = {
      // No types and one group: a yes/no question, then replace.
      {"empty project", {"BASE"}, {}, -2, 0, 1, "BASE;Docs;Extras;", "Full;Minimal;"},
      // Types present: replace, append (names that exist stay out), cancel.
      {"replace", {"BASE", "Old"}, {"Full"}, -1, 28, 0, "BASE;Docs;Extras;", "Full;Minimal;"},
      {"append", {"BASE", "Extras"}, {"Full"}, -2, 29, 0, "BASE;Extras;Docs;", "Full;Minimal;"},
      {"cancel", {"BASE", "Old"}, {"Full"}, -1, 21, 0, "BASE;Old;", "Full;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetRows(Info_Groups, c.Groups);
    SetRows(Info_Types, c.Types);
    // The target has its own caption for Full and its own look for the page, both different from
    // the file's, so it can be told which side won.
    PrjInfoText = Str("[FILES_GROUPS]\r\nCPTN\x14" "Full=Mine\r\nVPS_Title=FNT=B\r\n");
    Questions.clear();
    // The lambda refers to the current case, which outlives the import call below. The hook is
    // replaced on the next pass and reset in TearDown.
    ImportExportHost.AskGroupsImportMode = [&c] { return c.Answer; };
    bool done = ImportGroupsFileData(groups.B.Data, groups.B.Size, c.Mode);
    EXPECT_EQ(done, c.Answer != 21);
    EXPECT_EQ(Questions.size(), c.Questions);
    EXPECT_EQ(Names(Info_Groups), c.GroupsAfter);
    EXPECT_EQ(Names(Info_Types), c.TypesAfter);
    // After a cancel the texts are still the target's, so the checks below would not apply.
    if (!done) continue;
    // Texts in the project's languages only; the groups page keeps its look.
    EXPECT_EQ(S(Key(PrjInfoText, "FILES_GROUPS", "CPTN\x14" "Docs")), "Documentation");
    EXPECT_EQ(S(Key(PrjInfoText, "FILES_GROUPS", "CPTN\x14" "Docs^it")), "Documenti");
    EXPECT_TRUE(Key(PrjInfoText, "FILES_GROUPS", "CPTN\x14" "Docs^fr").Empty());
    EXPECT_EQ(S(Key(PrjInfoText, "FILES_GROUPS", "VPS_Title")), "FNT=B");
    // Appending keeps the project's caption of a type it has.
    EXPECT_EQ(S(Key(PrjInfoText, "FILES_GROUPS", "CPTN\x14" "Full")),
              c.Answer == 29 ? "Mine" : "Complete");
    // Every table of items has a membership column per group.
    int32_t first = -1;
    // In all three cases that get here the project ends with BASE, Docs and Extras, in whatever
    // order, hence 3 columns.
    EXPECT_EQ(GroupColumnCount(*Info_Files.Stream, &first), 3);
    EXPECT_GE(Info_Files.Stream->FieldIndexByName(Str("Extras")), 0);
  }
}

TEST_F(ExchangeTest, GroupsFileRoundTripAndRefusals) {
  SetRows(Info_Groups, {"BASE", "Docs"});
  SetRows(Info_Types, {"Full"});
  TTempBuf first, second;
  Save(first.B, wmGroups);
  // Docs and Full are taken away before the import, so that they can only come back out of the
  // file.
  SetRows(Info_Groups, {"BASE"});
  SetRows(Info_Types, {});
  // A mode of 28 given directly replaces without asking; no hook for the mode question is set in
  // this test.
  ASSERT_TRUE(ImportGroupsFileData(first.B.Data, first.B.Size, 28));
  Save(second.B, wmGroups);
  EXPECT_TRUE(Bytes(first.B) == Bytes(second.B));

  std::string before = Names(Info_Groups) + Names(Info_Types);
  // A group table that cannot be read, a container with a different tag, and bytes that are no
  // container. Each must give one warning and leave both tables alone.
  for (const std::string& bad : {WithEntry(first.B, "GROUPS", Deflate(std::string(30, '\x7F'))),
                                 WithEntry(first.B, "TAG", "VX20Prj"), std::string("junk")}) {
    Warnings.clear();
    EXPECT_FALSE(ImportGroupsFileData(bad.data(), int32_t(bad.size()), 28));
    EXPECT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Names(Info_Groups) + Names(Info_Types), before);
  }
}
