/*
 * Connects the main form's settings grids to the project: it chooses which row table a grid shows,
 * keeps two language tab strips in step and names the entered cell's font under the grid.
 * BindInstallerPages saves the hooks in the shared host records and puts the form's own in their
 * place, and UnbindInstallerPages puts the saved ones back. Tree nodes arrive through
 * RunPageProcedure, which passes a kind and table index to ShowPageGridTable. PagesRefreshCount
 * stops one refresh from starting another, while GridsLock lets a table be requested without being
 * shown.
 */
#include "ui/main/project/UZUD_181_InstallerPages.h"

#include <string>

#include "fonts/FontUtEx.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/variables/UZUD_181_VarCommands.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"

// BuildInstallerPagesList writes its rows in this order. The names must stay in capitals, because
// they are searched for in a text that has been turned to capitals first.
const TInstallerPageName InstallerPageNames[InstallerPageCount] = {
    {"PAGE_INTR", "Introduction"},
    {"PAGE_READ", "'Read Me' page"},
    {"PAGE_CPYR", "Copyright informations"},
    {"PAGE_USER", "Input fields"},
    {"PAGE_TYPS", "Setup type selection"},
    {"PAGE_CUST", "Components selection"},
    {"PAGE_SEL1", "Generic selection page"},
    {"PAGE_OPT1", "Generic options page"},
    {"PAGE_SEL2", "Generic selection page 2"},
    {"PAGE_OPT2", "Generic options page 2"},
    {"PAGE_FLDR", "Target folder"},
    {"PAGE_LNKO", "Link options"},
    {"PAGE_SHRT", "Start menu"},
    {"PAGE_SEL3", "Generic selection page 3"},
    {"PAGE_OPT3", "Generic options page 3"},
    {"PAGE_INST", "Installation start"},
    {"PAGE_PRGR", "Installation progress"},
    {"PAGE_SEND", "Final page"},
};

TInstallerPagesHost InstallerPagesHost;

// A fresh record drops every hook at once, including those BindInstallerPages has set. The code
// here tests each of these hooks before calling it, so an empty record only skips the work.
void ResetInstallerPagesHost() {
  InstallerPagesHost = TInstallerPagesHost{};
}

// Kind is the position in Lists, so the order of its entries must follow the values of the pg
// constants.
const TObjsRows* PageGridTable(int32_t Kind, int32_t Index) {
  struct {
    TObjsRows* const* List;
    int32_t Count;
  } const Lists[PageGridKindCount] = {
      {PageGridRows, PageGridCount},
      {DialogGridRows, DialogGridCount},
      {UninstallerGridRows, UninstallerGridCount},
      {FormGridRows, FormGridCount},
      {BasicsGridRows, BasicsGridCount},
      {ProductGridRows, ProductGridCount},
  };
  // Kind has to be checked before the next line uses it as an index. ShowPageGridTable takes a
  // null result as nothing to attach.
  if (Kind < 0 || Kind >= PageGridKindCount) return nullptr;
  if (Index < 0 || Index >= Lists[Kind].Count) return nullptr;
  return Lists[Kind].List[Index];
}

// Bits 1 to 3 of FontSource lie outside the mask: 0x000E gives "#", while 0x0010 goes on to the
// name. Only the low byte of Charset counts, so 0x01CC is looked up as 0xCC.
Str FontIndicatorText(int32_t FontSource, int32_t Charset, const Str& FontName) {
  if ((FontSource & 0x7FF1) == 0) return Str("#");
  Str Name;
  CharsetName(Charset & 0xFF, Name);
  return Name + " [" + FontName + "]";
}

