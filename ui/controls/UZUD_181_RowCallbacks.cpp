/*
 * Connects property-grid cells to the selected row of the main-window item grids, and to the
 * package, disk-size, spin, button and icon settings. Constant tables pair routine ids with a grid
 * and a key or field name, and RegisterRowCallbacks turns their entries into load, store and init
 * routines of the grid engine. A field load copies text from the grid's current record into the
 * control, and its store writes a changed text back. The key selectors instead put the selected
 * item's key into a shared string and pass the work on to the general caption and image routines.
 * Page arrows and their cells are found again through the same load ids.
 */
#include "ui/controls/UZUD_181_RowCallbacks.h"

#include <array>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridDecor.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/StdCtrls.h"

namespace {

using G = TMainItemGrid;
using L = TGridLoadRoutine;
using S = TGridStoreRoutine;
using I = TGridInitRoutine;

struct TMainGridInfo {
  const char* Name;
  TMainStream_Info* Table;
  const char* Word;         // the item word of "no %ss defined"
  const char* CaptionField; // the field the selection caption shows
  const char* Format;       // "%s" or "%s %s" (the name and an empty text)
};

// Indexes by the number of the id without a check, so callers test against G::Count first. The
// rows must stand in the order of the enumeration. An id added without a row here still compiles,
// because the array takes its size from G::Count, but it leaves a last entry with null pointers.
const TMainGridInfo& MainGrid(G Id) {
  static const std::array<TMainGridInfo, static_cast<size_t>(G::Count)> Grids = {{
      {"Grid_UserFlds", &Info_UserFlds, "user field", "Name", "%s"},
      {"Grid_UserFldsIntro", &Info_UserFldsIntro, "user field", "Name", "%s"},
      {"Grid_Types", &Info_Types, "setup type", "Name", "%s %s"},
      {"Grid_Groups", &Info_Groups, "group", "Name", "%s %s"},
      {"Grid_ExVersions", &Info_ExVersions, "updating version", "Name", "%s %s"},
      {"Grid_SupportDLL", &Info_SupportDLL, "support dll'", "Name", "%s %s"},
      {"Grid_Sel1", &Info_Sel1, "option", "VarOn", "%s"},
      {"Grid_Sel2", &Info_Sel2, "option", "VarOn", "%s"},
      {"Grid_Sel3", &Info_Sel3, "option", "VarOn", "%s"},
      {"Grid_Opt1", &Info_Opt1, "option", "Name", "%s"},
      {"Grid_Opt2", &Info_Opt2, "option", "Name", "%s"},
      {"Grid_Opt3", &Info_Opt3, "option", "Name", "%s"},
  }};
  return Grids[static_cast<size_t>(Id)];
}

// The engine hands over controls as void*. The cast adjusts nothing, so the pointer must have been
// a TControl* when it became void*.
TControl* Ctl(void* P) {
  return static_cast<TControl*>(P);
}
// Accepts null, and calls the setter only when the state really changes.
void SetEnabledTo(TControl* C, bool On) {
  if (C && C->Enabled() != On) C->SetEnabled(On);
}
// Null for a null control as well as for one that is no combo box, so callers need just one test.
TComboBox* Combo(TControl* C) {
  return dynamic_cast<TComboBox*>(C);
}
// An empty text stands for no combo box, no selection or an index outside the list. The package
// type and disk size stores take it as nothing to store.
Str ComboText(TControl* C) {
  TComboBox* B = Combo(C);
  if (!B || B->ItemIndex() < 0 || B->ItemIndex() >= B->Items().Count()) return Str();
  return B->Items()[B->ItemIndex()];
}
// A value the list does not hold selects nothing rather than a wrong item.
void SelectComboText(TControl* C, const Str& Text) {
  TComboBox* B = Combo(C);
  if (!B) return;
  const int32_t Index = B->Items().IndexOf(Text);
  if (B->ItemIndex() != Index) B->SetItemIndex(Index);
}
void SetComboItems(TControl* C, std::initializer_list<const char*> Items) {
  TComboBox* B = Combo(C);
  if (!B) return;
  // Emptying the list first lets the init routine run again on the same control without doubling
  // the entries.
  B->Items().Clear();
  for (const char* T : Items) B->Items().Add(Str(T));
}

// Empty when the table or its stream is missing, so a load that uses it clears the control instead
// of failing.
Str Field(TMainStream_Info* Table, const char* Name) {
  Str T;
  if (Table && Table->Stream) GetCurrentField(*Table, Str(Name), T);
  return T;
}
// Writes a field of the current record; only a change is stored and
// marks the project modified.
void StoreField(G Id, const char* Name, const Str& Text) {
  TMainStream_Info* T = MainItemGridTable(Id);
  // Without rows there is no selected item, so the text must not land in whatever record the
  // stream stands on.
  if (!T || !T->Stream || !MainItemGridHasRows(Id)) return;
  if (Field(T, Name) == Text) return;
  SetCurrentField(*T, Str(Name), Text);
  MarkProjectModified();
}

// ---- Key selectors ----

enum class TKeyRule {
  Text,        // the language text; enabled while the grid has rows
  Image,       // the image source; enabled while the grid has rows
  WhileRows,   // loaded only while the grid has rows, else disabled and emptied
  Always,      // always loaded; enabled while the grid has rows
  AfterRowOne, // loaded only while the selected row is after row 1
};

struct TKeySelector {
  L Load;
  S Store;
  G Grid;
  // Shared storage that SelectKey overwrites when the selection is followed; a commit uses the key
  // it already holds.
  Str* Key;
  Str (*Make)(const Str&);
  TKeyRule Rule;
};

// The rules differ within one grid: the caption of a group loads for whatever row is selected,
// while its list and description load only from row 2 on.
const TKeySelector KeySelectors[] = {
    {L::LoadUserFieldCaption, S::StoreUserFieldCaption, G::UserFlds, &GridKeyUserFieldCaption,
     MakeCaptionKey, TKeyRule::Text},
    {L::LoadUserFieldInit, S::StoreUserFieldInit, G::UserFlds, &GridKeyUserFieldInit, MakeInitKey,
     TKeyRule::Text},
    {L::LoadIntroFieldCaption, S::StoreIntroFieldCaption, G::UserFldsIntro,
     &GridKeyIntroFieldCaption, MakeCaptionKey, TKeyRule::Text},
    {L::LoadIntroFieldInit, S::StoreIntroFieldInit, G::UserFldsIntro, &GridKeyIntroFieldInit,
     MakeInitKey, TKeyRule::Text},
    {L::LoadOption1Caption, S::StoreOption1Caption, G::Opt1, &GridKeyOption1Caption, MakeCaptionKey,
     TKeyRule::Text},
    {L::LoadOption2Caption, S::StoreOption2Caption, G::Opt2, &GridKeyOption2Caption, MakeCaptionKey,
     TKeyRule::Text},
    {L::LoadOption3Caption, S::StoreOption3Caption, G::Opt3, &GridKeyOption3Caption, MakeCaptionKey,
     TKeyRule::Text},
    {L::LoadOption1Image, S::StoreOption1Image, G::Opt1, &GridKeyOption1Image, MakeImageKey,
     TKeyRule::Image},
    {L::LoadOption2Image, S::StoreOption2Image, G::Opt2, &GridKeyOption2Image, MakeImageKey,
     TKeyRule::Image},
    {L::LoadOption3Image, S::StoreOption3Image, G::Opt3, &GridKeyOption3Image, MakeImageKey,
     TKeyRule::Image},
    {L::LoadSelection1Caption, S::StoreSelection1Caption, G::Sel1, &GridKeySelection1Caption,
     MakeCaptionKey, TKeyRule::Text},
    {L::LoadSelection2Caption, S::StoreSelection2Caption, G::Sel2, &GridKeySelection2Caption,
     MakeCaptionKey, TKeyRule::Text},
    {L::LoadSelection3Caption, S::StoreSelection3Caption, G::Sel3, &GridKeySelection3Caption,
     MakeCaptionKey, TKeyRule::Text},
    {L::LoadSelection1Image, S::StoreSelection1Image, G::Sel1, &GridKeySelection1Image,
     MakeImageKey, TKeyRule::Image},
    {L::LoadSelection2Image, S::StoreSelection2Image, G::Sel2, &GridKeySelection2Image,
     MakeImageKey, TKeyRule::Image},
    {L::LoadSelection3Image, S::StoreSelection3Image, G::Sel3, &GridKeySelection3Image,
     MakeImageKey, TKeyRule::Image},
    {L::LoadSetupTypeCaption, S::StoreSetupTypeCaption, G::Types, &GridKeySetupTypeCaption,
     MakeCaptionKey, TKeyRule::WhileRows},
    {L::LoadSetupTypeList, S::StoreSetupTypeList, G::Types, &GridKeySetupTypeList, MakeListKey,
     TKeyRule::WhileRows},
    {L::LoadGroupCaption, S::StoreGroupCaption, G::Groups, &GridKeyGroupCaption, MakeCaptionKey,
     TKeyRule::Always},
    {L::LoadGroupList, S::StoreGroupList, G::Groups, &GridKeyGroupList, MakeListKey,
     TKeyRule::AfterRowOne},
    {L::LoadGroupDesc, S::StoreGroupDesc, G::Groups, &GridKeyGroupDesc, MakeDescKey,
     TKeyRule::AfterRowOne},
};

// The grid row of the selected row (-1 without a grid).
int32_t MainGridRow(G Id) {
  // The grid attached to the table comes first; the control looked up by name is only the
  // fallback. The -1 for no grid fails the "after row 1" test, so such a cell does not load.
  TMainStream_Info* T = MainItemGridTable(Id);
  if (T && T->Grid) return T->Grid->Row();
  if (TDrawGrid* D = MainItemGridControl(Id)) return D->Row();
  return -1;
}

// Whether the rule lets the row load (and store).
bool RuleAllows(const TKeySelector& K) {
  // For AfterRowOne, row 1 gives 1 > 1 and is refused, while row 2 is allowed. Text, Image and
  // Always share the default and are allowed even without rows; LoadSelected then only disables
  // their control.
  switch (K.Rule) {
  case TKeyRule::WhileRows: return MainItemGridHasRows(K.Grid);
  case TKeyRule::AfterRowOne: return MainItemGridHasRows(K.Grid) && MainGridRow(K.Grid) > 1;
  default: return true;
  }
}

// Without a selected row the name is empty and the key becomes Make of an empty text.
// StoreSelected compares with that same value to recognise a key that names no item.
void SelectKey(const TKeySelector& K) {
  *K.Key = K.Make(SelectedMainRowName(K.Grid));
}

// Selects the key before running the general routine, which is to work on the item selected now.
// When the rule refuses, only WhileRows empties the control. An AfterRowOne cell on row 1 keeps
// its old text and key and is merely disabled.
void LoadSelected(const TKeySelector& K, TControl* C, TCellKeyBinding& B) {
  const bool Allowed = RuleAllows(K);
  if (Allowed) {
    SelectKey(K);
    if (K.Rule == TKeyRule::Image)
      RunGridLoadRoutine(L::LoadImageSource, C, B);
    else
      RunGridLoadRoutine(L::LoadLanguageCaption, C, B);
  } else if (K.Rule == TKeyRule::WhileRows) {
    SetCellText(C, Str());
  }
  // Allowed is not enough by itself, since the Text, Image and Always rules also allow a load in a
  // grid without rows.
  SetEnabledTo(C, Allowed && MainItemGridHasRows(K.Grid));
}

// Two paths, told apart by the frCommit bit. Suppose the description of the group in row 2 was
// edited and the selection has moved to row 1 before the commit: the key still names the edited
// group, and the AfterRowOne rule, which would refuse row 1, is not asked. Selecting the key anew
// here would write the text to the wrong group.
void StoreSelected(const TKeySelector& K, TControl* C, TCellKeyBinding& B, int32_t Request) {
  // A commit of an edit made earlier goes to the item the edit was made
  // for: the key the dispatcher put back (or the last load's), not the
  // selection of now.
  if (!(Request & frCommit)) {
    // A store that is no commit belongs to the present selection, so it obeys the same rule as the
    // load and refreshes the key.
    if (!RuleAllows(K)) return;
    SelectKey(K);
  }
  // Without a selected row the key names no item: nothing to store.
  if (K.Key->Empty() || *K.Key == K.Make(Str())) return;
  if (K.Rule == TKeyRule::Image)
    RunGridStoreRoutine(S::StoreImageSource, C, B, Request);
  else
    RunGridStoreRoutine(S::StoreLanguageCaption, C, B, Request);
}

// ---- Fields of the current record ----

struct TFieldRoutine {
  L Load;
  S Store;
  G Grid;
  const char* Name;
  bool Tree;       // a condition or OS-version tree
  bool EnableRows; // the load enables the control while the grid has rows
};

// The texts go to the record functions exactly as written, including the "@FLD@" prefix. The first
// four entries leave the enabled state of their control alone; the trees are enabled or greyed
// with the rows of their grid.
const TFieldRoutine FieldRoutines[] = {
    {L::LoadVersionBGroups, S::StoreVersionBGroups, G::ExVersions, "BGroups", false, false},
    {L::LoadVersionCGroups, S::StoreVersionCGroups, G::ExVersions, "CGroups", false, false},
    {L::LoadSupportDllDesc, S::StoreSupportDllDesc, G::SupportDLL, "Desc", false, false},
    {L::LoadSupportDllProcName, S::StoreSupportDllProcName, G::SupportDLL, "@FLD@ProcName", false,
     false},
    {L::LoadVersionCondition, S::StoreVersionCondition, G::ExVersions, "@FLD@Condition", true,
     true},
    {L::LoadOption1Condition, S::StoreOption1Condition, G::Opt1, "@FLD@Condition", true, true},
    {L::LoadOption2Condition, S::StoreOption2Condition, G::Opt2, "@FLD@Condition", true, true},
    {L::LoadOption3Condition, S::StoreOption3Condition, G::Opt3, "@FLD@Condition", true, true},
    {L::LoadSelection1Condition, S::StoreSelection1Condition, G::Sel1, "@FLD@Condition", true,
     true},
    {L::LoadSelection2Condition, S::StoreSelection2Condition, G::Sel2, "@FLD@Condition", true,
     true},
    {L::LoadSelection3Condition, S::StoreSelection3Condition, G::Sel3, "@FLD@Condition", true,
     true},
    {L::LoadOption1OsVersions, S::StoreOption1OsVersions, G::Opt1, "@FLD@OS", true, true},
    {L::LoadOption2OsVersions, S::StoreOption2OsVersions, G::Opt2, "@FLD@OS", true, true},
    {L::LoadOption3OsVersions, S::StoreOption3OsVersions, G::Opt3, "@FLD@OS", true, true},
    {L::LoadSelection1OsVersions, S::StoreSelection1OsVersions, G::Sel1, "@FLD@OS", true, true},
    {L::LoadSelection2OsVersions, S::StoreSelection2OsVersions, G::Sel2, "@FLD@OS", true, true},
    {L::LoadSelection3OsVersions, S::StoreSelection3OsVersions, G::Sel3, "@FLD@OS", true, true},
};

// Without the service the tree's text is handled as an ordinary cell text. GetTreeText chooses by
// a service of its own, so the two should be set together; otherwise load and store would take
// different ways to the same control.
void SetTreeText(TControl* C, const Str& Text) {
  if (ControlServices.SetConditionTreeText)
    ControlServices.SetConditionTreeText(C, Text);
  else
    SetCellText(C, Text);
}
Str GetTreeText(TControl* C) {
  return ControlServices.GetConditionTreeText ? ControlServices.GetConditionTreeText(C)
                                              : CellText(C);
}

// The updating versions keep their message per language in id slot 2.
constexpr int32_t VersionMessageSlot = 2;

// ---- Arrows and captions ----

struct TArrowRoutine {
  L Load;
  L Caption;
  G Grid;
  TPageCell Cell;
};
// An entry serves three purposes: the load that places the arrow, the load of the selection
// caption beside it, and the search of PageCellLoad from a page cell back to its load id.
const TArrowRoutine ArrowRoutines[] = {
    {L::LoadUserFieldsArrow, L::LoadUserFieldsSelCaption, G::UserFlds, TPageCell::UserFieldsArrow},
    {L::LoadIntroFieldsArrow, L::LoadIntroFieldsSelCaption, G::UserFldsIntro,
     TPageCell::IntroFieldsArrow},
    {L::LoadSetupTypesArrow, L::LoadSetupTypesSelCaption, G::Types, TPageCell::SetupTypesArrow},
    {L::LoadGroupsArrow, L::LoadGroupsSelCaption, G::Groups, TPageCell::GroupsArrow},
    {L::LoadVersionsArrow, L::LoadVersionsSelCaption, G::ExVersions, TPageCell::VersionsArrow},
    {L::LoadSupportDllArrow, L::LoadSupportDllSelCaption, G::SupportDLL,
     TPageCell::SupportDllArrow},
    {L::LoadOption1Arrow, L::LoadOption1SelCaption, G::Opt1, TPageCell::Option1Arrow},
    {L::LoadOption2Arrow, L::LoadOption2SelCaption, G::Opt2, TPageCell::Option2Arrow},
    {L::LoadOption3Arrow, L::LoadOption3SelCaption, G::Opt3, TPageCell::Option3Arrow},
    {L::LoadSelection1Arrow, L::LoadSelection1SelCaption, G::Sel1, TPageCell::Selection1Arrow},
    {L::LoadSelection2Arrow, L::LoadSelection2SelCaption, G::Sel2, TPageCell::Selection2Arrow},
    {L::LoadSelection3Arrow, L::LoadSelection3SelCaption, G::Sel3, TPageCell::Selection3Arrow},
};

// The load routine that names each fixed cell: it finds the cell in the
// definitions and in their live copies.
L PageCellLoad(TPageCell Cell) {
  // Arrow cells come from the table above, so only the other cells need a case below. L::None
  // makes GetPageCellControl return null.
  for (const TArrowRoutine& A : ArrowRoutines)
    if (A.Cell == Cell) return A.Load;
  switch (Cell) {
  case TPageCell::PackageScopeCombo: return L::LoadPackageScope;
  case TPageCell::PackageTypeCombo: return L::LoadPackageType;
  case TPageCell::VersionMessageMemo: return L::LoadVersionMessage;
  case TPageCell::VersionConditionTree: return L::LoadVersionCondition;
  default: return L::None;
  }
}

// Visits the normal rows and then the alternative rows of a group. Visit returns true to stop the
// walk, and the result tells whether it was stopped, so a null model and a search without a match
// both give false. The group count is also capped at GridMaxGroups, and groups, row arrays or cell
// arrays that are null are passed over.
template <typename F> bool ForModelCells(TObjsRows* M, F&& Visit) {
  if (!M) return false;
  for (int32_t g = 0; g < M->GroupCount && g < GridMaxGroups; ++g) {
    TObjsRowGroup* Grp = M->Groups[g];
    if (!Grp) continue;
    for (auto [Rows, Count] :
         {std::pair{Grp->Rows, Grp->RowCount}, std::pair{Grp->AltRows, Grp->AltRowCount}}) {
      if (!Rows) continue;
      for (int32_t r = 0; r < Count; ++r)
        for (int32_t c = 0; c < Rows[r].CellCount && Rows[r].Cells; ++c)
          if (Visit(Rows[r].Cells[c])) return true;
    }
  }
  return false;
}

// Cells without a binding, such as those with nothing to load, match no routine.
bool HoldsLoad(const TInObj& Cell, L Load) {
  return Cell.Binding && Cell.Binding->OnLoad == Load;
}

// The definition holding the cell bound to a load routine.
const TObjsRows* DefinitionOf(L Load) {
  // The list is gathered on the first call and kept for the life of the program, so the
  // definitions must be complete by then. If several hold the same load routine, the first in the
  // list is returned.
  static std::array<TObjsRows*, 256> All{};
  static int32_t Count = GetAllGridDefinitions(All.data(), static_cast<int32_t>(All.size()));
  for (int32_t i = 0; i < Count; ++i)
    if (ForModelCells(All[i], [&](TInObj& C) { return HoldsLoad(C, Load); })) return All[i];
  return nullptr;
}

} // namespace

