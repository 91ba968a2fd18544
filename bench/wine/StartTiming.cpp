// Start-up figures of the builder under Wine, in one run:
//   zud_start_timing <Zud_181.exe> <project> <ZudBareForm.exe> [runs] [big]
// 1. The builder started on the project ("AutoCloseOpenPrjWnd" on) until
//    its caption names the project and it answers a sent message, beside
//    the one-form program of our class library until its form answers
//    (goal: within 3 times the one-form program). At that point: peak
//    working set, USER and GDI objects (GetGuiResources) and the windows
//    of the process.
// 2. The main form built from its component table and from that table
//    padded to four times its rows (goal: within 4.5 times the time).
// 3. With a path for big: the project with 100,000 more file rows written
//    there; the builder's start-up in this process on the project and on
//    the big one (questions answered "No"), and the big one's extra time
//    beside the model's own load of the big file (goal: within 1.2 times);
//    the windows each start-up creates (a CBT hook); after each start, the
//    first visit of each heavy page (goal: under 0.3 s on the big one) and
//    the switch from the Links page to the Files page (goal: the big one
//    within 1.2 times the project's).
// The first start of each program is the cold one (nothing of it cached
// by the running Wine server yet); the median is over all runs.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_MainTableRows.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"
#include "bench/BenchProject.h"
#include "bench/wine/Headless.h"
#include "bench/wine/WineClock.h"

namespace {

double Now() {
  return WineClock::NowMs();
}

using WineClock::Median;

struct TFind {
  DWORD Pid;
  const char* Needle;
  HWND Found;
};

BOOL CALLBACK FindCaption(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != F->Pid || !IsWindowVisible(H)) return TRUE;
  char Text[256] = {};
  // Only this process's windows are asked, and only while it is not hung.
  DWORD_PTR Len = 0;
  if (!SendMessageTimeoutA(H, WM_GETTEXT, sizeof Text, reinterpret_cast<LPARAM>(Text),
                           SMTO_ABORTIFHUNG, 1000, &Len))
    return TRUE;
  if (!std::strstr(Text, F->Needle)) return TRUE;
  F->Found = H;
  return FALSE;
}

struct TCount {
  DWORD Pid;
  int32_t Windows;
};

BOOL CALLBACK CountChild(HWND, LPARAM L) {
  ++reinterpret_cast<TCount*>(L)->Windows;
  return TRUE;
}

BOOL CALLBACK CountTop(HWND H, LPARAM L) {
  auto* C = reinterpret_cast<TCount*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != C->Pid) return TRUE;
  ++C->Windows;
  EnumChildWindows(H, CountChild, L);
  return TRUE;
}

struct TStart {
  bool Ok = false;
  double Ms = 0;
  double PeakMb = 0;
  DWORD User = 0, Gdi = 0;
  int32_t Windows = 0;
};

// Starts Exe with Arg and waits until a window whose caption holds Needle
// answers a sent message; closes the program again.
TStart TimeStart(const std::string& Exe, const std::string& Arg, const char* Needle) {
  TStart R;
  std::string Cmd = "\"" + Exe + "\"";
  if (!Arg.empty()) Cmd += " \"" + Arg + "\"";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  const double T0 = Now();
  if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi))
    return R;
  TFind Find{Pi.dwProcessId, Needle, nullptr};
  while (!Find.Found && Now() - T0 < 60000) {
    if (WaitForSingleObject(Pi.hProcess, 2) == WAIT_OBJECT_0) break;
    EnumWindows(FindCaption, reinterpret_cast<LPARAM>(&Find));
  }
  DWORD_PTR Answer = 0;
  if (Find.Found &&
      SendMessageTimeoutA(Find.Found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 30000, &Answer)) {
    R.Ms = Now() - T0;
    R.Ok = true;
    PROCESS_MEMORY_COUNTERS Mem{};
    if (GetProcessMemoryInfo(Pi.hProcess, &Mem, sizeof Mem))
      R.PeakMb = double(Mem.PeakWorkingSetSize) / (1024.0 * 1024.0);
    R.User = GetGuiResources(Pi.hProcess, GR_USEROBJECTS);
    R.Gdi = GetGuiResources(Pi.hProcess, GR_GDIOBJECTS);
    TCount Count{Pi.dwProcessId, 0};
    EnumWindows(CountTop, reinterpret_cast<LPARAM>(&Count));
    R.Windows = Count.Windows;
  }
  if (Find.Found) PostMessageA(Find.Found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(Pi.hProcess, 30000) != WAIT_OBJECT_0) {
    std::printf("!! %s did not end after WM_CLOSE\n", Exe.c_str());
    TerminateProcess(Pi.hProcess, 1);
    WaitForSingleObject(Pi.hProcess, 5000);
  }
  CloseHandle(Pi.hProcess);
  CloseHandle(Pi.hThread);
  return R;
}

