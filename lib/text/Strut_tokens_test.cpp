/*
 * Pins down the results of the string tables, the text comparison, the delimited lists and the
 * line splitter, mainly through tables of cases. A list is a plain string; a TTknInfo carries its
 * delimiter, its own flags and optionally a compare routine, and goes into every list call along
 * with that call's option bits. Several cases edit the same string one after another, so their
 * expected texts depend on the order of the calls. Option bits are written as numbers, and the
 * same bit can mean different things in different routines.
 */
#include "text/Strut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TTknInfo Tkn(const char* delim, uint32_t flags = 0) {
  TTknInfo t;
  t.Delimiter = Str(delim);
  t.Flags = flags;
  return t;
}

// Counts and reads with the same flags, since skipping empty items changes both the count and the
// index of each item. The copy l is there because GetTokenItem may change the list it is given.
std::vector<std::string> Items(const Str& list, const TTknInfo& info, uint32_t flags = 0) {
  std::vector<std::string> out;
  Str l = list;
  int32_t n = GetTokenCount(l, flags, info);
  for (int32_t i = 0; i < n; ++i) {
    Str item;
    GetTokenItem(l, item, i, flags, info);
    out.emplace_back(item.View());
  }
  return out;
}

constexpr TStrTableEntry OnOffEntries[] = {{"ON", 1}, {"OFF", 0}, {"TRUE", 7}};
// The table is packed at compile time: StrTableBytes first works out the size, which MakeStrTable
// needs as a template argument.
constexpr auto OnOff = MakeStrTable<StrTableBytes(OnOffEntries)>(OnOffEntries);

} // namespace

TEST(StrTable, LookupByNameAndId) {
  EXPECT_EQ(LookupStrId(Str("OFF"), OnOff.Data, -5, 0), 0);
  EXPECT_EQ(LookupStrId(Str("off"), OnOff.Data, -5, 0), -5); // case-sensitive by default
  EXPECT_EQ(LookupStrId(Str("off"), OnOff.Data, -5, 1), 0);
  EXPECT_EQ(LookupStrId(Str("ONE"), OnOff.Data, -5, 0), -5); // exact length
  // The table name has to begin the text here, not the other way round: ON begins ONE, so its id 1
  // comes back.
  EXPECT_EQ(LookupStrIdPrefix(Str("ONE"), OnOff.Data, -5, 0), 1);
  Str name;
  EXPECT_EQ(GetTableStrById(7, name, OnOff.Data, 0), 4);
  EXPECT_EQ(name, "TRUE");
  // A miss also empties name, which still held TRUE from the call before.
  EXPECT_EQ(GetTableStrById(9, name, OnOff.Data, 0), 0);
  EXPECT_TRUE(name.Empty());
  // Whole-word option: 'ON' does not match 'ONE'; ')' is no name character.
  EXPECT_EQ(FindInStrTable("ONE", OnOff.Data, -1, 0, -5, 8), -5);
  // The miss value passed here is 3, so the -1 on the next line is the id that BoolStrTable gives
  // for TRUE.
  EXPECT_EQ(FindInStrTable("TRUEX", BoolStrTable, -1, 0, 3, 8), 3);
  EXPECT_EQ(FindInStrTable("TRUE)", BoolStrTable, -1, 0, 3, 8), -1);
  EXPECT_EQ(FindInStrTable("", OnOff.Data, -1, 0, -5, 0), -5);
  // Backwards: Text points at the candidate's last character.
  const char* text = "xxOFF";
  // text + 4 is the final F; the name is matched from there towards the front, and 0 is the id of
  // OFF, not a miss.
  EXPECT_EQ(FindInStrTable(text + 4, OnOff.Data, -1, 0, -5, 4), 0);
}

