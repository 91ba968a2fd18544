// Fake setup of the uninstaller's end-to-end scenarios: installs what the
// log template describes (files, links, registry values in both views,
// shared counters, INI entries, the uninstall entries) and writes the log
// from the template. Test-only, raw Win32.
//   fake_setup <template> <harness folder> <product key> [user count]
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Installs a small product for real and then writes the log that describes it. The main function
// first works out the target folders, because the later paths and the marks in the log template
// are filled from them. The helpers create missing parent folders and keys on their own. Shared
// counters, the shared INI section and the foreign list are added to, so several products can be
// installed side by side. A file or key that cannot be written does not stop the run; the exit
// codes stand for too few arguments (2), an empty or unreadable template (3) and an unwritable log
// (4).
std::string App, Start, Desktop, System, WinDir, CommonFiles, Key, Harness;

// A missing file and an empty one both give an empty string: fatal for the template, but a normal
// start for the INI file. Binary mode keeps the CR LF pairs that the section search relies on.
std::string ReadAll(const std::string& Path) {
  std::string s;
  if (FILE* f = std::fopen(Path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

bool WriteAll(const std::string& Path, const std::string& Data) {
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(Data.data(), 1, Data.size(), f);
  std::fclose(f);
  return true;
}

void Replace(std::string& S, const std::string& A, const std::string& B) {
  // The search goes on behind the inserted text, so a B that contains A is not replaced again
  // without end. A must not be empty, since an empty string is found at every position.
  for (size_t p = S.find(A); p != std::string::npos; p = S.find(A, p + B.size()))
    S.replace(p, A.size(), B);
}

std::string ShellPath(int Csidl) {
  char p[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, Csidl | CSIDL_FLAG_CREATE, nullptr, 0, p);
  return p;
}

void Dirs(const std::string& Path) {
  // Starts at index 3 to skip the root: C:\A\B gives C:\A here and C:\A\B in the last call.
  // Folders that already exist just make the call fail, which is ignored.
  for (size_t p = Path.find('\\', 3); p != std::string::npos; p = Path.find('\\', p + 1))
    CreateDirectoryA(Path.substr(0, p).c_str(), nullptr);
  CreateDirectoryA(Path.c_str(), nullptr);
}

void File(const std::string& Path, const std::string& Content) {
  Dirs(Path.substr(0, Path.rfind('\\')));
  // A read-only file from an earlier run, such as readme.txt, could not be opened for writing. For
  // a new file this call fails without effect.
  SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!WriteAll(Path, Content)) std::fprintf(stderr, "cannot write %s\n", Path.c_str());
}

// Creates the key when it is missing. View selects the 32-bit or 64-bit registry view; the caller
// closes the handle, which is null after a failure.
HKEY Open(HKEY Root, const std::string& Sub, REGSAM View) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(Root, Sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | View, nullptr, &k,
                      nullptr) != ERROR_SUCCESS)
    std::fprintf(stderr, "cannot open key %s\n", Sub.c_str());
  return k;
}

void SetStr(HKEY Root, const std::string& Sub, const char* Name, const std::string& Value,
            REGSAM View = 0) {
  if (HKEY k = Open(Root, Sub, View)) {
    // The size includes the terminating null, as REG_SZ data should.
    RegSetValueExA(k, Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                   static_cast<DWORD>(Value.size() + 1));
    RegCloseKey(k);
  }
}

