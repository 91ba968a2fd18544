#include "project/utils/UZUD_181_Utils_infotexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/TextTestUtil.h"

namespace {

// The path is built by joining adjacent string literals, so ZUD_SOURCE_DIR must be a macro that
// expands to a quoted literal, not a variable.
Str ReadDefaultFile() {
  return ReadWholeFile(ZUD_SOURCE_DIR "/data/Init/Default.ifn");
}

class InfoTexts : public ::testing::Test {
protected:
  // The reset comes first so that the callback is set on a fresh host. The lambda captures this
  // and reads answer at the time of the call, so a test can change the reply between walks.
  // Because it points into the fixture, the host is reset again in TearDown while the object still
  // exists.
  void SetUp() override {
    ResetProjectHost();
    ProjectHost.AskExportRtfMode = [this] {
      ++questions;
      return answer;
    };
  }
  void TearDown() override { ResetProjectHost(); }
  // Counts the calls of the host's question. It runs on through a whole test body, so a test that
  // loops over cases must set it back to zero itself.
  int questions = 0;
  int32_t answer = rtfConvert;
};

struct TKeyValue {
  const char* Section;
  const char* Key;
  const char* Value; // nullptr: the key must be missing
};

// Writes the keys in list order through the encoding writer, so values with line breaks or rich
// text can be given as they are. Callers give a real value for each key; nullptr has a meaning in
// Expect only.
void Fill(Str& Text, std::initializer_list<TKeyValue> Keys) {
  for (const TKeyValue& k : Keys) WriteIniKeyEncoded(Text, k.Section, k.Key, k.Value);
}

// A nullptr value is compared as "", so a key that is present but empty passes as missing too. The
// check does not stop at the first mismatch, and What names the case in the failure message.
void Expect(const Str& Text, const std::vector<TKeyValue>& Keys, const char* What) {
  for (const TKeyValue& k : Keys)
    EXPECT_EQ(S(ReadIniKey(Text, k.Section, k.Key)), k.Value ? k.Value : "")
        << What << " [" << k.Section << "] " << k.Key;
}

} // namespace

// ======================================================================
// Group copies
// ======================================================================

