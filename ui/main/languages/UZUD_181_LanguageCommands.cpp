// The main window's side of the languages: menu items, the language tabs'
// popup, the test-language combo and the uninstaller layout test.
#include <windows.h>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "sys/SysUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListLangs.h"
#include "ui/controls/UZUD_181_ListLangsOneSelect.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/languages/UZUD_181_ProjectImages.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/main/languages/UZUD_181_Languages.h"
#include "ui/main/languages/UZUD_181_LanguageRows.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/vcl/Menus.h"

namespace {

// The code of a language row other than the default. Row 0 is the default language and gives an
// empty string, as do a negative row, one past the end and a missing stream; callers take empty as
// nothing to do.
Str CodeAt(int32_t Row) {
  TMFldStream* L = Info_ProjectLangs.Stream.get();
  return L && Row > 0 && Row < L->RowCount() ? L->GetStringByName(Str("Code"), Row) : Str();
}

// Returns what follows the last \x02 of a list entry: "German\x02DE" gives "DE". "None\x02" and an
// entry without the separator both give an empty string.
Str LastItem(const Str& Entry) {
  std::string_view V = Entry.View();
  const size_t P = V.rfind('\x02');
  return P == std::string_view::npos ? Str() : Str(V.substr(P + 1));
}

// Handles window messages while the started program runs, so the main window keeps painting.
// Clicks get through as well, which is why RunUninstallerTest guards against being entered twice.
bool PumpWhileWaiting(intptr_t) {
  Application->ProcessMessages();
  return true;
}

void SkippedMessage(int32_t Skipped, const char* Where) {
  if (Skipped > 0)
    MsgWarning(Str("Warning"), Str(std::to_string(Skipped).c_str()) + " language row(s) of " +
                                   Where +
                                   " had an empty, repeated or unusable code and were left out.");
}

} // namespace

// MISetTestlanguage has no click handler: it shows the current choice, and
// UpdateTestLanguageCaption replaces the caption given here.
void AddLanguageRows(std::vector<TMainComponentRow>& Rows) {
  using F = TFormMain;
  const TMainComponentRow Items[] = {
      {"MI_Languages", mkMenuItem, "Run1", alNone, 0, 0, 0, 0, "Set &languages",
       &F::Editsetuplanguages1Click, true, true, BindMenuField<&F::MI_Languages>},
      {"MI_Setdefaultlanguage", mkMenuItem, "Run1", alNone, 0, 0, 0, 0, "Set default language",
       &F::MI_SetdefaultlanguageClick, true, true, BindMenuField<&F::MI_Setdefaultlanguage>},
      {"MISetTestlanguage", mkMenuItem, "Run1", alNone, 0, 0, 0, 0, "Set test language [None]",
       nullptr, true, true, BindMenuField<&F::MISetTestlanguage>},
  };
  Rows.insert(Rows.end(), std::begin(Items), std::end(Items));
}

// Clears the host, then installs the real dialogs and program start. Hooks assigned earlier are
// lost, so replacements have to be set after this call.
void ResetLanguagesHostDefaults() {
  ResetLanguagesHost();
  LanguagesHost.ChooseLanguages = [](TMFldStream& Edit, const Str& DefaultCode) {
    TFormLangsList* D = CreateLangsListForm(true);
    if (!D || !Info_LangCatalogue.Stream) return false;
    D->SetCaptionAndMessage(Str("Languages list"), Str(), 0);
    D->FillFromStreams(*Info_LangCatalogue.Stream, &Edit, DefaultCode);
    const bool Ok = D->Execute() == 1;
    // The selection is copied into Edit while the form still exists; on Cancel Edit is not written
    // to here.
    if (Ok) D->StoreSelection(Edit);
    FreeLangsListForm();
    return Ok;
  };
  LanguagesHost.ChooseDefaultLanguage = [] {
    TFormLangsListOneSelect* D = CreateLangsListOneSelect();
    if (!D || !Info_ProjectLangs.Stream) return Str();
    D->FillFromStream(*Info_ProjectLangs.Stream, true, Str("Set default language"));
    // The choice is fetched before the form is released. Cancel gives an empty string, which the
    // menu command treats as no choice.
    Str Choice = D->Execute() == 1 ? D->GetSelected() : Str();
    FreeLangsListOneSelect();
    return Choice;
  };
  LanguagesHost.RunAndWait = [](const Str& Program, const Str& Params) {
    // The result says whether the program could be started, not how it ended.
    return ExecuteProgram(Program, Params, Str(), PumpWhileWaiting, 0, 10, ExecWait) !=
           ExecNotStarted;
  };
}

