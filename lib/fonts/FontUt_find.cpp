// The filtered search over the installed fonts, and the names of font files.
#include <cstring>
#include <exception>

#include "fonts/FontUt.h"
#include "sys/FilesUt.h"
#include "sys/SysUt.h"
#include "text/Strut.h"

namespace {

// Each group of flags without a bit set accepts everything.
uint32_t CompleteFilterFlags(uint32_t F) {
  if (!(F & 7)) F |= 7;
  if (!(F & (ffNormalWeight | ffBoldWeight))) F |= ffNormalWeight | ffBoldWeight;
  if (!(F & (ffItalic | ffUpright))) F |= ffItalic | ffUpright;
  if (!(F & (ffUnderlined | ffNotUnderlined))) F |= ffUnderlined | ffNotUnderlined;
  if (!(F & (ffStruckOut | ffNotStruckOut))) F |= ffStruckOut | ffNotStruckOut;
  return F;
}

bool FaceMatches(const TFontFilter& F, const char* Face) {
  if (F.FaceName.Empty()) return true;
  Str face(Face);
  if (F.Flags & ffFaceIsMask) return MatchesMask(face, 0, -1, F.FaceName, 0x2) > 0;
  return SameStr(face, F.FaceName);
}

// The character-set test; with ffEachCharsetOnce it marks the first unmarked
// listed entry of the font's set.
bool CharsetMatches(TFontFilter& F, uint8_t Charset) {
  int32_t n = F.CharsetCount < FontFilterMaxCharsets ? F.CharsetCount : FontFilterMaxCharsets;
  if (n == 0) return true;
  for (int32_t i = 0; i < n; ++i) {
    if (F.Charsets[i] != Charset) continue;
    if (!(F.Flags & ffEachCharsetOnce)) return true;
    if (F.CharsetUsed[i]) continue;
    F.CharsetUsed[i] = 1;
    return true;
  }
  return false;
}

bool AllCharsetsUsed(const TFontFilter& F) {
  int32_t n = F.CharsetCount < FontFilterMaxCharsets ? F.CharsetCount : FontFilterMaxCharsets;
  for (int32_t i = 0; i < n; ++i)
    if (!F.CharsetUsed[i]) return false;
  return true;
}

void AppendResult(TMemBufInfo& Buf, const ENUMLOGFONTEXA& Font) {
  if (Buf.ItemSize <= 0) InitItemBuf(Buf, 16, sizeof(ENUMLOGFONTEXA), 0);
  // Whatever item size the caller chose, never read past the record.
  int32_t index = InsertBufItemsZeroed(Buf, -1, 1);
  int32_t n = Buf.ItemSize < int32_t(sizeof Font) ? Buf.ItemSize : int32_t(sizeof Font);
  WriteBufItemBytes(Buf, index, 0, &Font, n);
}

// What the enumeration callbacks share. An exception must not unwind
// through the system's enumeration: it is kept and raised again behind it.
struct FindContext {
  TFontFilter& Filter;
  std::exception_ptr Error;
};

int Match(TFontFilter& f, const LOGFONTA* Lf, DWORD Type) {
  if (!(Type & f.Flags & 7)) return 1;
  uint32_t want = f.Flags;
  bool bold = Lf->lfWeight >= FW_BOLD;
  if (!(want & (bold ? ffBoldWeight : ffNormalWeight))) return 1;
  if (!(want & (Lf->lfItalic ? ffItalic : ffUpright))) return 1;
  if (!(want & (Lf->lfUnderline ? ffUnderlined : ffNotUnderlined))) return 1;
  if (!(want & (Lf->lfStrikeOut ? ffStruckOut : ffNotStruckOut))) return 1;
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, Lf->lfFaceName, LF_FACESIZE);
  if (!FaceMatches(f, face)) return 1;
  if (!CharsetMatches(f, Lf->lfCharSet)) return 1;
  if (f.Flags & ffCollect) AppendResult(f.Result, *reinterpret_cast<const ENUMLOGFONTEXA*>(Lf));
  if (f.Flags & ffEachCharsetOnce) {
    if (!AllCharsetsUsed(f)) return 1;
    ++f.MatchCount;
    f.Continue = false;
    return 0;
  }
  ++f.MatchCount;
  if (f.Flags & ffCollect) return 1;
  f.Continue = false;
  return 0;
}

