// Per-language edits and memos on a shown form: typed edits in two
// languages, written into the selected rows of the shortcut table through
// its caption slot, with the project text holding the languages.
#include <gtest/gtest.h>

#include <functional>

#include "gfx/Dcout.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "tables/UTail.h"
#include "ui/panels/UZUD_181_BuffLng.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

constexpr int32_t kCaptionSlot = 2;

class BuffLngTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    PrjInfoText = Str();
    CreateProjectItemTables(nullptr);
    Form = new TForm(Application);
    Form->SetBounds(60, 60, 420, 240);
    Tabs = new TTabControl(Form);
    Tabs->SetParent(Form);
    Tabs->SetBounds(0, 0, 400, 24);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
    FreeProjectItemTables();
    PrjInfoText = Str();
  }
  // The project's languages, a tab each.
  void Languages(std::initializer_list<std::pair<const char*, const char*>> List) {
    TMFldStream& P = *Info_ProjectLangs.Stream;
    Str Captions;
    for (auto [Desc, Code] : List) {
      const int32_t R = P.AppendRecord(nullptr);
      P.SetStringByName(Str("Desc"), R, Str(Desc));
      P.SetStringByName(Str("Code"), R, Str(Code));
      Captions += Str(Desc) + Str("\r\n");
    }
    Tabs->Tabs().SetText(Captions);
    Tabs->SetTabIndex(0);
  }
  // A shortcut row with its caption in each language (code, text pairs).
  int32_t AddLink(std::initializer_list<std::pair<const char*, const char*>> Texts) {
    TMFldStream& T = *Info_Links.Stream;
    const int32_t R = T.AppendRecord(nullptr);
    for (auto [Code, Text] : Texts)
      SetRowLinkedText(Info_Links, kCaptionSlot, R, Str(Text), Str(Code));
    return R;
  }
  Str Linked(int32_t Row, const char* Code) {
    Str T;
    GetRowLinkedText(Info_Links, kCaptionSlot, Row, T, Str(Code));
    return T;
  }
  // The user replaces the shown text.
  void TypeInto(TCustomEdit* C, const char* Text) {
    C->SetFocus();
    C->SelectAll();
    Type(Text);
  }
  // The tab strip's change as the panels bind it.
  void SwitchTab(TControl* C, int32_t Index) {
    Tabs->SetTabIndex(Index);
    ShowLanguage(C, Index);
  }
  TForm* Form = nullptr;
  TTabControl* Tabs = nullptr;
  TWatchdog Dog;
};

} // namespace

// English and German edited on two selected rows: both languages land in
// both rows, French keeps each row's own text, the unselected row is
// untouched; for the edit and the memo alike.
TEST_F(BuffLngTest, EditedLanguagesReachEverySelectedRowAndNoOther) {
  Languages({{"English", "en"}, {"Deutsch", "de"}, {"Francais", "fr"}});
  const int32_t A = AddLink({{"en", "A-en"}, {"de", "A-de"}, {"fr", "A-fr"}});
  const int32_t B = AddLink({{"en", "B-en"}, {"de", "B-de"}, {"fr", "B-fr"}});
  const int32_t C = AddLink({{"en", "C-en"}, {"de", "C-de"}, {"fr", "C-fr"}});
  using TMake = std::function<TCustomEdit*()>;
  const std::pair<const char*, TMake> Kinds[] = {
      {"edit", [&] { return new TEdit_BuffLng(Form); }},
      {"memo", [&] { return new TMemo_BuffLng(Form); }},
  };
  for (const auto& [Name, Make] : Kinds) {
    SCOPED_TRACE(Name);
    TCustomEdit* E = Make();
    E->SetBounds(0, 30, 300, 60);
    int32_t Events = 0;
    dynamic_cast<TLanguageBuffer*>(E)->ChangeEvent = [&](TObject* S) {
      EXPECT_EQ(S, E);
      ++Events;
    };
    Pump();
    SelectTableRows(Info_Links, A, B, 0);
    Tabs->SetTabIndex(0);
    LoadLanguageTexts(E, Tabs, Info_Links, A, kCaptionSlot);
    EXPECT_EQ(E->Caption(), Str("A-en"));
    TypeInto(E, "Hello");
    SwitchTab(E, 1);
    EXPECT_EQ(E->Caption(), Str("A-de"));
    TypeInto(E, "Hallo");
    SwitchTab(E, 0);
    EXPECT_EQ(E->Caption(), Str("Hello")) << "the English edit was kept across the switch";
    EXPECT_GT(Events, 0);
    EXPECT_TRUE(WasChanged(E, Str("en")));
    EXPECT_TRUE(WasChanged(E, Str("DE"))) << "codes compare in either case";
    EXPECT_FALSE(WasChanged(E, Str("fr")));

    EXPECT_TRUE(StoreLanguageTexts(E, Tabs, Info_Links, 0, kCaptionSlot));
    for (int32_t R : {A, B}) {
      EXPECT_EQ(Linked(R, "en"), Str("Hello")) << R;
      EXPECT_EQ(Linked(R, "de"), Str("Hallo")) << R;
    }
    EXPECT_EQ(Linked(A, "fr"), Str("A-fr"));
    EXPECT_EQ(Linked(B, "fr"), Str("B-fr"));
    EXPECT_EQ(Linked(C, "en"), Str("C-en"));
    EXPECT_EQ(Linked(C, "de"), Str("C-de"));
    // Put the rows back for the next kind.
    for (auto [Code, Text] : {std::pair{"en", "A-en"}, {"de", "A-de"}})
      SetRowLinkedText(Info_Links, kCaptionSlot, A, Str(Text), Str(Code));
    for (auto [Code, Text] : {std::pair{"en", "B-en"}, {"de", "B-de"}})
      SetRowLinkedText(Info_Links, kCaptionSlot, B, Str(Text), Str(Code));
    FreeComponent(E);
  }
}