// Connects the form to the language hooks, extends the popup, loads the catalogue and last shows
// the project's list. The catalogue comes before the list because the default language's code is
// looked up in it.
void TFormMain::BindLanguages() {
  // Image references name variables; new images rebuild the image sources.
  ProjectImagesHost.FindVariable = [](const Str& Name) { return ::FindVariable(Name); };
  ProjectImagesHost.ImagesChanged = [] { RebuildImageSourceList(); };
  // RunAndWait serves as the mark that the host is filled: hooks installed before the form is
  // bound stay in place if this one is set.
  if (!LanguagesHost.RunAndWait) ResetLanguagesHostDefaults();
  BuildCommandsHost.RunUninstallerTest = [Self = TWeak<TFormMain>(this)] {
    if (TFormMain* F = Self.Get()) F->RunUninstallerTest();
  };
  EnableUninstallerTestButton(true);
  // The popup is looked up by name in two ways; if neither finds it, the language items are not
  // added. MILngSet being null shows that they have not been added yet.
  TPopupMenu* M = FindPopupMenu(Str("PUEditLng"));
  if (!M) M = dynamic_cast<TPopupMenu*>(FindComponent(Str("PUEditLng")));
  if (M && !MILngSet) {
    auto Add = [&](const char* Name, const char* Caption, void (TFormMain::*H)(TObject*)) {
      auto* I = new TMenuItem(this);
      I->Name = Name;
      I->SetCaption(Str(Caption));
      I->OnClick = [this, H](TObject* S) { (this->*H)(S); };
      M->Items()->Add(I);
      return I;
    };
    MILngSet = Add("MILngSet", "Set languages", &TFormMain::Editsetuplanguages1Click);
    MILngRemove = Add("MILngRemove", "Remove selected language", &TFormMain::MILngRemoveClick);
    MILngMakeDef =
        Add("MILngMakeDef", "Set selected language as default", &TFormMain::MILngMakeDefClick);
    M->OnPopup = [this](TObject* S) { PUEditLngPopup(S); };
  }
  if (CBTestLng) CBTestLng->OnChange = [this](TObject* S) { CBTestLngChange(S); };
  // A project read: its stored list is checked and shown like a chosen one.
  // Weak: a later form of the same run may find this one gone.
  ProjectRoadHost.RefreshViewsAfterLoad = [Self = TWeak<TFormMain>(this),
                                           Prev = ProjectRoadHost.RefreshViewsAfterLoad] {
    // The refresh bound before still runs, ahead of the language update.
    if (Prev) Prev();
    if (TFormMain* F = Self.Get(); F && Info_ProjectLangs.Stream)
      F->SetProjectLanguages(*Info_ProjectLangs.Stream);
  };
  Str Catalogue;
  ReadFileToStr(ProgramDataFolder + "\\Init\\Languages.ifn", fmRead | fmShareRead, Catalogue);
  SkippedMessage(LoadLanguageCatalogue(Catalogue), "the language catalogue");
  if (Info_ProjectLangs.Stream) SetProjectLanguages(*Info_ProjectLangs.Stream);
}

// The dialog works on a copy in Info_LangWork, so Cancel leaves the project's list untouched.
// After OK the copy is compared with the project's list, which is still the old one at that point.
void TFormMain::Editsetuplanguages1Click(TObject*) {
  if (!Info_ProjectLangs.Stream || !Info_LangWork.Stream) return;
  TMFldStream& Edit = *Info_LangWork.Stream;
  Edit.Assign(Info_ProjectLangs.Stream.get(), false);
  Str DefCode;
  GetDefaultLanguageCode(DefCode);
  if (LanguagesHost.ChooseLanguages && LanguagesHost.ChooseLanguages(Edit, DefCode))
    ApplyLanguageListChanges(Edit);
}

void TFormMain::MI_SetdefaultlanguageClick(TObject*) {
  if (!LanguagesHost.ChooseDefaultLanguage) return;
  // The dialog returns a list entry, of which just the code after the last separator is wanted.
  const Str Code = LastItem(LanguagesHost.ChooseDefaultLanguage());
  if (!Code.Empty()) AskMakeDefaultLanguage(Code);
}