void Report(const char* Name, const std::vector<TStart>& Runs) {
  std::vector<double> Ms;
  for (const TStart& S : Runs)
    if (S.Ok) Ms.push_back(S.Ms);
  if (Ms.size() != Runs.size())
    std::printf("!! %s: %zu of %zu starts failed\n", Name, Runs.size() - Ms.size(), Runs.size());
  if (Ms.empty()) return;
  const TStart& Last = Runs.back();
  std::printf("%-8s cold %7.0f ms  median %7.0f ms  (%zu runs)  peak working set %6.1f MB  "
              "USER %lu  GDI %lu  windows %d\n",
              Name, Runs.front().Ms, Median(Ms), Ms.size(), Last.PeakMb,
              static_cast<unsigned long>(Last.User), static_cast<unsigned long>(Last.Gdi),
              Last.Windows);
}

// The table with Times copies of every row: each copy named with a suffix
// and parented to the copy of its parent, so that it builds as the table.
std::vector<TMainComponentRow> PaddedTable(int32_t Times, std::deque<std::string>& Names) {
  std::vector<TMainComponentRow> Rows;
  for (int32_t K = 0; K < Times; ++K)
    for (TMainComponentRow R : MainComponentTable()) {
      if (K > 0) {
        const std::string Suffix = "_" + std::to_string(K);
        Names.push_back(R.Name + Suffix);
        R.Name = Names.back().c_str();
        // A notebook page is made once, with the notebook: its rows' copies
        // sit on the same page.
        bool OnPage = false;
        for (const char* P : MainNotebookPageNames()) OnPage = OnPage || std::strcmp(P, R.Parent) == 0;
        if (R.Parent[0] && !OnPage) {
          Names.push_back(R.Parent + Suffix);
          R.Parent = Names.back().c_str();
        }
      }
      Rows.push_back(R);
    }
  return Rows;
}

double TimeMainForm() {
  const double T0 = Now();
  auto* F = new TFormMain(Application);
  const double Ms = Now() - T0;
  delete F;
  Application->ProcessMessages();
  return Ms;
}

void TableScale(int32_t Runs) {
  InitVcl();
  Application->Initialize();
  std::deque<std::string> Names;
  const std::vector<TMainComponentRow> Four = PaddedTable(4, Names);
  std::vector<double> One, Padded;
  TimeMainForm(); // the first form loads what every later one finds ready
  for (int32_t I = 0; I < Runs; ++I) {
    MainTableRowsOverride = nullptr;
    One.push_back(TimeMainForm());
    MainTableRowsOverride = &Four;
    Padded.push_back(TimeMainForm());
  }
  MainTableRowsOverride = nullptr;
  const double A = Median(One), B = Median(Padded);
  std::printf("main form from its table: %zu rows %.2f ms, %zu rows %.2f ms (median of %d): "
              "%.2fx (goal within 4.5x: %s)\n",
              MainComponentTable().size(), A, Four.size(), B, Runs, B / A,
              B <= 4.5 * A ? "met" : "MISSED");
  DoneVcl();
}

constexpr int32_t BigRows = 100000;

using WineClock::Headless;

// The builder's services without forms, as the model's own load finds them.
void StartServices() {
  TBuilderStart Start;
  Start.Forms = false;
  StartBuilder(Start);
}

// Project with BigRows more file rows, saved as Big.
bool WriteBigProject(const std::string& Project, const std::string& Big) {
  StartServices();
  bool Ok = false;
  Headless([&] {
    LoadProject(Str(Project.c_str()));
    BenchProject::AddFileRows(BigRows, BenchProject::PlainSource, true);
    Ok = SaveProject(Str(Big.c_str()), 0);
  });
  return Ok;
}

int32_t CreatedWindows = 0;

LRESULT CALLBACK CountCreation(int Code, WPARAM W, LPARAM L) {
  if (Code == HCBT_CREATEWND) ++CreatedWindows;
  return CallNextHookEx(nullptr, Code, W, L);
}

