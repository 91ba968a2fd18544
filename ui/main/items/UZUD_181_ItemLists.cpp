/*
 * Builds and runs the six item list pages of the main form: files, temporary files, links,
 * registry, INI entries and executions. A list is known by its Kind, an index into Lists and into
 * the parallel arrays of controls and names, so these must keep one order. BindItemLists makes the
 * controls and hooks callbacks and listeners onto tables that outlive the form; it must run before
 * the status methods have anything to work on. After that a table change passes through
 * ViewHandler, which keeps view 0 current, and StatusListener, which refreshes counts and greys
 * commands. Commands take their rows from view 0, not from the grid.
 */
#include "ui/main/items/UZUD_181_ItemLists.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "gfx/DcBmpUt.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "sys/ShellUt.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_NewItems.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_ProjectServices.h"
#include "ui/main/variables/UZUD_181_VarTables.h"

// Optional callbacks into other units. Each use below tests its member first, so a command or an
// icon whose callback is not set does nothing.
TItemListsHost ItemListsHost;

void ResetItemListsHost() {
  ItemListsHost = TItemListsHost{};
}

namespace {

// Sizes the arrays indexed by Kind. Files and temporary files must stay kinds 0 and 1, because
// EnableItemListRecordCommands indexes a two-row array with them.
constexpr int32_t ListCount = 6;

// One bulk update of a table: its listeners hear of it once, at the end,
// on every way out.
struct TTableUpdate {
  // Held by reference, so the table must outlive the scope. The copy operations are deleted
  // because a copy would end the same update twice.
  TMainStream_Info& Table;
  explicit TTableUpdate(TMainStream_Info& T) : Table(T) { BeginTableUpdate(Table); }
  ~TTableUpdate() { EndTableUpdate(Table); }
  TTableUpdate(const TTableUpdate&) = delete;
  TTableUpdate& operator=(const TTableUpdate&) = delete;
};

// One item list: its page, components and command items (null: none).
struct TListDef {
  const char* Page;
  const char* Grid;
  const char* Popup;
  const char* Status;
  const char* Remove;
  const char* Clear;
  const char* SelectAll;
  const char* Package; // the 32/64-bit submenu; its items get _32, _64, _3264
  const char* InstOrder;
  const char* Move;
  const char* Shell;
  const char* RefreshView;
  // The field whose cell carries the file icon and, on ordinary rows, the cabinet and 64-bit
  // marks.
  const char* DisplayField;
  // Chooses status texts with a size part beside the number, as in "Total: %d [%s]".
  bool WithSize;
};

// Indexed by Kind, in the same order as GridFields, StatusFields and PopupFields in BindItemLists.
// A null Move, Shell or RefreshView means the popup of that list gets no such item.
const TListDef Lists[ListCount] = {
    {"Items_FILES", "Grid_Files", "PU_Files", "Pnl_SB_Files", "MIFilesRemove", "MIFilesClearall",
     "MIFilesSelectall", "MIFiles_3264", "TBFilesInstOrder", "MIFilesMove", "MiFilesShell",
     "MIFilesRefreshFilter", "@FLD@FileOut", true},
    {"Items_FILESTEMP", "Grid_TempFiles", "PU_FilesTemp", "Pnl_SB_TempFiles",
     "MIFilesTempRemovefiles", "MIFilesTempClear", "MIFilesTempSelectall", "MIFilesTemp_3264",
     "TBFilesTempInstOrder", "MIFilesTempMove", "MIFilesTempShell", "MIFilesTempRefreshView",
     "@FLD@FileIn", true},
    {"Items_LINKS", "Grid_Links", "PULinksGrid", "Pnl_SB_Links", "MILinksRemoveselected",
     "MILinksClear", "MILinksSelectall", "MILinks_3264", "TBLinks_InstOrder", "MILinksMove",
     nullptr, nullptr, "@FLD@Caption", false},
    {"Items_REG", "Grid_Regs", "PURegsGrid", "Pnl_SB_Regs", "MIRegRemoveselected", "MIRegClear",
     "MIRegSelectAll", "MIRegs_3264", "TBRegInstOrder", "MIRegMove", nullptr, nullptr,
     "@FLD@RegKey", false},
    {"Items_INI", "Grid_IniEntries", "PUInisGrid", "Pnl_SB_Inis", "MIInisRemoveSelected",
     "MIInisClear", "MIInisSelectAll", "MIInis_3264", "TBInisInstOrder", nullptr, nullptr, nullptr,
     "@FLD@INIValName", false},
    {"Items_EXEC", "Grid_Executions", "PUExecsGrid", "Pnl_SB_Execs", "MIExecRemoveselected",
     "MIExecClear", "MIExecSelectall", "MIExecs_3264", "TBExecInstOrder", nullptr, nullptr, nullptr,
     "@FLD@ExecPath", false},
};

// Gives null outside 0 to 5, so the commands below can take a Kind unchecked and test only the
// pointer.
TMainStream_Info* ListTable(int32_t Kind) {
  return Kind >= 0 && Kind < ListCount ? ItemListTable(Kind) : nullptr;
}

// Compares addresses, so only the six list tables are found. For another table the result is -1,
// which must be tested before Lists is indexed.
int32_t KindOfTable(const TMainStream_Info* T) {
  for (int32_t K = 0; K < ListCount; ++K)
    if (ItemListTable(K) == T) return K;
  return -1;
}

// A missing stream, an invalid row and an absent field all read as 0. Callers rely on this:
// FirstSelected gives -1 for an empty selection, the id then reads 0, and the go-to command is
// greyed without a test of its own.
int32_t IntField(const TMainStream_Info& T, const char* Name, int32_t Row) {
  if (!T.Stream || !T.Stream->IsValidRow(Row)) return 0;
  const int32_t F = T.Stream->FieldIndexByName(Str(Name));
  return F >= 0 ? T.Stream->GetInteger(F, Row) : 0;
}

// A run-time cell holding a 32-bit id (never an address: the cells are
// pointer-sized, the ids the same from both builds).
int32_t RunTimeId(const TMainStream_Info& T, const char* Name, int32_t Row) {
  if (!T.Stream || !T.Stream->IsValidRow(Row)) return 0;
  intptr_t V = 0;
  return T.Stream->GetCellByName(Str(Name), Row, &V, ftRunTime) ? int32_t(V) : 0;
}

// Column 0 is left out; it holds the state icon and the package mark.
bool IsGroupColumn(int32_t Col) {
  return Col >= 1 && Col <= GroupCount;
}

// ---- The shared pictures, made once ----

struct TMarkBitmap {
  // A memory DC with its bitmap left selected, ready as a BitBlt source. Old keeps the object that
  // SelectObject displaced, since GDI wants it selected back before the bitmap is deleted.
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Old = nullptr;
};
// Index 0 is the strip of 12-pixel state icons, 1 the package marks, 2 the cabinet mark and 3 the
// 64-bit executable mark. Blit and ItemMarkBitmapDC take these numbers as Which.
TMarkBitmap MarkBitmaps[4];

// FillRect leaves out the right and bottom edges, so X + W and Y + H give a box of exactly W by H
// pixels.
void FillBox(HDC DC, int32_t X, int32_t Y, int32_t W, int32_t H, COLORREF C) {
  HBRUSH B = CreateSolidBrush(C);
  RECT R{X, Y, X + W, Y + H};
  FillRect(DC, &R, B);
  DeleteObject(B);
}

// Each icon has its own colour inside a dark frame, so what was drawn can
// be told from the pixels.
void MakeMarkBitmaps() {
  // The first DC doubles as the "already made" flag, so callers may ask for the bitmaps before
  // each drawing at no real cost.
  if (MarkBitmaps[0].DC) return;
  const SIZE Sizes[4] = {{108, 12}, {27, 10}, {8, 8}, {7, 7}};
  HDC Screen = GetDC(nullptr);
  for (int32_t I = 0; I < 4; ++I) {
    TMarkBitmap& M = MarkBitmaps[I];
    M.DC = CreateCompatibleDC(Screen);
    // Made from the screen DC and not from M.DC: a new memory DC holds a monochrome bitmap, and
    // one compatible with it would lose the colours.
    M.Bitmap = CreateCompatibleBitmap(Screen, Sizes[I].cx, Sizes[I].cy);
    M.Old = SelectObject(M.DC, M.Bitmap);
    // The white ground stays visible wherever a masked picture or a drawn box leaves pixels
    // untouched.
    FillBox(M.DC, 0, 0, Sizes[I].cx, Sizes[I].cy, RGB(255, 255, 255));
  }
  ReleaseDC(nullptr, Screen);
  // The builder's own pictures, drawn through their masks; a picture the
  // program does not carry is drawn here instead.
  const struct {
    const char* Name;
    uint32_t Key;
  } Pictures[4] = {{"BMP_GRID", MakePixelRef(0, 0)},
                   {"BMP_3264", MakePixelRef(15, 15)},
                   {"TOCABINETBMP", clNone},
                   {"BMP_PE64", MakePixelRef(6, 6)}};
  bool Loaded[4] = {};
  HINSTANCE Self = GetModuleHandleA(nullptr);
  for (int32_t I = 0; I < 4; ++I) {
    // Type 2 is RT_BITMAP. The lookup keeps the loader from being asked for a picture that the
    // program does not hold.
    if (!FindResourceA(Self, Pictures[I].Name, MAKEINTRESOURCEA(2))) continue;
    TBmpFrame F{};
    LoadResourceFrame(Self, Pictures[I].Name, Pictures[I].Key, F);
    if (F.Colour.DC) {
      DrawFrameMaskedAt(F, MarkBitmaps[I].DC, nullptr, 0, 0);
      Loaded[I] = true;
    }
    // Runs whether or not the frame got a DC, so a frame that failed to load goes through the same
    // release.
    FreeBmpFrame(F);
  }
  if (Loaded[0] && Loaded[1] && Loaded[2] && Loaded[3]) return;
  // The offsets are the Src values DrawItemCellMarks uses: 0 for a marked column, 12 for a linked
  // shortcut, 24 for State bit 2, 84 for a linked execution, 96 for both links. An icon moved here
  // must move there too.
  const std::pair<int32_t, COLORREF> GridIcons[] = {{0, RGB(0, 128, 0)},
                                                    {12, RGB(0, 0, 255)},
                                                    {24, RGB(255, 128, 0)},
                                                    {84, RGB(128, 0, 128)},
                                                    {96, RGB(0, 128, 128)}};
  for (const auto& [X, C] : GridIcons) {
    FillBox(MarkBitmaps[0].DC, X, 0, 12, 12, RGB(64, 64, 64));
    // Inset by 2 on each side: the 8 by 8 colour box leaves a dark frame 2 pixels wide of the 12
    // by 12 box beneath it.
    FillBox(MarkBitmaps[0].DC, X + 2, 2, 8, 8, C);
  }
  // These boxes lie where DrawPackageMark reads: 14 pixels from 0 for both packages, 7 from 10 for
  // 32-bit, 7 from 20 for 64-bit. The second box covers columns 10 to 13 of the first, so the
  // drawing order decides what those pixels show.
  FillBox(MarkBitmaps[1].DC, 0, 0, 14, 10, RGB(0, 0, 160)); // both
  FillBox(MarkBitmaps[1].DC, 10, 0, 7, 10, RGB(0, 160, 0)); // 32-bit only
  FillBox(MarkBitmaps[1].DC, 20, 0, 7, 10, RGB(160, 0, 0)); // 64-bit only
  FillBox(MarkBitmaps[2].DC, 0, 0, 8, 8, RGB(160, 96, 0));  // cabinet
  FillBox(MarkBitmaps[3].DC, 0, 0, 7, 7, RGB(200, 0, 200)); // 64-bit executable
}

// Which is not checked here and must be 0 to 3. SrcX picks the icon within a strip; the source row
// is 0 for all of them.
void Blit(HDC DC, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Which, int32_t SrcX) {
  MakeMarkBitmaps();
  BitBlt(DC, X, Y, W, H, MarkBitmaps[Which].DC, SrcX, 0, SRCCOPY);
}

} // namespace

