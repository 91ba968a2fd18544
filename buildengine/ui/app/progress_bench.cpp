// Timings of the progress window under Wine, side by side in one run:
// a build of a 10,000-file fixture headless and with the window (the
// window's calls counted and timed, and the longest gap between two
// dispatched messages while the window builds), a log of 100,000 lines
// (its first 1,000 lines against its last 1,000) and the project info
// window given a 1 MB and a 5 MB script.
// Run by bench/progress_wine_timing.sh [build folder] [files] [info]; "info"
// times only the project info window.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/wine/WineClock.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "buildengine/ui/UZUD_181_ProjectInfo.h"

namespace fs = std::filesystem;
using WineClock::NowMs;

namespace {

// Several rounds, so that messages posted while one round dispatches or idles are handled in a
// later one.
void Pump() {
  for (int I = 0; I < 4; ++I) {
    Application->ProcessMessages();
    Application->Idle();
  }
}

// Where the window's time goes: every call of its view, counted and timed.
struct TViewCost {
  int Calls = 0;
  double Ms = 0;
  int Slow = 0; // calls of 5 ms and more
  double SlowMs = 0;
};
// Kept outside the view because a view lives no longer than its build, while the costs are printed
// after it. The key is the method's name.
std::map<std::string, TViewCost> ViewCosts;

// Stands between the build and the real view: each method passes its call on to FV inside T, which
// does the timing. Times include nested calls, so a view method called from a handler that runs in
// ProcessMessages counts under both names.
class TTimedView : public TProgressView {
public:
  explicit TTimedView(std::unique_ptr<TProgressView> V) : FV(std::move(V)) {}
  void ApplyLayout(const TProgressLayout& L) override {
    T("ApplyLayout", [&] { FV->ApplyLayout(L); });
  }
  void Show() override {
    T("Show", [&] { FV->Show(); });
  }
  void Close() override {
    T("Close", [&] { FV->Close(); });
  }
  void Repaint() override {
    T("Repaint", [&] { FV->Repaint(); });
  }
  void SetGauge(TProgressGauge G, int32_t P, int32_t M) override {
    T("SetGauge", [&] { FV->SetGauge(G, P, M); });
  }
  void GreyGauges() override {
    T("GreyGauges", [&] { FV->GreyGauges(); });
  }
  void HideCompression() override {
    T("HideCompression", [&] { FV->HideCompression(); });
  }
  void SetTitle(const Str& X) override {
    T("SetTitle", [&] { FV->SetTitle(X); });
  }
  void SetFileName(const Str& X) override {
    T("SetFileName", [&] { FV->SetFileName(X); });
  }
  void SetButton(const Str& C, bool E) override {
    T("SetButton", [&] { FV->SetButton(C, E); });
  }
  void ShowSaveLog() override {
    T("ShowSaveLog", [&] { FV->ShowSaveLog(); });
  }
  void BeginLogUpdate() override {
    T("BeginLogUpdate", [&] { FV->BeginLogUpdate(); });
  }
  void EndLogUpdate() override {
    T("EndLogUpdate", [&] { FV->EndLogUpdate(); });
  }
  void AddLogLine(const Str& X) override {
    T("AddLogLine", [&] { FV->AddLogLine(X); });
  }
  void SetLogLine(int32_t I, const Str& X) override {
    T("SetLogLine", [&] { FV->SetLogLine(I, X); });
  }
  bool MeasureLog(TLogMeasure& M) override {
    // T returns nothing, so the result leaves the lambda through this variable.
    bool Ok = false;
    T("MeasureLog", [&] { Ok = FV->MeasureLog(M); });
    return Ok;
  }
  void ProcessMessages() override {
    T("ProcessMessages", [&] { FV->ProcessMessages(); });
  }
  void DispatchOwnMessage() override {
    T("DispatchOwnMessage", [&] { FV->DispatchOwnMessage(); });
  }
  void WaitForMessage() override {
    T("WaitForMessage", [&] { FV->WaitForMessage(); });
  }
  void EnableMainWindow(bool E) override {
    T("EnableMainWindow", [&] { FV->EnableMainWindow(E); });
  }
  void SaveLog(const Str& X) override {
    T("SaveLog", [&] { FV->SaveLog(X); });
  }

private:
  template <class F> void T(const char* Name, F Body) {
    const double A = NowMs();
    Body();
    TViewCost& C = ViewCosts[Name];
    const double D = NowMs() - A;
    ++C.Calls;
    C.Ms += D;
    // Slow calls are summed apart as well as in the total: calls of 2, 7 and 12 ms give 3 calls
    // and 21 ms, of which 2 slow ones with 19 ms.
    if (D >= 5) {
      ++C.Slow;
      C.SlowMs += D;
    }
  }
  std::unique_ptr<TProgressView> FV;
};

void PrintViewCosts() {
  for (const auto& [Name, C] : ViewCosts)
    if (C.Ms >= 1)
      std::printf("  %-20s %7d calls %9.1f ms (%d of 5 ms and more: %.1f ms)\n", Name.c_str(),
                  C.Calls, C.Ms, C.Slow, C.SlowMs);
  // Emptied so that the next windowed round counts from zero.
  ViewCosts.clear();
}

} // namespace

