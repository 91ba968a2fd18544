// The window framework under Wine: layout, keys and focus, modal runs,
// object lifetime, dispatch and controls, painting, and a gallery of every
// control saved as screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "uninstaller/wnd/WndFwTestUtil.h"

using namespace wndtest;

namespace {

// These tests drive real windows: each builds a small tree under a host window, sends or posts
// messages to it and reads back rectangles, focus, counters or pixels. WndContext is shared by all
// of them, so the fixture puts its revision back to 0 around each test. Posted keys act once the
// queue is pumped, so the order is build, focus, post, pump, check; sent messages need no pump.
// ShowModal and ShowMessageBox block, so whatever must happen during them is queued with RunLater
// beforehand. The tests at the end set revision 1, some running the same steps under 0 as well to
// compare the two.
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new WndEnvironment);

// Google Test makes a new fixture object for each test, so each one gets its own Watchdog.
class Wnd : public ::testing::Test {
protected:
  void SetUp() override {
    // Both are state that outlives a test: the revision is global, and a quit message left in the
    // thread's queue would end the next message loop at once.
    WndContext.Revision = 0;
    DrainQuit();
  }
  void TearDown() override {
    // Actions queued with RunLater hold references to locals of the test body, which are gone by
    // now. They are cancelled before the windows go, so that no late one runs into either.
    CancelActions();
    DestroyThreadWindows();
    WndContext.Revision = 0;
  }
  Watchdog Dog;
};

// ---- Layout ----

TEST_F(Wnd, LayoutPlacesChildrenByAlignment) {
  TWnd_Main* host = NewHost(500, 400);
  // Build fills Kids with just the children whose place is checked, in the order of Expected. A
  // child that matters by its absence, such as a hidden one, is left out.
  struct Case {
    const char* Name;
    std::function<void(TWnd* Parent, std::vector<TWnd*>& Kids)> Build;
    std::vector<RECT> Expected; // of Kids, in parent coordinates
  };
  const std::vector<Case> cases = {
      {"direction 0: top dock first, the left dock below it",
       [](TWnd* p, std::vector<TWnd*>& k) {
         // The parent is 200 by 100. The top dock takes the full width for y 0 to 20, and the left
         // dock gets what remains, y 20 to 100.
         k.push_back(NewChild(p, 0, 20, alDockTop));
         k.push_back(NewChild(p, 50, 0, alDockLeft));
       },
       {{0, 0, 200, 20}, {0, 20, 50, 100}}},
      {"direction 1: left dock first, the top dock beside it",
       [](TWnd* p, std::vector<TWnd*>& k) {
         // The children are made in the same order as in the case before; the direction alone lets
         // the left dock take its full height first, so the top dock starts at x 50.
         p->SetLayoutDirection(1);
         k.push_back(NewChild(p, 0, 20, alDockTop));
         k.push_back(NewChild(p, 50, 0, alDockLeft));
       },
       {{50, 0, 200, 20}, {0, 0, 50, 100}}},
      {"a hidden child that collapses takes no room",
       [](TWnd* p, std::vector<TWnd*>& k) {
         TWnd* hidden = NewChild(p, 0, 20, alDockTop);
         // Without this flag the hidden child would push the next one down to y 20, as the
         // following case shows.
         hidden->SetCollapseWhenHidden(true);
         hidden->Show(false);
         k.push_back(NewChild(p, 0, 30, alDockTop));
       },
       {{0, 0, 200, 30}}},
      {"a hidden child that does not collapse keeps its room",
       [](TWnd* p, std::vector<TWnd*>& k) {
         // The hidden child still holds y 0 to 20, so the visible one of height 30 lands at 20 to
         // 50.
         NewChild(p, 0, 20, alDockTop)->Show(false);
         k.push_back(NewChild(p, 0, 30, alDockTop));
       },
       {{0, 20, 200, 50}}},
      {"centred at the bottom, offset up by 10; the fill gets the rest",
       [](TWnd* p, std::vector<TWnd*>& k) {
         // Across: (300 - 80) / 2 = 110, so x runs from 110 to 190. Down: 200 - 22 - 10 = 168, so
         // y runs from 168 to 190. The fill ends at 168, which means the 10 pixels under the row
         // are lost to it too.
         p->SetSize(300, 200);
         TWnd* row = NewChild(p, 80, 22);
         row->SetAlignOffset(0, -10);
         row->SetAlign(0x800102);
         k.push_back(row);
         k.push_back(NewChild(p, 0, 0, alFill));
       },
       {{110, 168, 190, 190}, {0, 0, 300, 168}}},
      {"margins shrink the space; a negative margin is 0",
       [](TWnd* p, std::vector<TWnd*>& k) {
         // The -3 on the left becomes 0 and the 5 on top stays, so the fill spans y 5 to 100 and
         // keeps the full width.
         p->SetMargins(-3, 5, 0, 0);
         k.push_back(NewChild(p, 0, 0, alFill));
       },
       {{0, 5, 200, 100}}},
  };
  for (const Case& c : cases) {
    auto* parent = NewChild(host, 200, 100);
    std::vector<TWnd*> kids;
    c.Build(parent, kids);
    // Alignment is read after the queue has run, so a layout put off to a posted message is
    // finished too.
    ProcessPendingMessages();
    // An assert and not an expect: the loop below indexes Expected by the position in kids.
    ASSERT_EQ(kids.size(), c.Expected.size()) << c.Name;
    for (size_t i = 0; i < kids.size(); ++i)
      EXPECT_EQ(RectText(RectInParent(kids[i]->Handle)), RectText(c.Expected[i]))
          << c.Name << ", child " << i;
    // The case is found by the word in its name, so this check runs as long as that name keeps
    // "margin".
    if (std::string(c.Name).find("margin") != std::string::npos) {
      EXPECT_EQ(parent->Margins.left, 0) << c.Name;
    }
    // Each case gets a new parent in the same host. The objects of its children are freed later
    // than the parent, hence the second call before the next case.
    parent->Destroy();
    FreeDeferredObjects();
  }
}

TEST_F(Wnd, MixedAlignmentsSetNoBaseline) {
  TWnd_Main* host = NewHost();
  auto* parent = NewChild(host, 300, 100);
  uint32_t seenFlags = 0;
  auto* a = NewChild<TWnd_Label>(parent, 60, 20, alBaselineBottom | alConsumeX, "a");
  // The extra 0x100 makes this alignment word differ from that of the first label; that difference
  // is what the test is about.
  auto* b = NewChild<TWnd_Label>(parent, 60, 30, alBaselineBottom | alConsumeX | 0x100, "b");
  // The hook reads the flags while the second label is being placed, when the first has already
  // been taken into the record.
  b->OnAlign = [&](TWnd&, RECT&, TAlignRecord& r) {
    seenFlags = r.BaselineFlags;
    return true;
  };
  parent->AlignChildren();
  EXPECT_GT(a->TextDescent, 0);
  // seenFlags starts at 0, so this check also proves that the hook ran. The next one alone would
  // pass without it.
  EXPECT_EQ(seenFlags & 2, 2u) << "two text windows with different words are mixed";
  EXPECT_EQ(seenFlags & 4, 0u) << "and no baseline position is set";
}

