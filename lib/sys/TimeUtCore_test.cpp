/*
 * Checks the portable time code against fixed values, the C library's gmtime and tables of inputs
 * with their expected outcomes. Text turns results into sortable strings, so a mismatch shows
 * readable dates; the weekday and milliseconds, which it leaves out, are compared on their own.
 * Zone tests copy shared rule constants into a TZoneConv before converting, because the conversion
 * can change the biases in it.
 */
#include "sys/TimeUtCore.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <string>

#include "sys/TimeUt_testutil.h"

using namespace timetest;

namespace {

// Needs no valid time: the fields are printed as plain numbers, so refused inputs can appear in
// failure messages too.
std::string Text(const TSysTime& t) {
  Str s;
  SysTimeToSortText(t, s);
  return std::string(s.View());
}

// A zone without daylight saving.
const TZoneRules Tokyo{-540, TSysTime{}, 0, TSysTime{}, 0};

} // namespace

TEST(TimeCore, TicksAgreeWithTheCLibrary) {
  // Starts at 1, so the expected 0 can only come from the call.
  uint64_t ticks = 1;
  ASSERT_TRUE(SysTimeToTicks(SysTime(1601, 1, 1), ticks));
  EXPECT_EQ(ticks, 0u);
  ASSERT_TRUE(SysTimeToTicks(SysTime(1970, 1, 1), ticks));
  // The 134774 days from 1601 to 1970, times 864000000000 ticks a day.
  EXPECT_EQ(ticks, 116444736000000000ull);
  // Random instants from 1970 to 2100, checked against gmtime.
  std::mt19937_64 rng(42);
  for (int i = 0; i < 2000; ++i) {
    const int64_t secs = static_cast<int64_t>(rng() % 4102444800ull);
    const uint64_t ms = rng() % 1000;
    // Built from whole milliseconds, the finest unit TSysTime holds, so the way back at the end of
    // the loop must give exactly the same count.
    const uint64_t tk =
        116444736000000000ull + static_cast<uint64_t>(secs) * 10000000ull + ms * 10000;
    TSysTime st;
    ASSERT_TRUE(TicksToSysTime(tk, st));
    const time_t tt = static_cast<time_t>(secs);
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &tt);
#else
    gmtime_r(&tt, &tm);
#endif
    // The C library counts years from 1900 and months from 0.
    ASSERT_EQ(st.Year, tm.tm_year + 1900);
    ASSERT_EQ(st.Month, tm.tm_mon + 1);
    ASSERT_EQ(st.Day, tm.tm_mday);
    ASSERT_EQ(st.DayOfWeek, tm.tm_wday);
    ASSERT_EQ(st.Hour, tm.tm_hour);
    ASSERT_EQ(st.Minute, tm.tm_min);
    ASSERT_EQ(st.Second, tm.tm_sec);
    ASSERT_EQ(st.Milliseconds, ms);
    uint64_t back;
    ASSERT_TRUE(SysTimeToTicks(st, back));
    ASSERT_EQ(back, tk);
  }
}

TEST(TimeCore, InvalidTimesAreRefused) {
  uint64_t t;
  // Each entry breaks one field. 2100 is divisible by 100 but not by 400 and so has no 29
  // February, while 2000, tried below, has one.
  const TSysTime bad[] = {SysTime(2023, 2, 29),          SysTime(2100, 2, 29),
                          SysTime(1600, 12, 31),         SysTime(30828, 1, 1),
                          SysTime(2024, 0, 1),           SysTime(2024, 13, 1),
                          SysTime(2024, 4, 31),          SysTime(2024, 1, 0),
                          SysTime(2024, 1, 1, 24),       SysTime(2024, 1, 1, 0, 60),
                          SysTime(2024, 1, 1, 0, 0, 60), SysTime(2024, 1, 1, 0, 0, 0, 1000)};
  for (const TSysTime& b : bad) EXPECT_FALSE(SysTimeToTicks(b, t)) << Text(b);
  EXPECT_TRUE(SysTimeToTicks(SysTime(2024, 2, 29), t));
  EXPECT_TRUE(SysTimeToTicks(SysTime(2000, 2, 29), t));
  EXPECT_TRUE(SysTimeToTicks(SysTime(30827, 12, 31, 23, 59, 59, 999), t));
  TSysTime st;
  EXPECT_FALSE(TicksToSysTime(0x8000000000000000ull, st));
}

