/*
 * Runs the engine against a system held in memory and compares expanded texts, function results,
 * source values, group walks and path conversions with fixed answers. The fixture saves the
 * service table, installs one whose callbacks read the fixture's own map of files, and puts the
 * old table back afterwards. A test first sets variables, folders or global context texts and then
 * expands a text with references between the bytes 0xAB and 0xBB or delimiters of its own choice.
 * Cache, delimiters and context texts are shared state, so the order of statements inside a test
 * matters. The cabinet test also writes a real file.
 */
#include "project/variables/UZUD_181_InstallerEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "cabinet/CabUt.h"
#include "tables/MemObj.h"
#include "text/Memory.h"
#include "text/TextTestUtil.h"

namespace {

// The delimiters a project sets (empty: the default pair).
void UseDelimiters(const char* Open, const char* Close) {
  DefaultOpenDelimiter(Str(Open), VarOpenDelimiter);
  DefaultCloseDelimiter(Str(Close), VarCloseDelimiter);
}

bool ReadWholeFileForTest(const std::string& Path, Str& Data) {
  // Binary mode keeps the cabinet's bytes as they are on platforms that translate line ends.
  FILE* f = std::fopen(Path.c_str(), "rb");
  if (!f) return false;
  std::string all;
  char b[4096];
  size_t n;
  while ((n = std::fread(b, 1, sizeof b, f)) > 0) all.append(b, n);
  std::fclose(f);
  Data = Str(all);
  return true;
}

// The engine against a fake system: files in a map, a few folders and
// environment variables, a registry of one value.
class Engine : public ::testing::Test {
protected:
  // The state left by an earlier test is cleared first, then the service table is replaced. The
  // callbacks capture this fixture, so they must not outlive it.
  void SetUp() override {
    ResetProjectHost();
    // Some tests set other delimiters and TearDown does not put them back, so the default pair is
    // chosen again here.
    UseDelimiters("", "");
    // A cached value wins over a variable of the same name, so a leftover would hide what the next
    // test sets.
    ClearVarValueCache();
    ClearStr(EngineContextText);
    ClearStr(EngineFileMap);
    // Has to be taken before the fake table is assigned at the end.
    saved = EngineServices();
    TEngineServices f;
    // Paths are compared as exact map keys: letter case counts, and a folder exists only if it is
    // entered as a key.
    f.PathExists = [this](const Str& p, uint32_t) { return files.count(S(p)) != 0; };
    f.FileSize = [this](const Str& p, uint32_t& n) {
      auto it = files.find(S(p));
      if (it == files.end()) return false;
      n = uint32_t(it->second.size());
      return true;
    };
    f.ReadFile = [this](const Str& p, Str& c) {
      auto it = files.find(S(p));
      if (it == files.end()) return false;
      c = Str(it->second);
      return true;
    };
    f.FileTime = [this](const Str& p, uint64_t& t) {
      if (!files.count(S(p))) return false;
      // The low half is 0 and the high half 0x01D00000. Written byte by byte from the lowest, this
      // is the 000000000000D001 that FileHTime is expected to give.
      t = 0x01D0000000000000ull;
      return true;
    };
    f.GetEnvironment = [](const Str& n, Str& v) { v = S(n) == "HOME" ? Str("C:\\home") : Str(); };
    f.ExpandEnvironment = [](const Str& t, Str& r) {
      r = t;
      ReplaceStr(r, Str("%HOME%"), Str("C:\\home"), 2);
    };
    f.RegRead = [](const Str& k, const Str& n, const Str& type, Str& v) {
      // One key and name exist; the requested type is echoed, so a test can see which type reached
      // the service.
      if (S(k) != "HKEY_LOCAL_MACHINE\\Software\\X" || S(n) != "Path") return false;
      v = Str("reg:" + S(type));
      return true;
    };
    f.ResourceText = [](const Str& file, const Str&, const Str&, uint32_t type, int32_t id, int32_t,
                        int32_t, Str& t) {
      if (S(file) != "C:\\app.exe") return false;
      // The mask drops the high bit that ReadResourceReference sets, so type 6 and name 7 read
      // "res6:7".
      t = Str("res" + std::to_string(type & 0xFFFF) + ":" + std::to_string(id));
      return true;
    };
    f.FolderPath = [](int32_t csidl, uint32_t flags, Str& p) {
      if (csidl == 0x24) p = Str("C:\\WINDOWS");
      // This folder is known only with flags 1, so an engine that asks for the current path first
      // has to ask a second time.
      if (csidl == 0x1a && flags == 1) p = Str("C:\\Users\\u\\AppData\\Roaming");
      return !p.Empty();
    };
    EngineServices() = f;
  }
  void TearDown() override {
    // Drops the callbacks that point into this fixture before it is destroyed.
    EngineServices() = saved;
    ClearVarValueCache();
    ClearStr(EngineContextText);
    ClearStr(EngineFileMap);
  }
  void Var(const char* name, const char* value) { SetEngineVariable(Str(name), Str(value)); }
  void Folder(const char* name, const char* value) { SetFolderVariable(Str(name), Str(value)); }
  // Expands a copy without a caller's stack, so the result depends on the shared state alone.
  std::string X(const std::string& text) {
    Str t(text);
    ExpandVariables(t);
    return S(t);
  }
  // The callbacks look here at the time of the call, so a test may change a file between two
  // expansions.
  std::map<std::string, std::string> files;
  TEngineServices saved;
};

} // namespace

