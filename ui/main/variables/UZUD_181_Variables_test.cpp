// Variable delimiters, reference removal and the variable name lists on the
// project's real tables; the preferences judged by reg.exe of the prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "ui/main/variables/UZUD_181_VarCommands.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"
#include "ui/vcl/VclTest.h"

namespace {

// "<" and ">" stand for the default delimiters « and ».
std::string P(const char* Text) {
  // Works byte by byte, so each angle bracket becomes one byte: "a<b>" gives the four bytes a,
  // 0xAB, b, 0xBB. A text that needs real angle brackets can't go through here, which is why
  // expectations such as "<%" are written as bare literals.
  std::string S;
  for (const char* C = Text; *C; ++C) S += *C == '<' ? '\xAB' : *C == '>' ? '\xBB' : *C;
  return S;
}

// Hands out a reference, so a row added through it lands in the global pool that the tested
// functions read.
TMainStream_Info& Pool(int32_t I) {
  return UserVariablesPool.Tables[I];
}
// The position is the table index in UserVariablesPool (pvGeneral is 0, pvURL is 7), so the order
// must follow that array.
enum { pvGeneral, pvCond, pvExpr, pvFile, pvIni, pvReg, pvRes, pvURL, pvCab };

// Appends one record and returns its row number. Fields are looked up by name, and a misspelt one
// is reported as a failure and skipped, while the remaining fields are still written.
int32_t AddRow(TMainStream_Info& T, std::initializer_list<std::pair<const char*, std::string>> C) {
  const int32_t R = T.Stream->AddRecord(nullptr);
  for (const auto& [Field, Value] : C) {
    const int32_t F = T.Stream->FieldIndexByName(Str(Field));
    EXPECT_GE(F, 0) << Field;
    // EXPECT_GE doesn't end the function, so this test keeps a negative index away from SetString.
    if (F >= 0) T.Stream->SetString(F, R, Str(Value));
  }
  return R;
}
// Copies the bytes before the temporary holding them dies at the end of the statement, and lets
// the assertions compare plain strings.
std::string Cell(TMainStream_Info& T, const char* Field, int32_t Row) {
  return std::string(T.Stream->GetStringByName(Str(Field), Row).View());
}

// reg.exe of the prefix, run as a program of its own: the stored value.
std::string RegQuery(const char* Name) {
  // TRUE makes both pipe ends inheritable. The child needs the write end, and the read end is
  // taken out again below.
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  HANDLE rd = nullptr, wr = nullptr;
  if (!CreatePipe(&rd, &wr, &sa, 0)) return "<no pipe>";
  SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = wr;
  // Error output shares the pipe. A message about a missing value contains no REG_SZ and so ends
  // up as "<absent>".
  si.hStdError = wr;
  PROCESS_INFORMATION pi{};
  // A std::string rather than a literal, because CreateProcessA takes a non-const command line
  // buffer.
  std::string cmd = std::string("reg.exe query \"HKCU\\Software\\KERO\\ZUD\\Info\" /v ") + Name;
  BOOL ok = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                           nullptr, &si, &pi);
  // The parent's copy of the write end has to go before reading. ReadFile reports the end of the
  // pipe only once the last write handle is closed, so the loop below would otherwise wait
  // forever.
  CloseHandle(wr);
  std::string out;
  if (ok) {
    char buf[512];
    DWORD n = 0;
    while (ReadFile(rd, buf, sizeof(buf), &n, nullptr) && n) out.append(buf, n);
    // Waits only after the pipe is drained. A child blocked on a full pipe would never exit if the
    // wait came first.
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  CloseHandle(rd);
  if (!ok) return "<reg.exe not started>";
  // "    VarO    REG_SZ    <value>"
  size_t p = out.find("REG_SZ");
  if (p == std::string::npos) return "<absent>";
  // Skips the six letters of REG_SZ, then the padding: from "    VarO    REG_SZ    <%" followed by
  // a line break, the result is "<%".
  p += 6;
  while (p < out.size() && (out[p] == ' ' || out[p] == '\t')) ++p;
  size_t e = out.find_first_of("\r\n", p);
  return out.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

// Gives each test empty project tables and texts, the default delimiters and no stored
// preferences. The host callbacks are replaced by recorders, so no question or error waits for a
// user and a test can check what was asked.
class VariablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    VclTest::InitTests();
    // Removes values left by an interrupted run, which RegQuery would otherwise take for values
    // written by the current test.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    ResetVariablesHost();
    // Only the second argument, the message text, is kept. Answer is read through this at the
    // moment of the call, so a test can change it between two calls.
    VariablesHost.AskYesNo = [this](const Str&, const Str& T) {
      Questions.push_back(std::string(T.View()));
      return Answer;
    };
    VariablesHost.ShowError = [this](const Str&, const Str& T) {
      Errors.push_back(std::string(T.View()));
    };
    VarOpenDelimiter = Str("\xAB");
    VarCloseDelimiter = Str("\xBB");
    PrjInfoText = Str();
    PrjGlobalText = Str();
  }
  // The order matters: the delimiter call writes the preferences again, so the registry key is
  // deleted after it. The host is reset because its callbacks capture this and must not outlive
  // the fixture object.
  void TearDown() override {
    // The environment's templates go back with the default pair.
    SetVariableDelimiters(Str("\xAB"), Str("\xBB"), false, true);
    VarOpenDelimiter = Str("\xAB");
    VarCloseDelimiter = Str("\xBB");
    ResetVariablesHost();
    FreeProjectItemTables();
    InvalidateVariableNameLists();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  }
  // They grow in call order and need no clearing between tests, since the framework builds a new
  // fixture object for each one.
  std::vector<std::string> Questions, Errors;
  bool Answer = true;
};

