/*
 * Drives the string helpers through tables of inputs and expected results: registry-export text,
 * scaling, variable references and their delimiters, token lists, path replacement, line-break
 * codes, numbers, gradients and versions. A typical test copies a table row into a Str, lets the
 * helper change it in place or fill an output, and compares the bytes through S. Expectations
 * inside the loops carry the row's text or name in many places, so a failure points at its row.
 * Delimiters, screen factor and program folder are process-wide, so a test that changes one saves
 * the old value and puts it back before it ends.
 */
#include "project/utils/UZUD_181_Utils_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/TextTestUtil.h"

namespace {

// The current delimiters are process-wide: each test that changes them puts
// the defaults back.
struct DelimiterScope {
  // These initialisers run before the constructor body, so they capture the delimiters in force
  // before the body overwrites them.
  Str Open = VarOpenDelimiter, Close = VarCloseDelimiter;
  DelimiterScope(const char* o, const char* c) {
    VarOpenDelimiter = Str(o);
    VarCloseDelimiter = Str(c);
  }
  // Runs at the end of the enclosing block, also when a fatal assertion returns early, so later
  // tests see the former pair again.
  ~DelimiterScope() {
    VarOpenDelimiter = Open;
    VarCloseDelimiter = Close;
  }
};

// Expected form of one entry: four labelled fields, each closed by byte 4, then CR LF. "Data=" is
// a separate literal because D is a hexadecimal digit and would otherwise become part of the \x04
// escape.
std::string Entry(const char* key, const char* name, const char* type, const char* data) {
  return std::string("Key=") + key + "\x04Name=" + name + "\x04Type=" + type + "\x04" + "Data=" +
         data + "\x04\r\n";
}

// Takes a std::string rather than a C string because one of the inputs contains zero bytes.
std::string Entries(const std::string& reg) {
  Str out;
  RegFileToEntries(Str(reg), out);
  return S(out);
}

} // namespace

// ---- Registry-export text ----

TEST(RegFileToEntries, ValueKinds) {
  // Ten values under two keys. They cover the default value "@", escaped quotes and backslashes, a
  // hex value continued over two lines, a name containing "=" and "]", and a dword keyword in
  // capitals.
  const std::string reg = "Windows Registry Editor Version 5.00\r\n"
                          "\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Zud]\r\n"
                          "@=dword:0000000a\r\n"
                          "\"Text\"=\"say \\\"hi\\\" C:\\\\x\"\r\n"
                          "\"Empty\"=\"\"\r\n"
                          "\"Bin\"=hex:01,ab,\\\r\n"
                          "  cd,EF\r\n"
                          "\"Exp\"=hex(2):25,00,41,00,00,00\r\n"
                          "\"Multi\"=hex(7):41,00,00,00,\\\r\n"
                          "  00,00\r\n"
                          "\"Gone\"=-\r\n"
                          "\"NoData\"=\r\n"
                          "\"a=b]c\"=\"x\"\r\n"
                          "\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Zud\\Sub]\r\n"
                          "\"N\"=DWORD:FfFfFfFf\r\n";
  // Six of the ten values give entries. The hex(2) and hex(7) kinds, the deletion mark "-" and the
  // value without data are passed over, and the order of the text is kept. Hexadecimal digits come
  // out in upper case, so 0000000a becomes $0000000A.
  EXPECT_EQ(Entries(reg), Entry("HKEY_CURRENT_USER\\Software\\Zud", "", "I", "$0000000A") +
                              Entry("HKEY_CURRENT_USER\\Software\\Zud", "Text", "T",
                                    "say \"hi\" C:\\x") +
                              Entry("HKEY_CURRENT_USER\\Software\\Zud", "Empty", "T", "") +
                              Entry("HKEY_CURRENT_USER\\Software\\Zud", "Bin", "B", "01ABCDEF") +
                              Entry("HKEY_CURRENT_USER\\Software\\Zud", "a=b]c", "T", "x") +
                              Entry("HKEY_CURRENT_USER\\Software\\Zud\\Sub", "N", "I", "$FFFFFFFF"));
}

