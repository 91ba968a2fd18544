// The embedded fonts list of the installer pages (its add and remove
// commands) and the two help procedure trees. The members of TFormMain it
// adds are declared in its section "Page change, item selection and
// fonts".
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

struct TMainStream_Info;

// What adding font files needs of the file lists' area (unset: see each).
struct TEmbeddedFontsHost {
  // False, after its warning, while a folder scan runs (unset: no scan).
  std::function<bool()> CheckNoScanRunning;
  // The path mode for files of Folder, from the preference or its dialog;
  // false when cancelled (unset: granted).
  std::function<bool(const Str& Folder)> AskPathMode;
  // The main form's add-item routine: one file into Table, Row the row it
  // went to (-1: none); returns the import status, 21 when cancelled.
  // Unset: the add command stays off.
  std::function<int32_t(TMainStream_Info& Table, const Str& Path, int32_t& Row)> AddFileRecord;
};
extern TEmbeddedFontsHost EmbeddedFontsHost;
void ResetEmbeddedFontsHost();

// What the help procedure trees need of the help panels (unset: nothing
// shown, no tab).
struct THelpProceduresHost {
  // The topic shown in the procedures memo, or the project's.
  std::function<void(bool Project, const Str& Topic)> ShowTopic;
  // The text of the current tab above that memo; empty: no current tab.
  std::function<Str(bool Project)> CurrentTab;
  // The help state's text: Topic under Key in Section.
  std::function<void(const Str& Section, const Str& Key, const Str& Topic)> WriteHelpState;
};
extern THelpProceduresHost HelpProceduresHost;
void ResetHelpProceduresHost();

// The font dialog's filter as the open dialog takes it.
extern const char EmbeddedFontsFilter[];
