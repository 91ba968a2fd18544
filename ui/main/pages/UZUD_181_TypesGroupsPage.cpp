// The setup types and groups page of the main form: its tree, tool bar,
// popup and two grids, the selection and popup rules, the commands bound to
// the controls, the package-listing items and the project road's hooks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "buildengine/UZUD_181_Build.h"

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/HostCalls.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "gfx/Dcout.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/navigation/UZUD_181_ItemTrees.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Item.h"

namespace {

using F = TFormMain;

// Expands to a lambda without captures that stores a created component in a form field. The
// static_cast is unchecked, so Type has to match the mk... kind given in the same row.
#define TG_BIND(Field, Type) [](TFormMain& Fm, TComponent* C) { Fm.Field = static_cast<Type*>(C); }

// ---- The page's own tree: one node per type, group occurrence and folder.
// Node data: kind (bits 28..30), mark + 1 (24..25), types table (23), row + 1.
enum : int32_t { nkFixedFolder = 5, nkUnchainedFolder = 6, nkMore = 7 };
// Counts the nodes added by TTreeFill::AddList over one whole rebuild. Folders, types and the
// groups placed directly by RefreshTypesGroupsTree come on top of it.
constexpr int32_t MaxTreeNodes = 5000;

// Mark and Row are stored plus one, so that -1 fits as zero. A group in row 4 with mark 1 and kind
// tgnInList gives 0x40000000 | 0x02000000 | 5 = 0x42000005. Kinds reach at most 7, which leaves
// bit 31 clear; a row above 0x7FFFFD would spill into the types-table bit.
intptr_t NodeData(int32_t Kind, int32_t Mark, bool Type, int32_t Row) {
  return static_cast<intptr_t>((uint32_t(Kind) << 28) | (uint32_t(Mark + 1) << 24) |
                               (Type ? (1u << 23) : 0u) | uint32_t(Row + 1));
}
// Masks three bits, so a new kind above 7 would need a wider field here and in NodeData.
int32_t DataKind(intptr_t D) {
  return int32_t((uint32_t(D) >> 28) & 7);
}
// Undoes the plus one of NodeData: a stored 0 comes back as -1, the value for nodes that stand in
// no list. For 0x42000005 the two bits hold 2, which gives mark 1.
int32_t DataMark(intptr_t D) {
  return int32_t((uint32_t(D) >> 24) & 3) - 1;
}
bool DataType(intptr_t D) {
  return (uint32_t(D) >> 23) & 1;
}
// The 23-bit mask keeps the types flag out of the row. The folders were stored with row -1 and
// come back as -1, which TypesGroupsNodeInfo relies on when it tests for a real row.
int32_t DataRow(intptr_t D) {
  return int32_t(uint32_t(D) & 0x7FFFFF) - 1;
}

// Gives an empty name for a missing stream or a row out of range, so callers can pass the -1 of a
// node without a row or owner.
Str NameOf(TMainStream_Info& T, int32_t Row) {
  return T.Stream && Row >= 0 && Row < T.Stream->RowCount()
             ? T.Stream->GetStringByName(Str("Name"), Row)
             : Str();
}

// A linear search in which the first match wins, so of two groups with the same name the lower row
// is the one found. It runs once for each list entry while the tree is filled.
int32_t GroupRowByName(const Str& Name) {
  TMFldStream* G = Info_Groups.Stream.get();
  for (int32_t R = 0; G && R < G->RowCount(); ++R)
    if (SameGroupName(G->GetStringByName(Str("Name"), R), Name)) return R;
  return -1;
}


// A node of an item page's groups tree (the tree builder's rows) in the
// page's terms; false for a node without a type or group row.
bool GroupTreeNodeInfo(TTreeNTNode* Node, TTypesGroupsPageNode& Info) {
  // Reset first, so a node that turns out to have no row leaves nothing of an earlier node in
  // Info.
  Info = TTypesGroupsPageNode{};
  TTypeGroupNodeInfo N;
  const bool HasRow = GetTypeGroupNodeInfo(Node, N, false);
  // Without a node in the answer Info.Node stays null, and SelectedTypesGroupsInfo reads that as
  // no selection.
  if (!N.Node) return false;
  Info.Node = Node;
  Info.Name = Node->Text();
  // The row is checked against the table as it is now, since a tree can still hold nodes from
  // before a row was deleted.
  if (!HasRow || !N.ItemTable || !N.ItemTable->Stream ||
      N.ItemRow >= N.ItemTable->Stream->RowCount()) {
    // The "Fixed" and "Unchained" folders.
    Info.Kind = tgnTypeOrFolder;
    // The two folders carry no row to tell them apart, so the node's icon decides which one this
    // is.
    Info.FixedFolder = N.Icon == 1;
    // Returns false although Node, Name and Kind are filled in. Callers that accept folders look
    // at Info.Node, those that need a row at the result or at HasRow.
    return false;
  }
  Info.Table = N.ItemTable;
  Info.Row = N.ItemRow;
  // Replaces the node's text with the stored name, because a groups tree may show a description
  // behind the name (see GroupNodeName).
  Info.Name = NameOf(*N.ItemTable, N.ItemRow);
  Info.IsBase = (N.Kind & 0x40) != 0;
  Info.Hidden = (N.Kind & 0x80) != 0;
  // The flags are tested in this order and the first hit decides. A Kind of 0x42, for example, has
  // bit 0 clear and bit 1 set, so it becomes tgnFixed, while its 0x40 has already set IsBase. A
  // Kind with none of the four low bits is a group inside a list.
  if (N.Kind & 1)
    Info.Kind = tgnTypeOrFolder;
  else if (N.Kind & 2)
    Info.Kind = tgnFixed;
  else if (N.Kind & (4 | 8))
    Info.Kind = tgnUnlisted;
  else
    Info.Kind = tgnInList;
  // Mark and owner have a meaning for a list entry alone; other nodes keep Mark -1 and no owner.
  // The second call, with true, asks for the parent, whose list holds this entry.
  if (Info.Kind == tgnInList) {
    Info.Mark = N.Marks;
    TTypeGroupNodeInfo P;
    if (GetTypeGroupNodeInfo(Node, P, true) && P.ItemTable) {
      Info.OwnerNode = P.Node;
      Info.OwnerTable = P.ItemTable;
      Info.OwnerRow = P.ItemRow;
    }
  }
  return true;
}

// The groups trees of the item pages, whose nodes the page's commands
// also act on.
std::vector<TTreeNT*> ItemGroupTrees(TFormMain& Fm) {
  // Entries may be null when a page has no such tree, so users of the result have to check each
  // one.
  return {Fm.Tree_GroupsFiles, Fm.Tree_GroupsTempFiles, Fm.Tree_GroupsLinks,
          Fm.Tree_GroupsRegs,  Fm.Tree_GroupsExecs,     Fm.Tree_GroupsInis,
          Fm.Tree_GroupsSpecialSystemChanges};
}

// The state of one rebuild, shared by all AddList calls: the node count and the cap apply to the
// whole tree, not to one type. The caller sizes Reached to one flag per row of Info_Groups before
// the first call.
struct TTreeFill {
  TTreeNTNodes* Items;
  // Set for a group once it has a node inside some list. RefreshTypesGroupsTree reads it to find
  // the groups that still need a place of their own.
  std::vector<char> Reached;
  int32_t Count = 0;
  bool Capped = false;
  // The groups of a list under Parent; a group already on the path is left
  // out (lists from project files may loop) and the node count is capped
  // (shared chains grow fast).
  void AddList(TTreeNTNode* Parent, const Str& List, std::vector<int32_t>& Path) {
    // Each entry becomes a node and its own list follows beneath it, depth first. Path holds the
    // group rows from the top down to Parent.
    for (const TGroupEntry& E : ParseGroupList(List)) {
      const int32_t G = GroupRowByName(E.Name);
      // Names that match no group are skipped. The loop test looks at the current path and not at
      // the whole tree, so a group may show under several owners. If A lists B and B lists A, the
      // tree shows A, then B, and stops there.
      if (G < 0 || std::find(Path.begin(), Path.end(), G) != Path.end()) continue;
      if (Count >= MaxTreeNodes) {
        // Each level of the recursion runs into the cap on its own, so the flag keeps the note to
        // a single node at the top level.
        if (!Capped)
          Items->AddChildObject(nullptr, Str("(more groups not shown)"),
                                NodeData(nkMore, -1, false, -1));
        Capped = true;
        return;
      }
      ++Count;
      // Set after the cap test, so a group that got no node here stays unreached.
      Reached[size_t(G)] = 1;
      TTreeNTNode* N = Items->AddChildObject(Parent, NameOf(Info_Groups, G),
                                             NodeData(tgnInList, E.Mark, false, G));
      // The group is on the path just while its own list is filled. The pop restores Path for the
      // next sibling, and the early return above happens before the push, so Path leaves each call
      // as it came in.
      Path.push_back(G);
      AddList(N, Info_Groups.Stream->GetStringByName(Str("BGroups"), G), Path);
      Path.pop_back();
    }
  }
};

// The tool bar's pictures: the menu glyphs, then the three selectable
// marks drawn here (a locked box, a ticked box, an empty box).
TImageList* MakeMarkImages(TComponent* Owner, const char* Resource, bool Grey) {
  // The bar's buttons address the marks by number, starting at the count of
  // MenuBarEnabledImageList1. The strip therefore has to yield as many pictures as that list
  // holds; a strip that fails to load leaves the three marks at 0 to 2.
  auto* L = new TImageList(Owner);
  HINSTANCE Self = GetModuleHandleA(nullptr);
  if (auto* Strip = static_cast<HBITMAP>(
          LoadImageA(Self, Resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
    // 0xFF00FF is the colour that becomes transparent, here and for the marks drawn below on a
    // background of the same colour.
    L->AddMasked(Strip, 0xFF00FF);
    DeleteObject(Strip);
  }
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
  // with that would lose the colours.
  HBITMAP Marks = CreateCompatibleBitmap(Screen, 48, 16);
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(DC, Marks);
  RECT All{0, 0, 48, 16};
  HBRUSH Key = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(DC, &All, Key);
  DeleteObject(Key);
  const COLORREF Ink = Grey ? RGB(128, 128, 128) : RGB(0, 0, 0);
  const COLORREF Fill[3] = {Grey ? RGB(192, 192, 192) : RGB(160, 160, 160), RGB(255, 255, 255),
                            RGB(255, 255, 255)};
  HPEN Pen = CreatePen(PS_SOLID, 1, Ink);
  HGDIOBJ OldPen = SelectObject(DC, Pen);
  for (int32_t I = 0; I < 3; ++I) {
    HBRUSH B = CreateSolidBrush(Fill[I]);
    HGDIOBJ OldBrush = SelectObject(DC, B);
    // Rectangle leaves out the right and bottom edge, so each 16-pixel cell gets a box of 12 by
    // 12. The second one runs from x 18 to 29 and keeps a border of two key-coloured pixels on
    // each side.
    Rectangle(DC, I * 16 + 2, 2, I * 16 + 14, 14);
    SelectObject(DC, OldBrush);
    DeleteObject(B);
  }
  // The tick of "selected", the lock bar of "unselectable".
  HPEN Thick = CreatePen(PS_SOLID, 2, Grey ? RGB(128, 128, 128) : RGB(0, 128, 0));
  SelectObject(DC, Thick);
  MoveToEx(DC, 16 + 4, 8, nullptr);
  LineTo(DC, 16 + 7, 11);
  LineTo(DC, 16 + 12, 4);
  // Back to the thin pen for the bar in the first box. It also takes the thick pen out of the DC,
  // which has to happen before that pen can be deleted.
  SelectObject(DC, Pen);
  MoveToEx(DC, 4, 8, nullptr);
  LineTo(DC, 12, 8);
  SelectObject(DC, OldPen);
  DeleteObject(Thick);
  DeleteObject(Pen);
  // The bitmap has to leave the DC before the image list takes it, as GDI lets a bitmap be
  // selected into one DC at a time.
  SelectObject(DC, Old);
  DeleteDC(DC);
  L->AddMasked(Marks, 0xFF00FF);
  DeleteObject(Marks);
  return L;
}

// The hooks kept in global hosts go through this weak pointer instead of capturing the form, so a
// call that comes after the form is gone finds null and does nothing.
TWeak<TFormMain> PageForm;
// The project road's hooks as they were before BindTypesGroupsPage wrapped them.
// UnbindTypesGroupsPage puts the three changed ones back from here.
TProjectRoadHost SavedRoad;

} // namespace

// The search for the tool bar's row makes a second call add nothing. Panels are listed before the
// rows that name them as parent, and row names must not be null because strcmp reads them.
void AddTypesGroupsRows(std::vector<TMainComponentRow>& Rows) {
  for (const TMainComponentRow& R : Rows)
    if (std::strcmp(R.Name, "ToolBar_Types_Groups") == 0) return;
  Rows.push_back({"Pnl_TypesGroupsTree", mkPanel, "Types_Groups", alLeft, 0, 0, 320, 666, "",
                  nullptr, true, true, TG_BIND(Pnl_TypesGroupsTree, TPanel)});
  Rows.push_back({"ToolBar_Types_Groups", mkToolBar, "Pnl_TypesGroupsTree", alTop, 0, 0, 320, 26,
                  "", nullptr, true, true, TG_BIND(ToolBar_Types_Groups, TToolBar)});
  Rows.push_back({"Tree_Types_Groups", mkTree, "Pnl_TypesGroupsTree", alClient, 0, 26, 320, 640, "",
                  nullptr, true, true, TG_BIND(Tree_Types_Groups, TTreeNT)});
  Rows.push_back({"Pnl_TypesGroupsProps", mkPanel, "Types_Groups", alClient, 320, 0, 450, 666, "",
                  nullptr, true, true, TG_BIND(Pnl_TypesGroupsProps, TPanel)});
  Rows.push_back({"Pnl_TypesGroupsHeader", mkPanel, "Pnl_TypesGroupsProps", alTop, 0, 0, 450, 24,
                  "", nullptr, true, true, TG_BIND(Pnl_TypesGroupsHeader, TPanel)});
}

// ---- Binding ----

// ---- The current-group panels of the item lists ----

namespace {

// Each list: its panel, the grid it stands over, its groups tree and its
// package bar.
struct TCurrentGroupPanel {
  // Name does double duty: the panel gets it when it is made, and CurrentGroupPanelResize later
  // finds the panel's bar by it.
  const char* Name;
  const char* Grid;
  // Member pointers rather than controls, so the constant table can exist before any form does;
  // they are resolved against the form with this->*.
  TTreeNT* TFormMain::*Tree;
  TToolBar* TFormMain::*Bar;
};
const TCurrentGroupPanel CurrentGroupPanels[] = {
    {"PnlFiles_CurrentGroup", "Grid_Files", &F::Tree_GroupsFiles, &F::ToolBar_32_64_Files},
    {"PnlTempFiles_CurrentGroup", "Grid_TempFiles", &F::Tree_GroupsTempFiles,
     &F::ToolBar_32_64_TempFiles},
    {"PnlLinks_CurrentGroup", "Grid_Links", &F::Tree_GroupsLinks, &F::ToolBar_32_64_Links},
    {"PnlRegs_CurrentGroup", "Grid_Regs", &F::Tree_GroupsRegs, &F::ToolBar_32_64_Regs},
    {"PnlExecs_CurrentGroup", "Grid_Executions", &F::Tree_GroupsExecs, &F::ToolBar_32_64_Execs},
    {"PnlInis_CurrentGroup", "Grid_IniEntries", &F::Tree_GroupsInis, &F::ToolBar_32_64_Inis},
    {"PnlSpecialSystemChanges_CurrentGroup", "Grid_SpecialSystemChanges",
     &F::Tree_GroupsSpecialSystemChanges, &F::ToolBar_32_64_SpecialSysChgs},
};

// The name a groups tree's node shows: its text before the description.
std::string GroupNodeName(TTreeNTNode* Node) {
  std::string Text(Node->Text().View());
  // Ten spaces separate the name from the description. "Docs          Manuals" gives "Docs"; a
  // text without such a gap is returned whole.
  const size_t Gap = Text.find("          ");
  return Gap == std::string::npos ? Text : Text.substr(0, Gap);
}

// The path of a groups tree's node: its ancestors' names and its own.
Str GroupPathOf(TTreeNTNode* Node) {
  // Built from the node upwards, each ancestor put in front. A node "Help" under "Docs" first
  // gives "Help", then "Docs\Help". A null node gives an empty path, which clears the panel's
  // caption.
  std::string Path;
  for (TTreeNTNode* N = Node; N; N = N->Parent())
    Path = GroupNodeName(N) + (Path.empty() ? "" : "\\") + Path;
  return Str(Path);
}

// Everything is drawn into a bitmap in memory and copied over in one step, so the panel does not
// flicker. Without a DC or an area there is nothing to draw, and the function returns before
// creating any GDI object.
void PaintCurrentGroup(TPanel* P, TToolBar* Bar) {
  HDC DC = P->Canvas().Handle;
  RECT R = P->ClientRect();
  const int32_t W = R.right - R.left, H = R.bottom - R.top;
  if (!DC || W <= 0 || H <= 0) return;
  HDC M = CreateCompatibleDC(DC);
  HBITMAP B = CreateCompatibleBitmap(DC, W, H);
  HGDIOBJ OldB = SelectObject(M, B);
  FillRectColor(M, R, static_cast<uint32_t>(ColorToRGB(ControlServices.BarColor)));
  // The group path as a header band over the panel's bottom.
  const RECT Band{0, std::max<LONG>(0, H - 25), W, H};
  // The frame is drawn on a copy, so Band keeps its full size for the text rectangle.
  RECT Edge = Band;
  Frame3DColor(M, Edge, 1, 0xFFFFFF, 0x808080, 0);
  // With the package bar visible the text ends 30 pixels from the right edge and so stays clear of
  // the bar's frame, which starts 24 pixels from it. At a width of 400 the text ends at 370 and
  // the frame starts at 376.
  RECT Text{Band.left + 6, Band.top, Band.right - (Bar && Bar->Visible() ? 30 : 6), Band.bottom};
  SetBkMode(M, TRANSPARENT);
  SetTextColor(M, 0);
  HGDIOBJ OldF = SelectObject(M, GetStockObject(DEFAULT_GUI_FONT));
  const Str Caption = P->Caption();
  // DT_NOPREFIX keeps an ampersand in a group's name as a character; without it the next letter
  // would be underlined.
  DrawTextA(M, Caption.c_str(), Caption.Length(), &Text,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(M, OldF);
  // With 64-bit packages on, the package bar's place.
  if (Bar && Bar->Visible()) {
    RECT Place{W - 24, H - 23, W, H};
    Frame3DColor(M, Place, 1, 0x808080, 0xFFFFFF, 0);
  }
  BitBlt(DC, 0, 0, W, H, M, 0, 0, SRCCOPY);
  // The bitmap is taken out of the DC before it is deleted, since GDI does not delete an object
  // that is still selected.
  SelectObject(M, OldB);
  DeleteObject(B);
  DeleteDC(M);
}

} // namespace

void TFormMain::MakeCurrentGroupPanels() {
  for (const TCurrentGroupPanel& D : CurrentGroupPanels) {
    auto* G = dynamic_cast<TControl*>(FindComponent(Str(D.Grid)));
    // A panel is skipped when its grid is missing or has no parent, and when a panel of that name
    // already exists. The latter also keeps the tree's OnChange below from being wrapped a second
    // time.
    if (!G || !G->Parent() || FindComponent(Str(D.Name))) continue;
    auto* P = new TPanel(this);
    P->Name = D.Name;
    // The caption serves as storage for the group path; PaintCurrentGroup draws it, so the panel
    // must not draw it as well.
    P->ShowCaption = false;
    P->SetBevelOuter(bvNone);
    P->SetBounds(0, 0, G->Width(), 25);
    P->SetAlign(alTop);
    P->SetParent(G->Parent());
    P->SetCaption(Str());
    TToolBar* Bar = this->*D.Bar;
    if (Bar) {
      // The alignment is dropped before the bar moves into the panel, otherwise it would override
      // the fixed place at the right edge set below.
      Bar->SetAlign(alNone);
      Bar->SetParent(P);
      Bar->SetBounds(P->Width() - 22, 2, 22, 22);
    }
    P->OnPaint = [P, Bar](TObject*) { PaintCurrentGroup(P, Bar); };
    P->OnResize = [this](TObject* S) { PnlFiles_CurrentGroupResize(S); };
    if (TTreeNT* T = this->*D.Tree) {
      // The handler the tree already had is kept and runs first; the panel's caption then follows
      // the selected node.
      const TTVChangedEvent Previous = T->OnChange;
      T->OnChange = [P, Previous](TObject* S, TTreeNTNode* N) {
        if (Previous) Previous(S, N);
        P->SetCaption(GroupPathOf(N));
        P->Invalidate();
      };
    }
  }
}

// Keeps the package bar, 22 pixels wide, at the right edge: a panel 450 wide puts it at 428. The
// parent test leaves a bar alone that was not moved into this panel. The repaint is needed at any
// size change because the band spans the full width.
void TFormMain::CurrentGroupPanelResize(TPanel* Panel, TObject*) {
  for (const TCurrentGroupPanel& D : CurrentGroupPanels)
    if (Panel && Panel->Name == D.Name)
      if (TToolBar* Bar = this->*D.Bar; Bar && Bar->Parent() == Panel)
        Bar->SetLeft(Panel->Width() - 22);
  if (Panel) Panel->Invalidate();
}

void TFormMain::PnlFiles_CurrentGroupResize(TObject* Sender) {
  // A sender that is no panel becomes null here, which CurrentGroupPanelResize accepts.
  CurrentGroupPanelResize(dynamic_cast<TPanel*>(Sender), Sender);
}

// Creates the page's controls where their fields are still null, then hooks the page into the
// global hosts and the project road. Host hooks are set after ResetTypesGroupsHost, which would
// otherwise drop them, and the tree is filled last, when its handlers and grids exist. Each call
// is to be paired with UnbindTypesGroupsPage, as the road's hooks are wrapped anew.
void TFormMain::BindTypesGroupsPage() {
  PageForm = this;
  ResetTypesGroupsHost();
  TypesGroupsHost.Modified = [] {
    if (TFormMain* Fm = PageForm.Get()) Fm->SetModified(true);
  };
  // The grids: the two tables shown as the item lists are.
  const struct {
    const char* Name;
    TMainStream_Info* Table;
    TDrawGrid** Field;
    void (TFormMain::*Click)(TObject*);
  } Grids[] = {{"Grid_Types", &Info_Types, &Grid_Types, &F::Grid_TypesClick},
               {"Grid_Groups", &Info_Groups, &Grid_Groups, &F::Grid_GroupsClick}};
  for (const auto& Gd : Grids) {
    if (*Gd.Field || !Pnl_TypesGroupsProps) continue;
    auto* G = new TItemGrid(this);
    G->Name = Gd.Name;
    G->SetParent(Pnl_TypesGroupsProps);
    G->SetAlign(alClient);
    G->SetDefaultRowHeight(16);
    TMainStream_Info& T = *Gd.Table;
    // A table that already has a grid keeps it; the new grid then stays unbound. The table also
    // needs its stream and definition, which the column set-up below reads.
    if (T.Stream && T.Definition && !T.Grid) {
      G->BindTable(&T);
      T.HeaderRows = 1;
      T.FirstDataCol = 1;
      // Only the shown columns the table has: a line naming no field
      // would stop the column set-up with a message.
      T.DataCols = 0;
      // Counts the leading lines that name a field and stops at the first one that does not. With
      // the lines Name, Desc and an unknown third, DataCols is 2, even if known fields follow.
      for (int32_t L = 0; T.ColumnOrder && L < T.ColumnOrder->LineCount(); ++L) {
        Str Line;
        T.ColumnOrder->GetLine(L, Line);
        if (T.Stream->FieldIndexByName(Line) < 0) break;
        ++T.DataCols;
      }
      SetGridColumnCount(*G, 0);
      SetupGridColumns(T);
      // Column 0 stands before the data, which starts at FirstDataCol 1, and just needs a narrow
      // strip.
      G->SetColWidth(0, 14);
      // Rows as high as the list's font and insets need, as the other lists.
      G->SetDefaultRowHeight(ItemGridRowHeight(T));
      SetGridOwnerHandler(G);
    }
    // Copied out of the table because the handler outlives it: Grids is a local array, and a
    // reference into it would dangle once this method returns.
    auto Click = Gd.Click;
    G->OnClick = [this, Click](TObject* S) { (this->*Click)(S); };
    *Gd.Field = G;
  }
  // Both grids fill the same panel, so one of them has to be hidden. Tree_Types_Groups_Change
  // switches between them with the selected node.
  if (Grid_Groups) Grid_Groups->SetVisible(false);
  // The tool bar's buttons, with the menu glyphs and the three marks.
  if (ToolBar_Types_Groups && !TB_NewType) {
    TToolBar* Bar = ToolBar_Types_Groups;
    // The first of the three drawn marks comes right after the menu glyphs, so this count is its
    // image number. With 20 glyphs the marks are pictures 20, 21 and 22, provided the strip loaded
    // by MakeMarkImages holds the same number.
    const int32_t Menu = MenuBarEnabledImageList1 ? MenuBarEnabledImageList1->Count() : 0;
    Bar->Images = MakeMarkImages(this, "MENUIMAGES", false);
    Bar->DisabledImages = MakeMarkImages(this, "MENUIMAGES_DISABLED", true);
    const struct {
      const char* Name;
      const char* Hint;
      void (TFormMain::*Click)(TObject*);
      TToolButton** Field;
      int32_t Image;
      bool Visible;
    } Buttons[] = {
        {"TB_NewType", "Add type", &F::TBAddTypeClick, &TB_NewType, 12, true},
        {"TB_NewGroup", "Add group", &F::TBAddGroupClick, &TB_NewGroup, 19, true},
        {"TB_TypesGroups_Edit", "Edit type or group", &F::TB_TypesGroups_EditClick,
         &TB_TypesGroups_Edit, 13, true},
        {"TB_TypesGroups_Delete", " Remove type or group", &F::TB_TypesGroups_DeleteClick,
         &TB_TypesGroups_Delete, 14, true},
        {"TB_Group_MoveUp", "Move up", &F::TB_Group_MoveUpClick, &TB_Group_MoveUp, 15, true},
        {"TB_Group_MoveDown", "Move down", &F::TB_Group_MoveDownClick, &TB_Group_MoveDown, 16,
         true},
        {"ToolButton62", "Help about setup types", &F::TBHelpTypeClick, &ToolButton62, 8, true},
        {"TBHelpGroups", "Help about groups", &F::TBHelpGroupsClick, &TBHelpGroups, 8, true},
        {"TB_Group_MarksDivider", "", nullptr, &TB_Group_MarksDivider, -1, false},
        {"TB_Group_MakeUnsel", "Make group unselectable", &F::TB_Group_MakeUnselClick,
         &TB_Group_MakeUnsel, Menu, false},
        {"TB_Group_MakeSelSel", "Make group selectable and selected", &F::TB_Group_MakeSelSelClick,
         &TB_Group_MakeSelSel, Menu + 1, false},
        {"TB_Group_MakeSelUnsel", "Make group selectable and unselected",
         &F::TB_Group_MakeSelUnselClick, &TB_Group_MakeSelUnsel, Menu + 2, false},
    };
    // Places are handed out to hidden buttons too, so showing the marks moves nothing. The eight
    // buttons of 23 pixels fill 0 to 184, the divider takes 184 to 192, and the marks stand at
    // 192, 215 and 238.
    int32_t Left = 0;
    for (const auto& D : Buttons) {
      auto* B = new TToolButton(this);
      B->Name = D.Name;
      B->Hint = Str(D.Hint);
      B->ShowHint = true;
      B->ImageIndex = D.Image;
      // An image number below zero marks the table's row as a separator, which also gets the
      // narrower width below.
      if (D.Image < 0) B->SetStyle(tbsSeparator);
      if (D.Click) B->OnClick = [this, H = D.Click](TObject* S) { (this->*H)(S); };
      B->SetBounds(Left, 0, D.Image < 0 ? 8 : 23, 22);
      Left += D.Image < 0 ? 8 : 23;
      B->SetParent(Bar);
      B->SetVisible(D.Visible);
      *D.Field = B;
    }
  }
  // The popup of the tree.
  if (!PUTreeTypesGroups) {
    PUTreeTypesGroups = new TPopupMenu(this);
    PUTreeTypesGroups->Name = "PUTreeTypesGroups";
    // Makes an item and adds it at the end, so the order of the calls is the order in the menu.
    // Separators pass no handler and get an empty event; their names and fields let the popup
    // rules hide them.
    auto Item = [this](const char* Caption, const char* Name, void (TFormMain::*H)(TObject*)) {
      TMenuItem* M = NewItem(
          this, Str(Caption), 0,
          H ? TNotifyEvent([this, H](TObject* S) { (this->*H)(S); }) : TNotifyEvent(), Str(Name));
      PUTreeTypesGroups->Items()->Add(M);
      return M;
    };
    MI_Groups_AddType = Item("Create new setup type", "MI_Groups_AddType", &F::TBAddTypeClick);
    MI_Groups_AddGroup =
        Item("Create new group", "MI_Groups_AddGroup", &F::MI_Groups_AddGroupClick);
    MI_Groups_Edit = Item("Edit", "MI_Groups_Edit", &F::MI_Groups_EditClick);
    MI_Groups_Remove = Item("Remove", "MI_Groups_Remove", &F::MI_Groups_RemoveClick);
    MI_Groups_SepFixed = Item("-", "MI_Groups_SepFixed", nullptr);
    MI_Groups_MarkFIXED =
        Item("Mark as Fixed", "MI_Groups_MarkFIXED", &F::MI_Groups_MarkFIXEDClick);
    MI_Groups_UnmarkFIXED =
        Item("Unmark as Fixed", "MI_Groups_UnmarkFIXED", &F::MI_Groups_UnmarkFIXEDClick);
    MI_Groups_Hideingrid =
        Item("Hide in grid", "MI_Groups_Hideingrid", &F::MI_Groups_HideingridClick);
    MI_Groups_Showingrid =
        Item("Show in grid", "MI_Groups_Showingrid", &F::MI_Groups_ShowingridClick);
    MI_Groups_SepMarks = Item("-", "MI_Groups_SepMarks", nullptr);
    MI_Groups_Unsel = Item("Unselectable", "MI_Groups_Unsel", &F::MI_Groups_UnselClick);
    MI_Groups_SelSel =
        Item("Selectable and selected", "MI_Groups_SelSel", &F::MI_Groups_SelSelClick);
    MI_Groups_SelUnsel =
        Item("Selectable and unselected", "MI_Groups_SelUnsel", &F::MI_Groups_SelUnselClick);
    MI_Groups_SepAppend = Item("-", "MI_Groups_SepAppend", nullptr);
    MI_Groups_Append =
        Item("Append existing group(s)", "MI_Groups_Append", &F::MI_Groups_AppendClick);
    MI_Groups_SepOrder = Item("-", "MI_Groups_SepOrder", nullptr);
    MI_Groups_InstallationOrder = Item("Installation order", "MI_Groups_InstallationOrder",
                                       &F::MI_Groups_InstallationOrderClick);
    // Its result is not kept, because this separator and the two items after it stay visible for
    // any node.
    Item("-", "MI_Groups_SepExpand", nullptr);
    MI_Groups_Expandall = Item("Expand all", "MI_Groups_Expandall", &F::MI_Groups_ExpandallClick);
    MI_Groups_Collapseall =
        Item("Collapse all", "MI_Groups_Collapseall", &F::MI_Groups_CollapseallClick);
    // Runs whichever FIXED item the popup shows; no place of its own.
    MI_Groups_SwitchFIXED = NewItem(
        this, Str("Switch fixed"), 0, [this](TObject* S) { MI_Groups_SwitchFIXEDClick(S); },
        Str("MI_Groups_SwitchFIXED"));
    // Visibility and check marks are worked out each time the menu opens, from the node selected
    // at that moment.
    PUTreeTypesGroups->OnPopup = [this](TObject* S) { PUTreeTypesGroupsPopup(S); };
  }
  if (Tree_Types_Groups) {
    TTreeNT* T = Tree_Types_Groups;
    T->SetPopupMenu(PUTreeTypesGroups);
    T->OnChange = [this](TObject*, TTreeNTNode* N) {
      Tree_Types_Groups_Change(Tree_Types_Groups, N);
    };
    T->OnDblClick = [this](TObject* S) { Tree_Types_GroupsDblClick(S); };
    T->OnKeyDown = [this](TObject* S, WORD& K, TShiftState Sh) {
      Tree_Types_GroupsKeyDown(S, K, Sh);
    };
    T->OnDragOver = [this](TTreeNT* Tr, TObject* S, int32_t X, int32_t Y, bool& A) {
      Tree_Types_GroupsDragOver(Tr, S, X, Y, A);
    };
    T->OnDragDrop = [this](TTreeNT* Tr, TObject* Source, int32_t X, int32_t Y) {
      // A group node of this tree dropped on another node.
      if (Source != Tr) return;
      // The dragged node is taken from the tree's selection, the target from the mouse position.
      // TypesGroupsNodeInfo is false for the folders and for empty space, so neither can be
      // dragged or dropped on. After a successful drop the target is selected, not the dragged
      // group.
      TTypesGroupsPageNode Dragged, Target;
      if (!TypesGroupsNodeInfo(Tr->Selected(), Dragged) ||
          !TypesGroupsNodeInfo(Tr->GetNodeAt(X, Y), Target))
        return;
      if (DropGroupOnNode(Dragged, Target)) ReselectTypeGroupNode(Target.Table, Target.Row, Str());
    };
  }
  // The package-listing menu of the seven package bars.
  if (!PU_32_64_DropDown) {
    PU_32_64_DropDown = new TPopupMenu(this);
    PU_32_64_DropDown->Name = "PU_32_64_DropDown";
    MI_3264_List32 = NewItem(
        this, Str("List 32bit package only"), 0, [this](TObject* S) { MI_3264_List32Click(S); },
        Str("MI_3264_List32"));
    MI_3264_List64 = NewItem(
        this, Str("List 64bit package only"), 0, [this](TObject* S) { MI_3264_List64Click(S); },
        Str("MI_3264_List64"));
    MI_3264_List3264 = NewItem(
        this, Str("List 32bit and 64bit packages"), 0,
        [this](TObject* S) { MI_3264_List3264Click(S); }, Str("MI_3264_List3264"));
    for (TMenuItem* M : {MI_3264_List32, MI_3264_List64, MI_3264_List3264})
      PU_32_64_DropDown->Items()->Add(M);
    const char* Names[7] = {"TB_3264_Files",         "TB_3264_TempFiles", "TB_3264_Links",
                            "TB_3264_Regs",          "TB_3264_Execs",     "TB_3264_Inis",
                            "TB_3264_SpecialSysChgs"};
    // Goes by index together with Names and TB_3264, so the three orders must stay the same.
    TToolBar* Bars[7] = {ToolBar_32_64_Files,         ToolBar_32_64_TempFiles, ToolBar_32_64_Links,
                         ToolBar_32_64_Regs,          ToolBar_32_64_Execs,     ToolBar_32_64_Inis,
                         ToolBar_32_64_SpecialSysChgs};
    for (int32_t I = 0; I < 7; ++I) {
      if (!Bars[I] || TB_3264[I]) continue;
      auto* B = new TToolButton(this);
      B->Name = Names[I];
      B->SetParent(Bars[I]);
      B->ImageIndex = 53;
      B->Hint = Str("32bit listing");
      B->OnClick = [this, B](TObject*) {
        // The button's lower left corner in screen coordinates, so the menu opens right below it.
        const POINT P = B->ClientToScreen({0, B->Height()});
        PU_32_64_DropDown->Popup(P.x, P.y);
      };
      TB_3264[I] = B;
    }
  }
  MakeCurrentGroupPanels();
  OnPackageButtons = [](const TPackageButtonLook& Look, bool Enabled, bool SetEnabled) {
    TFormMain* Fm = PageForm.Get();
    if (!Fm) return;
    // The mode is read from PackageListingMode and not passed in, so that variable has to hold the
    // new mode before the hook is called.
    Fm->ListBitness = PackageListingMode;
    for (TToolButton* B : Fm->TB_3264) {
      if (!B) continue;
      B->Hint = Look.Hint;
      B->ImageIndex = Look.ImageIndex;
      // With SetEnabled false just hint and picture change and the buttons keep their enabled
      // state.
      if (SetEnabled) B->SetEnabled(Enabled);
      B->Invalidate();
    }
  };
  // The project road reaches the listing, the columns and the tree here.
  SavedRoad = ProjectRoadHost;
  // Whoever listened before still hears the mode.
  ProjectRoadHost.SetListBitnessMode = [Prev = SavedRoad.SetListBitnessMode](int32_t Mode) {
    if (Prev) Prev(Mode);
    SetBitnessListing(Mode);
  };
  ProjectRoadHost.ApplyPackageBitness = [Prev = SavedRoad.ApplyPackageBitness](int32_t Mode) {
    if (Prev) Prev(Mode);
    ApplyPackageBitness(Mode);
  };
  // The order matters: earlier listeners first, then the group columns are brought in line with
  // the groups just read, then the grids are laid out over those columns, and the tree is rebuilt
  // at the end.
  ProjectRoadHost.RefreshViewsAfterLoad = [Prev = SavedRoad.RefreshViewsAfterLoad] {
    if (Prev) Prev();
    SyncGroupColumns();
    LayoutItemGridGroupColumns();
    if (TFormMain* Fm = PageForm.Get()) Fm->RefreshTypesGroupsTree();
  };
  BindTypesGroupsTrackers();
  TypesGroupsHost.RefreshTypesGroupsTrees = [] {
    if (TFormMain* Fm = PageForm.Get()) Fm->RefreshTypesGroupsTree();
  };
  // Answers for nodes of the item pages' trees; TypesGroupsNodeInfo asks it whenever a node
  // belongs to another tree than the page's own.
  TypesGroupsHost.GetTypeGroupNodeInfo = GroupTreeNodeInfo;
  for (TTreeNT* T : ItemGroupTrees(*this))
    if (T) {
      // The tree's own double-click handler is called first, then the page's edit command.
      const TNotifyEvent Previous = T->OnDblClick;
      T->OnDblClick = [this, Previous](TObject* S) {
        if (Previous) Previous(S);
        Tree_GroupsFilesDblClick(S);
      };
      T->OnDragOver = [this](TTreeNT* Tr, TObject* S, int32_t X, int32_t Y, bool& A) {
        Tree_GroupsFilesDragOver(Tr, S, X, Y, A);
      };
    }
  SyncGroupColumns();
  RefreshTypesGroupsTree();
}

// Undoes the links from global state to this form: trackers, road hooks, package buttons, host and
// the tables' grids. Hooks of the road other than the three that were wrapped are left as they are
// now.
void TFormMain::UnbindTypesGroupsPage() {
  UnbindTypesGroupsTrackers();
  ProjectRoadHost.SetListBitnessMode = SavedRoad.SetListBitnessMode;
  ProjectRoadHost.ApplyPackageBitness = SavedRoad.ApplyPackageBitness;
  ProjectRoadHost.RefreshViewsAfterLoad = SavedRoad.RefreshViewsAfterLoad;
  SavedRoad = TProjectRoadHost{};
  OnPackageButtons = nullptr;
  ResetTypesGroupsHost();
  // The tables are global and would keep pointing at this form's grids. A grid bound from
  // elsewhere is left alone; the cast to TGridPort gives the same pointer type as T->Grid, so the
  // comparison is between like addresses.
  for (TMainStream_Info* T : {&Info_Types, &Info_Groups})
    if (T->Grid && (T->Grid == dynamic_cast<TGridPort*>(Grid_Types) ||
                    T->Grid == dynamic_cast<TGridPort*>(Grid_Groups)))
      T->Grid = nullptr;
  PageForm = nullptr;
}

// ---- The tree ----

void TFormMain::RefreshTypesGroupsTree() {
  TTreeNT* T = Tree_Types_Groups;
  if (!T || !Info_Groups.Stream || !Info_Types.Stream) return;
  // Kept: which node was selected, to select it again.
  TTypesGroupsPageNode Old;
  // Read before Clear, which destroys the nodes. From here on just table, row and owner name of
  // Old are used, not its node pointers.
  const bool HadOld = TypesGroupsNodeInfo(T->Selected(), Old);
  // A group may have nodes under several owners; the owner's name lets the rebuilt tree select the
  // same occurrence.
  const Str OldOwner = Old.OwnerTable ? NameOf(*Old.OwnerTable, Old.OwnerRow) : Str();
  T->Items()->BeginUpdate();
  T->Items()->Clear();
  TMFldStream& G = *Info_Groups.Stream;
  TMFldStream& Ty = *Info_Types.Stream;
  TTreeFill Fill{T->Items(), std::vector<char>(size_t(G.RowCount()), 0)};
  TTreeNTNode* Fixed = T->Items()->AddChildObject(nullptr, Str("Always installed groups"),
                                                  NodeData(nkFixedFolder, -1, false, -1));
  const bool NoTypes = Ty.RowCount() == 0;
  for (int32_t R = 0; R < Ty.RowCount(); ++R) {
    TTreeNTNode* N = T->Items()->AddChildObject(nullptr, NameOf(Info_Types, R),
                                                NodeData(tgnTypeOrFolder, -1, true, R));
    // Starts empty because a type cannot be an entry of a group list, so it cannot close a loop.
    std::vector<int32_t> Path;
    Fill.AddList(N, Ty.GetStringByName(Str("BGroups"), R), Path);
  }
  TTreeNTNode* Unchained = nullptr;
  // Runs after the types, so Reached already knows the groups that some type leads to.
  for (int32_t R = 0; R < G.RowCount(); ++R) {
    // Row 0, the base group, counts as fixed whatever its Fix field says. Fixed groups are shown
    // without their own lists.
    const bool Fix = R == 0 || G.GetBooleanByName(Str("Fix"), R);
    if (Fix) {
      T->Items()->AddChildObject(Fixed, NameOf(Info_Groups, R), NodeData(tgnFixed, -1, false, R));
      continue;
    }
    // A group that already has a node inside a list gets none at this level.
    if (Fill.Reached[size_t(R)]) continue;
    // Without any setup type the unlisted groups stand in the folder of installed groups. As soon
    // as one type exists they move to the second folder, which is made when the first such group
    // turns up and so is never shown empty.
    TTreeNTNode* Parent = Fixed;
    if (!NoTypes) {
      if (!Unchained)
        Unchained = T->Items()->AddChildObject(nullptr, Str("Never installed groups"),
                                               NodeData(nkUnchainedFolder, -1, false, -1));
      Parent = Unchained;
    }
    TTreeNTNode* N = T->Items()->AddChildObject(Parent, NameOf(Info_Groups, R),
                                                NodeData(tgnUnlisted, -1, false, R));
    // The path starts with the group itself, so a list that leads back to it does not show it
    // again beneath itself.
    std::vector<int32_t> Path{R};
    Fill.AddList(N, G.GetStringByName(Str("BGroups"), R), Path);
  }
  T->FullExpand();
  T->Items()->EndUpdate();
  // Setting the selection also runs Tree_Types_Groups_Change, if the tree reports it, and with it
  // header, buttons and grids. After a folder or no selection the first node, the folder of
  // installed groups, is taken.
  if (HadOld && Old.HasRow())
    ReselectTypeGroupNode(Old.Table, Old.Row, OldOwner);
  else if (T->Items()->GetFirstNode())
    T->SetSelected(T->Items()->GetFirstNode());
}

void TFormMain::EvaluateAsInstalling(const Str& Name) {
  // Cleared first, so nothing of the node selected before remains if the evaluation adds nothing.
  AsInstallingGroups = Str();
  AsInstallingChoices = Str();
  // The types and groups as the setup script writes them, evaluated as the
  // installer does; the shared context and the build's tables come back.
  const TBuildTables SavedTables = BuildTables;
  // The two section writers take their tables from the global BuildTables, so it is pointed at the
  // page's tables just while they run and is restored before the evaluation.
  BuildTables.Types = &Info_Types;
  BuildTables.Groups = &Info_Groups;
  Str Script;
  WriteTypesSection(Script);
  WriteGroupsSection(Script);
  BuildTables = SavedTables;
  // EvalGroupExpression reads the script through this shared text. The earlier text has to come
  // back, as other users of the engine rely on it.
  const Str SavedContext = EngineContextText;
  EngineContextText = Script;
  EvalGroupExpression(Name, &AsInstallingGroups, &AsInstallingChoices, 0);
  EngineContextText = SavedContext;
}

// True means that Table and Row name an existing row. On false Info may still describe a folder
// through Node, Kind and Name, and for a null node it is empty.
bool TFormMain::TypesGroupsNodeInfo(TTreeNTNode* Node, TTypesGroupsPageNode& Info) {
  Info = TTypesGroupsPageNode{};
  if (!Node) return false;
  if (Node->Tree() != Tree_Types_Groups)
    return HostAnswer(TypesGroupsHost.GetTypeGroupNodeInfo, false, Node, Info);
  const intptr_t D = Node->Data;
  const int32_t Kind = DataKind(D);
  Info.Node = Node;
  Info.Mark = DataMark(D);
  Info.Name = Node->Text();
  if (Kind == nkFixedFolder || Kind == nkUnchainedFolder || Kind == nkMore) {
    Info.Kind = tgnTypeOrFolder;
    Info.FixedFolder = Kind == nkFixedFolder;
    return false;
  }
  Info.Kind = Kind;
  Info.Table = DataType(D) ? &Info_Types : &Info_Groups;
  Info.Row = DataRow(D);
  // A node can outlive its row, as after a deletion before the tree is rebuilt. Table and Row are
  // then cleared together, so HasRow and Editable are false as well.
  if (!Info.Table->Stream || Info.Row < 0 || Info.Row >= Info.Table->Stream->RowCount()) {
    Info.Table = nullptr;
    Info.Row = -1;
    return false;
  }
  // The first group is the base group, which the commands for editing and deleting refuse through
  // Editable or the disabled buttons.
  Info.IsBase = Info.Table == &Info_Groups && Info.Row == 0;
  // Bit 0 of the field is the hidden mark; the other bits are ignored here.
  if (Info.Table == &Info_Groups)
    Info.Hidden = (Info_Groups.Stream->GetIntegerByName(Str("@FLD@Mode"), Info.Row) & 1) != 0;
  // The owner is the row whose BGroups list holds this entry, and it is read from the parent's
  // packed data: the types flag picks the table. Nodes right under a folder have no owner.
  if (TTreeNTNode* P = Node->Parent(); P && Kind == tgnInList) {
    const intptr_t PD = P->Data;
    if (DataKind(PD) != nkFixedFolder && DataKind(PD) != nkUnchainedFolder) {
      Info.OwnerNode = P;
      Info.OwnerTable = DataType(PD) ? &Info_Types : &Info_Groups;
      Info.OwnerRow = DataRow(PD);
    }
  }
  return true;
}

// True for any selected node, folders included, so commands still have to check for a row. Popup
// picks the tree the menu was last used on, else the page's own; the tool bar passes false.
bool TFormMain::SelectedTypesGroupsInfo(TTypesGroupsPageNode& Info, bool Popup) {
  TTreeNT* T = Popup && TypesGroupsPopupTree ? TypesGroupsPopupTree : Tree_Types_Groups;
  if (!T) return false;
  TypesGroupsNodeInfo(T->Selected(), Info);
  return Info.Node != nullptr;
}

void TFormMain::ReselectTypeGroupNode(TMainStream_Info* Table, int32_t Row, const Str& OwnerName) {
  TTreeNT* T = Tree_Types_Groups;
  if (!T || !Table) return;
  // Found again by what it stands for: the change rebuilt the nodes.
  TTreeNTNode* Best = nullptr;
  // Goes through the nodes in tree order and takes the first match. With an empty OwnerName any
  // occurrence of the row will do; with a name, just the one under that owner. If nothing matches,
  // the selection stays as it is.
  for (TTreeNTNode* N = T->Items()->GetFirstNode(); N && !Best; N = N->GetNext()) {
    TTypesGroupsPageNode I;
    if (TypesGroupsNodeInfo(N, I) && I.Table == Table && I.Row == Row) {
      const Str Owner = I.OwnerTable ? NameOf(*I.OwnerTable, I.OwnerRow) : Str();
      if (OwnerName.Empty() || SameGroupName(Owner, OwnerName)) Best = N;
    }
  }
  if (Best) T->SetSelected(Best);
}

// ---- Selection and popup ----

void TFormMain::Tree_Types_Groups_Change(TTreeNT*, TTreeNTNode* Node) {
  // The central reaction to a selection: it sets header, evaluation, buttons, marks and grid from
  // the node. The tool bar and the key handler later rely on the enabled states set here.
  TTypesGroupsPageNode I;
  const bool HasRow = TypesGroupsNodeInfo(Node, I);
  if (!Node) return;
  const bool TypeKind = I.Kind == tgnTypeOrFolder;
  // Gives, for a type named Full, "'Full' setup type properties". Folders and the base group get "
  // NOT editable" added; folders count as types here.
  Str Header = Str("'") + Node->Text() +
               Str(TypeKind ? "' setup type properties" : "' group properties") +
               Str(HasRow && !I.IsBase ? "" : " NOT editable");
  if (Pnl_TypesGroupsHeader) Pnl_TypesGroupsHeader->SetCaption(Header);
  EvaluateAsInstalling(Node->Text());
  // Move buttons: by the row for a type, by the place in the owner's list.
  bool Up = false, Down = false;
  // With three types, row 0 can go down, row 1 both ways and row 2 up. A group is judged by its
  // index in its owner's list instead, so a fixed or unlisted group, which has no owner, cannot be
  // moved.
  if (HasRow && I.Table == &Info_Types) {
    Up = I.Row > 0;
    Down = I.Row < Info_Types.Stream->RowCount() - 1;
  } else if (HasRow && I.OwnerTable) {
    const std::vector<TGroupEntry> L =
        ParseGroupList(I.OwnerTable->Stream->GetStringByName(Str("BGroups"), I.OwnerRow));
    const int32_t At = FindGroupEntry(L, NameOf(Info_Groups, I.Row));
    if (L.size() >= 2 && At >= 0) {
      Up = At > 0;
      Down = At < int32_t(L.size()) - 1;
    }
  }
  if (TB_Group_MoveUp) TB_Group_MoveUp->SetEnabled(Up);
  if (TB_Group_MoveDown) TB_Group_MoveDown->SetEnabled(Down);
  if (TB_TypesGroups_Edit) TB_TypesGroups_Edit->SetEnabled(HasRow && !I.IsBase);
  if (TB_TypesGroups_Delete) TB_TypesGroups_Delete->SetEnabled(HasRow && !I.IsBase);
  const bool InList = HasRow && I.OwnerTable && I.Kind == tgnInList;
  // The order matches the mark values 0, 1 and 2, so the index K can be compared with I.Mark to
  // find the pressed button.
  TToolButton* Marks[3] = {TB_Group_MakeUnsel, TB_Group_MakeSelSel, TB_Group_MakeSelUnsel};
  if (TB_Group_MarksDivider) TB_Group_MarksDivider->SetVisible(InList);
  for (int32_t K = 0; K < 3; ++K)
    if (Marks[K]) {
      Marks[K]->SetVisible(InList);
      Marks[K]->SetDown(InList && I.Mark == K);
    }
  if (ToolBar_Types_Groups) ToolBar_Types_Groups->Invalidate();
  // The row in its grid; the grid of the node's kind shown.
  if (Grid_Types) Grid_Types->SetVisible(TypeKind);
  if (Grid_Groups) Grid_Groups->SetVisible(!TypeKind);
  if (HasRow) SelectTableRow(*I.Table, I.Row);
  // The base group comes first, so it gives 1 and not 0, the value for other groups; types and
  // folders give 2.
  TypesGroupsPageKind = I.IsBase ? 1 : TypeKind ? 2 : 0;
}

void TFormMain::PUTreeTypesGroupsPopup(TObject* Sender) {
  // The commands act on the tree the popup was opened on (or the tree
  // double-clicked), not on the page's own tree.
  TTreeNT* On = dynamic_cast<TTreeNT*>(Sender);
  if (!On && Sender == PUTreeTypesGroups)
    On = dynamic_cast<TTreeNT*>(PUTreeTypesGroups->PopupComponent());
  if (On)
    TypesGroupsPopupTree = On;
  else if (!TypesGroupsPopupTree)
    TypesGroupsPopupTree = Tree_Types_Groups;
  TTypesGroupsPageNode I;
  // Info may describe a folder or nothing at all, so the row is tested separately before the Fix
  // field is read.
  const bool HasRow = SelectedTypesGroupsInfo(I, true) && I.HasRow();
  const bool Group = HasRow && I.IsGroup();
  const bool Fixed = Group && Info_Groups.Stream->GetBooleanByName(Str("Fix"), I.Row);
  const bool InList = Group && I.OwnerTable && I.Kind == tgnInList;
  const bool TypeKind = I.Kind == tgnTypeOrFolder;
  // Accepts items that were not created, so the rules below need no check of their own.
  auto Show = [](TMenuItem* M, bool V) {
    if (M) M->SetVisible(V);
  };
  Show(MI_Groups_MarkFIXED, Group && !Fixed);
  Show(MI_Groups_UnmarkFIXED, Fixed);
  for (TMenuItem* M : {MI_Groups_Unsel, MI_Groups_SelSel, MI_Groups_SelUnsel}) Show(M, InList);
  Show(MI_Groups_SepMarks, InList);
  if (InList) {
    MI_Groups_Unsel->SetChecked(I.Mark == 0);
    MI_Groups_SelSel->SetChecked(I.Mark == 1);
    MI_Groups_SelUnsel->SetChecked(I.Mark == 2);
  }
  // A list can be extended on a type's own row or on a group inside a list, but not on a folder, a
  // fixed group or an unlisted one. For a type the item follows Remove directly, so its separator
  // stays hidden.
  const bool Append = !Fixed && (InList || (TypeKind && HasRow));
  Show(MI_Groups_Append, Append);
  Show(MI_Groups_SepAppend, Append && !TypeKind);
  Show(MI_Groups_Edit, HasRow);
  Show(MI_Groups_Remove, HasRow);
  if (MI_Groups_Edit) MI_Groups_Edit->SetEnabled(HasRow && !I.IsBase);
  if (MI_Groups_Remove) MI_Groups_Remove->SetEnabled(HasRow && !I.IsBase);
  Show(MI_Groups_InstallationOrder, !TypeKind);
  Show(MI_Groups_SepOrder, !TypeKind);
  // Just one of the pair shows for a group, according to its present state, and neither for a type
  // or a folder.
  Show(MI_Groups_Hideingrid, Group && !I.Hidden);
  Show(MI_Groups_Showingrid, Group && I.Hidden);
  Show(MI_Groups_SepFixed, Group);
}

// ---- Commands ----

namespace {
// The table and row the command worked on, selected again afterwards.
struct TReselect {
  TMainStream_Info* Table = nullptr;
  int32_t Row = -1;
  Str Owner;
};
} // namespace

void TFormMain::TBAddTypeClick(TObject*) {
  if (RefuseDuringItemCommand()) return;
  int32_t Row = -1;
  if (AddSetupType(Row)) ReselectTypeGroupNode(&Info_Types, Row, Str());
}

void TFormMain::TBAddGroupClick(TObject*) {
  if (RefuseDuringItemCommand()) return;
  TTypesGroupsPageNode I;
  // The result is not tested: with nothing selected AddGroupAt gets an empty Info and decides
  // itself where the group goes.
  SelectedTypesGroupsInfo(I, false);
  int32_t Row = -1;
  if (AddGroupAt(I, Row)) ReselectTypeGroupNode(&Info_Groups, Row, Str());
}

void TFormMain::MI_Groups_AddGroupClick(TObject*) {
  if (RefuseDuringItemCommand()) return;
  TTypesGroupsPageNode I;
  // The place comes from the tree the popup was opened on, but the new group is selected in the
  // page's own tree, as ReselectTypeGroupNode works on that one.
  SelectedTypesGroupsInfo(I, true);
  int32_t Row = -1;
  if (AddGroupAt(I, Row)) ReselectTypeGroupNode(&Info_Groups, Row, Str());
}

void TFormMain::TB_TypesGroups_EditClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, false)) return;
  if (EditTypeOrGroup(I)) ReselectTypeGroupNode(I.Table, I.Row, Str());
}