// Hands out the shared DC itself, so a caller may read or blit from it but must not delete it or
// leave another bitmap selected in it.
HDC ItemMarkBitmapDC(int32_t Which) {
  MakeMarkBitmaps();
  return Which >= 0 && Which < 4 ? MarkBitmaps[Which].DC : nullptr;
}

// ---- Per-cell callbacks ----

bool IsUnboundLink(const TMainStream_Info& Table, int32_t Row) {
  // An id of 0 means no file is bound. A row that is not valid reads 0 as well and so counts as
  // unbound.
  return IntField(Table, "@FLD@FileLinkId", Row) == 0;
}

bool IsUnboundExecution(const TMainStream_Info& Table, int32_t Row) {
  return IntField(Table, "@FLD@FileExecId", Row) == 0;
}

bool IsOwnTempFileField(const TMainStream_Info& Table, const Str& FieldName, int32_t Row) {
  // False in one case only: the RunBefore field of a row whose State has bit 4. Other fields of
  // such a row, and RunBefore on other rows, give true.
  return !(FieldName == Str("@FLD@RunBefore") && (IntField(Table, "@FLD@State", Row) & 4));
}

namespace {

// Greys the text of the group columns and of the LinkLinked field when the row is bound to a file
// through IdField. In other cases TextColour keeps the value the caller put in, so it must be set
// beforehand.
void BoundCellColour(const TMainStream_Info& T, const char* IdField, const Str& FieldName,
                     int32_t DataRow, int32_t Col, uint32_t& TextColour) {
  if (DataRow < 0) return;
  if ((IsGroupColumn(Col) || FieldName == Str("@FLD@LinkLinked")) &&
      IntField(T, IdField, DataRow) != 0)
    TextColour = 0x808080;
}

} // namespace

void LinkedLinkCellColour(const TMainStream_Info& Table, const Str& FieldName, int32_t DataRow,
                          int32_t Col, uint32_t& TextColour) {
  BoundCellColour(Table, "@FLD@FileLinkId", FieldName, DataRow, Col, TextColour);
}

void LinkedExecCellColour(const TMainStream_Info& Table, const Str& FieldName, int32_t DataRow,
                          int32_t Col, uint32_t& TextColour) {
  BoundCellColour(Table, "@FLD@FileExecId", FieldName, DataRow, Col, TextColour);
}

uint32_t DrawPackageMark(const TMainStream_Info& Table, HDC DC, const RECT& Rect, int32_t DataRow,
                         int32_t Col, bool IDEPlus64) {
  if (DataRow < 0 || Col != 0 || !IDEPlus64) return 0;
  // Bit 1 stands for the 32-bit package and bit 2 for the 64-bit one, as AssignSelectionToPackage
  // stores them. The mask drops higher bits, so a cell holding 7 draws like 3.
  const int32_t Bits = IntField(Table, "@FLD@3264", DataRow) & 3;
  if (Bits == 0) return 0;
  // Bits 1 reads 7 pixels from 10, Bits 2 reads 7 from 20, and Bits 3 reads the 14-pixel picture
  // at 0.
  const int32_t Src = Bits == 1 ? 10 : Bits == 2 ? 20 : 0;
  const int32_t W = Bits == 3 ? 14 : 7;
  Blit(DC, Rect.right - 10, Rect.top, W, 10, 1, Src);
  return 0;
}

