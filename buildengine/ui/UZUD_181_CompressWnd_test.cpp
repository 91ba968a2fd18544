// The progress and log window under Wine and Xvfb: its four layouts, the
// main button in a real build of a fixture project, closes other than by
// the button, the log as the window shows it, and "Save log".
#include <gtest/gtest.h>

#include "text/TestFolders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "buildengine/ui/UZUD_181_BuildHostWnd.h"
#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
namespace fs = std::filesystem;

namespace {

// The real window's view with a tap on it: what the main button was told,
// and a hook on every log line added.
class TTapView : public TProgressView {
public:
  // Buttons and OnLine are held by reference, so they must outlive the view. A test may therefore
  // set OnLine before or after the window opens, and views made one after another add to the same
  // Buttons list.
  TTapView(std::unique_ptr<TProgressView> Inner, std::vector<std::string>& Buttons,
           std::function<void(const Str&)>& OnLine)
      : FInner(std::move(Inner)), FButtons(Buttons), FOnLine(OnLine) {}
  void ApplyLayout(const TProgressLayout& L) override { FInner->ApplyLayout(L); }
  void Show() override { FInner->Show(); }
  void Close() override { FInner->Close(); }
  void Repaint() override { FInner->Repaint(); }
  void SetGauge(TProgressGauge G, int32_t P, int32_t M) override { FInner->SetGauge(G, P, M); }
  void GreyGauges() override { FInner->GreyGauges(); }
  void HideCompression() override { FInner->HideCompression(); }
  void SetTitle(const Str& T) override { FInner->SetTitle(T); }
  void SetFileName(const Str& T) override { FInner->SetFileName(T); }
  // Notes the caption with "+" for enabled or "-" for disabled, so a disabled Ok is kept as "Ok-",
  // and then passes the call on unchanged.
  void SetButton(const Str& C, bool E) override {
    FButtons.push_back(std::string(C.View()) + (E ? "+" : "-"));
    FInner->SetButton(C, E);
  }
  void ShowSaveLog() override { FInner->ShowSaveLog(); }
  void BeginLogUpdate() override { FInner->BeginLogUpdate(); }
  void EndLogUpdate() override { FInner->EndLogUpdate(); }
  // The line goes to the real window first, so the hook runs with it already in the log. Lines
  // replaced through SetLogLine do not reach the hook.
  void AddLogLine(const Str& T) override {
    FInner->AddLogLine(T);
    if (FOnLine) FOnLine(T);
  }
  void SetLogLine(int32_t I, const Str& T) override { FInner->SetLogLine(I, T); }
  void ShowWholeLog() override { FInner->ShowWholeLog(); }
  bool MeasureLog(TLogMeasure& M) override { return FInner->MeasureLog(M); }
  void ProcessMessages() override { FInner->ProcessMessages(); }
  void ProcessMessagesPaintingOnlyThis() override { FInner->ProcessMessagesPaintingOnlyThis(); }
  void DispatchOwnMessage() override { FInner->DispatchOwnMessage(); }
  void WaitForMessage() override { FInner->WaitForMessage(); }
  void EnableMainWindow(bool E) override { FInner->EnableMainWindow(E); }
  void SaveLog(const Str& T) override { FInner->SaveLog(T); }

private:
  std::unique_ptr<TProgressView> FInner;
  std::vector<std::string>& FButtons;
  std::function<void(const Str&)>& FOnLine;
};

// Gives each test a main window of its own and the real progress view behind a TTapView. The
// unit's state is global, so SetUp resets it and TearDown unhooks what points into the fixture.
class ProgressWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Main = new TForm(Application);
    Main->SetCaption("Main window");
    Main->SetBounds(20, 20, 600, 450);
    Main->Show();
    Pump();
    BindProgressWindow(Main);
    // Must follow BindProgressWindow, which sets the factory to the plain view and would drop the
    // tap.
    ProgressViewFactory = [this] {
      return std::make_unique<TTapView>(MakeProgressWindowView(), Buttons, OnLine);
    };
    // The log text and the status are globals that outlast a window, so a cancel in one test would
    // otherwise show up in the next.
    ProgressLogText = Str();
    ProgressStatus = 0;
  }
  // The progress form is owned by Main, so it is closed before Main is freed. The factory captures
  // this fixture and ProgressMainWindow points at Main, so both are cleared before their targets
  // go.
  void TearDown() override {
    CloseProgressWindow(true);
    ProgressViewFactory = nullptr;
    ProgressMainWindow = nullptr;
    FreeComponent(Main);
    Pump();
  }
  // The newest form, or null once it is gone; ask again after anything that may close or replace
  // the window.
  TFormInOutProgressWnd* Form() { return ProgressWindowForm(); }
  // Both halves matter: the view's EnableMainWindow(true) enables the window and also activates
  // it, and an enabled window need not be the active one.
  bool MainEnabledAndActive() {
    return IsWindowEnabled(Main->Handle()) && GetActiveWindow() == Main->Handle();
  }
  // Empties the folder first, so that a file left by an earlier run cannot satisfy a check.
  std::string Dir(const char* Name) {
    fs::path P = fs::absolute(fs::path(ZUD_BINARY_DIR) / "buildengine" / "ui" / Name);
    fs::remove_all(P);
    fs::create_directories(P);
    return P.string();
  }

  TWatchdog Dog;
  TForm* Main = nullptr;
  std::vector<std::string> Buttons;
  std::function<void(const Str&)> OnLine;
};

