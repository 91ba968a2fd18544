// The writer of project, visual-properties and groups-structure files:
// every entry in its file order, built into one byte buffer.
#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "text/Strut.h"

// Builds a project, visual-properties or groups-structure file in memory as a run of named
// entries; nothing here touches the disk. BuildProjectContainer empties the buffer and hands it to
// a TWriter, which derives the kind of file from the mode bits and then appends notes, tags,
// texts, images and tables in file order. The content comes from globals such as PrjInfoText,
// PrjGlobalText, UserVariablesPool and the Info_ tables. A theme is filtered first: its looks are
// picked out, and the user variables they reach are found by walking definitions recursively. The
// first entry over its limit stops the size-checked entries after it, and the caller gets an empty
// buffer.
uint8_t KeepIntroTextOnSave = 0;
// Written low byte first as the STATIC entry, in full project files only.
uint32_t ProjectStaticWord = 0;

namespace {

// Built on first use, so it does not depend on the order in which globals are initialised.
const Str& SecTextIntro() {
  static const Str s("TEXT_INTRO");
  return s;
}

// A key's language is kept when neutral or one of the project's.
bool KeptLanguage(const Str& Code) {
  return Code.Empty() || IsProjectLanguage(Code);
}

// Holds only where a key is. Its value is read from the text later, when a caller needs it.
struct TKeyRef {
  Str Section, Key;
};

// User is the vector that ListKeys passes through the enumeration.
bool CollectKey(const Str& Section, const Str& Key, void* User) {
  static_cast<std::vector<TKeyRef>*>(User)->push_back({Section, Key});
  return true;
}

// Collects all keys before the caller acts on any of them, so a caller may change the same text
// while it loops over the list.
void ListKeys(const Str& Text, std::vector<TKeyRef>& Keys) {
  Keys.clear();
  ForEachIniEntry(Text, &PrjIniSyntax, CollectKey, &Keys, 0x002);
}

} // namespace

// The looks of the project as a visual-properties file holds them: every
// "VPS_" key but the object images' ("VPS_IMG" 0x14), neutral or in a
// project language, and the five main colours and title of GLOBAL.
void BuildThemeLooks(const Str& Source, Str& Looks) {
  // Looks is emptied before Source is read, so the two must be different strings.
  Looks = Str();
  std::vector<TKeyRef> keys;
  ListKeys(Source, keys);
  static const Str vps(tagVPS), vpsImg("VPS_IMG\x14");
  for (const TKeyRef& k : keys) {
    // The byte 0x14 is part of the excluded prefix: a key that starts with "VPS_IMG" and goes on
    // with any other character is kept.
    if (!StartsWithStr(k.Key, vps) || StartsWithStr(k.Key, vpsImg)) continue;
    if (!KeptLanguage(GetLangKeyCode(k.Key))) continue;
    CopyIniKey(Source, Looks, k.Section, k.Key);
  }
  // These keys are taken by name from GLOBAL, without the prefix and language tests above.
  for (const char* key : {keyPageTitle, keyMainBK, keyMainBK2, keyFormBK, keyFormBK2})
    CopyIniKey(Source, Looks, Str(secGLOBAL), Str(key));
}

// ======================================================================
// Variables a text uses
// ======================================================================

