// The window half of the builder's utility unit for lists: tabs of
// property tab controls, the wait cursor, list boxes, combo boxes and
// choices filled from tables, the texts of simple controls, the edit
// commands, popup menus and their targets, and the check glyphs.
//
// References to controls that may die meanwhile (the current popup
// control, a menu's target) are weak: a control that is gone reads as
// none.
#pragma once

#include <string_view>

#include <windows.h>

#include <cstdint>

#include "gfx/DcBmpUt_bitmap.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/StdCtrls.h"

// ---- Tabs of property tab controls ----

// Item N of a text whose items are separated by Sep (empty past the end).
std::string_view FieldView(std::string_view V, int32_t N, char Sep);

// The caption of the current tab; empty when none.
void GetPropTabText(TTabControl* TabControl, Str& Text);
// Makes the tab Name current when there is one.
void SelectPropTab(TTabControl* TabControl, const Str& Name);
// Index of the tab Name (letters in either case), -1 when absent.
int32_t IndexOfPropTab(TTabControl* TabControl, const Str& Name);
bool HasPropTab(TTabControl* TabControl, const Str& Name);
inline bool PropTabExists(TTabControl* TabControl, const Str& Name) {
  return HasPropTab(TabControl, Name);
}
int32_t PropTabCount(TTabControl* TabControl);
// Rebuilds the tabs in the order of All (a CR LF list of every tab): the
// tabs present stay, except Name when Show is false; Name joins when Show
// is true. The current tab stays current while it is there.
void UpdatePropTabs(TTabControl* TabControl, const Str& Name, const Str& All, bool Show);

// ---- Wait cursor ----

// Nested: the first Begin shows the hour-glass, the End that matches it
// puts the previous cursor back; an End without Begin does nothing.
void BeginWaitCursor();
void EndWaitCursor();
int32_t WaitCursorDepth();

// ---- Strings, list boxes and combo boxes ----

// Item Index; empty for an index outside the list.
void GetStringsItem(const TStrings* Strings, int32_t Index, Str& S);
// The text of the selected item; empty when none.
void GetComboText(TComboBox* Box, Str& S);
void GetListBoxText(TListBox* Box, Str& S);
// The value part (item 1 of the 0x02 text) of every selected item, and of
// every item without a mark, as ","-lists without repeats.
void GetListBoxSelection(TListBox* Box, Str& Selected, Str& Unmarked);
// The caption part (item 0) of every selected item, ";"-separated.
void GetListBoxSelectedCaptions(TListBox* Box, Str& List);
// Item 0 of line N of a line table.
void GetLineCaption(const TMLineStream& Lines, int32_t N, Str& S);
// Clears the box and adds every non-empty item of a ";"-list; with
// WithSelection an item ending in "?" (blanks behind it aside) is added
// without the "?" and unselected, every other one selected.
void FillListBoxFromList(TListBox* Box, const Str& List, bool WithSelection);
// Deletes item Index; the item now at Index (or the new last one) gets
// the focus and the selection. Nothing for an index outside the list.
void DeleteListBoxItem(TListBox* Box, int32_t Index);
void DeleteSelectedListBoxItem(TListBox* Box);

// Item texts of a table into a list (FillStringsFromTable of the model):
// Flags bit 0 builds them apart first and, with bit 1, appends them.
void FillStringsFromTable(const TMFldStream& Table, TStrings& Strings, const TMapFld* Map,
                          uint32_t Flags, const TRowFilter& Filter, int32_t Count);
void FillStringsDescCode(const TMFldStream& Table, TStrings& Strings);
void FillStringsFromColumn(const TMFldStream& Table, TStrings& Strings, int32_t Field,
                           uint32_t Flags);
// The same into a list box; the selected item stays selected by its text.
void FillListBoxFromTable(const TMFldStream& Table, TListBox* Box, const TMapFld* Map,
                          uint32_t Flags, const TRowFilter& Filter, int32_t Count);
void FillListBoxNVD(const TMFldStream& Table, TListBox* Box);
// The setup groups without "BASE", after the main window rebuilt its
// folder variables (BuildFolderVariablesSection of the services).
void FillGroupListBox(const TMFldStream& Table, TListBox* Box);
// A choice of a combo box or list box: "None", then one item per row
// (Desc, empty, Code). Key "" selects None, "__" item 1, any other the row
// whose Code is Key.
void FillChoiceFromTable(TWinControl* Control, const TMFldStream& Table, const Str& Key);
// The inverse: "" for None, "__" for item 1, else the item's code.
void GetChoiceKey(TWinControl* Control, Str& Key);

