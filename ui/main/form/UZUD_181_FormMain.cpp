#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Splash.h"
#include "ui/main/form/UZUD_181_MainTableRows.h"

#include <map>
#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "gfx/Dcout.h"
#include "project/utils/ProjectHost.h"
#include "sys/RegUt.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"

TMainWindowHost MainWindowHost;
UINT TFormMain::GetMainHandleMessage = 0;

void ResetMainWindowHost() {
  MainWindowHost = TMainWindowHost();
}

namespace {

// Designed size of the form (unscaled).
constexpr int32_t DesignWidth = 1024, DesignHeight = 720;

#define BIND(Field, Type) [](TFormMain& F, TComponent* C) { F.Field = static_cast<Type*>(C); }

} // namespace

const std::vector<const char*>& MainNotebookPageNames() {
  static const std::vector<const char*> Names = {"Basics",
                                                 "Basics Lng",
                                                 "VARS_General",
                                                 "VARS_Expression",
                                                 "Blank",
                                                 "VARS_Conditional",
                                                 "VARS_Files",
                                                 "VARS_IniEntries",
                                                 "VARS_Registry",
                                                 "VARS_URL",
                                                 "VARS_CABVAR",
                                                 "VARS_Resources",
                                                 "WizardPages",
                                                 "Unpack form",
                                                 "Types_Groups",
                                                 "Folders_Files",
                                                 "Folders_FilesTemp",
                                                 "Folders_Links",
                                                 "Folders_Regs",
                                                 "Items_FILES",
                                                 "Items_FILESTEMP",
                                                 "Items_LINKS",
                                                 "Items_REG",
                                                 "Items_INI",
                                                 "SpecialSystemChanges",
                                                 "Items_EXEC",
                                                 "HLPPRC_CREATEBASICINST",
                                                 "HLPPRC_SETNAME",
                                                 "HLPPRC_LOADITEMS",
                                                 "HLPPRC_SETVISPROPS",
                                                 "HLPPRC_CREATEBASICINST_DONE",
                                                 "HLPPRC_BASICOPTS",
                                                 "HLPPRC_UPDATERULES",
                                                 "HLPPRC_VISPROPS"};
  return Names;
}

