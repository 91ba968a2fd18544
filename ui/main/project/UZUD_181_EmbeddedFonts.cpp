#include "ui/main/project/UZUD_181_EmbeddedFonts.h"

#include <vector>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/variables/UZUD_181_VarTables.h"

TEmbeddedFontsHost EmbeddedFontsHost;
THelpProceduresHost HelpProceduresHost;

void ResetEmbeddedFontsHost() {
  EmbeddedFontsHost = TEmbeddedFontsHost{};
}

void ResetHelpProceduresHost() {
  HelpProceduresHost = THelpProceduresHost{};
}

const char EmbeddedFontsFilter[] =
    "Font files (ttf,fon,fot,otf)|*.ttf;*.fon;*.fot;*.otf|All files (*.*)|*.*";

namespace {

// The list's bulk update and the shared edit table end together, also
// when an added file throws.
class TFontAddScope {
public:
  explicit TFontAddScope(TMainStream_Info& Table) : FTable(Table) {
    BeginTableUpdate(FTable);
    BeginEditTable(FTable);
  }
  ~TFontAddScope() {
    EndEditTable(true);
    EndTableUpdate(FTable);
  }
  TFontAddScope(const TFontAddScope&) = delete;
  TFontAddScope& operator=(const TFontAddScope&) = delete;

private:
  TMainStream_Info& FTable;
};

// The form whose font commands follow the list (the list outlives it).
TWeak<TFormMain> FontsForm;

void FontsListChanged(void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  if (TFormMain* F = FontsForm.Get()) F->UpdateEmbeddedFontCommands();
}

// A help procedure tree's node chosen: its topic shown and remembered for
// the tab above the memo.
void HelpProcedureChosen(TTreeNTNode* Node, bool Project) {
  const TNodeRow NR = NodeRow(Node);
  if (!NR.Table || NR.Row < 0) return;
  const Str Topic = NR.Table->GetString(tcTitle, NR.Row);
  const THelpProceduresHost H = HelpProceduresHost;
  if (H.ShowTopic) H.ShowTopic(Project, Topic);
  const Str Tab = H.CurrentTab ? H.CurrentTab(Project) : Str();
  if (!Tab.Empty() && H.WriteHelpState) H.WriteHelpState(Str(Project ? "26" : "25"), Tab, Topic);
}

} // namespace

void TFormMain::BindEmbeddedFonts() {
  // The list's grid shows the project's table like the item lists do.
  if (Pnl_GridEmbeddedFonts &&
      !GetDrawGridTable(dynamic_cast<TDrawGrid*>(FindComponent("Grid_EmbeddedFonts")))) {
    auto* G = new TItemGrid(this);
    G->Name = "Grid_EmbeddedFonts";
    G->SetParent(Pnl_GridEmbeddedFonts);
    G->SetAlign(alClient);
    G->SetDefaultRowHeight(16);
    TMainStream_Info& T = Info_EmbeddedFonts;
    if (T.Stream && T.Definition) {
      G->BindTable(&T);
      T.HeaderRows = 1;
      T.FirstDataCol = 1;
      T.DataCols = T.Definition->ColumnLineCount;
      T.CellFrameEdges = 3;
      SetGridColumnCount(*G, 0);
      SetupItemGridMetrics(T);
      SetGridOwnerHandler(G);
    }
  }
  if (!PUEmbeddedFonts) {
    PUEmbeddedFonts = new TPopupMenu(this);
    PUEmbeddedFonts->Name = "PUEmbeddedFonts";
    MI_Addfontfile = NewItem(
        this, Str("Add font file"), 0, [this](TObject* S) { MI_AddfontfileClick(S); },
        Str("MI_Addfontfile"));
    MI_Removefontfile = NewItem(
        this, Str("Remove font file"), 0, [this](TObject* S) { MI_RemovefontfileClick(S); },
        Str("MI_Removefontfile"));
    PUEmbeddedFonts->Items()->Add(MI_Addfontfile);
    PUEmbeddedFonts->Items()->Add(MI_Removefontfile);
    if (auto* G = dynamic_cast<TControl*>(FindComponent("Grid_EmbeddedFonts")))
      G->SetPopupMenu(PUEmbeddedFonts);
  }
  // Remove is on with a font in the list, whatever filled or emptied it
  // (a read project, New, the commands).
  FontsForm = this;
  AddTableListener(Info_EmbeddedFonts, TStreamMethod{FontsListChanged, nullptr});
  SetTreeChangeCallback(TreeHelpProc,
                        [this](TTreeNT* T, TTreeNTNode* N) { TreeProcHelp_Change(T, N); });
  SetTreeChangeCallback(Tree_HelpProc_Project,
                        [this](TTreeNT* T, TTreeNTNode* N) { Tree_HelpProc_Project_Change(T, N); });
  UpdateEmbeddedFontCommands();
  ArrangeMainToolBar();
}

