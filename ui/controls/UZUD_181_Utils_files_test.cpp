// File, program and shell helpers: rich text by the hidden rich edit,
// files into edits (and what refuses them), the waits that must not nest
// and end with the application, the browser and item files through a
// recorder program registered with reg.exe.
#include <gtest/gtest.h>

#include <richedit.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "sys/TimeUt.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// A rich edit of the system class, as the builder's rich-text fields are.
class TTestRichEdit : public TWinControl {
public:
  explicit TTestRichEdit(TComponent* AOwner) : TWinControl(AOwner) { LoadLibraryA("riched20.dll"); }

protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    Params.ClassName = "RichEdit20A";
    Params.Style |= ES_MULTILINE | WS_TABSTOP;
  }
};

std::string WindowText(TControl* C) {
  HWND H = C->Handle();
  std::string S(static_cast<size_t>(GetWindowTextLengthA(H)) + 1, '\0');
  S.resize(static_cast<size_t>(GetWindowTextA(H, S.data(), static_cast<int>(S.size()))));
  return S;
}

// A folder of scratch files in the test's build folder.
std::string Scratch(const char* Name) {
  CreateDirectoryA("files_test", nullptr);
  char Full[MAX_PATH];
  GetFullPathNameA((std::string("files_test\\") + Name).c_str(), MAX_PATH, Full, nullptr);
  return Full;
}

std::string WriteScratch(const char* Name, const std::string& Bytes) {
  const std::string P = Scratch(Name);
  std::ofstream(P, std::ios::binary) << Bytes;
  return P;
}

class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
    Boxes.Out = &Messages;
    Application->SetUiService(&Boxes);
    Form = new TForm(Application);
    Form->SetBounds(60, 60, 400, 300);
    Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetBounds(0, 0, 300, 100);
    Memo->SetMaxLength(1000);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
    Application->SetUiService(nullptr);
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
  }
  // Records the builder's message boxes as "caption: text" and presses
  // their first button.
  struct TMessageRecorder : TUiService {
    std::vector<std::string>* Out = nullptr;
    bool AnswerMessageDialog(const Str& Caption, const Str& Text, const std::vector<Str>&,
                             int32_t& Result) override {
      Out->push_back(std::string(Caption.View()) + ": " + std::string(Text.View()));
      Result = mrOk;
      return true;
    }
  };
  TWatchdog Dog{20000};
  std::vector<std::string> Messages;
  TMessageRecorder Boxes;
  TForm* Form = nullptr;
  TMemo* Memo = nullptr;
};

} // namespace

// ---- Texts ----

TEST(NamesToKeyList, EachNameOnceThenEncoded) {
  Str Text;
  NamesToKeyList(Str("Alpha\r\nBeta\r\nalpha\r\n\r\nGamma"), Text);
  // Packed keys are separated by 0x04, which the encoding turns into 0x1C.
  EXPECT_EQ(std::string(Text.View()), "Alpha=Alpha\x1C"
                                      "Beta=Beta\x1C"
                                      "Gamma=Gamma");
  NamesToKeyList(Str(), Text);
  EXPECT_TRUE(Text.Empty());
}

TEST(RtfToPlainText, OneHiddenRichEditServesEveryCall) {
  InitTests();
  struct Case {
    const char* Rtf;
    const char* Plain;
  } Cases[] = {
      {"{\\rtf1\\ansi Hello \\b world\\b0\\par second}", "Hello world\r\nsecond"},
      {"{\\rtf1\\ansi x}", "x"},
      {"not rich text at all", "not rich text at all"},
      // Refused by the scan: read without the rich edit.
      {"{\\rtf1 a {\\object\\objemb{\\*\\objdata 0102}}b", "a b"},
      {"{\\rtf1 x\\'00y\\par", "x?y"},
      {"", ""},
  };
  for (const Case& C : Cases) {
    Str Text;
    RtfToPlainText(Str(C.Rtf), Text);
    std::string T(Text.View());
    while (!T.empty() && (T.back() == '\r' || T.back() == '\n')) T.pop_back();
    EXPECT_EQ(T, C.Plain) << C.Rtf;
  }
  // Nothing of an earlier text stays behind; one window serves all.
  const int32_t Before = LiveComponentCount();
  Str A, B;
  RtfToPlainText(Str("{\\rtf1\\ansi long long long long text}"), A);
  RtfToPlainText(Str("{\\rtf1\\ansi y}"), B);
  EXPECT_EQ(std::string(B.View()).substr(0, 1), "y");
  EXPECT_EQ(B.Length() <= 3, true) << B.c_str();
  EXPECT_EQ(LiveComponentCount(), Before);
  // The project model reads rich text through it once bound.
  ResetProjectHost();
  BindRtfToProjectHost();
  ProjectHost.RtfToPlainText(Str("{\\rtf1\\ansi bound}"), A);
  EXPECT_EQ(std::string(A.View()).substr(0, 5), "bound");
  ResetProjectHost();
}

