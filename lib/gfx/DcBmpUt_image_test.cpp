// Multi-frame images: the frame list, drawing through the double buffer,
// animation on the worker thread, and freeing an image while it plays.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "gfx/DcBmpUt_testutil.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"

using namespace bmptest;
using Clock = std::chrono::steady_clock;

namespace {

// Checks images through their public calls and, where the result is visible, by reading pixels
// back from a 32-bit canvas and comparing them with colours computed by the fixture helpers. The
// helpers set up the two sides of an animation: a window whose procedure collects repaint messages
// on the test thread, and a callback that logs what the worker thread reports. Data from the
// worker is read under a lock or after the message has been pumped, so tests wait by polling with
// a deadline. Objects handed to a worker as user data must outlive it, and for that reason an
// image is freed before its trace or window goes out of scope.
constexpr uint32_t White = 0xFFFFFF, Grey = 0x808080;

int64_t MsSince(Clock::time_point T) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - T).count();
}

// The file's bytes live in a local vector that ends with this function, so by then the loader must
// have rendered each frame or copied its source. The load result is not checked here: a failed
// load shows up as an image without frames. Index -1 appends.
TBmpImage* LoadFixture(const char* File, uint32_t Options = 0) {
  TBmpImage* I = CreateBmpImage(nullptr, nullptr);
  const std::vector<uint8_t> D = Fixture(File);
  LoadBmpImageFromMemory(D.data(), static_cast<int32_t>(D.size()), Options, 0, clNone, 0, I, -1,
                         BmpPresets[4]);
  return I;
}

struct TCanvas {
  TMemBitmap B;
  int W, H;
  TCanvas(int Width, int Height, uint32_t Fill) : W(Width), H(Height) {
    CreateMemBitmap(nullptr, W, H, 32, nullptr, 0, B, BmpPresets[1]);
    // A known fill makes untouched pixels recognisable, so a test can tell "not drawn" from "drawn
    // wrongly".
    FillRectColor(B.DC, RECT{0, 0, W, H}, Fill);
  }
  ~TCanvas() { FreeMemBitmap(B); }
  std::vector<uint32_t> Pixels() const { return ReadDCPixels(B.DC); }
};

// What the animation in img_anim.gif shows after its step K (0, 1, 2).
uint32_t AnimShown(int K, int X, int Y) {
  // Frame 1 covers 8 x 6 pixels at (4, 2), and just its checkerboard squares with an even
  // coordinate sum are opaque. Pixel (4, 2) has sum 0 and shows frame 1; pixel (5, 2) has sum 1
  // and falls through to frame 0 below.
  if (K == 1 && X >= 4 && X < 12 && Y >= 2 && Y < 8 && (X - 4 + Y - 2) % 2 == 0)
    return AnimColour(1, X - 4, Y - 2);
  // Step 2 shows frame 2 over the whole area, with nothing left of the two frames before it.
  return AnimColour(K == 2 ? 2 : 0, X, Y);
}

