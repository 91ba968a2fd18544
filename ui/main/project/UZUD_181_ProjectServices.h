// What the build engine asks of the main window (its questions through the
// builder's message boxes, the group check before the script, the
// uninstall-support setting, the info window's library) and the check of
// items without a group.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

class TFormMain;
struct TMainStream_Info;
class TMFldStream;

// Later areas' parts of the group check, each with a plain default.
struct TGroupCheckHost {
  // The kind and path of an item row as the question names them (default:
  // the list's kind and the row's source, output or key).
  std::function<void(TMainStream_Info& Table, int32_t Row, Str& Kind, Str& Path)> DescribeItemRow;
  // The group dialog: the chosen groups as a ";" list, false when none was
  // chosen (unset: none).
  std::function<bool(Str& Groups)> AskGroups;
  // The row made the current row of its grid while it is asked about
  // (unset: nothing).
  std::function<void(TMainStream_Info& Table, int32_t Row)> ShowItemRow;
};
extern TGroupCheckHost GroupCheckHost;
void ResetGroupCheckHost();
// The item describer and the row's selection bound (start-up).
void BindGroupCheckServices();

// The group check before a build, over files, temporary files, links,
// registry values, executions, INI entries and special system changes:
// each item that needs a group is asked about (Assign, Assign all, Skip,
// Skip all, Cancel). False when the user cancels the build.
bool AssignMissingGroups();

// The project's "UninstallSupport" (unsectioned, default 0); the setter
// stores a changed value, which marks the project modified.
bool GetUninstallSupport();
void SetUninstallSupport(bool On);

// The build engine's calls into the main window, in place while Form
// lives (BindBuildHost keeps what was there, UnbindBuildHost puts it back).
void BindBuildHost(TFormMain& Form);
void UnbindBuildHost();
