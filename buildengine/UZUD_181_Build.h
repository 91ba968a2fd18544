#pragma once
// The build engine: turns the loaded project into the main setup stream,
// the setup script and the output files. Portable: the file system, the
// data file and the questions to the user come through TBuildSystem and
// TBuildHost, which the program (or a test) supplies.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "buildengine/UZUD_181_Script.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "text/Memory.h"
#include "text/strings.h"

// ======================================================================
// Build flags
// ======================================================================

enum : uint32_t {
  bfBuild = 0x1,             // items packed, progress logged
  bfMeasure = 0x100,         // measuring pass: no cabinets written
  bfNoFilesMap = 0x200,      // measuring pass: no [FILES_MAP]
  bfExeAddTest = 0x800,      // the stream itself is the output
  bfCdImage = 0x1000,
  bfNoExtensions = 0x4000,   // extension mode kept off
  bfNoProductQuestion = 0x8000,
  bfCompressed = 0x10000,
  bfCloseAtOnce = 0x20000,
  bfTestBuild = 0x80000,     // file records point to their sources
  bfRemoteHeader = 0x100000,
  bfRemoteBody = 0x200000,
  bfExtensions = 0x400000,
  bfExtensionsRequired = 0x800000,
  bfMainCabinet = 0x4000000,
  bfDiskClasses = 0xF8000000u,
};

// Item flags derived from the pass (BuildMainStream step 22).
enum : uint32_t {
  ifUninstallerNeeded = 0x2,
  ifUninstallRecords = 0x4,
  ifRegistryUninstall = 0x8, // the registry writer's form of 0x4
};

// Kinds of AddInstallItem.
enum : int32_t {
  ikFile = 1,
  ikTempFile = 2,
  ikFont = 4,
  ikFolderRow = 8,
  ikUninstaller = 16,
  ikExecProgram = 32,
};

// ======================================================================
// The project's tables the build reads
// ======================================================================

// The main window fills these with its item tables; null: the table is
// absent (read as empty).
struct TBuildTables {
  TMainStream_Info* Files = nullptr;
  TMainStream_Info* TempFiles = nullptr;
  TMainStream_Info* Fonts = nullptr;
  TMainStream_Info* Links = nullptr;
  TMainStream_Info* Registry = nullptr;
  TMainStream_Info* Executions = nullptr;
  TMainStream_Info* IniEntries = nullptr;
  TMainStream_Info* SpecialChanges = nullptr;
  TMainStream_Info* SupportLibraries = nullptr;
  TMainStream_Info* Images = nullptr;
  TMainStream_Info* Icons = nullptr;
  TMainStream_Info* OutCabinets = nullptr; // the project's output cabinets
  TMainStream_Info* ExtensionCabs = nullptr; // the remote extensions (rows 0 and 1)
  TMainStream_Info* Groups = nullptr;
  TMainStream_Info* Types = nullptr;
  TMainStream_Info* Versions = nullptr;
  TMainStream_Info* UserFields = nullptr;      // [PAGE_USER]
  TMainStream_Info* UserFieldsIntro = nullptr; // [PAGE_INTR]
  TMainStream_Info* SelectionPages[3] = {};
  TMainStream_Info* OptionPages[3] = {};
  // The project's languages, the default one first (Code, Desc).
  TMainStream_Info* Languages = nullptr;
  // Destination folders of the Files, Temporary files and Links pages and
  // the key table of the Registry page, with their predefined rows.
  TMainStream_Info* FolderTables[4] = {};
  int32_t PredefinedFolders[4] = {};
  TUserVariablesPool* Variables = nullptr;
};
extern TBuildTables BuildTables;

// ======================================================================
// The system
// ======================================================================

enum TReadResult : int32_t { rrOk = 0, rrMissing = 1, rrTooLarge = 2, rrNoMemory = 3 };

class TBuildSystem {
public:
  virtual ~TBuildSystem() = default;
  virtual bool FileExists(const Str& Path) = 0;
  // The whole file; rrTooLarge for 2 GB or more.
  virtual TReadResult ReadFile(const Str& Path, Str& Bytes) = 0;
  // -1 when it cannot be read.
  virtual int64_t FileSize(const Str& Path) = 0;
  virtual bool IsPE64File(const Str& Path) = 0;
  // Writes the bytes beside the path and renames them over it; false (and
  // the target untouched) on any failure.
  virtual bool WriteFile(const Str& Path, const void* Data, int64_t Size) = 0;
  // A file of the builder's Init folder; empty when missing.
  virtual bool ReadInitFile(const Str& Name, Str& Text) = 0;
  // A runtime image of the data file ("MZs", "MZm", "MZu").
  virtual bool ReadDataPayload(const Str& Name, Str& Bytes) = 0;
  virtual Str LocalTimeText() = 0;
};
extern TBuildSystem* BuildSystem;

