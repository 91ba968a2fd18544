// Item tables: the texts of rows kept in the installer-text store under
// their slot's key, and small table helpers of the settings.
#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"

using namespace gridfields;

namespace {

// Row texts live in an INI-style text, PrjInfoText or one the caller passes, under a section taken
// from the row's slot and a key built from the slot and the row id, with language variants as
// separate entries. Without such a key the row's own text field answers. Setting a text first
// makes sure the row has an id, since the key depends on it. Copying and deleting first collect
// the keys and then edit the text. The helpers at the end work on table fields alone: display
// names of system changes and the common-folder marker in folder variables.
ZSTR_CONST(kDisplayName, "@FLD@DisplayName")
ZSTR_CONST(kTypeS, "@FLD@TypeS")
ZSTR_CONST(kTypeI, "@FLD@TypeI")
ZSTR_CONST(kSysChgS1, "@FLD@SysChgS1")
ZSTR_CONST(kValue, "Value")
ZSTR_CONST(kCommon, "@COMMON_")

Str TextFieldOf(const TMainStream_Info& Table, int32_t Slot, int32_t Row) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  int32_t f = s ? FieldIndex(Table, s->TextField) : -1;
  return f >= 0 ? Table.Stream->GetString(f, Row) : Str();
}

// The row's key and its slot's section; false unless both exist.
bool KeyAndSection(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Key, Str& Section) {
  // Both outputs are filled before the test, so after a false result one of them may still hold a
  // value.
  GetRowTextKey(Table, Slot, Row, Key);
  GetSlotSection(Table, Slot, Section);
  return !Key.Empty() && !Section.Empty();
}

struct TKeyWalk {
  // Borrowed from the caller, so the string must outlive the walk.
  const Str* Section; // null: every section
  std::vector<std::pair<Str, Str>> Entries;
};

bool CollectKeys(const Str& SectionName, const Str& KeyName, void* User) {
  auto* w = static_cast<TKeyWalk*>(User);
  if (!w->Section || SameName(SectionName, *w->Section)) w->Entries.push_back({SectionName, KeyName});
  return true;
}

// Every key of the section (or of every section) of Text.
std::vector<std::pair<Str, Str>> KeysOf(const Str& Text, const Str* Section) {
  // The keys are collected as a list first, so callers can write to or delete from Text while they
  // loop over the result.
  TKeyWalk w{Section, {}};
  ForEachIniEntry(Text, &PrjIniSyntax, CollectKeys, &w, 0x002);
  // Entries is a member of w, so a plain return would copy the vector.
  return std::move(w.Entries);
}

} // namespace

void GetRowLinkedTextIn(const Str& Source, TMainStream_Info& Table, int32_t Slot, int32_t Row,
                        Str& Text, const Str& Language) {
  Str key, section;
  // Once a row has a key, the source alone decides: a language without an entry reads as empty and
  // falls back neither to the neutral text nor to the field.
  if (KeyAndSection(Table, Slot, Row, key, section))
    Text = ReadIniLangKey(Source, section, key, Language);
  else
    Text = Language.Empty() ? TextFieldOf(Table, Slot, Row) : Str();
}

void GetRowLinkedText(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Text,
                      const Str& Language) {
  GetRowLinkedTextIn(PrjInfoText, Table, Slot, Row, Text, Language);
}

// A neutral text goes to the field and the store, a language text to the store alone. Setting DE
// "Liesmich" on a row with the field "Readme" and no id gives the row an id, say 1, and stores
// LNK_0001=Readme and LNK_0001^DE=Liesmich.
void SetRowLinkedText(TMainStream_Info& Table, int32_t Slot, int32_t Row, const Str& Text,
                      const Str& Language) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  if (!s || !Table.Stream) return;
  const int32_t f = FieldIndex(Table, s->TextField);
  bool hadNoId = false;
  // The id must be read before EnsureRowId runs; afterwards a first language text could not be
  // told from a later one.
  if (!Language.Empty())
    hadNoId = GetRowId(Table, Slot, Row) == 0;
  else if (f >= 0)
    Table.Stream->SetString(f, Row, Text);
  EnsureRowId(Table, Slot, Row);
  Str key, section, quoted;
  // When the slot yields no key or section, a neutral text has already reached the field, while a
  // language text is not kept.
  if (!KeyAndSection(Table, Slot, Row, key, section)) return;
  if (hadNoId && !Language.Empty()) {
    // The text the row showed so far becomes its neutral text.
    QuoteLineBreaks(f >= 0 ? Table.Stream->GetString(f, Row) : Str(), quoted);
    SetInfoText(section, key, Str(), quoted);
  }
  // An INI entry is one line, so line breaks are quoted for the store; the field above keeps the
  // raw text.
  QuoteLineBreaks(Text, quoted);
  SetInfoText(section, key, Language, quoted);
}

