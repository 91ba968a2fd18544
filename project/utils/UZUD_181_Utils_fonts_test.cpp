/*
 * Checks the font specifications from plain text handling up to the layered loading and the
 * captions. The tests without stored data build a text, apply it to a font and compare the fields.
 * Those that store go through a fixture with emptied project texts, a map in place of the registry
 * and a list of the modified marks, so each starts from nothing. The expected numbers are chosen
 * to differ from the defaults where a test must tell a stored value from a fallback.
 */
#include "project/utils/UZUD_181_Utils_fonts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/TextTestUtil.h"

namespace {

// A specification text: "KEY=value" entries separated by 0x04.
Str Spec(std::initializer_list<const char*> Entries) {
  Str s;
  for (const char* e : Entries) {
    if (!s.Empty()) s += "\x04";
    s += e;
  }
  return s;
}

TFontDescription Font(const char* Name, uint8_t Charset, int32_t Size, int32_t Style,
                      int32_t Color) {
  TFontDescription f;
  f.Name = Str(Name);
  f.Charset = Charset;
  f.Size = Size;
  f.Style = Style;
  f.Color = Color;
  return f;
}

void ExpectFont(const TFontDescription& f, const char* Name, int32_t Charset, int32_t Size,
                int32_t Style, int32_t Color) {
  EXPECT_EQ(S(f.Name), Name);
  EXPECT_EQ(f.Charset, Charset);
  EXPECT_EQ(f.Size, Size);
  EXPECT_EQ(f.Style, Style);
  EXPECT_EQ(f.Color, Color);
}

// Empty project texts, a registry held in a map and a host that records the
// modified marks.
class FontKeys : public ::testing::Test {
protected:
  void SetUp() override {
    ResetProjectHost();
    ClearStr(PrjGlobalText);
    ClearStr(PrjInfoText);
    ProjectHost.SetModified = [this](bool m) { marks.push_back(m); };
    ProjectHost.RegReadUserString = [this](const Str& Path, const Str& Name, Str& Value) {
      // The map key is path, "|" and value name, the form in which the store test looks an entry
      // up.
      auto it = registry.find(S(Path) + "|" + S(Name));
      Value = it == registry.end() ? Str() : Str(it->second);
      return it != registry.end();
    };
    ProjectHost.RegWriteUserString = [this](const Str& Path, const Str& Name, const Str& Value) {
      registry[S(Path) + "|" + S(Name)] = S(Value);
      return true;
    };
  }
  // The hooks capture this fixture, so the host must be reset before the fixture goes away.
  void TearDown() override {
    ResetProjectHost();
    ClearStr(PrjGlobalText);
    ClearStr(PrjInfoText);
  }
  std::vector<bool> marks;
  std::map<std::string, std::string> registry;
};

} // namespace

// Each case starts from a font whose fields differ from the defaults, so a kept value can be told
// from a reset one. The starting charset is 0: "only FNT" expects 1, which shows that the charset
// is the one field not kept.
TEST(FontSpecs, ApplyKeepsWhatTheSpecificationLeavesOut) {
  ResetProjectHost();
  // Negative colours stand for system colours here and map to one fixed value; others pass
  // unchanged. So -2147483643 must come back as 0x00ABCDEF.
  ProjectHost.ResolveSysColor = [](int32_t c) { return c < 0 ? 0x00ABCDEF : c; };
  const struct {
    const char* Name;
    Str Spec;
    bool Applied;
    const char* Face;
    int32_t Charset, Size, Style, Color;
  } cases[] = {
      {"no FNT", Spec({"FNTSZ=20", "FGCLR=255"}), false, "Arial", 0, 10, 1, 0x00FF00},
      {"empty FNT", Spec({"FNT=", "FNTSZ=20"}), false, "Arial", 0, 10, 1, 0x00FF00},
      {"only FNT", Spec({"FNT=Tahoma"}), true, "Tahoma", 1, 10, 1, 0x00FF00},
      {"all keys", Spec({"FNT=Courier New", "FNTCHSET=204", "FNTSZ=12", "FNTST=31", "FGCLR=$FF"}),
       true, "Courier New", 204, 12, 15, 255},
      {"system colour", Spec({"FNT=X", "FGCLR=-2147483643"}), true, "X", 1, 10, 1, 0x00ABCDEF},
  };
  for (const auto& c : cases) {
    TFontDescription f = Font("Arial", 0, 10, 1, 0x00FF00);
    EXPECT_EQ(ApplyFontSpec(f, c.Spec), c.Applied) << c.Name;
    ExpectFont(f, c.Face, c.Charset, c.Size, c.Style, c.Color);
  }
  // A plain TEST has no TearDown, so the colour hook is taken off by hand for the tests that
  // follow.
  ResetProjectHost();
}

