// On the real main form: registry values imported from REG and text files
// and from the live registry, INI entries from a file; the key rewriting,
// the duplicate question and its answers, skipped values counted in one
// message, the undo of a cancelled import, unreadable files. Dialogs are
// answered by script.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/ShellUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DirTree.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_ItemImports.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Makes the build folder path absolute. GetFullPathNameA returns 0 on failure and the needed size
// when the buffer is too small, so the test N > 0 && N < MAX_PATH covers both, and the path as
// built then stands in.
std::string FullTestDir() {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\itemimports_test";
  char Full[MAX_PATH] = {};
  const DWORD N = GetFullPathNameA(Dir.c_str(), MAX_PATH, Full, nullptr);
  return N > 0 && N < MAX_PATH ? std::string(Full) : Dir;
}
const std::string TestDir = FullTestDir();

// Binary mode keeps the bytes as given: in text mode the C runtime would turn each \n into \r\n,
// which would double the \r and break the two-byte units of UTF-16 text.
void WriteFile(const std::string& Path, const std::string& Bytes) {
  if (FILE* F = std::fopen(Path.c_str(), "wb")) {
    std::fwrite(Bytes.data(), 1, Bytes.size(), F);
    std::fclose(F);
  }
}

// UTF-16 LE with its byte order mark, as reg.exe export writes.
std::string Utf16(const std::wstring& W) {
  // The length is given explicitly so that exactly the two mark bytes are taken. NoBom in the
  // encoding test relies on this and cuts them off with substr(2).
  std::string R("\xFF\xFE", 2);
  for (wchar_t C : W) {
    // Low byte first: L'A' (0x0041) becomes 41 00 and 0x4E00 becomes 00 4E.
    R += static_cast<char>(C & 0xFF);
    R += static_cast<char>((C >> 8) & 0xFF);
  }
  return R;
}

std::string S(const Str& X) {
  return std::string(X.View());
}

// Ref("@HKCUSW") gives the name between the project's own variable delimiters, so the expected
// texts follow those constants instead of repeating them.
std::string Ref(const char* Name) {
  return S(VarOpenDelimiter) + Name + S(VarCloseDelimiter);
}

// The wait box's Cancel from a thread timer, served while an import
// processes messages.
void CALLBACK CancelSoon(HWND, UINT, UINT_PTR Id, DWORD) {
  // SetTimer was called without a window, so the timer is known only by the Id the system chose
  // and hands in here. Killing it makes it fire once; otherwise it would go on cancelling
  // whichever wait box is open later.
  KillTimer(nullptr, Id);
  WaitBoxCancel();
}

class ItemImportsTest : public ::testing::Test {
public:
  // The watchdog is a member, so it exists before SetUp opens the form and is still there while
  // TearDown closes it.
  ItemImportsTest() : Dog(120000) {}

protected:
  // The answers are set after OpenMainForm, because the callback given to it resets the whole host
  // and could drop whatever was set earlier.
  void SetUp() override {
    InitTests();
    CreateDirectoryA(TestDir.c_str(), nullptr);
    F = OpenMainForm([] { ResetItemImportsHost(); });
    ControlServices.CurrentPackageChoice = 1;
    // Answers given through the host replace the builder's dialogs. AskOverwrite, AskRegistryKeys
    // and AskLinkFolders stay unset here, so a test that needs them either sets its own answer or
    // meets the real dialog.
    ItemImportsHost.AskTargetPackage = [] { return true; };
    ItemImportsHost.AskGroups = [](Str&, const Str&) { return 3; }; // Ignore
    // The finished wait box closes by itself (else it waits for Close).
    ControlServices.GetAutoCloseScanProgressSetting = [] { return true; };
  }
  // The host is global, while some tests give it lambdas that refer to their local variables.
  // Resetting it after each test keeps a later import from calling into a stack frame that is
  // gone.
  void TearDown() override {
    CloseMainForm(F);
    ResetItemImportsHost();
  }
  // Looks the stream up on each call: undoing an import can put a new record table in place, and a
  // reference kept from before would still mean the old one.
  TMFldStream& Regs() { return *Info_Regs.Stream; }
  std::string Cell(TMFldStream& T, const char* Field, int32_t Row) {
    return S(T.GetStringByName(Str(Field), Row));
  }
  // Each row as key | name | type | data.
  std::vector<std::string> RegRows() {
    // Rows come in table order, so a comparison with this list also checks the order of import.
    // Tests whose source has no fixed order sort the result first.
    std::vector<std::string> R;
    for (int32_t I = 0; I < Regs().RowCount(); ++I)
      R.push_back(Cell(Regs(), "@FLD@RegKey", I) + "|" + Cell(Regs(), "@FLD@RegValName", I) + "|" +
                  Cell(Regs(), "@FLD@RegValType", I) + "|" + Cell(Regs(), "@FLD@RegValData", I));
    return R;
  }
  // Writes the bytes to a file and starts the import as if the open dialog had returned its name.
  // Reg chooses between the REG file format and the text record format.
  void ImportFile(const std::string& Name, const std::string& Bytes, bool Reg) {
    const std::string Path = TestDir + "\\" + Name;
    WriteFile(Path, Bytes);
    ImportRegistryFile(*F, Str(Path), Reg);
  }
  void ExpectSkipped(TScriptService& Svc, std::vector<std::string> Parts) {
    // Parts is captured by value because the callback runs during the import, after this function
    // has returned. Each part is looked for separately, so the wording between them may change.
    Svc.ExpectMessageDialog("Warning", [Parts](const Str& Text, const std::vector<Str>&) {
      for (const std::string& P : Parts)
        EXPECT_NE(S(Text).find(P), std::string::npos) << S(Text) << " lacks " << P;
      return 1;
    });
  }
  void ExpectDuplicate(TScriptService& Svc, int32_t Answer) {
    // One call scripts one question, and Answer goes back as the dialog's result (11 to 15). The
    // number of calls before an import therefore states how many questions it may ask.
    Svc.ExpectMessageDialog("New registry value error",
                            [Answer](const Str& Text, const std::vector<Str>&) {
                              EXPECT_NE(S(Text).find("is already present"), std::string::npos);
                              return Answer;
                            });
  }

