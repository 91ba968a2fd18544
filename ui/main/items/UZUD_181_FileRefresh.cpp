// The reread of the file lists' properties, the repair of missing sources
// and the check after a project is read; the Files menu and the bindings.
#include <windows.h>

#include <cstring>
#include <string>

#include "buildengine/UZUD_181_Compress.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/items/UZUD_181_ItemBars.h"
#include "ui/main/items/UZUD_181_ItemRun.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_EmbeddedFonts.h"
#include "ui/main/project/UZUD_181_InputChecks.h"

namespace {

// The number beside each caption is the answer code that MsgShow hands back. RefreshFileList tests
// for 11, 15 and 16, so a change here must be made there as well.
const TDlgButton MissingSourceButtons[] = {
    {"&Yes", 11}, {"&No", 13}, {"&Find", 16}, {"&Cancel", 15}};

// A row is special when one of the low three bits of its state is set: state 5 gives 5 & 7 = 5 and
// is special, state 8 gives 0 and is not. Both the refresh and the check skip such rows, so no
// source file is looked for.
bool IsSpecialRow(const TMFldStream& T, int32_t Row) {
  return (T.GetIntegerByName(Str("@FLD@State"), Row) & 7) != 0;
}

// An empty path, a path whose attributes can't be read and a folder give false alike.
// RelinkFileSource relies on this when the Find dialog was left without a choice.
bool IsPlainFile(const Str& Path) {
  if (Path.Empty()) return false;
  const DWORD A = GetFileAttributesA(Path.c_str());
  return A != INVALID_FILE_ATTRIBUTES && !(A & FILE_ATTRIBUTE_DIRECTORY);
}

// The source of a row resolved through the search paths; empty when no
// file is there.
Str ResolvedSource(const TMFldStream& T, int32_t Row) {
  Str Resolved;
  // The file test below decides, not the outcome of this call, so a path that resolves to a folder
  // counts as missing too.
  ResolveProjectItemPath(T.GetStringByName(Str("@FLD@FileIn"), Row), Resolved);
  return IsPlainFile(Resolved) ? Resolved : Str();
}

// The refresh and the check run their loops inside a handler, so clicks on Cancel and repaints get
// through only when the loops call this.
void ProcessMessages() {
  if (Application) Application->ProcessMessages();
}

// The main form disabled while a refresh's own progress window is open.
class TProgressScope {
public:
  TProgressScope(TFormMain& Form) : FForm(&Form) {
    // A progress window that is already open belongs to the caller. FOpened then stays false and
    // the destructor leaves both that window and the form as they are.
    if (CurrentProgressWindow()) return;
    ShowProgressWindow(pwmRefreshing);
    FOpened = true;
    if (FForm->HandleAllocated()) EnableWindow(FForm->Handle(), FALSE);
  }
  ~TProgressScope() {
    if (!FOpened) return;
    // The form is enabled before the window is released, because Windows won't activate a disabled
    // window and would bring another one to the front.
    if (FForm->HandleAllocated()) EnableWindow(FForm->Handle(), TRUE);
    ReleaseProgressWindow();
  }
  // A copy would enable the form and release the window a second time.
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;

private:
  TFormMain* FForm;
  bool FOpened = false;
};

std::string Quoted(const Str& Text) {
  // The text is copied into a std::string here, before the temporary from QuoteMessageArg is
  // destroyed at the end of the statement.
  return std::string(QuoteMessageArg(Text).View());
}

// The refresh's question about one missing source: 11 remove, 13 keep,
// 16 find, 15 cancel (Esc keeps the row).
int32_t AskMissingSource(const Str& Source) {
  const std::string Text = "The path:|n" + std::string(DescribeMissingSource(Source).View()) +
                           "|nis no longer valid.|nDo you want to remove it?|n|nIf you press the "
                           "Find button you may find it.|nIf you press the Cancel button you "
                           "will cancel the refresh operation.|n";
  const int32_t R = MsgShow(Str("Invalid file reference"), Str(Text), MissingSourceButtons,
                            IDI_QUESTION, 0, 13, 2);
  return R == 0 ? 13 : R;
}

} // namespace

