// Shell drops on the files list under Wine, timed side by side in one run:
//   1. a folder of 10,000 files dropped on an empty list and on a list of
//      100,000 rows, per file (goal: within 1.3x);
//   2. the whole drop on the empty list beside a bare walk of the same
//      folder that reads the same properties of each file (goal: within 2x).
//   zud_drop_timing <work folder> [runs]
// The drop goes through the main form's handler with a real drop block;
// the options dialog and questions are answered in code. Medians over the
// runs, each pair alternating.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_ItemImport.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/Forms.h"

namespace {

constexpr int32_t Files = 10000, Folders = 10, ListRows = 100000;

double Now() {
  return WineClock::NowMs();
}

// A drop block as the shell makes it, for one name.
HDROP MakeDrop(const std::string& Name) {
  const std::wstring W(Name.begin(), Name.end());
  const size_t Size = sizeof(DROPFILES) + (W.size() + 2) * sizeof(wchar_t);
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, Size);
  auto* D = static_cast<DROPFILES*>(GlobalLock(H));
  D->pFiles = sizeof(DROPFILES);
  D->fWide = TRUE;
  std::copy(W.begin(), W.end(),
            reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(D) + sizeof(DROPFILES)));
  GlobalUnlock(H);
  return static_cast<HDROP>(H);
}

// The bare walk: the same folders, each file's size, time, time text and
// attributes read.
struct TBare {
  int32_t Count = 0;
  int64_t Bytes = 0;
};
int32_t BareFile(const Str& Path, uint32_t Attributes, void* User, int32_t) {
  if (Attributes & FILE_ATTRIBUTE_DIRECTORY) return 1;
  auto& B = *static_cast<TBare*>(User);
  WIN32_FILE_ATTRIBUTE_DATA D{};
  GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &D);
  SYSTEMTIME St{};
  GetFileSysTime(Path, St, 1);
  Str Text;
  GetFileTimeText(Path, 0, Text);
  B.Bytes += D.nFileSizeLow + Text.Length();
  ++B.Count;
  return 1;
}

double Drop(TFormMain* F, const std::string& Folder) {
  const double T0 = Now();
  {
    TDropFiles D(MakeDrop(Folder));
    F->ImportDroppedFiles(Info_Files, -1, D);
  }
  return Now() - T0;
}

void Row(const char* Name, double A, double B, double Goal, const char* AName, const char* BName) {
  const double R = B > 0 ? A / B : 0;
  std::printf("%-22s %s %9.3f   %s %9.3f   ratio %.2f (goal %.2f) %s\n", Name, AName, A, BName, B,
              R, Goal, R <= Goal ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: zud_drop_timing <work folder> [runs]\n");
    return 2;
  }
  const std::string Work = argv[1];
  const int Runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string Src = Work + "\\drop_src";
  CreateDirectoryA(Work.c_str(), nullptr);
  CreateDirectoryA(Src.c_str(), nullptr);
  for (int32_t D = 0; D < Folders; ++D) {
    const std::string Sub = Src + "\\part" + std::to_string(D);
    CreateDirectoryA(Sub.c_str(), nullptr);
    for (int32_t I = 0; I < Files / Folders; ++I) {
      const std::string P = Sub + "\\file" + std::to_string(I) + ".dat";
      if (GetFileAttributesA(P.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
      HANDLE H = CreateFileA(P.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD W = 0;
      WriteFile(H, P.data(), static_cast<DWORD>(P.size()), &W, nullptr);
      CloseHandle(H);
    }
  }
  InitVcl();
  Application->Initialize();
  // The builder as the program starts it.
  TBuilderStart Start;
  Start.Answers = [&] {
    ImportExportHost.MsgError = [](const Str& T, const Str& M) {
      std::printf("error box: %s: %s\n", T.c_str(), M.c_str());
    };
  };
  auto* F = StartBuilder(Start);
  F->Show();
  Application->ProcessMessages();
  ControlServices.GetAutoCloseScanProgressSetting = [] { return true; };
  ItemImportHost.AskDropOptions = [](Str& Masks, int32_t& Options) {
    Masks = Str();
    Options = 0x100;
    return true;
  };
  ItemImportHost.ConfirmTargetPackage = [] { return true; };
  ItemImportHost.AskGroups = [](Str&) { return 0; };

  std::vector<double> Empty, Full, Bare;
  int32_t Added = 0;
  for (int I = 0; I < Runs; ++I) {
    TBare B;
    Bare.push_back(WineClock::Median(1, [&] {
      ScanFiles(Str((Src + "\\*").c_str()), 0x80A7 | 0x20 | 0x10 | ScanSubfolders, 0, BareFile,
                nullptr, nullptr, &B);
    }));
    if (B.Count != Files) std::printf("the bare walk saw %d files\n", B.Count);
    // The two lists take turns in going first.
    for (int K = 0; K < 2; ++K) {
      if ((K == 0) == (I % 2 == 0)) {
        Info_Files.Stream->Clear();
        Empty.push_back(Drop(F, Src));
        Added = Info_Files.Stream->RowCount();
      } else {
        Info_Files.Stream->Clear();
        BenchProject::AddFileRows(ListRows, BenchProject::PlainSource, true);
        Full.push_back(Drop(F, Src));
        if (Info_Files.Stream->RowCount() != ListRows + Files)
          std::printf("the full list has %d rows\n", Info_Files.Stream->RowCount());
      }
    }
  }
  std::printf("drop of %d files in %d folders (%d added), %d runs (median)\n", Files, Folders,
              Added, Runs);
  Row("per file, ms", WineClock::Median(Full) / Files, WineClock::Median(Empty) / Files, 1.3,
      "100,000 rows", "empty");
  Row("whole drop, ms", WineClock::Median(Empty), WineClock::Median(Bare), 2.0, "drop",
      "bare walk");
  EndBuilderUnits();
  return 0;
}
