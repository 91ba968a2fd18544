// The project road of the main window: New, Open, Reopen and the reopen
// list, the services the project files call back into, and the exchange
// commands (texts, looks, group structures). The members of TFormMain it
// adds are declared in its section "The project road"; the rows of the
// menu items come from here.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

struct TMainComponentRow;
class TMFldStream;

// Calls into areas built later, each with a plain default. A command whose
// work is missing stays disabled.
struct TProjectRoadHost {
  // A build (or test run) is under way: the project commands then do
  // nothing and a close waits for its end (default: never).
  std::function<bool()> BuildRunning;
  // The dialog listing the remembered projects; false when cancelled
  // (unset: "Reopen..." stays disabled).
  std::function<bool(const std::vector<Str>& Paths, Str& Chosen)> AskReopenProject;
  // The page of the main tree's node "Basics" (unset: nothing).
  std::function<void()> ShowFirstPage;
  // The item lists' folder and group filters back to "all" (unset: nothing).
  std::function<void()> ResetListFilters;
  // The 32/64-bit listing of the item lists: 1, 2 or 3 (unset: nothing).
  std::function<void(int32_t Mode)> SetListBitnessMode;
  // The package choice of the project (GLOBAL 3264Mode) applied to the
  // package bars and new items (unset: nothing).
  std::function<void(int32_t Mode)> ApplyPackageBitness;
  // The new-project state of the views the later areas own (help panes,
  // trees, pages, item grids' group columns); the stores themselves are
  // reset here (unset: nothing).
  std::function<void()> ResetProjectViews;
  // The environment font and character set of the preferences applied to
  // the main window's grids, trees and panels (unset: nothing).
  std::function<void()> ApplyEnvironmentFont;
  // The views the later areas own refreshed after the stores were filled
  // by a read or by New: updating versions, project paths, setup types and
  // groups, group trees, user fields, support libraries (unset: nothing).
  std::function<void()> RefreshViewsAfterLoad;
  // The language, page and test-language views after texts or pages
  // changed (unset: nothing).
  std::function<void()> RefreshPagesAndTexts;
  // Every text view after the installer texts changed (unset: nothing).
  std::function<void()> RefreshTextViews;
  // The selection page of list Index (1..3) shown anew (unset: nothing).
  std::function<void(int32_t Index)> RefreshSelectionPage;
  // The galleries' export commands of looks and group structures (unset:
  // their menu items stay disabled).
  std::function<void()> ExportThemeGallery;
  std::function<void()> ExportGroupsGallery;
};
extern TProjectRoadHost ProjectRoadHost;
void ResetProjectRoadHost();
// The road's services that need no form: the reopen dialog and the build
// running (BindBuilderServices).
void BindProjectRoadServices();

// The rows of the project road's menu items, put into the main form's
// component table: New before "Open1", the rest after "SaveAs1".
void AddProjectRoadRows(std::vector<TMainComponentRow>& Table);

// A new project's one group: row 0 "BASE", "Base group", fixed.
void InitBaseGroup();

// The defaults of a new project: settings, the default installer texts
// (Init\Default.ifn) and what a new project adds to them.
void SetNewProjectDefaults();

// The character-set check of a project just read: a warning when it names
// none, a question when its set or font differ from the preferences (Yes
// makes them the preferences').
void CheckProjectCharset();

// True when an updating version of the project is an add-on (its ModeI has
// bit 0x10).
bool ProjectIsAddOn();

// ---- The reopen list ----
// Value Reopen under HKCU "Software\KERO\ZUD": paths joined by byte 0x02,
// the newest first.
inline constexpr char ReopenSeparator = '\x02';
// The remembered paths, in order; entries that are empty, hold control
// bytes or pass the path limit are left out.
std::vector<Str> ReadReopenList();
void WriteReopenList(const std::vector<Str>& Paths);
// Path first, an earlier entry of it (same path, any case) removed, at
// most Limit entries kept.
void PushReopenPath(std::vector<Str>& Paths, const Str& Path, int32_t Limit);
// The caption of reopen item Index: "&" + Index + ": " + Path, every "&"
// of the path doubled so that it shows as it is.
Str ReopenItemCaption(int32_t Index, const Str& Path);
// Whether an entry read back may be offered.
bool IsUsableReopenEntry(const Str& Path);

// The folder part of a path, without its last separator (a drive's root
// keeps it); empty when the path names no folder.
Str FolderOfPath(const Str& Path);

// The question before an existing file is replaced under a name the user
// did not type (Final differs from Chosen): true to go on.
bool ConfirmReplaceChangedName(const Str& Chosen, const Str& Final);

// The predefined group structures beside the program.
inline constexpr char TypicalFullCustomFile[] = "Init\\TTypicalFullCustom.rgq";
inline constexpr char MinimalFullCustomFile[] = "Init\\TMinimalFullCustom.rgq";