// A fixture project built with the window; OnLine may act during it.
class ProgressBuildTest : public ProgressWindowTest {
protected:
  // The headless build is made before the base SetUp, so the window's binding is applied over
  // whatever the headless build has put in place.
  void SetUp() override {
    Folder = Dir(ShortTestFolderName().c_str());
    Host = std::make_unique<THeadlessBuild>();
    ProgressWindowTest::SetUp();
    F = std::make_unique<TBuildFixture>(Str(Folder.c_str()));
    F->WriteDataFile("MZ main program image", "MZ uninstaller image");
    Sys = std::make_unique<TFileBuildSystem>(F->Folder, F->InitFolder);
    // BuildSystem is a plain pointer into Sys; TearDown clears it before the fixture destroys Sys.
    BuildSystem = Sys.get();
    Host->StandardAnswers();
    F->MakeRich();
    // Adds many0.txt with the text "file 0" up to many29.txt with "file 29", each with a row of
    // its own, so the build has at least thirty files to step through.
    for (int I = 0; I < 30; ++I) {
      std::string Name = "many" + std::to_string(I) + ".txt";
      Str Src = F->WriteSource(Name.c_str(), "file " + std::to_string(I));
      F->AddRow(F->Files, {{"BASE", "1"},
                           {"@FLD@FileIn", std::string(Src.View())},
                           {"@FLD@FileOut", Name},
                           {"@FLD@FileDir", "«@APPFOLDER»"},
                           {"@FLD@IMINT", "3"}});
    }
    Out = Str((fs::path(Folder) / "setup.exe").string().c_str());
  }
  // The window is closed first, while the build system and the headless host still exist. Host is
  // then reset by hand, ahead of F and Sys, which go with the fixture.
  void TearDown() override {
    ProgressWindowTest::TearDown();
    BuildSystem = nullptr;
    Host.reset();
  }
  std::string Folder;
  std::unique_ptr<THeadlessBuild> Host;
  std::unique_ptr<TBuildFixture> F;
  std::unique_ptr<TFileBuildSystem> Sys;
  Str Out;
};