TEST(StrTable, ReferenceLayoutsAndRequiredPrefix) {
  Str a("alpha"), b("beta");
  TStrRefEntry refs[] = {{a, 10}, {b, 20}, {Str(), 0}};
  // These entries hold the addresses of a and b instead of references to their text, so both
  // strings must outlive the table. The entry without a name ends it.
  TStrVarEntry vars[] = {{&a, 10}, {&b, 20}, {nullptr, 0}};
  EXPECT_EQ(LookupStrId(Str("beta"), refs, -1, 0x40), 20);
  // 0x21 is 0x20 for the table of addresses plus 1 for either letter case. In the comparison
  // routines bit 1 means the opposite, an exact match.
  EXPECT_EQ(LookupStrId(Str("BETA"), vars, -1, 0x21), 20);
  Str name;
  GetTableStrById(10, name, vars, 0x20);
  EXPECT_EQ(name, "alpha");
  constexpr TStrTableEntry pre[] = {{"@", 0}, {"X", 5}, {"Y", 6}};
  constexpr auto P = MakeStrTable<StrTableBytes(pre)>(pre);
  // With 0x10 the first entry, @, is a prefix that the text must carry before any name is tried:
  // @Y gives 6, while Y alone is a miss.
  EXPECT_EQ(FindInStrTable("@Y", P.Data, -1, 0, -1, 0x10), 6);
  EXPECT_EQ(FindInStrTable("Y", P.Data, -1, 0, -1, 0x10), -1);
}

TEST(TextCompare, OptionsOfTheFrontEnd) {
  struct Case {
    const char *a, *b;
    uint32_t flags;
    bool same;
  } cases[] = {
      {"abc", "ABC", 0, true},        {"abc", "ABC", 1, false},   {"  abc\r\n", "abc", 8, true},
      {"abcdef", "ABC", 0x10, true},  {"ab", "abc", 0x10, false}, {"abcdef", "DEF", 0x30, true},
      {"abcdef", "abc", 0x30, false}, {"", "", 0, true},          {"", "a", 0, false},
  };
  // Bit 1 compares exactly, 8 ignores blanks around the text, 0x10 asks whether the first text
  // begins with the second, and 0x30 whether it ends with it. The order matters: ab does not begin
  // with abc.
  for (const Case& c : cases)
    EXPECT_EQ(SameStrEx(Str(c.a), Str(c.b), c.flags), c.same)
        << c.a << " / " << c.b << " " << c.flags;
  TCompareResult o;
  CompareStrEx(Str("abc"), Str("abd"), 0, 0, o);
  // The texts part at index 2, where c sorts before d: relation 2 means the first is smaller.
  // Relation 3 below means it is greater, as abc is against its own beginning ab.
  EXPECT_EQ(o.Relation, 2);
  EXPECT_EQ(o.PosA, 2);
  CompareStrEx(Str("abc"), Str("ab"), 0, 0, o);
  EXPECT_EQ(o.Relation, 3);
  EXPECT_TRUE(StartsWithStrTrim(Str("  Hello"), Str("he")));
  EXPECT_TRUE(EndsWithStr(Str("setup.EXE"), Str(".exe")));
}

