#include "ui/main/form/UZUD_181_FormLast.h"

#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_ImportTextMixRep.h"

TWeak<TFormIntro> FormIntro;

TFormIntro::TFormIntro(TComponent* AOwner) : TForm(AOwner) {
  Name = "FormIntro";
  SetCaption("Project introduction dialog");
  SetClientSize(370, 216);
  FormIntro = this;
  DoCreate();
}

TFormLast::TFormLast(TComponent* AOwner, TFormMain* Main, const Str& Project)
    : TForm(AOwner), FMain(Main) {
  Name = "FormLast";
  ControlServices.PopupMenuForm = this;
  PUEditLng = new TPopupMenu(this);
  PUEditLng->Name = "PUEditLng";
  DoCreate();
  // Every form exists now.
  if (Main) Main->MainWindowStartup(Project);
}

void TFormLast::BeforeDestruction() {
  TForm::BeforeDestruction();
  if (TFormMain* M = FMain.Get()) M->MainWindowShutdown();
}

void CreateStartupForms(TComponent* Owner, TFormMain* Main, const Str& Project) {
  new TFormIntro(Owner);
  if (!FormImportTextMixRpl) FormImportTextMixRpl = new TFormImportTextMixRpl(Owner);
  new TFormLast(Owner, Main, Project);
}