bool GetRowTextReferenceRaw(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Ref) {
  Str key, section;
  // False tells the caller that Ref holds plain text, which must not be wrapped as a variable.
  if (!KeyAndSection(Table, Slot, Row, key, section)) {
    Ref = TextFieldOf(Table, Slot, Row);
    return false;
  }
  Ref = Str("^") + section + Str("^") + key;
  return true;
}

void GetRowTextReference(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Ref) {
  Str raw;
  if (GetRowTextReferenceRaw(Table, Slot, Row, raw))
    WrapInVariableDelimiters(raw, Ref);
  else
    Ref = raw;
}

// Copies the row's entries in Text to a key built from Id and sets Ref to the new key's reference.
// With row id 0x1A, Id 0x20, prefix "NEW_" and owner "OWNER", LNK_001A^DE is copied to NEW_0020^DE
// and Ref wraps ^OWNER^NEW_0020.
void CopyRowTextToKey(Str& Text, TMainStream_Info& Table, int32_t Slot, Str& Ref, int32_t Id,
                      const Str& KeyPrefix, const Str& LanguageOwner, int32_t Row) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  if (!s) {
    Ref = Str();
    return;
  }
  TLinkId_Info keySlot;
  // An empty KeyPrefix means the slot's own prefix; nothing else of the slot is carried into the
  // new key.
  keySlot.KeyPrefix = KeyPrefix.Empty() ? s->KeyPrefix : &KeyPrefix;
  Str newKey, rowKey, section;
  BuildSlotTextKey(keySlot, Id, newKey);
  GetSlotSection(Table, Slot, section);
  GetRowTextKey(Table, Slot, Row, rowKey);
  if (section.Empty() || newKey.Empty() || rowKey.Empty() || LanguageOwner.Empty()) {
    Ref = TextFieldOf(Table, Slot, Row);
    return;
  }
  WrapInVariableDelimiters(Str("^") + LanguageOwner + Str("^") + newKey, Ref);
  // All sections are searched, and each copy is written to the section its source was found in.
  // The list is taken before the first write, so new keys are not visited.
  for (const auto& [sec, key] : KeysOf(Text, nullptr)) {
    if (!SameName(GetLangKeyBase(key), rowKey)) continue;
    Str value = ReadIniKey(Text, sec, key);
    WriteIniKeyEncoded(Text, sec, MakeLangKey(newKey, GetLangKeyCode(key)), value);
  }
}

void GetCurrentRowLinkedText(TMainStream_Info& Table, int32_t Slot, Str& Text,
                             const Str& Language) {
  int32_t row = GetTableCurrentRow(Table);
  if (row < 0 || !Table.Stream || !Table.Stream->IsValidRow(row)) {
    Text = Str();
    return;
  }
  GetRowLinkedText(Table, Slot, row, Text, Language);
}

void SetCurrentRowLinkedText(TMainStream_Info& Table, int32_t Slot, const Str& Text,
                             const Str& Language) {
  int32_t row = GetTableCurrentRow(Table);
  if (row >= 0 && Table.Stream && Table.Stream->IsValidRow(row))
    SetRowLinkedText(Table, Slot, row, Text, Language);
}

