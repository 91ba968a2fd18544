// The wait box over shown forms: opening and its sizes, Cancel by key and
// timer, finishing with and without auto-close, the rows and their
// repaints, the shadow and the window shape, and what is enabled again
// after a close, a failed open and an early leave of the caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Exceptions.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

class WaitBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    SavedMain = Application->MainForm;
    Main = new TForm(Application);
    Main->SetBounds(20, 20, 620, 420);
    Main->SetCaption(Str("Main"));
    Application->MainForm = Main;
    Host = new TForm(Application);
    Host->SetBounds(60, 80, 500, 300);
    Host->SetColor(static_cast<TColor>(0x1E64C8)); // R 200, G 100, B 30
    Child = new TPanel(Host);
    Child->SetParent(Host);
    Child->SetBounds(10, 10, 100, 40);
    for (auto*& B : Buttons) {
      B = new TButton(Main);
      B->SetParent(Main);
      B->SetBounds(5, 5, 40, 20);
    }
    Main->Show();
    Host->Show();
    Pump();
  }
  void TearDown() override {
    if (TForm_WaitProcess* B = WaitBoxCurrent()) B->CloseBox();
    Pump();
    Application->MainForm = SavedMain;
    if (Host) FreeComponent(Host);
    FreeComponent(Main);
    Pump();
    ControlServicesTest::ResetWithStandIns();
  }
  // A box over the host's child window.
  void Open(TWaitBoxScope& Scope, bool AutoClose, uint32_t Kind, int32_t First = 1000,
            int32_t Later = 1000, std::vector<TControl*> Controls = {}) {
    WaitBoxOpen(Child->Handle(), &Scope, true, true, AutoClose, First, Later, Kind, Controls);
    Pump();
  }
  TForm* SavedMain = nullptr;
  TForm* Main = nullptr;
  TForm* Host = nullptr;
  TPanel* Child = nullptr;
  TButton* Buttons[17] = {};
  TWatchdog Dog;
};

} // namespace

TEST_F(WaitBoxTest, EveryRoutineWithoutABoxReturnsAtOnce) {
  ASSERT_EQ(WaitBoxCurrent(), nullptr);
  const Str A("1"), P("C:\\x");
  WaitBoxSetTask(Str("t"), Str("C:\\"), Str());
  WaitBoxSetStatus(&A, &A, &P);
  WaitBoxSetProgress(10, 5);
  WaitBoxCancel();
  WaitBoxClose();
  WaitBoxFinish(1);
  WaitBoxWaitForPrevious();
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
  EXPECT_TRUE(Main->Enabled());
}

// Count 99 is not many, 100 is; the start routines' kinds, intervals
// (raised to at least 100) and what they disable.
TEST_F(WaitBoxTest, StartRoutinesSizesAndIntervals) {
  int32_t Status = 0;
  {
    TWaitBoxScope Scope(Status);
    EXPECT_FALSE(WaitBoxStartIfMany(Child->Handle(), Scope, false, 99));
    EXPECT_EQ(WaitBoxCurrent(), nullptr);
    EXPECT_TRUE(WaitBoxStartIfMany(Child->Handle(), Scope, false, 100));
    TForm_WaitProcess* B = WaitBoxCurrent();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Width(), 350);
    EXPECT_EQ(B->Height(), 24 + 72);
    EXPECT_TRUE(B->Pnl_MsgBar->Visible());
    EXPECT_FALSE(B->Pnl_Msg->Visible());
    EXPECT_FALSE(Main->Enabled());
    EXPECT_FALSE(Host->Enabled());
    EXPECT_EQ(B->FirstInterval(), 1000u);
    EXPECT_EQ(B->Btn_Cancel->Left(), 138);
    EXPECT_EQ(B->Btn_Cancel->Top(), B->Pnl_Main->Height() - 32);
    EXPECT_EQ(B->Pnl_Main->Width(), 342);
    WaitBoxSetProgress(50, 20);
    EXPECT_EQ(B->ProgressBar->Max(), 50);
    EXPECT_EQ(B->ProgressBar->Position(), 20);
    B->CloseBox();
  }
  EXPECT_TRUE(Main->Enabled());
  EXPECT_TRUE(Host->Enabled());
  {
    TWaitBoxScope Scope(Status);
    Open(Scope, true, wbkMessagePanel, 50, 20);
    TForm_WaitProcess* B = WaitBoxCurrent();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Height(), 24 + 123);
    EXPECT_TRUE(B->Pnl_Msg->Visible());
    EXPECT_EQ(B->FirstInterval(), 100u);
    EXPECT_EQ(B->LaterInterval(), 100u);
    EXPECT_EQ(S(B->RowValue(3)), "0");
    EXPECT_EQ(S(B->RowLabel(0)), "Mask");
    EXPECT_EQ(S(B->RowLabel(3)), "Count");
  }
  // The scope ended with the box open: it closed.
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
  EXPECT_TRUE(Main->Enabled());
}

