#include "ui/main/project/UZUD_181_ControlBindings.h"

#include <algorithm>
#include <memory>
#include <string>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_FontField.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "ui/controls/Outlook.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpCommands.h"
#include "ui/main/items/UZUD_181_AdditionalCabs.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/main/project/UZUD_181_InstallerPages.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/panels/UZUD_181_WindowSize.h"

namespace {

// The panel-size preference of the URL panels' dialogs tree.
constexpr int32_t DialogsTreeSizeSlot = 44;

// The main form the form's routines reach (it may go before the services
// are reset: a routine then does nothing).
TWeak<TFormMain> BoundForm;

TFormMain* Form() {
  return BoundForm.Get();
}

// The environment font: the face the builder shows installer texts in and
// its character set; an empty face keeps each control's own.
TFontNameCharsetInfo EnvironmentFontInfo() {
  TFontNameCharsetInfo Info;
  Info.Charset = GetEnvironmentCharset();
  GetEnvironmentFont(Info.Name);
  if (Info.Name.Empty())
    if (TFormMain* F = Form()) Info.Name = F->Font().Name();
  return Info;
}

// ---- Per-machine mode ----

// Only shortcuts use the common folders a per-user installer cannot reach.
bool CommonFolderItemsExist() {
  return HasCommonFolderVars(Info_LinksFolders);
}

void RemapCommonFolders() {
  RemoveCommonFolderPrefix(Info_LinksFolders, Info_Links);
  if (TFormMain* F = Form()) F->ResetLinkFolderModes();
}

void EnableLinkFolderButtons(int32_t) {
  if (TFormMain* F = Form()) F->EnableLinkFolderModeButtons();
}

void Apply3264Mode(int32_t Mode) {
  ApplyPackageBitness(Mode);
}

// ---- Galleries run without being shown ----

template <class TGallery> void ExportThroughHiddenGallery() {
  TFormMain* F = Form();
  if (!F) return;
  auto* G = new TGallery(F);
  TWeak<TGallery> Alive(G);
  G->ExportToSystem();
  if (Alive) FreeComponent(G);
}

// A gallery page's list shows the node's folder and follows its changes.
// Only a list of the grid's current rows counts: one kept hidden from an
// earlier page is not what the user sees.
bool ShowGalleryFolder(TDrawGrid* Grid, const Str& Folder) {
  for (int32_t I = 0; Grid && I < Grid->ControlCount(); ++I) {
    auto* List = dynamic_cast<TGrid_ThumbnailsList*>(Grid->Controls(I));
    TCellLocation Where;
    if (!List || !LocateControlCell(List, Where) || !Where.Found) continue;
    List->SetFolder(Folder);
    return true;
  }
  return false;
}

// The colours of the display preferences the painters and grids read.
void TakeDisplayColours() {
  TControlServices& S = ControlServices;
  S.GridSelectionTextColor = static_cast<TColor>(GetSelRowFGSetting());
  S.GridSelectionColor = static_cast<TColor>(GetSelRowBGSetting());
  S.BackColor = static_cast<TColor>(GetShortcutBarBGSetting());
  S.BarColor = static_cast<TColor>(GetItemsGridBGSetting());
}

void RepaintItemGrids() {
  for (TMainStream_Info* T : {&Info_Files, &Info_TempFiles, &Info_Links, &Info_Regs,
                              &Info_Executions, &Info_IniEntries, &Info_SpecialSystemChanges})
    if (auto* G = dynamic_cast<TWinControl*>(T->Grid); G && G->HandleAllocated()) G->Invalidate();
}

// The outlook bar's tabs, arrows, band and background are the main
// window's painters.
void InstallOutlookPainters(TOutlook& Bar) {
  static std::unique_ptr<TFont> Font;
  if (!Font) {
    Font = std::make_unique<TFont>();
    Font->SetName("Tahoma");
    Font->SetHeight(-11);
    Font->SetStyle(fsBoldStyle);
  }
  TControlServices& S = ControlServices;
  S.OutlookFont = Font.get();
  TWeak<TOutlook> Alive(&Bar);
  S.OutlookFrameShown = [Alive] { return Alive && Alive->BarFocused(); };
  S.OutlookTabSelected = [](TControl* Button) {
    auto* B = dynamic_cast<TCntButton*>(Button);
    return B && B->Active != 0;
  };
  Bar.HeaderPainter = [](TSpeedButton* Button, TButtonState State, HDC DC) {
    PaintOutlookTab(Button, State == bsDown ? 2 : 0, DC);
  };
  Bar.BandPainter = [Alive](HDC DC, const RECT& R, HWND) {
    if (Alive) PaintOutlookItemsArea(DC, R, Alive->BandPanel());
  };
  Bar.BackgroundPainter = [](HDC DC, const RECT& R, HWND Window) {
    PaintOutlookBackground(DC, R, FindControl(Window));
  };
  if (Bar.UpButton())
    Bar.UpButton()->Painter = [](TSpeedButton* B, TButtonState State, HDC DC) {
      PaintOutlookUpArrow(B, State == bsDown ? 2 : 0, DC);
    };
  if (Bar.DownButton())
    Bar.DownButton()->Painter = [](TSpeedButton* B, TButtonState State, HDC DC) {
      PaintOutlookDownArrow(B, State == bsDown ? 2 : 0, DC);
    };
  Bar.SetHeaderWidth(120);
  Bar.RepaintAll();
}

// Whatever changed the additional cabinets (a command, a read project,
// New), the panels' cabinet lists show them as they are.
void CabinetsChanged(void*, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
  if (Flags & (scReplaced | scInserted | scDeleted | scCleared | scReordered | scMoved |
               scExchanged | scModified))
    RefreshCabinetLists();
}

} // namespace

