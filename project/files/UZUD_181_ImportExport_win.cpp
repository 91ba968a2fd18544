// The file side of project and exchange files: reading whole files,
// writing them safely (a temporary file beside the target, renamed over
// it), deleting and renaming, and the data file's payloads.
#include <windows.h>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "runtime/DataFileLayout.h"
#include "sys/DumpUt.h"
#include "sys/FilesUt.h"
#include "sys/SysUt.h"
#include "tables/UTail.h"
#include "text/Exceptions.h"

namespace {

// ProgramDataFolder wins if it is set; otherwise the data file is looked for in the folder of the
// running program.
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
  // The payload is parsed only if the file could be read. The result is kept in ok so that the
  // buffer is released on both outcomes.
  bool ok = ReadFileToBuf(path, file, fmReadShared) &&
            ReadDataPayloadFrom(file.Data, file.Size, Name, Text);
  ClearBuf(file);
  return ok;
}

// The payload is read before a temporary name is made, so an unknown name leaves no file behind.
// Path is set only on success, and the file then belongs to the caller, who removes it with
// DeleteTempFile.
bool ExtractDataPayload(const Str& Name, Str& Path) {
  Path = Str();
  Str payload;
  if (!ReadDataPayload(Name, payload)) return false;
  Str temp;
  CreateTempFileName(Str("~"), temp);
  if (temp.Empty()) return false;
  // Anything already standing under the temporary name is removed before the file is created for
  // writing.
  DeleteFileForced(temp);
  if (WriteStrToFile(temp, payload, fmReadWriteCreate) != 0) {
    // A failed write may leave part of the payload on disk, so the file is removed again.
    DeleteFileForced(temp);
    return false;
  }
  Path = temp;
  return true;
}

bool DeleteTempFile(const Str& Path) {
  return DeleteFileForced(Path);
}

// ======================================================================
// Whole files
// ======================================================================

namespace {

void SystemMessage(uint32_t Code, Str& Text) {
  char buf[512] = {};
  // Inserts are ignored because no arguments are passed for them. System messages end in a line
  // break, which the loop below cuts off so that the text can stand inside a longer message.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           Code, 0, buf, sizeof buf, nullptr);
  while (n > 0 && (buf[n - 1] == '\r' || buf[n - 1] == '\n' || buf[n - 1] == ' ')) --n;
  // With no text for the code, or one that is blank after trimming, the number is shown instead:
  // code 5 would give "Error 5".
  Text = n ? Str(buf, int32_t(n)) : Str("Error ") + IntText(int32_t(Code));
}

} // namespace

bool ReadWholeFileBuf(const Str& Path, TMemBufInfo& Buf) {
  // Emptied before the path is checked, so a caller never sees the bytes of an earlier file after
  // an empty path.
  SetBufSize(Buf, 0);
  if (Path.Empty()) return false;
  // Read shared: the file may be open in another program.
  return ReadFileToBuf(Path, Buf, fmReadShared);
}

// Path itself is not touched until the last step, when the complete temporary file takes its
// place; a failure while writing leaves the old file whole. On failure Error holds the system's
// reason.
bool WriteFileReplacing(const Str& Path, const void* Data, int32_t Size, Str& Error) {
  Error = Str();
  Str temp;
  if (!MakeTempFileBeside(Path, temp)) {
    SystemMessage(GetLastError(), Error);
    return false;
  }
  int32_t rc = WriteFileData(temp, Data, 0, Size, 26);
  if (rc != 0) {
    // A positive result is itself the error code; for a negative one the code is fetched
    // separately. The text is made before the delete, which could change the last error.
    SystemMessage(rc > 0 ? uint32_t(rc) : GetLastFileError(), Error);
    DeleteFileForced(temp);
    return false;
  }
  if (!ReplaceFileWith(temp, Path)) {
    SystemMessage(GetLastError(), Error);
    return false;
  }
  return true;
}

// ======================================================================
// Project files
// ======================================================================

namespace {

// The clean-up of a save or load: runs also when an exception passes.
struct TFileOpScope {
  bool ProgressOpen = false;
  // Matters only while ProgressOpen is set; it is passed on to the call that closes the window.
  bool CloseNow = false;
  bool Loading = false;
  TFileOpScope() { HostNotify(ImportExportHost.BeginWaitCursor); }
  // The progress window goes first, then the commands come back if this was a load, and the wait
  // cursor ends last.
  ~TFileOpScope() {
    if (ProgressOpen) HostNotify(ProjectHost.CloseProgressWindow, CloseNow);
    if (Loading) {
      HostNotify(ImportExportHost.EnableBuildCommands, true);
      HostNotify(ImportExportHost.EnableItemToolButtons, true);
      InterfaceReady = true;
    }
    HostNotify(ImportExportHost.EndWaitCursor);
  }
};

// Called while the caller's TFileOpScope is still alive, so the reason reaches the progress log
// before the window is closed, and then the user in a message.
void ReportWriteError(const Str& Path, const Str& Reason) {
  Str text("The file|n'");
  text += Path;
  text += "'|ncould not be written: ";
  text += Reason;
  HostAnswer(ProjectHost.ProgressLogLine, false, Str("Error: ") + Reason);
  HostNotify(ImportExportHost.MsgError, Str("Error!"), text);
}

} // namespace

