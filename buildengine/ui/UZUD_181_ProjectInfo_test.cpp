// The project info window: one window reused for each script, closing
// hides it, and a script of megabytes shows whole.
#include <gtest/gtest.h>

#include <string>

#include "buildengine/ui/UZUD_181_ProjectInfo.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Each test gets its own main form, and freeing it in TearDown also frees the project info window
// it owns. So a test starts without one, whatever ran before.
class ProjectInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Main = new TForm(Application);
    Main->SetBounds(20, 20, 600, 450);
    Main->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Main);
    Pump();
  }
  TWatchdog Dog{20000};
  TForm* Main = nullptr;
};

} // namespace

TEST_F(ProjectInfoTest, OneWindowShowsEachNewScriptAndClosingHidesIt) {
  EXPECT_FALSE(FormProjectInfo);
  ShowProjectInfo(Main, Str("[SETUPINFO]\r\nFirst=1\r\n"));
  Pump();
  TFormProjectInfo* W = FormProjectInfo;
  ASSERT_TRUE(W);
  EXPECT_EQ(W->Owner(), Main);
  EXPECT_STREQ(W->Caption().c_str(), "Project Info");
  EXPECT_TRUE(IsWindowVisible(W->Handle()));
  EXPECT_STREQ(W->InfoMemo->Caption().c_str(), "[SETUPINFO]\r\nFirst=1\r\n");
  Screenshot(W, "project_info");
  // Posted, not sent: the close is handled inside Pump, as a user's click would be.
  PostMessageA(W->Handle(), WM_CLOSE, 0, 0);
  Pump();
  // The same pointer with a hidden window shows that closing hid the form and did not free it.
  EXPECT_EQ(FormProjectInfo, W);
  EXPECT_FALSE(IsWindowVisible(W->Handle()));
  ShowProjectInfo(Main, Str("[SETUPINFO]\r\nSecond=2\r\n"));
  Pump();
  EXPECT_EQ(FormProjectInfo, W);
  EXPECT_TRUE(IsWindowVisible(W->Handle()));
  EXPECT_STREQ(W->InfoMemo->Caption().c_str(), "[SETUPINFO]\r\nSecond=2\r\n");
  // Freed with the main window: the next show makes a new one.
  FreeComponent(Main);
  Main = nullptr;
  EXPECT_FALSE(FormProjectInfo);
  // TearDown frees Main, so it gets a fresh form in place of the one freed above.
  Main = new TForm(Application);
}

TEST_F(ProjectInfoTest, ScriptOfMegabytesShowsWhole) {
  std::string Script = "[SETUPINFO]\r\n";
  for (int I = 0; Script.size() < 1024u * 1024; ++I)
    Script += "Key" + std::to_string(I) + "=a value of the setup script\r\n";
  Script += "[END]";
  const DWORD Start = GetTickCount();
  ShowProjectInfo(Main, Str(std::string_view(Script)));
  Pump();
  // The time is only printed; no limit is checked, as it depends on the machine.
  const DWORD Took = GetTickCount() - Start;
  ASSERT_TRUE(FormProjectInfo);
  HWND H = FormProjectInfo->InfoMemo->Handle();
  // TScriptView answers this from its own caption, so the length covers the whole script.
  EXPECT_EQ(GetWindowTextLengthA(H), static_cast<int>(Script.size()));
  EXPECT_TRUE(FormProjectInfo->InfoMemo->Caption().View().ends_with("[END]"));
  std::printf("a script of %zu bytes shown in %lu ms\n", Script.size(), Took);
}

TEST_F(ProjectInfoTest, TheScriptScrollsToItsLastLineAndLongestColumn) {
  std::string Script;
  for (int I = 0; I < 1000; ++I) Script += "Line" + std::to_string(I) + "\r\n";
  // 1000 numbered lines, the line of 300 and "[END]", which has no break after it, make 1002
  // lines.
  Script += std::string(300, 'x') + "\r\n[END]";
  ShowProjectInfo(Main, Str(std::string_view(Script)));
  Pump();
  TScriptView* V = FormProjectInfo->InfoMemo;
  HWND H = V->Handle();
  ASSERT_EQ(V->LineCount(), 1002);
  auto Bar = [H](int Which) {
    SCROLLINFO S{sizeof S, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(H, Which, &S);
    return S;
  };
  // The page depends on font and window size, so the expected positions are worked out from the
  // bar.
  const int Page = static_cast<int>(Bar(SB_VERT).nPage);
  ASSERT_GT(Page, 1);
  struct TStep {
    UINT Msg;
    WPARAM W;
    int Top, Left;
  };
  const int Bottom = 1002 - Page;
  // The steps build on each other: each starts from the position the one before left, so their
  // order matters. With a page of 15 the first ends at 987, the wheel goes to 984 and Page Up to
  // 969.
  for (const TStep& S :
       {TStep{WM_VSCROLL, SB_BOTTOM, Bottom, 0},
        TStep{WM_VSCROLL, SB_LINEDOWN, Bottom, 0}, // stays at the end
        TStep{WM_MOUSEWHEEL, WPARAM(MAKEWPARAM(0, WHEEL_DELTA)), Bottom - 3, 0},
        TStep{WM_KEYDOWN, VK_PRIOR, Bottom - 3 - Page, 0}, TStep{WM_VSCROLL, SB_TOP, 0, 0},
        TStep{WM_VSCROLL, SB_LINEUP, 0, 0}, TStep{WM_KEYDOWN, VK_DOWN, 1, 0},
        TStep{WM_HSCROLL, SB_LINEDOWN, 1, 1}, TStep{WM_HSCROLL, SB_TOP, 1, 0}}) {
    SendMessageA(H, S.Msg, S.W, 0);
    EXPECT_EQ(V->TopLine(), S.Top) << S.Msg << " " << S.W;
    EXPECT_EQ(Bar(SB_VERT).nPos, S.Top);
    EXPECT_EQ(Bar(SB_HORZ).nPos, S.Left) << S.Msg << " " << S.W;
  }
  // The longest line sets the horizontal range.
  EXPECT_EQ(Bar(SB_HORZ).nMax, 299);
  // A new script starts at its top.
  SendMessageA(H, WM_VSCROLL, SB_BOTTOM, 0);
  ShowProjectInfo(Main, Str("[SETUPINFO]\r\nSecond=2\r\n"));
  EXPECT_EQ(V->TopLine(), 0);
  // The break at the end opens a third, empty line.
  EXPECT_EQ(V->LineCount(), 3);
}
