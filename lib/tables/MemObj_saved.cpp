// The saved form of record, field and line tables, written and read back.
#include <climits>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "tables/MemObj.h"
#include "tables/MemObj_impl.h"
#include "text/Misc.h"

void TSavedWriter::Order(const TRowIndex& Order) {
  for (int32_t r = 0; r < Order.Count(); ++r, P += 4) PutU32At(P, Order.Get(r));
}

uint8_t* GrowSaved(TMemBufInfo& Buffer, int64_t Bytes) {
  const int32_t old = Buffer.Size;
  SetBufSize(Buffer, CheckedBufSize(int64_t(old) + Bytes));
  return Buffer.Data + old;
}

bool ReadOrder(TSavedReader& R, int32_t Count, std::vector<uint32_t>& Order) {
  const uint8_t* p;
  if (!R.Take(4 * int64_t(Count), p)) return false;
  Order.resize(size_t(Count));
  std::vector<uint8_t> seen(static_cast<size_t>(Count));
  for (size_t i = 0; i < Order.size(); ++i, p += 4) {
    uint32_t v = GetU32At(p);
    if (v >= uint32_t(Count) || seen[v]) return false;
    seen[v] = 1;
    Order[i] = v;
  }
  return true;
}

bool ReadRecordPart(TSavedReader& R, TSavedRecordPart& Part) {
  uint32_t sorted;
  if (!R.Count(Part.RecordSize) || !R.Count(Part.Count)) return false;
  int64_t bytes = int64_t(Part.Count) * Part.RecordSize;
  // Records, order and flag must all be there before anything is taken.
  if (bytes + 4 * int64_t(Part.Count) + 4 > R.Left()) return false;
  if (!R.Take(bytes, Part.Records) || !ReadOrder(R, Part.Count, Part.Order) || !R.U32(sorted))
    return false;
  Part.Sorted = sorted != 0;
  return true;
}

// ---- Line tables ----

int64_t TMLineStream::SavedSize() const {
  return 12 + int64_t(FRecords.Size) + 8 * int64_t(LineCount());
}

void TMLineStream::WriteSaved(TSavedWriter& Out) const {
  Out.U32(uint32_t(FRecords.Size));
  Out.U32(uint32_t(LineCount()));
  Out.Bytes(FRecords.Data, size_t(FRecords.Data ? FRecords.Size : 0));
  Out.Order(FIndex);
  for (uint32_t start : FOffsets) Out.U32(start);
  Out.U32(FSorted ? 1 : 0);
}

void TMLineStream::SaveToBuffer(TMemBufInfo& Buffer) const {
  TSavedWriter out{GrowSaved(Buffer, SavedSize())};
  WriteSaved(out);
}

bool TMLineStream::LoadFromBufferAt(const void* Data, int32_t Size, int32_t& Position) {
  TSavedReader r(Data, Size, Position);
  int32_t textSize, lines;
  const uint8_t *text, *starts;
  std::vector<uint32_t> order;
  uint32_t sorted;
  if (!r.Valid() || !r.Count(textSize) || !r.Count(lines)) return false;
  if (int64_t(textSize) + 8 * int64_t(lines) + 4 > r.Left()) return false;
  if (!r.Take(textSize, text) || !ReadOrder(r, lines, order) ||
      !r.Take(4 * int64_t(lines), starts) || !r.U32(sorted))
    return false;
  // Lines start at 0, in ascending order, inside the text: then every line
  // runs from its start to the next one's or to the end of the text.
  std::vector<uint32_t> offsets(static_cast<size_t>(lines));
  uint32_t prev = 0;
  for (size_t i = 0; i < offsets.size(); ++i) {
    uint32_t s = GetU32At(starts + 4 * i);
    if ((i == 0 && s != 0) || s < prev || s > uint32_t(textSize)) return false;
    offsets[i] = prev = s;
  }
  if (lines == 0 && textSize != 0) return false;

  ClearBuf(FRecords);
  FRecords.ItemSize = 1;
  SetBufSize(FRecords, textSize);
  if (textSize > 0) std::memcpy(FRecords.Data, text, size_t(textSize));
  FOffsets.swap(offsets);
  FIndex.Assign(order.data(), lines);
  FSavedIndex.clear();
  FSorted = sorted != 0;
  Position = r.Position();
  return true;
}

// ---- Field tables ----

