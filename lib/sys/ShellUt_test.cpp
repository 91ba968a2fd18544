#include "sys/ShellUt.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <cctype>
#include <string>

#include "sys/SysUt.h"

namespace {

class ShellUtTest : public testing::Test {
protected:
  void SetUp() override { InitSysUt(); }
  void TearDown() override {
    DoneShellUt();
    DoneSysUt();
  }
};

// Writes a shortcut through the shell's own link object.
bool WriteShortcut(const Str& LinkPath, const Str& Target, const char* Args) {
  if (FAILED(CoInitialize(nullptr))) return false;
  bool ok = false;
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    link->SetPath(Target.c_str());
    if (Args) link->SetArguments(Args);
    link->SetWorkingDirectory("C:\\windows");
    link->SetDescription("Zud shortcut");
    link->SetIconLocation(Target.c_str(), 2);
    link->SetShowCmd(SW_SHOWMAXIMIZED);
    link->SetHotkey(0x0241);
    wchar_t w[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, LinkPath.c_str(), -1, w, MAX_PATH);
    ok = SUCCEEDED(file->Save(w, TRUE));
  }
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return ok;
}

HWND MakeWindow() {
  return CreateWindowExA(0, "STATIC", "shell test", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Runs on the thread's own timer inside a modal loop: ends a menu, or
// cancels a dialog of this thread.
int TimerFired = 0;
HRESULT ComWhileMenuOpen = E_FAIL;
void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR Id, DWORD) {
  ++TimerFired;
  // S_FALSE: COM is still initialised on this thread while the menu's
  // objects are in use.
  ComWhileMenuOpen = CoInitialize(nullptr);
  if (SUCCEEDED(ComWhileMenuOpen)) CoUninitialize();
  KillTimer(nullptr, Id);
  EndMenu();
}
BOOL CALLBACK CancelDialog(HWND W, LPARAM) {
  char cls[32] = {};
  GetClassNameA(W, cls, sizeof cls);
  if (std::string(cls) == "#32770") PostMessageA(W, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}
void CALLBACK CancelSoon(HWND, UINT, UINT_PTR, DWORD) {
  ++TimerFired;
  EnumThreadWindows(GetCurrentThreadId(), CancelDialog, 0);
}

} // namespace

TEST_F(ShellUtTest, ReadsShortcuts) {
  Str temp, self;
  GetTempFolder(temp);
  GetModulePath(nullptr, self);
  const Str link = temp + "zud test.lnk";
  ASSERT_TRUE(WriteShortcut(link, self, nullptr));
  TLinkInfo info;
  ASSERT_TRUE(ReadShortcut(link, info));
  EXPECT_EQ(lstrcmpiA(info.Target.c_str(), self.c_str()), 0) << info.Target.c_str();
  EXPECT_EQ(info.Target.Length(), static_cast<int32_t>(std::strlen(info.Target.c_str())));
  EXPECT_TRUE(info.Arguments.Empty()); // none given: empty, the rest kept
  EXPECT_EQ(info.WorkingFolder, "C:\\windows");
  EXPECT_EQ(info.Description, "Zud shortcut");
  EXPECT_EQ(info.IconLocation, self);
  EXPECT_EQ(info.IconIndex, 2);
  // (The show command is not checked: Wine's link object does not load it.)
  EXPECT_EQ(info.HotKey, 0x0241);

  ASSERT_TRUE(WriteShortcut(link, self, "/a \"b c\""));
  ASSERT_TRUE(ReadShortcut(link, info));
  EXPECT_EQ(info.Arguments, "/a \"b c\"");
  DeleteFileA(link.c_str());

  EXPECT_FALSE(ReadShortcut(temp + "no such shortcut.lnk", info));
  EXPECT_TRUE(info.Target.Empty());
  EXPECT_TRUE(info.Description.Empty());
  EXPECT_EQ(info.IconIndex, 0);
}

TEST_F(ShellUtTest, GuidTexts) {
  GUID g{};
  Str a, b;
  CreateGuidText(&g, a);
  CreateGuidText(nullptr, b);
  ASSERT_EQ(a.Length(), 38);
  EXPECT_EQ(b.Length(), 38);
  EXPECT_NE(a, b);
  const std::string s(a.View());
  for (size_t i = 0; i < s.size(); ++i) {
    if (i == 0)
      EXPECT_EQ(s[i], '{');
    else if (i == 37)
      EXPECT_EQ(s[i], '}');
    else if (i == 9 || i == 14 || i == 19 || i == 24)
      EXPECT_EQ(s[i], '-');
    else
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(s[i])) && !std::islower(s[i])) << s;
  }
  char want[16];
  std::snprintf(want, sizeof want, "{%08lX", static_cast<unsigned long>(g.Data1));
  EXPECT_EQ(s.substr(0, 9), want);
}

