/*
 * Checks the accessors of the project's three INI-like texts (PrjGlobalText, PrjInfoText,
 * PrjListsText) and the key, packed-value and list helpers around them. Cases built on the fixture
 * start with empty texts and a host hook that records modified marks. They write through one
 * accessor, then read back through another or compare the raw text, so both the value and its
 * stored form are pinned down. Cases that need no project text use plain TEST and local strings.
 * Separator bytes, number formats and line endings are compared exactly, because other readers of
 * the same texts depend on them.
 */
#include "project/utils/UZUD_181_Utils_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "text/TextTestUtil.h"

namespace {

// Empty project texts and a host that counts the modified marks.
class ProjectTexts : public ::testing::Test {
protected:
  void SetUp() override {
    ResetProjectHost();
    ClearStr(PrjGlobalText);
    ClearStr(PrjInfoText);
    ClearStr(PrjListsText);
    // Installed after ResetProjectHost, which would otherwise discard it. The lambda holds this
    // fixture's address, so it must not stay in ProjectHost once the test has ended; hence the
    // reset in TearDown.
    ProjectHost.SetModified = [this](bool m) { marks.push_back(m); };
  }
  void TearDown() override {
    ResetProjectHost();
    ClearStr(PrjGlobalText);
    ClearStr(PrjInfoText);
    ClearStr(PrjListsText);
  }
  // Arguments of the SetModified calls in call order: true for a modified mark, false for an
  // unmodified one. An empty vector means that the host was not told anything.
  std::vector<bool> marks;
};

} // namespace

TEST(ProjectKeys, LanguageVisualAndTaggedKeys) {
  EXPECT_EQ(S(MakeLangKey("Title", "")), "Title");
  Str k = MakeLangKey("Title", "IT");
  EXPECT_EQ(S(k), "Title^IT");
  EXPECT_EQ(S(GetLangKeyBase(k)), "Title");
  EXPECT_EQ(S(GetLangKeyCode(k)), "IT");
  // A key without a caret is all base and has an empty code, so neutral keys can go through the
  // same split as language keys.
  EXPECT_EQ(S(GetLangKeyBase("Title")), "Title");
  EXPECT_EQ(S(GetLangKeyCode("Title")), "");
  EXPECT_EQ(S(MakeVisualKey("Form")), "VPS_Form");

  // Byte 0x14 stands between prefix and name in most of these keys, while the VarOn and VarOff
  // keys use an underscore. The name "N" is no hex digit, so it ends the \x14 escape; a name such
  // as "A" would be swallowed by it. The member type also picks the one-argument overload of
  // MakeCaptionKey, whose two-argument form is checked after the loop.
  struct Case {
    Str (*Make)(const Str&);
    const char* want;
  } cases[] = {
      {MakeBits1Key, "BITS1\x14N"},    {MakeBits2Key, "BITS2\x14N"},
      {MakeGroupsKey, "GRPS\x14N"},    {MakeInitKey, "INIT\x14N"},
      {MakeCaptionKey, "CPTN\x14N"},   {MakeVisualImageKey, "VPS_IMG\x14N"},
      {MakeImageKey, "IMG\x14N"},      {MakeDescKey, "DESC\x14N"},
      {MakeExtraSizeKey, "EXSZ\x14N"}, {MakeListKey, "LIST\x14N"},
      {MakeConditionKey, "COND\x14N"}, {MakeCondVarKey, "CNDV\x14N"},
      {MakeCondExecKey, "CNDE\x14N"},  {MakeCondFieldKey, "CNDF\x14N"},
      {MakeVarOnKey, "VarOn_N"},       {MakeVarOffKey, "VarOff_N"},
  };
  for (const Case& c : cases) EXPECT_EQ(S(c.Make("N")), c.want);
  Str out;
  MakeCaptionKey("N", out);
  EXPECT_EQ(S(out), "CPTN\x14N");
}

