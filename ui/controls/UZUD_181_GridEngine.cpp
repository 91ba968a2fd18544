/*
 * Turns a row model (groups holding rows holding cells) into live controls on a TDrawGrid and
 * keeps the two in step. A build releases the controls no longer wanted, walks the model to fill
 * the per-row drawing records and make missing controls, then lays them out. Painting works from
 * those records, while refresh, commit and search calls walk the model again. Group buttons and
 * tab strips commit pending edits, change the model and rebuild. Controls can die elsewhere, so
 * pointers kept in the model go through LiveGridControl before use, and a control is not freed
 * during its own event.
 */
#include "ui/controls/UZUD_181_GridEngine.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fonts/DCTxtOut.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "text/Exceptions.h"
#include "ui/controls/UZUD_181_ComboPlain.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridDecor.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "sys/SysUtCore.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

// ======================================================================
// Control classes and live controls
// ======================================================================

class TGrid_StandIn : public TPanel {
public:
  // Placeholder for a kind without a registered factory. It shows the kind's name as its caption
  // and starts hidden off screen like other cell controls.
  TGrid_StandIn(TComponent* AOwner, TGridControlKind K) : TPanel(AOwner), Kind(K) {
    SetBounds(-1000, -1000, 100, ScaleByScreenFactor(16));
    SetColor(0xF0F0F0);
    SetCaption(Str(GridControlKindName(K)));
    Hide();
  }
  TGridControlKind Kind;
};

namespace {

// Indexed by control kind. Entry 0 stays empty, because the range checks turn away kind 0.
TGridControlFactory GFactories[static_cast<int32_t>(TGridControlKind::Count)] = {};
// Weak references: a menu destroyed by its form reads as null instead of leaving a dangling
// pointer.
TWeak<TPopupMenu> GPopupMenus[static_cast<int32_t>(TGridPopupMenu::Count)];

// Every control the engine put into a cell or a group field, with the token
// that expires when it dies: a control freed elsewhere reads as gone.
std::unordered_map<const void*, std::weak_ptr<void>>& LiveMap() {
  // Created on first use, so it is ready even if a control is tracked during static
  // initialisation.
  static std::unordered_map<const void*, std::weak_ptr<void>> M;
  return M;
}
void Track(TControl* C) {
  // Assigning replaces an old entry, which matters when a new control gets the address of a dead
  // one.
  if (C) LiveMap()[C] = C->AliveToken();
}
void Untrack(const void* C) {
  LiveMap().erase(C);
}

// Group controls: which group (and index) each was made for.
struct TGroupRef {
  // Points into the model of the last build; kept buttons and tab strips are bound again in each
  // build that places them, since the model may by then be another copy.
  TObjsRowGroup* Group;
  int32_t Index;
};
std::unordered_map<const TControl*, TGroupRef>& GroupRefs() {
  static std::unordered_map<const TControl*, TGroupRef> M;
  return M;
}

// Last CellId handed out. Numbering starts at 1, so a CellId of 0 means the cell has not been
// built yet.
int32_t GCellCounter = 0;
int32_t GBuilding = 0; // builds running (nested ones included)
// The button or tab strip whose event is being handled: a rebuild started
// by it must not free it.
TControl* GHandled = nullptr;
// Controls waiting for their own event to end. The references are weak, so one destroyed together
// with its grid in the meantime is skipped.
std::vector<TWeak<TControl>> GDeferredFrees;
// The copies the engine made (attached definitions, opened linked tables):
// the grid owns them. A copy whose group leads back to the table it was
// opened from owns that table too.
std::unordered_set<TObjsRows*> GOwned;

void FreeOwnedModel(TObjsRows* M) {
  // The erase doubles as the ownership test: a model the engine did not copy is left alone, and
  // one already being freed is not entered twice.
  if (!M || !GOwned.erase(M)) return;
  for (int32_t k = 0; k < std::min(M->GroupCount, GridMaxGroups); ++k)
    if (TObjsRowGroup* g = M->Groups[k])
      if (g->Flags & ogReturnLink) {
        // The link is cut before the table behind it is freed. If table B was opened from A,
        // freeing B therefore frees A too, provided A is one of the engine's copies.
        TObjsRows* Back = g->Linked;
        g->Linked = nullptr;
        FreeOwnedModel(Back);
      }
  FreeRowModel(M);
}

// Cell controls whose own event is running (TGridControlHold): a release
// hides them and frees them once the last hold ends.
struct THeld {
  // Number of holds now on the control; holds can nest.
  int32_t Count = 0;
  bool FreeWanted = false;
};
std::unordered_map<const TControl*, THeld>& HeldControls() {
  static std::unordered_map<const TControl*, THeld> M;
  return M;
}

// Forgets the control first, so LiveGridControl reports it as gone from here on even when a hold
// delays the real freeing.
void FreeControl(TControl* C) {
  if (!C) return;
  Untrack(C);
  GroupRefs().erase(C);
  auto It = HeldControls().find(C);
  if (It != HeldControls().end() && It->second.Count > 0) {
    It->second.FreeWanted = true;
    C->Hide();
    return;
  }
  FreeComponent(C);
}

// The row height a cell's control needs: its least height with the cell's
// offset above and below it (a filling control gives back its adjustment).
// A control of a fixed height needs its own height: a row lower than it
// would cut it, or let it reach into the rows around.
int32_t CellNeededRowHeight(const TInObj& Cell) {
  // Hidden cells and dead controls ask for nothing. With a needed height of 21 and a scaled Top of
  // 2 the row must be 25 pixels; a filling cell with HeightAdjust 3 needs only 22, because
  // LayoutCell would give it 22 - 4 + 3 = 21 again.
  TControl* C = LiveGridControl(Cell.Control);
  if (!C || (Cell.State & csHidden)) return 0;
  // A negative Top counts as no margin, so it cannot make the needed height smaller.
  const int32_t Margin = 2 * std::max(ScaleByScreenFactor(Cell.Top), 0);
  if (auto* M = dynamic_cast<const TGridCellMinHeight*>(C)) {
    int32_t need = M->NeededHeight() + Margin;
    if (Cell.Layout & 0x200) need -= Cell.HeightAdjust;
    return need;
  }
  // Filling controls take the row's height; one placed below another
  // stands wherever the one above ends.
  if (Cell.Layout & (0x200 | 0x4)) return 0;
  return C->Height() + Margin;
}

// Pixels the layout added to rows whose controls grew after the build (the
// build counts them into the height it gives back).
int32_t GRaisedByLayout = 0;

// Raises the row's height value and its grid row to at least Need pixels;
// gives the grid row's height.
int32_t RaiseRowHeight(TDrawGrid* Grid, TObjsRow& Row, int32_t GridRow, int32_t Need) {
  // Only ever raises a row; one that is high enough is returned untouched.
  const int32_t have = Grid->RowHeights(GridRow);
  if (Need <= have) return have;
  // Heights are stored unscaled, and converting back can lose a pixel. If 25 became 16 and 16
  // scaled to 24, the following loop would step on to 17.
  int32_t value = UnscaleByScreenFactor(Need);
  while (ScaleByScreenFactor(value) < Need) ++value;
  (Row.HeightRef ? *Row.HeightRef : Row.Height) = value;
  const int32_t h = ScaleByScreenFactor(value);
  Grid->SetRowHeight(GridRow, h);
  return h;
}

} // namespace

// Largest need among the row's cells, or 0 for a row without cells, so callers combine it with
// their own minimum.
int32_t RowNeededHeight(const TObjsRow& Row) {
  int32_t need = 0;
  for (int32_t i = 0; Row.Cells && i < Row.CellCount; ++i)
    need = std::max(need, CellNeededRowHeight(Row.Cells[i]));
  return need;
}

TGridEngineTuning GridEngineTuning;

void RegisterGridControlClass(TGridControlKind Kind, TGridControlFactory Factory) {
  const auto i = static_cast<int32_t>(Kind);
  if (i <= 0 || i >= static_cast<int32_t>(TGridControlKind::Count)) throw ERangeError();
  GFactories[i] = Factory;
}

// Returns null for kind 0 or a kind out of range. A kind without a factory still yields a control,
// so the layout can be built without it.
TControl* CreateGridControl(TGridControlKind Kind, TComponent* Owner) {
  const auto i = static_cast<int32_t>(Kind);
  if (i <= 0 || i >= static_cast<int32_t>(TGridControlKind::Count)) return nullptr;
  if (GFactories[i]) return GFactories[i](Owner);
  return new TGrid_StandIn(Owner, Kind);
}

bool IsGridStandIn(TControl* Control, TGridControlKind* Kind) {
  auto* S = dynamic_cast<TGrid_StandIn*>(Control);
  if (S && Kind) *Kind = S->Kind;
  return S != nullptr;
}

void RegisterGridPopupMenu(TGridPopupMenu Id, TPopupMenu* Menu) {
  const auto i = static_cast<int32_t>(Id);
  if (i <= 0 || i >= static_cast<int32_t>(TGridPopupMenu::Count)) throw ERangeError();
  GPopupMenus[i] = Menu;
}

// Unlike the registration this does not throw: a bad id, an id never registered and a destroyed
// menu all give null.
TPopupMenu* FindGridPopupMenu(TGridPopupMenu Id) {
  const auto i = static_cast<int32_t>(Id);
  if (i <= 0 || i >= static_cast<int32_t>(TGridPopupMenu::Count)) return nullptr;
  return GPopupMenus[i].Get();
}

// Looks the address up without touching the object behind it, so a stale pointer from the model
// may be passed in. Entries whose token has expired are dropped on the way.
TControl* LiveGridControl(void* P) {
  if (!P) return nullptr;
  auto& M = LiveMap();
  auto It = M.find(P);
  if (It == M.end()) return nullptr;
  if (It->second.expired()) {
    M.erase(It);
    return nullptr;
  }
  return static_cast<TControl*>(P);
}

// Either output may be null, and both are left unchanged when the control is not a group control.
bool GroupControlGroup(TControl* Control, TObjsRowGroup** Group, int32_t* Index) {
  auto It = GroupRefs().find(Control);
  if (!Control || It == GroupRefs().end()) return false;
  if (Group) *Group = It->second.Group;
  if (Index) *Index = It->second.Index;
  return true;
}

bool GridBuildRunning() {
  return GBuilding != 0;
}

int32_t GridCellCounter() {
  return GCellCounter;
}

// Keeps the raw address as the key next to a weak reference: the count must still be found and
// removed if the control dies while held.
TGridControlHold::TGridControlHold(TControl* Control) : FControl(Control), FKey(Control) {
  if (Control) ++HeldControls()[Control].Count;
}

TGridControlHold::~TGridControlHold() {
  if (!FKey) return;
  auto It = HeldControls().find(FKey);
  if (It == HeldControls().end()) return;
  // Only the last of several nested holds goes on to carry out a delayed free.
  if (--It->second.Count > 0) return;
  const bool Free = It->second.FreeWanted;
  // The entry is removed before the control is released, so nothing later finds a hold that has
  // ended.
  HeldControls().erase(It);
  // Still inside the event that held it: freed after that event returns.
  if (TControl* C = FControl.Get(); C && Free) {
    if (Application)
      Application->ReleaseLater(C);
    else
      FreeComponent(C);
  }
}

void FreeDeferredGridControls() {
  std::vector<TWeak<TControl>> L;
  // The list is emptied into a local one first, so a free that defers another control adds to the
  // new list and does not disturb this loop.
  L.swap(GDeferredFrees);
  for (auto& W : L)
    if (TControl* C = W.Get()) FreeControl(C);
}

// ======================================================================
// Fonts
// ======================================================================

namespace {

HFONT MakeTahoma8(int32_t Escapement) {
  LOGFONTA F{};
  HDC DC = GetDC(nullptr);
  // Negative asks for a character height of 8 points: at 96 dpi, 8 * 96 / 72 rounds to 11 pixels.
  F.lfHeight = -MulDiv(8, GetDeviceCaps(DC, LOGPIXELSY), 72);
  ReleaseDC(nullptr, DC);
  // Given in tenths of a degree, so 900 makes text that runs upwards.
  F.lfEscapement = F.lfOrientation = Escapement;
  F.lfCharSet = DEFAULT_CHARSET;
  lstrcpyA(F.lfFaceName, "Tahoma");
  return CreateFontIndirectA(&F);
}
HFONT GroupCaptionFont() {
  // Made once and kept for the life of the process; callers select it and put the old font back,
  // but must not delete it.
  static HFONT F = MakeTahoma8(0);
  return F;
}
HFONT RowCaptionFont() {
  static HFONT F = MakeTahoma8(0);
  return F;
}
HFONT VerticalFont() {
  static HFONT F = MakeTahoma8(900);
  return F;
}

} // namespace

// ======================================================================
// The record
// ======================================================================

TGrid_Info* GridInfoOf(TDrawGrid* Grid) {
  // The grid's Tag holds the record's address, so Tag must not be used for anything else on a
  // property grid. A Tag of 0 reads as no record.
  return Grid ? reinterpret_cast<TGrid_Info*>(Grid->Tag) : nullptr;
}

