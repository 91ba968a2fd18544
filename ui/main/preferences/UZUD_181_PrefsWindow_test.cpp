// The preferences window, the environment character set dialog and the
// introduction editor, driven by posted input under Wine and Xvfb and
// judged on the registry (also by Wine's reg.exe) and the project texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/preferences/UZUD_181_Charsets.h"
#include "ui/main/preferences/UZUD_181_Intro.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/preferences/UZUD_181_PrefsWindow.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Copies the text into a std::string, which gtest can print on a failure and which offers the
// find, substr and rfind used below.
std::string S(const Str& V) {
  return std::string(V.View());
}

// Wine's reg.exe: what another program sees of a value.
std::string RegQuery(const char* Section, const char* Value) {
  // The TRUE makes both pipe ends inheritable, which the child needs to write to its end.
  SECURITY_ATTRIBUTES Sa{sizeof Sa, nullptr, TRUE};
  HANDLE Read = nullptr, Write = nullptr;
  if (!CreatePipe(&Read, &Write, &Sa, 0)) return "";
  // The child has no use for the read end, so it is taken out of inheritance; only the write end
  // passes over.
  SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  Si.dwFlags = STARTF_USESTDHANDLES;
  Si.hStdOutput = Write;
  Si.hStdError = Write;
  PROCESS_INFORMATION Pi{};
  // /reg:32 reads the 32-bit view of the registry, the same one ValueExists opens with
  // KEY_WOW64_32KEY. The string is not const because CreateProcessA is handed its buffer as a
  // writable one.
  std::string Cmd = std::string("reg.exe query \"HKCU\\Software\\KERO\\ZUD\\") + Section +
                    "\" /v " + Value + " /reg:32";
  if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &Si, &Pi)) {
    CloseHandle(Read);
    CloseHandle(Write);
    return "";
  }
  // Our own write end must be closed before the read loop: ReadFile reports the end of the pipe
  // only when the last write handle is gone, so with this one open the loop would wait forever
  // after reg.exe has exited.
  CloseHandle(Write);
  std::string Out;
  char Buf[4096];
  DWORD N = 0;
  while (ReadFile(Read, Buf, sizeof Buf, &N, nullptr) && N) Out.append(Buf, N);
  // The output is complete by now, since the loop ran until the pipe ended; the wait only lets the
  // process finish and is capped at 20 seconds.
  WaitForSingleObject(Pi.hProcess, 20000);
  CloseHandle(Pi.hProcess);
  CloseHandle(Pi.hThread);
  CloseHandle(Read);
  return Out;
}

// True when the value can be queried, whatever its type or size: no buffer is passed, so no data
// is fetched. A section key that cannot be opened counts as "not there", which is what a
// preference never written looks like.
bool ValueExists(const char* Section, const char* Value) {
  HKEY K = nullptr;
  const std::string Key = std::string("Software\\KERO\\ZUD\\") + Section;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, Key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &K) !=
      ERROR_SUCCESS)
    return false;
  const bool Found =
      RegQueryValueExA(K, Value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(K);
  return Found;
}

// Shared ground of the tests: the whole preference tree is deleted and both hosts are reset before
// and after each test. The dialogs are modal, so a test installs an idle script first and then
// opens the window; the script runs inside that call, drives the window and must close it, or the
// call does not return.
class PrefsWindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitTests(); }
  void SetUp() override {
    // Also deleted at the start, because a run that was cut short leaves its values behind and the
    // tests count on defaults.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
    ResetPreferencesHost();
    PreferencesWindowHost = {};
  }
  void TearDown() override {
    ResetPreferencesHost();
    // The callbacks capture locals of the test body by reference, and those are gone by now, so
    // they must not stay installed for a later window.
    PreferencesWindowHost = {};
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  }
};

