/*
 * Checks the builder's shared constants and start-up defaults against texts spelled out in full.
 * The first four tests call their functions and read the token table without running start-up. The
 * last one calls InitUZUD_181_Const and DoneUZUD_181_Const in matched pairs and reads the global
 * strings in between, since the final shutdown empties them.
 */
#include "project/utils/UZUD_181_Const.h"

#include <gtest/gtest.h>

#include <string>

#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/TextTestUtil.h"

namespace {

// Equality needs both a true return and a Relation of 1, so a call that returns false never counts
// as a match.
bool KeyLinesEqual(const char* a, const char* b, uint32_t flags = 0) {
  TCompareResult r{};
  return CompareKeyLines(a, b, static_cast<int32_t>(std::strlen(a)),
                         static_cast<int32_t>(std::strlen(b)), 0, flags, nullptr, r) &&
         r.Relation == 1;
}

} // namespace

TEST(BuilderConst, InstModeTokenIsEightUpperCaseHexDigits) {
  // The token is replaced where it stands and its neighbours keep their places; 0x8027 is padded
  // to $00008027.
  Str d = "Groups=BASE\x04InstMode=1\x04Name=x";
  SetInstModeToken(d, 0x8027);
  EXPECT_EQ(S(d), "Groups=BASE\x04InstMode=$00008027\x04Name=x");
  // An empty text receives the token alone, with no \x04 before it.
  Str e;
  SetInstModeToken(e, 0xABCDEF12);
  EXPECT_EQ(S(e), "InstMode=$ABCDEF12");
}

TEST(BuilderConst, KeyLinesCompareByTheirKey) {
  EXPECT_TRUE(KeyLinesEqual("FNT=Arial", "FNT=Tahoma"));
  EXPECT_TRUE(KeyLinesEqual("fnt=Arial", "FNT=Tahoma"));
  EXPECT_FALSE(KeyLinesEqual("fnt=Arial", "FNT=Tahoma", 1)); // case-sensitive call
  // FNT is only the beginning of FNTSZ, so the whole key has to match, even where the values are
  // the same.
  EXPECT_FALSE(KeyLinesEqual("FNT=Arial", "FNTSZ=Arial"));
  // A line without an equals sign counts as all key.
  EXPECT_TRUE(KeyLinesEqual("FNT", "FNT=x"));
  // The key-line list finds a line by its key alone.
  Str lines = "POS=1\r\nFNT=Arial\r\nALIGN=0";
  // Entry 11 splits at line ends and carries the compare function; FNT is found at item 1, counted
  // from 0, although its value differs.
  EXPECT_EQ(FindTokenItem(lines, "fnt=Tahoma", 0, ConstTknInfos()[11]), 1);
  EXPECT_EQ(FindTokenItem(lines, "FNTSZ=8", 0, ConstTknInfos()[11]), -1);
}

TEST(BuilderConst, TokenDescriptionsInTheirOrder) {
  const char* const delims[ConstTknInfoCount] = {
      ";",    ":",    "::",   "\x03", ",",      "*",      "\x0E",   "\x0F", "::",   "^",
      "\x07", "\r\n", "\x02", "\x02", "\r\n\"", "\r\n\"", "\r\n\"", "",     "=",    "\r\n",
      "\r\n", ",",    ":",    ",",    "^",      ";",      "|",      "\\",   "\x0E", "\x0F"};
  for (int32_t i = 0; i < ConstTknInfoCount; ++i) {
    const TTknInfo& t = ConstTknInfos()[i];
    // Entry 17 is a single zero byte, which a C string cannot show as content, so its expected
    // value is built with an explicit length of one.
    std::string want = i == 17 ? std::string(1, '\0') : std::string(delims[i]);
    EXPECT_EQ(S(t.Delimiter), want) << i;
    EXPECT_EQ(t.Flags, 0u) << i;
    EXPECT_EQ(t.Compare != nullptr, i == 11) << i;
  }
}

