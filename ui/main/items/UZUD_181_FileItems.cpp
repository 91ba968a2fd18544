#include "ui/main/items/UZUD_181_FileItems.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <unordered_map>

#include "fonts/FontUt.h"
#include "fonts/FontUtEx.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/DumpUt.h"
#include "sys/FilesUt.h"
#include "sys/TimeUt.h"
#include "tables/MemObj.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_ItemRun.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"

TFileItemsHost FileItemsHost;
int32_t FilePathMode = 0;
Str SourceBaseFolder;
Str LastUnreadableSource;

void ResetFileItemsHost() {
  FileItemsHost = TFileItemsHost{};
}

namespace {
bool EditSpecialEntryDialog(TMainStream_Info& List, const Str& Title);
} // namespace

void BindFileItemsServices() {
  FileItemsHost.AskTargetPackage = [] { return ConfirmTargetPackage(); };
  FileItemsHost.AskPathModeDialog = [](int32_t& Mode) { return AskFilePathMode(Mode); };
  FileItemsHost.EditSpecialEntry = EditSpecialEntryDialog;
}

namespace {

const char* const FldFileIn = "@FLD@FileIn";
const char* const FldFileOut = "@FLD@FileOut";
const char* const FldFileDir = "@FLD@FileDir";
const char* const FldFullOutPath = "@FLD@FullOutPath";
const char* const FldState = "@FLD@State";
const char* const Fld3264 = "@FLD@3264";
const char* const FldIMINT = "@FLD@IMINT";
const char* const FldInstMode = "@FLD@InstMode";

// Search paths SetSourceBaseFolder added, in order (their Value texts).
std::vector<Str> AddedSearchPaths;

int32_t TargetPackage() {
  const int32_t P = ControlServices.CurrentPackageChoice & 3;
  return P == 0 ? 1 : P;
}

bool AskTargetPackageQuestion() {
  if (FileItemsHost.AskTargetPackage) return FileItemsHost.AskTargetPackage();
  return ConfirmTargetPackage();
}

int32_t AskGroupsQuestion(Str& Groups, const Str& Message) {
  if (FileItemsHost.AskGroups) return FileItemsHost.AskGroups(Groups, Message);
  return AskItemGroups(Groups, Message);
}

// The list's current target folder (the folder chosen in its tree).
Str CurrentTargetFolder(const TMainStream_Info& List) {
  if (&List == &Info_TempFiles) return GetTempFilesCurrentFolder();
  return GetFilesCurrentFolder();
}

// A grid row (less the header) as a data row of view 0; -1 for none.
int32_t GridRowToDataRow(const TMainStream_Info& List, int32_t GridRow) {
  if (GridRow < 0 || !List.Stream) return -1;
  const int32_t Row = ViewRowToDataRow(List, 0, GridRow);
  return Row < List.Stream->RowCount() ? Row : -1;
}

int32_t GridCurrentRow(const TMainStream_Info& List) {
  if (!List.Grid) return -1;
  return List.Grid->Row() - List.HeaderRows;
}

void SetInstallMode(TMFldStream& T, int32_t Row, int32_t Bits) {
  T.SetIntegerByName(Str(FldIMINT), Row, Bits);
  Str Letters;
  FormatInstModeLetters(Bits, Letters);
  T.SetStringByName(Str(FldInstMode), Row, Letters);
}

// The source as stored: below the source base folder when one is set.
Str StoredSource(const Str& Source) {
  if (SourceBaseFolder.Empty()) return Source;
  Str Cut;
  CutBasePath(Source, SourceBaseFolder, 10, Cut);
  return Cut.Empty() ? Source : Cut;
}

// ---- The index of full output paths ----

// A path as a key: letters in upper case, '/' as '\', repeated and
// trailing separators dropped (the equality ComparePaths gives).
std::string PathKey(std::string_view Path) {
  std::string K;
  K.reserve(Path.size());
  for (char C : Path) {
    if (C == '/') C = '\\';
    if (C == '\\' && !K.empty() && K.back() == '\\') continue;
    K += C;
  }
  while (K.size() > 1 && K.back() == '\\') K.pop_back();
  // Letters as the system's case-insensitive path comparison sees them.
  if (!K.empty()) CharUpperBuffA(K.data(), static_cast<DWORD>(K.size()));
  return K;
}

// Records (stable while rows move) by path key. Built on first use per
// table, kept by AddFileRecord's own inserts and dropped by any other
// change of records or of the key field.
struct TPathIndex {
  const TMFldStream* Stream = nullptr;
  int32_t KeyField = -1;
  bool Valid = false;
  std::unordered_map<std::string, std::vector<int32_t>> Records;
};
std::unordered_map<const TMainStream_Info*, TPathIndex> PathIndexes;
int32_t OwnWrites = 0; // AddFileRecord keeps the index itself meanwhile

struct TOwnWriteScope {
  TOwnWriteScope() { ++OwnWrites; }
  ~TOwnWriteScope() { --OwnWrites; }
};

void PathIndexChanged(void* Object, TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t,
                      intptr_t) {
  if (OwnWrites > 0) return;
  auto* List = static_cast<const TMainStream_Info*>(Object);
  auto It = PathIndexes.find(List);
  if (It == PathIndexes.end() || It->second.Stream != Sender) return;
  const uint32_t RecordChange = scReplaced | scInserted | scDeleted | scCleared;
  if ((Flags & RecordChange) ||
      ((Flags & scModified) && (Field < 0 || Field == It->second.KeyField || (Flags & scMerged))))
    It->second.Valid = false;
}

Str KeyFieldName(const TMainStream_Info& List) {
  if (List.Stream && List.Stream->FieldIndexByName(Str(FldFullOutPath)) >= 0)
    return Str(FldFullOutPath);
  return List.KeyField;
}

TPathIndex* PathIndexOf(TMainStream_Info& List) {
  TMFldStream* T = List.Stream.get();
  if (!T) return nullptr;
  TPathIndex& I = PathIndexes[&List];
  // A new table (also one at a freed one's address) or listeners cleared
  // by their owner: the index starts again with its listener in place.
  const TStreamMethod Method{PathIndexChanged, &List};
  bool Listening = false;
  for (int32_t L = 0; L < T->ListenerCount() && !Listening; ++L)
    Listening = T->Listener(L) && T->Listener(L)->Method == Method;
  if (I.Stream != T || !Listening) {
    I = TPathIndex{};
    I.Stream = T;
    // Before the grid's listener, which stays last.
    if (!Listening) AddTableListener(List, Method);
  }
  if (!I.Valid) {
    I.Records.clear();
    const Str Key = KeyFieldName(List);
    I.KeyField = Key.Empty() ? -1 : T->FieldIndexByName(Key);
    if (I.KeyField >= 0) {
      I.Records.reserve(static_cast<size_t>(T->RecordCount()));
      for (int32_t Row = 0; Row < T->RowCount(); ++Row)
        I.Records[PathKey(T->GetString(I.KeyField, Row).View())].push_back(T->RecordOfRow(Row));
    }
    I.Valid = true;
  }
  return &I;
}

void IndexRecord(TMainStream_Info& List, int32_t Row) {
  auto It = PathIndexes.find(&List);
  if (It == PathIndexes.end() || !It->second.Valid || It->second.KeyField < 0) return;
  TMFldStream* T = List.Stream.get();
  const Str Text = T->GetString(It->second.KeyField, Row);
  It->second.Records[PathKey(Text.View())].push_back(T->RecordOfRow(Row));
}

} // namespace

