// The rich-text field under Wine: the ruler's markers and their limits,
// the change kinds and what a commit stores, hostile RTF shown as plain
// text without a store, and the stored RTF judged by a raw rich edit and
// (through tests/rich_rtf_check.py) by unrtf.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/Dcout.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/controls/UZUD_181_RtfScan.h"

using namespace VclTest;

namespace {

const Str Section("PAGE_READ"), Key("TextMemo");

std::string S(const Str& V) {
  return std::string(V.View());
}

struct TIn {
  const char* P;
  size_t N, Pos;
};

DWORD CALLBACK ReadIn(DWORD_PTR C, LPBYTE B, LONG Count, LONG* Done) {
  auto* I = reinterpret_cast<TIn*>(C);
  const size_t N = std::min<size_t>(size_t(Count), I->N - I->Pos);
  memcpy(B, I->P + I->Pos, N);
  I->Pos += N;
  *Done = LONG(N);
  return 0;
}

// A rich edit of the system's own, made without our class library.
class TRawRichEdit {
public:
  explicit TRawRichEdit(const Str& Rtf) {
    LoadLibraryA("riched20.dll");
    H = CreateWindowExA(0, "RichEdit20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 400, 300, nullptr,
                        nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(H, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    TIn In{Rtf.c_str(), size_t(Rtf.Length()), 0};
    EDITSTREAM Es{reinterpret_cast<DWORD_PTR>(&In), 0, ReadIn};
    SendMessageA(H, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&Es));
  }
  ~TRawRichEdit() { DestroyWindow(H); }
  std::string Text() {
    std::string T(size_t(GetWindowTextLengthA(H)) + 1, '\0');
    T.resize(size_t(GetWindowTextA(H, T.data(), int(T.size()))));
    return T;
  }
  PARAFORMAT Paragraph(int32_t Pos) {
    SendMessageA(H, EM_SETSEL, Pos, Pos);
    PARAFORMAT P{};
    P.cbSize = sizeof P;
    SendMessageA(H, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&P));
    return P;
  }
  HWND H;
};

class RichEditFieldTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    PrjInfoText = Str();
    Form = new TForm(Application);
    Form->SetBounds(40, 40, 560, 330);
    Field = new TGrid_RichEdit(Form);
    Field->SetBounds(10, 10, 520, 260);
    Field->Tag = reinterpret_cast<intptr_t>(&Binding);
    Field->Show();
    Form->Show();
    Pump();
    Ruler = Field->Ruler;
    Edit = Field->RichEdit;
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
    GridTest::ResetGridWorld();
  }
  void Load(const Str& Text) {
    SetInfoTextNeutral(Section, Key, Text);
    FieldRefresh(Field);
    Pump();
  }
  Str Stored() { return ReadInfoTextNeutral(Section, Key); }
  void Commit() {
    FieldChanged(Field, frCommit);
    Pump();
  }
  PARAFORMAT EditParagraph() {
    PARAFORMAT P;
    Edit->GetParagraph(P);
    return P;
  }

  TCellKeyBinding Binding{.OnLoad = TGridLoadRoutine::LoadRichEdit,
                          .OnStore = TGridStoreRoutine::StoreRichEdit,
                          .KeyRef = &Key,
                          .SectionRef = &Section};
  TForm* Form = nullptr;
  TGrid_RichEdit* Field = nullptr;
  TRulersPanel* Ruler = nullptr;
  TRichEditSub* Edit = nullptr;
  TWatchdog Dog{20000};
};

// ---- Ruler ----

