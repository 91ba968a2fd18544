// Exported text files (.rtq): INI-like texts of the installer texts with
// their notes and thumbnail in section INFOS.
#include <vector>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_convert.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "tables/zlib_com.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"

namespace {

// Turns the project's installer texts into one exchange text and merges such a text back into a
// project. A walk over the text's keys gives its languages as name and code items; these go to the
// user's choice as lines and come back parsed, an empty code standing for the neutral texts.
// Export copies the chosen languages out of PrjInfoText with a GLOBAL section that describes them.
// Import gives neutral texts a language, adapts delimiters and variables in its own copy, and
// writes to PrjInfoText only after the last question is answered.
const Str& SecINFOS() {
  static const Str s("INFOS");
  return s;
}

} // namespace

// Hex is emptied first, so null or empty data gives an empty text. Otherwise the data is
// compressed, written as digits and cut into lines. With the 13-character key TEXTTHUMBNAIL and
// 200 digits the lines hold 65, 80 and 55 digits.
void EncodeThumbnailHex(const void* Data, int32_t Size, int32_t KeyLength, Str& Hex) {
  Hex = Str();
  if (!Data || Size <= 0) return;
  void* packed = nullptr;
  int32_t packedLen = 0;
  if (!CompressWithProgress(Data, Size, packed, packedLen)) throw ECompressionError();
  Str digits;
  BufToHexStr(packed, packedLen, digits);
  FreeZBlock(packed);
  // The first line shares its width with the key and "=" and the blank
  // around it; the rest are 80 digits each.
  int32_t first = 80 - (KeyLength + 2);
  // A key of 78 characters would give a width of 0, and the loop below would then take nothing and
  // not advance.
  if (first < 2) first = 2;
  int32_t n = digits.Length();
  int32_t pos = 0, width = first;
  while (pos < n) {
    int32_t take = n - pos < width ? n - pos : width;
    if (pos > 0) Hex += "\r\n";
    Hex += Str(digits.c_str() + pos, take);
    pos += take;
    width = 80;
  }
}

// Reverse of EncodeThumbnailHex. The thumbnail is emptied before any check, so a false result
// leaves it empty and not with its former content.
bool DecodeThumbnailHex(const Str& Hex, TMemBufInfo& Thumbnail) {
  SetBufSize(Thumbnail, 0);
  // Line breaks and anything else that is no hexadecimal digit are skipped.
  Str digits;
  for (int32_t i = 0; i < Hex.Length(); ++i) {
    char c = char(Hex[i]);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) digits += c;
  }
  if (digits.Length() < 2) return false;
  // Two digits make a byte, so a leftover odd digit is not counted: 5 digits ask for 2 bytes. The
  // conversion must deliver exactly that number.
  int32_t bytes = digits.Length() / 2;
  TTempBuf packed;
  SetBufSize(packed.B, bytes);
  if (HexStrToBin(digits, packed.B.Data, bytes) != bytes) return false;
  // A bad stream gives an empty thumbnail, never a partial one.
  if (!InflateEntry(packed.B.Data, bytes, EntryLimit(Str("THUMBNAIL")), Thumbnail)) {
    SetBufSize(Thumbnail, 0);
    return false;
  }
  return true;
}

// A null Thumbnail writes the notes alone and leaves a thumbnail key that is already in Text as it
// is.
void WriteTextNotes(Str& Text, const Str& NotesKey, const Str& ThumbnailKey, const Str& Notes,
                    const TMemBufInfo* Thumbnail) {
  WriteIniKeyEncoded(Text, SecINFOS(), NotesKey, Notes);
  if (!Thumbnail) return;
  Str hex;
  EncodeThumbnailHex(Thumbnail->Data, Thumbnail->Size, ThumbnailKey.Length(), hex);
  WriteIniKeyEncoded(Text, SecINFOS(), ThumbnailKey, hex);
}

// The decoder's result is ignored on purpose of the rule that notes stand alone: a missing or
// damaged thumbnail leaves Thumbnail empty, and the notes are still delivered.
void ReadTextNotes(const Str& Text, const Str& NotesKey, const Str& ThumbnailKey, Str& Notes,
                   TMemBufInfo& Thumbnail) {
  Notes = ReadIniKey(Text, SecINFOS(), NotesKey);
  DecodeThumbnailHex(ReadIniKey(Text, SecINFOS(), ThumbnailKey), Thumbnail);
}

// ======================================================================
// Languages of a text
// ======================================================================

