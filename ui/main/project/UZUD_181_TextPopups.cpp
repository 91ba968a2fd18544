// Text-field popups, colour fields, GUID and other setting-field buttons.
#include "ui/main/project/UZUD_181_TextPopups.h"

#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/utils/HostCalls.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/ShellUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/project/UZUD_181_InstallerPages.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_Picker.h"
#include "ui/vcl/Clipbrd.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/RichEdit.h"
#include "ui/vcl/StdCtrls.h"

// Builds the form's context menus from static tables and carries out their commands on the text,
// colour or setting field they were opened on. BindTextPopups turns the tables into menu items;
// opening a menu stores its control in ControlServices and may update the items' enabling, and a
// click then goes to Run, which calls the shared editing functions below. Text commands rewrite
// the selection of the focused edit, while GUID and background-image commands write to the setting
// bound to the control. The two dialogs a caller may replace go through TextPopupsHost, whose
// default functions ResetTextPopupsHost installs.
TTextPopupsHost TextPopupsHost;

// Starts again from an empty host, so replacements made earlier, as the tests make them, do not
// survive the call.
void ResetTextPopupsHost() {
  TextPopupsHost = TTextPopupsHost{};
  TextPopupsHost.AskExpression = [](Str& Expression) { return ::AskExpression(Expression); };
  TextPopupsHost.AskBackgroundImage = [](Str& Value) {
    TItemDialogHolder D(CreateItemDialogByCode(0x170B, 0));
    if (!D.Get()) return false;
    D->SetFillSpec(Value);
    // The holder is asked again after the modal loop, since the dialog may have been destroyed
    // while it was open. Value is written only past this check, so a cancelled dialog leaves the
    // caller's text as it was.
    if (D->LoadAndShowModal() != idrOk || !D.Get()) return false;
    Value = D->GetFillSpec();
    return true;
  };
}

namespace {

// Gives null both for a null control and for one that is not an edit, so callers need a single
// test.
TCustomEdit* AsEdit(TWinControl* W) {
  return dynamic_cast<TCustomEdit*>(W);
}

// EM_REPLACESEL with TRUE keeps the change undoable. With nothing selected it inserts at the
// caret, so a caller that needs a selection must check for one first. An edit without a window
// handle is left alone.
void ReplaceSelection(TWinControl* Edit, const Str& Text) {
  TCustomEdit* E = AsEdit(Edit);
  if (!E || !E->HandleAllocated()) return;
  SendMessageA(E->WindowHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Text.c_str()));
}

TCustomEdit* Target() {
  return AsEdit(GetFocusedEdit());
}

// The commands; each acts on the edit target of the moment.
enum TCmd : int32_t {
  // Carried by separators and by the "Format as variable" parent, whose click does nothing.
  cNone,
  cCut,
  cCopy,
  cPaste,
  cDelete,
  cSelectAll,
  cFormatGeneric,
  cFormatEnv,
  cFormatCharacter,
  cProjectVariable,
  cProjectVariablePlain,
  cFunction,
  cFunctionPlain,
  cOperator,
  cExpression,
  cInsertFile,
  cFileReference,
  cPickColor,
  cClearColor,
  cGuidGenerate,
  cGuidClear,
  cFolderFragGuid,
  cPickVariableName,
};

// How an item's enabling follows the target.
enum TRule : int32_t { rAlways, rSelection, rClipboard, rColourText };

// One menu line. Order matters: a Child entry is attached to the nearest entry before it that is
// not a child.
struct TItemSpec {
  std::string Name;
  const char* Caption;
  TCmd Cmd;
  TRule Rule = rAlways;
  bool Child = false; // under the item before it
};

// A menu item with the caption "-" is drawn as a separator line.
const TItemSpec kSep{"", "-", cNone};

// Returns Cut, Copy, Paste, Delete, a separator and Select all, in that order; MenuSpecs relies on
// the separator being at index 4. A null name is built from the prefix: "PURichEditMemo" with a
// null Cut gives "PURichEditMemo_Cut".
std::vector<TItemSpec> EditItems(const char* Prefix, const char* Cut, const char* Copy,
                                 const char* Paste, const char* Delete, const char* SelectAll) {
  auto N = [Prefix](const char* Own, const char* Fallback) {
    return Own ? std::string(Own) : std::string(Prefix) + Fallback;
  };
  return {{N(Cut, "_Cut"), "Cut", cCut, rSelection},
          {N(Copy, "_Copy"), "Copy", cCopy, rSelection},
          {N(Paste, "_Paste"), "Paste", cPaste, rClipboard},
          {N(Delete, "_Delete"), "Delete", cDelete, rSelection},
          kSep,
          {N(SelectAll, "_SelectAll"), "Select all", cSelectAll}};
}