TEST_F(ProjectTexts, InfoTextsPerLanguageWithFallbackOnlyWhereAsked) {
  // An empty language writes the bare key "Title"; "IT" writes "Title^IT" beside it in the same
  // section.
  WriteInfoText("PAGE_INTR", "Title", "", "Welcome");
  WriteInfoText("PAGE_INTR", "Title", "IT", "Benvenuto");
  WriteInfoText("PAGE_INTR", "Title", "FR", "Bienvenue");
  WriteInfoText("PAGE_INTR", "Text", "", "Neutral only");

  // The two expected columns differ only where the language entry is missing: for "Title" in DE
  // the plain reader gives an empty text, the other one "Welcome". With no neutral entry either,
  // as for "Missing", both give an empty text.
  struct Case {
    const char *key, *lang, *plain, *orNeutral;
  } cases[] = {
      {"Title", "", "Welcome", "Welcome"},       {"Title", "IT", "Benvenuto", "Benvenuto"},
      {"Title", "FR", "Bienvenue", "Bienvenue"}, {"Title", "DE", "", "Welcome"},
      {"Text", "IT", "", "Neutral only"},        {"Missing", "IT", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(ReadInfoText("PAGE_INTR", c.key, c.lang)), c.plain) << c.key << "^" << c.lang;
    EXPECT_EQ(S(ReadInfoTextOrNeutral("PAGE_INTR", c.key, c.lang)), c.orNeutral)
        << c.key << "^" << c.lang;
  }
  // A language writer never touches the neutral key.
  WriteInfoText("PAGE_INTR", "Title", "IT", "");
  EXPECT_EQ(S(ReadInfoTextNeutral("PAGE_INTR", "Title")), "Welcome");
  // Only the Title^IT line is gone. The other entries keep their order, and no line break follows
  // the last one.
  EXPECT_EQ(S(PrjInfoText),
            "[PAGE_INTR]\r\nTitle=Welcome\r\nTitle^FR=Bienvenue\r\nText=Neutral only");
  // Visual properties of a language have no neutral fallback either.
  WriteVisualKey(PrjGlobalText, "DEFAULT", "Title", "FNT=Arial", "");
  EXPECT_EQ(S(ReadVisualKey(PrjGlobalText, "DEFAULT", "Title", "IT")), "");
  EXPECT_EQ(S(ReadVisualKey(PrjGlobalText, "DEFAULT", "Title", "")), "FNT=Arial");
  // The Write functions used above change the texts without telling the host.
  EXPECT_TRUE(marks.empty());
}

TEST_F(ProjectTexts, EmptyValueRemovesTheKey) {
  SetProjectSetting("FileOut", "C:\\out.exe");
  SetGlobalKey("VARIABLES", "A", "1");
  SetInfoText("GLOBAL", "Product", "IT", "P");
  SetProjectSetting("FileOut", "");
  SetGlobalKey("VARIABLES", "A", "");
  SetInfoText("GLOBAL", "Product", "IT", "");
  EXPECT_EQ(S(GetProjectSetting("FileOut")), "");
  // The getter returns an empty text for an absent key and for an empty one alike, so the raw text
  // is searched to prove that the line itself is gone.
  EXPECT_EQ(PrjGlobalText.View().find("FileOut"), std::string::npos);
  EXPECT_EQ(PrjGlobalText.View().find("A="), std::string::npos);
  EXPECT_EQ(PrjInfoText.View().find("Product"), std::string::npos);
}