namespace {

// Context handed through the untyped User pointer of the key walk. It borrows the caller's
// objects, so it must not outlive the GetTextLanguages call that fills it. Bit 0 of Flags makes
// the code serve as the name; Missing may be null.
struct TLangWalk {
  const Str* DefaultLabel;
  uint32_t Flags;
  std::vector<TTextLanguage>* Items;
  std::vector<Str>* Missing;
};

// Codes are compared with SameName, so "IT" counts as "it" and the spelling met first stays in the
// list.
bool HasCode(const std::vector<TTextLanguage>& Items, const Str& Code) {
  for (const TTextLanguage& i : Items)
    if (SameName(i.Code, Code)) return true;
  return false;
}

// Called for one key at a time. The code "__" is folded into the empty one, so K=2 and L^__=3
// together give a single neutral item. With bit 0 of Flags set the catalogue is not consulted, and
// unknown codes are listed like known ones.
void AddLanguageOfKey(const Str&, const Str&, const Str& Code, void* User) {
  TLangWalk& w = *static_cast<TLangWalk*>(User);
  Str code = Code == Str("__") ? Str() : Code;
  if (HasCode(*w.Items, code)) return;
  TTextLanguage item;
  item.Code = code;
  if (w.Flags & 1) {
    item.Name = code;
  } else if (code.Empty()) {
    item.Name = *w.DefaultLabel;
  } else {
    GetLanguageNameByCode(code, item.Name);
    if (item.Name.Empty()) {
      // Not in the catalogue: listed apart, not offered.
      if (w.Missing) {
        for (const Str& m : *w.Missing)
          if (SameName(m, code)) return;
        w.Missing->push_back(code);
      }
      return;
    }
  }
  w.Items->push_back(item);
}

} // namespace

void GetTextLanguages(const Str& Text, const Str& DefaultLabel, uint32_t Flags,
                      std::vector<TTextLanguage>& List, std::vector<Str>* Missing) {
  List.clear();
  if (Missing) Missing->clear();
  // GLOBAL holds settings, and some carry a language suffix, such as TxtChSet^it. The section is
  // dropped from a copy so that these are not taken for texts, and the caller's text stays
  // unchanged.
  Str copy = Text;
  SetIniValue(copy, Str(secGLOBAL), Str(), Str(), &PrjIniSyntax, 0, 0);
  TLangWalk w{&DefaultLabel, Flags, &List, Missing};
  ForEachInfoKey(copy, AddLanguageOfKey, &w);
}

void GetTextLanguages(const Str& Text, const Str& DefaultLabel, uint32_t Flags, Str& List) {
  std::vector<TTextLanguage> items;
  GetTextLanguages(Text, DefaultLabel, Flags, items);
  LanguageItemsToText(items, List);
}

// One line per item, name and code parted by the character 2, lines parted by CR LF. A neutral
// item ends with the separator: "Default (English)\x02".
void LanguageItemsToText(const std::vector<TTextLanguage>& Items, Str& List) {
  List = Str();
  for (const TTextLanguage& i : Items) {
    if (!List.Empty()) List += "\r\n";
    List += i.Name;
    List += '\x02';
    List += i.Code;
  }
}

// Reads the lines LanguageItemsToText writes. Empty lines are skipped, and a line without the
// separator becomes a name with an empty code, which the rest of the code treats as neutral.
void LanguageItemsFromText(const Str& List, std::vector<TTextLanguage>& Items) {
  Items.clear();
  int32_t pos = 0, n = List.Length();
  while (pos < n) {
    int32_t eol = FindSubStr(List, pos, -1, Str("\r\n"), 0);
    int32_t end = eol < 0 ? n : eol;
    Str line(List.c_str() + pos, end - pos);
    // Steps over both characters of the line break; the last line has none and ends the loop.
    pos = eol < 0 ? n : eol + 2;
    if (line.Empty()) continue;
    TTextLanguage item;
    int32_t sep = FindChar(line, 0, -1, '\x02', 0);
    item.Name = sep < 0 ? line : Str(line.c_str(), sep);
    if (sep >= 0) item.Code = Str(line.c_str() + sep + 1, line.Length() - sep - 1);
    Items.push_back(item);
  }
}

// Name is cleared first, so it is empty when the list has no neutral item. The overload for a text
// gives no result of its own and relies on this.
bool FindNeutralLanguageItem(const std::vector<TTextLanguage>& List, Str& Name) {
  Name = Str();
  for (const TTextLanguage& i : List)
    if (i.Code.Empty()) {
      Name = i.Name;
      return true;
    }
  return false;
}

