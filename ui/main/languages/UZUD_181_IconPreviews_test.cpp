// The icon previews of the output settings page in the builder: each shows
// its own row's icon, follows a set, a removal and a project read, and a
// change after the grid freed its cells touches nothing freed.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/main/languages/UZUD_181_ProjectIcons.h"
#include "ui/main/project/MainFormTestUtil.h"

namespace {

// The image of one icon entry as the icon table keeps it: a 32-bit DIB of
// twice the height (colour, then an all-opaque mask).
Str IconDib(int32_t N) {
  const int32_t MaskStride = ((N + 31) / 32) * 4;
  std::string B(40 + size_t(N) * N * 4 + size_t(MaskStride) * N, '\0');
  auto Put32 = [&](size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) B[At + I] = static_cast<char>(V >> (8 * I));
  };
  Put32(0, 40);
  Put32(4, uint32_t(N));
  Put32(8, uint32_t(2 * N));
  B[12] = 1;
  B[14] = 32;
  for (int32_t P = 0; P < N * N; ++P) {
    B[40 + size_t(P) * 4] = '\x40';
    B[40 + size_t(P) * 4 + 3] = '\xFF';
  }
  return Str(B);
}

void Collect(TWinControl* W, std::vector<TGrid_IconPreview*>& Out) {
  for (int32_t I = 0; W && I < W->ControlCount(); ++I) {
    TControl* C = W->Controls(I);
    // Cells of the page shown before may wait hidden for their release.
    if (auto* P = dynamic_cast<TGrid_IconPreview*>(C); P && P->Visible()) Out.push_back(P);
    Collect(dynamic_cast<TWinControl*>(C), Out);
  }
}

int32_t FrameWidth(const TGrid_IconPreview* P) {
  return P && P->Frame() ? P->Frame()->Colour.Info.bmWidth : 0;
}

class IconPreviews : public ::testing::Test {
protected:
  VclTest::TWatchdog Dog{30000};
  TFormMain* F = nullptr;
  Str Answer;
  void SetUp() override {
    VclTest::InitTests();
    F = MainFormTest::OpenMainForm();
    ProjectIconsHost.AskIcon = [this](Str& Icon, Str&, int32_t) {
      Icon = Answer;
      return true;
    };
  }
  void TearDown() override {
    ResetProjectIconsHost();
    MainFormTest::CloseMainForm(F);
  }
  // The previews of a page: [0] the installer icon's, [1] the CD icon's
  // (null when the page has none), known by the routine that fills them.
  std::array<TGrid_IconPreview*, 2> ShowPage(const char* Page) {
    EXPECT_TRUE(F->NavigateToPath(Str(Page)));
    VclTest::Pump();
    std::vector<TGrid_IconPreview*> P;
    Collect(F->Grid_Basics, P);
    std::array<TGrid_IconPreview*, 2> Rows{};
    for (TGrid_IconPreview* C : P) {
      TCellLocation L;
      if (!LocateControlCell(C, L) || !L.Cell) continue;
      if (L.Cell->OnInit == TGridInitRoutine::InitIconPreview0) Rows[0] = C;
      if (L.Cell->OnInit == TGridInitRoutine::InitIconPreview1) Rows[1] = C;
    }
    return Rows;
  }
};

constexpr const char* SinglePage = "Global;Output files;Package type [Full];Single file installer";
constexpr const char* CdPage = "Global;Output files;Package type [Full];CD Image output";

TEST_F(IconPreviews, EachPreviewShowsItsOwnRowAndFollowsChanges) {
  auto [Setup, Cd] = ShowPage(CdPage);
  ASSERT_TRUE(Setup && Cd);
  EXPECT_EQ(FrameWidth(Cd), 0);
  EXPECT_EQ(FrameWidth(Setup), 0);
  Answer = IconDib(32);
  ASSERT_TRUE(SetProjectIcon(0, 0));
  EXPECT_EQ(FrameWidth(Setup), 32);
  // The CD row has no icon of its own: the build's fallback to the
  // installer's is not shown as if it were the row's.
  EXPECT_EQ(FrameWidth(Cd), 0);
  Answer = IconDib(16);
  ASSERT_TRUE(SetProjectIcon(1, 0));
  EXPECT_EQ(FrameWidth(Cd), 16);
  EXPECT_EQ(FrameWidth(Setup), 32);

  // A read project's icons (here: bytes that no longer decode) reach the
  // previews too.
  TMFldStream& T = *Info_Icons.Stream;
  const Str Damaged(IconDib(32).View().substr(0, 60));
  T.SetBufferCell(T.FieldIndexByName(Str("MINFO")), 0, Damaged.Length(), Damaged.Ptr());
  ASSERT_TRUE(ImportExportHost.FixIconCells);
  ImportExportHost.FixIconCells();
  EXPECT_EQ(FrameWidth(Setup), 0);
  EXPECT_EQ(FrameWidth(Cd), 16);

  // Another page's grid: the CD preview left with its page, so a change of
  // its row touches only what lives; the page shown again reads the table.
  auto [Single, None] = ShowPage(SinglePage);
  ASSERT_TRUE(Single);
  EXPECT_FALSE(None);
  Answer = IconDib(48);
  ASSERT_TRUE(SetProjectIcon(0, 0));
  EXPECT_EQ(FrameWidth(Single), 48);
  Answer = IconDib(32);
  ASSERT_TRUE(SetProjectIcon(1, 0));
  auto [Setup2, Cd2] = ShowPage(CdPage);
  ASSERT_TRUE(Setup2 && Cd2);
  EXPECT_EQ(FrameWidth(Setup2), 48);
  EXPECT_EQ(FrameWidth(Cd2), 32);
}

} // namespace
