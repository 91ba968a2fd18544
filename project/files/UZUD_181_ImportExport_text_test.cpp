// Exported texts: which languages a text holds, the export of chosen
// languages and the import into another project (languages, delimiters,
// product variables, notes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/TextTestUtil.h"

namespace {

// Runs the language listing, the export and the import on small INI texts and reads single keys
// back to check them. A fixture fills the language catalogue and the global project texts, and
// replaces the host's dialogs with functions that answer at once. Cases override one answer where
// they need another user. Most state is global, so set-up and tear-down reset the hosts, and loops
// renew what a former round changed.
Str Key(const Str& Text, const char* Section, const char* Key) {
  return ReadIniKey(Text, Str(Section), Str(Key));
}

// A project in English (neutral) and Italian, with a catalogue that also
// knows German.
struct TextExchangeTest : ::testing::Test {
  // Texts of the warnings shown, without their captions, in the order they came.
  std::vector<std::string> Warnings;
  // The order matters: the hosts are reset before handlers are installed, and the tables are
  // created before the catalogue among them is filled.
  void SetUp() override {
    ResetProjectHost();
    ResetImportExportHost();
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    Info_LangCatalogue.Stream->Clear();
    // Field 0 is the name and field 1 the code. A code outside these three, such as "xx", counts
    // as missing.
    for (auto [name, code] : {std::pair{"English", "en"}, {"Italiano", "it"}, {"Deutsch", "de"}}) {
      int32_t row = Info_LangCatalogue.Stream->AppendRecord(nullptr);
      Info_LangCatalogue.Stream->SetString(0, row, Str(name));
      Info_LangCatalogue.Stream->SetString(1, row, Str(code));
    }
    // Makes "en" the project's default code, so imported English texts end up without a suffix.
    PrjGlobalText = Str("DefaultLanguage=English\r\n");
    // The look's literal is split after \x04 because a hexadecimal escape takes in the hexadecimal
    // digits that follow it, and F is one.
    PrjInfoText = Str(
        "[DEFAULT]\r\nTitle=Welcome \xAB@PRODUCT\xBB\r\nTitle^it=Benvenuto\r\n"
        "VPS_Text^it=FNT=Arial\x04" "FNTCHSET=238\r\n"
        "[PAGE_INST]\r\nTextMemo=Ready\r\nTextMemo^it=Pronto\r\n"
        "[DLG_EXIT]\r\nText=Quit?\r\n");
    // The handler holds the fixture's address, so TearDown must reset the host before the fixture
    // is gone.
    ProjectHost.MsgWarning = [this](const Str&, const Str& Text) {
      Warnings.push_back(S(Text));
    };
    AnswerAsUser();
    TextNotes = Str();
  }
  // What the user answers unless a case says otherwise: every language
  // offered, the marked one of a single choice, the introduction read,
  // "Replace all" as the import mode and Yes.
  void AnswerAsUser() {
    ImportExportHost.SelectLanguages = [](const Str&, const Str&, const Str& Items, Str& Selected) {
      Selected = Items;
      return true;
    };
    ImportExportHost.SelectOneLanguage = [](const Str&, const Str&, const Str& Marked, Str& Item) {
      Item = Marked;
      return !Marked.Empty();
    };
    ImportExportHost.ShowIntroMessage = [](const Str&, int32_t& Mode) {
      Mode = 0;
      return true;
    };
    // 6 contains both the copy-empty and the overwrite flag, which the import needs before it
    // takes the notes over.
    ImportExportHost.AskTextImportMode = [](int32_t, int32_t& Mode) {
      Mode = 6;
      return true;
    };
    ImportExportHost.MsgAskYesNo = [](const Str&, const Str&) { return true; };
  }
  void TearDown() override {
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetImportExportHost();
    ResetProjectHost();
  }
  // The user picks these languages (by code, "" for the neutral texts).
  void Choose(std::vector<std::string> Codes) {
    // Codes is captured by value, as the handler runs long after Choose has returned. It parses
    // the offered lines and answers in the same format and order; codes not on offer are ignored,
    // and an empty list selects nothing.
    ImportExportHost.SelectLanguages = [Codes](const Str&, const Str&, const Str& Items,
                                               Str& Selected) {
      std::vector<TTextLanguage> all, chosen;
      LanguageItemsFromText(Items, all);
      for (const TTextLanguage& l : all)
        for (const std::string& c : Codes)
          if (S(l.Code) == c) chosen.push_back(l);
      LanguageItemsToText(chosen, Selected);
      return true;
    };
  }
  // An empty project of the same languages to import into.
  void NewProject() {
    // Only the installer texts and warnings are cleared. The default language stays English, and
    // TextNotes keeps its value, so a case that checks the notes sets them itself.
    PrjInfoText = Str();
    Warnings.clear();
  }
};

} // namespace

