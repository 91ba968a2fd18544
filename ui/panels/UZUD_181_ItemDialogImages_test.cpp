// The item dialogs whose cells are picture and colour fields: the image
// name and load-image dialogs with the image editor, the icon dialog with
// its icon list and size question, and the background colours with their
// colour fields and fill preview. Modal dialogs are driven from idle steps.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/DcBmpUt.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_PictureTestUtil.h"
#include "ui/panels/ItemDialogTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/vcl/VclTest.h"

using namespace PictureTest;
using namespace VclTest;

namespace {

// The dialog's cell controls of a class, in grid order.
template <class T> std::vector<T*> Cells(TFormNewEditItem* D) {
  // The cast also accepts classes derived from T and passes over other controls, so an index into
  // the result counts cells of this class and not grid rows.
  std::vector<T*> Out;
  for (int32_t i = 0; i < D->GridNewEditItem->ControlCount(); ++i)
    if (auto* C = dynamic_cast<T*>(D->GridNewEditItem->Controls(i))) Out.push_back(C);
  return Out;
}

// Each test starts with registered grid classes, built row tables and an empty image buffer, and
// ends by closing the open item dialogs, so that ItemDialogAt(0) in the next test finds that
// test's own dialog.
class ItemDialogImagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    InitUZUD_181_Const();
    InitItemDialogTables();
    InitByteBuf(Image);
  }
  void TearDown() override {
    ClearBuf(Image);
    DialogTest::CloseItemDialogs();
    ControlServicesTest::ResetWithStandIns();
  }
  TMemBufInfo Image;
  TWatchdog Dog{20000};
};

TEST_F(ItemDialogImagesTest, ImageNameDialogEditsTheCopyAndReturnsTheTransparentColour) {
  Fill(Image, Picture("img_b24.bmp"));
  Str Name("Logo");
  int32_t Kind = 0x0000FF;
  // The script stands before the call because AskImageName does not return until the dialog
  // closes; the step runs inside that modal loop.
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    auto E = Cells<TGrid_ImageEdit>(D);
    EXPECT_EQ(E.size(), 1u);
    if (E.empty()) return true;
    EXPECT_TRUE(E[0]->HasImage());
    EXPECT_EQ(E[0]->TransparentColour(), 0x0000FFu);
    // A pick on the picture becomes the dialog's kind.
    E[0]->BtnPick->SetDown(true);
    E[0]->PickClick();
    E[0]->SurfaceMove(3, 2);
    E[0]->SurfaceDown(mbLeft, 3, 2);
    // The pick is stored as a reference to the pixel at 3, 2 and not as the colour found there,
    // and the same reference must reach Kind after Ok.
    EXPECT_EQ(uint32_t(D->Number1), MakePixelRef(3, 2));
    EXPECT_TRUE(D->BtnOk->Enabled());
    D->BtnOk->Click();
    return true;
  }});
  ASSERT_TRUE(AskImageName(Image, Name, Kind));
  EXPECT_EQ(uint32_t(Kind), MakePixelRef(3, 2));
  EXPECT_EQ(S(Name), "Logo");
  EXPECT_EQ(Bytes(Image), Picture("img_b24.bmp"));

  // Removing the picture leaves Ok disabled; Cancel keeps the caller's.
  TIdleScript Script2({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    auto E = Cells<TGrid_ImageEdit>(D);
    if (E.empty()) return true;
    // The removal touches the dialog's own copy: the caller's buffer must still hold the whole
    // picture after Cancel.
    E[0]->RemoveImageClick();
    EXPECT_FALSE(D->BtnOk->Enabled());
    D->BtnCancel->Click();
    return true;
  }});
  EXPECT_FALSE(AskImageName(Image, Name, Kind));
  EXPECT_EQ(Bytes(Image), Picture("img_b24.bmp"));
}

