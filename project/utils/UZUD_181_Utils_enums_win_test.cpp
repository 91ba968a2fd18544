// The enumeration rows against the system's own numbers, checked by the
// compiler: a row whose value departs from its Windows name fails the build.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string_view>

#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_enums_tables.h"

namespace {

// The value of the first row named Name; a name missing from the rows is a
// compile error.
template <size_t K> consteval int32_t Id(const TStrTableEntry (&Rows)[K], std::string_view Name) {
  // Compares characters, not pointers, and stops at the first match, so a later row repeating a
  // name is not checked through this helper. The rows must be constexpr for the loop to run in the
  // compiler, and the array reference carries its own length K.
  for (const TStrTableEntry& r : Rows)
    if (std::string_view(r.Name) == Name) return r.Id;
  // Reaching a throw is not allowed in a constant evaluation, so a renamed or deleted row stops
  // the build at the assertion that asked for it. Returning a number such as 0 instead could match
  // a real constant, for example LANG_NEUTRAL.
  throw "row missing";
}

} // namespace

// Primary languages.
static_assert(Id(LangIdEntries, "NEUTRAL") == LANG_NEUTRAL);
// The 44 assertions of this group name 44 different rows, which is the row count the portable test
// expects of LangIdEntries, so each language row is compared. A new language needs an assertion
// here and a new count there.
static_assert(Id(LangIdEntries, "AFRIKAANS") == LANG_AFRIKAANS);
static_assert(Id(LangIdEntries, "ALBANIAN") == LANG_ALBANIAN);
static_assert(Id(LangIdEntries, "ARABIC") == LANG_ARABIC);
static_assert(Id(LangIdEntries, "BASQUE") == LANG_BASQUE);
static_assert(Id(LangIdEntries, "BELARUSIAN") == LANG_BELARUSIAN);
static_assert(Id(LangIdEntries, "BULGARIAN") == LANG_BULGARIAN);
static_assert(Id(LangIdEntries, "CATALAN") == LANG_CATALAN);
static_assert(Id(LangIdEntries, "CHINESE") == LANG_CHINESE);
// LANG_CROATIAN is 0x1A, the same number as LANG_SERBIAN below. Both assertions hold together
// because the helper searches by text; a search by value could find only one of the two.
static_assert(Id(LangIdEntries, "CROATIAN") == LANG_CROATIAN);
static_assert(Id(LangIdEntries, "CZECH") == LANG_CZECH);
static_assert(Id(LangIdEntries, "DANISH") == LANG_DANISH);
static_assert(Id(LangIdEntries, "DUTCH") == LANG_DUTCH);
static_assert(Id(LangIdEntries, "ENGLISH") == LANG_ENGLISH);
static_assert(Id(LangIdEntries, "ESTONIAN") == LANG_ESTONIAN);
static_assert(Id(LangIdEntries, "FAEROESE") == LANG_FAEROESE);
static_assert(Id(LangIdEntries, "FARSI") == LANG_FARSI);
static_assert(Id(LangIdEntries, "FINNISH") == LANG_FINNISH);
static_assert(Id(LangIdEntries, "FRENCH") == LANG_FRENCH);
static_assert(Id(LangIdEntries, "GERMAN") == LANG_GERMAN);
static_assert(Id(LangIdEntries, "GREEK") == LANG_GREEK);
static_assert(Id(LangIdEntries, "HEBREW") == LANG_HEBREW);
static_assert(Id(LangIdEntries, "HUNGARIAN") == LANG_HUNGARIAN);
static_assert(Id(LangIdEntries, "ICELANDI") == LANG_ICELANDIC);
static_assert(Id(LangIdEntries, "INDONESIAN") == LANG_INDONESIAN);
static_assert(Id(LangIdEntries, "ITALIAN") == LANG_ITALIAN);
static_assert(Id(LangIdEntries, "JAPANESE") == LANG_JAPANESE);
static_assert(Id(LangIdEntries, "KOREAN") == LANG_KOREAN);
static_assert(Id(LangIdEntries, "LATVIAN") == LANG_LATVIAN);
static_assert(Id(LangIdEntries, "LITHUANIAN") == LANG_LITHUANIAN);
static_assert(Id(LangIdEntries, "NORWEGIAN") == LANG_NORWEGIAN);
static_assert(Id(LangIdEntries, "POLISH") == LANG_POLISH);
static_assert(Id(LangIdEntries, "PORTUGUESE") == LANG_PORTUGUESE);
static_assert(Id(LangIdEntries, "ROMANIAN") == LANG_ROMANIAN);
static_assert(Id(LangIdEntries, "RUSSIAN") == LANG_RUSSIAN);
// Also 0x1A. The text SERBIAN converts to the right number, but that number converts back to
// CROATIAN, whose row comes first in the table. Swapping the two rows would keep this assertion
// true and change the text given for 0x1A.
static_assert(Id(LangIdEntries, "SERBIAN") == LANG_SERBIAN);
static_assert(Id(LangIdEntries, "SLOVAK") == LANG_SLOVAK);
static_assert(Id(LangIdEntries, "SLOVENIAN") == LANG_SLOVENIAN);
static_assert(Id(LangIdEntries, "SPANISH") == LANG_SPANISH);
static_assert(Id(LangIdEntries, "SWEDISH") == LANG_SWEDISH);
static_assert(Id(LangIdEntries, "THAI") == LANG_THAI);
static_assert(Id(LangIdEntries, "TURKISH") == LANG_TURKISH);
static_assert(Id(LangIdEntries, "UKRAINIAN") == LANG_UKRAINIAN);
// 0x2A, the same number the portable test spells out for VIETNAMESE, so that literal is tied to
// the Windows header through this line.
static_assert(Id(LangIdEntries, "VIETNAMESE") == LANG_VIETNAMESE);

