/*
 * Converts between the words shown for project settings and the numbers stored for them. The row
 * arrays become byte tables during compilation, so no table is built at run time and no setup call
 * has to come first. Texts go through FromText, or straight to LookupStrId where letter case
 * counts; numbers go through ToText, which puts in a fallback word where one is given. The public
 * converters differ mainly in table, default and fallback. The folder checks at the end first
 * reduce a name or path to a bare root name, then use the same lookup.
 */
#include "project/utils/UZUD_181_Utils_enums.h"

#include "project/utils/UZUD_181_Utils_enums_tables.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"

namespace {

// Builds the string table of a row array at compile time.
#define ZUD_STR_TABLE(Name)                                                                        \
  constexpr auto Name##Bytes = MakeStrTable<StrTableBytes(Name##Entries)>(Name##Entries);

// Each use needs an array with the suffix Entries and defines one with the suffix Bytes: DiskSize
// reads DiskSizeEntries and defines DiskSizeBytes.
ZUD_STR_TABLE(DiskSize)
ZUD_STR_TABLE(Compression)
ZUD_STR_TABLE(ExecTime)
ZUD_STR_TABLE(SysChangeKind)
ZUD_STR_TABLE(ResType)
ZUD_STR_TABLE(LangId)
ZUD_STR_TABLE(SubLangId)
ZUD_STR_TABLE(ShowMode)
ZUD_STR_TABLE(ButtonMode)
ZUD_STR_TABLE(UpdateMode)
ZUD_STR_TABLE(OldUpdateAction)
ZUD_STR_TABLE(PackageKind)
ZUD_STR_TABLE(ExtensionsMode)
ZUD_STR_TABLE(PageTitleMode)
ZUD_STR_TABLE(ListMode)
ZUD_STR_TABLE(PerMachine)
ZUD_STR_TABLE(Mode3264)
ZUD_STR_TABLE(BackgroundArea)
ZUD_STR_TABLE(PicturePos)
ZUD_STR_TABLE(BackclothPicturePos)
ZUD_STR_TABLE(ButtonsPos)
ZUD_STR_TABLE(TextAlign)
ZUD_STR_TABLE(TextRotation)
ZUD_STR_TABLE(TextPos)
ZUD_STR_TABLE(Orientation)
ZUD_STR_TABLE(Side)
ZUD_STR_TABLE(Edges)
ZUD_STR_TABLE(EdgesMode)
ZUD_STR_TABLE(Color)
ZUD_STR_TABLE(HotKeyKey)
ZUD_STR_TABLE(HotKeyModifier)
ZUD_STR_TABLE(FolderVar)
ZUD_STR_TABLE(FolderRoot)

// The OS rows as two string tables: by caption and by tag.
constexpr size_t OSRowCount = sizeof(OSVersionRows) / sizeof(OSVersionRows[0]);
// Wraps the array because a C++ function cannot return a bare array; OSColumn hands the whole
// column back by value.
struct TOSColumn {
  TStrTableEntry Entries[OSRowCount];
};
// Runs only in the compiler. Row order is kept, so where two rows share a code the earlier one
// wins in both columns.
consteval TOSColumn OSColumn(bool Captions) {
  TOSColumn c{};
  for (size_t i = 0; i < OSRowCount; ++i)
    c.Entries[i] = {Captions ? OSVersionRows[i].Caption : OSVersionRows[i].Tag,
                    OSVersionRows[i].Code};
  return c;
}
constexpr TOSColumn OSCaptionColumn = OSColumn(true);
constexpr TOSColumn OSTagColumn = OSColumn(false);
constexpr auto OSCaptionBytes =
    MakeStrTable<StrTableBytes(OSCaptionColumn.Entries)>(OSCaptionColumn.Entries);
constexpr auto OSTagBytes = MakeStrTable<StrTableBytes(OSTagColumn.Entries)>(OSTagColumn.Entries);

#undef ZUD_STR_TABLE

// SysChangeKindFromText passes 0 in place of this flag to compare case-sensitively.
constexpr uint32_t EitherCase = 1;

// A Default that is also a row's value hides a miss: with 0, an unknown compression text and
// "Compressed" give the same result.
int32_t FromText(const Str& Text, const void* Table, int32_t Default) {
  return LookupStrId(Text, Table, Default, EitherCase);
}

// The whole number must equal a row's value; bits are not taken apart. Value 2 with
// PerMachineTable and "Per user" finds no row, so t stays empty and the fallback is returned.
// Without a fallback the caller gets the empty text.
Str ToText(int32_t Value, const void* Table, const char* Fallback = nullptr) {
  Str t;
  GetIdName(Value, Table, t);
  if (t.Empty() && Fallback) t = Fallback;
  return t;
}

} // namespace