namespace {

// The saved size of a cell: strings and run-time cells are one word,
// buffers eight words; every other cell is saved as it lies in memory.
int32_t SavedCellSize(const TFixField& F) {
  switch (F.Type) {
  case ftString:
  case ftRunTime: return 4;
  case ftBuffer: return 32;
  default: return F.Size;
  }
}

// The cell size a saved type must have (-1: the caller's size).
int32_t FixedSavedSize(int32_t Type) {
  switch (Type) {
  case ftInteger:
  case ftBoolean:
  case ftString:
  case ftSingle:
  case ftRunTime:
  case ftDword: return 4;
  case ftSystemTime: return 16;
  case ftFileTime:
  case ftDouble:
  case ftInt64: return 8;
  case ftExtended: return 10;
  case ftBuffer: return 32;
  default: return -1;
  }
}

// A buffer cell's line number takes the place of its data address.
static_assert(offsetof(TMemBufInfo, Data) == 0);

void PackBufferCell(const uint8_t* Cell, uint8_t* Saved) {
  TMemBufInfo b;
  std::memcpy(static_cast<void*>(&b), Cell, sizeof b);
  // The capacity a growable buffer of this size and step has: a loaded
  // buffer is allocated exactly, and its saved form must not depend on that.
  int64_t cap = b.Capacity;
  if (!(b.Flags & bufFixed)) {
    int64_t step = b.GrowBy > 1 ? b.GrowBy : 1;
    cap = b.Size <= 0 ? 0 : (int64_t(b.Size) + step - 1) / step * step;
    if (cap > INT32_MAX) cap = INT32_MAX;
  }
  PutU32At(Saved, GetU32At(Cell)); // the line number SaveCell put in place of the address
  PutU32At(Saved + 4, uint32_t(b.Size));
  PutU32At(Saved + 8, uint32_t(cap));
  PutU32At(Saved + 12, uint32_t(b.GrowBy));
  PutU32At(Saved + 16, uint32_t(b.Count));
  PutU32At(Saved + 20, uint32_t(b.ItemSize));
  PutU32At(Saved + 24, b.Flags);
  PutU32At(Saved + 28, 0); // the resize hook: an address, never saved
}

void UnpackBufferCell(const uint8_t* Saved, uint8_t* Cell) {
  TMemBufInfo b;
  b.Size = int32_t(GetU32At(Saved + 4));
  b.Capacity = int32_t(GetU32At(Saved + 8));
  b.GrowBy = int32_t(GetU32At(Saved + 12));
  b.Count = int32_t(GetU32At(Saved + 16));
  b.ItemSize = int32_t(GetU32At(Saved + 20));
  b.Flags = GetU32At(Saved + 24);
  std::memcpy(Cell, static_cast<const void*>(&b), sizeof b);
  PutU32At(Cell, GetU32At(Saved)); // the line number, read back by LoadCell
}

} // namespace