TEST_F(InfoTexts, GroupCopiesFollowTheFlagWord) {
  // One key of each group in the source; the target has a value where the
  // source has one (PAGE_INTR Title) and where it has none (Title2, the
  // dialog text).
  auto source = [] {
    // Built anew for each case, because the move case takes keys out of the source and would
    // otherwise spoil the cases after it.
    Str s;
    Fill(s, {{"PAGE_INTR", "Title", "S-title"},
             {"PAGE_INTR", "Text", "S-body"},
             {"PAGE_LNKO", "CPTN\x14\xA7LINKS", "S-links"},
             {"PAGE_PRGR", "Bar", "S-bar"},
             {"PAGE_PRGR", "TextFile", "S-file"},
             {"DEFAULT", "ImgTxt", "S-banner"},
             {"DEFAULT", "BtnNext", "S-next"},
             {"BACKCLOTH", "Text2", "S-back"},
             {"SUMMARY", "Text", "S-summary"},
             {"DLG_DOWNLOAD", "TextConnect", "S-connect"},
             {"DLG_EXIT", "Title", "S-exit"},
             {"DIALOGS", "DlgBtnOk", "S-ok"},
             {"UNINSTALLCMD", "PAGE1", "S-un"},
             {"GLOBAL", "Other", "S-other"}});
    return s;
  };
  auto target = [] {
    Str t;
    Fill(t, {{"PAGE_INTR", "Title", "T-title"},
             {"PAGE_INTR", "Title2", "T-footer"},
             {"DLG_EXIT", "Text", "T-exit"}});
    return t;
  };
  // The source keys for which the target has no value, so each full copy must bring them over
  // whatever its other flags are. GLOBAL Other belongs to no group and must stay out of the
  // target.
  const std::vector<TKeyValue> allCopied = {
      {"PAGE_INTR", "Text", "S-body"},
      {"PAGE_LNKO", "CPTN\x14\xA7LINKS", "S-links"},
      {"PAGE_PRGR", "Bar", "S-bar"},
      {"PAGE_PRGR", "TextFile", "S-file"},
      {"DEFAULT", "ImgTxt", "S-banner"},
      {"DEFAULT", "BtnNext", "S-next"},
      {"BACKCLOTH", "Text2", "S-back"},
      {"SUMMARY", "Text", "S-summary"},
      {"DLG_DOWNLOAD", "TextConnect", "S-connect"},
      {"DLG_EXIT", "Title", "S-exit"},
      {"DIALOGS", "DlgBtnOk", "S-ok"},
      {"UNINSTALLCMD", "PAGE1", "S-un"},
      {"GLOBAL", "Other", nullptr},
  };
  // Target lists what the flags change in the target, Source what must be left in the source. The
  // source has no Title2, which tells the empty-value cases apart: 0xFF0002 leaves the target's
  // "T-footer" alone, while 0xFF0006 adds the overwrite bit and removes it. In the move case
  // PAGE_INTR Title leaves the source even though the target keeps its own "T-title".
  struct Case {
    const char* Name;
    uint32_t Flags;
    std::vector<TKeyValue> Target;
    std::vector<TKeyValue> Source;
  } cases[] = {
      {"fill empty keys only",
       0xFF0000,
       {{"PAGE_INTR", "Title", "T-title"},
        {"PAGE_INTR", "Title2", "T-footer"},
        {"DLG_EXIT", "Text", "T-exit"}},
       {{"PAGE_INTR", "Title", "S-title"}, {"DLG_EXIT", "Title", "S-exit"}}},
      {"empty values without overwrite",
       0xFF0002,
       {{"PAGE_INTR", "Title", "T-title"},
        {"PAGE_INTR", "Title2", "T-footer"},
        {"DLG_EXIT", "Text", "T-exit"}},
       {}},
      {"empty values with overwrite",
       0xFF0006,
       {{"PAGE_INTR", "Title", "S-title"},
        {"PAGE_INTR", "Title2", nullptr},
        {"DLG_EXIT", "Text", nullptr}},
       {{"PAGE_INTR", "Title", "S-title"}}},
      {"move",
       0xFF0001,
       {{"PAGE_INTR", "Title", "T-title"}, {"PAGE_INTR", "Title2", "T-footer"}},
       {{"PAGE_INTR", "Title", nullptr},
        {"DLG_EXIT", "Title", nullptr},
        {"GLOBAL", "Other", "S-other"}}},
      {"visual texts only",
       0x10FF0000,
       {{"PAGE_LNKO", "CPTN\x14\xA7LINKS", "S-links"},
        {"PAGE_PRGR", "Bar", "S-bar"},
        {"DEFAULT", "ImgTxt", "S-banner"},
        {"BACKCLOTH", "Text2", "S-back"},
        {"PAGE_INTR", "Text", nullptr},
        {"PAGE_PRGR", "TextFile", nullptr},
        {"DEFAULT", "BtnNext", nullptr},
        {"SUMMARY", "Text", nullptr},
        {"DLG_DOWNLOAD", "TextConnect", nullptr},
        {"DLG_EXIT", "Title", nullptr},
        {"DIALOGS", "DlgBtnOk", nullptr},
        {"UNINSTALLCMD", "PAGE1", nullptr}},
       {}},
      {"one group",
       0x80000,
       {{"DIALOGS", "DlgBtnOk", "S-ok"},
        {"DLG_EXIT", "Title", nullptr},
        {"PAGE_INTR", "Text", nullptr}},
       {}},
  };
  for (const Case& c : cases) {
    Str s = source(), t = target();
    ExtractInfoTextGroups(s, t, Str(), Str(), c.Flags);
    // These two cases copy just part of the keys, so allCopied would fail for them. Their own
    // lists name the keys that must arrive as well as those that must not.
    if (c.Flags & itfVisualOnly || c.Flags == 0x80000)
      Expect(t, c.Target, c.Name);
    else {
      Expect(t, allCopied, c.Name);
      Expect(t, c.Target, c.Name);
    }
    Expect(s, c.Source, c.Name);
  }
  // The walks above handle plain texts only, so the host must not have been asked about rich text.
  EXPECT_EQ(questions, 0);
}

