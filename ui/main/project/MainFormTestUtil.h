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

#include "buildengine/ui/UZUD_181_CompressWnd.h"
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
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/VclTest.h"

namespace MainFormTest {

// Pixels of image Index of List drawn on white that are not white, and
// whether all of them are grey.
struct TInk {
  int32_t Count = 0;
  bool AllGrey = true;
};

inline TInk InkOf(TImageList& List, int32_t Index, bool Enabled) {
  TInk Ink;
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  HBITMAP Bmp = CreateCompatibleBitmap(Screen, List.Width(), List.Height());
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(DC, Bmp);
  RECT R{0, 0, List.Width(), List.Height()};
  FillRect(DC, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  List.Draw(DC, 0, 0, Index, Enabled);
  for (int32_t Y = 0; Y < R.bottom; ++Y)
    for (int32_t X = 0; X < R.right; ++X) {
      const COLORREF C = GetPixel(DC, X, Y);
      if ((C & 0xFFFFFF) == 0xFFFFFF) continue;
      ++Ink.Count;
      if (GetRValue(C) != GetGValue(C) || GetGValue(C) != GetBValue(C)) Ink.AllGrey = false;
    }
  SelectObject(DC, Old);
  DeleteObject(Bmp);
  DeleteDC(DC);
  return Ink;
}

// The builder's settings key: the tests start and end without it.
inline void DeleteSettingsKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
}

// The builder started as the program starts it (StartBuilder), without
// the splash and as a second instance, so that nothing is written to the
// settings; its data files are the build's. Hosts runs once every service
// is bound and before any form is made (what a person or the system would
// answer, or a unit test's own fake); Tables once the item tables exist
// (for rows the form's start-up must see). The form is on show.
inline TFormMain* OpenMainForm(const std::function<void()>& Hosts = {},
                               const std::function<void()>& Tables = {}) {
  DeleteSettingsKey();
  // A user who has turned the introduction off: it would open over every
  // test's window.
  WritePrefBool(Str("Info"), Str("ShowIntro"), false);
  // The progress windows of a load or save close by themselves, as the
  // user can choose: otherwise each waits for its Ok.
  WritePrefBool(Str("Info"), Str("AutoCloseOpenPrjWnd"), true);
  WritePrefBool(Str("Info"), Str("AutoCloseSavePrjWnd"), true);
  TBuilderStart Start;
  Start.DataFolder = Str(ZUD_BINARY_DIR "/bin");
  Start.Answers = Hosts;
  Start.Tables = Tables;
  TFormMain* F = StartBuilder(Start);
  VclTest::Pump();
  return F;
}

// Undoes OpenMainForm: the forms freed as the program frees them and every
// service reset. F is cleared.
inline void CloseMainForm(TFormMain*& F) {
  F = nullptr;
  StopBuilder();
  DeleteSettingsKey();
}

// While it lives, the user presses Ok in every progress window that has
// finished (a build's window waits for it to be read).
class TPressProgressOk {
public:
  TPressProgressOk()
      : FScript({[this] {
          TFormInOutProgressWnd* W = ProgressWindowForm();
          if (W && W->Visible() && W->Btn_Main->Enabled() && W->Btn_Main->Caption() == "Ok") {
            W->Btn_Main->Click();
            ++Pressed;
          }
          return false;
        }}) {}
  int32_t Pressed = 0;

private:
  VclTest::TIdleScript FScript;
};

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
