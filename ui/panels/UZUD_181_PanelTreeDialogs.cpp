/*
 * Registers the trees' own classes and routines first, then fills two ControlServices slots with
 * lambdas that forward the name by reference to the item dialogs.
 */
#include "ui/panels/UZUD_181_PanelTreeDialogs.h"

#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"

void RegisterPanelTreeDialogClasses() {
  RegisterPanelTreeClasses();
  ControlServices.AskExtensionName = [](Str& Name) { return AskExtensionName(Name); };
  ControlServices.AskRenameExtension = [](Str& Name) { return AskRenameExtension(Name); };
}
