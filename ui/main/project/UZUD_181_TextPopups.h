// The main form's text-field popups (clipboard commands and the commands
// that write variable references into a text), the colour popup, and the
// setting-field buttons: GUID, background image, variable names; the left
// panel's source tabs.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

class TFormMain;
class TControl;
class TWinControl;
class TPopupMenu;
class TMenuItem;
class TTabControl;

// The dialogs the commands open (by default the builder's own).
struct TTextPopupsHost {
  // The expression dialog; false when cancelled.
  std::function<bool(Str& Expression)> AskExpression;
  // The small-item dialog with code 0x170B over an image setting's value.
  std::function<bool(Str& Value)> AskBackgroundImage;
};
extern TTextPopupsHost TextPopupsHost;
void ResetTextPopupsHost();

// Makes the popups (owned by Form, found by their names), gives the
// settings grids their GUID, variable-name and text menus, and binds the
// colour picker of the colour fields.
void BindTextPopups(TFormMain& Form);

// ---- What the commands do to an edit target ----
// The selection replaced by the variable form of the selected text
// (EnvironmentString: the environment-string form); nothing without a
// selection.
void FormatSelectionAsVariable(TWinControl* Edit, bool EnvironmentString);
// The selection replaced by the expression form of Expression.
void ReplaceSelectionByExpression(TWinControl* Edit, const Str& Expression);
// The selected text of an edit, memo or rich edit.
Str EditSelectedText(TWinControl* Edit);

// The popup's enabling for its edit target (PopupTarget first stored);
// nothing is changed when there is no edit target.
void UpdateTextPopup(TPopupMenu* Menu);

// ---- Colour fields ----
// The colour dialog starting at the control's colour; on OK the control's
// text becomes "$" and six hexadecimal digits.
void PickColorInto(TControl* Control);

// ---- Setting fields ----
// A new GUID ("{" 8-4-4-4-12 "}", 38 characters) as the neutral value of
// the bound key of Field, which shows it again; Clear stores an empty one.
void WriteNewGuidToField(TControl* Field);
void ClearGuidField(TControl* Field);
// The background-image button of a setting row: the bound sub-key edited
// in its dialog, the row's sibling cells read again.
void EditBackgroundImageSetting(TControl* Button);
// The left panel's source tab: both notebooks show the page of the tab's
// caption ("ZUD", "Project").
void LeftPanelTabChange(TFormMain& Form, TTabControl* Tabs);
