// The project's images under Wine: undecodable files refused, names
// checked, references followed through rename and removal; stored images
// that no longer decode kept with a placeholder, also through a save and
// a read; the images page's commands and its screenshot.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "gfx/DcBmpUt_image.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/languages/UZUD_181_ProjectIcons.h"
#include "ui/main/languages/UZUD_181_ProjectImages.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/VclTest.h"
#include "sys/FilesUt.h"
#include "project/utils/UZUD_181_Const.h"

namespace {

// A W x H bitmap file, 24 bits, a colour ramp; Claimed (when given) is the
// size its header states instead.
Str Bmp(int32_t W, int32_t H, int32_t ClaimedW = 0, int32_t ClaimedH = 0) {
  // Bitmap rows are padded to a multiple of 4 bytes: W = 1 gives (3 + 3) & ~3 = 4, W = 2 gives 8,
  // W = 4 needs no padding and gives 12.
  const int32_t Stride = (W * 3 + 3) & ~3;
  // 54 bytes of headers (14 for the file, 40 for the picture) come before the pixels, so a 1 x 1
  // bitmap is 58 bytes and an 8 x 8 one 246. The zero fill covers the row padding and each header
  // field not set below.
  std::string B(54 + static_cast<size_t>(Stride) * H, '\0');
  // Writes V with its lowest byte first, as the header fields need it, whatever the byte order of
  // the machine.
  auto Put32 = [&](size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) B[At + I] = static_cast<char>(V >> (8 * I));
  };
  B[0] = 'B';
  B[1] = 'M';
  Put32(2, static_cast<uint32_t>(B.size()));
  Put32(10, 54);
  Put32(14, 40);
  // A claimed size goes into the header alone. The buffer stays sized for W and H, so Bmp(2, 2,
  // 30000, 30000) is 70 bytes long and a decoder that trusts its header would read far past them.
  Put32(18, ClaimedW ? ClaimedW : W);
  Put32(22, ClaimedH ? ClaimedH : H);
  B[26] = 1;
  B[28] = 24;
  Put32(34, static_cast<uint32_t>(Stride * H));
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      const size_t At = 54 + static_cast<size_t>(Y) * Stride + static_cast<size_t>(X) * 3;
      // The channels are stored blue, green, red. Up to 64 x 64, the largest size used here, no
      // channel wraps: at X = 63 blue is 64 + 189 = 253, at Y = 63 green is 128 + 126 = 254.
      B[At] = static_cast<char>(0x40 + X * 3);
      B[At + 1] = static_cast<char>(0x80 + Y * 2);
      B[At + 2] = static_cast<char>(0xF0 - X * 2);
    }
  return Str(B);
}

Str TinyBmp() {
  return Bmp(1, 1);
}

// The image of one icon entry: a 32-bit DIB of twice the height (colour,
// then an all-opaque mask).
Str IconDib(int32_t N) {
  // The mask has one bit per pixel and its rows are padded to 32 bits, so both N = 16 and N = 32
  // need 4 bytes per row. IconDib(16) is therefore 40 + 1024 + 64 = 1128 bytes.
  const int32_t MaskStride = ((N + 31) / 32) * 4;
  std::string B(40 + static_cast<size_t>(N) * N * 4 + static_cast<size_t>(MaskStride) * N, '\0');
  auto Put32 = [&](size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) B[At + I] = static_cast<char>(V >> (8 * I));
  };
  Put32(0, 40);
  Put32(4, N);
  // An icon's header states the height of the colour picture and the mask together. With N here
  // the mask would not be counted as part of the picture.
  Put32(8, 2 * N);
  B[12] = 1;
  B[14] = 32;
  // Only the first channel and the alpha byte are set. The mask rows behind the colours stay zero,
  // which means opaque, and 0x20 + 199 = 231 still fits in a byte.
  for (int32_t P = 0; P < N * N; ++P) {
    B[40 + P * 4] = static_cast<char>(0x20 + P % 200);
    B[40 + P * 4 + 3] = '\xFF';
  }
  return Str(B);
}

// Reads the stored icon straight from the table, not through the decoded frame, so the tests can
// tell the bytes from what is shown. A missing cell and an empty one both give an empty text.
Str IconBytes(int32_t Row) {
  TMFldStream& T = *Info_Icons.Stream;
  const TMemBufInfo* B = T.BufferCell(T.FieldIndexByName(Str("MINFO")), Row);
  return B && B->Data ? Str(reinterpret_cast<const char*>(B->Data), B->Size) : Str();
}

Str Bytes(const TMemBufInfo* B) {
  return B && B->Data ? Str(reinterpret_cast<const char*>(B->Data), B->Size) : Str();
}