namespace {

// The one main form whose pages the plain-function services reach.
TFormMain* PagesForm = nullptr;

// Declared ahead because the hook set in BindInstallerPages calls it before its body appears.
void RefreshFontIndicator(TFormMain& F, TDrawGrid* Grid);

// The hook it serves is a plain function pointer, which cannot capture a form, so the form is
// reached through PagesForm.
void RefreshUninstallerPageChecks() {
  if (PagesForm) PagesForm->UpdateUninstallPageChecks();
}

// What the form replaced in the shared records, put back when it unbinds.
struct TSavedHosts {
  std::function<TDrawGrid*(TControl*)> GridOfLanguageTabs;
  std::function<void(TWinControl*)> GridCellEntered;
  std::function<void(TDrawGrid*)> RefreshFontIndicator;
  void (*RefreshUninstallerPages)() = nullptr;
  decltype(TControlServices::RunGroupButton) RunGroupButton;
  decltype(TControlServices::ToggleRowGroup) ToggleRowGroup;
  std::function<void()> RefreshLanguageTabs;
  std::function<void()> RefreshPagesAndTexts;
  std::function<void()> RefreshTextViews;
  std::function<void()> RefreshInstallerPagesRows;
  // The whole list is kept, as binding replaces all of its slots and not just the ones it fills.
  std::vector<TPageProcedure> PageProcedures;
  bool Bound = false;
};
TSavedHosts Saved;

// The kinds not named here share Grid_Pages. An unknown kind would land there too, so
// ShowPageGridTable checks the range first.
TDrawGrid* GridOfKind(TFormMain& F, int32_t Kind) {
  switch (Kind) {
  case pgBasics: return F.Grid_Basics;
  case pgBasicsLng: return F.Grid_BasicsLng;
  default: return F.Grid_Pages;
  }
}

// Testing Grid itself keeps a null argument from matching a form grid that is also null.
// Grid_Basics has no language strip and gives null.
TTabControl* TabsOfGrid(TFormMain& F, TDrawGrid* Grid) {
  if (Grid && Grid == F.Grid_Pages) return F.TABWizardPages;
  if (Grid && Grid == F.Grid_BasicsLng) return F.TabBasicsLng;
  return nullptr;
}

// A language tab strip on a notebook page, holding Grid over a status
// panel.
TTabControl* MakeLanguageTabs(TFormMain& F, const char* Name, const char* Page, TDrawGrid* Grid,
                              const char* StatusName, TPanel*& Status) {
  TNotebook* NB = F.NBPages;
  // The strip takes the grid's present place, so the parent is read before the grid is moved into
  // the strip further down. Without a parent the notebook page of the given name serves instead.
  TWinControl* Host = Grid ? Grid->Parent() : nullptr;
  if (!Host && NB) Host = NB->Page(NB->Pages().IndexOf(Page));
  if (!Host) return nullptr;
  auto* Tabs = new TTabControl(&F);
  Tabs->Name = Name;
  Tabs->SetParent(Host);
  Tabs->SetAlign(alClient);
  F.InitStandardTabControl(Tabs);
  Status = new TPanel(&F);
  Status->Name = StatusName;
  Status->SetParent(Tabs);
  Status->SetAlign(alBottom);
  Status->SetHeight(18);
  Status->SetBevelOuter(bvNone);
  Status->Alignment = taLeftJustify;
  Status->SetCaption(Str());
  // The font indicator's caption on its band ("#": no charset to show).
  Status->ShowCaption = false;
  // The capture copies the pointer that Status refers to at this moment, so the handler does not
  // depend on the caller's variable later.
  Status->OnPaint = [Status](TObject*) { PaintCharsetCaption(Status, Status->Canvas().Handle); };
  if (Grid) {
    Grid->SetParent(Tabs);
    Grid->SetAlign(alClient);
  }
  return Tabs;
}


// The pages whose properties panels the main window makes.
const int32_t PanelPages[] = {100, 101, 102, 103, 104, 105, 205, 206, 207, 208, 250, 300,
                              301, 302, 303, 304, 305, 306, 307, 308, 501, PageExtensionCab,
                              PageAdditionalCab};

// Filters the conditional variables' list by their kind (1 single
// condition, 2 multiple conditions); 0 lists them all.
void FilterConditionalVariables(int32_t Kind) {
  TMainStream_Info& T = VariableTable(1);
  if (!T.Stream) return;
  TFilterInfo& F = T.Views[0].Filter;
  F.FolderField = Str("@FLD@CondType");
  F.FolderSearchFlags = 1;
  SetListFolderFilter(T, 0, Str(), Kind, 0, nullptr);
  // Kind 0 switches the view's filter off, while 1 or 2 switches it on with the value just passed
  // to SetListFolderFilter.
  SetViewListFilter(T, 0, Kind != 0);
  // Comes last, so that the current row is settled against the list as it is now filtered.
  SyncTableCurrentRow(T);
}

} // namespace

