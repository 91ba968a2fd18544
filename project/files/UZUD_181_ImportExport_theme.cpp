// Visual-properties and groups-structure exchange. Both imports read and
// check the whole file before anything of the project changes.
#include <vector>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_convert.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "text/Strut.h"

Str FileTitle(const Str& Path) {
  Str name, ext;
  GetFileNamePart(Path, name);
  CutFileExt(name, ext);
  return name;
}

uint32_t GetExchangeFileKind(const Str& Path) {
  static const struct {
    const char* Ext;
    uint32_t Kind;
  } kinds[] = {{"RTQ", xkText}, {"ZUD", xkProject}, {"RVQ", xkTheme}, {"RGQ", xkGroups}};
  Str ext;
  GetFileExt(Path, ext);
  if (ext.Length() > 0 && ext[0] == '.') ext = Str(ext.c_str() + 1, ext.Length() - 1);
  for (const auto& k : kinds)
    if (SameName(ext, Str(k.Ext))) return k.Kind;
  return 0;
}

// ======================================================================
// Visual-properties files
// ======================================================================

namespace {

const char kWarning[] = "Warning";
const char kNoValidData[] = "The file doesn't contain valid data.";

// The wait cursor around an import, turned off also when an exception
// passes.
struct TWaitScope {
  TWaitScope() { HostNotify(ImportExportHost.BeginWaitCursor); }
  ~TWaitScope() { HostNotify(ImportExportHost.EndWaitCursor); }
};

// The listeners of a table (all but the first) held, one notification at
// the end, also when an exception passes.
struct TTableUpdateScope {
  TMainStream_Info& Table;
  explicit TTableUpdateScope(TMainStream_Info& T) : Table(T) { BeginTableUpdate(Table); }
  ~TTableUpdateScope() { EndTableUpdate(Table); }
  TTableUpdateScope(const TTableUpdateScope&) = delete;
  TTableUpdateScope& operator=(const TTableUpdateScope&) = delete;
};

void WarnNoValidData() {
  if (ProjectHost.MsgWarning) HostNotify(ProjectHost.MsgWarning, Str(kWarning), Str(kNoValidData));
}

// The catalogue code of the language a settings text names as default.
Str DefaultCodeOf(const Str& GlobalText) {
  Str code;
  LanguageCodeByName(ReadIniKey(GlobalText, Str(), Str("DefaultLanguage")), code);
  return code;
}

// One record of a pool table of the file, kept with its table until the
// merge.
struct TThemePool {
  TUserVariablesPool Pool;
  bool Created = false;
  ~TThemePool() {
    if (Created) FreeUserVariablesPool(Pool);
  }
};

// Order of the merge: general, registry, file resource, conditional,
// expression, INI entry, file, URL, cabinet (pool indexes).
const int32_t MergeOrder[UserVarEntryCount] = {0, 5, 6, 1, 2, 4, 3, 7, 8};

// Each record of Source whose Name is in Names replaces the project's
// record of that name. Fields go by name, so a file whose variable tables
// have another schema gives each value to the field it belongs to.
void MergeThemeVariables(TMainStream_Info& Source, TMainStream_Info& Target, const Str& Names,
                         const Str& ThemeText, bool HasThemeNum) {
  TMFldStream* s = Source.Stream.get();
  TMFldStream* t = Target.Stream.get();
  if (!s || !t) return;
  const int32_t sName = s->FieldIndexByName(Str("Name"));
  const int32_t tName = t->FieldIndexByName(Str("Name"));
  if (sName < 0 || tName < 0) return;
  TTableUpdateScope update(Target);
  for (int32_t r = 0; r < s->RowCount(); ++r) {
    Str name = s->GetString(sName, r);
    if (name.Empty() || FindTokenItem(Names, name, 0, Tkn07()) < 0) continue;
    for (int32_t old = t->RowCount() - 1; old >= 0; --old)
      if (SameName(t->GetString(tName, old), name)) t->DeleteRow(old);
    int32_t row = t->AppendRecord(nullptr);
    CopyMatchingFields(*s, *t, r, row);
    if (HasThemeNum) continue;
    // A project file used as a theme keeps the texts of its variables in
    // its installer texts: they travel inside the record.
    EmbedLinkedTexts(ThemeText, Source, r, *t, row);
  }
}

} // namespace

