// The installer form pages on the real main form: the navigation nodes'
// procedures choose what the settings grids show, the language tabs keep
// the page and follow each other, the uninstaller page nodes follow their
// switch, and the installer pages list follows the page switch text.
#include <gtest/gtest.h>

#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/RegUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_InstallerPages.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/variables/UZUD_181_VarCommands.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "ui/main/languages/UZUD_181_Languages.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Each test runs against a main form opened for it alone, and drives it through the hosts,
// procedures and controls the program itself uses. The helpers below read the grids and trees
// back, so a check sees what is shown and not merely what was stored.
class InstallerPagesTest : public ::testing::Test {
public:
  InstallerPagesTest() : Dog(120000) {}

protected:
  // The reset of the pages host travels into OpenMainForm as a callback, so that helper decides at
  // which point of opening the form the hooks are cleared.
  void SetUp() override {
    InitTests();
    F = OpenMainForm([] { ResetInstallerPagesHost(); });
  }
  // The hosts and SelectedPageSection are globals that outlive the form. Tests put lambdas into
  // the pages host that capture their own locals by reference, so the hooks must be dropped before
  // another test opens a form, and the section must not carry over from the last page shown.
  void TearDown() override {
    CloseMainForm(F);
    ResetImportExportHost();
    ResetInstallerPagesHost();
    SelectedPageSection = Str();
  }
  // The definition the grid shows (its rows are a copy of it).
  static const TObjsRows* Shown(TDrawGrid* G) {
    // The result is meant to be compared by address with PageGridTable: the grid works on a copy
    // of the rows, and the model's Source still points at the definition it came from. A grid
    // without info or model gives null.
    TGrid_Info* I = GridInfoOf(G);
    return I && I->Model ? I->Model->Source : nullptr;
  }
  // The project languages: one row per (description, code).
  void SetLanguages(const std::vector<std::pair<const char*, const char*>>& Langs) {
    // Replaces whatever languages were there. The order of the rows is the order of the tabs, so
    // index 1 in GetLanguageCodeAt and tab index 1 mean the same language. The tabs are filled by
    // hand at the end, since the rows are written straight into the stream.
    TMFldStream& L = *Info_ProjectLangs.Stream;
    L.Clear();
    for (const auto& [Desc, Code] : Langs) {
      const int32_t R = L.AddRecord(nullptr);
      L.SetStringByName("Desc", R, Str(Desc));
      L.SetStringByName("Code", R, Str(Code));
    }
    F->FillLanguageTabs();
  }
  // English and Greek; the page texts' font in Greek: Tahoma, charset 161.
  void EnglishAndGreekWithAGreekPageFont() {
    // Both keys are written into the same text, so Spec carries the font name and the character
    // set together. It is stored under the Greek code only; English keeps its own font, which is
    // what lets the tests tell the two tabs apart. The code is asked for by row instead of being
    // spelled out, so it has the form the text store expects.
    SetLanguages({{"English", "__"}, {"Greek", "GR"}});
    Str Code;
    GetLanguageCodeAt(1, Code);
    Str Spec;
    WriteIniTopKey(Spec, Str("FNT"), Str("Tahoma"));
    WriteIniTopKey(Spec, Str("FNTCHSET"), Str("161"));
    SetInfoText(Str("DEFAULT"), Str("VPS_Text"), Code, Spec);
  }
  // The first visible cell control of Grid whose binding has Key.
  static TControl* CellOfKey(TDrawGrid* G, const char* Key) {
    // A hidden control with the same key is passed over. A caller should ask again after anything
    // that rebuilds the grid, because the control found earlier may have been replaced. Null means
    // no visible cell has the key.
    for (int32_t I = 0; I < G->ControlCount(); ++I) {
      TControl* C = G->Controls(I);
      TCellKeyBinding* B = ControlKeyBinding(C);
      if (B && C->Visible() && BindingKey(*B) == Key) return C;
    }
    return nullptr;
  }
  // The check of the first node of any tree whose Extra is Key.
  static bool Ticked(const char* Key) {
    // The node mode stores the opposite of a tick: a node counts as ticked while its nmUnchecked
    // bit is clear. Slots without a table are skipped, and the first row with the key decides.
    for (int32_t S = 0; S < TreeSlotCount; ++S)
      if (TMFldStream* T = GetTreeTable(TTreeRef(S)))
        for (int32_t R = 0; R < T->RowCount(); ++R)
          if (T->GetString(tcExtra, R) == Key) return !(T->GetInteger(tcNodeMode, R) & nmUnchecked);
    // A missing node is a failure of its own. Without this, a mistyped key would return false and
    // let an EXPECT_FALSE on it pass.
    ADD_FAILURE() << "no node for " << Key;
    return false;
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

TEST_F(InstallerPagesTest, TheNodesProceduresChooseTheTableEachGridShows) {
  // The navigation's table: 17 entries, 4 and 12 to 16 empty.
  ASSERT_EQ(NavigationHost.PageProcedures.size(), 17u);
  // An empty entry is an unset std::function, which converts to false. The condition leaves 11
  // bound entries: 0 to 11 without 4.
  for (int32_t P = 0; P < 17; ++P)
    EXPECT_EQ(bool(NavigationHost.PageProcedures[size_t(P)]), P != 4 && P < 12) << P;
  // Index counts from 0, so the page XX4 is index 3 and XX2 is index 1. The last case goes back to
  // Grid_Pages after the other grids, with an index unlike the first case's, so a grid that kept
  // its old rows would be caught.
  struct {
    const char* Path;
    int32_t Kind, Index;
    TDrawGrid* TFormMain::*Grid;
    const char* Section; // the pages grid's section, when it shows one
  } const Cases[] = {
      {"Forms;Installer form;Pages;XX4. Input fields", pgPages, 3, &TFormMain::Grid_Pages,
       "PAGE_USER"},
      {"Forms;Installer form;General and default", pgGeneral, 0, &TFormMain::Grid_Pages, "DEFAULT"},
      {"Global;Main;Installer options", pgBasics, 6, &TFormMain::Grid_Basics, nullptr},
      {"Global;Main;Installer options;Updating modes", pgBasicsLng, 3, &TFormMain::Grid_BasicsLng,
       nullptr},
      {"Forms;Installer form;Pages;XX2. Read me", pgPages, 1, &TFormMain::Grid_Pages, "PAGE_READ"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Path);
    ASSERT_TRUE(F->NavigateToPath(Str(C.Path)));
    EXPECT_EQ(F->CurrentGridIndex[C.Kind], C.Index);
    EXPECT_EQ(Shown(F->*C.Grid), PageGridTable(C.Kind, C.Index));
    if (C.Section) {
      EXPECT_EQ(SelectedPageSection, C.Section);
    }
  }
  // Gives the loop its worth: if both pages had the same table, the address checks would hold even
  // for a grid that was never rebuilt.
  ASSERT_NE(PageGridTable(pgPages, 1), PageGridTable(pgPages, 3));
  // The procedures the built-in trees name besides those, run as a node
  // runs them.
  TTreeBinding* B = TreeBinding(F->TreeMainMenu);
  ASSERT_NE(B, nullptr);
  // Starts at a value that is neither of the two filters, so a hook that is not called shows up in
  // the check.
  int32_t Filter = -1;
  InstallerPagesHost.SetConditionalListFilter = [&](int32_t V) { Filter = V; };
  NavigationHost.PageProcedures[2](4, *B);
  EXPECT_EQ(Shown(F->Grid_Pages), PageGridTable(pgDialogs, 4));
  NavigationHost.PageProcedures[3](2, *B);
  EXPECT_EQ(Shown(F->Grid_Pages), PageGridTable(pgUninstallForm, 2));
  // The parameter packs two values: the low word 0x000A is the basics page 10, and the high word
  // 0x0002 is the list filter 2. Both halves are checked below.
  NavigationHost.PageProcedures[9](0x0002000A, *B);
  EXPECT_EQ(Filter, 2);
  EXPECT_EQ(F->CurrentGridIndex[pgBasics], 10);
  EXPECT_EQ(Shown(F->Grid_Basics), PageGridTable(pgBasics, 10));
  // This procedure's parameter is kept as the folder page kind, apart from the grid indexes.
  NavigationHost.PageProcedures[7](5, *B);
  EXPECT_EQ(F->CurrentFolderPageKind, 5);
  // An index past a kind's list leaves the grid as it was.
  NavigationHost.PageProcedures[1](99, *B);
  // The index is recorded before it is known to have a table, so CurrentGridIndex can differ from
  // what the grid shows. The rows left are the uninstaller form's, because several kinds share
  // Grid_Pages.
  EXPECT_EQ(F->CurrentGridIndex[pgPages], 99);
  EXPECT_EQ(Shown(F->Grid_Pages), PageGridTable(pgUninstallForm, 2));
}

TEST_F(InstallerPagesTest, TheLockOnlyRecordsAndTheOverrideReplacesEveryTable) {
  TTreeBinding* B = TreeBinding(F->TreeMainMenu);
  ASSERT_NE(B, nullptr);
  NavigationHost.PageProcedures[1](0, *B);
  ASSERT_EQ(Shown(F->Grid_Pages), PageGridTable(pgPages, 0));
  // The lock is a counter, so each increment needs its own decrement. While it is above zero a
  // procedure still records the index and the requested rows, here 5 for the pages and 8 for the
  // basics, but leaves the grids alone.
  ++F->GridsLock;
  NavigationHost.PageProcedures[1](5, *B);
  NavigationHost.PageProcedures[5](8, *B);
  EXPECT_EQ(F->CurrentGridIndex[pgPages], 5);
  EXPECT_EQ(F->RequestedGridRows[pgPages], PageGridTable(pgPages, 5));
  EXPECT_EQ(F->RequestedGridRows[pgBasics], PageGridTable(pgBasics, 8));
  EXPECT_EQ(Shown(F->Grid_Pages), PageGridTable(pgPages, 0)) << "nothing rebuilt while locked";
  --F->GridsLock;
  // The override changes only which rows are shown: the index still becomes 2 while the grid gets
  // the dialog table 3.
  F->GridRowsOverride = PageGridTable(pgDialogs, 3);
  NavigationHost.PageProcedures[1](2, *B);
  EXPECT_EQ(F->CurrentGridIndex[pgPages], 2);
  EXPECT_EQ(Shown(F->Grid_Pages), PageGridTable(pgDialogs, 3));
  F->GridRowsOverride = nullptr;
  // Runs the same parameter a second time on purpose. The index is already 2, so a procedure that
  // skipped an unchanged index would leave the override's rows in the grid.
  NavigationHost.PageProcedures[1](2, *B);
  EXPECT_EQ(Shown(F->Grid_Pages), PageGridTable(pgPages, 2));
}

TEST_F(InstallerPagesTest, ALanguageTabKeepsThePageAndShowsItsValuesInThatLanguage) {
  SetLanguages({{"English", "__"}, {"Deutsch", "DE"}});
  ASSERT_EQ(F->TABWizardPages->Tabs().Count(), 2);
  ASSERT_EQ(F->TabBasicsLng->Tabs().Count(), 2);
  // The shared control services hold the tab captions as text too, and this copy must match the
  // tabs after a fill.
  EXPECT_EQ(ControlServices.LanguageTabsText, F->TABWizardPages->Tabs().Text());
  Str Code0, Code1;
  GetLanguageCodeAt(0, Code0);
  GetLanguageCodeAt(1, Code1);
  // The same section and key are stored once per language code, and the tab chosen decides which
  // of the two the memo shows.
  SetInfoText(Str("PAGE_USER"), Str("Text"), Code0, Str("Fill in the fields"));
  SetInfoText(Str("PAGE_USER"), Str("Text"), Code1, Str("Felder ausfuellen"));
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX4. Input fields")));
  TControl* Memo = CellOfKey(F->Grid_Pages, "Text");
  ASSERT_NE(Memo, nullptr);
  EXPECT_EQ(CellText(Memo), "Fill in the fields");
  F->TABWizardPages->SetTabIndex(1);
  // The handler is called by hand after the index is set; together the two calls stand for a
  // user's click on the tab.
  F->TABWizardPages->OnChange(F->TABWizardPages);
  EXPECT_EQ(F->CurrentGridIndex[pgPages], 3);
  EXPECT_EQ(Shown(F->Grid_Pages), PageGridTable(pgPages, 3));
  // The memo is looked up anew, as the tab change may have rebuilt the grid's cells and left the
  // earlier pointer stale.
  Memo = CellOfKey(F->Grid_Pages, "Text");
  ASSERT_NE(Memo, nullptr);
  EXPECT_EQ(CellText(Memo), "Felder ausfuellen");
  // A text typed in the second language stays in it.
  SetCellText(Memo, Str("Neu"));
  // Setting the text alone is not the user's edit; the change has to be reported for the field to
  // be stored. The refresh that follows checks that the stored value survives a reload, under the
  // second language's code and not the first's.
  FieldChanged(Memo, 0);
  F->RefreshPagesGrid();
  EXPECT_EQ(ReadInfoText(Str("PAGE_USER"), Str("Text"), Code1), "Neu");
  EXPECT_EQ(ReadInfoText(Str("PAGE_USER"), Str("Text"), Code0), "Fill in the fields");
}

TEST_F(InstallerPagesTest, TheTwoLanguageTabsFollowEachOther) {
  SetLanguages({{"English", "__"}, {"Deutsch", "DE"}, {"Italiano", "IT"}});
  struct {
    TTabControl* TFormMain::*Changed;
    TTabControl* TFormMain::*Other;
    int32_t Index;
  } const Cases[] = {
      {&TFormMain::TabBasicsLng, &TFormMain::TABWizardPages, 2},
      {&TFormMain::TABWizardPages, &TFormMain::TabBasicsLng, 1},
      {&TFormMain::TabBasicsLng, &TFormMain::TABWizardPages, 0},
  };
  // Each case picks an index the other tab does not have yet (2, then 1, then 0), so a tab that
  // failed to follow cannot match by chance. The second check makes sure the update of the other
  // tab does not come back and move the one that was changed.
  for (const auto& C : Cases) {
    TTabControl* T = F->*C.Changed;
    T->SetTabIndex(C.Index);
    T->OnChange(T);
    EXPECT_EQ((F->*C.Other)->TabIndex(), C.Index);
    EXPECT_EQ(T->TabIndex(), C.Index);
  }
  // Fewer languages: a tab past the end falls back to the first.
  F->TABWizardPages->SetTabIndex(2);
  // Tab index 2 no longer exists once a single language is left, and the refill must bring it to 0
  // instead of leaving it out of range.
  SetLanguages({{"English", "__"}});
  EXPECT_EQ(F->TABWizardPages->TabIndex(), 0);
}

TEST_F(InstallerPagesTest, TheCustomUninstallSwitchChecksTheUninstallerPageNodes) {
  WriteInfoTextIntNeutral(Str("UNINSTALLCMD"), Str("CustomUninstall"), 1);
  // The switch was written straight into the project text, so the nodes are brought into line by
  // an explicit call here. The two later steps make no such call: the check box and the project
  // refresh have to do it themselves.
  F->UpdateUninstallPageChecks();
  EXPECT_TRUE(Ticked("UPG1"));
  EXPECT_TRUE(Ticked("UPG2"));
  // Cleared through its check box on the uninstaller options page.
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Uninstaller options")));
  auto* Box = dynamic_cast<TGrid_CheckBox*>(CellOfKey(F->Grid_Basics, "CustomUninstall"));
  ASSERT_NE(Box, nullptr);
  EXPECT_TRUE(Box->Checked());
  Box->SetChecked(false);
  // The messages are run before the checks, so that work the check box posts has reached the
  // project text and the trees.
  Pump();
  EXPECT_EQ(ReadInfoTextIntNeutral(Str("UNINSTALLCMD"), Str("CustomUninstall"), 0), 0);
  EXPECT_FALSE(Ticked("UPG1"));
  EXPECT_FALSE(Ticked("UPG2"));
  // A project read with the switch on ticks them again.
  WriteInfoTextIntNeutral(Str("UNINSTALLCMD"), Str("CustomUninstall"), 1);
  F->RefreshPagesAndTexts();
  EXPECT_TRUE(Ticked("UPG1"));
}

TEST_F(InstallerPagesTest, ThePagesListFollowsThePageSwitchText) {
  WriteInfoTextNeutral(Str("GLOBAL"), Str("Pages"), Str("PAGE_INTR;page_cpyr;PAGE_INST"));
  F->BuildInstallerPagesList();
  // T refers to the stream itself and is read again after New, so the list must be refilled in
  // this same stream; putting another one in its place would leave T dangling.
  TMFldStream& T = *Info_Pages.Stream;
  ASSERT_EQ(T.RowCount(), 18);
  const int32_t Name = T.FieldIndexByName(Str("Name")), Desc = T.FieldIndexByName(Str("Desc")),
                OnOff = T.FieldIndexByName(Str("OnOff"));
  for (int32_t R = 0; R < 18; ++R) {
    EXPECT_EQ(T.GetString(Name, R), InstallerPageNames[R].Name);
    EXPECT_EQ(T.GetString(Desc, R), InstallerPageNames[R].Desc);
  }
  EXPECT_EQ(T.GetString(Desc, 1), "'Read Me' page");
  EXPECT_EQ(T.GetString(Name, 17), "PAGE_SEND");
  // The text names three of the 18 pages, out of step with their positions: PAGE_INTR is row 0,
  // page_cpyr row 2 and PAGE_INST row 15. The rows stay complete and in their fixed order; the
  // text only sets their switch.
  EXPECT_TRUE(T.GetBoolean(OnOff, 0));
  EXPECT_FALSE(T.GetBoolean(OnOff, 1)) << "PAGE_READ is not in the text";
  EXPECT_TRUE(T.GetBoolean(OnOff, 2)) << "names compare in either case";
  EXPECT_TRUE(T.GetBoolean(OnOff, 15));
  EXPECT_FALSE(T.GetBoolean(OnOff, 17));
  // A project read or New rebuilds it from the project's text.
  F->SetModified(false);
  ASSERT_TRUE(F->NewProjectCommand());
  ASSERT_EQ(T.RowCount(), 18);
  // Row 1 was off under the text written above, so finding it on shows that the list was rebuilt
  // from the new project's text.
  EXPECT_TRUE(T.GetBoolean(OnOff, 1));
}

TEST_F(InstallerPagesTest, TheFontIndicatorNamesTheFocusedCellsFont) {
  struct {
    int32_t Source, Charset;
    const char* Font;
    const char* Text;
  } const Cases[] = {
      {0x20, 204, "Tahoma", "RUSSIAN [Tahoma]"},
      {0x1, 0, "Arial", "ANSI [Arial]"},
      {0x4000, 238, "Tahoma", "EASTEUROPE [Tahoma]"},
      {0, 204, "Tahoma", "#"},
      {0x8000, 204, "Tahoma", "#"}, // outside the character-set flags
  };
  // The source flags are looked at before the character set: 204 gives RUSSIAN with flag 0x20, but
  // the same 204 gives "#" when the source is 0 or 0x8000.
  for (const auto& C : Cases)
    EXPECT_EQ(FontIndicatorText(C.Source, C.Charset, Str(C.Font)), C.Text) << C.Source;
  // Entering the page text's memo shows its font under the pages grid.
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX1. Introduction")));
  auto* Memo = dynamic_cast<TWinControl*>(CellOfKey(F->Grid_Pages, "Text"));
  ASSERT_NE(Memo, nullptr);
  ASSERT_NE(F->Pnl_SB_Pages, nullptr);
  // The indicator follows the focus, so the memo gets the focus for real and the messages run
  // before the caption is read.
  Memo->SetFocus();
  Pump();
  const std::string Shown(F->Pnl_SB_Pages->Caption().View());
  EXPECT_NE(Shown.find(" ["), std::string::npos) << Shown;
  EXPECT_EQ(Shown.back(), ']');
}

// A language tab's change gives the grid that language's fonts: the
// indicator under the grid names the font the entered cell has now.
TEST_F(InstallerPagesTest, TheFontIndicatorFollowsTheLanguageTab) {
  EnglishAndGreekWithAGreekPageFont();
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX1. Introduction")));
  auto* Memo = dynamic_cast<TWinControl*>(CellOfKey(F->Grid_Pages, "Text"));
  ASSERT_NE(Memo, nullptr);
  Memo->SetFocus();
  Pump();
  auto Shown = [&] { return std::string(F->Pnl_SB_Pages->Caption().View()); };
  // The English caption is the reference for the way back. It must not name GREEK already, or the
  // change to the second tab would prove nothing.
  const std::string First = Shown();
  ASSERT_NE(First.find(" ["), std::string::npos) << First;
  EXPECT_EQ(First.find("GREEK"), std::string::npos) << First;
  // Goes to the Greek tab and back without setting the focus again, so the caption has to follow
  // the tab change by itself. Back on tab 0 it must equal the first caption exactly.
  for (int32_t Tab : {1, 0}) {
    F->TABWizardPages->SetTabIndex(Tab);
    F->TABWizardPages->OnChange(F->TABWizardPages);
    Pump();
    EXPECT_EQ(Shown(), Tab == 1 ? "GREEK [Tahoma]" : First) << Tab;
  }
}

// A new picture source (here a file variable) is offered at once by the
// image cells of the page on show, which keep showing their choice.
TEST_F(InstallerPagesTest, ThePagesImageCellsOfferANewSourceAtOnce) {
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer Backcloth;Backcloth")));
  Pump();
  TGrid_ImageSource* Cell = nullptr;
  for (int32_t I = 0; I < F->Grid_Pages->ControlCount() && !Cell; ++I)
    if (auto* C = dynamic_cast<TGrid_ImageSource*>(F->Grid_Pages->Controls(I)); C && C->Visible())
      Cell = C;
  ASSERT_NE(Cell, nullptr);
  // Compares the start of each item only: rfind with position 0 can match nowhere but at the
  // beginning, so any text after the name does not matter.
  auto Offered = [&](const char* Line) {
    TStrings& Items = Cell->Combo->Items();
    for (int32_t I = 0; I < Items.Count(); ++I)
      if (std::string(Items[I].View()).rfind(Line, 0) == 0) return true;
    return false;
  };
  ASSERT_FALSE(Offered("FILE = Splash"));
  const Str Before = Cell->GetSourceText();
  TMainStream_Info& FileVars = UserVariablesPool.Tables[3];
  AddTableRow(FileVars, {{"Name", "Splash"}});
  // The notice goes out after the row has its name; a cell that refills its list on it can then
  // read "Splash". The cell's choice is compared before and after, as refilling a combo could lose
  // it.
  FileVars.Stream->Notify(scInserted);
  Pump();
  EXPECT_TRUE(Offered("FILE = Splash"));
  EXPECT_EQ(Cell->GetSourceText(), Before);
}

TEST_F(InstallerPagesTest, TheInstallerOptionsPageShowsItsValuesAndWholeCaptions) {
  // The page's help chapter, as the builder's help store holds it, shown
  // in the page panels mode.
  SetShowHlpPanelsSetting(1);
  ApplyChangedPreferences();
  // The help text and the values are stored before the navigation, so that the page already finds
  // them when it is built.
  HelpStores.Builder.Write("INSTPROFILE", "{\\rtf1 How the installer runs.\\par}");
  HelpStores.Builder.Write(HelpTitleKey("INSTPROFILE"), "Installer profile");
  SetInfoGlobalInt(Str("3264Mode"), 2);
  SetInfoGlobalInt(Str("PerMachine"), 1);
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  Pump();
  TDrawGrid* G = F->Grid_Basics;
  // The combos show the project's values.
  auto* Bits = dynamic_cast<TComboBox*>(CellOfKey(G, "3264Mode"));
  auto* Mode = dynamic_cast<TComboBox*>(CellOfKey(G, "PerMachine"));
  ASSERT_NE(Bits, nullptr);
  ASSERT_NE(Mode, nullptr);
  EXPECT_EQ(Bits->Text(), Mode3264ToText(2));
  EXPECT_EQ(Mode->Text(), PerMachineModeToText(1));
  // Makes sure modes 1 and 2 have different texts; otherwise the check on the combo would hold for
  // a wrong value too.
  EXPECT_NE(Bits->Text(), Mode3264ToText(1));
  // The first row is the page's help chapter, not a stand-in.
  TControl* Help = nullptr;
  for (int32_t I = 0; I < G->ControlCount(); ++I)
    if (G->Controls(I)->Caption() == "INSTPROFILE") Help = G->Controls(I);
  ASSERT_NE(Help, nullptr);
  EXPECT_FALSE(IsGridStandIn(Help));
  auto* HelpPanel = dynamic_cast<THlpHeader_Memo*>(Help);
  ASSERT_NE(HelpPanel, nullptr);
  EXPECT_EQ(HelpPanel->Title, "Installer profile");
  EXPECT_TRUE(HelpPanel->TitleBar()->Visible());
  EXPECT_NE(HelpPanel->Text()->Text().View().find("How the installer runs."),
            std::string_view::npos);
  // The caption column holds its longest caption whole.
  HDC DC = GetDC(nullptr);
  // The width is measured in the font the captions use. The DC's former font is put back before
  // the DC is released, as GDI requires. The length 21 is that of the measured caption and must
  // change with it.
  HGDIOBJ Old = SelectObject(DC, ControlServices.GridGroupCaptionFont->Handle());
  SIZE S{};
  GetTextExtentPoint32A(DC, "Per user/machine mode", 21, &S);
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  EXPECT_GE(G->ColWidths(0), S.cx + 4);
  EXPECT_LT(G->ColWidths(0), 300) << "only as wide as its captions";
  EXPECT_LE(Bits->Left() + Bits->Width(), G->ClientWidth() + 1);
  // A page without a text row has no basics edit; the remote parts page
  // has its version's.
  EXPECT_EQ(F->BasicsRowEdit(), nullptr);
  NavigationHost.PageProcedures[5](21, *TreeBinding(F->TreeMainMenu));
  TCustomEdit* E = F->BasicsRowEdit();
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Parent(), G);
  ASSERT_NE(ControlKeyBinding(E), nullptr);
  EXPECT_EQ(BindingKey(*ControlKeyBinding(E)), "RemoteVersion");
}

TEST_F(InstallerPagesTest, ListPanelsGoIntoTheRowsThatHoldThem) {
  // The tables as the page panels mode shows them: help rows included.
  SetShowHlpPanelsSetting(1);
  ApplyChangedPreferences();
  TTreeBinding* B = TreeBinding(F->TreeMainMenu);
  ASSERT_NE(B, nullptr);
  struct {
    int32_t Proc, Param;
    const char* Panel;
    TDrawGrid* TFormMain::*Grid;
    const char* Page;
  } const Cases[] = {{5, 7, "PnlGridImages", &TFormMain::Grid_Basics, "Basics"},
                     {8, 1, "Pnl_GridEmbeddedFonts", &TFormMain::Grid_Pages, "WizardPages"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Panel);
    // The procedure is called directly, without a navigation to bring its page to the front, so
    // the notebook page is set first; the panel's visibility and width are checked on it.
    F->NBPages->SetPageIndex(F->NBPages->Pages().IndexOf(C.Page));
    NavigationHost.PageProcedures[size_t(C.Proc)](C.Param, *B);
    Pump();
    auto* P = dynamic_cast<TControl*>(F->FindComponent(Str(C.Panel)));
    ASSERT_NE(P, nullptr);
    // The panel is found by name through the form, which owns it, while its parent is now the
    // grid. Owner and parent are separate, so moving the panel into a row does not change how it
    // is found.
    EXPECT_EQ(P->Parent(), F->*C.Grid);
    EXPECT_TRUE(P->Visible());
    // Laid out in its row, across the value column.
    EXPECT_GE(P->Top(), 0);
    EXPECT_GT(P->Width(), (F->*C.Grid)->ClientWidth() / 2);
  }
  // Another table of the grid hides the panel again.
  NavigationHost.PageProcedures[5](6, *B);
  EXPECT_FALSE(dynamic_cast<TControl*>(F->FindComponent(Str("PnlGridImages")))->Visible());
}

TEST_F(InstallerPagesTest, SetLanguagesRunsTheLanguagesCommand) {
  int32_t Ran = 0;
  // The builder binds the languages command at its start.
  ASSERT_TRUE(LanguageCommands.SetLanguages);
  // The real command is replaced by a counter. The lambda holds Ran by reference and TearDown does
  // not touch this host, so the reset at the end of the test must stay.
  LanguageCommands.SetLanguages = [&] { ++Ran; };
  F->BtnLngSetClick(nullptr);
  EXPECT_EQ(Ran, 1);
  ResetLanguageCommands();
}

TEST_F(InstallerPagesTest, ASettingsPageInTwoLanguages) {
  SetLanguages({{"English", "__"}, {"Deutsch", "DE"}});
  Str Code1;
  GetLanguageCodeAt(1, Code1);
  SetInfoText(Str("PAGE_READ"), Str("Title"), Code1, Str("Liesmich"));
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX2. Read me")));
  F->TABWizardPages->SetTabIndex(1);
  F->TABWizardPages->OnChange(F->TABWizardPages);
  Pump();
  EXPECT_EQ(F->NBPages->ActivePage(), "WizardPages");
  EXPECT_TRUE(IsWindowVisible(F->TABWizardPages->Handle()));
  EXPECT_TRUE(IsWindowVisible(F->Grid_Pages->Handle()));
  EXPECT_TRUE(Screenshot(F, "zud_settings_pages"));
}

TEST_F(InstallerPagesTest, AGalleryNodeShowsItsFolderBelowTheBuilders) {
  const std::string Folder = std::string(ZUD_BINARY_DIR) + "/bin/GalleryProbe";
  CreateDirectoryA(Folder.c_str(), nullptr);
  auto Table = CreateTreeDefinitionTable();
  // A binding made by hand: the procedure reads the folder's name from the Extra field of the
  // current row. The binding only borrows the table, which has to outlive it.
  TTreeBinding B;
  B.Table = Table.get();
  B.CurrentRow = Table->AddRecord(nullptr);
  std::vector<std::string> Shown;
  InstallerPagesHost.ShowGalleryFolder = [&](TDrawGrid* G, const Str& Path) {
    EXPECT_EQ(G, F->Grid_Basics);
    Shown.push_back(std::string(Path.View()));
    return true;
  };
  struct {
    const char* Extra;
    bool Shows;
  } const Cases[] = {{"GalleryProbe", true}, {"NoSuchGallery", false}, {"", false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Extra);
    Shown.clear();
    Table->SetString(tcExtra, B.CurrentRow, Str(C.Extra));
    NavigationHost.PageProcedures[11](24, B);
    EXPECT_EQ(Shown.size(), C.Shows ? 1u : 0u);
    // Compares the last 12 characters, the length of "GalleryProbe", so the path in front of it
    // does not matter.
    EXPECT_EQ(Shown.empty() ? std::string() : Shown[0].substr(Shown[0].size() - 12),
              C.Shows ? "GalleryProbe" : "");
    EXPECT_EQ(F->CurrentGridIndex[pgBasics], 24) << "the basics page is shown in any case";
  }
  // The call removes an empty directory only, so nothing may be left in the probe folder.
  RemoveDirectoryA(Folder.c_str());
}


TEST_F(InstallerPagesTest, TheConditionalNodesListTheirKindAndANewVariableTakesIt) {
  TMainStream_Info& T = VariableTable(1);
  for (const auto& [Name, Kind] :
       {std::pair{"Single1", 1}, std::pair{"Multi1", 2}, std::pair{"Multi2", 2}}) {
    const int32_t R = T.Stream->AppendRecord(nullptr);
    T.Stream->SetStringByName(Str("Name"), R, Str(Name));
    T.Stream->SetIntegerByName(Str("@FLD@CondType"), R, Kind);
  }
  MenuItemOf(F->View1, "Conditional variables (single mode)")->Click();
  Pump();
  EXPECT_EQ(GetViewRowCount(T, 0), 1);
  // The rows of a filtered view are numbered on their own, so a view row must be turned into a
  // data row before the stream is read. The view lists one or two rows while the table keeps its
  // three.
  EXPECT_EQ(T.Stream->GetStringByName(Str("Name"), ViewRowToDataRow(T, 0, 0)), "Single1");
  MenuItemOf(F->View1, "Conditional variables (multiple mode)")->Click();
  Pump();
  EXPECT_EQ(GetViewRowCount(T, 0), 2);
  // A variable added on the page starts as the kind the page lists.
  int32_t Kind = -1;
  // The edit table holds the new variable while the dialog is open, so its kind is read inside the
  // hook. Returning false cancels, which is why the table still has three rows at the end.
  VariableCommandsHost.ShowDialog = [&](int32_t, const Str&, uint32_t) {
    Kind = EditTable.Stream->GetIntegerByName(Str("@FLD@CondType"), 0);
    return false; // the user cancels
  };
  auto* Add = dynamic_cast<TToolButton*>(F->FindComponent(Str("TBUserVarCondAdd")));
  ASSERT_NE(Add, nullptr);
  Add->Click();
  EXPECT_EQ(Kind, 2);
  MenuItemOf(F->View1, "Conditional variables (single mode)")->Click();
  Add->Click();
  EXPECT_EQ(Kind, 1);
  EXPECT_EQ(T.Stream->RowCount(), 3);
}

TEST_F(InstallerPagesTest, TheProjectLanguagesReachTheEmbeddedPanels) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Variables;General use")));
  Pump();
  TPropertiesPanel* P = PanelForPage(300);
  ASSERT_NE(P, nullptr);
  ASSERT_NE(P->LanguageTabs, nullptr);
  const int32_t Before = P->LanguageTabs->Tabs().Count();
  // "Set languages": the user adds a language in its dialog.
  LanguagesHost.ChooseLanguages = [](TMFldStream& Edit, const Str&) {
    const int32_t R = Edit.AddRecord(nullptr);
    Edit.SetStringByName("Desc", R, Str("German"));
    Edit.SetStringByName("Code", R, Str("DE"));
    return true;
  };
  F->MI_Languages->Click();
  EXPECT_EQ(Info_ProjectLangs.Stream->RowCount(), Before + 1);
  EXPECT_EQ(P->LanguageTabs->Tabs().Count(), Before + 1) << "the panel's tabs follow";
}