std::string GetStr(HKEY Root, const std::string& Sub, const char* Name) {
  char buf[4096] = {};
  // One byte of the zeroed buffer is held back, because registry strings need not be stored with a
  // terminator.
  DWORD size = sizeof buf - 1, type = 0;
  HKEY k;
  if (RegOpenKeyExA(Root, Sub.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "";
  RegQueryValueExA(k, Name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(k);
  return buf;
}

void AddCount(const std::string& Name, DWORD Delta) {
  const char* sub = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
  HKEY k = Open(HKEY_LOCAL_MACHINE, sub, KEY_WOW64_64KEY);
  if (!k) return;
  // Stays 0 when the value does not exist yet, so the first product to add 1 creates a count of 1.
  DWORD v = 0, size = sizeof v;
  RegQueryValueExA(k, Name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
  v += Delta;
  RegSetValueExA(k, Name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  RegCloseKey(k);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  std::string log = ReadAll(argv[1]);
  if (log.empty()) return 3;
  Harness = argv[2];
  Key = argv[3];
  DWORD users = argc > 4 ? static_cast<DWORD>(std::atoi(argv[4])) : 0;
  App = ShellPath(CSIDL_PROGRAM_FILES) + "\\" + Key;
  Start = ShellPath(CSIDL_PROGRAMS) + "\\" + Key;
  Desktop = ShellPath(CSIDL_DESKTOPDIRECTORY);
  CommonFiles = ShellPath(CSIDL_PROGRAM_FILES_COMMON);
  char buf[MAX_PATH];
  GetSystemDirectoryA(buf, MAX_PATH);
  System = buf;
  GetWindowsDirectoryA(buf, MAX_PATH);
  WinDir = buf;

  // Files.
  File(App + "\\app.exe", "app " + Key);
  File(App + "\\readme.txt", "readme");
  // Set only after the contents are written, to give the uninstaller a read-only file to delete.
  SetFileAttributesA((App + "\\readme.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  File(App + "\\sub\\data.bin", "data");
  File(App + "\\help\\manual.hlp", "help");
  File(App + "\\help\\manual.gid", "gid");
  File(App + "\\help\\manual.cnt", "cnt");
  // CopyFileA creates no folders, so this must come after a File call that has made the product
  // folder.
  CopyFileA((Harness + "\\testsrv.dll").c_str(), (App + "\\server.dll").c_str(), FALSE);
  File(App + "\\x64\\tool64.exe", "tool");
  File(App + "\\busy.dat", "busy");
  File(CommonFiles + "\\" + Key + "\\common.dat", "common");
  File(System + "\\" + Key + "_a.dll", "shared a");
  File(System + "\\" + Key + "_b.dll", "shared b");
  // A 32-bit file of the System folder: the log names it in System32 with
  // the mark of the 32-bit view.
  if (GetSystemWow64DirectoryA(buf, MAX_PATH))
    File(std::string(buf) + "\\" + Key + "_32.dll", "32");
  AddCount(System + "\\" + Key + "_a.dll", 1);
  AddCount(System + "\\" + Key + "_b.dll", 1);
  File(Start + "\\App.lnk", "link");
  File(Desktop + "\\" + Key + ".lnk", "link");

  // Registry.
  std::string settings = "Software\\" + Key + "\\Settings";
  // The same key path is written in both views, which on 64-bit Windows are two separate keys, so
  // removing one leaves the other.
  SetStr(HKEY_LOCAL_MACHINE, settings, "Value32", "32", KEY_WOW64_32KEY);
  SetStr(HKEY_LOCAL_MACHINE, settings, "Value64", "64", KEY_WOW64_64KEY);
  SetStr(HKEY_CURRENT_USER, "Software\\" + Key, "Extra", "x");
  std::string list = GetStr(HKEY_CURRENT_USER, "Software\\ZudForeign", "List");
  // An empty list becomes the key alone; a list of A becomes A;B when B is installed.
  SetStr(HKEY_CURRENT_USER, "Software\\ZudForeign", "List", list.empty() ? Key : list + ";" + Key);
  std::string un = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + Key;
  SetStr(HKEY_LOCAL_MACHINE, un, "DisplayName", Key, KEY_WOW64_64KEY);
  SetStr(HKEY_LOCAL_MACHINE, un, "UninstallString", "zud_un10.exe /C=UC /N=" + Key,
         KEY_WOW64_64KEY);
  if (users) {
    if (HKEY k = Open(HKEY_LOCAL_MACHINE, un, KEY_WOW64_64KEY)) {
      RegSetValueExA(k, "UserCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&users),
                     sizeof users);
      RegCloseKey(k);
    }
    char me[256] = {};
    DWORD n = sizeof me;
    GetUserNameA(me, &n);
    // The list has two names whatever count was passed, with the current user second.
    SetStr(HKEY_LOCAL_MACHINE, un, "Users", std::string("someone else\r\n") + me,
           KEY_WOW64_64KEY);
    SetStr(HKEY_CURRENT_USER, "Software\\" + Key + "\\PerUser", "Mine", "1");
  }
  std::string logPath = Harness + "\\" + Key + ".log";
  SetStr(HKEY_CURRENT_USER, "UserUninstall\\" + Key, "LogFile", logPath);

  // The shared INI file: a key in a shared section and a section of our own.
  std::string ini = WinDir + "\\zudshared.ini";
  std::string text = ReadAll(ini);
  size_t p = text.find("[Products]\r\n");
  if (p != std::string::npos) {
    // A blank line ends the section. The 2 steps over the line break of the last entry, so the new
    // key lands before the blank line: A=1 is followed by B=1, then the blank line.
    size_t end = text.find("\r\n\r\n", p);
    end = end == std::string::npos ? text.size() : end + 2;
    text.insert(end, Key + "=1\r\n");
  }
  // The leading line break gives the blank line by which the next product's search finds the end
  // of the section before it.
  text += "\r\n[" + Key + "]\r\nPath=" + App + "\r\nExtra=1\r\n";
  WriteAll(ini, text);

  // The log.
  Replace(log, "{APP}", App);
  Replace(log, "{START}", Start);
  Replace(log, "{DESKTOP}", Desktop);
  Replace(log, "{SYSTEM}", System);
  Replace(log, "{WINDIR}", WinDir);
  Replace(log, "{COMMONFILES}", CommonFiles);
  Replace(log, "{HARNESS}", Harness);
  Replace(log, "{KEY}", Key);
  if (!WriteAll(logPath, log)) return 4;
  // Standard output carries only the log's path, for the caller to pick up; complaints go to
  // standard error.
  std::printf("%s\n", logPath.c_str());
  return 0;
}