// A walk passes over the sections neither text has; a section only one of
// them has is still walked key by key, whichever side has it.
TEST_F(InfoTexts, SectionsEitherTextHasAreWalked) {
  Str s, t;
  Fill(s, {{"PAGE_INTR", "Title", "S-title"}, {"DLG_EXIT", "Title^IT", "Uscita"}});
  // The literal is split because a hex escape takes in each hex digit that follows it. Written in
  // one piece, "\x04FNTSZ" would be read as \x04F, the letter O, followed by "NTSZ". The same
  // split is needed before Btn, DSKTP and FGCLR, but not before LINKS or POS.
  Fill(t, {{"DLG_URLERROR", "Text", "T-error"},
           {"DEFAULT", "VPS_Text",
            "FNT=Arial\x04"
            "FNTSZ=9"}});
  // Copy-empty with overwrite: an empty source value removes the target's.
  ExtractInfoTextGroups(s, t, "", "", itgAll | itfCopyEmpty | itfOverwrite);
  Expect(t, {{"PAGE_INTR", "Title", "S-title"}, {"DLG_URLERROR", "Text", nullptr}}, "groups");
  CopyFontLooks(s, t, "", "", itfCopyEmpty);
  Expect(t, {{"DEFAULT", "VPS_Text", nullptr}}, "looks");
  // A language moved inside one text: the section of the moved key only.
  RemoveLanguageTexts(s, "it");
  // The code is passed as "it" while the key ends in "^IT", so the removal has to match codes
  // without regard to case. The neutral Title must survive it.
  Expect(s, {{"DLG_EXIT", "Title^IT", nullptr}, {"PAGE_INTR", "Title", "S-title"}}, "removal");
}

TEST_F(InfoTexts, RichTextQuestionIsAskedOncePerWalk) {
  const char* rtf1 = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 First\\par line}";
  const char* rtf2 = "{\\rtf1\\ansi Second}";
  // One row for each reply to the question. Conversion turns \par into a CR LF, so rtf1 becomes
  // "First\r\nline"; keeping carries the markup over unchanged; skipping writes nothing and leaves
  // the source key in place although the walk is a move.
  struct Case {
    int32_t Answer;
    const char* Title; // in the target afterwards
    // Despite its name, this is the value expected for the Title of PAGE_READ, the second rich
    // text of the walk.
    const char* Text;
    bool KeptInSource;
  } cases[] = {
      {rtfConvert, "First\r\nline", "Second", false},
      {rtfKeep, rtf1, rtf2, false},
      {rtfSkip, nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    // The fixture lives for the whole test, so the count has to start again for each reply;
    // otherwise the second case would see 2.
    questions = 0;
    answer = c.Answer;
    Str s, t;
    Fill(s, {{"PAGE_INTR", "Title", rtf1},
             {"PAGE_READ", "Title", rtf2},
             {"PAGE_CPYR", "Title", "plain"}});
    // The source language is empty and the target language is IT, so the neutral "Title" arrives
    // as "Title^IT". Two of the three titles are rich text, which shows that the first reply also
    // serves the second one.
    ExtractInfoTextGroups(s, t, Str(), "IT", itgPages | itfAskRtf | itfMove);
    EXPECT_EQ(questions, 1) << c.Answer;
    EXPECT_EQ(S(ReadIniKey(t, "PAGE_INTR", "Title^IT")), c.Title ? c.Title : "") << c.Answer;
    EXPECT_EQ(S(ReadIniKey(t, "PAGE_READ", "Title^IT")), c.Text ? c.Text : "") << c.Answer;
    EXPECT_EQ(S(ReadIniKey(t, "PAGE_CPYR", "Title^IT")), "plain");
    EXPECT_EQ(ReadIniKey(s, "PAGE_INTR", "Title").Empty(), !c.KeptInSource) << c.Answer;
    EXPECT_EQ(ReadIniKey(s, "PAGE_READ", "Title").Empty(), !c.KeptInSource) << c.Answer;
    // A plain text is moved whatever the reply was, since the reply governs rich texts only.
    EXPECT_TRUE(ReadIniKey(s, "PAGE_CPYR", "Title").Empty());
  }
}

