// The wizard window in-process under Wine: page flow, texts from the log,
// the group and item lists, the status line and closing during a run. The
// message boxes are the framework's; a timer of the test thread answers
// them by posting BM_CLICK to the button with the wanted caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/FontUt.h"
#include "gfx/Dcout.h"
#include "sys/FilesUt.h"
#include "uninstaller/UnTestUtil.h"
#include "uninstaller/UnWizard.h"
#include "uninstaller/wnd/WndFwTestUtil.h"

using namespace wndtest;

namespace {

class WizardEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    UseSystemCodePage();
    InitFontUt();
    InitDcout();
    InitWndut(0);
  }
  void TearDown() override { DoneWndut(); }
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new WizardEnvironment);

std::string WinPath(std::string P) {
  for (char& c : P)
    if (c == '/') c = '\\';
  return P;
}

// A box seen and answered by the test thread.
struct TBoxSeen {
  std::string Caption;
  std::string Text;
  std::vector<std::string> Buttons;
};

struct TBoxFind {
  HWND Main;
  HWND Box;
};

BOOL CALLBACK FindBox(HWND W, LPARAM P) {
  auto& f = *reinterpret_cast<TBoxFind*>(P);
  if (W == f.Main || !IsWindowVisible(W) || !IsWindowEnabled(W)) return TRUE;
  auto* box = dynamic_cast<TWnd_MessageBox*>(GetWindowObject(W));
  if (!box || !box->Modal) return TRUE;
  f.Box = W;
  return FALSE;
}

struct TButtonFind {
  std::string Caption;
  HWND Button;
  std::vector<std::string>* All;
};

BOOL CALLBACK FindButton(HWND W, LPARAM P) {
  auto& f = *reinterpret_cast<TButtonFind*>(P);
  char cls[32] = {}, text[128] = {};
  GetClassNameA(W, cls, sizeof cls);
  if (lstrcmpiA(cls, "BUTTON") != 0) return TRUE;
  GetWindowTextA(W, text, sizeof text);
  if (f.All) f.All->push_back(text);
  if (!f.Button && f.Caption == text) f.Button = W;
  return TRUE;
}

class Wizard : public ::testing::Test {
protected:
  void SetUp() override {
    DrainQuit();
    ResetUninstaller();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Work = WinPath(std::string(ZUD_BINARY_DIR) + "/uninstaller/wizard_work");
    CreateDirectoryA(Work.c_str(), nullptr);
    Work += std::string("\\") + info->name();
    CreateDirectoryA(Work.c_str(), nullptr);
  }
  void TearDown() override {
    CancelActions();
    DestroyThreadWindows();
    Un.Ui = nullptr;
    ResetUninstaller();
  }

  // Writes the log and creates the main window on it, as the program does.
  TMainUninstall* Open(const std::string& Log, const std::string& Switches = "/C=T") {
    LogPath = Work + "\\product.log";
    WriteStrToFile(Str(LogPath.c_str()), Str(Log.c_str()), fmWrite | fmOpenAlways);
    auto* w = new TMainUninstall();
    w->UseParameters = true;
    w->Parameters = Str((Switches + " /N=\"" + LogPath + "\" /T=0").c_str());
    // The list file and the backup copies stay in the work folder.
    w->OnStarted = [this] {
      Un.WindowsFolder = Str(Work.c_str());
      Un.ListPath = Str((Work + "\\vxunres.rwq").c_str());
    };
    w->NoQuitOnDestroy = true;
    w->Create(Str(), nullptr);
    Main = w;
    return w;
  }

  // Answers the next box by its button caption, as a person would: the
  // timer finds the modal box, notes what it shows and posts BM_CLICK.
  void Answer(const std::string& Caption) {
    Pending.push_back(Caption);
    if (Pending.size() == 1) Poll();
  }
  void Poll() {
    RunLater(20, [this] {
      TBoxFind f{Main ? Main->Handle : nullptr, nullptr};
      EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&f));
      if (!f.Box || Pending.empty()) {
        if (!Pending.empty()) Poll();
        return;
      }
      auto* box = static_cast<TWnd_MessageBox*>(GetWindowObject(f.Box));
      TBoxSeen seen;
      char caption[256] = {};
      GetWindowTextA(f.Box, caption, sizeof caption);
      seen.Caption = caption;
      seen.Text = static_cast<TWnd_Txt*>(box->TextLabel)->Text.c_str();
      TButtonFind b{Pending.front(), nullptr, &seen.Buttons};
      EnumChildWindows(f.Box, FindButton, reinterpret_cast<LPARAM>(&b));
      Boxes.push_back(seen);
      if (!b.Button) return; // the test fails on the buttons it saw
      Pending.erase(Pending.begin());
      PostMessageA(b.Button, BM_CLICK, 0, 0);
      if (!Pending.empty()) Poll();
    });
  }

  static void Click(TWnd_Button* Button) {
    ASSERT_NE(Button, nullptr);
    SendMessageA(Button->Handle, BM_CLICK, 0, 0);
  }
  static bool Shown(TWnd* W) { return W && IsWindowVisible(W->Handle); }
  static std::string TextOf(TWnd* W) {
    char text[512] = {};
    GetWindowTextA(W->Handle, text, sizeof text);
    return text;
  }
  int32_t Page() const { return Main->Pages->ActivePage; }

  Watchdog Dog;
  std::string Work, LogPath;
  TMainUninstall* Main = nullptr;
  std::vector<std::string> Pending;
  std::vector<TBoxSeen> Boxes;
};