const std::vector<TMainComponentRow>& MainComponentTable() {
  using F = TFormMain;
  static const std::vector<TMainComponentRow> Table = {
      {"MainMenu1", mkMenu, "", alNone, 0, 0, 0, 0, "", nullptr, true, true,
       BIND(MainMenu1, TMainMenu)},
      {"File1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&File", nullptr, true, true,
       BIND(File1, TMenuItem)},
      {"Open1", mkMenuItem, "File1", alNone, 0, 0, 0, 0, "&Open project...", &F::Open1Click, true,
       true, BIND(Open1, TMenuItem)},
      {"Save1", mkMenuItem, "File1", alNone, 0, 0, 0, 0, "&Save project", &F::Save1Click, true,
       false, BIND(Save1, TMenuItem)},
      {"SaveAs1", mkMenuItem, "File1", alNone, 0, 0, 0, 0, "Save project &as...", nullptr, true,
       true, BIND(SaveAs1, TMenuItem)},
      {"Exit1", mkMenuItem, "File1", alNone, 0, 0, 0, 0, "E&xit", &F::Exit1Click, true, true,
       BIND(Exit1, TMenuItem)},
      {"View1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&View", nullptr, true, true,
       BIND(View1, TMenuItem)},
      {"MIPrev", mkMenuItem, "View1", alNone, 0, 0, 0, 0, "&Previous page", nullptr, true, true,
       BIND(MIPrev, TMenuItem)},
      {"MINext", mkMenuItem, "View1", alNone, 0, 0, 0, 0, "&Next page", nullptr, true, true,
       BIND(MINext, TMenuItem)},
      {"Run1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&Run", nullptr, true, true,
       BIND(Run1, TMenuItem)},
      {"MIBuild", mkMenuItem, "Run1", alNone, 0, 0, 0, 0, "&Build", nullptr, true, true,
       BIND(MIBuild, TMenuItem)},
      {"MITest", mkMenuItem, "Run1", alNone, 0, 0, 0, 0, "&Test", nullptr, true, true,
       BIND(MITest, TMenuItem)},
      {"Tools1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&Tools", nullptr, true, true,
       BIND(Tools1, TMenuItem)},
      {"MIPreferences", mkMenuItem, "Tools1", alNone, 0, 0, 0, 0, "&Preferences...", nullptr, true,
       true, BIND(MIPreferences, TMenuItem)},
      {"Help1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&Help", nullptr, true, true,
       BIND(Help1, TMenuItem)},
      {"MIHelpContents", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "&Contents", nullptr, true, true,
       BIND(MIHelpContents, TMenuItem)},
      {"MIWebHome", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "&Web site", nullptr, true, true,
       BIND(MIWebHome, TMenuItem)},
      {"MAbout", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "&About...", &F::MAboutClick, true, true,
       BIND(MAbout, TMenuItem)},
      {"ToolBarMain", mkToolBar, "", alTop, 0, 0, DesignWidth, 26, "", nullptr, true, true,
       BIND(ToolBarMain, TToolBar)},
      {"TBOpen", mkToolButton, "ToolBarMain", alNone, 0, 0, 23, 22, "Open a project",
       &F::Open1Click, true, true, BIND(TBOpen, TToolButton)},
      {"TBSave", mkToolButton, "ToolBarMain", alNone, 23, 0, 23, 22, "Save the project",
       &F::Save1Click, true, false, BIND(TBSave, TToolButton)},
      {"TBBuild", mkToolButton, "ToolBarMain", alNone, 46, 0, 23, 22, "Build", nullptr, true, true,
       BIND(TBBuild, TToolButton)},
      {"PnlCBTestLng", mkPanel, "ToolBarMain", alNone, 80, 1, 160, 22, "", nullptr, true, true,
       BIND(PnlCBTestLng, TPanel)},
      {"PnlLeft", mkPanel, "", alLeft, 0, 26, 250, 694, "", nullptr, true, true,
       BIND(PnlLeft, TPanel)},
      {"OutlookMenu", mkOutlook, "PnlLeft", alTop, 0, 0, 250, 300, "", nullptr, true, true,
       BIND(OutlookMenu, TOutlook)},
      {"SplitterTree", mkSplitter, "PnlLeft", alTop, 0, 300, 250, 4, "", nullptr, true, true,
       BIND(SplitterTree, TSplitter)},
      {"PnlTitleTreeView", mkPanel, "PnlLeft", alTop, 0, 304, 250, 24, "", nullptr, true, true,
       BIND(PnlTitleTreeView, TPanel)},
      {"PnlTreeArea", mkPanel, "PnlLeft", alClient, 0, 328, 250, 366, "", nullptr, true, true,
       BIND(PnlTreeArea, TPanel)},
      {"MainSplit", mkSplitter, "", alLeft, 250, 26, 4, 694, "", nullptr, true, true,
       BIND(MainSplit, TSplitter)},
      {"PnlLeftHelp", mkPanel, "", alLeft, 254, 26, 180, 694, "", nullptr, false, true,
       BIND(PnlLeftHelp, TPanel)},
      {"PnlMDITitle", mkPanel, "", alTop, 254, 26, 770, 28, "", nullptr, true, true,
       BIND(PnlMDITitle, TPanel)},
      {"ToolBar_Navigation", mkToolBar, "PnlMDITitle", alRight, 690, 2, 80, 24, "", nullptr, true,
       true, BIND(ToolBar_Navigation, TToolBar)},
      {"PnlNBPages", mkPanel, "", alClient, 254, 54, 770, 666, "", nullptr, true, true,
       BIND(PnlNBPages, TPanel)},
      {"NBPages", mkNotebook, "PnlNBPages", alClient, 0, 0, 770, 666, "", nullptr, true, true,
       BIND(NBPages, TNotebook)},
  };
  return Table;
}

