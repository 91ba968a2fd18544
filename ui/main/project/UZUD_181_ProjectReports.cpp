/*
 * Gathers texts from the project's tables and runs the main form's commands that show them. For
 * the import reports, names are read from the rows, merged without repeats and joined by line
 * breaks, then handed to a hook in ProjectReportsHost; when there are none, the user gets a
 * message instead. The hooks get their functions from ResetProjectReportsHost. The list of servers
 * that cannot be registered goes back to its caller as text. Other commands show or copy the
 * form's PrjInfoText, or switch a flag and bring the menu item or button in line with it.
 */
#include "ui/main/project/UZUD_181_ProjectReports.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/HostCalls.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"

TProjectReportsHost ProjectReportsHost;

// Replaces the whole record first, so a hook not set here, such as RefreshHelpWindow, also loses
// what was bound to it before.
void ResetProjectReportsHost() {
  ProjectReportsHost = TProjectReportsHost();
  ProjectReportsHost.ShowImportedNames = &::ShowImportedNames;
  ProjectReportsHost.ShowInProcServers = &::ShowInProcServers;
  ProjectReportsHost.ShowSharedDlls = &::ShowSharedDLLs;
}

namespace {

const char ImportedNamesCaption[] = "Imported names";
const char NoImportedNames[] = "No imported names defined";

// The 0x02-separated names of a list, each once, in first-seen order.
void AddNames(const Str& List, std::vector<std::string>& Names) {
  const std::string_view V = List.View();
  size_t Start = 0;
  // The <= lets the last name through and ends the loop for an empty list: Start 0 gives an empty
  // name, then becomes 1, past size 0.
  while (Start <= V.size()) {
    size_t End = V.find('\x02', Start);
    if (End == std::string_view::npos) End = V.size();
    const std::string Name(V.substr(Start, End - Start));
    // Case is ignored, so "USER32.dll" after "user32.DLL" is dropped and the first spelling stays.
    // Names may already hold entries from earlier rows or another table, and these count as seen
    // too.
    const bool Seen = std::any_of(Names.begin(), Names.end(), [&](const std::string& N) {
      return lstrcmpiA(N.c_str(), Name.c_str()) == 0;
    });
    // Doubled or trailing separators give empty names, which are skipped.
    if (!Name.empty() && !Seen) Names.push_back(Name);
    Start = End + 1;
  }
}

// A row of the table whose output name is Name.
bool HasOutputName(TMainStream_Info& Table, const std::string& Name) {
  TMFldStream* S = Table.Stream.get();
  if (!S) return false;
  const int32_t Field = S->FieldIndexByName(Str("@FLD@FileOut"));
  if (Field < 0) return false;
  for (int32_t Row = 0; Row < S->RowCount(); ++Row)
    if (lstrcmpiA(S->GetString(Field, Row).c_str(), Name.c_str()) == 0) return true;
  return false;
}

// Adds to Names without clearing it, so one vector passed for several tables ends up with each
// name once.
void CollectImportNames(TMainStream_Info& Table, std::vector<std::string>& Names) {
  TMFldStream* S = Table.Stream.get();
  if (!S) return;
  const int32_t Field = S->FieldIndexByName(Str("@FLD@FileImpNames"));
  if (Field < 0) return;
  for (int32_t Row = 0; Row < S->RowCount(); ++Row) AddNames(S->GetString(Field, Row), Names);
}

void ShowNames(const Str& Lines, const char* Caption) {
  if (ProjectReportsHost.ShowImportedNames)
    ProjectReportsHost.ShowImportedNames(Lines, Str(Caption));
}

void ShowRowNames(TMainStream_Info& Table) {
  Str Lines;
  // The current row of the table's first view; ImportedNamesOfRow refuses a row outside the table,
  // which then ends in the same message as a row without names.
  const int32_t Row = Table.Views[0].DataRow;
  if (!ImportedNamesOfRow(Table, Row, Lines)) {
    MsgInfo(Str(ImportedNamesCaption), Str(NoImportedNames));
    return;
  }
  ShowNames(Lines, "External modules requested by the file");
}

void CutPath(Str& Path) {
  if (Path.Length() > 60) Path = Str(Path.View().substr(0, 60));
}

bool PutClipboardText(HWND Owner, const Str& Text) {
  if (!OpenClipboard(Owner)) return false;
  EmptyClipboard();
  // SetClipboardData needs movable memory, and CF_TEXT ends at a null, hence the extra byte.
  HGLOBAL Mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(Text.Length()) + 1);
  bool Done = false;
  if (Mem) {
    if (void* P = GlobalLock(Mem)) {
      std::memcpy(P, Text.c_str(), static_cast<size_t>(Text.Length()) + 1);
      GlobalUnlock(Mem);
      Done = SetClipboardData(CF_TEXT, Mem) != nullptr;
    }
    // Once SetClipboardData succeeds the system owns the block and it must not be freed; after any
    // failure it is still ours.
    if (!Done) GlobalFree(Mem);
  }
  CloseClipboard();
  return Done;
}

} // namespace

bool ImportedModulesReport(Str& Lines) {
  Lines = Str();
  std::vector<std::string> Names;
  CollectImportNames(Info_Files, Names);
  CollectImportNames(Info_TempFiles, Names);
  if (Names.empty()) return false;
  std::string Out;
  for (const std::string& N : Names) {
    if (!Out.empty()) Out += "\r\n";
    Out += N;
    // The marks follow the name on its own line, the files' mark first; a name that is an output
    // name in both tables gets both. The \x03 escape ends before the I, which is no hex digit.
    if (HasOutputName(Info_Files, N)) Out += "\x03ICON_FILES_1212";
    if (HasOutputName(Info_TempFiles, N)) Out += "\x03ICON_TFILES_1212";
  }
  Lines = Str(Out);
  return true;
}