// ======================================================================
// The host: questions, messages and the main window's services
// ======================================================================

// Questions the build asks; each has its own key in the headless host.
enum TBuildQuestion : int32_t {
  bqOverwriteOutput,     // Yes/No
  bqEnableUninstall,     // Ok/Cancel
  bqMissingDefaultTexts, // Keep/Discard
  bqMissingSource,       // Ok/Cancel
  bqPerUserRegistry,     // Ok/Cancel
  bqItemsWithoutGroup,   // Skip all / Assign
};

struct TBuildHost {
  // True for Yes, Ok, Keep, Skip.
  std::function<bool(TBuildQuestion Question, const Str& Title, const Str& Text)> Ask;
  // An error or information box.
  std::function<void(const Str& Title, const Str& Text)> Message;
  // The product-name dialog: false when cancelled.
  std::function<bool(Str& Name)> AskProductName;
  // Part of the main window.
  std::function<void(Str& Text)> ExpandProjectVariables;
  std::function<void(const Str& Path, Str& Resolved)> ResolveItemPath;
  std::function<bool()> IsAddOn;
  std::function<bool()> GetUninstallSupport;
  std::function<void()> SetUninstallSupport;
  std::function<bool()> HasItemsToInstall;
  std::function<bool()> CheckItemTables;
  std::function<int32_t()> GetDebugWord;
  std::function<void()> BuildFolderVariablesSection;
  std::function<void()> RefreshProductInfo;
  std::function<void()> RefreshTextViews;
  std::function<void()> RefreshPagesGrid;
  // The project model's default texts (absent: the texts count as
  // complete).
  std::function<bool(const Str& Text)> HasDialogTexts;
  std::function<void(Str& Text)> CopyDefaultDialogTexts;
  std::function<bool(const Str& Text)> HasUninstallerTexts;
  std::function<void(Str& Text)> CopyDefaultUninstallerTexts;
  std::function<void(Str& Text)> ResolveInheritedVisualProperties;
  // The group check of the items before the script (pass flag 1): the main
  // window assigns or skips items without a group; false when the user
  // cancels the build.
  std::function<bool(uint32_t Flags)> AssignMissingGroups;
  // The debug library DBGWND.DLL of the program folder; empty when absent.
  std::function<void(Str& Bytes)> ReadDebugLibrary;
  // Where a content goes in the roads with cabinets, a CD folder or a
  // remote body (supplied with those roads): 1 placed (Location set), -1
  // failed, 0 not taken (it goes into the stream). Unset: every content
  // goes into the stream.
  std::function<int32_t(uint32_t Flags, int32_t Kind, const Str& Source, const Str& PackName,
                        const Str& Bytes, int32_t CabinetId, Str& Location)>
      PlaceContent;
  // The project's languages, the default one first (names).
  std::function<std::vector<Str>()> ProjectLanguages;
  // The caption the installer's language list shows for a language name
  // (the language table's description); empty: none.
  std::function<Str(const Str& Name)> LanguageCaption;
  // Icon 1 of the project as 4-bit packed bitmap data; empty without one.
  std::function<void(Str& Data)> GetProjectIconData;
  // The exe-add test path (builder preference); empty: none.
  std::function<Str()> ExeAddPath;
  // The build-options dialog: false when cancelled (absent: go on).
  std::function<bool()> AskBuildOptions;
  // Whether the Internet functions can split an address (absent: a
  // scheme, "://" and a host).
  std::function<bool(const Str& Url)> IsValidUrl;
};
extern TBuildHost BuildHost;
// Puts the defaults back: the engine's own routines where it has them
// (the project's languages from BuildTables.Languages, the project model's
// default texts), none for what only the program can answer.
void ResetBuildHost();
// The codes of BuildTables.Languages, the default language first.
std::vector<Str> ProjectLanguageCodes();
// The caption (Desc) of the project language with that code; empty when
// the project has none.
Str ProjectLanguageCaption(const Str& Code);

// ======================================================================
// Build state
// ======================================================================

extern uint32_t BuildFlags;
extern Str SetupScript;
extern Str BuildNotes;

