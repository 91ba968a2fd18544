// Item tables: listener order, merged delivery, and the shortcuts and
// executions that follow their files.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "project/items/UZUD_181_GridFields_TestUtil.h"

using namespace gridfields_test;

namespace {

// Files with logging listeners 0 and 2; the modified hook logs as 1 and
// the grid's new row counts as 3.
struct TListenersFixture : TFilesFixture {
  TLogListener L0{&Log, 0}, L2{&Log, 2};
  explicit TListenersFixture(uint32_t Flags = 0) : TFilesFixture(Flags) {
    SetListener0(Files, StreamMethod<&TLogListener::Changed>(&L0));
    AddTableListener(Files, StreamMethod<&TLogListener::Changed>(&L2));
    ProjectHost.SetModified = [this](bool) { Log.Calls.push_back({1, 0, 0}); };
    Grid.Log = &Log;
  }
};

constexpr uint32_t M = scMerged;

} // namespace

TEST(ItemTableListeners, OrderAndMergedDelivery) {
  struct TCase {
    const char* Name;
    uint32_t CreateFlags;
    std::function<void(TListenersFixture&)> Run;
    std::vector<TCall> Expected;
  };
  const std::vector<TCase> cases = {
      {"one insert", 0, [](TListenersFixture& f) { f.Add("a"); },
       // Add also stores three cells: each store a call of its own.
       {{0, scInserted, 0}, {1, 0, 0}, {2, scInserted, 0}, {3, 0, 2},
        {0, scModified, 0}, {1, 0, 0}, {2, scModified, 0},
        {0, scModified, 0}, {1, 0, 0}, {2, scModified, 0},
        {0, scModified, 0}, {1, 0, 0}, {2, scModified, 0}}},
      {"bulk change: one merged call after the first listener's own",
       0,
       [](TListenersFixture& f) {
         BeginTableUpdate(f.Files);
         f.T().AppendRecord(nullptr);
         f.T().AppendRecord(nullptr);
         f.T().DeleteRow(0);
         EndTableUpdate(f.Files);
       },
       {{0, scInserted, 0}, {0, scInserted, 1}, {0, scDeleteQuery, 0}, {0, scDeleted, 0},
        {1, 0, 0}, {2, M | scInserted | scDeleteQuery | scDeleted, -1}, {3, 0, 2}}},
      {"nested: only the outer end delivers",
       0,
       [](TListenersFixture& f) {
         BeginTableUpdate(f.Files);
         BeginTableUpdate(f.Files);
         f.T().AppendRecord(nullptr);
         EndTableUpdate(f.Files);
         f.Log.Calls.push_back({9, 0, 0}); // nothing but listener 0 before here
         EndTableUpdate(f.Files);
       },
       {{0, scInserted, 0}, {9, 0, 0}, {1, 0, 0}, {2, M | scInserted, 0}, {3, 0, 2}}},
      {"an unpaired end delivers nothing",
       0, [](TListenersFixture& f) { EndTableUpdate(f.Files); }, {}},
      {"a view change never marks the project modified",
       0, [](TListenersFixture& f) { f.T().Notify(scViewChanged); },
       {{0, scViewChanged, -1}, {2, scViewChanged, -1}, {3, 0, 2}}},
      {"nor does a merged one",
       0,
       [](TListenersFixture& f) {
         BeginTableUpdate(f.Files);
         f.T().Notify(scViewChanged);
         f.T().Notify(scViewChanged);
         EndTableUpdate(f.Files);
       },
       {{0, scViewChanged, -1}, {0, scViewChanged, -1}, {2, M | scViewChanged, -1}, {3, 0, 2}}},
      {"a view change with data does mark it",
       0,
       [](TListenersFixture& f) {
         BeginTableUpdate(f.Files);
         f.T().Notify(scViewChanged);
         f.T().AppendRecord(nullptr);
         EndTableUpdate(f.Files);
       },
       {{0, scViewChanged, -1}, {0, scInserted, 0}, {1, 0, 0},
        {2, M | scViewChanged | scInserted, -1}, {3, 0, 2}}},
      {"a table created not to mark the project modified",
       citNoModifiedMark, [](TListenersFixture& f) { f.T().AppendRecord(nullptr); },
       {{0, scInserted, 0}, {2, scInserted, 0}, {3, 0, 2}}},
  };
  for (const TCase& c : cases) {
    TListenersFixture f(c.CreateFlags);
    c.Run(f);
    EXPECT_EQ(f.Log.Calls.size(), c.Expected.size()) << c.Name;
    for (size_t i = 0; i < std::min(f.Log.Calls.size(), c.Expected.size()); ++i)
      EXPECT_EQ(f.Log.Calls[i], c.Expected[i]) << c.Name << " call " << i;
  }
}