bool WriteProjectContainer(const Str& Path, uint32_t Mode, const Str* Text, const Str& Notes,
                           const TMemBufInfo* Thumbnail) {
  // Checked before the empty path, because a text export without a path asks the user for one,
  // while a container without a path is refused.
  if (Mode & wmText) return WriteExportedTextFile(Path, Text, Notes, Thumbnail);
  if (Path.Empty()) return false;
  // Themes and groups are extracts of the project. Only a full save shows progress and, further
  // down, changes the project's path and its modified state.
  const bool full = !(Mode & (wmTheme | wmGroups));
  TFileOpScope scope;
  HostNotify(ImportExportHost.RefreshPagesGrid);
  if (full && HostAnswer(ImportExportHost.SaveCompressed, false)) {
    HostNotify(ProjectHost.ShowSaveProgress);
    HostNotify(ProjectHost.SetProgressTitleFitted, Path);
    scope.ProgressOpen = true;
    scope.CloseNow = HostAnswer(ImportExportHost.AutoCloseSavePrjWnd, false);
  }
  TContainerWrite w;
  w.Mode = Mode;
  w.Notes = Notes;
  w.Thumbnail = Thumbnail;
  TTempBuf container;
  Str error;
  bool ok = false;
  try {
    // An entry over its limit is refused before anything is written.
    if (BuildProjectContainer(w, container.B, &error))
      ok = WriteFileReplacing(Path, container.B.Data, container.B.Size, error);
  } catch (const Exception& e) {
    // An exception becomes an error text like any other failure, so it takes the same way out
    // through ReportWriteError.
    error = Str(e.what());
  } catch (const std::bad_alloc&) {
    error = Str("out of memory");
  }
  HostAnswer(ProjectHost.SetTotalProgress, true, 100);
  if (!ok) {
    // The old file is still there and the project stays modified.
    ReportWriteError(Path, error);
    return false;
  }
  // Reached only once the file is in place, so a failed save never changes the project's path or
  // the list of recent files.
  if (full) {
    HostNotify(ImportExportHost.SetProjectPath, Path);
    HostNotify(ImportExportHost.UpdateCaption);
    HostNotify(ImportExportHost.AddToReopenList, Path);
    MarkProjectUnmodified();
  }
  return true;
}

bool SaveProject(const Str& Path, uint32_t Mode) {
  return WriteProjectContainer(Path, Mode, nullptr, Str(), nullptr);
}

void LoadProject(const Str& Path) {
  InterfaceReady = false;
  HostNotify(ImportExportHost.EnableBuildCommands, false);
  HostNotify(ImportExportHost.EnableItemToolButtons, false);
  TFileOpScope scope;
  // From here on each way out, also the returns for an empty path or an unreadable file, turns the
  // commands and InterfaceReady back on through the scope.
  scope.Loading = true;
  if (Path.Empty()) return;
  HostNotify(ImportExportHost.ProcessMessages);
  TTempBuf file;
  if (!ReadWholeFileBuf(Path, file.B)) {
    HostNotify(ImportExportHost.MsgError, Str("Error!"), Str(MsgProjectNotFound));
    return;
  }
  // Set only after the file was read, so the earlier returns do not close a progress window that
  // belongs to no load.
  scope.ProgressOpen = true;
  scope.CloseNow = HostAnswer(ImportExportHost.AutoCloseOpenPrjWnd, false);
  LoadProjectData(file.B.Data, file.B.Size, Path);
  HostAnswer(ProjectHost.SetTotalProgress, true, 100);
}

void ReadFileNotes(const Str& Path, Str& Notes) {
  // Notes stays empty if the file cannot be read.
  Notes = Str();
  TTempBuf file;
  if (ReadWholeFileBuf(Path, file.B)) ReadContainerNotes(file.B.Data, file.B.Size, Notes);
}

bool WriteExportedTextFile(const Str& Path, const Str* Text, const Str& Notes,
                           const TMemBufInfo* Thumbnail) {
  TFileOpScope scope;
  Str text;
  // A given text is written as it is; with a null Text the current project is exported, and a
  // false result there ends the call before a file is chosen.
  if (Text) {
    text = *Text;
  } else if (!ExportProjectText(text)) {
    return false;
  }
  WriteTextNotes(text, Str("TEXTNOTES"), Str("TEXTTHUMBNAIL"), Notes, Thumbnail);
  Str path = Path;
  if (path.Empty()) {
    Str folder;
    HostNotify(ImportExportHost.GetImpExpTextFolder, folder);
    // The last used folder is handed to the dialog in path, which then returns the chosen file in
    // the same variable.
    path = folder;
    if (!HostAnswer(ImportExportHost.AskSaveFileName, false, Str("Export project text"),
                    Str("ZUD text file (*.rtq)|*.rtq"), Str(".rtq"), path))
      return false;
  }
  Str error;
  // The text holds its thumbnail as a project file does, within the same
  // limit.
  const Str thumbEntry("THUMBNAIL");
  if (Thumbnail && Thumbnail->Size > EntryLimit(thumbEntry))
    error = EntryLimitMessage(thumbEntry, Thumbnail->Size);
  // A thumbnail over the limit has already set the error, so the write is skipped and the size
  // message is reported.
  if (!error.Empty() || !WriteFileReplacing(path, text.Ptr(), text.Length(), error)) {
    ReportWriteError(path, error);
    return false;
  }
  Str folder;
  GetFolderPart(path, folder);
  // The folder is remembered only after a successful write.
  HostNotify(ImportExportHost.SaveImpExpTextFolder, folder);
  return true;
}

