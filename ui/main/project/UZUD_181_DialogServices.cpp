/*
 * Fills the program's global service slots (ControlServices, BuildHost, SourceFileServices,
 * GroupCheckHost and PanelInputCheck) with calls into the item dialogs, the picker and the main
 * window, so that their callers need not know those forms. BindDialogServices takes a snapshot of
 * the slots and then installs its callbacks; UnbindDialogServices writes the saved values back and
 * drops the snapshot. Callbacks that need the main window reach it through a weak reference tested
 * at each call. The local helpers read the project's tables when a callback runs, so their answers
 * follow the project as it then stands.
 */
#include "ui/main/project/UZUD_181_DialogServices.h"

#include <memory>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/main/project/UZUD_181_ProjectServices.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_Picker.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/panels/UZUD_181_Properties_Strings.h"
#include "ui/vcl/StdCtrls.h"

namespace {

// What the binding replaced, to be put back as it was.
struct TSavedDialogServices {
  TControlServices Services;
  decltype(BuildHost.AskBuildOptions) AskBuildOptions;
  decltype(BuildHost.AskProductName) AskProductName;
  decltype(SourceFileServices.PickVariable) SourcePickVariable;
  // The leading :: is needed because this member has the same name as the global: an unqualified
  // name here would change its meaning within the class once the member is declared.
  decltype(::PanelInputCheck) PanelInputCheck;
  decltype(GroupCheckHost.AskGroups) AskGroups;
};

// Doubles as the "bound" flag: it is set from a successful bind until the unbind, and both
// functions test it first.
std::unique_ptr<TSavedDialogServices> Saved;

// Scans the rows one by one. With no image table loaded, or one without a REFNAME column, the
// answer is false, so the name counts as not used.
bool ImageNameInProject(const Str& Name) {
  TMFldStream* S = Info_Images.Stream.get();
  if (!S || S->FieldIndexByName(Str("REFNAME")) < 0) return false;
  for (int32_t Row = 0; Row < S->RowCount(); ++Row)
    if (SameStr(S->GetStringByName(Str("REFNAME"), Row), Name)) return true;
  return false;
}

// The project's tables behind one picker source, in the order they are
// listed.
std::vector<TMainStream_Info*> PickerSourceTables(uint32_t Source) {
  // The variable kinds sit at fixed positions in this array, from 0 for general to 8 for cabinet
  // variables. Reordering the tables without changing the cases below would list one kind's
  // records under another.
  TMainStream_Info* V = UserVariablesPool.Tables;
  switch (Source) {
  case psFilesFolders: return {&Info_FilesFolders};
  case psTempFolders: return {&Info_TempFilesFolders};
  case psLinksFolders: return {&Info_LinksFolders};
  case psRegistryKeys: return {&Info_RegsFolders};
  case psGeneralVars: return {&V[0]};
  case psConditionalVars: return {&V[1]};
  case psExpressionVars: return {&V[2]};
  case psFileVars: return {&V[3]};
  case psIniVars: return {&V[4]};
  case psRegistryVars: return {&V[5]};
  case psFileResourceVars: return {&V[6]};
  case psUrlVars: return {&V[7]};
  case psCabinetVars: return {&V[8]};
  // The order matters: a record FIELD1 in the introduction table is listed before FIELD2 of the
  // other table, whichever was added first.
  case psUserFields: return {&Info_UserFldsIntro, &Info_UserFlds};
  case psOptions: return {&Info_Opt1};
  }
  // A source without a table here, such as psSystem, gives an empty list, so the caller's loop
  // adds nothing.
  return {};
}

// One entry line (name, 0x02, 0x02, description) per named record.
void AppendNamedLines(const TMFldStream& S, std::vector<Str>& Lines) {
  // The columns are looked up once, before the loop; a negative index means that the table lacks
  // the column. Without a Name column nothing is listed, while a missing Desc column only leaves
  // the descriptions empty.
  const int32_t NameField = S.FieldIndexByName(Str("Name"));
  const int32_t DescField = S.FieldIndexByName(Str("Desc"));
  if (NameField < 0) return;
  for (int32_t Row = 0; Row < S.RowCount(); ++Row) {
    const Str Name = S.GetString(NameField, Row);
    if (Name.Empty()) continue;
    std::string Line(Name.View());
    // Name "APPDIR" with description "Main folder" becomes APPDIR, two 0x02 characters, Main
    // folder. The separators are written even when no description follows.
    Line += "\x02\x02";
    if (DescField >= 0) Line += S.GetString(DescField, Row).View();
    Lines.push_back(Str(Line));
  }
}

// Adds to Lines without clearing it, so entries the caller already has stay in front.
void PickerSourceLinesOf(uint32_t Source, std::vector<Str>& Lines) {
  // The project's own variables: the project and program paths.
  if (Source == psProject) {
    AppendNamedLines(ProjectPathVariablesList(), Lines);
    return;
  }
  // The pointers are addresses of existing table objects, but a table's Stream can be null; such a
  // table is passed over.
  for (TMainStream_Info* T : PickerSourceTables(Source))
    if (T->Stream) AppendNamedLines(*T->Stream, Lines);
}

} // namespace

