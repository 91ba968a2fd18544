// The thumbnail galleries over a folder made at test time in the build
// tree: files written by the project model of each kind, damaged, empty,
// hostile and foreign files; the folder watch; the edit of a file's notes
// and thumbnail; saves and their names.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt_testutil.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_ProjectTestUtil.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// A 24-bit bitmap file of W x H; with HeaderOnly just its headers (a
// picture that claims a size it does not hold).
std::string MakeBmp(int32_t W, int32_t H, bool HeaderOnly = false) {
  const int32_t Row = (W * 3 + 3) & ~3;
  const int64_t Bits = static_cast<int64_t>(Row) * H;
  std::string B(54, '\0');
  auto Put32 = [&B](size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) B[At + I] = static_cast<char>((V >> (8 * I)) & 0xFF);
  };
  B[0] = 'B';
  B[1] = 'M';
  Put32(2, static_cast<uint32_t>(54 + Bits));
  Put32(10, 54);
  Put32(14, 40);
  Put32(18, static_cast<uint32_t>(W));
  Put32(22, static_cast<uint32_t>(H));
  B[26] = 1;
  B[28] = 24;
  Put32(34, static_cast<uint32_t>(Bits));
  if (!HeaderOnly)
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t X = 0; X < Row; ++X)
        B += static_cast<char>(X < W * 3 ? ((X % 3 == 0) ? 0xC0 : (X % 3 == 1 ? 0x60 + Y : 0x20))
                                         : 0);
  return B;
}