namespace {

// The fields whose texts are searched for references to further variables. A table that lacks one
// of them just skips it.
const char* const DefinitionFields[] = {"Value",          "Default",          "@FLD@Expression",
                                        "@FLD@Condition", "@FLD@List",        "@FLD@RegKey",
                                        "@FLD@RegValName", "@FLD@FileIn",     "@FLD@URL"};

// Joins the definition fields of the first row whose name matches; later rows and tables with the
// same name are not looked at. True means that the variable exists, even when all its fields are
// empty.
bool FindDefinition(TUserVariablesPool& Pool, const Str& Name, Str& Definition) {
  Definition = Str();
  // The pool tables in the order their file entries take.
  for (int32_t p : UserVarEntryPool) {
    TMFldStream* t = Pool.Tables[p].Stream.get();
    if (!t) continue;
    int32_t nf = t->FieldIndexByName(Str("Name"));
    if (nf < 0) continue;
    for (int32_t r = 0; r < t->RowCount(); ++r) {
      if (!SameName(t->GetString(nf, r), Name)) continue;
      for (const char* f : DefinitionFields) {
        int32_t i = t->FieldIndexByName(Str(f));
        if (i < 0) continue;
        // The space keeps the end of one field and the start of the next from joining into a
        // delimiter that neither contains. Fields "a" and "b" give " a b".
        Definition += ' ';
        Definition += t->GetString(i, r);
      }
      return true;
    }
  }
  return false;
}

// The names of the variable references of Text (modifiers and argument
// lists left out), in order.
void ReferenceNames(const Str& Text, std::vector<Str>& Names) {
  Names.clear();
  int32_t from = 0;
  TEnclosedSection sec;
  while (from < Text.Length() &&
         FindEnclosed(Text, from, -1, VarOpenDelimiter, VarCloseDelimiter, 0, sec) >= 0) {
    Str name(Text.c_str() + sec.ContentStart, sec.ContentLength);
    TakeModifierPrefix(name);
    int32_t paren = FindChar(name, 0, -1, '(', 0);
    // An argument list is cut off at its parenthesis, so "name(1,2)" is recorded as "name".
    if (paren >= 0) name = Str(name.c_str(), paren);
    Names.push_back(name);
    // Going on behind the whole section moves the search forward each time, so the loop ends.
    from = sec.SectionStart + sec.SectionLength;
  }
}

// Names is one string holding a token list, separated as Tkn07 says; a negative index means the
// name is not in it.
bool HasName(const Str& Names, const Str& Name) {
  return FindTokenItem(Names, Name, 0, Tkn07()) >= 0;
}

// Adds a variable and then, depth first, those its definition refers to. If A refers to B and B
// back to A, A is added, then B, and the second visit to A finds it listed and returns.
void AddUsedVariable(const Str& Name, Str& Names, TUserVariablesPool& Pool, int32_t Depth) {
  // The depth bound keeps a hostile chain of definitions from exhausting
  // the stack; every name is recorded before its definition is walked, so
  // cycles end anyway.
  if (Name.Empty() || Depth > 256 || HasName(Names, Name)) return;
  Str definition;
  // A name without a definition is not recorded, so plain words and unknown references drop out
  // here.
  if (!FindDefinition(Pool, Name, definition)) return;
  AddTokenItem(Names, Name, 0, Tkn07());
  std::vector<Str> refs;
  ReferenceNames(definition, refs);
  for (const Str& r : refs) AddUsedVariable(r, Names, Pool, Depth + 1);
}

} // namespace

// Adds to Names without clearing it, so the caller starts with an empty list or one to be
// extended.
void CollectUsedVariables(const Str& Text, Str& Names, TUserVariablesPool& Pool) {
  std::vector<TKeyRef> keys;
  ListKeys(Text, keys);
  static const Str vps(tagVPS);
  std::vector<Str> refs;
  for (const TKeyRef& k : keys) {
    if (!KeptLanguage(GetLangKeyCode(k.Key))) continue;
    Str value = ReadIniKey(Text, k.Section, k.Key);
    if (StartsWithStr(k.Key, vps)) {
      // The value of a look is itself a small ini text, and only its image name is followed. Other
      // references inside a look are not searched.
      Str name = ReadIniTopKey(value, Str(vskIMGNAME));
      // Definitions are found by bare name, so the delimiters have to go first. An image name that
      // is no variable is dropped by AddUsedVariable.
      StripVariableDelimitersInPlace(name);
      AddUsedVariable(name, Names, Pool, 0);
      continue;
    }
    ReferenceNames(value, refs);
    for (const Str& r : refs) AddUsedVariable(r, Names, Pool, 0);
  }
}

// ======================================================================
// The container
// ======================================================================

namespace {

// Keeps references to the caller's request and buffer, so it must not outlive either of them.
struct TWriter {
  const TContainerWrite& W;
  TMemBufInfo& Out;
  bool Full = false, Theme = false, Groups = false;
  bool Compressed = false;
  // Filled by Run for a theme before PutThemeVariables reads it to choose records.
  Str UsedVariables;
  // The first entry over its limit: nothing is written after it.
  bool Refused = false;
  TEntryRefusal Refusal;

  TWriter(const TContainerWrite& Write, TMemBufInfo& Output) : W(Write), Out(Output) {
    // Groups wins when both bits are set. With only wmText set, none of the three flags is true,
    // and the file gets its texts and images but no item tables.
    Groups = (W.Mode & wmGroups) != 0;
    Theme = !Groups && (W.Mode & wmTheme) != 0;
    Full = !(W.Mode & (wmTheme | wmGroups | wmText));
    // Theme and groups files are compressed whatever the host says; for the others the host
    // decides, with false as the fallback.
    Compressed = Theme || Groups || HostAnswer(ImportExportHost.SaveCompressed, false);
  }

  uint32_t TableFlags() const { return Compressed ? pcCompress : 0; }

