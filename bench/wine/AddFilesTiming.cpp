// "Add files" on the files list under Wine, timed side by side in one run:
// the files chosen in the open dialog added by the main form's command
// into an empty list and into a list of 100,000 rows, in milliseconds per
// added file, beside a bare loop that reads the same facts of each file
// (attributes, size, times and their texts, the image's imported names).
//   zud_add_files_timing <work folder> [files] [runs] [rows of the long list]
// The dialog and the questions are answered in code. Medians over the
// runs, the two lists taking turns in going first.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"

namespace {

// The open dialog answered with the bench's files.
class TChosenFiles : public TUiService {
public:
  std::vector<std::string> Files;
  bool OpenFile(TOpenDialog& D) override {
    D.Files.Clear();
    for (const std::string& F : Files) D.Files.Add(Str(F.c_str()));
    if (!Files.empty()) D.FileName = Str(Files[0].c_str());
    return true;
  }
};

// The facts of one file the command reads, read plainly.
int64_t BareFile(const std::string& Path) {
  WIN32_FILE_ATTRIBUTE_DATA D{};
  GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &D);
  SYSTEMTIME St{};
  GetFileSysTime(Str(Path.c_str()), St, 1);
  Str Date, Clock, Names;
  GetFileTimeText(Str(Path.c_str()), 4, Date);
  GetFileTimeText(Str(Path.c_str()), 2, Clock);
  ReadImportedNames(Str(Path.c_str()), Names);
  return D.nFileSizeLow + Date.Length() + Clock.Length() + Names.Length();
}

// Where the bare read's time goes, ms per file: the attributes, the three
// time reads the command made (each with the volume's kind), the image.
void BareParts(const std::vector<std::string>& Files) {
  double Parts[3] = {};
  for (const std::string& P : Files) {
    const Str Path(P.c_str());
    double T = WineClock::NowMs();
    WIN32_FILE_ATTRIBUTE_DATA D{};
    GetFileAttributesExA(P.c_str(), GetFileExInfoStandard, &D);
    Parts[0] += WineClock::NowMs() - T;
    T = WineClock::NowMs();
    SYSTEMTIME St{};
    Str Date, Clock, Names;
    GetFileSysTime(Path, St, 1);
    GetFileTimeText(Path, 4, Date);
    GetFileTimeText(Path, 2, Clock);
    Parts[1] += WineClock::NowMs() - T;
    T = WineClock::NowMs();
    ReadImportedNames(Path, Names);
    Parts[2] += WineClock::NowMs() - T;
  }
  const double N = double(Files.size());
  std::printf("bare read, ms per file: attributes %.3f, three time reads %.3f, image %.3f\n",
              Parts[0] / N, Parts[1] / N, Parts[2] / N);
}

void Row(const char* Name, double A, double B, const char* AName, const char* BName) {
  std::printf("%-26s %s %8.3f   %s %8.3f   ratio %.2f\n", Name, AName, A, BName, B,
              B > 0 ? A / B : 0);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: zud_add_files_timing <work folder> [files] [runs]\n");
    return 2;
  }
  const std::string Work = argv[1];
  const int32_t Files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
  const int Runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  const int32_t ListRows = argc > 4 ? std::max(1, std::atoi(argv[4])) : 100000;
  const std::string Src = Work + "\\add_src";
  CreateDirectoryA(Work.c_str(), nullptr);
  CreateDirectoryA(Src.c_str(), nullptr);
  TChosenFiles Chosen;
  for (int32_t I = 0; I < Files; ++I) {
    const std::string P = Src + "\\file" + std::to_string(I) + ".dat";
    Chosen.Files.push_back(P);
    if (GetFileAttributesA(P.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    HANDLE H = CreateFileA(P.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD W = 0;
    WriteFile(H, P.data(), static_cast<DWORD>(P.size()), &W, nullptr);
    CloseHandle(H);
  }
  InitVcl();
  Application->Initialize();
  // The builder as the program starts it.
  TBuilderStart Start;
  Start.Answers = [] {
    ImportExportHost.MsgError = [](const Str& T, const Str& M) {
      std::printf("error box: %s: %s\n", T.c_str(), M.c_str());
    };
  };
  auto* F = StartBuilder(Start);
  if (!F) {
    std::printf("the builder did not start\n");
    return 1;
  }
  F->Show();
  Application->ProcessMessages();
  FileItemsHost.AskTargetPackage = [] { return true; };
  FileItemsHost.AskGroups = [](Str&, const Str&) { return 3; }; // no assignment
  FileItemsHost.AskPathModeDialog = [](int32_t& Mode) {
    Mode = 0;
    return true;
  };
  Application->SetUiService(&Chosen);

  std::vector<double> Empty, Full, Bare;
  for (int I = 0; I < Runs; ++I) {
    int64_t Sum = 0;
    const double T0 = WineClock::NowMs();
    for (const std::string& P : Chosen.Files) Sum += BareFile(P);
    Bare.push_back((WineClock::NowMs() - T0) / Files);
    if (Sum == 0) std::printf("the bare loop read nothing\n");
    for (int K = 0; K < 2; ++K) {
      const bool Long = (K == 0) != (I % 2 == 0);
      // Emptied in one bulk update, as the builder empties a list.
      BeginTableUpdate(Info_Files);
      Info_Files.Stream->Clear();
      EndTableUpdate(Info_Files);
      if (Long) {
        const double R = WineClock::NowMs();
        // In one bulk update and one allocation, as a read project fills
        // the list.
        Info_Files.Stream->SetGrowBytes(ListRows * Info_Files.Stream->Records().ItemSize);
        BeginTableUpdate(Info_Files);
        BenchProject::AddFileRows(ListRows, BenchProject::PlainSource, true);
        EndTableUpdate(Info_Files);
        Info_Files.Stream->SetGrowBytes(0);
        std::fprintf(stderr, "%d rows made in %.0f ms\n", ListRows, WineClock::NowMs() - R);
      }
      const int32_t Before = Info_Files.Stream->RowCount();
      const double A = WineClock::NowMs();
      F->MIFilesAddfilesClick(nullptr);
      const double Ms = (WineClock::NowMs() - A) / Files;
      std::fprintf(stderr, "run %d, %d rows before: %.3f ms per file\n", I, Before, Ms);
      if (Info_Files.Stream->RowCount() != Before + Files)
        std::printf("the list took %d of %d files\n", Info_Files.Stream->RowCount() - Before,
                    Files);
      (Long ? Full : Empty).push_back(Ms);
    }
  }
  Application->SetUiService(nullptr);
  std::printf("\"Add files\" of %d files, %d runs (median), ms per file\n", Files, Runs);
  BareParts(Chosen.Files);
  Row("into an empty list", WineClock::Median(Empty), WineClock::Median(Bare), "command",
      "bare read");
  Row(("into " + std::to_string(ListRows) + " rows").c_str(), WineClock::Median(Full),
      WineClock::Median(Empty), "long list", "empty list");
  StopBuilder();
  return 0;
}
