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

// Opens in binary mode so that no line-end translation changes the bytes to be compared. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The data folder is a global, so it is emptied again after each test; with an empty folder the
// payload functions look beside the running module.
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
    // Guards against a missing image: ReadAll would give an empty string for it, and the
    // comparisons below would have nothing real to compare.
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
    // Windows refuses a plain delete of a read-only file, so this proves that DeleteTempFile
    // clears that obstacle itself.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteTempFile(path));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

TEST_F(PayloadTest, MissingBlockOrFileGivesNothing) {
  // Both start non-empty, so the Empty checks show that a failing call clears its output.
  Str text("old"), path("old");
  EXPECT_FALSE(ReadDataPayload(Str("mzu"), text)); // names compare exactly
  EXPECT_TRUE(text.Empty());
  EXPECT_FALSE(ExtractDataPayload(Str("__.7"), path));
  EXPECT_TRUE(path.Empty());

  ProgramDataFolder = Str(ZUD_BINARY_DIR "/no-such-folder");
  EXPECT_FALSE(ReadDataPayload(Str(DataBlockMain), text));
  EXPECT_TRUE(text.Empty());
}