// Changes one row each on pages 2, 1, 8 and 5, closes with Enter and then judges the results three
// ways: by the getters, by the existence of a value and by reg.exe. The window is gone by then, so
// whatever is found was stored by the rows themselves.
TEST_F(PrefsWindowTest, RowsStoreAsTheyChangeAndEnterCloses) {
  TWatchdog Dog(30000);
  bool Seen = false;
  TIdleScript Script({[&] {
    TFormPreferences* F = FormPreferences.Get();
    // The script is installed before the window exists; false means "not yet", and it is asked
    // again at a later idle moment.
    if (!F || !F->Visible()) return false;
    Seen = true;
    EXPECT_EQ(F->FormStyle(), fsStayOnTop);
    EXPECT_EQ(S(F->Caption()), "Preferences - Global");
    EXPECT_TRUE(F->BtnSetEnvCharset->Visible());
    // With no delimiters stored, the label shows the built-in opening one, byte 0xAB between two
    // blanks.
    EXPECT_EQ(S(F->LbVarDelimitersO->Caption()), " \xAB ");
    Screenshot(F, "preferences_window");
    // Files loading: with nothing stored, Auto refresh
    // shows what the builder does, on.
    F->ShowPreferencePage(2);
    // RowEditor searches the shown page only, so each lookup has to follow its page switch. The
    // cast gives null both for an absent row and for an editor of another class.
    auto* Refresh = dynamic_cast<TCheckBox*>(F->RowEditor("Auto refresh"));
    EXPECT_TRUE(Refresh && Refresh->Checked());
    // The button belongs to page 0 and must be hidden with it.
    EXPECT_FALSE(F->BtnSetEnvCharset->Visible());
    auto* Dll = dynamic_cast<TCheckBox*>(F->RowEditor("Auto set shared dll mode"));
    // A null editor is skipped here instead of crashing the script; the check of the stored
    // setting after the window closes then fails.
    if (Dll) Click(Dll, 5, 5);
    auto* Mode = dynamic_cast<TComboBox*>(F->RowEditor("Input files path mode"));
    if (Mode) {
      Mode->SetItemIndex(2);
      // In the VCL, choosing an index in code raises no OnChange, so the handler is called
      // directly to make the row store 2.
      if (Mode->OnChange) Mode->OnChange(Mode);
    }
    F->ShowPreferencePage(1);
    auto* Horz = dynamic_cast<TCheckBox*>(F->RowEditor("Horizontal lines"));
    if (Horz) Click(Horz, 5, 5);
    F->ShowPreferencePage(8);
    auto* Reopen = dynamic_cast<TSpinEdit*>(F->RowEditor("Reopen count"));
    if (Reopen) Reopen->SetValue(5); // below the range: 16
    F->ShowPreferencePage(5);
    auto* MaxH = dynamic_cast<TSpinEdit*>(F->RowEditor("Help headers max H"));
    // Above the range: the value read back at the end is 344.
    if (MaxH) MaxH->SetValue(999);
    // Pages visited again read their values anew and write nothing by that.
    F->ShowPreferencePage(2);
    // Page 2 has now been shown twice, so an "Auto refresh" row that stored while merely being
    // filled would leave the value that is checked for after closing.
    F->ShowPreferencePage(1);
    // The same pointer as on the first visit: a page's editors are kept and shown again, not
    // rebuilt.
    EXPECT_EQ(F->RowEditor("Horizontal lines"), Horz);
    EXPECT_TRUE(Horz && Horz->Checked() && Horz->Visible());
    // The rows are the property grid's: captions painted in its fixed
    // column, editors placed in its value column.
    if (Horz) {
      EXPECT_EQ(Horz->Parent(), F->GridPreferences);
      EXPECT_GE(Horz->Left(), F->GridPreferences->CellRect(3, 0).left);
      EXPECT_GE(F->GridPreferences->RowCount(), 7) << "one row per preference of the page";
    }
    Screenshot(F, "preferences_grids_page");
    Key(VK_RETURN, 0, F->TreePreferences);
    return true;
  }});
  // Modal: the script above runs within this call, which returns once Enter has closed the window.
  // The pointers taken in the script are dead afterwards.
  ShowPreferences(0);
  EXPECT_TRUE(Seen);
  EXPECT_FALSE(FormPreferences) << "the window is freed";
  // The getters are checked first and the registry further down, because a cached setting could be
  // right while nothing was written.
  EXPECT_TRUE(GetAutoStoreSharedDLLSetting()) << "the cache follows the row";
  EXPECT_EQ(GetFilePathModeSetting(), 2);
  EXPECT_EQ(GetGridLinesSetting(), 1);
  EXPECT_EQ(GetReopenNumSetting(), 16);
  EXPECT_EQ(GetHlpPanelsMaxHSetting(), 344);
  EXPECT_FALSE(ValueExists("Files", "AutoRefresh")) << "only shown, never written";
  // Another program reads the values with their types.
  const std::string Horz = RegQuery("Grids", "HorzLines");
  EXPECT_NE(Horz.find("REG_DWORD"), std::string::npos) << Horz;
  EXPECT_NE(Horz.find("0x1"), std::string::npos) << Horz;
  const std::string Reopen = RegQuery("Files", "ReopenNum");
  // reg.exe prints a REG_DWORD in hexadecimal, so the 16 from above appears as 0x10.
  EXPECT_NE(Reopen.find("0x10"), std::string::npos) << Reopen;
  const std::string Dll = RegQuery("Files", "AutoStoreSharedDLL");
  EXPECT_NE(Dll.find("0x1"), std::string::npos) << Dll;
}