void TFormMain::MI_Groups_EditClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, true)) return;
  if (EditTypeOrGroup(I)) ReselectTypeGroupNode(I.Table, I.Row, Str());
}

void TFormMain::TB_TypesGroups_DeleteClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, false)) return;
  // The owner is noted before the deletion. A result of 2 means that one list entry was removed
  // and the group still exists, so the owner it was taken from is selected; after a full deletion
  // there is no row left to select.
  const TMainStream_Info* OwnerTable = I.OwnerTable;
  const int32_t OwnerRow = I.OwnerRow;
  if (DeleteTypeOrGroup(I) == 2)
    ReselectTypeGroupNode(const_cast<TMainStream_Info*>(OwnerTable), OwnerRow, Str());
}

void TFormMain::MI_Groups_RemoveClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, true)) return;
  if (DeleteTypeOrGroup(I) == 2) ReselectTypeGroupNode(I.OwnerTable, I.OwnerRow, Str());
}

namespace {
void MoveSelected(TFormMain& Fm, int32_t Delta) {
  TTypesGroupsPageNode I;
  if (Fm.RefuseDuringItemCommand() || !Fm.SelectedTypesGroupsInfo(I, false)) return;
  // Read before the move, so the group is found again under the same owner and not at another
  // occurrence.
  const Str Owner =
      I.OwnerTable ? I.OwnerTable->Stream->GetStringByName(Str("Name"), I.OwnerRow) : Str();
  if (!MoveTypeOrGroup(I, Delta)) return;
  // Moving a type moves its row, so row 3 moved up is selected as row 2. Moving a group just
  // changes its place in the owner's list, and its row stays.
  Fm.ReselectTypeGroupNode(I.Table, I.IsGroup() ? I.Row : I.Row + Delta, Owner);
}

void MarkSelected(TFormMain& Fm, int32_t Mark, bool Popup) {
  TTypesGroupsPageNode I;
  if (Fm.RefuseDuringItemCommand() || !Fm.SelectedTypesGroupsInfo(I, Popup)) return;
  // The mark belongs to the entry in this owner's list, so the same occurrence has to be selected
  // afterwards; the group may carry another mark elsewhere.
  const Str Owner =
      I.OwnerTable ? I.OwnerTable->Stream->GetStringByName(Str("Name"), I.OwnerRow) : Str();
  if (SetGroupSelectableMark(I, Mark)) Fm.ReselectTypeGroupNode(I.Table, I.Row, Owner);
}
} // namespace