TEST(FontSpecs, WriteAndClearKeepTheOtherKeys) {
  Str spec = Spec({"POS=3", "FGCLR=255", "FNT=Old"});
  FontToSpec(Font("Arial", 238, 9, 3, 0x123456), spec);
  TFontDescription f;
  EXPECT_TRUE(FontFromVisualText(f, spec));
  // The colour is 255 from the text and not 0x123456 from the font, since FontToSpec does not
  // write colours.
  ExpectFont(f, "Arial", 238, 9, 3, 255);
  EXPECT_EQ(S(ReadIniTopKey(spec, Str("POS"))), "3");

  Str cleared = spec;
  ClearFontSpec(cleared);
  EXPECT_FALSE(FontFromVisualText(f, cleared));
  EXPECT_EQ(S(ReadIniTopKey(cleared, Str("FGCLR"))), "255");
  // The default of -1 comes back, so a cleared key reads as absent and not as zero.
  EXPECT_EQ(ReadIniTopKeyInt(cleared, Str("FNTSZ"), -1), -1);
  ClearFontSpecAll(spec);
  EXPECT_EQ(S(ReadIniTopKey(spec, Str("FGCLR"))), "");
  EXPECT_EQ(S(ReadIniTopKey(spec, Str("POS"))), "3");
}

// Runs the same store and load against each place. The font to store has colour 0 while the text
// holds 4080, so the final 4080 can come from nowhere but the kept key.
TEST_F(FontKeys, StoreKeepsTheColourInEveryPlace) {
  const TFontDescription font = Font("Verdana", 161, 11, 2, 0);
  const struct {
    const char* Name;
    uint32_t Flags;
    bool Marks;
  } places[] = {
      {"installer text", 0, true},
      {"project setting", fsProjectSetting, true},
      {"registry", fsRegistry, false},
  };
  for (const auto& p : places) {
    // Counts start afresh for each place. The two expected marks come from the first write and
    // from the write inside StoreFontToKey; registry values are not part of the project and leave
    // no mark.
    marks.clear();
    WriteFontSpec(Str("PAGE_INTR"), Str("VPS_Title"), Str("DE"), p.Flags,
                  Spec({"FNT=Old", "FGCLR=4080"}));
    StoreFontToKey(font, Str("PAGE_INTR"), Str("VPS_Title"), p.Flags, Str("DE"));
    Str stored;
    ReadFontSpec(Str("PAGE_INTR"), Str("VPS_Title"), Str("DE"), stored, p.Flags);
    EXPECT_EQ(S(ReadIniTopKey(stored, Str("FGCLR"))), "4080") << p.Name;
    TFontDescription f;
    EXPECT_TRUE(LoadFontFromKey(f, Str("PAGE_INTR"), Str("VPS_Title"), p.Flags, Str("DE")))
        << p.Name;
    ExpectFont(f, "Verdana", 161, 11, 2, 4080);
    EXPECT_EQ(marks.size(), p.Marks ? 2u : 0u) << p.Name;
  }
  // Each in its own place: the text, the unsectioned setting, the key.
  EXPECT_FALSE(ReadInfoText(Str("PAGE_INTR"), Str("VPS_Title"), Str("DE")).Empty());
  // The writes went to DE, so the neutral text of the same key must still be empty.
  EXPECT_TRUE(ReadInfoTextNeutral(Str("PAGE_INTR"), Str("VPS_Title")).Empty());
  EXPECT_FALSE(GetProjectSetting(Str("VPS_Title")).Empty());
  EXPECT_EQ(registry.count("Software\\KERO\\ZUD\\PAGE_INTR|VPS_Title"), 1u);
}

