// The compressed and remote roads of the build driver and the commands that
// start them. Every file a road writes is staged (UZUD_181_Build_stage.cpp)
// and put in place only when the whole build has succeeded.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Compress.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/UTail.h"
#include "text/Strut.h"

namespace fs = std::filesystem;

// Builds the compressed single-file, split and CD-image outputs and the remote header and body
// package, by running the shared item writers with a placement routine of its own hooked in. A
// command resolves the output path, sets the global paths a road reads and hands flag bits to
// BuildOutput. A road opens staging and the cabinet sessions, lets BuildMainStream fill
// MainSetupStream, writes the cabinets and then composes the output. During that pass, item
// contents are directed to a cabinet, the CD folder or a stream block. Streams, paths and sessions
// are globals, so one build has to end before the next begins.
TMainSetupStream BodyStream;
// Set by the commands before BuildOutput is called. BuildRemoteRoad takes no path argument and
// reads the first two from here, and CopyToCd puts its targets below the third.
Str RemoteHeaderPath, RemoteBodyPath, CdFolder;
// One progress log per build that BuildCommand ran, in running order, failed builds included.
std::vector<Str> BuildCommandLogs;

namespace {

Str FolderOf(const Str& Path) {
  return Str(P(Path).parent_path().string());
}

Str SizeText(int64_t N) {
  return Str(std::to_string(N));
}

// The cabinet of an output-cabinet id as this build writes it: the id of
// the row whose file it shares, when it has a session.
int32_t SessionCabinet(int32_t CabinetId) {
  // The first row with the id decides. If row id 5 has real cabinet 3 and a session with CabId 3
  // is open, the result is 3; with no such session it is 0, which callers read as "no cabinet of
  // its own".
  TMainStream_Info* T = BuildTables.OutCabinets;
  if (CabinetId <= 0 || !T || !T->Stream) return 0;
  for (int32_t row = 0; row < T->Stream->RowCount(); ++row)
    if (T->Stream->GetIntegerByName(Str("@FLD@CabinetId"), row) == CabinetId) {
      int32_t real = T->Stream->GetIntegerByName(Str("@FLD@RealCabinetId"), row);
      for (const TCabinetSessionRow& r : CabinetSessions)
        if (r.Session && r.CabId == real && real > 0) return real;
      return 0;
    }
  return 0;
}

bool HasMainSession() {
  // The first entry stands for the main cabinet and may be present without a session, so both
  // tests are needed.
  return !CabinetSessions.empty() && CabinetSessions[0].Session;
}

// A copy of a file into the CD folder, kept below it whatever the source
// path or the CD subfolder say.
bool CopyToCd(uint32_t Flags, const Str& Source, Str& Location) {
  Str local, rel;
  GetLocalSourceFolder(local);
  Str source = Str(P(Source).lexically_normal().string());
  if (!local.Empty()) {
    AddTrailingSeparator(local, 0);
    CutBasePath(source, local, 0, rel);
  }
  // With no path relative to the source folder, the full path without its root is used:
  // C:\art\logo.png becomes art\logo.png. The loop drops leading separators the root did not
  // cover, so the result stays relative.
  if (rel.Empty()) {
    Str root;
    GetPathRoot(source, 0, root);
    std::string_view v = source.View();
    v.remove_prefix(std::min(v.size(), size_t(root.Length())));
    while (!v.empty() && (v[0] == '\\' || v[0] == '/')) v.remove_prefix(1);
    rel = Str(v);
  }
  Str sub;
  GetFileOutCDSub(sub);
  Str inner = sub.Empty() ? rel : sub + "\\" + rel;
  ReplaceAllText(inner, Str("/"), Str("\\"), 0);
  // The check comes after the subfolder is joined and the separators are unified, because either
  // part could lead out of the folder. It also runs in the measuring pass, so a bad name stops the
  // build before anything is copied.
  if (!IsSafeRelativeName(inner)) {
    BuildError(Str("Building error"), Str("The copy of the file:|n") + Source +
                                          "|nwould leave the CD folder as:|n" + inner);
    return false;
  }
  Str native = inner;
#ifndef _WIN32
  ReplaceAllText(native, Str("\\"), Str("/"), 0);
#endif
  Str target = Str((P(CdFolder) / std::string(native.View())).string());
  // The measuring pass skips the copy but still fills Location below, so the measured script and
  // files map carry the same text as the final ones.
  if (!(Flags & bfMeasure)) {
    Str shown;
    ProgressLogTitledLine(Str("Copying file"), Source, shown);
    RegisterCreatedFile(target);
    Str temp = BuildStaging.Stage(target);
    std::error_code ec;
    if (temp.Empty() ||
        !fs::copy_file(P(Source), P(temp), fs::copy_options::overwrite_existing, ec)) {
      BuildError(Str("Error!"), Str("The file cannot be copied:|n") + Source + "|nto|n" + target);
      return false;
    }
    fs::last_write_time(P(temp), fs::last_write_time(P(Source), ec), ec);
  }
  MakeLocationText(lkPlainFile, Wrapped("@SETUPPATH") + "\\" + inner, Str(), Str(), Location);
  return true;
}

// Closes before clearing, since the list is the only way here to reach the sessions. Afterwards
// HasMainSession and SessionCabinet find none.
void CloseOpenSessions() {
  for (TCabinetSessionRow& r : CabinetSessions)
    if (r.Session) CabinetCloseSession(*r.Session);
  CabinetSessions.clear();
}

// The end of every compressed or remote build: put in place, or take away.
bool FinishStaging(bool Complete) {
  if (Complete && !Cancelled()) {
    Str error;
    if (BuildStaging.Commit(error)) return true;
    BuildError(Str("Error!"), error);
  }
  // Reached on failure, on cancel and after a failed commit. In that last case the road calls
  // FinishStaging(false) once more, so the rollback has to bear being run twice.
  DeleteCreatedItems();
  return false;
}

} // namespace