void TFormMain::TB_Group_MoveUpClick(TObject*) {
  MoveSelected(*this, -1);
}
void TFormMain::TB_Group_MoveDownClick(TObject*) {
  MoveSelected(*this, +1);
}

void TFormMain::MI_Groups_MarkFIXEDClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, true)) return;
  if (MarkGroupFixed(I, true)) ReselectTypeGroupNode(I.Table, I.Row, Str());
}

void TFormMain::MI_Groups_UnmarkFIXEDClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, true)) return;
  if (UnmarkGroupFixed(I)) ReselectTypeGroupNode(I.Table, I.Row, Str());
}

void TFormMain::MI_Groups_SwitchFIXEDClick(TObject* Sender) {
  // Works out the popup's rules for the current node, then uses the visible item as the answer to
  // whether the group is fixed. The sender is a menu item and no tree, so the remembered popup
  // tree stays the one acted on.
  PUTreeTypesGroupsPopup(Sender);
  if (MI_Groups_MarkFIXED && MI_Groups_MarkFIXED->Visible())
    MI_Groups_MarkFIXEDClick(Sender);
  else if (MI_Groups_UnmarkFIXED && MI_Groups_UnmarkFIXED->Visible())
    MI_Groups_UnmarkFIXEDClick(Sender);
}

