#include "project/utils/UZUD_181_Utils_langscan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "text/TextTestUtil.h"

namespace {

// One operation both ways: the document walk (the reference) and the line
// scan. The scan must give the reference's text byte for byte, or decline.
struct TOutcome {
  bool Handled;
  std::string Reference, Scan;
};

TOutcome Remove(const std::string& Text, const char* Code) {
  Str ref(Text), row(Text);
  RemoveLanguageTexts(ref, Code);
  // The row's own walk (the scan's stand-in) gives the same text.
  RemoveLanguageTextsInRow(row, Code);
  EXPECT_EQ(row, ref);
  std::string out = "untouched";
  TLangScanResult r = ScanRemoveLanguage(Text, Str(Code), out);
  if (r == lsUnchanged) out = Text;
  return {r != lsNotHandled, std::string(ref.View()),
          r == lsNotHandled ? std::string(ref.View()) : out};
}

TOutcome Swap(const std::string& Text, const char* Old, const char* New) {
  Str ref(Text), row(Text);
  SwapMainLanguage(ref, Old, New);
  SwapMainLanguageInRow(row, Old, New);
  EXPECT_EQ(row, ref);
  std::string out = "untouched";
  TLangScanResult r = ScanSwapMainLanguage(Text, Str(Old), Str(New), out);
  if (r == lsUnchanged) out = Text;
  return {r != lsNotHandled, std::string(ref.View()),
          r == lsNotHandled ? std::string(ref.View()) : out};
}

std::string Printable(const std::string& S) {
  std::string o;
  for (unsigned char c : S) {
    if (c == '\r')
      o += "\\r";
    else if (c == '\n')
      o += "\\n\n";
    else if (c < 0x20 || c >= 0x7F)
      o += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
    else
      o += static_cast<char>(c);
  }
  return o;
}

// Every operation the builder runs on a row's strings, with the default
// language L00: removing another language (in either letter case), removing
// the default's own code, making L01 the default and back.
int32_t CheckAll(const std::string& Text, const char* What) {
  int32_t handled = 0;
  const TOutcome outcomes[] = {Remove(Text, "L01"),      Remove(Text, "l02"),
                               Remove(Text, "L00"),      Swap(Text, "L00", "L01"),
                               Swap(Text, "L01", "L00"), Swap(Text, "L00", "l03")};
  for (const TOutcome& o : outcomes) {
    EXPECT_EQ(Printable(o.Scan), Printable(o.Reference))
        << What << " (op " << (&o - outcomes) << ") on\n"
        << Printable(Text);
    handled += o.Handled;
  }
  return handled;
}

// Pieces of rows' strings: the sections the walks visit (pages, the
// progress page whose keys are visited twice, dialogs, DEFAULT and GLOBAL
// with their font looks), keys in each language form and letter case,
// continuation lines in every layout the reader takes, blank lines.
const char* const kSections[] = {"DEFAULT",   "PAGE_PRGR",    "DLG_URLERROR", "DIALOGS",
                                 "GLOBAL",    "UNINSTALLCMD", "PAGE_LNKO",    "default",
                                 "BACKCLOTH", "PAGE_SEL1",    "OTHER",        "DLG_DOWNLOAD"};
const char* const kKeys[] = {"Title",      "Text",      "Bar",      "TextLink",          "TextFile",
                             "title",      "FormTitle", "DlgBtnNo", "CPTN\x14\xA7LINKS", "Unknown",
                             "TextReg",    "Title2",    "Text ",    "VPS_Text",          "UNBTNOK",
                             "TextConnect"};
const char* const kForms[] = {"",     "",     "^L00", "^L01",   "^L02",
                              "^l01", "^L03", "^",    "^L01^x", "^l02"};
const char* const kValues[] = {"Component", "",         "a\r\n\"b",        "a\r\n  \"b",
                               "a\r\n\"",   "x=y",      "a\r\n\"b\r\n\"c", "lone\rcr",
                               "lone\nlf",  " spaced ", "\"quoted",        "{\\rtf1 x}"};

std::string RandomText(std::mt19937& Rng) {
  auto pick = [&](auto& Table) { return Table[Rng() % (sizeof Table / sizeof Table[0])]; };
  std::string t;
  if (Rng() % 8 == 0) t += "Loose=1\r\n";
  const int sections = 1 + static_cast<int>(Rng() % 3);
  for (int s = 0; s < sections; ++s) {
    if (!t.empty() && Rng() % 3 == 0) t += "\r\n";
    t += "[";
    t += pick(kSections);
    t += "]\r\n";
    const int keys = static_cast<int>(Rng() % 6);
    for (int k = 0; k < keys; ++k) {
      const unsigned odd = Rng() % 40;
      if (odd == 0) t += "  \r\n";
      if (odd == 1) t += "\"stray\r\n";
      if (odd == 2) t += "  Indented=1\r\n";
      t += pick(kKeys);
      t += pick(kForms);
      t += "=";
      t += pick(kValues);
      t += "\r\n";
    }
  }
  // Texts end with or without their last line break, or with blank lines.
  switch (Rng() % 4) {
  case 0:
    if (t.size() >= 2) t.resize(t.size() - 2);
    break;
  case 1: t += "\r\n"; break;
  default: break;
  }
  return t;
}

} // namespace

