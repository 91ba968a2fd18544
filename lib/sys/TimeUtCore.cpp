/*
 * Does calendar arithmetic on one number line: a date becomes a day count, then 100 ns ticks since
 * 1601, is shifted there and is split back into fields. SysTimeToTicks validates the fields on the
 * way in, and TicksToSysTime refuses counts with the top bit set, which also catches sums that
 * wrapped below zero. ConvertZone builds on both: it resolves the two transition rules for the
 * year, decides the state at the given time and adds the resulting bias.
 */
#include "sys/TimeUtCore.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint64_t TicksPerMs = 10000;
constexpr uint64_t TicksPerDay = 864000000000ull;

bool IsLeap(int64_t Y) {
  return (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0;
}

int DaysInMonth(int64_t Y, int M) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return M == 2 && IsLeap(Y) ? 29 : days[M - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t Y, int M, int D) {
  // Counts the year from March, so the leap day falls at its end. 1970-01-01 becomes year 1969:
  // era 4, year 369 of the era and day 306, which add up to 719468 and so return 0.
  Y -= M <= 2;
  const int64_t era = (Y >= 0 ? Y : Y - 399) / 400;
  const int64_t yoe = Y - era * 400;
  const int64_t doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t Z, int64_t& Y, int& M, int& D) {
  Z += 719468;
  const int64_t era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const int64_t doe = Z - era * 146097;
  // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399, where a plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  D = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  M = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  Y = yoe + era * 400 + (M <= 2);
}

const int64_t Epoch1601 = DaysFromCivil(1601, 1, 1);

} // namespace

bool SysTimeToTicks(const TSysTime& T, uint64_t& Ticks) {
  // The month is checked before the day because DaysInMonth uses it as an array index. Ticks is
  // not written on failure.
  if (T.Year < 1601 || T.Year > 30827 || T.Month < 1 || T.Month > 12 || T.Day < 1 ||
      T.Day > DaysInMonth(T.Year, T.Month) || T.Hour > 23 || T.Minute > 59 || T.Second > 59 ||
      T.Milliseconds > 999)
    return false;
  const auto days = static_cast<uint64_t>(DaysFromCivil(T.Year, T.Month, T.Day) - Epoch1601);
  const uint64_t ms = ((T.Hour * 60ull + T.Minute) * 60ull + T.Second) * 1000ull + T.Milliseconds;
  Ticks = days * TicksPerDay + ms * TicksPerMs;
  return true;
}

bool TicksToSysTime(uint64_t Ticks, TSysTime& T) {
  if (Ticks >= 0x8000000000000000ull) return false;
  const uint64_t days = Ticks / TicksPerDay;
  uint64_t ms = (Ticks % TicksPerDay) / TicksPerMs;
  int64_t y;
  int m, d;
  CivilFromDays(static_cast<int64_t>(days) + Epoch1601, y, m, d);
  T.Year = static_cast<uint16_t>(y);
  T.Month = static_cast<uint16_t>(m);
  T.Day = static_cast<uint16_t>(d);
  T.DayOfWeek = static_cast<uint16_t>((days + 1) % 7); // 1601-01-01 was a Monday
  T.Milliseconds = static_cast<uint16_t>(ms % 1000);
  ms /= 1000;
  T.Second = static_cast<uint16_t>(ms % 60);
  ms /= 60;
  T.Minute = static_cast<uint16_t>(ms % 60);
  T.Hour = static_cast<uint16_t>(ms / 60);
  return true;
}

