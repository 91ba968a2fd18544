/*
 * Checks the reference-counted string and its helpers through what a caller can observe: content,
 * length, block address and reference count. Addresses and counts tell a shared block from a
 * copied one, which equal content alone would hide. Texts with zero bytes inside are compared as
 * views that carry their length, because reading them as C strings would stop at the first zero.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

using namespace std::literals;

// Readable failure messages.
static void PrintTo(const Str& s, std::ostream* os) {
  *os << '"' << s.View() << '"';
}

ZSTR_CONST(HelloConst, "hello")
ZSTR_CONST(EmptyConst, "")

TEST(StrCore, SetStrLengthOfConstantCopies) {
  Str c = HelloConst();
  EXPECT_TRUE(c.IsConst());
  // A constant reports the count -1 and is not changed in place: c moves to a block of its own
  // with count 1, and the constant still reads "hello".
  SetStrLength(c, 2);
  EXPECT_EQ(c, "he");
  EXPECT_EQ(c.RefCount(), 1);
  EXPECT_EQ(HelloConst(), "hello");
  Str d = HelloConst();
  SetStrLength(d, 0);
  EXPECT_TRUE(d.Empty());
  EXPECT_EQ(HelloConst().RefCount(), -1);
  // A constant of no characters is the empty string, not a block.
  EXPECT_TRUE(EmptyConst().Empty());
}

TEST(StrCore, SharedTextKeepsItsValueWhenTheOtherHolderChanges) {
  Str a = "hello world";
  Str b = a;
  EXPECT_EQ(a.RefCount(), 2);
  // Shortening b takes it out of the shared block, so the count seen by a falls from 2 to 1.
  SetStrLength(b, 5);
  EXPECT_EQ(a.View(), "hello world"sv);
  EXPECT_EQ(a.RefCount(), 1);
  EXPECT_EQ(b.View(), "hello"sv);

  Str c = a;
  UniqueStr(c);
  EXPECT_NE(c.Ptr(), a.Ptr());
  EXPECT_EQ(a.RefCount(), 1);
  const char* before = c.Ptr();
  UniqueStr(c); // already unique: no copy
  EXPECT_EQ(c.Ptr(), before);
}

TEST(StrCore, GrowingZeroesTheNewBytesAndKeepsTheOld) {
  Str s = "ab";
  SetStrLength(s, 5000); // crosses several block classes
  ASSERT_EQ(StrLength(s), 5000);
  EXPECT_EQ(s.View().substr(0, 2), "ab"sv);
  // ASSERT ends the test at the first bad byte instead of reporting up to 4998 of them.
  for (int32_t i = 2; i < 5000; ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_EQ(s.Ptr()[5000], 0); // terminator
  // The third byte kept is one that the growth zeroed, so the result is "ab" and a zero.
  SetStrLength(s, 3);
  EXPECT_EQ(s.View(), "ab\0"sv);
  EXPECT_EQ(s.Ptr()[3], 0);
}

TEST(StrCore, GrowStrAndNegativeLengths) {
  Str s = "hello";
  GrowStr(s, 2);
  EXPECT_EQ(s.View(), "hello\0\0"sv);
  GrowStr(s, -7);
  EXPECT_TRUE(s.Empty());
  s = "abc";
  GrowStr(s, -100);
  EXPECT_TRUE(s.Empty());
  s = "abc";
  SetStrFilled(-4, 'x', s);
  EXPECT_TRUE(s.Empty());
  SetStrFilled(3, 'x', s);
  EXPECT_EQ(s, "xxx");
  SetStrZeroed(2, s);
  EXPECT_EQ(s.View(), "\0\0"sv);
}

TEST(StrCore, FixStrLength) {
  Str s("ab\0cd"sv);
  FixStrLength(s);
  EXPECT_EQ(s, "ab");
  Str z("\0ab"sv);
  FixStrLength(z);
  EXPECT_TRUE(z.Empty());
  Str n = "plain";
  // Without a zero inside there is nothing to cut, and the text must keep its block.
  const char* p = n.Ptr();
  FixStrLength(n);
  EXPECT_EQ(n, "plain");
  EXPECT_EQ(n.Ptr(), p);
}

TEST(StrCore, SetStrFromBufWalksABuffer) {
  const char buf[] = "abcdef";
  Str a, b;
  // The result points just past the bytes taken and can feed the next call. A count of 0 or a null
  // buffer returns null instead.
  const void* next = SetStrFromBuf(buf, 2, a);
  EXPECT_EQ(next, buf + 2);
  next = SetStrFromBuf(next, 3, b);
  EXPECT_EQ(next, buf + 5);
  EXPECT_EQ(a, "ab");
  EXPECT_EQ(b, "cde");
  EXPECT_EQ(SetStrFromBuf(buf, 0, a), nullptr);
  EXPECT_TRUE(a.Empty());
  // A null buffer gives the length with defined (zero) content.
  EXPECT_EQ(SetStrFromBuf(nullptr, 3, a), nullptr);
  EXPECT_EQ(a.View(), "\0\0\0"sv);
  // The buffer may be the string's own text.
  Str s = "hello";
  SetStrFromBuf(s.Ptr() + 1, 3, s);
  EXPECT_EQ(s, "ell");
}

TEST(StrCore, LengthsOfRawTexts) {
  EXPECT_EQ(PCharLength(nullptr), 0);
  EXPECT_EQ(StrLength(Str()), 0);
  EXPECT_EQ(PCharLength("abc"), 3);
  EXPECT_EQ(BufTextLength("ab\0cd", 5), 2);
  EXPECT_EQ(BufTextLength("abcd", 3), 3);
  EXPECT_EQ(BufTextLength("abcd", 0), 0);
  EXPECT_EQ(BufTextLength(nullptr, 4), 0);
  EXPECT_STREQ(PCharOrEmpty(nullptr), "");
  Str s;
  SetStrFromBufZ("abc\0def", 7, s);
  EXPECT_EQ(s, "abc");
  SetStrFromBufZ("abcdef", 4, s);
  EXPECT_EQ(s, "abcd");
  SetStrFromPChar(nullptr, s);
  EXPECT_TRUE(s.Empty());
  SetStrChar('q', s);
  EXPECT_EQ(s, "q");
}

TEST(StrCore, AssignmentAndSharing) {
  Str a = "text";
  AssignStrRef(a, a); // to itself: nothing freed
  EXPECT_EQ(a, "text");
  EXPECT_EQ(a.RefCount(), 1);
  Str b;
  AssignStr(a, b);
  EXPECT_EQ(b.Ptr(), a.Ptr());
  EXPECT_EQ(a.RefCount(), 2);
  Str d;
  DuplicateStr(a, d);
  EXPECT_NE(d.Ptr(), a.Ptr());
  EXPECT_EQ(d.RefCount(), 1);
  EXPECT_EQ(d, "text");
  DuplicateStr(Str(), d);
  EXPECT_TRUE(d.Empty());
  Str c = HelloConst();
  DuplicateStr(c, d);
  EXPECT_EQ(d.RefCount(), 1);

  // Raw reference handling as used across Detach/Attach.
  char* raw = a.Detach();
  AddStrRef(raw);
  EXPECT_EQ(Str::Hdr(raw)->RefCount, 3); // b, and two raw references
  ReleaseStr(raw);
  a.Attach(raw);
  EXPECT_EQ(a.RefCount(), 2);
  AddStrRef(nullptr);
  ReleaseStr(nullptr);
  AddStrRef(c.Ptr());
  ReleaseStr(c.Ptr());
  EXPECT_EQ(c.RefCount(), -1);
}

TEST(StrCore, MultiSzItems) {
  // The literal's own terminator follows the last written zero, so there are three items, and
  // index 3 meets the empty one that ends the list.
  const char list[] = "ab\0cde\0f\0";
  TMultiSzItem it;
  EXPECT_EQ(GetMultiSzItem(list, 1, it), list);
  EXPECT_EQ(it.Address, list + 3);
  EXPECT_EQ(it.Length, 3);
  GetMultiSzItem(list, 3, it);
  EXPECT_EQ(it.Address, nullptr);
  EXPECT_EQ(it.Length, 0);
  GetMultiSzItem(list, -1, it);
  EXPECT_EQ(it.Address, nullptr);
  GetMultiSzItem(nullptr, 0, it);
  EXPECT_EQ(it.Address, nullptr);

  // An empty first item still has an address, unlike a missing one, and the item after it can be
  // reached.
  const char firstEmpty[] = "\0xy\0";
  GetMultiSzItem(firstEmpty, 0, it);
  EXPECT_EQ(it.Address, firstEmpty);
  EXPECT_EQ(it.Length, 0);
  GetMultiSzItem(firstEmpty, 1, it);
  EXPECT_EQ(it.Address, firstEmpty + 1);
  EXPECT_EQ(it.Length, 2);

  Str s = "old";
  MultiSzItemStr(list, 2, s);
  EXPECT_EQ(s, "f");
  MultiSzItemStr(list, 5, s);
  EXPECT_TRUE(s.Empty());
}

TEST(StrCore, ShortStringLengthByte) {
  ShortStr s;
  SetShortStr(s, "hello");
  EXPECT_EQ(s.View(), "hello"sv);
  SetShortStrLen(s, 2);
  EXPECT_EQ(s.View(), "he"sv);
  SetShortStrLen(s.Text, 4); // through the address of the first character
  EXPECT_EQ(s.Len, 4);
  // The length byte holds at most 255, so 300 characters are cut.
  SetShortStr(s, std::string(300, 'x'));
  EXPECT_EQ(s.Len, 255);
}
