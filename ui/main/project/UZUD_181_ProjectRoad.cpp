#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "project/utils/UZUD_181_Utils_changes.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "fonts/FontUtEx.h"
#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_ProjectServices.h"
#include "ui/main/languages/UZUD_181_Languages.h"
#include "ui/main/languages/UZUD_181_ProjectImages.h"
#include "ui/main/help/UZUD_181_LeftHelpPane.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/UZUD_181_UserLists.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "buildengine/UZUD_181_Compress.h"

TProjectRoadHost ProjectRoadHost;

void ResetProjectRoadHost() {
  ProjectRoadHost = TProjectRoadHost();
}

void BindProjectRoadServices() {
  // A build of the main window, of its test commands or of its language
  // command.
  ProjectRoadHost.BuildRunning = [] { return MainBuildRunning > 0; };
  ProjectRoadHost.AskReopenProject = [](const std::vector<Str>& Paths, Str& Chosen) {
    // Only an entry of the list may be opened: the dialog reads the same
    // list, and what is not in it (changed meanwhile, unusable) is refused.
    if (!AskRecentProject(Str("Select the project to open."), Chosen) || Chosen.Empty())
      return false;
    for (const Str& P : Paths)
      if (SameTextAscii(P.View(), Chosen.View())) return true;
    Chosen = Str();
    return false;
  };
}

namespace {

constexpr uint32_t View32 = 1;
const char ReopenValue[] = "Reopen";

template <int I> void BindReopen(TFormMain& F, TComponent* C) {
  F.MReopenItems[I] = static_cast<TMenuItem*>(C);
}

#define ROAD_BIND(Field) [](TFormMain& F, TComponent* C) { F.Field = static_cast<TMenuItem*>(C); }

TMainComponentRow Item(const char* Name, const char* Parent, const char* Caption,
                       void (TFormMain::*Handler)(TObject*), bool Visible, bool Enabled,
                       void (*Bind)(TFormMain&, TComponent*)) {
  return TMainComponentRow{Name, mkMenuItem, Parent,  alNone,  0,       0,    0,
                           0,    Caption,    Handler, Visible, Enabled, Bind, -1};
}

// Runs while a project is read or written: commands wait, a close is
// kept for the end.
struct TBusyScope {
  explicit TBusyScope(TFormMain& F) : Form(F) { ++Form.RoadBusy; }
  ~TBusyScope() {
    if (--Form.RoadBusy == 0) Form.RunPendingClose();
  }
  TFormMain& Form;
};

} // namespace

void AddProjectRoadRows(std::vector<TMainComponentRow>& Table) {
  using F = TFormMain;
  auto At = [&Table](const char* Name) {
    return std::find_if(Table.begin(), Table.end(),
                        [Name](const TMainComponentRow& R) { return std::string(R.Name) == Name; });
  };
  if (At("NewPrj") != Table.end()) return;
  auto Open = At("Open1");
  if (Open == Table.end()) return;
  Table.insert(Open,
               Item("NewPrj", "File1", "&New", &F::NewPrjClick, true, true, ROAD_BIND(NewPrj)));
  auto After = At("SaveAs1");
  if (After == Table.end()) return;
  const char* Reopens[] = {"MReopen1", "MReopen2", "MReopen3", "MReopen4",
                           "MReopen5", "MReopen6", "MReopen7", "MReopen8"};
  void (*ReopenBinds[])(TFormMain&, TComponent*) = {BindReopen<0>, BindReopen<1>, BindReopen<2>,
                                                    BindReopen<3>, BindReopen<4>, BindReopen<5>,
                                                    BindReopen<6>, BindReopen<7>};
  std::vector<TMainComponentRow> Rows = {
      Item("N_Road1", "File1", "-", nullptr, true, true, ROAD_BIND(N_Road1)),
      Item("MIReopenProject", "File1", "Reopen...", &F::MIReopenProjectClick, true, false,
           ROAD_BIND(MIReopenProject)),
      Item("MReopen", "File1", "&Reopen", nullptr, true, false, ROAD_BIND(MReopen)),
  };
  for (int I = 0; I < 8; ++I)
    Rows.push_back(Item(Reopens[I], "MReopen", "", &F::MReopen1Click, false, true, ReopenBinds[I]));
  const TMainComponentRow Tail[] = {
      Item("N_Road2", "File1", "-", nullptr, true, true, ROAD_BIND(N_Road2)),
      Item("Exporttext1", "File1", "&Export text", &F::Saveprojecttext1Click, true, true,
           ROAD_BIND(Exporttext1)),
      Item("Importtext1", "File1", "&Import text", &F::Importprojecttext1Click, true, true,
           ROAD_BIND(Importtext1)),
      Item("ExportTheme1", "File1", "Export visual properties", &F::Exporttheme1Click, true, false,
           ROAD_BIND(ExportTheme1)),
      Item("Importtheme1", "File1", "Import visual properties", &F::Importtheme1Click, true, true,
           ROAD_BIND(Importtheme1)),
      Item("MI_Groups_Import", "File1", "Import groups structure", &F::MI_Groups_ImportClick, true,
           true, ROAD_BIND(MI_Groups_Import)),
      Item("MI_Groups_Export", "File1", "Export groups structure", &F::MI_Groups_ExportClick, true,
           false, ROAD_BIND(MI_Groups_Export)),
      Item("MI_Groups_Predefined", "File1", "Load predefined setup types", nullptr, true, true,
           ROAD_BIND(MI_Groups_Predefined)),
      Item("MI_Groups_Import_TypicalFullCustom", "MI_Groups_Predefined", "Typical Full Custom",
           &F::MI_Groups_Import_TypicalFullCustomClick, true, true,
           ROAD_BIND(MI_Groups_Import_TypicalFullCustom)),
      Item("MI_Groups_Import_MinimalFullCustom", "MI_Groups_Predefined", "Minimal Full Custom",
           &F::MI_Groups_Import_MinimalFullCustomClick, true, true,
           ROAD_BIND(MI_Groups_Import_MinimalFullCustom)),
      Item("N_Road3", "File1", "-", nullptr, true, true, ROAD_BIND(N_Road3)),
  };
  Rows.insert(Rows.end(), std::begin(Tail), std::end(Tail));
  Table.insert(After + 1, Rows.begin(), Rows.end());
}