// Sub-languages (mingw-w64 has no SUBLANG_KOREAN_JOHAB: its 2 stands unchecked).
static_assert(Id(SubLangIdEntries, "NEUTRAL") == SUBLANG_NEUTRAL);
// A sub-language number means something only beside its primary language, and the numbering starts
// again for each one. DEFAULT is 1, and so are ARABIC_SAUDI_ARABIA, ENGLISH_US and GERMAN, among
// others.
static_assert(Id(SubLangIdEntries, "DEFAULT") == SUBLANG_DEFAULT);
// SYS_DEFAULT is 2 and shares it with rows such as ARABIC_IRAQ and ENGLISH_UK. Converting 2 to
// text gives SYS_DEFAULT because its row is the first with that value, so its place in the table
// matters as well as its number.
static_assert(Id(SubLangIdEntries, "SYS_DEFAULT") == SUBLANG_SYS_DEFAULT);
static_assert(Id(SubLangIdEntries, "ARABIC_SAUDI_ARABIA") == SUBLANG_ARABIC_SAUDI_ARABIA);
static_assert(Id(SubLangIdEntries, "ARABIC_IRAQ") == SUBLANG_ARABIC_IRAQ);
static_assert(Id(SubLangIdEntries, "ARABIC_EGYPT") == SUBLANG_ARABIC_EGYPT);
static_assert(Id(SubLangIdEntries, "ARABIC_LIBYA") == SUBLANG_ARABIC_LIBYA);
static_assert(Id(SubLangIdEntries, "ARABIC_ALGERIA") == SUBLANG_ARABIC_ALGERIA);
static_assert(Id(SubLangIdEntries, "ARABIC_MOROCCO") == SUBLANG_ARABIC_MOROCCO);
static_assert(Id(SubLangIdEntries, "ARABIC_TUNISIA") == SUBLANG_ARABIC_TUNISIA);
static_assert(Id(SubLangIdEntries, "ARABIC_OMAN") == SUBLANG_ARABIC_OMAN);
static_assert(Id(SubLangIdEntries, "ARABIC_YEMEN") == SUBLANG_ARABIC_YEMEN);
static_assert(Id(SubLangIdEntries, "ARABIC_SYRIA") == SUBLANG_ARABIC_SYRIA);
static_assert(Id(SubLangIdEntries, "ARABIC_JORDAN") == SUBLANG_ARABIC_JORDAN);
static_assert(Id(SubLangIdEntries, "ARABIC_LEBANON") == SUBLANG_ARABIC_LEBANON);
static_assert(Id(SubLangIdEntries, "ARABIC_KUWAIT") == SUBLANG_ARABIC_KUWAIT);
static_assert(Id(SubLangIdEntries, "ARABIC_UAE") == SUBLANG_ARABIC_UAE);
static_assert(Id(SubLangIdEntries, "ARABIC_BAHRAIN") == SUBLANG_ARABIC_BAHRAIN);
// The Arabic run goes from 1 to 0x10 without a gap, so a row slipped by one place would disagree
// with its constant here.
static_assert(Id(SubLangIdEntries, "ARABIC_QATAR") == SUBLANG_ARABIC_QATAR);
// The numbers start again at 1: traditional 1, simplified 2, Hong Kong 3, Singapore 4.
static_assert(Id(SubLangIdEntries, "CHINESE_TRADITIONAL") == SUBLANG_CHINESE_TRADITIONAL);
static_assert(Id(SubLangIdEntries, "CHINESE_SIMPLIFIED") == SUBLANG_CHINESE_SIMPLIFIED);
static_assert(Id(SubLangIdEntries, "CHINESE_HONGKONG") == SUBLANG_CHINESE_HONGKONG);
static_assert(Id(SubLangIdEntries, "CHINESE_SINGAPORE") == SUBLANG_CHINESE_SINGAPORE);
static_assert(Id(SubLangIdEntries, "DUTCH") == SUBLANG_DUTCH);
static_assert(Id(SubLangIdEntries, "DUTCH_BELGIAN") == SUBLANG_DUTCH_BELGIAN);
static_assert(Id(SubLangIdEntries, "ENGLISH_US") == SUBLANG_ENGLISH_US);
static_assert(Id(SubLangIdEntries, "ENGLISH_UK") == SUBLANG_ENGLISH_UK);
static_assert(Id(SubLangIdEntries, "ENGLISH_AUS") == SUBLANG_ENGLISH_AUS);
static_assert(Id(SubLangIdEntries, "ENGLISH_CAN") == SUBLANG_ENGLISH_CAN);
static_assert(Id(SubLangIdEntries, "ENGLISH_NZ") == SUBLANG_ENGLISH_NZ);
static_assert(Id(SubLangIdEntries, "ENGLISH_EIRE") == SUBLANG_ENGLISH_EIRE);
static_assert(Id(SubLangIdEntries, "ENGLISH_SOUTH_AFRICA") == SUBLANG_ENGLISH_SOUTH_AFRICA);
static_assert(Id(SubLangIdEntries, "ENGLISH_JAMAICA") == SUBLANG_ENGLISH_JAMAICA);
static_assert(Id(SubLangIdEntries, "ENGLISH_CARIBBEAN") == SUBLANG_ENGLISH_CARIBBEAN);
static_assert(Id(SubLangIdEntries, "ENGLISH_BELIZE") == SUBLANG_ENGLISH_BELIZE);
static_assert(Id(SubLangIdEntries, "ENGLISH_TRINIDAD") == SUBLANG_ENGLISH_TRINIDAD);
static_assert(Id(SubLangIdEntries, "FRENCH") == SUBLANG_FRENCH);
static_assert(Id(SubLangIdEntries, "FRENCH_BELGIAN") == SUBLANG_FRENCH_BELGIAN);
static_assert(Id(SubLangIdEntries, "FRENCH_CANADIAN") == SUBLANG_FRENCH_CANADIAN);
static_assert(Id(SubLangIdEntries, "FRENCH_SWISS") == SUBLANG_FRENCH_SWISS);
static_assert(Id(SubLangIdEntries, "FRENCH_LUXEMBOURG") == SUBLANG_FRENCH_LUXEMBOURG);
static_assert(Id(SubLangIdEntries, "GERMAN") == SUBLANG_GERMAN);
static_assert(Id(SubLangIdEntries, "GERMAN_SWISS") == SUBLANG_GERMAN_SWISS);
static_assert(Id(SubLangIdEntries, "GERMAN_AUSTRIAN") == SUBLANG_GERMAN_AUSTRIAN);
static_assert(Id(SubLangIdEntries, "GERMAN_LUXEMBOURG") == SUBLANG_GERMAN_LUXEMBOURG);
static_assert(Id(SubLangIdEntries, "GERMAN_LIECHTENSTEIN") == SUBLANG_GERMAN_LIECHTENSTEIN);
static_assert(Id(SubLangIdEntries, "ITALIAN") == SUBLANG_ITALIAN);
static_assert(Id(SubLangIdEntries, "ITALIAN_SWISS") == SUBLANG_ITALIAN_SWISS);
static_assert(Id(SubLangIdEntries, "KOREAN") == SUBLANG_KOREAN);
static_assert(Id(SubLangIdEntries, "NORWEGIAN_BOKMAL") == SUBLANG_NORWEGIAN_BOKMAL);
static_assert(Id(SubLangIdEntries, "NORWEGIAN_NYNORSK") == SUBLANG_NORWEGIAN_NYNORSK);
// The order is the reverse of what the names suggest: PORTUGUESE is 2 and PORTUGUESE_BRAZILIAN is
// 1. Numbering these rows by their place in the list would swap the two countries.
static_assert(Id(SubLangIdEntries, "PORTUGUESE") == SUBLANG_PORTUGUESE);
static_assert(Id(SubLangIdEntries, "PORTUGUESE_BRAZILIAN") == SUBLANG_PORTUGUESE_BRAZILIAN);
// Serbian shares primary language 0x1A with Croatian, so the sub-language is what separates them.
// The Serbian numbers are 2 for Latin and 3 for Cyrillic, not 1 and 2.
static_assert(Id(SubLangIdEntries, "SERBIAN_LATIN") == SUBLANG_SERBIAN_LATIN);
static_assert(Id(SubLangIdEntries, "SERBIAN_CYRILLIC") == SUBLANG_SERBIAN_CYRILLIC);
static_assert(Id(SubLangIdEntries, "SPANISH") == SUBLANG_SPANISH);
static_assert(Id(SubLangIdEntries, "SPANISH_MEXICAN") == SUBLANG_SPANISH_MEXICAN);
// SPANISH, 1, and SPANISH_MODERN, 3, both stand for Spain and differ in sort order, with Mexico at
// 2 between them.
static_assert(Id(SubLangIdEntries, "SPANISH_MODERN") == SUBLANG_SPANISH_MODERN);
static_assert(Id(SubLangIdEntries, "SPANISH_GUATEMALA") == SUBLANG_SPANISH_GUATEMALA);
static_assert(Id(SubLangIdEntries, "SPANISH_COSTA_RICA") == SUBLANG_SPANISH_COSTA_RICA);
static_assert(Id(SubLangIdEntries, "SPANISH_PANAMA") == SUBLANG_SPANISH_PANAMA);
static_assert(Id(SubLangIdEntries, "SPANISH_DOMINICAN_REPUBLIC") ==
              SUBLANG_SPANISH_DOMINICAN_REPUBLIC);