// Over an item table's grid: the message panel, intervals 1000 and 100,
// the grid's form disabled but not the main form, auto-close from the
// preference.
TEST_F(WaitBoxTest, StartForGridOverTheTablesGrid) {
  auto* G = new TItemGrid(Host);
  G->SetParent(Host);
  G->SetBounds(120, 20, 200, 120);
  TMainStream_Info Table;
  Table.Grid = G;
  Pump();
  for (bool Auto : {false, true}) {
    ControlServices.GetAutoCloseScanProgressSetting = [Auto] { return Auto; };
    int32_t Status = 0;
    TWaitBoxScope Scope(Status);
    WaitBoxStartForGrid(Table, Scope);
    TForm_WaitProcess* B = WaitBoxCurrent();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->AutoClose(), Auto);
    EXPECT_EQ(B->FirstInterval(), 1000u);
    EXPECT_EQ(B->LaterInterval(), 100u);
    EXPECT_TRUE(B->Pnl_Msg->Visible());
    EXPECT_EQ(B->HookedForm(), Host);
    EXPECT_FALSE(Host->Enabled());
    EXPECT_TRUE(Main->Enabled());
    EXPECT_EQ(B->ListedControlCount(), 0);
    if (Auto) WaitBoxFinish(1); // else the scope closes it
  }
  EXPECT_TRUE(Host->Enabled());
}

// Esc presses Cancel while the box runs: 21 in the status word, Cancel
// disabled; a second Esc does nothing.
TEST_F(WaitBoxTest, EscCancelsOnce) {
  int32_t Status = 0;
  TWaitBoxScope Scope(Status);
  Open(Scope, false, wbkMessagePanel);
  TForm_WaitProcess* B = WaitBoxCurrent();
  ASSERT_NE(B, nullptr);
  Key(VK_ESCAPE, 0, B->Btn_Cancel);
  EXPECT_EQ(Status, WaitBoxCancelled);
  EXPECT_FALSE(B->Btn_Cancel->Enabled());
  EXPECT_FALSE(B->Running());
  Status = 5;
  Key(VK_ESCAPE, 0, B->Btn_Cancel);
  EXPECT_EQ(Status, 5);
  EXPECT_EQ(WaitBoxCurrent(), B);
}

// While the box is open the hooked form's keys reach the box: Esc cancels,
// other keys go to the form's own handler, which is back after the close.
TEST_F(WaitBoxTest, HookedFormsKeysReachTheBox) {
  std::vector<WORD> Seen;
  Host->KeyPreview = true;
  Host->OnKeyDown = [&](TObject*, WORD& K, TShiftState) { Seen.push_back(K); };
  int32_t Status = 0;
  {
    TWaitBoxScope Scope(Status);
    WaitBoxOpen(Child->Handle(), &Scope, false, false, false, 1000, 1000, wbkMessagePanel, {});
    Pump();
    Key('A', 0, Child);
    EXPECT_EQ(Seen, std::vector<WORD>{'A'});
    Key(VK_ESCAPE, 0, Child);
    EXPECT_EQ(Status, WaitBoxCancelled);
    EXPECT_EQ(Seen.size(), 1u);
  }
  Key(VK_ESCAPE, 0, Child);
  EXPECT_EQ(Seen, (std::vector<WORD>{'A', VK_ESCAPE}));
}