  void Log(const char* Line) { HostAnswer(ProjectHost.ProgressLogLine, false, Str(Line)); }
  void LogDone(const char* Line) { HostNotify(ProjectHost.ProgressLogMessage, Str(Line)); }

  // The entries, each only while nothing was refused.
  void Text(const Str& T, bool Compress, const char* Entry) {
    // The test stops at the first true operand, so after a refusal no further entry is attempted
    // and Refusal keeps the name and size of the first one.
    Refused = Refused || !PutContainerText(Out, T, Compress, Str(Entry), &Refusal);
  }
  void Buffer(const TMemBufInfo& B, uint32_t Flags, const char* Entry) {
    Refused = Refused || !PutContainerBuffer(Out, B.Data, B.Size, Flags, Str(Entry), &Refusal);
  }
  void Tables(TMainStream_Info* T1, TMainStream_Info* T2, uint32_t Flags, const char* Entry,
              TMainStream_Info* T3 = nullptr, TMainStream_Info* T4 = nullptr) {
    Refused =
        Refused || !PutContainerTables(Out, T1, T2, Flags, Str(Entry), T3, T4, &Refusal);
  }
  void Table(TMainStream_Info* T, uint32_t Flags, const char* Entry) {
    Tables(T, nullptr, Flags, Entry);
  }

  void NotesPair(const char* NotesEntry, const Str& Own, const char* ThumbEntry,
                 const TMemBufInfo& OwnThumb) {
    // The flag decides, not the text, so empty notes in the request still replace the project's
    // own. The thumbnail is replaced whenever the request points to one.
    const Str& notes = (W.Mode & wmOwnNotes) ? W.Notes : Own;
    Text(notes, Compressed, NotesEntry);
    const TMemBufInfo& thumb = W.Thumbnail ? *W.Thumbnail : OwnThumb;
    Buffer(thumb, pcCompress, ThumbEntry);
  }

  // A full file carries all three pairs, a theme or groups file its own pair, and a text file
  // none.
  void PutNotesAndThumbnails() {
    if (Full) NotesPair("NOTES", ProjectNotes, "THUMBNAIL", ProjectThumbnail);
    if (Full || Theme) NotesPair("THEMENOTES", ThemeNotes, "THEMETHUMBNAIL", ThemeThumbnail);
    if (Full || Groups) NotesPair("GROUPSNOTES", GroupsNotes, "GROUPSTHUMBNAIL", GroupsThumbnail);
  }

  // Goes straight into the buffer without the refusal check. That does no harm, since
  // BuildProjectContainer empties the buffer after a refusal.
  void Decimal(const char* Entry, int32_t Value) {
    Str t = IntText(Value);
    TailAddBlock(Out, Str(Entry), t.Ptr(), t.Length(), 0, 0);
  }