int CALLBACK FontProc(const LOGFONTA* Lf, const TEXTMETRICA*, DWORD Type, LPARAM User) {
  auto& ctx = *reinterpret_cast<FindContext*>(User);
  try {
    return Match(ctx.Filter, Lf, Type);
  } catch (...) {
    ctx.Error = std::current_exception();
    ctx.Filter.Continue = false;
    return 0;
  }
}

int CALLBACK FamilyProc(const LOGFONTA* Lf, const TEXTMETRICA*, DWORD, LPARAM User) {
  auto& f = reinterpret_cast<FindContext*>(User)->Filter;
  LOGFONTA lf{};
  std::memcpy(lf.lfFaceName, Lf->lfFaceName, LF_FACESIZE);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  EnumFontFamiliesExA(f.DC, &lf, FontProc, User, 0);
  return f.Continue ? 1 : 0;
}

struct ScreenDC {
  HDC DC = GetDC(nullptr);
  ~ScreenDC() {
    if (DC) ReleaseDC(nullptr, DC);
  }
};

// Removes a file when the scope ends, whichever way it ends.
struct TempFileGuard {
  Str Name;
  ~TempFileGuard() {
    if (!Name.Empty()) DeleteFileA(Name.c_str());
  }
};

bool ReadFileNames(const Str& FileName, Str& FaceName, Str& Description) {
  TMappedFileInfo map;
  if (!MapFileForRead(FileName, map)) return false;
  const void* data = map.View;
  uint32_t size = map.FileSize;
  bool ok = false;
  switch (FontDataKind(data, size)) {
  case FontDataResource: ok = ReadFontDirNames(data, size, FaceName, Description); break;
  case FontDataSfnt:
    // What the system's scalable-font resource file names: the family, as
    // face name and description.
    ok = ReadSfntName(data, size, 0, 1, FaceName);
    if (ok) Description = FaceName;
    break;
  }
  UnmapFile(map);
  return ok;
}

} // namespace

bool FindFonts(TFontFilter& Filter) {
  Filter.Flags = CompleteFilterFlags(Filter.Flags);
  Filter.MatchCount = 0;
  Filter.Continue = true;
  std::memset(Filter.CharsetUsed, 0, sizeof Filter.CharsetUsed);
  ScreenDC screen;
  Filter.DC = screen.DC;
  if (!screen.DC) return false;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  FindContext ctx{Filter, nullptr};
  EnumFontFamiliesExA(screen.DC, &lf, FamilyProc, reinterpret_cast<LPARAM>(&ctx), 0);
  Filter.DC = nullptr;
  if (ctx.Error) std::rethrow_exception(ctx.Error);
  return Filter.MatchCount != 0;
}

void ReadFontNames(const Str& FontFile, Str& FaceName, Str& Description) {
  FaceName = Str();
  Description = Str();
  if (ReadFileNames(FontFile, FaceName, Description)) return;
  FaceName = Str();
  Description = Str();
  ReadFontNamesViaResourceFile(FontFile, FaceName, Description);
}

void ReadFontNamesViaResourceFile(const Str& FontFile, Str& FaceName, Str& Description) {
  FaceName = Str();
  Description = Str();
  // The reserved name stays in place while its ".fot" twin is written, so
  // that no other caller can be handed the same name meanwhile.
  TempFileGuard reserved, fot;
  CreateTempFileName(Str("~fn"), reserved.Name);
  if (reserved.Name.Empty()) return;
  Str fotName = reserved.Name + ".fot";
  if (GetFileAttributesA(fotName.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  fot.Name = fotName;
  if (!CreateScalableFontResourceA(0, fotName.c_str(), FontFile.c_str(), nullptr)) return;
  TMappedFileInfo map;
  if (!MapFileForRead(fotName, map)) return;
  ReadFontDirNames(map.View, map.FileSize, FaceName, Description);
  UnmapFile(map);
}
