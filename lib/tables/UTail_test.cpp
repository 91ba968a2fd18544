/*
 * Checks the block container and the zlib layer beneath it against independent references: byte
 * layouts built by hand, streams made and read by zlib itself, and Python's zlib. Container tests
 * write through a TBuf, then compare its raw bytes or read blocks back through the lookup
 * functions. The zlib tests damage, cut or limit streams and look at both the result and who owns
 * the output block. InflateLimit and the progress callback are state shared by the whole process,
 * so a test that sets one must not leave it behind for the next. The last tests need a host with
 * /bin/ls and python3 and are left out on Windows.
 */
#include "tables/UTail.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "tables/zlib_com.h"
#include "text/Memory.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Owns one buffer for the length of a test, so it is released also when a failed ASSERT returns
// early.
struct TBuf {
  TMemBufInfo b;
  TBuf() { InitByteBuf(b); }
  explicit TBuf(const Bytes& v) {
    InitByteBuf(b);
    // An empty vector may have a null data pointer, so nothing is inserted for it.
    if (!v.empty()) InsertBytes(static_cast<int32_t>(v.size()), 1, -1, v.data(), b);
  }
  ~TBuf() { ClearBuf(b); }
  Bytes bytes() const { return Bytes(b.Data, b.Data + b.Size); }
};

// Spelled out by shifts, so the expected bytes depend neither on the host's byte order nor on the
// code under test.
Bytes U32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes r;
  for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}
// Leaves out the closing zero, as names and data are stored without one unless asked for.
Bytes Txt(const char* s) {
  return Bytes(s, s + std::strlen(s));
}

// A missing block and an empty one both give "", so a test that has to tell them apart must look
// the block up itself.
std::string GetStr(const TMemBufInfo& b, const char* name, uint32_t flags = 0) {
  Str s;
  TailGetString(b, Str(name), flags, s);
  return std::string(s.View());
}

} // namespace

TEST(UTail, BlockLayoutIsByteExact) {
  TBuf c;
  uint8_t* d = TailAddBlock(c.b, Str("AB"), "xyz", 3, 2, 0);
  ASSERT_NE(d, nullptr);
  // The data length 5 counts the three bytes given and the two Extra ones. The data then starts at
  // 4 + 2 + 4 = 10, which is the address expected next.
  Bytes want = Cat({U32(2), Txt("AB"), U32(5), Txt("xyz"), {0, 0}, U32(0)});
  EXPECT_EQ(c.bytes(), want);
  EXPECT_EQ(d, c.b.Data + 10);
  TailAddInteger(c.b, Str("n"), 0x01020304, 0);
  TailAddString(c.b, Str("s"), Str("hi"), tfWithZero);
  // Only one zero word is left, at the very end: each append drops the former terminator and
  // writes its own. The 3 in front of "hi" includes the stored zero.
  want = Cat({U32(2),
              Txt("AB"),
              U32(5),
              Txt("xyz"),
              {0, 0},
              U32(1),
              Txt("n"),
              U32(4),
              {4, 3, 2, 1},
              U32(1),
              Txt("s"),
              U32(3),
              Txt("hi"),
              {0},
              U32(0)});
  EXPECT_EQ(c.bytes(), want);
  // A name that exists already: the old data address, nothing changed.
  EXPECT_EQ(TailAddBlock(c.b, Str("AB"), "other", 5, 0, 0), c.b.Data + 10);
  EXPECT_EQ(c.bytes(), want);
  // Refused calls must leave the buffer untouched, which the comparison after them shows.
  EXPECT_EQ(TailAddBlock(c.b, Str(), "x", 1, 0, 0), nullptr);
  EXPECT_EQ(TailAddBlock(c.b, Str("q"), "x", -1, 0, 0), nullptr);
  EXPECT_EQ(c.bytes(), want);
}

TEST(UTail, MarkerPadsAndListStart) {
  // The last pad byte holds the pad's length, from 1 to 4. Five bytes take 3, so the list starts
  // at 5 + 3 + 8 = 16; seven take 1 and also reach 16. An aligned eight still takes a full 4 and
  // starts at 20, since a pad of zero is not a valid marker.
  struct Case {
    int32_t before;
    Bytes pad;
  } cases[] = {{5, {0, 0, 3}}, {8, {0, 0, 0, 4}}, {7, {1}}, {0, {0, 0, 0, 4}}};
  for (const Case& c : cases) {
    TBuf b(Bytes(static_cast<size_t>(c.before), 0xEE));
    TailAddString(b.b, Str("K"), Str("v"), tfBehindMarker);
    Bytes want = Cat({Bytes(static_cast<size_t>(c.before), 0xEE), c.pad, Txt("KEROKERO"), U32(1),
                      Txt("K"), U32(1), Txt("v"), U32(0)});
    EXPECT_EQ(b.bytes(), want) << c.before;
    int32_t start = c.before + static_cast<int32_t>(c.pad.size()) + 8;
    EXPECT_EQ(start % 4, 0);
    EXPECT_EQ(TailDataOffsetOf(b.b), start);
    // A second block goes behind the first, the terminator moving along.
    TailAddString(b.b, Str("L"), Str("w"), tfBehindMarker);
    EXPECT_EQ(GetStr(b.b, "L", tfBehindMarker), "w");
    EXPECT_EQ(GetStr(b.b, "K", tfBehindMarker), "v");
    EXPECT_EQ(GetStr(b.b, "K"), ""); // without option 1 the list is not where it starts
  }
  EXPECT_EQ(TailDataOffset(nullptr, 0), -1);
  // Twelve bytes is the longest marker, four of padding and eight of magic; for a size of 5 it is
  // 3 + 8 = 11.
  uint8_t m[12];
  EXPECT_EQ(TailMakeMarker(m, 5), 11);
  // Read as a little-endian word, the bytes K, E, R, O (4B, 45, 52, 4F) give this value.
  EXPECT_EQ(TailMagic(), 0x4F52454Bu);
}