// Bytes of an image file that does not decode, each as a stored project
// could come to hold it.
struct TDamaged {
  const char* What;
  Str Bytes;
};
// The order counts: the tests name the rows "Broken" plus the position in this list, and two
// others take entry 0, the truncated bitmap, as their damaged image.
std::vector<TDamaged> DamagedImages() {
  // Cut at 80 bytes, this bitmap keeps its whole 54-byte header but only 26 of its 192 pixel
  // bytes: one row of 24 and a bit of the next.
  const Str Good = Bmp(8, 8);
  return {
      {"truncated bitmap", Str(Good.View().substr(0, 80))},
      {"bitmap claiming 30000 x 30000 pixels", Bmp(2, 2, 30000, 30000)},
      {"bitmap signature only", Str("BM this is no bitmap at all")},
      {"GIF header without a picture", Str(std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13))},
      {"JPEG start without a frame",
       Str(std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01", 15))},
      {"icon entry beyond the data",
       Str(std::string("\x00\x00\x01\x00\x01\x00\x20\x20\x00\x00\x01\x00\x20\x00"
                       "\x00\x10\x00\x00\x00\x40\x00\x00",
                       22))},
      {"PNG picture (not shown by the builder)",
       Str(std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16))},
  };
}

// Goes through GetImageMInfo, so a row that has no such cell reads as empty bytes, the same as a
// row whose cell holds nothing.
Str RowBytes(int32_t Row) {
  const TMemBufInfo* B = GetImageMInfo(&Info_Images, Row);
  return B && B->Data ? Str(reinterpret_cast<const char*>(B->Data), B->Size) : Str();
}

// A stored row as a read project holds it: no check of the bytes.
int32_t StoreRawImage(const char* Name, const Str& Bytes) {
  // Writes into the table directly, past the checks of AddProjectImage, so damaged bytes, empty
  // bytes and an empty name can all be stored. DIB and IMGINFO are not filled: UpdateProjectImages
  // or a read of the project has to follow before the picture is looked at.
  TMFldStream& T = *Info_Images.Stream;
  const int32_t R = T.AppendRecord(nullptr);
  T.SetStringByName(Str("REFNAME"), R, Str(Name));
  // INDEX is the row number at the time of the append, so it matches the row only as long as no
  // earlier row is removed.
  T.SetIntegerByName(Str("INDEX"), R, R);
  T.SetIntegerByName(Str("MASKCOLOR"), R, 0x1FFFFFFF);
  T.SetBufferCell(T.FieldIndexByName(Str("MINFO")), R, Bytes.Length(), Bytes.Ptr());
  return R;
}

class ProjectImages : public ::testing::Test {
protected:
  VclTest::TWatchdog Dog{30000};
  TFormMain* F = nullptr;
  // Replies of the image dialog, taken from the front, one for each time it opens. An empty queue
  // answers as Cancel, so a test that forgets to queue a reply sees the command do nothing.
  std::vector<TImageChoice> Answers;
  void SetUp() override {
    VclTest::InitTests();
    F = MainFormTest::OpenMainForm();
    // Replaces the image dialog for the whole test, so that Add and Edit run without a window. The
    // function holds this fixture's address and must not outlive it.
    ProjectImagesHost.ImageDialog = [this](TImageChoice& C) {
      if (Answers.empty()) return false;
      C = Answers.front();
      Answers.erase(Answers.begin());
      return true;
    };
  }
  void TearDown() override {
    // The dialog function goes first because it points into this fixture, which is destroyed after
    // the test.
    ResetProjectImagesHost();
    MainFormTest::CloseMainForm(F);
  }
  static Str Ref(const char* Section, const char* Key) {
    // Two levels are read: the visual property's value is itself a text of keys, and IMGNAME is
    // one of them. A property that is not there gives an empty text, which is also what a cleared
    // reference gives.
    return ReadIniTopKey(ReadVisualKey(PrjInfoText, Str(Section), Str(Key), Str()), Str("IMGNAME"));
  }
  static void SetRef(const char* Section, const char* Key, const char* Name) {
    // Look starts empty, so the value written holds IMGNAME and no other key.
    Str Look;
    WriteIniTopKey(Look, Str("IMGNAME"), MakeImageReference(Str(Name)));
    WriteVisualKeyNeutral(PrjInfoText, Str(Section), Str(Key), Look);
  }
};

TEST_F(ProjectImages, AddRefusesUndecodableFilesAndNamesInUse) {
  const int32_t Before = Info_Images.Stream->RowCount();
  // The expected messages are queued before the command that shows them, since the message is
  // answered while AddProjectImage is still running.
  VclTest::TScriptService S;
  S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(T.View().find("not a picture"), std::string_view::npos);
    return 1;
  });
  // The name is free here, so the refusal can only come from the bytes. The same name is used
  // again below, which also shows that a refused image does not reserve it.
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
  // This picture decodes and the name differs from "Logo" in case only, so the name check alone
  // refuses it.
  Answers.push_back({TinyBmp(), Str("logo")});
  EXPECT_EQ(AddProjectImage(), -1);
  EXPECT_EQ(Info_Images.Stream->RowCount(), Before + 1);
}

