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
#include "sys/RegUt.h"
#include "uninstaller/UnTestUtil.h"
#include "uninstaller/UninstallTestUtil.h"
#include "uninstaller/UnWizard.h"
#include "uninstaller/wnd/WndFwTestUtil.h"

using namespace wndtest;

namespace {

// The initialiser runs before main, so the environment is registered before the tests start. The
// variable exists only to give the call a place; gtest owns the object and deletes it.
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new WndEnvironment);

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

// Callback for EnumThreadWindows. Returning TRUE goes on to the next window and FALSE stops at the
// first match, so Box stays null when no modal box is up. Hidden and disabled windows are passed
// over, since a person could not press a button there.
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

// Callback for EnumChildWindows. It returns TRUE even after a match, so All receives the captions
// of the remaining buttons as well, while Button keeps the first match. The comparison is exact
// and includes the ampersand: "&Yes" matches, "Yes" does not.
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

// Base of the wizard tests. Open writes a log and creates the window on it, Answer queues replies
// to boxes still to come, and Click drives the window. Replies must be queued before the click
// that raises the box, because Click does not return while that box is open.
class Wizard : public ::testing::Test {
protected:
  void SetUp() override {
    DrainQuit();
    ResetUninstaller();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test runs in its build folder: an absolute path with its drive.
    char cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, cwd);
    Work = std::string(cwd) + "\\wizard_work";
    // CreateDirectoryA makes one level at a time, hence the two calls. A folder left by an earlier
    // run makes the call fail, which is harmless, so the result is ignored.
    CreateDirectoryA(Work.c_str(), nullptr);
    Work += std::string("\\") + info->name();
    CreateDirectoryA(Work.c_str(), nullptr);
  }
  void TearDown() override {
    // Waiting actions go first: a poll that is still due has captured this fixture and reads Main
    // and Pending. Un.Ui is a plain pointer to the window, so it is cleared once the windows are
    // gone and before the state is reset.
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
    // Only the first entry starts the timer; later ones are picked up by the chain already
    // running. With Answer("&Yes") and then Answer("&Cancel"), the second call finds two entries
    // and starts nothing, so two timers never compete for one box.
    if (Pending.size() == 1) Poll();
  }
  // One look every 20 ms, repeated until a box appears. It works while Click is blocked because
  // the box's own message loop delivers the timer. An answered entry leaves the queue, and polling
  // goes on only while entries remain.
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
      // Recorded before the button is checked, so a box without the wanted caption still shows up
      // in Boxes with its text and buttons.
      Boxes.push_back(seen);
      if (!b.Button) return; // the test fails on the buttons it saw
      Pending.erase(Pending.begin());
      // Posted, not sent, so this callback returns before the box starts to close. Posted messages
      // are also retrieved ahead of timer messages, so the click is handled before the next poll
      // can find the same box again.
      PostMessageA(b.Button, BM_CLICK, 0, 0);
      if (!Pending.empty()) Poll();
    });
  }

  // SendMessage returns only after the click has been handled in full. Pressing the start button
  // therefore comes back after the question, the whole run and any further boxes, and the tests
  // check the outcome on the next line. The ASSERT leaves only this helper, not the calling test.
  static void Click(TWnd_Button* Button) {
    ASSERT_NE(Button, nullptr);
    SendMessageA(Button->Handle, BM_CLICK, 0, 0);
  }
  static bool Shown(TWnd* W) { return W && IsWindowVisible(W->Handle); }
  // Reads the text of the real window, not the object's field, so it shows what reached the
  // screen. Text beyond 511 characters is cut off.
  static std::string TextOf(TWnd* W) {
    char text[512] = {};
    GetWindowTextA(W->Handle, text, sizeof text);
    return text;
  }
  int32_t Page() const { return Main->Pages->ActivePage; }

  Watchdog Dog;
  std::string Work, LogPath;
  // Not owned. It names the window opened last and is not cleared when that window goes, so it may
  // be used only while that window lives.
  TMainUninstall* Main = nullptr;
  std::vector<std::string> Pending;
  std::vector<TBoxSeen> Boxes;
};