TEST_F(ProjectTexts, ModifiedMarkOnlyFromSetters) {
  // The prefix of a name does not decide the mark: SetProjectFolderVariable, SetWindowModeBits,
  // SetInfoFormEnabled, SetNamedListEncoded and SetExtensionsMode change a text without marking.
  // The texts are not cleared between cases, so some setters store a value already there, such as
  // POS=2 in SetInfoVisualSubKeyInt, and must mark all the same.
  struct Case {
    const char* name;
    std::function<void()> call;
    bool marks;
  } cases[] = {
      {"SetGlobalKey", [] { SetGlobalKey("S", "K", "V"); }, true},
      {"WriteGlobalKey", [] { WriteGlobalKey("S", "K", "V"); }, false},
      {"SetProjectSetting", [] { SetProjectSetting("K", "V"); }, true},
      {"WriteProjectSetting", [] { WriteProjectSetting("K", "V"); }, false},
      {"SetProjectSettingInt", [] { SetProjectSettingInt("K", 1); }, true},
      {"WriteProjectSettingInt", [] { WriteProjectSettingInt("K", 1); }, false},
      {"SetGlobalVisualKey", [] { SetGlobalVisualKey("S", "N", "FNT=A"); }, true},
      {"WriteGlobalVisualKey", [] { WriteGlobalVisualKey("S", "N", "FNT=A"); }, false},
      {"SetProjectFolderVariable", [] { SetProjectFolderVariable("V", "C:\\"); }, false},
      {"EnsureProjectTick", [] { EnsureProjectTick(); }, false},
      {"SetInfoText", [] { SetInfoText("S", "K", "IT", "V"); }, true},
      {"WriteInfoText", [] { WriteInfoText("S", "K", "IT", "V"); }, false},
      {"SetInfoTextNeutral", [] { SetInfoTextNeutral("S", "K", "V"); }, true},
      {"WriteInfoTextNeutral", [] { WriteInfoTextNeutral("S", "K", "V"); }, false},
      {"SetInfoDefaultText", [] { SetInfoDefaultText("K", "V"); }, true},
      {"SetInfoGlobalText", [] { SetInfoGlobalText("K", "V"); }, true},
      {"SetInfoInt", [] { SetInfoInt("S", "K", 2); }, true},
      {"WriteInfoInt", [] { WriteInfoInt("S", "K", 2); }, false},
      {"SetInfoGlobalInt", [] { SetInfoGlobalInt("K", 2); }, true},
      {"WriteInfoGlobalInt", [] { WriteInfoGlobalInt("K", 2); }, false},
      {"WriteInfoPageCpyrText", [] { WriteInfoPageCpyrText("K", "V"); }, false},
      {"WriteInfoDefaultSectionText", [] { WriteInfoDefaultSectionText("K", "V"); }, false},
      {"SetInfoVisualKey", [] { SetInfoVisualKey("S", "N", "POS=1"); }, true},
      {"WriteInfoVisualKey", [] { WriteInfoVisualKey("S", "N", "POS=1"); }, false},
      {"SetInfoVisualSubKey", [] { SetInfoVisualSubKey("S", "N", "POS", "2"); }, true},
      {"SetInfoVisualSubKeyInt", [] { SetInfoVisualSubKeyInt("S", "N", "POS", 2); }, true},
      {"SetInfoVisualSubKeyByte", [] { SetInfoVisualSubKeyByte("S", "N", "POS", 2); }, true},
      {"SetWindowModeBits", [] { SetWindowModeBits(PrjInfoText, "S", "Form", 1, true); }, false},
      {"SetInfoWindowModeBits", [] { SetInfoWindowModeBits("S", "Form", 1, true); }, true},
      {"SetInfoFormEnabled", [] { SetInfoFormEnabled("S", false); }, false},
      {"SetInfoFormEnabledModified", [] { SetInfoFormEnabledModified("S", "Form", false); }, true},
      {"SetNamedListEncoded", [] { SetNamedListEncoded("L", "a\r\nb"); }, false},
      {"SetFileOut", [] { SetFileOut("x.exe"); }, true},
      {"SetFileOutSplit", [] { SetFileOutSplit("x.exe"); }, true},
      {"SetFileOutCD", [] { SetFileOutCD("x"); }, true},
      {"SetFileOutExtMain", [] { SetFileOutExtMain("x"); }, true},
      {"SetFileOutExtExtra", [] { SetFileOutExtExtra("x"); }, true},
      {"SetFileOutMode", [] { SetFileOutMode(1); }, true},
      {"SetFileOutModeFlag", [] { SetFileOutModeFlag(2, true); }, true},
      {"SetFileOutSplitSize", [] { SetFileOutSplitSize(0x163E00); }, true},
      {"SetCompression", [] { SetCompression(0x8000); }, true},
      {"SetLocalSourceFolder", [] { SetLocalSourceFolder("C:\\src"); }, true},
      {"SetExtensionsMode", [] { SetExtensionsMode(4); }, false},
  };
  for (const Case& c : cases) {
    marks.clear();
    c.call();
    // Compares the whole vector, so a setter that marks twice fails as well as one that does not
    // mark. Here marks is the fixture's record and c.marks the expectation.
    EXPECT_EQ(marks, c.marks ? std::vector<bool>{true} : std::vector<bool>{}) << c.name;
  }
  marks.clear();
  // Clearing the mark goes through the same hook, with false.
  MarkProjectUnmodified();
  EXPECT_EQ(marks, std::vector<bool>{false});
}

