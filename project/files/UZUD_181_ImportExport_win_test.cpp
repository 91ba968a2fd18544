// Data payloads read from the preset's own ZUD_Data.ifd.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "project/files/ImportExportTestUtil.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "runtime/DataFileLayout.h"
#include "sys/FilesUt.h"

namespace {

// Runs the import and export code against real files on disk: payload blocks, saved projects,
// theme and text files, and the import table of the running executable. The payload tests need
// only ProgramDataFolder, while the project tests use a fixture that builds the item tables, swaps
// the host callbacks for recorders and undoes it all in reverse order. Callbacks, PrjInfoText and
// the Info_ tables are globals, so a test counts on SetUp having reset them. ReadAll opens files
// in binary mode so that comparisons see the exact bytes, and gives an empty string for a file it
// cannot open.
std::string ReadAll(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct PayloadTest : ::testing::Test {
  // The payload functions look for their data file through this global, so a test can make them
  // fail just by pointing it at another folder.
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
    // ReadAll turns a missing image into an empty string, which would equal an empty payload. The
    // size floor rules that out before anything is compared.
    ASSERT_GT(image.size(), 1024u);

    Str text;
    ASSERT_TRUE(ReadDataPayload(Str(c.Block), text));
    // Images contain zero bytes, so both sides are compared by length and not as C strings.
    EXPECT_EQ(std::string(text.View()), image);

    Str path;
    ASSERT_TRUE(ExtractDataPayload(Str(c.Block), path));
    Str name;
    GetFileNamePart(path, name);
    EXPECT_EQ(name[0], '~');
    EXPECT_EQ(ReadAll(path.c_str()), image);
    // Windows refuses to delete a read-only file, so this passes only if DeleteTempFile clears the
    // attribute first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteTempFile(path));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

TEST_F(PayloadTest, MissingBlockOrFileGivesNothing) {
  // Both outputs start with old content, which shows that a failed call empties its result and
  // does not leave stale data behind.
  Str text("old"), path("old");
  EXPECT_FALSE(ReadDataPayload(Str("mzu"), text)); // names compare exactly
  EXPECT_TRUE(text.Empty());
  EXPECT_FALSE(ExtractDataPayload(Str("__.7"), path));
  EXPECT_TRUE(path.Empty());

  ProgramDataFolder = Str(ZUD_BINARY_DIR "/no-such-folder");
  EXPECT_FALSE(ReadDataPayload(Str(DataBlockMain), text));
  EXPECT_TRUE(text.Empty());
}

// ---- Saving and loading files ----

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include <cstring>

namespace {

struct ProjectFilesWinTest : ::testing::Test {
  std::string Dir;
  bool Modified = false;
  std::vector<std::string> Errors, LogLines;

  void SetUp() override {
    ResetProjectHost();
    ResetImportExportHost();
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    // The folder has a fixed name and outlives the run, so tests delete the files they make in it.
    Dir = std::string(ZUD_BINARY_DIR) + "\\project\\ie_win_test";
    // CreateDirectoryA makes one level at a time, so the parent comes first. It fails when the
    // folder exists already, which is why the results are ignored.
    CreateDirectoryA((std::string(ZUD_BINARY_DIR) + "\\project").c_str(), nullptr);
    CreateDirectoryA(Dir.c_str(), nullptr);
    // The callbacks capture this fixture, so TearDown has to reset both hosts before the object
    // goes away.
    ProjectHost.SetModified = [this](bool M) { Modified = M; };
    ProjectHost.ProgressLogLine = [this](const Str& Line) {
      LogLines.emplace_back(Line.View());
      return true;
    };
    ImportExportHost.MsgError = [this](const Str& Title, const Str& Text) {
      // Title and text are joined as "Title: Text", so one comparison checks both.
      Errors.push_back(std::string(Title.View()) + ": " + std::string(Text.View()));
    };
    PrjInfoText = Str("[DEFAULT]\r\nTitle=Saved\r\n");
    // One file record gives the save and load test something to count besides the texts.
    Info_Files.Stream->AppendRecord(nullptr);
  }
  void TearDown() override {
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetImportExportHost();
    ResetProjectHost();
  }
  std::string Path(const char* Name) { return Dir + "\\" + Name; }
};

// Replaces the whole file. Binary mode matters for the data with "\r\n" in it, which text mode
// would write as "\r\r\n".
void WriteAll(const std::string& Path, const std::string& Data) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Data;
}

} // namespace

TEST_F(ProjectFilesWinTest, SaveAndLoadThroughFiles) {
  std::string path = Path("saved.zud");
  WriteAll(path, "an older file");
  // The save has to replace a file that exists and is read-only.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  MarkProjectModified();
  // Without this check, a mark that was never set would look the same as one cleared by the save.
  ASSERT_TRUE(Modified);
  ASSERT_TRUE(SaveProject(Str(path.c_str()), 0));
  EXPECT_FALSE(Modified);
  EXPECT_TRUE(Errors.empty());
  // The length 4 is passed explicitly because the literal contains zero bytes. The value 5, low
  // byte first, matches the five letters of the first entry's name.
  EXPECT_EQ(ReadAll(path).substr(0, 4), std::string("\x05\0\0\0", 4)); // "NOTES"

  // The text and the records are emptied first, so what the checks find below can only have come
  // from the file.
  PrjInfoText = Str();
  Info_Files.Stream->Clear();
  LoadProject(Str(path.c_str()));
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title")), Str("Saved"));
  EXPECT_EQ(Info_Files.Stream->RecordCount(), 1);
  Str notes;
  ProjectNotes = Str("noted");
  ASSERT_TRUE(SaveProject(Str(path.c_str()), 0));
  ReadFileNotes(Str(path.c_str()), notes);
  EXPECT_EQ(notes, Str("noted"));

  LoadProject(Str(Path("missing.zud").c_str()));
  // Exactly one error also proves that the earlier saves and loads reported none.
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
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  MarkProjectModified();
  EXPECT_FALSE(SaveProject(Str(path.c_str()), 0));
  // The handle shares nothing, so ReadAll could not open the file while it is still held.
  CloseHandle(held);
  EXPECT_EQ(ReadAll(path), "the user's last good copy");
  EXPECT_TRUE(Modified);
  ASSERT_EQ(Errors.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(Errors[0].rfind("Error!: ", 0), 0u);
  ASSERT_FALSE(LogLines.empty());
  EXPECT_EQ(LogLines.back().rfind("Error: ", 0), 0u);
  // No temporary file is left beside it.
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((Dir + "\\~zd*").c_str(), &fd);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  DeleteFileA(path.c_str());
}

// ---- Gallery files ----

namespace {

bool SetClipboardText(const char* Text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  // CF_TEXT data ends with a zero, so the terminator is counted and copied too.
  size_t n = strlen(Text) + 1;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n);
  memcpy(GlobalLock(mem), Text, n);
  GlobalUnlock(mem);
  // After a successful call the system owns the memory block, so it is not freed here.
  bool ok = SetClipboardData(CF_TEXT, mem) != nullptr;
  CloseClipboard();
  return ok;
}

// Gives an empty string when the clipboard cannot be opened or holds no text. The text is copied
// before CloseClipboard because the handle belongs to the clipboard.
std::string ClipboardText() {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    out = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

} // namespace

TEST_F(ProjectFilesWinTest, ThemeFilesOfTheGallery) {
  std::string theme = Path("Blue.rvq"), renamed = Path("Navy.rvq"), other = Path("Other.rvq");
  // A file left by an earlier run would block the rename, which refuses to overwrite.
  DeleteFileA(renamed.c_str());
  PrjInfoText = Str("[GLOBAL]\r\nPageTitle=Blue\r\n");
  // The theme is written before the question callback is installed, so the list of questions holds
  // only those asked later.
  ASSERT_TRUE(WriteProjectContainer(Str(theme.c_str()), wmTheme, nullptr, Str(), nullptr));
  std::vector<std::string> asked;
  bool answer = false;
  // The reply is captured by reference, so the test changes the user's answer by assigning the
  // variable.
  ImportExportHost.MsgAskYesNo = [&](const Str&, const Str& Text) {
    asked.emplace_back(Text.View());
    return answer;
  };
  // No: nothing imported. Yes: the looks, and the user's clipboard stays.
  PrjInfoText = Str("[GLOBAL]\r\nPageTitle=Red\r\n");
  EXPECT_FALSE(ConfirmImportTheme(Str(theme.c_str())));
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("PageTitle")), Str("Red"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("'|n" ), std::string::npos);
  EXPECT_NE(asked[0].find(":|n'Blue'|nvisual properties combination?"), std::string::npos);
  answer = true;
  ASSERT_TRUE(SetClipboardText("the user's clipboard"));
  EXPECT_TRUE(ConfirmImportTheme(Str(theme.c_str())));
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("PageTitle")), Str("Blue"));
  EXPECT_EQ(ClipboardText(), "the user's clipboard");
  // An unreadable file ends without a word.
  EXPECT_FALSE(ImportThemeFile(Str(Path("none.rvq").c_str())));

