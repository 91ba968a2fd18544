// Cabinet placement and disk spanning: the sessions of a build (the main
// cabinet, which may span disk-sized cabinets, and the project's output
// cabinets), where each content goes and how the installer finds it.
//
// The cabinet of every entry of a spanning set is taken from the writer's
// own report of where it placed each file: the entry's first cabinet. The
// writer decides that only when it flushes, so on the final pass such an
// entry gets a pending location, completed once the cabinets are written.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Compress.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "text/Strut.h"

namespace fs = std::filesystem;

// Slot 0 is the main cabinet and slot row + 1 belongs to that row of the output-cabinet table.
// Slots without a session stay in place so this relation holds. CabId is -1 for the main cabinet
// and the positive table id for an output cabinet.
std::vector<TCabinetSessionRow> CabinetSessions;
std::vector<Str> BuildCabinetNames;

namespace {

// A location whose cabinet the writer has not reported yet.
const char PendingCabinet[] = "\x01?";

// OpenCabinetSessions replaces the whole state, so the cabinet count and the first-cabinet map
// outlive WriteCabinets and can be read until the next open. RemoveCabinetVariables must run
// before that next open, or the list of names is lost while the variables stay in the project
// texts.
struct TPlacementState {
  std::map<std::string, Str> FirstCabinet; // entry -> name of its first cabinet
  Str LastSplit, LastSplitDisk;
  bool SplitStarted = false;
  uint32_t FileStart = 0;      // uncompressed total when the current file began
  int32_t Cabinets = 0;        // cabinets the main session completed
  std::vector<Str> Variables;  // "@@@ADDCAB" names put into the project texts
  Str TextsBefore, TextsAfter; // the project texts around their definition
  bool HadVariables = false;
} Placement;

// Callers name the main cabinet with 0 while its row carries -1, so a row whose CabId is still 0
// is never taken for it.
TCabinetSessionRow* SessionOf(int32_t CabinetId) {
  for (TCabinetSessionRow& r : CabinetSessions)
    if (r.Session && (CabinetId == 0 ? r.CabId == -1 : r.CabId == CabinetId)) return &r;
  return nullptr;
}

bool IsMainSession(const TFCISession* S) {
  return !CabinetSessions.empty() && CabinetSessions[0].Session.get() == S;
}

// A field the table does not have is passed over silently, here and in SetCellInt.
void SetCell(TMainStream_Info& T, const char* Field, int32_t Row, const Str& V) {
  int32_t f = T.Stream->FieldIndexByName(Str(Field));
  if (f >= 0) T.Stream->SetString(f, Row, V);
}
void SetCellInt(TMainStream_Info& T, const char* Field, int32_t Row, int32_t V) {
  int32_t f = T.Stream->FieldIndexByName(Str(Field));
  if (f >= 0) T.Stream->SetInteger(f, Row, V);
}

// The output-cabinet row of an id, or -1.
int32_t OutCabinetRow(int32_t CabinetId) {
  TMainStream_Info* T = BuildTables.OutCabinets;
  if (!T || !T->Stream || CabinetId <= 0) return -1;
  for (int32_t row = 0; row < T->Stream->RowCount(); ++row)
    if (CellInt(*T, "@FLD@CabinetId", row) == CabinetId) return row;
  return -1;
}

// ---- Callbacks of the sessions ----

int32_t FilePlaced(TCabParams* Params, const char* Name, int32_t, bool Continued, void* Context) {
  // A file that crosses a cabinet border is reported again with Continued set, and that report is
  // ignored: a file starting in the first cabinet and ending in the second stays recorded under
  // the first. The session check keeps an equal pack name in an output cabinet from entering the
  // map.
  if (!Continued && Name && IsMainSession(static_cast<TFCISession*>(Context))) {
    std::string k = UpperKey(Str(Name));
    if (!Placement.FirstCabinet.count(k)) Placement.FirstCabinet[k] = Str(Params->CabinetName);
  }
  return 0;
}

// Counts completed cabinets for the main session alone, but collects the names of all sessions'
// cabinets, each path once.
void CabinetDoneCallback(TFCISession& Session, int32_t&, intptr_t) {
  if (IsMainSession(&Session)) ++Placement.Cabinets;
  Str name;
  CabinetCurrentName(Session, name);
  for (const Str& n : BuildCabinetNames)
    if (SamePath(n, name, 0)) return;
  BuildCabinetNames.push_back(name);
}

// Works only for disk-class builds. It stages the finished cabinet for the output folder, records
// its disk in the setup script's DISKS section, and leaves the split's name and disk for the log
// line that the next AddFileToCabinet call writes.
void DiskPlacedCallback(TFCISession&, const Str& CabinetName, const Str& Folder, const Str& Disk) {
  if (!(BuildFlags & bfDiskClasses)) return;
  Str path = Str((fs::path(std::string(Folder.View())) / std::string(CabinetName.View())).string());
  Str target = Str(
      (fs::path(std::string(BuildStaging.OutputFolder().View())) / std::string(CabinetName.View()))
          .string());
  BuildStaging.AddStaged(path, target);
  RegisterCreatedFile(target);
  WriteIniKey(SetupScript, Str("DISKS"), CabinetName, Disk);
  Placement.LastSplit = CabinetName;
  Placement.LastSplitDisk = Disk;
  Placement.SplitStarted = true;
  // Each cabinet is noted once, however often its names are formed.
  Str note = Str("The file ") + CabinetName + " should be placed on disk " + Disk;
  if (BuildNotes.View().find(note.View()) == std::string_view::npos) AddBuildNote(note);
  if (TFormInOutProgress* w = CurrentProgressWindow()) w->View().ProcessMessages();
}

const TCabWriterRoutines& SessionRoutines() {
  // The disk writer's routines are copied once and differ only in FilePlaced, which is how the
  // placement reports reach this unit.
  static TCabWriterRoutines r = [] {
    TCabWriterRoutines x = CabinetDiskWriterRoutines();
    x.FilePlaced = FilePlaced;
    return x;
  }();
  return r;
}

// The body of section From moved to To inside an INI-like text.
void MoveSection(Str& Text, const char* From, const char* To) {
  Str body = ReadIniKeyRaw(Text, Str(From), Str());
  // Without a body to move, the text is left exactly as it was, and an existing To section is not
  // overwritten with nothing.
  if (body.Empty()) return;
  WriteIniKey(Text, Str(From), Str(), Str());
  WriteIniKey(Text, Str(To), Str(), body);
}

// The definition of an output cabinet's URL variable.
void DefineCabinetVariable(TMainStream_Info& T, int32_t Row, const Str& Name) {
  // The sections are renamed in a local copy of the cell, so the table keeps its own wording.
  Str def, strings = Cell(T, "@FLD@Strings", Row);
  MoveSection(strings, "DLG_URLERROR", "DLG_URLERRORREQUIRED");
  MoveSection(strings, "DLG_DOWNLOADINTRO", "DLG_DOWNLOADINTROREQUIRED");
  WriteColonKey(def, Str("Name"), Cell(T, "@FLD@URL", Row));
  WriteColonKeyLines(def, Str("Caption"), Cell(T, "@FLD@DisplayName", Row));
  WriteColonKeyLines(def, Str("Default"), Cell(T, "Default", Row));
  WriteColonKey(def, Str("User"), Cell(T, "@FLD@UserName", Row));
  WriteColonKeyLines(def, Str("Password"), Cell(T, "@FLD@Password", Row));
  if (!strings.Empty()) WriteColonKeyLines(def, Str("Strings"), strings);
  ResolveItemPlaceholders(PrjInfoText, def);
  AddModifiers(def, Str("RQ"));
  AddModifiers(def, Str("URL"));
  Str wrapped;
  WrapInVariableDelimiters(def, wrapped);
  // The texts are saved before the first variable goes in and again after each one.
  // RemoveCabinetVariables can then restore them whole when the two snapshots still bracket the
  // only change.
  if (Placement.Variables.empty()) {
    Placement.TextsBefore = PrjInfoText;
    // An empty body can mean an empty section or none, so the bare header is searched for as well.
    // A section that was there before must survive the removal.
    Placement.HadVariables = !ReadIniKeyRaw(PrjInfoText, Str(secVARIABLES), Str()).Empty() ||
                             PrjInfoText.View().find("[VARIABLES]") != std::string_view::npos;
  }
  WriteVariablesKey(PrjInfoText, Name, wrapped);
  Placement.Variables.push_back(Name);
  Placement.TextsAfter = PrjInfoText;
}

} // namespace

