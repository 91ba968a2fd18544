/*
 * Sets up the main form's navigation and turns a chosen tree node into a shown page. A selection
 * in the main tree reaches TreeMainMenu_Change, which records it in the history, and
 * ShowPageForNode, which reads the node's table row, fills the title values, runs the page
 * procedure and switches the notebook. Paths and history replays are brought to that same
 * selection by NavigateToPath. NavigationState is shared by these steps: its counters tell the
 * change handler when code rather than the user moves the selection. A page procedure that arrives
 * while a grid is busy is remembered there and run later from a timer.
 */
#include "ui/main/navigation/UZUD_181_MainNavigation.h"

#include <string>
#include <vector>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"

// InitStandardTree copies TreeFont into each tree it prepares, so the font has to be complete
// before SetupNavigation touches the first tree.
TMainNavigation::TMainNavigation(TComponent* AOwner) : TComponent(AOwner) {
  Name = "Navigation";
  TreeFont.SetName("Tahoma");
  TreeFont.SetSize(8);
  TreeFont.SetStyle(fsBoldStyle);
}

TMainNavigation::~TMainNavigation() {
  // Nothing of the form is reached through the tree tables' host or the
  // controls' services any more.
  ResetTreeTablesHost();
  // These three handlers capture the form. ApplyExtensionsMode, also set by SetupNavigation,
  // captures nothing and can stay.
  ControlServices.GridGroupToggled = nullptr;
  ControlServices.GridSingleGroupChanged = nullptr;
  ControlServices.GridLinkedTableChanged = nullptr;
}

namespace {

void Fill(HDC DC, const RECT& R, COLORREF C) {
  HBRUSH B = CreateSolidBrush(C);
  FillRect(DC, &R, B);
  DeleteObject(B);
}

// A negative lfHeight asks for a character height, here 11 pixels, and not for a cell height. The
// caller owns the font: it must select it out of its DC and then delete it.
HFONT TitleFont(bool Bold) {
  LOGFONTA L{};
  L.lfHeight = -11;
  L.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
  lstrcpyA(L.lfFaceName, "Tahoma");
  return CreateFontIndirectA(&L);
}

// A row's number column written as text ("-1" or empty: none).
int32_t TextNumber(const Str& S, int32_t None) {
  // The caller decides what an empty column means: ShowPageForNode passes 0 for the help number
  // and -1 for the page procedure, where 0 is a valid index.
  if (S.Empty()) return None;
  return ReadTreeNumber(S.c_str(), S.Length());
}

} // namespace

// The icon gets a box of 18 by 18 pixels and the caption starts 24 pixels from the left. That
// start stays the same without an icon, so captions do not shift between trees.
void PaintTreeTitle(HDC DC, const RECT& Rect, const Str& Caption, TPicture* Icon) {
  Fill(DC, Rect, GetSysColor(COLOR_BTNFACE));
  if (Icon && !Icon->Empty())
    Icon->StretchDraw(DC, RECT{Rect.left + 1, Rect.top + 6, Rect.left + 19, Rect.top + 24});
  HFONT F = TitleFont(true);
  HGDIOBJ Old = SelectObject(DC, F);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, 0);
  RECT T{Rect.left + 24, Rect.top, Rect.right, Rect.bottom};
  DrawTextA(DC, Caption.c_str(), Caption.Length(), &T,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The font must leave the DC before it is deleted, since GDI does not free an object that is
  // still selected.
  SelectObject(DC, Old);
  DeleteObject(F);
}

// Tells whether a band number can be drawn from the header strip, which is cut into cells 15
// pixels wide with one cell's width not counted. A strip 75 wide gives (75 - 15) / 15 = 4, so
// bands 1 to 4 pass and 5 does not. Without a loaded strip no band passes.
bool IsPageTitleBand(int32_t Band) {
  const TBmpFrame* F = ControlServices.BandStrip;
  if (Band <= 0 || !F || !F->Colour.DC) return false;
  int32_t W = 0, H = 0;
  GetFrameSize(*F, W, H);
  return Band <= (W - 15) / 15;
}

