// Reports on the project (imported modules, in-process servers, shared
// libraries), the programmer commands over the installer-text store and
// the switch of the info window that a build embeds.
#pragma once

#include "buildengine/ui/UZUD_181_ProjectInfo.h"
#include <cstdint>
#include <functional>

#include "text/strings.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

struct TMainStream_Info;

// The dialogs of the reports (by default the item panels' own) and the
// help window's refresh.
struct TProjectReportsHost {
  // The read-only names dialog: CR LF lines under a caption.
  std::function<void(const Str& Lines, const Str& Caption)> ShowImportedNames;
  // The in-process servers and shared libraries dialogs over the file
  // list: a list without such files is said so by the dialog; true when
  // the marks chosen were stored.
  std::function<bool(TMainStream_Info& Files)> ShowInProcServers;
  std::function<bool(TMainStream_Info& Files)> ShowSharedDlls;
  // The help window after the history flag changed.
  std::function<void()> RefreshHelpWindow;
};
extern TProjectReportsHost ProjectReportsHost;
void ResetProjectReportsHost();

// The imported modules of every file and temporary file, one line each
// (duplicates once, in first-seen order), marked with the byte 3 and the
// list icon of the file or temporary file of that name; false when no row
// imports anything.
bool ImportedModulesReport(Str& Lines);
// The imported names of one row, CR LF between them, duplicates once; false
// when it has none.
bool ImportedNamesOfRow(TMainStream_Info& Table, int32_t Row, Str& Lines);

// Of the selected rows of a view of the file list, the files that could
// not be registered as servers when the install mode Letters asks for it:
// sources found nowhere through the search paths, and files without the
// "DllRegisterServer" export (read from the file, never loaded). Lines
// "%d) %s", the path cut to 60 characters; the fourth is "4) ..." and ends
// the list. Empty: every selected file can be registered.
void ListUnregistrableServers(TMainStream_Info& Table, int32_t View, const Str& Letters, Str& Text);

// The "Project Info" window is the build's: TFormProjectInfo of
// buildengine/ui/UZUD_181_ProjectInfo.h.