namespace {

TGrid_Info* InfoOfControl(TControl* C) {
  auto* G = dynamic_cast<TDrawGrid*>(C);
  return G ? GridInfoOf(G) : nullptr;
}

// Resets texts, background colours and the Closed marks of every row, so rows the next build does
// not reach keep no old captions. The other fields are left as they are.
void ClearDrawInfo(TGrid_Info& I) {
  for (auto& R : I.RowInfo) {
    for (auto& C : R.Cols) {
      C.Text = Str();
      C.BackColor = 0xFFFFFF;
      C.Closed = 0;
    }
    R.BackColor = 0xFFFFFF;
  }
}

bool Collapsed(const TObjsRowGroup& G) {
  // A group without ogCollapsible is never collapsed, whatever its ogExpanded bit says.
  return (G.Flags & ogCollapsible) && !(G.Flags & ogExpanded);
}

// Every cell of a model, both row sets of every group.
template <class F> void ForEveryCell(TObjsRows* M, F&& Fn) {
  // Also visits rows that are hidden, collapsed or on another tab. That is what releasing needs,
  // since controls can belong to rows not shown now.
  if (!M) return;
  for (int32_t k = 0; k < std::min(M->GroupCount, GridMaxGroups); ++k) {
    TObjsRowGroup* g = M->Groups[k];
    if (!g) continue;
    for (auto [rows, n] :
         {std::pair{g->Rows, g->RowCount}, std::pair{g->AltRows, g->AltRowCount}}) {
      if (!rows) continue;
      for (int32_t i = 0; i < std::min(n, GridMaxRows); ++i)
        if (rows[i].Cells)
          for (int32_t c = 0; c < std::min(rows[i].CellCount, GridMaxCells); ++c)
            Fn(k, *g, rows[i], rows[i].Cells[c]);
    }
  }
}

// The flag is cleared only after FieldChanged has returned. Call this before hiding or freeing a
// control, or the edit still waiting in it is lost.
void CommitPending(TInObj& Cell, TControl* C) {
  if (!(Cell.State & csStorePending)) return;
  FieldChanged(C, frCommit);
  Cell.State &= ~csStorePending;
}

} // namespace

// Must run before the other grid functions, which find the record through Tag. Only the pointer is
// kept, so Info has to outlive the grid's use of it. A refresh handler set beforehand is
// respected.
void InitPropertyGrid(TDrawGrid* Grid, TGrid_Info* Info) {
  Grid->Tag = reinterpret_cast<intptr_t>(Info);
  if (!Info->OnRefreshCell) Info->OnRefreshCell = RefreshCellByMask;
  // PaintFixedCell draws columns 0 to 2, with group captions in 0 and row captions in 1. Column 3
  // takes the width that is left.
  Grid->SetColCount(4);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  // Without fixed columns the grid would still start at its second column:
  // the group captions would be scrolled out and every cell control placed
  // one column off.
  Grid->SetLeftCol(0);
  Grid->SetTopRow(0);
  Grid->SetRowCount(1);
  Grid->SetGridLineWidth(1);
  Grid->Options = goRowSizing;
  Grid->OnDrawCell = [Grid](TObject*, int32_t C, int32_t R, const RECT& Rect, TGridDrawState S) {
    PaintGridRow(Grid, Grid->Canvas().Handle, C, R, S, Rect);
  };
  // Nothing is painted under the cell controls, and where no row reaches the
  // main window's background shows through (the grid's colour without it).
  Grid->OnBeforePaint = [](TDrawGrid* G, HDC DC) {
    if (TGrid_Info* I = GridInfoOf(G)) ExcludeCellControlsFromClip(I->Model, DC);
  };
  Grid->OnPaintBackground = [](TDrawGrid* G, HDC DC, const RECT& Area) {
    if (!ControlServices.BackgroundTile) return false;
    PaintWithHandler(DC, Area, G);
    return true;
  };
  // Rows attached while the grid had no window (a page or tab not shown
  // yet) are laid out when it gets one: its real client area, and the
  // controls placed before they get their windows.
  Grid->OnWindowMade = [](TDrawGrid* G) {
    TGrid_Info* I = GridInfoOf(G);
    // A build under way lays the grid out itself when it is done.
    if (!I || !I->Model || GBuilding != 0) return;
    SetLastColumnWidth(G);
    FitRowsToHeight(G, G->Height());
    // Zeroed so that it counts only what the next layout adds; the rows are shared out a second
    // time only if something grew.
    GRaisedByLayout = 0;
    LayoutGridColumns(G);
    if (GRaisedByLayout > 0 && FitRowsToHeight(G, G->Height())) LayoutGridColumns(G);
  };
  Grid->OnCanResizeRow = [](TDrawGrid* G, int32_t Row) {
    TGrid_Info* I = GridInfoOf(G);
    if (!I || Row < 0 || Row >= GridMaxGridRows) return false;
    // The row's State sits in the row model; find it by walking.
    struct U {
      int32_t Want;
      bool Res = false;
    } u{Row};
    // These callbacks capture nothing, so the wanted row and the result travel through the user
    // pointer. Returning false ends the walk.
    WalkRowModel(
        I->Model, nullptr,
        [](TObjsRow* R, int32_t GR, int32_t, void* P) {
          auto* X = static_cast<U*>(P);
          if (GR != X->Want) return true;
          X->Res = (R->State & orResizable) != 0;
          return false;
        },
        0, &u);
    return u.Res;
  };
  Grid->OnRowResized = [](TDrawGrid* G, int32_t Row, int32_t& Height, bool& Apply) {
    TGrid_Info* I = GridInfoOf(G);
    if (!I) return;
    struct U {
      int32_t Want;
      TObjsRow* Row = nullptr;
    } u{Row};
    WalkRowModel(
        I->Model, nullptr,
        [](TObjsRow* R, int32_t GR, int32_t, void* P) {
          auto* X = static_cast<U*>(P);
          if (GR != X->Want) return true;
          X->Row = R;
          return false;
        },
        0, &u);
    if (!u.Row) return;
    // A row may not shrink below its own minimum, 16, or what its controls need.
    const int32_t Min = std::max({u.Row->MinHeight, 16, RowNeededHeight(*u.Row)});
    // A MaxHeight under 16 means no limit. With MinHeight 0, controls needing 21 and MaxHeight 0,
    // the range is 21 to 65535.
    const int32_t Max = u.Row->MaxHeight < 16 ? 65535 : u.Row->MaxHeight;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    Height = std::clamp(Height, Min, std::max(Min, Max));
    G->SetRowHeight(Row, Height);
    // Written back unscaled, as the next build scales the value again.
    if (u.Row->HeightRef) *u.Row->HeightRef = UnscaleByScreenFactor(Height);
    FitRowsToHeight(G, G->Height());
    FitLastColumn(G);
    // The height is already set and the other rows fitted around it, so the grid must not apply
    // its own.
    Apply = false;
  };
}

// ======================================================================
// Build
// ======================================================================