TEST_F(InfoTexts, SwapMainLanguageExchangesTheNeutralTextsAndFontLooks) {
  Str t;
  Fill(t, {{"PAGE_INTR", "Title", "Welcome"},
           {"PAGE_INTR", "Title^IT", "Benvenuto"},
           {"PAGE_INTR", "Text", "Body"},
           {"PAGE_INTR", "Text^EN", "Older English body"},
           {"GLOBAL", "FormTitle", "Setup"},
           {"GLOBAL", "FormTitle^IT", "Installazione"},
           {"DEFAULT", "VPS_Title",
            "FNT=Tahoma\x04"
            "FNTSZ=10\x04POS=3"},
           {"DEFAULT", "VPS_Title^IT",
            "FNT=Arial\x04"
            "FGCLR=255"},
           {"DEFAULT", "VPS_Text^IT", "POS=7"}});
  // The neutral texts go to EN first and the IT texts then become neutral; the other way round,
  // the Italian text would end up under EN. For VPS_Title the old neutral look hands FNT and FNTSZ
  // to EN but not POS. The Italian look then brings Arial and FGCLR=255, while FNTSZ=10 stays
  // because IT has no size of its own.
  SwapMainLanguage(t, "EN", "IT");
  Expect(t,
         {{"PAGE_INTR", "Title", "Benvenuto"},
          {"PAGE_INTR", "Title^EN", "Welcome"},
          {"PAGE_INTR", "Title^IT", nullptr},
          // An English text that existed already is kept; the neutral one
          // is gone, and nothing came from IT.
          {"PAGE_INTR", "Text^EN", "Older English body"},
          {"PAGE_INTR", "Text", nullptr},
          {"GLOBAL", "FormTitle", "Installazione"},
          {"GLOBAL", "FormTitle^EN", "Setup"},
          // Font sub-keys are copied, the neutral layout stays.
          {"DEFAULT", "VPS_Title^EN",
           "FNT=Tahoma\x04"
           "FNTSZ=10"},
          {"DEFAULT", "VPS_Title^IT", nullptr},
          {"DEFAULT", "VPS_Title",
           "FNT=Arial\x04"
           "FNTSZ=10\x04POS=3\x04"
           "FGCLR=255"},
          // A language look without a font does not reach the neutral one.
          {"DEFAULT", "VPS_Text^IT", "POS=7"},
          {"DEFAULT", "VPS_Text", nullptr}},
         "swap");
}

// A row whose text lives in the project texts shows its neutral text again
// once a language swap made another language's text the neutral one; a
// row without a text id keeps its own text.
TEST_F(InfoTexts, SwappedTextsReachTheRowsTextFields) {
  // The tables and PrjInfoText are global, so the test starts from new tables and an empty text
  // and clears both at its end. The checks in between do not abort the test, so the clean-up is
  // reached even when one of them fails.
  CreateProjectItemTables(nullptr);
  PrjInfoText = Str();
  TMFldStream& regs = *Info_Regs.Stream;
  const int32_t linked = regs.AppendRecord(nullptr), own = regs.AppendRecord(nullptr);
  const Str data("@FLD@RegValData");
  // Both calls address the same row: the first stores the neutral text, the second its Italian
  // form. Both texts live in PrjInfoText, which is why a swap there is enough to change what the
  // row shows.
  SetRowLinkedText(Info_Regs, 3, linked, Str("Value"), Str());
  SetRowLinkedText(Info_Regs, 3, linked, Str("Valore"), Str("IT"));
  regs.SetStringByName(data, own, Str("Own"));
  EXPECT_EQ(S(regs.GetStringByName(data, linked)), "Value");
  SwapMainLanguage(PrjInfoText, Str("EN"), Str("IT"));
  // Nothing was written to the row since the last read; the new value comes from looking the text
  // up again at read time.
  EXPECT_EQ(S(regs.GetStringByName(data, linked)), "Valore");
  EXPECT_EQ(S(regs.GetStringByName(data, own)), "Own");
  FreeProjectItemTables();
  PrjInfoText = Str();
}

TEST_F(InfoTexts, SwapInRowChangesTheRowsOwnStrings) {
  // A row's own strings: the default-language change swaps them row by row.
  Str cell;
  Fill(cell, {{"DLG_URLERROR", "Text", "Failed"}, {"DLG_URLERROR", "Text^DE", "Fehler"}});
  SwapMainLanguageInRow(cell, "EN", "DE");
  Expect(cell, {{"DLG_URLERROR", "Text", "Fehler"}, {"DLG_URLERROR", "Text^EN", "Failed"}}, "row");
  // An empty cell must stay empty, so the swap may not leave a section header or a blank line in
  // it.
  Str empty;
  SwapMainLanguageInRow(empty, "EN", "DE");
  EXPECT_TRUE(empty.Empty());
}