// Each row breaks one condition of a marker: a pad byte from 1 to 4, the magic twice in full, and
// a list start that is a multiple of four. In "unaligned" the list would start at 3 + 8 = 11. The
// last row shows that a failed candidate does not end the search: the second marker is complete at
// 16 + 8 = 24.
TEST(UTail, MarkerSearchRejectsIncompleteMarkers) {
  Bytes magic = Txt("KERO");
  struct Case {
    const char* what;
    Bytes data;
    int32_t offset;
  } cases[] = {
      {"complete", Cat({{0, 0, 0, 4}, magic, magic}), 12},
      {"bad pad byte", Cat({{0, 0, 0, 5}, magic, magic}), -1},
      {"pad zero", Cat({{0, 0, 0, 0}, magic, magic}), -1},
      {"magic once at the end", Cat({{0, 0, 0, 4}, magic}), -1},
      {"second magic cut short", Cat({{0, 0, 0, 4}, magic, Txt("KER")}), -1},
      {"no pad in front", Cat({magic, magic, U32(0)}), -1},
      {"unaligned", Cat({{0, 0, 1}, magic, magic, {0}}), -1},
      {"first candidate fails, second holds",
       Cat({{0, 0, 0, 9}, magic, magic, {0, 0, 0, 2}, magic, magic}), 24},
  };
  for (const Case& c : cases) {
    // Exact-size heap copy, so ASan sees any read past either end.
    std::vector<uint8_t> exact(c.data);
    EXPECT_EQ(TailDataOffset(exact.data(), static_cast<int32_t>(exact.size())), c.offset) << c.what;
  }
}

// A lookup succeeds only when the whole chain walks cleanly to its zero word. In the seventh row
// "a" is intact, but "b" behind it claims 50 bytes where four are left, so even "a" is not found.
TEST(UTail, DamagedChainsFindNothing) {
  Bytes good = Cat({U32(1), Txt("a"), U32(2), Txt("xy"), U32(0)});
  // No terminator; data, then name running past the end; negative name and
  // data lengths; huge lengths; a damaged block behind the match; a stub.
  std::vector<Bytes> bad = {
      Cat({U32(1), Txt("a"), U32(2), Txt("xy")}),
      Cat({U32(1), Txt("a"), U32(200), Txt("xy"), U32(0)}),
      Cat({U32(90), Txt("a"), U32(2), Txt("xy"), U32(0)}),
      Cat({U32(0x80000000u), Txt("a"), U32(2), Txt("xy"), U32(0)}),
      Cat({U32(1), Txt("a"), U32(0xFFFFFFFFu), Txt("xy"), U32(0)}),
      Cat({U32(0x7FFFFFFFu), Txt("a"), U32(0x7FFFFFFFu), U32(0)}),
      Cat({U32(1), Txt("a"), U32(2), Txt("xy"), U32(1), Txt("b"), U32(50), U32(0)}),
      {1, 0, 0},
  };
  TTailBlockInfo info;
  // The sound chain comes first, so info holds a real result when the first damaged one is tried;
  // the checks for null and -1 then show that a failed lookup resets it.
  ASSERT_TRUE(TailFindBlock(good.data(), static_cast<int32_t>(good.size()), Str("a"), info, 0));
  EXPECT_EQ(info.DataLength, 2);
  for (size_t i = 0; i < bad.size(); ++i) {
    Bytes exact(bad[i]);
    EXPECT_FALSE(TailFindBlock(exact.data(), static_cast<int32_t>(exact.size()), Str("a"), info, 0))
        << i;
    EXPECT_EQ(info.DataAddress, nullptr);
    EXPECT_EQ(info.DataOffset, -1);
    int calls = 0;
    // The callback would go on for up to 100 blocks, so a count above one would mean that the walk
    // ran on into damaged bytes. One call is allowed for the intact block in front.
    TailEnumBlocks(
        exact.data(), static_cast<int32_t>(exact.size()),
        [](const TTailBlockRecord&, void* u) { return ++*static_cast<int*>(u) < 100; }, &calls);
    EXPECT_LE(calls, 1) << i;
  }
}

