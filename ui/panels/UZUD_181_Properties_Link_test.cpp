// The link, registry and execution panels over their lists bound to real
// item grids, embedded in the main window's hosts and floating over the
// shared edit table. Editors are driven by posted messages; the checks read
// the tables' cells and the panels' sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "runtime/RuntimeCore.h"
#include "tables/UTail.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/PanelFixture.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Link.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

const TPropertySet LinkSet{0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 24, 27, 28, 38, 39};
const TPropertySet RegSet{0, 1, 2, 3, 4, 5, 14, 17, 19, 20};
const TPropertySet ExecSet{1, 2, 3, 4, 7, 9, 12, 13, 14, 22, 24, 29, 30, 41, 56};

// The user's choice of item Index (-1: none) as the combo reports it.
void PickCombo(TComboBox* Box, int32_t Index) {
  SendMessageA(Box->Handle(), CB_SETCURSEL, WPARAM(Index), 0);
  PostMessageA(GetParent(Box->Handle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(Box->Handle()), CBN_SELCHANGE), LPARAM(Box->Handle()));
  Pump();
}
void PickComboText(TComboBox* Box, const char* Text) {
  PickCombo(Box, Box->Items().IndexOf(Str(Text)));
}

std::string ComboText(TComboBox* Box) {
  const int32_t I = Box->ItemIndex();
  return I >= 0 ? S(Box->Items()[I]) : std::string();
}

std::vector<std::string> Items(TListBox* Box) {
  std::vector<std::string> V;
  for (int32_t I = 0; I < Box->Items().Count(); ++I) V.push_back(S(Box->Items()[I]));
  return V;
}

class LinkPanelsTest : public PanelFormTest {
protected:
  void SetUp() override {
    OpenForm(900, 560);
    for (int32_t I = 0; I < 3; ++I) {
      Grids[I] = AddItemGrid(Form, 0, 0, 440, 540);
      Hosts[I] = AddHostPanel(Form, 450, 0, 440, 540);
      Grids[I]->SetVisible(I == 0);
      Hosts[I]->SetVisible(I == 0);
    }
    CreateProjectItemTables([this](const char* Name) -> TGridPort* {
      const std::string N = Name;
      return N == "Grid_Links"        ? Grids[0]
             : N == "Grid_Regs"       ? Grids[1]
             : N == "Grid_Executions" ? Grids[2]
                                      : nullptr;
    });
    TMainStream_Info* Tables[3] = {&Info_Links, &Info_Regs, &Info_Executions};
    for (int32_t I = 0; I < 3; ++I) {
      TMainStream_Info* T = Tables[I];
      Grids[I]->BindTable(T);
      T->HeaderRows = 1;
      T->FirstDataCol = 1;
      T->DataCols = T->Definition->ColumnLineCount;
      SetGridColumnCount(*Grids[I], 0);
      SetupGridColumns(*T);
      SetGridRowOptions(Grids[I]);
      AddTableListener(*T, TStreamMethod{ListHandler, this});
    }
    AddProjectLanguages({std::pair{"English", ""}, {"Deutsch", "DE"}});
    ControlServices.MainFormPanel = [this](const char* Name) -> TWinControl* {
      const std::string N = Name;
      if (N == "Pnl_Properties_Link") return Hosts[0];
      if (N == "Pnl_Properties_Regs") return Hosts[1];
      if (N == "Pnl_Properties_Execution") return Hosts[2];
      return nullptr;
    };
    ControlServices.PanelPopupMenu = [this](const char* Name) -> TPopupMenu* {
      for (TPopupMenu* M : Menus)
        if (S(M->Name) == Name) return M;
      auto* M = new TPopupMenu(Form);
      M->Name = Str(Name);
      Menus.push_back(M);
      return M;
    };
    BindDrawingServices();
    RegisterLinkPanelKinds();
    ShowForm();
  }
  static void ListHandler(void* Self, TMMemStream* Stream, uint32_t Flags, int32_t, int32_t,
                          intptr_t) {
    auto* X = static_cast<LinkPanelsTest*>(Self);
    ++X->Notifications;
    for (TMainStream_Info* T : {&Info_Links, &Info_Regs, &Info_Executions})
      if (T->Stream.get() == Stream) RebuildViewIfNeeded(*T, 0, Flags);
  }
  void ShowPage(int32_t Page) {
    for (int32_t I = 0; I < 3; ++I) {
      Grids[I]->SetVisible(I == Page - 102);
      Hosts[I]->SetVisible(I == Page - 102);
    }
  }
  template <class T> T* Embedded(int32_t Page, TMainStream_Info& Table, int32_t From, int32_t To) {
    ShowPage(Page);
    auto* P = dynamic_cast<T*>(CreatePanelForPage(Page));
    SelectTableRows(Table, From, To, 0);
    ShowPanelForPage(Page);
    Pump();
    return P;
  }
  static int32_t Add(TMainStream_Info& T,
                     std::initializer_list<std::pair<const char*, const char*>> Cells) {
    TMFldStream& S = *T.Stream;
    const int32_t R = S.AppendRecord(nullptr);
    for (auto [Name, Value] : Cells) {
      const int32_t F = S.FieldIndexByName(Str(Name));
      if (S.FieldType(F) == ftInteger)
        S.SetInteger(F, R, int32_t(std::strtol(Value, nullptr, 0)));
      else
        S.SetString(F, R, Str(Value));
    }
    return R;
  }
  static std::string Cell(TMainStream_Info& T, const char* Name, int32_t Row) {
    return S(T.Stream->GetStringByName(Str(Name), Row));
  }
  static int32_t Int(TMainStream_Info& T, const char* Name, int32_t Row) {
    return T.Stream->GetIntegerByName(Str(Name), Row);
  }

  TItemGrid* Grids[3] = {};
  TPanel* Hosts[3] = {};
  std::vector<TPopupMenu*> Menus;
  int32_t Notifications = 0;
};

} // namespace

// ---- Conversions ----

TEST(LinkPanelValues, WindowModeHotKeyAndRegistryData) {
  struct TMode {
    const char* Text;
    int32_t Value, Item;
  } const Modes[] = {{"", 0, 0},       {"Normal", 1, 0}, {"Minimized", 2, 1}, {"Maximized", 3, 2},
                     {"Hidden", 0, 3}, {"x", 4, -1},     {"x", -1, -1}};
  for (const TMode& M : Modes)
    EXPECT_EQ(LinkShowModeItem(Str(M.Text), M.Value), M.Item) << M.Text << " " << M.Value;
  EXPECT_EQ(LinkShowModeValue(-1), 0) << "nothing chosen stores Hidden";

  EXPECT_EQ(LinkHotKeyValue(Str("F5"), Str("Ctrl + Shift")), 0x0374);
  EXPECT_EQ(LinkHotKeyValue(Str("A"), Str("Alt")), 0x0441);
  EXPECT_EQ(LinkHotKeyValue(Str("Numeric keypad 0"), Str("-")), 0x0060);
  EXPECT_EQ(LinkHotKeyValue(Str("-"), Str("Alt")), 0) << "no key, no hot key";

  struct TData {
    const char* Type;
    const char* Data;
    bool Valid;
  } const Data[] = {{"INTEGER", "$1F", true},
                    {"INTEGER", "1F", false},
                    {"INTEGER", "$", false},
                    {"INTEGER", "", true},
                    {"INTEGER", "-12", true},
                    {"INTEGER", "4294967296", false},
                    {"INTEGER", "$123456789", false},
                    {"I", "$FFFFFFFF", true},
                    {"TEXT", "$", true},
                    {"BINARY", "1F", true},
                    {"TEXTEXP", "$", true}};
  for (const TData& D : Data)
    EXPECT_EQ(RegistryDataValid(Str(D.Type), Str(D.Data)), D.Valid) << D.Type << " " << D.Data;
}