void TMFldStream::SaveToBuffer(TMemBufInfo& Buffer) const {
  const int32_t n = RecordCount();
  const int32_t fields = FieldCount();
  std::vector<int32_t> savedOffset(static_cast<size_t>(fields)),
      savedSize(static_cast<size_t>(fields));
  int64_t rec = 0;
  for (int32_t i = 0; i < fields; ++i) {
    savedOffset[size_t(i)] = int32_t(rec);
    savedSize[size_t(i)] = SavedCellSize(FFields[size_t(i)].Def);
    rec = CheckedInt32(rec + savedSize[size_t(i)]);
  }
  const int32_t s = int32_t(rec);
  // Every byte of the saved records belongs to a cell and is written below.
  std::unique_ptr<uint8_t[]> records(new uint8_t[size_t(CheckedBufSize(int64_t(n) * s)) + 1]);

  // The string table: line 0 is the empty line, then per field its name and
  // the texts of its cells in physical order.
  TMLineStream strings;
  int64_t textBytes = 0;
  for (const TFieldEntry& e : FFields) {
    textBytes += e.Def.Name.Length();
    if (e.Def.Type == ftString || e.Def.Type == ftBuffer)
      for (int32_t r = 0; r < n; ++r) {
        TMemBufInfo b;
        const uint8_t* cell = RecordAddress(r) + e.Def.Offset;
        if (e.Def.Type == ftString)
          textBytes += StrCellLength(cell);
        else {
          std::memcpy(static_cast<void*>(&b), cell, sizeof b);
          textBytes += b.Size;
        }
      }
  }
  strings.SetGrowBytes(int32_t(textBytes < INT32_MAX - 4096 ? textBytes + 4096 : INT32_MAX));
  strings.AddLineBytes(0, nullptr);

  const int32_t entrySize = 40 + FExtraSize;
  std::vector<uint8_t> schema(static_cast<size_t>(fields) * size_t(entrySize));
  std::vector<uint8_t> cell;
  for (int32_t i = 0; i < fields; ++i) {
    const TFieldEntry& e = FFields[size_t(i)];
    const TFixField& d = e.Def;
    uint8_t* entry = schema.data() + size_t(i) * size_t(entrySize);
    int32_t nameLine = strings.AddLineText(d.Name);
    std::vector<uint8_t> extra(e.Extra);
    if (OnSaveField) OnSaveField(d, extra.empty() ? nullptr : extra.data(), strings);
    // Strings, buffers and run-time cells always take their own routines:
    // their memory form holds addresses, which never reach the saved bytes.
    TFixField own = d;
    if (d.Type == ftString || d.Type == ftBuffer || d.Type == ftRunTime) SetFieldRoutines(own);
    cell.resize(size_t(d.Size));
    for (int32_t r = 0; r < n; ++r) {
      uint8_t* out = records.get() + size_t(r) * size_t(s) + size_t(savedOffset[size_t(i)]);
      if (d.Size > 0) std::memcpy(cell.data(), RecordAddress(r) + d.Offset, cell.size());
      if (own.SaveCell) own.SaveCell(cell.data(), own, strings);
      if (d.Type == ftString || d.Type == ftRunTime)
        PutU32At(out, GetU32At(cell.data()));
      else if (d.Type == ftBuffer)
        PackBufferCell(cell.data(), out);
      else if (d.Size > 0)
        std::memcpy(out, cell.data(), cell.size());
    }
    PutU32At(entry, uint32_t(d.Type));
    PutU32At(entry + 4, uint32_t(savedOffset[size_t(i)]));
    PutU32At(entry + 8, uint32_t(savedSize[size_t(i)]));
    PutU32At(entry + 36, uint32_t(nameLine));
    if (!extra.empty()) std::memcpy(entry + 40, extra.data(), extra.size());
  }

  TSavedWriter out{
      GrowSaved(Buffer, SavedRecordPartSize(s) + 8 + int64_t(schema.size()) + strings.SavedSize())};
  WriteRecordPart(out, s, records.get());
  out.U32(uint32_t(entrySize));
  out.U32(uint32_t(fields));
  out.Bytes(schema.data(), schema.size());
  strings.WriteSaved(out);
}

