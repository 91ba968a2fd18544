/*
 * Checks the routines that read, edit and compare uninstall logs: ini-like texts whose values can
 * hold lists of records. A value is fetched by section and key, split into records at line breaks,
 * and a record is taken apart into fields at the character \x04; the way back joins the records
 * and writes the value over the old one. Item comparison by list kind underlies the tests of
 * subtraction, pools, appenders and aliases. Only the first test reads a file, the others work on
 * literals in memory. No state is shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "uninstaller/UnTestUtil.h"
#include "uninstaller/UnLog.h"

namespace {

// Binary mode keeps each \r\n as it is stored; a text mode read on Windows would shorten it and
// the byte comparison would no longer test the file. A file that cannot be opened gives an empty
// text, which the length check of the caller catches.
Str ReadGolden() {
  std::ifstream f(ZUD_SOURCE_DIR "/uninstaller/testdata/golden.log", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string s = ss.str();
  return Str(std::string_view(s));
}

// Section and key of one log entry, copied out during the walk so that the text can be rewritten
// afterwards without a walk in progress.
struct TEntry {
  Str Section, Key;
};
// Callback for ForEachIniEntry. User must point to a std::vector<TEntry>, because the cast is
// unchecked. Calls with an empty key are passed over, as there is no value to fetch for them.
bool Collect(const Str& Section, const Str& Key, void* User) {
  if (!Key.Empty()) static_cast<std::vector<TEntry>*>(User)->push_back({Section, Key});
  return true;
}

} // namespace

TEST(UnLog, GoldenLogRoundTrip) {
  const Str golden = ReadGolden();
  // ASSERT ends the test here when the file was not read. With an empty text the round trip below
  // would compare nothing with nothing.
  ASSERT_GT(golden.Length(), 1000);
  std::vector<TEntry> entries;
  ForEachIniEntry(golden, &LogTextSyntax, Collect, &entries, 3);
  ASSERT_GT(entries.size(), 30u);
  // Every value written back over itself leaves the bytes as they were, and
  // every item rebuilt field by field gives its record back.
  Str text = golden;
  int32_t items = 0;
  for (const TEntry& e : entries) {
    Str v;
    GetLogValue(text, e.Section, e.Key, v);
    TItemList list;
    SplitItemList(v, list);
    // Only values that look like items are taken apart: more than one record, or a field separator
    // in the text. A plain single value goes straight to SetLogValue.
    if (list.size() > 1 || v.View().find('\x04') != std::string_view::npos) {
      for (Str& record : list) {
        // The loop variable is a reference and SetItemField edits it in place, so the copy is the
        // only thing left to compare with. The edited records are also what JoinItemList puts back
        // into the value.
        Str before = record;
        for (const char* f : {"Name", "Key", "Sec", "Groups", "InstMode", "3264", "Args", "RWOP",
                              "RWV", "ExecMode"}) {
          Str field;
          GetItemField(record, f, field);
          // Fields without text are not written back, so the check does not depend on what writing
          // an empty field to a record without it would do.
          if (!field.Empty()) SetItemField(record, f, field);
        }
        EXPECT_EQ(record, before);
        ++items;
      }
      JoinItemList(list, v);
    }
    SetLogValue(text, e.Section, e.Key, v);
  }
  // Guards the test itself: if the branch above were hardly ever taken, its record comparison
  // would pass without having tested much.
  EXPECT_GT(items, 30);
  EXPECT_EQ(text, golden);

  // What the reader makes of it.
  TLogHeader h;
  ReadLogHeader(golden, "C:\\Start", h);
  EXPECT_EQ(h.Path, "{APP}");
  EXPECT_EQ(h.Major, 2);
  EXPECT_EQ(h.Minor, 1);
  EXPECT_EQ(h.Build, 5);
  EXPECT_FALSE(h.LegacyLog);
  EXPECT_EQ(h.Groups, "Main;Extras");
  Str files;
  GetLogValue(golden, LogSectionName(lsUninstall), LogKeyFiles(), files);
  LogItem it;
  TItemList list;
  SplitItemList(files, list);
  EXPECT_EQ(list.size(), 11u);
  ParseLogItem(list[0], it);
  EXPECT_EQ(it.Name, "{APP}\\app.exe");
  ParseLogItem(list[6], it);
  EXPECT_EQ(it.InstMode, 0x43u);
  Str title;
  // The three texts show that nothing is trimmed or expanded on the way out: the blanks around the
  // title, the line break, the field {KEY} and the double quotes around "done" are all still
  // there.
  GetUninstallText(golden, "Title", title);
  EXPECT_EQ(title, " Zud Golden uninstall ");
  GetUninstallText(golden, "PAGE1", title);
  EXPECT_EQ(title, "This removes {KEY}.\r\nPress 'Next' to go on.");
  GetUninstallText(golden, "DLGENDOK", title);
  EXPECT_EQ(title, "\"done\"");
}

// Writes each value into a one-section text, checks the exact line and reads it back. The first
// line is put in quotes when it begins or ends with a blank or is itself quoted, and each further
// line begins with one double quote. So "a\r\nb\r\n\r\nc" becomes the lines K=a, "b, " and "c, and
// a closing line break survives as a lone quote.
TEST(UnLog, ValueWritingEdgeCases) {
  struct {
    const char* Value;
    const char* Line;
  } cases[] = {
      {"plain", "K=plain"},
      {" lead", "K=\" lead\""},
      {"trail ", "K=\"trail \""},
      {"\"q\"", "K=\"\"q\"\""},
      {"\"half", "K=\"half"},
      {"a\r\nb\r\n\r\nc", "K=a\r\n\"b\r\n\"\r\n\"c"},
      {"a\r\n", "K=a\r\n\""},
      {"[not a section]\r\n[nor this]", "K=[not a section]\r\n\"[nor this]"},
  };
  for (auto& c : cases) {
    Str text = "[S]\r\n";
    SetLogValue(text, "S", "K", c.Value);
    EXPECT_EQ(text, Str("[S]\r\n") + c.Line + "\r\n") << c.Value;
    Str back;
    GetLogValue(text, "S", "K", back);
    EXPECT_EQ(back, c.Value);
    // A key behind the value makes the reader find the end of the continuation lines by itself,
    // where before the end of the text did that.
    SetLogValue(text, "S", "Next", "1");
    GetLogValue(text, "S", "K", back);
    EXPECT_EQ(back, c.Value) << "followed by another key";
    // Writing an empty value removes the key together with its continuation lines; a leftover line
    // would now be read as part of something else.
    SetLogValue(text, "S", "K", "");
    EXPECT_EQ(text, "[S]\r\nNext=1\r\n") << c.Value;
  }
}

TEST(UnLog, ItemFields) {
  LogItem it;
  // The literal is broken behind \x04 where the next character is a hex digit, as in 3264 or
  // ExecMode, because C++ would otherwise take those digits into the escape. The record also shows
  // that field names match in any letter case (rwop), that $ marks a hex number, and that the
  // first of two equal fields wins: Name is "a", not "second".
  ParseLogItem("Name=a\x04Key=HKEY_X\x04"
               "3264=2\x04InstMode=$80040003\x04"
               "ExecMode=9\x04"
               "rwop=[;]-\x04RWV=x;y\x04Name=second",
               it);
  EXPECT_EQ(it.Name, "a");
  EXPECT_EQ(it.Key, "HKEY_X");
  EXPECT_EQ(it.View, 2);
  EXPECT_EQ(it.InstMode, 0x80040003u);
  EXPECT_EQ(it.ExecMode, 9);
  EXPECT_EQ(it.Rwop, "[;]-");
  EXPECT_EQ(it.Rwv, "x;y");
  // The same LogItem is used again on purpose: fields that the new record lacks must fall back to
  // their defaults and not keep the values of the record before.
  ParseLogItem("Name=b", it);
  EXPECT_EQ(it.InstMode, 3u); // defaults
  EXPECT_EQ(it.View, 0);
  EXPECT_EQ(it.ExecMode, 0);
  struct {
    const char* Text;
    uint32_t Value;
  } ints[] = {{"12", 12},         {"-1", 0xFFFFFFFFu}, {"4294967295", 0xFFFFFFFFu},
              {"$1F", 31},        {"0x10", 16},        {" 7 ", 7},
              {"4294967296", 99}, {"$123456789", 99},  {"1e3", 99},
              {"", 99},           {"-", 99},           {"$", 99}};
  // 99 is the fallback and marks a text that is refused. 4294967295 still fits into 32 bits,
  // 4294967296 does not; $123456789 has nine hex digits and is too large as well. -1 is accepted
  // and wraps to 0xFFFFFFFF, blanks around the number are ignored, and a sign or prefix without
  // digits is refused.
  for (auto& c : ints) EXPECT_EQ(ParseItemInt(c.Text, 99), c.Value) << c.Text;
}

// The list kind decides which fields make two items equal. Files and folders compare Name as a
// path, where letter case, slash direction and a closing backslash do not count; registry items
// compare Key and Name; ini entries compare Name, Sec and Key. The view mark behind \x1e is
// ignored for files but separates keys. A record without "Name=" counts as a bare name.
TEST(UnLog, CompareItems) {
  struct {
    const char* A;
    const char* B;
    TLogListKind Kind;
    bool Equal;
  } cases[] = {
      {"Name=C:\\A\\b.dll", "Name=c:/a/B.DLL\x04Groups=x", lkFiles, true},
      {"Name=C:\\A\\b.dll\x1e"
       "64",
       "Name=C:\\A\\b.dll", lkFiles, true},
      {"Name=C:\\A\\", "Name=C:\\A", lkFolders, true},
      {"Name=C:\\A\\b", "Name=C:\\A\\c", lkLinks, false},
      {"Key=HKEY_CURRENT_USER\\Software\\X\x04Name=V",
       "Key=hkey_current_user\\software\\x\x04Name=v", lkRegistry, true},
      {"Key=HKEY_CURRENT_USER\\Software\\X\x04Name=V",
       "Key=HKEY_CURRENT_USER\\Software\\X\x04Name=W", lkRegistry, false},
      {"Key=HKEY_CURRENT_USER\\Software\\X",
       "Key=HKEY_CURRENT_USER\\Software\\X\x04Name=", lkRegistry, true},
      {"Name=C:\\w.ini\x04Sec=S\x04Key=K", "Name=c:\\W.INI\x04Sec=s\x04Key=k", lkIniEntries, true},
      {"Name=C:\\w.ini\x04Sec=S\x04Key=K", "Name=C:\\w.ini\x04Sec=T\x04Key=K", lkIniEntries, false},
      // Fields must not run into each other.
      {"Name=C:\\w.ini\x04Sec=ab\x04Key=c", "Name=C:\\w.ini\x04Sec=a\x04Key=bc", lkIniEntries,
       false},
      {"C:\\plain\\folder", "c:\\PLAIN\\folder\\", lkFolders, true},
      {"Name=HKEY_LOCAL_MACHINE\\Software\\A\x1e"
       "32",
       "Name=hkey_local_machine\\software\\a", lkKeys, false},
      {"Name=HKEY_LOCAL_MACHINE\\Software\\A\x1e"
       "32",
       "HKEY_LOCAL_MACHINE\\Software\\a\x1e"
       "32",
       lkKeys, true},
  };
  // The case "ab" with "c" against "a" with "bc" fails for a comparison that simply strings the
  // fields together, since both would give "abc".
  for (auto& c : cases)
    EXPECT_EQ(CompareLogItems(c.A, c.B, c.Kind), c.Equal) << c.A << " | " << c.B;
}

TEST(UnLog, ListArithmetic) {
  TItemList all, sel, rest;
  // An empty text has no records, but an empty line between two others is a record of its own:
  // "a\r\n\r\nb" gives "a", "" and "b".
  for (const auto& [text, n] : {std::pair<const char*, size_t>{"", 0}, {"a", 1}, {"a\r\n\r\nb", 3}}) {
    SplitItemList(text, all);
    EXPECT_EQ(all.size(), n) << text;
  }
  SplitItemList("Name=C:\\a\r\nName=C:\\b\r\nName=C:\\c", all);
  SplitItemList("Name=c:\\B", sel);
  // "c:\\B" takes out "C:\\b" because the items are compared as file paths, not as strings. The
  // records that stay keep their order and spelling.
  SubtractItemLists(all, sel, lkFiles, rest);
  Str joined;
  JoinItemList(rest, joined);
  EXPECT_EQ(joined, "Name=C:\\a\r\nName=C:\\c");
  // A stop during the walk keeps only what was walked.
  int budget = 1;
  // Returns true while the budget lasts: the first call sees 1 and goes on, the second sees 0 and
  // stops. It captures nothing, so it can be passed as a plain function pointer, with the counter
  // handed over through the user argument.
  auto step = [](void* u) { return (*static_cast<int*>(u))-- > 0; };
  EXPECT_FALSE(SubtractItemLists(all, sel, lkFiles, rest, step, &budget));
  // The list still held two records from the call before; one record now shows that the result is
  // replaced, not added to.
  EXPECT_EQ(rest.size(), 1u);
  EXPECT_EQ(FindListItem(all,
                         "Name=C:\\A\x1e"
                         "32",
                         lkFiles),
            0);
  // With "C:\\a" gone, "C:\\b" and "C:\\c" are left. Adding "C:\\b\\" changes nothing, as it is
  // the same folder, and the "C:\\C" pushed directly is then dropped as a duplicate, so the size
  // is 2 both times.
  all.erase(all.begin());
  AddListItem(all, "Name=C:\\b\\", lkFolders);
  EXPECT_EQ(all.size(), 2u);
  all.push_back("Name=C:\\C");
  RemoveDuplicateItems(all, lkFiles);
  EXPECT_EQ(all.size(), 2u);
}

TEST(UnLog, SplitByGroups) {
  const char* records = "Name=C:\\a\x04Groups=A\r\n"
                        "Name=C:\\b\x04Groups=A;B\r\n"
                        "Name=C:\\c\x04Groups=B\r\n"
                        "Name=C:\\d\r\n"
                        "Name=C:\\e\x04Groups=a;C";
  TItemList sel, all;
  SplitItemList(records, sel);
  all = sel;
  Str staying;
  // With the groups "A;C" chosen, an item stays selected only if all its groups are chosen: a (A)
  // and e (a;C). Item b (A;B) leaves the selection and loses A in the full list, so it remains for
  // B. Item d has no group and is not selected. What stays installed is the group B.
  SplitByGroups(sel, all, "A;C", true, staying);
  Str s, a;
  JoinItemList(sel, s);
  JoinItemList(all, a);
  EXPECT_EQ(s, "Name=C:\\a\x04Groups=A\r\nName=C:\\e\x04Groups=a;C");
  EXPECT_EQ(a, "Name=C:\\a\x04Groups=A\r\nName=C:\\b\x04Groups=B\r\nName=C:\\c\x04Groups=B\r\n"
               "Name=C:\\d\r\nName=C:\\e\x04Groups=a;C");
  EXPECT_EQ(staying, "B");
  // Items chosen one by one keep their groups; All stays as it was.
  SplitItemList(records, sel);
  // Both lists were changed by the call above, so they are built again from the records, and the
  // result text is emptied.
  all = sel;
  staying = Str();
  // With false, item b keeps "A;B" although A was chosen. The groups still in use then come from
  // b, c and e: A and B, then C, while the "a" of e is already known as A. That gives "A;B;C".
  SplitByGroups(sel, all, "A", false, staying);
  EXPECT_EQ(sel.size(), 1u);
  EXPECT_EQ(all.size(), 5u);
  EXPECT_EQ(all[1], "Name=C:\\b\x04Groups=A;B");
  EXPECT_EQ(staying, "A;B;C");

  Str choice;
  // Without a choice of its own, the list is narrowed to groups that are also in the third
  // argument, so "Gone" drops out. In the second call the given choice is taken over in its own
  // spelling.
  GroupChoiceList("Main;Extras;Gone", "", "Main;Extras", choice);
  EXPECT_EQ(choice, "Main;Extras");
  GroupChoiceList("Main;Extras", "extras", "Main;Extras", choice);
  EXPECT_EQ(choice, "extras");
}

// An operator names its separator in brackets, followed by the action. Minus removes each matching
// part in any letter case, even when it occurs twice, and an empty part in the operand ("x;;y")
// removes nothing. Plus adds only the parts not yet there, so "B;c" adds just c to "a;b". An
// unknown action leaves the value as it is.
TEST(UnLog, Rwop) {
  struct {
    const char* Value;
    const char* Op;
    const char* Operand;
    const char* Result;
  } cases[] = {
      {"a;Acme;b", "[;]-", "acme", "a;b"},
      {"Acme", "[;]-", "Acme", ""},
      {"a;Acme;b;Acme", "[;]-", "Acme", "a;b"},
      {"a;b", "[;]-", "x;;y", "a;b"},
      {"a;b", "[;]+", "B;c", "a;b;c"},
      {"", "[;]+", "c", "c"},
      {"a;b", "[;]*", "a", "a;b"},
  };
  for (auto& c : cases) {
    Str r;
    ApplyRwop(c.Value, RwopKind(c.Op), c.Operand, r);
    EXPECT_EQ(r, c.Result) << c.Value << c.Op << c.Operand;
  }
  // The operator must match exactly; one blank behind it is enough to make it unknown.
  EXPECT_EQ(RwopKind("[;]+ "), rwopNone);
}

// Applies one item to a small ini text. Without RWV the key is deleted, with RWV alone the value
// is overwritten, and with RWOP the value is edited as a list. Normally just the first Acme goes;
// InstMode $40003, the default 3 plus the bit 0x40000, removes both.
TEST(UnLog, IniEntries) {
  const char* ini = "[Products]\r\nAcme=1\r\nOther=2\r\nAcme=3\r\n\r\n[Acme]\r\nPath=C:\\A\r\n"
                    "\r\n[Paths]\r\nList=x;Acme;y\r\n";
  struct {
    const char* Item;
    const char* Result;
  } cases[] = {
      {"Name=w.ini\x04Sec=Products\x04Key=Acme",
       "[Products]\r\nOther=2\r\nAcme=3\r\n\r\n[Acme]\r\nPath=C:\\A\r\n\r\n[Paths]\r\nList=x;Acme;"
       "y\r\n"},
      {"Name=w.ini\x04Sec=products\x04Key=acme\x04InstMode=$40003",
       "[Products]\r\nOther=2\r\n\r\n[Acme]\r\nPath=C:\\A\r\n\r\n[Paths]\r\nList=x;Acme;y\r\n"},
      // The last key of a section takes the section with it.
      {"Name=w.ini\x04Sec=Acme\x04Key=Path",
       "[Products]\r\nAcme=1\r\nOther=2\r\nAcme=3\r\n\r\n[Paths]\r\nList=x;Acme;y\r\n"},
      {"Name=w.ini\x04Sec=Paths\x04Key=List\x04RWOP=[;]-\x04RWV=Acme",
       "[Products]\r\nAcme=1\r\nOther=2\r\nAcme=3\r\n\r\n[Acme]\r\nPath=C:\\A\r\n\r\n[Paths]"
       "\r\nList=x;y\r\n"},
      {"Name=w.ini\x04Sec=Acme\x04Key=Path\x04RWV=D:\\old",
       "[Products]\r\nAcme=1\r\nOther=2\r\nAcme=3\r\n\r\n[Acme]\r\nPath=D:\\old\r\n\r\n[Paths]"
       "\r\nList=x;Acme;y\r\n"},
      {"Name=w.ini\x04Sec=None\x04Key=Path", nullptr},
      // The last section goes with the empty line in front of it.
      {"Name=w.ini\x04Sec=Paths\x04Key=List",
       "[Products]\r\nAcme=1\r\nOther=2\r\nAcme=3\r\n\r\n[Acme]\r\nPath=C:\\A\r\n"},
  };
  for (auto& c : cases) {
    Str text = ini;
    LogItem it;
    ParseLogItem(c.Item, it);
    // A null result marks an item whose section does not exist: the call must return false and
    // leave the text byte for byte as it was.
    EXPECT_EQ(ApplyIniItem(text, it), c.Result != nullptr) << c.Item;
    EXPECT_EQ(text, c.Result ? c.Result : ini) << c.Item;
  }
}

// The signature decides how an old log is treated. Missing, zero or negative means legacy.
// Otherwise the cases turn on the low 16 bits: 256 is 0x100 and $20105 ends in 0x0105, both below
// 0x200, so the old separator \xF7\xF7 becomes \x04; 512 is 0x200 and $20205 ends in 0x0205, so
// the value stays. The entry written as Registers is found as Registry in each case.
TEST(UnLog, OlderLogs) {
  struct {
    const char* Signature;
    bool Legacy;
    bool Converted;
  } cases[] = {{"", true, true},       {"0", true, true},     {"-5", true, true},
               {"256", false, true},   {"512", false, false}, {"$20205", false, false},
               {"$20105", false, true}};
  for (auto& c : cases) {
    Str text =
        Str("Signature=") + c.Signature + "\r\n[UNINSTALL]\r\nRegisters=Key=K\xF7\xF7Name=V\r\n";
    NormalizeLogText(text);
    TLogHeader h;
    ReadLogHeader(text, "", h);
    EXPECT_EQ(h.LegacyLog, c.Legacy) << c.Signature;
    Str reg;
    GetLogValue(text, "UNINSTALL", "Registry", reg);
    EXPECT_EQ(reg, c.Converted ? "Key=K\x04Name=V" : "Key=K\xF7\xF7Name=V") << c.Signature;
  }
  TLogHeader h;
  // A relative Start entry is joined to the folder passed in.
  ReadLogHeader("Start=Acme\\Tools\r\n", "C:\\SM", h);
  EXPECT_EQ(h.Start, "C:\\SM\\Acme\\Tools");
}

TEST(UnLog, BackupEntries) {
  Str name;
  // The bytes of the tick are written lowest first: 0x12345678 gives 78 56 34 12. The extension is
  // passed without its dot.
  TickFileName(0x12345678, "rwq", name);
  EXPECT_EQ(name, "78563412.rwq");
  struct {
    const char* Path;
    bool Valid;
  } cases[] = {
      {"C:\\Windows\\78563412.rwq", true},
      {"c:\\windows\\abcdef01.RWQ", true},
      {"C:\\Windows\\7856341.rwq", false},
      {"C:\\Windows\\78563412.log", false},
      {"C:\\Windows\\7856341g.rwq", false},
      {"C:\\Windows\\sub\\78563412.rwq", false},
      {"C:\\Users\\me\\78563412.rwq", false},
      {"C:\\Windows\\..\\x\\78563412.rwq", false},
      {"", false},
  };
  // A valid backup lies directly in the given folder, has exactly eight hex digits as its name and
  // the extension rwq; letter case does not matter. Seven digits, a "g", a subfolder or a ".." in
  // the path are refused.
  for (auto& c : cases) EXPECT_EQ(IsBackupPathValid(c.Path, "C:\\Windows"), c.Valid) << c.Path;
  Str list;
  // The log path is the key of the entry, and it may contain "=" itself. The look-up below must
  // still find the whole path, also in other letter case.
  SetBackupEntry(list, "C:\\P\\a=b.log", "C:\\Windows\\00000001.rwq");
  SetBackupEntry(list, "C:\\P\\x.log", "C:\\Windows\\00000002.rwq");
  Str got;
  GetBackupEntry(list, "c:\\p\\A=B.log", got);
  EXPECT_EQ(got, "C:\\Windows\\00000001.rwq");
  // An empty backup path deletes the entry; the second entry must survive that.
  SetBackupEntry(list, "C:\\P\\a=b.log", "");
  GetBackupEntry(list, "C:\\P\\a=b.log", got);
  EXPECT_TRUE(got.Empty());
  GetBackupEntry(list, "C:\\P\\x.log", got);
  EXPECT_EQ(got, "C:\\Windows\\00000002.rwq");
}

TEST(UnLog, BackupCopiesOfOtherLogs) {
  // A copy named by another log's entry is that log's, whatever the
  // spelling of its folder or the letter case of its name.
  const char* list = "[BACKUP]\r\n"
                     "C:\\P\\mine.log=C:\\Windows\\0000ABCD.rwq\r\n"
                     "C:\\Other\\other.log=C:\\WINDOWS\\0000abcd.RWQ\r\n"
                     "C:\\Q\\a=b.log=C:\\Windows\\00001111.rwq\r\n"
                     "\r\n[FOLDERS]\r\nFiles=C:\\Windows\\00002222.rwq\r\n"
                     "\r\n[backup]\r\nC:\\P\\mine.log=C:\\Windows\\00003333.rwq\r\n";
  struct {
    const char* Log;
    const char* Backup;
    bool Claimed;
  } cases[] = {
      {"C:\\P\\mine.log", "C:\\Windows\\0000ABCD.rwq", true},
      {"C:\\Other\\other.log", "C:\\Windows\\0000ABCD.rwq", true},
      {"C:\\P\\mine.log", "C:\\Windows\\00001111.rwq", true},
      {"C:\\Q\\a=b.log", "C:\\Windows\\00001111.rwq", false},
      // Not in "BACKUP": no claim.
      {"C:\\P\\mine.log", "C:\\Windows\\00002222.rwq", false},
      // A later "BACKUP" section is never this log's entry.
      {"C:\\P\\mine.log", "C:\\Windows\\00003333.rwq", true},
      {"C:\\P\\new.log", "C:\\Windows\\00004444.rwq", false},
  };
  // For mine.log the copy 0000ABCD is claimed although its own entry names it too, because
  // other.log names the same file. The copy 00001111 is claimed against mine.log but not against
  // a=b.log, whose only entry it is.
  for (auto& c : cases)
    EXPECT_EQ(BackupClaimedByOther(list, c.Log, c.Backup), c.Claimed) << c.Log << " " << c.Backup;
  // This log's own entry alone claims nothing.
  EXPECT_FALSE(BackupClaimedByOther("[BACKUP]\r\nC:\\P\\mine.log=C:\\Windows\\0000ABCD.rwq\r\n",
                                    "c:\\p\\MINE.log", "C:\\Windows\\0000ABCD.rwq"));
}

TEST(UnLog, ExecListsOfFileItemsInOneWalk) {
  // Whatever the text holds, the one walk finds what a look-up per item
  // finds.
  const char* log =
      "Path=C:\\A\r\n\r\n[UNINSTALL]\r\nFiles=Name=C:\\A\\app.exe\r\n"
      "\r\n[EXECUTE_U_C:\\A\\app.exe]\r\nExecBefore=Name=one.exe\r\n\"Name=two.exe\r\n"
      "ExecAfter=\"Name=after.exe\"\r\n"
      "\r\n  [execute_u_c:\\a\\Other.EXE]  \r\nExecAfter=Name=other.exe\r\n"
      "\r\n[EXECUTE_U_C:\\A\\[x]\\y.exe]\r\nExecBefore=Name=bracket.exe\r\n"
      "\r\n[EXECUTE_U_C:\\A\\p]q.exe]\r\nExecBefore=Name=pq.exe\r\n"
      "\r\n[EXECUTE_U_C:\\A\\app.exe]\r\nExecBefore=Name=second.exe\r\n"
      "\r\n[EXECUTE_U_C:\\A\\empty.exe]\r\n"
      "[EXECUTE_U_C:\\A\\late.exe]\r\nExecBefore=Name=late.exe";
  std::vector<Str> names = {"C:\\A\\app.exe",
                            "c:\\a\\APP.EXE",
                            "C:\\A\\Other.exe",
                            "C:\\A\\[x]\\y.exe",
                            "C:\\A\\[x",
                            "C:\\A\\p",
                            "C:\\A\\p]q.exe",
                            "C:\\A\\missing",
                            "C:\\A\\empty.exe",
                            "C:\\A\\late.exe",
                            "",
                            "C:\\A\\app.exe"};
  std::vector<TItemExecLists> lists;
  FindItemExecLists(log, names, lists);
  ASSERT_EQ(lists.size(), names.size());
  // The results stand at the index of their name, so repeated names, names in other letter case
  // and the empty name each get their own slot. GetLogValue serves as the reference for all of
  // them.
  for (size_t i = 0; i < names.size(); ++i) {
    Str before, after;
    GetLogValue(log, LogSecExecPrefix() + names[i], LogKeyExecBefore(), before);
    GetLogValue(log, LogSecExecPrefix() + names[i], LogKeyExecAfter(), after);
    EXPECT_EQ(lists[i].Before, before) << names[i].c_str();
    EXPECT_EQ(lists[i].After, after) << names[i].c_str();
  }
  // Index 1 is the name in capitals. It gets the lists of the first matching section; "second.exe"
  // from the later section of the same name is not used.
  EXPECT_EQ(lists[1].Before, "Name=one.exe\r\nName=two.exe");
  EXPECT_EQ(lists[1].After, "Name=after.exe");
  // A section name ends at the first "]", so the line for "C:\\A\\p]q.exe" belongs to the name
  // "C:\\A\\p".
  EXPECT_EQ(lists[5].Before, "Name=pq.exe");
  // The last section ends without a line break and must not be lost.
  EXPECT_EQ(lists[9].Before, "Name=late.exe");
}

TEST(UnLog, PoolsAndAppenders) {
  TItemPool pool;
  // The items at 0 and 2 are the same file in different spelling. A pool keeps both, and each
  // successful TakeOut removes one of them.
  pool.Assign({"Name=C:\\a\x04InstMode=1", "Name=C:\\b", "Name=c:\\A\x04InstMode=2", "Name=C:\\c"},
              lkFiles);
  EXPECT_FALSE(pool.TakeOut("Name=C:\\x"));
  EXPECT_TRUE(pool.TakeOut("Name=C:/A\x1e"
                           "64"));
  TItemList left = pool.Items();
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[1], "Name=c:\\A\x04InstMode=2") << "the first equal item goes first";
  // Removes the second of the two equal items, so the same call right after it finds nothing.
  EXPECT_TRUE(pool.TakeOut("Name=C:\\a"));
  EXPECT_FALSE(pool.TakeOut("Name=C:\\a"));
  EXPECT_TRUE(pool.TakeOut("Name=C:\\B"));
  EXPECT_TRUE(pool.TakeOut("Name=C:\\c"));
  EXPECT_TRUE(pool.Empty());
  EXPECT_TRUE(pool.Items().empty());

  TItemList keys = {"Name=HKEY_CURRENT_USER\\Software\\A"};
  // The appender works on the caller's list and adds an item only if no equal one is there. Three
  // keys remain at the end: the first one, the same key with the view mark 32, and B, which is
  // entered as a bare name and then recognised in its "Name=" form.
  TItemAppender add(keys, lkKeys);
  EXPECT_FALSE(add.Add("Name=hkey_current_user\\software\\a\\"));
  EXPECT_TRUE(add.Add("Name=HKEY_CURRENT_USER\\Software\\A\x1e"
                      "32"))
      << "another view's key";
  EXPECT_TRUE(add.Has("Name=HKEY_CURRENT_USER\\Software\\a\x1e"
                      "32"));
  EXPECT_TRUE(add.Add("HKEY_CURRENT_USER\\Software\\B"));
  EXPECT_FALSE(add.Add("Name=HKEY_CURRENT_USER\\Software\\B"));
  EXPECT_EQ(keys.size(), 3u);
}

TEST(UnLog, AliasesOfRemovedItems) {
  const char* log = "Path=C:\\A\r\n\r\n[ALIASES]\r\n"
                    "app=Name=C:\\A\\app.exe\r\n"
                    "kept=Name=C:\\A\\kept.exe\r\n"
                    "reg=Key=HKEY_CURRENT_USER\\Software\\A\x04Name=V\r\n"
                    "multi=Name=C:\\A\\x\r\n\"Name=C:\\A\\y\r\n"
                    "ini=Name=C:\\A\\a.ini\x04Sec=S\x04Key=K\r\n"
                    "app=\"Name=C:\\A\\APP.exe\"\r\n"
                    "\r\n[FOLDERS]\r\nFiles=Name=C:\\A\\app.exe\r\n";
  // The position in the array gives the kind of the removed items: 0 holds files, 2 registry
  // values and 3 ini entries here, and 1 stays empty.
  TItemList removed[4];
  removed[0] = {"Name=c:\\a\\app.exe"};
  removed[2] = {"Key=hkey_current_user\\software\\a\x04Name=v"};
  removed[3] = {"Name=C:\\A\\a.ini\x04Sec=s\x04Key=k"};
  Str text = log;
  DropRemovedAliases(text, removed);
  // Both "app" aliases are gone, the quoted one too. "multi" stays because none of its records was
  // removed, and the equal item under FOLDERS stays because only the alias section is edited.
  EXPECT_EQ(text, "Path=C:\\A\r\n\r\n[ALIASES]\r\n"
                  "kept=Name=C:\\A\\kept.exe\r\n"
                  "multi=Name=C:\\A\\x\r\n\"Name=C:\\A\\y\r\n"
                  "\r\n[FOLDERS]\r\nFiles=Name=C:\\A\\app.exe\r\n");
  // Nothing removed, or no such section: the text stays as it is.
  TItemList none[4];
  text = log;
  DropRemovedAliases(text, none);
  EXPECT_EQ(text, log);
  text = "[FOLDERS]\r\nFiles=Name=C:\\A\\app.exe\r\n";
  DropRemovedAliases(text, removed);
  EXPECT_EQ(text, "[FOLDERS]\r\nFiles=Name=C:\\A\\app.exe\r\n");
}