TEST_F(ProjectImages, AddAndEditKeepTheImagesWithinWhatAProjectFileHolds) {
  // Within a lowered bound: an image that would take the images past what
  // a project file holds of them is not stored, and the user is told; the
  // images stay as they were.
  const int32_t Saved = ProjectInflateLimit;
  Answers.push_back({Bmp(8, 8), Str("Small")});
  F->TBImages_Add->Click();
  ASSERT_EQ(Info_Images.Stream->RowCount(), 1);
  TMemBufInfo Table;
  // The buffer has to be initialised before the table is saved into it, and this test frees it
  // again with ClearBuf once the size is known.
  InitByteBuf(Table);
  SaveTableToBuffer(*Info_Images.Stream, Table);
  // Room for about 1000 more bytes than the table takes with its 246-byte image. A 64 x 64 bitmap
  // is 54 + 192 * 64 = 12342 bytes and cannot fit; a 16 x 16 one is 54 + 48 * 16 = 822 and leaves
  // 178 for the row's other cells.
  ProjectInflateLimit = Table.Size + 1000;
  ClearBuf(Table);
  {
    VclTest::TScriptService S;
    // Two warnings are expected, one for the refused add and one for the refused edit.
    for (int I = 0; I < 2; ++I)
      S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
        EXPECT_EQ(T.View().rfind("The image was not stored: the project images would take ", 0), 0u)
            << T.View();
        EXPECT_NE(T.View().find(" a project file holds."), std::string_view::npos);
        return 1;
      });
    Answers.push_back({Bmp(64, 64), Str("Large")});
    F->TBImages_Add->Click();
    EXPECT_EQ(Info_Images.Stream->RowCount(), 1);
    // The edit works on the current row, and its button is enabled by UpdateImageCommands, so the
    // row is selected first and the commands updated after it.
    SelectTableRow(Info_Images, 0);
    F->UpdateImageCommands();
    Answers.push_back({Bmp(64, 64), Str("Larger")});
    F->TBImages_Edit->Click();
  }
  // Name and bytes are both checked: a refused edit must not leave the new name "Larger" on the
  // old picture.
  EXPECT_EQ(GetImageName(0), "Small");
  const TMFldStream& T = *Info_Images.Stream;
  EXPECT_EQ(Bytes(T.BufferCell(T.FieldIndexByName(Str("MINFO")), 0)), Bmp(8, 8));
  // Within the bound it is stored.
  Answers.push_back({Bmp(16, 16), Str("Medium")});
  F->TBImages_Add->Click();
  EXPECT_EQ(Info_Images.Stream->RowCount(), 2);
  // Puts the shared limit back for the tests that follow.
  ProjectInflateLimit = Saved;
}

// The project's thumbnail: "Import image" opens the load-image dialog on a
// copy of the thumbnail; the picture loaded there is taken on Ok when it
// decodes; Cancel or a file that is no picture keeps the thumbnail.
TEST_F(ProjectImages, ImportImageLoadsThePictureInTheLoadImageDialog) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Current project;Project")));
  VclTest::Pump();
  TGrid_Image_Memory* Thumb = nullptr;
  // Takes the first image field that is visible, since the test presses the button a user would
  // see on the page just opened.
  for (int32_t I = 0; !Thumb && I < F->Grid_Basics->ControlCount(); ++I)
    if (auto* T = dynamic_cast<TGrid_Image_Memory*>(F->Grid_Basics->Controls(I)); T && T->Visible())
      Thumb = T;
  ASSERT_NE(Thumb, nullptr);
  char Cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, Cwd);
  const std::string Picture = std::string(Cwd) + "\\import_image.bmp",
                    NoPicture = std::string(Cwd) + "\\import_image_bad.bmp";
  // The two pictures differ in length, 90 bytes against 58, so comparing the bytes tells at once
  // which of them the thumbnail holds.
  const Str Good = Bmp(4, 3), Old = TinyBmp();
  ASSERT_EQ(WriteStrToFile(Str(Picture.c_str()), Good, fmReadWriteCreate), 0);
  ASSERT_EQ(
      WriteStrToFile(Str(NoPicture.c_str()), Str("BM this is no bitmap at all"), fmReadWriteCreate),
      0);
  ClearBuf(ProjectThumbnail);
  InsertBytes(Old.Length(), 1, 0, Old.Ptr(), ProjectThumbnail);
  // The thumbnail is filled once, before the loop, and each case starts from what the one before
  // left. The case that replaces it therefore has to come last.
  const struct {
    const char* What;
    const std::string* File;
    bool Ok;
    Str After;
  } Cases[] = {{"Cancel", &Picture, false, Old},
               {"no picture", &NoPicture, true, Old},
               {"a picture", &Picture, true, Good}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    std::string Caption;
    VclTest::TScriptService S;
    // Stands in for the file dialog that the load button opens. Both FileName and Files are
    // filled, so the chosen file is found whichever of them is read.
    S.ExpectOpen([&](TOpenDialog& D) {
      D.FileName = Str(C.File->c_str());
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
    // The case is recognised by the address of its file name. The cancelled case loads a good
    // picture and gets no warning, so what keeps the old thumbnail there is Cancel and not a
    // refusal.
    if (C.File == &NoPicture)
      S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
        EXPECT_NE(T.View().find("not a picture"), std::string_view::npos);
        return 1;
      });
    // The script is set up before the import button is pressed, because the load-image dialog has
    // to be answered while that click is still being handled. Returning false means the dialog is
    // not up yet and the step is tried again.
    VclTest::TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      Caption = std::string(D->Caption().View());
      TGrid_ImageEdit* Field = nullptr;
      for (int32_t I = 0; !Field && I < D->GridNewEditItem->ControlCount(); ++I)
        Field = dynamic_cast<TGrid_ImageEdit*>(D->GridNewEditItem->Controls(I));
      EXPECT_NE(Field, nullptr);
      // Without the field the check above fails, but the dialog is still closed below, so the
      // click that opened it can return.
      if (Field) Field->BtnLoad->Click();
      (C.Ok ? D->BtnOk : D->BtnCancel)->Click();
      return true;
    }});
    Thumb->BtnImport->Click();
    VclTest::Pump();
    EXPECT_TRUE(Script.Finished());
    EXPECT_EQ(Caption, "Load image");
    EXPECT_EQ(Bytes(&ProjectThumbnail), C.After);
  }
  // The thumbnail is a global of the project, so it is emptied for the tests that follow.
  ClearBuf(ProjectThumbnail);
  DeleteFileA(Picture.c_str());
  DeleteFileA(NoPicture.c_str());
}

