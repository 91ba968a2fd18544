// Notes and thumbnails of exported texts from outside texts: the thumbnail
// is inflated within the cap or left empty.
#include <cstdint>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_impl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 512 * 1024) return 0;
  ProjectInflateLimit = 8 * 1024 * 1024;
  Str text(data, int32_t(size));
  Str notes;
  TTempBuf thumb;
  ReadTextNotes(text, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), notes, thumb.B);
  if (thumb.B.Size > ProjectInflateLimit) __builtin_trap();
  // What was read writes again and reads back the same.
  if (thumb.B.Size > 0) {
    Str again;
    WriteTextNotes(again, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), notes, &thumb.B);
    TTempBuf back;
    Str n2;
    ReadTextNotes(again, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), n2, back.B);
    if (back.B.Size != thumb.B.Size) __builtin_trap();
  }
  return 0;
}
