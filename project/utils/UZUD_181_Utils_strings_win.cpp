/*
 * Sets the screen factor from the high word of the dialog base units, and reads files into
 * strings, by path or by program-folder name.
 */
#include <windows.h>

#include "fonts/FontUt.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"

void InitScreenFactor() {
  ScreenFactor = HIWORD(static_cast<DWORD>(FontUtDialogBaseUnits));
}

void ReadTextFile(const Str& Path, Str& Text) {
  ReadFileToStr(Path, 5, Text);
}

void ReadProgramFile(const Str& Name, Str& Text) {
  Str path;
  GetProgramFilePath(Name, path);
  // An empty path means the name was refused; the caller gets an empty text.
  if (path.Empty()) {
    Text = Str();
    return;
  }
  ReadTextFile(path, Text);
}