// ---- Reference syntax ----

TEST(ReferenceModifiers, ParsedPrefixFlagsAndName) {
  // A row holds the reference body, the expected flags, the name that is left, the modifiers kept
  // and the assignment target. In ".*=.:=T.-\c.N" the part ":=T" moves to the target, which leaves
  // ".*=.-\c." as modifiers and N as the name.
  struct Case {
    const char* body;
    uint32_t flags;
    const char* name;
    const char* modifiers;
    const char* target;
  } cases[] = {
      {".EF.RQ.name", vfFileMap | vfRequired, "name", ".EF.RQ.", ""},
      {".ABCDE.name", 0, ".ABCDE.name", "", ""},             // five letters: no modifier
      {".RQ.RQ.name", vfRequired, "name", ".RQ.", ""},       // repeated: once
      {".\"\".EF.name", vfLiteral, "EF.name", ".\"\".", ""}, // nothing behind the literal
      {".EF.xy.name", vfFileMap, "xy.name", ".EF.", ""},     // unknown ends the list
      {".:=B.A", 0, "A", "", "B"},
      {".::B.A", vfAssignOnly, "A", "", "B"},
      {".*=.:=T.-\\c.N", vfStore | vfPathMinus | vfPathC, "N", ".*=.-\\c.", "T"},
      {".rq.n", vfRequired, "n", ".rq.", ""}, // either letter case
      {"^GLOBAL^FileOut", vfCaret, "^GLOBAL^FileOut", "", ""},
      {".SF.^x", vfFile, "^x", ".SF.", ""}, // a source is never a caret
      {".EF", 0, ".EF", "", ""},
  };
  for (const auto& c : cases) {
    // The parser cuts the prefix off the text it is given, so every row needs a fresh one.
    Str text(c.body), mods, target;
    uint32_t flags = ParseReferenceModifiers(text, 0, mods, target);
    EXPECT_EQ(flags, c.flags) << c.body;
    EXPECT_EQ(S(text), c.name) << c.body;
    EXPECT_EQ(S(mods), c.modifiers) << c.body;
    EXPECT_EQ(S(target), c.target) << c.body;
  }
  Str keep(".RQ.name"), m, t;
  ParseReferenceModifiers(keep, 1, m, t);
  EXPECT_EQ(S(keep), ".RQ.name"); // option 1 keeps the prefix
}

// ---- Resolution ----

TEST_F(Engine, ResolutionOrderFoldersCacheVariables) {
  // A is set as a variable and as a folder, B as a variable and in the cache, C as a variable
  // alone. The folder and the cached value must win, and a name found nowhere gives an empty text.
  Var("A", "from-vars");
  Folder("A", "C:\\from-folders");
  Var("B", "from-vars");
  StoreCachedValue(Str("B"), Str("from-cache"), 0);
  Var("C", "only-vars");
  // A hex escape in a literal takes in every hex digit behind it, so a name such as A or B has to
  // start a new literal after \xAB.
  EXPECT_EQ(X("\xAB"
              "A\xBB"),
            "C:\\from-folders");
  EXPECT_EQ(X("\xAB"
              "B\xBB"),
            "from-cache");
  EXPECT_EQ(X("\xAB"
              "C\xBB|\xAB"
              "missing\xBB|"),
            "only-vars||");
  // The lower-case name shows that special-folder names are found in either letter case.
  EXPECT_EQ(X("\xAB"
              "csidl_windows\xBB"),
            "C:\\WINDOWS");
  // The current path is empty: the default path is asked for.
  EXPECT_EQ(X("\xAB"
              "CSIDL_APPDATA\xBB"),
            "C:\\Users\\u\\AppData\\Roaming");
  // A special-folder name resolves there even when the system knows no path.
  Var("CSIDL_FONTS", "never");
  EXPECT_EQ(X("\xAB"
              "CSIDL_FONTS\xBB"),
            "");
}

TEST_F(Engine, CaretReferencesReadTheirSectionOnly) {
  SetEngineSectionKey(Str("GLOBAL"), Str("FileOut"), Str("setup.exe"));
  // Other exists in DEFAULT only. Asking for it in GLOBAL must give nothing, not this value.
  SetEngineSectionKey(Str("DEFAULT"), Str("Other"), Str("fallback"));
  EXPECT_EQ(X("[\xAB^GLOBAL^FileOut\xBB]"), "[setup.exe]");
  EXPECT_EQ(X("[\xAB^GLOBAL^Other\xBB]"), "[]");
  Var("SEC", "GLOBAL");
  // The inner reference is expanded first, which makes the outer one ^GLOBAL^FileOut.
  EXPECT_EQ(X("\xAB^\xAB"
              "SEC\xBB^FileOut\xBB"),
            "setup.exe");
}