// Draws the package mark and then at most one state icon, and returns which case applied: 1 for an
// icon in column 0, 3 for a marked column, 0 for the rest. The cabinet and 64-bit marks also
// return 0.
uint32_t DrawItemCellMarks(const TMainStream_Info& Table, const ColumnAttributes& Attributes,
                           const Str& FieldName, HDC DC, const RECT& Rect, int32_t DataRow,
                           int32_t Col, bool IDEPlus64) {
  DrawPackageMark(Table, DC, Rect, DataRow, Col, IDEPlus64);
  if (DataRow < 0) return 0;
  const int32_t State = IntField(Table, "@FLD@State", DataRow);
  // Centres a 12-pixel icon: in a cell from 100 to 120, (100 + 120 - 12) / 2 gives 104, which
  // leaves 4 pixels on either side.
  const int32_t CX = (Rect.left + Rect.right - 12) / 2, CY = (Rect.top + Rect.bottom - 12) / 2;
  if (Col == 0) {
    int32_t Src = -1;
    // The low three State bits mark special rows, and among them only bit 2 has an icon here.
    // State 6 draws the icon at 24 and State 5 none. The link icons need State to be exactly 0, so
    // a row with only higher bits set shows nothing.
    if (State & 7) {
      if (State & 2) Src = 24;
    } else if (State == 0) {
      const bool Link = IntField(Table, "@FLD@FileLinkId", DataRow) != 0;
      const bool Exec = IntField(Table, "@FLD@FileExecId", DataRow) != 0;
      Src = Link && Exec ? 96 : Link ? 12 : Exec ? 84 : -1;
    }
    // Leaves column 0 here, so the marks further down are drawn in later columns only.
    if (Src < 0) return 0;
    Blit(DC, CX, CY, 12, 12, 0, Src);
    return 1;
  }
  // The mark needs a low bit shared by row and column: State 2 with ColumnFlags 6 leaves 2 and is
  // marked, State 1 with ColumnFlags 6 leaves 0 and is not.
  if ((State & 7) && (State & Attributes.ColumnFlags & 7)) {
    Blit(DC, Rect.left + 2, CY, 12, 12, 0, 0);
    return 3;
  }
  const int32_t Kind = KindOfTable(&Table);
  // The Kind test must come before Lists is indexed, since a table outside the six gives -1. A
  // table without the cabinet or flags field reads 0 and gets no mark.
  if (State == 0 && Kind >= 0 && FieldName == Str(Lists[Kind].DisplayField)) {
    if (IntField(Table, "@FLD@CabinetId", DataRow) > 0)
      Blit(DC, Rect.right - 8, Rect.top + 1, 8, 8, 2, 0);
    if (IntField(Table, "@FLD@FileInFlags", DataRow) & 4)
      Blit(DC, Rect.right - 7, Rect.bottom - 7, 7, 7, 3, 0);
  }
  return 0;
}

// ---- Rows of the view ----

std::vector<int32_t> SelectedDataRows(const TMainStream_Info& Table) {
  // Follows the ranges that view 0 keeps of selected data rows, and drops rows that are no longer
  // valid, so callers may read cells of the result directly.
  std::vector<int32_t> Rows;
  if (!Table.Stream) return Rows;
  const TRangeSet& Set = Table.Views[0].SelDataRows.Ranges;
  const int32_t N = RangeSetCount(Set);
  for (int32_t I = 0; I < N; ++I) {
    const TRangeItem* R = GetRangeItem(Set, I);
    // The counter is 64 bits wide so that a range ending at the largest 32-bit row still ends: a
    // 32-bit counter would overflow on the last step.
    for (int64_t Row = R->First; Row <= R->Last; ++Row)
      if (Table.Stream->IsValidRow(int32_t(Row))) Rows.push_back(int32_t(Row));
  }
  return Rows;
}

// Deletes a span of rows, counted as lines of view 0 when ThroughView is set and as data rows
// otherwise. A Last that is negative or too large means the final row: with 5 rows, First 0 and
// Last -1 covers 4 down to 0. With no rows Last becomes -1 and the loop does not run. All view
// lines are turned into data rows before anything is deleted, because a deletion would change that
// mapping.
int32_t DeleteListedRows(TMainStream_Info& Table, int32_t First, bool ThroughView, int32_t Last) {
  if (!Table.Stream) return 0;
  TMFldStream& S = *Table.Stream;
  const int32_t Count = ThroughView ? GetViewRowCount(Table, 0) : S.RowCount();
  if (Last < 0 || Last >= Count) Last = Count - 1;
  First = std::max(First, 0);
  std::vector<int32_t> Rows;
  for (int32_t R = Last; R >= First; --R) {
    const int32_t D = ThroughView ? ViewRowToDataRow(Table, 0, R) : R;
    if (S.IsValidRow(D)) Rows.push_back(D);
  }
  // One pass: each row is still asked, the table compacted once.
  return S.DeleteRowList(Rows);
}

// ---- The form's part ----

namespace {
// The state of the live main form: the tables outlive the form, so their
// status listener checks it is still this one.
TItemListsState* StateOfForm = nullptr;
} // namespace

// The paint handlers keep references into Status, and the listeners keep a raw pointer to the
// whole object. It must therefore stay at one address for as long as the form uses it, which the
// shared pointer in the form provides.
struct TItemListsState {
  TStatusBarItemsInfo Status[ListCount];
  bool FilesHaveRows = false, TempFilesHaveRows = false;
  TFormMain* Form = nullptr;
  ~TItemListsState() {
    // Cleared only when it still names this object: a newer form may have put its own state there
    // already, and that one must stay.
    if (StateOfForm == this) StateOfForm = nullptr;
  }
};