TEST_F(InstallerPagesTest, ACellOfAPanelsGridShowsItsFontInThePanelsStatus) {
  TMainStream_Info& T = VariableTable(0);
  const int32_t R = T.Stream->AppendRecord(nullptr);
  T.Stream->SetStringByName(Str("Name"), R, Str("Greeting"));
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Variables;General use")));
  Pump();
  TPropertiesPanel* P = PanelForPage(300);
  ASSERT_NE(P, nullptr);
  auto* Status = dynamic_cast<TPanel*>(F->FindComponent(Str("Pnl_SB_VARS_General")));
  ASSERT_NE(Status, nullptr);
  ASSERT_EQ(P->LanguageTabsRecord.HeaderPanel, Status);
  // The caption is emptied first, so that any text found later was put there by entering the cell.
  Status->SetCaption(Str());
  TDrawGrid* G = P->RowsGrid ? P->RowsGrid : P->ValueGrid;
  ASSERT_NE(G, nullptr);
  TWinControl* Cell = nullptr;
  for (int32_t I = 0; I < G->ControlCount() && !Cell; ++I)
    if (auto* E = dynamic_cast<TCustomEdit*>(G->Controls(I)); E && E->Visible()) Cell = E;
  ASSERT_NE(Cell, nullptr);
  Cell->SetFocus();
  Pump();
  EXPECT_FALSE(Status->Caption().Empty()) << "the entered cell's font";
}

