#include "ui/main/form/UZUD_181_FormLast.h"

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "sys/SysUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_ImportTextMixRep.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/project/UZUD_181_ProjectReports.h"
#include "ui/panels/UZUD_181_InstallModePreset.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/TreeNT.h"

TWeak<TFormIntro> FormIntro;
TWeak<TFormLast> FormLast;

TFormIntro::TFormIntro(TComponent* AOwner) : TForm(AOwner) {
  Name = "FormIntro";
  SetCaption("Project introduction dialog");
  SetClientSize(370, 216);
  FormIntro = this;
  DoCreate();
}

namespace {

// A project file larger than this is not read for its product name: the
// user may pick any file, and the whole file is read into memory.
constexpr uint64_t MaxProjectFileSize = 256u * 1024u * 1024u;

const TMenuItemDef* DefOf(TMenuItem* Item) {
  return Item ? reinterpret_cast<const TMenuItemDef*>(Item->Tag) : nullptr;
}

bool TreeHasNodes(TControl* C) {
  auto* T = dynamic_cast<TTreeNT*>(C);
  return T && T->Items()->Count() > 0;
}

void SetItemState(TPopupMenu* Menu, const char* Caption, bool Visible) {
  for (int32_t I = 0; I < Menu->Items()->Count(); ++I) {
    TMenuItem* M = Menu->Items()->Items(I);
    if (SameStr(M->Caption(), Str(Caption))) M->SetVisible(Visible);
  }
}

void EnableItem(TPopupMenu* Menu, const char* Caption, bool On) {
  for (int32_t I = 0; I < Menu->Items()->Count(); ++I) {
    TMenuItem* M = Menu->Items()->Items(I);
    if (SameStr(M->Caption(), Str(Caption))) M->SetEnabled(On);
  }
}

// Text, without leading blanks, begins with Prefix in either case.
bool BeginsWithNoCase(const Str& Text, const Str& Prefix) {
  std::string_view T = Text.View();
  while (!T.empty() && static_cast<unsigned char>(T.front()) <= ' ') T.remove_prefix(1);
  const std::string_view P = Prefix.View();
  if (P.empty() || T.size() < P.size()) return false;
  for (size_t I = 0; I < P.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(T[I])) !=
        std::tolower(static_cast<unsigned char>(P[I])))
      return false;
  return true;
}

// The separators of a menu in order.
TMenuItem* Separator(TPopupMenu* Menu, int32_t N) {
  for (int32_t I = 0; I < Menu->Items()->Count(); ++I)
    if (Menu->Items()->Items(I)->IsLine() && N-- == 0) return Menu->Items()->Items(I);
  return nullptr;
}

} // namespace

// ---- The form ----

TFormLast::TFormLast(TComponent* AOwner, TFormMain* Main, const Str& Project)
    : TForm(AOwner), FMain(Main), FProject(Project) {
  Name = "FormLast";
  SetCaption("FormLast");
  FormLast = this;
  BuildMenus();
  ControlServices.PopupMenuForm = this;
  ControlServices.PopUpPrjPath = [] { return FormLast ? FormLast->Menu("PopUpPrjPath") : nullptr; };
  // Panels also name the main form's edit menus (its memo menus).
  ControlServices.PanelPopupMenu = [](const char* Name) { return FindPopupMenu(Str(Name)); };
  ControlServices.FunctionTextMenu = [] {
    return FormLast ? FormLast->Menu("PU_F_TEXT") : nullptr;
  };
  ControlServices.SetExecCommandItemsEnabled = [](uint16_t Time) {
    if (FormLast) FormLast->SetExecCommandItemsEnabled(Time);
  };
  if (!ControlServices.ListUnregistrableServers)
    ControlServices.ListUnregistrableServers = ListUnregistrableServers;
  OnCreate = [this](TObject* S) { FormCreate(S); };
  DoCreate();
}

TFormLast::~TFormLast() {
  // The services must not hand out this form's menus any more.
  ControlServices.PopUpPrjPath = nullptr;
  ControlServices.PanelPopupMenu = nullptr;
  ControlServices.FunctionTextMenu = nullptr;
  ControlServices.SetExecCommandItemsEnabled = nullptr;
}

void TFormLast::FormCreate(TObject*) {
  TFormMain* M = FMain.Get();
  if (!M) return;
  FStartupRan = true;
  try {
    M->MainWindowStartup(FProject);
    StartAuxiliaryProgram();
  } catch (const std::exception& E) {
    FStartupFailed = true;
    Application->HandleException(E.what());
  } catch (...) {
    FStartupFailed = true;
    Application->HandleException("Unknown exception");
  }
}