// Adds a parent and two children, so nothing may be pushed between them. "PUMemoFormatasvariable"
// yields children ending in "_Generic" and "_Environmentstring". The children carry the selection
// rule themselves because enabling is set item by item.
void AddFormatAs(std::vector<TItemSpec>& Items, const char* Name) {
  Items.push_back({Name, "Format as variable", cNone, rSelection});
  const std::string Base(Name);
  Items.push_back({Base + "_Generic", "Generic", cFormatGeneric, rSelection, true});
  Items.push_back(
      {Base + "_Environmentstring", "Environment string", cFormatEnv, rSelection, true});
}

struct TMenuSpec {
  const char* Name;
  bool OwnPopup; // the enabling runs on popup
  std::vector<TItemSpec> Items;
};

// The names are lookup keys: BindTextPopups finds "PUGUID", "PU_VarName" and "PUEditVars" by name,
// and UpdateTextPopup recognises "PUColor". Renaming one here means changing it there too.
std::vector<TMenuSpec> MenuSpecs() {
  std::vector<TMenuSpec> M;
  {
    TMenuSpec S{"PUMemo", true,
                EditItems("PUMemo", "PUMemoCut", "PUMemoCopy", "PUMemoPaste", "PUMemoDelete",
                          "PUMemoSelectall")};
    S.Items.push_back(kSep);
    AddFormatAs(S.Items, "PUMemoFormatasvariable");
    S.Items.push_back({"PUMemoInsertprojectvariable", "Insert project variable", cProjectVariable});
    S.Items.push_back({"PUMemoInsertfunction", "Insert function", cFunction});
    S.Items.push_back({"PUMemoInsertexpression", "Insert expression", cExpression});
    S.Items.push_back({"PUMemoInsertfile", "Insert file", cInsertFile});
    M.push_back(S);
  }
  {
    TMenuSpec S{"PUMemoNoVars", false,
                EditItems("PUMemoNoVars", "Cut1", "Copy1", "Paste1", "Delete1", "Selectall1")};
    S.Items.push_back(kSep);
    S.Items.push_back({"Insertfile1", "Insert file", cInsertFile});
    M.push_back(S);
  }
  M.push_back({"PUEdit", false,
               EditItems("PUEdit", "PUEditCut", "PUEditCopy", "PUEditPaste", "PUEditDelete",
                         "PUEditSelectAll")});
  {
    TMenuSpec S{"PUEditVars", true,
                EditItems("PUEditVars", "Cut2", "Copy2", "Paste2", "Delete2", "Selectall2")};
    S.Items.push_back(kSep);
    AddFormatAs(S.Items, "PUEditFormatasvariable");
    S.Items.push_back(
        {"PUEditInsertprojectvariable2", "Insert project variable", cProjectVariable});
    S.Items.push_back({"PUEditInsertfunction", "Insert function", cFunction});
    S.Items.push_back({"PUEditInsertExpression", "Insert Expression", cExpression});
    M.push_back(S);
  }
  {
    TMenuSpec S{"PUEditVarsPlain", false,
                EditItems("PUEditVarsPlain", nullptr, nullptr, nullptr, nullptr, nullptr)};
    S.Items.push_back(kSep);
    S.Items.push_back(
        {"MIInsertProjectVariablePlain", "Insert project variable", cProjectVariablePlain});
    M.push_back(S);
  }
  {
    TMenuSpec S{"PURichEditMemo", true,
                EditItems("PURichEditMemo", nullptr, nullptr, nullptr, nullptr, nullptr)};
    S.Items.push_back(kSep);
    S.Items.push_back({"PUFormatcharacter", "Format character", cFormatCharacter, rSelection});
    S.Items.push_back(kSep);
    AddFormatAs(S.Items, "PUFormatasvariable");
    S.Items.push_back(
        {"PURichEditMemo_Insertprojectvariable", "Insert project variable", cProjectVariable});
    S.Items.push_back({"PURichEditInsertfunction", "Insert function", cFunction});
    S.Items.push_back({"PURichEditInsertexpression", "Insert expression", cExpression});
    S.Items.push_back({"PURichEditMemo_Insertfile", "Insert file", cInsertFile});
    M.push_back(S);
  }
  {
    TMenuSpec S{"PUMemo_VarsFileRef", true,
                EditItems("MI_MemoVFR", "MI_MemoVFR_Cut", "MI_MemoVFR_Copy", "MI_MemoVFR_Paste",
                          "MI_MemoVFR_Delete", "MI_MemoVFR_SelectAll")};
    S.Items.push_back(kSep);
    AddFormatAs(S.Items, "MI_MemoVFR_FormatAsVariable");
    S.Items.push_back({"MI_MemoVFR_InsertVariable", "Insert project variable", cProjectVariable});
    S.Items.push_back({"MI_MemoVFR_InsertFileReference", "Insert file reference", cFileReference});
    M.push_back(S);
  }
  {
    TMenuSpec S{"PUEditVars_FunctionPlain", true,
                EditItems("PUEditVars_FunctionPlain", nullptr, nullptr, nullptr, nullptr, nullptr)};
    // Index 4 follows the four clipboard items (0 to 3) that EditItems puts first; a change to
    // that order must be matched here.
    S.Items.erase(S.Items.begin() + 4); // no separator before Select all
    AddFormatAs(S.Items, "PUEditVars_FunctionPlain_Formatasvariable");
    S.Items.push_back({"PUEditVars_FunctionPlain_Insertprojectvariable", "Insert project variable",
                       cProjectVariable});
    S.Items.push_back(
        {"PUEditVars_FunctionPlain_Insertfunction", "Insert function", cFunctionPlain});
    S.Items.push_back({"PUEditVars_FunctionPlain_Insertoperator", "Insert operator", cOperator});
    M.push_back(S);
  }
  M.push_back({"PUEditVars_VariableSource",
               false,
               {{"MIEditVars_SetProjectVariable", "Set project variable", cProjectVariablePlain}}});
  // Needs its own popup handling, because Clear is enabled by the field's text at the moment the
  // menu opens.
  M.push_back({"PUColor",
               true,
               {{"Pickcolor1", "Pick color...", cPickColor},
                {"MIClearColor", "Clear color", cClearColor, rColourText}}});
  M.push_back(
      {"PUGUID",
       false,
       {{"MIGUIDGenerate", "Generate", cGuidGenerate}, {"MIGUIDClear", "Clear", cGuidClear}}});
  {
    TMenuSpec S{"PUEdit_FolderFragment", false,
                EditItems("PUEdit_FolderFragment", nullptr, nullptr, nullptr, nullptr, nullptr)};
    S.Items.push_back(kSep);
    S.Items.push_back({"MIEdit_FolderFrag_GUID", "Create GUID", cFolderFragGuid});
    M.push_back(S);
  }
  M.push_back({"PU_VarName", false, {{"MI_Pickvariable", "Pick variable", cPickVariableName}}});
  return M;
}

