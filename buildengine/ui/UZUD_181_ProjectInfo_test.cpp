// The project info window: one window reused for each script, closing
// hides it, and a script of megabytes shows whole.
#include <gtest/gtest.h>

#include <string>

#include "buildengine/ui/UZUD_181_ProjectInfo.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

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
  PostMessageA(W->Handle(), WM_CLOSE, 0, 0);
  Pump();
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
  const DWORD Took = GetTickCount() - Start;
  ASSERT_TRUE(FormProjectInfo);
  HWND H = FormProjectInfo->InfoMemo->Handle();
  EXPECT_EQ(GetWindowTextLengthA(H), static_cast<int>(Script.size()));
  EXPECT_TRUE(FormProjectInfo->InfoMemo->Caption().View().ends_with("[END]"));
  std::printf("a script of %zu bytes shown in %lu ms\n", Script.size(), Took);
}
