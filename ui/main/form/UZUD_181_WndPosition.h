// Window placements: the main form and the introduction dialog keep their
// restored bounds, window state and visibility under
// "Software\KERO\ZUD\Windows" of HKEY_CURRENT_USER ("RECT_", "STATE_" and
// "VISIBLE_" followed by the form's name, blanks as "_") and take them
// back at the next start; and the size limits that the main form answers
// to WM_GETMINMAXINFO.
//
// What the registry holds is taken as input: a "RECT_" that is not 16
// bytes or not a rectangle is ignored, one that lies off the work area is
// moved onto it, a "STATE_" other than 0, 1 or 2 reads as normal.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/vcl/Forms.h"

// Set by the program entry's handshake when another builder answered: this
// one then stores no placements at shutdown.
extern uint8_t OtherInstanceRunning;
// (0, 0, screen width, screen height), copied at start and on every move
// of the main form.
extern RECT PlacementScreenRect;
// Forms without stored bounds are placed against it; each such placement
// moves its top-left corner.
extern RECT DefaultPlacementAnchor;
// The main form's window height for a client area of 28 pixels (the
// start-up computes it); the least height a stored rectangle gets.
extern int32_t MinimalMainHeight;

void InitUZUD_181_WndPosition();
void DoneUZUD_181_WndPosition();

// "RECT_", "VISIBLE_" and "STATE_" of the form.
void SaveFormPosition(TForm* Form);
// The main form: the stored bounds and state; without stored bounds its
// designed size at the top-left corner of the work area.
void RestoreMainFormPosition(TForm* Form);
// Another form: the stored bounds and state, or a place by default.
void RestoreFormPosition(TForm* Form);
void RestoreFormVisibility(TForm* Form, bool Default);
void RestoreFormPlacement(TForm* Form, bool Default);
// The main form's and the introduction dialog's placements, stored by the
// first running builder only (a second instance leaves them alone).
void StoreWindowPlacements(TForm* MainForm, TForm* IntroForm);

// The height of a window of the form's styles with a menu bar whose client
// area is ClientHeight high.
int32_t WindowHeightForClient(TForm* Form, int32_t ClientHeight);
void FillMainMinMaxInfo(MINMAXINFO& Info);
void RefreshScreenRect();

// The value names of a form (Prefix "RECT_", "STATE_", "VISIBLE_").
Str PlacementValueName(const char* Prefix, const Str& FormName);
// Rect moved (and, when larger, shrunk) to lie inside Area.
void FitRectToArea(RECT& Rect, const RECT& Area);
