/*
 * Reads and writes project settings kept as keys in INI-like strings. The lower functions take the
 * text as a parameter and pass it to GetIniValue, GetIniInt or SetIniValue with a syntax table;
 * the upper ones bind them to the shared PrjGlobalText, PrjInfoText and PrjListsText. A value can
 * itself be a packed list of sub keys, which is read, changed and written back as a whole. Many
 * Set functions store through a Write function and then mark the project modified, but some Set
 * functions only store, so check the body before relying on the mark.
 */
#include "project/utils/UZUD_181_Utils_texts.h"

#include <chrono>
#include <cstdio>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_strings.h"

namespace {

// "$" followed by eight upper-case hexadecimal digits.
Str HexText(uint32_t Number) {
  Str t;
  // The cast keeps the bit pattern, so numbers with bit 31 set also give their eight digits.
  HexDollar8(static_cast<int32_t>(Number), t);
  return t;
}

Str DecimalText(int32_t Number) {
  // The longest value, -2147483648, needs 11 characters and the closing zero.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(Number));
  return Str(buf);
}

// Common path of the string readers here; the syntax argument decides whether Text is treated as a
// sectioned text or as a packed value.
Str ReadWith(const Str& Text, const Str& Section, const Str& Key, const TIniSyntax& Syntax) {
  Str v;
  GetIniValue(Text, Section, Key, &Syntax, 0, 0, v);
  return v;
}

} // namespace

// ---- Key forms ----

Str MakeLangKey(const Str& Key, const Str& Language) {
  // Without a language the key stays neutral, so callers can pass an empty language instead of
  // choosing another function. Otherwise "Title" and "1031" give "Title^1031".
  if (Language.Empty()) return Key;
  Str k = Key;
  k += '^';
  k += Language;
  return k;
}

// Inverse of MakeLangKey: item 0 of the caret list is the name and item 1, read by GetLangKeyCode,
// is the language. A neutral key is a list of one item.
Str GetLangKeyBase(const Str& Key) {
  Str list = Key, item;
  GetTokenItem(list, item, 0, 0, TknCaret());
  return item;
}

Str GetLangKeyCode(const Str& Key) {
  Str list = Key, item;
  GetTokenItem(list, item, 1, 0, TknCaret());
  return item;
}

Str MakeVisualKey(const Str& Name) {
  return tagVPS + Name;
}

// Byte 0x14 separates tag and name, whereas MakeVisualKey joins its tag to the name directly.
Str MakeTaggedKey(const char* Tag, const Str& Name) {
  Str k = Tag;
  k += '\x14';
  k += Name;
  return k;
}

Str MakeVarOnKey(const Str& Name) {
  return "VarOn_" + Name;
}

Str MakeVarOffKey(const Str& Name) {
  return "VarOff_" + Name;
}

// ---- Any INI-like text ----

void WriteIniKey(Str& Text, const Str& Section, const Str& Key, const Str& Value) {
  SetIniValue(Text, Section, Key, Value, &PrjIniSyntax, 0, 0);
}

// Differs from WriteIniKey only by ifMultiLineValue, the flag to use for values that may contain
// line breaks.
void WriteIniKeyEncoded(Str& Text, const Str& Section, const Str& Key, const Str& Value) {
  SetIniValue(Text, Section, Key, Value, &PrjIniSyntax, ifMultiLineValue, 0);
}

void WriteIniLangKey(Str& Text, const Str& Section, const Str& Key, const Str& Value,
                     const Str& Language) {
  WriteIniKey(Text, Section, MakeLangKey(Key, Language), Value);
}

void WriteIniLangKeyEncoded(Str& Text, const Str& Section, const Str& Key, const Str& Value,
                            const Str& Language) {
  WriteIniKeyEncoded(Text, Section, MakeLangKey(Key, Language), Value);
}

