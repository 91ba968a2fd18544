/*
 * Runs the help store functions on real cabinets, plain copies and project files in a folder under
 * ZUD_BINARY_DIR. Damaged input is made from a good Save output by cutting it short or adding
 * bytes behind its end, and each test then checks what was kept. The fixture removes files left by
 * earlier runs and resets the global HelpStores after each test.
 */
#include "ui/main/help/UZUD_181_HelpStores.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "cabinet/CabUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Const.h"
#include "text/Memory.h"

namespace {

// The mark that builds the side keys of a chapter: two behind the key give its title, three its
// joined fields, and one in front its search text.
const std::string S1 = "\xA7";

std::string ReadAll(const std::string& Path) {
  // A missing file reads as an empty string, so a comparison with real content fails instead of
  // passing unnoticed.
  std::ifstream F(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), {});
}
void WriteAll(const std::string& Path, std::string_view Bytes) {
  // The stream is a temporary, closed at the end of the statement, so the next line can already
  // read the whole file. Binary mode keeps line ends as they are.
  std::ofstream(Path, std::ios::binary)
      .write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}
bool WriteCabinet(const std::string& Path, const char* Entry, std::string_view Bytes) {
  TMemBufInfo B;
  InitByteBuf(B);
  SetBufSize(B, static_cast<int32_t>(Bytes.size()));
  if (!Bytes.empty()) memcpy(B.Data, Bytes.data(), Bytes.size());
  Str P(Path);
  const bool Ok = CabinetCompressString(P, Str(Entry), B);
  ClearBuf(B);
  return Ok;
}

THelpStore Chapters() {
  THelpStore St;
  St.Write("C_Introduction", "{\\rtf1 Welcome}");
  St.Write("C_Introduction" + S1, "Introduction");
  St.Write("C_Introduction" + S1 + S1, "Welcome title");
  St.Write("C_Alias", "");
  // C_Alias has no text of its own; the third field sends readers to C_Introduction, while the
  // title below stays its own.
  St.Write("C_Alias" + S1 + S1 + S1, JoinHelpFields({"", "", "C_Introduction", "", ""}));
  St.Write("C_Alias" + S1 + S1, "Alias title");
  return St;
}

class HelpStoresTest : public ::testing::Test {
protected:
  void SetUp() override {
    BindCabinetEngine();
    // A Windows path: the cabinet writer names its temporary files by it.
    char Full[MAX_PATH] = {};
    GetFullPathNameA((std::string(ZUD_BINARY_DIR) + "/ui/main/helpstores_test").c_str(), MAX_PATH,
                     Full, nullptr);
    Dir = Full;
    CreateDirectoryA(Dir.c_str(), nullptr);
    Init = Dir + "/Init";
    CreateDirectoryA(Init.c_str(), nullptr);
    // CreateDirectoryA leaves an existing folder with its contents, so an earlier run's files
    // would otherwise be loaded as this test's.
    for (const char* F : {"HLPHTM.ifn", "HLPHIM.ifn", "IMPNMS.ifn", "HLPHTM.ifn.bak"})
      DeleteFileA((Init + "/" + F).c_str());
    // Left behind when the save test stops halfway; while it exists, no ".bak" can be written.
    RemoveDirectoryA((Init + "/HLPHTM.ifn.bak.tmp").c_str());
  }
  // ProjectHelpBuffer is not part of HelpStores and is not reset here; the import test empties it
  // itself.
  void TearDown() override { HelpStores = THelpStores{}; }
  std::string Dir, Init;
};

TEST_F(HelpStoresTest, InitCabinetsLoadAndADamagedOneStaysEmpty) {
  ASSERT_TRUE(WriteCabinet(Init + "/HLPHTM.ifn", "TEXT", Chapters().Save()));
  // Imported names: a chain with bytes behind its end.
  ASSERT_TRUE(WriteCabinet(Init + "/IMPNMS.ifn", "TEXT", Chapters().Save() + "junk"));
  LoadHelpStores(Str(Dir));
  // The key was written as "C_Introduction": lookups ignore case.
  EXPECT_EQ(HelpStores.Builder.Read("c_introduction"), "{\\rtf1 Welcome}");
  EXPECT_EQ(HelpStores.Builder.FileName, Dir + "\\Init\\HLPHTM.ifn");
  // Four stray bytes behind the chain are enough to refuse the whole store, chapters before them
  // included.
  EXPECT_TRUE(HelpStores.ImportedNames.Empty());
  EXPECT_TRUE(HelpStores.Images.Empty()); // no file
  // The settings grids' help rows read through the alternative source.
  BindHelpStores();
  Str Title, Text;
  ASSERT_TRUE(ReadHelpTopic(HelpStores.Builder, Str("C_Alias"), Title, Text));
  EXPECT_EQ(Title, Str("Alias title"));
  // "Welcome" stands only in C_Introduction's text, so finding it proves the alternative was
  // followed.
  EXPECT_NE(std::string(Text.View()).find("Welcome"), std::string::npos);
  EXPECT_FALSE(ReadHelpTopic(HelpStores.Builder, Str("C_None"), Title, Text));
}

