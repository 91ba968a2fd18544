// Font specifications in the builder's registry settings, with the system's
// registry and colours behind the project host.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include <string_view>

#include "fonts/FontUtEx.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/utils/UZUD_181_Utils_texts.h"

// The charset names that font descriptions and charset captions use, against
// the system's *_CHARSET numbers, checked by the compiler: every row of the
// name table must be one of these pairs.
namespace {

struct TSystemCharset {
  std::string_view Name;
  int Value;
};
constexpr TSystemCharset SystemCharsets[] = {
    {"ANSI", ANSI_CHARSET},         {"DEFAULT", DEFAULT_CHARSET},
    {"SYMBOL", SYMBOL_CHARSET},     {"MAC", MAC_CHARSET},
    {"SHIFTJIS", SHIFTJIS_CHARSET}, {"HANGEUL", HANGEUL_CHARSET},
    {"GB2312", GB2312_CHARSET},     {"CHINESEBIG5", CHINESEBIG5_CHARSET},
    {"JOHAB", JOHAB_CHARSET},       {"GREEK", GREEK_CHARSET},
    {"TURKISH", TURKISH_CHARSET},   {"VIETNAMESE", VIETNAMESE_CHARSET},
    {"HEBREW", HEBREW_CHARSET},     {"ARABIC", ARABIC_CHARSET},
    {"BALTIC", BALTIC_CHARSET},     {"RUSSIAN", RUSSIAN_CHARSET},
    {"THAI", THAI_CHARSET},         {"EASTEUROPE", EASTEUROPE_CHARSET},
    {"OEM", OEM_CHARSET},
};

// Searches the system pairs for each row's name and fails on a different value or on a name that
// is not found. The check runs one way: a pair of SystemCharsets that the name table lacks goes
// unnoticed.
consteval bool EveryCharsetRowIsTheSystems() {
  for (const TCharsetNameEntry& row : CharsetNameEntries) {
    bool found = false;
    for (const TSystemCharset& sys : SystemCharsets)
      if (sys.Name == row.Name) {
        if (sys.Value != row.Value) return false;
        found = true;
      }
    if (!found) return false;
  }
  return true;
}

} // namespace

static_assert(EveryCharsetRowIsTheSystems());

TEST(FontSpecsWine, RegistrySettingsAndSystemColours) {
  UseSystemFontServices();
  // The process id keeps runs that overlap in time from sharing one registry key.
  const std::string section = "ZudFontTest" + std::to_string(GetCurrentProcessId());
  const std::string keyPath = "Software\\KERO\\ZUD\\" + section;

  TFontDescription font;
  font.Name = Str("Tahoma");
  font.Charset = 204;
  font.Size = 10;
  font.Style = 1;
  // The colour is written before the font is stored, so the FGCLR check further down also shows
  // that storing a font leaves this colour in place.
  WriteFontSpec(Str(section.c_str()), Str("ListFont"), Str(), fsRegistry, Str("FGCLR=-2147483643"));
  StoreFontToKey(font, Str(section.c_str()), Str("ListFont"), fsRegistry, Str());

  // The value as the registry itself holds it.
  char data[256] = {};
  // One byte is held back because a registry string may come without its terminator; the zeroed
  // last byte then ends data.
  DWORD size = sizeof data - 1, type = 0;
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "ListFont", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  Str stored(data);
  EXPECT_EQ(std::string(ReadIniTopKey(stored, Str("FNT")).View()), "Tahoma");
  EXPECT_EQ(ReadIniTopKeyInt(stored, Str("FNTCHSET"), 0), 204);
  // Read as unsigned, -2147483643 is 4294967296 - 2147483643 = 2147483653, which is 0x80000005.
  // Its low part, 5, is COLOR_WINDOW, the index behind the colour expected after loading.
  EXPECT_EQ(ReadIniTopKeyInt(stored, Str("FGCLR"), 0), static_cast<int32_t>(0x80000005u));

  TFontDescription back;
  EXPECT_TRUE(LoadFontFromKey(back, Str(section.c_str()), Str("ListFont"), fsRegistry, Str()));
  EXPECT_EQ(std::string(back.Name.View()), "Tahoma");
  EXPECT_EQ(back.Size, 10);
  EXPECT_EQ(static_cast<DWORD>(back.Color), GetSysColor(COLOR_WINDOW)); // resolved

  // Deleting works only on a key without subkeys, and its success leaves the user's registry as it
  // was for this section.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, keyPath.c_str()), ERROR_SUCCESS);
  // With the key gone and the host reset, loading has to report failure.
  ResetProjectHost();
  EXPECT_FALSE(LoadFontFromKey(back, Str(section.c_str()), Str("ListFont"), fsRegistry, Str()));
}
