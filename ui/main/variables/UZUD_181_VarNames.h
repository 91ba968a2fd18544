#pragma once
// The predefined variables and the name lists of every variable of the
// project. The derived lists are rebuilt only after one of their source
// tables changed (a listener marks them, the row counts are compared too),
// so that testing many names in a row costs one rebuild.
#include <cstdint>

#include "text/strings.h"

class TMFldStream;
struct TMainStream_Info;

// The project's path variables (Name, Value, Desc), which the variable
// picker offers; the other name lists stay behind FindVariable.
TMFldStream& ProjectPathVariablesList();

// The four folder tables emptied and given their predefined rows.
void FillPredefinedFolderRoots();
// Table (with a folder table's fields) emptied and given the predefined
// rows of folder table Kind (0 files, 1 temporary files, 2 links, 3
// registry keys).
void FillDefaultFolderList(int32_t Kind, TMainStream_Info& Table);
void FillSystemVariablesList();
void FillProjectPathVariablesList();
// Rebuilds the three derived lists now.
void RebuildVariableNameLists();
// The lists rebuilt at the next lookup.
void InvalidateVariableNameLists();
// Listeners on the source tables that mark the lists stale (start-up).
void WatchVariableSourceTables();
// Row of Name in AllVariablesList (letters in either case), -1 when absent.
int32_t FindVariable(const Str& Name);
// How many times the lists were rebuilt (diagnostics and tests).
int32_t VariableNameListRebuilds();

// The evaluation texts: the VARIABLES section of the installer texts, the
// definitions of the folder tables and of the nine user-variable tables as
// the build writes them, then one key per predefined variable: a harmless
// sample value (path checks), or its own name between the bytes 0x0E and
// 0x0F so that an expansion leaves the reference standing.
Str BuildSampleVariablesText();
Str BuildPlaceholderVariablesText();
// The placeholder text becomes the context ExpandVariablesIfAny uses.
void RebuildPlaceholderVariablesText();

// "None", the image names, then the variables that can deliver a picture,
// each line followed by two bytes 0x02; stored in ControlServices.
void RebuildImageSourceList();
