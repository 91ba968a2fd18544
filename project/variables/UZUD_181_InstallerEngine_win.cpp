// The engine's services on Windows: the foundation library's file, path,
// environment, registry, time, locale, resource and font routines, and the
// special-folder query bound late to the shell.
#include <windows.h>

#include "fonts/FontUt.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/DumpUt.h"
#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/SysUt.h"
#include "sys/TimeUt.h"

namespace {

// The high half is widened to 64 bits before the shift, since shifting a 32-bit DWORD by 32 is
// undefined. High 1 and low 2 give 0x100000002.
uint64_t FromFileTime(const FILETIME& F) {
  return uint64_t(F.dwHighDateTime) << 32 | F.dwLowDateTime;
}

FILETIME ToFileTime(uint64_t T) {
  FILETIME f;
  f.dwLowDateTime = DWORD(T);
  f.dwHighDateTime = DWORD(T >> 32);
  return f;
}

// The binding of "SHGetFolderPathA": the first library that has it.
using TSHGetFolderPathA = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

// Module and Proc are set and cleared together. Module keeps the library loaded for as long as
// Proc may be called.
struct TShellFolderBinding {
  const char* Libraries[2] = {"shell32.dll", "SHFolder.dll"};
  const char* Entry = "SHGetFolderPathA";
  HMODULE Module = nullptr;
  TSHGetFolderPathA Proc = nullptr;
} g_ShellFolder;

// Path is emptied first, so a caller that gets false never sees an earlier folder.
bool QueryFolderPath(int32_t Csidl, uint32_t Flags, Str& Path) {
  ClearStr(Path);
  if (!g_ShellFolder.Proc) return false;
  // SHGetFolderPathA takes no buffer size and expects room for MAX_PATH (260) characters.
  char buf[1024] = {};
  if (FAILED(g_ShellFolder.Proc(nullptr, Csidl, nullptr, Flags, buf))) return false;
  buf[sizeof buf - 1] = 0;
  Path = Str(buf);
  return true;
}

} // namespace

// A repeated call skips the search, so just one library reference is held for
// FreeShellFolderResolver to give back.
void LoadShellFolderResolver() {
  if (!g_ShellFolder.Proc) {
    for (const char* lib : g_ShellFolder.Libraries) {
      HMODULE m = LoadLibraryA(lib);
      if (!m) continue;
      auto proc = reinterpret_cast<TSHGetFolderPathA>(
          reinterpret_cast<void*>(GetProcAddress(m, g_ShellFolder.Entry)));
      if (proc) {
        g_ShellFolder.Module = m;
        g_ShellFolder.Proc = proc;
        break;
      }
      // A library without the entry is released before the next one is tried.
      FreeLibrary(m);
    }
  }
  // This runs even when Proc was bound earlier, because the service table may have been replaced
  // since then.
  if (g_ShellFolder.Proc) EngineServices().FolderPath = QueryFolderPath;
}

void FreeShellFolderResolver() {
  // The service is withdrawn before the library goes, so the table never points to a query whose
  // library is unloaded.
  EngineServices().FolderPath = nullptr;
  if (g_ShellFolder.Module) FreeLibrary(g_ShellFolder.Module);
  g_ShellFolder.Module = nullptr;
  g_ShellFolder.Proc = nullptr;
}

