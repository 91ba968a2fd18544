// Line tables: text layout, edits, searches and notifications.
#include "tables/MemObj.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tables/MemObj_testutil.h"

using namespace memobj_test;

namespace {

std::string Text(const TMLineStream& t) {
  const TMemBufInfo& r = t.Records();
  return r.Data ? std::string(reinterpret_cast<const char*>(r.Data), size_t(r.Size)) : "";
}
std::vector<uint32_t> Starts(const TMLineStream& t) {
  return t.Offsets();
}
std::vector<std::string> Lines(const TMLineStream& t) {
  std::vector<std::string> v;
  for (int32_t r = 0; r < t.RowCount(); ++r) {
    Str s;
    t.GetLine(r, s);
    v.emplace_back(s.View());
  }
  return v;
}

} // namespace

TEST(LineStream, LayoutAndEdits) {
  TMLineStream t;
  std::vector<TCall> log;
  TRecorder rec{&log, "r"};
  t.AddListener(rec.Method());
  for (const char* s : {"a", "", "bc"}) t.AddLine(Str(s));
  EXPECT_EQ(Text(t), "abc");
  EXPECT_EQ(Starts(t), (std::vector<uint32_t>{0, 1, 1}));
  EXPECT_EQ(t.LineLength(0), 1);
  EXPECT_EQ(t.LineLength(1), 0);
  EXPECT_EQ(t.LineLength(2), 2);
  EXPECT_EQ(log.back(), (TCall{"r", scInserted, -1, 2, 1}));

  // SetLine on row 1 of the three lines.
  log.clear();
  EXPECT_EQ(t.SetLine(1, Str("xyz")), 1);
  EXPECT_EQ(Text(t), "axyzbc");
  EXPECT_EQ(Starts(t), (std::vector<uint32_t>{0, 1, 4}));
  EXPECT_EQ(log, (std::vector<TCall>{{"r", scModified, -1, 1, 0}}));

  // A replacement that reaches past the line does nothing.
  log.clear();
  TMLineStream four;
  four.AddLine(Str("abcd"));
  EXPECT_EQ(four.ReplaceInLine(0, 2, 5, "zz", 2), -1);
  EXPECT_EQ(Text(four), "abcd");
  EXPECT_EQ(four.ReplaceInLine(0, 1, 2, "XYZ", 3), 0);
  EXPECT_EQ(Text(four), "aXYZd");
  EXPECT_EQ(four.ReplaceInLine(1, 0, 0, "q", 1), -1);

  // Inserting in the middle and deleting.
  EXPECT_EQ(t.InsertLine(1, Str("QQ")), 1);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"a", "QQ", "xyz", "bc"}));
  EXPECT_EQ(Starts(t), (std::vector<uint32_t>{0, 1, 3, 6}));
  EXPECT_TRUE(t.DeleteLine(2));
  EXPECT_EQ(Text(t), "aQQbc");
  EXPECT_EQ(Starts(t), (std::vector<uint32_t>{0, 1, 3}));
  EXPECT_FALSE(t.DeleteLine(3));
  EXPECT_EQ(log, (std::vector<TCall>{{"r", scInserted, -1, 1, 1}, {"r", scDeleted, -1, 2, 1}}));
  EXPECT_EQ(t.InsertLineBytes(0, -1, "x"), -1);
  EXPECT_TRUE(t.DeleteRow(0)); // a row of a line table is its line
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"QQ", "bc"}));
  // Lines are not records: raw record inserts are refused.
  EXPECT_EQ(t.AddRecord("z"), -1);
  EXPECT_EQ(t.InsertRecordAt(0, "z"), -1);

  // Appending without notification.
  log.clear();
  EXPECT_EQ(t.AddLineText(Str("end")), 2);
  EXPECT_EQ(t.AddLineBytes(0, nullptr), 3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"QQ", "bc", "end", ""}));
}

