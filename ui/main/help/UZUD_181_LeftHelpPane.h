// The procedures pane at the left of the main window: the help chapter of
// the topic chosen in a help tree over the trees, the source tabs that
// switch between the builder's help ("ZUD") and the project's ("Project"),
// and above each tree the tabs of its store.
#pragma once

class TFormMain;
class TTabControl;
class THlpHeader_Memo;
class TNotebook;

struct TLeftHelpPane {
  TTabControl* SourceTabs = nullptr;
  TNotebook* HelpPages = nullptr; // NB_LeftPanelHelp
  TNotebook* TreePages = nullptr; // NB_LeftPanelTree
  THlpHeader_Memo* BuilderMemo = nullptr;
  THlpHeader_Memo* ProjectMemo = nullptr;
};
extern TLeftHelpPane LeftHelpPane;

// Builds the pane inside the form's PnlLeftHelp around its two help trees,
// fills the tabs and trees from the stores and binds the trees' topics to
// the memos. Unbind forgets the form.
void CreateLeftHelpPane(TFormMain* Form);
void UnbindLeftHelpPane();

// The tabs and the tree of the current tab, from the builder's store
// (tabs of mask 1, slot 25), from the project's (every tab, slot 26), both.
void RefreshBuilderHelpTabs();
void RefreshProjectHelpTabs();
void RefreshHelpTabsAndTrees();

// Keeps the source tabs in step with the project help: "Project" only
// while the project tree has topics; SelectProject selects it then.
void UpdateHelpSourceTabs(bool SelectProject);
// "Create Project Tab": both source tabs, "Project" selected.
void CreateProjectHelpTab();
// The project help as read (or emptied): the project memo blank, the
// project tabs and tree rebuilt, the source tabs in step.
void ProjectHelpReplaced();