TEST_F(PrefsWindowTest, EscClosesAndTheCharsetButtonRunsTheCommand) {
  TWatchdog Dog;
  int Calls = 0;
  // Takes the place of the character set dialog: it stores a font and returns true, which tells
  // the window that a choice was made and its labels need a refresh.
  PreferencesWindowHost.EnvironmentCharsetCommand = [&] {
    ++Calls;
    SetEnvironmentFont(Str("Arial"));
    return true;
  };
  TIdleScript Script({[&] {
    TFormPreferences* F = FormPreferences.Get();
    if (!F || !F->Visible()) return false;
    F->BtnSetEnvCharset->Click();
    // Checked right after Click() with no messages pumped between, so the labels must be renewed
    // within the click itself.
    EXPECT_EQ(S(F->LbFontName->Caption()), "Font name: Arial") << "the labels follow";
    Key(VK_ESCAPE, 0, F->TreePreferences);
    return true;
  }});
  ShowPreferences(0);
  EXPECT_EQ(Calls, 1);
  EXPECT_FALSE(FormPreferences);
}

// A page shown again reads only when a preference was written meanwhile:
// a write by a command while another page shows must reach its editor,
// and the page must be on screen after the switch.
TEST_F(PrefsWindowTest, APageShownAgainShowsWhatWasWrittenMeanwhile) {
  TWatchdog Dog;
  // Nearly all checks of this test sit inside the script, so without this flag it would pass even
  // if the script never got to the window.
  bool Seen = false;
  TIdleScript Script({[&] {
    TFormPreferences* F = FormPreferences.Get();
    if (!F || !F->Visible()) return false;
    Seen = true;
    F->ShowPreferencePage(1);
    auto* Horz = dynamic_cast<TCheckBox*>(F->RowEditor("Horizontal lines"));
    F->ShowPreferencePage(8);
    // Both editors are looked up while their own page shows; the pointers stay good across the
    // later switches because the controls are kept.
    auto* Reopen = dynamic_cast<TSpinEdit*>(F->RowEditor("Reopen count"));
    if (!Horz || !Reopen) {
      ADD_FAILURE() << "rows missing";
      // The window has to be closed on this path too, or the modal call would go on until the
      // watchdog steps in.
      Key(VK_ESCAPE, 0, F->TreePreferences);
      return true;
    }
    const bool WasHorz = Horz->Checked();
    // Writes the opposite of what the editor shows, past the window, so the check holds whatever
    // the default is. The page can notice it only through the preference write count.
    WritePrefBool(Str("Grids"), Str("HorzLines"), !WasHorz);
    F->ShowPreferencePage(1);
    EXPECT_EQ(Horz->Checked(), !WasHorz);
    // IsWindowVisible is true only if all parent windows are visible as well, so this also covers
    // the grid and the panels around the editor.
    EXPECT_TRUE(IsWindowVisible(Horz->Handle()));
    EXPECT_TRUE(IsWindowVisible(F->GridPreferences->Handle()));
    WritePrefInt(Str("Files"), Str("ReopenNum"), 100);
    F->ShowPreferencePage(8);
    EXPECT_EQ(Reopen->Value(), 100);
    EXPECT_FALSE(IsWindowVisible(Horz->Handle()));
    SetEnvironmentFont(Str("Courier New"));
    F->ShowPreferencePage(0);
    EXPECT_EQ(S(F->LbFontName->Caption()), "Font name: Courier New");
    // Nothing written: the page shows what it showed.
    F->ShowPreferencePage(1);
    F->ShowPreferencePage(8);
    EXPECT_EQ(Reopen->Value(), 100);
    EXPECT_TRUE(IsWindowVisible(Reopen->Handle()));
    Key(VK_ESCAPE, 0, F->TreePreferences);
    return true;
  }});
  ShowPreferences(0);
  EXPECT_TRUE(Seen);
}