// A log of two groups whose files lie in the work folder.
std::string GroupLog(const std::string& Folder, const std::string& Commands) {
  return "Path=" + Folder + "\r\nSignature=328193\r\nGroups=Main;Extras\r\n\r\n[UNINSTALL]\r\n" +
         "Files=Name=" + Folder + "\\a.txt\x04Groups=Main\x04InstMode=3\r\n" + "\"Name=" + Folder +
         "\\b.txt\x04Groups=Extras\x04InstMode=3\r\n" +
         "Registry=Key=HKEY_CURRENT_USER\\Software\\ZudWizardTest\x04Name=V\x04Groups="
         "Main\r\n\r\n" +
         "[UNINSTALLCMD]\r\n" + Commands + "\r\n";
}

// The test log's own texts, unlike the defaults so that a mix-up shows. "|#39" becomes an
// apostrophe and "|n" a line break. The font line is split into pieces because F is a hex digit:
// "\x04FNTSZ" in one literal would be read as the escape \x04F. There is no final line break, so
// callers add one before further commands.
const char* const FullTexts =
    "Title=Acme |#39Tools|#39\r\nUNBTNPREV=&Back\r\nUNBTNNEXT=&Forward\r\nUNBTNSTART=&Go\r\n"
    "UNBTNCANC=&Quit\r\nUNBTNAUTO=&All of it\r\nUNBTNCUSTOM=&Let me choose\r\n"
    "UNBTNSELALL=Select &all\r\nPAGE1=Removes Acme Tools.|nPress Forward.\r\n"
    "PAGE2=Choose what goes.\r\nPAGE3=Ready to remove Acme Tools.\r\n"
    "VPS_FormFont=FNT=Tahoma\x04"
    "FNTCHSET=0\x04"
    "FNTSZ=9\r\n"
    "DLGSTART=Remove it now? 100%s %n|n%d\r\nDLGCANCEL=Stop the removal?";

// One list item drawn by the window's draw routine into a bitmap of its own
// (the screen may show other programs' windows over the list).
struct DrawnItem {
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Old = nullptr;
  // Declaring the other constructors suppresses the implicit default one, which Draw needs for its
  // empty start.
  DrawnItem() = default;
  DrawnItem(const DrawnItem&) = delete;
  DrawnItem& operator=(const DrawnItem&) = delete;
  // Draw returns a named local, which needs a usable move constructor even where the move is
  // elided. Clearing the source's DC makes its destructor return early, so the handles are
  // released once.
  DrawnItem(DrawnItem&& O) noexcept : DC(O.DC), Bitmap(O.Bitmap), Old(O.Old) { O.DC = nullptr; }
  ~DrawnItem() {
    if (!DC) return;
    // The old bitmap goes back in first, because DeleteObject fails on a bitmap that is still
    // selected into a DC.
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  // The result is a COLORREF, laid out as 0x00BBGGRR. The 0x800000 expected for a selected item is
  // therefore a blue of 128, not a red.
  COLORREF Pixel(int X, int Y) const { return GetPixel(DC, X, Y); }
};

DrawnItem Draw(TMainUninstall* W, int32_t Index, UINT State) {
  DrawnItem d;
  HDC screen = GetDC(nullptr);
  d.DC = CreateCompatibleDC(screen);
  // Made from the screen DC on purpose. A new memory DC holds a one-pixel monochrome bitmap, and a
  // bitmap compatible with that would have no colours to compare.
  d.Bitmap = CreateCompatibleBitmap(screen, 300, 16);
  ReleaseDC(nullptr, screen);
  d.Old = SelectObject(d.DC, d.Bitmap);
  const RECT all{0, 0, 300, 16};
  // Green is a colour no test expects. A pixel the draw routine leaves untouched stays green and
  // fails the checks for white.
  FillRectColor(d.DC, all, 0x00FF00);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.itemID = static_cast<UINT>(Index);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = State;
  item.hwndItem = W->GroupList->Handle;
  item.hDC = d.DC;
  item.rcItem = all;
  W->DrawGroupListItem(item);
  return d;
}

} // namespace