// A project image is edited by name or, unknown, added.
TEST_F(ProjectImages, ProjectImageButtonsReachTheImageDialog) {
  ASSERT_TRUE(ControlServices.ProjectImageDialog);
  const int32_t Before = Info_Images.Stream->RowCount();
  Str Name;
  Answers.push_back({TinyBmp(), Str("Banner")});
  // Name is still empty, so this call adds an image and hands back the name given in the dialog.
  ASSERT_TRUE(ControlServices.ProjectImageDialog(Name));
  EXPECT_EQ(Name, "Banner");
  EXPECT_EQ(Info_Images.Stream->RowCount(), Before + 1);
  Name = Str("BANNER");
  Answers.push_back({TinyBmp(), Str("Header")});
  // "BANNER" finds the image "Banner" whatever the case, so it is edited in place: the row count
  // stays at Before + 1 and Name comes back as the new name.
  ASSERT_TRUE(ControlServices.ProjectImageDialog(Name));
  EXPECT_EQ(Name, "Header") << "the edited image's new name";
  EXPECT_EQ(Info_Images.Stream->RowCount(), Before + 1);
  EXPECT_FALSE(ControlServices.ProjectImageDialog(Name)) << "Cancel";
  EXPECT_EQ(Name, "Header");
}

TEST_F(ProjectImages, RenameAndRemoveFollowTheReferences) {
  Answers.push_back({TinyBmp(), Str("Logo")});
  Answers.push_back({TinyBmp(), Str("Other")});
  // The two calls run in the order written, so Logo takes the first queued reply and Other the
  // second.
  const int32_t Logo = AddProjectImage(), Other = AddProjectImage();
  ASSERT_GE(Other, 0);
  SetRef("PAGE_INTR", "TitleImg", "Logo");
  SetRef("PAGE_INTR", "Image", "Other");
  // Written in lower case on purpose: a rename has to follow this reference too, although the
  // image is called "Logo".
  SetRef("BACKCLOTH", "BCImg2", "logo");

  // The same name kept: accepted, nothing refused.
  Answers.push_back({TinyBmp(), Str("Logo"), 0xFF00FF});
  // An edit that keeps the name finds that name in use by its own row, which must not count as a
  // clash. The new mask colour shows that the edit was carried out.
  EXPECT_TRUE(EditProjectImage(Logo));
  EXPECT_EQ(Info_Images.Stream->GetIntegerByName(Str("MASKCOLOR"), Logo), 0xFF00FF);

  Answers.push_back({TinyBmp(), Str("Brand")});
  EXPECT_TRUE(EditProjectImage(Logo));
  EXPECT_EQ(Ref("PAGE_INTR", "TitleImg"), MakeImageReference(Str("Brand")));
  EXPECT_EQ(Ref("BACKCLOTH", "BCImg2"), MakeImageReference(Str("Brand")));
  EXPECT_EQ(Ref("PAGE_INTR", "Image"), MakeImageReference(Str("Other")));

  {
    VclTest::TScriptService S;
    // The answer 2 keeps the image and 1, given below, removes it.
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 2; });
    EXPECT_FALSE(RemoveProjectImage(Logo));
    EXPECT_EQ(GetImageName(Logo), "Brand");
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    EXPECT_TRUE(RemoveProjectImage(Logo));
  }
  EXPECT_EQ(FindImageByRefName(Str("Brand")), -1);
  // Removal clears the references to the image, the one first written as "logo" included, while
  // the reference to the other image stays.
  EXPECT_TRUE(Ref("PAGE_INTR", "TitleImg").Empty());
  EXPECT_TRUE(Ref("BACKCLOTH", "BCImg2").Empty());
  EXPECT_EQ(Ref("PAGE_INTR", "Image"), MakeImageReference(Str("Other")));
}