void SetBuf(TMemBufInfo& B, const std::string& Data) {
  SetBufSize(B, static_cast<int32_t>(Data.size()));
  if (!Data.empty()) std::memcpy(B.Data, Data.data(), Data.size());
}

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}
void WriteAll(const std::string& Path, const std::string& Data) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Data;
}
bool Exists(const std::string& Path) {
  return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The blocks of a container as name = bytes, in file order.
std::vector<std::pair<std::string, std::string>> Blocks(const std::string& Data) {
  std::vector<std::pair<std::string, std::string>> R;
  size_t P = 0;
  auto U32 = [&](size_t At) {
    uint32_t V = 0;
    for (int I = 3; I >= 0; --I) V = (V << 8) | static_cast<uint8_t>(Data[At + I]);
    return V;
  };
  while (P + 4 <= Data.size()) {
    const uint32_t N = U32(P);
    P += 4;
    if (N == 0 || P + N + 4 > Data.size()) break;
    std::string Name = Data.substr(P, N);
    P += N;
    const uint32_t D = U32(P);
    P += 4;
    if (P + D > Data.size()) break;
    R.emplace_back(Name, Data.substr(P, D));
    P += D;
  }
  return R;
}

Str S(const std::string& T) {
  return Str(T.c_str());
}

class GalleryTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectTest::OpenProjectWorld();
    ImportExportHost.MsgError = [this](const Str& Title, const Str& Text) {
      Errors.push_back(std::string(Title.View()) + ": " + std::string(Text.View()));
    };
    char Cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, Cwd);
    // A folder of its own per test: the folder watch of the test before
    // may still hold the last one open for a moment, and a folder being
    // removed cannot be made again until it is gone.
    static int32_t Serial = 0;
    Dir = std::string(Cwd) + "\\gallery_fixture_" + std::to_string(GetCurrentProcessId()) + "_" +
          std::to_string(++Serial);
    RemoveTree(Dir);
    ASSERT_TRUE(CreateDirectoryA(Dir.c_str(), nullptr));
    // The builder's icon strip when the program has it, else a strip of
    // five plain colours in its layout.
    if (!PlainStrip &&
        FindResourceA(GetModuleHandleA(nullptr), "GALLERYICONS", MAKEINTRESOURCEA(2)))
      LoadResourceFrame(GetModuleHandleA(nullptr), "GALLERYICONS", MakePixelRef(0, 0), Icons);
    if (!Icons.Colour.DC) {
      CreateFrameBitmaps(80, 16, Icons);
      for (int32_t I = 0; I < 5; ++I) {
        HBRUSH B = CreateSolidBrush(IconColours[I]);
        const RECT R{I * 16, 0, I * 16 + 16, 16};
        FillRect(Icons.Colour.DC, &R, B);
        DeleteObject(B);
      }
      OwnStrip = true;
    }
    if (Icons.Colour.DC) ControlServices.GalleryIcons = &Icons;
    Form = new TForm(Application);
    Form->SetBounds(60, 60, 300, 460);
    Form->SetCaption("Gallery");
  }
  void TearDown() override {
    delete Form;
    Pump();
    FreeBmpFrame(Icons);
    RemoveTree(Dir);
    SetBufSize(ThemeThumbnail, 0);
    SetBufSize(ProjectThumbnail, 0);
    SetBufSize(TextThumbnail, 0);
    SetBufSize(GroupsThumbnail, 0);
    ProjectTest::CloseProjectWorld();
  }
  std::string Path(const char* Name) const { return Dir + "\\" + Name; }

  // Files of each kind as the project model writes them.
  void WriteTheme(const char* Name, const char* Notes, const std::string& Thumb) {
    ThemeNotes = Str(Notes);
    SetBuf(ThemeThumbnail, Thumb);
    ASSERT_TRUE(WriteProjectContainer(S(Path(Name)), wmTheme, nullptr, Str(), nullptr));
  }
  void WriteProject(const char* Name, const char* Notes, const std::string& Thumb) {
    ProjectNotes = Str(Notes);
    SetBuf(ProjectThumbnail, Thumb);
    ASSERT_TRUE(WriteProjectContainer(S(Path(Name)), 0, nullptr, Str(), nullptr));
  }
  void WriteGroups(const char* Name, const char* Notes) {
    GroupsNotes = Str(Notes);
    SetBufSize(GroupsThumbnail, 0);
    ASSERT_TRUE(WriteProjectContainer(S(Path(Name)), wmGroups, nullptr, Str(), nullptr));
  }
  void WriteText(const char* Name, const char* Notes, const std::string& Thumb) {
    const Str Text("[GLOBAL]\r\nDefaultLanguage=English\r\n[DEFAULT]\r\nTitle=Hello\r\n"
                   "Title^it=Ciao\r\n");
    TMemBufInfo B;
    InitByteBuf(B);
    SetBuf(B, Thumb);
    ASSERT_TRUE(WriteExportedTextFile(S(Path(Name)), &Text, Str(Notes), &B));
    ClearBuf(B);
  }
  // A theme container whose thumbnail block is Raw (not compressed by us).
  void WriteThemeWithRawThumb(const char* Name, const std::string& Raw) {
    WriteTheme(Name, "raw", std::string());
    std::string Data = ReadAll(Path(Name));
    TMemBufInfo B;
    InitByteBuf(B);
    SetBuf(B, Data);
    TailAddBlock(B, Str("THEMETHUMBNAIL"), Raw.data(), static_cast<int32_t>(Raw.size()), 0, 0);
    WriteAll(Path(Name), std::string(reinterpret_cast<char*>(B.Data), B.Size));
    ClearBuf(B);
  }
  template <typename T> T* MakeList() {
    auto* L = new T(Form);
    L->SetParent(Form);
    L->SetAlign(alClient);
    L->SetVisible(true);
    Form->Show();
    Pump();
    return L;
  }
  std::vector<std::string> Captions(TGrid_ThumbnailsList* L) {
    std::vector<std::string> R;
    for (const TGalleryEntry& E : L->Entries) R.emplace_back(E.Caption.View());
    return R;
  }
  const TGalleryEntry* Entry(TGrid_ThumbnailsList* L, const char* Caption) {
    for (const TGalleryEntry& E : L->Entries)
      if (E.Caption == Caption) return &E;
    return nullptr;
  }

  static constexpr COLORREF IconColours[5] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200),
                                              RGB(200, 200, 0), RGB(0, 200, 200)};
  std::string Dir;
  TForm* Form = nullptr;
  TBmpFrame Icons;
  bool OwnStrip = false;
  bool PlainStrip = false;
  std::vector<std::string> Errors;
};

} // namespace