bool ImportThemeFileData(const void* Data, int32_t Size) {
  TWaitScope wait;
  TZUDProjectInfo info;
  ReadProjectFileTag(Data, Size, info);
  const int32_t state = ReadFileStateEntry(Data, Size);
  // Everything is read and checked before the project changes.
  Str theme, settings;
  TTempBuf thumb, img;
  bool found = false;
  bool ok = info.TagKind == tkZUD01 && ReadInfoEntry(Data, Size, state, theme);
  if (ok && !ReadGlobalEntry(Data, Size, state, settings)) settings = Str();
  if (ok && !GetContainerTables(Data, Size, Str("IMG"), true, 1, false, img.B, &found) && found)
    ok = false;
  if (ok && found && !CheckEntryTables(img.B.Data, img.B.Size, 1, false)) ok = false;
  TThemePool pool;
  if (ok) {
    CreateUserVariablesPool(pool.Pool, false);
    pool.Created = true;
    for (int32_t i = 0; ok && i < UserVarEntryCount; ++i) {
      TMainStream_Info& t = pool.Pool.Tables[UserVarEntryPool[i]];
      TTempBuf entry;
      if (!GetContainerTables(Data, Size, Str(UserVarEntryNames[i]), (state & 1) != 0, 1, false,
                              entry.B, &found)) {
        ok = !found;
        continue;
      }
      if (entry.B.Size == 0) continue;
      TMFldStream* s = t.Stream.get();
      ok = CheckEntryTables(entry.B.Data, entry.B.Size, 1, false) &&
           LoadEntryTables(entry.B.Data, entry.B.Size, &s, nullptr, 1, false);
      if (ok) RefreshItemTable(t);
    }
    // A theme may come from an older project: its conditional lists are
    // brought to the current form like a loaded project's.
    if (ok) ConvertConditionalLists(pool.Pool.Tables[1]);
  }
  if (!ok) {
    WarnNoValidData();
    return false;
  }
  // A damaged thumbnail only leaves the theme without one.
  if (!GetContainerEntry(Data, Size, Str("THEMETHUMBNAIL"), true, thumb.B)) SetBufSize(thumb.B, 0);
  Str themeNum;
  GetContainerEntryText(Data, Size, Str("THEMENUM"), false, themeNum, &found);
  const bool hasThemeNum = found;

  SetBufSize(ThemeThumbnail, 0);
  if (thumb.B.Size > 0) InsertBytes(thumb.B.Size, 1, 0, thumb.B.Data, ThemeThumbnail);

  // The font looks are the file's default language's: they go to that
  // language, and the project's default language's become the neutral ones.
  Str fileCode = DefaultCodeOf(settings), projectCode;
  GetDefaultLanguageCode(projectCode);
  if (!SameName(fileCode, projectCode)) {
    CopyFontLooks(theme, theme, Str(), fileCode, itfCopyEmpty);
    CopyFontLooks(theme, theme, projectCode, Str(), 0);
  }
  if (!ProjectVersionAbove(info, 1, 3)) ConvertFormFontKeys(theme);
  if (ReadVisualKey(PrjInfoText, Str(secDEFAULT), Str("Text"), Str()).Empty())
    ConvertDefaultTextLook(theme);
  if (!ProjectVersionAbove(info, 1, 4)) ConvertTitleLook(theme);
  Str open = ReadIniKey(theme, Str(secGLOBAL), Str("VarO"));
  Str close = ReadIniKey(theme, Str(secGLOBAL), Str("VarC"));
  if (open.Empty()) open = ReadIniKey(settings, Str(), Str("VarO"));
  if (close.Empty()) close = ReadIniKey(settings, Str(), Str("VarC"));
  DefaultOpenDelimiter(open, open);
  DefaultCloseDelimiter(close, close);
  if (!(open == VarOpenDelimiter) || !(close == VarCloseDelimiter))
    ReplaceDelimiterPairs(theme, open, close, VarOpenDelimiter, VarCloseDelimiter);

  if (Info_Images.Stream) {
    if (img.B.Size > 0) {
      TMFldStream* s = Info_Images.Stream.get();
      LoadEntryTables(img.B.Data, img.B.Size, &s, nullptr, 1, false);
    } else {
      Info_Images.Stream->Clear();
    }
  }
  HostNotify(ImportExportHost.UpdateProjectImages, img.B, info);

  // The project's looks give way to the file's.
  DeleteVisualKeys(PrjInfoText, Str());
  for (const char* key : {keyPageTitle, keyMainBK, keyMainBK2, keyFormBK, keyFormBK2})
    WriteIniKey(PrjInfoText, Str(secGLOBAL), Str(key), Str());
  Str looks;
  BuildThemeLooks(theme, looks);
  MergeIniTexts(looks, PrjInfoText);
  AddDefaultFontCharsets(PrjInfoText);

  // The texts that go with the looks, when the user wants them.
  Str texts;
  ExtractInfoTextGroups(theme, texts, Str(), Str(), itfThemeWrite | itfMove);
  Str kept;
  if (!texts.Empty() &&
      HostAnswer(
          ImportExportHost.MsgAskYesNo, false, Str("Importing visual properties"),
          Str("The file contains texts that could be useful|nfor a correct reproduction of the "
              "importing theme.|nDo you want to load them too?"))) {
    ExtractInfoTextGroups(texts, PrjInfoText, Str(), Str(),
                          itfThemeWrite | itfCopyEmpty | itfOverwrite);
    kept = texts;
  }
  MergeIniTexts(looks, kept);
  Str names;
  CollectUsedVariables(kept, names, pool.Pool);
  if (!names.Empty())
    for (int32_t p : MergeOrder)
      MergeThemeVariables(pool.Pool.Tables[p], UserVariablesPool.Tables[p], names, theme,
                          hasThemeNum);

  HostNotify(ImportExportHost.RefreshPagesAndTexts);
  MarkProjectModified();
  return true;
}

