/*
 * Connects dialogs and window services to the import/export host as plain callbacks, so the code
 * behind that host can ask the user something without knowing a form. The three local helpers run
 * a dialog to its end and report a cancelled or unavailable dialog as false. The callbacks look up
 * the application object and the control services when they are called, not when they are bound.
 */
#include "ui/controls/UZUD_181_BindHosts.h"

#include <vector>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_ImportTextMixRep.h"
#include "ui/controls/UZUD_181_ListLangs.h"
#include "ui/controls/UZUD_181_ListLangsOneSelect.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"

namespace {

bool SelectLanguages(const Str& Caption, const Str& Message, const Str& Items, Str& Selected) {
  TFormLangsList* F = CreateLangsListForm(true);
  if (!F) return false; // one is open already
  // Execute runs a modal loop in which the form can be destroyed, so the weak reference is asked
  // after it and before the selection is read.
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
    // Accepting the dialog with nothing picked counts as a cancel; Item has already been
    // overwritten by then.
    Ok = !Item.Empty();
  }
  FreeLangsListOneSelect();
  return Ok;
}

bool AskTextImportMode(int32_t Flags, int32_t& Mode) {
  if (!ShowImportTextMode(Flags)) return false;
  // If the form is gone after a successful dialog, mode 0 stands in.
  Mode = FormImportTextMixRpl ? FormImportTextMixRpl->GetMode() : 0;
  return true;
}

} // namespace

void BindProjectHosts() {
  // The font keys read the builder's settings from the registry and
  // resolve system colours.
  UseSystemFontServices();

  TImportExportHost& H = ImportExportHost;
  H.SelectLanguages = SelectLanguages;
  H.SelectOneLanguage = SelectOneLanguage;
  H.AskTextImportMode = AskTextImportMode;
  H.BeginWaitCursor = BeginWaitCursor;
  H.EndWaitCursor = EndWaitCursor;
  H.ProcessMessages = [] {
    if (Application) Application->ProcessMessages();
  };
  // The text export and import share the save dialog's last text folder.
  H.GetImpExpTextFolder = [](Str& Folder) { Folder = ControlServices.LastTextFolder; };
  H.SaveImpExpTextFolder = [](const Str& Folder) {
    ControlServices.LastTextFolder = Folder;
    // The folder is kept in memory first, so it holds for this run even when no saving hook is
    // set.
    if (ControlServices.SaveImpExpTextFolder) ControlServices.SaveImpExpTextFolder(Folder);
  };

  // The builder's message dialog takes over the boxes, and the drawing
  // helpers get the builder's pictures.
  BindMessageBoxesToHosts();
  BindDrawingServices();
}