TEST(UTail, ReplaceShrinksAndGrowsInPlace) {
  for (uint32_t flags : {0u, tfBehindMarker}) {
    // With the marker, the five leading bytes put the list at 16 instead of 0, so an edit that
    // forgot to add the list's start would hit the wrong bytes.
    TBuf c(flags ? Bytes{1, 2, 3, 4, 5} : Bytes{});
    TailAddString(c.b, Str("A"), Str("first value"), flags);
    TailAddString(c.b, Str("B"), Str("second"), flags);
    TailAddString(c.b, Str("C"), Str("third"), flags);
    // "second" becomes "2", which takes five bytes out of the middle; the 26 characters set
    // further down put 25 back in. "C" must stay readable after both, as it lies behind the
    // change.
    TailSetString(c.b, Str("B"), Str("2"), flags);
    EXPECT_EQ(GetStr(c.b, "A", flags), "first value");
    EXPECT_EQ(GetStr(c.b, "B", flags), "2");
    EXPECT_EQ(GetStr(c.b, "C", flags), "third");
    TailSetString(c.b, Str("B"), Str("a much longer second value"), flags);
    EXPECT_EQ(GetStr(c.b, "B", flags), "a much longer second value");
    EXPECT_EQ(GetStr(c.b, "C", flags), "third");
    // Unchanged length: only the bytes.
    int32_t size = c.b.Size;
    TailSetString(c.b, Str("C"), Str("THIRD"), flags);
    EXPECT_EQ(c.b.Size, size);
    EXPECT_EQ(GetStr(c.b, "C", flags), "THIRD");
    // Negative length deletes; the blocks behind move down.
    EXPECT_EQ(TailReplaceBlock(c.b, Str("A"), flags, -1, 0, nullptr), nullptr);
    EXPECT_EQ(GetStr(c.b, "A", flags), "");
    EXPECT_EQ(GetStr(c.b, "C", flags), "THIRD");
    EXPECT_TRUE(TailDeleteBlock(c.b, Str("B"), flags));
    EXPECT_FALSE(TailDeleteBlock(c.b, Str("B"), flags));
    // Replacing never creates a block: a missing name gives null and leaves the list alone.
    EXPECT_EQ(TailReplaceBlock(c.b, Str("B"), flags, 1, 0, "x"), nullptr);
    EXPECT_EQ(GetStr(c.b, "C", flags), "THIRD");
    if (flags) {
      EXPECT_EQ(Bytes(c.b.Data, c.b.Data + 5), (Bytes{1, 2, 3, 4, 5}));
    } else {
      EXPECT_EQ(c.bytes(), Cat({U32(1), Txt("C"), U32(5), Txt("THIRD"), U32(0)}));
    }
  }
}

TEST(UTail, WritesFromTheContainerItselfAndStringTerminators) {
  // A block copied to another name from its place in the same container:
  // the buffer grows (and moves) while the bytes are being copied.
  TBuf c;
  TailAddString(c.b, Str("A"), Str("payload"), 0);
  TTailBlockInfo info;
  ASSERT_TRUE(TailFindBlockIn(c.b, Str("A"), 0, info));
  // The megabyte of Extra makes the buffer grow far beyond its size while the source still points
  // into it. The address in info is stale afterwards, hence the new lookup before each comparison.
  ASSERT_NE(TailAddBlock(c.b, Str("B"), info.DataAddress, 7, 1 << 20, 0), nullptr);
  ASSERT_TRUE(TailFindBlockIn(c.b, Str("B"), 0, info));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(info.DataAddress), 7), "payload");
  ASSERT_TRUE(TailFindBlockIn(c.b, Str("A"), 0, info));
  // Here the source lies inside the very block being rewritten: "payload" from index 3 is "load",
  // which has to arrive at the block's start.
  ASSERT_NE(TailReplaceBlock(c.b, Str("A"), 0, 4, 1 << 21, info.DataAddress + 3), nullptr);
  ASSERT_TRUE(TailFindBlockIn(c.b, Str("A"), 0, info));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(info.DataAddress), 4), "load");

  // Option 4 stores the terminator also when the value shrinks in place.
  TailAddString(c.b, Str("S"), Str("a long value"), tfWithZero);
  // The block shrinks from 13 bytes to 3, so its third byte is at first the "l" of the old text.
  TailSetString(c.b, Str("S"), Str("ab"), tfWithZero);
  ASSERT_TRUE(TailFindBlockIn(c.b, Str("S"), 0, info));
  EXPECT_EQ(Bytes(info.DataAddress, info.DataAddress + info.DataLength), (Bytes{'a', 'b', 0}));
  TailSetString(c.b, Str("S"), Str(""), tfWithZero);
  ASSERT_TRUE(TailFindBlockIn(c.b, Str("S"), 0, info));
  // An empty text with option 4 keeps the block, with the terminator as its single byte.
  EXPECT_EQ(Bytes(info.DataAddress, info.DataAddress + info.DataLength), (Bytes{0}));
}