// ---- One text ----

TEST(VariableText, DelimiterPairs) {
  // A closing delimiter pairs with the nearest opening one before it: in "<a <b>" only the part
  // around b is rewritten and the first opening stays. The result isn't scanned again, so turning
  // "<" into "<<" gives "<<a>>" and doesn't go on growing.
  struct Case {
    const char* Name;
    std::string In, Open, Close, Want; // Want empty: no pair, nothing written
  } Cases[] = {
      {"plain pair", P("a <@T> b"), "<%", "%>", "a <%@T%> b"},
      {"two pairs", P("<x><y>"), "[", "]", "[x][y]"},
      {"lone opening stays", P("a <b"), "[", "]", ""},
      {"lone opening before a pair", P("<a <b>"), "[", "]", P("<a [b]")},
      {"closing before any opening", P("> a <b>"), "[", "]", P("> a [b]")},
      {"new delimiters hold the old", P("<a>"), P("<<"), P(">>"), P("<<a>>")},
      {"no pair at all", "no references here", "[", "]", ""},
      {"empty", "", "[", "]", ""},
  };
  for (const Case& C : Cases) {
    // The preset text shows whether a call that returns false left its output alone.
    Str out("untouched");
    bool changed =
        RewriteDelimiterPairs(Str(C.In), Str("\xAB"), Str("\xBB"), Str(C.Open), Str(C.Close), out);
    EXPECT_EQ(changed, !C.Want.empty()) << C.Name;
    EXPECT_EQ(std::string(out.View()), C.Want.empty() ? "untouched" : C.Want) << C.Name;
  }
}

TEST(VariableText, RichTextRewriteKeepsMarkup) {
  // The opening delimiter written as an escape, the closing one as a byte
  // and an upper-case escape elsewhere that must survive untouched.
  Str rtf("{\\rtf1\\ansi\\b Path: \\'ab@T\\'bb\\\\x \\'E9t\\'e9\\par\\b0 }");
  Str out;
  // The new pair contains braces, which would open and close groups in rich text. They therefore
  // come out escaped: "{%" is written as "\{%" and "%}" as "%\}". The escaped backslash right
  // after the reference must remain two characters.
  ASSERT_TRUE(RewriteDelimiterPairs(rtf, Str("\xAB"), Str("\xBB"), Str("{%"), Str("%}"), out));
  EXPECT_EQ(std::string(out.View()),
            "{\\rtf1\\ansi\\b Path: \\{%@T%\\}\\\\x \\'E9t\\'e9\\par\\b0 }");
  // Non-ASCII new delimiters come out as lower-case escapes.
  ASSERT_TRUE(RewriteDelimiterPairs(rtf, Str("\xAB"), Str("\xBB"), Str("\xA7"), Str("\xB6"), out));
  EXPECT_EQ(std::string(out.View()),
            "{\\rtf1\\ansi\\b Path: \\'a7@T\\'b6\\\\x \\'E9t\\'e9\\par\\b0 }");
  // Without a pair the value is not rewritten at all.
  Str plain("{\\rtf1\\ansi \\'AB only an opening\\par}");
  Str untouched("same");
  EXPECT_FALSE(
      RewriteDelimiterPairs(plain, Str("\xAB"), Str("\xBB"), Str("["), Str("]"), untouched));
  EXPECT_EQ(std::string(untouched.View()), "same");
}