static_assert(Id(SubLangIdEntries, "SPANISH_VENEZUELA") == SUBLANG_SPANISH_VENEZUELA);
static_assert(Id(SubLangIdEntries, "SPANISH_COLOMBIA") == SUBLANG_SPANISH_COLOMBIA);
static_assert(Id(SubLangIdEntries, "SPANISH_PERU") == SUBLANG_SPANISH_PERU);
static_assert(Id(SubLangIdEntries, "SPANISH_ARGENTINA") == SUBLANG_SPANISH_ARGENTINA);
static_assert(Id(SubLangIdEntries, "SPANISH_ECUADOR") == SUBLANG_SPANISH_ECUADOR);
static_assert(Id(SubLangIdEntries, "SPANISH_CHILE") == SUBLANG_SPANISH_CHILE);
static_assert(Id(SubLangIdEntries, "SPANISH_URUGUAY") == SUBLANG_SPANISH_URUGUAY);
static_assert(Id(SubLangIdEntries, "SPANISH_PARAGUAY") == SUBLANG_SPANISH_PARAGUAY);
static_assert(Id(SubLangIdEntries, "SPANISH_BOLIVIA") == SUBLANG_SPANISH_BOLIVIA);
static_assert(Id(SubLangIdEntries, "SPANISH_EL_SALVADOR") == SUBLANG_SPANISH_EL_SALVADOR);
static_assert(Id(SubLangIdEntries, "SPANISH_HONDURAS") == SUBLANG_SPANISH_HONDURAS);
static_assert(Id(SubLangIdEntries, "SPANISH_NICARAGUA") == SUBLANG_SPANISH_NICARAGUA);
// The last of the Spanish run, 0x14 or 20, which is also the highest sub-language number in this
// group.
static_assert(Id(SubLangIdEntries, "SPANISH_PUERTO_RICO") == SUBLANG_SPANISH_PUERTO_RICO);
static_assert(Id(SubLangIdEntries, "SWEDISH") == SUBLANG_SWEDISH);
static_assert(Id(SubLangIdEntries, "SWEDISH_FINLAND") == SUBLANG_SWEDISH_FINLAND);

