// The row callbacks on a shown property grid beside a stand-in main window:
// item grids bound to the project's tables, the services record filled by
// the test, the project text made from the default project.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "project/grids/UZUD_181_Grids_GlobalTestUtil.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/Strut.h"
#include "text/TextTestUtil.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_GridDecor.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_ProjectTestUtil.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using G = TMainItemGrid;
using LR = TGridLoadRoutine;
using SR = TGridStoreRoutine;
using IR = TGridInitRoutine;

namespace {

// The definition holding the cell whose binding loads with the routine.
const TObjsRows* DefinitionWith(LR Load) {
  // Both statics are filled on the first call and reused afterwards, All before Count because
  // local statics initialise in the order control reaches them. The definitions must therefore be
  // registered before anything calls this, which SetUp sees to.
  static std::array<TObjsRows*, 256> All{};
  static const int32_t Count = GetAllGridDefinitions(All.data(), 256);
  // The first match in definition order wins, so a load routine bound in two definitions resolves
  // to the earlier one. Cells without a binding are passed over.
  for (int32_t i = 0; i < Count; ++i)
    for (int32_t g = 0; g < All[i]->GroupCount; ++g) {
      // A group slot may be null. The Grp test in the row loop's condition makes such a slot count
      // as having no rows.
      const TObjsRowGroup* Grp = All[i]->Groups[g];
      for (int32_t r = 0; Grp && r < Grp->RowCount; ++r)
        for (int32_t c = 0; c < Grp->Rows[r].CellCount; ++c)
          if (Grp->Rows[r].Cells[c].Binding && Grp->Rows[r].Cells[c].Binding->OnLoad == Load)
            return All[i];
    }
  // Null means no definition binds the routine; Attach turns that into a failed assertion that
  // names the routine.
  return nullptr;
}

// Fixture that stands in for the main window. SetUp builds twelve item grids on the project's
// tables and one property grid. A test then fills tables with SetRows, shows a definition with
// Attach, finds the live control with Cell and refreshes after each change it wants to see.
// Project text, tables, services and registered routines are globals, so TearDown has to undo what
// a test changed.
class RowCallbacksTest : public ::testing::Test {
protected:
  // The order matters: the grids must exist before the item tables are created, because the table
  // creation asks for them by name, and the tables must exist before the grids can be bound to
  // them.
  void SetUp() override {
    InitTests();
    InitUZUD_181_Const();
    GridTest::RegisterGrids();
    ProjectHost.SetModified = [this](bool M) { Modified = M; };
    Default = ReadWholeFile(ZUD_SOURCE_DIR "/data/Init/Default.ifn");
    // A fatal failure here keeps the test body from running, since without the default project
    // every key lookup would work on empty text.
    ASSERT_FALSE(Default.Empty());
    // Each test starts from a fresh copy of the project text, so keys stored by one test are not
    // seen by the next.
    PrjInfoText = Default;
    Form = new TForm(Application);
    Form->SetBounds(20, 20, 900, 720);
    // The main window's item grids, stacked on the left.
    for (int32_t i = 0; i < static_cast<int32_t>(G::Count); ++i) {
      // The form is owner and parent of the grids. They overlap on purpose, being stacked only 4
      // pixels apart: grid 0 has its top at 10 and grid 11 at 54. That is enough for the arrow
      // test, which needs real positions.
      auto* M = new TItemGrid(Form);
      M->SetParent(Form);
      M->SetBounds(0, 10 + i * 4, 200, 120);
      M->SetDefaultRowHeight(18);
      // The fixed row is 24 high and the other rows 18, so an arrow placed by the fixed row's
      // height cannot be mistaken for one placed by an ordinary row's height.
      M->SetRowHeight(0, 24);
      M->SetRowCount(2);
      Main[i] = M;
    }
    // The tables are connected to their grids by name. A table whose name is not among the twelve
    // gets null and so has no grid.
    CreateProjectItemTables([this](const char* Name) -> TGridPort* {
      for (int32_t i = 0; i < static_cast<int32_t>(G::Count); ++i)
        if (std::string(Name) == MainItemGridName(static_cast<G>(i))) return Main[i];
      return nullptr;
    });
    // One header row means that data row 0 is shown in grid row 1. SelectRow and the row counts in
    // SetRows rely on this offset.
    for (int32_t i = 0; i < static_cast<int32_t>(G::Count); ++i) {
      TMainStream_Info* T = MainItemGridTable(static_cast<G>(i));
      Main[i]->BindTable(T);
      T->HeaderRows = 1;
    }
    Grid = GridTest::CreatePropertyGrid(Form, &Info, 260, 0, 620, 700);
    // The main window keeps the copy it shows.
    ControlServices.GridModelFor = [this](const TObjsRows* D) -> TObjsRows* {
      // The live copy is handed out only for the definition it was made from. While another page
      // is attached the answer is null, as it is in a main window that does not show the page.
      return Info.Model && Info.Model->Source == D ? Info.Model : nullptr;
    };
    Form->Show();
    Pump();
  }
  // The property grid and the form go first, because the form's item grids are bound to the tables
  // freed next. The global selection and the routine table are put right last.
  void TearDown() override {
    GridTest::FreeGridForm(Grid, Form);
    FreeProjectItemTables();
    GridTest::ResetGridWorld();
    SelectedPageSection = Str();
    // The image-source stand-ins of a test go; the library comes back.
    RegisterGridLoadRoutine(LR::LoadImageSource, nullptr);
    RegisterGridStoreRoutine(SR::StoreImageSource, nullptr);
    RegisterKeyObjsRoutines();
    RegisterRowCallbacks();
  }

