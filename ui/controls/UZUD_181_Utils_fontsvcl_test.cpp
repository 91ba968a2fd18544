// Stored font descriptions on TFont and controls, the font dialog by the
// scripted service, and the charset probing judged by the system's own
// enumeration of every face Wine has.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fonts/FontUtEx.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

Str Spec(std::initializer_list<const char*> Entries) {
  Str S;
  for (const char* E : Entries) {
    if (!S.Empty()) S += "\x04";
    S += E;
  }
  return S;
}

class FontsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
    ClearStr(PrjGlobalText);
    ClearStr(PrjInfoText);
    Form = new TForm(Application);
    Form->SetBounds(80, 80, 300, 200);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
    ClearStr(PrjInfoText);
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
  }
  TWatchdog Dog{30000};
  TForm* Form = nullptr;
};

} // namespace

TEST_F(FontsTest, SpecOnTFontKeepsWhatItDoesNotName) {
  TFont F;
  F.SetName(Str("Tahoma"));
  F.SetHeight(-13);
  F.SetStyle(fsItalicStyle);
  F.SetColor(0x112233);
  const int32_t Height = F.Height();
  EXPECT_FALSE(ApplyFontSpec(F, Spec({"FNTSZ=20", "FNTST=1"})));
  EXPECT_EQ(F.Name(), "Tahoma");
  EXPECT_EQ(F.Height(), Height) << "no rounding through points";
  EXPECT_EQ(F.Style(), fsItalicStyle);
  EXPECT_EQ(F.Color(), 0x112233);

  EXPECT_TRUE(ApplyFontSpec(F, Spec({"FNT=Courier New", "FNTST=21", "FGCLR=255"})));
  EXPECT_EQ(F.Name(), "Courier New");
  EXPECT_EQ(F.Charset(), 1) << "FNTCHSET defaults to 1";
  EXPECT_EQ(F.Height(), Height) << "FNTSZ absent: the size stays";
  EXPECT_EQ(F.Style(), 5u) << "the low four bits";
  EXPECT_EQ(F.Color(), 255);

  // Stored and read back through the installer texts; the colour key stays.
  SetInfoText(Str("PAGE_X"), Str("VPS_Title"), Str(), Spec({"FGCLR=65280"}));
  F.SetSize(12);
  StoreFontToKey(F, Str("PAGE_X"), Str("VPS_Title"), 0, Str());
  const Str Stored = ReadInfoText(Str("PAGE_X"), Str("VPS_Title"), Str());
  EXPECT_EQ(ReadIniTopKey(Stored, Str("FGCLR")), "65280");
  EXPECT_EQ(ReadIniTopKey(Stored, Str("FNT")), "Courier New");
  EXPECT_EQ(ReadIniTopKey(Stored, Str("FNTSZ")), "12");
  TFont G;
  EXPECT_TRUE(LoadKeyFont(G, Str("PAGE_X"), Str("VPS_Title"), 0, Str()));
  EXPECT_EQ(G.Name(), "Courier New");
  EXPECT_EQ(G.Size(), 12);
  EXPECT_EQ(G.Color(), 65280);
  TFont D;
  EXPECT_FALSE(LoadKeyFont(D, Str("PAGE_X"), Str("VPS_None"), 0, Str()));
  EXPECT_EQ(D.Name(), "MS Sans Serif");
  EXPECT_EQ(D.Size(), 8);
}

TEST_F(FontsTest, ChooseKeyFontByTheDialog) {
  SetInfoText(Str("PAGE_X"), Str("VPS_Body"), Str(), Spec({"FNT=Tahoma", "FNTSZ=9", "FGCLR=255"}));
  {
    // The dialog starts from the neutral font (the language has none) and
    // its choice is stored in the language.
    TScriptService Script;
    Script.ExpectFont([](TFontDialog& D) {
      EXPECT_EQ(D.Font.Name(), "Tahoma");
      EXPECT_EQ(D.Font.Size(), 9);
      D.Font.SetName(Str("Courier New"));
      D.Font.SetStyle(fsBoldStyle);
      return true;
    });
    EXPECT_EQ(ChooseVisualFont(Str("PAGE_X"), Str("Body"), Str("1040"), 0), 255u);
  }
  const Str Lang = ReadInfoText(Str("PAGE_X"), Str("VPS_Body"), Str("1040"));
  EXPECT_EQ(ReadIniTopKey(Lang, Str("FNT")), "Courier New");
  EXPECT_EQ(ReadIniTopKey(Lang, Str("FNTST")), "1");
  {
    // Cancelled: nothing stored.
    TScriptService Script;
    Script.ExpectFont([](TFontDialog& D) {
      D.Font.SetName(Str("Arial"));
      return false;
    });
    ChooseKeyFont(Str("PAGE_X"), Str("VPS_Body"), Str(), 0);
  }
  EXPECT_EQ(ReadIniTopKey(ReadInfoText(Str("PAGE_X"), Str("VPS_Body"), Str()), Str("FNT")),
            "Tahoma");
}