// The colour field's edit: the target itself, or the edit inside it.
TControl* ColourTarget(TControl* C) {
  // Null passes straight through. For a container, the first edit or combo box among its direct
  // children is taken; deeper levels are not searched.
  if (!C || dynamic_cast<TCustomEdit*>(C) || dynamic_cast<TComboBox*>(C)) return C;
  if (auto* W = dynamic_cast<TWinControl*>(C))
    for (int32_t I = 0; I < W->ControlCount(); ++I)
      if (TControl* Inner = W->Controls(I);
          dynamic_cast<TCustomEdit*>(Inner) || dynamic_cast<TComboBox*>(Inner))
        return Inner;
  return nullptr;
}

// The ".()." prefix marks the content as an expression: "1+2" becomes ".().1+2" between the
// variable delimiters.
Str ExpressionForm(const Str& Expression) {
  Str Ref;
  WrapInVariableDelimiters(Str(".().") + Expression, Ref);
  return Ref;
}

// Works with two targets: text commands use the focused edit from Target(), while the file
// reference, colour, GUID and variable-name commands use the control the popup belongs to. Either
// may be null, so each case checks it or passes it to a function that does.
void Run(TCmd Cmd, TMenuItem* Item) {
  TControl* PopupControl = GetPopupTarget(Item);
  switch (Cmd) {
  case cCut: EditCut(); break;
  case cCopy: EditCopy(); break;
  case cPaste:
    // Tested again at the click, since menus without their own popup handling do not update Paste,
    // and the clipboard can change while a menu is open.
    if (ClipboardHasText()) EditPaste();
    break;
  case cDelete: EditDelete(); break;
  case cSelectAll: EditSelectAll(); break;
  case cFormatGeneric: FormatSelectionAsVariable(Target(), false); break;
  case cFormatEnv: FormatSelectionAsVariable(Target(), true); break;
  case cFormatCharacter:
    // The edit may sit inside the rich-edit grid control that owns the font command, so the
    // parents are climbed until one is found; without one nothing happens.
    for (TControl* C = Target(); C; C = C->Parent())
      if (auto* R = dynamic_cast<TGrid_RichEdit*>(C)) {
        R->FontClick();
        break;
      }
    break;
  case cProjectVariable:
    if (TCustomEdit* E = Target()) PickVariableIntoEdit(E, 2);
    break;
  case cProjectVariablePlain:
    if (TCustomEdit* E = Target()) PickVariableIntoEdit(E, 0x8002);
    break;
  case cFunction:
    if (TCustomEdit* E = Target()) PickFunctionIntoEdit(E, 1);
    break;
  case cFunctionPlain:
    if (TCustomEdit* E = Target()) PickFunctionIntoEdit(E, 0);
    break;
  case cOperator:
    if (TCustomEdit* E = Target()) PickOperatorIntoEdit(E, 3);
    break;
  case cExpression: {
    // The target is fixed before the dialog opens, so the expression goes to the edit the command
    // started on, wherever the focus is afterwards.
    TWeak<TCustomEdit> E(Target());
    if (!E) break;
    Str X;
    // X may have been filled even when the dialog was cancelled, so the answer decides and not the
    // text alone.
    const bool Given = HostAnswer(TextPopupsHost.AskExpression, false, X);
    // The field may have gone while the dialog was open.
    if (Given && !X.Empty() && E) ReplaceSelectionByExpression(E.Get(), X);
    break;
  }
  case cInsertFile: ImportTextIntoEdit(false, false, 0); break;
  case cFileReference:
    if (auto* E = dynamic_cast<TCustomEdit*>(PopupControl))
      InsertFileReference(E, Str("Select a file reference"), false);
    break;
  case cPickColor: PickColorInto(ColourTarget(PopupControl)); break;
  case cClearColor:
    if (TControl* C = ColourTarget(PopupControl)) SetControlText(C, Str());
    break;
  case cGuidGenerate: WriteNewGuidToField(PopupControl); break;
  case cGuidClear: ClearGuidField(PopupControl); break;
  case cFolderFragGuid: {
    // Writes the GUID as text into the popup's field, whereas cGuidGenerate stores it under the
    // field's bound setting.
    Str G;
    CreateGuidText(nullptr, G);
    SetPopupTargetText(Item, G);
    break;
  }
  case cPickVariableName:
    if (PopupControl) PickVariableIntoControl(PopupControl, 0x8002);
    break;
  case cNone: break;
  }
}