void FindNeutralLanguageItem(const Str& List, Str& Name) {
  std::vector<TTextLanguage> items;
  LanguageItemsFromText(List, items);
  FindNeutralLanguageItem(items, Name);
}

// ======================================================================
// Export
// ======================================================================

namespace {

void Warn(const char* Text) {
  if (ProjectHost.MsgWarning) HostNotify(ProjectHost.MsgWarning, Str("Warning"), Str(Text));
}

// The character set of DEFAULT's text look in Language, empty when none.
Str TextLookCharset(const Str& Text, const Str& Language) {
  // The look is itself a list of settings: from "FNT=Arial\x04FNTCHSET=238" this takes "238".
  return ReadIniTopKey(ReadVisualKey(Text, Str("DEFAULT"), Str("Text"), Language), Str("FNTCHSET"));
}

} // namespace

// Text is emptied before anything is asked, so it stays empty when there is no language, the user
// cancels or nothing is selected. Notes and thumbnail are not written here; WriteTextNotes adds
// them.
bool ExportProjectText(Str& Text) {
  HostNotify(ImportExportHost.RefreshPagesGrid);
  Text = Str();
  Str label;
  GetDefaultLanguageLabel(label);
  std::vector<TTextLanguage> found;
  // No list for missing codes is passed, so languages outside the catalogue are silently left out
  // of the offer and of the export.
  GetTextLanguages(PrjInfoText, label, 0, found);
  if (found.empty()) return false;
  Str items, chosen;
  LanguageItemsToText(found, items);
  if (!HostAnswer(
          ImportExportHost.SelectLanguages, false, Str("Export text"),
          Str("The current project contains text for all the languages listed above.|n|nYou "
              "can select the languages you want to export or press Cancel to exit."),
          items, chosen))
    return false;
  std::vector<TTextLanguage> selected;
  LanguageItemsFromText(chosen, selected);
  if (selected.empty()) {
    Warn("You have not selected any language to export!|n The export procedure is closed.");
    return false;
  }
  const Str global(secGLOBAL);
  WriteIniKey(Text, global, Str("PrjTag"), Str(ProjectFileTag));
  WriteIniKey(Text, global, Str("PrjTagNum"), IntText(ProjectFileTagNum));
  Str neutral;
  // Neutral texts carry no code. This name is what lets ImportProjectText tell which language they
  // are in.
  if (FindNeutralLanguageItem(selected, neutral))
    WriteIniKey(Text, global, Str("DefaultLanguage"), GetProjectSetting(Str("DefaultLanguage")));
  Str open, close;
  HostNotify(ImportExportHost.VariableDelimiterPrefs, open, close);
  // Delimiters are written only when the host supplies them; on import an absent key is filled in
  // by the default delimiter functions.
  if (!open.Empty()) WriteIniKey(Text, global, Str("VarO"), open);
  if (!close.Empty()) WriteIniKey(Text, global, Str("VarC"), close);
  Str source = PrjInfoText;
  for (const TTextLanguage& l : selected) {
    CopyAllInfoTexts(source, Text, l.Code, l.Code, itfExportTexts);
    // The character set goes into GLOBAL under the language's code, for example TxtChSet^it=238.
    // For the neutral texts the key has no suffix, and the import moves it to the language it
    // finds for them.
    Str charset = TextLookCharset(source, l.Code);
    if (!charset.Empty()) WriteIniLangKey(Text, global, Str("TxtChSet"), charset, l.Code);
  }
  // Runs after the loop so that the summaries of the copied languages move together.
  // ImportProjectText makes the opposite move.
  MoveIniKey(Text, Str("PAGE_INST"), Str("SUMMARY"), Str("TextMemo"), Str("Text"));
  return true;
}

// ======================================================================
// Import
// ======================================================================

namespace {

std::unique_ptr<TMFldStream> TextLangs;

// Replaces the rows of an earlier import. Field 0 gets the same name and code form as
// LanguageItemsToText, field 1 the bare code.
void FillTextLangs(const std::vector<TTextLanguage>& Items) {
  TMFldStream& t = TextLangsTable();
  t.Clear();
  for (const TTextLanguage& i : Items) {
    int32_t r = t.AppendRecord(nullptr);
    t.SetString(0, r, i.Name + Str("\x02") + i.Code);
    t.SetString(1, r, i.Code);
  }
}

// An empty code does not count as contained, so a project whose default language has no known code
// is not matched with neutral items.
bool ContainsCode(const std::vector<TTextLanguage>& Items, const Str& Code) {
  return !Code.Empty() && HasCode(Items, Code);
}

} // namespace

