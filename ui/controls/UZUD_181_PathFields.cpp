/*
 * Builds the path entry fields of a grid: a panel with a button bar above an edit, where the path
 * can be browsed for, made project relative or expanded, and for some kinds built. A change of the
 * edit's text first recomputes which buttons and popup menu items apply and is then reported
 * through FieldChanged. The conversion functions work on a plain control and write their result
 * back into its text. Application callbacks come in through ControlServices, and most are tested
 * before use, so a missing one disables just its own feature. RegisterFieldClasses connects the
 * field classes, and the routines that load and store their values, with the grid.
 */
#include "ui/controls/UZUD_181_PathFields.h"

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_FontField.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

// ---- The bar panel with one tool bar ----

TGrid_PanelToolBar::TGrid_PanelToolBar(TComponent* AOwner) : THeaderListBar(AOwner) {
  // An owner that is not a windowed control still owns the panel but does not become its parent.
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetFlatPanel(this);
  SetHeight(26);
  ToolBar = new TToolBar_Bar(this);
  ToolBar->SetParent(this);
  ToolBar->SetAlign(alNone);
  ToolBar->SetLeft(0);
  ToolBar->SetTop(3);
  ToolBar->Flat = true;
  ToolBar->SetVisible(true);
  ToolBar->SetBorderWidth(0);
  ToolBar->ButtonHeight = 22;
  ToolBar->ButtonWidth = 23;
  ToolBar->SetHeight(22);
  ToolBar->SetColor(clBtnFace);
  // ToolBar1 and ToolBar point to the same bar, so a change through one shows in the other.
  ToolBar1 = ToolBar;
}

// ---- Path fields ----

namespace {

// Whether Path lies in Folder, compared element by element: a folder that
// merely begins the same ("C:\\Proj" and "C:\\Project2") does not hold it.
bool PathInFolder(const Str& Path, const Str& Folder) {
  // The parameters are const, so trimming works on copies. A path or folder of blanks alone
  // becomes empty and counts as no match.
  Str P = Path, F = Folder;
  TrimSpaces(P);
  TrimSpaces(F);
  if (P.Empty() || F.Empty()) return false;
  // Either bit is enough, so the folder itself counts as lying in the folder: with "C:\\Proj",
  // both "C:\\Proj" and "C:\\Proj\\a.exe" give true.
  return (ComparePathPrefix(P, F, 0) & (PathPrefixBelow | PathPrefixEqual)) != 0;
}

// An item of a menu (at any depth) by component name.
TMenuItem* FindMenuItemByName(TMenuItem* Parent, const char* Name) {
  // The search goes depth first: an item's own name is tested before its children, and the first
  // match wins. The null test covers a missing root; a name that is nowhere in the tree gives
  // null.
  if (!Parent) return nullptr;
  for (int32_t I = 0; I < Parent->Count(); ++I) {
    TMenuItem* M = Parent->Items(I);
    if (SameStr(M->Name, Str(Name))) return M;
    if (TMenuItem* Deeper = FindMenuItemByName(M, Name)) return Deeper;
  }
  return nullptr;
}

// Does nothing when the callback, the menu or the named item is missing, so callers need not check
// for them.
void EnablePopupItem(const char* Name, bool On) {
  if (!ControlServices.PopUpPrjPath) return;
  if (TPopupMenu* Menu = ControlServices.PopUpPrjPath())
    if (TMenuItem* M = FindMenuItemByName(Menu->Items(), Name)) M->SetEnabled(On);
}

// A standard tool bar of the field's bar panel.
TToolBar_Bar* MakeBar(TWinControl* Parent, int32_t Left, TColor Colour) {
  auto* Bar = new TToolBar_Bar(Parent);
  Bar->SetParent(Parent);
  Bar->SetAlign(alNone);
  Bar->SetBounds(Left, 3, 23, 22);
  Bar->Flat = true;
  Bar->SetColor(Colour);
  Bar->SetBorderWidth(0);
  Bar->ButtonHeight = 22;
  Bar->ButtonWidth = 22;
  Bar->Images = ControlServices.EditorBarEnabledList;
  Bar->DisabledImages = ControlServices.EditorBarDisabledList;
  Bar->SetVisible(true);
  return Bar;
}

// The button widths must be set before the buttons are repositioned and the bar is fitted around
// them. Separators keep their own width. The constructor reads the fitted width to place the
// second bar.
void FitBar(TToolBar_Bar* Bar) {
  for (int32_t I = 0; I < Bar->ButtonCount(); ++I)
    if (Bar->Buttons(I)->Style() != tbsSeparator) Bar->Buttons(I)->SetWidth(22);
  Bar->RepositionButtons();
  FitToolBarWidth(Bar);
}

// The text of a control that carries one (edits, combos, captions).
Str ControlText(TControl* C) {
  return C ? C->Text() : Str();
}
// A text that is already equal is not written again, so a conversion that alters nothing leaves
// the control untouched.
void SetControlText(TControl* C, const Str& Text) {
  if (C && C->Text() != Text) C->SetText(Text);
}

} // namespace