TEST_F(InfoTexts, ForEachInfoKeySplitsTheLanguage) {
  // Covers the awkward lines: a key before any section, a continuation line that starts with a
  // quote and belongs to the value of K^IT, and a last line without a line break. Four keys are
  // reported; the continuation line is not one of them, and the \x14 stays part of its key.
  Str t = "Top=1\r\n[A]\r\nK=1\r\nK^IT=2\r\n\"more\r\n[B]\r\nCPTN\x14X^DE=3";
  std::vector<std::string> got;
  // The callback has no captures and gets the result list through User, which it must cast back to
  // the type passed in below.
  ForEachInfoKey(
      t,
      [](const Str& Section, const Str& Key, const Str& Code, void* User) {
        static_cast<std::vector<std::string>*>(User)->push_back(S(Section) + "|" + S(Key) + "|" +
                                                                S(Code));
      },
      &got);
  EXPECT_EQ(got, (std::vector<std::string>{"|Top|", "A|K|", "A|K|IT", "B|CPTN\x14X|DE"}));
  // A null callback must be accepted and simply report nothing.
  ForEachInfoKey(t, nullptr, nullptr);
}

// ======================================================================
// Required texts
// ======================================================================

TEST_F(InfoTexts, RequiredTextsAreCheckedGroupByGroup) {
  Str t;
  // Builds the smallest text that passes: title and text of each required dialog, the dialog
  // buttons and the two download texts. The two skipped sections show that the check does without
  // them.
  for (const char* d : InfoDialogSections) {
    Str s = d;
    if (s == "DLG_INTRO" || s == "DLG_UPDATE") continue; // not required
    WriteIniKey(t, s, "Title", "T");
    WriteIniKey(t, s, "Text", "X");
  }
  for (const char* k : InfoDialogButtonKeys) WriteIniKey(t, "DIALOGS", k, "B");
  WriteIniKey(t, "DLG_DOWNLOAD", "TextConnect", "C");
  WriteIniKey(t, "DLG_DOWNLOAD", "TextDownload", "D");
  EXPECT_TRUE(HasDialogTexts(t));
  EXPECT_FALSE(HasUninstallerTexts(t));
  // The text holds no key of these groups, yet the check passes, so they demand no neutral text.
  EXPECT_TRUE(HasRequiredNeutralTexts(t, itgPages | itgDefault | itgSummary | itgBackcloth));
  // The button texts exist in neutral form only. The check for IT does not fall back to them.
  EXPECT_FALSE(HasRequiredInfoTexts(t, "IT", itgDialogButtons));

  struct Case {
    const char* Section;
    const char* Key;
  } holes[] = {{"DLG_EXTINVALIDVER", "Text"},
               {"DLG_REBOOTREQUIRED", "Title"},
               {"DIALOGS", "DlgBtnExit"},
               {"DLG_DOWNLOAD", "TextDownload"}};
  for (const Case& c : holes) {
    // Each hole is made in a new copy, so one missing key alone has to fail the check. Writing an
    // empty value counts as removing the key.
    Str h = t;
    WriteIniKey(h, c.Section, c.Key, Str());
    EXPECT_FALSE(HasDialogTexts(h)) << c.Section << " " << c.Key;
  }
}

TEST_F(InfoTexts, DefaultTextsFillOnlyWhatIsMissing) {
  // Stands in for the host's loader, with one key from each of three groups, so that each copy
  // function can be seen to take only its own.
  ProjectHost.LoadDefaultProjectText = [](Str& Text) {
    Text = Str();
    Fill(Text, {{"DLG_EXIT", "Title", "Default exit"},
                {"DLG_EXIT", "Text", "Default exit text"},
                {"UNINSTALLCMD", "PAGE1", "Default page"},
                {"PAGE_INTR", "Title", "Default welcome"}});
  };
  Str t;
  Fill(t, {{"DLG_EXIT", "Title", "Own exit"}});
  CopyDefaultDialogTexts(t);
  Expect(t,
         {{"DLG_EXIT", "Title", "Own exit"},
          {"DLG_EXIT", "Text", "Default exit text"},
          {"UNINSTALLCMD", "PAGE1", nullptr},
          {"PAGE_INTR", "Title", nullptr}},
         "dialogs");
  // Runs on the text the dialog copy left behind: the uninstaller page is added now, while the
  // default page title still stays out.
  CopyDefaultUninstallerTexts(t);
  Expect(t, {{"UNINSTALLCMD", "PAGE1", "Default page"}, {"PAGE_INTR", "Title", nullptr}},
         "uninstaller");
}

// ======================================================================
// The default project text
// ======================================================================

class DefaultText : public InfoTexts {
protected:
  // The base SetUp has to be called by hand, as this override replaces it. A failed ASSERT here
  // keeps the test body from running, so the tests below can count on def holding text.
  void SetUp() override {
    InfoTexts::SetUp();
    def = ReadDefaultFile();
    ASSERT_FALSE(def.Empty()) << "data/Init/Default.ifn";
  }
  Str def;
};