void PaintPageTitle(HDC DC, const RECT& Rect, const TMainNavigation& Nav) {
  // Drawn off-screen and copied in one piece.
  const int32_t W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
  // An empty area leaves before any GDI object is made, so there is nothing to release on this
  // path.
  if (W <= 0 || H <= 0) return;
  HDC M = CreateCompatibleDC(DC);
  HBITMAP B = CreateCompatibleBitmap(DC, W, H);
  HGDIOBJ OldB = SelectObject(M, B);
  Fill(M, RECT{0, 0, W, H}, RGB(0xFF, 0xFF, 0xFF));
  // The lowest two pixel rows are the shadow line. Bands and texts below end at H - 2 to leave it
  // visible.
  Fill(M, RECT{0, H - 2, W, H}, GetSysColor(COLOR_BTNSHADOW));
  SetBkMode(M, TRANSPARENT);
  const struct {
    const Str* Text;
    int32_t Colour;
    bool Bold;
  } Parts[] = {{&Nav.TitleLeft, Nav.LeftColour, true}, {&Nav.TitleRight, Nav.RightColour, false}};
  // Each part stands on its header band (a band number of the strip; 0 or
  // a value beyond the strip is none); a right part without a band of its
  // own continues the left one. The item pages' white texts need theirs.
  int32_t Width[2] = {}, X = 8;
  HFONT Fonts[2] = {};
  // Both texts are measured before anything is drawn on the bands, because the left band's width
  // can depend on the right text. The fonts are kept for the drawing loop, which skips the same
  // empty parts and deletes each font that was made here.
  for (int32_t I = 0; I < 2; ++I) {
    if (Parts[I].Text->Empty()) continue;
    Fonts[I] = TitleFont(Parts[I].Bold);
    HGDIOBJ Old = SelectObject(M, Fonts[I]);
    SIZE S{0, 0};
    GetTextExtentPoint32A(M, Parts[I].Text->c_str(), Parts[I].Text->Length(), &S);
    Width[I] = S.cx;
    SelectObject(M, Old);
  }
  const int32_t Levels[2] = {IsPageTitleBand(Nav.Band) ? Nav.Band : 0,
                             IsPageTitleBand(Nav.SecondBand) ? Nav.SecondBand : 0};
  // With widths 100 and 60, LeftEnd is 110 and RightEnd is 170. If both parts have bands, the left
  // one covers 0 to 118 and the right one 106 to 178; with the left band alone it runs from 0 to
  // 178.
  const int32_t LeftEnd = 8 + Width[0] + 2, RightEnd = LeftEnd + Width[1];
  if (Levels[0])
    DrawListHeaderBand(M, Levels[0], clNone,
                       RECT{0, 0, (Levels[1] ? LeftEnd : RightEnd) + 8, H - 2});
  // Drawn after the left band, because the two overlap by 12 pixels and the right one has to lie
  // on top there.
  if (Levels[1] && Width[1] > 0)
    DrawListHeaderBand(M, Levels[1], clNone, RECT{LeftEnd - 4, 0, RightEnd + 8, H - 2});
  for (int32_t I = 0; I < 2; ++I) {
    const auto& P = Parts[I];
    if (P.Text->Empty()) continue;
    HGDIOBJ Old = SelectObject(M, Fonts[I]);
    SetTextColor(M, static_cast<COLORREF>(P.Colour) & 0xFFFFFF);
    RECT T{X, 0, X + Width[I] + 1, H - 2};
    DrawTextA(M, P.Text->c_str(), P.Text->Length(), &T,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(M, Old);
    DeleteObject(Fonts[I]);
    X += Width[I] + 2;
  }
  BitBlt(DC, Rect.left, Rect.top, W, H, M, 0, 0, SRCCOPY);
  // The bitmap is swapped out of the memory DC first, for it cannot be deleted while selected.
  SelectObject(M, OldB);
  DeleteObject(B);
  DeleteDC(M);
}

// ---- Set-up ----

namespace {
// The form whose main tree shows the first page after a project read.
TWeak<TFormMain> FirstPageForm;
} // namespace

// Runs after the form's controls exist. The navigation object comes first, since the bindings,
// title values and tree font used below live in it. Callbacks are installed before the trees are
// filled at the end, so the first fill already finds them in place.
void TFormMain::SetupNavigation() {
  auto* N = new TMainNavigation(this);
  Navigation = N;
  // The folder editing pages show the lists' folders again: drawn and
  // bound as the lists' trees are.
  TTreeNT* const FolderTrees[10] = {TreeFilesFoldersGridFiles, TreeFilesFoldersGridTempFiles,
                                    TreeLinksFoldersGridLinks, TreeRegsFoldersGridRegs,
                                    TreeTimesFoldersGridExecs, TreeFoldersGridSpecialSystemChanges,
                                    FolderEditPageTrees[0],    FolderEditPageTrees[1],
                                    FolderEditPageTrees[2],    FolderEditPageTrees[3]};
  TTreeNT* const GroupTrees[7] = {Tree_GroupsFiles,
                                  Tree_GroupsTempFiles,
                                  Tree_GroupsLinks,
                                  Tree_GroupsRegs,
                                  Tree_GroupsInis,
                                  Tree_GroupsExecs,
                                  Tree_GroupsSpecialSystemChanges};
  std::vector<TTreeNT*> All = {TreeMainMenu, TreeHelpProc, Tree_HelpProc_Project};
  All.insert(All.end(), std::begin(FolderTrees), std::end(FolderTrees));
  All.insert(All.end(), std::begin(GroupTrees), std::end(GroupTrees));
  auto Background = [](TTreeNT* T, HDC DC, const RECT& R) {
    HBRUSH B = CreateSolidBrush(ColorToRGB(T->Color()));
    FillRect(DC, &R, B);
    DeleteObject(B);
  };
  for (TTreeNT* T : All) {
    if (!T) continue;
    InitStandardTree(T);
    T->SetItemHeight(ScaleByScreenFactor(16));
    T->OnOwnerDraw = [](TTreeNT* Tree, TTreeNTNode* Node, HDC DC, bool& Handled, uint32_t State,
                        const RECT& R) { DrawNavigationNode(Tree, Node, DC, Handled, State, R); };
  }
  // A tree's place in FolderTrees is also its index in N->Folders, and GroupTrees pairs with
  // N->Groups in the same way. Reordering either array gives its trees other bindings.
  for (int32_t I = 0; I < 10; ++I) {
    if (!FolderTrees[I]) continue;
    BindTree(FolderTrees[I], &N->Folders[I]);
    FolderTrees[I]->OnDrawBackground = Background;
    FolderTrees[I]->OnHint = [this](TTreeNT* T, TTreeNTNode* Node, Str& Hint) {
      FolderNodeHint(T, Node, Hint);
    };
  }
  for (int32_t I = 0; I < 7; ++I) {
    if (!GroupTrees[I]) continue;
    BindTree(GroupTrees[I], &N->Groups[I]);
    InitGroupTreeColours(GroupTrees[I]);
    GroupTrees[I]->OnDrawBackground = Background;
  }
  BindTree(TreeHelpProc, &N->HelpProc);
  BindTree(Tree_HelpProc_Project, &N->HelpProcProject);

  // The main tree and its page display.
  TTreeBinding& B = N->Main;
  BindTree(TreeMainMenu, &B);
  // This tree already went through InitStandardTree in the loop above; InitMainMenuTree repeats
  // that and adds the click, key and page callbacks that the other trees do not get.
  InitMainMenuTree(TreeMainMenu);
  B.Notebook = NBPages;
  // The binding points straight at the navigation object's fields: ShowPageForNode writes the
  // title through these pointers and PaintPageTitle reads the fields when the title panel paints.
  // The object must therefore outlive the use of the binding.
  B.TitleLeft = &N->TitleLeft;
  B.TitleRight = &N->TitleRight;
  B.Band = &N->Band;
  B.SecondBand = &N->SecondBand;
  B.LeftColour = &N->LeftColour;
  B.RightColour = &N->RightColour;
  // ShowPageForNode calls this after it has written the title values, so the caption and the
  // repaint show the new page.
  B.OnPageShown = [this](int32_t) {
    PnlMDITitle->SetCaption(Navigation->TitleLeft);
    PnlMDITitle->Invalidate();
  };
  PnlMDITitle->OnPaint = [this](TObject*) {
    PaintPageTitle(PnlMDITitle->Canvas().Handle, PnlMDITitle->ClientRect(), *Navigation);
  };
  PnlTitleTreeView->OnPaint = [this](TObject*) {
    PaintTreeTitle(PnlTitleTreeView->Canvas().Handle, PnlTitleTreeView->ClientRect(),
                   PnlTitleTreeView->Caption(), &Navigation->TreeIcon);
  };
  OutlookMenu->OnItemClick = [this](TObject* S, const Str& Item) { OutlookMenuItemClick(S, Item); };

  // The tree tables reach the form through their host while it lives.
  TreeTablesHost.IDEPlus64 = [] { return GetIDEPlus64Setting(); };
  TreeTablesHost.SetMenuItemVisible = [this](const char* Name, bool Visible) {
    if (auto* I = dynamic_cast<TMenuItem*>(FindComponent(Str(Name)))) I->SetVisible(Visible);
  };
  TreeTablesHost.TreeReloaded = [this](int32_t Slot) {
    // A reload of a slot that is not on show needs no work here: choosing it later refreshes the
    // main tree from its table anyway.
    if (Slot == NavigationState.ShownSlot) RefreshTreeFromSlot(TreeMainMenu, Slot, true);
  };
  TreeTablesHost.ProjectExtensionsMode = [] { return GetExtensionsMode(); };
  // A project just read opens on the first node of the main tree (of the
  // main form living then).
  FirstPageForm = this;
  if (!ProjectRoadHost.ShowFirstPage)
    ProjectRoadHost.ShowFirstPage = [] {
      TFormMain* F = FirstPageForm.Get();
      TMFldStream* T = GetTreeTable(0);
      if (!F || !T || T->RowCount() == 0) return;
      // Builds a three-part path from the fixed head, the name of tree 0 and the first row's
      // tcTreeS text, in the form GetNodePath gives for a top-level node.
      F->NavigateToPath(Str("Global;") + SlotToTreeName(0) + Str(";") + T->GetString(tcTreeS, 0));
    };
  // A package type chosen in the settings reloads the trees of that mode.
  ControlServices.ApplyExtensionsMode = [](int32_t Mode) { ApplyExtensionsMode(Mode); };
  // What other areas put into the host before the form stays.
  if (!NavigationHost.PaletteDisplay) NavigationHost.PaletteDisplay = ScreenIsPalette;

  // The settings grids' state of the page: the page procedure shown last,
  // held back while a grid loads or stores a cell (its rows must not be
  // rebuilt under that cell) and run once the grid is done.
  NavigationHost.ClearGridPageState = [] {
    NavigationState.RememberedProc = -1;
    NavigationState.RememberedTree = 0;
    NavigationState.RememberedPending = false;
  };
  NavigationHost.RememberPageProcedure = [this](int32_t Proc, int32_t Param, TTreeNT* Tree) {
    NavigationState.RememberedProc = Proc;
    NavigationState.RememberedParam = Param;
    // The tree is kept by id and not by pointer, because it may be gone by the time the timer runs
    // the procedure.
    NavigationState.RememberedTree = Tree ? Tree->Id() : 0;
    // Pending is set just while a grid holds the lock. Otherwise ShowPageForNode runs the
    // procedure itself and the timer must not run it a second time.
    NavigationState.RememberedPending = GridChangeLock > 0;
    if (NavigationState.RememberedPending) SchedulePageProcedure();
  };
  NavigationHost.PageProceduresSuspended = [] { return GridChangeLock > 0; };
  // The property grids' row groups become steps of the history.
  ControlServices.GridGroupToggled = [this](TDrawGrid* G, bool Expanded) {
    RecordGridStep(G, Expanded);
  };
  // So are a grid's one-group view and a linked table opened in it.
  ControlServices.GridSingleGroupChanged = [this](TDrawGrid* G, bool On) {
    RecordGroupNavigation(G, On);
  };
  ControlServices.GridLinkedTableChanged = [this](TDrawGrid* G, bool Open) {
    RecordHistoryGridStep(G ? G->Id() : 0, Open, TGridStepKind::LinkedTable);
    UpdatePageButtons();
  };
  // The history's buttons and menu items.
  for (TMenuItem* I : {MIPrev, PageP1})
    if (I) I->OnClick = [this](TObject* S) { PagePrevClick(S); };
  for (TMenuItem* I : {MINext, PageN1})
    if (I) I->OnClick = [this](TObject* S) { PageNextClick(S); };
  if (PageT1) PageT1->SetShortCut(ShortCut('T', ssCtrl));
  UpdatePageButtons();

  // The trees show what the tables hold: the help procedure trees their
  // built-in texts, the main tree table 0 with the outlook item's icon.
  RefreshTreeFromSlot(TreeHelpProc, 25, true);
  RefreshTreeFromSlot(Tree_HelpProc_Project, 26, true);
  if (GetTreeTable(11)) RefreshExtensionsModeTrees(); // the dialogs' markers resolved
  NavigationState.ShownSlot = 0;
  // The outlook item's picture is copied, so the tree title paints from its own icon and does not
  // depend on the selected label.
  if (TCntLabel* L = OutlookMenu->SelectedItem())
    if (L->Picture) N->TreeIcon.Assign(&L->Picture->Picture());
  RefreshTreeFromSlot(TreeMainMenu, 0, true);
}

void TFormMain::InitStandardTree(TTreeNT* Tree) {
  if (!Tree) return;
  Tree->Font().Assign(Navigation->TreeFont);
  Tree->SetBorderStyle(bsNone);
  Tree->SetOptions(toShowButtons | toShowLines | toShowRoot | toAutoScroll | toReadOnly);
  Tree->OnChange = [this](TObject* S, TTreeNTNode* Node) { TreeViewChanged(S, Node); };
  Tree->OnExpanded = [this](TObject* S, TTreeNTNode* Node) { TreeViewExpanded(S, Node); };
  Tree->OnCollapsed = [this](TObject* S, TTreeNTNode* Node) { TreeViewCollapsed(S, Node); };
  Tree->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    TreeViewMouseDown(S, B, Sh, X, Y);
  };
}