// Keys: virtual-key codes (digits and letters are their characters).
static_assert(Id(HotKeyKeyEntries, "Left mouse button") == VK_LBUTTON);
// VK_CANCEL takes 3, between the right button, 2, and the middle button, 4, so the mouse buttons
// are not numbered in one run.
static_assert(Id(HotKeyKeyEntries, "Right mouse button") == VK_RBUTTON);
static_assert(Id(HotKeyKeyEntries, "Control-break processing") == VK_CANCEL);
static_assert(Id(HotKeyKeyEntries, "Middle mouse button") == VK_MBUTTON);
static_assert(Id(HotKeyKeyEntries, "BACKSPACE") == VK_BACK);
static_assert(Id(HotKeyKeyEntries, "TAB") == VK_TAB);
static_assert(Id(HotKeyKeyEntries, "CLEAR") == VK_CLEAR);
static_assert(Id(HotKeyKeyEntries, "ENTER") == VK_RETURN);
// This is the key itself, 0x10. The modifier table has a row with the same text whose value is the
// flag 1, so a lookup must go to the table for the right half of the hot key.
static_assert(Id(HotKeyKeyEntries, "SHIFT") == VK_SHIFT);
static_assert(Id(HotKeyKeyEntries, "CTRL") == VK_CONTROL);
// Windows calls the Alt key VK_MENU, 0x12. As with SHIFT and CTRL, it is a different number from
// the modifier flag of the same text.
static_assert(Id(HotKeyKeyEntries, "ALT") == VK_MENU);
static_assert(Id(HotKeyKeyEntries, "PAUSE") == VK_PAUSE);
static_assert(Id(HotKeyKeyEntries, "CAPS LOCK") == VK_CAPITAL);
static_assert(Id(HotKeyKeyEntries, "ESC") == VK_ESCAPE);
static_assert(Id(HotKeyKeyEntries, "SPACEBAR") == VK_SPACE);
// VK_PRIOR and VK_NEXT are the Windows names for Page Up and Page Down, 0x21 and 0x22.
static_assert(Id(HotKeyKeyEntries, "PAGE UP") == VK_PRIOR);
static_assert(Id(HotKeyKeyEntries, "PAGE DOWN") == VK_NEXT);
static_assert(Id(HotKeyKeyEntries, "END") == VK_END);
static_assert(Id(HotKeyKeyEntries, "HOME") == VK_HOME);
static_assert(Id(HotKeyKeyEntries, "LEFT ARROW") == VK_LEFT);
static_assert(Id(HotKeyKeyEntries, "UP ARROW") == VK_UP);
static_assert(Id(HotKeyKeyEntries, "RIGHT ARROW") == VK_RIGHT);
static_assert(Id(HotKeyKeyEntries, "DOWN ARROW") == VK_DOWN);
static_assert(Id(HotKeyKeyEntries, "SELECT") == VK_SELECT);
static_assert(Id(HotKeyKeyEntries, "EXECUTE") == VK_EXECUTE);
// VK_SNAPSHOT is 0x2C. The code between SELECT, 0x29, and EXECUTE, 0x2B, belongs to VK_PRINT, a
// different key that has no assertion here.
static_assert(Id(HotKeyKeyEntries, "PRINT SCREEN") == VK_SNAPSHOT);
static_assert(Id(HotKeyKeyEntries, "INS") == VK_INSERT);
static_assert(Id(HotKeyKeyEntries, "DEL") == VK_DELETE);
static_assert(Id(HotKeyKeyEntries, "HELP") == VK_HELP);
// The Windows headers define no VK_ names for digits and letters, so character literals stand in:
// '0' is 0x30 and '9' is 0x39.
static_assert(Id(HotKeyKeyEntries, "0") == '0');
static_assert(Id(HotKeyKeyEntries, "1") == '1');
static_assert(Id(HotKeyKeyEntries, "2") == '2');
static_assert(Id(HotKeyKeyEntries, "3") == '3');
static_assert(Id(HotKeyKeyEntries, "4") == '4');
static_assert(Id(HotKeyKeyEntries, "5") == '5');
static_assert(Id(HotKeyKeyEntries, "6") == '6');
static_assert(Id(HotKeyKeyEntries, "7") == '7');
static_assert(Id(HotKeyKeyEntries, "8") == '8');
static_assert(Id(HotKeyKeyEntries, "9") == '9');
// Only the upper-case letter is the key code: 'A' is 0x41, while 'a' is 0x61, which is VK_NUMPAD1.
// A lower-case key name therefore has to be matched through the table and not used as a code
// directly.
static_assert(Id(HotKeyKeyEntries, "A") == 'A');
static_assert(Id(HotKeyKeyEntries, "B") == 'B');
static_assert(Id(HotKeyKeyEntries, "C") == 'C');
static_assert(Id(HotKeyKeyEntries, "D") == 'D');
static_assert(Id(HotKeyKeyEntries, "E") == 'E');
static_assert(Id(HotKeyKeyEntries, "F") == 'F');
static_assert(Id(HotKeyKeyEntries, "G") == 'G');
static_assert(Id(HotKeyKeyEntries, "H") == 'H');
static_assert(Id(HotKeyKeyEntries, "I") == 'I');
static_assert(Id(HotKeyKeyEntries, "J") == 'J');
static_assert(Id(HotKeyKeyEntries, "K") == 'K');
static_assert(Id(HotKeyKeyEntries, "L") == 'L');
static_assert(Id(HotKeyKeyEntries, "M") == 'M');
static_assert(Id(HotKeyKeyEntries, "N") == 'N');
static_assert(Id(HotKeyKeyEntries, "O") == 'O');
static_assert(Id(HotKeyKeyEntries, "P") == 'P');
static_assert(Id(HotKeyKeyEntries, "Q") == 'Q');
static_assert(Id(HotKeyKeyEntries, "R") == 'R');
static_assert(Id(HotKeyKeyEntries, "S") == 'S');
static_assert(Id(HotKeyKeyEntries, "T") == 'T');
static_assert(Id(HotKeyKeyEntries, "U") == 'U');
static_assert(Id(HotKeyKeyEntries, "V") == 'V');
static_assert(Id(HotKeyKeyEntries, "W") == 'W');
static_assert(Id(HotKeyKeyEntries, "X") == 'X');
static_assert(Id(HotKeyKeyEntries, "Y") == 'Y');
static_assert(Id(HotKeyKeyEntries, "Z") == 'Z');
// Keypad digits run from 0x60 to 0x69, apart from the 0x30 to 0x39 of the main row, so a hot key
// tells the two sets of digits apart.
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 0") == VK_NUMPAD0);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 1") == VK_NUMPAD1);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 2") == VK_NUMPAD2);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 3") == VK_NUMPAD3);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 4") == VK_NUMPAD4);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 5") == VK_NUMPAD5);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 6") == VK_NUMPAD6);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 7") == VK_NUMPAD7);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 8") == VK_NUMPAD8);
static_assert(Id(HotKeyKeyEntries, "Numeric keypad 9") == VK_NUMPAD9);
// The keypad operators follow directly on the digits, from Multiply at 0x6A to Divide at 0x6F.
static_assert(Id(HotKeyKeyEntries, "Multiply") == VK_MULTIPLY);
static_assert(Id(HotKeyKeyEntries, "Add") == VK_ADD);
static_assert(Id(HotKeyKeyEntries, "Separator") == VK_SEPARATOR);
static_assert(Id(HotKeyKeyEntries, "Subtract") == VK_SUBTRACT);
static_assert(Id(HotKeyKeyEntries, "Decimal") == VK_DECIMAL);
static_assert(Id(HotKeyKeyEntries, "Divide") == VK_DIVIDE);
// Function keys form one run from 0x70 for F1 to 0x87 for F24, so Fn is 0x6F + n. F5 gives 0x74,
// the low byte used in the hot-key tests.
static_assert(Id(HotKeyKeyEntries, "F1") == VK_F1);
static_assert(Id(HotKeyKeyEntries, "F2") == VK_F2);
static_assert(Id(HotKeyKeyEntries, "F3") == VK_F3);
static_assert(Id(HotKeyKeyEntries, "F4") == VK_F4);
static_assert(Id(HotKeyKeyEntries, "F5") == VK_F5);
static_assert(Id(HotKeyKeyEntries, "F6") == VK_F6);
static_assert(Id(HotKeyKeyEntries, "F7") == VK_F7);
static_assert(Id(HotKeyKeyEntries, "F8") == VK_F8);
static_assert(Id(HotKeyKeyEntries, "F9") == VK_F9);
static_assert(Id(HotKeyKeyEntries, "F10") == VK_F10);
static_assert(Id(HotKeyKeyEntries, "F11") == VK_F11);
static_assert(Id(HotKeyKeyEntries, "F12") == VK_F12);
static_assert(Id(HotKeyKeyEntries, "F13") == VK_F13);
static_assert(Id(HotKeyKeyEntries, "F14") == VK_F14);
static_assert(Id(HotKeyKeyEntries, "F15") == VK_F15);
static_assert(Id(HotKeyKeyEntries, "F16") == VK_F16);
static_assert(Id(HotKeyKeyEntries, "F17") == VK_F17);
static_assert(Id(HotKeyKeyEntries, "F18") == VK_F18);
static_assert(Id(HotKeyKeyEntries, "F19") == VK_F19);
static_assert(Id(HotKeyKeyEntries, "F20") == VK_F20);
static_assert(Id(HotKeyKeyEntries, "F21") == VK_F21);
static_assert(Id(HotKeyKeyEntries, "F22") == VK_F22);
static_assert(Id(HotKeyKeyEntries, "F23") == VK_F23);
static_assert(Id(HotKeyKeyEntries, "F24") == VK_F24);
// NUM LOCK is 0x90 and SCROLL LOCK 0x91, past a gap after F24. These two complete the 107 key rows
// that the portable test counts.
static_assert(Id(HotKeyKeyEntries, "NUM LOCK") == VK_NUMLOCK);
static_assert(Id(HotKeyKeyEntries, "SCROLL LOCK") == VK_SCROLL);