  TWatchdog Dog;
  TFormMain* F = nullptr;
};

const std::wstring RegHead = L"Windows Registry Editor Version 5.00\r\n\r\n";

TEST_F(ItemImportsTest, KeysBecomeVariablesOnlyAtLevelBoundaries) {
  // The project's keys: a predefined one, a plain further key and a named
  // one, written with their variables.
  TMFldStream& K = *Info_RegsFolders.Stream;
  // Both kinds of row are covered: an unnamed one is replaced by its Value, a named one by its
  // variable. The Vendor value ends in a backslash, which must not keep its prefix from matching
  // "...\Vendor\X".
  const std::pair<const char*, std::string> Keys[] = {{"", Ref("@HKLMSW")},
                                                      {"", Ref("@HKLMSW") + "\\App"},
                                                      {"Vendor", Ref("@HKLMSW") + "\\Vendor\\"}};
  for (const auto& Row : Keys) {
    const int32_t R = K.AppendRecord(nullptr);
    K.SetStringByName(Str("Name"), R, Str(Row.first));
    K.SetStringByName(Str("Value"), R, Str(Row.second));
  }
  TRegKeyContext C;
  // Built after the rows are appended, since the context holds its own copies of the prefixes and
  // would not see rows added later.
  BuildRegistryKeyContext(C);
  // "...\Software\Apple" begins with the prefix "...\Software\App", but the next character is no
  // backslash, so the shorter Software prefix wins. SoftwareX falls back to the bare root for the
  // same reason. Blanks and letter case don't count in the match, a trailing backslash is dropped,
  // and the unmatched rest keeps its spelling.
  const struct {
    const char* Key;
    std::string Want;
  } Cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software\\Other\\Sub", Ref("@HKLMSW") + "\\Other\\Sub"},
      {"HKEY_LOCAL_MACHINE\\Software\\App\\Sub", Ref("@HKLMSW") + "\\App\\Sub"},
      {"HKEY_LOCAL_MACHINE\\Software\\Apple", Ref("@HKLMSW") + "\\Apple"},
      {"hkey_local_machine\\SOFTWARE\\x\\", Ref("@HKLMSW") + "\\x"},
      {"HKEY_LOCAL_MACHINE\\SoftwareX", Ref("@HKLM") + "\\SoftwareX"},
      {"HKEY_CURRENT_USER", Ref("@HKCU")},
      {"HKEY_CURRENT_USER\\Software\\ZudTest", Ref("@HKCUSW") + "\\ZudTest"},
      {"HKEY_LOCAL_MACHINE\\Software\\Vendor\\X", Ref("Vendor") + "\\X"},
      {"HKEY_LOCAL_MACHINE\\Software\\ Vendor", Ref("Vendor")},
      {"HKEY_LOCAL_MACHINE\\Software\\Vendors", Ref("@HKLMSW") + "\\Vendors"},
      {"HKEY_NOWHERE\\Software", ""},
      {"", ""},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(S(MapRegistryKeyToVariable(Str(Case.Key), C)), Case.Want) << Case.Key;
  // The key written with a variable maps the same way.
  EXPECT_EQ(S(MapRegistryKeyToVariable(Str(Ref("@HKLMSW") + "\\Other"), C)),
            Ref("@HKLMSW") + "\\Other");
}

TEST_F(ItemImportsTest, RegFileImportsTheTypesItCanHoldAndCountsTheRest) {
  // One value for each way through the import. In "Forged" the data holds byte 4, which separates
  // the fields of a record: taken as it stands, the text after it would read as a second Name
  // field.
  const std::wstring Reg = RegHead +
                           L"[HKEY_CURRENT_USER\\Software\\ZudTest\\A]\r\n"
                           L"\"Str\"=\"a \\\"q\\\" \\\\ b\"\r\n" +
                           L"\"Num\"=dword:0000001f\r\n" + L"\"Bin\"=hex:01,ab,ff\r\n" +
                           L"@=\"default\"\r\n" + L"\"Exp\"=hex(2):25,00,00,00\r\n" +
                           L"\"Q\"=hex(b):01,00,00,00,00,00,00,00\r\n" +
                           L"\"Multi\"=hex(7):61,00,00,00,00,00\r\n" + L"\"Lost\x4E00\"=\"x\"\r\n" +
                           L"\"Forged\"=\"a\x0004Name=b\"\r\n" + L"\"DataLost\"=\"\x4E00\"\r\n" +
                           L"[HKEY_NOWHERE\\X]\r\n\"Gone\"=\"1\"\r\n";
  TScriptService Svc;
  // Exp, Q and Multi are the three of an unsupported type; Lost, Forged and DataLost are the three
  // with text that cannot be kept. "Gone" lies under an unknown root and is neither imported nor
  // counted, so the total is 6.
  ExpectSkipped(Svc, {"6 registry value(s)", "3 of a type", "3 whose name or data"});
  ImportFile("types.reg", Utf16(Reg), true);
  const std::string K = Ref("@HKCUSW") + "\\ZudTest\\A";
  EXPECT_EQ(RegRows(),
            (std::vector<std::string>{K + "|Str|TEXT|a \"q\" \\ b", K + "|Num|INTEGER|$0000001F",
                                      K + "|Bin|BINARY|01ABFF", K + "||TEXT|default"}));
  for (int32_t R = 0; R < Regs().RowCount(); ++R) {
    EXPECT_EQ(Regs().GetIntegerByName(Str("@FLD@IMINT"), R), 3);
    EXPECT_EQ(Regs().GetIntegerByName(Str("@FLD@3264"), R), 1);
  }
}