namespace {

// A null name is skipped, which lets the name arrays be padded with nullptr. A component not found
// gives null from both casts, so a command that has not been created is passed over as well.
void EnableNamed(TFormMain& F, const char* Name, bool On) {
  if (!Name) return;
  TComponent* C = F.FindComponent(Str(Name));
  if (auto* M = dynamic_cast<TMenuItem*>(C))
    M->SetEnabled(On);
  else if (auto* K = dynamic_cast<TControl*>(C))
    K->SetEnabled(On);
}

// The go-to commands of the links or executions list follow its current
// row: "Go to linked file" needs the row bound to a file, the related
// rows' command another row bound to the same file. Nothing to go to
// (no row, an unbound one) greys them.
void UpdateLinkedGoToCommands(TFormMain& F, int32_t Kind) {
  // Kinds without such commands return here, so callers may pass whichever list changed.
  if (Kind != ilLinks && Kind != ilExecutions) return;
  TMainStream_Info& T = Kind == ilLinks ? Info_Links : Info_Executions;
  const int32_t Id = Kind == ilLinks ? GetCurrentLinkId(&T) : GetCurrentExecId(&T);
  EnableNamed(F, Kind == ilLinks ? "TB_LinkedGoTo" : "TB_ExecLinkedGoTo", Id != 0);
  EnableNamed(F, Kind == ilLinks ? "TB_RelatedLinks" : "TB_ExecRelatedLinks",
              HasOtherRowWithSameId(
                  T, Str(Kind == ilLinks ? "@FLD@FileLinkId" : "@FLD@FileExecId")));
}

// The view handler (listener 0): view 0 follows the table's changes.
void ViewHandler(void* Object, TMMemStream*, uint32_t Flags, int32_t Field, int32_t, intptr_t) {
  auto* T = static_cast<TMainStream_Info*>(Object);
  // scMerged only accompanies the real change, so it is masked off before the comparison, while
  // the full Flags still go on to the rebuild.
  const uint32_t Own = Flags & ~scMerged;
  if (!T || Own == scDeleteQuery) return;
  // A view change is told after the view was rebuilt: only a view marked
  // dirty meanwhile is built again.
  RebuildViewIfNeeded(*T, 0, Own == scViewChanged ? 0 : Flags);
  UpdateViewFieldFlag(*T, 0, Flags, Field);
}

void StatusListener(void* Object, TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t Row,
                    intptr_t) {
  auto* State = static_cast<TItemListsState*>(Object);
  // The pointer is compared with StateOfForm before anything is read through it. Once the form is
  // gone it may point to freed memory, so State->Form must stay the last of the three tests.
  if (!State || State != StateOfForm || !State->Form) return;
  for (int32_t K = 0; K < ListCount; ++K) {
    TMainStream_Info* T = ListTable(K);
    // Sender is matched to a list by its stream, so one listener serves all six tables.
    if (!T || T->Stream.get() != Sender) continue;
    // Rows moved, exchanged or reordered and cells other than the size
    // leave the counts and sums as they were: a row drag stays as fast at
    // 100,000 rows as at 1,000.
    const uint32_t Own = Flags & ~scMerged;
    if (Own == scViewChanged) {
      // The rows listed changed, the records did not.
      State->Form->UpdateItemStatusListed(K);
      return;
    }
    // A binding given or taken (a file's deletion answered "No" unbinds its
    // shortcuts) changes what the go-to commands of the current row reach.
    if ((Own & scModified) &&
        (Field < 0 || Field == T->Stream->FieldIndexByName(Str("@FLD@FileLinkId")) ||
         Field == T->Stream->FieldIndexByName(Str("@FLD@FileExecId")))) {
      // One row's change matters when it is the current row (the related
      // rows' test walks the list).
      if (Row < 0 || !T->Grid || Row == ViewRowToDataRow(*T, 0, T->Grid->Row() - T->HeaderRows)) {
        if (K == ilFiles) State->Form->UpdateFileLinkCommands();
        UpdateLinkedGoToCommands(*State->Form, K);
      }
    }
    const bool Counts = (Own & (scReplaced | scInserted | scDeleted | scCleared)) ||
                        ((Own & scModified) &&
                         (Field < 0 || Field == T->Stream->FieldIndexByName(Str("@FLD@FileSize"))));
    if (!Counts) return;
    const bool HasRows = Sender->RowCount() > 0;
    State->Form->UpdateItemStatusCounts(K);
    State->Form->UpdateItemStatusListed(K);
    // List commands follow the row count and the refresh commands the record count, because the
    // two can differ.
    State->Form->EnableItemListCommands(K, HasRows);
    State->Form->EnableItemListRecordCommands(K, Sender->RecordCount() > 0);
  }
}

} // namespace