void TFormLast::FormDestroy(TObject*) {
  // A shut-down without its start-up would store placements and settings
  // that were never read.
  if (!FStartupRan) return;
  if (TFormMain* M = FMain.Get()) M->MainWindowShutdown();
}

void TFormLast::BeforeDestruction() {
  TForm::BeforeDestruction();
  FormDestroy(this);
}

TPopupMenu* TFormLast::Menu(const char* Name) const {
  return dynamic_cast<TPopupMenu*>(FindComponent(Str(Name)));
}

TMenuItem* TFormLast::Item(const char* Name) const {
  return dynamic_cast<TMenuItem*>(FindComponent(Str(Name)));
}

void TFormLast::BuildMenus() {
  PUEditLng = new TPopupMenu(this);
  PUEditLng->Name = "PUEditLng";
  const auto& Items = PopupMenuItemDefs();
  for (const TMenuDef& D : PopupMenuDefs()) {
    auto* M = new TPopupMenu(this);
    M->Name = D.Name;
    M->OnPopup = [this](TObject* S) { MenuPopup(S); };
    TMenuItem* Parent = M->Items();
    if (D.Submenu) {
      auto* Holder = new TMenuItem(this);
      Holder->SetCaption(Str(D.Submenu));
      M->Items()->Add(Holder);
      Parent = Holder;
    }
    for (int32_t I = D.First; I < D.First + D.Count; ++I) {
      const TMenuItemDef& Def = Items[static_cast<size_t>(I)];
      auto* It = new TMenuItem(this);
      It->Name = Def.Name;
      It->SetCaption(Str(Def.Caption));
      if (*Def.ShortCut) It->SetShortCut(TextToShortCut(Str(Def.ShortCut)));
      It->SetEnabled(!(Def.Flags & ifDisabled));
      It->SetVisible(!(Def.Flags & ifHidden));
      It->Tag = reinterpret_cast<intptr_t>(&Def);
      if (Def.Action != aNone) It->OnClick = [this](TObject* S) { ItemClick(S); };
      Parent->Add(It);
    }
  }
}

// ---- Exported ----

void TFormLast::SetExecCommandItemsEnabled(uint16_t Time) {
  const bool On = Time < 0x100;
  for (const char* N : {"MI_Exec_Path_InsTempFileReference2", "MI_Exec_PathVar_InsertReboot2",
                        "MI_Exec_PathVar_InsertAssociationsChanged2"})
    if (TMenuItem* M = Item(N)) M->SetEnabled(On);
}

namespace {

void DeleteAuxiliaryFile(intptr_t Data) {
  // Runs on the worker thread after the program ended: the name was
  // handed over, nothing else of the builder is touched.
  Str* Path = reinterpret_cast<Str*>(Data);
  DeleteTempFile(*Path);
  delete Path;
}

} // namespace

bool TFormLast::StartAuxiliaryProgram() {
  TFormMain* M = FMain.Get();
  if (!M || !M->HandleAllocated()) return false;
  Str Path;
  if (!ExtractDataPayload(Str("__.7"), Path)) return false;
  char Self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, Self, MAX_PATH);
  const Str Params = Str("/B=\"") + Str(Self) + Str("\" /H=") +
                     Str(std::to_string(reinterpret_cast<uintptr_t>(M->WindowHandle())).c_str());
  // Started as a process by the full path (no shell, no search), waited for
  // on its own thread; the file goes when the program has ended. A file
  // that cannot be started is removed at once.
  auto* Owned = new Str(Path);
  if (!ExecuteInThread(Path, Params, Str(), ExecWait, DeleteAuxiliaryFile,
                       reinterpret_cast<intptr_t>(Owned))) {
    delete Owned;
    DeleteTempFile(Path);
    return false;
  }
  return true;
}

// ---- Opening ----

TTreeNTNode* TFormLast::TakePopupNode(TControl* Tree) {
  TTreeNTNode* N = FPopupNode;
  TControl* T = FPopupTree.Get();
  FPopupNode = nullptr;
  FPopupTree = nullptr;
  auto* Nt = dynamic_cast<TTreeNT*>(Tree);
  if (!N || !Nt || T != Tree) return nullptr;
  // Only while it is still a node of that tree.
  for (TTreeNTNode* K = Nt->Items()->GetFirstNode(); K; K = K->GetNext())
    if (K == N) return N;
  return nullptr;
}

