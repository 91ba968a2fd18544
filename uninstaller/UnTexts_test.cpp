// The wizard's texts: the keys and defaults, the window font record and the
// entries of the single-item list.
#include <gtest/gtest.h>

#include "uninstaller/UnTestUtil.h"
#include "uninstaller/UnLog.h"
#include "uninstaller/UnTexts.h"

// Each round loads a log that gives one key only, which ties three things together: the id, the
// key that fills its slot, and its default. Two rows swapped in the table of defaults would fail
// here, even with the enum untouched.
TEST(UnTexts, KeysAndDefaultsAsTheProductShipsThem) {
  const struct {
    TUninstallTextId Id;
    const char* Key;
    const char* Default;
  } cases[] = {
      {utTitle, "Title", "Error!"},
      {utBtnNext, "UNBTNNEXT", "&Next"},
      {utBtnStart, "UNBTNSTART", "&Start"},
      {utBtnCancel, "UNBTNCANC", "&Exit"},
      {utBtnDlgCancel, "UNBTNDLGCANC", "&Cancel"},
      {utBtnOk, "UNBTNOK", "&Ok"},
      {utBtnYes, "UNBTNYES", "&Yes"},
      {utBtnNo, "UNBTNNO", "&No"},
      {utBtnSkip, "UNBTNSKIP", "&Skip"},
      {utPrgInit, "UNPRGINIT", "Initializing..."},
      {utPrgFiles, "UNPRGFILES", "Files..."},
      {utPrgLinks, "UNPRGLINKS", "Links..."},
      {utPrgRegistry, "UNPRGREGISTRY", "Registry..."},
      {utPrgIniEntries, "UNPRGINIENTRIES", "Ini entries..."},
      {utSubExts, "SUBEXTS", "hlp;gid;fts;ftg;cnt"},
      {utBtnPrev, "UNBTNPREV", ""},
      {utBtnAuto, "UNBTNAUTO", ""},
      {utBtnCustom, "UNBTNCUSTOM", ""},
      {utBtnSelAll, "UNBTNSELALL", ""},
      {utPage1, "PAGE1", ""},
      {utPage2, "PAGE2", ""},
      {utPage3, "PAGE3", ""},
      {utFormFont, "VPS_FormFont", ""},
      {utDlgStart, "DLGSTART", ""},
      {utDlgCancel, "DLGCANCEL", ""},
      {utDlgDllRemove, "DLGDLLREMOVE", ""},
      {utDlgErrRemove, "DLGERRREMOVE", ""},
      {utDlgErrRemoveReg, "DLGERRREMOVEREG", ""},
      {utDlgEndOk, "DLGENDOK", ""},
      {utDlgEndOkNc, "DLGENDOKNC", ""},
      {utDlgEndErrorNc, "DLGENDERRORNC",
       "One or more files have not been removed\r\nbecause an error has occurred.\r\nYou may run "
       "the uninstallation program\r\nagain for removing them."},
      {utDlgReboot, "DLGREBOOT", "System reboot is required.\r\nDo you want to reboot the system now?"},
  };
  // Stops the test when a text is added to the enum but not to this list, where it would otherwise
  // go unchecked.
  ASSERT_EQ(sizeof cases / sizeof cases[0], static_cast<size_t>(UninstallTextCount));
  for (const auto& c : cases) {
    TUninstallTexts texts;
    // A path line and a blank line stand before the section, so the lookup has to find the section
    // and not just a key at the start of the log.
    LoadUninstallTexts(Str("Path=C:\\P\r\n\r\n[") + LogSecUninstallCmd() + "]\r\n" + c.Key +
                           "=from the log\r\n",
                       texts);
    // The value differs from all the defaults, so a match can only come from the log.
    EXPECT_EQ(texts[c.Id], "from the log") << c.Key;
    EXPECT_STREQ(UninstallTextDefault(c.Id), c.Default) << c.Key;
  }
}

