// The sample project of the run script, never shipped: the build engine's
// rich fixture less its missing sources, with single-file output in its
// own folder, saved as a project file.
//
//   ZudSampleProject <project.zud>          writes it (sources beside it)
//   ZudSampleProject --check <project.zud>  reads it back and prints what
//                                           it holds
// Exit code 0 done, 1 failed, 2 bad arguments.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "buildengine/testsupport/BuildFixtures.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"

namespace fs = std::filesystem;

namespace {

struct TPair {
  TMainStream_Info* Fixture;
  TMainStream_Info* Project;
  const char* Name;
};

// Rows whose source file is not there: the sample builds as it stands.
void DropMissingSources(TMainStream_Info& T) {
  const int32_t Field = T.Stream->FieldIndexByName(Str("@FLD@FileIn"));
  if (Field < 0) return;
  for (int32_t R = T.Stream->RecordCount() - 1; R >= 0; --R) {
    const Str In = T.Stream->GetString(Field, R);
    if (!In.Empty() && !fs::exists(fs::path(std::string(In.View())))) T.Stream->DeleteRow(R);
  }
}

// The size and time of each source as the builder stores them on adding a
// file: without them its check after opening finds every row out of date
// and asks to refresh a list nothing has changed in.
void StampSourceFacts(TMainStream_Info& T) {
  for (int32_t R = 0; R < T.Stream->RecordCount(); ++R) {
    const Str In = T.Stream->GetStringByName(Str("@FLD@FileIn"), R);
    if (In.Empty() || !fs::is_regular_file(fs::path(std::string(In.View())))) continue;
    const uint32_t Size = GetFileSize32(In);
    T.Stream->SetIntegerByName(Str("@FLD@FileSize"), R, static_cast<int32_t>(Size));
    T.Stream->SetStringByName(Str("@FLD@FileSizeS"), R, Str(std::to_string(Size)));
    SYSTEMTIME Time{};
    if (GetFileSysTime(In, Time, 1)) T.Stream->SetCellByName(Str("@FLD@FileTime"), R, &Time, -1);
    Str Date, Clock;
    GetFileTimeText(In, 4, Date);
    GetFileTimeText(In, 2, Clock);
    T.Stream->SetStringByName(Str("@FLD@FileTimeS"), R,
                              Str(std::string(Date.View()) + " " + std::string(Clock.View())));
  }
}

Str FileOutText() {
  Str V;
  GetFileOut(V);
  return V;
}

void Report() {
  const std::pair<const char*, TMainStream_Info*> Tables[] = {{"files", &Info_Files},
                                                              {"temporary files", &Info_TempFiles},
                                                              {"shortcuts", &Info_Links},
                                                              {"registry", &Info_Regs},
                                                              {"ini entries", &Info_IniEntries},
                                                              {"groups", &Info_Groups},
                                                              {"folders", &Info_FilesFolders}};
  for (const auto& [Name, T] : Tables)
    std::printf("%s %d\n", Name, T->Stream ? static_cast<int>(T->Stream->RecordCount()) : -1);
  // Rows whose stored size and time are those of their source today.
  int Current = 0;
  if (Info_Files.Stream) {
    TMFldStream& T = *Info_Files.Stream;
    for (int32_t R = 0; R < T.RecordCount(); ++R) {
      const Str In = T.GetStringByName(Str("@FLD@FileIn"), R);
      SYSTEMTIME Now{}, Stored{};
      if (!In.Empty() &&
          static_cast<int32_t>(GetFileSize32(In)) == T.GetIntegerByName(Str("@FLD@FileSize"), R) &&
          GetFileSysTime(In, Now, 1) && T.GetCellByName(Str("@FLD@FileTime"), R, &Stored, -1) &&
          std::memcmp(&Now, &Stored, sizeof Now) == 0)
        ++Current;
    }
  }
  std::printf("current files %d\n", Current);
  std::printf("output %s\n", std::string(FileOutText().View()).c_str());
}

} // namespace

int main(int argc, char** argv) {
  const bool Check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !Check) {
    std::fprintf(stderr, "usage: ZudSampleProject [--check] <project.zud>\n");
    return 2;
  }
  const fs::path Path = fs::absolute(argv[Check ? 2 : 1]);
  int Errors = 0;
  ImportExportHost.MsgError = [&Errors](const Str& Title, const Str& Text) {
    ++Errors;
    std::fprintf(stderr, "%s: %s\n", std::string(Title.View()).c_str(),
                 std::string(Text.View()).c_str());
  };
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  if (Check) {
    LoadProject(Str(Path.string()));
    if (Errors) return 1;
    Report();
    return Info_Files.Stream && Info_Files.Stream->RecordCount() > 0 ? 0 : 1;
  }

  const fs::path Dir = Path.parent_path();
  fs::create_directories(Dir);
  TBuildFixture F(Str((Dir / "sample").string()));
  F.MakeRich();
  const TPair Pairs[] = {
      {&F.Files, &Info_Files, "files"},
      {&F.TempFiles, &Info_TempFiles, "temporary files"},
      {&F.Links, &Info_Links, "shortcuts"},
      {&F.Registry, &Info_Regs, "registry"},
      {&F.Executions, &Info_Executions, "executions"},
      {&F.IniEntries, &Info_IniEntries, "ini entries"},
      {&F.SpecialChanges, &Info_SpecialSystemChanges, "system changes"},
      {&F.Groups, &Info_Groups, "groups"},
      {&F.Fonts, &Info_EmbeddedFonts, "fonts"},
      {&F.SupportLibraries, &Info_SupportDLL, "support libraries"},
      {&F.Images, &Info_Images, "images"},
      {&F.FilesFolders, &Info_FilesFolders, "folders"},
      {&F.OutCabinets, &Info_AdditionalCabs, "cabinets"},
      {&F.Versions, &Info_ExVersions, "versions"},
      {&F.ExtensionCabs, &Info_ExtensionCabs, "extension cabinets"},
  };
  DropMissingSources(F.Files);
  DropMissingSources(F.TempFiles);
  StampSourceFacts(F.Files);
  StampSourceFacts(F.TempFiles);
  for (const TPair& P : Pairs) {
    if (!P.Fixture->Stream || !P.Project->Stream) {
      std::fprintf(stderr, "no table: %s\n", P.Name);
      return 1;
    }
    P.Project->Stream->Assign(P.Fixture->Stream.get(), false);
  }
  SetFileOut(Str((Dir / "setup.exe").string()));
  SetFileOutMode(1);
  if (!SaveProject(Str(Path.string()), 0) || Errors) return 1;
  Report();
  return 0;
}
