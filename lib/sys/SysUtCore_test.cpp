/*
 * Checks the version, checksum, number-parsing, registry-key and process-chain helpers purely on
 * values in memory, so no system state is touched. Tables of cases drive the tests where many
 * inputs share one check, and the checksum tests use zlib as an independent reference. V and Cmp
 * only shorten the version cases. The tests share no data and can run in any order.
 */
#include "sys/SysUtCore.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

// Takes the parts in reading order and reverses them, because the struct is filled from Revision
// up to Major.
TVersionQuad V(uint16_t Major, uint16_t Minor, uint16_t Build, uint16_t Revision) {
  return TVersionQuad{Revision, Build, Minor, Major};
}

// Op picks the relation: 0 is >=, 1 is ==, 2 is <=, 3 is > and 4 is <.
bool Cmp(TVersionQuad A, TVersionQuad B, int32_t Op) {
  return CompareVersions(TVersionCompare{A, B, Op});
}

} // namespace

TEST(Versions, CompareOperators) {
  struct Case {
    TVersionQuad A, B;
    bool Ge, Eq, Le, Gt, Lt;
  };
  // The wildcard value of a version field; such a field is left out of the comparison.
  const uint16_t W = 0xFFFF;
  const Case cases[] = {
      // Lexicographic 0-2 decide at the first differing field; 3 and 4 are
      // component-wise, so 2.0 is not "greater" than 1.5.
      {V(2, 0, 0, 0), V(1, 5, 0, 0), true, false, false, false, false},
      {V(2, 5, 0, 0), V(1, 5, 0, 0), true, false, false, true, false},
      {V(1, 5, 0, 0), V(2, 5, 0, 0), false, false, true, false, true},
      {V(1, 2, 3, 4), V(1, 2, 3, 4), true, true, true, false, false},
      {V(1, 2, 3, 5), V(1, 2, 3, 4), true, false, false, true, false},
      // Wildcards are skipped on either side; all skipped makes all true.
      {V(1, W, 9, 9), V(1, 7, 9, 9), true, true, true, false, false},
      {V(2, 0, 0, 0), V(1, W, W, W), true, false, false, true, false},
      {V(W, W, W, W), V(1, 2, 3, 4), true, true, true, true, true},
      {V(1, 2, 3, 4), V(W, W, W, W), true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.A.Major << "." << c.A.Minor << "." << c.A.Build << "."
                                    << c.A.Revision << " vs " << c.B.Major << "." << c.B.Minor
                                    << "." << c.B.Build << "." << c.B.Revision);
    EXPECT_EQ(Cmp(c.A, c.B, 0), c.Ge);
    EXPECT_EQ(Cmp(c.A, c.B, 1), c.Eq);
    EXPECT_EQ(Cmp(c.A, c.B, 2), c.Le);
    EXPECT_EQ(Cmp(c.A, c.B, 3), c.Gt);
    EXPECT_EQ(Cmp(c.A, c.B, 4), c.Lt);
  }
  // Operators outside 0-4 give false even for equal versions, for which 0, 1 and 2 would be true.
  EXPECT_FALSE(Cmp(V(1, 0, 0, 0), V(1, 0, 0, 0), 5));
  EXPECT_FALSE(Cmp(V(1, 0, 0, 0), V(1, 0, 0, 0), -1));
}

TEST(Versions, Text) {
  Str s;
  // Each argument packs two fields, high word first. A zero build is left out of the text, so 1,
  // 2, 0, 5 reads "1.2.5", while build 3 below gives all four parts.
  FileVersionToText(0x00010002, 0x00000005, s);
  EXPECT_EQ(s, "1.2.5");
  FileVersionToText(0x00010002, 0x00030004, s);
  EXPECT_EQ(s, "1.2.3.4");
  VersionToText(V(65535, 65535, 65535, 65535), s);
  EXPECT_EQ(s, "65535.65535.65535.65535");
  const TVersionQuad q = VersionFromPair(0x000A000B, 0x000C000D);
  EXPECT_EQ(q.Major, 10);
  EXPECT_EQ(q.Minor, 11);
  EXPECT_EQ(q.Build, 12);
  EXPECT_EQ(q.Revision, 13);
}

TEST(Crc32, MatchesZlibOverRandomData) {
  // The fixed seed repeats the same bytes on each run, so a failing length can be reproduced.
  std::mt19937 rng(12345);
  for (int len : {1, 2, 3, 7, 64, 255, 256, 1000, 65537}) {
    std::vector<unsigned char> buf(static_cast<size_t>(len));
    for (auto& b : buf) b = static_cast<unsigned char>(rng());
    const uLong want = crc32(crc32(0, nullptr, 0), buf.data(), static_cast<uInt>(len));
    EXPECT_EQ(Crc32Skip(buf.data(), len, nullptr, 0), want) << len;
  }
}

