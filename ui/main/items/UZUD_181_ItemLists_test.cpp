// The item lists in the real main window: the list commands through their
// popup items with the warning answered by script, Clear under a folder
// filter, the enabling rules, the status texts, the cell marks painted into
// memory bitmaps, bound shortcuts' fixed group cells, a busy command
// refusing a sort, and the screenshots of the two file lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/items/UZUD_181_ItemRun.h"
#include "ui/main/navigation/UZUD_181_MainNavigation.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_ProjectServices.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

class ItemListsTest : public ::testing::Test {
public:
  ItemListsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm([] {
      ResetItemListHost();
      ResetItemListsHost();
    });
    F->SetBounds(0, 0, 1000, 700);
    Pump();
    ASSERT_NE(F->Grid_Files, nullptr);
    ASSERT_EQ(GetDrawGridTable(F->Grid_Files), &Info_Files);
  }
  void TearDown() override {
    CloseMainForm(F);
    ResetItemListHost();
    ResetItemListsHost();
  }
  // Rows of Table: output name, folder, package bits, link id, exec id.
  struct TRow {
    const char* Out;
    const char* Dir;
    int32_t Bits, LinkId, ExecId;
  };
  void Fill(TMainStream_Info& T, std::initializer_list<TRow> Rows, const char* NameField) {
    BeginTableUpdate(T);
    for (const TRow& R : Rows) {
      TMFldStream& St = *T.Stream;
      const int32_t Row = St.AddRecord(nullptr);
      St.SetStringByName(NameField, Row, Str(R.Out));
      if (St.FieldIndexByName(Str("@FLD@FileIn")) >= 0 && !(Str(NameField) == Str("@FLD@FileIn")))
        St.SetStringByName("@FLD@FileIn", Row, Str(R.Out));
      if (R.Dir) St.SetStringByName("@FLD@FileDir", Row, Str(R.Dir));
      St.SetIntegerByName("@FLD@3264", Row, R.Bits);
      St.SetIntegerByName("@FLD@FileLinkId", Row, R.LinkId);
      St.SetIntegerByName("@FLD@FileExecId", Row, R.ExecId);
    }
    EndTableUpdate(T);
    Pump();
  }
  std::vector<std::string> Names(const TMainStream_Info& T, const char* Field) {
    std::vector<std::string> V;
    for (int32_t R = 0; R < T.Stream->RowCount(); ++R)
      V.push_back(S(T.Stream->GetStringByName(Field, R)));
    return V;
  }
  // The user selects data rows From..To.
  void Select(TMainStream_Info& T, int32_t From, int32_t To) {
    SelectTableRows(T, From, To, 0);
    RestoreGridSelection(T, 0);
    if (auto* G = dynamic_cast<TDrawGrid*>(T.Grid)) G->OnSelectionChange(G);
    Pump();
  }
  TMenuItem* Item(const char* Name) {
    return dynamic_cast<TMenuItem*>(F->FindComponent(Str(Name)));
  }
  void Click(const char* Name) {
    TMenuItem* I = Item(Name);
    ASSERT_NE(I, nullptr) << Name;
    I->Click();
    Pump();
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

// "Remove selected": Cancel keeps every row; Ok removes exactly the selected
// rows (given in any order, through the view) and the status follows.
TEST_F(ItemListsTest, RemoveSelectedAsksAndRemovesTheSelection) {
  Fill(Info_Files,
       {{"a", nullptr, 1, 0, 0},
        {"b", nullptr, 1, 0, 0},
        {"c", nullptr, 1, 0, 0},
        {"d", nullptr, 1, 0, 0},
        {"e", nullptr, 1, 0, 0}},
       "@FLD@FileOut");
  EXPECT_EQ(F->Grid_Files->RowCount(), 6);
  Select(Info_Files, 1, 2);
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(S(Text).find("remove all the selected items"), std::string::npos);
      return 2; // Cancel
    });
    Click("MIFilesRemove");
  }
  EXPECT_EQ(Names(Info_Files, "@FLD@FileOut"), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    Click("MIFilesRemove");
  }
  EXPECT_EQ(Names(Info_Files, "@FLD@FileOut"), (std::vector<std::string>{"a", "d", "e"}));
  EXPECT_EQ(F->Grid_Files->RowCount(), 4);
  EXPECT_TRUE(Item("MIFilesClearall")->Enabled());
  EXPECT_EQ(S(F->ItemStatusText(ilFiles, 1)).rfind("Total: 3 [", 0), 0u)
      << S(F->ItemStatusText(ilFiles, 1));
  EXPECT_EQ(S(F->ItemStatusText(ilFiles, 2)).rfind("Listed: 3 [", 0), 0u);

  // Clear everything: the commands that need rows go off.
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(S(Text).find("remove all the listed items"), std::string::npos);
      return 1;
    });
    Click("MIFilesClearall");
  }
  EXPECT_EQ(Info_Files.Stream->RowCount(), 0);
  for (const char* N : {"MIFilesRemove", "MIFilesClearall", "MIFilesSelectall", "MIFilesMove"})
    EXPECT_FALSE(Item(N)->Enabled()) << N;
}