// Only posts the click and returns before the button has seen it; it takes effect when a message
// loop or the view's DispatchOwnMessage hands it on. That method handles one message per call, so
// a click needs two calls. The point (5, 5) lies inside the 75 by 21 button, and the release must
// land there too for it to count as a click.
void PostClick(TControl* C) {
  HWND H = C->Handle();
  PostMessageA(H, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
  PostMessageA(H, WM_LBUTTONUP, 0, Point(5, 5));
}

} // namespace

TEST_F(ProgressWindowTest, FourModesLayTheWindowOut) {
  struct TCase {
    uint32_t Mode;
    const char* Caption;
    bool Title, Progress, Compression, Updating, CheckLabel, ScrollBars;
    int32_t Height;
    const char* Button;
    bool ButtonEnabled;
  };
  // The heights are those of the whole window as ApplyLayout sets them, not of its client area.
  // The last row passes 0x40 and expects exactly the layout of pwmBuilding.
  const TCase Cases[] = {
      {pwmRefreshing, "Refreshing files...", false, false, false, true, false, false, 116, "Ok",
       false},
      {pwmLoading, "Loading project file...", true, true, false, true, true, true, 241, "Ok",
       false},
      {pwmSaving, "Saving project file...", true, true, true, false, true, true, 241, "Ok", false},
      {pwmBuilding, "Building output files...", true, true, true, false, true, true, 291, "Cancel",
       true},
      {0x40, "Building output files...", true, true, true, false, true, true, 291, "Cancel", true},
  };
  for (const TCase& C : Cases) {
    ShowProgressWindow(C.Mode);
    Pump();
    TFormInOutProgressWnd* W = Form();
    ASSERT_TRUE(W) << C.Mode;
    EXPECT_STREQ(W->Caption().c_str(), C.Caption);
    EXPECT_EQ(W->Height(), C.Height) << C.Caption;
    EXPECT_EQ(W->LblTitle->Visible(), C.Title) << C.Caption;
    EXPECT_FALSE(W->PnlFileName->Visible()) << C.Caption;
    EXPECT_EQ(W->PnlProgress->Visible(), C.Progress) << C.Caption;
    EXPECT_EQ(W->PnlCompression->Visible(), C.Compression) << C.Caption;
    EXPECT_EQ(W->PnlUpdatingFiles->Visible(), C.Updating) << C.Caption;
    EXPECT_EQ(W->LblCheckProgress->Visible(), C.CheckLabel) << C.Caption;
    EXPECT_EQ(W->RE_Results->ScrollBars() == ssBoth, C.ScrollBars) << C.Caption;
    EXPECT_STREQ(W->Btn_Main->Caption().c_str(), C.Button);
    EXPECT_EQ(W->Btn_Main->Enabled(), C.ButtonEnabled) << C.Caption;
    // The button is created hidden and shows only after the view's ShowSaveLog.
    EXPECT_FALSE(W->BtnSaveLog->Visible());
    // The owner comes from ProgressMainWindow, which BindProgressWindow set to Main.
    EXPECT_EQ(W->Owner(), Main);
    EXPECT_TRUE(IsWindowVisible(W->Handle()));
    // The gauges start empty, the log fills the rest above the buttons.
    EXPECT_EQ(W->PBProgress_Total->Progress(), 0);
    EXPECT_EQ(W->PnlButtons->Height(), 26);
    // With true the window closes without waiting for an Ok, so no script has to press one here.
    CloseProgressWindow(true);
    Pump();
    EXPECT_FALSE(CurrentProgressWindow());
  }
}