void TFormMain::InitGroupTreeColours(TTreeNT* Tree) {
  if (!Tree) return;
  Tree->SetColor(clWhite);
  Tree->SetInnerColor(clWhite);
}

void TFormMain::InitMainMenuTree(TTreeNT* Tree) {
  if (!Tree) return;
  InitStandardTree(Tree);
  Tree->OnMouseClick = [this](TTreeNT* T, TTreeNTNode* Node, int32_t X, int32_t Y) {
    return TreeViewMouseClick(T, Node, X, Y);
  };
  Tree->OnKeyDown = [this](TObject* S, WORD& Key, TShiftState Sh) { TreeViewKeyDown(S, Key, Sh); };
  // Pages are shown through this callback, while OnChange keeps the general tree handling set by
  // InitStandardTree.
  SetTreeChangeCallback(
      Tree, [this](TTreeNT* T, TTreeNTNode* Node) { TreeMainMenu_Change_Global(T, Node); });
  // The project's page switches decide whether a page node may be toggled.
  SetTreeClickCallback(Tree, [](TTreeNTNode* Node, TMFldStream* Table, int32_t Row) {
    return !NavigationHost.MainTreeClickFilter ||
           NavigationHost.MainTreeClickFilter(Node, Table, Row);
  });
}

// The hint is the row's left title, or tcExtra when that is empty, followed by the right title as
// a comment: "Files" and "Shared" become "Files - Shared". A node without a row leaves Hint as it
// was.
void TFormMain::FolderNodeHint(TTreeNT*, TTreeNTNode* Node, Str& Hint) {
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0) return;
  Hint = NR.Table->GetString(tcTitleL, NR.Row);
  if (Hint.Empty()) Hint = NR.Table->GetString(tcExtra, NR.Row);
  const Str Comment = NR.Table->GetString(tcTitleR, NR.Row);
  if (!Comment.Empty()) Hint = Hint + " - " + Comment;
}