TEST(UTail, NamesCaseAndIntegers) {
  TBuf c;
  TailAddString(c.b, Str("info"), Str("260"), 0);
  TailAddString(c.b, Str("MIN"), Str("-2147483648"), 0);
  TailAddString(c.b, Str("BAD"), Str("12x"), 0);
  TTailBlockInfo info;
  // Case counts unless tfIgnoreCase is given; the same name is missed and then found.
  EXPECT_FALSE(TailFindBlockIn(c.b, Str("INFO"), 0, info));
  EXPECT_TRUE(TailFindBlockIn(c.b, Str("INFO"), tfIgnoreCase, info));
  EXPECT_EQ(info.BlockOffset, 0);
  // Four bytes of name, three of data and two length words of four bytes each.
  EXPECT_EQ(info.BlockLength, 4 + 3 + 8);
  EXPECT_EQ(TailGetInteger(c.b, Str("info"), 5), 260);
  // The smallest integer has no positive counterpart in 32 bits, so it shows that the parser works
  // in a wider type.
  EXPECT_EQ(TailGetInteger(c.b, Str("MIN"), 5), INT32_MIN);
  // A trailing letter rejects the whole text; the 12 in front of it is not used.
  EXPECT_EQ(TailGetInteger(c.b, Str("BAD"), 5), 5);
  EXPECT_EQ(TailGetInteger(c.b, Str("none"), 5), 5);

  std::string names;
  // The callback is still called for the block at which it returns false, so "MIN" is listed and
  // "BAD" behind it is not.
  TailEnumBlocks(
      c.b.Data, c.b.Size,
      [](const TTailBlockRecord& r, void* u) {
        *static_cast<std::string*>(u) += std::string(r.Name.View()) + ";";
        return r.Name != "MIN";
      },
      &names);
  EXPECT_EQ(names, "info;MIN;");
}

TEST(UTail, CompressedBlocksRoundTrip) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of the project text\r\n";
  TBuf c;
  ASSERT_NE(TailAddCompressedString(c.b, Str("INFO"), Str(text.c_str()), 0), nullptr);
  TTailBlockInfo info;
  ASSERT_TRUE(TailFindBlockIn(c.b, Str("INFO"), 0, info));
  // The repeated wording has to shrink to less than a quarter; a block stored without compression
  // would fail here.
  EXPECT_LT(info.DataLength, static_cast<int32_t>(text.size()) / 4);
  EXPECT_EQ(info.DataAddress[0], 0x78); // zlib header
  EXPECT_EQ(info.DataAddress[1], 0xDA); // level 9
  Str back;
  EXPECT_TRUE(TailGetDecompressedString(c.b, Str("info"), tfIgnoreCase, back));
  EXPECT_EQ(back.View(), text);
  TBuf out;
  EXPECT_TRUE(TailGetDecompressed(c.b, Str("INFO"), 0, out.b));
  EXPECT_EQ(out.b.Size, static_cast<int32_t>(text.size()));
  // A block that is no zlib stream leaves the result empty.
  TailAddString(c.b, Str("RAW"), Str("not compressed"), 0);
  // The same buffer held the full text a moment ago, so a size of 0 shows that a failed read also
  // clears what was there.
  EXPECT_FALSE(TailGetDecompressed(c.b, Str("RAW"), 0, out.b));
  EXPECT_EQ(out.b.Size, 0);
  // An existing name keeps its block.
  TailAddCompressedString(c.b, Str("RAW"), Str("x"), 0);
  EXPECT_EQ(GetStr(c.b, "RAW"), "not compressed");
}

// A non-zero size names a block of the caller's, which is a hard limit: 10000 bytes into 5000 must
// fail without touching the guard bytes behind it. Size 0 lets the inflater supply the block,
// which it has to free itself when it fails.
TEST(ZlibCom, CallerBlockIsNeverOverrun) {
  std::string text(10000, 'a');
  void* packed = nullptr;
  int32_t n = 0;
  ASSERT_TRUE(CompressWithProgress(text.data(), 10000, packed, n));
  // Caller's block of 5000 bytes with a guard behind it.
  std::vector<uint8_t> area(5000 + 64, 0xCC);
  void* out = area.data();
  int32_t got = -1;
  EXPECT_FALSE(DecompressWithProgress(packed, n, 5000, out, got));
  EXPECT_EQ(out, area.data()); // the caller's block is not freed or replaced
  for (size_t i = 5000; i < area.size(); ++i) ASSERT_EQ(area[i], 0xCC) << i;
  // Exactly the right size succeeds.
  std::vector<uint8_t> exact(10000);
  out = exact.data();
  EXPECT_TRUE(DecompressWithProgress(packed, n, 10000, out, got));
  EXPECT_EQ(got, 10000);
  EXPECT_EQ(exact[9999], 'a');
  // Truncated and corrupted streams fail and free their own output.
  void* own = nullptr;
  // Cutting five bytes removes the four of the check sum and one of the compressed data.
  EXPECT_FALSE(DecompressWithProgress(packed, n - 5, 0, own, got));
  EXPECT_EQ(own, nullptr);
  // The data itself still inflates completely here; only the comparison with the stored check sum
  // can catch the change.
  static_cast<uint8_t*>(packed)[n - 1] ^= 0xFF; // Adler-32
  EXPECT_FALSE(DecompressWithProgress(packed, n, 0, own, got));
  EXPECT_EQ(own, nullptr);
  EXPECT_FALSE(DecompressWithProgress(nullptr, 10, 0, own, got));
  FreeZBlock(packed);
}

