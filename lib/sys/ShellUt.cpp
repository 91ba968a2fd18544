/*
 * Wraps shell COM calls behind functions that take and return Str, converting between the ANSI
 * code page and UTF-16 where an interface needs wide text. For the context menu, a path is
 * resolved to a parent folder and a relative item id by FindShellItem, the folder supplies the
 * menu object, and MenuWndProc temporarily replaces the window's procedure while the menu is up.
 * MenuOldWndProc and MenuInterface carry that state between the two, so one menu at a time can use
 * them. COM must outlive the interfaces obtained under it, which decides the order of release
 * throughout.
 */
#include "sys/ShellUt.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>
#include <string>
#include <vector>

#include "sys/SysUt.h"

namespace {

// The state of the one context menu that can be open: the window procedure
// it replaced and the interface that draws the menu's owner-drawn items.
WNDPROC MenuOldWndProc = nullptr;
IContextMenu2* MenuInterface = nullptr;

// Clearing the pointer makes a second call harmless, so DoneShellUt can follow a menu that has
// already cleaned up.
template <class T> void ReleaseNull(T*& P) {
  if (P) P->Release();
  P = nullptr;
}

// COM for one routine: initialised on entry when possible, released on
// every way out after the routine's objects are gone.
class TComScope {
public:
  TComScope() : ok_(InitCom()) {}
  ~TComScope() {
    // A failed CoInitialize adds no count, so releasing here without the check would take away an
    // initialisation that belongs to someone else.
    if (ok_) CoUninitialize();
  }
  // A copy would call CoUninitialize twice for one initialisation.
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;
  bool Ok() const { return ok_; }

private:
  bool ok_;
};

// The length is passed explicitly, so n counts no terminator; the wstring supplies its own. Max is
// a limit in UTF-16 units, and longer text is cut there.
std::wstring Wide(const Str& S, size_t Max) {
  if (S.Empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_ACP, 0, S.c_str(), S.Length(), nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, S.c_str(), S.Length(), w.data(), n);
  if (w.size() > Max) w.resize(Max);
  return w;
}

Str Narrow(const wchar_t* W) {
  if (!W || !*W) return Str();
  // With length -1 the count includes the terminator: "abc" gives 4. A result of 0 is a failure
  // and 1 is a lone terminator, so both end as an empty text.
  const int n = WideCharToMultiByte(CP_ACP, 0, W, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return Str();
  std::vector<char> buf(static_cast<size_t>(n));
  WideCharToMultiByte(CP_ACP, 0, W, -1, buf.data(), n, nullptr, nullptr);
  return Str(buf.data());
}

// Needed after an API has written through the raw buffer, because the stored length does not
// follow such writes. A 260-character buffer that received "C:\a" gets length 4.
void CutAtZero(Str& S) {
  SetStrLength(S, static_cast<int32_t>(std::strlen(S.c_str())));
}

// A shell display name in any of its three forms.
Str StrRetText(STRRET& R, LPCITEMIDLIST Item) {
  switch (R.uType) {
  case STRRET_WSTR: {
    // The shell allocates this form and the receiver must free it, so the text is copied first.
    // The null keeps R from holding a dangling pointer.
    Str s = Narrow(R.pOleStr);
    CoTaskMemFree(R.pOleStr);
    R.pOleStr = nullptr;
    return s;
  }
  case STRRET_OFFSET: {
    // The text lies inside the item id, which holds its own size.
    const auto* base = reinterpret_cast<const char*>(Item);
    const USHORT size = Item->mkid.cb;
    // The offset is checked against the id's size and the scan is bounded by what remains: with
    // size 20 and offset 14, at most 6 characters are read.
    if (R.uOffset >= size) return Str();
    const size_t max = size - R.uOffset;
    return Str(base + R.uOffset, static_cast<int32_t>(strnlen(base + R.uOffset, max)));
  }
  case STRRET_CSTR: return Str(R.cStr, static_cast<int32_t>(strnlen(R.cStr, sizeof R.cStr)));
  default: return Str();
  }
}

// Only ASCII letters change case; other bytes, accented letters included, must match exactly.
char FoldSep(char C) {
  if (C == '/') return '\\';
  if (C >= 'a' && C <= 'z') return static_cast<char>(C - 'a' + 'A');
  return C;
}

// Paths compare in either case with both separators equal.
bool StartsWithPath(std::string_view S, std::string_view Prefix) {
  // This also keeps S[i] within range in the loop below.
  if (Prefix.size() > S.size()) return false;
  for (size_t i = 0; i < Prefix.size(); ++i)
    if (FoldSep(S[i]) != FoldSep(Prefix[i])) return false;
  return true;
}

// Prefix names Path itself or a folder on its way.
bool IsPathPrefix(std::string_view Prefix, std::string_view Path) {
  if (Prefix.empty() || !StartsWithPath(Path, Prefix)) return false;
  // "C:\" leads to "C:\Temp" because it ends in a separator, while "C:\Te" does not, as 'm'
  // follows it. The equal-size test comes first so that Path[Prefix.size()] is read only when it
  // exists.
  return Prefix.size() == Path.size() || FoldSep(Prefix.back()) == '\\' ||
         FoldSep(Path[Prefix.size()]) == '\\';
}

// A path without its trailing separators: "C:\Temp\" names "C:\Temp".
std::string_view TrimSep(std::string_view P) {
  while (!P.empty() && FoldSep(P.back()) == '\\') P.remove_suffix(1);
  return P;
}

// Finds the shell item of Path by walking down from the computer folder.
// On success Parent and Item are the item's folder and its relative id.
bool FindShellItem(IShellFolder* Desktop, const Str& Path, IShellFolder*& Parent,
                   LPITEMIDLIST& Item) {
  Parent = nullptr;
  Item = nullptr;
  LPITEMIDLIST drives = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives))) return false;
  IShellFolder* folder = nullptr;
  const HRESULT hr =
      Desktop->BindToObject(drives, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
  CoTaskMemFree(drives);
  if (FAILED(hr) || !folder) return false;

  const std::string_view want = Path.View();
  // The name of the last item accepted on the way down; level counts the accepted items and is 0
  // while the computer folder itself is listed.
  Str matched;
  int level = 0;
  for (;;) {
    IEnumIDList* list = nullptr;
    // Compared with S_OK and not through SUCCEEDED, since S_FALSE is a success code that comes
    // without a list.
    if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                            &list) != S_OK ||
        !list) {
      folder->Release();
      return false;
    }
    LPITEMIDLIST child = nullptr;
    bool taken = false, stop = false;
    while (!taken && !stop && list->Next(1, &child, nullptr) == S_OK) {
      STRRET name{};
      Str parsing;
      if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_FORPARSING, &name)))
        parsing = StrRetText(name, child);
      // In the computer folder a name that does not match is just skipped, because drives share no
      // prefix. Further down, the children should begin with the folder's own name.
      if (level > 0 && !StartsWithPath(parsing.View(), matched.View())) {
        stop = true; // this folder's children lie elsewhere: no way on
      } else if (IsPathPrefix(parsing.View(), want)) {
        taken = true;
        ++level;
        matched = parsing;
        // Leaves before the CoTaskMemFree below: the accepted child is still needed, either as the
        // result or to bind to the next folder.
        break;
      }
      CoTaskMemFree(child);
      child = nullptr;
    }
    list->Release();
    if (!taken) {
      folder->Release();
      return false;
    }
    // matched is already known to be a prefix of want, so equal trimmed sizes mean the same path.
    // For "C:\Temp\", the item "C:\" gives 2 against 7 and the walk goes on; "C:\Temp" gives 7 and
    // ends it.
    if (TrimSep(matched.View()).size() == TrimSep(want).size()) {
      // Both references pass to the caller, who must release Parent and free Item with
      // CoTaskMemFree.
      Parent = folder;
      Item = child;
      return true;
    }
    IShellFolder* sub = nullptr;
    const HRESULT b =
        folder->BindToObject(child, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&sub));
    // The subfolder holds its own reference, so the child id and the old folder can go whether or
    // not the binding worked. One folder is held at a time.
    CoTaskMemFree(child);
    folder->Release();
    if (FAILED(b) || !sub) return false;
    folder = sub;
  }
}

