// The system clipboard as text, and the clipboard commands of edits and
// rich edits (the edit controls do the work; these say whether there is
// anything for them).
#pragma once

#include "text/strings.h"

class TWinControl;

// Whether the clipboard holds text (any text format).
bool ClipboardHasText();
// The clipboard's text ("" when it holds none).
Str ClipboardText();
// The clipboard holds Text alone afterwards; false when it could not be
// opened.
bool SetClipboardText(const Str& Text);

// The length of Edit's selection (0 for no edit or no window).
int32_t EditSelectionLength(TWinControl* Edit);
// The commands on an edit, memo or rich edit; nothing for any other
// control or one without a window, and Paste nothing while the clipboard
// holds no text.
void EditCutToClipboard(TWinControl* Edit);
void EditCopyToClipboard(TWinControl* Edit);
void EditPasteFromClipboard(TWinControl* Edit);
