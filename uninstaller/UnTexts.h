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
const char* UninstallTextKey(TUninstallTextId Id);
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