int main(int argc, char** argv) {
  const fs::path Work = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("progress_timing"));
  const int Files = argc > 2 ? std::atoi(argv[2]) : 10000;
  const bool InfoOnly = argc > 3 && std::string(argv[3]) == "info";
  // The whole work folder is deleted here and again at the end, so the first argument must name a
  // folder with nothing in it to keep.
  fs::remove_all(Work);
  InitVcl();
  Application->Initialize();
  auto* Main = new TForm(Application);
  Main->SetBounds(20, 20, 600, 450);
  Main->Show();
  Pump();

  auto Host = std::make_unique<THeadlessBuild>();
  Host->StandardAnswers();
  if (!InfoOnly) {
    // ---- The build ----
    TBuildFixture F(Str(Work.string().c_str()));
    F.WriteDataFile("MZ main program image", "MZ uninstaller image");
    TFileBuildSystem Sys(F.Folder, F.InitFolder);
    // Sys lives in this block, so the pointer is cleared before the block ends.
    BuildSystem = &Sys;
    F.AddRow(F.Groups, {{"Name", "BASE"}, {"Fix", "1"}});
    for (int I = 0; I < Files; ++I) {
      const std::string Name = "f" + std::to_string(I) + ".txt";
      const std::string Content = "content of file " + std::to_string(I);
      Str Src = F.WriteSource(Name.c_str(), Content);
      // The size and date a refreshed list holds, as in a saved project:
      // without them every file would count as changed since the refresh.
      const int32_t Row = F.AddRow(F.Files, {{"BASE", "1"},
                                             {"@FLD@FileIn", std::string(Src.View())},
                                             {"@FLD@FileOut", Name},
                                             {"@FLD@FileDir", "«@APPFOLDER»"},
                                             {"@FLD@FileSizeS", std::to_string(Content.size())},
                                             {"@FLD@IMINT", "3"}});
      WIN32_FILE_ATTRIBUTE_DATA Data{};
      SYSTEMTIME Time{};
      if (GetFileAttributesExA(Src.c_str(), GetFileExInfoStandard, &Data) &&
          FileTimeToSystemTime(&Data.ftLastWriteTime, &Time))
        F.Files.Stream->SetCellByName(Str("@FLD@FileTime"), Row, &Time, ftSystemTime);
    }
    const Str Out((Work / "setup.exe").string().c_str());
    // Kept so that a headless round can put it back after a windowed round has replaced it.
    auto Headless = ProgressViewFactory;
    // The user presses Ok as soon as it is offered.
    Application->OnIdle = [] {
      if (TFormInOutProgress* W = CurrentProgressWindow())
        if (W->ButtonMode == pbmOk && W->ButtonEnabled) W->Btn_MainClick();
      return false;
    };
    // Not reset between rounds: the gap printed at the end is the worst of the three windowed
    // builds.
    double Longest = 0, Last = 0;
    bool Timing = false;
    // Where the longest gap was: the log's last line at its start and end.
    auto LastLogLine = [] {
      // "a\r\nb" gives "b"; a log without a break is given back whole.
      const std::string_view V = ProgressLogText.View();
      const size_t At = V.rfind("\r\n");
      return std::string(At == std::string_view::npos ? V : V.substr(At + 2));
    };
    // Gaps while the window is open apart from the one before it opens
    // (the build's preparation, when no window exists that could answer).
    std::string LineBefore, GapFrom, GapTo;
    double BeforeWindow = 0;
    bool WasOpen = false;
    Application->OnMessage = [&](MSG&) {
      // Each gap runs from the previous message to this one and is sorted by whether the window
      // was open at the previous one. With messages at 100, 130 and 145 ms and the window opening
      // at 120, the 30 ms count as before the window and the 15 ms as while it is open.
      const double Now = NowMs();
      if (Timing && !WasOpen) BeforeWindow = std::max(BeforeWindow, Now - Last);
      if (Timing && WasOpen && Now - Last > Longest) {
        Longest = Now - Last;
        GapFrom = LineBefore;
        GapTo = LastLogLine();
      }
      // Updated after the comparisons, which need the state as the previous message left it.
      Last = Now;
      WasOpen = CurrentProgressWindow() != nullptr;
      if (Timing) LineBefore = LastLogLine();
    };
    std::vector<double> Times[2];
    for (int Round = 0; Round < 3; ++Round)
      for (int Windowed = 0; Windowed < 2; ++Windowed) {
        if (Windowed) {
          BindProgressWindow(Main);
          ProgressViewFactory = [] {
            return std::make_unique<TTimedView>(MakeProgressWindowView());
          };
        } else {
          ProgressViewFactory = Headless;
        }
        // A message always waits: the gap between two dispatches is the
        // time the window could not answer.
        const UINT_PTR Timer = SetTimer(Main->Handle(), 1, 10, nullptr);
        // Starts the first gap at the build, leaving out the time spent between rounds.
        Last = NowMs();
        WasOpen = false;
        Timing = Windowed != 0;
        const double A = NowMs();
        const bool Ok = BuildOutput(Out, Str(), 0x1);
        const double B = NowMs();
        Timing = false;
        KillTimer(Main->Handle(), Timer);
        Pump(); // the closed window goes
        if (!Ok) std::printf("build failed\n");
        std::printf("round %d %s: %.0f ms\n", Round, Windowed ? "window" : "headless", B - A);
        if (Windowed) PrintViewCosts();
        std::fflush(stdout);
        // Index 0 holds the headless times and index 1 the windowed ones. The two kinds alternate,
        // so a slow spell of the machine is less likely to hit just one of them.
        Times[Windowed].push_back(B - A);
      }
    const double H = WineClock::Median(Times[0]), W = WineClock::Median(Times[1]);
    std::printf(
        "build of %d files (medians): headless %.0f ms, with the window %.0f ms, ratio %.3f\n",
        Files, H, W, W / H);
    std::printf("longest gap between two dispatched messages while the window is open: %.1f ms\n",
                Longest);
    std::printf("longest gap before the window opens (preparing the build): %.1f ms\n",
                BeforeWindow);
    std::printf("  from the log line \"%s\" to \"%s\"\n", GapFrom.c_str(), GapTo.c_str());
    // The handler holds references to this block's variables, so it must be gone before they are.
    Application->OnMessage = nullptr;
    Application->OnIdle = nullptr;
    BuildSystem = nullptr;

    // ---- A log of 100,000 lines ----
    BindProgressWindow(Main);
    ShowProgressWindow(pwmBuilding);
    const int Lines = 100000;
    double Start = NowMs(), First = 0;
    for (int I = 0; I < Lines; ++I) {
      if (I == Lines - 1000) Start = NowMs();
      ProgressLogLine(Str(("Adding file number " + std::to_string(I) + " of the log").c_str()));
      // Every 50 lines makes 20 calls in the first thousand lines and 20 in the last, which keeps
      // the two comparable.
      if (I % 50 == 0) Application->ProcessMessages();
      if (I == 999) First = NowMs() - Start;
    }
    ProgressLogLine(Str("end"));
    Pump();
    // This span also holds the closing line and the Pump that handles what is still waiting. A
    // ratio near 1 means that adding a line costs about the same in a long log as in a short one.
    const double LastK = NowMs() - Start;
    std::printf(
        "log of %d lines: first 1,000 lines %.1f ms, last 1,000 lines %.1f ms, ratio %.2f\n", Lines,
        First, LastK, LastK / std::max(First, 0.001));
    CloseProgressWindow(true);
    Pump();
  }

  // ---- Project info: the window shows 1 MB, then 5 MB ----
  for (size_t Size : {size_t(1) << 20, size_t(5) << 20}) {
    std::string Script = "[SETUPINFO]\r\n";
    // Whole lines are added until the size is reached, so the script ends up slightly larger; the
    // real size is the one printed.
    for (int I = 0; Script.size() < Size; ++I)
      Script += "Key" + std::to_string(I) + "=a value of the setup script\r\n";
    // Made before the clock starts, so that this conversion is not timed.
    const Str Text{std::string_view(Script)};
    const double P0 = NowMs();
    // The 1 MB pass creates the window and the 5 MB pass reuses it, so only the first time
    // includes creation. P0 to P1 covers handing over the text, P1 to P2 the messages that follow,
    // painting among them.
    ShowProjectInfo(Main, Text);
    const double P1 = NowMs();
    Pump();
    const double P2 = NowMs();
    std::printf("project info with a script of %zu bytes: %.0f ms (text given %.0f ms, shown %.0f "
                "ms)\n",
                Script.size(), P2 - P0, P1 - P0, P2 - P1);
    std::fflush(stdout);
  }

  // ---- Ways of giving a plain edit 5 MB, each timed until shown ----
  {
    std::string Script = "[SETUPINFO]\r\n";
    for (int I = 0; Script.size() < (size_t(5) << 20); ++I)
      Script += "Key" + std::to_string(I) + "=a value of the setup script\r\n";
    const DWORD Style = WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                        ES_AUTOHSCROLL | ES_WANTRETURN;
    // Hidden creates the edit without WS_VISIBLE and shows it once it has the text; NoRedraw turns
    // drawing off while the text goes in. With neither set, the text goes into a visible edit.
    struct TWay {
      const char* Name;
      bool Hidden, NoRedraw;
    };
    for (const TWay& Way : {TWay{"limit raised, then the text", false, false},
                            TWay{"limit raised, the text while hidden", true, false},
                            TWay{"limit raised, the text without redraw", false, true}}) {
      HWND E =
          CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", Style | (Way.Hidden ? 0 : WS_VISIBLE), 0, 0,
                          400, 220, Main->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
      // Taken after the edit exists, so creating it is not part of the time.
      const double A = NowMs();
      // Zero asks for the largest limit the control allows.
      SendMessageA(E, EM_SETLIMITTEXT, 0, 0);
      if (Way.NoRedraw) SendMessageA(E, WM_SETREDRAW, FALSE, 0);
      SendMessageA(E, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Script.c_str()));
      if (Way.NoRedraw) {
        SendMessageA(E, WM_SETREDRAW, TRUE, 0);
        // Turning redraw back on does not repaint by itself, so the whole area is marked for
        // painting.
        InvalidateRect(E, nullptr, TRUE);
      }
      if (Way.Hidden) ShowWindow(E, SW_SHOW);
      // Paints at once if anything is marked, so that the time runs until the text is on screen.
      UpdateWindow(E);
      Pump();
      const double B = NowMs();
      // The bytes held, set against the script's size, tell whether the edit kept the whole text.
      std::printf("edit given %zu bytes, %s: %.0f ms (%d bytes held)\n", Script.size(), Way.Name,
                  B - A, GetWindowTextLengthA(E));
      std::fflush(stdout);
      // Each way starts with a new, empty edit.
      DestroyWindow(E);
    }
  }

  Host.reset();
  ProgressViewFactory = nullptr;
  // Also frees the project info window, which Main owns; it has to happen while the library is
  // still up, so before DoneVcl.
  FreeComponent(Main);
  DoneVcl();
  fs::remove_all(Work);
  return 0;
}