TEST(GalleryLayout, ItemHeightsThumbnailsAndTextLeft) {
  const struct {
    int32_t W, H;
    LONG ThumbW, ThumbH;
    int32_t ItemHeight;
  } Cases[] = {{40, 30, 40, 30, 34}, {200, 100, 100, 50, 54}, {200, 20, 100, 10, 40},
               {0, 0, 0, 0, 18},     {50, 0, 0, 0, 18},       {10, 160, 5, 80, 84}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.W) + "x" + std::to_string(C.H));
    RECT T, I;
    ComputeThumbRect(C.W, C.H, T, I);
    EXPECT_EQ(T.right - T.left, C.ThumbW);
    EXPECT_EQ(T.bottom - T.top, C.ThumbH);
    EXPECT_EQ(GalleryItemHeight(C.W, C.H), C.ItemHeight);
  }
  // The second, narrower than the text left already is, does not raise it;
  // a wide one counts with its fitted width, a tall one with its own.
  EXPECT_EQ(GalleryTextLeft({{30, 20}, {35, 20}}), 42);
  EXPECT_EQ(GalleryTextLeft({}), 28);
  EXPECT_EQ(GalleryTextLeft({{0, 0}, {20, 200}}), 28);
  EXPECT_EQ(GalleryTextLeft({{400, 400}}), 92); // 80 + 12
  EXPECT_EQ(GalleryTextLeft({{60, 300}}), 72);
}

TEST(GalleryLayout, SaveNamesThatWouldLeaveTheFolderAreRefused) {
  for (const char* Good : {"new", "Blue theme", "v1.2", "a-b_c"})
    EXPECT_TRUE(IsSafeGalleryName(Str(Good))) << Good;
  for (const char* Bad :
       {"", "..\\up", "a\\b", "a/b", "c:x", "C:\\Windows\\x", "..", "x..y", "...", " "})
    EXPECT_FALSE(IsSafeGalleryName(Str(Bad))) << Bad;
}

TEST(GalleryLayout, PictureHeadersAreSizedBeforeDecoding) {
  int32_t W = 0, H = 0;
  const std::string Small = MakeBmp(40, 30), Huge = MakeBmp(60000, 60000, true);
  ASSERT_TRUE(PeekPictureSize(Small.data(), static_cast<int32_t>(Small.size()), W, H));
  EXPECT_EQ(W, 40);
  EXPECT_EQ(H, 30);
  EXPECT_TRUE(GalleryPictureSizeAllowed(W, H));
  ASSERT_TRUE(PeekPictureSize(Huge.data(), static_cast<int32_t>(Huge.size()), W, H));
  EXPECT_EQ(W, 60000);
  EXPECT_FALSE(GalleryPictureSizeAllowed(W, H));
  const std::string Png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\xEA\x60\0\0\x00\x10", 24);
  ASSERT_TRUE(PeekPictureSize(Png.data(), 24, W, H));
  EXPECT_EQ(W, 60000);
  EXPECT_EQ(H, 16);
  // Cut short: no size.
  EXPECT_FALSE(PeekPictureSize(Small.data(), 12, W, H));
  // Bytes 2 and 3 decide text or container.
  EXPECT_TRUE(IsGalleryTextData("[GLOBAL]", 8));
  EXPECT_FALSE(IsGalleryTextData("\x05\0\0\0NOTES", 9));
  EXPECT_TRUE(IsGalleryTextData("\x05\0\0\x01NOTES", 9));
}