// ---- Tree events ----

void TFormMain::TreeViewChanged(TObject* Sender, TTreeNTNode* Node) {
  NavTreeChanged(dynamic_cast<TTreeNT*>(Sender), Node);
}

void TFormMain::TreeViewExpanded(TObject*, TTreeNTNode* Node) {
  NavTreeExpanded(Node);
}

void TFormMain::TreeViewCollapsed(TObject*, TTreeNTNode* Node) {
  NavTreeCollapsed(Node);
}

void TFormMain::TreeViewMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int32_t X,
                                  int32_t Y) {
  NavTreeMouseDown(dynamic_cast<TTreeNT*>(Sender), Button, X, Y);
}

bool TFormMain::TreeViewMouseClick(TTreeNT* Tree, TTreeNTNode* Node, int32_t X, int32_t) {
  return NavTreeMouseClick(Tree, Node, X);
}

void TFormMain::TreeViewKeyDown(TObject* Sender, WORD& Key, TShiftState Shift) {
  NavTreeKeyDown(dynamic_cast<TTreeNT*>(Sender), Key, Shift);
}

// ---- Pages ----

void TFormMain::OutlookMenuItemClick(TObject*, const Str& Item) {
  if (TCntLabel* L = OutlookMenu->SelectedItem())
    if (L->Picture && Navigation) Navigation->TreeIcon.Assign(&L->Picture->Picture());
  NavigationState.ShownSlot = TreeNameToSlot(Item, 0);
  PnlTitleTreeView->SetCaption(Item);
  PnlTitleTreeView->Invalidate();
  RefreshTreeFromSlot(TreeMainMenu, NavigationState.ShownSlot, false);
}

