// Build state, the main setup stream, the item map and the patches of the
// runtime images.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Compress.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/DumpUt.h"
#include "sys/FilesUt.h"
#include "tables/UTail.h"
#include "text/Strut.h"

TBuildTables BuildTables;
TBuildSystem* BuildSystem = nullptr;
TBuildHost BuildHost;
uint32_t BuildFlags = 0;
Str SetupScript;
Str BuildNotes;
TMainSetupStream MainSetupStream;
int32_t LastStreamGrows = 0;
std::vector<TItemMapRow> ItemMap;
namespace {
// Per table (TItemMapRow::Info), the map row of each table row.
std::vector<int32_t> ItemMapIndex[4];
} // namespace

namespace {

int32_t PackNameCounter = 0;
// Every pack name the item map holds: a new name is checked against it in
// constant time (checking the whole map per name made a build of 10,000
// untagged files spend seconds before its window opened).
std::unordered_set<std::string> TakenPackNames;

} // namespace

std::string UpperKey(const Str& Name) {
  std::string k(Name.View());
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

bool Cancelled() {
  return ProgressStatus == ProgressCancelled;
}

bool ProjectIsAddOnBuild() {
  return BuildHost.IsAddOn && BuildHost.IsAddOn();
}

int32_t BuildDebugWord() {
  return BuildHost.GetDebugWord ? BuildHost.GetDebugWord() : 0;
}

bool HasRows(TMainStream_Info* T) {
  return T && T->Stream && T->Stream->RowCount() > 0;
}

void ResetBuildHost() {
  // What only the program can answer (its questions, messages, dialogs,
  // preferences and main window) stays none until it binds it; the rest
  // is the engine's or the project model's own routine.
  BuildHost = TBuildHost();
  BuildHost.ExpandProjectVariables = [](Str& Text) { ProjectHost.ExpandProjectVariables(Text); };
  // A source that resolves to no file keeps its expanded path, so that the
  // question and the log can name it.
  BuildHost.ResolveItemPath = [](const Str& Path, Str& Resolved) {
    ProjectHost.ResolveItemPath(Path, Resolved);
    if (!Resolved.Empty()) return;
    // Expanded only when needed: a project of many files expands each
    // source once, not twice.
    Resolved = Path;
    BuildHost.ExpandProjectVariables(Resolved);
  };
  BuildHost.HasItemsToInstall = [] {
    for (TMainStream_Info* t : {BuildTables.Files, BuildTables.Links, BuildTables.Registry})
      if (t && t->Stream && t->Stream->RowCount() > 0) return true;
    return false;
  };
  BuildHost.ProjectLanguages = ProjectLanguageCodes;
  BuildHost.LanguageCaption = ProjectLanguageCaption;
  // The project model's default texts and the inheritance of the looks.
  BuildHost.HasDialogTexts = [](const Str& Text) { return HasDialogTexts(Text); };
  BuildHost.CopyDefaultDialogTexts = [](Str& Text) { CopyDefaultDialogTexts(Text); };
  BuildHost.HasUninstallerTexts = [](const Str& Text) { return HasUninstallerTexts(Text); };
  BuildHost.CopyDefaultUninstallerTexts = [](Str& Text) { CopyDefaultUninstallerTexts(Text); };
  BuildHost.ResolveInheritedVisualProperties = [](Str& Text) {
    ResolveInheritedVisualProperties(Text);
  };
}

std::vector<Str> ProjectLanguageCodes() {
  std::vector<Str> codes;
  const TMainStream_Info* t = BuildTables.Languages;
  if (!t || !t->Stream) return codes;
  const int32_t code = t->Stream->FieldIndexByName(Str("Code"));
  if (code < 0) return codes;
  for (int32_t r = 0; r < t->Stream->RowCount(); ++r)
    codes.push_back(t->Stream->GetString(code, r));
  return codes;
}

Str ProjectLanguageCaption(const Str& Code) {
  const TMainStream_Info* t = BuildTables.Languages;
  if (!t || !t->Stream) return Str();
  const int32_t code = t->Stream->FieldIndexByName(Str("Code"));
  const int32_t desc = t->Stream->FieldIndexByName(Str("Desc"));
  if (code < 0 || desc < 0) return Str();
  for (int32_t r = 0; r < t->Stream->RowCount(); ++r)
    if (SameStr(t->Stream->GetString(code, r), Code)) return t->Stream->GetString(desc, r);
  // The default language stands in the table without a code: its caption
  // is the language's name.
  Str defaultCode;
  GetDefaultLanguageName(defaultCode);
  if (!defaultCode.Empty() && SameStr(defaultCode, Code))
    return GetProjectSetting(Str("DefaultLanguage"));
  return Str();
}

namespace {
struct THostStart {
  THostStart() { ResetBuildHost(); }
} HostStart;
} // namespace

bool IsValidBuildUrl(const Str& Url) {
  if (BuildHost.IsValidUrl) return BuildHost.IsValidUrl(Url);
  // A scheme of letters, "://" and a host, no blank or control character.
  std::string_view v = Url.View();
  size_t scheme = v.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return false;
  for (size_t i = 0; i < scheme; ++i)
    if (!std::isalpha(static_cast<unsigned char>(v[i]))) return false;
  std::string_view host = v.substr(scheme + 3);
  if (host.empty() || host[0] == '/') return false;
  for (char c : v)
    if (static_cast<unsigned char>(c) <= ' ') return false;
  return true;
}

// ======================================================================
// Notes and errors
// ======================================================================

void AddBuildNote(const Str& Text) {
  if (!BuildNotes.Empty()) BuildNotes += "\r\n";
  BuildNotes += Text;
}

void BuildError(const Str& Title, const Str& Text) {
  if (CurrentProgressWindow()) {
    Str line = Text;
    ReplaceAllText(line, Str("|n"), Str(" "), 0);
    ProgressLogError(Str(), line);
  }
  BuildHost.Message(Title, Text);
}

// ======================================================================
// Main setup stream
// ======================================================================

TMainSetupStream::TMainSetupStream() {
  InitByteBufGrow(Buf_, 1 << 20);
}

TMainSetupStream::~TMainSetupStream() {
  ClearBuf(Buf_);
}

void TMainSetupStream::Clear() {
  ClearBuf(Buf_);
  InitByteBufGrow(Buf_, 1 << 20);
  Grows_ = 0;
  Names_.clear();
  Owners_.clear();
}

void TMainSetupStream::SetGrowth(int32_t Step) {
  Buf_.GrowBy = std::max<int32_t>(Step, 1 << 16);
}

void TMainSetupStream::SetImage(const Str& Image) {
  Clear();
  SetBufSize(Buf_, Image.Length());
  if (Image.Length()) std::memcpy(Buf_.Data, Image.c_str(), size_t(Image.Length()));
}

bool TMainSetupStream::Has(const Str& Name) const {
  return Owners_.count(UpperKey(Name)) > 0;
}

bool TMainSetupStream::Claim(const Str& Name, const Str& Owner, Str& Error) {
  std::string key = UpperKey(Name);
  auto it = Owners_.find(key);
  if (it == Owners_.end()) {
    Owners_.emplace(key, Owner);
    return true;
  }
  if (!Owner.Empty() && !it->second.Empty() && SamePath(it->second, Owner, 0)) return true;
  Str first = it->second.Empty() ? Str("the setup itself") : it->second;
  Str second = Owner.Empty() ? Str("the setup itself") : Owner;
  Error = Str("The name \"") + Name + "\" is given to two contents:|n" + first + "|n" + second;
  return false;
}

bool TMainSetupStream::AddBlock(const Str& Name, const Str& Data, bool Compressed, const Str& Owner,
                                Str& Error) {
  bool present = Has(Name);
  if (!Claim(Name, Owner, Error)) return false;
  if (present) return true; // one content, stored once
  if (!Fits(Data.Length(), Name, Owner.Empty() ? Name : Owner, Error)) {
    Owners_.erase(UpperKey(Name));
    return false;
  }
  int32_t capacity = Buf_.Capacity;
  uint8_t* r = Compressed
                   ? TailAddCompressed(Buf_, Name, Data.c_str(), Data.Length(), tfBehindMarker)
                   : TailAddBlock(Buf_, Name, Data.c_str(), Data.Length(), 0, tfBehindMarker);
  if (Buf_.Capacity != capacity) ++Grows_;
  if (!r) {
    Owners_.erase(UpperKey(Name));
    Error = Str("The block \"") + Name + "\" could not be added to the setup stream.";
    return false;
  }
  Names_.push_back(Name);
  return true;
}

bool TMainSetupStream::Fits(int64_t DataSize, const Str& Name, const Str& What, Str& Error) const {
  if (int64_t(Buf_.Size) + DataSize + Name.Length() + 64 <= INT32_MAX) return true;
  Error = Str("The setup stream would pass 2 GB with: ") + What;
  return false;
}

bool TMainSetupStream::ReplaceBlock(const Str& Name, const Str& Data, Str& Error) {
  if (!Has(Name) || !TailReplaceBlock(Buf_, Name, tfBehindMarker, Data.Length(), 0, Data.c_str())) {
    Error = Str("The block \"") + Name + "\" could not be replaced in the setup stream.";
    return false;
  }
  return true;
}

// ======================================================================
// Item map
// ======================================================================

namespace {

TMainStream_Info* MappedTable(int32_t Info) {
  switch (Info) {
  case 0: return BuildTables.Files;
  case 1: return BuildTables.TempFiles;
  case 2: return BuildTables.Executions;
  default: return BuildTables.Fonts;
  }
}

} // namespace

void ResetPackNames() {
  PackNameCounter = 0;
  TakenPackNames.clear();
}

void NewPackName(Str& Name) {
  // A number some item already carries as its tag is passed over.
  for (;;) {
    char b[16];
    std::snprintf(b, sizeof b, "#%.5d#", ++PackNameCounter);
    Str candidate(b);
    // The candidate is digits and "#" only: equal bytes are the same name.
    const bool taken =
        MainSetupStream.Has(candidate) || TakenPackNames.count(std::string(candidate.View()));
    if (!taken) {
      TakenPackNames.insert(std::string(candidate.View()));
      Name = candidate; // Name may be a map row's own field
      return;
    }
  }
}

void BuildItemMap(uint32_t Flags) {
  ItemMap.clear();
  for (std::vector<int32_t>& index : ItemMapIndex) index.clear();
  for (int32_t info = 0; info < 4; ++info) {
    if (info < 2 && !(Flags & bfBuild)) continue;
    TMainStream_Info* t = MappedTable(info);
    if (!t || !t->Stream) continue;
    TMFldStream& s = *t->Stream;
    const char* pathField = info == 2 ? "@FLD@ExecSource" : "@FLD@FileIn";
    for (int32_t row = 0; row < s.RowCount(); ++row) {
      TItemMapRow m;
      m.IdS = s.GetStringByName(Str("@FLD@Tag"), row);
      m.Info = info;
      m.Ix = row;
      int32_t state = s.GetIntegerByName(Str("@FLD@State"), row);
      Str source = s.GetStringByName(Str(pathField), row);
      if ((state & 7) == 0 && !source.Empty()) BuildHost.ResolveItemPath(source, m.Path);
      ItemMap.push_back(m);
    }
  }
  // Sorted by path (stable: rows of one path keep their table order).
  std::vector<int32_t> order(ItemMap.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
    return ComparePaths(ItemMap[size_t(a)].Path, ItemMap[size_t(b)].Path, 0) < 0;
  });
  std::vector<TItemMapRow> sorted;
  sorted.reserve(order.size());
  for (int32_t i : order) sorted.push_back(ItemMap[size_t(i)]);
  ItemMap.swap(sorted);
  // Runs of one path share the first non-empty pack name of the run.
  for (size_t i = 0; i < ItemMap.size();) {
    size_t j = i + 1;
    if (!ItemMap[i].Path.Empty())
      while (j < ItemMap.size() && SamePath(ItemMap[j].Path, ItemMap[i].Path, 0)) ++j;
    Str ids;
    for (size_t k = i; k < j && ids.Empty(); ++k) ids = ItemMap[k].IdS;
    for (size_t k = i; k < j; ++k) {
      if (k > i) ItemMap[k].IxRef = int32_t(i) + 1;
      if (ItemMap[k].IdS.Empty()) ItemMap[k].IdS = ids;
    }
    i = j;
  }
  TakenPackNames.clear();
  for (const TItemMapRow& r : ItemMap)
    if (!r.IdS.Empty()) TakenPackNames.insert(std::string(r.IdS.View()));
  for (TItemMapRow& r : ItemMap)
    if (!r.Path.Empty() && r.IdS.Empty()) {
      if (r.IxRef > 0) r.IdS = ItemMap[size_t(r.IxRef - 1)].IdS;
      if (r.IdS.Empty()) NewPackName(r.IdS);
    }
  // Every item learns its map row (-1 for items with state bits). The
  // reference is the build's own bookkeeping: the tables take it without
  // telling their listeners, so an unchanged project stays unmodified.
  std::vector<TMFldStream*> silenced;
  for (const TItemMapRow& r : ItemMap) {
    TMFldStream* s = MappedTable(r.Info)->Stream.get();
    if (std::find(silenced.begin(), silenced.end(), s) != silenced.end()) continue;
    s->SetUpdatingSilent(true);
    silenced.push_back(s);
  }
  for (size_t i = 0; i < ItemMap.size(); ++i) {
    std::vector<int32_t>& index = ItemMapIndex[ItemMap[i].Info];
    if (index.size() <= size_t(ItemMap[i].Ix)) index.resize(size_t(ItemMap[i].Ix) + 1, -1);
    index[size_t(ItemMap[i].Ix)] = int32_t(i);
    TMainStream_Info* t = MappedTable(ItemMap[i].Info);
    TMFldStream& s = *t->Stream;
    int32_t f = s.FieldIndexByName(Str("@FLD@FileIdRef"));
    if (f < 0) continue;
    s.SetInteger(f, ItemMap[i].Ix, ItemMap[i].Path.Empty() ? -1 : int32_t(i));
  }
  for (TMFldStream* s : silenced) s->SetUpdatingSilent(false);
}