// Tells beforehand whether an item is taken from its own file instead of from loaded bytes, so its
// tests have to agree with the choices in PlaceItemContent. The uninstaller is excluded because
// PlaceContentOfRoads passes its bytes from memory. In a remote build an item without an open
// cabinet gives false, as its content becomes a stream block.
bool SourceStaysOnDisk(uint32_t Flags, int32_t Kind, int32_t CabinetId) {
  if ((Flags & bfTestBuild) || Kind == ikUninstaller) return false;
  if (SessionCabinet(CabinetId) > 0) return true;
  if ((Flags & bfRemoteHeader)) return false;
  if ((Flags & (bfMainCabinet | bfDiskClasses)) && HasMainSession()) return true;
  return (Flags & bfCdImage) && (Kind == ikFile || Kind == ikFont);
}

// Picks the store for one item: its own cabinet first, then the main cabinet, then the CD folder,
// and otherwise a plain block of a remote build. True with Handled false means that none applies
// and the caller stores the item itself. False means failure. Location stays empty for plain
// blocks, because only the cabinet and CD branches fill it.
bool PlaceItemContent(uint32_t Flags, int32_t Kind, int32_t CabinetId, const Str& Source,
                      const Str& PackName, const Str* Memory, Str& Location, bool& Handled) {
  Handled = false;
  Location = Str();
  if (Flags & bfTestBuild) return true;
  int32_t cabinet = SessionCabinet(CabinetId);
  bool remote = Flags & bfRemoteHeader;
  bool mainCabinet = (Flags & (bfMainCabinet | bfDiskClasses)) && HasMainSession() && !remote;
  bool cd = (Flags & bfCdImage) && (Kind == ikFile || Kind == ikFont);
  if (!cabinet && !remote && !mainCabinet && !cd) return true;
  Handled = true;
  // One name, one content, wherever it is stored: a name the stream holds
  // is taken there (a block added to the stream claims its own).
  bool body = remote && (Flags & bfRemoteBody) && Kind != ikFont;
  Str error;
  bool intoStream = remote && !body && !cabinet;
  // Contents bound for the body are claimed in the main stream too, so header, body, cabinets and
  // CD folder share one set of names.
  if (!intoStream && !MainSetupStream.Claim(PackName, Source, error)) {
    BuildError(Str("Building error"), error);
    return false;
  }
  if (cabinet || mainCabinet)
    return AddFileToCabinet(Flags, Source, Memory, PackName, Location, cabinet);
  if (cd) return CopyToCd(Flags, Source, Location);
  // A remote build stores contents as plain blocks: fonts in the header,
  // the rest in the body when there is one.
  Str shown;
  ProgressLogTitledLine(Str(body || Kind == ikFont ? "Adding to extension" : "Adding to installer"),
                        Source, shown);
  TMainSetupStream& s = body ? BodyStream : MainSetupStream;
  if (!s.AddBlock(PackName, Memory ? *Memory : Str(), false, Source, error)) {
    BuildError(Str("Building error"), error);
    return false;
  }
  return true;
}

