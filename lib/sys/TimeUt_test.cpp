/*
 * Compares the calendar arithmetic and the zone conversion with the Windows routines on random and
 * fixed times, and checks the shift and text helpers against known results. Times pass between
 * SYSTEMTIME and TSysTime by memcpy, so both types must keep the same layout. The random
 * generators have fixed seeds, which makes a failing run repeatable.
 */
#include "sys/TimeUt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "sys/SysUt.h"
#include "sys/TimeUt_testutil.h"

namespace {

// Nothing is range-checked here, so the tests can also build dates that do not exist, such as 30
// February. The weekday and the milliseconds stay 0.
SYSTEMTIME ST(int Y, int Mo, int D, int H = 0, int Mi = 0, int S = 0) {
  const TSysTime c = timetest::SysTime(Y, Mo, D, H, Mi, S);
  SYSTEMTIME t;
  std::memcpy(&t, &c, sizeof t);
  return t;
}

// The text ends at the seconds and has no weekday, so comparisons made through it say nothing
// about weekday or milliseconds.
std::string Sort(const SYSTEMTIME& t) {
  Str s;
  SystemTimeToSortText(t, s);
  return std::string(s.View());
}

TIME_ZONE_INFORMATION WinZone(const TZoneRules& r) {
  TIME_ZONE_INFORMATION z{};
  z.Bias = r.Bias;
  std::memcpy(&z.StandardDate, &r.StandardDate, sizeof(SYSTEMTIME));
  z.StandardBias = r.StandardBias;
  std::memcpy(&z.DaylightDate, &r.DaylightDate, sizeof(SYSTEMTIME));
  z.DaylightBias = r.DaylightBias;
  return z;
}

// For Berlin in 2024 the autumn switch is 27 October 03:00: local 01:30 is 90 minutes away and
// counts as near, 01:00 is exactly 120 minutes away and does not.
bool NearTransition(const SYSTEMTIME& Local, const TZoneRules& Z) {
  // Wall times within two hours of a switch are skipped or repeated: there
  // the local-to-UTC direction has no single answer.
  for (const TSysTime* rule : {&Z.StandardDate, &Z.DaylightDate}) {
    TSysTime d;
    if (!ResolveTransition(*rule, Local.wYear, d)) continue;
    uint64_t a, b;
    TSysTime l;
    std::memcpy(&l, &Local, sizeof l);
    if (!SysTimeToTicks(l, a) || !SysTimeToTicks(d, b)) continue;
    // The ticks are unsigned, so the smaller is taken from the larger; a negative difference would
    // wrap to a huge one.
    const uint64_t diff = a > b ? a - b : b - a;
    if (diff < 2 * 60 * static_cast<uint64_t>(TicksPerMinute)) return true;
  }
  return false;
}

} // namespace

TEST(TimeUt, CalendarCoreMatchesWindows) {
  std::mt19937 rng(99);
  for (int i = 0; i < 3000; ++i) {
    SYSTEMTIME s{};
    // Each range reaches just past the valid values (month 0 and 13, day 0 and 32, hour 24,
    // millisecond 1000), and the years straddle 1601, where file times begin. Refusals are thus
    // tested along with conversions.
    s.wYear = static_cast<WORD>(1590 + rng() % 900);
    s.wMonth = static_cast<WORD>(rng() % 14);
    s.wDay = static_cast<WORD>(rng() % 33);
    s.wHour = static_cast<WORD>(rng() % 25);
    s.wMinute = static_cast<WORD>(rng() % 61);
    s.wSecond = static_cast<WORD>(rng() % 61);
    s.wMilliseconds = static_cast<WORD>(rng() % 1001);
    FILETIME f{};
    const bool win = SystemTimeToFileTime(&s, &f) != FALSE;
    TSysTime c;
    std::memcpy(&c, &s, sizeof c);
    uint64_t ticks = 0;
    const bool core = SysTimeToTicks(c, ticks);
    // Wine accepts some days a month lacks (29 February of any year); the
    // core refuses them as Windows does.
    if (win && !core && s.wDay > 28) continue;
    // Both sides must agree on whether the time is valid before their results are compared.
    ASSERT_EQ(core, win) << Sort(s);
    if (!win) continue;
    ASSERT_EQ(ticks, (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&f, &back));
    TSysTime cb;
    ASSERT_TRUE(TicksToSysTime(ticks, cb));
    // The byte comparison covers every field, so the weekday worked out from the ticks is checked
    // too.
    ASSERT_EQ(std::memcmp(&cb, &back, sizeof cb), 0) << Sort(back);
  }
}

