// The installed time of a file row as the user sees it.
#include <windows.h>

#include "project/items/UZUD_181_GridFields.h"
#include "sys/TimeUt.h"

void GetInstalledTimeText(const TMFldStream* Table, int32_t Row, SYSTEMTIME& Time, Str& Text) {
  Time = SYSTEMTIME();
  Text = Str();
  if (!Table || Row < 0) return;
  const int32_t f = Table->FieldIndexByName(Str("@FLD@FileITime"));
  Table->GetCell(f, Row, &Time, ftSystemTime);
  if (Time.wYear == 0 && Time.wMonth == 0 && Time.wDay == 0)
    Text = Table->GetStringByName(Str("@FLD@FileITimeS"), Row);
  else
    SystemTimeToText(Time, Text);
}
