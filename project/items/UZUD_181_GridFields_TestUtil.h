// Small item-table definitions, a fake grid and a listener log shared by the
// item-table tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"

// Readable failures.
inline void PrintTo(const Str& S, std::ostream* Os) {
  *Os << '"' << S.View() << '"';
}

namespace gridfields_test {

// A files-like layout: two group columns, path fields, size, link ids,
// bitness and state bits.
inline const TColumnField kFileFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftBoolean, 0, "Extras", nullptr},
    {ftString, 0, "@FLD@FileOut", nullptr},
    {ftString, 0, "@FLD@FileDir", nullptr},
    {ftString, 0, "@FLD@FileSizeS", nullptr},
    {ftString, 0, "@FLD@FullOutPath", nullptr},
    {ftInteger, 0, "@FLD@FileSize", nullptr},
    {ftInteger, 0, "@FLD@FileLinkId", nullptr},
    {ftInteger, 0, "@FLD@FileExecId", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftInteger, 0, "@FLD@State", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
};
inline const ColumnAttributes kFileAttrs[] = {
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 4, 4},
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 4, 4},
    {250, 0xFFFFFF, 0xC0C0C0, 0x10010000, 0x800, 0x400, 4, 4, 2, 2},
    {84, 0xFAFFF5, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 7, 0x900, 0x400, 4, 4, 2, 2},
    {}, {}, {}, {}, {}, {}, {}, {},
};
// Display order: BASE, the output name, folder and size (the group column
// Extras is inserted after BASE by the owner, as the builder does).
inline const char* const kFileList1[] = {"BASE", "@FLD@FileOut", "@FLD@FileDir",
                                         "@FLD@FileSizeS", "", "", "", "", "", "", "", "", ""};
inline const char* const kFileList2[] = {"BASE", "Extras", "@FLD@FileOut", "@FLD@FileDir",
                                         "@FLD@FileSize", "", "", "", "", "", "", "", ""};
inline const char* const kFileList3[] = {"Base", "Extras", "Output name", "Output folder", "Size",
                                         "", "", "", "", "", "", "", ""};
inline const ColumnDefinitionTable kFilesDef = {13, 13, kFileFields, kFileAttrs,
                                                kFileList1, kFileList2, kFileList3};

// Shortcuts: a name, the linked file's id and path, group columns.
inline const TColumnField kLinkFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftBoolean, 0, "Extras", nullptr},
    {ftString, 0, "@FLD@Caption", nullptr},
    {ftInteger, 0, "@FLD@FileLinkId", nullptr},
    {ftString, 0, "@FLD@LinkLinked", nullptr},
    {ftInteger, 0, "@FLD@FileExecId", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
};
inline const char* const kLinkList1[] = {"@FLD@Caption", "@FLD@LinkLinked"};
inline const ColumnDefinitionTable kLinksDef = {7, 2, kLinkFields, nullptr,
                                                kLinkList1, nullptr, nullptr};

struct TLog;

// A fake grid: remembers what the model asked of it.
struct TFakeGrid : TGridPort {
  TLog* Log = nullptr; // logs each new row count as listener 3
  int32_t Rows = 1, Cols = 6, Fixed = 1, CurRow = 1, CurCol = 1;
  TRangeSet Selected;
  std::vector<int32_t> Widths = std::vector<int32_t>(16, 64);
  int32_t Clicks = 0, Repaints = 0;
  std::vector<int32_t> InvalidatedCols;

  int32_t RowCount() const override { return Rows; }
  void SetRowCount(int32_t Count) override;
  int32_t ColCount() const override { return Cols; }
  void SetColCount(int32_t Count) override { Cols = Count; }
  int32_t FixedCols() const override { return Fixed; }
  void SetFixedCols(int32_t Count) override { Fixed = Count; }
  int32_t Row() const override { return CurRow; }
  int32_t Col() const override { return CurCol; }
  void SetCurrentCell(int32_t C, int32_t R) override {
    CurCol = C;
    CurRow = R;
  }
  void GetSelectedRows(TRangeSet& R) const override { R = Selected; }
  void SetSelectedRows(const TRangeSet& R) override { Selected = R; }
  int32_t ColWidth(int32_t C) const override { return Widths.at(size_t(C)); }
  void SetColWidth(int32_t C, int32_t W) override { Widths.at(size_t(C)) = W; }
  void InvalidateAll() override { ++Repaints; }
  void InvalidateCell(int32_t, int32_t) override { ++Repaints; }
  void InvalidateCol(int32_t C) override { InvalidatedCols.push_back(C); }
  void InvalidateRows(int32_t, int32_t) override { ++Repaints; }
  void Click() override { ++Clicks; }