// ---- Files into edits ----

TEST_F(FilesTest, InsertFileTable) {
  const std::string Text = WriteScratch("ten.txt", "0123456789");
  const std::string Bytes = WriteScratch("three.bin", std::string("\x00\xFF"
                                                                  "A",
                                                                  3));
  struct Case {
    const char* Name;
    std::string File;
    bool Hex, Clear;
    int32_t MaxSize, ControlLimit;
    const char* Expected; // the memo's text afterwards ("abc" before, caret after "a")
    bool Inserted, Message;
  } Cases[] = {
      {"at the caret", Text, false, false, 0, 1000, "a0123456789bc", true, false},
      {"cleared first", Text, false, true, 0, 1000, "0123456789", true, false},
      {"size fits exactly", Text, false, false, 10, 1000, "a0123456789bc", true, false},
      {"over MaxSize", Text, false, false, 9, 1000, "abc", false, true},
      {"over the control's limit", Text, false, false, 0, 12, "abc", false, true},
      {"fills the control's limit", Text, false, false, 0, 13, "a0123456789bc", true, false},
      {"cleared: all the limit", Text, false, true, 0, 10, "0123456789", true, false},
      {"missing file", Scratch("missing.txt"), false, false, 0, 1000, "abc", false, true},
      {"hex", Bytes, true, false, 0, 1000, "a00FF41bc", true, false},
      {"hex counts its text", Bytes, true, false, 5, 1000, "abc", false, true},
      {"hex within MaxSize", Bytes, true, false, 6, 1000, "a00FF41bc", true, false},
  };
  for (const Case& C : Cases) {
    Messages.clear();
    Memo->SetMaxLength(C.ControlLimit);
    Memo->SetText(Str("abc"));
    Memo->SetSel(1, 0);
    ControlServices.LastTextImportFolder = Str();
    const bool Done = C.Hex ? InsertFileHexIntoEdit(Memo, Str(C.File.c_str()), C.MaxSize)
                            : InsertFileIntoEdit(Memo, Str(C.File.c_str()), C.MaxSize, C.Clear);
    EXPECT_EQ(Done, C.Inserted) << C.Name;
    EXPECT_EQ(WindowText(Memo), C.Expected) << C.Name;
    EXPECT_EQ(Messages.size(), C.Message ? 1u : 0u) << C.Name;
    EXPECT_EQ(!ControlServices.LastTextImportFolder.Empty(), C.Inserted) << C.Name;
  }
  // The size message names both sizes.
  Messages.clear();
  Memo->SetMaxLength(1000);
  InsertFileIntoEdit(Memo, Str(Text.c_str()), 4, false);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].rfind("Error!: The input file size (10 ", 0), 0u) << Messages[0];
  EXPECT_NE(Messages[0].find("exceeds the current available space (4 "), std::string::npos);
  // An unreadable file is named as written.
  Messages.clear();
  const std::string Odd = Scratch("a|nb&c.txt");
  InsertFileIntoEdit(Memo, Str(Odd.c_str()), 0, false);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "Error!: Cannot read the file:\r\n" + Odd);
}