namespace {

// The placement of the roads with cabinets, a CD folder or a remote body,
// given to the item writers for the length of a road.
int32_t PlaceContentOfRoads(uint32_t Flags, int32_t Kind, const Str& Source, const Str& PackName,
                            const Str& Bytes, int32_t CabinetId, Str& Location) {
  bool handled = false;
  // Files go into cabinets from their place; what was read comes along.
  const Str* memory = Kind == ikUninstaller || (Flags & bfRemoteHeader) ? &Bytes : nullptr;
  // The item writers get three answers: -1 for a failure, 0 for an item they must store
  // themselves, 1 for one already placed.
  if (!PlaceItemContent(Flags, Kind, CabinetId, Source, PackName, memory, Location, handled))
    return -1;
  return handled ? 1 : 0;
}

// Swaps the placement hook for the length of a scope. Old is initialised before the constructor
// body runs, so it holds the previous hook, and the destructor puts that back on every way out of
// the road, exceptions included.
struct TRoadPlacement {
  decltype(BuildHost.PlaceContent) Old = BuildHost.PlaceContent;
  TRoadPlacement() { BuildHost.PlaceContent = PlaceContentOfRoads; }
  ~TRoadPlacement() { BuildHost.PlaceContent = Old; }
};

} // namespace

void DeleteCreatedItems() {
  BuildStaging.Rollback();
}

// Maps a disk size in bytes to its class bit; each bound belongs to the smaller class. 1213952
// gives 0x20000000 and 1213953 gives 0x40000000. A negative size turns into a large unsigned
// number and so lands in the last class.
uint32_t SplitSizeClass(int32_t Size) {
  uint32_t s = uint32_t(Size);
  if (s <= 0x58800) return 0x8000000;
  if (s <= 0xB2400) return 0x10000000;
  if (s <= 1213952) return 0x20000000;
  if (s <= 1457664) return 0x40000000;
  return 0x80000000u;
}