// A log of two groups whose files lie in the work folder.
std::string GroupLog(const std::string& Folder, const std::string& Commands) {
  return "Path=" + Folder + "\r\nSignature=328193\r\nGroups=Main;Extras\r\n\r\n[UNINSTALL]\r\n" +
         "Files=Name=" + Folder + "\\a.txt\x04Groups=Main\x04InstMode=3\r\n" +
         "\"Name=" + Folder + "\\b.txt\x04Groups=Extras\x04InstMode=3\r\n" +
         "Registry=Key=HKEY_CURRENT_USER\\Software\\ZudWizardTest\x04Name=V\x04Groups=Main\r\n\r\n" +
         "[UNINSTALLCMD]\r\n" + Commands + "\r\n";
}

const char* const FullTexts =
    "Title=Acme |#39Tools|#39\r\nUNBTNPREV=&Back\r\nUNBTNNEXT=&Forward\r\nUNBTNSTART=&Go\r\n"
    "UNBTNCANC=&Quit\r\nUNBTNAUTO=&All of it\r\nUNBTNCUSTOM=&Let me choose\r\n"
    "UNBTNSELALL=Select &all\r\nPAGE1=Removes Acme Tools.|nPress Forward.\r\n"
    "PAGE2=Choose what goes.\r\nPAGE3=Ready to remove Acme Tools.\r\n"
    "VPS_FormFont=FNT=Tahoma\x04" "FNTCHSET=0\x04" "FNTSZ=9\r\n"
    "DLGSTART=Remove it now?\r\nDLGCANCEL=Stop the removal?";

} // namespace

TEST_F(Wizard, PageFlow) {
  struct Case {
    const char* Name;
    const char* Commands;
    std::vector<std::string> Steps; // "next", "prev", "custom": the action
    std::vector<int32_t> Pages;     // the page after each step (first: at start)
    std::vector<bool> PrevShown;
  };
  const std::vector<Case> cases = {
      {"no choice: straight to page 2 without Prev", "CustomUninstall=0", {}, {2}, {false}},
      {"groups, automatic: page 1 skipped, Prev back to 0",
       "CustomGroups=Main;Extras",
       {"next", "prev"},
       {0, 2, 0},
       {false, true, false}},
      {"groups, custom: the list, then Prev from 2 back to 0",
       "CustomGroups=Main;Extras",
       {"custom", "next", "next", "prev"},
       {0, 0, 1, 2, 0},
       {false, false, true, true, false}},
      {"single items, custom: Prev from 2 back to 1",
       "CustomUninstall=1",
       {"custom", "next", "next", "prev", "prev"},
       {0, 0, 1, 2, 1, 0},
       {false, false, true, true, true, false}},
      {"Prev on page 0 does nothing", "CustomUninstall=1", {"prev"}, {0, 0}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMainUninstall* w = Open(GroupLog(Work, std::string(FullTexts) + "\r\n" + c.Commands));
    ASSERT_TRUE(Shown(w));
    EXPECT_EQ(Page(), c.Pages[0]);
    EXPECT_EQ(Shown(w->PrevButton), c.PrevShown[0]);
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      const std::string& s = c.Steps[i];
      if (s == "next") Click(w->NextButton);
      if (s == "prev") Click(w->PrevButton);
      if (s == "custom") Click(w->CustomButton);
      EXPECT_EQ(Page(), c.Pages[i + 1]) << "after " << s << " #" << i;
      EXPECT_EQ(Shown(w->PrevButton), c.PrevShown[i + 1]) << "after " << s << " #" << i;
      EXPECT_TRUE(Shown(w->NextButton));
      EXPECT_EQ(TextOf(w->NextButton), Page() == 2 ? "&Go" : "&Forward");
    }
    w->Destroy();
  }
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(Wizard, StartQuestionNoStaysOnPage2) {
  TMainUninstall* w = Open(GroupLog(Work, FullTexts));
  ASSERT_EQ(Page(), 2);
  Answer("&No");
  Click(w->NextButton);
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Un.Errors + Un.Scheduled, 0);
  EXPECT_FALSE(Un.Finished) << "no run";
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "Remove it now?");
  EXPECT_EQ(Boxes[0].Caption, "Acme 'Tools'");
  EXPECT_EQ(Boxes[0].Buttons, (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_EQ(Un.Texts[utBtnNext], "&Forward");
}