TEST_F(ItemDialogImagesTest, LoadImageDialogTakesAFileWithoutTransparentColour) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the dialog reads it.
  std::ofstream("dialog_pic.bmp", std::ios::binary) << Picture("img_b8.bmp");
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    auto E = Cells<TGrid_ImageEdit_Simple>(D);
    EXPECT_EQ(E.size(), 1u);
    if (E.empty()) return true;
    EXPECT_FALSE(E[0]->BtnPick->Visible());
    E[0]->LoadFromFile(Str("dialog_pic.bmp"));
    EXPECT_TRUE(E[0]->HasImage());
    // AskLoadImage's code 0x00004C35 selects row table 53, whose image cell is bound with slot 1:
    // no transparent colour is exchanged, hence clNoColour.
    EXPECT_EQ(E[0]->TransparentColour(), uint32_t(clNoColour));
    // Ok is enabled by hand, so this test covers the picture's way back to the caller and says
    // nothing about the enable check.
    D->BtnOk->SetEnabled(true);
    D->BtnOk->Click();
    return true;
  }});
  ASSERT_TRUE(AskLoadImage(Image, Str()));
  EXPECT_EQ(Bytes(Image), Picture("img_b8.bmp"));
}

TEST_F(ItemDialogImagesTest, IconDialogListsTheLibraryAndAsksForThirtyTwoPixels) {
  TScriptService Service;
  // Scripts the answer to the open-file dialog that comes before the icon dialog. It is called
  // anew before each run that should get as far as the icon list.
  auto ChooseLibrary = [&] {
    Service.ExpectOpen([](TOpenDialog& D) {
      EXPECT_EQ(S(D.Title), "Load icon");
      D.FileName = Str(ZUD_ICONS_DLL);
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
  };
  // The 16 x 16 image first: the size check refuses it and the dialog
  // stays; then the 32 x 32 one of 16 colours passes.
  ChooseLibrary();
  Service.ExpectMessageDialog("Icon loading error", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_EQ(S(Text), "The program only supports 32x32 icons.");
    return 1;
  });
  Str Icon, Target;
  // Two steps for one modal run: the first Ok is refused with the message above and leaves the
  // dialog open, and the second step carries on in the same dialog.
  TIdleScript Script({[&] {
                        TFormNewEditItem* D = ItemDialogAt(0);
                        auto L = Cells<TGrid_IconLoad>(D);
                        EXPECT_EQ(L.size(), 1u);
                        if (L.empty()) return true;
                        EXPECT_EQ(L[0]->EntryCount(), 4);
                        EXPECT_EQ(D->Number2, 16);
                        D->BtnOk->Click();
                        return true;
                      },
                      [&] {
                        TFormNewEditItem* D = ItemDialogAt(0);
                        EXPECT_EQ(ItemDialogCount(), 1) << "the refused icon keeps the dialog";
                        auto L = Cells<TGrid_IconLoad>(D);
                        if (L.empty()) return true;
                        const RECT R = L[0]->List->ItemRect(1);
                        Click(L[0]->List, 40, (R.top + R.bottom) / 2);
                        EXPECT_EQ(D->Number2, 32);
                        // 4 bits per pixel give the 16 colours (2 to the power of 4) of the second
                        // entry.
                        EXPECT_EQ(D->Number1, 4);
                        D->BtnOk->Click();
                        return true;
                      }});
  ASSERT_TRUE(AskIconEntry(Icon, Target, 0));
  // Target receives the whole library file, while Icon receives the chosen image alone.
  EXPECT_EQ(S(Target), ReadFixture(ZUD_ICONS_DLL));
  ASSERT_GE(Icon.Length(), 40);
  // The image starts with a bitmap header: its first byte is the header size, 40, and the width is
  // the little-endian number at offset 4, so byte 4 reads 32.
  EXPECT_EQ(Icon.View()[0], 40);
  EXPECT_EQ(uint8_t(Icon.View()[4]), 32) << "the 32 x 32 image's own bytes";

  // The 48 x 48 image is refused too and Cancel ends with false; no icon
  // file: false without a dialog.
  ChooseLibrary();
  Service.ExpectMessageDialog("Icon loading error",
                              [](const Str&, const std::vector<Str>&) { return 1; });
  TIdleScript Script2({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    auto L = Cells<TGrid_IconLoad>(D);
    if (L.empty()) return true;
    const RECT R = L[0]->List->ItemRect(2);
    Click(L[0]->List, 40, (R.top + R.bottom) / 2);
    EXPECT_EQ(D->Number1, 8);
    D->BtnOk->Click(); // 48 x 48: refused
    D->BtnCancel->Click();
    return true;
  }});
  EXPECT_FALSE(AskIconEntry(Icon, Target, 0));
  // The open-file dialog is given up here and no script waits to close an item dialog, so the call
  // has to return before it shows one.
  Service.ExpectOpen([](TOpenDialog&) { return false; });
  EXPECT_FALSE(AskIconEntry(Icon, Target, 0));
}

