/*
 * Turns a font description into a short tagged text and back, and keeps that text in a project
 * setting, a registry value or an installer text, chosen by flag bits. Loading lays the keys of
 * the text over a font that already holds defaults, so an absent size, style or colour falls
 * through to the earlier layer. Storing reads the present text first, replaces the font keys in it
 * and writes it back to the same place, which keeps foreign keys. Registry and system colours are
 * reached through optional ProjectHost hooks.
 */
#include "project/utils/UZUD_181_Utils_fonts.h"

#include "fonts/FontUtEx.h"
#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"

namespace {

// An entry with an empty typeface, "FNT=", counts as no font, the same test ApplyFontSpec makes.
bool HasFont(const Str& Spec) {
  return !ReadIniTopKey(Spec, Str(vskFNT)).Empty();
}

void ClearKeys(Str& Spec, bool Colour) {
  for (const char* k : {vskFNT, vskFNTCHSET, vskFNTSZ, vskFNTST}) WriteIniTopKey(Spec, Str(k), Str());
  if (Colour) WriteIniTopKey(Spec, Str(vskFGCLR), Str());
}

struct TCharsetTarget {
  uint32_t Flag;
  const char* Name;
};
// By rising flag: the lowest flag set names the target.
constexpr TCharsetTarget CharsetTargets[] = {
    {0x1, "Environment charset"},       {0x10, "Form charset"},
    {0x20, "Page charset"},             {0x40, "Title header charset"},
    {0x80, "Title footer charset"},     {0x100, "Banner text 1 charset"},
    {0x200, "Banner text 2 charset"},   {0x400, "Backcloth title charset"},
    {0x800, "Backcloth text 1 charset"}, {0x1000, "Backcloth text 2 charset"},
    {0x2000, "Backcloth text 3 charset"}, {0x4000, "Uninstaller form charset"},
};

} // namespace

void SetDefaultFont(TFontDescription& Font) {
  Font.Name = Str("MS Sans Serif");
  Font.Size = 8;
  Font.Color = 0;
  Font.Style = 0;
}

// The typeface decides first: without it Font is left untouched, even if Spec holds a size or
// colour.
bool ApplyFontSpec(TFontDescription& Font, const Str& Spec) {
  Str name = ReadIniTopKey(Spec, Str(vskFNT));
  if (name.Empty()) return false;
  Font.Name = name;
  // The charset falls back to 1 and not to Font.Charset, so a new typeface does not inherit the
  // charset of the old one. The cast keeps the low eight bits.
  Font.Charset = static_cast<uint8_t>(ReadIniTopKeyInt(Spec, Str(vskFNTCHSET), 1));
  Font.Size = ReadIniTopKeyInt(Spec, Str(vskFNTSZ), Font.Size);
  // The mask keeps the four known style bits: a stored 31 becomes 15.
  Font.Style = ReadIniTopKeyInt(Spec, Str(vskFNTST), Font.Style) & 0xF;
  int32_t colour = ReadIniTopKeyInt(Spec, Str(vskFGCLR), Font.Color);
  // Without the hook the stored number is used as it stands.
  Font.Color = ProjectHost.ResolveSysColor ? ProjectHost.ResolveSysColor(colour) : colour;
  return true;
}

void FontToSpec(const TFontDescription& Font, Str& Spec) {
  WriteIniTopKey(Spec, Str(vskFNT), Font.Name);
  WriteIniTopKeyInt(Spec, Str(vskFNTCHSET), Font.Charset);
  WriteIniTopKeyInt(Spec, Str(vskFNTSZ), Font.Size);
  WriteIniTopKeyInt(Spec, Str(vskFNTST), Font.Style);
}

void ClearFontSpec(Str& Spec) {
  ClearKeys(Spec, false);
}

void ClearFontSpecAll(Str& Spec) {
  ClearKeys(Spec, true);
}

void GetRegistryKeyPath(const Str& SubKey, Str& Path) {
  // An empty SubKey gives the root key without a trailing backslash.
  Path = SubKey.Empty() ? Str(RegKeyZUD) : Str(RegKeyZUD) + "\\" + SubKey;
}

void ReadFontSpec(const Str& Section, const Str& Key, const Str& Language, Str& Spec,
                  uint32_t Flags) {
  // The project setting wins if both place flags are set. It ignores Section and Language; the
  // registry ignores Language.
  if (Flags & fsProjectSetting) {
    Spec = GetProjectSetting(Key);
  } else if (Flags & fsRegistry) {
    Str path, value;
    GetRegistryKeyPath(Section, path);
    // A missing hook and a failed read both end as an empty specification, which callers see as no
    // font. The reset also drops anything a failed read left in value.
    if (!ProjectHost.RegReadUserString ||
        !HostAnswer(ProjectHost.RegReadUserString, false, path, Key, value))
      value = Str();
    Spec = value;
  } else {
    Spec = ReadInfoText(Section, Key, Language);
  }
}

void WriteFontSpec(const Str& Section, const Str& Key, const Str& Language, uint32_t Flags,
                   const Str& Spec) {
  if (Flags & fsProjectSetting) {
    SetProjectSetting(Key, Spec);
  } else if (Flags & fsRegistry) {
    Str path;
    GetRegistryKeyPath(Section, path);
    // The answer is discarded, so callers do not learn of a failed write.
    if (ProjectHost.RegWriteUserString)
      HostAnswer(ProjectHost.RegWriteUserString, false, path, Key, Spec);
  } else {
    SetInfoText(Section, Key, Language, Spec);
  }
}