// ---- Search paths ----

namespace {

TMFldStream* SearchPaths() {
  return Info_Paths.Stream.get();
}

Str ExpandedPath(const Str& Path) {
  Str E = Path;
  ExpandProjectVariables(E);
  return E;
}

// The row whose expanded Value names the same folder as Path; -1 none.
int32_t FindSearchPathRow(const Str& Path) {
  TMFldStream* T = SearchPaths();
  if (!T) return -1;
  const int32_t Field = T->FieldIndexByName(Str("Value"));
  if (Field < 0) return -1;
  const Str P = ExpandedPath(Path);
  for (int32_t R = 0; R < T->RowCount(); ++R)
    if (ComparePaths(ExpandedPath(T->GetString(Field, R)), P, 0) == 0) return R;
  return -1;
}

} // namespace

Str FindSearchPathContaining(const Str& Path) {
  TMFldStream* T = SearchPaths();
  const int32_t Field = T ? T->FieldIndexByName(Str("Value")) : -1;
  if (Field < 0) return Path;
  const Str P = ExpandedPath(Path);
  for (int32_t R = 0; R < T->RowCount(); ++R) {
    const Str V = ExpandedPath(T->GetString(Field, R));
    if (!V.Empty() && ComparePathPrefix(P, V, 0) != 0) return V;
  }
  return Path;
}

int32_t AddSearchPath(const Str& Path) {
  Str P = Path;
  TrimSpaces(P);
  if (P.Empty()) return -2;
  AddTrailingSeparator(P, 0);
  if (FindSearchPathRow(P) >= 0) return -1;
  TMFldStream* T = SearchPaths();
  if (!T) return -2;
  const int32_t Row = T->AppendRecord(nullptr);
  if (Row < 0) return -2;
  T->SetStringByName(Str("Value"), Row, P);
  return Row;
}

