// Byte-range comparison, search, bulk replace, words and lines.
#include "text/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/CharTbls.h"

namespace {

// Reads Size, which counts bytes, so it also serves buffers of wider items and keeps zero bytes.
// An empty buffer gives "" without a look at Data.
std::string Text(const TMemBufInfo& b) {
  return b.Size ? std::string(reinterpret_cast<const char*>(b.Data), size_t(b.Size)) : "";
}

// The growth step of 16 set here is what the capacity check in ReplaceAll.WithoutCallbacks counts
// on. The tests release the buffer with ClearBuf when they are done with it.
TMemBufInfo Bytes(const std::string& s) {
  TMemBufInfo b;
  InitByteBufGrow(b, 16);
  InsertBytes(int32_t(s.size()), 1, 0, s.data(), b);
  return b;
}

// Returns the positions in the order the search finds them, so a backward search gives them
// descending. The default count of -1 sets no window: the search runs to the end of the text, or
// down to its start.
std::vector<int32_t> Collect(const std::string& text, const std::string& pat, uint32_t flags,
                             int32_t start = 0, int32_t count = -1) {
  TMemBufInfo pos;
  // Items of four bytes match int32_t, so the positions can be copied out as they lie. They also
  // set the limit in CollectMatches to INT32_MAX, so no position can overflow here.
  InitItemBuf(pos, 8, 4, 0);
  int32_t n = CollectMatches(text.data(), pat.data(), int32_t(text.size()), start, count,
                             int32_t(pat.size()), flags, nullptr, pos);
  std::vector<int32_t> v(size_t(pos.Count));
  // The guard keeps memcpy from being handed the pointer of an empty vector, which may be null.
  if (pos.Count) std::memcpy(v.data(), pos.Data, size_t(pos.Size));
  // The return value counts only the matches of this call. It equals Count here because the buffer
  // started out empty.
  EXPECT_EQ(n, pos.Count);
  ClearBuf(pos);
  return v;
}

} // namespace