namespace {

struct TBuildCtx {
  TDrawGrid* Grid;
  TGrid_Info* Info;
  // The group whose tab is being switched, or -1 when the whole grid is built.
  int32_t TabGroup;
  bool RefreshKept;
  int32_t Count = 0; // counting pass
  // The next grid row, the height used so far in pixels, and the tab order for the next cell
  // control.
  int32_t R = 0, Y = 0, TabOrder = 0;
  TObjsRowGroup* G = nullptr;
  TObjsRow* Row = nullptr; // the row whose cells are being built
  int32_t K = -1;
  // Set for tabbed groups a tab switch does not concern; BuildCell then leaves their cells alone.
  bool Keep = false;
  bool Alt = false;
  // Left edge of the next group button. Buttons are 15 wide and 16 apart, so a second one starts
  // at 17.
  int32_t ButtonX = 1;
};

// Tracks the button and records its group, which its click handler needs to find the group again.
TSwitchSpeedButton* MakeGroupButton(TBuildCtx& C, TObjsRowGroup* g, int32_t k, bool Expand) {
  TSwitchSpeedButton* B;
  if (Expand)
    B = new TSwitchSpeedButton_Expand(C.Grid);
  else
    B = new TSwitchSpeedButton_Extract(C.Grid);
  B->SetParent(C.Grid);
  B->BackColor = static_cast<TColor>(g->Color);
  Track(B);
  GroupRefs()[B] = {g, k};
  return B;
}

void PlaceGroupButton(TBuildCtx& C, TObjsRowGroup* g, int32_t k, void*& Field, bool Expand,
                      bool Down, int32_t Action) {
  // A live button is reused: it is only tied to the group of the current model and moved, and it
  // keeps its handler and Down state.
  TControl* B = LiveGridControl(Field);
  if (!B) {
    auto* S = MakeGroupButton(C, g, k, Expand);
    S->SetDown(Down);
    // The group is looked up when the click comes and not captured, because a later build may have
    // tied this button to a group in another copy of the model.
    S->OnClick = [S, Action](TObject*) {
      TObjsRowGroup* G = nullptr;
      int32_t K = -1;
      if (!GroupControlGroup(S, &G, &K)) return;
      // When this hook is set it handles the expand button completely, and nothing below runs.
      if (Action == 3 && ControlServices.ToggleRowGroup) {
        ControlServices.ToggleRowGroup(S);
        return;
      }
      // Takes its button and group as parameters, so the RunGroupButton hook can call it with the
      // ones it chooses.
      const auto Op = [Action](TControl* B, int32_t Group) {
        switch (Action) {
        case 0: SwitchLinkedTable(B); break;
        case 1: ToggleGroupBoth(B, Group); break;
        case 2: ToggleSingleGroup(B, Group); break;
        default: ToggleCollapsed(B, Group); break;
        }
      };
      if (ControlServices.RunGroupButton)
        ControlServices.RunGroupButton(S, Op);
      else
        Op(S, K);
    };
    B = S;
    Field = B;
  } else {
    GroupRefs()[B] = {g, k};
  }
  B->SetBounds(C.ButtonX, C.Y + 1, 15, 15);
  C.ButtonX += 16;
}

// A caption as it is drawn: "|n" and the other text escapes expanded
// (most captions have none and are shared as they are).
Str DrawnCaption(const Str& Caption) {
  if (Caption.Empty() || !std::memchr(Caption.c_str(), '|', static_cast<size_t>(Caption.Length())))
    return Caption;
  return ExpandMessageText(Caption);
}

bool CountGroup(TObjsRowGroup* g, int32_t, void* U, uint32_t) {
  // Must be known before the rows are visited, because BuildRowFirst uses it to choose between the
  // two sets of heights and flags.
  static_cast<TBuildCtx*>(U)->Alt = (g->Flags & ogSelectedSingle) != 0;
  return true;
}

// Runs before the group's rows, while C.R is still the group's first grid row. It fills column 0
// for all rows of the group and makes or reuses the tab strip and buttons; the rows themselves
// follow in BuildRow and BuildCell.
bool BuildGroup(TObjsRowGroup* g, int32_t k, void* U, uint32_t) {
  auto& C = *static_cast<TBuildCtx*>(U);
  C.G = g;
  C.K = k;
  C.ButtonX = 1;
  C.Keep = false;
  C.Alt = (g->Flags & ogSelectedSingle) != 0;
  const bool coll = Collapsed(*g);
  TObjsRow* rows = coll ? g->AltRows : g->Rows;
  int32_t count = rows ? (coll ? g->AltRowCount : g->RowCount) : 0;
  const int32_t tabLimit = coll ? g->AltTabLimit : g->TabLimit;
  // A tab limit of 0 means that all rows of the group are tabs.
  const int32_t limit = tabLimit > 0 ? tabLimit : count;

  if (g->Flags & ogTabbed) {
    // A tab switch leaves every other tabbed group's controls alone.
    if (C.TabGroup >= 0 && k != C.TabGroup) C.Keep = true;
    auto* Tab = dynamic_cast<TPropTabControl_Rows*>(LiveGridControl(g->TabControl));
    if (!Tab) g->TabControl = nullptr;
    if (C.TabGroup < 0 && !Tab) {
      // Only a full build makes a strip; a tab switch finds the one that was clicked.
      Tab = new TPropTabControl_Rows(C.Grid);
      Tab->Hide();
      Tab->SetParent(C.Grid);
      Tab->SetColor(static_cast<TColor>(g->Color));
      Tab->SetTabHeight(19);
      // Neighbouring rows that share a nonzero TabKey make one tab, named after the first of them.
      // Keys 0, 5, 5, 7 give three tabs, from rows 0, 1 and 3.
      for (int32_t i = 0; i < std::min(limit, count); ++i)
        if (rows[i].TabKey == 0 || i == 0 || rows[i].TabKey != rows[i - 1].TabKey)
          Tab->Tabs().Add(rows[i].Caption);
      Track(Tab);
      GroupRefs()[Tab] = {g, k};
      g->TabControl = Tab;
      // Set before OnChange is assigned, so choosing the first tab does not start another build.
      Tab->SetTabIndex(g->TabIndex);
      Tab->OnChange = [Tab](TObject*) {
        int32_t K = -1;
        if (GroupControlGroup(Tab, nullptr, &K)) SelectGroupTab(Tab, K);
      };
    } else if (Tab) {
      GroupRefs()[Tab] = {g, k};
      if (Tab->TabIndex() != g->TabIndex) {
        // The handler is taken off while the index is brought in line with the model; otherwise
        // the change could select the tab again and rebuild within this build.
        TNotifyEvent H = Tab->OnChange;
        Tab->OnChange = nullptr;
        Tab->SetTabIndex(g->TabIndex);
        Tab->OnChange = H;
      }
    }
    if (g->OnTabSelected) g->OnTabSelected(Tab, g->TabIndex);
  }

  // Drawing information of the group's rows.
  int32_t shown;
  // A tabbed group supplies its own count of shown rows. In others the rows not hidden are
  // counted, and a group without rows still takes one grid row.
  if (g->Flags & ogTabbed) {
    shown = g->ShownRowCount;
  } else {
    shown = 0;
    for (int32_t i = 0; i < count; ++i)
      if (!(rows[i].Flags & orHidden)) ++shown;
    if (count == 0) shown = 1; // the one-row default
  }
  // With the first row at 4 and three rows shown, the last is 6; a count of 0 is treated as one
  // row.
  const int32_t last = C.R + std::max(shown, 1) - 1;
  // Checked before RowInfo is written, which has no entries beyond this limit.
  if (last >= GridMaxGridRows) throw ERangeError();
  auto& RI = C.Info->RowInfo;
  // Closed makes PaintFixedCell draw the bottom line. Set only on the last row in column 0, it
  // makes the group's cells look like one tall cell.
  RI[last].Cols[0].Closed = 1;
  TGridFixColInfo& F = RI[C.R].Cols[0];
  // The selected caption comes with its own format, margins and colour, and replaces the normal
  // one only if it has text.
  if (C.Alt && g->SelCaption.Length() > 0) {
    F.Text = DrawnCaption(g->SelCaption);
    F.Format = g->SelFormat;
    F.MarginX = g->SelMarginX;
    F.MarginY = g->SelMarginY;
    F.TextColor = static_cast<uint32_t>(g->SelColor);
  } else {
    F.Text = DrawnCaption(g->Caption);
    F.Format = g->CaptionFormat;
    F.MarginX = g->CaptionMarginX;
    F.MarginY = g->CaptionMarginY;
    F.TextColor = static_cast<uint32_t>(g->CaptionColor);
  }
  for (int32_t r = C.R; r <= last; ++r) {
    TGridFixColInfo& X = RI[r].Cols[0];
    X.BackColor = static_cast<uint32_t>(g->Color);
    X.PaintNext = (g->Flags & ogCaptionSpans) ? 1 : 0;
    X.GroupFirst = r == C.R;
    X.GroupLast = r == last;
  }

  // Group buttons.
  if ((g->Flags & (ogLinked | ogSingleSwitch))) {
    // A link takes this button first. Without one, a collapsible group toggles selection and
    // expansion together, and other groups toggle the selection alone.
    if (g->Flags & ogLinked)
      PlaceGroupButton(C, g, k, g->SwitchButton, false, (g->Flags & ogReturnLink) != 0, 0);
    else if (g->Flags & ogCollapsible)
      PlaceGroupButton(C, g, k, g->SwitchButton, false, (g->Flags & ogSelectedSingle) != 0, 1);
    else
      PlaceGroupButton(C, g, k, g->SwitchButton, false, (g->Flags & ogSelectedSingle) != 0, 2);
  }
  // A collapsible group with ogSingleSwitch gets no second button, since the switch button already
  // changes both states.
  if ((g->Flags & ogCollapsible) && !(g->Flags & ogSingleSwitch))
    PlaceGroupButton(C, g, k, g->ExpandButton, true, (g->Flags & ogExpanded) != 0, 3);
  return true;
}

// Points HeightRef at the height in force, so resizing a row while its group is shown alone leaves
// its normal height as it was. A zero AltHeight or AltFlags starts as a copy of the normal value.
// It runs in both the counting and the building pass, and a second run changes nothing more.
bool BuildRowFirst(TObjsRow* r, int32_t, int32_t, void* U) {
  auto& C = *static_cast<TBuildCtx*>(U);
  if (C.Alt) {
    if (r->AltHeight == 0) r->AltHeight = r->Height;
    if (r->AltFlags == 0) r->AltFlags = r->Flags;
    r->HeightRef = &r->AltHeight;
    // The pending and hidden bits survive the rebuild; all others are taken afresh from the flags.
    r->State = (r->State & (csStorePending | csHidden)) | r->AltFlags;
  } else {
    r->HeightRef = &r->Height;
    r->State = (r->State & (csStorePending | csHidden)) | r->Flags;
  }
  return true;
}

bool CountRow(TObjsRow*, int32_t, int32_t, void* U) {
  ++static_cast<TBuildCtx*>(U)->Count;
  return true;
}

// Copies the row's look into columns 1 and 2 of the drawing record, sets the grid row's height and
// moves on to the next grid row. The record keeps a pointer to the model's cells, not a copy.
bool BuildRow(TObjsRow* r, int32_t, int32_t, void* U) {
  auto& C = *static_cast<TBuildCtx*>(U);
  if (C.R >= GridMaxGridRows) throw ERangeError();
  TGridRowDrawInfo& D = C.Info->RowInfo[C.R];
  D.Cols[0].Grip = 0;
  TGridFixColInfo& c1 = D.Cols[1];
  c1.BackColor = static_cast<uint32_t>(r->Color);
  c1.BottomColor = static_cast<uint32_t>(r->BottomLineColor);
  c1.LeftColor = static_cast<uint32_t>(r->LeftLineColor);
  c1.RightColor = static_cast<uint32_t>(r->RightLineColor);
  c1.Text = DrawnCaption(r->Caption);
  c1.Format = r->CaptionFormat;
  c1.MarginX = r->CaptionMarginX;
  c1.MarginY = r->CaptionMarginY;
  c1.TextColor = static_cast<uint32_t>(r->CaptionColor);
  c1.Closed = 1;
  c1.Grip = 0;
  TGridFixColInfo& c2 = D.Cols[2];
  c2.BackColor = static_cast<uint32_t>(r->Color);
  c2.BottomColor = static_cast<uint32_t>(r->BottomLineColor);
  c2.Closed = 1;
  c2.Grip = 0;
  // The grip goes on the opposite column number: GripColumn 0 marks column 1, and 1 marks column
  // 0. Other values give no grip.
  if ((r->State & orResizable) && (r->GripColumn == 0 || r->GripColumn == 1))
    D.Cols[1 - r->GripColumn].Grip = 1;
  D.CellCount = r->Cells ? r->CellCount : 0;
  D.Cells = r->Cells;
  // The grid only grows here; BuildGridRows has already cut it to the counted rows.
  if (C.Grid->RowCount() <= C.R) C.Grid->SetRowCount(C.R + 1);
  const int32_t h = ScaleByScreenFactor(r->HeightRef ? *r->HeightRef : r->Height);
  C.Grid->SetRowHeight(C.R, h);
  // One more pixel for the grid line under the row.
  C.Y += h + 1;
  ++C.R;
  C.Row = r;
  return true;
}

// A row lower than one of its controls needs grows to fit it: its height
// value is raised, so that the stretch rows, the user's resizing and the
// next build all start from the height that shows the control whole.
void RaiseRowToCell(TBuildCtx& C, const TInObj& cell) {
  // BuildRow has already moved C.R on, so the current row is C.R - 1. The test covers a cell that
  // comes before any row.
  if (!C.Row || C.R <= 0) return;
  const int32_t have = C.Grid->RowHeights(C.R - 1);
  C.Y += RaiseRowHeight(C.Grid, *C.Row, C.R - 1, CellNeededRowHeight(cell)) - have;
}

// Makes the cell's control if none is alive and brings a kept one up to date. Cells of kind None
// receive no control here: theirs is supplied from outside through PlaceRowControl.
bool BuildCell(TInObj* cell, int32_t, void* U) {
  auto& C = *static_cast<TBuildCtx*>(U);
  if (C.Keep) return true;
  // Given once and kept in the model, so FindCellById still finds the cell after a rebuild.
  if (cell->CellId == 0) cell->CellId = ++GCellCounter;
  TControl* ctl = LiveGridControl(cell->Control);
  if (!ctl) cell->Control = nullptr;
  const bool kept = ctl != nullptr;
  if (!ctl && cell->ControlClass != TGridControlKind::None) {
    ctl = CreateGridControl(cell->ControlClass, C.Grid);
    // Comes before the init routine, so that routine already finds the parent, the binding and the
    // back pointers in place.
    PlaceRowControl(C.Grid, ctl, cell, 0);
    // Tag holds the binding, so it is put back after the init routine and the caption, whatever
    // they do to it.
    const intptr_t tag = ctl->Tag;
    if (cell->Name.Length() > 0) ctl->Name = cell->Name;
    if (cell->Width != 0) ctl->SetWidth(cell->Width);
    if (cell->Height != 0) ctl->SetHeight(cell->Height);
    RunGridInitRoutine(cell->OnInit, ctl, *cell);
    if (cell->Caption.Length() > 0) SetControlCaption(ctl, cell->Caption);
    ctl->Tag = tag;
    // The global font is the same on every page: a new cell that asks for
    // it has it from the start.
    if ((cell->FontSource & 0x1) && ControlServices.GlobalFontInfo)
      ApplyFontCharset(ctl, ControlServices.GlobalFontInfo());
  }
  if (!ctl) return true;
  RaiseRowToCell(C, *cell);
  if (cell->TextRef) SetControlCaption(ctl, *cell->TextRef);
  // A help cell kept from the last build reloads its chapter: the store
  // may have changed since (a new one loaded it with its key).
  if (kept)
    if (auto* help = dynamic_cast<THlpHeader_Panel*>(ctl)) help->RefreshContent();
  // After an attach a kept control's binding may still name the cell of the previous copy; it must
  // follow to this one. The Tag test leaves a control alone that carries another binding.
  if (cell->Binding && ctl->Tag == reinterpret_cast<intptr_t>(cell->Binding))
    cell->Binding->Cell = cell;
  if (auto* W = dynamic_cast<TWinControl*>(ctl)) {
    // Throws rather than go past the largest signed 16-bit number.
    if (C.TabOrder > 32767) throw ERangeError();
    W->SetTabOrder(C.TabOrder);
  }
  if (cell->PopupMenu != TGridPopupMenu::None)
    ctl->SetPopupMenu(FindGridPopupMenu(cell->PopupMenu));
  ++C.TabOrder;
  return true;
}

// Every control of a model (cells of both row sets and group controls).
std::unordered_set<const void*> ControlsOf(TObjsRows* M) {
  std::unordered_set<const void*> S;
  ForEveryCell(M, [&](int32_t, TObjsRowGroup&, TObjsRow&, TInObj& c) {
    if (c.Control) S.insert(c.Control);
  });
  if (M)
    for (int32_t k = 0; k < std::min(M->GroupCount, GridMaxGroups); ++k)
      if (TObjsRowGroup* g = M->Groups[k])
        for (void* p : {g->ExpandButton, g->SwitchButton, g->TabControl})
          if (p) S.insert(p);
  return S;
}

// Unlike ControlsOf, collects only cells the model walk reaches, so a control can be in that set
// and missing here. Such a control is hidden but kept.
std::unordered_set<const void*> ShownControlsOf(TObjsRows* M) {
  std::unordered_set<const void*> S;
  struct U {
    std::unordered_set<const void*>* S;
  } u{&S};
  WalkRowModel(M, nullptr, nullptr, 0, &u, nullptr, [](TInObj* c, int32_t, void* P) {
    if (c->Control) static_cast<U*>(P)->S->insert(c->Control);
    return true;
  });
  return S;
}

// Compares the old model with the new by control address. A control the new model lacks is freed,
// one it has but does not show is hidden, and the rest stay. With TabGroup set, only that group is
// handled.
void ReleaseControls(TObjsRows* Prev, TObjsRows* New, int32_t TabGroup, bool RefreshKept) {
  if (!Prev) return;
  // Both sets are gathered before anything is freed, while the pointers in the models are still in
  // place.
  const auto inNew = ControlsOf(New);
  const auto shownNew = ShownControlsOf(New);
  for (int32_t k = 0; k < std::min(Prev->GroupCount, GridMaxGroups); ++k) {
    TObjsRowGroup* g = Prev->Groups[k];
    if (!g || (TabGroup >= 0 && k != TabGroup)) continue;
    for (void** f : {&g->ExpandButton, &g->SwitchButton, &g->TabControl}) {
      TControl* c = LiveGridControl(*f);
      if (!c) {
        *f = nullptr;
        continue;
      }
      // The control whose event is running stays, and so do group controls that the new model has
      // taken over.
      if (c == GHandled || inNew.count(c)) continue;
      FreeControl(c);
      *f = nullptr;
    }
  }
  // On a tab switch the old and new model are the same object, so each control would count as
  // still used. The flag forces the group's cell controls to be released anyway, and the new tab
  // makes its own.
  const bool whole = TabGroup >= 0;
  ForEveryCell(Prev, [&](int32_t k, TObjsRowGroup&, TObjsRow&, TInObj& cell) {
    if (TabGroup >= 0 && k != TabGroup) return;
    TControl* c = LiveGridControl(cell.Control);
    if (!c) {
      cell.Control = nullptr;
      return;
    }
    if (whole || !inNew.count(c)) {
      CommitPending(cell, c);
      // A control of kind None was not made by the engine, so it is only hidden and its pointer
      // stays.
      if (cell.ControlClass != TGridControlKind::None) {
        FreeControl(c);
        cell.Control = nullptr;
      } else {
        c->Hide();
      }
    } else {
      if (!shownNew.count(c)) {
        // Stored before hiding, so an edit in a row that drops out of view is not lost.
        CommitPending(cell, c);
        c->Hide();
      }
      if (RefreshKept) FieldUpdate(c);
    }
  });
}

// Whether a build of the grid's own model finds every control it shows
// alive: no cell control and no group control to make.
bool KeepsEveryControl(TObjsRows* M) {
  // The tests on group controls mirror the conditions under which BuildGroup makes them; change
  // both together.
  if (!M) return false;
  for (int32_t k = 0; k < std::min(M->GroupCount, GridMaxGroups); ++k)
    if (TObjsRowGroup* g = M->Groups[k]) {
      if ((g->Flags & (ogLinked | ogSingleSwitch)) && !LiveGridControl(g->SwitchButton))
        return false;
      if ((g->Flags & ogCollapsible) && !(g->Flags & ogSingleSwitch) &&
          !LiveGridControl(g->ExpandButton))
        return false;
      if ((g->Flags & ogTabbed) && !LiveGridControl(g->TabControl)) return false;
    }
  bool All = true;
  WalkRowModel(M, nullptr, nullptr, 0, &All, nullptr, [](TInObj* c, int32_t, void* P) {
    if (c->ControlClass != TGridControlKind::None && !LiveGridControl(c->Control)) {
      *static_cast<bool*>(P) = false;
      return false;
    }
    return true;
  });
  return All;
}

// Whether a build of the model shows a control that is hidden now (a page
// or group coming back): each show on a visible grid would erase that
// control at once, through several trips to the window system.
bool ShowsHiddenControl(TObjsRows* M) {
  // Cells hidden on purpose (csHidden) do not count, since the build leaves them hidden.
  bool Shows = false;
  WalkRowModel(M, nullptr, nullptr, 0, &Shows, nullptr, [](TInObj* c, int32_t, void* P) {
    TControl* ctl = LiveGridControl(c->Control);
    if (ctl && !(c->State & csHidden) && !ctl->Visible()) {
      *static_cast<bool*>(P) = true;
      return false;
    }
    return true;
  });
  return Shows;
}

// The one build behind attaching, rebuilding and tab switching. The order is: release, count,
// build, fit the stretch rows, lay out, show. Returns the height of all rows in pixels, or 0 for a
// grid without a record.
int32_t BuildGridRows(TDrawGrid* Grid, TObjsRows* Model, int32_t TabGroup, bool RefreshKept,
                      int32_t NewTab) {
  TGrid_Info* Info = GridInfoOf(Grid);
  if (!Info) return 0;
  // Counts this build for as long as it runs. It is declared before RedrawOff, whose constructor
  // expects to find the count at 1 in the outermost build.
  TLockRaise Building(&GBuilding);
  // One repaint for the whole build instead of one per control made,
  // freed or shown. A rebuild that keeps every control shown needs none:
  // what it moves or changes repaints itself, and the other controls keep
  // their pixels.
  struct TRedrawOff {
    HWND W;
    TGridFrameState Frame;
    // Nested builds leave redrawing to the outermost one. A grid without a window has nothing to
    // switch off.
    TRedrawOff(TDrawGrid* G, bool Needed)
        : W(Needed && G->HandleAllocated() && GBuilding == 1 ? G->WindowHandle() : nullptr) {
      if (!W) return;
      // Taken before redrawing stops, so the destructor can tell whether the frame or scroll bars
      // changed.
      Frame = GridFrameState(W);
      SendMessageA(W, WM_SETREDRAW, FALSE, 0);
    }
    ~TRedrawOff() {
      if (!W) return;
      SendMessageA(W, WM_SETREDRAW, TRUE, 0);
      RepaintGridAfterRedrawOff(W, Frame);
    }
  } RedrawOff(Grid, !GridEngineTuning.KeepPixelsOfKeptControls || TabGroup >= 0 ||
                        Model != Info->Model || !KeepsEveryControl(Model) ||
                        (GridEngineTuning.OnePaintForShownControls && ShowsHiddenControl(Model)));
  ClearDrawInfo(*Info);
  TBuildCtx C{Grid, Info, TabGroup, RefreshKept};
  if (Model) {
    if (TabGroup < 0) {
      // A negative width becomes -1 and hides the column; SetLastColumnWidth then counts neither
      // it nor its line.
      for (int32_t c = 0; c < 3; ++c)
        Grid->SetColWidth(c,
                          Model->ColWidths[c] < 0 ? -1 : ScaleByScreenFactor(Model->ColWidths[c]));
      SetLastColumnWidth(Grid);
      // Holds the index of the first group marked as shown alone plus one, so 0 means that all
      // groups are shown.
      Model->OnlyGroup = 0;
      for (int32_t k = 0; k < std::min(Model->GroupCount, GridMaxGroups); ++k)
        if (Model->Groups[k] && (Model->Groups[k]->Flags & ogSelectedSingle)) {
          Model->OnlyGroup = k + 1;
          break;
        }
    }
    // Uses the model still stored in Info, so it has to run before the new one takes its place.
    ReleaseControls(Info->Model, Model, TabGroup, RefreshKept);
    // Set only after the release, so edits of the tab being left are stored while TabIndex still
    // names that tab.
    if (TabGroup >= 0 && TabGroup < Model->GroupCount && Model->Groups[TabGroup])
      Model->Groups[TabGroup]->TabIndex = NewTab;
    WalkRowModel(Model, CountGroup, CountRow, 0x10, &C, nullptr, nullptr, BuildRowFirst);
    // Extra rows are cut off before building. The grid keeps at least one row even when the model
    // shows none.
    if (C.Count < Grid->RowCount()) Grid->SetRowCount(std::max(C.Count, 1));
    WalkRowModel(Model, BuildGroup, BuildRow, 0, &C, nullptr, BuildCell, BuildRowFirst);
    // Needed before fitting and layout, as both take the model from the record.
    Info->Model = Model;
    // Increases made by BuildCell are already in C.Y, so the count starts again for the layout
    // passes.
    GRaisedByLayout = 0;
    FitRowsToHeight(Grid, Grid->Height());
    // Placed before they are shown: a control gets its window where it
    // belongs instead of at the parking place and then moved (a move of
    // a memo or a combo box lays out its contents again).
    if (GridEngineTuning.LayoutBeforeShow) LayoutGridColumns(Grid);
    ShowGridControls(Model);
  } else {
    ReleaseControls(Info->Model, nullptr, -1, false);
    Info->Model = nullptr;
  }
  LayoutGridColumns(Grid);
  // Rows that grew for their controls while being laid out leave less to
  // the stretch rows: they share what is left, and the controls follow.
  if (Model && GRaisedByLayout > 0 && FitRowsToHeight(Grid, Grid->Height()))
    LayoutGridColumns(Grid);
  // A tab switch leaves the repaint to RedrawOff.
  if (TabGroup < 0) Grid->Invalidate();
  return C.Y + (Model ? GRaisedByLayout : 0);
}

// Runs a group action with its control protected from the rebuild.
struct THandledScope {
  // The earlier value is put back at the end, so actions can nest, as in ToggleGroupBoth.
  TControl* Saved;
  explicit THandledScope(TControl* C) : Saved(GHandled) { GHandled = C; }
  ~THandledScope() { GHandled = Saved; }
};

} // namespace