// Builds one of three texts: an absolute source is named as it stands, a relative one with at most
// one search path is shown as a single joined path, and with more paths the candidates are listed
// by number. The result is message markup in which |n breaks the line, and AskMissingSource puts
// it into its question.
Str DescribeMissingSource(const Str& Source) {
  if (IsAbsolutePath(Source, 0))
    return Str("The absolute path:|n" + Quoted(Source) +
               "|nreferences a file that is not in that location.|n");
  std::vector<Str> Paths;
  if (TMFldStream* T = Info_Paths.Stream.get()) {
    const int32_t Field = T->FieldIndexByName(Str("Value"));
    // A table without the Value field gives index -1, which ends the loop at once and leaves the
    // list empty, as if there were no search paths.
    for (int32_t R = 0; Field >= 0 && R < T->RowCount(); ++R) {
      Str P = T->GetString(Field, R);
      // Variables are expanded in place, so the message shows real folders rather than the
      // variable names stored in the table.
      ExpandProjectVariables(P);
      Paths.push_back(P);
    }
  }
  const std::string Head = "The relative path: \"" + Quoted(Source) + "\"";
  if (Paths.size() <= 1) {
    Str Joined;
    if (Paths.empty())
      Joined = Source;
    else
      CombinePath(Paths[0], Source, PathNoValidate, Joined);
    return Str(Head + "|ncorresponds to the absolute path:|n" + Quoted(Joined) +
               "|nthat doesn|#39t reference a valid file.|n");
  }
  std::string List;
  for (size_t I = 0; I < Paths.size(); ++I) {
    if (I > 0) List += "\r\n";
    // At most six candidates are written, which keeps the message box small. With nine paths the
    // list runs from 0) to 5) and ends with a line of three dots.
    if (I == 6) {
      List += "...";
      break;
    }
    Str Joined;
    CombinePath(Paths[I], Source, PathNoValidate, Joined);
    List += std::to_string(I) + ") " + Quoted(Joined);
  }
  return Str(Head + "|nshould correspond to one of the following absolute paths:|n|n" + List +
             "|n|nbut none of them correspond to a valid file.|n");
}

// Points an existing row at another file. It returns false, before the row is touched, when there
// is no table, the path is no file or AskPathMode is declined; otherwise the result is that of
// FillFileRecord. RefreshFileList takes false as a source that is still missing.
bool RelinkFileSource(TMainStream_Info& List, const Str& Path, int32_t Row) {
  if (!List.Stream || !IsPlainFile(Path)) return false;
  Str Folder;
  GetFolderPart(Path, Folder);
  if (!AskPathMode(Folder)) return false;
  TSetRowInfo Info;
  Info.Source = Path;
  return FillFileRecord(*List.Stream, Info, frfSourceOnly, Row);
}

