#include "ui/controls/UZUD_181_RtfScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using R = TRtfScanResult;

TRtfScanResult Scan(const std::string& S, const TRtfScanLimits& L = {}) {
  return RtfPreScan(S.data(), S.size(), L);
}

std::string Nested(int Depth) {
  return "{\\rtf1" + std::string(size_t(Depth), '{') + "x" + std::string(size_t(Depth), '}') + "}";
}

TEST(RtfPreScan, SortsTextsByWhatTheyHold) {
  const std::string Bin5 =
      std::string("{\\rtf1{\\pict\\bin5 ") + std::string("\0}{\\\x01", 5) + "}}";
  const struct {
    const char* Name;
    std::string Text;
    R Expected;
  } Cases[] = {
      {"plain", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par}", R::Ok},
      {"ends with a break and a NUL", std::string("{\\rtf1 x}\r\n\0", 13), R::Ok},
      {"escapes and hex", "{\\rtf1 a\\{b\\}c\\\\d\\'e9\\~\\-}", R::Ok},
      {"negative parameter", "{\\rtf1\\fi-360\\li720 x}", R::Ok},
      {"bin run holds braces and control bytes", Bin5, R::Ok},
      {"not rtf", "Hello {\\rtf1}", R::NotRtf},
      {"empty", "", R::NotRtf},
      {"cut inside a group", "{\\rtf1{\\b bold", R::Truncated},
      {"cut after a backslash", "{\\rtf1 x\\", R::Truncated},
      {"cut inside a control word", "{\\rtf1 x\\par", R::Truncated},
      {"cut inside a hex escape", "{\\rtf1 \\'e", R::Truncated},
      {"bad hex escape", "{\\rtf1 \\'zz}", R::BinaryBytes},
      {"one brace too many", "{\\rtf1 x}}", R::Unbalanced},
      {"a second document", "{\\rtf1 x}{\\rtf1 y}", R::Unbalanced},
      {"NUL inside", std::string("{\\rtf1 a\0b}", 11), R::BinaryBytes},
      {"object", "{\\rtf1{\\object\\objemb{\\*\\objdata 0102}}}", R::Object},
      {"objdata alone", "{\\rtf1{\\*\\objdata 0102}}", R::Object},
      {"bin past the end", "{\\rtf1{\\bin99999 ab}}", R::BinTooLarge},
      {"negative bin", "{\\rtf1{\\bin-5 ab}}", R::BinTooLarge},
      {"huge bin digits", "{\\rtf1{\\bin99999999999999999999999999 ab}}", R::BinTooLarge},
      {"deep within the limit", Nested(120), R::Ok},
      {"100000 deep", Nested(100000), R::TooDeep},
      {"100000 open, never closed", "{\\rtf1" + std::string(100000, '{'), R::TooDeep},
  };
  for (const auto& C : Cases) EXPECT_EQ(Scan(C.Text), C.Expected) << C.Name;
}

TEST(RtfPreScan, LimitsComeFromTheCaller) {
  TRtfScanLimits L;
  L.MaxBin = 4;
  EXPECT_EQ(Scan("{\\rtf1{\\bin4 abcd}}", L), R::Ok);
  EXPECT_EQ(Scan("{\\rtf1{\\bin5 abcde}}", L), R::BinTooLarge);
  L.MaxSize = 10;
  EXPECT_EQ(Scan("{\\rtf1 0123456789}", L), R::TooLarge);
  L = {};
  L.MaxDepth = 3;
  EXPECT_EQ(Scan("{\\rtf1{{x}}}", L), R::Ok);
  EXPECT_EQ(Scan("{\\rtf1{{{x}}}}", L), R::TooDeep);
  EXPECT_STRNE(RtfScanMessage(R::Object), "");
}

TEST(RefusedRtfToPlainText, KeepsTheWordsWithoutObjectsOrControlBytes) {
  const struct {
    const char* Name;
    std::string Rtf, Plain;
  } Cases[] = {
      {"deep groups", Nested(1000), "x"},
      {"object left out", "{\\rtf1 a {\\object\\objemb{\\*\\objdata 0102}}b}", "a b"},
      {"cut inside a control word", "{\\rtf1 one\\par two\\pa", "one\r\ntwo"},
      {"control bytes", std::string("{\\rtf1 a\0b\x01\\'07c\td}", 19), "a?b??c\td"},
      {"unbalanced", "{\\rtf1 a}}} b", "a b"},
  };
  for (const auto& C : Cases) {
    Str Text;
    RefusedRtfToPlainText(Str(std::string_view(C.Rtf)), Text);
    EXPECT_EQ(std::string(Text.View()), C.Plain) << C.Name;
  }
}

TEST(RtfEscapeText, NamesCannotOpenGroupsOrControlWords) {
  EXPECT_STREQ(RtfEscapeText("a{b}c\\d").c_str(), "a\\{b\\}c\\\\d");
  EXPECT_STREQ(RtfEscapeText("\xe9t\xc3").c_str(), "\\'e9t\\'c3");
  EXPECT_STREQ(RtfEscapeText(std::string_view("a\0\r\nb", 5)).c_str(), "a\\'00\\'0d\\'0ab");
  EXPECT_STREQ(RtfEscapeText("").c_str(), "");
}

TEST(RtfFixSwappedIndents, MovesOffsetAndStartToWhereReadersLook) {
  const struct {
    const char* In;
    const char* Out;
  } Cases[] = {
      {"{\\rtf1\\pard\\fi450 x\\par}", "{\\rtf1\\pard\\li450 x\\par}"},
      {"{\\rtf1\\pard\\sl-240\\li150\\fi300\\tx20 x}",
       "{\\rtf1\\pard\\sl-240\\tx20\\li450\\fi-150 x}"},
      {"{\\rtf1\\pard\\li-300 x}", "{\\rtf1\\pard\\li-300\\fi300 x}"},
      {"{\\rtf1\\pard\\li150\\fi-150 a\\par\\pard b}", "{\\rtf1\\pard\\fi-150 a\\par\\pard b}"},
      {"{\\rtf1\\pardirnatural\\li5 x}", "{\\rtf1\\pardirnatural\\li5 x}"},
      {"{\\rtf1 no paragraphs}", "{\\rtf1 no paragraphs}"},
      {"{\\rtf1\\pard", "{\\rtf1\\pard"},
  };
  for (const auto& C : Cases) EXPECT_STREQ(RtfFixSwappedIndents(Str(C.In)).c_str(), C.Out) << C.In;
}

TEST(BuildLanguageListRtf, EscapedNamesKeepThePageWellFormed) {
  EXPECT_TRUE(BuildLanguageListRtf({}).Empty());
  const Str Page = BuildLanguageListRtf(
      {{Str("Eng{lish}"), Str("en")}, {Str("Back\\slash"), Str()}, {Str("}{\\par"), Str("x}")}});
  EXPECT_EQ(RtfPreScan(Page), R::Ok);
  const std::string P(Page.View());
  EXPECT_NE(P.find("Eng\\{lish\\} (en)\\par\r\n"), std::string::npos);
  EXPECT_NE(P.find("Back\\\\slash\\par"), std::string::npos);
  EXPECT_NE(P.find("\\}\\{\\\\par (x\\})"), std::string::npos);
  EXPECT_EQ(P.rfind("}"), P.size() - 1);
}

} // namespace
