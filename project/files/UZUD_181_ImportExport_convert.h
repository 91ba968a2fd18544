#pragma once
// Conversions of older project files: each brings one part of what an
// older builder (or the sibling product) stored up to the current model,
// and does nothing when it finds nothing to change, so any of them may run
// on a current file. The project reader calls them in its order, on the
// texts it has just read.
#include <cstdint>
#include <functional>

#include "project/files/UZUD_181_ImportExport.h"
#include "text/strings.h"

struct TMainStream_Info;
class TMLineStream;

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
// Sibling files: «@PRODUCT» and «@OLDPRD» become «@PRODUCTCAPTION» and
// «@OLDPRDCPTN» (the current delimiters).
void RenameProductVariables(Str& Text);
// Files without a saved pages list: every item of GLOBAL Pages gets the
// prefix "PAGE_"; duplicates go.
void NormalizePagesList(Str& Text);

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
// Sibling files: GLOBAL ImageWidth becomes DEFAULT VPS_Image WIDTH.
void ConvertImageWidth(Str& Text);
// Sibling files: the title and image colour keys of DEFAULT and the pages
// become sub-keys of VPS_Title and VPS_Image, joined into BACKGROUND.
void ConvertTitleImageColours(Str& Text);
// Sibling files: BACKCLOTH UPColor, DWColor, ColorHor become the
// BACKGROUND of BACKCLOTH VPS_BACKGROUND.
void ConvertBackclothColours(Str& Text);
// Sibling files: GLOBAL FormWidth and FormHeight become the form size.
void ConvertFormSize(Str& Text);
// Sibling files: the window-mode keys of two dialogs and GLOBAL Sizeable
// become Form window modes.
void ConvertWindowModes(Str& Text);
// SUMMARY Text and its look move to PAGE_INST TextMemo (sibling files
// always, own files when SUMMARY has a Text).
void ConvertSummaryText(Str& Text);
// Sibling files: USER_FIELDS Fields moves to PAGE_USER.
void ConvertUserFieldsText(Str& Text);
// Sibling files: the language dialog is not used.
void DisableLanguageDialog(Str& Text);
// The common text of an older install dialog becomes the progress page's
// (Pages: the pages table, which gets PAGE_PRGR when missing).
void ConvertInstallDialogPage(Str& Text, TMainStream_Info& Pages);
// Image definitions of the first twelve pages and DEFAULT: MASK becomes
// the MASKCOLOR of the page's image in Images, IMGNAME an image reference.
void ConvertOldImageDefinitions(Str& Text, TMainStream_Info& Images);
// On PrjInfoText and Info_Images.
void ConvertOldImageDefinitions();

// ---- Tables ----

// The saved line lists of the oldest layout: byte 0xA7 becomes 0x02.
void ConvertLineListSeparators(TMLineStream& List);
// Very old registry root lines: the @KEY... lines go, the @HK... lines come
// first (each only when missing).
void ConvertRegistryRootLines(TMLineStream& List);
// Older field names of the item tables become the current ones, in the
// schema and in the column lists.
void ConvertFieldNames(TMainStream_Info& Table);
void ConvertAllFieldNames();
// Conditional variables of type 0: list separators and the type.
void ConvertConditionalLists(TMainStream_Info& Table);
// Every special system change shows its kind and name again.
void RefreshSystemChangeNames(TMainStream_Info& Table);
// Sibling files before 2.5: the two temporary folders come first.
void ConvertTemporaryFolderRows(TMainStream_Info& Folders);
// Sibling files before 2.4: update modes from their keywords.
void ConvertUpdateModeKeywords(TMainStream_Info& Versions, bool UninstallSupport);
// Mode texts from the numbers; with both "Overwrite" and "Add-on" rows the
// add-on rows become "Notify" (Warn says so first). True when it did.
bool ConvertUpdateModes(TMainStream_Info& Versions,
                        const std::function<void(const Str& Title, const Str& Text)>& Warn);