TEST(CompareRanges, BytesCaseAndLimits) {
  // With this table 0xC0 and 0xE0 fold to the same byte and compare equal. Under the default table
  // they stay apart, and 0xC0 < 0xE0 gives 2.
  static const int8_t* latin = CaseTableLatin1;
  struct Case {
    std::string a, b;
    int32_t startA, startB, maxLen;
    uint32_t flags;
    const int8_t* table;
    // Relation is 0 when nothing was compared, 1 for equal, 2 when A sorts first and 3 when B
    // does. The positions count from the base of each range, not from its start: "xab" from 1
    // against "zzabc" from 2 agrees for two bytes, so they are 1 + 2 = 3 and 2 + 2 = 4. They stay
    // 0 when the relation is 0 or 1.
    int32_t rel, posA, posB;
  } cases[] = {
      {"abc", "ABC", 0, 0, -1, 0, nullptr, 1, 0, 0},
      {"abc", "ABC", 0, 0, -1, cmpCaseSensitive, nullptr, 3, 0, 0}, // small letters are larger
      {"ab", "abc", 0, 0, -1, 0, nullptr, 2, 2, 2},
      {"abd", "abc", 0, 0, -1, 0, nullptr, 3, 2, 2},
      {"a", "B", 0, 0, -1, 0, nullptr, 2, 0, 0},                // folded: a < b
      {"a", "B", 0, 0, -1, cmpCaseSensitive, nullptr, 3, 0, 0}, // exact: 'a' > 'B'
      {"[", "A", 0, 0, -1, 0, nullptr, 2, 0, 0},                // capitals fold to small letters
      {"xabc", "abc", 1, 0, -1, 0, nullptr, 1, 0, 0},
      {"xab", "zzabc", 1, 2, -1, 0, nullptr, 2, 3, 4},    // positions from each base
      {"abcdef", "abcxyz", 0, 0, 3, 0, nullptr, 1, 0, 0}, // prefix test
      {"abc", "abcdef", 0, 0, 3, 0, nullptr, 1, 0, 0},
      {"abcdef", "abcxyz", 0, 0, 4, 0, nullptr, 2, 3, 3},
      {"abc", "abc", 0, 0, 0, 0, nullptr, 0, 0, 0}, // MaxLen 0 compares nothing
      {"ab", "ab", 3, 0, -1, 0, nullptr, 0, 0, 0},  // start past the length
      {"ab", "ab", 2, 0, -1, 0, nullptr, 2, 2, 0},  // nothing left of A
      {"\xC0", "\xE0", 0, 0, -1, 0, latin, 1, 0, 0},
      {"\xC0", "\xE0", 0, 0, -1, 0, nullptr, 2, 0, 0},
  };
  for (auto& c : cases) {
    TCompareResult r;
    CompareRanges(c.a.data(), int32_t(c.a.size()), c.startA, c.b.data(), int32_t(c.b.size()),
                  c.startB, c.maxLen, c.flags, c.table, r);
    EXPECT_EQ(r.Relation, c.rel) << c.a << " / " << c.b;
    EXPECT_EQ(r.PosA, c.posA) << c.a << " / " << c.b;
    EXPECT_EQ(r.PosB, c.posB) << c.a << " / " << c.b;
  }
  // Two empty ranges are settled before the pointers and MaxLen are looked at, and only
  // cmpEmptyEqual makes them equal.
  TCompareResult r;
  CompareRanges("", 0, 0, "", 0, 0, -1, 0, nullptr, r);
  EXPECT_EQ(r.Relation, 0);
  CompareRanges("", 0, 0, "", 0, 0, -1, cmpEmptyEqual, nullptr, r);
  EXPECT_EQ(r.Relation, 1);
  // The result is cleared at the start of each call, so the 1 left in r by the call before cannot
  // show through.
  CompareRanges(nullptr, 3, 0, "abc", 3, 0, -1, 0, nullptr, r);
  EXPECT_EQ(r.Relation, 0);
}

// Separators are skipped on both sides, so only the words and their order count. Of MaxLen just
// the value 0 matters in this mode; any other value compares all the words.
TEST(CompareRanges, WordByWord) {
  struct Case {
    std::string a, b;
    uint32_t flags;
    // When one word is the beginning of the other, the shorter sorts first: "world" before
    // "worlds" gives 2. When all paired words agree, the side with words left over is the larger.
    int32_t rel;
  } cases[] = {
      {"hello   world", "Hello world", cmpWords, 1},
      {"  hello, world", "hello world", cmpWords, 1}, // punctuation separates words
      {"hello world", "hello worlds", cmpWords, 2},
      {"a b", "a", cmpWords, 3}, // the side that runs out first sorts before
      {"a b", "a c", cmpWords, 2},
      {"hello world", "Hello world", cmpWords | cmpCaseSensitive, 3},
      {"x,y", "x y", cmpWords | 0x800, 2}, // punctuation as a word: ',' < 'y'
      {"x,y", "x y", cmpWords, 1},
  };
  for (auto& c : cases) {
    TCompareResult r;
    CompareRanges(c.a.data(), int32_t(c.a.size()), 0, c.b.data(), int32_t(c.b.size()), 0, -1,
                  c.flags, nullptr, r);
    EXPECT_EQ(r.Relation, c.rel) << c.a << " / " << c.b;
  }
  TCompareResult r;
  // The first words agree, so the second pair decides: "two" at 4 against "twA" at 5. They differ
  // at offset 2, where 'o' is larger than the folded 'a', hence relation 3 and positions 4 + 2 = 6
  // and 5 + 2 = 7. The word fields keep the last pair compared; "three" is not reached.
  std::string a = "one two three", b = "one  twA";
  CompareRanges(a.data(), int32_t(a.size()), 0, b.data(), int32_t(b.size()), 0, -1, cmpWords,
                nullptr, r);
  EXPECT_EQ(r.Relation, 3);
  EXPECT_EQ(r.WordPosA, 4);
  EXPECT_EQ(r.WordLenA, 3);
  EXPECT_EQ(r.WordPosB, 5);
  EXPECT_EQ(r.WordLenB, 3);
  EXPECT_EQ(r.PosA, 6);
  EXPECT_EQ(r.PosB, 7);
}

