// The lists of the installer's user pages: user fields (and those of the
// introduction), the three option pages and the three selection pages.
// Each entry owns its caption (and an initial value or an image) in the
// installer texts; the commands keep those texts in step with the rows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

struct TMainStream_Info;

enum TUserListKind : int32_t {
  ulUserFields,
  ulUserFieldsIntro,
  ulOpt1,
  ulOpt2,
  ulOpt3,
  ulSel1,
  ulSel2,
  ulSel3,
  ulCount
};

// The questions the commands ask (by default the builder's dialogs and
// message boxes) and the refresh of the installer pages' cells.
struct TUserListsHost {
  // The small-item dialog of Code with Values as its slots 1 to 4 (in:
  // the current values; out: the typed ones); true on OK.
  std::function<bool(uint32_t Code, std::vector<Str>& Values)> AskFields;
  std::function<bool(const Str& Caption, const Str& Text)> AskYesNo;
  std::function<void(const Str& Caption, const Str& Text)> Warn;
  // The row of a project variable of that name, -1 when none (unset: the
  // control services' lookup).
  std::function<int32_t(const Str& Name)> FindVariable;
  // The pages grid's cells of a refresh mask are shown again.
  std::function<void(uint32_t Mask)> RefreshPages;
};
extern TUserListsHost UserListsHost;
void ResetUserListsHost();

bool IsOptionList(TUserListKind K);
bool IsSelectionList(TUserListKind K);
TMainStream_Info& UserListTable(TUserListKind K);
// The installer-text section of the list's captions.
Str UserListSection(TUserListKind K);
uint32_t UserListRefreshMask(TUserListKind K);

// The commands on the list's data row Row (-1: none, and then Edit and
// Remove do nothing). Add returns the new row (-1: nothing added).
int32_t AddUserListEntry(TUserListKind K);
bool EditUserListEntry(TUserListKind K, int32_t Row);
bool RemoveUserListEntry(TUserListKind K, int32_t Row);
// Moves Row by Delta (-1, +1); false when it would leave the table.
bool MoveUserListEntry(TUserListKind K, int32_t Row, int32_t Delta);

// What a list's commands may do with Row current.
struct TUserListState {
  bool Edit = false, Remove = false, Up = false, Down = false;
};
TUserListState UserListCommandState(TUserListKind K, int32_t Row);

// ---- On the main form ----
class TFormMain;
class TDrawGrid;
// Each list's panel (named "Pnl_" + its grid's name; the installer pages
// grid places it in its row): a tool bar, the grid bound to the table and
// the list's popup menu, all under the names the commands are known by.
void BindUserListPanels(TFormMain& Form);
// The list's grid on the form (null before the panels are made), and its
// current data row (-1: none).
TDrawGrid* UserListGrid(TUserListKind K);
int32_t CurrentUserListRow(TUserListKind K);
// The commands as the list's buttons, menu items and double-click run
// them: on the grid's current row, the grid following the row; then the
// commands' state.
void RunUserListCommand(TUserListKind K, int32_t Command); // 0 add 1 edit 2 remove 3 down 4 up
void UpdateUserListCommands(TUserListKind K);