// Without auto-close Finish shows Close and returns only once the user
// closed the box, by Enter or by Close.
TEST_F(WaitBoxTest, FinishWaitsForTheUserWithoutAutoClose) {
  for (bool ByEnter : {true, false}) {
    int32_t Status = 0;
    TWaitBoxScope Scope(Status);
    Open(Scope, false, wbkMessagePanel, 1000, 1000, {Buttons[0], Buttons[1]});
    TForm_WaitProcess* B = WaitBoxCurrent();
    ASSERT_NE(B, nullptr);
    WaitBoxSetTask(Str("Scanning"), Str(), Str());
    EXPECT_FALSE(Buttons[0]->Enabled());
    bool SawWaiting = false;
    TIdleScript Script({[&] {
      if (!B->Waiting()) return false;
      SawWaiting = true;
      EXPECT_TRUE(B->Btn_Done->Visible());
      EXPECT_FALSE(B->Btn_Cancel->Visible());
      EXPECT_EQ(S(B->Title()), "Scanning [completed]");
      if (ByEnter)
        PostMessageA(B->Btn_Done->Handle(), WM_KEYDOWN, VK_RETURN, 1);
      else
        B->Btn_Done->Click();
      return true;
    }});
    WaitBoxFinish(1);
    EXPECT_TRUE(SawWaiting);
    EXPECT_EQ(WaitBoxCurrent(), nullptr);
    EXPECT_TRUE(Main->Enabled());
    EXPECT_TRUE(Host->Enabled());
    EXPECT_TRUE(Buttons[0]->Enabled());
    EXPECT_TRUE(Buttons[1]->Enabled());
    EXPECT_EQ(Status, 0);
  }
}

// Close does not free the box inside its own click: the form lives until
// the click has returned, and goes after it.
TEST_F(WaitBoxTest, CloseReleasesTheBoxAfterItsClick) {
  int32_t Status = 0;
  TWaitBoxScope Scope(Status);
  Open(Scope, false, wbkMessagePanel);
  TWeak<TForm_WaitProcess> B = WaitBoxCurrent();
  ASSERT_TRUE(B);
  B->Btn_CancelClick(nullptr);
  B->Btn_Done->SetVisible(true);
  B->Btn_Done->Click();
  ASSERT_TRUE(B) << "freed inside its own Close";
  EXPECT_TRUE(B->Closed());
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
  Pump();
  EXPECT_FALSE(B);
}

// With auto-close a Cancel closes the box at the next tick, though the
// caller never finishes; Finish closes it at once.
TEST_F(WaitBoxTest, AutoCloseByTimerAfterCancelAndByFinish) {
  int32_t Status = 0;
  {
    TWaitBoxScope Scope(Status);
    Open(Scope, true, wbkProgressBar, 100, 100);
    ASSERT_NE(WaitBoxCurrent(), nullptr);
    PumpFor(250);
    EXPECT_NE(WaitBoxCurrent(), nullptr) << "a running box stays";
    WaitBoxCancel();
    EXPECT_EQ(Status, WaitBoxCancelled);
    EXPECT_TRUE(WaitFor([] { return WaitBoxCurrent() == nullptr; }, 2000));
    EXPECT_TRUE(Main->Enabled());
  }
  {
    TWaitBoxScope Scope(Status);
    Open(Scope, true, wbkProgressBar);
    WaitBoxFinish(0);
    EXPECT_EQ(WaitBoxCurrent(), nullptr);
  }
}