TEST_F(FontsTest, ApplyFontCharsetByControlKind) {
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  auto* Combo = new TComboBox(Form);
  Combo->SetParent(Form);
  auto* Label = new TLabel(Form);
  Label->SetParent(Form);
  Pump();
  struct Case {
    TControl* Control;
    const char* Name;
    const char* Expected;
  } Cases[] = {
      {Edit, "Small fonts", "Tahoma"},
      {Combo, "Small fonts", "Small fonts"},
      {Label, "Courier New", "Courier New"},
  };
  for (const Case& C : Cases) {
    TFontNameCharsetInfo Info;
    Info.Charset = 0x1CC; // the low byte counts
    Info.Name = Str(C.Name);
    ApplyFontCharset(C.Control, Info);
    EXPECT_EQ(C.Control->Font().Name(), C.Expected);
    EXPECT_EQ(C.Control->Font().Charset(), 0xCC);
    TFontNameCharsetInfo Back;
    GetControlFontInfo(C.Control, Back);
    EXPECT_EQ(Back.Charset, 0xCC);
    EXPECT_EQ(Back.Name, C.Expected);
  }
  // No name: the typeface stays.
  TFontNameCharsetInfo Info;
  Info.Charset = 0;
  ApplyFontCharset(Label, Info);
  EXPECT_EQ(Label->Font().Name(), "Courier New");
  // A font property control answers for itself.
  int32_t Taken = 0;
  ControlServices.SetFontControlInfo = [&](TControl* C, const TFontNameCharsetInfo&) {
    return C == Label && ++Taken;
  };
  Info.Name = Str("Arial");
  ApplyFontCharset(Label, Info);
  EXPECT_EQ(Taken, 1);
  EXPECT_EQ(Label->Font().Name(), "Courier New");
}

TEST_F(FontsTest, FormFontHeightAndDescription) {
  auto* P = new TPanel(Form);
  P->SetParent(Form);
  auto* E = new TEdit(P);
  E->SetParent(P);
  E->SetParentFont(false);
  E->Font().SetHeight(-20);
  Form->Font().SetHeight(-14);
  SetFormFontHeight(Form);
  EXPECT_EQ(Form->Font().Height(), ScaleByScreenFactor(-11));
  EXPECT_EQ(P->Font().Height(), ScaleByScreenFactor(-11));
  EXPECT_EQ(E->Font().Height(), ScaleByScreenFactor(-11));
  // The services' default (what the forms call) is this routine.
  ControlServicesTest::ResetWithStandIns();
  E->Font().SetHeight(-20);
  ControlServices.SetFormFontHeight(Form);
  EXPECT_EQ(E->Font().Height(), ScaleByScreenFactor(-11));

  // The full name comes from the outline metrics of the face the system
  // chose (Wine may stand in another one for Tahoma).
  TFont F;
  F.SetName(Str("Tahoma"));
  F.SetSize(10);
  F.SetStyle(fsBoldStyle | fsUnderlineStyle);
  Str T;
  FormatFontDescription(F, Str("%s|%s|%d|%s"), T);
  const std::string S(T.View());
  EXPECT_EQ(S.rfind("Tahoma|", 0), 0u) << S;
  EXPECT_GT(S.find("|10|"), std::string("Tahoma|").size()) << "a full name: " << S;
  EXPECT_EQ(S.substr(S.find("|10|")), "|10|Bold, Underline") << S;
}

// ---- Charsets ----

namespace {

int CALLBACK CollectCharsets(const LOGFONTA* L, const TEXTMETRICA*, DWORD, LPARAM Data) {
  auto& Faces = *reinterpret_cast<std::map<std::string, std::set<int>>*>(Data);
  Faces[L->lfFaceName].insert(L->lfCharSet);
  return 1;
}

// Every face and the charsets the system enumerates for it.
std::map<std::string, std::set<int>> SystemFaces() {
  std::map<std::string, std::set<int>> Faces;
  HDC DC = GetDC(nullptr);
  LOGFONTA L{};
  L.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(DC, &L, CollectCharsets, reinterpret_cast<LPARAM>(&Faces), 0);
  ReleaseDC(nullptr, DC);
  return Faces;
}

// The face with the most of the probed charsets.
std::string RichestFace() {
  std::string Best;
  size_t Most = 0;
  for (const auto& [Face, Charsets] : SystemFaces()) {
    if (Face.empty() || Face[0] == '@') continue;
    size_t N = 0;
    for (uint8_t C : ProbedCharsets) N += Charsets.count(C);
    if (N > Most) Best = Face, Most = N;
  }
  return Best;
}

} // namespace