// Executions named "EXECUTE_" + a decimal number get the number and a
// four-digit hexadecimal name; their caption texts follow (in Text).
void ConvertExecutionNumbers(TMainStream_Info& Executions, Str& Text);
// A 32/64-bit cell with neither bit becomes 1.
void Default3264Field(TMainStream_Info& Table);
// Fewer than two remote cabinets: the two fixed ones. True when written.
bool EnsureExtensionCabinets(TMainStream_Info& Cabinets);
// Very old files: folder "SHARED FILE" becomes «@S» with its install mode.
void ConvertSharedFiles(TMainStream_Info& Files);
// Very old files: the registry keywords in every string cell (Plain: also
// without delimiters, in the first two fields).
void ConvertRegistryKeywordCells(TMainStream_Info& Table, bool Plain);
// Link captions without a text id become project texts.
void StoreLinkCaptions(TMainStream_Info& Links);
// Links without a show mode show normally.
void DefaultLinkShowMode(TMainStream_Info& Links);
// @TEMP and @TEMP_PRG first.
void OrderTemporaryFolders(TMainStream_Info& Folders);
// File rows that stand for image folders become marks of their folder rows.
void MoveImageFolderRows(TMainStream_Info& Items, TMainStream_Info& Folders);
// Sibling files: the support library setting becomes a row.
void ConvertSupportLibrary(Str& GlobalText, TMainStream_Info& Libraries);
// Sibling files: execution times from the old switch, and the uninstaller's
// execution (from the uninstaller texts) as a row.
void ConvertExecutionTimes(TMainStream_Info& Executions, Str& Text);
// The time text and install-order cell of every execution from its time.
void RefreshExecutionTimes(TMainStream_Info& Executions);

// A folder table's standard rows (the leading rows without Value) follow
// its default list: missing ones are inserted, others removed through
// RemoveFolder (which also re-points their items); the count of standard
// rows is returned. An empty default list leaves the table as it is.
int32_t MergeStandardFolders(TMainStream_Info& Table, const TMainStream_Info& Defaults,
                             const std::function<void(int32_t Row)>& RemoveFolder);

// ---- The whole conversion of a file being read ----

// What the conversions need besides the project: the file's version and
// the main window's data and services (headless: none).
struct TConversionContext {
  TZUDProjectInfo Info;
  bool PagesListSaved = true; // the file had the entry PAGESLIST
  // The default project text; empty: ProjectHost.LoadDefaultProjectText.
  Str DefaultText;
  // The default lists of Info_FilesFolders, Info_TempFilesFolders,
  // Info_LinksFolders and Info_RegsFolders (null: not merged).
  const TMainStream_Info* DefaultFolders[4] = {};
  // Removes a standard folder row and re-points its items (null: the row
  // is deleted).
  std::function<void(TMainStream_Info& Folders, int32_t Row)> RemoveFolder;
  std::function<void()> RefreshPageList;     // before the link caption moves
  std::function<void()> RebuildPagesTable;   // Info_Pages from GLOBAL Pages
  std::function<void()> ShowExtensionPanel;  // remote cabinets were added
  std::function<void()> RecheckUserVariables;
  // Standard rows of each folder table after the merge (set by the run).
  int32_t StandardFolderRows[4] = {};
};

// The stages of a read, each at its point of the reader.
enum class TConversionStage {
  InfoText,     // PrjInfoText just read
  Settings,     // PrjGlobalText just read
  Tables,       // the tables read, before the languages
  TableChecks,  // the tables checked against the groups
  Environment,  // the environment applied
  ImageFolders, // the output menus enabled
};

bool IsSiblingFile(const TZUDProjectInfo& Info);
bool IsVeryOldFile(const TZUDProjectInfo& Info);
// Files that take the form-font and the title conversions.
bool TakesFormFontConversions(const TZUDProjectInfo& Info);
bool TakesTitleConversion(const TZUDProjectInfo& Info);

void RunConversionStage(TConversionStage Stage, TConversionContext& C);