TEST_F(RichEditFieldTest, TabStopsAreAddedRemovedAndCappedAt32) {
  Load(Str("{\\rtf1 Tabbed text\\par}"));
  // Double clicks in the upper half add stops at the click, kept sorted.
  DoubleClick(Ruler, 200, 3);
  DoubleClick(Ruler, 100, 3);
  ASSERT_EQ(Ruler->TabCount, 2);
  EXPECT_EQ(Ruler->Tabs[0], Ruler->FromRulerX(100));
  EXPECT_EQ(Ruler->Tabs[1], Ruler->FromRulerX(200));
  PARAFORMAT P = EditParagraph();
  ASSERT_EQ(P.cTabCount, 2) << "the stops reach the paragraph";
  EXPECT_NEAR(TwipsToPixels(P.rgxTabs[0] & 0xFFFFFF, true), Ruler->Tabs[0], 1);
  // A double click on a stop removes it.
  DoubleClick(Ruler, 201, 3);
  EXPECT_EQ(Ruler->TabCount, 1);
  EXPECT_EQ(EditParagraph().cTabCount, 1);

  for (int32_t I = 0; Ruler->TabCount < 32; ++I) ASSERT_TRUE(Ruler->AddTab(300 + 7 * I));
  EXPECT_FALSE(Ruler->AddTab(5)) << "a 33rd stop";
  EXPECT_EQ(Ruler->TabCount, 32);
  Field->ApplyParagraph(rdTab);
  EXPECT_EQ(EditParagraph().cTabCount, 32);
  DoubleClick(Ruler, 20, 3);
  EXPECT_EQ(Ruler->TabCount, 32) << "the double click cannot add a 33rd";

  // A paragraph record claiming more stops than exist is read as 32.
  PARAFORMAT Raw{};
  Raw.cbSize = sizeof Raw;
  Raw.dwMask = PFM_TABSTOPS;
  Raw.cTabCount = 32;
  for (int32_t I = 0; I < 32; ++I) Raw.rgxTabs[I] = 1440 + 100 * I;
  SendMessageA(Edit->Handle(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&Raw));
  Raw.cTabCount = 500;
  EXPECT_TRUE(Edit->SetParagraph(Raw));
  Field->SelectionStateChanged();
  EXPECT_LE(Ruler->TabCount, 32);
  EXPECT_GE(Ruler->TabCount, 0);
}

TEST_F(RichEditFieldTest, IndentDragsMoveTheRightMarkersWithinTheRuler) {
  Load(Str("{\\rtf1\\fi-200\\li400 Indented paragraph\\par}"));
  const int32_t First = Ruler->FirstIndent, Left = Ruler->LeftIndent;
  ASSERT_GT(Left, First) << "a hanging first line";
  // Dragging the left indent takes the first line along.
  const int32_t LX = Ruler->ToRulerX(Left) + 2;
  Drag(Ruler, LX, 11, LX + 40, 11);
  EXPECT_EQ(Ruler->LeftIndent, Left + 40);
  EXPECT_EQ(Ruler->FirstIndent, First + 40);
  PARAFORMAT P = EditParagraph();
  EXPECT_NEAR(TwipsToPixels(P.dxStartIndent, true), Ruler->FirstIndent - Ruler->FormatRect.left, 1);
  EXPECT_NEAR(TwipsToPixels(P.dxOffset, true), Ruler->LeftIndent - Ruler->FirstIndent, 1);
  // Beyond the ruler a marker stops at its ends.
  const int32_t FX = Ruler->ToRulerX(Ruler->FirstIndent) + 2;
  Drag(Ruler, FX, 3, -500, 3);
  EXPECT_EQ(Ruler->ToRulerX(Ruler->FirstIndent), 0);
  const int32_t F2 = Ruler->ToRulerX(Ruler->FirstIndent) + 2;
  Drag(Ruler, F2, 3, Ruler->Width() + 900, 3);
  EXPECT_EQ(Ruler->ToRulerX(Ruler->FirstIndent), Ruler->Width());

  // The right indent moves only with word wrap on.
  Field->SetWordWrap(false);
  const int32_t Right = Ruler->RightIndent, RX = Ruler->ToRulerX(Right) + 2;
  Drag(Ruler, RX, 11, RX - 50, 11);
  EXPECT_EQ(Ruler->RightIndent, Right);
  DoubleClick(Ruler, RX - 60, 11);
  EXPECT_EQ(Ruler->RightIndent, Right) << "lower-half double clicks do nothing without wrap";
  Field->SetWordWrap(true);
  Field->SelectionStateChanged();
  const int32_t R2 = Ruler->ToRulerX(Ruler->RightIndent) + 2;
  Drag(Ruler, R2, 11, R2 - 50, 11);
  EXPECT_EQ(Ruler->ToRulerX(Ruler->RightIndent), R2 - 2 - 50);
  EXPECT_GT(EditParagraph().dxRightIndent, 0);
}

