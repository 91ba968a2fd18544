/*
 * Runs the help navigator, a window with three pages laid over one another: a topic tree, a
 * chapter list and a word search. Every page leads to a help key, which the Go actions hand to
 * ShowInSecondHelpWindow; no help text is shown here. Tree and chapters come from the builder's
 * store, while the search prefers the store of the current page's help panel. ShowHelpNavigator
 * makes the window when there is none, and closing frees it, which stores its placement and clears
 * Form_HelpFind.
 */
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"

#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/help/UZUD_181_HelpCommands.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/Menus.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "text/Strut.h"

// The one open navigator, or null. ShowHelpNavigator sets it and the destructor clears it, so null
// means that a new one has to be made.
TForm_HelpFind* Form_HelpFind = nullptr;

namespace {

constexpr TColor PageColour = static_cast<TColor>(14811135);
const char* const PageNames[] = {"Arguments", "Chapters", "Search"};

THelpStore* BuilderStore() {
  return HelpMemoHost.BuilderStore;
}

// The store the search reads: the page's help panel's, else the builder's.
THelpStore* SearchStore() {
  // Three cases fall through to the builder's store: no callback set, no memo returned, or a memo
  // without a store. The result can still be null, so callers test it.
  THlpHeader_Memo* M = HelpMemoHost.PageMemo ? HelpMemoHost.PageMemo() : nullptr;
  if (M && M->Store()) return M->Store();
  return BuilderStore();
}

bool Authoring() {
  return HelpMemoHost.Authoring && HelpMemoHost.Authoring();
}

// Every page fills the same client area, so ShowPage has to keep just one of them visible.
TPanel* NewPage(TForm* Owner) {
  auto* P = new TPanel(Owner);
  P->ShowCaption = false;
  P->SetParent(Owner);
  P->SetAlign(alClient);
  P->SetBevelOuter(bvNone);
  P->SetColor(PageColour);
  return P;
}

TButton* NewButton(TForm* Owner, TPanel* Page, const char* Caption) {
  auto* B = new TButton(Owner);
  B->SetParent(Page);
  B->SetCaption(Caption);
  // Only the size lasts; Layout gives each button its place.
  B->SetBounds(0, 0, 75, 23);
  return B;
}

// Fills a list with result lines (name 0x02 0x02 key), keeping the keys.
void FillLines(TListBox* List, const std::string& Lines, std::vector<std::string>& Keys) {
  // List and keys are emptied together, since each line holds an index into Keys and an old index
  // would point at a wrong key.
  List->Items().Clear();
  Keys.clear();
  ForEachCrLfLine(Lines, [&](std::string_view Line) {
    if (Line.empty()) return;
    // The index travels with the line because the lists are sorted. "Beta" then "Alpha" get 0 and
    // 1; the list shows Alpha first, and its 1 still finds the right key where its row 0 would
    // not.
    Keys.push_back(HelpResultKey(Line));
    List->Items().Add(Str(HelpResultName(Line)), static_cast<intptr_t>(Keys.size() - 1));
  });
}

// The key behind the selected line, found through the index stored with it. With nothing selected
// or an index out of range it is empty, which the Go methods take as nothing to do.
std::string KeyOfChosen(TListBox* List, const std::vector<std::string>& Keys) {
  const int32_t I = List->ItemIndex();
  if (I < 0) return {};
  const intptr_t K = List->Items().ObjectAt(I);
  return K >= 0 && static_cast<size_t>(K) < Keys.size() ? Keys[static_cast<size_t>(K)]
                                                        : std::string();
}

} // namespace