TEST(LinkPanelValues, ExecutionSelectionPlans) {
  auto Times = [](const TExecSelectionPlan& P) { return P.Times.size(); };
  // An execution at "Before uninstall" offers the exit code; "Start-up"
  // has no mode row.
  TExecSelectionPlan P = PlanExecutionSelection(false, 0x200, false, true, 0, false);
  EXPECT_EQ(S(P.Modes), "Use exit code\x02"
                        "Eec");
  EXPECT_EQ(Times(P), 11u);
  EXPECT_TRUE(P.Dropped.Contains(9)) << "no source for an uninstaller time";
  P = PlanExecutionSelection(false, 0x1, false, true, 0, false);
  EXPECT_TRUE(P.Dropped.Contains(41));
  EXPECT_TRUE(P.Dropped.Contains(22));
  P = PlanExecutionSelection(false, 0x10, false, true, 0, false);
  EXPECT_FALSE(P.Dropped.Contains(22)) << "the form end page keeps its label";
  EXPECT_TRUE(P.Dropped.Contains(24));
  // Item and other times mixed: neither mode nor time.
  P = PlanExecutionSelection(false, 0x20, true, true, 0, false);
  EXPECT_TRUE(P.Dropped.Contains(41) && P.Dropped.Contains(29) && P.Dropped.Contains(14));
  EXPECT_TRUE(P.Times.empty());
  // Views restricted by a time filter.
  P = PlanExecutionSelection(false, 0x2000, true, false, UninstallerTimes, false);
  EXPECT_EQ(std::vector<std::string>(P.Times.begin(), P.Times.end()),
            (std::vector<std::string>{"Before item uninstallation", "After item uninstallation"}));
  EXPECT_EQ(S(P.Modes), ExecModeItemsItem);
  P = PlanExecutionSelection(false, 0x4, false, true, InstallerTimes, true);
  EXPECT_EQ(Times(P), 5u);
  EXPECT_TRUE(P.Dropped.Contains(14)) << "embedded with one row";
  P = PlanExecutionSelection(false, 0x4, false, true, 0x0F, false);
  EXPECT_TRUE(P.Dropped.Contains(29)) << "another filter";
  // Attached to items: the four item times and the item modes always.
  P = PlanExecutionSelection(true, 0x40, true, false, 0, false);
  EXPECT_EQ(Times(P), 4u);
  EXPECT_FALSE(P.Dropped.Contains(41));
}

// ---- Links ----

// A link of a file item shows its linked file read-only; two links lose
// caption, linked file, alias and old names; links that all belong to file
// items lose the groups when embedded.
TEST_F(LinkPanelsTest, LinkOfAFileItemAndTwoLinks) {
  Add(Info_Links, {{"@FLD@LinkLinked", "c:\\app\\a.exe"},
                   {"@FLD@FileLinkId", "5"},
                   {"@FLD@ShowModeInt", "1"},
                   {"@FLD@ShowMode", "Normal"}});
  Add(Info_Links, {{"@FLD@LinkLinked", "c:\\app\\b.exe"},
                   {"@FLD@FileLinkId", "6"},
                   {"@FLD@ShowModeInt", "2"},
                   {"@FLD@ShowMode", "Minimized"}});
  Add(Info_Links, {{"@FLD@LinkLinked", "c:\\app\\c.exe"},
                   {"@FLD@ShowModeInt", "2"},
                   {"@FLD@ShowMode", "Minimized"}});
  struct TCase {
    int32_t From, To;
    bool ReadOnly;
    TPropertySet Gone, Kept;
  } const Cases[] = {
      {0, 0, true, {14}, {5, 6, 7, 24, 39}},
      {2, 2, false, {14}, {5, 6, 7, 24}},
      {0, 1, true, {5, 6, 7, 24, 14}, {39, 38, 13}},
      {1, 2, false, {5, 6, 7, 24}, {14, 39}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.From) + ".." + std::to_string(C.To));
    auto* P = Embedded<TPropertiesPanel_LINK>(102, Info_Links, C.From, C.To);
    ASSERT_TRUE(P);
    for (int32_t N = 0; N <= MaxPropertyNumber; ++N) {
      if (C.Gone.Contains(N)) {
        EXPECT_FALSE(P->Applicable.Contains(N)) << N;
      }
      if (C.Kept.Contains(N)) {
        EXPECT_TRUE(P->Applicable.Contains(N)) << N;
      }
    }
    if (P->Applicable.Contains(24)) {
      EXPECT_EQ(P->LinkedFileEdit->ReadOnly(), C.ReadOnly);
      EXPECT_EQ(P->LinkedFileEdit->Font().Color(), C.ReadOnly ? clMaroon : clBlack);
      EXPECT_EQ(P->LinkedFileEdit->PopupMenu() == nullptr, C.ReadOnly);
    }
    // Rows 1 and 2 agree on the mode, 0 and 1 differ.
    if (C.To > C.From) {
      EXPECT_EQ(P->WindowModeCombo->Font().Color(), TColor(C.From == 0 ? 0x808080 : 0));
    }
  }
  EXPECT_TRUE(Screenshot(Form, "panel_link"));
}

// Window mode 4 leaves the combo empty; Apply with nothing chosen writes
// Hidden. The hot key is the modifier byte over the key. Two links: only
// the changed property is written, into both.
// The destination tree names its relative root folder after the kind: a
// link's is the linked program's folder; the registry keys have none.
TEST_F(LinkPanelsTest, DestinationTreeCaptionsTheRelativeRootFolder) {
  int32_t Rebuilds = 0;
  std::vector<std::pair<TControl*, std::string>> Captioned;
  ControlServices.RebuildFoldersTree = [&](TControl*, TMainStream_Info*, void*, bool, const Str&,
                                           const Str&) { ++Rebuilds; };
  ControlServices.CaptionRelativeRootFolders = [&](TControl* Tree, const Str& Caption) {
    Captioned.emplace_back(Tree, S(Caption));
  };
  Add(Info_Links, {{"@FLD@LinkLinked", "c:\\app\\a.exe"}, {"@FLD@FileDir", "x"}});
  Add(Info_Regs, {{"@FLD@RegKey", "x"}});
  // As the item dialogs show them: the destination among the properties.
  const TPropertySet WithDestination{7, 11};
  SelectTableRows(Info_Links, 0, 0, 0);
  ShowPage(102);
  ShowLinkProperties(Hosts[0], &Info_Links, 0, Str(), 0, WithDestination);
  Pump();
  ASSERT_GT(Rebuilds, 0);
  ASSERT_FALSE(Captioned.empty());
  for (const auto& [Tree, Caption] : Captioned) {
    EXPECT_NE(Tree, nullptr);
    EXPECT_EQ(Caption, "Linked program folder");
  }
  const size_t AfterLink = Captioned.size();
  const int32_t LinkRebuilds = Rebuilds;
  SelectTableRows(Info_Regs, 0, 0, 0);
  ShowPage(103);
  ShowRegistryProperties(Hosts[1], &Info_Regs, 0, Str(), 0, WithDestination);
  Pump();
  ASSERT_GT(Rebuilds, LinkRebuilds);
  EXPECT_EQ(Captioned.size(), AfterLink);
  // The doubles hold this test's locals: gone before the panels are freed.
  ControlServices.RebuildFoldersTree = nullptr;
  ControlServices.CaptionRelativeRootFolders = nullptr;
}