// While the menu is open, the messages that draw the shell's owner-drawn
// items go to the menu's interface.
LRESULT CALLBACK MenuWndProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
  // WM_DRAWITEM and WM_MEASUREITEM carry 0 in W when a menu sent them; a control's identifier
  // there means the message belongs to the window's own procedure.
  if (MenuInterface &&
      (Msg == WM_INITMENUPOPUP || ((Msg == WM_DRAWITEM || Msg == WM_MEASUREITEM) && W == 0))) {
    return static_cast<LRESULT>(MenuInterface->HandleMenuMsg(Msg, W, L));
  }
  // The saved value may be a handle and not a plain function address, so it must go through
  // CallWindowProcA.
  return CallWindowProcA(MenuOldWndProc, Window, Msg, W, L);
}

} // namespace

void DoneShellUt() {
  ReleaseNull(MenuInterface);
}

// On a thread that already uses the multithreaded model CoInitialize fails with
// RPC_E_CHANGED_MODE; the result is then false and no CoUninitialize is owed.
bool InitCom() {
  const HRESULT hr = CoInitialize(nullptr);
  return hr == S_OK || hr == S_FALSE;
}

// The text fields are given room for MAX_PATH characters, filled by the shell through raw
// pointers, and finally cut to their real length, or to nothing when loading failed.
bool ReadShortcut(const Str& Path, TLinkInfo& Info) {
  SetStrZeroed(MAX_PATH, Info.Target);
  SetStrZeroed(MAX_PATH, Info.WorkingFolder);
  SetStrZeroed(MAX_PATH, Info.Arguments);
  SetStrZeroed(MAX_PATH, Info.Description);
  SetStrZeroed(MAX_PATH, Info.IconLocation);
  Info.IconIndex = 0;
  Info.ShowCommand = 0;
  Info.HotKey = 0;
  bool loaded = false;
  {
    // The inner block ends this scope after the two ReleaseNull calls; at function level COM would
    // stay up until the return.
    TComScope com;
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    if (com.Ok() &&
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      const std::wstring w = Wide(Path, MAX_PATH);
      loaded = SUCCEEDED(file->Load(w.c_str(), STGM_READ));
    }
    if (loaded) {
      WIN32_FIND_DATAA fd{};
      link->GetPath(Info.Target.Unique(), MAX_PATH, &fd, SLGP_UNCPRIORITY);
      link->GetWorkingDirectory(Info.WorkingFolder.Unique(), MAX_PATH);
      link->GetArguments(Info.Arguments.Unique(), MAX_PATH);
      link->GetDescription(Info.Description.Unique(), MAX_PATH);
      // Locals, because GetHotkey writes a 16-bit WORD while the field is an int32_t.
      int icon = 0, show = 0;
      WORD hotKey = 0;
      link->GetIconLocation(Info.IconLocation.Unique(), MAX_PATH, &icon);
      link->GetShowCmd(&show);
      link->GetHotkey(&hotKey);
      Info.IconIndex = icon;
      Info.ShowCommand = show;
      Info.HotKey = hotKey;
    }
    // The objects go before COM does.
    ReleaseNull(file);
    ReleaseNull(link);
  }
  for (Str* s : {&Info.Target, &Info.WorkingFolder, &Info.Arguments, &Info.Description,
                 &Info.IconLocation}) {
    if (!loaded) SetStrLength(*s, 0);
    CutAtZero(*s);
  }
  return loaded;
}

