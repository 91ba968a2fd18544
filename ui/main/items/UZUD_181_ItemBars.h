// The tool bars of the item pages: the files and temporary files lists'
// commands, and beside each list's trees the group filter (with the filter
// it shows), the folder filter, the links' folder modes, the jumps to the
// editing pages and the expand and collapse of the tree. Also the item
// lists' services that the project model, the build and the preferences
// call, and the binding of the item lists' seams at start-up.
#pragma once

#include <windows.h>

class TFormMain;
class TWinControl;
class TLabel;
struct TMainStream_Info;

// The seams of the item lists that need no window: the builder's own
// dialogs, questions and routines (BindBuilderServices).
void BindItemListServices();

// Made before the filter and go-to commands bind their names
// (BindItemDragDrop), then bound once every list is (its end).
void MakeItemPageBars(TFormMain& Form);
void BindItemPageBars(TFormMain& Form);

// The six list buttons of the main tool bar, on or off together (off while
// a project is read).
void EnableItemListButtons(TFormMain& Form, bool On);
// Control's window while it shows and its form is not minimized; else the
// window of the installer pages' grid, which always shows with the form.
HWND GetMessageOwnerWindow(TFormMain& Form, TWinControl* Control);
// After the display colours changed: the trees' bars, the status panels,
// the language tabs and every child window repaint.
void RepaintAfterColourChange(TFormMain& Form);
// The filter captions of the lists' group filters (what each filter shows).
void RefreshFilterCaptions(TFormMain& Form);
// The caption label over an item list's trees (none for other tables): what
// its group filter lists, the byte 2, the folder its folder filter stands on.
TLabel* FilterCaptionLabel(TFormMain& Form, const TMainStream_Info* Table);
