/*
 * Runs the conversions of older project files on small texts and tables and compares the complete
 * result where possible, so an unwanted change elsewhere shows too. Most text steps share one
 * table of before and after texts and run twice, since a converted file must pass through
 * unchanged. Steps with extra arguments, several starting states or a folder table have tests of
 * their own. Several expected texts also fix the order of keys and sub-keys, so reordering writes
 * in a conversion can fail a test without changing a value.
 */
#include "project/UZUD_181_ImportExport_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/ProjectHost.h"
#include "project/UZUD_181_GridFields_defs.h"
#include "project/UZUD_181_Utils_texts.h"

namespace {

std::string S(const Str& s) {
  return std::string(s.View());
}

// Puts line ends between the lines but none after the last, so a case that needs a line end behind
// a value must not place it last.
Str Lines(std::initializer_list<const char*> L) {
  std::string t;
  for (const char* l : L) {
    if (!t.empty()) t += "\r\n";
    t += l;
  }
  return Str(std::string_view(t));
}

} // namespace

TEST(OlderFormats, TextConversionsBeforeAndAfter) {
  // Some literals are split after a hex escape, as in "\x14" "Base", because B, a and e are hex
  // digits and would be read as part of the escape.
  struct Case {
    const char* Name;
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
         // Each of the two steps has its own guard, and the text of this case holds both keys they
         // look for: List and the cancel button's condition. Nothing may be written.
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
  for (const Case& c : cases) {
    Str t = c.Before;
    c.Op(t);
    EXPECT_EQ(S(t), S(c.After)) << c.Name;
    // The second run works on the converted text. A step that appended or merged again would
    // differ from the expected text here.
    c.Op(t);
    EXPECT_EQ(S(t), S(c.After)) << c.Name << " (again: nothing left to change)";
  }
}

TEST(OlderFormats, FixUpsOfANewerFileWriteTheDefaults) {
  // On an empty text none of the guards finds its key, so all three steps write their defaults and
  // create the sections they need.
  Str t;
  WriteDefaultLicenseCaptions(t);
  WriteDefaultButtonConditions(t);
  WriteDefaultButtonLook(t, false);
  EXPECT_EQ(S(ReadIniKey(t, "PAGE_CPYR", "CPTN\x14LicenseY")),
            "Yes, I agree to the term of this license agreement");
  EXPECT_EQ(S(ReadIniKey(t, "PAGE_CPYR", "CNDE\x14" "BtnNext")), "\xAB@@LICENSEACCEPTED\xBB");
  EXPECT_EQ(S(ReadIniKey(t, "PAGE_INST", "CNDV\x14" "BtnNext")), "1");
  // The sub-keys stand in the order in which they were written, and 0x210000 is stored in decimal
  // as 2162688.
  EXPECT_EQ(S(ReadIniKey(t, "DEFAULT", "VPS_Buttons")),
            "EDGESM=2162688\x04" "EDGES=1\x04POS=512\x04HEIGHT=12\x04OFFY=0\x04OFFX=6\x04OFFXR=6");
  // An own file that has a button look keeps it.
  Str own = Lines({"[DEFAULT]", "VPS_Buttons=POS=0"});
  // POS=0 alone makes the look non-empty, so an own file gets none of the defaults. The sibling
  // call that follows skips this guard and replaces POS with 512.
  WriteDefaultButtonLook(own, false);
  EXPECT_EQ(S(own), S(Lines({"[DEFAULT]", "VPS_Buttons=POS=0"})));
  WriteDefaultButtonLook(own, true);
  EXPECT_EQ(S(ReadIniTopKey(ReadIniKey(own, "DEFAULT", "VPS_Buttons"), "POS")), "512");

  // Enabled=0 sets bit 1 in the mode 2, which gives 3, and the Enabled line disappears.
  Str back = Lines({"[BACKCLOTH]", "Enabled=0", "VPS_Form=WNDMODE=2"});
  ConvertBackclothSwitch(back, true);
  EXPECT_EQ(S(back), S(Lines({"[BACKCLOTH]", "VPS_Form=WNDMODE=3"})));
}

// The uninstaller texts of a very old file are replaced only by a default
// section that exists: an empty default text must not empty them.
TEST(OlderFormats, OldestFilesTakeTheDefaultUninstallerTexts) {
  const Str old = Lines({"[DEFAULT]", "VPS_Title=\"FNT=Arial\"FNTSZ=8", "[UNINSTALLCMD]",
                         "PAGE1=Own text", "[X]", "K=1"});
  // Works on a copy, because the second half of the test starts again from the same old text.
  Str t = old;
  ConvertOldSubKeySeparators(t, Str());
  EXPECT_EQ(S(t), S(Lines({"[DEFAULT]", "VPS_Title=\xF7\xF7" "FNT=Arial\xF7\xF7" "FNTSZ=8",
                           "[UNINSTALLCMD]", "PAGE1=Own text", "[X]", "K=1"})));
  // This default text has the section, so its PAGE1 must replace the file's own and PAGE2 must
  // arrive with it, while the section behind, X, stays intact.
  t = old;
  ConvertOldSubKeySeparators(t, Lines({"[GLOBAL]", "A=1", "[UNINSTALLCMD]", "PAGE1=Default",
                                       "PAGE2=Second"}));
  EXPECT_EQ(S(ReadIniKey(t, "UNINSTALLCMD", "PAGE1")), "Default");
  EXPECT_EQ(S(ReadIniKey(t, "UNINSTALLCMD", "PAGE2")), "Second");
  EXPECT_EQ(S(ReadIniKey(t, "X", "K")), "1");
}

TEST(OlderFormats, SettingsLeaveTheVariablesSections) {
  // DefaultLanguage stands in both sections to show which one wins. Own is not one of the moved
  // settings and must stay.
  Str g = Lines({"[VARIABLES]", "FileOut=c:\\a.exe", "DefaultLanguage=English", "Own=1",
                 "[FOLDERVARIABLES]", "DefaultLanguage=Italiano"});
  MoveOldSettings(g);
  EXPECT_EQ(S(ReadIniKey(g, Str(), "FileOut")), "c:\\a.exe");
  EXPECT_EQ(S(ReadIniKey(g, Str(), "DefaultLanguage")), "Italiano");
  // The search ended at FOLDERVARIABLES, so the second value is neither moved nor removed.
  EXPECT_EQ(S(ReadIniKey(g, "VARIABLES", "DefaultLanguage")), "English");
  EXPECT_TRUE(ReadIniKey(g, "VARIABLES", "FileOut").Empty());
  EXPECT_EQ(S(ReadIniKey(g, "VARIABLES", "Own")), "1");
}

TEST(OlderFormats, StandardFoldersFollowTheDefaultList) {
  // Builds a folder table from name and value pairs. An empty value makes a standard row as long
  // as only such rows stand before it.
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
  auto names = [](TMainStream_Info& t) {
    std::string r;
    for (int32_t i = 0; i < t.Stream->RowCount(); ++i)
      r += S(t.Stream->GetStringByName("Name", i)) + ";";
    return r;
  };
  auto defaults = table({{"@T", ""}, {"@W", ""}, {"@S", ""}});
  std::vector<std::string> removed;
  // Makes the removal callback for one table, which it holds by reference, so the table must
  // outlive the callback.
  auto remove = [&](TMainStream_Info& t) {
    return [&](int32_t Row) {
      // The name is read before the deletion, since afterwards the same index means another row.
      // Deleting here also takes the path where MergeStandardFolders must not delete a second
      // time.
      removed.push_back(S(t.Stream->GetStringByName("Name", Row)));
      t.Stream->DeleteRow(Row);
    };
  };
  auto same = table({{"@T", ""}, {"@W", ""}, {"@S", ""}, {"Mine", "C:\\x"}});
  EXPECT_EQ(MergeStandardFolders(*same, *defaults, remove(*same)), 3);
  EXPECT_EQ(names(*same), "@T;@W;@S;Mine;");

  // Starts with two standard rows. @W and @S are inserted at rows 2 and 3, in front of Mine, which
  // makes four; then @OLD goes and three remain.
  auto old = table({{"@OLD", ""}, {"@T", ""}, {"Mine", "C:\\x"}});
  EXPECT_EQ(MergeStandardFolders(*old, *defaults, remove(*old)), 3);
  EXPECT_EQ(names(*old), "@T;@W;@S;Mine;");
  EXPECT_EQ(removed, std::vector<std::string>{"@OLD"});

  // No default list: nothing to merge, nothing removed.
  auto none = table({});
  removed.clear();
  // @OLD would be removed under any default list without it. With an empty list it stays, and the
  // result is just the count of the two leading rows without a value.
  auto keep = table({{"@T", ""}, {"@OLD", ""}, {"Mine", "C:\\x"}});
  EXPECT_EQ(MergeStandardFolders(*keep, *none, remove(*keep)), 2);
  EXPECT_EQ(names(*keep), "@T;@OLD;Mine;");
  EXPECT_TRUE(removed.empty());
  // The tables are released explicitly while their owners still hold them; the pointers in the
  // list do not own anything.
  for (auto* t : {defaults.get(), same.get(), old.get(), none.get(), keep.get()}) FreeItemTable(*t);
}