TEST(TimeUt, ZoneConversionMatchesWindowsInBothHemispheres) {
  using namespace timetest;
  const TZoneRules zones[] = {
      Berlin,
      Sydney,
      // A southern zone west of Greenwich, and eastern North America.
      DaylightZone(180, YearlyRule(2, 0, 3, 0), YearlyRule(10, 0, 3, 0)),
      DaylightZone(300, YearlyRule(11, 0, 1, 2), YearlyRule(3, 0, 2, 2)),
  };
  std::mt19937 rng(5);
  for (const TZoneRules& rules : zones) {
    const TIME_ZONE_INFORMATION z = WinZone(rules);
    // Names the zone by its bias in any failure below.
    SCOPED_TRACE(z.Bias);
    for (int i = 0; i < 1500; ++i) {
      // Random UTC minutes from 2020 to 2030, denser around the new year.
      SYSTEMTIME utc = ST(2020 + static_cast<int>(rng() % 10), 1 + static_cast<int>(rng() % 12),
                          1 + static_cast<int>(rng() % 28), static_cast<int>(rng() % 24),
                          static_cast<int>(rng() % 60));
      // Near the year's end, local and UTC time can lie in different years: 31 December 20:00 UTC
      // is 1 January 07:00 in Sydney, so the daylight rules must be resolved for the right year.
      if (i % 5 == 0) utc = ST(utc.wYear, 12, 31, static_cast<int>(rng() % 24));
      SYSTEMTIME want{};
      ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&z, &utc, &want));
      TZoneConv conv{};
      conv.Zone = rules;
      TSysTime t;
      std::memcpy(&t, &utc, sizeof t);
      ASSERT_TRUE(ConvertZone(t, conv, 0));
      SYSTEMTIME got;
      std::memcpy(&got, &t, sizeof got);
      ASSERT_EQ(Sort(got), Sort(want)) << "UTC " << Sort(utc);

      // Only the way back is skipped near a switch; the UTC to local result has already been
      // compared.
      if (NearTransition(want, rules)) continue;
      SYSTEMTIME wantUtc{};
      ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(&z, &want, &wantUtc));
      // The way back starts from a fresh record with the original rules, so it cannot depend on
      // anything the first conversion left behind.
      conv = TZoneConv{};
      conv.Zone = rules;
      std::memcpy(&t, &want, sizeof t);
      ASSERT_TRUE(ConvertZone(t, conv, TzLocalToUtc));
      std::memcpy(&got, &t, sizeof got);
      ASSERT_EQ(Sort(got), Sort(wantUtc)) << "local " << Sort(want);
    }
  }
}

TEST(TimeUt, ConvertTimeZoneUsesTheRunningZone) {
  TIME_ZONE_INFORMATION z{};
  ASSERT_NE(GetTimeZoneInformation(&z), TIME_ZONE_ID_INVALID);
  for (int month = 1; month <= 12; ++month) {
    // The middle of each month covers both standard and daylight time where the running zone has
    // both.
    SYSTEMTIME utc = ST(2024, month, 15, 12, 30);
    SYSTEMTIME want{};
    // A null zone makes Windows use the currently active one.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &want));
    TTimeZoneConv conv{};
    SYSTEMTIME t = utc;
    ASSERT_TRUE(ConvertTimeZone(t, conv, 0));
    EXPECT_EQ(Sort(t), Sort(want)) << month;
    EXPECT_EQ(conv.Zone.Bias, -z.Bias); // UTC to local negates the biases
    // The same record serves the way back, although its bias was negated by the call before.
    ASSERT_TRUE(ConvertTimeZone(t, conv, TzLocalToUtc));
    EXPECT_EQ(Sort(t), Sort(utc)) << month;
    // Flag 16: the same biases, the time untouched.
    TTimeZoneConv only{};
    SYSTEMTIME u = utc;
    ASSERT_TRUE(ConvertTimeZone(u, only, TzBiasesOnly));
    EXPECT_EQ(Sort(u), Sort(utc));
    // With z.Bias -60 and StateBias -60, as in a Berlin summer, the expected total is 120 minutes
    // to add to UTC.
    EXPECT_EQ(only.TotalBias, -(z.Bias + conv.StateBias));
  }
  SYSTEMTIME bad = ST(2024, 2, 30);
  TTimeZoneConv conv{};
  EXPECT_FALSE(ConvertTimeZone(bad, conv, 0));
}