int32_t AddedSearchPathCount() {
  return static_cast<int32_t>(AddedSearchPaths.size());
}

void RemoveSearchPathsAddedSince(int32_t Mark) {
  if (Mark < 0) Mark = 0;
  while (static_cast<int32_t>(AddedSearchPaths.size()) > Mark) {
    const Str P = AddedSearchPaths.back();
    AddedSearchPaths.pop_back();
    const int32_t Row = FindSearchPathRow(P);
    if (Row >= 0 && SearchPaths()) SearchPaths()->DeleteRow(Row);
  }
}

// ---- Path mode ----

bool CheckNoScanRunning() {
  if (!WaitBoxCurrent()) return true;
  MsgWarning(Str("Warning"), Str("This task cannot start while|na scanning operation is on"));
  return false;
}

void SetSourceBaseFolder(const Str& Folder) {
  SourceBaseFolder = Str();
  if (!(FilePathMode & 1)) return;
  Str Base = FindSearchPathContaining(Folder);
  if (Base.Empty()) return;
  AddTrailingSeparator(Base, 0);
  if (AddSearchPath(Base) >= 0) AddedSearchPaths.push_back(Base);
  SourceBaseFolder = Base;
}

bool AskPathMode(const Str& Folder) {
  int32_t Mode = 0;
  const bool Ok = FileItemsHost.AskPathModeDialog ? FileItemsHost.AskPathModeDialog(Mode)
                                                  : AskFilePathMode(Mode);
  if (!Ok) return false;
  FilePathMode = Mode;
  SetSourceBaseFolder(Folder);
  return true;
}

// ---- Reading a file ----

namespace {

uint32_t Le32(const uint8_t* P) {
  uint32_t V;
  std::memcpy(&V, P, 4);
  return V;
}

// Count bytes at Rva, all inside one section of the image; null otherwise.
const uint8_t* ImageSpan(const TImageHeaders& H, uint32_t Rva, uint32_t Count) {
  if (Count == 0 || Rva > UINT32_MAX - (Count - 1)) return nullptr;
  const uint8_t* First = RvaToPointer(H, Rva);
  const uint8_t* Last = RvaToPointer(H, Rva + Count - 1);
  if (!First || !Last || Last - First != static_cast<ptrdiff_t>(Count - 1)) return nullptr;
  if (First < H.Base || Last >= H.Base + H.Size) return nullptr;
  return First;
}

// A sound PE import table: descriptors inside the image up to a closing
// one within a sane count. A table that runs off its section or never
// closes comes from a damaged or hostile file.
bool SoundImportTable(const TImageHeaders& H) {
  if (H.Kind != ImagePE) return true;
  const uint8_t* Opt = H.OptionalHeader;
  if (!Opt || Opt < H.Base || Opt + 2 > H.Base + H.Size) return false;
  const uint16_t Magic = static_cast<uint16_t>(Opt[0] | (Opt[1] << 8));
  const size_t CountAt = Magic == 0x20B ? 108 : 92;
  const size_t DirsAt = CountAt + 4;
  if (Opt + DirsAt + 16 > H.Base + H.Size) return false;
  if (Le32(Opt + CountAt) < 2) return true; // no import directory
  const uint32_t Rva = Le32(Opt + DirsAt + 8);
  if (Rva == 0) return true;
  constexpr uint32_t MaxDescriptors = 4096;
  for (uint32_t I = 0; I < MaxDescriptors; ++I) {
    const uint8_t* D = ImageSpan(H, Rva + I * 20, 20);
    if (!D) return false;
    if (Le32(D + 12) == 0) return true; // the closing descriptor
  }
  return false;
}

bool FindDllRegisterServer(const Str& Name, void* User, int32_t, int32_t) {
  if (Name.View() == "DllRegisterServer") {
    *static_cast<bool*>(User) = true;
    return false;
  }
  return true;
}

// Names, flags and bitness of a program image in one reading.
void ReadImageFacts(const Str& Path, Str& Names, uint32_t& Flags) {
  Names = Str();
  TMappedFileInfo Map;
  if (!MapFileForRead(Path, Map)) return;
  TMappedFileScope Scope(Map);
  const auto* Base = static_cast<const uint8_t*>(Map.View);
  const uint32_t Size = Map.ViewSize ? Map.ViewSize : Map.FileSize;
  if (!Base || Size < 64) return;
  TImageHeaders H;
  if (OpenImageHeaders(Base, Size, H) != ImageOk) return;
  if (H.Kind == ImagePE && IsPE64Image(H)) Flags |= 4;
  bool Registers = false;
  EnumExports(Base, Size, FindDllRegisterServer, &Registers);
  if (Registers) Flags |= 1;
  if (SoundImportTable(H)) GetImportedModuleNamesFrom(Base, static_cast<int32_t>(Size), Names);
}

} // namespace

