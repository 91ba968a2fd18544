// The expansion services of the builder that need no window: expansion
// against the project, item paths resolved through the search paths, and
// the conversions of item source paths.
#include "tables/MemObj.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/variables/UZUD_181_InstallerEngine_impl.h"
#include "sys/FilesUt.h"

// Expands item paths against PrjGlobalText and turns them into one of three forms: an existing
// file, a path relative to the project, or a path relative to a search path. Lookups walk the rows
// of ItemSearchPaths in table order and stop at the first match; with that table unset the walk
// finds nothing.
TMFldStream* ItemSearchPaths = nullptr;

namespace {

ZSTR_CONST(FieldValue, "Value")
ZSTR_CONST(FieldFileIn, "@FLD@FileIn")
ZSTR_CONST(FieldState, "@FLD@State")

// A file (not a folder), as FileExists tests it.
bool FileThere(const Str& Path) {
  auto& exists = EngineServices().PathExists;
  return !Path.Empty() && exists && exists(Path, 0x80A7);
}

template <class F> bool ForEachSearchPath(F f) {
  TMFldStream* t = ItemSearchPaths;
  if (!t) return false;
  int32_t field = t->FieldIndexByName(FieldValue());
  if (field < 0) return false;
  // Rows are tried until f returns true, so an earlier search path wins over a later one.
  for (int32_t row = 0; row < t->RecordCount(); ++row) {
    Str sp = t->GetString(field, row);
    if (sp.Empty()) continue;
    ExpandProjectVariables(sp);
    if (f(sp)) return true;
  }
  return false;
}

} // namespace

void ExpandProjectVariables(Str& Text) {
  ExpandVariablesInContext(PrjGlobalText, Text);
}

void ResolveItemPath(const Str& Path, Str& Result) {
  // Path is copied before Result is written, so one string may serve as both, as
  // MakeAbsoluteSourcePath passes it.
  Str expanded = Path;
  ExpandProjectVariables(expanded);
  // An absolute path that names no file still goes on to the join with the search paths.
  if (IsAbsolutePath(expanded, 0) && FileThere(expanded)) {
    Result = expanded;
    return;
  }
  Str found;
  ForEachSearchPath([&](const Str& sp) {
    Str candidate;
    CombinePath(sp, expanded, 0, candidate);
    if (!FileThere(candidate)) return false;
    found = candidate;
    return true;
  });
  Result = found;
}

void FindFileInSearchPaths(const Str& Path, Str& Result) {
  Str found;
  ForEachSearchPath([&](const Str& sp) {
    CutBasePath(Path, sp, 0, found);
    return !found.Empty();
  });
  Result = found;
}

void ConvertSourcePaths(TMFldStream* Table, TSourcePathConverter Converter) {
  if (!Table || !Converter) return;
  int32_t fileIn = Table->FieldIndexByName(FieldFileIn());
  int32_t state = Table->FieldIndexByName(FieldState());
  if (fileIn < 0) return;
  Table->SetUpdating(true);
  for (int32_t row = 0; row < Table->RecordCount(); ++row) {
    // A row with any of the three low state bits set is skipped; without a state column no row is.
    if (state >= 0 && (Table->GetInteger(state, row) & 7)) continue;
    Str resolved, converted;
    ResolveItemPath(Table->GetString(fileIn, row), resolved);
    Converter(resolved, converted);
    // An empty conversion leaves the path of the row as it was.
    if (!converted.Empty()) Table->SetString(fileIn, row, converted);
  }
  Table->SetUpdating(false);
}

void MakeAbsoluteSourcePath(const Str& Path, Str& Result) {
  Result = Path;
  ExpandProjectVariables(Result);
  if (!HasPathRoot(Result, 0)) ResolveItemPath(Result, Result);
}

void MakeProjectRelativeSourcePath(const Str& Path, Str& Result) {
  Str base = GetProjectVariable(Str("VAR_PRJPATH"));
  if (base.Empty()) {
    Result = Path;
    return;
  }
  Str full = Path;
  ExpandProjectVariables(full);
  if (!HasPathRoot(full, 0)) ResolveItemPath(full, full);
  ExpandProjectVariables(base);
  Str rest;
  CutBasePath(full, base, 0, rest);
  if (rest.Empty()) {
    Result = Path;
    return;
  }
  Str ref;
  WrapInVariableDelimiters(Str("VAR_PRJPATH"), ref);
  // The base was expanded for the cut alone: the result begins with the reference to VAR_PRJPATH,
  // so it stays valid when the project folder changes.
  CombinePath(ref, rest, 128, Result);
}

void MakeSearchRelativeSourcePath(const Str& Path, Str& Result) {
  // A path below no search path stays as it is.
  Str rest;
  MakePathSearchRelative(Path, rest);
  Result = rest.Empty() ? Path : rest;
}

void MakePathSearchRelative(const Str& Path, Str& Result) {
  Str full = Path;
  ExpandProjectVariables(full);
  FindFileInSearchPaths(full, Result);
}
