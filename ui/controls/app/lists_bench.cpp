// Timings of the grid's lists under Wine, side by side in one run:
//  - the file list over a folder of 10,000 files (made in a folder of the
//    working directory and removed again), beside the bare ScanFiles of
//    that folder; re-sorting it by each column;
//  - the special-file list over a file table of 100,000 rows and of
//    1,000,000 rows: filling it and storing it back, without a window and
//    on a shown form (and over 2,000 and 20,000 rows beside the former
//    way, every item and mark sent to the system's list box);
//  - one message to the class library's list box beside a plain one.
// bench/lists_wine_timing.sh [build] [files|special|message] runs one part.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/vcl/Forms.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(int Runs, const std::function<void()>& Setup, const std::function<void()>& Body) {
  std::vector<double> T;
  for (int I = 0; I < Runs; ++I) {
    if (Setup) Setup();
    const auto A = Clock::now();
    Body();
    T.push_back(std::chrono::duration<double, std::milli>(Clock::now() - A).count());
  }
  std::sort(T.begin(), T.end());
  return T[T.size() / 2];
}

void Pump() {
  MSG M;
  while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&M);
    DispatchMessageA(&M);
  }
}

std::string MakeFolder(int32_t Files) {
  char Cur[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, Cur);
  const std::string D = std::string(Cur) + "\\lists_bench_folder";
  CreateDirectoryA(D.c_str(), nullptr);
  const char* Ext[] = {".txt", ".dll", ".exe", ".dat", ".bmp"};
  for (int32_t I = 0; I < Files; ++I) {
    char Name[64];
    std::snprintf(Name, sizeof Name, "\\file%05d%s", (I * 7919) % Files, Ext[I % 5]);
    HANDLE H =
        CreateFileA((D + Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (H == INVALID_HANDLE_VALUE) continue;
    std::string Data(static_cast<size_t>(I % 97), 'x');
    DWORD Done = 0;
    WriteFile(H, Data.data(), static_cast<DWORD>(Data.size()), &Done, nullptr);
    CloseHandle(H);
  }
  return D;
}

void RemoveFolder(const std::string& D) {
  WIN32_FIND_DATAA Fd;
  HANDLE F = FindFirstFileA((D + "\\*").c_str(), &Fd);
  if (F != INVALID_HANDLE_VALUE) {
    do DeleteFileA((D + "\\" + Fd.cFileName).c_str());
    while (FindNextFileA(F, &Fd));
    FindClose(F);
  }
  RemoveDirectoryA(D.c_str());
}

int32_t CountFile(const Str&, uint32_t, void* User, int32_t) {
  ++*static_cast<int32_t*>(User);
  return 1;
}

void FillFileTable(int32_t Rows) {
  TMFldStream& T = *Info_Files.Stream;
  T.Clear();
  const int32_t FDir = T.FieldIndexByName(Str("@FLD@FileDir"));
  const int32_t FOut = T.FieldIndexByName(Str("@FLD@FileOut"));
  const int32_t FFlags = T.FieldIndexByName(Str("@FLD@FileInFlags"));
  const int32_t FModes = T.FieldIndexByName(Str("@FLD@IMINT"));
  // All rows at once: the table grows its buffer by a fixed step.
  T.AddRecords(Rows, nullptr);
  char Buf[64];
  for (int32_t R = 0; R < Rows; ++R) {
    std::snprintf(Buf, sizeof Buf, "C:\\Program\\dir%03d", R % 500);
    T.SetString(FDir, R, Str(Buf));
    std::snprintf(Buf, sizeof Buf, "lib%07d.dll", (R * 7919) % Rows);
    T.SetString(FOut, R, Str(Buf));
    T.SetInteger(FFlags, R, 1 | (R % 3 == 0 ? 2 : 0));
    T.SetInteger(FModes, R, R % 2 ? 0x4000 : 0);
  }
}

} // namespace

int main(int Argc, char** Argv) {
  const std::string Part = Argc > 1 ? Argv[1] : "";
  InitVcl();
  Application->Initialize();
  ResetControlServices();
  ResetProjectHost();
  InitUZUD_181_Const();
  CreateProjectItemTables([](const char*) -> TGridPort* { return nullptr; });
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 800, 600);
  Form->Show();
  Pump();

  // ---- One message to a list box: ours (the class library's, subclassed)
  // beside a plain system list box ----
  if (Part.empty() || Part == "message") {
    auto* Box = new TListBox(Form);
    Box->SetParent(Form);
    Box->SetStyle(lbOwnerDrawFixed);
    Box->Show();
    Pump();
    HWND Raw = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, 0, 0,
                               100, 100, Form->Handle(), nullptr, nullptr, nullptr);
    const double Ours = Median(3, nullptr, [&] {
      for (int I = 0; I < 10000; ++I) SendMessageA(Box->Handle(), LB_GETCOUNT, 0, 0);
    });
    const double Plain = Median(3, nullptr, [&] {
      for (int I = 0; I < 10000; ++I) SendMessageA(Raw, LB_GETCOUNT, 0, 0);
    });
    std::printf("one LB_GETCOUNT: class library's list box %.2f us, plain LISTBOX %.2f us\n",
                Ours / 10, Plain / 10);
    DestroyWindow(Raw);
    FreeComponent(Box);
  }

  // ---- The file list ----
  constexpr int32_t Files = 10000;
  if (Part.empty() || Part == "files") {
    const std::string D = MakeFolder(Files);
    auto* List = new TGridFileList(Form);
    List->SetBounds(0, 0, 780, 560);
    List->Show();
    Pump();
    int32_t Seen = 0;
    const double Scan = Median(
        5, [&] { Seen = 0; },
        [&] {
          ScanFiles(Str((D + "\\*.*").c_str()), 0x80A7, 1, CountFile, nullptr, nullptr, &Seen);
        });
    const double Fill = Median(
        5, [&] { List->FillFileList(Str(), Str()); },
        [&] {
          List->FillFileList(Str(D.c_str()), Str(""));
          Pump();
        });
    std::printf("file list, %d files: shown %.1f ms; bare ScanFiles %.1f ms (%d files)\n",
                List->ListView->Count(), Fill, Scan, Seen);
    const char* Columns[] = {"name", "size", "type", "modified", "attributes"};
    for (int32_t C = 0; C < 5; ++C) {
      const double Sort = Median(5, nullptr, [&] {
        List->SortBy(C);
        Pump();
      });
      std::printf("  re-sort by %s: %.1f ms\n", Columns[C], Sort);
    }
    RemoveFolder(D);
  }

  // ---- The special-file list ----
  // Once on a form that is never shown (the list has no window) over
  // 100,000 and 1,000,000 rows; on the shown form over 2,000 to 1,000,000
  // rows (the window holds only the count); and beside it the former way,
  // every item and mark sent to the system's list box, over 2,000 and
  // 20,000 rows.
  if (Part.empty() || Part == "special") {
    auto* Hidden = new TForm(Application);
    struct TRun {
      TForm* Host;
      int32_t Rows;
      bool Former;
      const char* Kind;
    } Runs[] = {{Hidden, 100000, false, "no window"},
                {Hidden, 1000000, false, "no window"},
                {Form, 2000, true, "shown, item messages"},
                {Form, 20000, true, "shown, item messages"},
                {Form, 2000, false, "shown"},
                {Form, 20000, false, "shown"},
                {Form, 100000, false, "shown"},
                {Form, 1000000, false, "shown"}};
    constexpr int32_t NRuns = sizeof Runs / sizeof Runs[0];
    double FillTimes[NRuns] = {}, StoreTimes[NRuns] = {};
    for (int32_t K = 0; K < NRuns; ++K) {
      auto* Special = new TGrid_InProcServerList(Runs[K].Host);
      if (Runs[K].Former) Special->SetOwnerData(false);
      Special->SetBounds(0, 0, 400, 300);
      Special->Show();
      Pump();
      FillFileTable(Runs[K].Rows);
      const int N = Runs[K].Rows >= 1000000 ? 3 : 5;
      FillTimes[K] = Median(N, nullptr, [&] {
        Special->FillSpecialFiles(Info_Files);
        Pump();
      });
      // Each store finds every listed file changed: the table's bits are
      // flipped behind the list's back first.
      TMFldStream& T = *Info_Files.Stream;
      const int32_t FModes = T.FieldIndexByName(Str("@FLD@IMINT"));
      StoreTimes[K] = Median(
          N,
          [&] {
            for (int32_t R = 0; R < T.RowCount(); ++R)
              T.SetInteger(FModes, R, T.GetInteger(FModes, R) ^ 0x4000);
          },
          [&] { Special->StoreSpecialFiles(); });
      std::printf("special-file list (%s), %d rows: fill %.1f ms, store %.1f ms\n", Runs[K].Kind,
                  Runs[K].Rows, FillTimes[K], StoreTimes[K]);
      std::fflush(stdout);
      FreeComponent(Special);
      Pump();
    }
    std::printf("  ten times the rows: no window fill x%.1f, store x%.1f; shown fill x%.1f, "
                "store x%.1f (item messages: fill x%.1f, store x%.1f)\n",
                FillTimes[1] / FillTimes[0], StoreTimes[1] / StoreTimes[0],
                FillTimes[7] / FillTimes[6], StoreTimes[7] / StoreTimes[6],
                FillTimes[3] / FillTimes[2], StoreTimes[3] / StoreTimes[2]);
    FreeComponent(Hidden);
  }

  FreeComponent(Form);
  Pump();
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  return 0;
}
