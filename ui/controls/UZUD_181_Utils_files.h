// File, program and edit helpers of the builder: rich text to plain text,
// inserting files into edit controls (as text or hexadecimal), running a
// program and waiting for it, resources, dropped files, file times, tool
// bar widths, the newest file time of the Windows and System folders,
// opening item files and web addresses with the shell, and importing a
// text file into the focused edit.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gfx/DcBmpUt_bitmap.h"
#include "text/strings.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Controls.h"

struct TMainStream_Info;

// Each distinct line of the CR LF list becomes the unsectioned key of
// that name with the line as its value; the list is then encoded with
// EncodeLineBreaksEx (so that it can sit inside a packed value).
void NamesToKeyList(const Str& Lines, Str& Text);

// The plain text of a rich text, through one hidden rich-edit control
// made on first use and kept (user-interface thread only). RTF that the
// rich-text field's scan refuses never reaches that control: it is read
// by RefusedRtfToPlainText instead.
void RtfToPlainText(const Str& Rtf, Str& Text);
// Destroys the hidden rich edit (shut-down).
void FreeRtfConverter();
// The project model's host takes RtfToPlainText (its headless default
// reads RTF by itself).
void BindRtfToProjectHost();

// "The input file size (%s)" CR LF "exceeds the current available space
// (%s) !" titled "Error!", both sizes with their units.
void ShowSizeExceeded(int64_t Size, int64_t Available);
// Inserts the file at the caret of an edit, memo or rich edit (a rich edit
// takes a file with the extension "rtf" as rich text; one the scan refuses
// goes in as its plain text, with a warning after), after clearing it
// when asked. A file larger than MaxSize (when not 0) or than the room the
// control has left gets a message and nothing is inserted; so does a file
// that cannot be read. True when the text was inserted; the file's folder
// is then the last import folder.
bool InsertFileIntoEdit(TWinControl* Edit, const Str& FileName, int32_t MaxSize, bool Clear);
// The same with the file's bytes as hexadecimal text (two digits a byte;
// the size checks count the text).
bool InsertFileHexIntoEdit(TWinControl* Edit, const Str& FileName, int32_t MaxSize);

// Runs the program through the launcher and waits, handling messages
// every 10 ms. One wait at a time: a call while one waits returns false
// at once, as does the wait when the application ends meanwhile. True
// when the launcher is done (the program ended, or could not be started).
bool RunProgramWait(const Str& File, const Str& Params);

// A bitmap resource of the program by name into a frame; false when there
// is none.
bool LoadResourceBitmap(const char* Name, TBmpFrame& Frame);
int32_t CompareFileTimes(const FILETIME& A, const FILETIME& B);
// The last-write time of the file (local time); false when it has none.
bool GetFileTimeOf(const Str& FileName, FILETIME& Time);

// Sum of the widths of the visible buttons; a width below 2 or above the
// bar's button width counts as the button width.
int32_t GetToolBarWidth(TToolBar* ToolBar);
void FitToolBarWidth(TToolBar* ToolBar);

// The newest of the current local time, Start (when given) and the
// last-write and last-access times of the files of the Windows and System
// folders without extension or with the extension log, dat, ini or txt.
// Every newer time found is announced to the main window while the scan
// runs (ControlServices.NewestTime*). One scan at a time: a call during a
// scan returns false at once, and a scan stops when the application ends
// (false); true when it scanned both folders.
bool FindNewestSystemFileTime(const FILETIME* Start, FILETIME& Newest);

// Asks for a text file (a text or RTF file for a rich edit) and inserts it
// into the edit that has the focus, within MaxLength (0: no limit) and the
// control's own limit. False without a focused edit, without room left
// ("Out of space!") or when no file was chosen.
bool ImportTextIntoEdit(bool AsHex, bool Clear, int32_t MaxLength);