TEST_F(Engine, AssignmentsStoreInTheCache) {
  Var("A", "value-of-a");
  // The := form stores the value under B and also leaves it in the text; the :: form below stores
  // it without output.
  EXPECT_EQ(X("<\xAB.:=B.A\xBB>"), "<value-of-a>");
  EXPECT_EQ(X("\xAB"
              "B\xBB"),
            "value-of-a");
  EXPECT_EQ(X("<\xAB.::C.A\xBB>"), "<>"); // expands to nothing
  EXPECT_EQ(X("\xAB"
              "C\xBB"),
            "value-of-a");
  EXPECT_EQ(X("\xAB"
              "A::D::E\xBB"),
            "value-of-a"); // further parts are targets
  EXPECT_EQ(X("\xAB"
              "E\xBB"),
            "value-of-a");
  // *= stores under the name; ** cancels it.
  Var("F", "f1");
  // The value f1 is now cached under F, so the change to f2 in the next line stays unseen.
  EXPECT_EQ(X("\xAB.*=.F\xBB"), "f1");
  Var("F", "f2");
  EXPECT_EQ(X("\xAB"
              "F\xBB"),
            "f1");
  Var("G", "g1");
  X("\xAB.*=.**.G\xBB");
  Var("G", "g2");
  // With the store cancelled there is no cached value, and the changed variable shows through.
  EXPECT_EQ(X("\xAB"
              "G\xBB"),
            "g2");
}

TEST_F(Engine, ClearingTheCacheForgetsAssignments) {
  Var("A", "one");
  X("\xAB.:=KEPT.A\xBB");
  ClearVarValueCache();
  // Without the clearing above, the cached "one" would hide this value.
  Var("KEPT", "from-next-project");
  EXPECT_EQ(X("\xAB"
              "KEPT\xBB"),
            "from-next-project");
}

TEST_F(Engine, SelectionsChooseTheFirstTrueAlternative) {
  // The key is itself a reference. Once it is expanded to DE, the EN alternative fails and the DE
  // one yields its text.
  Var("LNG", "DE");
  // key followed by the test text
  EXPECT_EQ(X("\xAB.=?.\xAB"
              "LNG\xBB;EN '=:English;DE '=:Deutsch\xBB"),
            "Deutsch");
  // FR does not meet the first test. The last part has no ':' and thus no test, so it is returned
  // whole.
  EXPECT_EQ(X("\xAB.=?.FR;EN '=:English;DE '=\xBB"), "DE '=");
}

// ---- Expansion driver ----

TEST_F(Engine, PlainTextsAndCycles) {
  EXPECT_EQ(X(""), "");
  EXPECT_EQ(X("no references here"), "no references here");
  // A holds itself. The inner reference becomes the marker "#Error:A " with its closing space, and
  // the text around it is kept.
  Var("A", "x\xAB"
           "A\xBBy");
  EXPECT_EQ(X("\xAB"
              "A\xBB"),
            "x#Error:A y");
  // P leads to Q, and Q back to p. The cycle is noticed although the case differs, and the marker
  // shows the name as it was written.
  Var("P", "p\xAB"
           "Q\xBB");
  Var("Q", "q\xAB"
           "p\xBB"); // names compare in either case
  EXPECT_EQ(X("\xAB"
              "P\xBB"),
            "pq#Error:p ");
  // Nested names are expanded before the lookup.
  Var("N", "A");
  Var("AB", "ab");
  EXPECT_EQ(X("\xAB\xAB"
              "N\xBB"
              "B\xBB"),
            "ab");
  // An unclosed opening delimiter stays; the pair behind it is expanded.
  EXPECT_EQ(X("\xAB"
              "a \xAB"
              "AB\xBB"),
            "\xAB"
            "a ab");
}

TEST_F(Engine, ValuesThatCompleteAReferenceAreScannedAgain) {
  // The value of A closes the reference opened in front of it, as a scan
  // from the start of the text would find.
  Var("A", "\xAB.\"\".B\xBB\xBB");
  // A yields "B" and a closing delimiter. Together with the text in front this makes a reference
  // to "x B", which must then be resolved as well.
  Var("x B", "joined");
  EXPECT_EQ(X("\xAB"
              "x \xAB"
              "A\xBB"),
            "joined");
}

TEST_F(Engine, TheCallersStackCollectsReferencedNames) {
  // B is used twice but expected once in the list below.
  Var("A", "\xAB"
           "B\xBB\xAB"
           "B\xBB");
  Var("B", "b");
  TVarStackInfo stack;
  Str t("\xAB"
        "A\xBB \xAB.*-.C\xBB");
  ExpandWithContext(t, &stack);
  EXPECT_EQ(S(t), "bb ");
  // Names are listed in the order they are met, each closed by byte 7. Modifiers stay with the
  // name, and C is listed although it has no value.
  EXPECT_EQ(S(stack.Referenced), "A\x07"
                                 "B\x07.*-.C\x07");
  // The path of names being expanded must be empty again once the expansion is over.
  EXPECT_EQ(S(stack.Path), "");
}

TEST_F(Engine, PathJoinAndPathModifiers) {
  // One folder ends in a backslash and the other is a drive root. A text that goes on with its own
  // backslash must end up with a single one at the seam.
  Folder("DIR", "C:\\dir\\");
  Folder("ROOT", "C:\\");
  Var("P", "C:\\a\\b");
  struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"\xAB"
       "DIR\xBB\\file",
       "C:\\dir\\file"},
      {"\xAB"
       "ROOT\xBB\\file",
       "C:\\file"},
      {"\xAB"
       "DIR\xBB",
       "C:\\dir\\"},
      {"\xAB.+\\.P\xBB", "C:\\a\\b\\"},
      {"\xAB.+\\.P\xBB\\x", "C:\\a\\b\\x"},
      {"\xAB.\\\\.DIR\xBB\\x", "C:\\dir\\x"},
  };
  for (const auto& c : cases) EXPECT_EQ(X(c.text), c.expanded) << c.text;
  EXPECT_EQ(X("\xAB.*%.E\xBB"), "");
  // Before this line E is unset and gives nothing. Now the modifier passes its value through the
  // environment: "%HOME%\x" becomes "C:\home\x".
  Var("E", "%HOME%\\x");
  EXPECT_EQ(X("\xAB.*%.E\xBB"), "C:\\home\\x");
}

