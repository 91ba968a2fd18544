#include "ui/main/variables/UZUD_181_VarTables.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "gfx/Dcout.h"
#include "lib/tables/MemObj.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_PanelHosts.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/vcl/Menus.h"

namespace {

TMainStream_Info* const FolderTables[] = {&Info_FilesFolders, &Info_TempFilesFolders,
                                          &Info_LinksFolders, &Info_RegsFolders};

std::vector<TMainStream_Info*> AllProjectTables() {
  std::vector<TMainStream_Info*> L = {&Info_Files, &Info_TempFiles,  &Info_Links,
                                      &Info_Regs,  &Info_IniEntries, &Info_Executions};
  for (TMainStream_Info& T : UserVariablesPool.Tables) L.push_back(&T);
  for (TMainStream_Info* T :
       {&Info_UserFlds, &Info_UserFldsIntro, &Info_Groups, &Info_Types, &Info_ExVersions,
        &Info_SupportDLL, &Info_Paths, &Info_Sel1, &Info_Sel2, &Info_Sel3, &Info_Opt1, &Info_Opt2,
        &Info_Opt3, &Info_Pages, &Info_AdditionalCabs, &Info_ExtensionCabs,
        &Info_SpecialSystemChanges})
    L.push_back(T);
  return L;
}

void SetUpdating(TMainStream_Info* const* Tables, size_t Count, bool On) {
  for (size_t I = 0; I < Count; ++I)
    if (Tables[I]->Stream) SetListenersUpdating(*Tables[I], On);
}

// ---- Folder tables ----

struct TFolderWatch {
  TWeak<TFormMain> Form;
  TMainStream_Info* Table = nullptr;
  bool Dirty = false;
  int32_t Refreshes = 0;
  uint32_t LastMs = 0;
};
TFolderWatch FolderWatches[4];

TFolderWatch* WatchOf(const TMainStream_Info& T) {
  for (int32_t I = 0; I < 4; ++I)
    if (FolderTables[I] == &T) return &FolderWatches[I];
  return nullptr;
}

void FolderTableChanged(void* Object, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  auto* W = static_cast<TFolderWatch*>(Object);
  if (!W->Dirty) return;
  W->Dirty = false;
  const DWORD Start = GetTickCount();
  RebuildVariableNameLists();
  if (TFormMain* F = W->Form.Get())
    if (F->RebuildFoldersTree) F->RebuildFoldersTree(*W->Table);
  W->LastMs = GetTickCount() - Start;
  ++W->Refreshes;
}

// ---- Languages, extension cabinets, updating versions ----

TWeak<TFormMain> WatchForm;

constexpr int32_t ExtensionTextSlot = 6;
constexpr int32_t VersionTextSlot = 2;

// The view listener of a table whose deleted rows take their texts along:
// the view follows, a row about to go has its id marked in Slot.
template <int32_t Slot>
void MarkingViewHandler(void* Object, TMMemStream*, uint32_t Flags, int32_t Field, int32_t Row,
                        intptr_t) {
  auto& T = *static_cast<TMainStream_Info*>(Object);
  const uint32_t Own = Flags & ~scMerged;
  if (Own == scDeleteQuery) {
    if (T.Stream && Row >= 0 && Row < T.Stream->RecordCount()) MarkTableId(T, Slot, Row);
    return;
  }
  RebuildViewIfNeeded(T, 0, Own == scViewChanged ? 0 : Flags);
  UpdateViewFieldFlag(T, 0, Flags, Field);
}

void LanguagesChanged(void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  TFormMain* F = WatchForm.Get();
  if (F && F->MI_Setdefaultlanguage && Info_ProjectLangs.Stream)
    F->MI_Setdefaultlanguage->SetEnabled(Info_ProjectLangs.Stream->RowCount() > 1);
}

void ExtensionCabsChanged(void*, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
  TMainStream_Info& T = Info_ExtensionCabs;
  ShowPanelOfCurrentRow(T, Flags, ilExtensionCabs);
  if ((Flags & scDeleted) && IsIdSlotActive(T, ExtensionTextSlot)) {
    DeleteMarkedIdTexts(T, ExtensionTextSlot);
    ClearTableIdMarks(T);
  }
  if (TFormMain* F = WatchForm.Get())
    if (Flags & ~scViewChanged & ~scMerged) F->SetModified(true);
}

// ---- Grids ----

// The row-move cursor, made with the form and destroyed with it.
class TRowMoveCursor : public TComponent {
public:
  explicit TRowMoveCursor(TComponent* Owner) : TComponent(Owner) {
    // A vertical double arrow with a bar across its middle, 32 x 32.
    BYTE And[128], Xor[128];
    std::fill(std::begin(And), std::end(And), BYTE(0xFF));
    std::fill(std::begin(Xor), std::end(Xor), BYTE(0));
    auto Set = [&](int32_t X, int32_t Y, bool White) {
      if (X < 0 || X >= 32 || Y < 0 || Y >= 32) return;
      const int32_t B = Y * 4 + X / 8;
      const BYTE Bit = BYTE(0x80 >> (X % 8));
      And[B] &= BYTE(~Bit);
      if (White)
        Xor[B] |= Bit;
      else
        Xor[B] &= BYTE(~Bit);
    };
    auto Shape = [&](bool White, int32_t Grow) {
      for (int32_t Y = 1; Y <= 21; ++Y) {
        const int32_t D = std::min(Y - 1, 21 - Y);
        const int32_t Half = (D < 5 ? D : 1) + Grow;
        for (int32_t X = 11 - Half; X <= 11 + Half; ++X) Set(X, Y, White);
      }
      for (int32_t X = 5 - Grow; X <= 17 + Grow; ++X)
        for (int32_t Y = 10 - Grow; Y <= 12 + Grow; ++Y) Set(X, Y, White);
    };
    Shape(true, 1);  // white outline
    Shape(false, 0); // black body
    Handle = CreateCursor(GetModuleHandleA(nullptr), 11, 11, 32, 32, And, Xor);
  }
  ~TRowMoveCursor() override {
    if (Handle) DestroyCursor(Handle);
  }
  HCURSOR Handle = nullptr;
};
TWeak<TRowMoveCursor> RowMoveCursor;

} // namespace

