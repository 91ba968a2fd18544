// Line tables: variable-length text lines in one byte buffer, with the
// start of each line kept apart and the row order of the base table.
#include <algorithm>
#include <cstring>

#include "tables/MemObj.h"
#include "tables/MemObj_impl.h"
#include "text/Misc.h"

namespace {
// The text of an empty line when no text buffer exists.
const uint8_t kNoText[1] = {0};
} // namespace

TMLineStream::TMLineStream(uint32_t BufferFlags) : TMFixStream(BufferFlags) {
  FComparator = CompareTypedKeys;
}

TMLineStream::~TMLineStream() {
  FListeners.clear();
  FOffsets.clear();
  ClearBuf(FRecords);
  FIndex.Clear();
}

int32_t TMLineStream::LineStart(int32_t LineNo) const {
  return IsValidRecord(LineNo) ? int32_t(FOffsets[size_t(LineNo)]) : -1;
}

int32_t TMLineStream::LineLength(int32_t LineNo) const {
  if (!IsValidRecord(LineNo)) return 0;
  size_t next = size_t(LineNo) + 1;
  uint32_t end = next < FOffsets.size() ? FOffsets[next] : uint32_t(FRecords.Size);
  return int32_t(end - FOffsets[size_t(LineNo)]);
}

const uint8_t* TMLineStream::LineText(int32_t LineNo) const {
  if (!IsValidRecord(LineNo)) return nullptr;
  return FRecords.Data ? FRecords.Data + FOffsets[size_t(LineNo)] : kNoText;
}

uint8_t* TMLineStream::RecordAddress(int32_t LineNo) const {
  return const_cast<uint8_t*>(LineText(LineNo));
}

bool TMLineStream::GetLineInfo(int32_t LineNo, TStreamLineInfo& Info) const {
  Info = TStreamLineInfo();
  if (!IsValidRecord(LineNo)) return false;
  Info.LineNo = LineNo;
  Info.Start = LineStart(LineNo);
  Info.Length = Info.Length2 = LineLength(LineNo);
  Info.Text = LineText(LineNo);
  return true;
}

void TMLineStream::GetLine(int32_t Row, Str& Text) const {
  int32_t line = RecordOfRow(Row);
  if (!IsValidRow(Row) || !IsValidRecord(line)) {
    Text = Str();
    return;
  }
  Text = Str(LineText(line), LineLength(line));
}

bool TMLineStream::LocateOffset(int32_t ByteOffset, TRecordLocation& Where) const {
  Where = TRecordLocation();
  if (ByteOffset < 0 || ByteOffset >= FRecords.Size || FOffsets.empty()) return false;
  // The last line starting at or before the byte holds it (empty lines hold
  // no bytes).
  auto it = std::upper_bound(FOffsets.begin(), FOffsets.end(), uint32_t(ByteOffset));
  int32_t line = int32_t(it - FOffsets.begin()) - 1;
  Where.Row = PositionOfRecord(line);
  Where.Start = LineStart(line);
  Where.Size = LineLength(line);
  Where.Offset = ByteOffset - Where.Start;
  return true;
}

// The new line takes line number Row (the end for any row outside the
// table) and its text goes where that line's text began, so that the
// starts stay in line-number order whatever order the rows show.
int32_t TMLineStream::InsertLineBytes(int32_t Row, int32_t Length, const void* Data) {
  if (Length < 0) return -1;
  const int32_t lines = LineCount();
  const int32_t line = IsValidRow(Row) ? Row : lines;
  const int32_t pos = line < lines ? int32_t(FOffsets[size_t(line)]) : FRecords.Size;
  CheckedAdd(FRecords.Size, Length);
  if (Length > 0) InsertBytes(Length, 1, pos, Data, FRecords);
  FOffsets.insert(FOffsets.begin() + line, uint32_t(pos));
  for (size_t i = size_t(line) + 1; i < FOffsets.size(); ++i) FOffsets[i] += uint32_t(Length);
  if (line < lines) FIndex.Shift(uint32_t(line), 1);
  const int32_t row = SortedRowOf(line);
  FIndex.Insert(row, uint32_t(line));
  NotifyEx(scInserted, -1, line, 1);
  return row;
}