TEST_F(Engine, ProtectedAndScannedSourceValues) {
  // The file's content holds a reference of its own, which shows whether a source value is scanned
  // again.
  files["C:\\in.txt"] = "a\xAB"
                        "B\xBB"
                        "c";
  Var("B", "bee");
  // F yields the content with its reference left as it is; the *+ modifier in G has it expanded,
  // so "bee" appears in place.
  Var("F", "\xAB.SF.Name:C:\\in.txt\xBB");
  Var("G", "\xAB.SF.*+.Name:C:\\in.txt\xBB");
  EXPECT_EQ(X("[\xAB"
              "F\xBB]"),
            "[a\xAB"
            "B\xBB"
            "c]");
  EXPECT_EQ(X("[\xAB"
              "G\xBB]"),
            "[abeec]");
  EXPECT_EQ(X("\xAB.*-.B\xBB"), "bee");
  // A file source read once is kept under the variable's name.
  files["C:\\in.txt"] = "changed";
  // F still shows the first content, although the file now reads "changed".
  EXPECT_EQ(X("\xAB"
              "F\xBB"),
            "a\xAB"
            "B\xBB"
            "c");
}

TEST(RtfEscape, BackslashBracesHighBytes) {
  Str r;
  // Backslash and braces each get a backslash in front, and the byte 0xE9 becomes \'e9.
  RtfEscapeValue(Str("C:\\{a}\xE9"), r);
  EXPECT_EQ(S(r), "C:\\\\\\{a\\}\\'e9");
}

TEST_F(Engine, RichTextGetsEscapedValues) {
  // The value has a backslash, braces, a high byte and a line break, so that each kind of escape
  // shows in the result.
  Var("P", "C:\\{x}\xE9\r\nend");
  // In rich text the delimiters are written as \'ab and \'bb, and the reference between them must
  // still be found.
  Str t("{\\rtf1\\ansi Path: \\'abP\\'bb\\par }");
  ExpandVariables(t);
  EXPECT_EQ(S(t), "{\\rtf1\\ansi Path: C:\\\\\\{x\\}\\'e9\\line end\\par }");
  // A control word inside a reference survives; braces stay balanced.
  Str u("{\\rtf1 \\'abP{\\b }\\'bb}");
  Var("P", "v");
  ExpandVariables(u);
  // The name is read as P without the group inside the reference; the group is put out behind the
  // value.
  EXPECT_EQ(S(u), "{\\rtf1 v{\\b }}");
}

TEST_F(Engine, DoublingBombAndDeepNestingEndWithMarkers) {
  // Each variable holds the next one twice: 2^60 bytes if nothing stopped it.
  for (int i = 0; i < 60; ++i) {
    std::string next = "\xAB"
                       "V" +
                       std::to_string(i + 1) + "\xBB";
    Var(("V" + std::to_string(i)).c_str(), (next + next).c_str());
  }
  auto start = std::chrono::steady_clock::now();
  std::string r = X("\xAB"
                    "V0\xBB");
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start)
                .count();
  // The limit is wide so that a slow machine passes, while a run without a size limit would not
  // end in time.
  EXPECT_LT(ms, 10000); // a hang, not a measure of speed
  EXPECT_NE(r.find("#Error:"), std::string::npos);
  // The result may pass MaxExpandedSize, but by no more than the margin added here.
  EXPECT_LE(int64_t(r.size()), MaxExpandedSize + ExpandSizeFactor * 16);
  // A chain longer than the depth limit, and delimiters nested deeply.
  for (int i = 0; i < 200; ++i)
    Var(("D" + std::to_string(i)).c_str(), ("\xAB"
                                            "D" +
                                            std::to_string(i + 1) + "\xBB")
                                               .c_str());
  // D200 is not set, so a chain without a depth limit would end in an empty text. The marker
  // therefore proves that the limit took effect.
  EXPECT_NE(X("\xAB"
              "D0\xBB")
                .find("#Error:"),
            std::string::npos);
  // The innermost name past the limit is marked; the names around it
  // resolve to nothing.
  std::string deep(100000, '\xAB');
  // The text is 100000 opening delimiters followed by as many closing ones, far deeper than the
  // limit.
  deep += std::string(100000, '\xBB');
  EXPECT_EQ(X(deep), "");
}