#undef ROAD_BIND

bool ProjectIsAddOn() {
  TMFldStream* S = Info_ExVersions.Stream.get();
  if (!S) return false;
  const int32_t F = S->FieldIndexByName(Str("ModeI"));
  if (F < 0) return false;
  // An action no one knows is stored as -1: it makes no add-on.
  for (int32_t R = 0; R < S->RowCount(); ++R) {
    const int32_t Action = S->GetInteger(F, R);
    if (Action > 0 && (Action & 0x10)) return true;
  }
  return false;
}

// ---- The reopen list ----

bool IsUsableReopenEntry(const Str& Path) {
  const std::string_view V = Path.View();
  if (V.empty() || V.size() >= MAX_PATH) return false;
  for (const unsigned char C : V)
    if (C < 0x20 || C == 0x7F) return false;
  return true;
}

std::vector<Str> ReadReopenList() {
  std::vector<Str> Paths;
  Str Value;
  if (!RegReadString(HKEY_CURRENT_USER, Str(RegKeyZUD), Str(ReopenValue), Value, 0, View32))
    return Paths;
  const std::string_view V = Value.View();
  size_t Start = 0;
  while (Start <= V.size()) {
    size_t End = V.find(ReopenSeparator, Start);
    if (End == std::string_view::npos) End = V.size();
    const Str Entry(V.substr(Start, End - Start));
    if (IsUsableReopenEntry(Entry)) Paths.push_back(Entry);
    Start = End + 1;
  }
  return Paths;
}

void WriteReopenList(const std::vector<Str>& Paths) {
  std::string Joined;
  for (size_t I = 0; I < Paths.size(); ++I) {
    if (I) Joined += ReopenSeparator;
    Joined += Paths[I].View();
  }
  RegWriteString(HKEY_CURRENT_USER, Str(RegKeyZUD), Str(ReopenValue), Str(Joined),
                 RegFlagCreate | RegTypeSz, View32);
}

void PushReopenPath(std::vector<Str>& Paths, const Str& Path, int32_t Limit) {
  Paths.erase(std::remove_if(Paths.begin(), Paths.end(),
                             [&](const Str& P) { return SameTextAscii(P.View(), Path.View()); }),
              Paths.end());
  Paths.insert(Paths.begin(), Path);
  if (Limit < 1) Limit = 1;
  if (Paths.size() > static_cast<size_t>(Limit)) Paths.resize(static_cast<size_t>(Limit));
}

Str ReopenItemCaption(int32_t Index, const Str& Path) {
  std::string C = "&" + std::to_string(Index) + ": ";
  for (const char Ch : Path.View()) {
    if (Ch == '&') C += '&';
    C += Ch;
  }
  return Str(C);
}

Str FolderOfPath(const Str& Path) {
  const std::string_view V = Path.View();
  const size_t Slash = V.find_last_of("\\/");
  if (Slash == std::string_view::npos) return Str();
  // A drive's root keeps its separator ("C:\").
  return Str(V.substr(0, Slash == 2 && V[1] == ':' ? 3 : Slash));
}

