#pragma once
// The project texts and their accessors, and the output and packaging
// settings.
//
// A project keeps, apart from its item tables, three INI-like texts (see
// UZUD_181_Const.h): the settings PrjGlobalText, the installer texts and
// visual properties PrjInfoText, and the named lists PrjListsText. Every
// other part of the builder reads and writes them through the routines
// below. Routines named Set... also mark the project modified through the
// host; Write... and Read... never do.
//
// An empty Section addresses the unsectioned keys before the first section;
// an empty Key (where a routine takes one) the whole section body. Writing
// an empty value removes the key. Readers give an empty text (or Default)
// for whatever is missing.
//
// Readers return their text; where callers want it in a variable, an
// overload with the result as last argument does the same.
#include <cstdint>

#include "project/utils/UZUD_181_Const.h"
#include "text/Memory.h"
#include "text/Strut.h"
#include "text/strings.h"

// ======================================================================
// Syntax records
// ======================================================================

// The standard syntax of every project text and of the setup script:
// "[]=" with '"' continuation lines, CR LF, options 0x0B.
inline const TIniSyntax& PrjIniSyntax = IniSyntaxQuoted;
// The same, but a value is read verbatim with its continuation lines, so
// that it can be copied to another key.
inline const TIniSyntax& PrjIniSyntaxRaw = IniSyntaxQuotedRaw;
// Sub-keys inside one value, entries separated by byte 0x04.
inline const TIniSyntax& PackedIniSyntax = IniSyntaxPacked04;
// key:value entries inside one value, separated by byte 0x05.
inline const TIniSyntax& PackedColonSyntax = IniSyntaxPackedColon05;
// Plain sectioned texts without continuation lines.
inline const TIniSyntax& PlainIniSyntax = IniSyntaxPlain;

// Sections and keys of the settings text named by this unit.
inline constexpr char secVARIABLES[] = "VARIABLES";
inline constexpr char secFOLDERVARIABLES[] = "FOLDERVARIABLES";
inline constexpr char keyList[] = "List";
inline constexpr char keyPrjTick[] = "PrjTick";

// ======================================================================
// Key forms
// ======================================================================

// Key + "^" + Language; Key alone when Language is empty. The plain key
// holds the language-neutral value.
Str MakeLangKey(const Str& Key, const Str& Language);
inline void MakeLangKey(const Str& Key, const Str& Language, Str& Result) {
  Result = MakeLangKey(Key, Language);
}
// The parts before and after the first "^".
Str GetLangKeyBase(const Str& Key);
Str GetLangKeyCode(const Str& Key);

// "VPS_" + Name: the key of a visual property.
Str MakeVisualKey(const Str& Name);
inline void MakeVisualKey(const Str& Name, Str& Key) {
  Key = MakeVisualKey(Name);
}

// Tagged keys: the tag, byte 0x14, then the name of an item, group, page
// element or user field.
Str MakeTaggedKey(const char* Tag, const Str& Name);
#define ZUD_TAGGED_KEY(Builder, Tag)                                                               \
  inline Str Builder(const Str& Name) {                                                            \
    return MakeTaggedKey(Tag, Name);                                                               \
  }                                                                                                \
  inline void Builder(const Str& Name, Str& Key) {                                                 \
    Key = MakeTaggedKey(Tag, Name);                                                                \
  }
ZUD_TAGGED_KEY(MakeBits1Key, "BITS1")         // first bit set of an object
ZUD_TAGGED_KEY(MakeBits2Key, "BITS2")         // second bit set of an object
ZUD_TAGGED_KEY(MakeGroupsKey, "GRPS")         // groups of an object
ZUD_TAGGED_KEY(MakeInitKey, "INIT")           // initial value of a user field
ZUD_TAGGED_KEY(MakeCaptionKey, "CPTN")        // caption
ZUD_TAGGED_KEY(MakeVisualImageKey, "VPS_IMG") // visual properties of an object's image
ZUD_TAGGED_KEY(MakeImageKey, "IMG")           // image name of an object
ZUD_TAGGED_KEY(MakeDescKey, "DESC")           // description
ZUD_TAGGED_KEY(MakeExtraSizeKey, "EXSZ")      // extra size of an object
ZUD_TAGGED_KEY(MakeListKey, "LIST")           // list of a group
ZUD_TAGGED_KEY(MakeConditionKey, "COND")      // condition of an object
ZUD_TAGGED_KEY(MakeCondVarKey, "CNDV")        // condition keys the build writes
ZUD_TAGGED_KEY(MakeCondExecKey, "CNDE")
ZUD_TAGGED_KEY(MakeCondFieldKey, "CNDF")
#undef ZUD_TAGGED_KEY

