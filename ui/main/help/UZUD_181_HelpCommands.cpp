/*
 * Runs the help side of the main form: help panel modes, the tabs and topic trees, the go-to menu,
 * and the keys and popups that go with them. AddHelpCommandRows adds rows that describe the menu
 * items and tool buttons; BindHelpCommands must come after the components of those rows exist,
 * since it looks them up by name to give them shortcuts and handlers. Mode and panel commands
 * write a setting first and then call ApplyChangedPreferences to put it into effect. Tabs and
 * trees are filled from a help store, with a topic remembered by slot and tab.
 */
#include "ui/main/help/UZUD_181_HelpCommands.h"

#include <map>
#include <utility>

#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/vcl/ComCtrls.h"

namespace {
// The key joins slot and tab name, so a tab called General in slot 25 and one in slot 26 keep
// separate topics.
std::map<std::pair<int32_t, std::string>, std::string> TabMemory;

// Mode 0 hides the help panels, 1 shows them in the pages and 2 uses the floating window. The
// setting is stored before it is applied, because the apply step is given no mode of its own.
void SetHelpMode(int32_t Mode) {
  SetShowHlpPanelsSetting(Mode);
  ApplyChangedPreferences();
}
} // namespace

void RememberHelpTab(int32_t Slot, const std::string& Tab, const std::string& Key) {
  TabMemory[{Slot, Tab}] = Key;
}

// Looks up with find rather than the index operator, so asking for an unknown tab returns an empty
// string without adding an entry.
std::string RememberedHelpTab(int32_t Slot, const std::string& Tab) {
  const auto It = TabMemory.find({Slot, Tab});
  return It == TabMemory.end() ? std::string() : It->second;
}

void FillHelpTabs(const THelpStore& Store, TTabControl* Tabs, uint32_t Mask) {
  if (!Tabs) return;
  Tabs->Tabs().Clear();
  for (const std::string& T : ParseHelpTabs(Store.Read(HelpTabsKey), Mask))
    Tabs->Tabs().Add(Str(T));
  Tabs->SetVisible(Tabs->Tabs().Count() > 0);
  if (Tabs->Tabs().Count() > 0 && Tabs->TabIndex() < 0) Tabs->SetTabIndex(0);
}

// Shows the topics of the chosen tab: its caption gives the tab name, the name gives the store
// key, and the text under that key becomes the tree. The topic last recorded by RememberHelpTab
// for this slot and tab goes along, or an empty string. Without a chosen tab the tree keeps what
// it has.
void FillHelpTree(const THelpStore& Store, TTabControl* Tabs, TTreeNT* Tree, int32_t Slot) {
  if (!Tabs || !Tree) return;
  const int32_t I = Tabs->TabIndex();
  if (I < 0) return;
  const std::string Tab = HelpTabName(std::string(Tabs->Tabs()[I].View()));
  BuildTreeFromLines(Tree, Slot, Str(Store.Read(HelpTreeKey(Tab))),
                     Str(RememberedHelpTab(Slot, Tab)));
}

void TFormMain::MHelpContentsClick(TObject*) {
  ShowHelpNavigator(".");
}

void TFormMain::Introduction2Click(TObject*) {
  ShowIntroductionFromMenu();
}

void TFormMain::Searchpaths1Click(TObject*) {
  EditProjectSearchPaths();
}

void TFormMain::MI_ShowhelppanelsClick(TObject*) {
  // RememberedHelpMode is what the next click on the help tool button switches to, so after
  // showing the panels that click hides them.
  RememberedHelpMode = 0;
  SetHelpMode(1);
}

void TFormMain::MI_HidehelppanelsClick(TObject*) {
  const int32_t Mode = GetShowHlpPanelsSetting();
  // Already hidden: going on would store 0 as the remembered mode and lose the one the tool button
  // can bring back.
  if (Mode == 0) return;
  RememberedHelpMode = Mode;
  SetHelpMode(0);
}

