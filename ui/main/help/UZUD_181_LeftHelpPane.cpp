/*
 * Builds the help pane at the left of the main form and keeps its source tabs, store tabs, trees
 * and memos in step. A topic chosen in a tree reaches the memo of the same source through
 * HelpProceduresHost.ShowTopic, and a link in a memo goes back to its tree through HelpMemoHost.
 * The state is global: LeftHelpPane holds the controls, PaneForm the bound form, and the Previous
 * variables the hooks that were replaced. CreateLeftHelpPane has to run first, since until then
 * the refresh functions return at once. UnbindLeftHelpPane puts the saved hooks back.
 */
#include "ui/main/help/UZUD_181_LeftHelpPane.h"

#include <algorithm>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpCommands.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_EmbeddedFonts.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/project/UZUD_181_TextPopups.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/TreeNT.h"

TLeftHelpPane LeftHelpPane;

namespace {

// A TColor holds blue, green and red from high byte to low, so this is blue 0xE8 with full green
// and red: a pale yellow.
constexpr TColor HelpColour = static_cast<TColor>(0xE8FFFF);
// The order counts: NewNotebook adds its pages in it, so Page(0) takes the builder's controls and
// Page(1) the project's, and SetSourceTabs adds the tabs the same way.
const char* const SourceNames[] = {"ZUD", "Project"};

TFormMain* PaneForm = nullptr;
// The hooks found when the pane was built, kept so that unbinding can restore them.
THelpProceduresHost PreviousProceduresHost;
std::function<void()> PreviousRefreshViews;
std::function<void()> PreviousStoreProjectHelp;

TPanel* NewPanel(TFormMain* Form, TWinControl* Parent, const char* Name, TAlign Align) {
  auto* P = new TPanel(Form);
  P->Name = Name;
  P->ShowCaption = false;
  P->SetBevelOuter(bvNone);
  P->SetParent(Parent);
  P->SetAlign(Align);
  return P;
}

TNotebook* NewNotebook(TFormMain* Form, TWinControl* Parent, const char* Name) {
  auto* N = new TNotebook(Form);
  N->Name = Name;
  N->SetParent(Parent);
  N->SetAlign(alClient);
  for (const char* P : SourceNames) N->Pages().Add(Str(P));
  N->SetPageIndex(0);
  return N;
}

TPropTabControl* NewTabs(TFormMain* Form, TWinControl* Parent, const char* Name, TColor Colour,
                         int32_t Height) {
  auto* T = new TPropTabControl(Form);
  T->Name = Name;
  T->SetParent(Parent);
  T->SetAlign(alTop);
  T->SetHeight(Height);
  T->SetTabHeight(19);
  T->SetColor(Colour);
  return T;
}

// Ties a memo to the tree and tabs its links work on. The pointers are copied here, so the tabs
// must have been created before.
THlpHeader_Memo* TreeMemo(THlpHeader_Memo* M, TWinControl* Page, TTreeNT* Tree, TTabControl* Tabs,
                          int32_t Slot) {
  M->SetParent(Page);
  M->SetAlign(alClient);
  M->HelpTree = Tree;
  M->HelpTabs = Tabs;
  M->TreeSlot = Slot;
  return M;
}

int32_t TabIndexOf(TTabControl* Tabs, const char* Name) {
  for (int32_t I = 0; I < Tabs->Tabs().Count(); ++I)
    if (Tabs->Tabs()[I] == Name) return I;
  return -1;
}

// Sets the tab and then runs the handler a user's tab change runs, so that the pages follow. A
// name without a tab leaves the selection alone.
void SelectSource(const char* Name) {
  TTabControl* T = LeftHelpPane.SourceTabs;
  const int32_t I = T ? TabIndexOf(T, Name) : -1;
  if (I < 0) return;
  T->SetTabIndex(I);
  if (PaneForm) LeftPanelTabChange(*PaneForm, T);
}

// Rebuilds the list without choosing a tab; the callers select one afterwards.
void SetSourceTabs(bool WithProject) {
  TTabControl* T = LeftHelpPane.SourceTabs;
  T->Tabs().Clear();
  T->Tabs().Add(Str(SourceNames[0]));
  if (WithProject) T->Tabs().Add(Str(SourceNames[1]));
}

// Asks the tree, not the store, so the project tree must be refreshed before the source tabs are.
bool ProjectTreeHasTopics() {
  return PaneForm && PaneForm->Tree_HelpProc_Project &&
         PaneForm->Tree_HelpProc_Project->Items()->Count() > 0;
}

// Every node of a tree in depth-first order.
std::vector<TTreeNTNode*> NodesOf(TTreeNT* Tree) {
  std::vector<TTreeNTNode*> L;
  for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNext()) L.push_back(N);
  return L;
}