// Works through the filter commands in the window opened for slot 21, then checks the stored text
// for order and format: one line per filter, name and masks parted by byte 2.
TEST_F(PrefsWindowTest, TheFilterPageAloneEditsTheFilterList) {
  TWatchdog Dog(30000);
  TScriptService Service;
  // Two dialogs are expected in this order: the refusal of the name with the line break, then the
  // question before removing, answered with Yes.
  Service.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return mrOk; });
  Service.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_NE(S(Text).find("remove the current"), std::string::npos);
    return mrYes;
  });
  TIdleScript Script({[&] {
    TFormPreferences* F = FormPreferences.Get();
    if (!F || !F->Visible()) return false;
    EXPECT_EQ(F->TreePreferences->Items()->Count(), 1) << "only Import filters";
    EXPECT_EQ(F->CurrentPage(), 3);
    EXPECT_EQ(F->Filters().size(), 6u) << "the default list";
    Pump();
    Screenshot(F, "preferences_filters_page");
    // A name holding a line break would split the stored line: refused.
    F->AddFilter(Str("Bad\r\nname"), Str("*.x"));
    EXPECT_EQ(F->Filters().size(), 6u);
    F->AddFilter(Str("Scripts"), Str("*.js;*.vbs"));
    // A new filter goes to the end and is selected: six defaults take 0 to 5, so it gets 6. As the
    // last one it cannot move down.
    EXPECT_EQ(F->SelectedFilter(), 6);
    EXPECT_FALSE(F->TBFileFilter_Down->Enabled());
    F->TBFileFilter_Up->Click();
    EXPECT_EQ(F->SelectedFilter(), 5);
    F->SelectFilter(0);
    // Removes the first default, so "Programs" moves up to index 0 and "Scripts" from 5 to 4.
    F->RemoveFilter();
    EXPECT_EQ(S(F->Filters()[0].Name), "Programs");
    Key(VK_RETURN, 0, F->TreePreferences);
    return true;
  }});
  ShowPreferences(21);
  Str List;
  LoadFolderImportFilters(List);
  const std::string L = S(List);
  // rfind with position 0 can only match at the very start, so this demands that the list begins
  // with "Programs".
  EXPECT_EQ(L.rfind("Programs\x02*.exe\r\n", 0), 0u) << L;
  // Moved up once from the end, "Scripts" must stand directly before "Images", the last of the
  // defaults.
  EXPECT_NE(L.find("Scripts\x02*.js;*.vbs\r\nImages\x02*.bmp;*.jpg;*.gif"), std::string::npos) << L;
  const std::string Reg = RegQuery("Filters", "FolderImportFilters");
  EXPECT_NE(Reg.find("REG_SZ"), std::string::npos) << Reg;
}

