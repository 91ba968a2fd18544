// Font objects, points and heights, start-up values of the font unit.
#include <cstring>

#include "fonts/FontUt.h"
#include "text/Strut.h"

// Keeps the unit's screen values and implements TTxt_Font, which owns a GDI font built from its
// LogFont. Most setters edit LogFont and call Recreate, which replaces the handle and ends in
// Changed, where Size is derived again and OnChange runs unless updates are locked. Each font
// copies FontUtDpiY when it is constructed, so InitFontUt must run before the first font that
// should use the real screen resolution.
HFONT FontUtSystemFont = nullptr;
// Packed like the result of GetDialogBaseUnits, with the height in the high word. The preset 16
// makes ScaleToFont leave values unchanged.
int32_t FontUtDialogBaseUnits = MAKELONG(8, 16);
int32_t FontUtDpiX = 96;
int32_t FontUtDpiY = 96;

void InitFontUt() {
  FontUtSystemFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  FontUtDialogBaseUnits = static_cast<int32_t>(GetDialogBaseUnits());
  // Without a screen device context the resolutions keep their earlier values.
  if (HDC dc = GetDC(nullptr)) {
    FontUtDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    FontUtDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
  }
}

// Scales in place and rounds to nearest: with a base height of 20, 10 becomes 12.5 and so 13.
void ScaleToFont(int32_t& Value) {
  Value = MulDiv(Value, HIWORD(static_cast<DWORD>(FontUtDialogBaseUnits)), 16);
}

// ---- Helpers ----

namespace {

LOGFONTA MakeDefaultLogFont() {
  LOGFONTA lf{};
  lf.lfHeight = -11;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  std::strcpy(lf.lfFaceName, "MS Sans Serif");
  return lf;
}

// The face name of a LOGFONT up to its terminator (at most 32 bytes).
std::string_view FaceOf(const LOGFONTA& Lf) {
  const char* f = Lf.lfFaceName;
  const void* z = std::memchr(f, 0, LF_FACESIZE);
  return std::string_view(f, z ? static_cast<const char*>(z) - f : LF_FACESIZE);
}

} // namespace

// Filled in at run time, so static initialisers in other source files must not rely on it.
const LOGFONTA DefaultLogFont = MakeDefaultLogFont();

// The result is negative because GDI takes a negative lfHeight as character height without
// internal leading. 10 points at 96 dpi are 13.33, so -13.
int32_t PointsToHeight(int32_t Points, int32_t Resolution) {
  return -MulDiv(Points, Resolution, 72);
}

int32_t HeightToPoints(int32_t Height, int32_t Resolution) {
  return -MulDiv(Height, 72, Resolution);
}

// Writes the description GDI stored back into LogFont, so the caller's structure may change. The
// caller owns the returned font; on failure the result is null and LogFont stays as it was.
HFONT CreateFontNormalized(LOGFONTA& LogFont) {
  HFONT f = CreateFontIndirectA(&LogFont);
  if (f) GetObjectA(f, sizeof LogFont, &LogFont);
  return f;
}

uint32_t GetLogFontStyle(const LOGFONTA& LogFont) {
  uint32_t s = 0;
  if (LogFont.lfWeight >= FW_BOLD) s |= fsBold;
  if (LogFont.lfItalic) s |= fsItalic;
  if (LogFont.lfUnderline) s |= fsUnderline;
  if (LogFont.lfStrikeOut) s |= fsStrikeOut;
  return s;
}

void SetLogFontStyle(uint32_t Style, LOGFONTA& LogFont) {
  // Only two weights are written, so setting any style turns a weight of 900 into 700 and one of
  // 600 into 400.
  LogFont.lfWeight = (Style & fsBold) ? FW_BOLD : FW_NORMAL;
  LogFont.lfItalic = (Style & fsItalic) ? 1 : 0;
  LogFont.lfUnderline = (Style & fsUnderline) ? 1 : 0;
  LogFont.lfStrikeOut = (Style & fsStrikeOut) ? 1 : 0;
}

bool SameLogFont(const LOGFONTA& A, const LOGFONTA& B) {
  // The fields before the name are five LONGs and eight bytes without padding, so they can be
  // compared as raw memory. The names are compared only up to the terminator, since the bytes
  // behind it may differ.
  static_assert(offsetof(LOGFONTA, lfFaceName) == 28);
  return std::memcmp(&A, &B, 28) == 0 && FaceOf(A) == FaceOf(B);
}

uint8_t GetDCCharset(HDC DC) {
  TEXTMETRICA tm{};
  if (!GetTextMetricsA(DC, &tm)) return DEFAULT_CHARSET;
  return tm.tmCharSet;
}

// The lowest set bit decides: 6 gives 900, and no known bit gives 0. Angles are in tenths of a
// degree.
int32_t AngleOfTextDirection(uint32_t Direction) {
  if (Direction & 1) return 0;
  if (Direction & 2) return 900;
  if (Direction & 4) return 1800;
  if (Direction & 8) return 2700;
  return 0;
}