TEST(ZlibCom, InflationIsCapped) {
  // 8 MB of zeros deflate to about 8 KB: a small bomb.
  int32_t big = 8 * 1024 * 1024;
  void* zeros = MemAlloc(big);
  void* packed = nullptr;
  int32_t n = 0;
  ASSERT_TRUE(CompressWithProgress(zeros, big, packed, n));
  MemFree(zeros);
  EXPECT_LT(n, 16 * 1024);
  // The limit is a global, so it is saved and put back. Only EXPECT checks stand in between, since
  // a failed ASSERT would return with the small limit still set.
  int32_t saved = InflateLimit;
  InflateLimit = 1024 * 1024;
  void* out = nullptr;
  int32_t got = 0;
  EXPECT_FALSE(DecompressWithProgress(packed, n, 0, out, got));
  EXPECT_EQ(out, nullptr);
  InflateLimit = saved;
  // The same stream passes once the limit is back, so the limit and not the stream caused the
  // refusal.
  EXPECT_TRUE(DecompressWithProgress(packed, n, 0, out, got));
  EXPECT_EQ(got, big);
  FreeZBlock(out);
  FreeZBlock(packed);
}

TEST(ZlibCom, BoundedInflationIsWatched) {
  // 1 MB of a repeating pattern.
  std::string data;
  // Each byte follows from its position, which lets the watcher check any slice from the count of
  // bytes alone.
  for (int i = 0; i < (1 << 20); ++i) data += static_cast<char>(i % 253);
  void* packed = nullptr;
  int32_t n = 0;
  ASSERT_TRUE(CompressWithProgress(data.data(), int32_t(data.size()), packed, n));
  struct TWatch {
    // A threshold of -1 is switched off, so a default TWatch only counts its calls and lets
    // everything through.
    int64_t CompleteAt = -1, RefuseAt = -1, KeepAt = 0;
    int32_t Calls = 0;
  };
  // Captures nothing, so that it converts to a plain function pointer; its state travels through
  // User. Refusal is tested before completion and wins if both thresholds are reached.
  auto watch = [](const uint8_t* Out, int64_t Produced, int64_t& Keep, void* User) {
    TWatch& w = *static_cast<TWatch*>(User);
    ++w.Calls;
    EXPECT_EQ(Out[Produced - 1], static_cast<uint8_t>((Produced - 1) % 253));
    if (w.RefuseAt >= 0 && Produced >= w.RefuseAt) return ivRefuse;
    if (w.CompleteAt >= 0 && Produced >= w.CompleteAt) {
      Keep = w.KeepAt;
      return ivComplete;
    }
    return ivContinue;
  };
  void* out = nullptr;
  int32_t got = 0;
  // The limit alone.
  EXPECT_FALSE(InflateBounded(packed, n, (1 << 20) - 1, nullptr, nullptr, out, got));
  EXPECT_EQ(out, nullptr);
  ASSERT_TRUE(InflateBounded(packed, n, 1 << 20, nullptr, nullptr, out, got));
  EXPECT_EQ(got, 1 << 20);
  FreeZBlock(out);
  // Watched: seen slice by slice; refused; complete with a part kept.
  TWatch w;
  ASSERT_TRUE(InflateBounded(packed, n, 1 << 20, watch, &w, out, got));
  // More than four calls for one megabyte show that the output is handed over in slices, not once
  // at the end.
  EXPECT_GT(w.Calls, 4);
  FreeZBlock(out);
  w = TWatch();
  w.RefuseAt = 100000;
  EXPECT_FALSE(InflateBounded(packed, n, 1 << 20, watch, &w, out, got));
  EXPECT_EQ(out, nullptr);
  w = TWatch();
  // The first slice already completes and keeps 1000 bytes. A single call shows that the watcher
  // is not asked again afterwards.
  w.CompleteAt = 1;
  w.KeepAt = 1000;
  ASSERT_TRUE(InflateBounded(packed, n, 1 << 20, watch, &w, out, got));
  EXPECT_EQ(w.Calls, 1);
  ASSERT_EQ(got, 1000);
  EXPECT_EQ(std::memcmp(out, data.data(), 1000), 0);
  FreeZBlock(out);
  // What is not kept still counts against the limit and must check out.
  w.Calls = 0;
  EXPECT_FALSE(InflateBounded(packed, n, (1 << 20) - 1, watch, &w, out, got));
  static_cast<uint8_t*>(packed)[n - 1] ^= 0xFF; // Adler-32
  EXPECT_FALSE(InflateBounded(packed, n, 1 << 20, watch, &w, out, got));
  EXPECT_EQ(out, nullptr);
  FreeZBlock(packed);
}