TEST_F(PrefsWindowTest, WithOneFilterLeftRemoveIsOff) {
  TWatchdog Dog;
  // Stored before the window opens, because the window reads its list from there. One line without
  // a closing break must still count as one filter.
  SaveFolderImportFilters(Str("Only\x02*.*"));
  TIdleScript Script({[&] {
    TFormPreferences* F = FormPreferences.Get();
    if (!F || !F->Visible()) return false;
    EXPECT_EQ(F->Filters().size(), 1u);
    EXPECT_FALSE(F->TBFileFilter_Remove->Enabled());
    EXPECT_TRUE(F->TBFileFilter_Edit->Enabled());
    // Called directly, past the disabled button, so the command itself has to refuse to empty the
    // list.
    F->RemoveFilter(); // asks nothing, removes nothing
    EXPECT_EQ(F->Filters().size(), 1u);
    Key(VK_ESCAPE, 0, F->TreePreferences);
    return true;
  }});
  ShowPreferences(21);
}

// ---- Panel sizes ----

TEST_F(PrefsWindowTest, PanelSizesStoreHiddenPanelsAndRestoreThem) {
  TForm Host(Application);
  // Owned by Host, which frees it at the end of the test.
  auto* P = new TPanel(&Host);
  P->SetParent(&Host);
  P->SetHeight(120);
  P->SetVisible(false);
  StorePanelSize(P, 12, false);
  // The top bit marks a hidden panel and the rest is the height: 120 is 0x78, so 0x80000078 is
  // stored. The cast is needed because that is negative as an int32_t.
  EXPECT_EQ(static_cast<uint32_t>(GetPanelSizeSetting(12, 0)), 0x80000000u | 120);
  // Both properties are changed away from what was stored, so the restore has to set each of them.
  P->SetHeight(10);
  P->SetVisible(true);
  RestorePanelSize(P, 12, 150, false);
  EXPECT_EQ(P->Height(), 120);
  EXPECT_FALSE(P->Visible());
  // A stored 0 restores the default, shown.
  SetPanelSizeSetting(12, 0);
  RestorePanelSize(P, 12, 150, false);
  EXPECT_EQ(P->Height(), 150);
  EXPECT_TRUE(P->Visible());
  // Junk, an odd length, megabytes and a size beyond the work area: the
  // default, shown.
  const std::string Big(1 << 20, 'F');
  // Each element is eight hex digits, low byte first. "7800000" is one digit short; "FFFFFF7F"
  // reads as 0x7FFFFFFF, a huge size without the hidden bit. In the last one the x and the blanks
  // are skipped, leaving 78000080, which is 0x80000078: hidden, height 120.
  const struct {
    std::string Value;
    int32_t Height;
  } Stored[] = {
      {"zz!!--", 150}, {"7800000", 150}, {"FFFFFF7F", 150}, {Big, 150}, {"x78 00 00 80", 120}};
  for (const auto& C : Stored) {
    WritePrefString(Str("Info"), Str("PropWndH"), Str(C.Value.c_str()));
    P->SetVisible(true);
    RestorePanelSize(P, 0, 150, false);
    EXPECT_EQ(P->Height(), C.Height) << C.Value.substr(0, 20);
    // The height also tells the cases apart: 150 is the default and shown, 120 comes from the one
    // readable value, which is hidden.
    EXPECT_EQ(P->Visible(), C.Height == 150) << C.Value.substr(0, 20);
  }
  // Index 30 into three elements: 31 elements, 3..29 zero.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  for (int32_t I = 0; I < 3; ++I) SetPanelSizeSetting(I, 100 + I);
  SetPanelSizeSetting(30, 77);
  Str Raw;
  ReadPrefString(Str("Info"), Str("PropWndH"), Raw);
  // All panel sizes share this one string: 31 elements of 8 digits make 248 characters.
  EXPECT_EQ(Raw.Length(), 31 * 8);
  EXPECT_EQ(S(Raw).substr(3 * 8, 8), "00000000");
  // Element 30 starts at character 240; 77 is 0x4D, written low byte first.
  EXPECT_EQ(S(Raw).substr(30 * 8), "4D000000");
  const std::string Reg = RegQuery("Info", "PropWndH");
  EXPECT_NE(Reg.find("4D000000"), std::string::npos) << Reg;
}

// ---- Character set dialog ----