  TItemGrid* MainOf(G Id) { return Main[static_cast<int32_t>(Id)]; }
  // Rows with these names (the field "Name", and "VarOn" = "v" + name).
  void SetRows(G Id, std::initializer_list<const char*> Names) {
    // The old rows are dropped first, so the table ends up with exactly the given names, in order.
    // The text project keys already stored for other names are not touched here.
    TMainStream_Info* T = MainItemGridTable(Id);
    EmptyItemTable(*T);
    for (const char* N : Names) {
      const int32_t R = AppendTableRow(*T);
      SetTableField(*T, Str("Name"), R, Str(N));
      // Not every table has a VarOn field, so it is set only where the lookup finds it. The "v"
      // prefix makes it differ from Name: row "A" gets "vA", which shows which of the two fields a
      // caption was taken from.
      if (T->Stream->FieldIndexByName(Str("VarOn")) >= 0)
        SetTableField(*T, Str("VarOn"), R, Str("v") + N);
    }
    // The grid keeps one blank row under the header even without data: no names give 1 + max(1, 0)
    // = 2 rows, two names give 3. The row count therefore does not tell whether the table is
    // empty.
    MainOf(Id)->SetRowCount(1 + std::max<int32_t>(1, static_cast<int32_t>(Names.size())));
    // Data row 0 is selected after every call; a test that wants another row has to call SelectRow
    // afterwards.
    MainOf(Id)->FocusCell(1, 1);
  }
  // DataRow counts from 0 in the table; the added 1 skips the header row.
  void SelectRow(G Id, int32_t DataRow) { MainOf(Id)->FocusCell(1, 1 + DataRow); }

  void Attach(LR Load) {
    const TObjsRows* D = DefinitionWith(Load);
    // A fatal assertion leaves only this helper, not the calling test, so the tests check the
    // result of Cell themselves.
    ASSERT_NE(D, nullptr) << GridLoadRoutineName(Load);
    AttachGridRows(Grid, D, false);
    // The main window shows its groups expanded.
    for (int32_t g = 0; g < Info.Model->GroupCount; ++g)
      if (Info.Model->Groups[g] && (Info.Model->Groups[g]->Flags & ogCollapsible))
        Info.Model->Groups[g]->Flags |= ogExpanded;
    RebuildGridRows(Grid, Info.Model, false);
    RefreshGridRows(Grid);
    Pump();
  }
  // The live control of the shown cell bound with the routine.
  TControl* Cell(LR Load) {
    // The search starts afresh in the copy attached at the moment, so a pointer from an earlier
    // Attach should not be kept. A matching cell without a live control leaves Found null and the
    // search goes on in the next row.
    TControl* Found = nullptr;
    TObjsRows* M = Info.Model;
    for (int32_t g = 0; M && g < M->GroupCount && !Found; ++g) {
      TObjsRowGroup* Grp = M->Groups[g];
      for (int32_t r = 0; Grp && r < Grp->RowCount && !Found; ++r)
        for (int32_t c = 0; c < Grp->Rows[r].CellCount; ++c)
          if (Grp->Rows[r].Cells[c].Binding && Grp->Rows[r].Cells[c].Binding->OnLoad == Load)
            Found = LiveGridControl(Grp->Rows[r].Cells[c].Control);
    }
    return Found;
  }

  TForm* Form = nullptr;
  TDrawGrid* Grid = nullptr;
  // Info.Model is the live copy of the definition attached last; Attach, Cell and the GridModelFor
  // hook all read it.
  TGrid_Info Info;
  // Indexed by the value of TMainItemGrid, the same order SetUp creates the grids in.
  std::array<TItemGrid*, static_cast<size_t>(G::Count)> Main{};
  Str Default;
  // Holds the last value passed to SetModified. Tests clear it just before the step they check,
  // because earlier steps may have set it.
  bool Modified = false;
};

} // namespace

