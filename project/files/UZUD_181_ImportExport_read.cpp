// The project file reader. A file is taken apart and checked whole first
// (every entry found, inflated within the cap and its tables parsed into
// scratch tables); only a file that passes replaces the open project.
#include <memory>
#include <vector>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_convert.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"

bool ProjectLoading = false;
bool InterfaceReady = true;

namespace {

// One entry of saved tables, checked and kept inflated until it is applied.
struct TTableEntry {
  const char* Name;
  std::vector<TMainStream_Info*> Tables;
  bool ItemLayout = false;
  bool Found = false;
  std::unique_ptr<TTempBuf> Bytes;
};

struct TParsedProject {
  TZUDProjectInfo Info;
  int32_t State = 0;
  bool Own = false;
  bool LinesLayout = false;
  Str InfoText, GlobalText;
  Str Notes[3];
  TTempBuf Thumbs[3];
  TTempBuf Img, Help;
  bool HasStatic = false;
  uint32_t StaticWord = 0;
  std::vector<TTableEntry> Entries;
  bool PagesPresent = false;
  // The older layout: eight line lists and the search paths' table.
  std::vector<std::unique_ptr<TMLineStream>> LineLists;
  int32_t PathsAt = -1;
};

const char* const NotesEntries[3] = {"NOTES", "THEMENOTES", "GROUPSNOTES"};
const char* const ThumbEntries[3] = {"THUMBNAIL", "THEMETHUMBNAIL", "GROUPSTHUMBNAIL"};

void AddEntry(TParsedProject& P, const char* Name, std::vector<TMainStream_Info*> Tables,
              bool ItemLayout) {
  TTableEntry e;
  e.Name = Name;
  e.Tables = std::move(Tables);
  e.ItemLayout = ItemLayout;
  P.Entries.push_back(std::move(e));
}

// The entries of the current layout, in the order they are applied.
void ListCurrentEntries(TParsedProject& P) {
  AddEntry(P, "FOLDERS", {&Info_FilesFolders, &Info_LinksFolders, &Info_RegsFolders}, false);
  AddEntry(P, "FOLDERS_TEMP", {&Info_TempFilesFolders}, true);
  for (int32_t i = 0; i < UserVarEntryCount; ++i)
    AddEntry(P, UserVarEntryNames[i], {&UserVariablesPool.Tables[UserVarEntryPool[i]]}, false);
  const struct {
    const char* Name;
    TMainStream_Info* Table;
  } plain[] = {{"USERFLDS", &Info_UserFlds},
               {"USERFLDSINTRO", &Info_UserFldsIntro},
               {"TYPES", &Info_Types},
               {"GROUPS", &Info_Groups},
               {"VERSIONS", &Info_ExVersions},
               {"SUPPORTDLL", &Info_SupportDLL},
               {"PRJPATHS", &Info_Paths},
               {"SEL1LIST", &Info_Sel1},
               {"SEL2LIST", &Info_Sel2},
               {"SEL3LIST", &Info_Sel3},
               {"OPT1LIST", &Info_Opt1},
               {"OPT2LIST", &Info_Opt2},
               {"OPT3LIST", &Info_Opt3},
               {"OUTCABINETS", &Info_AdditionalCabs},
               {"EXTENSIONCABS", &Info_ExtensionCabs}};
  for (const auto& p : plain) AddEntry(P, p.Name, {p.Table}, false);
}

void ListCommonEntries(TParsedProject& P) {
  AddEntry(P, "PAGESLIST", {&Info_Pages}, false);
  AddEntry(P, "LANGS", {&Info_LangCatalogue, &Info_ProjectLangs}, false);
  AddEntry(P, "GRIDS", {&Info_Files, &Info_Links, &Info_Regs, &Info_Executions}, true);
  AddEntry(P, "TEMPFILES", {&Info_TempFiles}, true);
  AddEntry(P, "INIENTRIES", {&Info_IniEntries}, true);
  AddEntry(P, "EMBEDDEDFONTS", {&Info_EmbeddedFonts}, true);
  AddEntry(P, "SPECIALSYSCHNGS", {&Info_SpecialSystemChanges}, true);
  AddEntry(P, "ICONS", {&Info_Icons}, false);
}

bool AlwaysInflated(const char* Name) {
  return Str(Name) == "ICONS" || Str(Name) == "IMG";
}

bool CheckTableEntry(const void* Data, int32_t Size, int32_t State, TTableEntry& E) {
  E.Bytes = std::make_unique<TTempBuf>();
  bool inflate = AlwaysInflated(E.Name) || (State & 1);
  bool found = false;
  bool ok = GetContainerTables(Data, Size, Str(E.Name), inflate, int32_t(E.Tables.size()),
                               E.ItemLayout, E.Bytes->B, &found);
  E.Found = found;
  if (!found) return true;
  if (!ok) return false;
  return CheckEntryTables(E.Bytes->B.Data, E.Bytes->B.Size, int32_t(E.Tables.size()), E.ItemLayout);
}

// The older layout keeps eight line lists and the search paths in LINES:
// folders of files, of links, registry keys, general variables, user
// fields, groups, types, updating versions; then the paths' table.
constexpr int32_t LineListCount = 8;

bool CheckLinesBlock(const void* Data, int32_t Size, TParsedProject& P, TTempBuf& Lines) {
  bool found = false;
  if (!GetContainerEntry(Data, Size, Str("LINES"), (P.State & 1) != 0, Lines.B, &found))
    return !found;
  int32_t pos = 0;
  for (int i = 0; i < LineListCount; ++i) {
    auto l = std::make_unique<TMLineStream>();
    if (pos < Lines.B.Size && !l->LoadFromBuffer(Lines.B.Data, Lines.B.Size, pos)) return false;
    P.LineLists.push_back(std::move(l));
  }
  if (pos < Lines.B.Size) {
    P.PathsAt = pos;
    TMFldStream paths;
    if (!paths.LoadFromBuffer(Lines.B.Data, Lines.B.Size, pos)) return false;
  }
  return true;
}

// Step 1: everything read and checked; nothing of the project changes.
bool ParseProject(const void* Data, int32_t Size, TParsedProject& P, TTempBuf& Lines) {
  bool found = false;
  if (!GetContainerEntryText(Data, Size, Str("INFO"), (P.State & 1) != 0, P.InfoText, &found) &&
      found)
    return false;
  if (!GetContainerEntryText(Data, Size, Str("GLOBAL"), (P.State & 1) != 0, P.GlobalText, &found) &&
      found)
    return false;
  for (int i = 0; i < 3; ++i) {
    if (!GetContainerEntryText(Data, Size, Str(NotesEntries[i]), (P.State & 1) != 0, P.Notes[i],
                               &found) &&
        found)
      return false;
    if (!GetContainerEntry(Data, Size, Str(ThumbEntries[i]), true, P.Thumbs[i].B, &found) && found)
      return false;
  }
  if (!GetContainerTables(Data, Size, Str("IMG"), true, 1, false, P.Img.B, &found) && found)
    return false;
  if (found && !CheckEntryTables(P.Img.B.Data, P.Img.B.Size, 1, false)) return false;
  if (!GetContainerEntry(Data, Size, Str("PRJHELP"), true, P.Help.B, &found) && found) return false;
  TTempBuf stat;
  if (GetContainerEntry(Data, Size, Str("STATIC"), false, stat.B)) {
    P.HasStatic = true;
    uint8_t w[4] = {};
    for (int32_t i = 0; i < 4 && i < stat.B.Size; ++i) w[i] = stat.B.Data[i];
    P.StaticWord =
        uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
  }
  // Tables the older layout does not hold are emptied by their absent
  // entries, so nothing of the project before stays.
  if (P.LinesLayout && !CheckLinesBlock(Data, Size, P, Lines)) return false;
  ListCurrentEntries(P);
  ListCommonEntries(P);
  for (TTableEntry& e : P.Entries)
    if (!CheckTableEntry(Data, Size, P.State, e)) return false;
  return true;
}

} // namespace

