// Making every file source of the files list relative to the project or
// absolute again, at 10,000 and 100,000 rows side by side in one run: the
// time per 10,000 rows, the ratio of the two sizes (linear: about 10) and
// how often the list's listeners hear of it (once per command).
// Run under Wine: out/win64/bench/wine/zud_source_forms_timing.exe
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "ui/main/project/UZUD_181_SearchPathCommands.h"

namespace {

struct TCounter {
  int32_t Calls = 0;
  void Changed(TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) { ++Calls; }
};

// The rows name 100 real files of the project folder in turn (only a
// source that resolves is converted).
void Fill(int32_t Rows, const std::string& Folder) {
  TMFldStream& T = *Info_Files.Stream;
  T.Clear();
  const int32_t Field = T.FieldIndexByName(Str("@FLD@FileIn"));
  for (int32_t I = 0; I < Rows; ++I) {
    const int32_t R = T.AddRecord(nullptr);
    const std::string P = Folder + "\\f" + std::to_string(I % 100) + ".txt";
    T.SetString(Field, R, Str(P.c_str()));
  }
}

} // namespace

int main() {
  char Temp[MAX_PATH];
  GetTempPathA(MAX_PATH, Temp);
  const std::string Project = std::string(Temp) + "zud_source_forms";
  const std::string Sub = Project + "\\sub";
  CreateDirectoryA(Project.c_str(), nullptr);
  CreateDirectoryA(Sub.c_str(), nullptr);
  for (int I = 0; I < 100; ++I) {
    const std::string P = Sub + "\\f" + std::to_string(I) + ".txt";
    HANDLE H = CreateFileA(P.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (H != INVALID_HANDLE_VALUE) CloseHandle(H);
  }
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  SetProjectFolderVariable(Str("VAR_PRJPATH"), Str(Project.c_str()));
  TCounter Counter;
  Info_Files.Stream->AddListener(StreamMethod<&TCounter::Changed>(&Counter));
  double PerTenK[2][2] = {};
  int32_t Calls[2][2] = {};
  const int32_t Sizes[2] = {10000, 100000};
  for (int S = 0; S < 2; ++S) {
    const int32_t N = Sizes[S];
    Fill(N, Sub);
    for (int Form = 0; Form < 2; ++Form) {
      Counter.Calls = 0;
      const double A = WineClock::NowMs();
      MakeAllFileSources(Info_Files, Form == 0 ? sfProjectRelative : sfAbsolute);
      PerTenK[S][Form] = (WineClock::NowMs() - A) * 10000.0 / N;
      Calls[S][Form] = Counter.Calls;
    }
  }
  const char* Names[2] = {"relative to the project", "absolute"};
  for (int Form = 0; Form < 2; ++Form) {
    std::printf("%-24s 10,000 rows: %8.1f ms per 10,000 (%d notification)\n", Names[Form],
                PerTenK[0][Form], Calls[0][Form]);
    std::printf("%-24s 100,000 rows: %7.1f ms per 10,000 (%d notification), total ratio %.1fx\n",
                Names[Form], PerTenK[1][Form], Calls[1][Form],
                PerTenK[1][Form] * 10.0 / PerTenK[0][Form]);
  }
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  for (int I = 0; I < 100; ++I) DeleteFileA((Sub + "\\f" + std::to_string(I) + ".txt").c_str());
  RemoveDirectoryA(Sub.c_str());
  RemoveDirectoryA(Project.c_str());
  return 0;
}