TEST_F(HelpStoresTest, SaveWritesThePlainCopyAndTheCabinetAndAFailedWriteKeepsTheOld) {
  THelpStore St = Chapters();
  St.FileName = Init + "\\HLPHTM.ifn";
  Str Error;
  ASSERT_TRUE(SaveHelpStoreFiles(St, true, Error)) << Error.c_str();
  EXPECT_EQ(ReadAll(Init + "/HLPHTM.ifn.bak"), St.Save());
  THelpStore Back;
  ASSERT_EQ(ReadCabinetHelpStore(Str(St.FileName), Str("TEXT"), Back), THelpStoreResult::Ok);
  // The Ok above would also come back for a cabinet that can't be extracted; this comparison shows
  // that the chapters really went through it.
  EXPECT_EQ(Back.Save(), St.Save());
  // The temporary name is taken by a folder: the write fails, the old copy stays.
  ASSERT_TRUE(CreateDirectoryA((Init + "/HLPHTM.ifn.bak.tmp").c_str(), nullptr));
  const std::string Before = ReadAll(Init + "/HLPHTM.ifn.bak");
  St.Write("C_New", "x");
  // Compressed is false, so the plain copy is the only file this save tries to write.
  EXPECT_FALSE(SaveHelpStoreFiles(St, false, Error));
  EXPECT_NE(std::string(Error.View()).find("HLPHTM.ifn.bak"), std::string::npos);
  EXPECT_EQ(ReadAll(Init + "/HLPHTM.ifn.bak"), Before);
  RemoveDirectoryA((Init + "/HLPHTM.ifn.bak.tmp").c_str());
  // A store without a file (the project's) writes nothing.
  THelpStore Project = Chapters();
  EXPECT_TRUE(SaveHelpStoreFiles(Project, true, Error));
}

TEST_F(HelpStoresTest, RevertReadsThePlainCopyOrRefusesADamagedOne) {
  THelpStore St;
  St.FileName = Init + "\\HLPHTM.ifn";
  St.Write("Keep", "me");
  Str Error;
  // Twenty bytes cut the chain off in the middle, so the load fails and Store must keep "Keep".
  WriteAll(Init + "/HLPHTM.ifn.bak", Chapters().Save().substr(0, 20));
  EXPECT_FALSE(RevertHelpStoreFile(St, Error));
  EXPECT_FALSE(Error.Empty());
  EXPECT_EQ(St.Read("Keep"), "me");
  WriteAll(Init + "/HLPHTM.ifn.bak", Chapters().Save());
  ASSERT_TRUE(RevertHelpStoreFile(St, Error)) << Error.c_str();
  // A revert replaces the store and doesn't merge: a chapter missing from the copy is gone.
  EXPECT_FALSE(St.Has("Keep"));
  // Chapters() writes no search text, so this entry can only come from the rebuild during the
  // revert.
  EXPECT_NE(St.Read(S1 + "C_Introduction").find("Welcome"), std::string::npos);
  THelpStore Cab;
  ASSERT_EQ(ReadCabinetHelpStore(Str(St.FileName), Str("TEXT"), Cab), THelpStoreResult::Ok);
  EXPECT_EQ(Cab.Save(), St.Save());
  THelpStore NoFile;
  EXPECT_FALSE(RevertHelpStoreFile(NoFile, Error));
  EXPECT_EQ(Error, Str("This control doesn't allow plain saves."));
}

TEST_F(HelpStoresTest, ImportTakesTheProjectHelpOnlyWhenItReadsWhole) {
  auto Project = [&](const std::string& Name, std::string_view Help) {
    TMemBufInfo C;
    InitByteBuf(C);
    // Help is packed as given, so a fault put into it sits in the store's bytes and not in the
    // container around them.
    PutContainerBuffer(C, Help.data(), static_cast<int32_t>(Help.size()), pcCompress,
                       Str("PRJHELP"));
    const std::string Path = Dir + "/" + Name;
    WriteAll(Path,
             std::string_view(reinterpret_cast<const char*>(C.Data), static_cast<size_t>(C.Size)));
    ClearBuf(C);
    return Str(Path);
  };
  HelpStores.Project.Write("Old", "help");
  // Brings the buffer in line with the store, as if the old help had come from a project.
  PutProjectHelp();
  Str Error;
  EXPECT_FALSE(ImportProjectHelpFile(Project("bad.zud", Chapters().Save() + "x"), Error));
  EXPECT_FALSE(Error.Empty());
  EXPECT_EQ(HelpStores.Project.Read("Old"), "help");
  EXPECT_FALSE(ImportProjectHelpFile(Str(Dir + "/missing.zud"), Error));
  EXPECT_EQ(HelpStores.Project.Read("Old"), "help");
  ASSERT_TRUE(ImportProjectHelpFile(Project("good.zud", Chapters().Save()), Error))
      << Error.c_str();
  EXPECT_FALSE(HelpStores.Project.Has("Old"));
  EXPECT_EQ(HelpStores.Project.Read("C_Introduction" + S1), "Introduction");
  // The project's help buffer (written into PRJHELP) follows.
  TakeProjectHelp();
  // TakeProjectHelp clears the store and loads it from the buffer, so this passes only if the
  // import wrote the buffer too.
  EXPECT_EQ(HelpStores.Project.Read("C_Introduction" + S1), "Introduction");
  // The buffer is global and would carry this help into later tests.
  SetBufSize(ProjectHelpBuffer, 0);
}

} // namespace