void TFormLast::MenuPopup(TObject* Sender) {
  auto* M = dynamic_cast<TPopupMenu*>(Sender);
  if (!M) return;
  const TMenuDef* D = nullptr;
  for (const TMenuDef& Def : PopupMenuDefs())
    if (SameStr(M->Name, Str(Def.Name))) D = &Def;
  if (!D) return;
  TControl* Target = dynamic_cast<TControl*>(M->PopupComponent());
  switch (D->Popup) {
  case pkNone: break;
  case pkRecord: ControlServices.PopupControl = Target; break;
  case pkSource: {
    if (M->Items()->Count() == 0) break;
    TPopupPanelContext C;
    if (!GetPopupPanelContext(M->Items()->Items(0), C) || !dynamic_cast<TCustomEdit*>(Target))
      break;
    Str T;
    GetControlText(Target, T);
    const bool Dynamic = C.ShowFlags & 0x4000000;
    const bool Rooted = HasPathRoot(T, 0);
    Str Ref;
    WrapInVariableDelimiters(Str("VAR_PRJPATH"), Ref);
    const bool Project = BeginsWithNoCase(T, Ref);
    SetItemState(M, "Pick variable", Dynamic);
    SetItemState(M, "Pick file", !Dynamic);
    SetItemState(M, "Make project relative", !Dynamic && !Project);
    SetItemState(M, "Make absolute", !Dynamic && !Rooted);
    SetItemState(M, "Make Search paths relative", !Dynamic && (Rooted || Project));
    break;
  }
  case pkConditions: {
    if (!Target) break;
    const uint32_t Ops =
        ControlServices.ConditionTreeOps ? ControlServices.ConditionTreeOps(Target) : 0;
    const struct {
      const char* Caption;
      uint32_t Bit;
    } Bits[] = {{"Add condition", 0x001},
                {"Edit condition", 0x002},
                {"Remove condition", 0x004},
                {"OR it with a new condition", 0x008},
                {"AND it with a new condition", 0x010},
                {"Append OR condition", 0x020},
                {"Append AND condition", 0x040},
                {"Apply NOT operator", 0x080},
                {"Remove NOT operator", 0x100}};
    for (const auto& B : Bits) SetItemState(M, B.Caption, Ops & B.Bit);
    // After "Remove condition", after "Append OR condition", after
    // "Remove NOT operator".
    if (TMenuItem* S = Separator(M, 0)) S->SetVisible(Ops & 0x200);
    if (TMenuItem* S = Separator(M, 1)) S->SetVisible(Ops & 0x800);
    if (TMenuItem* S = Separator(M, 2)) S->SetVisible(Ops & 0x400);
    EnableItem(M, "Expand all", TreeHasNodes(Target));
    EnableItem(M, "Collapse all", TreeHasNodes(Target));
    break;
  }
  case pkConditionsRemove: {
    if (!Target) break;
    const uint32_t Ops =
        ControlServices.ConditionTreeOps ? ControlServices.ConditionTreeOps(Target) : 0;
    TMenuItem* Remove = M->Items()->Count() > 2 ? M->Items()->Items(2) : nullptr;
    if (Remove) Remove->SetVisible(Ops & 0x002);
    EnableItem(M, "Expand all", TreeHasNodes(Target));
    EnableItem(M, "Collapse all", TreeHasNodes(Target));
    break;
  }
  case pkNodeTree: {
    auto* T = dynamic_cast<TTreeNT*>(Target);
    if (!T) break;
    POINT P{};
    GetCursorPos(&P);
    if (T->HandleAllocated()) ::ScreenToClient(T->WindowHandle(), &P);
    FPopupTree = T;
    FPopupNode = T->GetNodeAt(P.x, P.y);
    const bool Nodes = T->Items()->Count() > 0;
    const bool On = FPopupNode && Nodes;
    // Items 1 and 2 (sub-extensions also 3) act on the node.
    const bool Sub = SameStr(M->Name, Str("PU_Tree_SubExtensions"));
    for (int32_t I = 1; I <= (Sub ? 3 : 2); ++I) M->Items()->Items(I)->SetEnabled(On);
    EnableItem(M, "Expand all", Nodes);
    EnableItem(M, "Collapse all", Nodes);
    break;
  }
  case pkGallery: {
    Str File;
    const bool Selected = Target && ControlServices.GallerySelectedFile &&
                          ControlServices.GallerySelectedFile(Target, File) && !File.Empty();
    for (const char* C : {"Load", "Edit", "Rename", "Delete"}) EnableItem(M, C, Selected);
    break;
  }
  case pkGenericTree:
    if (!dynamic_cast<TTreeNT*>(Target)) break;
    EnableItem(M, "Expand all", TreeHasNodes(Target));
    EnableItem(M, "Collapse all", TreeHasNodes(Target));
    break;
  }
}