// ======================================================================
// Groups-structure files
// ======================================================================

namespace {

// The keys of G in languages other than the neutral one and the project's
// go.
struct TKeyLang {
  Str Section, Key, Code;
};

void CollectKeyLang(const Str& Section, const Str& Key, const Str& Code, void* User) {
  static_cast<std::vector<TKeyLang>*>(User)->push_back({Section, Key, Code});
}

void KeepProjectLanguages(Str& Text) {
  std::vector<TKeyLang> keys;
  ForEachInfoKey(Text, CollectKeyLang, &keys);
  for (const TKeyLang& k : keys)
    if (!k.Code.Empty() && !IsProjectLanguage(k.Code))
      WriteIniLangKey(Text, k.Section, k.Key, Str(), k.Code);
}

// The file's table loaded into a scratch table of its own schema.
bool LoadScratch(const TMemBufInfo& Entry, std::unique_ptr<TMFldStream>& Table) {
  Table = std::make_unique<TMFldStream>();
  Table->OnLoadField = [](TFixField& Field, void*, const TMLineStream&) {
    SetItemCellRoutines(Field);
  };
  if (Entry.Size == 0) return true;
  TMFldStream* s = Table.get();
  return LoadEntryTables(Entry.Data, Entry.Size, &s, nullptr, 1, false);
}

// The scratch table replaces the project table's records (same schema
// afterwards as the file's, as a load gives).
void ReplaceRecords(TMainStream_Info& Target, const TMemBufInfo& Entry) {
  if (!Target.Stream) return;
  if (Entry.Size == 0) {
    Target.Stream->Clear();
  } else {
    TMFldStream* s = Target.Stream.get();
    LoadEntryTables(Entry.Data, Entry.Size, &s, nullptr, 1, false);
  }
  BringTableToDefinition(Target, false);
  RefreshItemTable(Target);
}

// Appends the scratch rows whose names the test accepts; their captions,
// descriptions and lists come along where the project has none.
void AppendAccepted(TMainStream_Info& Target, const TMFldStream& Source, const Str& Texts,
                    const std::function<bool(const Str&)>& Accept) {
  TMFldStream* t = Target.Stream.get();
  const int32_t sName = Source.FieldIndexByName(Str("Name"));
  if (!t || sName < 0) return;
  std::vector<TKeyLang> keys;
  ForEachInfoKey(Texts, CollectKeyLang, &keys);
  for (int32_t r = 0; r < Source.RowCount(); ++r) {
    Str name = Source.GetString(sName, r);
    if (!Accept(name)) continue;
    int32_t row = t->AppendRecord(nullptr);
    CopyMatchingFields(Source, *t, r, row);
    for (Str key : {MakeCaptionKey(name), MakeDescKey(name), MakeListKey(name)})
      for (const TKeyLang& k : keys) {
        if (!SameName(k.Key, key) || !SameName(k.Section, Str(secFILES_GROUPS))) continue;
        if (!ReadIniLangKey(PrjInfoText, k.Section, k.Key, k.Code).Empty()) continue;
        WriteIniLangKey(PrjInfoText, k.Section, k.Key,
                        ReadIniLangKey(Texts, k.Section, k.Key, k.Code), k.Code);
      }
  }
}

} // namespace