TEST_F(Wizard, PageFlow) {
  // Pages and PrevShown hold one entry more than Steps, because entry 0 is the state at the start
  // and entry i + 1 the state after step i. In the custom group case "custom" stays on page 0,
  // "next" leads to 1 and then 2, and "prev" jumps to 0; with single items the same "prev" stops
  // at 1.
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
      // The click is sent straight to the button's handle, so it arrives even when the button is
      // hidden. That is how the last case tries Prev on page 0.
      if (s == "prev") Click(w->PrevButton);
      if (s == "custom") Click(w->CustomButton);
      EXPECT_EQ(Page(), c.Pages[i + 1]) << "after " << s << " #" << i;
      EXPECT_EQ(Shown(w->PrevButton), c.PrevShown[i + 1]) << "after " << s << " #" << i;
      EXPECT_TRUE(Shown(w->NextButton));
      EXPECT_EQ(TextOf(w->NextButton), Page() == 2 ? "&Go" : "&Forward");
    }
    w->Destroy();
  }
  // No sequence presses Next on page 2, so the start question must not have come up.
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
  EXPECT_EQ(Boxes[0].Text, "Remove it now? 100%s %n\r\n%d") << "texts are data";
  EXPECT_EQ(Boxes[0].Caption, "Acme 'Tools'");
  // The log sets no captions for these two buttons, so they show the defaults, while the box's
  // title and text come from the log.
  EXPECT_EQ(Boxes[0].Buttons, (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_EQ(Un.Texts[utBtnNext], "&Forward");
}

TEST_F(Wizard, TextsFromTheLogOrTheirDefaults) {
  // Everything from the log.
  TMainUninstall* w = Open(GroupLog(Work, std::string(FullTexts) + "\r\nCustomGroups=Main;Extras"));
  EXPECT_EQ(TextOf(w), "Acme 'Tools'");
  EXPECT_EQ(TextOf(w->PrevButton), "&Back");
  EXPECT_EQ(TextOf(w->ExitButton), "&Quit");
  EXPECT_EQ(TextOf(w->AutoButton), "&All of it");
  EXPECT_EQ(TextOf(w->CustomButton), "&Let me choose");
  EXPECT_EQ(TextOf(w->SelectAllButton), "Select &all");
  EXPECT_EQ(TextOf(w->PageLabels[0]), "Removes Acme Tools.\r\nPress Forward.");
  Str face;
  w->Font->GetName(face);
  EXPECT_EQ(face, "Tahoma");
  EXPECT_EQ(w->Font->LogFont.lfCharSet, 0);
  EXPECT_EQ(w->Font->Size, 9);
  w->Destroy();

  // Nothing in the log: the defaults, empty where there is none. A size
  // that is no positive number keeps the current one.
  w = Open(GroupLog(Work, "CustomUninstall=1\r\nVPS_FormFont=FNTSZ=-3"));
  // A fresh framework window supplies the expected size, so the check does not depend on a fixed
  // number for the default font.
  auto* plain = new TWnd_Main();
  plain->NoQuitOnDestroy = true;
  plain->Create(Str(), nullptr);
  EXPECT_EQ(w->Font->Size, plain->Font->Size);
  plain->Destroy();
  EXPECT_EQ(TextOf(w), "Error!");
  EXPECT_EQ(TextOf(w->PrevButton), "");
  EXPECT_EQ(TextOf(w->NextButton), "&Next");
  EXPECT_EQ(TextOf(w->ExitButton), "&Exit");
  EXPECT_EQ(TextOf(w->AutoButton), "");
  EXPECT_EQ(TextOf(w->SelectAllButton), "");
  EXPECT_EQ(TextOf(w->PageLabels[0]), "");
  // With no custom choice made, this one click leads from page 0 to page 2, where the button takes
  // its start caption.
  Click(w->NextButton);
  EXPECT_EQ(TextOf(w->NextButton), "&Start");
}

TEST_F(Wizard, GroupList) {
  TMainUninstall* w = Open(GroupLog(Work, "CustomGroups=Main;Extras") +
                           "[GROUPSCPTN]\r\nMain=Main |#39program|#39\r\n");
  TWnd_ListBox* list = w->GroupList;
  ASSERT_EQ(list->Count(), 2);
  Str text, caption;
  // The list keeps the group's plain name; GroupCaption supplies the readable form separately.
  // That is why TakeCheckedItems can later return names that match the log.
  list->GetItemText(1, text);
  EXPECT_EQ(text, "Extras");
  EXPECT_FALSE(list->IsItemSelected(0));
  EXPECT_EQ(list->ItemHeight(0), 16);
  GroupCaption("Main", caption);
  EXPECT_EQ(caption, "Main 'program'");
  GroupCaption("Extras", caption);
  EXPECT_EQ(caption, "Extras") << "a group without caption shows its name";

  // The check image: the checked cell for a selected group, the clear one
  // otherwise, drawn at 2, 1 of the item; the text on white.
  const DrawnItem clear = Draw(w, 0, 0), checked = Draw(w, 0, ODS_SELECTED);
  int differing = 0;
  // The loops cover the 12 by 12 cell whose corner is at 2, 1: x from 2 to 13 and y from 1 to 12.
  // More than 5 of these 144 pixels must differ between the two states.
  for (int y = 1; y < 13; ++y)
    for (int x = 2; x < 14; ++x) differing += clear.Pixel(x, y) != checked.Pixel(x, y);
  EXPECT_GT(differing, 5) << "checked and clear cells look alike";
  EXPECT_EQ(clear.Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(clear.Pixel(2, 1), 0xFFFFFFu) << "the strip's key colour is transparent";
  EXPECT_EQ(checked.Pixel(1, 14), 0xFFFFFFu) << "a selected group stays on white";
  EXPECT_EQ(clear.Pixel(15, 8), 0xFFFFFFu) << "nothing between the image and the text";

  list->SetItemSelected(1, true);
  w->TakeCheckedItems();
  EXPECT_EQ(Un.CheckedGroups, "Extras");
  EXPECT_EQ(Un.Sw.Groups, "Extras");
  // Choosing groups fills the group strings only. The flag is reserved for a choice of single
  // items, which the next test makes.
  EXPECT_FALSE(Un.UserChoseItems);
  w->SelectAllClick();
  EXPECT_TRUE(list->IsItemSelected(0) && list->IsItemSelected(1));
  w->TakeCheckedItems();
  EXPECT_EQ(Un.CheckedGroups, "Main;Extras");
}

TEST_F(Wizard, SingleItemList) {
  // Records without InstMode too; a kind without items adds nothing.
  TMainUninstall* w = Open(GroupLog(Work, "CustomUninstall=1"));
  TWnd_ListBox* list = w->GroupList;
  ASSERT_EQ(list->Count(), 3);
  Str text;
  list->GetItemText(0, text);
  // The "FILE: " prefix belongs to the display. The chosen items checked further down carry the
  // log's text without it.
  EXPECT_EQ(text, Str(("FILE: Name=" + Work + "\\a.txt\x04Groups=Main\x04InstMode=3").c_str()));
  list->GetItemText(2, text);
  EXPECT_EQ(text,
            "REGISTRY: Key=HKEY_CURRENT_USER\\Software\\ZudWizardTest\x04Name=V\x04Groups=Main");
  EXPECT_EQ(list->ItemHeight(0), 14);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list->IsItemSelected(i)) << "all selected at first";
  // A selected item is white on dark blue, the others black on white.
  EXPECT_EQ(Draw(w, 1, ODS_SELECTED).Pixel(1, 1), 0x800000u);
  EXPECT_EQ(Draw(w, 1, 0).Pixel(1, 1), 0xFFFFFFu);
  list->SetItemSelected(0, false);
  w->TakeCheckedItems();
  EXPECT_TRUE(Un.UserChoseItems);
  // ChosenItems is indexed like the log's lists: 0 files, 1 links, 2 registry, 3 INI entries. With
  // row 0 cleared, list 0 keeps b.txt alone, list 2 keeps the registry value, and the other two
  // stay empty.
  ASSERT_EQ(Un.ChosenItems[0].size(), 1u);
  EXPECT_EQ(Un.ChosenItems[0][0],
            Str(("Name=" + Work + "\\b.txt\x04Groups=Extras\x04InstMode=3").c_str()));
  ASSERT_EQ(Un.ChosenItems[2].size(), 1u);
  EXPECT_EQ(Un.ChosenItems[2][0],
            "Key=HKEY_CURRENT_USER\\Software\\ZudWizardTest\x04Name=V\x04Groups=Main");
  EXPECT_TRUE(Un.ChosenItems[1].empty() && Un.ChosenItems[3].empty());
}

TEST_F(Wizard, FinalStatusAndHeldTexts) {
  // Errors outrank the rest: with 1 error the error text shows although nothing is left. Without
  // errors NothingLeft decides between the two other texts. An empty DLGENDERRORNC falls back to
  // its default, whereas a missing DLGENDOK gives an empty status.
  const struct {
    const char* Commands;
    int32_t Errors;
    bool NothingLeft;
    const char* Shown;
  } cases[] = {
      {"DLGENDOK=All gone\r\nDLGENDOKNC=Some left\r\nDLGENDERRORNC=Errors", 1, true, "Errors"},
      {"DLGENDOK=All gone\r\nDLGENDOKNC=Some left\r\nDLGENDERRORNC=Errors", 0, true, "All gone"},
      {"DLGENDOK=All gone\r\nDLGENDOKNC=Some left\r\nDLGENDERRORNC=Errors", 0, false, "Some left"},
      {"DLGENDERRORNC=", 2, false, UninstallTextDefault(utDlgEndErrorNc)},
      {"", 0, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Commands);
    TMainUninstall* w = Open(GroupLog(Work, c.Commands));
    Un.Errors = c.Errors;
    Un.NothingLeft = c.NothingLeft;
    // A range other than 100, so the checks below prove that the final status sets both the
    // maximum and the position itself.
    w->SetProgressRange(7);
    w->ShowFinalStatus();
    EXPECT_EQ(TextOf(w->StatusLabel), c.Shown);
    EXPECT_EQ(w->Progress->Position, 100);
    EXPECT_EQ(w->Progress->Max, 100);
    w->Destroy();
  }

  // A status text stays for its hold time before the next one shows.
  TMainUninstall* w = Open(GroupLog(Work, ""));
  w->SetStatusText("first", 300);
  EXPECT_EQ(TextOf(w->StatusLabel), "first") << "shown at once";
  const DWORD start = GetTickCount();
  w->SetStatusText("second", 0);
  // The wait takes place inside the second SetStatusText call. The limit is 280 and not 300
  // because GetTickCount advances in steps of some 10 to 16 ms. The unsigned difference stays
  // right even if the counter wraps.
  EXPECT_GE(GetTickCount() - start, 280u);
  EXPECT_EQ(TextOf(w->StatusLabel), "second");
  const DWORD again = GetTickCount();
  w->SetStatusText("third", 0);
  EXPECT_LT(GetTickCount() - again, 100u) << "no hold after a text without one";
}

namespace {

// What a closing wizard saw when it went. The test owns it: the window
// object is freed by the message loop that destroys its window, before
// the test can look at it.
struct TClosingSeen {
  bool Destroyed = false;
  bool RunGoing = false;
  bool Freed = false;
  std::string Log;
};

// Posts WM_CLOSE at the second step of the bar in a phase, and
// notes what the log file holds when the window is destroyed.
class TClosingWizard : public TMainUninstall {
public:
  TRunPhase CloseIn = rpNone;
  int32_t Steps = 0;
  std::string LogPath;
  TClosingSeen* Seen = nullptr;
  ~TClosingWizard() override {
    if (Seen) Seen->Freed = true;
  }
  void StepProgress(int32_t Count, int32_t HoldMs) override {
    // The && keeps steps of other phases from being counted, and == 2 posts the message once only.
    // It is posted so that the running step completes first; the run meets the close request when
    // it next handles messages.
    if (RunPhase == CloseIn && ++Steps == 2) PostMessageA(Handle, WM_CLOSE, 0, 0);
    TMainUninstall::StepProgress(Count, HoldMs);
  }
  // Last moment at which the object, its phase and the log on disk can be looked at together. The
  // notes are taken before the base class does its own work.
  void BeforeDestroy() override {
    if (Seen) {
      Seen->Destroyed = true;
      Seen->RunGoing = RunPhase != rpNone;
      Str text;
      ReadFileToStr(Str(LogPath.c_str()), fmReadShared, text);
      Seen->Log = text.c_str();
    }
    TMainUninstall::BeforeDestroy();
  }
};

// Four files and one registry value, all in group Main. A run that stops half-way can thus be
// recognised by which of f0 to f3 have gone from the folder and from the log.
std::string FilesLog(const std::string& Folder, const std::string& Commands) {
  std::string log = "Path=" + Folder + "\r\nSignature=328193\r\nGroups=Main\r\n\r\n[UNINSTALL]\r\n";
  for (int i = 0; i < 4; ++i)
    log += std::string(i ? "\"" : "Files=") + "Name=" + Folder + "\\f" + std::to_string(i) +
           ".txt\x04Groups=Main\r\n";
  return log +
         "Registry=Key=HKEY_CURRENT_USER\\Software\\ZudWizardTest\x04Name=V\x04Groups=Main\r\n" +
         "\r\n[UNINSTALLCMD]\r\nDLGSTART=Start?\r\nDLGCANCEL=Stop?\r\nDLGERRREMOVE=Cannot remove "
         "%FILE%.\r\n" +
         Commands + "\r\n";
}

} // namespace

class WizardRun : public Wizard {
protected:
  void SetUp() override {
    // The base comes first because it creates the Work folder the files are written to.
    Wizard::SetUp();
    for (int i = 0; i < 4; ++i) {
      const std::string f = Work + "\\f" + std::to_string(i) + ".txt";
      WriteStrToFile(Str(f.c_str()), Str("x"), fmWrite | fmOpenAlways);
    }
    RegWriteString(nullptr, "HKEY_CURRENT_USER\\Software\\ZudWizardTest", "V", "1", RegFlagCreate,
                   0);
  }
  void TearDown() override {
    // The handle is closed here as well, since a failed ASSERT leaves the test before its own
    // CloseHandle and the file would stay locked.
    if (Held != INVALID_HANDLE_VALUE) CloseHandle(Held);
    Wizard::TearDown();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZudWizardTest");
  }
  bool FileThere(int I) const {
    return GetFileAttributesA((Work + "\\f" + std::to_string(I) + ".txt").c_str()) !=
           INVALID_FILE_ATTRIBUTES;
  }
  // Reads the file on disk and not Un.LogText, so it proves what a later start of the uninstaller
  // would find.
  std::string LogNow() const {
    Str text;
    ReadFileToStr(Str(LogPath.c_str()), fmReadShared, text);
    return text.c_str();
  }
  // The counterpart of Open for the closing wizard. Its extra members are set before Create too.
  // Seen is kept by address: the caller's record must outlive the window object, or be detached
  // from it first.
  TClosingWizard* OpenClosing(const std::string& Log, TMainUninstall::TRunPhase Phase,
                              TClosingSeen& Seen) {
    LogPath = Work + "\\product.log";
    WriteStrToFile(Str(LogPath.c_str()), Str(Log.c_str()), fmWrite | fmOpenAlways);
    auto* w = new TClosingWizard();
    w->CloseIn = Phase;
    w->LogPath = LogPath;
    w->Seen = &Seen;
    w->UseParameters = true;
    w->Parameters = Str(("/C=UL /N=\"" + LogPath + "\" /T=0").c_str());
    w->OnStarted = [this] {
      Un.WindowsFolder = Str(Work.c_str());
      Un.ListPath = Str((Work + "\\vxunres.rwq").c_str());
    };
    w->NoQuitOnDestroy = true;
    w->Create(Str(), nullptr);
    Main = w;
    return w;
  }
  HANDLE Held = INVALID_HANDLE_VALUE;
};

TEST_F(WizardRun, CancelledRunGoesBackAndKeepsTheRest) {
  for (bool choice : {true, false}) {
    SCOPED_TRACE(choice ? "with a group choice: page 0" : "without choice: page 2");
    const std::string log = FilesLog(Work, choice ? "CustomGroups=Main" : "");
    // f1 is held open: its removal fails and the question is answered Cancel.
    Held = CreateFileA((Work + "\\f1.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                       OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Held, INVALID_HANDLE_VALUE);
    TMainUninstall* w = Open(log, "/C=UL");
    // With a group choice the wizard opens on page 0, and one Next brings it to page 2. Without
    // one it is there already.
    if (choice) Click(w->NextButton);
    Boxes.clear();
    Answer("&Yes");
    Answer("&Cancel");
    Click(w->NextButton);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, "Cannot remove f1.txt.");
    EXPECT_EQ(Boxes[1].Buttons, (std::vector<std::string>{"&Skip", "&Cancel"}));
    EXPECT_TRUE(Un.Cancelled);
    EXPECT_EQ(Page(), choice ? 0 : 2);
    EXPECT_EQ(TextOf(w->ExitButton), "&Exit");
    EXPECT_TRUE(IsWindowEnabled(w->ExitButton->Handle));
    EXPECT_FALSE(FileThere(0));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(FileThere(i)) << i;
    const std::string now = LogNow();
    EXPECT_EQ(now.find("f0.txt"), std::string::npos);
    for (int i = 1; i < 4; ++i)
      EXPECT_NE(now.find("f" + std::to_string(i) + ".txt"), std::string::npos);
    EXPECT_NE(now.find("ZudWizardTest"), std::string::npos) << "the registry item stays";
    CloseHandle(Held);
    Held = INVALID_HANDLE_VALUE;
    w->Destroy();
    // The first round removed f0; it is put back so that the second round starts from the same
    // four files.
    WriteStrToFile(Str((Work + "\\f0.txt").c_str()), Str("x"), fmWrite | fmOpenAlways);
  }
}

// An empty selection made by the user must mean nothing, not everything. No group is checked when
// the list opens, and the test goes through it without checking one. The run ends without errors
// but with items left, hence the "Some left" text.
TEST_F(WizardRun, CustomRemovalWithNoGroupCheckedRemovesNothing) {
  TMainUninstall* w = Open(FilesLog(Work, "CustomGroups=Main\r\nDLGENDOKNC=Some left"), "/C=UL");
  Click(w->CustomButton);
  Click(w->NextButton);
  ASSERT_EQ(Page(), 1);
  Click(w->NextButton);
  Answer("&Yes");
  Click(w->NextButton);
  ASSERT_TRUE(Un.Finished);
  EXPECT_EQ(Un.Errors, 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(FileThere(i)) << i;
  Str v;
  EXPECT_TRUE(RegReadString(nullptr, "HKEY_CURRENT_USER\\Software\\ZudWizardTest", "V", v, 0, 0));
  EXPECT_EQ(TextOf(w->StatusLabel), "Some left");
}

TEST_F(WizardRun, ClosingAsksUnlessTheRunHasFinished) {
  TMainUninstall* w = Open(FilesLog(Work, ""), "/C=UL");
  ASSERT_EQ(Page(), 2);
  // Escape presses Exit, which asks; No keeps the window.
  Answer("&No");
  PostKey(w->NextButton->Handle, VK_ESCAPE, true, false);
  PostKey(w->NextButton->Handle, VK_ESCAPE, false, false);
  // Waits until the box has been seen and its reply taken. The short pumping that follows lets the
  // posted click close the box and gives an unwanted second question time to appear.
  ASSERT_TRUE(PumpUntil([&] { return !Boxes.empty() && Pending.empty(); }));
  PumpFor(50);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "Stop?");
  EXPECT_TRUE(IsWindow(w->Handle));
  // Yes closes it.
  const HWND h = w->Handle;
  Answer("&Yes");
  PostMessageA(h, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(h); }));
  FreeDeferredObjects();
  EXPECT_TRUE(FileThere(0)) << "nothing removed";

  // After a finished run the window closes without a question.
  Boxes.clear();
  w = Open(FilesLog(Work, "DLGENDOK=All gone"), "/C=UL");
  Answer("&Yes");
  Click(w->NextButton);
  ASSERT_TRUE(Un.Finished);
  EXPECT_EQ(TextOf(w->StatusLabel), "All gone");
  EXPECT_FALSE(FileThere(3));
  const HWND h2 = w->Handle;
  Click(w->ExitButton);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(h2); }));
  FreeDeferredObjects();
  EXPECT_EQ(Boxes.size(), 1u) << "only the start question";
}