TEST(Crc32, SkipRegionCountsAsZeros) {
  std::vector<unsigned char> buf(300);
  std::mt19937 rng(7);
  for (auto& b : buf) b = static_cast<unsigned char>(rng());
  // A region in the middle: the same as zeroing those bytes.
  std::vector<unsigned char> zeroed = buf;
  // Clears bytes 100 to 103, the same four that the call below skips. Skipped bytes still advance
  // the CRC as zeros; they do not shorten the data.
  std::fill(zeroed.begin() + 100, zeroed.begin() + 104, 0);
  EXPECT_EQ(Crc32Skip(buf.data(), 300, buf.data() + 100, 4),
            crc32(0, zeroed.data(), static_cast<uInt>(zeroed.size())));
  // The whole buffer skipped equals the CRC of as many zero bytes.
  std::vector<unsigned char> zeros(300, 0);
  EXPECT_EQ(Crc32Skip(buf.data(), 300, buf.data(), 300), crc32(0, zeros.data(), 300));
  // A region reaching past either end is clipped to the data.
  std::vector<unsigned char> head = buf;
  std::fill(head.begin(), head.begin() + 10, 0);
  // Goes through an integer because pointer arithmetic before the start of an array is undefined.
  // The region starts 5 bytes early and is 15 long, so it covers just the first 10 data bytes,
  // those zeroed in head.
  const auto* before = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(buf.data()) - 5);
  EXPECT_EQ(Crc32Skip(buf.data(), 300, before, 15), crc32(0, head.data(), 300));
  // The region starts at 200, beyond the 150 bytes given, so nothing is skipped.
  EXPECT_EQ(Crc32Skip(buf.data(), 150, buf.data() + 200, 50), crc32(0, buf.data(), 150));
  // Absent data or no length gives 0.
  EXPECT_EQ(Crc32Skip(nullptr, 10, nullptr, 0), 0u);
  EXPECT_EQ(Crc32Skip(buf.data(), 0, nullptr, 0), 0u);
}

TEST(StrToIntDefEx, Cases) {
  struct Case {
    const char* Text;
    int32_t Want;
  };
  // No text here parses to 5, so a result of 5 shows that the default was taken. Hex may fill all
  // 32 bits, hence $FFFFFFFF is -1, but a 33rd bit is refused. Leading blanks pass; trailing
  // letters do not.
  const Case cases[] = {
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"2147483648", 5},
      {"-2147483649", 5},
      {"x", 5},
      {"", 5},
      {"12x", 5},
      {"  42", 42},
      {"+7", 7},
      {"-0", 0},
      {"$FF", 255},
      {"0x10", 16},
      {"$FFFFFFFF", -1},
      {"$100000000", 5},
      {"-", 5},
      {"$", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntDefEx(Str(c.Text), 5), c.Want) << c.Text;
}

TEST(KeyOptions, SplitAndFlags) {
  struct Case {
    const char* In;
    const char* Key;
    const char* Options;
    uint32_t View;
  };
  // The literals are broken after \x1e because a hex escape would swallow the digits that follow.
  // Only the first separator splits key from options; later ones stay in the options text. View
  // collects bits: "32" gives 1, "64" gives 2 and "nt" gives 16.
  const Case cases[] = {
      {"Software\x1e"
       "32",
       "Software", "32", 1},
      {"Software\\A\x1e"
       "64\x1e"
       "nt",
       "Software\\A",
       "64\x1e"
       "nt",
       2 | 16},
      {"Software\x1eXX", "Software", "XX", 0},
      {"Software", "Software", "", 0},
      {"\x1e"
       "32\x1e",
       "", "32\x1e", 1},
  };
  for (const Case& c : cases) {
    // The key is cut in place. The stale options text shows that a key without a separator clears
    // it.
    Str key(c.In), opts("stale");
    uint32_t view = 0;
    SplitKeyOptions(key, opts, view);
    EXPECT_EQ(key, c.Key) << c.In;
    EXPECT_EQ(opts, c.Options) << c.In;
    EXPECT_EQ(view, c.View) << c.In;
  }
  // Bit 4 is set beforehand and "64" adds 2, giving 6.
  uint32_t view = 4; // existing bits are kept
  Str key("K\x1e"
          "64"),
      opts;
  SplitKeyOptions(key, opts, view);
  EXPECT_EQ(view, 6u);
}

TEST(DescendantWalk, FollowsTheChainAndEndsOnCycles) {
  const uint32_t self = 100;
  // Launcher -> started 200 -> 300 -> 400; 500 is unrelated; 150 has ended.
  const TProcessEntry chain[] = {{150, 0}, {500, 1}, {200, 100}, {400, 300}, {300, 200}};
  // Entries are process id, then parent id. The walk goes 200, 300, 400 although 400 is listed
  // before its parent, so list order must not matter.
  EXPECT_EQ(WalkDescendants(chain, 5, self, 200), 400);
  // With started id 0 the walk begins at a child of self, here 200, and reaches the same end.
  EXPECT_EQ(WalkDescendants(chain, 5, self, 0), 400);

  // The started program has ended already: its child still leads on.
  const TProcessEntry handedOver[] = {{500, 1}, {300, 200}, {600, 4}};
  EXPECT_EQ(WalkDescendants(handedOver, 3, self, 200), 300);
  // Without a started id nothing links to self, and with three candidates there is no single
  // newcomer to fall back on.
  EXPECT_EQ(WalkDescendants(handedOver, 3, self, 0), -1);

  // One newcomer: taken only when the started program is unknown.
  const TProcessEntry lone[] = {{777, 1}};
  EXPECT_EQ(WalkDescendants(lone, 1, self, 0), 777);
  EXPECT_EQ(WalkDescendants(lone, 1, self, 200), -1);
  EXPECT_EQ(WalkDescendants(nullptr, 0, self, 0), -1);

  // Reused ids: parents that form cycles must not keep the walk going.
  const TProcessEntry cycle[] = {{200, 100}, {300, 200}, {200, 300}, {100, 300}};
  // Any member of the cycle is accepted; what matters is that the call returns.
  const int64_t r = WalkDescendants(cycle, 4, self, 200);
  EXPECT_TRUE(r == 200 || r == 300 || r == 100) << r;
  // An entry that names self as its own parent is not a descendant, so the result is -1.
  const TProcessEntry selfLoop[] = {{100, 100}, {100, 100}};
  EXPECT_EQ(WalkDescendants(selfLoop, 2, self, 0), -1);
}