// A window on the test thread that collects the image's repaint requests.
struct TOwnerWindow {
  HWND Window = nullptr;
  // The list is static because the window procedure has no pointer to the object. It is therefore
  // shared by successive owner windows, and the constructor has to empty it.
  static std::vector<LPARAM>& Requests() {
    static std::vector<LPARAM> R;
    return R;
  }
  static LRESULT CALLBACK Proc(HWND W, UINT M, WPARAM WP, LPARAM LP) {
    if (M == BmpImageRepaintMessage()) {
      // LPARAM carries the image's address when BmpImageRepaintProc sends the request, which lets
      // a test check which image asked.
      Requests().push_back(LP);
      return 0;
    }
    return DefWindowProcA(W, M, WP, LP);
  }
  TOwnerWindow() {
    WNDCLASSA C = {};
    C.lpfnWndProc = Proc;
    C.hInstance = GetModuleHandleA(nullptr);
    C.lpszClassName = "BmpImageTestOwner";
    // A second owner window in the same process finds the class already registered. That failure
    // is ignored, since the existing class has the same procedure and the window can be created
    // from it.
    RegisterClassA(&C);
    Window = CreateWindowExA(0, "BmpImageTestOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             C.hInstance, nullptr);
    Requests().clear();
  }
  ~TOwnerWindow() {
    // A test that destroys the window itself sets Window to null, so that it is not destroyed a
    // second time here.
    if (Window) DestroyWindow(Window);
  }
  // Pumps messages until Count repaint requests have come, at most Ms.
  bool WaitRequests(size_t Count, int Ms) {
    // Count is the total since the window was made, not the number of new requests: a test at step
    // 2 waits for 3. Messages must be pumped on the thread that created the window, so this has to
    // run on the test thread.
    const auto T0 = Clock::now();
    while (Requests().size() < Count && MsSince(T0) < Ms) {
      MSG M;
      while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&M);
      // Sleeps until a message arrives, but at most 10 ms, so that the deadline is looked at again
      // even when no message comes.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return Requests().size() >= Count;
  }
};

// An animation callback that records what the worker reports.
struct TTrace {
  // Guards Events and Times, which the worker appends to while the test thread reads them.
  std::mutex Lock;
  std::vector<std::pair<uint32_t, int32_t>> Events; // code, frame
  // Runs parallel to Events: entry K is the time of event K in milliseconds since T0. Both must be
  // appended under the same lock.
  std::vector<int64_t> Times;
  Clock::time_point T0 = Clock::now();
  static bool Proc(uint32_t Code, TBmpImage* I, void* User) {
    TTrace& T = *static_cast<TTrace*>(User);
    std::lock_guard<std::mutex> G(T.Lock);
    // The frame index is read inside the callback, while the worker is still at the event it
    // reports. Read later from the test thread, it could already belong to another frame.
    T.Events.push_back({Code, I->CurrentIndex.load()});
    T.Times.push_back(MsSince(T.T0));
    return true;
  }
  std::vector<int32_t> Shown() {
    std::lock_guard<std::mutex> G(Lock);
    std::vector<int32_t> S;
    for (auto& E : Events)
      if (E.first == 1) S.push_back(E.second);
    return S;
  }
  size_t Count() {
    std::lock_guard<std::mutex> G(Lock);
    return Events.size();
  }
};

// Asks Done once more after the deadline, so a condition met during the last sleep still counts.
// It pumps no messages, so a wait for repaint requests needs TOwnerWindow::WaitRequests instead.
bool WaitFor(const std::function<bool()>& Done, int Ms) {
  const auto T0 = Clock::now();
  while (!Done() && MsSince(T0) < Ms) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return Done();
}

} // namespace

TEST(BmpImage, NullFreedAndForeignHandlesAreIgnored) {
  TBmpImage* Freed = CreateBmpImage(nullptr, nullptr);
  FreeBmpImage(Freed);
  // A block with the size and alignment of an image, filled with zeros after its first four bytes,
  // that CreateBmpImage never returned. It is static so that its address stays valid for the whole
  // loop.
  alignas(TBmpImage) static uint8_t Foreign[sizeof(TBmpImage)] = {'T', 'I', '_', 'S'};
  HDC Screen = GetDC(nullptr);
  for (TBmpImage* I :
       {static_cast<TBmpImage*>(nullptr), Freed, reinterpret_cast<TBmpImage*>(Foreign)}) {
    EXPECT_FALSE(IsBmpImage(I));
    EXPECT_EQ(BmpImageFrameCount(I), 0);
    EXPECT_EQ(BmpImageFrame(I, 0), nullptr);
    EXPECT_EQ(BmpImageWidth(I), 0);
    EXPECT_EQ(BmpImageBackColour(I), clNone);
    EXPECT_EQ(InsertBmpImageFrames(I, 0, 1), -1);
    EXPECT_FALSE(DeleteBmpImageFrame(I, 0));
    EXPECT_FALSE(IsBmpImageIdle(I));
    EXPECT_EQ(AnimateBmpImage(I, BmpImageRepaintProc, nullptr, 0, false), nullptr);
    EXPECT_FALSE(DrawBmpImage(I, Screen, nullptr, false));
    // The handle is checked before the data is examined, so the result is -1 for the bad image,
    // whatever the two bytes hold.
    EXPECT_EQ(LoadBmpImageFromMemory("BM", 2, 0, 0, clNone, 0, I, -1, BmpPresets[4]), -1);
    // Starts with non-zero sides, so the check below proves that the call emptied the rectangle
    // rather than left it alone.
    RECT R = {1, 2, 3, 4};
    GetBmpImageRect(I, R);
    EXPECT_TRUE(IsRectZero(R));
    // For the freed handle this is a second free, and the stop after it also gets a dead handle.
    // Both must return without touching the memory.
    FreeBmpImage(I);
    StopBmpImage(I);
  }
  ReleaseDC(nullptr, Screen);
}

