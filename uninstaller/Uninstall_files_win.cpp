// File calls on canonical paths of any length. A log may name files deeper
// than MAX_PATH, which the ANSI calls cannot reach: these calls take the
// "\\?\" form of the path in UTF-16, which no further normalisation
// changes, so the call acts on exactly the path the gates judged. A call
// that cannot tell whether a file is there answers "there": a file is never
// counted as removed on a guess.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "uninstaller/Uninstall.h"

using sv = std::string_view;

namespace {

constexpr size_t MaxWidePath = 32767;

// Nothing of that name is there. A canonical name the file system refuses
// (or one below a file, as some systems answer) names nothing either.
bool NotFound(DWORD Error) {
  return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND ||
         Error == ERROR_DIRECTORY || Error == ERROR_INVALID_NAME;
}

// The attributes, or INVALID_FILE_ATTRIBUTES with Error set.
DWORD Attributes(const std::wstring& Wide, DWORD& Error) {
  DWORD a = GetFileAttributesW(Wide.c_str());
  Error = a == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
  return a;
}

} // namespace

bool WideLongPath(const Str& Clean, std::wstring& Wide) {
  Wide.clear();
  sv p = Clean.View();
  if (p.size() < 3 || p[1] != ':' || p[2] != '\\') return false;
  int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, p.data(), static_cast<int>(p.size()),
                              nullptr, 0);
  if (n <= 0 || static_cast<size_t>(n) + 4 > MaxWidePath) return false;
  Wide.assign(4 + static_cast<size_t>(n), L'\0');
  Wide[0] = Wide[1] = Wide[3] = L'\\';
  Wide[2] = L'?';
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, p.data(), static_cast<int>(p.size()), &Wide[4],
                      n);
  return true;
}

namespace {

// Only a name of at most eight characters, a dot and three may be a short
// name; any other name is a long name itself.
bool MayBeShortName(const std::wstring& Name) {
  size_t dot = Name.find(L'.');
  size_t base = dot == std::wstring::npos ? Name.size() : dot;
  size_t ext = dot == std::wstring::npos ? 0 : Name.size() - dot - 1;
  if (base == 0 || base > 8 || ext > 3 || (dot != std::wstring::npos && ext == 0)) return false;
  if (dot != std::wstring::npos && Name.find(L'.', dot + 1) != std::wstring::npos) return false;
  return Name.find_first_of(L" +,;=[]") == std::wstring::npos;
}

// Folders expanded before, by the spelling they were asked in: the items of
// a log share their folders. Only deletions happen meanwhile, and a cached
// name is what the gate judges and the file call uses alike.
std::unordered_map<std::wstring, std::wstring>& KnownLongNames() {
  static std::unordered_map<std::wstring, std::wstring> known;
  if (known.size() > 65536) known.clear();
  return known;
}

} // namespace

bool ExpandLongPathNames(const Str& Clean, Str& Long) {
  Long = Str();
  std::wstring wide;
  if (!WideLongPath(Clean, wide)) return false;
  // Element by element (GetLongPathNameW does not take the "\\?\" form
  // everywhere): each that may be a short name is looked up, until one is
  // found missing; the rest names nothing yet.
  auto& known = KnownLongNames();
  const size_t root = 7; // "\\?\C:\"
  std::wstring out = wide.substr(0, root);
  bool exists = true;
  for (size_t from = root; from < wide.size();) {
    size_t sep = wide.find(L'\\', from);
    if (sep == std::wstring::npos) sep = wide.size();
    const std::wstring name = wide.substr(from, sep - from);
    if (out.back() != L'\\') out += L'\\';
    auto hit = exists ? known.find(wide.substr(0, sep)) : known.end();
    if (hit != known.end()) {
      out = hit->second;
    } else if (!exists || !MayBeShortName(name)) {
      out += name;
    } else {
      WIN32_FIND_DATAW found;
      HANDLE h = FindFirstFileW((out + name).c_str(), &found);
      if (h != INVALID_HANDLE_VALUE) {
        FindClose(h);
        out += found.cFileName;
        known[wide.substr(0, sep)] = out;
      } else {
        DWORD e = GetLastError();
        if (!NotFound(e)) return false;
        exists = false;
        out += name;
      }
    }
    from = sep + 1;
  }
  const wchar_t* w = out.c_str() + 4;
  int wn = static_cast<int>(out.size() - 4);
  BOOL lossy = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w, wn, nullptr, 0, nullptr, &lossy);
  if (n <= 0 || lossy) return false; // a name the code page cannot spell
  std::string text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w, wn, &text[0], n, nullptr, &lossy);
  if (lossy) return false;
  Long = Str(sv(text));
  return true;
}