// The FR text has a colour and a position but no typeface, while the neutral text has a font. That
// gap is what each step below turns on.
TEST_F(FontKeys, LanguageFallbackAndFormFont) {
  SetInfoText(Str("GLOBAL"), Str("VPS_FormFont"), Str(), Spec({"FNT=Tahoma", "FNTSZ=8"}));
  SetInfoText(Str("S"), Str("VPS_Text"), Str(), Spec({"FNT=Neutral", "FNTSZ=14", "POS=1"}));
  SetInfoText(Str("S"), Str("VPS_Text"), Str("FR"), Spec({"FGCLR=255", "POS=7"}));

  TFontDescription f;
  EXPECT_FALSE(LoadKeyFont(f, Str("S"), Str("VPS_Text"), 0, Str("FR")));
  // The colour stays 0 although FR holds "FGCLR=255": without a typeface none of the keys is
  // applied.
  ExpectFont(f, "MS Sans Serif", 1, 8, 0, 0);
  EXPECT_TRUE(LoadKeyFontFallback(f, Str("S"), Str("VPS_Text"), 0, Str("FR")));
  ExpectFont(f, "Neutral", 1, 14, 0, 0);
  EXPECT_FALSE(LoadKeyFont(f, Str("S"), Str("VPS_None"), fsFormFontFirst, Str("FR")));
  EXPECT_EQ(S(f.Name), "MS Sans Serif"); // no form font in FR
  // False because the key has no font, yet the form font has been loaded, as the next check shows.
  EXPECT_FALSE(LoadKeyFont(f, Str("S"), Str("VPS_None"), fsFormFontFirst, Str()));
  EXPECT_EQ(S(f.Name), "Tahoma");

  Str spec;
  ReadFontSpecFallback(Str("S"), Str("VPS_Text"), Str("FR"), spec, false);
  EXPECT_EQ(S(spec), S(Spec({"FGCLR=255", "POS=7"})));
  ReadFontSpecFallback(Str("S"), Str("VPS_Text"), Str("FR"), spec, true);
  EXPECT_EQ(S(ReadIniTopKey(spec, Str("FNT"))), "Neutral");

  TFontNameCharsetInfo info;
  GetFontNameCharsetInfo(Str("S"), Str("VPS_Text"), Str("FR"), info, false);
  // An empty name with charset 1 and size 0 are the fallbacks for a text without font keys.
  EXPECT_EQ(S(info.Name) + "/" + std::to_string(info.Charset) + "/" + std::to_string(info.Size),
            "/1/0");
  // Setting the charset of a language without its own font takes the
  // neutral font's keys into the language; its colour and position stay.
  SetFontCharset(Str("S"), Str("VPS_Text"), Str("FR"), true, 204);
  GetFontNameCharsetInfo(Str("S"), Str("VPS_Text"), Str("FR"), info, false);
  // Read without fallback, so the keys now lie in the FR text itself: name and size 14 were copied
  // from the neutral font, and 204 was set on top.
  EXPECT_EQ(S(info.Name) + "/" + std::to_string(info.Charset) + "/" + std::to_string(info.Size),
            "Neutral/204/14");
  Str fr = ReadInfoText(Str("S"), Str("VPS_Text"), Str("FR"));
  // The position is still FR's 7 and not the neutral 1, so the copy took no other keys along.
  EXPECT_EQ(S(ReadIniTopKey(fr, Str("FGCLR"))) + "/" + S(ReadIniTopKey(fr, Str("POS"))), "255/7");
  // An empty language addresses the neutral form font, which is read back below.
  SetFormFontCharset(Str(), 238, false);
  EXPECT_EQ(ReadIniTopKeyInt(ReadInfoTextNeutral(Str("GLOBAL"), Str("VPS_FormFont")),
                             Str("FNTCHSET"), 0),
            238);
  ClearFontKeys(Str("S"), Str("VPS_Text"), Str("FR"));
  fr = ReadInfoText(Str("S"), Str("VPS_Text"), Str("FR"));
  EXPECT_TRUE(ReadIniTopKey(fr, Str("FNT")).Empty());
  EXPECT_EQ(S(ReadIniTopKey(fr, Str("FGCLR"))) + "/" + S(ReadIniTopKey(fr, Str("POS"))), "255/7");
}

TEST(FontSpecs, CaptionsAndStyleText) {
  Str t;
  const struct {
    int32_t Style;
    const char* Text;
  } styles[] = {{5, "Bold, Underline"}, {0, ""}, {15, "Bold, Italic, Underline, Strikeout"}};
  for (const auto& s : styles) {
    FontStyleText(s.Style, t);
    EXPECT_EQ(S(t), s.Text);
  }
  const struct {
    uint32_t Flags;
    // 0x30 holds 0x10 and 0x20, and the lower one names the target; 0x4001 likewise goes by 0x1.
    // 0x2 is not in the table and gives an empty text.
    const char* Target;
  } targets[] = {{0x30, "Form charset"},
                 {0x4001, "Environment charset"},
                 {0x4000, "Uninstaller form charset"},
                 {0x2, ""}};
  for (const auto& c : targets) {
    CharsetTargetName(c.Flags, t);
    EXPECT_EQ(S(t), c.Target) << std::hex << c.Flags;
  }
  CharsetCaption(204, 0x20, t);
  EXPECT_EQ(S(t), "Page charset: RUSSIAN");
  GetRegistryKeyPath(Str("Windows"), t);
  EXPECT_EQ(S(t), "Software\\KERO\\ZUD\\Windows");
  // t still holds the longer path from the call before, so this also shows that the old text is
  // replaced.
  GetRegistryKeyPath(Str(), t);
  EXPECT_EQ(S(t), "Software\\KERO\\ZUD");
}
