#pragma once
// Font specifications: the small tagged texts ("FNT", "FNTCHSET", "FNTSZ",
// "FNTST", "FGCLR") in which installer texts, project settings and the
// builder's own registry settings keep a font, and the captions of the
// charset choices.
#include <cstdint>

#include "text/strings.h"

// A font as the specifications describe it; the window layers make their
// font objects from it.
struct TFontDescription {
  Str Name;
  uint8_t Charset = 1; // DEFAULT_CHARSET
  int32_t Size = 8;    // points
  int32_t Style = 0;   // 1 bold, 2 italic, 4 underline, 8 strike-out
  int32_t Color = 0;   // COLORREF
};

// What a font property control shows: charset, typeface, size, style.
struct TFontNameCharsetInfo {
  int32_t Charset = 1;
  Str Name;
  int32_t Size = 0;
  int32_t Style = 0;
};

// Where a specification lives (Flags of the readers and writers): the
// unsectioned project setting named by the key; the string value named by
// the key under the builder's registry key + "\" + section; neither: the
// installer text [section] key in a language.
constexpr uint32_t fsProjectSetting = 0x1;
constexpr uint32_t fsRegistry = 0x2;
// LoadKeyFont: the global form font ([GLOBAL] "VPS_FormFont") first.
constexpr uint32_t fsFormFontFirst = 0x8000;

// "MS Sans Serif", 8 points, black, no style.
void SetDefaultFont(TFontDescription& Font);
// With "FNT" in Spec the font takes the specification (absent keys keep
// the font's own values; "FNTCHSET" defaults to 1); false without "FNT".
bool ApplyFontSpec(TFontDescription& Font, const Str& Spec);
// Writes "FNT", "FNTCHSET", "FNTSZ" and "FNTST" into Spec; "FGCLR" stays.
void FontToSpec(const TFontDescription& Font, Str& Spec);
// Removes the four font keys; ...All also "FGCLR".
void ClearFontSpec(Str& Spec);
void ClearFontSpecAll(Str& Spec);

void ReadFontSpec(const Str& Section, const Str& Key, const Str& Language, Str& Spec,
                  uint32_t Flags);
void WriteFontSpec(const Str& Section, const Str& Key, const Str& Language, uint32_t Flags,
                   const Str& Spec);
// The installer text; without "FNT" there and with Fallback, the
// language-neutral one.
void ReadFontSpecFallback(const Str& Section, const Str& Key, const Str& Language, Str& Spec,
                          bool Fallback);
// Removes the four font keys of a stored installer-text specification.
void ClearFontKey(const Str& Section, const Str& Key, const Str& Language);

bool LoadFontFromKey(TFontDescription& Font, const Str& Section, const Str& Key, uint32_t Flags,
                     const Str& Language);
// The default font, then (fsFormFontFirst) the global form font, then the
// key's font; true when the key had one.
bool LoadKeyFont(TFontDescription& Font, const Str& Section, const Str& Key, uint32_t Flags,
                 const Str& Language);
// LoadKeyFont; when the key has no font in Language, again language-neutral.
bool LoadKeyFontFallback(TFontDescription& Font, const Str& Section, const Str& Key,
                         uint32_t Flags, const Str& Language);
// Replaces the font keys of the stored specification by Font's; the colour
// stays.
void StoreFontToKey(const TFontDescription& Font, const Str& Section, const Str& Key,
                    uint32_t Flags, const Str& Language);

void GetFontNameCharsetInfo(const Str& Section, const Str& Key, const Str& Language,
                            TFontNameCharsetInfo& Info, bool Fallback);
// One integer key of a stored installer-text specification.
void SetFontSpecValue(const Str& Section, const Str& Key, const Str& Language, bool Fallback,
                      int32_t Value, const Str& Name);
void SetFontCharset(const Str& Section, const Str& Key, const Str& Language, bool Fallback,
                    int32_t Charset);
void SetFormFontCharset(const Str& Language, int32_t Charset, bool Fallback);

// "Bold", "Italic", "Underline", "Strikeout" joined by ", ".
void FontStyleText(int32_t Style, Str& Text);
// Caption of a charset choice: the target of the lowest flag set ("Form
// charset" ...), ": " and the charset's name.
void CharsetTargetName(uint32_t Flags, Str& Text);
void CharsetCaption(int32_t Charset, uint32_t Flags, Str& Text);

// "Software\KERO\ZUD", plus "\" and SubKey when one is given.
void GetRegistryKeyPath(const Str& SubKey, Str& Path);

// The names the window layers call these by.
inline bool FontFromVisualText(TFontDescription& Font, const Str& Spec) {
  return ApplyFontSpec(Font, Spec);
}
inline void ClearFontKeys(const Str& Section, const Str& Key, const Str& Language) {
  ClearFontKey(Section, Key, Language);
}

#ifdef _WIN32
// Gives the project host the system's services behind the specifications:
// the builder's registry settings under HKEY_CURRENT_USER and system colours.
void UseSystemFontServices();
#endif