TEST_F(DefaultText, IsAWindows1252TextWithCrLfLines) {
  std::string t = S(def);
  for (size_t i = 0; i < t.size(); ++i) {
    // Where char is signed, a byte such as 0xAB would be negative and fall under the c < 0x20 test
    // below, so it is made unsigned first.
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == '\n') {
      ASSERT_TRUE(i > 0 && t[i - 1] == '\r') << "lone LF at " << i;
    }
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < t.size() && t[i + 1] == '\n') << "lone CR at " << i;
    }
    // Control bytes: only the sub-key separators of the store's syntax.
    if (c < 0x20) {
      // Anything else below 0x20 fails, a tab included.
      ASSERT_TRUE(c == '\r' || c == '\n' || c == 0x04 || c == 0x05 || c == 0x14) << i;
    }
    // No byte outside Windows-1252.
    ASSERT_TRUE(c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) << i;
  }
  // A comment in front of the sections, holding no key.
  EXPECT_EQ(t[0], ';');
  int unsectioned = 0;
  ForEachInfoKey(
      def,
      [](const Str& Section, const Str&, const Str&, void* User) {
        if (Section.Empty()) ++*static_cast<int*>(User);
      },
      &unsectioned);
  EXPECT_EQ(unsectioned, 0);
}

TEST_F(DefaultText, HoldsEveryRequiredText) {
  EXPECT_TRUE(HasDialogTexts(def));
  EXPECT_TRUE(HasUninstallerTexts(def));
  EXPECT_TRUE(HasRequiredNeutralTexts(def, itgAll));
  // The uninstaller's status while it prepares: bound by a grid though
  // outside the catalogue.
  EXPECT_FALSE(ReadIniKey(def, "UNINSTALLCMD", "UNPRGINIT").Empty());
}

TEST_F(DefaultText, HoldsTheValuesTheConversionsWriteByteForByte) {
  Expect(def,
         {{"GLOBAL", "InfoVersion", "VX30_1"},
          {"GLOBAL", "Pages",
           "PAGE_INTR;PAGE_READ;PAGE_CPYR;PAGE_USER;PAGE_TYPS;PAGE_CUST;PAGE_SEL1;PAGE_SEL2;"
           "PAGE_SEL3;PAGE_OPT1;PAGE_OPT2;PAGE_OPT3;PAGE_FLDR;PAGE_LNKO;PAGE_SHRT;PAGE_INST;"
           "PAGE_PRGR;PAGE_SEND"},
          {"GLOBAL", "Title", "Setup"},
          {"PAGE_CPYR", "CPTN\x14LicenseY", "Yes, I agree to the term of this license agreement"},
          {"PAGE_CPYR", "CPTN\x14LicenseN",
           "No, I do not agree to the term of this license agreement"},
          {"PAGE_CPYR",
           "CNDE\x14"
           "BtnNext",
           "\xAB@@LICENSEACCEPTED\xBB"},
          {"DEFAULT",
           "CNDV\x14"
           "BtnNext",
           "#NVIS()"},
          {"DEFAULT",
           "CNDV\x14"
           "BtnPrev",
           "#PVIS()"},
          {"DEFAULT",
           "CNDV\x14"
           "BtnCanc",
           "#CVIS()"},
          {"PAGE_INST",
           "CNDV\x14"
           "BtnNext",
           "1"}},
         "default text");
  // Values that are themselves lists of sub-keys: the look is read first and the sub-key is taken
  // from it. They are compared as strings, so "12" must stand there exactly, without blanks or
  // leading zeros.
  struct Sub {
    const char* Section;
    const char* Look;
    const char* SubKey;
    const char* Value;
  } subs[] = {
      {"DEFAULT", "Buttons", "EDGESM", "2162688"},
      {"DEFAULT", "Buttons", "EDGES", "1"},
      {"DEFAULT", "Buttons", "POS", "512"},
      {"DEFAULT", "Buttons", "HEIGHT", "12"},
      {"DEFAULT", "Buttons", "OFFY", "0"},
      {"DEFAULT", "Buttons", "OFFX", "6"},
      {"DEFAULT", "Buttons", "OFFXR", "6"},
      {"DEFAULT", "FormBK", "BRDW", "4"},
      {"DEFAULT", "Image", "GAP", "4"},
      {"GLOBAL", "Form", "WIDTH", "340"},
      {"GLOBAL", "Form", "HEIGHT", "286"},
      {"GLOBAL", "FormFont", "FNT", "Tahoma"},
      {"DEFAULT", "Text", "FNT", "Tahoma"},
  };
  for (const Sub& s : subs)
    EXPECT_EQ(S(ReadIniTopKey(ReadVisualKey(def, s.Section, s.Look, Str()), s.SubKey)), s.Value)
        << s.Section << " " << s.Look << " " << s.SubKey;
  // Form limits that the form-size rule leaves as they are.
  Str form = ReadVisualKey(def, "GLOBAL", "Form", Str());
  // WIDTH and HEIGHT were pinned to 340 and 286 above, so MINW must lie in 1 to 340 and MAXW be at
  // least 340, and likewise for the height. A missing limit reads as 0 and fails its check.
  int32_t w = ReadIniTopKeyInt(form, "WIDTH", 0), h = ReadIniTopKeyInt(form, "HEIGHT", 0);
  EXPECT_TRUE(ReadIniTopKeyInt(form, "MINW", 0) > 0 && ReadIniTopKeyInt(form, "MINW", 0) <= w);
  EXPECT_TRUE(ReadIniTopKeyInt(form, "MAXW", 0) >= w);
  EXPECT_TRUE(ReadIniTopKeyInt(form, "MINH", 0) > 0 && ReadIniTopKeyInt(form, "MINH", 0) <= h);
  EXPECT_TRUE(ReadIniTopKeyInt(form, "MAXH", 0) >= h);
}