void TFormMain::TreeMainMenu_Change(TTreeNT* Tree, TTreeNTNode* Node, Str* SectionOut) {
  // NavigateToPath raises OutlookCount while it switches trees. Selections caused by refilling the
  // tree are ignored then, so no page flashes up before the wanted node is selected.
  if (NavigationState.OutlookCount > 0) return;
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0) return;
  // A default that ShowPageForNode replaces with the row's own number. It remains only if that
  // method finds no usable binding or row.
  SetPageHelpContext(45);
  // The user's own selection is recorded here. During NavigateToPath the count is above zero, and
  // that method pushes the path itself, so the same step is not entered twice.
  if (NavigationState.NavigationCount == 0 && Node->Selected()) {
    MarkCurrentNode(Node);
    PushNavigationHistory(GetNodePath(Node), 0);
    UpdatePageButtons();
  }
  ShowPageForNode(Tree, Node->Text(), NR.Row, SectionOut);
}

void TFormMain::TreeMainMenu_Change_Global(TTreeNT* Tree, TTreeNTNode* Node) {
  TreeMainMenu_Change(Tree, Node, &NavigationState.CurrentSection);
}

// The number is kept in three places so that the tree and the notebook give the same help topic as
// the state.
void TFormMain::SetPageHelpContext(int32_t Number) {
  NavigationState.HelpContext = Number;
  if (TreeMainMenu) TreeMainMenu->HelpContext = Number;
  if (NBPages) NBPages->HelpContext = Number;
}

