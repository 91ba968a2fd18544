/*
 * Checks the conversions that bring project files of older formats to the current layout. Text
 * conversions take a Str of ini-like lines and change it in place, so their tests compare whole
 * texts before and after; table conversions work on item tables and are checked column by column.
 * Tests built on the OlderTables fixture use the global tables together with PrjInfoText and
 * PrjGlobalText, which the fixture creates or empties anew for each of them. The last test sends a
 * small project through RunConversionStage stage by stage and shows that the kind and version
 * number of the file decide which conversions take effect.
 */
#include "project/files/UZUD_181_ImportExport_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/TextTestUtil.h"

// Literals are split after some hex escapes because C++ lets a \x escape run on over every
// following hex digit: in "\xF7\xF7" "B=0" the B would otherwise become part of the escape. Keep
// such splits when adding cases whose next letter is 0-9 or A-F.
TEST(OlderFormats, TextConversionsBeforeAndAfter) {
  struct Case {
    // Printed with a failing comparison, since the cases share the same two EXPECT lines and could
    // not be told apart otherwise.
    const char* Name;
    // A plain function pointer, so a lambda fits here only if it captures nothing. The license
    // case uses such a lambda to chain two conversions in one Op.
    void (*Op)(Str&);
    Str Before, After;
  } cases[] = {
      {"booleans", ConvertOldBooleanValues,
       Lines({"[A]", "X=True", "V=\"FNT=Arial\xF7\xF7" "B=False\xF7\xF7", "Y=Truely"}),
       Lines({"[A]", "X=1", "V=\"FNT=Arial\xF7\xF7" "B=0\xF7\xF7", "Y=Truely"})},
      {"section names on lines of their own", ConvertOldSectionNames,
       Lines({"[A]", "K=[MENU]", "[MENU]", "L=1", "[REGISTER]", "R=1"}),
       Lines({"[A]", "K=[MENU]", "[LINKS]", "L=1", "[REGISTRY]", "R=1"})},
      {"value separators", ConvertValueLineSeparators, Lines({"[A]", "V=FNT=A\xF7\xF7POS=1"}),
       Lines({"[A]", "V=FNT=A\x04POS=1"})},
      {"form font and key prefixes", ConvertFormFontKeys,
       Lines({"[GLOBAL]", "FormFont=FNT=A", "FormFont^IT=FNT=B", "[FILES_GROUPS]", "GRPS_Base=x",
              "ATTR_Base=c", "[USER_FIELDS]", "INIT_F=1", "[UNINSTALLCMD]", "FormFont=FNT=C", "[END]"}),
       Lines({"[GLOBAL]", "VPS_FormFont=FNT=A", "VPS_FormFont^IT=FNT=B", "[FILES_GROUPS]",
              "GRPS\x14" "Base=x", "COND\x14" "Base=c", "[USER_FIELDS]", "INIT\x14" "F=1",
              "[UNINSTALLCMD]", "VPS_FormFont=FNT=C", "[END]"})},
      {"execution captions", ConvertExecutionCaptionKeys,
       Lines({"[EXECUTE]", "DESC_Title=a", "DESC\x14Other=b"}),
       Lines({"[EXECUTE]", "CPTN\x14Title=a", "CPTN\x14Other=b"})},
      {"title look", ConvertTitleLook,
       Lines({"[GLOBAL]", "VPS_Title=FNT=A\x04POS=1", "[DEFAULT]", "VPS_Title=POS=2"}),
       Lines({"[GLOBAL]", "[DEFAULT]", "VPS_Title=POS=1\x04" "FNT=A"})},
      {"default text look", ConvertDefaultTextLook,
       Lines({"[GLOBAL]", "VPS_FormFont=FNT=A", "[DEFAULT]", "Title=t"}),
       Lines({"[GLOBAL]", "VPS_FormFont=FNT=A", "[DEFAULT]", "Title=t", "VPS_Text=FNT=A"})},
      {"license captions and button conditions",
       [](Str& t) {
         // The input already has a [PAGE_CPYR] section and its own BtnCanc condition, and both
         // writers must leave it exactly as it is. The same calls on an empty text do write
         // defaults, as FixUpsOfANewerFileWriteTheDefaults shows.
         WriteDefaultLicenseCaptions(t);
         WriteDefaultButtonConditions(t);
       },
       Lines({"[PAGE_CPYR]", "List=a", "[DEFAULT]", "CNDV\x14" "BtnCanc=own"}),
       Lines({"[PAGE_CPYR]", "List=a", "[DEFAULT]", "CNDV\x14" "BtnCanc=own"})},
      {"form limits", ApplyFormLimits,
       Lines({"[GLOBAL]", "VPS_Form=WIDTH=340\x04HEIGHT=286\x04MINW=400\x04MAXH=100\x04MINH=200"}),
       Lines({"[GLOBAL]",
              "VPS_Form=WIDTH=340\x04HEIGHT=286\x04MINW=340\x04MAXH=286\x04MINH=200\x04MAXW=340"})},
      {"introduction dialog without text", ConvertIntroductionDialog,
       Lines({"[DLG_INTRO]", "Title=t"}), Lines({"[DLG_INTRO]", "Title=t", "VPS_Form=WNDMODE=1"})},
      {"link options caption", ConvertLinkOptionsCaption,
       Lines({"[PAGE_SHRT]", "TextLink=All", "TextLink^IT=Tutti", "[PAGE_LNKO]", "Title=t"}),
       Lines({"[PAGE_SHRT]", "[PAGE_LNKO]", "Title=t", "CPTN\x14\xA7USRPM=All",
              "CPTN\x14\xA7USRPM^IT=Tutti"})},
      {"registry keywords", ConvertRegistryKeywords, Lines({"[A]", "K=\xAB@KEYLM\xBB\\Soft"}),
       Lines({"[A]", "K=\xAB@HKLM\xBB\\Soft"})},
  };
  // In the form limits case WIDTH=340 and HEIGHT=286 bound the rest: MINW=400 is lowered to 340,
  // MAXH=100 is raised to 286, MINH=200 already fits and stays, and the absent MAXW is appended as
  // 340.
  for (const Case& c : cases) {
    // Works on a copy because Op changes its argument in place.
    Str t = c.Before;
    c.Op(t);
    EXPECT_EQ(S(t), S(c.After)) << c.Name;
    // The second pass runs on the converted text and must change nothing. A conversion that
    // appended its key again, or took its own output for old input, would pass the first
    // comparison and fail here.
    c.Op(t);
    EXPECT_EQ(S(t), S(c.After)) << c.Name << " (again: nothing left to change)";
  }
}