// A link "*n": the memo's tree selection n nodes on (back when negative),
// stopping at the last node reached.
void StepHelpTree(THlpHeader_Memo* Memo, int32_t Step) {
  TTreeNT* Tree = Memo ? Memo->HelpTree : nullptr;
  if (!Tree) return;
  const std::vector<TTreeNTNode*> L = NodesOf(Tree);
  if (L.empty()) return;
  // With nothing selected the step counts from the first node.
  int64_t I = 0;
  for (size_t K = 0; K < L.size(); ++K)
    if (L[K] == Tree->Selected()) I = static_cast<int64_t>(K);
  // With node 1 selected, "*-5" gives -4 and is clamped to 0. The 64-bit sum cannot overflow for
  // any 32-bit step.
  I = std::clamp<int64_t>(I + Step, 0, static_cast<int64_t>(L.size()) - 1);
  Tree->SetSelected(L[static_cast<size_t>(I)]);
}

// A link "*Tab*topic" (or "*topic"): the tab chosen and its tree built,
// then the node of the topic selected.
void SelectHelpTreeTopic(THlpHeader_Memo* Memo, const std::string& Tab, const std::string& Topic) {
  TTreeNT* Tree = Memo ? Memo->HelpTree : nullptr;
  TTabControl* Tabs = Memo ? Memo->HelpTabs : nullptr;
  if (!Tree) return;
  // An empty Tab, or one that matches no tab, leaves the tree as it is, and the topic is looked
  // for there.
  if (!Tab.empty() && Tabs && Memo->Store())
    for (int32_t I = 0; I < Tabs->Tabs().Count(); ++I)
      if (HelpSameText(HelpTabName(std::string(Tabs->Tabs()[I].View())), Tab)) {
        // The index is set first because the tree is filled for the current tab.
        Tabs->SetTabIndex(I);
        FillHelpTree(*Memo->Store(), Tabs, Tree, Memo->TreeSlot);
        break;
      }
  // The nodes are listed only now, as filling the tree may have replaced them. Without a match the
  // selection stays.
  for (TTreeNTNode* N : NodesOf(Tree)) {
    const TNodeRow R = NodeRow(N);
    // The row's tcTitle cell is compared, not the node's caption: the link FOLDERSFILES finds the
    // node shown as "Folders and files".
    if (R.Table && R.Row >= 0 &&
        HelpSameText(std::string(R.Table->GetString(tcTitle, R.Row).View()), Topic)) {
      Tree->SetSelected(N);
      return;
    }
  }
}

} // namespace

void RefreshBuilderHelpTabs() {
  if (!PaneForm) return;
  // Tabs before tree, here and for the project, since the tree shows the topics of the tab
  // selected in them.
  FillHelpTabs(HelpStores.Builder, PaneForm->BuilderHelpTabs, 1);
  FillHelpTree(HelpStores.Builder, PaneForm->BuilderHelpTabs, PaneForm->TreeHelpProc, 25);
}

void RefreshProjectHelpTabs() {
  if (!PaneForm) return;
  FillHelpTabs(HelpStores.Project, PaneForm->ProjectHelpTabs, 0);
  // A project without help tabs has no topics: its tree is emptied (the
  // source tabs then show the builder's help alone).
  if (PaneForm->ProjectHelpTabs && PaneForm->ProjectHelpTabs->Tabs().Count() == 0 &&
      PaneForm->Tree_HelpProc_Project)
    BuildTreeFromLines(PaneForm->Tree_HelpProc_Project, 26, Str(), Str());
  FillHelpTree(HelpStores.Project, PaneForm->ProjectHelpTabs, PaneForm->Tree_HelpProc_Project, 26);
}

void RefreshHelpTabsAndTrees() {
  RefreshBuilderHelpTabs();
  RefreshProjectHelpTabs();
}

