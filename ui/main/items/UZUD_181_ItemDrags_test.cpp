// On the real main form: rows and folders dragged onto the trees by the
// mouse messages the system sends, the drops refused, the double click on
// a file, the filters, the links' folder modes and the editing pages.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Test texts write the delimiters as "<" and ">" (MainFormTestUtil.h).
const auto P = Delimited;
const auto Shown = ShownDelimited;
const auto Column = DelimitedColumn;

// Shared by CountChange and the drag test, which zeroes it after selecting rows and reads it once
// the button is up.
int32_t DataChanges = 0;
// Registered with a null context pointer, so it can reach its counter only as a namespace
// variable. Notifications flagged scViewChanged are left out, so the count stands for the
// remaining changes.
void CountChange(void*, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
  if (!(Flags & scViewChanged)) ++DataChanges;
}

// Each test gets a real main form with five folders and six files. Files f0 to f4 lie in App and
// f5 in Old\Deep, so a move of rows 1 to 5 leaves one file as a control.
class ItemDragsTest : public ::testing::Test {
public:
  ItemDragsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    // The callback puts the default host hooks back while the form is being opened, so a hook
    // replaced by an earlier test doesn't carry over.
    F = OpenMainForm([] { ResetItemDragsHost(); });
    F->SetBounds(0, 0, 1000, 700);
    // Only the test's own folders: a new project's predefined ones go.
    for (TMainStream_Info* T :
         {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders, &Info_RegsFolders})
      T->Stream->Clear();
    Pump();
    // The records are added between Begin and End so that the additions are handled as one table
    // update. The order of the values matters to the tests that compare the whole "Value" column.
    BeginTableUpdate(Info_FilesFolders);
    for (const char* V : {"<@PF>", "<@CF>", "<@PF>\\App", "<@PF>\\Old", "<@PF>\\Old\\Deep"})
      Info_FilesFolders.Stream->SetStringByName("Value",
                                                Info_FilesFolders.Stream->AddRecord(nullptr), P(V));
    EndTableUpdate(Info_FilesFolders);
    BeginTableUpdate(Info_Files);
    for (int32_t I = 0; I < 6; ++I) {
      // Records are added in name order: f0 gets data row 0 and shows in grid row 1, below the
      // header. The tests count on this offset of one.
      const int32_t R = Info_Files.Stream->AddRecord(nullptr);
      const std::string Name = "f" + std::to_string(I) + ".dll";
      Info_Files.Stream->SetStringByName("@FLD@FileOut", R, Str(Name.c_str()));
      Info_Files.Stream->SetStringByName("@FLD@FileIn", R, Str(Name.c_str()));
      Info_Files.Stream->SetStringByName("@FLD@FileDir", R,
                                         P(I == 5 ? "<@PF>\\Old\\Deep" : "<@PF>\\App"));
    }
    EndTableUpdate(Info_Files);
    F->TBGridFilesClick(nullptr);
    // The folders were written straight to the stream, so the trees are refreshed before a test
    // looks for nodes in them.
    F->RefreshFilesFolderTrees();
    Pump();
  }
  // Also called in the middle of a test by AFolderNodeMovedInItsTreeTakesItsItems, which pairs it
  // with SetUp so that the framework's own final call still finds an open form.
  void TearDown() override {
    CloseMainForm(F);
    ResetItemDragsHost();
  }
  // Finds a node by the key of its folder record, not by its caption: "Old" alone would not tell
  // its full path. Key is in the "<" and ">" spelling, and the search covers nodes at every depth.
  TTreeNTNode* FolderNode(const char* Key) {
    TTreeNT* T = F->TreeFilesFoldersGridFiles;
    for (TTreeNTNode* N = T->Items()->GetFirstNode(); N; N = N->GetNext()) {
      const int32_t Row = F->FolderNodeRow(T, N);
      // Guards the key lookup, since a node may have no valid folder row behind it.
      if (Info_FilesFolders.Stream->IsValidRow(Row) &&
          Shown(FolderRowKey(Info_FilesFolders, Row)) == Key)
        return N;
    }
    // No match gives null, so callers that go on to use the node assert it first.
    return nullptr;
  }
  // The middle of a node's row, with its parents opened.
  POINT NodePoint(TTreeNTNode* N) {
    // A node under a closed parent has no row on screen to take a point from. Opening parents can
    // shift the rows below them, so points taken before another call may be out of date.
    for (TTreeNTNode* Up = N->Parent(); Up; Up = Up->Parent()) Up->Expand(false);
    Pump();
    const RECT R = N->DisplayRect(true);
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  // The middle of the first shown data cell of a grid row.
  POINT CellPoint(int32_t GridRow) {
    TDrawGrid* G = F->Grid_Files;
    // Starts after the fixed columns, because a press there would not be on a data cell. Columns
    // of 6 pixels or less are passed over, as is a row with no visible height.
    for (int32_t C = G->FixedCols(); C < G->ColCount(); ++C) {
      const RECT R = G->CellRect(C, GridRow);
      if (R.right - R.left > 6 && R.bottom > R.top)
        return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
    }
    // ADD_FAILURE marks the test as failed but doesn't leave it, so a point still has to be
    // returned.
    ADD_FAILURE() << "no data cell shown in row " << GridRow;
    return POINT{0, 0};
  }
  // Takes grid rows, counted from 1 below the header, with both ends included: 1 and 5 give a
  // count of 5 - 1 + 1 = 5. The view is then updated from the grid, so code that reads the view
  // sees the same selection.
  void SelectFiles(int32_t FirstGridRow, int32_t LastGridRow) {
    F->Grid_Files->SetRow(FirstGridRow);
    SelectGridRows(*Info_Files.Grid, FirstGridRow, LastGridRow - FirstGridRow + 1);
    UpdateViewFromGrid(Info_Files, 0);
    Pump();
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

// ---- Rows dragged by the mouse ----

TEST_F(ItemDragsTest, FiveFilesDraggedOntoAFolderMoveTogetherAndEscChangesNothing) {
  TTreeNT* Tree = F->TreeFilesFoldersGridFiles;
  ASSERT_TRUE(F->Grid_Files->Showing());
  ASSERT_TRUE(Tree->Showing());
  TTreeNTNode* Old = FolderNode("<@PF>\\Old");
  ASSERT_NE(Old, nullptr);
  const POINT To = NodePoint(Old);
  // Added after the fixture has filled the tables, so the setup's own changes are not counted.
  AddTableListener(Info_Files, TStreamMethod{CountChange, nullptr});
  const std::string Before = Column(Info_Files, "@FLD@FileDir");
  struct TCase {
    const char* Name;
    bool Esc;
    const char* Want;
  } const Cases[] = {
      {"Esc mid-drag", true, nullptr},
      {"dropped", false,
       "<@PF>\\Old;<@PF>\\Old;<@PF>\\Old;<@PF>\\Old;<@PF>\\Old;<@PF>\\Old\\Deep;"},
  };
  // Filled by the Esc case, which therefore has to run first: its count is the baseline for the
  // drop that follows. The -1 marks that no baseline was taken yet.
  int32_t EscChanges = -1;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    SelectFiles(1, 5);
    ASSERT_EQ(F->Grid_Files->SelectedRowCount(), 5);
    // Zeroed only after SelectFiles, so that notifications caused by selecting the rows don't
    // enter the count.
    DataChanges = 0;
    HWND G = F->Grid_Files->Handle();
    // Row 3 lies in the middle of the selected rows 1 to 5. Pressing on a row that is already
    // selected must keep the whole selection, or just one file would be dragged.
    const POINT From = CellPoint(3);
    SendMessageA(G, WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
    // The messages go on to the grid's window even when the mouse is over the tree, so the target
    // is converted from tree to screen and then to grid coordinates.
    POINT At = To;
    ClientToScreen(Tree->Handle(), &At);
    ScreenToClient(G, &At);
    // The first move leaves the pressed cell but stays near it, the second lands on the folder.
    // The drop target checked below comes from that last position.
    SendMessageA(G, WM_MOUSEMOVE, MK_LBUTTON, Point(From.x, From.y + 20));
    SendMessageA(G, WM_MOUSEMOVE, MK_LBUTTON, Point(At.x, At.y));
    ASSERT_NE(CurrentDrag(), nullptr);
    EXPECT_TRUE(CurrentDrag()->Multiple);
    EXPECT_EQ(CurrentDragCursor(), crMultiDrag);
    EXPECT_EQ(Tree->DropTarget(), FolderNode("<@PF>\\Old"));
    // Esc has to end the drag before the button goes up. The release is still sent over the
    // folder, and must then move nothing.
    if (C.Esc) SendMessageA(G, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(G, WM_LBUTTONUP, 0, Point(At.x, At.y));
    Pump();
    EXPECT_EQ(CurrentDrag(), nullptr);
    // A null Want stands for the column as it was before the loop. In the dropped case f0 to f4
    // change to Old, while the unselected f5 keeps Old\Deep.
    EXPECT_EQ(Column(Info_Files, "@FLD@FileDir"), C.Want ? C.Want : Before);
    // The press itself may notify (its current row); the move adds one.
    if (C.Esc)
      EscChanges = DataChanges;
    else
      EXPECT_EQ(DataChanges, EscChanges + 1) << "one notification for the whole move";
    // The selection survives both a cancelled and a completed drag.
    EXPECT_EQ(F->Grid_Files->SelectedRowCount(), 5);
  }
  // A single row drags with the single cursor.
  SelectFiles(6, 6);
  HWND G = F->Grid_Files->Handle();
  const POINT From = CellPoint(6);
  SendMessageA(G, WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
  // A short diagonal move is enough to start the drag; no target is needed to check the Multiple
  // flag.
  SendMessageA(G, WM_MOUSEMOVE, MK_LBUTTON, Point(From.x + 30, From.y - 30));
  ASSERT_NE(CurrentDrag(), nullptr);
  EXPECT_FALSE(CurrentDrag()->Multiple);
  SendMessageA(G, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageA(G, WM_LBUTTONUP, 0, Point(From.x, From.y));
}

// A row dragged over the page's groups tree is welcome there (the drag
// shows its own cursor, not the no-drop one); a drop there changes
// nothing.
TEST_F(ItemDragsTest, TheGroupsTreeAcceptsRowsDraggedOverIt) {
  TTreeNT* Groups = F->Tree_GroupsFiles;
  ASSERT_TRUE(Groups && Groups->Showing());
  const std::string Before = Column(Info_Files, "@FLD@FileDir");
  SelectFiles(2, 2);
  HWND G = F->Grid_Files->Handle();
  const POINT From = CellPoint(2);
  RECT R;
  GetClientRect(Groups->Handle(), &R);
  // The middle of the client area is taken whether or not a node lies there.
  POINT At{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  ClientToScreen(Groups->Handle(), &At);
  ScreenToClient(G, &At);
  SendMessageA(G, WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
  SendMessageA(G, WM_MOUSEMOVE, MK_LBUTTON, Point(From.x, From.y + 20));
  SendMessageA(G, WM_MOUSEMOVE, MK_LBUTTON, Point(At.x, At.y));
  ASSERT_NE(CurrentDrag(), nullptr);
  // One row is selected, so the accepting cursor is crDrag, where five rows gave crMultiDrag.
  EXPECT_EQ(CurrentDragCursor(), crDrag);
  SendMessageA(G, WM_LBUTTONUP, 0, Point(At.x, At.y));
  Pump();
  EXPECT_EQ(CurrentDrag(), nullptr);
  EXPECT_EQ(Column(Info_Files, "@FLD@FileDir"), Before);
}

// Calls the drop handler directly, since it has to cope with sources and points that a drag by
// mouse would hardly deliver. Two file rows are selected, so a drop wrongly taken would show in
// the column.
TEST_F(ItemDragsTest, DropsOnAFolderTreeTakeOnlyTheirOwnListOrTheirOwnFolders) {
  TTreeNT* Tree = F->TreeFilesFoldersGridFiles;
  const std::string Files = Column(Info_Files, "@FLD@FileDir");
  const std::string Folders = Column(Info_FilesFolders, "Value");
  SelectFiles(1, 2);
  TTreeNTNode* Old = FolderNode("<@PF>\\Old");
  ASSERT_NE(Old, nullptr);
  const POINT At = NodePoint(Old);
  // Rows of another list, or no node under the point: nothing moves.
  F->FolderTreeDragDrop(Tree, F->Grid_Links, At.x, At.y);
  // The source is the right one here, but 5000 lies far below the last node, so there is no folder
  // to drop on.
  F->FolderTreeDragDrop(Tree, F->Grid_Files, At.x, 5000);
  // A null source must be turned away as well, although the point is on a valid folder.
  F->FolderTreeDragDrop(Tree, nullptr, At.x, At.y);
  EXPECT_EQ(Column(Info_Files, "@FLD@FileDir"), Files);
  EXPECT_EQ(Column(Info_FilesFolders, "Value"), Folders);
}

// A folder node dragged in its tree: moved with what is below it and its
// items, refused onto itself or below itself; predefined folders stay.
TEST_F(ItemDragsTest, AFolderNodeMovedInItsTreeTakesItsItems) {
  // Null in Folders or Files means that the column must stay as it was. Refused expects a warning;
  // the predefined folder stays without one, because its drag doesn't begin.
  struct TCase {
    const char *Name, *Dragged, *Target;
    bool Refused;
    const char *Folders, *Files;
  } const Cases[] = {
      {"onto itself", "<@PF>\\Old", "<@PF>\\Old", true, nullptr, nullptr},
      {"below itself", "<@PF>\\Old", "<@PF>\\Old\\Deep", true, nullptr, nullptr},
      {"predefined", "<@CF>", "<@PF>\\App", false, nullptr, nullptr},
      {"under another folder", "<@PF>\\Old", "<@PF>\\App", false,
       "<@PF>;<@CF>;<@PF>\\App;<@PF>\\App\\Old;<@PF>\\App\\Old\\Deep;",
       "<@PF>\\App;<@PF>\\App;<@PF>\\App;<@PF>\\App;<@PF>\\App;<@PF>\\App\\Old\\Deep;"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Gives each case a fresh form and project, so a move can't affect the next case. F is
    // replaced here, so the tree and its nodes are fetched again afterwards.
    TearDown();
    SetUp();
    TTreeNT* Tree = F->TreeFilesFoldersGridFiles;
    const std::string Folders = Column(Info_FilesFolders, "Value");
    const std::string Files = Column(Info_Files, "@FLD@FileDir");
    TTreeNTNode* Dragged = FolderNode(C.Dragged);
    TTreeNTNode* Target = FolderNode(C.Target);
    ASSERT_NE(Dragged, nullptr);
    ASSERT_NE(Target, nullptr);
    NodePoint(Dragged);
    NodePoint(Target); // both shown before either point is taken
    const POINT From = NodePoint(Dragged);
    const POINT To = NodePoint(Target);
    int32_t Warnings = 0;
    // Declared in the loop body so that it outlives the button release, which is when a refused
    // move brings up its warning.
    TScriptService Service;
    if (C.Refused)
      Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
        EXPECT_EQ(Text, "The specified folder can't be moved there.");
        ++Warnings;
        return IDOK;
      });
    HWND TH = Tree->Handle();
    SendMessageA(TH, WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
    // True in all four cases, the predefined folder included: the press alone doesn't tell whether
    // a drag will follow.
    EXPECT_TRUE(Tree->Dragging()) << "pressed " << Tree->DragNode();
    SendMessageA(TH, WM_MOUSEMOVE, MK_LBUTTON, Point(To.x + 8, To.y + 8));
    SendMessageA(TH, WM_MOUSEMOVE, MK_LBUTTON, Point(To.x, To.y));
    // A move onto or below itself still starts a drag and is refused only at the drop. The
    // predefined folder gets no drag object at all.
    EXPECT_EQ(CurrentDrag() != nullptr, std::string(C.Name) != "predefined");
    SendMessageA(TH, WM_LBUTTONUP, 0, Point(To.x, To.y));
    Pump();
    EXPECT_EQ(CurrentDrag(), nullptr);
    EXPECT_EQ(Warnings, C.Refused ? 1 : 0);
    // Records keep their places and only their paths change: the fourth and fifth rows become
    // App\Old and App\Old\Deep. The file f5 follows its folder, and the files already in App are
    // untouched.
    EXPECT_EQ(Column(Info_FilesFolders, "Value"), C.Folders ? C.Folders : Folders);
    EXPECT_EQ(Column(Info_Files, "@FLD@FileDir"), C.Files ? C.Files : Files);
  }
}

// ---- Executions dropped on a time ----

TEST_F(ItemDragsTest, AnExecutionTimeDropSetsTheTimeAndTheOrderWord) {
  TMainStream_Info& E = Info_Executions;
  BeginTableUpdate(E);
  // Three executions start with time 1. Only the first two are selected later, so the third shows
  // that an unselected row is left alone.
  for (int32_t I = 0; I < 3; ++I) {
    const int32_t R = E.Stream->AddRecord(nullptr);
    E.Stream->SetStringByName("@FLD@ExecCommand", R, Str("run.exe"));
    E.Stream->SetIntegerByName("@FLD@ExecTimeI", R, 1);
  }
  EndTableUpdate(E);
  F->TBGridExecsClick(nullptr);
  F->RefreshExecutionTimesTree();
  Pump();
  TTreeNT* Tree = F->TreeTimesFoldersGridExecs;
  ASSERT_NE(Tree, nullptr);
  // A time node that takes executions (not a group node, not an item time).
  TTreeNTNode* Target = nullptr;
  int32_t Time = 0;
  for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N && !Target; N = N->GetNext()) {
    const int32_t T = NodeInteger(N, tcBGL);
    // Values up to 1 are skipped, which also makes sure that the new time differs from the
    // starting 1. The mask refuses a value with any of the bits in 0x6060: 0x20 fails, while
    // 0x0102 passes.
    if (T > 1 && T != 0xFF && T != 0xFF00 && !(T & 0x6060) && NodeInteger(N, tcFGR) == 0) {
      Target = N;
      Time = T;
    }
  }
  ASSERT_NE(Target, nullptr);
  SelectGridRows(*E.Grid, 1, 2);
  UpdateViewFromGrid(E, 0);
  for (TTreeNTNode* Up = Target->Parent(); Up; Up = Up->Parent()) Up->Expand(false);
  Pump();
  const RECT R = Target->DisplayRect(true);
  TDragObject Drag;
  // Both handlers are called directly, the start before the drop, with the executions grid as
  // sender although the handler is named after the files.
  F->Grid_FilesStartDrag(F->Grid_Executions, Drag);
  F->DropItemsOnExecutionTime(Tree, F->Grid_Executions, (R.left + R.right) / 2,
                              (R.top + R.bottom) / 2);
  const int32_t Ix = E.Stream->FieldIndexByName(Str("@FLD@InstIx"));
  for (int32_t Row = 0; Row < 3; ++Row) {
    SCOPED_TRACE(Row);
    const bool Moved = Row < 2;
    EXPECT_EQ(E.Stream->GetIntegerByName("@FLD@ExecTimeI", Row), Moved ? Time : 1);
    TCellInfo Cell;
    // GetCellInfo wants a record, not a row, hence the conversion. It is asserted because the raw
    // cell is read right after.
    ASSERT_TRUE(E.Stream->GetCellInfo(Ix, E.Stream->RecordOfRow(Row), Cell));
    // Reads the first 16 bits of the cell's raw data, so the time is masked to its low 16 bits for
    // the comparison.
    const int32_t W0 = *reinterpret_cast<const uint16_t*>(Cell.Cell);
    if (Moved) {
      EXPECT_EQ(W0, Time & 0xFFFF) << "W0 of the order word follows the time";
    }
  }
}

// ---- Double click on a file ----

TEST_F(ItemDragsTest, ADoubleClickOpensTheResolvedSourceOrSaysItIsMissing) {
  char Cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, Cwd);
  const std::string Dir = std::string(Cwd) + "\\dblclick_test";
  // The result is ignored because the folder may be left from an earlier run.
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Present = Dir + "\\present.txt";
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the first click. No gone.txt is written, which makes row 1 the missing file.
  std::ofstream(Present) << "text";
  Info_Files.Stream->SetStringByName("@FLD@FileIn", 0, Str(Present.c_str()));
  Info_Files.Stream->SetStringByName("@FLD@FileIn", 1, Str((Dir + "\\gone.txt").c_str()));
  std::vector<std::string> Opened;
  // Stands in for the shell, so no program is started and the resolved path can be checked.
  // TearDown restores the default.
  ItemDragsHost.OpenDocument = [&](const Str& Path) {
    Opened.emplace_back(Path.View());
    return true;
  };
  struct TCase {
    const char* Name;
    bool Pref;
    int32_t First, Last;
    bool Opens, Warns;
  } const Cases[] = {
      {"preference off", false, 1, 1, false, false},
      {"present", true, 1, 1, true, false},
      {"two rows selected", true, 1, 2, false, false},
      {"missing", true, 2, 2, false, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Opened.clear();
    // Written anew for every case, because the first one switches the preference off.
    WritePrefBool(Str("Grids"), Str("ExecFileOnDblClick"), C.Pref);
    SelectFiles(C.First, C.Last);
    int32_t Warnings = 0;
    TScriptService Service;
    if (C.Warns)
      Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
        EXPECT_NE(Text.View().find("gone.txt"), std::string::npos);
        ++Warnings;
        return IDOK;
      });
    const POINT At = CellPoint(C.First);
    // The same call gives three outcomes: grid row 1 opens present.txt, row 2 warns about
    // gone.txt, and two selected rows do neither.
    F->Grid_FilesDblClickAt(F->Grid_Files, At.x, At.y);
    EXPECT_EQ(Opened.size(), C.Opens ? 1u : 0u);
    if (C.Opens && !Opened.empty()) {
      EXPECT_NE(Opened[0].find("present.txt"), std::string::npos);
    }
    EXPECT_EQ(Warnings, C.Warns ? 1 : 0);
  }
  // A double click on the header row opens nothing.
  Opened.clear();
  WritePrefBool(Str("Grids"), Str("ExecFileOnDblClick"), true);
  SelectFiles(1, 1);
  const POINT H = CellPoint(1);
  // The point is 3 pixels from the top, in the header, but in a data column. With the preference
  // on and a present file selected, only the position can keep it from opening.
  F->Grid_FilesDblClickAt(F->Grid_Files, H.x, 3);
  EXPECT_TRUE(Opened.empty());
}

// ---- Filters, folder modes, editing pages, group lists ----

TEST_F(ItemDragsTest, GroupFilterDisplaysAndGroupLists) {
  // The entries don't map to modes in order: entry 1 gives mode 2 and entry 2 gives mode 1. Modes
  // 0 and 16 ignore the groups passed in, so "A;B" still shows "ALL" or "NOT ASSIGNED".
  struct TDisplay {
    int32_t Entry;
    const char* Groups;
    int32_t Mode;
    const char* Display;
  } const Displays[] = {
      {0, "A;B", 0, "ALL"},     {4, "A;B", 16, "NOT ASSIGNED"}, {1, "", 2, "NONE"},
      {2, "A;B;C", 1, "A,B,C"}, {3, "Main", 12, "Main"},
  };
  for (const TDisplay& D : Displays) {
    SCOPED_TRACE(D.Entry);
    EXPECT_EQ(GroupFilterModeOfEntry(D.Entry), D.Mode);
    EXPECT_EQ(GroupFilterDisplay(D.Mode, Str(D.Groups)), D.Display);
  }
  struct TList {
    const char *List, *Name, *Removed;
    int32_t Index;
  } const Lists[] = {
      {"A;B?;C??;D", "B", "A;C??;D", 1},
      {"A;B?;C??;D", "c", "A;B?;D", 2},
      {"A;AB;B", "A", "AB;B", 0},
      {"A;AB;B", "X", "A;AB;B", -1},
      {"", "A", "", -1},
      {"Only??", "Only", "", 0},
  };
  // The group lists as the types and groups commands read and write them.
  for (const TList& L : Lists) {
    SCOPED_TRACE(L.List);
    std::vector<TGroupEntry> Entries = ParseGroupList(Str(L.List));
    const int32_t At = FindGroupEntry(Entries, Str(L.Name));
    EXPECT_EQ(At, L.Index);
    // An unknown name gives -1, which must not reach erase; the list then has to come back
    // unchanged.
    if (At >= 0) Entries.erase(Entries.begin() + At);
    EXPECT_EQ(JoinGroupList(Entries), L.Removed);
  }
  // The menu entries: "List all records" switches the filter off, "not
  // assigned" shows its text whatever the groups tree shows.
  auto* NotAssigned =
      dynamic_cast<TMenuItem*>(F->FindComponent(Str("PUGroups_Files_ListNotAssigned")));
  auto* All = dynamic_cast<TMenuItem*>(F->FindComponent(Str("PUGroups_Files_ListAll")));
  ASSERT_NE(NotAssigned, nullptr);
  ASSERT_NE(All, nullptr);
  NotAssigned->Click();
  EXPECT_TRUE(NotAssigned->Checked());
  EXPECT_FALSE(All->Checked());
  EXPECT_EQ(F->GroupFilters[gfFiles].Display, "NOT ASSIGNED");
  // The view's own switch is checked besides the text, since the text alone would not show that
  // the list is filtered.
  EXPECT_TRUE(Info_Files.Views[0].Filter.GroupFilterOn);
  All->Click();
  EXPECT_EQ(F->GroupFilters[gfFiles].Display, "ALL");
  EXPECT_FALSE(Info_Files.Views[0].Filter.GroupFilterOn);
}

TEST_F(ItemDragsTest, FolderFiltersAndLinkFolderModes) {
  // The folder filter follows its two entries and its button's image.
  auto* Button = dynamic_cast<TToolButton*>(F->FindComponent(Str("TB_FoldersFilter_Files")));
  ASSERT_NE(Button, nullptr);
  // Makes App the current folder through the tree's change handler; the single-folder filter below
  // lists that folder.
  F->Tree_FileFolders_GridFilesChange(F->TreeFilesFoldersGridFiles, FolderNode("<@PF>\\App"));
  auto* Single = dynamic_cast<TMenuItem*>(F->FindComponent(Str("PUFolders_Files_ListSingle")));
  auto* All = dynamic_cast<TMenuItem*>(F->FindComponent(Str("PUFolders_Files_ListAll")));
  ASSERT_NE(Single, nullptr);
  ASSERT_NE(All, nullptr);
  Single->Click();
  EXPECT_TRUE(F->FolderFilterOn(ilFiles));
  EXPECT_EQ(Button->ImageIndex, 1);
  EXPECT_TRUE(Button->Down());
  // The five files directly in App. The sixth lies in Old\Deep and comes back once the filter is
  // off.
  EXPECT_EQ(ListedDataRows(Info_Files).size(), 5u);
  All->Click();
  EXPECT_FALSE(F->FolderFilterOn(ilFiles));
  EXPECT_EQ(Button->ImageIndex, 0);
  EXPECT_FALSE(Button->Down());
  EXPECT_EQ(ListedDataRows(Info_Files).size(), 6u);

  // Link folder modes after a read: the entry and image of the value.
  // The links folder page's own button.
  auto* Main = dynamic_cast<TToolButton*>(F->FindComponent(Str("TB_FoldersCommon_LinksMain")));
  ASSERT_NE(Main, nullptr);
  auto* Links = dynamic_cast<TToolButton*>(F->FindComponent(Str("TB_FoldersCommon_Links")));
  ASSERT_NE(Links, nullptr);
  // The last case is a value without an entry of its own: 7 has to fall back to the same entry and
  // image as 1.
  struct TMode {
    int32_t Value;
    const char* Checked;
    int32_t Image;
  } const Modes[] = {{2, "PUFoldersLinksMain_Commonfolders", 56},
                     {0, "PUFoldersLinksMain_SingleUsersCommonfolders", 57},
                     {1, "PUFoldersLinksMain_SingleUserfolders", 55},
                     {7, "PUFoldersLinksMain_SingleUserfolders", 55}};
  for (const TMode& M : Modes) {
    SCOPED_TRACE(M.Value);
    F->ApplyLinksMainFolderMode(M.Value);
    for (const char* Name :
         {"PUFoldersLinksMain_SingleUserfolders", "PUFoldersLinksMain_Commonfolders",
          "PUFoldersLinksMain_SingleUsersCommonfolders"})
      EXPECT_EQ(dynamic_cast<TMenuItem*>(F->FindComponent(Str(Name)))->Checked(),
                std::string(Name) == M.Checked)
          << Name;
    EXPECT_EQ(Main->ImageIndex, M.Image);
  }
  // A choice is stored in the project and filters the links' tree.
  dynamic_cast<TMenuItem*>(F->FindComponent(Str("PUFoldersLinks_Common")))->Click();
  // The default of -1 can't be mistaken for a mode, so a choice that was never stored would show.
  EXPECT_EQ(GetProjectSettingInt(Str("FLDCMMODE_Links"), -1), 2);
  EXPECT_EQ(Links->ImageIndex, 9);
  EXPECT_EQ(F->FolderTreeFilterOf(F->TreeLinksFoldersGridLinks), 2);
  // Resetting brings both buttons back to mode 1, which undoes the common folders chosen above, in
  // the tree's filter too.
  F->ResetLinkFolderModes();
  EXPECT_EQ(Links->ImageIndex, 8);
  EXPECT_EQ(Main->ImageIndex, 55);
  EXPECT_EQ(F->FolderTreeFilterOf(F->TreeLinksFoldersGridLinks), 1);
  // Per user: both buttons off; per machine: on.
  for (bool PerMachine : {false, true}) {
    WriteInfoGlobalInt("PerMachine", PerMachine ? 1 : 0);
    ASSERT_EQ(IsPerMachineInstall(), PerMachine);
    // Writing the setting doesn't update the buttons in this test; the call reads it and sets
    // both.
    F->EnableLinkFolderModeButtons();
    EXPECT_EQ(Links->Enabled(), PerMachine);
    EXPECT_EQ(Main->Enabled(), PerMachine);
  }
}

TEST_F(ItemDragsTest, TheEditingPagesAndTheWayBack) {
  // The files folder page's own back button.
  auto* Back = dynamic_cast<TToolButton*>(F->FindComponent(Str("TB_Folders_Files_GoFromEdit")));
  ASSERT_NE(Back, nullptr);
  // Nothing to go back to yet: the button is enabled by the jump and disabled again by the return.
  EXPECT_FALSE(Back->Enabled());
  ASSERT_NE(F->TreeMainMenu->Selected(), nullptr);
  const Str From = F->GetNodePath(F->TreeMainMenu->Selected());
  ASSERT_TRUE(F->GoToEditPage(gePageFileFolders));
  const std::string To(F->GetNodePath(F->TreeMainMenu->Selected()).View());
  EXPECT_NE(To.find("Folders;Files"), std::string::npos) << To;
  EXPECT_TRUE(Back->Enabled());
  // The jump was made for gePageFileFolders but is taken back through gePageTempFolders, which
  // works because both use one remembered path.
  EXPECT_TRUE(F->GoFromEditPage(gePageTempFolders)) << "the two file folder pages share the way";
  EXPECT_EQ(F->GetNodePath(F->TreeMainMenu->Selected()), From);
  EXPECT_FALSE(Back->Enabled());
  // The return clears the remembered path, so a second one reports false.
  EXPECT_FALSE(F->GoFromEditPage(gePageFileFolders)) << "the path was used up";
}

} // namespace

namespace {

// The links page mid-drag: two shortcuts held over a folder of the links'
// tree, which shows the drop target.
TEST_F(ItemDragsTest, ScreenshotOfTheLinksPageMidDrag) {
  BeginTableUpdate(Info_LinksFolders);
  for (const char* V : {"<@SM>", "<@SM>\\Tools", "<@DESKTOP>"})
    Info_LinksFolders.Stream->SetStringByName("Value", Info_LinksFolders.Stream->AddRecord(nullptr),
                                              P(V));
  EndTableUpdate(Info_LinksFolders);
  BeginTableUpdate(Info_Links);
  for (const char* Name : {"Tool", "Readme", "Uninstall"}) {
    const int32_t R = Info_Links.Stream->AddRecord(nullptr);
    Info_Links.Stream->SetStringByName("@FLD@FileDir", R, P("<@SM>"));
    Info_Links.Stream->SetStringByName("@FLD@LinkLinked", R,
                                       P((std::string("<@PF>\\") + Name + ".exe").c_str()));
  }
  EndTableUpdate(Info_Links);
  // With the builder's pictures (the page title's bands), put back after.
  struct TServicesBack {
    // Restored by a destructor because a failing ASSERT leaves the function at once and would skip
    // a plain assignment at the end.
    TControlServices Saved = ControlServices;
    ~TServicesBack() { ControlServices = Saved; }
  } Back;
  BindDrawingServices();
  // Reached as the author reaches it, with its page title.
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;System changes;Links")));
  ASSERT_TRUE(F->NBPages->ActivePage() == Str("Items_LINKS"));
  // The records were added straight to the stream, so the tree is refreshed before its nodes are
  // searched.
  F->RefreshLinksFolderTrees();
  Pump();
  TTreeNT* Tree = F->TreeLinksFoldersGridLinks;
  TDrawGrid* G = F->Grid_Links;
  ASSERT_TRUE(Tree && G && G->Showing() && Tree->Showing());
  TTreeNTNode* Target = nullptr;
  // FolderNode searches the files' tree and table, so the same search by record key is repeated
  // here for the links.
  for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N && !Target; N = N->GetNext()) {
    const int32_t Row = F->FolderNodeRow(Tree, N);
    if (Info_LinksFolders.Stream->IsValidRow(Row) &&
        Shown(FolderRowKey(Info_LinksFolders, Row)) == "<@SM>\\Tools")
      Target = N;
  }
  ASSERT_NE(Target, nullptr);
  for (TTreeNTNode* Up = Target->Parent(); Up; Up = Up->Parent()) Up->Expand(false);
  Pump();
  G->SetRow(1);
  SelectGridRows(*Info_Links.Grid, 1, 2);
  UpdateViewFromGrid(Info_Links, 0);
  Pump();
  POINT From{};
  // From.x doubles as the "not found yet" mark, so the loop stops at the first column wider than 6
  // pixels.
  for (int32_t C = G->FixedCols(); C < G->ColCount() && From.x == 0; ++C) {
    const RECT R = G->CellRect(C, 1);
    if (R.right - R.left > 6) From = POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  const RECT NR = Target->DisplayRect(true);
  POINT At{(NR.left + NR.right) / 2, (NR.top + NR.bottom) / 2};
  ClientToScreen(Tree->Handle(), &At);
  ScreenToClient(G->Handle(), &At);
  SendMessageA(G->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
  SendMessageA(G->Handle(), WM_MOUSEMOVE, MK_LBUTTON, Point(At.x, At.y));
  ASSERT_NE(CurrentDrag(), nullptr);
  EXPECT_EQ(Tree->DropTarget(), Target);
  // Lets pending messages be handled while the button is still down, so that the picture shows the
  // drop target.
  Pump();
  EXPECT_TRUE(Screenshot(F, "items_links"));
  SendMessageA(G->Handle(), WM_LBUTTONUP, 0, Point(At.x, At.y));
  Pump();
  // The release completes the drop: the first of the two selected links moves to Tools, and the
  // third, not selected, stays in its folder.
  EXPECT_EQ(Shown(Info_Links.Stream->GetStringByName("@FLD@FileDir", 0)), "<@SM>\\Tools");
  EXPECT_EQ(Shown(Info_Links.Stream->GetStringByName("@FLD@FileDir", 2)), "<@SM>");
}

} // namespace
