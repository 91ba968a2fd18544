// Rows and folders dragged onto the item pages' trees, the lists' folder
// and group filters, the links' folder modes, the jumps to the folder and
// group editing pages and back, and the helpers of delimited group lists.
// The members of TFormMain are in its section "Drags, filters and go-to
// pages".
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

// Calls into other areas, with plain defaults.
struct TItemDragsHost {
  // Opens a file as a document (default: the shell's "open" verb on the
  // path itself, no command line).
  std::function<bool(const Str& Path)> OpenDocument;
  // The filter captions of the main window (default: none).
  std::function<void()> RefreshFilterCaptions;
  // The execution-times tree rebuilt (default: the form's refresh).
  std::function<void()> RebuildExecutionTimesTree;
};
extern TItemDragsHost ItemDragsHost;
void ResetItemDragsHost();
// Opens Path with the shell's "open" verb (no command line); false when
// the shell refused.
bool OpenDocumentWithShell(const Str& Path);

// The group filter of a list as its text: "ALL", "NOT ASSIGNED", the
// groups with "," for ";", or "NONE".
Str GroupFilterDisplay(int32_t Mode, const Str& Groups);
// The mode of a group filter popup's entry (0..4).
int32_t GroupFilterModeOfEntry(int32_t Entry);

// The lists with group filters, in the order of their popups.
enum : int32_t {
  gfFiles,
  gfTempFiles,
  gfLinks,
  gfRegs,
  gfExecs,
  gfInis,
  gfSpecialSystemChanges,
  gfListCount
};
struct TGroupFilterState {
  int32_t Mode = 0;
  Str Caption, Groups, Display = Str("ALL");
  int32_t Reentry = 0;
};

// The editing pages a list page jumps to (and the remembered way back).
// The file and temporary-file folder pages share one way back.
enum : int32_t {
  gePageGroups,
  gePageFileFolders,
  gePageLinkFolders,
  gePageRegKeys,
  gePageImages,
  gePageTempFolders
};