// Starts from a text without any section, so the writers have to create the sections as well as
// the keys.
TEST(OlderFormats, FixUpsOfANewerFileWriteTheDefaults) {
  Str t;
  WriteDefaultLicenseCaptions(t);
  WriteDefaultButtonConditions(t);
  WriteDefaultButtonLook(t, false);
  EXPECT_EQ(S(ReadIniKey(t, "PAGE_CPYR", "CPTN\x14LicenseY")),
            "Yes, I agree to the term of this license agreement");
  EXPECT_EQ(S(ReadIniKey(t, "PAGE_CPYR", "CNDE\x14" "BtnNext")), "\xAB@@LICENSEACCEPTED\xBB");
  EXPECT_EQ(S(ReadIniKey(t, "PAGE_INST", "CNDV\x14" "BtnNext")), "1");
  EXPECT_EQ(S(ReadIniKey(t, "DEFAULT", "VPS_Buttons")),
            "EDGESM=2162688\x04" "EDGES=1\x04POS=512\x04HEIGHT=12\x04OFFY=0\x04OFFX=6\x04OFFXR=6");
  // An own file that has a button look keeps it.
  Str own = Lines({"[DEFAULT]", "VPS_Buttons=POS=0"});
  WriteDefaultButtonLook(own, false);
  EXPECT_EQ(S(own), S(Lines({"[DEFAULT]", "VPS_Buttons=POS=0"})));
  // With true the default look replaces the one in the file, so POS goes from 0 to 512; with
  // false, just above, the same text came back unchanged.
  WriteDefaultButtonLook(own, true);
  EXPECT_EQ(S(ReadIniTopKey(ReadIniKey(own, "DEFAULT", "VPS_Buttons"), "POS")), "512");

  // Enabled=0 is folded into the window mode: WNDMODE goes from 2 to 3 and the Enabled key
  // disappears.
  Str back = Lines({"[BACKCLOTH]", "Enabled=0", "VPS_Form=WNDMODE=2"});
  ConvertBackclothSwitch(back, true);
  EXPECT_EQ(S(back), S(Lines({"[BACKCLOTH]", "VPS_Form=WNDMODE=3"})));
}

// The uninstaller texts of a very old file are replaced only by a default
// section that exists: an empty default text must not empty them.
TEST(OlderFormats, OldestFilesTakeTheDefaultUninstallerTexts) {
  // Sub-keys of the title are parted by double quotes here. Each quote turns into a pair of \xF7
  // bytes, so the two quotes around FNT=Arial give one pair before it and one before FNTSZ.
  const Str old = Lines({"[DEFAULT]", "VPS_Title=\"FNT=Arial\"FNTSZ=8", "[UNINSTALLCMD]",
                         "PAGE1=Own text", "[X]", "K=1"});
  Str t = old;
  ConvertOldSubKeySeparators(t, Str());
  EXPECT_EQ(S(t), S(Lines({"[DEFAULT]", "VPS_Title=\xF7\xF7" "FNT=Arial\xF7\xF7" "FNTSZ=8",
                           "[UNINSTALLCMD]", "PAGE1=Own text", "[X]", "K=1"})));
  // The call above changed t, so the second half starts again from the untouched input.
  t = old;
  // PAGE1 is overwritten and PAGE2, which the old file lacks, is added. Reading K from [X]
  // afterwards proves that the replacement ends at the next section header.
  ConvertOldSubKeySeparators(t, Lines({"[GLOBAL]", "A=1", "[UNINSTALLCMD]", "PAGE1=Default",
                                       "PAGE2=Second"}));
  EXPECT_EQ(S(ReadIniKey(t, "UNINSTALLCMD", "PAGE1")), "Default");
  EXPECT_EQ(S(ReadIniKey(t, "UNINSTALLCMD", "PAGE2")), "Second");
  EXPECT_EQ(S(ReadIniKey(t, "X", "K")), "1");
}

TEST(OlderFormats, SettingsLeaveTheVariablesSections) {
  // DefaultLanguage stands in both sections with different values, to show which one counts: the
  // setting becomes Italiano from [FOLDERVARIABLES], while the entry in [VARIABLES] remains as an
  // ordinary variable.
  Str g = Lines({"[VARIABLES]", "FileOut=c:\\a.exe", "DefaultLanguage=English", "Own=1",
                 "[FOLDERVARIABLES]", "DefaultLanguage=Italiano"});
  MoveOldSettings(g);
  // An empty section name addresses the keys outside any section, which is where the settings go.
  // FileOut is moved rather than copied, hence the check below that [VARIABLES] no longer has it;
  // Own is not a setting and stays.
  EXPECT_EQ(S(ReadIniKey(g, Str(), "FileOut")), "c:\\a.exe");
  EXPECT_EQ(S(ReadIniKey(g, Str(), "DefaultLanguage")), "Italiano");
  EXPECT_EQ(S(ReadIniKey(g, "VARIABLES", "DefaultLanguage")), "English");
  EXPECT_TRUE(ReadIniKey(g, "VARIABLES", "FileOut").Empty());
  EXPECT_EQ(S(ReadIniKey(g, "VARIABLES", "Own")), "1");
}