// Works on a copy, so the definition stays unchanged and can serve several grids. When the grid
// already shows a copy of the same definition, its state is carried over before the build. The
// previous copy is freed only after the new one stands.
int32_t AttachGridRows(TDrawGrid* Grid, const TObjsRows* Definition, bool RefreshKept) {
  TGrid_Info* Info = GridInfoOf(Grid);
  if (!Info) return 0;
  TObjsRows* Copy = nullptr;
  CloneRowModel(Definition, Copy);
  if (Copy) GOwned.insert(Copy);
  TObjsRows* Prev = Info->Model;
  if (Prev && Copy && Prev->Source == Copy->Source) CopyRowModelState(Prev, Copy);
  int32_t H;
  try {
    H = BuildGridRows(Grid, Copy, -1, RefreshKept, 0);
  } catch (...) {
    // The build may have failed after it stored the copy in the record; the record must not keep a
    // model that is about to be freed.
    if (Info->Model == Copy) Info->Model = nullptr;
    FreeOwnedModel(Copy);
    throw;
  }
  Info->RowsHeight = H;
  if (Prev != Copy) FreeOwnedModel(Prev);
  return H;
}

// Builds from the given model itself, without a copy and without a change of owner. The model
// shown before is not freed, so a caller that swaps models has to see to it.
int32_t RebuildGridRows(TDrawGrid* Grid, TObjsRows* Model, bool RefreshKept) {
  TGrid_Info* Info = GridInfoOf(Grid);
  if (!Info) return 0;
  const int32_t H = BuildGridRows(Grid, Model, -1, RefreshKept, 0);
  Info->RowsHeight = H;
  return H;
}

// Empties the grid: pending edits are stored, the engine's controls freed and foreign ones hidden.
// Afterwards the record has no model, so a second call does nothing.
void ReleaseGridRows(TDrawGrid* Grid) {
  TGrid_Info* Info = GridInfoOf(Grid);
  if (!Info || !Info->Model) return;
  TObjsRows* M = Info->Model;
  ForEveryCell(M, [&](int32_t, TObjsRowGroup&, TObjsRow&, TInObj& cell) {
    TControl* c = LiveGridControl(cell.Control);
    if (!c) {
      cell.Control = nullptr;
      return;
    }
    CommitPending(cell, c);
    if (cell.ControlClass != TGridControlKind::None) {
      FreeControl(c);
      cell.Control = nullptr;
    } else {
      c->Hide();
    }
  });
  for (int32_t k = 0; k < std::min(M->GroupCount, GridMaxGroups); ++k)
    if (TObjsRowGroup* g = M->Groups[k])
      for (void** f : {&g->ExpandButton, &g->SwitchButton, &g->TabControl}) {
        if (TControl* c = LiveGridControl(*f)) {
          // The button or strip being clicked is only hidden; FreeDeferredGridControls frees it
          // later.
          if (c == GHandled) {
            c->Hide();
            GDeferredFrees.emplace_back(c);
          } else {
            FreeControl(c);
          }
        }
        *f = nullptr;
      }
  // Cleared before the model is freed, so nothing can reach the old rows through the record.
  Info->Model = nullptr;
  // A copy the grid attached is the grid's own.
  FreeOwnedModel(M);
  ClearDrawInfo(*Info);
}

// Ties a control to a cell, for controls the engine makes and for those supplied from outside. It
// ends hidden at the parking place; the next layout gives it its position and the build shows it.
void PlaceRowControl(TDrawGrid* Grid, TControl* Control, TInObj* Cells, int32_t Index) {
  if (!Grid || !Control || !Cells) return;
  TInObj& cell = Cells[Index];
  cell.Control = Control;
  Track(Control);
  Control->SetParent(Grid);
  if (auto* W = dynamic_cast<TWinControl*>(Control)) {
    if (ControlServices.GridCellEntered)
      W->OnEnter = [W](TObject*) {
        // Tested again when the event comes, since the hook may have been cleared after the
        // control was placed.
        if (ControlServices.GridCellEntered) ControlServices.GridCellEntered(W);
      };
  }
  if (cell.Binding) {
    Control->Tag = reinterpret_cast<intptr_t>(cell.Binding);
    // Link in both directions: Tag leads from the control to the binding, and the binding leads
    // back to the cell. A companion control gets the same Tag.
    cell.Binding->Cell = &cell;
    if (auto* Comp = static_cast<TControl*>(cell.Binding->Companion))
      Comp->Tag = reinterpret_cast<intptr_t>(cell.Binding);
  }
  Control->SetBounds(-1000, -1000, Control->Width(), Control->Height());
  Control->Hide();
}

// Expects the grid itself; for a control inside a cell the result is null.
TObjsRows* GetGridRowModel(TControl* Control) {
  if (!Control || !Control->Tag) return nullptr;
  TGrid_Info* I = InfoOfControl(Control);
  return I ? I->Model : nullptr;
}

// ======================================================================
// Layout
// ======================================================================