// The layouts the scan must take and give as the walk does.
TEST(LanguageScan, TrickyTextsGiveTheReferenceBytes) {
  struct Case {
    const char* What;
    const char* Text;
    int32_t Handled; // of the six operations, by the scan
  } cases[] = {
      {"a row as the timings make it",
       "[DEFAULT]\r\nTitle=Component\r\nTitle^L01=Komponente\r\nTitle^L02=Composant\r\n", 6},
      {"continuation lines, quoted and indented",
       "[DLG_URLERROR]\r\nText=one\r\n\"two\r\n   \"three\r\nText^L01=uno\r\n\"due\r\nTitle=T", 6},
      {"an empty continuation line", "[DLG_URLERROR]\r\nText=one\r\n\"\r\nText^L01=x", 6},
      {"keys in other letter cases", "[default]\r\ntitle=a\r\nTITLE^l01=b\r\ntitle^L00=c", 6},
      {"no text of the languages", "[DEFAULT]\r\nTitle^L05=x\r\nOther=y\r\n", 6},
      {"the default language's own code", "[DEFAULT]\r\nTitle^L00=old\r\nTitle=new\r\n", 6},
      {"empty sections", "[DEFAULT]\r\n\r\n[DLG_EXIT]\r\nTitle^L01=x\r\n[PAGE_INTR]", 6},
      {"the last line is removed", "[DLG_EXIT]\r\nTitle=x\r\nTitle^L01=y", 6},
      {"blank lines behind a section",
       "[DLG_EXIT]\r\nTitle^L01=y\r\n\r\n  \r\n[DIALOGS]\r\nDlgBtnNo=n", 6},
      {"keys visited twice (progress page)",
       "[PAGE_PRGR]\r\nTitle=P\r\nTitle^L01=Q\r\nTextLink=L\r\nBar=B\r\nBar^L00=C", 6},
      {"an empty value", "[DEFAULT]\r\nTitle=\r\nTitle^L01=\r\nText^L00=", 6},
      {"lone CR and LF in values", "[DEFAULT]\r\nTitle=a\rb\r\nTitle^L01=c\nd\r\n", 6},
      {"keys before any section", "Title=x\r\nTitle^L01=y\r\n[DEFAULT]\r\nTitle=z", 6},
      {"only a section", "[DEFAULT]", 6},
      {"font looks",
       "[DEFAULT]\r\nTitle=x\r\nVPS_Title=FNT=Arial\x04"
       "FNTSZ=9",
       0},
      {"a repeated section", "[DEFAULT]\r\nTitle=x\r\n[default]\r\nTitle^L01=y", 0},
      // The removals do not touch the neutral key: only the swaps decline.
      {"a repeated key", "[DEFAULT]\r\nTitle=x\r\ntitle=y\r\nTitle^L01=z", 3},
      {"a stray continuation line", "[DEFAULT]\r\n\"x\r\nTitle=y", 0},
      {"an item table's section", "[PAGE_SEL1]\r\nTitle=x\r\nTitle^L01=y", 0},
  };
  for (const Case& c : cases) {
    const int32_t handled = CheckAll(c.Text, c.What);
    EXPECT_EQ(handled, c.Handled) << c.What;
  }
}

TEST(LanguageScan, SeededRandomTextsGiveTheReferenceBytes) {
  std::mt19937 rng(20261216);
  int32_t handled = 0, total = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string t = RandomText(rng);
    handled += CheckAll(t, "random");
    total += 6;
    if (::testing::Test::HasFailure()) break;
  }
  // Most texts must take the scan, or the comparison proves little.
  EXPECT_GT(handled, total / 3);
}