TEST_F(RichEditFieldTest, ExtremeIndentsNeitherWrapNorOverflow) {
  EXPECT_EQ(Ruler->ToRulerX(INT32_MAX), INT32_MAX);
  EXPECT_EQ(Ruler->FromRulerX(INT32_MIN), INT32_MIN);
  const struct {
    LONG Start, Offset, Right;
  } Cases[] = {{INT32_MAX, INT32_MIN, INT32_MAX},
               {INT32_MIN, INT32_MAX, INT32_MIN},
               {1 << 30, 1 << 30, -(1 << 30)},
               {0, 0, 0}};
  Load(Str("{\\rtf1 x\\par}"));
  for (const auto& C : Cases) {
    PARAFORMAT P{};
    P.cbSize = sizeof P;
    P.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
    P.dxStartIndent = C.Start;
    P.dxOffset = C.Offset;
    P.dxRightIndent = C.Right;
    SendMessageA(Edit->Handle(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&P));
    Field->SelectionStateChanged();
    // Whatever the edit kept, the markers are where its values put them,
    // without a sign flip from an overflow.
    const PARAFORMAT Kept = EditParagraph();
    const int64_t WantFirst = std::clamp<int64_t>(int64_t(Ruler->FormatRect.left) +
                                                      TwipsToPixels(Kept.dxStartIndent, true),
                                                  INT32_MIN, INT32_MAX);
    EXPECT_EQ(Ruler->FirstIndent, WantFirst) << C.Start;
    if (Kept.dxStartIndent > 0) {
      EXPECT_GE(Ruler->FirstIndent, Ruler->FormatRect.left);
    }
    // Applying them back converts without wrapping either.
    Field->ApplyParagraph(rdFirstIndent);
    Field->ApplyParagraph(rdRightIndent);
    Ruler->Invalidate();
    Pump();
  }
}

// ---- Change kinds and the store ----

TEST_F(RichEditFieldTest, ChangeKindsDecideWhatTheCommitStores) {
  Load(Str("{\\rtf1\\ansi Readme\\par}"));
  EXPECT_EQ(Field->PendingParts, 0) << "a load is no change";
  const Str Before = Stored();
  Edit->SetFocus();
  Type("abc", Edit);
  EXPECT_EQ(Field->PendingParts & 0xF, rcText);
  EXPECT_EQ(Stored(), Before) << "typing only marks the cell";

  // Word wrap off reports kind 8.
  Field->BtnWordWrap->Click();
  EXPECT_FALSE(Field->GetWordWrap());
  EXPECT_EQ(Field->PendingParts & 0xF, rcText | rcWordWrap);

  {
    TScriptService Script;
    Script.ExpectFont([](TFontDialog&) { return false; });
    Field->FontClick();
    EXPECT_EQ(Field->PendingParts & 0xF, rcText | rcWordWrap)
        << "a cancelled dialog reports nothing";
  }
  // A reset without a pending font change is dropped; with one it
  // replaces it, and a later font change cancels the reset.
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Text formats reset",
                               [](const Str&, const std::vector<Str>&) { return 6; });
    Field->ResetFormatClick();
    EXPECT_EQ(Field->PendingParts & 0xF, rcText | rcWordWrap);
  }
  {
    TScriptService Script;
    Script.ExpectFontChoice("Courier New", 0, 12, fsBoldStyle, static_cast<TColor>(0x0000FF));
    Edit->SetSel(0, 0);
    Field->FontClick();
    EXPECT_EQ(Field->PendingParts & 0xF, rcText | rcWordWrap | rcDefaultFont);
    Script.ExpectMessageDialog("Text formats reset",
                               [](const Str&, const std::vector<Str>&) { return 6; });
    Field->ResetFormatClick();
    EXPECT_EQ(Field->PendingParts & 0xF, rcText | rcWordWrap | rcFormatsReset);
    Script.ExpectFontChoice("Courier New", 0, 12, fsBoldStyle, static_cast<TColor>(0x0000FF));
    Field->FontClick();
    EXPECT_EQ(Field->PendingParts & 0xF, rcText | rcWordWrap | rcDefaultFont);
  }
  Commit();
  EXPECT_FALSE(Field->PendingParts & csStorePending);
  const Str Rtf = Stored();
  EXPECT_EQ(RtfPreScan(Rtf), TRtfScanResult::Ok);
  TRawRichEdit Raw(Rtf);
  EXPECT_NE(Raw.Text().find("abc"), std::string::npos) << Raw.Text();
  EXPECT_EQ(GetInfoVisualSubKeyInt(Section, Key, Str("WORDWRAP"), -1), 0);
  EXPECT_EQ(S(GetInfoVisualSubKey(Section, Key, Str("FNT"))), "Courier New");
}

