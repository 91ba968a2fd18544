/*
 * Pins the converters between the project's setting texts and their numbers in both directions.
 * Literal cases come first: duplicate values, unknown texts and values with no row of their own.
 * Then every listed table is walked, with the expected answer worked out from the plain Entries
 * rows and the actual one fetched through the matching Table. Two further checks compare the
 * colour rows with ImageMagick's list and exercise folder names. The tests share no state, so they
 * can run in any order.
 */
#include "project/utils/UZUD_181_Utils_enums.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "project/utils/UZUD_181_Utils_enums_tables.h"
#include "text/Strut.h"
#include "text/TextTestUtil.h"

TEST(Enums, EdgeCasesOfTheConverters) {
  // The expected value is exactly 2847 * 1024 = 2915328 bytes, not 2.8 * 1048576, so it must come
  // from a stored row and not from arithmetic on the text.
  EXPECT_EQ(DiskSizeFromText("2.8 MB"), 0x2C7C00);
  EXPECT_EQ(DiskSizeFromText("3 Mb"), 0x7FFFFFFF);
  EXPECT_EQ(S(DiskSizeToText(0x7FFFFFFF)), "No limits");
  EXPECT_EQ(SysChangeKindFromText("File types"), 2);
  // Matching is exact in case here: the lower-case text finds nothing and yields 0, while
  // LangIdFromText and the colour lookup ignore case.
  EXPECT_EQ(SysChangeKindFromText("file types"), 0);
  EXPECT_EQ(LangIdFromText("VIETNAMESE", -1), 0x2A);
  EXPECT_EQ(LangIdFromText("KLINGON", -1), -1);
  EXPECT_EQ(S(LangIdToText(0x12)), "KOREAN");
  // Croatian and Serbian share primary language 0x1A, so the order of the rows decides which name
  // comes back.
  EXPECT_EQ(S(LangIdToText(0x1A)), "CROATIAN");
  EXPECT_EQ(S(SubLangIdToText(2)), "SYS_DEFAULT");
  EXPECT_EQ(OrientationFromText("Vertical", 1), 0);
  EXPECT_EQ(S(EdgesToText(0)), "None");
  EXPECT_EQ(S(EdgesToText(6)), "None");
  EXPECT_EQ(S(EdgesToText(3)), "Etched");
  EXPECT_EQ(EdgesModeFromText("Client"), 0x100000);
  EXPECT_EQ(S(EdgesModeToText(0x100000)), "Client");
  EXPECT_EQ(S(OSVersionToTag(0x20502)), ">=2003");
  // Two captions can lead to one tag: the XP 64bit caption and tag >=2003 both belong to version
  // 5.2, code 0x20502.
  EXPECT_EQ(S(OSCaptionToTag("Equal or higher than WINDOWS XP 64bit")), ">=2003");
  EXPECT_EQ(S(OSTagToCaption("<=nt4")), "Equal or lower than NT4");
  EXPECT_EQ(S(OSTagToCaption("W11")), "");
  EXPECT_EQ(S(OSCaptionToTag("")), "");
  EXPECT_EQ(TextPosFromText("TopLeft", -1), 0x20);
  // Both 0 and 0x20 read as TopLeft, but TopLeft reads back as 0x20, so a round trip turns 0 into
  // 0x20.
  EXPECT_EQ(S(TextPosToText(0)), "TopLeft");
  EXPECT_EQ(S(TextPosToText(0x20)), "TopLeft");
  // Colours are COLORREF values with red in the low byte: 0xFFFF00 is blue 255, green 255, red 0.
  EXPECT_EQ(S(ColorToText(0xFFFF00)), "Aqua");
  EXPECT_EQ(S(ColorToText(0xFF00FF)), "Fuchsia");
  EXPECT_EQ(S(ColorToText(0x123456)), "");
  EXPECT_EQ(ColorFromText("none", 0), 0x1FFFFFFF);
  EXPECT_EQ(ColorFromText("Chocolate", 0), 0x3399);
  EXPECT_EQ(UpdateModeFromText("Upgrade"), -1);
  EXPECT_EQ(OldUpdateActionFromText("patch"), 0x10);
  EXPECT_EQ(ResTypeFromText("STRING (ASCII)"), static_cast<int32_t>(0x80000006U));
  EXPECT_EQ(S(ResTypeToText(static_cast<int32_t>(0x80000006U))), "STRING (ASCII)");
  EXPECT_EQ(S(TextRotationToText(4)), "180\xB0");
}