void TFormMain::UpdateEmbeddedFontCommands() {
  const bool CanAdd = static_cast<bool>(EmbeddedFontsHost.AddFileRecord);
  const TMFldStream* T = Info_EmbeddedFonts.Stream.get();
  const bool CanRemove = T && T->RowCount() > 0 && Info_EmbeddedFonts.Grid;
  if (TB_AddEmbeddedFont) TB_AddEmbeddedFont->SetEnabled(CanAdd);
  if (MI_Addfontfile) MI_Addfontfile->SetEnabled(CanAdd);
  if (TB_RemoveEmbeddedFont) TB_RemoveEmbeddedFont->SetEnabled(CanRemove);
  if (MI_Removefontfile) MI_Removefontfile->SetEnabled(CanRemove);
}

void TFormMain::TB_AddEmbeddedFontClick(TObject*) {
  const TEmbeddedFontsHost H = EmbeddedFontsHost;
  if (!H.AddFileRecord) return;
  if (H.CheckNoScanRunning && !H.CheckNoScanRunning()) return;
  Str Folder;
  GetSavedFolderSetting(Str(dirImpFonts), Folder);
  if (Folder.Empty()) {
    Folder = "C:\\";
    StoreFolderSetting(Str(dirImpFonts), Folder);
  }
  if (!OpenFilesDialog(Str("Add font file"), Str(), Str(EmbeddedFontsFilter),
                       ofHideReadOnly | ofAllowMultiSelect | ofFileMustExist, Folder))
    return;
  // The dialog is shared: its list is taken before anything else runs.
  std::vector<Str> Files;
  const TOpenDialog* D = MainOpenFilesDlg();
  for (int32_t I = 0; D && I < D->Files.Count(); ++I) Files.push_back(D->Files[I]);
  if (Files.empty()) return;
  GetFolderPart(Files[0], Folder);
  StoreFolderSetting(Str(dirImpFonts), Folder);
  TMainStream_Info& T = Info_EmbeddedFonts;
  int32_t Added = -1;
  {
    TFontAddScope Scope(T);
    if (!H.AskPathMode || H.AskPathMode(Folder))
      for (const Str& File : Files) {
        int32_t Row = -1;
        const int32_t Status = H.AddFileRecord(T, File, Row);
        if (Row >= 0) Added = Row;
        if (Status == 21) break;
      }
  }
  if (Added >= 0) SelectTableRow(T, Added);
  UpdateEmbeddedFontCommands();
}

void TFormMain::MI_AddfontfileClick(TObject* Sender) {
  TB_AddEmbeddedFontClick(Sender);
}

void TFormMain::TB_RemoveEmbeddedFontClick(TObject*) {
  TMainStream_Info& T = Info_EmbeddedFonts;
  // Only a row the user sees as current is removed.
  const int32_t Row = T.Grid ? T.Grid->Row() - T.HeaderRows : -1;
  if (!T.Stream || Row < 0 || Row >= T.Stream->RowCount()) return;
  if (!MsgAskYesNo(
          Str("Warning"),
          Str("This will remove the selected font file.|nDo you want to continue with it ?")))
    return;
  DeleteCurrentRow(T);
  UpdateEmbeddedFontCommands();
}

void TFormMain::MI_RemovefontfileClick(TObject* Sender) {
  TB_RemoveEmbeddedFontClick(Sender);
}

void TFormMain::TreeProcHelp_Change(TTreeNT*, TTreeNTNode* Node) {
  HelpProcedureChosen(Node, false);
}

void TFormMain::Tree_HelpProc_Project_Change(TTreeNT*, TTreeNTNode* Node) {
  HelpProcedureChosen(Node, true);
}

