// Time and dates without the operating system: calendar times laid out as
// SYSTEMTIME, file times as 64-bit counts of 100 ns since 1601, comparison,
// shifting, the fixed text forms, reading a time from text, and conversion
// between UTC and local time by explicit zone rules. TimeUt.h puts the
// Windows types and the running system's zone on top.
#pragma once

#include <cstdint>

#include "text/strings.h"

// The layout of SYSTEMTIME.
struct TSysTime {
  uint16_t Year;
  uint16_t Month;
  uint16_t DayOfWeek; // 0 Sunday
  uint16_t Day;
  uint16_t Hour;
  uint16_t Minute;
  uint16_t Second;
  uint16_t Milliseconds;
};

constexpr int64_t TicksPerMinute = 600000000;

// Calendar time to file time, as SystemTimeToFileTime: false for a field out
// of range (year 1601..30827, a day the month lacks, ...); the day of the
// week is not looked at.
bool SysTimeToTicks(const TSysTime& T, uint64_t& Ticks);
// File time to calendar time with its day of the week, as
// FileTimeToSystemTime: false at or above 0x8000000000000000.
bool TicksToSysTime(uint64_t Ticks, TSysTime& T);

// -1, 0 or 1 over year, month, day, hour, minute, second and milliseconds
// as signed 16-bit values; the day of the week is not compared.
int32_t CompareSysTime(const TSysTime& A, const TSysTime& B);
bool IsSysTimeEmpty(const TSysTime& T);
void ClearSysTime(TSysTime& T);
// Adds Minutes as a signed 64-bit amount of ticks (wrapping like the
// unsigned count it is).
uint64_t AddMinutesToTicks(uint64_t Ticks, int32_t Minutes);
// Through a file time; false (and T unchanged) when T is no valid time.
bool AddMinutesToSysTime(TSysTime& T, int32_t Minutes);

// Format applied to year, month, day, hour, minute and second as six int
// arguments.
void FormatSysTime(const char* Format, const TSysTime& T, Str& Result);
// "%.4d/%.2d/%.2d %.2d:%.2d:%.2d".
void SysTimeToSortText(const TSysTime& T, Str& Result);
// Reads up to seven numbers (year, month, day, hour, minute, second,
// milliseconds); characters that cannot start a number are skipped, further
// numbers are ignored. A sign starts a number only where no digit stands
// right before it, so "2024-01-02" reads as a date. Null or empty text gives
// the cleared time.
void SysTimeFromText(const char* Text, TSysTime& T);

// ---- Zone conversion ----

// A zone as TIME_ZONE_INFORMATION gives it (names left out). UTC = local +
// Bias + the state's bias. A transition date without a year names the n-th
// (Day 1..5, 5 = last) weekday of its month; month 0 means no transition.
struct TZoneRules {
  int32_t Bias;
  TSysTime StandardDate;
  int32_t StandardBias;
  TSysTime DaylightDate;
  int32_t DaylightBias;
};

struct TZoneConv {
  TZoneRules Zone;    // biases negated by a UTC-to-local conversion
  int32_t ZoneId;     // the system's current state: 0 unknown, 1 standard, 2 daylight
  int32_t ZoneIdBias; // that state's bias
  int32_t State;      // at the converted time: 0 no daylight saving, 1 standard, 2 daylight
  int32_t StateBias;
  int32_t TotalBias; // minutes applied
  uint32_t Flags;
};

// ConvertTimeZone flags.
constexpr uint32_t TzLocalToUtc = 1;   // else UTC to local
constexpr uint32_t TzNoDaylight = 4;   // ignore daylight saving
constexpr uint32_t TzDaylightOnly = 8; // apply only the daylight difference
constexpr uint32_t TzBiasesOnly = 16;  // compute the biases, leave the time alone

// A transition rule resolved for Year; false when the rule names none.
bool ResolveTransition(const TSysTime& Rule, uint16_t Year, TSysTime& Date);

// Converts T by Conv.Zone (with Conv.ZoneId set by the caller). Daylight
// saving is decided in both hemispheres: where the daylight date comes
// after the standard date in the year, the daylight period spans the new
// year. Transition times count in the wall time that is in force before
// each transition. False when T is no valid time.
bool ConvertZone(TSysTime& T, TZoneConv& Conv, uint32_t Flags);