// A loaded table takes the fields of its definition (an older file may
// lack some, or keep some that are gone); a table of items also gets one
// membership column per group of Info_Groups, which must be loaded first.
// Only the item-table layout stores column lists; the others keep the lists
// they were created with, which already follow the definition.
void BringTableToDefinition(TMainStream_Info& Table, bool WithLists) {
  if (!Table.Stream || !Table.Definition) return;
  // A table of items by its definition, not by what the file kept of it: a
  // file that lost BASE still has its membership columns checked against
  // the groups now, not only at the next load.
  bool items = false;
  for (int32_t i = 0; i < Table.Definition->FieldCount && !items; ++i)
    items = SameName(Str(Table.Definition->Fields[i].Name), Str("BASE"));
  items = items && Info_Groups.Stream;
  SyncTableSchema(Table, WithLists, items ? Info_Groups.Stream.get() : nullptr);
}

namespace {

// Tables read from the file keep the row order they were saved in. While
// the load refreshes and converts them, a sorted table is held unsorted:
// nothing re-sorts it by a key the file does not keep, nor turns its order
// round; it gets its flag back when the load is done.
struct THeldOrders {
  std::vector<std::pair<TMFldStream*, bool>> Tables;
  void Hold(TMFldStream* S, bool Sorted) {
    if (!S) return;
    S->SetSortedQuiet(false);
    for (auto& t : Tables)
      if (t.first == S) {
        t.second = Sorted;
        return;
      }
    Tables.emplace_back(S, Sorted);
  }
  void Hold(TMFldStream* S) {
    if (S) Hold(S, S->Sorted());
  }
  bool HeldSorted(const TMFldStream* S) const {
    for (const auto& t : Tables)
      if (t.first == S) return t.second;
    return S && S->Sorted();
  }
  void Release() {
    for (const auto& t : Tables) t.first->SetSortedQuiet(t.second);
    Tables.clear();
  }
};

void ApplyTableEntry(TTableEntry& E, THeldOrders& Held) {
  std::vector<TMFldStream*> streams;
  std::vector<TMLineStream*> lists;
  for (TMainStream_Info* t : E.Tables) {
    streams.push_back(t->Stream.get());
    lists.push_back(t->ColumnOrder.get());
    lists.push_back(t->SortKeys.get());
    lists.push_back(t->Captions.get());
  }
  if (!E.Found || E.Bytes->B.Size == 0) {
    // What the file does not hold reads as an empty table saved unsorted.
    for (TMFldStream* s : streams)
      if (s) {
        s->Clear();
        s->SetSorted(false);
      }
    return;
  }
  // Checked before: the same bytes load again.
  LoadEntryTables(E.Bytes->B.Data, E.Bytes->B.Size, streams.data(), lists.data(),
                  int32_t(streams.size()), E.ItemLayout);
  for (TMFldStream* s : streams) Held.Hold(s);
}

TTableEntry* FindEntry(TParsedProject& P, const char* Name) {
  for (TTableEntry& e : P.Entries)
    if (Str(e.Name) == Name) return &e;
  return nullptr;
}

void TakeBuffer(const TMemBufInfo& Source, TMemBufInfo& Target) {
  SetBufSize(Target, 0);
  if (Source.Size > 0) InsertBytes(Source.Size, 1, 0, Source.Data, Target);
}

// What is switched off while the project is replaced comes back on also
// when an exception passes.
struct TLoadScope {
  bool Suspended = false;
  THeldOrders Held;
  ~TLoadScope() {
    Held.Release();
    if (Suspended) {
      HostNotify(ImportExportHost.SuspendFolderListeners, false);
      HostNotify(ImportExportHost.SuspendItemListeners, false);
    }
    ProjectLoading = false;
  }
};

// The line list as the item-table helpers read it: CR LF lines.
Str LineListText(const TMLineStream& List) {
  Str text;
  for (int32_t r = 0; r < List.RowCount(); ++r) {
    Str line;
    List.GetLine(r, line);
    if (r > 0) text += "\r\n";
    text += line;
  }
  return text;
}

// The older layout's LINES into their tables.
void ApplyLinesBlock(TParsedProject& P, const TTempBuf& Lines, THeldOrders& Held) {
  std::vector<std::unique_ptr<TMLineStream>>& l = P.LineLists;
  if (int32_t(l.size()) < LineListCount) return;
  const bool veryOld = IsVeryOldFile(P.Info);
  for (auto& list : l)
    if (P.Info.TagNum == 0) ConvertLineListSeparators(*list);
  if (veryOld) ConvertRegistryRootLines(*l[2]);
  auto fill = [](TMainStream_Info& Table, const Str& Text) {
    if (Table.Stream) FillTableFromLinesNVD(*Table.Stream, Text);
  };
  fill(Info_FilesFolders, LineListText(*l[0]));
  fill(Info_TempFilesFolders, LineListText(*l[0]));
  fill(Info_LinksFolders, LineListText(*l[1]));
  fill(Info_RegsFolders, LineListText(*l[2]));
  HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: User fields"));
  fill(UserVariablesPool.Tables[0], veryOld ? Str() : LineListText(*l[3]));
  fill(Info_UserFlds, LineListText(*l[4]));
  HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: Groups"));
  ConvertGroupsFromText(Info_Groups, LineListText(*l[5]));
  WriteIniKey(PrjInfoText, Str(secFILES_GROUPS), MakeGroupsKey(Str("Fix")), Str());
  ConvertTypesFromText(Info_Types, LineListText(*l[6]));
  fill(Info_ExVersions, LineListText(*l[7]));
  if (Info_Paths.Stream) {
    if (P.PathsAt >= 0) {
      TMFldStream* s = Info_Paths.Stream.get();
      // Checked before: the same bytes load again.
      LoadEntryTables(Lines.B.Data + P.PathsAt, Lines.B.Size - P.PathsAt, &s, nullptr, 1, false);
      Held.Hold(s);
    } else {
      Info_Paths.Stream->Clear();
      Info_Paths.Stream->SetSorted(false);
    }
  }
}

// Step 2: the checked file replaces the project.
void ApplyProject(TParsedProject& P, const TTempBuf& Lines, const Str& Path) {
  TLoadScope scope;
  ProjectLoading = true;
  TConversionContext conversion;
  conversion.Info = P.Info;
  if (ImportExportHost.PrepareConversions)
    HostNotify(ImportExportHost.PrepareConversions, conversion);
  TMemBufInfo* thumbs[3] = {&ProjectThumbnail, &ThemeThumbnail, &GroupsThumbnail};
  Str* notes[3] = {&ProjectNotes, &ThemeNotes, &GroupsNotes};
  for (int i = 0; i < 3; ++i) {
    *notes[i] = Str();
    SetBufSize(*thumbs[i], 0);
  }
  PrjInfoText = P.InfoText;
  RunConversionStage(TConversionStage::InfoText, conversion);
  PrjGlobalText = P.GlobalText;
  EnsureProjectTick();
  RunConversionStage(TConversionStage::Settings, conversion);
  // Values assigned while the old project was expanded are not this one's.
  ClearVarValueCache();

  // The folder compare modes of the lists, into the main window's state.
  static const struct {
    const char* Key;
    int32_t Default;
  } modes[8] = {{"FLDCMMODE_Files", 0},     {"FLDCMMODE_FilesT", 0},    {"FLDCMMODE_Links", 1},
                {"FLDCMMODE_Reg", 0},       {"FLDCMMODE_FilesMain", 0}, {"FLDCMMODE_FilesTMain", 0},
                {"FLDCMMODE_LinksMain", 1}, {"FLDCMMODE_RegMain", 0}};
  int32_t compare[8];
  for (int i = 0; i < 8; ++i)
    compare[i] = GetProjectSettingInt(Str(modes[i].Key), modes[i].Default);
  HostNotify(ImportExportHost.SetFolderCompareModes, compare);
  HostNotify(ImportExportHost.SetProjectPath, Path);
  HostNotify(ImportExportHost.AddToReopenList, Path);
  WriteInfoTextNeutral(Str(secGLOBAL), Str("InfoVersion"), Str("VX30_1"));
  if (Info_Images.Stream && P.Img.B.Size > 0) {
    TMFldStream* s = Info_Images.Stream.get();
    LoadEntryTables(P.Img.B.Data, P.Img.B.Size, &s, nullptr, 1, false);
    scope.Held.Hold(s);
  } else if (Info_Images.Stream) {
    Info_Images.Stream->Clear();
    Info_Images.Stream->SetSorted(false);
  }
  HostNotify(ImportExportHost.UpdateProjectImages, P.Img.B, P.Info);
  if (TTableEntry* icons = FindEntry(P, "ICONS")) ApplyTableEntry(*icons, scope.Held);
  HostNotify(ImportExportHost.FixIconCells);
  if (P.HasStatic) ProjectStaticWord = P.StaticWord;

  HostNotify(ImportExportHost.SuspendFolderListeners, true);
  HostNotify(ImportExportHost.SuspendItemListeners, true);
  scope.Suspended = true;

  HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: Folders"));
  HostAnswer(ProjectHost.SetTotalProgress, true, 10);
  for (int i = 0; i < 3; ++i) {
    TakeBuffer(P.Thumbs[i].B, *thumbs[i]);
    *notes[i] = P.Notes[i];
  }
  // The tables up to the pages list, then the conversions of the tables,
  // then the languages and the items.
  bool tablesConverted = false;
  for (TTableEntry& e : P.Entries) {
    const Str name(e.Name);
    if (name == "ICONS") continue;
    if (name == "LANGS" && !tablesConverted) {
      if (P.LinesLayout) ApplyLinesBlock(P, Lines, scope.Held);
      if (Info_TempFilesFolders.Stream && Info_TempFilesFolders.Stream->RecordCount() == 0 &&
          Info_FilesFolders.Stream) {
        // A copy of the file folders, sorted as they were saved.
        Info_TempFilesFolders.Stream->Assign(Info_FilesFolders.Stream.get(), false);
        scope.Held.Hold(Info_TempFilesFolders.Stream.get(),
                        scope.Held.HeldSorted(Info_FilesFolders.Stream.get()));
      }
      HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: Check update"));
      HostAnswer(ProjectHost.SetTotalProgress, true, 40);
      conversion.PagesListSaved = P.PagesPresent;
      RunConversionStage(TConversionStage::Tables, conversion);
      tablesConverted = true;
    }
    if (name == "PAGESLIST") {
      P.PagesPresent = e.Found;
      if (!e.Found) continue; // optional: the pages list is rebuilt instead
    }
    if (name == "USERVARS")
      HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: Variables"));
    if (name == "USERFLDS")
      HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: User fields"));
    if (name == "TYPES") HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: Groups"));
    if (name == "VERSIONS")
      HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: Support"));
    if (name == "GRIDS") {
      HostNotify(ProjectHost.ProgressLogMessage, Str("Loading streams: Files"));
      HostAnswer(ProjectHost.SetTotalProgress, true, 30);
    }
    ApplyTableEntry(e, scope.Held);
    if (name == "LANGS" && Info_LangCatalogue.Stream &&
        Info_LangCatalogue.Stream->RecordCount() == 0)
      HostNotify(ImportExportHost.LoadDefaultLanguages);
  }
  // The older field names first (also of the items just read), then every
  // table takes the fields of its definition and the items' tables one
  // membership column per group.
  ConvertAllFieldNames();
  for (TTableEntry& e : P.Entries)
    for (TMainStream_Info* t : e.Tables) {
      BringTableToDefinition(*t, e.ItemLayout);
      ObserveAllRowIds(*t);
    }
  for (TMainStream_Info* t : {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders,
                              &Info_RegsFolders, &Info_Paths})
    ObserveAllRowIds(*t);
  UpdateGroupCount();
  HostNotify(ProjectHost.MarkLogLineCompleted);

  HostAnswer(ProjectHost.ProgressLogLine, false, Str("Checking streams: Files"));
  HostAnswer(ProjectHost.SetTotalProgress, true, 40);
  RunConversionStage(TConversionStage::TableChecks, conversion);
  for (TMainStream_Info* t : CreatedItemTables()) RefreshItemTable(*t);
  scope.Suspended = false;
  HostNotify(ImportExportHost.SuspendFolderListeners, false);
  HostNotify(ImportExportHost.SuspendItemListeners, false);
  LayoutGroupColumns();
  HostNotify(ImportExportHost.LayoutItemGridGroupColumns);
  // A header click sorts ascending first, then turns the order round.
  std::vector<TMainStream_Info*> sorted = {
      &Info_Files,      &Info_TempFiles,  &Info_Links,         &Info_Regs,
      &Info_Executions, &Info_IniEntries, &Info_EmbeddedFonts, &Info_SpecialSystemChanges,
      &Info_Images};
  for (TMainStream_Info& t : UserVariablesPool.Tables) sorted.push_back(&t);
  for (TMainStream_Info* t : sorted)
    if (t->Stream) t->Stream->SetSortFlags(sfToggleAfterSort);
  if (Info_ProjectLangs.Stream) Info_ProjectLangs.Stream->SetSortFlags(0);

  HostAnswer(ProjectHost.ProgressLogLine, false, Str("Adjusting environment: Files"));
  HostAnswer(ProjectHost.SetTotalProgress, true, 50);
  HostAnswer(ProjectHost.ProgressLogLine, false, Str("Adjusting environment: Charset"));
  HostAnswer(ProjectHost.SetTotalProgress, true, 60);
  HostNotify(ImportExportHost.ApplyProjectCharset);
  HostAnswer(ProjectHost.ProgressLogLine, false, Str("Adjusting environment: Variables"));
  HostNotify(ImportExportHost.ApplyVariableDelimiters);
  HostAnswer(ProjectHost.ProgressLogLine, false,
             Str(P.Own ? "Adjusting environment: fields" : "Adjusting environment: old fields"));
  RunConversionStage(TConversionStage::Environment, conversion);
  RunConversionStage(TConversionStage::ImageFolders, conversion);
  scope.Held.Release();
  HostAnswer(ProjectHost.ProgressLogLine, false, Str("Adjusting environment: Properties"));
  HostAnswer(ProjectHost.SetTotalProgress, true, 70);
  // The help is the project's before the views that show it are refreshed.
  TakeBuffer(P.Help.B, ProjectHelpBuffer);
  HostNotify(ImportExportHost.AfterProjectLoaded);
  HostAnswer(ProjectHost.SetTotalProgress, true, 80);
  HostNotify(ImportExportHost.UpdateCaption);

  Str local;
  GetLocalSourceFolder(local);
  if (!local.Empty() && !HostAnswer(ImportExportHost.FolderExists, true, local)) {
    Str text("The loading project is assuming that the folder:|n'");
    text += local;
    text += "'|nhas to be considered the local image of the main|noutput application folder "
            "'@T'.|nBecause such folder doesn't exist on the current system|nyou have to "
            "replace it with a valid entry.|n|nDo you want to do this now?|n|n(If you are "
            "unsure press 'No'. You will be able to change it|nat any time by editing the '@T' "
            "folder properties.)";
    Str folder;
    if (HostAnswer(ImportExportHost.MsgAskYesNo, false, Str("Warning"), text) &&
        HostAnswer(ImportExportHost.AskLocalSourceFolder, false, folder))
      WriteProjectSetting(Str(keyLocalSource), folder);
  }

  ProjectLoading = false;
  MarkProjectUnmodified();
  HostAnswer(ProjectHost.SetTotalProgress, true, 90);
  HostNotify(ProjectHost.MarkLogLineCompleted);
  if (!P.Own || HostAnswer(ImportExportHost.AutoRefresh, true))
    HostNotify(ImportExportHost.RefreshFileLists, !P.Own, false);
}

} // namespace