void WriteIniKeyHex(Str& Text, const Str& Section, const Str& Key, uint32_t Number) {
  WriteIniKey(Text, Section, Key, HexText(Number));
}

// An empty key addresses the section as a whole, and ifAppend adds Body to what is there instead
// of replacing it.
void AppendToIniSection(Str& Text, const Str& Section, const Str& Body) {
  SetIniValue(Text, Section, Str(), Body, &PrjIniSyntax, ifAppend, 0);
}

Str ReadIniKey(const Str& Text, const Str& Section, const Str& Key) {
  return ReadWith(Text, Section, Key, PrjIniSyntax);
}

// Same lookup as ReadIniKey but with PrjIniSyntaxRaw; CopyIniKey depends on this variant.
Str ReadIniKeyRaw(const Str& Text, const Str& Section, const Str& Key) {
  return ReadWith(Text, Section, Key, PrjIniSyntaxRaw);
}

Str ReadIniLangKey(const Str& Text, const Str& Section, const Str& Key, const Str& Language) {
  return ReadIniKey(Text, Section, MakeLangKey(Key, Language));
}

int32_t ReadIniInt(const Str& Text, const Str& Section, const Str& Key, int32_t Default) {
  return GetIniInt(Text, Section, Key, Default, &PrjIniSyntax, 0, 0);
}

// Reading uses the raw syntax and writing the ordinary one, so a change to either table also
// affects copies.
void CopyIniKey(const Str& Source, Str& Target, const Str& Section, const Str& Key) {
  WriteIniKey(Target, Section, Key, ReadIniKeyRaw(Source, Section, Key));
}

// The empty key makes the same copy work on the whole section.
void CopyIniSection(const Str& Source, Str& Target, const Str& Section) {
  CopyIniKey(Source, Target, Section, Str());
}

// Looks inside a value that was itself read from a text. Packed values have no sections, hence the
// empty section name.
Str ReadIniTopKey(const Str& Value, const Str& SubKey) {
  return ReadWith(Value, Str(), SubKey, PackedIniSyntax);
}

int32_t ReadIniTopKeyInt(const Str& Value, const Str& SubKey, int32_t Default) {
  return GetIniInt(Value, Str(), SubKey, Default, &PackedIniSyntax, 0, 0);
}

// Changes only the string in hand; the caller must write Value back to the text it came from.
void WriteIniTopKey(Str& Value, const Str& SubKey, const Str& Text) {
  SetIniValue(Value, Str(), SubKey, Text, &PackedIniSyntax, 0, 0);
}

void WriteIniTopKeyInt(Str& Value, const Str& SubKey, int32_t Number) {
  WriteIniTopKey(Value, SubKey, DecimalText(Number));
}

void WriteIniTopKeyHex(Str& Value, const Str& SubKey, uint32_t Number) {
  WriteIniTopKey(Value, SubKey, HexText(Number));
}

// Packed values of the second kind use a colon and byte 5: in "C1:1", byte 5, "C2:2" the key C2
// reads as "2".
Str ReadColonKey(const Str& Value, const Str& Key) {
  return ReadWith(Value, Str(), Key, PackedColonSyntax);
}

int32_t ReadColonKeyInt(const Str& Value, const Str& Key, int32_t Default) {
  return GetIniInt(Value, Str(), Key, Default, &PackedColonSyntax, 0, 0);
}

void WriteColonKey(Str& Value, const Str& Key, const Str& Text) {
  SetIniValue(Value, Str(), Key, Text, &PackedColonSyntax, 0, 0);
}

void WriteColonKeyInt(Str& Value, const Str& Key, int32_t Number) {
  WriteColonKey(Value, Key, DecimalText(Number));
}

void WriteColonKeyHex(Str& Value, const Str& Key, uint32_t Number) {
  WriteColonKey(Value, Key, HexText(Number));
}