TEST_F(FilesTest, RichEditTakesRtfFilesAsRichText) {
  auto* Rich = new TTestRichEdit(Form);
  Rich->SetParent(Form);
  Rich->SetBounds(0, 120, 300, 80);
  Pump();
  const std::string Rtf = WriteScratch("doc.rtf", "{\\rtf1\\ansi Bold \\b text\\b0}");
  ASSERT_TRUE(InsertFileIntoEdit(Rich, Str(Rtf.c_str()), 0, true));
  EXPECT_EQ(WindowText(Rich), "Bold text");
  // The same bytes under another extension are plain text.
  const std::string Txt = WriteScratch("doc.txt", "{\\rtf1 raw}");
  ASSERT_TRUE(InsertFileIntoEdit(Rich, Str(Txt.c_str()), 0, true));
  EXPECT_EQ(WindowText(Rich), "{\\rtf1 raw}");
  // Its limit counts the text it would hold, not the markup.
  SendMessageA(Rich->Handle(), EM_EXLIMITTEXT, 0, 9);
  EXPECT_TRUE(InsertFileIntoEdit(Rich, Str(Rtf.c_str()), 0, true));
  SendMessageA(Rich->Handle(), EM_EXLIMITTEXT, 0, 8);
  EXPECT_FALSE(InsertFileIntoEdit(Rich, Str(Rtf.c_str()), 0, true));
  EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(FilesTest, ImportedHostileRtfGoesInAsItsPlainText) {
  // Groups 200 deep, an embedded object and a file that ends inside a
  // control word: the scan refuses it, so the rich edit never reads its
  // RTF; its words go in at the caret, and the user is told why.
  auto* Rich = new TTestRichEdit(Form);
  Rich->SetParent(Form);
  Rich->SetBounds(0, 120, 300, 80);
  Pump();
  SetWindowTextA(Rich->Handle(), "[]");
  SendMessageA(Rich->Handle(), EM_SETSEL, 1, 1);
  const std::string Fixture =
      std::string(ZUD_SOURCE_DIR) + "/ui/controls/testdata/hostile_import.rtf";
  ControlServices.FocusedEdit = [Rich]() -> TWinControl* { return Rich; };
  const DWORD T0 = GetTickCount();
  {
    TScriptService Script;
    Script.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(D.Filter, "Text and RTF files (*.txt, *.rtf)|*.txt;*.rtf|All files (*.*)|*.*");
      D.FileName = Str(Fixture.c_str());
      return true;
    });
    Script.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(std::string(Text.View()), "The RTF text is nested too deeply.\r\nIts text was "
                                          "inserted without formatting:\r\n" +
                                              Fixture);
      return static_cast<int32_t>(mrOk);
    });
    EXPECT_TRUE(ImportTextIntoEdit(false, false, 0));
  }
  EXPECT_LT(GetTickCount() - T0, 5000u);
  std::string Text = WindowText(Rich);
  Text.erase(std::remove(Text.begin(), Text.end(), '\n'), Text.end());
  EXPECT_EQ(Text, "[Licence\rDeep end]");
  // Nothing of the object came in.
  EXPECT_EQ(Text.find("objdata"), std::string::npos);
}

TEST_F(FilesTest, ImportTextIntoTheFocusedEdit) {
  const std::string File = WriteScratch("import.txt", "xyz");
  Memo->SetMaxLength(1000);
  Memo->SetText(Str("abc"));
  Memo->SetFocus();
  Memo->SetSel(3, 0);
  Pump();
  Str SavedFolder;
  ControlServices.SaveImpTextMemoFolder = [&](const Str& F) { SavedFolder = F; };
  ControlServices.LastTextImportFolder = Str("C:\\last");
  {
    TScriptService Script;
    Script.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(D.Title, "Open text file");
      EXPECT_EQ(D.Filter, "Text file (*.txt)|*.txt|All files (*.*)|*.*");
      EXPECT_EQ(D.InitialDir, "C:\\last");
      D.FileName = Str(File.c_str());
      return true;
    });
    EXPECT_TRUE(ImportTextIntoEdit(false, false, 10));
  }
  EXPECT_EQ(WindowText(Memo), "abcxyz");
  EXPECT_EQ(std::string(SavedFolder.View()) + "import.txt", File);
  {
    // The room left (10 - 6) is too small for the hex text (6): a message
    // after the dialog, nothing inserted.
    TScriptService Script;
    Script.ExpectOpen([&](TOpenDialog& D) {
      D.FileName = Str(File.c_str());
      return true;
    });
    Script.ExpectMessageDialog("Error!", [](const Str& Text, const std::vector<Str>& Buttons) {
      EXPECT_EQ(std::string(Text.View()).rfind("The input file size (6 ", 0), 0u) << Text.c_str();
      EXPECT_EQ(Buttons.size(), 1u);
      return static_cast<int32_t>(mrOk);
    });
    Memo->SetSel(6, 0);
    EXPECT_TRUE(ImportTextIntoEdit(true, false, 10));
    EXPECT_EQ(WindowText(Memo), "abcxyz");
  }
  {
    // No room at all: "Out of space!" and no dialog.
    TScriptService Script;
    Script.ExpectMessageDialog("Error!", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(Text, "Out of space!");
      return static_cast<int32_t>(mrOk);
    });
    EXPECT_FALSE(ImportTextIntoEdit(false, false, 6));
    // Cancelled: false, nothing changes.
    Script.ExpectOpen([](TOpenDialog&) { return false; });
    EXPECT_FALSE(ImportTextIntoEdit(false, true, 0));
    EXPECT_EQ(WindowText(Memo), "abcxyz");
  }
  // Without a focused edit: false and no dialog.
  TScriptService Script;
  ControlServices.FocusedEdit = [] { return static_cast<TWinControl*>(nullptr); };
  EXPECT_FALSE(ImportTextIntoEdit(false, false, 0));
  EXPECT_EQ(Script.Calls, 0);
}

