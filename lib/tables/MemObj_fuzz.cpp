// Loads outside bytes as a saved field, line and record table. Whatever
// loads must hold together: its rows show its records, its cells read
// back, saving it gives bytes that load again and save the same, and the
// table survives sorting, searching, copying records and clearing.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tables/MemObj.h"

namespace {

// SaveToBuffer appends after the buffer's current Size, so the buffer starts out empty here and
// the result holds exactly one saved table.
std::vector<uint8_t> Save(const TMMemStream& t) {
  TMemBufInfo b;
  InitByteBuf(b);
  t.SaveToBuffer(b);
  std::vector<uint8_t> v(b.Data, b.Data + b.Size);
  ClearBuf(b);
  return v;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The two saved forms are compared with each other, not with the input, which may spell the same
// table differently: a line table's sorted word of 7 loads as true and saves as 1.
template <class T> void SaveLoadSave(const T& t) {
  std::vector<uint8_t> first = Save(t);
  T again;
  int32_t pos = 0;
  Check(again.LoadFromBuffer(first.data(), int32_t(first.size()), pos));
  Check(pos == int32_t(first.size()));
  Check(Save(again) == first);
}

// Equal counts and no record shown twice together make the row order a permutation of the records.
void CheckOrder(const TMMemStream& t) {
  Check(t.RowCount() == t.RecordCount());
  std::vector<uint8_t> seen(size_t(t.RecordCount()));
  for (int32_t r = 0; r < t.RowCount(); ++r) {
    int32_t rec = t.RecordOfRow(r);
    Check(t.IsValidRecord(rec) && !seen[size_t(rec)]);
    seen[size_t(rec)] = 1;
  }
}

void ExerciseFields(TMFldStream& t) {
  CheckOrder(t);
  for (int32_t f = 0; f < t.FieldCount(); ++f) {
    const TFixField* d = t.FieldDef(f);
    Check(d->Offset >= 0 && d->Offset + d->Size <= (t.RecordCount() ? t.RecordSize(0) : INT32_MAX));
    for (int32_t r = 0; r < t.RowCount() && r < 64; ++r) {
      if (d->Type == ftString) {
        Str s = t.GetString(f, r);
        Check(s.Length() >= 0);
      } else if (d->Type == ftBuffer) {
        TMemBufInfo* b = t.BufferCell(f, r);
        Check(b && b->Size >= 0 && b->Size <= b->Capacity && (b->Size == 0 || b->Data));
        if (b->Size > 0) Check(b->Data[b->Size - 1] == b->Data[b->Size - 1]);
      }
    }
  }
  SaveLoadSave(t);
  for (int32_t f = 0; f < t.FieldCount() && f < 4; ++f) {
    t.SetSortField(f);
    // Fields 0 and 2 sort ascending, 1 and 3 descending.
    t.SetSortFlags(f & 1 ? sfDescending : 0);
    t.SetSorted(true);
    CheckOrder(t);
    Str key("a");
    int32_t v = 1;
    t.FindString(f, key);
    t.FindInteger(f, v, fsBitsShared);
    t.SetSorted(false);
  }
  if (t.RowCount() > 0 && t.RowCount() < 4096) {
    t.AppendRecord(t.RowAddress(0));
    // With one row loaded, the append makes two and row 1 goes; with five it makes six and row 3
    // goes.
    t.DeleteRow(t.RowCount() / 2);
    CheckOrder(t);
    auto copy = CloneFldStream(t, false);
    // Saved bytes are compared because string and buffer cells hold addresses in memory, which
    // differ between a table and its copy.
    Check(Save(*copy) == Save(t));
  }
  t.Clear();
  Check(t.RecordCount() == 0);
}

void ExerciseLines(TMLineStream& t) {
  CheckOrder(t);
  const std::vector<uint32_t>& starts = t.Offsets();
  for (size_t i = 0; i < starts.size(); ++i) {
    // Equality is allowed, since an empty last line starts at the very end of the text.
    Check(starts[i] <= uint32_t(t.Records().Size));
    if (i) Check(starts[i - 1] <= starts[i]);
  }
  SaveLoadSave(t);
  if (t.RowCount() > 0) {
    Str line;
    t.GetLine(0, line);
    t.FindLine(line);
    t.SetLine(t.RowCount() - 1, Str("replaced"));
    // This insert comes before the delete, so even a one-line table still has a line at the end.
    t.InsertLine(0, Str("new"));
    t.DeleteLine(t.RowCount() - 1);
    CheckOrder(t);
  }
}

void ExerciseRecords(TMFixStream& t) {
  CheckOrder(t);
  SaveLoadSave(t);
  t.SetComparator(CompareTypedKeys);
  t.SortKey = ftBytes;
  t.SetSorted(true);
  CheckOrder(t);
  if (t.RowCount() > 0 && t.RowCount() < 4096) {
    // The table is still sorted, so the copy has to be placed beside a record with an equal key.
    t.AddRecord(t.RowAddress(0));
    t.DeleteRow(0);
    CheckOrder(t);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The limit of 1048576 bytes also keeps the int32_t conversion below exact.
  if (size > (1 << 20)) return 0;
  // An exact-size copy, so that a read past the end is seen.
  std::vector<uint8_t> copy(data, data + size);
  const int32_t n = int32_t(size);
  const uint8_t* p = size ? copy.data() : nullptr;
  {
    {
      TMFldStream t;
      int32_t pos = 0;
      if (t.LoadFromBuffer(p, n, pos)) {
        // Bytes may follow the saved table, so pos can stop short of n.
        Check(pos > 0 && pos <= n);
        ExerciseFields(t);
      } else {
        // A load checks everything before it replaces the table, so a refused input must leave
        // both the position and the empty table untouched.
        Check(pos == 0 && t.RecordCount() == 0 && t.FieldCount() == 0);
      }
    }
    {
      TMLineStream t;
      int32_t pos = 0;
      if (t.LoadFromBuffer(p, n, pos))
        ExerciseLines(t);
      else
        Check(pos == 0 && t.LineCount() == 0);
    }
    {
      TMFixStream t;
      int32_t pos = 0;
      if (t.LoadFromBuffer(p, n, pos))
        ExerciseRecords(t);
      else
        Check(pos == 0 && t.RecordCount() == 0);
    }
  }
  return 0;
}
