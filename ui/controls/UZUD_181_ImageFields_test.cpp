// The picture and colour fields under Wine: colour texts and the colour
// dialog, picture placement, the thumbnail's question and modified mark,
// the image editor's picking, animation and loading, and the icon list
// over an icon library made by windres at build time.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/DcBmpUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_PictureTestUtil.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/vcl/VclTest.h"

using namespace PictureTest;
using namespace VclTest;

namespace {

// Binary mode keeps line-feed bytes from becoming CR LF on Windows, which would shift offsets
// inside a picture. The stream is a temporary, so the file is flushed and closed before the caller
// goes on to load it.
void WriteFile(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// Everything before the last slash, so "a/b/icons.dll" gives "a/b". The path has to use forward
// slashes; without one the whole string comes back.
std::string IconFolder() {
  const std::string Dll = ZUD_ICONS_DLL;
  return Dll.substr(0, Dll.find_last_of('/'));
}

// The tests read the count of reported changes, Stores, before and after an action, so what
// matters is the difference and not the count itself.
class ImageFieldsTest : public GridTest::TFieldFormTest {
protected:
  void SetUp() override {
    OpenForm(520, 420);
    RegisterImageFieldClasses();
    InitByteBuf(Buf);
  }
  // Buf is a member, so it still exists while the base tears down, which matters to an editor that
  // is still bound to its address.
  void TearDown() override {
    ClearBuf(Buf);
    GridTest::TFieldFormTest::TearDown();
  }
  // The form is the owner of the control, so a test frees one itself only where the moment of
  // freeing matters. These panels start hidden and off screen, hence the explicit bounds and Show;
  // the pump lets pending messages run before the test measures anything.
  template <class T> T* Make(int32_t W, int32_t H) {
    auto* C = new T(Form);
    C->SetParent(Form);
    C->SetBounds(10, 10, W, H);
    C->Show();
    C->Tag = reinterpret_cast<intptr_t>(&Binding);
    Pump();
    return C;
  }
  // The editors keep the address of this buffer and decode when they are bound. After changing the
  // bytes directly, a test has to bind again before it checks the picture.
  TMemBufInfo Buf;
  TWatchdog Dog{20000};
};

// ---- Colour field ----

TEST_F(ImageFieldsTest, ColourTextsGiveTheirValues) {
  auto* F = Make<TGrid_ColorField>(174, 17);
  // The clear button follows the text and the swatch follows the value, so a text that is no
  // colour has the button enabled over a hatched swatch. "4096" is read as decimal, the same
  // colour as "$001000". The system colour has its top bit set, hence the cast to a signed value;
  // it is found by name, so the FFFFFF limit on digits does not touch it.
  const struct {
    const char* Text;
    int32_t Value;
    bool ClearEnabled;
  } Cases[] = {
      {"Red", ColorFromText(Str("Red"), 0), true},
      {"SYS BtnFace", static_cast<int32_t>(0x8000000F), true},
      {"$00FF80", 0x00FF80, true},
      {"4096", 4096, true},
      {"not a colour", clNoColour, true}, // not empty: clearing still makes sense
      {"$1FFFFFFF", clNoColour, true},    // beyond a colour: none, not an 8-digit text
      {"$-12", clNoColour, true},
      {"", clNoColour, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    const int32_t Before = Stores;
    F->SetText(Str(C.Text));
    EXPECT_EQ(F->GetColor(), C.Value);
    EXPECT_EQ(F->BtnClear->Enabled(), C.ClearEnabled);
    EXPECT_EQ(F->Swatch->BrushFill(), C.Value == clNoColour ? sfBDiagonal : sfSolid);
    EXPECT_EQ(Stores, Before + 1) << "every change is reported";
  }
  // Shown by name where the value has one, else as "$" and six digits.
  F->SetColor(ColorFromText(Str("Navy"), 0));
  EXPECT_EQ(S(F->Text()), "Navy");
  F->SetColor(0x123456);
  EXPECT_EQ(S(F->Text()), "$123456");
  F->ClearColorClick();
  EXPECT_TRUE(F->Text().Empty());
  EXPECT_FALSE(F->BtnClear->Enabled());
  // The list: the 166 names, each a colour word of the project.
  EXPECT_EQ(F->Combo->Items().Count(), 166);
  // The fallback is a value no colour name stands for. With 0 as the fallback, an unknown name
  // could not be told from black.
  for (const char* N : ColorFieldNames)
    EXPECT_NE(ColorFromText(Str(N), 0x7FFFFFFE), 0x7FFFFFFE) << N;
}

// Each queued answer plays one run of the colour dialog: it sees the starting colour, may set
// another, and returns true to accept or false to cancel. A cancelled run must leave the field's
// text as it was.
TEST_F(ImageFieldsTest, ColourDialogStartsAtTheValueAndItsChoiceIsShown) {
  auto* F = Make<TGrid_ColorField>(174, 17);
  F->SetText(Str("garbage"));
  TScriptService Script;
  Script.ExpectColour([](TColorDialog& D) {
    EXPECT_EQ(D.Color, 0) << "a text that is no colour starts at black";
    // Red sits in the lowest byte of a colour value, so 0x0000FF is shown as "Red" and not as
    // blue.
    D.Color = 0x0000FF;
    return true;
  });
  F->SetNewColorClick();
  EXPECT_EQ(S(F->Text()), "Red");
  Script.ExpectColour([](TColorDialog& D) {
    EXPECT_EQ(D.Color, 0x0000FF);
    D.Color = 0x102030;
    return true;
  });
  F->SetNewColorClick();
  EXPECT_EQ(S(F->Text()), "$102030");
  Script.ExpectColour([](TColorDialog&) { return false; });
  F->SetNewColorClick();
  EXPECT_EQ(S(F->Text()), "$102030");
}

TEST_F(ImageFieldsTest, ColourAndFillRoutinesReadAndWriteTheSubKey) {
  Str Section("PAGE_INTR"), Key("DlgTxt"), Sub("FGCLR"), FillSub("BACKGROUND");
  // The binding holds pointers to the strings above, not copies, so they have to live as long as
  // it is used. Pointing SubKeyRef elsewhere is enough to address another sub-key of the same
  // section and key.
  TCellKeyBinding B{};
  B.SectionRef = &Section;
  B.KeyRef = &Key;
  B.SubKeyRef = &Sub;
  B.Default = clNoColour;
  auto* F = Make<TGrid_ColorField>(174, 17);
  SetInfoVisualSubKey(Section, Key, Sub, Str("$0000FF"));
  // Counted after the sub-key is written and before the load, so only a report made by the load
  // routine itself could change it.
  const int32_t Before = Stores;
  ASSERT_TRUE(RunGridLoadRoutine(TGridLoadRoutine::LoadColour, F, B));
  EXPECT_EQ(S(F->Text()), "Red");
  EXPECT_EQ(Stores, Before) << "a load reports nothing";
  // Storage holds numbers and not names: Navy is half-strength blue, and blue is the highest byte,
  // so it becomes "$800000". The system colour is stored with eight digits and has to load back as
  // the same value, although typed digits end at FFFFFF.
  const struct {
    const char* Typed;
    const char* Stored;
  } Cases[] = {{"Navy", "$800000"},
               {"$00A0B0", "$00A0B0"},
               {"SYS BtnFace", "$8000000F"},
               {"junk", ""}, // none is an empty text, never "$1FFFFFFF"
               {"", ""}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    F->SetText(Str(C.Typed));
    ASSERT_TRUE(RunGridStoreRoutine(TGridStoreRoutine::StoreColour, F, B, 0));
    EXPECT_EQ(S(GetInfoVisualSubKey(Section, Key, Sub)), C.Stored);
    // Read back, the same colour.
    ASSERT_TRUE(RunGridLoadRoutine(TGridLoadRoutine::LoadColour, F, B));
    // Compared with the value of the typed text and not with the text itself, because "junk" comes
    // back as an empty field; both mean no colour.
    EXPECT_EQ(F->GetColor(), ColorFieldValue(Str(C.Typed)));
  }
  // The fill preview shows the record of its sub-key.
  TGradientSpec Spec;
  // The record goes through its text form and back: formatted here, stored under the sub-key, then
  // parsed by the preview's load routine. Differing first and third colours would show up a swap.
  Spec.C1 = 0x0000FF;
  Spec.C3 = 0x00FF00;
  Spec.ThreeColour = 1;
  Spec.Dir = 0;
  Str Text;
  FormatGradientSpec(Spec, Text);
  SetInfoVisualSubKey(Section, Key, FillSub, Text);
  B.SubKeyRef = &FillSub;
  auto* P = Make<TGrid_BackgroundPreview_Square>(40, 17);
  ASSERT_TRUE(RunGridLoadRoutine(TGridLoadRoutine::LoadBackgroundPreview, P, B));
  EXPECT_EQ(P->PreviewSpec().C1, 0x0000FF);
  EXPECT_EQ(P->PreviewSpec().C3, 0x00FF00);
  EXPECT_EQ(P->PreviewSpec().Dir, 0);
  // Emptied so that the sub-keys written above do not carry over into a later test.
  PrjInfoText = Str();
}

// This kind passes -14 as the left offset, which moves the whole row of controls. The clear button
// still exists but ends at or before the panel's left edge, where it is clipped, and the set
// button lands exactly at 0.
TEST_F(ImageFieldsTest, NoClearKindHidesItsClearButton) {
  auto* F = Make<TGrid_ColorField_NoClear>(174, 17);
  EXPECT_LE(F->BtnClear->Left() + F->BtnClear->Width(), 0);
  EXPECT_EQ(F->BtnSet->Left(), 0);
  auto* Plain = Make<TGrid_ColorField>(174, 17);
  EXPECT_GE(Plain->BtnClear->Left(), 0);
  // In a 90 wide cell the combo ends at the field's edge.
  Plain->SetBounds(10, 40, 90, 17);
  EXPECT_EQ(Plain->Combo->Left() + Plain->Combo->Width(), 90);
}

// ---- Picture placement and the thumbnail ----

TEST_F(ImageFieldsTest, PicturesFitTheirSquare) {
  const RECT Sq{0, 0, 50, 50}; // 46 x 46 inside
  // Results are centred with fractions dropped. 92 x 46 is halved to 46 x 23, and (50 - 23) / 2
  // gives a top of 13 and a bottom of 36. 23 x 92 is halved to 11 x 46, and (50 - 11) / 2 gives a
  // left of 19 and a right of 30.
  const struct {
    int32_t W, H;
    RECT Want;
  } Cases[] = {
      {10, 6, {20, 22, 30, 28}}, // smaller: own size, centred
      {92, 46, {2, 13, 48, 36}}, // wider: half height kept
      {23, 92, {19, 2, 30, 48}}, // taller
      {46, 46, {2, 2, 48, 48}},  // exactly the room
      {0, 10, {0, 0, 0, 0}},     // no size: nothing
  };
  for (const auto& C : Cases) {
    const RECT R = FitPictureInSquare(Sq, C.W, C.H);
    EXPECT_TRUE(EqualRect(&R, &C.Want)) << C.W << " x " << C.H << ": " << R.left << "," << R.top
                                        << "," << R.right << "," << R.bottom;
  }
  // Through the field: a 32 x 24 picture in a square of room 44 stays
  // unscaled; in one of room 14 it shrinks to 14 x 10.
  Fill(Buf, Picture("img_blocks.jpg"));
  // Both heights are 22 plus the space left for the picture, and the room inside is 6 less than
  // that space: 50 leaves 44 and 20 leaves 14.
  auto* Big = Make<TGrid_Image_Memory>(120, 22 + 50);
  Big->SetImageData(&Buf);
  ASSERT_TRUE(Big->HasPicture());
  RECT R = Big->PictureRect();
  EXPECT_EQ(R.right - R.left, 32);
  EXPECT_EQ(R.bottom - R.top, 24);
  auto* Small = Make<TGrid_Image_Memory>(120, 22 + 20);
  Small->SetImageData(&Buf);
  R = Small->PictureRect();
  EXPECT_EQ(R.right - R.left, 14);
  // 24 x 14 / 32 is 10.5, and the fraction is dropped.
  EXPECT_EQ(R.bottom - R.top, 10);
  // Not a picture: no frame to draw.
  Fill(Buf, "plain text, not a picture");
  Big->SetImageData(&Buf);
  EXPECT_FALSE(Big->HasPicture());
  // The remove button follows the bytes and not the decoded frame, so data that is no picture can
  // still be removed.
  EXPECT_TRUE(Big->BtnRemove->Enabled());
}

TEST_F(ImageFieldsTest, ThumbnailAsksBeforeRemovingAndMarksOnlyUserChanges) {
  int32_t Marks = 0;
  // Counts only the calls that set the modified mark; a call that resets it adds nothing.
  ProjectHost.SetModified = [&](bool On) { Marks += On ? 1 : 0; };
  Fill(Buf, Picture("img_b8.bmp"));
  auto* T = Make<TGrid_Image_Memory_Thumbnail>(96, 72);
  T->SetImageDataQuiet(&Buf); // the binding's load
  EXPECT_EQ(Marks, 0);
  EXPECT_TRUE(T->BtnRemove->Enabled());
  TScriptService Script;
  Script.ExpectMessageDialog("Thumbnail removing", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_EQ(S(Text), "Do you really want to remove\r\nthe thumbnail image?");
    return 7; // No
  });
  T->RemoveClick();
  EXPECT_GT(Buf.Size, 0);
  EXPECT_EQ(Marks, 0);
  Script.ExpectMessageDialog("Thumbnail removing",
                             [](const Str&, const std::vector<Str>&) { return 6; });
  // The answer 6 is Yes, as 7 was No above. The buffer is emptied and the project marked exactly
  // once, so the refused attempt before it has left no mark behind.
  T->RemoveClick();
  EXPECT_EQ(Buf.Size, 0);
  EXPECT_EQ(Marks, 1);
  EXPECT_FALSE(T->BtnRemove->Enabled());
  // The plain kind removes without asking.
  Fill(Buf, Picture("img_b8.bmp"));
  auto* P = Make<TGrid_Image_Memory>(96, 72);
  P->SetImageData(&Buf);
  P->RemoveClick();
  EXPECT_EQ(Buf.Size, 0);
  // Import works on a copy: a cancelled dialog leaves the image alone.
  Fill(Buf, "old");
  ControlServices.ImportImageDialog = [](TMemBufInfo& I) {
    Fill(I, "changed");
    return false;
  };
  P->ImportClick();
  EXPECT_EQ(Bytes(Buf), "old");
  ControlServices.ImportImageDialog = [](TMemBufInfo& I) {
    Fill(I, Picture("img_b4.bmp"));
    return true;
  };
  P->ImportClick();
  EXPECT_EQ(Bytes(Buf), Picture("img_b4.bmp"));
  EXPECT_TRUE(P->HasPicture());
  // A thumbnail takes at most what a project file holds of one: a larger
  // picture is not taken, and the user is told.
  EXPECT_EQ(T->MaxBytes, ThumbnailLimit);
  // The buffer was changed through the other field, so the thumbnail is bound again to see the new
  // bytes. The quiet call keeps this from counting as a change of the user.
  T->SetImageDataQuiet(&Buf);
  // The larger size has to come first: its refusal is checked by the buffer still holding
  // img_b4.bmp. The second round shows that the limit itself is still accepted.
  for (const int32_t Size : {ThumbnailLimit + 1, ThumbnailLimit}) {
    SCOPED_TRACE(Size);
    ControlServices.ImportImageDialog = [Size](TMemBufInfo& I) {
      // These bytes are no picture at all; the import looks only at their number here, and the
      // accepted round takes them.
      Fill(I, std::string(size_t(Size), 'p'));
      return true;
    };
    if (Size > ThumbnailLimit)
      Script.ExpectMessageDialog("Import image", [](const Str& Text, const std::vector<Str>&) {
        EXPECT_EQ(S(Text), "The picture was not taken: it takes 4,194,305 bytes, more than the "
                           "4,194,304 bytes a project file holds.");
        return 1;
      });
    T->ImportClick();
    EXPECT_EQ(Buf.Size, Size > ThumbnailLimit ? int32_t(Picture("img_b4.bmp").size()) : Size);
  }
}

// ---- Image source ----

TEST_F(ImageFieldsTest, ImageSourcePreviewFollowsTheKindOfTheSelection) {
  TMemBufInfo Logo;
  InitByteBuf(Logo);
  Fill(Logo, Picture("img_b8.bmp"));
  // The test owns this decoded image and the field only borrows it for its preview. That is why
  // the field is freed before the image at the end.
  TBmpImage* LogoImage = nullptr;
  LoadImageCell(Logo.Data, Logo.Size, LogoImage);
  // Any name but "Logo" finds nothing, which makes the item "Gone" a project image that no longer
  // exists.
  ControlServices.FindProjectImage = [&](const Str& N) {
    return S(N) == "Logo" ? LogoImage : nullptr;
  };
  auto* F = Make<TGrid_ImageSource>(200, 40);
  // Each item carries two \x02 characters after its text; the text used to select an item leaves
  // them out.
  F->SetSourceItems(
      Str("None\x02\x02\r\nDefault\x02\x02\r\nLogo\x02\x02\r\nFILE = a.bmp\x02\x02\r\n"
          "URL = http://x/a.gif\x02\x02\r\nRESOURCE = R1\x02\x02\r\nCONDVAR = V\x02\x02"
          "\r\nCABFILE = c.bmp\x02\x02\r\nGone\x02\x02"));
  const int32_t Before = Stores;
  F->SetSourceText(Str("Logo"));
  EXPECT_EQ(F->PreviewImage, LogoImage);
  EXPECT_EQ(F->PreviewOffset, -1);
  EXPECT_EQ(Stores, Before) << "a load is no change of the user";
  // Cells of the default strip are 32 apart. CABFILE shares the cell of FILE at 128, and "Gone"
  // falls back to the cell of "None" at 32. Item 2 is left out because it shows a picture and has
  // no cell.
  const struct {
    int32_t Item, Offset;
  } Cases[] = {{0, 32}, {1, 64}, {3, 128}, {4, 160}, {5, 192}, {6, 224}, {7, 128}, {8, 32}};
  for (const auto& C : Cases) {
    F->Combo->SetItemIndex(C.Item);
    F->RefreshPreview();
    EXPECT_EQ(F->PreviewOffset, C.Offset) << C.Item;
    EXPECT_EQ(F->PreviewImage, nullptr);
  }
  // Eight rows give eight reports, one for each RefreshPreview, so setting the item index from
  // code reports nothing by itself.
  EXPECT_EQ(Stores, Before + 8);
  // A double click on "None" runs the new-image dialog and selects what it
  // made; on a file source it does nothing.
  int32_t Asked = 0;
  // The name arrives empty because a new image is wanted, not an existing one edited. The name
  // handed back decides the selection: "Logo" is item 2 of the list.
  ControlServices.ProjectImageDialog = [&](Str& Name) {
    ++Asked;
    EXPECT_TRUE(Name.Empty());
    Name = Str("Logo");
    return true;
  };
  F->Combo->SetItemIndex(3);
  F->RefreshPreview();
  F->FieldDblClick();
  EXPECT_EQ(Asked, 0);
  F->Combo->SetItemIndex(0);
  F->RefreshPreview();
  F->FieldDblClick();
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(F->Combo->ItemIndex(), 2);
  EXPECT_EQ(F->PreviewImage, LogoImage);
  FreeComponent(F);
  FreeImageCell(LogoImage);
  ClearBuf(Logo);
}

// ---- Image editor ----

TEST_F(ImageFieldsTest, PickingNeedsAStillPictureThatIsNeitherGifNorJpeg) {
  auto* E = Make<TGrid_ImageEdit>(300, 200);
  const struct {
    const char* File;
    bool CanPick;
  } Cases[] = {
      {"img_b24.bmp", true},     {"img_arrow.cur", true},
      {"img_blocks.jpg", false}, {"img_anim.gif", false},
      {"img_b4.bmp", true},      {"img_multi.ico", false}}; // several images: played, not picked
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    Fill(Buf, Picture(C.File));
    // A real colour is passed each time, so that for a picture without picking the editor itself
    // has to turn it into none.
    E->SetImage(&Buf, MakePixelRef(1, 1));
    EXPECT_TRUE(E->HasImage());
    EXPECT_EQ(E->BtnPick->Enabled(), C.CanPick);
    EXPECT_EQ(E->BtnRemoveTransparent->Enabled(), C.CanPick);
    // Where the colour cannot be removed it is none.
    EXPECT_EQ(E->TransparentColour() == clNoColour, !C.CanPick);
    EXPECT_TRUE(E->BtnRemove->Enabled());
  }
  ClearBuf(Buf);
  // The same rule holds without a picture: the colour passed in is dropped.
  E->SetImage(&Buf, 0x00FF00);
  EXPECT_FALSE(E->HasImage());
  EXPECT_FALSE(E->BtnRemove->Enabled());
  EXPECT_EQ(E->TransparentColour(), clNoColour);
}

TEST_F(ImageFieldsTest, PickTakesThePixelOnALeftClickAndRestoresOnAnother) {
  auto* E = Make<TGrid_ImageEdit>(300, 200);
  Fill(Buf, Picture("img_b24.bmp"));
  E->SetImage(&Buf, 0x0000FF);
  ASSERT_TRUE(E->BtnPick->Enabled());
  const int32_t Before = Stores;
  // The test calls the click handler directly, so it first puts the button down as a real click on
  // a toggle would.
  E->BtnPick->SetDown(true);
  E->PickClick();
  ASSERT_TRUE(E->PickMode());
  E->SurfaceMove(4, 3);
  EXPECT_EQ(S(E->PositionText()), "x: 4 - y: 3");
  // While picking, the transparent colour already follows the pixel under the mouse. The colour
  // from before is kept aside, so a right click can bring back 0x0000FF.
  EXPECT_EQ(E->TransparentColour(), MakePixelRef(4, 3));
  EXPECT_FALSE(E->ColourText().Empty());
  E->SurfaceDown(mbRight, 4, 3);
  EXPECT_FALSE(E->PickMode());
  EXPECT_FALSE(E->BtnPick->Down());
  EXPECT_EQ(E->TransparentColour(), 0x0000FFu);
  E->BtnPick->SetDown(true);
  E->PickClick();
  E->SurfaceMove(2, 5);
  E->SurfaceDown(mbLeft, 2, 5);
  EXPECT_EQ(E->TransparentColour(), MakePixelRef(2, 5));
  // The two rounds of picking, with their moves and clicks, add exactly two reports together.
  EXPECT_EQ(Stores, Before + 2);
  // Outside the picture nothing is taken.
  E->BtnPick->SetDown(true);
  E->PickClick();
  E->SurfaceMove(200, 100);
  EXPECT_EQ(E->TransparentColour(), MakePixelRef(2, 5));
  E->SurfaceDown(mbLeft, 200, 100);
  E->RemoveTransparentClick();
  EXPECT_EQ(E->TransparentColour(), clNoColour);
  // The picture could still have a colour picked, but with none set there is nothing to remove.
  // The button therefore depends on the colour as well as on the kind of picture.
  EXPECT_FALSE(E->BtnRemoveTransparent->Enabled());
}

TEST_F(ImageFieldsTest, AnimationPlaysByTimerAndStopsWithItsPicture) {
  auto* E = Make<TGrid_ImageEdit>(300, 200);
  Fill(Buf, Picture("img_anim.gif"));
  const auto T0 = std::chrono::steady_clock::now();
  E->SetImage(&Buf, clNoColour);
  // RefreshImage hands the frames to a timer and returns.
  EXPECT_LT(std::chrono::steady_clock::now() - T0, std::chrono::milliseconds(500));
  ASSERT_TRUE(E->Animated());
  EXPECT_TRUE(E->AnimationRunning());
  // The test has pumped no messages since SetImage, so the timer has had no chance to step yet.
  // WaitFor below is what lets it run.
  EXPECT_EQ(E->CurrentFrame(), 0);
  EXPECT_TRUE(WaitFor([&] { return E->CurrentFrame() != 0; }, 3000));
  // A new picture stops it; a still one does not start it.
  Fill(Buf, Picture("img_b8.bmp"));
  E->SetImage(&Buf, clNoColour);
  EXPECT_FALSE(E->AnimationRunning());
  EXPECT_EQ(E->CurrentFrame(), 0);
  // Removing the picture stops it.
  Fill(Buf, Picture("img_anim.gif"));
  E->SetImage(&Buf, clNoColour);
  ASSERT_TRUE(E->AnimationRunning());
  E->RemoveImageClick();
  EXPECT_FALSE(E->AnimationRunning());
  EXPECT_EQ(Buf.Size, 0);
  // A field freed while playing leaves nothing behind that still steps.
  Fill(Buf, Picture("img_anim.gif"));
  E->SetImage(&Buf, clNoColour);
  ASSERT_TRUE(E->AnimationRunning());
  FreeComponent(E);
  // Keeps handling messages for a while after the free: a timer that was still alive would fire
  // now and step an editor that is gone.
  PumpFor(200);
}

TEST_F(ImageFieldsTest, ZeroDelaysNeverBlockInput) {
  // The animation with every frame delay set to 0.
  std::string Gif = Picture("img_anim.gif");
  // 21 F9 04 opens a GIF graphic control block: introducer, label and a block size of 4. One flag
  // byte follows, then the frame delay as two bytes, low byte first, at offsets 4 and 5 from the
  // match.
  for (size_t At = Gif.find("\x21\xF9\x04"); At != std::string::npos;
       At = Gif.find("\x21\xF9\x04", At + 1)) {
    Gif[At + 4] = 0;
    Gif[At + 5] = 0;
  }
  Fill(Buf, Gif);
  auto* E = Make<TGrid_ImageEdit>(300, 200);
  E->SetImage(&Buf, clNoColour);
  ASSERT_TRUE(E->AnimationRunning());
  // Every delay in the file is 0, so this interval can only come from a lower bound in the editor.
  // Without one the timer would have no usable pace.
  EXPECT_GE(E->AnimationInterval(), 10u);
  // Clicks posted while it plays are all handled at once.
  int32_t Clicks = 0;
  auto* B = new TButton(Form);
  B->SetParent(Form);
  B->SetBounds(320, 10, 60, 22);
  B->OnClick = [&](TObject*) { ++Clicks; };
  Pump();
  // The clicks are only queued here and are handled while WaitFor pumps, in competition with the
  // timer's messages. All five have to get through with the animation still running afterwards.
  for (int32_t I = 0; I < 5; ++I) Click(B, 5, 5);
  EXPECT_TRUE(WaitFor([&] { return Clicks == 5; }, 2000));
  EXPECT_TRUE(E->AnimationRunning());
}

TEST_F(ImageFieldsTest, LoadingFilesTakesTheirPictureOrTheirThumbnailBlock) {
  auto* E = Make<TGrid_ImageEdit>(300, 200);
  // Binding the still empty buffer comes first, because LoadFromFile puts what it reads into the
  // bound buffer.
  E->SetImage(&Buf, clNoColour);
  WriteFile("imagefields_pic.bmp", Picture("img_b24.bmp"));
  const int32_t Before = Stores;
  E->LoadFromFile(Str("imagefields_pic.bmp"));
  EXPECT_EQ(Bytes(Buf), Picture("img_b24.bmp"));
  EXPECT_TRUE(E->HasImage());
  EXPECT_FALSE(E->IndexPanel->Visible());
  EXPECT_EQ(Stores, Before + 1);
  // A theme file without its thumbnail block leaves the buffer empty.
  WriteFile("imagefields_theme.rvq", "no container here");
  E->LoadFromFile(Str("imagefields_theme.rvq"));
  // For a theme file only its thumbnail block counts, so the raw bytes are not kept. The text file
  // below is the opposite case: its bytes are taken as they are and merely give no frame.
  EXPECT_EQ(Buf.Size, 0);
  EXPECT_FALSE(E->HasImage());
  // Not a picture: no frame.
  WriteFile("imagefields_text.txt", "hello");
  E->LoadFromFile(Str("imagefields_text.txt"));
  EXPECT_EQ(Bytes(Buf), "hello");
  EXPECT_FALSE(E->HasImage());
}

TEST_F(ImageFieldsTest, ProjectFileGivesItsThumbnailsThenItsImages) {
  // A project of two images with all three thumbnails, as the builder
  // writes it.
  Fill(ProjectThumbnail, Picture("img_b4.bmp"));
  Fill(ThemeThumbnail, Picture("img_b8.bmp"));
  Fill(GroupsThumbnail, Picture("img_b24.bmp"));
  // The images go into the project's own image table, one record each with the picture's bytes in
  // the MINFO field. The container writer takes them from there.
  TMFldStream& T = *Info_Images.Stream;
  const int32_t F = T.FieldIndexByName(Str("MINFO"));
  ASSERT_GE(F, 0);
  for (const char* N : {"img_b1.bmp", "img_blocks.jpg"}) {
    const std::string P = Picture(N);
    const int32_t R = T.AppendRecord(nullptr);
    ASSERT_TRUE(T.SetBufferCell(F, R, int32_t(P.size()), P.data()));
  }
  const bool Written =
      WriteProjectContainer(Str("imagefields_project.zud"), 0, nullptr, Str(), nullptr);
  // The result is kept in a variable so that the shared thumbnails are emptied even when writing
  // failed and the assertion ends the test. It also means that the pictures found below can only
  // have come from the file.
  for (TMemBufInfo* B : {&ProjectThumbnail, &ThemeThumbnail, &GroupsThumbnail}) ClearBuf(*B);
  ASSERT_TRUE(Written);

  auto* E = Make<TGrid_ImageEdit>(300, 200);
  E->SetImage(&Buf, clNoColour);
  E->LoadFromFile(Str("imagefields_project.zud"));
  // Three thumbnails and two images. The spin edit counts them from 1.
  EXPECT_EQ(E->ProjectImageCount(), 5);
  EXPECT_TRUE(E->IndexPanel->Visible());
  EXPECT_EQ(E->IndexSpin->MinValue(), 1);
  EXPECT_EQ(E->IndexSpin->MaxValue(), 5);
  EXPECT_EQ(E->IndexSpin->Value(), 1);
  EXPECT_EQ(Bytes(Buf), Picture("img_b4.bmp")) << "the project's thumbnail comes first";
  const int32_t Before = Stores;
  // After the project's thumbnail come those of the theme and the groups, then the images in
  // record order. Index 1 is not listed because loading already shows it; each step to another
  // index is one reported change.
  const struct {
    int32_t Index;
    const char* File;
  } Order[] = {{2, "img_b8.bmp"}, {3, "img_b24.bmp"}, {4, "img_b1.bmp"}, {5, "img_blocks.jpg"}};
  for (const auto& O : Order) {
    E->IndexSpin->SetValue(O.Index);
    EXPECT_EQ(Bytes(Buf), Picture(O.File)) << O.Index;
  }
  EXPECT_EQ(Stores, Before + 4);
  E->RemoveImageClick();
  // Removing drops the whole list taken from the project file and not just the picture on show, so
  // the index panel has nothing left to choose from.
  EXPECT_EQ(E->ProjectImageCount(), 0);
  EXPECT_FALSE(E->IndexPanel->Visible());
  EXPECT_EQ(Buf.Size, 0);
}

TEST_F(ImageFieldsTest, SimpleKindShowsNoTransparentColourTools) {
  auto* E = Make<TGrid_ImageEdit_Simple>(300, 200);
  EXPECT_FALSE(E->BtnPick->Visible());
  EXPECT_FALSE(E->BtnRemoveTransparent->Visible());
  EXPECT_FALSE(E->Separator->Visible());
  EXPECT_FALSE(E->InfoPanel->Visible());
  EXPECT_TRUE(E->BtnLoad->Visible());
}

// ---- Icon list ----

TEST_F(ImageFieldsTest, IconLibraryListsItsGroupsFromTheFileWithoutLoadingIt) {
  auto* L = Make<TGrid_IconLoad>(300, 300);
  const int32_t Before = Stores;
  ASSERT_TRUE(L->LoadFile(Str(ZUD_ICONS_DLL)));
  // No module of that name exists in the process, so listing the icons has not run any code of the
  // library.
  EXPECT_EQ(GetModuleHandleA("imagefields_icons.dll"), nullptr) << "never loaded as a module";
  // Images of a named group are numbered within it, while the group with an id holds a single
  // image and shows no number. In the named group the 32 x 32 image is the preferred one, not the
  // first or the largest.
  const struct {
    const char *Text, *Info;
    bool Preferred;
  } Want[] = {{"Name : GROUPED (1)", "16 X 16, 16 colors", false},
              {"Name : GROUPED (2)", "32 X 32, 16 colors", true},
              {"Name : GROUPED (3)", "48 X 48, 256 colors", false},
              {"Id : 7", "32 X 32, 16 colors", true}};
  ASSERT_EQ(L->EntryCount(), 4);
  for (int32_t I = 0; I < 4; ++I) {
    EXPECT_EQ(S(L->Entry(I).Text), Want[I].Text);
    EXPECT_EQ(S(L->Entry(I).Info), Want[I].Info);
    EXPECT_EQ(L->Entry(I).Preferred, Want[I].Preferred);
  }
  // The first entry is selected and the change reported.
  EXPECT_EQ(L->List->ItemIndex(), 0);
  EXPECT_EQ(Stores, Before + 1);
  // 16 colours are 4 bits for each pixel.
  EXPECT_EQ(L->SelectedBitCount(), 4);
  EXPECT_EQ(L->SelectedSquareSize(), 16);
  // Item heights: half the stored height plus 4, at least 36.
  EXPECT_EQ(L->List->ItemRect(0).bottom - L->List->ItemRect(0).top, 36);
  // An icon's stored height covers the picture and its mask. The 48 high image is stored as 96, so
  // half plus 4 gives 52; the 16 high one would give 20 and is raised to 36.
  EXPECT_EQ(L->List->ItemRect(2).bottom - L->List->ItemRect(2).top, 52);
  L->List->SetItemIndex(3);
  TMemBufInfo Icon, File;
  InitByteBuf(Icon);
  InitByteBuf(File);
  ASSERT_TRUE(L->GetSelectedIcon(&Icon, &File));
  EXPECT_EQ(Bytes(File), ReadFixture(ZUD_ICONS_DLL));
  ASSERT_GE(Icon.Size, 40);
  // The bytes start with the bitmap header, whose first field is its own size of 40, low byte
  // first. They carry no icon file directory in front.
  EXPECT_EQ(Icon.Data[0], 40) << "the image's own header";
  EXPECT_EQ(L->SelectedSquareSize(), 32);
  ClearBuf(Icon);
  ClearBuf(File);
}

TEST_F(ImageFieldsTest, IconFilesListTheirValidEntries) {
  auto* L = Make<TGrid_IconLoad>(300, 300);
  const std::string Three = ReadFixture(IconFolder() + "/three.ico");
  ASSERT_GT(Three.size(), 6u);
  WriteFile("imagefields_three.ico", Three);
  ASSERT_TRUE(L->LoadFile(Str("imagefields_three.ico")));
  ASSERT_EQ(L->EntryCount(), 3);
  EXPECT_EQ(S(L->Entry(0).Text), "1");
  EXPECT_EQ(S(L->Entry(2).Text), "3");
  EXPECT_EQ(L->Entry(2).BitCount, 8);
  // A damaged directory: it claims six entries, the second points past
  // the end; the valid ones are listed.
  std::string Bad = Three;
  // Byte 4 is the low byte of the directory's image count. Entries are 16 bytes long after a 6
  // byte header, so the second starts at 22 and its data offset sits at 34 to 37, set here to
  // 7F7F7F7F. Entries four to six are read from whatever follows the real directory and have to be
  // rejected as well.
  Bad[4] = 6;
  const size_t Second = 6 + 16;
  for (int I = 0; I < 4; ++I) Bad[Second + 12 + I] = char(0x7F);
  WriteFile("imagefields_bad.ico", Bad);
  ASSERT_TRUE(L->LoadFile(Str("imagefields_bad.ico")));
  ASSERT_EQ(L->EntryCount(), 2);
  EXPECT_EQ(S(L->Entry(0).Text), "1");
  // The number is the entry's place in the directory, not in the list, so the skipped second entry
  // leaves a gap.
  EXPECT_EQ(S(L->Entry(1).Text), "3");
  // Nothing usable: an empty list.
  WriteFile("imagefields_junk.ico", std::string("MZ") + std::string(100, 'x'));
  // The content starts like an executable in spite of the .ico name. The failed load also has to
  // drop the two entries listed before, or a selection from the old file would remain.
  EXPECT_FALSE(L->LoadFile(Str("imagefields_junk.ico")));
  EXPECT_EQ(L->EntryCount(), 0);
  EXPECT_EQ(L->SelectedBitCount(), 0);
  EXPECT_FALSE(L->GetSelectedIcon(nullptr, nullptr));
  EXPECT_FALSE(L->LoadFile(Str("imagefields_missing.ico")));
}

TEST_F(ImageFieldsTest, ScreenshotsOfTheEditorAndTheIconList) {
  Fill(Buf, Picture("img_blocks.jpg"));
  auto* E = Make<TGrid_ImageEdit>(300, 180);
  E->SetImage(&Buf, clNoColour);
  // The picture is on top of the scroll box's background.
  EXPECT_EQ(GetWindow(E->Scroll->Handle(), GW_CHILD), E->Surface->Handle());
  // Built by hand because Make places every control at (10, 10), where it would cover the editor.
  auto* L = new TGrid_IconLoad(Form);
  L->SetParent(Form);
  L->SetBounds(10, 200, 300, 200);
  L->Show();
  ASSERT_TRUE(L->LoadFile(Str(ZUD_ICONS_DLL)));
  L->List->SetItemIndex(1);
  Pump();
  EXPECT_TRUE(Screenshot(Form, "image_editor"));
  E->Hide();
  L->SetBounds(10, 10, 300, 380);
  Pump();
  EXPECT_TRUE(Screenshot(Form, "icon_list"));
}

// ---- Registration ----

TEST_F(ImageFieldsTest, RegisteredKindsReplaceTheStandIns) {
  using K = TGridControlKind;
  // SetUp has already registered the classes, so creating by kind has to give the real controls.
  for (const K Kind : {K::TGrid_ColorField, K::TGrid_ImageSource, K::TGrid_BackgroundPreview_Square,
                       K::TGrid_Image_Memory_Thumbnail}) {
    TControl* C = CreateGridControl(Kind, Form);
    ASSERT_NE(C, nullptr);
    EXPECT_FALSE(IsGridStandIn(C)) << GridControlKindName(Kind);
    FreeComponent(C);
  }
  auto* Sq = Make<TGrid_BackgroundPreview_Square>(40, 17);
  Sq->SetBounds(0, 0, 90, 30);
  // The width asked for is 90, but the square kind takes its width from the height of 30.
  EXPECT_EQ(Sq->Width(), 30);
}

} // namespace