void TFormMain::BindItemLists() {
  // A second call does nothing; otherwise each list would get its controls and its status listener
  // twice.
  if (ItemListsState) return;
  ItemListsState = std::make_shared<TItemListsState>();
  TItemListsState& St = *ItemListsState;
  St.Form = this;
  // Set before any listener is added, since StatusListener drops a notice whose state is not the
  // one named here.
  StateOfForm = &St;
  // Addresses of the form's own members, in Kind order, so that the loop can fill each one once
  // its control exists.
  TDrawGrid** GridFields[ListCount] = {&Grid_Files, &Grid_TempFiles,  &Grid_Links,
                                       &Grid_Regs,  &Grid_IniEntries, &Grid_Executions};
  TPanel** StatusFields[ListCount] = {&Pnl_SB_Files, &Pnl_SB_TempFiles, &Pnl_SB_Links,
                                      &Pnl_SB_Regs,  &Pnl_SB_Inis,      &Pnl_SB_Execs};
  TPopupMenu** PopupFields[ListCount] = {&PU_Files,   &PU_FilesTemp, &PULinksGrid,
                                         &PURegsGrid, &PUInisGrid,   &PUExecsGrid};
  for (int32_t K = 0; K < ListCount; ++K) {
    const TListDef& D = Lists[K];
    TMainStream_Info* T = ListTable(K);
    auto* Page = dynamic_cast<TWinControl*>(FindComponent(Str(D.Page)));
    if (!Page && NBPages) {
      for (int32_t P = 0; P < NBPages->PageCount(); ++P)
        if (NBPages->Pages().Get(P) == Str(D.Page)) Page = NBPages->Page(P);
    }
    // A list without its page or table is left unbuilt. Its grid, panel and popup members are not
    // assigned, which is why the status methods test both the table and the panel.
    if (!Page || !T || !T->Stream) continue;

    // Tool bar with the install-order toggle, then the status bar and the
    // grid between them.
    auto* Bar = new TToolBar(this);
    Bar->Name = Str((std::string("TBar_") + D.Grid).c_str());
    Bar->Flat = true;
    Bar->ShowCaptions = true;
    Bar->ButtonWidth = 48;
    Bar->ButtonHeight = 22;
    Bar->SetBounds(0, 0, 400, 26);
    Bar->SetAlign(alTop);
    Bar->SetParent(Page);
    auto* Order = new TToolButton(this);
    Order->Name = D.InstOrder;
    Order->SetStyle(tbsCheck);
    Order->SetCaption("Order");
    Order->Hint = "Show/hide installation order column";
    Order->ShowHint = true;
    Order->SetBounds(0, 0, 48, 22);
    Order->SetParent(Bar);
    // Order is captured by value as a pointer, and Down is read at the click, so the column
    // follows the button's new position.
    Order->OnClick = [this, K, Order](TObject*) { ToggleInstallOrderColumn(K, Order->Down()); };

    // The grid and its status bar share one panel beside the trees.
    auto* Box = new TPanel(this);
    Box->Name = Str((std::string("Pnl_") + D.Grid).c_str());
    Box->ShowCaption = false;
    Box->SetBevelOuter(bvNone);
    Box->SetBounds(0, 26, 400, 420);
    Box->SetAlign(alClient);
    Box->SetParent(Page);
    auto* Sb = new TPanel(this);
    Sb->Name = D.Status;
    Sb->ShowCaption = false;
    Sb->SetBevelOuter(bvNone);
    Sb->SetBounds(0, 400, 400, 20);
    Sb->SetAlign(alBottom);
    Sb->SetParent(Box);
    TStatusBarItemsInfo& Info = St.Status[K];
    Info.Table = T;
    Info.WithSize = D.WithSize;
    // The texts of size lists hold a second placeholder for the size. The formats must keep number
    // first, size second, or the values would no longer fit their placeholders.
    Info.CountFormat = D.WithSize ? "Total: %d [%s]" : "Total: %d";
    Info.ShownFormat = D.WithSize ? "Listed: %d [%s]" : "Listed: %d";
    Info.SelFormat = D.WithSize ? "Selected: %d [%s]" : "Selected: %d";
    // Info refers to the element in the form's state, so a repaint shows the texts last stored
    // there. Changing a text draws nothing by itself; the panel must also be invalidated.
    Sb->OnPaint = [Sb, &Info](TObject*) { DrawStatusBarItems(Sb, Sb->Canvas().Handle, Info); };
    *StatusFields[K] = Sb;

    auto* G = new TItemGrid(this);
    G->Name = D.Grid;
    G->SetBounds(0, 0, 400, 400);
    G->SetAlign(alClient);
    G->SetParent(Box);
    G->SetDefaultRowHeight(16);
    G->BindTable(T);
    // Set before the row count below, which adds the header to the rows of the view.
    T->HeaderRows = 1;
    T->FirstDataCol = 1;
    T->DataCols = T->Definition->ColumnLineCount;
    T->HeaderSortEnabled = true;
    T->CellFrameEdges = 3;
    SetGridColumnCount(*G, 0);
    SetupItemGridMetrics(*T);
    SetGridOwnerHandler(G);
    G->Options |= goRowMoving;
    // An empty list still gets one blank line under the header: with one header row, 0 view rows
    // give 2 grid rows and 10 give 11.
    G->SetRowCount(std::max(T->HeaderRows + GetViewRowCount(*T, 0), T->HeaderRows + 1));
    // All six grids share these handlers, which find the grid from the Sender and not from K.
    G->OnDrawCell = [this](TObject* S, int32_t C, int32_t R, const RECT& Rc, TGridDrawState Gs) {
      Grid_FilesDrawCell(S, C, R, Rc, Gs);
    };
    G->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
      Grid_FilesMouseDown(S, B, Sh, X, Y);
    };
    G->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
      Grid_FilesMouseUp(S, B, Sh, X, Y);
    };
    G->OnMouseMove = [this](TObject* S, TShiftState Sh, int32_t X, int32_t Y) {
      Grid_FilesMouseMove(S, Sh, X, Y);
    };
    *GridFields[K] = G;

    // Per-cell callbacks.
    switch (K) {
    case ilTempFiles:
      T->OnCellClick = [](TMainStream_Info* Tb, const Str& Name, int32_t, int32_t Row) {
        // A negative Row is a click outside the records, such as on the header, and is let
        // through. IsOwnTempFileField decides for the rest.
        return Row < 0 || IsOwnTempFileField(*Tb, Name, Row);
      };
      break;
    case ilLinks:
      T->OnCellClick = [](TMainStream_Info* Tb, const Str&, int32_t, int32_t Row) {
        // Answers for the row as a whole, whatever the column: true for a link with no file behind
        // it, false for a bound one.
        return Row < 0 || IsUnboundLink(*Tb, Row);
      };
      T->OnColour = [](TMainStream_Info* Tb, const ColumnAttributes&, const Str& Name,
                       uint32_t& Text, uint32_t&, int32_t DataRow, int32_t, int32_t,
                       int32_t Col) { LinkedLinkCellColour(*Tb, Name, DataRow, Col, Text); };
      break;
    case ilExecutions:
      T->OnCellClick = [](TMainStream_Info* Tb, const Str&, int32_t, int32_t Row) {
        return Row < 0 || IsUnboundExecution(*Tb, Row);
      };
      T->OnColour = [](TMainStream_Info* Tb, const ColumnAttributes&, const Str& Name,
                       uint32_t& Text, uint32_t&, int32_t DataRow, int32_t, int32_t,
                       int32_t Col) { LinkedExecCellColour(*Tb, Name, DataRow, Col, Text); };
      break;
    default: break;
    }
    // Registry and INI rows get the package mark alone; the other four lists also get state icons
    // and link marks.
    const bool Marks = K == ilFiles || K == ilTempFiles || K == ilLinks || K == ilExecutions;
    T->OnPaint = [Marks](TMainStream_Info* Tb, const ColumnAttributes& A, const Str& Name, void* DC,
                         int32_t DataRow, int32_t, int32_t Row, int32_t Col) -> uint32_t {
      // The painter hands the cell's device context in the grid's
      // coordinates; the cell is found again from the grid.
      auto* G = dynamic_cast<TDrawGrid*>(Tb->Grid);
      if (!G) return 0;
      const RECT R = G->CellRect(Col, Row);
      // The preference only marks the first column of a record: read
      // there alone (each read is a look in the registry).
      const bool Plus = Col == 0 && DataRow >= 0 && GetIDEPlus64Setting();
      if (Marks)
        return DrawItemCellMarks(*Tb, A, Name, static_cast<HDC>(DC), R, DataRow, Col, Plus);
      return DrawPackageMark(*Tb, static_cast<HDC>(DC), R, DataRow, Col, Plus);
    };
    if (K == ilFiles || K == ilTempFiles) {
      T->OnIcon = [K](TMainStream_Info* Tb, int32_t DataRow, int32_t Field, void*& List,
                      int32_t& Index) {
        if (DataRow < 0 || Field < 0 ||
            !(Tb->Stream->FieldName(Field) == Str(Lists[K].DisplayField)))
          return false;
        const int32_t State = IntField(*Tb, "@FLD@State", DataRow);
        // Rows with State bit 1 or 4 show their icon whatever the preference says. Others need it
        // switched on, so State 2 with the preference off gives no icon.
        if (!(State & 5) && !GetShowFileIconsSetting()) return false;
        // Comes before the two reads below, so that they see the icon cells as the callback leaves
        // them.
        if (ItemListsHost.UpdateFileItemIcon) ItemListsHost.UpdateFileItemIcon(Tb, DataRow);
        const int32_t Id = RunTimeId(*Tb, "@FLD@DspIconList", DataRow);
        // The cell holds an id and not a pointer, so the callback turns it into the image list. No
        // callback or no list gives null, and the return value then reports that there is no icon.
        List = ItemListsHost.ImageListOfId ? ItemListsHost.ImageListOfId(Id) : nullptr;
        Index = RunTimeId(*Tb, "@FLD@DspIconIx", DataRow);
        return List != nullptr;
      };
    }
    // Status texts and the current-row test work through view 0, so the handler that keeps this
    // view current goes in ahead of the status listener.
    SetItemTableViewHandler(*T, ViewHandler, T);
    AddTableListener(*T, TStreamMethod{StatusListener, &St});

    // The popup and its commands.
    auto* Pu = new TPopupMenu(this);
    Pu->Name = D.Popup;
    // An empty Run must become an empty event. Wrapped in a lambda it would look like a real
    // handler and throw bad_function_call when clicked. A null Parent puts the item at the top
    // level of the popup.
    auto Add = [this, Pu](const char* Name, const char* Caption, std::function<void()> Run,
                          TMenuItem* Parent = nullptr) {
      TMenuItem* I =
          NewItem(this, Str(Caption), 0,
                  Run ? TNotifyEvent([Run](TObject*) { Run(); }) : TNotifyEvent(), Str(Name));
      if (Parent)
        Parent->Add(I);
      else
        Pu->Items()->Add(I);
      return I;
    };
    Add(D.Remove, "Remove selected", [this, K] { RemoveSelectedItems(K); });
    Add(D.Clear, K < 2 ? "Clear " : "Clear", [this, K] { ClearListedItems(K); });
    Add(D.SelectAll, "Select all", [this, K] { SelectAllItems(K); });
    // Made before its three items, since they need it as their parent. The bits they pass are 1
    // for 32-bit, 2 for 64-bit and 3 for both.
    TMenuItem* Pack = Add(D.Package, "32/64-bit package", nullptr);
    const std::string P = D.Package;
    Add((P + "_32").c_str(), "Assign to 32bit package",
        [this, K] { AssignSelectionToPackage(K, 1); }, Pack);
    Add((P + "_64").c_str(), "Assign to 64bit package",
        [this, K] { AssignSelectionToPackage(K, 2); }, Pack);
    Add((P + "_3264").c_str(), "Assign to both 32bit and 64bit packages",
        [this, K] { AssignSelectionToPackage(K, 3); }, Pack);
    if (D.Move)
      Add(D.Move, K == ilRegs ? "Movo to key" : "Move to folder", [this, K] {
        if (RefuseDuringItemCommand()) return;
        TMainStream_Info* Tb = ListTable(K);
        if (!Tb || !ItemListsHost.MoveSelectedToFolder) return;
        // Opened after the checks, so a refused move tells the listeners nothing, while a move of
        // many rows reaches them as one change.
        TTableUpdate Scope(*Tb);
        ItemListsHost.MoveSelectedToFolder(K);
      });
    if (D.Shell) Add(D.Shell, "Shell context menu", [this, K] { ShowShellMenuOfSelected(K); });
    if (D.RefreshView) Add(D.RefreshView, "Refresh view", [this, K] { RefreshItemListView(K); });
    // Commands of other units: made here for the enabling rules, given
    // their handlers by their units.
    switch (K) {
    case ilFiles:
      Add("MIFilesShortcuts", "Create shortcut", nullptr);
      Add("MIFilesViewshortcut", "Go to shortcut", nullptr);
      Add("MIFilesLinkedexecutions", "Create linked execution", nullptr);
      Add("MIFilesGoToLinkedExecution", "Go to linked execution", nullptr);
      break;
    case ilTempFiles: Add("MIFilesTempImportednames", "Imported names", nullptr); break;
    case ilLinks:
      Add("MILinksGotolinkedfile", "Go to linked file", nullptr);
      Add("MILinksLinktouninstaller", "Link to the uninstaller", nullptr);
      break;
    case ilExecutions: Add("MIExecsGotolinkedfile", "Go to linked file", nullptr); break;
    default: break;
    }
    Pu->OnPopup = [this, K](TObject* S) {
      switch (K) {
      case ilFiles: PU_FilesPopup(S); break;
      case ilTempFiles: PU_FilesTempPopup(S); break;
      case ilLinks: PULinksGridPopup(S); break;
      case ilRegs: PURegsGridPopup(S); break;
      case ilIniEntries: PUInisGridPopup(S); break;
      default: PUExecsGridPopup(S); break;
      }
    };
    G->SetPopupMenu(Pu);
    *PopupFields[K] = Pu;

    // Nothing has changed yet, so no listener has run. These four calls give the new controls the
    // state StatusListener would otherwise set.
    UpdateItemStatusCounts(K);
    UpdateItemStatusListed(K);
    EnableItemListCommands(K, T->Stream->RowCount() > 0);
    EnableItemListRecordCommands(K, T->Stream->RecordCount() > 0);
  }
  // The special system changes share the package marks (their grid is
  // made with their page).
  if (Info_SpecialSystemChanges.Stream)
    Info_SpecialSystemChanges.OnPaint = [](TMainStream_Info* Tb, const ColumnAttributes&,
                                           const Str&, void* DC, int32_t DataRow, int32_t,
                                           int32_t Row, int32_t Col) -> uint32_t {
      auto* G = dynamic_cast<TDrawGrid*>(Tb->Grid);
      if (!G) return 0;
      return DrawPackageMark(*Tb, static_cast<HDC>(DC), G->CellRect(Col, Row), DataRow, Col,
                             Col == 0 && DataRow >= 0 && GetIDEPlus64Setting());
    };
  // ItemListHost is a different object from ItemListsHost. The callback may outlive the form, so
  // it holds a weak reference and does nothing once the form is gone.
  ItemListHost.RefreshList = [Self = TWeak<TFormMain>(this)](int32_t Kind) {
    if (TFormMain* F = Self.Get(); F && Kind >= 0 && Kind < ListCount) F->ItemListRowChanged(Kind);
  };
}

