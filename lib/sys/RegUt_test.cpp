#include "sys/RegUt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/SysUt.h"
#include "sys/ProcessTestUtil.h"

namespace {

const char* const TestKey = "Software\\ZudRegUtTest";

// "reg query" of the test key in one view: the output, or "" when the key
// does not exist there.
std::string RegQuery(uint32_t View, const char* Sub = "") {
  Str sys;
  GetSystemFolder(sys);
  std::string out;
  const int rc = RunCapture(std::string(sys.c_str()) + "\\reg.exe query \"HKLM\\" + TestKey + Sub +
                                "\" " + (View == RegView32 ? "/reg:32" : "/reg:64"),
                            out);
  return rc == 0 ? out : std::string();
}

// The line of one value in reg.exe's listing: "    Name    TYPE    data".
std::string ValueLine(const std::string& Listing, const std::string& Name) {
  size_t pos = 0;
  while ((pos = Listing.find("    " + Name + "    ", pos)) != std::string::npos) {
    if (pos == 0 || Listing[pos - 1] == '\n') {
      const size_t end = Listing.find_first_of("\r\n", pos);
      const size_t from = pos + 8 + Name.size();
      return Listing.substr(from, end - from);
    }
    ++pos;
  }
  return std::string();
}

REGSAM ViewSam(uint32_t View) {
  return View == RegView32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

void DeleteTestKey(uint32_t View) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, TestKey, 0, KEY_ALL_ACCESS | ViewSam(View), &k) ==
      ERROR_SUCCESS) {
    RegDeleteTreeA(k, nullptr);
    RegCloseKey(k);
  }
  RegDeleteKeyExA(HKEY_LOCAL_MACHINE, TestKey, ViewSam(View), 0);
}

// Stores a value behind the library's back, to meet data it did not write.
void RawSet(const char* Name, DWORD Type, const void* Data, DWORD Size, uint32_t View = RegView64) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, TestKey, 0, nullptr, 0,
                            KEY_ALL_ACCESS | ViewSam(View), nullptr, &k, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, Name, 0, Type, static_cast<const BYTE*>(Data), Size), ERROR_SUCCESS);
  RegCloseKey(k);
}

class RegUtTest : public testing::Test {
protected:
  void SetUp() override {
    InitSysUt();
    DeleteTestKey(RegView32);
    DeleteTestKey(RegView64);
  }
  void TearDown() override {
    DeleteTestKey(RegView32);
    DeleteTestKey(RegView64);
    DoneSysUt();
  }
  const HKEY HKLM = HKEY_LOCAL_MACHINE;
  const Str Key{TestKey};
  // The same key named by a text path with its root.
  const Str PathKey = Str("HKEY_LOCAL_MACHINE\\") + TestKey;
};

} // namespace