TEST_F(Wnd, ButtonRowAndPages) {
  TWnd_Main* host = NewHost();
  auto* row = new TWnd_ChildGroup_Align();
  row->Create(Str(), host->Handle);
  row->SetSpacing(6);
  row->SetHeight(22);
  for (int i = 0; i < 3; ++i) {
    auto* b = new TWnd_Button();
    b->Create(Str("b"), row->Handle);
    b->SetWidth(74);
    row->AddChild(b);
  }
  ProcessPendingMessages();
  // Three buttons of 74 and two gaps of 6: 222 + 12 = 234. Spacing counts between children, not at
  // the ends.
  EXPECT_EQ(row->WantedWidth, 234);
  RECT r;
  GetWindowRect(row->Handle, &r);
  // WantedWidth is the computed figure; this checks that the window really took it.
  EXPECT_EQ(r.right - r.left, 234);

  auto* pages = NewChild<TWnd_ChildPages>(host, 100, 50, alDockBottom);
  pages->AddPages(2);
  ASSERT_EQ(pages->Pages.Count(), 2);
  // Pages count from 0, so with two pages index 2 is the first one past the end and gives null.
  EXPECT_EQ(pages->GetPage(2), nullptr);
  pages->SetActivePage(1);
  // IsWindowVisible is true only if the parents are visible as well, so this relies on the host
  // being shown.
  EXPECT_TRUE(IsWindowVisible(pages->GetPage(1)->Handle));
  EXPECT_FALSE(IsWindowVisible(pages->GetPage(0)->Handle));
  // An index past the end is ignored: page 1 stays active and on screen, rather than no page at
  // all.
  pages->SetActivePage(5);
  EXPECT_EQ(pages->ActivePage, 1);
  EXPECT_TRUE(IsWindowVisible(pages->GetPage(1)->Handle));
  // The active page covers the whole client area: the width comes from docking at the bottom of
  // the host, the height is the 50 asked for.
  EXPECT_EQ(RectText(RectInParent(pages->GetPage(1)->Handle)),
            RectText(RECT{0, 0, RectWidth(pages->ClientRect), 50}));
}

TEST_F(Wnd, SizeLimitsClampAndNegativeMinimumIsNoLimit) {
  TWnd_Main* host = NewHost();
  auto* c = NewChild(host, 50, 50);
  // The order is minimum and maximum width, then minimum and maximum height. A width of 10 is
  // raised to 80 and 500 is cut to 120, while the maximum height of 0 lets 30 through.
  c->SetSizeLimits(80, 120, -5, 0);
  c->SetSize(10, 10);
  EXPECT_EQ(RectWidth(c->Bounds), 80);
  EXPECT_EQ(RectHeight(c->Bounds), 10) << "a negative minimum sets no limit";
  c->SetSize(500, 30);
  EXPECT_EQ(RectWidth(c->Bounds), 120);
  EXPECT_EQ(RectHeight(c->Bounds), 30);
}

// ---- Keys and focus ----

struct ClickCounter {
  int Count = 0;
  // Data must point to a ClickCounter that lives as long as the window can click; the cast has no
  // way to check it.
  static void Proc(void* Data, TWnd&) { ++static_cast<ClickCounter*>(Data)->Count; }
  void Bind(TWnd_Button* B) {
    B->ClickData = this;
    B->ClickProc = Proc;
  }
};

// Buttons are 70 wide, so the X values 10, 100 and 200 used below do not overlap. Nobody here
// deletes the object: it is freed when its window is destroyed.
TWnd_Button* NewButton(TWnd* Parent, const char* Caption, int X) {
  auto* b = new TWnd_Button();
  b->Create(Str(Caption), Parent->Handle);
  b->SetBounds(RECT{X, 10, X + 70, 34});
  b->SetText(Str(Caption));
  return b;
}

// Presses the keys in order and releases them in reverse, as a hand does with a chord. A window of
// this thread must hold the focus. The target is read once, so the releases still go to it when a
// press moves the focus.
void PressKeys(const std::vector<UINT>& Keys, bool Alt) {
  HWND target = GetFocus();
  for (UINT k : Keys) PostKey(target, k, true, Alt);
  // The release of Alt itself carries no Alt flag. For Alt+N the posts are Alt down, N down, N up
  // with the flag, Alt up without it.
  for (auto it = Keys.rbegin(); it != Keys.rend(); ++it)
    PostKey(target, *it, false, Alt && *it != VK_MENU);
  ProcessPendingMessages();
}

TEST_F(Wnd, KeysAndFocus) {
  // VkKeyScanA gives the virtual key in the low byte and the shift state in the high one. On a US
  // keyboard "&" is Shift+7, so the value is 0x137 and the keys become Shift, Alt, 7. Asking the
  // layout keeps the test independent of the keyboard in use.
  const SHORT ampScan = VkKeyScanA('&');
  std::vector<UINT> ampKeys;
  if (ampScan & 0x100) ampKeys.push_back(VK_SHIFT);
  ampKeys.push_back(VK_MENU);
  ampKeys.push_back(ampScan & 0xFF);

  // Run returns one verdict for the whole case, so steps in the middle are saved in a bool and
  // joined at the end.
  struct Case {
    const char* Name;
    std::function<bool()> Run;
  };
  const std::vector<Case> cases = {
      {"Alt+N presses \"&Next\" in a main window",
       [] {
         TWnd_Main* host = NewHost();
         host->DialogKeys = true;
         ClickCounter next, other;
         TWnd_Button* o = NewButton(host, "Other", 100);
         next.Bind(NewButton(host, "&Next", 10));
         other.Bind(o);
         // The focus sits on the other button, so a click on "&Next" can come from the mnemonic
         // alone.
         o->SetFocus();
         // In a main window the bare letter must do nothing; in a message box it presses the
         // button, as a later test shows.
         PressKeys({'N'}, false);
         const bool alone = next.Count == 0;
         PressKeys({VK_MENU, 'N'}, true);
         return alone && next.Count == 1 && other.Count == 0;
       }},
      {"\"&&\" registers the key that types \"&\"",
       [ampKeys] {
         TWnd_Main* host = NewHost();
         host->DialogKeys = true;
         ClickCounter c;
         // In "&&" the first sign marks the second, so the mnemonic is the "&" character itself
         // and not the P that follows.
         c.Bind(NewButton(host, "Salt && Pepper", 10));
         NewButton(host, "x", 100)->SetFocus();
         PostKey(GetFocus(), VK_SHIFT, true, false);
         PressKeys(ampKeys, true);
         PostKey(GetFocus(), VK_SHIFT, false, false);
         ProcessPendingMessages();
         return c.Count == 1;
       }},
      {"of two buttons with one mnemonic the first is pressed, the second when the first is hidden",
       [] {
         TWnd_Main* host = NewHost();
         host->DialogKeys = true;
         ClickCounter first, second;
         TWnd_Button* a = NewButton(host, "&Go", 10);
         first.Bind(a);
         second.Bind(NewButton(host, "&Go on", 100));
         NewButton(host, "x", 200)->SetFocus();
         PressKeys({VK_MENU, 'G'}, true);
         const bool firstPressed = first.Count == 1 && second.Count == 0;
         // Both buttons keep the mnemonic, but the search passes over a hidden one. The first
         // count must stay at 1 while the second goes from 0 to 1.
         a->Show(false);
         PressKeys({VK_MENU, 'G'}, true);
         return firstPressed && first.Count == 1 && second.Count == 1;
       }},
      {"a mnemonic taken away no longer presses its button",
       [] {
         TWnd_Main* host = NewHost();
         host->DialogKeys = true;
         ClickCounter go;
         TWnd_Button* b = NewButton(host, "&Go", 10);
         go.Bind(b);
         NewButton(host, "x", 100)->SetFocus();
         // The caption was set with "&Go", so the key did press this button until now.
         b->RemoveMnemonic();
         PressKeys({VK_MENU, 'G'}, true);
         return go.Count == 0;
       }},
      {"Tab from the last Tab stop wraps to the first",
       [] {
         TWnd_Main* host = NewHost();
         TWnd_Button* a = NewButton(host, "a", 10);
         NewButton(host, "b", 100);
         TWnd_Button* c = NewButton(host, "c", 200);
         // The last of three buttons has the focus, so a plain step forward has nowhere to go and
         // must wrap.
         c->SetFocus();
         PressKeys({VK_TAB}, false);
         return GetFocus() == a->Handle;
       }},
      {"Shift+Tab matches no entry and moves nothing",
       [] {
         TWnd_Main* host = NewHost();
         NewButton(host, "a", 10);
         TWnd_Button* b = NewButton(host, "b", 100);
         b->SetFocus();
         // With Shift held the pressed set contains two keys, which is not the entry for Tab
         // alone. The focus therefore stays where it is instead of going back.
         PressKeys({VK_SHIFT, VK_TAB}, false);
         return GetFocus() == b->Handle;
       }},
      {"arrows move within their navigation group and wrap",
       [] {
         TWnd_Main* host = NewHost();
         TWnd_Button* a = NewButton(host, "a", 10);
         TWnd_Button* b = NewButton(host, "b", 100);
         TWnd_Button* other = NewButton(host, "c", 200);
         // Groups cut the three buttons into a, b and c alone. From b the right arrow would reach
         // c without them; with them it wraps to a, and the left arrow wraps back to b.
         a->SetNavGroup(1);
         b->SetNavGroup(1);
         other->SetNavGroup(2);
         b->SetFocus();
         PressKeys({VK_RIGHT}, false);
         const bool wrapped = GetFocus() == a->Handle;
         PressKeys({VK_LEFT}, false);
         return wrapped && GetFocus() == b->Handle;
       }},
      {"a consumed Enter gives no WM_CHAR, an unconsumed one does",
       [] {
         TWnd_Main* host = NewHost();
         ClickCounter c;
         TWnd_Button* b = NewButton(host, "ok", 10);
         c.Bind(b);
         // WM_CHAR is posted by TranslateMessage, so a key down that the window consumes before
         // translation yields none. The two counters tell the paths apart.
         int buttonChars = 0, plainChars = 0;
         b->OnChar = [&](TWnd&, WPARAM, LPARAM) {
           ++buttonChars;
           return true;
         };
         b->SetFocus();
         PostKey(b->Handle, VK_RETURN, true, false);
         // The character is a second message that arises while the key down is being handled, so
         // the queue is pumped for a while and not just once.
         PumpFor(30);
         auto* plain = NewChild(host, 50, 20);
         plain->SetBounds(RECT{10, 50, 60, 70});
         plain->OnChar = [&](TWnd&, WPARAM, LPARAM) {
           ++plainChars;
           return true;
         };
         plain->SetFocus();
         PostKey(plain->Handle, VK_RETURN, true, false);
         PumpFor(30);
         return c.Count == 1 && buttonChars == 0 && plainChars == 1;
       }},
      {"Ctrl, A, Ctrl up leaves A in the pressed set",
       [] {
         TWnd_Main* host = NewHost();
         TWnd_Button* b = NewButton(host, "b", 10);
         b->SetFocus();
         // Ctrl goes down first and up first. Its release must take out Ctrl alone, and as A is
         // never released it has to remain.
         PostKey(b->Handle, VK_CONTROL, true, false);
         PostKey(b->Handle, 'A', true, false);
         PostKey(b->Handle, VK_CONTROL, false, false);
         ProcessPendingMessages();
         return WndContext.Keys.Keys == std::vector<uint32_t>{'A'};
       }},
  };
  for (const Case& c : cases) {
    // The pressed set is shared, and some cases post a key down without its release. An Enter left
    // over from one case would spoil the exact comparison with {'A'} in the next.
    KeySetClear(WndContext.Keys);
    EXPECT_TRUE(c.Run()) << c.Name;
    // Each case makes its own host, and the old one must be gone so that its buttons and focus
    // play no part in the next.
    DestroyThreadWindows();
  }
}