TEST(BmpImage, FrameListAndBounds) {
  TBmpImage* I = CreateBmpImage(nullptr, nullptr);
  // Taken after the image was created, so it includes it; the test ends by expecting one fewer.
  const int32_t Live = BmpImageCount();
  // Index 5 lies beyond the empty list, so the two frames go to the end and the call returns the
  // index of the first, 0.
  EXPECT_EQ(InsertBmpImageFrames(I, 5, 2), 0) << "out of range appends";
  // The index goes in by reference and comes back as the place the frame really got. Here 1 is
  // valid and stays 1, between the two frames already there.
  int32_t At = 1;
  TBmpFrame* F = AddBmpImageFrame(I, At);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(At, 1);
  EXPECT_EQ(BmpImageFrameCount(I), 3);
  // Frames of 10 x 10 at (0, 0), (5, 5) and (30, 0).
  const POINT Pos[] = {{0, 0}, {5, 5}, {30, 0}};
  for (int K = 0; K < 3; ++K) {
    TBmpFrame* G = BmpImageFrame(I, K);
    // The bounds are the union of the frame rectangles: the right edge is 30 + 10 = 40 from the
    // third frame, the bottom 5 + 10 = 15 from the second.
    CreateScreenBitmap(10, 10, G->Colour);
    G->X = Pos[K].x, G->Y = Pos[K].y, G->Delay = 10;
  }
  SetBmpImageMode(I, 0);
  RECT R;
  GetBmpImageRect(I, R);
  EXPECT_EQ(R.right, 40);
  EXPECT_EQ(R.bottom, 15);
  EXPECT_TRUE(I->Flags & bmiNeedsBackground) << "frames outside the first one's rectangle";
  EXPECT_TRUE(I->Flags & bmiTransparent) << "no background colour";
  EXPECT_TRUE(I->Flags & bmiNeedsMask);
  // Writing the field directly does not update the flags, so the bounds must be recalculated
  // before they are read again.
  I->BackColour = 0x00FF00;
  RecalcBmpImageBounds(I);
  EXPECT_FALSE(I->Flags & bmiTransparent);
  EXPECT_FALSE(I->Flags & bmiNeedsMask);

  int32_t Visited = 0;
  ForEachBmpImageFrame(
      I,
      [](TBmpImage*, TBmpFrame*, int32_t N, void* D) {
        ++*static_cast<int32_t*>(D);
        // Returns true for frame 0 and false for frame 1, so the third frame is not visited and
        // the count ends at 2.
        return N < 1;
      },
      &Visited);
  EXPECT_EQ(Visited, 2) << "the walk stops when the procedure says so";

  TBmpFrame Taken;
  // Taking a frame hands its bitmaps to the caller, who must free them with FreeBmpFrame. Deleting
  // a frame gives nothing back.
  ASSERT_TRUE(TakeBmpImageFrame(I, 2, Taken));
  EXPECT_EQ(Taken.X, 30);
  EXPECT_NE(Taken.Colour.Bitmap, nullptr) << "the frame leaves with its bitmaps";
  FreeBmpFrame(Taken);
  GetBmpImageRect(I, R);
  // Without the frame at x = 30 the widest reach is 5 + 10 = 15, so the bounds shrink when a frame
  // leaves.
  EXPECT_EQ(R.right, 15);
  EXPECT_TRUE(DeleteBmpImageFrame(I, 0));
  // One frame is left after the deletion above, so index 1 is already out of range.
  EXPECT_FALSE(DeleteBmpImageFrame(I, 1));
  EXPECT_TRUE(TakeFirstBmpImageFrame(I, Taken)) << "the last frame leaves the image empty";
  EXPECT_EQ(BmpImageFrameCount(I), 0);
  FreeBmpFrame(Taken);
  FreeBmpImage(I);
  EXPECT_EQ(BmpImageCount(), Live - 1);
}

