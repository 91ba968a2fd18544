// The faces of a font file: what the system enumerates once the file is
// added as a font of this process.
#include <algorithm>
#include <cstring>
#include <exception>

#include "fonts/FontUt.h"
#include "fonts/FontUtEx.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"

namespace {

// Every byte behind the first zero of a name field is zeroed, so that equal
// fonts compare equal byte for byte.
void CleanName(BYTE* Field, size_t Size) {
  void* z = std::memchr(Field, 0, Size);
  if (z) {
    size_t at = static_cast<BYTE*>(z) - Field;
    std::memset(Field + at, 0, Size - at);
  } else {
    Field[Size - 1] = 0;
  }
}

TFontFileFace MakeFace(const ENUMLOGFONTEXA* Elf, const NEWTEXTMETRICEXA* Metric, DWORD Type) {
  TFontFileFace f;
  std::memset(&f.LogFont, 0, sizeof f.LogFont);
  std::memset(&f.Metric, 0, sizeof f.Metric);
  f.Type = Type;
  f.LogFont = *Elf;
  CleanName(reinterpret_cast<BYTE*>(f.LogFont.elfLogFont.lfFaceName), LF_FACESIZE);
  CleanName(f.LogFont.elfFullName, LF_FULLFACESIZE);
  CleanName(f.LogFont.elfStyle, LF_FACESIZE);
  CleanName(f.LogFont.elfScript, LF_FACESIZE);
  // Only TrueType fonts come with the whole NEWTEXTMETRICEX; the others
  // bring a TEXTMETRIC.
  size_t n = (Type & TRUETYPE_FONTTYPE) ? sizeof(NEWTEXTMETRICEXA) : sizeof(TEXTMETRICA);
  std::memcpy(&f.Metric, Metric, n);
  return f;
}

// An exception must not unwind through the system's enumeration: it is
// kept and raised again behind it.
struct CollectContext {
  std::vector<TFontFileFace>& Faces;
  std::exception_ptr Error;
};

int CALLBACK CollectFace(const LOGFONTA* Lf, const TEXTMETRICA* Tm, DWORD Type, LPARAM User) {
  auto& ctx = *reinterpret_cast<CollectContext*>(User);
  try {
    ctx.Faces.push_back(MakeFace(reinterpret_cast<const ENUMLOGFONTEXA*>(Lf),
                                 reinterpret_cast<const NEWTEXTMETRICEXA*>(Tm), Type));
    return 1;
  } catch (...) {
    ctx.Error = std::current_exception();
    return 0;
  }
}

void EnumFaces(HDC DC, const Str& Face, std::vector<TFontFileFace>& Faces) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  std::memcpy(lf.lfFaceName, Face.c_str(), std::min<size_t>(Face.Length(), LF_FACESIZE - 1));
  CollectContext ctx{Faces, nullptr};
  EnumFontFamiliesExA(DC, &lf, CollectFace, reinterpret_cast<LPARAM>(&ctx), 0);
  if (ctx.Error) std::rethrow_exception(ctx.Error);
}

void ReadOutline(HDC DC, TFontFileFace& Face) {
  Face.OutlineTextMetric = Str();
  LOGFONTA lf = Face.LogFont.elfLogFont;
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) return;
  HGDIOBJ old = SelectObject(DC, font);
  UINT size = GetOutlineTextMetricsA(DC, 0, nullptr);
  if (size >= sizeof(OUTLINETEXTMETRICA) && size < 0x100000) {
    Str buf;
    SetStrZeroed(static_cast<int32_t>(size), buf);
    if (GetOutlineTextMetricsA(DC, size, reinterpret_cast<OUTLINETEXTMETRICA*>(buf.Unique())))
      Face.OutlineTextMetric = buf;
  }
  SelectObject(DC, old);
  DeleteObject(font);
}

// The full names that a TrueType/OpenType file gives its fonts.
std::vector<Str> FileFullNames(const Str& FontFile) {
  std::vector<Str> names;
  TMappedFileInfo map;
  if (!MapFileForRead(FontFile, map)) return names;
  TMappedFileScope scope(map);
  int32_t n = SfntFontCount(map.View, map.FileSize);
  for (int32_t i = 0; i < n; ++i) {
    Str name;
    if (ReadSfntName(map.View, map.FileSize, i, 4, name)) {
      // The enumeration keeps LF_FULLFACESIZE - 1 characters of it.
      if (name.Length() >= LF_FULLFACESIZE) name = Str(name.Ptr(), LF_FULLFACESIZE - 1);
      names.push_back(name);
    }
  }
  return names;
}

