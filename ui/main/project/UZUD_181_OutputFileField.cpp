// The output file field: its popup makes the stored output path relative
// to the project or program folder or absolute again, and leaving the
// field completes a name without extension with ".exe".
#include <string>

#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/project/UZUD_181_SearchPathCommands.h"
#include "ui/vcl/Menus.h"

namespace {

// The field the popup was last opened on: OnPopup sets it and the menu commands read it. The
// reference is weak, so a command that runs after the field is gone gets null and does nothing.
TWeak<TGrid_EditPathProjectRelative> PopupField;

// The popup hangs on the field's inner Edit, so the search climbs from that control through its
// parents to the field around it. Null when C is null, no control or outside such a field.
TGrid_EditPathProjectRelative* FieldOf(TComponent* C) {
  for (auto* Ctl = dynamic_cast<TControl*>(C); Ctl; Ctl = Ctl->Parent())
    if (auto* F = dynamic_cast<TGrid_EditPathProjectRelative*>(Ctl)) return F;
  return nullptr;
}

Str StoredOut() {
  Str S;
  GetFileOut(S);
  return S;
}

// The stored path is the field's text (a store may still be pending).
void TakeFieldText(TGrid_EditPathProjectRelative* F) {
  const Str Text = F->GetPath();
  if (Text != StoredOut()) SetFileOut(Text);
}

// Runs Change on the stored path and shows the result in the field.
void OnStored(void (*Change)()) {
  TGrid_EditPathProjectRelative* F = PopupField.Get();
  if (!F) return;
  // Must come before Change, which works on the stored path and would otherwise miss text just
  // typed.
  TakeFieldText(F);
  Change();
  // Looked up again because the field may have gone while Change ran.
  if (TGrid_EditPathProjectRelative* Still = PopupField.Get()) Still->SetPath(StoredOut());
}

} // namespace

void OutputFileFieldLeft(TGrid_EditPathProjectRelative* Field) {
  if (!Field || !Field->Edit) return;
  Str Text = Field->GetPath();
  CompleteOutFileName(Text);
  if (Text != Field->GetPath()) Field->SetPath(Text);
}

void BindOutputFileField(TFormMain& Form) {
  auto* Pu = dynamic_cast<TPopupMenu*>(Form.FindComponent(Str("PopUpOutFile_Single")));
  if (!Pu) {
    Pu = new TPopupMenu(&Form);
    Pu->Name = "PopUpOutFile_Single";
    // The order must match On[] in OnPopup, which enables the items by index; a new item also
    // needs the limit of 5 there raised.
    const struct {
      const char* Name;
      const char* Caption;
      void (*Run)();
    } Items[] = {
        {"Browse1", "Browse...",
         [] {
           if (auto* F = PopupField.Get()) BrowseFileForControl(F->Edit, true);
         }},
        {"ProjectPath_Insertprojectvariable", "Insert project variable",
         [] {
           if (auto* F = PopupField.Get())
             if (ControlServices.PickVariableIntoEdit)
               ControlServices.PickVariableIntoEdit(F->Edit, 0);
         }},
        {"ProjectPath_Makeprojectrelative", "Make project relative",
         [] { OnStored([] { MakeFileOutRelative("VAR_PRJPATH"); }); }},
        {"ProjectPath_Makeprogramrelative", "Make program relative",
         [] { OnStored([] { MakeFileOutRelative("VAR_PRGPATH"); }); }},
        {"ProjectPath_MakeAbsolute", "Make absolute",
         [] {
           OnStored([] {
             if (CanMakeFileOutAbsolute()) MakeFileOutAbsolute();
           });
         }},
    };
    for (const auto& I : Items) {
      // Copied because Items is local to this call, while the click handler lives on with the
      // menu.
      void (*Run)() = I.Run;
      // Owned by the popup: the shared path menu has items of these names.
      Pu->Items()->Add(NewItem(
          Pu, Str(I.Caption), 0, [Run](TObject*) { Run(); }, Str(I.Name)));
    }
    Pu->OnPopup = [Pu](TObject*) {
      TGrid_EditPathProjectRelative* F = FieldOf(Pu->PopupComponent());
      PopupField = TWeak<TGrid_EditPathProjectRelative>(F);
      // Stored before the checks below, so that they judge the path the user sees.
      if (F) TakeFieldText(F);
      const bool Prj = F && CanMakeFileOutRelative("VAR_PRJPATH");
      const bool Prg = F && CanMakeFileOutRelative("VAR_PRGPATH");
      const bool Abs = F && CanMakeFileOutAbsolute();
      const bool On[] = {F != nullptr, F != nullptr, Prj, Prg, Abs};
      for (int32_t I = 0; I < Pu->Items()->Count() && I < 5; ++I)
        Pu->Items()->Items(I)->SetEnabled(On[I]);
    };
  }
  // This hook is global and may outlive the form that owns the popup, hence the weak reference.
  ControlServices.OutputFileFieldMade = [Pu = TWeak<TPopupMenu>(Pu)](TControl* C) {
    auto* F = dynamic_cast<TGrid_EditPathProjectRelative*>(C);
    if (!F || !F->Edit) return;
    if (TPopupMenu* P = Pu.Get()) F->Edit->SetPopupMenu(P);
    // The edit's earlier exit handler is kept and runs after the completion, so it finds the
    // completed name.
    auto Previous = F->Edit->OnExit;
    TWeak<TGrid_EditPathProjectRelative> Field(F);
    F->Edit->OnExit = [Previous, Field](TObject* S) {
      OutputFileFieldLeft(Field.Get());
      if (Previous) Previous(S);
    };
  };
}