// Shows the page described by one table row. The order matters: title values first, then
// OnPageShown, then the page procedure, and the notebook switch last, so the page is prepared
// before it becomes visible. SectionOut may be null.
void TFormMain::ShowPageForNode(TTreeNT* Tree, const Str& Caption, int32_t Row, Str* SectionOut) {
  // Drops a procedure still waiting for the previous page, which would otherwise run after this
  // one is shown. This happens even if the row is then refused.
  if (NavigationHost.ClearGridPageState) NavigationHost.ClearGridPageState();
  TTreeBinding* B = TreeBinding(Tree);
  // The row must lie within the bound table; a table with 5 rows accepts 0 to 4.
  if (!B || !B->Table || Row < 0 || Row >= B->Table->RowCount()) return;
  TMFldStream& T = *B->Table;
  B->CurrentRow = Row;
  const int32_t Page = T.GetInteger(tcPageNumber, Row);
  // The properties panel is requested just when the page number changes, so moving between nodes
  // of one page does not ask for it again.
  if (Page != NavigationState.CurrentPageNumber) {
    NavigationState.CurrentPageNumber = Page;
    if (NavigationHost.GetPropertiesPanelForPage) NavigationHost.GetPropertiesPanelForPage(Page);
  }
  if (NavigationHost.RefreshInstallerPagesRows) NavigationHost.RefreshInstallerPagesRows();
  SetPageHelpContext(TextNumber(T.GetString(tcHelp, Row), 0));
  if (SectionOut) *SectionOut = T.GetString(tcSection, Row);
  // The notebook page is looked up by this name. A row without a tcTitle uses the node's caption
  // instead.
  Str PageName = T.GetString(tcTitle, Row);
  if (PageName.Empty()) PageName = Caption;
  // The title values; a palette display draws the right part in the left
  // part's colours.
  const bool Palette = NavigationHost.PaletteDisplay && NavigationHost.PaletteDisplay();
  // The tcBGL value has two uses: band number for the page title and, below, colour of a bound
  // colour control.
  const int32_t Band = T.GetInteger(tcBGL, Row), Left = T.GetInteger(tcFGL, Row);
  if (B->TitleLeft) *B->TitleLeft = T.GetString(tcTitleL, Row);
  if (B->TitleRight) *B->TitleRight = T.GetString(tcTitleR, Row);
  if (B->Band) *B->Band = Band;
  if (B->LeftColour) *B->LeftColour = Left;
  if (B->SecondBand) *B->SecondBand = Palette ? Band : T.GetInteger(tcBGR, Row);
  if (B->RightColour) *B->RightColour = Palette ? Left : T.GetInteger(tcFGR, Row);
  if (TControl* C = B->ColourControl.Get()) {
    C->SetColor(static_cast<TColor>(Band));
    C->Invalidate();
  }
  if (B->OnPageShown) {
    // Called through a copy, so the function stays alive even if the handler replaces the one in
    // the binding.
    auto H = B->OnPageShown;
    H(Row);
  }
  // Stays -1 when no notebook page has the name; the notebook then keeps the page it shows.
  int32_t PageIndex = -1;
  if (TNotebook* NB = B->Notebook)
    for (int32_t I = 0; I < NB->PageCount(); ++I)
      if (SameTreeText(NB->Pages()[I], PageName)) {
        PageIndex = I;
        break;
      }
  if (StartupDone && NavigationHost.HelpPageSwitchBegins) NavigationHost.HelpPageSwitchBegins();
  const int32_t Proc = TextNumber(T.GetString(tcProc, Row), -1);
  // A binding's own procedures take precedence. Only the main tree falls back to the host's list,
  // and only while its binding has none.
  const std::vector<TPageProcedure>& Procs = B->PageProcedures.empty() && Tree == TreeMainMenu
                                                 ? NavigationHost.PageProcedures
                                                 : B->PageProcedures;
  // A number the table has no procedure for runs nothing.
  if (NavigationState.PageProceduresEnabled && Proc >= 0 && size_t(Proc) < Procs.size() &&
      Procs[size_t(Proc)]) {
    const int32_t Param = T.GetInteger(tcProcParam, Row);
    // Remembering comes before the suspension check. With GridChangeLock at 1 the call is stored
    // as pending and the timer starts, while the direct call below is skipped; with the lock at 0
    // nothing is pending and the procedure runs right here.
    if (NavigationHost.RememberPageProcedure)
      NavigationHost.RememberPageProcedure(Proc, Param, Tree);
    if (!NavigationHost.PageProceduresSuspended || !NavigationHost.PageProceduresSuspended()) {
      TPageProcedure P = Procs[size_t(Proc)];
      P(Param, *B);
    }
  }
  if (TNotebook* NB = B->Notebook) {
    if (Page >= 100 && Page <= 105 && NavigationHost.RefreshItemPanel)
      NavigationHost.RefreshItemPanel(Page);
    // Set only on a real change, so choosing another node of the same page does not switch the
    // notebook again.
    if (PageIndex >= 0 && NB->PageIndex() != PageIndex) NB->SetPageIndex(PageIndex);
    if (StartupDone && NavigationHost.ShowPageHelp) NavigationHost.ShowPageHelp();
  }
}