// Hot-key modifiers.
static_assert(Id(HotKeyModifierEntries, "SHIFT") == HOTKEYF_SHIFT);
// Each flag is a single bit: SHIFT 1, CTRL 2, ALT 4 and Extended 8. That is what lets a
// combination be written as one number in the high byte of a hot key.
static_assert(Id(HotKeyModifierEntries, "CTRL") == HOTKEYF_CONTROL);
static_assert(Id(HotKeyModifierEntries, "ALT") == HOTKEYF_ALT);
static_assert(Id(HotKeyModifierEntries, "Extended") == HOTKEYF_EXT);
// The combined rows hold the OR of their flags, here 4 | 2 | 1 | 8 = 0x0F. Four flags have 15
// non-empty combinations, the row count the portable test expects; only the four single flags and
// this full one are compared with Windows here.
static_assert(Id(HotKeyModifierEntries, "ALT + CTRL + SHIFT + Extended") ==
              (HOTKEYF_ALT | HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_EXT));

// Resource types. RT_* are resource-name pointers; read as the numbers they
// carry so that the compiler can compare them.
#undef MAKEINTRESOURCE
// The RT_ macros expand where they are used, so redefining this after windows.h is enough to turn
// them into plain integers. The original form casts to a pointer, which a constant expression does
// not accept.
#define MAKEINTRESOURCE(i) (i)
// Windows derives the group types by adding 11 to the single ones: a cursor is 1 and its group 12,
// an icon 3 and its group 14. With the macro above that sum is done on integers.
static_assert(Id(ResTypeEntries, "CURSOR GROUP") == RT_GROUP_CURSOR);
static_assert(Id(ResTypeEntries, "ICON GROUP") == RT_GROUP_ICON);
static_assert(Id(ResTypeEntries, "CURSOR") == RT_CURSOR);
static_assert(Id(ResTypeEntries, "ICON") == RT_ICON);
static_assert(Id(ResTypeEntries, "BITMAP") == RT_BITMAP);
static_assert(Id(ResTypeEntries, "MENU") == RT_MENU);
static_assert(Id(ResTypeEntries, "DIALOG") == RT_DIALOG);
static_assert(Id(ResTypeEntries, "STRING") == RT_STRING);
// Not a Windows type: it is RT_STRING, 6, with the top bit set. The unsigned constant is cast
// because the row stores a signed number, here -2147483642.
static_assert(Id(ResTypeEntries, "STRING (ASCII)") == static_cast<int32_t>(0x80000000U | 6));
static_assert(Id(ResTypeEntries, "FONTDIR") == RT_FONTDIR);
static_assert(Id(ResTypeEntries, "FONT") == RT_FONT);
static_assert(Id(ResTypeEntries, "ACCELERATOR") == RT_ACCELERATOR);
static_assert(Id(ResTypeEntries, "RCDATA") == RT_RCDATA);
static_assert(Id(ResTypeEntries, "MESSAGETABLE") == RT_MESSAGETABLE);
static_assert(Id(ResTypeEntries, "VERSION") == RT_VERSION);
static_assert(Id(ResTypeEntries, "DLGINCLUDE") == RT_DLGINCLUDE);
static_assert(Id(ResTypeEntries, "PLUGPLAY") == RT_PLUGPLAY);
static_assert(Id(ResTypeEntries, "VXD") == RT_VXD);
static_assert(Id(ResTypeEntries, "ANICURSOR") == RT_ANICURSOR);
// The highest number of the group, 22. The macro is removed again after this line, so the RT_
// names can't be used further down.
static_assert(Id(ResTypeEntries, "ANIICON") == RT_ANIICON);
#undef MAKEINTRESOURCE