bool ConfirmImportTextFile(const Str& Path) {
  // The question comes first, so a refusal costs no reading of the file.
  if (!AskImportTextFile(Path)) return false;
  TTempBuf file;
  if (!ReadWholeFileBuf(Path, file.B)) return false;
  return ImportProjectText(Str(file.B.Data, file.B.Size), itgAll, true);
}

// ======================================================================
// Theme and groups files
// ======================================================================

bool ImportThemeFile(const Str& Path) {
  TTempBuf file;
  if (!ReadWholeFileBuf(Path, file.B)) return false;
  return ImportThemeFileData(file.B.Data, file.B.Size);
}

bool ImportGroupsFile(const Str& Path, int32_t Mode) {
  TTempBuf file;
  if (!ReadWholeFileBuf(Path, file.B)) return false;
  return ImportGroupsFileData(file.B.Data, file.B.Size, Mode);
}

bool ConfirmImportTheme(const Str& Path) {
  return AskImportTheme(Path) && ImportThemeFile(Path);
}

bool RemoveThemeFile(const Str& Path) {
  return AskRemoveTheme(Path) && DeleteFileForced(Path);
}

bool RenameThemeFile(const Str& Path) {
  if (Path.Empty()) return false;
  Str target =
      HostAnswer(ImportExportHost.AskNewFileName, Str(), Str("Renaming theme file"), Path, 1);
  // An empty answer means no new name was given, and a name for the same file leaves nothing to
  // do.
  if (target.Empty() || SamePath(target, Path, 0)) return false;
  // Never over another file: the user's themes stay as they are.
  return MoveFileExA(Path.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

// ======================================================================
// The program's own file
// ======================================================================

namespace {

// List points into the mapping that File holds, so the view must stay mapped as long as the list
// is used; the static in Tail keeps it until the program ends.
struct TProgramTail {
  bool Opened = false;
  TMappedFileInfo File;
  const uint8_t* List = nullptr; // the whole file from its start (null: none)
  int32_t Size = 0;
  ~TProgramTail() { UnmapFile(File); }
};

TProgramTail& Tail() {
  static TProgramTail tail;
  return tail;
}

} // namespace

void OpenProgramTail() {
  TProgramTail& t = Tail();
  if (t.Opened) return;
  // Set before the work starts, so it means tried and not found: after a failure later calls
  // return at once with List still null.
  t.Opened = true;
  Str exe;
  GetModulePath(nullptr, exe);
  // This also settles the folder that DataFilePath uses from then on.
  if (ProgramDataFolder.Empty()) GetFolderPart(exe, ProgramDataFolder);
  if (!MapFileForRead(exe, t.File) || !t.File.View) return;
  const auto* file = static_cast<const uint8_t*>(t.File.View);
  const int32_t size = int32_t(t.File.ViewSize);
  // The list was appended to the program: it lies behind the image's own
  // bytes (megabytes of code and symbols not worth reading at each start).
  // Markers stand at multiples of 4 from the file's start.
  TImageHeaders image;
  // If the headers cannot be read, the search covers the whole file from its start.
  int32_t from = 0;
  // Rounding down to a multiple of 4 keeps the markers aligned as seen from the new start: an end
  // at 1003 gives 1000, so at most three bytes of the image are included.
  if (OpenImageHeaders(file, uint32_t(size), image) == ImageOk)
    from = int32_t(ImageDataEnd(image) & ~3u);
  // Only a file with a tail marker has a list.
  if (TailDataOffset(file + from, size - from) < 0) return;
  t.List = file + from;
  t.Size = size - from;
}

bool ReadProgramTailBlock(const Str& Name, TMemBufInfo& Block) {
  // Opens the tail on first use, so callers need no set-up. Without a list the reader gets a null
  // pointer and size 0.
  OpenProgramTail();
  return ReadTailBlockFrom(Tail().List, Tail().Size, Name, Block);
}

void GetImportedModuleNames(const Str& Path, Str& Names) {
  Names = Str();
  TMappedFileInfo file;
  if (!MapFileForRead(Path, file)) return;
  // Unmaps the file on leaving, after the names have been collected from the view.
  TMappedFileScope scope(file);
  GetImportedModuleNamesFrom(file.View, int32_t(file.ViewSize), Names);
}
