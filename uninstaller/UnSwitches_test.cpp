/*
 * Checks how the uninstaller's command line becomes settings: mode names map to bit masks, single
 * switches are cut out of the parameter string, and whole lines fill TUninstallSwitches, with
 * defaults where a switch is missing or unusable. The later tests cover the fields in messages and
 * item texts, the modes that report an exit code, and the texts read from a log. The tests share
 * no state.
 */
#include <gtest/gtest.h>

#include "uninstaller/UnTestUtil.h"
#include "uninstaller/UnSwitches.h"

// Letter case does not matter ("ulh" and "uc" are found), but the whole name must match: "U",
// "UCX" and "UCHH" come close to real names and still give umDefault.
TEST(UnSwitches, ModeTable) {
  struct {
    const char* Text;
    uint32_t Mode;
  } cases[] = {
      {"T", 0x00000002},    {"UL", 0x00000102},   {"ulh", 0x00010102}, {"uc", 0x00000104},
      {"UCH", 0x00010104},  {"UD", 0x00010504},   {"ULD", 0x00010502}, {"LPDC", 0x00014002},
      {"lrdl", 0x00018002}, {"ULR", 0x00010202},  {"RES", 0x00010800}, {"IS", 0x00310000},
      {"US", 0x00110000},   {"ISM", 0x00330000},  {"USM", 0x00130000}, {"ARF", 0x00012000},
      {"ARR", 0x00011000},  {"FR", 0x00410000},   {"", umDefault},     {"UCX", umDefault},
      {"U", umDefault},     {"UCHH", umDefault},
  };
  for (auto& c : cases) EXPECT_EQ(LookupUninstallMode(c.Text), c.Mode) << c.Text;
}

TEST(UnSwitches, ReadSwitch) {
  struct {
    const char* Params;
    const char* Name;
    const char* Value;
  } cases[] = {
      {"/C=UC /N=\"My App\" /PN=\"My App 1.0\"", "N", "My App"},
      {"/C=UC /N=\"My App\" /PN=\"My App 1.0\"", "pn", "My App 1.0"},
      {"/c=uc", "C", "uc"},
      // A blank and "/" inside quotes does not start an item.
      {"/N=\"C:\\a /b\\log.txt\" /C=UL", "N", "C:\\a /b\\log.txt"},
      {"/N=\"C:\\a /b\\log.txt\" /C=UL", "C", "UL"},
      // A "/" not behind a blank belongs to the value.
      {"/N=a/b /C=T", "N", "a/b"},
      {"/C=T", "N", ""},
      {"/NAME=x /N=y", "N", "y"},
      {"  /T=  250  ", "T", "250"},
      {"C:\\logs\\app.log", "C", ""},
  };
  // A name counts only when it is complete up to the "=": in "/NAME=x /N=y" the switch N gives y,
  // not x.
  for (auto& c : cases) {
    Str v;
    ReadSwitch(c.Params, c.Name, v);
    EXPECT_EQ(v, c.Value) << c.Params << " / " << c.Name;
  }
}

TEST(UnSwitches, ReadSwitchesDefaultsAndGroups) {
  struct {
    const char* Params;
    uint32_t Mode;
    const char* ProductName;
    const char* Groups;
    int32_t Hold;
  } cases[] = {
      {"/C=uc /N=App", 0x104, "App", "", 500},
      {"/C=UL /N=x /PN=Product /G=A;BASE;B /T=40", 0x102, "Product", "A;B", 40},
      {"/C=UL /N=x /G=base", 0x102, "x", "", 500},
      {"/C=UL /N=x /T=soon", 0x102, "x", "", 500},
      {"/C=UL /N=x /T=", 0x102, "x", "", 500},
      {"", umDefault, "", "", 500},
  };
  for (auto& c : cases) {
    // Without a usable /T the hold is 500, and without /PN the product name is the value of /N.
    // BASE is dropped from the groups in upper or lower case, so "A;BASE;B" leaves "A;B".
    TUninstallSwitches s;
    ReadSwitches(c.Params, s);
    EXPECT_EQ(s.UninstallMode, c.Mode) << c.Params;
    EXPECT_EQ(s.ProductName, c.ProductName) << c.Params;
    EXPECT_EQ(s.Groups, c.Groups) << c.Params;
    EXPECT_EQ(s.StatusHoldMs, c.Hold) << c.Params;
  }
}

TEST(UnSwitches, ExpandMessageFields) {
  Str t = "log %LP, key %CN, product %PN, again %PN";
  ExpandMessageFields(t, "C:\\l.log", "Key", "Prod");
  EXPECT_EQ(t, "log C:\\l.log, key Key, product Prod, again Prod");
  // Values are data: a field name inside one is not replaced again.
  t = "%LP|%PN";
  // The first value holds two field names of its own; only the %PN behind the "|" comes from the
  // template and turns into "pn".
  ExpandMessageFields(t, "%PN%CN", "cn", "pn");
  EXPECT_EQ(t, "%PN%CN|pn");
}

TEST(UnSwitches, ExitCodeModes) {
  for (const char* m : {"ULH", "UCH", "UD", "ULD"})
    EXPECT_TRUE(ModeReportsExitCode(LookupUninstallMode(m))) << m;
  for (const char* m : {"UL", "UC", "T", "LPDC", "ULR", "RES", "IS", "FR", ""})
    EXPECT_FALSE(ModeReportsExitCode(LookupUninstallMode(m))) << m;
}

#include "uninstaller/UnTexts.h"

TEST(UnTexts, DefaultsAndLogValues) {
  TUninstallTexts t;
  LoadUninstallTexts("[UNINSTALLCMD]\r\nTitle=Acme|#39s removal\r\nUNBTNNO=\r\nPAGE1=a|nb\r\n", t);
  EXPECT_EQ(t[utTitle], "Acme's removal");
  EXPECT_EQ(t[utBtnNo], "&No"); // an empty value keeps the default
  EXPECT_EQ(t[utPage1], "a\r\nb");
  EXPECT_EQ(t[utBtnPrev], "");
  EXPECT_EQ(t[utSubExts], "hlp;gid;fts;ftg;cnt");
  Str s = "File %FILE% / key %REGISTRY%";
  // Each value holds the other's field name, so a replacement that scanned its own output would
  // fail here in either order.
  ExpandItemFields(s, "a%REGISTRY%.txt", "HKEY\\%FILE%");
  EXPECT_EQ(s, "File a%REGISTRY%.txt / key HKEY\\%FILE%");
}