// System colours: 0x80000000 + the COLOR_* index.
static_assert(Id(ColorEntries, "SYS BtnFace") == static_cast<int32_t>(0x80000000U | COLOR_BTNFACE));
// The cast brings the unsigned constant to the signed type of the row. The index is in the low
// bits, 16 here, giving 0x80000010.
static_assert(Id(ColorEntries, "SYS BtnShadow") ==
              static_cast<int32_t>(0x80000000U | COLOR_BTNSHADOW));
static_assert(Id(ColorEntries, "SYS BtnHighlight") ==
              static_cast<int32_t>(0x80000000U | COLOR_BTNHIGHLIGHT));
static_assert(Id(ColorEntries, "SYS BtnText") == static_cast<int32_t>(0x80000000U | COLOR_BTNTEXT));
static_assert(Id(ColorEntries, "SYS 3DDkShadow") ==
              static_cast<int32_t>(0x80000000U | COLOR_3DDKSHADOW));
static_assert(Id(ColorEntries, "SYS 3DLight") == static_cast<int32_t>(0x80000000U | COLOR_3DLIGHT));
// Index 0, so the row holds 0x80000000 alone. Without the top bit it would be the same number as
// RGB black.
static_assert(Id(ColorEntries, "SYS ScrollBar") ==
              static_cast<int32_t>(0x80000000U | COLOR_SCROLLBAR));
