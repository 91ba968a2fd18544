#pragma once
// A short folder name for the running test, for tests that keep files of
// their own under the build tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

// The running test's suite and name hashed into nine characters: its files
// lie at a depth that does not grow with the test's name, so a checkout in
// a deep folder stays within the path lengths the programs under test keep.
// The same test gets the same folder on every run and machine.
inline std::string ShortTestFolderName() {
  const ::testing::TestInfo* I = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string Full = std::string(I->test_suite_name()) + "." + I->name();
  uint32_t H = 2166136261u; // FNV-1a
  for (unsigned char C : Full) {
    H ^= C;
    H *= 16777619u;
  }
  char Name[16];
  std::snprintf(Name, sizeof Name, "t%08x", static_cast<unsigned>(H));
  return Name;
}