TEST(OlderFormats, StandardFoldersFollowTheDefaultList) {
  // Builds a separate folders table per call, outside the project's global ones. The unique_ptr
  // owns just the TMainStream_Info object; its contents are released by FreeItemTable at the end
  // of the test, which has to happen while the pointers still live.
  auto table = [](std::initializer_list<std::pair<const char*, const char*>> Rows) {
    auto t = std::make_unique<TMainStream_Info>();
    CreateItemTable(*t, ColumnDef_Folders, nullptr, citNoModifiedMark);
    for (auto [name, value] : Rows) {
      int32_t r = t->Stream->AddRecord(nullptr);
      t->Stream->SetStringByName("Name", r, name);
      t->Stream->SetStringByName("Value", r, value);
    }
    return t;
  };
  // Ends each name with a semicolon, so one string comparison covers both the row order and the
  // number of rows.
  auto names = [](TMainStream_Info& t) {
    std::string r;
    for (int32_t i = 0; i < t.Stream->RowCount(); ++i)
      r += S(t.Stream->GetStringByName("Name", i)) + ";";
    return r;
  };
  auto defaults = table({{"@T", ""}, {"@W", ""}, {"@S", ""}});
  std::vector<std::string> removed;
  // Makes the removal callback for one table. The merge passes it the row to drop, and the
  // callback does the deleting, so it must be built for the same table that is being merged. It
  // refers to that table and to removed without copying them.
  auto remove = [&](TMainStream_Info& t) {
    return [&](int32_t Row) {
      // The name has to be read before the deletion; afterwards the same row number means the
      // following row or none.
      removed.push_back(S(t.Stream->GetStringByName("Name", Row)));
      t.Stream->DeleteRow(Row);
    };
  };
  auto same = table({{"@T", ""}, {"@W", ""}, {"@S", ""}, {"Mine", "C:\\x"}});
  // The result matches the number of @ rows that head the table after the merge: 3 here and in the
  // next case, 2 when there is no default list.
  EXPECT_EQ(MergeStandardFolders(*same, *defaults, remove(*same)), 3);
  EXPECT_EQ(names(*same), "@T;@W;@S;Mine;");

  // One row of each kind: @OLD is unknown to the defaults and goes, @T is kept, @W and @S are
  // missing and get inserted behind it, and the user's own row Mine ends up last with no call to
  // the callback.
  auto old = table({{"@OLD", ""}, {"@T", ""}, {"Mine", "C:\\x"}});
  EXPECT_EQ(MergeStandardFolders(*old, *defaults, remove(*old)), 3);
  EXPECT_EQ(names(*old), "@T;@W;@S;Mine;");
  EXPECT_EQ(removed, std::vector<std::string>{"@OLD"});

  // No default list: nothing to merge, nothing removed.
  auto none = table({});
  removed.clear();
  auto keep = table({{"@T", ""}, {"@OLD", ""}, {"Mine", "C:\\x"}});
  EXPECT_EQ(MergeStandardFolders(*keep, *none, remove(*keep)), 2);
  EXPECT_EQ(names(*keep), "@T;@OLD;Mine;");
  EXPECT_TRUE(removed.empty());
  for (auto* t : {defaults.get(), same.get(), old.get(), none.get(), keep.get()}) FreeItemTable(*t);
}

// Same scheme as TextConversionsBeforeAndAfter, with a second pass over the result. In the product
// variables case @PRODUCTID must survive although it begins with @PRODUCT, so the match has to
// reach the closing \xBB and not stop at the prefix.
TEST(OlderFormats, SiblingTextFixUpsBeforeAndAfter) {
  struct Case {
    const char* Name;
    void (*Op)(Str&);
    // In the pages list INTR gains its PAGE_ prefix, page_cpyr keeps its lower case, and the final
    // READ is dropped because it would repeat PAGE_READ. In the colours case a missing direction
    // key gives DIR:0, while TitleBGHor=1 gives DIR:1.
    Str Before, After;
  } cases[] = {
      {"product variables", RenameProductVariables,
       Lines({"[A]", "K=\xAB@PRODUCT\xBB \xAB@PRODUCTID\xBB \xAB@OLDPRD\xBB"}),
       Lines({"[A]", "K=\xAB@PRODUCTCAPTION\xBB \xAB@PRODUCTID\xBB \xAB@OLDPRDCPTN\xBB"})},
      {"pages list", NormalizePagesList, Lines({"[GLOBAL]", "Pages=INTR;PAGE_READ;page_cpyr;READ"}),
       Lines({"[GLOBAL]", "Pages=PAGE_INTR;PAGE_READ;page_cpyr"})},
      {"image width", ConvertImageWidth, Lines({"[GLOBAL]", "ImageWidth=120", "[DEFAULT]", "T=1"}),
       Lines({"[GLOBAL]", "[DEFAULT]", "T=1", "VPS_Image=WIDTH=120"})},
      {"title and image colours", ConvertTitleImageColours,
       Lines({"[PAGE_READ]", "TitleFG=1", "TitleBG=2", "TitleBGHor=1", "ImageBG2=5",
              "VPS_Image=GAP=4"}),
       Lines({"[PAGE_READ]", "VPS_Image=GAP=4\x04" "BACKGROUND=C2:5\x05" "DIR:0",
              "VPS_Title=FGCLR=1\x04" "BACKGROUND=C1:2\x05" "DIR:1"})},
      {"backcloth colours", ConvertBackclothColours,
       Lines({"[BACKCLOTH]", "UPColor=255", "Text=t"}),
       Lines({"[BACKCLOTH]", "Text=t", "VPS_BACKGROUND=BACKGROUND=C1:255\x05" "DIR:0"})},
      {"form size", ConvertFormSize, Lines({"[GLOBAL]", "FormWidth=400", "FormHeight=300"}),
       Lines({"[GLOBAL]", "VPS_Form=WIDTH=400\x04HEIGHT=300", ""})},
      {"window modes", ConvertWindowModes,
       Lines({"[GLOBAL]", "Sizeable=1", "VPS_Form=WNDMODE=1", "[DLG_INSTALL]", "WNDMODE=2",
              "[DLG_CONFIRMINSTALLATION]", "WNDMODE=4"}),
       Lines({"[GLOBAL]", "VPS_Form=WNDMODE=5", "[DLG_INSTALL]", "VPS_Form=WNDMODE=2",
              "[DLG_CONFIRMINSTALLATION]", "VPS_Form=WNDMODE=5"})},
      {"summary text", ConvertSummaryText,
       Lines({"[SUMMARY]", "Text=Sum", "Text^IT=Riep", "VPS_Text=FNT=A", "[PAGE_INST]", "T=1"}),
       Lines({"[SUMMARY]", "[PAGE_INST]", "T=1", "TextMemo=Sum", "TextMemo^IT=Riep",
              "VPS_TextMemo=FNT=A"})},
      {"user fields text", ConvertUserFieldsText, Lines({"[USER_FIELDS]", "Fields=a;b"}),
       Lines({"[USER_FIELDS]", "", "[PAGE_USER]", "Fields=a;b", ""})},
      {"language dialog", DisableLanguageDialog, Lines({"[DLG_TXTLNG]", "Title=t"}),
       Lines({"[DLG_TXTLNG]", "Title=t", "VPS_Form=WNDMODE=1"})},
  };
  for (const Case& c : cases) {
    Str t = c.Before;
    c.Op(t);
    // The comparison is exact, down to key order and blank lines: the empty strings in some After
    // texts are lines the conversion really leaves, such as the one below the emptied
    // [USER_FIELDS].
    EXPECT_EQ(S(t), S(c.After)) << c.Name;
    c.Op(t);
    EXPECT_EQ(S(t), S(c.After)) << c.Name << " (again: nothing left to change)";
  }
}