// ---- Binding ----

void TFormMain::BindInstallerPages() {
  // A second bind would save the form's own hooks as the earlier ones, and unbinding would then
  // put back lambdas that still hold this form.
  if (Saved.Bound) return;
  PagesForm = this;
  // A strip that already exists is kept, so binding again after an unbind does not build a second
  // one around the same grid.
  if (!TABWizardPages)
    TABWizardPages = MakeLanguageTabs(*this, "TABWizardPages", "WizardPages", Grid_Pages,
                                      "Pnl_SB_Pages", Pnl_SB_Pages);
  if (!TabBasicsLng)
    TabBasicsLng = MakeLanguageTabs(*this, "TabBasicsLng", "Basics Lng", Grid_BasicsLng,
                                    "Pnl_SB_BasicsLng", Pnl_SB_BasicsLng);
  if (TABWizardPages) {
    TABWizardPages->OnChanging = [this](TObject* S, bool& Allow) {
      TABWizardPagesChanging(S, Allow);
    };
    TABWizardPages->OnChange = [this](TObject* S) { TABWizardPagesChange(S); };
  }
  if (TabBasicsLng) TabBasicsLng->OnChange = [this](TObject* S) { TabBasicsLngChange(S); };

  // Each hook is saved before it is replaced. This one answers for the form's two strips and hands
  // any other control to the earlier hook, which it holds as its own copy.
  Saved.GridOfLanguageTabs = ControlServices.GridOfLanguageTabs;
  ControlServices.GridOfLanguageTabs = [this, Prev = Saved.GridOfLanguageTabs](TControl* Tabs) {
    if (Tabs && Tabs == TABWizardPages) return Grid_Pages;
    if (Tabs && Tabs == TabBasicsLng) return Grid_BasicsLng;
    return Prev ? Prev(Tabs) : static_cast<TDrawGrid*>(nullptr);
  };
  // Set before the grids place their cells: each cell's entry is hooked
  // when it is placed.
  Saved.GridCellEntered = ControlServices.GridCellEntered;
  ControlServices.GridCellEntered = [this, Prev = Saved.GridCellEntered](TWinControl* C) {
    ShowFontIndicator(C);
    if (Prev) Prev(C);
  };
  // A language tab's change: the indicator under its grid names the font
  // the entered cell has now.
  Saved.RefreshFontIndicator = ControlServices.RefreshFontIndicator;
  ControlServices.RefreshFontIndicator = [this](TDrawGrid* G) { RefreshFontIndicator(*this, G); };
  Saved.RefreshUninstallerPages = PerMachineServices.RefreshUninstallerPages;
  PerMachineServices.RefreshUninstallerPages = &RefreshUninstallerPageChecks;
  // The row-group buttons rebuild a grid's cells: the new cells take the
  // language of the grid's tab.
  Saved.RunGroupButton = ControlServices.RunGroupButton;
  ControlServices.RunGroupButton = [this](TControl* Button, const std::function<void(TControl*, int32_t)>& Op) {
    RunGridRowCallbackWithTabs(Button, Op);
  };
  Saved.ToggleRowGroup = ControlServices.ToggleRowGroup;
  ControlServices.ToggleRowGroup = [this](TControl* Button) { ToggleGridRowGroup(Button); };

  Saved.PageProcedures = NavigationHost.PageProcedures;
  // Every slot is emptied before the listed ones are filled, so number 4 stays without a
  // procedure. PageProcedureCount must be greater than 11 for the indexes below to fit.
  NavigationHost.PageProcedures.assign(PageProcedureCount, TPageProcedure());
  for (int32_t P : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11})
    NavigationHost.PageProcedures[size_t(P)] = [this, P](int32_t Param, TTreeBinding& B) {
      RunPageProcedure(P, Param, &B);
    };
  Saved.RefreshInstallerPagesRows = NavigationHost.RefreshInstallerPagesRows;
  NavigationHost.RefreshInstallerPagesRows = [this] {
    // The count is held during the refresh, so a call that comes back here from within it ends at
    // this test.
    if (PagesRefreshCount > 0 || !Grid_Pages) return;
    TLockRaise Lock(&PagesRefreshCount);
    RefreshGridRows(Grid_Pages);
  };

  Saved.RefreshLanguageTabs = ImportExportHost.RefreshLanguageTabs;
  ImportExportHost.RefreshLanguageTabs = [this] { FillLanguageTabs(); };
  Saved.RefreshPagesAndTexts = ProjectRoadHost.RefreshPagesAndTexts;
  // The tabs are filled first, because the grids refreshed next take their language from them. The
  // earlier hook runs after the form's own work.
  ProjectRoadHost.RefreshPagesAndTexts = [this, Prev = Saved.RefreshPagesAndTexts] {
    FillLanguageTabs();
    RefreshAllPageGrids();
    UpdateUninstallPageChecks();
    if (Prev) Prev();
  };
  Saved.RefreshTextViews = ProjectRoadHost.RefreshTextViews;
  ProjectRoadHost.RefreshTextViews = [this, Prev = Saved.RefreshTextViews] {
    RefreshAllPageGrids();
    if (Prev) Prev();
  };
  // The conditional variables' two nodes list one kind each; the panels follow the project's
  // languages and show the font of the cell entered under their grid.
  InstallerPagesHost.SetConditionalListFilter = FilterConditionalVariables;
  // This hook and the next capture nothing from the form; they find their panels by page number or
  // by grid.
  InstallerPagesHost.ReloadPanelLanguageFields = [] {
    for (int32_t Page : PanelPages)
      if (TPropertiesPanel* P = PanelForPage(Page)) P->ReloadLanguageTabs();
  };
  InstallerPagesHost.PanelStatusOfGrid = [](TDrawGrid* Grid) -> TControl* {
    TPropertiesPanel* P = Grid ? FindOwningPropertiesPanelAny(Grid) : nullptr;
    return P ? P->LanguageTabsRecord.HeaderPanel : nullptr;
  };
  // The first fill has to follow the hooks, since FillLanguageTabs calls ReloadPanelLanguageFields
  // at its end.
  Saved.Bound = true;
  BuildInstallerPagesList();
  FillLanguageTabs();
}

