#pragma once
// The settings enumerations: the words a user sees in combo boxes and grids
// for the small numbers and bit sets that a project stores. Each enumeration
// is a string table (UZUD_181_Utils_enums_tables.h) with two converters:
// text to value (letters in either case unless noted; a text not in the
// table gives the default, fixed or the caller's) and value to text (the
// first row with the value; none gives an empty text or the enumeration's
// fallback). The stored project always holds the value.
//
// Value-to-text converters return their text; an overload with the text as
// last argument does the same.
#include <cstdint>

#include "text/strings.h"

#define ZUD_ENUM_TO_TEXT(Name)                                                                     \
  Str Name(int32_t Value);                                                                         \
  inline void Name(int32_t Value, Str& Text) {                                                     \
    Text = Name(Value);                                                                            \
  }

// The tables as string tables of the default layout, for lists that show
// every row.
extern const void* const DiskSizeTable;
extern const void* const CompressionTable;
extern const void* const ExecTimeTable;
extern const void* const SysChangeKindTable;
extern const void* const OSCaptionTable;
extern const void* const OSTagTable;
extern const void* const ResTypeTable;
extern const void* const LangIdTable;
extern const void* const SubLangIdTable;
extern const void* const ShowModeTable;
extern const void* const ButtonModeTable;
extern const void* const UpdateModeTable;
extern const void* const OldUpdateActionTable;
extern const void* const PackageKindTable;
extern const void* const ExtensionsModeTable;
extern const void* const PageTitleModeTable;
extern const void* const ListModeTable;
extern const void* const PerMachineTable;
extern const void* const Mode3264Table;
extern const void* const BackgroundAreaTable;
extern const void* const PicturePosTable;
extern const void* const BackclothPicturePosTable;
extern const void* const ButtonsPosTable;
extern const void* const TextAlignTable;
extern const void* const TextRotationTable;
extern const void* const TextPosTable;
extern const void* const OrientationTable;
extern const void* const SideTable;
extern const void* const EdgesTable;
extern const void* const EdgesModeTable;
extern const void* const ColorTable;
extern const void* const HotKeyKeyTable;
extern const void* const HotKeyModifierTable;
extern const void* const FolderVarTable;

// Size of a split or disk volume; unknown texts give 0x7FFFFFFF ("No
// limits").
int32_t DiskSizeFromText(const Str& Text);
ZUD_ENUM_TO_TEXT(DiskSizeToText)

// The setting Compression: 0 compressed, 0x8000 uncompressed.
int32_t CompressionFromText(const Str& Text);
ZUD_ENUM_TO_TEXT(CompressionToText)

// When a program execution runs (bits); unknown texts give 0.
int32_t ExecTimeFromText(const Str& Text);
ZUD_ENUM_TO_TEXT(ExecTimeToText)

// Kind of a special system change: 1 environment variables, 2 file types;
// the text compares case-sensitively, anything else gives 0.
int32_t SysChangeKindFromText(const Str& Text);
ZUD_ENUM_TO_TEXT(SysChangeKindToText)

// OS codes from and to their captions ("Equal or higher than WIN95") and
// tags (">=95"); unknown texts give 0.
int32_t OSVersionFromCaption(const Str& Caption);
ZUD_ENUM_TO_TEXT(OSVersionToCaption)
int32_t OSVersionFromTag(const Str& Tag);
ZUD_ENUM_TO_TEXT(OSVersionToTag)
// Through the code; a text not in the table gives an empty text.
Str OSCaptionToTag(const Str& Caption);
Str OSTagToCaption(const Str& Tag);

// Resource types, primary languages and sub-languages of item sources.
int32_t ResTypeFromText(const Str& Text, int32_t Default = 0);
ZUD_ENUM_TO_TEXT(ResTypeToText)
int32_t LangIdFromText(const Str& Text, int32_t Default = 0);
ZUD_ENUM_TO_TEXT(LangIdToText)
int32_t SubLangIdFromText(const Str& Text, int32_t Default = 0);
ZUD_ENUM_TO_TEXT(SubLangIdToText)

// Window state of an execution or shortcut (1 normal, 2 minimized, 3
// maximized, 0 hidden).
ZUD_ENUM_TO_TEXT(ShowModeToText)