bool IsAbsoluteOutputPath(const Str& Path) {
  // Drive or network roots; the host's own absolute paths in native tests.
  return IsAbsolutePath(Path, 0) ||
         (!Path.Empty() && fs::path(std::string(Path.View())).is_absolute());
}

// The flags are tested from the smallest limit to the largest, so the smallest wins when several
// are set. With none set, the result is the largest int32_t, which in practice means no splitting
// by size.
int32_t DiskClassLimit(uint32_t Flags) {
  if (Flags & 0x8000000) return 362496;
  if (Flags & 0x10000000) return 730112;
  if (Flags & 0x20000000) return 1213952;
  if (Flags & 0x40000000) return 1457664;
  if (Flags & 0x80000000u) return 2915328;
  return 2147483647;
}

void RemoveCabinetVariables() {
  if (Placement.Variables.empty()) return;
  if (PrjInfoText == Placement.TextsAfter) {
    // Nothing else changed the texts meanwhile: they become what they were.
    PrjInfoText = Placement.TextsBefore;
  } else {
    // The texts were edited after the last definition, so restoring the snapshot would lose those
    // edits. The variables are taken out one by one, and the section goes too if it is now empty
    // and was not there at the start.
    for (const Str& name : Placement.Variables) WriteVariablesKey(PrjInfoText, name, Str());
    if (!Placement.HadVariables && ReadIniKeyRaw(PrjInfoText, Str(secVARIABLES), Str()).Empty())
      WriteIniKey(PrjInfoText, Str(secVARIABLES), Str(), Str());
  }
  Placement.Variables.clear();
  Placement.TextsBefore = Placement.TextsAfter = Str();
}