// ======================================================================
// Main-window grids
// ======================================================================

const char* MainItemGridName(TMainItemGrid Id) {
  // An id out of range, G::Count included, gives an empty text and not null, so the result can be
  // used as a string directly.
  return Id < G::Count ? MainGrid(Id).Name : "";
}

TMainStream_Info* MainItemGridTable(TMainItemGrid Id) {
  return Id < G::Count ? MainGrid(Id).Table : nullptr;
}

// Asks the main window by grid name first. If it has no service or knows no such grid, the grid
// attached to the table is used, provided it is a TDrawGrid.
TDrawGrid* MainItemGridControl(TMainItemGrid Id) {
  if (Id >= G::Count) return nullptr;
  if (ControlServices.MainItemGrid)
    if (TDrawGrid* D = ControlServices.MainItemGrid(MainGrid(Id).Name)) return D;
  TMainStream_Info* T = MainGrid(Id).Table;
  return T ? dynamic_cast<TDrawGrid*>(T->Grid) : nullptr;
}

bool MainItemGridHasRows(TMainItemGrid Id) {
  TMainStream_Info* T = MainItemGridTable(Id);
  // Only the lowest bit of the position flags counts as "has rows"; the other bits are masked out.
  // A table with no grid attached has no rows here, even if its stream holds records.
  return T && T->Grid && (GetGridRowPositionFlags(T->Grid) & 1) != 0;
}