// Rereads the rows from FirstRow to the end and asks about each missing source. It returns false
// only when cancelled; a negative FirstRow or a list without a table is nothing to do and gives
// true. Rows handled before a cancel keep their changes.
bool RefreshFileList(TFormMain& Form, TMainStream_Info& List, int32_t FirstRow,
                     TRefreshCounters* Counters, const Str& Title) {
  TMFldStream* T = List.Stream.get();
  if (FirstRow < 0 || !T) return true;
  TItemRunScope Run(Form);
  TProgressScope Window(Form);
  // The status is global and may still hold the cancel of an earlier run, which would stop this
  // one at its first row.
  ProgressStatus = 0;
  SetProgressCancelButton(true);
  // Counters let several lists share one gauge. With Offset 40, Total 40 and ten rows, the first
  // row shows 40 of 49 and the last 49 of 49. Without counters the list fills the gauge alone.
  const int32_t Offset = Counters ? Counters->Offset : 0;
  const int32_t Total = Counters ? Counters->Total : 0;
  int32_t Row = FirstRow;
  // The row count is read anew on each pass because rows are deleted inside the loop.
  while (Row < T->RowCount()) {
    // Messages are handled before the status is tested, so a cancel clicked during the previous
    // row takes effect before this one is read.
    ProcessMessages();
    SetFileCheckGauge(Offset + Row, Total + T->RowCount() - 1);
    // A wait box over the window shows the same on its bar.
    WaitBoxSetProgress(Total + T->RowCount() - 1, Offset + Row);
    if (Counters) Counters->Position = Offset + Row;
    // Closing the window meanwhile cancels; the close follows the end.
    if (Form.CloseWanted) ProgressStatus = ProgressCancelled;
    if (ProgressStatus == ProgressCancelled) break;
    if (IsSpecialRow(*T, Row)) {
      ++Row;
      continue;
    }
    const Str Stored = T->GetStringByName(Str("@FLD@FileIn"), Row);
    const Str Resolved = ResolvedSource(*T, Row);
    Str Logged;
    // A missing source is logged as it is stored, since there is no resolved path to show.
    ProgressLogTitledLine(Title, Resolved.Empty() ? Stored : Resolved, Logged);
    if (!Resolved.Empty()) {
      ReadFileProperties(*T, Resolved, false, Row);
      ++Row;
      continue;
    }
    // The row in question is selected so that the user can see it behind the message. Row counts
    // data rows, hence the conversion to a view row.
    if (List.Grid) SelectTableRow(List, DataRowToViewRow(List, 0, Row));
    const int32_t Answer = AskMissingSource(Stored);
    if (Answer == 15) {
      ProgressStatus = ProgressCancelled;
      break;
    }
    if (Answer == 16) {
      Str Name, Chosen;
      GetFileNamePart(Stored, Name);
      OpenFileDialog(Str(std::string("Find: ") + std::string(Name.View())), Str(),
                     Str("All files (*.*)|*.*"), ControlServices.LastAddFilesFolder, Chosen);
      if (!Chosen.Empty()) {
        Str Folder;
        GetFolderPart(Chosen, Folder);
        // The folder is remembered as soon as a file is chosen, even if the relink below is then
        // declined, so the next Find starts there.
        ControlServices.LastAddFilesFolder = Folder;
        StoreFolderSetting(Str(dirImpFiles), Folder);
      }
      // A cancelled dialog leaves Chosen empty, which fails here and leads to the second question
      // like any other unsuccessful relink.
      if (RelinkFileSource(List, Chosen, Row)) {
        ++Row;
        continue;
      }
      Str FileName;
      GetFileNamePart(Stored, FileName);
      // Yes deletes the row and leaves Row alone: after row 2 goes, the former row 3 is the new
      // row 2 and comes next. No keeps the row with its missing source and moves on.
      if (MsgAskYesNo(Str("Warning"),
                      Str("The file \"" + Quoted(FileName) +
                          "\" has again not reference!|nDo you want to remove it from the list?")))
        T->DeleteRow(Row);
      else
        ++Row;
      continue;
    }
    if (Answer == 11)
      T->DeleteRow(Row); // the next row takes its place
    else
      ++Row;
  }
  // Read once, so that the log line and the return value agree whatever the calls in between do to
  // the status.
  const bool Cancelled = ProgressStatus == ProgressCancelled;
  if (Cancelled)
    MarkLogLineCancelled();
  else
    MarkLogLineCompleted();
  SetProgressOkButton(true);
  InvalidateTableGrid(List);
  return !Cancelled;
}