TEST_F(ProjectTexts, MultiLineValuesAndVerbatimCopies) {
  // Continuation lines are stored with a leading quote, so that a line of the value cannot be
  // taken for a key or a section header. The decoding reader removes the quote, the raw reader
  // keeps it.
  WriteIniKeyEncoded(PrjInfoText, "PAGE_READ", "Text", "first\r\nsecond");
  EXPECT_EQ(S(PrjInfoText), "[PAGE_READ]\r\nText=first\r\n\"second");
  EXPECT_EQ(S(ReadInfoTextNeutral("PAGE_READ", "Text")), "first\r\nsecond");
  EXPECT_EQ(S(ReadIniKeyRaw(PrjInfoText, "PAGE_READ", "Text")), "first\r\n\"second");

  Str target = "[PAGE_READ]\r\nOther=1\r\n";
  // The copy has to carry the quotes of the continuation lines along. If it wrote the decoded
  // text, "second" would become a line of its own in the target and the value would end after
  // "first".
  CopyIniKey(PrjInfoText, target, "PAGE_READ", "Text");
  EXPECT_EQ(S(ReadIniKey(target, "PAGE_READ", "Text")), "first\r\nsecond");
  EXPECT_EQ(S(ReadIniKey(target, "PAGE_READ", "Other")), "1");

  Str copy;
  CopyIniSection(PrjInfoText, copy, "PAGE_READ");
  EXPECT_EQ(S(ReadIniKey(copy, "PAGE_READ", "Text")), "first\r\nsecond");

  WriteInfoPageCpyrText("Text", "a\r\nb");
  WriteInfoDefaultSectionText("Text", "c\r\nd");
  EXPECT_EQ(S(ReadInfoTextNeutral("PAGE_CPYR", "Text")), "a\r\nb");
  EXPECT_EQ(S(ReadInfoTextNeutral("DEFAULT", "Text")), "c\r\nd");

  // The list name becomes the section, and the value goes under the fixed key "List".
  SetNamedListEncoded("Pages", "x\r\ny");
  EXPECT_EQ(S(ReadIniKey(PrjListsText, "Pages", "List")), "x\r\ny");
  // The section now ends in a quoted continuation line. The appended entry must start a line of
  // its own, or it would become part of the value of "List".
  AppendToIniSection(PrjListsText, "Pages", "Extra=1");
  EXPECT_EQ(S(ReadIniKey(PrjListsText, "Pages", "Extra")), "1");
  EXPECT_EQ(S(ReadIniKey(PrjListsText, "Pages", "List")), "x\r\ny");
}

TEST(PackedValues, SubKeysAndColonEntriesAreByteExact) {
  Str v;
  WriteIniTopKey(v, "FNT", "Arial");
  WriteIniTopKeyInt(v, "FNTSZ", -12);
  WriteIniTopKeyHex(v, "FGCLR", 0xFF);
  // Byte 0x04 separates the entries, with none before the first or after the last. The literals
  // are split because F is a hex digit and would otherwise be read as part of the \x04 escape.
  EXPECT_EQ(S(v), "FNT=Arial\x04"
                  "FNTSZ=-12\x04"
                  "FGCLR=$000000FF");
  // The integer reader takes both the $ form and signed decimals. "Arial" is no number, so the
  // default 7 comes back just as for a missing entry.
  EXPECT_EQ(ReadIniTopKeyInt(v, "FGCLR", -1), 255);
  EXPECT_EQ(ReadIniTopKeyInt(v, "FNTSZ", 0), -12);
  EXPECT_EQ(ReadIniTopKeyInt(v, "FNT", 7), 7);
  EXPECT_EQ(ReadIniTopKeyInt(v, "None", 7), 7);
  // Removing a middle entry must take one separator with it, leaving exactly one 0x04 between its
  // neighbours.
  WriteIniTopKey(v, "FNTSZ", "");
  EXPECT_EQ(S(v), "FNT=Arial\x04"
                  "FGCLR=$000000FF");

  Str c;
  WriteColonKeyLines(c, "Note", "a\r\nb\nc");
  WriteColonKeyInt(c, "N", 5);
  WriteColonKeyHex(c, "H", 0xABCDEF01);
  // Entries are separated by 0x05. Inside a value a CR LF pair becomes 0x1A and a lone LF becomes
  // 0x10, so the two kinds of line break stay distinct. ReadColonKey returns these bytes as
  // stored, without turning them back into line breaks.
  EXPECT_EQ(S(c), "Note:a\x1A"
                  "b\x10"
                  "c\x05N:5\x05H:$ABCDEF01");
  EXPECT_EQ(S(ReadColonKey(c, "Note")), "a\x1A"
                                        "b\x10"
                                        "c");
  // The value exceeds the positive range of int32_t, so all 32 bits are kept and it reads back as
  // a negative number.
  EXPECT_EQ(ReadColonKeyInt(c, "H", 0), static_cast<int32_t>(0xABCDEF01));

  Str t;
  // An empty section name addresses keys that stand before any section header, so no bracketed
  // line is written.
  WriteIniKeyHex(t, "", "Tick", 0x1234);
  EXPECT_EQ(S(t), "Tick=$00001234");
  EXPECT_EQ(ReadIniInt(t, "", "Tick", 0), 0x1234);
}

