// Test entry of the build engine, never shipped: builds a fixture project
// without any window and writes the log and the messages to files.
//
//   ZudBuildHeadless <fixture> <kind> <folder> <program folder> [options]
//
// fixture: rich. kind: single (folder\setup.exe), exeadd (folder\exeadd.exe),
// layout, insttest, localtest (folder\Test\INSTTEST.EXE). Options:
// answer=<question>:yes|no (overwrite, uninstall, texts, source, peruser,
// nogroup), cancel=<n> (Cancel pressed at item n). Writes folder\build.log,
// folder\messages.txt and folder\icon.bin; exit code 0 built, 1 not built,
// 2 bad arguments.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "build/UZUD_181_Build.h"
#include "build/UZUD_181_BuildSystem.h"
#include "build/testsupport/BuildFixtures.h"
#include "build/testsupport/BuildHeadless.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: ZudBuildHeadless fixture kind folder programfolder [options]\n");
    return 2;
  }
  std::string fixture = argv[1], kind = argv[2];
  fs::path dir = argv[3];
  fs::create_directories(dir);
  THeadlessBuild host;
  host.StandardAnswers();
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
    } else {
      return 2;
    }
  }
  TBuildFixture f(Str((dir / "fixture").string()));
  if (fixture != "rich") return 2;
  f.MakeRich();
  BuildHost.ProjectLanguages = [&f] { return f.Languages; };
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
  } else {
    fs::create_directories(dir / "Test");
    out = dir / "Test" / "INSTTEST.EXE";
    flags = kind == "layout" ? 0x8C000 : kind == "insttest" ? 0xA0001 : kind == "localtest" ? 0xAC001 : 0;
    if (!flags) return 2;
  }
  bool built = BuildOutput(Str(out.string()), Str(), flags);
  BuildSystem = nullptr;
  std::ofstream(dir / "build.log", std::ios::binary) << ProgressLogText.View();
  std::ofstream msgs(dir / "messages.txt", std::ios::binary);
  for (const std::string& m : host.Messages) msgs << m << "\r\n";
  for (const std::string& m : host.Unlisted) msgs << "UNLISTED|" << m << "\r\n";
  return built && host.Unlisted.empty() ? 0 : 1;
}