void UpdateHelpSourceTabs(bool SelectProject) {
  TTabControl* T = LeftHelpPane.SourceTabs;
  if (!T) return;
  const bool Topics = ProjectTreeHasTopics();
  const int32_t N = T->Tabs().Count();
  // Rebuilt only when the count disagrees with the topics (one tab with topics, two without), so
  // that otherwise the user's choice survives.
  if ((Topics && N < 2) || (!Topics && N == 2)) SetSourceTabs(Topics);
  // With topics but no SelectProject the current source stays, unless the rebuild left none
  // selected. Without topics the builder's source is selected again.
  if (Topics && SelectProject)
    SelectSource(SourceNames[1]);
  else if (!Topics || T->TabIndex() < 0)
    SelectSource(SourceNames[0]);
}

void CreateProjectHelpTab() {
  TTabControl* T = LeftHelpPane.SourceTabs;
  if (!T) return;
  // Does not ask for topics, so an empty project gets its tab too, until UpdateHelpSourceTabs next
  // finds the tree empty. A second call only selects the tab.
  if (T->Tabs().Count() <= 1) SetSourceTabs(true);
  SelectSource(SourceNames[1]);
}

void ProjectHelpReplaced() {
  // The store is renewed first because the memo, tabs and tree below read it. The source tabs come
  // last because they depend on the rebuilt tree.
  TakeProjectHelp();
  if (THlpHeader_Memo* M = LeftHelpPane.ProjectMemo) {
    M->SetStore(&HelpStores.Project);
    // Without a key the refresh blanks the memo instead of looking up the former project's topic.
    M->CurrentKey.clear();
    M->RefreshContent();
  }
  RefreshProjectHelpTabs();
  UpdateHelpSourceTabs(true);
}