void TFormMain::MIHelp_FloatheadersClick(TObject*) {
  RememberedHelpMode = 0;
  SetHelpMode(2);
}

// Swaps the current and the remembered mode. With mode 2 shown and 0 remembered, a click sets 0
// and remembers 2; the next click sets 2 and remembers 0. The old mode is read first because
// SetHelpMode overwrites it.
void TFormMain::TBHelpHeaderClick(TObject*) {
  const int32_t Old = GetShowHlpPanelsSetting();
  SetHelpMode(RememberedHelpMode);
  RememberedHelpMode = Old;
}

// Slot 25 belongs to the builder's own help tree and 26 to the project's; a changed number would
// lose the link to the topics remembered under it.
void TFormMain::BuilderHelpTabChange(TObject*) {
  FillHelpTree(HelpStores.Builder, BuilderHelpTabs, TreeHelpProc, 25);
}

void TFormMain::ProjectHelpTabChange(TObject*) {
  FillHelpTree(HelpStores.Project, ProjectHelpTabs, Tree_HelpProc_Project, 26);
}

void CallHelpSystem(uint32_t, int32_t) {}

void ShowHelpContext(int32_t Context) {
  CallHelpSystem(1, Context);
}

void ShowHelpPopup(int32_t Context) {
  CallHelpSystem(8, Context);
}

bool TFormMain::FormHelp(int32_t Context) {
  ShowHelpContext(Context);
  return true;
}

// ---- Help-header aliases, procedures panel, go-to commands ----

namespace {

using F = TFormMain;
// Name does double work: as text it is the component's name, and as &TFormMain::Name it picks the
// field that receives the item. It must therefore be a member of TFormMain.
#define HC_ITEM(Name, Parent, Caption, Handler)                                                    \
  {                                                                                                \
#Name, mkMenuItem, Parent, alNone, 0, 0, 0, 0, Caption, Handler, true, true,                   \
        &BindMenuField < &TFormMain::Name>                                                         \
  }
// For items bound to no field of TFormMain: the bind step is empty, so BindHelpCommands finds them
// by name when it sets the shortcuts.
#define HC_PLAIN(Name, Parent, Caption, Handler)                                                   \
  {                                                                                                \
#Name, mkMenuItem, Parent, alNone, 0, 0, 0, 0, Caption, Handler, true, true,                   \
        [](TFormMain&, TComponent*) {}                                                             \
  }

// The key each menu item carries.
const struct {
  // Must equal the name of a row in AddHelpCommandRows; a name that is not found is skipped
  // without a message and the item gets no shortcut.
  const char* Name;
  WORD Key;
  TShiftState Shift;
} ItemKeys[] = {
    {"HelpHeader1", 'H', ssCtrl},
    {"NoHelpHeaders1", 'H', TShiftState(ssCtrl | ssAlt)},
    {"FloatingHelpHeader1", 'H', TShiftState(ssCtrl | ssShift)},
    {"ProcHelp1", 'P', ssCtrl},
    {"ListOfFiles", 'F', TShiftState(ssCtrl | ssShift)},
    {"ListOfTempFiles", 'T', TShiftState(ssCtrl | ssShift)},
    {"ListOfLinks", 'L', TShiftState(ssCtrl | ssShift)},
    {"ListOfReg", 'R', TShiftState(ssCtrl | ssShift)},
    {"ListOfExec", 'E', TShiftState(ssCtrl | ssShift)},
    {"ListofInis", 'I', TShiftState(ssCtrl | ssShift)},
    {"ListofVariables", 'V', TShiftState(ssCtrl | ssShift)},
};

// The go-to buttons of the item lists, made by the lists' own area, and
// what each runs.
const struct {
  const char* Name;
  void (TFormMain::*Handler)(TObject*);
} GridButtons[] = {
    {"TBGridFiles", &F::TBGridFilesClick}, {"TBGridFilesTemp", &F::TBGridFilesTempClick},
    {"TBGridLinks", &F::TBGridLinksClick}, {"TBGridRegs", &F::TBGridRegsClick},
    {"TBGridExecs", &F::TBGridExecsClick}, {"TBGridInis", &F::TBGridInisClick},
};

} // namespace