TEST(UnTexts, FormFontRecord) {
  // The literals are split after "\x04" because a hex escape takes in every hex digit that
  // follows: "\x04FNT" would read the F as part of the number. The two long faces stand on either
  // side of the limit: 26 letters and 6 digits make 32 characters and are refused, 26 and 5 make
  // 31 and pass.
  const struct {
    const char* Record;
    bool HasFace;
    const char* Face;
    int Charset;
    int Size;
  } cases[] = {
      {"FNT=Tahoma\x04" "FNTCHSET=0\x04" "FNTSZ=9", true, "Tahoma", 0, 9},
      {"fnt=\"Courier New\"\x04" "fntsz=12", true, "Courier New", 1, 12},
      // Without a face only the character set and the size apply.
      {"FNTCHSET=204\x04" "FNTSZ=10", false, "", 204, 10},
      // A size that is not a positive number keeps the current one.
      {"FNT=Arial\x04" "FNTSZ=0", true, "Arial", 1, 0},
      {"FNT=Arial\x04" "FNTSZ=-8", true, "Arial", 1, 0},
      {"FNT=Arial\x04" "FNTSZ=big", true, "Arial", 1, 0},
      // A character set that is no byte gives the default.
      {"FNTCHSET=300", false, "", 1, 0},
      {"FNTCHSET=x", false, "", 1, 0},
      // A face the font cannot take (32 characters or more) is none.
      {"FNT=ABCDEFGHIJKLMNOPQRSTUVWXYZ123456\x04" "FNTSZ=9", false, "", 1, 9},
      {"FNT=ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", 1, 0},
      {"", false, "", 1, 0},
  };
  for (const auto& c : cases) {
    TFormFont f;
    ParseFormFont(c.Record, f);
    EXPECT_EQ(f.HasFace, c.HasFace) << c.Record;
    EXPECT_EQ(f.Face, c.Face) << c.Record;
    EXPECT_EQ(f.Charset, c.Charset) << c.Record;
    EXPECT_EQ(f.Size, c.Size) << c.Record;
  }
}

TEST(UnTexts, SingleItemEntries) {
  // No split literals are needed here, as the letters behind "\x04" are no hex digits. The path
  // holds a ": " of its own on purpose.
  const Str file = "Name=C:\\App\\a: b.txt\x04InstMode=$43\x04Groups=Main";
  const Str reg = "Key=HKEY_CURRENT_USER\\Software\\App\x04Name=V";
  Str entry, record, shown;
  MakeItemEntry(0, file, entry);
  EXPECT_EQ(entry, "FILE: " + file);
  // The record itself may hold ": "; the entry splits at the first one.
  EXPECT_EQ(SplitItemEntry(entry, record), 0);
  EXPECT_EQ(record, file);
  ItemEntryDisplayText(entry, shown);
  // InstMode=$43 is gone together with its separator, so a single ", " is left between Name and
  // Groups.
  EXPECT_EQ(shown, "FILE: Name=C:\\App\\a: b.txt, Groups=Main");

  MakeItemEntry(3, "Name=C:\\w.ini\x04Sec=S\x04Key=K", entry);
  EXPECT_EQ(entry, "INI FILE ENTRY: Name=C:\\w.ini\x04Sec=S\x04Key=K");
  EXPECT_EQ(SplitItemEntry(entry, record), 3);
  ItemEntryDisplayText(entry, shown);
  EXPECT_EQ(shown, "INI FILE ENTRY: Name=C:\\w.ini, Sec=S, Key=K");

  // A record without InstMode is shown whole.
  MakeItemEntry(2, reg, entry);
  ItemEntryDisplayText(entry, shown);
  EXPECT_EQ(shown, "REGISTRY: Key=HKEY_CURRENT_USER\\Software\\App, Name=V");
  // A record with nothing but InstMode ends up empty, and only the kind and ": " are shown.
  MakeItemEntry(1, "InstMode=3", entry);
  ItemEntryDisplayText(entry, shown);
  EXPECT_EQ(shown, "LINK: ");

  // No separator, no blank after the colon, an unknown kind, and a kind in lower case: kind names
  // are compared exactly.
  for (const char* bad : {"", "FILE:x", "FOLDER: Name=x", "file: Name=x"})
    EXPECT_EQ(SplitItemEntry(bad, record), -1) << bad;
}