// The byte tables are local to this source, and these pointers publish them. The extern
// declarations in the header are needed for that, since a namespace-scope const otherwise has
// internal linkage. FolderRootBytes gets no pointer because only IsFolderRootName uses it.
const void* const DiskSizeTable = DiskSizeBytes.Data;
const void* const CompressionTable = CompressionBytes.Data;
const void* const ExecTimeTable = ExecTimeBytes.Data;
const void* const SysChangeKindTable = SysChangeKindBytes.Data;
const void* const ResTypeTable = ResTypeBytes.Data;
const void* const LangIdTable = LangIdBytes.Data;
const void* const SubLangIdTable = SubLangIdBytes.Data;
const void* const ShowModeTable = ShowModeBytes.Data;
const void* const ButtonModeTable = ButtonModeBytes.Data;
const void* const UpdateModeTable = UpdateModeBytes.Data;
const void* const OldUpdateActionTable = OldUpdateActionBytes.Data;
const void* const PackageKindTable = PackageKindBytes.Data;
const void* const ExtensionsModeTable = ExtensionsModeBytes.Data;
const void* const PageTitleModeTable = PageTitleModeBytes.Data;
const void* const ListModeTable = ListModeBytes.Data;
const void* const PerMachineTable = PerMachineBytes.Data;
const void* const Mode3264Table = Mode3264Bytes.Data;
const void* const BackgroundAreaTable = BackgroundAreaBytes.Data;
const void* const PicturePosTable = PicturePosBytes.Data;
const void* const BackclothPicturePosTable = BackclothPicturePosBytes.Data;
const void* const ButtonsPosTable = ButtonsPosBytes.Data;
const void* const TextAlignTable = TextAlignBytes.Data;
const void* const TextRotationTable = TextRotationBytes.Data;
const void* const TextPosTable = TextPosBytes.Data;
const void* const OrientationTable = OrientationBytes.Data;
const void* const SideTable = SideBytes.Data;
const void* const EdgesTable = EdgesBytes.Data;
const void* const EdgesModeTable = EdgesModeBytes.Data;
const void* const ColorTable = ColorBytes.Data;
const void* const HotKeyKeyTable = HotKeyKeyBytes.Data;
const void* const HotKeyModifierTable = HotKeyModifierBytes.Data;
const void* const FolderVarTable = FolderVarBytes.Data;
const void* const OSCaptionTable = OSCaptionBytes.Data;
const void* const OSTagTable = OSTagBytes.Data;

// The default equals the value of the "No limits" row, so a caller cannot tell an unknown text
// from that choice.
int32_t DiskSizeFromText(const Str& Text) {
  return FromText(Text, DiskSizeTable, 0x7FFFFFFF);
}
Str DiskSizeToText(int32_t Value) {
  return ToText(Value, DiskSizeTable);
}

int32_t CompressionFromText(const Str& Text) {
  return FromText(Text, CompressionTable, 0);
}
Str CompressionToText(int32_t Value) {
  return ToText(Value, CompressionTable);
}

int32_t ExecTimeFromText(const Str& Text) {
  return FromText(Text, ExecTimeTable, 0);
}
// Finds single times and the two masks only: 0xFF gives "Installer executions", but 0x6, before
// and after install together, has no row and gives an empty text.
Str ExecTimeToText(int32_t Value) {
  return ToText(Value, ExecTimeTable);
}

// Bypasses FromText, which would ignore case: "File types" gives 2, "file types" gives 0.
int32_t SysChangeKindFromText(const Str& Text) {
  return LookupStrId(Text, SysChangeKindTable, 0, 0);
}
Str SysChangeKindToText(int32_t Value) {
  return ToText(Value, SysChangeKindTable);
}

int32_t OSVersionFromCaption(const Str& Caption) {
  return FromText(Caption, OSCaptionTable, 0);
}
Str OSVersionToCaption(int32_t Value) {
  return ToText(Value, OSCaptionTable);
}
int32_t OSVersionFromTag(const Str& Tag) {
  return FromText(Tag, OSTagTable, 0);
}
Str OSVersionToTag(int32_t Value) {
  return ToText(Value, OSTagTable);
}

// Shared codes make this lossy: "Equal to WINDOWS XP 64bit" gives 0x1020502, whose first row has
// the tag "2003".
Str OSCaptionToTag(const Str& Caption) {
  // 0 is no OS code: a caption not in the table gives no tag.
  int32_t code = OSVersionFromCaption(Caption);
  return code ? OSVersionToTag(code) : Str();
}
Str OSTagToCaption(const Str& Tag) {
  int32_t code = OSVersionFromTag(Tag);
  return code ? OSVersionToCaption(code) : Str();
}

