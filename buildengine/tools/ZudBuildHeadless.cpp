// Test entry of the build engine, never shipped.
//
//   ZudBuildHeadless <project.zud> <kind> <folder>
//
// builds a project file the way the builder's Build menu does (the builder
// started as the program starts it, the project opened and the menu's
// command run): kind single, split, cd or remote; the packages go into
// folder (single and split: folder\setup.exe, cd: folder\cd\setup.exe,
// remote: folder\header.bin and folder\body.bin), with folder\build.log,
// folder\script.txt and folder\messages.txt; exit code 0 built, 1 not
// built, 2 bad arguments.
//
//   ZudBuildHeadless <fixture> <kind> <folder> <program folder> [options]
//
// builds a fixture project without any window and writes the log and the
// messages to files.
//
// fixture: rich, outputs (rich with a file larger than a disk, output
// cabinets, a CD icon), or project: the rich fixture's setting with the
// files and their folders of a saved project file (option
// project=<file.zud>; its other lists are left out). kind: single (folder\setup.exe), exeadd
// (folder\exeadd.exe), layout, insttest, localtest (folder\Test\INSTTEST.EXE);
// compressed (folder\setup.exe), exeaddc (folder\exeadd.exe, compressed),
// split (folder\setup.exe and its cabinets), cd (folder\cd\setup.exe),
// remote (folder\header.bin, folder\body.bin), command (FileOutMode 7:
// folder\single, folder\split, folder\cd; a log each, build1.log to
// build3.log). Options: answer=<question>:yes|no (overwrite, uninstall,
// texts, source, peruser, nogroup), cancel=<n> (Cancel pressed at item n),
// cancel-line=<start> (Cancel pressed when a log line starts so),
// split=<bytes> (FileOutSplitSize, default 2915328), big=<bytes> (the large
// file of the outputs fixture, default 3200000), nobody (remote header
// only). Writes folder\build.log, folder\messages.txt and folder\icon.bin;
// exit code 0 built, 1 not built, 2 bad arguments.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/utils/UZUD_181_Const.h"
#include "tables/MemObj.h"

namespace fs = std::filesystem;

int BuildProjectHeadless(const char* Project, const char* Kind, const char* Folder);