TEST(TimeUt, ShiftsAndEmptyTests) {
  SYSTEMTIME a = ST(2024, 12, 31, 23, 30), b = a;
  // Only the weekday differs now, and the comparison must ignore it.
  b.wDayOfWeek = 5;
  EXPECT_EQ(CompareSystemTime(a, b), 0);
  AddMinutesToSystemTime(a, 45);
  EXPECT_EQ(Sort(a), "2025/01/01 00:15:00");
  EXPECT_EQ(a.wDayOfWeek, 3); // recomputed: a Wednesday
  SYSTEMTIME invalid = ST(2024, 2, 30);
  AddMinutesToSystemTime(invalid, 10);
  // A date that does not exist is left as it was instead of being normalised.
  EXPECT_EQ(Sort(invalid), "2024/02/30 00:00:00");

  // The initialisers give the low half first, and a minute is 600000000 ticks. Taking one away
  // makes the first time borrow from its high half, the second reach exactly 0, and the third go
  // below 0.
  FILETIME times[3] = {{0, 1}, {600000000, 0}, {5, 0}};
  AddMinutesToFileTimes(times, -1);
  EXPECT_EQ(times[0].dwHighDateTime, 0u);
  EXPECT_EQ(times[0].dwLowDateTime, 4294967296u - 600000000u);
  EXPECT_TRUE(IsFileTimeEmpty(times[1]));
  EXPECT_EQ(times[2].dwHighDateTime, 0xFFFFFFFFu); // wraps as the unsigned count it is
  FILETIME f{0, 0};
  AddMinutesToFileTime(f, 2);
  EXPECT_EQ(f.dwLowDateTime, 1200000000u);
  EXPECT_FALSE(IsFileTimeEmpty(f));

  ClearSystemTime(a);
  EXPECT_TRUE(IsSystemTimeEmpty(a));
  const FILETIME now = GetLocalFileTime();
  EXPECT_FALSE(IsFileTimeEmpty(now));
}

TEST(TimeUt, Texts) {
  InitSysUt();
  Str s;
  SYSTEMTIME empty{};
  SystemTimeToText(empty, s);
  EXPECT_TRUE(s.Empty()); // the locale routines refuse month 0
  SystemTimeToDateTimeText(empty, s);
  EXPECT_TRUE(s.Empty());
  // File time 0 is 1 January 1601: both parts exist.
  FileTimeToText(FILETIME{0, 0}, s);
  EXPECT_NE(s.View().find("1601"), std::string_view::npos) << s.c_str();
  EXPECT_NE(s.View().find(' '), std::string_view::npos);

  const SYSTEMTIME t = ST(2009, 3, 5, 7, 8, 9);
  Str date, time, both;
  SystemDateText(t, date);
  SystemTimeOnlyText(t, time);
  SystemTimeToText(t, both);
  // The full text is the date text, one space and the time text, in whatever format the locale
  // gives them.
  EXPECT_EQ(both, date + " " + time);
  SystemTimeToDateTimeText(t, s);
  EXPECT_EQ(s, both);
  FILETIME f;
  ASSERT_TRUE(SystemTimeToFileTime(&t, &f));
  Str fd, ft, longDate;
  FileTimeToDateText(f, false, fd);
  FileTimeToTimeText(f, ft);
  FileTimeToDateText(f, true, longDate);
  // The same fields must give the same text through a file time, so no zone shift may creep in.
  EXPECT_EQ(fd, date);
  EXPECT_EQ(ft, time);
  Str longWant;
  DateToText(t, true, longWant);
  EXPECT_EQ(longDate, longWant);
  // 2023 is no leap year, so 29 February gives an empty text.
  SystemTimeToDateTimeText(ST(2023, 2, 29), s);
  EXPECT_TRUE(s.Empty());

  EXPECT_EQ(Sort(t), "2009/03/05 07:08:09");
  FormatSystemTime("%d|%d|%d|%d|%d|%d", t, s);
  // The arguments come in the order year to second, and plain %d leaves them unpadded.
  EXPECT_EQ(s, "2009|3|5|7|8|9");
  SYSTEMTIME r;
  SystemTimeFromText(Str("2024/01/02 10:20:30"), r);
  EXPECT_EQ(Sort(r), "2024/01/02 10:20:30");
  SystemTimeFromText(Str(), r);
  EXPECT_TRUE(IsSystemTimeEmpty(r));

  GetLocalTimeText(s);
  EXPECT_FALSE(s.Empty());
  GetLocalDateText(s);
  EXPECT_FALSE(s.Empty());
  DoneSysUt();
}
