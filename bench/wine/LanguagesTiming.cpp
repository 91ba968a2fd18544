// Timings of the project languages under Wine, side by side in one run:
// adding a language to a project of 100 languages at 1,000 and 100,000
// file rows (nothing may walk the rows), and removing a language and
// making another the default at 10,000 and 100,000 rows beside one bare
// pass that copies every row text and the installer texts. Both walks of
// the rows' strings run side by side: each text by the document walk (the
// reference) and the line scan; the two must leave the same bytes. A
// breakdown per call on one row's strings shows where the time goes.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_infotexts_doc.h"
#include "project/utils/UZUD_181_Utils_langscan.h"
#include "project/utils/UZUD_181_Utils_languages.h"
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

// Registry rows whose values live in the installer texts (their texts
// follow the project text after a language change).
int32_t RegistryRows = 0;

void AddRegistryRows() {
  TMFldStream& R = *Info_Regs.Stream;
  R.Clear();
  for (int32_t I = 0; I < RegistryRows; ++I) {
    const int32_t Row = R.AppendRecord(nullptr);
    SetRowId(Info_Regs, 3, Row, I + 1);
    Str Key;
    GetRowTextKey(Info_Regs, 3, Row, Key);
    WriteIniKey(PrjInfoText, Str("REGISTRY"), Key, Str("value"));
    WriteIniLangKey(PrjInfoText, Str("REGISTRY"), Key, Str("Wert"), Str("L01"));
  }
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
  AddRegistryRows();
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
  return Median(5, [] {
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

// Every row text and the installer texts, for comparing two runs.
std::string Snapshot() {
  TMFldStream& T = *Info_Files.Stream;
  const int32_t F = T.FieldIndexByName(Str("@FLD@Strings"));
  std::string All(PrjInfoText.View());
  for (int32_t R = 0; R < T.RowCount(); ++R) {
    All += '\x01';
    All += T.GetString(F, R).View();
  }
  TMFldStream& G = *Info_Regs.Stream;
  const int32_t V = G.FieldIndexByName(Str("@FLD@RegValData"));
  for (int32_t R = 0; R < G.RowCount(); ++R) {
    All += '\x01';
    All += G.GetString(V, R).View();
  }
  return All;
}

struct TRun {
  double Remove = 0, Default = 0;
  std::string After, Error;
};

// Removing L02, then making L01 the default, on a fresh project.
TRun Run(int32_t Rows, TLanguageWalk Walk) {
  Setup(Rows);
  TRun R;
  const double A = NowMs();
  RemoveLanguageTextsEverywhere(Str("L02"), Walk);
  R.Remove = NowMs() - A;
  Str Error;
  const double B = NowMs();
  MakeLanguageDefaultTexts(Str("L01"), Error, Walk);
  R.Default = NowMs() - B;
  R.Error = std::string(Error.View());
  R.After = Snapshot();
  return R;
}

// Microseconds per call of Body, over N calls.
double PerCallUs(int N, const std::function<void()>& Body) {
  return Median(3,
                [&] {
                  for (int I = 0; I < N; ++I) Body();
                }) *
         1000.0 / N;
}

void Breakdown() {
  std::string Cell = "[DEFAULT]\r\nTitle=Component\r\n";
  for (int32_t L = 1; L < 4; ++L) Cell += "Title^" + Code(L) + "=Komponente\r\n";
  const Str C(Cell), L02("L02"), L00("L00"), L01("L01");
  const int N = 20000;
  std::string Out;
  std::printf("\nper call on one row's strings (%d bytes, 4 keys), microseconds:\n",
              int(Cell.size()));
  std::printf("  bare copy of the text (std::string and back)   %8.3f\n", PerCallUs(N, [&] {
                std::string X(C.View());
                Str Y(X);
              }));
  std::printf("  document: read the text into its index          %8.3f\n",
              PerCallUs(N, [&] { TInfoTextDoc D(C); }));
  std::printf("  document: group walk of one language (~190 keys) %6.3f\n", PerCallUs(N, [&] {
                Str S = C, T;
                ExtractInfoTextGroups(S, T, L02, L02, itgAll | itfMove);
              }));
  std::printf("  document: the nine font looks                   %8.3f\n", PerCallUs(N, [&] {
                Str S = C, T;
                CopyFontLooks(S, T, L02, L02, itfMove);
              }));
  std::printf("  document walk: remove a language (whole)        %8.3f\n", PerCallUs(N, [&] {
                Str S = C;
                RemoveLanguageTexts(S, L02);
              }));
  std::printf("  document walk: swap the default (whole)         %8.3f\n", PerCallUs(N, [&] {
                Str S = C;
                SwapMainLanguage(S, L00, L01);
              }));
  const Str Info = PrjInfoText;
  std::printf("  installer texts (%d bytes): remove, document walk %8.1f\n", int(Info.Length()),
              PerCallUs(20, [&] {
                Str S = Info;
                RemoveLanguageTexts(S, L02);
              }));
  std::printf("  installer texts: swap the default, document walk %8.1f\n", PerCallUs(20, [&] {
                Str S = Info;
                SwapMainLanguage(S, L00, L01);
              }));
  std::printf("  line scan: remove a language                    %8.3f\n",
              PerCallUs(N, [&] { ScanRemoveLanguage(C.View(), L02, Out); }));
  std::printf("  line scan: swap the default                     %8.3f\n",
              PerCallUs(N, [&] { ScanSwapMainLanguage(C.View(), L00, L01, Out); }));
}

} // namespace

int main() {
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  std::string Catalogue;
  for (int32_t L = 0; L < 120; ++L) Catalogue += "Lang " + Code(L) + "\x02" + Code(L) + "\r\n";
  Catalogue += "Lang L99x\x02L99X\r\n";
  LoadLanguageCatalogue(Str(Catalogue));

  std::printf("rows    add-language  bare-pass |  remove: document  scan  (scan/bare) |"
              "  default: document  scan  (scan/bare) | same bytes  (ms)\n");
  double Last[2] = {0, 0};
  for (int32_t Rows : {1000, 10000, 100000}) {
    Setup(Rows);
    const double Add = AddLanguage();
    const double Bare = BarePass();
    const TRun Old = Run(Rows, lwPerText);
    // The scan is short: the median of five runs (the walk runs once).
    TRun New = Run(Rows, lwScan);
    std::vector<double> Rm{New.Remove}, Df{New.Default};
    for (int I = 0; I < 4; ++I) {
      const TRun Again = Run(Rows, lwScan);
      Rm.push_back(Again.Remove);
      Df.push_back(Again.Default);
    }
    New.Remove = Median(Rm);
    New.Default = Median(Df);
    const double B0 = Bare > 0.01 ? Bare : 0.01;
    std::printf(
        "%6d   %10.3f   %8.1f |  %15.1f  %5.1f  %9.1fx  |  %16.1f  %5.1f  %9.1fx  | %s %s%s\n",
        int(Rows), Add, Bare, Old.Remove, New.Remove, New.Remove / B0, Old.Default, New.Default,
        New.Default / B0, Old.After == New.After ? "yes" : "NO", Old.Error.c_str(),
        New.Error.c_str());
    if (Rows == 100000 && Last[0] > 0)
      std::printf("100,000 against 10,000 rows (scan): remove %.1fx, default %.1fx\n",
                  New.Remove / Last[0], New.Default / Last[1]);
    Last[0] = New.Remove;
    Last[1] = New.Default;
  }
  // Rows whose texts live in the project text: the document walk of each
  // row's strings refreshed them all, reading the project text again.
  RegistryRows = 200;
  {
    const TRun Old = Run(1000, lwPerText), New = Run(1000, lwScan);
    std::printf("1000 rows and %d registry rows: remove %.1f -> %.1f, default %.1f -> %.1f, same "
                "bytes %s\n",
                int(RegistryRows), Old.Remove, New.Remove, Old.Default, New.Default,
                Old.After == New.After ? "yes" : "NO");
  }
  RegistryRows = 0;
  Setup(1000);
  Breakdown();
  return 0;
}
