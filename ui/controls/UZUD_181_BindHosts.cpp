#include "ui/controls/UZUD_181_BindHosts.h"

#include <vector>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_ImportTextMixRep.h"
#include "ui/controls/UZUD_181_ListLangs.h"
#include "ui/controls/UZUD_181_ListLangsOneSelect.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"

// The builder's message dialog and its drawing helpers come from units of
// their own; once they are part of the program they bind their parts too.
#if __has_include("ui/controls/UZUD_181_DialogMessage.h")
#include "ui/controls/UZUD_181_DialogMessage.h"
#define ZUD_HAS_MESSAGE_DIALOG 1
#endif
#if __has_include("ui/controls/UZUD_181_Utils_draw.h")
#include "ui/controls/UZUD_181_Utils_draw.h"
#define ZUD_HAS_DRAWING_SERVICES 1
#endif

namespace {

// A plain box until the builder's message dialog takes over: the dialogs
// service may answer it (tests do, by caption), else the system's box.
int32_t PlainBox(const Str& Title, const Str& Text, std::vector<Str> Buttons, UINT Flags) {
  const Str Shown = ExpandMessageText(Text);
  if (!Application) return 0;
  int32_t Result = 0;
  if (Application->UiService().AnswerMessageDialog(Title, Shown, Buttons, Result)) return Result;
  HWND Owner = Application->MainForm ? Application->MainForm->WindowHandle() : nullptr;
  switch (Application->UiService().ShowMessageBox(Owner, Shown, Title, Flags)) {
  case IDYES: return mrYes;
  case IDNO: return mrNo;
  case IDOK: return mrOk;
  default: return mrCancel;
  }
}

void WarningBox(const Str& Title, const Str& Text) {
  PlainBox(Title, Text, {Str("&Ok")}, MB_OK | MB_ICONWARNING);
}

void ErrorBox(const Str& Title, const Str& Text) {
  PlainBox(Title, Text, {Str("&Ok")}, MB_OK | MB_ICONERROR);
}

void InfoBox(const Str& Title, const Str& Text) {
  PlainBox(Title, Text, {Str("&Ok")}, MB_OK | MB_ICONINFORMATION);
}

bool YesNoBox(const Str& Title, const Str& Text) {
  return PlainBox(Title, Text, {Str("&Yes"), Str("&No")}, MB_YESNO | MB_ICONQUESTION) == mrYes;
}

bool SelectLanguages(const Str& Caption, const Str& Message, const Str& Items, Str& Selected) {
  TFormLangsList* F = CreateLangsListForm(true);
  if (!F) return false; // one is open already
  TWeak<TFormLangsList> Alive(F);
  F->SetCaptionAndMessage(Caption, Message, 6);
  F->SetItems(Items);
  F->SelectAll();
  const bool Ok = F->Execute() == mrOk && Alive;
  if (Ok) Selected = F->GetSelectedItems();
  FreeLangsListForm();
  return Ok;
}

bool SelectOneLanguage(const Str&, const Str&, const Str& Marked, Str& Item) {
  if (!Info_LangCatalogue.Stream) return false;
  TFormLangsListOneSelect* F = CreateLangsListOneSelect();
  if (!F) return false;
  TWeak<TFormLangsListOneSelect> Alive(F);
  F->FillFromStream(*Info_LangCatalogue.Stream, false, Str("Languages list"));
  F->SelectItem(Marked);
  bool Ok = F->Execute() == mrOk && Alive;
  if (Ok) {
    Item = F->GetSelected();
    Ok = !Item.Empty();
  }
  FreeLangsListOneSelect();
  return Ok;
}

bool AskTextImportMode(int32_t Flags, int32_t& Mode) {
  if (!ShowImportTextMode(Flags)) return false;
  Mode = FormImportTextMixRpl ? FormImportTextMixRpl->GetMode() : 0;
  return true;
}

} // namespace

void BindProjectHosts() {
  // The font keys read the builder's settings from the registry and
  // resolve system colours.
  UseSystemFontServices();

  ProjectHost.MsgWarning = WarningBox;
  TImportExportHost& H = ImportExportHost;
  H.MsgError = ErrorBox;
  H.MsgInfo = InfoBox;
  H.MsgAskYesNo = YesNoBox;
  H.SelectLanguages = SelectLanguages;
  H.SelectOneLanguage = SelectOneLanguage;
  H.AskTextImportMode = AskTextImportMode;
  H.BeginWaitCursor = BeginWaitCursor;
  H.EndWaitCursor = EndWaitCursor;
  H.ProcessMessages = [] {
    if (Application) Application->ProcessMessages();
  };
  H.GetImpExpTextFolder = [](Str& Folder) { Folder = ControlServices.ImpExpTextFolder; };
  H.SaveImpExpTextFolder = [](const Str& Folder) { ControlServices.ImpExpTextFolder = Folder; };

#ifdef ZUD_HAS_MESSAGE_DIALOG
  BindMessageBoxesToHosts();
#endif
#ifdef ZUD_HAS_DRAWING_SERVICES
  BindDrawingServices();
#endif
}