// The "Page text" group's expand button rebuilds the group's cells: the
// page text's new memo takes the font of the language tab shown, as the
// one it replaces had.
TEST_F(InstallerPagesTest, ARowGroupButtonKeepsTheTabLanguagesFont) {
  EnglishAndGreekWithAGreekPageFont();
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX1. Introduction")));
  F->TABWizardPages->SetTabIndex(1);
  F->TABWizardPages->OnChange(F->TABWizardPages);
  Pump();
  // Finds the memo anew on each call, as the group's button replaces it. The character set is the
  // low byte, 0 to 255, so -1 for no memo can never pass for one.
  auto MemoCharset = [&] {
    for (int32_t I = 0; I < F->Grid_Pages->ControlCount(); ++I)
      if (auto* M = dynamic_cast<TGrid_Memo*>(F->Grid_Pages->Controls(I));
          M && M->Visible() && ControlKeyBinding(M) &&
          BindingKey(*ControlKeyBinding(M)) == "Text") {
        TFontNameCharsetInfo Info;
        GetControlFontInfo(M, Info);
        return Info.Charset & 0xFF;
      }
    return -1;
  };
  ASSERT_EQ(MemoCharset(), 161) << "the tab's font before the button";
  TGrid_Info* Info = GridInfoOf(F->Grid_Pages);
  ASSERT_TRUE(Info && Info->Model);
  TControl* Expand = nullptr;
  for (int32_t K = 0; K < Info->Model->GroupCount && !Expand; ++K)
    if (TObjsRowGroup* G = Info->Model->Groups[K]; G && G->Caption == "Page text")
      Expand = LiveGridControl(G->ExpandButton);
  ASSERT_NE(Expand, nullptr);
  // Two presses take the group to its other state and back, and the font must hold in both. The
  // button is looked up again after each press, because the rebuild may have replaced it as well.
  for (int32_t Press = 0; Press < 2; ++Press) {
    SCOPED_TRACE(Press);
    Expand->Click();
    Pump();
    EXPECT_EQ(MemoCharset(), 161);
    for (int32_t K = 0; K < Info->Model->GroupCount; ++K)
      if (TObjsRowGroup* G = Info->Model->Groups[K]; G && G->Caption == "Page text")
        Expand = LiveGridControl(G->ExpandButton);
  }
}

} // namespace
