/*
 * Holds constant arrays that pair each displayed word with its stored number, and runs no code of
 * its own. The words are lookup keys as well as labels, so rewording a row changes which texts are
 * accepted. The arrays feed the byte tables built during compilation, so a new row needs no change
 * to the converters. The OS rows carry two texts per code and are first split into two columns.
 * Some numbers are plain choices and others combine bit fields, but a lookup compares the whole
 * number, so a combination shows a word only if it has a row.
 */
#pragma once
// The rows of the settings enumerations: (text, value) pairs in their fixed
// order. The first row with a text or value wins, so the order matters. The
// converters of UZUD_181_Utils_enums.h look them up as string tables; the
// rows are here as constant data so that they can be checked against the
// system's own numbers at compile time.
#include <cstdint>

#include "text/Strut.h"

// The values are sizes in bytes and lie a little under the nominal ones: 0x58800 is 362,496, while
// 360 times 1024 is 368,640. "No limits" is the largest int32_t, so no size of that type exceeds
// it. DiskSizeToText needs the exact number: 1,000,000 falls between two rows and gives an empty
// text, not the nearest size.
inline constexpr TStrTableEntry DiskSizeEntries[] = {
    {"360 Kb", 0x58800},  {"720 Kb", 0xB2400},  {"1.2 Mb", 0x128600},
    {"1.4 Mb", 0x163E00}, {"2.8 Mb", 0x2C7C00}, {"No limits", 0x7FFFFFFF},
};

// The second value is a single bit, bit 15, not 1. A stored 1 therefore matches neither row and
// shows as an empty text. 0 is both the value of "Compressed" and what CompressionFromText gives
// for an unknown text, so such a text reads as compressed.
inline constexpr TStrTableEntry CompressionEntries[] = {
    {"Compressed", 0},
    {"Uncompressed", 0x8000},
};

// Execution times (bits); the last two rows are the masks of all installer
// and all uninstaller times.
inline constexpr TStrTableEntry ExecTimeEntries[] = {
    {"Start-up", 0x1},
    {"Before install", 0x2},
    {"After install", 0x4},
    {"Installer form end page", 0x10},
    {"Installer end", 0x8},
    {"Uninstaller start", 0x100},
    {"Before item installation", 0x20},
    {"After item installation", 0x40},
    {"Before uninstall", 0x200},
    {"After uninstall", 0x400},
    {"Uninstaller end", 0x800},
    {"Before item uninstallation", 0x2000},
    {"After item uninstallation", 0x4000},
    {"Installer executions", 0xFF},
    {"Uninstaller executions", 0xFF00},
};

// Capital letters count in this table, because its reader compares case-sensitively; changing one
// letter's case here changes which texts are accepted. No row may take the value 0, which
// SysChangeKindFromText returns for a text that matches neither row.
inline constexpr TStrTableEntry SysChangeKindEntries[] = {
    {"Environment variables", 1},
    {"File types", 2},
};

// OS codes: byte 0 the platform (1 the Windows 95 family, 2 NT), byte 1 the
// major and byte 2 the minor version, byte 3 the comparison (0 equal or
// higher, 1 equal, 2 equal or lower). The 2003 and XP 64bit rows share their
// codes, which format as the 2003 row.
struct TOSVersionRow {
  // The short key. Its prefix has to agree with byte 3 of Code: ">=" goes with 0, "<=" with 2 and
  // no prefix with 1. Tags differ from row to row even where codes are shared, so each tag finds
  // its own row, but a shared code leads back only to the earlier tag.
  const char* Tag;
  // The long text, which OSColumn picks when its argument is true. It must say the same as Tag,
  // since OSCaptionToTag and OSTagToCaption go from one to the other through Code and never
  // compare the two texts.
  const char* Caption;
  // Read it byte by byte from the low end: 0x10A0401 has platform 1, major 4, minor 0x0A, which is
  // 10, and comparison 1, so it means exactly 4.10 of the Windows 95 family, Windows 98. The
  // platform byte is 1 or 2 in each row, so no code is 0; the conversions between tag and caption
  // rely on that to recognise an unknown text.
  int32_t Code;
};
// Three blocks of ten rows list the same systems in the same order, and matching rows differ only
// in byte 3: XP is 0x10502, 0x2010502 and 0x1010502. A new system needs a row in each block. Keep
// the 2003 rows ahead of the XP64 rows, or the shared codes would show as XP 64bit. Codes do not
// sort by age as plain numbers: ME, 0x5A0401, is larger than VISTA, 0x602, so platform, major and
// minor have to be compared as separate fields.
inline constexpr TOSVersionRow OSVersionRows[] = {
    {">=95", "Equal or higher than WIN95", 0x401},
    {">=98", "Equal or higher than WIN98", 0xA0401},
    {">=ME", "Equal or higher than ME", 0x5A0401},
    {">=NT351", "Equal or higher than NT3.51", 0x302},
    {">=NT4", "Equal or higher than NT4", 0x402},
    {">=2000", "Equal or higher than WINDOWS 2000", 0x502},
    {">=XP", "Equal or higher than WINDOWS XP", 0x10502},
    {">=2003", "Equal or higher than WINDOWS 2003", 0x20502},
    {">=XP64", "Equal or higher than WINDOWS XP 64bit", 0x20502},
    {">=VISTA", "Equal or higher than WINDOWS VISTA", 0x602},
    {"<=95", "Equal or lower than WIN95", 0x2000401},
    {"<=98", "Equal or lower than WIN98", 0x20A0401},
    {"<=ME", "Equal or lower than ME", 0x25A0401},
    {"<=NT351", "Equal or lower than NT3.51", 0x2000302},
    {"<=NT4", "Equal or lower than NT4", 0x2000402},
    {"<=2000", "Equal or lower than WINDOWS 2000", 0x2000502},
    {"<=XP", "Equal or lower than WINDOWS XP", 0x2010502},
    {"<=2003", "Equal or lower than WINDOWS 2003", 0x2020502},
    {"<=XP64", "Equal or lower than WINDOWS XP 64bit", 0x2020502},
    {"<=VISTA", "Equal or lower than WINDOWS VISTA", 0x2000602},
    {"95", "Equal to WIN95", 0x1000401},
    {"98", "Equal to WIN98", 0x10A0401},
    {"ME", "Equal to ME", 0x15A0401},
    {"NT351", "Equal to NT3.51", 0x1000302},
    {"NT4", "Equal to NT4", 0x1000402},
    {"2000", "Equal to WINDOWS 2000", 0x1000502},
    {"XP", "Equal to WINDOWS XP", 0x1010502},
    {"2003", "Equal to WINDOWS 2003", 0x1020502},
    {"XP64", "Equal to WINDOWS XP 64bit", 0x1020502},
    {"VISTA", "Equal to WINDOWS VISTA", 0x1000602},
};