// "STRING (ASCII)" gives a negative int32_t, so compare results with the default, not by sign.
int32_t ResTypeFromText(const Str& Text, int32_t Default) {
  return FromText(Text, ResTypeTable, Default);
}
Str ResTypeToText(int32_t Value) {
  return ToText(Value, ResTypeTable);
}

int32_t LangIdFromText(const Str& Text, int32_t Default) {
  return FromText(Text, LangIdTable, Default);
}
// Value 0x1A gives "CROATIAN" even if it was read from "SERBIAN".
Str LangIdToText(int32_t Value) {
  return ToText(Value, LangIdTable);
}

int32_t SubLangIdFromText(const Str& Text, int32_t Default) {
  return FromText(Text, SubLangIdTable, Default);
}
// The number does not say which language it belongs to: "ENGLISH_UK" reads as 2, and 2 shows as
// "SYS_DEFAULT".
Str SubLangIdToText(int32_t Value) {
  return ToText(Value, SubLangIdTable);
}

Str ShowModeToText(int32_t Value) {
  return ToText(Value, ShowModeTable);
}

int32_t ButtonModeFromText(const Str& Text, int32_t Default) {
  return FromText(Text, ButtonModeTable, Default);
}
Str ButtonModeToText(int32_t Value) {
  return ToText(Value, ButtonModeTable, "No buttons");
}
Str AgreementModeToText(int32_t Value) {
  return ButtonModeToText(Value);
}

// The default is -1 because 0 is taken by "Abort". UpdateModeToText has no row for -1 and shows it
// as an empty text.
int32_t UpdateModeFromText(const Str& Text) {
  return FromText(Text, UpdateModeTable, -1);
}
Str UpdateModeToText(int32_t Value) {
  return ToText(Value, UpdateModeTable);
}

// Here 0 is the value of "ABORT", so an unknown text reads as that action. The results can go to
// UpdateModeToText: "PATCH" gives 0x10, which shows as "Add-on".
int32_t OldUpdateActionFromText(const Str& Text) {
  return FromText(Text, OldUpdateActionTable, 0);
}

Str PackageKindToText(int32_t Value) {
  return ToText(Value, PackageKindTable);
}

int32_t ExtensionsModeFromText(const Str& Text) {
  return FromText(Text, ExtensionsModeTable, 0);
}
Str ExtensionsModeToText(int32_t Value) {
  return ToText(Value, ExtensionsModeTable);
}

int32_t PageTitleModeFromText(const Str& Text, int32_t Default) {
  return FromText(Text, PageTitleModeTable, Default);
}
Str PageTitleModeToText(int32_t Value) {
  return ToText(Value, PageTitleModeTable, "Disabled");
}

int32_t ListModeFromText(const Str& Text, int32_t Default) {
  return FromText(Text, ListModeTable, Default);
}
Str ListModeToText(int32_t Value) {
  return ToText(Value, ListModeTable, "Notes by side");
}

int32_t PerMachineFromText(const Str& Text, int32_t Default) {
  return FromText(Text, PerMachineTable, Default);
}
Str PerMachineToText(int32_t Value) {
  return ToText(Value, PerMachineTable, "Per user");
}
Str PerMachineModeToText(int32_t Value) {
  return PerMachineToText(Value);
}

int32_t Mode3264FromText(const Str& Text, int32_t Default) {
  return FromText(Text, Mode3264Table, Default);
}
// 0 has no row, so it shows the text of 1. The second lookup relies on the table keeping a row
// with value 1.
Str Mode3264ToText(int32_t Value) {
  Str t = ToText(Value, Mode3264Table);
  // Readers of the setting take a missing value as 1: show it so.
  return t.Empty() ? ToText(1, Mode3264Table) : t;
}

int32_t BackgroundAreaFromText(const Str& Text, int32_t Default) {
  return FromText(Text, BackgroundAreaTable, Default);
}
Str BackgroundAreaToText(int32_t Value) {
  return ToText(Value, BackgroundAreaTable, "Page area");
}

int32_t PicturePosFromText(const Str& Text, int32_t Default) {
  return FromText(Text, PicturePosTable, Default);
}
// The fallback is not the text of 0: 0 has its own row, "TopLeft", while a value without a row,
// such as 0x300, shows "Center".
Str PicturePosToText(int32_t Value) {
  return ToText(Value, PicturePosTable, "Center");
}

int32_t BackclothPicturePosFromText(const Str& Text, int32_t Default) {
  return FromText(Text, BackclothPicturePosTable, Default);
}
// 0 has no row in this table, so it shows "TopLeft H", the text of 0x400000.
Str BackclothPicturePosToText(int32_t Value) {
  return ToText(Value, BackclothPicturePosTable, "TopLeft H");
}

int32_t ButtonsPosFromText(const Str& Text, int32_t Default) {
  return FromText(Text, ButtonsPosTable, Default);
}
Str ButtonsPosToText(int32_t Value) {
  return ToText(Value, ButtonsPosTable, "Bottom");
}