bool TMFldStream::LoadFromBufferAt(const void* Data, int32_t Size, int32_t& Position) {
  TSavedReader r(Data, Size, Position);
  TSavedRecordPart part;
  int32_t entrySize, fields;
  const uint8_t* schema;
  if (!r.Valid() || !ReadRecordPart(r, part) || !r.Count(entrySize) || !r.Count(fields))
    return false;
  if (entrySize < 40 || !r.Take(int64_t(fields) * entrySize, schema)) return false;
  TMLineStream strings;
  int32_t pos = r.Position();
  if (!strings.LoadFromBufferAt(Data, Size, pos)) return false;
  const int32_t lines = strings.LineCount();
  const int32_t n = part.Count, s = part.RecordSize;

  // The schema: cells in field order from offset 0, each of its type's
  // size, filling the record exactly; names are lines of the string table.
  struct TSavedField {
    int32_t Type, Offset, Size;
    uint32_t NameLine;
    const uint8_t* Extra;
  };
  std::vector<TSavedField> saved(static_cast<size_t>(fields));
  // Lines named by more than one text (a name or a text cell) are read
  // into one string that they all share: a table whose cells name one
  // line many times costs no more than the line. Buffers own their bytes:
  // together they copy no more than the string table holds, so a damaged
  // table cannot make the reader copy one line over and over.
  std::vector<uint8_t> uses(static_cast<size_t>(lines));
  auto use = [&](uint32_t Line) {
    if (Line != 0 && uses[Line] < 2) ++uses[Line];
  };
  int64_t at = 0;
  for (int32_t i = 0; i < fields; ++i) {
    const uint8_t* e = schema + size_t(i) * size_t(entrySize);
    TSavedField& f = saved[size_t(i)];
    f.Type = int32_t(GetU32At(e));
    f.Offset = int32_t(GetU32At(e + 4));
    f.Size = int32_t(GetU32At(e + 8));
    f.NameLine = GetU32At(e + 36);
    f.Extra = e + 40;
    int32_t fixed = FixedSavedSize(f.Type);
    if (f.Offset != at || f.Size < 0 || (fixed >= 0 && f.Size != fixed)) return false;
    if (f.NameLine >= uint32_t(lines)) return false;
    use(f.NameLine);
    at += f.Size;
  }
  if (at != s) return false;

  // Every text and buffer cell names a line.
  int64_t budget = strings.Records().Size;
  for (const TSavedField& f : saved) {
    if (f.Type != ftString && f.Type != ftBuffer) continue;
    for (int32_t rec = 0; rec < n; ++rec) {
      const uint8_t* c = part.Records + size_t(rec) * size_t(s) + size_t(f.Offset);
      uint32_t line = GetU32At(c);
      if (line >= uint32_t(lines)) return false;
      if (f.Type == ftString) {
        use(line);
        continue;
      }
      int32_t len = strings.LineLength(int32_t(line));
      int32_t itemSize = int32_t(GetU32At(c + 20));
      if (itemSize < 0 || (line != 0 && itemSize > 1 && len % itemSize != 0)) return false;
      if ((budget -= len) < 0) return false;
    }
  }
  std::unordered_map<uint32_t, Str> shared;
  auto lineText = [&](uint32_t Line) {
    if (Line == 0) return Str();
    const int32_t l = int32_t(Line);
    if (uses[Line] < 2) return Str(strings.LineText(l), strings.LineLength(l));
    auto it = shared.find(Line);
    if (it == shared.end())
      it = shared.emplace(Line, Str(strings.LineText(l), strings.LineLength(l))).first;
    return it->second;
  };

  // The memory layout of the schema.
  std::vector<TFieldEntry> entries(static_cast<size_t>(fields));
  for (int32_t i = 0; i < fields; ++i) {
    TFieldEntry& e = entries[size_t(i)];
    const TSavedField& f = saved[size_t(i)];
    e.Def.Type = f.Type;
    e.Def.Size = f.Size;
    SetFieldRoutines(e.Def);
    e.Def.Name = lineText(f.NameLine);
    e.Extra.assign(f.Extra, f.Extra + (entrySize - 40));
  }
  const int32_t memSize = LayOutFields(entries);

  // Nothing can fail from here on but memory: the table is replaced.
  FreeAllCells();
  DropRecordIds();
  ClearBuf(FRecords);
  FRecords.Count = 0;
  FRecords.ItemSize = memSize;
  if (memSize > 0)
    SetBufSize(FRecords, CheckedBufSize(int64_t(n) * memSize));
  else
    FRecords.Count = n;
  FFields.swap(entries);
  FExtraSize = entrySize - 40;
  FIndex.Assign(part.Order.data(), n);
  FSavedIndex.clear();
  FSorted = part.Sorted;

  for (int32_t i = 0; i < fields; ++i) {
    TFixField& d = FFields[size_t(i)].Def;
    const TSavedField& f = saved[size_t(i)];
    if (OnLoadField) {
      const int32_t offset = d.Offset, size = d.Size;
      OnLoadField(d, FExtraSize > 0 ? FFields[size_t(i)].Extra.data() : nullptr, strings);
      // The handler may install routines; the layout and the routines of
      // cells that own memory are not its to change.
      d.Type = f.Type;
      d.Offset = offset;
      d.Size = size;
      if (d.Type == ftString || d.Type == ftBuffer || d.Type == ftRunTime) SetFieldRoutines(d);
    }
    for (int32_t rec = 0; rec < n && d.Size > 0; ++rec) {
      const uint8_t* src = part.Records + size_t(rec) * size_t(s) + size_t(f.Offset);
      uint8_t* cell = RecordAddress(rec) + d.Offset;
      if (d.Type == ftString) {
        // What LoadString does, with the shared lines.
        Str text = lineText(GetU32At(src));
        char* p = text.Detach();
        std::memcpy(cell, &p, sizeof p);
        continue;
      }
      if (d.Type == ftBuffer)
        UnpackBufferCell(src, cell);
      else if (d.Type != ftRunTime)
        std::memcpy(cell, src, size_t(d.Size));
      if (d.LoadCell) d.LoadCell(cell, d, strings);
    }
  }
  RefreshFieldDefs();
  Position = pos;
  return true;
}