TEST_F(Engine, ValuesThatKeepRePairingEndQuickly) {
  // Found by the fuzz target: a value full of delimiters that pair again
  // with the text around each copy of it.
  UseDelimiters("{{", "}}");
  // The value starts by closing a pair opened in front of it and also refers to A, so each
  // replacement can form new references with its surroundings.
  Var("A", "a}}{.*-.\x01"
           "{{A\x97"
           "}}}{{{{A}y\x01"
           "{{A}}{{{{A}{{{{{A}}}}}B*\x85"
           "H\x82"
           "\xff"
           "\xbe"
           "\xc2"
           "\x9e"
           "\xc2"
           "A{{\x01"
           ".T,.AA");
  auto start = std::chrono::steady_clock::now();
  X("A\x97"
    "}}{{{{A}}{{{{A}}\x01"
    "{y}}{{{{A}}A}}Bz{{A}}{{{\xb7"
    "}");
  // The result is not compared; what counts is that the expansion ends within the time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(Engine, ConvenienceEntries) {
  // ExpandDelimitedText takes its variables from this global text, not from those set through the
  // fixture.
  VariablesContextText = Str("[VARIABLES]\r\nA=aa\r\n");
  Str r;
  ExpandDelimitedText(Str("\x0E"
                          "B\x0F=\xAB"
                          "A\xBB"),
                      r);
  // The bytes 0x0E and 0x0F become delimiters in the result, yet B is not looked up; the real
  // reference to A is expanded.
  EXPECT_EQ(S(r), "\xAB"
                  "B\xBB=aa");
  ExpandDelimitedTextBare(Str("\x0E"
                              "B\x0F"),
                          r);
  // The bare form drops the two bytes and leaves the name.
  EXPECT_EQ(S(r), "B");
  ExpandMessageText(Str("one|ntwo"), r);
  EXPECT_EQ(S(r), "one\r\ntwo");
  PrjInfoText = Str("[VARIABLES]\r\nI=info\r\n");
  ExpandWithInfoContext(Str("\xAB"
                            "I\xBB"),
                        r);
  EXPECT_EQ(S(r), "info");
  SampleVariablesText = Str("[FOLDERVARIABLES]\r\n@T=C:\\X\r\n");
  ExpandWithSampleVariables(Str("\xAB@T\xBB\\app"), r);
  EXPECT_EQ(S(r), "C:\\X\\app");
  // TearDown does not clear these three texts, so the test does it itself.
  ClearStr(PrjInfoText);
  ClearStr(VariablesContextText);
  ClearStr(SampleVariablesText);
}

TEST_F(Engine, OtherDelimiters) {
  UseDelimiters("{{", "}}");
  Var("A", "a");
  Var("AB", "joined");
  // The first reference gives "a". In the second the inner one gives "a" too, and the name aB then
  // finds AB, as letter case does not count.
  EXPECT_EQ(X("{{A}}{{{{A}}B}}"), "ajoined");
  // With the same text at both ends, delimiters pair from left to right: the first two enclose A,
  // and so do the next two.
  UseDelimiters("%", "%");
  EXPECT_EQ(X("x%A%y%A%"), "xaya");
}

// ---- Built-in functions ----

TEST_F(Engine, FunctionsWithTypedArguments) {
  files["C:\\f.bin"] = "12345";
  Var("L", "a;b;c");
  // Results worth noting: fragments count from 0, quotes keep a comma inside one argument, and a
  // true comparison within Eval gives -1 but TRUE at the end of a plain expression. An unknown
  // function name is kept as text and its parentheses go. RegRead passes an empty type on, unlike
  // a registry reference, which fills in T.
  struct {
    const char* expr;
    const char* result;
  } cases[] = {
      {"Sub(abcdef,0,3)", "abc"},
      {"Frag(a;b;c,;,1,0)", "b"},
      {"IndexOfFrag(a;b;c,c,;,0)", "2"},
      {"IntToHex(255)", "$000000ff"},
      {"IntToHexX(255)", "0x000000ff"},
      {"IntToHexN(2*8)", "00000010"},
      {"Length(\"a,b\")", "3"},
      {"Length(abc)+1", "4"},
      {"Append(ab,cd)", "abcd"},
      {"Trim(  x  )", "x"},
      {"Eval(7 mod 4 = 3)", "-1"},
      {"Delete(abcdef,1,2)", "adef"},
      {"Insert(abc,X,1)", "aXbc"},
      {"HexStream(AZ)", "415A"},
      {"FileExists(C:\\f.bin)", "TRUE"},
      {"FileExists(C:\\none)", "FALSE"},
      {"FileSize(C:\\f.bin)", "5"},
      {"FileFromPath(C:\\d\\f.txt)", "f.txt"},
      {"ExtFromPath(C:\\d\\f.txt)", "txt"},
      {"KeyRead([s]\r\nk=v\r\n,s,k)", "v"},
      {"RegRead(HKEY_LOCAL_MACHINE\\Software\\X,Path,)", "reg:"},
      {"EnvironmentString(HOME)", "C:\\home"},
      {"Frag(\xAB"
       "L\xBB,;,2,TK_REP)",
       "c"},
      {"CompareHTime(0000000000000001,0000000000000002)", "-1"},
      {"FileHTime(C:\\f.bin)", "000000000000D001"},
      {"Unknown(1)", "Unknown1"},
      {"(1+2)*3", "9"},
      {"ExtFromPath(a.EXE) '= exe", "TRUE"},
  };
  for (const auto& c : cases) {
    Str r;
    EvaluateExpressionText(Str(c.expr), Str(), 0, nullptr, nullptr, r);
    // The expression is printed on a failure, since the line number is the same for all rows.
    EXPECT_EQ(S(r), c.result) << c.expr;
  }
}