TEST(BmpImage, DisplayRectMovesThePlacementAndTellsTheOwnerOnce) {
  int32_t Changes = 0;
  TBmpImage* I = CreateBmpImage([](TBmpImage*, void* U) { ++*static_cast<int32_t*>(U); }, &Changes);
  int32_t At = -1;
  TBmpFrame* F = InsertBmpImageFrame(I, At);
  ASSERT_NE(F, nullptr);
  CreateScreenBitmap(10, 8, F->Colour);
  // A 10 x 8 frame at (2, 1) ends at (12, 9). The image's own size is measured from the origin,
  // hence 12 x 9 and not 10 x 8.
  F->X = 2, F->Y = 1;
  FinishBmpImageLoad(I);
  RECT R;
  GetBmpImageFramesRect(I, R);
  EXPECT_TRUE(SameRect(R, RECT{2, 1, 12, 9}));
  EXPECT_EQ(GetBmpImageCurrentFrame(I), -1) << "no worker shows a frame";

  // The empty rectangle gives a position only: the drawn area becomes 5 + 12 = 17 by 6 + 9 = 15,
  // and the display bitmap keeps the width 12.
  SetBmpImageDisplayRect(I, RECT{5, 6, 5, 6}); // size 0: the image's own
  GetBmpImageDrawnRect(I, R);
  EXPECT_TRUE(SameRect(R, RECT{5, 6, 17, 15}));
  EXPECT_EQ(I->Display.Info.bmWidth, 12);
  // Loading may already have notified the owner, so the count up to here is only bounded from
  // below. From this point each change must add exactly one call and a repeated rectangle none.
  const int32_t After = Changes;
  EXPECT_GE(After, 1);
  SetBmpImageDisplayRect(I, RECT{5, 6, 5, 6});
  EXPECT_EQ(Changes, After) << "the same rectangle changes nothing";
  SetBmpImageDisplayRect(I, RECT{0, 0, 30, 20});
  GetBmpImageDrawnRect(I, R);
  EXPECT_TRUE(SameRect(R, RECT{0, 0, 30, 20}));
  EXPECT_EQ(I->Display.Info.bmWidth, 30);
  EXPECT_EQ(Changes, After + 1);
  FreeBmpImage(I);
  GetBmpImageDrawnRect(I, R);
  EXPECT_TRUE(SameRect(R, RECT{})) << "a freed image gives an empty rectangle";
}

TEST(BmpImage, DrawingStillImages) {
  TBmpImage* I = LoadFixture("img_b24.bmp");
  // The picture is 13 x 7, so at (3, 2) it covers x 3 to 15 and y 2 to 8. The pixels around it
  // must keep the grey of the canvas.
  I->X = 3, I->Y = 2;
  {
    TCanvas C(20, 12, Grey);
    ASSERT_TRUE(DrawBmpImage(I, C.B.DC, nullptr, false)) << "composes frame 0 itself";
    const std::vector<uint32_t> P = C.Pixels();
    int Bad = 0;
    for (int Y = 0; Y < 12; ++Y)
      for (int X = 0; X < 20; ++X) {
        const bool In = X >= 3 && X < 16 && Y >= 2 && Y < 9;
        Bad += P[static_cast<size_t>(Y) * 20 + X] != (In ? Pat16(X - 3, Y - 2) : Grey);
      }
    EXPECT_EQ(Bad, 0);
  }
  {
    TCanvas C(20, 12, Grey); // only what the clip covers
    // Pixel (6, 4) lies inside the clip and shows source pixel (3, 2). Pixel (9, 4) is right of
    // the clip and (6, 2) above it, though both lie inside the picture.
    const RECT Clip = {5, 3, 8, 20};
    ASSERT_TRUE(DrawBmpImage(I, C.B.DC, &Clip, false));
    const std::vector<uint32_t> P = C.Pixels();
    EXPECT_EQ(P[4 * 20 + 6], Pat16(3, 2));
    EXPECT_EQ(P[4 * 20 + 9], Grey);
    EXPECT_EQ(P[2 * 20 + 6], Grey);
  }
  {
    TCanvas C(40, 12, Grey); // tiled across a wider placement
    I->Tile = true;
    // A width of 30 holds two full tiles of 13 and 4 columns of a third. Column 16 starts the
    // second tile, since (16 - 3) % 13 = 0, and column 34 is beyond the placement.
    I->Width = 30;
    ASSERT_TRUE(DrawBmpImage(I, C.B.DC, nullptr, false));
    const std::vector<uint32_t> P = C.Pixels();
    int Bad = 0;
    for (int Y = 2; Y < 9; ++Y)
      for (int X = 3; X < 33; ++X)
        Bad += P[static_cast<size_t>(Y) * 40 + X] != Pat16((X - 3) % 13, Y - 2);
    EXPECT_EQ(Bad, 0);
    EXPECT_EQ(P[5 * 40 + 34], Grey);
  }
  {
    TCanvas C(40, 20, Grey); // stretched to twice its size
    I->Tile = false;
    // Twice 13 x 7, so source pixel (0, 0) covers canvas pixels (3, 2) to (4, 3). Up to 35 of the
    // 364 pixels may differ strongly, but none outside the placement may change.
    I->Width = 26;
    I->Height = 14;
    ASSERT_TRUE(DrawBmpImage(I, C.B.DC, nullptr, false));
    const std::vector<uint32_t> P = C.Pixels();
    int Far = 0, Outside = 0;
    for (int Y = 0; Y < 20; ++Y)
      for (int X = 0; X < 40; ++X) {
        const bool In = X >= 3 && X < 29 && Y >= 2 && Y < 16;
        const uint32_t Got = P[static_cast<size_t>(Y) * 40 + X];
        if (!In) Outside += Got != Grey;
        // Halftone stretching may blend at the edges of the source pixels.
        if (In) Far += ChannelDiff(Got, Pat16((X - 3) / 2, (Y - 2) / 2)) > 128;
      }
    EXPECT_EQ(Outside, 0);
    EXPECT_LT(Far, 26 * 14 / 10);
  }
  FreeBmpImage(I);

  // A transparent picture over the background captured from the window.
  TBmpImage* Icon = CreateBmpImage(nullptr, nullptr);
  // This loader is called directly to pick one image of several, starting at 0 with a count of 1.
  const std::vector<uint8_t> Ico = Fixture("img_multi.ico");
  ASSERT_EQ(LoadIconImages(Ico.data(), static_cast<int32_t>(Ico.size()), 0, 1, BmpPresets[4], -1,
                           Icon, 0, 0),
            MakeFrameRange(0, 1)); // the 16-pixel image
  // LoadIconImages leaves the image's bounds alone; LoadBmpImageFromMemory would have recalculated
  // them. Without this call the image would be drawn with stale bounds.
  RecalcBmpImageBounds(Icon);
  TCanvas C(16, 16, 0xFF0000);
  // The background has to be captured before the draw, because the clear pixels of the icon are
  // filled from this copy when the picture is composed.
  CaptureBmpImageBackground(Icon, C.B.DC, RECT{0, 0, 16, 16});
  ASSERT_TRUE(DrawBmpImage(Icon, C.B.DC, nullptr, false));
  const std::vector<uint32_t> P = C.Pixels();
  int Bad = 0;
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X)
      Bad += P[static_cast<size_t>(Y) * 16 + X] !=
             (IconClear(X, Y) ? 0xFF0000u : IconColour(16, X, Y));
  EXPECT_EQ(Bad, 0);
  FreeBmpImage(Icon);
}