void TFormMain::TB_Group_MakeUnselClick(TObject*) {
  MarkSelected(*this, 0, false);
}
void TFormMain::TB_Group_MakeSelSelClick(TObject*) {
  MarkSelected(*this, 1, false);
}
void TFormMain::TB_Group_MakeSelUnselClick(TObject*) {
  MarkSelected(*this, 2, false);
}
void TFormMain::MI_Groups_UnselClick(TObject*) {
  MarkSelected(*this, 0, true);
}
void TFormMain::MI_Groups_SelSelClick(TObject*) {
  MarkSelected(*this, 1, true);
}
void TFormMain::MI_Groups_SelUnselClick(TObject*) {
  MarkSelected(*this, 2, true);
}

void TFormMain::MI_Groups_AppendClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, true)) return;
  if (AppendGroups(I)) ReselectTypeGroupNode(I.Table, I.Row, Str());
}

void TFormMain::MI_Groups_InstallationOrderClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, true)) return;
  SetGroupInstallOrder(I);
}

void TFormMain::MI_Groups_HideingridClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, true)) return;
  if (SetGroupHiddenInGrid(I, true)) ReselectTypeGroupNode(I.Table, I.Row, Str());
}

void TFormMain::MI_Groups_ShowingridClick(TObject*) {
  TTypesGroupsPageNode I;
  if (RefuseDuringItemCommand() || !SelectedTypesGroupsInfo(I, true)) return;
  if (SetGroupHiddenInGrid(I, false)) ReselectTypeGroupNode(I.Table, I.Row, Str());
}