TEST_F(TextExchangeTest, LanguagesOfAText) {
  std::vector<TTextLanguage> list;
  std::vector<Str> missing;
  // K and L^__ fall together into one neutral item, and N^IT repeats "it", so six keys give two
  // languages and one missing code. Title^fr would be a second missing code if GLOBAL were walked.
  GetTextLanguages(Str("[GLOBAL]\r\nTitle^fr=x\r\n[A]\r\nK^it=1\r\nK=2\r\nL^__=3\r\nM^xx=4\r\n"
                       "N^IT=5\r\n"),
                   Str("Default (English)"), 0, list, &missing);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(S(list[0].Name), "Italiano");
  EXPECT_EQ(S(list[0].Code), "it");
  EXPECT_EQ(S(list[1].Name), "Default (English)");
  EXPECT_TRUE(list[1].Code.Empty());
  // GLOBAL is no language; an unknown code is listed apart.
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(S(missing[0]), "xx");
  Str name;
  EXPECT_TRUE(FindNeutralLanguageItem(list, name));
  EXPECT_EQ(S(name), "Default (English)");
  Str text;
  LanguageItemsToText(list, text);
  EXPECT_EQ(S(text), "Italiano\x02it\r\nDefault (English)\x02");
}

TEST_F(TextExchangeTest, ExportOfChosenLanguages) {
  // Codes to choose, then whether neutral and Italian texts must appear. The list {""} picks the
  // neutral texts, unlike the empty list further down, which picks nothing.
  const struct {
    std::vector<std::string> Codes;
    bool Neutral, Italian;
  } cases[] = {{{"", "it"}, true, true}, {{"it"}, false, true}, {{""}, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Codes.size());
    Choose(c.Codes);
    Str t;
    ASSERT_TRUE(ExportProjectText(t));
    EXPECT_EQ(S(Key(t, "GLOBAL", "PrjTag")), "ZUD01Prj");
    EXPECT_EQ(S(Key(t, "GLOBAL", "PrjTagNum")), "260");
    // The default language is named only with the neutral texts.
    EXPECT_EQ(S(Key(t, "GLOBAL", "DefaultLanguage")), c.Neutral ? "English" : "");
    EXPECT_EQ(S(Key(t, "DEFAULT", "Title")), c.Neutral ? "Welcome \xAB@PRODUCT\xBB" : "");
    EXPECT_EQ(S(Key(t, "DEFAULT", "Title^it")), c.Italian ? "Benvenuto" : "");
    // The value comes from FNTCHSET in the Italian look of the project, not from a setting of its
    // own.
    EXPECT_EQ(S(Key(t, "GLOBAL", "TxtChSet^it")), c.Italian ? "238" : "");
    // The summary travels in SUMMARY, not in the page.
    EXPECT_EQ(S(Key(t, "SUMMARY", "Text")), c.Neutral ? "Ready" : "");
    EXPECT_EQ(S(Key(t, "SUMMARY", "Text^it")), c.Italian ? "Pronto" : "");
    EXPECT_TRUE(Key(t, "PAGE_INST", "TextMemo").Empty());
  }
  // Nothing chosen: a warning and no text; cancelled: no text.
  Choose({});
  Str t;
  EXPECT_FALSE(ExportProjectText(t));
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0], "You have not selected any language to export!|n The export procedure is "
                         "closed.");
  // A handler that returns false stands for Cancel.
  ImportExportHost.SelectLanguages = [](const Str&, const Str&, const Str&, Str&) { return false; };
  EXPECT_FALSE(ExportProjectText(t));
  EXPECT_TRUE(t.Empty());
}

