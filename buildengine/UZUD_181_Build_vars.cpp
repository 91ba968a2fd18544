// Variable definitions of the setup script: the folder variables of the
// destination-folder tables and the nine user-variable pools.
#include <cstdio>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"

// Builds the variable definitions of the setup script by turning table rows into key texts inside
// the script string, which each writer changes in place. WriteVariablesSections drives the main
// path: init file sections come first, then the folder tables, then the nine pools. For a pool
// row, a definition text is assembled from cells, gets its modifiers, is usually wrapped in
// variable delimiters and is stored under the row's name. Per-language texts enter as references,
// so the helpers report whether a text is a reference or a literal. Rows without a name are
// skipped.
Str Wrapped(const Str& Name) {
  Str r;
  WrapInVariableDelimiters(Name, r);
  return r;
}

namespace {

// A flag stored as a boolean, an integer or a text ("0" and empty: off).
bool CellFlag(TMainStream_Info& T, const char* Field, int32_t Row) {
  int32_t f = T.Stream->FieldIndexByName(Str(Field));
  // A table without this column counts as having the flag off, so callers may ask for flags that
  // not every table has.
  if (f < 0) return false;
  if (T.Stream->FieldType(f) == ftString) {
    Str v = T.Stream->GetString(f, Row);
    // Only the exact text "0" or an empty one is off; "00" or "false" would count as on.
    return !v.Empty() && !(v == "0");
  }
  return CellInt(T, Field, Row) != 0;
}

// The row's reference of a text slot: the raw reference (without the
// delimiters) when the text is kept per language, else the slot's field.
bool SlotText(TMainStream_Info& T, int32_t Slot, int32_t Row, const char* Field, Str& Text) {
  // The return value tells callers whether Text is a reference; they need it because literals and
  // references get different modifiers and wrapping.
  if (IdSlot(T, Slot) && !IdSlot(T, Slot)->IdField.Empty()) {
    if (GetRowTextReferenceRaw(T, Slot, Row, Text)) return true;
    // A non-empty text left by the failed lookup is kept as a literal, and the fallback field is
    // not read.
    if (!Text.Empty()) return false;
  }
  Text = Cell(T, Field, Row);
  return false;
}
Str SlotRef(TMainStream_Info& T, int32_t Slot, int32_t Row, const char* Field) {
  Str t;
  // Only a reference gets delimiters; a literal passes through unchanged.
  if (SlotText(T, Slot, Row, Field, t)) WrapInVariableDelimiters(t, t);
  return t;
}


// Each modifier needs both the caller's permission and the row's own flag. Callers add their kind
// tag, such as "IE" or "URL", after this call, so the flags come before it.
void ApplyModifiers(Str& Def, TMainStream_Info& T, int32_t Row, bool Required, bool Skip,
                    bool Expand) {
  if (Required && CellFlag(T, "@FLD@Required", Row)) AddModifiers(Def, Str("RQ"));
  if (Skip && CellFlag(T, "@FLD@SkipOnErr", Row)) AddModifiers(Def, Str("SK"));
  if (Expand && CellFlag(T, "@FLD@Expand", Row)) AddModifiers(Def, Str("*+"));
}

// An expression kept per language is evaluated in every language: each
// language's text (the neutral one where a language has none) gets "()"
// and is wrapped where it stands.
void EvaluateLanguageTexts(Str& Text, TMainStream_Info& T, int32_t Slot, int32_t Row) {
  // Text is the whole script and is edited in place. Call this once per row: a second pass would
  // read back the wrapped result and wrap it again.
  Str section, key;
  GetSlotSection(T, Slot, section);
  GetRowTextKey(T, Slot, Row, key);
  if (section.Empty() || key.Empty()) return;
  for (const Str& code : BuildHost.ProjectLanguages()) {
    if (code.Empty()) continue;
    Str value = ReadIniLangKey(Text, section, key, code);
    // The neutral text is only read, and the result is stored under the language code, so later
    // languages still find the unmodified neutral expression.
    if (value.Empty()) value = ReadIniKey(Text, section, key);
    if (value.Empty()) continue;
    AddModifiers(value, Str("()"));
    WriteIniLangKeyEncoded(Text, section, key, Wrapped(value), code);
  }
}

// Shared by all calls, so each resolved text gets its own pair of variable names.
int32_t PlaceholderCounter = 0;

} // namespace