TEST(ItemTableListeners, HandlersOfTheList) {
  TListenersFixture f;
  TLog other;
  TLogListener view{&other, 7};
  SetItemTableViewHandler(f.Files, StreamMethod<&TLogListener::Changed>(&view).Code, &view);
  ASSERT_EQ(f.T().ListenerCount(), 4); // listener 0 replaced, not added
  EXPECT_EQ(f.T().Listener(0)->Method.Object, &view);
  // The view handler is the one a bulk change leaves live.
  SetListenersUpdating(f.Files, true);
  f.T().AppendRecord(nullptr);
  EXPECT_EQ(other.Calls, (std::vector<TCall>{{7, scInserted, 0}}));
  SetListenersUpdating(f.Files, false);
  EXPECT_EQ(f.Log.Calls.back(), (TCall{3, 0, 2}));
}

namespace {

// Files and their shortcuts: file 0 has link id 5 and three shortcuts,
// file 1 link id 6 and one shortcut between them.
struct TLinkedFixture : TFilesFixture {
  TMainStream_Info Links;
  std::vector<int32_t> Answers;
  std::vector<std::string> Asked;
  int32_t Deletes = 0;

  TLinkedFixture() {
    Files.IdSlots[1].IdField = Str("@FLD@FileLinkId");
    CreateItemTable(Links, kLinksDef, nullptr, 0);
    Links.IdSlots[1].IdField = Str("@FLD@FileLinkId");
    Links.NameField = Str("@FLD@Caption");
    int32_t a = Add("a.exe", "App"), b = Add("b.exe", "App");
    SetRowId(Files, 1, a, 5);
    SetRowId(Files, 1, b, 6);
    T().SetString(F("@FLD@FullOutPath"), a, Str("App\\a.exe"));
    for (auto [name, id] : {std::pair{"s1", 5}, {"s2", 5}, {"t1", 6}, {"s3", 5}}) {
      int32_t r = Links.Stream->AppendRecord(nullptr);
      Links.Stream->SetStringByName(Str("@FLD@Caption"), r, Str(name));
      Links.Stream->SetIntegerByName(Str("@FLD@FileLinkId"), r, id);
    }
    auto ask = [this](const Str& Name) {
      Asked.emplace_back(Name.View());
      if (Answers.empty()) return int32_t(qaNoToAll);
      int32_t a = Answers.front();
      Answers.erase(Answers.begin());
      return a;
    };
    ProjectHost.ConfirmShortcutDelete = ask;
    ProjectHost.ConfirmExecutionDelete = ask;
  }
  ~TLinkedFixture() { FreeItemTable(Links); }

  // "name:id" of every shortcut.
  std::string Shortcuts() {
    std::string s;
    for (int32_t r = 0; r < Links.Stream->RowCount(); ++r) {
      if (!s.empty()) s += ' ';
      s += std::string(Links.Stream->GetStringByName(Str("@FLD@Caption"), r).View()) + ":" +
           std::to_string(Links.Stream->GetIntegerByName(Str("@FLD@FileLinkId"), r));
    }
    return s;
  }
};

} // namespace

TEST(LinkedRows, LinkedRowsTakePathAndGroups) {
  TLinkedFixture f;
  SetLinkedPathForId(f.Links, Str("App\\a.exe"), 5, Str("@FLD@FileLinkId"));
  SetLinkedGroupsForId(f.Links, Str("Extras"), 5, Str("@FLD@FileLinkId"));
  Str groups;
  for (int32_t r = 0; r < 4; ++r) {
    bool linked = r != 2;
    EXPECT_EQ(f.Links.Stream->GetStringByName(Str("@FLD@LinkLinked"), r),
              linked ? Str("App\\a.exe") : Str());
    ProjectHost.GetItemGroups(f.Links.Stream.get(), r, groups);
    EXPECT_EQ(groups, linked ? Str("Extras") : Str());
  }
  // An unknown id field changes nothing.
  SetLinkedGroupsForId(f.Links, Str("Other"), 6, Str("@FLD@NoSuchId"));
  ProjectHost.GetItemGroups(f.Links.Stream.get(), 2, groups);
  EXPECT_EQ(groups, Str());
  EXPECT_TRUE(f.Asked.empty());
}

