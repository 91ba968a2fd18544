// The main window's shared helpers: the input checks behind every name,
// path and text field of the panels and item dialogs (each warns "Error!"
// and says which field), the variable and path predicates they rest on,
// the 0x02-separated items, the item source paths through the search
// paths, the folder-variables context of the build and the folder checks,
// column insertion into the item tables and a few list accessors.
#pragma once

#include <cstdint>

#include "text/strings.h"

struct TMainStream_Info;
class TDrawGrid;
class TFont;
class TToolButton;

// ---- Input checks: true when the text passes; a failing check warns ----
bool CheckNotEmpty(const Str& Text, const Str& Label);
bool CheckInputNotEmpty(const Str& Text);
bool CheckNoControlChars(const Str& Text, const Str& Label);
bool CheckInputNoControlChars(const Str& Text);
bool CheckVariableDefinition(const Str& Text, const Str& Label);
bool CheckVariableDefinitionInput(const Str& Text);
bool CheckValidName(const Str& Text, const Str& Label, uint32_t Mode);
bool CheckValidNameInput(const Str& Text, uint32_t Mode);
bool CheckAbsolutePath(const Str& Text, const Str& Label, uint32_t Mode);
bool CheckNotEmptyText(const Str& Text, const Str& Label);
bool CheckPathField(const Str& Text, const Str& Label, uint32_t Mode);
bool CheckAbsolutePathField(const Str& Text, const Str& Label, uint32_t Mode);
bool CheckOptionalPathField(const Str& Text, const Str& Label, uint32_t Mode);
// The place for one further check, called last by every composite check;
// it accepts everything.
bool AcceptInput(const Str& Text);
bool CheckInputString(const Str& Text);
bool CheckTextAccepted(const Str& Text, const Str& Label);
// The properties panels' field checks by their label: "file source" must
// not be empty, "output name" is a path field; the alias, tag, caption and
// linked-file texts hold no control character or variable delimiter.
bool CheckPanelInput(const Str& Text, const Str& Label);

// ---- Predicates without messages ----
// Neither of the project's current variable delimiters occurs.
bool HasNoVariableDelimiters(const Str& Text);
// None of ':' ',' '*'.
bool IsValidVariableDefinition(const Str& Text);
// None of ';' '?' '=' and no control character (setup type and group names).
bool IsValidListName(const Str& Text);
// The text, its variables expanded against the sample values when it holds
// any, cleaned and tested as a path (any path, or an absolute one) in Mode.
bool IsValidItemPath(const Str& Text, uint32_t Mode);
bool IsAbsoluteItemPath(const Str& Text, uint32_t Mode);

// ---- The sample-variables text under construction ----
void WriteVariableKey(const Str& Name, const Str& Value);
void WriteFolderVariableKey(const Str& Name, const Str& Value);

// ---- Variables and items ----
// Item N (from 0) of a 0x02-separated text; empty when there is none.
void GetSeparatedItem(const Str& Text, int32_t N, Str& Item);
// Pattern with its "%s" replaced by Text ("%%" gives "%").
void FormatWithText(const Str& Pattern, const Str& Text, Str& Result);
void ShowOutOfSpace();

// ---- Source paths ----
// The item-path resolution and search of the variable engine over the
// project's search-path list (the list is read for the call only, so no
// pointer to it outlives the project's tables).
void ResolveProjectItemPath(const Str& Path, Str& Result);
void FindProjectFileInSearchPaths(const Str& Path, Str& Result);
// The source of the one selected data row of view 0, resolved through the
// search paths; empty unless exactly one row is selected.
void GetSingleSelectedSource(TMainStream_Info& Table, Str& Path);
// The files, links or registry list holds a record.
bool ProjectHasInstallItems();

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

// ---- Item tables ----
// A field of field 0's kind named Name at Position, with a line of that
// name at the same place in the three column lists; false when the table
// has no field 0 or the position is out of range.
bool InsertItemTableColumn(TMainStream_Info& Table, int32_t Position, const Str& Name);
bool DeleteItemTableColumn(TMainStream_Info& Table, int32_t Position, const Str& Name);
void RefreshItemGrid(TMainStream_Info& Table);
void RefreshInstallItemGrids();
void SetHeaderRowHeight(TDrawGrid* Grid, int32_t Height);
// Pixels of the widest text of the field over all rows, measured with Font
// on the screen.
int32_t MeasureFieldTextWidth(TMainStream_Info& Table, TFont* Font, const Str& FieldName);
// The lists' current target folders (the registry list: its current key).
Str GetFilesCurrentFolder();
Str GetTempFilesCurrentFolder();
Str GetLinksCurrentFolder();
Str GetRegsCurrentKey();
extern Str LinksCurrentFolder, RegsCurrentKey;
// The main form shown when the button is down (or without a button) and
// brought to the top.
void ShowMainFormByButton(TToolButton* Button);