// What a person answers to the builder's questions here: "No" (the file
// list of the generated projects names files that do not exist, and its
// update would be a different piece of work), otherwise the first button.
class TNoAnswers : public TUiService {
public:
  bool AnswerMessageDialog(const Str&, const Str&, const std::vector<Str>& Buttons,
                           int32_t& Result) override {
    Result = 1;
    for (const Str& B : Buttons)
      if (B == "&No") Result = IDNO;
    ++Questions;
    return true;
  }
  int32_t Questions = 0;
};

// The heavy pages a user opens from the menus and tool bars.
struct TVisit {
  const char* Name;
  void (*Go)(TFormMain* F);
};
const TVisit Visits[] = {
    {"Files", [](TFormMain* F) { F->TBGridFilesClick(nullptr); }},
    {"Temporary files", [](TFormMain* F) { F->TBGridFilesTempClick(nullptr); }},
    {"Links", [](TFormMain* F) { F->TBGridLinksClick(nullptr); }},
    {"Registry", [](TFormMain* F) { F->TBGridRegsClick(nullptr); }},
    {"Executions", [](TFormMain* F) { F->TBGridExecsClick(nullptr); }},
    {"INI entries", [](TFormMain* F) { F->TBGridInisClick(nullptr); }},
    {"Setup types and groups", [](TFormMain* F) { F->NavigateToNavigationId(7); }},
    {"Special system changes", [](TFormMain* F) { F->MI_GOTOSpecialsystemchangesClick(nullptr); }},
    {"General variables", [](TFormMain* F) { F->MI_GOTOVar_GEneralClick(nullptr); }},
    {"URL variables", [](TFormMain* F) { F->MI_GOTOVar_ReadingURLClick(nullptr); }},
};
constexpr size_t VisitCount = std::size(Visits);

// A page shown and painted: the command, its messages, the paint.
double TimeVisit(TFormMain* F, void (*Go)(TFormMain*)) {
  const double T0 = Now();
  Go(F);
  Application->ProcessMessages();
  RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return Now() - T0;
}

struct TInProcess {
  double Ms = -1;
  int32_t Windows = 0;
  // Each heavy page's first visit, then the switch from Links to Files.
  double FirstVisit[VisitCount] = {};
  double FilesSwitch = 0;
};

