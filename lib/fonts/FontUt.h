// Font objects, points and logical heights, the filtered search over the
// installed fonts, and the face name and description of a font file.
//
// The readers of font file bytes (NE/PE font resource files with a FONTDIR
// resource, TrueType and OpenType files and collections) are portable and
// check every offset and length against the bytes they are given; the rest
// is Windows code.
#pragma once

#include <cstdint>

#include "text/strings.h"

// ---- Font file bytes (portable) ----

constexpr int32_t FontDataUnknown = 0;
constexpr int32_t FontDataResource = 1; // NE or PE image (.fon, .fot)
constexpr int32_t FontDataSfnt = 2;     // TrueType, OpenType or a collection of them

int32_t FontDataKind(const void* Data, uint32_t Size);
// NE/PE font resource file: the face name of the first FONTDIR entry and,
// for NE images, the module description (the first non-resident name, with
// everything up to and including the first ":" removed, blanks and control
// characters trimmed). True when a face name was found.
bool ReadFontDirNames(const void* Data, uint32_t Size, Str& FaceName, Str& Description);
// Number of fonts in a TrueType/OpenType file (1) or collection; 0 when the
// bytes are no such file.
int32_t SfntFontCount(const void* Data, uint32_t Size);
// A name of the name table of font Index (1 family, 2 style, 4 full name):
// the Windows-platform English (US) entry when there is one, else another
// Windows-platform entry, else a Unicode-platform entry, else the Macintosh
// Roman one; converted to the ANSI code page. Empty when absent.
bool ReadSfntName(const void* Data, uint32_t Size, int32_t Index, uint16_t NameId, Str& Name);

#ifdef _WIN32
#include <windows.h>

#include <functional>
#include <memory>

#include "text/Memory.h"

// ---- Start-up values ----

extern HFONT FontUtSystemFont;        // the stock SYSTEM_FONT
extern int32_t FontUtDialogBaseUnits; // GetDialogBaseUnits
extern int32_t FontUtDpiX;            // LOGPIXELSX of the screen
extern int32_t FontUtDpiY;            // LOGPIXELSY of the screen

// Reads the start-up values once (until then 96 dots per inch and dialog
// base units of 8 by 16 are assumed).
void InitFontUt();

// Value x (high word of the dialog base units) / 16.
void ScaleToFont(int32_t& Value);

// ---- Helpers ----

// Default logical font: height -11, weight 400, character set 1, output
// precision 4, face "MS Sans Serif".
extern const LOGFONTA DefaultLogFont;

// Style bits.
constexpr uint32_t fsBold = 1;
constexpr uint32_t fsItalic = 2;
constexpr uint32_t fsUnderline = 4;
constexpr uint32_t fsStrikeOut = 8;

int32_t PointsToHeight(int32_t Points, int32_t Resolution);
int32_t HeightToPoints(int32_t Height, int32_t Resolution);
// CreateFontIndirect; when a font was made its LOGFONT is read back into
// LogFont.
HFONT CreateFontNormalized(LOGFONTA& LogFont);
uint32_t GetLogFontStyle(const LOGFONTA& LogFont);
void SetLogFontStyle(uint32_t Style, LOGFONTA& LogFont);
// The numeric part (28 bytes) equal and the face names equal (case-sensitive).
bool SameLogFont(const LOGFONTA& A, const LOGFONTA& B);
uint8_t GetDCCharset(HDC DC);
// Direction bits 1, 2, 4, 8 -> 0, 900, 1800, 2700 tenths of a degree (first
// bit set wins; none -> 0).
int32_t AngleOfTextDirection(uint32_t Direction);

// ---- Font object ----

// A font handle kept in step with a logical font and a size in points.
class TTxt_Font {
public:
  HFONT Handle = nullptr;
  int32_t Size = 0;       // points, derived from the logical height
  int32_t Resolution = 0; // dots per inch (FontUtDpiY at creation)
  uint8_t Charset = 1;    // the chosen character set
  LOGFONTA LogFont{};
  uint8_t UpdateLock = 0;         // set and cleared by the owner
  uint8_t ChangedWhileLocked = 0; // a change came while UpdateLock was set
  int32_t Color = 0;              // text colour of the window framework's labels
  std::function<void(TTxt_Font&)> OnChange;