TEST(ItemImportsText, LocalSourceRootTable) {
  InitUZUD_181_Const();
  // First row: the source folder C:\src\app\bin and the target folder both end in bin, so bin is
  // dropped and C:\src\app remains. With no folder in common, as lib against bin, the whole source
  // folder is kept. The last target begins with another variable and gives an empty result.
  const struct {
    const char* Source;
    std::string Target, Want;
  } Cases[] = {
      {"C:\\src\\app\\bin\\x.exe", Ref("@T") + "\\bin\\x.exe", "C:\\src\\app"},
      {"C:\\src\\app\\x.exe", Ref("@T") + "\\x.exe", "C:\\src\\app"},
      {"C:\\src\\Bin\\x.exe", Ref("@T") + "\\BIN\\x.exe", "C:\\src"},
      {"C:\\src\\lib\\x.exe", Ref("@T") + "\\bin\\x.exe", "C:\\src\\lib"},
      {"C:\\src\\app\\bin\\x.exe", Ref("@PF") + "\\bin\\x.exe", ""},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(S(FindLocalSourceRoot(Str(C.Source), Str(C.Target))), C.Want) << C.Source;
}

TEST(ItemImportsText, RegFileTextInEveryEncoding) {
  // The character E9 exists in the ANSI code page these tests expect and survives; 4E00 does not
  // and becomes byte 1, as does the field byte 4. The hex(2) line stays in the text and is only
  // counted.
  const std::wstring W = L"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"\x00e9\"\r\n"
                         L"\"b\"=hex(2):00,00\r\n\"c\"=\"\x4E00\x0004\"\r\n";
  const std::string Bom = Utf16(W), NoBom = Bom.substr(2);
  const std::string Ansi = "REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"\xE9\"\r\n"
                           "\"b\"=hex(2):00,00\r\n\"c\"=\"\x01\x01\"\r\n";
  // The ANSI text is input as well as expected result, so converting text that is already
  // converted must change nothing.
  for (const std::string& In : {Bom, NoBom, Ansi}) {
    int32_t Typed = 0;
    const Str Out = RegFileTextToAnsi(Str(In), Typed);
    EXPECT_EQ(S(Out), Ansi);
    EXPECT_EQ(Typed, 1);
  }
  // The field byte in an ANSI file is marked too.
  int32_t Typed = 0;
  // The mark takes the place of one byte by one byte, so the rest of the line keeps its position.
  EXPECT_EQ(S(RegFileTextToAnsi(Str(std::string("\"d\"=\"x\x04y\"")), Typed)),
            std::string("\"d\"=\"x\x01y\""));
}

TEST_F(ItemImportsTest, DuplicateAnswersTable) {
  // Three values; the second import finds every one listed (letter case
  // of key and name aside).
  const std::string First = Utf16(RegHead + L"[HKEY_CURRENT_USER\\Software\\ZudTest\\D]\r\n" +
                                  L"\"a\"=\"1\"\r\n\"b\"=\"1\"\r\n\"c\"=\"1\"\r\n");
  const std::string Second =
      Utf16(RegHead + L"[HKEY_CURRENT_USER\\SOFTWARE\\zudtest\\d]\r\n" +
            L"\"A\"=\"2\"\r\n\"B\"=\"2\"\r\n\"C\"=\"2\"\r\n\"new\"=\"2\"\r\n");
  const struct {
    // All and None settle the remaining duplicates only: after None, "new" is still added because
    // it is not listed yet, hence 4 rows. Stop at "B" ends the import before "C" and "new" are
    // reached, hence 3 rows, with the 2 already written to "a" kept.
    std::vector<int32_t> Answers;
    const char* Data; // a, b, c after the second import
    int32_t Rows;
  } Cases[] = {
      {{impYes, impAll}, "222", 4},        // All: the rest without asking
      {{impNo, impNone}, "111", 4},        // None: the rest skipped
      {{impYes, impNo, impYes}, "212", 4}, // one by one
      {{impYes, impStop}, "211", 3},       // Cancel keeps what came in, stops
  };
  for (const auto& Case : Cases) {
    // Starts each case from an empty list, so that first.reg meets no duplicate and needs no
    // scripted answer.
    EmptyItemTable(Info_Regs);
    {
      TScriptService Svc;
      ImportFile("first.reg", First, true);
    }
    {
      TScriptService Svc;
      for (int32_t A : Case.Answers) ExpectDuplicate(Svc, A);
      ImportFile("second.reg", Second, true);
    }
    ASSERT_EQ(Regs().RowCount(), Case.Rows) << Case.Data;
    std::string Data;
    // An overwritten value keeps its row, so the first three rows are still a, b and c in that
    // order.
    for (int32_t R = 0; R < 3; ++R) Data += Cell(Regs(), "@FLD@RegValData", R);
    EXPECT_EQ(Data, Case.Data);
  }
}

TEST_F(ItemImportsTest, CancelAndFailuresLeaveTheListAsItWas) {
  {
    TScriptService Svc;
    ImportFile("base.reg",
               Utf16(RegHead + L"[HKEY_CURRENT_USER\\Software\\ZudTest\\C]\r\n\"k\"=\"1\"\r\n"),
               true);
  }
  ASSERT_EQ(RegRows().size(), 1u);
  const std::vector<std::string> Before = RegRows();
  // The wait box's Cancel in the middle: the list as before, even the
  // value already overwritten.
  ItemImportsHost.AskOverwrite = [](const Str&, const Str&) {
    // The question comes up at "k", the second value. By then "n1" has been added, so the undo has
    // to remove a new row as well as bring back the old data.
    WaitBoxCancel();
    return impYes;
  };
  {
    TScriptService Svc;
    ImportFile("cancel.reg",
               Utf16(RegHead + L"[HKEY_CURRENT_USER\\Software\\ZudTest\\C]\r\n" +
                     L"\"n1\"=\"x\"\r\n\"k\"=\"2\"\r\n\"n2\"=\"x\"\r\n"),
               true);
  }
  EXPECT_EQ(RegRows(), Before);
  // An unreadable file is named; nothing changes.
  {
    TScriptService Svc;
    Svc.ExpectMessageDialog("Error!", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(S(Text).find("missing.reg"), std::string::npos) << S(Text);
      return 1;
    });
    // Calls the import directly, because ImportFile would first create the file that has to be
    // missing.
    ImportRegistryFile(*F, Str(TestDir + "\\missing.reg"), true);
  }
  EXPECT_EQ(RegRows(), Before);
  // The groups question's Cancel ends before anything.
  ItemImportsHost.AskGroups = [](Str&, const Str&) { return 2; };
  {
    TScriptService Svc;
    ImportFile("more.reg",
               Utf16(RegHead + L"[HKEY_CURRENT_USER\\Software\\ZudTest\\C]\r\n\"z\"=\"1\"\r\n"),
               true);
  }
  EXPECT_EQ(RegRows(), Before);
}

