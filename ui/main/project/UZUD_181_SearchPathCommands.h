// The search-paths page's commands, the commands that bring every file
// source of a file list to one form, and the output file path's relative
// and absolute forms.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

class TFormMain;
struct TMainStream_Info;

// The questions the commands ask, as seams (unset: the builder's dialogs).
struct TSearchPathHost {
  // The path dialog (path and description); true on OK.
  std::function<bool(Str& Path, Str& Desc, bool Edit)> AskPath;
  std::function<void(const Str& Caption, const Str& Text)> Error;
  std::function<bool(const Str& Caption, const Str& Text)> AskYesNo;
  // The file list's properties panel reads its rows again (unset: none).
  std::function<void(TMainStream_Info& List)> ReloadListPanel;
};
extern TSearchPathHost SearchPathHost;
void ResetSearchPathHost();
// The path dialog and the file panels' reload bound (start-up).
void BindSearchPathServices();

// The first row whose expanded Value names the folder Path names (Path
// gets its trailing separator first); -1 when none.
int32_t FindSearchPath(Str& Path);

// The commands on data row Row of the search paths (-1: none, and then
// edit, remove and move do nothing). Results: whether the table changed.
bool AddSearchPathCommand();
bool EditSearchPathCommand(int32_t Row);
bool RemoveSearchPathCommand(int32_t Row);
// The row's new place, -1 when it stays.
int32_t MoveSearchPathCommand(int32_t Row, int32_t Delta);
// The page's buttons and menu items run these on the form's current row.
void BindSearchPathCommands(TFormMain& Form);

// Every file source of List (folders and file references excepted) to one
// form, with the list's listeners told once at the end.
enum TSourceForm : int32_t { sfAbsolute, sfProjectRelative, sfSearchRelative };
void MakeAllFileSources(TMainStream_Info& List, TSourceForm Form);
// The three commands at the end of the files' and temporary files' popups.
void AddSourceFormItems(TFormMain& Form);

// Whether Path names Folder or lies below it, on a folder boundary (white
// space around either ignored, letters in either case).
bool PathIsInFolder(const Str& Path, const Str& Folder);
// Whether the output file lies in the folder of the project variable
// Variable ("VAR_PRJPATH", "VAR_PRGPATH"), and the output file made
// relative to it (nothing when it does not lie there).
bool CanMakeFileOutRelative(const char* Variable);
void MakeFileOutRelative(const char* Variable);
// Whether the output file refers to either path variable, and its project
// variables expanded.
bool CanMakeFileOutAbsolute();
void MakeFileOutAbsolute();
// The text of the output file field on leaving it: ".exe" appended unless
// it is empty or already ends so (letters in either case).
void CompleteOutFileName(Str& Text);

class TGrid_EditPathProjectRelative;
// The output file field's popup "PopUpOutFile_Single" (browse, insert a
// project variable, make project or program relative, make absolute) and
// its completion on leaving, given to every output file field made from
// now on.
void BindOutputFileField(TFormMain& Form);
// What leaving the output file field does: CompleteOutFileName on its text.
void OutputFileFieldLeft(TGrid_EditPathProjectRelative* Field);
