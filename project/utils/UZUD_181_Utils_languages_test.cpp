/*
 * Runs the language helpers against a catalogue of three languages and the global texts, which the
 * fixture sets up afresh for every test. The tests cover the lookups and labels, the removal of
 * one language from a mixed text, and the conversion of old OS lists from a table of cases. The
 * helpers read and write shared globals, so a case that depends on their content has to set or
 * clear it first.
 */
#include "project/utils/UZUD_181_Utils_languages.h"

#include <gtest/gtest.h>

#include <string>

#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/TextTestUtil.h"

namespace {

class Languages : public ::testing::Test {
protected:
  void SetUp() override {
    ResetProjectHost();
    CreateItemTable(Info_LangCatalogue, ColumnDef_Langs, nullptr, citNoModifiedMark);
    for (auto [name, code] : {std::pair{"English", "EN"}, {"Italiano", "IT"}, {"Deutsch", "DE"}}) {
      // Column 0 takes the name and column 1 the code, the layout the lookups rely on.
      int32_t row = Info_LangCatalogue.Stream->AddRecord(nullptr);
      Info_LangCatalogue.Stream->SetString(0, row, name);
      Info_LangCatalogue.Stream->SetString(1, row, code);
    }
    ClearStr(PrjGlobalText);
    ClearStr(PrjInfoText);
  }
  void TearDown() override {
    // The catalogue is a global, so without this its rows would outlive the test.
    FreeItemTable(Info_LangCatalogue);
    ClearStr(PrjGlobalText);
    ClearStr(PrjInfoText);
  }
};

} // namespace

TEST_F(Languages, NamesCodesAndLabelsComeFromTheCatalogue) {
  // The setting is in lower case: the code is found because names match in either case, while the
  // label and the list item repeat the setting as typed, not the catalogue's spelling.
  WriteProjectSetting("DefaultLanguage", "italiano");
  Str s;
  GetDefaultLanguageCode(s);
  EXPECT_EQ(S(s), "IT");
  GetDefaultLanguageLabel(s);
  EXPECT_EQ(S(s), "Default (italiano)");
  GetDefaultLanguageItem(s);
  EXPECT_EQ(S(s), "italiano\x02IT");
  GetLanguageNameByCode("de", s);
  EXPECT_EQ(S(s), "Deutsch");
  LanguageCodeByName("English", s);
  EXPECT_EQ(S(s), "EN");
  GetLanguageNameByCode("FR", s);
  EXPECT_TRUE(s.Empty());
  for (auto [code, want] : {std::pair{"", "None"}, {"__", "Default (English)"}, {"DE", "Deutsch"}}) {
    TestLanguageCaption(code, "None", "Default (English)", s);
    EXPECT_EQ(S(s), want) << code;
  }
  // The loop above left Deutsch in s, so this also shows that a failed lookup empties its output.
  WriteProjectSetting("DefaultLanguage", "Klingon");
  GetDefaultLanguageCode(s);
  EXPECT_TRUE(s.Empty());
}

TEST_F(Languages, RemovingALanguageTakesItsTextsAndFontsOnly) {
  Str t;
  WriteIniKey(t, "PAGE_INTR", "Title", "Welcome");
  WriteIniKey(t, "PAGE_INTR", "Title^IT", "Benvenuto");
  WriteIniKey(t, "PAGE_INTR", "Title^DE", "Willkommen");
  WriteIniKey(t, "GLOBAL", "FormTitle^IT", "Installazione");
  // A look with a font and a position: the removal takes FNT and leaves POS=3, so this key
  // outlives its language's texts.
  WriteIniKey(t, "DEFAULT", "VPS_Title^IT", "FNT=Arial\x04POS=3");
  WriteIniKey(t, "UNINSTALLCMD", "PAGE1^IT", "Rimuovi");
  RemoveLanguageTexts(t, "IT");
  EXPECT_EQ(S(ReadIniKey(t, "PAGE_INTR", "Title")), "Welcome");
  EXPECT_EQ(S(ReadIniKey(t, "PAGE_INTR", "Title^DE")), "Willkommen");
  EXPECT_TRUE(ReadIniKey(t, "PAGE_INTR", "Title^IT").Empty());
  EXPECT_TRUE(ReadIniKey(t, "GLOBAL", "FormTitle^IT").Empty());
  EXPECT_TRUE(ReadIniKey(t, "UNINSTALLCMD", "PAGE1^IT").Empty());
  EXPECT_EQ(S(ReadIniKey(t, "DEFAULT", "VPS_Title^IT")), "POS=3");

}

TEST_F(Languages, OlderOSListsBecomeTags) {
  // A null argument leaves the sub-key out, which is not the same as 0: without Maj the platform
  // has no version, while Maj 0 stands for no limit.
  auto entry = [](const char* Platform, const char* Maj, const char* Min) {
    std::string e;
    auto add = [&](const char* k, const char* v) {
      if (!v) return;
      if (!e.empty()) e += '\x04';
      e += std::string(k) + "=" + v;
    };
    add("Platform", Platform);
    add("Maj", Maj);
    add("Min", Min);
    return e;
  };
  // The code of the entry with Platform 1, Maj 4 and Min 10: 655360 + 1024 + 1 = 656385.
  Str win98 = OSVersionToTag(10 * 65536 + 4 * 256 + 1);
  struct Case {
    std::string List;
    std::string Want;
  } cases[] = {
      {"", ""},
      {entry("2", "4", "0"), "*NT351"},
      {entry("2", "5", "0"), "*NT351,*NT4"},
      {entry("2", "5", "1"), "*NT351,*NT4,*2000"},
      {entry("1", "4", "10") + "\r\n" + entry("2", "4", "0"), S(win98) + ",*NT351"},
      {entry("1", "4", "10"), S(win98)},
      {entry("1", nullptr, nullptr), ""},
      {entry("1", nullptr, nullptr) + "\r\n" + entry("2", "0", "0"), "*>=NT351"},
      {entry("1", "4", "10") + "\r\n" + entry("2", "0", "0"), S(win98) + ",*>=NT351"},
      {entry("1", "0", "0"), ">=NT351"},
      {entry("2", nullptr, nullptr), ""},
      {entry("1", "4", "10") + "\r\n" + entry(nullptr, "4", "0"), "*>=95"},
  };
  for (const Case& c : cases) {
    // The conversion writes its result over the list it read, so each case starts from an empty
    // text.
    ClearStr(PrjInfoText);
    WriteIniKeyEncoded(PrjInfoText, "GLOBAL", "OSVersions", Str(std::string_view(c.List)));
    ConvertOSVersions();
    EXPECT_EQ(S(ReadIniKey(PrjInfoText, "GLOBAL", "OSVersions")), c.Want) << c.List;
  }
}