TEST(SearchBytes, OccurrencesWindowsAndDirections) {
  struct Case {
    std::string text, pat;
    uint32_t flags;
    // The window limits where a match may start, not where it ends. Forwards from 2 with count 2
    // the starts are 2 and 3, so in "abababab" only 2 is found; count 3 adds start 4. Backwards
    // from 5 with count 3 the starts are 5 down to 3, which leaves 4. A negative count sets no
    // limit, and 0 searches nothing.
    int32_t start, count;
    std::vector<int32_t> want;
  } cases[] = {
      {"aaaa", "aa", 0, 0, -1, {0, 1, 2}},
      {"aaaa", "aa", srchNoOverlap, 0, -1, {0, 2}},
      {"aaaa", "aa", srchBackwards, 3, -1, {2, 1, 0}},
      {"aaaa", "aa", srchBackwards | srchNoOverlap, 3, -1, {2, 0}},
      {"xaBxAB", "Ab", 0, 0, -1, {1, 4}},
      {"xaBxAB", "Ab", srchCaseSensitive, 0, -1, {}},
      {"xaBxAB", "AB", srchCaseSensitive, 0, -1, {4}},
      {"abababab", "ab", 0, 2, 2, {2}},
      {"abababab", "ab", 0, 2, 3, {2, 4}},
      {"ab", "ab", 0, 0, 1, {0}}, // the match may run past the window
      {"abababab", "ab", srchBackwards, 5, 3, {4}},
      {"ab", "abc", 0, 0, -1, {}},
      {"abc", "c", 0, 0, 100, {2}}, // count cut to the text
      {"abc", "a", 0, -1, -1, {}},
      {"abc", "a", 0, 3, -1, {}},
      {"abc", "a", 0, 0, 0, {}},
      {"abc", "", 0, 0, -1, {}},
  };
  for (auto& c : cases)
    EXPECT_EQ(Collect(c.text, c.pat, c.flags, c.start, c.count), c.want)
        << c.text << " / " << c.pat << " flags " << c.flags;
}

// Without overlap the scan goes on behind each match. In the nine bytes the match at 1 leaves scan
// position 1 + 2 = 3 and 9 - 3 = 6 bytes remaining; the one at 4 leaves 6 and 3.
TEST(SearchBytes, CallbackSeesScanStateAndCanStop) {
  struct Seen {
    std::vector<std::vector<int32_t>> calls;
  } seen;
  std::string t = "abcabcabc";
  SearchBytes(
      t.data(), int32_t(t.size()), 0, -1, "bc", 2, srchNoOverlap, nullptr,
      [](void* d, int32_t rem, int32_t scan, int32_t wl, int32_t ws, int32_t ml, int32_t mp) {
        auto* s = static_cast<Seen*>(d);
        s->calls.push_back({rem, scan, wl, ws, ml, mp});
        // The call is recorded before the test, so the second one returns false and the match at 7
        // is never reported.
        return s->calls.size() < 2;
      },
      &seen);
  ASSERT_EQ(seen.calls.size(), 2u);
  EXPECT_EQ(seen.calls[0], (std::vector<int32_t>{6, 3, -1, 0, 2, 1}));
  EXPECT_EQ(seen.calls[1], (std::vector<int32_t>{3, 6, -1, 0, 2, 4}));
}

