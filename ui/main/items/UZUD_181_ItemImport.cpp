/*
 * Imports files from disk into one of two file lists, either from folders picked in a dialog or
 * from a drag and drop. Both commands ask their questions first, then fill a scan state and pass
 * it to ScanFiles, whose callbacks filter entries, work out output folders and add rows. The
 * state's Status is what they all watch: once it reads Cancelled the callbacks return 0 and the
 * snapshot puts the list back. Questions, row creation and folder creation go through the
 * replaceable functions of ItemImportHost.
 */
#include "ui/main/items/UZUD_181_ItemImport.h"
#include "ui/main/items/UZUD_181_FileItems.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_ItemRun.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"

// Filled during static initialization by ImportHostInit. The commands work on a copy taken at
// their start, but AddOutputFolder and AddOneFile read this object directly, so replacing those
// two functions takes effect even in a running command.
TItemImportHost ItemImportHost;

namespace {

// The one status value this code tests for; other values let a command run to its end.
constexpr int32_t Cancelled = 21;
// Plain files of any ordinary attribute (read-only, hidden, system,
// archive, normal, none).
constexpr uint32_t OrdinaryFiles = 0x80A7 | FILE_ATTRIBUTE_ARCHIVE;

TMainStream_Info* const FolderTables[4] = {&Info_FilesFolders, &Info_TempFilesFolders,
                                           &Info_LinksFolders, &Info_RegsFolders};

// The four folder tables and the list held in their updating state for
// the command's whole run, released on every path.
class TImportUpdateScope {
public:
  explicit TImportUpdateScope(TMainStream_Info& List) : FList(List) {
    for (TMainStream_Info* T : FolderTables)
      if (T->Stream) BeginTableUpdate(*T);
    BeginTableUpdate(FList);
  }
  ~TImportUpdateScope() {
    // The list was begun last and is ended first, so its update closes while the folder tables are
    // still held.
    EndTableUpdate(FList);
    for (TMainStream_Info* T : FolderTables)
      if (T->Stream) EndTableUpdate(*T);
  }
  // A copy would end the same updates a second time.
  TImportUpdateScope(const TImportUpdateScope&) = delete;
  TImportUpdateScope& operator=(const TImportUpdateScope&) = delete;

private:
  TMainStream_Info& FList;
};

std::string Upper(std::string_view V) {
  std::string R(V);
  // The cast to unsigned char matters: toupper is undefined for negative values, which characters
  // above 0x7F would give where char is signed.
  for (char& C : R) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return R;
}

// Wildcards * and ?, letters in either case.
bool WildMatch(const char* M, const char* S) {
  // StarM is the mask position just after the last star, StarS the place in the text up to which
  // that star has matched. Only the last star ever needs to be retried.
  const char *StarM = nullptr, *StarS = nullptr;
  while (*S) {
    if (*M == '*') {
      StarM = ++M;
      StarS = S;
    } else if (*M == '?' || std::toupper(static_cast<unsigned char>(*M)) ==
                                std::toupper(static_cast<unsigned char>(*S))) {
      ++M;
      ++S;
    } else if (StarM) {
      // On a mismatch the last star takes one more character and the rest of the mask starts over.
      // With "*.cpp" and "a.b.cpp" the first dot matches, 'c' fails on 'b', the star grows to "a."
      // and then "a.b", and ".cpp" matches the remainder.
      M = StarM;
      S = ++StarS;
    } else {
      return false;
    }
  }
  while (*M == '*') ++M;
  // The text is used up here, so it matches only if nothing but stars was left in the mask.
  return *M == 0;
}

Str CurrentFolderOf(TMainStream_Info& List) {
  // Any list other than Info_TempFiles is treated as the normal file list.
  return &List == &Info_TempFiles ? GetTempFilesCurrentFolder() : GetFilesCurrentFolder();
}

// Why an outside path cannot be imported as named; empty when it can.
// Attributes: what the caller knows (INVALID_FILE_ATTRIBUTES: read here).
const char* RefusalOf(const Str& Path, DWORD& Attributes) {
  if (Path.Empty()) return "no name";
  // The ANSI listing puts '?' for a character outside the code page; no
  // real name holds one.
  if (Path.View().find('?') != std::string_view::npos) return "name outside the code page";
  // MAX_PATH is 260 and counts the terminating null, so the longest path accepted has 259
  // characters.
  if (Path.Length() >= MAX_PATH) return "path too long";
  // The value read is handed back through the reference; ImportDroppedFiles relies on this to
  // learn which entries are folders without asking the disk again.
  if (Attributes == INVALID_FILE_ATTRIBUTES) Attributes = GetFileAttributesA(Path.c_str());
  if (Attributes == INVALID_FILE_ATTRIBUTES) return "not found";
  // Junctions and symbolic links are refused because they can lead back to a parent folder or out
  // of the source tree.
  if (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "link";
  return nullptr;
}

void NoteSkipped(TScanDirSubRec& S, const Str& Path, const char* Why) {
  const std::string Key = Upper(Path.View());
  // The upper-case path is the key, so a path is listed once, with the first reason given, however
  // its letters are written.
  if (!S.SkippedKeys.insert(Key).second) return;
  S.Skipped.push_back(Str((std::string(Path.View()) + " (" + Why + ")").c_str()));
}

// The folder's identity on its volume; false when it cannot be opened.
bool FolderIdentity(const Str& Path, std::pair<uint32_t, uint64_t>& Id) {
  // Access 0 is enough to query a handle's information, and CreateFile opens a folder only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE H = CreateFileA(Path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (H == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION I{};
  const bool Ok = GetFileInformationByHandle(H, &I) != 0;
  CloseHandle(H);
  if (!Ok) return false;
  // The file index identifies a folder only within its volume, hence the pair with the serial
  // number. The high half is widened before the shift, since shifting a 32-bit value by 32 is
  // undefined; high 1 and low 2 give 0x100000002.
  Id = {I.dwVolumeSerialNumber, (uint64_t(I.nFileIndexHigh) << 32) | I.nFileIndexLow};
  return true;
}

// Enters Path into the folders of the scan; false (noted) when it cannot
// be entered or was entered before.
bool EnterFolder(TScanDirSubRec& S, const Str& Path, DWORD Attributes) {
  if (const char* Why = RefusalOf(Path, Attributes)) {
    NoteSkipped(S, Path, Why);
    return false;
  }
  std::pair<uint32_t, uint64_t> Id;
  if (!FolderIdentity(Path, Id)) {
    NoteSkipped(S, Path, "not readable");
    return false;
  }
  // The insertion is both the test and the record. Comparing identities rather than names
  // recognizes a folder reached again through a different path.
  if (!S.Visited.insert(Id).second) {
    NoteSkipped(S, Path, "folder met again");
    return false;
  }
  return true;
}

bool WasEntered(const TScanDirSubRec& S, const Str& Path) {
  std::pair<uint32_t, uint64_t> Id;
  // Looks only, without recording, so asking does not make a later EnterFolder fail. A folder that
  // cannot be opened counts as not entered.
  return FolderIdentity(Path, Id) && S.Visited.count(Id) > 0;
}

Str Dec(int32_t N) {
  return Str(std::to_string(N).c_str());
}

// Counts and path in the wait box, at most every 50 ms.
void ShowProgress(TScanDirSubRec& S, const Str& Path, bool Force) {
  const uint32_t Now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
  // 32, still under 50.
  if (!Force && Now - S.LastPaint < 50) return;
  S.LastPaint = Now;
  const Str A = Dec(S.Added);
  const Str B = Str(("(" + std::to_string(S.Examined) + ")").c_str());
  WaitBoxSetStatus(&A, &B, Path.Empty() ? nullptr : &Path);
}

void ProcessMessagesNow() {
  if (Application) Application->ProcessMessages();
}

void AddOutputFolder(TScanDirSubRec& S, const Str& Folder) {
  // Remembers just the last folder, which is enough to skip the repeated calls for neighbouring
  // files of one folder. It is remembered even when the host's function reports failure, so the
  // next file does not retry it.
  if (Folder.Empty() || (!S.LastCreated.Empty() && SamePath(S.LastCreated, Folder, 0))) return;
  if (ItemImportHost.AddFolderPath) ItemImportHost.AddFolderPath(*S.List, Folder);
  S.LastCreated = Folder;
}

void AddOneFile(TScanDirSubRec& S, const Str& Source, const Str& OutFolder) {
  if (!ItemImportHost.AddFileRecord) return;
  TImportFileInfo Info;
  Info.Source = Source;
  Info.OutFolder = OutFolder;
  Info.Groups = S.Groups;
  // InsertPos and Status go by reference, so the host can move the insertion point or cancel the
  // run. A negative row means nothing was added and leaves Added and LastRow alone.
  const int32_t Row =
      ItemImportHost.AddFileRecord(*S.List, S.InsertPos, S.FillFlags, S.Status, Info);
  if (Row >= 0) {
    S.LastRow = Row;
    ++S.Added;
  }
}

// The last level of a folder path.
Str LastLevel(const Str& Path) {
  Str P = Path;
  // Without this a path ending in a separator would have an empty last part.
  RemoveTrailingSeparator(P, 0);
  Str Name;
  GetFileNamePart(P, Name);
  return Name;
}

// Scans Root with the scan state's options; false when cancelled.
bool ScanSourceFolder(TScanDirSubRec& S, const Str& Root) {
  uint32_t Flags = OrdinaryFiles;
  // Bit 1 of the folder options makes the scan descend into subfolders, bit 8 adds system folders.
  if (S.FolderOptions & 1) Flags |= FILE_ATTRIBUTE_DIRECTORY | ScanSubfolders;
  if (S.FolderOptions & 8) Flags |= ScanSystemFolders;
  // Cleared for each root, so "folder met again" refers to one source folder; a folder lying under
  // two chosen sources is scanned under both.
  S.Visited.clear();
  S.SourceRoot = Root;
  RemoveTrailingSeparator(S.SourceRoot, 0);
  // A refused root is noted and still returns true unless the run is cancelled, so the caller goes
  // on with its next source.
  if (!EnterFolder(S, S.SourceRoot, INVALID_FILE_ATTRIBUTES)) return S.Status != Cancelled;
  ScanFiles(S.SourceRoot + "\\*", Flags, 0, ImportScannedEntry, CountScannedFile, ShowScannedFolder,
            &S);
  // Forced, because the 50 ms limit may have swallowed the last counts.
  ShowProgress(S, Str(), true);
  return S.Status != Cancelled;
}

void WarnSkipped(const TScanDirSubRec& S) {
  // A cancelled command has imported nothing, so a list of what was left out would say little.
  if (S.Skipped.empty() || S.Status == Cancelled) return;
  std::string T = "These entries were not imported:|n";
  // At most 20 entries are named: with 25 skipped the text ends in "... and 5 more."
  const size_t Shown = std::min<size_t>(S.Skipped.size(), 20);
  for (size_t I = 0; I < Shown; ++I) T += std::string(S.Skipped[I].View()) + "|n";
  if (Shown < S.Skipped.size())
    T += "... and " + std::to_string(S.Skipped.size() - Shown) + " more.|n";
  MsgWarning(Str("Warning"), Str(T.c_str()));
}

// Snapshot of the list (and its folder table) taken when the command
// starts changing it; put back when the command is cancelled or fails.
class TImportSnapshot {
public:
  explicit TImportSnapshot(TMainStream_Info& List)
      : FList(List), FSearchPaths(AddedSearchPathCount()) {
    SnapshotTable(List, FPair);
  }
  ~TImportSnapshot() {
    // Reached without Finish when an exception not derived from std::exception leaves the command;
    // that counts as a cancel.
    if (!FDone) Finish(Cancelled);
  }
  void Finish(int32_t Status) {
    // Set before the restore, so that the destructor does not start a second one if the restore
    // throws.
    FDone = true;
    RestoreTableSnapshot(FList, FPair, Status);
    // A search path the cancelled command added goes with it.
    if (Status == Cancelled) RemoveSearchPathsAddedSince(FSearchPaths);
  }

private:
  TMainStream_Info& FList;
  int32_t FSearchPaths;
  TTableSnapshot FPair;
  bool FDone = false;
};

} // namespace

// ---- Masks ----

std::vector<Str> ParseImportMasks(const Str& Masks) {
  std::vector<Str> R;
  const std::string_view V = Masks.View();
  size_t P = 0;
  // The comparison includes the end of the text; P becomes size + 1 after the last piece, which
  // ends the loop. " *.cpp ; *.h;" gives "*.cpp" and "*.h", the empty last piece being dropped.
  while (P <= V.size()) {
    size_t E = V.find(';', P);
    if (E == std::string_view::npos) E = V.size();
    std::string_view M = V.substr(P, E - P);
    while (!M.empty() && M.front() == ' ') M.remove_prefix(1);
    while (!M.empty() && M.back() == ' ') M.remove_suffix(1);
    // One match-all mask discards the others, and the empty result means every file. This also
    // lets "*.*" accept names without a dot, which WildMatch would reject.
    if (M == "*" || M == "*.*" || M == "**") return {};
    if (!M.empty()) R.push_back(Str(M));
    P = E + 1;
  }
  return R;
}

bool MatchesImportMasks(const std::vector<Str>& Masks, const Str& FileName) {
  if (Masks.empty()) return true;
  for (const Str& M : Masks)
    if (WildMatch(M.c_str(), FileName.c_str())) return true;
  return false;
}

// ---- Defaults of the host ----

bool DefaultAddFolderPath(TMainStream_Info& List, const Str& Path) {
  TMainStream_Info* FT = GetFolderTableOf(&List);
  // An empty path or a list without a folder table in memory is reported as false; otherwise the
  // result is true even if all levels were there already.
  if (!FT || !FT->Stream || Path.Empty()) return false;
  TMFldStream& T = *FT->Stream;
  const Str Value("Value");
  auto Has = [&](const Str& P) {
    for (int32_t R = 0; R < T.RowCount(); ++R)
      if (SamePath(T.GetStringByName(Value, R), P, 0)) return true;
    return false;
  };
  // Each level below the first (a folder variable the table holds).
  std::string Acc;
  const std::string_view V = Path.View();
  size_t P = 0;
  bool First = true;
  while (P < V.size()) {
    size_t E = V.find('\\', P);
    if (E == std::string_view::npos) E = V.size();
    if (!Acc.empty()) Acc += '\\';
    Acc += std::string(V.substr(P, E - P));
    // For "«@T»\a\b" the first pass only builds "«@T»", then "«@T»\a" and "«@T»\a\b" are added,
    // each unless already present, so a parent's row is in the table before its child is looked
    // at.
    if (!First && !Has(Str(Acc.c_str()))) {
      const int32_t R = T.AddRecord(nullptr);
      T.SetStringByName(Value, R, Str(Acc.c_str()));
    }
    First = false;
    P = E + 1;
  }
  return true;
}

int32_t AddImportedFileRecord(TMainStream_Info& List, int32_t& InsertPos, uint32_t FillFlags,
                              int32_t& Status, const TImportFileInfo& File) {
  // The scan processes messages between files: a Cancel pressed meanwhile
  // is seen before the next file goes in.
  ProcessMessagesNow();
  // The -1 tells AddOneFile that no row was made.
  if (Status == Cancelled || !List.Stream) return -1;
  TSetRowInfo Info;
  Info.Source = File.Source;
  Info.OutName = File.OutName;
  Info.OutFolder = File.OutFolder;
  Info.Groups = File.Groups;
  return AddFileRecord(List, InsertPos, FillFlags, Status, Info);
}

void ResetItemImportHost() {
  // Starts from an empty host so that no function set earlier survives, including the folder
  // routine installed by BindFileDrops.
  ItemImportHost = TItemImportHost();
  ItemImportHost.AddFileRecord = AddImportedFileRecord;
  ItemImportHost.SetPathMode = [](int32_t Mode) { FilePathMode = Mode; };
  // Sources are cut to the base (a search path) only in the relative path
  // mode.
  ItemImportHost.SetSourceBaseFolder = [](const Str& Folder) { SetSourceBaseFolder(Folder); };
  ItemImportHost.AddFolderPath = DefaultAddFolderPath;
  ItemImportHost.CheckNoScanRunning = [] { return CheckNoScanRunning(); };
  ItemImportHost.AskImportFolders = [](Str& Folders, Str& Masks, int32_t& Options,
                                       const Str& Message) {
    return AskImportFolders(Folders, Masks, Options, Message);
  };
  ItemImportHost.AskDropOptions = [](Str& Masks, int32_t& Options) {
    return AskDropImportOptions(Masks, Options);
  };
  ItemImportHost.ConfirmTargetPackage = [] { return ConfirmTargetPackage(); };
  ItemImportHost.AskGroups = [](Str& Groups) {
    return AskItemGroups(Groups, Str("Here you can select the group(s) to assign to the imported "
                                     "files.|nIf you press the 'Ignore' button no assignment "
                                     "will be done."));
  };
}

namespace {
// Must stay below the definition of ItemImportHost: objects of one source file are constructed in
// order of definition, and this one assigns to it.
struct TImportHostInit {
  TImportHostInit() { ResetItemImportHost(); }
} ImportHostInit;
} // namespace

// ---- Scan callbacks ----

int32_t ImportScannedEntry(const Str& FullPath, uint32_t Attributes, void* User, int32_t) {
  TScanDirSubRec& S = *static_cast<TScanDirSubRec*>(User);
  if (S.Status == Cancelled) return 0;
  const bool IsFolder = (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  Str Folder;
  bool Create;
  if (IsFolder) {
    // With bits 1 and 2 both set, folders are created as they are met, even if no file from them
    // is imported. Without bit 2 a folder is created only when a file goes into it, through Create
    // below.
    if ((S.FolderOptions & 3) != 3) return 1;
    // A folder the scan will not enter gets no output folder either.
    DWORD A = Attributes;
    if (RefusalOf(FullPath, A) || WasEntered(S, FullPath)) return 1;
    Folder = FullPath;
    Create = true;
  } else {
    if (Attributes & S.ExcludeAttr) return 1;
    Str Name;
    GetFileNamePart(FullPath, Name);
    if (!MatchesImportMasks(S.Masks, Name)) return 1;
    // For exactly 0x8000 the listed attributes are not used; the invalid value makes RefusalOf
    // read them from disk.
    DWORD A = Attributes == 0x8000 ? INVALID_FILE_ATTRIBUTES : Attributes;
    if (const char* Why = RefusalOf(FullPath, A)) {
      NoteSkipped(S, FullPath, Why);
      return 1;
    }
    // Listed a moment ago: gone now?
    if (GetFileAttributesA(FullPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
      NoteSkipped(S, FullPath, "not found");
      return 1;
    }
    GetFolderPart(FullPath, Folder);
    Create = (S.FolderOptions & 2) == 0;
  }
  Str Relative;
  CutBasePath(Folder, S.SourceRoot, 0, Relative);
  RemoveTrailingSeparator(Relative, 0);
  Str OutFolder = S.TargetFolder;
  if (!Relative.Empty()) {
    CombinePath(S.TargetFolder, Relative, 0x80, OutFolder);
    if (Create) AddOutputFolder(S, OutFolder);
  }
  if (!IsFolder) {
    AddOneFile(S, FullPath, OutFolder);
    ShowProgress(S, Str(), false);
  }
  return S.Status == Cancelled ? 0 : 1;
}

int32_t CountScannedFile(const Str& FullPath, uint32_t Attributes, void* User, int32_t) {
  TScanDirSubRec& S = *static_cast<TScanDirSubRec*>(User);
  if (!(Attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ++S.Examined;
    const uint32_t Now = GetTickCount();
    // Shares LastPaint with ShowProgress, so the two together repaint at most once per 50 ms.
    // Messages are processed here too, which lets a Cancel be noticed even when the masks reject
    // file after file.
    if (Now - S.LastPaint >= 50) {
      S.LastPaint = Now;
      Str Name;
      GetFileNamePart(FullPath, Name);
      const Str A = Dec(S.Added);
      const Str P = Str(("[" + std::string(Name.View()) + "]").c_str());
      WaitBoxSetStatus(&A, nullptr, &P);
      ProcessMessagesNow();
    }
  }
  return S.Status == Cancelled ? 0 : 1;
}

int32_t ShowScannedFolder(const Str& FullPath, uint32_t Attributes, void* User, int32_t) {
  TScanDirSubRec& S = *static_cast<TScanDirSubRec*>(User);
  if (S.Status == Cancelled) return 0;
  // Refusing one folder returns -1, kept apart from the 0 of a cancel. This call is also what
  // records the folder as entered.
  if (!EnterFolder(S, FullPath, Attributes)) return -1;
  WaitBoxSetStatus(nullptr, nullptr, &FullPath);
  ProcessMessagesNow();
  return S.Status == Cancelled ? 0 : 1;
}

// ---- Commands ----

void TFormMain::OfferLocalImagePath(const Str& TargetFolder, const Str& Source) {
  Str First;
  GetPathLevel(TargetFolder, 0, 0, First);
  RemoveTrailingSeparator(First, 0);
  // 0xAB and 0xBB are the angle quotes of the Windows Western code page, so the offer is made only
  // for targets whose first level is «@T».
  if (Upper(First.View()) != Upper("\xAB@T\xBB")) return;
  Str Local;
  GetLocalSourceFolder(Local);
  // Asked only while no local path is set. With several sources, a refusal therefore brings the
  // question again for the next one, and an accepted path ends it.
  if (!Local.Empty()) return;
  const std::string Text =
      "Do you want to store the path:|n" + std::string(Source.View()) +
      "|nas it was the local image of the folder @T, the main|napplication folder of your "
      "application?|n|nThis information will be used for resolving names references.|nYou will "
      "able to change it at any time by setting the|n'@T' folder property: Local image path.|n";
  if (MsgAskYesNo(Str("@T local image path"), Str(Text.c_str()))) SetLocalSourceFolder(Source);
}

bool TFormMain::ImportFromFolder(TMainStream_Info& List, TScanDirSubRec& S, const Str& Source) {
  S.List = &List;
  // Set anew for each source, because the folder option below moves it one level down; otherwise
  // the second source would land inside the first one's folder.
  S.TargetFolder = CurrentFolderOf(List);
  // 6 is hidden (2) plus system (4); option 0x10 lets such files in.
  S.ExcludeAttr = (S.FolderOptions & 0x10) ? 0 : 6;
  S.LastCreated = Str();
  Str MaskText;
  for (const Str& M : S.Masks) MaskText = MaskText.Empty() ? M : MaskText + ";" + M;
  WaitBoxSetTask(Str("Importing files"), Source, MaskText); // empty: "All files"
  if (S.FolderOptions & 4) {
    Str Sub;
    // Option 4 keeps the source's own name: c:\src goes below the target's "src" instead of
    // straight into the target.
    CombinePath(S.TargetFolder, LastLevel(Source), 0x80, Sub);
    if (!Sub.Empty()) {
      AddOutputFolder(S, Sub);
      S.TargetFolder = Sub;
    }
  }
  return ScanSourceFolder(S, Source);
}

void TFormMain::LoadFilesFromFolders(TMainStream_Info& List) {
  const TItemImportHost H = ItemImportHost;
  if (H.CheckNoScanRunning && !H.CheckNoScanRunning()) return;
  if (RefuseDuringItemCommand()) return;
  TItemRunScope Run(*this);
  const Str Target = CurrentFolderOf(List);
  // The dialog starts in the local image of @T when the target lies there.
  Str Start, First;
  GetPathLevel(Target, 0, 0, First);
  RemoveTrailingSeparator(First, 0);
  if (Upper(First.View()) == Upper("\xAB@T\xBB")) {
    Str Local, Rest;
    GetLocalSourceFolder(Local);
    CutBasePath(Target, First, 0, Rest);
    if (!Local.Empty()) CombinePath(Local, Rest, 0x80, Start);
  }
  if (Start.Empty()) Start = "c:\\";
  Str Folders = Start, Masks;
  int32_t Options = 0;
  const Str Message = Str(("You are adding files to the folder:|n" + std::string(Target.View()) +
                           "|nSelect the folder(s) from where you want to import the files.")
                              .c_str());
  if (!H.AskImportFolders || !H.AskImportFolders(Folders, Masks, Options, Message)) return;
  if (H.ConfirmTargetPackage && !H.ConfirmTargetPackage()) return;
  TScanDirSubRec S;
  S.Form = this;
  S.List = &List;
  if (H.AskGroups) {
    // Answer 2 abandons the command, 1 sets the fill flag for the chosen groups, and any other
    // answer goes on without it.
    const int32_t G = H.AskGroups(S.Groups);
    if (G == 2) return;
    if (G == 1) S.FillFlags |= 0x200;
  }
  if (H.SetPathMode) H.SetPathMode(Options & 3);
  // The dialog packs two things: the low two bits are the path mode, bits 8 to 12 the folder
  // options. 0x502 gives mode 2 and folder options 5, that is subfolders (1) and the source's own
  // name (4).
  S.FolderOptions = static_cast<uint32_t>(Options >> 8) & 0x1F;
  S.Masks = ParseImportMasks(Masks);
  // The source folders, each once.
  std::vector<Str> Sources;
  const std::string_view V = Folders.View();
  for (size_t B = 0; B <= V.size();) {
    // The dialog returns the chosen folders in one string, separated by the character 2.
    size_t E = V.find('\x02', B);
    if (E == std::string_view::npos) E = V.size();
    if (E > B) {
      const Str F(V.substr(B, E - B));
      if (std::none_of(Sources.begin(), Sources.end(),
                       [&](const Str& O) { return SamePath(O, F, 0); }))
        Sources.push_back(F);
    }
    B = E + 1;
  }
  if (Sources.empty()) return;
  {
    // The order of these objects matters: they are destroyed in reverse, so the snapshot is
    // settled while the tables are still updating, and the wait box scope outlives both.
    TWaitBoxScope Box(S.Status);
    WaitBoxStartForGrid(List, Box);
    TImportUpdateScope Updates(List);
    TImportSnapshot Snap(List);
    try {
      for (const Str& Source : Sources) {
        OfferLocalImagePath(Target, Source);
        if (H.SetSourceBaseFolder) H.SetSourceBaseFolder(Source);
        // False means cancelled, not that a source was refused, so only a cancel ends the loop.
        if (!ImportFromFolder(List, S, Source)) break;
      }
    } catch (const std::exception& E) {
      // Makes Finish restore the list, and keeps the selection and the closing warning from
      // running.
      S.Status = Cancelled;
      MsgWarning(Str("Warning"), Str((std::string("The import stopped: ") + E.what() +
                                      "|nThe list is as it was before.")
                                         .c_str()));
    }
    Snap.Finish(S.Status);
    if (WaitBoxCurrent()) WaitBoxFinish(S.Status == Cancelled ? 0 : 1);
  }
  // Done after the block, when the tables have left their updating state.
  if (S.LastRow >= 0 && S.Status != Cancelled) SelectTableRow(List, S.LastRow);
  WarnSkipped(S);
}

void TFormMain::MIFilesSelectedfolderClick(TObject*) {
  LoadFilesFromFolders(Info_Files);
}

void TFormMain::MIFilesTempSelectedfolderClick(TObject*) {
  LoadFilesFromFolders(Info_TempFiles);
}

void TFormMain::ImportDroppedFiles(TMainStream_Info& List, int32_t InsertPos, TDropFiles& Drop) {
  // The caller's drop object releases the handle on every path.
  const TItemImportHost H = ItemImportHost;
  if (H.CheckNoScanRunning && !H.CheckNoScanRunning()) return;
  if (RefuseDuringItemCommand()) return;
  const int32_t N = Drop.Count();
  if (N < 1) return;
  TItemRunScope Run(*this);
  TScanDirSubRec S;
  S.Form = this;
  S.List = &List;
  S.InsertPos = InsertPos;
  // The entries the file API reaches as named; the others are named in
  // the closing warning.
  struct TEntry {
    Str Path;
    DWORD Attributes;
  };
  std::vector<TEntry> Entries;
  for (int32_t I = 0; I < N; ++I) {
    Str P = Drop.Names(I);
    if (Drop.Lossy(I)) {
      NoteSkipped(S, P, "name outside the code page");
      continue;
    }
    RemoveTrailingSeparator(P, 0);
    DWORD A = INVALID_FILE_ATTRIBUTES;
    if (const char* Why = RefusalOf(P, A)) {
      NoteSkipped(S, P, Why);
      continue;
    }
    Entries.push_back({P, A});
  }
  if (Entries.empty()) {
    WarnSkipped(S);
    return;
  }
  {
    TImportUpdateScope Updates(List);
    S.TargetFolder = CurrentFolderOf(List);
    int32_t Options = 0;
    Str LastFolder;
    for (const TEntry& E : Entries)
      if (E.Attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Subfolders are preselected in the dialog when the drop contains a folder. The loop stops
        // at the first one, so LastFolder is the first folder dropped.
        Options = 0x100;
        LastFolder = E.Path;
        break;
      }
    Str Masks;
    if (!H.AskDropOptions || !H.AskDropOptions(Masks, Options)) return;
    if (H.ConfirmTargetPackage && !H.ConfirmTargetPackage()) return;
    if (H.AskGroups) {
      const int32_t G = H.AskGroups(S.Groups);
      if (G == 2) return;
      if (G == 1) S.FillFlags |= 0x200;
    }
    S.Masks = ParseImportMasks(Masks);
    // Taken only after the last question, so the returns above have no list changes to undo.
    TImportSnapshot Snap(List);
    TWaitBoxScope Box(S.Status);
    try {
      if (H.SetPathMode) H.SetPathMode(Options & 3);
      // This folder becomes the target of the whole drop, loose files included.
      if ((Options & 0x400) && !LastFolder.Empty()) {
        Str Sub;
        CombinePath(S.TargetFolder, LastLevel(LastFolder), 0x80, Sub);
        if (!Sub.Empty()) {
          AddOutputFolder(S, Sub);
          S.TargetFolder = Sub;
        }
      }
      // The same option bits as in the folder dialog, taken one by one; 0x400 was dealt with
      // above.
      if (Options & 0x100) S.FolderOptions |= 1;
      if (Options & 0x200) S.FolderOptions |= 2;
      if (Options & 0x800) S.FolderOptions |= 8;
      S.ExcludeAttr = (Options & 0x1000) ? 0 : 6;
      if (H.SetSourceBaseFolder) H.SetSourceBaseFolder(Str());
      Str Base;
      // A single dropped folder is its own base; otherwise the base is the folder holding the
      // first usable entry. Dropping c:\a\x and c:\a\y.txt gives c:\a.
      if (N == 1 && (Entries[0].Attributes & FILE_ATTRIBUTE_DIRECTORY))
        Base = Entries[0].Path;
      else
        GetFolderPart(Entries[0].Path, Base);
      const bool Only = N == 1;
      bool BoxOpen = false;
      for (const TEntry& E : Entries) {
        if (!(E.Attributes & FILE_ATTRIBUTE_DIRECTORY)) {
          if (H.SetSourceBaseFolder) H.SetSourceBaseFolder(Base);
          // A file dropped by itself was chosen by name, so neither the masks nor the hidden and
          // system exclusion are applied to it.
          AddOneFile(S, E.Path, S.TargetFolder);
        } else if (((Options & 0x100) || Only) &&
                   ((Options & 0x800) ||
                    !(E.Attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))) {
          OfferLocalImagePath(S.TargetFolder, E.Path);
          if (H.SetSourceBaseFolder) H.SetSourceBaseFolder(Base);
          // The wait box opens with the first folder scanned, so a drop of files alone shows none;
          // the check of WaitBoxCurrent after the loop allows for that.
          if (!BoxOpen) {
            BoxOpen = true;
            WaitBoxStartForGrid(List, Box);
            S.Added = S.Examined = 0;
          }
          WaitBoxSetTask(Str("Import file from drag'n'drop"), E.Path,
                         S.Masks.empty() ? Str() : Masks);
          S.LastCreated = Str();
          // The result can be ignored because Status is tested right below.
          ScanSourceFolder(S, E.Path);
        }
        if (S.Status == Cancelled) break;
      }
    } catch (const std::exception& E) {
      S.Status = Cancelled;
      MsgWarning(Str("Warning"), Str((std::string("The drop stopped: ") + E.what() +
                                      "|nThe list is as it was before.")
                                         .c_str()));
    }
    Snap.Finish(S.Status);
    if (WaitBoxCurrent()) WaitBoxFinish(S.Status == Cancelled ? 0 : 1);
  }
  if (S.Status != Cancelled) {
    // Prefers the insertion point while it is a valid row; with -1, as BindFileDrops passes, the
    // last added row is selected.
    if (S.InsertPos >= 0 && List.Stream && S.InsertPos < List.Stream->RowCount())
      SelectTableRow(List, S.InsertPos);
    else if (S.LastRow >= 0)
      SelectTableRow(List, S.LastRow);
  }
  WarnSkipped(S);
}

// The function stored in the global host and the drop handlers keep a pointer to this form, so
// they may be called only while it exists.
void TFormMain::BindFileDrops() {
  // New folders of an import go through the folder lists' own routine.
  ItemImportHost.AddFolderPath = [this](TMainStream_Info& List, const Str& Path) {
    TMainStream_Info* Folders = GetFolderTableOf(&List);
    return Folders && AddFolderPathTo(*Folders, Str(), Path);
  };
  struct {
    const char* Grid;
    TMainStream_Info* List;
  } const Lists[] = {{"Grid_Files", &Info_Files}, {"Grid_TempFiles", &Info_TempFiles}};
  for (const auto& L : Lists) {
    auto* G = dynamic_cast<TDrawGrid*>(FindComponent(Str(L.Grid)));
    if (!G && L.List->Grid) G = dynamic_cast<TDrawGrid*>(L.List->Grid);
    if (!G) continue;
    // The handler outlives this loop and its local array, so it captures a copy of the pointer
    // rather than the loop variable.
    TMainStream_Info* List = L.List;
    G->SetAcceptFiles(true);
    G->OnDropFiles = [this, List](TObject*, TDropFiles& Drop) {
      ImportDroppedFiles(*List, -1, Drop);
    };
  }
}
