// File times: read and set as local times of the file's own date, by the
// rules of the volume (UTC on NTFS, HPFS and OWFS, local time elsewhere).
#include "sys/FilesUt.h"

#include "sys/SysUt.h"
#include "sys/TimeUt.h"

namespace {

// Reads file times, converts them by the kind of volume and sets them again. ReadFileTimesUtc
// fetches the three raw times and LocalFileTimes converts them in place; GetFileTimes joins the
// two. GetFileTimeByName, GetFileSysTime and GetFileTimeText build on it in turn and use the last
// write time. SetFileTimeByName goes the other way, converting before it writes.
bool KeepsUtc(int32_t kind) {
  // The mask covers the bits 4, 8 and 16. Kind 0, which GetFileSystemKind returns for an unknown
  // volume, therefore counts as one that keeps local time.
  return (kind & 0x1C) != 0;
}

// One time through calendar time and ConvertTimeZone.
bool ConvertFileTime(FILETIME& t, TTimeZoneConv& conv, uint32_t flags) {
  SYSTEMTIME st;
  // If either of these steps fails, t keeps its old value.
  if (!FileTimeToSystemTime(&t, &st) || !ConvertTimeZone(st, conv, flags)) return false;
  return SystemTimeToFileTime(&st, &t) != 0;
}

// The daylight-saving difference between now and the converted time, as
// the last conversion reports it.
int32_t BiasDifference(const TTimeZoneConv& conv) {
  return conv.ZoneIdBias - conv.StateBias;
}

} // namespace

bool ReadFileTimesUtc(const Str& Name, TFileTimes& Times) {
  Times = TFileTimes();
  if (Name.Empty()) return false;
  TFsRedirectionOff off;
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder, so folders have their times
  // read too.
  HANDLE h = CreateFileA(Name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BOOL ok = GetFileTime(h, &Times.Creation, &Times.LastAccess, &Times.LastWrite);
  CloseHandle(h);
  return ok != 0;
}

void LocalFileTimes(int32_t Kind, TFileTimes& Times, uint32_t Options) {
  FILETIME* t[3] = {&Times.Creation, &Times.LastAccess, &Times.LastWrite};
  TTimeZoneConv conv{};
  if (KeepsUtc(Kind)) {
    uint32_t flags = (Options & 1) ? 0 : TzBiasesOnly;
    // If the first time can't be converted, all three stay as they were read.
    if (!ConvertFileTime(*t[0], conv, flags)) return;
    ConvertFileTime(*t[1], conv, flags);
    ConvertFileTime(*t[2], conv, flags);
    if (!(Options & 0x80000000u)) AddMinutesToFileTimes(&Times.Creation, BiasDifference(conv));
    return;
  }
  for (FILETIME* p : t) {
    FILETIME local;
    if (FileTimeToLocalFileTime(p, &local)) *p = local;
  }
  if (!(Options & 1))
    for (FILETIME* p : t) ConvertFileTime(*p, conv, TzLocalToUtc);
}

bool GetFileTimes(const Str& Name, TFileTimes& Times, uint32_t Options) {
  if (!ReadFileTimesUtc(Name, Times)) return false;
  LocalFileTimes(GetFileSystemKind(Name), Times, Options);
  return true;
}

bool GetFileTimeByName(const Str& Name, FILETIME& Time, uint32_t Options) {
  TFileTimes times;
  Time = FILETIME{};
  if (!GetFileTimes(Name, times, Options)) return false;
  Time = times.LastWrite;
  return true;
}

bool GetFileSysTime(const Str& Name, SYSTEMTIME& Time, uint32_t Options) {
  FILETIME t;
  Time = SYSTEMTIME{};
  return GetFileTimeByName(Name, t, Options) && FileTimeToSystemTime(&t, &Time);
}

void GetFileTimeText(const Str& Name, uint32_t Options, Str& Text) {
  Text = Str();
  SYSTEMTIME st;
  // Bits 2 and 4 choose the parts of the text and are masked out; the others reach the time
  // conversion.
  if (!GetFileSysTime(Name, st, Options & ~6u)) return;
  Str date, time;
  if (!(Options & 2)) SystemDateText(st, date);
  if (!(Options & 4)) SystemTimeOnlyText(st, time);
  // Option 4 leaves the date and 2 the time. With both set neither part was built, so Text ends up
  // empty.
  if (Options & 4)
    Text = date;
  else if (Options & 2)
    Text = time;
  else
    Text = date + " " + time;
}

bool SetFileTimeByName(const Str& Name, const FILETIME& Time, uint32_t Options) {
  FILETIME t = Time;
  TTimeZoneConv conv{};
  if (KeepsUtc(GetFileSystemKind(Name))) {
    if (ConvertFileTime(t, conv, (Options & 1) ? TzLocalToUtc : TzLocalToUtc | TzBiasesOnly) &&
        !(Options & 0x80000000u))
      AddMinutesToFileTime(t, BiasDifference(conv));
  } else {
    // Mirrors LocalFileTimes for such volumes with the steps in opposite order: the zone
    // conversion comes first, then the system's local-to-UTC step.
    if (!(Options & 1)) ConvertFileTime(t, conv, 0);
    FILETIME utc;
    if (LocalFileTimeToFileTime(&t, &utc)) t = utc;
  }
  HANDLE h = OpenFileByMode(Name, fmWriteShared);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Creation, last access and last write all get the same time.
  BOOL ok = SetFileTime(h, &t, &t, &t);
  CloseHandle(h);
  return ok != 0;
}

bool TextToFileTime(const Str& Text, FILETIME& Time) {
  SYSTEMTIME st;
  SystemTimeFromText(Text, st);
  Time = FILETIME{};
  return SystemTimeToFileTime(&st, &Time) != 0;
}