// The two steps run in order on one list: first \xA7\xA7 between name and value becomes \x02\x02,
// then the registry roots are brought up to date.
TEST(OlderFormats, LineListsOfTheOldestLayout) {
  TMLineStream l;
  l.AddLine(Str("@KEYLM\xA7\xA7HKLM"));
  l.AddLine(Str("@HKCU\x02\x02HKEY_CURRENT_USER"));
  l.AddLine(Str("Mine\x02\x02HKEY_LOCAL_MACHINE\\Software\\Me"));
  ConvertLineListSeparators(l);
  Str line;
  l.GetLine(0, line);
  EXPECT_EQ(S(line), "@KEYLM\x02\x02HKLM");
  // @KEYLM is renamed to @HKLM in its place, and the existing @HKCU is not duplicated. The roots
  // the list lacks, @HKCR, @HKCUSW and @HKU, are put in front, so three lines grow to six and the
  // user's own line stays last.
  ConvertRegistryRootLines(l);
  std::vector<std::string> names;
  for (int32_t i = 0; i < l.LineCount(); ++i) {
    l.GetLine(i, line);
    // Cuts the line at the first \x02, leaving the name without its value.
    names.push_back(S(line).substr(0, S(line).find('\x02')));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"@HKCR", "@HKCUSW", "@HKU", "@HKLM", "@HKCU", "Mine"}));
  l.GetLine(1, line);
  EXPECT_EQ(S(line), "@HKCUSW\x02\x02HKEY_CURRENT_USER\\Software");
}

namespace {

// The project's tables, empty, with the headless host.
struct OlderTables : ::testing::Test {
  // TearDown undoes these steps in reverse order. Resetting the hosts on both sides matters
  // because WholeRunFollowsTheFileVersion installs a message callback that points to a vector
  // local to that test.
  void SetUp() override {
    ResetProjectHost();
    ResetImportExportHost();
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    // Both texts are globals outside the tables, so they have to be emptied separately;
    // conversions such as StoreLinkCaptions write to them.
    PrjInfoText = Str();
    PrjGlobalText = Str();
  }
  void TearDown() override {
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetImportExportHost();
    ResetProjectHost();
    PrjInfoText = Str();
    PrjGlobalText = Str();
  }
  // Appends a row; values are texts, numbers for integer fields, "1" for
  // a set boolean.
  static int32_t Add(TMainStream_Info& T,
                     std::initializer_list<std::pair<const char*, const char*>> Cells) {
    TMFldStream& s = *T.Stream;
    int32_t row = s.AddRecord(nullptr);
    for (auto [name, value] : Cells) {
      int32_t f = s.FieldIndexByName(name);
      // A misspelt or renamed field is reported with its name, which the loop variable supplies.
      EXPECT_GE(f, 0) << name;
      // The field type in the schema picks the setter. Integers are parsed with base 0, so "12"
      // and "0x200" both work, but a leading zero would make the number octal.
      if (s.FieldType(f) == ftString)
        s.SetString(f, row, Str(value));
      else if (s.FieldType(f) == ftBoolean)
        s.SetBoolean(f, row, std::string(value) == "1");
      else
        s.SetInteger(f, row, int32_t(std::stol(value, nullptr, 0)));
    }
    return row;
  }
  static std::string Get(TMainStream_Info& T, const char* Field, int32_t Row) {
    TMFldStream& s = *T.Stream;
    int32_t f = s.FieldIndexByName(Field);
    // A marker instead of an empty text, so that a missing field cannot pass for an empty cell.
    if (f < 0) return "<no field>";
    if (s.FieldType(f) == ftString) return S(s.GetString(f, Row));
    if (s.FieldType(f) == ftBoolean) return s.GetBoolean(f, Row) ? "1" : "0";
    return std::to_string(s.GetInteger(f, Row));
  }
  // Ends every cell with a semicolon, so empty cells and the row count stay visible: ";c1;;" means
  // three rows with only the middle one filled. Cells that contain semicolons themselves run
  // together with these.
  static std::string Column(TMainStream_Info& T, const char* Field) {
    std::string r;
    for (int32_t i = 0; i < T.Stream->RowCount(); ++i) r += Get(T, Field, i) + ";";
    return r;
  }
};

} // namespace

// An old name can sit in three places: the schema, the column order and the sort keys. The test
// puts it in each, since renaming the schema alone would leave the lists pointing to a field that
// no longer exists.
TEST_F(OlderTables, OlderFieldNamesBecomeCurrentInSchemaAndColumnLists) {
  // A links table as an older file stored it.
  TMFldStream& s = *Info_Links.Stream;
  s.RenameField(s.FieldIndexByName("@FLD@Caption"), Str("@FLD@LinkCaption"));
  s.RenameField(s.FieldIndexByName("@FLD@IconIx"), Str("@FLD@LinkIconIx"));
  // The position is remembered because the conversion must rename the column where it stands; the
  // user's column order would otherwise change.
  int32_t shown = Info_Links.ColumnOrder->FindLine(Str("@FLD@Caption"));
  ASSERT_GE(shown, 0);
  Info_Links.ColumnOrder->SetLine(shown, Str("@FLD@LinkCaption"));
  Info_Links.SortKeys->SetLine(Info_Links.SortKeys->FindLine(Str("@FLD@Caption")),
                               Str("@FLD@LinkCaption"));
  // The row is filled under the old name and read under the new one below, so the check covers the
  // data as well as the name.
  Add(Info_Links, {{"@FLD@LinkCaption", "Readme"}});
  TMFldStream& p = *Info_Paths.Stream;
  p.RenameField(p.FieldIndexByName("Value"), Str("Path"));
  Add(Info_Paths, {{"Path", "C:\\src"}});

  ConvertAllFieldNames();
  EXPECT_EQ(Get(Info_Links, "@FLD@Caption", 0), "Readme");
  EXPECT_GE(s.FieldIndexByName("@FLD@IconIx"), 0);
  EXPECT_LT(s.FieldIndexByName("@FLD@LinkCaption"), 0);
  EXPECT_EQ(Info_Links.ColumnOrder->FindLine(Str("@FLD@Caption")), shown);
  EXPECT_LT(Info_Links.SortKeys->FindLine(Str("@FLD@LinkCaption")), 0);
  EXPECT_EQ(Get(Info_Paths, "Value", 0), "C:\\src");
}