TGrid_EditPathProjectRelative::TGrid_EditPathProjectRelative(TComponent* AOwner,
                                                             uint8_t BuildKindFlag,
                                                             uint8_t FolderFlag, uint8_t LoadDialog)
    : TPanel(AOwner) {
  // The build kinds know before anything is made that they get a Build
  // button.
  BuildKind = BuildKindFlag;
  Folder = FolderFlag;
  // The two flags are opposites: a LoadDialog of 0 makes BrowseClick ask for a file name to save
  // to, any other value for an existing file.
  SaveDialog = LoadDialog ? 0 : 1;
  ShowCaption = false;
  // The field starts hidden and off screen, so it does not show at a wrong place while it is being
  // put together.
  SetBounds(-1000, -1000, 200, 42);
  Hide();
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetFlatPanel(this);
  SetColor(clWhite);

  BarPanel = new TBarPanel(this);
  BarPanel->SetParent(this);
  SetFlatPanel(BarPanel);
  // The bar stays hidden until its buttons and the edit exist; the last line of the constructor
  // shows it.
  BarPanel->SetVisible(false);
  BarPanel->SetHeight(26);
  BarPanel->SetAlign(alTop);
  BarPanel->FrameEdges = 130;

  ToolBar = MakeBar(BarPanel, 0, clBtnFace);
  BarPanel->ToolBar1 = ToolBar;
  Browse = ToolBar->AddButton(0, Str("Browse"), [this](TObject*) { BrowseClick(); });
  // The handlers capture this and read Edit at the click, so the buttons can be made before the
  // edit is.
  MakeProjectRelative = ToolBar->AddButton(
      15, Str("Make project relative"), [this](TObject*) { MakeControlPathProjectRelative(Edit); });
  MakeAbsolute =
      ToolBar->AddButton(16, Str("Make absolute"), [this](TObject*) { ExpandControlPath(Edit); });
  // Both conversions start disabled because there is no text yet; UpdateButtons enables them once
  // the path allows it.
  MakeProjectRelative->SetEnabled(false);
  MakeAbsolute->SetEnabled(false);
  if (BuildKind) ToolBar->AddSeparator();
  FitBar(ToolBar);

  if (BuildKind) {
    // The second bar starts where the first one ends, so FitBar must already have run on ToolBar.
    // A TColor holds blue, green and red from high to low byte, so 0x9999FF is full red with equal
    // parts of green and blue.
    BuildToolBar = MakeBar(BarPanel, ToolBar->Width(), static_cast<TColor>(0x9999FF));
    Build = BuildToolBar->AddButton(17, Str("Build"), [this](TObject*) { BuildClick(); });
    Build->SetEnabled(false);
    // The button shows the bar's light red.
    Build->SetParentColor(true);
    FitBar(BuildToolBar);
    BarPanel->ToolBar2 = BuildToolBar;
  }

  Edit = CreateFlatEdit(this);
  // The top of 26 equals the height of the bar panel, which puts the edit directly beneath it.
  Edit->SetTop(26);
  Edit->SetLeft(2);
  Edit->OnChange = [this](TObject*) { EditChanged(); };
  if (ControlServices.PopUpPrjPath) Edit->SetPopupMenu(ControlServices.PopUpPrjPath());
  // Leaves 2 pixels on either side: a width of 200 gives an edit of 196. The lower bound of 0
  // keeps a very narrow panel from producing a negative width.
  OnResize = [this](TObject*) { Edit->SetWidth(std::max(Width() - 4, 0)); };
  BarPanel->SetVisible(true);
}