TEST_F(Engine, ArgumentsFromTheReferenceAndQuotes) {
  Str args("x,y"), r;
  // %1 and %2 stand for x and y of the reference's own arguments, so the call becomes Append(y,x).
  CallBuiltinFunction(Str("Append"), Str("%2,%1"), &args, r);
  EXPECT_EQ(S(r), "yx");
  // There is no third argument, so %3 is empty and the dash alone remains.
  CallBuiltinFunction(Str("Append"), Str("%3,-"), &args, r);
  EXPECT_EQ(S(r), "-");
  CallBuiltinFunction(Str("Length"), Str("\"a,b\""), nullptr, r);
  EXPECT_EQ(S(r), "3");
  // The modifier () with arguments behind the name.
  Var("FIRST", "Frag(%1,;,0,0)");
  // The value of FIRST is the call; "a;b" takes the place of %1 and fragment 0 of it is "a".
  EXPECT_EQ(X("\xAB.().FIRST(a;b)\xBB"), "a");
  // Two argument lists follow the name: the first belongs to the function, the second fills its
  // placeholders. %2 is "yz", and Sub takes one character from it.
  EXPECT_EQ(X("\xAB.().Sub(%2,0,1)(x,yz)\xBB"), "y");
  EXPECT_EQ(X("\xAB.().Length(abcd)\xBB"), "4");
  // Line-break bytes of an argument become line breaks.
  CallBuiltinFunction(Str("Length"),
                      Str("a\x1A"
                          "b"),
                      nullptr, r);
  // The single byte 0x1A counts as carriage return and line feed, so the length is 1 + 2 + 1.
  EXPECT_EQ(S(r), "4");
  // Comparing addresses ties this check to the position of Sub in the table; moving that entry
  // means changing the index.
  EXPECT_EQ(FindBuiltinFunction("sub", 3), &FunctionTable[4]);
  // A mere beginning of a name must not match.
  EXPECT_EQ(FindBuiltinFunction("Su", 2), nullptr);
}

// ---- Item sources ----

TEST_F(Engine, SourcesAndTheirDefaults) {
  files["C:\\a.ini"] = "[S]\r\nK=inival\r\n";
  files["C:\\plain.txt"] = "plain";
  // Byte 5 separates the entries of a definition. Missing files, keys, map entries and registry
  // values fall back to Default. The URL row stays empty in spite of its Default, because such a
  // source counts as read.
  struct {
    const char* ref;
    const char* value;
  } cases[] = {
      {".SF.C:\\plain.txt", "plain"}, // no Name: the whole definition
      {".SF.Name:C:\\missing\x05"
       "Default:X",
       "X"},
      {".IE.Name:C:\\a.ini\x05Sec:S\x05Key:K\x05"
       "Default:D",
       "inival"},
      {".IE.Name:C:\\a.ini\x05Sec:S\x05Key:none\x05"
       "Default:D",
       "D"},
      {".IE.Name:C:\\nofile.ini\x05Sec:S\x05Key:K\x05"
       "Default:D",
       "D"},
      {".EF.Name:notmapped\x05"
       "Default:E",
       "E"},
      {".RE.Key:HKEY_LOCAL_MACHINE\\Software\\X\x05Name:Path", "reg:T"},
      {".RE.Key:HKEY_LOCAL_MACHINE\\Software\\Y\x05Name:Path\x05"
       "Default:none",
       "none"},
      {".URL.Name:http://h/x\x05"
       "Default:unused",
       ""},
      {".\"\".literal:text", "literal:text"},
      {".RSRC.TypeId:6\x05NameId:7\x05"
       "FileName:C:\\app.exe",
       "res6:7"},
      {".RSRC.TypeId:10\x05"
       "FileName:C:\\none.exe",
       ""},
  };
  for (const auto& c : cases) EXPECT_EQ(X("\xAB" + std::string(c.ref) + "\xBB"), c.value) << c.ref;
  // A reference inside a definition is expanded, its ':' ends no key.
  Var("FILE", "C:\\plain.txt");
  EXPECT_EQ(X("\xAB.SF.Name:\xAB"
              "FILE\xBB\xBB"),
            "plain");
  // The file map names the source of an EF reference.
  EngineFileMap = Str("mapped.txt=\x03\x03"
                      "C:\\plain.txt\x03\r\n");
  EXPECT_EQ(X("\xAB.EF.Name:mapped.txt\x05"
              "Default:E\xBB"),
            "plain");
  // The entry is byte 3, kind byte 3 for a file on disk, the path, and byte 3 with an empty rest
  // behind it.
  EngineFileMap = Str("mapped.ini=\x03\x03"
                      "C:\\a.ini\x03\r\n");
  // The map leads to the file, and Sec and Key of the definition then pick the value from its
  // content.
  EXPECT_EQ(X("\xAB.EI.Name:mapped.ini\x05Sec:S\x05Key:K\xBB"), "inival");
  // The source name is kept for the installer's messages.
  Str v;
  ReadEngineVariable(Str("@INSTITEMSOURCE"), v);
  EXPECT_EQ(S(v), "C:\\a.ini");
}