TEST(ZlibCom, ProgressIsReportedAndCanStop) {
  std::string data;
  for (int i = 0; i < 300000; ++i) data += static_cast<char>((i * 7919u) % 251);
  // Percentages end at 100, so a stopAt of 1000 lets the run finish; a lower one makes the
  // callback return false at the first value that reaches it.
  struct TLog {
    std::vector<int32_t> pct;
    int32_t stopAt = 1000;
  } log;
  auto cb = [](int32_t p, int32_t done, int32_t total, void* u) {
    auto* l = static_cast<TLog*>(u);
    EXPECT_LE(done, total);
    l->pct.push_back(p);
    return p < l->stopAt;
  };
  void* packed = nullptr;
  int32_t n = 0;
  SetCompressProgress(cb, &log, static_cast<int32_t>(data.size()));
  ASSERT_TRUE(CompressWithProgress(data.data(), static_cast<int32_t>(data.size()), packed, n));
  ASSERT_GE(log.pct.size(), 3u);
  EXPECT_EQ(log.pct.back(), 100);
  // Strictly rising, so the same percentage is not reported twice.
  for (size_t i = 1; i < log.pct.size(); ++i) EXPECT_GT(log.pct[i], log.pct[i - 1]);
  // The callback was cleared by the call: the next call reports nothing.
  log.pct.clear();
  void* out = nullptr;
  int32_t got = 0;
  ASSERT_TRUE(DecompressWithProgress(packed, n, 0, out, got));
  EXPECT_TRUE(log.pct.empty());
  FreeZBlock(out);
  // A false result stops the inflation.
  log.stopAt = 30;
  // Has to be set again because each run clears it. The total is the uncompressed size here as
  // well, as inflation is measured by its output.
  SetCompressProgress(cb, &log, static_cast<int32_t>(data.size()));
  EXPECT_FALSE(DecompressWithProgress(packed, n, 0, out, got));
  EXPECT_EQ(out, nullptr);
  // The callback returned false at the first value of 30 or more, so a final 100 would mean that
  // the result was ignored.
  EXPECT_LT(log.pct.back(), 100);
  FreeZBlock(packed);
}

namespace {

// Data deflated by zlib itself with the given level and strategy.
std::string Deflated(const std::string& Data, int Level, int Strategy) {
  z_stream zs{};
  // Window bits of 15 give a zlib header and check sum around the data, the form the functions
  // under test read.
  deflateInit2(&zs, Level, Z_DEFLATED, 15, 8, Strategy);
  // deflateBound covers the worst case, so a single call with Z_FINISH completes the stream; the
  // string is then cut to the bytes written.
  std::string out(deflateBound(&zs, uLong(Data.size())) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  zs.avail_in = uInt(Data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// What zlib itself inflates the stream to, its check sum aside (a damaged
// stream's data hardly ever checks out); -1 when it refuses it otherwise.
int64_t ZlibSize(const std::string& Stream) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return -1;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Stream.data()));
  zs.avail_in = uInt(Stream.size());
  // The output is overwritten on each round, as only its total counts. The loop gives up at 64 MB,
  // and a cut stream ends it with an error once no more progress is possible.
  std::vector<Bytef> out(1 << 16);
  int rc;
  do {
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    rc = inflate(&zs, Z_NO_FLUSH);
  } while (rc == Z_OK && zs.total_out < (64u << 20));
  // zlib uses the same error code for damaged data and for a wrong check sum; only the message
  // tells them apart. For the latter the size is still counted.
  const bool sumOnly =
      rc == Z_DATA_ERROR && zs.msg && std::strcmp(zs.msg, "incorrect data check") == 0;
  const int64_t n = rc == Z_STREAM_END || sumOnly ? int64_t(zs.total_out) : -1;
  inflateEnd(&zs);
  return n;
}

} // namespace