// Splits the spec at CR LF pairs into default extension, filter and title, in this order.
// "exe\r\nPrograms|*.exe\r\nSave program" fills all three, while "exe" alone sets the extension
// and empties the other two. Text after a third separator is dropped.
void TGrid_EditPathProjectRelative::SetDialogSpec(const Str& Spec) {
  Str Lines[3];
  std::string_view V = Spec.View();
  for (int32_t I = 0; I < 3; ++I) {
    const size_t At = V.find("\r\n");
    // Without a separator At is npos, and substr then takes all that remains, so the last line
    // needs no line end.
    Lines[I] = Str(V.substr(0, At));
    if (At == std::string_view::npos) {
      V = std::string_view();
      for (int32_t J = I + 1; J < 3; ++J) Lines[J] = Str();
      break;
    }
    V.remove_prefix(At + 2);
  }
  DefaultExt = Lines[0];
  Filter = Lines[1];
  Title = Lines[2];
}

void TGrid_EditPathProjectRelative::EditChanged() {
  UpdateButtons();
  FieldChanged(this, 0);
}

// Derives every state from the current text alone, so it can run at any time and in any order with
// other changes.
void TGrid_EditPathProjectRelative::UpdateButtons() {
  const Str Text = GetPath();
  // Build is tested because only the build kinds make that button. SetBuildEnabled passes the same
  // state on to the matching menu item.
  if (Build) {
    Build->SetEnabled(!Text.Empty());
    SetBuildEnabled(!Text.Empty());
  }
  const bool UnderProject = PathInFolder(Text, GetProjectVariable(Str("VAR_PRJPATH")));
  MakeProjectRelative->SetEnabled(UnderProject);
  EnablePopupItem("ProjectPath_Makeprojectrelative", UnderProject);
  // Making a path program relative has no button on the bar; only the popup item reflects it.
  EnablePopupItem("ProjectPath_Makeprogramrelative",
                  PathInFolder(Text, GetProjectVariable(Str("VAR_PRGPATH"))));
  // Only a reference to one of the two path variables can be expanded.
  Str Prg, Prj;
  WrapInVariableDelimiters(Str("VAR_PRGPATH"), Prg);
  WrapInVariableDelimiters(Str("VAR_PRJPATH"), Prj);
  // A reference anywhere in the text is enough, not only at its start; a result of 0 or more means
  // found.
  const bool HasRef = FindSubStr(Text, 0, Text.Length(), Prg, 2) >= 0 ||
                      FindSubStr(Text, 0, Text.Length(), Prj, 2) >= 0;
  MakeAbsolute->SetEnabled(HasRef);
  EnablePopupItem("MIMakePathAbs", HasRef);
}

// File fields hand over to the dialog chosen by SaveDialog. Folder fields pass their current path
// to the picker in the same variable that receives the choice, and write it back only if the
// picker returns true.
void TGrid_EditPathProjectRelative::BrowseClick() {
  if (!Folder) {
    BrowseFileForControl(Edit, SaveDialog != 0);
    return;
  }
  Str Path = GetPath();
  if (Application &&
      Application->UiService().PickFolder(Handle(), Str("Set the project search path."), Path))
    SetPath(Path);
}

void TGrid_EditPathProjectRelative::BuildClick() {
  // The build handles messages; a page rebuilt meanwhile must not free
  // this field under the running click.
  TGridControlHold Hold(this);
  RunBuild();
}

// A click has no effect until a routine has been assigned.
void TGrid_EditPathProjectRelative_Build::RunBuild() {
  if (FRoutine) FRoutine();
}

void TGrid_EditPathProjectRelative_Build::SetBuildEnabled(bool Enabled) {
  if (!ControlServices.BuildMenuItem) return;
  // The state is kept in the item's Tag, 1 or 0; its Enabled property is not changed here.
  if (TMenuItem* M = ControlServices.BuildMenuItem(FMenuItemName)) M->Tag = Enabled ? 1 : 0;
}