// When the system has the file's faces already, adding it brings nothing
// new: then the faces are the installed ones that the file itself names
// (TrueType: by full name; other files: the non-TrueType faces of its face
// name).
void InstalledFaces(const Str& FontFile, const std::vector<TFontFileFace>& Before,
                    std::vector<TFontFileFace>& Faces) {
  std::vector<Str> names = FileFullNames(FontFile);
  for (const TFontFileFace& f : Before) {
    bool mine;
    if (names.empty()) {
      mine = !(f.Type & TRUETYPE_FONTTYPE);
    } else {
      Str full(reinterpret_cast<const char*>(f.LogFont.elfFullName));
      mine = std::any_of(names.begin(), names.end(), [&](const Str& n) { return n == full; });
    }
    if (mine) Faces.push_back(f);
  }
}

struct ScreenDC {
  HDC DC = GetDC(nullptr);
  ~ScreenDC() {
    if (DC) ReleaseDC(nullptr, DC);
  }
};

// Removes the private font again whichever way the scope ends.
struct PrivateFont {
  Str File;
  bool Added = false;
  explicit PrivateFont(const Str& F) : File(F) {
    Added = AddFontResourceExA(File.c_str(), FR_PRIVATE, nullptr) > 0;
  }
  ~PrivateFont() {
    if (Added) RemoveFontResourceExA(File.c_str(), FR_PRIVATE, nullptr);
  }
};

} // namespace

bool ReadFontFileFaces(const Str& FontFile, TFontFileInfo& Info) {
  FreeFontFileInfo(Info);
  ReadFontNames(FontFile, Info.FaceName, Info.Description);
  if (Info.FaceName.Empty()) return false;
  ScreenDC screen;
  if (!screen.DC) return false;
  std::vector<TFontFileFace> before, after;
  EnumFaces(screen.DC, Info.FaceName, before);
  bool added;
  {
    PrivateFont font(FontFile);
    added = font.Added;
    if (added) {
      std::vector<TFontFileFace> now, unmatched = before;
      EnumFaces(screen.DC, Info.FaceName, now);
      for (TFontFileFace& f : now) {
        auto same = std::find_if(unmatched.begin(), unmatched.end(), [&](const TFontFileFace& b) {
          return SameLogFont(b.LogFont.elfLogFont, f.LogFont.elfLogFont);
        });
        if (same != unmatched.end()) {
          unmatched.erase(same);
          continue;
        }
        after.push_back(f);
      }
      if (after.empty()) InstalledFaces(FontFile, before, after);
      for (TFontFileFace& f : after) ReadOutline(screen.DC, f);
    }
  }
  Info.Faces = std::move(after);
  return added;
}

void FreeFontFileInfo(TFontFileInfo& Info) {
  Info.FaceName = Str();
  Info.Description = Str();
  Info.Faces.clear();
  Info.Faces.shrink_to_fit();
}

int32_t FontFileFaceCount(const TFontFileInfo& Info) {
  return static_cast<int32_t>(Info.Faces.size());
}

const ENUMLOGFONTEXA* FontFileFaceLogFont(const TFontFileInfo& Info, int32_t Index) {
  if (Index < 0 || Index >= FontFileFaceCount(Info)) return nullptr;
  return &Info.Faces[Index].LogFont;
}

const OUTLINETEXTMETRICA* FontFileFaceOutline(const TFontFileInfo& Info, int32_t Index) {
  if (Index < 0 || Index >= FontFileFaceCount(Info)) return nullptr;
  const Str& o = Info.Faces[Index].OutlineTextMetric;
  if (o.Length() < int32_t(sizeof(OUTLINETEXTMETRICA))) return nullptr;
  return reinterpret_cast<const OUTLINETEXTMETRICA*>(o.Ptr());
}

void FontFileFaceText(const TFontFileInfo& Info, int32_t Which, int32_t Index, Str& Text) {
  Text = Str();
  const OUTLINETEXTMETRICA* m = FontFileFaceOutline(Info, Index);
  if (!m) return;
  PSTR offsets[] = {m->otmpFamilyName, m->otmpFaceName, m->otmpStyleName, m->otmpFullName};
  if (Which < 0 || Which > 3) return;
  // The name fields hold offsets from the start of the record.
  uintptr_t at = reinterpret_cast<uintptr_t>(offsets[Which]);
  uintptr_t size = static_cast<uintptr_t>(Info.Faces[Index].OutlineTextMetric.Length());
  if (at < sizeof(OUTLINETEXTMETRICA) || at >= size) return;
  const char* p = reinterpret_cast<const char*>(m) + at;
  Text = Str(p, static_cast<int32_t>(strnlen(p, size - at)));
}

void FontFileFaceFullName(const TFontFileInfo& Info, int32_t Index, Str& Text) {
  FontFileFaceText(Info, 3, Index, Text);
}
