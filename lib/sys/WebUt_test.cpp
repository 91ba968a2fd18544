/*
 * Splits real addresses through the Windows Internet library, and checks what happens while the
 * unit is stopped and when the library gets loaded. The fixture starts and stops the unit around
 * each of its tests; the load test does so itself, because it must look at the process before the
 * first use.
 */
#include "sys/WebUt.h"

#include <gtest/gtest.h>

namespace {
class WebUtTest : public testing::Test {
protected:
  void SetUp() override { InitWebUt(); }
  void TearDown() override { DoneWebUt(); }
};
} // namespace

TEST_F(WebUtTest, CracksAddresses) {
  ASSERT_TRUE(WebFunctionsAvailable());
  TURLComponents url{};
  CrackUrl(Str("http://user:pw@www.example.com:8080/dir/page.htm?q=1"), 0, url);
  EXPECT_EQ(url.ErrorCode, 0u);
  EXPECT_EQ(url.Scheme, "http");
  EXPECT_EQ(url.HostName, "www.example.com");
  EXPECT_EQ(url.UserName, "user");
  EXPECT_EQ(url.Password, "pw");
  EXPECT_EQ(url.UrlPath, "/dir/page.htm");
  EXPECT_EQ(url.ExtraInfo, "?q=1");
  EXPECT_EQ(url.Parts.nPort, 8080);
  EXPECT_EQ(url.Parts.nScheme, INTERNET_SCHEME_HTTP);
  EXPECT_EQ(url.Parts.dwHostNameLength, 15u);
  // The record must point at the text held in url, not at a separate copy.
  EXPECT_EQ(url.Parts.lpszHostName, url.HostName.Ptr());
}

TEST_F(WebUtTest, AddsAMissingScheme) {
  struct Case {
    const char* In;
    bool Valid;
    const char* Out; // the address after CrackUrlWithDefaultScheme
    const char* Scheme;
  };
  const Case cases[] = {
      {"www.example.com/setup/ext.bin", true, "http://www.example.com/setup/ext.bin", "http"},
      {"ftp.example.com/pub/file.zip", true, "ftp://ftp.example.com/pub/file.zip", "ftp"},
      {"http://www.example.com/a", true, "http://www.example.com/a", "http"},
      {"example.com/a", true, "http://example.com/a", "http"},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUrl(Str(c.In)), c.Valid) << c.In;
    Str a(c.In);
    TURLComponents url{};
    CrackUrlWithDefaultScheme(a, 0, SchemeHttp, url);
    // For a refused address there is no rewritten text or scheme to compare.
    if (!c.Valid) continue;
    EXPECT_EQ(a, c.Out) << c.In;
    EXPECT_EQ(url.Scheme, c.Scheme) << c.In;
  }
}

TEST_F(WebUtTest, WithoutTheLibraryEveryAddressIsValid) {
  // Takes the fixture's count to 0, so the library counts as missing from here on.
  DoneWebUt();
  EXPECT_FALSE(WebFunctionsAvailable());
  EXPECT_TRUE(IsValidUrl(Str("")));
  TURLComponents url{};
  CrackUrl(Str("http://www.example.com/"), 0, url);
  EXPECT_EQ(url.ErrorCode, 0u);
  EXPECT_TRUE(url.HostName.Empty());
  // Balances the DoneWebUt that TearDown will call.
  InitWebUt();
}

// Starting the unit loads nothing; the first need loads the library.
TEST(WebUtLoad, TheLibraryComesWithItsFirstUse) {
  // If the library is already in the process, the test cannot tell who loaded it.
  if (GetModuleHandleA("WININET.DLL")) GTEST_SKIP() << "loaded by the test program itself";
  InitWebUt();
  EXPECT_EQ(GetModuleHandleA("WININET.DLL"), nullptr);
  // IsValidUrl is the first need here, and it triggers the load through CrackUrl.
  EXPECT_TRUE(IsValidUrl(Str("http://www.example.com/")));
  EXPECT_NE(GetModuleHandleA("WININET.DLL"), nullptr);
  EXPECT_TRUE(WebFunctionsAvailable());
  DoneWebUt();
  EXPECT_FALSE(WebFunctionsAvailable());
}