// The task's empty mask reads "All files"; long paths are shortened; equal
// texts (in any case) repaint nothing, a changed text its row only.
TEST_F(WaitBoxTest, TaskAndStatusRowsAndTheirRepaints) {
  int32_t Status = 0;
  TWaitBoxScope Scope(Status);
  Open(Scope, false, wbkMessagePanel);
  TForm_WaitProcess* B = WaitBoxCurrent();
  ASSERT_NE(B, nullptr);
  const Str Long("C:\\A very long folder name\\another quite long folder name\\and one more "
                 "level\\the last folder\\file.txt");
  WaitBoxSetTask(Str("Importing"), Long, Str());
  EXPECT_EQ(S(B->Title()), "Importing");
  EXPECT_EQ(S(B->RowValue(0)), "All files");
  EXPECT_LT(B->RowValue(1).Length(), Long.Length());
  EXPECT_NE(S(B->RowValue(1)).find("..."), std::string::npos);
  WaitBoxSetTask(Str("Importing"), Str("C:\\"), Str("*.exe"));
  EXPECT_EQ(S(B->RowValue(0)), "*.exe");

  const Str A("12"), Bc("files"), P("C:\\data\\one.txt"), PUpper("C:\\DATA\\ONE.TXT");
  const int32_t Before = B->RowPaints();
  WaitBoxSetStatus(&A, &Bc, &P);
  EXPECT_EQ(S(B->RowValue(3)), "12 files");
  EXPECT_EQ(S(B->RowValue(2)), "C:\\data\\one.txt");
  EXPECT_EQ(B->RowPaints(), Before + 2);
  WaitBoxSetStatus(&A, &Bc, &PUpper);
  WaitBoxSetStatus(nullptr, nullptr, &P);
  EXPECT_EQ(B->RowPaints(), Before + 2) << "unchanged texts repaint nothing";
  const Str A2("13");
  WaitBoxSetStatus(&A2, nullptr, nullptr);
  EXPECT_EQ(S(B->RowValue(3)), "13");
  EXPECT_EQ(B->RowPaints(), Before + 3);
}

// The snapshot's strips are 60 darker per channel; the region cuts the
// top-right and bottom-left corners.
TEST_F(WaitBoxTest, ShadowStripsAndCutCorners) {
  int32_t Status = 0;
  TWaitBoxScope Scope(Status);
  Open(Scope, false, wbkMessagePanel);
  TForm_WaitProcess* B = WaitBoxCurrent();
  ASSERT_NE(B, nullptr);
  const int32_t W = B->Width(), H = B->Height();
  const TMemBitmap& Snap = B->Snapshot();
  ASSERT_NE(Snap.DC, nullptr);
  // The box stands over the host's client area of R 200, G 100, B 30.
  const COLORREF Plain = RGB(200, 100, 30), Dark = RGB(140, 40, 0);
  EXPECT_EQ(GetPixel(Snap.DC, 10, 10), Plain);
  for (auto [X, Y] : {std::pair{W - 1, 0}, {W - 8, H / 2}, {0, H - 1}, {W - 9, H - 9}})
    EXPECT_EQ(GetPixel(Snap.DC, X, Y), Dark) << X << "," << Y;
  EXPECT_EQ(GetPixel(Snap.DC, W - 9, H - 10), Plain);
  HRGN R = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(B->Handle(), R), ERROR);
  EXPECT_TRUE(PtInRegion(R, 4, 4));
  EXPECT_TRUE(PtInRegion(R, W - 4, H - 4));
  EXPECT_FALSE(PtInRegion(R, W - 4, 4));
  EXPECT_FALSE(PtInRegion(R, 4, H - 4));
  DeleteObject(R);
}

