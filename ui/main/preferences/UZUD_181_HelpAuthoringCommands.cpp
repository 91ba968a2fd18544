// The main form's help authoring commands: the popup menu of the help
// panels' texts and pictures, each command working on the memo the popup
// was opened on, and the introduction dialog's menu item.
#include "ui/main/preferences/UZUD_181_HelpAuthoringCommands.h"

#include <windows.h>
#include <richedit.h>

#include <cstring>
#include <functional>

#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpCommands.h"
#include "ui/main/help/UZUD_181_LeftHelpPane.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/preferences/UZUD_181_HeaderHelpEngine.h"
#include "ui/main/preferences/UZUD_181_Intro.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/Menus.h"

namespace {

using F = TFormMain;
// The binding for rows whose component the form keeps no field for: the item is made and then
// reached only by its name.
#define NOBIND [](TFormMain&, TComponent*) {}
// Turns the bare token Name into the component's name string, so the same spelling must be used in
// PlainItems and NamedActions, where it is looked up as text. The first flag after Handler is the
// visibility the item starts with, which is on for every ITEM row; the popup handler changes it at
// each opening for the popups' top-level items.
#define ITEM(Name, Parent, Caption, Handler)                                                       \
  { #Name, mkMenuItem, Parent, alNone, 0, 0, 0, 0, Caption, Handler, true, true, NOBIND }
// Like ITEM, but the made component is also stored in the form's member of the same name. The
// member must exist under exactly this name or the row does not compile. Use it for items whose
// enabled, checked or visible state is set from code, as PU_ShowHideHlpPanelsPopup and
// BindHelpAuthoring do.
#define FIELD(Name, Parent, Caption, Handler, Visible)                                             \
  {                                                                                                \
#Name, mkMenuItem, Parent, alNone, 0, 0, 0, 0, Caption, Handler, Visible, true,                \
        &BindMenuField < &TFormMain::Name>                                                         \
  }

// Both names serve twice: as the name of the popup's own row and as the Parent of its top-level
// items. They must stay equal in both places for an item to land in its menu.
constexpr const char* TextMenu = "PU_ShowHideHlpPanels";
constexpr const char* ImageMenu = "PU_ShowHideHlpPanels_Image";

// The popup items shown outside help-authoring mode.
const char* const PlainItems[] = {
    "MI_HlpHeader_Next", "MI_HlpHeader_Prev",    "MI_HlpHeader_Div0",   "MI_Showhelppanels",
    "MI_Hidehelppanels", "MI_ShowhelppanelsImg", "MI_HidehelppanelsImg"};

// What a style, character, paragraph, link, remove or insert item does.
struct TNamedAction {
  // Must equal the name of an item in AddHelpAuthoringRows. An item with a shared handler but no
  // entry here does nothing when clicked.
  const char* Name;
  // Gets a memo that is not null, since RunNamed tests it before the call.
  std::function<void(THlpHeader_Memo*)> Run;
};
// The table behind the shared handlers for format, link, remove and insert items. To add such a
// command, add a row with one of those handlers in AddHelpAuthoringRows and an entry of the same
// name here; no new form method is needed.
const std::vector<TNamedAction>& NamedActions() {
  using S = THelpStyle;
  // Built at the first call and kept for the life of the program, so the lambdas capture nothing
  // and receive the memo as an argument. The colours are in the Windows order, blue in the high
  // byte and red in the low one: 0x000080 is half red (maroon), 0x800000 half blue (navy) and
  // 0xFF0000 full blue.
  static const std::vector<TNamedAction> Actions = {
      {"MI_HlpHeader_StyleNormal", [](auto* M) { SetHelpSelectionStyle(M, S::Normal); }},
      {"MI_HlpHeader_StyleBold", [](auto* M) { SetHelpSelectionStyle(M, S::Bold); }},
      {"MI_HlpHeader_StyleItalic", [](auto* M) { SetHelpSelectionStyle(M, S::Italic); }},
      {"MI_HlpHeader_StyleBoldItalic", [](auto* M) { SetHelpSelectionStyle(M, S::BoldItalic); }},
      {"MI_HlpHeader_StyleUnderlined", [](auto* M) { SetHelpSelectionStyle(M, S::Underlined); }},
      {"MI_HlpHeader_StyleHidden", [](auto* M) { SetHelpSelectionStyle(M, S::Hidden); }},
      {"MI_HlpHeader_StyleVisible", [](auto* M) { SetHelpSelectionStyle(M, S::Visible); }},
      {"MI_HlpHeader_Size4", [](auto* M) { SetHelpSelectionSize(M, 4); }},
      {"MI_HlpHeader_Size5", [](auto* M) { SetHelpSelectionSize(M, 5); }},
      {"MI_HlpHeader_Size7", [](auto* M) { SetHelpSelectionSize(M, 7); }},
      {"MI_HlpHeader_Size8", [](auto* M) { SetHelpSelectionSize(M, 8); }},
      {"MI_HlpHeader_Size9", [](auto* M) { SetHelpSelectionSize(M, 9); }},
      {"MI_HlpHeader_ColorBlack", [](auto* M) { SetHelpSelectionColour(M, 0x000000); }},
      {"MI_HlpHeader_ColorMaroon", [](auto* M) { SetHelpSelectionColour(M, 0x000080); }},
      {"MI_HlpHeader_ColorGreen", [](auto* M) { SetHelpSelectionColour(M, 0x008000); }},
      {"MI_HlpHeader_ColorBlue", [](auto* M) { SetHelpSelectionColour(M, 0xFF0000); }},
      {"MI_HlpHeader_ColorNavy", [](auto* M) { SetHelpSelectionColour(M, 0x800000); }},
      {"MI_HlpHeader_ColorMagenta", [](auto* M) { SetHelpSelectionColour(M, 0x800080); }},
      {"MI_HlpHeader_FontArial", [](auto* M) { SetHelpSelectionFont(M, "Arial"); }},
      {"MI_HlpHeader_FontCourier", [](auto* M) { SetHelpSelectionFont(M, "Courier New"); }},
      {"MI_HlpHeader_FontTahoma", [](auto* M) { SetHelpSelectionFont(M, "Tahoma"); }},
      {"MI_HlpHeader_FontVerdana", [](auto* M) { SetHelpSelectionFont(M, "Verdana"); }},
      {"MI_HlpHeader_AlignLeft", [](auto* M) { SetHelpParagraphAlignment(M, PFA_LEFT); }},
      {"MI_HlpHeader_AlignCenter", [](auto* M) { SetHelpParagraphAlignment(M, PFA_CENTER); }},
      {"MI_HlpHeader_AlignRight", [](auto* M) { SetHelpParagraphAlignment(M, PFA_RIGHT); }},
      {"MI_HlpHeader_CreateLinkGreen", [](auto* M) { CreateHelpLink(M, HelpLinkGreen); }},
      {"MI_HlpHeader_CreateLinkBlue", [](auto* M) { CreateHelpLink(M, HelpLinkBlue); }},
      {"MI_HlpHeader_ChangeLinkGreen", [](auto* M) { ChangeHelpLink(M, HelpLinkGreen); }},
      {"MI_HlpHeader_ChangeLinkBlue", [](auto* M) { ChangeHelpLink(M, HelpLinkBlue); }},
      {"MI_HlpHeader_LinkRemove", [](auto* M) { RemoveHelpLink(M); }},
      {"MI_HlpHeader_LinkedTo", [](auto* M) { ShowLinkingChapters(M); }},
      {"MI_HlpHeader_RemoveChapter",
       [](auto* M) { RemoveHelpChapterParts(M, THelpChapterPart::Chapter); }},
      {"MI_HlpHeader_RemoveTitle",
       [](auto* M) { RemoveHelpChapterParts(M, THelpChapterPart::Title); }},
      {"MI_HlpHeader_RemoveName",
       [](auto* M) { RemoveHelpChapterParts(M, THelpChapterPart::Name); }},
      {"MI_HlpHeader_RemoveImageName",
       [](auto* M) { RemoveHelpChapterParts(M, THelpChapterPart::ImageName); }},
      {"MI_HlpHeader_InsertBack", [](auto* M) { InsertHelpBack(M); }},
      {"MI_HlpHeader_InsertEditPage", [](auto* M) { InsertHelpEditPage(M); }},
      {"MI_HlpHeader_InsertDetails", [](auto* M) { InsertHelpDetailsSentence(M); }},
  };
  return Actions;
}

// Finds the clicked item's action by its component name and runs it on the memo the text popup was
// opened on. The caption plays no part, which matters because captions such as "Green" and "Blue"
// occur twice, once for creating and once for changing a link.
void RunNamed(TFormMain& Form, TObject* Sender) {
  // Gives null for a null sender or one that is not a component, so a call from elsewhere ends at
  // the test below.
  auto* Item = dynamic_cast<TComponent*>(Sender);
  THlpHeader_Memo* Memo = Form.PopupHelpMemo();
  if (!Item || !Memo) return;
  // A plain search in table order that ends at the first equal name. With no match the loop runs
  // out and nothing happens.
  for (const TNamedAction& A : NamedActions())
    if (Item->Name == A.Name) {
      // The return follows at once, so one click runs at most one action.
      A.Run(Memo);
      return;
    }
}

// Help authoring counts as on exactly while the menu item MIPRGMODE is visible. There is no
// separate flag to keep in step, and a form without that item counts as off.
bool Authoring(TFormMain& Form) {
  return Form.MIPRGMODE && Form.MIPRGMODE->Visible();
}

// What the binding replaced, given back at shutdown.
bool Bound = false;

} // namespace

// Appends the rows of both popups and of the introduction item to the caller's table. Every parent
// made here stands before its children, for example MI_HlpHeader_Link, then
// MI_HlpHeader_LinktoChapter, then the two colours; keep that order when adding rows. Only "View1"
// is a parent that these rows do not make. Each call appends a full set, so a second call on the
// same table would double the names.
void AddHelpAuthoringRows(std::vector<TMainComponentRow>& Rows) {
  // The two popup rows have their own binding instead of FIELD because the component must be cast
  // to TPopupMenu for the form's field. The cast is unchecked and rests on the row's kind being
  // mkPopupMenu.
  const std::vector<TMainComponentRow> More = {
      {TextMenu, mkPopupMenu, "", alNone, 0, 0, 0, 0, "", nullptr, true, true,
       [](TFormMain& Fm, TComponent* C) { Fm.PU_ShowHideHlpPanels = static_cast<TPopupMenu*>(C); }},
      FIELD(MI_HlpHeader_Next, TextMenu, "Next argument", &F::MI_HlpHeader_NextClick, true),
      FIELD(MI_HlpHeader_Prev, TextMenu, "Previous argument", &F::MI_HlpHeader_PrevClick, true),
      ITEM(MI_HlpHeader_Div0, TextMenu, "-", nullptr),
      ITEM(MI_Showhelppanels, TextMenu, "Show help panels", &F::MI_ShowhelppanelsClick),
      ITEM(MI_Hidehelppanels, TextMenu, "Hide help panels", &F::MI_HidehelppanelsClick),
      ITEM(MI_HlpHeader_Sep1, TextMenu, "-", nullptr),
      FIELD(MI_HlpHeader_Editmode, TextMenu, "Edit mode", &F::MI_HlpHeader_EditmodeClick, false),
      ITEM(MI_HlpHeader_SelectAll, TextMenu, "Select All", &F::MI_HlpHeader_SelectAllClick),
      ITEM(MI_HlpHeader_Style, TextMenu, "Style", nullptr),
      ITEM(MI_HlpHeader_StyleNormal, "MI_HlpHeader_Style", "Normal", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_StyleBold, "MI_HlpHeader_Style", "Bold", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_StyleItalic, "MI_HlpHeader_Style", "Italic", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_StyleBoldItalic, "MI_HlpHeader_Style", "Bold + Italic",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_StyleUnderlined, "MI_HlpHeader_Style", "Underlined",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_StyleHidden, "MI_HlpHeader_Style", "Hidden", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_StyleVisible, "MI_HlpHeader_Style", "Visible",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_Char, TextMenu, "Character", nullptr),
      ITEM(MI_HlpHeader_Size4, "MI_HlpHeader_Char", "Size 4", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_Size5, "MI_HlpHeader_Char", "Size 5", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_Size7, "MI_HlpHeader_Char", "Size 7", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_Size8, "MI_HlpHeader_Char", "Size 8", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_Size9, "MI_HlpHeader_Char", "Size 9", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_ColorBlack, "MI_HlpHeader_Char", "Color Black",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_ColorMaroon, "MI_HlpHeader_Char", "Color Maroon",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_ColorGreen, "MI_HlpHeader_Char", "Color Green",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_ColorBlue, "MI_HlpHeader_Char", "Color Blue", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_ColorNavy, "MI_HlpHeader_Char", "Color Navy", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_ColorMagenta, "MI_HlpHeader_Char", "Color Magenta",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_FontArial, "MI_HlpHeader_Char", "Font Arial", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_FontCourier, "MI_HlpHeader_Char", "Font Courier",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_FontTahoma, "MI_HlpHeader_Char", "Font Tahoma",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_FontVerdana, "MI_HlpHeader_Char", "Font Verdana",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_Par, TextMenu, "Paragraph", nullptr),
      ITEM(MI_HlpHeader_AlignLeft, "MI_HlpHeader_Par", "Align left", &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_AlignCenter, "MI_HlpHeader_Par", "Align center",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_AlignRight, "MI_HlpHeader_Par", "Align right",
           &F::MI_HlpHeader_FormatClick),
      ITEM(MI_HlpHeader_Sep2, TextMenu, "-", nullptr),
      ITEM(MI_HlpHeader_Save, TextMenu, "Save ", nullptr),
      ITEM(MI_HlpHeader_SaveTextNotCompressed, "MI_HlpHeader_Save", "Save Not Compressed",
           &F::MI_HlpHeader_SaveTextNotCompressedClick),
      ITEM(MI_HlpHeader_SaveText, "MI_HlpHeader_Save", "Save Compressed",
           &F::MI_HlpHeader_SaveTextClick),
      ITEM(MI_HlpHeader_Reverttocompressed, "MI_HlpHeader_Save", "Revert to Compressed",
           &F::MI_HlpHeader_ReverttocompressedClick),
      ITEM(MI_HlpHeader_Sep3, TextMenu, "-", nullptr),
      ITEM(MI_HlpHeader_Createchaptername, TextMenu, "Create chapter names",
           &F::MI_HlpHeader_CreatechapternameClick),
      ITEM(MI_HlpHeader_Link, TextMenu, "Link", nullptr),
      ITEM(MI_HlpHeader_LinktoChapter, "MI_HlpHeader_Link", "Create Link", nullptr),
      ITEM(MI_HlpHeader_CreateLinkGreen, "MI_HlpHeader_LinktoChapter", "Green",
           &F::MI_HlpHeader_LinkClick),
      ITEM(MI_HlpHeader_CreateLinkBlue, "MI_HlpHeader_LinktoChapter", "Blue",
           &F::MI_HlpHeader_LinkClick),
      ITEM(MI_HlpHeader_ChangeLink, "MI_HlpHeader_Link", "Change Link", nullptr),
      ITEM(MI_HlpHeader_ChangeLinkGreen, "MI_HlpHeader_ChangeLink", "Green",
           &F::MI_HlpHeader_LinkClick),
      ITEM(MI_HlpHeader_ChangeLinkBlue, "MI_HlpHeader_ChangeLink", "Blue",
           &F::MI_HlpHeader_LinkClick),
      ITEM(MI_HlpHeader_LinkRemove, "MI_HlpHeader_Link", "Remove", &F::MI_HlpHeader_LinkClick),
      ITEM(MI_HlpHeader_LinkedTo, "MI_HlpHeader_Link", "Linked Report", &F::MI_HlpHeader_LinkClick),
      ITEM(MI_HlpHeader_Copy, TextMenu, "Copy", &F::MI_HlpHeader_CopyClick),
      ITEM(MI_HlpHeader_Rename, TextMenu, "Rename", &F::MI_HlpHeader_RenameClick),
      ITEM(MI_HlpHeader_Remove, TextMenu, "Remove", nullptr),
      ITEM(MI_HlpHeader_RemoveChapter, "MI_HlpHeader_Remove", "Chapter",
           &F::MI_HlpHeader_RemoveClick),
      ITEM(MI_HlpHeader_RemoveTitle, "MI_HlpHeader_Remove", "Chapter title",
           &F::MI_HlpHeader_RemoveClick),
      ITEM(MI_HlpHeader_RemoveName, "MI_HlpHeader_Remove", "Chapter name",
           &F::MI_HlpHeader_RemoveClick),
      ITEM(MI_HlpHeader_RemoveImageName, "MI_HlpHeader_Remove", "Image name",
           &F::MI_HlpHeader_RemoveClick),
      ITEM(MI_HlpHeader_Insert, TextMenu, "Insert", nullptr),
      ITEM(MI_HlpHeader_InsertBack, "MI_HlpHeader_Insert", "Back", &F::MI_HlpHeader_InsertClick),
      ITEM(MI_HlpHeader_InsertEditPage, "MI_HlpHeader_Insert", "Edit page",
           &F::MI_HlpHeader_InsertClick),
      ITEM(MI_HlpHeader_InsertDetails, "MI_HlpHeader_Insert", "Detailed Btns string",
           &F::MI_HlpHeader_InsertClick),
      ITEM(MI_HlpHeader_ViewAsText, TextMenu, "Jump to, View As Text",
           &F::MI_HlpHeader_ViewAsTextClick),
      ITEM(MI_HlpHeader_TabsTrees, TextMenu, "Tabs And Trees", &F::MI_HlpHeader_TabsTreesClick),
      ITEM(MI_HlpHeader_CreateProjectTab, TextMenu, "Create Project Tab",
           &F::MI_HlpHeader_CreateProjectTabClick),
      ITEM(MI_HlpHeader_GetProjecthelpfrom, TextMenu, "Get Project help from...",
           &F::MI_HlpHeader_GetProjecthelpfromClick),
      {ImageMenu, mkPopupMenu, "", alNone, 0, 0, 0, 0, "", nullptr, true, true,
       [](TFormMain& Fm, TComponent* C) {
         // With this field set, BindHelpAuthoring can attach the popup handler to the picture menu
         // and hand the menu to help memos.
         Fm.PU_ShowHideHlpPanels_Image = static_cast<TPopupMenu*>(C);
       }},
      ITEM(MI_ShowhelppanelsImg, ImageMenu, "Show help panels", &F::MI_ShowhelppanelsClick),
      ITEM(MI_HidehelppanelsImg, ImageMenu, "Hide help panels", &F::MI_HidehelppanelsClick),
      ITEM(MI_ShowHidehelppanelsImg_Div1, ImageMenu, "-", nullptr),
      ITEM(MI_HlpSaveImages, ImageMenu, "SaveImages", &F::MI_HlpSaveImagesClick),
      // Shown with the preference IntroEnabled.
      FIELD(MIIntroductionDialog, "View1", "Introduction dialog", &F::MIIntroductionDialogClick,
            false),
  };
  // Added at the end, so rows that the caller already had keep their positions.
  Rows.insert(Rows.end(), More.begin(), More.end());
}

#undef ITEM
#undef FIELD
#undef NOBIND

// Finds the memo from the component the text popup was last opened on. It is asked anew at each
// command rather than stored, so a click always works on the panel where the menu was opened. The
// result can be null, and the handlers that use the memo directly test for it.
THlpHeader_Memo* TFormMain::PopupHelpMemo() {
  // The text commands alone need a memo: the picture popup's items do not.
  return PU_ShowHideHlpPanels ? HelpMemoOfPopupControl(PU_ShowHideHlpPanels->PopupComponent())
                              : nullptr;
}

// Prepares either popup just before it is shown. Visibility is worked out at every opening, so
// switching authoring mode needs no call to this menu: the next opening follows it.
void TFormMain::PU_ShowHideHlpPanelsPopup(TObject* Sender) {
  auto* Menu = dynamic_cast<TPopupMenu*>(Sender);
  if (!Menu) return;
  // Read once before the loop, so all items of one opening follow the same mode.
  const bool On = Authoring(*this);
  // Only the top-level items are visited. A submenu such as Style disappears with its parent item,
  // so its children need no handling.
  for (int32_t I = 0; I < Menu->Items()->Count(); ++I) {
    TMenuItem* It = Menu->Items()->Items(I);
    bool Plain = false;
    for (const char* N : PlainItems) Plain = Plain || It->Name == N;
    // A plain item stays visible in both modes; the others follow the mode. With authoring off,
    // the text popup keeps Next, Prev, the first divider, Show and Hide, while the picture popup
    // keeps only Show and Hide. The separator MI_HlpHeader_Sep1 is not in the plain list, so no
    // stray line is left at the end.
    It->SetVisible(Plain || On);
  }
  // The items below belong to the text popup. For the picture popup, PopupHelpMemo would answer
  // for the text menu's last target, not for the picture just clicked.
  if (Menu != PU_ShowHideHlpPanels) return;
  THlpHeader_Memo* Memo = PopupHelpMemo();
  // Greyed when the memo's history has no step in that direction, and also when there is no memo.
  // +1 is forward and -1 back, the same signs that the click handlers pass to MoveHistory.
  if (MI_HlpHeader_Next) MI_HlpHeader_Next->SetEnabled(Memo && Memo->History().CanMove(+1));
  if (MI_HlpHeader_Prev) MI_HlpHeader_Prev->SetEnabled(Memo && Memo->History().CanMove(-1));
  // The mark is derived from the memo itself: editing means that its text is not read-only. One
  // menu serves many memos, so the mark left from the last opening may belong to another panel.
  if (MI_HlpHeader_Editmode) MI_HlpHeader_Editmode->SetChecked(Memo && !Memo->Text()->ReadOnly());
}

// Moves only the history of the memo under the popup; other help panels keep their own position.
void TFormMain::MI_HlpHeader_NextClick(TObject*) {
  if (THlpHeader_Memo* M = PopupHelpMemo()) M->MoveHistory(+1);
}

void TFormMain::MI_HlpHeader_PrevClick(TObject*) {
  if (THlpHeader_Memo* M = PopupHelpMemo()) M->MoveHistory(-1);
}

// Switches the clicked memo between reading and editing, then copies the new state to the menu
// mark.
void TFormMain::MI_HlpHeader_EditmodeClick(TObject*) {
  THlpHeader_Memo* M = PopupHelpMemo();
  if (!M) return;
  // The state returned after the switch is what gets marked, so the mark follows the memo even if
  // it was out of step before. The next opening derives it again from ReadOnly.
  const bool Editing = M->ToggleEditMode();
  if (MI_HlpHeader_Editmode) MI_HlpHeader_Editmode->SetChecked(Editing);
}

void TFormMain::MI_HlpHeader_SelectAllClick(TObject*) {
  if (THlpHeader_Memo* M = PopupHelpMemo()) M->Text()->SelectAll();
}

// Serves all items of the Style, Character and Paragraph submenus. The sender must be passed on,
// because its name is the only thing that tells them apart.
void TFormMain::MI_HlpHeader_FormatClick(TObject* Sender) {
  RunNamed(*this, Sender);
}

// Shares SaveHelpStore with MI_HlpHeader_SaveTextClick; the second argument, false here and true
// there, chooses between the uncompressed and the compressed save.
void TFormMain::MI_HlpHeader_SaveTextNotCompressedClick(TObject*) {
  SaveHelpStore(PopupHelpMemo(), false);
}

void TFormMain::MI_HlpHeader_SaveTextClick(TObject*) {
  SaveHelpStore(PopupHelpMemo(), true);
}

void TFormMain::MI_HlpHeader_ReverttocompressedClick(TObject*) {
  RevertHelpStore(PopupHelpMemo());
}

void TFormMain::MI_HlpSaveImagesClick(TObject*) {
  SaveHelpImages();
}

void TFormMain::MI_HlpHeader_CreatechapternameClick(TObject*) {
  EditChapterNames(PopupHelpMemo());
}

// Serves creating, changing and removing links as well as the linked report. The link colour comes
// from the table entry, not from this handler.
void TFormMain::MI_HlpHeader_LinkClick(TObject* Sender) {
  RunNamed(*this, Sender);
}

// Copy and Rename run the same routine and differ in the flag alone: false here, true in
// MI_HlpHeader_RenameClick.
void TFormMain::MI_HlpHeader_CopyClick(TObject*) {
  CopyHelpChapter(PopupHelpMemo(), false);
}

void TFormMain::MI_HlpHeader_RenameClick(TObject*) {
  CopyHelpChapter(PopupHelpMemo(), true);
}

void TFormMain::MI_HlpHeader_RemoveClick(TObject* Sender) {
  RunNamed(*this, Sender);
}

void TFormMain::MI_HlpHeader_InsertClick(TObject* Sender) {
  RunNamed(*this, Sender);
}

void TFormMain::MI_HlpHeader_ViewAsTextClick(TObject*) {
  ViewHelpChapterAsText(PopupHelpMemo());
}

void TFormMain::MI_HlpHeader_TabsTreesClick(TObject*) {
  EditHelpTabsAndTrees(PopupHelpMemo());
}

// The call goes through the host, which BindHelpAuthoring fills; while it is unset the click does
// nothing.
void TFormMain::MI_HlpHeader_CreateProjectTabClick(TObject*) {
  if (HelpAuthoringHost.CreateProjectHelpTab) HelpAuthoringHost.CreateProjectHelpTab();
}

// Replaces the project's help by that of another project, in a fixed order: choose a file, import
// it, refresh the tabs and trees, report the import, mark the project as modified. Each step
// relies on the one before having succeeded.
void TFormMain::MI_HlpHeader_GetProjecthelpfromClick(TObject*) {
  // A cancelled dialog ends here, before the project is touched.
  if (!OpenProjectDialog()) return;
  // Read only after the dialog has been accepted; just the first chosen file is used.
  const Str File = MainOpenFilesDlg()->Files[0];
  Str Error;
  // The project help is replaced only by a help read whole.
  if (!ImportProjectHelpFile(File, Error)) {
    // On failure the reason is shown and the handler leaves before the refresh and before
    // SetModified, so a failed import does not mark the project as changed.
    MsgError(Str("Project help"), Error);
    return;
  }
  // Comes after the import, since the tabs and trees are rebuilt from the store that it has just
  // filled.
  if (HelpAuthoringHost.RefreshHelpTabsAndTrees) HelpAuthoringHost.RefreshHelpTabsAndTrees();
  if (HelpAuthoringHost.ProjectHelpImported) HelpAuthoringHost.ProjectHelpImported();
  SetModified(true);
}

// Moves the focus to OutlookMenu first, if it can take it, and opens the dialog afterwards. In the
// other order the focus change would take the focus back from the window just shown.
void TFormMain::MIIntroductionDialogClick(TObject*) {
  if (OutlookMenu && OutlookMenu->CanFocus()) OutlookMenu->SetFocus();
  ShowIntroDialogWindow();
}

// Connects the form to the help panels. Run it after the component table has made the menus: a
// popup still missing here gets no handler, and a missing introduction item keeps the hidden state
// of its row. UnbindHelpAuthoring is the counterpart and must run before the form goes away,
// because several calls stored here hold the form's pointer.
void TFormMain::BindHelpAuthoring() {
  Bound = true;
  HelpAuthoringHost.Owner = this;
  HelpAuthoringHost.ProjectHelpChanged = [this] { SetModified(true); };
  // The left pane's help tabs, trees and source tabs follow the store.
  HelpAuthoringHost.RefreshHelpTabsAndTrees = [] { RefreshHelpTabsAndTrees(); };
  // This call and the next need nothing from the form, so they capture nothing, unlike
  // ProjectHelpChanged above.
  HelpAuthoringHost.CreateProjectHelpTab = [] { CreateProjectHelpTab(); };
  HelpAuthoringHost.ProjectHelpImported = [] { ProjectHelpReplaced(); };
  // Both menus share one handler, which tells them apart by the sender. That is why the sender is
  // passed through.
  for (TPopupMenu* P : {PU_ShowHideHlpPanels, PU_ShowHideHlpPanels_Image})
    if (P) P->OnPopup = [this](TObject* S) { PU_ShowHideHlpPanelsPopup(S); };
  // Every help memo made from now on carries the popups.
  HelpMemoHost.TextPopup = [this] { return PU_ShowHideHlpPanels; };
  // Returns the field's value at the time of the call, not a menu pointer saved at binding.
  HelpMemoHost.ImagePopup = [this] { return PU_ShowHideHlpPanels_Image; };
  // The row starts hidden, and the preference is read here once. A later change of the setting
  // needs its own SetVisible call to show up in the menu.
  if (MIIntroductionDialog) MIIntroductionDialog->SetVisible(GetIntroEnabledSetting());
}

// Undoes the binding and may be called repeatedly: only the first call after a bind has an effect.
// Without the test, a form that was never bound would clear the shared hosts.
void TFormMain::UnbindHelpAuthoring() {
  if (!Bound) return;
  Bound = false;
  ResetHelpAuthoringHost();
  // Both calls captured the form, so they are emptied to keep later help memos from reaching it.
  HelpMemoHost.TextPopup = nullptr;
  HelpMemoHost.ImagePopup = nullptr;
}