TEST_F(GalleryTest, ScanListsItsKindAndSkipsOrDefaultsDamagedFiles) {
  WriteProject("a.zud", "project notes", MakeBmp(40, 30));
  WriteTheme("b.rvq", "theme notes", MakeBmp(200, 100));
  WriteGroups("c.rgq", "groups notes");
  WriteText("d.rtq", "text notes", MakeBmp(200, 20));
  WriteAll(Path("empty.rvq"), "");
  WriteAll(Path("short.rvq"), "\x05\0\0");
  WriteAll(Path("foreign.txt"), "[GLOBAL]\r\nx=1\r\n");
  // A block whose length runs past the end of the file.
  WriteAll(Path("pastend.rvq"), std::string("\x03\0\0\0TAG\xFF\xFF\0\0ZUD01Prj", 19));
  // A container of another tag kind.
  WriteAll(Path("othertag.rvq"), std::string("\x03\0\0\0TAG\x08\0\0\0VX10Proj\0\0\0\0", 23));
  // Hostile thumbnails: a picture claiming 60,000 x 60,000 pixels, and a
  // stream that inflates far past the cap.
  {
    const std::string Huge = MakeBmp(60000, 60000, true);
    TMemBufInfo Z;
    InitByteBuf(Z);
    TailAddCompressed(Z, Str("X"), Huge.data(), static_cast<int32_t>(Huge.size()), 0);
    WriteThemeWithRawThumb("huge.rvq",
                           Blocks(std::string(reinterpret_cast<char*>(Z.Data), Z.Size))[0].second);
    SetBufSize(Z, 0);
    const std::string Zeros(32 * 1024 * 1024, '\0');
    TailAddCompressed(Z, Str("X"), Zeros.data(), static_cast<int32_t>(Zeros.size()), 0);
    WriteThemeWithRawThumb("bomb.rvq",
                           Blocks(std::string(reinterpret_cast<char*>(Z.Data), Z.Size))[0].second);
    ClearBuf(Z);
  }

  // A catalogue name with RTF's own characters.
  Info_LangCatalogue.Stream->Clear();
  for (auto [Name, Code] : {std::pair{"English", "en"}, {"It{al}\\", "it"}}) {
    const int32_t Row = Info_LangCatalogue.Stream->AppendRecord(nullptr);
    Info_LangCatalogue.Stream->SetString(0, Row, Str(Name));
    Info_LangCatalogue.Stream->SetString(1, Row, Str(Code));
  }

  auto* Themes = MakeList<TGrid_ThumbnailsList_Themes_Gallery>();
  const int64_t Decodes = TGrid_ThumbnailsList::DecodeCount;
  Themes->SetFolder(S(Dir));
  // Themes take projects too (they carry a theme); sorted by caption.
  EXPECT_EQ(Captions(Themes), (std::vector<std::string>{"a", "b", "bomb", "huge"}));
  const TGalleryEntry* B = Entry(Themes, "b");
  ASSERT_TRUE(B);
  EXPECT_EQ(B->Width, 200);
  EXPECT_EQ(B->Height, 100);
  EXPECT_EQ(std::string(B->Description.View()), "theme notes");
  EXPECT_EQ(B->Name, Str("b.rvq"));
  EXPECT_EQ(B->State, xkTheme);
  // The hostile ones are listed with their default icon; the huge picture
  // was never handed to the decoder.
  for (const char* C : {"bomb", "huge"}) {
    const TGalleryEntry* E = Entry(Themes, C);
    ASSERT_TRUE(E) << C;
    EXPECT_EQ(E->Width, 0) << C;
    EXPECT_TRUE(E->Value.empty()) << C;
  }
  // The project was written without a theme thumbnail: only b decodes.
  EXPECT_EQ(TGrid_ThumbnailsList::DecodeCount - Decodes, 1);
  EXPECT_TRUE(Themes->BtnLoad->Enabled());

  // Heights as the list box measured them; measuring decodes nothing.
  const int64_t BeforeMeasure = TGrid_ThumbnailsList::DecodeCount;
  const int32_t Heights[] = {18, 54, 18, 18};
  for (int32_t I = 0; I < 4; ++I) {
    const RECT R = Themes->List->ItemRect(I);
    EXPECT_EQ(R.bottom - R.top, Heights[I]) << I;
  }
  int32_t H = 0;
  for (int32_t I = 0; I < 4; ++I) Themes->MeasureEntry(I, H);
  EXPECT_EQ(TGrid_ThumbnailsList::DecodeCount, BeforeMeasure);
  // 200 x 100 fits to 100 wide.
  EXPECT_EQ(Themes->TextLeft, 112);

  // Other kinds see only theirs.
  auto* Text = MakeList<TGrid_ThumbnailsList_Text_NoGallery>();
  Text->SetFolder(S(Dir));
  EXPECT_EQ(Captions(Text), std::vector<std::string>{"d"});
  ASSERT_FALSE(Text->Entries.empty());
  EXPECT_EQ(Text->Entries[0].Width, 200);
  EXPECT_EQ(std::string(Text->Entries[0].Description.View()), "text notes");
  // The structure page names the text's languages.
  EXPECT_NE(std::string(Text->StructureRtf.View()).find("It\\{al\\}\\\\ (it)\\par"),
            std::string::npos)
      << Text->StructureRtf.c_str();
  auto* Groups = MakeList<TGrid_ThumbnailsList_Groups_NoGallery>();
  Groups->SetFolder(S(Dir));
  EXPECT_EQ(Captions(Groups), (std::vector<std::string>{"a", "c"}));
  ASSERT_EQ(Groups->Entries.size(), 2u);
  EXPECT_EQ(std::string(Groups->Entries[1].Description.View()), "groups notes");
  auto* Projects = MakeList<TGrid_ThumbnailsList_ZUD_Gallery>();
  Projects->SetFolder(S(Dir));
  EXPECT_EQ(Captions(Projects), std::vector<std::string>{"a"});
  ASSERT_FALSE(Projects->Entries.empty());
  EXPECT_EQ(Projects->Entries[0].Width, 40);
  EXPECT_EQ(std::string(Projects->GetSelectedDescription().View()), "project notes");
  EXPECT_EQ(Projects->TextLeft, 52);
  const RECT R0 = Projects->List->ItemRect(0);
  EXPECT_EQ(R0.bottom - R0.top, 34);

  // The look, kept for the screenshot.
  delete Text;
  delete Groups;
  delete Projects;
  Themes->List->SetItemIndex(1);
  Themes->SelectionChanged();
  Pump();
  EXPECT_EQ(std::string(Themes->NotesMemo->Text().View()), "theme notes");
  ASSERT_TRUE(Screenshot(Form, "gallery"));
}