// ---- Loading ----

TEST_F(RichEditFieldTest, ALongTextIsReplacedQuicklyAndTheEditKeepsItsSettings) {
  // Deleting a long text costs a rich edit time that grows with the square
  // of its length (half a megabyte: seconds under Wine); a load over one
  // must not pay it, nor lose what the edit was set up with.
  std::string Long = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 ";
  while (Long.size() < (512u << 10)) Long += "A line of a long licence text, {\\b bold}.\\par\r\n";
  Long += "}";
  Load(Str(std::string_view(Long)));
  Edit->SetFocus();
  Type("x", Edit);
  HWND H = Edit->Handle();
  CHARFORMAT2A Def{};
  Def.cbSize = sizeof Def;
  Def.dwMask = CFM_FACE | CFM_SIZE;
  lstrcpyA(Def.szFaceName, "Courier New");
  Def.yHeight = 240;
  SendMessageA(H, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&Def));
  Field->PendingParts = 0;

  const DWORD T0 = GetTickCount();
  Field->LoadText(Str("{\\rtf1\\ansi Short\\par}"));
  EXPECT_LT(GetTickCount() - T0, 2000u);
  H = Edit->Handle();
  EXPECT_EQ(S(Edit->StreamOut(SF_TEXT)).substr(0, 5), "Short");
  CHARFORMAT2A Got{};
  Got.cbSize = sizeof Got;
  SendMessageA(H, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&Got));
  EXPECT_STREQ(Got.szFaceName, "Courier New");
  EXPECT_EQ(Got.yHeight, 240);
  EXPECT_EQ(GetFocus(), H);
  EXPECT_TRUE(Field->GetWordWrap());
  EXPECT_FALSE(GetWindowLongPtrA(H, GWL_STYLE) & WS_HSCROLL);
  EXPECT_EQ(SendMessageA(H, EM_CANUNDO, 0, 0), 0) << "undo reaches back past the load";
  EXPECT_EQ(Field->PendingParts, 0) << "a load is no change";
  // The edit still reports changes and selection moves.
  Type("y", Edit);
  EXPECT_EQ(Field->PendingParts & 0xF, rcText);
  Edit->SetSel(0, 0);
  Field->BtnBold->SetDown(true);
  Pump();
  SendMessageA(H, EM_SETSEL, 1, 1);
  Pump();
  EXPECT_FALSE(Field->BtnBold->Down()) << "the selection handler no longer runs";
  // Nor is a long text written back into the edit as the field goes.
  Field->LoadText(Str(std::string_view(Long)));
  const DWORD T1 = GetTickCount();
  FreeComponent(Field);
  Field = nullptr;
  EXPECT_LT(GetTickCount() - T1, 2000u);
}

// ---- Hostile RTF ----