namespace {

struct TLayoutCtx {
  TDrawGrid* Grid;
  // Slots count from the right: slot 0 is grid column 3 and slot 3 is grid column 0.
  int32_t SlotStart[4];
  int32_t SlotWidth[4];
  // Where the next cell in each slot starts; reset for each row.
  int32_t RunX[4];
  int32_t ClientW;
  // Height the tab strip takes from the top of a row, 22 under a strip and otherwise 0.
  int32_t TabOffset = 0;
  int32_t GroupLimit = 0;
  int32_t GridRow = 0; // next grid row
  int32_t RowTop = 0;
  int32_t RowH = 0;
  int32_t NextTop = 0;
  // The row is scrolled out above the first visible one.
  bool Above = false;
  // Bottom of the cell laid out last, from which a cell stacked below it (0x4) starts.
  int32_t PrevBottom = 0;
  // Bottom of the lowest cell so far in the row, used when the row's height follows its cells
  // (0x8).
  int32_t LowestBottom = 0;
  TObjsRow* Row = nullptr;
};

bool LayoutGroup(TObjsRowGroup* g, int32_t, void* U, uint32_t) {
  auto& L = *static_cast<TLayoutCtx*>(U);
  L.TabOffset = 0;
  const bool coll = Collapsed(*g);
  const int32_t count = coll ? g->AltRowCount : g->RowCount;
  const int32_t tl = coll ? g->AltTabLimit : g->TabLimit;
  L.GroupLimit = tl > 0 ? tl : count;
  // The top of the group's first row.
  int32_t top = -1000;
  if (L.GridRow >= L.Grid->TopRow()) {
    top = 0;
    // LayoutRow leaves GridRow at the next row, which is this group's first. With two rows of 20
    // above it, the group's top is 21 + 21 + 1 = 43.
    for (int32_t r = L.Grid->TopRow(); r < L.GridRow; ++r) top += L.Grid->RowHeights(r) + 1;
    top += 1;
  }
  // The group's buttons stand on its first row while that row is in view
  // (they are made hidden, until the first layout places them).
  for (void* p : {g->ExpandButton, g->SwitchButton})
    if (TControl* b = LiveGridControl(p)) {
      b->SetTop(top);
      b->SetVisible(top > -1000);
    }
  if (TControl* t = LiveGridControl(g->TabControl)) {
    const int32_t left = L.SlotStart[2];
    // The strip starts at the row caption column and reaches to the grid's right side. It goes to
    // the front, as it lies over the first row.
    t->SetBounds(left, top - 2, std::max(0, L.Grid->Width() - left), 22);
    t->Show();
    t->BringToFront();
    L.TabOffset = 22;
  }
  return true;
}

bool LayoutRow(TObjsRow* r, int32_t GridRow, int32_t RowIndex, void* U) {
  auto& L = *static_cast<TLayoutCtx*>(U);
  // Each row begins its cells at the left edge of their slots.
  for (int32_t s = 0; s < 4; ++s) L.RunX[s] = L.SlotStart[s];
  L.Row = r;
  L.GridRow = GridRow + 1;
  L.Above = GridRow < L.Grid->TopRow();
  // Rows above the visible part take no space, so NextTop starts at 0 with the first visible row.
  if (!L.Above) {
    L.RowTop = L.NextTop;
    // A control's parts may have grown since the build (a combo's window
    // takes the system's height).
    const int32_t was = L.Grid->RowHeights(GridRow);
    L.RowH = RaiseRowHeight(L.Grid, *r, GridRow, RowNeededHeight(*r));
    GRaisedByLayout += L.RowH - was;
    L.NextTop = L.RowTop + L.RowH + 1;
  }
  // Rows after the tab limit and rows marked TabContinued do not stand under the strip and need no
  // room for it.
  if (RowIndex >= L.GroupLimit || r->TabContinued) L.TabOffset = 0;
  L.PrevBottom = L.RowTop;
  L.LowestBottom = L.RowTop;
  return true;
}

// The height the controls stacked under a cell (0x4, one after another)
// take from a row: a control that fills the row leaves it to them.
int32_t StackedBelow(const TObjsRow* Row, int32_t Index) {
  int32_t H = 0;
  for (int32_t i = Index + 1; Row && Row->Cells && i < Row->CellCount; ++i) {
    const TInObj& c = Row->Cells[i];
    TControl* ctl = LiveGridControl(c.Control);
    if (!ctl || !ctl->Visible() || (c.State & csHidden)) continue;
    // The stack ends at the first visible cell that is not placed below its predecessor.
    if (!(c.Layout & 0x4)) break;
    H += ScaleByScreenFactor(c.Top) + ctl->Height();
  }
  return H;
}

bool LayoutCell(TInObj* cell, int32_t Index, void* U) {
  auto& L = *static_cast<TLayoutCtx*>(U);
  TControl* c = LiveGridControl(cell->Control);
  if (!c) return true;
  // A control that was moved to another parent comes back to the grid before it is placed.
  if (c->Parent() != L.Grid) c->SetParent(L.Grid);
  if (L.Above) {
    // Only the top is moved out of sight; the width and left edge stay for when the row scrolls
    // back.
    c->SetTop(-1000);
    return true;
  }
  const int32_t slot = std::clamp(cell->Column, 0, GridMaxColumnSlot);
  const int32_t st = ScaleByScreenFactor(cell->Top);
  const int32_t off = st + L.TabOffset;
  const int32_t H = L.RowH;
  // A cell that does not fill the row keeps the height its control has.
  int32_t height = c->Height();
  if (cell->Layout & 0x200)
    height = H - 2 * std::max(st, 0) + cell->HeightAdjust - L.TabOffset - StackedBelow(L.Row, Index);
  // A control that states a least height is not made lower than that, even in a row too small for
  // it.
  if (auto* M = dynamic_cast<const TGridCellMinHeight*>(c))
    height = std::max(height, M->NeededHeight());
  // The first matching flag decides: 0x4 below the previous cell, 0x1 at the row's bottom, 0x2 at
  // its top. Without any of them the cell is centred, and its Top is not used: height 20 in a row
  // of 30 starts 5 pixels down.
  int32_t top;
  if (cell->Layout & 0x4)
    top = L.PrevBottom + off;
  else if (cell->Layout & 0x1)
    top = L.RowTop + H - height - off;
  else if (cell->Layout & 0x2)
    top = L.RowTop + off;
  else
    top = L.RowTop + (H - height) / 2;
  // Starts again at the slot's left edge, so this cell can stand under or over the earlier ones.
  if (cell->Layout & 0x10) L.RunX[slot] = L.SlotStart[slot];
  L.RunX[slot] += ScaleByScreenFactor(cell->Left);
  const int32_t left = L.RunX[slot];
  // 0x100 stretches the cell to the end of its slot, but not past the client area; 0x400 goes on
  // to the right edge of the client area. Starting at 130 in a client 300 wide, 0x400 gives 170
  // plus the adjustment.
  int32_t width = c->Width();
  if (cell->Layout & 0x100)
    width = std::min(L.SlotStart[slot] + L.SlotWidth[slot], L.ClientW) - left + cell->WidthAdjust;
  else if (cell->Layout & 0x400)
    width = L.ClientW - left + cell->WidthAdjust;
  c->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
  // The width is read back from the control, which may have settled on another one. With 0x800 the
  // next cell starts at the same place as this one.
  if (!(cell->Layout & 0x800)) L.RunX[slot] += c->Width();
  L.PrevBottom = top + c->Height();
  L.LowestBottom = std::max(L.LowestBottom, L.PrevBottom);
  // Makes the row end below its lowest cell: top 43, lowest bottom 73 and GrowExtra 2 give a
  // height of 32. Only the grid row is changed, not the model's stored height, and the rows below
  // start from the new end.
  if (cell->Layout & 0x8) {
    const int32_t nh = L.LowestBottom - L.RowTop + cell->GrowExtra;
    L.Grid->SetRowHeight(L.GridRow - 1, nh);
    L.RowH = nh;
    L.NextTop = L.RowTop + nh + 1;
  }
  return true;
}

} // namespace

void LayoutGridColumns(TDrawGrid* Grid) {
  TGrid_Info* Info = GridInfoOf(Grid);
  // Nothing is placed until the grid has a window; OnWindowMade makes up for it then.
  if (!Info || !Grid->HandleAllocated() || !Info->Model) return;
  TLayoutCtx L{Grid, {}, {}, {}, Grid->ClientWidth()};
  int32_t w[4];
  for (int32_t c = 0; c < 4; ++c) w[c] = std::max(Grid->ColWidths(c), 0);
  L.SlotStart[3] = 1;
  // With column widths 20, 100 and 5, the slots 3, 2, 1 and 0 start at 1, 21, 121 and 126.
  L.SlotStart[2] = w[0] + 1;
  L.SlotStart[1] = w[0] + w[1] + 1;
  L.SlotStart[0] = w[0] + w[1] + w[2] + 1;
  for (int32_t s = 0; s < 4; ++s) L.SlotWidth[s] = w[3 - s];
  WalkRowModel(Info->Model, LayoutGroup, LayoutRow, 0, &L, nullptr, LayoutCell);
}

void SetLastColumnWidth(TDrawGrid* Grid) {
  if (!Grid) return;
  // The last column takes what the client area leaves (a hidden column and
  // its line take nothing), so no horizontal scroll bar shows the columns
  // shifted against their cell controls.
  int32_t sum = 0;
  // A column of width -1 adds 0. Widths 20, -1 and 5 make 27, which leaves 272 for the last column
  // in a client of 300.
  for (int32_t c = 0; c < 3; ++c) sum += std::max(Grid->ColWidths(c), -1) + 1;
  // Without a window there is no client area yet, so the width less 2 pixels is used in its place.
  const int32_t client = Grid->HandleAllocated() ? Grid->ClientRect().right : Grid->Width() - 2;
  Grid->SetColWidth(3, std::max(client - sum - 1, 0));
}

// Use this after a change of width: the cells stretch to the column's edge, so they must be laid
// out after it is set.
void FitLastColumn(TDrawGrid* Grid) {
  SetLastColumnWidth(Grid);
  LayoutGridColumns(Grid);
}

void FitGridToHost(TWinControl* Host, TDrawGrid* Grid) {
  if (!Host || !Grid) return;
  Grid->SetBoundsRect(Host->ClientRect());
  FitLastColumn(Grid);
}

void FitGridToPanel(TWinControl* Panel, TDrawGrid* Grid) {
  auto* P = dynamic_cast<TCustomPanel*>(Panel);
  if (!Panel || !Grid) return;
  RECT R = Panel->ClientRect();
  // Insets the grid by everything the panel draws around itself. A border width of 1 and two
  // bevels of width 1 make 3 pixels on each side.
  int32_t d = Panel->BorderWidth();
  if (P) {
    if (P->BevelInner() != bvNone) d += P->BevelWidth();
    if (P->BevelOuter() != bvNone) d += P->BevelWidth();
  }
  InflateRect(&R, -d, -d);
  Grid->SetBoundsRect(R);
  FitLastColumn(Grid);
}

void FitGridLastRow(TWinControl* Host, TDrawGrid* Grid) {
  if (!Host || !Grid) return;
  Grid->SetBoundsRect(Host->ClientRect());
  SetLastColumnWidth(Grid);
  // The sum below starts at row 0, so the grid must not be scrolled.
  Grid->SetTopRow(0);
  const int32_t last = Grid->RowCount() - 1;
  int32_t top = 0;
  for (int32_t r = 0; r < last; ++r) top += Grid->RowHeights(r) + 1;
  // Grid heights are pixels: the remaining height is given as it is.
  Grid->SetRowHeight(last, std::max(Grid->Height() - top - 4, 0));
  LayoutGridColumns(Grid);
}

// Shares the free height among the rows marked orStretch. Returns true whenever there is such a
// row, even if no height changed, so true tells the caller to lay the cells out again.
bool FitRowsToHeight(TDrawGrid* Grid, int32_t Height) {
  TGrid_Info* Info = GridInfoOf(Grid);
  if (!Info || !Info->Model) return false;
  // The non-client height of the grid's styles.
  int32_t nonClient = 0;
  if (Grid->HandleAllocated()) {
    RECT W, C;
    GetWindowRect(Grid->WindowHandle(), &W);
    GetClientRect(Grid->WindowHandle(), &C);
    nonClient = (W.bottom - W.top) - (C.bottom - C.top);
  }
  const int32_t avail = Height - nonClient;
  struct TStretch {
    TObjsRow* Row;
    int32_t GridRow;
    int32_t Min;
    TObjsRowGroup* Group;
    int32_t RowIndex;
  };
  struct U {
    int32_t Sum = 0;
    std::vector<TStretch> S;
    TObjsRowGroup* G = nullptr;
  } u;
  WalkRowModel(
      Info->Model,
      [](TObjsRowGroup* g, int32_t, void* P, uint32_t) {
        static_cast<U*>(P)->G = g;
        return true;
      },
      [](TObjsRow* r, int32_t GR, int32_t RI, void* P) {
        auto* X = static_cast<U*>(P);
        // Pixel heights throughout: the grid's rows hold the scaled values.
        const int32_t h = ScaleByScreenFactor(r->HeightRef ? *r->HeightRef : r->Height);
        X->Sum += h + 1;
        // At most 64 rows stretch; others keep their height and count as fixed.
        if ((r->State & orStretch) && X->S.size() < 64)
          X->S.push_back({r, GR,
                          std::max({ScaleByScreenFactor(r->MinHeight), 16, RowNeededHeight(*r)}),
                          X->G, RI});
        return true;
      },
      0, &u);
  if (u.S.empty()) return false;
  const int32_t n = static_cast<int32_t>(u.S.size());
  int32_t stretchSum = 0;
  for (auto& s : u.S)
    stretchSum += ScaleByScreenFactor(s.Row->HeightRef ? *s.Row->HeightRef : s.Row->Height);
  // Adding stretchSum takes the stretch rows' present heights back out of the total. Example: 200
  // pixels available, one row of 20 and two stretch rows of 50 give 200 - 123 + 2 - 2 + 100 = 177
  // to share.
  int32_t spare = avail - u.Sum + 2 - n + stretchSum;
  int32_t share = spare / n;
  for (int32_t i = 0; i < n; ++i) {
    auto& s = u.S[static_cast<size_t>(i)];
    // The last row takes all that remains, so no pixel is lost in the division: 177 for two rows
    // becomes 88 and 89.
    int32_t r = i == n - 1 ? spare : share;
    // A row held at its minimum takes more than its share, and the others divide the rest. With
    // 177 to share and a minimum of 120 for the first, the second is left with 57.
    if (r < s.Min) {
      r = s.Min;
      if (i < n - 1) share = (spare - r) / (n - i - 1 > 0 ? n - i - 1 : 1);
    }
    spare -= r;
    const int32_t value = UnscaleByScreenFactor(r);
    if (s.Row->HeightRef) *s.Row->HeightRef = value;
    // In a tabbed group the rows at the same place of the other tabs follow.
    if (s.Group && (s.Group->Flags & ogTabbed)) {
      const bool coll = Collapsed(*s.Group);
      TObjsRow* rows = coll ? s.Group->AltRows : s.Group->Rows;
      const int32_t count = rows ? (coll ? s.Group->AltRowCount : s.Group->RowCount) : 0;
      // Those rows take the same place on the screen, so switching tabs keeps the height.
      for (int32_t j = 0; j < count; ++j)
        if (&rows[j] != s.Row && rows[j].TabPosition == s.Row->TabPosition &&
            (rows[j].State & orStretch))
          (rows[j].HeightRef ? *rows[j].HeightRef : rows[j].Height) = value;
    }
    // Set in pixels and not from the rounded stored value, so the rows fill the height exactly.
    Grid->SetRowHeight(s.GridRow, r);
  }
  return true;
}

// ======================================================================
// Painting
// ======================================================================