// Selection buttons of a list page; unknown values show "No buttons".
ZUD_ENUM_TO_TEXT(ButtonModeToText)
int32_t ButtonModeFromText(const Str& Text, int32_t Default);
// The agreement buttons use the same rows.
inline int32_t AgreementModeFromText(const Str& Text, int32_t Default) {
  return ButtonModeFromText(Text, Default);
}
ZUD_ENUM_TO_TEXT(AgreementModeToText)

// Action when an earlier installation is found; unknown texts give -1.
int32_t UpdateModeFromText(const Str& Text);
ZUD_ENUM_TO_TEXT(UpdateModeToText)
// The same action as older project files write it; unknown texts give 0.
int32_t OldUpdateActionFromText(const Str& Text);

// Kind of package: stand-alone 0, updating 1, add-on 2.
ZUD_ENUM_TO_TEXT(PackageKindToText)

// The setting ExtensionsMode (0, 4, 0xC, 0x11); unknown texts give 0.
int32_t ExtensionsModeFromText(const Str& Text);
ZUD_ENUM_TO_TEXT(ExtensionsModeToText)

// GLOBAL PageTitle; unknown values show "Disabled".
int32_t PageTitleModeFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(PageTitleModeToText)

// ListMode of a list page; unknown values show "Notes by side".
int32_t ListModeFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(ListModeToText)

// The setting PerMachine; unknown values show "Per user".
ZUD_ENUM_TO_TEXT(PerMachineToText)
int32_t PerMachineFromText(const Str& Text, int32_t Default);
inline int32_t PerMachineModeFromText(const Str& Text, int32_t Default) {
  return PerMachineFromText(Text, Default);
}
ZUD_ENUM_TO_TEXT(PerMachineModeToText)

// The setting 3264Mode. An unknown value shows the text of 1, the value
// readers of the setting default to.
int32_t Mode3264FromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(Mode3264ToText)

// Visual sub-keys. Unknown values show the fallback named beside each.
int32_t BackgroundAreaFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(BackgroundAreaToText) // "Page area"
int32_t PicturePosFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(PicturePosToText) // "Center"
int32_t BackclothPicturePosFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(BackclothPicturePosToText) // "TopLeft H"
int32_t ButtonsPosFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(ButtonsPosToText) // "Bottom"
int32_t TextAlignFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(TextAlignToText) // "TopLeft"
int32_t TextRotationFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(TextRotationToText) // "Normal"
int32_t TextPosFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(TextPosToText) // "TOP"
int32_t OrientationFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(OrientationToText) // "Vertical"
int32_t SideFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(SideToText) // "Left"
int32_t EdgesFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(EdgesToText) // "None" (every value outside 1 to 5)
// Unknown texts give 0x100000.
ZUD_ENUM_TO_TEXT(EdgesModeToText) // "Client"
int32_t EdgesModeFromText(const Str& Text);

// Fill directions of gradients: the orientation rows.
inline int32_t DirectionFromText(const Str& Text, int32_t Default) {
  return OrientationFromText(Text, Default);
}
ZUD_ENUM_TO_TEXT(DirectionToText) // "Vertical"

// Colour words of the colour sub-keys: "None" 0x1FFFFFFF, "SYS ..." system
// colours, then named colours.
int32_t ColorFromText(const Str& Text, int32_t Default);
ZUD_ENUM_TO_TEXT(ColorToText)

// A hot key: the virtual-key code in the low byte, the modifier bits in the
// high byte. Unknown texts count 0.
int32_t HotKeyFromText(const Str& KeyText, const Str& ModifierText);
// "modifiers + key", or the key alone without modifiers.
ZUD_ENUM_TO_TEXT(HotKeyToText)
ZUD_ENUM_TO_TEXT(HotKeyKeyToText)       // the low byte
ZUD_ENUM_TO_TEXT(HotKeyModifiersToText) // the high byte

// Folder roots and folder variables of the item tables. The current
// variable delimiters around a name are ignored; letters in either case.
bool IsFolderRootName(const Str& Name);
// The id of a folder-variable root ("@T" 1, "@W" 2, ... "@QUICKLAUNCH" 19,
// "..." 14, ".." 13); Default for other names.
int32_t GetFolderVarId(const Str& Name, int32_t Default = 0);
// The name is the target folder "@T".
bool IsTargetFolderVar(const Str& Name);
// The first level of Path is the target folder.
bool StartsWithTargetFolder(const Str& Path);

#undef ZUD_ENUM_TO_TEXT