// Resource types: the Windows numbers, and 0x80000006 for strings read as
// ANSI text.
inline constexpr TStrTableEntry ResTypeEntries[] = {
    {"CURSOR GROUP", 12},
    {"ICON GROUP", 14},
    {"CURSOR", 1},
    {"ICON", 3},
    {"BITMAP", 2},
    {"MENU", 4},
    {"DIALOG", 5},
    {"STRING", 6},
    {"STRING (ASCII)", static_cast<int32_t>(0x80000006U)},
    {"FONTDIR", 7},
    {"FONT", 8},
    {"ACCELERATOR", 9},
    {"RCDATA", 10},
    {"MESSAGETABLE", 11},
    {"VERSION", 16},
    {"DLGINCLUDE", 17},
    {"PLUGPLAY", 19},
    {"VXD", 20},
    {"ANICURSOR", 21},
    {"ANIICON", 22},
};

// These are the numbers Windows uses for the show state of a window: SW_HIDE is 0, SW_SHOWNORMAL
// 1, SW_SHOWMINIMIZED 2 and SW_SHOWMAXIMIZED 3. The row position is not the value: "Hidden" stands
// last but is 0. Code that fills a list from this table must therefore take the number from the
// row and not from the list index. A value such as 5 has no row and shows as an empty text.
inline constexpr TStrTableEntry ShowModeEntries[] = {
    {"Normal", 1},
    {"Minimized", 2},
    {"Maximized", 3},
    {"Hidden", 0},
};

// Selection buttons of a list page (also the agreement buttons).
inline constexpr TStrTableEntry ButtonModeEntries[] = {
    {"No buttons", 0},
    {"Radio buttons", 1},
    {"Check button", 2},
};

// "Notify" is the value of "Notify (Exit)" with bit 8 added, 0x101 against 1, and only the whole
// number finds the row; 0x100 alone has none. No row may use -1, which UpdateModeFromText returns
// for unknown texts. The values 0, 1, 2, 4 and 0x10 also occur in OldUpdateActionEntries, so an
// action read from an older project, such as "REPLACE" with 2, shows here as "Remove old links and
// overwrite". Changing one of these five numbers in one table alone would break that link.
inline constexpr TStrTableEntry UpdateModeEntries[] = {
    {"Notify (Exit)", 1},
    {"Notify", 0x101},
    {"Remove old links and overwrite", 2},
    {"Uninstall and reinstall", 0x20},
    {"Overwrite", 4},
    {"Abort", 0},
    {"Add-on", 0x10},
    {"Add-on with old components removal", 0x40},
};

// The same action as older project files write it.
inline constexpr TStrTableEntry OldUpdateActionEntries[] = {
    {"NONE", 1}, {"REPLACE", 2}, {"APPEND", 4}, {"ABORT", 0}, {"PATCH", 0x10},
};

// Here the value happens to equal the row position, but the lookup still goes by the value.
// PackageKindToText has no fallback, so 3 gives an empty text, while 0 is a real kind and shows as
// "Stand-alone package".
inline constexpr TStrTableEntry PackageKindEntries[] = {
    {"Stand-alone package", 0},
    {"Updating package", 1},
    {"Add-on package", 2},
};