// Resolves each output cabinet's path, decides how the installer will reach it and finds the row
// whose file it shares. Returns the number of distinct cabinets to create, 0 without a table, or
// -1 at the first bad row, with the earlier rows already updated. BuildMapMode 0 means a remote
// address held by the variable named in BuildMapS; 1 means a cabinet on the installation disk or
// one that cannot be used.
int32_t PrepareOutputCabinets(Str&, bool ShowErrors, uint32_t Flags) {
  TMainStream_Info* T = BuildTables.OutCabinets;
  if (!T || !T->Stream) return 0;
  TMFldStream& s = *T->Stream;
  int32_t distinct = 0;
  for (int32_t row = 0; row < s.RowCount(); ++row) {
    Str path = Cell(*T, "@FLD@FileOut", row);
    BuildHost.ExpandProjectVariables(path);
    SetCell(*T, "@FLD@FullOutPath", row, path);
    int32_t id = CellInt(*T, "@FLD@CabinetId", row);
    if (!IsAbsoluteOutputPath(path)) {
      char b[96];
      std::snprintf(b, sizeof b, "The output cabinet at index %d |nhas no output name.", row);
      if (ShowErrors) BuildError(Str("Building error"), Str(b));
      return -1;
    }
    Str url = Cell(*T, "@FLD@URL", row);
    if (!url.Empty()) {
      std::string_view u = url.View();
      Str open = VarOpenDelimiter, close = VarCloseDelimiter;
      // The size test asks for at least one character between the delimiters. A bare pair is
      // treated as an address and has to pass the URL check instead.
      if (u.starts_with(open.View()) && u.ends_with(close.View()) &&
          u.size() > size_t(open.Length() + close.Length())) {
        // A project variable holds the address.
        SetCell(*T, "@FLD@BuildMapS", row,
                Str(u.substr(size_t(open.Length()),
                             u.size() - size_t(open.Length() + close.Length()))));
      } else if (!IsValidBuildUrl(url)) {
        if (ShowErrors)
          BuildError(Str("Building error"),
                     Str("The output cabinet: |n") + path + " |nhas an invalid URL");
        return -1;
      } else {
        AddBuildNote(Str("The file ") + path + "\r\n  should be placed at URL: \r\n  " + url);
        char b[32];
        std::snprintf(b, sizeof b, "@@@ADDCAB%d", id);
        // A literal address gets a generated variable, so later code handles both kinds alike:
        // BuildMapS holds a variable name either way. Cabinet id 7 gives "@@@ADDCAB7".
        DefineCabinetVariable(*T, row, Str(b));
        SetCell(*T, "@FLD@BuildMapS", row, Str(b));
      }
      SetCellInt(*T, "@FLD@BuildMapMode", row, 0);
    } else {
      if (Flags & bfCdImage) {
        Str sub, name, place;
        GetFileOutCDSub(sub);
        GetFileNamePart(path, name);
        place = Str("INSTALLER FOLDER");
        if (!sub.Empty()) place = place + "\\" + sub;
        place = place + "\\" + name;
        AddBuildNote(Str("The file ") + path +
                     "\r\n  should be placed on the installation disk at position:\r\n  " + place);
      } else {
        AddBuildNote(Str("The local cabinet ") + path +
                     "\r\n  cannot be implemented in this building mode.");
        // Id 0 leads to RealCabinetId 0, so no session is opened for this row and AddFileToCabinet
        // sends its content to the main cabinet.
        id = 0;
      }
      SetCellInt(*T, "@FLD@BuildMapMode", row, 1);
    }
    // Output cabinets of one path share the first one's file.
    int32_t real = id;
    // Earlier rows already have their final RealCabinetId, so one backward search is enough. If
    // ids 3 and 5 have the same path, the second row gets 3, and only the first adds to the
    // distinct count. Rows with 0 are skipped because they own no file.
    for (int32_t k = 0; k < row && id != 0; ++k)
      if (CellInt(*T, "@FLD@RealCabinetId", k) != 0 &&
          SamePath(Cell(*T, "@FLD@FullOutPath", k), path, 0)) {
        real = CellInt(*T, "@FLD@RealCabinetId", k);
        break;
      }
    SetCellInt(*T, "@FLD@RealCabinetId", row, real);
    if (real != 0 && real == id) ++distinct;
  }
  return distinct;
}

