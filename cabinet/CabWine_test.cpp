// Cabinets of the system's cabarc.exe (Wine ships one) read by us, and ours
// read by it: single, with a header reserve, and spanned over disks.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cabinet/CabTestCab.h"

using namespace cabtest;
namespace fs = std::filesystem;

namespace {

// SearchPathA gives 0 only when it finds nothing or fails. A path too long for the buffer gives
// the needed size, which still counts as found, since the path itself is not used.
bool HaveCabarc() {
  char path[MAX_PATH];
  return SearchPathA(nullptr, "cabarc.exe", nullptr, MAX_PATH, path, nullptr) != 0;
}

// Runs cabarc with Arguments in Folder; its exit code, -1 when it did not run.
int Cabarc(const std::string& Folder, const std::string& Arguments) {
  std::string line = "cabarc.exe " + Arguments;
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  HANDLE nul =
      CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  // The child gets the handle only if it is marked inheritable and CreateProcessA is also called
  // with TRUE for inheritance.
  SetHandleInformation(nul, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  si.hStdOutput = si.hStdError = nul;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  // CreateProcessA takes a writable, null-terminated command line, hence the copy.
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  // Folder becomes the child's current directory, so the plain file names in Arguments resolve
  // there.
  BOOL ok = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                           Folder.c_str(), &si, &pi);
  CloseHandle(nul);
  if (!ok) return -1;
  // Stays -1 after a timeout, so a cabarc that hangs for two minutes fails the test instead of
  // blocking it.
  DWORD code = DWORD(-1);
  if (WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0)
    GetExitCodeProcess(pi.hProcess, &code);
  else
    TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return int(code);
}

// Writes the files and returns their contents for comparison. At 150000 bytes a.txt needs five
// 32768-byte blocks, and d.dat covers the empty file.
std::map<std::string, Bytes> SampleFiles(const TempDir& Dir) {
  std::map<std::string, Bytes> files = {{"a.txt", TextBytes(150000, 1)},
                                        {"b.bin", MixedBytes(120000, 2)},
                                        {"c.bin", RandomBytes(50000, 3)},
                                        {"d.dat", {}}};
  for (auto& [name, data] : files) WriteAll(Dir.Path() / name, data);
  return files;
}

std::vector<std::string> CabinetsIn(const TempDir& Dir) {
  std::vector<std::string> cabs;
  for (auto& e : fs::directory_iterator(Dir.Path()))
    if (e.path().extension() == ".cab") cabs.push_back(e.path().string());
  // Directory iteration has no fixed order; sorting makes the extraction attempts repeatable.
  std::sort(cabs.begin(), cabs.end());
  return cabs;
}

} // namespace

TEST(CabWine, WeReadCabinetsOfCabarc) {
  if (!HaveCabarc()) GTEST_SKIP() << "no cabarc.exe on this system";
  // Wine's cabarc spans only some sets correctly; these it does (its sets
  // checked with cabextract when this test was written).
  struct Case {
    const char* Arguments;
    std::vector<std::string> Files;
    bool Spanned;
  } cases[] = {
      {"-m mszip N out.cab a.txt b.bin c.bin d.dat", {"a.txt", "b.bin", "c.bin", "d.dat"}, false},
      {"-m none N out.cab a.txt b.bin c.bin d.dat", {"a.txt", "b.bin", "c.bin", "d.dat"}, false},
      {"-m mszip -s 6144 N out.cab a.txt b.bin c.bin", {"a.txt", "b.bin", "c.bin"}, false},
      {"-m none -d 60000 N p*.cab b.bin", {"b.bin"}, true},
      {"-m mszip -d 60000 N r*.cab a.txt c.bin", {"a.txt", "c.bin"}, true}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.Arguments);
    // A new folder for each case keeps CabinetsIn from picking up another case's cabinets.
    TempDir dir("cabarc");
    auto all = SampleFiles(dir);
    ASSERT_EQ(Cabarc(dir.Path().string(), k.Arguments), 0);
    auto cabs = CabinetsIn(dir);
    ASSERT_FALSE(cabs.empty());
    if (k.Spanned) {
      // Stored without compression, the 120000 bytes of b.bin cannot fit on one 60000-byte disk.
      EXPECT_GE(cabs.size(), 2u);
    }
    for (auto& name : k.Files) {
      bool found = false;
      Bytes out;
      // A file may start in any cabinet of the set, so each is tried until one yields it.
      for (auto& cab : cabs)
        if ((found = ExtractEntry(cab, name, out))) break;
      ASSERT_TRUE(found) << name;
      EXPECT_EQ(out, all[name]) << name;
    }
  }
}

TEST(CabWine, CabarcReadsOurCabinets) {
  if (!HaveCabarc()) GTEST_SKIP() << "no cabarc.exe on this system";
  // The writer takes a limit of 0 as CabDefaultSizeLimit, which gives the unspanned case.
  for (int32_t limit : {0, 65536}) {
    SCOPED_TRACE(limit);
    TempDir dir("ours");
    auto files = SampleFiles(dir);
    TestWriter w(dir / "our.cab", limit, 0);
    for (auto& [name, data] : files) ASSERT_EQ(w.Add(dir / name, name, 1), 1) << name;
    w.Finish();
    if (limit) {
      // Without a second cabinet, this round would not test spanning.
      ASSERT_GE(w.Completed.size(), 2u);
    }
    fs::create_directories(dir.Path() / "x");
    // Only the first cabinet is named; cabarc has to find the others through the next-cabinet
    // names in the headers.
    ASSERT_EQ(
        Cabarc(dir.Path().string(), "X " + fs::path(w.Completed[0]).filename().string() + " x\\"),
        0);
    for (auto& [name, data] : files) EXPECT_EQ(ReadAll(dir.Path() / "x" / name), data) << name;
  }
}
