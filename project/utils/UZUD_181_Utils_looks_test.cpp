/*
 * Runs the key operations, the inheritance rules and the resolved view on small ini texts and
 * compares either the whole resulting text or single sub-keys. Operations that take a text get a
 * local one, while the view works on the global PrjInfoText. Language inheritance also reads the
 * Info_ProjectLangs table, so a fixture creates that table before each test and frees it
 * afterwards. A test that expects variants to be filled in must add its languages before it
 * resolves.
 */
#include "project/utils/UZUD_181_Utils_looks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/TextTestUtil.h"

namespace {

// Reads the value of the key first and then one sub-key out of it. A missing key and a missing
// sub-key both come back as "", so an expected "" does not tell them apart.
std::string Sub(const Str& Text, const char* Section, const char* Key, const char* SubKey) {
  return S(ReadIniTopKey(ReadIniKey(Text, Section, Key), SubKey));
}

// The project's languages: the default one first.
class Looks : public ::testing::Test {
protected:
  // The language table starts without added rows, so a test that does not call Languages resolves
  // with no project language set.
  void SetUp() override {
    ResetProjectHost();
    CreateItemTable(Info_ProjectLangs, ColumnDef_Langs, nullptr, citNoModifiedMark);
    ClearStr(PrjInfoText);
  }
  // Views left open by a test that stopped early are closed first: the outermost End puts the
  // stored text back into PrjInfoText, so it has to run before that text is cleared.
  void TearDown() override {
    while (ResolvedInfoViewDepth() > 0) EndResolvedInfoView();
    FreeItemTable(Info_ProjectLangs);
    ClearStr(PrjInfoText);
    ResetProjectHost();
  }
  // Appends to the rows already there, so calls add up: Languages({"EN"}) and later
  // Languages({"DE", "IT"}) leave EN, DE, IT, with EN still first.
  void Languages(std::initializer_list<const char*> Codes) {
    int32_t f = Info_ProjectLangs.Stream->FieldIndexByName("Code");
    for (const char* c : Codes) {
      int32_t row = Info_ProjectLangs.Stream->AddRecord(nullptr);
      Info_ProjectLangs.Stream->SetString(f, row, c);
    }
  }
};

} // namespace

TEST_F(Looks, KeyOperationsHandleEveryLanguageVariant) {
  // The quoted line continues K^IT, so it has to be deleted, moved or copied with that variant.
  // The second K, in [B], shows whether an operation stays within its section.
  const Str base = Lines({"[A]", "K=1", "K^IT=2", "\"more", "Other=x", "[B]", "K=b"});
  struct Case {
    const char* Name;
    void (*Op)(Str&);
    Str Want;
  } cases[] = {
      {"delete, suffix ignored", [](Str& t) { DeleteLangKeys(t, "a", "k^DE"); },
       Lines({"[A]", "Other=x", "[B]", "K=b"})},
      {"move to another section",
       [](Str& t) { MoveIniKey(t, "A", "C", "K", "N"); },
       Lines({"[A]", "Other=x", "[B]", "K=b", "", "[C]", "N=1", "N^IT=2", "\"more"})},
      {"copy", [](Str& t) { CopyIniLangKeys(t, "A", "B", "K", "M"); },
       Lines({"[A]", "K=1", "K^IT=2", "\"more", "Other=x", "[B]", "K=b", "M=1", "M^IT=2",
              "\"more"})},
      {"rename in place, first occurrence only",
       [](Str& t) { RenameIniKeyInPlace(t, "B", "k", "Z"); },
       Lines({"[A]", "K=1", "K^IT=2", "\"more", "Other=x", "[B]", "Z=b"})},
      {"rename a missing key", [](Str& t) { RenameIniKeyInPlace(t, "B", "Q", "Z"); }, base},
  };
  // Each case changes its own copy of the base, so the result of one does not reach the next.
  for (const Case& c : cases) {
    Str t = base;
    c.Op(t);
    EXPECT_EQ(S(t), S(c.Want)) << c.Name;
  }

  // A key moved with its look takes its visual property along, every
  // language variant of both.
  Str w = Lines({"[A]", "K=1", "K^IT=2", "VPS_K=FNT=A", "VPS_K^IT=POS=2", "VPS_Other=POS=1"});
  MoveIniKeyWithLook(w, "A", "C", "K", "N");
  for (const char* k : {"K", "K^IT", "VPS_K", "VPS_K^IT"})
    EXPECT_TRUE(ReadIniKey(w, "A", k).Empty()) << k;
  EXPECT_EQ(S(ReadIniKey(w, "A", "VPS_Other")), "POS=1");
  EXPECT_EQ(S(ReadIniKey(w, "C", "N^IT")), "2");
  EXPECT_EQ(S(ReadIniKey(w, "C", "VPS_N")), "FNT=A");
  EXPECT_EQ(S(ReadIniKey(w, "C", "VPS_N^IT")), "POS=2");
}