  void PutThemeVariables(TMainStream_Info& Table, const Str& EntryName);
  void Run();
};

// Writes a reduced copy of one pool table with only the variables the theme uses. The project's
// own table stays as it is.
void TWriter::PutThemeVariables(TMainStream_Info& Table, const Str& EntryName) {
  TMFldStream* t = Table.Stream.get();
  if (!t || t->RecordCount() == 0) return;
  int32_t nf = t->FieldIndexByName(Str("Name"));
  if (nf < 0) return;
  std::unique_ptr<TMFldStream> copy = CloneFldStreamSchema(*t);
  // Records in record order, each reached through the row showing it.
  std::vector<int32_t> rowOf(size_t(t->RecordCount()), -1);
  for (int32_t r = 0; r < t->RowCount(); ++r) {
    int32_t rec = t->RecordOfRow(r);
    if (rec >= 0 && rec < t->RecordCount()) rowOf[size_t(rec)] = r;
  }
  for (int32_t row : rowOf) {
    if (row < 0 || !HasName(UsedVariables, t->GetString(nf, row))) continue;
    int32_t target = copy->AppendRecord(nullptr);
    CopyRecordCells(*t, row, *copy, target);
    // Texts that live in the project texts travel inside the record.
    EmbedLinkedTexts(PrjInfoText, Table, row, *copy, target);
  }
  // A table with no used variable leaves no entry at all, not an empty one.
  if (copy->RecordCount() == 0) return;
  Refused = Refused || !PutContainerStreams(Out, {copy.get()}, pcCompress, EntryName, &Refusal);
}

void TWriter::Run() {
  PutNotesAndThumbnails();
  Decimal("TAGNUM", ProjectFileTagNum);
  // The size is reduced by one to leave out the literal's terminating zero.
  TailAddBlock(Out, Str("TAG"), ProjectFileTag, int32_t(sizeof ProjectFileTag - 1), 0, 0);
  WriteFileStateEntry(Out, Compressed ? 1 : 0);

  Str info;
  if (Groups) {
    Log("Saving groups structure file");
    HostAnswer(ProjectHost.SetTotalProgress, true, 5);
    Decimal("GRPNUM", GroupsFileNum);
    CopyIniSection(PrjInfoText, info, Str(secFILES_GROUPS));
    std::vector<TKeyRef> keys;
    ListKeys(info, keys);
    static const Str vps(tagVPS);
    // The section was copied whole, so the looks in it are blanked here and stay out of a groups
    // file.
    for (const TKeyRef& k : keys)
      if (StartsWithStr(k.Key, vps)) WriteIniKey(info, k.Section, k.Key, Str());
  } else if (Theme) {
    Log("Saving visual properties file");
    HostAnswer(ProjectHost.SetTotalProgress, true, 5);
    Decimal("THEMENUM", ThemeFileNum);
    BuildThemeLooks(PrjInfoText, info);
    Str texts;
    ExtractLookTexts(PrjInfoText, texts);
    // The user is asked only when there are texts to include. Without an answer they stay out.
    if (!texts.Empty() &&
        HostAnswer(ImportExportHost.MsgAskYesNo, false, Str("Exporting visual properties"),
                   Str("Some controls are containing texts that could be useful|nfor a correct "
                       "reproduction of the exporting theme.|nDo you want to include them into the "
                       "exported file?")))
      MergeIniTexts(texts, info);
    UsedVariables = Str();
    // Runs after the texts were merged, so variables used only in those texts travel with the
    // theme too.
    CollectUsedVariables(info, UsedVariables, UserVariablesPool);
    if (!UsedVariables.Empty())
      for (int32_t i = 0; i < UserVarEntryCount; ++i)
        PutThemeVariables(UserVariablesPool.Tables[UserVarEntryPool[i]],
                          Str(UserVarEntryNames[i]));
  } else {
    Log("Saving project file [ZUD v1]");
    HostAnswer(ProjectHost.SetTotalProgress, true, 5);
    info = PrjInfoText;
  }

  Log("Storing text");
  Text(info, Compressed, "INFO");
  // A copy is edited, so the project in memory keeps its introduction even when the file goes
  // without.
  Str global = PrjGlobalText;
  // Clears the introduction section in the copy unless KeepIntroTextOnSave is nonzero.
  if (!KeepIntroTextOnSave) SetIniValue(global, SecTextIntro(), Str(), Str(), &PrjIniSyntax, 0, 0);
  Text(global, Compressed, "GLOBAL");
  if (Full) {
    // Split by shifts, so the byte order does not depend on the machine: 0x12345678 is stored as
    // 78 56 34 12.
    uint8_t word[4] = {uint8_t(ProjectStaticWord), uint8_t(ProjectStaticWord >> 8),
                       uint8_t(ProjectStaticWord >> 16), uint8_t(ProjectStaticWord >> 24)};
    TailAddBlock(Out, Str("STATIC"), word, 4, 0, 0);
  }
  LogDone("Storing text: Done");

  if (!Groups && !Refused) {
    Log("Storing images");
    // Images are compressed even when the rest of the file is not.
    Table(&Info_Images, pcStream | pcCompress, "IMG");
    LogDone("Storing images: Done");
    HostAnswer(ProjectHost.SetTotalProgress, true, 15);
  }

  if (Full && !Refused) {
    // The host is called before ProjectHelpBuffer is written, so help it stores there now is part
    // of this save.
    HostNotify(ImportExportHost.StoreProjectHelp);
    Buffer(ProjectHelpBuffer, pcCompress, "PRJHELP");
    Table(&Info_Icons, pcStream | pcCompress, "ICONS");
    HostNotify(ImportExportHost.StoreItemGridColumnWidths);
    Log("Storing main streams");
    HostAnswer(ProjectHost.SetTotalProgress, true, 20);
    HostNotify(ImportExportHost.ProcessMessages);
    // Both kinds of table follow the file's compression setting and differ only in the flag for
    // how they are stored.
    const uint32_t item = pcItemTables | TableFlags(), stream = pcStream | TableFlags();
    // One entry holds four tables. The last two arguments follow the entry name, but belong to the
    // same block.
    Tables(&Info_Files, &Info_Links, item, "GRIDS", &Info_Regs, &Info_Executions);
    LogDone("Storing main streams: Done");
    HostAnswer(ProjectHost.SetTotalProgress, true, 75);
    Log("Storing additional streams");
    HostNotify(ImportExportHost.ProcessMessages);
    Table(&Info_TempFiles, item, "TEMPFILES");
    Table(&Info_IniEntries, item, "INIENTRIES");
    Table(&Info_EmbeddedFonts, item, "EMBEDDEDFONTS");
    Table(&Info_SpecialSystemChanges, item, "SPECIALSYSCHNGS");
    Tables(&Info_FilesFolders, &Info_LinksFolders, stream, "FOLDERS", &Info_RegsFolders);
    Table(&Info_TempFilesFolders, item, "FOLDERS_TEMP");
    Refused = Refused || !PutUserVariablePools(Out, UserVariablesPool, TableFlags(), &Refusal);
    // The order of this list is the order in the file, so moving a line moves its entry.
    const struct {
      TMainStream_Info* Table;
      const char* Entry;
    } plain[] = {{&Info_UserFlds, "USERFLDS"},   {&Info_UserFldsIntro, "USERFLDSINTRO"},
                 {&Info_Groups, "GROUPS"},       {&Info_Types, "TYPES"},
                 {&Info_ExVersions, "VERSIONS"}, {&Info_SupportDLL, "SUPPORTDLL"},
                 {&Info_Paths, "PRJPATHS"},      {&Info_Opt1, "OPT1LIST"},
                 {&Info_Opt2, "OPT2LIST"},       {&Info_Opt3, "OPT3LIST"},
                 {&Info_Sel1, "SEL1LIST"},       {&Info_Sel2, "SEL2LIST"},
                 {&Info_Sel3, "SEL3LIST"}};
    for (const auto& p : plain) Table(p.Table, stream, p.Entry);
    Tables(&Info_LangCatalogue, &Info_ProjectLangs, stream, "LANGS");
    Table(&Info_Pages, stream, "PAGESLIST");
    Table(&Info_AdditionalCabs, stream, "OUTCABINETS");
    Table(&Info_ExtensionCabs, stream, "EXTENSIONCABS");
    LogDone("Storing additional streams: Done");
    HostNotify(ImportExportHost.ProcessMessages);
    HostAnswer(ProjectHost.SetTotalProgress, true, 100);
  }

  if (Groups && !Refused) {
    // A groups file ends with these two tables, under the same entry names a full project uses.
    const uint32_t stream = pcStream | TableFlags();
    Table(&Info_Groups, stream, "GROUPS");
    Table(&Info_Types, stream, "TYPES");
    Log("Storing groups structure: Done");
    HostAnswer(ProjectHost.SetTotalProgress, true, 100);
  }
}

} // namespace