int32_t TextAlignFromText(const Str& Text, int32_t Default) {
  return FromText(Text, TextAlignTable, Default);
}
Str TextAlignToText(int32_t Value) {
  return ToText(Value, TextAlignTable, "TopLeft");
}

int32_t TextRotationFromText(const Str& Text, int32_t Default) {
  return FromText(Text, TextRotationTable, Default);
}
Str TextRotationToText(int32_t Value) {
  return ToText(Value, TextRotationTable, "Normal");
}

int32_t TextPosFromText(const Str& Text, int32_t Default) {
  return FromText(Text, TextPosTable, Default);
}
Str TextPosToText(int32_t Value) {
  return ToText(Value, TextPosTable, "TOP");
}

int32_t OrientationFromText(const Str& Text, int32_t Default) {
  return FromText(Text, OrientationTable, Default);
}
Str OrientationToText(int32_t Value) {
  return ToText(Value, OrientationTable, "Vertical");
}
Str DirectionToText(int32_t Value) {
  return OrientationToText(Value);
}

int32_t SideFromText(const Str& Text, int32_t Default) {
  return FromText(Text, SideTable, Default);
}
Str SideToText(int32_t Value) {
  return ToText(Value, SideTable, "Left");
}

int32_t EdgesFromText(const Str& Text, int32_t Default) {
  return FromText(Text, EdgesTable, Default);
}
// "None" is no row of the table, so EdgesFromText answers it with the caller's default.
Str EdgesToText(int32_t Value) {
  return ToText(Value, EdgesTable, "None");
}

// "Client" is no row either, yet it survives a round trip: the text gives the default 0x100000,
// and that number, having no row, shows the fallback "Client".
int32_t EdgesModeFromText(const Str& Text) {
  return FromText(Text, EdgesModeTable, 0x100000);
}
Str EdgesModeToText(int32_t Value) {
  return ToText(Value, EdgesModeTable, "Client");
}

int32_t ColorFromText(const Str& Text, int32_t Default) {
  return FromText(Text, ColorTable, Default);
}
// There is no fallback, so a mixed colour without a name gives an empty text. "Cyan" gives
// 0xFFFF00, which shows as "Aqua", the earlier row.
Str ColorToText(int32_t Value) {
  return ToText(Value, ColorTable);
}

// The shift binds tighter than the OR. "F4" and "ALT" give 0x73 | 4 << 8 = 0x473. The parts cannot
// overlap, as the highest key code in the table is 0x91.
int32_t HotKeyFromText(const Str& KeyText, const Str& ModifierText) {
  return FromText(KeyText, HotKeyKeyTable, 0) | FromText(ModifierText, HotKeyModifierTable, 0) << 8;
}
Str HotKeyKeyToText(int32_t Value) {
  return ToText(Value & 0xFF, HotKeyKeyTable);
}
// The shift runs before the mask: 0x473 becomes 4, "ALT". The mask drops what lies above the
// second byte, including sign bits of a negative value.
Str HotKeyModifiersToText(int32_t Value) {
  return ToText(Value >> 8 & 0xFF, HotKeyModifierTable);
}
Str HotKeyToText(int32_t Value) {
  Str t = HotKeyModifiersToText(Value);
  // Also taken when the modifier byte has no row, such as 0x10; the key is then shown alone.
  if (t.Empty()) return HotKeyKeyToText(Value);
  t += " + ";
  t += HotKeyKeyToText(Value);
  return t;
}

// Every row has the value 1, so the lookup is a plain membership test. Variables such as
// "@QUICKLAUNCH" have an id but are not roots here.
bool IsFolderRootName(const Str& Name) {
  Str n;
  StripVariableDelimiters(Name, n);
  return FromText(n, FolderRootBytes.Data, 0) != 0;
}

// Registry roots such as "@HKLM" have the id 0. With a Default of 0 they look like unknown names;
// pass another value to tell them apart.
int32_t GetFolderVarId(const Str& Name, int32_t Default) {
  Str n;
  StripVariableDelimiters(Name, n);
  return FromText(n, FolderVarTable, Default);
}

// The 0 passed as default keeps unknown names from matching; "@T" is the only row with id 1.
bool IsTargetFolderVar(const Str& Name) {
  return GetFolderVarId(Name, 0) == 1;
}

// Compares the whole first level, not a prefix: a path under "@TEMP" does not count as one under
// "@T".
bool StartsWithTargetFolder(const Str& Path) {
  Str first;
  GetPathLevel(Path, 0, PathNoValidate, first);
  // The table holds "@T" without a separator, so one left at the end would make the lookup miss.
  RemoveTrailingSeparator(first, 0);
  return IsTargetFolderVar(first);
}