TEST(BmpImage, WorkerPlaysFramesInOrderForTheirDelays) {
  // The lower time limits follow from delays of 30, 40 and 50 ms, 120 per round. The last frame's
  // own delay falls after the last show, so two rounds take at least 240 - 50 = 190 ms, and three
  // rounds at doubled delays 720 - 100 = 620 ms. The upper limits are wide to allow for a busy
  // machine.
  const struct {
    const char* Name;
    int32_t LoopCount, Speed;
    int32_t StopAt; // frame whose delay becomes -1, or -1
    std::vector<int32_t> Shown;
    int64_t MinMs, MaxMs; // from the first show to the last
  } Cases[] = {
      {"once", 1, 0, -1, {0, 1, 2}, 30 + 40, 2000},
      {"twice", 2, 0, -1, {0, 1, 2, 0, 1, 2}, 2 * 120 - 50, 3000},
      {"twice, four times as fast", 2, 4, -1, {0, 1, 2, 0, 1, 2}, 0, 200 + 2000},
      {"three times, doubled delays", 3, -2, -1, {0, 1, 2, 0, 1, 2, 0, 1, 2}, 2 * 360 - 100, 5000},
      {"stops at a frame without delay", 0, 0, 1, {0, 1}, 30, 2000},
  };
  for (const auto& C : Cases) {
    TBmpImage* I = LoadFixture("img_anim.gif");
    I->LoopCount = C.LoopCount;
    I->Speed = C.Speed;
    // The delay is changed before the worker starts, as the worker reads the frames from then on.
    // With loop count 0 the animation would go on forever if this frame did not stop it.
    if (C.StopAt >= 0) BmpImageFrame(I, C.StopAt)->Delay = -1;
    TTrace T;
    ASSERT_NE(StartBmpImageThread(I, TTrace::Proc, &T, true, false), nullptr);
    EXPECT_FALSE(IsBmpImageIdle(I));
    EXPECT_FALSE(DeleteBmpImageFrame(I, 0)) << "frames stay while the worker runs";
    // The worker ends its loop and then waits until the image is freed.
    WaitFor([&] { return T.Shown().size() >= C.Shown.size(); }, 5000);
    // Longer than the longest delay used, 100 ms for the doubled last frame, so a frame shown too
    // many would be in the trace by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(T.Shown(), C.Shown) << C.Name;
    const size_t Before = T.Count();
    // Frees before taking the trace's lock. The worker still reports its end through the callback,
    // which needs that lock, so holding it here would block the join.
    FreeBmpImage(I);
    std::lock_guard<std::mutex> G(T.Lock);
    ASSERT_GT(T.Events.size(), Before);
    EXPECT_EQ(T.Events.back().first, 4u) << "the end is reported last";
    int64_t First = -1, Last = 0;
    for (size_t K = 0; K < T.Events.size(); ++K)
      if (T.Events[K].first == 1) {
        // First keeps the time of the first show and Last moves on with each one, so their
        // difference leaves out the start of the thread.
        if (First < 0) First = T.Times[K];
        Last = T.Times[K];
      }
    EXPECT_GE(Last - First, C.MinMs) << C.Name;
    EXPECT_LE(Last - First, C.MaxMs) << C.Name;
  }
}