// At most 16 listed controls are taken; the seventeenth is left alone;
// closing gives back exactly what the box disabled.
TEST_F(WaitBoxTest, SixteenListedControlsAtMost) {
  Buttons[3]->SetEnabled(false); // disabled by someone else: stays so
  std::vector<TControl*> List(Buttons, Buttons + 17);
  List.insert(List.begin() + 2, nullptr); // empty entries are skipped
  int32_t Status = 0;
  {
    TWaitBoxScope Scope(Status);
    Open(Scope, false, wbkMessagePanel, 1000, 1000, List);
    TForm_WaitProcess* B = WaitBoxCurrent();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->ListedControlCount(), 16);
    for (int32_t I = 0; I < 16; ++I) EXPECT_FALSE(Buttons[I]->Enabled()) << I;
    EXPECT_TRUE(Buttons[16]->Enabled());
    WaitBoxCancel();
    B->CloseBox();
  }
  for (int32_t I = 0; I < 17; ++I) EXPECT_EQ(Buttons[I]->Enabled(), I != 3) << I;
}

// A caller leaving early (by an exception) detaches its status word: a
// Cancel that still reaches the released box writes nothing, and the
// forms and controls are enabled again.
TEST_F(WaitBoxTest, EarlyLeaveDetachesTheStatusWord) {
  int32_t Status = 0;
  TWeak<TForm_WaitProcess> Box;
  try {
    TWaitBoxScope Scope(Status);
    Open(Scope, false, wbkMessagePanel, 1000, 1000, {Buttons[0]});
    Box = WaitBoxCurrent();
    ASSERT_TRUE(Box);
    EXPECT_TRUE(Box->HasStatusWord());
    throw Exception("scan failed");
  } catch (const Exception&) {
  }
  ASSERT_TRUE(Box) << "released, not yet freed";
  EXPECT_TRUE(Box->Closed());
  EXPECT_FALSE(Box->HasStatusWord());
  Box->Btn_CancelClick(nullptr);
  EXPECT_EQ(Status, 0);
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
  EXPECT_TRUE(Main->Enabled());
  EXPECT_TRUE(Host->Enabled());
  EXPECT_TRUE(Buttons[0]->Enabled());
  Pump();
  EXPECT_FALSE(Box);
}

// The hooked form is held weakly: its destruction closes the box first,
// also while the box is opening (the open then fails and gives back what
// it had disabled). Its handlers go back as they were.
TEST_F(WaitBoxTest, HookedFormGoingAwayClosesTheBox) {
  bool HostResized = false;
  Host->OnResize = [&](TObject*) { HostResized = true; };
  int32_t Status = 0;
  {
    TWaitBoxScope Scope(Status);
    // No listed control: the box centres on the hooked form alone.
    Open(Scope, false, wbkMessagePanel);
    TForm_WaitProcess* B = WaitBoxCurrent();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->HookedForm(), Host);
    // The hooked form's resize runs its own handler, then centres the box.
    Host->SetBounds(100, 100, 400, 260);
    Pump();
    EXPECT_TRUE(HostResized);
    RECT HR, BR;
    GetWindowRect(Host->Handle(), &HR);
    GetWindowRect(B->Handle(), &BR);
    EXPECT_NEAR((HR.left + HR.right) / 2, (BR.left + BR.right) / 2, 1);
    B->CloseBox();
    HostResized = false;
    Host->SetBounds(100, 100, 420, 260);
    EXPECT_TRUE(HostResized);
  }
  {
    TWaitBoxScope Scope(Status);
    Open(Scope, false, wbkMessagePanel, 1000, 1000, {Buttons[0]});
    ASSERT_NE(WaitBoxCurrent(), nullptr);
    FreeComponent(Host);
    Host = nullptr;
    EXPECT_EQ(WaitBoxCurrent(), nullptr);
    EXPECT_TRUE(Main->Enabled());
    EXPECT_TRUE(Buttons[0]->Enabled());
    WaitBoxCancel();
    EXPECT_EQ(Status, 0);
  }
  // Gone while the box opens: the open fails and enables again.
  auto* Other = new TForm(Application);
  Other->SetBounds(80, 80, 300, 200);
  auto* OtherChild = new TPanel(Other);
  OtherChild->SetParent(Other);
  Other->Show();
  Pump();
  const UINT Kill = WM_APP + 77;
  Application->OnMessage = [&](MSG& M) {
    if (M.message == Kill && Other) {
      FreeComponent(Other);
      Other = nullptr;
    }
  };
  PostMessageA(Main->Handle(), Kill, 0, 0);
  {
    TWaitBoxScope Scope(Status);
    EXPECT_THROW(WaitBoxOpen(OtherChild->Handle(), &Scope, true, true, false, 1000, 1000,
                             wbkMessagePanel, {Buttons[1]}),
                 Exception);
  }
  Application->OnMessage = nullptr;
  EXPECT_EQ(Other, nullptr);
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
  EXPECT_TRUE(Main->Enabled());
  EXPECT_TRUE(Buttons[1]->Enabled());
  Pump();
}