void ReadImportedNames(const Str& Path, Str& Names) {
  uint32_t Flags = 0;
  ReadImageFacts(Path, Names, Flags);
}

namespace {

// The kind of the volume Path lies on. A command reads many files of one
// volume, and asking it costs more than reading a file's facts: the answer
// is kept for that volume for a second.
int32_t VolumeKind(const Str& Path) {
  static Str Root;
  static int32_t Kind = 0;
  static DWORD Asked = 0;
  Str R;
  GetPathRootDir(Path, R);
  const DWORD Now = GetTickCount();
  if (Root.Empty() || !SameTextAscii(R.View(), Root.View()) || Now - Asked > 1000) {
    Kind = GetFileSystemKind(Path);
    Root = R;
    Asked = Now;
  }
  return Kind;
}

} // namespace

bool ReadFileProperties(TMFldStream& T, const Str& Path, bool WithAttributes, int32_t Row) {
  WIN32_FILE_ATTRIBUTE_DATA Data{};
  if (Path.Empty() || !GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data) ||
      (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  const uint32_t Size = Data.nFileSizeLow;
  T.SetIntegerByName(Str("@FLD@FileSize"), Row, static_cast<int32_t>(Size));
  T.SetStringByName(Str("@FLD@FileSizeS"), Row, Str(std::to_string(Size)));
  // The times read once and made local both ways: exact for the cell, as
  // shown for its text.
  TFileTimes Exact;
  Str Date, Clock;
  if (ReadFileTimesUtc(Path, Exact)) {
    const int32_t Kind = VolumeKind(Path);
    TFileTimes Shown = Exact;
    LocalFileTimes(Kind, Exact, 1);
    LocalFileTimes(Kind, Shown, 0);
    SYSTEMTIME Time{};
    if (FileTimeToSystemTime(&Exact.LastWrite, &Time))
      T.SetCellByName(Str("@FLD@FileTime"), Row, &Time, -1);
    if (FileTimeToSystemTime(&Shown.LastWrite, &Time)) {
      SystemDateText(Time, Date);
      SystemTimeOnlyText(Time, Clock);
    }
  }
  T.SetStringByName(Str("@FLD@FileTimeS"), Row,
                    Str(std::string(Date.View()) + " " + std::string(Clock.View())));
  Str Names;
  uint32_t Flags = 0;
  ReadImageFacts(Path, Names, Flags);
  if (IsLibraryFileExt(Path)) Flags |= 2;
  T.SetStringByName(Str("@FLD@FileImpNames"), Row, Names);
  T.SetIntegerByName(Str("@FLD@FileInFlags"), Row, static_cast<int32_t>(Flags));
  if (WithAttributes) {
    T.SetStringByName(Str("@FLD@FileITimeS"), Row, Str("#Original file time"));
    // The symbolic choices carry no date: a picked one would otherwise be
    // shown (and stored again) while the build uses the file's own time.
    const SYSTEMTIME NoTime{};
    T.SetCellByName(Str("@FLD@FileITime"), Row, &NoTime, -1);
    T.SetIntegerByName(Str("@FLD@FileAttr"), Row, static_cast<int32_t>(Data.dwFileAttributes));
    Str Letters;
    FileAttrLetters(Data.dwFileAttributes, Letters);
    T.SetStringByName(Str("@FLD@FileAttrS"), Row, Letters);
  }
  return true;
}

bool FillFileRecord(TMFldStream& T, const TSetRowInfo& Info, uint32_t Flags, int32_t Row) {
  int32_t State = 0;
  bool Ok = true;
  if (Flags & (frfVariableSource | frfUninstallRef)) {
    T.SetStringByName(Str(FldFileIn), Row, Info.Source);
    T.SetStringByName(Str("@FLD@FileITimeS"), Row, Str("#Installation time"));
    State = (Flags & frfVariableSource) ? 1 : 4;
  } else {
    T.SetStringByName(Str(FldFileIn), Row, StoredSource(Info.Source));
    Ok = ReadFileProperties(T, Info.Source, true, Row);
  }
  if (Flags & frfSourceOnly) return Ok;
  T.SetStringByName(Str(FldFileOut), Row, Info.OutName);
  T.SetStringByName(Str(FldFileDir), Row, Info.OutFolder);
  T.SetStringByName(Str(FldFullOutPath), Row, Info.FullOutPath);
  if (Flags & frfGroups) SetGroupColumns(&T, Row, Info.Groups);
  // The author's preferences may have a library registered from what it
  // is: a DLL or OCX counted as shared, a self-registering one as a server.
  int32_t Mode = 3;
  if (State == 0 && Ok) {
    const int32_t Facts = T.GetIntegerByName(Str("@FLD@FileInFlags"), Row);
    if ((Facts & 2) && GetAutoStoreSharedDLLSetting()) Mode |= 0x2000;
    if ((Facts & 1) && GetAutoStoreInProcServSetting()) Mode |= 0x4000;
  }
  SetInstallMode(T, Row, Mode);
  const int32_t Old = T.GetIntegerByName(Str(FldState), Row);
  T.SetIntegerByName(Str(FldState), Row, (Old & ~0xFF) | State);
  return Ok;
}

bool FillFontRecord(TMFldStream& T, const TSetRowInfo& Info, uint32_t, int32_t Row) {
  T.SetStringByName(Str(FldFileIn), Row, StoredSource(Info.Source));
  Str Face, Resource;
  ReadFontNames(Info.Source, Face, Resource);
  if (Face.Empty()) return true;
  T.SetStringByName(Str("@FLD@FntName"), Row, Face);
  T.SetStringByName(Str("@FLD@FntResName"), Row, Resource);
  std::string Sets;
  std::vector<std::string> Seen;
  TFontFileInfo Faces;
  if (ReadFontFileFaces(Info.Source, Faces)) {
    for (int32_t I = 0; I < FontFileFaceCount(Faces); ++I) {
      const ENUMLOGFONTEXA* F = FontFileFaceLogFont(Faces, I);
      if (!F) continue;
      Str Name;
      CharsetName(F->elfLogFont.lfCharSet, Name);
      std::string N(Name.View());
      if (N.empty()) continue;
      // One spelling per set: capital first letter, the rest small.
      for (size_t K = 0; K < N.size(); ++K)
        N[K] = static_cast<char>(K == 0 ? std::toupper(static_cast<unsigned char>(N[K]))
                                        : std::tolower(static_cast<unsigned char>(N[K])));
      if (std::find(Seen.begin(), Seen.end(), N) != Seen.end()) continue;
      Seen.push_back(N);
      if (!Sets.empty()) Sets += ';';
      Sets += N;
    }
    FreeFontFileInfo(Faces);
  }
  T.SetStringByName(Str("@FLD@FntCharset"), Row, Str(Sets));
  return true;
}

// ---- Adding one file ----

namespace {

bool KeyListed(TMainStream_Info& List, const Str& Text) {
  TMFldStream* T = List.Stream.get();
  if (!T || T->RowCount() == 0) return false;
  TPathIndex* I = PathIndexOf(List);
  if (!I || I->KeyField < 0) return false;
  auto It = I->Records.find(PathKey(Text.View()));
  return It != I->Records.end() && !It->second.empty();
}

} // namespace

int32_t FindRowByKeyText(TMainStream_Info& List, const Str& Text, int32_t Excluded) {
  TMFldStream* T = List.Stream.get();
  if (!T || T->RowCount() == 0) return -1;
  TPathIndex* I = PathIndexOf(List);
  if (!I || I->KeyField < 0) return -1;
  const std::string Key = PathKey(Text.View());
  for (int32_t Pass = 0; Pass < 2; ++Pass) {
    auto It = I->Records.find(Key);
    if (It == I->Records.end()) return -1;
    int32_t Best = -1;
    bool Stale = false;
    for (int32_t Rec : It->second) {
      const int32_t Row = T->PositionOfRecord(Rec);
      // A hit is checked against the record itself; a change the index
      // was not told of builds it again.
      if (Row < 0 || PathKey(T->GetString(I->KeyField, Row).View()) != Key) {
        Stale = true;
        break;
      }
      if (Row == Excluded) continue;
      if (Best < 0 || Row < Best) Best = Row;
    }
    if (!Stale) return Best;
    I->Valid = false;
    I = PathIndexOf(List);
  }
  return -1;
}

int32_t AddFileRecord(TMainStream_Info& List, int32_t& InsertPos, uint32_t Flags, int32_t& Status,
                      TSetRowInfo& Info) {
  TMFldStream* T = List.Stream.get();
  if (!T) return -1;
  if (Application) Application->ProcessMessages();
  if (Info.OutName.Empty()) GetFileNamePart(Info.Source, Info.OutName);
  CombinePath(Info.OutFolder, Info.OutName, PathNoValidate, Info.FullOutPath);
  if (Info.FullOutPath.Empty()) Info.FullOutPath = Info.OutName;
  const int32_t Target = TargetPackage();
  // After Skip all a listed path needs no row number.
  if ((Status == dupSkipAll || Status == 27) && KeyListed(List, Info.FullOutPath)) return -1;
  const int32_t Dup = FindRowByKeyText(List, Info.FullOutPath, -1);
  bool Counts = Dup >= 0;
  if (Dup >= 0 && Status != dupNewAll && Status != 27 && Status != dupSkipAll) {
    if ((T->GetIntegerByName(Str(Fld3264), Dup) & Target) == 0)
      Counts = false;
    else
      Status = AskDuplicateOutputFile(Info.FullOutPath);
  }
  const bool MakeNew = !Counts || Status == dupNew || Status == dupNewAll;
  if (Status == dupCancel) return -1;
  // Skip, Skip all and Esc keep the listed row as it is: the question
  // promises that the current file is skipped.
  if (!MakeNew) return -1;
  int32_t At;
  if (Dup >= 0)
    At = Dup + 1;
  else if (InsertPos >= 0 && InsertPos <= T->RowCount())
    At = InsertPos;
  else
    At = T->RowCount();
  // The records grow by a fixed step: kept at a quarter of the list at
  // least, adding files one by one copies them a few times, not at each.
  const int64_t Quarter = int64_t(T->RecordCount() / 4) * T->Records().ItemSize;
  if (T->Records().GrowBy < Quarter / 2 && Quarter < INT32_MAX) T->SetGrowBytes(int32_t(Quarter));
  int32_t Row;
  {
    TOwnWriteScope Own;
    Row = T->InsertRecordAt(At, nullptr);
    if (Row < 0) return -1;
    const bool Read = (&List == &Info_EmbeddedFonts) ? FillFontRecord(*T, Info, Flags, Row)
                                                     : FillFileRecord(*T, Info, Flags, Row);
    T->SetIntegerByName(Str(Fld3264), Row, Target);
    if (!Read) {
      // The file went between the choice and the reading: the command
      // ends and gives its rows back.
      LastUnreadableSource = Info.Source;
      Status = dupCancel;
    }
  }
  // The index keeps the new record (its listener ignored the writes).
  auto It = PathIndexes.find(&List);
  if (It != PathIndexes.end() && It->second.Stream == T) IndexRecord(List, Row);
  if (InsertPos >= 0) InsertPos = Row + 1;
  return Row;
}

// ---- The commands ----

namespace {

// The list's bulk update ends on every path.
class TTableUpdateScope {
public:
  explicit TTableUpdateScope(TMainStream_Info& List) : FList(List) { BeginTableUpdate(FList); }
  ~TTableUpdateScope() { EndTableUpdate(FList); }
  TTableUpdateScope(const TTableUpdateScope&) = delete;
  TTableUpdateScope& operator=(const TTableUpdateScope&) = delete;

private:
  TMainStream_Info& FList;
};

// The shared edit table, bound to the list, ends on every path.
class TEditTableScope {
public:
  explicit TEditTableScope(TMainStream_Info& List) { BeginEditTable(List); }
  ~TEditTableScope() { EndEditTable(true); }
  TEditTableScope(const TEditTableScope&) = delete;
  TEditTableScope& operator=(const TEditTableScope&) = delete;
};

// Search paths added by the command go again unless it is kept.
class TSearchPathUndo {
public:
  TSearchPathUndo() : FMark(AddedSearchPathCount()) {}
  ~TSearchPathUndo() {
    if (!FKept) RemoveSearchPathsAddedSince(FMark);
  }
  void Keep() { FKept = true; }
  TSearchPathUndo(const TSearchPathUndo&) = delete;
  TSearchPathUndo& operator=(const TSearchPathUndo&) = delete;

private:
  int32_t FMark;
  bool FKept = false;
};

// The snapshot goes back unless the command keeps its rows.
class TSnapshotScope {
public:
  explicit TSnapshotScope(TMainStream_Info& List) : FList(List) { SnapshotTable(FList, FPair); }
  ~TSnapshotScope() { Finish(FKept ? 0 : dupCancel); }
  void Finish(int32_t Status) {
    if (FDone) return;
    FDone = true;
    RestoreTableSnapshot(FList, FPair, Status);
  }
  void Keep() { FKept = true; }
  TSnapshotScope(const TSnapshotScope&) = delete;
  TSnapshotScope& operator=(const TSnapshotScope&) = delete;

private:
  TMainStream_Info& FList;
  TTableSnapshot FPair;
  bool FKept = false;
  bool FDone = false;
};

Str ExceptionText() {
  try {
    throw;
  } catch (const std::exception& E) {
    return Str(E.what());
  } catch (...) {
    return Str("unknown error");
  }
}

void FillEditRecord(TMainStream_Info& List, int32_t IMINT, int32_t State) {
  TMFldStream* E = EditTable.Stream.get();
  if (!E) return;
  const int32_t Row = E->AppendRecord(nullptr);
  if (Row < 0) return;
  E->SetStringByName(Str(FldFileOut), Row, Str());
  E->SetStringByName(Str(FldFileDir), Row, Str());
  UpdateFullOutPath(*E, Row, 0);
  if (IMINT) E->SetIntegerByName(Str(FldIMINT), Row, IMINT);
  E->SetIntegerByName(Str(FldState), Row, State);
  E->SetIntegerByName(Str(Fld3264), Row, TargetPackage());
  (void)List;
}

// The list's file properties shown as a dialog over the edit record: the
// variable source file always in the files' one, the uninstall reference
// in its own list's. Ok stores every offered property into the record.
bool EditSpecialEntryDialog(TMainStream_Info& List, const Str& Title) {
  // The edit record says which entry it is (state 4: uninstall reference).
  const bool Uninstall =
      EditTable.Stream && EditTable.Stream->RowCount() > 0 &&
      (EditTable.Stream->GetIntegerByName(Str(FldState), 0) & 4) != 0;
  const TPropertySet Offered{7, 9, 14, 15, 25};
  if (Uninstall && &List == &Info_TempFiles)
    return ShowTempFileProperties(nullptr, &EditTable, 0, Title, 0x2 | 0x8, Offered);
  return ShowFileProperties(nullptr, &EditTable, 0, Title, 0x2 | 0x8, Offered);
}

// One special entry through the list's properties dialog; the new row or -1.
int32_t InsertSpecialEntry(TFormMain& Form, TMainStream_Info& List, int32_t GridRow,
                           bool Uninstall) {
  if (!List.Stream || Form.RefuseDuringItemCommand() || !CheckNoScanRunning()) return -1;
  TItemRunScope Run(Form);
  const Str Folder = CurrentTargetFolder(List);
  int32_t Pos = Uninstall ? -1 : GridRowToDataRow(List, GridRow);
  int32_t Row = -1;
  {
    TTableUpdateScope Update(List);
    TEditTableScope Edit(List);
    FillEditRecord(List, Uninstall ? 512 : 0, Uninstall ? 4 : 1);
    const Str Title(Uninstall ? "Insert additional uninstall reference"
                              : "Insert variable source file");
    const bool Ok = FileItemsHost.EditSpecialEntry ? FileItemsHost.EditSpecialEntry(List, Title)
                                                   : EditSpecialEntryDialog(List, Title);
    if (!Ok) return -1;
    if (!AskTargetPackageQuestion()) return -1;
    TMFldStream* E = EditTable.Stream.get();
    if (!E || E->RowCount() < 1) return -1;
    TSetRowInfo Info;
    Info.Source = E->GetStringByName(Str(FldFileIn), 0);
    Info.OutName = E->GetStringByName(Str(FldFileOut), 0);
    Info.OutFolder = Folder;
    GetGroupColumns(E, 0, Info.Groups);
    Info.Fields = E;
    int32_t Status = 0;
    const uint32_t Flags = frfGroups | (Uninstall ? frfUninstallRef : frfVariableSource);
    Row = AddFileRecord(List, Pos, Flags, Status, Info);
    if (Row >= 0) {
      if (Uninstall) {
        SetInstallMode(*List.Stream, Row, 0x203);
      } else {
        for (const char* F : {"@FLD@FileTimeS", "@FLD@FileITimeS", "@FLD@FileTime",
                              "@FLD@FileITime", "@FLD@FileAttr", "@FLD@FileAttrS"})
          CopyFromEditTable(List, Str(F), Row);
      }
      List.Stream->SetIntegerByName(Str(Fld3264), Row, TargetPackage());
    }
  }
  if (Row >= 0) SelectTableRow(List, DataRowToViewRow(List, 0, Row));
  return Row;
}

} // namespace

void InsertFilesFromDialog(TFormMain& Form, TMainStream_Info& List, int32_t GridRow) {
  if (!List.Stream || Form.RefuseDuringItemCommand() || !CheckNoScanRunning()) return;
  // The busy state covers the dialogs too: the command processes messages
  // throughout without a wait box.
  TItemRunScope Run(Form);
  if (!AddFilesDialog()) return;
  std::vector<Str> Files;
  const TOpenDialog* D = MainOpenFilesDlg();
  for (int32_t I = 0; D && I < D->Files.Count(); ++I) Files.push_back(D->Files[I]);
  if (Files.empty()) return;
  if (!AskTargetPackageQuestion()) return;
  Str Folder;
  GetFolderPart(Files[0], Folder);
  ControlServices.LastAddFilesFolder = Folder;
  StoreFolderSetting(Str(dirImpFiles), Folder);
  int32_t Pos = GridRowToDataRow(List, GridRow);
  const Str Target = CurrentTargetFolder(List);
  TSearchPathUndo PathUndo;
  if (!AskPathMode(Folder)) return;
  Str Groups;
  const int32_t G = AskGroupsQuestion(
      Groups, Str("Here you can select the group(s) to assign to the imported files.|nIf you press "
                  "the 'Ignore' button no assignment will be done."));
  if (G == 2) return;
  const uint32_t Flags = G == 1 ? frfGroups : 0;
  int32_t Status = 0;
  Str Failure;
  int32_t Last = -1;
  {
    TTableUpdateScope Update(List);
    TSnapshotScope Snapshot(List);
    LastUnreadableSource = Str();
    try {
      for (const Str& File : Files) {
        // Closing the window meanwhile cancels the command; the close
        // follows its end.
        if (Form.CloseWanted) {
          Status = dupCancel;
          break;
        }
        TSetRowInfo Info;
        Info.Source = File;
        Info.OutFolder = Target;
        Info.Groups = Groups;
        Info.Fields = List.Stream.get();
        const int32_t Row = AddFileRecord(List, Pos, Flags, Status, Info);
        if (Row >= 0) Last = Row;
        if (Status == dupCancel) break;
      }
      if (!LastUnreadableSource.Empty())
        Failure = Str(std::string("The file \"") + std::string(LastUnreadableSource.View()) +
                      "\" could not be read.");
    } catch (...) {
      Failure = ExceptionText();
      Status = dupCancel;
    }
    if (Status != dupCancel) {
      Snapshot.Keep();
      PathUndo.Keep();
    }
  }
  if (!Failure.Empty()) {
    MsgError(Str("Error!"), Str(std::string("No file was added.|n") +
                                std::string(QuoteMessageArg(Failure).View())));
    return;
  }
  if (Status != dupCancel && Last >= 0) SelectTableRow(List, DataRowToViewRow(List, 0, Last));
}

void InsertUninstallReference(TFormMain& Form, TMainStream_Info& List) {
  InsertSpecialEntry(Form, List, -1, true);
}

void InsertVariableSourceFile(TFormMain& Form, TMainStream_Info& List, int32_t GridRow) {
  InsertSpecialEntry(Form, List, GridRow, false);
}

// ---- Handlers ----

void TFormMain::MIFilesAddfilesClick(TObject*) {
  InsertFilesFromDialog(*this, Info_Files, -1);
}

void TFormMain::MIFilesInsertfilesClick(TObject*) {
  InsertFilesFromDialog(*this, Info_Files, GridCurrentRow(Info_Files));
}

void TFormMain::Insertfiles1Click(TObject*) {
  InsertFilesFromDialog(*this, Info_Files, GridCurrentRow(Info_Files));
}

void TFormMain::MIFilesTempAddfilesClick(TObject*) {
  InsertFilesFromDialog(*this, Info_TempFiles, -1);
}

void TFormMain::MIFilesTempInsertfilesClick(TObject*) {
  InsertFilesFromDialog(*this, Info_TempFiles, GridCurrentRow(Info_TempFiles));
}

void TFormMain::MIFilesUninstallationreferenceClick(TObject*) {
  InsertUninstallReference(*this, Info_Files);
}

void TFormMain::MIFilesTempUninstallationreferenceClick(TObject*) {
  InsertUninstallReference(*this, Info_TempFiles);
}

void TFormMain::MIFilesVariablesourcefileClick(TObject*) {
  InsertVariableSourceFile(*this, Info_Files, GridCurrentRow(Info_Files));
}

void TFormMain::TBNewVariableSourceClick(TObject*) {
  InsertVariableSourceFile(*this, Info_Files, GridCurrentRow(Info_Files));
}

void TFormMain::MIFilesTempVariablesourcefileClick(TObject*) {
  InsertVariableSourceFile(*this, Info_TempFiles, GridCurrentRow(Info_TempFiles));
}

void TFormMain::TBNewVariableSource_TempFilesClick(TObject*) {
  InsertVariableSourceFile(*this, Info_TempFiles, GridCurrentRow(Info_TempFiles));
}