// Line breaks are first turned into single-byte codes, so the packed value stays on one line. A
// reader has to undo this with DecodeLineBreaks.
void WriteColonKeyLines(Str& Value, const Str& Key, const Str& Text) {
  Str t;
  EncodeLineBreaks(Text, t);
  WriteColonKey(Value, Key, t);
}

// The visual tag goes on first and the language last, giving tag, name, "^", language.
// WriteVisualKey builds the key in the same order, and the two must stay alike.
Str ReadVisualKey(const Str& Text, const Str& Section, const Str& Name, const Str& Language) {
  return ReadIniKey(Text, Section, MakeLangKey(MakeVisualKey(Name), Language));
}

void WriteVisualKey(Str& Text, const Str& Section, const Str& Name, const Str& Value,
                    const Str& Language) {
  WriteIniKey(Text, Section, MakeLangKey(MakeVisualKey(Name), Language), Value);
}

void WriteVisualKeyNeutral(Str& Text, const Str& Section, const Str& Name, const Str& Value) {
  WriteIniKey(Text, Section, MakeVisualKey(Name), Value);
}

Str ReadVariablesKey(const Str& Text, const Str& Name) {
  return ReadIniKey(Text, secVARIABLES, Name);
}

Str ReadFolderVariablesKey(const Str& Text, const Str& Name) {
  return ReadIniKey(Text, secFOLDERVARIABLES, Name);
}

// A folder variable hides an ordinary variable of the same name. An empty folder definition counts
// as none, so the ordinary one is used then.
Str ReadVariableDefinition(const Str& Text, const Str& Name) {
  Str v = ReadFolderVariablesKey(Text, Name);
  return v.Empty() ? ReadVariablesKey(Text, Name) : v;
}

void WriteVariablesKey(Str& Text, const Str& Name, const Str& Value) {
  WriteIniKey(Text, secVARIABLES, Name, Value);
}

void WriteFolderVariablesKey(Str& Text, const Str& Name, const Str& Value) {
  WriteIniKey(Text, secFOLDERVARIABLES, Name, Value);
}

// ---- PrjGlobalText ----

Str ReadGlobalKey(const Str& Section, const Str& Key) {
  return ReadIniKey(PrjGlobalText, Section, Key);
}

void WriteGlobalKey(const Str& Section, const Str& Key, const Str& Value) {
  WriteIniKey(PrjGlobalText, Section, Key, Value);
}

// Stores first and marks afterwards, so a host that reacts to the mark finds the new value.
// WriteGlobalKey suits changes that should not set the mark.
void SetGlobalKey(const Str& Section, const Str& Key, const Str& Value) {
  WriteGlobalKey(Section, Key, Value);
  MarkProjectModified();
}

// Project settings are addressed by an empty section name, in contrast to ReadGlobalKey, where the
// caller names the section.
Str GetProjectSetting(const Str& Key) {
  return ReadIniKey(PrjGlobalText, Str(), Key);
}

void WriteProjectSetting(const Str& Key, const Str& Value) {
  WriteIniKey(PrjGlobalText, Str(), Key, Value);
}

void SetProjectSetting(const Str& Key, const Str& Value) {
  WriteProjectSetting(Key, Value);
  MarkProjectModified();
}

int32_t GetProjectSettingInt(const Str& Key, int32_t Default) {
  return ReadIniInt(PrjGlobalText, Str(), Key, Default);
}

void WriteProjectSettingInt(const Str& Key, int32_t Number) {
  WriteProjectSetting(Key, DecimalText(Number));
}

// Marks through its own call, since the Write function below it does not.
void SetProjectSettingInt(const Str& Key, int32_t Number) {
  WriteProjectSettingInt(Key, Number);
  MarkProjectModified();
}

Str ReadGlobalVisualKey(const Str& Section, const Str& Name) {
  return ReadVisualKey(PrjGlobalText, Section, Name, Str());
}

void WriteGlobalVisualKey(const Str& Section, const Str& Name, const Str& Value) {
  WriteVisualKeyNeutral(PrjGlobalText, Section, Name, Value);
}