TEST_F(LinkPanelsTest, WindowModeAndHotKeyAreWrittenAsTheyWereChosen) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  for (const char* Icon : {"one.ico", "two.ico"})
    Add(Info_Links, {{"@FLD@LinkLinked", "c:\\a.exe"},
                     {"@FLD@ShowModeInt", "4"},
                     {"@FLD@ShowMode", "?"},
                     {"@FLD@Icon", Icon},
                     {"@FLD@HotKeyInt", "0x241"}});
  auto* P = Embedded<TPropertiesPanel_LINK>(102, Info_Links, 0, 0);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->WindowModeCombo->ItemIndex(), -1) << "mode 4 selects nothing";
  EXPECT_EQ(ComboText(P->HotKeyCombo), "A");
  EXPECT_EQ(ComboText(P->ModifierCombo), "Ctrl");
  P->MarkChanged(39);
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Int(Info_Links, "@FLD@ShowModeInt", 0), 0);
  EXPECT_EQ(Cell(Info_Links, "@FLD@ShowMode", 0), "Hidden");

  P = Embedded<TPropertiesPanel_LINK>(102, Info_Links, 0, 1);
  PickComboText(P->HotKeyCombo, "F5");
  PickComboText(P->ModifierCombo, "Ctrl + Shift");
  PickComboText(P->WindowModeCombo, "Maximized");
  EXPECT_TRUE(P->Changed.Contains(38) && P->Changed.Contains(39));
  EXPECT_FALSE(P->Changed.Contains(27));
  Retype(P->ArgumentsEdit, "/x");
  Notifications = 0;
  EXPECT_TRUE(P->Apply());
  for (int32_t R : {0, 1}) {
    EXPECT_EQ(Int(Info_Links, "@FLD@HotKeyInt", R), 0x0374);
    EXPECT_EQ(Int(Info_Links, "@FLD@ShowModeInt", R), 3);
    EXPECT_EQ(Cell(Info_Links, "@FLD@ExecArgs", R), "/x");
  }
  EXPECT_EQ(Cell(Info_Links, "@FLD@Icon", 0), "one.ico") << "unchanged: each row keeps its own";
  EXPECT_EQ(Cell(Info_Links, "@FLD@Icon", 1), "two.ico");
  EXPECT_LE(Notifications, 8) << "one merged notification per property";
  PickComboText(P->HotKeyCombo, "-");
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Int(Info_Links, "@FLD@HotKeyInt", 1), 0);
}

// An empty neutral caption and an empty linked file fail the Apply and
// keep their properties changed.
TEST_F(LinkPanelsTest, CaptionAndLinkedFileChecksFailTheApply) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  Add(Info_Links, {{"@FLD@LinkLinked", "c:\\a.exe"}});
  auto* P = Embedded<TPropertiesPanel_LINK>(102, Info_Links, 0, 0);
  ASSERT_TRUE(P);
  struct TCase {
    TCustomEdit* Edit;
    int32_t Property;
    const char* Message;
  } const Cases[] = {{P->CaptionEdit, 7, "The link caption is empty!"},
                     {P->LinkedFileEdit, 24, "The linked file path is empty!"}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Message);
    Retype(C.Edit, "x");
    Retype(C.Edit, "");
    ASSERT_TRUE(P->Changed.Contains(C.Property));
    TScriptService Script;
    Script.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(S(Text), C.Message);
      return 1;
    });
    EXPECT_FALSE(P->Apply());
    EXPECT_TRUE(P->Changed.Contains(C.Property));
    Retype(C.Edit, "Good");
    EXPECT_TRUE(P->Apply());
  }
  EXPECT_EQ(Cell(Info_Links, "@FLD@LinkLinked", 0), "Good");
  Str Caption;
  GetRowLinkedText(Info_Links, 2, 0, Caption, Str());
  EXPECT_EQ(S(Caption), "Good");
}

// Language tabs keep the edits of the language left; while the default
// language is being changed a tab switch reloads the texts first.
TEST_F(LinkPanelsTest, CaptionLanguageTabs) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  const int32_t R = Add(Info_Links, {{"@FLD@LinkLinked", "c:\\a.exe"}});
  SetRowLinkedText(Info_Links, 2, R, Str("Neutral"), Str());
  SetRowLinkedText(Info_Links, 2, R, Str("Deutsch"), Str("DE"));
  auto* P = Embedded<TPropertiesPanel_LINK>(102, Info_Links, 0, 0);
  ASSERT_TRUE(P);
  ASSERT_TRUE(P->LanguageTabs->Visible());
  auto SwitchTo = [&](int32_t I) {
    P->LanguageTabs->SetTabIndex(I);
    P->LanguageTabs->OnChange(P->LanguageTabs);
    Pump();
  };
  EXPECT_EQ(S(P->CaptionEdit->Text()), "Neutral");
  Retype(P->CaptionEdit, "Edited");
  SwitchTo(1);
  EXPECT_EQ(S(P->CaptionEdit->Text()), "Deutsch");
  SwitchTo(0);
  EXPECT_EQ(S(P->CaptionEdit->Text()), "Edited") << "the edit survived the switch";
  ControlServices.DefaultLanguageChangeCount = 1;
  SwitchTo(1);
  SwitchTo(0);
  ControlServices.DefaultLanguageChangeCount = 0;
  EXPECT_EQ(S(P->CaptionEdit->Text()), "Neutral") << "reloaded from the project";
}

// ---- Registry ----