TEST(BmpImage, AnimatedGifComposesOnItsWorkerAndAsksForRepaints) {
  TOwnerWindow Owner;
  ASSERT_NE(Owner.Window, nullptr);
  // Frame 0 is rendered during the load, and the later frames when they are drawn, so the
  // composition also covers rendering on demand.
  TBmpImage* I = LoadFixture("img_anim.gif", ldOnDemandLater);
  I->LoopCount = 0; // forever, to see it start again
  TCanvas C(20, 12, Grey);
  // Must come before the animation starts, while the canvas still holds nothing but grey.
  CaptureBmpImageBackground(I, C.B.DC, RECT{0, 0, 20, 12});
  // Stepped by signal, so that every composition can be looked at.
  ASSERT_NE(AnimateBmpImage(I, BmpImageRepaintProc, Owner.Window, 0, true), nullptr);
  EXPECT_TRUE(I->Flags & bmiAnimating);
  const DWORD Worker = I->ThreadId;
  EXPECT_NE(Worker, GetCurrentThreadId());
  for (int Step = 0; Step < 5; ++Step) {
    ASSERT_TRUE(Owner.WaitRequests(static_cast<size_t>(Step) + 1, 3000)) << Step;
    EXPECT_EQ(TOwnerWindow::Requests().back(), reinterpret_cast<LPARAM>(I));
    // The owner paints on its own thread when asked.
    ASSERT_TRUE(DrawBmpImage(I, C.B.DC, nullptr, true)) << Step;
    const std::vector<uint32_t> P = C.Pixels();
    int Bad = 0;
    for (int Y = 0; Y < 12; ++Y)
      for (int X = 0; X < 20; ++X)
        Bad += P[static_cast<size_t>(Y) * 20 + X] != AnimShown(Step % 3, X, Y);
    EXPECT_EQ(Bad, 0) << "step " << Step;
    // Releases the worker to compose the next frame. Until then the picture stands still, so the
    // comparison above cannot race with it.
    SetEvent(I->StepEvent);
  }
  // The window goes while the animation runs: requests to it go nowhere.
  DestroyWindow(Owner.Window);
  Owner.Window = nullptr;
  SetEvent(I->StepEvent);
  // Gives the worker time to send a request to the destroyed window before the image is freed.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  FreeBmpImage(I);
}