TEST(VariableText, ReferenceRemoval) {
  struct Case {
    const char* Name;
    // Since an empty Want means no change, a text that would vanish completely can't be expressed
    // as a case here.
    std::string In, Want; // empty Want: nothing removed
  } Cases[] = {
      {"plain and modified, any case", P("a<URL>b<.EF.url>c<uRl>"), "abc"},
      {"a longer name stays", P("x<URLx>y<URL>"), P("x<URLx>y")},
      {"other names only", P("<Other> <URL2>"), ""},
      {"lone opening", P("<URL and more"), ""},
  };
  for (const Case& C : Cases) {
    Str out("untouched");
    // The name has to match as a whole, ignoring case, with a prefix such as ".EF." allowed. That
    // is why URLx and URL2 survive a removal of URL.
    bool changed = RemoveNamedReferences(Str(C.In), Str("URL"), Str("\xAB"), Str("\xBB"), out);
    EXPECT_EQ(changed, !C.Want.empty()) << C.Name;
    EXPECT_EQ(std::string(out.View()), C.Want.empty() ? "untouched" : C.Want) << C.Name;
  }
  // Rich text: the reference written with escapes goes, markup stays.
  Str out;
  ASSERT_TRUE(RemoveNamedReferences(Str("{\\rtf1 a\\'abURL\\'bb\\par b}"), Str("url"), Str("\xAB"),
                                    Str("\xBB"), out));
  EXPECT_EQ(std::string(out.View()), "{\\rtf1 a\\par b}");
}

// ---- Every store ----

TEST_F(VariablesTest, DelimiterChangeRewritesEveryStoreAndThePreferences) {
  // The rows mix references with values that must come through unchanged: "a.exe" has none, and
  // "<lone" has an opening delimiter without a closing one.
  AddRow(Info_Files, {{"@FLD@FileDir", P("<@T>\\bin")}, {"@FLD@FileOut", "a.exe"}});
  AddRow(Pool(pvURL), {{"Name", "Page"}, {"@FLD@URL", P("http://x/<Page>")}, {"Dst", P("<D>")}});
  AddRow(Info_Opt1, {{"Name", "Opt"}, {"VarOn", P("<On> <lone")}});
  AddRow(Info_FilesFolders, {{"Name", "App"}, {"Value", P("<@PF>\\App")}});
  PrjInfoText = Str(P("[PAGE1]\r\nText=Hi <@PRODUCT>\r\nRtf={\\rtf1 \\'ab@T\\'bb\\par}\r\n"
                      "Plain=no refs\r\n"));
  PrjGlobalText = Str(P("Out=<@T>\\setup.exe\r\n"));
  // The third argument converts the project (tables and texts), the fourth the environment
  // (templates and stored preferences). The tests that pass false, true show the split.
  ASSERT_TRUE(SetVariableDelimiters(Str("<%"), Str("%>"), true, true));
  EXPECT_EQ(Cell(Info_Files, "@FLD@FileDir", 0), "<%@T%>\\bin");
  EXPECT_EQ(Cell(Info_Files, "@FLD@FileOut", 0), "a.exe");
  EXPECT_EQ(Cell(Pool(pvURL), "@FLD@URL", 0), "http://x/<%Page%>");
  EXPECT_EQ(Cell(Pool(pvURL), "Dst", 0), "<%D%>");
  // The unpaired opening keeps its old byte even though the delimiters are now different.
  EXPECT_EQ(Cell(Info_Opt1, "VarOn", 0), "<%On%> " + P("<lone"));
  EXPECT_EQ(Cell(Info_FilesFolders, "Value", 0), "<%@PF%>\\App");
  std::string info(PrjInfoText.View());
  EXPECT_NE(info.find("Text=Hi <%@PRODUCT%>\r\n"), std::string::npos) << info;
  // The escapes \'ab and \'bb give way to bare characters, because "<%" and "%>" hold nothing that
  // rich text must escape.
  EXPECT_NE(info.find("Rtf={\\rtf1 <%@T%>\\par}\r\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Plain=no refs\r\n"), std::string::npos) << info;
  // The text had no GLOBAL section before the call, so the change itself has to record the
  // project's pair there.
  EXPECT_EQ(std::string(ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("VarO")).View()), "<%");
  EXPECT_EQ(std::string(ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("VarC")).View()), "%>");
  EXPECT_EQ(std::string(PrjGlobalText.View()), "Out=<%@T%>\\setup.exe\r\n");
  EXPECT_EQ(std::string(VarOpenDelimiter.View()), "<%");
  // The outside judge: reg.exe reads the pair the builder stored.
  EXPECT_EQ(RegQuery("VarO"), "<%");
  EXPECT_EQ(RegQuery("VarC"), "%>");
  EXPECT_TRUE(Errors.empty());
  // The same pair again changes nothing.
  Str before = PrjInfoText;
  ASSERT_TRUE(SetVariableDelimiters(Str("<%"), Str("%>"), true, true));
  EXPECT_EQ(std::string(PrjInfoText.View()), std::string(before.View()));
}