// Runs the remembered procedure once the grid has released its lock. The timer is created on first
// use, found again by name afterwards and owned by the form. It keeps ticking at 1 ms while the
// lock is held.
void TFormMain::SchedulePageProcedure() {
  auto* T = dynamic_cast<TTimer*>(FindComponent(Str("TimerPageProcedure")));
  if (!T) {
    T = new TTimer(this);
    T->Name = "TimerPageProcedure";
    T->SetInterval(1);
    T->OnTimer = [this, T](TObject*) {
      if (GridChangeLock > 0) return; // the grid is not done yet
      // Switched off before the procedure runs. If that procedure schedules another one, the timer
      // is enabled again, and switching it off afterwards would lose that request.
      T->SetEnabled(false);
      RunPendingPageProcedure();
    };
  }
  T->SetEnabled(true);
}

void TFormMain::RunPendingPageProcedure() {
  TNavigationState& S = NavigationState;
  if (!S.RememberedPending || S.RememberedProc < 0) return;
  // Cleared before the call so that one request runs at most once, also when the tree or the
  // procedure turns out to be missing below.
  S.RememberedPending = false;
  auto* Tree = dynamic_cast<TTreeNT*>(FindComponentById(S.RememberedTree));
  TTreeBinding* B = Tree ? TreeBinding(Tree) : nullptr;
  if (!B) return;
  const std::vector<TPageProcedure>& Procs =
      B->PageProcedures.empty() && Tree == TreeMainMenu ? NavigationHost.PageProcedures
                                                        : B->PageProcedures;
  // The index is checked again because the list may have changed since the procedure was
  // remembered.
  if (size_t(S.RememberedProc) >= Procs.size() || !Procs[size_t(S.RememberedProc)]) return;
  TPageProcedure P = Procs[size_t(S.RememberedProc)];
  P(S.RememberedParam, *B);
}

// ---- Paths ----

Str TFormMain::GetNodePath(const TTreeNTNode* Node) {
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0) return Str();
  std::vector<Str> Parts;
  for (const TTreeNTNode* N = Node; N; N = N->Parent()) {
    const TNodeRow R = NodeRow(N);
    Parts.push_back(R.Row >= 0 ? R.Table->GetString(tcTreeS, R.Row) : N->Text());
  }
  Str Tree;
  // The tree's name follows from the slot that holds the node's table. A table in no slot leaves
  // that part empty.
  for (int32_t S = 0; S < TreeSlotCount; ++S)
    if (GetTreeTable(S) == NR.Table) {
      Tree = SlotToTreeName(S);
      break;
    }
  std::string Path = "Global;";
  Path += Tree.View();
  // The parts were collected from the node up to its root, so they are joined backwards.
  for (auto It = Parts.rbegin(); It != Parts.rend(); ++It) {
    Path += ';';
    Path += It->View();
  }
  return Str(Path);
}

Str TFormMain::CurrentNodePath() {
  return TreeMainMenu ? GetNodePath(TreeMainMenu->Selected()) : Str();
}

// 0 stands for no current path, so callers get no id when nothing usable is selected.
int32_t TFormMain::CurrentNodeNavigationId() {
  const Str P = CurrentNodePath();
  return P.Empty() ? 0 : NavigationIdOfPath(P);
}

bool TFormMain::NavigateToNavigationId(int32_t Id) {
  return NavigateToPath(PathOfNavigationId(Id));
}