// The main setup stream: the main program's image, a tail marker and the
// blocks. A block name is taken once; the same content under the same name
// is stored once, different contents under one name are an error.
class TMainSetupStream {
public:
  TMainSetupStream();
  ~TMainSetupStream();
  TMainSetupStream(const TMainSetupStream&) = delete;
  void Clear();
  bool Empty() const { return Buf_.Size == 0; }
  // A copy of the bytes.
  Str Bytes() const { return Str(Buf_.Data, Buf_.Size); }
  int32_t Size() const { return Buf_.Size; }
  void SetImage(const Str& Image);
  // The buffer's growth step (the pass sets it so that the buffer grows
  // rarely) and how often it grew since the last Clear.
  void SetGrowth(int32_t Step);
  int32_t Grows() const { return Grows_; }
  // Adds a block unless its name is present. Owner identifies the content
  // (a source path, or empty for the build's own blocks); a name present
  // with another owner fails with Error naming both. Compressed: zlib.
  bool AddBlock(const Str& Name, const Str& Data, bool Compressed, const Str& Owner, Str& Error);
  // Whether a block of DataSize bytes still fits below 2 GB; otherwise
  // Error names What.
  bool Fits(int64_t DataSize, const Str& Name, const Str& What, Str& Error) const;
  bool Has(const Str& Name) const;
  // Names in the order added.
  const std::vector<Str>& Names() const { return Names_; }
  // Marks a name as taken by an item whose content lives elsewhere, so a
  // block of another content cannot take it.
  bool Claim(const Str& Name, const Str& Owner, Str& Error);
  // Replaces the content of the build's own block Name (present).
  bool ReplaceBlock(const Str& Name, const Str& Data, Str& Error);

private:
  TMemBufInfo Buf_;
  int32_t Grows_ = 0;
  std::vector<Str> Names_;
  std::map<std::string, Str> Owners_; // upper-cased name -> owner
};
extern TMainSetupStream MainSetupStream;
// How often the stream of the last build grew.
extern int32_t LastStreamGrows;

// The item map (one per build).
struct TItemMapRow {
  Str Path;
  Str IdS;
  int32_t Info = 0; // 0 Files, 1 Temporary files, 2 Executions, 3 Fonts
  int32_t Ix = 0;
  int32_t IxRef = 0;
  int32_t RefCnt = 0;
  int64_t Size = -1; // bytes of the stored copy once read in this build
};
extern std::vector<TItemMapRow> ItemMap;
void BuildItemMap(uint32_t Flags);
// The map row of a table row (Info as in TItemMapRow), -1 when it has none.
int32_t ItemMapRowOf(int32_t Info, int32_t Ix);
// Path and pack name of an item from the map; true when the stored copy was
// already used in this pass. Marks it used.
bool TakeSharedPack(Str& Path, Str& PackName, int32_t MapRow);
// The row holding the stored copy of a map row (itself or its reference).
TItemMapRow* StoredMapRow(int32_t MapRow);
void ResetItemMapUse();
// The next "#%.5d#" name no item or block has taken.
void NewPackName(Str& Name);
void ResetPackNames();

// ---- Logging of the build ----
void AddBuildNote(const Str& Text);
// Build errors are an "Error: " line (with a window) or a message box.
void BuildError(const Str& Title, const Str& Text);

// ---- Patches of runtime images ----
// The icon resource 1 replaced by Data when the sizes agree.
bool PatchIconData(Str& Image, const Str& Data);
void PatchIcon(Str& Image);
// Per-user projects: requireAdministrator becomes highestAvailable; the
// text keeps the resource's length.
bool PatchManifest(Str& Image);

// ---- Variable writers (setup script and variables texts) ----
void WriteUserFieldVariables(Str& Text, TMainStream_Info& Table, int32_t FirstRow, bool Plain);
void WriteAllFieldVariables(Str& Text, bool Plain);
void WriteFieldVariables4(Str& Text, bool Plain);
void WriteUserVariablePools(Str& Text);
void WriteVariablesSections(Str& Text, bool Plain);
void ResolveItemPlaceholders(Str& Script, Str& Text);

// ---- The passes ----
using TItemProgress = std::function<bool(const Str& Source, int32_t Done, int32_t Total)>;
bool BuildMainStream(uint32_t Flags, const TItemProgress& Callback);
bool WriteFileSections(uint32_t Flags, const TItemProgress& Callback);
void WriteLinksSection(uint32_t Flags);
bool WriteRegistrySection(uint32_t Flags);
void WriteExecutionSections(uint32_t Flags);
void WriteTempExecutionSections(uint32_t Flags);
void WriteIniEntriesSection(uint32_t Flags);
void WriteSpecialChangesSection(uint32_t Flags);
void WriteSupportLibraries();
void WriteDebugLibrary();
void WriteTypesSection(Str& Script);
void WriteGroupsSection(Str& Script);
void WriteImages();

// ---- The driver ----
bool BuildOutput(const Str& Path, const Str& CabinetBase, uint32_t Flags);
bool BuildSingleFile();
bool BuildExeAddTestFile();
bool CheckOutputPath(Str& Path, const std::function<void(Str&)>& AskPath, bool CdWording);
void RegisterCreatedFile(const Str& Path);
void RegisterCreatedFolder(const Str& Path);
bool ReportFileProgress(const Str& Source, int32_t Done, int32_t Total);
void StartBuildLog();
void EndBuildLog(uint32_t Flags);