bool ConfirmReplaceChangedName(const Str& Chosen, const Str& Final) {
  if (Final.Empty() || Final == Chosen) return true;
  if (GetFileAttributesA(Final.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  Str Text = QuoteMessageArg(Final);
  Text += " already exists.|nDo you want to replace it?";
  return MsgAskYesNoDefNo(Str("Confirm Save As"), Text, 0);
}

void TFormMain::AddToReopenList(const Str& Path) {
  if (!IsUsableReopenEntry(Path)) return;
  std::vector<Str> Paths = ReadReopenList();
  PushReopenPath(Paths, Path, GetReopenNumSetting());
  WriteReopenList(Paths);
  UpdateReopenMenu();
}

void TFormMain::UpdateReopenMenu() {
  const std::vector<Str> Paths = ReadReopenList();
  const bool Any = !Paths.empty();
  if (MReopen) MReopen->SetEnabled(Any);
  if (MIReopenProject) MIReopenProject->SetEnabled(Any && ProjectRoadHost.AskReopenProject);
  for (int32_t I = 0; I < 8; ++I) {
    TMenuItem* M = MReopenItems[I];
    ReopenPaths[I] = I < static_cast<int32_t>(Paths.size()) ? Paths[I] : Str();
    if (!M) continue;
    M->SetVisible(!ReopenPaths[I].Empty());
    M->SetCaption(ReopenPaths[I].Empty() ? Str() : ReopenItemCaption(I, ReopenPaths[I]));
  }
}

void TFormMain::InitReopenMenu() {
  UpdateReopenMenu();
  // The info window's tool button stays down while the switch is on; the
  // builder starts with it off.
  if (TBAddDebug) TBAddDebug->SetStyle(tbsCheck);
  EnableInfoWindow(false);
}

void TFormMain::MReopen1Click(TObject* Sender) {
  for (int32_t I = 0; I < 8; ++I)
    if (Sender && Sender == MReopenItems[I]) {
      // The path kept with the item: the caption is only for show.
      const Str Path = ReopenPaths[I];
      OpenProjectFile(Path);
      return;
    }
}

void TFormMain::MIReopenProjectClick(TObject*) {
  if (ProjectBusy() || !ProjectRoadHost.AskReopenProject) return;
  Str Chosen;
  if (!ProjectRoadHost.AskReopenProject(ReadReopenList(), Chosen)) return;
  OpenProjectFile(Chosen);
}

// ---- Busy state and closing ----

bool TFormMain::ProjectBusy() const {
  return RoadBusy > 0 || ItemRunDepth > 0 || ProjectLoading || MainBuildRunning > 0 ||
         (ProjectRoadHost.BuildRunning && ProjectRoadHost.BuildRunning());
}

void TFormMain::CloseQuery(bool& CanClose) {
  if (ProjectBusy()) {
    // The close comes back once the work is done; nothing is freed under it.
    // The end of a build runs it at once; a timer catches every other end.
    CloseWanted = true;
    CanClose = false;
    auto* T = dynamic_cast<TTimer*>(FindComponent(Str("TimerPendingClose")));
    if (!T) {
      T = new TTimer(this);
      T->Name = "TimerPendingClose";
      T->SetInterval(50);
      T->OnTimer = [this, T](TObject*) {
        if (ProjectBusy()) return;
        T->SetEnabled(false);
        RunPendingClose();
      };
    }
    T->SetEnabled(true);
    return;
  }
  CanClose = AskSaveChanges();
}

void TFormMain::RunPendingClose() {
  if (!CloseWanted || ProjectBusy()) return;
  CloseWanted = false;
  if (HandleAllocated()) PostMessageA(WindowHandle(), WM_CLOSE, 0, 0);
}

// ---- Modified mark ----

void TFormMain::SetModified(bool Value) {
  if (!StartupDone || ProjectLoading || ProjectModified == Value) return;
  ProjectModified = Value;
  EnableSaveCommands(Value);
}

// ---- Opening ----

bool TFormMain::LoadProjectFile(const Str& Path) {
  if (Path.Empty() || ProjectBusy()) return false;
  TBusyScope Busy(*this);
  LoadApplied = false;
  LoadProject(Path); // the reader reports what it cannot read
  if (!LoadApplied) return false;
  // What the reader leaves to the main window once the project is in.
  ProjectOpen = true;
  // The links' folder modes the project stores, on their popups, buttons
  // and trees.
  ApplyLinkFolderMode(GetProjectSettingInt(Str("FLDCMMODE_Links"), 1));
  ApplyLinksMainFolderMode(GetProjectSettingInt(Str("FLDCMMODE_LinksMain"), 0));
  RefreshLinksFolderTrees();
  if (ProjectRoadHost.ResetListFilters) ProjectRoadHost.ResetListFilters();
  ListBitness = GetProjectSettingInt(Str("32_64_List"), 1);
  if (ListBitness < 1 || ListBitness > 3) ListBitness = 1;
  if (ProjectRoadHost.SetListBitnessMode) ProjectRoadHost.SetListBitnessMode(ListBitness);
  if (ProjectRoadHost.ApplyPackageBitness)
    ProjectRoadHost.ApplyPackageBitness(ReadInfoGlobalInt(Str("3264Mode"), 1));
  if (ProjectRoadHost.ShowFirstPage) ProjectRoadHost.ShowFirstPage();
  return true;
}

bool TFormMain::OpenProjectFile(const Str& Path) {
  if (Path.Empty() || ProjectBusy()) return false;
  if (!AskSaveChanges()) return false;
  return LoadProjectFile(Path);
}

// ---- New ----

void SetNewProjectDefaults() {
  static const std::pair<const char*, int32_t> Ints[] = {
      {"FLDCMMODE_Links", 1},     {"FLDCMMODE_LinksMain", 0}, {"FLDCMMODE_Files", 0},
      {"FLDCMMODE_FilesMain", 0}, {"FLDCMMODE_FilesT", 0},    {"FLDCMMODE_FilesTMain", 0},
      {"FLDCMMODE_Reg", 0},       {"FLDCMMODE_RegMain", 0},   {"UninstallSupport", 1},
      {"Compression", 0}};
  for (const auto& [Key, Value] : Ints) WriteProjectSettingInt(Str(Key), Value);
  Str Unpack;
  QuoteLineBreaks(Str("Wait a moment, please...\r\nSetup is preparing the wizard !"), Unpack);
  const std::pair<const char*, Str> Texts[] = {{"DefaultLanguage", Str("English")},
                                               {"TestLanguage", Str("__")},
                                               {"FileOutMode", Str()},
                                               {"FileOut", Str()},
                                               {"FileOutSplit", Str()},
                                               {"FileOutCD", Str()},
                                               {"FileOutSplitSize", Str()},
                                               {"UnpackTitle", Str("Setup in progress...")},
                                               {"UnpackText", Unpack},
                                               {"UnpackBtnCanc", Str("&Cancel")},
                                               {"DLLPath", Str()},
                                               {"DLLComment", Str()},
                                               {"EnvironmentFont", Str()},
                                               {"EnvironmentChSet", Str()},
                                               {"@T_LocalSource", Str()}};
  for (const auto& [Key, Value] : Texts) WriteProjectSetting(Str(Key), Value);
  Str Default;
  if (ProjectHost.LoadDefaultProjectText) ProjectHost.LoadDefaultProjectText(Default);
  if (Default.Empty()) ReadInitFile(Str("Init\\Default.ifn"), Default);
  PrjInfoText = Default;
  if (ImportExportHost.LoadDefaultLanguages) ImportExportHost.LoadDefaultLanguages();
  // The default language alone, labelled with the name just set.
  LoadProjectLanguages(Str());
  // Without the default texts (file missing) a new project has no texts.
  if (Default.Empty()) return;
  WriteProjectSettingInt(Str("FullRollback"), 0);
  WriteProjectSettingInt(Str("PerMachine"), 0);
  WriteInfoTextNeutral(Str(secGLOBAL), Str("InfoVersion"), Str("VX30_1"));
  WriteInfoTextNeutral(
      Str(secGLOBAL), Str("Pages"),
      Str("PAGE_INTR;PAGE_READ;PAGE_CPYR;PAGE_USER;PAGE_TYPS;PAGE_CUST;PAGE_SEL1;PAGE_SEL2;"
          "PAGE_SEL3;PAGE_OPT1;PAGE_OPT2;PAGE_OPT3;PAGE_FLDR;PAGE_LNKO;PAGE_SHRT;PAGE_INST;"
          "PAGE_PRGR;PAGE_SEND"));
  WriteInfoTextNeutral(Str(secGLOBAL), Str("Title"), Str("Setup"));
  SetInfoVisualSubKey(Str(secGLOBAL), Str("Form"), Str("WIDTH"), Str("340"));
  SetInfoVisualSubKey(Str(secGLOBAL), Str("Form"), Str("HEIGHT"), Str("286"));
  SetInfoVisualSubKey(Str(secGLOBAL), Str("FormFont"), Str("FNT"), Str("Tahoma"));
  SetInfoVisualSubKey(Str("DEFAULT"), Str("Text"), Str("FNT"), Str("Tahoma"));
}

void InitBaseGroup() {
  TMFldStream* G = Info_Groups.Stream.get();
  if (!G) return;
  BeginTableUpdate(Info_Groups);
  G->Clear();
  const int32_t Row = G->AppendRecord(nullptr);
  G->SetStringByName(Str("Name"), Row, Str("BASE"));
  G->SetStringByName(Str("Desc"), Row, Str("Base group"));
  G->SetBooleanByName(Str("Fix"), Row, true);
  EndTableUpdate(Info_Groups);
  // The item tables keep one column per group: BASE alone now.
  GroupRenameLog().Clear();
  SyncGroupColumns();
  UpdateGroupCount();
  LayoutGroupColumns();
}

namespace {
// A table empties row by row; unmerged, every list and grid would redraw
// once per row (minutes for a large project).
void EmptyTableAtOnce(TMainStream_Info& T) {
  if (!T.Stream) return;
  BeginTableUpdate(T);
  try {
    T.Stream->Clear();
  } catch (...) {
    EndTableUpdate(T);
    throw;
  }
  EndTableUpdate(T);
}
} // namespace

void TFormMain::ResetProject() {
  // The stores back to the new-project state; the views follow.
  SetBufSize(ProjectHelpBuffer, 0);
  for (TMainStream_Info* T :
       {&Info_Files,      &Info_TempFiles,     &Info_Links,         &Info_Regs,
        &Info_Executions, &Info_IniEntries,    &Info_EmbeddedFonts, &Info_SpecialSystemChanges,
        &Info_UserFlds,   &Info_UserFldsIntro, &Info_Types,         &Info_ExVersions,
        &Info_SupportDLL, &Info_Paths,         &Info_Opt1,          &Info_Opt2,
        &Info_Opt3,       &Info_Sel1,          &Info_Sel2,          &Info_Sel3,
        &Info_Images,     &Info_Icons,         &Info_AdditionalCabs})
    EmptyTableAtOnce(*T);
  for (TMainStream_Info& T : UserVariablesPool.Tables) EmptyTableAtOnce(T);
  InitBaseGroup();
  // The folder tables start again from the predefined folders.
  FillPredefinedFolderRoots();
  // The lists show the 32-bit package only.
  ListBitness = 1;
  if (ProjectRoadHost.SetListBitnessMode) ProjectRoadHost.SetListBitnessMode(1);
  PrjGlobalText = Str();
  PrjInfoText = Str();
  ProjectNotes = Str();
  SetNewProjectDefaults();
  // The links' folder modes back to single-user folders, popups and buttons.
  ResetLinkFolderModes();
  ResetExtensionRows();
  AfterProjectLoaded();
  // Once the lists have their new columns: the filters go back to "all".
  if (ProjectRoadHost.ResetProjectViews) ProjectRoadHost.ResetProjectViews();
}

bool TFormMain::NewProjectCommand() {
  if (ProjectBusy()) return false;
  if (!AskSaveChanges()) return false;
  TBusyScope Busy(*this);
  BeginWaitCursor();
  ResetProject();
  // A new project builds without the info library.
  EnableInfoWindow(false);
  SetProjectPath(Str());
  UpdateCaption();
  EnsureProjectTick();
  ProjectOpen = false;
  MarkProjectUnmodified();
  // Unmodified also when the mark was already clear before the reset.
  ProjectModified = false;
  EnableSaveCommands(false);
  EndWaitCursor();
  return true;
}

void TFormMain::NewPrjClick(TObject*) {
  NewProjectCommand();
}

// ---- After a read or New ----

void TFormMain::AfterProjectLoaded() {
  // The texts and lists are in: what referred to an image the read left
  // out refers to none.
  ClearDroppedImageReferences();
  std::string Program(ProgramDataFolder.View());
  while (Program.size() > 3 && (Program.back() == '\\' || Program.back() == '/'))
    Program.pop_back();
  SetProjectFolderVariable(Str("VAR_PRGPATH"), Str(Program));
  if (ProjectRoadHost.RefreshViewsAfterLoad) ProjectRoadHost.RefreshViewsAfterLoad();
  // The trees and the build commands follow the extensions mode and the
  // output paths just read (or cleared).
  RefreshExtensionsModeTrees();
  UpdateBuildOutputTags();
  // The page nodes' checks follow the pages just read (or reset).
  BuildInstallerPagesList();
  SyncPageChecks();
  RefreshBasicsGrids();
  RefreshPagesAndTexts();
  BindItemChanges();
  // The package kind follows the updating versions just read.
  SetPackageKind(GetPackageKind());
  RefreshListPages();
}

void TFormMain::RefreshPagesAndTexts() {
  // A theme's looks are in once its texts are (its images were read before).
  ClearDroppedImageReferences();
  if (ProjectRoadHost.RefreshPagesAndTexts) ProjectRoadHost.RefreshPagesAndTexts();
}

bool TFormMain::ShowProjectIntro(bool Force) {
  int32_t Mode = 0;
  return ShowIntroMessage(PrjGlobalText, Str(), Mode, Force, false);
}

// ---- Path ----

void TFormMain::AfterProjectPathSet() {
  const Str Folder = FolderOfPath(ProjectPath);
  ProjectFolder = Folder;
  ControlServices.ProjectFolder = Folder;
  LoadApplied = true;
  if (Folder.Empty()) return;
  // The dialogs start in the project's folder until they have their own.
  for (Str* Last : {&ControlServices.LastProjectFolder, &ControlServices.LastAddFilesFolder,
                    &ControlServices.LastTextFolder, &ControlServices.LastTextImportFolder,
                    &ControlServices.LastThemeFolder, &ControlServices.LastGroupsFolder,
                    &ControlServices.LastImageFolder})
    if (Last->Empty()) *Last = Folder;
  SetProjectFolderVariable(Str("VAR_PRJPATH"), Folder);
}

// ---- Character set of a project read ----

namespace {

int32_t CharsetNumber(const Str& Text, int32_t Default) {
  const std::string T(Text.View());
  if (T.empty() || T.size() > 9) return Default;
  for (const char C : T)
    if (C < '0' || C > '9') return Default;
  return std::stoi(T);
}

Str CharsetText(int32_t Charset) {
  Str Name;
  CharsetName(Charset, Name);
  return Name;
}

} // namespace

void CheckProjectCharset() {
  const Str ProjectSet = GetProjectSetting(Str("EnvironmentChSet"));
  const int32_t Current = GetEnvironmentCharset();
  const std::string CurrentName(CharsetText(Current).View());
  if (ProjectSet.Empty()) {
    MsgWarning(Str("Warning"),
               Str(("The loading project has no character set defined.|nIt will assume the "
                    "current one ('" +
                    CurrentName + "').")
                       .c_str()),
               0x20002712);
    return;
  }
  const Str ProjectFont = GetProjectSetting(Str("EnvironmentFont"));
  const int32_t Set = CharsetNumber(ProjectSet, 1);
  Str PrefFont;
  GetEnvironmentFont(PrefFont);
  if (ProjectFont.Empty() || (Set == Current && SameTextAscii(ProjectFont.View(), PrefFont.View())))
    return;
  const std::string Text = "The loading project has been written using the|n'" +
                           std::string(CharsetText(Set).View()) +
                           "' character set.|nDo you want to change the current environment|n"
                           "character set ('" +
                           CurrentName + "') to match it?";
  if (!MsgAskYesNo(Str("Warning"), Str(Text.c_str()), 0x20002713)) return;
  SetEnvironmentCharset(Set);
  SetEnvironmentFont(ProjectFont);
  if (ProjectRoadHost.ApplyEnvironmentFont) ProjectRoadHost.ApplyEnvironmentFont();
}

// ---- Selection lists ----

namespace {

TMainStream_Info* const SelectionLists[] = {&Info_Sel1, &Info_Sel2, &Info_Sel3};

void SetSelectionListeners(TFormMain& F, bool On) {
  const TStreamMethod M = StreamMethod<&TFormMain::SelectionListChanged>(&F);
  for (TMainStream_Info* T : SelectionLists) {
    TMFldStream* S = T->Stream.get();
    if (!S) continue;
    int32_t At = -1;
    for (int32_t I = 0; I < S->ListenerCount(); ++I)
      if (S->Listener(I)->Method == M) At = I;
    if (On && At < 0) AddTableListener(*T, M);
    // A listener's place stays (the others keep theirs); it is never called.
    if (!On && At >= 0) S->SetListener(At, TStreamMethod{});
  }
}

} // namespace

void TFormMain::SelectionListChanged(TMMemStream* Sender, uint32_t Flags, int32_t Field,
                                     int32_t Row, intptr_t) {
  // Only a single change of column 0; the merged delivery at the end of the
  // bulk update below, and changes made by it, are not answered again.
  if (SelectionListBusy || (Flags & scMerged) || !(Flags & scModified) || Field != 0 || Row < 0)
    return;
  for (int32_t Index = 0; Index < 3; ++Index) {
    TMainStream_Info& T = *SelectionLists[Index];
    TMFldStream* S = T.Stream.get();
    if (!S || S != Sender || Row >= S->RowCount()) continue;
    SelectionListBusy = true;
    BeginTableUpdate(T);
    for (int32_t R = 0; R < S->RowCount(); ++R)
      if (S->GetBoolean(0, R) != (R == Row)) S->SetBoolean(0, R, R == Row);
    EndTableUpdate(T);
    SelectionListBusy = false;
    if (ProjectRoadHost.RefreshSelectionPage) ProjectRoadHost.RefreshSelectionPage(Index + 1);
    return;
  }
}

// ---- Hosts ----

void TFormMain::BindProjectRoad() {
  TImportExportHost& H = ImportExportHost;
  RoadSavedHost = std::make_shared<TImportExportHost>(H);
  H.SetProjectPath = [this](const Str& Path) { SetProjectPath(Path); };
  H.UpdateCaption = [this] { UpdateCaption(); };
  H.AddToReopenList = [this](const Str& Path) { AddToReopenList(Path); };
  H.ApplyProjectCharset = [] { CheckProjectCharset(); };
  H.RefreshPagesGrid = [this] { StorePendingCellEdits(); };
  H.AfterProjectLoaded = [this] { AfterProjectLoaded(); };
  H.RefreshPagesAndTexts = [this] { RefreshPagesAndTexts(); };
  // The item lists' group columns follow the groups a read brought.
  H.LayoutItemGridGroupColumns = [] { SyncGroupColumnsAfterRead(); };
  H.StoreItemGridColumnWidths = [] { StoreItemGridColumnWidths(); };
  H.RebuildGroupViews = [] {
    if (TypesGroupsHost.ReloadGroupsLists) TypesGroupsHost.ReloadGroupsLists();
    if (TypesGroupsHost.RefreshTypesGroupsTrees) TypesGroupsHost.RefreshTypesGroupsTrees();
  };
  // The builder's preferences, read where the model asks for them.
  H.SaveCompressed = [] { return GetSaveCompressedSetting(); };
  H.AutoCloseOpenPrjWnd = [] { return GetAutoCloseOpenPrjWndSetting(); };
  H.AutoCloseSavePrjWnd = [] { return GetAutoCloseSavePrjWndSetting(); };
  H.AutoRefresh = [] { return GetAutoRefreshSetting(); };
  H.EnvironmentChSet = [] { return GetEnvironmentCharset(); };
  H.EnvironmentFont = [](Str& Font) { GetEnvironmentFont(Font); };
  H.VariableDelimiterPrefs = [](Str& Open, Str& Close) {
    GetVarOpenDelimiterSetting(Open);
    GetVarCloseDelimiterSetting(Close);
  };
  H.ListBitnessSetting = [this] { return ListBitness; };
  H.FolderExists = [](const Str& Path) {
    const DWORD A = GetFileAttributesA(Path.c_str());
    return A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY) != 0;
  };
  ProjectHost.SetModified = [this](bool Modified) { SetModified(Modified); };
  BindBuildHost(*this);
  SetSelectionListeners(*this, true);
  // The views the road resets and refreshes. The environment font first:
  // what other areas add to it runs after the form's part.
  TProjectRoadHost& R = ProjectRoadHost;
  R.ApplyEnvironmentFont = [this, Previous = R.ApplyEnvironmentFont] {
    ApplyEnvironmentFont();
    if (Previous) Previous();
  };
  R.ResetListFilters = [this] {
    // Every list shows all its records again: no group, no folder filter.
    for (int32_t L = 0; L < gfListCount; ++L) ChooseGroupFilter(L, 0);
    for (int32_t K : {ilFiles, ilTempFiles, ilLinks, ilRegs, ilExecutions,
                      ilSpecialSystemChanges})
      SetFolderFilterOn(K, false);
  };
  R.ResetProjectViews = [this] {
    // The help pane shows the builder's help alone; the lists their records.
    if (ProjectRoadHost.ResetListFilters) ProjectRoadHost.ResetListFilters();
    UpdateHelpSourceTabs(false);
  };
  R.RefreshSelectionPage = [this](int32_t Index) {
    if (Index >= 1 && Index <= 3) RefreshUserListPage(*this, ulSel1 + Index - 1);
  };
  BindPageSwitches();
}

void TFormMain::UnbindProjectRoad() {
  if (!RoadSavedHost) return;
  for (auto* F : {&ProjectRoadHost.ApplyEnvironmentFont, &ProjectRoadHost.ResetListFilters,
                  &ProjectRoadHost.ResetProjectViews})
    *F = nullptr;
  ProjectRoadHost.RefreshSelectionPage = nullptr;
  TImportExportHost& H = ImportExportHost;
  H.SaveCompressed = RoadSavedHost->SaveCompressed;
  H.AutoCloseOpenPrjWnd = RoadSavedHost->AutoCloseOpenPrjWnd;
  H.AutoCloseSavePrjWnd = RoadSavedHost->AutoCloseSavePrjWnd;
  H.AutoRefresh = RoadSavedHost->AutoRefresh;
  H.EnvironmentChSet = RoadSavedHost->EnvironmentChSet;
  H.EnvironmentFont = RoadSavedHost->EnvironmentFont;
  H.VariableDelimiterPrefs = RoadSavedHost->VariableDelimiterPrefs;
  H.ListBitnessSetting = RoadSavedHost->ListBitnessSetting;
  H.FolderExists = RoadSavedHost->FolderExists;
  H.SetProjectPath = RoadSavedHost->SetProjectPath;
  H.UpdateCaption = RoadSavedHost->UpdateCaption;
  H.AddToReopenList = RoadSavedHost->AddToReopenList;
  H.ApplyProjectCharset = RoadSavedHost->ApplyProjectCharset;
  H.RefreshPagesGrid = RoadSavedHost->RefreshPagesGrid;
  H.AfterProjectLoaded = RoadSavedHost->AfterProjectLoaded;
  H.RefreshPagesAndTexts = RoadSavedHost->RefreshPagesAndTexts;
  H.LayoutItemGridGroupColumns = RoadSavedHost->LayoutItemGridGroupColumns;
  H.StoreItemGridColumnWidths = RoadSavedHost->StoreItemGridColumnWidths;
  H.RebuildGroupViews = RoadSavedHost->RebuildGroupViews;
  UnbindBuildHost();
  SetSelectionListeners(*this, false);
  UnbindPageSwitches();
  RoadSavedHost.reset();
}

// ---- Exchange commands ----

void TFormMain::ExportTextCommand() {
  if (ProjectBusy()) return;
  Str Text;
  if (!ExportProjectText(Text)) return;
  Str Name, Folder;
  AskSaveFileName(Str("Export project text"), Str("ZUD text file (*.rtq)|*.rtq"), Str(".rtq"), Name,
                  &Folder, true, ControlServices.LastTextFolder);
  if (Name.Empty()) return;
  ControlServices.LastTextFolder = Folder;
  if (ControlServices.SaveImpExpTextFolder) ControlServices.SaveImpExpTextFolder(Folder);
  TBusyScope Busy(*this);
  // Written through a file beside it: a failed export keeps the old file.
  WriteExportedTextFile(Name, &Text, Str(), nullptr);
}

namespace {

// The file an import reads, chosen in the gallery dialog of its kind: it
// starts in the remembered folder (or, when none is remembered, in Gallery
// of the program's data folder); the chosen file's folder is remembered,
// in memory and in the preferences. Empty when cancelled.
Str ChooseImportFile(bool (*Ask)(Str& Entry), Str& Remembered, const char* Gallery,
                     const std::function<void(const Str&)>& Store) {
  Str Name = Remembered;
  if (Name.Empty()) GetProgramFilePath(Str(Gallery), Name);
  if (!Ask(Name) || Name.Empty()) return Str();
  const Str Folder = FolderOfPath(Name);
  Remembered = Folder;
  if (Store) Store(Folder);
  return Name;
}

} // namespace

void TFormMain::ImportTextCommand() {
  if (ProjectBusy()) return;
  const Str Name = ChooseImportFile(AskImportTexts, ControlServices.LastTextFolder, "Gallery\\Text",
                                    ControlServices.SaveImpExpTextFolder);
  if (!Name.Empty()) ImportTextFile(Name);
}

// The text gallery's import from another folder: the same choice.
void TFormMain::ImportTextFromFile() {
  ImportTextCommand();
}

void TFormMain::ImportTextFile(const Str& Name) {
  Str Text;
  ReadTextFile(Name, Text);
  if (Text.Empty()) return;
  TBusyScope Busy(*this);
  ImportProjectText(Text, 0xFF0000, true);
}

void TFormMain::ImportGroupsCommand() {
  if (ProjectBusy()) return;
  const Str Name = ChooseImportFile(AskImportGroupsStructure, ControlServices.LastGroupsFolder,
                                    "Gallery\\Groups", ControlServices.SaveImpGroupsFolder);
  if (Name.Empty()) return;
  TBusyScope Busy(*this);
  ImportGroupsFile(Name, -1);
}

// The groups gallery's import from another folder: the same choice.
void TFormMain::ImportGroupsFromFile() {
  ImportGroupsCommand();
}

void TFormMain::ImportThemeFromFile() {
  if (ProjectBusy()) return;
  const Str Name = ChooseImportFile(AskImportTheme, ControlServices.LastThemeFolder,
                                    "Gallery\\Themes", ControlServices.SaveImpThemesFolder);
  if (Name.Empty()) return;
  TBusyScope Busy(*this);
  ImportThemeFile(Name);
}

void TFormMain::ImportPredefinedGroups(const char* File) {
  if (ProjectBusy()) return;
  Str Path;
  GetProgramFilePath(Str(File), Path);
  TBusyScope Busy(*this);
  ImportGroupsFile(Path, 29);
}

void TFormMain::Saveprojecttext1Click(TObject*) {
  ExportTextCommand();
}
void TFormMain::Importprojecttext1Click(TObject*) {
  ImportTextCommand();
}
void TFormMain::Exporttheme1Click(TObject*) {
  if (!ProjectBusy() && ProjectRoadHost.ExportThemeGallery) ProjectRoadHost.ExportThemeGallery();
}
void TFormMain::Importtheme1Click(TObject*) {
  ImportThemeFromFile();
}
void TFormMain::MI_Groups_ImportClick(TObject*) {
  ImportGroupsCommand();
}
void TFormMain::MI_Groups_ExportClick(TObject*) {
  if (!ProjectBusy() && ProjectRoadHost.ExportGroupsGallery) ProjectRoadHost.ExportGroupsGallery();
}
void TFormMain::MI_Groups_Import_TypicalFullCustomClick(TObject*) {
  ImportPredefinedGroups(TypicalFullCustomFile);
}
void TFormMain::MI_Groups_Import_MinimalFullCustomClick(TObject*) {
  ImportPredefinedGroups(MinimalFullCustomFile);
}

void TFormMain::EnableGalleryExports() {
  if (ExportTheme1) ExportTheme1->SetEnabled(static_cast<bool>(ProjectRoadHost.ExportThemeGallery));
  if (MI_Groups_Export)
    MI_Groups_Export->SetEnabled(static_cast<bool>(ProjectRoadHost.ExportGroupsGallery));
}