// Puts the current environment's values into the project settings. The character set is cut to its
// low byte, so 0x1CC would be stored as 204.
void WriteProjectIdentitySettings() {
  WriteProjectSettingInt(Str("EnvironmentChSet"),
                         HostAnswer(ImportExportHost.EnvironmentChSet, int32_t(1)) & 0xFF);
  Str font;
  HostNotify(ImportExportHost.EnvironmentFont, font);
  WriteProjectSetting(Str("EnvironmentFont"), font);
  WriteProjectSettingInt(Str("32_64_List"),
                         HostAnswer(ImportExportHost.ListBitnessSetting, int32_t(1)));
}

// Out is emptied at the start and again after a refusal, so a caller never receives half a file.
// Refused may be null; otherwise it is empty on success and holds the limit message on failure.
bool BuildProjectContainer(const TContainerWrite& Write, TMemBufInfo& Out, Str* Refused) {
  SetBufSize(Out, 0);
  if (Refused) *Refused = Str();
  TWriter w(Write, Out);
  // Has to come before Run, which takes its copy of the project text while writing.
  if (w.Full) WriteProjectIdentitySettings();
  w.Run();
  if (!w.Refused) return true;
  SetBufSize(Out, 0);
  if (Refused) *Refused = EntryLimitMessage(w.Refusal.Entry, w.Refusal.Size);
  return false;
}

// For a key present in both, the value from Source wins; keys found only in Target stay.
void MergeIniTexts(const Str& Source, Str& Target) {
  std::vector<TKeyRef> keys;
  ListKeys(Source, keys);
  for (const TKeyRef& k : keys) CopyIniKey(Source, Target, k.Section, k.Key);
}

void ExtractLookTexts(const Str& Source, Str& Texts) {
  // The neutral titles and texts of BACKCLOTH, DEFAULT and the pages.
  Texts = Str();
  // The extraction works on a copy, so Source stays untouched. Texts is cleared before the copy is
  // made, so the two arguments must be different strings.
  Str source = Source;
  ExtractInfoTextGroups(source, Texts, Str(), Str(), itfThemeWrite);
}
