/*
 * Checks the name tables, the path splitting and the value conversions with fixed inputs, so no
 * registry is touched. Most checks run from case tables whose rows hold an input and the expected
 * result, and a failing row prints its input or expected text. Output variables start with a
 * recognisable old value where a test must show that they were overwritten or left alone.
 */
#include "sys/RegUtCore.h"

#include <gtest/gtest.h>

#include <string>

TEST(RegNames, RootsAndTypes) {
  EXPECT_EQ(RegRootCodeByName("HKEY_LOCAL_MACHINE"), 0x80000002u);
  EXPECT_EQ(RegRootCodeByName("hkey_current_user"), 0x80000001u);
  EXPECT_EQ(RegRootCodeByName("HKEY_DYN_DATA"), 0x80000006u);
  // One letter short of a real name: a prefix must not match.
  EXPECT_EQ(RegRootCodeByName("HKEY_LOCAL_MACHIN"), 0u);
  EXPECT_EQ(RegRootCodeByName("HKLM"), 0u);
  EXPECT_EQ(RegRootCodeName(0x80000000u), "HKEY_CLASSES_ROOT");
  EXPECT_EQ(RegRootCodeName(0x80000007u), "");

  // Type is expected from Name, then Canonical from Type, so aliases do not come back as given:
  // "t" gives 1, and 1 gives "TEXT".
  struct Case {
    const char* Name;
    uint32_t Type;
    const char* Canonical; // RegTypeName of Type
  };
  const Case cases[] = {
      {"TEXTEXPN", 0x40000002u, "TEXTEXPN"},
      {"textexp", 2, "TEXTEXP"},
      {"TEXTAY", 7, "TEXTAY"},
      {"Text", 1, "TEXT"},
      {"t", 1, "TEXT"},
      {"BINARY", 3, "BINARY"},
      {"b", 3, "BINARY"},
      {"INTEGER", 4, "INTEGER"},
      {"i", 4, "INTEGER"},
      {"Bool", 4, "INTEGER"},
      {"DWORD", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegTypeByName(Str(c.Name)), c.Type) << c.Name;
    // Old text here shows that an unknown type clears the result instead of leaving it.
    Str n("stale");
    RegTypeName(c.Type, n);
    EXPECT_EQ(n, c.Canonical) << c.Name;
  }
  EXPECT_TRUE(RegTypesCompatible(1, 7));
  EXPECT_TRUE(RegTypesCompatible(2, 1));
  EXPECT_TRUE(RegTypesCompatible(3, 3));
  EXPECT_FALSE(RegTypesCompatible(4, 1));
  EXPECT_FALSE(RegTypesCompatible(3, 2));
}

// Only a whole first path component counts as a root, and only the first separator is consumed:
// "Software\\A/B" keeps both of its own. When no root is found the path must come back unchanged.
TEST(RegNames, RootFromPath) {
  struct Case {
    uint32_t Root;
    const char* Path;
    uint32_t WantRoot;
    const char* WantPath;
  };
  const Case cases[] = {
      {0, "HKEY_LOCAL_MACHINE\\Software", 0x80000002u, "Software"},
      {0, "hkey_local_machine/Software", 0x80000002u, "Software"},
      {0, "HKEY_CURRENT_USER\\Software\\A/B", 0x80000001u, "Software\\A/B"},
      {0, "HKEY_USERS", 0x80000003u, ""},
      {0, "HKEY_USERSX\\A", 0, "HKEY_USERSX\\A"},
      {0, "Software\\HKEY_USERS", 0, "Software\\HKEY_USERS"},
      // A given root wins; the path is taken as it stands.
      {0x80000001u, "HKEY_LOCAL_MACHINE\\Software", 0x80000001u, "HKEY_LOCAL_MACHINE\\Software"},
  };
  for (const Case& c : cases) {
    Str p(c.Path);
    EXPECT_EQ(RegSplitRoot(c.Root, p), c.WantRoot) << c.Path;
    EXPECT_EQ(p, c.WantPath) << c.Path;
  }
}

TEST(RegData, TextToDataAndBack) {
  Str data;
  uint32_t size = 99;
  RegTextToData(1, Str("abc"), data, size);
  EXPECT_EQ(size, 4u); // with the terminator
  // The terminator lies behind Data's counted text, where a writer of size bytes will read it.
  EXPECT_EQ(data.c_str()[3], 0);
  // The create bit is added to show that the type is masked before it is chosen.
  RegTextToData(RegFlagCreate | 2, Str(), data, size);
  EXPECT_EQ(size, 0u);
  RegTextToData(3, Str("0a FF-1 x2"), data, size); // odd digit at the end is dropped
  EXPECT_EQ(size, 3u);
  // The explicit length 3 is compared with pairs 0a, FF and 12, the last one joined across the
  // space and the x.
  EXPECT_EQ(std::string(data.View()), std::string("\x0a\xff\x12", 3));
  RegTextToData(4, Str("-2"), data, size);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::string(data.View()), std::string("\xfe\xff\xff\xff", 4));
  RegTextToData(4, Str("none"), data, size);
  EXPECT_EQ(std::string(data.View()), std::string(4, '\0'));

  // Bytes is a std::string built with a length where the data holds zeros, since a plain literal
  // would end at the first one.
  struct Case {
    uint32_t Type;
    std::string Bytes;
    const char* Text;
  };
  const Case cases[] = {
      {1, std::string("abc\0", 4), "abc"},
      {1, "abc", "abc"}, // no terminator stored: the last character stays
      {2, std::string("%X%\0", 4), "%X%"},
      {1, "", ""},
      {3, std::string("\x00\x1f\xa0", 3), "001FA0"},
      {4, std::string("\xd6\xff\xff\xff", 4), "-42"},
      {4, std::string("\x2a\x00", 2), "42"},
      {4, std::string("\x01\x00\x00\x00\x05\x00\x00\x00", 8), "1"},
  };
  for (const Case& c : cases) {
    Str t("stale");
    EXPECT_TRUE(RegDataToText(c.Type, c.Bytes.data(), static_cast<uint32_t>(c.Bytes.size()), t));
    EXPECT_EQ(t, c.Text) << c.Text;
  }
  Str multi;
  // Five bytes: two items with a zero each, then the zero that ends the list. Only that last one
  // may go.
  const std::string m("a\0b\0\0", 5);
  RegDataToText(7, m.data(), 5, multi);
  EXPECT_EQ(std::string(multi.View()), std::string("a\0b\0", 4));
  Str kept("kept");
  // Type 11 is not among the handled ones, so the call must return false and leave the text as it
  // was.
  EXPECT_FALSE(RegDataToText(11, "12345678", 8, kept));
  EXPECT_EQ(kept, "kept");
}
