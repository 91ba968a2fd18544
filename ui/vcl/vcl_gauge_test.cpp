// The gauge, the rich edit and a memo with a long text on a shown form,
// checked on object state (and the gauge's painter on a memory bitmap).
#include <gtest/gtest.h>

#include <richedit.h>

#include <string>

#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Gauge.h"
#include "ui/vcl/RichEdit.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class GaugeLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Form = new TForm(Application);
    Form->SetCaption("Gauge and log");
    Form->SetBounds(60, 60, 420, 360);
    Gauge = new TGauge(Form);
    Gauge->SetParent(Form);
    Gauge->SetBounds(10, 10, 200, 16);
    Log = new TRichEdit(Form);
    Log->SetParent(Form);
    Log->SetBounds(10, 40, 380, 140);
    Log->SetReadOnly(true);
    Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetBounds(10, 190, 380, 120);
    Memo->SetScrollBars(ssBoth);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
  }
  TWatchdog Dog;
  TForm* Form = nullptr;
  TGauge* Gauge = nullptr;
  TRichEdit* Log = nullptr;
  TMemo* Memo = nullptr;
};

} // namespace

TEST_F(GaugeLogTest, GaugeKeepsItsPositionInsideTheRange) {
  struct TCase {
    int32_t Min, Max, Set, Progress, Percent;
  };
  const TCase Cases[] = {
      {0, 100, 50, 50, 50},
      {0, 100, 150, 100, 100},
      {0, 100, -5, 0, 0},
      {10, 20, 15, 15, 50},
      {0, 0, 7, 0, 0},
      {0, 3, 1, 1, 33},
      {0, 2000000000, 2000000000, 2000000000, 100},
  };
  for (const TCase& C : Cases) {
    Gauge->SetMinValue(0);
    Gauge->SetMaxValue(C.Max);
    Gauge->SetMinValue(C.Min);
    Gauge->SetProgress(C.Set);
    EXPECT_EQ(Gauge->Progress(), C.Progress) << C.Min << ".." << C.Max << " set " << C.Set;
    EXPECT_EQ(Gauge->PercentDone(), C.Percent) << C.Min << ".." << C.Max << " set " << C.Set;
  }
  // A smaller maximum pulls the position along.
  Gauge->SetMinValue(0);
  Gauge->SetMaxValue(100);
  Gauge->SetProgress(80);
  Gauge->SetMaxValue(40);
  EXPECT_EQ(Gauge->Progress(), 40);
  EXPECT_EQ(Gauge->PercentDone(), 100);
}