TEST_F(ProjectTexts, VariableDefinitionsPreferFolderVariables) {
  Str t;
  WriteVariablesKey(t, "A", "var");
  WriteFolderVariablesKey(t, "A", "folder");
  WriteVariablesKey(t, "B", "var only");
  WriteFolderVariablesKey(t, "C", "");
  WriteVariablesKey(t, "C", "var");
  EXPECT_EQ(S(ReadVariableDefinition(t, "A")), "folder");
  EXPECT_EQ(S(ReadVariableDefinition(t, "B")), "var only");
  // A folder entry that is present but empty falls back as well.
  Str t2 = "[FOLDERVARIABLES]\r\nC=\r\n[VARIABLES]\r\nC=var\r\n";
  EXPECT_EQ(S(ReadVariableDefinition(t2, "C")), "var");

  SetProjectFolderVariable("VAR_PRJPATH", "C:\\prj");
  // Written later and under the same name, yet the folder variable still wins: precedence follows
  // the section, not the order of writing.
  WriteVariablesKey(PrjGlobalText, "VAR_PRJPATH", "other");
  EXPECT_EQ(S(GetProjectVariable("VAR_PRJPATH")), "C:\\prj");
}

TEST_F(ProjectTexts, ProjectTickIsWrittenOnce) {
  EnsureProjectTick();
  Str tick = GetProjectSetting("PrjTick");
  // A dollar sign and eight upper-case hex digits.
  ASSERT_EQ(tick.Length(), 9);
  EXPECT_EQ(tick[0], '$');
  EXPECT_EQ(tick.View().find_first_not_of("0123456789ABCDEF", 1), std::string::npos);
  // A known value replaces the generated tick, so the check does not depend on two generated ticks
  // being different.
  WriteProjectSetting("PrjTick", "$00000001");
  EnsureProjectTick();
  EXPECT_EQ(S(GetProjectSetting("PrjTick")), "$00000001");
}