// The values are bit sets matched as a whole: 0xC is 4 plus 8, and 0x11 is 0x10 plus 1. A part
// such as 8 or 0x10 alone has no row and shows as an empty text. 0 is the first row's value as
// well as the result for an unknown text, so a misspelt text reads as all files included without
// remote extensions.
inline constexpr TStrTableEntry ExtensionsModeEntries[] = {
    {"All files included (no remote extensions allowed)", 0},
    {"All files included and remote extensions allowed", 4},
    {"No files included and remote extensions required", 0xC},
    {"Remote extensions package", 0x11},
};

// The value 2 has no row, so it shows "Disabled". Since 3 is 1 plus 2, bit 0 is set for both
// header rows and clear for "Disabled". PageTitleModeToText repeats the word "Disabled" as its
// fallback, so a new wording of that row has to be made there too, or unknown values would show a
// text that this table no longer accepts.
inline constexpr TStrTableEntry PageTitleModeEntries[] = {
    {"Disabled", 0},
    {"Page header", 1},
    {"Body header", 3},
};

// The numbers follow the same pattern, 0, 1 and 3, so the third row is not 2. A stored 2 shows as
// "Notes by side", the fallback written out in ListModeToText; keep that word and the first row
// the same, so that the shown text can be read back as 0.
inline constexpr TStrTableEntry ListModeEntries[] = {
    {"Notes by side", 0},
    {"Notes on new row", 1},
    {"Notes only", 3},
};

// "Ask the user" is 3, which includes the bit of "Per machine". A test of bit 0 alone would
// therefore take both rows for the same choice; compare the whole value. The missing 2 shows as
// "Per user", which PerMachineToText holds as its own literal.
inline constexpr TStrTableEntry PerMachineEntries[] = {
    {"Per user", 0},
    {"Per machine", 1},
    {"Ask the user", 3},
};

// Bit 0 stands for the 32bit part and bit 1 for the 64bit part, so 3 is both. The last row adds
// the top bit to 3 to install both parts on a 64bit machine. The cast is needed because
// 0x80000003U does not fit an int32_t and brace initialisation refuses such a narrowing. The
// result is negative, so a test such as greater than 0 would miss it. Keep a row with value 1:
// Mode3264ToText shows its text for every number that is not in the table.
inline constexpr TStrTableEntry Mode3264Entries[] = {
    {"32bit only package - install on 32bit and 64bit machines", 1},
    {"64bit only package - install on 64bit machines", 2},
    {"32bit plus 64bit - install 64bit on 64bit machines", 3},
    {"32bit plus 64bit - install both on 64bit machines", static_cast<int32_t>(0x80000003U)},
};

// A number other than 0 or 1 shows as "Page area", which is also the text of 0.
// BackgroundAreaToText holds that word as a literal, so the two must be changed together. For an
// unknown text there is no fixed value: BackgroundAreaFromText returns whatever default its caller
// passes.
inline constexpr TStrTableEntry BackgroundAreaEntries[] = {
    {"Page area", 0},
    {"Text area", 1},
};

// Picture positions: byte 0 horizontal (0 left, 1 right, 2 centre), byte 1
// vertical (0 top, 1 bottom, 2 centre); 0x200000 fit keeping the ratio,
// 0xC00000 fit without it, 0x80000000 tiled.
inline constexpr TStrTableEntry PicturePosEntries[] = {
    {"Top", 2},
    {"TopLeft", 0},
    {"TopRight", 1},
    {"Bottom", 0x102},
    {"BottomLeft", 0x100},
    {"BottomRight", 0x101},
    {"Left", 0x200},
    {"Right", 0x201},
    {"Center", 0x202},
    {"FIT ratio - Center", 0x200202},
    {"FIT ratio - TopLeft", 0x200000},
    {"FIT ratio - BottomLeft", 0x200100},
    {"FIT ratio - TopRight", 0x200001},
    {"FIT ratio - BottomRight", 0x200101},
    {"FIT no ratio", 0xC00000},
    {"TILED", static_cast<int32_t>(0x80000000U)},
};

// Backcloth pictures: 0x400000 (H rows) or 0x800000 (V rows and the centres
// of the top and bottom edges) beside the position bits.
inline constexpr TStrTableEntry BackclothPicturePosEntries[] = {
    {"TopCenter", 0x800002},     {"TopLeft H", 0x400000},    {"TopLeft V", 0x800000},
    {"TopRight H", 0x400001},    {"TopRight V", 0x800001},   {"BottomCenter", 0x800102},
    {"BottomLeft H", 0x400100},  {"BottomLeft V", 0x800100}, {"BottomRight H", 0x400101},
    {"BottomRight V", 0x800101}, {"LeftCenter", 0x400200},   {"RightCenter", 0x400201},
};

// The numbers use byte 1 in the same way as the vertical part of the picture positions: 0 top,
// 0x100 bottom, 0x200 centre. Byte 0 has to be 0 to match. The fallback "Bottom" is not the text
// of 0: a stored 0 finds its row and shows "Top", while 0x300, which has no row, shows "Bottom".
inline constexpr TStrTableEntry ButtonsPosEntries[] = {
    {"Top", 0},
    {"Bottom", 0x100},
    {"Center", 0x200},
};