TEST_F(Looks, PrefixesSectionsAndCharsets) {
  Str t = Lines({"[FILES_GROUPS]", "GRPS_Base=a", "GRPS_Base^IT=b", "CPTN_Base=c"});
  // The prefix is given in lower case and still has to match both language variants of the key.
  RenameKeyPrefix(t, "FILES_GROUPS", "grps_", "GRPS\x14");
  // The literal is split because B and a are hex digits: written in one piece, the escape \x14
  // would swallow them. The \x04 before FNT or FGCLR is split for the same reason, while \x04POS
  // needs no split.
  EXPECT_EQ(S(ReadIniKey(t, "FILES_GROUPS", "GRPS\x14" "Base")), "a");
  EXPECT_EQ(S(ReadIniKey(t, "FILES_GROUPS", "GRPS\x14" "Base^IT")), "b");
  EXPECT_TRUE(ReadIniKey(t, "FILES_GROUPS", "GRPS_Base").Empty());
  EXPECT_EQ(S(ReadIniKey(t, "FILES_GROUPS", "CPTN_Base")), "c");

  // A pair whose new name exists already stays as it is.
  Str d = Lines({"[DLG_PRGRMEXIST_UPDATE]", "Text=old", "[DLG_PRGFOUND_UPDATE]", "Text=new",
                 "[DLG_PRGRMEXIST_NOUPDATE]", "Text=x"});
  RenameOldDialogSections(d);
  EXPECT_EQ(S(d), S(Lines({"[DLG_PRGRMEXIST_UPDATE]", "Text=old", "[DLG_PRGFOUND_UPDATE]",
                           "Text=new", "[DLG_PRGFOUND_NOUPDATE]", "Text=x"})));

  Str v = Lines({"Top=1", "VPS_Top=FNT=A", "[A]", "VPS_X=FNT=Arial", "VPS_X^IT=FNT=Arial\x04" "FNTCHSET=0",
                 "VPS_Y=POS=1", "Keep=1", "[B]", "VPS_Z=FNT=B"});
  // Three outcomes: a font without charset gains FNTCHSET=1, a charset already set to 0 stays 0,
  // and a value without a font gains nothing.
  AddDefaultFontCharsets(v);
  EXPECT_EQ(Sub(v, "A", "VPS_X", "FNTCHSET"), "1");
  EXPECT_EQ(Sub(v, "A", "VPS_X^IT", "FNTCHSET"), "0");
  EXPECT_EQ(Sub(v, "A", "VPS_Y", "FNTCHSET"), "");
  Str one = v;
  DeleteVisualKeys(one, "A");
  EXPECT_TRUE(ReadIniKey(one, "A", "VPS_X^IT").Empty());
  EXPECT_FALSE(ReadIniKey(one, "A", "Keep").Empty());
  EXPECT_FALSE(ReadIniKey(one, "B", "VPS_Z").Empty());
  // With no section named, the unsectioned VPS_Top goes too. [B] loses its only key but keeps its
  // header.
  DeleteVisualKeys(v, Str());
  EXPECT_EQ(S(v), S(Lines({"Top=1", "[A]", "Keep=1", "[B]", ""})));
}

TEST_F(Looks, SectionToSectionCopyMergesSubKeys) {
  const Str base = Lines({"[GLOBAL]", "VPS_FormFont=FNT=Tahoma\x04" "FNTSZ=8\x04POS=1",
                          "VPS_FormFont^IT=FNT=Arial", "[DEFAULT]", "VPS_Text=FNTSZ=10\x04" "FGCLR=5"});
  Str t = base;
  // The form font's FNTSZ=8 gives way to the text's own FNTSZ=10, FNT=Tahoma is missing there and
  // is added at the end, and POS=1 is not a font sub-key.
  ResolveInfoFonts(t);
  // The form font fills only the missing font sub-keys; the layout stays
  // out.
  EXPECT_EQ(S(ReadIniKey(t, "DEFAULT", "VPS_Text")), "FNTSZ=10\x04" "FGCLR=5\x04" "FNT=Tahoma");
  // DEFAULT had no VPS_Text^IT; the Italian form font alone is enough to create it. As no project
  // languages are set, the neutral size 8 does not reach it.
  EXPECT_EQ(S(ReadIniKey(t, "DEFAULT", "VPS_Text^IT")), "FNT=Arial");
  EXPECT_FALSE(ReadIniKey(t, "GLOBAL", "VPS_FormFont").Empty());

  t = base;
  // The name is passed without VPS_, and the empty sub-key list means all, so POS=1 moves together
  // with the font.
  MoveVisualProperty(t, "GLOBAL", "DEFAULT", "FormFont", Str());
  EXPECT_TRUE(ReadIniKey(t, "GLOBAL", "VPS_FormFont").Empty());
  EXPECT_EQ(S(ReadIniKey(t, "DEFAULT", "VPS_FormFont")), "FNT=Tahoma\x04" "FNTSZ=8\x04POS=1");

  // Without merge, a copy takes the value as it is; an empty source
  // writes nothing unless told to overwrite.
  t = base;
  CopyKeyFromSectionToSection(base, t, "DEFAULT", "BACKCLOTH", "VPS_Text", "VPS_Title", Str(),
                              false, false, false);
  EXPECT_EQ(S(ReadIniKey(t, "BACKCLOTH", "VPS_Title")), "FNTSZ=10\x04" "FGCLR=5");
}

