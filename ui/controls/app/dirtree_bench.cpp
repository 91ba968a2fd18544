// Timings of the browser tree under Wine, side by side in one run: a
// folder of 2,000 subfolders (each holding one folder, so every child drawn
// gets its expand button) expanded for the first time with its first page
// drawn, then collapsed and expanded again (no scan), beside the bare
// folder search of one level and of two, and the shell's name and icon
// calls the drawn nodes make.
//   dirtree_bench.exe [folder to make the test folders in]
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_DirTree.h"
#include "ui/vcl/Forms.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs Body once and gives the elapsed time in fractional milliseconds; the steady clock keeps a
// change of the system time out of the figure.
double Ms(const std::function<void()>& Body) {
  const auto A = Clock::now();
  Body();
  return std::chrono::duration<double, std::milli>(Clock::now() - A).count();
}

// Sorts its own copy, so the caller's samples stay in run order, and takes the middle one: with 5
// runs that is index 2, the third smallest, so one slow run does not move the result. T must not
// be empty.
double Median(std::vector<double> T) {
  std::sort(T.begin(), T.end());
  return T[T.size() / 2];
}

// Works depth first, because RemoveDirectoryA takes only an empty folder. When Dir does not exist
// the search fails and the last call does nothing, so main can call this before the folder is
// made.
void RemoveTree(const std::string& Dir) {
  WIN32_FIND_DATAA Fd;
  HANDLE F = FindFirstFileA((Dir + "\\*").c_str(), &Fd);
  if (F != INVALID_HANDLE_VALUE) {
    do {
      const std::string Name = Fd.cFileName;
      // Without this skip, "." would recurse into the same folder without end and ".." would climb
      // out and delete the parent's contents.
      if (Name == "." || Name == "..") continue;
      if (Fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(Dir + "\\" + Name);
      else
        DeleteFileA((Dir + "\\" + Name).c_str());
    } while (FindNextFileA(F, &Fd));
    // An open search handle can keep the folder from being removed, so it is closed first.
    FindClose(F);
  }
  RemoveDirectoryA(Dir.c_str());
}

// User is the address of an int32_t counter, handed through as the last argument of ScanFiles.
int32_t CountEntry(const Str&, uint32_t, void* User, int32_t) {
  ++*static_cast<int32_t*>(User);
  return 1;
}

} // namespace