void DeleteMarkedIdTextsIn(Str& Text, TMainStream_Info& Table, int32_t Slot) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  if (!s || !s->Section || s->Section->Empty() || !s->KeyPrefix || s->KeyPrefix->Empty() ||
      RangeSetCount(s->MarkedIds[0]) == 0)
    return;
  // One walk over the section: a key goes, with every language variant,
  // when it is exactly the key the row ids are stored under (the same
  // builder as the rows' keys, second prefix and wide ids included).
  Str prefix = *s->KeyPrefix;
  if (s->KeyPrefix2) prefix += *s->KeyPrefix2;
  const int32_t skip = prefix.Length();
  for (const auto& [sec, key] : KeysOf(Text, s->Section)) {
    Str base = GetLangKeyBase(key);
    if (base.Length() < skip + 4 || !SameName(Str(base.Ptr(), skip), prefix)) continue;
    uint32_t id = 0;
    // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow for a key that
    // passes.
    bool hex = base.Length() - skip <= 8;
    for (int32_t i = skip; hex && i < base.Length(); ++i) {
      int c = base[i];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                    : -1;
      hex = d >= 0;
      // A bad digit spoils id, but hex is false by then: the loop ends and the key is skipped.
      id = id * 16 + uint32_t(d);
    }
    if (!hex || id == 0 || id > 0x7FFFFFFF) continue;
    Str canonical;
    // Rebuilding the key from the parsed id rejects other spellings: with prefixes LNK_ and C,
    // LNK_C0001A parses to 0x1A, whose real key is LNK_C001A, so it stays.
    BuildSlotTextKey(*s, int32_t(id), canonical);
    TRangeFind where;
    FindRange(s->MarkedIds[0], int32_t(id), where);
    if (!where.Range || !SameName(canonical, base)) continue;
    // An empty value removes the entry; key still carries its language code, so each variant goes
    // by its own turn.
    WriteIniKey(Text, sec, key, Str());
  }
}

// The marks are read but not cleared, so clear them after this call, not before.
void DeleteMarkedIdTexts(TMainStream_Info& Table, int32_t Slot) {
  DeleteMarkedIdTextsIn(PrjInfoText, Table, Slot);
}

// ---- Small table helpers of the settings ----

void UpdateSysChangeDisplay(TMainStream_Info& Table, int32_t Row) {
  TMFldStream* t = Table.Stream.get();
  if (!t || !t->IsValidRow(Row)) return;
  const int32_t type = t->GetIntegerByName(kTypeI(), Row);
  if (type == 0) return;
  Str name;
  // A type other than 1 and 2 leaves name empty, which still replaces the old display name below.
  if (type == 1 || type == 2) {
    Str arg = t->GetStringByName(kSysChgS1(), Row);
    name = type == 1 ? Str("'") + arg + Str("' environment variable")
                     : Str("File type associations for '") + arg + Str("'");
  }
  t->SetStringByName(kDisplayName(), Row, name);
  t->SetStringByName(kTypeS(), Row, SysChangeKindToText(type));
}

namespace {

bool StartsWithCommonVar(const Str& Text) {
  const Str head = VarOpenDelimiter + kCommon();
  // The length is tested first, so the comparison never reads past the end of a short text.
  return Text.Length() >= head.Length() && SameName(Str(Text.Ptr(), head.Length()), head);
}

void RemoveCommonPrefixIn(TMainStream_Info& Table, const Str& FieldName) {
  const int32_t f = FieldIndex(Table, FieldName);
  if (f < 0) return;
  TMFldStream& t = *Table.Stream;
  // Silent mode spans the whole loop, so rewriting many rows does not set off a change notice for
  // each one.
  t.SetUpdatingSilent(true);
  for (int32_t r = 0; r < t.RowCount(); ++r) {
    Str v = t.GetString(f, r);
    if (!StartsWithCommonVar(v)) continue;
    // "COMMON_" stands right after the opening delimiter and the "@".
    DeleteStrRange(v, VarOpenDelimiter.Length() + 1, 7, 0);
    t.SetString(f, r, v);
  }
  t.SetUpdatingSilent(false);
}

} // namespace

bool HasCommonFolderVars(const TMainStream_Info& Table) {
  const int32_t f = FieldIndex(Table, kValue());
  if (f < 0) return false;
  for (int32_t r = 0; r < Table.Stream->RowCount(); ++r)
    if (StartsWithCommonVar(Table.Stream->GetString(f, r))) return true;
  return false;
}

void RemoveCommonFolderPrefix(TMainStream_Info& FolderTable, TMainStream_Info& FileTable) {
  RemoveCommonPrefixIn(FolderTable, kValue());
  RemoveCommonPrefixIn(FileTable, kFileDir());
  // Stands in for the notices held back above: the file table's listeners hear of one view change.
  if (FileTable.Stream) FileTable.Stream->Notify(scViewChanged);
}
