// Helpers shared by the tests of the project and exchange files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "tables/zlib_com.h"

// A text import's own questions answered as a person would: every language
// offered, the text's texts over the project's, no introduction.
inline void AnswerTextImportQuestions() {
  ImportExportHost.SelectLanguages = [](const Str&, const Str&, const Str& Items, Str& Selected) {
    Selected = Items;
    return true;
  };
  ImportExportHost.AskTextImportMode = [](int32_t, int32_t& Mode) {
    Mode = 6;
    return true;
  };
  ImportExportHost.ShowIntroMessage = [](const Str&, int32_t& Mode) {
    Mode = 0;
    return true;
  };
}

// Data compressed as a compressed entry of a container holds it.
inline std::string Deflate(const std::string& Data) {
  void* out = nullptr;
  int32_t len = 0;
  EXPECT_TRUE(CompressWithProgress(Data.data(), int32_t(Data.size()), out, len));
  std::string r(static_cast<const char*>(out), size_t(len));
  FreeZBlock(out);
  return r;
}