void SetGlobalVisualKey(const Str& Section, const Str& Name, const Str& Value) {
  WriteGlobalVisualKey(Section, Name, Value);
  MarkProjectModified();
}

Str GetProjectVariable(const Str& Name) {
  return ReadVariableDefinition(PrjGlobalText, Name);
}

// Stores without setting the modified mark.
void SetProjectFolderVariable(const Str& Name, const Str& Value) {
  WriteFolderVariablesKey(PrjGlobalText, Name, Value);
}

void EnsureProjectTick() {
  // A tick that is already there is kept, so repeated calls do not change it.
  if (!GetProjectSetting(keyPrjTick).Empty()) return;
  // Milliseconds of a monotonic clock, as the system tick count gives them.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // Cut to 32 bits, so the number starts again from zero after about 49.7 days of clock time.
  // Written without the modified mark.
  WriteProjectSetting(keyPrjTick, HexText(static_cast<uint32_t>(ms.count())));
}

// ---- PrjInfoText ----

Str ReadInfoText(const Str& Section, const Str& Key, const Str& Language) {
  return ReadIniLangKey(PrjInfoText, Section, Key, Language);
}

// An empty text in the asked language counts as missing, so the neutral text takes its place.
Str ReadInfoTextOrNeutral(const Str& Section, const Str& Key, const Str& Language) {
  Str v = ReadInfoText(Section, Key, Language);
  return v.Empty() ? ReadInfoTextNeutral(Section, Key) : v;
}

Str ReadInfoTextNeutral(const Str& Section, const Str& Key) {
  return ReadIniKey(PrjInfoText, Section, Key);
}

// No step to the neutral key here: Default goes straight to the lookup of the language key.
int32_t ReadInfoTextInt(const Str& Section, const Str& Key, const Str& Language, int32_t Default) {
  return ReadIniInt(PrjInfoText, Section, MakeLangKey(Key, Language), Default);
}

int32_t ReadInfoTextIntNeutral(const Str& Section, const Str& Key, int32_t Default) {
  return ReadIniInt(PrjInfoText, Section, Key, Default);
}

Str ReadInfoGlobalText(const Str& Key) {
  return ReadInfoTextNeutral(secGLOBAL, Key);
}

int32_t ReadInfoGlobalInt(const Str& Key, int32_t Default) {
  return ReadInfoTextIntNeutral(secGLOBAL, Key, Default);
}

int32_t ReadBackclothInt(const Str& Key, int32_t Default) {
  return ReadInfoTextIntNeutral(secBACKCLOTH, Key, Default);
}

// The argument order differs from WriteIniLangKey: here Language comes before Value. Both are
// strings, so the compiler does not notice a swap.
void WriteInfoText(const Str& Section, const Str& Key, const Str& Language, const Str& Value) {
  WriteIniLangKey(PrjInfoText, Section, Key, Value, Language);
}

void SetInfoText(const Str& Section, const Str& Key, const Str& Language, const Str& Value) {
  WriteInfoText(Section, Key, Language, Value);
  MarkProjectModified();
}

void WriteInfoTextNeutral(const Str& Section, const Str& Key, const Str& Value) {
  WriteIniKey(PrjInfoText, Section, Key, Value);
}

void SetInfoTextNeutral(const Str& Section, const Str& Key, const Str& Value) {
  WriteInfoTextNeutral(Section, Key, Value);
  MarkProjectModified();
}

void SetInfoDefaultText(const Str& Key, const Str& Value) {
  SetInfoTextNeutral(secDEFAULT, Key, Value);
}

void SetInfoGlobalText(const Str& Key, const Str& Value) {
  SetInfoTextNeutral(secGLOBAL, Key, Value);
}

void WriteInfoInt(const Str& Section, const Str& Key, int32_t Number) {
  WriteInfoTextNeutral(Section, Key, DecimalText(Number));
}