TEST(LinkedRows, WalksVisitEveryMatchingRow) {
  TLinkedFixture f;
  // Forward: the row that moved into a deleted row's place is visited.
  std::vector<std::string> seen;
  ForEachRowWithId(f.Links, 1, 5, 0, nullptr,
                   [&](TMainStream_Info& T, int32_t Field, int32_t Row, void*, int32_t Id) {
                     EXPECT_EQ(Field, T.Stream->FieldIndexByName(Str("@FLD@FileLinkId")));
                     EXPECT_EQ(Id, 5);
                     seen.emplace_back(T.Stream->GetStringByName(Str("@FLD@Caption"), Row).View());
                     T.Stream->DeleteRow(Row);
                     return true;
                   });
  EXPECT_EQ(seen, (std::vector<std::string>{"s1", "s2", "s3"}));
  EXPECT_EQ(f.Shortcuts(), "t1:6");

  TLinkedFixture g;
  seen.clear();
  ForEachRowWithId(g.Links, 1, -1, 0x80000000u, nullptr,
                   [&](TMainStream_Info& T, int32_t, int32_t Row, void*, int32_t) {
                     seen.emplace_back(T.Stream->GetStringByName(Str("@FLD@Caption"), Row).View());
                     return seen.size() < 3;
                   });
  EXPECT_EQ(seen, (std::vector<std::string>{"s3", "t1", "s2"}));

  // Without a question the linked rows are only unlinked; with one they go
  // on yes, and yes to all holds for the rest of the walk.
  ApplyToLinkedRows(g.Links, 1, 5, 0);
  EXPECT_EQ(g.Shortcuts(), "s1:0 s2:0 t1:6 s3:0");
  g.Answers = {qaYesToAll};
  ApplyToLinkedRows(g.Links, 1, -1, alrAskShortcut);
  EXPECT_EQ(g.Shortcuts(), "s1:0 s2:0 s3:0");
  EXPECT_EQ(g.Asked, std::vector<std::string>{"t1"});
}

TEST(LinkedRows, BulkDeleteOfFilesUnlinksTheirShortcuts) {
  // The list handler protocol (as the additional cabinets' handler runs
  // it): the per-row handler marks the rows about to go; after the bulk
  // change the list handler, with the dependent slot suspended, applies
  // every marked id to the dependent rows, here without a question (they
  // are unlinked), and clears the marks.
  struct TProtocol : TLinkedFixture {
    void RowChanged(TMMemStream*, uint32_t Flags, int32_t, int32_t Row, intptr_t) {
      if (!(Flags & scMerged) && (Flags & scDeleteQuery)) MarkTableId(Files, 1, Row);
    }
    void ListChanged(TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
      if (!(Flags & scDeleted) || !HasMarkedIds(Files, 1) || !IsIdSlotActive(Links, 1)) return;
      SuspendIdSlot(Links, 1);
      BeginTableUpdate(Links);
      ForEachMarkedId(
          Files, 1,
          [this](int32_t Id, void*) {
            ApplyToLinkedRows(Links, 1, Id, 0);
            return true;
          },
          0, nullptr);
      EndTableUpdate(Links);
      ResumeIdSlot(Links, 1);
      ClearTableIdMarks(Files);
    }
  } f;
  int32_t c = f.Add("c.exe");
  SetRowId(f.Files, 1, c, 7);
  int32_t r = f.Links.Stream->AppendRecord(nullptr);
  f.Links.Stream->SetStringByName(Str("@FLD@Caption"), r, Str("u1"));
  f.Links.Stream->SetIntegerByName(Str("@FLD@FileLinkId"), r, 7);
  SetListener0(f.Files, StreamMethod<&TProtocol::RowChanged>(&f));
  AddTableListener(f.Files, StreamMethod<&TProtocol::ListChanged>(&f));
  // The dependent table's own per-row handler would mark its rows; the
  // walk suspends that slot meanwhile.
  struct TProbe {
    TMainStream_Info* Links;
    int32_t Seen = -1;
    void Changed(TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
      if (Flags & scModified) Seen = Links->IdSlots[1].Suspended;
    }
  } probe{&f.Links};
  SetListener0(f.Links, StreamMethod<&TProbe::Changed>(&probe));
  BeginTableUpdate(f.Files);
  for (int32_t row = f.T().RowCount() - 1; row >= 0; --row) f.T().DeleteRow(row);
  EXPECT_EQ(f.Shortcuts(), "s1:5 s2:5 t1:6 s3:5 u1:7"); // nothing before the end
  EndTableUpdate(f.Files);
  EXPECT_EQ(f.Shortcuts(), "s1:0 s2:0 t1:0 s3:0 u1:0");
  EXPECT_TRUE(f.Asked.empty());
  EXPECT_EQ(probe.Seen, 1);
  EXPECT_EQ(f.Links.IdSlots[1].Suspended, 0);
  EXPECT_FALSE(HasMarkedIds(f.Files, 1));
}