// Text alignments (byte 1).
inline constexpr TStrTableEntry TextAlignEntries[] = {
    {"TopCenter", 0x200},    {"TopLeft", 0},        {"TopRight", 0x100},
    {"BottomCenter", 0x600}, {"BottomLeft", 0x400}, {"BottomRight", 0x500},
    {"Left", 0x800},         {"Right", 0x900},      {"Center", 0xA00},
};

// Each rotation has its own bit, so the values are 1, 2, 4 and 8, and not the number of quarter
// turns. 0 has no row and shows as "Normal" through the fallback. \xB0 is the degree sign as one
// byte in the Windows-1252 code page, so a text that holds the sign as two UTF-8 bytes does not
// match. A hex escape takes in all hex digits that follow it; to add such a character after the
// sign, split the literal.
inline constexpr TStrTableEntry TextRotationEntries[] = {
    {"Normal", 1},
    {"90\xB0", 2},
    {"180\xB0", 4},
    {"270\xB0", 8},
};

// Text positions. "TopLeft" stands twice: the text gives 0x20, and both 0x20
// and 0 format as "TopLeft".
inline constexpr TStrTableEntry TextPosEntries[] = {
    {"TOP", 0x210000},
    {"BOTTOM", 0x220000},
    {"LEFT", 0x240000},
    {"RIGHT", 0x280000},
    {"TopCenter", 2},
    {"TopCenter V", 0x800002},
    {"TopLeft", 0x20},
    {"TopLeft", 0},
    {"TopLeft H", 0x400020},
    {"TopLeft V", 0x800020},
    {"TopRight", 1},
    {"TopRight H", 0x400001},
    {"TopRight V", 0x800001},
    {"BottomCenter", 0x102},
    {"BottomCenter V", 0x800102},
    {"BottomLeft", 0x100},
    {"BottomLeft H", 0x400100},
    {"BottomLeft V", 0x800100},
    {"BottomRight", 0x101},
    {"BottomRight H", 0x400101},
    {"BottomRight V", 0x800101},
    {"LeftCenter", 0x200},
    {"LeftCenter H", 0x400200},
    {"RightCenter", 0x201},
    {"RightCenter H", 0x400201},
    {"Center", 0x202},
};

// Orientation of a bar (also the fill directions).
inline constexpr TStrTableEntry OrientationEntries[] = {
    {"Horizontal", 1},
    {"Vertical", 0},
};

// Each value is 0x200000 plus one bit for the side: 0x10000 top, 0x20000 bottom, 0x40000 left,
// 0x80000 right. The same four numbers stand in EdgesModeEntries and in the first four rows of
// TextPosEntries, so a side keeps its number across the three tables and only the row order and
// the capitals differ. 0 has no row and shows as "Left".
inline constexpr TStrTableEntry SideEntries[] = {
    {"Left", 0x240000},
    {"Top", 0x210000},
    {"Right", 0x280000},
    {"Bottom", 0x220000},
};

// There is no row for 0. EdgesToText shows "None" for it and for any other number outside the
// table, and EdgesFromText treats the text "None" like an unknown one and returns its caller's
// default. The "Client" row here is the number 5 and has nothing to do with the word "Client" that
// EdgesModeToText shows as its fallback.
inline constexpr TStrTableEntry EdgesEntries[] = {
    {"Sunken", 1}, {"Raised", 2}, {"Etched", 3}, {"Bump", 4}, {"Client", 5},
};

// Only single sides have rows. Top and left together, 0x210000 | 0x240000 = 0x250000, match none
// and show as "Client". That word is left out of the rows: EdgesModeFromText reaches 0x100000 for
// it through its default, as it does for every unknown text. If a row with the value 0x100000 were
// added, its text would be shown in place of the fallback for that number.
inline constexpr TStrTableEntry EdgesModeEntries[] = {
    {"Top", 0x210000},
    {"Bottom", 0x220000},
    {"Left", 0x240000},
    {"Right", 0x280000},
};

// Hot-key modifiers: the Windows hot-key bits (1 SHIFT, 2 CTRL, 4 ALT, 8
// extended key).
inline constexpr TStrTableEntry HotKeyModifierEntries[] = {
    {"ALT", 4},
    {"CTRL", 2},
    {"SHIFT", 1},
    {"Extended", 8},
    {"ALT + CTRL", 6},
    {"ALT + SHIFT", 5},
    {"ALT + Extended", 12},
    {"CTRL + SHIFT", 3},
    {"CTRL + Extended", 10},
    {"SHIFT + Extended", 9},
    {"ALT + CTRL + SHIFT", 7},
    {"ALT + CTRL + Extended", 14},
    {"ALT + SHIFT + Extended", 13},
    {"CTRL + SHIFT + Extended", 11},
    {"ALT + CTRL + SHIFT + Extended", 15},
};