void TFormMain::PUEditLngPopup(TObject*) {
  // The second test keeps a null PopupControl from matching a null tab control.
  const bool OnTabs = ControlServices.PopupControl == TabBasicsLng && TabBasicsLng;
  // Tab 0 is the default language, which can be neither removed nor made default again, so the two
  // items are shown there but disabled.
  const bool Other = OnTabs && TabBasicsLng->TabIndex() > 0;
  for (TMenuItem* I : {MILngRemove, MILngMakeDef})
    if (I) {
      I->SetVisible(OnTabs);
      I->SetEnabled(Other);
    }
}

void TFormMain::MILngRemoveClick(TObject*) {
  if (TabBasicsLng && TabBasicsLng->TabIndex() > 0) {
    // Tab positions match the rows of the project's language table, so the tab index serves as the
    // row.
    const Str Code = CodeAt(TabBasicsLng->TabIndex());
    if (!Code.Empty()) RemoveLanguage(Code);
  }
}

void TFormMain::MILngMakeDefClick(TObject*) {
  if (TabBasicsLng && TabBasicsLng->TabIndex() > 0) {
    const Str Code = CodeAt(TabBasicsLng->TabIndex());
    if (!Code.Empty()) AskMakeDefaultLanguage(Code);
  }
}

// Goes through the old list and settles each language missing from NewList: its texts are deleted
// after a confirmation, or its row is put back. With EN, DE, FR before and EN, FR now, DE is asked
// about; OK deletes its texts, Cancel makes the new list EN, FR, DE. The project's list is
// replaced after the loop, so the rows being walked stay unchanged.
void TFormMain::ApplyLanguageListChanges(TMFldStream& NewList) {
  TMFldStream* L = Info_ProjectLangs.Stream.get();
  if (!L) return;
  SetModified(true);
  Str DefCode, Label;
  GetDefaultLanguageCode(DefCode);
  GetDefaultLanguageLabel(Label);
  auto Has = [&](const Str& Code) {
    for (int32_t R = 0; R < NewList.RowCount(); ++R) {
      // An empty code stands for the default language: with DefCode "EN", a row without a code
      // counts as "EN".
      const Str C = NewList.GetStringByName(Str("Code"), R);
      if ((C.Empty() ? DefCode : C) == Code) return true;
    }
    return false;
  };
  // Appends at the end, so a language that is kept may change its place. For the default language
  // the code is left empty.
  auto PutBack = [&](const Str& Desc, const Str& Code) {
    const int32_t N = NewList.AppendRecord(nullptr);
    NewList.SetStringByName(Str("Desc"), N, Desc);
    NewList.SetStringByName(Str("Code"), N, Code);
  };
  for (int32_t R = 0; R < L->RowCount(); ++R) {
    const Str Desc = L->GetStringByName(Str("Desc"), R);
    const Str Code = R == 0 ? DefCode : L->GetStringByName(Str("Code"), R);
    // A default language the catalogue has no code for (no name, or one it
    // lacks) is no entry of the dialog: it cannot have been taken away.
    if (R == 0 && Code.Empty()) {
      PutBack(Label, Str());
      continue;
    }
    if (Has(Code)) continue;
    // The default language is refused without a question and put back, since its texts are what
    // the project falls under until another default is set.
    if (R == 0) {
      MsgWarning(Str("Warning"), Str("The language \"") +
                                     QuoteMessageArg(GetProjectSetting(Str("DefaultLanguage"))) +
                                     "\" is the current default|nlanguage so you can't remove it "
                                     "now.|nYou should set another language as default|nbefore "
                                     "removing it from the project.");
      PutBack(Label, Str());
    } else if (MsgWarnOkCancel(Str("Warning"),
                               Str("If you delete the language \"") + QuoteMessageArg(Desc) +
                                   "\" you will delete all the text you have written for "
                                   "it!.|nDo you want to delete it?")) {
      RemoveLanguageTextsEverywhere(Code);
    } else {
      PutBack(Desc, Code);
    }
  }
  SetProjectLanguages(NewList);
  if (BuildCommandsHost.RefreshTextViews) BuildCommandsHost.RefreshTextViews();
}