int32_t TMLineStream::AddLineBytes(int32_t Length, const void* Data) {
  if (Length < 0) return -1;
  const int32_t pos = FRecords.Size;
  CheckedAdd(pos, Length);
  if (Length > 0) InsertBytes(Length, 1, -1, Data, FRecords);
  FOffsets.push_back(uint32_t(pos));
  const int32_t row = FIndex.Count();
  FIndex.Insert(row, uint32_t(FOffsets.size() - 1));
  return row;
}

bool TMLineStream::DeleteLine(int32_t Row) {
  if (!IsValidRow(Row)) return false;
  const int32_t line = RecordOfRow(Row);
  const int32_t len = LineLength(line);
  const int32_t start = int32_t(FOffsets[size_t(line)]);
  if (len > 0) DeleteBytes(len, 1, start, FRecords);
  FOffsets.erase(FOffsets.begin() + line);
  for (size_t i = size_t(line); i < FOffsets.size(); ++i) FOffsets[i] -= uint32_t(len);
  if (line < LineCount()) FIndex.Shift(uint32_t(line) + 1, -1);
  FIndex.Remove(Row);
  NotifyEx(scDeleted, -1, Row, 1);
  return true;
}

int32_t TMLineStream::DeleteRowList(const std::vector<int32_t>& Rows) {
  // Lines have their own sizes: they go one by one, from the last row.
  std::vector<int32_t> rows(Rows);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  int32_t done = 0;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (DeleteLine(*it)) ++done;
  return done;
}

int32_t TMLineStream::ReplaceInLine(int32_t Row, int32_t Offset, int32_t OldLength,
                                    const void* Source, int32_t NewLength) {
  if (!IsValidRow(Row)) return -1;
  const int32_t line = RecordOfRow(Row);
  const int32_t len = LineLength(line);
  if (OldLength < 0) {
    OldLength = len;
    Offset = 0;
  }
  if (Offset < 0 || NewLength < 0 || int64_t(Offset) + OldLength > len) return -1;
  CheckedAdd(FRecords.Size - OldLength, NewLength);
  ReplaceBytes(NewLength, OldLength, 1, int32_t(FOffsets[size_t(line)]) + Offset, Source, FRecords);
  const uint32_t delta = uint32_t(NewLength - OldLength);
  for (size_t i = size_t(line) + 1; i < FOffsets.size(); ++i) FOffsets[i] += delta;
  // Only a sorted table re-places the line: in any other order it stays.
  int32_t now = Row;
  if (FSorted) {
    FIndex.Remove(Row);
    now = FindInsertRow(line);
    FIndex.Insert(now, uint32_t(line));
  }
  NotifyEx(scModified, -1, Row, 0);
  return now;
}

int32_t TMLineStream::FindLine(const Str& Text, uint32_t Flags) {
  int32_t row;
  FindLineText(row, nullptr, Text.Ptr(), Text.Length(), Flags);
  return row;
}

bool TMLineStream::FindLineText(int32_t& Row, TSearchLocator* Locator, const void* Key,
                                int32_t KeyLength, uint32_t Flags) {
  FComparator = CompareTypedKeys;
  Row = LinearSearch(Locator, Key, KeyLength, (Flags & 0xFFFF0000u) | uint32_t(ftBytes),
                     CompareTypedKeys);
  return Row >= 0;
}

void TMLineStream::Clear() {
  FOffsets.clear();
  FOffsets.shrink_to_fit();
  TMFixStream::Clear();
}

// Lines sort as text unless the owner chose a type through SortKey.
uint32_t TMLineStream::GetSortFlags() const {
  uint32_t flags = TMFixStream::GetSortFlags();
  return (flags & 0xFFFF) == 0 ? flags | uint32_t(ftBytes) : flags;
}

std::unique_ptr<TMLineStream> CloneLineStream(const TMLineStream& Source, bool CopyListeners) {
  auto t = std::make_unique<TMLineStream>(Source.Records().Flags & ~bufFixed);
  t->Assign(&Source, CopyListeners);
  return t;
}