// ---- Items ----

TControl* TFormLast::TreeTarget(TMenuItem* Item) const {
  TPopupMenu* M = GetPopupMenuOf(Item);
  TControl* Focused = Screen ? Screen->ActiveControl() : nullptr;
  if (M && Focused && Focused->PopupMenu() == M) return Focused;
  return GetPopupTarget(Item);
}

void TFormLast::ApplyInstallModePresetFor(TMenuItem* Item, int32_t Index) {
  TControl* T = GetPopupTarget(Item);
  // The "Set as..." button names its item panel; a button inside one
  // counts as its panel.
  for (TControl* C = T; C; C = C->Parent())
    if (auto* P = dynamic_cast<TPropertiesPanel_ITEM*>(C)) {
      ApplyInstallModePreset(P, Index);
      return;
    }
}

void TFormLast::RetrieveProductName(TMenuItem* Item) {
  TWeak<TControl> Edit(GetPopupEdit(Item));
  if (!Edit) return;
  if (!OpenProjectDialog()) return;
  TOpenDialog* D = MainOpenFilesDlg();
  if (!D || D->Files.Count() == 0) return;
  const Str Name = D->Files[0];
  uint64_t Size = 0;
  GetFileSize64(Name, Size);
  if (Size > MaxProjectFileSize) return;
  Str Buf;
  ReadFileToStr(Name, fmRead | fmShareRead | fmShareWrite, Buf);
  if (Buf.Empty()) return;
  const int32_t Length = static_cast<int32_t>(Buf.Length());
  const int32_t State = ReadFileStateEntry(Buf.c_str(), Length);
  Str Info;
  ReadInfoEntry(Buf.c_str(), Length, State, Info);
  Str V = ReadIniKey(Info, Str("GLOBAL"), Str("ProductGUID"));
  if (V.Empty()) V = ReadIniKey(Info, Str("GLOBAL"), Str("Product"));
  // The dialog ran a message loop: the edit may be gone by now.
  if (TControl* E = Edit.Get()) SetControlText(E, V);
}

