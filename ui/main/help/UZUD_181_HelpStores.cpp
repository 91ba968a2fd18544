/*
 * Moves help stores between memory and their homes: one-entry cabinets with a plain ".bak" copy
 * beside each, the project's help buffer, and the PRJHELP block of another project file. New bytes
 * go through THelpStore::Load, and a store it refuses ends up empty or, for a revert or an import,
 * keeps what it had. The project functions share ProjectHelpBuffer and ProjectHelpTaken:
 * TakeProjectHelp runs once the buffer is filled, and StoreProjectHelp later compares against what
 * was taken. ReadHelpTopic serves the settings grids from the builder's store once BindHelpStores
 * has run.
 */
#include "ui/main/help/UZUD_181_HelpStores.h"

#include <windows.h>

#include <string>

#include "cabinet/CabUt.h"
#include "text/Memory.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Const.h"
#include "tables/UTail.h"
#include "tables/zlib_com.h"
#include "ui/controls/UZUD_181_RtfScan.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"

THelpStores HelpStores;

namespace {

// The view points into B without a copy, so it has to be used before B is cleared or resized. A
// null or empty buffer gives an empty view.
std::string_view ViewOf(const TMemBufInfo& B) {
  return B.Data && B.Size > 0
             ? std::string_view(reinterpret_cast<const char*>(B.Data), static_cast<size_t>(B.Size))
             : std::string_view();
}

bool ReadFileBytes(const Str& Path, std::string& Bytes) {
  const HANDLE H = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER Size{};
  // A file above the store limit is refused here, before Bytes is sized for it.
  bool Ok = GetFileSizeEx(H, &Size) && Size.QuadPart <= THelpStoreLimits{}.MaxSize;
  if (Ok) {
    Bytes.resize(static_cast<size_t>(Size.QuadPart));
    DWORD Got = 0;
    // An empty file counts as read; a short read counts as a failure.
    Ok = Bytes.empty() ||
         (ReadFile(H, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Got, nullptr) &&
          Got == Bytes.size());
  }
  CloseHandle(H);
  return Ok;
}

Str PlainOfRtf(const std::string& Rtf) {
  Str Plain;
  RefusedRtfToPlainText(Str(std::string_view(Rtf)), Plain);
  return Plain;
}

} // namespace

THelpStoreResult ReadCabinetHelpStore(const Str& CabinetFile, const Str& Entry, THelpStore& Store) {
  TMemBufInfo Buffer;
  InitByteBuf(Buffer);
  THelpStoreResult R = THelpStoreResult::Ok;
  // When the extraction fails, R stays Ok and Store is not touched.
  if (CabinetExtractToString(CabinetFile, Entry, Buffer)) R = Store.Load(ViewOf(Buffer));
  ClearBuf(Buffer);
  if (R != THelpStoreResult::Ok) Store.Clear();
  return R;
}

void LoadHelpStores(const Str& ProgramFolder) {
  std::string Init(ProgramFolder.View());
  // "C:\App" and "C:\App\" both lead to "C:\App\Init\"; an empty folder gives the relative
  // "Init\".
  if (!Init.empty() && Init.back() != '\\' && Init.back() != '/') Init += '\\';
  Init += "Init\\";
  struct {
    THelpStore* Store;
    const char* File;
    const char* Entry;
    bool Saved;
  } const Files[] = {{&HelpStores.Images, "HLPHIM.ifn", "IMAGES", true},
                     {&HelpStores.Builder, "HLPHTM.ifn", "TEXT", true},
                     {&HelpStores.ImportedNames, "IMPNMS.ifn", "TEXT", true}};
  for (const auto& F : Files) {
    // Cleared first, since a failed extraction would leave the old chapters in place. The file
    // name is set whether or not the load succeeds, so a later save knows its target.
    F.Store->Clear();
    F.Store->FileName = Init + F.File;
    ReadCabinetHelpStore(Str(F.Store->FileName), Str(F.Entry), *F.Store);
  }
}