void AddHelpCommandRows(std::vector<TMainComponentRow>& Rows) {
  // Built once and kept. In the Help menu the keys are just caption text: Ctrl+H itself is carried
  // by HelpHeader1 in the View menu, which runs the same handler. Dividers and the MI_GOTO submenu
  // have no handler.
  static const std::vector<TMainComponentRow> More = {
      // The help modes beside "Page help".
      HC_ITEM(MIHelp_headers, "Help1", "Help headers (Ctrl+H)", &F::MI_ShowhelppanelsClick),
      HC_ITEM(MIHelp_Noheaders, "Help1", "No Help headers (Alt+Ctrl+H)",
              &F::MI_HidehelppanelsClick),
      HC_ITEM(MIHelp_Floatheaders, "Help1", "Floating Help window (Shift+Ctrl+H)",
              &F::MIHelp_FloatheadersClick),
      HC_ITEM(MIHelp_ProceduresPanel, "Help1", "Procedures panel", &F::MIHelp_ProceduresPanelClick),
      // The View menu's keys: the help modes, the procedures panel, the
      // shortcut bar and the lists.
      HC_PLAIN(MIViewHelpDiv, "View1", "-", nullptr),
      HC_ITEM(HelpHeader1, "View1", "HelpHeader", &F::MI_ShowhelppanelsClick),
      HC_ITEM(NoHelpHeaders1, "View1", "No Help Headers", &F::MI_HidehelppanelsClick),
      HC_ITEM(FloatingHelpHeader1, "View1", "Floating Help Header", &F::MIHelp_FloatheadersClick),
      HC_ITEM(ProcHelp1, "View1", "ProcHelp", &F::ProcHelp1Click),
      HC_ITEM(MainMenu2, "View1", "MainMenu", &F::MainMenu2Click),
      HC_PLAIN(MI_GOTO, "View1", "Go to", nullptr),
      HC_PLAIN(ListOfFiles, "MI_GOTO", "List of files", &F::TBGridFilesClick),
      HC_PLAIN(ListOfTempFiles, "MI_GOTO", "List of temporary files", &F::TBGridFilesTempClick),
      HC_PLAIN(ListOfLinks, "MI_GOTO", "List of links", &F::TBGridLinksClick),
      HC_PLAIN(ListOfReg, "MI_GOTO", "List of registry entries", &F::TBGridRegsClick),
      HC_PLAIN(ListOfExec, "MI_GOTO", "List of executions", &F::TBGridExecsClick),
      HC_PLAIN(ListofInis, "MI_GOTO", "List of Inis", &F::TBGridInisClick),
      HC_PLAIN(ListofVariables, "MI_GOTO", "List of variables", &F::MI_GOTOVar_GEneralClick),
      HC_PLAIN(MI_GOTOInifiles, "MI_GOTO", "Ini files", &F::TBGridInisClick),
      HC_PLAIN(MI_GOTOSpecialsystemchanges, "MI_GOTO", "Special system changes",
               &F::MI_GOTOSpecialsystemchangesClick),
      HC_PLAIN(MI_GOTODiv, "MI_GOTO", "-", nullptr),
      HC_PLAIN(MI_GOTOVar_GEneral, "MI_GOTO", "General use variables", &F::MI_GOTOVar_GEneralClick),
      HC_PLAIN(MI_GOTOVar_Conditional_Multiple, "MI_GOTO", "Conditional variables (multiple mode)",
               &F::MI_GOTOVar_Conditional_MultipleClick),
      HC_PLAIN(MI_GOTOVar_Conditional_Single, "MI_GOTO", "Conditional variables (single mode)",
               &F::MI_GOTOVar_Conditional_SingleClick),
      HC_PLAIN(MI_GOTOVar_Expression, "MI_GOTO", "Expression variables",
               &F::MI_GOTOVar_ExpressionClick),
      HC_PLAIN(MI_GOTOVar_Readingfiles, "MI_GOTO", "Files reading variables",
               &F::MI_GOTOVar_ReadingfilesClick),
      HC_PLAIN(MI_GOTOVar_ReadingIniFiles, "MI_GOTO", "Ini files reading variables",
               &F::MI_GOTOVar_ReadingIniFilesClick),
      HC_PLAIN(MI_GOTOVar_ReadingRegistry, "MI_GOTO", "Registry reading variables",
               &F::MI_GOTOVar_ReadingRegistryClick),
      HC_PLAIN(MI_GOTOVar_ReadingURL, "MI_GOTO", "URL reading variables",
               &F::MI_GOTOVar_ReadingURLClick),
      HC_PLAIN(MI_GOTOVar_readingCAB, "MI_GOTO", "CAB extracted files reading variables",
               &F::MI_GOTOVar_readingCABClick),
      HC_PLAIN(MI_GOTOVar_ReadingFileresource, "MI_GOTO", "File resource reading variables",
               &F::MI_GOTOVar_ReadingFileresourceClick),
      // The main tool bar's help buttons (arranged with the others).
      {"TBHelpHeader", mkToolButton, "ToolBarMain", alNone, 0, 0, 23, 22,
       "Show/hide Help Panels", &F::TBHelpHeaderClick, true, true,
       [](TFormMain& Fm, TComponent* C) { Fm.TBHelpHeader = static_cast<TToolButton*>(C); }, 58},
      {"TB_ShowHelpProcedures", mkToolButton, "ToolBarMain", alNone, 0, 0, 23, 22,
       "Show procedures panel (Ctrl+P)", &F::TB_ShowHelpProceduresClick, true, true,
       [](TFormMain& Fm, TComponent* C) {
         Fm.TB_ShowHelpProcedures = static_cast<TToolButton*>(C);
       },
       59},
  };
  Rows.insert(Rows.end(), More.begin(), More.end());
}