int32_t ItemMapRowOf(int32_t Info, int32_t Ix) {
  if (Info < 0 || Info >= 4 || Ix < 0) return -1;
  const std::vector<int32_t>& index = ItemMapIndex[Info];
  return size_t(Ix) < index.size() ? index[size_t(Ix)] : -1;
}

bool TakeSharedPack(Str& Path, Str& PackName, int32_t MapRow) {
  if (MapRow < 0 || size_t(MapRow) >= ItemMap.size()) return false;
  TItemMapRow& r = ItemMap[size_t(MapRow)];
  Path = r.Path;
  PackName = r.IdS;
  TItemMapRow& stored = r.IxRef > 0 ? ItemMap[size_t(r.IxRef - 1)] : r;
  return stored.RefCnt++ > 0;
}

TItemMapRow* StoredMapRow(int32_t MapRow) {
  if (MapRow < 0 || size_t(MapRow) >= ItemMap.size()) return nullptr;
  TItemMapRow& r = ItemMap[size_t(MapRow)];
  return r.IxRef > 0 ? &ItemMap[size_t(r.IxRef - 1)] : &r;
}

void ResetItemMapUse() {
  for (TItemMapRow& r : ItemMap) r.RefCnt = 0;
}

// ======================================================================
// Patches of the runtime images
// ======================================================================