// ---- The main tool bar ----

void TFormMain::TB_ImportExportGroupsClick(TObject*) {
  if (!PU_Groups_ImportExport) {
    PU_Groups_ImportExport = new TPopupMenu(this);
    PU_Groups_ImportExport->Name = "PU_Groups_ImportExport";
    struct {
      const char* Caption;
      void (TFormMain::*Handler)(TObject*);
    } const Items[] = {
        {"Import groups structure", &TFormMain::MI_Groups_ImportClick},
        {"Export groups structure", &TFormMain::MI_Groups_ExportClick},
        {"Typical Full Custom", &TFormMain::MI_Groups_Import_TypicalFullCustomClick},
        {"Minimal Full Custom", &TFormMain::MI_Groups_Import_MinimalFullCustomClick},
    };
    for (const auto& It : Items)
      PU_Groups_ImportExport->Items()->Add(
          NewItem(this, Str(It.Caption), 0, [this, H = It.Handler](TObject* S) { (this->*H)(S); }));
  }
  // The drop-down shows below the button; the menu's items stay as the
  // File menu has them (an export without a project stays off there too).
  const TMenuItem* Menu[] = {MI_Groups_Import, MI_Groups_Export, MI_Groups_Import_TypicalFullCustom,
                             MI_Groups_Import_MinimalFullCustom};
  for (int32_t I = 0; I < 4 && I < PU_Groups_ImportExport->Items()->Count(); ++I)
    if (Menu[I]) PU_Groups_ImportExport->Items()->Items(I)->SetEnabled(Menu[I]->Enabled());
  POINT P{0, 0};
  if (TB_ImportExportGroups) {
    P.x = TB_ImportExportGroups->Left();
    P.y = TB_ImportExportGroups->Top() + TB_ImportExportGroups->Height();
    if (TWinControl* Bar = TB_ImportExportGroups->Parent())
      if (HWND W = Bar->WindowHandle()) ::ClientToScreen(W, &P);
  }
  PU_Groups_ImportExport->Popup(P.x, P.y);
}

void TFormMain::ArrangeMainToolBar() {
  if (!ToolBarMain) return;
  // The buttons in the order of the commands: project, exchange, build,
  // tests and help; each is moved to the end of the bar's controls, its
  // window kept.
  TToolButton* const Order[] = {ToolButton1,    TBOpen,           TBSave,
                                TBExportText,   TBImportText,     TB_ImportExportGroups,
                                TBBuild,        TBTest,           TBTestCompleteSkipInstall,
                                TBTestComplete, TBTestUninstaller, TBAddDebug, TBHelpHeader,
                                TB_ShowHelpProcedures, TBPagePrev, TBPageNext};
  for (TToolButton* B : Order)
    if (B && B->Parent() == ToolBarMain) B->BringToFront();
  ToolBarMain->RepositionButtons();
  SyncTestButtons();
  // The test language's panel follows the buttons, the lists' bar follows
  // the panel: each where nothing else lies over it.
  int32_t Right = ToolBarMain->ButtonsWidth();
  if (PnlCBTestLng && PnlCBTestLng->Parent() == ToolBarMain) {
    PnlCBTestLng->SetLeft(Right + 8);
    Right = PnlCBTestLng->Left() + PnlCBTestLng->Width();
  }
  if (auto* Lists = dynamic_cast<TToolBar*>(FindComponent(Str("ToolBar_Lists"))))
    if (Lists->Parent() == ToolBarMain)
      Lists->SetBounds(Right + 8, Lists->Top(), Lists->ButtonsWidth(), Lists->Height());
}

void TFormMain::SyncTestButtons() {
  // The test buttons are on with their menu commands, the uninstaller's
  // with its test.
  const std::pair<TToolButton*, TMenuItem*> Tests[] = {
      {TBTest, MITestlayout},
      {TBTestCompleteSkipInstall, Layouttestwithfiles1},
      {TBTestComplete, MITestinstallation}};
  for (const auto& [B, M] : Tests)
    if (B) B->SetEnabled(M && M->Enabled());
  if (TBTestUninstaller)
    TBTestUninstaller->SetEnabled(static_cast<bool>(BuildCommandsHost.RunUninstallerTest));
}
