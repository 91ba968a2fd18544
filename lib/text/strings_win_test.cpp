/*
 * Compares the string conversions with the real Windows ANSI code page: first the system hooks
 * against a direct API call, then the portable default against the system hooks. The installed
 * hooks outlive a call, so each test holds a guard that puts the default back however the test
 * ends.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/strings.h"

namespace {

std::string SystemAnsi(const std::u16string& w) {
  char buf[256];
  int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWCH>(w.c_str()),
                              static_cast<int>(w.size()), buf, sizeof buf, nullptr, nullptr);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

struct RestoreHooks {
  ~RestoreHooks() { SetCodePageHooks(nullptr); }
};

} // namespace

TEST(StrWin, SystemCodePageBehindTheConversions) {
  RestoreHooks restore;
  UseSystemCodePage();
  const std::u16string w = u"Abc \u00e9\u00fc\u20ac\u2122 \u4e2d";
  Str s;
  WideZToAnsiStr(w.c_str(), s);
  EXPECT_EQ(s.View(), SystemAnsi(w));
  EXPECT_FALSE(EndsInLeadByte("abc"));
}

TEST(StrWin, PortableDefaultAgreesWithWindows1252) {
  if (GetACP() != 1252) GTEST_SKIP() << "ANSI code page is " << GetACP();
  RestoreHooks restore;
  std::u16string all;
  for (char16_t u = 1; u < 0x80; ++u) all += u;
  // 0x80 to 0x9F are left out. The last two characters of the list below have no place in 1252, so
  // both paths must also agree on the substitute.
  for (char16_t u = 0xA0; u <= 0xFF; ++u) all += u;
  all += u"\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d"
         u"\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u017e"
         u"\u0178\u4e2d\u3042";
  Str portable, system;
  SetCodePageHooks(nullptr);
  WideZToAnsiStr(all.c_str(), portable);
  UseSystemCodePage();
  WideZToAnsiStr(all.c_str(), system);
  EXPECT_EQ(portable.View(), system.View());
}