// FolderPath is not filled in here. Assign this table first and call LoadShellFolderResolver
// afterwards, or the assignment wipes out the bound query.
TEngineServices PlatformEngineServices() {
  TEngineServices s;
  s.PathExists = [](const Str& Path, uint32_t Mask) { return PathExistsWithAttr(Path, Mask); };
  s.FileSize = [](const Str& Path, uint32_t& Size) {
    if (!PathExistsWithAttr(Path, 0x80A7)) return false;
    Size = GetFileSize32(Path);
    return true;
  };
  s.FileTime = [](const Str& Path, uint64_t& Time) {
    FILETIME f;
    if (!GetFileTimeByName(Path, f, 0)) return false;
    Time = FromFileTime(f);
    return true;
  };
  s.ReadFile = [](const Str& Path, Str& Content) {
    if (!PathExistsWithAttr(Path, 0x80A7)) return false;
    ReadFileToStr(Path, 5, Content);
    return true;
  };
  s.ShortPath = [](const Str& Path, Str& Result) { GetShortPathOf(Path, Result); };
  s.LongPath = [](const Str& Path, Str& Result) { GetTruePath(Path, Result); };
  s.GetEnvironment = [](const Str& Name, Str& Value) { GetEnvVariable(Name, Value); };
  s.ExpandEnvironment = [](const Str& Text, Str& Result) { ExpandEnvText(Text, Result); };
  s.RegRead = [](const Str& KeyPath, const Str& Name, const Str& TypeName, Str& Value) {
    return RegReadTyped(nullptr, KeyPath, Name, TypeName, Value, 0, 0);
  };
  // Attributes holds a count in byte 0 and the charsets after it. The loop copies every slot
  // whatever the count, so the array must be FontFilterMaxCharsets + 1 bytes long even for an
  // empty list.
  s.FontExists = [](uint32_t Flags, const Str& FaceName, int32_t Charset,
                    const uint8_t* Attributes) {
    TFontFilter f;
    f.Flags = Flags & ~ffCollect;
    f.FaceName = FaceName;
    f.CharsetCount = Attributes[0] > FontFilterMaxCharsets ? FontFilterMaxCharsets : Attributes[0];
    for (int i = 0; i < FontFilterMaxCharsets; ++i) f.Charsets[i] = Attributes[1 + i];
    // Charset counts only when the list is empty: count 0 with Charset 204 searches for {204},
    // while Charset 0 leaves CharsetCount at 0.
    if (f.CharsetCount == 0 && Charset != 0) {
      f.Charsets[0] = uint8_t(Charset);
      f.CharsetCount = 1;
    }
    return FindFonts(f) && f.MatchCount > 0;
  };
  s.LocaleText = [](int32_t Code, Str& Text) { GetLocaleText(LCTYPE(Code), Text); };
  s.DateText = [](uint64_t Time, bool LongForm, Str& Text) {
    FileTimeToDateText(ToFileTime(Time), LongForm, Text);
  };
  s.TimeText = [](uint64_t Time, Str& Text) { FileTimeToTimeText(ToFileTime(Time), Text); };
  s.Now = [] { return FromFileTime(GetLocalFileTime()); };
  s.TextToTime = [](const Str& Text, uint64_t& Time) {
    FILETIME f;
    if (!TextToFileTime(Text, f)) return false;
    Time = FromFileTime(f);
    return true;
  };
  s.ResourceText = [](const Str& File, const Str& TypeName, const Str& ResName, uint32_t TypeId,
                      int32_t Id, int32_t Lang, int32_t SubLang, Str& Text) {
    ReadPEResourceText(File, TypeName, ResName, TypeId, Id, Lang, SubLang, Text);
    // Text alone decides success, so a resource that is present but empty also gives false.
    return !Text.Empty();
  };
  s.IconBytes = [](const Str& File, int32_t Index, Str& Bytes) {
    ExtractIconBytes(File, Index, Bytes);
  };
  s.FileVersion = [](const Str& Path, uint32_t& Ms, uint32_t& Ls) {
    TFileVersionRec rec{};
    if (!ReadFileVersionRec(Path, rec)) return false;
    // 0xFEEF04BD is the signature of VS_FIXEDFILEINFO; without it Ms and Ls stay untouched. Each
    // packs two 16-bit numbers: Ms 0x00050001 is version 5.1.
    bool ok = (rec.Flags & 2) && rec.Fixed.dwSignature == 0xFEEF04BD;
    if (ok) {
      Ms = rec.Fixed.dwFileVersionMS;
      Ls = rec.Fixed.dwFileVersionLS;
    }
    // The record is freed whether or not the signature matched, so don't return between the read
    // and this call.
    FreeFileVersionRec(rec);
    return ok;
  };
  return s;
}
