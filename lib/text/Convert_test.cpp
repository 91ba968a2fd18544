/*
 * Checks the path from a value through table lookup and unit scaling to the final text, first with
 * the built-in measures, then with a table made on the spot. The expected texts need
 * FormatDecimalSeparator to be a point.
 */
#include "text/Convert.h"

#include <gtest/gtest.h>

// Values past the last unit stay in it: 5e12 bytes divided three times by 1024 is about 4656.6 Gb,
// which three digits turn into 4.66E3.
TEST(Convert, ValuesInTheUnitThatSuitsThem) {
  struct Case {
    const char* key;
    int32_t digits;
    bool fraction;
    double value;
    const char* text;
  } cases[] = {
      {"b", 3, false, 1536, "1.5 kb"},       {"b", 3, false, 512, "512 bytes"},
      {"b", 3, false, 3221225472.0, "3 Gb"}, {"b", 3, false, 5e12, "4.66E3 Gb"},
      {"m", 3, false, 0.005, "5 mm"},        {"m", 3, false, 2500, "2.5 km"},
      {"m", 3, false, 0.25, "25 cm"},        {"F", 3, false, 0.000001, "1 pF"},
      {"F", 3, false, 1e-12, "1E-6 pF"},     {"g", 2, false, -1500, "-1.5 kg"},
      {"x", 3, false, 1536, "1.54E3"},       {"\\", 3, false, 5, ""},
      {"b", 3, true, 0.25, "1/4 bytes"},     {"K", 4, false, 2400000, "2.4 MHz"},
      {"b", 3, false, 0, "0 bytes"},
  };
  for (const Case& c : cases) {
    Str t;
    FormatWithUnit(Str(c.key), c.digits, c.fraction, t, nullptr, c.value);
    EXPECT_EQ(t, c.text) << c.key << " " << c.value << " -> " << t.c_str();
  }
}

TEST(Convert, MeasuresAndOwnTables) {
  TConvFound f;
  ASSERT_TRUE(FindConvRec(Str("F"), nullptr, f));
  EXPECT_EQ(f.BaseIndex, 2);
  EXPECT_EQ(f.LastIndex, 4);
  EXPECT_FALSE(FindConvRec(Str("f"), nullptr, f)); // keys are case-sensitive
  EXPECT_EQ(f.Rec, nullptr);
  Str name;
  ConvUnitName(Str("bytes,b;kb,k;Mb,M"), 2, name);
  EXPECT_EQ(name, "Mb");
  // Index 5 lies behind the last unit, so the name left by the call before must be emptied.
  ConvUnitName(Str("bytes,b;kb,k"), 5, name);
  EXPECT_TRUE(name.Empty());
  TConvRec own[] = {{Str("t"), {Str("s;min;h"), {1, 60, 60, 0, 0, 0, 0}}}};
  TConvTable table = {1, own};
  Str t;
  // 5400 s divided by 60 is 90 min, and by 60 again 1.5 h.
  FormatWithUnit(Str("t"), 3, false, t, &table, 5400);
  EXPECT_EQ(t, "1.5 h");
  FormatWithUnit(Str("b"), 3, false, t, &table, 5400); // not in this table
  EXPECT_EQ(t, "5.4E3");
}
