#pragma once
// The commands of the nine variable pages (add a variable through its
// properties panel shown modally, remove the current one) and of the value
// list of a conditional variable.
#include <cstdint>
#include <functional>

#include "text/strings.h"
#include "ui/vcl/Classes.h"

class TListBox;
struct TMainStream_Info;

// The nine kinds in the pool's order: general, conditional, expression,
// file, INI entry, registry, resource, URL, cabinet.
constexpr int32_t VariableKindCount = 9;
struct TVariableKindDef {
  const char* Page;      // the notebook page
  const char* Grid;      // the page's grid
  const char* AddButton; // tool button / popup item of "Add variable"
  const char* AddItem;
  const char* RemoveButton; // ... of "Remove variable"
  const char* RemoveItem;
  const char* Popup;
  const char* Caption; // the new-variable dialog's caption
  uint32_t DialogOptions;
};
extern const TVariableKindDef VariableKinds[VariableKindCount];
TMainStream_Info& VariableTable(int32_t Kind);

struct TVariableCommandsHost {
  // The kind's panel over the shared edit table, modal; true on Ok.
  std::function<bool(int32_t Kind, const Str& Caption, uint32_t Options)> ShowDialog;
  std::function<bool(const Str& Caption, const Str& Text)> AskYesNo;
  std::function<void(const Str& Caption, const Str& Text)> Warning;
  // The small value dialog (Code: add or edit); true with Value on Ok.
  std::function<bool(uint32_t Code, Str& Value)> AskValue;
  // A value as the installer would read it (for the duplicate test).
  std::function<Str(const Str& Value)> Expand;
};
extern TVariableCommandsHost VariableCommandsHost;
void ResetVariableCommandsHost();

// A new variable of Kind, appended when its dialog is confirmed; a
// cancelled dialog leaves the table, its listeners and its id counters as
// they were. The new row's index, -1 on Cancel.
int32_t NewVariable(int32_t Kind);
// Asks, removes the current row and (but for general variables) offers to
// remove its references. Nothing without a current row.
bool RemoveCurrentVariable(int32_t Kind);
// The kind's remove controls follow whether its grid has rows.
bool VariableRemoveEnabled(int32_t Kind);

// ---- The value list of a conditional variable ----

constexpr const char* SwitchIs = "IS the value of the variable";
constexpr const char* SwitchIsNot = "IS NOT the value of the variable";

// The list the value popup was opened on; held weakly, so the commands do
// nothing once that list is gone.
void SetValueListTarget(TListBox* List);
TListBox* ValueListTarget();
// Each fires the list's change callback (its OnClick) when it changed it.
void ValueListAdd();
void ValueListEdit();
void ValueListRemove();
void ValueListChangeSwitch();