// "Clear" with a folder filter removes only the rows the list shows.
TEST_F(ItemListsTest, ClearUnderAFolderFilterKeepsTheOtherRows) {
  Fill(Info_Files,
       {{"a", "X", 1, 0, 0},
        {"b", "Y", 1, 0, 0},
        {"c", "X", 1, 0, 0},
        {"d", "Y", 1, 0, 0},
        {"e", "X", 1, 0, 0}},
       "@FLD@FileOut");
  TFilterInfo& Filter = Info_Files.Views[0].Filter;
  Filter.FolderField = Str("@FLD@FileDir");
  Filter.FolderText = Str("Y");
  Filter.FolderSearchFlags = 0;
  SetViewListFilter(Info_Files, 0, true);
  ASSERT_EQ(GetViewRowCount(Info_Files, 0), 2);
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    Click("MIFilesClearall");
  }
  EXPECT_EQ(Names(Info_Files, "@FLD@FileOut"), (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_EQ(GetViewRowCount(Info_Files, 0), 0);
  EXPECT_EQ(S(F->ItemStatusText(ilFiles, 1)).rfind("Total: 3 [", 0), 0u);
  EXPECT_EQ(S(F->ItemStatusText(ilFiles, 2)).rfind("Listed: 0 [", 0), 0u);
  SetViewListFilter(Info_Files, 0, false);
  EXPECT_EQ(GetViewRowCount(Info_Files, 0), 3);
}

// The package commands store the bits of every selected row; the popup
// rules as one table.
TEST_F(ItemListsTest, PackageAssignmentAndPopupRules) {
  Fill(Info_Files, {{"a", nullptr, 1, 0, 0}, {"b", nullptr, 1, 7, 0}, {"c", nullptr, 1, 0, 9}},
       "@FLD@FileOut");
  Select(Info_Files, 0, 0);
  Click("MIFiles_3264_64");
  Select(Info_Files, 2, 2);
  Click("MIFiles_3264_64");
  std::vector<int32_t> Bits;
  for (int32_t R = 0; R < 3; ++R)
    Bits.push_back(Info_Files.Stream->GetIntegerByName("@FLD@3264", R));
  EXPECT_EQ(Bits, (std::vector<int32_t>{2, 1, 2}));
  EXPECT_EQ(S(F->ItemStatusText(ilLinks, 1)), "Total: 0");

  struct TCase {
    int32_t From, To;
    bool Uninstall;
    bool ViewShortcut, GoExec, Linkedexec, Remove, LinkToUninstaller;
  };
  const TCase Cases[] = {
      {1, 1, false, true, false, true, true, false},
      {2, 2, true, false, true, true, true, true},
      {0, 1, false, false, false, false, true, false},
  };
  for (const TCase& C : Cases) {
    Select(Info_Files, C.From, C.To);
    SetUninstallSupport(C.Uninstall);
    F->PU_FilesPopup(F->PU_Files);
    F->PULinksGridPopup(F->PULinksGrid);
    EXPECT_EQ(Item("MIFilesViewshortcut")->Enabled(), C.ViewShortcut);
    EXPECT_EQ(Item("MIFilesGoToLinkedExecution")->Enabled(), C.GoExec);
    EXPECT_EQ(Item("MIFilesLinkedexecutions")->Enabled(), C.Linkedexec);
    EXPECT_EQ(Item("MIFilesRemove")->Enabled(), C.Remove);
    EXPECT_EQ(Item("MILinksLinktouninstaller")->Enabled(), C.LinkToUninstaller);
  }
  // The install-order column follows its toggle button.
  auto* Order = dynamic_cast<TToolButton*>(F->FindComponent(Str("TBFilesInstOrder")));
  ASSERT_NE(Order, nullptr);
  const int32_t OrderCol = FindFieldColumn(Info_Files, Str("@FLD@InstIx"));
  EXPECT_FALSE(Order->Down());
  for (bool Down : {true, false}) {
    Order->Click(); // a check button: each click flips it
    Pump();
    EXPECT_EQ(Order->Down(), Down);
    EXPECT_EQ(F->Grid_Files->ColWidths(OrderCol) > 0, Down);
  }

  // Icons: with ShowFileIcons off only variable sources (1) and uninstall
  // references (4) ask for theirs; the image list comes from its id.
  int32_t Asked = 0;
  ItemListsHost.UpdateFileItemIcon = [&](TMainStream_Info*, int32_t) { ++Asked; };
  ItemListsHost.ImageListOfId = [](int32_t Id) -> void* {
    return Id == 77 ? reinterpret_cast<void*>(0x1000) : nullptr;
  };
  const int32_t OutField = Info_Files.Stream->FieldIndexByName(Str("@FLD@FileOut"));
  const intptr_t ListId = 77;
  ASSERT_TRUE(Info_Files.Stream->SetCellByName(Str("@FLD@DspIconList"), 0, &ListId, ftRunTime));
  for (int32_t State : {0, 1, 2, 4}) {
    Info_Files.Stream->SetIntegerByName("@FLD@State", 0, State);
    void* List = nullptr;
    int32_t Index = -1;
    EXPECT_EQ(Info_Files.OnIcon(&Info_Files, 0, OutField, List, Index), State == 1 || State == 4)
        << State;
  }
  EXPECT_EQ(Asked, 2);
  void* List = nullptr;
  int32_t Index = -1;
  EXPECT_FALSE(Info_Files.OnIcon(&Info_Files, 0, OutField - 1, List, Index)); // not the main column

  // A special entry (state 4) takes the shortcut commands away.
  Info_Files.Stream->SetIntegerByName("@FLD@State", 0, 4);
  Select(Info_Files, 0, 0);
  F->PU_FilesPopup(F->PU_Files);
  EXPECT_FALSE(Item("MIFilesShortcuts")->Enabled());
  SetUninstallSupport(false);
}

// The marks of column 0 and of the other columns, read back from the
// pixels of a memory bitmap: each icon has its own colour.
TEST(ItemListMarks, PaintedByStateAndBoundItems) {
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  TMainStream_Info& T = Info_Files;
  TMFldStream& St = *T.Stream;
  const int32_t Row = St.AddRecord(nullptr);
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  HBITMAP B = CreateCompatibleBitmap(Screen, 120, 40);
  HGDIOBJ Old = SelectObject(DC, B);
  ReleaseDC(nullptr, Screen);
  auto Clear = [&] {
    RECT All{0, 0, 120, 40};
    FillRect(DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  };
  // The colour the grid picture holds at icon offset X (its centre).
  auto IconColour = [](int32_t X) { return GetPixel(ItemMarkBitmapDC(0), X + 6, 6); };
  const RECT Cell{10, 10, 40, 30}; // centre (25, 20)
  ColumnAttributes Plain = ColumnAttributesDefault;
  struct TCase {
    int32_t State, Link, Exec, Col;
    uint32_t ColumnFlags;
    int32_t Offset; // expected icon, -1 none
    uint32_t Result;
  };
  const TCase Cases[] = {
      {0, 5, 0, 0, 0, 12, 1}, {0, 0, 5, 0, 0, 84, 1}, {0, 5, 5, 0, 0, 96, 1},
      {0, 0, 0, 0, 0, -1, 0}, {2, 0, 0, 0, 0, 24, 1}, {1, 5, 0, 0, 0, -1, 0},
      {4, 0, 0, 3, 6, 0, 3},  {4, 0, 0, 3, 1, -1, 0}, {0, 5, 5, 3, 7, -1, 0},
  };
  for (const TCase& C : Cases) {
    St.SetIntegerByName("@FLD@State", Row, C.State);
    St.SetIntegerByName("@FLD@FileLinkId", Row, C.Link);
    St.SetIntegerByName("@FLD@FileExecId", Row, C.Exec);
    Plain.ColumnFlags = C.ColumnFlags;
    Clear();
    const uint32_t R = DrawItemCellMarks(T, Plain, Str("@FLD@FileIn"), DC, Cell, Row, C.Col, false);
    EXPECT_EQ(R, C.Result) << C.State << "/" << C.Col;
    // Column 0 centres the icon; other columns put it at the left edge.
    const int32_t X = C.Col == 0 ? 25 : Cell.left + 2 + 6;
    const COLORREF Got = GetPixel(DC, X, 20);
    if (C.Offset < 0)
      EXPECT_EQ(Got, RGB(255, 255, 255)) << C.State << "/" << C.Col;
    else
      EXPECT_EQ(Got, IconColour(C.Offset)) << C.State << "/" << C.Col;
  }

  // Package marks: only in column 0 and only with IDEPlus64 on.
  St.SetIntegerByName("@FLD@State", Row, 0);
  St.SetIntegerByName("@FLD@FileLinkId", Row, 0);
  St.SetIntegerByName("@FLD@FileExecId", Row, 0);
  const COLORREF Mark32 = GetPixel(ItemMarkBitmapDC(1), 13, 5);
  const COLORREF Mark64 = GetPixel(ItemMarkBitmapDC(1), 23, 5);
  const COLORREF MarkBoth = GetPixel(ItemMarkBitmapDC(1), 3, 5);
  struct TPack {
    int32_t Bits, Col;
    bool Plus;
    COLORREF At; // pixel 3 right of the mark's left edge
  };
  const TPack Packs[] = {{1, 0, true, Mark32},
                         {2, 0, true, Mark64},
                         {3, 0, true, MarkBoth},
                         {1, 0, false, RGB(255, 255, 255)},
                         {1, 2, true, RGB(255, 255, 255)},
                         {0, 0, true, RGB(255, 255, 255)}};
  for (const TPack& P : Packs) {
    St.SetIntegerByName("@FLD@3264", Row, P.Bits);
    Clear();
    EXPECT_EQ(DrawPackageMark(T, DC, Cell, Row, P.Col, P.Plus), 0u);
    EXPECT_EQ(GetPixel(DC, Cell.right - 10 + 3, Cell.top + 5), P.At) << P.Bits << "/" << P.Col;
  }
  SelectObject(DC, Old);
  DeleteObject(B);
  DeleteDC(DC);
  FreeProjectItemTables();
  DoneUZUD_181_Const();
}

// A shortcut bound to a file: its group cell is grey and a click leaves it;
// the same click on an unbound shortcut toggles it. The temporary file's
// run-before cell of an uninstall reference is fixed as well.
TEST_F(ItemListsTest, BoundShortcutGroupCellsAreFixedAndGrey) {
  Fill(Info_Links, {{"bound", nullptr, 1, 3, 0}, {"free", nullptr, 1, 0, 0}}, "@FLD@Caption");
  TMainStream_Info& T = Info_Links;
  F->TBGridLinksClick(nullptr);
  Pump();
  auto* G = F->Grid_Links;
  const int32_t Col = FindFieldColumn(T, Str("BASE")); // the grid's column
  ASSERT_GE(Col, 1);
  const int32_t BaseField = T.Stream->FieldIndexByName(Str("BASE"));
  for (int32_t Row : {0, 1}) {
    const bool Before = T.Stream->GetBoolean(BaseField, Row);
    const RECT R = G->CellRect(Col, Row + 1);
    ASSERT_LT(R.left, R.right);
    TableGridMouseDown(G, mbLeft, 0, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
    TableGridMouseUp(G, mbLeft, 0, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
    EXPECT_EQ(T.Stream->GetBoolean(BaseField, Row), Row == 0 ? Before : !Before) << Row;
  }
  const int32_t Groups = GroupCount;
  GroupCount = 1; // BASE alone
  uint32_t Text = 0;
  LinkedLinkCellColour(T, Str("BASE"), 0, 1, Text);
  EXPECT_EQ(Text, 0x808080u);
  Text = 0;
  LinkedLinkCellColour(T, Str("BASE"), 1, 1, Text);
  EXPECT_EQ(Text, 0u);
  LinkedLinkCellColour(T, Str("@FLD@LinkLinked"), 0, 9, Text);
  EXPECT_EQ(Text, 0x808080u);
  Text = 0;
  LinkedLinkCellColour(T, Str("@FLD@Caption"), 0, 2, Text); // not a group column
  EXPECT_EQ(Text, 0u);
  GroupCount = Groups;

  Fill(Info_TempFiles, {{"t", nullptr, 1, 0, 0}}, "@FLD@FileIn");
  Info_TempFiles.Stream->SetIntegerByName("@FLD@State", 0, 4);
  EXPECT_FALSE(IsOwnTempFileField(Info_TempFiles, Str("@FLD@RunBefore"), 0));
  EXPECT_TRUE(IsOwnTempFileField(Info_TempFiles, Str("@FLD@FileIn"), 0));
  EXPECT_FALSE(Info_TempFiles.OnCellClick(&Info_TempFiles, Str("@FLD@RunBefore"), 3, 0));
}

// While an item command runs, a header click neither sorts nor passes
// silently: the warning comes and the rows stay.
TEST_F(ItemListsTest, HeaderSortRefusedWhileAnItemCommandRuns) {
  Fill(Info_Files, {{"b", nullptr, 1, 0, 0}, {"a", nullptr, 1, 0, 0}}, "@FLD@FileOut");
  F->TBGridFilesClick(nullptr);
  Pump();
  const int32_t Col = FindFieldColumn(Info_Files, Str("@FLD@FileOut"));
  const RECT H = F->Grid_Files->CellRect(Col, 0);
  ASSERT_LT(H.left, H.right);
  {
    TItemRunScope Busy(*F);
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    F->Grid_FilesMouseDown(F->Grid_Files, mbLeft, 0, (H.left + H.right) / 2, 20);
    F->Grid_FilesMouseUp(F->Grid_Files, mbLeft, 0, (H.left + H.right) / 2, 20);
  }
  EXPECT_EQ(Names(Info_Files, "@FLD@FileOut"), (std::vector<std::string>{"b", "a"}));
  // A row drag (left of the first data column) is refused the same way;
  // afterwards it moves the row.
  auto DragFirstToSecond = [&] {
    const RECT A = F->Grid_Files->CellRect(0, 1), B = F->Grid_Files->CellRect(0, 2);
    F->Grid_FilesMouseDown(F->Grid_Files, mbLeft, 0, 5, (A.top + A.bottom) / 2);
    F->Grid_FilesMouseMove(F->Grid_Files, 0, 5, (B.top + B.bottom) / 2);
    F->Grid_FilesMouseUp(F->Grid_Files, mbLeft, 0, 5, (B.top + B.bottom) / 2);
  };
  {
    TItemRunScope Busy(*F);
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    DragFirstToSecond();
  }
  EXPECT_EQ(Names(Info_Files, "@FLD@FileOut"), (std::vector<std::string>{"b", "a"}));
  DragFirstToSecond();
  EXPECT_EQ(Names(Info_Files, "@FLD@FileOut"), (std::vector<std::string>{"a", "b"}));
  F->Grid_FilesMouseDown(F->Grid_Files, mbLeft, 0, (H.left + H.right) / 2, 20);
  F->Grid_FilesMouseUp(F->Grid_Files, mbLeft, 0, (H.left + H.right) / 2, 20);
  EXPECT_EQ(Names(Info_Files, "@FLD@FileOut"), (std::vector<std::string>{"a", "b"}));

  // "Delete" of the execution-times popup: a selection under a
  // before/after time only.
  Fill(Info_Executions, {{"x.exe", nullptr, 1, 0, 0}}, "@FLD@ExecPath");
  int32_t Time = 0;
  ItemListsHost.ExecutionTimeFilter = [&] { return Time; };
  Select(Info_Executions, 0, 0);
  for (int32_t T : {0, 32, 64, 0x2000, 0x4000, 1})
    EXPECT_EQ((Time = T, ExecTimesDeleteAllowed()), T != 0 && T != 1) << T;
}

// The go-to commands of the links and executions lists are grey while
// there is nothing to go to: before any row exists, on a row bound to no
// file, and once a file's deletion answered "No" unbinds the current
// shortcut; bound rows enable them.
TEST_F(ItemListsTest, GoToCommandsGreyWithNothingToGoTo) {
  auto On = [&](const char* N) {
    TComponent* C = F->FindComponent(Str(N));
    if (auto* M = dynamic_cast<TMenuItem*>(C)) return M->Enabled();
    auto* B = dynamic_cast<TControl*>(C);
    EXPECT_NE(B, nullptr) << N;
    return B && B->Enabled();
  };
  const char* const All[] = {"TB_LinkedGoTo", "TB_RelatedLinks", "TB_ExecLinkedGoTo",
                             "TB_ExecRelatedLinks", "MI_FileGoToLinked_linkedexecution"};
  for (const char* N : All) EXPECT_FALSE(On(N)) << "empty lists: " << N;

  Fill(Info_Files, {{"a.exe", nullptr, 1, 5, 7}, {"b.exe", nullptr, 1, 6, 0}}, "@FLD@FileOut");
  Fill(Info_Links,
       {{"to a", nullptr, 1, 5, 0},
        {"free", nullptr, 1, 0, 0},
        {"to b", nullptr, 1, 6, 0},
        {"to b too", nullptr, 1, 6, 0}},
       "@FLD@Caption");
  Fill(Info_Executions, {{"a.exe", nullptr, 1, 0, 7}, {"c.exe", nullptr, 1, 0, 0}},
       "@FLD@ExecPath");
  const struct {
    TMainStream_Info* T;
    int32_t Row;
    const char *GoTo, *Related;
    bool WantGoTo, WantRelated;
  } Cases[] = {
      {&Info_Links, 0, "TB_LinkedGoTo", "TB_RelatedLinks", true, false},
      {&Info_Links, 1, "TB_LinkedGoTo", "TB_RelatedLinks", false, false},
      {&Info_Links, 2, "TB_LinkedGoTo", "TB_RelatedLinks", true, true},
      {&Info_Executions, 0, "TB_ExecLinkedGoTo", "TB_ExecRelatedLinks", true, false},
      {&Info_Executions, 1, "TB_ExecLinkedGoTo", "TB_ExecRelatedLinks", false, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.GoTo) + " row " + std::to_string(C.Row));
    Select(*C.T, C.Row, C.Row);
    EXPECT_EQ(On(C.GoTo), C.WantGoTo);
    EXPECT_EQ(On(C.Related), C.WantRelated);
  }

  // a.exe goes; its shortcut, the current row, is kept unbound.
  Select(Info_Links, 0, 0);
  ASSERT_TRUE(On("TB_LinkedGoTo"));
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Confirm shortcut deleting",
                               [](const Str&, const std::vector<Str>&) { return 13; });
    Script.ExpectMessageDialog("Confirm execution deleting",
                               [](const Str&, const std::vector<Str>&) { return 12; });
    BeginTableUpdate(Info_Files);
    Info_Files.Stream->DeleteRowList({0});
    EndTableUpdate(Info_Files);
    Pump();
  }
  ASSERT_EQ(Info_Links.Stream->GetIntegerByName("@FLD@FileLinkId", 0), 0);
  EXPECT_FALSE(On("TB_LinkedGoTo"));
}

// The two file lists as an author sees them, with bound items, special
// entries and package marks; saved for review.
TEST_F(ItemListsTest, ScreenshotsOfTheFileLists) {
  Fill(Info_Files,
       {{"setup.exe", "<PF>\\App", 3, 4, 0},
        {"readme.txt", "<PF>\\App", 1, 0, 0},
        {"core.dll", "<PF>\\App", 2, 0, 6},
        {"tool.exe", "<PF>\\App\\Bin", 3, 8, 9}},
       "@FLD@FileOut");
  Info_Files.Stream->SetIntegerByName("@FLD@FileSize", 1, 2048);
  Info_Files.Stream->SetIntegerByName("@FLD@CabinetId", 2, 1);
  Fill(Info_TempFiles, {{"helper.dll", nullptr, 1, 0, 0}, {"uninst.dat", nullptr, 1, 0, 0}},
       "@FLD@FileIn");
  Info_TempFiles.Stream->SetIntegerByName("@FLD@State", 1, 4);
  for (int32_t R = 0; R < 2; ++R)
    Info_TempFiles.Stream->SetStringByName(
        "@FLD@FileOut", R, Info_TempFiles.Stream->GetStringByName("@FLD@FileIn", R));
  // With the builder's pictures (the page title's bands), put back after.
  const TControlServices Saved = ControlServices;
  BindDrawingServices();
  // Shown as the author reaches them: through the navigation, which sets
  // the page and its header.
  auto Reach = [&](int32_t Id, const char* Page, const char* Right) {
    ASSERT_TRUE(F->NavigateToNavigationId(Id));
    Pump();
    ASSERT_TRUE(F->NBPages->ActivePage() == Str(Page));
    ASSERT_TRUE(F->Navigation);
    EXPECT_EQ(S(F->Navigation->TitleLeft), "Items to install -");
    EXPECT_EQ(S(F->Navigation->TitleRight), Right);
    EXPECT_EQ(NavigationState.CurrentPageNumber, Id == 1 ? 100 : 101);
  };
  Reach(1, "Items_FILES", "FILES");
  Select(Info_Files, 1, 1);
  F->ItemListRowChanged(ilFiles);
  Pump();
  EXPECT_TRUE(F->Grid_Files->Visible());
  EXPECT_TRUE(Screenshot(F, "items_files"));
  Reach(2, "Items_FILESTEMP", "TEMPORARY FILES");
  EXPECT_TRUE(Screenshot(F, "items_tempfiles"));
  // With the install order shown: its two-line vertical caption.
  F->ToggleInstallOrderColumn(ilTempFiles, true);
  Pump();
  EXPECT_TRUE(Screenshot(F, "items_tempfiles_order"));
  F->ToggleInstallOrderColumn(ilTempFiles, false);
  ControlServices = Saved;
}

} // namespace
