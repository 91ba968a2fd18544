// Item tables: creation, column lists, id slots, text keys and marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "project/items/UZUD_181_GridFields_TestUtil.h"

using namespace gridfields_test;

TEST(ItemTables, CreationFollowsTheDefinition) {
  TFilesFixture fx;
  TMFldStream& t = fx.T();
  ASSERT_EQ(t.FieldCount(), 13);
  EXPECT_EQ(t.FieldName(2), Str("@FLD@FileOut"));
  EXPECT_EQ(t.FieldType(6), ftInteger);
  // One ColumnAttributes record of ten 32-bit words is kept with each field, hence 40 extra bytes.
  EXPECT_EQ(t.ExtraSize(), 40);
  EXPECT_EQ(FieldAttributes(fx.Files, 3).Width, 84);
  // This is the cafHidden bit. The stored width of 84 survives beside it, so hiding a column does
  // not lose its width.
  EXPECT_EQ(FieldAttributes(fx.Files, 3).ColumnFlags, 0x80000000u);
  // Empty definition entries keep their lines: positions stay field indexes.
  ASSERT_EQ(fx.Files.Captions->RowCount(), 13);
  Str line;
  fx.Files.Captions->GetLine(4, line);
  EXPECT_EQ(line, Str("Size"));
  fx.Files.Captions->GetLine(5, line);
  EXPECT_TRUE(line.Empty());
  fx.Files.SortKeys->GetLine(4, line);
  // A sort key is a field name, not a caption: the column captioned Size sorts by @FLD@FileSize, a
  // field the display list leaves out.
  EXPECT_EQ(line, Str("@FLD@FileSize"));
  EXPECT_EQ(t.SortFlags(), sfToggleAfterSort);
  EXPECT_EQ(fx.Grid.Table, &fx.Files);
  EXPECT_EQ(t.BoundGrid, static_cast<void*>(&fx.Grid));
  EXPECT_EQ(fx.Files.PressedHeaderCol, -1);
  EXPECT_EQ(t.ListenerCount(), 3);

  // A definition without attributes: no extra bytes, default attributes.
  TMainStream_Info links;
  // With null Attributes the stream keeps no extra bytes per field, so both lookups below must
  // fall back to ColumnAttributesDefault instead of reading a record.
  CreateItemTable(links, kLinksDef, nullptr, 0);
  EXPECT_EQ(links.Stream->ExtraSize(), 0);
  EXPECT_EQ(FieldAttributes(links, 0).Width, ColumnAttributesDefault.Width);
  EXPECT_EQ(ColumnAttributesOf(links, 0).Width, ColumnAttributesDefault.Width);
  FreeItemTable(links);
  EXPECT_FALSE(links.Stream);

  // Clearing a built table empties it; the lists, slots and listeners stay.
  fx.Add("a");
  // The slot is configured before the clear so that the check below can tell emptying from
  // rebuilding. The reference t also stays usable, because a built table keeps its stream.
  fx.Files.IdSlots[1].IdField = Str("@FLD@FileLinkId");
  ClearItemTable(fx.Files);
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_EQ(t.ListenerCount(), 3);
  EXPECT_EQ(fx.Files.IdSlots[1].IdField, Str("@FLD@FileLinkId"));
  EXPECT_EQ(fx.Grid.Rows, 2); // header row and one empty data row
}