int32_t CompareSysTime(const TSysTime& A, const TSysTime& B) {
  const uint16_t a[7] = {A.Year, A.Month, A.Day, A.Hour, A.Minute, A.Second, A.Milliseconds};
  const uint16_t b[7] = {B.Year, B.Month, B.Day, B.Hour, B.Minute, B.Second, B.Milliseconds};
  for (int i = 0; i < 7; ++i) {
    // The first differing field decides, so the arrays run from the largest unit to the smallest.
    // Read as signed, a year of 0x8000 is -32768 and sorts before 2024.
    const auto x = static_cast<int16_t>(a[i]), y = static_cast<int16_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool IsSysTimeEmpty(const TSysTime& T) {
  return T.Year == 0 && T.Month == 0 && T.DayOfWeek == 0 && T.Day == 0 && T.Hour == 0 &&
         T.Minute == 0 && T.Second == 0 && T.Milliseconds == 0;
}

void ClearSysTime(TSysTime& T) {
  T = TSysTime{};
}

uint64_t AddMinutesToTicks(uint64_t Ticks, int32_t Minutes) {
  // The product fits in 64 signed bits for every int32_t. The sum is modular: 0 ticks and -1
  // minute give 2^64 - 600000000, which TicksToSysTime then refuses.
  return Ticks + static_cast<uint64_t>(static_cast<int64_t>(Minutes) * TicksPerMinute);
}

bool AddMinutesToSysTime(TSysTime& T, int32_t Minutes) {
  uint64_t ticks;
  TSysTime out;
  if (!SysTimeToTicks(T, ticks) || !TicksToSysTime(AddMinutesToTicks(ticks, Minutes), out))
    return false;
  T = out;
  return true;
}

void FormatSysTime(const char* Format, const TSysTime& T, Str& Result) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, Format ? Format : "", int{T.Year}, int{T.Month},
                              int{T.Day}, int{T.Hour}, int{T.Minute}, int{T.Second});
  // snprintf returns the length the full text needed, so a result of 600 is cut to the 511
  // characters that buf holds.
  Result = n > 0 ? Str(buf, n < static_cast<int>(sizeof buf) ? n : int{sizeof buf} - 1) : Str();
}

void SysTimeToSortText(const TSysTime& T, Str& Result) {
  FormatSysTime("%.4d/%.2d/%.2d %.2d:%.2d:%.2d", T, Result);
}

void SysTimeFromText(const char* Text, TSysTime& T) {
  ClearSysTime(T);
  if (!Text) return;
  uint16_t* fields[7] = {&T.Year, &T.Month, &T.Day, &T.Hour, &T.Minute, &T.Second, &T.Milliseconds};
  int filled = 0;
  const char* p = Text;
  while (*p) {
    // A number: blanks, a sign (unless a digit stands right before), digits.
    const char* q = p;
    while (*q == ' ') ++q;
    bool negative = false;
    // In "2024-01" the minus follows a digit, so it is skipped and 1 is read. In "2024 -5" the
    // scan starts again at the minus, now behind a blank, and reads -5.
    const bool signAllowed = p == Text || !(p[-1] >= '0' && p[-1] <= '9');
    if ((*q == '-' || *q == '+') && signAllowed) negative = *q++ == '-';
    if (*q < '0' || *q > '9') {
      ++p; // cannot start a number
      continue;
    }
    uint32_t v = 0;
    while (*q >= '0' && *q <= '9') v = v * 10 + static_cast<uint32_t>(*q++ - '0');
    // Only the low 16 bits are kept: 65537 is stored as 1 and -5 as 65531. Numbers after the
    // seventh are still consumed.
    if (filled < 7) *fields[filled++] = static_cast<uint16_t>(negative ? 0u - v : v);
    p = q;
  }
}

// ---- Zone conversion ----