TEST(ZlibCom, StreamsAreMeasuredWithoutInflating) {
  std::string text, noise, mixed;
  for (int i = 0; i < 200000; ++i) text += "line " + std::to_string(i % 977) + "\r\n";
  // A fixed start value makes the noise the same on each run. The high byte is taken because the
  // low bits of such a generator repeat quickly.
  uint32_t x = 12345;
  for (int i = 0; i < 300000; ++i) noise += char((x = x * 1103515245u + 12345u) >> 24);
  mixed = text.substr(0, 50000) + noise.substr(0, 100000) + std::string(70000, 'z') + text;
  const struct {
    const char* Name;
    const std::string* Data;
  } inputs[] = {{"text", &text}, {"noise", &noise}, {"mixed", &mixed}};
  // Together with the levels these bring out the kinds of deflate blocks: level 0 stores the data,
  // Z_FIXED uses the fixed codes, and Z_HUFFMAN_ONLY finds no repeats.
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (const auto& in : inputs)
    for (int level : {0, 1, 6, 9})
      for (int strategy : strategies) {
        SCOPED_TRACE(std::string(in.Name) + " level " + std::to_string(level) + " strategy " +
                     std::to_string(strategy));
        const std::string z = Deflated(*in.Data, level, strategy);
        const int64_t n = int64_t(in.Data->size());
        int64_t size = -1;
        // The limit equals the size and still counts as exact; one byte less turns the same stream
        // into isOver.
        EXPECT_EQ(MeasureInflatedSize(z.data(), int32_t(z.size()), n, size), isExact);
        EXPECT_EQ(size, n);
        EXPECT_EQ(MeasureInflatedSize(z.data(), int32_t(z.size()), n - 1, size), isOver);
      }
  const std::string empty = Deflated(std::string(), 9, Z_DEFAULT_STRATEGY);
  int64_t size = -1;
  // An empty stream under a limit of 0 is the smallest exact case.
  EXPECT_EQ(MeasureInflatedSize(empty.data(), int32_t(empty.size()), 0, size), isExact);
  EXPECT_EQ(size, 0);
  // What is no zlib stream of ours is left to zlib: another method, a
  // preset dictionary, a bad check, a cut stream.
  std::string z = Deflated(text, 9, Z_DEFAULT_STRATEGY);
  // The first two header bytes, read as one big-endian number, must divide by 31: 0x789C is 996
  // times 31 and 0x789D is one too many. 0x78BB does divide, but its second byte asks for a preset
  // dictionary. The lone 0x78 is too short to have a header.
  for (const std::string& bad : {std::string("\x78"), std::string("\x79\x9c") + z.substr(2),
                                 std::string("\x78\xbb") + z.substr(2),
                                 std::string("\x78\x9d") + z.substr(2), z.substr(0, z.size() / 2)})
    EXPECT_EQ(MeasureInflatedSize(bad.data(), int32_t(bad.size()), 1 << 30, size), isUnknown);
}

TEST(ZlibCom, DamagedStreamsAreNeverMeasuredOtherThanZlibInflatesThem) {
  // A measure that zlib would contradict could refuse a stream zlib takes:
  // every damaged stream that zlib inflates is measured at its size, or
  // left to zlib.
  std::string data;
  uint32_t x = 7;
  // The top two bits are non-zero about three times in four and then add a short repeated text,
  // otherwise one arbitrary byte, so the streams hold both repeats and literals.
  for (int i = 0; i < 20000; ++i)
    data += (x = x * 1103515245u + 12345u) >> 30 ? std::string("abc") + char('a' + i % 7)
                                                 : std::string(1, char(x >> 16));
  std::vector<std::string> streams;
  for (int level : {0, 1, 9})
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_HUFFMAN_ONLY, Z_FIXED})
      streams.push_back(Deflated(data.substr(0, 5000 + level * 2000), level, strategy));
  int32_t inflated = 0;
  for (const std::string& good : streams)
    for (int i = 0; i < 400; ++i) {
      std::string bad = good;
      // Starts at 2 to leave the header whole, as a broken header would be turned away before any
      // block is read.
      const size_t at = 2 + (x = x * 1103515245u + 12345u) % (bad.size() - 2);
      bad[at] = char(bad[at] ^ (1 << ((x >> 8) % 8)));
      // Every third stream is also cut right behind the changed byte, so that damage and
      // truncation meet.
      if (i % 3 == 0) bad.resize(at + 1);
      const int64_t zlib = ZlibSize(bad);
      int64_t size = -1;
      const TInflatedSize m = MeasureInflatedSize(bad.data(), int32_t(bad.size()), 1 << 30, size);
      // Where zlib refuses the stream any measure will do. Where it inflates, isOver fails the
      // test too, since the limit of 1 << 30 is far above these sizes.
      if (zlib < 0) continue;
      ++inflated;
      EXPECT_TRUE(m == isUnknown || (m == isExact && size == zlib)) << at;
    }
  // Keeps the test from passing with nothing compared, should nearly all damaged streams be
  // refused.
  EXPECT_GT(inflated, 100) << "few damaged streams that zlib still inflates";
}