// Selects exactly the items whose first 0x02 item is in the ","-list List
// (letters in either case).
void SelectMatchingItems(TListBox* Box, const Str& List);
// The same with the first non-empty of the first two items.
void SelectItemsInList(TListBox* Box, const Str& List);
// The selected item's text (item 0 when none is selected), and its first
// 0x02 item.
void GetListBoxItemText(TListBox* Box, Str& Text);
void GetListBoxItemFirst(TListBox* Box, Str& Text);
// The item equal to Text, else Default.
int32_t IndexOfComboText(TComboBox* Box, const Str& Text, int32_t Default);
// Selects that item; returns it.
int32_t SelectComboText(TComboBox* Box, const Str& Text, int32_t Default);
// Selects the item equal to Text, item 0 when none is.
void SelectComboItem(TComboBox* Box, const Str& Text);

// Item marks: 0 or 1 in the item's object slot (a marked item draws grey).
void SetListItemFlag(TListBox* Box, int32_t Index, int32_t Flag);
bool IsListItemUnflagged(TListBox* Box, int32_t Index);
void SetAllListItemFlags(TListBox* Box, int32_t Flag);
// The item in a multi-select list, every item in any other.
void SetListItemFlagAuto(TListBox* Box, int32_t Index, int32_t Flag);
inline void ClearListItemFlag(TListBox* Box, int32_t Index) {
  SetListItemFlagAuto(Box, Index, 0);
}
inline void SetListItemFlagOn(TListBox* Box, int32_t Index) {
  SetListItemFlagAuto(Box, Index, 1);
}
// SetListItemFlagAuto for the item at the caret.
void SetCaretItemFlag(TListBox* Box, int32_t Flag);
inline void RefreshListCaret(TListBox* Box) {
  SetCaretItemFlag(Box, 0);
}

// The text of an edit, memo, panel or label; other controls give an empty
// text and ignore a new one.
void GetControlText(TControl* Control, Str& Text);
void SetControlText(TControl* Control, const Str& Text);
void AppendToStrings(TStrings& Strings, const Str& Text);
// The widest text of a field over all rows, in the DC's font.
int32_t MaxFieldTextWidth(const TMFldStream& Table, HDC DC, const Str& FieldName);

// ---- Languages ----

// The code of the project language of the current tab; empty for other
// controls and without a current tab.
void GetTabLanguage(TControl* TabControl, Str& Code);

// ---- Edit commands ----

// The edit the main window's edit commands act on: the current popup
// control while it lives and is an edit (a rich-text field: its inner
// edit), else the focused control under the same test, else none.
TWinControl* GetFocusedEdit();
void EditCut();
void EditCopy();
void EditPaste();
void EditDelete(); // the selection replaced by nothing
void EditSelectAll();

// ---- Popup menus ----

// The popup menu of that component name: of the popup-menu form, else of
// the main form; none when it is no popup menu.
TPopupMenu* FindPopupMenu(const Str& Name);
// Target (the button when none) becomes the menu's target and the current
// popup control; with RunSingle a menu of at most one item runs it at once
// (nothing for none), else the menu opens at the button's top-left corner.
void PopupButtonMenu(TControl* Button, TControl* Target, TPopupMenu* Menu, bool RunSingle);
TPopupMenu* GetPopupMenuOf(TMenuItem* Item);
// The live target of the item's popup menu, or none.
TControl* GetPopupTarget(TMenuItem* Item);
// The target when it is an edit.
TCustomEdit* GetPopupEdit(TMenuItem* Item);
void SetPopupTargetText(TMenuItem* Item, const Str& Text);
// Appends Text to the target's text; Separator only between a text that
// is not blank and the new one.
void AppendToPopupTarget(TMenuItem* Item, const Str& Text, const Str& Separator);
void AppendOrToPopupTarget(TMenuItem* Item, const Str& Text);
void AppendCommaToPopupTarget(TMenuItem* Item, const Str& Text);

// ---- Check glyphs ----

// The three glyph strips of the lists ("CHECKBMP", "CHECKAYBMP",
// "LINKEDBMP"): 12 x 12 cells side by side, glyph n at x = n.
struct TCheckGlyphs {
  TBmpFrame Check, CheckAy, Linked;
};
// Loads them from the program's resources (a drawn strip where a resource
// is missing); FreeCheckGlyphs at shutdown.
void LoadCheckGlyphs();
void FreeCheckGlyphs();
// Loaded on first use.
const TCheckGlyphs& CheckGlyphs();
