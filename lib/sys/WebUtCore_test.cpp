/*
 * Checks the scheme table, the prefixing of addresses and the guess from an address start, with
 * scheme numbers written out so that a changed constant shows up.
 */
#include "sys/WebUtCore.h"

#include <gtest/gtest.h>

TEST(WebSchemes, NamesAndPrefixes) {
  struct Case {
    int32_t Scheme;
    const char* Name;
    const char* Prefix;
  };
  const Case cases[] = {
      {1, "ftp:", "ftp://"},
      {2, "gopher:", "gopher://"},
      {3, "http:", "http://"},
      {5, "file:", "file://"},
      {6, "news:", "news:"},
      {7, "mailto:", "mailto:"},
      {4, "", ""},
      {0, "", ""},
      {-1, "", ""},
  };
  for (const Case& c : cases) {
    // The old text proves that an unknown scheme clears the result rather than leaving it alone.
    Str n("stale"), p("stale");
    SchemeName(c.Scheme, n);
    SchemePrefix(c.Scheme, p);
    EXPECT_EQ(n, c.Name) << c.Scheme;
    EXPECT_EQ(p, c.Prefix) << c.Scheme;
  }
  Str r;
  AddSchemePrefix(3, Str("//www.example.com/a"), r);
  EXPECT_EQ(r, "http://www.example.com/a");
  AddSchemePrefix(7, Str("someone@example.com"), r);
  EXPECT_EQ(r, "mailto:someone@example.com");
  // An address of slashes alone is stripped to nothing, leaving the bare prefix.
  AddSchemePrefix(1, Str("///"), r);
  EXPECT_EQ(r, "ftp://");
}

TEST(WebSchemes, AddressStarts) {
  EXPECT_EQ(SchemeOfAddressStart(Str("ftp.example.com"), 3), 1);
  EXPECT_EQ(SchemeOfAddressStart(Str("FTP.example.com"), 3), 1);
  EXPECT_EQ(SchemeOfAddressStart(Str("Gopher.example.com"), 3), 2);
  EXPECT_EQ(SchemeOfAddressStart(Str("WWW.example.com"), 5), 3);
  EXPECT_EQ(SchemeOfAddressStart(Str("example.com"), 5), 5);
  // Shorter than "www", so the default must come back.
  EXPECT_EQ(SchemeOfAddressStart(Str("ww"), 7), 7);
  EXPECT_EQ(SchemeOfAddressStart(Str(), 3), 3);
}