TEST(ZlibCom, ABombIsRefusedBeforeItIsInflated) {
  // 64 MB of zeros in a stream of some 64 KB: measured past the limit and
  // refused with nothing allocated; within the limit it inflates whole.
  std::string zeros(64 << 20, '\0');
  const std::string bomb = Deflated(zeros, 9, Z_DEFAULT_STRATEGY);
  zeros.clear();
  int64_t size = -1;
  EXPECT_EQ(MeasureInflatedSize(bomb.data(), int32_t(bomb.size()), 1 << 20, size), isOver);
  EXPECT_GT(size, 1 << 20);
  // Measuring stops at the first step past the limit, and one deflate match yields at most 258
  // bytes, so the size ends no higher than the limit plus 258.
  EXPECT_LT(size, (1 << 20) + 259);
  void* out = nullptr;
  int32_t got = 0;
  EXPECT_FALSE(
      InflateBounded(bomb.data(), int32_t(bomb.size()), 1 << 20, nullptr, nullptr, out, got));
  EXPECT_EQ(out, nullptr);
  ASSERT_TRUE(
      InflateBounded(bomb.data(), int32_t(bomb.size()), 64 << 20, nullptr, nullptr, out, got));
  EXPECT_EQ(got, 64 << 20);
  FreeZBlock(out);
}

#ifndef _WIN32
namespace {
// A file that cannot be opened gives an empty result, not an error, so the callers check the size
// or contents.
Bytes ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}
std::string TempPath(const char* name) {
  return std::string(ZUD_BINARY_DIR) + "/utail_test_" + name;
}
void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}
} // namespace

TEST(UTailHost, ContainerBehindAnExecutable) {
  // A real program serves as the foreign data in front; its length is not known here, so the
  // checks use exe.size() and the alignment instead of fixed offsets.
  Bytes exe = ReadFile("/bin/ls");
  ASSERT_GT(exe.size(), 1000u);
  TBuf c(exe);
  TailAddString(c.b, Str("IMAGE"), Str("picture bytes"), tfBehindMarker);
  TailAddCompressedString(c.b, Str("DATA"), Str("packed data packed data"), tfBehindMarker);
  std::string path = TempPath("exe");
  WriteFile(path, c.bytes());
  TBuf back(ReadFile(path));
  // Removed before the checks, so a failing one leaves no file behind.
  std::remove(path.c_str());
  // Appending must leave the program's own bytes as they were, and the list must start behind
  // them.
  EXPECT_EQ(Bytes(back.b.Data, back.b.Data + exe.size()), exe);
  EXPECT_EQ(TailDataOffsetOf(back.b) % 4, 0);
  EXPECT_GT(TailDataOffsetOf(back.b), static_cast<int32_t>(exe.size()));
  EXPECT_EQ(GetStr(back.b, "IMAGE", tfBehindMarker), "picture bytes");
  Str s;
  EXPECT_TRUE(TailGetDecompressedString(back.b, Str("DATA"), tfBehindMarker, s));
  EXPECT_EQ(s, "packed data packed data");
}

TEST(UTailHost, PythonZlibAgreesWithOurStreams) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "entry " + std::to_string(i * 37 % 1000) + "\n";
  void* packed = nullptr;
  int32_t n = 0;
  ASSERT_TRUE(CompressWithProgress(text.data(), static_cast<int32_t>(text.size()), packed, n));
  std::string in = TempPath("deflated"), out = TempPath("inflated"), py = TempPath("py");
  WriteFile(in, Bytes(static_cast<uint8_t*>(packed), static_cast<uint8_t*>(packed) + n));
  FreeZBlock(packed);
  // The script inflates our stream, then packs the compressed bytes reversed and repeated three
  // times at level 6, which gives a stream made by another encoder from data this test can
  // rebuild.
  std::string cmd = "python3 -c \"import sys,zlib; d=open(sys.argv[1],'rb').read(); "
                    "open(sys.argv[2],'wb').write(zlib.decompress(d)); "
                    "open(sys.argv[3],'wb').write(zlib.compress(d[::-1] * 3, 6))\" " +
                    in + " " + out + " " + py;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Bytes inflated = ReadFile(out);
  EXPECT_EQ(std::string(inflated.begin(), inflated.end()), text);
  // And we inflate python's stream (another level, another encoder).
  Bytes theirs = ReadFile(py);
  void* mine = nullptr;
  int32_t got = 0;
  ASSERT_TRUE(
      DecompressWithProgress(theirs.data(), static_cast<int32_t>(theirs.size()), 0, mine, got));
  Bytes orig = ReadFile(in);
  Bytes want;
  // Rebuilds what Python packed: the compressed file read backwards, three times over.
  for (int k = 0; k < 3; ++k) want.insert(want.end(), orig.rbegin(), orig.rend());
  EXPECT_EQ(Bytes(static_cast<uint8_t*>(mine), static_cast<uint8_t*>(mine) + got), want);
  FreeZBlock(mine);
  for (const std::string& p : {in, out, py}) std::remove(p.c_str());
}
#endif