TEST_F(GalleryTest, RefreshKeepsTheSelectedPositionAndEmptyFolderShowsNothing) {
  auto* L = MakeList<TGrid_ThumbnailsList_Themes_Gallery>();
  L->SetFolder(S(Dir));
  EXPECT_TRUE(L->Entries.empty());
  EXPECT_FALSE(L->BtnLoad->Enabled());
  EXPECT_TRUE(L->GetSelectedFullName().Empty());
  EXPECT_TRUE(L->NotesMemo->Text().Empty());

  for (const char* N : {"t1.rvq", "t2.rvq", "t3.rvq", "t4.rvq", "t5.rvq"})
    WriteTheme(N, N, std::string());
  L->RefreshList();
  ASSERT_EQ(L->List->Items().Count(), 5);
  EXPECT_EQ(L->List->ItemIndex(), 0); // no selection becomes the first
  L->List->SetItemIndex(4);
  DeleteFileA(Path("t1.rvq").c_str());
  DeleteFileA(Path("t2.rvq").c_str());
  L->RefreshList();
  ASSERT_EQ(L->List->Items().Count(), 3);
  EXPECT_EQ(L->List->ItemIndex(), 2);
  EXPECT_EQ(L->GetSelectedFullName(), S(Path("t5.rvq")));
  EXPECT_EQ(std::string(L->NotesMemo->Text().View()), "t5.rvq");
}

TEST_F(GalleryTest, WatchSeesANewFileAndDropsNoticesOfAMovedOrFreedList) {
  auto* L = MakeList<TGrid_ThumbnailsList_Themes_Gallery>();
  L->SetFolder(S(Dir));
  EXPECT_TRUE(L->Entries.empty());
  WriteTheme("new.rvq", "fresh", std::string());
  EXPECT_TRUE(WaitFor([&] { return L->Entries.size() == 1; }, 8000));
  EXPECT_EQ(std::string(L->GetSelectedDescription().View()), "fresh");

  // A notice of the old watch after the list moved to another folder, and
  // one for a list that is gone, change nothing.
  const std::string Other = Path("other");
  ASSERT_TRUE(CreateDirectoryA(Other.c_str(), nullptr));
  const uint32_t Id = L->ListId();
  const int32_t Before = L->RefreshCount;
  L->SetFolder(S(Other));
  const int32_t AfterMove = L->RefreshCount;
  EXPECT_EQ(AfterMove, Before + 1);
  // Tokens are handed out in order, so an older one can never be current.
  for (uint32_t OldToken = 1; OldToken < 64; ++OldToken) GalleryWatchNotice(Id, OldToken);
  EXPECT_LE(L->RefreshCount, AfterMove + 1); // at most its own current token
  const int32_t Settled = L->RefreshCount;
  WriteAll(Path("ignored.rvq"), "old folder");
  PumpFor(800);
  EXPECT_EQ(L->RefreshCount, Settled);
  delete L;
  GalleryWatchNotice(Id, 1); // no list by that id any more: dropped
  WriteAll(Other + "\\late.rvq", "after the list was freed");
  PumpFor(500);
}

