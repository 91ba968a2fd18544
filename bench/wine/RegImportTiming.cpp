// The registry import from a REG file under Wine, timed in one run: a
// UTF-16 export of 10,000 values (text, DWORD and binary over 100 keys)
// imported through the main window's routine (wait box, key rewriting,
// duplicate index, folder map) beside the reader alone plus appending the
// rows (goal: within 2x); then the same file again, every value already
// listed, answered once with "&All" (goal: within 2x of the same).
//   zud_reg_import_timing <work folder> [runs]
// Medians over the runs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/wine/WineClock.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_ItemImports.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/Forms.h"

namespace {

// Also the row count each import must leave in the registry table, so every generated name has to
// stay unique.
constexpr int32_t Values = 10000;

double Now() {
  return WineClock::NowMs();
}

using WineClock::Median;

// Builds the export as wide text. A new key header starts at every hundredth value, and the kind
// of value follows V % 3. For V = 101 the line falls under Key001 and, as 101 % 3 is 2, reads
// "Bin00101"=hex:01,02,65. The number in each name keeps the names distinct, so the first import
// meets no duplicates from within the file.
std::wstring MakeRegText() {
  std::wstring T = L"Windows Registry Editor Version 5.00\r\n";
  wchar_t B[200];
  for (int32_t V = 0; V < Values; ++V) {
    if (V % 100 == 0) {
      std::swprintf(B, 200, L"\r\n[HKEY_CURRENT_USER\\Software\\ZudBench\\Key%03d]\r\n",
                    int(V / 100));
      T += B;
    }
    switch (V % 3) {
    case 0: std::swprintf(B, 200, L"\"Text%05d\"=\"value number %d\"\r\n", int(V), int(V)); break;
    case 1: std::swprintf(B, 200, L"\"Num%05d\"=dword:%08x\r\n", int(V), unsigned(V)); break;
    default: std::swprintf(B, 200, L"\"Bin%05d\"=hex:01,02,%02x\r\n", int(V), unsigned(V & 255));
    }
    T += B;
  }
  return T;
}

// Replaces an existing file. A short write counts as failure too, and the handle is closed before
// either result is returned.
bool WriteBytes(const std::string& Path, const std::string& Bytes) {
  HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return false;
  DWORD Done = 0;
  const bool Ok =
      WriteFile(H, Bytes.data(), DWORD(Bytes.size()), &Done, nullptr) && Done == Bytes.size();
  CloseHandle(H);
  return Ok;
}

// The reader and the plain append: read, convert, RegFileToEntries, one row
// per record with its four cells.
void Baseline(const Str& Path) {
  Str Bytes;
  ReadImportFile(Path, Bytes);
  int32_t Typed = 0;
  Str Entries;
  RegFileToEntries(RegFileTextToAnsi(Bytes, Typed), Entries);
  TMFldStream& T = *Info_Regs.Stream;
  const std::string_view V = Entries.View();
  const Str FK("@FLD@RegKey"), FN("@FLD@RegValName"), FT("@FLD@RegValType"), FD("@FLD@RegValData");
  // Entries holds one record per line. A last line without a line feed ends at the end of the
  // text, and P then passes the size and stops the loop.
  for (size_t P = 0; P < V.size();) {
    size_t E = V.find('\n', P);
    if (E == std::string_view::npos) E = V.size();
    std::string_view L = V.substr(P, E - P);
    P = E + 1;
    std::vector<std::string_view> F;
    // A field counts only when a \x04 closes it; text after the last \x04 is dropped.
    for (size_t S = 0; S < L.size();) {
      size_t X = L.find('\x04', S);
      if (X == std::string_view::npos) break;
      F.push_back(L.substr(S, X - S));
      S = X + 1;
    }
    // The cells below index F[0] to F[3], so a line with fewer closed fields adds no row.
    if (F.size() < 4) continue;
    const int32_t R = T.AppendRecord(nullptr);
    // Each field starts with a fixed-length prefix that is cut off here: four characters on the
    // first, five on the other three.
    T.SetStringByName(FK, R, Str(F[0].substr(4)));
    T.SetStringByName(FN, R, Str(F[1].substr(5)));
    T.SetStringByName(FT, R, Str(F[2].substr(5)));
    T.SetStringByName(FD, R, Str(F[3].substr(5)));
  }
}

// Peer is the baseline's time. With Ui 30 and Peer 20 the ratio is 1.50, within a goal of 2.0. The
// verdict is only printed and does not affect the exit code.
void Row(const char* Name, double Ui, double Peer, double Ratio) {
  const double R = Peer > 0 ? Ui / Peer : 0;
  std::printf("%-10s ui %8.1f ms   reader+append %8.1f ms   ratio %.2f (goal %.2f) %s\n", Name, Ui,
              Peer, R, Ratio, R <= Ratio ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: zud_reg_import_timing <work folder> [runs]\n");
    return 2;
  }
  const std::string Work = argv[1];
  // Text that is not a number gives 0 from atoi and is raised to one run, so the medians always
  // have a sample.
  const int Runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  CreateDirectoryA(Work.c_str(), nullptr);
  const std::string Path = Work + "\\bench.reg";
  const std::wstring W = MakeRegText();
  // The byte order mark for little-endian UTF-16, followed by the wide characters as they lie in
  // memory, two bytes each on Windows.
  std::string Bytes("\xFF\xFE", 2);
  Bytes.append(reinterpret_cast<const char*>(W.data()), W.size() * sizeof(wchar_t));
  if (!WriteBytes(Path, Bytes)) {
    std::printf("the REG file cannot be written\n");
    return 1;
  }
  InitVcl();
  Application->Initialize();
  // The builder as the program starts it.
  TBuilderStart Start;
  auto* F = StartBuilder(Start);
  // These handlers answer the import's questions in code, so no waiting for a user enters the
  // timings.
  ItemImportsHost.AskTargetPackage = [] { return true; };
  ItemImportsHost.AskGroups = [](Str&, const Str&) { return 3; };
  int32_t Questions = 0;
  ItemImportsHost.AskOverwrite = [&Questions](const Str&, const Str&) {
    ++Questions;
    return impAll;
  };
  std::vector<double> Ui, Peer, UiAll, PeerAll;
  bool Right = true;
  for (int I = 0; I < Runs; ++I) {
    EmptyItemTable(Info_Regs);
    double T0 = Now();
    Baseline(Str(Path));
    Peer.push_back(Now() - T0);
    T0 = Now();
    // Runs without emptying the table, so it appends to the rows of the first pass, just as the
    // repeated import starts from a filled table.
    Baseline(Str(Path));
    PeerAll.push_back(Now() - T0);
    EmptyItemTable(Info_Regs);
    T0 = Now();
    ImportRegistryFile(*F, Str(Path), true);
    Ui.push_back(Now() - T0);
    Right = Right && Info_Regs.Stream->RowCount() == Values;
    // Only the repeated import's questions are counted.
    Questions = 0;
    T0 = Now();
    ImportRegistryFile(*F, Str(Path), true);
    UiAll.push_back(Now() - T0);
    // The repeat must leave the row count unchanged and ask exactly once, since impAll answers for
    // the remaining values. One failure in any run keeps Right false.
    Right = Right && Info_Regs.Stream->RowCount() == Values && Questions == 1;
  }
  std::printf("REG import: %d values, %d runs (median)%s\n", Values, Runs,
              Right ? "" : "   WRONG ROW COUNT OR QUESTIONS");
  Row("import", Median(Ui), Median(Peer), 2.0);
  Row("again/All", Median(UiAll), Median(PeerAll), 2.0);
  EndBuilderUnits();
  DeleteFileA(Path.c_str());
  // The exit code reports wrong row counts or questions, not a missed time goal.
  return Right ? 0 : 1;
}