// Folder roots of the item tables' folder paths.
inline constexpr TStrTableEntry FolderRootEntries[] = {
    {"@T", 1},           {"@W", 1},         {"@S", 1},           {"@TEMP", 1},
    {"@TEMP_PRG", 1},    {"@@TEMPMAIN", 1}, {"@CF", 1},          {"@PF", 1},
    {"@MEDIAF", 1},      {"@CFGF", 1},      {"@DVCF", 1},        {"@STARTMENU", 1},
    {"@SMPROGRAMS", 1},  {"@SMFOLDER", 1},  {"@SMFOLDERSUB", 1}, {"@SMSTARTUP", 1},
    {"@SMFAVORITES", 1}, {"@SENDTO", 1},    {"@DESKTOP", 1},     {"@DOCUMENTS", 1},
    {"@FONTS", 1},       {"@HKCR", 1},      {"@HKCU", 1},        {"@HKCUSW", 1},
    {"@HKU", 1},         {"@HKLM", 1},      {"@HKLMSW", 1},      {"@HKAPP_PATHS", 1},
    {"@HKCC", 1},        {"@HKDD", 1},
};

// Folder-variable ids of the folder tables.
inline constexpr TStrTableEntry FolderVarEntries[] = {
    {"...", 14},
    {"..", 13},
    {"@T", 1},
    {"@W", 2},
    {"@S", 3},
    {"@DESKTOP", 4},
    {"@FONTS", 5},
    {"@MEDIAF", 6},
    {"@DOCUMENTS", 7},
    {"@CF", 8},
    {"@SMFOLDER", 9},
    {"@TEMP", 10},
    {"@TEMP_PRG", 11},
    {"@HKU", 0},
    {"@HKCU", 0},
    {"@HKLM", 0},
    {"@HKCUSW", 0},
    {"@HKLMSW", 0},
    {"@HKCR", 0},
    {"@HKAPP_PATHS", 0},
    {"@COMMON_SMFOLDER", 18},
    {"@COMMON_STARTMENU", 15},
    {"@COMMON_SMSTARTUP", 15},
    {"@COMMON_SMFAVORITES", 15},
    {"@COMMON_SMPROGRAMS", 15},
    {"@COMMON_DESKTOP", 16},
    {"@COMMON_DOCUMENTS", 17},
    {"@QUICKLAUNCH", 19},
};

// Primary languages: the Windows primary language identifiers. CROATIAN and
// SERBIAN share 0x1A, which formats as "CROATIAN".
inline constexpr TStrTableEntry LangIdEntries[] = {
    {"NEUTRAL", 0},       {"AFRIKAANS", 0x36},  {"ALBANIAN", 0x1C},  {"ARABIC", 0x01},
    {"BASQUE", 0x2D},     {"BELARUSIAN", 0x23}, {"BULGARIAN", 0x02}, {"CATALAN", 0x03},
    {"CHINESE", 0x04},    {"CROATIAN", 0x1A},   {"CZECH", 0x05},     {"DANISH", 0x06},
    {"DUTCH", 0x13},      {"ENGLISH", 0x09},    {"ESTONIAN", 0x25},  {"FAEROESE", 0x38},
    {"FARSI", 0x29},      {"FINNISH", 0x0B},    {"FRENCH", 0x0C},    {"GERMAN", 0x07},
    {"GREEK", 0x08},      {"HEBREW", 0x0D},     {"HUNGARIAN", 0x0E}, {"ICELANDI", 0x0F},
    {"INDONESIAN", 0x21}, {"ITALIAN", 0x10},    {"JAPANESE", 0x11},  {"KOREAN", 0x12},
    {"LATVIAN", 0x26},    {"LITHUANIAN", 0x27}, {"NORWEGIAN", 0x14}, {"POLISH", 0x15},
    {"PORTUGUESE", 0x16}, {"ROMANIAN", 0x18},   {"RUSSIAN", 0x19},   {"SERBIAN", 0x1A},
    {"SLOVAK", 0x1B},     {"SLOVENIAN", 0x24},  {"SPANISH", 0x0A},   {"SWEDISH", 0x1D},
    {"THAI", 0x1E},       {"TURKISH", 0x1F},    {"UKRAINIAN", 0x22}, {"VIETNAMESE", 0x2A},
};

