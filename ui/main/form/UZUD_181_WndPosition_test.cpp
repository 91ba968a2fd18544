// Window placements against the registry of the test's own Wine prefix:
// stored and read back, a second instance, and values that are no
// placement.
#include <gtest/gtest.h>

#include <cstring>

#include "project/utils/UZUD_181_Const.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Goes into the access mask of the raw helpers, so that they open the same registry view as
// ReadPlacementRect.
constexpr REGSAM View32 = KEY_WOW64_32KEY;

// Removes the placements with the key above them. The result is not looked at, since a key that is
// already missing serves as well.
void ClearBuilderKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
}

// Goes straight to the registry, so that a test can store sizes and types that SaveFormPosition
// would not write. A failed ASSERT_EQ leaves only this helper; the test that called it runs on.
void WriteRaw(const char* Name, const void* Data, DWORD Size, DWORD Type = REG_BINARY) {
  HKEY K = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, RegKeyZUDWindows, 0, nullptr, 0,
                            KEY_SET_VALUE | View32, nullptr, &K, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(K, Name, 0, Type, static_cast<const BYTE*>(Data), Size);
  RegCloseKey(K);
}

// The value's bytes; empty when it is missing.
std::string ReadRaw(const char* Name) {
  HKEY K = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, RegKeyZUDWindows, 0, KEY_QUERY_VALUE | View32, &K) !=
      ERROR_SUCCESS)
    return {};
  // Longer than any value used here, the longest being 20 bytes. A value that did not fit would
  // come back as an empty string, like a missing one.
  char Buf[64];
  DWORD Size = sizeof Buf;
  const LONG R = RegQueryValueExA(K, Name, nullptr, nullptr, reinterpret_cast<BYTE*>(Buf), &Size);
  RegCloseKey(K);
  return R == ERROR_SUCCESS ? std::string(Buf, Size) : std::string();
}

RECT RectOf(const std::string& Bytes) {
  RECT R{};
  int32_t V[4] = {};
  // Bytes of any other length leave V at zero, so a missing value shows up as the rectangle (0, 0,
  // 0, 0).
  if (Bytes.size() == 16) std::memcpy(V, Bytes.data(), 16);
  R = {V[0], V[1], V[2], V[3]};
  return R;
}

RECT WorkArea() {
  RECT W{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &W, 0);
  return W;
}

// Gives each test an empty key, a fresh anchor and forms that are freed at the end. The Done call
// in TearDown balances the Init call in SetUp; without it the count would stay above 0 and an
// anchor moved by one test would carry over into the next.
class PlacementTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ClearBuilderKey();
    InitUZUD_181_WndPosition();
    // One test sets this flag, and a failure there must not keep later tests from storing.
    OtherInstanceRunning = 0;
  }
  void TearDown() override {
    for (TForm* F : Forms) FreeComponent(F);
    Pump();
    DoneUZUD_181_WndPosition();
    ClearBuilderKey();
  }
  // A main form as designed: 1024 x 720, with a menu.
  TForm* NewForm(const char* Name) {
    auto* F = new TForm(Application);
    F->Name = Name;
    F->SetBounds(100, 80, 1024, 720);
    Forms.push_back(F);
    return F;
  }
  std::vector<TForm*> Forms;
  TWatchdog Dog;
};

TEST_F(PlacementTest, FirstStartShowsTheDesignedSizeAtTheWorkAreaCorner) {
  TForm* F = NewForm("FormMain");
  // Worked out from this form's own styles. The two asserts after it show that a frame was added
  // and that the result is far below the designed 720, so the height check further down can tell
  // the two apart.
  MinimalMainHeight = WindowHeightForClient(F, 28);
  ASSERT_GT(MinimalMainHeight, 28);
  ASSERT_LT(MinimalMainHeight, 120);
  RestoreMainFormPosition(F);
  const RECT W = WorkArea();
  EXPECT_EQ(F->Left(), W.left);
  EXPECT_EQ(F->Top(), W.top);
  EXPECT_EQ(F->Width(), 1024);
  EXPECT_EQ(F->Height(), 720) << "not shrunk to its caption and menu";
  EXPECT_EQ(F->WindowState(), wsNormal);
}

