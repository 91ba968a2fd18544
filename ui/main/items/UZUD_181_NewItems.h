// Items made one at a time on the item pages: a new shortcut, registry
// value, execution or INI entry through its properties dialog, the standard
// shortcut to the uninstaller, shortcuts for the selected files, and the
// jumps between items bound to one another (a file and its shortcuts or
// executions). The members of TFormMain are in its section "New items and
// linked items".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

struct TMainStream_Info;
struct TMainComponentRow;

// The questions and the navigation, as seams (unset: the builder's own).
struct TNewItemsHost {
  // The new-item dialog of list Kind (TItemListKind) over edit row 0 of the
  // shared edit table; Flags 0x800: the dialog asks for the folder or key.
  // True on Ok.
  std::function<bool(int32_t Kind, const Str& Caption, uint32_t Flags)> AskNewItem;
  // The target-package question of projects that build both packages;
  // false when cancelled.
  std::function<bool()> ConfirmTargetPackage;
  // A folder of Folders (or a file of List) chosen in the folder dialog
  // (Popup: the dialog's popup menu; Caption: its title, empty: its own).
  std::function<bool(Str& Path, TMainStream_Info* List, TMainStream_Info* Folders, const Str& Popup,
                     const Str& Message, const Str& Caption)>
      AskFolder;
  // One of several linked rows: the index into Lines, -1 when cancelled.
  std::function<int32_t(const std::vector<Str>& Lines, bool Executions)> ChooseLinkedRow;
  // The warnings of the commands.
  std::function<void(const Str& Caption, const Str& Text)> Warn;
  // Shows Row of list Kind on its page (default: the page, then the row).
  std::function<void(int32_t Kind, int32_t Row)> ShowRow;
};
extern TNewItemsHost NewItemsHost;
void ResetNewItemsHost();
// The builder's dialogs, navigation and warnings bound (start-up).
void BindNewItemsServices();

// A new item of list Kind (links, registry values, executions, INI
// entries) inserted before data row At (-1 or past the end: appended);
// the new row, -1 when cancelled or refused. A new registry value whose
// key and name are listed already overwrites that row (its row returned).
int32_t CreateNewItem(int32_t Kind, int32_t At);
// A new execution, appended, at the time (and linked file) of the node
// selected in the execution-times tree, whether or not the list is
// filtered to it.
int32_t CreateExecutionAtTreeTime();
// The uninstaller's shortcut in a folder the user chooses, before data row
// At (-1: appended); its row, -1 when cancelled.
int32_t CreateUninstallerShortcut(int32_t At);
// A shortcut for every selected file in a folder the user chooses; the
// first new link row, -1 when none.
int32_t CreateShortcutsForSelectedFiles();

// The FileLinkId / FileExecId of the table's current row; 0 without table
// or row.
int32_t GetCurrentLinkId(TMainStream_Info* Table);
int32_t GetCurrentExecId(TMainStream_Info* Table);
// One row selected, its id in Column positive, and another row holding the
// same id.
bool HasOtherRowWithSameId(TMainStream_Info& Table, const Str& Column);
// Goes to a row of Target bound to the current row of Source through
// IdColumn (ExcludedRow aside), letting the user choose when there are
// several; TargetRow >= 0 goes there directly. The row gone to, -1 none.
int32_t GoToLinkedItem(TMainStream_Info& Target, TMainStream_Info* Source, const Str& IdColumn,
                       int32_t ExcludedRow, int32_t TargetRow);

// The data row before which "Insert" puts a new item: the grid's current
// row less the fixed rows (through the view); -1 when there is none.
int32_t InsertionDataRow(TMainStream_Info& Table);

// The Items menu and the item pages' tool bars joined to the main form's
// component table.
void AddNewItemRows(std::vector<TMainComponentRow>& Rows);