void MoveStringsSection(Str& Strings, const char* From, const char* To) {
  // The empty key stands for the whole section, so its body moves as one block. An empty or absent
  // source leaves the target as it is.
  Str body = ReadIniKeyRaw(Strings, Str(From), Str());
  if (body.Empty()) return;
  WriteIniKey(Strings, Str(From), Str(), Str());
  WriteIniKey(Strings, Str(To), Str(), body);
}

void ResolveItemPlaceholders(Str& Script, Str& Text) {
  const char* names[2] = {"@INSTITEMSOURCE", "@INSTITEMCAPTION"};
  Str refs[2] = {Wrapped(Str(names[0])), Wrapped(Str(names[1]))};
  if (Text.View().find(refs[0].View()) == std::string_view::npos &&
      Text.View().find(refs[1].View()) == std::string_view::npos)
    return;
  char prefix[16];
  // The hexadecimal number makes the names unique: the first call yields 1@INSTITEMSOURCE, the
  // tenth A@INSTITEMSOURCE. Eight digits at most fit the buffer easily.
  std::snprintf(prefix, sizeof prefix, "%X", ++PlaceholderCounter);
  for (int i = 0; i < 2; ++i) {
    Str name = Str(prefix) + names[i];
    // Both variables are defined even if Text uses just one placeholder. Each definition refers to
    // the original name, while Text is redirected to the numbered one.
    WriteVariablesKey(Script, name, Str(".*=.") + refs[i]);
    ReplaceAllText(Text, refs[i], Wrapped(name), 1);
  }
}

void WriteUserFieldVariables(Str& Text, TMainStream_Info& Table, int32_t FirstRow, bool Plain) {
  if (!Table.Stream) return;
  // A negative start is treated as row 0.
  for (int32_t row = std::max(FirstRow, 0); row < Table.Stream->RowCount(); ++row) {
    Str name = Cell(Table, "Name", row), value = Cell(Table, "Value", row);
    if (name.Empty() || value.Empty()) continue;
    Str alt = Cell(Table, "@FLD@AltValue", row);
    Str def = value;
    if (!alt.Empty() && !Plain) {
      // The same three parts as a conditional variable, separated by \x0E: condition, list entry
      // with the alternative value, and the plain value in the default position. With Plain set,
      // or without an alternative, the value is stored alone.
      def = VarOpenDelimiter + ".=?@.'<>" + "\x0E" + VarOpenDelimiter + ".\\c.\"\"." + alt +
            VarCloseDelimiter + "\x0E" + value + VarCloseDelimiter;
    }
    WriteFolderVariablesKey(Text, name, def);
  }
}

// Starts each table after its predefined folders, so only the rows that follow them are written;
// WriteFieldVariables4 writes the tables from row 0.
void WriteAllFieldVariables(Str& Text, bool Plain) {
  for (int i = 0; i < 4; ++i)
    if (TMainStream_Info* t = BuildTables.FolderTables[i])
      WriteUserFieldVariables(Text, *t, BuildTables.PredefinedFolders[i], Plain);
}

void WriteFieldVariables4(Str& Text, bool Plain) {
  for (TMainStream_Info* t : BuildTables.FolderTables)
    if (t) WriteUserFieldVariables(Text, *t, 0, Plain);
}