TEST_F(VariablesTest, EnvironmentChangeRewritesTheBuildsDefaultItems) {
  std::vector<std::string> Before;
  // Takes copies of the bytes, because the pointers lead to the live templates that the next call
  // rewrites.
  for (Str* T : DefaultItemTemplates()) Before.emplace_back(T->View());
  // A template added to or taken from the list stops the test here until the count is adjusted.
  ASSERT_EQ(Before.size(), 11u);
  PrjInfoText = Str(P("[P]\r\nK=<a>\r\n"));
  ASSERT_TRUE(SetVariableDelimiters(Str("[["), Str("]]"), false, true));
  for (Str* T : DefaultItemTemplates()) {
    // Searches for either byte on its own, so one half-converted reference is enough to fail.
    const std::string V(T->View());
    EXPECT_EQ(V.find_first_of("\xAB\xBB"), std::string::npos) << V;
  }
  EXPECT_EQ(std::string(UninstallerPath.View()), "[[@W]]\\zud_un10.exe");
  EXPECT_EQ(std::string(UninstallCaption.View()), "Uninstall [[@PRODUCT]]");
  EXPECT_NE(std::string(DefaultUninstallRegRecords[0].View())
                .find("Data=\"[[@W]]\\zud_un10.exe\" /C=UC /N=\"[[@UNINSTKEY]]\""),
            std::string::npos);
  EXPECT_NE(std::string(DefaultUninstallRegRecords[5].View()).find("Data=[[@T]]\\instlog.rwq"),
            std::string::npos);
  // The environment alone: the project's texts keep their pair.
  EXPECT_EQ(std::string(PrjInfoText.View()), P("[P]\r\nK=<a>\r\n"));
  // And back: every template byte for byte as it was.
  ASSERT_TRUE(SetVariableDelimiters(Str("\xAB"), Str("\xBB"), false, true));
  // Relies on DefaultItemTemplates returning the templates in the same order as when Before was
  // filled.
  size_t I = 0;
  for (Str* T : DefaultItemTemplates()) EXPECT_EQ(std::string(T->View()), Before[I++]);
}

TEST_F(VariablesTest, FailedSecondPreferenceWritePutsTheFirstBackAndChangesNothing) {
  // Stores a pair other than the default first, so that a restored "[[" can be told from a value
  // that was never written.
  ASSERT_TRUE(SetVariableDelimiters(Str("[["), Str("]]"), false, true));
  ASSERT_EQ(RegQuery("VarO"), "[[");
  AddRow(Info_Files, {{"@FLD@FileDir", "[[@T]]"}});
  PrjInfoText = Str("[A]\r\nK=[[x]]\r\n");
  // A copy taken before the replacement and captured by value. Calling VariablesHost.WritePref
  // from inside the new callback would call that callback again without end.
  auto real = VariablesHost.WritePref;
  VariablesHost.WritePref = [real](const Str& Name, const Str& Value) {
    // Only VarC fails. VarO really reaches the registry as "<%", so finding "[[" there afterwards
    // proves that it was put back.
    return Name.View() == "VarC" ? false : real(Name, Value);
  };
  EXPECT_FALSE(SetVariableDelimiters(Str("<%"), Str("%>"), true, true));
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(RegQuery("VarO"), "[[");
  EXPECT_EQ(RegQuery("VarC"), "]]");
  EXPECT_EQ(Cell(Info_Files, "@FLD@FileDir", 0), "[[@T]]");
  EXPECT_EQ(std::string(PrjInfoText.View()), "[A]\r\nK=[[x]]\r\n");
  EXPECT_EQ(std::string(VarOpenDelimiter.View()), "[[");
}