#undef HC_ITEM
#undef HC_PLAIN

// The go-to handlers pass NavigateToPath a path of names joined by semicolons, outermost first.
// Tool buttons and menu items share the list handlers.
void TFormMain::TBGridFilesClick(TObject*) {
  NavigateToPath(Str("Items to install;Files;Files"));
}
void TFormMain::TBGridFilesTempClick(TObject*) {
  NavigateToPath(Str("Items to install;Files;Temporary files"));
}
void TFormMain::TBGridLinksClick(TObject*) {
  NavigateToPath(Str("Items to install;System changes;Links"));
}
void TFormMain::TBGridRegsClick(TObject*) {
  NavigateToPath(Str("Items to install;System changes;Registry entries"));
}
void TFormMain::TBGridExecsClick(TObject*) {
  NavigateToPath(Str("Items to install;Executions;Executions"));
}
void TFormMain::TBGridInisClick(TObject*) {
  NavigateToPath(Str("Items to install;System changes;Ini files entries"));
}
void TFormMain::MI_GOTOSpecialsystemchangesClick(TObject*) {
  NavigateToPath(Str("Items to install;System changes;Special"));
}
void TFormMain::MI_GOTOVar_GEneralClick(TObject*) {
  NavigateToPath(Str("Global;Variables;General use"));
}
void TFormMain::MI_GOTOVar_Conditional_MultipleClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Conditional;Multiple conditions"));
}
void TFormMain::MI_GOTOVar_Conditional_SingleClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Conditional;Single condition"));
}
void TFormMain::MI_GOTOVar_ExpressionClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Expression"));
}
void TFormMain::MI_GOTOVar_ReadingfilesClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Reading variables;FILES"));
}
void TFormMain::MI_GOTOVar_ReadingIniFilesClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Reading variables;INI files"));
}
void TFormMain::MI_GOTOVar_ReadingRegistryClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Reading variables;Registry"));
}
void TFormMain::MI_GOTOVar_ReadingURLClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Reading variables;Internet URL"));
}
void TFormMain::MI_GOTOVar_readingCABClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Reading variables;CAB extracted files"));
}
void TFormMain::MI_GOTOVar_ReadingFileresourceClick(TObject*) {
  NavigateToPath(Str("Global;Variables;Reading variables;File resources"));
}