TGrid_EditPathProjectRelative_BuildSingle::TGrid_EditPathProjectRelative_BuildSingle(
    TComponent* AOwner)
    : TGrid_EditPathProjectRelative_Build(AOwner, BuildSingleFile, "MI_BuildOutputSingle") {
  // Runs after the base constructors, so the receiver gets a field whose bars, buttons and edit
  // already exist. The other build kinds do not announce themselves.
  if (ControlServices.OutputFileFieldMade) ControlServices.OutputFileFieldMade(this);
}
TGrid_EditPathProjectRelative_BuildSplitted::TGrid_EditPathProjectRelative_BuildSplitted(
    TComponent* AOwner)
    : TGrid_EditPathProjectRelative_Build(AOwner, BuildSplitPackage, "MI_BuildOutputSplitted") {}
TGrid_EditPathProjectRelative_BuildCDImage::TGrid_EditPathProjectRelative_BuildCDImage(
    TComponent* AOwner)
    : TGrid_EditPathProjectRelative_Build(AOwner, BuildCdImage, "MI_BuildOutputCDImage") {}
TGrid_EditPathProjectRelative_BuildExtension::TGrid_EditPathProjectRelative_BuildExtension(
    TComponent* AOwner)
    : TGrid_EditPathProjectRelative_Build(AOwner, BuildRemotePackage, "MI_BuildOutputExtension") {}

// ---- Path conversions ----

void MakeControlPathProjectRelative(TControl* Control) {
  if (!Control) return;
  Str R;
  // The result is written back as it is, whereas the two functions below keep the old text when
  // their result is empty.
  MakeProjectRelative(ControlText(Control), R);
  SetControlText(Control, R);
}

void MakeControlPathSearchRelative(TControl* Control) {
  if (!Control) return;
  Str R;
  MakePathSearchRelative(ControlText(Control), R);
  if (!R.Empty()) SetControlText(Control, R);
}

void ResolveControlPath(TControl* Control) {
  if (!Control) return;
  Str R;
  MakePathAbsolute(ControlText(Control), R);
  if (!R.Empty()) SetControlText(Control, R);
}

void ExpandControlPath(TControl* Control) {
  if (!Control) return;
  Str T = ControlText(Control);
  // The expansion works in place on a copy of the text, which is then written back.
  ExpandProjectVariables(T);
  SetControlText(Control, T);
}

void BrowseFileForControl(TControl* Control, bool SaveDialog) {
  // Only the edit inside a path field has a dialog spec.
  auto* F = Control ? dynamic_cast<TGrid_EditPathProjectRelative*>(Control->Parent()) : nullptr;
  if (!F) return;
  Str Name;
  if (SaveDialog)
    AskSaveFileName(F->Title, F->Filter, F->DefaultExt, Name, nullptr, true, F->GetPath());
  else
    OpenFileDialogOpts(F->Title, Str(), F->Filter, Str(), ofFileMustExist, Name);
  // Name starts out empty, so a dialog that yields no name leaves the text as it was.
  if (!Name.Empty()) SetControlText(Control, Name);
}

// For a path field the caption text is the dialog spec, not something displayed. False means the
// control is of another class and nothing was set.
bool SetPathFieldCaption(TControl* Control, const Str& Text) {
  auto* F = dynamic_cast<TGrid_EditPathProjectRelative*>(Control);
  if (!F) return false;
  F->SetDialogSpec(Text);
  return true;
}

// ---- Registration ----

namespace {

// Gives each field class a plain function of the same signature, which the class registration can
// hold as its factory.
template <class T> TControl* MakeField(TComponent* O) {
  return new T(O);
}

// A cast from void* adjusts nothing, so the pointer must have been a TControl* when it was turned
// into a void*.
TControl* Ctl(void* P) {
  return static_cast<TControl*>(P);
}

// Ties one project setting to a load and a store routine. The accessors are captured by value, so
// the lambdas stay valid after this function returns.
void RegisterPathRoutines(TGridLoadRoutine Load, TGridStoreRoutine Store, void (*Get)(Str&),
                          void (*Set)(const Str&)) {
  RegisterGridLoadRoutine(Load, [Get](void* C, TCellKeyBinding&) {
    Str V;
    Get(V);
    SetCellText(Ctl(C), V);
  });
  RegisterGridStoreRoutine(Store, [Get, Set](void* C, TCellKeyBinding&, int32_t) {
    const Str V = CellText(Ctl(C));
    // Reads the setting again and calls Set only on a real difference, so storing an unedited cell
    // does not touch the project.
    Str Old;
    Get(Old);
    if (V != Old) Set(V);
  });
}

void RegisterFontStore(TGridStoreRoutine Store, uint32_t Source) {
  // The field stored the font itself; the pages showing it follow.
  RegisterGridStoreRoutine(Store, [Source](void*, TCellKeyBinding&, int32_t) {
    if (ControlServices.ApplyPageFonts) ControlServices.ApplyPageFonts(Source);
  });
}

} // namespace