bool ResolveTransition(const TSysTime& Rule, uint16_t Year, TSysTime& Date) {
  // The fallback: where no date can be worked out below, Date stays the rule as written.
  Date = Rule;
  uint64_t ticks;
  if (Rule.Year != 0) {
    // An absolute date: normalised, which also gives its day of the week.
    if (SysTimeToTicks(Rule, ticks)) TicksToSysTime(ticks, Date);
    return true;
  }
  if (Rule.Month == 0) return false;
  if (Rule.Day < 1 || Rule.Day > 5) return true;
  // The n-th given weekday of the month (5: the last one).
  TSysTime first = Rule;
  first.Year = Year;
  first.Day = 1;
  if (!SysTimeToTicks(first, ticks)) return true;
  TicksToSysTime(ticks, first);
  int delta = static_cast<int>(Rule.DayOfWeek % 7) - static_cast<int>(first.DayOfWeek);
  if (delta < 0) delta += 7;
  TSysTime d = first;
  // 1 October 2024 is a Tuesday, so the fifth Sunday would be 1 + 28 + 5 = 34; that fails the
  // check and 7 is taken off, giving 27. The largest value, 35, falls to 28, a day every month
  // has.
  d.Day = static_cast<uint16_t>(1 + 7 * (Rule.Day - 1) + delta);
  if (!SysTimeToTicks(d, ticks)) {
    d.Day = static_cast<uint16_t>(d.Day - 7);
    if (!SysTimeToTicks(d, ticks)) return true;
  }
  TicksToSysTime(ticks, Date);
  return true;
}

bool ConvertZone(TSysTime& T, TZoneConv& C, uint32_t Flags) {
  C.TotalBias = 0;
  C.Flags = Flags;
  C.State = 0;
  C.StateBias = 0;
  uint64_t ticks;
  if (!SysTimeToTicks(T, ticks)) return false;
  const bool toUtc = (Flags & TzLocalToUtc) != 0;
  if (!toUtc) {
    // Zone stays negated after the call, so the caller must fill it in again before reusing C.
    C.Zone.Bias = -C.Zone.Bias;
    C.Zone.StandardBias = -C.Zone.StandardBias;
    C.Zone.DaylightBias = -C.Zone.DaylightBias;
  }
  const int32_t zoneBias = C.Zone.Bias;

  // The wall times compared with the transitions: daylight saving begins at
  // the daylight date in standard wall time and ends at the standard date
  // in daylight wall time. A local time given is the wall time itself.
  TSysTime wallStd = T, wallDst = T;
  if (!toUtc) {
    const uint64_t base = AddMinutesToTicks(ticks, zoneBias);
    if (!TicksToSysTime(AddMinutesToTicks(base, C.Zone.StandardBias), wallStd) ||
        !TicksToSysTime(AddMinutesToTicks(base, C.Zone.DaylightBias), wallDst))
      return false;
  }

  TSysTime dl, st;
  const bool hasDl = ResolveTransition(C.Zone.DaylightDate, wallStd.Year, dl);
  const bool hasSt = ResolveTransition(C.Zone.StandardDate, wallStd.Year, st);
  // Both rules must exist and differ; otherwise State stays 0 and no state bias is added.
  if (hasDl && hasSt && CompareSysTime(dl, st) != 0) {
    const bool afterStart = CompareSysTime(wallStd, dl) >= 0;
    const bool beforeEnd = CompareSysTime(wallDst, st) < 0;
    // Northern zones: daylight between the two dates of one year; southern
    // zones: daylight from the daylight date over the new year.
    const bool daylight =
        CompareSysTime(dl, st) < 0 ? afterStart && beforeEnd : afterStart || beforeEnd;
    C.State = daylight ? 2 : 1;
    C.StateBias = daylight ? C.Zone.DaylightBias : C.Zone.StandardBias;
  }
  C.ZoneIdBias = C.ZoneId == 2 ? C.Zone.DaylightBias : C.ZoneId == 1 ? C.Zone.StandardBias : 0;

  int32_t extra = (Flags & TzNoDaylight) ? 0 : C.StateBias;
  // Cancels the zoneBias added on the next line: with biases 600 and 60, extra becomes -540 and
  // TotalBias 60.
  if (Flags & TzDaylightOnly) extra -= zoneBias;
  C.TotalBias = zoneBias + extra;
  if (!(Flags & TzBiasesOnly)) {
    TSysTime out;
    if (!TicksToSysTime(AddMinutesToTicks(ticks, C.TotalBias), out)) return false;
    T = out;
  }
  return true;
}
