#pragma once
// Conversions of older project files: each brings one part of what an
// older builder (or the sibling product) stored up to the current model,
// and does nothing when it finds nothing to change, so any of them may run
// on a current file. The project reader calls them in its order, on the
// texts it has just read.
#include <cstdint>
#include <functional>

#include "text/strings.h"

struct TMainStream_Info;

// ---- Installer texts (PrjInfoText or any text of its syntax) ----

// Very old files: '"' before a sub-key name becomes the two bytes 0xF7 0xF7;
// then UNINSTALLCMD becomes the default project text's section, when that
// text has one.
void ConvertOldSubKeySeparators(Str& Text, const Str& DefaultText);
// Very old files: "=True" / "=False" before a separator or line end.
void ConvertOldBooleanValues(Str& Text);
// Very old files: the sections MENU and REGISTER are LINKS and REGISTRY.
void ConvertOldSectionNames(Str& Text);
// Sibling files before 2: the sub-key separator 0xF7 0xF7 becomes 0x04.
void ConvertValueLineSeparators(Str& Text);
// FormFont keys become VPS_FormFont; older key prefixes become tags.
void ConvertFormFontKeys(Str& Text);
// An empty neutral DEFAULT VPS_Text takes GLOBAL VPS_FormFont.
void ConvertDefaultTextLook(Str& Text);
// In EXECUTE the prefixes "DESC_" and "DESC" 0x14 become "CPTN" 0x14.
void ConvertExecutionCaptionKeys(Str& Text);
// GLOBAL VPS_Title moves into DEFAULT.
void ConvertTitleLook(Str& Text);
// The older dialog names; Notify: also DLG_PRGNOTFOUND_NOTIFY (end of load).
void ConvertDialogSections(Str& Text, bool Notify);
// Sibling files: PAGE_SHRT TextLink is the all-users caption of PAGE_LNKO.
void ConvertLinkOptionsCaption(Str& Text);
// Very old files: «@KEYCLASS» and the others become «@HKCR» and the others
// (between the current delimiters).
void ConvertRegistryKeywords(Str& Text);

// ---- Settings (PrjGlobalText) ----

// Sibling files before 2: thirteen settings leave the variables sections.
void MoveOldSettings(Str& GlobalText);

// ---- Later fix-ups of the installer texts ----

void WriteDefaultLicenseCaptions(Str& Text);
void WriteDefaultButtonConditions(Str& Text);
// Sibling: always; own files only when DEFAULT VPS_Buttons is empty.
void WriteDefaultButtonLook(Str& Text, bool Sibling);
void ConvertBackclothSwitch(Str& Text, bool Sibling);
void ConvertIntroductionDialog(Str& Text);
// Form limits that hold the form size: MINW <= WIDTH <= MAXW, and heights.
void ApplyFormLimits(Str& Text);

// ---- Tables ----

// A folder table's standard rows (the leading rows without Value) follow
// its default list: missing ones are inserted, others removed through
// RemoveFolder (which also re-points their items); the count of standard
// rows is returned. An empty default list leaves the table as it is.
int32_t MergeStandardFolders(TMainStream_Info& Table, const TMainStream_Info& Defaults,
                             const std::function<void(int32_t Row)>& RemoveFolder);