TEST_F(ProgressBuildTest, CancelInABuildEndsWithAnOkThatClosesAndTheMainWindowBack) {
  // The click is posted from inside the log call, so the build meets it only at a later look at
  // its messages, as with a real user.
  OnLine = [this](const Str& Line) {
    if (Line.View().starts_with("Started at")) PostClick(Form()->Btn_Main);
  };
  bool SawEnd = false;
  TIdleScript Script({[&] {
    TFormInOutProgressWnd* W = Form();
    // Returning false leaves the step for a later try: after the cancel the button first reads Ok
    // but is disabled, and a click would do nothing.
    if (!W || !W->Btn_Main->Enabled()) return false;
    // Without this flag the test could pass with none of the script's checks run, if the build
    // never stopped to wait.
    SawEnd = true;
    EXPECT_EQ(ProgressStatus, ProgressCancelled);
    EXPECT_STREQ(W->Btn_Main->Caption().c_str(), "Ok");
    EXPECT_FALSE(W->BtnSaveLog->Visible());
    // The main window stays disabled while the Ok waits; it comes back only when the window
    // closes, which is checked after the build.
    EXPECT_FALSE(IsWindowEnabled(Main->Handle()));
    // The grey that the view's GreyGauges sets, in place of the gauge's navy.
    EXPECT_EQ(W->PBProgress_Total->ForeColor(), 10921638);
    PostClick(W->Btn_Main);
    return true;
  }});
  BuildOutput(Out, Str(), 0x1);
  EXPECT_TRUE(SawEnd);
  EXPECT_EQ(ProgressStatus, ProgressCancelled);
  EXPECT_FALSE(CurrentProgressWindow());
  Pump();
  EXPECT_TRUE(MainEnabledAndActive());
  // Cancel, then the disabled Ok of the cancel, then the enabled one.
  const std::vector<std::string> Expected{"Cancel+", "Ok-", "Ok+"};
  EXPECT_EQ(Buttons, Expected);
  EXPECT_NE(ProgressLogText.View().find("Building cancelled!"), std::string_view::npos);
}

TEST_F(ProgressBuildTest, CloseOtherThanByTheButtonActsAsCancel) {
  struct TCase {
    const char* Name;
    std::function<void(HWND)> Close;
  };
  // All three end in FormCloseQuery, which presses the enabled main button and refuses the close.
  // For Alt+F4 the message value works out as 0x203E0001: repeat count 1, scan code 0x3E for F4
  // and bit 29 for the Alt key held down. The session end is caught in WndProc, which answers TRUE
  // while the window stays.
  const TCase Cases[] = {
      {"WM_CLOSE", [](HWND H) { PostMessageA(H, WM_CLOSE, 0, 0); }},
      {"Alt+F4", [](HWND H) { PostMessageA(H, WM_SYSKEYDOWN, VK_F4, 0x20000001 | (0x3E << 16)); }},
      {"session end", [](HWND H) { PostMessageA(H, WM_QUERYENDSESSION, 0, 0); }},
  };
  for (const TCase& C : Cases) {
    // Three builds share one fixture: without the reset the second would end with six button
    // entries instead of three, and an old cancel would hide a missing one.
    Buttons.clear();
    ProgressStatus = 0;
    OnLine = [&C, this](const Str& Line) {
      if (Line.View().starts_with("Started at")) C.Close(Form()->WindowHandle());
    };
    TIdleScript Script({[&] {
                          TFormInOutProgressWnd* W = Form();
                          if (!W || !W->Btn_Main->Enabled()) return false;
                          // A close while the Ok waits is ignored too: the window stays.
                          PostMessageA(W->WindowHandle(), WM_CLOSE, 0, 0);
                          return true;
                        },
                        [&] {
                          TFormInOutProgressWnd* W = Form();
                          // The window may be gone by now: FormCloseQuery hands a close to the
                          // main button while that is enabled, so the posted WM_CLOSE can already
                          // have counted as the Ok.
                          if (!W) return true;
                          EXPECT_TRUE(IsWindowVisible(W->WindowHandle())) << C.Name;
                          PostClick(W->Btn_Main);
                          return true;
                        }});
    BuildOutput(Out, Str(), 0x1);
    EXPECT_EQ(ProgressStatus, ProgressCancelled) << C.Name;
    const std::vector<std::string> Expected{"Cancel+", "Ok-", "Ok+"};
    EXPECT_EQ(Buttons, Expected) << C.Name;
    EXPECT_FALSE(CurrentProgressWindow()) << C.Name;
    Pump();
    EXPECT_TRUE(MainEnabledAndActive()) << C.Name;
  }
}