Str SelectedMainRowName(TMainItemGrid Id) {
  if (Id >= G::Count) return Str();
  // Tested before the read, so that an empty grid gives an empty name whatever record the stream
  // stands on.
  if (!MainItemGridHasRows(Id)) return Str();
  return Field(MainGrid(Id).Table, "Name");
}

// For a setup type named "Full" the result is "Full " with a trailing space, as the second part of
// "%s %s" is empty; a user field gives its bare name. Without rows, or with an empty caption
// field, the groups give "no groups defined" and the support DLLs "no support dll's defined",
// whose apostrophe comes from the table's word. Format is only compared and is never used for
// formatting.
Str MainSelectionCaption(TMainItemGrid Id) {
  if (Id >= G::Count) return Str();
  const TMainGridInfo& M = MainGrid(Id);
  Str Name;
  if (MainItemGridHasRows(Id))
    Name = Str(M.CaptionField) == "Name" ? SelectedMainRowName(Id) : Field(M.Table, M.CaptionField);
  if (Name.Empty()) return Str("no ") + M.Word + "s defined";
  return Str(M.Format) == "%s %s" ? Name + " " : Name;
}

// Sets the arrow's start level with the selected row, in the arrow's own coordinates. Going
// through screen coordinates lets the grid and the arrow have different parents. With the grid's
// origin at 40 and the arrow's top at 10, Base is 30; a selected row whose top is at 19 gives Y =
// 27, so the arrow starts at 57.
void PositionArrowLine(TGrid_ArrowLine* Arrow, TDrawGrid* Grid) {
  if (!Arrow || !Grid || !Arrow->Parent()) return;
  // The grid's client origin in the arrow's parent, less the arrow's top.
  const POINT Origin = Arrow->Parent()->ScreenToClient(Grid->ClientToScreen(POINT{0, 0}));
  const int32_t Base = Origin.y - Arrow->Top();
  TMainStream_Info* T = GetDrawGridTable(Grid);
  // A grid with a table is judged by its position flags, as in MainItemGridHasRows. One without a
  // table has rows only if it has more than the fixed ones: one row in all with one fixed counts
  // as none.
  const bool Rows = T && T->Grid ? (GetGridRowPositionFlags(T->Grid) & 1) != 0
                                 : Grid->RowCount() > Grid->FixedRows();
  const int32_t Row = Grid->Row();
  int32_t Y;
  // The row is checked against both ends before its rectangle is asked for. Otherwise the arrow
  // starts at the lower edge of row 0, one row height below the grid's origin.
  if (Rows && Row >= Grid->FixedRows() && Row < Grid->RowCount())
    Y = Grid->CellRect(0, Row).top + 8;
  else
    Y = Grid->RowHeights(0);
  Arrow->SetVStart(Base + Y);
}