// A popup component that is not a control stores null, which also clears the target left by the
// previous menu.
void StorePopupTarget(TPopupMenu* Menu) {
  ControlServices.PopupControl = dynamic_cast<TControl*>(Menu->PopupComponent());
}

} // namespace

// Returns an empty string for a control that is not an edit, has no window or has no selection, so
// callers test just the result.
Str EditSelectedText(TWinControl* Edit) {
  TCustomEdit* E = AsEdit(Edit);
  if (!E || !E->HandleAllocated()) return Str();
  const int32_t N = EditSelectionLength(E);
  if (N <= 0) return Str();
  // A rich edit must be asked for its own selection because its positions do not match offsets in
  // the caption. In "line one\r\nPATH" the word PATH starts at position 9 for the control but at
  // offset 10 in the caption, so cutting 4 characters at 9 would give the line feed and "PAT".
  if (dynamic_cast<TRichEdit*>(E)) {
    // Rich edits count a line break as one character.
    std::string Buf(static_cast<size_t>(N) * 2 + 2, '\0');
    // The buffer holds two bytes for each selected character plus room for the terminator, as the
    // message takes no size limit: 4 selected characters get 10 bytes.
    const LRESULT Got =
        SendMessageA(E->WindowHandle(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(Buf.data()));
    // Cuts the buffer to the count copied, dropping the unused zero bytes.
    Buf.resize(static_cast<size_t>(Got > 0 ? Got : 0));
    return Str(Buf);
  }
  const std::string_view T = E->Caption().View();
  const size_t Start = static_cast<size_t>(E->SelStart());
  // A start beyond the text would make substr throw. A length running past the end is shortened by
  // substr itself.
  if (Start >= T.size()) return Str();
  return Str(T.substr(Start, static_cast<size_t>(N)));
}

void FormatSelectionAsVariable(TWinControl* Edit, bool EnvironmentString) {
  const Str Selected = EditSelectedText(Edit);
  // Without this return, a bare caret would get a pair of delimiters with no name between them.
  if (Selected.Empty()) return;
  Str Ref;
  WrapInVariableDelimiters(EnvironmentString ? Str(".\"%.") + Selected : Selected, Ref);
  ReplaceSelection(Edit, Ref);
}

// Unlike FormatSelectionAsVariable this needs no selection; with a bare caret the expression is
// inserted there.
void ReplaceSelectionByExpression(TWinControl* Edit, const Str& Expression) {
  ReplaceSelection(Edit, ExpressionForm(Expression));
}

// The target is stored first because the colour branch reads it back. The colour menu follows the
// control it was opened on, the other menus the focused edit. A colour menu without a usable field
// still runs, with empty text, so Clear is disabled.
void UpdateTextPopup(TPopupMenu* Menu) {
  if (!Menu) return;
  StorePopupTarget(Menu);
  const bool Colour = Menu->Name == Str("PUColor");
  TControl* ColourField = Colour ? ColourTarget(ControlServices.PopupControl.Get()) : nullptr;
  TWinControl* E = Colour ? nullptr : GetFocusedEdit();
  if (!Colour && !E) return;
  const bool Selection = EditSelectionLength(E) > 0;
  const bool Clip = ClipboardHasText();
  Str ColourText;
  if (ColourField) GetControlText(ColourField, ColourText);
  // Recursion reaches the submenu entries as well. It is a std::function because a lambda held in
  // an auto variable cannot call itself by name. Items whose Tag is rAlways keep their current
  // state.
  std::function<void(TMenuItem*)> Walk = [&](TMenuItem* Parent) {
    for (int32_t I = 0; I < Parent->Count(); ++I) {
      TMenuItem* It = Parent->Items(I);
      const int32_t Rule = static_cast<int32_t>(It->Tag);
      if (Rule == rSelection) It->SetEnabled(Selection);
      if (Rule == rClipboard) It->SetEnabled(Clip);
      if (Rule == rColourText) It->SetEnabled(!ColourText.Empty());
      Walk(It);
    }
  };
  Walk(Menu->Items());
}

void PickColorInto(TControl* Control) {
  if (!Control) return;
  // Held weakly because the control may be destroyed while the modal dialog runs.
  TWeak<TControl> C(Control);
  Str Text;
  GetControlText(Control, Text);
  TColorDialog D(nullptr);
  const int32_t Current = ColorFieldValue(Text);
  // A field without a readable colour starts the dialog at 0, which is black.
  D.Color = Current == clNoColour ? 0 : Current;
  if (!D.Execute() || !C) return;
  Str Hex;
  // The mask drops the top byte, leaving 24 bits for the six digits: 0x0A0B0C is written as
  // $0A0B0C.
  ColorToHex(D.Color & 0xFFFFFF, Hex);
  // Start 0 with end -1 selects the combo box's whole edit text before the new text is set.
  if (auto* B = dynamic_cast<TComboBox*>(C.Get()); B && B->HandleAllocated())
    SendMessageA(B->WindowHandle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  SetControlText(C.Get(), Hex);
}

namespace {

// Shared by Generate and Clear. A field without a binding or a section is ignored. The refresh
// must follow the store, since it shows the field from the stored value.
void WriteGuidValue(TControl* Field, const Str& Value) {
  TCellKeyBinding* B = Field ? ControlKeyBinding(Field) : nullptr;
  if (!B || !B->SectionRef) return;
  SetInfoTextNeutral(BindingSection(*B), BindingKey(*B), Value);
  FieldRefresh(Field);
}

} // namespace

void WriteNewGuidToField(TControl* Field) {
  Str G;
  CreateGuidText(nullptr, G);
  WriteGuidValue(Field, G);
}

void ClearGuidField(TControl* Field) {
  WriteGuidValue(Field, Str());
}

void EditBackgroundImageSetting(TControl* Button) {
  TCellKeyBinding* B = Button ? ControlKeyBinding(Button) : nullptr;
  if (!B || !B->SectionRef) return;
  // The names are copied before the dialog opens, as neither the button nor its binding is sure to
  // outlive it.
  const Str Section = BindingSection(*B), Key = BindingKey(*B), Sub = BindingSubKey(*B);
  Str Value = GetInfoVisualSubKey(Section, Key, Sub);
  TWeak<TControl> Hold(Button);
  // Cancel leaves before the store, so changes the dialog made to Value are dropped.
  if (!HostAnswer(TextPopupsHost.AskBackgroundImage, false, Value)) return;
  SetInfoVisualSubKey(Section, Key, Sub, Value);
  // The new value is stored even if the button has gone; just the redisplay needs it.
  if (Hold) RefreshRowSiblings(Hold.Get(), 64);
}

// A missing selection (index -1) or an index past the last tab changes nothing.
void LeftPanelTabChange(TFormMain& Form, TTabControl* Tabs) {
  if (!Tabs || Tabs->TabIndex() < 0 || Tabs->TabIndex() >= Tabs->Tabs().Count()) return;
  const Str Page = Tabs->Tabs()[Tabs->TabIndex()];
  // Each notebook is handled on its own: one that is missing, or has no page with this caption,
  // keeps what it shows.
  for (const char* N : {"NB_LeftPanelTree", "NB_LeftPanelHelp"})
    if (auto* NB = dynamic_cast<TNotebook*>(Form.FindComponent(Str(N))))
      if (NB->Pages().IndexOf(Page) >= 0) NB->SetActivePage(Page);
}

// Can be called again on the same form: existing menus are skipped, and the resize and background
// handlers are set only where none is present.
void BindTextPopups(TFormMain& Form) {
  // A text file inserted from a popup goes into the field the popup was
  // opened on, which need not have the focus.
  ControlServices.FocusedEdit = GetFocusedEdit;
  for (const TMenuSpec& S : MenuSpecs()) {
    // Skips the whole menu, items included, so no second component with the same name is created.
    if (Form.FindComponent(Str(S.Name))) continue;
    auto* Menu = new TPopupMenu(&Form);
    Menu->Name = S.Name;
    TMenuItem* Last = nullptr;
    for (const TItemSpec& I : S.Items) {
      const TCmd Cmd = I.Cmd;
      // Created without a handler, because the handler has to capture the item, which exists only
      // after this call.
      TMenuItem* It = NewItem(&Form, Str(I.Caption), 0, TNotifyEvent(), Str(I.Name.c_str()));
      It->OnClick = [It, Cmd](TObject*) { Run(Cmd, It); };
      // Tag carries the rule to UpdateTextPopup, so it must not be used for anything else on these
      // items.
      It->Tag = I.Rule;
      // Last stays on the parent while children are added, so Generic and Environment string both
      // end up under "Format as variable".
      if (I.Child && Last)
        Last->Add(It);
      else {
        Menu->Items()->Add(It);
        Last = It;
      }
    }
    // The flag is copied into the handler because S belongs to a temporary list that is gone once
    // binding ends. Menus without the flag store their target but leave the items' enabling alone.
    Menu->OnPopup = [Menu, Own = S.OwnPopup](TObject*) {
      if (Own)
        UpdateTextPopup(Menu);
      else
        StorePopupTarget(Menu);
    };
  }
  // Gives null when the name belongs to a component that is not a popup menu.
  auto Find = [&Form](const char* N) {
    return dynamic_cast<TPopupMenu*>(Form.FindComponent(Str(N)));
  };
  RegisterGridPopupMenu(TGridPopupMenu::GuidMenu, Find("PUGUID"));
  RegisterGridPopupMenu(TGridPopupMenu::VariablesMenu, Find("PU_VarName"));
  RegisterGridPopupMenu(TGridPopupMenu::TextEditMenu, Find("PUEditVars"));
  // The title panel paints its text to its width: a new width repaints it.
  if (TPanel* Title = Form.PnlMDITitle; Title && !Title->OnResize)
    Title->OnResize = [Title](TObject*) { Title->Invalidate(); };
  // A handler already installed is kept. The cast gives null for a sender that is not a control,
  // which EditBackgroundImageSetting ignores.
  if (!ControlServices.BackgroundImageClick)
    ControlServices.BackgroundImageClick = [](TObject* Sender) {
      EditBackgroundImageSetting(dynamic_cast<TControl*>(Sender));
    };
}
