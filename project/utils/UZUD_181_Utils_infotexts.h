#pragma once
// The installer-text catalogue: which keys of the installer-text store make
// up each group of texts (pages, DEFAULT, dialogs, dialog buttons, progress
// and download, summary, backcloth, uninstaller), the texts that a setup
// cannot do without, and the bulk copies of those groups between texts and
// between languages (text export and import, theme files, a change of the
// project's default language, the removal of a language, the completion of
// missing texts from the default project text).
//
// Every text is passed by reference; a language argument is a language
// code, empty for the neutral keys (which hold the default language).
// Source and Target may be the same variable.
#include <cstdint>
#include <functional>

#include "text/strings.h"

struct TMainStream_Info;

// ---- Flag word of the group operations ----

constexpr uint32_t itfMove = 0x1;        // remove each source value once handled
constexpr uint32_t itfCopyEmpty = 0x2;   // copy an empty source value too (removes the target)
constexpr uint32_t itfOverwrite = 0x4;   // replace a target that has a value
constexpr uint32_t itfFontLooks = 0x8;   // font looks: keep the neutral side in place
constexpr uint32_t itfAskRtf = 0x100;    // ask once what to do with rich text
constexpr uint32_t itfRtfToPlain = 0x200; // rich text becomes plain text
constexpr uint32_t itfSkipRtf = 0x400;   // rich text is neither copied nor removed

constexpr uint32_t itgPages = 0x10000;
constexpr uint32_t itgDefault = 0x20000;
constexpr uint32_t itgDialogs = 0x40000;
constexpr uint32_t itgDialogButtons = 0x80000;
constexpr uint32_t itgProgress = 0x100000; // progress page and download dialog
constexpr uint32_t itgSummary = 0x200000;
constexpr uint32_t itgBackcloth = 0x400000;
constexpr uint32_t itgUninstaller = 0x800000;
constexpr uint32_t itgAll = 0xFF0000;
constexpr uint32_t itfVisualOnly = 0x10000000; // pages and DEFAULT: title keys only

// Flag words of the callers.
constexpr uint32_t itfExportTexts = 0xFF0102;
constexpr uint32_t itfThemeWrite = 0x10430000;
constexpr uint32_t itfRemoveLanguage = 0xFF0001;
constexpr uint32_t itfSwapLanguage = 0xFF000B;
constexpr uint32_t itfDialogGroups = 0x1C0000; // dialogs, buttons, progress and download

// ---- Key sets ----

// The 18 pages in the order of the walks.
extern const char* const InfoPageSections[18];
extern const char* const InfoTitleKeys[4];  // Title, Title2, ImgTxt, ImgTxt2
extern const char* const InfoBodyKeys[10];  // Text, buttons, memo, status, link
extern const char* const InfoProgressKeys[7]; // progress texts of PAGE_PRGR
extern const char* const InfoShortcutCaptions[4]; // tagged keys of PAGE_LNKO
// The 50 dialog sections in their order, and the 44 that need texts.
extern const char* const InfoDialogSections[50];
extern const char* const RequiredDialogSections[44];
extern const char* const InfoDialogButtonKeys[9];
extern const char* const InfoUninstallerKeys[29];
extern const char* const InfoDownloadKeys[5];

// One font look: the section and the property name (key "VPS_" + name).
struct TFontLookRef {
  const char* Section;
  const char* Name;
};
extern const TFontLookRef InfoFontLooks[9];
// The font sub-keys in the order they are copied.
extern const char* const InfoFontSubKeys[6];

// ---- The rich-text question ----

// The answers of the question asked once per walk (flag 0x100).
enum TRtfExportAnswer : int32_t {
  rtfConvert = 0, // "&Convert": plain text from here on
  rtfKeep = 1,    // "&RTF": copied as it is
  rtfSkip = 2,    // "&Skip": left out, kept in the source
};
// What the host shows (a question box with the three buttons, the first
// one the default).
extern const char ExportRtfCaption[];
extern const char ExportRtfQuestion[];
extern const char* const ExportRtfButtons[3];

// ---- Copies ----

// The (section, key) pairs of the groups Flags selects, in the order the
// group walks visit them (a few keys come twice: the progress page's keys
// belong to the pages and to the progress group).
void ForEachInfoGroupKey(uint32_t Flags,
                         const std::function<void(const char* Section, const char* Key)>& Visit);

// The nine font looks, after the adjustment of flag 0x8.
void CopyFontLooks(Str& Source, Str& Target, const Str& SourceLanguage,
                   const Str& TargetLanguage, uint32_t Flags);
// Every key of the groups the flags select, in catalogue order, with one
// flag word for the whole walk.
void ExtractInfoTextGroups(Str& Source, Str& Target, const Str& SourceLanguage,
                           const Str& TargetLanguage, uint32_t Flags);
// GLOBAL FormTitle, the groups, the item-table texts (and the font looks).
void CopyAllInfoTexts(Str& Source, Str& Target, const Str& SourceLanguage,
                      const Str& TargetLanguage, uint32_t Flags);
void CopyAllInfoTextsAndLooks(Str& Source, Str& Target, const Str& SourceLanguage,
                              const Str& TargetLanguage, uint32_t Flags);

// Inside one text: the neutral texts move to OldCode, then the NewCode
// texts become the neutral ones (flag word 0xFF000B both times).
void SwapMainLanguage(Str& Text, const Str& OldCode, const Str& NewCode);
// RemoveLanguageTexts and SwapMainLanguage on one item row's strings: the
// rows whose texts live in the project text are left to the walk of the
// project text (done once, not once per row).
void RemoveLanguageTextsInRow(Str& Text, const Str& Code);
void SwapMainLanguageInRow(Str& Text, const Str& OldCode, const Str& NewCode);

// Every key of every section of a copy of Text: Callback(Section, BaseKey,
// LanguageCode, User), BaseKey without its "^" suffix, LanguageCode the
// suffix (empty for a neutral key).
using TInfoKeyCallback = void (*)(const Str& Section, const Str& BaseKey,
                                  const Str& LanguageCode, void* User);
void ForEachInfoKey(const Str& Text, TInfoKeyCallback Callback, void* User);

// ---- Required texts ----

// True when every required text of the groups Flags selects (download
// texts, the 44 dialogs, the dialog buttons, the uninstaller texts) has a
// value under Language; true when no checked group is selected.
bool HasRequiredInfoTexts(const Str& Text, const Str& Language, uint32_t Flags);
bool HasRequiredNeutralTexts(const Str& Text, uint32_t Flags);
bool HasUninstallerTexts(const Str& Text);
bool HasDialogTexts(const Str& Text);

// ---- Completion from the default project text ----

// The default project text's groups copied into the empty keys of Target
// (neutral to neutral; callers pass group bits only).
void CopyDefaultInfoTexts(Str& Target, uint32_t Flags);
void CopyDefaultDialogTexts(Str& Target);
void CopyDefaultUninstallerTexts(Str& Target);

// ---- Rich text ----

// The plain text of a rich text without a rich-edit control: control words
// dropped, \par and \line as line breaks, \tab as a tab, \'hh as its byte,
// escaped braces and backslashes kept, destination groups (font and colour
// tables, style sheets, pictures, \* groups) left out.
void RtfToPlainTextBasic(const Str& Rtf, Str& Text);