// ---- Waits ----

namespace {

std::string Recorder() {
  std::string P = std::string("Z:") + ZUD_URL_RECORDER;
  for (char& C : P)
    if (C == '/') C = '\\';
  return P;
}

// The recorder's lines once its file appears (empty after the time).
std::vector<std::string> Recorded(const std::string& File, uint32_t Milliseconds = 8000) {
  std::vector<std::string> Lines;
  // Read until something is read: just after the recorder's rename the file
  // can be there and still be held by it (Wine renames through an open
  // handle), so a first open may fail.
  WaitFor(
      [&] {
        Lines.clear();
        std::ifstream In(File, std::ios::binary);
        for (std::string L; std::getline(In, L);) Lines.push_back(L);
        return !Lines.empty();
      },
      Milliseconds);
  return Lines;
}

} // namespace

TEST_F(FilesTest, RunProgramWaitDoesNotNestAndEndsWithTheApplication) {
  const std::string Out = Scratch("wait.txt");
  DeleteFileA(Out.c_str());
  SetEnvironmentVariableA("ZUD_RECORDER_OUT", Out.c_str());
  SetEnvironmentVariableA("ZUD_RECORDER_SLEEP_MS", "700");
  // A second wait asked for while the first waits is refused at once.
  int32_t Nested = -1;
  auto* T = new TTimer(Form);
  T->SetInterval(50);
  T->OnTimer = [&](TObject*) {
    T->SetEnabled(false);
    Nested = RunProgramWait(Str(Recorder().c_str()), Str("nested")) ? 1 : 0;
  };
  EXPECT_TRUE(RunProgramWait(Str(Recorder().c_str()), Str("first")));
  EXPECT_EQ(Nested, 0);
  std::vector<std::string> Lines = Recorded(Out, 100);
  ASSERT_GE(Lines.size(), 3u) << "the program ran before the wait ended";
  EXPECT_EQ(Lines[2], "first");

  // The application ending ends the wait, long before the program does.
  DeleteFileA(Out.c_str());
  SetEnvironmentVariableA("ZUD_RECORDER_SLEEP_MS", "3000");
  auto* Q = new TTimer(Form);
  Q->SetInterval(100);
  Q->OnTimer = [&](TObject*) {
    Q->SetEnabled(false);
    PostQuitMessage(0);
  };
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_FALSE(RunProgramWait(Str(Recorder().c_str()), Str("second")));
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - Start)
                      .count();
  EXPECT_LT(Ms, 2500) << "the program itself sleeps 3000 ms";
  EXPECT_TRUE(Application->Terminated());
  Application->ClearTerminated();
  // A new wait works once the first is over (its program still runs).
  SetEnvironmentVariableA("ZUD_RECORDER_SLEEP_MS", "0");
  EXPECT_TRUE(RunProgramWait(Str(Recorder().c_str()), Str("third")));
  SetEnvironmentVariableA("ZUD_RECORDER_SLEEP_MS", nullptr);
  // A program that cannot start ends the wait at once.
  EXPECT_TRUE(RunProgramWait(Str("Z:\\no\\such\\program.exe"), Str()));
}

namespace {

// A window whose newest-time message runs Handler.
struct TNewestWindow {
  static inline std::function<void()> Handler;
  HWND H = nullptr;
  static LRESULT CALLBACK Proc(HWND Hw, UINT M, WPARAM Wp, LPARAM Lp) {
    if (M == WM_APP + 77 && Handler) Handler();
    return DefWindowProcA(Hw, M, Wp, Lp);
  }
  TNewestWindow() {
    WNDCLASSA W{};
    W.lpfnWndProc = Proc;
    W.hInstance = GetModuleHandleA(nullptr);
    W.lpszClassName = "ZudNewestTest";
    RegisterClassA(&W);
    H = CreateWindowA("ZudNewestTest", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                      nullptr);
    ControlServices.NewestTimeWindow = H;
    ControlServices.NewestTimeMessage = WM_APP + 77;
  }
  ~TNewestWindow() {
    Handler = nullptr;
    DestroyWindow(H);
  }
};

uint64_t Ticks(const FILETIME& T) {
  return (static_cast<uint64_t>(T.dwHighDateTime) << 32) | T.dwLowDateTime;
}

} // namespace

