#pragma once
// Test support, never shipped: fixture projects made in code. Item tables
// are created from column definitions as the main window creates them,
// rows are set by column key, texts through the project's setters, sources
// are written to a folder, and an Init folder is made beside them.
#include <memory>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"

// The variable delimiters of the source text (UTF-8) as the project holds
// them (Windows-1252).
std::string Ansi(const std::string& Utf8);

struct TBuildFixture {
  Str Folder;     // the fixture's own folder
  Str Sources;    // Folder\src
  Str InitFolder; // Folder\Init
  TMainStream_Info Files, TempFiles, Links, Registry, Executions, IniEntries, SpecialChanges,
      Groups, FilesFolders, Fonts, SupportLibraries, Images, OutCabinets, Icons, Versions,
      ExtensionCabs;
  TUserVariablesPool Variables;

  // Makes the folder, the tables and the texts; binds BuildTables.
  explicit TBuildFixture(const Str& Folder);
  ~TBuildFixture();
  TBuildFixture(const TBuildFixture&) = delete;

  // A row with these cells set by column key ("@FLD@FileIn=...").
  int32_t AddRow(TMainStream_Info& Table, const std::initializer_list<std::pair<const char*, std::string>>& Cells);
  // A source file of the fixture.
  Str WriteSource(const char* Name, const std::string& Bytes);
  // A data file ZUD_Data.ifd in Folder with the given images (for hosts
  // without the real one).
  void WriteDataFile(const std::string& Main, const std::string& Uninstaller);

  // The rich fixture: duplicate and missing sources, 64-bit rows, folders,
  // temporary files with executions, shortcuts, registry, INI, PATH and
  // WINDIR changes, variables of every pool.
  void MakeRich();
  // The project's languages (the rich fixture has two); the host hands
  // them to the build.
  std::vector<Str> Languages;
  std::vector<Str> LanguageCaptions; // beside Languages
  // Hands the languages and their captions to the build's host.
  void BindLanguages();
  // The rich fixture with a random file of BigSize bytes, output cabinets
  // in CabinetFolder (two sharing files\extra.cab, net.cab at a URL) with a
  // file each, a CD icon, the CD subfolder "files" and the unpack texts.
  void MakeOutputs(const Str& CabinetFolder, int32_t BigSize);
  // A 744-byte icon image (32 x 32, 16 colours) that the build puts over
  // the runtime images' icon; the headless host hands it to the build.
  static std::string IconData();
};