void ReadFontSpecFallback(const Str& Section, const Str& Key, const Str& Language, Str& Spec,
                          bool Fallback) {
  Str spec = ReadInfoText(Section, Key, Language);
  // The neutral text replaces the whole specification here, colour and position included;
  // SetFontSpecValue merges just the font keys instead.
  if (Fallback && !HasFont(spec)) spec = ReadInfoTextNeutral(Section, Key);
  Spec = spec;
}

void ClearFontKey(const Str& Section, const Str& Key, const Str& Language) {
  Str spec = ReadInfoText(Section, Key, Language);
  ClearFontSpec(spec);
  SetInfoText(Section, Key, Language, spec);
}

bool LoadFontFromKey(TFontDescription& Font, const Str& Section, const Str& Key, uint32_t Flags,
                     const Str& Language) {
  Str spec;
  ReadFontSpec(Section, Key, Language, spec, Flags);
  return ApplyFontSpec(Font, spec);
}

// The result speaks for the key alone. On false, Font still holds a usable font: the form font if
// that was asked for and found, else the default.
bool LoadKeyFont(TFontDescription& Font, const Str& Section, const Str& Key, uint32_t Flags,
                 const Str& Language) {
  SetDefaultFont(Font);
  if (Flags & fsFormFontFirst)
    LoadFontFromKey(Font, Str(secGLOBAL), Str(keyVPS_FormFont), 0, Language);
  return LoadFontFromKey(Font, Section, Key, Flags, Language);
}

bool LoadKeyFontFallback(TFontDescription& Font, const Str& Section, const Str& Key,
                         uint32_t Flags, const Str& Language) {
  if (LoadKeyFont(Font, Section, Key, Flags, Language)) return true;
  // The second pass starts again from the default font, so no form font of the first language
  // lingers. An empty Language was already the neutral pass and is not repeated.
  return !Language.Empty() && LoadKeyFont(Font, Section, Key, Flags, Str());
}

void StoreFontToKey(const TFontDescription& Font, const Str& Section, const Str& Key,
                    uint32_t Flags, const Str& Language) {
  Str spec;
  // Reading and writing must use the same Flags, or keys of one place would end up in another.
  ReadFontSpec(Section, Key, Language, spec, Flags);
  FontToSpec(Font, spec);
  WriteFontSpec(Section, Key, Language, Flags, spec);
}

void GetFontNameCharsetInfo(const Str& Section, const Str& Key, const Str& Language,
                            TFontNameCharsetInfo& Info, bool Fallback) {
  Str spec;
  ReadFontSpecFallback(Section, Key, Language, spec, Fallback);
  Info.Name = ReadIniTopKey(spec, Str(vskFNT));
  Info.Charset = ReadIniTopKeyInt(spec, Str(vskFNTCHSET), 1);
  Info.Size = ReadIniTopKeyInt(spec, Str(vskFNTSZ), 0);
  Info.Style = ReadIniTopKeyInt(spec, Str(vskFNTST), 0);
}

void SetFontSpecValue(const Str& Section, const Str& Key, const Str& Language, bool Fallback,
                      int32_t Value, const Str& Name) {
  // The value lives in the language's own text, which may hold other
  // sub-keys (colour, position, window mode). Without a font of its own it
  // takes the neutral font's keys into it; nothing else of the neutral text
  // replaces what the language has.
  Str spec = ReadInfoText(Section, Key, Language);
  // All four keys are copied, also those the neutral font lacks, so a stray "FNTSZ" left in the
  // language's text gives way to the neutral state instead of mixing with it.
  if (Fallback && !HasFont(spec)) {
    Str neutral = ReadInfoTextNeutral(Section, Key);
    if (HasFont(neutral))
      for (const char* k : {vskFNT, vskFNTCHSET, vskFNTSZ, vskFNTST})
        WriteIniTopKey(spec, Str(k), ReadIniTopKey(neutral, Str(k)));
  }
  // Written after the copy, so Value wins over the neutral font's entry of the same Name.
  WriteIniTopKeyInt(spec, Name, Value);
  SetInfoText(Section, Key, Language, spec);
}

void SetFontCharset(const Str& Section, const Str& Key, const Str& Language, bool Fallback,
                    int32_t Charset) {
  SetFontSpecValue(Section, Key, Language, Fallback, Charset, Str(vskFNTCHSET));
}

void SetFormFontCharset(const Str& Language, int32_t Charset, bool Fallback) {
  SetFontCharset(Str(secGLOBAL), Str(keyVPS_FormFont), Language, Fallback, Charset);
}

void FontStyleText(int32_t Style, Str& Text) {
  static const char* const names[] = {"Bold", "Italic", "Underline", "Strikeout"};
  Str t;
  // Bit i selects names[i]: style 5 has bits 0 and 2 and gives "Bold, Underline".
  for (int i = 0; i < 4; ++i) {
    if (!(Style & (1 << i))) continue;
    if (!t.Empty()) t += ", ";
    t += names[i];
  }
  Text = t;
}

void CharsetTargetName(uint32_t Flags, Str& Text) {
  for (const auto& t : CharsetTargets)
    if (Flags & t.Flag) {
      Text = Str(t.Name);
      return;
    }
  Text = Str();
}

void CharsetCaption(int32_t Charset, uint32_t Flags, Str& Text) {
  Str target, name;
  CharsetTargetName(Flags, target);
  CharsetName(Charset, name);
  TrimBlanks(name);
  // Without a known target the charset name stands alone, with no leading ": ".
  Text = target.Empty() ? name : target + ": " + name;
}