TEST(ItemTables, TablesListAndPools) {
  ResetProjectHost();
  int modified = 0;
  ProjectHost.SetModified = [&](bool) { ++modified; };
  TFakeGrid grids[9];
  const ColumnDefinitionTable* kept[9];
  // The definitions are globals shared with other tests. They are saved here and put back after
  // both pools are freed.
  std::copy(std::begin(UserVariablesDefinitions), std::end(UserVariablesDefinitions), kept);
  for (int i = 0; i < 9; ++i) {
    UserVariablesDefinitions[i] = &kLinksDef;
    UserVariablesGrids[i] = &grids[i];
  }
  TUserVariablesPool bound, loose;
  CreateUserVariablesPool(bound, true);
  // The grid array is still filled here, so only the false argument keeps this pool from binding.
  // The first pool must remain the one the grids point to.
  CreateUserVariablesPool(loose, false);
  EXPECT_EQ(bound.Tables[8].Grid, &grids[8]);
  EXPECT_EQ(grids[8].Table, &bound.Tables[8]);
  EXPECT_EQ(loose.Tables[8].Grid, nullptr);
  // Variable tables never mark the project modified.
  bound.Tables[0].Stream->AppendRecord(nullptr);
  EXPECT_EQ(modified, 0);
  // Two pools of nine tables give 18. The count also relies on no earlier test having left a table
  // unfreed.
  EXPECT_EQ(CreatedItemTables().size(), 18u);
  FreeUserVariablesPool(bound);
  FreeUserVariablesPool(loose);
  EXPECT_TRUE(CreatedItemTables().empty());
  // Freeing a table also resets the Table pointer of its grid, which would otherwise point at a
  // released table.
  EXPECT_EQ(grids[8].Table, nullptr);
  for (int i = 0; i < 9; ++i) UserVariablesDefinitions[i] = kept[i], UserVariablesGrids[i] = nullptr;
  ResetProjectHost();

  auto names = CreateThreeFieldStream();
  ASSERT_EQ(names->FieldCount(), 3);
  EXPECT_EQ(names->FieldName(2), Str("Desc"));
  // The order a, b, C shows a comparison that ignores case; by character codes C would come first.
  // AppendRecord returns the row that SetString then fills.
  for (const char* n : {"b", "C", "a"}) names->SetString(0, names->AppendRecord(nullptr), Str(n));
  names->Refresh(); // cell stores do not re-place rows; a refresh sorts
  EXPECT_TRUE(names->Sorted());
  EXPECT_EQ(names->GetString(0, 0), Str("a"));
  EXPECT_EQ(names->GetString(0, 2), Str("C"));
}

TEST(ItemTables, FieldColumnsAndPrefixes) {
  TFilesFixture fx;
  // BASE stands at the first data column; the fields after it move right by
  // the group columns after BASE (one here: Extras).
  EXPECT_EQ(FindFieldColumn(fx.Files, Str("BASE")), 1);
  // Names match without regard to case. FileOut is at place 1 of the display list, so its column
  // is 1 + 1 group column + FirstDataCol 1 = 3.
  EXPECT_EQ(FindFieldColumn(fx.Files, Str("@fld@fileout")), 3);
  EXPECT_EQ(FindFieldColumn(fx.Files, Str("@FLD@FileSizeS")), 5);
  EXPECT_EQ(FindFieldColumn(fx.Files, Str("@FLD@FileSize")), -1); // not shown
  InvalidateFieldColumn(fx.Files, Str("@FLD@FileDir"));
  EXPECT_EQ(fx.Grid.InvalidatedCols, std::vector<int32_t>{4});

  // Tables of older projects get the prefix, in the lists too; data stays.
  static const TColumnField old[] = {{ftString, 0, "FileOut", nullptr},
                                     {ftString, 0, "@FLD@Dir", nullptr},
                                     {ftInteger, 0, "Size", nullptr}};
  static const char* const l1[] = {"Size", "FileOut", "@FLD@Dir"};
  static const char* const l2[] = {"FileOut", "@FLD@Dir", "FileOut"};
  // The list l1 serves as both display order and captions. The same text FileOut must therefore
  // change in ColumnOrder and stay unchanged in Captions, which shows that the lists are handled
  // separately.
  static const ColumnDefinitionTable def = {3, 3, old, nullptr, l1, l2, l1};
  TMainStream_Info t;
  CreateItemTable(t, def, nullptr, citNoModifiedMark);
  t.Stream->SetString(0, t.Stream->AppendRecord(nullptr), Str("x"));
  // Starting at 1 skips field 0. Field 1 already has the prefix and must not get a second one, so
  // only Size is renamed, together with its line in ColumnOrder.
  PrefixFieldNames(t, 1); // FileOut stays as it is
  EXPECT_EQ(t.Stream->FieldName(0), Str("FileOut"));
  EXPECT_EQ(t.Stream->FieldName(2), Str("@FLD@Size"));
  PrefixFieldNames(t, 0);
  EXPECT_EQ(t.Stream->FieldName(0), Str("@FLD@FileOut"));
  EXPECT_EQ(t.Stream->FieldName(1), Str("@FLD@Dir"));
  EXPECT_EQ(t.Stream->GetString(0, 0), Str("x"));
  Str line;
  t.ColumnOrder->GetLine(0, line);
  EXPECT_EQ(line, Str("@FLD@Size"));
  t.SortKeys->GetLine(2, line);
  EXPECT_EQ(line, Str("@FLD@FileOut"));
  t.Captions->GetLine(1, line); // captions are texts, not names
  EXPECT_EQ(line, Str("FileOut"));
  // The list of created tables holds pointers, so a local table must be freed before it goes out
  // of scope.
  FreeItemTable(t);
}

