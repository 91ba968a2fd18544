// The file side of project and exchange files: reading whole files,
// writing them safely (a temporary file beside the target, renamed over
// it), deleting and renaming, and the data file's payloads.
#include <windows.h>

#include "project/UZUD_181_ImportExport.h"
#include "runtime/DataFileLayout.h"
#include "sys/FilesUt.h"
#include "sys/SysUt.h"

namespace {

void DataFilePath(Str& Path) {
  Str folder = ProgramDataFolder;
  if (folder.Empty()) {
    Str exe;
    GetModulePath(nullptr, exe);
    GetFolderPart(exe, folder);
  }
  CombinePath(folder, Str(DataFileName), 256, Path);
}

} // namespace

bool ReadDataPayload(const Str& Name, Str& Text) {
  Text = Str();
  Str path;
  DataFilePath(path);
  TMemBufInfo file;
  InitByteBuf(file);
  bool ok = ReadFileToBuf(path, file, fmReadShared) &&
            ReadDataPayloadFrom(file.Data, file.Size, Name, Text);
  ClearBuf(file);
  return ok;
}

bool ExtractDataPayload(const Str& Name, Str& Path) {
  Path = Str();
  Str payload;
  if (!ReadDataPayload(Name, payload)) return false;
  Str temp;
  CreateTempFileName(Str("~"), temp);
  if (temp.Empty()) return false;
  DeleteFileForced(temp);
  if (WriteStrToFile(temp, payload, fmReadWriteCreate) != 0) {
    DeleteFileForced(temp);
    return false;
  }
  Path = temp;
  return true;
}

bool DeleteTempFile(const Str& Path) {
  return DeleteFileForced(Path);
}