// Selecting another option and refreshing loads that option's caption and
// image keys; a store lands under the selected option; without options the
// rows are disabled and store nothing. The image rows go through the
// registered image-source routines.
TEST_F(RowCallbacksTest, AnotherOptionLoadsItsCaptionAndImageKeys) {
  // These record the key each image binding holds at the moment its routine runs, which shows
  // whether the key was adapted to the selected option before the call.
  std::vector<Str> Loaded, Stored;
  RegisterGridLoadRoutine(LR::LoadImageSource,
                          [&](void*, TCellKeyBinding& B) { Loaded.push_back(BindingKey(B)); });
  RegisterGridStoreRoutine(SR::StoreImageSource, [&](void*, TCellKeyBinding& B, int32_t) {
    Stored.push_back(BindingKey(B));
  });
  SelectedPageSection = "PAGE_OPT2";
  SetRows(G::Opt2, {"First", "Second"});
  SetInfoText(SelectedPageSection, MakeCaptionKey(Str("First")), Str(), Str("Caption one"));
  SetInfoText(SelectedPageSection, MakeCaptionKey(Str("Second")), Str(), Str("Caption two"));
  Attach(LR::LoadOption2Caption);
  TControl* Memo = Cell(LR::LoadOption2Caption);
  TControl* Image = Cell(LR::LoadOption2Image);
  ASSERT_NE(Memo, nullptr);
  ASSERT_NE(Image, nullptr);
  EXPECT_STREQ(Memo->Caption().c_str(), "Caption one");
  EXPECT_TRUE(Memo->Enabled());
  ASSERT_FALSE(Loaded.empty());
  // The literal is split after \x14 because a hex escape swallows every hex digit that follows:
  // written in one piece, the F of "First" would be read as part of the escape.
  EXPECT_EQ(Loaded.back(), Str("IMG\x14"
                               "First"));

  SelectRow(G::Opt2, 1);
  RefreshGridRows(Grid);
  EXPECT_STREQ(Memo->Caption().c_str(), "Caption two");
  EXPECT_EQ(Loaded.back(), Str("IMG\x14"
                               "Second"));
  // The adapted key is also visible in a global, which follows the selection once the rows have
  // been refreshed.
  EXPECT_EQ(GridKeyOption2Caption, Str("CPTN\x14"
                                       "Second"));

  Modified = false;
  const Str BeforeStore = PrjInfoText;
  Memo->SetCaption("New two");
  EXPECT_TRUE(Modified);
  // Byte-exact apart from the one key.
  auto Without = [&](Str Text) {
    SetIniValue(Text, SelectedPageSection,
                Str("CPTN\x14"
                    "Second"),
                Str(), &PrjIniSyntaxRaw, 0, 0);
    return Text;
  };
  EXPECT_EQ(Without(PrjInfoText), Without(BeforeStore));
  EXPECT_STREQ(ReadInfoText(SelectedPageSection,
                            Str("CPTN\x14"
                                "Second"),
                            Str())
                   .c_str(),
               "New two");
  EXPECT_STREQ(ReadInfoText(SelectedPageSection,
                            Str("CPTN\x14"
                                "First"),
                            Str())
                   .c_str(),
               "Caption one");
  // The registered routine is a recorder that changes no control, so the change is announced by
  // calling FieldChanged directly.
  FieldChanged(Image, 0);
  ASSERT_FALSE(Stored.empty());
  EXPECT_EQ(Stored.back(), Str("IMG\x14"
                               "Second"));

  SetRows(G::Opt2, {});
  RefreshGridRows(Grid);
  EXPECT_FALSE(Memo->Enabled());
  EXPECT_FALSE(Image->Enabled());
  const Str Before = PrjInfoText;
  const size_t StoresBefore = Stored.size();
  // FieldChanged is called on the disabled controls to show that the store itself declines when no
  // option is selected, and does not depend on the disabled state alone.
  FieldChanged(Memo, 0);
  FieldChanged(Image, 0);
  EXPECT_EQ(PrjInfoText, Before) << "no option selected: no key to store under";
  EXPECT_EQ(Stored.size(), StoresBefore);
}

// The group rows: the caption label names the selected group ("no groups
// defined" without one); list and description load, and are enabled, only
// after row 1; before that they keep their text. Setup-type rows without
// rows are disabled and emptied.
TEST_F(RowCallbacksTest, GroupAndSetupTypeRowsFollowTheirRules) {
  Attach(LR::LoadGroupList);
  TControl* Label = Cell(LR::LoadGroupsSelCaption);
  TControl* List = Cell(LR::LoadGroupList);
  TControl* Desc = Cell(LR::LoadGroupDesc);
  ASSERT_TRUE(Label && List && Desc);
  // The section is read from the live binding, so the texts below are written exactly where the
  // load will look for them.
  const Str Sec = BindingSection(*ControlKeyBinding(List));
  for (const char* N : {"Main", "Extra"}) {
    SetInfoText(Sec, MakeListKey(Str(N)), Str(), Str(N) + " list");
    SetInfoText(Sec, MakeDescKey(Str(N)), Str(), Str(N) + " desc");
  }
  struct TCase {
    std::vector<const char*> Rows;
    int32_t Selected;
    const char* Caption;
    bool TailEnabled;
    const char* ListText; // null: the text it had
  };
  // Data row 0 is the first row of the grid, so with two groups only the selection of "Extra"
  // (data row 1) enables list and description. "Main" as well as an empty table leave them
  // disabled with their text untouched. The captions of existing groups end in a space.
  const TCase Cases[] = {
      {{}, 0, "no groups defined", false, nullptr},
      {{"Main", "Extra"}, 1, "Extra ", true, "Extra list"},
      {{"Main", "Extra"}, 0, "Main ", false, nullptr},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Caption);
    TMainStream_Info* T = MainItemGridTable(G::Groups);
    // The table is filled by hand because SetRows takes an initializer list and the case holds a
    // vector.
    EmptyItemTable(*T);
    for (const char* N : C.Rows) SetTableField(*T, Str("Name"), AppendTableRow(*T), Str(N));
    MainOf(G::Groups)->SetRowCount(1 + std::max<int32_t>(1, static_cast<int32_t>(C.Rows.size())));
    SelectRow(G::Groups, C.Selected);
    {
      // The raised lock lets the text be planted without a store; otherwise the change would be
      // written to the project. The block ends before the refresh, so the refresh runs with the
      // lock released. The planted "kept" shows afterwards whether the load wrote to the control.
      TLockRaise Lock(&GridChangeLock);
      List->SetCaption("kept");
    }
    const Str Before = PrjInfoText;
    RefreshGridRows(Grid);
    EXPECT_EQ(PrjInfoText, Before) << "a refresh stores nothing";
    EXPECT_STREQ(Label->Caption().c_str(), C.Caption);
    EXPECT_EQ(List->Enabled(), C.TailEnabled);
    EXPECT_EQ(Desc->Enabled(), C.TailEnabled);
    EXPECT_STREQ(List->Caption().c_str(), C.ListText ? C.ListText : "kept");
  }

  Attach(LR::LoadSetupTypeCaption);
  TControl* TypeCaption = Cell(LR::LoadSetupTypeCaption);
  ASSERT_NE(TypeCaption, nullptr);
  SetRows(G::Types, {"Typical"});
  SetInfoText(BindingSection(*ControlKeyBinding(TypeCaption)), MakeCaptionKey(Str("Typical")),
              Str(), Str("Typical setup"));
  RefreshGridRows(Grid);
  EXPECT_STREQ(TypeCaption->Caption().c_str(), "Typical setup");
  EXPECT_TRUE(TypeCaption->Enabled());
  // Unlike the group rows, which keep their text, a setup-type row is emptied when its table has
  // no rows.
  SetRows(G::Types, {});
  RefreshGridRows(Grid);
  EXPECT_STREQ(TypeCaption->Caption().c_str(), "");
  EXPECT_FALSE(TypeCaption->Enabled());
  EXPECT_STREQ(Cell(LR::LoadSetupTypesSelCaption)->Caption().c_str(), "no setup types defined");
}