// "VarOn_" + Name and "VarOff_" + Name: the values a variable takes when an
// option is on or off.
Str MakeVarOnKey(const Str& Name);
Str MakeVarOffKey(const Str& Name);

// ======================================================================
// Any INI-like text
// ======================================================================

// The common writer of all project texts and of the setup script.
void WriteIniKey(Str& Text, const Str& Section, const Str& Key, const Str& Value);
// A value holding line breaks is stored as continuation lines.
void WriteIniKeyEncoded(Str& Text, const Str& Section, const Str& Key, const Str& Value);
void WriteIniLangKey(Str& Text, const Str& Section, const Str& Key, const Str& Value,
                     const Str& Language);
void WriteIniLangKeyEncoded(Str& Text, const Str& Section, const Str& Key, const Str& Value,
                            const Str& Language);
// "$" and eight hexadecimal digits.
void WriteIniKeyHex(Str& Text, const Str& Section, const Str& Key, uint32_t Number);
// Appends Body at the end of the section's body (the section is created
// when missing).
void AppendToIniSection(Str& Text, const Str& Section, const Str& Body);

// The common reader: continuation lines are joined with their line breaks.
Str ReadIniKey(const Str& Text, const Str& Section, const Str& Key);
inline void ReadIniKey(const Str& Text, const Str& Section, const Str& Key, Str& Value) {
  Value = ReadIniKey(Text, Section, Key);
}
// The value verbatim, continuation lines included.
Str ReadIniKeyRaw(const Str& Text, const Str& Section, const Str& Key);
// The value of the key for Language only (the plain key when Language is
// empty): never the neutral value in place of a missing language value.
Str ReadIniLangKey(const Str& Text, const Str& Section, const Str& Key, const Str& Language);
inline void ReadIniLangKey(const Str& Text, const Str& Section, const Str& Key, const Str& Language,
                           Str& Value) {
  Value = ReadIniLangKey(Text, Section, Key, Language);
}
// Decimal, or "$" and hexadecimal digits; Default when missing or no number.
int32_t ReadIniInt(const Str& Text, const Str& Section, const Str& Key, int32_t Default);

// Copies the key's value verbatim from Source into Target.
void CopyIniKey(const Str& Source, Str& Target, const Str& Section, const Str& Key);
// Copies the whole body of the section.
void CopyIniSection(const Str& Source, Str& Target, const Str& Section);

// Unsectioned sub-keys of a packed value (entries separated by byte 0x04).
Str ReadIniTopKey(const Str& Value, const Str& SubKey);
inline void ReadIniTopKey(const Str& Value, const Str& SubKey, Str& Result) {
  Result = ReadIniTopKey(Value, SubKey);
}
int32_t ReadIniTopKeyInt(const Str& Value, const Str& SubKey, int32_t Default);
void WriteIniTopKey(Str& Value, const Str& SubKey, const Str& Text);
void WriteIniTopKeyInt(Str& Value, const Str& SubKey, int32_t Number);  // decimal
void WriteIniTopKeyHex(Str& Value, const Str& SubKey, uint32_t Number); // "$" + 8 digits

