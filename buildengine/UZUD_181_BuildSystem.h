#pragma once
// The build's file system over the standard library: the program's own
// data file and Init folder from given folders, outputs written beside
// their target and renamed over it.
#include "buildengine/UZUD_181_Build.h"

class TFileBuildSystem : public TBuildSystem {
public:
  // ProgramFolder holds ZUD_Data.ifd; InitFolder the Init files.
  TFileBuildSystem(const Str& ProgramFolder, const Str& InitFolder)
      : Program_(ProgramFolder), Init_(InitFolder) {}
  bool FileExists(const Str& Path) override;
  TReadResult ReadFile(const Str& Path, Str& Bytes) override;
  int64_t FileSize(const Str& Path) override;
  bool IsPE64File(const Str& Path) override;
  bool WriteFile(const Str& Path, const void* Data, int64_t Size) override;
  bool ReadInitFile(const Str& Name, Str& Text) override;
  bool ReadDataPayload(const Str& Name, Str& Bytes) override;
  Str LocalTimeText() override;

private:
  Str Program_, Init_;
  Str DataFile_; // read once
};
