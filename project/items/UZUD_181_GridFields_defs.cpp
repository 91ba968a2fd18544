// The column definitions of the item tables (generated once from the
// layout tables and kept as data), the project's tables and their
// catalogue, the id slots of each kind, and the cells that need routines of
// their own: the install-order cell and the run-time object cells.
#include "project/items/UZUD_181_GridFields_defs.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_impl.h"

namespace {
// ---- Files ----
const TColumnField kFilesFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftInstallOrder, 16, "@FLD@InstIx", InstallOrderCompare},
    {ftString, 0, "@FLD@InstMode", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@FileIn", nullptr},
    {ftString, 0, "@FLD@FileOut", nullptr},
    {ftString, 0, "@FLD@FileDir", nullptr},
    {ftString, 0, "@FLD@FileSizeS", nullptr},
    {ftString, 0, "@FLD@FileAttrS", nullptr},
    {ftString, 0, "@FLD@FileTimeS", nullptr},
    {ftString, 0, "@FLD@FileITimeS", nullptr},
    {ftString, 0, "@FLD@Tag", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "@FLD@Alias", nullptr},
    {ftString, 0, "@FLD@FullOutPath", nullptr},
    {ftString, 0, "@FLD@FullOutPathOld", nullptr},
    {ftInteger, 0, "@FLD@FileSize", nullptr},
    {ftInteger, 0, "@FLD@FileAttr", nullptr},
    {ftSystemTime, 0, "@FLD@FileTime", nullptr},
    {ftSystemTime, 0, "@FLD@FileITime", nullptr},
    {ftInteger, 0, "@FLD@FileLinkId", nullptr},
    {ftInteger, 0, "@FLD@FileFileId", nullptr},
    {ftInteger, 0, "@FLD@FileExecId", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftRunTime, 0, "@FLD@DspIconList", nullptr},
    {ftRunTime, 0, "@FLD@DspIconIx", nullptr},
    {ftInteger, 0, "@FLD@State", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftInteger, 0, "@FLD@CabinetId", nullptr},
    {ftString, 0, "@FLD@FileImpNames", nullptr},
    {ftInteger, 0, "@FLD@FileInFlags", nullptr},
    {ftString, 0, "@FLD@OldNames", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
    {ftInteger, 0, "@FLD@FileIdRef", nullptr},
};
// Entry n belongs to field n of kFilesFields, and the first number of an entry is the column
// width: @FLD@FileOut is field 7, so the eighth entry, with 250, is its own. A field put into the
// middle of the field array needs an entry at the same place here, or each later field takes over
// its neighbour's look. The 21 empty entries at the end keep the type's default values; they stand
// for the fields from @FLD@Alias (15) on, which the first list does not name.
const ColumnAttributes kFilesAttrs[] = {
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 4, 4},
    {72, 0xE6F0FA, 0x8080F0, 0xA8000000, 0x900, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x80000000, 0xA00, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0x0, 0x80000800, 2, 1, 2, 4},
    {148, 0xFFFFFF, 0xC0C0C0, 0x80000006, 0x800, 0x400, 4, 4, 2, 2},
    {250, 0xFFFFFF, 0xC0C0C0, 0x10010000, 0x800, 0x400, 4, 4, 2, 2},
    {84, 0xFAFFF5, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x7, 0x900, 0x400, 4, 4, 2, 2},
    {30, 0xFFFFFF, 0xC0C0C0, 0x6, 0xA00, 0x80000800, 4, 4, 2, 4},
    {100, 0xFFFFFF, 0xC0C0C0, 0x7, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x6, 0x800, 0x400, 4, 4, 2, 2},
    {60, 0xFFFFFF, 0xC0C0C0, 0x80000007, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
// Columns are tied to fields by name, not by index, so fields can change places without touching
// this list, while a renamed field has to be renamed here too. The place in the list is the place
// of the column: @FLD@FileOut at place 7 is the eighth of 15.
const char* const kFilesList1[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@FileIn", "@FLD@FileOut", "@FLD@FileDir", "@FLD@FileSizeS", "@FLD@FileAttrS", "@FLD@FileTimeS", "@FLD@FileITimeS", "@FLD@Tag", "@FLD@Strings"};
// Same columns as the first list, but at places 9, 11 and 12 the text field gives way to the typed
// one behind it: @FLD@FileSize (integer), @FLD@FileTime and @FLD@FileITime (system times). The
// difference matters for order: as text 1000 comes before 200, as an integer after it.
// @FLD@FileAttrS stays text although an integer @FLD@FileAttr exists.
const char* const kFilesList2[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@FileIn", "@FLD@FileOut", "@FLD@FileDir", "@FLD@FileSize", "@FLD@FileAttrS", "@FLD@FileTime", "@FLD@FileITime", "@FLD@Tag", "@FLD@Strings"};
// Headings, matched to the columns by place alone. The second one holds a CR LF inside a single
// string, so it makes two lines of text but still counts as one of the 15 entries.
const char* const kFilesList3[] = {"Base", "Check\r\nInst. order", "Inst. Mode", "OS version", "Language", "Condition", "Source file", "Output name", "Output folder", "Size", "Attributes", "Time", "Installed time", "Tag", "Strings"};
} // namespace
// The counts come first: 36 fields, which is also the length of the attribute array, and 15
// columns, the length of each list. The arrays arrive as bare pointers, so the compiler cannot
// notice when a count and its array drift apart. Adding a field with a column means 37 and 16, one
// attribute entry and one entry in each list. The address of this object is also the identity of
// the table kind, which ApplyIdSlots compares.
const ColumnDefinitionTable ColumnDef_Files = {36, 15, kFilesFields, kFilesAttrs, kFilesList1, kFilesList2, kFilesList3};
namespace {
// ---- TempFiles ----
const TColumnField kTempFilesFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftBoolean, 0, "@FLD@RunBefore", nullptr},
    {ftBoolean, 0, "@FLD@RunAfter", nullptr},
    {ftInstallOrder, 16, "@FLD@InstIx", InstallOrderCompare},
    {ftString, 0, "@FLD@InstMode", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@FileIn", nullptr},
    {ftString, 0, "@FLD@FileDir", nullptr},
    {ftString, 0, "@FLD@FileSizeS", nullptr},
    {ftString, 0, "@FLD@FileAttrS", nullptr},
    {ftString, 0, "@FLD@FileTimeS", nullptr},
    {ftString, 0, "@FLD@ExecArgs", nullptr},
    {ftString, 0, "@FLD@WrkDir", nullptr},
    {ftString, 0, "@FLD@LinkedVar", nullptr},
    {ftString, 0, "@FLD@FileOut", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "@FLD@Tag", nullptr},
    {ftString, 0, "@FLD@Alias", nullptr},
    {ftString, 0, "@FLD@FullOutPath", nullptr},
    {ftString, 0, "@FLD@FullOutPathOld", nullptr},
    {ftInteger, 0, "@FLD@FileSize", nullptr},
    {ftSystemTime, 0, "@FLD@FileTime", nullptr},
    {ftInteger, 0, "@FLD@FileAttr", nullptr},
    {ftInteger, 0, "@FLD@FileLinkId", nullptr},
    {ftInteger, 0, "@FLD@FileFileId", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftRunTime, 0, "@FLD@DspIconList", nullptr},
    {ftRunTime, 0, "@FLD@DspIconIx", nullptr},
    {ftInteger, 0, "@FLD@State", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftInteger, 0, "@FLD@CabinetId", nullptr},
    {ftString, 0, "@FLD@FileImpNames", nullptr},
    {ftInteger, 0, "@FLD@FileInFlags", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
    {ftInteger, 0, "@FLD@FileIdRef", nullptr},
};
// The order follows kTempFilesFields, not that of the files table: @FLD@FileOut is field 16 here,
// width 180, but field 7 there. An index found in one kind of table must therefore not be used in
// the other. 18 entries are filled, up to @FLD@Strings (17), and 19 are left at their defaults.
const ColumnAttributes kTempFilesAttrs[] = {
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 0, 4},
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {72, 0xE6F0FA, 0x8080F0, 0xA8000000, 0x900, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x80000000, 0xA00, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0x0, 0x80000800, 2, 1, 2, 4},
    {148, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {84, 0xFAFFF5, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {50, 0xFFFFFF, 0xC0C0C0, 0x1, 0x900, 0x400, 4, 4, 2, 2},
    {30, 0xFFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 4, 4, 2, 4},
    {100, 0xFFFFFF, 0xC0C0C0, 0x1, 0x800, 0x400, 4, 4, 2, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {90, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {180, 0xFFFFFF, 0xC0C0C0, 0x10000, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kTempFilesList1[] = {"BASE", "@FLD@RunBefore", "@FLD@RunAfter", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@FileIn", "@FLD@FileOut", "@FLD@FileDir", "@FLD@FileSizeS", "@FLD@FileAttrS", "@FLD@FileTimeS", "@FLD@ExecArgs", "@FLD@WrkDir", "@FLD@LinkedVar", "@FLD@Strings"};
// Size, attributes and time are named by their typed fields here: @FLD@FileSize, @FLD@FileAttr and
// @FLD@FileTime. The attributes are included, unlike in the files table, where that column keeps
// its text field.
const char* const kTempFilesList2[] = {"BASE", "@FLD@RunBefore", "@FLD@RunAfter", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@FileIn", "@FLD@FileDir", "@FLD@FileSize", "@FLD@FileAttr", "@FLD@FileTime", "@FLD@ExecArgs", "@FLD@WrkDir", "@FLD@LinkedVar", "@FLD@FileOut", "@FLD@Strings"};
const char* const kTempFilesList3[] = {"Base", "Run before", "Run after", "Check\r\nInst. order", "Inst. Mode", "OS version", "Language", "Condition", "Source file", "Output folder", "Size", "Attributes", "Time", "Run arguments", "Run working directory", "Linked variable", "Output name", "Strings"};
} // namespace
// 37 fields against 36 for files: five more (@FLD@RunBefore, @FLD@RunAfter, @FLD@ExecArgs,
// @FLD@WrkDir, @FLD@LinkedVar) and four fewer (@FLD@FileITimeS, @FLD@FileITime, @FLD@FileExecId,
// @FLD@OldNames). Rows that move between the two kinds have to be copied by field name; by index,
// field 4 would put @FLD@Lng into @FLD@InstMode, as both are strings.
const ColumnDefinitionTable ColumnDef_TempFiles = {37, 18, kTempFilesFields, kTempFilesAttrs, kTempFilesList1, kTempFilesList2, kTempFilesList3};
namespace {
// ---- Links ----
const TColumnField kLinksFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftInstallOrder, 16, "@FLD@InstIx", InstallOrderCompare},
    {ftString, 0, "@FLD@InstMode", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@Caption", nullptr},
    {ftString, 0, "@FLD@FileDir", nullptr},
    {ftString, 0, "@FLD@LinkLinked", nullptr},
    {ftString, 0, "@FLD@ExecArgs", nullptr},
    {ftString, 0, "@FLD@WrkDir", nullptr},
    {ftString, 0, "@FLD@Icon", nullptr},
    {ftString, 0, "@FLD@IconIx", nullptr},
    {ftString, 0, "@FLD@ShowMode", nullptr},
    {ftString, 0, "@FLD@HotKey", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "@FLD@Alias", nullptr},
    {ftInteger, 0, "@FLD@IconIxInt", nullptr},
    {ftInteger, 0, "@FLD@ShowModeInt", nullptr},
    {ftInteger, 0, "@FLD@HotKeyInt", nullptr},
    {ftInteger, 0, "@FLD@FileLinkId", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftString, 0, "@FLD@OldNames", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
};
// Sixteen filled entries for fields 0 to 15, then ten defaults for the fields behind them. The
// widest column, 260, is field 8, @FLD@LinkLinked.
const ColumnAttributes kLinksAttrs[] = {
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 0, 4},
    {72, 0xE6F0FA, 0x8080F0, 0xA8000000, 0x900, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x80000000, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0x0, 0x80000800, 2, 1, 2, 4},
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFAFFF5, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {260, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {18, 0xFFFFFF, 0xC0C0C0, 0x0, 0x900, 0x80000800, 2, 2, 2, 4},
    {80, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kLinksList1[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@Caption", "@FLD@FileDir", "@FLD@LinkLinked", "@FLD@ExecArgs", "@FLD@WrkDir", "@FLD@Icon", "@FLD@IconIx", "@FLD@ShowMode", "@FLD@HotKey", "@FLD@Strings"};
// One place differs from the first list: the icon index is taken from the integer @FLD@IconIxInt
// instead of its text. Show mode and hot key keep their text fields, although the record also
// carries @FLD@ShowModeInt and @FLD@HotKeyInt.
const char* const kLinksList2[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@Caption", "@FLD@FileDir", "@FLD@LinkLinked", "@FLD@ExecArgs", "@FLD@WrkDir", "@FLD@Icon", "@FLD@IconIxInt", "@FLD@ShowMode", "@FLD@HotKey", "@FLD@Strings"};
const char* const kLinksList3[] = {"Base", "Check\r\nInst. order", "Inst. Mode", "OS version", "Language", "Condition", "Caption", "Output folder", "Linked file", "Arguments", "Working directory", "Icon file", "Icon index", "Show mode", "Hot key", "Strings"};
} // namespace
// Of the 26 fields, ten have no column of their own. Two of these are id fields used by
// IdSlotTable: @FLD@FileLinkId in slot 1 and @FLD@CptnNum, which goes with the text in
// @FLD@Caption, in slot 2. Renaming one of them has to reach that table as well.
const ColumnDefinitionTable ColumnDef_Links = {26, 16, kLinksFields, kLinksAttrs, kLinksList1, kLinksList2, kLinksList3};
namespace {
// ---- Regs ----
const TColumnField kRegsFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftInstallOrder, 16, "@FLD@InstIx", InstallOrderCompare},
    {ftString, 0, "@FLD@InstMode", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@RegKey", nullptr},
    {ftString, 0, "@FLD@RegValName", nullptr},
    {ftString, 0, "@FLD@RegValType", nullptr},
    {ftString, 0, "@FLD@RegValData", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "@FLD@Alias", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftInteger, 0, "@FLD@DataNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftString, 0, "@FLD@OldNames", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
};
// Filled for the first eleven fields, from BASE to @FLD@Strings. The key column, field 6, gets
// 240; the six fields after @FLD@Strings have no column.
const ColumnAttributes kRegsAttrs[] = {
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 0, 4},
    {72, 0xE6F0FA, 0x8080F0, 0xA8000000, 0x900, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x80000000, 0xA00, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0x0, 0x80000800, 2, 1, 2, 4},
    {240, 0xFAFFF5, 0xC0C0C0, 0x81000000, 0x800, 0x400, 4, 4, 2, 2},
    {180, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {66, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {180, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kRegsList1[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@RegKey", "@FLD@RegValName", "@FLD@RegValType", "@FLD@RegValData", "@FLD@Strings"};
// Equal to the first list, entry for entry, because no column of this table has a typed field to
// replace its text. It is still needed in full: the definition holds a pointer to each list and
// one common length for them.
const char* const kRegsList2[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@RegKey", "@FLD@RegValName", "@FLD@RegValType", "@FLD@RegValData", "@FLD@Strings"};
const char* const kRegsList3[] = {"Base", "Check\r\nInst. order", "Inst. Mode", "OS version", "Language", "Condition", "Key", "Value name", "Value type", "Value data", "Strings"};
} // namespace
// 17 fields and 11 columns. @FLD@DataNum is the id field that IdSlotTable pairs with the text in
// @FLD@RegValData, so the two fields belong together although only the data is shown.
const ColumnDefinitionTable ColumnDef_Regs = {17, 11, kRegsFields, kRegsAttrs, kRegsList1, kRegsList2, kRegsList3};
namespace {
// ---- Executions ----
const TColumnField kExecutionsFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftBoolean, 0, "@FLD@ExecSwitch", nullptr},
    {ftBoolean, 0, "@FLD@ExecSelected", nullptr},
    {ftBoolean, 0, "@FLD@ExecWait", nullptr},
    {ftInstallOrder, 16, "@FLD@InstIx", InstallOrderCompare},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@ExecTimeS", nullptr},
    {ftString, 0, "@FLD@ExecSource", nullptr},
    {ftString, 0, "@FLD@ExecPath", nullptr},
    {ftString, 0, "@FLD@ExecArgs", nullptr},
    {ftString, 0, "@FLD@WrkDir", nullptr},
    {ftString, 0, "@FLD@LinkedVar", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftInteger, 0, "@FLD@FileExecId", nullptr},
    {ftString, 0, "@FLD@LinkLinked", nullptr},
    {ftString, 0, "@FLD@Caption", nullptr},
    {ftInteger, 0, "@FLD@ExecTimeI", nullptr},
    {ftInteger, 0, "@FLD@ExecModeI", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftString, 0, "@FLD@ExecImage", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
    {ftInteger, 0, "@FLD@FileIdRef", nullptr},
};
// Four boolean fields lead the record, so @FLD@InstIx is field 4 here and not 1, and its entry
// with width 72 is the fifth. There is no @FLD@InstMode in this kind, which leaves three narrow
// columns of 18 after it where files, shortcuts and registry values have four.
const ColumnAttributes kExecutionsAttrs[] = {
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 0, 4},
    {16, 0x80FF80, 0xC0C0C0, 0x80000000, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xFFFF80, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {72, 0xE6F0FA, 0x8080F0, 0xA8000000, 0x900, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0x0, 0x80000800, 2, 1, 2, 4},
    {120, 0xFAFFF5, 0xD1DE00, 0x88000000, 0x800, 0x400, 4, 4, 2, 2},
    {240, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {240, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {140, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {140, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {90, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kExecutionsList1[] = {"BASE", "@FLD@ExecSwitch", "@FLD@ExecSelected", "@FLD@ExecWait", "@FLD@InstIx", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@ExecTimeS", "@FLD@ExecSource", "@FLD@ExecPath", "@FLD@ExecArgs", "@FLD@WrkDir", "@FLD@LinkedVar", "@FLD@Strings"};
// @FLD@ExecTimeS stays the text field in this list too, although the record holds an integer
// @FLD@ExecTimeI. The two lists of this table are therefore equal.
const char* const kExecutionsList2[] = {"BASE", "@FLD@ExecSwitch", "@FLD@ExecSelected", "@FLD@ExecWait", "@FLD@InstIx", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@ExecTimeS", "@FLD@ExecSource", "@FLD@ExecPath", "@FLD@ExecArgs", "@FLD@WrkDir", "@FLD@LinkedVar", "@FLD@Strings"};
const char* const kExecutionsList3[] = {"Base", "Selectable", "Selected", "Wait", "Check\r\nInst. order", "OS version", "Language", "Condition", "Execution time", "Source", "Command", "Arguments", "Working directory", "Linked variable", "Strings"};
} // namespace
// 25 fields, 15 columns. @FLD@Caption and @FLD@CptnNum are among the ten without a column; slot 2
// of IdSlotTable uses them in a way of its own, with the caption as the field for the key and no
// text field at all.
const ColumnDefinitionTable ColumnDef_Executions = {25, 15, kExecutionsFields, kExecutionsAttrs, kExecutionsList1, kExecutionsList2, kExecutionsList3};
namespace {
// ---- IniEntries ----
const TColumnField kIniEntriesFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftInstallOrder, 16, "@FLD@InstIx", InstallOrderCompare},
    {ftString, 0, "@FLD@InstMode", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@FileIn", nullptr},
    {ftString, 0, "@FLD@INISec", nullptr},
    {ftString, 0, "@FLD@INIValName", nullptr},
    {ftString, 0, "@FLD@INIValData", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "@FLD@Alias", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftInteger, 0, "@FLD@INIWModeI", nullptr},
    {ftInteger, 0, "@FLD@DataNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftString, 0, "@FLD@OldNames", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
};
// Eleven filled entries. The four columns of the INI value itself (file, section, name, data) are
// fields 6 to 9 and share the width 120.
const ColumnAttributes kIniEntriesAttrs[] = {
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 0, 4},
    {72, 0xE6F0FA, 0x8080F0, 0xA8000000, 0x900, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x80000000, 0xA00, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0x0, 0x80000800, 2, 1, 2, 4},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kIniEntriesList1[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@FileIn", "@FLD@INISec", "@FLD@INIValName", "@FLD@INIValData", "@FLD@Strings"};
const char* const kIniEntriesList2[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@FileIn", "@FLD@INISec", "@FLD@INIValName", "@FLD@INIValData", "@FLD@Strings"};
const char* const kIniEntriesList3[] = {"Base", "Check\r\nInst. order", "Inst. Mode", "OS version", "Language", "Condition", "INI file", "Section", "Value name", "Value data", "Strings"};
} // namespace
// 18 fields, 11 columns. @FLD@INIWModeI is an example of a field that lives only in the record: it
// has neither an entry in the lists nor filled attributes, so a grid shows nothing of it.
const ColumnDefinitionTable ColumnDef_IniEntries = {18, 11, kIniEntriesFields, kIniEntriesAttrs, kIniEntriesList1, kIniEntriesList2, kIniEntriesList3};
namespace {
// ---- SpecialSystemChanges ----
const TColumnField kSpecialSystemChangesFields[] = {
    {ftBoolean, 0, "BASE", nullptr},
    {ftInstallOrder, 16, "@FLD@InstIx", InstallOrderCompare},
    {ftString, 0, "@FLD@InstMode", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@TypeS", nullptr},
    {ftString, 0, "@FLD@DisplayName", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@Parameters", nullptr},
    {ftString, 0, "@FLD@SysChgS1", nullptr},
    {ftString, 0, "@FLD@SysChgS2", nullptr},
    {ftString, 0, "@FLD@SysChgS3", nullptr},
    {ftString, 0, "@FLD@SysChgS4", nullptr},
    {ftString, 0, "@FLD@SysChgS5", nullptr},
    {ftString, 0, "@FLD@SysChgS6", nullptr},
    {ftString, 0, "@FLD@SysChgS7", nullptr},
    {ftString, 0, "@FLD@SysChgS8", nullptr},
    {ftString, 0, "@FLD@SysChgS9", nullptr},
    {ftString, 0, "@FLD@SysChgS10", nullptr},
    {ftString, 0, "@FLD@SysChgS11", nullptr},
    {ftString, 0, "@FLD@SysChgS12", nullptr},
    {ftString, 0, "@FLD@SysChgS13", nullptr},
    {ftString, 0, "@FLD@SysChgS14", nullptr},
    {ftString, 0, "@FLD@SysChgS15", nullptr},
    {ftString, 0, "@FLD@SysChgS16", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "@FLD@Caption", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
    {ftInteger, 0, "@FLD@Verb1Num", nullptr},
    {ftInteger, 0, "@FLD@Verb2Num", nullptr},
    {ftInteger, 0, "@FLD@Verb3Num", nullptr},
    {ftInteger, 0, "@FLD@Verb4Num", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftInteger, 0, "@FLD@Mode", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftInteger, 0, "@FLD@TypeI", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
};
// Only the first eight of 38 entries are filled. The remaining 30 are written out all the same,
// since the array has to be as long as the field array for an index to be valid in both.
const ColumnAttributes kSpecialSystemChangesAttrs[] = {
    {12, 0xFFFFFF, 0x10DFFFFF, 0xC000000, 0x40000000, 0x80000400, 0, 0, 0, 4},
    {72, 0xE6F0FA, 0x8080F0, 0xA8000000, 0x900, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x80000000, 0xA00, 0x80000800, 2, 4, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0xA00, 0x80000800, 2, 1, 2, 4},
    {18, 0xDFFFFF, 0xC0C0C0, 0x0, 0x0, 0x80000800, 2, 1, 2, 4},
    {180, 0xFAFFF5, 0xD1DE00, 0x80000000, 0x800, 0x400, 4, 4, 1, 2},
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 1, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kSpecialSystemChangesList1[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@TypeS", "@FLD@DisplayName"};
const char* const kSpecialSystemChangesList2[] = {"BASE", "@FLD@InstIx", "@FLD@InstMode", "@FLD@OS", "@FLD@Lng", "@FLD@Condition", "@FLD@TypeS", "@FLD@DisplayName"};
const char* const kSpecialSystemChangesList3[] = {"Base", "Check\r\nInst. order", "Inst. Mode", "OS version", "Language", "Condition", "Action", "Description"};
} // namespace
// Most of this record is out of sight: 38 fields, 8 columns. The two texts at the end of the lists
// are derived, as UpdateSysChangeDisplay sets @FLD@TypeS and @FLD@DisplayName from @FLD@TypeI and
// @FLD@SysChgS1; a change to those two fields shows in the grid only after that call. Slots 7 to
// 10 of IdSlotTable take their texts from @FLD@SysChgS6, S9, S12 and S15.
const ColumnDefinitionTable ColumnDef_SpecialSystemChanges = {38, 8, kSpecialSystemChangesFields, kSpecialSystemChangesAttrs, kSpecialSystemChangesList1, kSpecialSystemChangesList2, kSpecialSystemChangesList3};
namespace {
// ---- EmbeddedFonts ----
const TColumnField kEmbeddedFontsFields[] = {
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@FileIn", nullptr},
    {ftString, 0, "@FLD@FntName", nullptr},
    {ftString, 0, "@FLD@FntResName", nullptr},
    {ftString, 0, "@FLD@FntCharset", nullptr},
};
// Each of the six fields has a filled entry, because each of them is also a column. The record has
// no BASE and no @FLD@InstIx field, so field 0 is already the language.
const ColumnAttributes kEmbeddedFontsAttrs[] = {
    {100, 0xDFFFFF, 0xDEFFFF, 0x88000000, 0xA00, 0x800, 2, 1, 2, 4},
    {100, 0xDFFFFF, 0xDEFFFF, 0x88000000, 0x0, 0x800, 2, 1, 2, 4},
    {140, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {180, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
};
const char* const kEmbeddedFontsList1[] = {"@FLD@Lng", "@FLD@Condition", "@FLD@FileIn", "@FLD@FntName", "@FLD@FntResName", "@FLD@FntCharset"};
const char* const kEmbeddedFontsList2[] = {"@FLD@Lng", "@FLD@Condition", "@FLD@FileIn", "@FLD@FntName", "@FLD@FntResName", "@FLD@FntCharset"};
const char* const kEmbeddedFontsList3[] = {"Language", "Condition", "Source file", "Typeface name", "Full Name", "Available charsets"};
} // namespace
// Both counts are 6: field number and column number are the same here. A new field without a
// column would have to go to the end to keep it so.
const ColumnDefinitionTable ColumnDef_EmbeddedFonts = {6, 6, kEmbeddedFontsFields, kEmbeddedFontsAttrs, kEmbeddedFontsList1, kEmbeddedFontsList2, kEmbeddedFontsList3};
namespace {
// ---- Folders ----
const TColumnField kFoldersFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "Value", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@InstIx", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftString, 0, "BGroups", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@AltValue", nullptr},
};
const char* const kFoldersList1[] = {"Name", "Value", "Desc"};
const char* const kFoldersList2[] = {"Name", "Value", "Desc"};
// A heading need not resemble its field: "Path" stands over the field Value. Code has to look for
// the field name, as the heading is only text for display.
const char* const kFoldersList3[] = {"Name", "Path", "Description"};
} // namespace
// The attribute pointer is null, so whoever reads a definition has to test it before indexing.
// Three tables of the catalogue share this one definition: the folders of files, of temporary
// files and of registry values. @FLD@InstIx is a plain integer here, not an install-order cell,
// and so does not get InstallOrderCompare from SetItemCellRoutines.
const ColumnDefinitionTable ColumnDef_Folders = {10, 3, kFoldersFields, nullptr, kFoldersList1, kFoldersList2, kFoldersList3};
namespace {
// ---- LinksFolders ----
const TColumnField kLinksFoldersFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "Value", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@InstIx", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},
    {ftString, 0, "BGroups", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@AltValue", nullptr},
};
const char* const kLinksFoldersList1[] = {"Name", "Value", "Desc"};
const char* const kLinksFoldersList2[] = {"Name", "Value", "Desc"};
const char* const kLinksFoldersList3[] = {"Name", "Path", "Description"};
} // namespace
// Nearly the same as ColumnDef_Folders, with the same ten names, but fields 6 and 7 have changed
// places: @FLD@Lng comes before @FLD@Condition here. Both are strings, so CopyRecordCells between
// the two kinds would accept the pair and put a condition into the language field. Such a copy has
// to go by name.
const ColumnDefinitionTable ColumnDef_LinksFolders = {10, 3, kLinksFoldersFields, nullptr, kLinksFoldersList1, kLinksFoldersList2, kLinksFoldersList3};
namespace {
// ---- Types ----
const TColumnField kTypesFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "Extra", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftString, 0, "BGroups", nullptr},
};
// Three filled entries for Name, Extra and Desc, in the order of the fields. BGroups, field 3, is
// the one left at the defaults.
const ColumnAttributes kTypesAttrs[] = {
    {120, 0xDEFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {10, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {240, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
};
const char* const kTypesList1[] = {"Name", "Desc", ""};
const char* const kTypesList2[] = {"Name", "Desc", "Desc"};
const char* const kTypesList3[] = {"Name", "", "Description"};
} // namespace
// Four fields and three columns. BGroups has no column in this grid; it is kept in the record
// only.
const ColumnDefinitionTable ColumnDef_Types = {4, 3, kTypesFields, kTypesAttrs, kTypesList1, kTypesList2, kTypesList3};
namespace {
// ---- Groups ----
const TColumnField kGroupsFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftBoolean, 0, "Fix", nullptr},
    {ftString, 0, "ESize", nullptr},
    {ftString, 0, "BGroups", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Lng", nullptr},
    {ftInteger, 0, "@FLD@InstIx", nullptr},
    {ftInteger, 0, "@FLD@Mode", nullptr},
    {ftString, 0, "@FLD@VersionS", nullptr},
    {ftInteger, 0, "@FLD@CabinetId", nullptr},
};
// Two filled entries, both 240 wide, for Name and Desc. The other ten belong to fields that the
// lists leave out.
const ColumnAttributes kGroupsAttrs[] = {
    {240, 0xDEFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {240, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kGroupsList1[] = {"Name", "Desc"};
const char* const kGroupsList2[] = {"Name", "Desc"};
const char* const kGroupsList3[] = {"Name", "Description"};
} // namespace
// 12 fields, 2 columns. @FLD@CabinetId is the field through which a group refers to an additional
// cabinet: slot 7 has the same field name for files, temporary files, groups and the cabinet list
// itself, so renaming it in one kind only would break the set apart.
const ColumnDefinitionTable ColumnDef_Groups = {12, 2, kGroupsFields, kGroupsAttrs, kGroupsList1, kGroupsList2, kGroupsList3};
namespace {
// ---- AdditionalCabs ----
const TColumnField kAdditionalCabsFields[] = {
    {ftString, 0, "@FLD@FileOut", nullptr},
    {ftString, 0, "@FLD@URL", nullptr},
    {ftInteger, 0, "@FLD@CabinetId", nullptr},
    {ftInteger, 0, "@FLD@RealCabinetId", nullptr},
    {ftString, 0, "@FLD@FullOutPath", nullptr},
    {ftString, 0, "@FLD@BuildMapS", nullptr},
    {ftInteger, 0, "@FLD@BuildMapMode", nullptr},
    {ftBoolean, 0, "@FLD@Required", nullptr},
    {ftBoolean, 0, "@FLD@SkipOnErr", nullptr},
    {ftString, 0, "@FLD@UserName", nullptr},
    {ftString, 0, "@FLD@Password", nullptr},
    {ftString, 0, "@FLD@DisplayName", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
};
// Filled attributes do not make a column by themselves: @FLD@URL has an entry of width 160, yet
// the lists name only @FLD@FileOut. The lists decide what is a column, and the attributes only
// describe the field.
const ColumnAttributes kAdditionalCabsAttrs[] = {
    {400, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {160, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kAdditionalCabsList1[] = {"@FLD@FileOut"};
const char* const kAdditionalCabsList2[] = {"@FLD@FileOut"};
const char* const kAdditionalCabsList3[] = {"Output file name"};
} // namespace
// 19 fields but a single column. @FLD@CptnNum and @FLD@DefValueNum are id fields whose keys fall
// into the same section as those of ColumnDef_ExtensionCabs; the two kinds are told apart by their
// key prefixes alone.
const ColumnDefinitionTable ColumnDef_AdditionalCabs = {19, 1, kAdditionalCabsFields, kAdditionalCabsAttrs, kAdditionalCabsList1, kAdditionalCabsList2, kAdditionalCabsList3};
namespace {
// ---- ExtensionCabs ----
const TColumnField kExtensionCabsFields[] = {
    {ftBoolean, 0, "@FLD@Required", nullptr},
    {ftBoolean, 0, "@FLD@SkipOnErr", nullptr},
    {ftBoolean, 0, "@FLD@Expand", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@URL", nullptr},
    {ftString, 0, "@FLD@UserName", nullptr},
    {ftString, 0, "@FLD@Password", nullptr},
    {ftString, 0, "@FLD@DisplayName", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
    {ftString, 0, "@FLD@Version", nullptr},
};
// The one filled entry is the fourth, as Name is field 3 behind three booleans. The empty entries
// before it are needed to bring it to that index.
const ColumnAttributes kExtensionCabsAttrs[] = {
    {},
    {},
    {},
    {160, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 1, 2},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
};
const char* const kExtensionCabsList1[] = {"Name", "", "", ""};
const char* const kExtensionCabsList2[] = {"Name", "@FLD@SkipOnErr", "@FLD@Expand", "Name"};
const char* const kExtensionCabsList3[] = {"", "", "", "Part"};
} // namespace
// 16 fields. The first 15 are the same, in the same order and of the same types, as those of
// ColumnDef_UserVarsURL; only @FLD@Version at the end is extra. A field inserted anywhere before
// it in one of the two arrays would end that match.
const ColumnDefinitionTable ColumnDef_ExtensionCabs = {16, 4, kExtensionCabsFields, kExtensionCabsAttrs, kExtensionCabsList1, kExtensionCabsList2, kExtensionCabsList3};
namespace {
// ---- Paths ----
const TColumnField kPathsFields[] = {
    {ftString, 0, "Value", nullptr},
    {ftString, 0, "Desc", nullptr},
};
// Both fields are columns of the same width, 200, so the array has no default entries.
const ColumnAttributes kPathsAttrs[] = {
    {200, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {200, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
};
const char* const kPathsList1[] = {"Value", "Desc"};
const char* const kPathsList2[] = {"Value", "Desc"};
const char* const kPathsList3[] = {"Path", "Description"};
} // namespace
// The smallest kind of record that still has a grid: two strings, no id field and no entry in
// IdSlotTable, so ApplyIdSlots leaves its slots alone.
const ColumnDefinitionTable ColumnDef_Paths = {2, 2, kPathsFields, kPathsAttrs, kPathsList1, kPathsList2, kPathsList3};
namespace {
// ---- UserFlds ----
const TColumnField kUserFldsFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "Extra", nullptr},
    {ftString, 0, "Desc", nullptr},
};
const ColumnAttributes kUserFldsAttrs[] = {
    {80, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x0, 0x400, 4, 4, 1, 2},
    {70, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x0, 0x400, 4, 4, 1, 2},
};
const char* const kUserFldsList1[] = {"Name", "Desc", "Extra"};
const char* const kUserFldsList2[] = {"Name", "Desc", "Extra"};
const char* const kUserFldsList3[] = {"Name", "", "Description"};
} // namespace
// Used for two tables of the catalogue, Info_UserFlds and Info_UserFldsIntro. What is changed here
// changes both grids and both records.
const ColumnDefinitionTable ColumnDef_UserFlds = {3, 3, kUserFldsFields, kUserFldsAttrs, kUserFldsList1, kUserFldsList2, kUserFldsList3};
namespace {
// ---- ExVersions ----
const TColumnField kExVersionsFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftInteger, 0, "ModeI", nullptr},
    {ftString, 0, "Mode", nullptr},
    {ftString, 0, "@FLD@Caption", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
    {ftString, 0, "BGroups", nullptr},
    {ftString, 0, "CGroups", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
};
// The filled entries are 0 and 2, with a default one between them for ModeI, which is not a
// column. Closing this gap would give the width of Mode to ModeI.
const ColumnAttributes kExVersionsAttrs[] = {
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
};
const char* const kExVersionsList1[] = {"Name", "Mode", ""};
const char* const kExVersionsList2[] = {"Name", "Mode", "Mode"};
const char* const kExVersionsList3[] = {"Product", "", "Updating action"};
} // namespace
// 8 fields, 3 columns. ModeI and Mode are two fields, an integer and a text, and only the text is
// named in the lists, so code that changes the integer has to set the text as well for the grid to
// show it.
const ColumnDefinitionTable ColumnDef_ExVersions = {8, 3, kExVersionsFields, kExVersionsAttrs, kExVersionsList1, kExVersionsList2, kExVersionsList3};
namespace {
// ---- SupportDLL ----
const TColumnField kSupportDLLFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@ProcName", nullptr},
    {ftString, 0, "Desc", nullptr},
};
// One filled entry for Name, with the whole width of 200. @FLD@ProcName and Desc have defaults, as
// neither is a column.
const ColumnAttributes kSupportDLLAttrs[] = {
    {200, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
};
const char* const kSupportDLLList1[] = {"Name"};
const char* const kSupportDLLList2[] = {"Name"};
const char* const kSupportDLLList3[] = {"DLL"};
} // namespace
// Three fields and one column, so a row of the grid shows only the first of its three strings.
const ColumnDefinitionTable ColumnDef_SupportDLL = {3, 1, kSupportDLLFields, kSupportDLLAttrs, kSupportDLLList1, kSupportDLLList2, kSupportDLLList3};
namespace {
// ---- Sel ----
const TColumnField kSelFields[] = {
    {ftBoolean, 0, "Selected", nullptr},
    {ftString, 0, "VarOn", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftInteger, 0, "SelIx", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
};
// The entry for Name, field 3, is filled with width 60 although the lists leave Name out. The
// three listed fields are 0, 1 and 2.
const ColumnAttributes kSelAttrs[] = {
    {16, 0xFFFF, 0xDEFFFF, 0x8000000, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {60, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
};
const char* const kSelList1[] = {"Selected", "VarOn", "Desc"};
const char* const kSelList2[] = {"Selected", "VarOn", "Desc"};
const char* const kSelList3[] = {"Selected", "On value", "Description"};
} // namespace
// Shared by Info_Sel1, Info_Sel2 and Info_Sel3, which differ only in their section and grid. Rows
// of these three tables can be copied field by field, since equal indexes mean equal fields in
// them.
const ColumnDefinitionTable ColumnDef_Sel = {7, 3, kSelFields, kSelAttrs, kSelList1, kSelList2, kSelList3};
namespace {
// ---- Opt ----
const TColumnField kOptFields[] = {
    {ftBoolean, 0, "Selected", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "VarOn", nullptr},
    {ftString, 0, "VarOff", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftString, 0, "@FLD@OS", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
};
// The filled entries are the first five. Both value columns, VarOn and VarOff, have the same width
// of 54.
const ColumnAttributes kOptAttrs[] = {
    {16, 0xFFFF, 0xDEFFFF, 0x8000000, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {54, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {54, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {100, 0xFFFFFF, 0xDEFFFF, 0x8000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
};
const char* const kOptList1[] = {"Selected", "Name", "VarOn", "VarOff", "Desc"};
const char* const kOptList2[] = {"Selected", "Name", "VarOn", "VarOff", "Desc"};
const char* const kOptList3[] = {"Selected", "Linked variable", "On value", "Off value", "Description"};
} // namespace
// Shared by Info_Opt1, Info_Opt2 and Info_Opt3. It has seven fields like ColumnDef_Sel, but in
// another order: field 1 is Name here and VarOn there. As both are strings, a copy by index from
// one kind to the other would mix them up unnoticed.
const ColumnDefinitionTable ColumnDef_Opt = {7, 5, kOptFields, kOptAttrs, kOptList1, kOptList2, kOptList3};
namespace {
// ---- Images ----
const TColumnField kImagesFields[] = {
    {ftBoolean, 0, "@FLD@Embedded", nullptr},
    {ftBytes, 4, "DIB", nullptr},
    {ftString, 0, "REFNAME", nullptr},
    {ftString, 0, "IMGINFO", nullptr},
    {ftInteger, 0, "INDEX", nullptr},
    {ftInteger, 0, "STATE", nullptr},
    {ftInteger, 0, "MASKCOLOR", nullptr},
    {ftBuffer, 0, "MINFO", nullptr},
};
// Each of the first four fields has a column, the last four have none. The second entry gives 120
// to the picture cell, whose four bytes are a handle and not the picture.
const ColumnAttributes kImagesAttrs[] = {
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {200, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
};
const char* const kImagesList1[] = {"@FLD@Embedded", "DIB", "REFNAME", "IMGINFO"};
const char* const kImagesList2[] = {"@FLD@Embedded", "DIB", "REFNAME", "IMGINFO"};
const char* const kImagesList3[] = {"Embedded", "Image", "Name", "Image informations"};
} // namespace
// DIB is a byte field of size 4, the least that IsRowObjectField accepts: the cell is just large
// enough for the 32-bit handle of the object store. A smaller size, or another name, would turn it
// into plain bytes that are copied and saved as they are. MINFO is a buffer field and goes through
// the buffer branch of CopyCellValue.
const ColumnDefinitionTable ColumnDef_Images = {8, 4, kImagesFields, kImagesAttrs, kImagesList1, kImagesList2, kImagesList3};
namespace {
// ---- Icons ----
const TColumnField kIconsFields[] = {
    {ftBytes, 232, "DCBMPMASK_ICON", nullptr},
    {ftInteger, 0, "INDEX", nullptr},
    {ftInteger, 0, "STATE", nullptr},
    {ftInteger, 0, "MASKCOLOR", nullptr},
    {ftBuffer, 0, "MINFO", nullptr},
    {ftBuffer, 0, "FILEMINFO", nullptr},
};
} // namespace
// A table without any grid: no columns, and null for the attributes and all three lists, so a
// reader must go by the zero count before touching them. In the 232 bytes of DCBMPMASK_ICON the
// object store uses the first four for its handle.
const ColumnDefinitionTable ColumnDef_Icons = {6, 0, kIconsFields, nullptr, nullptr, nullptr, nullptr};
namespace {
// ---- Langs ----
const TColumnField kLangsFields[] = {
    {ftString, 0, "Desc", nullptr},
    {ftString, 0, "Code", nullptr},
    {ftString, 0, "@FLD@LNGCharset", nullptr},
    {ftInteger, 0, "@FLD@LNGCharsetNum", nullptr},
};
// Three filled entries; the fourth field, @FLD@LNGCharsetNum, is the number that goes with the
// text in @FLD@LNGCharset and has no column.
const ColumnAttributes kLangsAttrs[] = {
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {40, 0xDFFFFF, 0xC0C0C0, 0x0, 0x400, 0x400, 4, 4, 2, 2},
    {90, 0xFFFFFF, 0xC0C0C0, 0x0, 0x400, 0x400, 4, 4, 2, 2},
    {},
};
const char* const kLangsList1[] = {"Desc", "Code", "@FLD@LNGCharset"};
const char* const kLangsList2[] = {"Desc", "Code", "@FLD@LNGCharset"};
const char* const kLangsList3[] = {"Language", "Code", "Charset"};
} // namespace
// Shared by three tables: Info_ProjectLangs, Info_LangCatalogue and Info_LangWork. Because their
// records are alike, rows can pass between them by index, and a new field appears in all three at
// once.
const ColumnDefinitionTable ColumnDef_Langs = {4, 3, kLangsFields, kLangsAttrs, kLangsList1, kLangsList2, kLangsList3};
namespace {
// ---- Pages ----
const TColumnField kPagesFields[] = {
    {ftBoolean, 0, "OnOff", nullptr},
    {ftInteger, 0, "Type", nullptr},
    {ftString, 0, "@FLD@Var", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "Desc", nullptr},
};
// Five fields, five columns, no default entries. Type is an integer field that is listed directly,
// without a text field beside it.
const ColumnAttributes kPagesAttrs[] = {
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {60, 0xDFFFFF, 0xC0C0C0, 0x0, 0x400, 0x400, 4, 4, 2, 2},
    {90, 0xFFFFFF, 0xC0C0C0, 0x0, 0x400, 0x400, 4, 4, 2, 2},
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x400, 0x400, 4, 4, 2, 2},
};
const char* const kPagesList1[] = {"OnOff", "Type", "@FLD@Var", "Name", "Desc"};
const char* const kPagesList2[] = {"OnOff", "Type", "@FLD@Var", "Name", "Desc"};
const char* const kPagesList3[] = {"Enabled", "Type", "Condition", "Name", "Description"};
} // namespace
// Both counts are 5. The heading "Condition" belongs to the field @FLD@Var here, while other kinds
// have it over @FLD@Condition, so the heading says nothing about the field's name.
const ColumnDefinitionTable ColumnDef_Pages = {5, 5, kPagesFields, kPagesAttrs, kPagesList1, kPagesList2, kPagesList3};
namespace {
// ---- FileFilters ----
const TColumnField kFileFiltersFields[] = {
    {ftString, 0, "FilterName", nullptr},
    {ftString, 0, "FilterDef", nullptr},
};
const ColumnAttributes kFileFiltersAttrs[] = {
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x400, 0x400, 4, 4, 2, 2},
};
const char* const kFileFiltersList1[] = {"FilterName", "FilterDef"};
const char* const kFileFiltersList2[] = {"FilterName", "FilterDef"};
const char* const kFileFiltersList3[] = {"Description", "Definition"};
} // namespace
// Both counts are 2, and both fields are strings. The catalogue gives this table no grid name, so
// CreateProjectItemTables creates it without a grid.
const ColumnDefinitionTable ColumnDef_FileFilters = {2, 2, kFileFiltersFields, kFileFiltersAttrs, kFileFiltersList1, kFileFiltersList2, kFileFiltersList3};
namespace {
// ---- UserVars ----
const TColumnField kUserVarsFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "Value", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@DataNum", nullptr},
};
const ColumnAttributes kUserVarsAttrs[] = {
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {180, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {},
};
const char* const kUserVarsList1[] = {"Name", "Value", "Dst", "Desc"};
const char* const kUserVarsList2[] = {"Name", "Value", "Dst", "Desc"};
const char* const kUserVarsList3[] = {"Name", "Value", "Destination", "Description"};
} // namespace
// Definition of the table at index 0 of the user-variable pool. @FLD@DataNum has no column; slot 3
// of IdSlotTable pairs it with the text in Value.
const ColumnDefinitionTable ColumnDef_UserVars = {5, 4, kUserVarsFields, kUserVarsAttrs, kUserVarsList1, kUserVarsList2, kUserVarsList3};
namespace {
// ---- UserVarsConditional ----
const TColumnField kUserVarsConditionalFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@Condition", nullptr},
    {ftString, 0, "@FLD@List", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@CondType", nullptr},
    {ftInteger, 0, "@FLD@DataNum", nullptr},
    {ftInteger, 0, "@FLD@ListNum", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
};
// Filled for the six listed fields. The four integers at the end are numbers that belong to fields
// before them and have default entries.
const ColumnAttributes kUserVarsConditionalAttrs[] = {
    {300, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {180, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {},
    {},
    {},
    {},
};
const char* const kUserVarsConditionalList1[] = {"Name", "@FLD@Condition", "@FLD@List", "Default", "Dst", "Desc"};
const char* const kUserVarsConditionalList2[] = {"Name", "@FLD@Condition", "@FLD@List", "Default", "Dst", "Desc"};
const char* const kUserVarsConditionalList3[] = {"Name", "Common condition", "List", "Default value", "Destination", "Description"};
} // namespace
// Index 1 of the pool, with 10 fields and 6 columns. Two of its texts have ids of their own in
// IdSlotTable: @FLD@Condition by @FLD@DataNum in slot 3 and Default by @FLD@DefValueNum in slot 6.
// They share a section and so need different prefixes, kTagData and kTagDflt.
const ColumnDefinitionTable ColumnDef_UserVarsConditional = {10, 6, kUserVarsConditionalFields, kUserVarsConditionalAttrs, kUserVarsConditionalList1, kUserVarsConditionalList2, kUserVarsConditionalList3};
namespace {
// ---- UserVarsExpression ----
const TColumnField kUserVarsExpressionFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@Expression", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@DataNum", nullptr},
};
const ColumnAttributes kUserVarsExpressionAttrs[] = {
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {180, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {},
};
const char* const kUserVarsExpressionList1[] = {"Name", "@FLD@Expression", "Dst", "Desc"};
const char* const kUserVarsExpressionList2[] = {"Name", "@FLD@Expression", "Dst", "Desc"};
const char* const kUserVarsExpressionList3[] = {"Name", "Expression", "Destination", "Description"};
} // namespace
// Index 2 of the pool. The record has the shape of ColumnDef_UserVars, except that field 1 is
// called @FLD@Expression and not Value. A copy by index therefore carries a value over into the
// expression, while a copy by name leaves that field alone.
const ColumnDefinitionTable ColumnDef_UserVarsExpression = {5, 4, kUserVarsExpressionFields, kUserVarsExpressionAttrs, kUserVarsExpressionList1, kUserVarsExpressionList2, kUserVarsExpressionList3};
namespace {
// ---- UserVarsFiles ----
const TColumnField kUserVarsFilesFields[] = {
    {ftBoolean, 0, "@FLD@Required", nullptr},
    {ftBoolean, 0, "@FLD@SkipOnErr", nullptr},
    {ftBoolean, 0, "@FLD@Embedded", nullptr},
    {ftBoolean, 0, "@FLD@Is64", nullptr},
    {ftBoolean, 0, "@FLD@Expand", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@FileIn", nullptr},
    {ftString, 0, "@FLD@DisplayName", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
};
// Five boolean columns of width 16 come first, so Name, the first text, is field 5. In the other
// kinds of the pool it stands at a different index, which makes a fixed number for it useless.
const ColumnAttributes kUserVarsFilesAttrs[] = {
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xFFFF00, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xCBC8FF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xC0C0FF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {140, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {},
    {},
    {},
};
const char* const kUserVarsFilesList1[] = {"@FLD@Required", "@FLD@SkipOnErr", "@FLD@Embedded", "@FLD@Is64", "@FLD@Expand", "Name", "@FLD@FileIn", "@FLD@DisplayName", "Default", "@FLD@Strings", "Dst", "Desc"};
const char* const kUserVarsFilesList2[] = {"@FLD@Required", "@FLD@SkipOnErr", "@FLD@Embedded", "@FLD@Is64", "@FLD@Expand", "Name", "@FLD@FileIn", "@FLD@DisplayName", "Default", "@FLD@Strings", "Dst", "Desc"};
const char* const kUserVarsFilesList3[] = {"Required", "Skip on error", "Embedded", "64 bit", "Expand", "Name", "File name", "Display name", "Default value", "Strings", "Destination", "Description"};
} // namespace
// Index 3 of the pool: 15 fields, 12 columns. The three fields without a column are the numbers
// for the default value, the strings and the caption; slots 2 and 6 of IdSlotTable use the caption
// and default numbers.
const ColumnDefinitionTable ColumnDef_UserVarsFiles = {15, 12, kUserVarsFilesFields, kUserVarsFilesAttrs, kUserVarsFilesList1, kUserVarsFilesList2, kUserVarsFilesList3};
namespace {
// ---- UserVarsIniEntries ----
const TColumnField kUserVarsIniEntriesFields[] = {
    {ftBoolean, 0, "@FLD@Required", nullptr},
    {ftString, 0, "@FLD@SkipOnErr", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@FileIn", nullptr},
    {ftString, 0, "@FLD@INISec", nullptr},
    {ftString, 0, "@FLD@INIValName", nullptr},
    {ftInteger, 0, "@FLD@INIValIx", nullptr},
    {ftString, 0, "@FLD@DisplayName", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
};
// Eleven filled entries. @FLD@INIValIx, field 6, is an integer between the texts and gets 20,
// against at least 70 for the text columns from Name on.
const ColumnAttributes kUserVarsIniEntriesAttrs[] = {
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {140, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {20, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x80000800, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {},
    {},
    {},
};
const char* const kUserVarsIniEntriesList1[] = {"@FLD@Required", "@FLD@SkipOnErr", "Name", "@FLD@FileIn", "@FLD@INISec", "@FLD@INIValName", "@FLD@INIValIx", "@FLD@DisplayName", "Default", "Dst", "Desc"};
const char* const kUserVarsIniEntriesList2[] = {"@FLD@Required", "@FLD@SkipOnErr", "Name", "@FLD@FileIn", "@FLD@INISec", "@FLD@INIValName", "@FLD@INIValIx", "@FLD@DisplayName", "Default", "Dst", "Desc"};
const char* const kUserVarsIniEntriesList3[] = {"Required", "Skip on error", "Name", "Source file", "Section", "Value name", "Index", "Display name", "Default value", "Destination", "Description"};
} // namespace
// Index 4 of the pool: 14 fields, 11 columns. @FLD@Strings comes last but two and has no column
// here, while the kinds for files, addresses and cabinets show it.
const ColumnDefinitionTable ColumnDef_UserVarsIniEntries = {14, 11, kUserVarsIniEntriesFields, kUserVarsIniEntriesAttrs, kUserVarsIniEntriesList1, kUserVarsIniEntriesList2, kUserVarsIniEntriesList3};
namespace {
// ---- UserVarsRegistry ----
const TColumnField kUserVarsRegistryFields[] = {
    {ftBoolean, 0, "@FLD@Is64", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@RegKey", nullptr},
    {ftString, 0, "@FLD@RegValName", nullptr},
    {ftString, 0, "@FLD@RegValType", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
};
// The first eight fields are columns in this same order, so the ninth entry, for @FLD@DefValueNum,
// is the only default one.
const ColumnAttributes kUserVarsRegistryAttrs[] = {
    {16, 0xCBC8FF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {180, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {40, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
};
const char* const kUserVarsRegistryList1[] = {"@FLD@Is64", "Name", "@FLD@RegKey", "@FLD@RegValName", "@FLD@RegValType", "Default", "Dst", "Desc"};
const char* const kUserVarsRegistryList2[] = {"@FLD@Is64", "Name", "@FLD@RegKey", "@FLD@RegValName", "@FLD@RegValType", "Default", "Dst", "Desc"};
const char* const kUserVarsRegistryList3[] = {"64 bit", "Name", "Key", "Value name", "Type", "Default value", "Destination", "Description"};
} // namespace
// Index 5 of the pool: 9 fields, 8 columns. It has no caption field and therefore just one slot,
// number 6, which binds @FLD@DefValueNum to the text in Default.
const ColumnDefinitionTable ColumnDef_UserVarsRegistry = {9, 8, kUserVarsRegistryFields, kUserVarsRegistryAttrs, kUserVarsRegistryList1, kUserVarsRegistryList2, kUserVarsRegistryList3};
namespace {
// ---- UserVarsResources ----
const TColumnField kUserVarsResourcesFields[] = {
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@FileIn", nullptr},
    {ftString, 0, "@FLD@ResNameN", nullptr},
    {ftString, 0, "@FLD@ResNameIS", nullptr},
    {ftString, 0, "@FLD@ResTypeN", nullptr},
    {ftString, 0, "@FLD@ResTypeIS", nullptr},
    {ftString, 0, "@FLD@ResLangS", nullptr},
    {ftString, 0, "@FLD@ResLangSubS", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@ResNameI", nullptr},
    {ftInteger, 0, "@FLD@ResTypeI", nullptr},
    {ftInteger, 0, "@FLD@ResLang", nullptr},
    {ftInteger, 0, "@FLD@ResLangSub", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
};
// Filled for the eleven texts. The numbers behind them, such as @FLD@ResNameI for @FLD@ResNameIS,
// are fields 11 to 15 and keep the defaults.
const ColumnAttributes kUserVarsResourcesAttrs[] = {
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {120, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {40, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {40, 0xFFFFFF, 0xC0C0C0, 0x0, 0x800, 0x400, 4, 4, 2, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x800, 0x400, 4, 4, 2, 2},
    {},
    {},
    {},
    {},
    {},
};
const char* const kUserVarsResourcesList1[] = {"Name", "@FLD@FileIn", "@FLD@ResNameN", "@FLD@ResNameIS", "@FLD@ResTypeN", "@FLD@ResTypeIS", "@FLD@ResLangS", "@FLD@ResLangSubS", "Default", "Dst", "Desc"};
// The texts stay in this list as well, although integers exist for the name, the type and both
// language parts. The column for the name id thus refers to @FLD@ResNameIS here, not to
// @FLD@ResNameI.
const char* const kUserVarsResourcesList2[] = {"Name", "@FLD@FileIn", "@FLD@ResNameN", "@FLD@ResNameIS", "@FLD@ResTypeN", "@FLD@ResTypeIS", "@FLD@ResLangS", "@FLD@ResLangSubS", "Default", "Dst", "Desc"};
// "Name" occurs twice, at places 0 and 2, for the fields Name and @FLD@ResNameN. A heading is thus
// not unique within a table and cannot be used to find a column.
const char* const kUserVarsResourcesList3[] = {"Name", "Source file", "Name", "Name Id", "Type", "Type Id", "Lang", "Lang sub", "Default value", "Destination", "Description"};
} // namespace
// Index 6 of the pool: 16 fields, 11 columns. Since texts and numbers are separate fields, setting
// one of them does not change the other; only the texts reach the grid.
const ColumnDefinitionTable ColumnDef_UserVarsResources = {16, 11, kUserVarsResourcesFields, kUserVarsResourcesAttrs, kUserVarsResourcesList1, kUserVarsResourcesList2, kUserVarsResourcesList3};
namespace {
// ---- UserVarsURL ----
const TColumnField kUserVarsURLFields[] = {
    {ftBoolean, 0, "@FLD@Required", nullptr},
    {ftBoolean, 0, "@FLD@SkipOnErr", nullptr},
    {ftBoolean, 0, "@FLD@Expand", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@URL", nullptr},
    {ftString, 0, "@FLD@UserName", nullptr},
    {ftString, 0, "@FLD@Password", nullptr},
    {ftString, 0, "@FLD@DisplayName", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
};
// Twelve filled entries in field order, three booleans and nine texts. The three id numbers at the
// end have none.
const ColumnAttributes kUserVarsURLAttrs[] = {
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xC0C0FF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {140, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {60, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {60, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {},
    {},
    {},
};
const char* const kUserVarsURLList1[] = {"@FLD@Required", "@FLD@SkipOnErr", "@FLD@Expand", "Name", "@FLD@URL", "@FLD@UserName", "@FLD@Password", "@FLD@DisplayName", "Default", "@FLD@Strings", "Dst", "Desc"};
const char* const kUserVarsURLList2[] = {"@FLD@Required", "@FLD@SkipOnErr", "@FLD@Expand", "Name", "@FLD@URL", "@FLD@UserName", "@FLD@Password", "@FLD@DisplayName", "Default", "@FLD@Strings", "Dst", "Desc"};
const char* const kUserVarsURLList3[] = {"Required", "Skip on error", "Expand", "Name", "URL", "User name", "Password", "Display name", "Default value", "Strings", "Destination", "Description"};
} // namespace
// Index 7 of the pool: 15 fields, 12 columns. CopyRecordCells from here to an extension-cabinet
// row fills the 15 common fields and stops there, so @FLD@Version of the target keeps its old
// value.
const ColumnDefinitionTable ColumnDef_UserVarsURL = {15, 12, kUserVarsURLFields, kUserVarsURLAttrs, kUserVarsURLList1, kUserVarsURLList2, kUserVarsURLList3};
namespace {
// ---- UserVarsCABVAR ----
const TColumnField kUserVarsCABVARFields[] = {
    {ftBoolean, 0, "@FLD@Required", nullptr},
    {ftBoolean, 0, "@FLD@SkipOnErr", nullptr},
    {ftBoolean, 0, "@FLD@Expand", nullptr},
    {ftString, 0, "Name", nullptr},
    {ftString, 0, "@FLD@CABSource", nullptr},
    {ftString, 0, "@FLD@CABFile", nullptr},
    {ftString, 0, "@FLD@DisplayName", nullptr},
    {ftString, 0, "Default", nullptr},
    {ftString, 0, "@FLD@Strings", nullptr},
    {ftString, 0, "Dst", nullptr},
    {ftString, 0, "Desc", nullptr},
    {ftInteger, 0, "@FLD@DefValueNum", nullptr},
    {ftInteger, 0, "@FLD@StringsNum", nullptr},
    {ftInteger, 0, "@FLD@CptnNum", nullptr},
};
// Eleven filled entries. @FLD@CABSource and @FLD@CABFile, fields 4 and 5, have the same width of
// 140; from field 5 on, the order no longer agrees with that of the kind before.
const ColumnAttributes kUserVarsCABVARAttrs[] = {
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xFFFF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {16, 0xC0C0FF, 0xC0C0C0, 0x0, 0x40000000, 0x80000400, 2, 2, 2, 4},
    {160, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {140, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {140, 0xFFFFFF, 0xC0C0C0, 0x0, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {80, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {70, 0xF0FAFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {100, 0xFFFFFF, 0xC0C0C0, 0x80000000, 0x0, 0x400, 4, 4, 1, 2},
    {},
    {},
    {},
};
const char* const kUserVarsCABVARList1[] = {"@FLD@Required", "@FLD@SkipOnErr", "@FLD@Expand", "Name", "@FLD@CABSource", "@FLD@CABFile", "@FLD@DisplayName", "Default", "@FLD@Strings", "Dst", "Desc"};
const char* const kUserVarsCABVARList2[] = {"@FLD@Required", "@FLD@SkipOnErr", "@FLD@Expand", "Name", "@FLD@CABSource", "@FLD@CABFile", "@FLD@DisplayName", "Default", "@FLD@Strings", "Dst", "Desc"};
const char* const kUserVarsCABVARList3[] = {"Required", "Skip on error", "Expand", "Name", "Source", "Name", "Display name", "Default value", "Strings", "Destination", "Description"};
} // namespace
// Index 8, the last of the pool: 14 fields, 11 columns. Its caption and default ids have the
// section kSecUserVarsCab to themselves, so the plain prefixes kTagCptn and kTagDflt are enough.
const ColumnDefinitionTable ColumnDef_UserVarsCABVAR = {14, 11, kUserVarsCABVARFields, kUserVarsCABVARAttrs, kUserVarsCABVARList1, kUserVarsCABVARList2, kUserVarsCABVARList3};
namespace {
} // namespace

// ---- The project's tables ----

TMainStream_Info Info_Files, Info_TempFiles, Info_Links, Info_Regs, Info_Executions,
    Info_IniEntries, Info_SpecialSystemChanges, Info_EmbeddedFonts, Info_FilesFolders,
    Info_TempFilesFolders, Info_LinksFolders, Info_RegsFolders, Info_Types, Info_Groups,
    Info_AdditionalCabs, Info_ExtensionCabs, Info_Paths, Info_UserFlds, Info_UserFldsIntro,
    Info_ExVersions, Info_SupportDLL, Info_Sel1, Info_Sel2, Info_Sel3, Info_Opt1, Info_Opt2,
    Info_Opt3, Info_Images, Info_Icons, Info_ProjectLangs, Info_LangCatalogue, Info_LangWork,
    Info_Pages, Info_FileFilters;
// Holds the nine user-variable tables in one array instead of as single variables. The catalogue
// points at Tables[0] to Tables[8], and UserVariablesDefinitions has to keep the same order, since
// only the index connects a table with its definition there.
TUserVariablesPool UserVariablesPool;

// One row per table: its name, the table, its definition, a section name, the name of its grid and
// the flags for CreateItemTable. The section is not a key, as "GRIDS" stands in four rows and
// "FOLDERS" in three. Definitions repeat too, so only the table itself tells two rows apart. A
// table that has no row here is neither created nor freed by the two functions below.
const TItemTableInfo ItemTableCatalogue[] = {
    {"Info_Files", &Info_Files, &ColumnDef_Files, "GRIDS", "Grid_Files", 0},
    {"Info_TempFiles", &Info_TempFiles, &ColumnDef_TempFiles, "TEMPFILES", "Grid_TempFiles", 0},
    {"Info_Links", &Info_Links, &ColumnDef_Links, "GRIDS", "Grid_Links", 0},
    {"Info_Regs", &Info_Regs, &ColumnDef_Regs, "GRIDS", "Grid_Regs", 0},
    {"Info_Executions", &Info_Executions, &ColumnDef_Executions, "GRIDS", "Grid_Executions", 0},
    {"Info_IniEntries", &Info_IniEntries, &ColumnDef_IniEntries, "INIENTRIES", "Grid_IniEntries",
     0},
    {"Info_SpecialSystemChanges", &Info_SpecialSystemChanges, &ColumnDef_SpecialSystemChanges,
     "SPECIALSYSCHNGS", "Grid_SpecialSystemChanges", 0},
    {"Info_EmbeddedFonts", &Info_EmbeddedFonts, &ColumnDef_EmbeddedFonts, "EMBEDDEDFONTS",
     "Grid_EmbeddedFonts", 0},
    {"Info_FilesFolders", &Info_FilesFolders, &ColumnDef_Folders, "FOLDERS", "", 0},
    {"Info_TempFilesFolders", &Info_TempFilesFolders, &ColumnDef_Folders, "FOLDERS_TEMP", "", 0},
    {"Info_LinksFolders", &Info_LinksFolders, &ColumnDef_LinksFolders, "FOLDERS", "", 0},
    {"Info_RegsFolders", &Info_RegsFolders, &ColumnDef_Folders, "FOLDERS", "", 0},
    {"Info_Types", &Info_Types, &ColumnDef_Types, "TYPES", "Grid_Types", 0},
    {"Info_Groups", &Info_Groups, &ColumnDef_Groups, "GROUPS", "Grid_Groups", 0},
    {"Info_AdditionalCabs", &Info_AdditionalCabs, &ColumnDef_AdditionalCabs, "OUTCABINETS",
     "Grid_AdditionalCabs", 0},
    {"Info_ExtensionCabs", &Info_ExtensionCabs, &ColumnDef_ExtensionCabs, "EXTENSIONCABS",
     "Grid_ExtensionCabs", citNoModifiedMark},
    {"Info_Paths", &Info_Paths, &ColumnDef_Paths, "PRJPATHS", "Grid_Paths", 0},
    {"Info_UserFlds", &Info_UserFlds, &ColumnDef_UserFlds, "USERFLDS", "Grid_UserFlds", 0},
    {"Info_UserFldsIntro", &Info_UserFldsIntro, &ColumnDef_UserFlds, "USERFLDSINTRO",
     "Grid_UserFldsIntro", 0},
    {"Info_ExVersions", &Info_ExVersions, &ColumnDef_ExVersions, "VERSIONS", "Grid_ExVersions", 0},
    {"Info_SupportDLL", &Info_SupportDLL, &ColumnDef_SupportDLL, "SUPPORTDLL", "Grid_SupportDLL",
     0},
    {"Info_Sel1", &Info_Sel1, &ColumnDef_Sel, "SEL1LIST", "Grid_Sel1", 0},
    {"Info_Sel2", &Info_Sel2, &ColumnDef_Sel, "SEL2LIST", "Grid_Sel2", 0},
    {"Info_Sel3", &Info_Sel3, &ColumnDef_Sel, "SEL3LIST", "Grid_Sel3", 0},
    {"Info_Opt1", &Info_Opt1, &ColumnDef_Opt, "OPT1LIST", "Grid_Opt1", 0},
    {"Info_Opt2", &Info_Opt2, &ColumnDef_Opt, "OPT2LIST", "Grid_Opt2", 0},
    {"Info_Opt3", &Info_Opt3, &ColumnDef_Opt, "OPT3LIST", "Grid_Opt3", 0},
    {"Info_Images", &Info_Images, &ColumnDef_Images, "IMG", "Grid_Images", 0},
    {"Info_Icons", &Info_Icons, &ColumnDef_Icons, "ICONS", "", citNoModifiedMark},
    {"Info_ProjectLangs", &Info_ProjectLangs, &ColumnDef_Langs, "LANGS", "", 0},
    {"Info_LangCatalogue", &Info_LangCatalogue, &ColumnDef_Langs, "LANGS", "", citNoModifiedMark},
    {"Info_LangWork", &Info_LangWork, &ColumnDef_Langs, "", "", citNoModifiedMark},
    {"Info_Pages", &Info_Pages, &ColumnDef_Pages, "PAGESLIST", "", 0},
    // Shown by the preferences dialog's own grid, not by the main form.
    {"Info_FileFilters", &Info_FileFilters, &ColumnDef_FileFilters, "", "", citNoModifiedMark},
    {"Info_UserVars", &UserVariablesPool.Tables[0], &ColumnDef_UserVars, "USERVARS",
     "Grid_UserVars", citNoModifiedMark},
    {"Info_UserVarsConditional", &UserVariablesPool.Tables[1], &ColumnDef_UserVarsConditional,
     "USERVARSCONDITIONAL", "Grid_UserVars_Conditional", citNoModifiedMark},
    {"Info_UserVarsExpression", &UserVariablesPool.Tables[2], &ColumnDef_UserVarsExpression,
     "USERVARSEXPRESSION", "Grid_UserVars_Expression", citNoModifiedMark},
    {"Info_UserVarsFiles", &UserVariablesPool.Tables[3], &ColumnDef_UserVarsFiles,
     "USERVARSFILESREAD", "Grid_UserVars_Files", citNoModifiedMark},
    {"Info_UserVarsIniEntries", &UserVariablesPool.Tables[4], &ColumnDef_UserVarsIniEntries,
     "USERVARSINFOSREAD", "Grid_UserVars_IniEntries", citNoModifiedMark},
    {"Info_UserVarsRegistry", &UserVariablesPool.Tables[5], &ColumnDef_UserVarsRegistry,
     "USERVARSREGREAD", "Grid_UserVars_Registry", citNoModifiedMark},
    {"Info_UserVarsResources", &UserVariablesPool.Tables[6], &ColumnDef_UserVarsResources,
     "USERVARSRSRCREAD", "Grid_UserVars_Resources", citNoModifiedMark},
    {"Info_UserVarsURL", &UserVariablesPool.Tables[7], &ColumnDef_UserVarsURL, "USERVARSURLREAD",
     "Grid_UserVars_URL", citNoModifiedMark},
    {"Info_UserVarsCABVAR", &UserVariablesPool.Tables[8], &ColumnDef_UserVarsCABVAR,
     "USERVARSCABVARREAD", "Grid_UserVars_CABVAR", citNoModifiedMark},
};
// Taken from the array itself, so a new catalogue row needs no second change. Code that sees the
// array only through a declaration without a length depends on this number.
const int32_t ItemTableCount = int32_t(std::size(ItemTableCatalogue));

// Parallel to UserVariablesPool.Tables: entry 5 is the definition of Tables[5], the registry kind.
// The nine catalogue rows for the pool repeat the same pairs, so a change of order has to be made
// in both places.
const ColumnDefinitionTable* UserVariablesDefinitions[9] = {
    &ColumnDef_UserVars,          &ColumnDef_UserVarsConditional, &ColumnDef_UserVarsExpression,
    &ColumnDef_UserVarsFiles,     &ColumnDef_UserVarsIniEntries,  &ColumnDef_UserVarsRegistry,
    &ColumnDef_UserVarsResources, &ColumnDef_UserVarsURL,         &ColumnDef_UserVarsCABVAR,
};

// Brings each table of the catalogue into its created, empty state and binds it to the grid that
// GridOf returns for its name. It may run again over tables that exist already, as each is freed
// before it is set up anew.
void CreateProjectItemTables(const std::function<TGridPort*(const char* GridName)>& GridOf) {
  for (const TItemTableInfo& e : ItemTableCatalogue) {
    // Stream shows whether the table was created before. This has to come before ClearItemTable:
    // the old record table must be taken down in an orderly way while the table's description
    // still belongs to it.
    if (e.Table->Stream) FreeItemTable(*e.Table);
    // Done for each table, also for one that was never created, so that no setting of an earlier
    // use is left when CreateItemTable fills it in.
    ClearItemTable(*e.Table);
    // The two tests come before the call for a reason: calling an empty std::function throws, and
    // a row with an empty grid name, such as Info_Icons, must not be asked for. In both cases the
    // table is created with a null grid.
    TGridPort* grid = GridOf && e.GridName[0] ? GridOf(e.GridName) : nullptr;
    // The flags pass through unchanged from the catalogue row. Tables that share a definition
    // still get a separate call, with their own grid and flags.
    CreateItemTable(*e.Table, *e.Definition, grid, e.Flags);
  }
}

// Counterpart of CreateProjectItemTables over the same catalogue. Tables without a stream are
// passed over, so calling it twice, or before anything was created, does nothing.
void FreeProjectItemTables() {
  // The rows are visited in catalogue order, the same order in which the tables were created, not
  // the reverse.
  for (const TItemTableInfo& e : ItemTableCatalogue)
    if (e.Table->Stream) FreeItemTable(*e.Table);
}

// ---- Id slots ----
// Fixed for good: the keys they form are stored in every project.

namespace {
// Makes a string constant in two steps: a constexpr block with a small header and the characters,
// and a Str over that block. The length leaves out the closing zero that sizeof counts: "LINKS"
// has sizeof 6 and length 5. The block has to be a named object of static lifetime because the Str
// is made from it, and IdSlotTable in turn keeps the address of the Str.
#define ZUD_SLOT_STR(Name, Lit)                                                                    \
  constexpr StrConstBlock<sizeof(Lit)> Name##Block{{-1, int32_t(sizeof(Lit) - 1)}, Lit};           \
  const Str Name = Str::Const(Name##Block);
// The kSec names are sections and the kTag names key prefixes. Most prefixes end with the byte
// \x14, which is part of the string: "CPTN\x14" has length 5. A hex escape takes in all hex digits
// that follow it, so a text continued after \x14 with a letter from A to F or a digit would become
// another character; the literal has to end there or be split.
ZUD_SLOT_STR(kSecLinks, "LINKS")
ZUD_SLOT_STR(kSecRegistry, "REGISTRY")
ZUD_SLOT_STR(kSecExecute, "EXECUTE")
ZUD_SLOT_STR(kSecIniEntries, "INIFILE_ENTRIES")
ZUD_SLOT_STR(kSecSpecial, "SPECIALSYSCHGS")
ZUD_SLOT_STR(kSecExtensionCab, "EXTENSIONCAB")
ZUD_SLOT_STR(kSecUpdate, "DLG_UPDATE")
ZUD_SLOT_STR(kSecUserVars, "USERVARS")
ZUD_SLOT_STR(kSecUserVarsCnd, "USERVARSCND")
ZUD_SLOT_STR(kSecUserVarsExp, "USERVARSEXP")
ZUD_SLOT_STR(kSecUserVarsFls, "USERVARSFLS")
ZUD_SLOT_STR(kSecUserVarsIni, "USERVARSINI")
ZUD_SLOT_STR(kSecUserVarsReg, "USERVARSREG")
ZUD_SLOT_STR(kSecUserVarsRsr, "USERVARSRSR")
ZUD_SLOT_STR(kSecUserVarsUrl, "USERVARSURL")
ZUD_SLOT_STR(kSecUserVarsCab, "USERVARSCAB")
ZUD_SLOT_STR(kTagCptn, "CPTN\x14")
ZUD_SLOT_STR(kTagData, "DATA\x14")
ZUD_SLOT_STR(kTagDflt, "DFLT\x14")
ZUD_SLOT_STR(kTagExecute, "EXECUTE_")
ZUD_SLOT_STR(kTagVerb1, "VERB1\x14")
ZUD_SLOT_STR(kTagVerb2, "VERB2\x14")
ZUD_SLOT_STR(kTagVerb3, "VERB3\x14")
ZUD_SLOT_STR(kTagVerb4, "VERB4\x14")
ZUD_SLOT_STR(kTagStarCptn, "*CPTN\x14")
ZUD_SLOT_STR(kTagStarData, "*DATA\x14")
ZUD_SLOT_STR(kTagPlusCptn, "+CPTN\x14")
ZUD_SLOT_STR(kTagPlusData, "+DATA\x14")
#undef ZUD_SLOT_STR
constexpr const char* kRowMarks = "\x01"; // marks without an id field
} // namespace

// Columns: definition, slot number, id field, text field, key field, section and two key prefixes.
// The number is an index into IdSlots of the table and means something only within one kind: slot
// 7 is the cabinet for files but the first verb for system changes. A definition must not use a
// number twice, or the later row overwrites the earlier one. Rows with null for section and prefix
// bind an id field only, without a text.
const TIdSlotDef IdSlotTable[] = {
    // Files and temporary files: duplicate outputs, bound shortcuts and
    // executions, changed output paths, additional cabinet.
    {&ColumnDef_Files, 0, "@FLD@FileFileId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_Files, 1, "@FLD@FileLinkId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_Files, 4, "@FLD@FileExecId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_Files, 5, kRowMarks, "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_Files, 7, "@FLD@CabinetId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_TempFiles, 0, "@FLD@FileFileId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_TempFiles, 1, "@FLD@FileLinkId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_TempFiles, 5, kRowMarks, "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_TempFiles, 7, "@FLD@CabinetId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_Links, 1, "@FLD@FileLinkId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_Links, 2, "@FLD@CptnNum", "@FLD@Caption", "", &kSecLinks, &kTagCptn, nullptr},
    {&ColumnDef_Regs, 3, "@FLD@DataNum", "@FLD@RegValData", "", &kSecRegistry, &kTagData, nullptr},
    // An execution's caption key goes into its caption field.
    {&ColumnDef_Executions, 2, "@FLD@CptnNum", "", "@FLD@Caption", &kSecExecute, &kTagCptn,
     &kTagExecute},
    {&ColumnDef_Executions, 4, "@FLD@FileExecId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_IniEntries, 3, "@FLD@DataNum", "@FLD@INIValData", "", &kSecIniEntries, &kTagData,
     nullptr},
    {&ColumnDef_SpecialSystemChanges, 2, "@FLD@CptnNum", "@FLD@Caption", "", &kSecSpecial,
     &kTagCptn, nullptr},
    {&ColumnDef_SpecialSystemChanges, 7, "@FLD@Verb1Num", "@FLD@SysChgS6", "", &kSecSpecial,
     &kTagVerb1, nullptr},
    {&ColumnDef_SpecialSystemChanges, 8, "@FLD@Verb2Num", "@FLD@SysChgS9", "", &kSecSpecial,
     &kTagVerb2, nullptr},
    {&ColumnDef_SpecialSystemChanges, 9, "@FLD@Verb3Num", "@FLD@SysChgS12", "", &kSecSpecial,
     &kTagVerb3, nullptr},
    {&ColumnDef_SpecialSystemChanges, 10, "@FLD@Verb4Num", "@FLD@SysChgS15", "", &kSecSpecial,
     &kTagVerb4, nullptr},
    {&ColumnDef_Groups, 7, "@FLD@CabinetId", "", "", nullptr, nullptr, nullptr},
    // The two cabinet lists share one section: their own prefixes.
    {&ColumnDef_AdditionalCabs, 2, "@FLD@CptnNum", "@FLD@DisplayName", "", &kSecExtensionCab,
     &kTagStarCptn, nullptr},
    {&ColumnDef_AdditionalCabs, 6, "@FLD@DefValueNum", "Default", "", &kSecExtensionCab,
     &kTagStarData, nullptr},
    {&ColumnDef_AdditionalCabs, 7, "@FLD@CabinetId", "", "", nullptr, nullptr, nullptr},
    {&ColumnDef_ExtensionCabs, 2, "@FLD@CptnNum", "@FLD@DisplayName", "", &kSecExtensionCab,
     &kTagPlusCptn, nullptr},
    {&ColumnDef_ExtensionCabs, 6, "@FLD@DefValueNum", "Default", "", &kSecExtensionCab,
     &kTagPlusData, nullptr},
    {&ColumnDef_ExVersions, 2, "@FLD@CptnNum", "@FLD@Caption", "", &kSecUpdate, &kTagCptn,
     nullptr},
    // The user-variable pool.
    {&ColumnDef_UserVars, 3, "@FLD@DataNum", "Value", "", &kSecUserVars, &kTagData, nullptr},
    {&ColumnDef_UserVarsConditional, 3, "@FLD@DataNum", "@FLD@Condition", "", &kSecUserVarsCnd,
     &kTagData, nullptr},
    {&ColumnDef_UserVarsConditional, 6, "@FLD@DefValueNum", "Default", "", &kSecUserVarsCnd,
     &kTagDflt, nullptr},
    {&ColumnDef_UserVarsExpression, 3, "@FLD@DataNum", "@FLD@Expression", "", &kSecUserVarsExp,
     &kTagData, nullptr},
    {&ColumnDef_UserVarsFiles, 2, "@FLD@CptnNum", "@FLD@DisplayName", "", &kSecUserVarsFls,
     &kTagCptn, nullptr},
    {&ColumnDef_UserVarsFiles, 6, "@FLD@DefValueNum", "Default", "", &kSecUserVarsFls, &kTagDflt,
     nullptr},
    {&ColumnDef_UserVarsIniEntries, 2, "@FLD@CptnNum", "@FLD@DisplayName", "", &kSecUserVarsIni,
     &kTagCptn, nullptr},
    {&ColumnDef_UserVarsIniEntries, 6, "@FLD@DefValueNum", "Default", "", &kSecUserVarsIni,
     &kTagDflt, nullptr},
    {&ColumnDef_UserVarsRegistry, 6, "@FLD@DefValueNum", "Default", "", &kSecUserVarsReg,
     &kTagDflt, nullptr},
    {&ColumnDef_UserVarsResources, 6, "@FLD@DefValueNum", "Default", "", &kSecUserVarsRsr,
     &kTagDflt, nullptr},
    {&ColumnDef_UserVarsURL, 2, "@FLD@CptnNum", "@FLD@DisplayName", "", &kSecUserVarsUrl,
     &kTagCptn, nullptr},
    {&ColumnDef_UserVarsURL, 6, "@FLD@DefValueNum", "Default", "", &kSecUserVarsUrl, &kTagDflt,
     nullptr},
    {&ColumnDef_UserVarsCABVAR, 2, "@FLD@CptnNum", "@FLD@DisplayName", "", &kSecUserVarsCab,
     &kTagCptn, nullptr},
    {&ColumnDef_UserVarsCABVAR, 6, "@FLD@DefValueNum", "Default", "", &kSecUserVarsCab, &kTagDflt,
     nullptr},
};
// Counted by the compiler from the rows above, so adding a slot needs no further edit here.
const int32_t IdSlotTableCount = int32_t(std::size(IdSlotTable));

// Fills the id slots of one table from the rows made for its kind. Table.Definition has to be set
// before the call, because it alone selects the rows. A kind without rows, such as
// ColumnDef_Paths, leaves the slots untouched, and so does each number that has no row.
void ApplyIdSlots(TMainStream_Info& Table) {
  for (const TIdSlotDef& d : IdSlotTable) {
    // Compares addresses, not contents. All tables made from one definition, such as several that
    // share the same layout, get the same slots, while a copy of a definition object would match
    // nothing.
    if (d.Definition != Table.Definition) continue;
    // Slot indexes the array directly and is not checked. The highest number in the table above is
    // 10, so IdSlots has to have at least eleven elements.
    TLinkId_Info& s = Table.IdSlots[d.Slot];
    // This too is a comparison of pointers. It works because the rows concerned were initialised
    // from the variable kRowMarks itself; writing the same one-byte literal in a row need not give
    // an equal address. For these rows the slot gets the common marker IdFieldRowMarks in place of
    // a field name.
    s.IdField = d.IdField == kRowMarks ? IdFieldRowMarks : Str(d.IdField);
    // The field names are turned from literals into Str here, once for each table, so that later
    // look-ups by name need no conversion.
    s.TextField = Str(d.TextField);
    // Among the rows, only the caption of an execution has a key field. There the generated key is
    // to be kept in a field of the record, while the other rows with a section name a text field.
    s.KeyField = Str(d.KeyField);
    // Null in the rows that only bind an id field. Otherwise it is the address of a constant from
    // this file, so the slot owns nothing and has nothing to free.
    s.Section = d.Section;
    // The prefix separates keys that share a section. The default values of the two cabinet lists,
    // for instance, both go to "EXTENSIONCAB", one under "*DATA" and the other under "+DATA", each
    // followed by \x14.
    s.KeyPrefix = d.KeyPrefix;
    // Set in a single row, again the caption of an execution, with "EXECUTE_". For all other slots
    // it is null, so code that uses it has to test it first.
    s.KeyPrefix2 = d.KeyPrefix2;
  }
}

// ---- Run-time object cells ----

namespace {
// These spellings must agree with the field names in kImagesFields and kIconsFields. If one is
// changed in a definition only, IsRowObjectField no longer knows the field, and its handle would
// be copied and saved like ordinary bytes.
ZSTR_CONST(kDIB, "DIB")
ZSTR_CONST(kIconCell, "DCBMPMASK_ICON")

// The side store: handle -> object. Handles are never given out twice, so
// a handle left in a byte copy of a record finds nothing once its object
// went, instead of someone else's object.
struct TObjectStore {
  // Holds one reference for each handle, not for each object: after a cell was copied, two entries
  // lead to the same object. An object thus stays alive at least as long as one cell refers to it.
  std::unordered_map<uint32_t, TRowObject> Objects;
  // The handle given out last. Zero means an empty cell and is never handed out, so a record whose
  // bytes are all cleared has no objects.
  uint32_t Last = 0;
  // Puts an object under a new handle and returns it. The caller has to write the handle into
  // exactly one cell; if it is dropped, nothing can find the entry again to erase it. Callers test
  // for a null object first, so null is not stored here.
  uint32_t Add(TRowObject Object) {
    // Counting up, rather than taking the lowest free number, keeps a number just released from
    // coming back at once. The counter is unsigned and wraps: after 0xFFFFFFFF it becomes 0, which
    // the condition refuses, then 1, and from there numbers still in use are stepped over.
    do {
      ++Last;
    } while (Last == 0 || Objects.count(Last));
    // The loop has made sure that this key is absent. That matters because emplace would leave an
    // existing entry as it is, and the new object would be lost.
    Objects.emplace(Last, std::move(Object));
    return Last;
  }
};
// A static inside the function is built at the first call, so the store is ready even when it is
// used while global objects of other source files are still being initialised. Its construction is
// thread-safe by the language; the map itself has no lock, so calls from several threads need one
// outside.
TObjectStore& Store() {
  static TObjectStore s;
  return s;
}

// Copies the four bytes instead of reading through a uint32_t pointer, since a cell lies somewhere
// inside a byte record and need not be aligned for one. The bytes are in the machine's own order,
// which is enough because handles stay within the process.
uint32_t CellHandle(const void* Cell) {
  uint32_t h;
  std::memcpy(&h, Cell, 4);
  return h;
}

// Gives up what a cell refers to and empties it. Installed as FreeCell by SetItemCellRoutines, and
// used by the store and set functions below before they write a new handle.
void FreeObjectCell(void* Cell) {
  uint32_t h = CellHandle(Cell);
  // Erasing an unknown handle does nothing, so a stale one is harmless here. Removing the entry
  // drops only the store's reference; a caller that still holds the object from GetRowObject can
  // go on using it.
  if (h) Store().Objects.erase(h);
  // Clearing the handle makes a second call for the same cell do nothing. Only four bytes are
  // touched; in the icon field the other 228 stay as they are.
  std::memset(Cell, 0, 4);
}
// A copied cell (a record copy, a cell store) gets a handle of its own to
// the same object: every handle has one cell to free it.
void StoreObjectCell(const void* Source, void* Cell) {
  // The object is fetched into a local before the target is freed. This order is what allows
  // Source and Cell to be the same: with handle 7 in the cell, the local keeps the object, entry 7
  // is erased, and the cell then gets a new handle, say 8. Freed first, the object could be gone
  // before it was looked up.
  TRowObject object;
  // An empty source cell has handle 0, which is not a key of the map, so it takes the same way as
  // a stale handle: object stays null.
  auto it = Store().Objects.find(CellHandle(Source));
  if (it != Store().Objects.end()) object = it->second;
  // Done even when the source has no object. Copying an empty cell thus empties the target, and
  // the object it had before loses its entry.
  FreeObjectCell(Cell);
  if (object) {
    // A new number, not that of the source. If both cells carried the same one, freeing either of
    // them would take the object away from the other.
    uint32_t h = Store().Add(std::move(object));
    std::memcpy(Cell, &h, 4);
  }
}
// Saved and loaded as zeros: no handle leaves the process, no file byte
// becomes one.
void ZeroSavedObjectCell(void* Cell, const TFixField& Field, TMLineStream&) {
  // Clears the whole cell, 232 bytes for the icon field and not just the handle. The stream
  // parameter has no name because nothing is written to it: the object itself is not saved, and
  // after loading it has to be set again.
  std::memset(Cell, 0, size_t(Field.Size));
}
void ZeroLoadedObjectCell(void* Cell, const TFixField& Field, const TMLineStream&) {
  // Clears the bytes directly instead of calling FreeObjectCell. They come from a file, and taken
  // as a handle they could by chance match a live one, so that freeing would erase the object of
  // another row.
  std::memset(Cell, 0, size_t(Field.Size));
}
} // namespace

// All three conditions are needed. The type leaves out buffer fields such as MINFO, the size makes
// sure that a four-byte handle fits (DIB with 4 just does), and the name leaves out other byte
// fields, whose contents really are their bytes.
bool IsRowObjectField(const TFixField& Field) {
  return Field.Type == ftBytes && Field.Size >= 4 &&
         (gridfields::SameName(Field.Name, kDIB()) || gridfields::SameName(Field.Name, kIconCell()));
}

// Gives a field of a record table the routines its cells need. It has to run before the first
// object is stored: SetRowObject refuses a field that lacks FreeObjectCell, and CopyCellValue
// would copy its handle as plain bytes. Fields that are neither install-order nor object cells are
// left as they are.
void SetItemCellRoutines(TFixField& Field) {
  // Set by type alone, so an install-order field gets the comparison whether or not its row in the
  // definition names it.
  if (Field.Type == ftInstallOrder) Field.CompareCells = InstallOrderCompare;
  if (IsRowObjectField(Field)) {
    // The five assignments belong together. With the store routine but not the free routine, for
    // example, each overwritten or deleted cell would leave its entry in the store for good.
    Field.StoreCell = StoreObjectCell;
    // No fetch routine: an object cell is not read out as bytes or text. GetRowObject is the way
    // to its content.
    Field.FetchCell = nullptr;
    Field.FreeCell = FreeObjectCell;
    Field.SaveCell = ZeroSavedObjectCell;
    Field.LoadCell = ZeroLoadedObjectCell;
  }
}

// Puts an object into a cell, or empties the cell when Object is null; both count as success.
// False means that nothing was changed. The object is taken by value and moved into the store, so
// the caller keeps a reference only if it passed a copy.
bool SetRowObject(TMFldStream& Stream, int32_t Field, int32_t Row, TRowObject Object) {
  const TFixField* d = Stream.FieldDef(Field);
  uint8_t* cell = Stream.CellAddress(Field, Row);
  // Besides a missing field or row, this turns down a field on which SetItemCellRoutines has not
  // run. A handle written there would not be released with its record, and a copied record would
  // carry the same handle twice.
  if (!d || !cell || !IsRowObjectField(*d) || d->FreeCell != FreeObjectCell) return false;
  // Old object first, new one after, so the entry of the old handle cannot be left behind. Setting
  // the same object again works too, as the parameter holds it while the store lets go of it.
  FreeObjectCell(cell);
  if (Object) {
    // The new handle is always another number than the one just freed, apart from a full turn of
    // the counter. A byte copy of the record made earlier therefore does not pick up the new
    // object.
    uint32_t h = Store().Add(std::move(Object));
    std::memcpy(cell, &h, 4);
  }
  return true;
}

// Returns the object of a cell, or null for a wrong field or row, an empty cell or a handle whose
// entry is gone; the caller cannot tell these cases apart. The result is a reference of its own
// and does not depend on the cell afterwards.
TRowObject GetRowObject(const TMFldStream& Stream, int32_t Field, int32_t Row) {
  const TFixField* d = Stream.FieldDef(Field);
  const uint8_t* cell = Stream.CellAddress(Field, Row);
  // Unlike SetRowObject, this does not ask for the free routine. Reading changes nothing, and a
  // field without the routines could not have been given a handle by SetRowObject, so the look-up
  // simply finds none.
  if (!d || !cell || !IsRowObjectField(*d)) return nullptr;
  auto it = Store().Objects.find(CellHandle(cell));
  // The handle is looked up in the store on each call and no pointer is kept in the record. That
  // is why a stale number ends in null and not in a dangling pointer.
  return it == Store().Objects.end() ? nullptr : it->second;
}

// Counts handles, not different objects: one picture copied to a second row makes 2. After all
// object cells are freed the number is back at 0, which makes it a measure for entries left
// behind.
int32_t RowObjectCount() { return int32_t(Store().Objects.size()); }

// Copies one cell according to how its type owns its content, releasing what the target held where
// the type owns something. Both cells have to be of the type and size that Field describes; that
// is not checked here but in CopyRecordCells.
void CopyCellValue(const TFixField& Field, const uint8_t* Source, uint8_t* Target) {
  // A copy onto itself is left out early, since memcpy must not be given overlapping memory and
  // the cell already has the right value. A size of zero or less has no bytes to copy.
  if (Field.Size <= 0 || Source == Target) return;
  if (Field.Type == ftString) {
    Field.StoreCell(Source, Target); // the cell is a Str: shared by reference
  } else if (Field.Type == ftBuffer) {
    // The copy is made into a local first, and only then is the target freed, so the source's
    // bytes are already duplicated when anything is released.
    TMemBufInfo own;
    Field.FetchCell(Source, &own); // an own copy of the bytes
    // Without this the target's former bytes would be lost, because the next line overwrites the
    // only pointer to them.
    Field.FreeCell(Target);
    // Hands the buffer over by copying the descriptor. From here on the target cell owns the
    // bytes, so the local must not be cleared; doing that would free them under the cell.
    std::memcpy(Target, static_cast<const void*>(&own), sizeof own);
  } else if (Field.StoreCell == StoreObjectCell) {
    // Recognised by the installed routine and not by the field name, so the choice always fits how
    // the cell is freed later. Only the handle is renewed; the rest of a wider cell, such as the
    // icon field, is not copied.
    StoreObjectCell(Source, Target);
  } else {
    // Left for types whose bytes are the whole value, such as booleans, integers, times and
    // install-order cells. Nothing is freed in the target, so a type that owns memory needs a
    // branch of its own above.
    std::memcpy(Target, Source, size_t(Field.Size));
  }
}

// Copies a row field by field by index, not by name, so it is meant for tables of the same layout.
// Between different layouts it still copies each pair that agrees in type and size, whatever the
// names; CopyMatchingFields is the one that goes by name.
void CopyRecordCells(const TMFldStream& Source, int32_t SourceRow, TMFldStream& Target,
                     int32_t TargetRow) {
  // The shorter record sets the end. With 15 fields in the source and 16 in the target, field 15
  // of the target keeps its value.
  const int32_t n = std::min(Source.FieldCount(), Target.FieldCount());
  for (int32_t f = 0; f < n; ++f) {
    const TFixField* d = Target.FieldDef(f);
    const TFixField* s = Source.FieldDef(f);
    // A pair that differs is skipped and the rest goes on, so the result can be a partly copied
    // row, without any sign to the caller. The size has to agree because CopyCellValue takes it
    // from one definition only and applies it to both cells.
    if (!d || !s || d->Type != s->Type || d->Size != s->Size) continue;
    const uint8_t* from = Source.CellAddress(f, SourceRow);
    uint8_t* to = Target.CellAddress(f, TargetRow);
    // A row that does not exist gives no address, so a bad row number ends with nothing copied.
    // The target's definition is the one passed on, because its routines have to release the cell
    // being overwritten.
    if (from && to) CopyCellValue(*d, from, to);
  }
}
