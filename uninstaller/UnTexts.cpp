/*
 * Turns the log's text into what the uninstaller shows. LoadUninstallTexts walks one table of keys
 * and defaults and fills a slot per text id; ExpandItemFields puts file and registry names into a
 * text. The second half parses the font record and builds, splits and displays the entries of the
 * single-item list, where MakeItemEntry and SplitItemEntry must agree on the kind names and on the
 * ": " behind them. No state is kept between calls.
 */
#include "uninstaller/UnTexts.h"

#include "text/Strut.h"
#include "uninstaller/UnLog.h"

namespace {

struct TTextDef {
  const char* Key;
  const char* Default;
};

// Indexed by TUninstallTextId, so the rows must stand in the order of the enum: utBtnNo is 7 and
// row 7 is "UNBTNNO". A missing row would still compile and leave null pointers at the end.
const TTextDef TextDefs[UninstallTextCount] = {
    {"Title", "Error!"},
    {"UNBTNNEXT", "&Next"},
    {"UNBTNSTART", "&Start"},
    {"UNBTNCANC", "&Exit"},
    {"UNBTNDLGCANC", "&Cancel"},
    {"UNBTNOK", "&Ok"},
    {"UNBTNYES", "&Yes"},
    {"UNBTNNO", "&No"},
    {"UNBTNSKIP", "&Skip"},
    {"UNPRGINIT", "Initializing..."},
    {"UNPRGFILES", "Files..."},
    {"UNPRGLINKS", "Links..."},
    {"UNPRGREGISTRY", "Registry..."},
    {"UNPRGINIENTRIES", "Ini entries..."},
    {"SUBEXTS", "hlp;gid;fts;ftg;cnt"},
    {"UNBTNPREV", ""},
    {"UNBTNAUTO", ""},
    {"UNBTNCUSTOM", ""},
    {"UNBTNSELALL", ""},
    {"PAGE1", ""},
    {"PAGE2", ""},
    {"PAGE3", ""},
    {"VPS_FormFont", ""},
    {"DLGSTART", ""},
    {"DLGCANCEL", ""},
    {"DLGDLLREMOVE", ""},
    {"DLGERRREMOVE", ""},
    {"DLGERRREMOVEREG", ""},
    {"DLGENDOK", ""},
    {"DLGENDOKNC", ""},
    {"DLGENDERRORNC", "One or more files have not been removed\r\nbecause an error has "
                      "occurred.\r\nYou may run the uninstallation program\r\nagain for removing "
                      "them."},
    {"DLGREBOOT", "System reboot is required.\r\nDo you want to reboot the system now?"},
};

// Replaces Tag by Value in the pieces of Text that came from Text itself.
void ReplaceOutsideValues(Str& Text, const char* Tag, const Str& Value) {
  int32_t tagLen = static_cast<int32_t>(std::char_traits<char>::length(Tag));
  Str out;
  int32_t from = 0;
  // The search goes on in Text behind the tag, not in out, so an inserted value that holds the tag
  // is not replaced again.
  for (;;) {
    int32_t at = FindSubStr(Text, from, -1, Tag, 0);
    if (at < 0) break;
    out += Str(Text.c_str() + from, at - from);
    out += Value;
    from = at + tagLen;
  }
  out += Str(Text.c_str() + from, Text.Length() - from);
  Text = out;
}

} // namespace

const char* UninstallTextDefault(TUninstallTextId Id) {
  return TextDefs[Id].Default;
}

void LoadUninstallTexts(const Str& LogText, TUninstallTexts& Texts) {
  for (int32_t i = 0; i < UninstallTextCount; ++i) {
    Str v;
    GetUninstallText(LogText, TextDefs[i].Key, v);
    Texts.Text[i] = v.Empty() ? Str(TextDefs[i].Default) : v;
  }
}

void ExpandItemFields(Str& Text, const Str& File, const Str& Registry) {
  // "%FILE%" first over the original text; a file name holding
  // "%REGISTRY%" must stay as it is, so the second pass skips it by
  // working on the pieces around each inserted name.
  Str out;
  int32_t from = 0;
  for (;;) {
    int32_t at = FindSubStr(Text, from, -1, "%FILE%", 0);
    // "File %FILE% / key %REGISTRY%" gives the pieces "File " and " / key %REGISTRY%"; the last
    // one, with at -1, runs to the end.
    Str piece(Text.c_str() + from, (at < 0 ? Text.Length() : at) - from);
    ReplaceOutsideValues(piece, "%REGISTRY%", Registry);
    out += piece;
    if (at < 0) break;
    out += File;
    from = at + 6;
  }
  Text = out;
}

// ---- The window font and the single-item list ----

namespace {

const char* const ItemKindNames[4] = {"FILE", "LINK", "REGISTRY", "INI FILE ENTRY"};

} // namespace

void ParseFormFont(const Str& Record, TFormFont& Font) {
  Font = TFormFont();
  Str face, charset, size;
  GetItemField(Record, "FNT", face);
  GetItemField(Record, "FNTCHSET", charset);
  GetItemField(Record, "FNTSZ", size);
  Font.HasFace = !face.Empty() && face.Length() < 32;
  if (Font.HasFace) Font.Face = face;
  const int32_t set = static_cast<int32_t>(ParseItemInt(charset, 1));
  // A number that does not fit the byte gives 1 and not a cut-off value; 300 would otherwise
  // become 44.
  Font.Charset = set >= 0 && set <= 255 ? static_cast<uint8_t>(set) : 1;
  const int32_t points = static_cast<int32_t>(ParseItemInt(size, 0));
  Font.Size = points > 0 ? points : 0;
}

void MakeItemEntry(int32_t Kind, const Str& Record, Str& Entry) {
  // Kind is used as an index unchecked and must be 0 to 3.
  Entry = Str(ItemKindNames[Kind]) + ": " + Record;
}

int32_t SplitItemEntry(const Str& Entry, Str& Record) {
  // Emptied first, so a failed split leaves no old record behind; Record must therefore not be the
  // same object as Entry.
  Record = Str();
  const int32_t at = FindSubStr(Entry, 0, -1, ": ", 0);
  if (at < 0) return -1;
  const Str kind(Entry.c_str(), at);
  for (int32_t k = 0; k < 4; ++k) {
    if (!(kind == ItemKindNames[k])) continue;
    Record = Str(Entry.c_str() + at + 2, Entry.Length() - at - 2);
    return k;
  }
  return -1;
}

void ItemEntryDisplayText(const Str& Entry, Str& Text) {
  Str record;
  if (SplitItemEntry(Entry, record) < 0) {
    Text = Entry;
    return;
  }
  // An empty value takes the field out of the record.
  SetItemField(record, "InstMode", Str());
  const int32_t at = FindSubStr(Entry, 0, -1, ": ", 0);
  Text = Str(Entry.c_str(), at + 2);
  for (char c : record.View()) {
    if (c == '\x04')
      Text += ", ";
    else
      Text += c;
  }
}
