// Window helpers on real windows of the display (Windows; under Wine with
// an X server).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "fonts/Wndut.h"

namespace {

// Messages from WM_APP upwards are left to applications, so no system message can be counted as a
// probe.
constexpr UINT WM_PROBE = WM_APP + 7;

// Probe messages received, per window.
std::map<HWND, int>& Received() {
  static std::map<HWND, int> m;
  return m;
}

// Counts probes by window and passes the rest on. DefWindowProcA also validates windows that are
// due for painting, which lets Pump reach an empty queue.
LRESULT CALLBACK ProbeProc(HWND W, UINT M, WPARAM WP, LPARAM LP) {
  if (M == WM_PROBE) {
    ++Received()[W];
    return 0;
  }
  return DefWindowProcA(W, M, WP, LP);
}

// A class name can be registered once in a process; the static flag keeps later calls from trying
// again.
const char* ProbeClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZudWndutProbe";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
    registered = true;
  }
  return "ZudWndutProbe";
}

// Drains this thread's queue without waiting for more. Posted messages reach ProbeProc here, so a
// test can look at the counts before and after delivery.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// A form with three children (the second hidden, the third disabled) and a
// grandchild under the first, made once: a shown window takes seconds to go
// away again when no window manager runs.
class Windows : public ::testing::Test {
protected:
  // Shared by the whole suite, so a test that moves, maximises or reorders these windows has to
  // put them back.
  static inline HWND Form = nullptr, C1 = nullptr, C2 = nullptr, C3 = nullptr, G1 = nullptr;