TEST_F(OlderTables, ConditionalListsAndSystemChangeNames) {
  TMainStream_Info& cnd = UserVariablesPool.Tables[1];
  // Row A has a condition and gets type 1, row B has none and gets type 2. In both lists a colon
  // becomes \x0F and a semicolon \x0E, so "x:1;y:2" ends as x, \x0F, 1, \x0E, y, \x0F, 2.
  Add(cnd, {{"Name", "A"}, {"@FLD@List", "x:1;y:2"}, {"@FLD@Condition", "c"}});
  Add(cnd, {{"Name", "B"}, {"@FLD@List", "z:3"}});
  // A type that is already set marks the list as converted: "keep;me:" keeps its colon and
  // semicolon, which may now be plain text.
  Add(cnd, {{"Name", "C"}, {"@FLD@List", "keep;me:"}, {"@FLD@CondType", "1"}});
  ConvertConditionalLists(cnd);
  EXPECT_EQ(Column(cnd, "@FLD@List"), "x\x0F" "1\x0Ey\x0F" "2;z\x0F" "3;keep;me:;");
  EXPECT_EQ(Column(cnd, "@FLD@CondType"), "1;2;1;");
}

TEST_F(OlderTables, TemporaryFoldersComeFirst) {
  Add(Info_TempFilesFolders, {{"Name", "@T"}, {"Desc", "Target"}});
  Add(Info_TempFilesFolders, {{"Name", "@W"}});
  Add(Info_TempFilesFolders, {{"Name", "Mine"}, {"Value", "C:\\x"}});
  // @T becomes @TEMP_PRG and @W becomes @TEMP, and both get a standard description, even where one
  // was present: "Target" is replaced. The user's row keeps its name and its empty description.
  ConvertTemporaryFolderRows(Info_TempFilesFolders);
  EXPECT_EQ(Column(Info_TempFilesFolders, "Name"), "@TEMP_PRG;@TEMP;Mine;");
  EXPECT_EQ(Column(Info_TempFilesFolders, "Desc"), "Private temp;System temp;;");

  ClearItemTable(Info_TempFilesFolders);
  Add(Info_TempFilesFolders, {{"Name", "@W"}});
  Add(Info_TempFilesFolders, {{"Name", "@TEMP"}});
  Add(Info_TempFilesFolders, {{"Name", "@S"}});
  Add(Info_TempFilesFolders, {{"Name", "@TEMP_PRG"}});
  // Ordering renames nothing. It moves the two temporary folders to the front and keeps the
  // relative order within both groups, so @TEMP stays before @TEMP_PRG and @W before @S.
  OrderTemporaryFolders(Info_TempFilesFolders);
  EXPECT_EQ(Column(Info_TempFilesFolders, "Name"), "@TEMP;@TEMP_PRG;@W;@S;");
}

TEST_F(OlderTables, UpdateModesFromKeywordsToTextsAndTheConflict) {
  for (const char* m : {"NONE", "REPLACE", "APPEND", "ABORT", "PATCH", "other"})
    Add(Info_ExVersions, {{"Name", m}, {"Mode", m}});
  // Reads the keyword in Mode and writes the number to ModeI, leaving Mode as it was; that is why
  // the next call can convert the same rows again. An unknown keyword gives 0, the same as ABORT.
  ConvertUpdateModeKeywords(Info_ExVersions, true);
  EXPECT_EQ(Column(Info_ExVersions, "ModeI"), "1;2;4;0;16;0;");
  // With false, REPLACE and APPEND no longer keep their own numbers 2 and 4 but become 16 like
  // PATCH.
  ConvertUpdateModeKeywords(Info_ExVersions, false);
  EXPECT_EQ(Column(Info_ExVersions, "ModeI"), "1;16;16;0;16;0;");

  std::vector<std::string> warnings;
  // Keeps just the message text; the first argument is ignored.
  auto warn = [&](const Str&, const Str& Text) { warnings.push_back(S(Text)); };
  // Only add-on rows: texts, no warning.
  EXPECT_FALSE(ConvertUpdateModes(Info_ExVersions, warn));
  EXPECT_EQ(Column(Info_ExVersions, "Mode"), "Notify (Exit);Add-on;Add-on;Abort;Add-on;Abort;");
  EXPECT_TRUE(warnings.empty());
  // Overwrite beside add-on: the add-on rows notify.
  Add(Info_ExVersions, {{"Name", "o"}, {"ModeI", "4"}});
  // Mode 4 beside 16 is the conflict. Each 16 turns into 257, that is 0x101, shown as "Notify",
  // while the other rows keep their numbers. The three changed rows cause one warning between
  // them, and the result true reports the change.
  EXPECT_TRUE(ConvertUpdateModes(Info_ExVersions, warn));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("both 'Overwrite' and 'Add-on'"), std::string::npos);
  EXPECT_EQ(Column(Info_ExVersions, "ModeI"), "1;257;257;0;257;0;4;");
  EXPECT_EQ(Column(Info_ExVersions, "Mode"),
            "Notify (Exit);Notify;Notify;Abort;Notify;Abort;Overwrite;");
}