  // Create: no handle, no logical font yet.
  TTxt_Font();
  explicit TTxt_Font(const LOGFONTA& LogFont); // CreateFromLogFont
  explicit TTxt_Font(HFONT Font);              // CreateFromHandle
  virtual ~TTxt_Font();
  TTxt_Font(const TTxt_Font&) = delete;
  TTxt_Font& operator=(const TTxt_Font&) = delete;

  static std::unique_ptr<TTxt_Font> Create();
  static std::unique_ptr<TTxt_Font> CreateDefault();
  // The handle's logical font; the default logical font when the handle
  // gives none. No change event fires while the object is made.
  static std::unique_ptr<TTxt_Font> CreateFromHandle(HFONT Font);
  static std::unique_ptr<TTxt_Font> CreateFromLogFont(const LOGFONTA& LogFont);

  void FreeHandle();
  void Recreate();
  void AssignLogFont(const LOGFONTA& Source);
  // Nothing happens for a handle that gives no logical font.
  void AssignHandle(HFONT Font);
  virtual void Changed();

  void GetName(Str& Name) const;
  // Only names shorter than 32 characters that differ from the face
  // (either letter case).
  void SetName(const Str& Name);
  void SetCharset(uint8_t Value);
  void SetSizeForce(int32_t Points);
  void SetSize(int32_t Points);
  uint32_t GetFontStyle() const;
  void SetStyle(uint32_t Style);
  void SetAngle(int32_t Angle);
  void SetTextDirection(uint32_t Direction);
  // Stores the colour and fires the change event; the handle stays.
  void SetColor(int32_t Value);
};

// ---- Font search ----

// Filter flags of FindFonts.
constexpr uint32_t ffRaster = 0x1;
constexpr uint32_t ffDevice = 0x2;
constexpr uint32_t ffTrueType = 0x4;
constexpr uint32_t ffNormalWeight = 0x400;
constexpr uint32_t ffBoldWeight = 0x800;
constexpr uint32_t ffItalic = 0x1000;
constexpr uint32_t ffUpright = 0x2000;
constexpr uint32_t ffUnderlined = 0x4000;
constexpr uint32_t ffNotUnderlined = 0x8000;
constexpr uint32_t ffStruckOut = 0x10000;
constexpr uint32_t ffNotStruckOut = 0x20000;
constexpr uint32_t ffEachCharsetOnce = 0x100000;
constexpr uint32_t ffFaceIsMask = 0x40000000;
constexpr uint32_t ffCollect = 0x80000000;

constexpr int32_t FontFilterMaxCharsets = 19;

struct TFontFilter {
  uint32_t Flags = 0;
  Str FaceName; // empty: any face
  uint8_t CharsetCount = 0;
  uint8_t Charsets[FontFilterMaxCharsets] = {};
  uint8_t CharsetUsed[FontFilterMaxCharsets] = {};
  HDC DC = nullptr; // set by FindFonts
  bool Continue = true;
  int32_t MatchCount = 0;
  // With ffCollect each matching font's ENUMLOGFONTEXA is appended; an item
  // size of 0 is taken as sizeof(ENUMLOGFONTEXA), a smaller one keeps the
  // start of the record, a larger one is zero-filled behind it.
  TMemBufInfo Result;

  TFontFilter() = default;
  ~TFontFilter() { ClearBuf(Result); }
  TFontFilter(const TFontFilter&) = delete;
  TFontFilter& operator=(const TFontFilter&) = delete;
};

bool FindFonts(TFontFilter& Filter);

// ---- Font files ----

// The face name and description of a font file (NE/PE font resources; for
// TrueType and OpenType files the family name for both). Both empty when the
// file is no font file.
void ReadFontNames(const Str& FontFile, Str& FaceName, Str& Description);
// The same through a scalable-font resource file that the system writes for
// a TrueType file: made under a unique temporary name and deleted
// afterwards, also when reading it fails.
void ReadFontNamesViaResourceFile(const Str& FontFile, Str& FaceName, Str& Description);
#endif