TEST_F(RegUtTest, TypedRoundTripsInBothViewsSeenByRegExe) {
  for (uint32_t view : {RegView32, RegView64}) {
    SCOPED_TRACE(view == RegView32 ? "32-bit view" : "64-bit view");
    const uint32_t other = view == RegView32 ? RegView64 : RegView32;
    const std::string tag = view == RegView32 ? "v32" : "v64";
    const unsigned char bin[] = {0x00, 0x1F, 0xA0, 0xFF};

    ASSERT_TRUE(
        RegWriteString(nullptr, PathKey, Str("Str"), Str(tag + " text"), RegFlagCreate, view));
    ASSERT_TRUE(RegWriteInteger(nullptr, PathKey, Str("Int"), -42, RegFlagCreate, view));
    ASSERT_TRUE(RegWriteBool(nullptr, PathKey, Str("Bool"), 1, RegFlagCreate, view));
    ASSERT_TRUE(RegWriteBinary(nullptr, PathKey, Str("Bin"), bin, 4, RegFlagCreate, view));
    ASSERT_TRUE(RegWriteString(nullptr, PathKey, Str("Empty"), Str(), RegFlagCreate, view));
    // The expandable and multi-text kinds are created through a typed read.
    Str exp("%TEMP%\\" + tag);
    ASSERT_TRUE(
        RegReadTyped(nullptr, PathKey, Str("Exp"), Str("TEXTEXPN"), exp, RegFlagCreate, view));
    // Multi-texts as the library reads them: every item with its zero.
    const std::string multiText = std::string("a\0", 2) + tag + std::string(1, '\0');
    Str multi{std::string_view(multiText)};
    ASSERT_TRUE(
        RegReadTyped(nullptr, PathKey, Str("Multi"), Str("TEXTAY"), multi, RegFlagCreate, view));

    // Read back through the library.
    Str s;
    int32_t i = 0;
    uint8_t b = 0;
    unsigned char got[4] = {};
    EXPECT_TRUE(RegReadString(nullptr, PathKey, Str("Str"), s, 0, view));
    EXPECT_EQ(s, Str(tag + " text"));
    EXPECT_TRUE(RegReadInteger(nullptr, PathKey, Str("Int"), i, 0, view));
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(RegReadBool(nullptr, PathKey, Str("Bool"), b, 0, view));
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(RegReadBinary(nullptr, PathKey, Str("Bin"), got, 4, 0, view));
    EXPECT_EQ(std::memcmp(got, bin, 4), 0);
    EXPECT_TRUE(RegReadString(nullptr, PathKey, Str("Empty"), s, 0, view));
    EXPECT_TRUE(s.Empty());
    Str temp;
    GetEnvVariable(Str("TEMP"), temp);
    EXPECT_TRUE(RegReadString(nullptr, PathKey, Str("Exp"), s, 0, view));
    EXPECT_EQ(s, temp + "\\" + tag.c_str());
    EXPECT_TRUE(RegReadString(nullptr, PathKey, Str("Exp"), s, RegFlagNoExpand, view));
    EXPECT_EQ(s, Str("%TEMP%\\" + tag));
    EXPECT_TRUE(RegReadString(nullptr, PathKey, Str("Multi"), s, 0, view));
    EXPECT_EQ(std::string(s.View()), multiText);

    struct Typed {
      const char* Name;
      const char* Type;
      std::string Want;
    };
    const Typed typed[] = {
        {"Str", "TEXT", tag + " text"},
        {"Int", "INTEGER", "-42"},
        {"Bool", "BOOL", "1"},
        {"Bin", "BINARY", "001FA0FF"},
        {"Exp", "TEXTEXPN", "%TEMP%\\" + tag},
        {"Exp", "TEXTEXP", std::string(temp.View()) + "\\" + tag},
        {"Exp", "TEXT", std::string(temp.View()) + "\\" + tag},
    };
    for (const Typed& t : typed) {
      Str v;
      EXPECT_TRUE(RegReadTyped(nullptr, PathKey, Str(t.Name), Str(t.Type), v, 0, view)) << t.Name;
      EXPECT_EQ(std::string(v.View()), t.Want) << t.Name << " as " << t.Type;
    }

    // Seen from outside, in the right view only.
    const std::string listing = RegQuery(view);
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(ValueLine(listing, "Str"), "REG_SZ    " + tag + " text");
    EXPECT_EQ(ValueLine(listing, "Int"), "REG_DWORD    0xffffffd6");
    EXPECT_EQ(ValueLine(listing, "Bool"), "REG_DWORD    0x1");
    EXPECT_EQ(ValueLine(listing, "Bin"), "REG_BINARY    001FA0FF");
    EXPECT_EQ(ValueLine(listing, "Exp"), "REG_EXPAND_SZ    %TEMP%\\" + tag);
    EXPECT_EQ(ValueLine(listing, "Multi"), "REG_MULTI_SZ    a\\0" + tag);
    EXPECT_EQ(ValueLine(listing, "Empty").rfind("REG_SZ", 0), 0u);
    EXPECT_TRUE(RegQuery(other).empty()) << RegQuery(other);

    // Removal, also seen from outside.
    EXPECT_TRUE(RegRemoveValue(nullptr, PathKey, Str("Int"), view));
    EXPECT_FALSE(RegRemoveValue(nullptr, PathKey, Str("Int"), view));
    EXPECT_EQ(ValueLine(RegQuery(view), "Int"), "");
    DeleteTestKey(view);
  }
}