// Returns the first row whose source is missing or differs in size or time from the stored values,
// and -1 if there is none. A cancel also gives -1, so the caller must look at Status to tell the
// two apart. The search stops at the first hit because the refresh rereads from that row to the
// end.
int32_t FindOutdatedFileRow(TFormMain& Form, TMainStream_Info& List, int32_t& Status,
                            TRefreshCounters* Counters, const Str& Message) {
  TMFldStream* T = List.Stream.get();
  if (!T) return -1;
  TItemRunScope Run(Form);
  // Progress goes either to the gauge of the progress window or to a wait box, never to both.
  const bool Gauge = Counters && Counters->UseGauge;
  // Count serves the display and stays fixed; the loop asks the table itself, since handling
  // messages lets other code run between rows.
  const int32_t Count = T->RowCount();
  TWaitBoxScope Box(Status);
  bool BoxOpen = false;
  if (!Gauge) {
    // Only for many rows: over the list while it shows; else where the
    // author looks.
    auto* Grid = dynamic_cast<TDrawGrid*>(List.Grid);
    bool Opened = false;
    if (Grid && Grid->Showing()) {
      Opened = IsManyItems(Count);
      if (Opened) WaitBoxStartForGrid(List, Box);
    } else {
      Opened = WaitBoxStartIfMany(GetMessageOwnerWindow(Form, Grid), Box, true, Count);
    }
    if (Opened) {
      WaitBoxSetTask(Message, Str(), Str());
      // Asks for the box itself rather than trusting Opened, as the updates and the finish below
      // need one that exists.
      BoxOpen = WaitBoxCurrent() != nullptr;
    }
  } else {
    SetProgressSkipButton(true);
    SetFileCheckGauge(0, Count);
  }
  int32_t Found = -1;
  for (int32_t Row = 0; Row < T->RowCount(); ++Row) {
    ProcessMessages();
    if (Gauge) {
      SetFileCheckGauge(Row, Count);
    } else if (BoxOpen) {
      const Str Done(std::to_string(Row)), All(std::to_string(Count));
      WaitBoxSetStatus(&Done, &All, nullptr);
      WaitBoxSetProgress(Count, Row);
    }
    // A cancel can come from the wait box, the progress window or the closing of the form. All
    // three end up in Status, the one value the caller tests.
    if (Status == ProgressCancelled || (Gauge && ProgressStatus == ProgressCancelled) ||
        Form.CloseWanted) {
      Status = ProgressCancelled;
      break;
    }
    if (IsSpecialRow(*T, Row)) continue;
    const Str Resolved = ResolvedSource(*T, Row);
    // A missing source counts as outdated, so that the refresh reaches the row and asks about it.
    bool Outdated = Resolved.Empty();
    if (!Outdated) {
      const uint32_t Size = GetFileSize32(Resolved);
      // The field is read as a signed number, so the size is cast to match: 3,000,000,000 bytes
      // compare as -1,294,967,296.
      Outdated = static_cast<int32_t>(Size) != T->GetIntegerByName(Str("@FLD@FileSize"), Row);
      // The time is compared only when the sizes agree and both times can be read; otherwise the
      // size alone decides. SYSTEMTIME is eight 16-bit fields without padding, so memcmp is exact,
      // and one millisecond of difference makes the row outdated.
      SYSTEMTIME Now{}, Stored{};
      if (!Outdated && GetFileSysTime(Resolved, Now, 1) &&
          T->GetCellByName(Str("@FLD@FileTime"), Row, &Stored, -1))
        Outdated = std::memcmp(&Now, &Stored, sizeof Now) != 0;
    }
    if (Outdated) {
      Found = Row;
      if (Gauge) SetFileCheckGauge(Count, Count);
      break;
    }
  }
  if (Gauge) {
    MarkLogLineCompleted();
    SetProgressOkButton(false);
  } else if (BoxOpen) {
    WaitBoxFinish(Status == ProgressCancelled ? 0 : 1);
  }
  return Status == ProgressCancelled ? -1 : Found;
}