TEST_F(Wnd, MnemonicLetterAlonePressesMessageBoxButton) {
  auto* box = new TWnd_MessageBox_Icon();
  box->NoQuitOnDestroy = true;
  box->Create(Str(), nullptr);
  box->SetTexts(Str("Box"), Str("Text"));
  // The last argument is the index of the button that starts with the focus, here "&Yes". A result
  // of 7 can then come only from the letter N.
  box->AddButtons({{Str("&Yes"), 6}, {Str("&No"), 7}}, 0);
  // No button has -1 as its result, so it stands for "not closed yet" in the wait below.
  int result = -1;
  box->OnCloseQuery = [&](TWnd&, int32_t r) {
    result = r;
    return true;
  };
  box->Show(true);
  // The box is shown without a modal run, so the focus is put on its button by hand; PressKeys
  // sends to whatever window has it.
  box->RestoreFocus();
  PressKeys({'N'}, false);
  EXPECT_TRUE(PumpUntil([&] { return result != -1; }));
  EXPECT_EQ(result, 7);
}

// ---- Helpers no window of the programs calls ----

TEST_F(Wnd, HelpersNoWindowOfTheProgramsCalls) {
  TWnd_Main* host = NewHost();
  // WM_NULL does nothing when dispatched; it is there just to make the queue non-empty.
  PostMessageA(host->Handle, WM_NULL, 0, 0);
  EXPECT_TRUE(HasPendingMessage());
  ProcessPendingMessages();

  auto* framed = NewChild(host, 60, 30);
  // A window without a frame of its own answers with itself, so callers need no null check. After
  // AddFrame the answer is the new frame window.
  EXPECT_EQ(framed->OwnFrame(), framed);
  TWnd* frame = framed->AddFrame(WS_CHILD | WS_VISIBLE, 0);
  ASSERT_NE(frame, framed);
  EXPECT_EQ(framed->OwnFrame(), frame);

  // Redraw off hides the window from painting; on paints it at once.
  int paints = 0;
  // The counter is a local of this test, which is why the hook is taken off again below.
  framed->OnPaint = [&](TWnd&, HDC, const RECT&, const RECT&) { ++paints; };
  framed->SetRedraw(false);
  EXPECT_FALSE(IsWindowVisible(framed->Handle));
  framed->SetRedraw(true);
  EXPECT_TRUE(IsWindowVisible(framed->Handle));
  EXPECT_GT(paints, 0);
  framed->OnPaint = nullptr;

  // The numbers are the Win32 image types: 1 is an icon and 2 a cursor. Any other, such as 3,
  // gives null rather than a guess.
  EXPECT_NE(LoadIconOrCursor(nullptr, IDI_APPLICATION, 1), nullptr);
  EXPECT_NE(LoadIconOrCursor(nullptr, IDC_ARROW, 2), nullptr);
  EXPECT_EQ(LoadIconOrCursor(nullptr, IDC_ARROW, 3), nullptr);

  // The twin of an owner-drawn list answers for it; an index past the list
  // reaches its last window.
  auto* list = new TWnd_ListBox();
  list->CreateEx(Str(), host->Handle, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0);
  list->SetBounds(RECT{10, 60, 200, 150});
  ASSERT_EQ(list->ShadowCount, 1);
  list->AddItem(Str("i"));
  list->AddItem(Str("WWWWWWWW"));
  // Sent straight to the list's own window, this leaves one item there and two in the twin. The
  // count of 2 therefore proves that the twin answered.
  SendMessageA(list->Handle, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(list->SendToShadow(0, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(list->SendToShadow(5, LB_GETCOUNT, 0, 0), 2);
  // Puts the narrow item back at index 0, so that list and twin again hold the same two items
  // before the widths are measured.
  SendMessageA(list->Handle, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("i"));
  SIZE narrow, wide;
  list->ItemTextExtent(0, narrow);
  list->ItemTextExtent(1, wide);
  EXPECT_GT(narrow.cx, 0);
  EXPECT_GT(wide.cx, narrow.cx);
  EXPECT_EQ(list->MaxTextWidth(), wide.cx);
}

// ---- Modal runs ----

TEST_F(Wnd, NestedModalWindowsReenableByLevel) {
  TWnd_Main* a = NewHost(300, 200, "A");
  auto* b = new TWnd_Main();
  b->Create(Str("B"), a->Handle);
  b->SetBounds(RECT{60, 60, 260, 160});
  auto* c = new TWnd_Main();
  c->Create(Str("C"), b->Handle);
  c->SetBounds(RECT{100, 100, 250, 180});
  // Each flag starts as the opposite of what is expected, so a step that never runs makes its
  // check fail.
  bool aDuringB = true, aDuringC = true, bDuringC = true, bAfterC = false, aAfterC = true;
  // Runs inside the loop of B. The step that closes C has to be queued before C's ShowModal, which
  // does not return until that step ends it.
  RunLater(30, [&] {
    aDuringB = IsWindowEnabled(a->Handle);
    RunLater(30, [&] {
      aDuringC = IsWindowEnabled(a->Handle);
      bDuringC = IsWindowEnabled(b->Handle);
      c->EndModal();
    });
    // A second loop nested in an action of the first. It returns when C ends, with B's run still
    // going on, so B must be usable again and A must not.
    c->ShowModal(false);
    bAfterC = IsWindowEnabled(b->Handle);
    aAfterC = IsWindowEnabled(a->Handle);
    b->EndModal();
  });
  // Returns after the action above has ended both runs; by then A is enabled again.
  b->ShowModal(false);
  EXPECT_FALSE(aDuringB);
  EXPECT_FALSE(aDuringC);
  EXPECT_FALSE(bDuringC);
  EXPECT_TRUE(bAfterC) << "the inner run's end re-enables the outer modal window";
  EXPECT_FALSE(aAfterC) << "but not the window the outer run disabled";
  EXPECT_TRUE(IsWindowEnabled(a->Handle));
}

TEST_F(Wnd, ClosingEndsTheModalRun) {
  struct Case {
    const char* Name;
    int32_t ModalResult;
    bool RefuseFirst;
  } cases[] = {{"the close box ends with the current result", 7, false},
               {"a refusing close query keeps the window modal", 3, true}};
  for (const Case& k : cases) {
    auto* w = new TWnd_Main();
    w->NoQuitOnDestroy = true;
    w->Create(Str("modal"), nullptr);
    w->SetBounds(RECT{50, 50, 250, 150});
    int queries = 0;
    bool stillModal = false;
    // A refusing case answers false to the first query and true from the second on. In the other
    // case the count is not touched and each query is granted.
    w->OnCloseQuery = [&](TWnd&, int32_t) { return !(k.RefuseFirst && queries++ == 0); };
    RunLater(30, [&] {
      w->ModalResult = k.ModalResult;
      PostMessageA(w->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      RunLater(50, [&] {
        stillModal = w->Modal && IsWindow(w->Handle);
        // A window that refused the first close is still in its modal run and needs a second one,
        // or ShowModal would not return.
        if (stillModal) PostMessageA(w->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      });
    });
    // The close box sets no result of its own, so the value stored before closing, 7 or 3, comes
    // back.
    EXPECT_EQ(w->ShowModal(false), k.ModalResult) << k.Name;
    EXPECT_EQ(stillModal, k.RefuseFirst) << k.Name;
    FreeDeferredObjects();
  }
}

TEST_F(Wnd, MessageBoxEnterPressesTheFocusedButton) {
  HWND focused = nullptr;
  std::string focusedText;
  // Must be queued before the call that opens the box, as that call blocks until a button is
  // pressed.
  RunLater(50, [&] {
    focused = GetFocus();
    char text[32] = {};
    GetWindowTextA(focused, text, sizeof text);
    focusedText = text;
    PostKey(focused, VK_RETURN, true, false);
  });
  // The final 2 is an index and picks the third button for the focus. That Cancel also returns 2
  // is a separate number.
  const int32_t r =
      ShowMessageBox(nullptr, Str("Question"), Str("Keep going?"),
                     {{Str("&Yes"), 6}, {Str("&No"), 7}, {Str("Cancel"), 2}}, IDI_QUESTION, 2);
  EXPECT_EQ(focusedText, "Cancel");
  EXPECT_EQ(r, 2);
}

TEST_F(Wnd, QuitInsideAMessageBoxEndsTheOuterLoop) {
  auto* main = new TWnd_Main();
  main->Create(Str("main"), nullptr);
  main->Show(true);
  int32_t boxResult = -1;
  // The outer loop runs this action, which opens the box and its inner loop; the quit message then
  // arrives in the inner one. The box must end without a button, result 0, and hand the quit on,
  // so that the outer loop still returns 5.
  RunLater(20, [&] {
    RunLater(40, [] { PostQuitMessage(5); });
    boxResult =
        ShowMessageBox(main->Handle, Str("Box"), Str("Quit comes"), {{Str("Ok"), 1}}, IDI_HAND, 0);
  });
  EXPECT_EQ(RunMessageLoop(main->Handle), 5);
  EXPECT_EQ(boxResult, 0);
  DrainQuit();
}

TEST_F(Wnd, ShowModalOnAModalWindowReturnsAtOnce) {
  auto* w = new TWnd_Main();
  w->NoQuitOnDestroy = true;
  w->Create(Str("m"), nullptr);
  int32_t inner = -1;
  RunLater(20, [&] {
    // The window is already modal, so this call must return 0 without starting a loop. If it did
    // start one, EndModal two lines down would not be reached.
    inner = w->ShowModal(false);
    // The result has to be set before EndModal, as the outer ShowModal returns what it finds here.
    w->ModalResult = 4;
    w->EndModal();
  });
  EXPECT_EQ(w->ShowModal(false), 4);
  EXPECT_EQ(inner, 0);
}

// ---- Objects ----

struct Counted : TWnd_Child {
  // Static, because the count is read after the objects that raised it are gone.
  static int Freed;
  ~Counted() override { ++Freed; }
};
int Counted::Freed = 0;

TEST_F(Wnd, ChildOfADestroyedParentIsFreedOnceAfterTheMessage) {
  TWnd_Main* host = NewHost();
  Counted::Freed = 0;
  auto* parent = NewChild<Counted>(host, 100, 100);
  auto* child = NewChild<Counted>(parent, 10, 10);
  (void)child;
  parent->Destroy();
  // Destroying a window directly frees its object within the call. The child's window is destroyed
  // by the system along with the parent, and its object waits in the deferred list.
  EXPECT_EQ(Counted::Freed, 1) << "the parent at once";
  EXPECT_EQ(DeferredFreeList.Count(), 1) << "the child after the message";
  FreeDeferredObjects();
  EXPECT_EQ(Counted::Freed, 2);
  // The list was emptied by the first call, so a second one must free nothing; a double free would
  // show as 3.
  FreeDeferredObjects();
  EXPECT_EQ(Counted::Freed, 2);

  // Each window costs a round trip to the window server: a few hundred show
  // the count without holding a loaded machine for seconds.
  for (int i = 0; i < 200; ++i) NewChild<Counted>(host, 5, 5)->Destroy();
  // 2 from before plus 200 windows destroyed one by one. These were destroyed directly, so the
  // deferred list stays empty.
  EXPECT_EQ(Counted::Freed, 202);
  EXPECT_EQ(DeferredFreeList.Count(), 0);
}

// Window objects placed above 4 GB: an address kept in 32 bits anywhere
// on the way to the handler would lose them.
struct HighObject : TWnd_Child {
  static void* operator new(size_t Size) {
    // MEM_TOP_DOWN asks for the highest free address, which in a 64-bit process lies above 4 GB.
    // Each object takes a whole region of its own, so this suits a test and not many objects.
    void* p = VirtualAlloc(nullptr, Size, MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN, PAGE_READWRITE);
    if (!p) throw std::bad_alloc();
    return p;
  }
  // MEM_RELEASE requires a size of 0 and the exact start of the region, which is the pointer that
  // operator new returned.
  static void operator delete(void* P) { VirtualFree(P, 0, MEM_RELEASE); }
};

TEST_F(Wnd, ObjectsAbove4GBReachTheirHandlers) {
  TWnd_Main* host = NewHost();
  auto* w = NewChild<HighObject>(host, 10, 10);
  // A 32-bit build has no such addresses, so there the test still checks the handler but not the
  // height of the address.
  if (sizeof(void*) == 8) {
    EXPECT_GT(reinterpret_cast<uint64_t>(w), 0xFFFFFFFFull);
  }
  w->OnCallback = [](TWnd& Sender, WPARAM WParam, LPARAM, bool& Default) -> LRESULT {
    // With Default cleared the handler's own value is what SendMessage returns. It contains the
    // full address, so losing the upper half of either the sender or the result changes the sum.
    Default = false;
    return static_cast<LRESULT>(WParam) + reinterpret_cast<LRESULT>(&Sender);
  };
  EXPECT_EQ(SendMessageA(w->Handle, WNDM_CALLBACK, 1, 0), reinterpret_cast<LRESULT>(w) + 1);
  EXPECT_EQ(GetWindowObject(w->Handle), w);
  w->Destroy();
}

// ---- Dispatch and controls ----

struct CommandCounter : TWnd_Child {
  int Commands = 0;
  // Returning true marks the command as handled, so it goes no further up.
  bool Command(int32_t, int32_t, HWND) override {
    ++Commands;
    return true;
  }
};

struct HandlingButton : TWnd_Button {
  int Clicks = 0;
  // True means that the button dealt with the click itself, and the parent gets no command.
  bool Click() override {
    ++Clicks;
    return true;
  }
};

TEST_F(Wnd, CommandHandledByTheButtonNeverReachesTheParent) {
  TWnd_Main* host = NewHost();
  auto* parent = NewChild<CommandCounter>(host, 300, 100);
  parent->SetBounds(RECT{0, 0, 300, 100});
  auto* handling = new HandlingButton();
  handling->Create(Str("h"), parent->Handle);
  handling->SetBounds(RECT{10, 10, 80, 30});
  auto* plain = new TWnd_Button();
  plain->Create(Str("p"), parent->Handle);
  plain->SetBounds(RECT{100, 10, 170, 30});
  handling->PushButton();
  EXPECT_EQ(handling->Clicks, 1);
  EXPECT_EQ(parent->Commands, 0);
  // This button has no click handler, so its command travels on to the parent. That shows that the
  // 0 above is due to the handling and not to a missing link.
  plain->PushButton();
  EXPECT_EQ(parent->Commands, 1);
}

// Set when the system cancels a press on this thread's windows or another
// program is activated over them.
bool PressCancelled = false;
// A WH_CALLWNDPROC hook sees messages sent to the thread's windows before they are handled, with L
// pointing to a CWPSTRUCT. WM_ACTIVATEAPP counts when its wParam is 0, which means that the
// program loses activation. The hook only watches and passes each call on.
LRESULT CALLBACK WatchPressCancel(int Code, WPARAM W, LPARAM L) {
  const auto* M = reinterpret_cast<const CWPSTRUCT*>(L);
  if (Code == HC_ACTION &&
      (M->message == WM_CANCELMODE || (M->message == WM_ACTIVATEAPP && !M->wParam)))
    PressCancelled = true;
  return CallNextHookEx(nullptr, Code, W, L);
}

TEST_F(Wnd, AutoRepeatButtonClicksAtPressThenRepeats) {
  TWnd_Main* host = NewHost();
  auto* b = NewButton(host, "repeat", 10);
  b->RepeatInterval = 100;
  std::vector<DWORD> times;
  b->ClickData = &times;
  // A lambda without captures converts to a plain function pointer, so the list of times comes in
  // through ClickData.
  b->ClickProc = [](void* Data, TWnd&) {
    static_cast<std::vector<DWORD>*>(Data)->push_back(GetTickCount());
  };
  // A button stops repeating when the system cancels the press, as when
  // another program's window comes to the front: on a desktop shared with
  // other tests that is no fault of the button. The thread's messages tell.
  PressCancelled = false;
  // Installed for this thread alone and before the press, so no cancelling message can slip by
  // unseen.
  const HHOOK Hook =
      SetWindowsHookExA(WH_CALLWNDPROC, WatchPressCancel, nullptr, GetCurrentThreadId());
  ASSERT_NE(Hook, nullptr);
  const DWORD start = GetTickCount();
  // Sent and not posted: the first click falls inside this call, so its time can be compared with
  // start.
  SendMessageA(b->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // Held a second, longer while a loaded machine has not let six clicks
  // through yet (the timer's messages wait for the thread).
  PumpFor(1000);
  for (int i = 0; i < 40 && times.size() < 6; ++i) PumpFor(100);
  SendMessageA(b->Handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  const DWORD released = GetTickCount();
  // Taken before the next pump, so that any click caused by the release or by a timer still
  // running shows up as a difference at the end.
  const size_t held = times.size();
  // 250 ms is more than two intervals, long enough for a repeat that was not stopped to be
  // noticed.
  PumpFor(250);
  UnhookWindowsHookEx(Hook);
  // A cancelled press is an excuse only when it cost clicks. With six or more the checks below
  // still apply.
  if (PressCancelled && held < 6)
    GTEST_SKIP() << "the system cancelled the press (another window came to the front)";
  ASSERT_GE(times.size(), 3u);
  EXPECT_LT(times[0] - start, 50u) << "the press clicks at once";
  EXPECT_GE(times[1] - start, 180u) << "the first repeat after 200 ms";
  // In 1000 ms the most that can come is one click at the press, one at 200 ms and eight more at
  // 100 ms steps, 10 in all, which equals 2 + (1000 - 200) / 100. Asking for six leaves room for a
  // slow machine.
  EXPECT_GE(held, 6u);
  // Never faster than the delay and the interval allow.
  EXPECT_LE(held, 2u + (released - start - 200) / 100);
  // Starts at 2, as the gap between the first two clicks is the longer initial delay. 80 rather
  // than 100 allows for the coarse steps of GetTickCount.
  for (size_t i = 2; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 80u) << i;
  EXPECT_EQ(times.size(), held) << "the release neither clicks nor repeats";
}

TEST_F(Wnd, OwnerDrawnListBoxReadsTextsThroughItsTwin) {
  TWnd_Main* host = NewHost();
  auto* list = new TWnd_ListBox();
  // Without LBS_HASSTRINGS an owner-drawn list box keeps item data and no texts. Whatever
  // GetItemText returns must therefore come from the twin.
  list->CreateEx(Str(), host->Handle, LBS_OWNERDRAWFIXED | WS_VSCROLL, 0);
  list->SetBounds(RECT{10, 10, 200, 150});
  ASSERT_EQ(list->ShadowCount, 1);
  list->AddItem(Str("alpha"));
  list->AddItem(Str("beta"));
  std::vector<std::string> drawn;
  list->DrawData = &drawn;
  // Called while the list is painting. Reading the text through the sender checks that the lookup
  // works in the middle of a draw as well.
  list->DrawProc = [](void* Data, TWnd& Sender, DRAWITEMSTRUCT& Item) {
    Str text;
    static_cast<TWnd_ListBox&>(Sender).GetItemText(static_cast<int32_t>(Item.itemID), text);
    static_cast<std::vector<std::string>*>(Data)->push_back(text.c_str());
  };
  Str text;
  list->GetItemText(1, text);
  EXPECT_STREQ(text.c_str(), "beta");
  EXPECT_EQ(list->Count(), 2);
  // The results are checked with no pump in between, so the repaint must have drawn the items
  // before it returned.
  list->Repaint();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "alpha"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "beta"), drawn.end());
}

TEST_F(Wnd, ListBoxCanCheckRefusesClickAndSpace) {
  TWnd_Main* host = NewHost();
  auto* list = new TWnd_ListBox();
  list->CreateEx(Str(), host->Handle, LBS_MULTIPLESEL, 0);
  list->SetBounds(RECT{10, 10, 200, 150});
  list->AddItems(Str("item"), 3);
  ClickCounter clicks;
  list->ClickData = &clicks;
  list->ClickProc = ClickCounter::Proc;
  // Index 1 is refused and the others allowed; the test tries the refused one by mouse and by
  // Space, then an allowed one.
  list->OnCanCheck = [](TWnd&, int32_t Index, int32_t, int32_t) { return Index != 1; };
  RECT item;
  list->ItemRect(1, item);
  SendMessageA(list->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, item.top + 2));
  SendMessageA(list->Handle, WM_LBUTTONUP, 0, MAKELPARAM(5, item.top + 2));
  EXPECT_FALSE(list->IsItemSelected(1));
  EXPECT_EQ(list->CaretIndex(), 1) << "the caret moves";
  // Refusing stops the selection, not the notice: the click handler still runs once.
  EXPECT_EQ(clicks.Count, 1);
  list->SetFocus();
  PostKey(list->Handle, VK_SPACE, true, false);
  PostKey(list->Handle, VK_SPACE, false, false);
  ProcessPendingMessages();
  EXPECT_FALSE(list->IsItemSelected(1)) << "Space on a refused item changes nothing";

  // The same mouse steps on an allowed item. Without this, a list that ignored every click would
  // pass the checks above.
  list->ItemRect(0, item);
  SendMessageA(list->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, item.top + 2));
  SendMessageA(list->Handle, WM_LBUTTONUP, 0, MAKELPARAM(5, item.top + 2));
  EXPECT_TRUE(list->IsItemSelected(0)) << "an allowed item is selected";
}

struct RecordingBar : TWnd_Progress_M {
  std::vector<RECT> Updates;
  // The update rectangle is noted before the base class draws, so the list shows what each paint
  // was asked for.
  void DrawContent(TPaintRecord& Record) override {
    Updates.push_back(Record.PS.rcPaint);
    TWnd_Progress_M::DrawContent(Record);
  }
};

TEST_F(Wnd, ProgressRepaintsOnlyTheChangedStrip) {
  TWnd_Main* host = NewHost();
  auto* bar = NewChild<RecordingBar>(host, 200, 20);
  bar->SetBounds(RECT{10, 10, 210, 30});
  bar->BarColor = 0x0000FF;
  // Gets the first full paint over with; the list is cleared again after the first position, so it
  // holds just the paint for 60.
  UpdateWindow(host->Handle);
  bar->SetPosition(50);
  bar->Updates.clear();
  bar->SetPosition(60);
  // At 200 pixels for 0 to 100, 50 ends at x 100 and 60 at x 120, so the strip between them is all
  // that needs painting. It is painted before SetPosition returns.
  ASSERT_EQ(bar->Updates.size(), 1u);
  EXPECT_EQ(bar->Updates[0].left, 100);
  EXPECT_EQ(bar->Updates[0].right, 120);
  HDC dc = GetDC(bar->Handle);
  EXPECT_EQ(GetPixel(dc, 115, 10), 0x0000FFu);
  // Going back must clear the strip from 100 to 120; x 115 lies inside it, and so shows any
  // remains of the longer bar.
  bar->SetPosition(50);
  EXPECT_NE(GetPixel(dc, 115, 10), 0x0000FFu) << "a shorter bar leaves no old length behind";
  ReleaseDC(bar->Handle, dc);

  struct Case {
    // Length is (Position - Min) / (Max - Min) of 200 pixels, with the position held inside the
    // range: 100 in 50..150 gives 100, 150 in 0..100 gives the full 200. An empty range such as
    // 10..10 gives 0 and must not divide by zero.
    int32_t Min, Max, Position, Length;
  } cases[] = {{0, 100, 50, 100},   {0, 100, 150, 200}, {0, 100, -5, 0},
               {50, 150, 100, 100}, {50, 150, 40, 0},   {10, 10, 10, 0}};
  for (const Case& c : cases) {
    bar->SetRange(c.Min, c.Max);
    // Written straight into the field, so nothing is clamped or repainted here and BarRect has to
    // cope with a position outside the range.
    bar->Position = c.Position;
    RECT r;
    bar->BarRect(r);
    EXPECT_EQ(RectWidth(r), c.Length) << c.Min << ".." << c.Max << " at " << c.Position;
  }
}

TEST_F(Wnd, MonochromeIconIsDrawnAtHalfItsMaskHeight) {
  TWnd_Main* host = NewHost();
  // One bit per pixel makes 32 * 32 / 8 = 128 bytes per mask. Windows keeps a monochrome icon as a
  // single bitmap of 32 by 64, the AND mask above the XOR mask, so a size taken from that bitmap
  // must be halved.
  std::vector<BYTE> andBits(32 * 32 / 8, 0x00), xorBits(32 * 32 / 8, 0xFF);
  HICON icon = CreateIcon(GetModuleHandleA(nullptr), 32, 32, 1, 1, andBits.data(), xorBits.data());
  ASSERT_NE(icon, nullptr);
  auto* image = NewChild<TWnd_ImageIcon>(host, 64, 64);
  image->SetIcon(icon, IMAGE_ICON);
  // The icon is destroyed before the sizes are read, so they must already be stored in the
  // control.
  DestroyIcon(icon);
  EXPECT_EQ(image->PictureWidth, 32);
  EXPECT_EQ(image->PictureHeight, 32);
  EXPECT_EQ(image->DisplayWidth, 32);
  EXPECT_EQ(image->DisplayHeight, 32);
}

// ---- Painting ----

TEST_F(Wnd, EraseStepFillsOnlyWhereAsked) {
  TWnd_Main* host = NewHost();
  struct Case {
    const char* Name;
    bool NoErase;
    uint32_t ExStyle;
    bool Filled;
  } cases[] = {{"an ordinary window is filled", false, 0, true},
               {"NoErase never fills", true, 0, false},
               {"WS_EX_TRANSPARENT is not filled", false, WS_EX_TRANSPARENT, false}};
  for (const Case& c : cases) {
    auto* w = NewChild(host, 20, 20);
    // Colours are 0x00BBGGRR, so the window's background is red. The bitmap starts out blue, and
    // the one pixel read tells whether the erase step filled it.
    w->SetBackgroundColor(0x0000FF);
    w->NoErase = c.NoErase;
    w->ExStyle = c.ExStyle;
    TMemBitmap bmp{};
    CreateScreenBitmap(20, 20, bmp);
    FillRectColor(bmp.DC, RECT{0, 0, 20, 20}, 0xFF0000);
    // A hand-made paint record that points at the bitmap lets the pipeline run without a WM_PAINT
    // or a visible window.
    TPaintRecord rec{};
    rec.PS.hdc = bmp.DC;
    rec.PS.rcPaint = rec.DrawRect = RECT{0, 0, 20, 20};
    w->ErasePending = true;
    w->PaintPipeline(rec);
    EXPECT_EQ(GetPixel(bmp.DC, 10, 10), c.Filled ? 0x0000FFu : 0xFF0000u) << c.Name;
    // The request is used up even where nothing is filled; otherwise it would still be pending at
    // the next paint.
    EXPECT_FALSE(w->ErasePending) << c.Name;
    FreeMemBitmap(bmp);
  }
}

// A shadow colour and its offsets in the window's text parameters (no
// window of the programs sets one).
void SetShadow(TWnd* W, uint32_t Colour, int32_t X, int32_t Y) {
  W->TextParams.ShadowColor = static_cast<int32_t>(Colour);
  W->TextParams.ShadowX = X;
  W->TextParams.ShadowY = Y;
  // The fields above were written directly, so the window is told here to work out its place, size
  // and picture anew.
  W->Moved();
  W->RequestAutoSize();
  W->Invalidate();
}

TEST_F(Wnd, BorderBevelsAndShadowShapeTheContent) {
  TWnd_Main* host = NewHost();
  auto* w = NewChild(host, 100, 50);
  w->SetBorderWidth(3);
  w->SetBorderEdges(5);
  RECT inner;
  // The second argument picks what is taken off the rectangle: 2 the border, 1 the bevels. Edges 5
  // stand for left and right, so a border of 3 gives x 3 to 97 and leaves the height alone.
  w->InnerRect(RECT{0, 0, 100, 50}, 2, inner);
  EXPECT_EQ(RectText(inner), RectText(RECT{3, 0, 97, 50}));

  std::vector<TFrame3DLayer> layers(17, TFrame3DLayer{1, 0xFFFFFF, 0x808080, 0});
  // One layer too many refuses the whole call, so the count stays 0 instead of being cut to 16.
  EXPECT_FALSE(w->SetBevels(layers.data(), 17)) << "more than 16 layers are refused";
  EXPECT_EQ(w->BevelCount, 0);
  EXPECT_TRUE(w->SetBevels(layers.data(), 2));
  // Two layers of 1 pixel take 2 from each side. The border of 3 is still set but does not count
  // with this argument.
  w->InnerRect(RECT{0, 0, 100, 50}, 1, inner);
  EXPECT_EQ(RectText(inner), RectText(RECT{2, 2, 98, 48}));
  // Bevels docked to a side frame that side only; the content keeps the
  // whole rectangle. Back on the fill, they frame it all round again.
  w->SetBevelPlacement(alDockTop);
  EXPECT_EQ(w->BevelPlacement, alDockTop);
  w->InnerRect(RECT{0, 0, 100, 50}, 1, inner);
  EXPECT_EQ(RectText(inner), RectText(RECT{0, 0, 100, 50}));
  w->SetBevelPlacement(alFill);
  w->InnerRect(RECT{0, 0, 100, 50}, 1, inner);
  EXPECT_EQ(RectText(inner), RectText(RECT{2, 2, 98, 48}));

  auto* label = NewChild<TWnd_Label>(host, 200, 40);
  label->SetText(Str("Hello there"));
  RECT plain, shadowed;
  label->MeasureText(RECT{0, 0, 200, 40}, plain);
  // Drawing a text in the label's own format lays it out as measuring does.
  TTextOutInfo drawn;
  label->DrawText(Str("Hello there"), RECT{0, 0, 200, 40}, &drawn);
  EXPECT_EQ(RectWidth(drawn.Bounds), RectWidth(plain));
  EXPECT_EQ(RectHeight(drawn.Bounds), RectHeight(plain));
  SetShadow(label, 0x808080, -2, 3);
  label->MeasureText(RECT{0, 0, 200, 40}, shadowed);
  EXPECT_GT(RectWidth(plain), 0);
  // A shadow widens the text by the size of its offset, whatever the sign: -2 adds 2 to the width
  // and 3 adds 3 to the height.
  EXPECT_EQ(RectWidth(shadowed), RectWidth(plain) + 2);
  EXPECT_EQ(RectHeight(shadowed), RectHeight(plain) + 3);
}

TEST_F(Wnd, FontChangeReachesEveryDescendant) {
  TWnd_Main* host = NewHost();
  auto* panel = NewChild(host, 200, 100);
  auto* label = NewChild<TWnd_Label>(panel, 100, 20);
  auto* button = NewButton(panel, "b", 10);
  // The host's font object is changed in place. The children were made earlier, so they can learn
  // of it only if the change is passed down, here two levels deep.
  host->Font->SetName(Str("Tahoma"));
  host->Font->SetSize(20);
  for (TWnd* w : std::vector<TWnd*>{panel, label, button}) {
    EXPECT_EQ(w->Font->Size, 20);
    Str name;
    w->Font->GetName(name);
    EXPECT_STREQ(name.c_str(), "Tahoma");
  }
  // The framework's font object and the handle held by the system's button control are separate,
  // so the handle is checked as well.
  HFONT sent = reinterpret_cast<HFONT>(SendMessageA(button->Handle, WM_GETFONT, 0, 0));
  EXPECT_EQ(sent, button->Font->Handle) << "the system control draws with it";
}

// ---- Gallery ----

TEST_F(Wnd, GalleryOfEveryControl) {
  TWnd_Main* main = NewHost(480, 360, "Gallery");
  auto* panel = NewChild(main, 0, 0, alFill);
  panel->SetMargins(8, 8, 8, 8);

  // Docked children take their room in the order they are made, so the order of these blocks is
  // the picture from top to bottom.
  auto* title = NewChild<TWnd_Label_AutoSize>(panel, 100, 20, alDockTop);
  title->Font->SetSize(14);
  SetShadow(title, 0xA0A0A0, 2, 2);
  title->SetText(Str("Window framework gallery"));

  auto* bevelled = NewChild<TWnd_Label>(panel, 0, 40, alDockTop);
  const TFrame3DLayer bevel[2] = {{1, 0xFFFFFF, 0x808080, 0}, {1, 0xE0E0E0, 0x404040, 0}};
  bevelled->SetBevels(bevel, 2);
  bevelled->SetText(Str("Bevels around a label"));

  auto* bordered = NewChild<TWnd_Label>(panel, 0, 30, alDockTop);
  bordered->SetBorderWidth(2);
  bordered->BorderColor = 0x0000C0;
  bordered->SetText(Str("Border"));
  bordered->AddFrameWithMargins(0, 0, 0, 4, 0, 4);

  auto* pages = NewChild<TWnd_ChildPages>(panel, 0, 60, alDockTop);
  pages->AddPages(2);
  pages->GetPage(1)->SetBackgroundColor(0xD0FFD0);
  pages->SetActivePage(1);
  auto* pageLabel = NewChild<TWnd_Label>(pages->GetPage(1), 0, 0, alFill);
  pageLabel->Transparent = true;
  pageLabel->SetText(Str("Page 2 of 2"));

  auto* list = new TWnd_ListBox();
  list->CreateEx(Str(), panel->Handle, WS_VSCROLL | WS_BORDER, 0);
  list->SetSize(160, 0);
  list->SetAlign(alDockLeft);
  list->AddItem(Str("First item"));
  list->AddItem(Str("Second item"));
  list->SelectItem(1);

  auto* icon = NewChild<TWnd_ImageIcon>(panel, 40, 40, alDockLeft);
  icon->LoadSystemIcon(IDI_EXCLAMATION);

  auto* radio = new TWnd_Button();
  radio->CreateRadio(Str("&Radio"), panel->Handle);
  radio->SetSize(120, 22);
  radio->SetAlign(alDockTop);
  radio->SetChecked(true);

  auto* progress = new TWnd_Progress_M_Label();
  progress->Create(Str(), panel->Handle);
  progress->SetSize(0, 24);
  progress->SetAlign(alDockBottom);
  progress->SetText(Str("Removing files"));
  progress->BarColor = 0x008000;

  auto* row = new TWnd_ChildGroup_Align();
  row->Create(Str(), panel->Handle);
  row->SetSpacing(6);
  row->SetHeight(24);
  // Together with the alignment below this centres the row at the bottom and lifts it 6 pixels off
  // what lies under it.
  row->SetAlignOffset(0, -6);
  row->SetAlign(0x800102);
  for (const char* caption : {"&Back", "&Next", "Cancel"}) {
    auto* b = new TWnd_Button();
    b->Create(Str(caption), row->Handle);
    b->SetWidth(74);
    b->SetText(Str(caption));
    row->AddChild(b);
  }
  ProcessPendingMessages();
  // Set after the pending layout has run, so the bar is measured against its final width.
  progress->SetPosition(40);
  main->RedrawAll(true);

  // The bar's length is the one pixel assert: 40 % of its inner width.
  RECT bar;
  progress->BarRect(bar);
  RECT barClient;
  GetClientRect(progress->Handle, &barClient);
  EXPECT_EQ(RectWidth(bar), RectWidth(barClient) * 40 / 100);
  HDC dc = GetDC(progress->Handle);
  // The right edge of a rectangle is exclusive: right - 1 is the last column of the bar, and right
  // + 1 lies clearly outside it.
  EXPECT_EQ(GetPixel(dc, bar.right - 1, bar.top + 2), 0x008000u);
  EXPECT_NE(GetPixel(dc, bar.right + 1, bar.top + 2), 0x008000u);
  ReleaseDC(progress->Handle, dc);
  EXPECT_TRUE(SaveScreenshot(main->Handle, "wnd_gallery"));

  bool saved = false;
  // Queued before the box opens, as ShowMessageBox blocks. The box is the active window by then;
  // once saved it is closed without a button, or the call below would not return.
  RunLater(100, [&] {
    HWND box = GetActiveWindow();
    saved = SaveScreenshot(box, "wnd_messagebox");
    PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  ShowMessageBox(main->Handle, Str("Uninstall"),
                 Str("Remove the product and all of its components?"),
                 {{Str("&Yes"), 6}, {Str("&No"), 7}}, IDI_QUESTION, 0);
  EXPECT_TRUE(saved);
}

} // namespace

// ---- The later revision (exit-code tool) beside the uninstaller's ----

TEST_F(Wnd, TransparentLabelShowsWhatLiesBehindInTheLaterRevisionOnly) {
  const uint32_t panelColour = 0x00C000, labelColour = 0x808080;
  // The revision is switched before the windows are built, and each round destroys its windows, so
  // none of them lives through a change of revision.
  for (int32_t revision : {0, 1}) {
    WndContext.Revision = revision;
    TWnd_Main* host = NewHost(240, 120);
    auto* panel = NewChild(host, 200, 60);
    panel->SetBounds(RECT{0, 0, 200, 60});
    panel->SetBackgroundColor(panelColour);
    auto* label = NewChild<TWnd_Label>(panel, 150, 30);
    label->SetBounds(RECT{10, 10, 160, 40});
    label->SetBackgroundColor(labelColour);
    label->SetTransparent(true);
    label->SetText(Str("Behind"));
    host->RedrawAll(true);
    HDC dc = GetDC(label->Handle);
    // A corner, away from the glyphs.
    const COLORREF corner = GetPixel(dc, 2, 2);
    ReleaseDC(label->Handle, dc);
    // Panel and label have different colours, so the corner shows which of them was painted there:
    // the panel's in revision 1, the label's own in revision 0.
    EXPECT_EQ(corner, revision ? panelColour : labelColour) << "revision " << revision;
    if (revision) SaveScreenshot(host->Handle, "wnd_transparent_later");
    DestroyThreadWindows();
  }
}

TEST_F(Wnd, HoverTrackingFiresEnterAndLeaveOnce) {
  for (int32_t revision : {0, 1}) {
    WndContext.Revision = revision;
    TWnd_Main* host = NewHost();
    auto* w = NewChild(host, 100, 50);
    w->SetBounds(RECT{10, 10, 110, 60});
    int enters = 0, leaves = 0;
    w->OnMouseEnter = [&](TWnd&) { ++enters; };
    w->OnMouseLeave = [&](TWnd&) { ++leaves; };
    SendMessageA(w->Handle, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // A second move inside the window must not count as another enter.
    SendMessageA(w->Handle, WM_MOUSEMOVE, 0, MAKELPARAM(20, 30));
    // In revision 1 the window captures the mouse on entering. Without the capture, moves outside
    // would go to other windows and the leave would go unnoticed.
    EXPECT_EQ(GetCapture() == w->Handle, revision == 1) << "the window watches the pointer";
    // A jump far outside, as a fast pointer gives.
    SendMessageA(w->Handle, WM_MOUSEMOVE, 0, MAKELPARAM(700, 600));
    // The revision doubles as the expected count: none in 0, exactly one in 1. After the leave the
    // capture must be given back.
    EXPECT_EQ(enters, revision) << "revision " << revision;
    EXPECT_EQ(leaves, revision) << "revision " << revision;
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyThreadWindows();
  }
}

TEST_F(Wnd, PressMoveOutAndBackReleaseClicksOnce) {
  WndContext.Revision = 1;
  TWnd_Main* host = NewHost();
  TWnd_Button* b = NewButton(host, "press", 10);
  ClickCounter clicks;
  clicks.Bind(b);
  int enters = 0, leaves = 0;
  b->OnMouseEnter = [&](TWnd&) { ++enters; };
  b->OnMouseLeave = [&](TWnd&) { ++leaves; };
  SendMessageA(b->Handle, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageA(b->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // The button is 70 wide, so x 300 is outside: the hover ends, but the press is still on. Coming
  // back gives the second enter, which makes two enters and one leave.
  SendMessageA(b->Handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 5));
  EXPECT_EQ(GetCapture(), b->Handle) << "the pressed button keeps its capture";
  SendMessageA(b->Handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(b->Handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // Counted before the queue is pumped: letting go of the capture makes the
  // system post a move at wherever the real pointer of the display rests,
  // which may well lie outside the button and rightly end the hover.
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(leaves, 1);
  ProcessPendingMessages();
  // The release happened inside the button, so the trip outside costs no click and adds none.
  EXPECT_EQ(clicks.Count, 1);
}

TEST_F(Wnd, LaterRevisionSettersEditAndImmediateRepaint) {
  WndContext.Revision = 1;
  TWnd_Main* host = NewHost();
  auto* w = NewChild(host, 100, 50);
  w->SetBounds(RECT{10, 10, 110, 60});
  w->SetBorderWidth(2);
  w->SetBorderWidth(-1);
  EXPECT_EQ(w->BorderWidth, 2) << "a negative width changes nothing";
  // Edge 4 is the right side alone. The width is still 2, as the -1 was ignored, so the inner
  // rectangle ends at 98.
  w->SetBorderEdges(4);
  RECT inner;
  w->InnerRect(RECT{0, 0, 100, 50}, 2, inner);
  EXPECT_EQ(RectText(inner), RectText(RECT{0, 0, 98, 50}));

  auto* edit = new TWnd_Edit();
  edit->Create(Str(), host->Handle);
  edit->SetBounds(RECT{10, 80, 110, 100});
  ClickCounter changes;
  edit->ClickData = &changes;
  edit->ClickProc = ClickCounter::Proc;
  for (char ch : {'a', 'b', 'c'}) SendMessageA(edit->Handle, WM_CHAR, static_cast<WPARAM>(ch), 1);
  // An edit reports changes through the same click handler, once for each character typed.
  EXPECT_EQ(changes.Count, 3);
  Str text;
  edit->GetText(text);
  EXPECT_STREQ(text.c_str(), "abc");

  for (int32_t revision : {0, 1}) {
    WndContext.Revision = revision;
    // Paints off whatever is still pending before the counter is hooked up, so that the count
    // belongs to the one message sent below.
    UpdateWindow(host->Handle);
    int paints = 0;
    w->OnPaint = [&](TWnd&, HDC, const RECT&, const RECT&) { ++paints; };
    SendMessageA(w->Handle, WNDM_NOOP, 0, 0);
    // Read right after SendMessage, with no pump. In revision 1 the message alone must bring one
    // paint before it returns, in revision 0 none.
    EXPECT_EQ(paints, revision) << "revision " << revision;
    w->OnPaint = nullptr;
  }
}