// ---- TTxt_Font ----

TTxt_Font::TTxt_Font() : Resolution(FontUtDpiY) {}

TTxt_Font::TTxt_Font(const LOGFONTA& Source) : TTxt_Font() {
  AssignLogFont(Source);
}

// Copies the font's description and leaves the passed handle to the caller. A null or unusable
// handle falls back to the default font.
TTxt_Font::TTxt_Font(HFONT Font) : TTxt_Font() {
  AssignHandle(Font);
  if (!Handle) AssignLogFont(DefaultLogFont);
}

TTxt_Font::~TTxt_Font() {
  FreeHandle();
}

std::unique_ptr<TTxt_Font> TTxt_Font::Create() {
  return std::make_unique<TTxt_Font>();
}

std::unique_ptr<TTxt_Font> TTxt_Font::CreateDefault() {
  return std::make_unique<TTxt_Font>(DefaultLogFont);
}

std::unique_ptr<TTxt_Font> TTxt_Font::CreateFromHandle(HFONT Font) {
  return std::make_unique<TTxt_Font>(Font);
}

std::unique_ptr<TTxt_Font> TTxt_Font::CreateFromLogFont(const LOGFONTA& Source) {
  return std::make_unique<TTxt_Font>(Source);
}

void TTxt_Font::FreeHandle() {
  if (Handle) DeleteObject(Handle);
  Handle = nullptr;
}

// Handles read earlier become invalid here, so the font must not be selected into a device context
// at this point. Changed comes last so that OnChange sees the new handle.
void TTxt_Font::Recreate() {
  FreeHandle();
  Handle = CreateFontNormalized(LogFont);
  Changed();
}

void TTxt_Font::AssignLogFont(const LOGFONTA& Source) {
  LogFont = Source;
  Recreate();
}

void TTxt_Font::AssignHandle(HFONT Font) {
  LOGFONTA lf{};
  // Reading into a local first leaves the font untouched when the handle does not yield a complete
  // LOGFONTA.
  if (!Font || GetObjectA(Font, sizeof lf, &lf) != sizeof lf) return;
  LogFont = lf;
  Recreate();
}

void TTxt_Font::Changed() {
  // Done before the lock check, so Size is current even while notifications are held back.
  Size = HeightToPoints(LogFont.lfHeight, Resolution);
  if (UpdateLock) {
    ChangedWhileLocked = 1;
    return;
  }
  if (OnChange) OnChange(*this);
  ChangedWhileLocked = 0;
}

void TTxt_Font::GetName(Str& Name) const {
  Name = Str(FaceOf(LogFont));
}

void TTxt_Font::SetName(const Str& Name) {
  // Leaves room for the terminator: at most 31 characters are accepted, and longer names are
  // ignored.
  if (Name.Length() >= LF_FACESIZE) return;
  if (SameStr(Name, Str(FaceOf(LogFont)))) return;
  std::memset(LogFont.lfFaceName, 0, sizeof LogFont.lfFaceName);
  std::memcpy(LogFont.lfFaceName, Name.c_str(), static_cast<size_t>(Name.Length()));
  LogFont.lfCharSet = Charset;
  Recreate();
}

void TTxt_Font::SetCharset(uint8_t Value) {
  if (Value == LogFont.lfCharSet) return;
  Charset = Value;
  LogFont.lfCharSet = Value;
  Recreate();
}

void TTxt_Font::SetSizeForce(int32_t Points) {
  LogFont.lfHeight = PointsToHeight(Points, Resolution);
  Recreate();
}

// Size is rounded, so an equal size does not mean an equal height. At 96 dpi a height of -14 reads
// as 11 points and SetSize(11) keeps it, while SetSizeForce(11) makes it -15.
void TTxt_Font::SetSize(int32_t Points) {
  if (Points != Size) SetSizeForce(Points);
}

uint32_t TTxt_Font::GetFontStyle() const {
  return GetLogFontStyle(LogFont);
}

void TTxt_Font::SetStyle(uint32_t Style) {
  if ((Style & 15) == GetFontStyle()) return;
  SetLogFontStyle(Style, LogFont);
  Recreate();
}

void TTxt_Font::SetAngle(int32_t Angle) {
  if (Angle == LogFont.lfOrientation) return;
  LogFont.lfEscapement = Angle;
  LogFont.lfOrientation = Angle;
  Recreate();
}

void TTxt_Font::SetTextDirection(uint32_t Direction) {
  SetAngle(AngleOfTextDirection(Direction));
}

// The colour is not part of LOGFONT, so the handle stays valid and only the notification is
// needed.
void TTxt_Font::SetColor(int32_t Value) {
  if (Value == Color) return;
  Color = Value;
  Changed();
}
