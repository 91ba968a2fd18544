// The forms made after the main one, in their order: the introduction
// dialog, the text-importing-mode dialog and, last, the form holding the
// builder's popup menus, whose creation completes the start-up and whose
// destruction (first of all forms) shuts the main window down.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

class TTreeNT;
class TTreeNTNode;

// The project introduction dialog; what it edits comes with its own unit.
class TFormIntro : public TForm {
public:
  explicit TFormIntro(TComponent* AOwner);
};
extern TWeak<TFormIntro> FormIntro;

// What a menu item does with its menu's target (the control it was opened
// for).
enum TMenuAction : uint8_t {
  aNone,
  aSetText,        // the text becomes Arg
  aSetCaption,     // the text becomes the item's caption
  aOrAppend,       // Arg appended after " OR " (alone on a blank text)
  aCommaAppend,    // Arg appended after ","
  aFileRef,        // a file reference replaces the edit's text (Arg: title)
  aFileRefInsert,  // one inserted at the selection of the edit, or of an edit in a panel
  aTempFileRef,    // a temporary file reference replaces the edit's text
  aPickVarContext, // a variable reference at the caret (edits inside a panel)
  aPickVarEdit,    // a variable reference at the caret of any edit
  aPickVarControl, // a variable replaces the text (Arg: picker flags)
  aPickFunction,
  aImportText,
  aImportBinary,
  aEditCut,
  aEditCopy,
  aEditPaste,
  aEditDelete,
  aEditSelectAll,
  aSourcePick,
  aMakeProjectRelative,
  aResolvePath,
  aMakeSearchRelative,
  aExpandPath,
  aBrowse,
  aTSourceSet,
  aWrkDirSelect,
  aPreset, // Arg: the preset index
  aProductName,
  aRetrieveFromSource,
  aTreeOp, // Arg: the tree's operation
  aExpandAll,
  aCollapseAll,
  aCondTabs, // Arg: the conditional-variable panel's command
  aGallery,  // Arg: Load, Edit, Rename or Delete
};

// Item flags of the designed state.
constexpr uint8_t ifDisabled = 1, ifHidden = 2;

// What the menu sets up when it opens.
enum TMenuPopupKind : uint8_t {
  pkNone,
  pkRecord,           // the target becomes the current popup control
  pkSource,           // the file source's items follow the row and its text
  pkConditions,       // the condition tree's operations
  pkConditionsRemove, // language and OS-version trees: the remove item
  pkNodeTree,         // sub-extension and language-map trees
  pkGallery,
  pkGenericTree,
};

struct TMenuItemDef {
  const char* Name;
  const char* Caption;
  const char* ShortCut;
  uint8_t Flags;
  TMenuAction Action;
  const char* Arg;
};

struct TMenuDef {
  const char* Name;
  const char* Submenu; // the option menus' one holder item; null for none
  TMenuPopupKind Popup;
  int32_t First, Count;
};

// The menus as designed, in form order.
const std::vector<TMenuDef>& PopupMenuDefs();
const std::vector<TMenuItemDef>& PopupMenuItemDefs();

// The never-shown form that owns the builder's popup menus.
class TFormLast : public TForm {
public:
  // Every menu is built before Main's start-up runs (panels made during it
  // look their menus up); then the start-up, with the command-line project
  // (none without Main).
  TFormLast(TComponent* AOwner, TFormMain* Main, const Str& Project);
  ~TFormLast() override;

  // The start-up, once; an exception goes to the application's handler.
  void FormCreate(TObject* Sender);
  // The shut-down, only after a start-up ran.
  void FormDestroy(TObject* Sender);
  void BeforeDestruction() override;

  // A popup menu of this form by name.
  TPopupMenu* Menu(const char* Name) const;
  TMenuItem* Item(const char* Name) const;
  // The language tab strips' popup (its items come with the language
  // commands).
  TPopupMenu* PUEditLng = nullptr;

  // The three command items of Pu_Props_Exec_Path follow the execution
  // time: enabled only below 0x100.
  void SetExecCommandItemsEnabled(uint16_t Time);
  // The auxiliary program "__.7" of the data file, if the file has one:
  // extracted to a new file and run by its full path on a worker thread,
  // which deletes the file when it ends. False when there is none.
  bool StartAuxiliaryProgram();
  // The start-up threw: the message went to the application's handler.
  bool StartupFailed() const { return FStartupFailed; }

  // The handlers (by the item's action).
  void ItemClick(TObject* Sender);
  void MenuPopup(TObject* Sender);
  void ApplyInstallModePresetFor(TMenuItem* Item, int32_t Index);
  void RetrieveProductName(TMenuItem* Item);

private:
  void BuildMenus();
  // The tree a tree item acts on: the focused control when the item runs
  // by its short cut, else the menu's target.
  TControl* TreeTarget(TMenuItem* Item) const;
  TTreeNTNode* TakePopupNode(TControl* Tree);
  TWeak<TFormMain> FMain;
  Str FProject;
  bool FStartupFailed = false;
  bool FStartupRan = false;
  // The node under the right click that opened a tree menu, and its tree.
  TWeak<TControl> FPopupTree;
  TTreeNTNode* FPopupNode = nullptr;
};
extern TWeak<TFormLast> FormLast;

// The three forms, owned by Owner (the application): freeing the owner
// frees TFormLast first, and the main form, made before them, last. False
// when the start-up failed (its exception went to the application's
// handler).
bool CreateStartupForms(TComponent* Owner, TFormMain* Main, const Str& Project);