TEST_F(OlderTables, ExecutionNumbersAndTimes) {
  // The number in the caption is rewritten as four hex digits and stored in CptnNum: 12 gives
  // EXECUTE_000C. EXECUTE_x has no number and becomes 0, and EXECUTE_5 is left alone because its
  // CptnNum is already set.
  Add(Info_Executions, {{"@FLD@Caption", "EXECUTE_12"}, {"@FLD@ExecSwitch", "1"}});
  Add(Info_Executions, {{"@FLD@Caption", "EXECUTE_x"}});
  Add(Info_Executions, {{"@FLD@Caption", "EXECUTE_5"}, {"@FLD@CptnNum", "7"}});
  Str text = Lines({"[EXECUTE]", "CPTN\x14" "EXECUTE_12=Run it", "CPTN\x14" "EXECUTE_12^IT=Avvia",
                    "[UNINSTALLCMD]", "UnExecBPath=c:\\un.exe", "UnExecBArgs=/q", "Title=t"});
  ConvertExecutionNumbers(Info_Executions, text);
  EXPECT_EQ(Column(Info_Executions, "@FLD@Caption"), "EXECUTE_000C;EXECUTE_0000;EXECUTE_5;");
  EXPECT_EQ(Column(Info_Executions, "@FLD@CptnNum"), "12;0;7;");
  // The caption texts are keyed by the row's caption, so their keys must be renamed with it,
  // language variants such as ^IT included; otherwise the rows would lose their texts.
  EXPECT_EQ(S(ReadIniKey(text, "EXECUTE", "CPTN\x14" "EXECUTE_000C^IT")), "Avvia");
  EXPECT_TRUE(ReadIniKey(text, "EXECUTE", "CPTN\x14" "EXECUTE_12").Empty());
  // A new execution takes an id above the converted ones.
  EXPECT_EQ(NewTableId(Info_Executions, 2), 13);

  // ExecSwitch=1 on the first row gives time 16, the others get 4. The uninstaller's program from
  // [UNINSTALLCMD] becomes a fourth row with time 512, and its two keys leave the text while Title
  // stays.
  ConvertExecutionTimes(Info_Executions, text);
  EXPECT_EQ(Column(Info_Executions, "@FLD@ExecTimeI"), "16;4;4;512;");
  EXPECT_EQ(Column(Info_Executions, "@FLD@ExecTimeS"),
            "Installer form end page;After install;After install;Before uninstall;");
  EXPECT_EQ(Get(Info_Executions, "@FLD@ExecPath", 3), "c:\\un.exe");
  EXPECT_EQ(Get(Info_Executions, "@FLD@ExecArgs", 3), "/q");
  EXPECT_EQ(Get(Info_Executions, "BASE", 3), "1");
  // The install order held in the @FLD@InstIx cell follows the execution time, so both have to
  // change together.
  EXPECT_EQ(GetInstallOrder(Info_Executions.Stream->CellAddressByName("@FLD@InstIx", 3)), 512);
  EXPECT_EQ(S(text), S(Lines({"[EXECUTE]", "CPTN\x14" "EXECUTE_000C=Run it",
                              "CPTN\x14" "EXECUTE_000C^IT=Avvia", "[UNINSTALLCMD]", "Title=t"})));

  // Changes the number alone, which leaves the shown text and the install order out of date until
  // RefreshExecutionTimes derives both from it again.
  Info_Executions.Stream->SetIntegerByName("@FLD@ExecTimeI", 1, 0x200);
  RefreshExecutionTimes(Info_Executions);
  EXPECT_EQ(Get(Info_Executions, "@FLD@ExecTimeS", 1), "Before uninstall");
  EXPECT_EQ(GetInstallOrder(Info_Executions.Stream->CellAddressByName("@FLD@InstIx", 1)), 0x200);
}

TEST_F(OlderTables, ItemCellsOfOlderFiles) {
  // The old shared-file marker is matched with its exact case, so the lower-case text in the next
  // row counts as an ordinary folder. For the match the folder becomes \xAB@S\xBB and bit 0x2000
  // joins the mode, turning 1 into 0x2001.
  Add(Info_Files, {{"@FLD@FileDir", "SHARED FILE"}, {"@FLD@IMINT", "1"}, {"@FLD@3264", "0"}});
  Add(Info_Files, {{"@FLD@FileDir", "shared file"}, {"@FLD@3264", "2"},
                   {"@FLD@Condition", "\xAB@KEYLM\xBB\\x and @KEYLM"}});
  ConvertSharedFiles(Info_Files);
  Default3264Field(Info_Files);
  // With false a keyword is replaced only between \xAB and \xBB: the condition's first @KEYLM
  // changes and the bare one after it stays.
  ConvertRegistryKeywordCells(Info_Files, false);
  EXPECT_EQ(Column(Info_Files, "@FLD@FileDir"), "\xAB@S\xBB;shared file;");
  EXPECT_EQ(Column(Info_Files, "@FLD@IMINT"), std::to_string(0x2001) + ";0;");
  // The expected letters come from FormatInstModeLetters itself, so the check is that InstMode was
  // refreshed to match the new number, whatever the letters look like.
  EXPECT_EQ(Get(Info_Files, "@FLD@InstMode", 0), S([] {
              Str t;
              FormatInstModeLetters(0x2001, t);
              return t;
            }()));
  EXPECT_EQ(Column(Info_Files, "@FLD@3264"), "1;2;");
  EXPECT_EQ(Get(Info_Files, "@FLD@Condition", 1), "\xAB@HKLM\xBB\\x and @KEYLM");

  Add(Info_RegsFolders, {{"Name", "@KEYCUSER"}, {"Value", "\xAB@KEYCLASS\xBB\\Sub"},
                         {"Desc", "@KEYLM stays"}});
  // With true a bare keyword in Name is converted too, as these rows are named after the roots. A
  // bare keyword in Desc is still left alone.
  ConvertRegistryKeywordCells(Info_RegsFolders, true);
  EXPECT_EQ(Get(Info_RegsFolders, "Name", 0), "@HKCU");
  EXPECT_EQ(Get(Info_RegsFolders, "Value", 0), "\xAB@HKCR\xBB\\Sub");
  EXPECT_EQ(Get(Info_RegsFolders, "Desc", 0), "@KEYLM stays");

  // Remote cabinets: fewer than two become the two fixed ones.
  Add(Info_ExtensionCabs, {{"Name", "Lonely"}});
  // The single row is replaced, not completed: Lonely is gone afterwards. The result tells whether
  // the table changed, so a second call returns false.
  EXPECT_TRUE(EnsureExtensionCabinets(Info_ExtensionCabs));
  EXPECT_EQ(Column(Info_ExtensionCabs, "Name"), "Extension Header;Extension Body;");
  EXPECT_FALSE(EnsureExtensionCabinets(Info_ExtensionCabs));
}