void ShowPanelOfCurrentRow(TMainStream_Info& T, uint32_t Flags, int32_t ListKind) {
  if (!(Flags & (scReplaced | scInserted | scDeleted | scCleared | scViewChanged))) return;
  if (TGridPort* G = T.Grid) {
    // The grid's own listener comes last: its rows are brought in line
    // first, so that the current row is one the table still has.
    UpdateGridSelection(T.Stream.get(), Flags);
    // The selection keeps only rows the table still has; when none is
    // left the grid's current row becomes the selection, as the user sees
    // it.
    const int32_t First = T.HeaderRows, Last = T.HeaderRows + GetViewRowCount(T, 0) - 1;
    TRangeSet Sel, Kept;
    G->GetSelectedRows(Sel);
    NewRangeSet(Kept);
    ReserveRangeSet(Kept, G->RowCount());
    for (int32_t I = 0; I < RangeSetCount(Sel); ++I) {
      const TRangeItem* R = GetRangeItem(Sel, I);
      const int32_t A = std::max(R->First, First), B = std::min(R->Last, Last);
      if (A <= B) AddRange(Kept, A, B);
    }
    if (RangeSetCount(Kept) == 0 && Last >= First) {
      const int32_t R = std::clamp(G->Row(), First, Last);
      if (R != G->Row()) G->SetCurrentCell(G->Col(), R);
      AddRange(Kept, R, R);
    }
    if (!(Kept == Sel)) G->SetSelectedRows(Kept);
    FreeRangeSet(Kept);
    UpdateViewFromGrid(T, 0);
  }
  ShowItemListPanel(ListKind);
}

void SetFolderTablesUpdating(bool On) {
  SetUpdating(FolderTables, 4, On);
}

void SetAllTablesUpdating(bool On) {
  const std::vector<TMainStream_Info*> L = AllProjectTables();
  SetUpdating(L.data(), L.size(), On);
}