TEST_F(TextExchangeTest, ExportedTextImportsIntoAnotherProject) {
  Str t;
  ASSERT_TRUE(ExportProjectText(t));
  // The export itself writes no notes, so they are added here; the null thumbnail leaves that key
  // out.
  WriteTextNotes(t, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), Str("translated"), nullptr);
  NewProject();
  // An old text to be overwritten and a German one that the imported file does not have and that
  // must survive.
  PrjInfoText = Str("[DLG_EXIT]\r\nText=Old\r\n[PAGE_INST]\r\nTextMemo^de=Bereit\r\n");
  // The neutral texts pass through "en", because the file names English as its default, and return
  // to neutral keys because the project's default is English too.
  ASSERT_TRUE(ImportProjectText(t, itgAll, true));
  EXPECT_EQ(S(Key(PrjInfoText, "DEFAULT", "Title")), "Welcome \xAB@PRODUCT\xBB");
  EXPECT_EQ(S(Key(PrjInfoText, "DEFAULT", "Title^it")), "Benvenuto");
  EXPECT_EQ(S(Key(PrjInfoText, "DLG_EXIT", "Text")), "Quit?");
  // The summary is the page's memo again; other languages stay.
  EXPECT_EQ(S(Key(PrjInfoText, "PAGE_INST", "TextMemo")), "Ready");
  EXPECT_EQ(S(Key(PrjInfoText, "PAGE_INST", "TextMemo^it")), "Pronto");
  EXPECT_EQ(S(Key(PrjInfoText, "PAGE_INST", "TextMemo^de")), "Bereit");
  EXPECT_TRUE(Key(PrjInfoText, "SUMMARY", "Text").Empty());
  // The character set the text names for Italian.
  EXPECT_NE(S(Key(PrjInfoText, "DEFAULT", "VPS_Text^it")).find("FNTCHSET=238"), std::string::npos);
  EXPECT_TRUE(Warnings.empty());
  // Every language with "replace all": the notes come along.
  EXPECT_EQ(S(TextNotes), "translated");
  // Neutral and Italian. German is in the project but was not imported, so it has no row.
  EXPECT_EQ(TextLangsTable().RecordCount(), 2);
}

TEST_F(TextExchangeTest, NotesOnlyWhenEveryLanguageIsReplaced) {
  Str t;
  ASSERT_TRUE(ExportProjectText(t));
  WriteTextNotes(t, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), Str("translated"), nullptr);
  // Mode 4 lacks one of the two replace flags. In the last case the mode question is not reached,
  // since English is not selected, and the notes stay because one language of two was chosen.
  const struct {
    std::vector<std::string> Codes;
    int32_t DialogMode;
    bool Notes;
  } cases[] = {{{"", "it"}, 6, true}, {{"", "it"}, 4, false}, {{"it"}, 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.DialogMode);
    NewProject();
    // Set again in each round; otherwise the notes imported by the first case would still be there
    // in the second.
    TextNotes = Str("mine");
    Choose(c.Codes);
    int32_t mode = c.DialogMode;
    ImportExportHost.AskTextImportMode = [mode](int32_t, int32_t& M) {
      M = mode;
      return true;
    };
    ASSERT_TRUE(ImportProjectText(t, itgAll, true));
    EXPECT_EQ(S(TextNotes), c.Notes ? "translated" : "mine");
  }
}

