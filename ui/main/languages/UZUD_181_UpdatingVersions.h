// The updating versions, the package kind that follows from their actions,
// the support libraries and new special system changes: the commands on
// the tables, with the questions they ask as seams.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

class TFormMain;

// The questions and refreshes of the commands: by default the builder's
// dialogs and message boxes; the package-kind field is bound by its page.
struct TUpdatingHost {
  // The product dialog: Name and Action (its text) in and out; Parameter is
  // the package kind whose actions it offers (bit 0x8000: only the actions
  // that kind requires); true on OK.
  std::function<bool(Str& Name, Str& Action, int32_t Parameter, const Str& Message, bool Edit)>
      AskProduct;
  // The support library's path dialog; true on OK.
  std::function<bool(Str& Path, bool Edit)> AskLibraryPath;
  // The question about a row whose action the package kind does not allow:
  // 24 Edit, 11 Delete, anything else Cancel.
  std::function<int32_t(const Str& Product, const Str& Action, const Str& Kind)> AskFixAction;
  std::function<void(const Str& Caption, const Str& Text)> Warning;
  std::function<void(const Str& Caption, const Str& Text)> Error;
  std::function<bool(const Str& Caption, const Str& Text)> AskYesNo;
  // The package-kind field shows the current kind again.
  std::function<void()> ShowPackageKind;
};
extern TUpdatingHost UpdatingHost;
void ResetUpdatingHost();

// ---- Actions and package kinds ----
enum : int32_t {
  uaUpdating = 0x26, // any of these bits: an updating action
  uaAddOn = 0x50,    // any of these: an add-on action
};
enum TPackageKind : int32_t { pkStandAlone = 0, pkUpdating = 1, pkAddOn = 2 };
// The OR of the actions of every row but ExceptRow (-1: all rows).
int32_t GetUpdateActionsUnion(int32_t ExceptRow);
// The kind the actions give (updating before add-on), kept as the current
// kind.
int32_t GetPackageKind();
// The kind the package-kind field shows.
int32_t CurrentPackageKind();
// Whether Action may join the rows other than ExceptRow (an add-on action
// and an updating one exclude each other); a refusal is warned about.
bool CheckUpdateActionAllowed(const Str& Action, int32_t ExceptRow);

// ---- Scanning the rows for a kind ----
enum : int32_t { svConflict = 1, svRequired = 2, svCancelled = 0x8000 };
// Bit svConflict: a row has an action Kind does not allow; svRequired: a
// row has an action Kind requires (a stand-alone package requires none).
// With Fix every conflicting row is asked about (Edit, until its action
// fits; Delete; Cancel): the changes reach the table only once every row
// has been answered, so a Cancel leaves it exactly as it was.
int32_t ScanVersionsForKind(int32_t Kind, bool Fix);
// The user chose Kind in the package-kind field (also after a project is
// read): conflicting rows are fixed, a missing product is asked for; the
// field follows what the rows then give.
void SetPackageKind(int32_t Kind);

// ---- The updating versions' commands (Row: a data row, -1 none) ----
// Asks a product for Kind (its offered actions; bit 0x8000 only the
// required ones) with Message over the dialog; true when the dialog ended
// with OK (the row is added only when its action is allowed).
bool AddUpdatingVersion(int32_t Kind, const Str& Message);
bool EditUpdatingVersion(int32_t Row);
bool RemoveUpdatingVersion(int32_t Row);
// The row's new place, -1 when it stays.
int32_t MoveUpdatingVersion(int32_t Row, int32_t Delta);

// The updating page's two rows that depend on the actions.
struct TUpdatingRowsShown {
  bool Removable = false;   // "Removable |ncomponents "
  bool Constrained = false; // "Constrained |ncomponents "
};
TUpdatingRowsShown UpdatingRowsFor(int32_t ActionsUnion);

// ---- Support libraries ----
// The row whose library names the same file as Path (both expanded), other
// than ExceptRow; -1 when none.
int32_t FindSupportLibrary(const Str& Path, int32_t ExceptRow);
// Results: whether the table changed.
bool AddSupportLibrary();
bool EditSupportLibrary(int32_t Row);
bool RemoveSupportLibrary(int32_t Row);
int32_t MoveSupportLibrary(int32_t Row, int32_t Delta);

// ---- Special system changes ----
// The display name and type text of a change of type 1 (environment
// variable) or 2 (file type association) whose first value is Value.
Str SpecialChangeDisplayName(int32_t Type, const Str& Value);
Str SpecialChangeTypeText(int32_t Type);
// 1 or 2 for a type text, 2 for any other text.
int32_t SpecialChangeTypeOf(const Str& Text);

// ---- The updating versions' and support libraries' lists on the main form ----
// Their panels (tool bar over grid, with a popup) take the place of the
// painted band of the updating page's "Products " row and of the support
// libraries' row; the package-kind field and the list listeners are bound
// to the commands.
void BindUpdatingPage(TFormMain& Form);
// The commands on the lists' current rows: 0 add, 1 edit, 2 remove, 3 move
// up, 4 move down.
enum : int32_t { lcAdd, lcEdit, lcRemove, lcUp, lcDown };
// The support libraries' current data row (-1: none).
int32_t CurrentSupportDLLRow();
// The enabled state of each list's buttons and menu items, and of the
// updating page's linked fields (written once: the help commands' refresh
// routines call these).
void UpdateExVersionCommands();
void UpdateSupportDLLCommands();
// The updating page's rows that depend on the actions shown or hidden, the
// page's fields read again.
void RefreshUpdatingRows();
// The three lists show their tables again (after a project is read).
void RefreshListPages();
void RefreshSpecialChangesList();
// Called as Grid shows a page: the lists' panels placed in their rows and
// the updating page's action-dependent rows fitted to the actions; true
// when the grid's rows were rebuilt.
class TDrawGrid;
bool FitListPageRows(TDrawGrid* Grid);

// ---- The special system changes' list on the main form ----
struct TMainStream_Info;
struct TSpecialChangesHost {
  // The changes' properties panel as a dialog over the edit table; true on
  // OK (by default the builder's panel).
  std::function<bool(TMainStream_Info& Edit, const Str& Caption)> AskChange;
  // The target package of new items (by default asked when both are
  // built).
  std::function<bool()> ConfirmPackage;
  std::function<bool(const Str& Caption, const Str& Text)> AskOkCancel;
};
extern TSpecialChangesHost SpecialChangesHost;
void ResetSpecialChangesHost();
// A new change of Type (1 environment variable, 2 file type association)
// asked for and put at data row At (-1: appended); its row, -1 when
// cancelled (the list unchanged).
int32_t NewSpecialSystemChange(int32_t Type, int32_t At);
// "Remove selected", "Clear" and "Select all" together.
void EnableSpecialChangeCommands(bool On);
// The list's grid on its page, its popup and the tool bar's add button.
void BindSpecialChangesPage(TFormMain& Form);