// key:value entries of a packed value (separated by byte 0x05).
Str ReadColonKey(const Str& Value, const Str& Key);
inline void ReadColonKey(const Str& Value, const Str& Key, Str& Result) {
  Result = ReadColonKey(Value, Key);
}
int32_t ReadColonKeyInt(const Str& Value, const Str& Key, int32_t Default);
void WriteColonKey(Str& Value, const Str& Key, const Str& Text);
void WriteColonKeyInt(Str& Value, const Str& Key, int32_t Number);
void WriteColonKeyHex(Str& Value, const Str& Key, uint32_t Number);
// CR LF is stored as byte 0x1A and a lone LF as byte 0x10, so that a
// multi-line text fits in one entry.
void WriteColonKeyLines(Str& Value, const Str& Key, const Str& Text);

// Visual properties of any text: the key "VPS_" + Name, qualified by
// Language when it is not empty (no neutral fallback). The reader has no
// form with a result argument: callers that put it before the language
// would have the two swapped without a word from the compiler.
Str ReadVisualKey(const Str& Text, const Str& Section, const Str& Name, const Str& Language);
void WriteVisualKey(Str& Text, const Str& Section, const Str& Name, const Str& Value,
                    const Str& Language);
void WriteVisualKeyNeutral(Str& Text, const Str& Section, const Str& Name, const Str& Value);

// Variable definitions of a settings text.
Str ReadVariablesKey(const Str& Text, const Str& Name);       // [VARIABLES]
Str ReadFolderVariablesKey(const Str& Text, const Str& Name); // [FOLDERVARIABLES]
// FOLDERVARIABLES first; VARIABLES when that gives an empty value.
Str ReadVariableDefinition(const Str& Text, const Str& Name);
void WriteVariablesKey(Str& Text, const Str& Name, const Str& Value);
void WriteFolderVariablesKey(Str& Text, const Str& Name, const Str& Value);

// ======================================================================
// The settings text PrjGlobalText
// ======================================================================

Str ReadGlobalKey(const Str& Section, const Str& Key);
inline void ReadGlobalKey(const Str& Section, const Str& Key, Str& Value) {
  Value = ReadGlobalKey(Section, Key);
}
void WriteGlobalKey(const Str& Section, const Str& Key, const Str& Value);
void SetGlobalKey(const Str& Section, const Str& Key, const Str& Value);

// Unsectioned setting keys.
Str GetProjectSetting(const Str& Key);
inline void GetProjectSetting(const Str& Key, Str& Value) {
  Value = GetProjectSetting(Key);
}
void WriteProjectSetting(const Str& Key, const Str& Value);
void SetProjectSetting(const Str& Key, const Str& Value);
int32_t GetProjectSettingInt(const Str& Key, int32_t Default);
void WriteProjectSettingInt(const Str& Key, int32_t Number); // decimal
void SetProjectSettingInt(const Str& Key, int32_t Number);

// Language-neutral visual properties of the settings text.
Str ReadGlobalVisualKey(const Str& Section, const Str& Name);
inline void ReadGlobalVisualKey(const Str& Section, const Str& Name, Str& Value) {
  Value = ReadGlobalVisualKey(Section, Name);
}
void WriteGlobalVisualKey(const Str& Section, const Str& Name, const Str& Value);
void SetGlobalVisualKey(const Str& Section, const Str& Name, const Str& Value);

// A variable definition of the project (ReadVariableDefinition).
Str GetProjectVariable(const Str& Name);
inline void GetProjectVariable(const Str& Name, Str& Value) {
  Value = GetProjectVariable(Name);
}
// Writes [FOLDERVARIABLES] Name; does not mark the project modified.
void SetProjectFolderVariable(const Str& Name, const Str& Value);

// Stores the tick count as "PrjTick" ("$" + 8 digits) when the project has
// none; an existing value stays. No modified mark.
void EnsureProjectTick();

// ======================================================================
// The installer texts PrjInfoText
// ======================================================================