TEST_F(TextExchangeTest, DelimitersAndProductVariablesOfImportedTexts) {
  // Absent delimiters count as the default ones. With < and > only a complete pair is changed, so
  // "<x" stays. A foreign tag also renames product variables, by whole name: @PRODUCTX is left
  // alone.
  const struct {
    const char* Name;
    const char* Global;
    const char* Title;
    const char* Expect;
    bool Warned;
  } cases[] = {
      {"own, default delimiters", "PrjTag=ZUD01Prj\r\n", "\xAB@PRODUCT\xBB \xAB@OLDPRD\xBB",
       "\xAB@PRODUCT\xBB \xAB@OLDPRD\xBB", false},
      {"own, same delimiters named", "PrjTag=ZUD01Prj\r\nVarO=\xAB\r\nVarC=\xBB\r\n", "\xAB@PRODUCT\xBB",
       "\xAB@PRODUCT\xBB", false},
      {"own, other delimiters", "PrjTag=ZUD01Prj\r\nVarO=<\r\nVarC=>\r\n", "<.EF.@PRODUCT> <x",
       "\xAB.EF.@PRODUCT\xBB <x", true},
      {"sibling", "PrjTag=VX20Prj\r\n", "\xAB@PRODUCT\xBB \xAB@OLDPRD\xBB \xAB@PRODUCTX\xBB",
       "\xAB@PRODUCTCAPTION\xBB \xAB@OLDPRDCPTN\xBB \xAB@PRODUCTX\xBB", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    NewProject();
    // With Italian as the sole language the import asks neither for the language of neutral texts
    // nor for the replace mode.
    Str t = Str("[GLOBAL]\r\n") + Str(c.Global) + Str("[DEFAULT]\r\nTitle^it=") + Str(c.Title) +
            Str("\r\n");
    ASSERT_TRUE(ImportProjectText(t, itgAll, true));
    EXPECT_EQ(S(Key(PrjInfoText, "DEFAULT", "Title^it")), c.Expect);
    EXPECT_EQ(!Warnings.empty(), c.Warned);
  }
}

TEST_F(TextExchangeTest, NeutralTextsWithoutANamedLanguage) {
  // The text does not say what language its neutral texts are: the user
  // names it (German here), or cancels.
  Str t("[GLOBAL]\r\nPrjTag=ZUD01Prj\r\n[DEFAULT]\r\nTitle=Willkommen\r\n");
  // Captured by reference, so the message can be checked after the import has returned.
  Str asked;
  ImportExportHost.SelectOneLanguage = [&](const Str&, const Str& Message, const Str& Marked,
                                           Str& Item) {
    asked = Message;
    // The project's default language is offered as the marked choice. These literals are split
    // because e and d would be read as part of the hexadecimal escape.
    EXPECT_EQ(S(Marked), "English\x02" "en");
    Item = Str("Deutsch\x02" "de");
    return true;
  };
  ASSERT_TRUE(ImportProjectText(t, itgAll, true));
  // The label has empty brackets because the text names no default language.
  EXPECT_NE(S(asked).find("You have selected the text 'Default ()'"), std::string::npos);
  // German is not the project's default, so the text gets a suffix and the project's own neutral
  // title is untouched.
  EXPECT_EQ(S(Key(PrjInfoText, "DEFAULT", "Title^de")), "Willkommen");
  EXPECT_EQ(S(Key(PrjInfoText, "DEFAULT", "Title")), "Welcome \xAB@PRODUCT\xBB");

  // The import works on a copy, so t still has its neutral title and the second call has to ask
  // again.
  std::string before = S(PrjInfoText);
  ImportExportHost.SelectOneLanguage = [](const Str&, const Str&, const Str&, Str&) {
    return false;
  };
  EXPECT_FALSE(ImportProjectText(t, itgAll, true));
  EXPECT_EQ(Warnings.back(), "The text import operation has been cancelled.");
  EXPECT_EQ(S(PrjInfoText), before);
}

TEST_F(TextExchangeTest, RefusalsLeaveTheProjectAlone) {
  Str t;
  ASSERT_TRUE(ExportProjectText(t));
  // Compared once at the end, so a change made by one of the refused imports in between would
  // show.
  std::string before = S(PrjInfoText);
  // Not interactive with the default language among the languages: stops.
  EXPECT_FALSE(ImportProjectText(t, itgAll, false));
  // The introduction declined, the mode dialog cancelled, no languages.
  ImportExportHost.ShowIntroMessage = [](const Str&, int32_t&) { return false; };
  EXPECT_FALSE(ImportProjectText(t, itgAll, true));
  // Restores the willing answers, so that the next refusal comes from the one handler replaced
  // after it.
  AnswerAsUser();
  ImportExportHost.AskTextImportMode = [](int32_t, int32_t&) { return false; };
  EXPECT_FALSE(ImportProjectText(t, itgAll, true));
  AnswerAsUser();
  // A text with nothing but GLOBAL has no languages, so it ends in a warning before a selection is
  // offered.
  EXPECT_FALSE(ImportProjectText(Str("[GLOBAL]\r\nPrjTag=ZUD01Prj\r\n"), itgAll, true));
  EXPECT_EQ(Warnings.back(), "The loaded text has no languages defined.");
  EXPECT_EQ(S(PrjInfoText), before);
}