TForm_HelpFind::TForm_HelpFind(TComponent* AOwner) : TForm(AOwner) {
  Name = "Form_HelpFind";
  SetCaption("Pakrana Help");
  SetClientSize(345, 270);
  // Lets the form's OnKeyDown see Escape and Return before the focused control does.
  KeyPreview = true;
  SetFormStyle(fsStayOnTop);
  PageTabs = new TTabControl(this);
  PageTabs->SetParent(this);
  PageTabs->SetAlign(alTop);
  PageTabs->SetHeight(26);
  for (const char* N : PageNames) PageTabs->Tabs().Add(Str(N));
  PageTabs->OnChange = [this](TObject*) {
    const int32_t I = PageTabs->TabIndex();
    if (I >= 0 && I < 3) ShowPage(PageNames[I]);
  };
  // Arguments
  Pnl_Arguments = NewPage(this);
  ArgumentTabs = new TTabControl(this);
  ArgumentTabs->SetParent(Pnl_Arguments);
  ArgumentTabs->OnChange = [this](TObject*) { FillArguments(); };
  Tree_Arguments = new TTreeNT(this);
  Tree_Arguments->Name = "Tree_Arguments";
  Tree_Arguments->SetParent(Pnl_Arguments);
  Tree_Arguments->SetBorderStyle(bsNone);
  Tree_Arguments->SetOptions(toShowButtons | toShowLines | toShowRoot | toAutoScroll | toReadOnly);
  Tree_Arguments->SetItemHeight(ScaleByScreenFactor(16));
  // The tree now refers to a member of this form, so the destructor has to undo the binding.
  BindTree(Tree_Arguments, &FArgumentsBinding);
  // Selecting only remembers the topic; the double click, the menu, the button and Return open it.
  Tree_Arguments->OnChange = [this](TObject*, TTreeNTNode* Node) { ArgumentChosen(Node); };
  Tree_Arguments->OnDblClick = [this](TObject*) { GoArguments(); };
  PU_HlpArgumentsTree = new TPopupMenu(this);
  PU_HlpArgumentsTree->Name = "PU_HlpArgumentsTree";
  PU_HlpArgumentsTree->Items()->Add(NewItem(
      this, Str("Go to"), 0, [this](TObject*) { GoArguments(); }, Str("MI_HlpGoTo")));
  PU_HlpArgumentsTree->Items()->Add(NewItem(
      this, Str("Expand all"), 0, [this](TObject*) { Tree_Arguments->FullExpand(); },
      Str("MI_HlpExpandAll")));
  PU_HlpArgumentsTree->Items()->Add(NewItem(
      this, Str("Collapse all"), 0, [this](TObject*) { Tree_Arguments->FullCollapse(); },
      Str("MI_HlpCollapseAll")));
  Tree_Arguments->SetPopupMenu(PU_HlpArgumentsTree);
  BtnGoArguments = NewButton(this, Pnl_Arguments, "Go");
  BtnGoArguments->OnClick = [this](TObject*) { GoArguments(); };
  BtnClose = NewButton(this, Pnl_Arguments, "Close");
  // Chapters
  PnlChapters = NewPage(this);
  LB_Chapters = new TListBox(this);
  LB_Chapters->SetParent(PnlChapters);
  LB_Chapters->SetSorted(true);
  LB_Chapters->OnClick = [this](TObject*) {
    BtnGo_Chapters->SetEnabled(LB_Chapters->ItemIndex() >= 0);
  };
  LB_Chapters->OnDblClick = [this](TObject*) { GoChapters(); };
  BtnGo_Chapters = NewButton(this, PnlChapters, "Go");
  // Stays off until a line is selected; OnClick and ChooseChapter turn it on.
  BtnGo_Chapters->SetEnabled(false);
  BtnGo_Chapters->OnClick = [this](TObject*) { GoChapters(); };
  BtnClose_Chapters = NewButton(this, PnlChapters, "Close");
  // Search
  PnlMain = NewPage(this);
  auto* Text = new TLabel(this);
  Text->SetParent(PnlMain);
  Text->SetCaption("Text");
  Text->SetBounds(8, 8, 30, 13);
  EWords = new TEdit(this);
  EWords->SetParent(PnlMain);
  BtnFind = NewButton(this, PnlMain, "&Find");
  BtnFind->OnClick = [this](TObject*) { Find(); };
  LB_Results = new TListBox(this);
  LB_Results->SetParent(PnlMain);
  LB_Results->SetSorted(true);
  LB_Results->OnDblClick = [this](TObject*) { GoResults(); };
  LblArguments = new TLabel(this);
  LblArguments->SetParent(PnlMain);
  LblArguments->SetCaption("No results");
  LblArguments->Font().SetColor(static_cast<TColor>(0x000080));
  BtnOk = NewButton(this, PnlMain, "Go");
  BtnOk->SetEnabled(false);
  BtnOk->OnClick = [this](TObject*) { GoResults(); };
  BtnClose_Search = NewButton(this, PnlMain, "Close");
  for (TButton* B : {BtnClose, BtnClose_Chapters, BtnClose_Search})
    B->OnClick = [this](TObject*) { Close(); };
  // Set after all controls exist, because Layout places every one of them.
  OnResize = [this](TObject*) { Layout(); };
  // Key is set to 0 so that the focused control does not act on it too. Return follows the visible
  // page; on the search page it opens the result when the list has the focus and searches
  // otherwise.
  OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
    if (Key == VK_ESCAPE) {
      Key = 0;
      Close();
    } else if (Key == VK_RETURN) {
      Key = 0;
      const std::string P = PageName();
      if (P == "Search")
        LB_Results->Focused() ? GoResults() : Find();
      else if (P == "Chapters")
        GoChapters();
      else
        GoArguments();
    }
  };
  // Freed rather than hidden, so that the destructor runs and the next call builds the window with
  // fresh lists.
  OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
  // Hides the other two pages, which were all created visible on the same area.
  ShowPage("Search");
  FillChapters();
  ArgumentTabs->Tabs().Clear();
  if (THelpStore* St = BuilderStore())
    for (const std::string& T : ParseHelpTabs(St->Read(HelpTabsKey), 2))
      ArgumentTabs->Tabs().Add(Str(T));
  // The tab is chosen before FillArguments, which only empties the tree while no tab is selected.
  if (ArgumentTabs->Tabs().Count() > 0) ArgumentTabs->SetTabIndex(0);
  FillArguments();
  Layout();
}

