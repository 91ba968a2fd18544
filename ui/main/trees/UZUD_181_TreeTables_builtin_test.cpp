// The built-in trees against the golden dump: a transcription of the
// contract, one line per row with every definable column written out. It is
// read here by its own reader (tabs, decimal numbers), not by the definition
// text parser under test.
#include "UZUD_181_TreeTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using TDumpRow = std::vector<std::string>; // columns 0..25

// Groups the dump rows by their first field, the tree key, keeping file order inside each tree. A
// dump that cannot be opened gives an empty map, which the tree count check in the first test then
// reports.
std::map<std::string, std::vector<TDumpRow>> ReadDump() {
  std::map<std::string, std::vector<TDumpRow>> trees;
  std::ifstream in(ZUD_SOURCE_DIR "/ui/main/trees/testdata/builtin_trees.dump", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    size_t p = 0;
    for (;;) {
      size_t t = line.find('\t', p);
      // Empty fields are kept, so "k\t\tb" gives three fields and a trailing tab gives an empty
      // last one. Dropping them would shift the later columns.
      f.push_back(line.substr(p, t == std::string::npos ? std::string::npos : t - p));
      if (t == std::string::npos) break;
      p = t + 1;
    }
    EXPECT_EQ(f.size(), size_t(TreeTextColumnCount + 1)) << line;
    trees[f[0]].push_back(TDumpRow(f.begin() + 1, f.end()));
  }
  return trees;
}

// A key such as "slot12" reads the text of slot 12; other keys go through the name map. An unknown
// key returns an empty text, which the caller rejects by name through its trace.
Str TextOfKey(const std::string& Key) {
  if (Key.rfind("slot", 0) == 0) return BuiltinTreeText(std::stoi(Key.substr(4)));
  static const std::map<std::string, TBuiltinExtra> extras = {
      {"dlgexts", btDialogExtensions},        {"dlg64", btDialog64},
      {"out_fullremote", btOutputFullRemote}, {"out_loaderremote", btOutputLoaderRemote},
      {"out_remote", btOutputRemote},         {"exectime", btExecutionTime},
      {"specialchanges", btSpecialChanges}};
  auto it = extras.find(Key);
  return it == extras.end() ? Str() : BuiltinExtraText(it->second);
}

} // namespace

TEST(BuiltinTrees, MatchTheGoldenDumpFieldByField) {
  auto trees = ReadDump();
  ASSERT_EQ(trees.size(), 26u);
  size_t rows = 0;
  for (const auto& [key, want] : trees) {
    SCOPED_TRACE(key);
    Str text = TextOfKey(key);
    ASSERT_FALSE(text.Empty());
    auto t = CreateTreeDefinitionTable();
    ParseTreeDefinition(*t, text);
    // Must stop the test on a mismatch, because the loop below uses the table's row number to
    // index the dump rows.
    ASSERT_EQ(t->RowCount(), int32_t(want.size()));
    for (int32_t r = 0; r < t->RowCount(); ++r) {
      for (int32_t c = 0; c < TreeTextColumnCount; ++c) {
        const std::string& w = want[size_t(r)][size_t(c)];
        // Integer cells are compared as numbers, so the dump's spelling does not matter. They are
        // read as 64 bit and then narrowed, so 4294967295 would compare as -1.
        if (TreeColumnType(c) == ftInteger)
          EXPECT_EQ(t->GetInteger(c, r), int32_t(std::stoll(w)))
              << "row " << r << " " << TreeColumnName(c);
        else
          EXPECT_EQ(std::string(t->GetString(c, r).View()), w)
              << "row " << r << " " << TreeColumnName(c);
      }
      // The columns after the text columns have no field in a definition text, so their integer
      // cells must still be 0 after parsing.
      for (int32_t c = TreeTextColumnCount; c < TreeColumnCount; ++c)
        if (TreeColumnType(c) == ftInteger) {
          EXPECT_EQ(t->GetInteger(c, r), 0);
        }
    }
    rows += want.size();
  }
  // A total over the whole dump, so rows lost from the dump and from a tree alike are still
  // noticed.
  EXPECT_EQ(rows, 179u);
  // Slots 26 and 27 hold the same text.
  EXPECT_EQ(BuiltinTreeText(27), BuiltinTreeText(26));
}

TEST(BuiltinTrees, SpotChecks) {
  // A few rows read straight from the contract, beside the dump.
  auto t = CreateTreeDefinitionTable();
  // One table is parsed into again and again here. The fixed row numbers and the count of 13
  // further down hold only if each parse replaces the rows of the one before.
  ParseTreeDefinition(*t, BuiltinTreeText(1));
  int32_t r = 0;
  while (r < t->RowCount() && !(t->GetString(tcTreeS, r) == "XX6. Components selection")) ++r;
  ASSERT_LT(r, t->RowCount());
  EXPECT_EQ(t->GetInteger(tcNodeMode, r), 32);
  EXPECT_EQ(t->GetInteger(tcPageNumber, r), 0x10000);
  EXPECT_EQ(t->GetString(tcPopUp, r), "PuPages");
  EXPECT_EQ(t->GetInteger(tcNodeRef, r), 7);

  ParseTreeDefinition(*t, BuiltinTreeText(6));
  EXPECT_EQ(t->GetString(tcTreeS, 3), "Single condition");
  EXPECT_EQ(t->GetInteger(tcProcParam, 3), 0x0001000A);
  EXPECT_EQ(t->GetInteger(tcFGR, 3), 0x008000);

  ParseTreeDefinition(*t, BuiltinTreeText(14)); // two rows share NodeId 283
  EXPECT_EQ(t->GetInteger(tcNodeId, 1), 283);
  EXPECT_EQ(t->GetInteger(tcNodeId, 2), 283);
  EXPECT_EQ(t->GetString(tcTreeS, 2), "Links");
  EXPECT_EQ(t->GetInteger(tcBGR, 2), 0xFFFFFF);

  ParseTreeDefinition(*t, BuiltinTreeText(13));
  EXPECT_EQ(t->GetString(tcMainMenu, 0), "MM_Typesandgroups");
  EXPECT_EQ(t->GetString(tcTitleL, 0), "  Setup types and objects groups");

  ParseTreeDefinition(*t, BuiltinExtraText(btExecutionTime));
  EXPECT_EQ(t->RowCount(), 13);
  EXPECT_EQ(t->GetInteger(tcBGL, 1), 0xFF00);
  EXPECT_EQ(t->GetString(tcHelp, 1), "0");

  ParseTreeDefinition(*t, BuiltinTreeText(8));
  EXPECT_EQ(t->GetString(tcExtra, 0), "Gallery\\Themes");
}