TEST_F(FilesTest, NewestSystemFileTimeStartNestingAndEnd) {
  TNewestWindow W;
  int32_t Announced = 0;
  int32_t NestedResult = -1;
  TNewestWindow::Handler = [&] {
    ++Announced;
    FILETIME Inner;
    if (NestedResult < 0) NestedResult = FindNewestSystemFileTime(nullptr, Inner) ? 1 : 0;
  };
  // A start far in the future is the answer; each newer time announced.
  SYSTEMTIME Future{2300, 1, 0, 1, 0, 0, 0, 0};
  FILETIME Start, Newest;
  SystemTimeToFileTime(&Future, &Start);
  EXPECT_TRUE(FindNewestSystemFileTime(&Start, Newest));
  EXPECT_EQ(Ticks(Newest), Ticks(Start));
  EXPECT_EQ(Ticks(ControlServices.NewestTime), Ticks(Start));
  EXPECT_EQ(Announced, 1);
  EXPECT_EQ(NestedResult, 0) << "a scan asked for during a scan is refused";
  // Without a start: at least now.
  FILETIME Now = GetLocalFileTime();
  EXPECT_TRUE(FindNewestSystemFileTime(nullptr, Newest));
  EXPECT_GE(Ticks(Newest), Ticks(Now));
  // The application ending stops the scan.
  TNewestWindow::Handler = [] { PostQuitMessage(0); };
  EXPECT_FALSE(FindNewestSystemFileTime(nullptr, Newest));
  EXPECT_TRUE(Application->Terminated());
  Application->ClearTerminated();
}

// Compared with a Python scan of the prefix: newest_time_check.py touches
// files there, runs this case with ZUD_NEWEST_RESULT naming a file and
// compares what it writes.
TEST(NewestSystemFileTime, ForTheOutsideScan) {
  char Out[MAX_PATH];
  if (!GetEnvironmentVariableA("ZUD_NEWEST_RESULT", Out, sizeof Out))
    GTEST_SKIP() << "run by newest_time_check.py";
  InitTests();
  ControlServicesTest::ResetWithStandIns();
  FILETIME Newest;
  ASSERT_TRUE(FindNewestSystemFileTime(nullptr, Newest));
  std::ofstream(Out) << Ticks(Newest) << "\n";
}

// ---- Small helpers ----

TEST_F(FilesTest, ToolBarWidthCountsOddButtonsAsButtonWidth) {
  auto* Bar = new TToolBar(Form);
  Bar->SetParent(Form);
  Bar->SetAlign(alNone);
  Bar->SetBounds(0, 150, 400, 22);
  Bar->ButtonWidth = 23;
  std::vector<TToolButton*> B;
  for (int32_t I = 0; I < 4; ++I) {
    B.push_back(new TToolButton(Bar));
    B.back()->SetParent(Bar);
  }
  B[1]->SetStyle(tbsSeparator);
  B[3]->SetVisible(false);
  Pump();
  int32_t Expected = 0;
  for (TToolButton* T : B)
    if (T->Visible()) Expected += (T->Width() < 2 || T->Width() > 23) ? 23 : T->Width();
  EXPECT_EQ(GetToolBarWidth(Bar), Expected);
  FitToolBarWidth(Bar);
  EXPECT_EQ(Bar->Width(), Expected);
  EXPECT_EQ(GetToolBarWidth(nullptr), 0);

  FILETIME A{}, Bt{};
  const std::string F = WriteScratch("time.txt", "t");
  EXPECT_TRUE(GetFileTimeOf(Str(F.c_str()), A));
  EXPECT_FALSE(GetFileTimeOf(Str(Scratch("none.txt").c_str()), Bt));
  EXPECT_EQ(CompareFileTimes(A, Bt), 1);
  EXPECT_EQ(CompareFileTimes(A, A), 0);
  TBmpFrame Frame{};
  EXPECT_FALSE(LoadResourceBitmap("NO_SUCH_PICTURE", Frame));
  EXPECT_TRUE(LoadResourceBitmap("IMGBACK", Frame));
  FreeBmpFrame(Frame);
}