TEST_F(VariablesTest, ProjectWithOtherDelimitersAnsweredNoOrYes) {
  // No: the environment takes the project's pair, the texts stay.
  PrjInfoText = Str("[GLOBAL]\r\nVarO=<%\r\nVarC=%>\r\n[P]\r\nK=<%a%>\r\n");
  // The environment still has the default pair here and the project's GLOBAL section names "<%"
  // and "%>", which is what raises the question.
  Answer = false;
  CheckProjectDelimiters();
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(std::string(VarOpenDelimiter.View()), "<%");
  EXPECT_EQ(RegQuery("VarO"), "<%");
  EXPECT_EQ(RegQuery("VarC"), "%>");
  EXPECT_EQ(std::string(ReadIniKey(PrjInfoText, Str("P"), Str("K")).View()), "<%a%>");
  // Yes: the project is converted to the environment's pair.
  PrjInfoText = Str("[GLOBAL]\r\nVarO=[\r\nVarC=]\r\n[P]\r\nK=[a]\r\n");
  // This half builds on the first: the environment now holds "<%" and "%>", so "[a]" must become
  // "<%a%>" and not the default pair. The two halves can't be swapped.
  AddRow(Info_Files, {{"@FLD@FileDir", "[@T]\\x"}});
  Answer = true;
  CheckProjectDelimiters();
  EXPECT_EQ(std::string(ReadIniKey(PrjInfoText, Str("P"), Str("K")).View()), "<%a%>");
  EXPECT_EQ(Cell(Info_Files, "@FLD@FileDir", 0), "<%@T%>\\x");
  EXPECT_EQ(std::string(ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("VarO")).View()), "<%");
  EXPECT_EQ(std::string(VarOpenDelimiter.View()), "<%");
}

TEST_F(VariablesTest, ReferenceRemovalCoversTextsAndRemovalFieldsOnly) {
  // The same name stands in two fields of one row, to show that the field decides whether a
  // reference is removed.
  AddRow(Info_Files, {{"@FLD@FileDir", P("<@T>\\<Url>")}, {"@FLD@Condition", P("<URL>=1")}});
  AddRow(Pool(pvCond), {{"Name", "C"}, {"Default", P("<.EF.url>x")}});
  AddRow(Pool(pvGeneral), {{"Name", "G"}, {"Value", P("<URLS>")}});
  PrjInfoText = Str(P("[P]\r\nA=go <URL> now\r\nB=keep <URLS>\r\n"));
  Answer = true;
  OfferReferenceRemoval(Str("URL"));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("'URL'"), std::string::npos);
  EXPECT_EQ(Cell(Info_Files, "@FLD@FileDir", 0), P("<@T>\\"));
  EXPECT_EQ(Cell(Info_Files, "@FLD@Condition", 0), P("<URL>=1")); // not a removal field
  EXPECT_EQ(Cell(Pool(pvCond), "Default", 0), "x");
  EXPECT_EQ(Cell(Pool(pvGeneral), "Value", 0), P("<URLS>"));
  // Only the reference itself goes. The spaces on both sides stay, hence the two blanks in "go
  // now".
  EXPECT_EQ(std::string(PrjInfoText.View()), P("[P]\r\nA=go  now\r\nB=keep <URLS>\r\n"));
  // No: nothing goes.
  Answer = false;
  AddRow(Pool(pvGeneral), {{"Name", "H"}, {"Value", P("<Gone>")}});
  OfferReferenceRemoval(Str("Gone"));
  // Row 1, because row 0 of this table is still G from the first half.
  EXPECT_EQ(Cell(Pool(pvGeneral), "Value", 1), P("<Gone>"));
}

// ---- Names ----

