// The help author's operations on a chapter store that need no window:
// copying and renaming a chapter's blocks, the text of a new link, the tab
// list and its trees, the placeholder of an RTF insertion and the list of
// page roads. The store itself is reached through THelpBlockStore.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "text/strings.h"

// A chapter store's named blocks (names compare case-blind). Unset calls
// read nothing and change nothing.
struct THelpBlockStore {
  std::function<bool(const Str& Name, Str& Data)> Read;
  std::function<void(const Str& Name, const Str& Data)> Write;
  std::function<void(const Str& Name)> Delete;
};

// The five block names of chapter K: K, K§, K§§, K§§§, §K.
std::vector<Str> HelpChapterBlockNames(const Str& Key);

// Writes Old's blocks under New (and with RemoveOld deletes Old's). Refused
// with a reason: an empty new name, one holding "§", one naming another
// chapter, or a copy onto the same chapter. A rename that changes letter
// case only keeps the chapter.
bool CopyHelpChapterBlocks(THelpBlockStore& Store, const Str& Old, const Str& New, bool RemoveOld,
                           Str& Error);

// The text that replaces a selection linked to Key, and the ranges (start,
// length) to hide so that the reader sees only the selected words.
struct THelpLinkText {
  Str Text;
  std::vector<std::pair<int32_t, int32_t>> Hidden;
};
THelpLinkText BuildHelpLinkText(const Str& Selected, const Str& Key);

// ---- Tabs and trees ----
std::vector<Str> SplitHelpTabs(const Str& Text);
// Joined with ";", a repeated entry kept once (case-blind).
Str JoinHelpTabs(const std::vector<Str>& Tabs);
// Not empty, no ";" (it separates entries), no line break.
bool HelpTabNameAccepted(const Str& Name);
// "#HELPTREE_" + the entry's name before "*".
Str HelpTabTreeBlock(const Str& Entry);
// Renames entry Index; the tab's tree block moves with it. False when
// refused.
bool RenameHelpTab(THelpBlockStore& Store, std::vector<Str>& Tabs, int32_t Index,
                   const Str& NewEntry);
// Removes entry Index and its tree block.
void RemoveHelpTab(THelpBlockStore& Store, std::vector<Str>& Tabs, int32_t Index);

// A placeholder the text does not hold ("aaaazzzz" first).
Str ChooseHelpPlaceholder(const Str& Text);

// The reference list of page roads: "ROADTO_" + name + " " + id, CR LF
// joined, 134 lines.
Str HelpRoadReferenceList();