// Selects the node a path leads to, or undoes a grid step. False means that nothing was done: no
// tree, an empty path, a path that is already selected, or one that FindRowByPath cannot resolve.
// True does not promise a selected node, since the row may have none in the tree.
bool TFormMain::NavigateToPath(const Str& Path) {
  if (!TreeMainMenu || Path.Empty()) return false;
  if (TreeMainMenu->Selected() && SameTreeText(GetNodePath(TreeMainMenu->Selected()), Path))
    return false;
  int32_t Slot = -1, Row = -1;
  bool Step = false;
  if (!FindRowByPath(Path, Slot, Row, Step)) return false;
  const std::string_view V = Path.View();
  // The first part of the path names the outlook header: "Global" in a path such as
  // "Global;Tools;Parent".
  const Str Group(V.substr(0, V.find(';')));
  // From here to the matching decrement the change handler shows pages but records no history. A
  // new early return in between would leave recording switched off.
  ++NavigationState.NavigationCount;
  if (Step) {
    // A history step of a property grid is undone: its row group closes
    // again, it shows all its groups again or it leaves the linked table.
    const uint32_t GridId = Navigation ? Navigation->ReplayGrid : 0;
    const TGridStepKind Kind = Navigation ? Navigation->ReplayStepKind : TGridStepKind::GroupOpened;
    // The grid may no longer exist. Nothing is toggled then, but the history step is still
    // resolved.
    if (auto* G = dynamic_cast<TDrawGrid*>(FindComponentById(GridId))) {
      if (Kind == TGridStepKind::SingleGroup)
        LeaveSingleGroup(G);
      else if (Kind == TGridStepKind::LinkedTable)
        ReturnFromLinkedTable(G);
      else if (ToggleGridGroup)
        ToggleGridGroup(G);
    }
    ResolveHistoryGridStep();
  } else {
    const Str TreeName = SlotToTreeName(Slot);
    ++NavigationState.OutlookCount;
    OutlookMenu->SelectHeaderByCaption(Group);
    OutlookMenu->SelectItemByCaption(TreeName);
    // An outlook bar without that item still shows the tree.
    if (NavigationState.ShownSlot != Slot || TableOfTree(TreeMainMenu) != GetTreeTable(Slot))
      OutlookMenuItemClick(OutlookMenu, TreeName);
    // Lowered before the node is selected; otherwise TreeMainMenu_Change would return at once and
    // no page would be shown.
    --NavigationState.OutlookCount;
    TMFldStream* T = GetTreeTable(Slot);
    TTreeNTNode* Node = NodeOfRow(T, Row);
    if (IsNodeLive(Node) && Node->Tree() == TreeMainMenu) {
      if (TTreeNTNode* Old = NodeOfRow(T, FindCurrentRow(T))) TreeMainMenu->SelectNode(Old, false);
      // The selection is emptied first, so that selecting Node counts as a change even if the tree
      // already had it selected.
      TreeMainMenu->SetSelected(nullptr);
      TreeMainMenu->SetSelected(Node);
      // Checked again because the selection can run a page procedure, and the ancestors are worth
      // opening only while the tree still shows this table.
      if (TableOfTree(TreeMainMenu) == T)
        for (TTreeNTNode* P = Node->Parent(); P; P = P->Parent()) P->Expand(false);
      Node->MakeVisible();
    }
    PushNavigationHistory(Path, 0);
  }
  --NavigationState.NavigationCount;
  UpdatePageButtons();
  return true;
}

// ---- History ----

void TFormMain::UpdatePageButtons() {
  const bool Back = HistoryCanBack(), Forward = HistoryCanForward();
  for (TToolButton* B : {TBPage_Prev, TBPagePrev})
    if (B) B->SetEnabled(Back);
  for (TToolButton* B : {TBPage_Next, TBPageNext})
    if (B) B->SetEnabled(Forward);
  for (TMenuItem* I : {MIPrev, PageP1})
    if (I) I->SetEnabled(Back);
  for (TMenuItem* I : {MINext, PageN1})
    if (I) I->SetEnabled(Forward);
}

// Goes to the entry at the current history position. A position outside 0 to HistoryCount() - 1
// does nothing.
void TFormMain::ReplayCurrentPage() {
  const int32_t Pos = HistoryPosition();
  if (Pos < 0 || Pos >= HistoryCount()) return;
  ++NavigationState.ReplayCount;
  if (Navigation) {
    // Tells NavigateToPath which grid and which kind of step to undo. Both are reset after the
    // call, so that ordinary navigation does not act on an old grid.
    Navigation->ReplayGrid = HistoryGrid(Pos);
    Navigation->ReplayStepKind = HistoryStepKind(Pos);
  }
  NavigateToPath(HistoryPath(Pos));
  if (Navigation) {
    Navigation->ReplayGrid = 0;
    Navigation->ReplayStepKind = TGridStepKind::GroupOpened;
  }
  --NavigationState.ReplayCount;
  UpdatePageButtons();
}

void TFormMain::GoBackPage() {
  if (!HistoryCanBack()) return;
  // The position moves first and the entry found there is replayed: going back from 3 sets 2 and
  // replays entry 2. Forward works the same way with the next entry.
  --NavigationHistoryPosition;
  ReplayCurrentPage();
}

void TFormMain::GoForwardPage() {
  if (!HistoryCanForward()) return;
  ++NavigationHistoryPosition;
  ReplayCurrentPage();
}

void TFormMain::PagePrevClick(TObject*) {
  GoBackPage();
}

void TFormMain::PageNextClick(TObject*) {
  GoForwardPage();
}

// Replays the current entry without moving the position. If its node is still selected,
// NavigateToPath returns without doing anything.
void TFormMain::PageThisClick(TObject*) {
  ReplayCurrentPage();
}

// Records a toggled row group as a history step; a null grid is stored with id 0. The buttons
// follow at once, since the step can change whether back and forward are possible.
void TFormMain::RecordGridStep(TDrawGrid* Grid, bool Expanded) {
  RecordHistoryGridStep(Grid ? Grid->Id() : 0, Expanded);
  UpdatePageButtons();
}

// The step kind is stored so that a replay leaves the one-group view through LeaveSingleGroup
// instead of toggling a row group.
void TFormMain::RecordGroupNavigation(TDrawGrid* Grid, bool SingleGroupOn) {
  RecordHistoryGridStep(Grid ? Grid->Id() : 0, SingleGroupOn, TGridStepKind::SingleGroup);
  UpdatePageButtons();
}