TEST_F(WizardRun, CloseDuringTheRun) {
  struct Case {
    const char* Name;
    TMainUninstall::TRunPhase Phase;
    const char* Answer;
    bool Closes;
    int Removed; // files gone afterwards
  };
  const Case cases[] = {
      {"while the lists are prepared, Yes: stop, nothing removed", TMainUninstall::rpPreparing,
       "&Yes", true, 0},
      {"while removing, Yes: every further item kept", TMainUninstall::rpRemoving, "&Yes", true, 1},
      {"while removing, No: the run finishes", TMainUninstall::rpRemoving, "&No", false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Earlier rounds remove some or all of the files, so each round writes the four again.
    for (int i = 0; i < 4; ++i) {
      const std::string f = Work + "\\f" + std::to_string(i) + ".txt";
      WriteStrToFile(Str(f.c_str()), Str("x"), fmWrite | fmOpenAlways);
    }
    const std::string log = FilesLog(Work, "");
    TClosingSeen seen;
    TClosingWizard* w = OpenClosing(log, c.Phase, seen);
    const HWND h = w->Handle;
    Boxes.clear();
    Answer("&Yes");
    // The first reply starts the run, the second answers the question raised by the WM_CLOSE from
    // StepProgress. Both are queued beforehand because the click returns only after the run.
    Answer(c.Answer);
    Click(w->NextButton);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, "Stop?");
    int gone = 0;
    for (int i = 0; i < 4; ++i) gone += !FileThere(i);
    EXPECT_EQ(gone, c.Removed);
    if (!c.Closes) {
      EXPECT_TRUE(Un.Finished);
      PumpFor(50);
      EXPECT_TRUE(IsWindow(h));
      // The record is local to this round. Detaching it keeps the window object from writing to it
      // should the object be freed after the round ends.
      w->Seen = nullptr;
      w->Destroy();
      continue;
    }
    // The window goes after the run, never during it, and the log on disk
    // then holds what stays. The loop that destroyed the window has freed
    // the object too: only the test's own record is read from here on.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(h); }));
    w = nullptr;
    FreeDeferredObjects();
    ASSERT_TRUE(seen.Destroyed);
    EXPECT_TRUE(seen.Freed);
    EXPECT_FALSE(seen.RunGoing);
    const std::string& atDestroy = seen.Log;
    if (c.Phase == TMainUninstall::rpPreparing) {
      EXPECT_EQ(atDestroy, log) << "the log as it was";
    } else {
      EXPECT_EQ(atDestroy.find("f0.txt"), std::string::npos);
      for (int i = 1; i < 4; ++i)
        EXPECT_NE(atDestroy.find("f" + std::to_string(i) + ".txt"), std::string::npos) << i;
      EXPECT_NE(atDestroy.find("ZudWizardTest"), std::string::npos);
    }
  }
}

TEST(WizardResources, TheProgramCarriesItsIconAndCheckStrip) {
  std::string exe = ZUD_UN10_EXE;
  for (char& c : exe)
    if (c == '/') c = '\\';
  // Loaded as a data file, the program is only mapped for its resources and none of its code runs.
  HMODULE m = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(m, nullptr) << exe;
  EXPECT_NE(FindResourceA(m, "ICONSETUP", MAKEINTRESOURCEA(14)), nullptr) << "group icon";
  HRSRC strip = FindResourceA(m, "RADIOCHECKBMP", MAKEINTRESOURCEA(2));
  ASSERT_NE(strip, nullptr);
  // A bitmap resource starts directly with its BITMAPINFOHEADER, without the file header of a .bmp
  // file. The pointer leads into the mapped module, so it must not be used after FreeLibrary.
  const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(m, strip)));
  ASSERT_NE(info, nullptr);
  // Seven 12-pixel cells: the clear check box at x 60, the checked one at 72.
  EXPECT_GE(info->biWidth, 84);
  // A positive height also means that the rows are stored bottom-up; a top-down strip would report
  // -12 and fail here.
  EXPECT_EQ(info->biHeight, 12);
  FreeLibrary(m);
}
