// Start-up and the one action of the program.
#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "uninstaller/Uninstall.h"

namespace {

// Start-up fills the shared state Un from the switches, the system folders, the registry and the
// log; a dispatcher then picks the action from the mode. StartUninstaller must run first, since
// UninstallerMain relies on the mode, LogLoaded and Interactive set there. Renaming, pending
// entries, resuming and server registration return early and need no loaded log. The other modes
// end in the missing-log message, a silent run or the wizard.
const char* const UninstallRoot =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The uninstall key name is one element below "Uninstall".
bool IsKeyElement(const Str& Name) {
  // The name comes from a switch or the log and is appended to a key path, so "A\B" is refused: it
  // would reach a deeper key.
  if (Name.Empty() || Name == "." || Name == "..") return false;
  for (char c : Name.View())
    if (c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

void ShowText(TBoxKind Kind, const char* Template) {
  Str text = Template;
  // Escapes go first, so a '|' inside an inserted path or name is not taken for one.
  ExpandEscapes(text, 0, -1, '|', 0x100);
  ExpandMessageFields(text, Un.LogPath, Un.Sw.Name, Un.Sw.ProductName);
  ShowUninstallBox(Kind, text);
}

} // namespace

void StartUninstaller(const Str& ProgramPath, const Str& Parameters) {
  Un.ProgramPath = ProgramPath;
  ReadSwitches(Parameters, Un.Sw);
  Un.UninstallMode = Un.Sw.UninstallMode;
  GetWindowsFolder(Un.WindowsFolder);
  GetSystemFolder(Un.SystemFolder);
  RegReadString(nullptr,
                "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
                "Folders",
                "Start Menu", Un.StartMenuFolder, 0, 0);
  if (Un.StartMenuFolder.Empty()) GetSpecialFolder(nullptr, CSIDL_STARTMENU, Un.StartMenuFolder);
  if (Un.Has(umLogFromArgument)) {
    UnquotePath(Parameters, Un.LogPath);
  } else if (Un.Has(umLogFromName)) {
    Un.LogPath = Un.Sw.Name;
  } else if (Un.Has(umLogFromRegistry)) {
    // A refused name skips the registry read. A non-empty name that is refused or has no readable
    // value sets NotOwner, which selects the other message later; an empty name does not.
    bool read = IsKeyElement(Un.Sw.Name) &&
                RegReadString(nullptr, "HKEY_CURRENT_USER\\UserUninstall\\" + Un.Sw.Name,
                              "LogFile", Un.LogPath, 0, 0);
    Un.NotOwner = !Un.Sw.Name.Empty() && !read;
  }
  CombinePath(Un.WindowsFolder, ListFileName(), 0, Un.ListPath);
  // The log comes before the folders: ReadShellFolders hands the header's paths and uninstall key
  // to the gates. ReadUninstallLog in turn needs the Windows folder and ListPath set above.
  ReadUninstallLog();
  ReadShellFolders();
  Un.LogLoaded = !Un.LogText.Empty();
  if (IsKeyElement(Un.Header.UninstallKey)) Un.UninstallKeyPath = UninstallRoot + Un.Header.UninstallKey;
  Un.Interactive = Un.LogLoaded && !Un.Has(umNoWindow);
}

void ShowLogMissingMessage() {
  if (Un.NotOwner)
    ShowText(bkError,
             "The product: |#39%PN|#39|ncannot be uninstalled because it doesn't belong to the "
             "Current User.|nThe list of the authorized Users is stored into the 'Users' value "
             "of the |n|#39 HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%CN "
             "|#39|nRegistry key.");
  else
    ShowText(bkError, "The log file|n|#39%LP|#39|nhas not been found so|nthe uninstallation "
                      "procedure cannot start.");
}

int32_t UninstallerMain() {
  bool reports = ModeReportsExitCode(Un.UninstallMode);
  if (Un.Has(umRename)) {
    if (!Un.Sw.Name.Empty() && !Un.Sw.NewName.Empty())
      MoveFileA(Un.Sw.Name.c_str(), Un.Sw.NewName.c_str());
    return 0;
  }
  if (Un.Has(umAddPendingFolder | umAddPendingKey)) {
    AddPendingFromSwitch();
    return 0;
  }
  if (Un.Has(umResume)) {
    RemoveFolders();
    return 0;
  }
  if (Un.Has(umServer)) {
    bool reg = Un.Has(umRegister);
    bool ok = RegisterServerFile(Un.Sw.Name, reg);
    if (Un.Has(umShowServerResult)) {
      Un.Texts.Text[utTitle] = "In-proc server";
      if (ok)
        ShowText(bkInformation, reg ? "DllRegisterServer in file|n%CN|nsucceeded."
                                    : "DllUnregisterServer in file|n%CN|nsucceeded.");
      else
        ShowText(bkError, reg ? "Error registering server in file:|n%CN"
                              : "Error unregistering server in file:|n%CN");
    }
    return 0;
  }
  if (!Un.LogLoaded) {
    ShowLogMissingMessage();
    return reports ? 1 : 0;
  }
  if (!Un.Interactive) {
    RunUninstall();
    // Exit codes in the modes that report: 1 without a log, 2 after errors or a cancel, else 0.
    return reports && (Un.Errors > 0 || Un.Cancelled) ? 2 : 0;
  }
  // The wizard window is on screen: the user drives the run.
  return 0;
}
