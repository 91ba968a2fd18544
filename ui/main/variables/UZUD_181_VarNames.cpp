// Predefined variables, variable name lists and the image-source list.
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/main/variables/UZUD_181_VarTables.h"

#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "buildengine/UZUD_181_Build.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/Forms.h"

namespace {

// The link bit of the settings grids' image-source cells.
constexpr int32_t ImageSourceCellBits = 0x1000000;

// Shared state behind every function here that builds or reads a name list. Each stream holds
// name, value and description in fields 0, 1 and 2. System feeds Custom, Custom feeds All and All
// feeds Selection, while ProjectPath stands apart and feeds none of them.
struct TLists {
  std::unique_ptr<TMFldStream> System = CreateThreeFieldStream();
  std::unique_ptr<TMFldStream> Custom = CreateThreeFieldStream();
  std::unique_ptr<TMFldStream> All = CreateThreeFieldStream();
  std::unique_ptr<TMFldStream> Selection = CreateThreeFieldStream();
  std::unique_ptr<TMFldStream> ProjectPath = CreateThreeFieldStream();
  // Lower-cased name to row number in All. The numbers are only good for the sort order they were
  // taken from, so the map is refilled whenever All is.
  std::unordered_map<std::string, int32_t> AllIndex;
  // Starts true so that the first FindVariable builds the lists even if no table has sent a
  // notification yet.
  bool Stale = true;
  // Stream pointer and row count of each source table at the last rebuild, as CurrentSignature
  // gives them.
  std::vector<std::pair<const void*, int32_t>> Signature;
  int32_t Rebuilds = 0;
};
// A function-local static, so the streams are created at the first call and not during static
// initialisation, when the code they depend on might not be ready.
TLists& L() {
  static TLists Lists;
  return Lists;
}

// Folds case by the ANSI rules of Windows, in place and by explicit length. Index keys and
// looked-up names must both pass through here, or names differing only in case would stop
// matching.
std::string Lower(const Str& S) {
  std::string s(S.View());
  if (!s.empty()) CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

// Fixes the column order that CopyRows and the index in RebuildVariableNameLists rely on: name 0,
// value 1, description 2.
void AppendRow(TMFldStream& T, const Str& Name, const Str& Value, const Str& Desc) {
  int32_t r = T.AddRecord(nullptr);
  T.SetString(0, r, Name);
  T.SetString(1, r, Value);
  T.SetString(2, r, Desc);
}

// Fields are found by name because a source table need not share the three-column layout. Without
// a stream or a Name field nothing is added; a missing Value or Desc field gives an empty string,
// and the row still counts.
void AppendTableRows(TMFldStream& T, TMainStream_Info& Source) {
  if (!Source.Stream) return;
  TMFldStream& s = *Source.Stream;
  int32_t n = s.FieldIndexByName(Str("Name")), v = s.FieldIndexByName(Str("Value")),
          d = s.FieldIndexByName(Str("Desc"));
  if (n < 0) return;
  for (int32_t r = 0; r < s.RecordCount(); ++r)
    AppendRow(T, s.GetString(n, r), v >= 0 ? s.GetString(v, r) : Str(),
              d >= 0 ? s.GetString(d, r) : Str());
}

// T and From must be different streams: the loop reads From's record count on each pass, so a list
// copied onto itself would grow as fast as it is read and never finish.
void CopyRows(TMFldStream& T, const TMFldStream& From) {
  for (int32_t r = 0; r < From.RecordCount(); ++r)
    AppendRow(T, From.GetString(0, r), From.GetString(1, r), From.GetString(2, r));
}

// Sources of the custom list, pool order turned into the list's order:
// general, conditional, expression, registry, INI, file, resource, URL,
// cabinet.
std::vector<TMainStream_Info*> CustomSources() {
  // A permutation of the indexes 0 to 8. An index left out would drop that kind from the name
  // lists, from the signature and from the listeners at once, since all three walk CustomSources.
  static const int32_t PoolOrder[9] = {0, 1, 2, 5, 4, 3, 6, 7, 8};
  std::vector<TMainStream_Info*> S = {&Info_UserFlds, &Info_UserFldsIntro};
  for (int32_t i : PoolOrder) S.push_back(&UserVariablesPool.Tables[i]);
  return S;
}
// These tables join at the All level, so FindVariable knows their names although Custom does not
// hold them.
std::vector<TMainStream_Info*> FolderSources() {
  return {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders, &Info_RegsFolders};
}
// These tables only reach Selection. FindVariable searches All and therefore does not find their
// names, yet a change in them still makes the lists stale.
std::vector<TMainStream_Info*> OptionSources() {
  return {&Info_Opt1, &Info_Opt2, &Info_Opt3};
}

// Covers the 11 custom, 4 folder and 3 option tables, 18 entries in a fixed order, so two
// signatures can be compared directly. It notices a replaced stream or a changed row count even
// when no listener fired; a rename that keeps the count shows only through the listener.
std::vector<std::pair<const void*, int32_t>> CurrentSignature() {
  std::vector<std::pair<const void*, int32_t>> S;
  auto add = [&](TMainStream_Info* T) {
    // A table without a stream counts as a null pointer with 0 rows, so a stream created later
    // makes the signature differ.
    S.push_back({T->Stream.get(), T->Stream ? T->Stream->RecordCount() : 0});
  };
  for (auto* T : CustomSources()) add(T);
  for (auto* T : FolderSources()) add(T);
  for (auto* T : OptionSources()) add(T);
  return S;
}

// Only sets the flag, whatever the event was. Rebuilding here would repeat the whole work for each
// row of a bulk change; FindVariable does it once when a name is next needed.
void MarkStale(void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  L().Stale = true;
}

// Name is what the project's texts refer to; Caption goes to the description column or the Desc
// field.
struct TRootRow {
  const char* Name;
  const char* Caption;
};
const TRootRow TargetRoots[] = {{"@T", "Application target"},
                                {"@W", "Windows"},
                                {"@S", "Window's system"},
                                {"@DOCUMENTS", "Documents"},
                                {"@DESKTOP", "Desktop"},
                                {"@FONTS", "Font"},
                                {"@MEDIAF", "Media files"},
                                {"@CF", "Common files"},
                                {"@PF", "Program files"},
                                {"@CFGF", "Config files"},
                                {"@DVCF", "Device files"},
                                {"@APPDATA", "Application data"},
                                {"@COMMON_DOCUMENTS", "Common - Documents"},
                                {"@COMMON_DESKTOP", "Common - Desktop"}};
// Some names, such as @W and @FONTS, are also in TargetRoots. Each folder table needs its own row
// for them, so All receives such a name more than once.
const TRootRow TempRoots[] = {
    {"@TEMP_PRG", "Private temp"}, {"@TEMP", "System temp"}, {"@W", "Windows"},
    {"@S", "Window's system"},     {"@FONTS", "Font"},       {"@CFGF", "Config files"},
    {"@DVCF", "Device files"}};
const TRootRow LinkRoots[] = {{"@SMFOLDER", "User selected start menu folder"},
                              {"@STARTMENU", "Start menu root"},
                              {"@SMPROGRAMS", "Start menu programs"},
                              {"@DESKTOP", "Desktop"},
                              {"@QUICKLAUNCH", "Quick Launch bar"},
                              {"@SMSTARTUP", "Startup programs"},
                              {"@SMFAVORITES", "Start menu favorites"},
                              {"@SENDTO", "SendTo"},
                              {"@COMMON_SMFOLDER", "Common - User selected start menu folder"},
                              {"@COMMON_STARTMENU", "Common - Start Menu root"},
                              {"@COMMON_SMPROGRAMS", "Common - Start menu programs"},
                              {"@COMMON_DESKTOP", "Common - Desktop"},
                              {"@COMMON_SMSTARTUP", "Common - Startup programs"},
                              {"@COMMON_SMFAVORITES", "Common - Start menu favorites"}};
const TRootRow RegRoots[] = {{"@HKCU", "HKEY_CURRENT_USER"},
                             {"@HKCUSW", "HKEY_CURRENT_USER\\Software"},
                             {"@HKCR", "HKEY_CLASSES_ROOT"},
                             {"@HKU", "HKEY_USERS"},
                             {"@HKLM", "HKEY_LOCAL_MACHINE"},
                             {"@HKLMSW", "HKEY_LOCAL_MACHINE\\Software"},
                             {"@HKAPP_PATHS", "Applications paths key"},
                             {"@HKCC", "HKEY_CURRENT_CONFIG"},
                             {"@HKDD", "HKEY_DYN_DATA"}};

// Names with parentheses are stored exactly as written, argument names included, and the index
// matches whole names only: "@GRPVER(group)" is one key, and "@GRPVER" alone does not find it.
const TRootRow SystemVariables[] = {
    {"@WINVERSION", "Windows version"},
    {"@WINVERMAJ", "Windows major version number"},
    {"@WINVERMIN", "Windows minor version number"},
    {"@WINPLTFRM", "Windows OS platform"},
    {"@WINPLTFRMN", "Windows OS id number"},
    {"@LANGUAGE", "Local language"},
    {"@LANGCODE", "Local language code"},
    {"@WINUSER", "Current Windows registered owner"},
    {"@WINREGORG", "Current Windows registered organization"},
    {"@CURRUSER", "Current user"},
    {"@BROWSER", "Default browser path"},
    {"@TIME", "Current time"},
    {"@DATE", "Current date (short)"},
    {"@LDATE", "Current date (long)"},
    {"@LIVETIME", "Current time updated continuously"},
    {"@LIVEDATE", "Current date (short) updated continuously"},
    {"@LIVELDATE", "Current date (long) updated continuously"},
    {"@PRODUCT", "Product name"},
    {"@PRODUCTID", "Product id"},
    {"@INSTITEM", "Installing item"},
    {"@INSTITEMSOURCE", "Installing item source"},
    {"@INSTITEMCAPTION", "Installing item source caption"},
    {"@DOWNLOADLEVEL", "Download level (bytes)"},
    {"@DOWNLOADPERCENT", "Download level (%)"},
    {"@DOWNLOADAMOUNT", "Download amount (bytes)"},
    {"@INSTTYPE", "Installation type caption"},
    {"@INSTGROUPS", "Installing groups captions, separated by ','"},
    {"@INSTAMOUNT", "Program needed space"},
    {"@DISKFREE", "Installation drive free space"},
    {"@DISKSIZE", "Installation drive size"},
    {"@SMFOLDERSUB", "User selected start menu sub folder"},
    {"@OLDTGT", "Existing product folder"},
    {"@OLDTIME", "Existing product install time"},
    {"@OLDDATE", "Existing product install date"},
    {"@OLDPRD", "Existing product name"},
    {"@OLDPRDID", "Existing product id"},
    {"@OLDPRDCPTN", "Existing product caption"},
    {"@OLDPRDCOMPANY", "Existing product company"},
    {"@OLDUNINSTKEY", "Existing product uninstall key"},
    {"@OLDSTART", "Existing product Start Menu folder"},
    {"@OLDGROUPS", "Existing product installed components"},
    {"@UNINSTKEY", "Uninstall registry key"},
    {"@PRODUCTCAPTION", "Product caption"},
    {"@COMPANY", "Product company"},
    {"@DLGFILE", "Dialog box error file name"},
    {"@INSTREJECT", "Installation reject data"},
    {"@GROUPS", "Installing groups names, separated by ';'"},
    {"@@CHKGROUP", "Current group while evaluating group condition"},
    {"@@CHKGRPVER_HI", "True when 'current group' version higher than existing"},
    {"@GRPVER_CMP(group,mode)",
     "Compare current version of a group with the old. es: @GRPVER_CMP(group,mode)"},
    {"@GRPVER_HI(group)",
     "True when the version of a group is higher than the old. es: @GRPVER_HI(group)"},
    {"@GRPVER_EQHI(group)", "True when the version of a group is higher or equal than the old. "
                            "es: @GRPVER_EQHI(group)"},
    {"@GRPVER_LO(group)",
     "True when the version of a group is lower than the old. es: @GRPVER_LO(group)"},
    {"@VERSION", "Version as defined in the 'Package version' field"},
    {"@GRPVER(group)", "Group version. es: @CURRGRPVER(group)"},
    {"@OLDVERSION", "Existing product version string"},
    {"@OLDGRPVER(group)", "Existing product group version string. es: @OLDGRPVER(group)"},
};

// N is deduced from the array, so a row added to one of the root tables is picked up without a
// count to maintain. The table is emptied first, so filling it again does not double the rows.
template <size_t N> void FillRoots(TMainStream_Info& T, const TRootRow (&Rows)[N]) {
  if (!T.Stream) return;
  EmptyItemTable(T);
  TMFldStream& s = *T.Stream;
  int32_t n = s.FieldIndexByName(Str("Name")), d = s.FieldIndexByName(Str("Desc"));
  for (const TRootRow& R : Rows) {
    int32_t r = s.AddRecord(nullptr);
    // A table lacking the Name or Desc field still gets one record per root; just that field is
    // skipped.
    if (n >= 0) s.SetString(n, r, Str(R.Name));
    if (d >= 0) s.SetString(d, r, Str(R.Caption));
  }
}

} // namespace

TMFldStream& ProjectPathVariablesList() {
  return *L().ProjectPath;
}

// A Kind outside 0 to 3 leaves Table as it is, not emptied. Unlike FillPredefinedFolderRoots, this
// neither brackets the change as a folder update nor marks trees or name lists itself.
void FillDefaultFolderList(int32_t Kind, TMainStream_Info& Table) {
  switch (Kind) {
  case 0: FillRoots(Table, TargetRoots); break;
  case 1: FillRoots(Table, TempRoots); break;
  case 2: FillRoots(Table, LinkRoots); break;
  case 3: FillRoots(Table, RegRoots); break;
  default: break;
  }
}

void FillPredefinedFolderRoots() {
  // The bracket must enclose all four fills and the marking of the trees, and must be closed again
  // below, as it is a global state and not tied to this scope.
  SetFolderTablesUpdating(true);
  FillRoots(Info_FilesFolders, TargetRoots);
  FillRoots(Info_TempFilesFolders, TempRoots);
  FillRoots(Info_LinksFolders, LinkRoots);
  FillRoots(Info_RegsFolders, RegRoots);
  // Set directly, so that the lists are rebuilt at the next lookup without depending on
  // notifications sent while the folder tables are being updated.
  L().Stale = true;
  // The trees follow once, with the merged notification.
  for (TMainStream_Info* T :
       {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders, &Info_RegsFolders})
    MarkFolderTreeDirty(*T);
  SetFolderTablesUpdating(false);
}

// The rows come from a constant table, so one filling lasts: RebuildVariableNameLists calls this
// only while the list is empty. Clearing first keeps a repeated call from adding the names twice.
void FillSystemVariablesList() {
  TMFldStream& s = *L().System;
  s.Clear();
  for (const TRootRow& R : SystemVariables) AppendRow(s, Str(R.Name), Str(), Str(R.Caption));
  s.Sort();
  L().Stale = true;
}

// Does not mark the lists stale, because none of the derived lists copies from ProjectPath.
void FillProjectPathVariablesList() {
  TMFldStream& s = *L().ProjectPath;
  s.Clear();
  AppendRow(s, Str("VAR_PRJPATH"), Str(), Str("Project file path"));
  AppendRow(s, Str("VAR_PRGPATH"), Str(), Str("RYT program path"));
  RebuildPlaceholderVariablesText();
}

// The order is fixed: each list is sorted and then copied into the next one, so a list filled too
// early would pass on old rows. A general variable thus ends up in Custom, All and Selection, a
// folder root in All and Selection, and an option row in Selection alone.
void RebuildVariableNameLists() {
  TLists& l = L();
  if (l.System->RecordCount() == 0) FillSystemVariablesList();
  l.Custom->Clear();
  CopyRows(*l.Custom, *l.System);
  for (auto* T : CustomSources()) AppendTableRows(*l.Custom, *T);
  l.Custom->Sort();
  l.All->Clear();
  CopyRows(*l.All, *l.Custom);
  for (auto* T : FolderSources()) AppendTableRows(*l.All, *T);
  l.All->Sort();
  l.Selection->Clear();
  CopyRows(*l.Selection, *l.All);
  // The names set on the selection pages live in the project texts and not in a table, so they are
  // read from there; a page with no VarName adds no row.
  for (const char* Sec : {"PAGE_SEL1", "PAGE_SEL2", "PAGE_SEL3"}) {
    Str name = ReadIniKey(PrjInfoText, Str(Sec), Str("VarName"));
    if (!name.Empty()) AppendRow(*l.Selection, name, Str(), Str());
  }
  for (auto* T : OptionSources()) AppendTableRows(*l.Selection, *T);
  l.Selection->Sort();
  // Has to follow the sort of All, since the map stores row numbers and sorting moves the rows.
  l.AllIndex.clear();
  l.AllIndex.reserve(static_cast<size_t>(l.All->RecordCount()) * 2);
  // emplace keeps the first entry of a key. With two "@W" rows at, say, 40 and 41, the index
  // answers 40.
  for (int32_t r = 0; r < l.All->RecordCount(); ++r)
    l.AllIndex.emplace(Lower(l.All->GetString(0, r)), r);
  RebuildPlaceholderVariablesText();
  // Signature and flag come last. FillSystemVariablesList, when called above, sets Stale to true
  // again, so clearing it earlier would cause a second rebuild at the next lookup.
  l.Signature = CurrentSignature();
  l.Stale = false;
  ++l.Rebuilds;
}

void InvalidateVariableNameLists() {
  L().Stale = true;
}

// Tables that have no stream yet get no listener; the signature check in FindVariable notices them
// once their stream exists.
void WatchVariableSourceTables() {
  TStreamMethod m;
  m.Code = MarkStale;
  m.Object = &L();
  auto watch = [&](TMainStream_Info* T) {
    if (T->Stream) AddTableListener(*T, m);
  };
  for (auto* T : CustomSources()) watch(T);
  for (auto* T : FolderSources()) watch(T);
  for (auto* T : OptionSources()) watch(T);
  // Changes made before the listeners were attached went unreported, so the lists are taken as
  // outdated.
  L().Stale = true;
}

// The flag is tested first, so the signature is only computed when no listener has reported a
// change. The row returned refers to All as it stands now; the next rebuild may move it, so it
// should not be kept.
int32_t FindVariable(const Str& Name) {
  TLists& l = L();
  if (l.Stale || l.Signature != CurrentSignature()) RebuildVariableNameLists();
  auto it = l.AllIndex.find(Lower(Name));
  return it == l.AllIndex.end() ? -1 : it->second;
}

// Grows by one at the end of each rebuild; two lookups with no table change between them leave it
// the same.
int32_t VariableNameListRebuilds() {
  return L().Rebuilds;
}

void RebuildImageSourceList() {
  // The line break is written before each further entry, so the text has no trailing one. An image
  // "logo" and a conditional variable "Pic" give the lines None, logo and CONDVAR = Pic, each
  // closed by the two 0x02 bytes.
  Str list("None\x02\x02");
  auto line = [&](const Str& Text) {
    list += "\r\n";
    list += Text;
    list += "\x02\x02";
  };
  if (Info_Images.Stream) {
    TMFldStream& s = *Info_Images.Stream;
    int32_t f = s.FieldIndexByName(Str("REFNAME"));
    // The test of f inside the loop condition covers a table without the field: its index is
    // negative and no row is read.
    for (int32_t r = 0; f >= 0 && r < s.RecordCount(); ++r) {
      Str n = s.GetString(f, r);
      if (!n.Empty()) line(n);
    }
  }
  // Pool is the index into UserVariablesPool.Tables, and the order here is the order in the list.
  // The prefix becomes part of the entry's text and tells apart variables of different kinds.
  static const struct {
    int32_t Pool;
    const char* Prefix;
  } Kinds[] = {
      {3, "FILE = "}, {1, "CONDVAR = "}, {7, "URL = "}, {8, "CABFILE = "}, {6, "RESOURCE = "}};
  for (const auto& K : Kinds) {
    TMainStream_Info& T = UserVariablesPool.Tables[K.Pool];
    if (!T.Stream) continue;
    int32_t f = T.Stream->FieldIndexByName(Str("Name"));
    for (int32_t r = 0; f >= 0 && r < T.Stream->RecordCount(); ++r) {
      Str n = T.Stream->GetString(f, r);
      if (!n.Empty()) line(Str(K.Prefix) + n);
    }
  }
  // Stored before the grid and the panels are refreshed, so that they pick up the new text and not
  // the previous one.
  ControlServices.ImageSourceList = list;
  // The image-source cells the pages grid shows take the new list and
  // show their value in it again.
  if (auto* F = dynamic_cast<TFormMain*>(Application ? Application->MainForm : nullptr))
    if (TDrawGrid* G = F->Grid_Pages) {
      // Cells are set up anew before the rows are refreshed; the other way round the values would
      // be shown against the old list.
      ReinitCellsByMask(G, ImageSourceCellBits);
      RefreshGridRowsEx(G, ImageSourceCellBits, -1);
    }
  RefreshPanelImageLists();
}

namespace {

// Holds every name of TargetRoots, TempRoots and LinkRoots, plus @@TEMPMAIN. A root added to one
// of those tables needs an entry here too, or the evaluation texts get no key for it.
const char* const FolderKeys[] = {"@T",
                                  "@W",
                                  "@S",
                                  "@CF",
                                  "@PF",
                                  "@MEDIAF",
                                  "@TEMP",
                                  "@TEMP_PRG",
                                  "@@TEMPMAIN",
                                  "@STARTMENU",
                                  "@SMPROGRAMS",
                                  "@SMFOLDER",
                                  "@SMSTARTUP",
                                  "@SMFAVORITES",
                                  "@SENDTO",
                                  "@DESKTOP",
                                  "@DOCUMENTS",
                                  "@APPDATA",
                                  "@QUICKLAUNCH",
                                  "@FONTS",
                                  "@CFGF",
                                  "@DVCF",
                                  "@COMMON_DOCUMENTS",
                                  "@COMMON_SMFOLDER",
                                  "@COMMON_STARTMENU",
                                  "@COMMON_SMSTARTUP",
                                  "@COMMON_DESKTOP",
                                  "@COMMON_SMFAVORITES",
                                  "@COMMON_SMPROGRAMS"};
const char* const RegistryKeys[] = {"@HKCR", "@HKCU", "@HKCUSW", "@HKU", "@HKLM", "@HKCC", "@HKDD"};
// Kept separately from SystemVariables: @SETUPRESULT is only here and @OLDTGT only there. A name
// added to one table does not appear in the other.
const char* const SystemKeys[] = {
    "@SETUPRESULT", "@WIZARDPAGES",    "@WINVERSION", "@WINVERMIN",  "@WINVERMAJ", "@WINPLTFRM",
    "@WINPLTFRMN",  "@LANGCODE",       "@LANGUAGE",   "@WINUSER",    "@WINREGORG", "@HTIME",
    "@TIME",        "@DATE",           "@PRODUCT",    "@PRODUCTID",  "@INSTSIGN",  "@LOGSIGN",
    "@INSTITEM",    "@INSTITEMSOURCE", "@INSTTYPE",   "@INSTGROUPS", "@GROUPS",    "@INSTAMOUNT",
    "@DISKSIZE",    "@DISKFREE"};

// The VARIABLES section of the installer texts and the project's own
// variable definitions as the build writes them.
Str EvaluationBase() {
  // The header is written even when the project texts have no such section, so the lines added
  // later have a section to belong to.
  Str text("[VARIABLES]\r\n");
  std::string_view t = PrjInfoText.View();
  // Only a match at the start of the text or right after a line feed is a section header; one in
  // the middle of a value is passed over.
  size_t at = t.find("[VARIABLES]");
  while (at != std::string_view::npos && at > 0 && t[at - 1] != '\n')
    at = t.find("[VARIABLES]", at + 1);
  if (at != std::string_view::npos) {
    size_t body = t.find('\n', at);
    if (body != std::string_view::npos) {
      ++body;
      size_t end = body;
      // Moves on line by line to the next line that starts with '[' or to the end of the text. For
      // "[VARIABLES]\r\nA=1\r\n[X]" body is 13 and end stops at 18, so the 5 bytes "A=1\r\n" are
      // copied.
      while (end < t.size() && t[end] != '[') {
        size_t eol = t.find('\n', end);
        end = eol == std::string_view::npos ? t.size() : eol + 1;
      }
      text += Str(t.substr(body, end - body));
    }
  }
  // The writers below take their tables from the global BuildTables, so it is pointed at the
  // project's tables for the two calls and then put back for whoever set it up before.
  TBuildTables saved = BuildTables;
  TMainStream_Info* folders[4] = {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders,
                                  &Info_RegsFolders};
  for (int i = 0; i < 4; ++i)
    BuildTables.FolderTables[i] = folders[i]->Stream ? folders[i] : nullptr;
  BuildTables.Variables = &UserVariablesPool;
  WriteFieldVariables4(text, false);
  WriteUserVariablePools(text);
  BuildTables = saved;
  return text;
}

// "@T" becomes four bytes: 0x0E, '@', 'T', 0x0F.
Str Placeholder(const char* Name) {
  return Str("\x0E") + Name + "\x0F";
}

} // namespace

// Folder names get an absolute path, and @SMFOLDERSUB a bare "X" because it stands for a sub
// folder and not a full path.
Str BuildSampleVariablesText() {
  Str text = EvaluationBase();
  const Str fv("FOLDERVARIABLES"), v("VARIABLES");
  for (const char* K : FolderKeys) WriteIniKey(text, fv, Str(K), Str("C:\\X"));
  WriteIniKey(text, fv, Str("@SMFOLDERSUB"), Str("X"));
  for (const char* K : RegistryKeys) WriteIniKey(text, fv, Str(K), Str("HKEY_X"));
  for (const char* K : SystemKeys) WriteIniKey(text, v, Str(K), Str("X"));
  return text;
}

Str BuildPlaceholderVariablesText() {
  Str text = EvaluationBase();
  const Str fv("FOLDERVARIABLES"), v("VARIABLES");
  for (const char* K : FolderKeys) WriteIniKey(text, fv, Str(K), Placeholder(K));
  // None of these three is in FolderKeys or RegistryKeys, so they get their keys here.
  for (const char* K : {"@SMFOLDERSUB", "@HKLMSW", "@HKAPP_PATHS"})
    WriteIniKey(text, fv, Str(K), Placeholder(K));
  for (const char* K : RegistryKeys) WriteIniKey(text, fv, Str(K), Placeholder(K));
  for (const char* K : SystemKeys) WriteIniKey(text, v, Str(K), Placeholder(K));
  return text;
}

// Replaces the whole context. RebuildVariableNameLists ends with this call, so definitions edited
// in a table reach the context with the next rebuild and not at the moment of the edit.
void RebuildPlaceholderVariablesText() {
  VariablesContextText = BuildPlaceholderVariablesText();
}