TEST_F(ProjectTexts, VisualSubKeysAndWindowModes) {
  SetInfoVisualKey("PAGE_INTR", "Title", "FNT=Arial\x04POS=2");
  // Integer sub-keys are stored in decimal, so 0x200 appears as 512, appended behind the existing
  // entries.
  SetInfoVisualSubKeyInt("PAGE_INTR", "Title", "ALIGN", 0x200);
  EXPECT_EQ(S(ReadInfoVisualKey("PAGE_INTR", "Title")), "FNT=Arial\x04POS=2\x04"
                                                        "ALIGN=512");
  EXPECT_EQ(GetInfoVisualSubKeyInt("PAGE_INTR", "Title", "ALIGN"), 512);
  EXPECT_EQ(GetInfoVisualSubKeyInt("PAGE_INTR", "Title", "Missing"), 0);
  EXPECT_EQ(S(GetInfoVisualSubKey("PAGE_INTR", "Title", "FNT")), "Arial");
  SetInfoVisualSubKey("PAGE_INTR", "Title", "POS", "");
  EXPECT_EQ(S(ReadInfoVisualKey("PAGE_INTR", "Title")), "FNT=Arial\x04"
                                                        "ALIGN=512");

  // No WNDMODE yet: the bits start from 0.
  EXPECT_TRUE(IsFormEnabled("DLG_INTRO", "Form"));
  SetWindowModeBits(PrjInfoText, "DLG_INTRO", "Form", 6, true);
  EXPECT_EQ(GetWindowModeBits("DLG_INTRO", "Form"), 6);
  // Takes no form name and acts on "Form". Bit 1 means disabled: 6 | 1 gives 7, and the other bits
  // survive.
  SetInfoFormEnabled("DLG_INTRO", false);
  EXPECT_EQ(GetWindowModeBits("DLG_INTRO", "Form"), 7);
  EXPECT_FALSE(IsFormEnabled("DLG_INTRO", "Form"));
  // Putting the form in use clears bit 1 again, so 7 becomes 6.
  SetFormInUse("DLG_INTRO", "Form", true);
  EXPECT_EQ(GetWindowModeBits("DLG_INTRO", "Form"), 6);
  EXPECT_EQ(S(ReadInfoVisualKey("DLG_INTRO", "Form")), "WNDMODE=6");
}

TEST_F(ProjectTexts, OutputSettingsDefaultsAndRoundTrips) {
  // Starts non-empty to show that the getter overwrites its argument even when the setting is
  // missing.
  Str path = "x";
  GetFileOut(path);
  EXPECT_EQ(S(path), "");
  EXPECT_EQ(GetFileOutMode(), 0);
  EXPECT_EQ(GetFileOutSplitSize(), 0);
  EXPECT_EQ(GetCompression(), 0);
  EXPECT_EQ(GetExtensionsMode(), 0);
  // Unlike the other modes here, a missing 3264Mode reads as 1, not 0.
  EXPECT_EQ(Get3264Mode(), 1);
  EXPECT_EQ(GetPerMachineMode(), 0);
  EXPECT_FALSE(IsPerMachineInstall());

  using Getter = void (*)(Str&);
  using Setter = void (*)(const Str&);
  struct PathCase {
    Getter get;
    Setter set;
    const char* key;
  } paths[] = {
      {GetFileOut, SetFileOut, "FileOut"},
      {GetFileOutSplit, SetFileOutSplit, "FileOutSplit"},
      {GetFileOutCD, SetFileOutCD, "FileOutCD"},
      {GetFileOutExtMain, SetFileOutExtMain, "FileOutExtMain"},
      {GetFileOutExtExtra, SetFileOutExtExtra, "FileOutExtExtra"},
  };
  // Each value contains its own key name, so a getter or setter bound to the wrong key would show
  // up.
  for (const PathCase& c : paths) {
    c.set(Str(c.key) + ".out");
    c.get(path);
    EXPECT_EQ(S(path), std::string(c.key) + ".out");
    EXPECT_EQ(S(GetProjectSetting(c.key)), std::string(c.key) + ".out");
  }
  WriteProjectSetting("FileOutCDSub", "Disk");
  GetFileOutCDSub(path);
  EXPECT_EQ(S(path), "Disk");

  SetFileOutMode(1);
  // Flags are changed one at a time: 1 | 2 gives 3, and clearing 1 leaves 2.
  SetFileOutModeFlag(2, true);
  EXPECT_EQ(GetFileOutMode(), 3);
  SetFileOutModeFlag(1, false);
  EXPECT_EQ(GetFileOutMode(), 2);

  SetExtensionsMode(17);
  EXPECT_EQ(S(GetProjectSetting("ExtensionsMode")), "$00000011");
  EXPECT_EQ(GetExtensionsMode(), 17);
  // Written as hex by the setter, but a plain decimal entry is read too.
  WriteProjectSetting("ExtensionsMode", "12");
  EXPECT_EQ(GetExtensionsMode(), 12);

  // Dual needs both low bits, so 1 and 2 alone are not enough. The last case sets the top bit as
  // well, which must not disturb the test of the low ones.
  struct ModeCase {
    int32_t mode;
    bool dual;
  } modes[] = {{1, false}, {2, false}, {3, true}, {static_cast<int32_t>(0x80000003), true}};
  for (const ModeCase& c : modes) {
    WriteInfoGlobalInt("3264Mode", c.mode);
    EXPECT_EQ(Get3264Mode(), c.mode);
    EXPECT_EQ(IsDual3264Package(), c.dual) << c.mode;
  }
  // Left by the last pass of the loop: 0x80000003 is written as a signed decimal, -2147483648 + 3.
  EXPECT_EQ(S(ReadInfoGlobalText("3264Mode")), "-2147483645");

  WriteInfoGlobalInt("PerMachine", 3);
  EXPECT_TRUE(IsPerMachineInstall());
  EXPECT_TRUE(IsPerMachineAsked());
  // Being asked depends on more than bit 1: value 3 counts as asked, value 1 does not.
  WriteInfoGlobalInt("PerMachine", 1);
  EXPECT_FALSE(IsPerMachineAsked());
}