bool ImportedNamesOfRow(TMainStream_Info& Table, int32_t Row, Str& Lines) {
  Lines = Str();
  TMFldStream* S = Table.Stream.get();
  if (!S || Row < 0 || Row >= S->RowCount()) return false;
  std::vector<std::string> Names;
  AddNames(S->GetStringByName(Str("@FLD@FileImpNames"), Row), Names);
  if (Names.empty()) return false;
  std::string Out;
  for (const std::string& N : Names) Out += (Out.empty() ? "" : "\r\n") + N;
  Lines = Str(Out);
  return true;
}

// Text stays empty unless the letters include the imRs mode and a selected row qualifies. A row
// qualifies when its source path does not resolve, and is then listed as written, or when the
// resolved file has no DllRegisterServer.
void ListUnregistrableServers(TMainStream_Info& Table, int32_t View, const Str& Letters,
                              Str& Text) {
  Text = Str();
  TMFldStream* S = Table.Stream.get();
  if (!S || View < 0 || View > 2 || !(ParseInstModeLetters(Letters, false) & imRs)) return;
  const TRangeSet& Sel = Table.Views[View].SelDataRows.Ranges;
  const int32_t Field = S->FieldIndexByName(Str("@FLD@FileIn"));
  if (Field < 0) return;
  std::string Out;
  int32_t Listed = 0;
  for (int32_t K = 0; K < RangeSetCount(Sel) && Listed < 4; ++K) {
    const TRangeItem* R = GetRangeItem(Sel, K);
    // Ranges include both ends, and rows the table no longer has are passed over.
    for (int32_t Row = R->First; Row <= R->Last && Listed < 4; ++Row) {
      if (Row < 0 || Row >= S->RowCount()) continue;
      const Str Source = S->GetString(Field, Row);
      Str Resolved;
      ResolveProjectItemPath(Source, Resolved);
      Str Named;
      if (Resolved.Empty())
        Named = Source;
      else if (!HasDllRegisterServer(Resolved))
        Named = Resolved;
      else
        continue;
      ++Listed;
      // At most three files are named: with five that qualify, the fourth line reads "4) ..." and
      // both loops stop.
      if (Listed == 4) Named = Str("...");
      CutPath(Named);
      if (!Out.empty()) Out += "\r\n";
      Out += std::to_string(Listed) + ") " + std::string(Named.View());
    }
  }
  Text = Str(Out);
}

// ---- The form's commands ----

namespace {

// The one project info window (the build's), owned by the main form.
void ShowProjectInfo(TFormMain& F, const Str& Text) {
  // The pointer argument selects the overload that takes an owner component, so this does not call
  // itself.
  ShowProjectInfo(static_cast<TComponent*>(&F), Text);
}

} // namespace

void TFormMain::MIImportedModulesClick(TObject*) {
  Str Lines;
  if (!ImportedModulesReport(Lines)) {
    MsgInfo(Str(ImportedNamesCaption), Str(NoImportedNames));
    return;
  }
  ShowNames(Lines, "External modules requested by the files to install");
}

void TFormMain::MiFilesImportednamesClick(TObject*) {
  ShowRowNames(Info_Files);
}

void TFormMain::MIFilesTempImportednamesClick(TObject*) {
  ShowRowNames(Info_TempFiles);
}

void TFormMain::MIInProcserversListClick(TObject*) {
  HostAnswer(ProjectReportsHost.ShowInProcServers, false, Info_Files);
}

void TFormMain::MISharedDLLsListClick(TObject*) {
  HostAnswer(ProjectReportsHost.ShowSharedDlls, false, Info_Files);
}

void TFormMain::MIPRGMODE_ViewProjectInfoClick(TObject*) {
  ShowProjectInfo(*this, PrjInfoText);
}

void TFormMain::MIPRGMODE_ViewProjectInfoexpandedClick(TObject*) {
  // Works on a copy, so the plain view and the clipboard command keep the unexpanded text.
  Str Copy = PrjInfoText;
  ResolveInheritedVisualProperties(Copy);
  ShowProjectInfo(*this, Copy);
}

void TFormMain::MIPRGMODE_CopyInfoClick(TObject*) {
  PutClipboardText(HandleAllocated() ? WindowHandle() : nullptr, PrjInfoText);
}

void TFormMain::MIPRGMODE_HlpHistoryMemoClick(TObject*) {
  HelpHistoryVisible = !HelpHistoryVisible;
  if (MIPRGMODE_HlpHistoryMemo) MIPRGMODE_HlpHistoryMemo->SetChecked(HelpHistoryVisible);
  // Called last, so the hook finds the flag already switched.
  if (ProjectReportsHost.RefreshHelpWindow) ProjectReportsHost.RefreshHelpWindow();
}

void TFormMain::MIPRGMODE_BuildsourcepackClick(TObject*) {
  // What a source pack holds is not settled: the command does nothing.
}

void TFormMain::MIAddDebugClick(TObject*) {
  EnableInfoWindow(!InfoWindowEnabled);
}

// Follows the button's own state instead of flipping the flag as the menu command does.
void TFormMain::TBAddDebugClick(TObject*) {
  if (TBAddDebug) EnableInfoWindow(TBAddDebug->Down());
}

// Both commands end here, which keeps the flag, the menu check and the button the same.
void TFormMain::EnableInfoWindow(bool On) {
  InfoWindowEnabled = On;
  if (MIAddDebug) MIAddDebug->SetChecked(On);
  if (TBAddDebug) TBAddDebug->SetDown(On);
}