TEST(LineStream, InfoAndLocate) {
  TMLineStream t;
  for (const char* s : {"one", "", "three"}) t.AddLineText(Str(s));
  TStreamLineInfo info;
  ASSERT_TRUE(t.GetLineInfoOfRow(2, info));
  EXPECT_EQ(info.LineNo, 2);
  EXPECT_EQ(info.Start, 3);
  EXPECT_EQ(info.Length, 5);
  EXPECT_EQ(info.Length2, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.Text), 5), "three");
  EXPECT_FALSE(t.GetLineInfo(3, info));
  EXPECT_EQ(info.LineNo, -1);
  EXPECT_EQ(info.Start, -1);
  EXPECT_EQ(info.Text, nullptr);
  EXPECT_EQ(t.LineStartOfRow(1), 3);
  EXPECT_EQ(t.LineStart(-1), -1);
  EXPECT_NE(t.LineText(1), nullptr); // an empty line has a text of length 0
  Str s("keep");
  t.GetLine(5, s);
  EXPECT_TRUE(s.Empty());

  TRecordLocation where;
  ASSERT_TRUE(t.LocateOffset(4, where)); // the 'h' of three, behind the empty line
  EXPECT_EQ(where.Row, 2);
  EXPECT_EQ(where.Start, 3);
  EXPECT_EQ(where.Size, 5);
  EXPECT_EQ(where.Offset, 1);
  EXPECT_FALSE(t.LocateOffset(8, where));

  // Lines are variable-size records for the record operations.
  uint8_t buf[8] = {};
  EXPECT_EQ(t.ReadRecordBytes(2, 1, buf, 8), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "hree");
  EXPECT_EQ(t.WriteRecordBytes(0, 1, "NEX", 9), 0);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"oNE", "", "three"}));
}

TEST(LineStream, FindLine) {
  TMLineStream t;
  for (const char* s : {"abcd", "abc", "x", "ABC"}) t.AddLineText(Str(s));
  EXPECT_EQ(t.FindLine(Str("ABC")), 1); // either case, equal length only
  EXPECT_EQ(t.FindLine(Str("ABC"), fsBackwards), 3);
  EXPECT_EQ(t.FindLine(Str("ABC"), sfCaseSensitive), 1); // lines compare as bytes: no case flag
  EXPECT_EQ(t.FindLine(Str("ab")), -1);
  EXPECT_EQ(t.FindLine(Str("")), -1);
  t.AddLineText(Str(""));
  EXPECT_EQ(t.FindLine(Str("")), 4);
  TSearchLocator loc;
  int32_t row;
  std::vector<int32_t> hits;
  while (t.FindLineText(row, &loc, "abc", 3, 0)) hits.push_back(row);
  EXPECT_EQ(hits, (std::vector<int32_t>{1, 3}));
}

TEST(LineStream, SortedLinesAndOrderKeepsStartsConsistent) {
  TMLineStream t;
  for (const char* s : {"pear", "Apple", "fig"}) t.AddLineText(Str(s));
  t.SetSorted(true); // lines sort as text, either case
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"Apple", "fig", "pear"}));
  EXPECT_EQ(t.InsertLine(0, Str("banana")), 1);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
  EXPECT_EQ(t.SetLine(0, Str("zebra")), 3);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"banana", "fig", "pear", "zebra"}));
  // Whatever the order, the starts stay ascending and the lines intact.
  t.SetSorted(false);
  t.MoveRow(3, 0);
  t.InsertLine(2, Str("kiwi"));
  t.DeleteLine(1);
  const std::vector<uint32_t>& starts = t.Offsets();
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_LE(starts[i - 1], starts[i]);
  std::vector<std::string> all = Lines(t);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"fig", "kiwi", "pear", "zebra"}));
  auto copy = CloneLineStream(t, false);
  EXPECT_EQ(Lines(*copy), Lines(t));
  t.Clear();
  EXPECT_EQ(t.LineCount(), 0);
  EXPECT_EQ(t.RowCount(), 0);
}