TEST(TimeCore, CompareClearAndShift) {
  TSysTime a = SysTime(2024, 5, 6, 7, 8, 9, 10), b = a;
  b.DayOfWeek = 3;
  EXPECT_EQ(CompareSysTime(a, b), 0); // the day of the week is not compared
  b.Milliseconds = 11;
  EXPECT_EQ(CompareSysTime(a, b), -1);
  EXPECT_EQ(CompareSysTime(b, a), 1);
  b = a;
  b.Year = 0x8000; // compared as signed 16-bit values
  EXPECT_EQ(CompareSysTime(b, a), -1);

  EXPECT_FALSE(IsSysTimeEmpty(a));
  ClearSysTime(a);
  EXPECT_TRUE(IsSysTimeEmpty(a));
  TSysTime w{};
  // A weekday alone makes a time non-empty, although CompareSysTime would ignore it.
  w.DayOfWeek = 1;
  EXPECT_FALSE(IsSysTimeEmpty(w));

  struct Case {
    TSysTime From;
    int32_t Minutes;
    std::string Want;
  };
  // The first two cross a year end and a leap day. 366 days take 2024, a leap year, exactly to the
  // next 1 January. The last goes back some 4083 years, so the count wraps and is refused.
  const Case cases[] = {
      {SysTime(2023, 12, 31, 23, 30), 45, "2024/01/01 00:15:00"},
      {SysTime(2024, 3, 1, 0, 10), -20, "2024/02/29 23:50:00"},
      {SysTime(2024, 1, 1), 60 * 24 * 366, "2025/01/01 00:00:00"},
      {SysTime(2024, 1, 1), -2147483647 - 1, "-"}, // before 1601: refused, unchanged
  };
  for (const Case& c : cases) {
    TSysTime t = c.From;
    const bool ok = AddMinutesToSysTime(t, c.Minutes);
    EXPECT_EQ(ok ? Text(t) : "-", c.Want);
    if (!ok) {
      EXPECT_EQ(CompareSysTime(t, c.From), 0);
    }
  }
  // The shift works on bare counts: one minute taken from one minute gives exactly 0, and going
  // below that wraps instead of stopping.
  EXPECT_EQ(AddMinutesToTicks(600000000, -1), 0u);
  EXPECT_EQ(AddMinutesToTicks(0, -1), static_cast<uint64_t>(-600000000ll));
}

TEST(TimeCore, TextForms) {
  EXPECT_EQ(Text(SysTime(2009, 3, 5, 7, 8, 9)), "2009/03/05 07:08:09");
  Str s;
  FormatSysTime("%d-%d-%d %d.%d.%d", SysTime(2024, 1, 2, 3, 4, 5), s);
  EXPECT_EQ(s, "2024-1-2 3.4.5");

  struct Case {
    const char* In;
    TSysTime Want;
  };
  // "x2024y 7" skips the x, reads 2024, skips the y and reads 7 after the blank, leaving the day
  // 0. The lone minus in "date: -" has no digit after it, so nothing is read.
  const Case cases[] = {
      {"2024/01/02 10:20:30", SysTime(2024, 1, 2, 10, 20, 30)},
      {"2024-01-02T10:20:30.250", SysTime(2024, 1, 2, 10, 20, 30, 250)},
      {"x2024y 7", SysTime(2024, 7, 0)},
      {"1 2 3 4 5 6 7 8 9", SysTime(1, 2, 3, 4, 5, 6, 7)}, // further numbers are ignored
      {"", SysTime(0, 0, 0)},
      {"date: -", SysTime(0, 0, 0)},
      {"  +5/ 6", SysTime(5, 6, 0)},
  };
  for (const Case& c : cases) {
    // All fields start non-zero, so those the text does not reach show that they were cleared.
    // DayOfWeek needs its own check because CompareSysTime ignores it.
    TSysTime t = SysTime(9, 9, 9, 9, 9, 9, 9);
    t.DayOfWeek = 4;
    SysTimeFromText(c.In, t);
    EXPECT_EQ(CompareSysTime(t, c.Want), 0) << c.In << " -> " << Text(t);
    EXPECT_EQ(t.DayOfWeek, 0) << c.In;
  }
  TSysTime t = SysTime(1, 1, 1);
  SysTimeFromText(nullptr, t);
  EXPECT_TRUE(IsSysTimeEmpty(t));
}