bool ImportGroupsFileData(const void* Data, int32_t Size, int32_t Mode) {
  TWaitScope wait;
  TZUDProjectInfo info;
  ReadProjectFileTag(Data, Size, info);
  const int32_t state = ReadFileStateEntry(Data, Size);
  // Read and checked whole first.
  Str infoText;
  TTempBuf types, groups;
  std::unique_ptr<TMFldStream> scratchTypes, scratchGroups;
  bool found = false;
  bool ok = info.TagKind == tkZUD01 && ReadInfoEntry(Data, Size, state, infoText);
  if (ok &&
      !GetContainerTables(Data, Size, Str("TYPES"), (state & 1) != 0, 1, false, types.B, &found) &&
      found)
    ok = false;
  if (ok &&
      !GetContainerTables(Data, Size, Str("GROUPS"), (state & 1) != 0, 1, false, groups.B,
                          &found) &&
      found)
    ok = false;
  ok = ok && LoadScratch(types.B, scratchTypes) && LoadScratch(groups.B, scratchGroups);
  if (!ok) {
    WarnNoValidData();
    return false;
  }

  const bool hasGroups = (Info_Types.Stream && Info_Types.Stream->RecordCount() > 0) ||
                         (Info_Groups.Stream && Info_Groups.Stream->RecordCount() > 1);
  if (Mode == -2) {
    if (!hasGroups && !HostAnswer(ImportExportHost.MsgAskYesNo, false, Str("Importing groups"),
                                  Str("Do you want to import the selected groups structure?")))
      return false;
    Mode = -1;
  }
  if (Mode == -1)
    Mode = hasGroups ? HostAnswer(ImportExportHost.AskGroupsImportMode, int32_t(21)) : 28;
  if (Mode != 28 && Mode != 29) return false;

  Str texts;
  CopyIniSection(infoText, texts, Str(secFILES_GROUPS));
  KeepProjectLanguages(texts);

  {
    TTableUpdateScope holdGroups(Info_Groups), holdTypes(Info_Types);
    if (Mode == 28) {
      ReplaceRecords(Info_Types, types.B);
      ReplaceRecords(Info_Groups, groups.B);
      // The section becomes the file's; the looks of the project's groups
      // page stay, as the file does not carry them.
      Str section;
      CopyIniSection(PrjInfoText, section, Str(secFILES_GROUPS));
      SetIniValue(PrjInfoText, Str(secFILES_GROUPS), Str(), Str(), &PrjIniSyntax, 0, 0);
      MergeIniTexts(texts, PrjInfoText);
      std::vector<TKeyLang> keys;
      ForEachInfoKey(section, CollectKeyLang, &keys);
      for (const TKeyLang& k : keys)
        if (StartsWithStr(k.Key, Str(tagVPS)))
          CopyIniKey(section, PrjInfoText, k.Section, MakeLangKey(k.Key, k.Code));
    } else {
      AppendAccepted(Info_Types, *scratchTypes, texts, [](const Str& Name) {
        return ImportExportHost.CheckTypeName(Name, -1, false);
      });
      AppendAccepted(Info_Groups, *scratchGroups, texts, [](const Str& Name) {
        return ImportExportHost.CheckGroupName(Name, -1, false);
      });
      RefreshItemTable(Info_Types);
      RefreshItemTable(Info_Groups);
    }
  }
  HostNotify(ImportExportHost.StoreItemGridColumnWidths);
  // Every table of items gets the membership columns of the groups now.
  for (TMainStream_Info* t : CreatedItemTables())
    if (t->Stream && t->Stream->FieldIndexByName(Str("BASE")) >= 0)
      BringTableToDefinition(*t, true);
  UpdateGroupCount();
  LayoutGroupColumns();
  HostNotify(ImportExportHost.LayoutItemGridGroupColumns);
  HostNotify(ImportExportHost.RebuildGroupViews);
  MarkProjectModified();
  return true;
}

bool AskImportTheme(const Str& Path) {
  if (Path.Empty()) return false;
  return HostAnswer(ImportExportHost.MsgAskYesNo, false, Str("Importing Theme"),
                    Str("Do you want to import the selected:|n'") + FileTitle(Path) +
                        Str("'|nvisual properties combination?|nThe current visual "
                            "settings will be|nreplaced by the new ones."));
}

bool AskRemoveTheme(const Str& Path) {
  if (Path.Empty()) return false;
  return HostAnswer(ImportExportHost.MsgAskYesNo, false, Str("Removing Theme"),
                    Str("Do you really want to remove the file theme:|n") + FileTitle(Path) +
                        Str("|nfrom your system?"));
}
