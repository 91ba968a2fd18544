#pragma once
// The outputs made of cabinets: the compressed single file, the split
// package, the CD image, the exe-add test of a compressed project and the
// remote-extensions package. The cabinet sessions of a build and where each
// content goes; the assembly of the output files; and the staging of every
// file a build writes, so that a build that fails or is cancelled leaves the
// disk as it found it.
#include <cstdint>
#include <memory>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "cabinet/CabUt.h"

// ======================================================================
// Staging
// ======================================================================

// Every file a build writes is written under a temporary name and put in
// place only when the build completes. Files bound for the output folder
// are staged in a folder of their own beside the output (a cabinet set must
// be written under its final names, which its headers carry); any other
// file beside its target. A build that fails or is cancelled removes what
// it staged and the folders it made; a file that was there before is left
// byte for byte.
class TBuildStaging {
public:
  // Starts a build whose main output lies in OutputFolder (empty: none).
  void Begin(const Str& OutputFolder);
  // A temporary path for Target; its folders are made (and remembered) when
  // missing. Empty when no folder can be made.
  Str Stage(const Str& Target);
  // The staging folder beside the output, made when first asked for.
  Str StagingFolder();
  // A file written in the staging folder under its final name.
  void AddStaged(const Str& Temp, const Str& Target);
  // Makes the missing folders of Folder and remembers each.
  bool MakeFolders(const Str& Folder);
  // Puts every staged file in place; false (with the file named) when one
  // cannot be moved.
  bool Commit(Str& Error);
  // Removes what was staged and the folders made, last made first.
  void Rollback();
  const Str& OutputFolder() const { return Output_; }

private:
  struct TEntry {
    Str Temp, Target;
  };
  Str Output_, Folder_;
  std::vector<TEntry> Files_;
  std::vector<Str> Folders_;
};
extern TBuildStaging BuildStaging;

// The folder for the build's own temporary files (the main cabinet of a
// single file or CD image, the packed stream); the main window's work
// folder. Empty: the system's temporary folder.
extern Str BuildWorkFolder;

// ======================================================================
// Cabinet sessions and placement
// ======================================================================

struct TCabinetSessionRow {
  std::unique_ptr<TFCISession> Session;
  int32_t CabId = 0; // 0 none, -1 the main cabinet, > 0 an output cabinet
  Str OutName;       // where the cabinet is put in the end
};

// The build's sessions: row 0 the main cabinet, rows 1.. output cabinets.
extern std::vector<TCabinetSessionRow> CabinetSessions;
// Full paths of every cabinet completed by the builds of this run.
extern std::vector<Str> BuildCabinetNames;

// -1: none, else the byte size limit of a cabinet for the disk class of
// Flags (2147483647 without one).
int32_t DiskClassLimit(uint32_t Flags);
// A path with a drive or network root (or the host's absolute form).
bool IsAbsoluteOutputPath(const Str& Path);
bool OpenCabinetSessions(const Str& BasePath, uint32_t Flags);
int32_t PrepareOutputCabinets(Str& InfoText, bool ShowErrors, uint32_t Flags);
// Places a content in its cabinet and gives its location (kind 1, 2 or 7).
// Source is a file, or Memory when the content is held in memory (Source
// then only names it in the log). False ends the build.
bool AddFileToCabinet(uint32_t Flags, const Str& Source, const Str* Memory, const Str& PackName,
                      Str& Location, int32_t CabinetId);
void ReserveFirstDiskSpace(int32_t Size);
// Flushes and closes every session; false when a cabinet could not be
// written (the reason logged).
bool WriteCabinets();
// The files map with the cabinet of every entry of a spanning set filled
// in from where the writer placed it; false (naming the entries) when one
// has no cabinet.
bool CompleteSplitLocations(Str& FilesMap);
// The "@@@ADDCAB" variables of the output cabinets taken out of the
// project texts again.
void RemoveCabinetVariables();
// How many cabinets the main session completed in this build.
int32_t MainCabinetCount();

// The road of an item's content: where AddInstallItem stores it. Handled
// false: into the main setup stream as usual. Memory is the content when
// it was read (the uninstaller, the sources of roads that read them).
bool PlaceItemContent(uint32_t Flags, int32_t Kind, int32_t CabinetId, const Str& Source,
                      const Str& PackName, const Str* Memory, Str& Location, bool& Handled);
// True when the road only tests the source's existence instead of reading
// it (its content goes to a cabinet or a copy, not into the stream).
bool SourceStaysOnDisk(uint32_t Flags, int32_t Kind, int32_t CabinetId);

// ======================================================================
// Output assembly
// ======================================================================

// "TL", "TX", "BC", "SZ", "MD", "TM" behind the stub.
void WriteStubTexts(Str& Stub, int32_t StreamSize, int32_t Tm, int32_t Md);
// MainSetupStream as the one entry "EXE" of a new cabinet in the work
// folder; false when it could not be made.
bool PackMainStreamCabinet(Str& Path);
// A new cabinet at Path holding each stream under its name.
bool PackStreamsToCabinet(const std::vector<const Str*>& Streams,
                          const std::vector<Str>& Names, const Str& Path);
bool WriteRemotePackageFile(const Str& Stream, const Str& Path);
// The CD icon beside the output; adds icon= to the autorun text.
bool WriteAutorunIcon(const Str& OutputPath, Str& AutorunText);
// The output executable: Head (the stub with its blocks, or the stream)
// then, when DataFile is given, the block "DATA" copied from that file, the
// image checksum over the whole; written to the staged path of Target.
bool WriteOutputFile(const Str& Target, Str Head, const Str& DataFile);

// ======================================================================
// Driver
// ======================================================================

bool BuildCompressedRoad(const Str& Path, const Str& CabinetBase, uint32_t Flags);
bool BuildRemoteRoad(uint32_t Flags);
int32_t CompressionProgress(TFCISession& Session, uint32_t TotalCompressed,
                            uint32_t TotalUncompressed, int32_t CurrentSourceSize,
                            intptr_t UserData);
void DeleteCreatedItems();
bool BuildCommand();
bool BuildSplitPackage();
bool BuildCdImage();
bool BuildRemotePackage();
// The disk class bit of a FileOutSplitSize value.
uint32_t SplitSizeClass(int32_t Size);
// The body stream of a remote build and the paths of its two files.
extern TMainSetupStream BodyStream;
extern Str RemoteHeaderPath, RemoteBodyPath, CdFolder;
// The log of each build the last BuildCommand ran, in order.
extern std::vector<Str> BuildCommandLogs;