// Works in three steps: find the first outdated row, ask the user, then refresh from there.
// RefreshAll skips the search but not the question. Progress selects the log and gauge of the
// progress window in place of wait boxes.
void CheckAndRefreshFileLists(TFormMain& Form, bool RefreshAll, bool Progress) {
  if (!CheckNoScanRunning()) return;
  TItemRunScope Run(Form);
  // Subtracting unsigned tick counts stays right when the counter wraps: from 4,294,967,000 to 500
  // gives 796 ms.
  const DWORD Start = GetTickCount();
  TMainStream_Info& Files = Info_Files;
  TMainStream_Info& Temp = Info_TempFiles;
  const auto Rows = [](TMainStream_Info& L) { return L.Stream ? L.Stream->RowCount() : 0; };
  ProgressStatus = 0;
  int32_t FilesFrom = -1, TempFrom = -1;
  // The temporary list is searched only if the main list has no outdated row. This flag records
  // whether that happened, since TempFrom is -1 in both cases.
  bool TempChecked = false;
  TRefreshCounters Counters;
  Counters.UseGauge = Progress ? 1 : 0;
  if (!RefreshAll) {
    if (Rows(Files) > 0) {
      if (Progress) ProgressLogLine(Str("Checking refresh required"));
      // ProgressStatus is passed by reference as Status, so a cancel during the search is seen by
      // the tests that follow.
      FilesFrom = FindOutdatedFileRow(Form, Files, ProgressStatus, &Counters,
                                      Str("Checking refresh required"));
    }
    if (FilesFrom < 0 && ProgressStatus != ProgressCancelled && Rows(Temp) > 0) {
      if (Progress) ProgressLogLine(Str("Checking refresh required (temp)"));
      TempFrom = FindOutdatedFileRow(Form, Temp, ProgressStatus, &Counters,
                                     Str("Checking refresh required (temp)"));
      TempChecked = true;
    }
  } else {
    // Every list with rows counts as outdated.
    FilesFrom = Rows(Files) > 0 ? 0 : -1;
    TempFrom = Rows(Temp) > 0 ? 0 : -1;
  }
  if (Rows(Files) == 0 && Rows(Temp) == 0) return; // nothing to check
  // The check shows for a moment at least.
  while (GetTickCount() - Start <= 1000) {
    // Messages are handled during the wait so that the window repaints and a cancel still counts;
    // the short sleep keeps the loop from using a full processor core.
    ProcessMessages();
    Sleep(10);
  }
  if (ProgressStatus == ProgressCancelled || (FilesFrom < 0 && TempFrom < 0)) {
    if (Progress) SetFileCheckGauge(100, 100);
    return;
  }
  if (MsgAskYesNo(Str("Warning"), Str("The list of the files which have to be included|ninto the "
                                      "project package needs to be updated.|nDo you want to do it "
                                      "now ?"))) {
    // The wait box gets a status of its own, because RefreshFileList sets ProgressStatus back to 0
    // when it starts.
    int32_t Status = 0;
    TWaitBoxScope Box(Status);
    if (!Progress) {
      auto* Grid = dynamic_cast<TDrawGrid*>(Files.Grid);
      if (Grid && Grid->Showing())
        WaitBoxStartForGrid(Files, Box);
      else
        WaitBoxStartOverMain(GetMessageOwnerWindow(Form, Grid), Box, true);
    } else if (Rows(Files) > 0) {
      ProgressLogLine(Str("Refreshing files"));
    }
    if (FilesFrom >= 0) RefreshFileList(Form, Files, FilesFrom, nullptr, Str("Refreshing files"));
    if (Progress && Rows(Temp) > 0) ProgressLogLine(Str("Refreshing temporary files"));
    // Both are tested before the second refresh, whose reset would otherwise wipe out a cancel
    // made in the first. A temporary list that was not searched is reread from row 0: if the main
    // list is outdated at row 4, it runs from 4 and the temporary list from 0.
    if (ProgressStatus != ProgressCancelled && Status != ProgressCancelled)
      RefreshFileList(Form, Temp, TempChecked ? TempFrom : 0, nullptr,
                      Str("Refreshing temporary files"));
    if (!Progress && WaitBoxCurrent())
      WaitBoxFinish(ProgressStatus == ProgressCancelled || Status == ProgressCancelled ? 0 : 1);
  } else {
    MarkLogLineSkipped();
  }
  if (Progress) SetFileCheckGauge(100, 100);
}