TEST_F(PlacementTest, MaximisedFormStoresItsRestoredBoundsAndComesBackMaximised) {
  TForm* F = NewForm("Form Main"); // a blank in the name
  F->SetBounds(60, 50, 800, 600);
  F->Show();
  Pump();
  // Taken before maximising, because afterwards BoundsRect need not be the normal rectangle that
  // should be stored.
  const RECT Normal = F->BoundsRect();
  F->SetWindowState(wsMaximized);
  Pump();
  ASSERT_EQ(F->WindowState(), wsMaximized);
  SaveFormPosition(F);
  const RECT Stored = RectOf(ReadRaw("RECT_Form_Main"));
  EXPECT_EQ(Stored.left, Normal.left);
  EXPECT_EQ(Stored.top, Normal.top);
  EXPECT_EQ(Stored.right, Normal.right);
  EXPECT_EQ(Stored.bottom, Normal.bottom);
  // Four bytes, lowest first: 2 is the number that ReadState turns into wsMaximized. The length is
  // given because the string would otherwise end at its first zero byte.
  EXPECT_EQ(ReadRaw("STATE_Form_Main"), std::string("\2\0\0\0", 4));
  EXPECT_EQ(ReadRaw("VISIBLE_Form_Main"), std::string("\1\0\0\0", 4));

  // The next start: those bounds, then maximised.
  TForm* G = NewForm("Form Main");
  MinimalMainHeight = WindowHeightForClient(G, 28);
  RestoreMainFormPosition(G);
  EXPECT_EQ(G->WindowState(), wsMaximized);
  // The state is first checked on the form object; showing the form lets IsZoomed check the real
  // window as well.
  G->Show();
  Pump();
  EXPECT_TRUE(IsZoomed(G->WindowHandle()));
  const RECT Back = G->RestoredBounds();
  EXPECT_EQ(Back.left, Normal.left);
  EXPECT_EQ(Back.top, Normal.top);
  EXPECT_EQ(Back.right - Back.left, Normal.right - Normal.left);
  EXPECT_EQ(Back.bottom - Back.top, Normal.bottom - Normal.top);
}

