// The build driver: output paths, the build state, the uncompressed road
// (the main setup stream written as the output) and the build log.
#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Compress.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/DumpUt.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"

namespace {

std::vector<Str> Created, CreatedFolders;

bool WriteExecutable(const Str& Path, Str Bytes) {
  // A stream that outgrew what a string holds never reaches here: the
  // blocks refuse to pass 2 GB.
  // The checksum goes into the bytes before they reach the disk.
  StoreImageChecksum(Bytes.Unique(), uint32_t(Bytes.Length()));
  if (BuildSystem && BuildSystem->WriteFile(Path, Bytes.c_str(), Bytes.Length())) return true;
  BuildError(Str("Error!"), Str("The output file could not be written:|n") + Path);
  return false;
}

int32_t TableRows(TMainStream_Info* T) {
  return T && T->Stream ? T->Stream->RowCount() : 0;
}

} // namespace

void RegisterCreatedFile(const Str& Path) {
  if (BuildSystem && BuildSystem->FileExists(Path)) return;
  Created.push_back(Path);
}

void RegisterCreatedFolder(const Str& Path) {
  if (BuildSystem && BuildSystem->FileExists(Path)) return;
  CreatedFolders.push_back(Path);
}

bool ReportFileProgress(const Str& Source, int32_t Done, int32_t) {
  if (!CurrentProgressWindow()) return true;
  SetProgressFileName(Source);
  SetCompressionGauge(0, 100);
  const bool Going = SetTotalProgress(Done);
  CheckProgressMessages();
  return Going && !(CurrentProgressWindow() && CurrentProgressWindow()->CancelRequested);
}

void StartBuildLog() {
  ShowProgressWindow(pwmBuilding);
  if (!CurrentProgressWindow()) return;
  ProgressLogLine(Str("Started at ") + (BuildSystem ? BuildSystem->LocalTimeText() : Str()));
  ProgressLogSeparator();
  SetTotalMaximum(TableRows(BuildTables.Files) + TableRows(BuildTables.TempFiles));
  CurrentProgressWindow()->View().EnableMainWindow(false);
}

void EndBuildLog(uint32_t Flags) {
  if (!CurrentProgressWindow()) return;
  CompleteTotalProgress();
  bool cancelled = ProgressStatus == ProgressCancelled;
  if (!cancelled && !BuildNotes.Empty()) {
    ProgressLogSeparator();
    ProgressLogLine(Str("Notes:"));
    ProgressLogLine(BuildNotes);
  }
  ProgressLogSeparator();
  if (cancelled) {
    ProgressLogLine(Str("Building cancelled!"));
    GreyProgressGauges();
  } else {
    ProgressLogLine(Str("Finished at ") + (BuildSystem ? BuildSystem->LocalTimeText() : Str()));
  }
  CloseProgressWindow((Flags & bfCloseAtOnce) != 0);
}

bool CheckOutputPath(Str& Path, const std::function<void(Str&)>& AskPath, bool CdWording) {
  if (Path.Empty() && AskPath) AskPath(Path);
  if (Path.Empty()) {
    BuildHost.Message(Str("Error!"), Str("You must enter the output file name!"));
    return false;
  }
  if (!BuildSystem || !BuildSystem->FileExists(Path)) return true;
  Str shown = Path;
  if (shown.Length() > 128) SetStrLength(shown, 128);
  Str text = CdWording ? Str("The installer file:|n") + shown +
                             "|nand the other related files will be overwritten.|nThe Cancel "
                             "command will not be able to restore them.|nDo you want to continue?"
                       : Str("The existing file:|n") + shown +
                             "|nwill be overwritten.|nDo you want to continue?";
  return BuildHost.Ask(bqOverwriteOutput, Str("Warning"), text);
}

bool BuildOutput(const Str& Path, const Str& CabinetBase, uint32_t Flags) {
  // Reset.
  Created.clear();
  CreatedFolders.clear();
  SetupScript = Str();
  ProgressLogText = Str();
  BuildNotes = Str();
  ProgressStatus = 0;
  Pass = TPassState();
  ResetPackNames();
  MainSetupStream.Clear();
  BuildFlags = Flags;
  BuildItemMap(Flags);
  // Extension mode.
  int32_t ext = GetExtensionsMode();
  if ((ext & 4) && !(Flags & bfNoExtensions)) {
    Flags |= bfExtensions;
    // A remote header build takes no required extensions.
    if ((ext & 8) && !(Flags & bfRemoteHeader)) Flags |= bfExtensionsRequired;
  }
  BuildFlags = Flags;
  if ((Flags & bfRemoteHeader) && !(Flags & bfTestBuild)) return BuildRemoteRoad(Flags);
  if (Flags & bfCompressed) return BuildCompressedRoad(Path, CabinetBase, Flags);
  // The uncompressed road: single uncompressed file, tests, exe-add test.
  // The log ends with the flags as passed: an installation test closes its
  // window at once (0x20000), which the road's own bits leave out.
  const uint32_t PassedFlags = Flags;
  Flags &= 0x4C8C001u;
  if ((Flags & bfTestBuild) || !(Flags & bfBuild)) Flags &= ~uint32_t(bfMainCabinet);
  // Without sessions every item goes into the stream.
  Flags &= ~uint32_t(bfMainCabinet);
  BuildFlags = Flags;
  if (Path.Empty()) return false;
  TItemProgress callback;
  if (Flags & bfBuild) {
    StartBuildLog();
    SetProgressTitle(Str("Uncompressed single file"));
    callback = ReportFileProgress;
  }
  // The pass reports its own lack of memory; the output's copy is
  // covered here.
  bool built = BuildMainStream(Flags, callback);
  bool written = false;
  try {
    if (built && !MainSetupStream.Empty() && ProgressStatus != ProgressCancelled) {
      ProgressLogLine(Str("Writing output: ") + Path);
      RegisterCreatedFile(Path);
      written = WriteExecutable(Path, MainSetupStream.Bytes());
      Str exeAdd = BuildHost.ExeAddPath ? BuildHost.ExeAddPath() : Str();
      if (written && !exeAdd.Empty() && !SamePath(exeAdd, Path, 0)) {
        RegisterCreatedFile(exeAdd);
        written = WriteExecutable(exeAdd, MainSetupStream.Bytes());
      }
    }
  } catch (const std::bad_alloc&) {
    BuildHost.Message(
        Str("Error!"),
        Str("The system has not enough memory|nfor completing the building process."));
    written = false;
  }
  LastStreamGrows = MainSetupStream.Grows();
  MainSetupStream.Clear();
  EndBuildLog(PassedFlags);
  if (!built || !written) {
    BuildHost.Message(Str("Error!"), Str("No output file created!"));
    return false;
  }
  return true;
}

bool BuildSingleFile() {
  Str path;
  GetFileOut(path);
  BuildHost.ExpandProjectVariables(path);
  if (!IsAbsolutePath(path, 0) || !CheckOutputPath(path, nullptr, false)) return false;
  return BuildOutput(path, Str(), GetCompression() == 0 ? 0x4010001u : 0x1u);
}

bool BuildExeAddTestFile() {
  Str path = BuildHost.ExeAddPath ? BuildHost.ExeAddPath() : Str();
  if (path.Empty()) return false;
  return BuildOutput(path, Str(), GetCompression() == 0 ? 0x4010801u : 0x801u);
}