namespace {

// The whole name a handle of Wide reaches, its volume included
// ("\Device\HarddiskVolume2\dir\name"; Wine: "\??\D:\dir\name"); empty when it
// cannot be opened or told. (Not the handle's FileNameInfo, which leaves
// out the volume, so that a link to the same path on another drive passes
// for the file itself; nor GetFinalPathNameByHandle, which Wine caps at
// MAX_PATH.)
std::wstring ObjectPath(const std::wstring& Wide) {
  using TQueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<TQueryObject>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
  if (!query) return std::wstring();
  HANDLE h = CreateFileW(Wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::wstring();
  // OBJECT_NAME_INFORMATION: a UNICODE_STRING and the text it points to.
  struct TObjectName {
    USHORT Length;
    USHORT MaximumLength;
    PWSTR Buffer;
  };
  std::vector<char> buf(sizeof(TObjectName) + (MaxWidePath + 64) * sizeof(WCHAR));
  ULONG got = 0;
  const LONG status = query(h, 1 /* ObjectNameInformation */, buf.data(),
                            static_cast<ULONG>(buf.size()), &got);
  CloseHandle(h);
  const auto* name = reinterpret_cast<const TObjectName*>(buf.data());
  if (status != 0 || !name->Buffer || name->Length == 0) return std::wstring();
  return std::wstring(name->Buffer, name->Length / sizeof(WCHAR));
}

// The file Wide names is reached as named: a handle of it lands at that
// name in the folder a handle of its parent lands in, on the same volume.
// A file that is a link lands elsewhere where the system follows it (Wine
// shows the file system's own links to files as plain files).
bool ReachedAsNamed(const std::wstring& Wide) {
  // "\\?\C:\name": the parent of a file in a drive's root is "\\?\C:\".
  size_t sep = Wide.rfind(L'\\');
  if (sep == std::wstring::npos || sep < 6) return false;
  std::wstring item = ObjectPath(Wide), folder = ObjectPath(Wide.substr(0, sep == 6 ? 7 : sep));
  if (item.empty() || folder.empty()) return false;
  if (folder.back() != L'\\') folder += L'\\';
  folder += Wide.substr(sep + 1);
  return CompareStringOrdinal(item.c_str(), static_cast<int>(item.size()), folder.c_str(),
                              static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

// Attributes said nothing is there: true when the folder still lists an
// entry of that name. Wine hides a link whose target is missing from its
// attributes and lists: asked for that one name, it answers "no more
// files" where a name that is not there is "not found".
bool HiddenEntry(const std::wstring& Wide) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(Wide.c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    FindClose(h);
    return true;
  }
  return !NotFound(GetLastError());
}

} // namespace

bool IsReparsePointLong(const Str& Clean) {
  std::wstring wide;
  if (!WideLongPath(Clean, wide)) return true;
  DWORD error;
  DWORD a = Attributes(wide, error);
  // Unknown, or listed but not to be examined: taken as a link.
  if (a == INVALID_FILE_ATTRIBUTES) return !NotFound(error) || HiddenEntry(wide);
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  return !(a & FILE_ATTRIBUTE_DIRECTORY) && !ReachedAsNamed(wide);
}

bool PathStillThere(const Str& Clean) {
  std::wstring wide;
  if (!WideLongPath(Clean, wide)) return true;
  DWORD error;
  return Attributes(wide, error) != INVALID_FILE_ATTRIBUTES || !NotFound(error) ||
         HiddenEntry(wide);
}

bool FolderStillThere(const Str& Clean) {
  std::wstring wide;
  if (!WideLongPath(Clean, wide)) return true;
  DWORD error;
  DWORD a = Attributes(wide, error);
  return a == INVALID_FILE_ATTRIBUTES ? !NotFound(error) : (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFileLong(const Str& Clean) {
  std::wstring wide;
  if (!WideLongPath(Clean, wide)) return false;
  DWORD error;
  DWORD a = Attributes(wide, error);
  // A link is never deleted here: the gate refuses it, and between the gate
  // and this call it may have been made.
  if (a == INVALID_FILE_ATTRIBUTES ||
      (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return false;
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileW(wide.c_str())) return true;
  error = GetLastError();
  SetFileAttributesW(wide.c_str(), a);
  SetLastError(error);
  return false;
}

bool RemoveFolderLong(const Str& Clean) {
  std::wstring wide;
  if (!WideLongPath(Clean, wide)) return false;
  DWORD error;
  DWORD a = Attributes(wide, error);
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  return RemoveDirectoryW(wide.c_str()) != 0;
}

bool ScheduleDeleteLong(const Str& Clean) {
  std::wstring wide;
  return WideLongPath(Clean, wide) &&
         MoveFileExW(wide.c_str(), nullptr,
                     MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING);
}

void ReadCaseFold(TCaseFold& Fold) {
  Fold = AsciiCaseFold();
  CPINFO info;
  // Bytes of a double-byte code page are not letters on their own.
  if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return;
  for (int i = 128; i < 256; ++i) {
    char c = static_cast<char>(i);
    CharLowerBuffA(&c, 1);
    Fold[i] = static_cast<uint8_t>(c);
  }
}