static_assert(Id(ColorEntries, "SYS Background") ==
              static_cast<int32_t>(0x80000000U | COLOR_BACKGROUND));
static_assert(Id(ColorEntries, "SYS ActiveCaption") ==
              static_cast<int32_t>(0x80000000U | COLOR_ACTIVECAPTION));
static_assert(Id(ColorEntries, "SYS CaptionText") ==
              static_cast<int32_t>(0x80000000U | COLOR_CAPTIONTEXT));
static_assert(Id(ColorEntries, "SYS InactiveCaption") ==
              static_cast<int32_t>(0x80000000U | COLOR_INACTIVECAPTION));
static_assert(Id(ColorEntries, "SYS InactiveCaptionText") ==
              static_cast<int32_t>(0x80000000U | COLOR_INACTIVECAPTIONTEXT));
static_assert(Id(ColorEntries, "SYS Menu") == static_cast<int32_t>(0x80000000U | COLOR_MENU));
static_assert(Id(ColorEntries, "SYS MenuText") ==
              static_cast<int32_t>(0x80000000U | COLOR_MENUTEXT));
// Index 5, stored as 0x80000005; the run-time test at the end reads this same row through
// ColorFromText.
static_assert(Id(ColorEntries, "SYS Window") == static_cast<int32_t>(0x80000000U | COLOR_WINDOW));
static_assert(Id(ColorEntries, "SYS WindowFrame") ==
              static_cast<int32_t>(0x80000000U | COLOR_WINDOWFRAME));