TForm_HelpFind::~TForm_HelpFind() {
  // Undone while both tree and binding exist; the member is destroyed right after this body.
  BindTree(Tree_Arguments, nullptr);
  // Placements belong to the first running builder.
  if (!OtherInstanceRunning) SaveFormPosition(this);
  // Another navigator's pointer is left alone.
  if (Form_HelpFind == this) Form_HelpFind = nullptr;
}

void TForm_HelpFind::Layout() {
  // H is the height of a page, below the tabs. With a client area of 345 x 270 and tabs 26 high it
  // is 244: Close lies at (266, 215), Go at (187, 215), and the chapter list is 337 x 207. The
  // std::max calls keep sizes from going negative in a very small window.
  const int32_t W = ClientWidth(), H = ClientHeight() - PageTabs->Height();
  auto Buttons = [&](TButton* Go, TButton* Close) {
    Close->SetBounds(W - 4 - 75, H - 29, 75, 23);
    Go->SetBounds(W - 4 - 75 - 4 - 75, H - 29, 75, 23);
  };
  Buttons(BtnGoArguments, BtnClose);
  Buttons(BtnGo_Chapters, BtnClose_Chapters);
  Buttons(BtnOk, BtnClose_Search);
  ArgumentTabs->SetBounds(0, 0, W, 23);
  Tree_Arguments->SetBounds(4, 26, W - 8, std::max(0, H - 33 - 26));
  LB_Chapters->SetBounds(4, 4, W - 8, std::max(0, H - 33 - 4));
  BtnFind->SetBounds(W - 4 - 75, 4, 75, 21);
  EWords->SetBounds(40, 4, std::max(0, W - 4 - 75 - 4 - 40), 21);
  LB_Results->SetBounds(4, 30, W - 8, std::max(0, H - 33 - 30));
  LblArguments->SetBounds(8, H - 29 + 2, 200, 13);
}

// Name must be spelled as in PageNames. Any other name hides all three pages, and PageName then
// answers "Search".
void TForm_HelpFind::ShowPage(const char* Name) {
  const std::string N = Name;
  Pnl_Arguments->SetVisible(N == "Arguments");
  PnlChapters->SetVisible(N == "Chapters");
  PnlMain->SetVisible(N == "Search");
  // The tab is set only when it differs, so a call from PageTabs->OnChange does not set it again.
  for (int32_t I = 0; I < 3; ++I)
    if (N == PageNames[I] && PageTabs->TabIndex() != I) PageTabs->SetTabIndex(I);
}

const char* TForm_HelpFind::PageName() const {
  if (Pnl_Arguments->Visible()) return "Arguments";
  if (PnlChapters->Visible()) return "Chapters";
  return "Search";
}

// Without a store the list is simply empty. Refilling drops the selection, so Go is switched off
// again.
void TForm_HelpFind::FillChapters() {
  std::string List;
  if (THelpStore* St = BuilderStore()) ListHelpChapters(*St, List);
  FillLines(LB_Chapters, List, FChapterKeys);
  BtnGo_Chapters->SetEnabled(false);
}

void TForm_HelpFind::FillArguments() {
  // Cleared first, so that Go cannot open a topic of the tab shown before.
  ArgumentKey.clear();
  THelpStore* St = BuilderStore();
  if (!St || ArgumentTabs->TabIndex() < 0) {
    Tree_Arguments->Items()->Clear();
    return;
  }
  // The tree of the tab, its remembered topic chosen again.
  FillHelpTree(*St, ArgumentTabs, Tree_Arguments, 27);
  // Called directly, so that ArgumentKey follows the selected node whether or not filling the tree
  // raised OnChange.
  ArgumentChosen(Tree_Arguments->Selected());
}

