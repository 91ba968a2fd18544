// Data payloads read from the preset's own ZUD_Data.ifd.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "project/UZUD_181_ImportExport.h"
#include "runtime/DataFileLayout.h"
#include "sys/FilesUt.h"

namespace {

// Binary mode keeps CR LF and zero bytes as they are on disk. A missing file reads as an empty
// string, so a test that relies on the content has to check for that itself.
std::string ReadAll(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the global data folder at the built binaries for one test and empties it afterwards, so
// that no later test inherits the setting.
struct PayloadTest : ::testing::Test {
  void SetUp() override { ProgramDataFolder = Str(ZUD_BINARY_DIR "/bin"); }
  void TearDown() override { ProgramDataFolder = Str(); }
};

} // namespace

TEST_F(PayloadTest, ExtractedImagesEqualTheProgramsByteForByte) {
  const struct {
    const char* Block;
    const char* Image;
  } cases[] = {{DataBlockStub, ZUD_STUB_IMAGE},
               {DataBlockMain, ZUD_MAIN_IMAGE},
               {DataBlockUninstaller, ZUD_UNINSTALLER_IMAGE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Block);
    std::string image = ReadAll(c.Image);
    // Without this floor an image that could not be read would reach the comparisons as an empty
    // string.
    ASSERT_GT(image.size(), 1024u);

    Str text;
    ASSERT_TRUE(ReadDataPayload(Str(c.Block), text));
    EXPECT_EQ(std::string(text.View()), image);

    Str path;
    ASSERT_TRUE(ExtractDataPayload(Str(c.Block), path));
    Str name;
    GetFileNamePart(path, name);
    EXPECT_EQ(name[0], '~');
    EXPECT_EQ(ReadAll(path.c_str()), image);
    // A read-only file cannot be deleted by a plain Windows call; the attribute makes
    // DeleteTempFile show that it forces the removal.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteTempFile(path));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

TEST_F(PayloadTest, MissingBlockOrFileGivesNothing) {
  // The old contents must vanish: a failed read or extraction has to leave an empty result, never
  // the caller's earlier value.
  Str text("old"), path("old");
  EXPECT_FALSE(ReadDataPayload(Str("mzu"), text)); // names compare exactly
  EXPECT_TRUE(text.Empty());
  EXPECT_FALSE(ExtractDataPayload(Str("__.7"), path));
  EXPECT_TRUE(path.Empty());

  // Here the data file itself cannot be found, whereas the cases above fail on the block name.
  // Both kinds of failure must look the same to the caller.
  ProgramDataFolder = Str(ZUD_BINARY_DIR "/no-such-folder");
  EXPECT_FALSE(ReadDataPayload(Str(DataBlockMain), text));
  EXPECT_TRUE(text.Empty());
}

// ---- Saving and loading files ----

#include "project/ProjectHost.h"
#include "project/UZUD_181_Const.h"
#include "project/UZUD_181_GridFields_defs.h"
#include "project/UZUD_181_ImportExport_host.h"
#include "project/UZUD_181_Utils_texts.h"

namespace {

// Runs the real save and load code on disk, with the host callbacks replaced by ones that record
// the modified mark, the error messages and the log lines in the fixture.
struct ProjectFilesWinTest : ::testing::Test {
  std::string Dir;
  bool Modified = false;
  std::vector<std::string> Errors, LogLines;

  void SetUp() override {
    // Both hosts are reset before anything else, so callbacks left by an earlier test cannot be
    // reached while the tables are created.
    ResetProjectHost();
    ResetImportExportHost();
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    Dir = std::string(ZUD_BINARY_DIR) + "\\project\\ie_win_test";
    CreateDirectoryA((std::string(ZUD_BINARY_DIR) + "\\project").c_str(), nullptr);
    CreateDirectoryA(Dir.c_str(), nullptr);
    // The callbacks capture this fixture, so they must not outlive it; TearDown resets both hosts
    // for that reason.
    ProjectHost.SetModified = [this](bool M) { Modified = M; };
    ProjectHost.ProgressLogLine = [this](const Str& Line) {
      LogLines.emplace_back(Line.View());
      return true;
    };
    ImportExportHost.MsgError = [this](const Str& Title, const Str& Text) {
      Errors.push_back(std::string(Title.View()) + ": " + std::string(Text.View()));
    };
    // One known title and one file record are enough for the load test to tell restored data from
    // data that was never cleared.
    PrjInfoText = Str("[DEFAULT]\r\nTitle=Saved\r\n");
    Info_Files.Stream->AppendRecord(nullptr);
  }
  // Undoes SetUp in reverse order: the tables go first, then the constants, then the hosts.
  void TearDown() override {
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetImportExportHost();
    ResetProjectHost();
  }
  std::string Path(const char* Name) { return Dir + "\\" + Name; }
};

// Truncates what is there, so the file holds exactly Data afterwards.
void WriteAll(const std::string& Path, const std::string& Data) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Data;
}

} // namespace

TEST_F(ProjectFilesWinTest, SaveAndLoadThroughFiles) {
  std::string path = Path("saved.zud");
  // The target already exists and is read-only, so the save must replace a protected file and not
  // merely create a new one.
  WriteAll(path, "an older file");
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  MarkProjectModified();
  ASSERT_TRUE(Modified);
  ASSERT_TRUE(SaveProject(Str(path.c_str()), 0));
  EXPECT_FALSE(Modified);
  EXPECT_TRUE(Errors.empty());
  // The four bytes are the little-endian 32-bit number 5, the length of "NOTES". The explicit size
  // 4 is needed because the literal contains zero bytes.
  EXPECT_EQ(ReadAll(path).substr(0, 4), std::string("\x05\0\0\0", 4)); // "NOTES"

  // Memory is emptied before loading, so the title and the record count can only come from the
  // file.
  PrjInfoText = Str();
  Info_Files.Stream->Clear();
  LoadProject(Str(path.c_str()));
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title")), Str("Saved"));
  EXPECT_EQ(Info_Files.Stream->RecordCount(), 1);
  Str notes;
  // The second save overwrites the file just loaded, and the notes are then read from disk on
  // their own, without loading the project.
  ProjectNotes = Str("noted");
  ASSERT_TRUE(SaveProject(Str(path.c_str()), 0));
  ReadFileNotes(Str(path.c_str()), notes);
  EXPECT_EQ(notes, Str("noted"));

  // Loading a missing project reports through MsgError exactly once; the saves and the load before
  // it must have added no message.
  LoadProject(Str(Path("missing.zud").c_str()));
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Error!: The specified project has not been found!");
  DeleteFileA(path.c_str());
}

TEST_F(ProjectFilesWinTest, ASaveThatCannotCompleteKeepsTheOldFileAndTheModifiedMark) {
  std::string path = Path("held.zud");
  WriteAll(path, "the user's last good copy");
  // Held open without sharing: it can be neither replaced nor deleted.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // If the file were not really held, the save would succeed and the test would prove nothing.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  MarkProjectModified();
  EXPECT_FALSE(SaveProject(Str(path.c_str()), 0));
  // The handle must be closed before ReadAll, since its share mode of 0 would block that open as
  // well.
  CloseHandle(held);
  EXPECT_EQ(ReadAll(path), "the user's last good copy");
  EXPECT_TRUE(Modified);
  ASSERT_EQ(Errors.size(), 1u);
  // Only the start of the message and of the last log line is compared, as the rest may vary with
  // the cause of the failure.
  EXPECT_EQ(Errors[0].rfind("Error!: ", 0), 0u);
  ASSERT_FALSE(LogLines.empty());
  EXPECT_EQ(LogLines.back().rfind("Error: ", 0), 0u);
  // No temporary file is left beside it.
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((Dir + "\\~zd*").c_str(), &fd);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  // Reached with a valid handle only when the expectation above has failed; the search handle
  // still has to be closed then.
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  DeleteFileA(path.c_str());
}