  // Renamed by the name the user gives; never over another file.
  WriteAll(other, "another theme");
  ImportExportHost.AskNewFileName = [&](const Str& Title, const Str&, int32_t) {
    EXPECT_EQ(Title, Str("Renaming theme file"));
    return Str(other.c_str());
  };
  // The chosen name belongs to an existing file, so the rename must fail and leave that file's
  // content alone.
  EXPECT_FALSE(RenameThemeFile(Str(theme.c_str())));
  EXPECT_EQ(ReadAll(other), "another theme");
  ImportExportHost.AskNewFileName = [&](const Str&, const Str&, int32_t) {
    return Str(renamed.c_str());
  };
  EXPECT_TRUE(RenameThemeFile(Str(theme.c_str())));
  // The old path must be gone: the file is moved, not copied.
  EXPECT_EQ(GetFileAttributesA(theme.c_str()), INVALID_FILE_ATTRIBUTES);
  // Removed after the question, read-only or not.
  SetFileAttributesA(renamed.c_str(), FILE_ATTRIBUTE_READONLY);
  answer = false;
  EXPECT_FALSE(RemoveThemeFile(Str(renamed.c_str())));
  EXPECT_NE(GetFileAttributesA(renamed.c_str()), INVALID_FILE_ATTRIBUTES);
  answer = true;
  EXPECT_TRUE(RemoveThemeFile(Str(renamed.c_str())));
  EXPECT_EQ(GetFileAttributesA(renamed.c_str()), INVALID_FILE_ATTRIBUTES);
  // The question shows the file name without folder or extension, so Navy.rvq appears as Navy.
  EXPECT_NE(asked.back().find("remove the file theme:|nNavy|nfrom your system?"),
            std::string::npos);
  DeleteFileA(other.c_str());
}