TEST_F(RichEditFieldTest, HostileRtfShowsAsPlainTextAndIsNotStoredBack) {
  const std::string Deep =
      "{\\rtf1" + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
  std::string Big = "{\\rtf1\\ansi ";
  while (Big.size() < (20u << 20)) Big += "Twenty megabytes of text\\par ";
  Big += "}";
  const struct {
    const char* Name;
    std::string Text;
  } Cases[] = {
      {"unbalanced", "{\\rtf1 a}}}} b"},
      {"100000 deep", Deep},
      {"100000 open", "{\\rtf1" + std::string(100000, '{')},
      {"huge bin", "{\\rtf1{\\pict\\bin2000000000 abc}}"},
      {"object", "{\\rtf1{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0105}}}"},
      {"truncated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 cut he"},
      {"binary", std::string("{\\rtf1 a\0\x01\x02\xff b}", 15)},
      {"20 MB", Big},
  };
  for (const auto& C : Cases) {
    const Str Text(std::string_view(C.Text));
    const DWORD T0 = GetTickCount();
    Load(Text);
    EXPECT_LT(GetTickCount() - T0, 8000u) << C.Name;
    EXPECT_TRUE(Field->TextRefused()) << C.Name;
    EXPECT_FALSE(S(Field->RefusedMessage()).empty()) << C.Name;
    EXPECT_TRUE(Field->MessageLabel->Visible()) << C.Name;
    // Shown as its plain bytes, not as formatted text or an object.
    EXPECT_EQ(S(Edit->StreamOut(SF_TEXT)).substr(0, 5), "{\\rtf") << C.Name;
    // A commit that finds the text part marked (a font change, an earlier
    // edit) leaves the stored value as it was.
    Field->PendingParts = rcText | csStorePending;
    Commit();
    EXPECT_TRUE(Stored() == Text) << C.Name;
    ASSERT_FALSE(Dog.Fired()) << C.Name;
  }
  // Once the user edits, the text is the user's and is stored.
  Load(Str("{\\rtf1 a}}}} b"));
  Edit->SetFocus();
  Type("Z", Edit);
  EXPECT_FALSE(Field->MessageLabel->Visible());
  Commit();
  EXPECT_FALSE(Stored() == Str("{\\rtf1 a}}}} b"));
  EXPECT_EQ(RtfPreScan(Stored()), TRtfScanResult::Ok);
}

TEST_F(RichEditFieldTest, RtfLoadedFromAFileGoesThroughTheScanToo) {
  Load(Str("{\\rtf1 start\\par}"));
  const std::string Path = std::string(ZUD_BINARY_DIR) + "/ui/controls/rich_hostile.rtf";
  const std::string Hostile = "{\\rtf1 kept {\\object\\objemb{\\*\\objdata 01050000}}}";
  std::ofstream(Path, std::ios::binary) << Hostile;
  {
    // Through the tool bar: the import refuses the RTF and inserts its
    // words at the caret, with a warning; that is the user's edit.
    TScriptService Script;
    Script.ExpectOpen([&](TOpenDialog& D) {
      D.FileName = Str(Path.c_str());
      return true;
    });
    Script.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(S(Text).rfind("The RTF text holds an embedded object.", 0), 0u) << S(Text);
      return static_cast<int32_t>(mrOk);
    });
    Field->LoadFromFileClick();
  }
  EXPECT_FALSE(Field->TextRefused());
  EXPECT_EQ(S(Edit->StreamOut(SF_TEXT)).rfind("kept start", 0), 0u) << S(Edit->StreamOut(SF_TEXT));
  EXPECT_TRUE(Field->TextStorable());
  // Anyone else's RTF stream into the edit meets the scan as well.
  TIn In{Hostile.data(), Hostile.size(), 0};
  EDITSTREAM Es{reinterpret_cast<DWORD_PTR>(&In), 0, ReadIn};
  SendMessageA(Edit->Handle(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&Es));
  EXPECT_TRUE(Field->TextRefused());
  EXPECT_NE(S(Edit->StreamOut(SF_TEXT)).find("objdata"), std::string::npos);
}

// ---- Outside judges ----