TEST_F(OlderTables, LinkCaptionsBecomeTextsAndShowModesDefault) {
  Add(Info_Links, {{"@FLD@Caption", "Readme"}});
  Add(Info_Links, {{"@FLD@Caption", "Own"}, {"@FLD@CptnNum", "5"}, {"@FLD@ShowMode", "Hidden"}});
  // The caption moves into PrjInfoText under [LINKS], with a key taken from the row's id. A row
  // without an id gets one first; a row that has one, here 5, keeps it.
  StoreLinkCaptions(Info_Links);
  DefaultLinkShowMode(Info_Links);
  int32_t id = GetRowId(Info_Links, 2, 0);
  EXPECT_GT(id, 0);
  // The id 5 belongs to a later row, so a new id has to take the whole table into account and not
  // just the rows already passed.
  EXPECT_NE(id, 5);
  Str key;
  GetRowTextKey(Info_Links, 2, 0, key);
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, "LINKS", key)), "Readme");
  EXPECT_EQ(GetRowId(Info_Links, 2, 1), 5);
  // An empty show mode becomes Normal with number 1. The row that already says Hidden is skipped,
  // so its number keeps the 0 it was added with.
  EXPECT_EQ(Column(Info_Links, "@FLD@ShowMode"), "Normal;Hidden;");
  EXPECT_EQ(Column(Info_Links, "@FLD@ShowModeInt"), "1;0;");
}

TEST_F(OlderTables, ImageFolderRowsMarkTheirFolders) {
  Add(Info_FilesFolders, {{"Name", "@T"}});
  Add(Info_FilesFolders, {{"Name", "Pics"}, {"Value", "\xAB@T\xBB\\Pics"}});
  Add(Info_FilesFolders, {{"Name", "Art"}, {"Value", "\xAB@T\xBB\\Art"}});
  // Matches the folder Pics by its path although the case differs. Condition and language move to
  // the folder row, and the set BASE field becomes the name BASE in its BGroups list.
  Add(Info_Files, {{"@FLD@FileDir", "\xAB@T\xBB\\pics"}, {"@FLD@State", "2"},
                   {"@FLD@Condition", "c1"}, {"@FLD@Lng", "it"}, {"BASE", "1"}});
  // Same folder, but with a file name, which makes it a real file row that must remain.
  Add(Info_Files, {{"@FLD@FileDir", "\xAB@T\xBB\\Pics"}, {"@FLD@FileOut", "keep.txt"}});
  // Refers to the folder by its name in brackets instead of by its path; that has to find Art as
  // well.
  Add(Info_Files, {{"@FLD@FileDir", "\xAB" "Art\xBB"}, {"@FLD@State", "3"}});
  // The row for the standard folder @T is removed like the other two, but the folder itself gets
  // no mark: its IMINT stays 0.
  Add(Info_Files, {{"@FLD@FileDir", "\xAB@T\xBB"}, {"@FLD@State", "2"}});
  MoveImageFolderRows(Info_Files, Info_FilesFolders);
  EXPECT_EQ(Column(Info_Files, "@FLD@FileOut"), "keep.txt;");
  EXPECT_EQ(Column(Info_FilesFolders, "@FLD@IMINT"), "0;1;1;");
  EXPECT_EQ(Column(Info_FilesFolders, "@FLD@Condition"), ";c1;;");
  EXPECT_EQ(Column(Info_FilesFolders, "@FLD@Lng"), ";it;;");
  EXPECT_EQ(Column(Info_FilesFolders, "BGroups"), ";BASE;;");
}

TEST_F(OlderTables, SupportLibraryAndInstallDialogPage) {
  PrjGlobalText = Lines({"DLLPath=c:\\lib.dll", "DLLComment=Helper", "FileOut=a.exe"});
  // Path and comment become one table row, and both keys leave the text, so the library is not
  // described in two places.
  ConvertSupportLibrary(PrjGlobalText, Info_SupportDLL);
  EXPECT_EQ(Column(Info_SupportDLL, "Name"), "c:\\lib.dll;");
  EXPECT_EQ(Column(Info_SupportDLL, "Desc"), "Helper;");
  EXPECT_EQ(S(PrjGlobalText), "FileOut=a.exe");

  Add(Info_Pages, {{"Name", "PAGE_INTR"}, {"OnOff", "1"}});
  Str t = Lines({"[GLOBAL]", "Pages=PAGE_INTR;PAGE_SEND", "[DLG_INSTALL]", "Text=Copying",
                 "Text^IT=Copia", "VPS_Form=WNDMODE=0", "[PAGE_PRGR]", "VPS_Form=WNDMODE=1"});
  // The dialog's window mode of 0 counts as switched on, so the progress page is inserted in the
  // page list before PAGE_SEND and gets a row of its own with OnOff set. The texts move to
  // [PAGE_PRGR] in every language, and that section's own VPS_Form is dropped.
  ConvertInstallDialogPage(t, Info_Pages);
  EXPECT_EQ(S(t), S(Lines({"[GLOBAL]", "Pages=PAGE_INTR;PAGE_PRGR;PAGE_SEND", "[DLG_INSTALL]",
                           "VPS_Form=WNDMODE=0", "[PAGE_PRGR]", "Text=Copying",
                           "Text^IT=Copia"})));
  EXPECT_EQ(Column(Info_Pages, "Name"), "PAGE_INTR;PAGE_PRGR;");
  EXPECT_EQ(Column(Info_Pages, "Desc"), ";Installation progress;");
  EXPECT_EQ(Column(Info_Pages, "OnOff"), "1;1;");
  // A dialog that was off leaves the page list alone.
  Str off = Lines({"[GLOBAL]", "Pages=PAGE_INTR", "[DLG_INSTALL]", "Text=x", "VPS_Form=WNDMODE=1"});
  // The texts move even when the dialog was off; just the page list is left as it was.
  ConvertInstallDialogPage(off, Info_Pages);
  EXPECT_EQ(S(ReadIniKey(off, "GLOBAL", "Pages")), "PAGE_INTR");
  EXPECT_EQ(S(ReadIniKey(off, "PAGE_PRGR", "Text")), "x");
}