// The defaults -1 and 7 differ from the stored numbers, so a returned default cannot be mistaken
// for a value that was read.
TEST_F(ProjectTexts, IntegerReadersOfTheInstallerTexts) {
  WriteInfoText("DLG_X", "Size", "DE", "12");
  WriteInfoTextNeutral("BACKCLOTH", "Height", "40");
  EXPECT_EQ(ReadInfoTextInt("DLG_X", "Size", "DE", -1), 12);
  EXPECT_EQ(ReadInfoTextInt("DLG_X", "Size", "IT", -1), -1); // no such language
  EXPECT_EQ(ReadBackclothInt("Height", 0), 40);
  EXPECT_EQ(ReadBackclothInt("Width", 7), 7);
  WriteInfoTextNeutral("BACKCLOTH", "Width", "wide");
  EXPECT_EQ(ReadBackclothInt("Width", 7), 7); // not a number
}

TEST_F(ProjectTexts, LocalSourceFolderGoesThroughTheHost) {
  int panels = 0;
  // Captures a local by reference, so the hook must not be called after the test body ends;
  // TearDown resets the host without calling it.
  ProjectHost.ShowFolderFilesPanel = [&] { ++panels; };
  SetLocalSourceFolder("\xAB@VAR\xBB\\src");
  EXPECT_EQ(panels, 1);
  Str path;
  GetLocalSourceFolder(path); // the engine by default: an unknown variable gives nothing
  EXPECT_EQ(S(path), "\\src");
  // Replaces the default expansion; the same stored folder now reads as C:\p\src.
  ProjectHost.ExpandProjectVariables = [](Str& t) { ReplaceStr(t, "\xAB@VAR\xBB", "C:\\p", 0); };
  GetLocalSourceFolder(path);
  EXPECT_EQ(S(path), "C:\\p\\src");
  // The setting keeps the reference unexpanded. Expansion happens on each read, so a changed
  // variable takes effect without storing the folder again.
  EXPECT_EQ(S(GetProjectSetting("@T_LocalSource")), "\xAB@VAR\xBB\\src");
}

TEST(ProjectLines, QuotedLinesAndLists) {
  TMemBufInfo buf;
  InitByteBuf(buf);
  AppendQuotedLineToBuffer(buf, "a=1");
  AppendQuotedLineToBuffer(buf, "b=2");
  // Built from pointer and size, since the buffer is not assumed to end in a zero byte. The first
  // line goes in bare; the next one brings the line break and the quote before it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf.Data), buf.Size), "a=1\r\n\"b=2");
  ClearBuf(buf);

  Str t;
  AppendLine(t, "x");
  AppendLine(t, "y");
  EXPECT_EQ(S(t), "x\r\ny");

  Str list;
  AddListItem(list, "BASE");
  AddListItem(list, "Docs");
  // Differs from "Docs" only in case, so it counts as a duplicate and the first spelling stays.
  AddListItem(list, "docs");
  EXPECT_EQ(S(list), "BASE;Docs");
  EXPECT_TRUE(HasListItem(list, "DOCS"));
  // Whole items are compared: "Doc" is only the beginning of "Docs" and does not match.
  EXPECT_FALSE(HasListItem(list, "Doc"));
  // Subtraction ignores case too, so "b" removes "B"; "x" matches nothing and has no effect.
  EXPECT_EQ(S(SubtractListItems("A;B;C", "b;x")), "A;C");
}