TEST_F(ItemDialogImagesTest, BackgroundColoursShowTheFillAndFollowTheColourFields) {
  TGradientSpec Spec;
  Spec.C1 = 0x0000FF;
  Spec.C2 = 0x00FF00;
  Str Text;
  FormatGradientSpec(Spec, Text);
  // Low byte 0x0B selects row table 11, the colours, and 0x17 selects caption 23, "Edit background
  // colors"; both check bytes are 0. The holder releases the dialog even when a failed ASSERT
  // leaves the test early.
  TItemDialogHolder D(CreateItemDialogByCode(0x0000170B, 0));
  D->SetFillSpec(Text);
  Str Result;
  TIdleScript Script({[&] {
    TFormNewEditItem* F = ItemDialogAt(0);
    auto Colours = Cells<TGrid_ColorField>(F);
    auto Preview = Cells<TGrid_BackgroundPreview_Square>(F);
    EXPECT_EQ(Colours.size(), 3u);
    EXPECT_EQ(Preview.size(), 1u);
    if (Colours.size() != 3 || Preview.empty()) return true;
    EXPECT_EQ(F->PreviewControl, Preview[0]);
    EXPECT_EQ(Preview[0]->Width(), Preview[0]->Height()) << "the preview is square";
    EXPECT_EQ(S(Colours[0]->Text()), "Red");
    EXPECT_EQ(S(Colours[2]->Text()), "Lime");
    // The indexes follow the table's rows: 0 start, 1 middle, 2 end. The middle field is empty
    // because the spec was given two colours.
    EXPECT_TRUE(Colours[1]->Text().Empty());
    EXPECT_EQ(Preview[0]->PreviewSpec().C1, 0x0000FF);
    // The user types a middle colour: three colours, the preview follows.
    Colours[1]->SetText(Str("$102030"));
    EXPECT_EQ(F->Fill.Middle, 0x102030);
    EXPECT_EQ(F->Fill.ThreeColour, 1);
    EXPECT_EQ(Preview[0]->PreviewSpec().C3, 0x102030);
    Colours[0]->SetText(Str("no colour"));
    EXPECT_EQ(F->Fill.Start, clNoColour);
    EXPECT_EQ(Preview[0]->PreviewSpec().C1, clNoColour);
    Colours[0]->SetText(Str("Blue"));
    F->BtnOk->SetEnabled(true);
    F->BtnOk->Click();
    return true;
  }});
  ASSERT_EQ(D->RefreshAndShowModal(), idrOk);
  TGradientSpec Back;
  ParseGradientSpec(D->GetFillSpec(), Back);
  EXPECT_EQ(Back.C1, ColorFromText(Str("Blue"), 0));
  EXPECT_EQ(Back.C3, 0x102030);
  EXPECT_EQ(Back.C2, 0x00FF00);
}

TEST_F(ItemDialogImagesTest, ImportThemeReturnsTheChosenFileOnlyOnOk) {
  // Starts with a path, so that a cancelled call that cleared or replaced it would be noticed.
  Str Entry("C:\\themes\\old.zut");
  TIdleScript Script({[&] {
    ItemDialogAt(0)->BtnCancel->Click();
    return true;
  }});
  EXPECT_FALSE(AskImportTheme(Entry));
  EXPECT_EQ(S(Entry), "C:\\themes\\old.zut");
}

} // namespace