TEST(BmpImage, FreeingWhilePlayingJoinsTheWorkerAndLeavesNoObjects) {
  // Palette and DC cache persist once made. Creating them before the first count keeps them from
  // looking like leaks.
  GetHalftonePalette(); // made once, on first use
  FillScreenDCCache();
  // The first round is not counted: what the system makes once, on the
  // first use of a thing, is not a leak. A leak of each round still shows.
  int32_t Objects = 0, Images = 0;
  for (int Round = -1; Round < 3; ++Round) {
    if (Round == 0) {
      Objects = GdiObjectCount(), Images = BmpImageCount();
      ASSERT_GT(Objects, 0);
    }
    TBmpImage* I = LoadFixture("img_forever.gif", ldOnDemandAll);
    ASSERT_NE(AnimateBmpImage(I, BmpImageRepaintProc, nullptr, 0, false), nullptr);
    // Belongs to the round, so its bitmap and DC are gone before the objects are counted again.
    TCanvas C(20, 12, Grey);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // The result is not checked: the call is here to let a paint on this thread meet the running
    // worker.
    DrawBmpImage(I, C.B.DC, nullptr, false);
    // The handle is copied first, because the image may not be read after it is freed.
    const HANDLE Thread = I->Thread;
    const auto T0 = Clock::now();
    FreeBmpImage(I);
    EXPECT_LT(MsSince(T0), 2000) << "the worker stops at once";
    EXPECT_FALSE(IsBmpImage(I));
    DWORD Code = 0;
    EXPECT_FALSE(GetExitCodeThread(Thread, &Code)) << "the thread handle is closed";
  }
  EXPECT_EQ(BmpImageCount(), Images);
  EXPECT_EQ(GdiObjectCount(), Objects);

  // Freed from its own worker's callback: the worker destroys it on its way out.
  TBmpImage* I = LoadFixture("img_forever.gif");
  ASSERT_NE(AnimateBmpImage(
                I,
                [](TBmpImage* Image, void*) {
                  FreeBmpImage(Image);
                  return true;
                },
                nullptr, 0, false),
            nullptr);
  EXPECT_TRUE(WaitFor([&] { return BmpImageCount() == Images; }, 3000));

  // A callback that sends to the owner's window while the owner frees the
  // image: the owner serves the message instead of blocking on the join.
  TOwnerWindow Owner;
  I = LoadFixture("img_forever.gif");
  ASSERT_NE(AnimateBmpImage(
                I,
                [](TBmpImage*, void* W) {
                  // SendMessage to a window of another thread blocks the worker until the owner's
                  // thread handles the message. If freeing merely waited for the thread, each side
                  // would wait for the other.
                  SendMessageA(static_cast<HWND>(W), BmpImageRepaintMessage(), 0, 0);
                  return true;
                },
                Owner.Window, 0, false),
            nullptr);
  // Serves the first messages so that the worker is in the middle of sending when the image is
  // freed. The result does not matter here.
  Owner.WaitRequests(2, 2000);
  const auto T0 = Clock::now();
  FreeBmpImage(I);
  EXPECT_LT(MsSince(T0), 3000);
  EXPECT_EQ(BmpImageCount(), Images);
}

TEST(BmpImage, DrawingSkipsWorkTheWorkerHoldsAndRetriesLater) {
  TBmpImage* I = LoadFixture("img_b24.bmp");
  TCanvas C(13, 7, Grey);
  // The first draw composes the display bitmap and leaves nothing dirty, so what happens below
  // comes from the region added there.
  ASSERT_TRUE(DrawBmpImage(I, C.B.DC, nullptr, false));
  // Another thread (as the worker would) holds the composition: a paint that
  // needs to recompose draws the last picture instead, and stays dirty.
  HANDLE Release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> Held{false};
  std::thread Holder([&] {
    // The lock is taken on a second thread so that the paint below really competes for it.
    LockMutex(I->CallbackLock);
    Held = true;
    WaitForSingleObject(Release, 5000); // a paint that blocked would fail, not hang
    UnlockMutex(I->CallbackLock);
  });
  ASSERT_TRUE(WaitFor([&] { return Held.load(); }, 2000));
  I->X = 0;
  // Painting a marker straight into the display shows which path was taken: the marker survives if
  // the old picture is reused, and Pat16(0, 0) replaces it if the picture is recomposed.
  FillRectColor(I->Display.DC, RECT{0, 0, 13, 7}, 0x0000FF); // the last picture, as marked
  AddRectToRegion(I->ImageDirty, RECT{0, 0, 13, 7});
  TCanvas Out(13, 7, Grey);
  const auto T0 = Clock::now();
  EXPECT_TRUE(DrawBmpImage(I, Out.B.DC, nullptr, true));
  EXPECT_LT(MsSince(T0), 2000);
  EXPECT_EQ(Out.Pixels()[0], 0x0000FFu) << "the display was not recomposed without the lock";
  EXPECT_TRUE(RegionTouchesRect(I->ImageDirty, RECT{0, 0, 13, 7}));
  SetEvent(Release);
  // The holder must have ended before the event it waits on is closed.
  Holder.join();
  CloseHandle(Release);
  EXPECT_TRUE(DrawBmpImage(I, Out.B.DC, nullptr, true));
  EXPECT_EQ(Out.Pixels()[0], Pat16(0, 0)) << "the next paint recomposes";
  EXPECT_FALSE(RegionTouchesRect(I->ImageDirty, RECT{0, 0, 13, 7}));
  FreeBmpImage(I);
}