TEST_F(GalleryTest, EditFileInfoRewritesNotesAndThumbnailOnlyAndKeepsOldFileOnFailure) {
  WriteTheme("blue.rvq", "before", MakeBmp(20, 10));
  WriteText("words.rtq", "text before", std::string());
  const std::string OldTheme = ReadAll(Path("blue.rvq"));
  const std::string NewThumb = MakeBmp(30, 20);
  std::vector<std::string> Messages;
  ControlServices.AskGalleryExport = [&](Str& Name, TMemBufInfo& Image, Str& Notes,
                                         const Str& Message) {
    Messages.emplace_back(Message.View());
    EXPECT_TRUE(Name.Empty() || std::string(Name.View()).find(".r") != std::string::npos);
    Notes = Str(Notes.Empty() ? "none" : (std::string("edited ") + Notes.c_str()).c_str());
    SetBuf(Image, NewThumb);
    return true;
  };
  auto* L = MakeList<TGrid_ThumbnailsList_Themes_Gallery>();
  L->SetFolder(S(Dir));
  ASSERT_TRUE(EditGalleryFileInfo(L, S(Path("blue.rvq"))));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], " You can change here the thumbnail image|n and the description for "
                         "the output file");
  // Read back: new notes and thumbnail; every other block as it was.
  const std::string NewTheme = ReadAll(Path("blue.rvq"));
  Str Notes;
  TMemBufInfo Thumb;
  InitByteBuf(Thumb);
  EXPECT_EQ(ReadGalleryInfoFrom(NewTheme.data(), static_cast<int32_t>(NewTheme.size()),
                                Str("THEMETHUMBNAIL"), Str("THEMENOTES"), Notes, Thumb),
            3);
  EXPECT_EQ(std::string(Notes.View()), "edited before");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Thumb.Data), Thumb.Size), NewThumb);
  auto Others = [](const std::string& Data) {
    auto B = Blocks(Data);
    std::vector<std::pair<std::string, std::string>> R;
    for (auto& E : B)
      if (E.first != "THEMENOTES" && E.first != "THEMETHUMBNAIL") R.push_back(E);
    return R;
  };
  EXPECT_EQ(Others(NewTheme), Others(OldTheme));
  EXPECT_GT(Others(OldTheme).size(), 3u);
  // The outside judge reads the same file (gallery_edit_check.py).
  if (const char* Out = std::getenv("ZUD_GALLERY_EDIT_FILE")) {
    WriteAll(std::string(Out) + ".before", OldTheme);
    WriteAll(Out, NewTheme);
    WriteAll(std::string(Out) + ".thumb", NewThumb);
  }

  // A text file keeps its text and gets INFOS.
  ASSERT_TRUE(
      EditGalleryFileInfo(MakeList<TGrid_ThumbnailsList_Text_Gallery>(), S(Path("words.rtq"))));
  const std::string Words = ReadAll(Path("words.rtq"));
  EXPECT_EQ(ReadIniKey(S(Words), Str("DEFAULT"), Str("Title^it")), Str("Ciao"));
  EXPECT_EQ(ReadIniKey(S(Words), Str("INFOS"), Str("TEXTNOTES")), Str("edited text before"));
  if (const char* Out = std::getenv("ZUD_GALLERY_EDIT_FILE"))
    WriteAll(std::string(Out) + ".rtq", Words);

  // A file of another kind, or not of this builder: "Invalid file!".
  WriteAll(Path("fake.rvq"), "[GLOBAL]\r\nx=1\r\n");
  for (const char* Wrong : {"words.rtq", "fake.rvq"}) {
    TScriptService Script;
    Script.ExpectMessageDialog("Alt", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(Text, Str("Invalid file!"));
      return 1;
    });
    EXPECT_FALSE(EditGalleryFileInfo(L, S(Path(Wrong)))) << Wrong;
  }
  EXPECT_EQ(Messages.size(), 2u);

  // Held open so it cannot be replaced: the old file stays, and says so.
  const std::string Kept = ReadAll(Path("blue.rvq"));
  HANDLE Held = CreateFileA(Path("blue.rvq").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(Held, INVALID_HANDLE_VALUE);
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(std::string(Text.View()).find("left as it was"), std::string::npos) << Text.c_str();
      return 1;
    });
    EXPECT_FALSE(EditGalleryFileInfo(L, S(Path("blue.rvq"))));
  }
  CloseHandle(Held);
  EXPECT_EQ(ReadAll(Path("blue.rvq")), Kept);
  ClearBuf(Thumb);
}

