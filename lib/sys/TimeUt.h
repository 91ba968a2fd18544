// Time and dates over SYSTEMTIME and FILETIME: comparison, shifting, texts in
// the user's locale and in a fixed sortable form, reading a time from text,
// and conversion between UTC and local time by the running Windows' zone.
// The calendar arithmetic is the portable TimeUtCore.
#pragma once

#include <windows.h>

#include <cstdint>

#include "sys/TimeUtCore.h"
#include "text/strings.h"

int32_t CompareSystemTime(const SYSTEMTIME& A, const SYSTEMTIME& B);
bool IsSystemTimeEmpty(const SYSTEMTIME& Time);
void ClearSystemTime(SYSTEMTIME& Time);
bool IsFileTimeEmpty(const FILETIME& Time);
void AddMinutesToFileTime(FILETIME& Time, int32_t Minutes);
// A file's three times (creation, last access, last write).
void AddMinutesToFileTimes(FILETIME* Times, int32_t Minutes);
// Leaves a time that is no valid calendar time unchanged.
void AddMinutesToSystemTime(SYSTEMTIME& Time, int32_t Minutes);

FILETIME GetLocalFileTime();
void GetLocalTimeText(Str& Result);
void GetLocalDateText(Str& Result);

void SystemDateText(const SYSTEMTIME& Time, Str& Result);     // short date
void SystemTimeOnlyText(const SYSTEMTIME& Time, Str& Result); // time
// Short date, blank, time; empty when either part is.
void SystemTimeToText(const SYSTEMTIME& Time, Str& Result);
void FileTimeToDateText(const FILETIME& Time, bool LongForm, Str& Result);
void FileTimeToTimeText(const FILETIME& Time, Str& Result);
// Short date, blank, time, joined also when a part is empty.
void FileTimeToText(const FILETIME& Time, Str& Result);
// Date and time of a valid calendar time (years 1..9999); empty otherwise.
void SystemTimeToDateTimeText(const SYSTEMTIME& Time, Str& Result);
void FormatSystemTime(const char* Format, const SYSTEMTIME& Time, Str& Result);
// "2009/03/05 07:08:09".
void SystemTimeToSortText(const SYSTEMTIME& Time, Str& Result);
void SystemTimeFromText(const Str& Text, SYSTEMTIME& Time);

// One conversion: the running system's zone, its current state with that
// state's bias, the state at the converted time with its bias, and the
// total bias applied (minutes; UTC = local + bias).
struct TTimeZoneConv {
  TIME_ZONE_INFORMATION Zone;
  int32_t ZoneId;     // 0 unknown, 1 standard, 2 daylight (GetTimeZoneInformation)
  int32_t ZoneIdBias; // that state's bias
  int32_t State;      // 0 no daylight saving, 1 standard, 2 daylight
  int32_t StateBias;
  int32_t TotalBias;
  uint32_t Flags;
};

// Flags: TzLocalToUtc (else UTC to local), TzNoDaylight, TzDaylightOnly,
// TzBiasesOnly (TimeUtCore.h). False when the zone cannot be read or the
// time is no valid calendar time. A UTC-to-local conversion leaves the
// zone's biases negated in Conv.
bool ConvertTimeZone(SYSTEMTIME& Time, TTimeZoneConv& Conv, uint32_t Flags);