// The refusals of the value: a default value of another type than Text,
// data that is no number under Integer; a refused name comes back in its
// edit, the property stays changed, and only the second data check fails
// the Apply.
TEST_F(LinkPanelsTest, RegistryRefusalsAndIntegerData) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  const char* const Bad = "The input number is not valid!\r\n\r\n(The hexadecimal numbers must "
                          "begin with the '$' character)";
  const int32_t Row =
      Add(Info_Regs, {{"@FLD@RegValName", "Count"}, {"@FLD@RegValType", "INTEGER"}});
  SetRowLinkedText(Info_Regs, 3, Row, Str("1"), Str());
  struct TCase {
    const char* Name; // null: unchanged
    const char* Type;
    const char* Data;
    const char* Message; // null: none
    const char* StoredName;
    const char* StoredType;
  } const Cases[] = {
      {"", nullptr, nullptr, "The type of the default value must be 'Text'!", "Count", "INTEGER"},
      {nullptr, nullptr, "$1F", nullptr, "Count", "INTEGER"},
      {nullptr, nullptr, "1F", Bad, "Count", "INTEGER"},
      {nullptr, nullptr, "$", Bad, "Count", "INTEGER"},
      {nullptr, "Text", "$", nullptr, "Count", "TEXT"},
      {"", nullptr, nullptr, nullptr, "", "TEXT"},
  };
  std::string Data = "1";
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Name ? C.Name : "-") + "/" + (C.Type ? C.Type : "-") + "/" +
                 (C.Data ? C.Data : "-"));
    auto* P = Embedded<TPropertiesPanel_REG>(103, Info_Regs, 0, 0);
    ASSERT_TRUE(P);
    TScriptService Script;
    int32_t Messages = 0;
    if (C.Message)
      Script.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
        EXPECT_EQ(S(Text), C.Message);
        ++Messages;
        return 1;
      });
    if (C.Type) PickComboText(P->ValueTypeCombo, C.Type);
    if (C.Data) Retype(P->ValueDataMemo, C.Data);
    if (C.Name) {
      Retype(P->ValueNameEdit, "z");
      Retype(P->ValueNameEdit, C.Name);
    }
    EXPECT_TRUE(P->Apply()) << "a refusal of the first checks does not fail the Apply";
    EXPECT_EQ(Messages, C.Message ? 1 : 0);
    if (C.Data && !C.Message) Data = C.Data;
    EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValName", 0), C.StoredName);
    EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 0), C.StoredType);
    Str Stored;
    GetRowLinkedText(Info_Regs, 3, 0, Stored, Str());
    EXPECT_EQ(S(Stored), Data);
    if (C.Message) {
      EXPECT_FALSE(P->Changed.IsEmpty()) << "the refused property stays changed";
      if (C.Name) {
        EXPECT_EQ(S(P->ValueNameEdit->Text()), "Count") << "the stored name is back";
      }
    }
  }
}

// Rows deleted under a shown panel with pending changes: Apply writes to
// the loaded rows where they stand now, never to the row that took the
// index of a deleted one; a table whose rows all went gets nothing.
// A stored default value of type Integer (from an older project): new data
// passes the number check but not the second check, which fails the Apply.
TEST_F(LinkPanelsTest, SecondRegistryDataCheckFailsTheApply) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  Add(Info_Regs, {{"@FLD@RegValName", ""}, {"@FLD@RegValType", "INTEGER"}});
  auto* P = Embedded<TPropertiesPanel_REG>(103, Info_Regs, 0, 0);
  ASSERT_TRUE(P);
  Retype(P->ValueDataMemo, "7");
  TScriptService Script;
  Script.ExpectMessageDialog("Error!", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_EQ(S(Text), "The type of the default value must be 'Text'!");
    return 1;
  });
  EXPECT_FALSE(P->Apply());
  EXPECT_TRUE(P->Changed.Contains(20));
  Str Stored;
  GetRowLinkedText(Info_Regs, 3, 0, Stored, Str());
  EXPECT_EQ(S(Stored), "");
}

TEST_F(LinkPanelsTest, RowsGoneUnderTheShownPanel) {
  for (const char* Name : {"a", "b", "c", "d"})
    Add(Info_Regs, {{"@FLD@RegValName", Name}, {"@FLD@RegValType", "TEXT"}});
  auto* P = Embedded<TPropertiesPanel_REG>(103, Info_Regs, 1, 2);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->ValueNameEdit->Font().Color(), TColor(0x808080)) << "b and c differ";
  EXPECT_TRUE(Screenshot(Form, "panel_registry"));
  PickComboText(P->ValueTypeCombo, "Binary");
  ASSERT_TRUE(P->HasPendingChanges());
  // "b" goes elsewhere; the view keeps rows 1..2, now "c" and "d".
  Info_Regs.Stream->DeleteRow(1);
  SelectTableRows(Info_Regs, 1, 2, 0);
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValName", 1), "c");
  EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 1), "BINARY") << "c was loaded";
  EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 2), "TEXT") << "d took b's index, not its edit";
  EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 0), "TEXT");
  EXPECT_EQ(Info_Regs.Views[0].SelDataRows.RowCount, 2) << "the view's selection is its own again";

  P = Embedded<TPropertiesPanel_REG>(103, Info_Regs, 0, 1);
  PickComboText(P->ValueTypeCombo, "Integer");
  Info_Regs.Stream->DeleteRows(0, 3);
  Add(Info_Regs, {{"@FLD@RegValName", "new"}, {"@FLD@RegValType", "TEXT"}});
  Add(Info_Regs, {{"@FLD@RegValName", "new2"}, {"@FLD@RegValType", "TEXT"}});
  SelectTableRows(Info_Regs, 0, 1, 0);
  P->Apply();
  EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 0), "TEXT");
  EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 1), "TEXT");
}

// After an Apply the panel's rows are those it wrote: rows that then move
// under it (one deleted above them) still get the next Apply, and the row
// that took their old index does not.
TEST_F(LinkPanelsTest, RowsMovedBetweenTwoApplies) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  const std::string Expand = S(RegValueTypeKeyword(3));
  for (const bool ViewFollows : {false, true}) {
    SCOPED_TRACE(ViewFollows ? "the view follows the rows" : "the view keeps its indexes");
    Info_Regs.Stream->Clear();
    for (const char* Name : {"a", "b", "c", "d"})
      Add(Info_Regs, {{"@FLD@RegValName", Name}, {"@FLD@RegValType", "TEXT"}});
    auto* P = Embedded<TPropertiesPanel_REG>(103, Info_Regs, 2, 3);
    ASSERT_TRUE(P);
    PickComboText(P->ValueTypeCombo, "Binary");
    ASSERT_TRUE(P->Apply());
    EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 2), "BINARY");
    EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 3), "BINARY");
    // c and d move up to 1 and 2; d's old index is gone.
    Info_Regs.Stream->DeleteRow(0);
    if (ViewFollows) SelectTableRows(Info_Regs, 1, 2, 0);
    PickComboText(P->ValueTypeCombo, RegValueTypeText(3).c_str());
    ASSERT_TRUE(P->Apply());
    EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValName", 1), "c");
    EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 1), Expand);
    EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 2), Expand);
    EXPECT_EQ(Cell(Info_Regs, "@FLD@RegValType", 0), "TEXT") << "b took c's old index";
  }
}

