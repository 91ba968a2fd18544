// The message dialog shown and driven by keys and clicks, its layout and
// memo; the wrappers, prepared questions, the introduction message, the
// file dialogs and the hosts through the scripted dialogs service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Comparing std::string values makes a failed check print both texts, and gives the tests find and
// substr to look at a part of a text.
std::string S(const Str& Text) {
  return std::string(Text.View());
}

// Keeps the order of the list, so comparing the result with a table also checks the left-to-right
// order of the buttons.
std::vector<std::string> Names(const std::vector<Str>& List) {
  std::vector<std::string> R;
  for (const Str& Item : List) R.push_back(S(Item));
  return R;
}

// Lets the message dialogs show themselves; every other dialog stays
// scripted.
class TShowDialogs : public TScriptService {
public:
  // False means no scripted answer was given, so the caller goes on to lay out and show the real
  // box. The result reference is left untouched.
  bool AnswerMessageDialog(const Str&, const Str&, const std::vector<Str>&, int32_t&) override {
    return false;
  }
};

// Walks the screen's forms and returns the first message box that is really on the screen, or
// null. HandleAllocated is asked before Handle, so a box without a window yet is passed over
// instead of being asked for one.
TFormDialogMessage* ShownDialog() {
  for (int32_t I = 0; I < Screen->FormCount(); ++I)
    if (auto* D = dynamic_cast<TFormDialogMessage*>(Screen->Forms(I)))
      if (D->Visible() && D->HandleAllocated() && IsWindowVisible(D->Handle())) return D;
  return nullptr;
}

using TAction = std::function<void(TFormDialogMessage* Dialog)>;

// Shows a message and, once its dialog is up, runs one action per idle
// moment of the dialog's loop. Returns what Show returned.
int32_t RunShown(const std::function<int32_t()>& Show, const std::vector<TAction>& Actions) {
  // Declared before Show runs, so that the box finds this service in place and shows itself; it
  // stays until the function returns.
  TShowDialogs Service;
  size_t Next = 0;
  // The step answers true once no action is left. With three actions it answers false, false,
  // true. While no box is up it answers false without using up an action, so the first one waits
  // for the box.
  TIdleScript Script({[&] {
    TFormDialogMessage* D = ShownDialog();
    if (!D || Next >= Actions.size()) return Next >= Actions.size();
    // Next moves on before the action's body runs. An action may end the box or run messages
    // itself, and must not be started a second time from there. After the action D may be gone, so
    // the step reads nothing but Next and Actions.
    Actions[Next++](D);
    return Next >= Actions.size();
  }});
  // Blocks until the box has ended; the actions run inside this call, from the box's own message
  // loop.
  const int32_t R = Show();
  // A box that ends too early would leave later actions unrun and their checks silently skipped;
  // comparing the count turns that into a failure.
  EXPECT_EQ(Next, Actions.size()) << "the dialog ended before its last action";
  return R;
}

// The action ignores the dialog it is given, because Key takes no target. The test thereby also
// depends on the box having the keyboard, as it would for a user.
TAction Press(WORD Vk, TShiftState Shift = 0) {
  return [Vk, Shift](TFormDialogMessage*) { Key(Vk, Shift); };
}

// Index counts from the left and includes the Help button, which stands last. The point 5, 5 lies
// well inside a button of 74 by 22.
TAction ClickButton(int32_t Index) {
  return [Index](TFormDialogMessage* D) {
    // A failed ASSERT inside a lambda leaves just that action, not the test. It keeps Button from
    // being asked for an index that does not exist.
    ASSERT_LT(Index, D->ButtonCount());
    Click(D->Button(Index), 5, 5);
  };
}

// Checks both the remembered default button and the real keyboard focus. A null Caption turns the
// check round: there must be no default button, and none of the buttons may have the focus.
TAction FocusOn(const char* Caption) {
  // Copied into a string that the action owns, since the action runs after this function has
  // returned. Null becomes the empty string, the mark for "no default".
  std::string C = Caption ? Caption : "";
  return [C](TFormDialogMessage* D) {
    if (C.empty()) {
      EXPECT_EQ(D->DefaultButton(), nullptr);
      for (int32_t I = 0; I < D->ButtonCount(); ++I) EXPECT_FALSE(D->Button(I)->Focused()) << I;
      return;
    }
    ASSERT_NE(D->DefaultButton(), nullptr);
    EXPECT_EQ(S(D->DefaultButton()->Caption()), C);
    EXPECT_TRUE(D->DefaultButton()->Focused());
  };
}

// The Windows path of a folder below the test's working folder, made empty.
Str ScratchFolder(const char* Name) {
  char Cwd[MAX_PATH] = {};
  // The dialogs work with full paths, so the name is put behind the current folder: from C:\work
  // and "a" comes C:\work\a.
  GetCurrentDirectoryA(MAX_PATH, Cwd);
  std::string Dir = std::string(Cwd) + "\\" + Name;
  CreateDirectoryA(Dir.c_str(), nullptr);
  return Str(Dir.c_str());
}

// Makes an empty file at Path, for tests that need a name to be taken already. CREATE_ALWAYS also
// accepts a file left from an earlier run and cuts it to zero length.
void TouchFile(const std::string& Path) {
  HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE) << Path;
  // The file was opened with no sharing, so the handle is closed at once; while open it would keep
  // others from opening the file.
  CloseHandle(H);
}

// Gives each test fresh services and hosts, and replaces the help and folder-saving hooks by
// recorders. Help and Stored then hold the calls in order, as a short word, a space and the value,
// ready to be compared as plain lists.
class DialogMessageTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
    ResetImportExportHost();
    ControlServices.ShowHelpContext = [this](int32_t C) {
      Help.push_back("context " + std::to_string(C));
    };
    // The number arrives here without the popup bit: a box opened with HelpPopupBit | 10001 is
    // recorded as "popup 10001".
    ControlServices.ShowHelpPopup = [this](int32_t C) {
      Help.push_back("popup " + std::to_string(C));
    };
    ControlServices.SaveOpenSaveFolder = [this](const Str& F) {
      Stored.push_back("project " + S(F));
    };
    ControlServices.SaveImpImagesFolder = [this](const Str& F) {
      Stored.push_back("image " + S(F));
    };
    ControlServices.SaveImpThemesFolder = [this](const Str& F) {
      Stored.push_back("theme " + S(F));
    };
    ControlServices.SaveImpGroupsFolder = [this](const Str& F) {
      Stored.push_back("groups " + S(F));
    };
    ControlServices.SaveImpExpTextFolder = [this](const Str& F) {
      Stored.push_back("text " + S(F));
    };
  }
  // Messages still waiting are handled first, while the hooks are in place. The reset then drops
  // the recorders, which hold a pointer to this fixture and must not outlive it.
  void TearDown() override {
    Pump();
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
    ResetImportExportHost();
  }
  TWatchdog Dog;
  std::vector<std::string> Help;
  std::vector<std::string> Stored;
};

// Bit 29 is 536870912, so the value is 536880913. The number 10001 lies far below that bit, so
// both parts can be separated again.
const int32_t HelpPopup10001 = HelpPopupBit | 10001;

} // namespace

// ---- Keys, clicks and the end of a box ----