bool BrowseForFolder(HWND Owner, Str& Folder, const Str& Title, int32_t RootFolderId,
                     uint32_t Flags) {
  Folder = Str();
  IMalloc* alloc = nullptr;
  if (FAILED(SHGetMalloc(&alloc)) || !alloc) return false;
  LPITEMIDLIST root = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(Owner, RootFolderId, &root))) {
    alloc->Release();
    return false;
  }
  // The dialog writes the chosen item's display name here and requires MAX_PATH characters of
  // room; the name itself is not used.
  char* display = static_cast<char*>(alloc->Alloc(MAX_PATH));
  bool ok = false;
  if (display) {
    display[0] = 0;
    BROWSEINFOA bi{};
    bi.hwndOwner = Owner;
    bi.pidlRoot = root;
    bi.pszDisplayName = display;
    bi.lpszTitle = Title.c_str();
    bi.ulFlags = Flags;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
    // Null when the user cancels. A chosen item without a file-system path leaves Folder empty,
    // and that also counts as false.
    if (chosen) {
      PathFromItemIdList(chosen, Folder);
      ok = !Folder.Empty();
      alloc->Free(chosen);
    }
    alloc->Free(display);
  }
  alloc->Free(root);
  // The allocator goes last, since it frees the other blocks.
  alloc->Release();
  return ok;
}