// Goes through WriteInfoInt and marks once; SetInfoGlobalInt relies on this mark.
void SetInfoInt(const Str& Section, const Str& Key, int32_t Number) {
  WriteInfoInt(Section, Key, Number);
  MarkProjectModified();
}

void WriteInfoGlobalInt(const Str& Key, int32_t Number) {
  WriteInfoInt(secGLOBAL, Key, Number);
}

void SetInfoGlobalInt(const Str& Key, int32_t Number) {
  SetInfoInt(secGLOBAL, Key, Number);
}

// Works on a text the caller supplies; WriteInfoPageCpyrText applies it to PrjInfoText and leaves
// the modified mark alone.
void WritePageCpyrText(Str& Text, const Str& Key, const Str& Value) {
  WriteIniKeyEncoded(Text, secPAGE_CPYR, Key, Value);
}

void WriteDefaultSectionText(Str& Text, const Str& Key, const Str& Value) {
  WriteIniKeyEncoded(Text, secDEFAULT, Key, Value);
}

void WriteInfoPageCpyrText(const Str& Key, const Str& Value) {
  WritePageCpyrText(PrjInfoText, Key, Value);
}

void WriteInfoDefaultSectionText(const Str& Key, const Str& Value) {
  WriteDefaultSectionText(PrjInfoText, Key, Value);
}

Str ReadInfoVisualKey(const Str& Section, const Str& Name) {
  return ReadVisualKey(PrjInfoText, Section, Name, Str());
}

void WriteInfoVisualKey(const Str& Section, const Str& Name, const Str& Value) {
  WriteVisualKeyNeutral(PrjInfoText, Section, Name, Value);
}

void SetInfoVisualKey(const Str& Section, const Str& Name, const Str& Value) {
  WriteInfoVisualKey(Section, Name, Value);
  MarkProjectModified();
}

// Two lookups in a row: the visual key gives a packed value, and the sub key is then searched
// inside that value.
Str GetInfoVisualSubKey(const Str& Section, const Str& Name, const Str& SubKey) {
  return ReadIniTopKey(ReadInfoVisualKey(Section, Name), SubKey);
}

int32_t GetInfoVisualSubKeyInt(const Str& Section, const Str& Name, const Str& SubKey,
                               int32_t Default) {
  return ReadIniTopKeyInt(ReadInfoVisualKey(Section, Name), SubKey, Default);
}

// Reads the whole packed value, replaces one sub key and writes all of it back, so the other sub
// keys survive. The mark comes from SetInfoVisualKey.
void SetInfoVisualSubKey(const Str& Section, const Str& Name, const Str& SubKey, const Str& Text) {
  Str v = ReadInfoVisualKey(Section, Name);
  WriteIniTopKey(v, SubKey, Text);
  SetInfoVisualKey(Section, Name, v);
}

void SetInfoVisualSubKeyInt(const Str& Section, const Str& Name, const Str& SubKey,
                            int32_t Number) {
  SetInfoVisualSubKey(Section, Name, SubKey, DecimalText(Number));
}

void SetInfoVisualSubKeyByte(const Str& Section, const Str& Name, const Str& SubKey,
                             uint8_t Number) {
  SetInfoVisualSubKeyInt(Section, Name, SubKey, Number);
}

int32_t GetWindowModeBits(const Str& Section, const Str& Name) {
  return GetInfoVisualSubKeyInt(Section, Name, vskWNDMODE, 0);
}

void SetWindowModeBits(Str& Text, const Str& Section, const Str& Name, uint32_t Mask, bool On) {
  Str v = ReadVisualKey(Text, Section, Name, Str());
  // A missing mode counts as 0, so the first change starts with no bits set.
  uint32_t bits = static_cast<uint32_t>(ReadIniTopKeyInt(v, vskWNDMODE, 0));
  // Only the bits in Mask change: 5 with mask 1 becomes 4 when On is false and stays 5 when it is
  // true.
  bits = On ? bits | Mask : bits & ~Mask;
  // Stored as a signed decimal, so a mode with bit 31 set is written as a negative number; the
  // casts keep the bits.
  WriteIniTopKeyInt(v, vskWNDMODE, static_cast<int32_t>(bits));
  WriteVisualKeyNeutral(Text, Section, Name, v);
}