std::string OutFolder() {
  const char* E = getenv("ZUD_RICH_RTF_OUT");
  return E && *E ? std::string(E) : std::string(ZUD_BINARY_DIR) + "/ui/controls";
}

TEST_F(RichEditFieldTest, StoredRtfReadsBackInARawRichEditAndUnrtf) {
  Load(Str("{\\rtf1\\ansi Licence terms\\par}"));
  Edit->SetFocus();
  Edit->SetSel(0, 0);
  Type("Read: ", Edit);
  // Indents and two tab stops by the ruler.
  const int32_t LX = Ruler->ToRulerX(Ruler->LeftIndent) + 2;
  Drag(Ruler, LX, 11, LX + 30, 11);
  DoubleClick(Ruler, 150, 3);
  DoubleClick(Ruler, 250, 3);
  Commit();
  const Str Rtf = Stored();
  const PARAFORMAT Want = EditParagraph();
  ASSERT_EQ(Want.cTabCount, 2);

  TRawRichEdit Raw(Rtf);
  EXPECT_NE(Raw.Text().find("Read: Licence terms"), std::string::npos) << Raw.Text();
  const PARAFORMAT Got = Raw.Paragraph(0);
  EXPECT_EQ(Got.dxStartIndent, Want.dxStartIndent);
  EXPECT_EQ(Got.dxOffset, Want.dxOffset);
  ASSERT_EQ(Got.cTabCount, Want.cTabCount);
  for (int I = 0; I < Got.cTabCount; ++I) EXPECT_EQ(Got.rgxTabs[I], Want.rgxTabs[I]);

  // For unrtf (tests/rich_rtf_check.py): the field's RTF and a structure
  // page of names holding braces and backslashes.
  std::ofstream(OutFolder() + "/rich_field_out.rtf", std::ios::binary) << Rtf.View();
  const Str Page = BuildLanguageListRtf(
      {{Str("Odd {Lang}"), Str("odd")}, {Str("Back\\slash"), Str("bs")}, {Str("}{\\par"), Str()}});
  std::ofstream(OutFolder() + "/rich_structure_page.rtf", std::ios::binary) << Page.View();
  TRawRichEdit RawPage(Page);
  EXPECT_NE(RawPage.Text().find("Odd {Lang} (odd)"), std::string::npos) << RawPage.Text();
  EXPECT_NE(RawPage.Text().find("}{\\par"), std::string::npos);
}

TEST_F(RichEditFieldTest, Screenshot) {
  // The editor-bar pictures the main form would give: a letter per button.
  auto* Images = new TImageList(Form);
  Images->SetSize(16, 16);
  const char* Letters[] = {"O", "", "F", "l", "c", "r", "W", "w", "B", "I", "U", "X"};
  for (int32_t I = 0; I < 12; ++I) {
    TBitmap Cell(16, 16);
    const RECT R{0, 0, 16, 16};
    FillRect(Cell.DC(), &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(Cell.DC(), TRANSPARENT);
    SetTextColor(Cell.DC(), 0x804000);
    RECT T = R;
    DrawTextA(Cell.DC(), Letters[I], -1, &T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Images->AddMemBitmap(Cell.Bitmap(), clWhite);
  }
  ControlServices.EditorBarEnabledList = Images;
  FreeComponent(Field);
  Field = new TGrid_RichEdit(Form);
  Field->SetBounds(10, 10, 520, 260);
  Field->Tag = reinterpret_cast<intptr_t>(&Binding);
  Field->Show();
  Pump();
  Edit = Field->RichEdit;
  Load(Str("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs18\\pard\\fi-300\\li600\\tx2000\\tx3500 "
           "{\\b Licence agreement}\\tab terms\\tab 2026\\par\\pard\\li300\\ri600 Please read the "
           "following terms carefully before installing the program. The text wraps inside the "
           "right indent shown on the ruler.\\par}"));
  Edit->SetSel(0, 0);
  Field->SelectionStateChanged();
  Pump();
  EXPECT_TRUE(Screenshot(Form, "rich_text_ruler"));
}

} // namespace