void GetSpecialFolder(HWND Owner, int32_t FolderId, Str& Path) {
  Path = Str();
  LPITEMIDLIST item = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(Owner, FolderId, &item)) || !item) return;
  PathFromItemIdList(item, Path);
  CoTaskMemFree(item);
}

void GetDefaultBrowser(Str& Program) {
  Program = Str();
  Str temp;
  GetTempFolder(temp);
  if (temp.Empty()) return;
  // The lookup works on a real file, so an empty one is made for it; an existing file of this name
  // is overwritten.
  const Str file = temp + "__.htm";
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  // Opened without sharing, so it is closed before the lookup to let others open it.
  CloseHandle(h);
  FindExecutableFor(file, Str(), Program);
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL); // also when it became read-only
  DeleteFileA(file.c_str());
}

void ShowShellContextMenu(const Str& Path, HWND Window, HMENU Menu) {
  if (Path.Empty() || GetFileAttributesA(Path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  POINT cursor{};
  // Read before the shell lookup, so that mouse movement during it does not shift the menu.
  GetCursorPos(&cursor);
  // COM stays initialised until every object of the menu is released.
  TComScope com;
  if (!com.Ok()) return;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return;
  IShellFolder* parent = nullptr;
  LPITEMIDLIST item = nullptr;
  const bool found = FindShellItem(desktop, Path, parent, item);
  desktop->Release();
  if (!found) return;

  IContextMenu* menu = nullptr;
  LPCITEMIDLIST items[1] = {item};
  parent->GetUIObjectOf(Window, 1, items, IID_IContextMenu, nullptr,
                        reinterpret_cast<void**>(&menu));
  // The menu object no longer needs the id or the folder. Both are freed before the null test so
  // that the early return leaks nothing.
  CoTaskMemFree(item);
  parent->Release();
  if (!menu) return;
  ReleaseNull(MenuInterface);
  menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&MenuInterface));

  HMENU popup = Menu ? Menu : CreatePopupMenu();
  if (popup) {
    // Without IContextMenu2 there is nothing to forward drawing messages to, so the window keeps
    // its procedure.
    if (Window && MenuInterface)
      MenuOldWndProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MenuWndProc)));
    // Command ids start at 1 because TrackPopupMenuEx returns 0 when nothing was chosen.
    if (SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE))) {
      const int cmd = TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_VERTICAL | TPM_RIGHTBUTTON,
                                       cursor.x, cursor.y, Window, nullptr);
      if (cmd > 0) {
        CMINVOKECOMMANDINFO ici{};
        ici.cbSize = sizeof ici;
        ici.hwnd = Window;
        // The verb is the offset from the first id, not the id itself: a returned 5 stands for
        // verb 4.
        ici.lpVerb = MAKEINTRESOURCEA(cmd - 1);
        ici.nShow = SW_SHOWNORMAL;
        menu->InvokeCommand(&ici);
      }
    }
    // Non-null only when the window's procedure was replaced above, so it doubles as the flag for
    // restoring it. The null afterwards keeps a later call without replacement from restoring a
    // stale procedure.
    if (MenuOldWndProc) {
      SetWindowLongPtrA(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MenuOldWndProc));
      MenuOldWndProc = nullptr;
    }
    if (!Menu) DestroyMenu(popup);
  }
  ReleaseNull(MenuInterface);
  menu->Release();
}

void CreateGuidText(GUID* Guid, Str& Text) {
  GUID local{};
  // With a null Guid the work goes to a local, so the code below needs no further test.
  GUID& g = Guid ? *Guid : local;
  g = GUID{};
  Text = Str();
  if (FAILED(CoCreateGuid(&g))) return;
  LPOLESTR w = nullptr;
  if (FAILED(StringFromCLSID(g, &w)) || !w) return;
  // The text has 38 characters: 32 hex digits, 4 hyphens and 2 braces. It is copied before the COM
  // block is freed.
  Text = Narrow(w);
  CoTaskMemFree(w);
}