// A second call while bound returns at once, even for another form. Without that guard the
// snapshot would take in this function's own callbacks, and unbinding would put those back instead
// of the earlier ones.
void BindDialogServices(TFormMain& Form) {
  if (Saved) return;
  Saved = std::make_unique<TSavedDialogServices>();
  // Must come before the Install calls and the assignments below, or the earlier values would be
  // lost.
  Saved->Services = ControlServices;
  Saved->AskBuildOptions = BuildHost.AskBuildOptions;
  Saved->AskProductName = BuildHost.AskProductName;
  Saved->SourcePickVariable = SourceFileServices.PickVariable;
  Saved->PanelInputCheck = PanelInputCheck;
  Saved->AskGroups = GroupCheckHost.AskGroups;
  TControlServices& C = ControlServices;
  TWeak<TFormMain> Main(&Form);

  // The item dialogs.
  InitItemDialogs();
  InstallItemDialogBuildAsks();
  // Inside the lambda the name means the free function, not the slot being filled, so the call
  // doesn't come back to itself.
  C.InsertFileReference = [](TCustomEdit* Edit, const Str& Title, bool Replace) {
    InsertFileReference(Edit, Title, Replace);
  };
  C.InsertTempFileReference = [](TCustomEdit* Edit, const Str& Title, bool Replace) {
    InsertTempFileReference(Edit, Title, Replace);
  };
  C.PickFileIntoControl = [](TControl* Control, const Str& Title) {
    PickFileIntoControl(Control, Title);
  };
  C.AskLocalImageFolder = [](const Str& Offered, Str& Chosen) {
    // The dialog function takes one string for both question and answer, so the offered folder is
    // copied in first. Chosen is therefore written even when the result is false.
    Chosen = Offered;
    return AskLocalImageFolder(Chosen);
  };
  C.SearchPathPanel = [Main]() -> TWinControl* {
    TFormMain* M = Main.Get();
    return M ? M->Pnl_InputPaths : nullptr;
  };
  C.AskGalleryExport = [](Str& Name, TMemBufInfo& Image, Str& Notes, const Str& Message) {
    return AskGalleryExport(Name, Image, Notes, Message);
  };
  C.AskNewFileName = [](const Str& Message, Str& Path, bool WithoutExtension) {
    return AskNewFileName(Message, Path, WithoutExtension);
  };
  C.FilePathModePref = [] { return GetFilePathModeSetting(); };
  C.IsValidItemName = [](const Str& Text, uint32_t Mode) { return IsValidItemPath(Text, Mode); };
  C.ImageNameUsed = ImageNameInProject;
  C.AskConditionEdit = [](Str& Text, const Str& Message) {
    return AskConditionEdit(Text, Message);
  };
  C.AskConditionNew = [](Str& First, Str& Second, const Str& Message) {
    return AskConditionNew(First, Second, Message);
  };
  C.AskVersionComparisons = [](Str& Comparison, const Str& Message) {
    return AskVersionComparisons(Comparison, Message);
  };

  // The picker.
  InstallPickerServices();
  // Assigned after InstallPickerServices, so for a slot that both set, the value given here
  // stands.
  C.PickVariableIntoControl = [](TControl* Control, int32_t Flags) {
    PickVariableIntoControl(Control, static_cast<uint32_t>(Flags));
  };
  C.PickFunctionIntoEdit = [](TControl* Edit, int32_t Flags) {
    // A control that is not a TCustomEdit, or a null pointer, is silently ignored.
    if (auto* E = dynamic_cast<TCustomEdit*>(Edit))
      PickFunctionIntoEdit(E, static_cast<uint32_t>(Flags));
  };
  C.PickerSourceLines = PickerSourceLinesOf;
  C.FirstSelectionPageVarName = [] {
    return ReadInfoTextNeutral(Str("PAGE_SEL1"), Str("VarName"));
  };
  C.SetPickerHelpContext = [Main](int32_t Help) {
    if (TFormMain* M = Main.Get()) M->SetPageHelpContext(Help);
  };
  SourceFileServices.PickVariable = [](Str& Text, int32_t Options) {
    return PickVariableIntoString(Text, static_cast<uint32_t>(Options));
  };

  // The file panel's new source for the current file row.
  C.ChooseNewSourceFile = [](Str& Text, bool Dynamic, TMainStream_Info*, int32_t View) {
    return ChooseNewSourceFile(Text, Dynamic, View);
  };

  // The build's group check asks for the groups of a row without any.
  GroupCheckHost.AskGroups = [](Str& Groups) { return AskAssignGroups(Groups); };

  // The properties panels' field checks.
  PanelInputCheck = CheckPanelInput;
  // A file row's size, times, attributes and imports, read again from its
  // new source.
  // The time the file is given at installation is the user's choice: it
  // stays as it was, its date with it.
  C.RefreshFileFacts = [](TMFldStream* Stream, const Str& Source, int32_t Row) {
    if (!Stream || Row < 0 || Row >= Stream->RowCount()) return;
    // The mode and the time are read before ReadFileProperties and written back after it succeeds,
    // because that call refills the row.
    const Str Mode = Stream->GetStringByName(Str("@FLD@FileITimeS"), Row);
    SYSTEMTIME Time{};
    const int32_t TimeField = Stream->FieldIndexByName(Str("@FLD@FileITime"));
    // If the time column is missing, the cell is neither read here nor written below.
    if (TimeField >= 0) Stream->GetCell(TimeField, Row, &Time, ftSystemTime);
    if (!ReadFileProperties(*Stream, Source, true, Row)) return;
    Stream->SetStringByName(Str("@FLD@FileITimeS"), Row, Mode);
    if (TimeField >= 0) Stream->SetCell(TimeField, Row, &Time, ftSystemTime);
  };

  // The galleries' commands reach the main window's project road.
  C.CurrentProjectPath = [Main]() -> Str {
    TFormMain* M = Main.Get();
    return M ? M->ProjectPath : Str();
  };
  C.OpenProjectFromPath = [Main](const Str& Path) {
    if (TFormMain* M = Main.Get()) M->OpenProjectFile(Path);
  };
  C.OpenProjectCommand = [Main] {
    if (TFormMain* M = Main.Get()) M->OpenProjectCommand();
  };
  // The galleries' "Import from system": with no folder remembered the
  // chooser starts in the gallery's own folder.
  C.ImportThemeCommand = [Main] {
    if (TFormMain* M = Main.Get()) M->ImportThemeFromFile();
  };
  C.ImportGroupsCommand = [Main] {
    if (TFormMain* M = Main.Get()) M->ImportGroupsFromFile();
  };
  C.ImportTextCommand = [Main] {
    if (TFormMain* M = Main.Get()) M->ImportTextFromFile();
  };
  C.GoToGroupsEditPage = [Main] {
    if (TFormMain* M = Main.Get())
      M->NavigateToPath(Str("Items to install;Components;Setup types and groups"));
  };
}