TEST_F(ProjectFilesWinTest, TextFileOfTheGallery) {
  std::string path = Path("German.rtq");
  WriteAll(path, "[GLOBAL]\r\nPrjTag=ZUD01Prj\r\n[DEFAULT]\r\nTitle^de=Willkommen\r\n");
  int32_t code = Info_LangCatalogue.Stream->FieldIndexByName(Str("Code"));
  int32_t row = Info_LangCatalogue.Stream->AppendRecord(nullptr);
  Info_LangCatalogue.Stream->SetString(0, row, Str("Deutsch"));
  // The code goes into the field named Code, or into column 1 when the catalogue has no such
  // field.
  Info_LangCatalogue.Stream->SetString(code < 0 ? 1 : code, row, Str("de"));
  ImportExportHost.MsgAskYesNo = [](const Str&, const Str&) { return false; };
  EXPECT_FALSE(ConfirmImportTextFile(Str(path.c_str())));
  EXPECT_TRUE(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title^de")).Empty());
  ImportExportHost.MsgAskYesNo = [](const Str&, const Str&) { return true; };
  // The import's own questions, answered as a person would: every language,
  // the text's texts over the project's, no introduction.
  AnswerTextImportQuestions();
  EXPECT_TRUE(ConfirmImportText(Str(path.c_str())));
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title^de")), Str("Willkommen"));
  DeleteFileA(path.c_str());
}

TEST_F(ProjectFilesWinTest, TheProgramsOwnFile) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  Str names;
  GetImportedModuleNames(Str(exe), names);
  std::string n(names.View());
  // The loader names are expected in upper case, whatever case the import table uses.
  EXPECT_NE(n.find("KERNEL32.DLL"), std::string::npos) << n;
  EXPECT_EQ(n.find("kernel32"), std::string::npos);
  // The first and the last match are at the same position only if the module is listed once.
  EXPECT_EQ(n.find("KERNEL32.DLL"), n.rfind("KERNEL32.DLL"));
  // The list is still filled from the call before, so an empty result shows that a missing file
  // clears it.
  GetImportedModuleNames(Str(Path("none.exe").c_str()), names);
  EXPECT_TRUE(names.Empty());
  // The test program carries no list behind a marker; the folder the main
  // window set stays.
  ProgramDataFolder = Str("C:\\Data");
  TTempBuf block;
  EXPECT_FALSE(ReadProgramTailBlock(Str("IMAGES"), block.B));
  EXPECT_EQ(ProgramDataFolder, Str("C:\\Data"));
  // This fixture's TearDown does not touch the folder, so the test clears it itself.
  ProgramDataFolder = Str();
}