TEST_F(RegUtTest, ViewOptionsInTheKeyPath) {
  // "32" after the character 30 selects the 32-bit view whatever the view
  // argument says; the root may be written in lower case with a slash.
  const Str path = Str("hkey_local_machine/") + TestKey + "\x1e" + "32";
  ASSERT_TRUE(RegWriteInteger(nullptr, path, Str("Opt"), 7, RegFlagCreate, 0));
  EXPECT_EQ(ValueLine(RegQuery(RegView32), "Opt"), "REG_DWORD    0x7");
  EXPECT_TRUE(RegQuery(RegView64).empty());
  int32_t v = 0;
  EXPECT_TRUE(RegReadInteger(HKLM, Key, Str("Opt"), v, 0, RegView32));
  EXPECT_EQ(v, 7);
  // View 0 is the 64-bit view.
  EXPECT_FALSE(RegReadInteger(HKLM, Key, Str("Opt"), v, 0, 0));
  EXPECT_EQ(v, 0);
}

TEST_F(RegUtTest, CreateAndCompatibilityRules) {
  Str s("stale");
  int32_t i = 5;
  // Absent values: reads fail and clear the variable.
  EXPECT_FALSE(RegReadString(HKLM, Key, Str("None"), s, 0, 0));
  EXPECT_TRUE(s.Empty());
  EXPECT_FALSE(RegReadInteger(HKLM, Key, Str("None"), i, 0, 0));
  EXPECT_EQ(i, 0);
  // A write needs the create bit for a new key or value.
  EXPECT_FALSE(RegWriteString(HKLM, Key, Str("S"), Str("x"), 0, 0));
  EXPECT_TRUE(RegWriteString(HKLM, Key, Str("S"), Str("x"), RegFlagCreate, 0));
  EXPECT_FALSE(RegWriteString(HKLM, Key, Str("S2"), Str("y"), 0, 0));
  EXPECT_TRUE(RegWriteString(HKLM, Key, Str("S"), Str("z"), 0, 0)); // existing: fine
  // Incompatible types are refused even with the create bit.
  EXPECT_FALSE(RegWriteInteger(HKLM, Key, Str("S"), 1, RegFlagCreate, 0));
  EXPECT_FALSE(RegReadInteger(HKLM, Key, Str("S"), i, 0, 0));
  Str v;
  EXPECT_FALSE(RegReadTyped(HKLM, Key, Str("S"), Str("BINARY"), v, 0, 0));
  EXPECT_TRUE(v.Empty());
  EXPECT_TRUE(RegReadString(HKLM, Key, Str("S"), s, 0, 0));
  EXPECT_EQ(s, "z");
  // The text kinds are compatible: a string write keeps going on REG_EXPAND_SZ.
  Str e("%TEMP%");
  ASSERT_TRUE(RegReadTyped(HKLM, Key, Str("E"), Str("TEXTEXP"), e, RegFlagCreate, 0));
  EXPECT_TRUE(RegWriteString(HKLM, Key, Str("E"), Str("plain"), 0, 0));
  // A typed read with the create bit leaves an existing value alone.
  Str d("999");
  EXPECT_TRUE(RegReadTyped(HKLM, Key, Str("E"), Str("TEXT"), d, RegFlagCreate, 0));
  EXPECT_EQ(d, "plain");
  Str n("12");
  EXPECT_TRUE(RegReadTyped(HKLM, Key, Str("N"), Str("I"), n, RegFlagCreate, 0));
  EXPECT_EQ(n, "12");
  EXPECT_TRUE(RegReadInteger(HKLM, Key, Str("N"), i, 0, 0));
  EXPECT_EQ(i, 12);
}

