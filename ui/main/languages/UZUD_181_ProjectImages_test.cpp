// The project's images under Wine: undecodable files refused, names
// checked, references followed through rename and removal.
#include <windows.h>

#include <gtest/gtest.h>

#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "ui/main/languages/UZUD_181_ProjectImages.h"
#include "ui/main/project/MainFormTestUtil.h"

namespace {

// A 1 x 1 bitmap file, 24 bits.
Str TinyBmp() {
  std::string B(58, '\0');
  auto Put32 = [&](size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) B[At + I] = static_cast<char>(V >> (8 * I));
  };
  B[0] = 'B';
  B[1] = 'M';
  Put32(2, 58);
  Put32(10, 54);
  Put32(14, 40);
  Put32(18, 1);
  Put32(22, 1);
  B[26] = 1;
  B[28] = 24;
  Put32(34, 4);
  return Str(B);
}

class ProjectImages : public ::testing::Test {
protected:
  VclTest::TWatchdog Dog{30000};
  TFormMain* F = nullptr;
  std::vector<TImageChoice> Answers;
  void SetUp() override {
    VclTest::InitTests();
    F = MainFormTest::OpenMainForm();
    ProjectImagesHost.ImageDialog = [this](TImageChoice& C) {
      if (Answers.empty()) return false;
      C = Answers.front();
      Answers.erase(Answers.begin());
      return true;
    };
  }
  void TearDown() override {
    ResetProjectImagesHost();
    MainFormTest::CloseMainForm(F);
  }
  static Str Ref(const char* Section, const char* Key) {
    return ReadIniTopKey(ReadVisualKey(PrjInfoText, Str(Section), Str(Key), Str()), Str("IMGNAME"));
  }
  static void SetRef(const char* Section, const char* Key, const char* Name) {
    Str Look;
    WriteIniTopKey(Look, Str("IMGNAME"), MakeImageReference(Str(Name)));
    WriteVisualKeyNeutral(PrjInfoText, Str(Section), Str(Key), Look);
  }
};

TEST_F(ProjectImages, AddRefusesUndecodableFilesAndNamesInUse) {
  const int32_t Before = Info_Images.Stream->RowCount();
  VclTest::TScriptService S;
  S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(T.View().find("not a picture"), std::string_view::npos);
    return 1;
  });
  Answers.push_back({Str("BM this is no bitmap at all"), Str("Logo")});
  EXPECT_EQ(AddProjectImage(), -1);
  EXPECT_EQ(Info_Images.Stream->RowCount(), Before);

  Answers.push_back({TinyBmp(), Str("Logo")});
  const int32_t Row = AddProjectImage();
  ASSERT_GE(Row, 0);
  EXPECT_EQ(FindImageByRefName(Str("LOGO")), Row);
  EXPECT_EQ(GetImageName(Row), "Logo");

  S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(T.View().find("already in use"), std::string_view::npos);
    return 1;
  });
  Answers.push_back({TinyBmp(), Str("logo")});
  EXPECT_EQ(AddProjectImage(), -1);
  EXPECT_EQ(Info_Images.Stream->RowCount(), Before + 1);
}

TEST_F(ProjectImages, RenameAndRemoveFollowTheReferences) {
  Answers.push_back({TinyBmp(), Str("Logo")});
  Answers.push_back({TinyBmp(), Str("Other")});
  const int32_t Logo = AddProjectImage(), Other = AddProjectImage();
  ASSERT_GE(Other, 0);
  SetRef("PAGE_INTR", "TitleImg", "Logo");
  SetRef("PAGE_INTR", "Image", "Other");
  SetRef("BACKCLOTH", "BCImg2", "logo");
  EXPECT_EQ(GetSectionImageName(Str("PAGE_INTR")), "Other");

  // The same name kept: accepted, nothing refused.
  Answers.push_back({TinyBmp(), Str("Logo"), 0xFF00FF});
  EXPECT_TRUE(EditProjectImage(Logo));
  EXPECT_EQ(Info_Images.Stream->GetIntegerByName(Str("MASKCOLOR"), Logo), 0xFF00FF);

  Answers.push_back({TinyBmp(), Str("Brand")});
  EXPECT_TRUE(EditProjectImage(Logo));
  EXPECT_EQ(Ref("PAGE_INTR", "TitleImg"), MakeImageReference(Str("Brand")));
  EXPECT_EQ(Ref("BACKCLOTH", "BCImg2"), MakeImageReference(Str("Brand")));
  EXPECT_EQ(Ref("PAGE_INTR", "Image"), MakeImageReference(Str("Other")));

  {
    VclTest::TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 2; });
    EXPECT_FALSE(RemoveProjectImage(Logo));
    EXPECT_EQ(GetImageName(Logo), "Brand");
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    EXPECT_TRUE(RemoveProjectImage(Logo));
  }
  EXPECT_EQ(FindImageByRefName(Str("Brand")), -1);
  EXPECT_TRUE(Ref("PAGE_INTR", "TitleImg").Empty());
  EXPECT_TRUE(Ref("BACKCLOTH", "BCImg2").Empty());
  EXPECT_EQ(Ref("PAGE_INTR", "Image"), MakeImageReference(Str("Other")));
}

} // namespace