// ---- Handlers ----

void TFormMain::MIFilesRefreshlistClick(TObject*) {
  // The menu command rereads the whole list without the search for outdated rows or its question,
  // but not during another item command or a scan.
  if (RefuseDuringItemCommand() || !CheckNoScanRunning()) return;
  RefreshFileList(*this, Info_Files, 0, nullptr, Str("Refreshing files"));
}

void TFormMain::MIFilesTempRefreshlistClick(TObject*) {
  if (RefuseDuringItemCommand() || !CheckNoScanRunning()) return;
  RefreshFileList(*this, Info_TempFiles, 0, nullptr, Str("Refreshing temporary files"));
}

// ---- The Files menu and the bindings ----

namespace {

// The hooks as they were before BindFileItems, kept so that UnbindFileItems can put them back.
TEmbeddedFontsHost SavedFontsHost;
std::function<void(bool, bool)> SavedRefreshFileLists;
bool FileItemsBound = false;

} // namespace

namespace {
// Menu items no member of the form holds.
void KeepNoField(TFormMain&, TComponent*) {}
} // namespace

// Adds the Files menu as one block to the rows of the main form's components. Each row names its
// parent, and a parent made here stands ahead of its children. Rows without a form member use
// KeepNoField as their binder.
void AddFileItemRows(std::vector<TMainComponentRow>& Rows) {
  using F = TFormMain;
  const TMainComponentRow Items[] = {
      {"MM_Files", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "F&iles", nullptr, true, true,
       BindMenuField<&F::MM_Files>},
      {"MM_FilesAddfiles", mkMenuItem, "MM_Files", alNone, 0, 0, 0, 0, "Add files",
       &F::MIFilesAddfilesClick, true, true, BindMenuField<&F::MM_FilesAddfiles>},
      {"MM_FilesInsertfiles", mkMenuItem, "MM_Files", alNone, 0, 0, 0, 0, "Insert files",
       &F::Insertfiles1Click, true, true, KeepNoField},
      {"MM_FilesLoadfromfolder", mkMenuItem, "MM_Files", alNone, 0, 0, 0, 0,
       "Load files from folder", &F::MIFilesSelectedfolderClick, true, true, KeepNoField},
      {"MM_FilesVariablesource", mkMenuItem, "MM_Files", alNone, 0, 0, 0, 0,
       "Insert variable source file", &F::MIFilesVariablesourcefileClick, true, true,
       BindMenuField<&F::MM_FilesVariablesource>},
      {"MM_FilesUninstallref", mkMenuItem, "MM_Files", alNone, 0, 0, 0, 0,
       "Additional uninstall reference", &F::MIFilesUninstallationreferenceClick, true, true,
       BindMenuField<&F::MM_FilesUninstallref>},
      {"MM_FilesRefreshlist", mkMenuItem, "MM_Files", alNone, 0, 0, 0, 0,
       "Reread files properties from system", &F::MIFilesRefreshlistClick, true, true,
       BindMenuField<&F::MM_FilesRefreshlist>},
      {"MM_FilesTemp", mkMenuItem, "MM_Files", alNone, 0, 0, 0, 0, "Temporary files", nullptr, true,
       true, BindMenuField<&F::MM_FilesTemp>},
      {"MM_FilesTempAddfiles", mkMenuItem, "MM_FilesTemp", alNone, 0, 0, 0, 0, "Add files",
       &F::MIFilesTempAddfilesClick, true, true, BindMenuField<&F::MM_FilesTempAddfiles>},
      {"MM_FilesTempInsertfiles", mkMenuItem, "MM_FilesTemp", alNone, 0, 0, 0, 0, "Insert files",
       &F::MIFilesTempInsertfilesClick, true, true, KeepNoField},
      {"MM_FilesTempLoadfromfolder", mkMenuItem, "MM_FilesTemp", alNone, 0, 0, 0, 0,
       "Load files from folder", &F::MIFilesTempSelectedfolderClick, true, true, KeepNoField},
      {"MM_FilesTempVariablesource", mkMenuItem, "MM_FilesTemp", alNone, 0, 0, 0, 0,
       "Insert variable source file", &F::MIFilesTempVariablesourcefileClick, true, true,
       BindMenuField<&F::MM_FilesTempVariablesource>},
      {"MM_FilesTempUninstallref", mkMenuItem, "MM_FilesTemp", alNone, 0, 0, 0, 0,
       "Additional uninstall reference", &F::MIFilesTempUninstallationreferenceClick, true, true,
       BindMenuField<&F::MM_FilesTempUninstallref>},
      {"MM_FilesTempRefreshlist", mkMenuItem, "MM_FilesTemp", alNone, 0, 0, 0, 0,
       "Reread files properties from system", &F::MIFilesTempRefreshlistClick, true, true,
       BindMenuField<&F::MM_FilesTempRefreshlist>},
  };
  // Before the Tools menu, after Run.
  size_t At = Rows.size();
  // If no row is named Tools1, At keeps the size of the list and the menu goes to the end.
  for (size_t I = 0; I < Rows.size(); ++I)
    if (std::strcmp(Rows[I].Name, "Tools1") == 0) {
      At = I;
      break;
    }
  Rows.insert(Rows.begin() + static_cast<ptrdiff_t>(At), std::begin(Items), std::end(Items));
}