TEST_F(Looks, LanguageVariantsInheritFromTheNeutralValue) {
  const Str base = Lines({"[DEFAULT]", "VPS_Title=FNT=Tahoma\x04POS=2", "VPS_Title^DE=POS=9"});
  Str t = base;
  Languages({"EN"});
  ResolveInfoFonts(t);
  EXPECT_EQ(S(t), S(base)) << "one language: nothing to inherit";

  Languages({"DE", "IT"});
  ResolveInfoFonts(t);
  // DE has a value of its own and gains only the missing font, so its POS=9 stands against the
  // neutral POS=2. IT has no value and gets one that holds the font alone.
  EXPECT_EQ(S(ReadIniKey(t, "DEFAULT", "VPS_Title^DE")), "POS=9\x04" "FNT=Tahoma");
  EXPECT_EQ(S(ReadIniKey(t, "DEFAULT", "VPS_Title^IT")), "FNT=Tahoma");
}

TEST_F(Looks, ResolvingKeepsOwnFontsAndTakesTheNeutralLayout) {
  Languages({"EN", "DE"});
  Str t = Lines({"[GLOBAL]", "VPS_FormFont=FNT=Tahoma\x04" "FNTSZ=8", "[DEFAULT]",
                 "VPS_Title=FNTSZ=12\x04POS=1\x04" "BRDW=2", "VPS_Title^DE=FNT=Arial\x04POS=7",
                 "VPS_DlgTxt=FGCLR=3", "[PAGE_INTR]", "VPS_Title=POS=5", "[PAGE_READ]",
                 "VPS_Title=FNTSZ=20", "[DLG_EXIT]", "VPS_DlgTxt=BRDW=1", "[UNINSTALLCMD]",
                 "Title=Remove"});
  Str fonts = t;
  ResolveInfoFonts(fonts);
  EXPECT_EQ(Sub(fonts, "DEFAULT", "VPS_DlgTxt", "FNT"), "Tahoma");
  EXPECT_EQ(Sub(fonts, "DEFAULT", "VPS_Title^DE", "POS"), "7") << "fonts only";

  // Full resolution treats the two halves of a variant differently: VPS_Title^DE keeps its Arial,
  // but its POS=7 gives way to the neutral POS=1, and BRDW=2 is added.
  ResolveInheritedVisualProperties(t);
  EXPECT_EQ(Sub(t, "DEFAULT", "VPS_Title", "FNT"), "Tahoma");
  EXPECT_EQ(Sub(t, "DEFAULT", "VPS_Title^DE", "FNT"), "Arial");
  EXPECT_EQ(Sub(t, "DEFAULT", "VPS_Title^DE", "POS"), "1");
  EXPECT_EQ(Sub(t, "DEFAULT", "VPS_Title^DE", "BRDW"), "2");
  EXPECT_EQ(Sub(t, "PAGE_INTR", "VPS_Title", "POS"), "5");
  // The size is that of the DEFAULT title, 12, and not the form font's 8, because DEFAULT's own
  // sub-key wins before the page inherits from it.
  EXPECT_EQ(Sub(t, "PAGE_INTR", "VPS_Title", "FNTSZ"), "12");
  EXPECT_EQ(Sub(t, "PAGE_READ", "VPS_Title", "FNTSZ"), "20");
  EXPECT_EQ(Sub(t, "DLG_EXIT", "VPS_DlgTxt", "FGCLR"), "3");
  EXPECT_EQ(Sub(t, "DLG_EXIT", "VPS_DlgTxt", "FNT"), "") << "DlgTxt takes no form font here";
  EXPECT_EQ(Sub(t, "UNINSTALLCMD", "VPS_FormFont", "FNT"), "Tahoma");
  EXPECT_TRUE(ReadIniKey(t, "PAGE_USER", "VPS_Title").Empty()) << "nothing only in DEFAULT";
}

