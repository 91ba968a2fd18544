// The patches on the real runtime images of this preset's data file.
#include <gtest/gtest.h>

#include <string>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/DumpUt.h"

namespace {

// Where a resource's bytes lie within the image.
struct TResource {
  uint32_t Pos = 0, Size = 0;
};

TResource FindResource(const Str& Image, int32_t Type) {
  TResourceToFind find;
  find.Type.Id = Type;
  find.Name.Id = 1;
  TResourceInfo info;
  FindPEResource(Image.c_str(), uint32_t(Image.Length()), find, info);
  // A miss gives size 0, so the size assertions in the tests fail before Pos is used.
  return find.Found ? TResource{info.DataPos, info.DataSize} : TResource{};
}

class RuntimeImages : public ::testing::Test {
protected:
  Str Main;
  void SetUp() override {
    TFileBuildSystem sys(Str(ZUD_BINARY_DIR "/bin"), Str());
    // A fatal failure here keeps the test body from running, so no test works on an image that was
    // not read.
    ASSERT_TRUE(sys.ReadDataPayload(Str("MZm"), Main));
    WriteInfoGlobalInt("PerMachine", 0);
  }
  // Runs after a failed assertion too, so the 1 written by one test cannot reach the next.
  void TearDown() override { WriteInfoGlobalInt("PerMachine", 0); }
};

TEST_F(RuntimeImages, ManifestPatchKeepsTheResourceLengthWithTwoLevels) {
  TResource m = FindResource(Main, 24);
  ASSERT_GT(m.Size, 100u);
  std::string text(Main.c_str() + m.Pos, m.Size);
  size_t at = text.find("<trustInfo");
  ASSERT_NE(at, std::string::npos);
  // A second level word in the text: the patched text is 8 bytes shorter
  // before its four blanks, and must be padded, not copied past its end.
  Str image = Main;
  // Overwrites 22 bytes in place, so the resource keeps its length; the tag only marks a spot
  // inside the text.
  std::memcpy(image.Unique() + m.Pos + at, "\"requireAdministrator\"", 22);
  Str before = image;
  ASSERT_TRUE(PatchManifest(image));
  ASSERT_EQ(image.Length(), before.Length());
  std::string patched(image.c_str() + m.Pos, m.Size);
  EXPECT_EQ(patched.find("requireAdministrator"), std::string::npos);
  size_t first = patched.find("\"highestAvailable\"");
  ASSERT_NE(first, std::string::npos);
  // Two hits are needed: the planted level and one the image already had.
  EXPECT_NE(patched.find("\"highestAvailable\"", first + 1), std::string::npos);
  // Each 22-byte quoted word became an 18-byte one: 2 * 4 = 8 bytes freed, all blanks at the end.
  EXPECT_EQ(patched.substr(patched.size() - 8), std::string(8, ' '));
  // The explicit length makes the comparison run past zero bytes.
  EXPECT_EQ(std::string(image.c_str(), m.Pos), std::string(before.c_str(), m.Pos));
  EXPECT_EQ(std::string(image.c_str() + m.Pos + m.Size),
            std::string(before.c_str() + m.Pos + m.Size));
}

TEST_F(RuntimeImages, ManifestStaysForPerMachineProjectsAndTextsThatWouldGrow) {
  Str image = Main;
  WriteInfoGlobalInt("PerMachine", 1);
  EXPECT_FALSE(PatchManifest(image));
  EXPECT_EQ(image, Main);
  WriteInfoGlobalInt("PerMachine", 0);
  // The same image is accepted now, so the refusal above came from the setting and not from the
  // content.
  ASSERT_TRUE(PatchManifest(image));
  Str once = image;
  EXPECT_FALSE(PatchManifest(image)); // no level left: four more blanks would not fit
  EXPECT_EQ(image, once);
}

TEST_F(RuntimeImages, IconIsReplacedOnlyByDataOfItsOwnSize) {
  TResource icon = FindResource(Main, 3);
  ASSERT_EQ(icon.Size, 744u);
  Str image = Main;
  // One byte short of the icon's 744 is enough for a refusal, and the image must stay untouched.
  EXPECT_FALSE(PatchIconData(image, Str(std::string(743, 'x'))));
  EXPECT_EQ(image, Main);
  ASSERT_TRUE(PatchIconData(image, Str(std::string(744, 'x'))));
  EXPECT_EQ(std::string(image.c_str() + icon.Pos, 744), std::string(744, 'x'));
}

} // namespace
