// The change handling of the seven item lists (files, temporary files,
// shortcuts, registry values, executions, INI entries, special system
// changes): per-record handlers that mark ids as rows change, table
// handlers that rebuild the views once per (bulk) change, and the upkeep
// of the shortcuts and executions bound to a file. Also the commands that
// create and follow those bindings, the move of selected rows to a folder
// and of selected executions to an execution time.
//
// The members of TFormMain it adds are declared in its section
// "Item change handling".
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

struct TMainStream_Info;
class TMFldStream;

// Kind: the list's TItemListKind (ui/main/project/UZUD_181_PageChange.h):
// files, temporary files, shortcuts, registry values, INI entries,
// executions and special system changes have change handlers here.
// The table of a list with change handlers; null for any other kind.
TMainStream_Info* ChangeListTable(int32_t Kind);

// What the handlers call in other areas; each defaults to a plain
// behaviour (noted) until its owner binds it.
struct TItemChangeHost {
  // The execution-times tree rebuilt (the main form's), and the text its
  // nodes show for an execution id.
  std::function<void()> RefreshExecutionTimesTree;
  std::function<void(int32_t ExecId, const Str& Path)> ExecutionPathChanged;
  // Goes to the rows of Kind whose id in Slot is Id, Row aside (-1: none);
  // the choice between several is the navigation's (default: the first
  // such row becomes the list's selection).
  std::function<void(int32_t Kind, int32_t Slot, int32_t Id, int32_t ExceptRow)> GoToBoundRows;
  // The executions panel's new-item dialog on the shared edit table
  // (default: NewExecutionDialog); true on Ok.
  std::function<bool(const Str& Caption)> AskNewExecution;
  // The two questions about items bound to a deleted file (default: the
  // prepared message boxes). Shortcut: 11 Yes, 13 No, 12 All, 14 None;
  // execution: 12 Ok. Any other answer (Esc) counts as No.
  std::function<int32_t(const Str& Caption)> AskDeleteShortcut;
  std::function<int32_t(const Str& DisplayText)> AskDeleteExecutions;
};
extern TItemChangeHost ItemChangeHost;
void ResetItemChangeHost();
// The execution properties as a modal dialog over the shared edit table.
bool NewExecutionDialog(const Str& Caption);
// The builder's questions and dialogs bound (start-up); the form binds the
// execution-times tree with its own start-up.
void BindItemChangeServices();

// The common first step of a table's change handler: inserted, reordered,
// moved or exchanged rows (or Refilter) mark view 0 for re-filtering; a
// marked view, or rows deleted under an active filter, rebuild its rows.
void RowChangeCommon(TMainStream_Info& T, uint32_t Flags, bool Refilter = false);

// Installs the record and table handlers of the seven lists (idempotent;
// tables not created yet are skipped).
void InstallItemChangeHandlers();

// The commands (tables by their lists).
// Sets view 0's folder field of every selected row to Folder.
void MoveSelectedToFolder(TMainStream_Info& Table, const Str& Folder);
// Every selected execution gets the time bit, its text and W0 of its
// install-order cell.
void SetSelectedExecTimes(TMainStream_Info& Table, int32_t Time);
// True when a selected row has no shortcut binding.
bool SelectionHasUnboundLink(TMainStream_Info& Table);
// A new execution bound to the current file after the new-item dialog:
// its row, -1 when there is no current file or the dialog was cancelled.
int32_t CreateLinkedExecution();

// The full output paths of a file list, indexed for the regrouping of
// rows that share one output (tests and benches read its counters).
int32_t PathIndexRebuilds(int32_t Kind);
int64_t PathIndexVisits(int32_t Kind);