// Created on first use and then kept. FillTextLangs addresses the fields by index, so Item must
// stay before Code.
TMFldStream& TextLangsTable() {
  if (!TextLangs) {
    TextLangs = std::make_unique<TMFldStream>();
    for (const char* name : {"Item", "Code"}) {
      TFixField f;
      f.Type = ftString;
      f.Name = Str(name);
      SetItemCellRoutines(f);
      TextLangs->InsertFieldDef(TextLangs->FieldCount(), &f, nullptr);
    }
  }
  return *TextLangs;
}

// Text is taken by value because it is rewritten on the way. Each return of false lies before the
// first write to PrjInfoText, so a refused or cancelled import leaves the project's texts as they
// were; keep new questions above the copying loop.
bool ImportProjectText(Str Text, uint32_t Mode, bool Interactive) {
  const Str global(secGLOBAL);
  RenameOldDialogSections(Text);
  int32_t introMode = 0;
  if (Interactive) {
    Str intro;
    CopyIniSection(Text, intro, Str("TEXT_INTRO"));
    if (!HostAnswer(ImportExportHost.ShowIntroMessage, false, intro, introMode)) return false;
  }
  // The text's own identity and default language.
  const bool own = ProjectTagKind(ReadIniKey(Text, global, Str("PrjTag"))) == tkZUD01;
  Str textDefault = ReadIniKey(Text, global, Str("DefaultLanguage"));
  WriteIniKey(Text, global, Str("DefaultLanguage"), Str());
  Str textLabel, projectCode;
  FormatDefaultLabel(textDefault, textLabel);
  GetDefaultLanguageCode(projectCode);
  Str projectLabel;
  GetDefaultLanguageLabel(projectLabel);

  std::vector<TTextLanguage> found, selected;
  GetTextLanguages(Text, textLabel, 0, found);
  if (Interactive) {
    if (found.empty()) {
      Warn("The loaded text has no languages defined.");
      return false;
    }
    Str items, chosen;
    LanguageItemsToText(found, items);
    if (!HostAnswer(
            ImportExportHost.SelectLanguages, false, Str("Import text"),
            Str("The loaded text contains the languages listed above.|n|nYou can select the "
                "languages to import or press Cancel to abort the operation."),
            items, chosen))
      return false;
    LanguageItemsFromText(chosen, selected);
  } else {
    if (found.empty()) return false;
    // Without a user the languages present in the project form the selection, not those found in
    // the file.
    GetTextLanguages(PrjInfoText, textLabel, 0, selected);
  }
  if (selected.empty()) {
    if (Interactive) Warn("You have not selected any language!");
    return false;
  }
  const size_t selCount = selected.size();

  // The neutral texts of the file belong to one language: its own default
  // language when it names one, else the one the user gives.
  for (TTextLanguage& item : selected) {
    if (!item.Code.Empty()) continue;
    TTextLanguage lang;
    lang.Name = textDefault;
    LanguageCodeByName(textDefault, lang.Code);
    if (lang.Code.Empty()) {
      Str marked;
      GetDefaultLanguageItem(marked);
      if (Interactive) {
        Str message("You have selected the text '");
        message += item.Name;
        message += "' that has no language identifier associated.|n|nIn order to load it "
                   "correctly you should indicate the related language.";
        Str chosen;
        if (!HostAnswer(ImportExportHost.SelectOneLanguage, false, Str("Import text"), message,
                        marked, chosen)) {
          Warn("The text import operation has been cancelled.");
          return false;
        }
        std::vector<TTextLanguage> one;
        LanguageItemsFromText(chosen, one);
        if (!one.empty()) lang = one[0];
      } else {
        std::vector<TTextLanguage> one;
        LanguageItemsFromText(marked, one);
        // With nobody to ask, the neutral texts are taken to be in the project's default language.
        if (!one.empty()) lang = one[0];
      }
    }
    if (lang.Code.Empty()) {
      if (Interactive) Warn("The text import operation has been cancelled.");
      return false;
    }
    // Source and target are the same text: the neutral keys get the code of the language found.
    // The character set must follow below, or the later lookup by code would miss it.
    CopyAllInfoTexts(Text, Text, Str(), lang.Code, Mode | itfMove | itfCopyEmpty);
    Str charset = ReadIniKey(Text, global, Str("TxtChSet"));
    if (!charset.Empty()) {
      WriteIniLangKey(Text, global, Str("TxtChSet"), charset, lang.Code);
      WriteIniKey(Text, global, Str("TxtChSet"), Str());
    }
    // The entry in selected is replaced through the reference, so the steps below see a real code
    // instead of the empty one.
    item = lang;
    break;
  }

  // Variable references in the builder's delimiters.
  Str oldOpen, oldClose;
  DefaultOpenDelimiter(ReadIniKey(Text, global, Str("VarO")), oldOpen);
  DefaultCloseDelimiter(ReadIniKey(Text, global, Str("VarC")), oldClose);
  if (!(oldOpen == VarOpenDelimiter) || !(oldClose == VarCloseDelimiter)) {
    // The warning appears only when a pair was really replaced; differing delimiters that the
    // texts do not use pass silently.
    if (ReplaceDelimiterPairs(Text, oldOpen, oldClose, VarOpenDelimiter, VarCloseDelimiter) > 0)
      Warn("The imported text contains variable delimiters|ndifferent from the predefined "
           "ones.|nThe text will be modified to match the current|nsettings.");
  }
  if (!own) RenameProductVariables(Text);

  // Default when the project's default language is not among those imported: replace without
  // asking. If it is, the user's mode decides, and an import without a user stops.
  uint32_t replace = itfCopyEmpty | itfOverwrite | itfFontLooks;
  if (ContainsCode(selected, projectCode)) {
    if (!Interactive) return false;
    int32_t mode = 0;
    if (!HostAnswer(ImportExportHost.AskTextImportMode, false, introMode, mode)) return false;
    replace = uint32_t(mode) + itfFontLooks;
  }
  // Notes and thumbnail describe the text as a whole, so they are taken over only if as many
  // languages were selected as found and both replace flags are set. Mode 6 has both flags, mode 4
  // does not.
  const bool allLanguages = found.size() == selCount && (replace & (itfCopyEmpty | itfOverwrite)) ==
                                                            (itfCopyEmpty | itfOverwrite);

  std::vector<TTextLanguage> shown;
  for (const TTextLanguage& item : selected) {
    // The project keeps its default language without a code: in an English project Title^en is
    // stored as Title, while Title^it keeps its suffix.
    const bool toNeutral = SameName(item.Code, projectCode);
    const Str target = toNeutral ? Str() : item.Code;
    CopyAllInfoTexts(Text, PrjInfoText, item.Code, target, Mode | replace);
    Str charset = ReadIniLangKey(Text, global, Str("TxtChSet"), item.Code);
    if (!charset.Empty()) {
      // Text that is no number gives -1 and is ignored, like a value above 255.
      int32_t cs = ParseDecimal(charset, -1);
      if (cs >= 0 && cs <= 255) {
        // The look is read after the texts were copied, so the character set is put into the look
        // just imported and its other settings stay.
        Str look = ReadVisualKey(PrjInfoText, Str("DEFAULT"), Str("Text"), target);
        WriteIniTopKeyInt(look, Str("FNTCHSET"), cs);
        WriteVisualKey(PrjInfoText, Str("DEFAULT"), Str("Text"), look, target);
        HostNotify(ImportExportHost.SetLanguageCharset, target, cs);
      }
    }
    // Only the label changes for the default language; the item keeps its code, such as "en", in
    // the table of shown languages.
    TTextLanguage s = item;
    if (toNeutral) s.Name = projectLabel;
    if (!HasCode(shown, s.Code)) shown.push_back(s);
  }
  if (Mode & itgSummary)
    MoveIniKey(PrjInfoText, Str("SUMMARY"), Str("PAGE_INST"), Str("Text"), Str("TextMemo"));
  if (Mode & itgDialogs)
    RenameInfoSection(PrjInfoText, Str("DLG_PRGNOTFOUND_NOTIFY"), Str("DLG_PRGFOUND_NOTIFY"));
  if (Interactive) {
    // The table must be filled before the host is told to refresh its tabs.
    FillTextLangs(shown);
    HostNotify(ImportExportHost.RefreshLanguageTabs);
  }
  if (allLanguages)
    ReadTextNotes(Text, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), TextNotes, TextThumbnail);
  HostNotify(ImportExportHost.RefreshPagesAndTexts);
  MarkProjectModified();
  return true;
}

// Only asks; the import is left to the caller. An empty path gives false without a question.
bool AskImportTextFile(const Str& Path) {
  if (Path.Empty()) return false;
  return HostAnswer(ImportExportHost.MsgAskYesNo, false, Str("Importing Text"),
                    Str("Do you want to import the selected:|n'") + FileTitle(Path) +
                        Str("'|ntext file?|n"));
}
