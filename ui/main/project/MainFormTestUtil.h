// The set-up the tests on the real main form share: clean services and
// hosts, the grids' cell classes and routines, the item tables and tree
// definitions, and the main form started as the program starts it; the
// clean-up after it; and the helpers several of these tests use.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/VclTest.h"

namespace MainFormTest {

// The builder's settings key: the tests start and end without it.
inline void DeleteSettingsKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
}

// Everything the main form needs, then the form started and on show.
// Hosts runs once the common hosts are reset (for the test's own hosts and
// panel kinds); Tables once the item tables exist (for rows the form's
// start-up must see). Nothing is written to the settings: the form takes
// itself for a second instance.
inline TFormMain* OpenMainForm(const std::function<void()>& Hosts = {},
                               const std::function<void()>& Tables = {}) {
  DeleteSettingsKey();
  ResetControlServices();
  InitGridsGlobal();
  RegisterGridCellClasses();
  RegisterKeyObjsRoutines();
  RegisterRowCallbacks();
  ResetMainWindowHost();
  ResetProjectRoadHost();
  ResetNavigationHost();
  if (Hosts) Hosts();
  InitUZUD_181_WndPosition();
  OtherInstanceRunning = 1;
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  if (Tables) Tables();
  LoadTreeDefinitions();
  ProgramDataFolder = Str(ZUD_BINARY_DIR "/bin");
  MainWindowHost.SetNewProjectDefaults = [] { SetNewProjectDefaults(); };
  auto* F = new TFormMain(Application);
  F->MainWindowStartup(Str());
  F->Show();
  VclTest::Pump();
  return F;
}

// Frees F if it is still there and undoes OpenMainForm; the test resets
// its own hosts after.
inline void CloseMainForm(TFormMain*& F) {
  if (F) FreeComponent(F);
  F = nullptr;
  FreeTreeDefinitions();
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  ResetMainWindowHost();
  ResetProjectRoadHost();
  ResetNavigationHost();
  ProgramDataFolder = Str();
  DoneUZUD_181_WndPosition();
  OtherInstanceRunning = 0;
  DeleteSettingsKey();
}

// Grid showing Table with one header row and the definition's columns,
// handled by the main window as the item lists' grids are.
inline void BindItemGrid(TItemGrid* Grid, TMainStream_Info& Table) {
  Grid->SetDefaultRowHeight(16);
  Grid->BindTable(&Table);
  Table.HeaderRows = 1;
  Table.FirstDataCol = 1;
  Table.DataCols = Table.Definition->ColumnLineCount;
  SetGridColumnCount(*Grid, 0);
  SetupGridColumns(Table);
  SetGridOwnerHandler(Grid);
}

// The item of a menu with that caption, at any depth.
inline TMenuItem* MenuItemOf(TMenuItem* Parent, const char* Caption) {
  for (int32_t I = 0; Parent && I < Parent->Count(); ++I) {
    TMenuItem* M = Parent->Items(I);
    if (M->Caption().View() == Caption) return M;
    if (TMenuItem* Deeper = MenuItemOf(M, Caption)) return Deeper;
  }
  return nullptr;
}

// Test texts write the variable delimiters as "<" and ">": Delimited turns
// them into the real ones, ShownDelimited back, for readable failures.
inline Str Delimited(const char* Text) {
  std::string S;
  for (const char* C = Text; *C; ++C) S += *C == '<' ? '\xAB' : *C == '>' ? '\xBB' : *C;
  return Str(S);
}

inline std::string ShownDelimited(const Str& Text) {
  std::string S(Text.View());
  for (char& C : S) C = C == '\xAB' ? '<' : C == '\xBB' ? '>' : C;
  return S;
}

// A new row of T with the named cells (texts as Delimited takes them).
inline int32_t AddTableRow(TMainStream_Info& T,
                           std::initializer_list<std::pair<const char*, const char*>> Cells) {
  const int32_t R = T.Stream->AddRecord(nullptr);
  for (const auto& [Field, Value] : Cells) {
    const int32_t F = T.Stream->FieldIndexByName(Str(Field));
    EXPECT_GE(F, 0) << Field;
    if (F >= 0) T.Stream->SetString(F, R, Delimited(Value));
  }
  return R;
}

// Field of every row of T joined by ";", delimiters shown as "<" ">".
inline std::string DelimitedColumn(const TMainStream_Info& T, const char* Field) {
  std::string S;
  const int32_t F = T.Stream->FieldIndexByName(Str(Field));
  for (int32_t R = 0; R < T.Stream->RowCount(); ++R)
    S += ShownDelimited(T.Stream->GetString(F, R)) + ";";
  return S;
}

} // namespace MainFormTest