void TFormMain::MIHelp_ProceduresPanelClick(TObject*) {
  // Inverts the stored setting, as a menu item or Ctrl+P brings no state of its own.
  SetShowPrcPanelsSetting(!GetShowPrcPanelsSetting());
  ApplyChangedPreferences();
}

void TFormMain::ProcHelp1Click(TObject* Sender) {
  MIHelp_ProceduresPanelClick(Sender);
}

void TFormMain::TB_ShowHelpProceduresClick(TObject*) {
  if (!TB_ShowHelpProcedures) return;
  // The button is of check style, so its Down state after the click is the wanted setting;
  // inverting the stored one could disagree with what the button shows.
  SetShowPrcPanelsSetting(TB_ShowHelpProcedures->Down());
  ApplyChangedPreferences();
}

void TFormMain::ShowProceduresPanelToggles(bool On) {
  if (TB_ShowHelpProcedures) TB_ShowHelpProcedures->SetDown(On);
  if (MIHelp_ProceduresPanel) MIHelp_ProceduresPanel->SetChecked(On);
}

// Two sets of menu items show the same mode, so each mode has two checks. Mode 2 checks
// MIHelp_Floatheaders and MIHelp_headers_Float and clears the other four.
void TFormMain::ShowHelpModeChecks(int32_t Mode) {
  auto Check = [](TMenuItem* I, bool On) {
    if (I) I->SetChecked(On);
  };
  Check(MIHelp_headers, Mode == 1);
  Check(MIHelp_headers_Page, Mode == 1);
  Check(MIHelp_Noheaders, Mode == 0);
  Check(MIHelp_headers_None, Mode == 0);
  Check(MIHelp_Floatheaders, Mode == 2);
  Check(MIHelp_headers_Float, Mode == 2);
}

void TFormMain::MainMenu2Click(TObject*) {
  if (OutlookMenu && OutlookMenu->CanFocus()) OutlookMenu->SetFocus();
}

void TFormMain::Expandall1Click(TObject*) {
  // PopupComponent is the control the menu was opened on, so one popup serves several trees;
  // anything that is not a TTreeNT is ignored.
  if (auto* T = PUTreeMain ? dynamic_cast<TTreeNT*>(PUTreeMain->PopupComponent()) : nullptr)
    T->FullExpand();
}

void TFormMain::Collapseall1Click(TObject*) {
  if (auto* T = PUTreeMain ? dynamic_cast<TTreeNT*>(PUTreeMain->PopupComponent()) : nullptr)
    T->FullCollapse();
}

// Runs ahead of the focused control, because the form has KeyPreview on. Setting Key to 0 marks
// the key as used; a key left as it was goes on to the handler that was there before and then to
// the focused control.
void TFormMain::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (TForm_WaitProcess* W = WaitBoxCurrent(); W && W->Visible()) {
    TButton* B = Key == VK_RETURN ? W->Btn_Done : Key == VK_ESCAPE ? W->Btn_Cancel : nullptr;
    if (B && B->Visible() && B->Enabled()) {
      Key = 0;
      B->Click();
      return;
    }
  }
  if ((Key != VK_ADD && Key != VK_SUBTRACT) || !(Shift & ssCtrl)) return;
  TControl* C = Screen ? Screen->ActiveControl() : nullptr;
  if (!C || !FindOwnerGrid(C)) return;
  const bool Expand = Key == VK_ADD;
  Key = 0;
  // Ctrl+Alt acts on all groups, Ctrl alone on the group of the active cell: Ctrl+Alt+minus
  // collapses everything, Ctrl+plus opens one group.
  if (Shift & ssAlt)
    SetAllGroupsExpanded(C, Expand);
  else
    SetCellGroupExpanded(C, Expand);
}