void TFormMain::BindFileItems() {
  // A second call would save this form's own hooks as the old ones, and unbinding could then no
  // longer restore the originals.
  if (FileItemsBound) return;
  FileItemsBound = true;
  SavedFontsHost = EmbeddedFontsHost;
  SavedRefreshFileLists = ImportExportHost.RefreshFileLists;
  EmbeddedFontsHost.CheckNoScanRunning = [] { return CheckNoScanRunning(); };
  EmbeddedFontsHost.AskPathMode = [](const Str& Folder) { return AskPathMode(Folder); };
  EmbeddedFontsHost.AddFileRecord = [](TMainStream_Info& Table, const Str& Path, int32_t& Row) {
    TSetRowInfo Info;
    Info.Source = Path;
    int32_t Pos = -1, Status = 0;
    // The new row number goes out through Row, while the hook returns the status that
    // AddFileRecord filled in.
    Row = AddFileRecord(Table, Pos, 0, Status, Info);
    return Status;
  };
  // The hook is stored outside the form and may be called after the form is gone; the weak
  // reference then yields null and the call does nothing.
  TWeak<TFormMain> Self(this);
  // The second argument is ignored. Whether progress is shown depends on a progress window being
  // open at the moment of the call.
  ImportExportHost.RefreshFileLists = [Self](bool Force, bool) {
    if (TFormMain* F = Self.Get())
      CheckAndRefreshFileLists(*F, Force, CurrentProgressWindow() != nullptr);
  };
  UpdateEmbeddedFontCommands();
}

void TFormMain::UnbindFileItems() {
  if (!FileItemsBound) return;
  FileItemsBound = false;
  EmbeddedFontsHost = SavedFontsHost;
  ImportExportHost.RefreshFileLists = SavedRefreshFileLists;
  // Clearing the saved copies releases whatever their functions captured, and the cleared flag
  // allows a later bind to save the hooks afresh.
  SavedFontsHost = TEmbeddedFontsHost{};
  SavedRefreshFileLists = nullptr;
}