TEST_F(ProjectImages, StoredImagesThatNoLongerDecodeKeepTheirBytesBehindAPlaceholder) {
  const std::vector<TDamaged> Damaged = DamagedImages();
  // Each sample is first shown not to decode. Otherwise a placeholder missing further down could
  // mean a good sample as well as a fault in the update.
  for (const TDamaged& D : Damaged) EXPECT_FALSE(ImageBytesDecode(D.Bytes)) << D.What;
  EXPECT_TRUE(ImageBytesDecode(Bmp(8, 8)));

  // Starts from an empty table, so "Good" is row 0, the seven damaged images are rows 1 to 7 and
  // "Empty" is row 8.
  Info_Images.Stream->Clear();
  StoreRawImage("Good", Bmp(8, 8));
  for (size_t I = 0; I < Damaged.size(); ++I)
    StoreRawImage(("Broken" + std::to_string(I)).c_str(), Damaged[I].Bytes);
  StoreRawImage("Empty", Str());
  UpdateProjectImages(Info_Images, false);

  // Only the row without bytes goes; every other row stays as stored.
  ASSERT_EQ(Info_Images.Stream->RowCount(), static_cast<int32_t>(Damaged.size()) + 1);
  EXPECT_EQ(FindImageByRefName(Str("Empty")), -1);
  TBmpImage* Good = GetImageDIB(&Info_Images, 0);
  ASSERT_NE(Good, nullptr);
  EXPECT_FALSE(IsImagePlaceholder(Good));
  EXPECT_EQ(BmpImageWidth(Good), 8);
  EXPECT_NE(Info_Images.Stream->GetStringByName(Str("IMGINFO"), 0).View().find("8 x 8"),
            std::string_view::npos);
  for (size_t I = 0; I < Damaged.size(); ++I) {
    SCOPED_TRACE(Damaged[I].What);
    // Looked up by name, which also proves that the damaged row kept its name through the update.
    const int32_t R = FindImageByRefName(Str(("Broken" + std::to_string(I)).c_str()));
    ASSERT_GE(R, 0);
    EXPECT_EQ(RowBytes(R), Damaged[I].Bytes);
    EXPECT_TRUE(IsImagePlaceholder(GetImageDIB(&Info_Images, R)));
    EXPECT_NE(Info_Images.Stream->GetStringByName(Str("IMGINFO"), R).View().find("no longer"),
              std::string_view::npos);
  }
  // The image fields find the placeholder by name as they find a picture.
  ASSERT_TRUE(ControlServices.FindProjectImage);
  EXPECT_TRUE(IsImagePlaceholder(ControlServices.FindProjectImage(Str("broken0"))));
  // The same picture object is expected, not an equal one. That holds because nothing has decoded
  // the row again since Good was fetched.
  EXPECT_EQ(ControlServices.FindProjectImage(Str("Good")), Good);
}

TEST_F(ProjectImages, ASavedProjectWithADamagedImageReadsBackWithItsRowAndNames) {
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  Info_Images.Stream->Clear();
  StoreRawImage("Logo", Bmp(16, 12));
  const Str Broken = DamagedImages()[0].Bytes;
  StoreRawImage("Broken", Broken);
  SetRef("PAGE_INTR", "TitleImg", "Logo");
  // Also judged from outside (tests/judge_images.py, run by ctest).
  const Str Path(ZUD_BINARY_DIR "/ui/main/images_damaged.zud");
  // A file left by an earlier run must not make the read below succeed. The new file is not
  // deleted at the end, as it is judged from outside afterwards.
  DeleteFileA(Path.c_str());
  ASSERT_TRUE(SaveProject(Path, 0));
  // Emptying the project first makes sure that what is found after the read came from the file and
  // not from memory.
  F->ResetProject();
  EXPECT_EQ(Info_Images.Stream->RowCount(), 0);

  ASSERT_TRUE(F->LoadProjectFile(Path));
  // Our own files keep their names: the references still find the image.
  ASSERT_EQ(Info_Images.Stream->RowCount(), 2);
  const int32_t Logo = FindImageByRefName(Str("Logo")), Bad = FindImageByRefName(Str("Broken"));
  ASSERT_GE(Logo, 0);
  ASSERT_GE(Bad, 0);
  EXPECT_EQ(Ref("PAGE_INTR", "TitleImg"), MakeImageReference(Str("Logo")));
  EXPECT_EQ(BmpImageWidth(GetImageDIB(&Info_Images, Logo)), 16);
  EXPECT_TRUE(IsImagePlaceholder(GetImageDIB(&Info_Images, Bad)));
  EXPECT_EQ(RowBytes(Bad), Broken);
  // Shown in the list, one grid row each.
  ASSERT_NE(F->Grid_Images, nullptr);
  // The two images and the heading row.
  EXPECT_EQ(F->Grid_Images->RowCount(), 3);
}