TEST_F(ProgressBuildTest, FinishedBuildOffersSaveLogAndLeavesAScreenshot) {
  TIdleScript Script({[&] {
    TFormInOutProgressWnd* W = Form();
    // The caption has to be checked as well, because Cancel is enabled all through the build; an
    // enabled button alone does not mean the end.
    if (!W || !W->Btn_Main->Enabled() || W->Btn_Main->Caption().View() != "Ok") return false;
    EXPECT_TRUE(W->BtnSaveLog->Visible());
    EXPECT_GT(W->RE_Results->LineCount(), 5);
    Screenshot(W, "build_progress");
    PostClick(W->Btn_Main);
    return true;
  }});
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  // The status set to 0 in SetUp is still there: nothing marked the build as cancelled.
  EXPECT_EQ(ProgressStatus, 0);
  EXPECT_FALSE(CurrentProgressWindow());
  Pump();
  EXPECT_TRUE(MainEnabledAndActive());
}

TEST_F(ProgressWindowTest, CancelWhileRefreshingKeepsTheProgressGoing) {
  ShowProgressWindow(pwmRefreshing);
  // The refreshing layout starts with a disabled Ok, so the button has to be made a working Cancel
  // before a click can do anything.
  SetProgressCancelButton(true);
  SetTotalMaximum(10);
  PostClick(Form()->Btn_Main);
  // The posted click is taken in during these steps. Each must still return true, although the
  // status has become cancelled by the end of them.
  for (int I = 1; I <= 4; ++I) EXPECT_TRUE(SetTotalProgress(I)) << I;
  EXPECT_EQ(ProgressStatus, ProgressCancelled);
  EXPECT_STREQ(Form()->Btn_Main->Caption().c_str(), "Ok");
  EXPECT_FALSE(Form()->Btn_Main->Enabled());
  // In a build the same click stops the progress.
  ShowProgressWindow(pwmBuilding);
  SetTotalMaximum(10);
  PostClick(Form()->Btn_Main);
  bool Stopped = false;
  // Allows a few steps for the two posted messages to be handled and leaves at the first refusal.
  for (int I = 1; I <= 4 && !Stopped; ++I) Stopped = !SetTotalProgress(I);
  EXPECT_TRUE(Stopped);
}

// While a project is read the main window behind the window is not drawn
// (what it shows changes from step to step): it is drawn once after the
// reading; the window itself, and every other message, go on meanwhile.
// A build leaves the main window's drawing alone.
TEST_F(ProgressWindowTest, AProjectBeingReadDrawsTheMainWindowOnceItIsDone) {
  int32_t MainPaints = 0;
  Main->OnPaint = [&](TObject*) { ++MainPaints; };
  // A number from the range Windows leaves to applications, so the system itself does not send it
  // and the count stays exact.
  const UINT Nudge = WM_APP + 7;
  int32_t Nudged = 0;
  Application->OnMessage = [&](MSG& M) {
    if (M.message == Nudge) ++Nudged;
  };
  for (uint32_t Mode : {pwmLoading, pwmBuilding}) {
    SCOPED_TRACE(Mode);
    ShowProgressWindow(Mode);
    Pump();
    // Opening the window may itself have painted the main window, so counting starts only after
    // the pump.
    MainPaints = 0;
    Nudged = 0;
    for (int I = 0; I < 3; ++I) {
      InvalidateRect(Main->Handle(), nullptr, TRUE);
      PostMessageA(Main->Handle(), Nudge, 0, 0);
      // Waits longer than the check interval, so that the next log line is due to look at
      // messages; lines in quicker succession could skip the look.
      Sleep(ProgressCheckInterval + 10);
      ProgressLogLine(Str(("Step " + std::to_string(I)).c_str()));
    }
    EXPECT_EQ(Nudged, 3) << "posted messages are handled meanwhile";
    RECT Pending{};
    // An empty update region means nothing is left to draw: the view redraws its own form directly
    // even while other paints are held back.
    EXPECT_FALSE(GetUpdateRect(Form()->Handle(), &Pending, FALSE)) << "the window is drawn";
    if (Mode == pwmLoading) {
      EXPECT_EQ(MainPaints, 0);
      // The region is still pending, so the drawing was put off and not lost.
      EXPECT_TRUE(GetUpdateRect(Main->Handle(), &Pending, FALSE));
    } else {
      // At least one and not three, since Windows merges invalidated areas into a single paint.
      EXPECT_GE(MainPaints, 1);
    }
    ReleaseProgressWindow();
    Pump();
    // For pwmBuilding the count carries over from the steps above, so this check tells something
    // new only for pwmLoading.
    EXPECT_GE(MainPaints, 1) << "drawn once the window is gone";
  }
  // Application outlives the test, while the handler refers to a local counter.
  Application->OnMessage = nullptr;
}