TEST_F(GalleryTest, GallerySaveChecksTheNameAndCancelKeepsCurrentNotesAndThumbnail) {
  auto* L = MakeList<TGrid_ThumbnailsList_Themes_Gallery>();
  L->SetFolder(S(Dir));
  ThemeNotes = Str("current notes");
  SetBuf(ThemeThumbnail, MakeBmp(40, 30));
  std::string Typed;
  ControlServices.AskNewFileName = [&](const Str&, Str& Path, bool WithoutExt) {
    EXPECT_TRUE(WithoutExt);
    Path = S(Typed);
    return true;
  };
  // The dialog is cancelled after the user changed its fields; what it
  // left behind must not be written.
  int32_t Asked = 0;
  ControlServices.AskGalleryExport = [&](Str&, TMemBufInfo& Image, Str& Notes, const Str&) {
    ++Asked;
    Notes = Str();
    SetBufSize(Image, 0);
    return false;
  };
  for (const char* Bad : {"..\\escaped", "sub/escaped", "c:escaped", "x..y"}) {
    SCOPED_TRACE(Bad);
    Typed = Bad;
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    L->SaveToGallery();
  }
  EXPECT_FALSE(Exists(Dir + "\\..\\escaped.rvq"));
  EXPECT_FALSE(Exists(Path("sub")));
  Typed = "new";
  L->SaveToGallery();
  ASSERT_TRUE(Exists(Path("new.rvq")));
  EXPECT_EQ(Asked, 5);
  const std::string Saved = ReadAll(Path("new.rvq"));
  Str Notes;
  TMemBufInfo Thumb;
  InitByteBuf(Thumb);
  EXPECT_EQ(ReadGalleryInfoFrom(Saved.data(), static_cast<int32_t>(Saved.size()),
                                Str("THEMETHUMBNAIL"), Str("THEMENOTES"), Notes, Thumb),
            3);
  EXPECT_EQ(Notes, Str("current notes"));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Thumb.Data), Thumb.Size), MakeBmp(40, 30));
  ClearBuf(Thumb);
  EXPECT_EQ(ControlServices.LastThemeFolder, S(Dir));

  // Overwriting needs a Yes; a save that cannot replace keeps the old file.
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(std::string(Text.View()).find("already exists"), std::string::npos);
      return 7; // No
    });
    ThemeNotes = Str("changed");
    L->SaveToGallery();
  }
  EXPECT_EQ(ReadAll(Path("new.rvq")), Saved);
  HANDLE Held = CreateFileA(Path("new.rvq").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(Held, INVALID_HANDLE_VALUE);
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) {
      return 6; // Yes
    });
    L->SaveToGallery();
  }
  CloseHandle(Held);
  EXPECT_EQ(ReadAll(Path("new.rvq")), Saved);
  EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(GalleryTest, TextGallerySaveBuildsTheTextFirst) {
  Info_LangCatalogue.Stream->Clear();
  const int32_t Row = Info_LangCatalogue.Stream->AppendRecord(nullptr);
  Info_LangCatalogue.Stream->SetString(0, Row, Str("English"));
  Info_LangCatalogue.Stream->SetString(1, Row, Str("en"));
  PrjGlobalText = Str("DefaultLanguage=English\r\n");
  PrjInfoText = Str("[DEFAULT]\r\nTitle=Welcome\r\n");
  bool Choose = false;
  ImportExportHost.SelectLanguages = [&](const Str&, const Str&, const Str& Items, Str& Selected) {
    Selected = Items;
    return Choose;
  };
  ControlServices.AskNewFileName = [](const Str&, Str& Path, bool) {
    Path = Str("english");
    return true;
  };
  int32_t Asked = 0;
  ControlServices.AskGalleryExport = [&](Str&, TMemBufInfo&, Str&, const Str&) {
    ++Asked;
    return true;
  };
  auto* L = MakeList<TGrid_ThumbnailsList_Text_Gallery>();
  L->SetFolder(S(Dir));
  // The languages cancelled: nothing asked, nothing written.
  L->SaveToGallery();
  EXPECT_EQ(Asked, 0);
  EXPECT_FALSE(Exists(Path("english.rtq")));
  Choose = true;
  L->SaveToGallery();
  ASSERT_TRUE(Exists(Path("english.rtq")));
  const Str Written = S(ReadAll(Path("english.rtq")));
  EXPECT_EQ(ReadIniKey(Written, Str("DEFAULT"), Str("Title")), Str("Welcome"));
  EXPECT_TRUE(WaitFor([&] { return L->Entries.size() == 1; }, 8000));
}