TEST_F(ItemImportsTest, TextRecordsAndGroups) {
  // Answer 1 assigns what was put into Groups to the imported rows; the check of row 0 at the end
  // shows that it reached the list.
  ItemImportsHost.AskGroups = [](Str& Groups, const Str& Message) {
    EXPECT_NE(S(Message).find("imported Registry values"), std::string::npos);
    Groups = Str("BASE");
    return 1;
  };
  // In a text file the fields are separated by the two bytes F7 F7, while the importer's own
  // record text uses byte 4. It is a separate constant because a hex escape runs on over hex
  // digits: written directly before "Data", it would swallow the D and the a.
  const std::string Sep = "\xF7\xF7";
  const std::string Text = "Key=HKEY_LOCAL_MACHINE\\Software\\T" + Sep + "Name=n" + Sep + "Type=I" +
                           Sep + "Data=5" + Sep + "\r\n\r\n" + // empty line
                           "Key=" + Sep + "Name=x" + Sep + "Type=T" + Sep + "Data=1" + Sep +
                           "\r\n" + // no key
                           "Key=HKEY_LOCAL_MACHINE\\Software\\T" + Sep + "Name=m" + Sep +
                           "Type=WHAT" + Sep + "Data=d" + Sep + "\r\n";
  TScriptService Svc;
  ImportFile("values.txt", Text, false);
  const std::string K = Ref("@HKLMSW") + "\\T";
  EXPECT_EQ(RegRows(), (std::vector<std::string>{K + "|n|INTEGER|5", K + "|m|TEXT|d"}));
  Str Groups;
  GetGroupColumns(&Regs(), 0, Groups);
  EXPECT_EQ(S(Groups), "BASE");
}

TEST_F(ItemImportsTest, LiveRegistryValuesByType) {
  const char* const Key = "Software\\ZudTest\\Live";
  // Clears what an interrupted run may have left, since stale values would show up among the
  // imported rows. The result is ignored because the key is normally absent.
  RegDeleteTreeA(HKEY_CURRENT_USER, Key);
  HKEY H = nullptr, Sub = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &H, nullptr),
      ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyExA(H, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &Sub, nullptr),
            ERROR_SUCCESS);
  // The wide call stores names and data such as 4E00 unconverted. Size counts bytes including the
  // terminator: "text" is 5 characters of 2 bytes, so 10.
  auto SetW = [](HKEY K, const wchar_t* Name, DWORD Type, const void* Data, DWORD Size) {
    RegSetValueExW(K, Name, 0, Type, static_cast<const BYTE*>(Data), Size);
  };
  SetW(H, L"Sz", REG_SZ, L"text", 10);
  SetW(H, L"Exp", REG_EXPAND_SZ, L"%TEMP%", 14);
  // Stored as the 32 bits FFFFFFFB and listed as -5: the live import writes a signed decimal
  // number, whereas a REG file's dword stays hexadecimal.
  const int32_t Neg = -5;
  SetW(H, L"Dw", REG_DWORD, &Neg, 4);
  const unsigned char Bin[] = {0x00, 0x7F, 0xA0};
  SetW(H, L"Bin", REG_BINARY, Bin, 3);
  const unsigned long long Q = 7;
  SetW(H, L"Q", REG_QWORD, &Q, 8);
  SetW(H, L"Multi", REG_MULTI_SZ, L"a\0b\0", 10);
  SetW(H, L"Lost\x4E00", REG_SZ, L"x", 4);
  SetW(H, L"LostData", REG_SZ, L"\x4E00", 4);
  SetW(Sub, L"Deep", REG_SZ, L"d", 4);
  RegCloseKey(Sub);
  RegCloseKey(H);
  // With no option bit set the subkeys are walked all the same, which the row for Sub\Deep shows.
  ItemImportsHost.AskRegistryKeys = [](Str& Keys, int32_t& Flags) {
    Keys = Str("HKEY_CURRENT_USER\\Software\\ZudTest\\Live");
    Flags = 0;
    return true;
  };
  {
    TScriptService Svc;
    // Q and Multi have types the list cannot hold, Lost and LostData have text the code page
    // lacks. Exp is not among them: its text is read directly here, while in a REG file the same
    // type arrives as hex(2) and is skipped.
    ExpectSkipped(Svc, {"4 registry value(s)", "2 of a type", "2 whose name or data"});
    F->TB_ImportRegsFromKeysClick(nullptr);
  }
  // Done before the checks, so that a failed expectation does not leave the test key in the
  // registry.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZudTest");
  std::vector<std::string> Rows = RegRows();
  // The registry promises no order of values. After sorting, the row of Sub comes first because
  // the backslash (5C) sorts before the bar (7C).
  std::sort(Rows.begin(), Rows.end());
  const std::string K = Ref("@HKCUSW") + "\\ZudTest\\Live";
  EXPECT_EQ(Rows, (std::vector<std::string>{K + "\\Sub|Deep|TEXT|d", K + "|Bin|BINARY|007FA0",
                                            K + "|Dw|INTEGER|-5", K + "|Exp|TEXT|%TEMP%",
                                            K + "|Sz|TEXT|text"}));
}