// The value for Language (the neutral value when Language is empty); no
// fallback.
Str ReadInfoText(const Str& Section, const Str& Key, const Str& Language);
inline void ReadInfoText(const Str& Section, const Str& Key, const Str& Language, Str& Value) {
  Value = ReadInfoText(Section, Key, Language);
}
// The value for Language, or the neutral value when that is empty.
Str ReadInfoTextOrNeutral(const Str& Section, const Str& Key, const Str& Language);
inline void ReadInfoTextOrNeutral(const Str& Section, const Str& Key, const Str& Language,
                                  Str& Value) {
  Value = ReadInfoTextOrNeutral(Section, Key, Language);
}
Str ReadInfoTextNeutral(const Str& Section, const Str& Key);
inline void ReadInfoTextNeutral(const Str& Section, const Str& Key, Str& Value) {
  Value = ReadInfoTextNeutral(Section, Key);
}
int32_t ReadInfoTextInt(const Str& Section, const Str& Key, const Str& Language, int32_t Default);
int32_t ReadInfoTextIntNeutral(const Str& Section, const Str& Key, int32_t Default);
Str ReadInfoGlobalText(const Str& Key);                     // [GLOBAL]
int32_t ReadInfoGlobalInt(const Str& Key, int32_t Default); // [GLOBAL]
int32_t ReadBackclothInt(const Str& Key, int32_t Default);  // [BACKCLOTH]

void WriteInfoText(const Str& Section, const Str& Key, const Str& Language, const Str& Value);
void SetInfoText(const Str& Section, const Str& Key, const Str& Language, const Str& Value);
void WriteInfoTextNeutral(const Str& Section, const Str& Key, const Str& Value);
void SetInfoTextNeutral(const Str& Section, const Str& Key, const Str& Value);
void SetInfoDefaultText(const Str& Key, const Str& Value); // [DEFAULT], marks
void SetInfoGlobalText(const Str& Key, const Str& Value);  // [GLOBAL], marks
// Integers in decimal, language-neutral.
void WriteInfoInt(const Str& Section, const Str& Key, int32_t Number);
void SetInfoInt(const Str& Section, const Str& Key, int32_t Number);
void WriteInfoGlobalInt(const Str& Key, int32_t Number);
void SetInfoGlobalInt(const Str& Key, int32_t Number);
// The name the grid cells use for SetInfoInt (it marks the project
// modified).
inline void WriteInfoTextIntNeutral(const Str& Section, const Str& Key, int32_t Number) {
  SetInfoInt(Section, Key, Number);
}

// Encoded writers (continuation lines) of the sections PAGE_CPYR and
// DEFAULT of any text, and of PrjInfoText without a modified mark.
void WritePageCpyrText(Str& Text, const Str& Key, const Str& Value);
void WriteDefaultSectionText(Str& Text, const Str& Key, const Str& Value);
void WriteInfoPageCpyrText(const Str& Key, const Str& Value);
void WriteInfoDefaultSectionText(const Str& Key, const Str& Value);

// Language-neutral visual properties of the installer texts.
Str ReadInfoVisualKey(const Str& Section, const Str& Name);
inline void ReadInfoVisualKey(const Str& Section, const Str& Name, Str& Value) {
  Value = ReadInfoVisualKey(Section, Name);
}
void WriteInfoVisualKey(const Str& Section, const Str& Name, const Str& Value);
void SetInfoVisualKey(const Str& Section, const Str& Name, const Str& Value);

// One sub-key of a neutral visual property; the setters rewrite the
// property through SetInfoVisualKey (an empty Text removes the sub-key).
Str GetInfoVisualSubKey(const Str& Section, const Str& Name, const Str& SubKey);
inline void GetInfoVisualSubKey(const Str& Section, const Str& Name, const Str& SubKey,
                                Str& Value) {
  Value = GetInfoVisualSubKey(Section, Name, SubKey);
}
int32_t GetInfoVisualSubKeyInt(const Str& Section, const Str& Name, const Str& SubKey,
                               int32_t Default = 0);
void SetInfoVisualSubKey(const Str& Section, const Str& Name, const Str& SubKey, const Str& Text);
void SetInfoVisualSubKeyInt(const Str& Section, const Str& Name, const Str& SubKey, int32_t Number);
void SetInfoVisualSubKeyByte(const Str& Section, const Str& Name, const Str& SubKey,
                             uint8_t Number);