// Starts a new set of sessions: the main cabinet if BasePath is given, then one for each distinct
// output cabinet. PrepareOutputCabinets has to run first, since the loop below depends on the
// RealCabinetId and FullOutPath it stores. With required extensions the output cabinets are left
// out altogether.
bool OpenCabinetSessions(const Str& BasePath, uint32_t Flags) {
  CabinetSessions.clear();
  Placement = TPlacementState();
  Str info;
  if (!(Flags & bfExtensionsRequired) && PrepareOutputCabinets(info, true, Flags) < 0) return false;
  int32_t limit = DiskClassLimit(Flags);
  TMainStream_Info* T = BuildTables.OutCabinets;
  int32_t outRows = (Flags & bfExtensionsRequired) || !T || !T->Stream ? 0 : T->Stream->RowCount();
  CabinetSessions.resize(size_t(outRows) + 1);
  auto openFailed = [](const Str& Path) {
    BuildError(Str("Building error"), Str("The cabinet cannot be created:|n") + Path);
    return false;
  };
  if (!BasePath.Empty()) {
    TCabinetSessionRow& r = CabinetSessions[0];
    r.OutName = BasePath;
    r.Session = std::make_unique<TFCISession>();
    Str path = BasePath;
    // CabinetOpenSession returns -1 on success, so any other value is the failure. The main
    // session gets the disk limit and the disk callback; output cabinets get neither and do not
    // span.
    if (CabinetOpenSession(*r.Session, path, Str("0"), limit, 9000000, 0x60000003u, 0, 0,
                           CompressionProgress, CabinetDoneCallback, DiskPlacedCallback,
                           SessionRoutines()) != -1) {
      r.Session.reset();
      return openFailed(BasePath);
    }
    r.CabId = -1;
  }
  for (int32_t row = 0; row < outRows; ++row) {
    int32_t id = CellInt(*T, "@FLD@CabinetId", row);
    // Only the row that owns its file opens it. A row sharing another's path would otherwise
    // create the same cabinet a second time.
    if (id <= 0 || CellInt(*T, "@FLD@RealCabinetId", row) != id) continue;
    TCabinetSessionRow& r = CabinetSessions[size_t(row) + 1];
    r.OutName = Cell(*T, "@FLD@FullOutPath", row);
    RegisterCreatedFile(r.OutName);
    // The session writes to the staged path, while OutName keeps the final one for messages and
    // for the list of created files.
    Str path = BuildStaging.Stage(r.OutName);
    r.Session = std::make_unique<TFCISession>();
    if (path.Empty() || CabinetOpenSession(*r.Session, path, Str(), 2147483647, 9000000, 0, 0, 0,
                                           CompressionProgress, CabinetDoneCallback, nullptr,
                                           SessionRoutines()) != -1) {
      r.Session.reset();
      return openFailed(r.OutName);
    }
    r.CabId = id;
  }
  return true;
}