TEST_F(ItemImportsTest, IniEntriesInFileOrder) {
  const std::string Path = TestDir + "\\six.ini";
  // Comment and section lines give no row of their own. Blanks around the equals sign and the
  // quotes around a value are dropped, and "d=" still gives a row, with empty data.
  WriteFile(Path, "; comment\r\n[One]\r\na=1\r\nb = \"quoted\"\r\n[Two]\r\nc=3\r\nd=\r\n"
                  "[Three]\r\ne=5\r\nf=6\r\n");
  TScriptService Svc;
  ImportIniEntriesFromText(*F, Str(Path));
  TMFldStream& T = *Info_IniEntries.Stream;
  std::vector<std::string> Rows;
  for (int32_t R = 0; R < T.RowCount(); ++R)
    Rows.push_back(Cell(T, "@FLD@INISec", R) + "|" + Cell(T, "@FLD@INIValName", R) + "|" +
                   Cell(T, "@FLD@INIValData", R));
  EXPECT_EQ(Rows, (std::vector<std::string>{"One|a|1", "One|b|quoted", "Two|c|3", "Two|d|",
                                            "Three|e|5", "Three|f|6"}));
  // The wait box's Cancel, arriving while the walk processes messages,
  // restores the list afterwards: a timer already due when the walk starts.
  ItemImportsHost.AskGroups = [](Str&, const Str&) {
    // Sleep processes no messages, so the timer becomes due here but its callback cannot run until
    // the import itself handles messages, when the wait box is there to be cancelled.
    SetTimer(nullptr, 0, 1, CancelSoon);
    Sleep(50);
    return 3;
  };
  const int32_t Before = T.RowCount();
  std::string Big;
  // Each section has its own name, so no entry is a duplicate, and 300 of them give the walk time
  // to process messages before it ends.
  for (int I = 0; I < 300; ++I) Big += "[S" + std::to_string(I) + "]\r\nk=v\r\n";
  WriteFile(Path, Big);
  ImportIniEntriesFromText(*F, Str(Path));
  // The restored list is a new record table.
  EXPECT_EQ(Info_IniEntries.Stream->RowCount(), Before);
}

// A shortcut written through the shell's own link object.
bool WriteShortcut(const std::string& LinkPath, const std::string& Target, const char* Args) {
  // CoInitialize also succeeds when COM is already running on this thread, and each success needs
  // its own CoUninitialize. A failed call must not be paired with one, hence the test of Init at
  // the end.
  const HRESULT Init = CoInitialize(nullptr);
  bool Ok = false;
  IShellLinkA* Link = nullptr;
  IPersistFile* File = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&Link))) &&
      SUCCEEDED(Link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&File)))) {
    Link->SetPath(Target.c_str());
    // The icon is set together with the arguments, so a shortcut written without Args has neither.
    // The expected row of "Other" ends in two empty columns for that reason.
    if (Args) {
      Link->SetArguments(Args);
      Link->SetIconLocation(Target.c_str(), 1);
    }
    Link->SetShowCmd(SW_SHOWMAXIMIZED);
    Link->SetHotkey(0x0241);
    wchar_t W[MAX_PATH];
    // IPersistFile takes a wide path; the length -1 converts up to and including the terminator.
    MultiByteToWideChar(CP_ACP, 0, LinkPath.c_str(), -1, W, MAX_PATH);
    Ok = SUCCEEDED(File->Save(W, TRUE));
  }
  // The interfaces go before CoUninitialize, which may unload the code behind them. Either pointer
  // can still be null when a step above failed.
  if (File) File->Release();
  if (Link) Link->Release();
  if (SUCCEEDED(Init)) CoUninitialize();
  return Ok;
}