namespace {

void HLine(HDC DC, int32_t X1, int32_t X2, int32_t Y, uint32_t C) {
  RECT R{X1, Y, X2, Y + 1};
  HBRUSH B = CreateSolidBrush(C);
  FillRect(DC, &R, B);
  DeleteObject(B);
}
void VLine(HDC DC, int32_t X, int32_t Y1, int32_t Y2, uint32_t C) {
  RECT R{X, Y1, X + 1, Y2};
  HBRUSH B = CreateSolidBrush(C);
  FillRect(DC, &R, B);
  DeleteObject(B);
}
void Fill(HDC DC, const RECT& R, uint32_t C) {
  // The mask drops the flag bits that some colour values carry above the 24 colour bits.
  HBRUSH B = CreateSolidBrush(C & 0xFFFFFF);
  FillRect(DC, &R, B);
  DeleteObject(B);
}

// Paints one cell of columns 0 to 2 from the drawing record. The rectangle includes the line
// pixels on the right and at the bottom; the background is then filled up to the lines actually
// drawn.
void PaintFixedCell(TDrawGrid* Grid, TGrid_Info& I, HDC DC, int32_t c, int32_t r, RECT Rect) {
  const TGridRowDrawInfo& D = I.RowInfo[r];
  const TGridFixColInfo& F = D.Cols[c];
  const bool lastRow = r == Grid->RowCount() - 1;
  uint32_t right = 0x808080;
  if (c == 1 && F.RightColor) right = F.RightColor;
  // The left colour of the column to the right wins over this cell's own right colour, since both
  // describe the same line.
  if (c < 2 && D.Cols[c + 1].LeftColor) right = D.Cols[c + 1].LeftColor;
  // The last grid row ends in a black line. Above it, a bottom line appears only where a cell is
  // marked Closed.
  uint32_t bottom = lastRow ? 0 : F.BottomColor;
  // 0x1FFFFFFF stands for no line, so the background runs on over that pixel.
  bool drawRight = right != 0x1FFFFFFF;
  bool drawBottom = (lastRow || F.Closed) && bottom != 0x1FFFFFFF;
  // Without a left line the cell starts one pixel earlier and covers the place of its neighbour's
  // line: 21 to 121 becomes 20 to 121.
  if (F.LeftColor == 0x1FFFFFFF) OffsetRect(&Rect, -1, 0), Rect.right += 1;
  if (drawRight) VLine(DC, Rect.right - 1, Rect.top, Rect.bottom, right);
  if (drawBottom) HLine(DC, Rect.left, Rect.right, Rect.bottom - 1, bottom);
  RECT In = Rect;
  if (drawRight) --In.right;
  if (drawBottom) --In.bottom;
  Fill(DC, In, F.BackColor);
  if (F.Grip) {
    // A small grip of three dotted lines (13 x 9) near the bottom right.
    for (int32_t y = 0; y < 9; y += 3)
      for (int32_t x = 0; x < 13; x += 2)
        SetPixel(DC, Rect.right - 14 + x, Rect.bottom - 10 + y, 0x808080);
  }
  if (F.Text.Length() > 0) {
    RECT T = In;
    // GroupCaptionColumnWidth reckons with the same insets; change both together.
    InflateRect(&T, -(2 + F.MarginX), -(1 + F.MarginY));
    // The top bit of the format asks for upright text and goes before the choice by column.
    HFONT Font = (F.Format & static_cast<int32_t>(0x80000000u)) ? VerticalFont()
                 : c == 0                                       ? GroupCaptionFont()
                                                                : RowCaptionFont();
    HGDIOBJ Old = SelectObject(DC, Font);
    SetTextColor(DC, F.TextColor & 0xFFFFFF);
    SetBkMode(DC, TRANSPARENT);
    DrawTextInRect(DC, static_cast<uint32_t>(F.Format) | 0x1018, nullptr, T, -90, 0, F.Text);
    SelectObject(DC, Old);
  }
}

} // namespace

// Least column width, in unscaled units, that shows the caption without wrapping. Empty and
// upright captions give 0. The caption is measured with the same font that painting uses.
int32_t GroupCaptionColumnWidth(const TObjsRowGroup& Group) {
  const Str Text = DrawnCaption(Group.Caption);
  if (Text.Empty() || (Group.CaptionFormat & static_cast<int32_t>(0x80000000u))) return 0;
  HDC DC = CreateCompatibleDC(nullptr);
  if (!DC) return 0;
  HGDIOBJ Old = SelectObject(DC, GroupCaptionFont());
  TTextOutInfo Info;
  // The large rectangle keeps the text from wrapping, so MaxWidth is its natural width.
  DrawTextInRect(DC, 0x1008, &Info, RECT{0, 0, 4000, 4000}, -90, 0, Text);
  SelectObject(DC, Old);
  DeleteDC(DC);
  // The caption's insets on both sides and the column's line.
  const int32_t Need = Info.MaxWidth + 2 * (2 + Group.CaptionMarginX) + 2;
  // A first estimate that the loop then rounds up. At a scale of 20/16, a need of 66 pixels starts
  // at 52 and rises until the scaled width covers it.
  int32_t Width = Need * 16 / std::max(ScaleByScreenFactor(16), 1);
  while (ScaleByScreenFactor(Width) < Need) ++Width;
  return Width;
}

void PaintGridRow(TDrawGrid* Grid, HDC DC, int32_t Column, int32_t Row, TGridDrawState,
                  const RECT& Rect) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !DC) return;
  const int32_t saved = SaveDC(DC);
  RECT R = Rect;
  // The rectangle from the grid leaves out the grid lines, which are painted here as part of the
  // cell.
  R.right += 1;
  R.bottom += 1;
  // The control column and rows beyond the drawing records have no caption: a white cell with
  // silver lines is enough.
  if (Column >= 3 || Row < 0 || Row >= GridMaxGridRows) {
    const bool lastRow = Row == Grid->RowCount() - 1;
    Fill(DC, R, 0xFFFFFF);
    VLine(DC, R.right - 1, R.top, R.bottom, 0xC0C0C0);
    HLine(DC, R.left, R.right, R.bottom - 1, lastRow ? 0 : 0xC0C0C0);
  } else {
    PaintFixedCell(Grid, *I, DC, Column, Row, R);
    // A spanning group caption has its right neighbour painted together with it, so the two never
    // show different states.
    if (I->RowInfo[Row].Cols[Column].PaintNext && Column < 2) {
      RECT N = Grid->CellRect(Column + 1, Row);
      N.right += 1;
      N.bottom += 1;
      PaintFixedCell(Grid, *I, DC, Column + 1, Row, N);
    }
  }
  RestoreDC(DC, saved);
}

// Takes the rectangles of visible group and cell controls out of the DC's clip region, so painting
// the grid does not run under them and flicker.
void ExcludeCellControlsFromClip(TObjsRows* Model, HDC DC) {
  if (!Model || !DC) return;
  RECT Box;
  // Without a usable clip box nothing is excluded, and the grid simply paints everything.
  if (GetClipBox(DC, &Box) == ERROR) return;
  struct U {
    HDC DC;
    RECT Box;
  } u{DC, Box};
  WalkRowModel(
      Model,
      [](TObjsRowGroup* g, int32_t, void* P, uint32_t) {
        auto* X = static_cast<U*>(P);
        for (void* p : {g->SwitchButton, g->ExpandButton, g->TabControl})
          if (TControl* c = LiveGridControl(p))
            if (c->Visible()) {
              RECT R = c->BoundsRect(), I;
              // Controls outside the area being painted are skipped, as excluding them would
              // change nothing.
              if (IntersectRect(&I, &R, &X->Box))
                ExcludeClipRect(X->DC, R.left, R.top, R.right, R.bottom);
            }
        return true;
      },
      nullptr, 0, &u, nullptr,
      [](TInObj* cell, int32_t, void* P) {
        auto* X = static_cast<U*>(P);
        TControl* c = LiveGridControl(cell->Control);
        // A paint box has no window and draws on the grid itself, so its background must still be
        // painted.
        if (!c || (cell->State & csHidden) || dynamic_cast<TPaintBox*>(c)) return true;
        if (!c->Visible()) return true;
        RECT R = c->BoundsRect(), I;
        // Only the inside of a combo is excluded; a ring 2 pixels wide around it is still painted
        // by the grid.
        if (dynamic_cast<TComboBox_Plain*>(c)) InflateRect(&R, -2, -2);
        if (IntersectRect(&I, &R, &X->Box))
          ExcludeClipRect(X->DC, R.left, R.top, R.right, R.bottom);
        return true;
      });
}

// ======================================================================
// Refreshing and storing
// ======================================================================

namespace {

struct TVisitCtx {
  TGrid_Info* Info;
  TGridRefreshRequest Req;
  int32_t Group = -1;
};

} // namespace

void RefreshGridRows(TDrawGrid* Grid) {
  RefreshGridRowsEx(Grid, 0, -1);
}

namespace {
thread_local int32_t GCurrentGroup = -1; // the group a refresh is visiting
}

// A mask of 0 refreshes cells whatever their link bits, and a GroupIndex of -1 does so in all
// groups. GridChangeLock stays raised meanwhile, which marks changes made by loading values as not
// coming from the user.
void RefreshGridRowsEx(TDrawGrid* Grid, int32_t Mask, int32_t GroupIndex) {
  TGrid_Info* Info = GridInfoOf(Grid);
  if (!Info || !Info->OnRefreshCell || !Info->Model) return;
  TLockRaise Lock(&GridChangeLock);
  TVisitCtx V{Info, {Mask, GroupIndex}};
  const int32_t savedGroup = GCurrentGroup;
  struct TRestore {
    int32_t S;
    // Put back even when a handler throws or starts a refresh of its own, so the outer refresh
    // goes on with the right group.
    ~TRestore() { GCurrentGroup = S; }
  } restore{savedGroup};
  WalkRowModel(
      Info->Model,
      [](TObjsRowGroup*, int32_t k, void*, uint32_t) {
        GCurrentGroup = k;
        return true;
      },
      nullptr, 0, &V, nullptr,
      [](TInObj* c, int32_t i, void* P) {
        auto* X = static_cast<TVisitCtx*>(P);
        // The handler's result is not used to stop: one cell that returns false must not keep the
        // rest from being refreshed.
        return X->Info->OnRefreshCell(c, i, X->Req) || true;
      });
}

bool RefreshCellByMask(TInObj* Cell, int32_t, const TGridRefreshRequest& Request) {
  if (!Cell) return true;
  if (Request.GroupIndex >= 0 && GCurrentGroup != Request.GroupIndex) return true;
  // One common bit is enough: a cell with link bits 6 is refreshed for mask 2, but not for mask 1.
  if (Request.Mask == 0 || (Cell->LinkBits & Request.Mask))
    if (TControl* c = LiveGridControl(Cell->Control)) FieldRefresh(c);
  return true;
}

// Runs the init routines again on controls that already exist, for example to reload lists. Cells
// are chosen by mask as in a refresh, and 0 takes every cell that has a routine.
void ReinitCellsByMask(TDrawGrid* Grid, int32_t Mask) {
  TGrid_Info* Info = GridInfoOf(Grid);
  if (!Info || !Info->Model) return;
  TLockRaise Lock(&GridChangeLock);
  WalkRowModel(Info->Model, nullptr, nullptr, 0, &Mask, nullptr, [](TInObj* c, int32_t, void* P) {
    const int32_t M = *static_cast<int32_t*>(P);
    if (c->OnInit != TGridInitRoutine::None && (M == 0 || (c->LinkBits & M)))
      if (TControl* ctl = LiveGridControl(c->Control)) RunGridInitRoutine(c->OnInit, ctl, *c);
    return true;
  });
}

namespace {
void CommitWith(TDrawGrid* Grid, int32_t Request) {
  TGrid_Info* Info = GridInfoOf(Grid);
  if (!Info || !Info->Model) return;
  WalkRowModel(Info->Model, nullptr, nullptr, 0, &Request, nullptr,
               [](TInObj* c, int32_t, void* P) {
                 if (!(c->State & csStorePending)) return true;
                 // Cleared before the call, so an edit that marks the cell again while being
                 // stored stays pending. The flag also goes when the control is dead, as there is
                 // nothing left to store.
                 c->State &= ~csStorePending;
                 if (TControl* ctl = LiveGridControl(c->Control))
                   FieldChanged(ctl, *static_cast<int32_t*>(P));
                 return true;
               });
}
} // namespace

void CommitGridEdits(TDrawGrid* Grid) {
  CommitWith(Grid, frCommit);
}

void CommitAndUpdateGridEdits(TDrawGrid* Grid) {
  CommitWith(Grid, frCommitAndUpdate);
}

// ======================================================================
// Cells and neighbours
// ======================================================================

TDrawGrid* FindOwnerGrid(TControl* Control) {
  // The search starts at the parent, so a grid passed in does not find itself. A draw grid without
  // a Tag is no property grid and is passed over.
  for (TControl* p = Control ? Control->Parent() : nullptr; p; p = p->Parent())
    if (auto* G = dynamic_cast<TDrawGrid*>(p))
      if (G->Tag) return G;
  return nullptr;
}