void CreateLeftHelpPane(TFormMain* Form) {
  PaneForm = Form;
  TPanel* Pane = Form->PnlLeftHelp;
  // A second build would save the pane's own hooks as the previous ones, and RefreshViewsAfterLoad
  // would then call itself without end.
  if (!Pane || LeftHelpPane.SourceTabs) return;
  // The chapter over the trees, its height remembered with the panels'.
  TPanel* Help = NewPanel(Form, Pane, "Pnl_LeftHelp_Help", alTop);
  Help->SetColor(HelpColour);
  // Restored before OnResize is assigned, so that this does not store the size again. Both use
  // panel number 42.
  RestorePanelSize(Help, 42, 250, false);
  Help->OnResize = [Form, Help](TObject*) {
    // Sizes before the start-up's end are the designer's: not kept.
    if (Form->StartupDone) StorePanelSize(Help, 42, false);
  };
  TSplitter* Split = CreateHelpProceduresSplitter(Pane, Help);
  Split->Name = "SplitterOverProcHelp";
  Split->SetColor(clWhite);
  TPanel* Trees = NewPanel(Form, Pane, "PnlTreeHelpProc", alClient);
  Trees->SetColor(clWhite);

  auto* Source = NewTabs(Form, Trees, "TabCtrl_LeftPanelSource", HelpColour, 22);
  Source->OnChange = [Form, Source](TObject*) { LeftPanelTabChange(*Form, Source); };
  LeftHelpPane.SourceTabs = Source;
  TNotebook* TreePages = NewNotebook(Form, Trees, "NB_LeftPanelTree");
  LeftHelpPane.TreePages = TreePages;
  TNotebook* HelpPages = NewNotebook(Form, Help, "NB_LeftPanelHelp");
  // The splitter beside the pane paints its bands by these heights.
  ControlServices.HelpLayoutHeights =
      [H = TWeak<TControl>(Help), T = TWeak<TControl>(Trees),
       N = TWeak<TControl>(TreePages)](int32_t& Header, int32_t& Procedures, int32_t& Notebook) {
        if (H) Header = H->Height();
        if (T) Procedures = T->Height();
        if (N) Notebook = N->Height();
      };
  LeftHelpPane.HelpPages = HelpPages;

  // Each source page: the store's tabs (hidden until it has some) over
  // its tree.
  Form->BuilderHelpTabs = NewTabs(Form, TreePages->Page(0), "TabCtrl_BuilderHelp", clWhite, 22);
  Form->BuilderHelpTabs->SetVisible(false);
  Form->BuilderHelpTabs->OnChange = [Form](TObject* S) { Form->BuilderHelpTabChange(S); };
  Form->ProjectHelpTabs = NewTabs(Form, TreePages->Page(1), "TabCtrl_ProjectHelp", clWhite, 22);
  Form->ProjectHelpTabs->SetVisible(false);
  Form->ProjectHelpTabs->OnChange = [Form](TObject* S) { Form->ProjectHelpTabChange(S); };
  // The form already has the trees; they are only moved onto their pages. A missing one is
  // skipped.
  for (auto [Tree, Page] : {std::pair{Form->TreeHelpProc, TreePages->Page(0)},
                            std::pair{Form->Tree_HelpProc_Project, TreePages->Page(1)}})
    if (Tree) {
      Tree->SetParent(Page);
      Tree->SetAlign(alClient);
      Tree->SetVisible(true);
    }

  auto* Builder = new THlpHeader_Memo_NoLeftPadding(Form);
  Builder->Name = "HlpPanel_Procedures";
  LeftHelpPane.BuilderMemo =
      TreeMemo(Builder, HelpPages->Page(0), Form->TreeHelpProc, Form->BuilderHelpTabs, 25);
  auto* Project = new THlpHeader_Memo_Project(Form);
  Project->Name = "HlpPanel_ProceduresProject";
  Project->SetStore(&HelpStores.Project);
  LeftHelpPane.ProjectMemo =
      TreeMemo(Project, HelpPages->Page(1), Form->Tree_HelpProc_Project, Form->ProjectHelpTabs, 26);

  // A topic chosen in a tree shows in the memo above it and is remembered
  // for the tab.
  PreviousProceduresHost = HelpProceduresHost;
  HelpProceduresHost.ShowTopic = [](bool Project, const Str& Topic) {
    THlpHeader_Memo* M = Project ? LeftHelpPane.ProjectMemo : LeftHelpPane.BuilderMemo;
    if (M) M->ShowTopic(std::string(Topic.View()));
  };
  HelpProceduresHost.CurrentTab = [Form](bool Project) {
    TTabControl* T = Project ? Form->ProjectHelpTabs : Form->BuilderHelpTabs;
    const int32_t I = T ? T->TabIndex() : -1;
    // No tabs or no valid selection gives an empty name.
    return I >= 0 && I < T->Tabs().Count() ? T->Tabs()[I] : Str();
  };
  HelpProceduresHost.WriteHelpState = [](const Str& Section, const Str& Key, const Str& Topic) {
    // Any section other than "26" counts as the builder's slot 25.
    RememberHelpTab(Section == "26" ? 26 : 25, std::string(Key.View()), std::string(Topic.View()));
  };
  // Links in the pane's chapters lead through their trees.
  HelpMemoHost.StepTree = &StepHelpTree;
  HelpMemoHost.SelectTreeTopic = &SelectHelpTreeTopic;
  // Every read project (and New) brings its own help.
  PreviousRefreshViews = ProjectRoadHost.RefreshViewsAfterLoad;
  ProjectRoadHost.RefreshViewsAfterLoad = [] {
    // The earlier hook still runs, before the help is replaced.
    if (PreviousRefreshViews) PreviousRefreshViews();
    ProjectHelpReplaced();
  };
  // A save writes the project help as the panes edited it.
  PreviousStoreProjectHelp = ImportExportHost.StoreProjectHelp;
  // Unlike the hook above, this one takes the place of the earlier one, which is kept only for
  // unbinding.
  ImportExportHost.StoreProjectHelp = [] { StoreProjectHelp(); };

  // The hooks are bound by now, so a topic selected while the trees fill can reach its memo. The
  // last call reads the filled project tree and, given false, starts on the builder's source even
  // if the project has topics.
  SetSourceTabs(false);
  RefreshHelpTabsAndTrees();
  UpdateHelpSourceTabs(false);
}

void UnbindLeftHelpPane() {
  // Makes a second call harmless to the hosts: the saved hooks are emptied below and would
  // otherwise be installed as empty ones.
  if (!PaneForm) return;
  HelpProceduresHost = PreviousProceduresHost;
  PreviousProceduresHost = THelpProceduresHost{};
  ProjectRoadHost.RefreshViewsAfterLoad = PreviousRefreshViews;
  PreviousRefreshViews = nullptr;
  ImportExportHost.StoreProjectHelp = PreviousStoreProjectHelp;
  PreviousStoreProjectHelp = nullptr;
  // Only the pointers are dropped here; the controls were created with the form as their owner.
  LeftHelpPane = TLeftHelpPane{};
  PaneForm = nullptr;
}