TEST_F(Engine, ItemSourceKindsAndStatus) {
  // One object serves several reads; ReadItemSource resets it, so no earlier status or content
  // remains.
  TMemSrc_Info m;
  ReadItemSource(skText, Str("Name:one|ntwo"), Str(), m);
  EXPECT_EQ(m.Info.Status, 0);
  EXPECT_EQ(S(m.Mem.Content), "one\r\ntwo");
  // A kind without a branch of its own must end as a failure.
  ReadItemSource(skNone, Str("Name:x"), Str(), m);
  EXPECT_EQ(m.Info.Status, 2);
  ReadItemSource(skMemoryCabinet, Str("Name:x"), Str(), m); // no in-memory cabinet
  EXPECT_EQ(m.Info.Status, 2);
  ReadItemSource(skCabinetFile, Str("Name:x"), Str("none.cab"), m);
  EXPECT_EQ(m.Info.Status, 2);
  Str value;
  TItemSrc_Info info;
  ReadSourceReference(Str("Name:C:\\nothing\x05"
                          "Default:dflt"),
                      vfFile | vfRequired, info, value, nullptr);
  // The Default fills the value, but the status still says that the source was not read.
  EXPECT_EQ(info.Status, 2);
  // The required bit passed in through the flags survives above the kind.
  EXPECT_EQ(info.Kind, 0x10000u | skDiskFile);
  EXPECT_EQ(S(value), "dflt");
}

TEST_F(Engine, CabinetSourcesOnDiskAndInMemory) {
  // A cabinet is packed before any source is read, so the binding that ReadCabinetEntry does on
  // demand would come too late.
  BindCabinetEngine();
  std::string dir = ZUD_BINARY_DIR "/project";
  TMemBufInfo buf;
  InitByteBuf(buf);
  const std::string content = "[S]\r\nK=from cabinet\r\n";
  // The buffer must have its size before the bytes are copied into it.
  SetBufSize(buf, int32_t(content.size()));
  std::memcpy(buf.Data, content.data(), content.size());
  Str cab(dir + "/engine_source.cab");
  // The steps below need the cabinet, so a failure here ends the test at once.
  ASSERT_TRUE(CabinetCompressString(cab, Str("inside.ini"), buf));
  ClearBuf(buf);
  // Kind 1: the map names the entry and its cabinet (here by its full path,
  // the cabinet folder being empty).
  std::string mapped = "app.ini=\x03\x01inside.ini\x03" + dir + "/engine_source.cab\r\n";
  EngineFileMap = Str(mapped);
  EXPECT_EQ(X("\xAB.EF.Name:app.ini\xBB"), content);
  EXPECT_EQ(X("\xAB.EI.Name:app.ini\x05Sec:S\x05Key:K\xBB"), "from cabinet");
  // The cabinet is still there but lacks the entry now named, which must count as a failed source.
  ReplaceStr(EngineFileMap, Str("inside.ini"), Str("missing.ini"), 0);
  EXPECT_EQ(X("\xAB.EF.Name:app.ini\x05"
              "Default:none\xBB"),
            "none");
  // Kind 2: the same cabinet held in memory.
  ASSERT_TRUE(ReadWholeFileForTest(S(cab), EngineMemoryCabinet));
  // The rest is empty because a cabinet in memory needs no file name.
  EngineFileMap = Str("mem.ini=\x03\x02inside.ini\x03\r\n");
  EXPECT_EQ(X("\xAB.EF.Name:mem.ini\xBB"), content);
  // Shows the failure without a cabinet and also leaves the global text empty for later tests.
  ClearStr(EngineMemoryCabinet);
  EXPECT_EQ(X("\xAB.EF.Name:mem.ini\x05"
              "Default:gone\xBB"),
            "gone");
  std::remove(S(cab).c_str());
}

// ---- Group walk ----

namespace {
void Groups(const char* name, const char* list) {
  WriteGroupList(Str(name), Str(list));
}
} // namespace

TEST_F(Engine, GroupWalkCollectsInstalledAndChoices) {
  Groups("T", "Base;Docs?;Extras??");
  Groups("Base", "Core");
  Groups("Docs", "Manual??");
  Str installed, choices;
  int32_t n = EvalGroupExpression(Str("T"), &installed, &choices, 0);
  // Core comes in through Base, and Docs as a selected choice. Extras and Manual are left out.
  EXPECT_EQ(S(installed), "Base;Core;Docs");
  EXPECT_EQ(S(choices), "Docs??:T;Extras?:T");
  EXPECT_EQ(n, 3); // Docs, Extras and Manual below Docs
  // Mode 1 turns stored items into selected-by-default ones.
  EvalGroupExpression(Str("T"), nullptr, nullptr, 1);
  Str list;
  ReadGroupList(Str("T"), list);
  EXPECT_EQ(S(list), "Base;Docs?;Extras?");
  Str v;
  Str newItem;
  // Kind 2 gives the item two marks, in the stored list as well as in the returned text.
  SetSelectableKind(Str("T"), Str("Docs"), 2, newItem);
  EXPECT_EQ(S(newItem), "Docs??");
  ReadGroupList(Str("T"), list);
  EXPECT_EQ(S(list), "Base;Docs??;Extras?");
  // With nothing unselected below it, Docs is a plain choice.
  Groups("T", "Base;Docs?;Extras??");
  // Manual is now selected, so it is installed too and Docs loses its marks in the list of
  // choices.
  Groups("Docs", "Manual?");
  installed = choices = Str();
  EXPECT_EQ(EvalGroupExpression(Str("T"), &installed, &choices, 0), 3);
  EXPECT_EQ(S(installed), "Base;Core;Docs;Manual");
  EXPECT_EQ(S(choices), "Docs:T;Extras?:T");
}