// The saved values overwrite whatever stands in the records now. Code that hooked the same records
// after this form must therefore unbind before it.
void TFormMain::UnbindInstallerPages() {
  if (!Saved.Bound) return;
  ControlServices.GridOfLanguageTabs = Saved.GridOfLanguageTabs;
  ControlServices.GridCellEntered = Saved.GridCellEntered;
  ControlServices.RefreshFontIndicator = Saved.RefreshFontIndicator;
  PerMachineServices.RefreshUninstallerPages = Saved.RefreshUninstallerPages;
  ControlServices.RunGroupButton = Saved.RunGroupButton;
  ControlServices.ToggleRowGroup = Saved.ToggleRowGroup;
  NavigationHost.PageProcedures = Saved.PageProcedures;
  NavigationHost.RefreshInstallerPagesRows = Saved.RefreshInstallerPagesRows;
  ImportExportHost.RefreshLanguageTabs = Saved.RefreshLanguageTabs;
  ProjectRoadHost.RefreshPagesAndTexts = Saved.RefreshPagesAndTexts;
  ProjectRoadHost.RefreshTextViews = Saved.RefreshTextViews;
  InstallerPagesHost.SetConditionalListFilter = nullptr;
  InstallerPagesHost.ReloadPanelLanguageFields = nullptr;
  InstallerPagesHost.PanelStatusOfGrid = nullptr;
  // Besides releasing the saved hooks, this clears Bound, so the form can be bound again.
  Saved = TSavedHosts{};
  if (PagesForm == this) PagesForm = nullptr;
}

// ---- Page procedures ----