// Outside files: whatever the text, the routine gives whole entries or
// none and reads nothing beyond it.
TEST(RegFileToEntries, BrokenInput) {
  // Expected is empty where no whole entry can be built. Damage that still leaves a key, a name
  // and data is tolerated: "[K" without its bracket counts as key K, and dword:1 gives "$1",
  // without padding. The row with zero bytes needs the explicit length 16, since a plain literal
  // would end at the first zero.
  const struct {
    const char* Name;
    std::string Reg;
    std::string Expected;
  } cases[] = {
      {"empty", "", ""},
      {"values before any key", "\"a\"=\"b\"\r\n", ""},
      {"unterminated name", "[K]\r\n\"abc=\"x\r\n", ""},
      {"name ending in an escape", "[K]\r\n\"ab\\", ""},
      {"open key bracket", "[K\r\n\"a\"=dword:1\r\n", Entry("K", "a", "I", "$1")},
      {"continuation at the end", "[K]\r\n\"a\"=hex:01,\\", Entry("K", "a", "B", "01")},
      {"LF lines and no final break", "[K]\n\"a\"=\"b\"", Entry("K", "a", "T", "b")},
      {"lone quote as data", "[K]\r\n\"a\"=\"", Entry("K", "a", "T", "")},
      {"zero bytes", std::string("[K\0]\r\n\"a\0\"=\"\0\"\r\n", 16),
       "Key=K" + std::string("\0", 1) + "\x04Name=a" + std::string("\0", 1) + "\x04Type=T\x04" +
           "Data=" + std::string("\0", 1) + "\x04\r\n"},
      {"comment and garbage", "[K]\r\n; \"x\"=\"y\"\r\n==\r\n@\r\n\"\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Entries(c.Reg), c.Expected) << c.Name;
}

// ParseRegValue works in place: the raw data goes in, and the converted value comes back in the
// same string with its type letter beside it.
TEST(RegFileToEntries, ParseRegValueForms) {
  const struct {
    const char* Data;
    const char* Type;
    const char* Value;
  } cases[] = {
      {"  \"a\\\\b\"  ", "T", "a\\b"},
      {"dword:00000010", "I", "$00000010"},
      {"Hex:0a, 0b,\\ 0c", "B", "0A0B0C"},
      {"hex(2):00", "", nullptr},
      {"-", "", nullptr},
  };
  for (const auto& c : cases) {
    Str data(c.Data), type;
    ParseRegValue(data, type);
    EXPECT_EQ(S(type), c.Type) << c.Data;
    // A null Value marks a kind that is not taken: the empty type is the whole answer there, and
    // what remains in data is left open.
    if (c.Value) {
      EXPECT_EQ(S(data), c.Value) << c.Data;
    }
  }
}

// ---- Scaling ----

TEST(ScreenScaling, ScaleAndUnscale) {
  // Scaling is X * factor / 16 rounded to the nearest whole number, and unscaling is the inverse.
  // With factor 24, -11 scales to -16.5 and gives -17, while unscaling yields -7.33 and gives -7.
  // With factor 20, 100 becomes 125 one way and 80 the other.
  const int32_t saved = ScreenFactor;
  const struct {
    int32_t Factor, X, Scaled, Unscaled;
  } cases[] = {
      {20, 100, 125, 80}, {16, 77, 77, 77}, {24, -11, -17, -7},
      {0, 100, 0, 100}, // a factor not yet known divides as the neutral 16
  };
  for (const auto& c : cases) {
    ScreenFactor = c.Factor;
    EXPECT_EQ(ScaleByScreenFactor(c.X), c.Scaled) << c.Factor;
    EXPECT_EQ(UnscaleByScreenFactor(c.X), c.Unscaled) << c.Factor;
  }
  // Round trip at factor 20: 100 becomes 125 and returns to 100.
  ScreenFactor = 20;
  EXPECT_EQ(UnscaleByScreenFactor(ScaleByScreenFactor(100)), 100);
  // The checks above are EXPECT and not ASSERT, so a failing row still reaches this restore.
  ScreenFactor = saved;
}

// ---- References ----

TEST(References, TakeModifierPrefix) {
  // Flags is the union of the bits of the modifiers found, and Rest is what stays in the string.
  // In ".EF.xy.name" EF gives 4, while the unknown "xy" is removed without adding a bit.
  // Lower-case "ei" is accepted, an empty modifier as in "..name" is skipped, and a lone "." stays
  // as it is.
  const struct {
    const char* Ref;
    int32_t Flags;
    const char* Rest;
  } cases[] = {
      {".EF.xy.name", 0x4, "name"},
      {".ei.#h0.name", 0x10 | 0x20000000, "name"},
      {".#hs.-\\c.x", static_cast<int32_t>(0x84000000u), "x"},
      {"name", 0, "name"},
      {".long.name", 0, ".long.name"}, // four characters without a dot end the scan
      {"..name", 0, "name"},
      {".EF.", 0x4, ""},
      {".", 0, "."},
  };
  for (const auto& c : cases) {
    Str r(c.Ref);
    EXPECT_EQ(TakeModifierPrefix(r), c.Flags) << c.Ref;
    EXPECT_EQ(S(r), c.Rest) << c.Ref;
  }
}

// Builders and tests for delimiters read the process-wide pair at the time of the call, so the
// same helpers are tried with the default pair first and with "<%" and "%>" afterwards.
TEST(References, BuildersUseCurrentDelimiters) {
  Str r;
  WrapInVariableDelimiters(Str("X"), r);
  EXPECT_EQ(S(r), "\xABX\xBB");
  // From here to the end of the test the pair is two characters long on each side, which shows up
  // code that counts on single-byte delimiters.
  DelimiterScope d("<%", "%>");
  MakeCaretReference(Str("a"), Str("b"), r);
  EXPECT_EQ(S(r), "<%^a^b%>");
  Str a, b, c;
  SplitCaretReference(Str("<%^K^N^V%>"), a, b, c);
  EXPECT_EQ(S(a) + "|" + S(b) + "|" + S(c), "K|N|V");
  Str t("<%x%>");
  EXPECT_TRUE(StripVariableDelimitersInPlace(t));
  EXPECT_EQ(S(t), "x");
  t = Str("<%>"); // too short to hold both delimiters
  EXPECT_FALSE(StripVariableDelimitersInPlace(t));
  EXPECT_TRUE(HasVariableDelimiter(Str("a%>")));
  // The default pair is ordinary text while another pair is current.
  EXPECT_FALSE(HasVariableDelimiter(Str("\xAB" "a\xBB")));
  EXPECT_TRUE(IsCurrentDelimiterPair(Str("<%"), Str("%>")));
  // Both halves must match; a closing delimiter that is only the beginning of the current one does
  // not count.
  EXPECT_FALSE(IsCurrentDelimiterPair(Str("<%"), Str("%")));

  Str m("name");
  // New modifiers go to the front, so the one added last is read first. A name without modifiers
  // also gets the dot that separates it from them.
  AddModifiers(m, Str("EF"));
  EXPECT_EQ(S(m), ".EF.name");
  AddModifiers(m, Str("EI"));
  EXPECT_EQ(S(m), ".EI.EF.name");
  // The flag picks the marker: true writes ":=" before the value and false writes "::".
  AddModifierPrefix(m, Str("V"), true);
  EXPECT_EQ(S(m), ".:=V.EI.EF.name");
  Str n("n");
  AddModifierPrefix(n, Str("V"), false);
  // An empty value adds nothing, not even its marker, so n keeps the single prefix from the call
  // before.
  AddModifierPrefix(n, Str(), false);
  EXPECT_EQ(S(n), ".::V.n");
  Str cab;
  MakeAddCabName(12, cab);
  EXPECT_EQ(S(cab), "@@@ADDCAB12");
}

// The result counts replaced pairs, not single delimiters. An opening delimiter without a partner
// stays, and in "<<a>" the closing one pairs with the nearest opening one, which leaves the first
// "<" in place.
TEST(References, ReplaceDelimiterPairs) {
  const struct {
    const char* Text;
    int32_t Pairs;
    const char* Result;
  } cases[] = {
      {"a <x> and <y>", 2, "a [[x]] and [[y]]"},
      {"<open only", 0, "<open only"},
      {"<a> <b", 1, "[[a]] <b"},
      {"<<a>", 1, "<[[a]]"},
      {"<[[a]]>", 1, "[[[[a]]]]"}, // new delimiters are never taken for old ones
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    Str t(c.Text);
    EXPECT_EQ(ReplaceDelimiterPairs(t, Str("<"), Str(">"), Str("[["), Str("]]")), c.Pairs) << c.Text;
    EXPECT_EQ(S(t), c.Result) << c.Text;
  }
  // Delimiters that overlap: the closing "%" is never the tail of "%%".
  Str t("a %%x% b %%y%"), other = t;
  // The optional last argument is a second text that receives the same edits, here an exact copy
  // and therefore equal afterwards.
  EXPECT_EQ(ReplaceDelimiterPairs(t, Str("%%"), Str("%"), Str("<"), Str(">"), &other), 2);
  EXPECT_EQ(S(t), "a <x> b <y>");
  EXPECT_EQ(S(other), "a <x> b <y>");
}

// The parallel text gets each edit only where it has the same bytes at the
// same place: one of another layout is never written beyond its end.
TEST(References, ParallelTextOfAnotherLayout) {
  // In "other" the delimiters sit one byte earlier than in t, for instance "<" at offset 3 instead
  // of 4, so no position agrees. "shorter" agrees for its first three bytes and then ends.
  Str t("<a> <b> <c>"), same("<a> <b> <c>"), shorter("<a>"), other("xy <b> <c>");
  Str t2 = t, t3 = t;
  EXPECT_EQ(ReplaceDelimiterPairs(t, Str("<"), Str(">"), Str("{{"), Str("}}"), &same), 3);
  EXPECT_EQ(S(same), S(t));
  // The count is that of the main text: three pairs, although the parallel text could take only
  // the first.
  EXPECT_EQ(ReplaceDelimiterPairs(t2, Str("<"), Str(">"), Str("{{"), Str("}}"), &shorter), 3);
  EXPECT_EQ(S(shorter), "{{a}}");
  EXPECT_EQ(ReplaceDelimiterPairs(t3, Str("<"), Str(">"), Str("{{"), Str("}}"), &other), 3);
  EXPECT_EQ(S(other), "xy <b> <c>"); // no byte matched where Text had its pairs
}

// Text is stored with the default pair and converted to the current one on request. The literals
// are split after \xAB and \x1E because a following hexadecimal digit would extend the escape.
TEST(References, CurrentDelimitersAndBitnessTokens) {
  Str t("\xAB" "a\xBB");
  ApplyCurrentDelimiters(t); // defaults in use: nothing to do
  EXPECT_EQ(S(t), "\xAB" "a\xBB");
  {
    DelimiterScope d("<%", "%>");
    ApplyCurrentDelimiters(t);
    EXPECT_EQ(S(t), "<%a%>");
  }
  // Mode 3 puts both bitness tokens, 64 before 32, ahead of the closing delimiter of each variable
  // in the text, and the path between the variables stays as it was.
  Str p("\xAB" "@PF\xBB\\x\\\xAB" "V\xBB");
  Add3264Tokens(p, 3);
  EXPECT_EQ(S(p), "\xAB" "@PF\x1E" "64\x1E" "32\xBB\\x\\\xAB" "V\x1E" "64\x1E" "32\xBB");
  // For a bare key the tokens go to the end and in the opposite order, 32 before 64, so the two
  // helpers are not interchangeable.
  Str s("K");
  Add3264KeyTokens(s, 3);
  EXPECT_EQ(S(s), "K\x1E" "32\x1E" "64");
}

// The default pair is current here, so entering it again is "unchanged" and not "accepted". The
// "|n" in the expected messages is literally those two characters.
TEST(References, VariableDelimiterDialogCheck) {
  const struct {
    const char* Open;
    const char* Close;
    TDelimiterCheck Result;
    const char* Message;
  } cases[] = {
      {"\xAB", "\xBB", dcUnchanged, ""},
      {"<%", "%>", dcAccepted, ""},
      {"", "%>", dcRefused, "The variable delimiters|ncan not be empty!"},
      {"%", "%", dcRefused, "The left and right variable delimiters|nmust be different!"},
      {"[", "]", dcRefused,
       "The specified delimiters contain bad characters!|nThey can't contain the following "
       "characters:|n|:/\\[];?^ "},
      {"<", "a b", dcRefused, nullptr},
      {"<\t", ">", dcRefused, nullptr},
      {"{", "?", dcRefused, nullptr},
  };
  for (const auto& c : cases) {
    Str msg;
    EXPECT_EQ(CheckVariableDelimiters(Str(c.Open), Str(c.Close), msg), c.Result) << c.Open;
    // A null Message means the wording is not compared; the check below still requires some
    // message for a refusal.
    if (c.Message) {
      EXPECT_EQ(S(msg), c.Message) << c.Open;
    }
    // A message is present exactly when the pair is refused.
    EXPECT_EQ(msg.Empty(), c.Result != dcRefused) << c.Open;
  }
}

// ---- Token items ----

TEST(TokenHelpers, ItemsOfTheBuildersLists) {
  // Items are separated by byte 2 and counted from zero, so index 2 is "c" and index 3, past the
  // end, gives an empty item.
  Str list("a\x02" "b\x02" "c"), item;
  GetItem02(list, 2, item);
  EXPECT_EQ(S(item), "c");
  GetItem02(list, 3, item);
  EXPECT_EQ(S(item), "");
  // Unlike the Get calls above, this one shortens the list: "a" and its separator are gone
  // afterwards.
  TakeItem02(list, item);
  EXPECT_EQ(S(item) + "|" + S(list), "a|b\x02" "c");
  // Despite its name, GetFirstListItem also removes the item it returns; this list uses
  // semicolons.
  Str semi("x;y");
  GetFirstListItem(semi, item);
  EXPECT_EQ(S(item) + "|" + S(semi), "x|y");
  GetCaretItem(Str("K^de^x"), 1, item);
  EXPECT_EQ(S(item), "de");
  GetLineItem(Str("l0\r\nl1"), 1, item);
  EXPECT_EQ(S(item), "l1");

  Str p("PrefixRest");
  // The prefix is matched without regard to case, and a prefix that is absent leaves the text
  // alone.
  RemovePrefix(p, Str("prefix"));
  EXPECT_EQ(S(p), "Rest");
  RemovePrefix(p, Str("X"));
  EXPECT_EQ(S(p), "Rest");
  SubStr(p, 1, 2, item);
  EXPECT_EQ(S(item), "es");

  // The second "So" is dropped, so a comma list holds an item once.
  Str commas;
  AddCommaItem(commas, Str("So"));
  AddCommaItem(commas, Str("Fo"));
  AddCommaItem(commas, Str("So"));
  EXPECT_EQ(S(commas), "So,Fo");

  // Lines, in contrast to comma items, are appended even when an equal one is already there. CR LF
  // stands between lines, not after the last.
  Str lines;
  AddLine02(lines, Str("a"), Str("b"), Str("c"));
  AddLine02(lines, Str("a"), Str("b"), Str("c"));
  EXPECT_EQ(S(lines), "a\x02" "b\x02" "c\r\na\x02" "b\x02" "c");

  // With an empty first item the second one is taken.
  TakeItem02NonEmpty(Str("\x02" "second"), item);
  EXPECT_EQ(S(item), "second");
  // A first item that is not empty comes back wrapped in the current delimiters; otherwise the
  // second comes back plain.
  TakeWrappedItem(Str("V\x02" "second"), item);
  EXPECT_EQ(S(item), "\xAB" "V\xBB");
  TakeWrappedItem(Str("\x02" "plain"), item);
  EXPECT_EQ(S(item), "plain");

  // Fields are declared before records are added. The setters take the field index first and the
  // record index second.
  TMFldStream t;
  t.AddField(Str("Name"), ftString);
  t.AddField(Str("N"), ftInteger);
  for (const char* n : {"G1", "", "G3"}) t.SetString(0, t.AddRecord(nullptr), Str(n));
  t.SetInteger(1, 2, 7);
  // The field name is found without regard to case. Records without a value keep their place in
  // the result, as an empty item for strings and 0 for integers, and a field that does not exist
  // gives an empty text.
  JoinFieldValues(t, Str("name"), item);
  EXPECT_EQ(S(item), "G1;;G3");
  JoinFieldValues(t, Str("N"), item);
  EXPECT_EQ(S(item), "0;0;7");
  JoinFieldValues(t, Str("Missing"), item);
  EXPECT_EQ(S(item), "");
}

// ---- Path-aware replacement ----

TEST(PathReplacement, ReplaceInText) {
  // Options decide what may follow a match. With 0 a separator may, so "C:\A\x" changes while
  // "C:\AB" stays; with 1 a separator counts as more of the path and blocks the change; with 2 a
  // blank ends the path, so "C:\A B" becomes "Z B". Found reports that Old occurs, even where no
  // occurrence was replaced.
  const struct {
    const char* Text;
    const char* New;
    const char* Old;
    uint32_t Options;
    bool Found;
    const char* Result;
  } cases[] = {
      {"C:\\AB;C:\\A\\x", "D:\\N", "C:\\A", 0, true, "C:\\AB;D:\\N\\x"},
      {"c:\\a\\x", "D:\\N\\", "C:\\A\\", 0, true, "D:\\N\\x"}, // trailing separators dropped
      {"C:\\A\\x;C:\\A", "Z", "C:\\A", 1, true, "C:\\A\\x;Z"},  // separators continue a path
      {"C:\\A B,C:\\A;C:\\Ax", "Z", "C:\\A", 2, true, "Z B,Z;C:\\Ax"},
      {"C:\\AB", "Z", "C:\\A", 0, true, "C:\\AB"}, // found but kept
      {"nothing", "Z", "C:\\A", 0, false, "nothing"},
      {"x", "Z", "", 0, false, "x"},
  };
  for (const auto& c : cases) {
    Str t(c.Text);
    EXPECT_EQ(ReplaceInText(t, Str(c.New), Str(c.Old), c.Options), c.Found) << c.Text;
    EXPECT_EQ(S(t), c.Result) << c.Text;
  }
}

TEST(PathReplacement, ReplaceByStreamLastRowFirst) {
  // Column 0 holds the path to look for and column 2 its replacement. Kind is left unset but has
  // to be declared to keep PathOut at index 2.
  TMFldStream map;
  map.AddField(Str("Path"), ftString);
  map.AddField(Str("Kind"), ftInteger);
  map.AddField(Str("PathOut"), ftString);
  auto add = [&](const char* from, const char* to) {
    int32_t r = map.AddRecord(nullptr);
    map.SetString(0, r, Str(from));
    map.SetString(2, r, Str(to));
  };
  // Order matters: the parent folder comes first and its subfolder later, so the walk from the
  // last row handles the longer path first. Starting with the parent would turn "C:\App\Data\f"
  // into the APP form followed by "\Data\f", and the second row would no longer match.
  add("C:\\App", "\xAB" "@APP\xBB");
  add("C:\\App\\Data", "\xAB" "@DATA\xBB");
  Str t("C:\\App\\Data\\f;C:\\App\\g");
  ReplaceByStream(t, map, 0);
  EXPECT_EQ(S(t), "\xAB" "@DATA\xBB\\f;\xAB" "@APP\xBB\\g");

  // Whole words: a separator goes on with the path, a blank ends it.
  Str w("C:\\App\\Data\\f C:\\App");
  ReplaceByStreamWholeWords(w, map, 0);
  EXPECT_EQ(S(w), "C:\\App\\Data\\f \xAB" "@APP\xBB");

  // Bit 31: the walk stops once the text holds no absolute path.
  TMFldStream words;
  words.AddField(Str("Path"), ftString);
  words.AddField(Str("Kind"), ftInteger);
  words.AddField(Str("PathOut"), ftString);
  // The last row replaces the only absolute path, which leaves the "x" row to show whether the
  // walk went on.
  for (auto [from, to] : {std::pair{"x", "Y"}, std::pair{"C:\\App", "\xAB" "@APP\xBB"}}) {
    int32_t r = words.AddRecord(nullptr);
    words.SetString(0, r, Str(from));
    words.SetString(2, r, Str(to));
  }
  Str a("C:\\App x"), b = a;
  // After "C:\App" is replaced no absolute path remains, so with bit 31 the "x" row is not
  // applied.
  ReplaceByStream(a, words, 0x80000002u);
  EXPECT_EQ(S(a), "\xAB" "@APP\xBB x");
  // Same rows without bit 31: the walk continues and "x" becomes "Y".
  ReplaceByStream(b, words, 2);
  EXPECT_EQ(S(b), "\xAB" "@APP\xBB Y");
}

// ---- Multi-line values and numbers ----

TEST(TextForms, LineBreakEncodings) {
  // Holds the three cases that matter: a CR LF, a lone LF and a byte 4, the byte that closes
  // fields in the registry entries above.
  const Str text("a\r\nb\nc\x04");
  Str r;
  // A quote is put after the CR LF; the lone LF gets none.
  QuoteLineBreaks(text, r);
  EXPECT_EQ(S(r), "a\r\n\"b\nc\x04");
  // CR LF and lone LF get different single-byte codes, 1A and 10, so that decoding can tell them
  // apart.
  EncodeLineBreaks(text, r);
  EXPECT_EQ(S(r), "a\x1A" "b\x10" "c\x04");
  // The extended form also replaces byte 4, here by 1C.
  EncodeLineBreaksEx(text, r);
  EXPECT_EQ(S(r), "a\x1A" "b\x10" "c\x1C");
  EncodeLineBreaks(text, r);
  DecodeLineBreaks(r);
  EXPECT_EQ(S(r), S(text));
}

TEST(ProgramFiles, PathsBelowTheProgramDataFolder) {
  Str saved = ProgramDataFolder, p;
  // The folder ends in a separator here and has none in the "C:" case below; both must give
  // exactly one between folder and name.
  ProgramDataFolder = Str("C:\\Zud\\");
  GetProgramFilePath(Str("Init\\Default.ifn"), p);
  EXPECT_EQ(S(p), "C:\\Zud\\Init\\Default.ifn");
  GetProgramFilePath(Str("D:\\other.ifn"), p); // never outside the folder
  EXPECT_EQ(S(p), "");
  ProgramDataFolder = Str("C:");
  GetProgramFilePath(Str("Gallery\\Text"), p);
  EXPECT_EQ(S(p), "C:\\Gallery\\Text");
  ProgramDataFolder = saved;
}

TEST(TextForms, NumbersAndNames) {
  Str t;
  // HexDollar8 writes eight upper-case digits, FormatHex8 eight lower-case ones behind the given
  // prefix. ColorToHex writes six digits for a plain colour, eight for a negative value, and an
  // empty text for 0x1FFFFFFF, the number that stands for no colour.
  const struct {
    int32_t Value;
    const char* Dollar8;
    const char* Colour;
    const char* Hex8;
  } cases[] = {
      {255, "$000000FF", "$0000FF", "0x000000ff"},
      {0x1FFFFFFF, "$1FFFFFFF", "", "0x1fffffff"},
      {-16, "$FFFFFFF0", "$FFFFFFF0", "0xfffffff0"},
      {0x00ABCDEF, "$00ABCDEF", "$ABCDEF", "0x00abcdef"},
  };
  for (const auto& c : cases) {
    HexDollar8(c.Value, t);
    EXPECT_EQ(S(t), c.Dollar8);
    ColorToHex(c.Value, t);
    EXPECT_EQ(S(t), c.Colour);
    FormatHex8(c.Value, Str("0x"), t);
    EXPECT_EQ(S(t), c.Hex8);
  }
  // The second argument is a minimum width: 0x12345 with width 2 keeps its five digits.
  HexDollar(0x8027, 8, t);
  EXPECT_EQ(S(t), "$00008027");
  HexDollar(0x12345, 2, t);
  EXPECT_EQ(S(t), "$12345");

  const struct {
    const char* In;
    const char* Out;
  } accel[] = {{"&Save", "Save"}, {"Fish && &Chips", "Fish & Chips"}, {"end&", "end"}};
  // A doubled "&&" leaves one "&", a single one vanishes, also at the end of the text.
  for (const auto& c : accel) {
    Str s(c.In);
    StripAccelerators(s);
    EXPECT_EQ(S(s), c.Out);
  }
  for (const char* n : {"*", "*.*", "**", "*.txt", "a"}) {
    Str s(n);
    ClearIfReservedName(s);
    // The condition sorts this particular list: "*", "**" and "*.*" have at most three characters
    // and are cleared, whereas "*.txt" is longer and "a" is named outright, so both stay.
    EXPECT_EQ(S(s), std::string(n).size() > 3 || n[0] == 'a' ? n : "") << n;
  }
}

TEST(TextForms, ReferenceCells) {
  Str t;
  FormatBracketNumber(Str("F:"), 0, t);
  EXPECT_EQ(S(t), "");
  FormatBracketNumber(Str("G:"), 12, t);
  EXPECT_EQ(S(t), "[G:12]");
  const struct {
    int32_t G, F;
    uint32_t I;
    const char* Text;
  } cases[] = {
      {2, 0, 5, "[G:2][I:5]"},
      {0, 4, 0x40000003, "[F:4][I:*3]"},
      {1, 1, 0xC0000007, "*7"},
      {1, 1, 0x80000007, "7"},
      {1, 1, 0x80000000, ""},
      {0, 0, 0, ""},
      {0, 0, 0x4FFFFFFF, "[I:*268435455]"},
  };
  for (const auto& c : cases) {
    int32_t cell[4] = {-1, c.G, c.F, static_cast<int32_t>(c.I)};
    ReferenceCellText(cell, t);
    EXPECT_EQ(S(t), c.Text) << std::hex << c.I;
  }
}

TEST(TextForms, PathCellComparison) {
  // Case, the kind of slash and a trailing separator do not count. PathsDiffer reduces the order
  // to 0 or 1, so -1 also becomes 1.
  const struct {
    const char* A;
    const char* B;
    int32_t Order;
    int32_t Differ;
  } cases[] = {
      {"C:\\a\\b", "c:/A/B/", 0, 0},
      {"C:\\a", "C:\\a\\b", -1, 1},
      {"C:\\b", "C:\\a\\z", 1, 1},
  };
  for (const auto& c : cases) {
    Str a(c.A), b(c.B);
    EXPECT_EQ(ComparePathCells(&a, &b, 0, 0, 0), c.Order) << c.A << " " << c.B;
    EXPECT_EQ(PathsDiffer(&a, &b, 0, 0, 0), c.Differ) << c.A << " " << c.B;
  }
}

TEST(TextForms, GradientSpecs) {
  // What is not given falls back: C2 takes C1, Pos is 50 and Dir is 1. Giving C3 or moving the
  // position to 30 turns on the third colour, which is then written even when it is the "no
  // colour" number 536870911. Without C1 nothing is written.
  const struct {
    const char* Name;
    const char* Text;
    int32_t C1, C2, C3, Pos, Dir;
    bool Three;
    const char* Written;
  } cases[] = {
      {"only C1", "C1:255", 255, 255, clNoColour, 50, 1, false, "C1:255\x05" "C2:255\x05" "DIR:1"},
      {"empty", "", clNoColour, clNoColour, clNoColour, 50, 1, false, ""},
      {"position moved", "C1:1\x05" "C2:2\x05" "POS:30\x05" "DIR:0", 1, 2, clNoColour, 30, 0, true,
       "C1:1\x05" "C2:2\x05" "C3:536870911\x05" "POS:30\x05" "DIR:0"},
      {"three colours", "C1:$FF\x05" "C3:-2147483643", 255, 255, static_cast<int32_t>(0x80000005u),
       50, 1, true, "C1:255\x05" "C2:255\x05" "C3:-2147483643\x05" "POS:50\x05" "DIR:1"},
      {"no first colour", "C2:5\x05" "DIR:2", clNoColour, 5, clNoColour, 50, 2, false, ""},
  };
  for (const auto& c : cases) {
    TGradientSpec g;
    ParseGradientSpec(Str(c.Text), g);
    EXPECT_EQ(g.C1, c.C1) << c.Name;
    EXPECT_EQ(g.C2, c.C2) << c.Name;
    EXPECT_EQ(g.C3, c.C3) << c.Name;
    EXPECT_EQ(g.Pos, c.Pos) << c.Name;
    EXPECT_EQ(g.Dir, c.Dir) << c.Name;
    EXPECT_EQ(g.ThreeColour != 0, c.Three) << c.Name;
    Str written;
    FormatGradientSpec(g, written);
    EXPECT_EQ(ReadColonKey(written, Str("C1")), ReadColonKey(Str(c.Written), Str("C1"))) << c.Name;
    TGradientSpec again;
    ParseGradientSpec(written, again);
    // The parser returns whether the record changed, so a second reading of the same text must
    // return false.
    EXPECT_FALSE(ParseGradientSpec(written, again)) << c.Name; // read twice: no change
    // Keys are compared one at a time, so their order in the written text is not checked.
    for (const char* k : {"C1", "C2", "C3", "POS", "DIR"})
      EXPECT_EQ(S(ReadColonKey(written, Str(k))), S(ReadColonKey(Str(c.Written), Str(k))))
          << c.Name << " " << k;
  }
  TGradientSpec g;
  EXPECT_FALSE(ParseGradientSpec(Str(), g)); // the defaults are what a new record holds
  // Dir is 1 in a new record, so DIR:0 counts as a change.
  EXPECT_TRUE(ParseGradientSpec(Str("DIR:0"), g));
}

TEST(TextForms, VersionNumbers) {
  TZUDVersion v;
  // The low byte is the minor number, the next byte the major one, and the upper 16 bits go to
  // High: 0x00030205 gives 2, 5 and 3.
  SplitVersionNumber(0x00030205, v);
  EXPECT_EQ(v.Major, 2);
  EXPECT_EQ(v.Minor, 5);
  EXPECT_EQ(v.High, 3);
  SplitVersionNumber(static_cast<int32_t>(0xFFFF0102u), v);
  // High must come out as 65535 and not as -1, so the upper half is taken without its sign.
  EXPECT_EQ(v.High, 0xFFFF);
  // The minor numbers decide only when the major numbers agree. With another major number both
  // questions answer true, as 1.9 and 3.0 show against 2.5, so one answer is not the negation of
  // the other.
  const struct {
    int32_t Major, Minor;
    bool Above, Below;
  } stored[] = {{2, 4, true, false}, {2, 5, false, false}, {2, 6, false, true}, {1, 9, true, true},
                {3, 0, true, true}};
  for (const auto& c : stored) {
    TZUDVersion info{c.Major, c.Minor, 0};
    EXPECT_EQ(IsVersionAbove(2, 5, info), c.Above) << c.Major << "." << c.Minor;
    EXPECT_EQ(IsVersionBelow(2, 5, info), c.Below) << c.Major << "." << c.Minor;
  }
}