TEST(TimeCore, TransitionRules) {
  struct Case {
    TSysTime Rule;
    uint16_t Year;
    std::string Want;
  };
  // February 2015 begins on a Sunday, so a fifth one would be the 29th, which the month lacks, and
  // 7 is taken off. February 2024 begins on a Thursday, so the second Saturday is 1 + 7 + 2 = 10.
  const Case cases[] = {
      {YearlyRule(3, 0, 5, 2), 2024, "2024/03/31 02:00:00"},
      {YearlyRule(10, 0, 5, 3), 2024, "2024/10/27 03:00:00"},
      {YearlyRule(10, 0, 1, 2), 2024, "2024/10/06 02:00:00"},
      {YearlyRule(4, 0, 1, 3), 2024, "2024/04/07 03:00:00"},
      // February 2015 has four Sundays: the "fifth" is the fourth.
      {YearlyRule(2, 0, 5, 0), 2015, "2015/02/22 00:00:00"},
      {YearlyRule(2, 6, 2, 1), 2024, "2024/02/10 01:00:00"}, // second Saturday
  };
  for (const Case& c : cases) {
    TSysTime d;
    ASSERT_TRUE(ResolveTransition(c.Rule, c.Year, d));
    EXPECT_EQ(Text(d), c.Want);
    EXPECT_EQ(d.DayOfWeek, c.Rule.DayOfWeek);
  }
  TSysTime d;
  EXPECT_FALSE(ResolveTransition(TSysTime{}, 2024, d));
  TSysTime absolute = SysTime(2024, 3, 10, 2); // a date with a year stands as it is
  // The Year argument, 2030, plays no part when the rule carries its own year.
  ASSERT_TRUE(ResolveTransition(absolute, 2030, d));
  EXPECT_EQ(Text(d), "2024/03/10 02:00:00");
  EXPECT_EQ(d.DayOfWeek, 0);
}

namespace {
struct ZoneCase {
  const char* Zone;
  const TZoneRules* Rules;
  TSysTime In;
  // In the table 1 is TzLocalToUtc, 4 TzNoDaylight and 8 TzDaylightOnly; 0 converts from UTC to
  // local.
  uint32_t Flags;
  std::string Want;
  // Expected even where Flags keep daylight saving out of the result, since ConvertZone reports
  // the state either way.
  int32_t State;
};
} // namespace