// Every selection caption: the item word without rows, the name (or the
// selection's VarOn) with one; the support library also tells the panel.
TEST_F(RowCallbacksTest, SelectionCaptionsNameTheSelectedRow) {
  struct TCase {
    G Id;
    const char* None;
    const char* One;
  };
  // One row for each of the twelve grids. The selection grids show VarOn, hence "vA", and some of
  // the others add a space after the name. Without rows the grid's item word is put into the
  // pattern: "user field" becomes "no user fields defined".
  const TCase Cases[] = {
      {G::UserFlds, "no user fields defined", "A"},
      {G::UserFldsIntro, "no user fields defined", "A"},
      {G::Types, "no setup types defined", "A "},
      {G::Groups, "no groups defined", "A "},
      {G::ExVersions, "no updating versions defined", "A "},
      {G::SupportDLL, "no support dll's defined", "A "},
      {G::Sel1, "no options defined", "vA"},
      {G::Sel2, "no options defined", "vA"},
      {G::Sel3, "no options defined", "vA"},
      {G::Opt1, "no options defined", "A"},
      {G::Opt2, "no options defined", "A"},
      {G::Opt3, "no options defined", "A"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(MainItemGridName(C.Id));
    SetRows(C.Id, {});
    EXPECT_STREQ(MainSelectionCaption(C.Id).c_str(), C.None);
    SetRows(C.Id, {"A"});
    EXPECT_STREQ(MainSelectionCaption(C.Id).c_str(), C.One);
  }

  std::vector<bool> Flags;
  // The hook has to be in place before Attach, because the first load already reports whether a
  // library is selected.
  ControlServices.SupportDllSelected = [&](bool On) { Flags.push_back(On); };
  SetRows(G::SupportDLL, {});
  Attach(LR::LoadSupportDllSelCaption);
  ASSERT_NE(Cell(LR::LoadSupportDllSelCaption), nullptr);
  EXPECT_STREQ(Cell(LR::LoadSupportDllSelCaption)->Caption().c_str(), "no support dll's defined");
  ASSERT_FALSE(Flags.empty());
  EXPECT_FALSE(Flags.back());
  // A library added: the caption names the selected one.
  SetRows(G::SupportDLL, {"lib.dll"});
  RefreshGridRows(Grid);
  EXPECT_STREQ(Cell(LR::LoadSupportDllSelCaption)->Caption().c_str(), "lib.dll ");
  EXPECT_TRUE(Flags.back());
}

// Fields of the selected record: the load shows the selected row's field,
// a refresh stores nothing, a change writes that row only and marks the
// project modified. Condition trees go through the declared text hook.
TEST_F(RowCallbacksTest, CurrentRecordFieldsRoundTrip) {
  // Stands in for the contents of the condition trees, one text per control: a load writes into
  // the map and a store reads from it. A user's edit is played by changing the map entry and then
  // calling FieldChanged.
  std::map<TControl*, Str> TreeTexts;
  ControlServices.SetConditionTreeText = [&](TControl* T, const Str& V) { TreeTexts[T] = V; };
  ControlServices.GetConditionTreeText = [&](TControl* T) { return TreeTexts[T]; };
  struct TCase {
    LR Load;
    G Id;
    const char* Field; // null: the version message (id slot 2, neutral)
    bool Tree;
  };
  const TCase Cases[] = {
      {LR::LoadVersionBGroups, G::ExVersions, "BGroups", false},
      {LR::LoadVersionCGroups, G::ExVersions, "CGroups", false},
      {LR::LoadVersionCondition, G::ExVersions, "@FLD@Condition", true},
      {LR::LoadVersionMessage, G::ExVersions, nullptr, false},
      {LR::LoadSupportDllDesc, G::SupportDLL, "Desc", false},
      {LR::LoadSupportDllProcName, G::SupportDLL, "@FLD@ProcName", false},
      {LR::LoadOption2OsVersions, G::Opt2, "@FLD@OS", true},
      {LR::LoadSelection1OsVersions, G::Sel1, "@FLD@OS", true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(GridLoadRoutineName(C.Load));
    TMainStream_Info* T = MainItemGridTable(C.Id);
    SetRows(C.Id, {"A", "B"});
    SelectRow(C.Id, 1);
    // Reads straight from the table, past the controls, so the checks see what was really stored.
    // The version message is no named field but a linked text in slot 2, here with the empty
    // language.
    auto Get = [&](int32_t Row) {
      Str V;
      if (C.Field)
        GetTableField(*T, Str(C.Field), Row, V);
      else
        GetRowLinkedText(*T, 2, Row, V, Str());
      return V;
    };
    if (C.Field) {
      // The two rows get different texts, so a load or store that used row 0 instead of the
      // selected row 1 would be noticed.
      SetTableField(*T, Str(C.Field), 0, Str("zero"));
      SetTableField(*T, Str(C.Field), 1, Str("one"));
    } else {
      SetRowLinkedText(*T, 2, 0, Str("zero"), Str());
      SetRowLinkedText(*T, 2, 1, Str("one"), Str());
    }
    Attach(C.Load);
    TControl* Ctl = Cell(C.Load);
    ASSERT_NE(Ctl, nullptr);
    auto Shown = [&] { return C.Tree ? TreeTexts[Ctl] : Ctl->Caption(); };
    EXPECT_STREQ(Shown().c_str(), "one");
    Modified = false;
    const Str Before = PrjInfoText;
    // Loading sets the controls' text, which could itself count as a change; the following checks
    // make sure that it neither stores nor marks the project modified.
    RefreshGridRows(Grid);
    EXPECT_FALSE(Modified);
    EXPECT_EQ(PrjInfoText, Before);
    EXPECT_STREQ(Get(1).c_str(), "one");
    if (C.Tree) {
      TreeTexts[Ctl] = "changed";
      FieldChanged(Ctl, 0);
    } else {
      Ctl->SetCaption("changed");
    }
    EXPECT_STREQ(Get(1).c_str(), "changed");
    EXPECT_STREQ(Get(0).c_str(), "zero");
    EXPECT_TRUE(Modified);
    // Only the condition trees and the version message are checked for following the row count;
    // the plain text fields of the table above are left out.
    if (C.Tree || !C.Field) {
      SetRows(C.Id, {});
      RefreshGridRows(Grid);
      // A condition tree greys its tree and its tool bar.
      if (TGrid_ConditionTree* Tree = C.Tree ? ConditionTreeOf(Ctl) : nullptr) {
        EXPECT_FALSE(Tree->Tree->Enabled()) << "enabled only while the grid has rows";
        EXPECT_FALSE(Tree->ToolBar->Enabled());
      } else {
        EXPECT_FALSE(Ctl->Enabled()) << "enabled only while the grid has rows";
      }
    }
  }
}

// The arrow points at the selected row (row top + 8 from the arrow's top)
// or, without rows, at the fixed row's height; it is enabled while the
// grid has rows. The main window's routine by grid reaches the arrow of
// the live copy.
TEST_F(RowCallbacksTest, ArrowFollowsTheSelectedRow) {
  SetRows(G::Opt2, {"A", "B", "C"});
  SelectRow(G::Opt2, 2);
  Attach(LR::LoadOption2Arrow);
  auto* Arrow = dynamic_cast<TGrid_ArrowLine*>(Cell(LR::LoadOption2Arrow));
  ASSERT_NE(Arrow, nullptr);
  TItemGrid* M = MainOf(G::Opt2);
  // Gives the y of the main grid's client area measured from the arrow's top, going through screen
  // coordinates because the two controls have different parents. With the grid at 50 in the
  // arrow's parent and the arrow's top at 30 it returns 20; a row top of 60 then makes the
  // expected start 20 + 60 + 8 = 88. It is a lambda so that it is worked out again after the grid
  // moves.
  auto Base = [&] {
    const POINT P = Arrow->Parent()->ScreenToClient(M->ClientToScreen(POINT{0, 0}));
    return P.y - Arrow->Top();
  };
  // Data row 2 is grid row 3, since the header takes row 0.
  EXPECT_EQ(Arrow->VStart(), Base() + M->CellRect(0, 3).top + 8);
  EXPECT_TRUE(Arrow->Enabled());

  EXPECT_EQ(GetPageCellControl(TPageCell::Option2Arrow), Arrow);
  SelectRow(G::Opt2, 0);
  // No refresh is made here: the main window can move the arrow by itself whenever its selection
  // or layout changes.
  PositionPageArrow(TPageCell::Option2Arrow, M);
  EXPECT_EQ(Arrow->VStart(), Base() + M->CellRect(0, 1).top + 8);
  // The main grid moved: the same routine follows it.
  M->SetBounds(0, 200, 200, 120);
  PositionPageArrow(TPageCell::Option2Arrow, M);
  EXPECT_EQ(Arrow->VStart(), Base() + M->CellRect(0, 1).top + 8);

  SetRows(G::Opt2, {});
  RefreshGridRows(Grid);
  // The blank row 1 still has the focus, yet the arrow falls back to the fixed row's height,
  // without the extra 8. The refresh is what disables the arrow, as PositionPageArrow does no
  // enabling.
  EXPECT_EQ(Arrow->VStart(), Base() + M->RowHeights(0));
  EXPECT_FALSE(Arrow->Enabled());

  ControlServices.GridModelFor = nullptr;
  EXPECT_EQ(GetPageCellControl(TPageCell::Option2Arrow), nullptr)
      << "no live copy shown: no control";
}

// Each fixed cell the main window reaches is the control of the shown copy.
TEST_F(RowCallbacksTest, CellAccessorsReachTheLiveCopies) {
  const std::pair<TPageCell, LR> Cells[] = {
      {TPageCell::UserFieldsArrow, LR::LoadUserFieldsArrow},
      {TPageCell::IntroFieldsArrow, LR::LoadIntroFieldsArrow},
      {TPageCell::SetupTypesArrow, LR::LoadSetupTypesArrow},
      {TPageCell::GroupsArrow, LR::LoadGroupsArrow},
      {TPageCell::VersionsArrow, LR::LoadVersionsArrow},
      {TPageCell::SupportDllArrow, LR::LoadSupportDllArrow},
      {TPageCell::Option1Arrow, LR::LoadOption1Arrow},
      {TPageCell::Option2Arrow, LR::LoadOption2Arrow},
      {TPageCell::Option3Arrow, LR::LoadOption3Arrow},
      {TPageCell::Selection1Arrow, LR::LoadSelection1Arrow},
      {TPageCell::Selection2Arrow, LR::LoadSelection2Arrow},
      {TPageCell::Selection3Arrow, LR::LoadSelection3Arrow},
      {TPageCell::PackageScopeCombo, LR::LoadPackageScope},
      {TPageCell::PackageTypeCombo, LR::LoadPackageType},
      {TPageCell::VersionMessageMemo, LR::LoadVersionMessage},
      {TPageCell::VersionConditionTree, LR::LoadVersionCondition},
  };
  // Stops the build when a cell is added to the enumeration without a matching pair here.
  static_assert(std::size(Cells) == static_cast<size_t>(TPageCell::Count));
  for (auto [Id, Load] : Cells) {
    SCOPED_TRACE(GridLoadRoutineName(Load));
    Attach(Load);
    // Each Attach shows another copy, so the control is looked up anew and compared with the
    // accessor's answer for the same copy.
    TControl* C = Cell(Load);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(GetPageCellControl(Id), C);
  }
}

// Spin ranges; the font-size spin refuses 3.
TEST_F(RowCallbacksTest, SpinRanges) {
  struct TCase {
    IR Id;
    int32_t Min, Max, Increment;
  };
  const TCase Cases[] = {
      {IR::InitSpinFormWidth, 180, 10000, 10}, {IR::InitSpinFormHeight, 100, 10000, 10},
      {IR::InitSpin0To10000, 0, 10000, 1},     {IR::InitSpinFontSize, 4, 40, 1},
      {IR::InitSpin0To300, 0, 300, 1},         {IR::InitSpin0To1000, 0, 1000, 1},
      {IR::InitSpinPercent, 0, 100, 7},        {IR::InitSpinZoom, 0, 1000, 7},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(GridInitRoutineName(C.Id));
    auto* Spin = new TSpinEdit(Form);
    Spin->SetParent(Form);
    // A value that no routine sets. The percent and zoom cases expect to find 7 again, the others
    // expect it to be replaced by 1 or 10.
    Spin->Increment = 7; // the two range-only routines leave it
    TInObj Cell;
    ASSERT_TRUE(RunGridInitRoutine(C.Id, Spin, Cell));
    EXPECT_EQ(Spin->MinValue(), C.Min);
    EXPECT_EQ(Spin->MaxValue(), C.Max);
    EXPECT_EQ(Spin->Increment, C.Increment);
    if (C.Id == IR::InitSpinFontSize) {
      Spin->SetValue(10);
      // Typing 30 passes through the text "3", which lies below the minimum of 4. Such a text must
      // leave the value at 10, while setting 3 in code is raised to the minimum.
      Spin->SetCaption("3");
      EXPECT_EQ(Spin->Value(), 10) << "a typed 3 never becomes the value";
      Spin->SetValue(3);
      EXPECT_EQ(Spin->Value(), 4);
    }
  }
}

// The package and output combos: item lists, the scope through the main
// window (a refused change shows the old scope), the package type through
// ExtensionsMode (applied and marked modified), the disk size.
TEST_F(RowCallbacksTest, PackageAndOutputCombos) {
  Attach(LR::LoadPackageScope);
  auto* Scope = dynamic_cast<TComboBox*>(Cell(LR::LoadPackageScope));
  ASSERT_NE(Scope, nullptr);
  EXPECT_EQ(Scope->ItemIndex(), 0);
  int32_t Current = 2;
  bool Refuse = false;
  ControlServices.GetPackageScope = [&] { return Current; };
  // When Refuse is set the scope stays as it was, like a main window that turns the change down.
  // The combo must then read the scope again: item 0 is chosen, Current remains 1, and the combo
  // returns to 1.
  ControlServices.SetPackageScope = [&](int32_t V) {
    if (!Refuse) Current = V;
  };
  RefreshGridRows(Grid);
  EXPECT_EQ(Scope->ItemIndex(), 2);
  Scope->SetItemIndex(1);
  FieldChanged(Scope, 0);
  EXPECT_EQ(Current, 1);
  Refuse = true;
  Scope->SetItemIndex(0);
  FieldChanged(Scope, 0);
  EXPECT_EQ(Current, 1);
  EXPECT_EQ(Scope->ItemIndex(), 1) << "a refused change shows the old scope";

  Attach(LR::LoadPackageType);
  auto* Type = dynamic_cast<TComboBox*>(Cell(LR::LoadPackageType));
  ASSERT_NE(Type, nullptr);
  EXPECT_EQ(Type->Items()[Type->ItemIndex()], ExtensionsModeToText(GetExtensionsMode()));
  std::vector<int32_t> Applied;
  ControlServices.ApplyExtensionsMode = [&](int32_t M) { Applied.push_back(M); };
  Modified = false;
  Type->SetItemIndex(2);
  FieldChanged(Type, 0);
  // The expected mode is taken from the item's text, not from its index, because the list position
  // and the mode value need not agree.
  const int32_t Mode = ExtensionsModeFromText(Type->Items()[2]);
  EXPECT_NE(Mode, 0);
  EXPECT_EQ(GetExtensionsMode(), Mode);
  EXPECT_EQ(Applied, std::vector<int32_t>{Mode});
  EXPECT_TRUE(Modified);

  Attach(LR::LoadDiskSize);
  auto* Disk = dynamic_cast<TComboBox*>(Cell(LR::LoadDiskSize));
  ASSERT_NE(Disk, nullptr);
  EXPECT_STREQ(Disk->Items().Text().c_str(), "360 Kb\r\n720 Kb\r\n1.2 Mb\r\n1.4 Mb\r\n2.8 Mb\r\n");
  Disk->SetItemIndex(3);
  FieldChanged(Disk, 0);
  EXPECT_EQ(GetFileOutSplitSize(), DiskSizeFromText(Str("1.4 Mb")));
  EXPECT_NE(GetFileOutSplitSize(), 0x7FFFFFFF);
  // Changes only what the combo shows, as no FieldChanged follows; the refresh has to bring back
  // item 3 from the stored size.
  Disk->SetItemIndex(0);
  RefreshGridRows(Grid);
  EXPECT_EQ(Disk->ItemIndex(), 3);

  // The compression combo: its items from the initialiser, the value as
  // the build reads it (0 compresses, 0x8000 does not).
  Attach(LR::LoadCompression);
  auto* Pack = dynamic_cast<TComboBox*>(Cell(LR::LoadCompression));
  ASSERT_NE(Pack, nullptr);
  EXPECT_STREQ(Pack->Items().Text().c_str(), "Compressed\r\nUncompressed\r\n");
  for (auto [Item, Value] : {std::pair{1, 0x8000}, {0, 0}}) {
    Pack->SetItemIndex(Item);
    FieldChanged(Pack, 0);
    EXPECT_EQ(GetCompression(), Value);
    // Puts the combo on the other item without storing, so the refresh must restore the right one
    // from the project: item 1 for 0x8000, item 0 for 0.
    Pack->SetItemIndex(1 - Item);
    RefreshGridRows(Grid);
    EXPECT_EQ(Pack->ItemIndex(), Item);
  }
}

// Click events come from the main window's commands at click time; the
// enabling routines follow the grids; the icon previews go to the hook.
TEST_F(RowCallbacksTest, ClickHandlersEnablingAndIconPreviews) {
  std::vector<std::string> Calls;
  ControlServices.NewOutFileSingle = [&](TObject*) { Calls.push_back("new output"); };
  ControlServices.BackgroundImageClick = [&](TObject*) { Calls.push_back("background"); };
  ControlServices.BuildClick = [&](TObject*) { Calls.push_back("build"); };
  ControlServices.ChooseProjectInfoIcon = [&](TControl*, int32_t R) {
    Calls.push_back("choose " + std::to_string(R));
  };
  ControlServices.RemoveProjectInfoIcon = [&](TControl*, int32_t R) {
    Calls.push_back("remove " + std::to_string(R));
  };
  ControlServices.ShowProjectInfoIcon = [&](TControl*, int32_t R) {
    Calls.push_back("preview " + std::to_string(R));
  };
  const std::pair<IR, const char*> Cases[] = {
      {IR::InitNewOutputFile, "new output"}, {IR::InitBackgroundButton, "background"},
      {IR::InitBuildCommand, "build"},       {IR::InitChooseIcon0, "choose 0"},
      {IR::InitRemoveIcon0, "remove 0"},     {IR::InitChooseIcon1, "choose 1"},
      {IR::InitRemoveIcon1, "remove 1"},
  };
  for (auto [Id, Expected] : Cases) {
    SCOPED_TRACE(Expected);
    auto* B = new TButton(Form);
    B->SetParent(Form);
    TInObj Cell;
    RunGridInitRoutine(Id, B, Cell);
    Calls.clear();
    B->Click();
    EXPECT_EQ(Calls, std::vector<std::string>{Expected});
    // Clearing is tried on a button that already has a handler, so an empty list afterwards proves
    // that the handler was removed and not merely never set.
    RunGridInitRoutine(IR::InitClearBuildEvent, B, Cell);
    Calls.clear();
    B->Click();
    EXPECT_TRUE(Calls.empty());
  }
  TInObj Cell;
  auto* P = new TPanel(Form);
  Calls.clear();
  // The preview is requested while the routine runs; no click is needed.
  RunGridInitRoutine(IR::InitIconPreview1, P, Cell);
  EXPECT_EQ(Calls, std::vector<std::string>{"preview 1"});

  auto* E = new TEdit(Form);
  E->SetParent(Form);
  SetRows(G::Sel3, {});
  RunGridInitRoutine(IR::InitEnableWithSelection3, E, Cell);
  EXPECT_FALSE(E->Enabled());
  SetRows(G::Sel3, {"x"});
  // The enabled state is worked out when the routine runs, so it is run again after each change of
  // the rows.
  RunGridInitRoutine(IR::InitEnableWithSelection3, E, Cell);
  EXPECT_TRUE(E->Enabled());
  EmptyItemTable(Info_SupportDLL);
  RunGridInitRoutine(IR::InitEnableWithSupportDll, E, Cell);
  EXPECT_FALSE(E->Enabled());
  // The new row gets no name: it is the presence of a row that enables the control.
  AppendTableRow(Info_SupportDLL);
  RunGridInitRoutine(IR::InitEnableWithSupportDll, E, Cell);
  EXPECT_TRUE(E->Enabled());
}

// The updating version's message is kept per language: the memo shows and
// stores the language of its tab strip; the neutral text stays.
TEST_F(RowCallbacksTest, VersionMessagePerLanguage) {
  ProjectTest::AddProjectLanguages({std::pair{"English", "en"}, {"Deutsch", "de"}});
  SetRows(G::ExVersions, {"Product"});
  SetRowLinkedText(Info_ExVersions, 2, 0, Str("neutral"), Str());
  SetRowLinkedText(Info_ExVersions, 2, 0, Str("deutsch"), Str("de"));
  Attach(LR::LoadVersionMessage);
  TControl* Memo = Cell(LR::LoadVersionMessage);
  ASSERT_NE(Memo, nullptr);
  auto* Tab = new TTabControl(Form);
  Tab->SetParent(Form);
  Tab->Tabs().SetText(Str("English\r\nDeutsch"));
  Tab->SetTabIndex(1);
  // The binding takes its language from the tab strip given here. With tab 1, "Deutsch", the memo
  // loads and stores the text kept for "de".
  ControlKeyBinding(Memo)->LanguageTabs = Tab;
  RefreshGridRows(Grid);
  EXPECT_STREQ(Memo->Caption().c_str(), "deutsch");
  Modified = false;
  Memo->SetCaption("Zeile 1\r\nZeile 2");
  EXPECT_TRUE(Modified);
  Str V;
  GetRowLinkedText(Info_ExVersions, 2, 0, V, Str("de"));
  EXPECT_STREQ(V.c_str(), "Zeile 1\r\nZeile 2");
  GetRowLinkedText(Info_ExVersions, 2, 0, V, Str());
  EXPECT_STREQ(V.c_str(), "neutral");
  Tab->SetTabIndex(0);
  RefreshGridRows(Grid);
  // There is no English text yet, and the memo shows it empty instead of falling back on the
  // neutral one.
  EXPECT_STREQ(Memo->Caption().c_str(), "");
  // The binding was only lent the tab control, which the form owns, so the pointer is taken back
  // before TearDown frees the form.
  ControlKeyBinding(Memo)->LanguageTabs = nullptr;
}

// An edit committed after the selection moved on lands under the item it
// was made for; a plain store follows the selection.
TEST_F(RowCallbacksTest, CommittedEditKeepsItsItem) {
  SelectedPageSection = "PAGE_USER";
  SetRows(G::UserFlds, {"First", "Second"});
  Attach(LR::LoadUserFieldCaption);
  TControl* Edit = Cell(LR::LoadUserFieldCaption);
  ASSERT_NE(Edit, nullptr);
  const Str Sec = BindingSection(*ControlKeyBinding(Edit));
  // The selection moves without a refresh, so the edit field still shows, and belongs to, the
  // record loaded for "First".
  SelectRow(G::UserFlds, 1);
  {
    TLockRaise Lock(&GridChangeLock);
    Edit->SetCaption("made for First");
  }
  // With frCommit the store uses the item of the last load, "First". The caption change further
  // down stores without that flag and so goes to the selected item, "Second".
  FieldChanged(Edit, frCommit);
  EXPECT_STREQ(ReadInfoText(Sec, MakeCaptionKey(Str("First")), Str()).c_str(), "made for First");
  EXPECT_STREQ(ReadInfoText(Sec, MakeCaptionKey(Str("Second")), Str()).c_str(), "");
  Edit->SetCaption("for Second");
  EXPECT_STREQ(ReadInfoText(Sec, MakeCaptionKey(Str("Second")), Str()).c_str(), "for Second");
  EXPECT_STREQ(ReadInfoText(Sec, MakeCaptionKey(Str("First")), Str()).c_str(), "made for First");
}

// The image-source combo's initialiser offers the project's image sources.
TEST_F(RowCallbacksTest, ImageSourceComboGetsTheProjectsSources) {
  auto* Combo = new TGrid_ComboBox_Plain_ImageSource(Grid);
  // Three entries separated by line breaks, each closed by two \x02 marks. The plain value "logo"
  // has to find the entry at index 1, so the marks must not take part in the comparison.
  ControlServices.ImageSourceList = Str("None\x02\x02\r\nlogo\x02\x02\r\nFILE = C:\\a.bmp\x02\x02");
  TInObj Cell{};
  EXPECT_TRUE(RunGridInitRoutine(TGridInitRoutine::InitImageSourceItems, Combo, Cell));
  ASSERT_EQ(Combo->Items().Count(), 3);
  Combo->SelectValue(Str("logo"));
  EXPECT_EQ(Combo->ItemIndex(), 1);
}