TEST(ItemTables, IdCounters) {
  TFilesFixture fx;
  TLinkId_Info& s = fx.Files.IdSlots[1];
  s.IdField = Str("@FLD@FileLinkId");
  EXPECT_EQ(NewTableId(fx.Files, 1), 1);
  // Slots run from 0 to 10. Slot 11 yields id 0, which means no id, and a search in it yields -1.
  EXPECT_EQ(NewTableId(fx.Files, 11), 0); // no such slot
  EXPECT_EQ(FindRecordById(fx.Files, 11, 1), -1);

  // After a load the counters follow the ids present; suspensions end.
  int32_t a = fx.Add("a"), b = fx.Add("b"), c = fx.Add("c");
  SetRowId(fx.Files, 1, a, 3);
  SetRowId(fx.Files, 1, c, 9);
  SuspendIdSlot(fx.Files, 1);
  // The largest id present is 9, so the next one given out is 10. The gap between 3 and 9 is not
  // filled, and row b without an id reads as 0.
  ObserveAllRowIds(fx.Files);
  EXPECT_TRUE(IsIdSlotActive(fx.Files, 1));
  EXPECT_EQ(NewTableId(fx.Files, 1), 10);
  EXPECT_EQ(GetRowId(fx.Files, 1, c), 9);
  EXPECT_EQ(GetRowId(fx.Files, 1, b), 0);
  EXPECT_EQ(FindRecordById(fx.Files, 1, 9), c);
  EXPECT_EQ(FindSlotByIdField(fx.Files, Str("@fld@filelinkid")), 1);
  ClearRowId(fx.Files, 1, c);
  EXPECT_EQ(FindRecordById(fx.Files, 1, 9), -1);

  // Ids never wrap: the last one that can still be marked is given out,
  // the next request raises the overflow error and changes nothing.
  s.NextId = 0x7FFFFFFD;
  EXPECT_EQ(NewTableId(fx.Files, 1), 0x7FFFFFFE);
  EXPECT_THROW(NewTableId(fx.Files, 1), EIntOverflow);
  EXPECT_EQ(s.NextId, 0x7FFFFFFE);
  // The counter can only be raised: 5 is below the current value and is ignored, so ids already
  // given out are not issued again.
  RaiseTableIdCounter(fx.Files, 1, 5);
  EXPECT_EQ(s.NextId, 0x7FFFFFFE);
}