TEST_F(DialogMessageTest, KeysClicksAndTheEndsOfABox) {
  // Made for the case of a button without a result: 0 stands for "not answered", so pressing Zero
  // leaves the box up and One has to end it.
  const TDlgButton ZeroOne[] = {{"&Zero", 0}, {"&One", 1}};
  struct TCase {
    const char* Name;
    std::function<int32_t()> Show;
    std::vector<TAction> Actions;
    // What Show must return. Where a wrapper gives a bool, the case maps it back to 6 or 7 so that
    // one type serves the whole table.
    int32_t Want;
    std::vector<std::string> WantHelp;
  };
  const Str C("Caption"), T("Text");
  // The wanted numbers are the button results: 1 is Ok, 2 Cancel, 6 Yes and 7 No. A case that
  // expects a key to do nothing goes on with a further action that does end the box; had the key
  // ended it, RunShown would report actions left over.
  const std::vector<TCase> Cases = {
      {"Ok: Esc and Alt+F4 do nothing, Enter presses the focused Ok",
       [&] { return MsgInfo(C, T); },
       {FocusOn("&Ok"), Press(VK_ESCAPE), Press(VK_F4, ssAlt), Press(VK_RETURN)},
       1,
       {}},
      {"YesNoCancel: Esc gives Cancel",
       [&] { return MsgAskYesNoCancel(C, T); },
       {Press(VK_ESCAPE)},
       2,
       {}},
      {"YesNoCancel: Alt+F4 gives the Esc result",
       [&] { return MsgAskYesNoCancel(C, T); },
       {Press(VK_F4, ssAlt)},
       2,
       {}},
      {"YesNo: neither Esc nor Alt+F4 nor a close request ends it",
       [&] { return MsgShow(C, T, DlgButtonsYesNo, IDI_QUESTION, 0, 0, 0); },
       {Press(VK_ESCAPE), Press(VK_F4, ssAlt),
        [](TFormDialogMessage* D) { SendMessageA(D->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
        ClickButton(1)},
       7,
       {}},
      {"YesNo closed from code: 0, not a Cancel the table lacks",
       [&] { return MsgShow(C, T, DlgButtonsYesNo, IDI_QUESTION, 0, 0, 0); },
       {[](TFormDialogMessage* D) { D->Close(); }},
       0,
       {}},
      {"YesNo with No as default: Enter presses No",
       [&] { return MsgAskYesNoDefNo(C, T) ? 6 : 7; },
       {FocusOn("&No"), Press(VK_RETURN)},
       7,
       {}},
      {"popup help: the row ends with Help; Help and F1 ask, the box stays",
       [&] { return MsgShow(C, T, DlgButtonsYesNo, IDI_QUESTION, HelpPopup10001, 0, 0); },
       {[](TFormDialogMessage* D) {
          // Two buttons come from the Yes/No table and the third is the added Help, placed behind
          // them so that the table's indexes stay valid.
          ASSERT_EQ(D->ButtonCount(), 3);
          EXPECT_EQ(S(D->Button(2)->Caption()), "&Help");
          // The Help button carries the whole context, popup bit included, plus bit 30: 1073741824
          // + 536870912 + 10001 = 1610622737. Bit 30 tells it from an answer, which is why
          // pressing it leaves the box open.
          EXPECT_EQ(D->Button(2)->Tag, HelpPopup10001 | HelpButtonBit);
        },
        ClickButton(2), Press(VK_F1), ClickButton(0)},
       6,
       {"popup 10001", "popup 10001"}},
      {"context help by F1",
       [&] { return MsgInfo(C, T, 10002); },
       {Press(VK_F1), Press(VK_RETURN)},
       1,
       {"context 10002"}},
      {"a help context without a number: no Help button, F1 does nothing",
       [&] { return MsgInfo(C, T, HelpPopupBit); },
       {[](TFormDialogMessage* D) { EXPECT_EQ(D->ButtonCount(), 1); }, Press(VK_F1),
        Press(VK_RETURN)},
       1,
       {}},
      {"a default beyond the table focuses nothing; Enter presses nothing",
       [&] { return MsgShow(C, T, DlgButtonsYesNo, IDI_QUESTION, 0, 0, 5); },
       {FocusOn(nullptr), Press(VK_RETURN), Press(VK_ESCAPE), ClickButton(0)},
       6,
       {}},
      {"a button whose result is 0 does nothing",
       [&] { return MsgShow(C, T, ZeroOne, IDI_QUESTION, 0, 0, 0); },
       {ClickButton(0), ClickButton(1)},
       1,
       {}},
      {"Alt and a button's letter press it",
       [&] { return MsgShow(C, T, DlgButtonsYesNo, IDI_QUESTION, 0, 0, 0); },
       {Press('N', ssAlt)},
       7,
       {}},
      {"the program ending gives 0, not a Cancel the table lacks",
       [&] { return MsgShow(C, T, DlgButtonsYesNo, IDI_QUESTION, 0, 0, 0); },
       {[](TFormDialogMessage*) { PostQuitMessage(0); }},
       0,
       {}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The recorder belongs to the fixture and is shared by all cases, so each one starts with an
    // empty list.
    Help.clear();
    EXPECT_EQ(RunShown(Case.Show, Case.Actions), Case.Want);
    EXPECT_EQ(Help, Case.WantHelp);
    // The box must be off the screen when the call returns, whichever way it ended.
    EXPECT_EQ(ShownDialog(), nullptr);
    // The last case posts a quit message, which leaves the application marked as terminated.
    // Without clearing it, a later box would return 0 without being shown.
    Application->ClearTerminated();
  }
}

TEST_F(DialogMessageTest, AMessageAfterTheProgramEndedShowsNothing) {
  TShowDialogs Service;
  PostQuitMessage(0);
  // Posting only queues the quit; pumping takes it from the queue and marks the application as
  // terminated, as the next check confirms.
  Pump();
  ASSERT_TRUE(Application->Terminated());
  const int32_t Before = Screen->FormCount();
  // The answer is 0, not 2: a Cancel result would claim that the user had answered.
  EXPECT_EQ(MsgAskYesNoCancel("Caption", "Text"), 0);
  // An equal count shows that no form was left behind by the call.
  EXPECT_EQ(Screen->FormCount(), Before);
  Application->ClearTerminated();
}

TEST_F(DialogMessageTest, TheMainFormFreedUnderTheBoxEndsIt) {
  // The box belongs to the main form; a handler that frees the main form
  // while the box waits takes the box with it.
  auto* Main = new TForm(Application);
  // Saved so that it can be put back: the box takes the application's main form as its owner, and
  // the test needs an owner it can free.
  TForm* Saved = Application->MainForm;
  Application->MainForm = Main;
  Main->Show();
  const int32_t R =
      RunShown([] { return MsgAskYesNoCancel("Caption", "Text"); }, {[&](TFormDialogMessage* D) {
                 EXPECT_EQ(D->Owner(), Main);
                 // Frees the box D together with its owner while the box's modal loop is still
                 // running, so nothing may touch D after this line.
                 FreeComponent(Main);
               }});
  // Main has been freed by now; putting the saved form back keeps the application from holding a
  // dead pointer.
  Application->MainForm = Saved;
  // The Esc result of this box is 2, yet a box that was destroyed reports 0, as nobody pressed
  // anything.
  EXPECT_EQ(R, 0);
}

// ---- Layout ----

TEST_F(DialogMessageTest, LayoutOfButtonsTextAndIcon) {
  // Recomputes each position from the number of buttons and the size of the text, so a changed
  // margin shows up as a failure. The box is then closed by its first button, after an Esc that
  // must do nothing.
  struct TCase {
    const char* Name;
    Str Text;
    TDlgButtons Buttons;
    int32_t Help;
    // Zero means that the box measures that side itself; any other value is taken as given.
    int32_t Width, Height;
  };
  const std::vector<TCase> Cases = {
      {"short text under a wider button row", Str("Hi"), DlgButtonsYesNoCancel, 0, 0, 0},
      {"given size and a help button", Str("Given"), DlgButtonsOk, 10003, 400, 50},
      {"a long text wraps at 300",
       Str("A long sentence of words that goes on and on, far beyond what fits in one line of "
           "three hundred pixels, so that it wraps over a few lines.|nAnd a second paragraph."),
       DlgButtonsOk, 0, 0, 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    RunShown(
        [&] {
          return MsgShowEx("Layout", Case.Text, Case.Buttons, IDI_INFORMATION, Case.Help, 0,
                           Case.Width, Case.Height, 0, 0);
        },
        {[&](TFormDialogMessage* D) {
           // A help context adds one button to the table: Ok with context 10003 gives 2.
           const int32_t N = static_cast<int32_t>(Case.Buttons.size()) + (Case.Help ? 1 : 0);
           ASSERT_EQ(D->ButtonCount(), N);
           for (int32_t I = 0; I < N; ++I) {
             const RECT B = D->Button(I)->BoundsRect();
             // Buttons are 74 wide with a gap of 3, so they start at 0, 77, 154 and so on.
             EXPECT_EQ(B.left, 77 * I);
             EXPECT_EQ(B.top, 0);
             EXPECT_EQ(B.right - B.left, 74);
             EXPECT_EQ(B.bottom - B.top, 22);
           }
           if (Case.Help) {
             EXPECT_EQ(D->Button(N - 1)->Tag, Case.Help | HelpButtonBit);
           }
           // The gap after the last button is taken off: three buttons need 3 * 77 - 3 = 228
           // pixels, two need 151.
           const int32_t Row = 77 * N - 3;
           EXPECT_EQ(D->PnlButtons->Width(), Row);
           EXPECT_EQ(D->PnlButtons->Height(), 23);

           // The text: measured unless given, at least the icon's height.
           const RECT T = D->TextRect();
           if (Case.Width) {
             EXPECT_EQ(T.right, Case.Width);
           }
           if (Case.Height) {
             EXPECT_EQ(T.bottom, Case.Height);
           }
           // The text area never gets lower than the 32 pixels of the icon beside it, even for one
           // short line.
           EXPECT_GE(T.bottom, 32);
           if (!Case.Width) {
             EXPECT_GT(T.right, 0);
             // A measured text is wrapped at 300 pixels. A given width is exempt, as the case with
             // 400 shows.
             EXPECT_LE(T.right, 300);
           }
           EXPECT_TRUE(D->PBText->Visible());
           EXPECT_FALSE(D->PBMemo->Visible());
           EXPECT_EQ(D->PBText->Left(), 64);
           EXPECT_EQ(D->PBText->Top(), 8);
           EXPECT_EQ(D->PBText->Width(), T.right);
           EXPECT_EQ(D->PBText->Height(), T.bottom);

           // The form around them.
           const int32_t Right = 64 + T.right;
           // The wider part decides. For "Given" the text ends at 64 + 400 = 464, beyond the row
           // of 151, so the form is 484 wide. For "Hi" the row of 228 is the wider one, and the
           // form is 258 wide.
           EXPECT_EQ(D->Width(), Right < Row ? Row + 30 : Right + 20);
           // The 47 below the text are a gap of 14, the panel of 23 and a margin of 10. A text 50
           // high gives 8 + 50 + 47 = 105, with the panel at 72.
           const int32_t ClientHeight = 8 + T.bottom + 47;
           EXPECT_EQ(D->ClientHeight(), ClientHeight);
           EXPECT_EQ(D->PnlButtons->Top(), ClientHeight - 10 - 23);
           // Twice the left margin plus the row must give the client width. One pixel of
           // difference is allowed, because an odd remainder cannot be split evenly.
           EXPECT_LE(std::abs(2 * D->PnlButtons->Left() + Row - D->ClientWidth()), 1) << "centred";
           EXPECT_EQ(D->PBIcon->Left(), 14);
           // The icon is centred on the text's height: with 50 pixels of text it stands at 8 + (50
           // - 32) / 2 = 17, and with the least height of 32 at 8, level with the text.
           EXPECT_EQ(D->PBIcon->Top(), 8 + (T.bottom - 32) / 2);
           EXPECT_EQ(D->PBIcon->Width(), 32);
           EXPECT_NE(D->Icon(), nullptr);
           // Without the system menu style the caption has no close box, so the buttons stay the
           // visible way out.
           EXPECT_FALSE(GetWindowLongA(D->Handle(), GWL_STYLE) & WS_SYSMENU) << "no close box";
         },
         Press(VK_ESCAPE), ClickButton(0)});
  }
}

// A message with a path longer than the screen is wide (a dropped path of
// 314 characters) wraps inside the path, and one taller than the screen
// scrolls in its memo: either box stands whole on the screen.
TEST_F(DialogMessageTest, ALongPathWrapsAndTheBoxStaysOnTheScreen) {
  // Each round adds 22 characters to the first 2, so the loop stops at 310, and the file name
  // brings the path to 319. It holds no space, so a wrap between words alone finds no place to
  // break it.
  std::string Path = "C:";
  while (Path.size() < 300) Path += "\\folder_of_a_deep_tree";
  Path += "\\file.txt";
  ASSERT_GE(Path.size(), 314u);
  std::string Tall;
  // "|n" is the line break of a message text, so this makes 200 lines, far more than a screen
  // holds.
  for (int I = 0; I < 200; ++I) Tall += "Line " + std::to_string(I) + "|n";
  RECT Work{};
  // The work area leaves out the taskbar. It is in screen coordinates, like the window rectangle
  // it is compared with below.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
  struct TCase {
    const char* Name;
    std::string Text;
    // Whether the box is expected to switch to its memo. The call passes no memo flag, so the
    // switch must come from the height of the text itself.
    bool Memo;
  };
  const TCase Cases[] = {
      {"long path", "These items were skipped:|n" + Path + " (path too long)|n", false},
      {"tall text", Tall, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    RunShown([&] { return MsgWarning(Str("Warning"), Str(C.Text.c_str()), 0); },
             {[&](TFormDialogMessage* D) {
                RECT R;
                GetWindowRect(D->Handle(), &R);
                EXPECT_GE(R.left, Work.left);
                EXPECT_GE(R.top, Work.top);
                EXPECT_LE(R.right, Work.right);
                EXPECT_LE(R.bottom, Work.bottom);
                EXPECT_EQ(D->PBMemo->Visible(), C.Memo);
                if (!C.Memo) {
                  // Wrapped: the path takes several lines, every character
                  // of it within the text's width.
                  EXPECT_GE(D->TextRect().bottom, 4 * 13);
                  // The text's left edge at 64 and the margin of 20 on its right have to fit in as
                  // well, not just the text.
                  EXPECT_LE(64 + D->TextRect().right + 20, Work.right - Work.left);
                  if (std::string(C.Name) == "long path") Screenshot(D, "msgbox_long_path");
                }
              },
              Press(VK_RETURN)});
  }
}

// Compares the width the box measured with a width taken straight from GDI. Processed as prefixes
// the pairs would collapse, and the box would be too narrow for the text it draws.
TEST_F(DialogMessageTest, TextOfTheAmpersandsIsMeasuredAsWritten) {
  // Prefix processing would measure "&&" as one "&".
  const Str Text("&&&&&&&&&&&&&&&&");
  int32_t Measured = 0;
  RunShown([&] { return MsgShow("Amp", Text, DlgButtonsOk, IDI_INFORMATION, 0, 0, 0); },
           {[&](TFormDialogMessage* D) { Measured = D->TextRect().right; }, Press(VK_RETURN)});
  // GetTextExtentPoint32A treats "&" as an ordinary character, so it gives the width of the text
  // as written. It needs the same font as the box, or the two numbers would not be comparable.
  HDC DC = CreateCompatibleDC(nullptr);
  TFont F;
  F.SetName("Tahoma");
  // A negative height asks for the height of the characters without the font's internal leading;
  // with a positive one GDI would choose a smaller font.
  F.SetHeight(-11);
  HGDIOBJ Old = SelectObject(DC, F.Handle());
  SIZE Size{};
  GetTextExtentPoint32A(DC, Text.c_str(), Text.Length(), &Size);
  // The font must not be selected into a device context when it is deleted, so the old object goes
  // back before the context and F are released.
  SelectObject(DC, Old);
  DeleteDC(DC);
  EXPECT_EQ(Measured, Size.cx);
}

TEST_F(DialogMessageTest, MemoStopsAtTenLines) {
  std::string Many;
  // The last line gets no "|n": a closing line break would add an empty line, and the memo would
  // count 31.
  for (int I = 1; I <= 30; ++I) Many += "Line " + std::to_string(I) + (I < 30 ? "|n" : "");
  struct TCase {
    const char* Name;
    std::string Text;
    uint32_t Flags;
    int32_t TextLines;
    // The memo grows with its text up to ten lines and scrolls from there, so thirty lines of text
    // still give a height of ten.
    int32_t Lines; // lines of the memo's height
  };
  const std::vector<TCase> Cases = {
      {"thirty lines, no wrap: both scroll bars", Many, dmfMemo, 30, 10},
      {"thirty lines, wrapped: a vertical bar", Many, dmfMemo | dmfWordWrap, 30, 10},
      {"two lines keep the icon's height", "One|nTwo", dmfMemo | dmfWordWrap, 2, 2},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    RunShown(
        [&] {
          return MsgShowEx("Memo", Str(Case.Text.c_str()), DlgButtonsOk, IDI_INFORMATION, 0, 0, 0,
                           0, Case.Flags, 0);
        },
        {[&](TFormDialogMessage* D) {
           const bool Wrap = Case.Flags & dmfWordWrap;
           EXPECT_FALSE(D->PBText->Visible());
           ASSERT_TRUE(D->PBMemo->Visible());
           EXPECT_TRUE(D->PBMemo->ReadOnly());
           EXPECT_EQ(D->PBMemo->Color(), clWhite);
           EXPECT_EQ(D->PBMemo->WordWrap(), Wrap);
           // With wrapping no line is wider than the memo, so a vertical bar is enough. Without it
           // a line may run on to the right and needs the horizontal bar as well.
           EXPECT_EQ(D->PBMemo->ScrollBars(), Wrap ? ssVertical : ssBoth);
           EXPECT_EQ(D->PBMemo->Lines().Count(), Case.TextLines);
           HDC DC = CreateCompatibleDC(nullptr);
           // The line height is taken from the font the box itself uses, so the check holds
           // whatever height the system gives that font.
           HGDIOBJ Old = SelectObject(DC, D->PBText->Font().Handle());
           TEXTMETRICA TM{};
           GetTextMetricsA(DC, &TM);
           SelectObject(DC, Old);
           DeleteDC(DC);
           // A horizontal scroll bar takes its height from inside the memo. It is added to the
           // memo so that it does not cover the last line.
           const int32_t Bar = Wrap ? 0 : GetSystemMetrics(SM_CYHSCROLL);
           // With lines of 13 pixels, ten wrapped ones give 130 + 8 = 138. Two lines need just 26,
           // so the least height of 32 applies and the memo is 40 high.
           const int32_t Height = std::max<int32_t>(Case.Lines * TM.tmHeight, 32) + Bar + 8;
           EXPECT_EQ(D->PBMemo->Height(), Height);
           // The vertical bar and 12 pixels for border and margins come on top of the text's
           // width, so the text keeps all the room it was measured for.
           EXPECT_EQ(D->PBMemo->Width(), D->TextRect().right + GetSystemMetrics(SM_CXVSCROLL) + 12);
           EXPECT_EQ(D->PBMemo->Left(), 64);
           EXPECT_EQ(D->PBMemo->Top(), 8);
           EXPECT_EQ(D->ClientHeight(), 8 + Height + 47);
         },
         Press(VK_ESCAPE), ClickButton(0)});
  }
}

// ---- Tables, wrappers and prepared questions (answered by the script) ----

TEST_F(DialogMessageTest, WrappersTablesAndResults) {
  using TButtons = std::vector<std::string>;
  const TButtons Ok{"&Ok"}, YesNo{"&Yes", "&No"}, YesNoCancel{"&Yes", "&No", "&Cancel"},
      OkCancel{"&Ok", "&Cancel"}, KeepDiscard{"&Keep", "&Discard"};
  struct TCase {
    const char* Name;
    // All wrappers are called through one signature; those that return a bool are converted, true
    // to 1 and false to 0.
    std::function<int32_t(const Str&, const Str&)> Call;
    TButtons Buttons;
    // Answer is the result of the scripted button, Want what the wrapper makes of it. A Keep of 22
    // becomes 1 and a Discard of 23 becomes 0, while the wrappers returning a number pass it on
    // unchanged.
    int32_t Answer, Want;
  };
  const std::vector<TCase> Cases = {
      {"MsgAskYesNo yes", [](auto& C, auto& T) { return int32_t{MsgAskYesNo(C, T)}; }, YesNo, 6, 1},
      {"MsgAskYesNo no", [](auto& C, auto& T) { return int32_t{MsgAskYesNo(C, T)}; }, YesNo, 7, 0},
      {"MsgAskYesNoDefNo yes", [](auto& C, auto& T) { return int32_t{MsgAskYesNoDefNo(C, T)}; },
       YesNo, 6, 1},
      {"MsgAskYesNoCancel", [](auto& C, auto& T) { return MsgAskYesNoCancel(C, T); }, YesNoCancel,
       2, 2},
      {"MsgWarning", [](auto& C, auto& T) { return MsgWarning(C, T); }, Ok, 1, 1},
      {"MsgInfo", [](auto& C, auto& T) { return MsgInfo(C, T); }, Ok, 1, 1},
      {"MsgError", [](auto& C, auto& T) { return MsgError(C, T); }, Ok, 1, 1},
      {"MsgWarnOkCancel ok", [](auto& C, auto& T) { return int32_t{MsgWarnOkCancel(C, T)}; },
       OkCancel, 1, 1},
      {"MsgAskOkCancel cancel", [](auto& C, auto& T) { return int32_t{MsgAskOkCancel(C, T)}; },
       OkCancel, 2, 0},
      {"MsgAskKeepDiscard keep", [](auto& C, auto& T) { return int32_t{MsgAskKeepDiscard(C, T)}; },
       KeepDiscard, 22, 1},
      {"MsgAskKeepDiscard discard",
       [](auto& C, auto& T) { return int32_t{MsgAskKeepDiscard(C, T)}; }, KeepDiscard, 23, 0},
      {"help adds a button",
       [](auto& C, auto& T) { return MsgInfo(C, T, 10004); },
       {"&Ok", "&Help"},
       1,
       1},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TScriptService Service;
    // The caption is expanded once, the text twice.
    Service.ExpectMessageDialog("Line\r\nCap|", [&](const Str& Text, const std::vector<Str>& B) {
      // The first pass turns "|n" into a line break and "||||n" into "||n"; the second turns "||n"
      // into "|n". A third pass would have made a line break of that too, so the text proves that
      // there are exactly two.
      EXPECT_EQ(S(Text), "first\r\nsecond|n");
      EXPECT_EQ(Names(B), Case.Buttons);
      return Case.Answer;
    });
    // The caption ends in "||", which one pass reduces to the "|" expected above; a second pass
    // would meet a lone "|" there.
    EXPECT_EQ(Case.Call(Str("Line|nCap||"), Str("first|nsecond||||n")), Case.Want);
  }
}

TEST_F(DialogMessageTest, PreparedQuestionsShowNamesAsWritten) {
  // Each part of this name would change if it were taken for markup: "|n" for a line break, "&"
  // for an accelerator and "%s" for a format field.
  const Str Name("a|nb&c%s");
  struct TCase {
    const char* Caption;
    std::function<int32_t()> Call;
    std::vector<std::string> Buttons;
    // The text is compared only up to here, so the wording behind the name can be changed without
    // touching this table.
    std::string Start; // the text up to and including the name
  };
  const std::vector<TCase> Cases = {
      {"The file is already listed",
       [&] { return AskDuplicateOutputFile(Name); },
       {"&Skip", "Skip a&ll", "&New", "New &all", "&Cancel"},
       "You are adding an output file called:\r\n\"a|nb&c%s\"\r\nthat is already listed."},
      {"Group error",
       [&] { return AskMissingGroup(Str("file"), Name); },
       {"Assi&gn", "Assign &all", "&Skip", "Skip a&ll", "&Cancel"},
       "The following file:\r\n\"a|nb&c%s\"\r\ndoes not belong"},
      {"New registry value error",
       [&] { return AskOverwriteRegistryValue(Name, Str("V|x41")); },
       {"&Yes", "&All", "&No", "N&one", "&Cancel"},
       "The following register value is already present:\r\na|nb&c%s\\V|x41\r\n"},
      {"Confirm shortcut deleting",
       [&] { return AskDeleteOrphanShortcut(Name); },
       {"&Yes", "&No", "&All", "N&one"},
       "The shortcut called:\r\n\"a|nb&c%s\"\r\nis referring"},
      {"Confirm execution deleting",
       [&] { return ConfirmOrphanExecutionsRemoval(Name); },
       {"&Ok"},
       "The execution linked to the file:\r\n\"a|nb&c%s\"\r\nhas no more"},
      {"Group deleting",
       [&] { return AskGroupOccurrenceDelete(Name); },
       {"&Delete", "Delete a&ll", "&Cancel"},
       "The selected occurrence of the group:\r\n\"a|nb&c%s\"\r\n is about"},
      {"Invalid updating action",
       [&] { return AskInvalidUpdatingAction(Name, Str("Uninstall"), Str("All")); },
       {"&Edit", "&Delete", "&Cancel"},
       "The product 'a|nb&c%s'\r\nrequires the 'Uninstall' action.\r\nThis updating action is "
       "not compatible with the 'All' scope."},
      {"Export project text",
       [] { return AskRtfExportMode(); },
       {"&Convert", "&RTF", "&Skip"},
       "The text to export contains one or more fields that\r\n"},
      {"Importing groups",
       [] { return AskGroupsImportMode(); },
       {"&Replace", "&Append", "&Cancel"},
       "The loading setup types and groups structure\r\nshould replace the current one?"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Caption);
    TScriptService Service;
    Service.ExpectMessageDialog(Case.Caption, [&](const Str& Text, const std::vector<Str>& B) {
      EXPECT_EQ(S(Text).substr(0, Case.Start.size()), Case.Start);
      EXPECT_EQ(Names(B), Case.Buttons);
      // No button in these tables is expected to have this result, so getting it back shows that
      // the question neither translates nor filters the answer.
      return 4321;
    });
    EXPECT_EQ(Case.Call(), 4321) << "returned unchanged";
  }
}

// Runs a prepared question through the real box, where the cases above stop at the scripted
// service. Esc has no result here and must leave the box up, so the click on the fifth button ends
// it.
TEST_F(DialogMessageTest, AFiveButtonBoxFocusesItsDefault) {
  const int32_t R = RunShown(
      [] { return AskOverwriteRegistryValue(Str("HKCU\\Software\\a|nb&c"), Str("Value")); },
      {[](TFormDialogMessage* D) {
         EXPECT_EQ(D->ButtonCount(), 5);
         EXPECT_EQ(S(D->Caption()), "New registry value error");
         // MessageText is read after both expansions, so the "|n" inside the key still being there
         // shows that the quoting held through them.
         EXPECT_NE(S(D->MessageText()).find("HKCU\\Software\\a|nb&c\\Value"), std::string::npos);
         EXPECT_TRUE(Screenshot(D, "ui2_box5"));
       },
       FocusOn("N&one"), Press(VK_ESCAPE), ClickButton(4)});
  // Cancel returns 15 in this question, not the 2 of the common tables; callers must compare with
  // the results of the table they asked with.
  EXPECT_EQ(R, 15);
}

// ---- Introduction message ----

TEST_F(DialogMessageTest, IntroMessageTable) {
  // Covers the parts of the mode word. The low 16 bits go out as Mode, bits 16 to 23 give the kind
  // (0 for Ok, 1 for Ok and Cancel) and the top bit switches the message off. So 0x80010003 is
  // kind 1, switched off, with mode 3.
  struct TCase {
    const char* Name;
    const char* Text; // empty: no text
    uint32_t Mode;
    bool Force, Remove;
    const char* Language;
    int32_t Answer; // 0: nothing shown
    bool Want;
    int32_t WantMode;
    bool SectionKept;
  };
  // An introduction that is not shown counts as accepted and returns true. Remove works whatever
  // the answer was: it drops the section after a Cancel and after a switched-off message, but not
  // when there is no text. A mode of 0x0001FFFF must come out as 65535, not as a negative number.
  const std::vector<TCase> Cases = {
      {"kind 0 shows Ok", "Hello|nthere", 0x00000005, false, false, "", 1, true, 5, true},
      {"kind 1 answered Cancel", "Hello|nthere", 0x00010007, false, true, "", 2, false, 7, false},
      {"kind 1 answered Ok", "Hello|nthere", 0x0001FFFF, false, false, "", 1, true, 0xFFFF, true},
      {"switched off", "Hello|nthere", 0x80010003, false, true, "", 0, true, 3, false},
      {"switched off but forced", "Hello|nthere", 0x80010000, true, false, "", 2, false, 0, true},
      {"an unknown kind shows nothing", "Hello|nthere", 0x00020000, false, false, "", 0, true, 0,
       true},
      {"no text: nothing, the section stays", "", 0x00010000, false, true, "", 0, true, -1, true},
      {"the language's own text", "Bonjour|nthere", 0x00010000, false, false, "FR", 1, true, 0,
       true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const Str Lang(Case.Language);
    Str Store;
    WriteIniLangKey(Store, "TEXT_INTRO", "Title", Str("Intro|ntitle"), Lang);
    if (*Case.Text) WriteIniLangKey(Store, "TEXT_INTRO", "Text", Str(Case.Text), Lang);
    // A neutral text beside the French one: if it showed up in the box, the language would have
    // been ignored.
    if (!Lang.Empty()) WriteIniKey(Store, "TEXT_INTRO", "Text", "neutral, not for FR");
    Str Visual;
    WriteIniTopKeyInt(Visual, "WIDTH", 250);
    WriteIniTopKeyHex(Visual, "Mode", Case.Mode);
    // The size and mode are stored without a language, so the French text has to find them there
    // too.
    WriteVisualKeyNeutral(Store, "TEXT_INTRO", "Text", Visual);

    TScriptService Service;
    // With an answer of 0 no box is scripted, because the case expects none to appear.
    if (Case.Answer) {
      // The same bits that the code under test uses choose the expected buttons: 0x00010007
      // shifted right by 16 gives 1, so Cancel is there.
      const bool OkCancel = ((Case.Mode >> 16) & 0xFF) == 1;
      Service.ExpectMessageDialog("Intro\r\ntitle", [&](const Str& Text,
                                                        const std::vector<Str>& B) {
        EXPECT_EQ(S(Text), *Case.Language ? "Bonjour\r\nthere" : "Hello\r\nthere");
        const std::vector<std::string> Want =
            OkCancel ? std::vector<std::string>{"&Ok", "&Cancel"} : std::vector<std::string>{"&Ok"};
        EXPECT_EQ(Names(B), Want);
        return Case.Answer;
      });
    }
    // A value that no mode word can give, as the low 16 bits are never negative. Where it is still
    // -1 afterwards, Mode was not written at all, as in the case without a text.
    int32_t Mode = -1;
    EXPECT_EQ(ShowIntroMessage(Store, Lang, Mode, Case.Force, Case.Remove), Case.Want);
    EXPECT_EQ(Mode, Case.WantMode);
    EXPECT_EQ(S(Store).find("[TEXT_INTRO]") != std::string::npos, Case.SectionKept);
  }
}

// The highest byte of the mode word carries the flags of the message: 0x11000000 gives 0x11, which
// is dmfMemo and dmfWordWrap together. The stored size must reach the box unchanged.
TEST_F(DialogMessageTest, IntroMessageTakesItsSizeAndMemoMode) {
  Str Store;
  WriteIniKey(Store, "TEXT_INTRO", "Text", "A|nB|nC");
  Str Visual;
  WriteIniTopKeyInt(Visual, "WIDTH", 240);
  WriteIniTopKeyInt(Visual, "HEIGHT", 60);
  WriteIniTopKeyHex(Visual, "Mode", 0x11000000); // kind 0, flags memo and wrap
  WriteVisualKeyNeutral(Store, "TEXT_INTRO", "Text", Visual);
  int32_t Mode = -1;
  bool Result = false;
  RunShown(
      [&] {
        // RunShown expects a number, so the bool goes out through Result and the 0 returned here
        // has no meaning.
        Result = ShowIntroMessage(Store, Str(), Mode, false, false);
        return 0;
      },
      {[](TFormDialogMessage* D) {
         EXPECT_EQ(D->Flags(), 0x11u);
         EXPECT_EQ(D->TextRect().right, 240);
         EXPECT_EQ(D->TextRect().bottom, 60);
         EXPECT_TRUE(D->PBMemo->Visible());
         EXPECT_EQ(D->PBMemo->Lines().Count(), 3);
         // An introduction with just an Ok button has no Esc result, so Esc cannot stand in for
         // pressing Ok.
         EXPECT_EQ(D->EscResult(), 0);
       },
       Press(VK_RETURN)});
  EXPECT_TRUE(Result);
  EXPECT_EQ(Mode, 0);
}

// ---- File dialogs ----

TEST_F(DialogMessageTest, SaveDialogsAppendTheExtensionAndKeepTheirFolder) {
  TSaveDialog* Dialog = MainSaveFileDialog();
  ASSERT_NE(Dialog, nullptr);
  Dialog->Options |= ofNoChangeDir; // kept: only the overwrite prompt is set per call
  struct TCase {
    const char* Name;
    std::function<void(Str&)> Ask;
    const char* Title;
    const char* Filter;
    bool Overwrite;
    const char* Answer; // empty: cancelled
    const char* Want;
    // A pointer to the service's own field, so that the loop can set it before the call and read
    // it afterwards. The setup program's dialog keeps no folder and has null here.
    Str* Folder; // the last-used folder the dialog keeps, or none
    const char* WantFolder;
  };
  TControlServices& CS = ControlServices;
  // The extension is compared without regard to case and added behind a different one, not put in
  // its place: setup.txt becomes setup.txt.exe. A kept folder loses its trailing separator, except
  // at a root, where "D:\" needs it to remain a folder.
  const std::vector<TCase> Cases = {
      {"project: .zud appended", [](Str& N) { AskProjectSaveName("C:\\prj\\old.zud", N); },
       "Save project", "Project file (*.zud)|*.zud", true, "C:\\out\\proj", "C:\\out\\proj.zud",
       &CS.LastProjectFolder, "C:\\out"},
      {"project: .ZUD kept", [](Str& N) { AskProjectSaveName("C:\\prj\\old.zud", N); },
       "Save project", "Project file (*.zud)|*.zud", true, "C:\\out\\PROJ.ZUD", "C:\\out\\PROJ.ZUD",
       &CS.LastProjectFolder, "C:\\out"},
      {"project: cancelled", [](Str& N) { AskProjectSaveName("C:\\prj\\old.zud", N); },
       "Save project", "Project file (*.zud)|*.zud", true, "", "", &CS.LastProjectFolder,
       "C:\\before"},
      {"setup program: .txt gets .exe behind it",
       [](Str& N) { AskSetupProgramName("C:\\prj\\old.zud", N); }, "Save setup program as...",
       "Executable file (*.exe)|*.exe", false, "C:\\out\\setup.txt", "C:\\out\\setup.txt.exe",
       nullptr, nullptr},
      {"setup program: .EXE kept", [](Str& N) { AskSetupProgramName("C:\\prj\\old.zud", N); },
       "Save setup program as...", "Executable file (*.exe)|*.exe", false, "C:\\out\\SETUP.EXE",
       "C:\\out\\SETUP.EXE", nullptr, nullptr},
      {"theme", [](Str& N) { AskThemeSaveName("C:\\prj\\old.zud", N); }, "Save visual properties",
       "Visual properties file (*.rvq)|*.rvq", true, "C:\\th\\look", "C:\\th\\look.rvq",
       &CS.LastThemeFolder, "C:\\th"},
      {"groups", [](Str& N) { AskGroupsSaveName("C:\\prj\\old.zud", N); }, "Save groups structure",
       "Groups structure file (*.rgq)|*.rgq", true, "C:\\gr\\g.rgq", "C:\\gr\\g.rgq",
       &CS.LastGroupsFolder, "C:\\gr"},
      {"text at a root", [](Str& N) { AskTextSaveName("C:\\prj\\old.zud", N); }, "Save text",
       "ZUD text file (*.rtq)|*.rtq", true, "D:\\t", "D:\\t.rtq", &CS.LastTextFolder, "D:\\"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Stored.clear();
    // A known value beforehand makes visible that a cancelled dialog leaves the folder alone.
    if (Case.Folder) *Case.Folder = "C:\\before";
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      EXPECT_EQ(&D, Dialog);
      EXPECT_EQ(S(D.Title), Case.Title);
      EXPECT_EQ(S(D.Filter), Case.Filter);
      // The initial path is split: the name goes into the edit field and the folder into
      // InitialDir.
      EXPECT_EQ(S(D.FileName), "old.zud");
      EXPECT_EQ(S(D.InitialDir), "C:\\prj");
      // One dialog component serves all these calls, so the prompt flag must also be cleared. The
      // setup program's cases follow others that have set it.
      EXPECT_EQ((D.Options & ofOverwritePrompt) != 0, Case.Overwrite);
      EXPECT_TRUE(D.Options & ofNoChangeDir);
      if (!*Case.Answer) return false;
      D.FileName = Case.Answer;
      return true;
    });
    // Starts with a leftover text to show that a cancel empties the name and does not just leave
    // it as it was.
    Str Name("left over");
    Case.Ask(Name);
    EXPECT_EQ(S(Name), Case.Want);
    if (!Case.Folder) continue;
    EXPECT_EQ(S(*Case.Folder), Case.WantFolder);
    // Kept as a preference only when a name was chosen.
    if (*Case.Answer) {
      ASSERT_EQ(Stored.size(), 1u);
      // Takes off the recorder's word and the space behind it: "project C:\out" leaves "C:\out".
      EXPECT_EQ(Stored[0].substr(Stored[0].find(' ') + 1), Case.WantFolder);
    } else {
      EXPECT_TRUE(Stored.empty());
    }
  }
}

// The file on disk is proj.zud, but the user types proj. The dialog cannot see that clash itself,
// so the question has to follow once the extension has been added.
TEST_F(DialogMessageTest, TheOverwriteQuestionSeesTheFinalName) {
  const Str Dir = ScratchFolder("dlgmsg_overwrite");
  const std::string D = S(Dir);
  TouchFile(D + "\\proj.zud");
  TouchFile(D + "\\setup.exe");
  // The returned lambda holds its own copy of the name, because the script calls it after this one
  // has returned.
  auto Answer = [](std::string Name) {
    return [Name](TOpenDialog& Dialog) {
      Dialog.FileName = Name.c_str();
      return true;
    };
  };
  {
    SCOPED_TRACE("No: back to the dialog, which starts at the name typed");
    TScriptService Service;
    Service.ExpectSave(Answer(D + "\\proj"));
    Service.ExpectMessageDialog("Confirm Save As", [&](const Str& Text, const std::vector<Str>& B) {
      EXPECT_EQ(S(Text), D + "\\proj.zud already exists.\r\nDo you want to replace it?");
      EXPECT_EQ(Names(B), (std::vector<std::string>{"&Yes", "&No"}));
      return 7;
    });
    Service.ExpectSave([&](TOpenDialog& Dialog) {
      // The second dialog gets back the name as typed, without the added extension, and opens in
      // the folder that was chosen.
      EXPECT_EQ(S(Dialog.FileName), "proj");
      EXPECT_EQ(S(Dialog.InitialDir), D);
      Dialog.FileName = (D + "\\other").c_str();
      return true;
    });
    Str Name;
    AskProjectSaveName(Dir + Str("\\x.zud"), Name);
    // There is no other.zud, so the second round ends without another question.
    EXPECT_EQ(S(Name), D + "\\other.zud");
  }
  {
    SCOPED_TRACE("Yes: the existing file's name");
    TScriptService Service;
    Service.ExpectSave(Answer(D + "\\proj"));
    Service.ExpectMessageDialog("Confirm Save As",
                                [](const Str&, const std::vector<Str>&) { return 6; });
    Str Name;
    AskProjectSaveName(Dir + Str("\\x.zud"), Name);
    EXPECT_EQ(S(Name), D + "\\proj.zud");
  }
  {
    SCOPED_TRACE("No, then cancelled: nothing chosen, no folder kept");
    // Refusing and then cancelling must count as a plain cancel: the folder of the refused name
    // may be neither kept nor stored.
    ControlServices.LastProjectFolder = "C:\\before";
    Stored.clear();
    TScriptService Service;
    Service.ExpectSave(Answer(D + "\\proj"));
    Service.ExpectMessageDialog("Confirm Save As",
                                [](const Str&, const std::vector<Str>&) { return 7; });
    Service.ExpectSave([](TOpenDialog&) { return false; });
    Str Name;
    AskProjectSaveName(Dir + Str("\\x.zud"), Name);
    EXPECT_TRUE(Name.Empty());
    EXPECT_EQ(S(ControlServices.LastProjectFolder), "C:\\before");
    EXPECT_TRUE(Stored.empty());
  }
  {
    SCOPED_TRACE("the name typed in full was the dialog's own question");
    TScriptService Service;
    // No question is scripted here. The name did not change after the dialog closed, so its own
    // prompt has already covered this file, and asking again would put the same question twice.
    Service.ExpectSave(Answer(D + "\\proj.zud"));
    Str Name;
    AskProjectSaveName(Dir + Str("\\x.zud"), Name);
    EXPECT_EQ(S(Name), D + "\\proj.zud");
  }
  {
    SCOPED_TRACE("no overwrite prompt asked for: no question");
    TScriptService Service;
    // setup.exe exists as well, but this dialog is run without the overwrite prompt, so the
    // finished name comes back directly.
    Service.ExpectSave(Answer(D + "\\setup"));
    Str Name;
    AskSetupProgramName(Dir + Str("\\x.exe"), Name);
    EXPECT_EQ(S(Name), D + "\\setup.exe");
  }
}

TEST_F(DialogMessageTest, OpenDialogs) {
  TOpenDialog* Dialog = MainOpenFilesDlg();
  ASSERT_NE(Dialog, nullptr);
  const Str Existing = ScratchFolder("dlgmsg_open");
  // Builds an answer that fills the dialog's list and makes the first file its name. Files must
  // hold at least one entry, since front is read from it.
  auto Choose = [](std::vector<const char*> Files) {
    return [Files](TOpenDialog& D) {
      D.Files.Clear();
      for (const char* F : Files) D.Files.Add(F);
      D.FileName = Files.front();
      return true;
    };
  };
  {
    SCOPED_TRACE("a cancel after a chosen file gives nothing");
    TScriptService Service;
    Service.ExpectOpen(Choose({"C:\\in\\a.txt"}));
    Service.ExpectOpen([](TOpenDialog&) { return false; });
    Str Name;
    OpenFileDialog("Pick", Str(), "All|*.*", Str(), Name);
    EXPECT_EQ(S(Name), "C:\\in\\a.txt");
    // The dialog and Name both still hold the file of the first call, so an empty result shows
    // that neither was taken over.
    OpenFileDialog("Pick", Str(), "All|*.*", Str(), Name);
    EXPECT_TRUE(Name.Empty());
  }
  {
    SCOPED_TRACE("the folder it starts in");
    // Goes through the order of choice: a folder inside FileName comes first, then Folder without
    // its separator if it exists, then the project's folder, then the program's.
    struct TCase {
      const char* FileName;
      Str Folder;
      const char* ProjectFolder;
      Str Want;
    };
    Str ExistingSep = Existing;
    ExistingSep += "\\";
    const std::vector<TCase> Cases = {
        {"C:\\docs\\b.txt", Existing, "C:\\prj", Str("C:\\docs")},
        {"", ExistingSep, "C:\\prj", Existing},
        {"", Str("C:\\no\\such\\folder"), "C:\\prj", Str("C:\\prj")},
        {"", Str(), "", ControlServices.ProgramFolder},
    };
    // With an empty program folder the last case would compare two empty texts and prove nothing.
    ASSERT_FALSE(ControlServices.ProgramFolder.Empty());
    for (const TCase& Case : Cases) {
      ControlServices.ProjectFolder = Case.ProjectFolder;
      TScriptService Service;
      Service.ExpectOpen([&](TOpenDialog& D) {
        EXPECT_EQ(S(D.InitialDir), S(Case.Want)) << Case.FileName << " / " << S(Case.Folder);
        EXPECT_EQ(S(D.FileName), Case.FileName);
        // Compared as a whole rather than bit by bit, so that flags left in the shared dialog by
        // an earlier call would be noticed.
        EXPECT_EQ(D.Options, ofHideReadOnly | ofFileMustExist);
        return false;
      });
      Str Name;
      OpenFileDialog("Pick", Str(Case.FileName), "All|*.*", Case.Folder, Name);
    }
    // Cleared again because the icon dialog further down is expected to fall back to the program's
    // folder, which comes after the project's.
    ControlServices.ProjectFolder = Str();
  }
  {
    SCOPED_TRACE("several files stay in the dialog's list");
    ControlServices.LastAddFilesFolder = Existing;
    TScriptService Service;
    Service.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(S(D.Title), "Add files to the list");
      EXPECT_EQ(D.Options, ofHideReadOnly | ofAllowMultiSelect | ofFileMustExist);
      EXPECT_EQ(S(D.InitialDir), S(Existing));
      EXPECT_EQ(S(D.Filter).substr(0, 25), "All files (*.*)|*.*|Progr");
      return Choose({"C:\\in\\a.dll", "C:\\in\\b.ocx"})(D);
    });
    EXPECT_TRUE(AddFilesDialog());
    EXPECT_EQ(Dialog->Files.Count(), 2);
  }
  {
    SCOPED_TRACE("projects, pictures and icons");
    ControlServices.LastProjectFolder = Existing;
    ControlServices.LastImageFolder = Existing;
    Stored.clear();
    TScriptService Service;
    Service.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(S(D.Title), "Open project");
      EXPECT_EQ(S(D.Filter), "Project file (*.zud)|*.zud|RYT project file (*.ryt)|*.ryt");
      return Choose({"C:\\p\\a.zud"})(D);
    });
    Service.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(S(D.Title), "Load image");
      EXPECT_EQ(S(D.InitialDir), S(Existing));
      return Choose({"C:\\pics\\a.bmp"})(D);
    });
    Service.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(S(D.Title), "Load icon");
      // The icon dialog starts in the image folder too, which the picture just loaded has changed
      // to C:\pics. That folder is not there and no project folder is set, so the program's folder
      // is used.
      EXPECT_EQ(S(D.InitialDir), S(ControlServices.ProgramFolder)) << "C:\\pics does not exist";
      EXPECT_EQ(S(D.Filter),
                "All icon files|*.ico;*.exe;*.dll|Icons|*.ico|Executables|*.exe|Libraries|*.dll");
      return false;
    });
    EXPECT_TRUE(OpenProjectDialog());
    Str Name;
    LoadImageFileDialog(Name);
    EXPECT_EQ(S(Name), "C:\\pics\\a.bmp");
    EXPECT_EQ(S(ControlServices.LastImageFolder), "C:\\pics");
    LoadIconFileDialog(Name);
    EXPECT_TRUE(Name.Empty());
    // One entry: opening a project stores no folder at this point, and the cancelled icon dialog
    // changes nothing.
    EXPECT_EQ(Stored, std::vector<std::string>{"image C:\\pics"});
  }
}