// A stored image without bytes is left out when the project is read; what
// referred to it refers to nothing, the other images keep their names and
// colours, and Save as without an edit writes that state, which reads back
// unchanged.
TEST_F(ProjectImages, AnImageWithoutBytesLeavesNoReferenceBehind) {
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  Info_Images.Stream->Clear();
  StoreRawImage("Logo", Bmp(16, 12));
  StoreRawImage("Empty", Str());
  // "Green" is stored behind the empty row, so it moves from row 2 to row 1 when that row is left
  // out. Its own mask colour shows that the cells move along with it.
  const int32_t Green = StoreRawImage("Green", Bmp(4, 4));
  Info_Images.Stream->SetIntegerByName(Str("MASKCOLOR"), Green, 0x00FF00);
  struct TRef {
    const char* Section;
    const char* Key;
    const char* Name;
  };
  // Four of the six refer to the image that goes, one of them in lower case; the other two refer
  // to images that stay and must be left alone.
  const TRef Refs[] = {{"DEFAULT", "TitleImg", "Empty"}, {"DEFAULT", "MainBK", "Green"},
                       {"PAGE_INTR", "Image", "Logo"},   {"PAGE_READ", "FormBK", "empty"},
                       {"DLG_INTRO", "DlgImgBG", "Empty"}, {"BACKCLOTH", "BCImgBG", "Empty"}};
  for (const TRef& R : Refs) SetRef(R.Section, R.Key, R.Name);
  MainFormTest::AddTableRow(Info_Executions,
                            {{"@FLD@ExecPath", "a.exe"}, {"@FLD@ExecImage", "<.EI.Name:Empty>"}});
  MainFormTest::AddTableRow(Info_Executions,
                            {{"@FLD@ExecPath", "b.exe"}, {"@FLD@ExecImage", "<.EI.Name:Logo>"}});
  const Str Path(ZUD_BINARY_DIR "/ui/main/images_without_bytes.zud");
  const Str Copy(ZUD_BINARY_DIR "/ui/main/images_without_bytes_copy.zud");
  DeleteFileA(Copy.c_str());
  ASSERT_TRUE(SaveProject(Path, 0));

  // Run after both reads, so the copy is held to the same state as the first file. An ASSERT in
  // here leaves only this function, and the test goes on with its next step.
  auto ExpectRead = [&](const char* What) {
    SCOPED_TRACE(What);
    ASSERT_EQ(Info_Images.Stream->RowCount(), 2);
    const int32_t L = FindImageByRefName(Str("Logo")), G = FindImageByRefName(Str("Green"));
    ASSERT_GE(L, 0);
    ASSERT_GE(G, 0);
    EXPECT_EQ(FindImageByRefName(Str("Empty")), -1);
    EXPECT_EQ(Info_Images.Stream->GetIntegerByName(Str("MASKCOLOR"), L), 0x1FFFFFFF);
    EXPECT_EQ(Info_Images.Stream->GetIntegerByName(Str("MASKCOLOR"), G), 0x00FF00);
    for (const TRef& R : Refs) {
      // The case is ignored, so the reference written as "empty" is also expected to be cleared.
      const bool Gone = _stricmp(R.Name, "Empty") == 0;
      EXPECT_EQ(MainFormTest::ShownDelimited(Ref(R.Section, R.Key)),
                Gone ? "" : MainFormTest::ShownDelimited(MakeImageReference(Str(R.Name))))
          << R.Section << " " << R.Key;
    }
    const int32_t Img = Info_Executions.Stream->FieldIndexByName(Str("@FLD@ExecImage"));
    const int32_t P = Info_Executions.Stream->FieldIndexByName(Str("@FLD@ExecPath"));
    for (int32_t R = 0; R < Info_Executions.Stream->RowCount(); ++R) {
      // The rows are told apart by their program path and not by position: "a.exe" referred to the
      // image without bytes, "b.exe" to "Logo".
      const std::string Exe(Info_Executions.Stream->GetString(P, R).View());
      EXPECT_EQ(MainFormTest::ShownDelimited(Info_Executions.Stream->GetString(Img, R)),
                Exe == "a.exe" ? "" : "<.EI.Name:Logo>")
          << Exe;
    }
    // Clearing the references is part of the read and must not mark the project as changed by the
    // user.
    EXPECT_FALSE(F->ProjectModified);
  };
  F->ResetProject();
  ASSERT_TRUE(F->LoadProjectFile(Path));
  ExpectRead("read");
  {
    // Save as, no edit in between: what is written is what was read.
    VclTest::TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = Copy;
      return true;
    });
    F->SaveAs1->Click();
    VclTest::Pump();
  }
  F->ResetProject();
  ASSERT_TRUE(F->LoadProjectFile(Copy));
  ExpectRead("saved as and read again");
  DeleteFileA(Path.c_str());
  DeleteFileA(Copy.c_str());
}

TEST_F(ProjectImages, OlderTablesGetTheirIndexAndNumberedNames) {
  TMFldStream& T = *Info_Images.Stream;
  T.Clear();
  for (int32_t I = 0; I < 13; ++I) StoreRawImage("", TinyBmp());
  // Taking these two columns away makes the table look like one from an older project. Each index
  // is looked up just before its use, because deleting a column can move the others.
  T.DeleteField(T.FieldIndexByName(Str("INDEX")));
  T.DeleteField(T.FieldIndexByName(Str("DIB")));
  UpdateProjectImages(Info_Images, true);
  ASSERT_EQ(T.RowCount(), 13);
  EXPECT_EQ(GetImageName(0), "[IMAGE_0]");
  EXPECT_EQ(GetImageName(11), "[IMAGE_11]");
  // Thirteen rows are made in order to reach this one: rows 0 to 11 are named after their number,
  // but row 12 gets the default name and 0xFFFF as its INDEX.
  EXPECT_EQ(GetImageName(12), "[IMAGE_DEFAULT]");
  EXPECT_EQ(T.GetIntegerByName(Str("INDEX"), 12), 0xFFFF);
  EXPECT_EQ(T.GetIntegerByName(Str("MASKCOLOR"), 5), 0x1FFFFFFF);
  // The picture cell came back with the table's layout.
  EXPECT_FALSE(IsImagePlaceholder(GetImageDIB(&Info_Images, 12)));
  EXPECT_NE(GetImageDIB(&Info_Images, 12), nullptr);
}