TEST(SearchBytes, PositionsThatDoNotFitTheItemRaise) {
  std::string t(300, 'a');
  TMemBufInfo pos;
  InitItemBuf(pos, 8, 1, 0);
  AppendBufInt(pos, 7);
  // One-byte items hold positions up to 255. The search appends 250 to 255 and raises at 256;
  // CollectMatches then cuts the buffer back to its old size, so only the 7 from before remains.
  EXPECT_THROW(CollectMatches(t.data(), "a", 300, 250, -1, 1, 0, nullptr, pos), EIntOverflow);
  EXPECT_EQ(pos.Count, 1); // left as it was
  // A count of 5 stops at 254, so every position fits. The matches go behind the 7 already there,
  // which makes six items but a return value of 5.
  EXPECT_EQ(CollectMatches(t.data(), "a", 300, 250, 5, 1, 0, nullptr, pos), 5);
  EXPECT_EQ(pos.Count, 6);
  ClearBuf(pos);
  // Only item sizes 1, 2 and 4 are accepted; with 3 the call returns 0 before it searches.
  InitItemBuf(pos, 8, 3, 0);
  EXPECT_EQ(CollectMatches(t.data(), "a", 300, 0, -1, 1, 0, nullptr, pos), 0);
}

TEST(FindMatch, FirstNextAndTheEnd) {
  std::string t = "one two One two";
  // The second round passes no state, so both functions fall back on the one shared within the
  // thread and must give the same answers.
  for (bool own : {true, false}) {
    TSearchState st;
    TSearchState* s = own ? &st : nullptr;
    TMatchInfo m;
    FindFirstMatch(m, nullptr, s, 0, 3, -1, 0, int32_t(t.size()), "one", t.data());
    EXPECT_EQ(m.MatchPos, 0);
    EXPECT_EQ(m.MatchLen, 3);
    FindNextMatch(s, m);
    EXPECT_EQ(m.MatchPos, 8);
    FindNextMatch(s, m);
    EXPECT_EQ(m.MatchPos, -1);
    EXPECT_EQ(m.MatchLen, -1);
    // A failed search leaves the scan position where it was, so asking again fails again instead
    // of starting over.
    FindNextMatch(s, m);
    EXPECT_EQ(m.MatchPos, -1);
  }
  TSearchState st;
  TMatchInfo m;
  Str two("two"), upper("TWO"); // the state keeps the pattern's address
  // A window: the remaining count shrinks as the search goes on.
  FindTextMatch(t.data(), two, int32_t(t.size()), 0, 9, 0, &st, nullptr, m);
  // Starts 0 to 8 are allowed. The match at 4 moves the scan to 5 with 9 - 5 = 4 starts left, so
  // the next call covers 5 to 8 and misses the "two" at 12.
  EXPECT_EQ(m.MatchPos, 4);
  FindNextMatch(&st, m);
  EXPECT_EQ(m.MatchPos, -1);
  // The start 14 is first lowered to 15 - 3 = 12, the last place where three bytes fit.
  FindTextMatch(t.data(), upper, int32_t(t.size()), 14, -1, srchBackwards, &st, nullptr, m);
  EXPECT_EQ(m.MatchPos, 12);
  FindNextMatch(&st, m);
  EXPECT_EQ(m.MatchPos, 4);
}