int main(int argc, char** argv) {
  if (argc == 4) {
    const std::string project = argv[1];
    const bool zud =
        project.size() > 4 && _stricmp(project.substr(project.size() - 4).c_str(), ".zud") == 0;
    if (!zud || !fs::exists(project)) return 2;
    return BuildProjectHeadless(argv[1], argv[2], argv[3]);
  }
  if (argc < 5) {
    std::fprintf(stderr, "usage: ZudBuildHeadless fixture kind folder programfolder [options]\n");
    return 2;
  }
  std::string fixture = argv[1], kind = argv[2];
  fs::path dir = argv[3];
  fs::create_directories(dir);
  THeadlessBuild host;
  host.StandardAnswers();
  int32_t splitSize = 2915328, bigSize = 3200000;
  bool body = true;
  std::string projectFile;
  for (int i = 5; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("answer=", 0) == 0) {
      size_t colon = a.find(':');
      TBuildQuestion q;
      if (colon == std::string::npos || !THeadlessBuild::QuestionByName(a.substr(7, colon - 7), q))
        return 2;
      host.Answers[q] = a.substr(colon + 1) == "yes";
    } else if (a.rfind("cancel=", 0) == 0) {
      host.CancelAfterItems = std::atoi(a.c_str() + 7);
    } else if (a.rfind("cancel-line=", 0) == 0) {
      host.CancelAtLine = a.substr(12);
    } else if (a.rfind("split=", 0) == 0) {
      splitSize = std::atoi(a.c_str() + 6);
    } else if (a.rfind("big=", 0) == 0) {
      bigSize = std::atoi(a.c_str() + 4);
    } else if (a.rfind("project=", 0) == 0) {
      projectFile = a.substr(8);
    } else if (a == "nobody") {
      body = false;
    } else {
      return 2;
    }
  }
  BindCabinetEngine();
  // A project file: its files and folders read first, before the fixture
  // sets up everything else.
  std::unique_ptr<TMFldStream> projectFiles, projectFolders;
  if (fixture == "project") {
    if (projectFile.empty()) return 2;
    int errors = 0;
    ImportExportHost.MsgError = [&errors](const Str& Title, const Str& Text) {
      ++errors;
      std::fprintf(stderr, "%s: %s\n", std::string(Title.View()).c_str(),
                   std::string(Text.View()).c_str());
    };
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    LoadProject(Str(projectFile));
    if (errors || !Info_Files.Stream || !Info_FilesFolders.Stream) return 1;
    projectFiles = CopyRecordTable(*Info_Files.Stream);
    projectFolders = CopyRecordTable(*Info_FilesFolders.Stream);
  }
  TBuildFixture f(Str((dir / "fixture").string()));
  // Outputs of several folders put their cabinets in the kind's own one.
  fs::path cabinets = kind == "cd" ? dir / "cd" : kind == "command" ? dir / "cd" : dir;
  if (fixture == "rich")
    f.MakeRich();
  else if (fixture == "outputs")
    f.MakeOutputs(Str(cabinets.string()), bigSize);
  else if (fixture == "project") {
    f.MakeRich();
    f.Files.Stream->Assign(projectFiles.get(), false);
    f.FilesFolders.Stream->Assign(projectFolders.get(), false);
    // The fixture's own items point at its files: left out.
    for (TMainStream_Info* t : {&f.TempFiles, &f.Links, &f.Executions, &f.IniEntries, &f.Fonts})
      while (t->Stream && t->Stream->RowCount() > 0)
        t->Stream->DeleteRow(t->Stream->RowCount() - 1);
  } else
    return 2;
  fs::create_directories(dir / "work");
  BuildWorkFolder = Str((dir / "work").string());
  f.BindLanguages();
  const std::string icon = TBuildFixture::IconData();
  std::ofstream(dir / "icon.bin", std::ios::binary) << icon;
  BuildHost.GetProjectIconData = [&icon](Str& Data) { Data = Str(icon); };
  TFileBuildSystem sys(Str(argv[4]), f.InitFolder);
  BuildSystem = &sys;
  fs::path out;
  uint32_t flags = 0;
  if (kind == "single") {
    out = dir / "setup.exe", flags = 0x1;
  } else if (kind == "exeadd") {
    out = dir / "exeadd.exe", flags = 0x801;
  } else if (kind == "compressed") {
    out = dir / "setup.exe", flags = 0x4010001;
  } else if (kind == "exeaddc") {
    out = dir / "exeadd.exe", flags = 0x4010801;
  } else if (kind == "split") {
    out = dir / "setup.exe", flags = SplitSizeClass(splitSize) | 0x10001;
  } else if (kind == "cd") {
    out = dir / "cd" / "setup.exe", flags = 0x11001;
    CdFolder = Str((dir / "cd").string());
  } else if (kind == "remote") {
    RemoteHeaderPath = Str((dir / "header.bin").string());
    RemoteBodyPath = body ? Str((dir / "body.bin").string()) : Str();
    flags = body ? 0x300001 : 0x100001;
  } else if (kind == "command") {
    SetFileOut(Str((dir / "single" / "setup.exe").string()));
    SetFileOutSplit(Str((dir / "split" / "setup.exe").string()));
    SetFileOutCD(Str((dir / "cd" / "setup.exe").string()));
    SetFileOutSplitSize(splitSize);
    SetFileOutMode(7);
    SetCompression(0);
  } else {
    fs::create_directories(dir / "Test");
    out = dir / "Test" / "INSTTEST.EXE";
    flags = kind == "layout"      ? 0x8C000
            : kind == "insttest"  ? 0xA0001
            : kind == "localtest" ? 0xAC001
                                  : 0;
    if (!flags) return 2;
  }
  bool built;
  if (kind == "command") {
    built = BuildCommand();
    for (size_t i = 0; i < BuildCommandLogs.size(); ++i)
      std::ofstream(dir / ("build" + std::to_string(i + 1) + ".log"), std::ios::binary)
          << BuildCommandLogs[i].View();
  } else {
    built = BuildOutput(out.empty() ? Str() : Str(out.string()), Str(), flags);
  }
  BuildSystem = nullptr;
  BuildWorkFolder = Str();
  std::ofstream(dir / "build.log", std::ios::binary) << ProgressLogText.View();
  std::ofstream(dir / "notes.txt", std::ios::binary) << BuildNotes.View();
  std::ofstream(dir / "script.txt", std::ios::binary) << SetupScript.View();
  std::ofstream msgs(dir / "messages.txt", std::ios::binary);
  for (const std::string& m : host.Messages) msgs << m << "\r\n";
  for (const std::string& m : host.Unlisted) msgs << "UNLISTED|" << m << "\r\n";
  return built && host.Unlisted.empty() ? 0 : 1;
}