TEST(TokenList, SplittingAndItems) {
  TTknInfo semi = Tkn(";");
  struct Case {
    const char* list;
    uint32_t flags;
    std::vector<std::string> items;
  } cases[] = {
      {"", 0, {""}},    {"a;", 0, {"a", ""}},       {";a", 0, {"", "a"}},
      {";a", 2, {"a"}}, {";;a;;;b", 2, {"a", "b"}}, {"a;b;c", 0, {"a", "b", "c"}},
  };
  // An empty list still has one empty item, and a delimiter at either end adds one. Flag 2 skips
  // empty items, so ;;a;;;b has just two.
  for (const Case& c : cases) EXPECT_EQ(Items(Str(c.list), semi, c.flags), c.items) << c.list;
  TTknInfo crlf = Tkn("\r\n");
  // A delimiter of several characters counts only as a whole, so the lone CR stays inside the
  // second item.
  EXPECT_EQ(Items(Str("x\r\ny\rz"), crlf), (std::vector<std::string>{"x", "y\rz"}));
  TTknInfo word = Tkn("AND");
  // 0x400 lets the delimiter match in either letter case. Without it, as the next line shows,
  // xandy is a single item.
  EXPECT_EQ(Items(Str("xandy"), word, 0x400), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(GetTokenCount(Str("xandy"), 0, word), 1);
}

TEST(TokenList, GetWithIndexOptionsAndDelete) {
  TTknInfo semi = Tkn(";");
  Str item;
  Str empty;
  EXPECT_EQ(GetTokenItem(empty, item, 1, 0, semi), 1);
  EXPECT_TRUE(item.Empty());

  struct Case {
    const char* list;
    int32_t index;
    uint32_t flags;
    const char* item;
    const char* after;
  } cases[] = {
      {"a;b;c", 0, 8, "c", "a;b;c"}, {"a;b;c", 9, 4, "c", "a;b;c"}, {"a;b;c", -3, 4, "a", "a;b;c"},
      {"a;b;c", 5, 0, "", "a;b;c"},  {"a;b", 1, 1, "b", "a"},       {"a;b", 0, 1, "a", "b"},
      {"a", 0, 1, "a", ""},          {"a;b;c", 1, 1, "b", "a;c"},   {"a;b;c", 1, 0x1001, "", "a;c"},
  };
  for (const Case& c : cases) {
    Str list(c.list);
    // Bit 8 counts the index from the end, 4 pulls an index outside the list to the nearest item,
    // and 1 also cuts the item out. 0x1000 with 1 cuts without handing the item over: item comes
    // back empty although the row before left b in it.
    GetTokenItem(list, item, c.index, c.flags, semi);
    EXPECT_EQ(item, c.item) << c.list << " " << c.index << " " << c.flags;
    EXPECT_EQ(list, c.after) << c.list << " " << c.index << " " << c.flags;
  }
  TTokenItemPos pos;
  // The item ef starts at 6, but its cut starts at the delimiter at 5 and takes 3 characters,
  // which leaves ab;cd.
  GetTokenItemPos(Str("ab;cd;ef"), 2, 0, semi, pos);
  EXPECT_EQ(pos.Start, 6);
  EXPECT_EQ(pos.CutStart, 5);
  EXPECT_EQ(pos.CutLength, 3);
  EXPECT_EQ(pos.Count, 3);
  // The cut takes the delimiter in front of the item, for item 0 the one
  // behind it, and for a lone item only the item.
  struct CutCase {
    const char* list;
    int32_t index, cutStart, cutLength;
  } cuts[] = {{"ab;cd;ef", 1, 2, 3}, {"ab;cd;ef", 0, 0, 3}, {"ab", 0, 0, 2}};
  for (const CutCase& c : cuts) {
    GetTokenItemPos(Str(c.list), c.index, 0, semi, pos);
    EXPECT_EQ(pos.CutStart, c.cutStart) << c.list << " " << c.index;
    EXPECT_EQ(pos.CutLength, c.cutLength) << c.list << " " << c.index;
  }
  TTokenItemPos found;
  EXPECT_EQ(FindTokenItemEx(Str("ab;cd;ef"), Str("CD"), 0, semi, nullptr, found), 1);
  EXPECT_EQ(found.CutStart, 2);
  EXPECT_EQ(found.CutLength, 3);
}

TEST(TokenList, Ranges) {
  TTknInfo semi = Tkn(";");
  struct Case {
    int32_t first, count;
    uint32_t flags;
    const char* text;
    const char* after; // with option 1
  } cases[] = {
      {1, 2, 0, "b;c", "a;d"},  {-1, 2, 0, "c;d", "a;b"},  {-1, 2, 8, "a;b", "c;d"},
      {0, 2, 8, "d", "a;b;c"},  {0, -1, 0, "a;b;c;d", ""}, {2, 99, 0, "c;d", "a;b"},
      {0, 0, 0, "", "a;b;c;d"},
  };
  for (const Case& c : cases) {
    Str list("a;b;c;d"), text;
    // This call only reads, so the one below with bit 1 starts from the full list. Start -1 means
    // the last count items: -1,2 gives c;d. With bit 8 everything counts from the end, so 0,2
    // starts at d and finds just one item. Too large a count stops at the list's end.
    GetTokenItemRange(list, c.first, c.count, c.flags, semi, text);
    EXPECT_EQ(text, c.text) << c.first << "," << c.count;
    GetTokenItemRange(list, c.first, c.count, c.flags | 1, semi, text);
    EXPECT_EQ(list, c.after) << c.first << "," << c.count;
  }
}

TEST(TokenList, AddFindChangeSet) {
  TTknInfo semi = Tkn(";");
  struct Case {
    const char* list;
    const char* item;
    uint32_t flags;
    bool present;
    const char* after;
  } cases[] = {
      {"a", "b", 0, false, "b;a"},
      {"a", "b", 0x10, false, "a;b"},
      {"a", "A", 0, true, "a"},
      {"a", "A", 0x10000, false, "A;a"}, // compare flag 1: exact
      {"", "b", 0, false, "b"},
      {"", "b", 0x810, false, ";b"},
      {"a;b;c", "a", 0x30, true, "b;c;a"},
      {"a;b;c", "b", 0x80, true, "a;c"},
      {"a;b", "a", 0x200, false, "a;a;b"},
      {"a;b", "x", 0x80, false, "a;b"},
  };
  for (const Case& c : cases) {
    Str list(c.list);
    // The result tells whether the item was found, not whether the list changed. A new item goes
    // to the front, or with 0x10 to the end; 0x30 also moves a found one there, and 0x80 removes
    // it. 0x200 adds without searching, hence false although a is present. The upper 16 bits are
    // compare flags, so 0x10000 is compare flag 1.
    EXPECT_EQ(AddTokenItem(list, Str(c.item), c.flags, semi), c.present) << c.list << "+" << c.item;
    EXPECT_EQ(list, c.after) << c.list << "+" << c.item << " " << c.flags;
  }
  EXPECT_EQ(FindTokenItem(Str("x;Y;z"), Str("y"), 0, semi), 1);
  EXPECT_EQ(FindTokenItem(Str("x;Y;z"), Str("y"), 0x10000, semi), -1);

  Str list("a;bb;c");
  EXPECT_TRUE(ChangeTokenItem(list, Str("BB"), Str("x"), 0, semi));
  EXPECT_EQ(list, "a;x;c");
  EXPECT_FALSE(ChangeTokenItem(list, Str("q"), Str("y"), 0, semi));
  // An empty replacement deletes the item together with a delimiter instead of leaving an empty
  // item: a;x;c becomes a;c.
  EXPECT_TRUE(ChangeTokenItem(list, Str("x"), Str(), 0, semi));
  EXPECT_EQ(list, "a;c");
  IncludeTokenItem(list, Str("d"), 0x10, true, semi);
  IncludeTokenItem(list, Str("a"), 0, false, semi);
  EXPECT_EQ(list, "c;d");

  Str s("a;b");
  SetTokenItem(s, 1, Str("x"), semi);
  EXPECT_EQ(s, "a;x");
  // Setting an item beyond the end fills the gap with empty items: index 4 in a list of two adds
  // empty items 2 and 3 first.
  SetTokenItem(s, 4, Str("y"), semi);
  EXPECT_EQ(s, "a;x;;;y");
}

TEST(TokenList, ForEachWalksAndStops) {
  TTknInfo semi = Tkn(";");
  std::string seen;
  // The callback captures nothing and gets its string through user. Returning false ends the walk,
  // but only after the current item has been seen.
  auto cb = [](const Str& item, int32_t index, void* user) {
    auto* s = static_cast<std::string*>(user);
    *s += std::to_string(index) + "=" + std::string(item.View()) + " ";
    return item != "stop";
  };
  ForEachTokenItem(Str("a;;b;stop;c"), 0, cb, &seen, semi);
  // Empty items are skipped but keep their index, so b is 2 and not 1. Below, 0x40 brings them in
  // and 8 walks from the end.
  EXPECT_EQ(seen, "0=a 2=b 3=stop ");
  seen.clear();
  ForEachTokenItem(Str("a;;b"), 0x48, cb, &seen, semi);
  EXPECT_EQ(seen, "2=b 1= 0=a ");
}

TEST(TokenList, MergeSubtractIntersectCountRepeats) {
  TTknInfo comma = Tkn(",");
  struct Case {
    int op; // 0 merge, 1 subtract, 2 intersect
    const char *a, *b, *result;
  } cases[] = {
      {0, "a,b", "b,c", "a,b,c"},   {0, "a", "a,a", "a,a"}, {0, "", "x,y", "x,y"},
      {1, "a,b,a", "a", "b,a"},     {1, "a", "a,a", ""},    {1, "a,B,c", "b,x", "a,c"},
      {2, "a,b,c", "c,a,x", "a,c"},
  };
  for (const Case& c : cases) {
    Str r;
    // Repeats are counted. Merging a with a,a adds just the one a that is lacking; subtracting a
    // from a,b,a removes only the first. An intersection keeps the order of the first list.
    if (c.op == 0) MergeTokenLists(Str(c.a), Str(c.b), comma, comma, nullptr, nullptr, r);
    if (c.op == 1) SubtractTokenList(Str(c.a), Str(c.b), comma, comma, nullptr, nullptr, r);
    if (c.op == 2) IntersectTokenLists(Str(c.a), Str(c.b), comma, comma, nullptr, nullptr, r);
    EXPECT_EQ(r, c.result) << c.op << " " << c.a << " " << c.b;
  }
  // Subtract with list option 0x4000 also drops empty items; a callback may
  // end the walk.
  Str r;
  SubtractTokenListSimple(Str("a,,b"), Str("b"), Tkn(",", 0x4000), r);
  EXPECT_EQ(r, "a");
  int calls = 0;
  // The first call already returns false, since 1 < 1 does not hold. The x was added before the
  // callback was asked, so only y is left out.
  auto once = [](const Str&, int32_t, void* u) { return ++*static_cast<int*>(u) < 1; };
  MergeTokenLists(Str("a"), Str("x,y"), comma, comma, once, &calls, r);
  EXPECT_EQ(r, "a,x");
  // Different delimiters for the two lists; the result keeps the first's.
  SubtractTokenList(Str("a;b;c"), Str("c|a"), Tkn(";"), Tkn("|"), nullptr, nullptr, r);
  EXPECT_EQ(r, "b");
}

TEST(TokenList, SortAndMove) {
  TTknInfo semi = Tkn(";");
  Str s("c;a;b");
  SortTokenItems(s, 0, semi);
  EXPECT_EQ(s, "a;b;c");
  SortTokenItems(s, 0x100, semi);
  EXPECT_EQ(s, "c;b;a");
  Str w("delta;Al;charlie;B");
  // The items differ in length, so exchanging two of them also shifts the text in between.
  SortTokenItems(w, 0, semi);
  EXPECT_EQ(w, "Al;B;charlie;delta");
  // Found by fuzzing: exchanged items that join into a new delimiter change
  // the item count in the middle of the sort.
  Str joined("VVV*VV\xa0VVVVVVVVV");
  SortTokenItems(joined, 2, Tkn("VV"));
  EXPECT_EQ(joined.Length(), 16);
  Str m("a;b;c");
  // The two items change places and the others stay; -1 stands for the last item. A shift of a to
  // the end would give b;c;a instead.
  MoveTokenItem(m, 0, -1, 0, semi);
  EXPECT_EQ(m, "c;b;a");
  MoveTokenItem(m, 1, 2, 0, semi);
  EXPECT_EQ(m, "c;a;b");
  // A target outside the list leaves it as it is.
  MoveTokenItem(m, 1, 7, 0, semi);
  EXPECT_EQ(m, "c;a;b");
}

TEST(TokenList, CustomCompareRoutine) {
  // Lines compared by their part before the first '='.
  TTknInfo lines = Tkn("\r\n");
  lines.Compare = [](const void* b1, const void* b2, int32_t l1, int32_t l2, int32_t s, uint32_t f,
                     const void* ci, TCompareResult& o) {
    auto keyLen = [](const void* b, int32_t l) {
      const void* e = std::memchr(b, '=', static_cast<size_t>(l));
      return e ? static_cast<int32_t>(static_cast<const char*>(e) - static_cast<const char*>(b))
               : l;
    };
    // Only the lengths are shortened, so the flags and the case handling work as usual on the
    // keys. A line without = is compared whole.
    return CompareBufsEx(b1, b2, keyLen(b1, l1), keyLen(b2, l2), s, f, ci, o);
  };
  Str list("a=1\r\nb=2");
  EXPECT_EQ(FindTokenItem(list, Str("B=9"), 0, lines), 1);
  // The item is found by its key a, so 0x30 drops the old line and puts the new text at the end,
  // which replaces the value.
  EXPECT_TRUE(AddTokenItem(list, Str("A=5"), 0x30, lines));
  EXPECT_EQ(list, "b=2\r\nA=5");
}

TEST(TokenList, NextListElement) {
  Str text("x, (1, 2), \"q\"\"r\"");
  int32_t pos = 0;
  Str e;
  uint32_t st = NextListElement(text, ',', pos, '"', '(', ')', e);
  EXPECT_EQ(e, "x");
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(st & 2u, 2u);
  // pos is 2, just behind the first comma. The comma at 5 lies within brackets and does not split,
  // so the element runs to the comma at 9 and keeps its leading space.
  NextListElement(text, ',', pos, '"', '(', ')', e);
  EXPECT_EQ(e, " (1, 2)");
  EXPECT_EQ(pos, 10);
  st = NextListElement(text, ',', pos, '"', '(', ')', e);
  // A quoted element loses its quotes and the blank before them, and a doubled quote becomes one.
  // pos -1 says that the text is used up.
  EXPECT_EQ(e, "q\"r");
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(st & 0xC, 0xCu);

  pos = 0;
  st = NextListElement(Str("\"open, x"), ',', pos, '"', 0, 0, e);
  EXPECT_TRUE(e.Empty());
  EXPECT_EQ(pos, -1);
  // Bit 1 reports a quote that is never closed; the element is then empty. An open bracket sets
  // 0x10 below, but its text is still returned.
  EXPECT_EQ(st & 1u, 1u);

  pos = 0;
  st = NextListElement(Str("f(a,b"), ',', pos, 0, '(', ')', e);
  EXPECT_EQ(e, "f(a,b");
  EXPECT_EQ(st & 0x10u, 0x10u);

  pos = 0; // two-character delimiter
  // The second delimiter character sits in the next higher byte. The single colon at 1 is plain
  // text; the pair at 3 splits, so pos becomes 5.
  NextListElement(Str("a:b::c"), ':' | ':' << 8, pos, 0, 0, 0, e);
  EXPECT_EQ(e, "a:b");
  EXPECT_EQ(pos, 5);
  pos = 9;
  NextListElement(Str("abc"), ',', pos, 0, 0, 0, e);
  EXPECT_EQ(pos, -1);
}

TEST(SameTextAscii, LettersInEitherCaseOtherBytesExactly) {
  struct {
    const char *A, *B;
    bool Same;
  } const Cases[] = {
      {"", "", true},
      {"Shift+", "SHIFT+", true},
      {"C:\\Proj\\a.zud", "c:\\proj\\A.ZUD", true},
      {"App", "Apple", false},
      {"a", "", false},
      {"\xC4", "\xE4", false}, // not an ASCII letter: compared as it is
      {"x1", "x2", false},
  };
  for (const auto& C : Cases) {
    // Each pair is checked both ways round, as the shorter text may stand on either side.
    EXPECT_EQ(SameTextAscii(C.A, C.B), C.Same) << C.A << " / " << C.B;
    EXPECT_EQ(SameTextAscii(C.B, C.A), C.Same) << C.B << " / " << C.A;
  }
}

TEST(CrLfLines, SplitAtCrLfOnly) {
  struct TCase {
    std::string_view Text;
    std::vector<std::string> Lines;
  };
  const TCase Cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\r\n", {"one"}},
      {"\r\n\r\nx", {"", "", "x"}},
      {"a\nb\rc\r\nd", {"a\nb\rc", "d"}},
      {std::string_view("n\0x\r\ny", 6), {std::string("n\0x", 3), "y"}},
  };
  // Unlike a token list, an empty text has no lines and a closing CR LF opens no further one. The
  // case with a zero byte passes its length, as a plain literal would end at the zero.
  for (const TCase& C : Cases) {
    std::vector<std::string> Got;
    ForEachCrLfLine(C.Text, [&Got](std::string_view L) { Got.emplace_back(L); });
    EXPECT_EQ(Got, C.Lines) << "text of " << C.Text.size() << " bytes";
  }
}