// Every key of the catalogue that a page or dialog grid shows has a value,
// or is left empty on purpose (then it must be empty: the list stays true).
TEST_F(DefaultText, EveryShownKeyHasAValueOrIsEmptyOnPurpose) {
  std::vector<std::pair<std::string, std::string>> shown;
  auto add = [&](const std::string& Section, std::initializer_list<const char*> Keys) {
    for (const char* k : Keys) shown.emplace_back(Section, k);
  };
  // The exceptions mirror which fields a page has: PAGE_PRGR gets just its titles and banners
  // here, PAGE_SEND has no next button and PAGE_INTR no previous one. A field listed for a page
  // that lacks it would be reported as empty below.
  for (const char* p : InfoPageSections) {
    std::string page = p;
    add(page, {"Title", "Title2", "ImgTxt", "ImgTxt2"});
    if (page != "PAGE_PRGR") add(page, {"Text", "BtnCanc"});
    if (page != "PAGE_PRGR" && page != "PAGE_SEND") add(page, {"BtnNext"});
    if (page != "PAGE_INTR" && page != "PAGE_PRGR") add(page, {"BtnPrev"});
  }
  add("PAGE_READ", {"TextMemo"});
  add("PAGE_CPYR", {"TextMemo", "CPTN\x14LicenseY", "CPTN\x14LicenseN"});
  add("PAGE_CUST", {"BtnMore", "BtnUp", "BtnSelAll", "TextStatus"});
  add("PAGE_FLDR", {"TextBrowse", "TextStatus"});
  add("PAGE_LNKO", {"CPTN\x14\xA7LINKS",
                    "CPTN\x14\xA7"
                    "DSKTP",
                    "CPTN\x14\xA7QUICK", "CPTN\x14\xA7USRPM", "\xA7LINKSON",
                    "\xA7"
                    "DSKTPON",
                    "\xA7QUICKON"});
  add("PAGE_INST", {"TextMemo"});
  add("PAGE_PRGR", {"TextFile", "TextLink", "TextReg", "TextIniFileEntry", "TextExec",
                    "TextFileTemp", "TextLogWriting", "Bar"});
  add("DEFAULT", {"Title", "Title2", "ImgTxt", "ImgTxt2", "BtnPrev", "BtnNext", "BtnCanc"});
  add("BACKCLOTH", {"Title", "Text", "Text2", "Text3"});
  add("SUMMARY", {"Title", "Text"});
  for (const char* k : InfoDownloadKeys) add("DLG_DOWNLOAD", {k});
  // The dialogs of both lists of the builder (the catalogue's and the
  // looks').
  for (const char* d : InfoDialogSections) add(d, {"Title", "Text"});
  add("DLG_WAITINITIALIZATION", {"Title", "Text"});
  add("DLG_TXTLNG", {"ListTkn"});
  for (const char* k : InfoDialogButtonKeys) add("DIALOGS", {k});
  for (const char* k : InfoUninstallerKeys) add("UNINSTALLCMD", {k});
  add("UNINSTALLCMD", {"UNPRGINIT"});

  // Empty on purpose: banners and footers fall back to DEFAULT's, page
  // buttons to DEFAULT's, readme and license documents are the author's,
  // the introduction dialog is off without its text, and every language is
  // listed.
  auto emptyOnPurpose = [](const std::string& Section, const std::string& Key) {
    // rfind with position 0 can only match at the start, so this is a prefix test.
    bool page = Section.rfind("PAGE_", 0) == 0;
    if (page && (Key == "Title2" || Key == "ImgTxt" || Key == "ImgTxt2")) return true;
    // Page buttons are expected to be empty except for two, BtnNext of PAGE_INST and BtnCanc of
    // PAGE_SEND, which must carry a text of their own.
    if (page && Key.rfind("Btn", 0) == 0 &&
        !((Section == "PAGE_INST" && Key == "BtnNext") ||
          (Section == "PAGE_SEND" && Key == "BtnCanc")))
      return true;
    if ((Section == "PAGE_READ" || Section == "PAGE_CPYR") && Key == "TextMemo") return true;
    if (Section == "DLG_INTRO" && Key == "Text") return true;
    if (Section == "DLG_TXTLNG" && Key == "ListTkn") return true;
    return false;
  };
  for (auto& [section, key] : shown) {
    bool empty =
        ReadIniKey(def, Str(std::string_view(section)), Str(std::string_view(key))).Empty();
    // Compares both ways: a text that is missing fails, and so does one that was filled in while
    // the rule above still calls it empty.
    EXPECT_EQ(empty, emptyOnPurpose(section, key)) << "[" << section << "] " << key;
  }
  // The introduction dialog is switched off; the dialogs with a switch have
  // one.
  EXPECT_EQ(ReadIniTopKeyInt(ReadVisualKey(def, "DLG_INTRO", "Form", Str()), "WNDMODE", 0) & 1, 1);
  // Only the presence of the switch is checked here, not its value.
  for (const char* d :
       {"DLG_CONFIRMINSTALLATION", "DLG_SETUPCOMPLETED", "DLG_SETUPCANCELLED", "DLG_DOWNLOADINTRO",
        "DLG_DOWNLOADINTROREQUIRED", "DLG_TXTLNG", "DLG_EXTINTRO", "DLG_EXTINTRO_REQ",
        "DLG_PRGPERMACHINE_DEACTIVATE", "DLG_EXTINVALIDVER", "DLG_CONFIRMTEMPINSTALLATION"})
    EXPECT_FALSE(ReadIniTopKey(ReadVisualKey(def, d, "Form", Str()), "WNDMODE").Empty()) << d;
}