// Runs the item writers twice: a measuring pass to learn the packed size of the stream, then the
// final pass that fills the cabinets. The output is then put together as stub plus packed stream,
// or as the bare stream under bfExeAddTest. Only a successful FinishStaging(true) makes the result
// true. The early return for a missing stub comes before staging begins, so it has nothing to
// undo.
bool BuildCompressedRoad(const Str& Path, const Str& CabinetBase, uint32_t Flags) {
  const bool exeAdd = Flags & bfExeAddTest, split = Flags & bfDiskClasses,
             cd = Flags & bfCdImage;
  Str stub;
  if (!exeAdd && (!BuildSystem || !BuildSystem->ReadDataPayload(Str("MZs"), stub) ||
                  stub.Empty())) {
    BuildHost.Message(Str("Error!"), Str("Error opening the shell setup file!"));
    return false;
  }
  TRoadPlacement placement;
  BuildStaging.Begin(FolderOf(Path));
  if (cd) CdFolder = FolderOf(Path);
  bool complete = false;
  Str firstCabinet, mainCabinetFolder;
  StartBuildLog();
  try {
    SetProgressTitle(Str(cd ? "CD Image" : split ? "Compressed splitted package"
                                                 : "Compressed single file package"));
    if (!exeAdd) {
      PatchIcon(stub);
      PatchManifest(stub);
    }
    // The main cabinet: a split set is written in the staging folder under
    // its final names; the one cabinet of a single file or CD image goes to
    // the work folder, never beside the output.
    Str baseName = CabinetBase.Empty() ? Path : CabinetBase, ext;
    baseName = Str(P(baseName).filename().string());
    CutFileExt(baseName, ext);
    baseName += ".001";
    mainCabinetFolder = split ? BuildStaging.StagingFolder() : WorkFolder();
    Str base = Str((P(mainCabinetFolder) / std::string(baseName.View())).string());
    if (!split) {
      std::error_code ec;
      // Clears away a cabinet of the same name left in the work folder by an earlier run.
      fs::remove(P(base), ec);
    }
    if (!mainCabinetFolder.Empty() && OpenCabinetSessions(base, Flags)) {
      // Noted right after opening, as the placeholder removal, the output writer, the first-disk
      // check and the cleanup all need this path later.
      firstCabinet = CabinetSessions[0].Session->Info.CurrentCabinet;
      // The measuring pass.
      Str saved = SetupScript;
      bool measured = BuildMainStream(Flags | bfMeasure | bfNoFilesMap, ReportFileProgress);
      ResetItemMapUse();
      SetupScript = saved;
      int32_t measuredSize = MainSetupStream.Size();
      int32_t mapLength = Pass.FilesMap.Length();
      bool reserved = false;
      if (measured && !Cancelled()) {
        if (!exeAdd) WriteStubTexts(stub, measuredSize, 0, 0);
        Str probe;
        std::error_code ec;
        // A failed packing and an unreadable size both end up as -1: file_size returns the largest
        // unsigned value on error, which the cast turns negative.
        int64_t packed = PackMainStreamCabinet(probe) ? int64_t(fs::file_size(P(probe), ec)) : -1;
        fs::remove(P(probe), ec);
        if (packed < 0) {
          BuildError(Str("Error!"), Str("The setup stream cannot be packed."));
        } else if (split) {
          // The files map counts at its plain length, on top of the packed stream, with 1024 bytes
          // to spare. A stub of 200000, a stream of 50000 and a map of 4000 bytes reserve 255024.
          // A sum equal to the limit is refused too, as it would leave no room for cabinet data.
          int64_t reserve = packed + mapLength + 1024 + (exeAdd ? 0 : stub.Length());
          int32_t limit = DiskClassLimit(Flags);
          if (reserve >= limit) {
            BuildError(Str("Building error"),
                       Str("The setup does not fit on the first disk:|nstub ") +
                           SizeText(exeAdd ? 0 : stub.Length()) + " bytes, stream " +
                           SizeText(packed) + " bytes, files map " + SizeText(mapLength) +
                           " bytes;|nthe disk holds " + SizeText(limit) + " bytes.");
          } else {
            ReserveFirstDiskSpace(int32_t(reserve));
            reserved = true;
          }
        } else {
          reserved = true;
        }
      }
      // The measured blocks have to go before the final pass adds its own. The size was read
      // above, while they were still there.
      MainSetupStream.Clear();
      // The final pass.
      bool built = reserved && !Cancelled() && BuildMainStream(Flags, ReportFileProgress);
      // Runs even when the final pass failed or was skipped; the next step needs both results.
      bool written = WriteCabinets();
      if (built && written && !Cancelled()) {
        bool ok = true;
        if (split) {
          // Every entry learns the cabinet the writer put it in.
          ok = CompleteSplitLocations(Pass.FilesMap);
          if (ok) {
            // The map is complete only after the cabinets are written, so the script block is
            // replaced now. It has to happen before the stream is packed below, or the output
            // would carry the earlier script.
            WriteIniKey(SetupScript, Str("FILES_MAP"), Str(), Pass.FilesMap);
            Str error;
            ok = MainSetupStream.ReplaceBlock(Str("[SETUPINFO]"), SetupScript, error);
            if (!ok) BuildError(Str("Building error"), error);
          }
          if (ok) CabinetRemovePlaceholder(firstCabinet);
        } else if (MainCabinetCount() > 1) {
          BuildError(Str("Building error"),
                     Str("The files of the setup pass the 2 GB a single file can hold.|nBuild "
                         "a split package instead."));
          ok = false;
        }
        Str head;
        if (ok && !exeAdd) {
          ProgressLogLine(Str("Compressing output stream"));
          Str exe;
          ok = PackMainStreamCabinet(exe) && BuildSystem->ReadFile(exe, head) == rrOk;
          std::error_code ec;
          fs::remove(P(exe), ec);
          if (!ok) {
            BuildError(Str("Error!"), Str("The setup stream cannot be packed."));
          } else {
            // The packed stream is set aside because head is rebuilt from the stub on.
            Str cab = head;
            head = stub;
            // Behind the unpack texts: "EXE", then the list's end.
            std::string b("\3\0\0\0EXE", 7);
            // The entry is a length-prefixed name followed by the data length, both as four bytes
            // with the lowest first. A packed stream of 70000 bytes (0x11170) gives 70 11 01 00.
            // The name's string is built with an explicit length of 7, since it holds zero bytes.
            uint32_t n = uint32_t(cab.Length());
            b += std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
            head += Str(b);
            head += cab;
            head += Str(std::string(4, '\0'));
          }
        } else if (ok) {
          head = MainSetupStream.Bytes();
          PatchIcon(head);
          PatchManifest(head);
        }
        if (ok && !Cancelled()) {
          ProgressLogLine(Str("Writing output: ") + Path);
          RegisterCreatedFile(Path);
          // A split set passes no cabinet, because its cabinets stay separate files in the staging
          // folder.
          ok = WriteOutputFile(Path, head, split ? Str() : firstCabinet);
        }
        if (ok && split) {
          // The output and the first cabinet share the first disk.
          std::error_code ec;
          // Checks the real sizes, since the reserve was only an estimate from the measuring pass.
          // Here a sum equal to the limit still fits.
          int64_t first = int64_t(fs::file_size(P(firstCabinet), ec));
          int64_t limit = DiskClassLimit(Flags);
          if (ec || head.Length() + first > limit) {
            BuildError(Str("Building error"),
                       Str("The output (") + SizeText(head.Length()) + " bytes) and the first cabinet (" +
                           SizeText(first) + " bytes) do not fit on a disk of " +
                           SizeText(limit) + " bytes.");
            ok = false;
          }
        }
        if (ok && cd && !Cancelled()) {
          Str autorun, name;
          GetFileNamePart(Path, name);
          // Only the file name is entered, without a folder, because Autorun.inf is written next
          // to the output.
          SetIniValue(autorun, Str("AutoRun"), Str("open"), name, &IniSyntaxPlain, 0, 0);
          ok = WriteAutorunIcon(Path, autorun);
          if (ok) {
            ProgressLogLine(Str("Writing autorun informations"));
            Str inf = Str((P(FolderOf(Path)) / "Autorun.inf").string());
            RegisterCreatedFile(inf);
            Str temp = BuildStaging.Stage(inf);
            std::ofstream out(P(temp), std::ios::binary | std::ios::trunc);
            out.write(autorun.c_str(), autorun.Length());
            // Flushing first makes a late write error show in the stream state tested next. The
            // stream closes at the end of this block, before the staged files are put in place.
            out.flush();
            ok = !temp.Empty() && bool(out);
            if (!ok) BuildError(Str("Error!"), Str("The file cannot be written:|n") + inf);
          }
        }
        complete = ok && !Cancelled() && FinishStaging(true);
      }
    }
  } catch (const std::bad_alloc&) {
    BuildHost.Message(Str("Error!"),
                      Str("The system has not enough memory|nfor completing the building process."));
  }
  // Success, failure and lack of memory all come through here. Sessions are closed before the
  // cabinet files are removed and the staging is rolled back.
  CloseOpenSessions();
  // The main cabinet of a single file or CD image lives in the output now.
  if (!split && !firstCabinet.Empty()) {
    std::error_code ec;
    Str name = Str(P(firstCabinet).filename().string()), ext;
    CutFileExt(name, ext);
    // Removes .001, .002 and so on, and stops at the first number that has no file.
    for (int n = 1; n < 1000; ++n) {
      char b[8];
      std::snprintf(b, sizeof b, ".%.3d", n);
      if (!fs::remove(P(mainCabinetFolder) / (std::string(name.View()) + b), ec)) break;
    }
  }
  if (!complete) FinishStaging(false);
  EndBuildLog(Flags);
  MainSetupStream.Clear();
  RemoveCabinetVariables();
  return complete;
}