TEST_F(PrefsWindowTest, CharsetListFollowsTheFont) {
  ASSERT_TRUE(Screen);
  ASSERT_GT(Screen->Fonts().Count(), 0);
  const Str Face = Screen->Fonts()[0];
  const std::vector<Str> Names = SupportedCharsetNames(Face);
  ASSERT_FALSE(Names.empty()) << S(Face);
  // An unknown face gives an empty list rather than the sets of some substitute font.
  EXPECT_TRUE(SupportedCharsetNames(Str("No such face at all")).empty());
  TFormCharsets* F = CreateCharsetsDialog();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(CharsetsFontCombo, F->CBFontName);
  // A set the font does not have (none has MAC and OEM and 255 both):
  // DEFAULT when listed.
  SetCharsetsDialogChoice(Face, 123);
  Str Got;
  GetCharsetsDialogFont(Got);
  EXPECT_EQ(S(Got), S(Face));
  EXPECT_EQ(F->LBCharsets->Items().Count(), static_cast<int32_t>(Names.size()));
  if (F->LBCharsets->Items().IndexOf(Str("DEFAULT")) >= 0) {
    // 1 is DEFAULT_CHARSET.
    EXPECT_EQ(GetCharsetsDialogCharset(), 1);
  }
  FreeCharsetsDialog();
  EXPECT_EQ(CharsetsFontCombo, nullptr) << "no reference outlives the dialog";
  EXPECT_FALSE(FormCharsets);
}

// Runs the dialog twice with the same choice made in it, closed once by Esc and once by Enter;
// only Enter may change the stored font.
TEST_F(PrefsWindowTest, CharsetDialogStoresOnOkOnly) {
  TWatchdog Dog(20000);
  SetEnvironmentCharset(0);
  // A name that no list entry matches, so any write by the dialog shows up as a change.
  SetEnvironmentFont(Str("Tahoma-not-installed"));
  struct TCase {
    WORD Key;
    bool Stored;
  } Cases[] = {{VK_ESCAPE, false}, {VK_RETURN, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Key);
    Str Chosen;
    TIdleScript Script({[&] {
      TFormCharsets* F = FormCharsets.Get();
      if (!F || !F->Visible()) return false;
      F->CBFontName->SetItemIndex(0);
      // The index was set in code, so the list of character sets is refilled explicitly for the
      // new font before its last entry is chosen.
      F->FillCharsets();
      Chosen = F->CBFontName->Items()[0];
      const int32_t Last = F->LBCharsets->Items().Count() - 1;
      F->LBCharsets->SetItemIndex(Last);
      if (C.Key == VK_RETURN) Screenshot(F, "charset_dialog");
      Key(C.Key, 0, F->CBFontName);
      return true;
    }});
    EXPECT_EQ(RunEnvironmentCharsetDialog(Str("Tahoma")), C.Stored);
    Str Font;
    GetEnvironmentFont(Font);
    if (C.Stored) {
      EXPECT_EQ(S(Font), S(Chosen));
    } else {
      EXPECT_EQ(S(Font), "Tahoma-not-installed");
      EXPECT_EQ(GetEnvironmentCharset(), 0);
      const std::string Reg = RegQuery("Info", "EnvironmentChSet");
      EXPECT_NE(Reg.find("0x0"), std::string::npos) << Reg;
    }
    EXPECT_FALSE(FormCharsets);
  }
}

// ---- Introduction editor ----

class IntroTest : public PrefsWindowTest {
protected:
  // The editor reads and writes PrjGlobalText, a global, so it is emptied before each test. If the
  // last check here fails, gtest skips the test body but still calls TearDown, which frees the
  // form.
  void SetUp() override {
    PrefsWindowTest::SetUp();
    PrjGlobalText = Str();
    Form = new TFormIntro(Application);
    E = BuildIntroEditor(Form);
    ASSERT_NE(E, nullptr);
  }
  void TearDown() override {
    FreeComponent(Form);
    PrjGlobalText = Str();
    // The callback set by a test captures a local counter by reference, so it must not outlive
    // that test.
    IntroDialogHost = {};
    PrefsWindowTest::TearDown();
  }
  // The mode is nested: the visual key "Text" of TEXT_INTRO holds a small text of its own with a
  // "Mode" key. When there is none, the default of -1 comes back as 0xFFFFFFFF, which matches none
  // of the expected modes.
  uint32_t StoredMode() {
    return static_cast<uint32_t>(
        ReadIniTopKeyInt(ReadGlobalVisualKey(Str("TEXT_INTRO"), Str("Text")), Str("Mode"), -1));
  }
  TFormIntro* Form = nullptr;
  TIntroEditor* E = nullptr;
};