void TFormMain::PnlLeftResize(TObject*) {
  // Resizes during startup are ignored, so laying out the form does not overwrite the stored
  // width.
  if (StartupDone) StorePanelSize(PnlLeft, 1, true);
}

void TFormMain::PnlLeftHelpResize(TObject*) {
  if (StartupDone) StorePanelSize(PnlLeftHelp, 41, true);
}

// Wired to the OnResize of OutlookMenu. The last argument is false here, for a height, and true
// for the two left panels, which store a width.
void TFormMain::PnlOutlookMenuResize(TObject*) {
  // The shortcut bar is the panel whose height the splitter below it sets.
  if (StartupDone) StorePanelSize(OutlookMenu, 0, false);
}

// Finishes what the rows started and has to run once, after the components exist: a second call
// would wrap the key and resize handlers again. Missing components are skipped, and a go-to button
// or tree that already has a handler or popup keeps it.
void TFormMain::BindHelpCommands() {
  for (const auto& K : ItemKeys)
    if (auto* I = dynamic_cast<TMenuItem*>(FindComponent(Str(K.Name))))
      I->SetShortCut(ShortCut(K.Key, K.Shift));
  if (TB_ShowHelpProcedures) TB_ShowHelpProcedures->SetStyle(tbsCheck);
  // The item lists' go-to buttons, where their area has made them.
  for (const auto& G : GridButtons)
    if (auto* B = dynamic_cast<TToolButton*>(FindComponent(Str(G.Name))); B && !B->OnClick)
      B->OnClick = [this, H = G.Handler](TObject* S) { (this->*H)(S); };
  // The main and help trees' popup: expand and collapse the tree it was
  // opened on.
  if (!PUTreeMain) {
    PUTreeMain = new TPopupMenu(this);
    PUTreeMain->Name = "PUTreeMain";
    Expandall1 = NewItem(
        this, Str("Expand all"), 0, [this](TObject* S) { Expandall1Click(S); }, Str("Expandall1"));
    Collapseall1 =
        NewItem(this, Str("Collapse all"), 0, [this](TObject* S) { Collapseall1Click(S); },
                Str("Collapseall1"));
    PUTreeMain->Items()->Add(Expandall1);
    PUTreeMain->Items()->Add(Collapseall1);
  }
  for (TTreeNT* T : {TreeMainMenu, TreeHelpProc, Tree_HelpProc_Project})
    if (T && !T->PopupMenu()) T->SetPopupMenu(PUTreeMain);
  // Enter and Esc reach the wait box, Ctrl(+Alt) with the numeric pad's
  // plus and minus the settings grids' row groups.
  KeyPreview = true;
  const TKeyEvent PreviousKeys = OnKeyDown;
  OnKeyDown = [this, PreviousKeys](TObject* S, WORD& Key, TShiftState Shift) {
    FormKeyDown(S, Key, Shift);
    // A key used by FormKeyDown is 0 by now and does not reach the earlier handler.
    if (Key && PreviousKeys) PreviousKeys(S, Key, Shift);
  };
  // The left panels' sizes are kept.
  auto Chain = [](TControl* C, std::function<void(TObject*)> Resize) {
    if (!C) return;
    // Keeps the handler already on the control and runs it before the size is stored.
    const TNotifyEvent Previous = C->OnResize;
    C->OnResize = [Previous, Resize](TObject* S) {
      if (Previous) Previous(S);
      Resize(S);
    };
  };
  Chain(PnlLeft, [this](TObject* S) { PnlLeftResize(S); });
  Chain(PnlLeftHelp, [this](TObject* S) { PnlLeftHelpResize(S); });
  Chain(OutlookMenu, [this](TObject* S) { PnlOutlookMenuResize(S); });
  ShowHelpModeChecks(GetShowHlpPanelsSetting());
  ShowProceduresPanelToggles(GetShowPrcPanelsSetting());
}