int main(int Argc, char** Argv) {
  constexpr int32_t Folders = 2000, Runs = 5;
  char Cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, Cwd);
  const std::string Base = std::string(Argc > 1 ? Argv[1] : Cwd) + "\\dirtree_bench_folders";
  // Clears what an earlier run left under the same name, so the counts start from an empty folder.
  RemoveTree(Base);
  CreateDirectoryA(Base.c_str(), nullptr);
  for (int32_t I = 0; I < Folders; ++I) {
    char Name[32];
    std::snprintf(Name, sizeof Name, "\\Folder %04d", I);
    const std::string Sub = Base + Name;
    CreateDirectoryA(Sub.c_str(), nullptr);
    CreateDirectoryA((Sub + "\\Inner").c_str(), nullptr);
  }

  // The shell's share: its name and icon of 200 of the folders, by flags.
  auto Shell = [&](UINT Flags) {
    return Ms([&] {
      for (int32_t I = 0; I < 200; ++I) {
        char Name[32];
        std::snprintf(Name, sizeof Name, "\\Folder %04d", I);
        SHFILEINFOA Info{};
        // The attribute argument counts only with SHGFI_USEFILEATTRIBUTES, where it stands in for
        // looking at the folder itself. No flag set here asks for an icon handle, so there is none
        // to destroy.
        SHGetFileInfoA((Base + Name).c_str(), FILE_ATTRIBUTE_DIRECTORY, &Info, sizeof Info, Flags);
      }
    });
  };
  const double ShellName = Shell(SHGFI_DISPLAYNAME);
  const double ShellIcon = Shell(SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  const double ShellBoth = Shell(SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  const double ShellAttr =
      Shell(SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  std::printf("Shell calls for 200 folders (ms): name %.1f, icon %.1f, both %.1f, both by "
              "attributes %.1f\n",
              ShellName, ShellIcon, ShellBoth, ShellAttr);
  std::fflush(stdout);
  // A second argument, whatever its text, ends the run after the shell figures; the test folders
  // then stay until the next run with the same base clears them.
  if (Argc > 2) return 0;

  InitVcl();
  Application->Initialize();
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 400, 600);
  auto* Tree = new TGrid_DirTree(Form);
  Tree->SetBounds(0, 0, 380, 560);
  Tree->Show();
  Form->Show();
  // Handles the messages from showing the form now, so they do not fall into the first sample.
  Application->ProcessMessages();

  std::vector<double> First, Again, Flat, Deep;
  int32_t Nodes = 0, Seen = 0, FlatSeen = 0;
  for (int32_t R = 0; R < Runs; ++R) {
    // Set anew in each round so that the expansion below is a first one again; Root is fetched
    // again after it.
    Tree->SetRootList(Str((Base + "\x02\x02").c_str()));
    TTreeNTNode* Root = Tree->Tree->Items()->GetFirstNode();
    First.push_back(Ms([&] {
      Root->Expand(false);
      // Painting waits for messages, so both calls belong inside the timing; Expand alone would
      // leave out the drawing.
      Application->ProcessMessages();
      Tree->Tree->Update();
    }));
    Nodes = Root->Count();
    Root->Collapse(false);
    // Lets the collapse finish drawing outside the timing of the second expansion.
    Application->ProcessMessages();
    Again.push_back(Ms([&] {
      Root->Expand(false);
      Application->ProcessMessages();
      Tree->Tree->Update();
    }));
    const Str Mask((Base + "\\*").c_str());
    Flat.push_back(Ms([&] {
      Seen = 0;
      ScanFiles(Mask, FILE_ATTRIBUTE_DIRECTORY, 1, CountEntry, nullptr, nullptr, &Seen);
    }));
    // Seen is reused by the two-level scan, so the one-level count is kept here. The folders made
    // give 2,000 on one level and 4,000 on two, with each Inner added.
    FlatSeen = Seen;
    Seen = 0;
    Deep.push_back(Ms([&] {
      ScanFiles(Mask,
                ScanSubfolders | ScanSystemFolders | ScanDescendAtOnce | FILE_ATTRIBUTE_DIRECTORY,
                2, CountEntry, nullptr, nullptr, &Seen);
    }));
  }
  std::printf("Browser tree over a folder of %d subfolders (medians of %d runs, ms)\n", Folders,
              Runs);
  std::printf("  first expansion (%d nodes, first page drawn)      %9.1f\n", Nodes, Median(First));
  std::printf("  expanding again (no scan)                         %9.3f\n", Median(Again));
  std::printf("  bare ScanFiles, one level (%d folders)            %9.1f\n", FlatSeen,
              Median(Flat));
  std::printf("  bare ScanFiles, two levels (%d folders)           %9.1f\n", Seen, Median(Deep));
  std::printf("  (two levels: what finding every child's expand button at once would cost)\n");
  // The registry: HKEY_CLASSES_ROOT expanded (every key's first subkey
  // read as its marker).
  std::vector<double> Keys;
  int32_t KeyNodes = 0;
  for (int32_t R = 0; R < Runs; ++R) {
    Tree->RegistryMode = 1;
    Tree->PathFlags = 0x8000;
    Tree->SetRootList(Str("HKEY_CLASSES_ROOT\x02\x02"));
    TTreeNTNode* Root = Tree->Tree->Items()->GetFirstNode();
    Keys.push_back(Ms([&] {
      Root->Expand(false);
      Application->ProcessMessages();
      Tree->Tree->Update();
    }));
    KeyNodes = Tree->Tree->Items()->Count();
  }
  std::printf("  registry: HKEY_CLASSES_ROOT expanded (%d nodes)   %9.1f\n", KeyNodes,
              Median(Keys));
  // The form owns the tree, so both go before the folders they showed are deleted.
  FreeComponent(Form);
  RemoveTree(Base);
  return 0;
}