TEST_F(RegUtTest, FixedBuffersNeverOverflow) {
  // A REG_DWORD stored with eight bytes must not spill into the bytes
  // behind a 4-byte integer.
  const unsigned char eight[8] = {1, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE};
  RawSet("Wide", REG_DWORD, eight, 8);
  struct {
    int32_t Value;
    uint32_t Canary;
  } guarded{77, 0xC0FFEE};
  EXPECT_FALSE(RegReadInteger(HKLM, Key, Str("Wide"), guarded.Value, 0, 0));
  EXPECT_EQ(guarded.Value, 0);
  EXPECT_EQ(guarded.Canary, 0xC0FFEEu);
  uint8_t b = 9;
  EXPECT_FALSE(RegReadBool(HKLM, Key, Str("Wide"), b, 0, 0));
  EXPECT_EQ(b, 0);

  // Binary: a longer value is not read, a shorter one fills the front.
  const unsigned char six[6] = {1, 2, 3, 4, 5, 6};
  RawSet("Bin6", REG_BINARY, six, 6);
  unsigned char buf[5] = {9, 9, 9, 9, 9};
  EXPECT_FALSE(RegReadBinary(HKLM, Key, Str("Bin6"), buf, 4, 0, 0));
  EXPECT_EQ(buf[0], 9);
  EXPECT_EQ(buf[4], 9);
  unsigned char big[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_TRUE(RegReadBinary(HKLM, Key, Str("Bin6"), big, 8, 0, 0));
  EXPECT_EQ(big[5], 6);
  EXPECT_EQ(big[6], 7);
  // Absent: the buffer is left as it was.
  EXPECT_FALSE(RegReadBinary(HKLM, Key, Str("None"), big, 8, 0, 0));
  EXPECT_EQ(big[0], 1);

  // A short REG_DWORD gives its low bytes.
  const unsigned char two[2] = {0x34, 0x12};
  RawSet("Short", REG_DWORD, two, 2);
  int32_t i = -1;
  EXPECT_TRUE(RegReadInteger(HKLM, Key, Str("Short"), i, 0, 0));
  EXPECT_EQ(i, 0x1234);
}

TEST_F(RegUtTest, StringWithoutTerminatorKeepsItsLastCharacter) {
  RawSet("NoTerm", REG_SZ, "abc", 3);
  Str s;
  EXPECT_TRUE(RegReadString(HKLM, Key, Str("NoTerm"), s, 0, 0));
  EXPECT_EQ(s, "abc");
  RawSet("Term", REG_SZ, "abc", 4);
  EXPECT_TRUE(RegReadString(HKLM, Key, Str("Term"), s, 0, 0));
  EXPECT_EQ(s, "abc");
}

TEST_F(RegUtTest, KeyInfo) {
  ASSERT_TRUE(
      RegWriteString(HKLM, Key + "\\Sub", Str("Name12345"), Str("0123456789"), RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteInteger(HKLM, Key, Str("I"), 1, RegFlagCreate, 0));
  HKEY k;
  ASSERT_EQ(RegOpenKeyExA(HKLM, TestKey, 0, KEY_READ, &k), ERROR_SUCCESS);
  TKeyInfo info;
  EXPECT_TRUE(RegReadKeyInfo(k, info));
  EXPECT_EQ(info.SubKeys, 1u);
  EXPECT_EQ(info.Values, 1u);
  EXPECT_EQ(info.MaxSubKeyLen, 3u);
  RegCloseKey(k);
  EXPECT_FALSE(RegReadKeyInfo(nullptr, info));
  EXPECT_EQ(info.SubKeys, 0u);
}

namespace {
struct TSeen {
  std::vector<std::string> Lines;
  int32_t KeyResult = 1;
  std::string SkipKey;
  bool DeleteValues = false;
};
int32_t Record(const Str& FullPath, TScanRegInfo& Info, intptr_t UserData, int32_t Depth) {
  auto* seen = reinterpret_cast<TSeen*>(UserData);
  std::string line = std::to_string(Depth) + " " + std::string(FullPath.View());
  if (!Info.ValueName.Empty() || Info.ValueType != 0)
    line += " = " + std::string(Info.ValueName.View()) + ":" + std::to_string(Info.ValueType);
  seen->Lines.push_back(line);
  if (Info.ValueType != 0 && seen->DeleteValues) {
    // The scan's handle is read-only: delete through another one.
    HKEY k;
    if (RegOpenKeyExA(Info.Key, "", 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
      RegDeleteValueA(k, Info.ValueName.c_str());
      RegCloseKey(k);
    }
    return 2; // the same index again
  }
  if (Info.ValueType == 0 && !seen->SkipKey.empty() && FullPath.View().ends_with(seen->SkipKey))
    return -2;
  return Info.ValueType == 0 ? seen->KeyResult : 1;
}
} // namespace

TEST_F(RegUtTest, ScanKeys) {
  // Key\A\A1\A2, Key\B with a value in A.
  ASSERT_TRUE(RegWriteInteger(HKLM, Key + "\\A\\A1\\A2", Str("x"), 1, RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteInteger(HKLM, Key + "\\B", Str("y"), 1, RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteString(HKLM, Key + "\\A", Str("v"), Str("t"), RegFlagCreate, 0));
  const std::string root = std::string("HKEY_LOCAL_MACHINE\\") + TestKey;

  TSeen one;
  RegScanKeys(HKLM, Key, 1 | 4, Record, reinterpret_cast<intptr_t>(&one), 1);
  EXPECT_EQ(one.Lines, std::vector<std::string>{"0 " + root});

  TSeen deep;
  RegScanKeys(HKLM, Key, 1 | 4 | 8, Record, reinterpret_cast<intptr_t>(&deep), 3);
  EXPECT_EQ(deep.Lines, (std::vector<std::string>{"1 " + root + "\\A", "2 " + root + "\\A\\A1",
                                                  "1 " + root + "\\B"}));

  TSeen all;
  RegScanKeys(nullptr, Str(root), 1 | 2 | 4, Record, reinterpret_cast<intptr_t>(&all), 0);
  EXPECT_EQ(all.Lines,
            (std::vector<std::string>{"0 " + root, "1 " + root + "\\A = v:1", "1 " + root + "\\A",
                                      "2 " + root + "\\A\\A1", "3 " + root + "\\A\\A1\\A2 = x:4",
                                      "3 " + root + "\\A\\A1\\A2", "1 " + root + "\\B = y:4",
                                      "1 " + root + "\\B"}));

  // -2 from a key skips its subkeys only; 0 stops everything.
  TSeen skip;
  skip.SkipKey = "\\A";
  RegScanKeys(HKLM, Key, 1 | 4, Record, reinterpret_cast<intptr_t>(&skip), 0);
  EXPECT_EQ(skip.Lines,
            (std::vector<std::string>{"0 " + root, "1 " + root + "\\A", "1 " + root + "\\B"}));
  TSeen stop;
  stop.KeyResult = 0;
  EXPECT_EQ(RegScanKeys(HKLM, Key, 1 | 4, Record, reinterpret_cast<intptr_t>(&stop), 0), 0);
  EXPECT_EQ(stop.Lines.size(), 1u);

  // A callback that removes each value and asks for the same index again
  // sees every value once.
  ASSERT_TRUE(RegWriteInteger(HKLM, Key, Str("p"), 1, RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteInteger(HKLM, Key, Str("q"), 2, RegFlagCreate, 0));
  TSeen del;
  del.DeleteValues = true;
  RegScanKeys(HKLM, Key, 2, Record, reinterpret_cast<intptr_t>(&del), 1);
  EXPECT_EQ(del.Lines, (std::vector<std::string>{"0 " + root + " = p:4", "0 " + root + " = q:4",
                                                 "0 " + root}));
  int32_t v;
  EXPECT_FALSE(RegReadInteger(HKLM, Key, Str("p"), v, 0, 0));

  // A missing key reports nothing.
  TSeen none;
  EXPECT_EQ(
      RegScanKeys(HKLM, Key + "\\Missing", 1 | 4, Record, reinterpret_cast<intptr_t>(&none), 0), 0);
  EXPECT_TRUE(none.Lines.empty());
}