// Goes from the page cell to its load id, from there to the definition that holds it, then to the
// live copy of that definition, and at last to the control in the matching cell. The result is
// null when a step finds nothing, for example when the page has no live model.
TControl* GetPageCellControl(TPageCell Cell) {
  const L Load = PageCellLoad(Cell);
  if (Load == L::None || !ControlServices.GridModelFor) return nullptr;
  const TObjsRows* Def = DefinitionOf(Load);
  if (!Def) return nullptr;
  TObjsRows* Live = ControlServices.GridModelFor(Def);
  TControl* Found = nullptr;
  ForModelCells(Live, [&](TInObj& C) {
    if (!HoldsLoad(C, Load)) return false;
    Found = LiveGridControl(C.Control);
    // A matching cell without a live control does not end the search; a later cell bound to the
    // same routine may have one.
    return Found != nullptr;
  });
  return Found;
}

// A control that is no arrow line turns into null in the cast, and PositionArrowLine then does
// nothing.
void PositionPageArrow(TPageCell Cell, TDrawGrid* Grid) {
  PositionArrowLine(dynamic_cast<TGrid_ArrowLine*>(GetPageCellControl(Cell)), Grid);
}

// ======================================================================
// Registration
// ======================================================================

namespace {

// The limits are captured by value, as the routine runs long after this call. An increment of 0,
// used for percent and zoom, leaves the spin edit's own step as it is.
void RegisterSpin(I Id, int32_t Min, int32_t Max, int32_t Increment) {
  RegisterGridInitRoutine(Id, [=](void* C, TInObj&) {
    auto* Spin = dynamic_cast<TSpinEdit*>(Ctl(C));
    if (!Spin) return;
    Spin->SetRange(Min, Max);
    if (Increment > 0) Spin->Increment = Increment;
  });
}

// A command of the main window looked up when clicked, so that a command
// the main window sets later still applies.
void RegisterClick(I Id, TNotifyEvent TControlServices::*Command) {
  RegisterGridInitRoutine(Id, [Command](void* C, TInObj&) {
    if (!Ctl(C)) return;
    Ctl(C)->OnClick = [Command](TObject* Sender) {
      // While the command is not set, a click does nothing.
      if (ControlServices.*Command) (ControlServices.*Command)(Sender);
    };
  });
}

// The service is picked at the click and not at registration, so one set later still applies.
// Record is passed on unchanged and tells the two project icons, 0 and 1, apart.
void RegisterIconClick(I Id, bool Choose, int32_t Record) {
  RegisterGridInitRoutine(Id, [=](void* C, TInObj&) {
    if (!Ctl(C)) return;
    Ctl(C)->OnClick = [=](TObject* Sender) {
      auto& F =
          Choose ? ControlServices.ChooseProjectInfoIcon : ControlServices.RemoveProjectInfoIcon;
      if (F) F(dynamic_cast<TControl*>(Sender), Record);
    };
  });
}

} // namespace