#undef BIND

TFormMain::TFormMain(TComponent* AOwner) : TForm(AOwner) {
  Name = "FormMain";
  UpdateCaption();
  SetBounds(0, 0, DesignWidth, DesignHeight);
  BuildFromTable();
  char Temp[MAX_PATH + 1] = {};
  const DWORD N = GetTempPathA(MAX_PATH, Temp);
  if (N > 0 && N < MAX_PATH) {
    WorkFolder = MakeExclusiveFolder(Str(Temp), GetTickCount());
    if (!WorkFolder.Empty()) {
      TestFolder = WorkFolder + "\\Test";
      if (!CreateDirectoryA(TestFolder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        TestFolder = Str();
    }
  }
  DoCreate();
}

TFormMain::~TFormMain() {
  MainWindowShutdown();
  // Only empty folders go: what a build left there stays for the user.
  if (!TestFolder.Empty()) RemoveDirectoryA(TestFolder.c_str());
  if (!WorkFolder.Empty()) RemoveDirectoryA(WorkFolder.c_str());
}

Str MakeExclusiveFolder(const Str& Parent, uint32_t Start) {
  std::string Base(Parent.View());
  if (!Base.empty() && Base.back() != '\\' && Base.back() != '/') Base += '\\';
  for (uint32_t I = 0; I < 10000; ++I) {
    const std::string Path = Base + "ZUD_" + std::to_string(Start + I);
    // Made, not found: a folder someone else made is never shared.
    if (CreateDirectoryA(Path.c_str(), nullptr)) return Str(Path);
    if (GetLastError() != ERROR_ALREADY_EXISTS) return Str();
  }
  return Str();
}

void TFormMain::BuildFromTable() {
  std::map<std::string, TComponent*> Made;
  for (const TMainComponentRow& R : MainTableRows()) {
    TComponent* Parent = R.Parent[0] ? Made.at(R.Parent) : this;
    TComponent* C = nullptr;
    TControl* Ctl = nullptr;
    switch (R.Kind) {
    case mkMenu: {
      auto* M = new TMainMenu(this);
      C = M;
      break;
    }
    case mkMenuItem: {
      auto* I = new TMenuItem(this);
      I->SetCaption(R.Caption);
      I->SetVisible(R.Visible);
      I->SetEnabled(R.Enabled);
      if (R.Handler) I->OnClick = [this, H = R.Handler](TObject* S) { (this->*H)(S); };
      if (auto* PM = dynamic_cast<TMainMenu*>(Parent))
        PM->Items()->Add(I);
      else
        static_cast<TMenuItem*>(Parent)->Add(I);
      C = I;
      break;
    }
    case mkPanel: {
      auto* P = new TPanel(this);
      P->SetCaption(R.Caption);
      P->SetBevelOuter(bvNone);
      Ctl = P;
      break;
    }
    case mkToolBar: Ctl = new TToolBar(this); break;
    case mkToolButton: {
      auto* B = new TToolButton(this);
      B->Hint = R.Caption;
      B->ShowHint = true;
      if (R.Handler) B->OnClick = [this, H = R.Handler](TObject* S) { (this->*H)(S); };
      Ctl = B;
      break;
    }
    case mkSplitter: Ctl = new TSplitter(this); break;
    case mkOutlook: Ctl = new TOutlook(this); break;
    case mkNotebook: Ctl = new TNotebook(this); break;
    }
    if (Ctl) {
      Ctl->SetBounds(R.Left, R.Top, R.Width, R.Height);
      Ctl->SetAlign(R.Align);
      Ctl->SetVisible(R.Visible);
      Ctl->SetEnabled(R.Enabled);
      Ctl->SetParent(static_cast<TWinControl*>(Parent));
      C = Ctl;
    }
    C->Name = R.Name;
    R.Bind(*this, C);
    Made[R.Name] = C;
  }
  SetMenu(MainMenu1);
  OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = AskSaveChanges(); };
  // The bar of the main window's look, its table of items.
  OutlookMenu->BackgroundPainter = [](HDC DC, const RECT& R, HWND) {
    FillRectColor(DC, R, static_cast<uint32_t>(GetShortcutBarBGSetting()) & 0xFFFFFF);
  };
  OutlookMenu->BandPainter = [](HDC DC, const RECT& R, HWND) { FillRectColor(DC, R, 0x808080); };
  OutlookMenu->SetStyle(7);
  OutlookMenu->SetHeaderWidth(0);
  LoadMainOutlookBar(*OutlookMenu);
  NBPages->SetPageOption(true);
  for (const char* P : MainNotebookPageNames()) NBPages->Pages().Add(P);
  PnlTitleTreeView->SetCaption(OutlookMenu->SelectedItem() ? OutlookMenu->SelectedItem()->Caption()
                                                           : Str());
  PnlMDITitle->SetCaption("Basics");
  OutlookMenu->OnItemClick = [this](TObject*, const Str& Text) {
    PnlTitleTreeView->SetCaption(Text);
  };
}

void TFormMain::WndProc(TMessage& M) {
  TForm::WndProc(M);
  if (GetMainHandleMessage && M.Msg == GetMainHandleMessage)
    M.Result = reinterpret_cast<LRESULT>(WindowHandle());
}

void TFormMain::MAboutClick(TObject*) {
  ShowAboutBox(this);
}

void TFormMain::Exit1Click(TObject*) {
  Close();
}

void TFormMain::Open1Click(TObject*) {
  // The open dialog comes with the project commands of a later area.
}

void TFormMain::Save1Click(TObject*) {
  SaveCurrentProject();
}

bool TFormMain::AskSaveChanges() {
  if (!ProjectModified) return true;
  const Str What =
      ProjectFileName.Empty() ? Str("untitled project") : Str("project ") + ProjectFileName + " ";
  const int32_t Answer = MsgAskYesNoCancel("Confirm", Str("Save changes to ") + What + " ?");
  if (Answer == mrYes) return SaveCurrentProject(); // a failed save keeps the window
  return Answer == mrNo;
}

bool TFormMain::SaveCurrentProject() {
  KeepIntroTextOnSave = 1;
  if (ProjectPath.Empty()) return SaveProjectAs();
  EnsureProjectExtension(ProjectPath);
  return SaveProject(ProjectPath, 0);
}

bool TFormMain::SaveProjectAs() {
  KeepIntroTextOnSave = GetIntroEnabledSetting() ? 1 : 0;
  Str Proposed = ProjectPath;
  EnsureProjectExtension(Proposed);
  Str Name;
  AskProjectSaveName(Proposed, Name);
  if (Name.Empty()) return false;
  EnsureProjectExtension(Name);
  if (!SaveProject(Name, 0)) return false;
  SetProjectPath(Name);
  return true;
}

void TFormMain::SetProjectPath(const Str& Path) {
  ProjectPath = Path;
  const std::string_view V = Path.View();
  const size_t Slash = V.find_last_of("\\/");
  ProjectFileName = Str(Slash == std::string_view::npos ? V : V.substr(Slash + 1));
  UpdateCaption();
}

void TFormMain::UpdateCaption() {
  SetCaption(Str("Pakrana ") + (ProjectFileName.Empty() ? Str() : Str(" - ") + ProjectFileName));
}

void TFormMain::EnableSaveCommands(bool Modified) {
  if (Save1) Save1->SetEnabled(Modified);
  if (TBSave) TBSave->SetEnabled(Modified);
}

void TFormMain::OpenProject(const Str& Path) {
  if (Path.Empty()) return;
  const bool Exists = GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
  LoadProject(Path); // reports what it cannot read
  if (Exists) SetProjectPath(Path);
}

void TFormMain::MainWindowStartup(const Str& CommandLineProject) {
  Application->ProcessMessages();
  // The project's modified mark drives the save commands from here on.
  ProjectHost.SetModified = [this](bool Modified) {
    ProjectModified = Modified;
    if (StartupDone) EnableSaveCommands(Modified);
  };
  // 1. The seven 32/64-bit bars follow IDEPlus64 (their rows come later).
  (void)GetIDEPlus64Setting();
  // The lists before any default is set.
  if (MainWindowHost.BindLists) MainWindowHost.BindLists();
  FillStartupPreferenceCaches();
  ApplyChangedPreferences();
  UpdateCaption();
  if (MainWindowHost.SetNewProjectDefaults) MainWindowHost.SetNewProjectDefaults();
  ProjectModified = false;
  StartupDone = true;
  EnableSaveCommands(false);
  // 20. The placement: as designed on a first start.
  MinimalMainHeight = WindowHeightForClient(this, 28);
  RestoreMainFormPosition(this);
  PnlLeftHelp->SetVisible(GetShowPrcPanelsSetting());
  LayoutReady = true;
  // 22. Shown before the project is read.
  Show();
  Application->ProcessMessages();
  Repaint();
  // 27. The command-line project.
  OpenProject(CommandLineProject);
  // 28.
  if (MainWindowHost.CloseSplash) MainWindowHost.CloseSplash();
  if (GetShowIntroSetting() && MainWindowHost.ShowIntroduction) MainWindowHost.ShowIntroduction();
}

void TFormMain::MainWindowShutdown() {
  if (ShutdownDone) return;
  ShutdownDone = true;
  if (StartupDone) StoreWindowPlacements(this, nullptr);
  // Nothing of the lists, nor this form, is reached after this.
  ProjectHost.SetModified = nullptr;
  ResetPreferencesHost();
  if (MainWindowHost.ShutdownLists) MainWindowHost.ShutdownLists();
}

Str CommandLineProject(const char* CommandLine) {
  std::string_view V = CommandLine ? CommandLine : "";
  size_t I = 0;
  while (I < V.size() && (V[I] == ' ' || V[I] == '\t')) ++I;
  // The program path: quoted, or up to the first blank.
  if (I < V.size() && V[I] == '"') {
    const size_t End = V.find('"', I + 1);
    I = End == std::string_view::npos ? V.size() : End + 1;
  } else {
    while (I < V.size() && V[I] != ' ' && V[I] != '\t') ++I;
  }
  std::string Rest;
  for (size_t K = I; K < V.size(); ++K)
    if (V[K] != '"') Rest += V[K];
  const size_t B = Rest.find_first_not_of(" \t");
  if (B == std::string::npos) return Str();
  const size_t E = Rest.find_last_not_of(" \t");
  return Str(Rest.substr(B, E - B + 1));
}

void EnsureProjectExtension(Str& Path) {
  if (Path.Empty()) return;
  const std::string V(Path.View());
  const size_t Slash = V.find_last_of("\\/");
  const size_t Dot = V.find_last_of('.');
  const bool HasExt = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
  const std::string Base = HasExt ? V.substr(0, Dot) : V;
  const std::string Ext = HasExt ? V.substr(Dot + 1) : std::string();
  if (Ext.size() == 3 && (Ext[0] | 0x20) == 'z' && (Ext[1] | 0x20) == 'u' && (Ext[2] | 0x20) == 'd')
    return;
  Path = Str(Base + ".zud");
}

Str AbsoluteProjectPath(const Str& Path) {
  if (Path.Empty()) return Path;
  char Buf[MAX_PATH * 2];
  const DWORD N = GetFullPathNameA(Path.c_str(), sizeof Buf, Buf, nullptr);
  return N > 0 && N < sizeof Buf ? Str(Buf, static_cast<int32_t>(N)) : Path;
}