void BindControlServices() {
  TControlServices& S = ControlServices;
  // The text export converts rich text through the rich edit.
  BindRtfToProjectHost();
  S.WindowSizeDialog = [](int32_t& Width, int32_t& Height) { return AskWindowSize(Width, Height); };
  // Font source 0x1 of the grids' cells: the environment font.
  S.GlobalFontInfo = EnvironmentFontInfo;
  S.SetFontControlInfo = SetFontFieldInfo;
  S.GetFontControlInfo = GetFontFieldInfo;
  S.ShowHelpPopup = [](int32_t Context) { ShowHelpPopup(Context); };
  // A group list shows its values with the folder variables of the moment.
  S.BuildFolderVariablesSection = [] { ::BuildFolderVariablesSection(); };
  S.LoadFolderImportFilters = [](Str& List) { LoadFolderImportFilters(List); };
  S.StoreSubExtImportFolder = [](const Str& Folder) {
    StoreFolderSetting(Str("ImpSubExts"), Folder);
  };
  S.StoreLangMapImportFolder = [](const Str& Folder) {
    StoreFolderSetting(Str("ImpLangMaps"), Folder);
  };
  // The dialogs' tree of the URL kinds of panels: its kept width.
  S.DialogTreePanelWidth = [] { return GetPanelSizeSetting(DialogsTreeSizeSlot, 120); };
  // The cabinet lists of the item panels follow the project's cabinets.
  RefreshPanelCabinetList = [](TPropertiesPanel* Panel) {
    if (auto* P = dynamic_cast<TPropertiesPanel_ITEM*>(Panel)) P->RefreshCabinetsList();
  };

  // A file's source: through the project's variables and search paths;
  // the folder a new one was picked in is remembered.
  SourceFileServices.ExpandVariables = [](Str& Text) { ExpandProjectVariables(Text); };
  SourceFileServices.ResolveItemPath = [](const Str& Path, Str& Result) {
    ResolveProjectItemPath(Path, Result);
  };
  SourceFileServices.SaveImpFilesFolder = [](const Str& Folder) {
    StoreFolderSetting(Str("ImpFiles"), Folder);
  };

  PerMachineServices.CommonFolderItemsExist = CommonFolderItemsExist;
  PerMachineServices.RemapCommonFolders = RemapCommonFolders;
  PerMachineServices.EnableLinkFolderButtons = EnableLinkFolderButtons;
  PerMachineServices.Apply3264Mode = Apply3264Mode;

  // The edit-variables "..." button's menu is the main window's.
  S.EditVarsFunctionMenu = [] { return FindPopupMenu(Str("PUEditVars_FunctionPlain")); };
  // The text imports into an edit ask through the main window's dialog.
  S.OpenFileDialog = [](const Str& Title, const Str& FileName, const Str& Filter, Str& Result,
                        const Str& Folder) {
    OpenFileDialog(Title, FileName, Filter, Folder, Result);
  };

  // The support libraries' caption refreshes their commands and fields.
  S.SupportDllSelected = [](bool) { UpdateSupportDLLCommands(); };
  // A click on the single-file output field asks for a new output name.
  S.NewOutFileSingle = [](TObject*) {
    Str Path;
    if (AskOutputFileSingle(Path))
      if (TFormMain* F = Form()) F->RefreshBasicsGrid();
  };

  // A project whose remote parts were filled in shows their panel.
  ImportExportHost.ShowExtensionPanel = [] { ShowExtensionPanel(); };

  InstallerPagesHost.ShowGalleryFolder = ShowGalleryFolder;
  ProjectRoadHost.ExportThemeGallery = [] {
    ExportThroughHiddenGallery<TGrid_ThumbnailsList_Themes_Hidden>();
  };
  ProjectRoadHost.ExportGroupsGallery = [] {
    ExportThroughHiddenGallery<TGrid_ThumbnailsList_Groups_Hidden>();
  };
}