// The window limits the starts in the unchanged text: "aXaXaX" from 2 with count 3 replaces the
// "a" at 2 and at 4 but not the one at 0. The rows cover both ways of rewriting, shrinking from
// the front and growing from the back.
TEST(ReplaceAll, WithoutCallbacks) {
  struct Case {
    std::string text, oldText, newText;
    uint32_t flags;
    int32_t start, count;
    std::string want;
    int32_t replaced;
  } cases[] = {
      {"aa", "a", "ab", 0, 0, -1, "abab", 2}, // never searches what it put in
      {"aaa", "aa", "X", 0, 0, -1, "Xa", 1},  // overlapping occurrences: the first wins
      {"aaa", "aa", "X", srchBackwards, 2, -1, "aX", 1},
      {"abc", "", "X", 0, 0, -1, "abc", 0}, // empty pattern: nothing
      {"abcabc", "b", "", 0, 0, -1, "acac", 2},
      {"ABCabc", "b", "_", 0, 0, -1, "A_Ca_c", 2},
      {"ABCabc", "b", "_", srchCaseSensitive, 0, -1, "ABCa_c", 1},
      {"aXaXaX", "a", "bb", 0, 2, 3, "aXbbXbbX", 2},
      {"abab", "ab", "abab", srchBackwards, 3, -1, "abababab", 2},
      {"xyz", "q", "Q", 0, 0, -1, "xyz", 0},
      {"aaaa", "a", "", 0, 0, -1, "", 4},
  };
  for (auto& c : cases) {
    TMemBufInfo b = Bytes(c.text);
    int32_t n = ReplaceAllMatches(nullptr, nullptr, nullptr, c.flags, int32_t(c.newText.size()),
                                  int32_t(c.oldText.size()), c.count, c.start, c.newText.data(),
                                  c.oldText.data(), b);
    EXPECT_EQ(Text(b), c.want) << c.text << ": " << c.oldText << " -> " << c.newText;
    EXPECT_EQ(n, c.replaced) << c.text;
    // The capacity must keep to the step set in Bytes after the text has grown, shrunk or become
    // empty.
    EXPECT_EQ(b.Capacity, RoundUpTo(b.Size, 16));
    ClearBuf(b);
  }
}

namespace {

// Plays the user: hands out the scripted answers in turn and records the positions it was asked
// about and told of.
struct Dialog {
  std::vector<int32_t> answers, asked, progress;
  size_t next = 0;
};

// Answer 6 replaces, 8 replaces this and all later occurrences without asking, 3 stops, and any
// other value skips. Once the script runs out every question gets 6.
int32_t Confirm(void* d, int32_t wordLen, int32_t wordStart, int32_t matchLen, int32_t matchPos) {
  auto* g = static_cast<Dialog*>(d);
  EXPECT_EQ(wordLen, -1);
  EXPECT_EQ(wordStart, 0);
  EXPECT_EQ(matchLen, 1);
  g->asked.push_back(matchPos);
  return g->next < g->answers.size() ? g->answers[g->next++] : 6;
}

void Progress(void* d, int32_t pos) {
  static_cast<Dialog*>(d)->progress.push_back(pos);
}

} // namespace

// Each "a" that becomes "bb" shifts what follows by one. In the first row the occurrence at 2 is
// shown as 3 and the one at 4 as 5, since only the first has been replaced by then. Skipping
// reports no progress. After 8 a single report follows at the end: offset 7 plus three
// replacements is 10.
TEST(ReplaceAll, ConfirmAndProgress) {
  struct Case {
    std::vector<int32_t> answers;
    std::string want;
    std::vector<int32_t> asked, progress;
  } cases[] = {
      // replace, skip, replace all: the last one is not asked; one progress at the end.
      {{6, 0, 8}, "bb-a-bb-bb", {0, 3, 5}, {2, 10}},
      {{6, 3}, "bb-a-a-a", {0, 3}, {2}}, // stop
      {{0, 0, 0, 0}, "a-a-a-a", {0, 2, 4, 6}, {}},
      {{8}, "bb-bb-bb-bb", {0}, {11}},
  };
  for (auto& c : cases) {
    TMemBufInfo b = Bytes("a-a-a-a");
    Dialog d;
    d.answers = c.answers;
    ReplaceAllMatches(&d, Progress, Confirm, 0, 2, 1, -1, 0, "bb", "a", b);
    EXPECT_EQ(Text(b), c.want);
    EXPECT_EQ(d.asked, c.asked) << c.want;
    EXPECT_EQ(d.progress, c.progress) << c.want;
    ClearBuf(b);
  }
}

