#pragma once
// Helpers shared by the item-table sources.
#include <cstdint>
#include <vector>

#include "project/items/UZUD_181_GridFields_tables.h"

namespace gridfields {
// Names compare in either case; two empty names are equal.
bool SameName(const Str& A, const Str& B);
// Index of a named field of the table's record table, -1 when none.
int32_t FieldIndex(const TMainStream_Info& Table, const Str& Name);
// Index of the id field of a slot, -1 when unused or absent.
int32_t SlotFieldIndex(const TMainStream_Info& Table, int32_t Slot);
std::vector<TMainStream_Info*>& Registry();
// An empty mark set over every id.
void ResetMarkSet(TRangeSet& Set);
} // namespace gridfields

namespace gridfields {
// The names of a ";"-list (empty items left out).
void SplitNames(const Str& List, std::vector<Str>& Names);
bool HasName(const std::vector<Str>& Names, const Str& Name);
} // namespace gridfields

// Ends a bulk update on every way out.
struct TUpdateScope {
  TMainStream_Info& Table;
  explicit TUpdateScope(TMainStream_Info& T);
  ~TUpdateScope() noexcept(false); // a listener of the merged call may raise
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;
};

// Field names and texts the item-table code uses.
namespace gridfields {
ZSTR_CONST(kBase, "BASE")
ZSTR_CONST(kFldPrefix, "@FLD@")
ZSTR_CONST(kFileSize, "@FLD@FileSize")
ZSTR_CONST(kFileDir, "@FLD@FileDir")
ZSTR_CONST(kRegKey, "@FLD@RegKey")
ZSTR_CONST(kFileLinkId, "@FLD@FileLinkId")
ZSTR_CONST(kFileExecId, "@FLD@FileExecId")
ZSTR_CONST(kCaption, "@FLD@Caption")
ZSTR_CONST(kLinkLinked, "@FLD@LinkLinked")
ZSTR_CONST(kFullOutPath, "@FLD@FullOutPath")
ZSTR_CONST(k3264, "@FLD@3264")
ZSTR_CONST(kIMINT, "@FLD@IMINT")
ZSTR_CONST(kState, "@FLD@State")
} // namespace gridfields