TEST_F(OlderTables, OldImageDefinitions) {
  Add(Info_Images, {{"REFNAME", "[IMAGE_2]"}, {"MASKCOLOR", "0"}});
  Add(Info_Images, {{"REFNAME", "[IMAGE_DEFAULT]"}, {"MASKCOLOR", "0"}});
  // Three variants: a mask with an image name, an empty mask with an image name, and a mask
  // without an image name.
  PrjInfoText = Lines({"[PAGE_CPYR]", "VPS_Image=MASK=255\x04IMGNAME=logo.bmp\x04GAP=2",
                       "[DEFAULT]", "VPS_Image=MASK=\x04IMGNAME=side.bmp", "[PAGE_SEND]",
                       "VPS_Image=MASK=5"});
  // The mask 255 moves from [PAGE_CPYR] to the MASKCOLOR of the [IMAGE_2] row. An empty mask, or
  // one without an image, stays in the text. Image names are wrapped as \xAB.EI.Name:...\xBB.
  ConvertOldImageDefinitions();
  const Str once = PrjInfoText;
  EXPECT_EQ(Column(Info_Images, "MASKCOLOR"), "255;0;");
  EXPECT_EQ(S(PrjInfoText),
            S(Lines({"[PAGE_CPYR]", "VPS_Image=IMGNAME=\xAB.EI.Name:logo.bmp\xBB\x04GAP=2",
                     "[DEFAULT]", "VPS_Image=MASK=\x04IMGNAME=\xAB.EI.Name:side.bmp\xBB",
                     "[PAGE_SEND]", "VPS_Image=MASK=5"})));
  // A second run must recognise names that are already wrapped and not wrap them again.
  ConvertOldImageDefinitions();
  EXPECT_EQ(S(PrjInfoText), S(once));
}

// The whole run picks the conversions by the file's kind and version.
TEST_F(OlderTables, WholeRunFollowsTheFileVersion) {
  const Str info = Lines({"[GLOBAL]", "FormFont=FNT=Arial", "VPS_Title=FNT=Courier",
                          "VPS_Form=WIDTH=340\x04HEIGHT=286", "[DEFAULT]",
                          "Title=\xAB@PRODUCT\xBB", "[DLG_PRGNOTFOUND_NOTIFY]", "Text=n", ""});
  const Str global = Lines({"[VARIABLES]", "FileOut=c:\\out.exe", "UninstallSupport=1", ""});
  // Refills the texts and both tables it checks before each run, so the two runs differ in kind
  // and version alone. Tables not cleared here carry over from the first run to the second.
  auto run = [&](int32_t Kind, int32_t Num, std::vector<std::string>* Warnings) {
    ClearItemTable(Info_ExVersions);
    ClearItemTable(Info_TempFilesFolders);
    Add(Info_ExVersions, {{"Name", "a"}, {"Mode", "PATCH"}});
    Add(Info_ExVersions, {{"Name", "b"}, {"Mode", "APPEND"}, {"ModeI", "4"}});
    Add(Info_TempFilesFolders, {{"Name", "@T"}});
    PrjInfoText = info;
    PrjGlobalText = global;
    // Captures the pointer by value, so the vector it points to has to outlive the handler, which
    // stays installed after run returns.
    ImportExportHost.MsgInfo = [=](const Str&, const Str& Text) {
      if (Warnings) Warnings->push_back(S(Text));
    };
    // One context serves all stages of a run. Major and minor are the two bytes of the number:
    // 0x201 gives 2 and 1.
    TConversionContext c;
    c.Info.TagKind = Kind;
    c.Info.TagNum = Num;
    c.Info.TagMajor = (Num >> 8) & 0xFF;
    c.Info.TagMinor = Num & 0xFF;
    // Every stage in the reader's order.
    for (TConversionStage s :
         {TConversionStage::InfoText, TConversionStage::Settings, TConversionStage::Tables,
          TConversionStage::TableChecks, TConversionStage::Environment,
          TConversionStage::ImageFolders})
      RunConversionStage(s, c);
  };

  std::vector<std::string> warnings;
  // With this kind and number the form font key, the @PRODUCT variable and the settings in
  // [VARIABLES] stay as they are, but defaults and limits are still filled in: license captions,
  // MAXW=340 from WIDTH, and the two extension cabinets.
  run(tkZUD01, 0x104, &warnings);
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, "GLOBAL", "FormFont")), "FNT=Arial");
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, "DEFAULT", "VPS_Title")), "FNT=Courier\x04" "FNTCHSET=1");
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, "DEFAULT", "Title")), "\xAB@PRODUCT\xBB");
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, "DLG_PRGFOUND_NOTIFY", "Text")), "n");
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, "PAGE_CPYR", "CPTN\x14LicenseN")),
            "No, I do not agree to the term of this license agreement");
  EXPECT_EQ(ReadIniTopKeyInt(ReadIniKey(PrjInfoText, "GLOBAL", "VPS_Form"), "MAXW", 0), 340);
  EXPECT_EQ(S(ReadIniKey(PrjGlobalText, Str(), "FileOut")), "");
  // The texts follow ModeI alone: row a has no number, so 0 gives Abort although its keyword is
  // PATCH, and row b has 4, which gives Overwrite.
  EXPECT_EQ(Column(Info_ExVersions, "Mode"), "Abort;Overwrite;"); // keywords not read
  EXPECT_EQ(Column(Info_TempFilesFolders, "Name"), "@T;");
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(Column(Info_ExtensionCabs, "Name"), "Extension Header;Extension Body;");

  warnings.clear();
  // Same input, but now the older key names, variables, settings and keywords are converted too.
  run(tkVX20, 0x201, &warnings);
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, "GLOBAL", "VPS_FormFont")), "FNT=Arial\x04" "FNTCHSET=1");
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, "DEFAULT", "Title")), "\xAB@PRODUCTCAPTION\xBB");
  EXPECT_EQ(S(ReadIniKey(PrjGlobalText, Str(), "FileOut")), "c:\\out.exe");
  // PATCH is an add-on, APPEND an overwrite (the uninstall support moved
  // out of the variables first): the add-on notifies.
  EXPECT_EQ(Column(Info_ExVersions, "Mode"), "Notify;Overwrite;");
  EXPECT_EQ(warnings.size(), 1u);
  // The input held just @T, which became @TEMP_PRG; the missing @TEMP was added behind it.
  EXPECT_EQ(Column(Info_TempFilesFolders, "Name"), "@TEMP_PRG;@TEMP;");
  // The input has no [DLG_TXTLNG] section, so switching the dialog off had to create it.
  EXPECT_EQ(ReadIniTopKeyInt(ReadIniKey(PrjInfoText, "DLG_TXTLNG", "VPS_Form"), "WNDMODE", 0), 1);
}