// Puts one content, from disk or from Memory, into the chosen cabinet and returns in Location the
// text by which the installer finds it. A measuring pass adds nothing and only forms the location,
// but it still needs an open session.
bool AddFileToCabinet(uint32_t Flags, const Str& Source, const Str* Memory, const Str& PackName,
                      Str& Location, int32_t CabinetId) {
  bool measuring = Flags & bfMeasure;
  const char* title = "Mapping file";
  if (!measuring) {
    if (Placement.SplitStarted && (Flags & bfDiskClasses)) {
      MarkLogLineCompleted();
      ProgressLogLine(Str("Current split: ") + Placement.LastSplit + " (Disk " +
                      Placement.LastSplitDisk + ")");
    }
    Placement.SplitStarted = false;
    title = "Adding to cabinet";
  }
  Str shown;
  ProgressLogTitledLine(Str(title), Source, shown);
  TCabinetSessionRow* row = SessionOf(CabinetId);
  if (!row && CabinetId != 0) {
    // A cabinet this build has no session for: the main cabinet takes it.
    CabinetId = 0;
    row = SessionOf(0);
  }
  if (!row) {
    BuildError(Str("Building error"), Str("No cabinet is open for:|n") + Source);
    return false;
  }
  if (!measuring) {
    TFCISession& s = *row->Session;
    // CompressionProgress subtracts this total to show progress within the current file, so it has
    // to be taken before the add begins.
    Placement.FileStart = s.TotalUncompressed;
    int32_t ok;
    if (Memory) {
      TMemBufInfo buf{reinterpret_cast<uint8_t*>(const_cast<char*>(Memory->c_str())),
                      Memory->Length(), Memory->Length()};
      buf.Flags = bufFixed;
      ok = CabinetAddMemory(s, buf, PackName, 0, CabCompressLzx, 21);
    } else {
      ok = CabinetAddFile(s, Source, PackName, 0, CabCompressLzx, 21);
    }
    if (!ok) {
      // Cancelling also makes the add fail, because the progress callback returns -1. That is no
      // error to report, so the function just returns false.
      if (ProgressStatus != ProgressCancelled) {
        char b[64];
        std::snprintf(b, sizeof b, " (cabinet error %d, system error %d)", s.Error.Code,
                      s.Error.Type);
        BuildError(Str("Building error"),
                   Str("The file:|n") + Source + "|ncannot be added to its cabinet" + b);
      }
      return false;
    }
  }
  if (CabinetId > 0) {
    TMainStream_Info& T = *BuildTables.OutCabinets;
    int32_t r = OutCabinetRow(CabinetId);
    // Mode 0 gives a remote location that names the URL variable and the packed name. Otherwise
    // the cabinet is expected under the setup path, in the CD subfolder if there is one, matching
    // the position announced in the build notes.
    if (CellInt(T, "@FLD@BuildMapMode", r) == 0) {
      Str record, source;
      WrapInVariableDelimiters(Cell(T, "@FLD@BuildMapS", r), source);
      WriteColonKey(record, Str("Source"), source);
      WriteColonKey(record, Str("Name"), PackName);
      MakeLocationText(lkRemote, record, Str(), Str(), Location);
    } else {
      Str sub, name;
      GetFileOutCDSub(sub);
      GetFileNamePart(Cell(T, "@FLD@FullOutPath", r), name);
      Str ref = Wrapped("@SETUPPATH");
      if (!sub.Empty()) ref = ref + "\\" + sub;
      ref = ref + "\\" + name;
      MakeLocationText(lkCabinet, PackName, ref, Str(), Location);
    }
  } else if (!(Flags & bfDiskClasses)) {
    // A main cabinet that does not span needs no name, so the packed name alone locates the entry.
    MakeLocationText(lkMainCabinet, PackName, Str(), Str(), Location);
  } else if (measuring) {
    // While measuring, the session's current cabinet stands in for the real one, as nothing has
    // been placed yet.
    Str name;
    GetFileNamePart(row->Session->Info.CurrentCabinet, name);
    MakeLocationText(lkCabinet, PackName, Wrapped("@@CABPATH") + "\\" + name, Str(), Location);
  } else {
    // The marker has to end the location, because CompleteSplitLocations recognises pending lines
    // by their ending.
    MakeLocationText(lkCabinet, PackName, Str(PendingCabinet), Str(), Location);
  }
  // The suffix sets measured locations apart from those of the final pass.
  if (measuring) Location += " (Temp)";
  return true;
}

