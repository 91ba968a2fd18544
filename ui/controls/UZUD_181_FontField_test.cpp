// The font field bound to a visual property: its look without a stored
// font, Set through the scripted font dialog, Clear keeping the colour,
// the charset combo, the main kind, and what is reported as a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/SysUtCore.h"
#include "ui/controls/UZUD_181_FontField.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

const Str Section("PAGE_X"), Key("Title");

class FontFieldTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    PrjInfoText = Str();
    ControlServices.ApplyPageFonts = [this](uint32_t Source) {
      ++Changes;
      LastSource = Source;
    };
    Form = new TForm(Application);
    Form->SetBounds(40, 40, 420, 200);
    Field = Make<TGrid_FontCtrl>();
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
    GridTest::ResetGridWorld();
  }
  template <class T> T* Make(bool Bound = true) {
    auto* F = new T(Form);
    F->SetBounds(10, 10, 300, 75);
    F->Show();
    if (Bound) F->Tag = reinterpret_cast<intptr_t>(&Binding);
    return F;
  }
  Str Spec() { return ReadInfoText(Section, Str("VPS_Title"), Str()); }
  void SetSpec(std::initializer_list<std::pair<const char*, const char*>> Keys) {
    Str V;
    for (auto [K, Val] : Keys) WriteIniTopKey(V, Str(K), Str(Val));
    SetInfoText(Section, Str("VPS_Title"), Str(), V);
  }
  std::string Sub(const char* Name) { return S(ReadIniTopKey(Spec(), Str(Name))); }
  TCellKeyBinding Binding{.OnLoad = TGridLoadRoutine::LoadFontControl,
                          .OnStore = TGridStoreRoutine::StoreTitleFont,
                          .KeyRef = &Key,
                          .SectionRef = &Section};
  TForm* Form = nullptr;
  TGrid_FontCtrl* Field = nullptr;
  int32_t Changes = 0;
  uint32_t LastSource = 0;
  TWatchdog Dog;
};

} // namespace

// Without a binding the buttons do nothing (no dialog) and the field keeps
// what it showed when made.
TEST_F(FontFieldTest, WithoutABindingNothingHappens) {
  auto* F = Make<TGrid_FontCtrl>(false);
  Pump();
  TScriptService Script; // any dialog fails the test
  F->SetFontClick();
  F->ClearFontClick();
  F->Refresh();
  EXPECT_EQ(S(F->Description->Caption()), "Test");
  EXPECT_FALSE(F->ClearButton->Enabled());
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Script.Calls, 0);
}

// No stored font: the default font in grey on silver, clear disabled,
// combo disabled, the label grey; the charsets end with "DEFAULT". A load
// reports no change.
TEST_F(FontFieldTest, DefaultFontInGreyOnSilver) {
  TFontNameCharsetInfo Info;
  Info.Name = Str("Tahoma");
  Info.Charset = 0;
  Info.Size = 9;
  ApplyFontCharset(Field, Info); // through the services, as a language applies it
  FieldRefresh(Field);
  EXPECT_EQ(Field->FontStored, 0);
  EXPECT_EQ(S(Field->Sample->Font().Name()), "Tahoma");
  EXPECT_EQ(Field->Sample->Font().Size(), 9);
  EXPECT_EQ(ColorToRGB(Field->Sample->Font().Color()), 0x808080u);
  EXPECT_EQ(ColorToRGB(Field->Sample->Color()), 0xC0C0C0u);
  EXPECT_FALSE(Field->ClearButton->Enabled());
  EXPECT_FALSE(Field->CharsetCombo->Enabled());
  EXPECT_EQ(ColorToRGB(Field->CharsetLabel->Font().Color()), 0x808080u);
  TStrings& Items = Field->CharsetCombo->Items();
  ASSERT_GT(Items.Count(), 0);
  EXPECT_EQ(S(Items.Get(Items.Count() - 1)), "DEFAULT");
  EXPECT_NE(S(Field->Description->Caption()).find("Name: Tahoma"), std::string::npos);
  EXPECT_EQ(Changes, 0);
}