static_assert(Id(ColorEntries, "SYS WindowText") ==
              static_cast<int32_t>(0x80000000U | COLOR_WINDOWTEXT));
static_assert(Id(ColorEntries, "SYS ActiveBorder") ==
              static_cast<int32_t>(0x80000000U | COLOR_ACTIVEBORDER));
static_assert(Id(ColorEntries, "SYS InactiveBorder") ==
              static_cast<int32_t>(0x80000000U | COLOR_INACTIVEBORDER));
static_assert(Id(ColorEntries, "SYS AppWorkSpace") ==
              static_cast<int32_t>(0x80000000U | COLOR_APPWORKSPACE));
static_assert(Id(ColorEntries, "SYS Highlight") ==
              static_cast<int32_t>(0x80000000U | COLOR_HIGHLIGHT));
static_assert(Id(ColorEntries, "SYS HighlightText") ==
              static_cast<int32_t>(0x80000000U | COLOR_HIGHLIGHTTEXT));
static_assert(Id(ColorEntries, "SYS GrayText") ==
              static_cast<int32_t>(0x80000000U | COLOR_GRAYTEXT));
static_assert(Id(ColorEntries, "SYS InfoText") ==
              static_cast<int32_t>(0x80000000U | COLOR_INFOTEXT));
// The 25 assertions of this group cover indexes 0 to 24 without a gap, and this is the last, 24,
// stored as 0x80000018.
static_assert(Id(ColorEntries, "SYS InfoBk") == static_cast<int32_t>(0x80000000U | COLOR_INFOBK));

// Show modes: the SW_* numbers.
static_assert(Id(ShowModeEntries, "Normal") == SW_SHOWNORMAL);
// Minimized is 2 and Maximized 3, after Normal at 1, so the texts cannot be numbered from 0 in the
// order listed here.
static_assert(Id(ShowModeEntries, "Minimized") == SW_SHOWMINIMIZED);
static_assert(Id(ShowModeEntries, "Maximized") == SW_SHOWMAXIMIZED);
// Hidden is 0, so a ShowMode of zero is a real setting and cannot double as a mark for an absent
// one.
static_assert(Id(ShowModeEntries, "Hidden") == SW_HIDE);

// The converters read the same rows at run time.
TEST(EnumsWin, ConvertersGiveTheSystemNumbers) {
  // The lower-case text shows that the run-time lookup ignores case, which the exact comparison in
  // the helper above does not.
  EXPECT_EQ(LangIdFromText("portuguese"), LANG_PORTUGUESE);
  EXPECT_EQ(SubLangIdFromText("SPANISH_PUERTO_RICO"), SUBLANG_SPANISH_PUERTO_RICO);
  // MAKEWORD puts its first argument in the low byte: F5, 0x74, with ALT 4 | CTRL 2 gives 0x0674,
  // the value the portable test turns back into text.
  EXPECT_EQ(HotKeyFromText("F5", "ALT + CTRL"), MAKEWORD(VK_F5, HOTKEYF_ALT | HOTKEYF_CONTROL));
  // Written as a plain 10 because MAKEINTRESOURCE is no longer defined at this point and RT_RCDATA
  // depends on it.
  EXPECT_EQ(ResTypeFromText("RCDATA"), 10);
  // The default passed is 0, which differs from the expected 0x80000005, so a failed lookup cannot
  // pass for a match.
  EXPECT_EQ(ColorFromText("SYS Window", 0), static_cast<int32_t>(0x80000000U | COLOR_WINDOW));
}