TEST_F(ShellUtTest, SpecialFoldersAndBrowser) {
  Str win, folder;
  GetWindowsFolder(win);
  GetSpecialFolder(nullptr, CSIDL_WINDOWS, folder);
  EXPECT_EQ(folder, win);
  GetSpecialFolder(nullptr, CSIDL_PERSONAL, folder);
  EXPECT_FALSE(folder.Empty());
  GetSpecialFolder(nullptr, CSIDL_DRIVES, folder); // a folder without a path
  EXPECT_TRUE(folder.Empty());

  Str browser, temp;
  GetDefaultBrowser(browser);
  GetTempFolder(temp);
  EXPECT_EQ(GetFileAttributesA((temp + "__.htm").c_str()), INVALID_FILE_ATTRIBUTES);
  if (!browser.Empty()) {
    EXPECT_NE(GetFileAttributesA(browser.c_str()), INVALID_FILE_ATTRIBUTES) << browser.c_str();
  }
}

TEST_F(ShellUtTest, ContextMenuOnCallersMenu) {
  HWND w = MakeWindow();
  if (!w) GTEST_SKIP() << "no display";
  // Nothing on this thread holds COM: the routine's own use decides.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
  const auto oldProc = GetWindowLongPtrA(w, GWLP_WNDPROC);
  Str temp;
  GetTempFolder(temp);
  const Str file = temp + "zud menu test.txt";
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);

  HMENU menu = CreatePopupMenu();
  TimerFired = 0;
  const UINT_PTR t = SetTimer(nullptr, 0, 300, EndMenuSoon);
  ShowShellContextMenu(file, w, menu);
  KillTimer(nullptr, t);
  EXPECT_EQ(TimerFired, 1);               // the menu was shown, then ended
  EXPECT_EQ(ComWhileMenuOpen, S_FALSE);   // with COM up all the time
  EXPECT_EQ(CoInitialize(nullptr), S_OK); // and released afterwards
  CoUninitialize();
  EXPECT_TRUE(IsMenu(menu));            // the caller's menu survives
  EXPECT_GT(GetMenuItemCount(menu), 0); // and holds the shell's items
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), oldProc);
  DestroyMenu(menu);

  // Our own popup, for a folder this time.
  TimerFired = 0;
  const UINT_PTR t2 = SetTimer(nullptr, 0, 300, EndMenuSoon);
  ShowShellContextMenu(temp, w, nullptr);
  KillTimer(nullptr, t2);
  EXPECT_EQ(TimerFired, 1);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), oldProc);

  // Paths that do not exist show nothing and leave the menu alone.
  HMENU empty = CreatePopupMenu();
  ShowShellContextMenu(temp + "no such file.txt", w, empty);
  ShowShellContextMenu(Str(), w, empty);
  EXPECT_EQ(GetMenuItemCount(empty), 0);
  DestroyMenu(empty);
  DestroyWindow(w);
  DeleteFileA(file.c_str());
}

TEST_F(ShellUtTest, BrowseForFolderCancelled) {
  HWND w = MakeWindow();
  if (!w) GTEST_SKIP() << "no display";
  Str folder("stale");
  TimerFired = 0;
  const UINT_PTR t = SetTimer(nullptr, 0, 500, CancelSoon);
  EXPECT_FALSE(BrowseForFolder(w, folder, Str("Pick one"), 0, BIF_RETURNONLYFSDIRS));
  KillTimer(nullptr, t);
  EXPECT_GE(TimerFired, 1);
  EXPECT_TRUE(folder.Empty());
  DestroyWindow(w);
}