TEST_F(ItemImportsTest, ShortcutsBindToListedFiles) {
  const std::string Dir = TestDir + "\\links";
  CreateDirectoryA(Dir.c_str(), nullptr);
  CreateDirectoryA((Dir + "\\sub").c_str(), nullptr);
  const std::string Prog = TestDir + "\\prog.exe";
  WriteFile(Prog, "MZ");
  ASSERT_TRUE(WriteShortcut(Dir + "\\Prog.lnk", Prog, "/x"));
  // No listed file has this source, so the link keeps its absolute target and is dropped when only
  // linked shortcuts are wanted.
  ASSERT_TRUE(WriteShortcut(Dir + "\\sub\\Other.lnk", "C:\\windows\\notepad.exe", nullptr));
  // Two listed files from the same source.
  TMFldStream& Files = *Info_Files.Stream;
  // One source with two outputs: the single shortcut to it has to give two links, one for each
  // listed file.
  for (const char* Out : {"a", "b"}) {
    const int32_t R = Files.AppendRecord(nullptr);
    Files.SetStringByName(Str("@FLD@FileIn"), R, Str(Prog));
    Files.SetStringByName(Str("@FLD@FullOutPath"), R, Str(Ref("@APPDIR") + "\\" + Out + ".exe"));
    Files.SetIntegerByName(Str("@FLD@3264"), R, 2);
  }
  const int32_t FolderRow = Info_LinksFolders.Stream->AppendRecord(nullptr);
  Info_LinksFolders.Stream->SetStringByName(Str("Value"), FolderRow, Str(Ref("@PROGRAMS")));
  const std::string A = Ref("@APPDIR") + "\\a.exe", B = Ref("@APPDIR") + "\\b.exe",
                    P = Ref("@PROGRAMS");
  // The shown folder outlives the form: the next test starts without it.
  struct TShownFolder {
    // Placed in a destructor so that the filter is cleared whichever way the test is left.
    ~TShownFolder() { SetListFolderFilter(Info_Links, 0, Str(), 0, 0); }
  } Shown;
  // The bound links' icon, the file's source, becomes the file's output.
  const std::string BoundA = "Prog|" + P + "|" + A + "|2|/x|" + A,
                    BoundB = "Prog|" + P + "|" + B + "|2|/x|" + B;
  const struct {
    int32_t Options;
    std::vector<std::string> Rows; // caption|folder|target|bits|arguments|icon
  } Cases[] = {
      {0, {BoundA, BoundB, "Other|" + P + "\\sub|C:\\windows\\notepad.exe|1||"}},
      {PM_JUSTLINKEDTOLISTED, {BoundA, BoundB}},
  };
  for (const auto& Case : Cases) {
    EmptyItemTable(Info_Links);
    // The links page shows that folder (a new project's predefined folders
    // come first in the table).
    SetListFolderFilter(Info_Links, 0, Str(P), 0, 0);
    ItemImportsHost.AskLinkFolders = [&](Str& Folders, int32_t& Flags) {
      // Byte 2 separates the folders in the answer.
      Folders = Str(Dir + "\x02" + Dir); // a repeated folder counts once
      Flags = Case.Options;
      return true;
    };
    {
      TScriptService Svc;
      F->TBLinks_ImportFromFolderClick(nullptr);
    }
    TMFldStream& L = *Info_Links.Stream;
    std::vector<std::string> Rows;
    for (int32_t R = 0; R < L.RowCount(); ++R)
      Rows.push_back(Cell(L, "@FLD@Caption", R) + "|" + Cell(L, "@FLD@FileDir", R) + "|" +
                     Cell(L, "@FLD@LinkLinked", R) + "|" +
                     std::to_string(L.GetIntegerByName(Str("@FLD@3264"), R)) + "|" +
                     Cell(L, "@FLD@ExecArgs", R) + "|" + Cell(L, "@FLD@Icon", R));
    // The order in which the files are found is not fixed, so both sides are sorted before the
    // comparison.
    std::sort(Rows.begin(), Rows.end());
    std::vector<std::string> Want = Case.Rows;
    std::sort(Want.begin(), Want.end());
    EXPECT_EQ(Rows, Want) << Case.Options;
    // The bound links carry their file's link id.
    for (int32_t R = 0; R < L.RowCount(); ++R) {
      if (Cell(L, "@FLD@Caption", R) != "Prog") continue;
      // A result of 0 or more is the row of the file with that id, so the link and its file really
      // refer to each other.
      EXPECT_GE(FindRecordById(Info_Files, 1, L.GetIntegerByName(Str("@FLD@FileLinkId"), R)), 0);
    }
  }
  // A second import loads no duplicate.
  {
    // The folder answer of the last case is still set, so this run again asks for linked shortcuts
    // only and finds both bound links already listed.
    const int32_t Before = Info_Links.Stream->RowCount();
    TScriptService Svc;
    F->TBLinks_ImportFromFolderClick(nullptr);
    EXPECT_EQ(Info_Links.Stream->RowCount(), Before);
  }
  // Only linked shortcuts, but no listed file: the warning, nothing else.
  EmptyItemTable(Info_Files);
  {
    TScriptService Svc;
    Svc.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(S(Text), "There are no listed files to link to.");
      return 1;
    });
    F->TBLinks_ImportFromFolderClick(nullptr);
  }
}

// The folder dialog of "Import links from folder" offers the shell's
// special folders (desktop, start menu, programs...) as its roots: each
// root is one of those folders of this machine, found through the shell.
TEST_F(ItemImportsTest, LinkImportTreeShowsTheSpecialFoldersAsRoots) {
  std::vector<std::string> Roots;
  bool Seen = false;
  // The command below stays in its dialog, so the dialog has to be examined from idle time. The
  // step returns false until the dialog is visible and is then tried again; true ends it.
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    // Walks the control tree with a stack, so the search does not depend on how deeply the folder
    // tree is nested in the dialog.
    std::vector<TWinControl*> Stack{D};
    while (!Stack.empty()) {
      TWinControl* C = Stack.back();
      Stack.pop_back();
      if (auto* T = dynamic_cast<TGrid_DirTree*>(C)) {
        Seen = true;
        // Follows siblings from the first node and never goes down to children, so only the roots
        // are collected.
        for (TTreeNTNode* N = T->Tree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
          Roots.push_back(S(T->NodePath(N)));
      }
      for (int32_t I = 0; I < C->ControlCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(C->Controls(I))) Stack.push_back(W);
    }
    // Leaves by Cancel, so nothing is imported; the empty links list at the end confirms it.
    D->BtnCancel->Click();
    return true;
  }});
  {
    TScriptService Svc;
    F->TBLinks_ImportFromFolderClick(nullptr);
    Pump();
  }
  ASSERT_TRUE(Seen) << "no folder tree in the dialog";
  ASSERT_FALSE(Roots.empty());
  char Desktop[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, Desktop)));
  bool HasDesktop = false;
  for (const std::string& R : Roots) {
    EXPECT_EQ(R.compare(1, 2, ":\\"), 0) << R; // a path of this machine
    // Windows paths ignore letter case, and the two calls may spell the same folder differently.
    HasDesktop = HasDesktop || _stricmp(R.c_str(), Desktop) == 0;
  }
  EXPECT_TRUE(HasDesktop) << Desktop;
  EXPECT_EQ(Info_Links.Stream->RowCount(), 0);
}