void SetInfoWindowModeBits(const Str& Section, const Str& Name, uint32_t Mask, bool On) {
  SetWindowModeBits(PrjInfoText, Section, Name, Mask, On);
  MarkProjectModified();
}

// Bit 1 of the mode means disabled, hence the negation. A form without a stored mode has 0 and is
// therefore enabled.
void SetFormEnabled(Str& Text, const Str& Section, bool Enabled) {
  SetWindowModeBits(Text, Section, keyForm, 1, !Enabled);
}

// Works on the section's keyForm entry without setting the mark, whereas
// SetInfoFormEnabledModified takes a name and sets it.
void SetInfoFormEnabled(const Str& Section, bool Enabled) {
  SetFormEnabled(PrjInfoText, Section, Enabled);
}

void SetInfoFormEnabledModified(const Str& Section, const Str& Name, bool Enabled) {
  SetInfoWindowModeBits(Section, Name, 1, !Enabled);
}

// Must test the same bit that SetFormEnabled writes, again with the sense reversed.
bool IsFormEnabled(const Str& Section, const Str& Name) {
  return (GetWindowModeBits(Section, Name) & 1) == 0;
}

// ---- PrjListsText ----

void SetNamedListEncoded(const Str& Name, const Str& Value) {
  // Name is used as the section, with the list's content under keyList inside it.
  WriteIniKeyEncoded(PrjListsText, Name, keyList, Value);
}

// ---- Modified mark ----

void MarkProjectModified() {
  // The host may leave this callback unset; marking then does nothing.
  if (ProjectHost.SetModified) HostNotify(ProjectHost.SetModified, true);
}

void MarkProjectUnmodified() {
  if (ProjectHost.SetModified) HostNotify(ProjectHost.SetModified, false);
}

// ---- Line and list helpers ----

void AppendQuotedLineToBuffer(TMemBufInfo& Buffer, const Str& Line) {
  // Puts CR LF and a quote, 3 bytes, between lines but not before the first, the same form
  // QuoteLineBreaks gives. Lines "a" and "b" become a, CR LF, "b with its leading quote. The test
  // looks at the buffer size, so an empty line in an empty buffer adds nothing.
  if (Buffer.Size > 0) InsertBytes(3, 1, Buffer.Size, "\r\n\"", Buffer);
  if (Line.Length() > 0) InsertBytes(Line.Length(), 1, Buffer.Size, Line.Ptr(), Buffer);
}

void AppendLine(Str& Text, const Str& Line) {
  // The first line gets no break in front, so the text neither starts nor ends with an added one.
  if (Text.Empty()) {
    Text = Line;
    return;
  }
  Text += "\r\n";
  Text += Line;
}

void AddListItem(Str& List, const Str& Item) {
  AddTokenItem(List, Item, tkAppend, TknSemicolon());
}

bool HasListItem(const Str& List, const Str& Item) {
  // The search returns an index, and 0 is a hit on the first item, so the test is for zero or
  // more.
  return FindTokenItem(List, Item, 0, TknSemicolon()) >= 0;
}

Str SubtractListItems(const Str& List, const Str& Items) {
  Str r;
  SubtractTokenListSimple(List, Items, TknSemicolon(), r);
  return r;
}

// ---- Output and packaging settings ----