// Loading, switching languages and setting texts by program mark nothing
// and raise no event; a row loaded after another shows its own texts, not
// the text that was on show; an empty code is kept under "XX".
TEST_F(BuffLngTest, ProgramTextsMarkNothingAndEmptyCodeIsXX) {
  Languages({{"Neutral", ""}, {"Deutsch", "de"}});
  const int32_t A = AddLink({{"", "A"}, {"de", "A-de"}});
  const int32_t B = AddLink({{"", "B"}, {"de", "B-de"}});
  auto* E = new TMemo_BuffLng(Form);
  int32_t Events = 0;
  E->ChangeEvent = [&](TObject*) { ++Events; };
  Pump();
  SelectTableRows(Info_Links, A, A, 0);
  LoadLanguageTexts(E, Tabs, Info_Links, A, kCaptionSlot);
  EXPECT_EQ(E->Caption(), Str("A"));
  SwitchTab(E, 1);
  EXPECT_EQ(E->Caption(), Str("A-de"));
  SetText(E, Str("de"), Str("set by program"));
  EXPECT_EQ(E->Caption(), Str("set by program")) << "the language on show shows its new text";
  SwitchTab(E, 0);
  EXPECT_EQ(Events, 0);
  EXPECT_TRUE(E->ChangedLanguages.Empty());
  EXPECT_TRUE(StoreLanguageTexts(E, Tabs, Info_Links, 0, kCaptionSlot));
  EXPECT_EQ(Linked(A, "de"), Str("A-de")) << "an unchanged language is not written";

  Str Block;
  EXPECT_TRUE(TailGetString(E->Texts, Str("XX"), 0, Block));
  EXPECT_EQ(Block, Str("A"));
  EXPECT_EQ(GetText(E, Str()), Str("A"));

  // The next row, with German on show.
  SwitchTab(E, 1);
  LoadLanguageTexts(E, Tabs, Info_Links, B, kCaptionSlot);
  EXPECT_EQ(E->Caption(), Str("B-de"));
  EXPECT_EQ(GetText(E, Str()), Str("B"));
  EXPECT_EQ(Events, 0);

  // A typed neutral text goes under "XX" and into the rows' neutral text.
  SelectTableRows(Info_Links, B, B, 0);
  SwitchTab(E, 0);
  TypeInto(E, "new");
  EXPECT_EQ(E->ChangedLanguages, Str("XX"));
  StoreLanguageTexts(E, Tabs, Info_Links, 0, kCaptionSlot);
  EXPECT_EQ(Linked(B, ""), Str("new"));
  EXPECT_EQ(Linked(B, "de"), Str("B-de"));
  EXPECT_EQ(Linked(A, ""), Str("A"));

  // Kind 0 controls are left alone.
  auto* Plain = new TEdit(Form);
  Plain->SetParent(Form);
  Plain->SetCaption("plain");
  LoadLanguageTexts(Plain, Tabs, Info_Links, A, kCaptionSlot);
  SetText(Plain, Str("de"), Str("x"));
  EXPECT_EQ(Plain->Caption(), Str("plain"));
  EXPECT_EQ(LanguageControlKind(Plain), 0);
  EXPECT_EQ(LanguageControlKind(E), 2);
}

// The strip: its colour above y = 19, a black and a white line, then its
// colour again below.
TEST_F(BuffLngTest, PaddingStripPaintsTwoLinesAtNineteen) {
  auto* P = new TTabControlPadding(Form);
  P->PaddingColour = 0x00C08040;
  TBitmap Bmp(14, 30);
  P->PaintTo(Bmp.DC(), RECT{0, 0, 14, 30});
  EXPECT_EQ(Bmp.Canvas().Pixel(5, 18), 0x00C08040u);
  for (int32_t X : {0, 5, 13}) {
    EXPECT_EQ(Bmp.Canvas().Pixel(X, 19), 0x000000u) << X;
    EXPECT_EQ(Bmp.Canvas().Pixel(X, 20), 0xFFFFFFu) << X;
  }
  EXPECT_EQ(Bmp.Canvas().Pixel(5, 21), 0x00C08040u);
  EXPECT_EQ(Bmp.Canvas().Pixel(13, 29), 0x00C08040u);
}
