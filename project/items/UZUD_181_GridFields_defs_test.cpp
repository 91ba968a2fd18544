// Item table definitions: every table is created from its definition,
// the definitions match the committed dump field by field and line by
// line, and every table saves, loads and saves again to the same bytes with
// no run-time object reaching the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_TestUtil.h"

namespace {

// The words follow record bytes and text of varying length, so one can start at an address that is
// not a multiple of four. Copying with memcpy reads it anyway, in the machine's own byte order.
uint32_t U32(const uint8_t* P) {
  uint32_t v;
  std::memcpy(&v, P, 4);
  return v;
}

// The saved form of a field table, taken apart.
struct TSavedTable {
  uint32_t RecordSize = 0, Records = 0;
  // Points into the parsed buffer rather than to a copy, so it must not be used after ClearBuf on
  // that buffer. The names and extra bytes in Fields are copies and outlive it.
  const uint8_t* RecordBytes = nullptr;
  struct TField {
    uint32_t Type, Offset, Size;
    std::string Name;
    // What an entry holds past its first 40 bytes: empty for a 40-byte entry, ten attribute words
    // for an 80-byte one.
    std::vector<uint8_t> Extra;
  };
  std::vector<TField> Fields;
};

// Walks the buffer front to back, because the start of each block follows from the sizes read
// before it. It expects a complete buffer as SaveToBuffer writes it, with schema entries of at
// least 40 bytes.
TSavedTable ParseSaved(const TMemBufInfo& B) {
  TSavedTable t;
  const uint8_t* p = B.Data;
  t.RecordSize = U32(p);
  t.Records = U32(p + 4);
  t.RecordBytes = p + 8;
  // Steps over the two header words, the records, one further word per record and one single word.
  // With 3 records of 20 bytes that is 8 + 60 + 12 + 4 = 84 bytes to the schema header.
  p += 8 + size_t(t.RecordSize) * t.Records + 4 * size_t(t.Records) + 4;
  uint32_t entry = U32(p), fields = U32(p + 4);
  const uint8_t* schema = p + 8;
  const uint8_t* st = schema + size_t(entry) * fields;
  uint32_t textSize = U32(st), lines = U32(st + 4);
  const uint8_t* text = st + 8;
  // A block of one word per line lies between the text and the line starts and is stepped over
  // here.
  const uint8_t* offsets = text + textSize + 4 * size_t(lines);
  for (uint32_t i = 0; i < fields; ++i) {
    const uint8_t* e = schema + size_t(i) * entry;
    uint32_t line = U32(e + 36);
    uint32_t from = U32(offsets + 4 * line);
    uint32_t to = line + 1 < lines ? U32(offsets + 4 * (line + 1)) : textSize;
    t.Fields.push_back({U32(e), U32(e + 4), U32(e + 8),
                        std::string(reinterpret_cast<const char*>(text) + from, to - from),
                        std::vector<uint8_t>(e + 40, e + entry)});
  }
  return t;
}

// Keeps a list line with breaks in it on a single dump line, since the comparison with the
// committed file goes line by line. Backslashes already in the text pass through unchanged.
std::string Escaped(const Str& S) {
  std::string s(S.View()), out;
  for (char c : s)
    out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// One definition as the dump shows it: the saved schema (type, size, the
// ten attribute words) and the three column lists of the table made from it.
void DumpDefinition(const char* Name, const ColumnDefinitionTable& Def, std::ostringstream& Out) {
  TMainStream_Info t;
  CreateItemTable(t, Def, nullptr, 0);
  TMemBufInfo saved;
  // No record has been added, so the buffer carries the schema with a record count of 0, which is
  // all the dump needs.
  t.Stream->SaveToBuffer(saved);
  TSavedTable s = ParseSaved(saved);
  Out << "definition " << Name << " fields=" << s.Fields.size()
      << " lines=" << t.ColumnOrder->LineCount()
      << " attributes=" << (t.Stream->ExtraSize() == 40 ? "yes" : "no") << "\n";
  // Large enough for the widest attribute line: five signed numbers of 11 characters, five hex
  // words of 8, nine separators and the final zero make 105.
  char buf[160];
  for (size_t i = 0; i < s.Fields.size(); ++i) {
    const TSavedTable::TField& f = s.Fields[i];
    Out << "  field " << i << " " << f.Name << " type=" << f.Type << " size=" << f.Size
        << " attrs=";
    // A definition without attribute words has no extra bytes; it prints a dash, so each field
    // still takes exactly one line of the dump.
    if (f.Extra.size() == 40) {
      uint32_t w[10];
      std::memcpy(w, f.Extra.data(), 40);
      std::snprintf(buf, sizeof buf, "%d %X %X %X %X %X %d,%d,%d,%d", int32_t(w[0]), w[1], w[2],
                    w[3], w[4], w[5], int32_t(w[6]), int32_t(w[7]), int32_t(w[8]), int32_t(w[9]));
      Out << buf << "\n";
    } else {
      Out << "-\n";
    }
  }
  // The order of this array gives the lists their numbers in the dump: list1 is the column order,
  // list2 the sort keys, list3 the captions.
  const TMLineStream* lists[3] = {t.ColumnOrder.get(), t.SortKeys.get(), t.Captions.get()};
  for (int l = 0; l < 3; ++l)
    for (int32_t j = 0; j < lists[l]->RowCount(); ++j) {
      Str line;
      lists[l]->GetLine(j, line);
      Out << "  list" << l + 1 << " " << j << " \"" << Escaped(line) << "\"\n";
    }
  ClearBuf(saved);
  FreeItemTable(t);
}

struct TNamedDef {
  const char* Name;
  const ColumnDefinitionTable* Def;
};
// The sequence and the names are part of the committed dump, so moving, renaming or adding an
// entry changes the expected file too. A definition shared by several tables stands here once, as
// Sel does for its three lists.
const TNamedDef kDefinitions[] = {
    {"Files", &ColumnDef_Files},
    {"TempFiles", &ColumnDef_TempFiles},
    {"Links", &ColumnDef_Links},
    {"Regs", &ColumnDef_Regs},
    {"Executions", &ColumnDef_Executions},
    {"IniEntries", &ColumnDef_IniEntries},
    {"SpecialSystemChanges", &ColumnDef_SpecialSystemChanges},
    {"EmbeddedFonts", &ColumnDef_EmbeddedFonts},
    {"Folders", &ColumnDef_Folders},
    {"LinksFolders", &ColumnDef_LinksFolders},
    {"Types", &ColumnDef_Types},
    {"Groups", &ColumnDef_Groups},
    {"AdditionalCabs", &ColumnDef_AdditionalCabs},
    {"ExtensionCabs", &ColumnDef_ExtensionCabs},
    {"Paths", &ColumnDef_Paths},
    {"UserFlds", &ColumnDef_UserFlds},
    {"ExVersions", &ColumnDef_ExVersions},
    {"SupportDLL", &ColumnDef_SupportDLL},
    {"Sel", &ColumnDef_Sel},
    {"Opt", &ColumnDef_Opt},
    {"Images", &ColumnDef_Images},
    {"Icons", &ColumnDef_Icons},
    {"Langs", &ColumnDef_Langs},
    {"Pages", &ColumnDef_Pages},
    {"FileFilters", &ColumnDef_FileFilters},
    {"UserVars", &ColumnDef_UserVars},
    {"UserVarsConditional", &ColumnDef_UserVarsConditional},
    {"UserVarsExpression", &ColumnDef_UserVarsExpression},
    {"UserVarsFiles", &ColumnDef_UserVarsFiles},
    {"UserVarsIniEntries", &ColumnDef_UserVarsIniEntries},
    {"UserVarsRegistry", &ColumnDef_UserVarsRegistry},
    {"UserVarsResources", &ColumnDef_UserVarsResources},
    {"UserVarsURL", &ColumnDef_UserVarsURL},
    {"UserVarsCABVAR", &ColumnDef_UserVarsCABVAR},
};

TEST(ItemDefinitions, DumpMatchesTheCommittedOne) {
  std::ostringstream dump;
  for (const TNamedDef& d : kDefinitions) DumpDefinition(d.Name, *d.Def, dump);
  // Binary mode keeps line ends as they are stored. The dump writes bare line feeds, so a carriage
  // return in the committed file would count as a difference.
  std::ifstream f(ZUD_SOURCE_DIR "/project/items/testdata/item_definitions.txt", std::ios::binary);
  ASSERT_TRUE(f.good());
  std::stringstream golden;
  golden << f.rdbuf();
  // Line by line, so that a difference names its definition.
  std::istringstream a(dump.str()), b(golden.str());
  std::string la, lb, def;
  int line = 0;
  // Runs until both sides are used up, so surplus text on either side is still compared. The first
  // difference ends the test, because one inserted line would shift all the lines after it.
  while (true) {
    bool ga = bool(std::getline(a, la)), gb = bool(std::getline(b, lb));
    ++line;
    if (!ga && !gb) break;
    // Remembers the latest definition heading, so that a failing field or list line can be
    // reported with the definition it belongs to.
    if (la.rfind("definition", 0) == 0) def = la;
    ASSERT_EQ(la, lb) << "line " << line << " in " << def;
  }
}

// The catalogue: creation order, shared definitions, grids, modified flag
// and the "Columns shown" count of each table.
TEST(ItemDefinitions, CatalogueCreatesEveryTable) {
  struct TExpect {
    const char* Name;
    int32_t Fields, Shown;
  };
  // Order matters, as entry i is checked against catalogue entry i. Info_Files, for example, has
  // 36 fields of which 15 are shown, and Info_Icons has 6 fields and shows none.
  const TExpect expect[] = {
      {"Info_Files", 36, 15},
      {"Info_TempFiles", 37, 18},
      {"Info_Links", 26, 16},
      {"Info_Regs", 17, 11},
      {"Info_Executions", 25, 15},
      {"Info_IniEntries", 18, 11},
      {"Info_SpecialSystemChanges", 38, 8},
      {"Info_EmbeddedFonts", 6, 6},
      {"Info_FilesFolders", 10, 3},
      {"Info_TempFilesFolders", 10, 3},
      {"Info_LinksFolders", 10, 3},
      {"Info_RegsFolders", 10, 3},
      {"Info_Types", 4, 3},
      {"Info_Groups", 12, 2},
      {"Info_AdditionalCabs", 19, 1},
      {"Info_ExtensionCabs", 16, 4},
      {"Info_Paths", 2, 2},
      {"Info_UserFlds", 3, 3},
      {"Info_UserFldsIntro", 3, 3},
      {"Info_ExVersions", 8, 3},
      {"Info_SupportDLL", 3, 1},
      {"Info_Sel1", 7, 3},
      {"Info_Sel2", 7, 3},
      {"Info_Sel3", 7, 3},
      {"Info_Opt1", 7, 5},
      {"Info_Opt2", 7, 5},
      {"Info_Opt3", 7, 5},
      {"Info_Images", 8, 4},
      {"Info_Icons", 6, 0},
      {"Info_ProjectLangs", 4, 3},
      {"Info_LangCatalogue", 4, 3},
      {"Info_LangWork", 4, 3},
      {"Info_Pages", 5, 5},
      {"Info_FileFilters", 2, 2},
      {"Info_UserVars", 5, 4},
      {"Info_UserVarsConditional", 10, 6},
      {"Info_UserVarsExpression", 5, 4},
      {"Info_UserVarsFiles", 15, 12},
      {"Info_UserVarsIniEntries", 14, 11},
      {"Info_UserVarsRegistry", 9, 8},
      {"Info_UserVarsResources", 16, 11},
      {"Info_UserVarsURL", 15, 12},
      {"Info_UserVarsCABVAR", 14, 11},
  };
  // Has to be fatal: the loop below indexes this array with the catalogue's count and would run
  // past its end if the catalogue were longer.
  ASSERT_EQ(ItemTableCount, int32_t(std::size(expect)));
  ResetProjectHost();
  int modified = 0;
  ProjectHost.SetModified = [&](bool) { ++modified; };
  // Holds pointers so that each fake grid keeps its address when the vector grows; the tables are
  // handed those addresses.
  std::vector<std::unique_ptr<gridfields_test::TFakeGrid>> grids;
  std::vector<std::string> asked;
  CreateProjectItemTables([&](const char* Name) {
    asked.push_back(Name);
    grids.push_back(std::make_unique<gridfields_test::TFakeGrid>());
    return grids.back().get();
  });
  for (int32_t i = 0; i < ItemTableCount; ++i) {
    const TItemTableInfo& e = ItemTableCatalogue[i];
    SCOPED_TRACE(e.Name);
    EXPECT_STREQ(e.Name, expect[i].Name);
    TMainStream_Info& t = *e.Table;
    ASSERT_TRUE(t.Stream);
    EXPECT_EQ(t.Definition, e.Definition);
    EXPECT_EQ(t.Stream->FieldCount(), expect[i].Fields);
    // Column order, sort keys and captions run in parallel, one line per shown column, so all
    // three must have the same length.
    EXPECT_EQ(t.ColumnOrder->LineCount(), expect[i].Shown);
    EXPECT_EQ(t.SortKeys->LineCount(), expect[i].Shown);
    EXPECT_EQ(t.Captions->LineCount(), expect[i].Shown);
    // The callback would return a grid for an empty name as well, so this also shows that a table
    // without a grid name is not given one.
    EXPECT_EQ(t.Grid != nullptr, e.GridName[0] != 0);
    // Compares against a snapshot because the counter runs on across all tables, and a single
    // append may report the change more than once.
    int before = modified;
    t.Stream->AppendRecord(nullptr);
    EXPECT_EQ(modified > before, !(e.Flags & citNoModifiedMark));
  }
  // The pool's tables are the catalogue's last nine, in pool order.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(UserVariablesPool.Tables[i].Definition, UserVariablesDefinitions[i]);
  EXPECT_EQ(asked.front(), "Grid_Files");
  EXPECT_EQ(asked.back(), "Grid_UserVars_CABVAR");
  // Shared definitions.
  EXPECT_EQ(Info_Sel2.Definition, Info_Sel1.Definition);
  EXPECT_EQ(Info_RegsFolders.Definition, Info_FilesFolders.Definition);
  // Both definitions have 10 fields and 3 shown columns, so the counts above cannot tell them
  // apart; only the pointers show that the link folders use their own.
  EXPECT_NE(Info_LinksFolders.Definition, Info_FilesFolders.Definition);
  // Frees the tables while the fake grids and the counter still exist. The host is reset
  // afterwards because its SetModified hook refers to a local variable of this test.
  FreeProjectItemTables();
  EXPECT_FALSE(Info_Files.Stream);
  ResetProjectHost();
}

// The slots form the keys stored in projects: a few spelled out.
TEST(ItemDefinitions, IdSlotsFormTheStoredKeys) {
  struct TCase {
    TMainStream_Info* Table;
    const ColumnDefinitionTable* Def;
    int32_t Slot;
    const char* Section;
    const char* Key; // of id 26
  };
  TMainStream_Info regs, execs, verbs, addCabs, extCabs, cond;
  // Id 26 is 1A in hex, padded to 001A. The literals are split after \x14 because the escape would
  // otherwise take in the hex digits that follow. Additional and extension cabs share a section,
  // so for equal ids only the leading * or + keeps their keys apart.
  const TCase cases[] = {
      {&regs, &ColumnDef_Regs, 3, "REGISTRY",
       "DATA\x14"
       "001A"},
      {&execs, &ColumnDef_Executions, 2, "EXECUTE",
       "CPTN\x14"
       "EXECUTE_001A"},
      {&verbs, &ColumnDef_SpecialSystemChanges, 9, "SPECIALSYSCHGS",
       "VERB3\x14"
       "001A"},
      {&addCabs, &ColumnDef_AdditionalCabs, 6, "EXTENSIONCAB",
       "*DATA\x14"
       "001A"},
      {&extCabs, &ColumnDef_ExtensionCabs, 6, "EXTENSIONCAB",
       "+DATA\x14"
       "001A"},
      {&cond, &ColumnDef_UserVarsConditional, 6, "USERVARSCND",
       "DFLT\x14"
       "001A"},
  };
  for (const TCase& c : cases) {
    CreateItemTable(*c.Table, *c.Def, nullptr, citNoModifiedMark);
    SCOPED_TRACE(c.Key);
    int32_t row = c.Table->Stream->AppendRecord(nullptr);
    // The id has to be set first, since the key read below is formed from the id stored in the
    // row.
    SetRowId(*c.Table, c.Slot, row, 26);
    Str key, section;
    GetRowTextKey(*c.Table, c.Slot, row, key);
    GetSlotSection(*c.Table, c.Slot, section);
    EXPECT_EQ(key, Str(c.Key));
    EXPECT_EQ(section, Str(c.Section));
    FreeItemTable(*c.Table);
  }
  // Every slot names a field of its definition (or marks rows only).
  for (int32_t i = 0; i < IdSlotTableCount; ++i) {
    const TIdSlotDef& d = IdSlotTable[i];
    TMainStream_Info t;
    CreateItemTable(t, *d.Definition, nullptr, citNoModifiedMark);
    for (const char* f : {d.IdField, d.TextField, d.KeyField}) {
      // An empty name means the slot does not use that field, and a name starting with \x01 is a
      // mark rather than a field name; neither can be looked up.
      if (f[0] && f[0] != '\x01') {
        EXPECT_GE(t.Stream->FieldIndexByName(Str(f)), 0) << f;
      }
    }
    FreeItemTable(t);
  }
}

// Fills every cell of a record with a value of its type; object cells get
// an object of the side store.
void FillRecord(TMFldStream& T, int32_t Row, int32_t Seed) {
  gridfields_test::FillValueCells(T, Row, Seed);
  for (int32_t f = 0; f < T.FieldCount(); ++f) {
    const TFixField& d = *T.FieldDef(f);
    uint8_t* cell = T.CellAddress(f, Row);
    // Gives each row and field its own number while a table has fewer than 100 fields: seed 2,
    // field 5 gives 205.
    int32_t v = Seed * 100 + f;
    switch (d.Type) {
    case ftString:
    case ftInteger:
    case ftBoolean:
    case ftBuffer: break;
    case ftRunTime: {
      // Not zero for the seeds used here, so the later check for zero bytes in the saved records
      // can tell a cleared cell from one written out as it stood.
      intptr_t h = 0x1234 + v;
      std::memcpy(cell, &h, sizeof h);
      break;
    }
    default:
      if (IsRowObjectField(d)) {
        // An object cell holds a handle of the side store, so it is filled through SetRowObject
        // and not with raw bytes, which would stand for a handle nobody issued.
        ASSERT_TRUE(SetRowObject(T, f, Row, std::make_shared<int>(v)));
      } else {
        for (int32_t b = 0; b < d.Size; ++b) cell[b] = uint8_t(v + b);
      }
    }
  }
}

TEST(ItemDefinitions, EveryTableRoundTripsByteForByte) {
  // Taken as a baseline rather than assumed to be 0, because the side store is shared by all
  // tables of the process.
  const int32_t objectsBefore = RowObjectCount();
  for (int32_t i = 0; i < ItemTableCount; ++i) {
    const TItemTableInfo& e = ItemTableCatalogue[i];
    SCOPED_TRACE(e.Name);
    TMainStream_Info a, b;
    CreateItemTable(a, *e.Definition, nullptr, citNoModifiedMark);
    for (int32_t r = 0; r < 3; ++r) FillRecord(*a.Stream, a.Stream->AppendRecord(nullptr), r + 1);
    a.Stream->MoveRow(2, 0); // a row order that is not the physical one
    TMemBufInfo first, second;
    a.Stream->SaveToBuffer(first);
    // No run-time value and no object handle reaches the saved records.
    TSavedTable s = ParseSaved(first);
    for (const TSavedTable::TField& f : s.Fields)
      if (f.Type == ftRunTime || f.Name == "DIB" || f.Name == "DCBMPMASK_ICON")
        for (uint32_t r = 0; r < s.Records; ++r)
          for (uint32_t k = 0; k < f.Size; ++k) {
            // Covers every byte of the cell in each stored record. The source cells were filled
            // with values or handles, so a zero here comes from saving and not from an unused
            // cell.
            ASSERT_EQ(s.RecordBytes[r * s.RecordSize + f.Offset + k], 0) << f.Name;
          }

    CreateItemTable(b, *e.Definition, nullptr, citNoModifiedMark);
    int32_t pos = 0;
    ASSERT_TRUE(b.Stream->LoadFromBuffer(first, pos));
    b.Stream->SaveToBuffer(second);
    // Fatal, because memcmp below reads first.Size bytes from both buffers and would overrun a
    // shorter second one.
    ASSERT_EQ(first.Size, second.Size);
    EXPECT_EQ(std::memcmp(first.Data, second.Data, size_t(first.Size)), 0);
    // The install-order comparator is back after the load.
    int32_t ix = b.Stream->FieldIndexByName(Str("@FLD@InstIx"));
    // Tables without this field, or with the field in another type, are passed over.
    if (ix >= 0 && b.Stream->FieldType(ix) == ftInstallOrder) {
      EXPECT_EQ(b.Stream->FieldDef(ix)->CompareCells, InstallOrderCompare);
    }
    ClearBuf(first);
    ClearBuf(second);
    FreeItemTable(a);
    FreeItemTable(b);
  }
  EXPECT_EQ(RowObjectCount(), objectsBefore); // every object went with its row
}

// A file whose object cells hold bytes: they never become a handle.
TEST(ItemDefinitions, ObjectCellBytesOfAFileAreIgnored) {
  TMainStream_Info t;
  CreateItemTable(t, ColumnDef_Images, nullptr, citNoModifiedMark);
  TMFldStream& s = *t.Stream;
  // Used below as an index into the parsed fields, so the definition must contain a DIB field.
  const int32_t dib = s.FieldIndexByName(Str("DIB"));
  int32_t row = s.AppendRecord(nullptr);
  auto image = std::make_shared<std::string>("picture");
  ASSERT_TRUE(SetRowObject(s, dib, row, image));
  EXPECT_EQ(GetRowObject(s, dib, row), image);
  TMemBufInfo saved;
  s.SaveToBuffer(saved);
  TSavedTable parsed = ParseSaved(saved);
  // A hostile file: the DIB cell holds a plausible handle and an address.
  uint8_t* cell = saved.Data + 8 + parsed.Fields[size_t(dib)].Offset;
  // Makes the first four bytes 0x41414141, a handle value that is not zero. Record 0 starts 8
  // bytes into the buffer, after the record size and the record count.
  std::memset(cell, 0x41, 4);
  TMainStream_Info u;
  CreateItemTable(u, ColumnDef_Images, nullptr, citNoModifiedMark);
  int32_t pos = 0;
  ASSERT_TRUE(u.Stream->LoadFromBuffer(saved, pos));
  // The object itself is still alive in the first table here, so an empty result shows that the
  // file's bytes led to no object at all.
  EXPECT_EQ(GetRowObject(*u.Stream, dib, 0), nullptr);
  uint32_t raw;
  std::memcpy(&raw, u.Stream->CellAddress(dib, 0), 4);
  EXPECT_EQ(raw, 0u);
  // A copied record holds the object under a handle of its own: deleting
  // either row leaves the other its object; the last one releases it.
  s.AppendRecord(s.RowAddress(0));
  s.DeleteRow(0);
  // Row 0 is now the copy, which moved up when the original was deleted.
  EXPECT_EQ(GetRowObject(s, dib, 0), image);
  s.DeleteRow(0);
  // A count of 1 means that only the local pointer is left and the side store holds no reference
  // any more.
  EXPECT_EQ(image.use_count(), 1);
  ClearBuf(saved);
  FreeItemTable(t);
  FreeItemTable(u);
}

} // namespace