void TFormMain::RunPageProcedure(int32_t Proc, int32_t Param, TTreeBinding* Binding) {
  Str Section, Extra;
  // Without a binding, or with a current row outside its table, Section and Extra stay empty and
  // the procedure still runs.
  if (Binding && Binding->Table && Binding->CurrentRow >= 0 &&
      Binding->CurrentRow < Binding->Table->RowCount()) {
    Section = Binding->Table->GetString(tcSection, Binding->CurrentRow);
    Extra = Binding->Table->GetString(tcExtra, Binding->CurrentRow);
  }
  // The pages grid's cells read and write the section of the node shown.
  auto PagesSection = [&] { SelectedPageSection = Section; };
  switch (Proc) {
  case 0:
    // Refreshes the table already shown, without choosing another.
    if (!Grid_Pages || PagesRefreshCount > 0) return;
    {
      TLockRaise Lock(&PagesRefreshCount);
      if (TABWizardPages) UpdateTabControlTag(TABWizardPages);
      RefreshGridRows(Grid_Pages);
    }
    return;
  case 1:
  case 10:
    // The section is set before the table is shown, because showing it already refreshes the cells
    // that read it.
    PagesSection();
    ShowPageGridTable(pgPages, Param);
    return;
  case 2:
    PagesSection();
    ShowPageGridTable(pgDialogs, Param);
    return;
  case 3:
    PagesSection();
    ShowPageGridTable(pgUninstallForm, Param);
    return;
  case 5: ShowPageGridTable(pgBasics, Param); return;
  case 6: ShowPageGridTable(pgBasicsLng, Param); return;
  case 7: CurrentFolderPageKind = Param; return;
  case 8:
    PagesSection();
    ShowPageGridTable(pgGeneral, Param);
    return;
  case 9:
    // Param packs two numbers: 0x0002000C filters the list by kind 2 and shows table 12. The
    // unsigned cast keeps a set top bit from spreading into the kind when shifting.
    if (InstallerPagesHost.SetConditionalListFilter)
      InstallerPagesHost.SetConditionalListFilter(int32_t(uint32_t(Param) >> 16));
    ShowPageGridTable(pgBasics, Param & 0xFFFF);
    return;
  case 11: {
    ShowPageGridTable(pgBasics, Param);
    // While GridsLock is raised, the call above has only noted the table, so no gallery is put
    // into the grid either.
    if (Extra.Empty() || !InstallerPagesHost.ShowGalleryFolder || GridsLock > 0) return;
    std::string Folder(ProgramDataFolder.View());
    // A separator is added only where one is missing: "C:\Data" and "C:\Data\" both give
    // "C:\Data\Sub" for an Extra of "Sub".
    if (!Folder.empty() && Folder.back() != '\\' && Folder.back() != '/') Folder += '\\';
    Folder += Extra.View();
    // The failure value has all bits set, the directory bit among them, so it must be ruled out
    // before that bit is tested.
    const DWORD A = GetFileAttributesA(Folder.c_str());
    if (A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY))
      InstallerPagesHost.ShowGalleryFolder(Grid_Basics, Str(Folder));
    return;
  }
  default: return;
  }
}