// The loaded rows found again by their records' identities against the
// former reference, which found them by a print of each record's bytes and
// printed them anew after every store of the panel: on seeded random
// histories of stores into the loaded rows and rows added, deleted, moved
// and exchanged elsewhere (with edits of rows the panel did not load), both
// give the same rows to write at every Apply.
TEST_F(LinkPanelsTest, LoadedRowsMatchThePrintedReference) {
  struct TPrinted {
    TMFldStream* Stream = nullptr;
    int32_t RowCount = 0;
    std::vector<std::pair<int32_t, uint64_t>> Rows;
    static uint64_t Print(const TMFldStream& S, int32_t Row) {
      const uint8_t* P = S.RowAddress(Row);
      const int32_t N = P ? S.RecordSize(S.RecordOfRow(0)) : 0;
      uint64_t H = 0xCBF29CE484222325ull;
      for (int32_t I = 0; I < N; ++I) H = (H ^ P[I]) * 0x100000001B3ull;
      return H;
    }
    void Remember(const std::vector<int32_t>& Selected) {
      Rows.clear();
      RowCount = Stream->RowCount();
      for (int32_t R : Selected) Rows.emplace_back(R, Print(*Stream, R));
    }
    void Reprint() {
      for (auto& [Row, P] : Rows) P = Print(*Stream, Row);
    }
    std::vector<int32_t> Surviving(bool& Same) const {
      std::vector<int32_t> Out;
      const int32_t N = Stream->RowCount();
      Same = true;
      for (const auto& [Row, P] : Rows)
        if (Row >= N || Print(*Stream, Row) != P) Same = false;
      if (Same && N == RowCount) {
        for (const auto& R : Rows) Out.push_back(R.first);
        return Out;
      }
      Same = false;
      std::map<uint64_t, int32_t> Where;
      for (int32_t R = 0; R < N; ++R) Where.emplace(Print(*Stream, R), R);
      for (const auto& [Row, P] : Rows) {
        auto It = Where.find(P);
        if (It != Where.end())
          Out.push_back(It->second);
        else if (N == RowCount && Row < N)
          Out.push_back(Row);
      }
      std::sort(Out.begin(), Out.end());
      Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
      return Out;
    }
  };
  TMFldStream& S = *Info_Regs.Stream;
  const int32_t Name = S.FieldIndexByName(Str("@FLD@RegValName"));
  const int32_t Type = S.FieldIndexByName(Str("@FLD@RegValType"));
  std::mt19937 Rng(43);
  // Every name stays referenced here: a deleted row's text is never freed
  // for a new row's, which would give the new row the deleted one's print.
  std::vector<Str> Names;
  auto AddRow = [&](int32_t At) {
    const int32_t Row = At < 0 ? S.AppendRecord(nullptr) : S.InsertRecordAt(At, nullptr);
    Names.push_back(Str(("v" + std::to_string(Names.size())).c_str()));
    S.SetString(Name, Row, Names.back());
  };
  for (int32_t History = 0; History < 40; ++History) {
    SCOPED_TRACE("history " + std::to_string(History));
    S.Clear();
    for (int32_t I = 0; I < 30; ++I) AddRow(-1);
    const int32_t From = int32_t(Rng() % 20), To = From + int32_t(Rng() % 10);
    SelectTableRows(Info_Regs, From, To, 0);
    TLoadedRows Loaded;
    Loaded.Remember(&Info_Regs, 0);
    TPrinted Reference;
    Reference.Stream = &S;
    std::vector<int32_t> Selected;
    for (int32_t R = From; R <= To; ++R) Selected.push_back(R);
    Reference.Remember(Selected);
    bool Ended = false;
    for (int32_t Step = 0; Step < 25 && !Ended; ++Step) {
      const int32_t N = S.RowCount();
      const int32_t Pick = N ? int32_t(Rng() % uint32_t(N)) : 0;
      switch (Rng() % 7) {
      case 0: AddRow(-1); break;
      case 1: AddRow(Pick); break;
      case 2: S.DeleteRow(Pick); break;
      case 3: S.MoveRow(Pick, N ? int32_t(Rng() % uint32_t(N)) : 0); break;
      case 4: S.ExchangeRows(Pick, N ? int32_t(Rng() % uint32_t(N)) : 0); break;
      case 5: {
        // Someone else edits a row the panel did not load.
        bool Mine = false;
        for (const auto& R : Loaded.Rows) Mine |= R.second == S.RecordIdOfRow(Pick);
        if (!Mine && Pick < N) S.SetString(Type, Pick, Str("TEXTEXP"));
        break;
      }
      default: {
        // An Apply: both give the rows to write; the store writes them.
        bool Same = false, RefSame = false;
        const std::vector<int32_t> Rows = Loaded.Surviving(&Info_Regs, Same);
        const std::vector<int32_t> RefRows = Reference.Surviving(RefSame);
        ASSERT_EQ(Rows, RefRows) << "step " << Step;
        EXPECT_EQ(Same, RefSame) << "step " << Step;
        if (Rows.empty()) {
          Ended = true; // nothing left to write: the history ends here
          break;
        }
        const Str Code(Step % 2 ? "BINARY" : "TEXT");
        for (int32_t R : Rows) S.SetString(Type, R, Code);
        if (Same) {
          Loaded.Refresh();
          Reference.Reprint();
        } else {
          SelectTableRows(Info_Regs, Rows.front(), Rows.back(), 0);
          Loaded.Remember(&Info_Regs, 0);
          std::vector<int32_t> Now;
          for (int32_t R = Rows.front(); R <= Rows.back(); ++R) Now.push_back(R);
          Reference.Remember(Now);
        }
        break;
      }
      }
    }
  }
}

// ---- Executions ----