void FreeControlServicesResources() {
  FreeCheckGlyphs();
  FreeRtfConverter();
}

void BindControlServicesToForm(TFormMain& Main) {
  BoundForm = &Main;
  TControlServices& S = ControlServices;

  // The cabinet list of the item panels runs the additional-cabinet
  // commands.
  S.AddProjectCabinet = [] {
    AddAdditionalCabinet();
    if (TFormMain* F = Form()) F->UpdateAdditionalCabCommands();
  };
  S.EditProjectCabinet = [](int32_t Index) { EditAdditionalCabinet(Index); };
  S.RemoveProjectCabinet = [](int32_t Index) {
    const bool Removed = RemoveAdditionalCabinet(Index);
    if (TFormMain* F = Form()) F->UpdateAdditionalCabCommands();
    return Removed;
  };

  // A stored page font is applied to the cells of that font source.
  S.ApplyPageFonts = [](uint32_t Source) {
    TFormMain* F = Form();
    if (!F) return;
    F->RefreshLanguageTabs(static_cast<int32_t>(Source));
    if (F->Grid_Basics) ApplyGridFontCharset(F->Grid_Basics, Str(), static_cast<int32_t>(Source));
    for (TTabControl* T : {F->TABWizardPages, F->TabBasicsLng})
      if (T) UpdateFontCaption(T);
  };

  S.BuildClick = [](TObject* Sender) {
    if (TFormMain* F = Form()) F->TBbuildClick(Sender);
  };
  S.BuildMenuItem = [](const char* Name) -> TMenuItem* {
    TFormMain* F = Form();
    return F && Name ? dynamic_cast<TMenuItem*>(F->FindComponent(Str(Name))) : nullptr;
  };
  // The panels', dialogs' and picker's grids edit in their cells like the
  // settings pages: no cell is selected, the rows paint as theirs do.
  S.InstallStandardGridHandlers = [](TDrawGrid* Grid) {
    if (!Grid) return;
    Grid->OnDrawCell = [](TObject* Sender, int32_t C, int32_t R, const RECT& Rect,
                          TGridDrawState St) {
      if (TFormMain* F = Form()) F->Grid_PagesDrawCell(Sender, C, R, Rect, St);
    };
    Grid->OnSelectCell = [](TObject* Sender, int32_t C, int32_t R, bool& Can) {
      if (TFormMain* F = Form()) F->Grid_PagesSelectCell(Sender, C, R, Can);
    };
  };
  // A help link that names a group shows that tab of the page's grid.
  HelpMemoHost.SelectGridGroup = [](const std::string& Group) {
    TFormMain* F = Form();
    if (!F) return;
    for (TDrawGrid* G : {F->Grid_Pages, F->Grid_Basics, F->Grid_BasicsLng}) {
      TGrid_Info* I = GridInfoOf(G);
      if (!I || !I->Model || !G->Visible()) continue;
      for (int32_t K = 0; K < std::min(I->Model->GroupCount, GridMaxGroups); ++K) {
        TObjsRowGroup* Gr = I->Model->Groups[K];
        auto* T = Gr && (Gr->Flags & ogTabbed)
                      ? dynamic_cast<TTabControl*>(LiveGridControl(Gr->TabControl))
                      : nullptr;
        const int32_t Tab = T ? T->Tabs().IndexOf(Str(Group.c_str())) : -1;
        if (Tab < 0) continue;
        T->SetTabIndex(Tab);
        SelectGroupTab(T, K);
        return;
      }
    }
  };
  S.MainItemGrid = [](const char* Name) -> TDrawGrid* {
    TFormMain* F = Form();
    return F && Name ? dynamic_cast<TDrawGrid*>(F->FindComponent(Str(Name))) : nullptr;
  };

  // The main background behind the panels and the outlook bar.
  S.PnlMain = &Main;
  S.PnlLeft = Main.PnlLeft;
  S.PnlLeftHelp = Main.PnlLeftHelp;
  // The gradient ends at the tree splitter (TreeSplitMoved repaints).
  S.MainSplitterHor = Main.SplitterTree;
  // The main tool bars stand on the main background.
  for (TToolBar* Bar : {Main.ToolBarMain, Main.ToolBar_Navigation})
    if (Bar)
      Bar->BackgroundPainter = [](HDC DC, const RECT& R, TControl* C) {
        PaintMainBackground(DC, R, C);
      };
  TakeDisplayColours();
  if (Main.OutlookMenu) InstallOutlookPainters(*Main.OutlookMenu);
  // The colour preferences reach the grids and painters at once; the
  // panels' bars follow the bar colour.
  auto Previous = PreferencesHost.ReapplyDisplayPreference;
  PreferencesHost.ReapplyDisplayPreference = [Previous](TDisplayPreference Which) {
    if (Previous) Previous(Which);
    switch (Which) {
    case dpSelRowFG:
    case dpSelRowBG:
      TakeDisplayColours();
      RepaintItemGrids();
      break;
    case dpShortcutBarBG:
    case dpItemsGridBG:
      TakeDisplayColours();
      if (TFormMain* F = Form()) {
        if (F->OutlookMenu) F->OutlookMenu->RepaintAll();
        F->Invalidate();
      }
      ClearAllPanelLists();
      break;
    default: break;
    }
  };

  // The cells of font source 0x1 follow a changed environment font.
  auto PreviousFont = ProjectRoadHost.ApplyEnvironmentFont;
  ProjectRoadHost.ApplyEnvironmentFont = [PreviousFont] {
    if (PreviousFont) PreviousFont();
    TFormMain* F = Form();
    if (!F) return;
    if (F->Grid_Basics) ApplyGridFontCharset(F->Grid_Basics, Str(), 0x1);
    for (TTabControl* T : {F->TABWizardPages, F->TabBasicsLng})
      if (T) ApplyTabFontCharset(T, 0x1);
  };

  // Every item panel made so far reloads its groups list as the project's
  // groups change.
  TypesGroupsHost.ReloadGroupsLists = ReloadPanelGroupsLists;

  AddTableListener(Info_AdditionalCabs, TStreamMethod{CabinetsChanged, nullptr});
  // The cabinet panel under its list leaves the list room.
  if (TPanel* List = Main.Pnl_GridAdditionalCabs) {
    List->SavedOnResize = List->OnResize;
    List->OnResize = LimitBottomPanelsOnResize;
  }

  // The last folders of the imports the panel trees run.
  GetSavedFolderSetting(Str("ImpSubExts"), S.LastSubExtImportFolder);
  GetSavedFolderSetting(Str("ImpLangMaps"), S.LastLangMapImportFolder);
}
