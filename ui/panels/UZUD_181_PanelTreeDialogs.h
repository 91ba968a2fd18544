// The panel trees with the item dialogs they ask through: registers the
// trees' classes and routines and hands them the extension-name questions.
#pragma once

void RegisterPanelTreeDialogClasses();
