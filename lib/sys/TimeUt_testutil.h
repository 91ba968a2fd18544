// Shared by the time tests of the calendar core and of its Windows layer:
// times and yearly daylight-saving rules as the core takes them, and the
// zones both convert in.
#pragma once

#include <cstdint>

#include "sys/TimeUtCore.h"

namespace timetest {

constexpr TSysTime SysTime(int Y, int Mo, int D, int H = 0, int Mi = 0, int S = 0, int Ms = 0) {
  TSysTime t{};
  t.Year = static_cast<uint16_t>(Y);
  t.Month = static_cast<uint16_t>(Mo);
  t.Day = static_cast<uint16_t>(D);
  t.Hour = static_cast<uint16_t>(H);
  t.Minute = static_cast<uint16_t>(Mi);
  t.Second = static_cast<uint16_t>(S);
  t.Milliseconds = static_cast<uint16_t>(Ms);
  return t;
}

// A yearly rule: the N-th (5 = last) Weekday (0 = Sunday) of a month at an hour.
constexpr TSysTime YearlyRule(int Month, int Weekday, int N, int Hour) {
  TSysTime t{};
  t.Month = static_cast<uint16_t>(Month);
  t.DayOfWeek = static_cast<uint16_t>(Weekday);
  t.Day = static_cast<uint16_t>(N);
  t.Hour = static_cast<uint16_t>(Hour);
  return t;
}

// A zone whose daylight time is one hour ahead of its standard time.
constexpr TZoneRules DaylightZone(int32_t Bias, const TSysTime& Standard,
                                  const TSysTime& Daylight) {
  return TZoneRules{Bias, Standard, 0, Daylight, -60};
}

// Central Europe: daylight from the last Sunday of March 02:00 to the last
// Sunday of October 03:00.
inline constexpr TZoneRules Berlin =
    DaylightZone(-60, YearlyRule(10, 0, 5, 3), YearlyRule(3, 0, 5, 2));
// Eastern Australia: daylight from the first Sunday of October 02:00 to the
// first Sunday of April 03:00, over the new year.
inline constexpr TZoneRules Sydney =
    DaylightZone(-600, YearlyRule(4, 0, 1, 3), YearlyRule(10, 0, 1, 2));

} // namespace timetest
