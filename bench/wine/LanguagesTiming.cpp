// Timings of the project languages under Wine, side by side in one run:
// adding a language to a project of 100 languages at 1,000 and 100,000
// file rows (nothing may walk the rows), and removing a language and
// making another the default at 10,000 and 100,000 rows beside one bare
// pass that copies every row text and the installer texts.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "ui/main/languages/UZUD_181_Languages.h"

namespace {

using WineClock::Median;
using WineClock::NowMs;

std::string Code(int32_t L) {
  char B[16];
  std::snprintf(B, sizeof B, "L%02d", int(L));
  return B;
}

void Setup(int32_t Rows) {
  Info_Files.Stream->Clear();
  BenchProject::AddFileRows(Rows, BenchProject::PlainSource, false);
  TMFldStream& T = *Info_Files.Stream;
  const int32_t F = T.FieldIndexByName(Str("@FLD@Strings"));
  for (int32_t R = 0; R < Rows && F >= 0; ++R) {
    std::string Cell = "[DEFAULT]\r\nTitle=Component\r\n";
    for (int32_t L = 1; L < 4; ++L) Cell += "Title^" + Code(L) + "=Komponente\r\n";
    T.SetString(F, R, Str(Cell));
  }
  PrjInfoText = Str(BenchProject::InfoText(4));
  // 100 project languages: the default (L00) and 99 others.
  TMFldStream& P = *Info_ProjectLangs.Stream;
  P.Clear();
  for (int32_t L = 0; L < 100; ++L) {
    const int32_t N = P.AppendRecord(nullptr);
    P.SetStringByName(Str("Desc"), N,
                      Str(L == 0 ? "Default (Lang 00)" : ("Lang " + Code(L)).c_str()));
    P.SetStringByName(Str("Code"), N, Str(L == 0 ? "" : Code(L).c_str()));
  }
  SetProjectSetting(Str("DefaultLanguage"), Str("Lang L00"));
}

double AddLanguage() {
  return Median(5, [] {
    TMFldStream& P = *Info_ProjectLangs.Stream;
    const int32_t N = P.AppendRecord(nullptr);
    P.SetStringByName(Str("Desc"), N, Str("Lang L99x"));
    P.SetStringByName(Str("Code"), N, Str("L99X"));
    RefreshProjectLanguages();
  });
}

double BarePass() {
  return Median(3, [] {
    TMFldStream& T = *Info_Files.Stream;
    const int32_t F = T.FieldIndexByName(Str("@FLD@Strings"));
    for (int32_t R = 0; R < T.RowCount(); ++R) {
      std::string Copy(T.GetString(F, R).View());
      T.SetString(F, R, Str(Copy));
    }
    std::string Info(PrjInfoText.View());
    PrjInfoText = Str(Info);
  });
}

} // namespace

int main() {
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  std::string Catalogue;
  for (int32_t L = 0; L < 120; ++L) Catalogue += "Lang " + Code(L) + "\x02" + Code(L) + "\r\n";
  Catalogue += "Lang L99x\x02L99X\r\n";
  LoadLanguageCatalogue(Str(Catalogue));

  std::printf("rows     add-language  remove-language  make-default  bare-pass  (ms)"
              "   remove/bare  default/bare\n");
  for (int32_t Rows : {1000, 10000, 100000}) {
    Setup(Rows);
    const double Add = AddLanguage();
    const double Bare = BarePass();
    const double A = NowMs();
    RemoveLanguageTextsEverywhere(Str("L02"));
    const double Remove = NowMs() - A;
    Str Error;
    const double B = NowMs();
    MakeLanguageDefaultTexts(Str("L01"), Error);
    const double Default = NowMs() - B;
    const double B0 = Bare > 0.01 ? Bare : 0.01;
    std::printf("%6d   %10.3f   %14.1f   %11.1f   %8.1f   %11.1fx  %11.1fx   %s\n", int(Rows), Add,
                Remove, Default, Bare, Remove / B0, Default / B0, Error.c_str());
  }
  return 0;
}