TEST(Enums, FallbackTextsForValuesOutsideTheTables) {
  // Holding the converter as a function pointer lets one loop drive them all. Some answer an
  // unlisted value with a default text and others with an empty one, and callers see that
  // difference.
  struct Case {
    Str (*ToText)(int32_t);
    int32_t value;
    const char* want;
  } cases[] = {
      {PicturePosToText, 0x12345, "Center"},
      {ButtonsPosToText, 7, "Bottom"},
      {ButtonModeToText, 9, "No buttons"},
      {AgreementModeToText, 9, "No buttons"},
      {PageTitleModeToText, 2, "Disabled"},
      {ListModeToText, 2, "Notes by side"},
      {PerMachineToText, 2, "Per user"},
      {BackgroundAreaToText, 2, "Page area"},
      {BackclothPicturePosToText, 0, "TopLeft H"},
      {TextAlignToText, 0x300, "TopLeft"},
      {TextRotationToText, 3, "Normal"},
      {TextPosToText, 3, "TOP"},
      {OrientationToText, 2, "Vertical"},
      {DirectionToText, 2, "Vertical"},
      {SideToText, 0, "Left"},
      {EdgesModeToText, 0, "Client"},
      {Mode3264ToText, 0, "32bit only package - install on 32bit and 64bit machines"},
      {Mode3264ToText, static_cast<int32_t>(0x80000003U),
       "32bit plus 64bit - install both on 64bit machines"},
      {DiskSizeToText, 1, ""},
      {CompressionToText, 1, ""},
      {ExecTimeToText, 3, ""},
      {ShowModeToText, 4, ""},
      {PackageKindToText, 3, ""},
      {PackageKindToText, 2, "Add-on package"},
      {ExtensionsModeToText, 0x11, "Remote extensions package"},
  };
  for (const Case& c : cases) EXPECT_EQ(S(c.ToText(c.value)), c.want) << c.want;
}

TEST(Enums, HotKeys) {
  // The key code sits in the low byte and the modifiers in the high byte: F5 is 0x74, SHIFT 1 plus
  // Extended 8 is 9, giving 0x0974.
  EXPECT_EQ(HotKeyFromText("F5", "SHIFT + Extended"), 0x0974);
  EXPECT_EQ(HotKeyFromText("a", "alt"), 0x0441);
  // An unknown key leaves the low byte zero but keeps the modifier, so the result is not 0 as a
  // whole.
  EXPECT_EQ(HotKeyFromText("Nope", "CTRL"), 0x0200);
  EXPECT_EQ(HotKeyFromText("B", ""), 0x42);
  EXPECT_EQ(S(HotKeyToText(0x0674)), "ALT + CTRL + F5");
  EXPECT_EQ(S(HotKeyToText(0x0F41)), "ALT + CTRL + SHIFT + Extended + A");
  EXPECT_EQ(S(HotKeyToText(0x41)), "A");
  EXPECT_EQ(S(HotKeyKeyToText(0x0974)), "F5");
  EXPECT_EQ(S(HotKeyModifiersToText(0x0974)), "SHIFT + Extended");
  Str t;
  HotKeyToText(0x0291, t);
  EXPECT_EQ(S(t), "CTRL + SCROLL LOCK");
}