TEST_F(IntroTest, AProjectWithoutIntroShowsTheDefaults) {
  LoadIntroDialog();
  EXPECT_TRUE(E->CBIntroEnabled->Checked());
  EXPECT_EQ(E->CB_DlgIcons->ItemIndex(), 0);
  EXPECT_EQ(E->CB_DlgMode->ItemIndex(), 0);
  EXPECT_FALSE(E->CBMemoWrap->Checked());
  EXPECT_EQ(E->SEDlgW->Value(), 0);
  EXPECT_EQ(E->SEDlgH->Value(), 0);
  EXPECT_FALSE(E->MI_Test->Enabled());
  EXPECT_TRUE(S(PrjGlobalText).empty()) << "loading stores nothing";
}

// Checks that switching the introduction off and on changes only the top bit of the mode, so bits
// the editor has no control for are carried along.
TEST_F(IntroTest, ModeBitsSurviveDisableAndEnable) {
  Str Visual;
  WriteIniTopKeyHex(Visual, Str("Mode"), 0x11011234u); // wrap, memo, warning, low bits
  WriteIniTopKeyHex(Visual, Str("WIDTH"), 300);
  WriteGlobalVisualKey(Str("TEXT_INTRO"), Str("Text"), Visual);
  Form->Show();
  Pump();
  LoadIntroDialog();
  EXPECT_EQ(S(E->CB_DlgMode->Items()[E->CB_DlgMode->ItemIndex()]), "Memo");
  EXPECT_EQ(S(E->CB_DlgIcons->Items()[E->CB_DlgIcons->ItemIndex()]), "Warning");
  EXPECT_TRUE(E->CBMemoWrap->Checked());
  EXPECT_EQ(E->SEDlgW->Value(), 300);
  E->CBIntroEnabled->SetChecked(false);
  // 0x11011234 with 0x80000000 added: the top bit means disabled, and the low 0x1234 is untouched.
  EXPECT_EQ(StoredMode(), 0x91011234u);
  E->CBIntroEnabled->SetChecked(true);
  EXPECT_EQ(StoredMode(), 0x11011234u);
  // Above the limit: 1000 is what gets stored.
  E->SEDlgH->SetValue(1500);
  EXPECT_EQ(ReadIniTopKeyInt(ReadGlobalVisualKey(Str("TEXT_INTRO"), Str("Text")), Str("HEIGHT"), 0),
            1000);
}

TEST_F(IntroTest, TextsKeepTheirLinesThroughSaveAndReread) {
  Form->Show();
  Pump();
  // The samples are the awkward ones: several lines, lines that begin with a quote, a closing line
  // break, and nothing but line breaks.
  const char* Texts[] = {"one\r\ntwo", "\"quoted start\r\n\"and another", "ends in a break\r\n",
                         "\r\n\r\n"};
  for (const char* T : Texts) {
    SCOPED_TRACE(T);
    E->E_Intro_Text->SetCaption(Str(T));
    EXPECT_TRUE(E->MI_Test->Enabled());
    // Emptied and set again, so the text must also survive being stored after its key was cleared.
    E->E_Intro_Text->SetCaption(Str());
    E->E_Intro_Text->SetCaption(Str(T));
    // Rereads the editor from the project text; without this the comparison would only see what
    // the memo already held.
    LoadIntroDialog();
    EXPECT_EQ(S(E->E_Intro_Text->Caption()), T);
  }
  E->E_Intro_Text->SetCaption(Str("one\r\ntwo"));
  // In the stored form a following line starts with an added quote. That is why the samples
  // include texts with quotes of their own, which must not be mistaken for it.
  EXPECT_EQ(S(ReadIniKeyRaw(PrjGlobalText, Str("TEXT_INTRO"), Str("Text"))), "one\r\n\"two");
  // Typed by the user into the memo.
  E->E_Intro_Text->SetCaption(Str());
  E->E_Intro_Title->SetFocus();
  // The keys go to the control with the focus, so it is moved to the title and back into the memo
  // before typing.
  E->E_Intro_Text->SetFocus();
  Type("Welcome");
  EXPECT_EQ(S(ReadGlobalKey(Str("TEXT_INTRO"), Str("Text"))), "Welcome");
  E->E_Intro_Title->SetFocus();
  Type("Hello");
  EXPECT_EQ(S(ReadGlobalKey(Str("TEXT_INTRO"), Str("Title"))), "Hello");
  Screenshot(Form, "intro_dialog");
  // Test shows the message through the main window.
  int Shown = 0;
  IntroDialogHost.ShowProjectIntro = [&] { ++Shown; };
  E->MI_Test->Click();
  EXPECT_EQ(Shown, 1);
  Key(VK_ESCAPE, 0, E->E_Intro_Title);
  EXPECT_FALSE(Form->Visible()) << "Esc closes the editor";
}

} // namespace