TEST_F(ItemImportsTest, CancelledShortcutImportRestoresFilesAndLinks) {
  const std::string Dir = TestDir + "\\links2";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Prog = TestDir + "\\prog2.exe";
  WriteFile(Prog, "MZ");
  for (int I = 0; I < 5; ++I)
    ASSERT_TRUE(WriteShortcut(Dir + "\\P" + std::to_string(I) + ".lnk", Prog, nullptr));
  TMFldStream& Files = *Info_Files.Stream;
  const int32_t R = Files.AppendRecord(nullptr);
  Files.SetStringByName(Str("@FLD@FileIn"), R, Str(Prog));
  Files.SetStringByName(Str("@FLD@FullOutPath"), R, Str(Ref("@APPDIR") + "\\p.exe"));
  // The starting point for the last check: before the import the file has no link id, which reads
  // as 0.
  ASSERT_EQ(GetRowId(Info_Files, 1, 0), 0);
  ItemImportsHost.AskLinkFolders = [&](Str& Folders, int32_t& Flags) {
    Folders = Str(Dir);
    Flags = 0;
    return true;
  };
  // The wait box's Cancel, due as soon as the scan processes messages.
  ItemImportsHost.AskGroups = [](Str&, const Str&) {
    SetTimer(nullptr, 0, 1, CancelSoon);
    Sleep(50);
    return 3;
  };
  TScriptService Svc;
  F->TBLinks_ImportFromFolderClick(nullptr);
  EXPECT_EQ(Info_Links.Stream->RowCount(), 0);
  // The file's link id, given out for the first link, is gone again.
  EXPECT_EQ(GetRowId(Info_Files, 1, 0), 0);
}

// Runs Command (Wine's own programs); with Output its standard output
// goes there. The exit code, or -1 when it did not start.
int32_t RunProgram(const std::string& Command, const std::string& Output = std::string()) {
  // The output handle must be inheritable, and CreateProcessA must be told to pass handles on (its
  // fifth argument, TRUE); without both the child could not write to the file.
  SECURITY_ATTRIBUTES Sa{sizeof Sa, nullptr, TRUE};
  HANDLE Out = INVALID_HANDLE_VALUE;
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  if (!Output.empty()) {
    Out =
        CreateFileA(Output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &Sa, CREATE_ALWAYS, 0, nullptr);
    // This flag puts all three standard handles of the structure into force, so error and input
    // are handed on as well.
    Si.dwFlags = STARTF_USESTDHANDLES;
    Si.hStdOutput = Out;
    Si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    Si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  }
  PROCESS_INFORMATION Pi{};
  // CreateProcessA takes a writable command line, hence the copy.
  std::string Line = Command;
  const BOOL Ok = CreateProcessA(nullptr, Line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &Si, &Pi);
  // The child has its own inherited handle. Closing this one at once means that the file is
  // released when the child ends.
  if (Out != INVALID_HANDLE_VALUE) CloseHandle(Out);
  if (!Ok) return -1;
  // If the minute runs out, the exit code reads as STILL_ACTIVE (259), which callers that expect 0
  // see as a failure.
  WaitForSingleObject(Pi.hProcess, 60000);
  DWORD Code = 0;
  GetExitCodeProcess(Pi.hProcess, &Code);
  CloseHandle(Pi.hThread);
  CloseHandle(Pi.hProcess);
  return static_cast<int32_t>(Code);
}

// The registry list built into a fixture's single-file setup: Out.
void BuildRegistryRows(const std::filesystem::path& Dir, const std::string& Out) {
  namespace fs = std::filesystem;
  fs::create_directories(Dir / "work");
  THeadlessBuild Host;
  Host.StandardAnswers();
  TBuildFixture Fx(Str((Dir / "fixture").string()));
  Fx.WriteDataFile("MZ main program image", "MZ uninstaller image");
  Fx.MakeRich();
  Fx.BindLanguages();
  // The fixture has its own registry table, so the imported rows are copied over field by field
  // before the build reads them.
  TMFldStream& Src = *Info_Regs.Stream;
  for (int32_t R = 0; R < Src.RowCount(); ++R) {
    const int32_t T = Fx.Registry.Stream->AppendRecord(nullptr);
    CopyMatchingFields(Src, *Fx.Registry.Stream, R, T);
  }
  TFileBuildSystem Sys(Fx.Folder, Fx.InitFolder);
  // The global points at a local object, so it has to be cleared before this function returns.
  BuildSystem = &Sys;
  BuildWorkFolder = Str((Dir / "work").string());
  // The result is kept and checked only after the globals are restored, because a failed ASSERT
  // returns at once. It leaves this helper only; the calling test goes on.
  const bool Built = BuildOutput(Str(Out), Str(), 0x1);
  BuildSystem = nullptr;
  BuildWorkFolder = Str();
  ASSERT_TRUE(Built) << S(ProgressLogText);
}