  // Selects grid rows First..Last.
  void Select(int32_t First, int32_t Last) {
    NewRangeSet(Selected);
    ReserveRangeSet(Selected, Rows);
    AddRange(Selected, First, Last);
  }
};

// One call a listener received.
struct TCall {
  int Listener;
  uint32_t Flags;
  int32_t Row;
  bool operator==(const TCall&) const = default;
};

struct TLog {
  std::vector<TCall> Calls;
  int Modified = 0;
};

inline void TFakeGrid::SetRowCount(int32_t Count) {
  Rows = Count;
  if (Log) Log->Calls.push_back({3, 0, Count});
}

// A listener that logs under its number (the object is a TLogListener).
struct TLogListener {
  TLog* Log;
  int Number;
  void Changed(TMMemStream*, uint32_t Flags, int32_t, int32_t Row, intptr_t) {
    Log->Calls.push_back({Number, Flags, Row});
  }
};

// A files table with a fake grid, one header row, the host reset and the
// modified mark counted.
struct TFilesFixture {
  TFakeGrid Grid;
  TMainStream_Info Files;
  TLog Log;

  explicit TFilesFixture(uint32_t Flags = 0) {
    ResetProjectHost();
    ProjectHost.SetModified = [this](bool) { ++Log.Modified; };
    CreateItemTable(Files, kFilesDef, &Grid, Flags);
    Files.HeaderRows = 1;
    Files.FirstDataCol = 1;
  }
  ~TFilesFixture() {
    FreeItemTable(Files);
    ResetProjectHost();
  }
  TFilesFixture(const TFilesFixture&) = delete;
  TFilesFixture& operator=(const TFilesFixture&) = delete;

  TMFldStream& T() { return *Files.Stream; }
  int32_t F(const char* Name) { return T().FieldIndexByName(Str(Name)); }
  // A row with output name, folder and size.
  int32_t Add(const char* Out, const char* Dir = "", int32_t Size = 0) {
    int32_t r = T().AppendRecord(nullptr);
    T().SetString(F("@FLD@FileOut"), r, Str(Out));
    T().SetString(F("@FLD@FileDir"), r, Str(Dir));
    T().SetInteger(F("@FLD@FileSize"), r, Size);
    return r;
  }
  std::string Out(int32_t Row) { return std::string(T().GetString(F("@FLD@FileOut"), Row).View()); }
};

inline std::vector<std::pair<int32_t, int32_t>> Ranges(const TRangeSet& Set) {
  std::vector<std::pair<int32_t, int32_t>> v;
  for (int32_t i = 0; i < RangeSetCount(Set); ++i)
    v.push_back({GetRangeItem(Set, i)->First, GetRangeItem(Set, i)->Last});
  return v;
}

// Fills the string, integer, boolean and buffer cells of a record with
// values made from Seed and the field's index; other cells stay as they are.
inline void FillValueCells(TMFldStream& T, int32_t Row, int32_t Seed) {
  for (int32_t f = 0; f < T.FieldCount(); ++f) {
    const TFixField& d = *T.FieldDef(f);
    int32_t v = Seed * 100 + f;
    switch (d.Type) {
    case ftString: T.SetString(f, Row, Str(("t" + std::to_string(v)).c_str())); break;
    case ftInteger: T.SetInteger(f, Row, v); break;
    case ftBoolean: T.SetBoolean(f, Row, (v & 1) != 0); break;
    case ftBuffer: {
      std::string bytes = "buf" + std::to_string(v);
      T.SetBufferCell(f, Row, int32_t(bytes.size()), bytes.data());
      break;
    }
    default: break;
    }
  }
}

} // namespace gridfields_test