// Sub-languages: the Windows sub-language identifiers of the same names; a
// value formats as the first row that has it.
inline constexpr TStrTableEntry SubLangIdEntries[] = {
    {"NEUTRAL", 0},
    {"DEFAULT", 1},
    {"SYS_DEFAULT", 2},
    {"ARABIC_SAUDI_ARABIA", 1},
    {"ARABIC_IRAQ", 2},
    {"ARABIC_EGYPT", 3},
    {"ARABIC_LIBYA", 4},
    {"ARABIC_ALGERIA", 5},
    {"ARABIC_MOROCCO", 6},
    {"ARABIC_TUNISIA", 7},
    {"ARABIC_OMAN", 8},
    {"ARABIC_YEMEN", 9},
    {"ARABIC_SYRIA", 0xA},
    {"ARABIC_JORDAN", 0xB},
    {"ARABIC_LEBANON", 0xC},
    {"ARABIC_KUWAIT", 0xD},
    {"ARABIC_UAE", 0xE},
    {"ARABIC_BAHRAIN", 0xF},
    {"ARABIC_QATAR", 0x10},
    {"CHINESE_TRADITIONAL", 1},
    {"CHINESE_SIMPLIFIED", 2},
    {"CHINESE_HONGKONG", 3},
    {"CHINESE_SINGAPORE", 4},
    {"DUTCH", 1},
    {"DUTCH_BELGIAN", 2},
    {"ENGLISH_US", 1},
    {"ENGLISH_UK", 2},
    {"ENGLISH_AUS", 3},
    {"ENGLISH_CAN", 4},
    {"ENGLISH_NZ", 5},
    {"ENGLISH_EIRE", 6},
    {"ENGLISH_SOUTH_AFRICA", 7},
    {"ENGLISH_JAMAICA", 8},
    {"ENGLISH_CARIBBEAN", 9},
    {"ENGLISH_BELIZE", 0xA},
    {"ENGLISH_TRINIDAD", 0xB},
    {"FRENCH", 1},
    {"FRENCH_BELGIAN", 2},
    {"FRENCH_CANADIAN", 3},
    {"FRENCH_SWISS", 4},
    {"FRENCH_LUXEMBOURG", 5},
    {"GERMAN", 1},
    {"GERMAN_SWISS", 2},
    {"GERMAN_AUSTRIAN", 3},
    {"GERMAN_LUXEMBOURG", 4},
    {"GERMAN_LIECHTENSTEIN", 5},
    {"ITALIAN", 1},
    {"ITALIAN_SWISS", 2},
    {"KOREAN", 1},
    {"KOREAN_JOHAB", 2},
    {"NORWEGIAN_BOKMAL", 1},
    {"NORWEGIAN_NYNORSK", 2},
    {"PORTUGUESE", 2},
    {"PORTUGUESE_BRAZILIAN", 1},
    {"SERBIAN_LATIN", 2},
    {"SERBIAN_CYRILLIC", 3},
    {"SPANISH", 1},
    {"SPANISH_MEXICAN", 2},
    {"SPANISH_MODERN", 3},
    {"SPANISH_GUATEMALA", 4},
    {"SPANISH_COSTA_RICA", 5},
    {"SPANISH_PANAMA", 6},
    {"SPANISH_DOMINICAN_REPUBLIC", 7},
    {"SPANISH_VENEZUELA", 8},
    {"SPANISH_COLOMBIA", 9},
    {"SPANISH_PERU", 0xA},
    {"SPANISH_ARGENTINA", 0xB},
    {"SPANISH_ECUADOR", 0xC},
    {"SPANISH_CHILE", 0xD},
    {"SPANISH_URUGUAY", 0xE},
    {"SPANISH_PARAGUAY", 0xF},
    {"SPANISH_BOLIVIA", 0x10},
    {"SPANISH_EL_SALVADOR", 0x11},
    {"SPANISH_HONDURAS", 0x12},
    {"SPANISH_NICARAGUA", 0x13},
    {"SPANISH_PUERTO_RICO", 0x14},
    {"SWEDISH", 1},
    {"SWEDISH_FINLAND", 2},
};

// Keys of a hot key: their virtual-key codes.
inline constexpr TStrTableEntry HotKeyKeyEntries[] = {
    {"Left mouse button", 1},
    {"Right mouse button", 2},
    {"Control-break processing", 3},
    {"Middle mouse button", 4},
    {"BACKSPACE", 8},
    {"TAB", 9},
    {"CLEAR", 0xC},
    {"ENTER", 0xD},
    {"SHIFT", 0x10},
    {"CTRL", 0x11},
    {"ALT", 0x12},
    {"PAUSE", 0x13},
    {"CAPS LOCK", 0x14},
    {"ESC", 0x1B},
    {"SPACEBAR", 0x20},
    {"PAGE UP", 0x21},
    {"PAGE DOWN", 0x22},
    {"END", 0x23},
    {"HOME", 0x24},
    {"LEFT ARROW", 0x25},
    {"UP ARROW", 0x26},
    {"RIGHT ARROW", 0x27},
    {"DOWN ARROW", 0x28},
    {"SELECT", 0x29},
    {"EXECUTE", 0x2B},
    {"PRINT SCREEN", 0x2C},
    {"INS", 0x2D},
    {"DEL", 0x2E},
    {"HELP", 0x2F},
    {"0", 0x30},
    {"1", 0x31},
    {"2", 0x32},
    {"3", 0x33},
    {"4", 0x34},
    {"5", 0x35},
    {"6", 0x36},
    {"7", 0x37},
    {"8", 0x38},
    {"9", 0x39},
    {"A", 0x41},
    {"B", 0x42},
    {"C", 0x43},
    {"D", 0x44},
    {"E", 0x45},
    {"F", 0x46},
    {"G", 0x47},
    {"H", 0x48},
    {"I", 0x49},
    {"J", 0x4A},
    {"K", 0x4B},
    {"L", 0x4C},
    {"M", 0x4D},
    {"N", 0x4E},
    {"O", 0x4F},
    {"P", 0x50},
    {"Q", 0x51},
    {"R", 0x52},
    {"S", 0x53},
    {"T", 0x54},
    {"U", 0x55},
    {"V", 0x56},
    {"W", 0x57},
    {"X", 0x58},
    {"Y", 0x59},
    {"Z", 0x5A},
    {"Numeric keypad 0", 0x60},
    {"Numeric keypad 1", 0x61},
    {"Numeric keypad 2", 0x62},
    {"Numeric keypad 3", 0x63},
    {"Numeric keypad 4", 0x64},
    {"Numeric keypad 5", 0x65},
    {"Numeric keypad 6", 0x66},
    {"Numeric keypad 7", 0x67},
    {"Numeric keypad 8", 0x68},
    {"Numeric keypad 9", 0x69},
    {"Multiply", 0x6A},
    {"Add", 0x6B},
    {"Separator", 0x6C},
    {"Subtract", 0x6D},
    {"Decimal", 0x6E},
    {"Divide", 0x6F},
    {"F1", 0x70},
    {"F2", 0x71},
    {"F3", 0x72},
    {"F4", 0x73},
    {"F5", 0x74},
    {"F6", 0x75},
    {"F7", 0x76},
    {"F8", 0x77},
    {"F9", 0x78},
    {"F10", 0x79},
    {"F11", 0x7A},
    {"F12", 0x7B},
    {"F13", 0x7C},
    {"F14", 0x7D},
    {"F15", 0x7E},
    {"F16", 0x7F},
    {"F17", 0x80},
    {"F18", 0x81},
    {"F19", 0x82},
    {"F20", 0x83},
    {"F21", 0x84},
    {"F22", 0x85},
    {"F23", 0x86},
    {"F24", 0x87},
    {"NUM LOCK", 0x90},
    {"SCROLL LOCK", 0x91},
};