void TFormMain::MI_Groups_ExpandallClick(TObject*) {
  // Acts on the tree the popup was last used on, and on the page's own tree as long as there was
  // none.
  if (TTreeNT* T = TypesGroupsPopupTree ? TypesGroupsPopupTree : Tree_Types_Groups) T->FullExpand();
}

void TFormMain::MI_Groups_CollapseallClick(TObject*) {
  if (TTreeNT* T = TypesGroupsPopupTree ? TypesGroupsPopupTree : Tree_Types_Groups)
    T->FullCollapse();
}

void TFormMain::TBHelpTypeClick(TObject*) {
  SetPageHelpContext(105);
}

void TFormMain::TBHelpGroupsClick(TObject*) {
  SetPageHelpContext(104);
}

void TFormMain::Tree_Types_GroupsDblClick(TObject* Sender) {
  // Does two things the edit command needs: it remembers the clicked tree as the one to act on,
  // and it sets Edit's visible and enabled state for the node. A double click on a folder or the
  // base group therefore does nothing.
  PUTreeTypesGroupsPopup(Sender);
  if (MI_Groups_Edit && MI_Groups_Edit->Visible() && MI_Groups_Edit->Enabled())
    MI_Groups_EditClick(Sender);
}

void TFormMain::Tree_GroupsFilesDblClick(TObject* Sender) {
  // The same path serves the item pages' trees, since the sender tells PUTreeTypesGroupsPopup
  // which tree was clicked.
  Tree_Types_GroupsDblClick(Sender);
}