void TFormLast::ItemClick(TObject* Sender) {
  auto* Item = dynamic_cast<TMenuItem*>(Sender);
  const TMenuItemDef* Def = DefOf(Item);
  if (!Def) return;
  const Str Arg(Def->Arg);
  auto Edit = [&] { return GetPopupEdit(Item); };
  switch (Def->Action) {
  case aNone: break;
  case aSetText: SetPopupTargetText(Item, Arg); break;
  case aSetCaption: SetPopupTargetText(Item, Item->Caption()); break;
  case aOrAppend: AppendOrToPopupTarget(Item, Arg); break;
  case aCommaAppend: AppendCommaToPopupTarget(Item, Arg); break;
  case aFileRef:
  case aTempFileRef:
    if (TCustomEdit* E = Edit()) {
      auto& Slot = Def->Action == aFileRef ? ControlServices.InsertFileReference
                                           : ControlServices.InsertTempFileReference;
      if (Slot) Slot(E, Arg, true);
    }
    break;
  case aFileRefInsert:
    if (TCustomEdit* E = GetPopupEditOrTarget(Item))
      if (ControlServices.InsertFileReference) ControlServices.InsertFileReference(E, Arg, false);
    break;
  case aPickVarContext: {
    TPopupPanelContext C;
    if (GetPopupPanelContext(Item, C) && ControlServices.PickVariableIntoEdit)
      ControlServices.PickVariableIntoEdit(C.Target, 2);
    break;
  }
  case aPickVarEdit:
    if (TCustomEdit* E = Edit())
      if (ControlServices.PickVariableIntoEdit) ControlServices.PickVariableIntoEdit(E, 0);
    break;
  case aPickVarControl: {
    TPopupPanelContext C;
    if (GetPopupPanelContext(Item, C) && ControlServices.PickVariableIntoControl)
      ControlServices.PickVariableIntoControl(C.Target, std::atoi(Def->Arg));
    break;
  }
  case aPickFunction:
    if (TCustomEdit* E = Edit())
      if (ControlServices.PickFunctionIntoEdit) ControlServices.PickFunctionIntoEdit(E, 0);
    break;
  case aImportText: ImportTextIntoEdit(false, false, 2048); break;
  case aImportBinary: ImportTextIntoEdit(true, false, 1024); break;
  case aEditCut: EditCut(); break;
  case aEditCopy: EditCopy(); break;
  case aEditPaste: EditPaste(); break;
  case aEditDelete: EditDelete(); break;
  case aEditSelectAll: EditSelectAll(); break;
  case aSourcePick: {
    TPopupPanelContext C;
    if (!GetPopupPanelContext(Item, C) || !ControlServices.ChooseNewSourceFile) break;
    TWeak<TControl> Target(C.Target);
    Str Text;
    GetControlText(C.Target, Text);
    if (ControlServices.ChooseNewSourceFile(Text, C.ShowFlags & 0x4000000, C.Table,
                                            C.Panel ? C.Panel->View : 0))
      if (TControl* T = Target.Get()) SetControlText(T, Text);
    break;
  }
  case aMakeProjectRelative: MakeControlPathProjectRelative(Edit()); break;
  case aResolvePath: ResolveControlPath(Edit()); break;
  case aMakeSearchRelative: MakeControlPathSearchRelative(Edit()); break;
  case aExpandPath: ExpandControlPath(Edit()); break;
  case aBrowse: BrowseFileForControl(Edit(), true); break;
  case aTSourceSet: {
    TWeak<TControl> E(Edit());
    if (!E || !ControlServices.AskLocalImageFolder) break;
    Str Offered;
    GetControlText(E.Get(), Offered);
    ExpandProjectVariables(Offered);
    Str Chosen;
    if (ControlServices.AskLocalImageFolder(Offered, Chosen))
      if (TControl* T = E.Get()) SetControlText(T, Chosen);
    break;
  }
  case aWrkDirSelect:
    if (TCustomEdit* E = Edit())
      if (ControlServices.PickFileIntoControl) ControlServices.PickFileIntoControl(E, Arg);
    break;
  case aPreset: ApplyInstallModePresetFor(Item, std::atoi(Def->Arg)); break;
  case aProductName: RetrieveProductName(Item); break;
  case aRetrieveFromSource: {
    TPopupPanelContext C;
    if (!GetPopupPanelContext(Item, C) || !C.Stream || C.Row < 0) break;
    Str Name;
    GetFileNamePart(C.Stream->GetStringByName(Str("@FLD@FileIn"), C.Row), Name);
    SetControlText(C.Target, Name);
    break;
  }
  case aTreeOp: {
    TControl* T = TreeTarget(Item);
    if (!T) break;
    TTreeNTNode* N = TakePopupNode(T);
    if (ControlServices.TreeMenuOperation) ControlServices.TreeMenuOperation(T, Def->Arg, N);
    break;
  }
  case aExpandAll:
    if (auto* T = dynamic_cast<TTreeNT*>(TreeTarget(Item))) T->FullExpand();
    break;
  case aCollapseAll:
    if (auto* T = dynamic_cast<TTreeNT*>(TreeTarget(Item))) T->FullCollapse();
    break;
  case aCondTabs:
    // By its short cut the command is for the focused tab bar.
    if (TPopupMenu* M = GetPopupMenuOf(Item))
      if (TControl* T = TreeTarget(Item)) M->SetPopupComponent(T);
    if (TPropertiesPanel* P = FindPopupPanel(Item))
      if (ControlServices.ConditionalPanelCommand)
        ControlServices.ConditionalPanelCommand(P, Def->Arg);
    break;
  case aGallery: {
    TControl* T = GetPopupTarget(Item);
    Str File;
    if (!T || !ControlServices.GallerySelectedFile ||
        !ControlServices.GallerySelectedFile(T, File) || File.Empty())
      break;
    if (Arg.View() == "Load")
      ConfirmImportTheme(File);
    else if (Arg.View() == "Edit") {
      if (ControlServices.EditGalleryFile) ControlServices.EditGalleryFile(T, File);
    } else if (Arg.View() == "Rename")
      RenameThemeFile(File);
    else if (Arg.View() == "Delete")
      RemoveThemeFile(File);
    break;
  }
  }
}

// ---- Start-up ----

bool CreateStartupForms(TComponent* Owner, TFormMain* Main, const Str& Project) {
  new TFormIntro(Owner);
  if (!FormImportTextMixRpl) FormImportTextMixRpl = new TFormImportTextMixRpl(Owner);
  auto* Last = new TFormLast(Owner, Main, Project);
  return !Last->StartupFailed();
}
