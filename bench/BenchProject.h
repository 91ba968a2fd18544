// The bench project the project-file, road and build timings share: file
// rows spread over 500 folders and about 10 MB of installer texts (50 pages
// of 100 texts in each language).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "project/items/UZUD_181_GridFields_defs.h"

namespace BenchProject {

// Source of row R when the caller makes no real files.
inline std::string PlainSource(int32_t R) {
  char B[96];
  std::snprintf(B, sizeof B, "C:\\Build\\Product\\data\\part%03d\\file%06d.dat", int(R % 500),
                int(R));
  return B;
}

// Appends Rows file rows to the files table: output name, folder and the
// source Source gives (a size too when WithSize).
inline void AddFileRows(int32_t Rows, const std::function<std::string(int32_t)>& Source,
                        bool WithSize) {
  TMFldStream& T = *Info_Files.Stream;
  const int32_t Out = T.FieldIndexByName(Str("@FLD@FileOut"));
  const int32_t Dir = T.FieldIndexByName(Str("@FLD@FileDir"));
  const int32_t In = T.FieldIndexByName(Str("@FLD@FileIn"));
  const int32_t Size = T.FieldIndexByName(Str("@FLD@FileSize"));
  char B[96];
  for (int32_t R = 0; R < Rows; ++R) {
    const int32_t Row = T.AppendRecord(nullptr);
    std::snprintf(B, sizeof B, "file%06d.dat", int(R));
    T.SetString(Out, Row, Str(B));
    std::snprintf(B, sizeof B, "\xAB@T\xBB\\data\\part%03d", int(R % 500));
    T.SetString(Dir, Row, Str(B));
    T.SetString(In, Row, Str(Source(R).c_str()));
    if (WithSize) T.SetInteger(Size, Row, R * 37);
  }
}

// The installer texts in Languages languages, after Head.
inline std::string InfoText(int32_t Languages, const char* Head = "") {
  std::string Info = Head;
  Info.reserve(11 << 20);
  char B[64];
  for (int32_t S = 0; S < 50; ++S) {
    std::snprintf(B, sizeof B, "[PAGE_%02d]\r\n", int(S));
    Info += B;
    for (int32_t K = 0; K < 100; ++K)
      for (int32_t L = 0; L < Languages; ++L) {
        std::snprintf(B, sizeof B, "Text%03d^L%02d=", int(K), int(L));
        Info += B;
        Info += "The installer copies the files of the product into the folder you choose.";
        std::snprintf(B, sizeof B, " (%d/%d)\r\n", int(K), int(L));
        Info += B;
      }
  }
  return Info;
}

} // namespace BenchProject