void ReserveFirstDiskSpace(int32_t Size) {
  if (TCabinetSessionRow* r = SessionOf(0)) CabinetReservePlaceholder(*r->Session, Size);
}

// Flushes and closes the sessions in table order, the main cabinet first. After a cancel the
// remaining sessions are closed without a flush, and the result is false. One failed cabinet does
// not stop the others from being written, but it makes the result false too.
bool WriteCabinets() {
  bool ok = true, cancelled = ProgressStatus == ProgressCancelled;
  for (size_t i = 0; i < CabinetSessions.size(); ++i) {
    TCabinetSessionRow& r = CabinetSessions[i];
    if (r.CabId == 0 || !r.Session) continue;
    if (!cancelled) {
      Str shown;
      if (i > 0) ProgressLogTitledLine(Str("Writing cabinet"), r.OutName, shown);
      // The status is read again because the flush itself can be cancelled through the progress
      // callback, and then no error is shown.
      if (!CabinetFlushSession(*r.Session) && ProgressStatus != ProgressCancelled) {
        char b[64];
        std::snprintf(b, sizeof b, " (cabinet error %d, system error %d)", r.Session->Error.Code,
                      r.Session->Error.Type);
        BuildError(Str("Building error"), Str("The cabinet cannot be written:|n") + r.OutName + b);
        ok = false;
      }
    }
    CabinetCloseSession(*r.Session);
  }
  // Only the sessions go; the placement reports stay for CompleteSplitLocations, which needs what
  // this flush has just reported.
  CabinetSessions.clear();
  return ok && ProgressStatus != ProgressCancelled;
}

int32_t CompressionProgress(TFCISession&, uint32_t, uint32_t TotalUncompressed,
                            int32_t CurrentSourceSize, intptr_t) {
  if (ProgressStatus == ProgressCancelled) return -1;
  if (CurrentProgressWindow()) {
    // With FileStart at 5,000,000, a total of 5,300,000 and a source of 1,200,000 bytes, the gauge
    // shows 300,000 of 1,200,000. The clamp holds it within the file, and an empty source counts
    // as 1 so the gauge's maximum is never zero.
    int64_t done = int64_t(TotalUncompressed) - Placement.FileStart;
    int32_t total = std::max(CurrentSourceSize, 1);
    SetCompressionGauge(int32_t(std::clamp<int64_t>(done, 0, total)), total);
    CheckProgressMessages();
  }
  // Handling messages can cancel the build, so the status is tested again and the writer stops at
  // this call, not the next.
  return ProgressStatus == ProgressCancelled ? -1 : 0;
}

int32_t MainCabinetCount() {
  return Placement.Cabinets;
}

// Replaces each pending location in the files map with the entry's first cabinet. It must follow
// WriteCabinets, since the writer settles placements only when flushing. If any entry has no
// recorded cabinet, all such names are reported together and FilesMap is left unchanged.
bool CompleteSplitLocations(Str& FilesMap) {
  std::string_view v = FilesMap.View();
  std::string out, missing;
  out.reserve(v.size());
  Str ref = Wrapped("@@CABPATH");
  while (!v.empty()) {
    size_t n = v.find("\r\n");
    std::string_view line = v.substr(0, n);
    // The last line may lack a line break; the rest is then empty and the loop ends after it.
    v = n == std::string_view::npos ? std::string_view() : v.substr(n + 2);
    size_t eq = line.find('=');
    if (eq != std::string_view::npos && line.ends_with(PendingCabinet)) {
      std::string pack(line.substr(0, eq));
      // The lookup uses the same upper-case key as FilePlaced, so a difference in ASCII case does
      // not lose the entry.
      auto it = Placement.FirstCabinet.find(UpperKey(Str(pack)));
      if (it == Placement.FirstCabinet.end()) {
        missing += "|n" + pack;
        continue;
      }
      Str loc;
      MakeLocationText(lkCabinet, Str(pack), ref + "\\" + it->second, Str(), loc);
      out += pack;
      out += '=';
      out += loc.View();
    } else {
      out += line;
    }
    // Each line kept is ended with a break, so the completed map ends with one even if the
    // original did not.
    out += "\r\n";
  }
  if (!missing.empty()) {
    BuildError(Str("Building error"), Str("No cabinet holds:") + Str(missing));
    return false;
  }
  FilesMap = Str(out);
  return true;
}