void WriteUserVariablePools(Str& Text) {
  if (!BuildTables.Variables) return;
  // Pool order of the script: general, conditional, expression, INI read,
  // file read, registry read, file resource, Internet URL, cabinet file.
  static const int order[9] = {0, 1, 2, 4, 3, 5, 6, 7, 8};
  for (int kind : order) {
    TMainStream_Info& T = BuildTables.Variables->Tables[kind];
    if (!T.Stream) continue;
    for (int32_t row = 0; row < T.Stream->RowCount(); ++row) {
      Str name = Cell(T, "Name", row);
      if (name.Empty()) continue;
      Str dst = Cell(T, "Dst", row);
      Str def;
      bool wrap = true;
      switch (kind) {
      case 0: { // general
        bool ref = SlotText(T, 3, row, "Value", def);
        if (!ref && !dst.Empty()) AddModifiers(def, Str("\"\""));
        AddModifierPrefix(def, dst, true);
        QuoteLineBreaks(def, def);
        // A literal without a destination is stored as bare text; a reference or a value with a
        // destination needs delimiters.
        wrap = ref || !dst.Empty();
        break;
      }
      case 1: { // conditional
        Str list = Cell(T, "@FLD@List", row);
        // Line breaks become spaces so that the list stays on one line of the definition.
        ReplaceAllText(list, Str("\r\n"), Str(" "), 1);
        def = Cell(T, "@FLD@Condition", row) + "\x0E" + list + "\x0E" +
              SlotRef(T, 6, row, "Default");
        AddModifierPrefix(def, dst, true);
        AddModifiers(def, Str("=?@"));
        break;
      }
      case 2: { // expression
        bool ref = SlotText(T, 3, row, "@FLD@Expression", def);
        // Inside the switch, continue moves on to the next row, so an empty expression writes no
        // variable.
        if (def.Empty()) continue;
        // For a reference, "()" goes onto the language texts themselves, which is why the
        // definition gets it below only when it is a literal.
        if (ref) EvaluateLanguageTexts(Text, T, 3, row);
        if (!ref && !dst.Empty()) AddModifiers(def, Str("\"\""));
        AddModifierPrefix(def, dst, true);
        if (!ref) AddModifiers(def, Str("()"));
        break;
      }
      case 4: { // INI read
        WriteColonKey(def, Str("Name"), Cell(T, "@FLD@FileIn", row));
        WriteColonKey(def, Str("Sec"), Cell(T, "@FLD@INISec", row));
        WriteColonKey(def, Str("Key"), Cell(T, "@FLD@INIValName", row));
        WriteColonKeyInt(def, Str("KeyIx"), CellInt(T, "@FLD@INIValIx", row));
        WriteColonKeyLines(def, Str("Default"), SlotRef(T, 6, row, "Default"));
        WriteColonKeyLines(def, Str("Caption"), SlotRef(T, 2, row, "@FLD@DisplayName"));
        AddModifierPrefix(def, dst, true);
        ApplyModifiers(def, T, row, true, true, false);
        AddModifiers(def, Str("IE"));
        break;
      }
      case 3:   // file read
      case 8: { // cabinet file
        bool required = CellFlag(T, "@FLD@Required", row);
        Str strings = Cell(T, "@FLD@Strings", row);
        // A required file uses the section with the REQUIRED suffix, so the texts move there
        // before they are written into the definition.
        if (required) MoveStringsSection(strings, "DLG_FILECORRUPTED", "DLG_FILECORRUPTEDREQUIRED");
        if (kind == 3) {
          Str path = Cell(T, "@FLD@FileIn", row);
          if (CellFlag(T, "@FLD@Is64", row)) Add3264Tokens(path, 2);
          WriteColonKey(def, Str("Name"), path);
        } else {
          WriteColonKey(def, Str("Name"), Cell(T, "@FLD@CABFile", row));
          WriteColonKey(def, Str("Source"), Cell(T, "@FLD@CABSource", row));
        }
        WriteColonKeyLines(def, Str("Default"), SlotRef(T, 6, row, "Default"));
        WriteColonKeyLines(def, Str("Caption"), SlotRef(T, 2, row, "@FLD@DisplayName"));
        // A file read gets the Strings key even when it is empty; a cabinet file only when there
        // are texts.
        if (kind == 3 || !strings.Empty()) WriteColonKeyLines(def, Str("Strings"), strings);
        AddModifierPrefix(def, dst, true);
        ApplyModifiers(def, T, row, true, true, true);
        if (kind == 3)
          AddModifiers(def, Str(CellFlag(T, "@FLD@Embedded", row) ? "EF" : "SF"));
        else
          AddModifiers(def, Str("CAB"));
        break;
      }
      case 5: { // registry read
        Str key = Cell(T, "@FLD@RegKey", row);
        // The literal is split because a hex escape takes every hex digit that follows; joined,
        // "64" would become part of the character code.
        if (CellFlag(T, "@FLD@Is64", row)) key += "\x1E" "64";
        WriteColonKey(def, Str("Key"), key);
        WriteColonKey(def, Str("Name"), Cell(T, "@FLD@RegValName", row));
        WriteColonKey(def, Str("Type"), Cell(T, "@FLD@RegValType", row));
        WriteColonKeyLines(def, Str("Default"), SlotRef(T, 6, row, "Default"));
        AddModifierPrefix(def, dst, true);
        AddModifiers(def, Str("RE"));
        break;
      }
      case 6: { // file resource
        WriteColonKey(def, Str("FileName"), Cell(T, "@FLD@FileIn", row));
        WriteColonKey(def, Str("Name"), Cell(T, "@FLD@ResNameN", row));
        // The cast keeps the bit pattern, so a cell of -1 is passed on as FFFFFFFF.
        WriteColonKeyHex(def, Str("NameId"), uint32_t(CellInt(T, "@FLD@ResNameI", row)));
        WriteColonKey(def, Str("Type"), Cell(T, "@FLD@ResTypeN", row));
        WriteColonKeyHex(def, Str("TypeId"), uint32_t(CellInt(T, "@FLD@ResTypeI", row)));
        WriteColonKeyHex(def, Str("Lng"), uint32_t(CellInt(T, "@FLD@ResLang", row)));
        WriteColonKeyHex(def, Str("SubLng"), uint32_t(CellInt(T, "@FLD@ResLangSub", row)));
        WriteColonKeyLines(def, Str("Default"), SlotRef(T, 6, row, "Default"));
        AddModifierPrefix(def, dst, true);
        AddModifiers(def, Str("RSRC"));
        break;
      }
      case 7: { // Internet URL
        Str strings = Cell(T, "@FLD@Strings", row);
        if (CellFlag(T, "@FLD@Required", row)) {
          MoveStringsSection(strings, "DLG_URLERROR", "DLG_URLERRORREQUIRED");
          MoveStringsSection(strings, "DLG_DOWNLOADINTRO", "DLG_DOWNLOADINTROREQUIRED");
        }
        WriteColonKey(def, Str("Name"), Cell(T, "@FLD@URL", row));
        WriteColonKeyLines(def, Str("Default"), SlotRef(T, 6, row, "Default"));
        WriteColonKey(def, Str("User"), Cell(T, "@FLD@UserName", row));
        WriteColonKeyLines(def, Str("Password"), Cell(T, "@FLD@Password", row));
        WriteColonKeyLines(def, Str("Caption"), SlotRef(T, 2, row, "@FLD@DisplayName"));
        if (!strings.Empty()) WriteColonKeyLines(def, Str("Strings"), strings);
        // Runs before the definition is wrapped and stored, so the numbered helper variables are
        // written to the script ahead of the variable using them.
        ResolveItemPlaceholders(Text, def);
        AddModifierPrefix(def, dst, true);
        ApplyModifiers(def, T, row, true, true, true);
        AddModifiers(def, Str("URL"));
        break;
      }
      }
      if (wrap) def = Wrapped(def);
      WriteVariablesKey(Text, name, def);
    }
  }
}

void WriteVariablesSections(Str& Text, bool Plain) {
  Str cm;
  if (BuildSystem && BuildSystem->ReadInitFile(Str("GENERAL_CM.ifn"), cm))
    AppendToIniSection(Text, Str(secVARIABLES), cm);
  Str folders, more;
  // Without a build system the init files are left out, but the table variables below are still
  // written.
  if (BuildSystem) {
    BuildSystem->ReadInitFile(Str("FOLDERS_CM.ifn"), folders);
    // The common folders are appended before those of the per-machine or per-user install.
    BuildSystem->ReadInitFile(Str(IsPerMachineInstall() ? "FOLDERS_PM.ifn" : "FOLDERS_PU.ifn"),
                              more);
  }
  if (!folders.Empty()) AppendToIniSection(Text, Str(secFOLDERVARIABLES), folders);
  if (!more.Empty()) AppendToIniSection(Text, Str(secFOLDERVARIABLES), more);
  WriteFieldVariables4(Text, Plain);
  WriteUserVariablePools(Text);
}