TEST(BuilderConst, FilePathModeNames) {
  struct Case {
    int32_t mode;
    const char* name;
  } cases[] = {{0, "PM_NONE"}, {1, "PM_RELATIVE"}, {2, "PM_ABSOLUTE"}, {3, ""}, {-1, ""}};
  for (const Case& c : cases) {
    // The old text shows that an unknown mode, here 3 or -1, empties the result instead of leaving
    // it untouched.
    Str n = "stale";
    GetFilePathModeName(c.mode, n);
    EXPECT_EQ(S(n), c.name) << c.mode;
  }
}

TEST(BuilderConst, StartUpWritesTheDefaultUninstallerItems) {
  InitUZUD_181_Const();
  EXPECT_EQ(CurrentPageNumber, -1);
  EXPECT_EQ(S(DefaultUninstallFileRecord),
            "Groups=BASE\x04InstMode=$00008027\x04Name=\xAB@W\xBB\\zud_un10.exe\x04"
            "Time=2007/07/07 17:30:00\x04Pack id=#UNINSTALLER#");
  const char* const uninstallKey =
      "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\\xAB@"
      "UNINSTKEY\xBB";
  struct Case {
    const char *mode, *key, *name, *type, *data;
  } cases[DefaultUninstallRegCount] = {
      {"$00010003", uninstallKey, "UninstallString", "T",
       "\"\xAB@W\xBB\\zud_un10.exe\" /C=UC /N=\"\xAB@UNINSTKEY\xBB\" "
       "/PN=\"\xAB@PRODUCTCAPTION\xBB\""},
      {"$00010003", uninstallKey, "DisplayName", "T", "\xAB@PRODUCTCAPTION\xBB"},
      {"$00010003", uninstallKey, "Product", "T", "\xAB@UNINSTKEY\xBB"},
      {"$00010003", uninstallKey, "Publisher", "T", "\xAB@COMPANY\xBB"},
      {"$00010002", uninstallKey, "UserCount", "I", "0"},
      {"$00030003", "HKEY_CURRENT_USER\\UserUninstall\\\xAB@UNINSTKEY\xBB", "LogFile", "T",
       "\xAB@T\xBB\\instlog.rwq"},
  };
  for (int32_t i = 0; i < DefaultUninstallRegCount; ++i) {
    const Str& r = DefaultUninstallRegRecords[i];
    const Case& c = cases[i];
    // "Data=" is a literal of its own because D and a are hex digits: written together, the escape
    // \x04 would swallow them.
    EXPECT_EQ(S(r), std::string("Groups=BASE\x04InstMode=") + c.mode + "\x04Key=" + c.key +
                        "\x04Name=" + c.name + "\x04Type=" + c.type + "\x04" + "Data=" + c.data)
        << i;
    // The first record's data holds equals signs and quotes of its own, and has to come back
    // whole.
    EXPECT_EQ(S(ReadIniTopKey(r, "Data")), c.data) << i;
  }
  // The UninstallString data above is UninstallerPath in quotes, a space and then this tail.
  EXPECT_EQ(S(UninstallCommandTail),
            "/C=UC /N=\"\xAB@UNINSTKEY\xBB\" /PN=\"\xAB@PRODUCTCAPTION\xBB\"");
  EXPECT_EQ(S(UninstallHiddenCommandTail), "/C=UCH /N=\"\xAB@UNINSTKEY\xBB\"");
  EXPECT_EQ(S(UninstallCaption), "Uninstall \xAB@PRODUCT\xBB");
  EXPECT_EQ(S(UninstallerPath), "\xAB@W\xBB\\zud_un10.exe");
  EXPECT_EQ(ProjectThumbnail.Size, 0);

  // A second start-up is counted, not repeated; the last shutdown frees.
  PrjInfoText = "[GLOBAL]\r\nProduct=P";
  // The count goes to two here, so the first shutdown only lowers it to one and PrjInfoText
  // survives; the second reaches zero and empties the strings.
  InitUZUD_181_Const();
  DoneUZUD_181_Const();
  EXPECT_EQ(S(PrjInfoText), "[GLOBAL]\r\nProduct=P");
  DoneUZUD_181_Const();
  EXPECT_TRUE(PrjInfoText.Empty());
  EXPECT_TRUE(DefaultUninstallFileRecord.Empty());
}