void MarkFolderTreeDirty(TMainStream_Info& Folders) {
  if (TFolderWatch* W = WatchOf(Folders)) W->Dirty = true;
}

bool IsFolderTreeDirty(const TMainStream_Info& Folders) {
  const TFolderWatch* W = WatchOf(Folders);
  return W && W->Dirty;
}

int32_t FolderTreeRefreshCount(const TMainStream_Info& Folders) {
  const TFolderWatch* W = WatchOf(Folders);
  return W ? W->Refreshes : 0;
}

namespace {

// Adds Method once, true when it was missing (tables made again lose their listeners, the form may
// be made again over the same tables).
bool AddOnce(TMainStream_Info& T, const TStreamMethod& Method) {
  TMFldStream* S = T.Stream.get();
  if (!S) return false;
  for (int32_t I = 0; I < S->ListenerCount(); ++I)
    if (S->Listener(I)->Method == Method) return false;
  AddTableListener(T, Method);
  return true;
}

} // namespace

void BindTableWatchers(TFormMain& Form) {
  WatchForm = TWeak<TFormMain>(&Form);
  for (int32_t I = 0; I < 4; ++I) {
    TFolderWatch& W = FolderWatches[I];
    W.Form = TWeak<TFormMain>(&Form);
    W.Table = FolderTables[I];
    // A table met for the first time gets its tree built with the form:
    // a mark from before (the predefined rows) has nothing left to do.
    if (AddOnce(*W.Table, {FolderTableChanged, &W})) W.Dirty = false;
  }
  AddOnce(Info_ProjectLangs, {LanguagesChanged, nullptr});
  if (Info_ExtensionCabs.Stream) {
    SetItemTableViewHandler(Info_ExtensionCabs, MarkingViewHandler<ExtensionTextSlot>,
                            &Info_ExtensionCabs);
    AddOnce(Info_ExtensionCabs, {ExtensionCabsChanged, nullptr});
  }
  if (Info_ExVersions.Stream)
    SetItemTableViewHandler(Info_ExVersions, MarkingViewHandler<VersionTextSlot>, &Info_ExVersions);
  if (!RowMoveCursor) RowMoveCursor = TWeak<TRowMoveCursor>(new TRowMoveCursor(&Form));
  // A project read fills every table with its listeners held back; each
  // table gets one merged notification when the read is done.
  ImportExportHost.SuspendFolderListeners = [](bool On) { SetFolderTablesUpdating(On); };
  ImportExportHost.SuspendItemListeners = [](bool On) { SetAllTablesUpdating(On); };
}

namespace {

// The height of a line of one of the grid fonts (made on first use);
// 0 when the font or the screen cannot tell.
int32_t GridFontHeight(TTxt_Font* const& Font) {
  if (!Font) InitGridFonts();
  if (!Font || !Font->Handle) return 0;
  // Measured once for each font described: every table's grid asks.
  LOGFONTA Described{};
  if (!GetObjectA(Font->Handle, sizeof Described, &Described)) return 0;
  static std::vector<std::pair<LOGFONTA, int32_t>> Measured;
  for (const auto& [L, H] : Measured)
    if (!std::memcmp(&L, &Described, sizeof L)) return H;
  int32_t Height = 0;
  if (HDC DC = GetDC(nullptr)) {
    const HGDIOBJ Old = SelectObject(DC, Font->Handle);
    TEXTMETRICA M{};
    if (GetTextMetricsA(DC, &M)) Height = M.tmHeight;
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
  }
  if (Height > 0) Measured.emplace_back(Described, Height);
  return Height;
}

} // namespace

int32_t ItemGridRowHeight(const TMainStream_Info& Table) {
  int32_t Inset = 0;
  if (Table.Definition && Table.Definition->Attributes)
    for (int32_t I = 0; I < Table.Definition->FieldCount; ++I)
      Inset = std::max(Inset, Table.Definition->Attributes[I].DataVInset);
  int32_t Height = ScaleByScreenFactor(16);
  if (const int32_t Font = GridFontHeight(GridFontText))
    Height = std::max<int32_t>(Height, Font + 2 * Inset + 1);
  return Height;
}