// The mode rows and the page label follow the time of the rows; changing
// the time rebuilds the Main grid after the combo's event, and the command
// menu's items follow the time.
TEST_F(LinkPanelsTest, ExecutionModeRowsAndPageLabelByTime) {
  std::vector<uint16_t> MenuTimes;
  ControlServices.SetExecCommandItemsEnabled = [&](uint16_t T) { MenuTimes.push_back(T); };
  Add(Info_Executions,
      {{"@FLD@ExecPath", "a.exe"}, {"@FLD@ExecTimeI", "0x1"}, {"@FLD@ExecTimeS", "Start-up"}});
  Add(Info_Executions, {{"@FLD@ExecPath", "b.exe"},
                        {"@FLD@ExecTimeI", "0x200"},
                        {"@FLD@ExecTimeS", "Before uninstall"},
                        {"@FLD@ExecModeI", "8"}});
  Add(Info_Executions, {{"@FLD@ExecPath", "c.exe"},
                        {"@FLD@ExecTimeI", "0x20"},
                        {"@FLD@ExecTimeS", "Before item installation"},
                        {"@FLD@ExecModeI", "1"}});
  Add(Info_Executions, {{"@FLD@ExecPath", "d.exe"},
                        {"@FLD@ExecTimeI", "0x40"},
                        {"@FLD@ExecTimeS", "After item installation"},
                        {"@FLD@ExecModeI", "3"}});
  struct TCase {
    int32_t From, To;
    std::vector<std::string> Modes; // empty: no mode row
    bool Time;
  } const Cases[] = {
      {0, 0, {}, true},
      {1, 1, {"Use exit code"}, true},
      {2, 3, {"Only at creation/deletion", "Allow after reboot"}, true},
      {1, 2, {}, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.From) + ".." + std::to_string(C.To));
    auto* P = Embedded<TPropertiesPanel_EXEC>(104, Info_Executions, C.From, C.To);
    ASSERT_TRUE(P);
    EXPECT_EQ(P->Applicable.Contains(41), !C.Modes.empty());
    if (!C.Modes.empty()) {
      EXPECT_EQ(Items(P->ModeList), C.Modes);
    }
    EXPECT_EQ(P->Applicable.Contains(29), C.Time);
  }
  // Rows 2..3: Ecr agrees (set in both), Ear differs.
  auto* P = Embedded<TPropertiesPanel_EXEC>(104, Info_Executions, 2, 3);
  EXPECT_TRUE(Screenshot(Form, "panel_execution"));
  EXPECT_TRUE(IsListItemUnflagged(P->ModeList, 0));
  EXPECT_FALSE(IsListItemUnflagged(P->ModeList, 1));
  ClickItem(P->ModeList, 0); // Ecr off, Ear left to each row
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Int(Info_Executions, "@FLD@ExecModeI", 2), 0);
  EXPECT_EQ(Int(Info_Executions, "@FLD@ExecModeI", 3), 2);

  // Start-up to "Installer form end page": the page label joins.
  P = Embedded<TPropertiesPanel_EXEC>(104, Info_Executions, 0, 0);
  EXPECT_FALSE(P->Applicable.Contains(22));
  const int32_t Builds = P->MainRebuilds;
  MenuTimes.clear();
  // The combo's own event returns before the grid that holds it is rebuilt.
  const TNotifyEvent Original = P->TimeCombo->OnChange;
  int32_t BuildsInEvent = -1;
  P->TimeCombo->OnChange = [&](TObject* Sender) {
    Original(Sender);
    BuildsInEvent = P->MainRebuilds;
  };
  PickComboText(P->TimeCombo, "Installer form end page");
  P->TimeCombo->OnChange = Original;
  EXPECT_EQ(BuildsInEvent, Builds) << "no rebuild inside the combo's event";
  EXPECT_TRUE(P->Applicable.Contains(22));
  EXPECT_GT(P->MainRebuilds, Builds);
  EXPECT_TRUE(P->PageLabelMemo->Visible());
  EXPECT_EQ(Int(Info_Executions, "@FLD@ExecTimeI", 0), 0x10) << "one row: stored at once";
  EXPECT_EQ(Cell(Info_Executions, "@FLD@ExecTimeS", 0), "Installer form end page");
  ASSERT_FALSE(MenuTimes.empty());
  EXPECT_EQ(MenuTimes.back(), 0x10);
  Retype(P->PageLabelMemo, "Working...");
  Pump();
  Str Label;
  GetRowLinkedText(Info_Executions, 2, 0, Label, Str());
  EXPECT_EQ(S(Label), "Working...");
  // An uninstaller time: no source; the command items go off.
  PickComboText(P->TimeCombo, "Before uninstall");
  EXPECT_FALSE(P->Applicable.Contains(9));
  EXPECT_FALSE(P->Applicable.Contains(22));
  EXPECT_EQ(MenuTimes.back(), 0x200);
}

// A new time moves the rows it was chosen for in the installation order
// (the order cell's first word is the time) and the folder tree marks the
// times that still have executions.
TEST_F(LinkPanelsTest, NewTimeReplacesOrderAndTreeMarks) {
  const int32_t Times[] = {0x1, 0x1, 0x200};
  for (int32_t T : Times) {
    const std::string Bits = std::to_string(T);
    const int32_t R =
        Add(Info_Executions,
            {{"@FLD@ExecPath", "x.exe"}, {"@FLD@ExecTimeI", Bits.c_str()}, {"@FLD@ExecTimeS", ""}});
    Info_Executions.Stream->SetStringByName(Str("@FLD@ExecTimeS"), R, ExecTimeToText(T));
  }
  const int32_t After = ExecTimeFromText(Str("After install"));
  ASSERT_GT(After, 0);
  // A tree of three time nodes, its marks as the lists leave them.
  TMFldStream Tree;
  for (int32_t C = 0; C <= tcTextKey; ++C)
    Tree.AddField(Str(("c" + std::to_string(C)).c_str()), C == tcTextKey    ? ftString
                                                          : C == tcChildren ? ftBuffer
                                                                            : ftInteger);
  const int32_t NodeTimes[] = {0x1, After, 0x200};
  for (int32_t T : NodeTimes) Tree.SetInteger(tcValue, Tree.AppendRecord(nullptr), T);
  std::vector<int32_t> Repainted;
  TFolderTreeBinding Bind{&Tree, [&](int32_t R) { Repainted.push_back(R); },
                          [&](int32_t Value, int32_t) {
                            for (int32_t R = 0; R < Tree.RowCount(); ++R)
                              if (Tree.GetInteger(tcValue, R) == Value) return R;
                            return -1;
                          },
                          nullptr};
  const Str OldField = Info_Executions.Views[0].Filter.FolderField;
  Info_Executions.Views[0].Filter.FolderField = Str("@FLD@ExecTimeI");
  Info_Executions.FolderTree = &Bind;
  RefreshFolderTreeMarks(Info_Executions, 0);
  Repainted.clear();

  auto* P = Embedded<TPropertiesPanel_EXEC>(104, Info_Executions, 0, 1);
  ASSERT_TRUE(P);
  PickComboText(P->TimeCombo, "After install");
  EXPECT_TRUE(P->Apply());
  const int32_t Ix = Info_Executions.Stream->FieldIndexByName(Str("@FLD@InstIx"));
  ASSERT_GE(Ix, 0);
  const int32_t Want[] = {After, After, 0x200};
  for (int32_t R = 0; R < 3; ++R) {
    SCOPED_TRACE(R);
    EXPECT_EQ(Int(Info_Executions, "@FLD@ExecTimeI", R), Want[R]);
    const int32_t Order = GetInstallOrderWord(Info_Executions.Stream->CellAddress(Ix, R), 0);
    // The third row kept the order word it was added with.
    if (R < 2)
      EXPECT_EQ(Order, After);
    else
      EXPECT_NE(Order, After);
  }
  EXPECT_EQ(Tree.GetInteger(tcMark, 0), 0) << "no execution left at start-up";
  EXPECT_EQ(Tree.GetInteger(tcMark, 1), 1);
  EXPECT_EQ(Tree.GetInteger(tcMark, 2), 1);
  EXPECT_EQ(Repainted, (std::vector<int32_t>{0, 1})) << "only the nodes whose mark changed";
  Info_Executions.FolderTree = nullptr;
  Info_Executions.Views[0].Filter.FolderField = OldField;
}