void GetFileOut(Str& Value) {
  // The getters of this group return stored text unchanged through their parameter, while the
  // setters go through SetProjectSetting and so mark the project modified.
  Value = GetProjectSetting(keyFileOut);
}
void GetFileOutSplit(Str& Value) {
  Value = GetProjectSetting(keyFileOutSplit);
}
void GetFileOutCD(Str& Value) {
  Value = GetProjectSetting(keyFileOutCD);
}
void GetFileOutCDSub(Str& Value) {
  Value = GetProjectSetting(keyFileOutCDSub);
}
void GetFileOutExtMain(Str& Value) {
  Value = GetProjectSetting(keyFileOutExtMain);
}
void GetFileOutExtExtra(Str& Value) {
  Value = GetProjectSetting(keyFileOutExtExtra);
}
void SetFileOut(const Str& Value) {
  SetProjectSetting(keyFileOut, Value);
}
void SetFileOutSplit(const Str& Value) {
  SetProjectSetting(keyFileOutSplit, Value);
}
void SetFileOutCD(const Str& Value) {
  SetProjectSetting(keyFileOutCD, Value);
}
void SetFileOutExtMain(const Str& Value) {
  SetProjectSetting(keyFileOutExtMain, Value);
}
void SetFileOutExtExtra(const Str& Value) {
  SetProjectSetting(keyFileOutExtExtra, Value);
}

int32_t GetFileOutMode() {
  return GetProjectSettingInt(keyFileOutMode, 0);
}

void SetFileOutMode(int32_t Bits) {
  SetProjectSettingInt(keyFileOutMode, Bits);
}

// Reads the mode, changes the given bit and writes it back, leaving the other bits alone: mode 5
// with bit 2 switched on becomes 7.
void SetFileOutModeFlag(int32_t Bit, bool On) {
  int32_t bits = GetFileOutMode();
  SetFileOutMode(On ? bits | Bit : bits & ~Bit);
}

int32_t GetFileOutSplitSize() {
  return GetProjectSettingInt(keyFileOutSplitSize, 0);
}

void SetFileOutSplitSize(int32_t Size) {
  SetProjectSettingInt(keyFileOutSplitSize, Size);
}

int32_t GetCompression() {
  return GetProjectSettingInt(keyCompression, 0);
}

void SetCompression(int32_t Value) {
  SetProjectSettingInt(keyCompression, Value);
}

int32_t GetExtensionsMode() {
  return GetProjectSettingInt(keyExtensionsMode, 0);
}

void SetExtensionsMode(int32_t Value) {
  Str t;
  // Written as "$" and eight lower-case digits, so 255 is stored as "$000000ff", unlike the
  // decimal form of the other numbers here. The modified mark is not set.
  FormatHex8(Value, "$", t);
  WriteProjectSetting(keyExtensionsMode, t);
}

void GetLocalSourceFolder(Str& Path) {
  Path = GetProjectSetting(keyLocalSource);
  // The path is stored with its variables and expanded on reading. Without a host function it is
  // returned as stored.
  if (ProjectHost.ExpandProjectVariables) ProjectHost.ExpandProjectVariables(Path);
}

void SetLocalSourceFolder(const Str& Path) {
  SetProjectSetting(keyLocalSource, Path);
  // Comes after the store, so the panel can read the new folder.
  if (ProjectHost.ShowFolderFilesPanel) HostNotify(ProjectHost.ShowFolderFilesPanel);
}

int32_t Get3264Mode() {
  return ReadInfoGlobalInt(key3264Mode, 1);
}

bool IsDual3264Package() {
  // Both low bits are needed, so the default mode 1 is not a dual package while mode 3 is.
  return (Get3264Mode() & 3) == 3;
}

int32_t GetPerMachineMode() {
  return ReadInfoGlobalInt(keyPerMachine, 0);
}

// Bits 1 and 2 are tested separately: a mode of 3 answers true here and in IsPerMachineAsked, and
// the default 0 answers false in both.
bool IsPerMachineInstall() {
  return (GetPerMachineMode() & 1) != 0;
}

bool IsPerMachineAsked() {
  return (GetPerMachineMode() & 2) != 0;
}