TLoadResult LoadProjectData(const void* Data, int32_t Size, const Str& Path) {
  HostNotify(ProjectHost.ShowLoadProgress);
  HostNotify(ProjectHost.SetProgressTitleFitted, Path);
  HostAnswer(ProjectHost.ProgressLogLine, false, Str("Checking version"));
  HostAnswer(ProjectHost.SetTotalProgress, true, 5);
  TParsedProject p;
  ReadProjectFileTag(Data, Size, p.Info);
  p.State = ReadFileStateEntry(Data, Size);
  if (p.Info.ThemeMajor != 0) {
    if (HostAnswer(ImportExportHost.MsgAskYesNo, false, Str("Warning"),
                   Str("This is a visual properties file.|nDo you want to import its contents?")))
      ImportThemeFileData(Data, Size);
    return lrThemeFile;
  }
  static const struct {
    int32_t Kind;
    const char* Message;
  } rows[] = {{tkVX10, "Checking version: RYT Project file [v1.0ab]"},
              {tkVX10C, "Checking version: RYT Project file [v1.0c]"},
              {tkVX10D, "Checking version: RYT Project file [v1.0d]"},
              {tkVX11, "Checking version: RYT Project file [v1.1]"},
              {tkVX20, "Checking version: RYT Project file [v2]"},
              {tkZUD01, "Checking version: ZUD Project file [v1]"}};
  const char* message = nullptr;
  for (const auto& r : rows)
    if (r.Kind == p.Info.TagKind) message = r.Message;
  bool refused = !message || (p.Info.TagKind == tkVX20 && ProjectVersionAbove(p.Info, 2, 5)) ||
                 (p.Info.TagKind == tkZUD01 && ProjectVersionAbove(p.Info, 1, 5));
  p.Own = p.Info.TagKind == tkZUD01;
  p.LinesLayout =
      p.Info.TagKind < tkVX20 || (p.Info.TagKind == tkVX20 && ProjectVersionBelow(p.Info, 2, 3));
  TTempBuf lines;
  if (!refused) {
    HostNotify(ProjectHost.ProgressLogMessage, Str(message));
    refused = !ParseProject(Data, Size, p, lines);
  }
  if (refused) {
    HostAnswer(ProjectHost.ProgressLogLine, false, Str("Error: ") + Str(MsgNotValidProject));
    HostNotify(ImportExportHost.MsgError, Str("Error!"), Str(MsgNotValidProject));
    return lrInvalid;
  }
  ApplyProject(p, lines, Path);
  return lrLoaded;
}

void ReadContainerNotes(const void* Data, int32_t Size, Str& Notes) {
  int32_t state = ReadFileStateEntry(Data, Size);
  if (!GetContainerEntryText(Data, Size, Str("NOTES"), (state & 1) != 0, Notes)) Notes = Str();
}