// The one route by which a changed list reaches the window. RefreshProjectLanguages checks the
// rows first, so tabs, fonts, combo and caption are all built from the checked list.
void TFormMain::SetProjectLanguages(const TMFldStream& List) {
  TMFldStream* L = Info_ProjectLangs.Stream.get();
  if (!L) return;
  // A project read, the start-up and a change of default pass the project's own stream; copying it
  // onto itself is skipped and the rest still runs.
  if (&List != L) L->Assign(&List, false);
  SkippedMessage(RefreshProjectLanguages(), "the project");
  FillLanguageTabs();
  ApplyLanguageTabFonts();
  UpdateTestLanguageCombo();
  UpdateTestLanguageCaption();
  // Row 0 is the default itself, so a choice needs at least a second row.
  if (MI_Setdefaultlanguage) MI_Setdefaultlanguage->SetEnabled(L->RowCount() > 1);
}

// Asks first, under the code when the catalogue has no name. After OK the texts go, and the list
// is edited in the work copy and handed to SetProjectLanguages, so tabs and combo follow.
void TFormMain::RemoveLanguage(const Str& Code) {
  Str Name;
  GetLanguageNameByCode(Code, Name);
  if (Name.Empty()) Name = Code;
  if (!MsgWarnOkCancel(Str("Warning"), Str("If you delete the language \"") + QuoteMessageArg(Name) +
                                           "\" you will delete all the text you have written "
                                           "for it!.|nDo you want to delete it?"))
    return;
  SetModified(true);
  RemoveLanguageTextsEverywhere(Code);
  TMFldStream& Edit = *Info_LangWork.Stream;
  Edit.Assign(Info_ProjectLangs.Stream.get(), false);
  // Runs from the bottom so that a deleted row does not shift those still to be looked at, and
  // stops before row 0, which holds the default language.
  for (int32_t R = Edit.RowCount() - 1; R > 0; --R)
    if (Edit.GetStringByName(Str("Code"), R) == Code) Edit.DeleteRow(R);
  SetProjectLanguages(Edit);
  if (BuildCommandsHost.RefreshTextViews) BuildCommandsHost.RefreshTextViews();
}

void TFormMain::AskMakeDefaultLanguage(const Str& Code) {
  Str Name;
  GetLanguageNameByCode(Code, Name);
  if (Name.Empty()) Name = Code;
  if (MsgAskYesNo(Str("Default language"),
                  Str("The '") + QuoteMessageArg(Name) +
                      "' language will become the default language.|nAll the current default "
                      "text (as well as the language|ndependant custom variables contents) will "
                      "be assigned|nto the '" +
                      QuoteMessageArg(GetProjectSetting(Str("DefaultLanguage"))) +
                      "' language.|n|nDo you want to continue ?"))
    MakeLanguageDefault(Code);
}

// Moves the texts first. If that fails, the error is shown and false returned before the project
// is marked as modified or a view is refreshed.
bool TFormMain::MakeLanguageDefault(const Str& Code) {
  Str Error;
  if (!MakeLanguageDefaultTexts(Code, Error)) {
    MsgError(Str("Default language"), Error);
    return false;
  }
  SetModified(true);
  // Raised for the whole refresh and lowered after it; code added in between must not return
  // early, or the count would stay up.
  ++LanguageChangeNesting;
  {
    // The panels' per-language texts are read again, not kept.
    TLockRaise Changing(&ControlServices.DefaultLanguageChangeCount);
    // The stream is the project's own, so nothing is copied: the call rechecks the list and
    // rebuilds the views. DefaultLanguageChangeCount drops again when this block ends, so the text
    // refresh has to stay inside it.
    SetProjectLanguages(*Info_ProjectLangs.Stream);
    if (BuildCommandsHost.RefreshTextViews) BuildCommandsHost.RefreshTextViews();
  }
  --LanguageChangeNesting;
  return true;
}

