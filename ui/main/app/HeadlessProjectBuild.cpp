// The project mode of ZudBuildHeadless: the builder started as the program
// starts it, the project opened with its File > Open and built with the
// command of its Build menu, so that an outside judge builds what a user
// would. Only what a person answers is answered here: the build's
// questions get the answers a user who wants the package gives, message
// boxes are written down and closed, and a finished progress window is
// closed with its Ok.
#include "buildengine/UZUD_181_Build.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Compress.h"
#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/StdCtrls.h"

int BuildProjectHeadless(const char* Project, const char* Kind, const char* Folder);

namespace {

std::vector<std::string> Said;

std::string Text(const Str& S) {
  return std::string(S.View());
}

// Message boxes and dialogs: written down, none of their buttons pressed
// (what closing the box without an answer gives).
class TToolAnswers : public TUiService {
public:
  bool AnswerMessageDialog(const Str& Caption, const Str& Body, const std::vector<Str>&,
                           int32_t& Result) override {
    Said.push_back("BOX|" + Text(Caption) + "|" + Text(Body));
    Result = 0;
    return true;
  }
  int32_t ShowMessageBox(HWND, const Str& Body, const Str& Caption, UINT) override {
    Said.push_back("BOX|" + Text(Caption) + "|" + Text(Body));
    return IDCANCEL;
  }
  bool OpenFile(TOpenDialog&) override { return false; }
  bool SaveFile(TOpenDialog&) override { return false; }
  bool PickFolder(HWND, const Str&, Str&) override { return false; }
  int32_t TrackPopup(TPopupMenu&, HMENU, int32_t, int32_t, HWND) override { return 0; }
};

std::string WinPath(const std::string& Path) {
  char Full[MAX_PATH];
  const DWORD N = GetFullPathNameA(Path.c_str(), MAX_PATH, Full, nullptr);
  return N > 0 && N < MAX_PATH ? std::string(Full, N) : Path;
}

// The builder's data files: beside this program, or in the build tree's
// program folder (this program is made in ui\main of the build tree).
std::string DataFolder() {
  char Self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, Self, MAX_PATH);
  std::string Dir = Self;
  Dir = Dir.substr(0, Dir.find_last_of("\\/"));
  for (const std::string& D : {Dir, WinPath(Dir + "\\..\\..\\bin")})
    if (GetFileAttributesA((D + "\\ZUD_Data.ifd").c_str()) != INVALID_FILE_ATTRIBUTES) return D;
  return Dir;
}

void WriteFile(const std::string& Path, const std::string& Data) {
  std::ofstream(Path, std::ios::binary) << Data;
}

} // namespace

int BuildProjectHeadless(const char* Project, const char* Kind, const char* Folder) {
  const std::string Dir = WinPath(Folder);
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string K = Kind;
  TMenuItem* TFormMain::*Command = nullptr;
  if (K == "single")
    Command = &TFormMain::MI_BuildOutputSingle;
  else if (K == "split")
    Command = &TFormMain::MI_BuildOutputSplitted;
  else if (K == "cd")
    Command = &TFormMain::MI_BuildOutputCDImage;
  else if (K == "remote")
    Command = &TFormMain::MI_BuildOutputExtension;
  else
    return 2;

  InitVcl();
  Application->Initialize();
  TToolAnswers Answers;
  Application->SetUiService(&Answers);
  // A finished progress window (the read's or the build's) is read and
  // closed, as the user does with its Ok.
  // Work done when pressed: the loop goes on at once instead of waiting
  // for a message that may be seconds away.
  Application->OnIdle = [] { return PressFinishedProgressOk(); };
  TBuilderStart Start;
  Start.Project = Str(WinPath(Project).c_str());
  Start.DataFolder = Str(DataFolder().c_str());
  TFormMain* F = StartBuilder(Start);
  if (!F || !(F->ProjectPath == Start.Project)) {
    WriteFile(Dir + "\\messages.txt", "the project could not be opened\r\n");
    EndBuilderUnits();
    return 1;
  }
  // The packages go into the folder given (the project on disk is not
  // changed: nothing is saved).
  const std::string Setup = Dir + "\\setup.exe";
  if (K == "single") SetFileOut(Str(Setup.c_str()));
  if (K == "split") SetFileOutSplit(Str(Setup.c_str()));
  if (K == "cd") {
    CreateDirectoryA((Dir + "\\cd").c_str(), nullptr);
    SetFileOutCD(Str((Dir + "\\cd\\setup.exe").c_str()));
  }
  if (K == "remote") {
    SetFileOutExtMain(Str((Dir + "\\header.bin").c_str()));
    SetFileOutExtExtra(Str((Dir + "\\body.bin").c_str()));
  }
  // The build's own questions: the answers of a user who wants the
  // package as the project describes it.
  BuildHost.Ask = [](TBuildQuestion Q, const Str& Title, const Str& Body) {
    Said.push_back("ASK|" + Text(Title) + "|" + Text(Body));
    return Q != bqMissingDefaultTexts;
  };
  BuildHost.Message = [](const Str& Title, const Str& Body) {
    Said.push_back("MSG|" + Text(Title) + "|" + Text(Body));
  };
  BuildHost.AskProductName = [](Str& Name) {
    Name = Str("Product");
    Said.push_back("ASK|product name|Product");
    return true;
  };
  SetupScript = Str();
  (F->*Command)->Click();
  Application->ProcessMessages();
  WriteFile(Dir + "\\build.log", Text(ProgressLogText));
  WriteFile(Dir + "\\script.txt", Text(SetupScript));
  std::string Messages;
  bool Failed = false;
  for (const std::string& M : Said) {
    Messages += M + "\r\n";
    Failed = Failed || M.rfind("MSG|Error", 0) == 0 || M.rfind("MSG|Building error", 0) == 0;
  }
  WriteFile(Dir + "\\messages.txt", Messages);
  const bool Built = Text(ProgressLogText).find("Finished at") != std::string::npos;
  Application->OnIdle = nullptr;
  EndBuilderUnits();
  return Built && !Failed ? 0 : 1;
}
