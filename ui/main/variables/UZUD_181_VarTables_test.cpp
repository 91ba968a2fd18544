// The main form's watch over its tables: bulk suspension, the folder
// trees' deferred refresh, the language menu item, the variable grids'
// rows and cursor, and the properties panel following the variable rows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/variables/UZUD_181_VarCommands.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// The screen's metrics of a grid font, asked of the system here.
TEXTMETRICA MetricsOf(TTxt_Font* const& Font) {
  if (!Font) InitGridFonts();
  HDC DC = GetDC(nullptr);
  const HGDIOBJ Old = SelectObject(DC, Font->Handle);
  TEXTMETRICA M{};
  GetTextMetricsA(DC, &M);
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  return M;
}

class VarTablesTest : public ::testing::Test {
public:
  VarTablesTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    ResetVariableCommandsHost();
    VariableCommandsHost.ShowDialog = [](int32_t Kind, const Str&, uint32_t) {
      EditTable.Stream->SetStringByName(Str("Name"), 0,
                                        Str(("Var" + std::to_string(Kind)).c_str()));
      return true;
    };
    VariableCommandsHost.AskYesNo = [](const Str&, const Str&) { return true; };
    ResetVariablesHost();
    VariablesHost.AskYesNo = [](const Str&, const Str&) { return false; };
  }
  void TearDown() override {
    ResetVariablesHost();
    ResetVariableCommandsHost();
    CloseMainForm(F);
  }
  template <class T> T* Find(const char* Name) {
    return dynamic_cast<T*>(F->FindComponent(Str(Name)));
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

// Every text an edit of the panel shows, in any depth.
void CollectTexts(TWinControl* W, std::vector<std::string>& Out) {
  if (!W) return;
  for (int32_t I = 0; I < W->ControlCount(); ++I) {
    TControl* C = W->Controls(I);
    if (auto* E = dynamic_cast<TCustomEdit*>(C)) Out.emplace_back(E->Text().View());
    CollectTexts(dynamic_cast<TWinControl*>(C), Out);
  }
}

bool Shows(TWinControl* Panel, const std::string& Text) {
  std::vector<std::string> T;
  CollectTexts(Panel, T);
  for (const std::string& S : T)
    if (S == Text) return true;
  return false;
}

// A count of the merged deliveries a table hands to its own listeners.
struct TCounter {
  int32_t Calls = 0;
  static void Handler(void* O, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
    ++static_cast<TCounter*>(O)->Calls;
  }
};

TEST_F(VarTablesTest, VariableRowsFitTheirTextAndThePanelFollowsTheRows) {
  // Rows tall enough for a line of the grid font within the columns' insets.
  const TEXTMETRICA M = MetricsOf(GridFontText);
  for (int32_t K = 0; K < VariableKindCount; ++K) {
    SCOPED_TRACE(VariableKinds[K].Grid);
    TMainStream_Info& T = VariableTable(K);
    ASSERT_TRUE(T.Definition && T.Definition->Attributes);
    int32_t Inset = 0;
    for (int32_t I = 0; I < T.Definition->FieldCount; ++I)
      Inset = std::max(Inset, T.Definition->Attributes[I].DataVInset);
    auto* G = Find<TDrawGrid>(VariableKinds[K].Grid);
    ASSERT_TRUE(G);
    EXPECT_GE(G->DefaultRowHeight(), M.tmHeight + 2 * Inset);
    EXPECT_GE(G->DefaultRowHeight(), 16);
  }

  // Rows added and renamed under the panel: it shows the grid's current
  // row as it is now, not the name the row had when it was added.
  for (int i = 0; i < 3; ++i) Find<TToolButton>("TBUserVarURLAdd")->Click();
  Pump();
  TMainStream_Info& T = VariableTable(7);
  ASSERT_EQ(T.Stream->RecordCount(), 3);
  for (int32_t R = 0; R < 3; ++R)
    T.Stream->SetStringByName(Str("Name"), R, Str(("Download" + std::to_string(R)).c_str()));
  RefreshItemTable(T);
  F->MI_GOTOVar_ReadingURLClick(nullptr);
  Pump();
  auto* G = Find<TDrawGrid>("Grid_UserVars_URL");
  auto* Panel = PanelForPage(307);
  ASSERT_TRUE(G && Panel);
  const std::string Current =
      std::string(T.Stream->GetStringByName(Str("Name"), G->Row() - 1).View());
  EXPECT_EQ(Current.rfind("Download", 0), 0u);
  EXPECT_TRUE(Shows(Panel, Current));
  EXPECT_FALSE(Shows(Panel, "Var7"));

  // The current row removed: the panel moves on with the grid.
  Find<TToolButton>("TBUserVarURLRemove")->Click();
  Pump();
  ASSERT_EQ(T.Stream->RecordCount(), 2);
  EXPECT_FALSE(Shows(Panel, Current));
  EXPECT_TRUE(
      Shows(Panel, std::string(T.Stream->GetStringByName(Str("Name"), G->Row() - 1).View())));
  EmptyItemTable(T);
}

TEST_F(VarTablesTest, BulkSuspensionDeliversOneMergedChangePerTable) {
  // The four folder tables, then every table of the project: while
  // suspended nothing reaches the tables' own listeners; once resumed,
  // one delivery each.
  struct TCase {
    TMainStream_Info* Table;
    bool Folder;
  } Cases[] = {{&Info_FilesFolders, true},
               {&Info_RegsFolders, true},
               {&Info_Files, false},
               {&Info_Executions, false},
               {&UserVariablesPool.Tables[8], false},
               {&Info_Pages, false},
               {&Info_ExtensionCabs, false},
               {&Info_Opt3, false}};
  for (const TCase& C : Cases) {
    ASSERT_TRUE(C.Table->Stream);
    const int32_t Kept = C.Table->Stream->RowCount();
    TCounter N;
    AddTableListener(*C.Table, {TCounter::Handler, &N});
    C.Folder ? SetFolderTablesUpdating(true) : SetAllTablesUpdating(true);
    for (int I = 0; I < 3; ++I) C.Table->Stream->AddRecord(nullptr);
    EXPECT_EQ(N.Calls, 0);
    C.Folder ? SetFolderTablesUpdating(false) : SetAllTablesUpdating(false);
    EXPECT_EQ(N.Calls, 1);
    // Nesting: an inner Off keeps the outer suspension.
    N.Calls = 0;
    SetAllTablesUpdating(true);
    SetFolderTablesUpdating(true);
    C.Table->Stream->DeleteRow(0);
    SetFolderTablesUpdating(false);
    // The folder tables are not among the project-wide ones: theirs came
    // with the inner Off.
    EXPECT_EQ(N.Calls, C.Folder ? 1 : 0);
    SetAllTablesUpdating(false);
    EXPECT_EQ(N.Calls, 1);
    TMFldStream* S = C.Table->Stream.get();
    for (int32_t L = 0; L < S->ListenerCount(); ++L)
      if (S->Listener(L)->Method == TStreamMethod{TCounter::Handler, &N})
        S->SetListener(L, TStreamMethod{});
    while (S->RowCount() > Kept) S->DeleteRow(S->RowCount() - 1);
  }
}

TEST_F(VarTablesTest, FolderTreeRebuiltOnceWhenMarkedDirty) {
  int32_t Rebuilds = 0;
  const auto Prev = F->RebuildFoldersTree;
  // Counted only: the form's real trees stay as the test found them.
  F->RebuildFoldersTree = [&](TMainStream_Info& Folders) {
    if (&Folders == &Info_LinksFolders) ++Rebuilds;
  };

  TMainStream_Info& T = Info_LinksFolders;
  const int32_t Kept = T.Stream->RowCount();
  EXPECT_FALSE(IsFolderTreeDirty(T));
  // Not marked: a change rebuilds nothing here.
  AddTableRow(T, {{"Value", "<@PF>\\A"}});
  EXPECT_EQ(Rebuilds, 0);
  // Marked inside a bulk change: one rebuild when it ends, none after.
  const int32_t Before = FolderTreeRefreshCount(T);
  SetFolderTablesUpdating(true);
  AddTableRow(T, {{"Value", "<@PF>\\B"}});
  MarkFolderTreeDirty(T);
  AddTableRow(T, {{"Value", "<@PF>\\C"}});
  EXPECT_EQ(Rebuilds, 0);
  EXPECT_TRUE(IsFolderTreeDirty(T));
  SetFolderTablesUpdating(false);
  EXPECT_EQ(Rebuilds, 1);
  EXPECT_FALSE(IsFolderTreeDirty(T));
  EXPECT_EQ(FolderTreeRefreshCount(T), Before + 1);
  T.Stream->DeleteRow(T.Stream->RowCount() - 1);
  EXPECT_EQ(Rebuilds, 1);
  F->RebuildFoldersTree = Prev;
  // The folder table as the test found it: later tests read it.
  for (int32_t R = T.Stream->RowCount() - 1; R >= 0; --R)
    if (ShownDelimited(T.Stream->GetStringByName(Str("Value"), R)).rfind("<@PF>\\", 0) == 0)
      T.Stream->DeleteRow(R);
  EXPECT_EQ(T.Stream->RowCount(), Kept);
}

TEST_F(VarTablesTest, SetDefaultLanguageFollowsTheLanguageCount) {
  TMFldStream& L = *Info_ProjectLangs.Stream;
  ASSERT_TRUE(F->MI_Setdefaultlanguage);
  TMFldStream Saved;
  Saved.Assign(&L, false);
  while (L.RowCount() > 1) L.DeleteRow(L.RowCount() - 1);
  if (L.RowCount() == 0) L.AddRecord(nullptr);
  EXPECT_FALSE(F->MI_Setdefaultlanguage->Enabled());
  L.AddRecord(nullptr);
  EXPECT_TRUE(F->MI_Setdefaultlanguage->Enabled());
  L.DeleteRow(1);
  EXPECT_FALSE(F->MI_Setdefaultlanguage->Enabled());
  L.Assign(&Saved, false);
}

TEST_F(VarTablesTest, GridCursorByCellAndWaitState) {
  auto* G = Find<TDrawGrid>("Grid_UserVars");
  ASSERT_TRUE(G);
  Find<TToolButton>("TBUserVarAdd")->Click();
  Pump();
  ASSERT_GE(G->RowCount(), 2);
  const struct {
    int32_t Col, Row;
    TGridCursor Want;
  } Cases[] = {{0, 1, TGridCursor::RowMove},
               {0, 0, TGridCursor::Default},
               {1, 1, TGridCursor::Default},
               {0, -1, TGridCursor::Default},
               {0, G->RowCount(), TGridCursor::Default}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Col) + "," + std::to_string(C.Row));
    EXPECT_EQ(GetVariableGridCursor(G, C.Col, C.Row), C.Want);
    BeginWaitCursor();
    EXPECT_EQ(GetVariableGridCursor(G, C.Col, C.Row), TGridCursor::Wait);
    EndWaitCursor();
  }
  EmptyItemTable(VariableTable(0));
}