  static HWND Child(HWND Parent, int X, int Y, DWORD Extra) {
    return CreateWindowExA(0, ProbeClass(), "", WS_CHILD | Extra, X, Y, 40, 30, Parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  // With WS_POPUP the window passed as parent becomes the owner instead: the popup is top-level
  // yet counts as owned by it.
  static HWND Popup(HWND Owner, DWORD Extra) {
    return CreateWindowExA(0, ProbeClass(), "", WS_POPUP | Extra, 200, 200, 100, 50, Owner, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  static void SetUpTestSuite() {
    Form = CreateWindowExA(0, ProbeClass(), "form", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Leaves Form null on failure; SetUp then fails the tests with a message instead of letting
    // them run on null handles.
    if (!Form) return;
    C1 = Child(Form, 10, 10, WS_VISIBLE);
    C2 = Child(Form, 60, 10, 0);
    C3 = Child(Form, 110, 10, WS_VISIBLE | WS_DISABLED);
    G1 = Child(C1, 5, 5, WS_VISIBLE);
    ShowWindow(Form, SW_SHOWNORMAL);
    Pump();
  }
  static void TearDownTestSuite() {
    if (Form) DestroyWindow(Form);
    Form = nullptr;
    Pump();
  }
  void SetUp() override {
    ASSERT_NE(Form, nullptr) << "no window: error " << GetLastError();
    Received().clear();
  }
  // Returns the windows in the order of the visits. The lambda captures nothing, as it has to
  // convert to a plain function pointer, so the list and the stop window travel through the user
  // pointer.
  std::vector<HWND> Walk(HWND Parent, HWND Start, uint32_t Flags, HWND StopAt = nullptr) {
    struct Ctx {
      std::vector<HWND> Seen;
      HWND StopAt;
    } ctx{{}, StopAt};
    WalkChildWindows(
        Parent, Start,
        [](HWND W, void* U) {
          auto& c = *static_cast<Ctx*>(U);
          c.Seen.push_back(W);
          // False ends the walk. The window was recorded before the comparison, so stopping at C2
          // gives C1, C2; a null StopAt matches no window.
          return W != c.StopAt;
        },
        Flags, &ctx);
    return ctx.Seen;
  }
};

// The popup has an owner but no parent: TopLevelParent gives null for it while IsWindowOwnedBy
// accepts Form. A window counts as owned by itself.
TEST_F(Windows, ParentsAndOwners) {
  HWND popup = Popup(Form, 0);
  EXPECT_EQ(TopLevelParent(C1), Form);
  EXPECT_EQ(TopLevelParent(G1), Form);
  EXPECT_EQ(TopLevelParent(Form), nullptr);
  EXPECT_EQ(TopLevelParent(popup), nullptr);
  EXPECT_TRUE(IsWindowOwnedBy(G1, Form));
  EXPECT_TRUE(IsWindowOwnedBy(G1, C1));
  EXPECT_TRUE(IsWindowOwnedBy(G1, G1));
  EXPECT_TRUE(IsWindowOwnedBy(popup, Form));
  EXPECT_FALSE(IsWindowOwnedBy(Form, C1));
  EXPECT_FALSE(IsWindowOwnedBy(C2, C1));
  EXPECT_FALSE(IsWindowOwnedBy(C1, nullptr));
  DestroyWindow(popup);
}

TEST_F(Windows, WalkOrdersAndFilters) {
  using V = std::vector<HWND>;
  // Start is left out of the result and the walk goes on from there; with wwStartEnds it is the
  // end instead, and wwVisitEnd adds it to the result.
  const struct {
    const char* Name;
    HWND Start;
    uint32_t Flags;
    HWND StopAt;
    V Expected;
  } cases[] = {
      {"forward", nullptr, 0, nullptr, {C1, C2, C3}},
      {"backwards", nullptr, wwBackwards, nullptr, {C3, C2, C1}},
      {"parent first when backwards", nullptr, wwParent | wwBackwards, nullptr, {Form, C3, C2, C1}},
      {"parent last", nullptr, wwParent, nullptr, {C1, C2, C3, Form}},
      {"visible only", nullptr, wwVisible, nullptr, {C1, C3}},
      {"enabled only", nullptr, wwEnabled, nullptr, {C1, C2}},
      {"descending", nullptr, wwDescend, nullptr, {C1, G1, C2, C3}},
      {"descending, parent once", nullptr, wwDescend | wwParent, nullptr, {C1, G1, C2, C3, Form}},
      {"after the start", C1, 0, nullptr, {C2, C3}},
      {"before the start, backwards", C2, wwBackwards, nullptr, {C1}},
      {"start ends", C3, wwStartEnds, nullptr, {C1, C2}},
      {"start ends, visited", C3, wwStartEnds | wwVisitEnd, nullptr, {C1, C2, C3}},
      {"stopped by the callback", nullptr, wwParent, C2, {C1, C2}},
      {"start of another parent is ignored", G1, 0, nullptr, {C1, C2, C3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Walk(Form, c.Start, c.Flags, c.StopAt), c.Expected);
  }
  // A window without children: only the parent, when asked for.
  EXPECT_EQ(Walk(C2, nullptr, wwParent), V{C2});
  EXPECT_EQ(Walk(C2, nullptr, 0), V{});
}

TEST_F(Windows, MessagesToManyWindows) {
  // Sent, not posted, so the counts are complete when the call returns.
  BroadcastToChildren(Form, nullptr, WM_PROBE, 0, 0, wwParent | wwDescend);
  EXPECT_EQ(Received(), (std::map<HWND, int>{{Form, 1}, {C1, 1}, {G1, 1}, {C2, 1}, {C3, 1}}));

  Received().clear();
  BroadcastToChildren(Form, nullptr, WM_PROBE, 0, 0, wwPost | wwVisible);
  EXPECT_TRUE(Received().empty()); // posted, not yet delivered
  Pump();
  EXPECT_EQ(Received(), (std::map<HWND, int>{{C1, 1}, {C3, 1}}));

  // Every descendant of the root but the excluded one, the root last.
  Received().clear();
  BroadcastToWindows(Form, C3, WM_PROBE, 0, 0, wwParent, 0);
  EXPECT_EQ(Received(), (std::map<HWND, int>{{Form, 1}, {C1, 1}, {G1, 1}, {C2, 1}}));

  // The top-level windows of this thread.
  HWND popup = Popup(Form, 0), other = Popup(nullptr, 0);
  Received().clear();
  BroadcastToWindows(nullptr, popup, WM_PROBE, 0, 0, wwThread, 0);
  // The map's index operator adds a zero entry for a missing window; the absent ones are tested
  // with count, which adds nothing.
  EXPECT_EQ(Received()[Form], 1);
  EXPECT_EQ(Received()[other], 1);
  EXPECT_EQ(Received().count(popup), 0u);
  EXPECT_EQ(Received().count(C1), 0u);
  DestroyWindow(popup);
  DestroyWindow(other);
}

TEST_F(Windows, PlacementRectangles) {
  // The frame a style adds, against a real window of that style.
  SIZE frame;
  GetWindowFrameSize(WS_OVERLAPPEDWINDOW, 0, false, frame);
  RECT wr, cr;
  GetWindowRect(Form, &wr);
  GetClientRect(Form, &cr);
  // A client rectangle starts at 0,0, so its right and bottom are its width and height.
  EXPECT_EQ(frame.cx, (wr.right - wr.left) - cr.right);
  EXPECT_EQ(frame.cy, (wr.bottom - wr.top) - cr.bottom);

  // The child's rectangle in its parent's client area, and mapping back.
  RECT in;
  GetWindowRectIn(C3, Form, in);
  EXPECT_EQ(in.left, 110);
  EXPECT_EQ(in.top, 10);
  EXPECT_EQ(in.right, 150);
  EXPECT_EQ(in.bottom, 40);
  RECT screen;
  MapRectPoints(Form, nullptr, in, screen);
  RECT c3;
  GetWindowRect(C3, &c3);
  EXPECT_TRUE(EqualRect(&screen, &c3));

  // The restored rectangle stays while the window is maximised.
  RECT normal;
  ASSERT_TRUE(GetNormalWindowRect(Form, normal));
  ShowWindow(Form, SW_MAXIMIZE);
  Pump();
  ASSERT_TRUE(IsZoomed(Form));
  RECT maxed, still;
  GetWindowRect(Form, &maxed);
  EXPECT_FALSE(EqualRect(&maxed, &normal));
  ASSERT_TRUE(GetNormalWindowRect(Form, still));
  EXPECT_TRUE(EqualRect(&still, &normal));
  EXPECT_EQ(normal.right - normal.left, 300);
  EXPECT_EQ(normal.bottom - normal.top, 200);
  EXPECT_FALSE(GetNormalWindowRect(nullptr, still));
  ShowWindow(Form, SW_RESTORE);
  Pump();
}

TEST_F(Windows, TopMostBand) {
  auto topmost = [&] { return (GetWindowLongPtrA(Form, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  RECT before;
  GetWindowRect(Form, &before);
  SetWindowTopMost(Form, true);
  EXPECT_TRUE(topmost());
  SetWindowTopMost(Form, false);
  EXPECT_FALSE(topmost());
  RECT after;
  GetWindowRect(Form, &after);
  EXPECT_TRUE(EqualRect(&before, &after)); // neither moved nor sized
  SetWindowTopMost(nullptr, true);         // nothing for no window

  // Z-order among siblings: C1 to the bottom and back.
  SetWindowZOrder(C1, HWND_BOTTOM);
  // GW_CHILD gives the child at the top of the Z-order: C2 once C1 has gone to the bottom.
  EXPECT_EQ(GetWindow(Form, GW_CHILD), C2);
  EXPECT_EQ(GetWindow(C2, GW_HWNDLAST), C1);
  SetWindowZOrder(C1, HWND_TOP);
  EXPECT_EQ(GetWindow(Form, GW_CHILD), C1);
}

TEST_F(Windows, OffsetRegion) {
  HWND w = Popup(nullptr, 0);
  ASSERT_NE(w, nullptr);
  HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  // The popup is 100 x 50, so an offset of 4,4 leaves 96 x 46 for the body and the same size for
  // the shadow. Without flags the region joins both and leaves two corners out; with flag 1 points
  // that lie in the shadow alone are outside. Right and bottom edges are exclusive: 95,45 is the
  // body's last pixel.
  const struct {
    int32_t DX, DY;
    uint32_t Flags;
    RECT Body, Shadow;
    POINT In[2], Out[2];
  } cases[] = {
      {4, 4, 0, {0, 0, 96, 46}, {4, 4, 100, 50}, {{0, 0}, {99, 49}}, {{98, 1}, {1, 48}}},
      {4, 4, 1, {0, 0, 96, 46}, {4, 4, 100, 50}, {{0, 0}, {95, 45}}, {{99, 49}, {97, 47}}},
      {-4, 4, 0, {4, 0, 100, 46}, {0, 4, 96, 50}, {{99, 0}, {0, 49}}, {{1, 1}, {98, 48}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.DX * 10 + int(c.Flags));
    RECT shadow, body;
    SetOffsetWindowRegion(w, c.DX, c.DY, c.Flags, shadow, body, grey);
    EXPECT_TRUE(EqualRect(&body, &c.Body));
    EXPECT_TRUE(EqualRect(&shadow, &c.Shadow));
    // GetWindowRgn copies into an existing region, so an empty one is made first; the copy belongs
    // to the test and is deleted below.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(w, rgn), ERROR);
    for (const POINT& p : c.In) EXPECT_TRUE(PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    for (const POINT& p : c.Out) EXPECT_FALSE(PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    DeleteObject(rgn);
  }
  DestroyWindow(w);
}

TEST_F(Windows, InvalidatesEveryChild) {
  UpdateWindow(Form);
  // Clears the pending update areas first, so that what GetUpdateRect finds afterwards comes from
  // the call under test. The hidden C2 is left out.
  for (HWND h : {Form, C1, G1, C3}) ValidateRect(h, nullptr);
  InvalidateChildWindows(Form, nullptr, wwParent);
  for (HWND h : {Form, C1, G1, C3}) EXPECT_TRUE(GetUpdateRect(h, nullptr, FALSE)) << h;
}

} // namespace
