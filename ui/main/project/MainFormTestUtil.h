// The set-up the tests on the real main form share: clean services and
// hosts, the grids' cell classes and routines, the item tables and tree
// definitions, and the main form started as the program starts it; the
// clean-up after it; and the helpers several of these tests use.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_views.h"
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
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/VclTest.h"

namespace MainFormTest {

// The data rows listed in view 0 of Table (all rows without a filter).
inline std::vector<int32_t> ListedDataRows(const TMainStream_Info& Table) {
  std::vector<int32_t> Rows;
  if (!Table.Stream) return Rows;
  for (int32_t R = 0, N = GetViewRowCount(Table, 0); R < N; ++R) {
    const int32_t D = ViewRowToDataRow(Table, 0, R);
    if (Table.Stream->IsValidRow(D)) Rows.push_back(D);
  }
  return Rows;
}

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

// How many lines of pixels Text's ink covers, drawn whole in Font.
inline int32_t InkHeightOf(HFONT Font, const char* Text) {
  TBitmap B(600, 120);
  HDC DC = B.DC();
  RECT R{0, 0, 600, 120};
  FillRect(DC, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ Old = SelectObject(DC, Font);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, RGB(0, 0, 0));
  TextOutA(DC, 4, 30, Text, static_cast<int>(strlen(Text)));
  SelectObject(DC, Old);
  int32_t First = -1, Last = -1;
  for (int32_t Y = 0; Y < R.bottom; ++Y)
    for (int32_t X = 0; X < R.right; ++X)
      if ((GetPixel(DC, X, Y) & 0xFFFFFF) != 0xFFFFFF) {
        if (First < 0) First = Y;
        Last = Y;
        break;
      }
  return First < 0 ? 0 : Last - First + 1;
}

// Whether a list grid's rows show their texts whole, judged on the grid's
// own pixels: the grid paints itself into a bitmap, and each data row but
// the current one must show as many lines of ink (pixels not of a cell's
// most common colour) as the tallest of its texts has when drawn whole in
// the list's font. Texts[i] are the texts of the i-th data row.
struct TRowsInk {
  int32_t Judged = 0;
  int32_t Cut = 0;
};

inline TRowsInk RowsInkOf(TDrawGrid* G, const std::vector<std::vector<const char*>>& Texts) {
  TRowsInk Out;
  const int32_t W = G->ClientWidth(), H = G->ClientHeight();
  if (W <= 0 || H <= 0 || !GridFontText || !GridFontText->Handle) return Out;
  TBitmap B(W, H);
  HDC DC = B.DC();
  G->PaintTo(DC, RECT{0, 0, W, H});
  for (size_t I = 0; I < Texts.size(); ++I) {
    const int32_t R = G->FixedRows() + static_cast<int32_t>(I);
    if (R == G->Row() || R >= G->RowCount() || R < G->TopRow()) continue;
    int32_t Want = 0;
    for (const char* T : Texts[I]) Want = std::max(Want, InkHeightOf(GridFontText->Handle, T));
    int32_t First = INT32_MAX, Last = -1;
    for (int32_t Col = G->FixedCols(); Col < G->ColCount(); ++Col) {
      RECT Cell = G->CellRect(Col, R);
      Cell.right = std::min<int32_t>(W, Cell.right);
      Cell.bottom = std::min<int32_t>(H, Cell.bottom);
      if (Cell.right <= Cell.left || Cell.bottom <= Cell.top) continue;
      std::map<COLORREF, int32_t> Seen;
      for (int32_t Y = Cell.top; Y < Cell.bottom; ++Y)
        for (int32_t X = Cell.left; X < Cell.right; ++X) ++Seen[GetPixel(DC, X, Y)];
      COLORREF Back = 0;
      int32_t Most = -1;
      for (const auto& [C, N] : Seen)
        if (N > Most) Most = N, Back = C;
      for (int32_t Y = Cell.top; Y < Cell.bottom; ++Y)
        for (int32_t X = Cell.left; X < Cell.right; ++X)
          if (GetPixel(DC, X, Y) != Back) {
            First = std::min(First, Y);
            Last = std::max(Last, Y);
            break;
          }
    }
    ++Out.Judged;
    if (Last < 0 || Last - First + 1 < Want) ++Out.Cut;
  }
  return Out;
}

// The builder's settings key: the tests start and end without it.
// The folder Base\Name of the main window's build folder, as a Windows
// path (both made when missing).
// The item dialog's edit of a value slot (its binding's low byte), or null.
inline TCustomEdit* ItemDialogSlotEdit(TFormNewEditItem* D, int32_t Slot) {
  for (int32_t I = 0; I < D->GridNewEditItem->ControlCount(); ++I) {
    auto* E = dynamic_cast<TCustomEdit*>(D->GridNewEditItem->Controls(I));
    TCellKeyBinding* B = E ? ControlKeyBinding(E) : nullptr;
    if (B && static_cast<int32_t>(B->Options & 0xFF) == Slot) return E;
  }
  return nullptr;
}

inline std::string TestSubfolder(const char* Base, const char* Name) {
  char Full[MAX_PATH];
  const std::string Unix = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\" + Base;
  GetFullPathNameA(Unix.c_str(), MAX_PATH, Full, nullptr);
  std::string Dir = Full;
  CreateDirectoryA(Dir.c_str(), nullptr);
  Dir += std::string("\\") + Name;
  CreateDirectoryA(Dir.c_str(), nullptr);
  return Dir;
}

#ifdef ZUD_SAMPLE_WRITER
// Writes the sample project to Path (a Windows path) with the sample
// writer of the build; false when it did not run to its end.
inline bool WriteSampleProject(const std::string& Path) {
  std::string Writer = ZUD_SAMPLE_WRITER;
  for (char& C : Writer)
    if (C == '/') C = '\\';
  if (Writer[0] == '\\') Writer = "Z:" + Writer;
  std::string Cmd = "\"" + Writer + "\" \"" + Path + "\"";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi))
    return false;
  WaitForSingleObject(Pi.hProcess, 60000);
  DWORD Code = 1;
  GetExitCodeProcess(Pi.hProcess, &Code);
  CloseHandle(Pi.hThread);
  CloseHandle(Pi.hProcess);
  return Code == 0;
}
#endif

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

// A test of the main window, opened through the start-up by Open and
// closed after the test; the watchdog ends a test that waits forever.
class TMainWindowTest : public ::testing::Test {
protected:
  explicit TMainWindowTest(int32_t WatchdogMs = 60000) : Dog(WatchdogMs) {}
  void SetUp() override { VclTest::InitTests(); }
  void TearDown() override { CloseMainForm(F); }
  void Open(const std::function<void()>& Hosts = {}) {
    F = OpenMainForm(Hosts);
    ASSERT_NE(F, nullptr);
  }
  VclTest::TWatchdog Dog;
  TFormMain* F = nullptr;
};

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
