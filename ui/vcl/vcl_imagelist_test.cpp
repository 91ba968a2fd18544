// Image lists that share the system's small-icon list: the list is the
// whole process's, so none of ours may destroy, clear or add to it.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <functional>

#include "ui/vcl/Forms.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// The system's small-icon list and the Windows folder's icon in it.
HIMAGELIST SystemSmallIcons(int32_t& Icon) {
  char Windows[MAX_PATH] = {};
  GetWindowsDirectoryA(Windows, MAX_PATH);
  SHFILEINFOA Info{};
  const DWORD_PTR L =
      SHGetFileInfoA(Windows, 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  Icon = Info.iIcon;
  return reinterpret_cast<HIMAGELIST>(L);
}

// Pixels an image of the list leaves changed on a white square.
int32_t DrawnPixels(HIMAGELIST List, int32_t Index) {
  TBitmap B(16, 16);
  RECT R{0, 0, 16, 16};
  FillRect(B.DC(), &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!ImageList_Draw(List, Index, B.DC(), 0, 0, ILD_NORMAL)) return 0;
  int32_t N = 0;
  for (int32_t Y = 0; Y < 16; ++Y)
    for (int32_t X = 0; X < 16; ++X) N += GetPixel(B.DC(), X, Y) != 0xFFFFFF;
  return N;
}

TEST(VclImageListTest, ListsSharingTheSystemIconsNeverDestroyOrChangeThem) {
  InitTests();
  TWatchdog Watchdog;
  int32_t Icon = 0;
  HIMAGELIST System = SystemSmallIcons(Icon);
  ASSERT_NE(System, nullptr);
  const int32_t Before = ImageList_GetImageCount(System);
  ASSERT_GT(Before, 0);
  ASSERT_GT(DrawnPixels(System, Icon), 0);

  {
    TImageList Shared(nullptr);
    Shared.SetShareImages(true);
    Shared.SetHandle(System);
    EXPECT_EQ(Shared.Handle(), System);
    EXPECT_EQ(Shared.Count(), Before);
    EXPECT_EQ(Shared.Width(), GetSystemMetrics(SM_CXSMICON));
    TBitmap Picture(16, 16);
    EXPECT_EQ(Shared.AddMasked(Picture.Bitmap().Bitmap, clWhite), -1);
    Shared.Clear();
    EXPECT_EQ(ImageList_GetImageCount(System), Before);
    // A new size lets go of the list instead of destroying it.
    Shared.SetSize(32, 32);
    EXPECT_EQ(Shared.Handle(), nullptr);
    Shared.SetHandle(System);
  } // destroyed while holding it
  {
    // Freed with its owner.
    TForm* Form = new TForm(Application);
    auto* Owned = new TImageList(Form);
    Owned->SetShareImages(true);
    Owned->SetHandle(System);
    FreeComponent(Form);
  }
  {
    // Sharing switched off: the list is let go of, not taken over.
    TImageList Switched(nullptr);
    Switched.SetShareImages(true);
    Switched.SetHandle(System);
    Switched.SetShareImages(false);
    EXPECT_NE(Switched.Handle(), System);
  }
  Pump();
  EXPECT_EQ(ImageList_GetImageCount(System), Before);
  EXPECT_GT(DrawnPixels(System, Icon), 0);
  int32_t Again = 0;
  EXPECT_EQ(SystemSmallIcons(Again), System);
}

} // namespace

// A list filled when first used: once, before it gives its count, handle
// or pictures; a list given other images first never runs the fill.
TEST(VclImageListTest, AListFilledOnFirstUseFillsOnceAndOnlyWhenUsed) {
  InitTests();
  TWatchdog Watchdog;
  TBitmap Picture(16, 16);
  int32_t Fills = 0;
  auto Filler = [&](TImageList& L) {
    ++Fills;
    L.AddMasked(Picture.Bitmap().Bitmap, clWhite);
    L.AddMasked(Picture.Bitmap().Bitmap, clWhite);
  };
  const struct {
    const char* FirstUse;
    std::function<void(TImageList&)> Use;
    int32_t Count, Fills;
  } Cases[] = {
      {"count", [](TImageList&) {}, 2, 1},
      {"handle", [](TImageList& L) { EXPECT_EQ(ImageList_GetImageCount(L.Handle()), 2); }, 2, 1},
      {"picture", [](TImageList& L) { TPicture P; EXPECT_TRUE(L.GetPicture(1, P)); }, 2, 1},
      {"an image added", [&](TImageList& L) {
         EXPECT_EQ(L.AddMasked(Picture.Bitmap().Bitmap, clWhite), 2);
       }, 3, 1},
      {"a new size", [](TImageList& L) { L.SetSize(20, 20); }, 0, 0},
      {"a clear", [](TImageList& L) { L.Clear(); }, 0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.FirstUse);
    Fills = 0;
    TImageList List(nullptr);
    List.OnFill = Filler;
    EXPECT_EQ(Fills, 0) << "made, not used";
    C.Use(List);
    EXPECT_EQ(List.Count(), C.Count);
    EXPECT_EQ(List.Count(), C.Count);
    EXPECT_EQ(Fills, C.Fills);
  }
}
