// Library routines that only the uninstaller has: registry key tests and
// counters, unique names, in-process server registration, whole-file
// writes that never lose the old file, and the message boxes.
#include <ole2.h>

#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/SysUt.h"
#include "uninstaller/Uninstall.h"
#include "uninstaller/wnd/WndFw.h"

namespace {

// Access bits for the wanted registry view. A 32-bit process on 32-bit Windows has one view and
// gets none. Elsewhere only RegView32 alone selects the 32-bit view; no mark, or both, means
// 64-bit.
REGSAM ViewBits(uint32_t View) {
  if (sizeof(void*) == 4 && !IsWow64()) return 0;
  return (View & (RegView32 | RegView64)) == RegView32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

// Root and sub-key of a key path with its root name first; the view marks
// behind the character 30 are taken into View.
bool SplitKey(const Str& Key, HKEY& Root, Str& Sub, uint32_t& View) {
  Str path = Key, options;
  SplitKeyOptions(path, options, View);
  // Takes the root name off the path and returns its code, which is used as the predefined key
  // handle. On 0 the function leaves Root and Sub unset, so callers must test the result first.
  uint32_t code = RegSplitRoot(0, path);
  if (!code) return false;
  Root = reinterpret_cast<HKEY>(static_cast<uintptr_t>(code));
  Sub = path;
  return true;
}

// View is a copy, so marks found in the key text count for this call only. Returns null on any
// failure; otherwise the caller must close the key.
HKEY OpenKey(const Str& Key, REGSAM Access, uint32_t View) {
  HKEY root, key = nullptr;
  Str sub;
  if (!SplitKey(Key, root, sub, View)) return nullptr;
  if (RegOpenKeyExA(root, sub.c_str(), 0, Access | ViewBits(View), &key) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

using TRegDeleteKeyExA = LONG(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);

// Looked up at run time because older Windows lacks the function, and a direct import would keep
// the program from starting there. The result is kept, a null one too.
TRegDeleteKeyExA DeleteKeyEx() {
  static TRegDeleteKeyExA fn = reinterpret_cast<TRegDeleteKeyExA>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA")));
  return fn;
}

} // namespace

bool RegKeyOpenable(const Str& Key, REGSAM Access, uint32_t View) {
  HKEY k = OpenKey(Key, Access, View);
  if (!k) return false;
  RegCloseKey(k);
  return true;
}

bool RegKeyExists(const Str& Key, uint32_t View) {
  return RegKeyOpenable(Key, KEY_READ, View);
}

bool RegValueExists(const Str& Key, const Str& Name, uint32_t View) {
  HKEY k = OpenKey(Key, KEY_READ, View);
  if (!k) return false;
  DWORD type = 0, size = 0;
  // Without a data buffer the call reports just type and size. For text the size includes the
  // terminator, so an empty unnamed value has size 1.
  LONG r = RegQueryValueExA(k, Name.c_str(), nullptr, &type, nullptr, &size);
  RegCloseKey(k);
  if (r != ERROR_SUCCESS) return false;
  // The unnamed value counts only when it holds more than its terminator.
  return !Name.Empty() || size > 1;
}

bool RegKeyStats(const Str& Key, uint32_t View, TKeyStats& Stats) {
  // Cleared first, so a key that cannot be opened reports zeros together with false.
  Stats = TKeyStats{};
  HKEY k = OpenKey(Key, KEY_READ, View);
  if (!k) return false;
  TKeyInfo info;
  bool ok = RegReadKeyInfo(k, info);
  RegCloseKey(k);
  Stats.SubKeys = info.SubKeys;
  Stats.Values = info.Values;
  return ok;
}

// A key that cannot be read counts as not empty, which keeps it from being deleted below.
bool RegKeyIsEmpty(const Str& Key, uint32_t View) {
  TKeyStats s;
  return RegKeyStats(Key, View, s) && s.SubKeys == 0 && s.Values == 0;
}

bool RegDeleteKeyIfEmpty(const Str& Key, uint32_t View) {
  // Windows refuses to delete a key with sub-keys but deletes one with values without complaint,
  // so both counts must be checked beforehand.
  if (!RegKeyIsEmpty(Key, View)) return false;
  HKEY root;
  Str sub;
  uint32_t view = View;
  // SplitKey adds the view marks of the key text to the copy, which the deletion then uses. An
  // empty sub-key would mean the root itself and is refused.
  if (!SplitKey(Key, root, sub, view) || sub.Empty()) return false;
  if (TRegDeleteKeyExA fn = DeleteKeyEx())
    return fn(root, sub.c_str(), ViewBits(view), 0) == ERROR_SUCCESS;
  return RegDeleteKeyA(root, sub.c_str()) == ERROR_SUCCESS;
}

bool AdjustRegInteger(const Str& Key, const Str& Name, uint32_t View, uint32_t WriteFlags,
                      int32_t Floor, int32_t Delta) {
  int32_t v = 0;
  if (!RegReadInteger(nullptr, Key, Name, v, 0, View)) v = 0;
  // The sum is formed in 64 bits, so it cannot overflow before it is limited to Floor and
  // INT32_MAX. A missing value counts as 0.
  int64_t n = static_cast<int64_t>(v) + Delta;
  if (n < Floor) n = Floor;
  if (n > INT32_MAX) n = INT32_MAX;
  if (!RegWriteInteger(nullptr, Key, Name, static_cast<int32_t>(n), WriteFlags, View)) return false;
  return n > 0;
}

// Counts one user of a shared item down. Without a readable counter the result is 1. A counter of
// 3 is written as 2 and gives 2, still in use; a counter of 1 reaches 0, its value is removed and
// the result is 0.
int32_t DecideCounterRemoval(const Str& Key, const Str& Name, uint32_t View) {
  int32_t v = 0;
  if (!RegValueExists(Key, Name, View) || !RegReadInteger(nullptr, Key, Name, v, 0, View))
    return 1;
  if (AdjustRegInteger(Key, Name, View, 0, 0, -1)) return 2;
  RegRemoveValue(nullptr, Key, Name, View);
  return 0;
}

void MakeUniqueFileName(const Str& Folder, const Str& Ext, Str& Path) {
  DWORD tick = GetTickCount();
  for (;;) {
    Str name;
    TickFileName(tick, Ext, name);
    CombinePath(Folder, name, 0, Path);
    if (GetFileAttr(Path) == INVALID_FILE_ATTRIBUTES) return;
    DWORD now = GetTickCount();
    // The tick count often stands still between two tries; adding 1 then avoids testing the same
    // name again. Nothing is created here, the caller gets only a free name.
    tick = now != tick ? now : tick + 1;
  }
}

bool RegisterServerFile(const Str& File, bool Register) {
  // LOAD_WITH_ALTERED_SEARCH_PATH needs a full path; with a relative one its behaviour is
  // undefined.
  if (!IsAbsolutePath(File, 0)) return false;
  int32_t step = 0;
  HRESULT hr = E_FAIL;
  if (SUCCEEDED(OleInitialize(nullptr))) {
    step = 1;
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    HMODULE lib = LoadLibraryExA(File.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // The error mode is put back right after loading, so the server's own code runs under the old
    // setting.
    SetErrorMode(oldMode);
    if (lib) {
      step = 3;
      using TEntry = HRESULT(STDAPICALLTYPE*)();
      auto entry = reinterpret_cast<TEntry>(reinterpret_cast<void*>(
          GetProcAddress(lib, Register ? "DllRegisterServer" : "DllUnregisterServer")));
      if (entry) {
        step = 7;
        hr = entry();
        step = 15;
      }
      FreeLibrary(lib);
    }
    OleUninitialize();
  }
  // The steps reach 15 only when the entry point was found and returned. S_FALSE is not accepted,
  // though SUCCEEDED would let it pass.
  return step == 15 && hr == S_OK;
}

bool WriteFileReplacing(const Str& Path, const Str& Text) {
  Str temp;
  if (!MakeTempFileBeside(Path, temp)) return false;
  // The text is written completely to the temporary file before the old one is touched. If that
  // fails, the temporary file is deleted and Path keeps its content.
  if (WriteStrToFile(temp, Text, fmWrite) != 0) {
    DeleteFileForced(temp);
    return false;
  }
  return ReplaceFileWith(temp, Path);
}

// ---- Message boxes ----

std::function<int32_t(TBoxKind Kind, const Str& Caption, const Str& Text)> BoxHook;

int32_t ShowUninstallBox(TBoxKind Kind, const Str& Text) {
  const TUninstallTexts& t = Un.Texts;
  Str caption = t[utTitle].Empty() ? Str(UninstallTextDefault(utTitle)) : t[utTitle];
  // The hook answers in place of the box, before the user interface is asked for its owner window.
  if (BoxHook) return BoxHook(Kind, caption, Text);
  HWND owner = Un.UI().OwnerWindow();
  std::vector<TWnd_TxtDialogBox::TButtonDef> buttons;
  LPCSTR icon = IDI_QUESTION;
  int32_t focus = 0;
  switch (Kind) {
  case bkInformation:
    buttons = {{t[utBtnOk], IDOK}};
    icon = IDI_ASTERISK;
    break;
  case bkError:
    buttons = {{t[utBtnOk], IDOK}};
    icon = IDI_HAND;
    break;
  case bkQuestion:
    buttons = {{t[utBtnYes], IDYES}, {t[utBtnNo], IDNO}};
    break;
  case bkErrorQuestion:
    buttons = {{t[utBtnSkip], BoxResultSkip}, {t[utBtnDlgCancel], IDCANCEL}};
    // Only this kind passes focus 1, the position of Cancel in the button list, instead of 0.
    focus = 1;
    break;
  }
  return ShowMessageBox(owner, caption, Text, buttons, icon, focus);
}

bool AskYesNo(const Str& Text) {
  return ShowUninstallBox(bkQuestion, Text) == IDYES;
}