// ---- Grid handlers ----

void TFormMain::Grid_FilesDrawCell(TObject* Sender, int32_t ACol, int32_t ARow, const RECT& Rect,
                                   TGridDrawState State) {
  DrawTableCell(dynamic_cast<TDrawGrid*>(Sender), ACol, ARow, Rect, State);
}

void TFormMain::Grid_FilesMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                    int32_t X, int32_t Y) {
  auto* G = dynamic_cast<TDrawGrid*>(Sender);
  TMainStream_Info* T = GetDrawGridTable(G);
  if (!G || !T) return;
  // Only left clicks can alter the table here, so a right click still opens the popup during a
  // command. A click outside the cells gives a negative column or row and goes through without the
  // refusal.
  if (ItemCommandRunning() && Button == mbLeft) {
    // A sort, a toggled cell or a row drag would change the table under
    // the running command.
    int32_t C, R;
    G->MouseToCell(X, Y, C, R);
    if (C >= 0 && R >= 0 && RefuseDuringItemCommand()) return;
  }
  TableGridMouseDown(G, Button, Shift, X, Y);
}

void TFormMain::Grid_FilesMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                  int32_t X, int32_t Y) {
  auto* G = dynamic_cast<TDrawGrid*>(Sender);
  TMainStream_Info* T = GetDrawGridTable(G);
  if (!G || !T) return;
  // A drag may have begun before the command did. Dropping it now would move rows under that
  // command, and merely returning would leave the grid in its dragging state, so the drag is
  // cancelled.
  if (T->Dragging && ItemCommandRunning()) {
    CancelTableGridDrag(G);
    return;
  }
  TableGridMouseUp(G, Button, Shift, X, Y);
}

void TFormMain::Grid_FilesMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
  if (auto* G = dynamic_cast<TDrawGrid*>(Sender)) TableGridMouseMove(G, Shift, X, Y);
}

// ---- List commands ----

void TFormMain::RemoveSelectedItems(int32_t Kind) {
  TMainStream_Info* T = ListTable(Kind);
  // The refusal comes before the question, so the user is not asked to confirm something that
  // cannot run.
  if (!T || !T->Stream || RefuseDuringItemCommand()) return;
  if (!MsgWarnOkCancel(Str("Warning"),
                       Str("This will remove all the selected items.|nDo you want to continue "
                           "with it ?")))
    return;
  // Read after the dialog, so it is the selection at the moment of confirming, and copied out, so
  // clearing the marks and deleting cannot disturb the list.
  const std::vector<int32_t> Rows = SelectedDataRows(*T);
  ClearTableIdMarks(*T);
  TTableUpdate Scope(*T);
  T->Stream->DeleteRowList(Rows);
}

void TFormMain::ClearListedItems(int32_t Kind) {
  TMainStream_Info* T = ListTable(Kind);
  if (!T || !T->Stream || RefuseDuringItemCommand()) return;
  if (!MsgWarnOkCancel(Str("Warning"),
                       Str("This will remove all the listed items.|nDo you want to continue with "
                           "it ?")))
    return;
  TTableUpdate Scope(*T);
  // Rows in their physical order already need no reset (nor the view
  // rebuild the reset brings).
  const TRowIndex& Order = T->Stream->Index();
  // Physical means that the index names every record in its own place: 0, 1, 2 for three records
  // passes, while 0, 2, 1 or an index of only two entries does not.
  bool Physical = Order.Count() == T->Stream->RecordCount();
  for (int32_t R = 0; Physical && R < Order.Count(); ++R) Physical = Order.Get(R) == uint32_t(R);
  if (!Physical) T->Stream->ResetOrder(); // the view handler rebuilds the view
  // Goes through view 0, so records the view does not list are kept. The reset must come first,
  // because the lines are mapped through the view it rebuilds.
  DeleteListedRows(*T, 0, true, -1);
}