// The longest vertical caption of a grid's shown columns, with its insets.
int32_t LongestVerticalCaption(const TMainStream_Info& T) {
  if (!GridFontHeader) InitGridFonts();
  HDC DC = GetDC(nullptr);
  const HGDIOBJ Old = SelectObject(DC, GridFontHeader->Handle);
  int32_t Most = 0;
  for (int32_t C = 0; C < std::min(T.ColumnOrder->LineCount(), T.DataCols); ++C) {
    Str Name, Caption;
    T.ColumnOrder->GetLine(C, Name);
    const int32_t Field = T.Stream->FieldIndexByName(Name);
    if (Field < 0) continue;
    const ColumnAttributes A = FieldAttributes(T, Field);
    if ((A.ColumnFlags & cafHidden) || !(A.HeaderTextFlags & 0x80000000u)) continue;
    T.Captions->GetLine(Field, Caption);
    std::string Line;
    for (const char Ch : std::string(Caption.View()) + "\n") {
      if (Ch != '\r' && Ch != '\n') {
        Line += Ch;
        continue;
      }
      SIZE Sz{};
      GetTextExtentPoint32A(DC, Line.data(), int(Line.size()), &Sz);
      Most = std::max<int32_t>(Most, Sz.cx + 2 * A.HeaderVInset);
      Line.clear();
    }
  }
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  return Most;
}

