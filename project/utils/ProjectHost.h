#pragma once
// What the project model asks of the program around it: the main form's
// modified mark, the progress window, message boxes and questions, and the
// main window's project-wide helpers. The builder fills these in; the
// defaults are the model's own routines where it has them and none where
// only the program can answer (HostCalls.h says what an unbound call does).
#include <functional>

#include "text/strings.h"

class TMFldStream;

struct TProjectHost {
  // ---- Project texts and settings ----

  // The main form's SetModified: true when the project gets unsaved
  // changes, false when it has just been saved or loaded. The main form
  // ignores it until start-up has finished and while a project is read.
  std::function<void(bool Modified)> SetModified;
  // Expands the variable references of Text against the project settings
  // (default: the variable engine, ExpandProjectVariables).
  std::function<void(Str& Text)> ExpandProjectVariables;
  // Shows the folder panel of the files-by-folder view again, so that it
  // reflects a changed local source folder (headless: nothing).
  std::function<void()> ShowFolderFilesPanel;

  // ---- Builder settings and system colours (font specifications) ----

  // The string value Name of the key KeyPath under HKEY_CURRENT_USER; false
  // when there is none (headless: no registry, false).
  std::function<bool(const Str& KeyPath, const Str& Name, Str& Value)> RegReadUserString;
  // Writes it, creating the key (headless: nothing written, false).
  std::function<bool(const Str& KeyPath, const Str& Name, const Str& Value)> RegWriteUserString;
  // A colour with a system colour (negative: its index in the low byte)
  // turned into its COLORREF (headless: the value as it is).
  std::function<int32_t(int32_t Colour)> ResolveSysColor;

  // ---- Item tables ----
  // Setup-group membership of an item record as a ";"-list of group names.
  // Headless: the membership columns (BASE and the group columns after it).
  std::function<void(TMFldStream* Stream, int32_t Row, Str& Groups)> GetItemGroups;
  std::function<void(TMFldStream* Stream, int32_t Row, const Str& Groups)> SetItemGroups;
  // The questions about shortcuts and executions of a deleted file; the
  // answer is 11 yes, 12 yes to all, 14 no to all or 15 cancel; unbound,
  // the rows are unlinked and kept.
  std::function<int32_t(const Str& Name)> ConfirmShortcutDelete;
  std::function<int32_t(const Str& Name)> ConfirmExecutionDelete;
  // A warning box with an OK button. Headless: nothing shown.
  std::function<void(const Str& Title, const Str& Text)> MsgWarning;

  // ---- Expansion services (defaults: the variable engine's routines) ----

  // Makes Context the engine's context text and expands Text against it.
  std::function<void(const Str& Context, Str& Text)> ExpandVariablesInContext;
  // Path with the project variables expanded, tried against the search
  // paths until an existing file is found; empty when none exists.
  std::function<void(const Str& Path, Str& Result)> ResolveItemPath;
  // The part of Path below the first search path holding it; empty when none.
  std::function<void(const Str& Path, Str& Result)> FindFileInSearchPaths;
  // Fills Context with the variables of the installer texts and those that
  // the build and the main window define (default: VARIABLES of PrjInfoText).
  std::function<void(Str& Context)> BuildInfoVariablesContext;

  // ---- Progress window (the build engine's; headless: none is open) ----
  // The project reader and writer report their steps here; every call does
  // nothing while no progress window is open.
  std::function<void()> ShowSaveProgress;
  std::function<void()> ShowLoadProgress;
  std::function<void(const Str& Path)> SetProgressTitleFitted;
  std::function<bool(const Str& Text)> ProgressLogLine;
  std::function<void(const Str& Text)> ProgressLogMessage;
  std::function<void()> MarkLogLineCompleted;
  std::function<bool(int32_t Percent)> SetTotalProgress;
  std::function<void(int32_t Done, int32_t Total)> SetCompressionGauge;
  std::function<void(bool CloseNow)> CloseProgressWindow;

  // ---- Installer-text catalogue and looks ----

  // The default project text: the whole file Init\Default.ifn beside the
  // builder (headless: no default text, empty).
  std::function<void(Str& Text)> LoadDefaultProjectText;
  // The rich-text question of a group copy (ExportRtfCaption and
  // ExportRtfQuestion with ExportRtfButtons); the answer is a
  // TRtfExportAnswer; unbound, 0.
  std::function<int32_t()> AskExportRtfMode;
  // The plain text of a rich text (the builder: a hidden rich-edit control;
  // headless: RtfToPlainTextBasic).
  std::function<void(const Str& Rtf, Str& Text)> RtfToPlainText;
};

// The host of this process; starts with the defaults.
extern TProjectHost ProjectHost;

// Puts the defaults back (tests call it between cases).
void ResetProjectHost();
