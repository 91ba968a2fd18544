/*
 * Puts SYSTEMTIME and FILETIME in front of the portable calendar code: values are copied into
 * TSysTime or a 64-bit tick count, worked on there and copied back. A SYSTEMTIME is shifted or
 * converted in place only when the portable code accepts it. Locale texts come from DateToText and
 * TimeToText, with a FILETIME first turned into a SYSTEMTIME. ConvertTimeZone reads the system's
 * zone, lets ConvertZone do the work and copies the results into the caller's record.
 */
#include "sys/TimeUt.h"

#include <cstring>

#include "sys/SysUt.h"

static_assert(sizeof(TSysTime) == sizeof(SYSTEMTIME), "TSysTime must have SYSTEMTIME's layout");

namespace {

// Copies all eight fields byte for byte, which needs both structs to have the same size and field
// order; Win does the reverse.
TSysTime Core(const SYSTEMTIME& T) {
  TSysTime t;
  std::memcpy(&t, &T, sizeof t);
  return t;
}

SYSTEMTIME Win(const TSysTime& T) {
  SYSTEMTIME t;
  std::memcpy(&t, &T, sizeof t);
  return t;
}

// Joins the halves by value, because a FILETIME is only sure to be aligned to 4 bytes. High 1 and
// low 0 give 4294967296.
uint64_t Ticks(const FILETIME& T) {
  return (static_cast<uint64_t>(T.dwHighDateTime) << 32) | T.dwLowDateTime;
}

FILETIME FromTicks(uint64_t T) {
  return FILETIME{static_cast<DWORD>(T & 0xFFFFFFFFu), static_cast<DWORD>(T >> 32)};
}

} // namespace

int32_t CompareSystemTime(const SYSTEMTIME& A, const SYSTEMTIME& B) {
  return CompareSysTime(Core(A), Core(B));
}

bool IsSystemTimeEmpty(const SYSTEMTIME& Time) {
  return IsSysTimeEmpty(Core(Time));
}

void ClearSystemTime(SYSTEMTIME& Time) {
  std::memset(&Time, 0, sizeof Time);
}

bool IsFileTimeEmpty(const FILETIME& Time) {
  return Ticks(Time) == 0;
}

void AddMinutesToFileTime(FILETIME& Time, int32_t Minutes) {
  Time = FromTicks(AddMinutesToTicks(Ticks(Time), Minutes));
}

void AddMinutesToFileTimes(FILETIME* Times, int32_t Minutes) {
  for (int i = 0; i < 3; ++i) AddMinutesToFileTime(Times[i], Minutes);
}

void AddMinutesToSystemTime(SYSTEMTIME& Time, int32_t Minutes) {
  TSysTime t = Core(Time);
  // t is a copy, so Time keeps its value when its fields are invalid or the sum leaves the range.
  // On success the day of the week is recomputed too.
  if (AddMinutesToSysTime(t, Minutes)) Time = Win(t);
}

// The result counts local wall time, not UTC, so it does not compare directly with UTC file times.
FILETIME GetLocalFileTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME f{};
  SystemTimeToFileTime(&now, &f);
  return f;
}

void GetLocalTimeText(Str& Result) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  TimeToText(now, Result);
}

void GetLocalDateText(Str& Result) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  DateToText(now, false, Result);
}

void SystemDateText(const SYSTEMTIME& Time, Str& Result) {
  DateToText(Time, false, Result);
}

void SystemTimeOnlyText(const SYSTEMTIME& Time, Str& Result) {
  TimeToText(Time, Result);
}

void SystemTimeToText(const SYSTEMTIME& Time, Str& Result) {
  Str date, time;
  DateToText(Time, false, date);
  TimeToText(Time, time);
  Result = date.Empty() || time.Empty() ? Str() : date + " " + time;
}

void FileTimeToDateText(const FILETIME& Time, bool LongForm, Str& Result) {
  SYSTEMTIME t{};
  FileTimeToSystemTime(&Time, &t);
  DateToText(t, LongForm, Result);
}

void FileTimeToTimeText(const FILETIME& Time, Str& Result) {
  SYSTEMTIME t{};
  FileTimeToSystemTime(&Time, &t);
  TimeToText(t, Result);
}

void FileTimeToText(const FILETIME& Time, Str& Result) {
  SYSTEMTIME t{};
  FileTimeToSystemTime(&Time, &t);
  Str date, time;
  DateToText(t, false, date);
  TimeToText(t, time);
  Result = date + " " + time;
}

void SystemTimeToDateTimeText(const SYSTEMTIME& Time, Str& Result) {
  // A date-time number exists for years 1 to 9999: check the fields by a
  // year of the same leap kind that the calendar routines accept.
  const uint16_t y = Time.wYear;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  TSysTime probe = Core(Time);
  probe.Year = leap ? 2000 : 2001;
  uint64_t ticks;
  if (y < 1 || y > 9999 || !SysTimeToTicks(probe, ticks)) {
    Result = Str();
    return;
  }
  SystemTimeToText(Time, Result);
}

void FormatSystemTime(const char* Format, const SYSTEMTIME& Time, Str& Result) {
  FormatSysTime(Format, Core(Time), Result);
}

void SystemTimeToSortText(const SYSTEMTIME& Time, Str& Result) {
  SysTimeToSortText(Core(Time), Result);
}

void SystemTimeFromText(const Str& Text, SYSTEMTIME& Time) {
  TSysTime t;
  SysTimeFromText(Text.c_str(), t);
  Time = Win(t);
}

bool ConvertTimeZone(SYSTEMTIME& Time, TTimeZoneConv& Conv, uint32_t Flags) {
  Conv.TotalBias = 0;
  Conv.Flags = Flags;
  const DWORD id = GetTimeZoneInformation(&Conv.Zone);
  if (id == TIME_ZONE_ID_INVALID) return false;
  TZoneConv c{};
  c.Zone = TZoneRules{Conv.Zone.Bias, Core(Conv.Zone.StandardDate), Conv.Zone.StandardBias,
                      Core(Conv.Zone.DaylightDate), Conv.Zone.DaylightBias};
  c.ZoneId = static_cast<int32_t>(id);
  TSysTime t = Core(Time);
  const bool ok = ConvertZone(t, c, Flags);
  // Copied back even when ConvertZone failed, so Conv shows the biases as that call left them.
  Conv.Zone.Bias = c.Zone.Bias;
  Conv.Zone.StandardBias = c.Zone.StandardBias;
  Conv.Zone.DaylightBias = c.Zone.DaylightBias;
  Conv.ZoneId = c.ZoneId;
  Conv.ZoneIdBias = c.ZoneIdBias;
  Conv.State = c.State;
  Conv.StateBias = c.StateBias;
  Conv.TotalBias = c.TotalBias;
  if (ok) Time = Win(t);
  return ok;
}
