// The folder tables behind the trees of the item lists: finding a folder
// by its path or reference, the paths as the items see them, and the
// routine that changes a folder while keeping every path below it (and the
// items in those folders) consistent. The commands and tree handlers are
// TFormMain's.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

struct TMainStream_Info;

// A reference «name» finds the row whose Name is name (else the row whose
// Value is that very reference, as the predefined folders are written); a
// plain path finds the row whose Value names the same path. -1: none.
int32_t FindFolderRowByPath(const TMainStream_Info& Table, const Str& Path);
// Path with its leading references to named folders of Table replaced by
// their paths, until it begins with a predefined folder or a plain path.
Str ExpandFolderPath(const TMainStream_Info& Table, const Str& Path);
// How items name the folder of Row: «Name» for a named folder, else its
// path.
Str FolderRowKey(const TMainStream_Info& Table, int32_t Row);
// 1 when Row's last level is "..", 2 for "...", else 0.
int32_t FolderRowRelativeKind(const TMainStream_Info& Table, int32_t Row);
// The predefined folders at the head of Table (they are never edited,
// moved or removed): the rows whose path is one folder variable alone.
int32_t PredefinedFolderRowCount(const TMainStream_Info& Table);
// The tables' own override (tests and the trees' builder); null: the rule
// above.
extern std::function<int32_t(const TMainStream_Info& Table)> PredefinedFolderRowsOf;