TEST(ItemTables, TextKeys) {
  struct TCase {
    const char* Prefix;
    const char* Prefix2;
    int32_t Id;
    const char* Key;
  };
  // Four digits are a minimum, not a limit: 26 is hex 1A and is padded to 001A, while 0x10000
  // keeps its five digits. A null second prefix and an empty one give the same key.
  const TCase cases[] = {
      {"P", nullptr, 26, "P001A"},
      {"P", "", 0xABCD, "PABCD"},
      {"LNK_", "E_", 26, "LNK_E_001A"},
      {"P", nullptr, 0x10000, "P10000"},
      {"P", "E_", 0x10000, "PE_10000"},
      {"", nullptr, 26, ""},
      {"P", nullptr, 0, ""},
  };
  for (const TCase& c : cases) {
    Str prefix(c.Prefix), prefix2(c.Prefix2);
    TLinkId_Info slot;
    // The slot holds pointers to the prefix variables, not copies, so these strings must live as
    // long as keys are built from the slot.
    slot.KeyPrefix = &prefix;
    slot.KeyPrefix2 = c.Prefix2 ? &prefix2 : nullptr;
    Str key;
    BuildSlotTextKey(slot, c.Id, key);
    EXPECT_EQ(key, Str(c.Key)) << c.Prefix << " " << c.Id;
  }

  // The key field takes the key without the first prefix, only when empty.
  TFilesFixture fx;
  Str prefix("EXE_"), prefix2("C"), section("EXECS");
  TLinkId_Info& s = fx.Files.IdSlots[2];
  s.IdField = Str("@FLD@CptnNum");
  s.KeyPrefix = &prefix;
  s.KeyPrefix2 = &prefix2;
  s.Section = &section;
  s.KeyField = Str("@FLD@FileSizeS");
  int32_t r = fx.Add("a"), q = fx.Add("b");
  SetRowId(fx.Files, 2, r, 26);
  SetRowId(fx.Files, 2, q, 27);
  fx.T().SetString(fx.F("@FLD@FileSizeS"), q, Str("kept"));
  Str key;
  GetRowTextKey(fx.Files, 2, r, key);
  EXPECT_EQ(key, Str("EXE_C001A"));
  EXPECT_EQ(fx.T().GetString(fx.F("@FLD@FileSizeS"), r), Str("C001A"));
  // The returned key is still built from id 27, hex 1B. The text already in the key field neither
  // replaces it nor is overwritten by it.
  GetRowTextKey(fx.Files, 2, q, key);
  EXPECT_EQ(key, Str("EXE_C001B"));
  EXPECT_EQ(fx.T().GetString(fx.F("@FLD@FileSizeS"), q), Str("kept"));
  GetSlotSection(fx.Files, 2, key);
  EXPECT_EQ(key, Str("EXECS"));
}

TEST(ItemTables, EnsureRowIdIsHeardByNoListener) {
  TFilesFixture fx;
  fx.Files.IdSlots[1].IdField = Str("@FLD@FileLinkId");
  TLogListener l0{&fx.Log, 0}, l2{&fx.Log, 2};
  SetListener0(fx.Files, StreamMethod<&TLogListener::Changed>(&l0));
  AddTableListener(fx.Files, StreamMethod<&TLogListener::Changed>(&l2));
  int32_t r = fx.Add("a");
  // The log is emptied in place after the row is added, so the listeners keep a valid pointer and
  // only calls caused by EnsureRowId are counted.
  fx.Log = TLog();
  fx.Grid.Log = &fx.Log;
  EXPECT_EQ(EnsureRowId(fx.Files, 1, r), 1);
  EXPECT_EQ(EnsureRowId(fx.Files, 1, r), 1); // kept
  EXPECT_EQ(GetRowId(fx.Files, 1, r), 1);
  EXPECT_TRUE(fx.Log.Calls.empty());
  EXPECT_EQ(fx.Log.Modified, 0);
  // Inside a bulk change nothing is left over for its end either.
  int32_t q = fx.Add("b");
  BeginTableUpdate(fx.Files);
  fx.Log = TLog();
  EXPECT_EQ(EnsureRowId(fx.Files, 1, q), 2);
  EndTableUpdate(fx.Files);
  EXPECT_TRUE(fx.Log.Calls.empty());
}