// Ties the routine ids to their code. The order of the blocks does not matter, since a routine is
// registered under its own id and nothing here runs one.
void RegisterRowCallbacks() {
  for (const TKeySelector& K : KeySelectors) {
    // Points into the constant table, which lives as long as the program, so the lambdas may keep
    // the pointer after the loop ends.
    const TKeySelector* P = &K;
    RegisterGridLoadRoutine(K.Load,
                            [P](void* C, TCellKeyBinding& B) { LoadSelected(*P, Ctl(C), B); });
    RegisterGridStoreRoutine(
        K.Store, [P](void* C, TCellKeyBinding& B, int32_t R) { StoreSelected(*P, Ctl(C), B, R); });
  }

  // The message of the selected updating version, per language.
  RegisterGridLoadRoutine(L::LoadVersionMessage, [](void* C, TCellKeyBinding&) {
    Str T;
    // The language is taken from the control, so controls for different languages can show the
    // same version's message side by side.
    GetCurrentRowLinkedText(Info_ExVersions, VersionMessageSlot, T, GetControlLanguage(Ctl(C)));
    SetCellText(Ctl(C), T);
    SetEnabledTo(Ctl(C), MainItemGridHasRows(G::ExVersions));
  });
  RegisterGridStoreRoutine(S::StoreVersionMessage, [](void* C, TCellKeyBinding&, int32_t) {
    if (!MainItemGridHasRows(G::ExVersions)) return;
    const Str Lang = GetControlLanguage(Ctl(C));
    Str Old;
    GetCurrentRowLinkedText(Info_ExVersions, VersionMessageSlot, Old, Lang);
    const Str New = CellText(Ctl(C));
    // Old was read from the same slot and language, so an unchanged message neither writes nor
    // marks the project modified.
    if (Old == New) return;
    SetCurrentRowLinkedText(Info_ExVersions, VersionMessageSlot, New, Lang);
    MarkProjectModified();
  });

  for (const TFieldRoutine& F : FieldRoutines) {
    const TFieldRoutine* P = &F;
    RegisterGridLoadRoutine(F.Load, [P](void* C, TCellKeyBinding&) {
      // Without a table or stream the text is empty, which clears what the control showed before.
      const Str T = Field(MainItemGridTable(P->Grid), P->Name);
      if (P->Tree)
        SetTreeText(Ctl(C), T);
      else
        SetCellText(Ctl(C), T);
      if (P->EnableRows) {
        const bool On = MainItemGridHasRows(P->Grid);
        // A condition tree greys its tree and its tool bar.
        if (TGrid_ConditionTree* T = P->Tree ? ConditionTreeOf(Ctl(C)) : nullptr)
          T->SetConditionTreeEnabled(On);
        else
          SetEnabledTo(Ctl(C), On);
      }
    });
    RegisterGridStoreRoutine(F.Store, [P](void* C, TCellKeyBinding&, int32_t) {
      // Reads the control the same way the load filled it. The text goes to the record that is
      // current when the store runs; there is no kept key as in StoreSelected.
      StoreField(P->Grid, P->Name, P->Tree ? GetTreeText(Ctl(C)) : CellText(Ctl(C)));
    });
  }

  // Selection captions and arrows.
  for (const TArrowRoutine& A : ArrowRoutines) {
    const G Id = A.Grid;
    RegisterGridLoadRoutine(A.Caption, [Id](void* C, TCellKeyBinding&) {
      SetCellText(Ctl(C), MainSelectionCaption(Id));
      // The main window also learns whether there are support DLLs at all, each time this caption
      // loads.
      if (Id == G::SupportDLL && ControlServices.SupportDllSelected)
        ControlServices.SupportDllSelected(MainItemGridHasRows(Id));
    });
    RegisterGridLoadRoutine(A.Load, [Id](void* C, TCellKeyBinding&) {
      PositionArrowLine(dynamic_cast<TGrid_ArrowLine*>(Ctl(C)), MainItemGridControl(Id));
      SetEnabledTo(Ctl(C), MainItemGridHasRows(Id));
    });
  }

  // Package settings.
  RegisterGridLoadRoutine(L::LoadPackageScope, [](void* C, TCellKeyBinding&) {
    TComboBox* B = Combo(Ctl(C));
    if (!B) return;
    int32_t Scope = ControlServices.GetPackageScope ? ControlServices.GetPackageScope() : 0;
    // A scope outside the list shows as no selection: with two items, scope 2 becomes -1. Without
    // a service the scope is 0.
    if (Scope < 0 || Scope >= B->Items().Count()) Scope = -1;
    if (B->ItemIndex() != Scope) B->SetItemIndex(Scope);
  });
  RegisterGridStoreRoutine(S::StorePackageScope, [](void* C, TCellKeyBinding& B, int32_t) {
    TComboBox* Box = Combo(Ctl(C));
    // The -1 a load may have set is no choice of the user and must not reach the main window.
    if (!Box || Box->ItemIndex() < 0) return;
    if (ControlServices.SetPackageScope) ControlServices.SetPackageScope(Box->ItemIndex());
    // A refused change keeps the old scope: show what the main window has.
    TLockRaise Lock(B.StoreLock);
    // The lock object lives until the routine ends, so the box is set back to the kept scope while
    // the store lock is held.
    const int32_t Now = ControlServices.GetPackageScope ? ControlServices.GetPackageScope() : 0;
    if (Now >= 0 && Now < Box->Items().Count() && Box->ItemIndex() != Now) Box->SetItemIndex(Now);
  });
  RegisterGridLoadRoutine(L::LoadPackageType, [](void* C, TCellKeyBinding&) {
    SelectComboText(Ctl(C), ExtensionsModeToText(GetExtensionsMode()));
  });
  RegisterGridStoreRoutine(S::StorePackageType, [](void* C, TCellKeyBinding&, int32_t) {
    const Str T = ComboText(Ctl(C));
    if (T.Empty()) return;
    const int32_t Mode = ExtensionsModeFromText(T);
    // Choosing the mode already in force ends here, before anything is applied or marked.
    if (Mode == GetExtensionsMode()) return;
    // Set before the service is called, so ApplyExtensionsMode runs with the new mode already in
    // force.
    SetExtensionsMode(Mode);
    if (ControlServices.ApplyExtensionsMode) ControlServices.ApplyExtensionsMode(Mode);
    MarkProjectModified();
  });
  RegisterGridLoadRoutine(L::LoadDiskSize, [](void* C, TCellKeyBinding&) {
    SelectComboText(Ctl(C), DiskSizeToText(GetFileOutSplitSize()));
  });
  RegisterGridStoreRoutine(S::StoreDiskSize, [](void* C, TCellKeyBinding&, int32_t) {
    const Str T = ComboText(Ctl(C));
    if (T.Empty()) return;
    // Sizes are compared as numbers after the conversion, and only a different one is set.
    const int32_t Size = DiskSizeFromText(T);
    if (Size != GetFileOutSplitSize()) SetFileOutSplitSize(Size);
  });

  // Initialisers: spin ranges.
  RegisterSpin(I::InitSpinFormWidth, 180, 10000, 10);
  RegisterSpin(I::InitSpinFormHeight, 100, 10000, 10);
  RegisterSpin(I::InitSpin0To10000, 0, 10000, 1);
  RegisterSpin(I::InitSpinFontSize, 4, 40, 1);
  RegisterSpin(I::InitSpin0To300, 0, 300, 1);
  RegisterSpin(I::InitSpin0To1000, 0, 1000, 1);
  RegisterSpin(I::InitSpinPercent, 0, 100, 0);
  RegisterSpin(I::InitSpinZoom, 0, 1000, 0);

  // Click events.
  RegisterClick(I::InitNewOutputFile, &TControlServices::NewOutFileSingle);
  RegisterClick(I::InitBackgroundButton, &TControlServices::BackgroundImageClick);
  RegisterClick(I::InitBuildCommand, &TControlServices::BuildClick);
  RegisterIconClick(I::InitChooseIcon0, true, 0);
  RegisterIconClick(I::InitRemoveIcon0, false, 0);
  RegisterIconClick(I::InitChooseIcon1, true, 1);
  RegisterIconClick(I::InitRemoveIcon1, false, 1);
  RegisterGridInitRoutine(I::InitClearBuildEvent, [](void* C, TInObj&) {
    if (Ctl(C)) Ctl(C)->OnClick = nullptr;
  });

  // Enabling.
  for (auto [Id, Grid] : {std::pair{I::InitEnableWithUserFields, G::UserFlds},
                          {I::InitEnableWithIntroFields, G::UserFldsIntro},
                          {I::InitEnableWithOption1, G::Opt1},
                          {I::InitEnableWithOption2, G::Opt2},
                          {I::InitEnableWithOption3, G::Opt3},
                          {I::InitEnableWithSelection1, G::Sel1},
                          {I::InitEnableWithSelection2, G::Sel2},
                          {I::InitEnableWithSelection3, G::Sel3}}) {
    // A plain variable for the lambda, since C++ before C++20 does not allow capturing a
    // structured binding.
    const G Gr = Grid;
    RegisterGridInitRoutine(
        Id, [Gr](void* C, TInObj&) { SetEnabledTo(Ctl(C), MainItemGridHasRows(Gr)); });
  }
  RegisterGridInitRoutine(I::InitEnableWithSupportDll, [](void* C, TInObj&) {
    // Asks the stream and not the grid, so the control can be enabled even when no grid is
    // attached to the table.
    SetEnabledTo(Ctl(C), Info_SupportDLL.Stream && Info_SupportDLL.Stream->RowCount() > 0);
  });

  // Item lists and icon previews.
  RegisterGridInitRoutine(I::InitCompressionItems, [](void* C, TInObj&) {
    SetComboItems(Ctl(C), {"Compressed", "Uncompressed"});
  });
  RegisterGridInitRoutine(I::InitDiskSizeItems, [](void* C, TInObj&) {
    // These texts must match what DiskSizeToText returns, because LoadDiskSize looks the text up
    // in this list and selects nothing when it is missing. The list must also be filled before
    // that load runs.
    SetComboItems(Ctl(C), {"360 Kb", "720 Kb", "1.2 Mb", "1.4 Mb", "2.8 Mb"});
  });
  RegisterGridInitRoutine(I::InitImageSourceItems, [](void* C, TInObj&) {
    if (auto* E = dynamic_cast<TImageSourceEditor*>(Ctl(C)))
      E->SetSourceItems(ControlServices.ImageSourceList);
  });
  // The record numbers are the same 0 and 1 that the choose and remove buttons pass, which ties a
  // preview to its buttons.
  for (auto [Id, Record] : {std::pair{I::InitIconPreview0, 0}, {I::InitIconPreview1, 1}}) {
    const int32_t R = Record;
    RegisterGridInitRoutine(Id, [R](void* C, TInObj&) {
      if (ControlServices.ShowProjectInfoIcon) ControlServices.ShowProjectInfoIcon(Ctl(C), R);
    });
  }
}