// A program asked to end leaves the waiting loops; the quit goes back
// into the queue for the loop outside.
TEST_F(WaitBoxTest, WaitingLoopsEndOnQuitAndPostItAgain) {
  for (int32_t Which = 0; Which < 2; ++Which) {
    int32_t Status = 0;
    TWaitBoxScope Scope(Status);
    Open(Scope, false, wbkMessagePanel);
    ASSERT_NE(WaitBoxCurrent(), nullptr);
    PostQuitMessage(9);
    if (Which == 0)
      WaitBoxFinish(1);
    else
      WaitBoxWaitForPrevious();
    EXPECT_TRUE(Application->Terminated());
    MSG M;
    EXPECT_TRUE(PeekMessageA(&M, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(M.wParam, 9u);
    Application->ClearTerminated();
    EXPECT_NE(WaitBoxCurrent(), nullptr) << "the box stays for its caller";
  }
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
}

// Both kinds over a form with a few controls, side by side in one picture
// (one box exists at a time).
TEST_F(WaitBoxTest, ScreenshotOfBothKinds) {
  Host->SetColor(clBtnFace);
  Host->SetCaption(Str("Files"));
  Child->SetBounds(240, 140, 4, 4);
  for (int32_t I = 0; I < 6; ++I) {
    auto* L = new TButton(Host);
    L->SetParent(Host);
    L->SetCaption(Str(("Item " + std::to_string(I + 1)).c_str()));
    L->SetBounds(20 + (I % 3) * 150, 20 + (I / 3) * 200, 120, 40);
  }
  Pump();
  RECT HR;
  GetWindowRect(Host->Handle(), &HR);
  const int32_t W = HR.right - HR.left, H = HR.bottom - HR.top;
  TBitmap Shot(2 * W + 10, H);
  ASSERT_FALSE(Shot.Empty());
  const RECT All{0, 0, 2 * W + 10, H};
  FillRect(Shot.DC(), &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const uint32_t Kinds[2] = {wbkMessagePanel, wbkProgressBar};
  for (int32_t K = 0; K < 2; ++K) {
    int32_t Status = 0;
    TWaitBoxScope Scope(Status);
    Host->Show(); // in front again after the first box
    Pump();
    Open(Scope, false, Kinds[K]);
    WaitBoxSetTask(Str("Scanning folder"), Str("C:\\Program Files\\Product\\Data"),
                   Str(K == 0 ? "" : "*.dll"));
    const Str A("1234"), B("files"), P("C:\\Program Files\\Product\\Data\\Images\\logo.bmp");
    WaitBoxSetStatus(&A, &B, &P);
    WaitBoxSetProgress(100, 40);
    TForm_WaitProcess* Box = WaitBoxCurrent();
    ASSERT_NE(Box, nullptr);
    RedrawWindow(Box->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    HDC Screen = GetDC(nullptr);
    BitBlt(Shot.DC(), K * (W + 10), 0, W, H, Screen, HR.left, HR.top, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    Box->CloseBox();
    Pump();
  }
  CreateDirectoryA(ScreenFolder().c_str(), nullptr);
  EXPECT_TRUE(Shot.SaveToFile(Str((ScreenFolder() + "/controls_wait_box.bmp").c_str())));
}