// Every "..." button of the Main rows sits in the cell before its editor
// and opens its kind's menu for that editor; the working folder's edit
// takes the kind's own menu too. The rows keep their help numbers, which
// F1 on their controls asks for.
TEST_F(LinkPanelsTest, MoreButtonsOpenTheirMenuForTheNextCell) {
  Add(Info_Links, {{"@FLD@LinkLinked", "c:\\a.exe"}, {"@FLD@WrkDir", "c:\\work\\"}});
  Add(Info_Executions,
      {{"@FLD@ExecPath", "a.exe"}, {"@FLD@ExecTimeI", "0x4"}, {"@FLD@ExecTimeS", "After install"}});
  auto* L = Embedded<TPropertiesPanel_LINK>(102, Info_Links, 0, 0);
  auto* E = Embedded<TPropertiesPanel_EXEC>(104, Info_Executions, 0, 0);
  ASSERT_TRUE(L && E);
  EXPECT_EQ(S(L->WorkingFolderEdit->Text()), "c:\\work");
  for (auto [Panel, Menu] :
       {std::pair<TPropertiesPanel_EXEC_LINK*, const char*>{L, "PU_Props_WrkDir_Links"},
        {E, "PU_Props_WrkDir_Exec"}}) {
    ASSERT_TRUE(Panel->WorkingFolderEdit->PopupMenu());
    EXPECT_EQ(S(Panel->WorkingFolderEdit->PopupMenu()->Name), Menu);
  }
  struct TCase {
    TPropertiesPanel_ITEM_ITEM* Panel;
    TGrid_BitBtn_Panel_More_PopUp* Button;
    TControl* Target;
    const char* Menu;
    int32_t Help;
  } const Cases[] = {
      {L, L->LinkedFileMore, L->LinkedFileEdit, "PU_Props_Link_LinkedFile", 532},
      {L, L->ArgumentsMore, L->ArgumentsEdit, "PU_Props_Link_Arguments", 533},
      {L, L->WorkingFolderButton, L->WorkingFolderEdit, "PU_Props_WrkDir_Links", 534},
      {L, L->IconFileMore, L->IconFileEdit, "PU_Props_Link_IconFile", 535},
      {E, E->CommandMore, E->CommandEdit, "Pu_Props_Exec_Path", 551},
      {E, E->ArgumentsMore, E->ArgumentsEdit, "PU_Props_Exec_Arguments", 552},
      {E, E->WorkingFolderButton, E->WorkingFolderEdit, "PU_Props_WrkDir_Exec", 553},
      {E, E->VariableMore, E->LinkedVariableEdit, "PU_Props_FileTemp_Variable", 523},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Menu);
    ASSERT_TRUE(C.Button);
    EXPECT_TRUE(C.Button->Visible()) << "placed into its row";
    EXPECT_EQ(GetNeighbourCellControl(C.Button, 1), C.Target);
    EXPECT_EQ(C.Button->HelpContext, C.Help);
    EXPECT_EQ(C.Target->HelpContext, C.Help);
    // Two items, so that the kinds that run a single item directly pop up.
    TPopupMenu* Menu = ControlServices.PanelPopupMenu(C.Menu);
    while (Menu->Items()->Count() < 2) {
      auto* Item = new TMenuItem(Menu);
      Item->SetCaption(Str("Item"));
      Menu->Items()->Add(Item);
    }
    TPopupMenu* Shown = nullptr;
    TScriptService Script;
    Script.ExpectPopup([&](TPopupMenu& M) {
      Shown = &M;
      return 0;
    });
    C.Button->Button->Click();
    Pump();
    ASSERT_TRUE(Shown);
    EXPECT_EQ(S(Shown->Name), C.Menu);
    EXPECT_EQ(Shown->PopupComponent(), C.Target) << "the menu acts on the next cell's editor";
  }
  // The rows have no captions of their own: no empty column between the
  // group captions and the buttons.
  for (TPropertiesPanel_EXEC_LINK* P :
       {static_cast<TPropertiesPanel_EXEC_LINK*>(L), static_cast<TPropertiesPanel_EXEC_LINK*>(E)})
    EXPECT_EQ(GridInfoOf(P->ValueGrid)->Model->ColWidths[1], -1);
  EXPECT_TRUE(Screenshot(Form, "panel_link_more_buttons"));
}

// ---- Start-up and modal forms ----

// The three kinds are registered at start-up and made when their pages
// first show.
TEST_F(LinkPanelsTest, StartupMakesTheThreeKinds) {
  CreateStartupPanels();
  EXPECT_EQ(PanelForPage(102), nullptr) << "made with its page";
  for (int32_t Page : {102, 103, 104}) GetPropertiesPanelForPage(Page);
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_LINK*>(PanelForPage(102)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_REG*>(PanelForPage(103)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_EXEC*>(PanelForPage(104)));
  EXPECT_EQ(PanelForPage(103)->Parent(), Hosts[1]);
  // The image list refreshed keeps the chosen image.
  Add(Info_Executions,
      {{"@FLD@ExecPath", "a.exe"}, {"@FLD@ExecTimeI", "0x0"}, {"@FLD@ExecImage", "Logo"}});
  ControlServices.ImageSourceList = Str("None\x02\x02Logo\x02\x02");
  auto* E = static_cast<TPropertiesPanel_EXEC*>(PanelForPage(104));
  RefreshExecutionPanelImages();
  ShowPage(104);
  SelectTableRows(Info_Executions, 0, 0, 0);
  ShowExecutionPanel();
  Pump();
  EXPECT_EQ(S(E->ImageCombo->SelectedValue()), "\xAB.EI.Name:Logo\xBB");
  ControlServices.ImageSourceList = Str("None\x02\x02Other\x02\x02Logo\x02\x02");
  RefreshExecutionPanelImages();
  EXPECT_EQ(S(E->ImageCombo->SelectedValue()), "\xAB.EI.Name:Logo\xBB");
  EXPECT_FALSE(E->HasPendingChanges()) << "a refill is no change";
}

// The execution's image (an installer form end page's) is chosen in the
// image field: its preview follows the combo, a load marks nothing, and a
// choice is stored by Apply into every selected row.
TEST_F(LinkPanelsTest, ExecutionImageFieldPreviewAndStore) {
  ControlServices.ImageSourceList = Str("None\x02\x02Logo\x02\x02");
  const char* const Logo = "\xAB.EI.Name:Logo\xBB";
  Add(Info_Executions,
      {{"@FLD@ExecPath", "a.exe"}, {"@FLD@ExecTimeI", "0x10"}, {"@FLD@ExecImage", Logo}});
  Add(Info_Executions, {{"@FLD@ExecPath", "b.exe"}, {"@FLD@ExecTimeI", "0x10"}});
  auto* P = Embedded<TPropertiesPanel_EXEC>(104, Info_Executions, 0, 0);
  ASSERT_TRUE(P && P->ImageField);
  P->RefreshImageList();
  P = Embedded<TPropertiesPanel_EXEC>(104, Info_Executions, 0, 0);
  ASSERT_EQ(P->ImageCombo, P->ImageField->Combo);
  EXPECT_TRUE(P->ImageField->Visible()) << "placed in its row";
  EXPECT_GT(P->ImageField->Height(), P->ImageCombo->Height()) << "room for the preview";
  EXPECT_EQ(S(P->ImageCombo->SelectedValue()), Logo);
  EXPECT_EQ(S(P->ImageField->SourceText), "Logo") << "the preview shows the loaded image";
  EXPECT_TRUE(P->ImageField->SourceKind & iskProjectImage);
  EXPECT_FALSE(P->HasPendingChanges()) << "a load is no change";

  P = Embedded<TPropertiesPanel_EXEC>(104, Info_Executions, 0, 1);
  int32_t NoneIx = -1;
  for (int32_t I = 0; I < P->ImageCombo->Items().Count(); ++I) {
    Str Text;
    uint32_t Kind = 0;
    P->ImageCombo->ItemTextAndKind(I, Text, Kind);
    if (Kind == 1) NoneIx = I;
  }
  ASSERT_GE(NoneIx, 0);
  PickCombo(P->ImageCombo, NoneIx);
  EXPECT_EQ(P->ImageField->SourceKind, 1u) << "the preview follows the choice";
  EXPECT_TRUE(P->Changed.Contains(56));
  const std::string None = S(P->ImageCombo->SelectedValue());
  EXPECT_NE(None, Logo);
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Cell(Info_Executions, "@FLD@ExecImage", 0), None);
  EXPECT_EQ(Cell(Info_Executions, "@FLD@ExecImage", 1), None);
}