TEST_F(GaugeLogTest, GaugePaintsItsDoneShareInTheForeColour) {
  Gauge->SetMinValue(0);
  Gauge->SetMaxValue(4);
  Gauge->SetProgress(1);
  Gauge->SetForeColor(clNavy);
  Gauge->SetBackColor(clSilver);
  TBitmap B(200, 16);
  SendMessageA(Gauge->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(B.DC()),
               PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(B.Canvas().Pixel(2, 2), ColorToRGB(clNavy));     // inside the first quarter
  EXPECT_EQ(B.Canvas().Pixel(197, 2), ColorToRGB(clSilver)); // the rest
  EXPECT_EQ(B.Canvas().Pixel(60, 2), ColorToRGB(clSilver));
}

// Positions set one after another between two paints: the window shows
// the last one, and a later change still reaches it.
TEST_F(GaugeLogTest, GaugeWindowShowsTheLastOfManyChanges) {
  Gauge->SetForeColor(clNavy);
  Gauge->SetBackColor(clSilver);
  Gauge->SetMinValue(0);
  Gauge->SetMaxValue(100);
  auto PixelAt = [this](int32_t Percent) {
    HWND H = Gauge->Handle();
    UpdateWindow(H);
    Pump();
    HDC DC = GetDC(H);
    const COLORREF C = GetPixel(DC, Gauge->Width() * Percent / 100, 2);
    ReleaseDC(H, DC);
    return C;
  };
  const COLORREF Fore = ColorToRGB(clNavy), Back = ColorToRGB(clSilver);
  Gauge->SetProgress(30);
  EXPECT_EQ(PixelAt(50), Back);
  for (int32_t P = 31; P <= 90; ++P) Gauge->SetProgress(P);
  EXPECT_EQ(PixelAt(80), Fore) << "the last position of many";
  Gauge->SetProgress(10);
  EXPECT_EQ(PixelAt(50), Back) << "a change after the paint";
  Gauge->SetMaxValue(20);
  EXPECT_EQ(PixelAt(45), Fore) << "a new maximum";
  Gauge->SetForeColor(clMaroon);
  EXPECT_EQ(PixelAt(45), ColorToRGB(clMaroon)) << "a new colour";
}

TEST_F(GaugeLogTest, RichEditAddsAndReplacesLines) {
  HWND H = Log->Handle();
  ASSERT_TRUE(H);
  char Class[32] = {};
  GetClassNameA(H, Class, sizeof Class);
  EXPECT_STREQ(Class, "RichEdit20A");
  EXPECT_TRUE(GetWindowLongA(H, GWL_STYLE) & ES_READONLY);

  EXPECT_EQ(Log->LineCount(), 0);
  Log->AddLine("first");
  Log->AddLine("second");
  Log->ReplaceLastLine("second, replaced");
  Log->BeginUpdate();
  Log->AddLine("third");
  Log->SetLine(0, "first, longer than it was");
  Log->ReplaceLastLine("third again");
  Log->EndUpdate();
  // A line break inside a line does not make two.
  Log->AddLine("fourth\r\nstill fourth");
  ASSERT_EQ(Log->LineCount(), 4);
  EXPECT_STREQ(Log->Line(0).c_str(), "first, longer than it was");
  EXPECT_STREQ(Log->Line(1).c_str(), "second, replaced");
  EXPECT_STREQ(Log->Line(2).c_str(), "third again");
  EXPECT_STREQ(Log->Line(3).c_str(), "fourth  still fourth");
  EXPECT_EQ(SendMessageA(H, EM_GETLINECOUNT, 0, 0), 4);

  // Text set from outside is read again.
  Log->SetCaption("a\r\nb");
  Log->ReplaceLastLine("c");
  ASSERT_EQ(Log->LineCount(), 2);
  EXPECT_STREQ(Log->Line(1).c_str(), "c");
}

TEST_F(GaugeLogTest, RichEditHoldsLongLinesAndLongTexts) {
  // No word wrap: a line wider than the edit stays one line.
  const std::string Wide(600, 'w');
  Log->AddLine(Wide.c_str());
  EXPECT_EQ(SendMessageA(Log->Handle(), EM_GETLINECOUNT, 0, 0), 1);
  // Beyond a rich edit's default 32767 characters, and the last line still
  // replaced in place.
  const std::string Row(70, 'x');
  for (int I = 0; I < 1500; ++I) Log->AddLine(Str(Row.c_str()));
  Log->ReplaceLastLine("the end");
  ASSERT_EQ(Log->LineCount(), 1501);
  EXPECT_STREQ(Log->Line(1500).c_str(), "the end");
  EXPECT_STREQ(Log->Line(1499).c_str(), Row.c_str());
  EXPECT_GT(GetWindowTextLengthA(Log->Handle()), 100000);
  const LONG Style = GetWindowLongA(Log->Handle(), GWL_STYLE);
  EXPECT_TRUE(Style & WS_VSCROLL);
  EXPECT_TRUE(Style & WS_HSCROLL);
}

TEST_F(GaugeLogTest, RichEditShowsCollectedLinesOnItsOwn) {
  // Lines that wait for the next change of the window get there without
  // one, and the window shows its end.
  for (int I = 0; I < 40; ++I) Log->AddLine(Str(("line " + std::to_string(I)).c_str()));
  Log->ReplaceLastLine("last line");
  HWND H = Log->Handle();
  ASSERT_TRUE(WaitFor([H] { return SendMessageA(H, EM_GETLINECOUNT, 0, 0) == 40; }, 2000));
  const LRESULT Last = SendMessageA(H, EM_LINEINDEX, 39, 0);
  EXPECT_EQ(SendMessageA(H, EM_LINELENGTH, Last, 0), 9);
  EXPECT_GT(SendMessageA(H, EM_GETFIRSTVISIBLELINE, 0, 0), 20);
}

TEST_F(GaugeLogTest, RichEditMeasuresInItsOwnFont) {
  Log->Font().SetName("Tahoma");
  Log->Font().SetHeight(-11);
  HDC DC = Log->AcquireMeasureDC();
  ASSERT_TRUE(DC);
  SIZE Small{}, Big{};
  GetTextExtentPoint32A(DC, "Wide", 4, &Small);
  Log->ReleaseMeasureDC(DC);
  Log->Font().SetHeight(-22);
  DC = Log->AcquireMeasureDC();
  ASSERT_TRUE(DC);
  GetTextExtentPoint32A(DC, "Wide", 4, &Big);
  Log->ReleaseMeasureDC(DC);
  EXPECT_GT(Small.cx, 0);
  EXPECT_GT(Big.cx, Small.cx * 3 / 2);
}

TEST_F(GaugeLogTest, MemoHoldsMoreThan64KB) {
  std::string Text;
  for (int I = 0; Text.size() < 300u * 1024; ++I)
    Text += "Line " + std::to_string(I) + " of the script = some value\r\n";
  Text += "last";
  Memo->SetCaption(Str(std::string_view(Text)));
  EXPECT_EQ(GetWindowTextLengthA(Memo->Handle()), static_cast<int>(Text.size()));
  EXPECT_EQ(Memo->Caption().Length(), static_cast<int32_t>(Text.size()));
  // Typing at its end is not held back by a limit either.
  Memo->SetFocus();
  SendMessageA(Memo->Handle(), EM_SETSEL, Text.size(), Text.size());
  Type("!", Memo);
  EXPECT_EQ(GetWindowTextLengthA(Memo->Handle()), static_cast<int>(Text.size() + 1));
}
