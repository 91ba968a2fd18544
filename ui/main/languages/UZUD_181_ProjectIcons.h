// The project's two icons: row 0 of the icons table is the installer's,
// row 1 the CD's (which falls back to the installer's when empty). Icon
// files are outside input: a chosen icon that does not decode is refused
// with a message; a stored one that no longer decodes keeps its bytes.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

struct TBmpFrame;

// The row's decoded icon built again from its MINFO; false (and no icon)
// when the row has no bytes or they do not decode.
bool DecodeProjectIconRow(int32_t Row);
// The decoded icon of the row; null when none.
const TBmpFrame* GetProjectIconFrame(int32_t Row);
// After a project was read: every row's icon decoded again.
void RefreshProjectIcons();
// The icon dialog on Row ("kind" 1: the list of the included icons), then
// the icon stored; false when cancelled, refused or nothing changed.
bool SetProjectIcon(int32_t Row, int32_t Kind);
// After the question, the row's icon cleared; false when it had none or
// the answer was No.
bool RemoveProjectIcon(int32_t Row);
// The installer's icon as the setup stub's icon resource holds it (a 32 x
// 32 icon image of 16 colours without file header): its own image of that
// kind, else its picture drawn so; false without an icon.
bool GetProjectIconResourceData(Str& Data);

struct TProjectIconsHost {
  // The icon dialog: Icon holds the row's icon bytes (empty: a new one);
  // on Ok the chosen icon and the bytes of the file it came from.
  std::function<bool(Str& Icon, Str& File, int32_t Kind)> AskIcon;
  // After a row's icon changed (its settings row redrawn).
  std::function<void(int32_t Row)> IconChanged;
};
extern TProjectIconsHost ProjectIconsHost;
void ResetProjectIconsHost();
