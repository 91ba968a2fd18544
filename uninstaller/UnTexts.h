// The uninstaller's texts: every key of the log's "UNINSTALLCMD" section
// that the program shows, with the default used when the log gives none.
// Portable.
#pragma once

#include <cstdint>

#include "text/strings.h"

enum TUninstallTextId : int32_t {
  utTitle,
  utBtnNext,
  utBtnStart,
  utBtnCancel,
  utBtnDlgCancel,
  utBtnOk,
  utBtnYes,
  utBtnNo,
  utBtnSkip,
  utPrgInit,
  utPrgFiles,
  utPrgLinks,
  utPrgRegistry,
  utPrgIniEntries,
  utSubExts,
  utBtnPrev,
  utBtnAuto,
  utBtnCustom,
  utBtnSelAll,
  utPage1,
  utPage2,
  utPage3,
  utFormFont,
  utDlgStart,
  utDlgCancel,
  utDlgDllRemove,
  utDlgErrRemove,
  utDlgErrRemoveReg,
  utDlgEndOk,
  utDlgEndOkNc,
  utDlgEndErrorNc,
  utDlgReboot,
  UninstallTextCount,
};

// The key in "UNINSTALLCMD" and the default of a text.
const char* UninstallTextDefault(TUninstallTextId Id);

struct TUninstallTexts {
  Str Text[UninstallTextCount];
  const Str& operator[](TUninstallTextId Id) const { return Text[Id]; }
};

// Defaults, then each text the log gives (escapes decoded) in its place.
void LoadUninstallTexts(const Str& LogText, TUninstallTexts& Texts);

// "%FILE%" and "%REGISTRY%" replaced; the values are data and are not
// scanned again.
void ExpandItemFields(Str& Text, const Str& File, const Str& Registry);

// The window font of "VPS_FormFont": a record of FNT (face), FNTCHSET
// (character set, 1 when missing or not a byte) and FNTSZ (points), fields
// separated by 0x04 as in a log item.
struct TFormFont {
  bool HasFace = false; // a face of 32 or more characters counts as none
  Str Face;
  uint8_t Charset = 1;
  int32_t Size = 0; // 0: keep the current size (missing or not a positive number)
};
void ParseFormFont(const Str& Record, TFormFont& Font);

// Entries of the single-item list: the kind's name ("FILE", "LINK",
// "REGISTRY", "INI FILE ENTRY" for the lists 0 to 3), ": " and the record.
void MakeItemEntry(int32_t Kind, const Str& Record, Str& Entry);
// The kind of an entry (split at the first ": ") and its record; -1 when the
// entry names no kind.
int32_t SplitItemEntry(const Str& Entry, Str& Record);
// An entry as the list shows it: without the record's InstMode field, its
// field separators shown as ", ".
void ItemEntryDisplayText(const Str& Entry, Str& Text);