// Finds the control by walking the shown rows. For a group button or tab strip, Found is set but
// Cell and Row stay null, so callers that need a cell must test for it. On failure the location is
// empty except for Control.
bool LocateControlCell(TControl* Control, TCellLocation& L) {
  L = TCellLocation{};
  L.Control = Control;
  TDrawGrid* G = FindOwnerGrid(Control);
  TGrid_Info* I = GridInfoOf(G);
  if (!Control || !I || !I->Model) return false;
  struct U {
    TCellLocation* L;
    TObjsRowGroup* G = nullptr;
    int32_t K = -1;
    TObjsRow* Row = nullptr;
    int32_t GR = -1, RI = -1;
  } u{&L};
  WalkRowModel(
      I->Model,
      [](TObjsRowGroup* g, int32_t k, void* P, uint32_t) {
        auto* X = static_cast<U*>(P);
        X->G = g;
        X->K = k;
        for (void* p : {g->ExpandButton, g->SwitchButton, g->TabControl})
          if (p == X->L->Control) {
            X->L->Found = true;
            X->L->Group = g;
            X->L->GroupIndex = k;
            X->L->ExpandButton = LiveGridControl(g->ExpandButton);
            X->L->SwitchButton = LiveGridControl(g->SwitchButton);
            X->L->TabStrip = LiveGridControl(g->TabControl);
            return false;
          }
        return true;
      },
      [](TObjsRow* r, int32_t GR, int32_t RI, void* P) {
        auto* X = static_cast<U*>(P);
        X->Row = r;
        X->GR = GR;
        X->RI = RI;
        return true;
      },
      0, &u, nullptr,
      [](TInObj* c, int32_t i, void* P) {
        auto* X = static_cast<U*>(P);
        if (c->Control != X->L->Control) return true;
        TCellLocation& L = *X->L;
        L.Found = true;
        L.Cell = c;
        L.Row = X->Row;
        L.Group = X->G;
        L.GroupIndex = X->K;
        L.GridRow = X->GR;
        L.RowIndex = X->RI;
        L.CellIndex = i;
        // The group's controls are looked up alive, so callers may use them without a further
        // check.
        L.ExpandButton = LiveGridControl(X->G->ExpandButton);
        L.SwitchButton = LiveGridControl(X->G->SwitchButton);
        L.TabStrip = LiveGridControl(X->G->TabControl);
        return false;
      });
  return L.Found;
}

// Link bits must match exactly here, unlike the masks used for refreshing. The search ends at the
// first such cell, even if its control is gone and the result is null.
TControl* FindCellControlInModel(int32_t LinkBits, TObjsRows* Model) {
  struct U {
    int32_t Bits;
    TControl* Res = nullptr;
  } u{LinkBits};
  WalkRowModel(Model, nullptr, nullptr, 0, &u, nullptr, [](TInObj* c, int32_t, void* P) {
    auto* X = static_cast<U*>(P);
    if (c->LinkBits != X->Bits) return true;
    X->Res = LiveGridControl(c->Control);
    return false;
  });
  return u.Res;
}

TControl* FindCellControl(int32_t LinkBits, TControl* Control) {
  TGrid_Info* I = GridInfoOf(FindOwnerGrid(Control));
  return I ? FindCellControlInModel(LinkBits, I->Model) : nullptr;
}

// Control is cleared first and filled only if the cell has a live control; the cell itself is
// returned either way.
TInObj* FindCellById(int32_t CellId, TDrawGrid* Grid, TControl** Control) {
  if (Control) *Control = nullptr;
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I) return nullptr;
  struct U {
    int32_t Id;
    TInObj* Res = nullptr;
  } u{CellId};
  WalkRowModel(I->Model, nullptr, nullptr, 0, &u, nullptr, [](TInObj* c, int32_t, void* P) {
    auto* X = static_cast<U*>(P);
    if (c->CellId != X->Id) return true;
    X->Res = c;
    return false;
  });
  if (u.Res && Control) *Control = LiveGridControl(u.Res->Control);
  return u.Res;
}

// Delta counts cells in the row's array: -1 is the one before, 1 the one after. Group controls
// have no neighbours and give null.
TControl* GetNeighbourCellControl(TControl* Control, int32_t Delta) {
  TCellLocation L;
  if (!LocateControlCell(Control, L) || !L.Cell || !L.Row) return nullptr;
  const int32_t i = L.CellIndex + Delta;
  // Stay inside the row: no cell past its CellCount.
  if (i < 0 || i >= L.Row->CellCount || !L.Row->Cells) return nullptr;
  return LiveGridControl(L.Row->Cells[i].Control);
}

void RefreshNeighbourCells(TControl* Control, int32_t Delta, int32_t Count) {
  TCellLocation L;
  if (!LocateControlCell(Control, L) || !L.Cell || !L.Row) return;
  // From cell 2, Delta 1 and Count 2 refresh cells 3 and 4. The run stops at the end of the row,
  // and a start before the first cell refreshes nothing.
  for (int32_t n = 0, i = L.CellIndex + Delta; n < Count && i >= 0 && i < L.Row->CellCount;
       ++n, ++i)
    if (TControl* c = LiveGridControl(L.Row->Cells[i].Control)) FieldRefresh(c);
}

// The calling control is left out, so a change in it updates the related cells without reloading
// the value just entered.
void RefreshRowSiblings(TControl* Control, int32_t Mask) {
  TCellLocation L;
  if (!LocateControlCell(Control, L) || !L.Cell || !L.Row) return;
  for (int32_t i = 0; i < L.Row->CellCount; ++i)
    if (i != L.CellIndex && (L.Row->Cells[i].LinkBits & Mask))
      if (TControl* c = LiveGridControl(L.Row->Cells[i].Control)) FieldRefresh(c);
}

Str GetNeighbourCellText(TControl* Button, int32_t Delta) {
  TControl* c = GetNeighbourCellControl(Button, Delta);
  return c ? c->Caption() : Str();
}

void PopupNeighbourCellMenu(TControl* Button, int32_t Delta) {
  TCellLocation L;
  if (!LocateControlCell(Button, L) || !L.Cell) return;
  TControl* Target = GetNeighbourCellControl(Button, Delta);
  // The menu is the one named by the button's own cell, while it acts on the neighbour.
  TPopupMenu* M = FindGridPopupMenu(L.Cell->PopupMenu);
  if (!Target || !M) return;
  // Both are set before the menu opens, so its handlers can tell which control it is for.
  ControlServices.PopupControl = Target;
  M->SetPopupComponent(Target);
  const POINT P = Button->ClientToScreen({0, 0});
  M->Popup(P.x, P.y);
}

TControl* FindFontCellEdit(TControl* FontControl) {
  TCellLocation L;
  // Without a location there is no group to search. Once this succeeds the grid is known to have a
  // record, so the record is used below without a test.
  if (!LocateControlCell(FontControl, L) || !L.Group) return nullptr;
  TGrid_Info* I = GridInfoOf(FindOwnerGrid(FontControl));
  struct U {
    TObjsRowGroup* Want;
    TObjsRowGroup* G = nullptr;
    TControl* Res = nullptr;
  } u{L.Group};
  WalkRowModel(
      I->Model,
      [](TObjsRowGroup* g, int32_t, void* P, uint32_t) {
        static_cast<U*>(P)->G = g;
        return true;
      },
      nullptr, 0, &u, nullptr,
      [](TInObj* c, int32_t, void* P) {
        auto* X = static_cast<U*>(P);
        if (X->G != X->Want) return true;
        // A one-line edit or a memo: the boxes that show the text the
        // font is for (a spin edit shows a number).
        TControl* E = LiveGridControl(c->Control);
        if (dynamic_cast<TEdit*>(E) || dynamic_cast<TMemo*>(E)) {
          X->Res = E;
          return false;
        }
        return true;
      });
  return u.Res;
}

// Changes only this cell's visibility; no layout follows, so the place stays empty until the next
// one. The flag in State keeps later builds from showing the cell.
void SetCellHidden(const TCellLocation& L, bool Visible) {
  if (!L.Cell) return;
  TControl* c = LiveGridControl(L.Cell->Control);
  if (Visible) {
    L.Cell->State &= ~csHidden;
    if (c) c->Show();
  } else {
    // A hidden control would keep its edit unseen, so it is stored first.
    if (c) CommitPending(*L.Cell, c);
    L.Cell->State |= csHidden;
    if (c) c->Hide();
  }
}

// Leaves csHidden alone, so ShowGridControls brings back exactly the cells that were not hidden
// one by one.
void HideGridControls(TDrawGrid* Grid) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I) return;
  WalkRowModel(I->Model, nullptr, nullptr, 0, nullptr, nullptr, [](TInObj* c, int32_t, void*) {
    if (TControl* ctl = LiveGridControl(c->Control)) {
      CommitPending(*c, ctl);
      ctl->Hide();
    }
    return true;
  });
}

void ShowGridControls(TObjsRows* Model) {
  WalkRowModel(Model, nullptr, nullptr, 0, nullptr, nullptr, [](TInObj* c, int32_t, void*) {
    if (TControl* ctl = LiveGridControl(c->Control))
      if (!(c->State & csHidden)) ctl->Show();
    return true;
  });
}

bool TGridFrameState::operator==(const TGridFrameState& O) const {
  auto SameBar = [](const SCROLLINFO& A, const SCROLLINFO& B) {
    // Compares range, page and position; the tracking position is not asked for and plays no part.
    return A.nMin == B.nMin && A.nMax == B.nMax && A.nPage == B.nPage && A.nPos == B.nPos;
  };
  // An invalid state equals nothing, not even another invalid one, so in doubt the frame is
  // repainted.
  return Valid && O.Valid && Style == O.Style && EqualRect(&Window, &O.Window) &&
         SameBar(Bars[0], O.Bars[0]) && SameBar(Bars[1], O.Bars[1]);
}

TGridFrameState GridFrameState(HWND Grid) {
  TGridFrameState F;
  if (!Grid || !IsWindow(Grid)) return F;
  F.Valid = true;
  // Redraw off and on toggles the visible bit: it is no part of the look.
  F.Style = GetWindowLongA(Grid, GWL_STYLE) & ~WS_VISIBLE;
  GetWindowRect(Grid, &F.Window);
  const int Bars[2] = {SB_VERT, SB_HORZ};
  for (int I = 0; I < 2; ++I) {
    F.Bars[I].cbSize = sizeof(SCROLLINFO);
    F.Bars[I].fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // A bar that cannot be read is zeroed, so two failed reads compare as equal.
    if (!GetScrollInfo(Grid, Bars[I], &F.Bars[I])) F.Bars[I] = SCROLLINFO{};
  }
  return F;
}

// The client area and child windows are always repainted; the frame with its scroll bars only if
// it changed, or if the tuning option is off.
void RepaintGridAfterRedrawOff(HWND Grid, const TGridFrameState& Before) {
  if (!Grid) return;
  UINT Flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN;
  if (!GridEngineTuning.FrameOnlyWhenChanged || !(GridFrameState(Grid) == Before))
    Flags |= RDW_FRAME;
  RedrawWindow(Grid, nullptr, nullptr, Flags);
}

void SetControlCaption(TControl* Control, const Str& Text) {
  if (!Control) return;
  // The hook comes first and, by returning true, takes over the caption completely.
  if (ControlServices.SetSpecialCaption && ControlServices.SetSpecialCaption(Control, Text)) return;
  if (dynamic_cast<TLabel*>(Control)) {
    Control->SetCaption(Text);
    return;
  }
  // Help headers: the image takes the name of its picture, the memo its
  // topic (by the rule of the history it follows).
  if (auto* Image = dynamic_cast<THlpHeader_Image*>(Control)) {
    // An empty text leaves the present picture in place.
    if (!Text.Empty()) Image->SetImageName(std::string(Text.View()));
    return;
  }
  if (auto* Memo = dynamic_cast<THlpHeader_Memo*>(Control)) {
    Memo->TakeCellTopic(Text);
    return;
  }
  // Controls of other kinds are left as they are, so a cell's caption never overwrites the value
  // in an edit box.
  if (dynamic_cast<TCustomPanel*>(Control)) Control->SetCaption(Text);
}

// ======================================================================
// Groups, tabs and rows
// ======================================================================

namespace {

TDrawGrid* GridOfGroupControl(TControl* C) {
  // Group controls sit directly on the grid, so the parent is all that needs checking.
  return C ? dynamic_cast<TDrawGrid*>(C->Parent()) : nullptr;
}

} // namespace

namespace {

void ToggleSingleGroupOf(TDrawGrid* G, int32_t k) {
  TGrid_Info* I = GridInfoOf(G);
  if (!I || !I->Model) return;
  // Comes before the flags change, as the rebuild hides or frees controls that may hold edits.
  CommitGridEdits(G);
  TObjsRows* M = I->Model;
  // OnlyGroup is one above the index, so p is -1 when no group is shown alone. With OnlyGroup 3,
  // choosing group 0 clears group 2 and gives OnlyGroup 1; choosing group 0 again gives 0.
  const int32_t p = M->OnlyGroup - 1;
  if (p >= 0 && p != k && p < M->GroupCount && M->Groups[p])
    M->Groups[p]->Flags &= ~ogSelectedSingle;
  if (k >= 0 && k < M->GroupCount && M->Groups[k]) {
    if (p != k)
      M->Groups[k]->Flags |= ogSelectedSingle;
    else
      M->Groups[k]->Flags &= ~ogSelectedSingle;
  }
  M->OnlyGroup = p != k ? k + 1 : 0;
  if (ControlServices.GridSingleGroupChanged)
    ControlServices.GridSingleGroupChanged(G, M->OnlyGroup > 0);
  RebuildGridRows(G, M, false);
  // The rebuild may have made new controls, which still have to load their values.
  RefreshGridRowsEx(G, 0, -1);
}

} // namespace

void ToggleSingleGroup(TControl* Button, int32_t k) {
  TDrawGrid* G = GridOfGroupControl(Button);
  if (!GridInfoOf(G)) return;
  THandledScope Scope(Button);
  ToggleSingleGroupOf(G, k);
}

bool LeaveSingleGroup(TDrawGrid* Grid) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model || I->Model->OnlyGroup <= 0) return false;
  // Toggling the group that is shown alone switches back to showing all.
  ToggleSingleGroupOf(Grid, I->Model->OnlyGroup - 1);
  return true;
}

bool ReturnFromLinkedTable(TDrawGrid* Grid) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model) return false;
  for (int32_t k = 0; k < I->Model->GroupCount; ++k)
    if (TObjsRowGroup* g = I->Model->Groups[k]; g && (g->Flags & ogReturnLink) && g->Linked)
      if (TControl* B = LiveGridControl(g->SwitchButton)) {
        SwitchLinkedTable(B);
        return true;
      }
  return false;
}