// The builder's start-up on Project in this process, until the project is
// read and its file list checked, with the windows it creates.
TInProcess StartInProcess(const std::string& Project) {
  TNoAnswers Answers;
  TBuilderStart Start;
  Start.Project = Str(Project.c_str());
  Start.Answers = [&] { Application->SetUiService(&Answers); };
  TInProcess R;
  CreatedWindows = 0;
  HHOOK Hook = SetWindowsHookExA(WH_CBT, CountCreation, nullptr, GetCurrentThreadId());
  const double T0 = Now();
  TFormMain* F = StartBuilder(Start);
  const double T = Now() - T0;
  UnhookWindowsHookEx(Hook);
  R.Windows = CreatedWindows;
  if (F && F->ProjectPath == Start.Project) {
    R.Ms = T;
    // The pointer rests on the tool bar's Files button, as after a press
    // of it (the display's own pointer would stand over the page's lists
    // and time their hover handling with the visits).
    if (auto* B = dynamic_cast<TControl*>(F->FindComponent(Str("TBGridFiles")))) {
      const POINT P = B->ClientToScreen(POINT{B->Width() / 2, B->Height() / 2});
      SetCursorPos(P.x, P.y);
      Application->ProcessMessages();
    }
    for (size_t I = 0; I < VisitCount; ++I) R.FirstVisit[I] = TimeVisit(F, Visits[I].Go);
    std::vector<double> Switch;
    for (int32_t I = 0; I < 3; ++I) {
      TimeVisit(F, Visits[2].Go);
      Switch.push_back(TimeVisit(F, Visits[0].Go));
    }
    R.FilesSwitch = Median(Switch);
  }
  StopBuilder();
  if (Application) Application->SetUiService(nullptr);
  return R;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: zud_start_timing <Zud_181.exe> <project> <bare.exe> [runs] [big]\n");
    return 2;
  }
  const std::string Builder = argv[1], Project = argv[2], Bare = argv[3];
  const int32_t Runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
  const std::string Big = argc > 5 ? argv[5] : "";
  // The project reader closes its progress window by itself.
  HKEY Key = nullptr;
  const std::string Info = std::string(RegKeyZUD) + "\\Info";
  if (RegCreateKeyExA(HKEY_CURRENT_USER, Info.c_str(), 0, nullptr, 0,
                      KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &Key, nullptr) == ERROR_SUCCESS) {
    const DWORD On = 1;
    RegSetValueExA(Key, "AutoCloseOpenPrjWnd", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&On),
                   sizeof On);
    RegCloseKey(Key);
  }
  const std::string Name = Project.substr(Project.find_last_of("\\/") + 1);
  std::vector<TStart> B, F;
  for (int32_t I = 0; I < Runs; ++I) {
    B.push_back(TimeStart(Builder, Project, Name.c_str()));
    F.push_back(TimeStart(Bare, "", "Bare form"));
  }
  std::printf("start until the caption names the project and a sent message is answered:\n");
  Report("builder", B);
  Report("bare", F);
  if (B.front().Ok && F.front().Ok) {
    std::vector<double> Bm, Fm;
    for (const TStart& S : B) Bm.push_back(S.Ms);
    for (const TStart& S : F) Fm.push_back(S.Ms);
    std::printf("builder / bare form: cold %.2fx, median %.2fx (goal within 3x: %s)\n",
                B.front().Ms / F.front().Ms, Median(Bm) / Median(Fm),
                Median(Bm) <= 3 * Median(Fm) ? "met" : "MISSED");
  }
  if (B.back().User == 0 && B.back().Gdi == 0)
    std::printf("(GetGuiResources gives 0 under this Wine: USER and GDI counts not available; "
                "windows counted instead)\n");
  TableScale(Runs);
  const std::string BigName = Big.substr(Big.find_last_of("\\/") + 1);
  const bool WithBig = !Big.empty() && WriteBigProject(Project, Big);
  if (!Big.empty() && !WithBig) std::printf("!! the big project was not written\n");
  if (WithBig) {
    // In this process, so that the work after the reading is timed to its
    // end: a message pumped on the way would answer the outside probe.
    std::vector<double> Small, Large, Model, SmallSwitch, LargeSwitch;
    std::vector<double> First[VisitCount];
    TInProcess LastSmall, LastLarge;
    for (int32_t I = 0; I < Runs; ++I) {
      LastSmall = StartInProcess(Project);
      LastLarge = StartInProcess(Big);
      StartServices();
      Model.push_back(Headless([&] { LoadProject(Str(Big.c_str())); }));
      StopBuilder();
      if (LastSmall.Ms < 0 || LastLarge.Ms < 0) {
        std::printf("!! the builder did not open the projects in this process\n");
        break;
      }
      Small.push_back(LastSmall.Ms);
      Large.push_back(LastLarge.Ms);
      SmallSwitch.push_back(LastSmall.FilesSwitch);
      LargeSwitch.push_back(LastLarge.FilesSwitch);
      for (size_t V = 0; V < VisitCount; ++V) First[V].push_back(LastLarge.FirstVisit[V]);
    }
    if (!Small.empty()) {
      const double Extra = Median(Large) - Median(Small), Own = Median(Model);
      std::printf("start-up in this process (median of %zu): %s %.0f ms, %s %.0f ms\n",
                  Small.size(), Name.c_str(), Median(Small), BigName.c_str(), Median(Large));
      std::printf("%d more file rows: builder %.0f ms more, the model's own load %.0f ms: %.2fx "
                  "(goal within 1.2x: %s)\n",
                  BigRows, Extra, Own, Extra / Own, Extra <= 1.2 * Own ? "met" : "MISSED");
      std::printf("windows created by the start-up: %d on %s, %d on %s\n", LastSmall.Windows,
                  Name.c_str(), LastLarge.Windows, BigName.c_str());
      const double Ss = Median(SmallSwitch), Ls = Median(LargeSwitch);
      std::printf("switch from Links to Files, shown and painted: %s %.1f ms, %s %.1f ms: %.2fx "
                  "(goal within 1.2x: %s)\n",
                  Name.c_str(), Ss, BigName.c_str(), Ls, Ls / Ss, Ls <= 1.2 * Ss ? "met" : "MISSED");
      std::printf("first visit of each heavy page after the start on %s (median; goal under "
                  "300 ms):\n",
                  BigName.c_str());
      for (size_t V = 0; V < VisitCount; ++V) {
        const double M = Median(First[V]);
        std::printf("  %-24s %6.1f ms  %s\n", Visits[V].Name, M, M < 300 ? "met" : "MISSED");
      }
    }
  }
  EndBuilderUnits();
  if (WithBig) DeleteFileA(Big.c_str());
  return 0;
}