// Variables of the default texts: the predefined ones and those the build
// defines, nothing else.
TEST_F(DefaultText, RefersOnlyToPredefinedVariables) {
  static const char* const known[] = {
      "@PRODUCTCAPTION",   "@COMPANY",         "@INSTAMOUNT", "@DISKFREE",
      "@INSTTYPE",         "@INSTGROUPS",      "@T",          "@INSTITEM",
      "@DOWNLOADAMOUNT",   "@DOWNLOADPERCENT", "@DLGFILE",    "@WINVERSION",
      "@OLDPRDCPTN",       "@OLDVERSION",      "@OLDTGT",     "@VERSION",
      "@@LICENSEACCEPTED",
  };
  std::string t = S(def);
  size_t p = 0;
  int refs = 0;
  // Each variable stands between the bytes 0xAB and 0xBB. With "\xAB@T\xBB" starting at 10, the
  // closing mark is at 13 and the name is the two characters from 11 on, "@T". The search resumes
  // at the closing mark.
  while ((p = t.find('\xAB', p)) != std::string::npos) {
    size_t e = t.find('\xBB', p);
    // Has to stop the test: without a closing mark the length below and the next search position
    // would be meaningless.
    ASSERT_NE(e, std::string::npos);
    std::string name = t.substr(p + 1, e - p - 1);
    bool ok = false;
    for (const char* k : known) ok = ok || name == k;
    EXPECT_TRUE(ok) << name;
    ++refs;
    p = e;
  }
  // Without this, a text in which no reference is found would pass without a single name being
  // checked.
  EXPECT_GT(refs, 0);
}