// The modal form over the shared edit table: Ok checks and stores into the
// edit record, Cancel stores nothing.
TEST_F(LinkPanelsTest, NewRegistryValueDialogOkAndCancel) {
  for (bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "Ok" : "Cancel");
    BeginEditTable(Info_Regs);
    const int32_t R = EditTable.Stream->AppendRecord(nullptr);
    EditTable.Stream->SetStringByName(Str("@FLD@RegValType"), R, Str("TEXT"));
    TScriptService Script; // any message would fail the test
    TIdleScript Idle({[&] {
      TProperties_All* Fm = CurrentFloatingForm();
      if (!Fm || !Fm->Visible()) return false;
      auto* P = static_cast<TPropertiesPanel_REG*>(Fm->Panel.Get());
      Retype(P->ValueNameEdit, "Size");
      PickComboText(P->ValueTypeCombo, "Integer");
      Retype(P->ValueDataMemo, Ok ? "$10" : "12");
      if (Ok) {
        P->BtnOk->Click();
      } else {
        P->BtnCancel->Click();
      }
      return true;
    }});
    const bool Result =
        ShowNewRegistryValueDialog(nullptr, &EditTable, R, Str("New value"), 0, {17, 19, 20});
    EXPECT_TRUE(Idle.Finished());
    EXPECT_EQ(Result, Ok);
    EXPECT_EQ(S(EditTable.Stream->GetStringByName(Str("@FLD@RegValName"), R)), Ok ? "Size" : "");
    EXPECT_EQ(S(EditTable.Stream->GetStringByName(Str("@FLD@RegValType"), R)),
              Ok ? "INTEGER" : "TEXT");
    EndEditTable(false);
  }
}

// ---- Through a build ----

// A fixture project's link, registry value and execution edited through
// the panels and built into a single file: the runtime's package check
// accepts it, and the script carries the typed values (the Python judge
// link_kinds_check.py reads the same output, named by ZUD_LINK_JUDGE_DIR).
TEST_F(LinkPanelsTest, EditedKindsReachTheBuiltSetupScript) {
  namespace fs = std::filesystem;
  const char* Env = std::getenv("ZUD_LINK_JUDGE_DIR");
  const fs::path Dir = fs::absolute(
      Env && *Env ? fs::path(Env) : fs::path(ZUD_BINARY_DIR) / "ui" / "panels" / "link_judge");
  fs::remove_all(Dir);
  fs::create_directories(Dir / "work");
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  THeadlessBuild Host;
  Host.StandardAnswers();
  auto F = std::make_unique<TBuildFixture>(Str((Dir / "fixture").string()));
  F->WriteDataFile("MZ main program image", "MZ uninstaller image");
  F->MakeRich();
  F->BindLanguages();

  // The shortcut: window mode, hot key, icon index and arguments.
  ShowPage(102);
  auto* L = dynamic_cast<TPropertiesPanel_LINK*>(CreatePanelForPage(102));
  ASSERT_TRUE(L);
  SelectTableRows(F->Links, 0, 0, 0);
  ShowLinkProperties(L, &F->Links, 0, Str(), 0, LinkSet);
  Pump();
  PickComboText(L->WindowModeCombo, "Maximized");
  PickComboText(L->HotKeyCombo, "F5");
  PickComboText(L->ModifierCombo, "Ctrl + Shift");
  L->IconIndexSpin->SetValue(3);
  Retype(L->ArgumentsEdit, "/judged");
  EXPECT_TRUE(L->Apply());

  // The registry value: Integer data in hexadecimal.
  ShowPage(103);
  auto* R = dynamic_cast<TPropertiesPanel_REG*>(CreatePanelForPage(103));
  ASSERT_TRUE(R);
  SelectTableRows(F->Registry, 0, 0, 0);
  ShowRegistryProperties(R, &F->Registry, 0, Str(), 0, RegSet);
  Pump();
  Retype(R->ValueDataMemo, "$1F");
  PickComboText(R->ValueTypeCombo, "Integer");
  EXPECT_TRUE(R->Apply());
  EXPECT_EQ(Cell(F->Registry, "@FLD@RegValType", 0), "INTEGER");

  // The execution: from "After install" to the form's end page.
  ShowPage(104);
  auto* E = dynamic_cast<TPropertiesPanel_EXEC*>(CreatePanelForPage(104));
  ASSERT_TRUE(E);
  SelectTableRows(F->Executions, 0, 0, 0);
  ShowExecutionProperties(E, &F->Executions, 0, Str(), 0, ExecSet);
  Pump();
  PickComboText(E->TimeCombo, "Installer form end page");
  Retype(E->ArgumentsEdit, "/exec");
  EXPECT_TRUE(E->Apply());
  EXPECT_EQ(Int(F->Executions, "@FLD@ExecTimeI", 0), 0x10);

  TFileBuildSystem Sys(F->Folder, F->InitFolder);
  BuildSystem = &Sys;
  BuildWorkFolder = Str((Dir / "work").string());
  const Str Out((Dir / "setup.exe").string());
  const bool Built = BuildOutput(Out, Str(), 0x1);
  BuildSystem = nullptr;
  BuildWorkFolder = Str();
  ASSERT_TRUE(Built) << S(ProgressLogText);
  Str Bytes;
  ASSERT_EQ(Sys.ReadFile(Out, Bytes), rrOk);
  const int32_t At = TailDataOffset(Bytes.c_str(), Bytes.Length());
  ASSERT_GT(At, 0);
  TCheckInput In;
  In.List = reinterpret_cast<const uint8_t*>(Bytes.c_str()) + At;
  In.ListSize = Bytes.Length() - At;
  In.PackageFolder = Str(Dir.string());
  TCheckIo Io;
  Io.Separator = '/';
  Io.ReadFile = [&Sys](const Str& P, Str& B) { return Sys.ReadFile(P, B) == rrOk; };
  Str Report;
  EXPECT_EQ(CheckPackage(In, Io, Report), 0) << S(Report);
  EXPECT_TRUE(Host.Unlisted.empty());
  for (const char* Want :
       {"ShowMode=\"$00000003\"", "HotKey=\"$00000374\"", "Type=\"INTEGER\"", "Data=\"$1F\""})
    EXPECT_NE(S(SetupScript).find(Want), std::string::npos) << Want;
}