TEST(BmpImage, FramesDrawnDirectly) {
  const std::vector<uint8_t> D = Fixture("img_b4.bmp");
  // The same drawing is checked for a frame rendered at load time and for one rendered for each
  // draw.
  for (uint32_t Options : {0u, static_cast<uint32_t>(ldOnDemandAll)}) {
    TBmpImage* I = CreateBmpImage(nullptr, nullptr);
    ASSERT_GE(LoadBmpImageFromMemory(D.data(), static_cast<int32_t>(D.size()), Options, 0, Pal(3),
                                     0, I, -1, BmpPresets[4]),
              0);
    // Pixels of the transparent colour must let the canvas show through, hence grey for them.
    auto Shown = [](int X, int Y) { return Pat16(X, Y) == Pal(3) ? Grey : Pat16(X, Y); };
    TCanvas C(16, 10, Grey);
    int Selected = 0;
    // The callback gets no user pointer and its lambda cannot capture, so the counter is reached
    // through a static pointer set on each pass.
    static int* Counter;
    Counter = &Selected;
    TFrameDrawResult R;
    const RECT Clip = {0, 0, 8, 8};
    // The offsets here are given as top, then left: 1 and 2 put the 13 x 7 frame at x 2 to 14 and
    // y 1 to 7, and the clip cuts it at x = 8. DrawBmpImageFrame below takes left first, so the
    // same place is written 2, 1.
    ASSERT_TRUE(DrawBmpFrameOnto(
        I, 0, C.B.DC, [](TBmpImage*, TBmpFrame*) { ++*Counter; }, &R, 1, 2, &Clip));
    EXPECT_EQ(Selected, 1);
    EXPECT_EQ(R.Frame, BmpImageFrame(I, 0));
    EXPECT_TRUE(R.Rect.left == 2 && R.Rect.top == 1 && R.Rect.right == 8 && R.Rect.bottom == 8);
    std::vector<uint32_t> P = C.Pixels();
    EXPECT_EQ(P[3 * 16 + 5], Shown(3, 2));
    EXPECT_EQ(P[3 * 16 + 9], Grey) << "outside the clip";
    EXPECT_EQ(BmpImageFrame(I, 0)->Colour.Bitmap == nullptr, Options != 0)
        << "bitmaps rendered for the drawing are released";
    ASSERT_TRUE(DrawBmpImageFrame(I, 0, C.B.DC, nullptr, 2, 1));
    P = C.Pixels();
    int Bad = 0;
    for (int Y = 0; Y < 7; ++Y)
      for (int X = 0; X < 13; ++X) Bad += P[static_cast<size_t>(Y + 1) * 16 + X + 2] != Shown(X, Y);
    EXPECT_EQ(Bad, 0) << Options;
    EXPECT_FALSE(DrawBmpImageFrame(I, 1, C.B.DC, nullptr, 0, 0));
    FreeBmpImage(I);
  }
  TBmpImage* I = CreateBmpImage(nullptr, nullptr);
  LoadBmpImageFromMemory(D.data(), static_cast<int32_t>(D.size()), 0, 0, Pal(3), 0, I, -1,
                         BmpPresets[4]);
  TBmpFrame& F = *BmpImageFrame(I, 0);
  EXPECT_EQ(BmpImageByteSize(I), F.Colour.ByteSize);
  EXPECT_GE(F.Colour.ByteSize, 13 * 7);
  TBmpFrame Info;
  ASSERT_TRUE(GetBmpImageFrameInfo(I, 0, Info));
  // The info copy shares the frame's bitmap handle and does not own it, so it must not be freed.
  EXPECT_EQ(Info.Colour.Bitmap, F.Colour.Bitmap);
  EXPECT_FALSE(GetBmpImageFrameInfo(I, 1, Info));
  // A failed query clears the record, so the handle from the earlier call does not linger in it.
  EXPECT_EQ(Info.Colour.Bitmap, nullptr);
  TCanvas A(13, 7, Grey), B(13, 7, Grey);
  DrawMemBitmapAt(F.Colour, A.B.DC, nullptr, 0, 0); // opaque: black where transparent
  DrawFrameMaskedAt(F, B.B.DC, nullptr, 0, 0);
  const std::vector<uint32_t> PA = A.Pixels(), PB = B.Pixels();
  // K runs over the 13-pixel rows, so K = 15 is pixel (2, 1).
  for (int K = 0; K < 13 * 7; ++K) {
    const bool Clear = Pat16(K % 13, K / 13) == Pal(3);
    EXPECT_EQ(PA[K], Clear ? 0u : Pat16(K % 13, K / 13)) << K;
    EXPECT_EQ(PB[K], Clear ? Grey : Pat16(K % 13, K / 13)) << K;
  }
  FreeBmpImage(I);
}