TEST_F(ProgressWindowTest, TheLogReplacesLinesOfOneTitleAndPlacesErrors) {
  ShowProgressWindow(pwmBuilding);
  TRichEdit* Log = Form()->RE_Results;
  // The part before the colon is the title, compared without regard to case, so the second message
  // takes the place of the first.
  ProgressLogMessage(Str("Loading streams: Folders"));
  ProgressLogMessage(Str("loading STREAMS: Variables"));
  ASSERT_EQ(Log->LineCount(), 1);
  EXPECT_STREQ(Log->Line(0).c_str(), "loading STREAMS: Variables");
  // Under the last line's title the error stands above it, else below.
  ProgressLogMessage(Str("Writing cabinet: setup.001"));
  ProgressLogError(Str("Writing cabinet"), Str("disk full"));
  ProgressLogError(Str("Other step"), Str("bad"));
  ProgressLogMessage(Str("Writing cabinet: setup.002"));
  MarkLogLineCompleted();
  ASSERT_EQ(Log->LineCount(), 5);
  EXPECT_STREQ(Log->Line(1).c_str(), "Error: disk full");
  EXPECT_STREQ(Log->Line(2).c_str(), "Writing cabinet: setup.001");
  EXPECT_STREQ(Log->Line(3).c_str(), "Error: bad");
  EXPECT_STREQ(Log->Line(4).c_str(), "Writing cabinet: completed");
  // The log text puts its line break before each line, so it starts with one.
  EXPECT_EQ(ProgressLogText.View().substr(0, 2), "\r\n");
}

// Lines given in quick succession gather between redraws; the finished
// window waits for its Ok with every one of them shown.
TEST_F(ProgressWindowTest, TheFinishedWindowShowsItsWholeLog) {
  ShowProgressWindow(pwmLoading);
  Pump();
  // The script asks the window itself for its line count, because the control's own count could
  // include lines it has gathered but not yet shown.
  HWND Log = Form()->RE_Results->Handle();
  for (int32_t I = 0; I < 40; ++I) ProgressLogLine(Str("Step " + std::to_string(I)));
  LRESULT Shown = -1;
  TIdleScript Script({[&] {
    TFormInOutProgressWnd* W = Form();
    if (!W || !W->Btn_Main->Enabled()) return false;
    Shown = SendMessageA(Log, EM_GETLINECOUNT, 0, 0);
    PostClick(W->Btn_Main);
    return true;
  }});
  // With false the call waits for the Ok, which the script presses. If the script never ran, Shown
  // would still be -1.
  CloseProgressWindow(false);
  EXPECT_EQ(Shown, 40);
  EXPECT_FALSE(CurrentProgressWindow());
}