TEST_F(VariablesTest, NameTests) {
  // The system names and folder roots come from lists that must be filled before the lookups for
  // @WINVERSION, @PF and @HKAPP_PATHS can succeed.
  FillSystemVariablesList();
  FillPredefinedFolderRoots();
  AddRow(Pool(pvReg), {{"Name", "RegValue"}});
  AddRow(Info_Opt1, {{"Name", "OptVar"}});
  PrjInfoText = Str("[PAGE_SEL1]\r\nVarName=SelVar\r\n");
  struct Case {
    const char* Name;
    bool Found;
  } Cases[] = {{"@WINVERSION", true}, {"@winversion", true}, {"RegValue", true},
               {"REGVALUE", true},    {"@PF", true},         {"@HKAPP_PATHS", true},
               {"OptVar", false},     {"SelVar", false},     {"Unknown", false}};
  // FindVariable returns an index, negative when nothing matches. OptVar and SelVar exist in the
  // project but are expected to be missed: a variable row in Info_Opt1 or a VarName key in the
  // texts isn't part of this search.
  for (const Case& C : Cases) EXPECT_EQ(FindVariable(Str(C.Name)) >= 0, C.Found) << C.Name;
  EXPECT_EQ(FindVariable(Str("regvalue")), FindVariable(Str("RegValue")));
  // Many tests without a change: no rebuild; a new row is seen.
  int32_t rebuilds = VariableNameListRebuilds();
  for (int i = 0; i < 1000; ++i) FindVariable(Str("RegValue"));
  EXPECT_EQ(VariableNameListRebuilds(), rebuilds);
  AddRow(Pool(pvFile), {{"Name", "Fresh"}});
  EXPECT_GE(FindVariable(Str("fresh")), 0);
  // AddRow inserts a record and then writes a field, yet the count rises by one only: both changes
  // are covered by a single rebuild.
  EXPECT_EQ(VariableNameListRebuilds(), rebuilds + 1);
  // The predefined rows, in their order.
  ASSERT_EQ(Info_LinksFolders.Stream->RecordCount(), 14);
  EXPECT_EQ(Cell(Info_LinksFolders, "Name", 0), "@SMFOLDER");
  EXPECT_EQ(Cell(Info_RegsFolders, "Desc", 6), "Applications paths key");
  EXPECT_EQ(Info_TempFilesFolders.Stream->RecordCount(), 7);
}

TEST_F(VariablesTest, ImageSourceList) {
  RebuildImageSourceList();
  // Each entry ends in two 0x02 bytes. Entries are joined by line breaks with none after the last,
  // and "None" is there even without any images.
  EXPECT_EQ(std::string(ControlServices.ImageSourceList.View()), std::string("None\x02\x02"));
  AddRow(Info_Images, {{"REFNAME", "Logo"}});
  // A row without a name must leave no entry, so the expected list goes straight from Logo to Pic.
  AddRow(Pool(pvFile), {{"Name", ""}});
  AddRow(Pool(pvFile), {{"Name", "Pic"}});
  AddRow(Pool(pvCond), {{"Name", "Cv"}});
  AddRow(Pool(pvRes), {{"Name", "Rs"}});
  RebuildImageSourceList();
  EXPECT_EQ(std::string(ControlServices.ImageSourceList.View()),
            std::string("None\x02\x02\r\nLogo\x02\x02\r\nFILE = Pic\x02\x02\r\nCONDVAR = "
                        "Cv\x02\x02\r\nRESOURCE = Rs\x02\x02"));
}

TEST_F(VariablesTest, EvaluationTexts) {
  AddRow(Pool(pvGeneral), {{"Name", "G"}, {"Value", "value"}});
  PrjInfoText = Str("[VARIABLES]\r\nOwn=mine\r\n[OTHER]\r\nX=1\r\n");
  struct Case {
    const char* Name;
    bool Sample;
    std::string In, Want;
  } Cases[] = {
      {"folder, sample", true, P("<@T>\\bin"), "C:\\X\\bin"},
      {"registry root, sample", true, P("<@HKLM>\\Soft"), "HKEY_X\\Soft"},
      {"system value, sample", true, P("v<@WINVERSION>"), "vX"},
      {"folder, placeholder", false, P("<@T>\\bin"), "\x0E@T\x0F\\bin"},
      {"no sample for the app paths key", false, P("<@HKAPP_PATHS>"), "\x0E@HKAPP_PATHS\x0F"},
      {"user variable", false, P("<G>!"), "value!"},
      {"installer texts' variable", true, P("<Own>"), "mine"},
  };
  for (const Case& C : Cases) {
    Str text(C.In);
    // Expands the text in place, so the same object is the input and the result.
    ExpandVariablesInContext(
        C.Sample ? BuildSampleVariablesText() : BuildPlaceholderVariablesText(), text);
    EXPECT_EQ(std::string(text.View()), C.Want) << C.Name;
  }
}

// ---- Commands ----