TEST(ItemTables, MarksOfBothKinds) {
  TFilesFixture fx;
  TLinkId_Info* s1 = IdSlot(fx.Files, 1);
  s1->IdField = Str("@FLD@FileLinkId");
  fx.Files.IdSlots[4].IdField = Str("@FLD@FileExecId");
  fx.Files.IdSlots[5].IdField = IdFieldRowMarks; // path changes: rows only
  for (int i = 0; i < 5; ++i) fx.Add("f");
  // Row 2 is left without an id, so the marks below must skip it and leave a gap between 11 and
  // 13.
  for (int32_t r : {0, 1, 3}) SetRowId(fx.Files, 1, r, 10 + r);
  SetRowId(fx.Files, 4, 1, 7);

  // Slot -1 reaches slot 4 too, but row 0 has no id there, so nothing is recorded. Slot 5 needs no
  // id field and records id 0 with row 0.
  MarkTableId(fx.Files, -1, 0);
  MarkTableId(fx.Files, 1, 1);
  MarkTableId(fx.Files, 1, 2); // no id: nothing depends on it
  MarkTableId(fx.Files, 1, 3);
  SuspendIdSlot(fx.Files, 4);
  MarkTableId(fx.Files, 4, 1); // a suspended slot records nothing
  ResumeIdSlot(fx.Files, 4);
  MarkTableIdChanged(fx.Files, -1, 1);

  // Neighbouring values join into one range: 10 and 11 become 10 to 11, and 13 stays alone. Ids
  // and rows are kept in separate sets.
  EXPECT_EQ(Ranges(s1->MarkedIds[0]), (std::vector<std::pair<int32_t, int32_t>>{{10, 11}, {13, 13}}));
  EXPECT_EQ(Ranges(s1->MarkedRows[0]), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {3, 3}}));
  EXPECT_FALSE(HasMarkedIds(fx.Files, 4));
  EXPECT_FALSE(Ranges(fx.Files.IdSlots[4].MarkedIds[1]).empty());
  EXPECT_EQ(Ranges(fx.Files.IdSlots[5].MarkedIds[0]), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  EXPECT_EQ(Ranges(fx.Files.IdSlots[5].MarkedRows[0]), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));

  struct TWalk {
    uint32_t Flags;
    int32_t StopAt;
    std::vector<int32_t> Seen;
  };
  const TWalk walks[] = {
      {0, -1, {10, 11, 13}},
      {0x80000000u, -1, {13, 11, 10}},
      {0, 11, {10, 11}},
      {1, -1, {0, 1, 3}},
      {0x80000001u, -1, {3, 1, 0}},
  };
  for (const TWalk& w : walks) {
    std::vector<int32_t> seen;
    ForEachMarkedId(
        fx.Files, 1,
        [&](int32_t Id, void* Data) {
          EXPECT_EQ(Data, &fx);
          seen.push_back(Id);
          // The id is stored before the answer is given, so a walk stopped at 11 has still seen
          // 11. A StopAt of -1 matches no value and lets the walk finish.
          return Id != w.StopAt;
        },
        w.Flags, &fx);
    EXPECT_EQ(seen, w.Seen) << std::hex << w.Flags;
  }
  std::vector<int32_t> changed;
  ForEachChangedId(fx.Files, 4, [&](int32_t Id, void*) { return changed.push_back(Id), true; }, 0,
                   nullptr);
  EXPECT_EQ(changed, std::vector<int32_t>{7});

  // This empties the deletion marks only; the change marks survive until ResetTableIdMarks clears
  // both kinds.
  ClearTableIdMarks(fx.Files);
  EXPECT_FALSE(HasMarkedIds(fx.Files, 1));
  EXPECT_FALSE(Ranges(fx.Files.IdSlots[1].MarkedIds[1]).empty());
  ResetTableIdMarks(fx.Files);
  EXPECT_TRUE(Ranges(fx.Files.IdSlots[1].MarkedIds[1]).empty());
}

TEST(ItemTables, GroupColumnsOfTheHeadlessHost) {
  TFilesFixture fx;
  int32_t r = fx.Add("a");
  int32_t first = -1;
  // BASE itself is counted here, giving 2, whereas the column shift in FindFieldColumn counts only
  // the group columns after it.
  EXPECT_EQ(GroupColumnCount(fx.T(), &first), 2);
  EXPECT_EQ(first, 0);
  Str groups;
  // Names match in any case and come back in the columns' own spelling and order. Missing has no
  // column and is dropped, not created.
  ProjectHost.SetItemGroups(&fx.T(), r, Str("extras;Base;Missing"));
  ProjectHost.GetItemGroups(&fx.T(), r, groups);
  EXPECT_EQ(groups, Str("BASE;Extras"));
  // Setting replaces the whole membership: BASE is not in the new list, so its column is cleared,
  // and an empty list clears both.
  ProjectHost.SetItemGroups(&fx.T(), r, Str("EXTRAS"));
  ProjectHost.GetItemGroups(&fx.T(), r, groups);
  EXPECT_EQ(groups, Str("Extras"));
  ProjectHost.SetItemGroups(&fx.T(), r, Str());
  ProjectHost.GetItemGroups(&fx.T(), r, groups);
  EXPECT_TRUE(groups.Empty());
}