TEST_F(ProgressWindowTest, ATextWithLineBreaksTakesLinesOfItsOwnAndLaterLinesStillMeetTheirPlace) {
  ShowProgressWindow(pwmBuilding);
  TRichEdit* Log = Form()->RE_Results;
  ProgressLogLine(Str("Notes:"));
  ProgressLogLine(Str("note a\r\nnote b\nnote c"));
  ProgressLogMessage(Str("Step: 1"));
  ProgressLogMessage(Str("Step: 2"));
  ProgressLogError(Str("Step"), Str("x"));
  // A last entry on several lines replaced under its title: one line again.
  ProgressLogMessage(Str("Tail: one\r\ntwo"));
  ProgressLogMessage(Str("Tail: three"));
  const char* Want[] = {"Notes:",   "note a",  "note b",     "note c",
                        "Error: x", "Step: 2", "Tail: three"};
  ASSERT_EQ(Log->LineCount(), 7);
  for (int32_t I = 0; I < 7; ++I) EXPECT_STREQ(Log->Line(I).c_str(), Want[I]) << I;
  // The saved log keeps the text as it was given.
  EXPECT_NE(ProgressLogText.View().find("\r\nnote a\r\nnote b\nnote c\r\n"),
            std::string_view::npos);
}

TEST_F(ProgressWindowTest, FittedLinesFitTheLogMeasuredInItsFont) {
  ShowProgressWindow(pwmBuilding);
  Pump();
  TRichEdit* Log = Form()->RE_Results;
  const Str Long("C:\\Some very long folder name\\and another one\\and yet another deeper "
                 "folder\\with a file whose name goes on and on and on.txt");
  Str Shown;
  ProgressLogTitledLine(Str("Adding"), Long, Shown);
  ASSERT_FALSE(Shown.Empty());
  EXPECT_LT(Shown.Length(), Long.Length());
  EXPECT_TRUE(Shown.View().starts_with("Adding: "));
  EXPECT_STREQ(Log->Line(0).c_str(), Shown.c_str());
  // Measures with the edit's own context, as MeasureLog does; it has to be handed back through
  // ReleaseMeasureDC.
  HDC DC = Log->AcquireMeasureDC();
  ASSERT_TRUE(DC);
  SIZE S{};
  GetTextExtentPoint32A(DC, Shown.c_str(), Shown.Length(), &S);
  Log->ReleaseMeasureDC(DC);
  // Room is kept for the vertical scroll bar and 4 pixels more. The check after it, for over half
  // the width, catches a line cut far shorter than needed.
  EXPECT_LE(S.cx, Log->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL) - 4);
  EXPECT_GT(S.cx, Log->ClientWidth() / 2);
  // The log text keeps the whole line.
  EXPECT_NE(ProgressLogText.View().find(std::string("Adding: ") + Long.c_str()),
            std::string_view::npos);
}