// Each control kind must be paired with the class of the same name. The extension kind has one
// class here, while extension output has two stored paths, main and extra.
void RegisterFieldClasses() {
  using K = TGridControlKind;
  RegisterGridControlClass(K::TGrid_EditPathProjectRelative,
                           MakeField<TGrid_EditPathProjectRelative>);
  RegisterGridControlClass(K::TGrid_EditPathProjectRelative_BuildSingle,
                           MakeField<TGrid_EditPathProjectRelative_BuildSingle>);
  RegisterGridControlClass(K::TGrid_EditPathProjectRelative_BuildSplitted,
                           MakeField<TGrid_EditPathProjectRelative_BuildSplitted>);
  RegisterGridControlClass(K::TGrid_EditPathProjectRelative_BuildCDImage,
                           MakeField<TGrid_EditPathProjectRelative_BuildCDImage>);
  RegisterGridControlClass(K::TGrid_EditPathProjectRelative_BuildExtension,
                           MakeField<TGrid_EditPathProjectRelative_BuildExtension>);
  RegisterGridControlClass(K::TGrid_FontCtrl, MakeField<TGrid_FontCtrl>);
  RegisterGridControlClass(K::TGrid_FontCtrl_Main, MakeField<TGrid_FontCtrl_Main>);

  using L = TGridLoadRoutine;
  using S = TGridStoreRoutine;
  RegisterPathRoutines(L::LoadOutputPath, S::StoreOutputPath, GetFileOut, SetFileOut);
  RegisterPathRoutines(L::LoadOutputPathSplit, S::StoreOutputPathSplit, GetFileOutSplit,
                       SetFileOutSplit);
  RegisterPathRoutines(L::LoadOutputPathCD, S::StoreOutputPathCD, GetFileOutCD, SetFileOutCD);
  RegisterPathRoutines(L::LoadOutputPathExtMain, S::StoreOutputPathExtMain, GetFileOutExtMain,
                       SetFileOutExtMain);
  RegisterPathRoutines(L::LoadOutputPathExtExtra, S::StoreOutputPathExtExtra, GetFileOutExtExtra,
                       SetFileOutExtExtra);

  // One load routine serves the font fields alike, since the control refreshes itself; a control
  // of another class is skipped.
  RegisterGridLoadRoutine(L::LoadFontControl, [](void* C, TCellKeyBinding&) {
    if (auto* F = dynamic_cast<TGrid_FontCtrl*>(Ctl(C))) F->RefreshSilently();
  });
  // Each store routine passes its own single bit, with no two alike, so ApplyPageFonts can tell
  // which font changed. A new font needs a bit not yet used.
  RegisterFontStore(S::StoreMainFont, 0x1);
  RegisterFontStore(S::StoreTextFont, 0x20);
  RegisterFontStore(S::StoreTitleFont, 0x40);
  RegisterFontStore(S::StoreTitle2Font, 0x80);
  RegisterFontStore(S::StoreImgTxtFont, 0x100);
  RegisterFontStore(S::StoreImgTxt2Font, 0x200);
  RegisterFontStore(S::StoreBackclothTitleFont, 0x400);
  RegisterFontStore(S::StoreBackclothTextFont, 0x800);
  RegisterFontStore(S::StoreBackclothText2Font, 0x1000);
  RegisterFontStore(S::StoreBackclothText3Font, 0x2000);
  RegisterFontStore(S::StoreUninstallerFont, 0x4000);
}