namespace {

// Figures for the notes: a preference write with its re-apply pass, and a
// page switch of the window against a bare repaint of it. The bounds are
// loose (a loaded machine), the figures are printed.
TEST_F(PrefsWindowTest, WriteAndPageSwitchCosts) {
  TWatchdog Dog(60000);
  constexpr int Writes = 200;
  LARGE_INTEGER Freq, T0, T1;
  QueryPerformanceFrequency(&Freq);
  QueryPerformanceCounter(&T0);
  // Alternates 0 and 1, so that successive writes differ and none can be skipped as unchanged.
  for (int I = 0; I < Writes; ++I) WritePrefInt(Str("Grids"), Str("SelRowFG"), I & 1);
  QueryPerformanceCounter(&T1);
  // Counter ticks divided by the frequency are seconds; times 1000 and divided by the number of
  // writes gives milliseconds per write.
  const double WriteMs = 1000.0 * static_cast<double>(T1.QuadPart - T0.QuadPart) /
                         static_cast<double>(Freq.QuadPart) / Writes;
  double SwitchMs = 0, RepaintMs = 0;
  TIdleScript Script({[&] {
    TFormPreferences* F = FormPreferences.Get();
    if (!F || !F->Visible()) return false;
    constexpr int Rounds = 20;
    QueryPerformanceCounter(&T0);
    for (int I = 0; I < Rounds; ++I) {
      // Even rounds show page 8, odd ones page 1. The window opens on page 0, so every round is a
      // real switch.
      F->ShowPreferencePage(I & 1 ? 1 : 8);
      // Paints at once, so the drawing falls inside the measured time instead of waiting for the
      // message loop.
      F->Update();
    }
    QueryPerformanceCounter(&T1);
    SwitchMs = 1000.0 * static_cast<double>(T1.QuadPart - T0.QuadPart) /
               static_cast<double>(Freq.QuadPart) / Rounds;
    QueryPerformanceCounter(&T0);
    for (int I = 0; I < Rounds; ++I) {
      // Only marks the panel for painting; the Update after it does the work, which gives the bare
      // repaint to set the switch against.
      F->PnlGridPreferences->Invalidate();
      F->Update();
    }
    QueryPerformanceCounter(&T1);
    RepaintMs = 1000.0 * static_cast<double>(T1.QuadPart - T0.QuadPart) /
                static_cast<double>(Freq.QuadPart) / Rounds;
    Key(VK_ESCAPE, 0, F->TreePreferences);
    return true;
  }});
  ShowPreferences(0);
  std::printf("preference write: %.3f ms; page switch: %.3f ms; page repaint: %.3f ms\n", WriteMs,
              SwitchMs, RepaintMs);
  // A bound that only a write gone wrong (a whole-store rewrite, a repaint
  // of every window) passes: each write is a registry call through the Wine
  // server, which a busy machine slows many times over.
  EXPECT_LT(WriteMs, 50.0);
  // SwitchMs starts at 0 and is set only in the script, so this also proves that the script
  // reached the window.
  EXPECT_GT(SwitchMs, 0.0);
}

} // namespace