TEST_F(ProjectImages, FileTagsAreTakenNames) {
  const int32_t File = MainFormTest::AddTableRow(Info_Files, {{"@FLD@Tag", "Banner"}});
  EXPECT_EQ(FindFileByTag(Str("BANNER")), File);
  EXPECT_EQ(FindFileByTag(Str("Other")), -1);
  VclTest::TScriptService S;
  S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(T.View().find("file tag"), std::string_view::npos);
    return 1;
  });
  // The picture decodes and no image has this name, so the refusal can only come from the file
  // tag, which is compared without regard to case.
  Answers.push_back({TinyBmp(), Str("banner")});
  EXPECT_EQ(AddProjectImage(), -1);
  EXPECT_EQ(FindImageByRefName(Str("banner")), -1);
}

TEST_F(ProjectImages, ThePageCommandsFollowTheCurrentRow) {
  // Where the image fields' go-to button leads.
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Images;Images")));
  VclTest::Pump();
  ASSERT_NE(F->Grid_Images, nullptr);
  EXPECT_EQ(F->PnlGridImages->Parent(), F->Grid_Basics);
  EXPECT_TRUE(F->PnlGridImages->Visible());
  EXPECT_EQ(F->Grid_Images->Parent(), F->PnlGridImages);
  EXPECT_EQ(F->Grid_Images->PopupMenu(), F->PUImages);
  EXPECT_FALSE(F->TBImages_Edit->Enabled());
  EXPECT_FALSE(F->TBImages_Remove->Enabled());
  ASSERT_NE(F->Editimage1, nullptr);
  EXPECT_FALSE(F->Editimage1->Enabled());
  {
    // Reached by shortcut without a row: nothing is asked or removed.
    VclTest::TScriptService S;
    Answers.push_back({Bmp(8, 8), Str("Unasked")});
    // The handlers are called directly because the buttons are disabled at this point, while a
    // shortcut could still reach them.
    F->MIImagesRemoveClick(nullptr);
    F->MIImagesEditClick(nullptr);
    F->BtnImageClick(nullptr);
    // The queued reply is still there, so none of the three calls opened the image dialog. It is
    // then dropped, or the next add would take it.
    EXPECT_EQ(Answers.size(), 1u);
    Answers.clear();
  }

  Answers.push_back({Bmp(64, 48), Str("Banner")});
  F->TBImages_Add->Click();
  Answers.push_back({Bmp(40, 60), Str("Side")});
  F->MIImagesAdd->Click();
  ASSERT_EQ(Info_Images.Stream->RowCount(), 2);
  StoreRawImage("Damaged", DamagedImages()[0].Bytes);
  // The damaged row was stored past the commands, so its placeholder is made here first. Only then
  // is the list refreshed and a row selected in it.
  UpdateProjectImages(Info_Images, false);
  RefreshItemTable(Info_Images);
  SelectTableRow(Info_Images, 1);
  F->UpdateImageCommands();
  EXPECT_TRUE(F->TBImages_Edit->Enabled());
  EXPECT_TRUE(F->MIImagesRemove->Enabled());
  EXPECT_EQ(F->CurrentImageRow(), 1);
  VclTest::Pump();
  EXPECT_TRUE(VclTest::Screenshot(F, "images_page"));

  // Edit renames the current image only.
  Answers.push_back({Bmp(40, 60), Str("Tall")});
  F->TBImages_Edit->Click();
  EXPECT_EQ(GetImageName(1), "Tall");
  EXPECT_EQ(GetImageName(0), "Banner");
  // The "Edit image" item outside the popup runs the same edit.
  EXPECT_TRUE(F->Editimage1->Enabled());
  Answers.push_back({Bmp(40, 60), Str("Taller")});
  F->Editimage1->Click();
  // The reply was used up, so this item really went through the image dialog.
  EXPECT_TRUE(Answers.empty());
  EXPECT_EQ(GetImageName(1), "Taller");
  EXPECT_EQ(GetImageName(0), "Banner");
  {
    VclTest::TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    F->TBImages_Remove->Click();
  }
  EXPECT_EQ(FindImageByRefName(Str("Taller")), -1);
  EXPECT_EQ(Info_Images.Stream->RowCount(), 2);
  EXPECT_NE(ControlServices.ImageSourceList.View().find("Banner"), std::string_view::npos);
  // Searching for "Tall" also catches "Taller", so neither the removed image nor its earlier name
  // may be left in the list.
  EXPECT_EQ(ControlServices.ImageSourceList.View().find("Tall"), std::string_view::npos);
}

// The question before an image is removed shows its two lines as two
// lines (no control character where the line breaks); Cancel keeps it.
TEST_F(ProjectImages, RemoveAsksInTwoLines) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Images;Images")));
  VclTest::Pump();
  Answers.push_back({Bmp(64, 48), Str("Banner")});
  F->TBImages_Add->Click();
  const int32_t Rows = Info_Images.Stream->RowCount();
  ASSERT_GE(Rows, 1);
  SelectTableRow(Info_Images, Rows - 1);
  F->UpdateImageCommands();
  // With the button disabled the click below would open nothing and the script would wait for a
  // question that never comes.
  ASSERT_TRUE(F->TBImages_Remove->Enabled());
  Str Asked;
  VclTest::TIdleScript Script({[&] {
    TFormDialogMessage* D = nullptr;
    // The real message window is looked for, not a scripted answer, because its text and buttons
    // are what is tested. It must be visible on screen before a picture of it is taken.
    for (int32_t I = 0; I < Screen->FormCount() && !D; ++I)
      if (auto* M = dynamic_cast<TFormDialogMessage*>(Screen->Forms(I)))
        if (M->Visible() && M->HandleAllocated() && IsWindowVisible(M->Handle())) D = M;
    if (!D) return false;
    // The text is copied before Cancel is pressed, as the window must not be used once it has
    // closed.
    Asked = D->MessageText();
    EXPECT_TRUE(VclTest::Screenshot(D, "images_remove_question"));
    EXPECT_EQ(D->Button(1)->Caption(), "&Cancel");
    VclTest::Click(D->Button(1), 5, 5);
    return true;
  }});
  F->TBImages_Remove->Click();
  EXPECT_TRUE(Script.Finished()) << "the question was shown";
  EXPECT_EQ(std::string(Asked.View()),
            "The command will remove the current image.\r\nDo you want to continue ?");
  EXPECT_EQ(Info_Images.Stream->RowCount(), Rows);
}

