#include "ui/main/help/UZUD_181_HelpPanels.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/help/UZUD_181_HelpCommands.h"
#include "ui/main/help/UZUD_181_LeftHelpPane.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/main/project/UZUD_181_ProjectReports.h"

THelpHistory SharedHelpHistory;

std::string HelpPictureRtf(const std::string& Name) {
  const HMODULE Module = GetModuleHandleA(nullptr);
  const HRSRC R = FindResourceA(Module, Name.c_str(), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  if (!R) return {};
  const HGLOBAL G = LoadResource(Module, R);
  const DWORD Size = SizeofResource(Module, R);
  const void* Data = G ? LockResource(G) : nullptr;
  if (!Data || Size == 0) return {};
  HDC DC = GetDC(nullptr);
  const int32_t Dpi = DC ? GetDeviceCaps(DC, LOGPIXELSX) : 96;
  if (DC) ReleaseDC(nullptr, DC);
  return DibToRtfPicture(std::string_view(static_cast<const char*>(Data), Size),
                         Dpi > 0 ? Dpi : 96);
}

std::vector<THlpHeader_Memo*> PageHelpMemos;

namespace {

// The list pages that carry a help panel, with their chapters.
const struct {
  const char* Page;
  const char* Topic;
} PageTopics[] = {
    {"Types_Groups", "TYPESGROUPS"},
    {"Folders_Files", "FOLDERSFILES"},
    {"Folders_FilesTemp", "FOLDERSFILESTEMP"},
    {"Folders_Links", "FOLDERSLINKS"},
    {"Folders_Regs", "FOLDERSREGS"},
    {"VARS_General", "VARGENERAL"},
    {"VARS_Expression", "VAREXPRESSION"},
    {"VARS_Conditional", "VARCONDITIONAL"},
    {"VARS_Files", "VARFILES"},
    {"VARS_Registry", "VARREGISTRY"},
    {"VARS_IniEntries", "VARINIS"},
    {"VARS_URL", "VARURL"},
    {"VARS_Resources", "VARRESOURCES"},
    {"VARS_CABVAR", "VARCAB"},
    {"SpecialSystemChanges", "SPECIALSYSCHNGS"},
    {"Items_FILES", "ITEMS_FILES"},
    {"Items_FILESTEMP", "ITEMS_TEMPFILES"},
    {"Items_LINKS", "ITEMS_LINKS"},
    {"Items_REG", "ITEMS_REGS"},
    {"Items_INI", "ITEMS_INIS"},
    {"Items_EXEC", "ITEMS_EXECS"},
};

TFormMain* HelpForm = nullptr;

// The help panel of the notebook page shown, or null.
THlpHeader_Memo* CurrentPageMemo() {
  return HelpForm ? GetPageHelpHeader(HelpForm->NBPages) : nullptr;
}

bool IsHelpRow(const TObjsRow& R) {
  for (int32_t I = 0; R.Cells && I < R.CellCount; ++I)
    if (R.Cells[I].ControlClass == TGridControlKind::THlpHeader_Memo) return true;
  return false;
}

// Every help row of a row table (and of the tables its groups link to)
// gets the height H (hidden when H <= 0) and the size limits.
void SetHelpRows(TObjsRows* M, int32_t H, int32_t Min, int32_t Max,
                 std::unordered_set<const TObjsRows*>& Seen) {
  if (!M || !Seen.insert(M).second) return;
  for (int32_t K = 0; K < std::min(M->GroupCount, GridMaxGroups); ++K) {
    TObjsRowGroup* G = M->Groups[K];
    if (!G) continue;
    for (auto [Rows, Count] : {std::pair{G->Rows, G->RowCount}, {G->AltRows, G->AltRowCount}})
      for (int32_t R = 0; Rows && R < Count; ++R) {
        TObjsRow& Row = Rows[R];
        if (!IsHelpRow(Row)) continue;
        if (H > 0) {
          Row.Flags &= ~orHidden;
          Row.Height = H;
          if (Row.HeightRef) *Row.HeightRef = H;
          Row.MinHeight = Min;
          Row.MaxHeight = Max;
        } else {
          // The height stays: it is what the row shows when it comes back.
          Row.Flags |= orHidden;
          Row.MinHeight = Row.MaxHeight = 0;
        }
      }
    SetHelpRows(G->Linked, H, Min, Max, Seen);
  }
}

// The grids whose help cells asked for a rebuild (by component id).
std::set<uint32_t> PendingGridRebuilds;
std::function<void(TDrawGrid*)> PreviousToggleGridGroup;

void RebuildGrid(TDrawGrid* G) {
  TGrid_Info* I = G ? GridInfoOf(G) : nullptr;
  if (I && I->Model) RebuildGridRows(G, I->Model, true);
}

} // namespace

void ApplyHelpRowHeights(int32_t H, std::vector<TDrawGrid*> const& Grids) {
  const int32_t Min = GetHlpPanelsMinHSetting(), Max = GetHlpPanelsMaxHSetting();
  std::unordered_set<const TObjsRows*> Seen;
  for (auto [Tables, Count] : {std::pair{BasicsGridRows, BasicsGridCount},
                               {ProductGridRows, ProductGridCount},
                               {FormGridRows, FormGridCount},
                               {PageGridRows, PageGridCount},
                               {UninstallerGridRows, UninstallerGridCount},
                               {DialogGridRows, DialogGridCount}})
    for (int32_t I = 0; I < Count; ++I) SetHelpRows(Tables[I], H, Min, Max, Seen);
  // The grids shown hold copies of their tables.
  for (TDrawGrid* G : Grids)
    if (TGrid_Info* I = G ? GridInfoOf(G) : nullptr) SetHelpRows(I->Model, H, Min, Max, Seen);
}

void BindHelpPanels(TFormMain* Form) {
  HelpForm = Form;
  HelpMemoHost.BuilderStore = &HelpStores.Builder;
  HelpMemoHost.ImageStore = &HelpStores.Images;
  HelpMemoHost.SharedHistory = &SharedHelpHistory;
  // A grid swapping its table to a linked one locks the shared history, so
  // that the help memos following it take their cells' topics meanwhile.
  SharedHelpHistory.LockCount = 0;
  ControlServices.GridHelpHistoryLock = [](bool Raise) {
    int32_t& Lock = SharedHelpHistory.LockCount;
    Lock = Raise ? Lock + 1 : std::max(Lock - 1, 0);
  };
  HelpMemoHost.Picture = &HelpPictureRtf;
  HelpMemoHost.CurrentNavigationId = [Form] { return Form->CurrentNodeNavigationId(); };
  HelpMemoHost.NavigateToId = [Form](int32_t Id) { return Form->NavigateToNavigationId(Id); };
  HelpMemoHost.Authoring = [Form] { return Form->MIPRGMODE && Form->MIPRGMODE->Visible(); };
  HelpMemoHost.ShowInSecondWindow = &ShowInSecondHelpWindow;
  HelpMemoHost.SetPanelMode = [](int32_t Mode) {
    SetShowHlpPanelsSetting(Mode);
    ApplyChangedPreferences();
  };
  HelpMemoHost.FloatingMemo = []() -> THlpHeader_Memo* {
    return FormHelpFloat ? FormHelpFloat->Memo : nullptr;
  };
  HelpMemoHost.RefreshHistoryView = &ShowHelpHistory;
  HelpMemoHost.OpenNavigator = &ShowHelpNavigator;
  HelpMemoHost.PageMemo = &CurrentPageMemo;
  // The size buttons: every help panel and help row to one height; the
  // grid of the button's cell is rebuilt on a later turn (2984), never
  // under the cell's own click.
  HelpMemoHost.SetPanelHeights = [Form](bool Largest, THlpHeader_Memo* Memo) {
    const int32_t H = Largest ? GetHlpPanelsMaxHSetting() : GetHlpPanelsMinHSetting();
    for (THlpHeader_Memo* M : PageHelpMemos)
      if (M) M->SetHeight(H);
    ApplyHelpRowHeights(H, {Form->Grid_Pages, Form->Grid_Basics, Form->Grid_BasicsLng,
                            Memo ? dynamic_cast<TDrawGrid*>(Memo->Parent()) : nullptr});
  };
  HelpMemoHost.RebuildGridOf = [Form](TControl* Cell) {
    auto* G = Cell ? dynamic_cast<TDrawGrid*>(Cell->Parent()) : nullptr;
    if (!G) return;
    PendingGridRebuilds.insert(G->Id());
    Form->DeferGroupToggle(G);
  };
  PreviousToggleGridGroup = Form->ToggleGridGroup;
  Form->ToggleGridGroup = [](TDrawGrid* G) {
    if (PendingGridRebuilds.erase(G->Id()))
      RebuildGrid(G);
    else if (PreviousToggleGridGroup)
      PreviousToggleGridGroup(G);
  };
  HelpWindowHost.Owner = Form;
  // The toolbar toggle's memory, as the start-up mode gives it.
  Form->RememberedHelpMode = GetShowHlpPanelsSetting() == 0 ? 1 : 0;
  if (Form->MIHelpContents)
    Form->MIHelpContents->OnClick = [Form](TObject* S) { Form->MHelpContentsClick(S); };
  HelpWindowHost.SetShowHlpPanels = HelpMemoHost.SetPanelMode;
  HelpWindowHost.ShowIntro = &GetShowIntroSetting;
  HelpWindowHost.SetShowIntro = &SetShowIntroSetting;
  HelpWindowHost.HistoryVisible = [Form] { return Form->HelpHistoryVisible; };
  ProjectReportsHost.RefreshHelpWindow = &ShowHelpHistory;
  // The help panel mode is applied here; other settings go on as before.
  if (!NavigationHost.ShowPageHelp) NavigationHost.ShowPageHelp = &ShowPageHelp;
  if (!NavigationHost.HelpPageSwitchBegins) NavigationHost.HelpPageSwitchBegins = &BeginPageHelpSwitch;
  CreatePageHelpPanels(Form);
  // The settings grids' help rows as the mode has them (the grids built
  // before the help was bound take theirs again).
  ApplyHelpRows(GetShowHlpPanelsSetting());
  CreateLeftHelpPane(Form);
  // F1 on the form and its controls.
  Form->OnHelp = [Form](int32_t Context) { return Form->FormHelp(Context); };
  ControlServices.ShowHelpContext = &ShowHelpContext;
  auto Previous = PreferencesHost.ReapplyDisplayPreference;
  PreferencesHost.ReapplyDisplayPreference = [Previous](TDisplayPreference Which) {
    if (Which == dpShowHlpPanels)
      ApplyHelpPanelLayout(GetShowHlpPanelsSetting());
    else if (Previous)
      Previous(Which);
  };
}

void CreatePageHelpPanels(TFormMain* Form) {
  PageHelpMemos.clear();
  if (!Form->NBPages) return;
  const int32_t Mode = GetShowHlpPanelsSetting();
  for (const auto& PT : PageTopics) {
    TPage* Page = nullptr;
    for (int32_t I = 0; I < Form->NBPages->PageCount(); ++I)
      if (Form->NBPages->Pages()[I] == PT.Page) Page = Form->NBPages->Page(I);
    if (!Page) continue;
    auto* M = new THlpHeader_Memo(Page);
    M->Name = Str(std::string("HlpPanel_") + PT.Page);
    M->SetParent(Page);
    M->SetAlign(alTop);
    M->SetHeight(GetHlpPanelsMinHSetting());
    M->SetHistory(&SharedHelpHistory);
    M->Options |= hoMirror | hoFloatOnDblClick;
    M->SetSizeGrip(true);
    // Shown without recording: a panel records only while its page shows.
    M->CurrentKey = PT.Topic;
    M->RefreshContent();
    M->SetVisible(Mode == 1);
    PageHelpMemos.push_back(M);
  }
}

namespace {

// A page switch has begun: the next page help update follows it.
bool PageSwitchBegun = false;

// The chapter of the page a help panel sits on.
std::string PageTopicOf(const THlpHeader_Memo* M) {
  const TWinControl* Page = M ? M->Parent() : nullptr;
  if (!Page) return {};
  for (const auto& PT : PageTopics)
    if (Page->Name == PT.Page) return PT.Topic;
  return M->CurrentKey;
}

} // namespace

void BeginPageHelpSwitch() {
  PageSwitchBegun = true;
}

void ShowPageHelp() {
  const bool Switched = PageSwitchBegun;
  PageSwitchBegun = false;
  THelpHistory& H = SharedHelpHistory;
  THlpHeader_Memo* M = CurrentPageMemo();
  if (M && Switched) {
    // The page's chapter goes on the history unless the help itself led
    // here (a road of a chapter, a step through the history): the chapter
    // the user was reading then stays on show.
    const std::string Topic = PageTopicOf(M);
    std::string Name;
    int32_t Number = 0;
    if (H.Index >= 0 && H.Index < static_cast<int32_t>(H.Entries.size()))
      SplitHelpHistoryEntry(H.Entries[size_t(H.Index)], Name, Number);
    const bool Differs = !HelpSameText(Topic, Name);
    if (Differs && H.RoadJumps == 0) M->PushHistory(Topic);
    if (H.PageJumps > 0 || Differs) {
      std::string Current;
      if (H.Index >= 0 && H.Index < static_cast<int32_t>(H.Entries.size()))
        SplitHelpHistoryEntry(H.Entries[size_t(H.Index)], Current, Number);
      // Recorded already: shown (and mirrored) without a new entry.
      if (!Current.empty()) M->ShowTopic(Current);
    }
  } else if (M) {
    M->ShowTopic(M->CurrentKey);
  }
  H.PageJumps = H.RoadJumps = 0;
}

void ApplyHelpPanelLayout(int32_t Mode) {
  if (HelpForm) HelpForm->ShowHelpModeChecks(Mode);
  const int32_t H = Mode == 1 ? std::min(GetHlpPanelsMinHSetting(), GetHlpPanelsMaxHSetting()) : -1;
  if (Mode != 2) CloseFloatingHelpWindow();
  for (THlpHeader_Memo* M : PageHelpMemos)
    if (M) {
      if (H > 0) M->SetHeight(H);
      M->SetVisible(H > 0);
    }
  if (Mode == 2) ShowFloatingHelpWindow();
  ApplyHelpRows(Mode);
}

void ApplyHelpRows(int32_t Mode) {
  if (!HelpForm) return;
  const int32_t H = Mode == 1 ? std::min(GetHlpPanelsMinHSetting(), GetHlpPanelsMaxHSetting()) : -1;
  const std::vector<TDrawGrid*> Grids{HelpForm->Grid_Pages, HelpForm->Grid_Basics,
                                      HelpForm->Grid_BasicsLng};
  ApplyHelpRowHeights(H, Grids);
  for (TDrawGrid* G : Grids) RebuildGrid(G);
}

void UnbindHelpPanels() {
  ControlServices.GridHelpHistoryLock = nullptr;
  SharedHelpHistory.LockCount = 0;
  if (HelpForm) HelpForm->ToggleGridGroup = PreviousToggleGridGroup;
  PreviousToggleGridGroup = nullptr;
  PendingGridRebuilds.clear();
  if (HelpForm) HelpForm->OnHelp = nullptr;
  UnbindLeftHelpPane();
  CloseHelp();
  delete Form_HelpFind;
  ResetHelpMemoHost();
  ResetHelpWindowHost();
  PageHelpMemos.clear();
  HelpForm = nullptr;
}