// Entry 0 is None and table row R is entry R + 1, so the default language is entry 1 and row 2 is
// entry 3. CBTestLngChange relies on this order.
void TFormMain::UpdateTestLanguageCombo() {
  if (!CBTestLng || !Info_ProjectLangs.Stream) return;
  TMFldStream& L = *Info_ProjectLangs.Stream;
  TStrings& Items = CBTestLng->Items();
  Items.Clear();
  Items.Add(Str("None\x02"));
  for (int32_t R = 0; R < L.RowCount(); ++R)
    Items.Add(L.GetStringByName(Str("Desc"), R) + "\x02" + L.GetStringByName(Str("Code"), R));
  // "__" selects the default language, entry 1. An empty setting, or a code the list does not
  // have, leaves None selected.
  const Str Test = GetProjectSetting(Str("TestLanguage"));
  int32_t Index = 0;
  if (Test == "__")
    Index = 1;
  else if (!Test.Empty())
    for (int32_t R = 1; R < L.RowCount(); ++R)
      if (L.GetStringByName(Str("Code"), R) == Test) Index = R + 1;
  CBTestLng->SetItemIndex(Index);
}

// The reverse of UpdateTestLanguageCombo: entry 1 is stored as "__", so the setting keeps meaning
// the default language when another one takes that role. Higher entries store their code; None and
// no selection store an empty value.
void TFormMain::CBTestLngChange(TObject*) {
  if (!CBTestLng) return;
  const int32_t I = CBTestLng->ItemIndex();
  Str Value;
  if (I == 1)
    Value = Str("__");
  else if (I > 1)
    Value = LastItem(CBTestLng->Items().Get(I));
  SetProjectSetting(Str("TestLanguage"), Value);
  UpdateTestLanguageCaption();
}

void TFormMain::UpdateTestLanguageCaption() {
  if (!MISetTestlanguage) return;
  Str Label, Name;
  GetDefaultLanguageLabel(Label);
  const Str Code = GetProjectSetting(Str("TestLanguage"));
  // The default language's label is passed along because the setting may hold "__" instead of a
  // code.
  TestLanguageCaption(Code, Str("None"), Label, Name);
  // A language the catalogue lacks is shown by its code.
  if (Name.Empty()) Name = Code;
  MISetTestlanguage->SetCaption(Str("Set test language [") + Name + "]");
}

void TFormMain::EnableUninstallerTestButton(bool On) {
  if (TBTestUninstaller) TBTestUninstaller->SetEnabled(On);
}

// Writes a test log built from the template and the test language, extracts the uninstaller, runs
// it on that log and waits, then deletes both files. A failure at any of these steps up to the
// start ends in one common message.
void TFormMain::RunUninstallerTest() {
  // Messages are handled during the wait, so a second request can arrive while the first test
  // still runs; it is dropped.
  if (UninstallerTestRunning) return;
  Str Template;
  ReadFileToStr(ProgramDataFolder + "\\Init\\Unistest.ifn", fmRead | fmShareRead, Template);
  const Str Log = BuildUninstallerTestLog(Template, GetProjectSetting(Str("TestLanguage")));
  // The log goes to the work folder: the program's folder need not be writable.
  Str Folder = WorkFolder;
  if (Folder.Empty()) {
    char Buf[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, Buf);
    Folder = Str(Buf);
  }
  // The file name is appended directly, so a folder such as C:\Work needs its closing backslash
  // first.
  if (Folder.Length() > 0 && Folder[Folder.Length() - 1] != '\\') Folder += '\\';
  const Str LogPath = Folder + "~UNTEST.RWQ";
  Str Program;
  // The uninstaller is extracted only after the log was written; otherwise Program stays empty and
  // there is no program file to delete.
  bool Ok = WriteStrToFile(LogPath, Log, fmWrite | fmOpenAlways) == 0 &&
            ExtractDataPayload(Str("MZu"), Program);
  if (Ok) {
    UninstallerTestRunning = true;
    EnableUninstallerTestButton(false);
    // Counted as a running build: a close of the main window waits for the end.
    ++MainBuildRunning;
    Ok = LanguagesHost.RunAndWait &&
         LanguagesHost.RunAndWait(Program, Str("/C=T /N=\"") + LogPath + "\"");
    --MainBuildRunning;
    UninstallerTestRunning = false;
    EnableUninstallerTestButton(true);
  }
  // Clean-up runs after success and failure alike, and after the wait, since the uninstaller is
  // given the log by its path.
  if (!Program.Empty()) DeleteTempFile(Program);
  DeleteFileForced(LogPath);
  if (!Ok) MsgError(Str("Error!"), Str("The uninstaller could not be prepared or started."));
  // Comes last, with the build count lowered and any message shown, so that a close held back
  // during the test can now go ahead.
  RunPendingClose();
}