// Every row reads back through its table: a text gives the value of the
// first row with that text (in either case), a value the text of the first
// row with that value.
TEST(Enums, EveryRowReadsBackFirstMatchFirst) {
  struct Table {
    const char* name;
    const TStrTableEntry* rows;
    size_t count;
    const void* table;
  };
// Pastes the name onto Entries and Table, so a new enumeration needs both under the same prefix to
// join the list.
#define ROWS(Name)                                                                                 \
  { #Name, Name##Entries, std::size(Name##Entries), Name##Table }
  const Table tables[] = {
      ROWS(DiskSize),       ROWS(Compression),    ROWS(ExecTime),        ROWS(SysChangeKind),
      ROWS(ResType),        ROWS(LangId),         ROWS(SubLangId),       ROWS(ShowMode),
      ROWS(ButtonMode),     ROWS(UpdateMode),     ROWS(OldUpdateAction), ROWS(PackageKind),
      ROWS(ExtensionsMode), ROWS(PageTitleMode),  ROWS(ListMode),        ROWS(PerMachine),
      ROWS(Mode3264),       ROWS(BackgroundArea), ROWS(PicturePos),      ROWS(BackclothPicturePos),
      ROWS(ButtonsPos),     ROWS(TextAlign),      ROWS(TextRotation),    ROWS(TextPos),
      ROWS(Orientation),    ROWS(Side),           ROWS(Edges),           ROWS(EdgesMode),
      ROWS(Color),          ROWS(HotKeyKey),      ROWS(HotKeyModifier),  ROWS(FolderVar),
  };
#undef ROWS
  for (const Table& t : tables) {
    for (size_t i = 0; i < t.count; ++i) {
      const TStrTableEntry& r = t.rows[i];
      int32_t firstValue = r.Id;
      const char* firstText = r.Name;
      for (size_t j = 0; j < i; ++j) {
        // An earlier row with the same text wins, and the test on firstValue stops the search from
        // replacing a value already taken over.
        if (std::string_view(t.rows[j].Name) == r.Name && firstValue == r.Id)
          firstValue = t.rows[j].Id;
        // Compares pointers, not characters: firstText is replaced only while it still points at
        // this row's own text.
        if (t.rows[j].Id == r.Id && firstText == r.Name) firstText = t.rows[j].Name;
      }
      EXPECT_EQ(LookupStrId(r.Name, t.table, 0x5A5A5A5A, 1), firstValue) << t.name << " " << r.Name;
      Str up = r.Name;
      // The lookup is repeated on a recased copy and must give the same value.
      ChangeCase(up, 0, -1, 0x100);
      EXPECT_EQ(LookupStrId(up, t.table, 0x5A5A5A5A, 1), firstValue) << t.name << " " << r.Name;
      Str text;
      GetIdName(r.Id, t.table, text);
      EXPECT_EQ(S(text), firstText) << t.name << " " << r.Name;
    }
  }
  // Fixed row counts make an added or dropped row fail here, since the loop above adapts to
  // whatever size it finds.
  EXPECT_EQ(std::size(LangIdEntries), 44u);
  EXPECT_EQ(std::size(SubLangIdEntries), 78u);
  EXPECT_EQ(std::size(ColorEntries), 167u);
  EXPECT_EQ(std::size(HotKeyKeyEntries), 107u);
  EXPECT_EQ(std::size(HotKeyModifierEntries), 15u);
  EXPECT_EQ(std::size(TextPosEntries), 26u);
  EXPECT_EQ(std::size(OSVersionRows), 30u);
  for (const TOSVersionRow& r : OSVersionRows) {
    // Rows may share a code, but a repeated tag or caption would have to carry the same code to
    // pass.
    EXPECT_EQ(OSVersionFromTag(r.Tag), r.Code) << r.Tag;
    EXPECT_EQ(OSVersionFromCaption(r.Caption), r.Code) << r.Caption;
  }
}

#ifndef _WIN32
// The named colours against ImageMagick's colour list (SVG names where a name
// has several): a value of ours that departs from it must be listed here.
TEST(Enums, NamedColoursMatchImageMagick) {
  // popen starts a shell, so it succeeds even when the program is absent; the size check after the
  // loop catches that case.
  FILE* p = popen("/usr/bin/convert -list color 2>/dev/null", "r");
  ASSERT_NE(p, nullptr);
  // name (lower case, no '_') -> COLORREF, SVG entries winning.
  std::map<std::string, uint32_t> known;
  std::set<std::string> svg;
  char line[512];
  while (fgets(line, sizeof line, p)) {
    char name[128], comp[256] = "";
    unsigned r, g, b;
    // Name and three components are required, the trailing list of sources is optional. Headings
    // and other notations convert fewer than four fields and are skipped.
    if (sscanf(line, "%127s srgb(%u,%u,%u) %255[^\n]", name, &r, &g, &b, comp) < 4) continue;
    std::string n;
    for (const char* c = name; *c; ++c) n += static_cast<char>(tolower(*c));
    bool isSvg = std::string_view(comp).find("SVG") != std::string_view::npos;
    // The first entry for a name stays until an SVG one replaces it; after that nothing does.
    if (known.count(n) && (svg.count(n) || !isSvg)) continue;
    // Packs to COLORREF order: chocolate, srgb(210,105,30), becomes 0x1E69D2.
    known[n] = b << 16 | g << 8 | r;
    if (isSvg) svg.insert(n);
  }
  // Closed before the assertion, which returns from the test on failure and would leave the pipe
  // open.
  pclose(p);
  ASSERT_GT(known.size(), 100u) << "ImageMagick's colour list is missing (/usr/bin/convert)";

  // Our departures, kept because projects store the values.
  const std::map<std::string, uint32_t> departures = {
      {"aquamarine", 0xFFD47F},    // theirs 0xD4FF7F
      {"bisque", 0xC4FFE4},        // theirs 0xC4E4FF
      {"chocolate", 0x3399},       // theirs 0x1E69D2
      {"darkseagreen", 0x8FBC8D},  // theirs 0x8FBC8F
      {"darkturquoise", 0xD1DE00}, // theirs 0xD1CE00
      {"gray", 0x808080},          // theirs 0x7E7E7E
      {"pink", 0xCBC8FF},          // theirs 0xCBC0FF
      {"strongorange", 0x80FF},    // no such name there
  };
  for (const TStrTableEntry& e : ColorEntries) {
    std::string_view name = e.Name;
    // None is a marker value and the SYS rows hold system colour indexes, so neither has an RGB
    // value to compare.
    if (name == "None" || name.substr(0, 4) == "SYS ") continue;
    std::string n;
    for (char c : name)
      if (c != '_') n += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    uint32_t ours = static_cast<uint32_t>(e.Id);
    auto d = departures.find(n);
    if (d != departures.end()) {
      EXPECT_EQ(ours, d->second) << name;
      if (known.count(n)) {
        // Once both sides agree, the entry in departures is stale and this fails until it is
        // removed.
        EXPECT_NE(known[n], ours) << name << " no longer departs";
      }
      continue;
    }
    // Stops the test at a missing name, which also keeps known[n] below from inserting a zero
    // colour.
    ASSERT_TRUE(known.count(n)) << name;
    EXPECT_EQ(ours, known[n]) << name << std::hex << " theirs 0x" << known[n];
  }
}
#endif

TEST(Enums, FolderRootsAndFolderVariables) {
  // Being a root and having an id are separate answers: @HKDD is a root without an id,
  // @QUICKLAUNCH has an id but is no root.
  struct Case {
    const char* name;
    bool root;
    int32_t id; // with the default -1
  } cases[] = {
      {"@T", true, 1},
      {"\xAB@t\xBB", true, 1},
      {"\xAB@SMFOLDER\xBB", true, 9},
      {"@COMMON_SMFOLDER", false, 18},
      {"@COMMON_SMPROGRAMS", false, 15},
      {"\xAB@HKLM\xBB", true, 0},
      {"@HKDD", true, -1},
      {"...", false, 14},
      {"..", false, 13},
      {"@QUICKLAUNCH", false, 19},
      {"\xAB@T", false, -1}, // no closing delimiter: not stripped
      {"@TX", false, -1},
      {"", false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFolderRootName(c.name), c.root) << c.name;
    EXPECT_EQ(GetFolderVarId(c.name, -1), c.id) << c.name;
  }
  // Without a default an unknown name gives 0, the same as the id of @HKLM; passing -1 tells them
  // apart.
  EXPECT_EQ(GetFolderVarId("@Nothing"), 0);
  EXPECT_TRUE(IsTargetFolderVar("\xAB@T\xBB"));
  EXPECT_FALSE(IsTargetFolderVar("\xAB@W\xBB"));

  // The variable must open the path, in either case, with or without anything after it.
  struct PathCase {
    const char* path;
    bool target;
  } paths[] = {
      {"\xAB@T\xBB\\bin\\app.exe", true}, {"\xAB@T\xBB", true},       {"\xAB@t\xBB\\", true},
      {"\xAB@W\xBB\\bin", false},         {"bin\\\xAB@T\xBB", false}, {"", false},
  };
  for (const PathCase& c : paths) EXPECT_EQ(StartsWithTargetFolder(c.path), c.target) << c.path;
}