void TFormMain::Tree_Types_GroupsKeyDown(TObject* Sender, WORD& Key, TShiftState Shift) {
  // With any modifier held the key is left to the tree, so Shift+Delete deletes nothing here.
  if (Shift != TShiftState{}) return;
  // The buttons' enabled state stands in for the rules on the selected node, as
  // Tree_Types_Groups_Change set it. Key is zeroed so that the tree does not handle the key as
  // well.
  if (Key == VK_DELETE && TB_TypesGroups_Delete && TB_TypesGroups_Delete->Enabled()) {
    TB_TypesGroups_DeleteClick(Sender);
    Key = 0;
  } else if (Key == VK_RETURN && TB_TypesGroups_Edit && TB_TypesGroups_Edit->Enabled()) {
    TB_TypesGroups_EditClick(Sender);
    Key = 0;
  }
}

void TFormMain::Tree_Types_GroupsDragOver(TTreeNT*, TObject*, int32_t, int32_t, bool& Accept) {
  // Accepts whatever hovers; the checks come with the drop, where OnDragDrop ignores other sources
  // and nodes without a row.
  Accept = true;
}

void TFormMain::Tree_GroupsFilesDragOver(TTreeNT*, TObject*, int32_t, int32_t, bool& Accept) {
  Accept = true;
}