void SetupGridMetrics(TMainStream_Info& Table, int32_t FirstColWidth, int32_t FirstRowHeight) {
  auto* G = dynamic_cast<TDrawGrid*>(Table.Grid);
  if (!G) return;
  G->SetDefaultRowHeight(ItemGridRowHeight(Table));
  G->SetRowHeight(0, ScaleByScreenFactor(FirstRowHeight));
  G->SetColWidth(0, ScaleByScreenFactor(FirstColWidth));
  SetupGridColumns(Table);
}

int32_t ItemGridHeaderHeight(const TMainStream_Info& Table) {
  const int32_t Least = ScaleByScreenFactor(64), Most = ScaleByScreenFactor(160);
  if (!Table.ColumnOrder || !Table.Captions) return Least;
  if (!GridFontHeader) InitGridFonts();
  if (!GridFontHeader || !GridFontHeader->Handle) return Least;
  HDC DC = GetDC(nullptr);
  if (!DC) return Least;
  // The vertical font is the header font turned: a caption's run along the
  // baseline, measured upright, is its height in the header.
  const HGDIOBJ Old = SelectObject(DC, GridFontHeader->Handle);
  int32_t Need = 0;
  const int32_t Shown = std::min(Table.ColumnOrder->LineCount(), Table.DataCols);
  for (int32_t C = 0; C < Shown; ++C) {
    Str Name;
    Table.ColumnOrder->GetLine(C, Name);
    const int32_t Field = Table.Stream ? Table.Stream->FieldIndexByName(Name) : -1;
    if (Field < 0 || !Table.Captions->IsValidRow(Field)) continue;
    const ColumnAttributes A = FieldAttributes(Table, Field);
    if ((A.ColumnFlags & cafHidden) || !(A.HeaderTextFlags & 0x80000000u)) continue;
    Str Caption;
    Table.Captions->GetLine(Field, Caption);
    // A caption of several lines stands as several columns of text: its
    // longest line counts.
    const std::string_view V = Caption.View();
    for (size_t At = 0; At <= V.size();) {
      size_t End = V.find_first_of("\r\n", At);
      if (End == std::string_view::npos) End = V.size();
      SIZE Sz{};
      if (End > At && GetTextExtentPoint32A(DC, V.data() + At, int(End - At), &Sz))
        Need = std::max<int32_t>(Need, Sz.cx + 2 * A.HeaderVInset + 4);
      At = End + 1;
    }
  }
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  return std::clamp(Need, Least, Most);
}

int32_t RotatedCaptionWidth(const TMainStream_Info& Table, int32_t Field) {
  if (!Table.Stream || !Table.Captions || !Table.Captions->IsValidRow(Field)) return 0;
  const ColumnAttributes A = FieldAttributes(Table, Field);
  if (!(A.HeaderTextFlags & 0x80000000u)) return 0;
  Str Caption;
  Table.Captions->GetLine(Field, Caption);
  // Each line of a caption stands beside the last, one font height apart
  // (a CR LF pair is one break).
  int32_t Lines = 0;
  const std::string_view V = Caption.View();
  for (size_t At = 0; At < V.size(); ++Lines) {
    const size_t End = V.find('\n', At);
    At = End == std::string_view::npos ? V.size() : End + 1;
  }
  if (Lines == 0) return 0;
  int32_t FontHeight = GridFontHeight(GridFontHeaderVertical);
  if (!FontHeight) FontHeight = ScaleByScreenFactor(13);
  // The cell is drawn one pixel wider than the column; the header frame
  // and the insets take their share of it before the text.
  RECT Box{0, 0, 1000, 1000};
  Frame3DLayers(nullptr, Box, HeaderFrameOf(A.ColumnFlags)[0]);
  const int32_t Frame = 1000 - (Box.right - Box.left);
  return Lines * FontHeight + 2 * A.HeaderHInset + Frame - 1;
}