// Window-mode bits: the sub-key WNDMODE of a visual property (0 when
// absent). Bit 0 of the property "Form" set means the window is not used.
int32_t GetWindowModeBits(const Str& Section, const Str& Name);
// Sets (On) or clears the bits of Mask in Text; no modified mark.
void SetWindowModeBits(Str& Text, const Str& Section, const Str& Name, uint32_t Mask, bool On);
// The same on PrjInfoText; marks the project modified.
void SetInfoWindowModeBits(const Str& Section, const Str& Name, uint32_t Mask, bool On);
void SetFormEnabled(Str& Text, const Str& Section, bool Enabled);
void SetInfoFormEnabled(const Str& Section, bool Enabled); // no modified mark
void SetInfoFormEnabledModified(const Str& Section, const Str& Name, bool Enabled);
// The name the property pages use for SetInfoFormEnabledModified.
inline void SetFormInUse(const Str& Section, const Str& Name, bool InUse) {
  SetInfoFormEnabledModified(Section, Name, InUse);
}
bool IsFormEnabled(const Str& Section, const Str& Name);

// ======================================================================
// The named lists PrjListsText
// ======================================================================

void SetNamedListEncoded(const Str& Name, const Str& Value); // multi-line lists

// ======================================================================
// Modified mark
// ======================================================================

void MarkProjectModified();
void MarkProjectUnmodified();

// ======================================================================
// Line and list helpers
// ======================================================================

// The same on a byte buffer: the separator only when it holds data.
void AppendQuotedLineToBuffer(TMemBufInfo& Buffer, const Str& Line);
// Text + CR LF + Line, or Line alone when Text is empty.
void AppendLine(Str& Text, const Str& Line);
// ";"-lists, items compared in either case.
void AddListItem(Str& List, const Str& Item); // appended unless present
bool HasListItem(const Str& List, const Str& Item);
Str SubtractListItems(const Str& List, const Str& Items);

// ======================================================================
// Output and packaging settings
// ======================================================================

// Output kinds (FileOutMode bits).
constexpr int32_t fomSingleFile = 1;
constexpr int32_t fomSplit = 2;
constexpr int32_t fomCDImage = 4;
constexpr int32_t fomExtensions = 8;

// Output paths (unsectioned settings); the setters mark the project
// modified.
void GetFileOut(Str& Value);
void GetFileOutSplit(Str& Value);
void GetFileOutCD(Str& Value);
void GetFileOutCDSub(Str& Value);
void GetFileOutExtMain(Str& Value);
void GetFileOutExtExtra(Str& Value);
void SetFileOut(const Str& Value);
void SetFileOutSplit(const Str& Value);
void SetFileOutCD(const Str& Value);
void SetFileOutExtMain(const Str& Value);
void SetFileOutExtExtra(const Str& Value);

int32_t GetFileOutMode(); // 0 when missing
void SetFileOutMode(int32_t Bits);
void SetFileOutModeFlag(int32_t Bit, bool On);

int32_t GetFileOutSplitSize(); // bytes, 0 when missing
void SetFileOutSplitSize(int32_t Size);
int32_t GetCompression(); // 0 compressed, 0x8000 uncompressed
void SetCompression(int32_t Value);

// Written as "$" and eight lower-case hexadecimal digits, without a
// modified mark; any integer text reads.
int32_t GetExtensionsMode();
void SetExtensionsMode(int32_t Value);

// The local image of the main application folder, variables expanded
// against the project; the setter marks the project modified and shows the
// folder panel again.
void GetLocalSourceFolder(Str& Path);
void SetLocalSourceFolder(const Str& Path);

// [GLOBAL] 3264Mode of the installer texts (1 when missing); the setter
// does not mark the project modified.
int32_t Get3264Mode();
bool IsDual3264Package(); // bits 1 and 2 both set

// [GLOBAL] PerMachine: 0 per user, 1 per machine, 3 ask the user (0 when
// missing); the setter does not mark the project modified.
int32_t GetPerMachineMode();
bool IsPerMachineInstall(); // bit 0
bool IsPerMachineAsked();   // bit 1