void TForm_HelpFind::ArgumentChosen(TTreeNTNode* Node) {
  const TNodeRow R = NodeRow(Node);
  // A node without a table row stands for no topic, so nothing is remembered for it.
  if (!R.Table || R.Row < 0) return;
  ArgumentKey = std::string(R.Table->GetString(tcTitle, R.Row).View());
  const int32_t T = ArgumentTabs->TabIndex();
  // The topic is remembered under its tab's name, with the same 27 that FillArguments gives to
  // FillHelpTree. The range check covers the case of no selected tab.
  if (T >= 0 && T < ArgumentTabs->Tabs().Count())
    RememberHelpTab(27, HelpTabName(std::string(ArgumentTabs->Tabs()[T].View())), ArgumentKey);
}

void TForm_HelpFind::Find() {
  // Looked up at each search, so the search follows the page that is current now and not the one
  // from when the window opened.
  THelpStore* St = SearchStore();
  if (!St) return;
  std::string Results;
  SearchHelpWords(*St, std::string(EWords->Text().View()), Authoring(), Results);
  FillLines(LB_Results, Results, FResultKeys);
  const int32_t N = LB_Results->Items().Count();
  // Go is on exactly when there are results; the first line is then selected below, so Go has a
  // key at once.
  BtnOk->SetEnabled(N > 0);
  LblArguments->SetCaption(N > 0 ? Str(std::to_string(N) + " arguments found.")
                                 : Str("No results"));
  if (N > 0) LB_Results->SetItemIndex(0);
}

bool TForm_HelpFind::ChooseChapter(const std::string& Key) {
  const int32_t N = LB_Chapters->Items().Count();
  // The end first, so that the chosen line comes into view.
  if (N > 0) LB_Chapters->SetItemIndex(N - 1);
  // Goes through the rows as shown and reaches each key by the row's stored index, because sorting
  // has parted the row order from FChapterKeys. The first match wins.
  for (int32_t I = 0; I < N; ++I) {
    const intptr_t K = LB_Chapters->Items().ObjectAt(I);
    if (K >= 0 && static_cast<size_t>(K) < FChapterKeys.size() &&
        HelpSameText(FChapterKeys[static_cast<size_t>(K)], Key)) {
      LB_Chapters->SetItemIndex(I);
      // Switched on here, without relying on OnClick to do it for a selection made by code.
      BtnGo_Chapters->SetEnabled(true);
      return true;
    }
  }
  // Takes back the selection of the last line made above, so that an unknown key leaves nothing
  // chosen.
  LB_Chapters->SetItemIndex(-1);
  BtnGo_Chapters->SetEnabled(false);
  return false;
}

void TForm_HelpFind::GoArguments() {
  if (!ArgumentKey.empty()) ShowInSecondHelpWindow(ArgumentKey);
}

void TForm_HelpFind::GoChapters() {
  const std::string K = KeyOfChosen(LB_Chapters, FChapterKeys);
  if (!K.empty()) ShowInSecondHelpWindow(K);
}

// The check on the key is needed although BtnOk is off without results: a double click and Return
// come here too.
void TForm_HelpFind::GoResults() {
  const std::string K = KeyOfChosen(LB_Results, FResultKeys);
  if (!K.empty()) ShowInSecondHelpWindow(K);
}

// An empty Key opens the search page and "." the topic tree. Any other Key opens the chapters with
// that chapter selected, or with none when it is not in the list.
void ShowHelpNavigator(const std::string& Key) {
  if (!Form_HelpFind) {
    Form_HelpFind = new TForm_HelpFind(HelpWindowHost.Owner);
    // Done before Show, so that the window appears in its stored place. The visibility set here
    // does not last, as Show follows in every case.
    RestoreFormPlacement(Form_HelpFind, false);
    // ReadPlacementRect accepts sizes from one pixel up, so a stored window may be too small to
    // use. One of 150 x 400 gets the constructor's client size of 345 x 270 again.
    if (Form_HelpFind->Width() < 200 || Form_HelpFind->Height() < 150)
      Form_HelpFind->SetClientSize(345, 270);
  }
  TForm_HelpFind* F = Form_HelpFind;
  if (Key.empty()) {
    F->ShowPage("Search");
  } else if (Key == ".") {
    F->ShowPage("Arguments");
  } else {
    F->ShowPage("Chapters");
    F->ChooseChapter(Key);
  }
  F->Show();
  F->BringToFront();
}