TEST(FontCharsets, ListFontCharsetsAgreesWithTheSystemForEveryFace) {
  InitTests();
  const std::map<std::string, std::set<int>> Faces = SystemFaces();
  ASSERT_GT(Faces.size(), 5u);
  int32_t Checked = 0;
  for (const auto& [Face, Charsets] : Faces) {
    if (Face.empty() || Face[0] == '@') continue; // vertical faces
    std::vector<int> Expected;
    for (uint8_t C : ProbedCharsets)
      if (Charsets.count(C)) Expected.push_back(C);
    uint8_t Codes[ProbedCharsetCount];
    const int32_t N = ListFontCharsets(Str(Face.c_str()), Codes, ProbedCharsetCount);
    EXPECT_EQ(std::vector<int>(Codes, Codes + N), Expected) << Face;
    ++Checked;
  }
  EXPECT_GT(Checked, 5);
  // Count limits the probes: only the first ones are tried.
  uint8_t Codes[2];
  const int32_t N = ListFontCharsets(Str(RichestFace().c_str()), Codes, 2);
  EXPECT_LE(N, 2);
  for (int32_t I = 0; I < N; ++I) EXPECT_TRUE(Codes[I] == 0 || Codes[I] == 2);
  EXPECT_EQ(ListFontCharsets(Str("No Such Face At All"), Codes, 2), 0);
  EXPECT_EQ(ListFontCharsets(Str(std::string(40, 'x').c_str()), Codes, 2), 0) << "too long a name";
}

TEST_F(FontsTest, CharsetNamesSortedOnceWithDefaultAndTheCombo) {
  const std::string FaceName = RichestFace();
  const Str Face(FaceName.c_str());
  uint8_t Codes[ProbedCharsetCount];
  const int32_t N = ListFontCharsets(Face, Codes, ProbedCharsetCount);
  ASSERT_GT(N, 1) << FaceName;
  ASSERT_EQ(Codes[0], 0) << "ANSI, which the combo shows below";
  std::vector<std::string> Expected;
  for (int32_t I = 0; I < N; ++I) {
    Str Name;
    CharsetName(Codes[I], Name);
    Expected.push_back(std::string(Name.View()));
  }
  std::sort(Expected.begin(), Expected.end());
  std::string Joined;
  for (const std::string& E : Expected) Joined += (Joined.empty() ? "" : ";") + E;
  TTknInfo Syntax;
  Syntax.Delimiter = Str(";");
  Str List;
  FontCharsetNames(Face, Syntax, false, List);
  EXPECT_EQ(std::string(List.View()), Joined);
  FontCharsetNames(Face, Syntax, true, List);
  EXPECT_EQ(std::string(List.View()), Joined + ";DEFAULT");
  GetFaceCharsetLines(Str("No Such Face"), List);
  EXPECT_EQ(List, "DEFAULT");

  // The combo lists the key's typeface and shows its charset; the choice
  // goes back into FNTCHSET.
  SetInfoText(Str("PAGE_X"), Str("VPS_T"), Str(),
              Spec({("FNT=" + FaceName).c_str(), "FNTCHSET=0"}));
  auto* Combo = new TComboBox(Form);
  Combo->SetParent(Form);
  Pump();
  FillCharsetCombo(Str("PAGE_X"), Str("VPS_T"), Str(), Combo);
  EXPECT_EQ(Combo->Items().Count(), N + 1);
  ASSERT_GE(Combo->ItemIndex(), 0);
  EXPECT_EQ(Combo->Items()[Combo->ItemIndex()], "ANSI");
  const int32_t Default = Combo->Items().IndexOf(Str("DEFAULT"));
  Combo->SetItemIndex(Default);
  StoreCharsetFromCombo(Str("PAGE_X"), Str("VPS_T"), Str(), Combo);
  EXPECT_EQ(ReadIniTopKey(ReadInfoText(Str("PAGE_X"), Str("VPS_T"), Str()), Str("FNTCHSET")), "1");
}