TEST_F(VariablesTest, NineKindsAddCancelAndEmptyRemove) {
  // The callbacks in the command tests capture locals by reference and are invalid once their test
  // ends, so each of these tests starts with a reset before setting its own.
  ResetVariableCommandsHost();
  int32_t dialogs = 0;
  bool confirm = true;
  // Plays the user: checks that the edit table holds exactly the one new record, names it after
  // the kind, and returns confirm as Ok or Cancel. The name is written before a Cancel too, so the
  // cancelled round shows that the edit is dropped.
  VariableCommandsHost.ShowDialog = [&](int32_t Kind, const Str& Caption, uint32_t) {
    ++dialogs;
    EXPECT_EQ(std::string(Caption.View()), VariableKinds[Kind].Caption);
    EXPECT_EQ(EditTable.Stream->RecordCount(), 1);
    EditTable.Stream->SetStringByName(Str("Name"), 0, Str(("V" + std::to_string(Kind)).c_str()));
    return confirm;
  };
  VariableCommandsHost.AskYesNo = [this](const Str&, const Str& T) {
    Questions.push_back(std::string(T.View()));
    return true;
  };
  // This answer belongs to VariablesHost. The separate AskYesNo of VariableCommandsHost above says
  // yes to everything, and both record into Questions.
  Answer = false; // no reference removal
  for (int32_t K = 0; K < VariableKindCount; ++K) {
    SCOPED_TRACE(VariableKinds[K].Page);
    TMainStream_Info& T = VariableTable(K);
    // Remove without a row: nothing asked, nothing done.
    Questions.clear();
    EXPECT_FALSE(RemoveCurrentVariable(K));
    EXPECT_TRUE(Questions.empty());
    EXPECT_FALSE(VariableRemoveEnabled(K));
    // Cancel: table, listeners and id counters as before.
    confirm = false;
    int32_t ids[IdSlotCount];
    // Taken before the cancelled call, so the comparison below shows that no id was used up by a
    // record that was never added.
    for (int32_t S = 0; S < IdSlotCount; ++S) ids[S] = T.IdSlots[S].NextId;
    const int32_t listeners = T.Stream->ListenerCount();
    EXPECT_EQ(NewVariable(K), -1);
    EXPECT_EQ(T.Stream->RecordCount(), 0);
    EXPECT_EQ(T.Stream->ListenerCount(), listeners);
    for (int32_t S = 0; S < IdSlotCount; ++S) EXPECT_EQ(T.IdSlots[S].NextId, ids[S]) << S;
    // Ok: appended with what the dialog stored.
    confirm = true;
    EXPECT_EQ(NewVariable(K), 0);
    ASSERT_EQ(T.Stream->RecordCount(), 1);
    EXPECT_EQ(Cell(T, "Name", 0), "V" + std::to_string(K));
    EXPECT_TRUE(VariableRemoveEnabled(K));
    // Removing through the grids: VarPagesTest.
  }
  // One cancelled and one confirmed dialog for each kind. The removals without a row must not open
  // any.
  EXPECT_EQ(dialogs, 2 * VariableKindCount);
}

TEST_F(VariablesTest, NewUrlVariableStartsWithDownloadIntroductionOff) {
  ResetVariableCommandsHost();
  Str strings;
  VariableCommandsHost.ShowDialog = [&](int32_t, const Str&, uint32_t) {
    // Reads the record while the dialog would be open, so the check covers the starting values and
    // not something filled in after Ok.
    strings = EditTable.Stream->GetStringByName(Str("@FLD@Strings"), 0);
    return true;
  };
  ASSERT_EQ(NewVariable(7), 0);
  // Bit 0 of the form's mode, under the key the installer reads.
  const Str Form = ReadVisualKey(strings, Str("DLG_DOWNLOADINTRO"), Str("Form"), Str());
  // The Form value is itself a small list of keys, from which WNDMODE is read. The default of 0
  // makes a missing key fail the test, as bit 0 must be set.
  EXPECT_EQ(ReadIniTopKeyInt(Form, Str("WNDMODE"), 0) & 1, 1) << strings.c_str();
  EXPECT_EQ(Cell(VariableTable(7), "@FLD@Strings", 0), std::string(strings.View()));
}