TEST_F(ProjectImages, IconsAreCheckedSetAndClearedByRow) {
  Str Offered, Answer, AnswerFile;
  int32_t OfferedKind = -1;
  bool Ok = false;
  // Records what the dialog was offered and for which kind before it answers. On Cancel both texts
  // stay untouched. It refers to locals of this test, so the host is reset at the end.
  ProjectIconsHost.AskIcon = [&](Str& Icon, Str& File, int32_t Kind) {
    Offered = Icon;
    OfferedKind = Kind;
    if (Ok) {
      Icon = Answer;
      File = AnswerFile;
    }
    return Ok;
  };
  TMFldStream& T = *Info_Icons.Stream;
  T.Clear();
  // Cancelling must not create the rows up to row 1 either, so the table stays empty.
  EXPECT_FALSE(SetProjectIcon(1, 0)) << "cancelled";
  EXPECT_EQ(T.RowCount(), 0);

  // The CD icon first: the rows up to it are made.
  const Str Cd = IconDib(16), Setup = IconDib(32);
  Ok = true;
  Answer = Cd;
  AnswerFile = Str("MZ the file it came from");
  ASSERT_TRUE(SetProjectIcon(1, 1));
  EXPECT_EQ(OfferedKind, 1);
  EXPECT_TRUE(Offered.Empty());
  // Setting row 1 in an empty table makes two rows; row 0 is there but has neither bytes nor a
  // frame.
  ASSERT_EQ(T.RowCount(), 2);
  EXPECT_NE(GetProjectIconFrame(1), nullptr);
  EXPECT_EQ(GetProjectIconFrame(0), nullptr);
  EXPECT_TRUE(IconBytes(0).Empty());
  EXPECT_EQ(IconBytes(1), Cd);
  EXPECT_EQ(Bytes(T.BufferCell(T.FieldIndexByName(Str("FILEMINFO")), 1)), AnswerFile);

  {
    // A file that does not decode: refused, the row as it was.
    VclTest::TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(Text.View().find("Nothing was changed"), std::string_view::npos);
      return 1;
    });
    // These 19 bytes are shorter than the 40-byte header that starts an icon picture, so they
    // cannot decode.
    Answer = Str(std::string("\x28\0\0\0 truncated icon", 19));
    EXPECT_FALSE(SetProjectIcon(1, 0));
  }
  EXPECT_EQ(Offered, Cd) << "the dialog starts with the row's icon";
  EXPECT_EQ(IconBytes(1), Cd);
  EXPECT_NE(GetProjectIconFrame(1), nullptr);

  Answer = Setup;
  ASSERT_TRUE(SetProjectIcon(0, 0));
  EXPECT_EQ(IconBytes(0), Setup);
  EXPECT_EQ(IconBytes(1), Cd);
  {
    VclTest::TScriptService S;
    // Here 7 keeps the icon and 6 removes it, unlike the question for images, which is answered
    // with 2 and 1.
    S.ExpectMessageDialog("Icon deletion", [](const Str&, const std::vector<Str>&) { return 7; });
    EXPECT_FALSE(RemoveProjectIcon(1));
    EXPECT_EQ(IconBytes(1), Cd);
    S.ExpectMessageDialog("Icon deletion", [](const Str&, const std::vector<Str>&) { return 6; });
    EXPECT_TRUE(RemoveProjectIcon(1));
    // Without an icon nothing is asked.
    EXPECT_FALSE(RemoveProjectIcon(1));
  }
  EXPECT_EQ(GetProjectIconFrame(1), nullptr);
  EXPECT_TRUE(IconBytes(1).Empty());
  EXPECT_EQ(IconBytes(0), Setup);

  // A stored icon that no longer decodes keeps its bytes after a read.
  const Str Damaged(Setup.View().substr(0, 60));
  // Stored past the check in SetProjectIcon: the 60 bytes are the 40-byte header and 20 bytes of
  // pixels, far less than the size it states.
  T.SetBufferCell(T.FieldIndexByName(Str("MINFO")), 0, Damaged.Length(), Damaged.Ptr());
  RefreshProjectIcons();
  EXPECT_EQ(GetProjectIconFrame(0), nullptr);
  EXPECT_EQ(IconBytes(0), Damaged);
  // Ends the use of the function above before the locals it refers to go out of scope.
  ResetProjectIconsHost();
}

} // namespace