TEST(ReplaceAll, BuffersThatCannotTakeTheResult) {
  char area[8] = "abab";
  TMemBufInfo f;
  InitBufInfo(bufFixed, 1, 4, 0, 8, area, f);
  // Two replacements need 4 + 2 * 3 = 10 bytes and the area holds 8. The size is checked before
  // any byte is written, so text and Size must come out unchanged.
  EXPECT_THROW(ReplaceAllMatches(nullptr, nullptr, nullptr, 0, 4, 1, -1, 0, "xyzw", "a", f),
               EmmOutOfSpace);
  EXPECT_EQ(std::string(area, 4), "abab");
  EXPECT_EQ(f.Size, 4);
  // The same buffer still works after the failure: 4 + 2 * 1 = 6 bytes fit.
  EXPECT_EQ(ReplaceAllMatches(nullptr, nullptr, nullptr, 0, 2, 1, -1, 0, "xy", "a", f), 2);
  EXPECT_EQ(std::string(area, 6), "xybxyb");

  // The pattern may lie in the buffer itself.
  TMemBufInfo b = Bytes("ab-ab-ab");
  // This works because all occurrences are found before the first byte is rewritten, and the
  // pattern is not read after that.
  ReplaceAllMatches(nullptr, nullptr, nullptr, 0, 3, 2, -1, 0, "<->", b.Data, b);
  EXPECT_EQ(Text(b), "<->-<->-<->");
  ClearBuf(b);
  // So may the new text, which the buffer's growth would move away.
  b = Bytes("xyz-a-a");
  // The new text is the "xyz" at the front of the buffer. ReplaceAllMatches copies it aside first,
  // because it lies between Data and the end of the capacity.
  ReplaceAllMatches(nullptr, nullptr, nullptr, srchCaseSensitive, 3, 1, -1, 0, b.Data, "a", b);
  EXPECT_EQ(Text(b), "xyz-xyz-xyz");
  ClearBuf(b);

  // A result that is no whole number of items is refused before anything moves.
  TMemBufInfo items;
  InitItemBuf(items, 4, 2, 0);
  InsertBytes(4, 1, 0, "abcd", items);
  // Taking the "b" out would leave three bytes, which two-byte items cannot divide.
  EXPECT_THROW(ReplaceAllMatches(nullptr, nullptr, nullptr, 0, 0, 1, -1, 0, "", "b", items),
               EmmError);
  EXPECT_EQ(Text(items), "abcd");
  ClearBuf(items);
}

