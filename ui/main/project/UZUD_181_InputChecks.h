// The main window's shared helpers: the input checks behind every name,
// path and text field of the panels and item dialogs (each warns "Error!"
// and says which field), the variable and path predicates they rest on,
// the item source paths through the search paths, the folder-variables
// context of the build and the folder checks, and the file lists' target
// folders.
#pragma once

#include <cstdint>

#include "text/strings.h"

struct TMainStream_Info;
class TToolButton;

// ---- Input checks: true when the text passes; a failing check warns ----
bool CheckNotEmpty(const Str& Text, const Str& Label);
bool CheckNoControlChars(const Str& Text, const Str& Label);
bool CheckValidName(const Str& Text, const Str& Label, uint32_t Mode);
bool CheckAbsolutePath(const Str& Text, const Str& Label, uint32_t Mode);
bool CheckPathField(const Str& Text, const Str& Label, uint32_t Mode);
bool CheckAbsolutePathField(const Str& Text, const Str& Label, uint32_t Mode);
bool CheckOptionalPathField(const Str& Text, const Str& Label, uint32_t Mode);
// The place for one further check, called last by every composite check;
// it accepts everything.
bool AcceptInput(const Str& Text);
// The properties panels' field checks by their label: "file source" must
// not be empty, "output name" is a path field, "link caption" an optional
// one, "linked file path" an absolute path; the alias and tag texts hold
// no control character or variable delimiter.
bool CheckPanelInput(const Str& Text, const Str& Label);

// ---- Predicates without messages ----
// Neither of the project's current variable delimiters occurs.
bool HasNoVariableDelimiters(const Str& Text);
// The text, its variables expanded against the sample values when it holds
// any, cleaned and tested as a path (any path, or an absolute one) in Mode.
bool IsValidItemPath(const Str& Text, uint32_t Mode);
bool IsAbsoluteItemPath(const Str& Text, uint32_t Mode);

// ---- Variables and items ----
// Pattern with its "%s" replaced by Text ("%%" gives "%").
void FormatWithText(const Str& Pattern, const Str& Text, Str& Result);

// ---- Source paths ----
// The item-path resolution and search of the variable engine over the
// project's search-path list (the list is read for the call only, so no
// pointer to it outlives the project's tables).
void ResolveProjectItemPath(const Str& Path, Str& Result);
void FindProjectFileInSearchPaths(const Str& Path, Str& Result);
// The source of the one selected data row of view 0, resolved through the
// search paths; empty unless exactly one row is selected.
void GetSingleSelectedSource(TMainStream_Info& Table, Str& Path);

// ---- Folder variables ----
// The context the build and the folder checks expand folder paths against.
extern Str FolderVariablesContextText;
void BuildFolderVariablesSection();
// The four variable texts of the Init folder; a missing file gives an empty
// text.
extern Str FOLDERS_PU, FOLDERS_PM, FOLDERS_CM, GENERAL_CM;
void LoadFolderVariableDefinitions(const Str& InitFolder);
// The text of one of the four by its file name ("FOLDERS_PU.ifn"...);
// false for any other name.
bool FolderVariableDefinition(const Str& FileName, Str& Text);

// ---- Lists ----
// The file lists' current target folders: the folder chosen last in the
// list's tree, before any choice the list's first folder.
Str GetFilesCurrentFolder();
Str GetTempFilesCurrentFolder();
// The main form shown when the button is down (or without a button) and
// brought to the top.
void ShowMainFormByButton(TToolButton* Button);
