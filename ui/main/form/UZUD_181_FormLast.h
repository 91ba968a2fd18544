// The forms made after the main one, in their order: the introduction
// dialog, the text-importing-mode dialog and, last, the form holding the
// builder's popup menus, whose creation completes the start-up and whose
// destruction (first of all forms) shuts the main window down.
#pragma once

#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/vcl/Forms.h"

// The project introduction dialog; what it edits comes with its own unit.
class TFormIntro : public TForm {
public:
  explicit TFormIntro(TComponent* AOwner);
};
extern TWeak<TFormIntro> FormIntro;

class TFormLast : public TForm {
public:
  // Main's start-up runs here, with the command-line project (none
  // without Main).
  TFormLast(TComponent* AOwner, TFormMain* Main, const Str& Project);
  void BeforeDestruction() override;
  // The language tab strips' popup (its items come with the language
  // commands).
  TPopupMenu* PUEditLng = nullptr;

private:
  TWeak<TFormMain> FMain;
};

// The three forms, owned by Owner (the application): freeing the owner
// frees TFormLast first, and the main form, made before them, last.
void CreateStartupForms(TComponent* Owner, TFormMain* Main, const Str& Project);