TEST_F(VariablesTest, ConditionalValueList) {
  ResetVariableCommandsHost();
  std::vector<std::string> warnings;
  // What the simulated user types next. Each step sets it before running a command that asks for a
  // value.
  Str next;
  VariableCommandsHost.AskValue = [&](uint32_t, Str& V) {
    V = next;
    return true;
  };
  VariableCommandsHost.Warning = [&](const Str&, const Str& T) {
    warnings.push_back(std::string(T.View()));
  };
  // The duplicate check must compare expanded values: "<ONE>" differs from "1" as text but is
  // refused with a warning once both stand for "1".
  VariableCommandsHost.Expand = [](const Str& V) {
    return V.View() == "<ONE>" ? Str("1") : V; // a value that expands to "1"
  };
  // Created without an owner, so the test has to delete it, which it does further down to check
  // what happens to the target.
  auto* L = new TListBox(nullptr);
  int32_t changes = 0;
  // The commands announce a change through OnClick, so a refused value must leave this count as it
  // was.
  L->OnClick = [&](TObject*) { ++changes; };
  SetValueListTarget(L);
  // The steps run on one list, each starting from what the previous one left. Changes and Warnings
  // are running totals, so moving or adding a step shifts the numbers of those after it.
  struct Step {
    const char* Name;
    std::function<void()> Run;
    std::string Want; // items joined by "|", 0x02 shown as "~"
    int32_t Changes;
    size_t Warnings;
  } Steps[] = {
      {"add 1",
       [&] {
         next = Str("1");
         ValueListAdd();
       },
       "1~~IS the value of the variable", 1, 0},
      {"add 1 again",
       [&] {
         next = Str("1");
         ValueListAdd();
       },
       "1~~IS the value of the variable", 1, 1},
      {"add what expands to 1",
       [&] {
         next = Str("<ONE>");
         ValueListAdd();
       },
       "1~~IS the value of the variable", 1, 2},
      {"change switch", [&] { ValueListChangeSwitch(); }, "1~~IS NOT the value of the variable", 2,
       2},
      {"edit keeps the switch",
       [&] {
         next = Str("2");
         ValueListEdit();
       },
       "2~~IS NOT the value of the variable", 3, 2},
      {"switch back", [&] { ValueListChangeSwitch(); }, "2~~IS the value of the variable", 4, 2},
      {"empty switch becomes IS",
       [&] {
         L->Items().Put(0, Str("3\x02\x02"));
         ValueListChangeSwitch();
       },
       "3~~IS the value of the variable", 5, 2},
      {"remove", [&] { ValueListRemove(); }, "", 6, 2},
  };
  for (const Step& S : Steps) {
    S.Run();
    std::string items;
    for (int32_t i = 0; i < L->Items().Count(); ++i) {
      std::string t(L->Items().Get(i).View());
      // Makes the separators visible in failure messages: an item is the value, two 0x02 bytes and
      // the switch text.
      for (char& c : t) c = c == '\x02' ? '~' : c;
      items += (i ? "|" : "") + t;
    }
    EXPECT_EQ(items, S.Want) << S.Name;
    EXPECT_EQ(changes, S.Changes) << S.Name;
    EXPECT_EQ(warnings.size(), S.Warnings) << S.Name;
  }
  // The list dies: the commands find no target and ask nothing.
  delete L;
  bool asked = false;
  // An assignment, not a comparison: it notes the call and returns true, as if the user had
  // confirmed.
  VariableCommandsHost.AskValue = [&](uint32_t, Str&) { return asked = true; };
  EXPECT_EQ(ValueListTarget(), nullptr);
  ValueListAdd();
  ValueListEdit();
  ValueListRemove();
  ValueListChangeSwitch();
  EXPECT_FALSE(asked);
}

// ---- Name tests at scale (the timings are bench/wine/VariablesTiming) ----

TEST_F(VariablesTest, NameTestsWithoutChangeDoNotRebuild) {
  // Name tests at 10,000 user variables against 100.
  double n[2];
  int32_t vars[2] = {100, 10000};
  for (int i = 0; i < 2; ++i) {
    // Both rounds name their rows from V0 upwards, so the first round's rows have to go or the
    // names would repeat.
    Pool(pvGeneral).Stream->Clear();
    for (int32_t r = 0; r < vars[i]; ++r)
      AddRow(Pool(pvGeneral), {{"Name", "V" + std::to_string(r)}});
    // The first lookup after the inserts pays for the rebuild, which keeps it out of the timed
    // loop and out of the count read next.
    FindVariable(Str("V0"));
    int32_t rebuilds = VariableNameListRebuilds();
    auto t0 = std::chrono::steady_clock::now();
    {
      // Steps through the names by seven and wraps at the row count: with 100 rows, k = 15 gives
      // 105 % 100 = 5 and looks up "v5". The lower-case v also makes each lookup ignore case.
      for (int k = 0; k < 1000; ++k)
        EXPECT_GE(FindVariable(Str(("v" + std::to_string(k * 7 % vars[i])).c_str())), 0);
    }
    // The times are only printed. What the test asserts is the unchanged rebuild count, so a slow
    // machine can't fail it.
    n[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(VariableNameListRebuilds(), rebuilds);
  }
  std::printf("[ figures ] 1,000 name tests: %.3f ms at 100 variables, %.3f ms at 10,000\n",
              n[0] * 1e3, n[1] * 1e3);
}

} // namespace