int32_t ShownColumnWidth(const TMainStream_Info& Table, int32_t Field) {
  const ColumnAttributes A = FieldAttributes(Table, Field);
  if (A.ColumnFlags & cafHidden) return -1;
  return std::max(A.Width, RotatedCaptionWidth(Table, Field));
}

namespace {

// The grid column of each shown field of the table, with its field.
template <typename F> void ForEachFieldColumn(const TMainStream_Info& Table, F&& Visit) {
  if (!Table.Grid || !Table.Stream || !Table.ColumnOrder) return;
  for (int32_t Col = Table.FirstDataCol; Col < Table.Grid->ColCount(); ++Col) {
    Str Name;
    if (!Table.ColumnOrder->IsValidRow(Col - Table.FirstDataCol)) continue;
    Table.ColumnOrder->GetLine(Col - Table.FirstDataCol, Name);
    const int32_t Field = Table.Stream->FieldIndexByName(Name);
    if (Field >= 0) Visit(Col, Field);
  }
}

} // namespace

void StoreItemGridWidths(TMainStream_Info& Table) {
  TMFldStream* S = Table.Stream.get();
  if (!S || S->ExtraSize() < int32_t(sizeof(ColumnAttributes))) return;
  ForEachFieldColumn(Table, [&](int32_t Col, int32_t Field) {
    ColumnAttributes A = FieldAttributes(Table, Field);
    if (A.ColumnFlags & cafHidden) return;
    const int32_t Width = Table.Grid->ColWidth(Col);
    // A column shown wider for its caption alone keeps the width stored.
    if (Width == A.Width || Width == ShownColumnWidth(Table, Field)) return;
    A.Width = Width;
    S->SetFieldExtra(Field, &A);
  });
}

void SetupItemGridMetrics(TMainStream_Info& Table) {
  auto* G = dynamic_cast<TDrawGrid*>(Table.Grid);
  if (!G) return;
  G->SetDefaultRowHeight(ItemGridRowHeight(Table));
  G->SetColWidth(0, ScaleByScreenFactor(GetIDEPlus64Setting() ? 24 : 14));
  SetupGridColumns(Table);
  // A vertical caption needs a font height per line: the column is shown
  // that wide, its stored width stays as it is.
  ForEachFieldColumn(Table, [&](int32_t Col, int32_t Field) {
    const int32_t Width = ShownColumnWidth(Table, Field);
    if (Width > G->ColWidths(Col)) G->SetColWidth(Col, Width);
  });
  // After the columns: hidden group columns give no caption to fit.
  G->SetRowHeight(0, ItemGridHeaderHeight(Table));
}

TGridCursor GetVariableGridCursor(TDrawGrid* Grid, int32_t Col, int32_t Row) {
  if (WaitCursorDepth() > 0) return TGridCursor::Wait;
  if (Grid && Col == 0 && Row >= Grid->FixedRows() && Row < Grid->RowCount())
    return TGridCursor::RowMove;
  return TGridCursor::Default;
}

namespace {

// A variable grid answers WM_SETCURSOR over its cells with the cursor
// above; elsewhere (and for the default) the grid's own handling runs.
class TVariableGrid : public TItemGrid {
public:
  using TItemGrid::TItemGrid;

protected:
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_SETCURSOR && reinterpret_cast<HWND>(M.WParam) == Handle() &&
        LOWORD(M.LParam) == HTCLIENT) {
      POINT P{};
      ::GetCursorPos(&P);
      ::ScreenToClient(Handle(), &P);
      int32_t C = -1, R = -1;
      MouseToCell(P.x, P.y, C, R);
      HCURSOR H = nullptr;
      switch (GetVariableGridCursor(this, C, R)) {
      case TGridCursor::Wait: H = LoadCursorA(nullptr, IDC_WAIT); break;
      case TGridCursor::RowMove: H = RowMoveCursor ? RowMoveCursor->Handle : nullptr; break;
      default: break;
      }
      if (H) {
        ::SetCursor(H);
        M.Result = 1;
        return;
      }
    }
    TItemGrid::WndProc(M);
  }
};

} // namespace

TItemGrid* NewVariableGrid(TComponent* Owner) {
  return new TVariableGrid(Owner);
}