namespace {
// The table's current row follows the grid's (the grid's view in step).
void KeepViewInStep(TMainStream_Info& T) {
  if (!T.Grid || !T.Stream) return;
  // Grid rows include the header, view rows do not: with one header row, grid row 4 is view row 3.
  // ViewRowToDataRow then gives the table's row, which can differ from it.
  const int32_t V = T.Grid->Row() - T.HeaderRows;
  const int32_t D = ViewRowToDataRow(T, 0, V);
  // A click on the header or below the last row gives no valid data row, and the view keeps its
  // current one.
  if (D < 0 || D >= T.Stream->RowCount()) return;
  T.Views[0].GridRow = V;
  T.Views[0].DataRow = D;
}
} // namespace

void TFormMain::Grid_TypesClick(TObject*) {
  // The depth count stops a click event that arrives while the first is still being handled. Both
  // grids share it, so neither can set off the other.
  if (TypesGroupsGridClickDepth > 0) return;
  ++TypesGroupsGridClickDepth;
  KeepViewInStep(Info_Types);
  --TypesGroupsGridClickDepth;
}

void TFormMain::Grid_GroupsClick(TObject*) {
  if (TypesGroupsGridClickDepth > 0) return;
  ++TypesGroupsGridClickDepth;
  KeepViewInStep(Info_Groups);
  --TypesGroupsGridClickDepth;
}

void TFormMain::MI_3264_List32Click(TObject*) {
  // The mode numbers are those PackageListingMode stores: 1 for 32-bit, 2 for 64-bit, 3 for both.
  // The menu goes through the same function as the project road's hook, so the buttons follow in
  // both cases.
  SetBitnessListing(1);
}
void TFormMain::MI_3264_List64Click(TObject*) {
  SetBitnessListing(2);
}
void TFormMain::MI_3264_List3264Click(TObject*) {
  SetBitnessListing(3);
}