TEST(TimeCore, ZoneConversionInBothHemispheres) {
  // Pairs one minute apart straddle the changes. In Berlin 00:59 UTC on 27 October is 02:59
  // daylight time, and a minute later the clock shows 02:00 standard time. In Sydney 13:00 UTC on
  // 31 December is already the new year, and daylight saving must hold across it.
  const ZoneCase cases[] = {
      // UTC to local.
      {"Berlin", &Berlin, SysTime(2024, 1, 15, 12), 0, "2024/01/15 13:00:00", 1},
      {"Berlin", &Berlin, SysTime(2024, 7, 15, 12), 0, "2024/07/15 14:00:00", 2},
      {"Berlin", &Berlin, SysTime(2024, 3, 31, 0, 59), 0, "2024/03/31 01:59:00", 1},
      {"Berlin", &Berlin, SysTime(2024, 3, 31, 1, 0), 0, "2024/03/31 03:00:00", 2},
      {"Berlin", &Berlin, SysTime(2024, 10, 27, 0, 59), 0, "2024/10/27 02:59:00", 2},
      {"Berlin", &Berlin, SysTime(2024, 10, 27, 1, 0), 0, "2024/10/27 02:00:00", 1},
      {"Sydney", &Sydney, SysTime(2024, 1, 15, 0), 0, "2024/01/15 11:00:00", 2},
      {"Sydney", &Sydney, SysTime(2023, 12, 31, 13), 0, "2024/01/01 00:00:00", 2},
      {"Sydney", &Sydney, SysTime(2024, 7, 15, 0), 0, "2024/07/15 10:00:00", 1},
      {"Sydney", &Sydney, SysTime(2024, 4, 6, 15, 59), 0, "2024/04/07 02:59:00", 2},
      {"Sydney", &Sydney, SysTime(2024, 4, 6, 16, 0), 0, "2024/04/07 02:00:00", 1},
      {"Sydney", &Sydney, SysTime(2024, 10, 5, 15, 59), 0, "2024/10/06 01:59:00", 1},
      {"Sydney", &Sydney, SysTime(2024, 10, 5, 16, 0), 0, "2024/10/06 03:00:00", 2},
      {"Tokyo", &Tokyo, SysTime(2024, 7, 15, 0), 0, "2024/07/15 09:00:00", 0},
      // Local to UTC.
      {"Berlin", &Berlin, SysTime(2024, 7, 15, 14), 1, "2024/07/15 12:00:00", 2},
      {"Berlin", &Berlin, SysTime(2024, 12, 24, 18), 1, "2024/12/24 17:00:00", 1},
      {"Sydney", &Sydney, SysTime(2024, 1, 15, 11), 1, "2024/01/15 00:00:00", 2},
      {"Sydney", &Sydney, SysTime(2024, 12, 25, 11), 1, "2024/12/25 00:00:00", 2},
      {"Sydney", &Sydney, SysTime(2024, 7, 15, 10), 1, "2024/07/15 00:00:00", 1},
      {"Sydney", &Sydney, SysTime(2024, 10, 6, 3, 0), 1, "2024/10/05 16:00:00", 2},
      {"Tokyo", &Tokyo, SysTime(2024, 7, 15, 9), 1, "2024/07/15 00:00:00", 0},
      // Daylight saving ignored; only the daylight difference applied.
      {"Sydney", &Sydney, SysTime(2024, 1, 15, 0), 4, "2024/01/15 10:00:00", 2},
      {"Sydney", &Sydney, SysTime(2024, 1, 15, 0), 8, "2024/01/15 01:00:00", 2},
      {"Sydney", &Sydney, SysTime(2024, 7, 15, 0), 8, "2024/07/15 00:00:00", 1},
      {"Berlin", &Berlin, SysTime(2024, 7, 15, 14), 1 | 8, "2024/07/15 13:00:00", 2},
  };
  for (const ZoneCase& c : cases) {
    // Fresh for each case, since a UTC-to-local conversion negates the biases in conv and a second
    // one would turn them back.
    TZoneConv conv{};
    conv.Zone = *c.Rules;
    TSysTime t = c.In;
    ASSERT_TRUE(ConvertZone(t, conv, c.Flags));
    EXPECT_EQ(Text(t), c.Want) << c.Zone << " " << Text(c.In) << " flags " << c.Flags;
    EXPECT_EQ(conv.State, c.State) << c.Zone << " " << Text(c.In);
    EXPECT_EQ(conv.Flags, c.Flags);
  }
}

TEST(TimeCore, ZoneBiasesWithoutShifting) {
  TZoneConv conv{};
  conv.Zone = Sydney;
  conv.ZoneId = 1; // the system is in standard time now
  TSysTime t = SysTime(2024, 1, 15, 0);
  ASSERT_TRUE(ConvertZone(t, conv, TzBiasesOnly));
  EXPECT_EQ(Text(t), "2024/01/15 00:00:00");
  // UTC to local negates the biases: local = UTC + 600 + 60.
  EXPECT_EQ(conv.TotalBias, 660);
  EXPECT_EQ(conv.StateBias, 60);
  // Follows ZoneId, standard time now, while StateBias follows the January date given, which lies
  // in Sydney's daylight period.
  EXPECT_EQ(conv.ZoneIdBias, 0);
  EXPECT_EQ(conv.Zone.Bias, 600);

  // Clears the negated biases and the results of the first conversion before the opposite
  // direction is tried.
  conv = TZoneConv{};
  conv.Zone = Berlin;
  conv.ZoneId = 2;
  t = SysTime(2024, 7, 1, 12);
  ASSERT_TRUE(ConvertZone(t, conv, TzLocalToUtc | TzBiasesOnly));
  EXPECT_EQ(Text(t), "2024/07/01 12:00:00");
  // Local to UTC keeps the signs as stored: -60 for the zone and -60 for daylight saving.
  EXPECT_EQ(conv.TotalBias, -120);
  EXPECT_EQ(conv.ZoneIdBias, -60);

  TSysTime bad = SysTime(2024, 2, 30);
  // 30 February fails validation before any transition rule is resolved.
  EXPECT_FALSE(ConvertZone(bad, conv, 0));
}