// While a view is open the store shows resolved fonts; what is written
// meanwhile stays, what the resolution added goes.
TEST_F(Looks, ResolvedViewKeepsWritesAndNests) {
  const Str stored = Lines({"[GLOBAL]", "VPS_FormFont=FNT=Tahoma", "[DEFAULT]", "Title=Hello",
                            "Gone=1", "[PAGE_INTR]", "Title=Welcome"});
  PrjInfoText = stored;
  EndResolvedInfoView(); // without its Begin: nothing
  EXPECT_EQ(S(PrjInfoText), S(stored));
  EXPECT_EQ(ResolvedInfoViewDepth(), 0);

  BeginResolvedInfoView();
  BeginResolvedInfoView();
  // The stored text has no VPS_Text at all, so this value can only come from the resolution.
  EXPECT_EQ(Sub(PrjInfoText, "DEFAULT", "VPS_Text", "FNT"), "Tahoma");
  WriteInfoTextNeutral("PAGE_INTR", "Title", "Changed");
  // Writing an empty value removes the key, and a removal has to be carried into the stored text
  // just like a changed or a new key.
  WriteInfoTextNeutral("DEFAULT", "Gone", Str());
  WriteInfoTextNeutral("NEW", "Key", "v");
  EndResolvedInfoView();
  EXPECT_EQ(Sub(PrjInfoText, "DEFAULT", "VPS_Text", "FNT"), "Tahoma") << "inner End keeps the view";
  EndResolvedInfoView();
  // Title changed, Gone is gone and [NEW] was added, while the VPS_ keys that the resolution put
  // in have disappeared again.
  EXPECT_EQ(S(PrjInfoText),
            S(Lines({"[GLOBAL]", "VPS_FormFont=FNT=Tahoma", "[DEFAULT]", "Title=Hello",
                     "[PAGE_INTR]", "Title=Changed", "", "[NEW]", "Key=v"})));
  EXPECT_TRUE(PrjInfoTextSaved.Empty());

  // A view with no writes gives the stored text back as it was.
  PrjInfoText = stored;
  BeginResolvedInfoView();
  EndResolvedInfoView();
  EXPECT_EQ(S(PrjInfoText), S(stored));
}

// A new project made from the default texts, resolved as a build resolves
// it, gives every page and dialog a font.
TEST_F(Looks, DefaultTextsResolveToAFontEverywhere) {
  // Binary mode keeps the line breaks as they are on disk. If the file cannot be opened the text
  // stays empty, and the assertion below ends the test there.
  std::ifstream f(ZUD_SOURCE_DIR "/data/Init/Default.ifn", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  Str t(std::string_view(ss.str()));
  ASSERT_FALSE(t.Empty());
  Languages({"EN", "DE"});
  // The new-project defaults, and a language variant that sets a position
  // only.
  WriteVisualKeyNeutral(t, "GLOBAL", "FormFont", "FNT=Tahoma\x04" "FNTCHSET=1\x04" "FNTSZ=8");
  WriteVisualKey(t, "DEFAULT", "Title", "POS=3", "DE");
  WriteVisualKey(t, "PAGE_SEND", "Text", "FGCLR=255", Str());
  ResolveInheritedVisualProperties(t);
  // Looks in the section, then in DEFAULT for the same language, then in DEFAULT's neutral value.
  // It moves on only when the whole value is empty: a value that is present but has no FNT yields
  // "" and fails the check.
  auto font = [&](const char* Section, const char* Name, const char* Language) {
    Str v = ReadVisualKey(t, Section, Name, Language);
    if (v.Empty()) v = ReadVisualKey(t, "DEFAULT", Name, Language);
    if (v.Empty()) v = ReadVisualKey(t, "DEFAULT", Name, Str());
    return S(ReadIniTopKey(v, "FNT"));
  };
  for (const char* page : InfoPageSections)
    for (const char* name : {"Text", "Title"})
      for (const char* lang : {"", "DE"})
        EXPECT_FALSE(font(page, name, lang).empty()) << page << " " << name << " " << lang;
  for (const char* d : InfoDialogSections)
    EXPECT_FALSE(font(d, "DlgTxt", "").empty()) << d;
  EXPECT_FALSE(font("UNINSTALLCMD", "FormFont", "").empty());
  for (const char* name : {"Title", "Text", "Text2", "Text3"})
    EXPECT_FALSE(font("BACKCLOTH", name, "").empty()) << name;
}