// Writes the header from MainSetupStream and, with bfRemoteBody, the body from BodyStream. Both
// are staged and put in place by one commit, so a failing body also keeps the new header from
// appearing. One pass is enough, as no disk space has to be reserved.
bool BuildRemoteRoad(uint32_t Flags) {
  if (RemoteHeaderPath.Empty()) return false;
  TRoadPlacement placement;
  BuildStaging.Begin(FolderOf(RemoteHeaderPath));
  BodyStream.Clear();
  bool complete = false;
  // The empty base name means there is no main cabinet file to name here.
  if (OpenCabinetSessions(Str(), Flags)) {
    StartBuildLog();
    SetProgressTitle(Str("Remote extensions package"));
    try {
      bool built = BuildMainStream(Flags, ReportFileProgress);
      bool written = WriteCabinets();
      if (built && written && !Cancelled()) {
        RegisterCreatedFile(RemoteHeaderPath);
        ProgressLogLine(Str("Creating Header file: ") + RemoteHeaderPath);
        bool ok = WriteRemotePackageFile(MainSetupStream.Bytes(), RemoteHeaderPath);
        if (ok && !Cancelled() && (Flags & bfRemoteBody)) {
          RegisterCreatedFile(RemoteBodyPath);
          SetProgressFileName(RemoteBodyPath);
          ProgressLogLine(Str("Creating Body file: ") + RemoteBodyPath);
          ok = WriteRemotePackageFile(BodyStream.Bytes(), RemoteBodyPath);
        }
        complete = ok && !Cancelled() && FinishStaging(true);
      }
    } catch (const std::bad_alloc&) {
      BuildHost.Message(Str("Error!"), Str("The system has not enough memory|nfor completing "
                                           "the building process."));
    }
    CloseOpenSessions();
    MainSetupStream.Clear();
    BodyStream.Clear();
    if (!complete) FinishStaging(false);
    EndBuildLog(Flags);
  } else {
    // Some sessions may have opened before the failure, so they are closed here as well. The log
    // was not started on this branch and is therefore not ended.
    CloseOpenSessions();
    FinishStaging(false);
  }
  RemoveCabinetVariables();
  return complete;
}