// Set font answered by the scripted dialog writes the five sub-keys and
// reports one change; a load of the stored font reports none.
TEST_F(FontFieldTest, SetFontWritesFiveSubKeysAndReportsOneChange) {
  TScriptService Script;
  Script.ExpectFontChoice("Courier New", 204, 12, fsBoldStyle, static_cast<TColor>(0x0000FF));
  Click(Field->SetButton, 5, 5);
  EXPECT_EQ(Sub("FNT"), "Courier New");
  EXPECT_EQ(StrToIntDefEx(Str(Sub("FNTCHSET").c_str()), -1), 204);
  EXPECT_EQ(StrToIntDefEx(Str(Sub("FNTSZ").c_str()), -1), 12);
  EXPECT_EQ(StrToIntDefEx(Str(Sub("FNTST").c_str()), -1), 1);
  EXPECT_EQ(StrToIntDefEx(Str(Sub("FGCLR").c_str()), -1), 0x0000FF);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(LastSource, 0x40u); // the title font's source
  EXPECT_EQ(Field->FontStored, 1);
  EXPECT_EQ(S(Field->Sample->Font().Name()), "Courier New");
  EXPECT_EQ(ColorToRGB(Field->Sample->Font().Color()), 0x0000FFu);
  EXPECT_TRUE(Field->ClearButton->Enabled());
  EXPECT_TRUE(Field->CharsetCombo->Enabled());
  FieldRefresh(Field);
  EXPECT_EQ(Changes, 1);
  // A cancelled dialog stores nothing new.
  Script.ExpectFont([](TFontDialog& D) {
    EXPECT_EQ(S(D.Font.Name()), "Courier New");
    return false;
  });
  Field->SetFontClick();
  EXPECT_EQ(Sub("FNT"), "Courier New");
}

// Clear removes the face, charset, size and style; the colour stays and is
// used again only once a face is stored again.
TEST_F(FontFieldTest, ClearKeepsTheColourForTheNextFace) {
  SetSpec({{"FNT", "Tahoma"}, {"FNTSZ", "10"}, {"FNTST", "2"}, {"FGCLR", "$008000"}, {"POS", "3"}});
  FieldRefresh(Field);
  EXPECT_EQ(ColorToRGB(Field->Sample->Font().Color()), 0x008000u);
  Field->ClearFontClick();
  EXPECT_EQ(Sub("FNT"), "");
  EXPECT_EQ(Sub("FNTSZ"), "");
  EXPECT_EQ(Sub("FGCLR"), "$008000");
  EXPECT_EQ(Sub("POS"), "3");
  EXPECT_EQ(Field->FontStored, 0);
  EXPECT_EQ(ColorToRGB(Field->Sample->Font().Color()), 0x808080u);
  EXPECT_EQ(Changes, 1);
  Str V = Spec();
  WriteIniTopKey(V, Str("FNT"), Str("Arial"));
  SetInfoText(Section, Str("VPS_Title"), Str(), V);
  FieldRefresh(Field);
  EXPECT_EQ(ColorToRGB(Field->Sample->Font().Color()), 0x008000u);
}

// A text colour equal to the sample's background turns the background to
// its complement.
TEST_F(FontFieldTest, SampleColourEqualToItsBackgroundGetsTheComplement) {
  SetSpec({{"FNT", "Tahoma"}, {"FGCLR", "$FFFFFF"}});
  FieldRefresh(Field);
  EXPECT_EQ(ColorToRGB(Field->Sample->Font().Color()), 0xFFFFFFu);
  EXPECT_EQ(ColorToRGB(Field->Sample->Color()), 0x000000u);
}

// A chosen charset is stored, but not while the change lock is held.
TEST_F(FontFieldTest, CharsetChoiceStoresUnlessLocked) {
  SetSpec({{"FNT", "Tahoma"}, {"FNTCHSET", "0"}});
  FieldRefresh(Field);
  TStrings& Items = Field->CharsetCombo->Items();
  const int32_t Default = Items.IndexOf(Str("DEFAULT"));
  ASSERT_GE(Default, 0);
  Field->CharsetCombo->SetItemIndex(Default);
  ++Field->ChangeLock;
  Field->CharsetChosen();
  --Field->ChangeLock;
  EXPECT_EQ(Sub("FNTCHSET"), "0");
  Field->CharsetChosen();
  EXPECT_EQ(StrToIntDefEx(Str(Sub("FNTCHSET").c_str()), -1), 1);
  EXPECT_EQ(Changes, 1);
}

// The main kind without a language: no clear button, a tall set button.
TEST_F(FontFieldTest, MainKindWithoutLanguage) {
  auto* M = Make<TGrid_FontCtrl_Main>();
  FieldRefresh(M);
  EXPECT_EQ(M->MainKind, 1);
  EXPECT_EQ(M->NoLanguage, 1);
  EXPECT_FALSE(M->ClearButton->Visible());
  EXPECT_EQ(M->SetButton->Height(), 56);
  EXPECT_EQ(Field->SetButton->Height(), 36);
}

// Collects the raster faces of an enumeration (a plain function: the
// callback's calling convention differs between the two Windows targets).
static int CALLBACK AddRasterFace(const LOGFONTA* F, const TEXTMETRICA*, DWORD Type, LPARAM Data) {
  if (Type & RASTER_FONTTYPE)
    reinterpret_cast<std::vector<std::string>*>(Data)->push_back(F->lfFaceName);
  return 1;
}