// Values of every type made by reg.exe, exported by reg.exe (UTF-16) and
// imported from that file, and the same key imported from the registry;
// each list built into a setup. The Python judge reg_import_judge.py reads
// both setups' scripts against reg.exe's own query (ZUD_REG_JUDGE_DIR).
TEST_F(ItemImportsTest, RegExeValuesReachTheBuiltScript) {
  namespace fs = std::filesystem;
  // An empty variable counts as unset, and the folder then lies below the build folder.
  const char* Env = std::getenv("ZUD_REG_JUDGE_DIR");
  const fs::path Dir = fs::absolute(
      Env && *Env ? fs::path(Env) : fs::path(ZUD_BINARY_DIR) / "ui" / "main" / "reg_judge");
  // Deletes the whole folder with everything in it, so the variable must name a folder used for
  // nothing else.
  fs::remove_all(Dir);
  fs::create_directories(Dir);
  const std::string Key = "HKCU\\Software\\ZudTest\\Judge";
  RunProgram("reg.exe delete " + Key + " /f");
  // Nine values, of which the live import can hold six: Quad, Multi and Nothing have types without
  // a counterpart in the list. 4294967291 is 2^32 - 5, the unsigned spelling of -5.
  const char* const Adds[] = {
      "/v Text /t REG_SZ /d \"hello world\"", "/v Expand /t REG_EXPAND_SZ /d \"%TEMP%\\x\"",
      "/v Small /t REG_DWORD /d 31",          "/v Negative /t REG_DWORD /d 4294967291",
      "/v Bin /t REG_BINARY /d 01ab7f",       "/v Quad /t REG_QWORD /d 7",
      "/v Multi /t REG_MULTI_SZ /d a\\0b",    "/v Nothing /t REG_NONE /d 00",
      "/ve /t REG_SZ /d \"the default\"",
  };
  for (const char* A : Adds) ASSERT_EQ(RunProgram("reg.exe add " + Key + " " + A + " /f"), 0) << A;
  const std::string RegFile = (Dir / "judge.reg").string();
  ASSERT_EQ(RunProgram("reg.exe export " + Key + " \"" + RegFile + "\" /y"), 0);
  ASSERT_EQ(RunProgram("reg.exe query " + Key, (Dir / "query.txt").string()), 0);
  ItemImportsHost.AskGroups = [](Str& Groups, const Str&) {
    Groups = Str("BASE");
    return 1;
  };
  {
    TScriptService Svc;
    // The count is left open here: reg.exe exports Expand as hex(2), which the file import skips,
    // so the file loses more values than the live import, where the number is checked.
    ExpectSkipped(Svc, {"of a type the project cannot hold"});
    ImportRegistryFile(*F, Str(RegFile), true);
  }
  BuildRegistryRows(Dir / "fromfile", (Dir / "fromfile.exe").string());
  // The same key is imported a second time; with the rows still there each value would raise the
  // duplicate question.
  EmptyItemTable(Info_Regs);
  ItemImportsHost.AskRegistryKeys = [](Str& Keys, int32_t& Flags) {
    Keys = Str("HKEY_CURRENT_USER\\Software\\ZudTest\\Judge");
    Flags = 0;
    return true;
  };
  {
    TScriptService Svc;
    ExpectSkipped(Svc, {"3 of a type the project cannot hold"});
    F->TB_ImportRegsFromKeysClick(nullptr);
  }
  RunProgram("reg.exe delete HKCU\\Software\\ZudTest /f");
  EXPECT_EQ(Info_Regs.Stream->RowCount(), 6); // Text, Expand, Small, Negative, Bin, default
  BuildRegistryRows(Dir / "live", (Dir / "live.exe").string());
}

} // namespace

namespace {

// The registry page after a REG file came in: the keys' tree beside the
// values of the chosen key.
TEST_F(ItemImportsTest, ScreenshotOfTheRegistryPageAfterAnImport) {
  const std::wstring Reg = RegHead + L"[HKEY_CURRENT_USER\\Software\\ZudTest\\Settings]\r\n"
                                     L"\"Path\"=\"C:\\\\Program Files\\\\ZudTest\"\r\n"
                                     L"\"Count\"=dword:00000010\r\n"
                                     L"\"Key\"=hex:01,ab,ff\r\n"
                                     L"@=\"default\"\r\n"
                                     L"[HKEY_CURRENT_USER\\Software\\ZudTest\\Window]\r\n"
                                     L"\"Left\"=dword:00000064\r\n";
  F->SetBounds(0, 0, 1000, 700);
  // A new project's key roots.
  F->ResetProject();
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;System changes;Registry entries")));
  Pump();
  ImportFile("screen.reg", Utf16(Reg), true);
  // Four values under Settings, counting the default one, and one under Window.
  ASSERT_EQ(Regs().RowCount(), 5);
  // The project's keys down to the imported ones.
  const std::string Base = Ref("@HKCUSW") + "\\ZudTest";
  for (const std::string& K :
       {Ref("@HKLMSW"), Ref("@HKCUSW"), Base, Base + "\\Settings", Base + "\\Window"}) {
    const int32_t R = Info_RegsFolders.Stream->AppendRecord(nullptr);
    Info_RegsFolders.Stream->SetStringByName(Str("Value"), R, Str(K));
  }
  // The rows were appended to the table directly, so the trees know nothing of them until they are
  // rebuilt; the search for the Settings node depends on this.
  F->RefreshRegsFolderTrees();
  Pump();
  TTreeNT* Tree = F->TreeRegsFoldersGridRegs;
  ASSERT_TRUE(Tree && F->Grid_Regs && F->Grid_Regs->Showing() && Tree->Showing());
  Tree->FullExpand();
  TTreeNTNode* Settings = FindNodeByFolderKey(Str(Base + "\\Settings"), TTreeRef(31));
  ASSERT_NE(Settings, nullptr);
  Tree->SetSelected(Settings);
  // The change handler is called directly with the chosen node, so the list's current folder is
  // set without relying on the tree to report the selection.
  F->Tree_FileFolders_GridFilesChange(Tree, Settings);
  Pump();
  // The chosen key is the list's folder; every value stays listed.
  EXPECT_EQ(S(ListCurrentFolder(Info_Regs, 0)), Base + "\\Settings");
  EXPECT_EQ(ListedDataRows(Info_Regs).size(), 5u);
  EXPECT_TRUE(Screenshot(F, "items_regs"));
}

} // namespace