// ---- The project model's hosts ----

TEST_F(DialogMessageTest, OneCallFillsTheModelsBoxes) {
  // Must follow the reset in SetUp, which would otherwise clear the hosts again.
  BindMessageBoxesToHosts();
  // Scripts one box by caption, buttons and answer; the text is compared only when WantText is
  // given. The inner lambda copies everything it needs, since it runs after this call has
  // returned.
  auto Box = [](TScriptService& Service, const char* Caption, std::vector<std::string> Buttons,
                int32_t Answer, const char* WantText = nullptr) {
    std::string Want = WantText ? WantText : "";
    Service.ExpectMessageDialog(Caption, [=](const Str& Text, const std::vector<Str>& B) {
      EXPECT_EQ(Names(B), Buttons) << Caption;
      if (!Want.empty()) {
        EXPECT_EQ(S(Text), Want);
      }
      return Answer;
    });
  };
  const std::vector<std::string> Ok{"&Ok"}, YesNo{"&Yes", "&No"};
  {
    // The boxes are scripted in the order in which the calls below open them.
    TScriptService Service;
    Box(Service, "Warning", Ok, 1, "Bad\r\nthing");
    Box(Service, "Confirm shortcut deleting", {"&Yes", "&No", "&All", "N&one"}, 12);
    Box(Service, "Confirm execution deleting", Ok, 12);
    Box(Service, "Export project text", {"&Convert", "&RTF", "&Skip"}, 22);
    Box(Service, "Export project text", {"&Convert", "&RTF", "&Skip"}, 19);
    Box(Service, "Export project text", {"&Convert", "&RTF", "&Skip"}, 25);
    ProjectHost.MsgWarning("Warning", "Bad|nthing");
    EXPECT_EQ(ProjectHost.ConfirmShortcutDelete("link"), 12);
    EXPECT_EQ(ProjectHost.ConfirmExecutionDelete("prog.exe"), 12);
    // Here the host translates the button into a mode of its own: 22 keeps the RTF, 19 skips it
    // and 25 converts it. The two confirmations above hand the button's number on as it is.
    EXPECT_EQ(ProjectHost.AskExportRtfMode(), rtfKeep);
    EXPECT_EQ(ProjectHost.AskExportRtfMode(), rtfSkip);
    EXPECT_EQ(ProjectHost.AskExportRtfMode(), rtfConvert);
  }
  {
    TScriptService Service;
    Box(Service, "Error!", Ok, 1);
    Box(Service, "Notice", Ok, 1);
    Box(Service, "Question", YesNo, 6);
    Box(Service, "Question", YesNo, 7);
    Box(Service, "Importing groups", {"&Replace", "&Append", "&Cancel"}, 29);
    ImportExportHost.MsgError("Error!", "e");
    ImportExportHost.MsgInfo("Notice", "i");
    EXPECT_TRUE(ImportExportHost.MsgAskYesNo("Question", "q"));
    EXPECT_FALSE(ImportExportHost.MsgAskYesNo("Question", "q"));
    EXPECT_EQ(ImportExportHost.AskGroupsImportMode(), 29);
  }
  {
    SCOPED_TRACE("the introduction of an imported text");
    Str Imported;
    WriteIniKey(Imported, "GLOBAL", "PrjTag", "x");
    WriteIniKey(Imported, "TEXT_INTRO", "Title", "About");
    WriteIniKey(Imported, "TEXT_INTRO", "Text", "Read me");
    Str Visual;
    WriteIniTopKeyHex(Visual, "Mode", 0x00010009);
    WriteVisualKeyNeutral(Imported, "TEXT_INTRO", "Text", Visual);
    Str Intro;
    // The host receives a store holding this one section, so the box depends on nothing else in
    // the imported text.
    CopyIniSection(Imported, Intro, "TEXT_INTRO");
    TScriptService Service;
    Box(Service, "About", {"&Ok", "&Cancel"}, 2, "Read me");
    int32_t Mode = -1;
    EXPECT_FALSE(ImportExportHost.ShowIntroMessage(Intro, Mode));
    // The mode word 0x00010009 has kind 1, hence the two buttons, and 9 in its low half. Mode is
    // set although the answer was Cancel.
    EXPECT_EQ(Mode, 9);
  }
  {
    SCOPED_TRACE("the save dialog of a text export starts in a folder");
    const Str Dir = ScratchFolder("dlgmsg_export");
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      EXPECT_EQ(S(D.Title), "Export project text");
      // Path names an existing folder here, so all of it becomes the start folder and the name
      // field stays empty; otherwise its last part would be offered as a file name.
      EXPECT_TRUE(D.FileName.Empty());
      EXPECT_EQ(S(D.InitialDir), S(Dir));
      EXPECT_TRUE(D.Options & ofOverwritePrompt);
      D.FileName = Dir + Str("\\texts");
      return true;
    });
    Service.ExpectSave([](TOpenDialog&) { return false; });
    // Path goes both ways: the start folder on the way in, the chosen file on the way out.
    Str Path = Dir;
    EXPECT_TRUE(ImportExportHost.AskSaveFileName("Export project text",
                                                 "ZUD text file (*.rtq)|*.rtq", ".rtq", Path));
    EXPECT_EQ(S(Path), S(Dir) + "\\texts.rtq");
    EXPECT_FALSE(ImportExportHost.AskSaveFileName("Export project text", "x|*.rtq", ".rtq", Path));
    // Path still held the name from the first export; the cancel has to empty it, so that a caller
    // does not write to the old file.
    EXPECT_TRUE(Path.Empty());
  }
}