TEST_F(VarTablesTest, ItemGridHeadersHoldTheirVerticalCaptions) {
  TMainStream_Info* const Tables[] = {
      &Info_Files,      &Info_TempFiles,           &Info_Links, &Info_Regs, &Info_Executions,
      &Info_IniEntries, &Info_SpecialSystemChanges};
  auto Check = [](TMainStream_Info& T, int32_t FirstCol) {
    auto* G = dynamic_cast<TDrawGrid*>(T.Grid);
    ASSERT_TRUE(G);
    EXPECT_EQ(G->ColWidths(0), ScaleByScreenFactor(FirstCol));
    EXPECT_GE(G->RowHeights(0), ScaleByScreenFactor(64));
    EXPECT_LE(G->RowHeights(0), ScaleByScreenFactor(160));
    EXPECT_GE(G->RowHeights(0), std::min(LongestVerticalCaption(T), ScaleByScreenFactor(160)));
  };
  auto HeaderOf = [](TMainStream_Info& T) {
    return dynamic_cast<TDrawGrid*>(T.Grid)->RowHeights(0);
  };
  for (TMainStream_Info* T : Tables) {
    SCOPED_TRACE(T - Tables[0]);
    Check(*T, 14);
  }
  // The files list's vertical captions ("Languages", "Conditions") are
  // longer than the old 40-pixel header.
  EXPECT_GT(LongestVerticalCaption(Info_Files), 40);

  // Group columns follow the groups: a long name raises the headers, one
  // beyond reason stops at the limit, and its removal lowers them again.
  TMFldStream& Groups = *Info_Groups.Stream;
  // The base group leads the groups as in every project.
  const bool AddBase = Groups.RowCount() == 0;
  if (AddBase) {
    SetListenersUpdating(Info_Groups, true);
    Groups.SetStringByName(Str("Name"), Groups.AppendRecord(nullptr), Str("BASE"));
    SetListenersUpdating(Info_Groups, false);
  }
  const int32_t Before = HeaderOf(Info_Files);
  const struct {
    std::string Name;
    bool Capped;
  } Cases[] = {{"Documentation and samples", false}, {std::string(120, 'W'), true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Named before the groups' trackers hear of it, as the group dialog
    // does.
    SetListenersUpdating(Info_Groups, true);
    const int32_t R = Groups.AppendRecord(nullptr);
    Groups.SetStringByName(Str("Name"), R, Str(C.Name.c_str()));
    SetListenersUpdating(Info_Groups, false);
    Pump();
    for (TMainStream_Info* T : Tables) {
      ASSERT_GE(T->Stream->FieldIndexByName(Str(C.Name.c_str())), 0);
      Check(*T, 14);
      if (C.Capped) {
        EXPECT_EQ(HeaderOf(*T), ScaleByScreenFactor(160));
      } else {
        EXPECT_GT(HeaderOf(*T), Before);
      }
    }
    Groups.DeleteRow(R);
    Pump();
    EXPECT_EQ(HeaderOf(Info_Files), Before);
  }

  if (AddBase) Groups.DeleteRow(0);

  // The 32/64-bit marks widen the first column.
  WritePrefBool(Str("Info"), Str("IDEPlus64"), true);
  SetupItemGridMetrics(Info_Files);
  Check(Info_Files, 24);
  WritePrefBool(Str("Info"), Str("IDEPlus64"), false);
  SetupItemGridMetrics(Info_Files);
  Check(Info_Files, 14);
}

// Vertical captions stand one font height per line across their column
// (the base column's, "Language" with its descenders, "Check" beside
// "Inst. order"): the grid shows each column wide enough for its lines,
// while the width the project stores (the table's, or one the author
// saved) is read and written back as it was.
TEST_F(VarTablesTest, VerticalCaptionsGetTheirWidthWithoutTouchingStoredWidths) {
  TMainStream_Info* const Tables[] = {
      &Info_Files,      &Info_TempFiles,           &Info_Links, &Info_Regs, &Info_Executions,
      &Info_IniEntries, &Info_SpecialSystemChanges};
  const TEXTMETRICA M = MetricsOf(GridFontHeaderVertical);
  auto Extras = [](const TMainStream_Info& T) {
    std::vector<ColumnAttributes> L(size_t(T.Stream->FieldCount()));
    for (int32_t F = 0; F < T.Stream->FieldCount(); ++F) T.Stream->GetFieldExtra(F, &L[size_t(F)]);
    return std::string(reinterpret_cast<const char*>(L.data()), L.size() * sizeof(L[0]));
  };
  // The files list's base column is narrower than one line of its caption.
  {
    const ColumnAttributes A = FieldAttributes(Info_Files, 0);
    ASSERT_LT(A.Width, M.tmHeight + 2 * A.HeaderHInset);
  }
  int32_t TwoLines = 0;
  for (size_t Ix = 0; Ix < std::size(Tables); ++Ix) {
    TMainStream_Info* T = Tables[Ix];
    SCOPED_TRACE(Ix);
    auto* G = dynamic_cast<TDrawGrid*>(T->Grid);
    ASSERT_TRUE(G);
    // With the install order shown ("Check", "Inst. order").
    ShowTableColumn(*T, Str("@FLD@InstIx"), true);
    const std::string Before = Extras(*T);
    SetupItemGridMetrics(*T);
    for (int32_t C = 0; C < std::min(T->ColumnOrder->LineCount(), T->DataCols); ++C) {
      Str Name, Caption;
      T->ColumnOrder->GetLine(C, Name);
      const int32_t Field = T->Stream->FieldIndexByName(Name);
      if (Field < 0) continue;
      const ColumnAttributes A = FieldAttributes(*T, Field);
      if (A.ColumnFlags & cafHidden) continue;
      T->Captions->GetLine(Field, Caption);
      SCOPED_TRACE(std::string(Caption.View()));
      const int32_t Col = C + T->FirstDataCol;
      if (!(A.HeaderTextFlags & 0x80000000u)) {
        EXPECT_EQ(G->ColWidths(Col), A.Width) << "a level caption keeps the table's width";
        continue;
      }
      const int32_t Lines =
          1 + int32_t(std::count(Caption.View().begin(), Caption.View().end(), '\n'));
      TwoLines += Lines == 2;
      // The cell's box is one pixel wider than its column.
      EXPECT_GE(G->ColWidths(Col) + 1, Lines * M.tmHeight + 2 * A.HeaderHInset);
      EXPECT_GE(G->ColWidths(Col), A.Width);
    }
    StoreItemGridColumnWidths();
    EXPECT_EQ(Extras(*T), Before) << "nothing stored changes";

    // A width the author saved: shown when wide enough, stored as read;
    // a narrower one is shown widened and still stored as read.
    const int32_t Col = FindFieldColumn(*T, Str("@FLD@Lng"));
    const int32_t Field = T->Stream->FieldIndexByName(Str("@FLD@Lng"));
    ASSERT_GE(Col, 0);
    ASSERT_GE(Field, 0);
    const ColumnAttributes A = FieldAttributes(*T, Field);
    for (const int32_t Saved : {80, 5}) {
      ColumnAttributes B = A;
      B.Width = Saved;
      T->Stream->SetFieldExtra(Field, &B);
      SetupItemGridMetrics(*T);
      if (Saved == 80) {
        EXPECT_EQ(G->ColWidths(Col), 80);
      } else {
        EXPECT_GE(G->ColWidths(Col) + 1, M.tmHeight + 2 * A.HeaderHInset);
      }
      StoreItemGridColumnWidths();
      EXPECT_EQ(FieldAttributes(*T, Field).Width, Saved);
    }
    // A width the grid was given otherwise is stored.
    G->SetColWidth(Col, 70);
    StoreItemGridColumnWidths();
    EXPECT_EQ(FieldAttributes(*T, Field).Width, 70);
    T->Stream->SetFieldExtra(Field, &A);
    SetupItemGridMetrics(*T);
    EXPECT_EQ(Extras(*T), Before);
    ShowTableColumn(*T, Str("@FLD@InstIx"), false);
    SetupItemGridMetrics(*T);
  }
  // "Check" and "Inst. order" are shown in some list.
  EXPECT_GT(TwoLines, 0);
}

TEST_F(VarTablesTest, ConditionalFilterChangeTouchesNeitherProjectNorImageSources) {
  const Str Sentinel("Sentinel\x02\x02");
  for (int32_t K = 0; K < VariableKindCount; ++K) {
    SCOPED_TRACE(VariableKinds[K].Grid);
    TMainStream_Info& T = VariableTable(K);
    F->SetModified(false);
    ControlServices.ImageSourceList = Sentinel;
    // Only the rows shown changed: the project stays as it was.
    T.Stream->Notify(scViewChanged);
    EXPECT_FALSE(F->ProjectModified);
    if (K == 1) {
      EXPECT_EQ(ControlServices.ImageSourceList, Sentinel);
    }
    // A new row is a change of the project.
    AddTableRow(T, {{"Name", ("Cond" + std::to_string(K)).c_str()}});
    EXPECT_TRUE(F->ProjectModified);
    if (K != 0 && K != 4 && K != 5) {
      EXPECT_NE(ControlServices.ImageSourceList, Sentinel);
    }
    EmptyItemTable(T);
  }
  F->SetModified(false);
}

// A project read fills the tables with their listeners held back: nothing
// reaches a table's own listener until the read is done, then one merged
// delivery; the project is not marked modified by it.
TEST_F(VarTablesTest, ProjectReadHoldsTheTableListenersBack) {
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\vartables_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Path = Dir + "\\held.zud";
  TMainStream_Info& Cond = VariableTable(1);
  for (const char* N : {"CondA", "CondB", "CondC"}) AddTableRow(Cond, {{"Name", N}});
  AddTableRow(VariableTable(0), {{"Name", "GenA"}});
  ASSERT_TRUE(SaveProject(Str(Path.c_str()), 0));
  EmptyItemTable(Cond);
  EmptyItemTable(VariableTable(0));

  struct TWatch {
    int32_t During = 0, After = 0, Merged = 0;
    bool Held = false;
    static void Handler(void* O, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
      auto* W = static_cast<TWatch*>(O);
      ++(W->Held ? W->During : W->After);
      if (Flags & scMerged) ++W->Merged;
    }
  };
  TWatch Watches[2];
  TMainStream_Info* Watched[2] = {&Cond, &Info_Groups};
  for (int I = 0; I < 2; ++I) AddTableListener(*Watched[I], {TWatch::Handler, &Watches[I]});
  const auto Bound = ImportExportHost.SuspendItemListeners;
  int32_t Suspensions = 0;
  ImportExportHost.SuspendItemListeners = [&](bool On) {
    if (On) ++Suspensions;
    // Counted as held while the read is inside the suspension.
    if (!On)
      for (TWatch& W : Watches) W.Held = false;
    Bound(On);
    if (On)
      for (TWatch& W : Watches) W.Held = true;
  };
  F->OpenProject(Str(Path.c_str()));
  ImportExportHost.SuspendItemListeners = Bound;
  EXPECT_EQ(Suspensions, 1);
  EXPECT_EQ(Cond.Stream->RowCount(), 3);
  for (int I = 0; I < 2; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Watches[I].During, 0);
    EXPECT_GE(Watches[I].Merged, 1);
  }
  EXPECT_FALSE(F->ProjectModified);
  for (int I = 0; I < 2; ++I) {
    TMFldStream* S = Watched[I]->Stream.get();
    for (int32_t L = 0; L < S->ListenerCount(); ++L)
      if (S->Listener(L)->Method == TStreamMethod{TWatch::Handler, &Watches[I]})
        S->SetListener(L, TStreamMethod{});
  }
  EmptyItemTable(Cond);
  EmptyItemTable(VariableTable(0));
  DeleteFileA(Path.c_str());
}

} // namespace