void ToggleCollapsed(TControl* Button, int32_t k) {
  TDrawGrid* G = GridOfGroupControl(Button);
  TGrid_Info* I = GridInfoOf(G);
  if (!I || !I->Model || k < 0 || k >= I->Model->GroupCount || !I->Model->Groups[k]) return;
  THandledScope Scope(Button);
  CommitGridEdits(G);
  // Flipped in the model alone; the rebuild then picks Rows or AltRows from it.
  I->Model->Groups[k]->Flags ^= ogExpanded;
  const bool Expanded = (I->Model->Groups[k]->Flags & ogExpanded) != 0;
  // Events run during the rebuild and refresh could destroy the grid, so it is tested before it is
  // reported.
  TWeak<TControl> Grid(G);
  RebuildGridRows(G, I->Model, false);
  RefreshGridRowsEx(G, 0, -1);
  // The page history records the opened or closed group as a step.
  if (Grid && ControlServices.GridGroupToggled) ControlServices.GridGroupToggled(G, Expanded);
}

void ToggleGroupBoth(TControl* Button, int32_t k) {
  TGrid_Info* I = GridInfoOf(GridOfGroupControl(Button));
  if (!I || !I->Model) return;
  // The group is singled out before it is opened, and closed before the others return. Each step
  // commits, rebuilds and refreshes by itself.
  if (I->Model->OnlyGroup <= 0) {
    ToggleSingleGroup(Button, k);
    ToggleCollapsed(Button, k);
  } else {
    ToggleCollapsed(Button, k);
    ToggleSingleGroup(Button, k);
  }
}

// Swaps the grid's whole model for the linked table, or back to the one it was opened from. The
// clicked button belongs to the model being left, so it is cut loose before the rebuild and freed
// only after its event.
void SwitchLinkedTable(TControl* Button) {
  TDrawGrid* G = GridOfGroupControl(Button);
  TGrid_Info* I = GridInfoOf(G);
  TObjsRowGroup* g = nullptr;
  if (!I || !I->Model || !GroupControlGroup(Button, &g, nullptr) || !g || !g->Linked) return;
  THandledScope Scope(Button);
  CommitGridEdits(G);
  TObjsRows* Current = I->Model;
  const bool wasReturn = (g->Flags & ogReturnLink) != 0;
  TObjsRows* Target;
  if (wasReturn) {
    // Back to the grid's own copy the table was opened from.
    Target = g->Linked;
    // The way back is removed first; otherwise freeing the table being left would free the one
    // being returned to as well.
    g->Linked = nullptr;
    g->Flags &= ~ogReturnLink;
  } else {
    // Definitions stay constant: the linked table is opened as a copy,
    // which leads back to this one.
    Target = nullptr;
    // The hook may supply a model that already exists; such a model is not entered as the engine's
    // own and so is not freed here.
    if (ControlServices.GridModelFor) Target = ControlServices.GridModelFor(g->Linked);
    if (!Target) {
      CloneRowModel(g->Linked, Target);
      if (Target) GOwned.insert(Target);
    }
    if (!Target) return;
    Target->LinkIndex = g->LinkIndex;
    // Only a valid LinkIndex gets a way back. That group then shows the linked button in its down
    // state and remembers the caption it was opened from.
    if (g->LinkIndex >= 0 && g->LinkIndex < Target->GroupCount && Target->Groups[g->LinkIndex]) {
      TObjsRowGroup* tg = Target->Groups[g->LinkIndex];
      tg->Linked = Current;
      tg->Flags |= ogReturnLink | ogLinked;
      tg->BackCaption = g->Caption;
    }
  }
  if (ControlServices.GridHelpHistoryLock) ControlServices.GridHelpHistoryLock(true);
  if (ControlServices.GridLinkedTableChanged) ControlServices.GridLinkedTableChanged(G, !wasReturn);
  // Removed from the group and from both maps, so the rebuild can neither free nor reuse the
  // button whose click is running.
  if (g->SwitchButton == Button) g->SwitchButton = nullptr;
  GroupRefs().erase(Button);
  Untrack(Button);
  try {
    RebuildGridRows(G, Target, true);
  } catch (...) {
    // The history lock must be lifted on the failure path too, or the help history would stay
    // locked.
    if (ControlServices.GridHelpHistoryLock) ControlServices.GridHelpHistoryLock(false);
    throw;
  }
  if (ControlServices.GridHelpHistoryLock) ControlServices.GridHelpHistoryLock(false);
  // The table left behind by a return is no longer reachable.
  if (wasReturn) FreeOwnedModel(Current);
  // After a return, g belonged to the table just freed and must not be used from here on.
  RefreshGridRowsEx(G, 0, -1);
  // The button whose click this is goes after the event.
  Button->Hide();
  GDeferredFrees.emplace_back(Button);
  if (ControlServices.FreeAfterEvent) ControlServices.FreeAfterEvent();
}

void SelectGroupTab(TTabControl* TabStrip, int32_t k) {
  TDrawGrid* G = GridOfGroupControl(TabStrip);
  TGrid_Info* I = GridInfoOf(G);
  if (!I || !I->Model) return;
  THandledScope Scope(TabStrip);
  CommitGridEdits(G);
  // Builds only group k, with the strip's new tab; the controls of other groups stay as they are.
  // The refresh that follows is limited to the same group.
  BuildGridRows(G, I->Model, k, true, TabStrip->TabIndex());
  RefreshGridRowsEx(G, 0, k);
}

void SetGroupExpanded(TControl* Button, bool Down) {
  auto* B = dynamic_cast<TSpeedButton*>(LiveGridControl(Button));
  int32_t k = -1;
  // Does nothing if the button already stands as wanted, so the call can be repeated without
  // toggling the group back.
  if (!B || !GroupControlGroup(B, nullptr, &k) || B->Down() == Down) return;
  B->SetDown(Down);
  ToggleCollapsed(B, k);
}

void SetCellGroupExpanded(TControl* Control, bool Down) {
  TCellLocation L;
  if (!dynamic_cast<TDrawGrid*>(Control ? Control->Parent() : nullptr)) return;
  if (LocateControlCell(Control, L) && L.ExpandButton) SetGroupExpanded(L.ExpandButton, Down);
}

void SetAllGroupsExpanded(TControl* Control, bool Down) {
  TDrawGrid* G = dynamic_cast<TDrawGrid*>(Control ? Control->Parent() : nullptr);
  TGrid_Info* I = GridInfoOf(G);
  if (!I || !I->Model) return;
  // Collected beforehand and held weakly, because each toggle rebuilds the grid and could free
  // buttons still to come.
  std::vector<TWeak<TControl>> Buttons;
  for (int32_t k = 0; k < I->Model->GroupCount; ++k)
    if (I->Model->Groups[k])
      if (TControl* b = LiveGridControl(I->Model->Groups[k]->ExpandButton)) Buttons.emplace_back(b);
  for (auto& W : Buttons)
    if (TControl* b = W.Get()) SetGroupExpanded(b, Down);
}

// Finds the group by adding up how many grid rows each one takes, then acts as a click on its
// expand button, or on its switch button if there is none. Rows of 3 and 2 put grid row 4 in the
// second group.
void ToggleGroupAtRow(TDrawGrid* Grid, int32_t GridRow) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model) return;
  TObjsRows* M = I->Model;
  int32_t first = 0;
  for (int32_t k = 0; k < M->GroupCount; ++k) {
    TObjsRowGroup* g = M->Groups[k];
    if (!g) continue;
    // While one group is shown alone, the others take no rows unless they are marked
    // ogAlwaysShown.
    if (M->OnlyGroup > 0 && k != M->OnlyGroup - 1 && !(g->Flags & ogAlwaysShown)) continue;
    int32_t n;
    if (g->Flags & ogTabbed)
      n = std::max(g->TabRowCount, 1);
    else if (Collapsed(*g))
      n = g->AltRows ? g->AltRowCount : 1;
    else
      n = std::max(g->RowCount, 1);
    if (GridRow >= first && GridRow < first + n) {
      TControl* b = LiveGridControl(g->ExpandButton);
      if (!b) b = LiveGridControl(g->SwitchButton);
      if (auto* S = dynamic_cast<TSpeedButton*>(b)) {
        // A click by code does not move the button, so its Down state is flipped first, as the
        // mouse would do.
        S->SetDown(!S->Down());
        S->Click();
      }
      return;
    }
    first += n;
  }
}

void GetGridCurrentRowCaptions(TDrawGrid* Grid, Str& GroupCaption, Str& RowCaption) {
  TGrid_Info* I = GridInfoOf(Grid);
  // Emptied first, so both captions are defined even for a grid without a record.
  GroupCaption = RowCaption = Str();
  if (I) GetGridRowCaptions(I->Model, Grid->Row(), GroupCaption, RowCaption);
}

// ======================================================================
// Fonts
// ======================================================================

namespace {

struct TFontSourceRow {
  // Matches one bit of a cell's FontSource.
  int32_t Bit;
  const char* Section; // null: the current page's
  const char* Key;
  // If the page has no entry, the one in the DEFAULT section is read instead.
  bool Fallback;
};
const TFontSourceRow FontSources[] = {
    {0x10, "GLOBAL", "VPS_FormFont", false},
    {0x20, nullptr, "VPS_Text", true},
    {0x40, nullptr, "VPS_Title", true},
    {0x80, nullptr, "VPS_Title2", true},
    {0x100, nullptr, "VPS_ImgTxt", true},
    {0x200, nullptr, "VPS_ImgTxt2", true},
    {0x400, "BACKCLOTH", "VPS_Title", false},
    {0x800, "BACKCLOTH", "VPS_Text", false},
    {0x1000, "BACKCLOTH", "VPS_Text2", false},
    {0x2000, "BACKCLOTH", "VPS_Text3", false},
    {0x4000, "UNINSTALLCMD", "VPS_FormFont", false},
};

// The font record of a source for a language; a charset outside 0..255 or
// a bad number reads as the default.
bool FontOfSource(int32_t Bit, const Str& Language, TFontNameCharsetInfo& Info) {
  // The global font comes from its hook and not from the table; without the hook there is no font
  // to give.
  if (Bit == 0x1) {
    if (!ControlServices.GlobalFontInfo) return false;
    Info = ControlServices.GlobalFontInfo();
    return true;
  }
  for (const auto& S : FontSources) {
    if (S.Bit != Bit) continue;
    Str Section = S.Section ? Str(S.Section) : SelectedPageSection;
    // With no page selected, the DEFAULT section is read straight away.
    if (Section.Length() == 0) Section = "DEFAULT";
    Str V = ReadInfoText(Section, Str(S.Key), Language);
    if (V.Length() == 0 && S.Fallback) V = ReadInfoText(Str("DEFAULT"), Str(S.Key), Language);
    auto Sub = [&](const char* Name) { return ReadIniTopKey(V, Str(Name)); };
    int32_t cs = StrToIntDefEx(Sub("FNTCHSET"), 1);
    if (cs < 0 || cs > 255) cs = 1;
    Info = TFontNameCharsetInfo{};
    Info.Charset = cs;
    Info.Name = Sub("FNT");
    Info.Size = StrToIntDefEx(Sub("FNTSZ"), 0);
    Info.Style = StrToIntDefEx(Sub("FNTST"), 0);
    return true;
  }
  return false;
}

} // namespace

void ApplyGridFontCharset(TDrawGrid* Grid, const Str& Language, int32_t SourceMask) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model) return;
  struct U {
    Str Lang;
    int32_t Mask;
  } u{Language, SourceMask};
  WalkRowModel(I->Model, nullptr, nullptr, 0, &u, nullptr, [](TInObj* c, int32_t, void* P) {
    auto* X = static_cast<U*>(P);
    // Keeps the bits the cell has, the caller asked for and a source exists for. FontSource 0x60
    // with mask 0x40 leaves 0x40.
    const int32_t bits = c->FontSource & X->Mask & 0x7FF1;
    TControl* ctl = LiveGridControl(c->Control);
    if (!bits || !ctl) return true;
    // The lowest remaining bit decides. The loop ends there even if that source yields no font, so
    // higher bits are not tried.
    for (int32_t b = 1; b <= 0x4000; b <<= 1) {
      if (!(bits & b)) continue;
      TFontNameCharsetInfo F;
      if (FontOfSource(b, X->Lang, F)) ApplyFontCharset(ctl, F);
      break;
    }
    return true;
  });
}

// Gives the same font to every cell that has any font source, without looking up the sources.
void SetGridCellsFont(TDrawGrid* Grid, const TFontNameCharsetInfo& Info) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model) return;
  // The walk takes a plain pointer, hence the cast; the callback reads the record as const again.
  WalkRowModel(I->Model, nullptr, nullptr, 0, const_cast<TFontNameCharsetInfo*>(&Info), nullptr,
               [](TInObj* c, int32_t, void* P) {
                 if (c->FontSource & 0x7FF1)
                   if (TControl* ctl = LiveGridControl(c->Control))
                     ApplyFontCharset(ctl, *static_cast<const TFontNameCharsetInfo*>(P));
                 return true;
               });
}

void ApplyTabFontCharset(TTabControl* TabStrip, int32_t SourceMask) {
  if (!TabStrip) return;
  TDrawGrid* G = nullptr;
  // Only the hook knows which grid belongs to a language strip; without it, or without a grid,
  // nothing happens.
  if (ControlServices.GridOfLanguageTabs) G = ControlServices.GridOfLanguageTabs(TabStrip);
  if (!G) return;
  Str Lang;
  GetTabLanguage(TabStrip, Lang);
  ApplyGridFontCharset(G, Lang, SourceMask);
}