TEST_F(ProgressWindowTest, GreyGaugesAndSaveLog) {
  ShowProgressWindow(pwmBuilding);
  GreyProgressGauges();
  for (TGauge* G : {Form()->PBProgress_Total, Form()->BarCompression, Form()->BarFileCheck}) {
    EXPECT_EQ(G->ForeColor(), 10921638);
    EXPECT_EQ(G->BackColor(), clSilver);
  }
  ProgressLogLine(Str("first"));
  // The byte beyond ASCII shows that the log is written byte for byte, without a conversion of the
  // text.
  ProgressLogLine(Str("second \xE9"));
  const std::string Folder = Dir("savelog");
  const std::string Target = Folder + "\\build.txt";
  {
    TScriptService Dialogs;
    Dialogs.ExpectSave([&](TOpenDialog& D) {
      EXPECT_STREQ(D.Title.c_str(), "Save build log");
      EXPECT_STREQ(D.Filter.c_str(), "Text file (*.txt)|*.txt|All files (*.*)|*.*");
      // Given without an extension, yet the file is looked for as build.txt: the ".txt" default
      // that SaveLog passes has to be added.
      D.FileName = Str((Folder + "\\build").c_str());
      return true;
    });
    // Called directly because the button is still hidden while the window has not finished.
    CurrentProgressWindow()->BtnSaveLogClick();
  }
  // Read as binary, so that the "\r\n" breaks compare unchanged.
  std::ifstream In(Target, std::ios::binary);
  std::stringstream Got;
  Got << In.rdbuf();
  EXPECT_EQ(Got.str(), std::string(ProgressLogText.View()));
  // A target that cannot be replaced is reported and kept as it was.
  const std::string Locked = Folder + "\\locked.txt";
  std::ofstream(Locked, std::ios::binary) << "old";
  // WriteFileReplacing turns down a read-only target before it creates its temporary file, which
  // is why no ".~tmp" file may be found below.
  SetFileAttributesA(Locked.c_str(), FILE_ATTRIBUTE_READONLY);
  {
    TScriptService Dialogs;
    Dialogs.ExpectSave([&](TOpenDialog& D) {
      D.FileName = Str(Locked.c_str());
      return true;
    });
    Dialogs.ExpectMessageDialog("Error", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(Text.View().find("locked.txt"), std::string_view::npos);
      return 1;
    });
    CurrentProgressWindow()->BtnSaveLogClick();
  }
  std::ifstream Old(Locked, std::ios::binary);
  std::stringstream Kept;
  Kept << Old.rdbuf();
  EXPECT_EQ(Kept.str(), "old");
  EXPECT_FALSE(fs::exists(Locked + ".~tmp"));
  // Made writable again so that Dir can empty the folder on the next run.
  SetFileAttributesA(Locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ProgressWindowTest, BuildQuestionsAndMessagesReachTheMessageBoxes) {
  BindBuildHostToWindows();
  struct TCase {
    TBuildQuestion Question;
    const char* Press; // caption of the button pressed
    bool Answer;
  };
  const TCase Cases[] = {
      {bqOverwriteOutput, "&Yes", true},        {bqOverwriteOutput, "&No", false},
      {bqEnableUninstall, "&Ok", true},         {bqMissingSource, "&Cancel", false},
      {bqMissingDefaultTexts, "&Keep", true},   {bqMissingDefaultTexts, "&Discard", false},
      {bqItemsWithoutGroup, "&Skip all", true}, {bqItemsWithoutGroup, "&Cancel", false}};
  for (const TCase& C : Cases) {
    TScriptService Dialogs;
    std::string Pressed = C.Press;
    // Pressed is captured by value, so the handler does not depend on the loop's variables.
    Dialogs.ExpectMessageDialog("Question", [Pressed](const Str&, const std::vector<Str>& B) {
      // The result values of the builder's button tables, by caption.
      static const std::pair<const char*, int32_t> Values[] = {
          {"&Yes", 6},   {"&No", 7},       {"&Ok", 1},      {"&Cancel", 2},
          {"&Keep", 22}, {"&Discard", 23}, {"&Skip all", 1}};
      // The caption must be among the buttons really offered, otherwise the scripted answer would
      // prove nothing about the box.
      EXPECT_NE(std::find(B.begin(), B.end(), Str(Pressed.c_str())), B.end()) << Pressed;
      for (const auto& V : Values)
        if (Pressed == V.first) return V.second;
      return 0;
    });
    // The answer cannot be a plain test for nonzero: &Yes gives 6 and &Keep 22 for true, while &No
    // gives 7 and &Discard 23 for false.
    EXPECT_EQ(BuildHost.Ask(C.Question, Str("Question"), Str("Text")), C.Answer) << C.Press;
  }
  TScriptService Dialogs;
  Dialogs.ExpectMessageDialog("Error!", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_STREQ(Text.c_str(), "No output file created!");
    return 1;
  });
  BuildHost.Message(Str("Error!"), Str("No output file created!"));
  // BuildHost is global, so the message boxes are unbound again for the tests that follow.
  ResetBuildHost();
}