TEST_F(PlacementTest, StoredValuesThatAreNoPlacementAreIgnoredOrMovedOnScreen) {
  const RECT W = WorkArea();
  struct TCase {
    const char* Name;
    std::string Bytes;
    DWORD State;
    RECT Want; // left, top, width, height
  };
  // Lays the numbers out as the registry would hold them, four bytes each, so three give the
  // 12-byte case and five the 20-byte case.
  auto Bytes = [](std::initializer_list<int32_t> V) {
    return std::string(reinterpret_cast<const char*>(V.begin()), V.size() * 4);
  };
  // The first three are refused, so the designed 1024 x 720 goes to the corner; "no size" has
  // width 0 and height -100. The two off-screen ones keep their size and move to the nearest edge:
  // 5000 to 5400 is 400 wide, so its left becomes W.right - 400. State 7 must not spoil a good
  // rectangle.
  const TCase Cases[] = {
      {"12 bytes", Bytes({10, 10, 500}), 0, {W.left, W.top, 1024, 720}},
      {"20 bytes", Bytes({10, 10, 500, 400, 7}), 0, {W.left, W.top, 1024, 720}},
      {"no size", Bytes({300, 300, 300, 200}), 0, {W.left, W.top, 1024, 720}},
      {"a good one", Bytes({30, 40, 630, 540}), 0, {30, 40, 600, 500}},
      {"off the screen",
       Bytes({5000, 6000, 5400, 6300}),
       0,
       {W.right - 400, W.bottom - 300, 400, 300}},
      {"far left and up", Bytes({-3000, -2000, -2500, -1500}), 0, {W.left, W.top, 500, 500}},
      {"an unknown state is normal", Bytes({30, 40, 630, 540}), 7, {30, 40, 600, 500}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Nothing of the case before may remain, or a refused value could pass for one that was read.
    ClearBuilderKey();
    WriteRaw("RECT_FormMain", C.Bytes.data(), static_cast<DWORD>(C.Bytes.size()));
    WriteRaw("STATE_FormMain", &C.State, 4, REG_DWORD);
    // A new form each time, since the refused cases expect the designed size and not the bounds
    // set by an earlier case.
    TForm* F = NewForm("FormMain");
    MinimalMainHeight = WindowHeightForClient(F, 28);
    RestoreMainFormPosition(F);
    EXPECT_EQ(F->Left(), C.Want.left);
    EXPECT_EQ(F->Top(), C.Want.top);
    EXPECT_EQ(F->Width(), C.Want.right);
    EXPECT_EQ(F->Height(), C.Want.bottom);
    EXPECT_EQ(F->WindowState(), wsNormal);
  }
}

TEST_F(PlacementTest, WithoutValuesTheIntroStaysHiddenAtTheAnchor) {
  TForm* Intro = NewForm("FormIntro");
  Intro->SetBounds(0, 0, 300, 200);
  // A copy, because RestoreFormPlacement moves the global anchor.
  const RECT Anchor = DefaultPlacementAnchor;
  RestoreFormPlacement(Intro, false);
  EXPECT_FALSE(Intro->Visible());
  EXPECT_GE(Intro->Left(), Anchor.left);
  EXPECT_GE(Intro->Top(), Anchor.top);
  EXPECT_LE(Intro->Left() + 300, PlacementScreenRect.right);
  EXPECT_EQ(Intro->Width(), 300);
  // The sum changes if either coordinate grows, and the client corner lies right of and below the
  // window's corner, so the two changes cannot cancel out.
  EXPECT_NE(DefaultPlacementAnchor.left + DefaultPlacementAnchor.top, Anchor.left + Anchor.top)
      << "each default placement moves the anchor";
  // To where its client area lies, worked out without making its window.
  EXPECT_FALSE(Intro->HandleAllocated());
  // Asked only after the handle check, so that the check speaks of RestoreFormPlacement alone.
  const POINT Client = Intro->ClientToScreen({0, 0});
  EXPECT_EQ(DefaultPlacementAnchor.left, Client.x);
  EXPECT_EQ(DefaultPlacementAnchor.top, Client.y);
  // Stored visible: shown.
  const DWORD One = 1;
  // The default passed next is false, so a visible form can only come from this stored 1.
  WriteRaw("VISIBLE_FormIntro", &One, 4, REG_DWORD);
  RestoreFormVisibility(Intro, false);
  EXPECT_TRUE(Intro->Visible());
}

TEST_F(PlacementTest, OnlyTheFirstInstanceStoresPlacements) {
  TForm* Main = NewForm("FormMain");
  TForm* Intro = NewForm("FormIntro");
  Main->Show();
  Pump();
  // Left is 1 where the form stands at 100, so an overwritten value would be noticed.
  const int32_t Old[4] = {1, 2, 303, 404};
  WriteRaw("RECT_FormMain", Old, 16);
  OtherInstanceRunning = 1;
  StoreWindowPlacements(Main, Intro);
  EXPECT_EQ(ReadRaw("RECT_FormMain"), std::string(reinterpret_cast<const char*>(Old), 16));
  // No state and no intro rectangle either: the flag stops the whole store, not just the replacing
  // of values that exist.
  EXPECT_EQ(ReadRaw("STATE_FormMain"), "");
  EXPECT_EQ(ReadRaw("RECT_FormIntro"), "");
  OtherInstanceRunning = 0;
  StoreWindowPlacements(Main, Intro);
  EXPECT_EQ(RectOf(ReadRaw("RECT_FormMain")).left, Main->Left());
  // Four zero bytes mean stored as hidden; a value that was never written would read as an empty
  // string.
  EXPECT_EQ(ReadRaw("VISIBLE_FormIntro"), std::string("\0\0\0\0", 4));
}

TEST_F(PlacementTest, SizeLimits) {
  MINMAXINFO Info{};
  // The limits come from the screen rectangle copied in SetUp, while the checks ask the system
  // again, so both must describe the same screen mode.
  FillMainMinMaxInfo(Info);
  EXPECT_EQ(Info.ptMaxSize.x, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(Info.ptMaxSize.y, GetSystemMetrics(SM_CYSCREEN));
}

} // namespace
