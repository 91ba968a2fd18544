/*
 * Pins down the conversions between text and numbers, hex digits, raw bytes, wide characters and
 * fixed buffers by comparing results with literal values. Within a test one Str or byte buffer
 * often passes through several calls, so an expectation can depend on what the call before it left
 * there. The code page hooks are shared state that later conversions consult, so the test that
 * installs them has to remove them again.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string_view>

using namespace std::literals;

static void PrintTo(const Str& s, std::ostream* os) {
  *os << '"' << s.View() << '"';
}

// Code is 0 on success, otherwise the 1-based place where reading stopped: "12a" gives 3, and a
// text that ends too early points past its end, as "-" gives 2. Hex may fill all 32 bits, so
// $FFFFFFFF is -1, while INT32_MIN written in decimal is refused.
TEST(StrConvert, TextToInt) {
  struct {
    const char* Text;
    int32_t Value, Code;
  } cases[] = {
      {"123", 123, 0},
      {" 12", 12, 0},
      {"$1f", 31, 0},
      {"$FFFFFFFF", -1, 0},
      {"007", 7, 0},
      {"12a", 12, 3},
      {"12 ", 12, 3},
      {"", 0, 1},
      {"$", 0, 3},
      {"-$10", 0, 2},
      {"0x1F", 0, 2},
      {"2147483647", 2147483647, 0},
      {"2147483648", 0, 11},
      {"-2147483647", -2147483647, 0},
      {"-2147483648", 0, 12},
      {"$100000000", 0, 10},
      {"$7FFFFFFF", 2147483647, 0},
      {"$80000000", INT32_MIN, 0},
      {"+42", 42, 0},
      {"-", 0, 2},
      {"  -7", -7, 0},
      {"99999999999", 0, 10},
      {"\t1", 0, 1},
  };
  for (auto& c : cases) {
    // No case expects -99, so a call that leaves code unset fails.
    int32_t code = -99;
    int32_t v = TextToInt(c.Text, code);
    EXPECT_EQ(code, c.Code) << '"' << c.Text << '"';
    // Value is compared only on success; the partial results listed for failing rows, such as 12
    // for "12a", are not checked here.
    if (c.Code == 0) {
      EXPECT_EQ(v, c.Value) << c.Text;
    }
  }
  int32_t code = 0;
  EXPECT_EQ(TextToInt("-12x", code), 12); // digits read so far, without the sign
  EXPECT_EQ(code, 4);
  TextToInt(nullptr, code);
  EXPECT_EQ(code, 1);
}

TEST(StrConvert, HexTextAndBytes) {
  unsigned char buf[8] = {};
  // Characters that are not hex digits are skipped even inside a pair: 4g3 still yields 43. A
  // limit of 0 means no limit.
  EXPECT_EQ(HexToBin("41 42-4g3", buf, 9, 0), 3);
  EXPECT_EQ(std::memcmp(buf, "ABC", 3), 0);
  std::memset(buf, 0xEE, sizeof buf);
  // With a limit of 1 one byte is stored, and the result 2, one more than the limit, tells that
  // further bytes followed.
  EXPECT_EQ(HexToBin("AABBCC", buf, 6, 1), 2);
  EXPECT_EQ(buf[0], 0xAA);
  EXPECT_EQ(buf[1], 0xEE); // nothing written beyond the limit
  EXPECT_EQ(HexToBin("AABBC", buf, 5, 2), 2);
  EXPECT_EQ(buf[1], 0xBB);
  EXPECT_EQ(HexToBin("AABBCC", nullptr, 6, -1), 3);
  EXPECT_EQ(HexToBin("a\0bb", buf, 4, 0), 0);
  EXPECT_EQ(HexToBin("AABB", buf, 2, 0), 1); // only the first Len characters
  EXPECT_EQ(HexToBin("AABB", nullptr, 4, 0), 0);
  EXPECT_EQ(HexToBin(nullptr, buf, 4, 0), 0);
  EXPECT_EQ(HexStrToBin("0102", buf, 0), 2);

  Str s = "41 42 43";
  HexStrToBinStr(s, 0);
  EXPECT_EQ(s, "ABC");
  s = "414243";
  HexStrToBinStr(s, 2);
  EXPECT_EQ(s, "AB");
  s = "4";
  HexStrToBinStr(s, 0);
  EXPECT_TRUE(s.Empty());

  s = Str("AB\x01"sv);
  BinStrToHexStr(s, 0);
  EXPECT_EQ(s, "414201");
  s = Str("AB\x01"sv);
  BinStrToHexStr(s, 2);
  EXPECT_EQ(s, "4142");
  const unsigned char bytes[] = {0x00, 0x1F, 0xAB, 0xFF};
  BufToHexStr(bytes, 4, s);
  EXPECT_EQ(s, "001FABFF");
  BufToHexStr(nullptr, 4, s);
  EXPECT_TRUE(s.Empty());

  char out[5] = "....";
  EXPECT_EQ(BinToHex(out, "\x7f\xa0", 2), 2);
  EXPECT_STREQ(out, "7FA0");
  EXPECT_EQ(BinToHex(nullptr, "x", 1), 0);
  THexChars h = ByteToHexUpper(0x9C);
  EXPECT_EQ(h.High, '9');
  EXPECT_EQ(h.Low, 'C');
  // 39 is the gap added for digits above 9: '0' + 10 + 39 is 97, which is 'a'.
  h = ByteToHexChars(0xAB, 39); // lower-case letters
  EXPECT_EQ(h.High, 'a');
  EXPECT_EQ(h.Low, 'b');
}

TEST(StrConvert, RtfAndWideTextTests) {
  EXPECT_FALSE(IsRtfText("{\\rtf1"));
  EXPECT_TRUE(IsRtfText("{\\rtf1\\"));
  EXPECT_FALSE(IsRtfText("{\\RTF1\\"));
  EXPECT_FALSE(IsRtfText(Str()));

  // Bytes carries its size because zeros are part of the data. Without a byte-order mark the first
  // pair decides in these rows: 41 00 counts as wide, 41 42 00 00 does not.
  struct {
    std::string_view Bytes;
    bool Expect;
  } cases[] = {
      {"\xFF\xFE\x41\x00"sv, true},
      {"\x41\x00\x42\x00"sv, true},
      {"\x00\x41\x00\x42"sv, true},
      {"\x41\x42"sv, false},
      {"\x41\x42\x43\x44"sv, false},
      {"\x41\x42\x00\x00"sv, false},
      {"\x41\x00\x00\x00"sv, true},
      {"\x41\x42\x43"sv, false},
      {"\x00\x00\x00"sv, false},
      {"\xFE\xFF\x41\x42"sv, true},
      {"\x00\x00\xFE\xFF\x41\x42"sv, true},
      {""sv, false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(IsUnicodeText(c.Bytes.data(), static_cast<int32_t>(c.Bytes.size())), c.Expect)
        << c.Bytes.size();
    EXPECT_EQ(IsUnicodeStr(Str(c.Bytes)), c.Expect);
  }
  EXPECT_FALSE(IsUnicodeText(nullptr, 4));
}

TEST(StrConvert, WideTextToTheDefaultCodePage) {
  const char16_t w[] = u"A\u00e9\u20ac\u4e2dz";
  Str s;
  WideZToAnsiStr(w, s);
  EXPECT_EQ(s, "A\xE9\x80?z");
  WideToAnsiStr(w, 2, s);
  EXPECT_EQ(s, "A\xE9");
  WideToAnsiStr(w, 100, s); // ends at the terminator
  EXPECT_EQ(StrLength(s), 5);
  WideToAnsiStr(nullptr, -1, s);
  EXPECT_TRUE(s.Empty());

  // Text read from outside: the wide form is converted without reading past
  // the bytes given, even when they hold no zero character. The buffers are
  // exactly sized heap blocks, so a read beyond them is caught.
  const unsigned char raw[] = {0xFF, 0xFE, 'h', 0, 'i', 0};
  auto buf = std::make_unique<unsigned char[]>(sizeof raw);
  std::memcpy(buf.get(), raw, sizeof raw);
  BufToAnsiText(buf.get(), sizeof raw, s);
  EXPECT_EQ(s, "?hi");                // the byte-order mark comes along
  BufToAnsiText(buf.get() + 1, 4, s); // odd start: not wide text
  EXPECT_EQ(s.View(), "\xFE"
                      "h"sv);
  BufToAnsiText("plain\0rest", 10, s);
  EXPECT_EQ(s, "plain");

  Str data(std::string_view(reinterpret_cast<const char*>(raw) + 2, 4));
  StrToAnsiText(data, s);
  EXPECT_EQ(s, "hi");
  StrToAnsiText(data, data); // in place
  EXPECT_EQ(data, "hi");
  Str plain = "plain";
  StrToAnsiText(plain, s);
  EXPECT_EQ(s.Ptr(), plain.Ptr());
  EXPECT_FALSE(EndsInLeadByte("abc\x81"));
}

namespace {

// A null Out only asks for the size; otherwise OutSize bytes are filled with the digits 0 to 9 in
// turn, which makes converted text easy to recognise.
int32_t TwoBytesEach(const char16_t*, int32_t Count, char* Out, int32_t OutSize) {
  if (Out)
    for (int32_t i = 0; i < OutSize; ++i) Out[i] = static_cast<char>('0' + i % 10);
  return 2 * Count;
}
bool Lead81To9F(uint8_t B) {
  return B >= 0x81 && B <= 0x9F;
}

} // namespace

TEST(StrConvert, CodePageHooks) {
  const TCodePageHooks dbcs = {TwoBytesEach, Lead81To9F};
  SetCodePageHooks(&dbcs);
  Str s;
  WideZToAnsiStr(u"abc", s);
  EXPECT_EQ(s, "012345");
  EXPECT_TRUE(EndsInLeadByte("ab\x81"));
  EXPECT_FALSE(EndsInLeadByte("ab\x81\x81")); // lead and trail
  // Bytes are paired from the start: the first two form a character and the third is a lead byte
  // on its own.
  EXPECT_TRUE(EndsInLeadByte("\x81\x81\x81"));
  EXPECT_FALSE(EndsInLeadByte(Str()));
  // Other tests expect the default conversion, and the table is a local of this test, so the hooks
  // must be gone before it ends.
  SetCodePageHooks(nullptr);
  EXPECT_FALSE(EndsInLeadByte("ab\x81"));
  WideZToAnsiStr(u"abc", s);
  EXPECT_EQ(s, "abc");
}

TEST(StrConvert, FixedBuffers) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  StrToFixedBuf("abcdef", buf, 4);
  EXPECT_EQ(std::string_view(buf, 5), "abc\0x"sv);
  std::memset(buf, 'x', sizeof buf);
  StrToFixedBuf("abc", buf, 6);
  EXPECT_EQ(std::string_view(buf, 7), "abc\0\0\0x"sv);
  StrToFixedBuf("abc", buf, 0);
  EXPECT_EQ(buf[0], 'a');
  StrToFixedBuf("abc", nullptr, 5);

  char z[6] = {'a', 0, 'b', 'c', 0, 'd'};
  // Everything after the first zero is cleared, so stale bytes do not survive; without a zero, as
  // in n below, the buffer stays as it was.
  ZeroPadBuf(z, 6);
  EXPECT_EQ(std::string_view(z, 6), "a\0\0\0\0\0"sv);
  char n[3] = {'a', 'b', 'c'};
  ZeroPadBuf(n, 3);
  EXPECT_EQ(std::string_view(n, 3), "abc"sv);
}