TEST_F(Engine, CyclicGroupTreesEnd) {
  // A leads back to itself through B and through C, and B also lists itself.
  Groups("A", "B;C?");
  Groups("B", "A;B");
  Groups("C", "A??");
  Str installed, choices;
  auto start = std::chrono::steady_clock::now();
  EvalGroupExpression(Str("A"), &installed, &choices, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // B is walked first and brings in A, then C follows; a group met again is not listed twice.
  EXPECT_EQ(S(installed), "B;A;C");
  EXPECT_EQ(S(choices), "C??:A");
  // Lists sharing groups many times over: each group is walked once, the
  // results are whole and the count of the 2^40 paths saturates.
  std::string allInstalled, allChoices;
  for (int i = 0; i < 40; ++i) {
    std::string name = "G" + std::to_string(i), next = "G" + std::to_string(i + 1);
    // Each group lists the next one twice, as a fixed part and as a choice, so the number of paths
    // doubles at every level.
    Groups(name.c_str(), (next + ";" + next + "?").c_str());
    // Builds "G1;G2;...;G40" from the top down, while the choices grow from the other end:
    // "G1:G0", then "G2:G1;G1:G0".
    allInstalled += (i ? ";" : "") + next;
    allChoices = next + ":" + name + (i ? ";" : "") + allChoices; // deepest first
  }
  installed = choices = Str();
  start = std::chrono::steady_clock::now();
  // The count must stop at the largest value instead of wrapping around.
  EXPECT_EQ(EvalGroupExpression(Str("G0"), &installed, &choices, 0), INT32_MAX);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(S(installed), allInstalled);
  EXPECT_EQ(S(choices), allChoices);
  // Shared below a short tree, the count is that of the paths.
  Groups("T", "S;S?");
  Groups("S", "U?;U??");
  Groups("U", "");
  // S? counts once, and the two choices below S count for each of the two ways to reach it: 1 + 2
  // + 2 = 5.
  EXPECT_EQ(EvalGroupExpression(Str("T"), nullptr, nullptr, 0), 1 + 2 + 2);
}

// ---- Host services ----

TEST_F(Engine, ItemPathsThroughTheSearchPaths) {
  // The search paths are rows of a table; the second is a reference, so it has to be expanded
  // before it can be used.
  TMFldStream paths;
  paths.AddField(Str("Value"), ftString);
  for (const char* p : {"C:\\one", "\xAB"
                                   "SRC\xBB"}) {
    int32_t row = paths.AddRecord(nullptr);
    paths.SetString(0, row, Str(p));
  }
  // Supplies SRC for the search path and VAR_PRJPATH for the project-relative form.
  PrjGlobalText = Str("[VARIABLES]\r\nSRC=D:\\src\r\nVAR_PRJPATH=D:\\src\r\n");
  // The global now points at a local object and has to be reset before the test ends.
  ItemSearchPaths = &paths;
  files["D:\\src\\app.exe"] = "x";
  Str r;
  // app.exe is not under the first path, so the search has to go on to the second. This call goes
  // through the host table, the next one directly.
  ProjectHost.ResolveItemPath(Str("app.exe"), r);
  EXPECT_EQ(S(r), "D:\\src\\app.exe");
  ResolveItemPath(Str("none.exe"), r);
  EXPECT_EQ(S(r), "");
  // The file is not in the map: the call cuts off the matching search path without asking whether
  // the file exists.
  ProjectHost.FindFileInSearchPaths(Str("D:\\src\\sub\\a.dll"), r);
  EXPECT_EQ(S(r), "sub\\a.dll");

  TMFldStream list;
  list.AddField(Str("@FLD@FileIn"), ftString);
  list.AddField(Str("@FLD@State"), ftInteger);
  for (const char* p : {"app.exe", "D:\\src\\app.exe", "gone.exe"}) {
    int32_t row = list.AddRecord(nullptr);
    list.SetString(0, row, Str(p));
  }
  // Marks the row of gone.exe, which must come through all three conversions unchanged.
  list.SetInteger(1, 2, 1); // a folder row: left alone
  // The conversions work on the same rows in turn, so each starts from the result of the one
  // before.
  ConvertSourcePaths(&list, MakeAbsoluteSourcePath);
  EXPECT_EQ(S(list.GetString(0, 0)), "D:\\src\\app.exe");
  // The project path is replaced by a reference to its variable, which keeps the list valid when
  // the project moves.
  ConvertSourcePaths(&list, MakeProjectRelativeSourcePath);
  EXPECT_EQ(S(list.GetString(0, 1)), "\xAB"
                                     "VAR_PRJPATH\xBB\\app.exe");
  ConvertSourcePaths(&list, MakeSearchRelativeSourcePath);
  // The reference written by the previous step is resolved again before the search path is cut
  // off.
  EXPECT_EQ(S(list.GetString(0, 0)), "app.exe");
  EXPECT_EQ(S(list.GetString(0, 2)), "gone.exe");
  // A path outside all search paths has no relative form and gives an empty text.
  MakePathSearchRelative(Str("E:\\elsewhere\\x.exe"), r);
  EXPECT_EQ(S(r), "");
  // The table is about to go out of scope, so the global must let go of it.
  ItemSearchPaths = nullptr;
  ClearStr(PrjGlobalText);
}