void TFormMain::ShowPageGridTable(int32_t Kind, int32_t Index) {
  if (Kind < 0 || Kind >= PageGridKindCount) return;
  // The index and the rows are noted before the lock is tested, so a request made under GridsLock
  // is still on record. GridRowsOverride, when set, wins over the table the index names.
  CurrentGridIndex[Kind] = Index;
  const TObjsRows* Rows = GridRowsOverride ? GridRowsOverride : PageGridTable(Kind, Index);
  RequestedGridRows[Kind] = Rows;
  if (GridsLock > 0) return;
  TDrawGrid* G = GridOfKind(*this, Kind);
  if (!G || !GridInfoOf(G) || !Rows) return;
  // An edit still open belongs to the table shown so far.
  CommitGridEdits(G);
  AttachGridRows(G, Rows, false);
  FitLastColumn(G);
  FitCaptionColumns(G);
  PlaceNamedGridPanels(G);
  FitListPageRows(G);
  G->Invalidate();
  // The grid's columns, rows and controls moved several times on the way:
  // the window's whole area under the grid is drawn again once the page
  // stands, so that nothing of the page before stays on the screen.
  struct TRepaintArea {
    TDrawGrid* Grid;
    HWND Form;
    // The destructor runs on both ways out below, after the rows are refreshed. The handle is
    // tested again at that point, and the grid's screen rectangle is converted to the form's
    // client coordinates as two points.
    ~TRepaintArea() {
      if (!Form || !Grid->HandleAllocated()) return;
      RECT R;
      GetWindowRect(Grid->WindowHandle(), &R);
      MapWindowPoints(nullptr, Form, reinterpret_cast<POINT*>(&R), 2);
      RedrawWindow(Form, &R, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  } Repaint{G, HandleAllocated() ? WindowHandle() : nullptr};
  // RefreshBasicsGrid raises PagesRefreshCount itself and gives up if it is already raised, so
  // this branch must stay ahead of the lock below.
  if (Kind == pgBasics) {
    RefreshBasicsGrid();
    return;
  }
  {
    TLockRaise Lock(&PagesRefreshCount);
    if (TTabControl* T = TabsOfGrid(*this, G)) UpdateTabControlTag(T);
    RefreshGridRows(G);
  }
  if (Kind == pgUninstallForm) UpdateUninstallPageChecks();
}

// ---- Refreshes ----

void TFormMain::RefreshPagesGrid() {
  // Only stores the open edits; the rows are not refreshed here.
  if (Grid_Pages) CommitGridEdits(Grid_Pages);
}

void TFormMain::RefreshLanguageTabs(int32_t Flags) {
  // The view opened here has to be closed on every way out, so an exception closes it too before
  // it travels on.
  BeginResolvedInfoView();
  try {
    ApplyTabFontCharset(TABWizardPages, Flags);
    ApplyTabFontCharset(TabBasicsLng, Flags);
  } catch (...) {
    EndResolvedInfoView();
    throw;
  }
  EndResolvedInfoView();
}

void TFormMain::RefreshBasicsGrid() {
  if (PagesRefreshCount > 0) return;
  {
    TLockRaise Lock(&PagesRefreshCount);
    if (Grid_Basics && GridInfoOf(Grid_Basics)) RefreshGridRows(Grid_Basics);
  }
  // Stands outside the inner block, so the count has been lowered again before the path buttons
  // are updated.
  UpdatePathButtons(GetCurrentSearchPathRow());
}

void TFormMain::RefreshAllPageGrids() {
  if (PagesRefreshCount > 0) return;
  // Must come before the lock, because RefreshBasicsGrid returns at once while the count is
  // raised.
  RefreshBasicsGrid();
  TLockRaise Lock(&PagesRefreshCount);
  for (TDrawGrid* G : {Grid_BasicsLng, Grid_Pages})
    if (G && GridInfoOf(G)) {
      // The strip's tag is brought up to date before the rows, which are read in the language of
      // that tab.
      if (TTabControl* T = TabsOfGrid(*this, G)) UpdateTabControlTag(T);
      RefreshGridRows(G);
    }
}

// ---- Language tabs ----

void TFormMain::FillLanguageTabs() {
  TStringList Lines;
  if (TMFldStream* L = Info_ProjectLangs.Stream.get()) {
    // If the table has no Desc field the index is negative, the loop does not run and the strips
    // end up without tabs.
    const int32_t Desc = L->FieldIndexByName(Str("Desc"));
    for (int32_t R = 0; Desc >= 0 && R < L->RowCount(); ++R) Lines.Add(L->GetString(Desc, R));
  }
  const Str Text = Lines.Text();
  TLockRaise Lock(&PagesRefreshCount);
  for (TTabControl* T : {TABWizardPages, TabBasicsLng}) {
    if (!T) continue;
    // Read before the texts change, since setting them can move the selection. With index 2 chosen
    // and three languages the tab stays; when two are left it falls back to 0, and with none it
    // becomes -1.
    const int32_t Was = T->TabIndex();
    if (T->Tabs().Text() != Text) T->Tabs().SetText(Text);
    const int32_t N = T->Tabs().Count();
    T->SetTabIndex(N == 0 ? -1 : (Was >= 0 && Was < N ? Was : 0));
  }
  // The cells find their language tabs by this text.
  ControlServices.LanguageTabsText = TABWizardPages ? TABWizardPages->Tabs().Text() : Text;
  if (InstallerPagesHost.ReloadPanelLanguageFields) InstallerPagesHost.ReloadPanelLanguageFields();
}

// The second argument is left untouched, so this handler does not refuse a change of tab.
void TFormMain::TABWizardPagesChanging(TObject*, bool&) {
  // The open edit goes into the language it was typed in.
  if (Grid_Pages) CommitAndUpdateGridEdits(Grid_Pages);
}

namespace {

void LanguageTabChanged(TFormMain& F, TTabControl* Changed, TDrawGrid* Grid) {
  // Moving the other strip below can raise its own change event, which comes back here and ends at
  // LanguageTabEcho. Without that flag the two strips would answer each other.
  if (!Changed || F.LanguageTabEcho) return;
  if (Grid && GridInfoOf(Grid)) {
    TLockRaise Lock(&F.PagesRefreshCount);
    UpdateTabControlTag(Changed);
    RefreshGridRows(Grid);
  }
  // Both strips show the same language; the other one follows silently.
  F.LanguageTabEcho = true;
  for (TTabControl* T : {F.TABWizardPages, F.TabBasicsLng})
    if (T && T != Changed && T->TabIndex() != Changed->TabIndex())
      T->SetTabIndex(Changed->TabIndex());
  F.LanguageTabEcho = false;
}

} // namespace

void TFormMain::TABWizardPagesChange(TObject* Sender) {
  // A sender that is not a tab control becomes null, and LanguageTabChanged then does nothing.
  LanguageTabChanged(*this, dynamic_cast<TTabControl*>(Sender), Grid_Pages);
}

void TFormMain::TabBasicsLngChange(TObject* Sender) {
  LanguageTabChanged(*this, dynamic_cast<TTabControl*>(Sender), Grid_BasicsLng);
}

// ---- Installer pages, uninstaller pages ----

void TFormMain::UpdateUninstallPageChecks() {
  // A missing entry reads as 0, which clears both checks. Every tree that has a table gets the
  // same state.
  const bool On = ReadInfoTextIntNeutral(Str(secUNINSTALLCMD), Str("CustomUninstall"), 0) != 0;
  for (int32_t S = 0; S < TreeSlotCount; ++S)
    if (TMFldStream* T = GetTreeTable(TTreeRef(S))) {
      SetChecksByKey(T, tcExtra, Str("UPG1"), On);
      SetChecksByKey(T, tcExtra, Str("UPG2"), On);
    }
}

void TFormMain::BuildInstallerPagesList() {
  TMFldStream* T = Info_Pages.Stream.get();
  if (!T) return;
  const int32_t Name = T->FieldIndexByName(Str("Name"));
  const int32_t Desc = T->FieldIndexByName(Str("Desc"));
  const int32_t OnOff = T->FieldIndexByName(Str("OnOff"));
  // Returning before Clear leaves the old rows in place when a field is missing.
  if (Name < 0 || Desc < 0 || OnOff < 0) return;
  // The semicolons at both ends let the first and last names match like the others:
  // "PAGE_SEL1;page_inst" becomes ";PAGE_SEL1;PAGE_INST;", where ";PAGE_INST;" is found. They also
  // prevent a match on part of a longer name.
  const Str List = Str(";") + ReadInfoGlobalText(Str("Pages")) + ";";
  std::string Upper(List.View());
  for (char& C : Upper)
    if (C >= 'a' && C <= 'z') C = char(C - 32);
  T->Clear();
  for (const TInstallerPageName& P : InstallerPageNames) {
    // Each known page gets a row, including those absent from the project's list, which are only
    // marked as off.
    const int32_t R = T->AddRecord(nullptr);
    T->SetString(Name, R, Str(P.Name));
    T->SetString(Desc, R, Str(P.Desc));
    T->SetBoolean(OnOff, R, Upper.find(std::string(";") + P.Name + ";") != std::string::npos);
  }
}

// ---- Font indicator ----

namespace {

// The font indicator under G and the record that keeps its font.
TCustomPanel* FontIndicatorOf(TFormMain& F, TDrawGrid* G, TFontNameCharsetInfo** Keep) {
  // Cleared first so that the caller gets a definite answer. Grids on the properties panels have
  // an indicator but no record, and leave it null.
  if (Keep) *Keep = nullptr;
  if (!G || G == F.Grid_Basics) return nullptr;
  TControl* Panel = nullptr;
  if (G == F.Grid_Pages) {
    Panel = F.Pnl_SB_Pages;
    if (Keep) *Keep = &F.PagesIndicatorFont;
  } else if (G == F.Grid_BasicsLng) {
    Panel = F.Pnl_SB_BasicsLng;
    if (Keep) *Keep = &F.BasicsLngIndicatorFont;
  } else if (InstallerPagesHost.PanelStatusOfGrid) {
    Panel = InstallerPagesHost.PanelStatusOfGrid(G);
  }
  return dynamic_cast<TCustomPanel*>(Panel);
}

// Names again the font of the cell the indicator under Grid shows.
void RefreshFontIndicator(TFormMain& F, TDrawGrid* Grid) {
  TCustomPanel* P = FontIndicatorOf(F, Grid, nullptr);
  // ShowFontIndicator stores 0 when it could not place the control in a cell, so there is nothing
  // to name again.
  if (!P || P->Tag == 0) return;
  TControl* Cell = nullptr;
  // The cell is looked up by its number because its control may have been rebuilt since it was
  // entered.
  if (FindCellById(int32_t(P->Tag), Grid, &Cell) && Cell) F.ShowFontIndicator(Cell);
}

} // namespace

void TFormMain::ShowFontIndicator(TControl* FontControl) {
  TFontNameCharsetInfo* Keep = nullptr;
  TCustomPanel* P = FontIndicatorOf(*this, FindOwnerGrid(FontControl), &Keep);
  if (!P) return;
  TCellLocation L;
  const bool Located = LocateControlCell(FontControl, L) && L.Cell;
  // A control outside any cell counts as source 0, for which FontIndicatorText gives "#".
  const int32_t Source = Located ? L.Cell->FontSource : 0;
  TFontNameCharsetInfo Info;
  GetControlFontInfo(FontControl, Info);
  P->SetCaption(FontIndicatorText(Source, Info.Charset, Info.Name));
  // The cell shown, found again when the grid's fonts change.
  P->Tag = Located ? L.Cell->CellId : 0;
  if (Keep) *Keep = Info;
}

// ---- Row operations of the settings grids ----

void TFormMain::RunGridRowCallbackWithTabs(TControl* Cell,
                                           const std::function<void(TControl*, int32_t)>& Op) {
  if (!Op || !Cell) return;
  int32_t Index = -1;
  TObjsRowGroup* Group = nullptr;
  TCellLocation L;
  // A button of a row group passes its index in the group, any other control the index of its
  // cell. If neither is found, Op receives -1.
  if (!GroupControlGroup(Cell, &Group, &Index) && LocateControlCell(Cell, L)) Index = L.CellIndex;
  // The grid is found before Op runs, as Op may destroy Cell. The weak reference turns null if the
  // grid itself goes, and the steps after Op are then skipped.
  TWeak<TDrawGrid> Grid(FindOwnerGrid(Cell));
  Op(Cell, Index);
  // The operation may have rebuilt the grid's cells: they take the tab's
  // language again.
  if (TDrawGrid* G = Grid.Get()) {
    G->Invalidate();
    TTabControl* T = TabsOfGrid(*this, G);
    // Grids other than the form's own two, such as those on the properties panels, have their
    // strip looked up from the grid.
    if (!T) T = FindLanguageTabs(G);
    if (T) UpdateTabControlTag(T);
  }
}

void TFormMain::ToggleGridRowGroup(TControl* RowButton) {
  // Going through the callback lets the cells rebuilt by the toggle take the tab's language again.
  RunGridRowCallbackWithTabs(RowButton, [](TControl* B, int32_t K) { ToggleCollapsed(B, K); });
}

