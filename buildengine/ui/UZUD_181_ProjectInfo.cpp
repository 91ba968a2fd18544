#include "buildengine/ui/UZUD_181_ProjectInfo.h"

TFormProjectInfo* FormProjectInfo = nullptr;

TFormProjectInfo::TFormProjectInfo(TComponent* AOwner) : TForm(AOwner) {
  // Found by name among its owner's components.
  Name = "FormProjectInfo";
  SetCaption("Project Info");
  SetBounds(0, 0, 408, 261);
  Position = poScreenCenter;
  Font().SetName("Courier New");
  Font().SetHeight(-12);
  InfoMemo = new TMemo(this);
  InfoMemo->Name = "InfoMemo";
  InfoMemo->SetParent(this);
  InfoMemo->SetAlign(alClient);
  InfoMemo->SetScrollBars(ssBoth);
  InfoMemo->SetWordWrap(false);
  // Closing keeps the window (and its reference) for the next script.
  OnClose = [](TObject*, TCloseAction& Action) { Action = caHide; };
  OnDestroy = [this](TObject* S) { FormDestroy(S); };
  DoCreate();
}

void TFormProjectInfo::FormDestroy(TObject*) {
  if (FormProjectInfo == this) FormProjectInfo = nullptr;
}

void ShowProjectInfo(TComponent* Owner, const Str& Script) {
  if (!FormProjectInfo) FormProjectInfo = new TFormProjectInfo(Owner ? Owner : Application);
  FormProjectInfo->InfoMemo->SetCaption(Script);
  FormProjectInfo->Show();
}