// The low three bits of the mode pick the word: 0 the first, 1 the next after the position, 2 the
// last, 3 the one before, 4 the one at the position. Larger values find nothing. The higher bits
// change what makes a word: 0x1000 splits "42x" into "42" and "x", 0x400 makes the CR of a CR LF a
// word, 0x200 counts its LF in, and 0x4000 adds trailing spaces to the length.
TEST(Words, ScanModesAndClasses) {
  struct Case {
    std::string text;
    int32_t pos;
    uint32_t mode;
    int32_t start, len;
    bool lineBreak;
  } cases[] = {
      {"Hello, world 42x", 0, 0, 0, 5, false},
      {"  Hello", 0, 0, 2, 5, false},
      {"Hello, world 42x", 0, 1, 7, 5, false},
      {"Hello, world 42x", 9, 1, 13, 3, false},
      {"Hello, world 42x", 0, 2, 13, 3, false},      // digits count as letters
      {"Hello, world 42x", 0, 0x1002, 15, 1, false}, // unless 0x1000
      {"Hello, world 42x", 7, 3, 0, 5, false},
      {"Hello, world 42x", 0, 3, -1, 0, false},
      {"Hello, world 42x", 9, 4, 7, 5, false},
      {"Hello, world 42x", 6, 4, 0, 5, false},        // on separators: backwards first
      {"Hello, world 42x", 6, 0x10004, 7, 5, false},  // forwards first
      {"Hello, world 42x", 6, 0x80004, -1, 0, false}, // no word for a separator
      {"  ab", 0, 4, 2, 2, false},                    // turns at the text's start
      {"a.b", 0, 1, 2, 1, false},                     // punctuation separates
      {"a.b", 0, 0x801, 1, 1, false},                 // unless 0x800
      {"ab\r\ncd", 0, 1, 4, 2, false},
      {"ab\r\ncd", 0, 0x401, 2, 1, true},
      {"ab\r\ncd", 0, 0x601, 2, 2, true},
      {"ab\rcd", 0, 0x401, 3, 2, false}, // a lone CR is no word
      {"ab  cd", 0, 0x4000, 0, 4, false},
      {"ab", 5, 4, -1, 0, false},
      {"ab", 0, 5, -1, 0, false},
  };
  for (auto& c : cases) {
    TWordInfo w;
    FindWordAt(c.text.data(), int32_t(c.text.size()), c.pos, c.mode, w);
    EXPECT_EQ(w.Start, c.start) << c.text << " pos " << c.pos << " mode " << std::hex << c.mode;
    EXPECT_EQ(w.Length, c.len) << c.text << " pos " << c.pos << " mode " << std::hex << c.mode;
    EXPECT_EQ(w.LineBreak, c.lineBreak) << c.text << " mode " << std::hex << c.mode;
  }
}

TEST(Lines, LocateByModeAndPosition) {
  // The lines start at 0, 4, 8 and 10, and the length is 12. A position on a CR LF belongs to the
  // line it ends, and position 12, just past the text, still counts as the last line.
  const std::string t = "ab\r\ncd\r\n\r\nef"; // lines: ab, cd, (empty), ef
  struct Case {
    uint32_t mode;
    // In mode 3 this is the number of lines to move, negative for upwards: -2 from position 10
    // goes by way of 8 to 4. A move past the first or last line finds nothing rather than stopping
    // there.
    int32_t lines, pos;
    // The number counts from 0 and is filled in only with 0x80; otherwise it stays -1. Position 11
    // has three CR LF in front of its line, so its number is 3.
    int32_t start, len, number;
  } cases[] = {
      {0, 0, 0, 0, 2, -1},     {0, 0, 2, 0, 2, -1},   {0, 0, 3, 0, 2, -1}, // on its CR LF
      {0, 0, 4, 4, 2, -1},     {0, 0, 8, 8, 0, -1},   {0, 0, 12, 10, 2, -1}, {1, 0, 4, 0, 2, -1},
      {1, 0, 1, -1, 0, -1},    {2, 0, 0, 4, 2, -1},   {2, 0, 11, -1, 0, -1}, {3, 2, 0, 8, 0, -1},
      {3, -2, 10, 4, 2, -1},   {3, 5, 0, -1, 0, -1},  {4, 0, 9, 0, 2, -1},   {5, 0, 0, 10, 2, -1},
      {0x80, 0, 11, 10, 2, 3}, {0x82, 0, 3, 4, 2, 1}, {0, 0, -1, -1, 0, -1}, {0, 0, 13, -1, 0, -1},
      {6, 0, 0, -1, 0, -1},
  };
  for (auto& c : cases) {
    TLineInfo l;
    LocateLine(l, c.mode, c.lines, c.pos, int32_t(t.size()), t.data());
    EXPECT_EQ(l.Start, c.start) << "mode " << c.mode << " pos " << c.pos;
    EXPECT_EQ(l.Length, c.len) << "mode " << c.mode << " pos " << c.pos;
    EXPECT_EQ(l.Number, c.number) << "mode " << c.mode << " pos " << c.pos;
  }
  TLineInfo l;
  // An empty text has no line at all, not one empty line.
  LocateLine(l, 0, 0, 0, 0, t.data());
  EXPECT_EQ(l.Start, -1);
}