bool PatchIconData(Str& Image, const Str& Data) {
  if (Image.Empty() || Data.Empty()) return false;
  TResourceToFind find;
  find.Type.Id = 3;
  find.Name.Id = 1;
  TResourceInfo info;
  FindPEResource(Image.c_str(), uint32_t(Image.Length()), find, info);
  if (!find.Found || !info.Data || int64_t(info.DataSize) != Data.Length()) return false;
  std::memcpy(Image.Unique() + info.DataPos, Data.c_str(), size_t(Data.Length()));
  return true;
}

void PatchIcon(Str& Image) {
  Str data;
  if (BuildHost.GetProjectIconData) BuildHost.GetProjectIconData(data);
  PatchIconData(Image, data);
}

bool PatchManifest(Str& Image) {
  if (Image.Empty() || IsPerMachineInstall()) return false;
  TResourceToFind find;
  find.Type.Id = 24;
  find.Name.Id = 1;
  TResourceInfo info;
  FindPEResource(Image.c_str(), uint32_t(Image.Length()), find, info);
  if (!find.Found || !info.Data || info.DataSize == 0) return false;
  size_t offset = info.DataPos;
  size_t size = info.DataSize;
  Str text(Image.c_str() + offset, int32_t(size));
  ReplaceAllText(text, Str("\"requireAdministrator\""), Str("\"highestAvailable\""),
                 srchCaseSensitive);
  std::string out(text.View());
  out += "    ";
  // The text never grows past the resource: what is left is padded with
  // blanks, and a text that would not fit stays as it was.
  if (out.size() > size) return false;
  out.resize(size, ' ');
  std::memcpy(Image.Unique() + offset, out.data(), size);
  return true;
}