// A raster font has no outline metrics: its full name is empty, not some
// other text; an outline font has one.
TEST_F(FontFieldTest, DescriptionOfARasterFontHasNoFullName) {
  // Wine's raster faces are not installed in a fresh prefix: taken for
  // this process from Wine's own font folder when missing.
  auto RasterFaces = [] {
    std::vector<std::string> Faces;
    HDC DC = GetDC(nullptr);
    LOGFONTA L{};
    L.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(DC, &L, AddRasterFace, reinterpret_cast<LPARAM>(&Faces), 0);
    ReleaseDC(nullptr, DC);
    return Faces;
  };
  std::vector<std::string> Faces = RasterFaces();
  if (Faces.empty()) {
    AddFontResourceExA("Z:\\usr\\share\\wine\\fonts\\sserife.fon", FR_PRIVATE, nullptr);
    Faces = RasterFaces();
  }
  ASSERT_FALSE(Faces.empty()) << "no raster font on this system";
  TFont F;
  LOGFONTA L{};
  L.lfHeight = -11;
  L.lfCharSet = DEFAULT_CHARSET;
  L.lfOutPrecision = OUT_RASTER_PRECIS;
  lstrcpynA(L.lfFaceName, Faces[0].c_str(), LF_FACESIZE);
  F.AssignLogFont(L);
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, F.Handle());
  const UINT Outline = GetOutlineTextMetricsA(DC, 0, nullptr);
  SelectObject(DC, Old);
  DeleteDC(DC);
  ASSERT_EQ(Outline, 0u) << Faces[0];
  Str T;
  FormatFontDescription(F, Str("%s|%s|%d|%s"), T);
  EXPECT_EQ(S(T).rfind(Faces[0] + "||", 0), 0u) << S(T);
}

// On a page's title rows (the title memo, then its font field) the memo
// shows its text in the charset of the stored font, and follows a new one.
TEST_F(FontFieldTest, TheGroupsTextBoxTakesTheSampleCharset) {
  TGrid_Info Info;
  TDrawGrid* Grid = GridTest::CreatePropertyGrid(Form, &Info, 0, 0, 400, 190);
  SelectedPageSection = Section;
  SetSpec({{"FNT", "Tahoma"}, {"FNTCHSET", "204"}, {"FNTSZ", "9"}});
  AttachGridRows(Grid, &PageTitleGrid, false);
  // The header group opens collapsed.
  for (int32_t g = 0; g < Info.Model->GroupCount; ++g) Info.Model->Groups[g]->Flags |= 0x2;
  RebuildGridRows(Grid, Info.Model, false);
  RefreshGridRows(Grid);
  Pump();
  TGrid_FontCtrl* Font = nullptr;
  TMemo* Memo = nullptr;
  for (int32_t g = 0; g < Info.Model->GroupCount && !Font; ++g) {
    TObjsRowGroup* G = Info.Model->Groups[g];
    Memo = nullptr;
    for (int32_t r = 0; r < G->RowCount; ++r)
      for (int32_t c = 0; c < G->Rows[r].CellCount; ++c) {
        TControl* Ctl = LiveGridControl(G->Rows[r].Cells[c].Control);
        if (!Memo) Memo = dynamic_cast<TMemo*>(Ctl);
        if (!Font) Font = dynamic_cast<TGrid_FontCtrl*>(Ctl);
      }
  }
  ASSERT_NE(Font, nullptr);
  ASSERT_NE(Memo, nullptr);
  EXPECT_EQ(FindFontCellEdit(Font), Memo);
  EXPECT_EQ(Memo->Font().Charset(), 204);
  SetSpec({{"FNT", "Tahoma"}, {"FNTCHSET", "161"}, {"FNTSZ", "9"}});
  Font->RefreshSilently();
  EXPECT_EQ(Memo->Font().Charset(), 161);
  ReleaseGridRows(Grid);
  FreeDeferredGridControls();
  SelectedPageSection = Str();
}

// Set and Clear show pictures of one size: the clear picture is the
// builder's own, not the cells' small one.
TEST_F(FontFieldTest, SetAndClearPicturesMatch) {
  for (const char* Name : {"BTNSET", "BTNCLEAR"}) {
    SCOPED_TRACE(Name);
    HBITMAP H = LoadBitmapA(GetModuleHandleA(nullptr), Name);
    ASSERT_NE(H, nullptr);
    BITMAP Bm{};
    GetObjectA(H, sizeof Bm, &Bm);
    EXPECT_EQ(Bm.bmWidth, 20);
    EXPECT_EQ(Bm.bmHeight, 10);
    DeleteObject(H);
  }
}