bool WriteFileReplacing(const Str& Path, std::string_view Bytes, Str& Error) {
  const std::string Target(Path.View());
  // In the target's own folder, so the final move is a rename within one volume.
  const std::string Temp = Target + ".tmp";
  const HANDLE H = CreateFileA(Temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  bool Ok = H != INVALID_HANDLE_VALUE;
  if (Ok) {
    DWORD Put = 0;
    Ok = Bytes.empty() ||
         (WriteFile(H, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Put, nullptr) &&
          Put == Bytes.size());
    // CloseHandle stands first so that it also runs after a failed write. The file is opened
    // without sharing, and could be neither moved nor deleted while the handle is open.
    Ok = CloseHandle(H) && Ok;
    if (Ok) Ok = MoveFileExA(Temp.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!Ok) DeleteFileA(Temp.c_str());
  }
  if (!Ok) Error = Str("The file \"" + Target + "\" could not be written.");
  return Ok;
}

bool SaveHelpStoreFiles(const THelpStore& Store, bool Compressed, Str& Error, const char* Entry) {
  if (Store.FileName.empty()) return true;
  const std::string Bytes = Store.Save();
  // The plain copy goes first: if it fails, the cabinet is left alone. If the cabinet fails
  // afterwards, the ".bak" already holds the new state.
  if (!WriteFileReplacing(Str(Store.FileName + ".bak"), Bytes, Error)) return false;
  if (!Compressed) return true;
  TMemBufInfo Buffer;
  InitByteBuf(Buffer);
  SetBufSize(Buffer, static_cast<int32_t>(Bytes.size()));
  if (!Bytes.empty()) memcpy(Buffer.Data, Bytes.data(), Bytes.size());
  Str Path(Store.FileName);
  const bool Ok = CabinetCompressString(Path, Str(Entry), Buffer);
  ClearBuf(Buffer);
  if (!Ok) Error = Str("The file \"" + Store.FileName + "\" could not be written.");
  return Ok;
}

bool RevertHelpStoreFile(THelpStore& Store, Str& Error) {
  if (Store.FileName.empty()) {
    Error = Str("This control doesn't allow plain saves.");
    return false;
  }
  std::string Bytes;
  if (!ReadFileBytes(Str(Store.FileName + ".bak"), Bytes)) {
    Error = Str("The file \"" + Store.FileName + ".bak\" could not be read.");
    return false;
  }
  // Loaded into a store of its own, so Store stays as it was until the copy has been read whole.
  THelpStore Read;
  const THelpStoreResult R = Read.Load(Bytes);
  if (R != THelpStoreResult::Ok) {
    Error = Str(Store.FileName + ".bak: " + HelpStoreMessage(R));
    return false;
  }
  // Read has no file name yet; without this the move would wipe Store's, and the save below would
  // write nothing and return true.
  Read.FileName = Store.FileName;
  RebuildSearchTexts(Read,
                     [](const std::string& Rtf) { return std::string(PlainOfRtf(Rtf).View()); });
  Store = std::move(Read);
  // This also rewrites the ".bak", now with the rebuilt search texts. If it fails, the result is
  // false although Store already holds the reverted chapters.
  return SaveHelpStoreFiles(Store, true, Error);
}

namespace {
// The store as it was taken from the project (empty when the store could
// not read the project's bytes): while nothing was written into it, a save
// keeps the project's bytes as they came, read or not.
std::string ProjectHelpTaken;
} // namespace

void TakeProjectHelp() {
  HelpStores.Project.Clear();
  HelpStores.Project.FileName.clear();
  if (HelpStores.Project.Load(ViewOf(ProjectHelpBuffer)) != THelpStoreResult::Ok)
    HelpStores.Project.Clear();
  // The baseline is the store's own Save output and not the raw buffer, so StoreProjectHelp
  // compares like with like. Example: a damaged buffer leaves the store empty and the baseline "";
  // an untouched store gives "" again at save time, and the damaged bytes stay in the buffer.
  ProjectHelpTaken = HelpStores.Project.Empty() ? std::string() : HelpStores.Project.Save();
}

void PutProjectHelp() {
  // An empty store becomes a buffer of size 0, not the saved form of an empty store.
  const std::string Bytes = HelpStores.Project.Empty() ? std::string() : HelpStores.Project.Save();
  SetBufSize(ProjectHelpBuffer, static_cast<int32_t>(Bytes.size()));
  if (!Bytes.empty()) memcpy(ProjectHelpBuffer.Data, Bytes.data(), Bytes.size());
  ProjectHelpTaken = Bytes;
}

void StoreProjectHelp() {
  const std::string Bytes = HelpStores.Project.Empty() ? std::string() : HelpStores.Project.Save();
  if (Bytes == ProjectHelpTaken) return;
  PutProjectHelp();
}

bool ImportProjectHelpFile(const Str& ProjectFile, Str& Error) {
  std::string Bytes;
  // GetContainerEntry takes the length as int32_t, hence the second check.
  if (!ReadFileBytes(ProjectFile, Bytes) || Bytes.size() > INT32_MAX) {
    Error = Str("The file \"" + std::string(ProjectFile.View()) + "\" could not be read.");
    return false;
  }
  TMemBufInfo Help;
  InitByteBuf(Help);
  bool Found = false;
  // Found tells a file without the block from one whose block can't be unpacked. With neither
  // Found nor Got, Read stays empty, R stays Ok and the import succeeds with an empty project
  // help.
  const bool Got = GetContainerEntry(Bytes.data(), static_cast<int32_t>(Bytes.size()),
                                     Str("PRJHELP"), true, Help, &Found);
  THelpStore Read;
  THelpStoreResult R = THelpStoreResult::Ok;
  if (Got) R = Read.Load(ViewOf(Help));
  ClearBuf(Help);
  if (Found && !Got) {
    // More than a project file holds, or a damaged block.
    TTailBlockInfo Info;
    // Measured only to choose the message: a block that inflates past its entry limit is reported
    // with its size, anything else as damaged.
    int64_t Size = 0;
    if (TailFindBlock(Bytes.data(), static_cast<int32_t>(Bytes.size()), Str("PRJHELP"), Info, 0) &&
        MeasureInflatedSize(Info.DataAddress, Info.DataLength, EntryLimit(Str("PRJHELP")), Size) ==
            isOver)
      Error =
          Str("The project help of \"" + std::string(ProjectFile.View()) + "\" was not taken: " +
              std::string(EntryLimitMessage(Str("PRJHELP"), Size).View()) + ".");
    else
      Error = Str("The project help of \"" + std::string(ProjectFile.View()) + "\" is damaged.");
    return false;
  }
  if (R != THelpStoreResult::Ok) {
    Error = Str(std::string(ProjectFile.View()) + ": " + HelpStoreMessage(R));
    return false;
  }
  // Replaced only now that the new help was read whole.
  HelpStores.Project = std::move(Read);
  HelpStores.Project.FileName.clear();
  // Updates the buffer and the baseline together, so a following StoreProjectHelp finds nothing
  // changed.
  PutProjectHelp();
  return true;
}

bool ReadHelpTopic(const THelpStore& Store, const Str& Key, Str& Title, Str& Text) {
  const std::string K(Key.View());
  if (K.empty()) return false;
  std::string Source = K;
  // Only the text comes from the alternative chapter; the title stays that of Key. The step is
  // taken once, so an alternative named by the alternative chapter is not followed.
  const std::string Alternative = SplitHelpFields(Store.Read(HelpFieldsKey(K)))[hfAlternative];
  if (!Alternative.empty()) Source = Alternative;
  const std::string Rtf = Store.Read(Source);
  const std::string T = Store.Read(HelpTitleKey(K));
  // A chapter with either a title or a text counts as present. On false, Title and Text keep what
  // the caller had in them.
  if (Rtf.empty() && T.empty()) return false;
  Title = Str(T);
  Text = Rtf.empty() ? Str() : PlainOfRtf(Rtf);
  return true;
}

void BindHelpStores() {
  // The store is looked up at each call, so chapters loaded later are seen without binding again.
  HelpTopicSource.ReadTopic = [](const Str& Key, Str& Title, Str& Text) {
    return ReadHelpTopic(HelpStores.Builder, Key, Title, Text);
  };
}