// Colours: 0x1FFFFFFF no colour; 0x80000000 + index a system colour; else
// a COLORREF (red in the low byte). Orange, Cyan/Aqua and Magenta/Fuchsia
// share values, which format as the first of their rows. Projects store
// the values, never the names, so a value stays as it is even where it
// departs from the common colour of its name: "Chocolate" keeps 0x3399,
// which stored projects hold (the colour test lists the other departures).
inline constexpr TStrTableEntry ColorEntries[] = {
    {"None", 0x1FFFFFFF},
    {"SYS BtnFace", static_cast<int32_t>(0x8000000FU)},
    {"SYS BtnShadow", static_cast<int32_t>(0x80000010U)},
    {"SYS BtnHighlight", static_cast<int32_t>(0x80000014U)},
    {"SYS BtnText", static_cast<int32_t>(0x80000012U)},
    {"SYS 3DDkShadow", static_cast<int32_t>(0x80000015U)},
    {"SYS 3DLight", static_cast<int32_t>(0x80000016U)},
    {"SYS ScrollBar", static_cast<int32_t>(0x80000000U)},
    {"SYS Background", static_cast<int32_t>(0x80000001U)},
    {"SYS ActiveCaption", static_cast<int32_t>(0x80000002U)},
    {"SYS CaptionText", static_cast<int32_t>(0x80000009U)},
    {"SYS InactiveCaption", static_cast<int32_t>(0x80000003U)},
    {"SYS InactiveCaptionText", static_cast<int32_t>(0x80000013U)},
    {"SYS Menu", static_cast<int32_t>(0x80000004U)},
    {"SYS MenuText", static_cast<int32_t>(0x80000007U)},
    {"SYS Window", static_cast<int32_t>(0x80000005U)},
    {"SYS WindowFrame", static_cast<int32_t>(0x80000006U)},
    {"SYS WindowText", static_cast<int32_t>(0x80000008U)},
    {"SYS ActiveBorder", static_cast<int32_t>(0x8000000AU)},
    {"SYS InactiveBorder", static_cast<int32_t>(0x8000000BU)},
    {"SYS AppWorkSpace", static_cast<int32_t>(0x8000000CU)},
    {"SYS Highlight", static_cast<int32_t>(0x8000000DU)},
    {"SYS HighlightText", static_cast<int32_t>(0x8000000EU)},
    {"SYS GrayText", static_cast<int32_t>(0x80000011U)},
    {"SYS InfoText", static_cast<int32_t>(0x80000017U)},
    {"SYS InfoBk", static_cast<int32_t>(0x80000018U)},
    {"Black", 0},
    {"Maroon", 0x80},
    {"Green", 0x8000},
    {"Olive", 0x8080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0xFF},
    {"Lime", 0xFF00},
    {"Yellow", 0xFFFF},
    {"Orange", 0xA5FF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
    {"Alice_blue", 0xFFF8F0},
    {"Antique_white", 0xD7EBFA},
    {"Aquamarine", 0xFFD47F},
    {"Azure", 0xFFFFF0},
    {"Beige", 0xDCF5F5},
    {"Bisque", 0xC4FFE4},
    {"Blanche_dalmond", 0xCDEBFF},
    {"Blue_violet", 0xE22B8A},
    {"Brown", 0x2A2AA5},
    {"Burlywood", 0x87B8DE},
    {"Cadet_blue", 0xA09E5F},
    {"Chartreuse", 0xFF7F},
    {"Chocolate", 0x3399},
    {"Coral", 0x507FFF},
    {"Cornflower_blue", 0xED9564},
    {"Cornsilk", 0xDCF8FF},
    {"Crimson", 0x3C14DC},
    {"Cyan", 0xFFFF00},
    {"Dark_blue", 0x8B0000},
    {"Dark_cyan", 0x8B8B00},
    {"Dark_goldenrod", 0xB86B8},
    {"Dark_gray", 0xA9A9A9},
    {"Dark_green", 0x6400},
    {"Dark_khaki", 0x6BB7BD},
    {"Dark_magenta", 0x8B008B},
    {"Dark_olive_green", 0x2F6B55},
    {"Dark_orange", 0x8CFF},
    {"Dark_orchid", 0xCC3299},
    {"Dark_red", 0x8B},
    {"Dark_salmon", 0x7A96E9},
    {"Dark_seagreen", 0x8FBC8D},
    {"Dark_slate_blue", 0x8B3D48},
    {"Dark_slate_gray", 0x4F4F2F},
    {"Dark_turquoise", 0xD1DE00},
    {"Dark_violet", 0xD30094},
    {"Deep_pink", 0x9314FF},
    {"Deep_sky_blue", 0xFFBF00},
    {"Dim_gray", 0x696969},
    {"Dodger_blue", 0xFF901E},
    {"Firebrick", 0x2222B2},
    {"Floral_white", 0xF0FAFF},
    {"Forest_green", 0x228B22},
    {"Gainsboro", 0xDCDCDC},
    {"Ghost_white", 0xFFF8F8},
    {"Gold", 0xD7FF},
    {"Goldenrod", 0x20A5DA},
    {"Green_yellow", 0x2FFFAD},
    {"Honeydew", 0xF0FFF0},
    {"Hot_pink", 0xB469FF},
    {"Indian_red", 0x5C5CCD},
    {"Indigo", 0x82004B},
    {"Ivory", 0xF0FFFF},
    {"Khaki", 0x8CE6F0},
    {"Lavender", 0xFAE6E6},
    {"Lavender_blush", 0xF5F0FF},
    {"Lawngreen", 0xFC7C},
    {"Lemon_chiffon", 0xCDFAFF},
    {"Light_blue", 0xE6D8AD},
    {"Light_coral", 0x8080F0},
    {"Light_cyan", 0xFFFFE0},
    {"Light_goldenrod_yellow", 0xD2FAFA},
    {"Light_green", 0x90EE90},
    {"Light_gray", 0xD3D3D3},
    {"Light_pink", 0xC1B6FF},
    {"Light_salmon", 0x7AA0FF},
    {"Light_seagreen", 0xAAB220},
    {"Light_sky_blue", 0xFACE87},
    {"Light_slate_gray", 0x998877},
    {"Light_steel_blue", 0xDEC4B0},
    {"Light_yellow", 0xE0FFFF},
    {"Lime_green", 0x32CD32},
    {"Linen", 0xE6F0FA},
    {"Magenta", 0xFF00FF},
    {"Medium_aquamarine", 0xAACD66},
    {"Medium_blue", 0xCD0000},
    {"Medium_orchid", 0xD355BA},
    {"Medium_purple", 0xDB7093},
    {"Medium_sea_green", 0x71B33C},
    {"Medium_slate_blue", 0xEE687B},
    {"Medium_spring_green", 0x9AFA00},
    {"Medium_turquoise", 0xCCD148},
    {"Medium_violet_red", 0x8515C7},
    {"Midnight_blue", 0x701919},
    {"Mint_cream", 0xFAFFF5},
    {"Misty_rose", 0xE1E4FF},
    {"Moccasin", 0xB5E4FF},
    {"Navajo_white", 0xADDEFF},
    {"Old_lace", 0xE6F5FD},
    {"Olive_drab", 0x238E6B},
    {"Orange", 0xA5FF},
    {"Orange_red", 0x45FF},
    {"Orchid", 0xD670DA},
    {"Pale_goldenrod", 0xAAE8EE},
    {"Pale_green", 0x98FB98},
    {"Pale_turquoise", 0xEEEEAF},
    {"Pale_violet_red", 0x9370DB},
    {"Papaya_whip", 0xD5EFFF},
    {"Peach_puff", 0xB9DAFF},
    {"Peru", 0x3F85CD},
    {"Pink", 0xCBC8FF},
    {"Plum", 0xDDA0DD},
    {"Powder_blue", 0xE6E0B0},
    {"Rosy_brown", 0x8F8FBC},
    {"Royal_blue", 0xE16941},
    {"Saddle_brown", 0x13458B},
    {"Salmon", 0x7280FA},
    {"Sandy_brown", 0x60A4F4},
    {"Sea_green", 0x578B2E},
    {"Sea_shell", 0xEEF5FF},
    {"Sienna", 0x2D52A0},
    {"Sky_blue", 0xEBCE87},
    {"Slate_blue", 0xCD5A6A},
    {"Snow", 0xFAFAFF},
    {"Spring_green", 0x7FFF00},
    {"Steelblue", 0xB48246},
    {"Strong_orange", 0x80FF},
    {"Tan", 0x8CB4D2},
    {"Thistle", 0xD8BFD8},
    {"Tomato", 0x4763FF},
    {"Turquoise", 0xD0E040},
    {"Violet", 0xEE82EE},
    {"Wheat", 0xB3DEF5},
    {"Whitesmoke", 0xF5F5F5},
    {"Yellow_green", 0x32CD9A},
};