class GalleryDrawTest : public GalleryTest {
protected:
  void SetUp() override {
    PlainStrip = true;
    GalleryTest::SetUp();
  }
};

TEST_F(GalleryDrawTest, EntriesDrawTheirKindsIconOrTheirScaledThumbnail) {
  ASSERT_TRUE(OwnStrip) << "the fixture's plain strip is needed to tell the icons apart";
  auto* L = MakeList<TGrid_ThumbnailsList_Themes_Gallery>();
  const struct {
    uint32_t State;
    int32_t Icon;
  } Kinds[] = {{xkText, 3}, {xkTheme, 1}, {xkGroups, 2}, {xkProject, 4}, {0x100, 0}};
  for (const auto& K : Kinds) {
    TGalleryEntry E;
    E.State = K.State;
    E.Caption = Str("x");
    L->Entries.push_back(E);
  }
  // A 200 x 100 thumbnail, red: shrunk to 100 x 50 beside the text.
  TGalleryEntry T;
  T.State = xkTheme;
  std::string Red = MakeBmp(200, 100);
  for (size_t I = 54; I + 2 < Red.size(); I += 3) {
    Red[I] = 0;
    Red[I + 1] = 0;
    Red[I + 2] = static_cast<char>(0xFF);
  }
  T.Value.assign(Red.begin(), Red.end());
  T.Width = 200;
  T.Height = 100;
  L->Entries.push_back(T);
  L->TextLeft = 112;

  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  HBITMAP Bmp = CreateCompatibleBitmap(Screen, 240, 60);
  HGDIOBJ Old = SelectObject(DC, Bmp);
  for (size_t I = 0; I < 5; ++I) {
    SCOPED_TRACE(I);
    const RECT R{0, 0, 240, 18};
    L->DrawEntry(DC, static_cast<int32_t>(I), false, R);
    // The icon sits 2 pixels in, centred: (2..18, 1..17).
    EXPECT_EQ(GetPixel(DC, 9, 9), IconColours[Kinds[I].Icon]);
    EXPECT_EQ(GetPixel(DC, 60, 9), RGB(255, 255, 255)); // background, not selected
  }
  const int64_t Decodes = TGrid_ThumbnailsList::DecodeCount;
  const RECT R{0, 0, 240, 54};
  L->DrawEntry(DC, 5, true, R);
  EXPECT_EQ(TGrid_ThumbnailsList::DecodeCount, Decodes + 1); // drawing decodes, once
  EXPECT_EQ(GetPixel(DC, 50, 27), RGB(255, 0, 0));           // inside the 100 x 50 picture
  EXPECT_EQ(GetPixel(DC, 105, 27), RGB(255, 255, 0x80));     // selected background beyond it
  SelectObject(DC, Old);
  DeleteObject(Bmp);
  DeleteDC(DC);
  ReleaseDC(nullptr, Screen);
}