void TFormMain::SelectAllItems(int32_t Kind) {
  TMainStream_Info* T = ListTable(Kind);
  if (T && T->Grid) SelectAllGridRows(*T->Grid);
  // The other commands read the selection from view 0, so what was just selected in the grid has
  // to be passed on to it.
  if (T) UpdateViewFromGrid(*T, 0);
}

void TFormMain::AssignSelectionToPackage(int32_t Kind, int32_t Bits) {
  TMainStream_Info* T = ListTable(Kind);
  if (!T || !T->Stream || RefuseDuringItemCommand()) return;
  const int32_t F = T->Stream->FieldIndexByName(Str("@FLD@3264"));
  if (F < 0) return;
  ScanSelectedRows(
      *T, 0,
      [F, Bits](TMFldStream* S, TGridSelScanInfo&, int32_t Row) {
        // Replaces the whole cell and does not add bits: a row of the 64-bit package given Bits 1
        // then belongs to the 32-bit one alone.
        if (S->IsValidRow(Row)) S->SetInteger(F, Row, Bits);
        return true;
      },
      0x2e, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
}

void TFormMain::ShowShellMenuOfSelected(int32_t Kind) {
  TMainStream_Info* T = ListTable(Kind);
  auto* G = dynamic_cast<TDrawGrid*>(T ? T->Grid : nullptr);
  if (!T || !G) return;
  Str Path;
  GetSingleSelectedSource(*T, Path);
  // An empty path means there is no single source to show a menu for. The grid's window serves as
  // the owner of the menu.
  if (!Path.Empty()) ShowShellContextMenu(Path, G->Handle(), nullptr);
}

void TFormMain::ToggleInstallOrderColumn(int32_t Kind, bool Show) {
  TMainStream_Info* T = ListTable(Kind);
  if (!T) return;
  ShowTableColumn(*T, Str("@FLD@InstIx"), Show);
  // Its two-line caption widens the column and may raise the header.
  SetupItemGridMetrics(*T);
  if (T->Grid) T->Grid->InvalidateAll();
}

void TFormMain::RefreshItemListView(int32_t Kind) {
  TMainStream_Info* T = ListTable(Kind);
  // Sent first, so that the listeners have reacted before the texts and commands below are worked
  // out.
  if (T && T->Stream) T->Stream->Notify(0x10000);
  if (T) UpdateViewFromGrid(*T, 0);
  ItemListRowChanged(Kind);
  UpdateItemStatusCounts(Kind);
  UpdateItemStatusListed(Kind);
}

// ---- Popups ----

namespace {

bool HasRows(int32_t Kind) {
  TMainStream_Info* T = ListTable(Kind);
  return T && T->Stream && T->Stream->RowCount() > 0;
}

// Looks at State bits 2 and 4 only; a row with State 1 does not count, nor does an empty
// selection.
bool AnySelectedSpecial(const TMainStream_Info& T) {
  for (int32_t R : SelectedDataRows(T))
    if (IntField(T, "@FLD@State", R) & 6) return true;
  return false;
}

int32_t FirstSelected(const TMainStream_Info& T) {
  const std::vector<int32_t> Rows = SelectedDataRows(T);
  return Rows.empty() ? -1 : Rows.front();
}

// Only negative rows are turned away here, so Row must otherwise be valid. The callers take it
// from SelectedDataRows, which has checked it.
bool HasImportNames(const TMainStream_Info& T, int32_t Row) {
  if (Row < 0 || !T.Stream) return false;
  const int32_t F = T.Stream->FieldIndexByName(Str("@FLD@FileImpNames"));
  return F >= 0 && !T.Stream->GetString(F, Row).Empty();
}

// Keeps the component the popup was opened on, for commands that run after it closes. A Sender
// that is no popup leaves the earlier value in place.
void RememberPopupSource(TFormMain& F, TObject* Sender) {
  if (auto* P = dynamic_cast<TPopupMenu*>(Sender)) F.ItemPopupSource = P->PopupComponent();
}

} // namespace

void TFormMain::PU_FilesPopup(TObject* Sender) {
  RememberPopupSource(*this, Sender);
  const TMainStream_Info& T = Info_Files;
  const bool Special = AnySelectedSpecial(T);
  const int32_t First = FirstSelected(T);
  EnableNamed(*this, "MIFiles_3264", IsDual3264Package() && HasRows(ilFiles));
  EnableNamed(*this, "MIFilesShortcuts", !Special);
  EnableNamed(*this, "MIFilesLinkedexecutions", !Special && SelectedDataRows(T).size() == 1);
  // The first selected row decides. Without a selection First is -1, the ids read 0, and both
  // go-to commands are greyed.
  EnableNamed(*this, "MIFilesViewshortcut", IntField(T, "@FLD@FileLinkId", First) != 0);
  EnableNamed(*this, "MIFilesGoToLinkedExecution", IntField(T, "@FLD@FileExecId", First) != 0);
  Str Path;
  GetSingleSelectedSource(Info_Files, Path);
  // Set again at each opening and stricter than UpdateFileLinkCommands, which asks only for one
  // selected row: here a source path must also be found.
  EnableNamed(*this, "MiFilesShell", !Path.Empty());
}

void TFormMain::PU_FilesTempPopup(TObject* Sender) {
  RememberPopupSource(*this, Sender);
  const TMainStream_Info& T = Info_TempFiles;
  EnableNamed(*this, "MIFilesTemp_3264", IsDual3264Package() && HasRows(ilTempFiles));
  Str Path;
  GetSingleSelectedSource(Info_TempFiles, Path);
  EnableNamed(*this, "MIFilesTempShell", !Path.Empty());
  const std::vector<int32_t> Sel = SelectedDataRows(T);
  // The size is tested before Sel[0] is read, so an empty selection does not reach the index.
  EnableNamed(*this, "MIFilesTempImportednames", Sel.size() == 1 && HasImportNames(T, Sel[0]));
}

void TFormMain::PULinksGridPopup(TObject* Sender) {
  RememberPopupSource(*this, Sender);
  EnableNamed(*this, "MILinks_3264", IsDual3264Package() && HasRows(ilLinks));
  EnableNamed(*this, "MILinksGotolinkedfile",
              IntField(Info_Links, "@FLD@FileLinkId", FirstSelected(Info_Links)) != 0);
  EnableNamed(*this, "MILinksLinktouninstaller", GetUninstallSupport());
}

void TFormMain::PURegsGridPopup(TObject* Sender) {
  RememberPopupSource(*this, Sender);
  EnableNamed(*this, "MIRegs_3264", IsDual3264Package() && HasRows(ilRegs));
}

void TFormMain::PUInisGridPopup(TObject* Sender) {
  RememberPopupSource(*this, Sender);
  EnableNamed(*this, "MIInis_3264", IsDual3264Package() && HasRows(ilIniEntries));
}

void TFormMain::PUExecsGridPopup(TObject* Sender) {
  RememberPopupSource(*this, Sender);
  EnableNamed(*this, "MIExecsGotolinkedfile",
              IntField(Info_Executions, "@FLD@FileExecId", FirstSelected(Info_Executions)) != 0);
  EnableNamed(*this, "MIExecs_3264", IsDual3264Package() && HasRows(ilExecutions));
}

bool ExecTimesDeleteAllowed() {
  const int32_t Time = ItemListsHost.ExecutionTimeFilter ? ItemListsHost.ExecutionTimeFilter() : 0;
  // Without the filter callback Time is 0, which is none of the four values, so deletion stays
  // off.
  const bool BeforeAfter = Time == 32 || Time == 64 || Time == 0x2000 || Time == 0x4000;
  return BeforeAfter && !SelectedDataRows(Info_Executions).empty();
}

void TFormMain::PUExecTimesPopup(TObject*) {
  EnableNamed(*this, "MIExecTimes_Delete", ExecTimesDeleteAllowed());
}

void TFormMain::MIExecTimes_DeleteClick(TObject*) {
  // Removes the rows listed in view 0, after the usual confirmation, and not just the selected
  // ones.
  ClearListedItems(ilExecutions);
}

// ---- Command enabling ----

void TFormMain::EnableItemListCommands(int32_t Kind, bool Rows) {
  // Rows are padded with nullptr to the longest list; EnableNamed skips the padding. The order
  // within a row does not matter, the order of the rows is that of Kind.
  static const char* const Names[ListCount][6] = {
      {"MIFilesRemove", "MIFilesMove", "MIFilesClearall", "MIFilesSelectall", "TBFilesProperties",
       "MIFilesShortcuts"},
      {"MIFilesTempRemovefiles", "MIFilesTempMove", "MIFilesTempClear", "MIFilesTempSelectall",
       nullptr, nullptr},
      {"MILinksRemoveselected", "MILinksMove", "MILinksSelectall", "MILinksClear", nullptr,
       nullptr},
      {"MIRegRemoveselected", "MIRegMove", "MIRegSelectAll", "MIRegClear", nullptr, nullptr},
      {"MIInisRemoveSelected", "MIInisSelectAll", "MIInisClear", nullptr, nullptr, nullptr},
      {"MIExecRemoveselected", "MIExecSelectall", "MIExecClear", nullptr, nullptr, nullptr},
  };
  if (Kind < 0 || Kind >= ListCount) return;
  for (const char* N : Names[Kind]) EnableNamed(*this, N, Rows);
  UpdateLinkedGoToCommands(*this, Kind);
  if (Kind == ilFiles) {
    // The value of the last call is kept so that later row changes can use it without asking the
    // table again.
    if (ItemListsState) ItemListsState->FilesHaveRows = Rows;
    UpdateFileLinkCommands();
  } else if (Kind == ilTempFiles) {
    if (ItemListsState) ItemListsState->TempFilesHaveRows = Rows;
    EnableNamed(*this, "MIFilesTempShell", Rows && SelectedDataRows(Info_TempFiles).size() == 1);
  }
}

void TFormMain::EnableItemListRecordCommands(int32_t Kind, bool Records) {
  static const char* const Names[2][3] = {
      {"MIFilesRefreshlist", "TBFilesRefreshList", "TBFilesMakeRelative"},
      {"MIFilesTempRefreshList", "TBFilesTempRefreshList", "TBFilesTempMakeRelative"}};
  // Must stay ahead of the loop: Names has rows for kinds 0 and 1 only.
  if (Kind != ilFiles && Kind != ilTempFiles) return;
  for (const char* N : Names[Kind]) EnableNamed(*this, N, Records);
}

void TFormMain::UpdateFileLinkCommands() {
  const TMainStream_Info& T = Info_Files;
  const std::vector<int32_t> Sel = SelectedDataRows(T);
  const bool One = Sel.size() == 1;
  EnableNamed(*this, "MI_FileCreateLinked_linkedexecution", One);
  EnableNamed(*this, "MiFilesShell", One);
  // One is tested first, which keeps Sel[0] from being read when nothing is selected.
  const bool GoLink = One && IntField(T, "@FLD@FileLinkId", Sel[0]) != 0;
  const bool GoExec = One && IntField(T, "@FLD@FileExecId", Sel[0]) != 0;
  EnableNamed(*this, "MI_FileGoToLinked_shortcut", GoLink);
  EnableNamed(*this, "MI_FileGoToLinked_linkedexecution", GoExec);
  // One button serves both targets, so a file with either a shortcut or an execution is enough to
  // enable it.
  EnableNamed(*this, "TB_ShortcutGoTo", GoLink || GoExec);
  EnableNamed(*this, "TB_ShortcutCreate", !Sel.empty());
  EnableNamed(*this, "MiFilesImportednames", One && HasImportNames(T, Sel[0]));
}

// ---- Status panels and row changes ----

void TFormMain::UpdateItemStatusCounts(int32_t Kind) {
  if (!ItemListsState || Kind < 0 || Kind >= ListCount) return;
  TStatusBarItemsInfo& Info = ItemListsState->Status[Kind];
  if (!Info.Table || !Info.Table->Stream) return;
  UpdateStatusCountText(Info);
  UpdateStatusSelectedText(Info);
  TPanel* Panels[ListCount] = {Pnl_SB_Files, Pnl_SB_TempFiles, Pnl_SB_Links,
                               Pnl_SB_Regs,  Pnl_SB_Inis,      Pnl_SB_Execs};
  // Only asks for a repaint; the panel's paint handler then draws the stored texts.
  if (Panels[Kind]) Panels[Kind]->Invalidate();
}

// Which 1 gives the total and 2 the listed rows; other values give the selection. A Kind out of
// range, or a form without its lists, gives an empty text.
Str TFormMain::ItemStatusText(int32_t Kind, int32_t Which) const {
  if (!ItemListsState || Kind < 0 || Kind >= ListCount) return Str();
  const TStatusBarItemsInfo& Info = ItemListsState->Status[Kind];
  return Which == 1 ? Info.CountText : Which == 2 ? Info.ShownText : Info.SelText;
}

// Counts the rows view 0 shows, which a filter can change without touching a record. The selection
// text is redone too, since hidden rows may have been part of it.
void TFormMain::UpdateItemStatusListed(int32_t Kind) {
  if (!ItemListsState || Kind < 0 || Kind >= ListCount) return;
  TStatusBarItemsInfo& Info = ItemListsState->Status[Kind];
  if (!Info.Table || !Info.Table->Stream) return;
  UpdateStatusShownText(Info);
  UpdateStatusSelectedText(Info);
  TPanel* Panels[ListCount] = {Pnl_SB_Files, Pnl_SB_TempFiles, Pnl_SB_Links,
                               Pnl_SB_Regs,  Pnl_SB_Inis,      Pnl_SB_Execs};
  if (Panels[Kind]) Panels[Kind]->Invalidate();
}

namespace {

} // namespace

// Runs when the current row or the selection changes, so it redoes only the selection text and the
// commands that depend on them; the total and the listed count stay.
void TFormMain::ItemListRowChanged(int32_t Kind) {
  if (!ItemListsState || Kind < 0 || Kind >= ListCount) return;
  TStatusBarItemsInfo& Info = ItemListsState->Status[Kind];
  if (Info.Table && Info.Table->Stream) UpdateStatusSelectedText(Info);
  TPanel* Panels[ListCount] = {Pnl_SB_Files, Pnl_SB_TempFiles, Pnl_SB_Links,
                               Pnl_SB_Regs,  Pnl_SB_Inis,      Pnl_SB_Execs};
  if (Panels[Kind]) Panels[Kind]->Invalidate();
  if (Kind == ilFiles) UpdateFileLinkCommands();
  if (Kind == ilTempFiles)
    EnableNamed(*this, "MIFilesTempShell",
                ItemListsState->TempFilesHaveRows && SelectedDataRows(Info_TempFiles).size() == 1);
  UpdateLinkedGoToCommands(*this, Kind);
}