// ======================================================================
// Commands
// ======================================================================

namespace {

// Leaves the expanded path in Path even when it returns false. Variables are expanded first, since
// a path may become absolute only through them.
bool OutputPathFrom(void (*Get)(Str&), bool CdWording, Str& Path) {
  Get(Path);
  BuildHost.ExpandProjectVariables(Path);
  return IsAbsoluteOutputPath(Path) && CheckOutputPath(Path, nullptr, CdWording);
}

} // namespace

bool BuildSplitPackage() {
  Str path;
  if (!OutputPathFrom(GetFileOutSplit, false, path)) return false;
  return BuildOutput(path, Str(), SplitSizeClass(GetFileOutSplitSize()) | 0x10001u);
}

bool BuildCdImage() {
  Str path;
  if (!OutputPathFrom(GetFileOutCD, true, path)) return false;
  // Set before the build starts, because items are copied below this folder while the passes run.
  CdFolder = FolderOf(path);
  return BuildOutput(path, Str(), 0x11001u);
}

bool BuildRemotePackage() {
  GetFileOutExtMain(RemoteHeaderPath);
  GetFileOutExtExtra(RemoteBodyPath);
  BuildHost.ExpandProjectVariables(RemoteHeaderPath);
  BuildHost.ExpandProjectVariables(RemoteBodyPath);
  if (!IsAbsoluteOutputPath(RemoteHeaderPath) || !CheckOutputPath(RemoteHeaderPath, nullptr, false))
    return false;
  uint32_t flags = 0x100001u;
  // An empty or relative body path is no error: the package is then built as a header alone, and
  // the contents meant for the body go into the header stream.
  if (!RemoteBodyPath.Empty() && IsAbsoluteOutputPath(RemoteBodyPath)) flags = 0x300001u;
  return BuildOutput(Str(), Str(), flags);
}

bool BuildCommand() {
  BuildCommandLogs.clear();
  if (BuildHost.AskBuildOptions && !BuildHost.AskBuildOptions()) return false;
  auto keepLog = [] { BuildCommandLogs.push_back(ProgressLogText); };
  // This bit makes the remote package the only output; the mode bits below are then not looked at.
  if (GetExtensionsMode() & 0x10) {
    bool ok = BuildRemotePackage();
    keepLog();
    return ok;
  }
  int32_t mode = GetFileOutMode();
  bool ok = true;
  if (mode & fomSingleFile) {
    // The build stands left of && so that it runs even after an earlier one failed; ok only
    // remembers whether all succeeded. With no mode bit set nothing is built and the result is
    // true.
    ok = BuildSingleFile() && ok;
    keepLog();
  }
  if (mode & fomSplit) {
    ok = BuildSplitPackage() && ok;
    keepLog();
  }
  if (mode & fomCDImage) {
    ok = BuildCdImage() && ok;
    keepLog();
  }
  return ok;
}