void UnbindDialogServices() {
  if (!Saved) return;
  TControlServices& C = ControlServices;
  // Refers into the snapshot, so Saved must live until the last slot is copied.
  const TControlServices& S = Saved->Services;
  // Copied slot by slot, not as one struct: a service without a line here keeps the value it has
  // now.
  C.InsertFileReference = S.InsertFileReference;
  C.InsertTempFileReference = S.InsertTempFileReference;
  C.PickFileIntoControl = S.PickFileIntoControl;
  C.AskLocalImageFolder = S.AskLocalImageFolder;
  C.SearchPathPanel = S.SearchPathPanel;
  C.AskGalleryExport = S.AskGalleryExport;
  C.AskNewFileName = S.AskNewFileName;
  C.FilePathModePref = S.FilePathModePref;
  C.IsValidItemName = S.IsValidItemName;
  C.ImageNameUsed = S.ImageNameUsed;
  PanelInputCheck = Saved->PanelInputCheck;
  GroupCheckHost.AskGroups = Saved->AskGroups;
  C.RefreshFileFacts = S.RefreshFileFacts;
  C.CurrentProjectPath = S.CurrentProjectPath;
  C.OpenProjectFromPath = S.OpenProjectFromPath;
  C.OpenProjectCommand = S.OpenProjectCommand;
  C.ImportThemeCommand = S.ImportThemeCommand;
  C.ImportGroupsCommand = S.ImportGroupsCommand;
  C.ImportTextCommand = S.ImportTextCommand;
  C.GoToGroupsEditPage = S.GoToGroupsEditPage;
  // BindDialogServices doesn't assign this slot by name. The snapshot predates its Install calls,
  // so the value from before them returns.
  C.PickVariableIntoEdit = S.PickVariableIntoEdit;
  C.PickVariableIntoControl = S.PickVariableIntoControl;
  C.PickFunctionIntoEdit = S.PickFunctionIntoEdit;
  C.PickerSourceLines = S.PickerSourceLines;
  C.FirstSelectionPageVarName = S.FirstSelectionPageVarName;
  C.SetPickerHelpContext = S.SetPickerHelpContext;
  C.ChooseNewSourceFile = S.ChooseNewSourceFile;
  BuildHost.AskBuildOptions = Saved->AskBuildOptions;
  BuildHost.AskProductName = Saved->AskProductName;
  SourceFileServices.PickVariable = Saved->SourcePickVariable;
  // Comes last because S points into it; from here on a new bind can take a fresh snapshot.
  Saved.reset();
}
