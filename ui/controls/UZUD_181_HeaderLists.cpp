/*
 * Draws two-column owner-drawn list boxes under a header control and derives from them the lists
 * for cabinets, groups, package types and linked items. The base constructor builds the controls
 * and stores the address of one shared draw record in the Tag of both header and list box. A
 * header resize goes through HeaderResized to FitHeaderListSections, which updates the record's
 * divider and repaints; DrawTaggedListItem then reads the same record for each row. The derived
 * kinds add their sections, fill the items with 0x02-separated fields, and some replace the base
 * click handler. RegisterHeaderListClasses links the checked groups to the grid's load and store
 * routines.
 */
#include "ui/controls/UZUD_181_HeaderLists.h"

#include <algorithm>
#include <string_view>

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/SysUtCore.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_lists.h"

namespace {

// Without a 0x03 the find yields npos and substr keeps the whole text. The result is a view into
// the caller's characters, so those must outlive it.
std::string_view CutAtHidden(std::string_view V) {
  return V.substr(0, V.find('\x03'));
}

// The Tag is cast without a check, so a control passed here must hold either 0 or the address of a
// THeaderListDraw in it.
THeaderListDraw* DrawOf(TControl* C) {
  return C ? reinterpret_cast<THeaderListDraw*>(C->Tag) : nullptr;
}

// Draws one line of text, vertically centred and shortened with an ellipsis where it does not fit.
// DT_NOPREFIX keeps an ampersand in a name visible instead of turning it into an underline.
void DrawPart(HDC DC, const Str& Text, const RECT& R, uint32_t Colour) {
  if (Text.Empty() || IsEmptyRect(R)) return;
  SetTextColor(DC, ResolveSysColor(static_cast<int32_t>(Colour)));
  SetBkMode(DC, TRANSPARENT);
  RECT T = R;
  DrawTextA(DC, Text.c_str(), Text.Length(), &T,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
}

const char* const MainCabinet = "Main cabinet";

} // namespace

// For "Docs", "7", "Manuals" joined by 0x02, First becomes "Docs" and Second "Manuals"; the 7 is
// skipped. Second must not be the same object as Text, because it is assigned while A still views
// Text's characters.
void HeaderListItemParts(const Str& Text, Str& First, Str& Second) {
  const std::string_view V = Text.View();
  std::string_view A = FieldView(V, 0, '\x02');
  if (A.empty() && V.find('\x02') != std::string_view::npos) {
    // An empty first field: the rest of the text is the first part.
    A = V.substr(V.find('\x02') + 1);
    // The first part ends at the next separator, so an empty field followed by "Docs" and
    // "Manuals" gives "Docs" alone, with an empty second column.
    A = A.substr(0, A.find('\x02'));
    Second = Str();
  } else {
    Second = Str(CutAtHidden(FieldView(V, 2, '\x02')));
  }
  First = Str(CutAtHidden(A));
}

void DrawTaggedListItem(TWinControl* Control, int32_t Index, const RECT& Rect, UINT State) {
  THeaderListDraw* D = DrawOf(Control);
  if (!D || !Control) return;
  HDC DC = Control->Canvas().Handle;
  if (!DC || IsEmptyRect(Rect)) return;
  Str Text;
  intptr_t Object = 0;
  // An item that cannot be read is still painted as a blank row, so its background and divider
  // line stay in step with the rows around it.
  if (!GetListControlItem(Control, Index, Text, Object)) Text = Str();
  const bool Selected = (State & ODS_SELECTED) != 0;
  TDcState Saved(DC);
  SelectObject(DC, Control->Font().Handle());
  FillRectColor(DC, Rect,
                ResolveSysColor(static_cast<int32_t>(Selected ? D->SelBackColour : D->BackColour)));
  // The clip keeps the glyph, the texts and the divider line of this item from running into
  // neighbouring rows.
  IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
  uint32_t Colour = Selected ? D->SelTextColour : D->TextColour;
  // This comes after the selection colour has been chosen, so an item with an object stays grey
  // even while selected.
  if (Object) Colour = 0x808080;
  const int32_t Divider = Rect.left + D->ColumnDivider;
  if (D->GlyphFlags & CheckGlyphFlag) {
    // The glyph gets at least 12 pixels even when the text indent is smaller: an indent of 20
    // gives a box 20 wide, an indent of 2 one of 12.
    RECT G{Rect.left, Rect.top, Rect.left + std::max(D->TextIndent, 12), Rect.bottom};
    DrawCheckGlyph(DC, G, 8, Selected, D->GlyphFlags);
  }
  Str First, Second;
  HeaderListItemParts(Text, First, Second);
  RECT A{Rect.left + D->TextIndent, Rect.top, Rect.right, Rect.bottom};
  // Leaves two pixels before the divider. The lower bound stops the rectangle from turning inside
  // out: with an indent of 20 and a divider at 10, right becomes 20 rather than 8, the rectangle
  // is empty and DrawPart draws nothing. While the divider is 0 the first column has the whole
  // row.
  if (D->ColumnDivider > 0) A.right = std::max<LONG>(A.left, Divider - 2);
  if (D->FitFirstColumn && D->ColumnDivider > 0) FitTextToWidth(First, A.right - A.left, 0, DC);
  DrawPart(DC, First, A, Colour);
  DrawLineColor(DC, Divider, Rect.top, Divider, Rect.bottom, 0xC0C0C0);
  const RECT B{Divider + 4, Rect.top, Rect.right, Rect.bottom};
  DrawPart(DC, Second, B, Colour);
}

// With a header 300 wide and a first section of 120, the second becomes 180 and the divider 120. A
// first section wider than the header leaves the second 0, not a negative width. Sections after
// the second are not touched.
void FitHeaderListSections(THeaderControl* Header) {
  THeaderListDraw* D = DrawOf(Header);
  if (!D) return;
  THeaderSections& S = Header->Sections();
  if (S.Count() >= 2) S[1]->SetWidth(std::max(Header->Width() - S[0]->Width(), 0));
  if (S.Count() >= 1) D->ColumnDivider = S[0]->Width();
  if (D->List) D->List->Invalidate();
}

// ---- TGrid_HeaderList ----

TGrid_HeaderList::TGrid_HeaderList(TComponent* AOwner) : TPanel(AOwner) {
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  // Keeps the new panel outside the visible area until its user gives it real bounds.
  SetBounds(-1000, -1000, 100, 100);
  SetFlatPanel(this);
  ShowCaption = false;
  InnerPanel = new TPanel(this);
  InnerPanel->SetParent(this);
  SetFlatPanel(InnerPanel);
  InnerPanel->ShowCaption = false;
  InnerPanel->OnPaint = [](TObject*) {};
  InnerPanel->SetAlign(alClient);

  ListBox = new TListBox(this);
  ListBox->SetParent(InnerPanel);
  ListBox->SetAlign(alClient);
  ListBox->SetBorderStyle(bsNone);
  ListBox->Ctl3D = true;
  ListBox->SetExtendedSelect(false);
  SetStandardFont(ListBox);
  // Multiple selection without extended selection lets a plain click toggle one item and leave the
  // others alone. The group and package lists rely on this, as they use the selection as check
  // marks.
  ListBox->SetMultiSelect(true);
  ListBox->ParentCtl3D = false;
  ListBox->SetStyle(lbOwnerDrawFixed);
  ListBox->SetTabOrder(0);
  ListBox->SetItemHeight(ScaleByScreenFactor(14));
  ListBox->OnDrawItem = DrawTaggedListItem;
  ListBox->OnClick = [this](TObject* Sender) { ItemClicked(Sender); };

  Header = new THeaderControl(this);
  Header->SetParent(InnerPanel);
  Header->SetHeight(18);
  Header->SetAlign(alTop);
  SetStandardFont(Header);
  Header->OnResize = [this](TObject*) { HeaderResized(); };
  Header->OnSectionResize = [this](THeaderControl*, THeaderSection*) { HeaderResized(); };

  Draw.Header = Header;
  Draw.List = ListBox;
  // Both Tags point into this object, so the panel has to stay at one address for as long as the
  // controls can draw or resize.
  Header->Tag = reinterpret_cast<intptr_t>(&Draw);
  ListBox->Tag = reinterpret_cast<intptr_t>(&Draw);
}

// Draw is a member and is destroyed before the TPanel base destructor runs. Clearing the Tags
// makes DrawOf return null for a late paint or resize, and the handlers then do nothing.
TGrid_HeaderList::~TGrid_HeaderList() {
  // The children go with the panel; nothing may reach the record after it.
  if (Header) Header->Tag = 0;
  if (ListBox) ListBox->Tag = 0;
}

// Order matters here: the derived class updates its own state first, and the outside hook sees the
// result. The weak reference covers the case where SelectionChanged leads to this list being
// freed.
void TGrid_HeaderList::ItemClicked(TObject* Sender) {
  TWeak<TGrid_HeaderList> Self(this);
  SelectionChanged();
  if (Self && ClickHook) {
    // Calling a copy keeps the handler intact while it runs, even if it replaces ClickHook or
    // frees the list.
    TNotifyEvent H = ClickHook;
    H(Sender);
  }
}

void TGrid_HeaderList::HeaderResized() {
  FitHeaderListSections(Header);
}

THeaderSection* TGrid_HeaderList::AddSection(const char* Caption, int32_t Width) {
  THeaderSection* S = Header->Sections().Add();
  S->SetText(Str(Caption));
  S->SetWidth(Width);
  S->SetAlignment(taCenter);
  S->AllowClick = false;
  return S;
}

// ---- Cabinets ----

TGrid_HeaderList_Cabinets::TGrid_HeaderList_Cabinets(TComponent* AOwner, bool BuildListKind)
    : TGrid_HeaderList(AOwner) {
  // Has to be set before ReloadCabinets at the end of this constructor, which reads it to decide
  // whether to list the main cabinet.
  BuildList = BuildListKind;
  Draw.GlyphFlags = 0x400000A8;
  Draw.FitFirstColumn = 1;
  Draw.SecondOption = 1;
  // With single selection ItemIndex names the selected row, which is what SelectedCabinetIndex and
  // SelectedCabinetId depend on.
  ListBox->SetExtendedSelect(false);
  ListBox->SetMultiSelect(false);
  ListBox->SetItemHeight(15);
  AddSection("Name", 120);
  AddSection("URL", 50);

  BarPanel = new THeaderListBar(this);
  BarPanel->SetParent(this);
  SetFlatPanel(BarPanel);
  BarPanel->SetHeight(25);
  BarPanel->SetAlign(alTop);
  BarPanel->FrameEdges = 0;
  ToolBar = new TToolBar_Bar(BarPanel);
  ToolBar->SetParent(BarPanel);
  ToolBar->SetAlign(alNone);
  ToolBar->SetTop(2);
  ToolBar->SetLeft(0);
  ToolBar->Flat = true;
  ToolBar->SetColor(clBtnFace);
  ToolBar->SetVisible(true);
  BarPanel->ToolBar1 = ToolBar;
  // The image lists are read once, here, so the services must hold them before a cabinet list is
  // created.
  ToolBar->Images = ControlServices.ItemBarEnabledList;
  ToolBar->DisabledImages = ControlServices.ItemBarDisabledList;
  AddButton = ToolBar->AddButton(0, Str("Add cabinet"), [](TObject*) {
    if (ControlServices.AddProjectCabinet) ControlServices.AddProjectCabinet();
  });
  EditButton = ToolBar->AddButton(1, Str("Edit cabinet"), [this](TObject*) {
    // The index is taken at the moment of the click and counts cabinets, not rows: with the main
    // cabinet listed, row 3 passes 2 to the service.
    const int32_t I = SelectedCabinetIndex();
    if (I >= 0 && ControlServices.EditProjectCabinet) ControlServices.EditProjectCabinet(I);
  });
  RemoveButton = ToolBar->AddButton(2, Str("Remove cabinet"), [this](TObject*) {
    const int32_t I = SelectedCabinetIndex();
    if (I >= 0 && ControlServices.RemoveProjectCabinet) ControlServices.RemoveProjectCabinet(I);
  });
  EditButton->SetEnabled(false);
  RemoveButton->SetEnabled(false);
  ToolBar->SetBorderWidth(0);
  ToolBar->ButtonWidth = 22;
  ToolBar->ButtonHeight = 22;
  ToolBar->SetHeight(22);
  for (int32_t I = 0; I < ToolBar->ButtonCount(); ++I)
    if (TToolButton* B = ToolBar->Buttons(I)) B->SetWidth(22);
  FitToolBarWidth(ToolBar);
  ReloadCabinets();
}

// Each row becomes file name, cabinet id and URL, in the order that drawing and CabinetIdAt
// expect; reordering the map would show the ids or break the lookup. Without a table stream only
// the main cabinet, if listed, remains. A caller wanting a selected row afterwards can use
// SelectCabinetById, which also updates the buttons.
void TGrid_HeaderList_Cabinets::ReloadCabinets() {
  TStrings& Items = ListBox->Items();
  Items.BeginUpdate();
  Items.Clear();
  if (TMFldStream* T = Info_AdditionalCabs.Stream.get()) {
    static const TMapFld Map[3] = {{"@FLD@FileOut"}, {"@FLD@CabinetId"}, {"@FLD@URL"}};
    FillStringsFromTable(*T, Items, Map, 0, nullptr, 2);
  }
  // Inserted after the fill so that it lands in row 0. It has no second field, so CabinetIdAt
  // reports 0 for it.
  if (!BuildList) Items.Insert(0, Str(MainCabinet));
  Items.EndUpdate();
}

// With the main cabinet listed, row 0 gives -1, row 1 gives 0 and no selection gives -2, so
// callers test for >= 0 rather than compare with -1.
int32_t TGrid_HeaderList_Cabinets::SelectedCabinetIndex() {
  const int32_t I = ListBox->ItemIndex();
  return BuildList ? I : I - 1;
}

int32_t TGrid_HeaderList_Cabinets::CabinetIdAt(int32_t Index) {
  TStrings& Items = ListBox->Items();
  if (Index < 0 || Index >= Items.Count()) return 0;
  // The named copy keeps the characters alive for the view that FieldView returns.
  const Str Text = Items[Index];
  return StrToIntDefEx(Str(FieldView(Text.View(), 1, '\x02')), 0);
}

void TGrid_HeaderList_Cabinets::SelectCabinetById(int32_t Id) {
  const int32_t N = ListBox->Items().Count();
  if (N == 0) return;
  int32_t Found = 0;
  for (int32_t I = 0; I < N; ++I)
    if (CabinetIdAt(I) == Id) {
      Found = I;
      break;
    }
  ListBox->SetItemIndex(Found);
  // Setting the index from code raises no click, so the button states are brought up to date by
  // hand.
  SelectionChanged();
}

void TGrid_HeaderList_Cabinets::SelectionChanged() {
  const bool On = SelectedCabinetIndex() >= 0;
  EditButton->SetEnabled(On);
  RemoveButton->SetEnabled(On);
}

void TGrid_HeaderList_Cabinets::InvalidateBar() {
  BarPanel->Invalidate();
}

TGrid_HeaderList_Cabinets_BuildList::TGrid_HeaderList_Cabinets_BuildList(TComponent* AOwner)
    : TGrid_HeaderList_Cabinets(AOwner, true) {
  // Without a state glyph the text needs no room on its left, hence the small indent that follows.
  Draw.GlyphFlags = 0;
  Draw.TextIndent = 2;
  ListBox->SetItemHeight(ScaleByScreenFactor(16));
  BarPanel->SetHeight(26);
  BarPanel->FrameEdges = 130;
  ToolBar->SetTop(3);
  AddButton->SetVisible(false);
  RemoveButton->SetVisible(false);
  // Fitted again because the base constructor fitted the bar while all three buttons were visible;
  // just the edit button is left.
  FitToolBarWidth(ToolBar);
}

// ---- Groups ----

TGrid_GroupsList::TGrid_GroupsList(TComponent* AOwner, bool SkipBaseKind)
    : TGrid_HeaderList(AOwner) {
  SkipBase = SkipBaseKind;
  AddSection("Name", 113);
  AddSection("Description", 50);
  // Replaces the base handler, so a click in a group list reaches CheckedChanged and does not pass
  // through ItemClicked, SelectionChanged or ClickHook.
  ListBox->OnClick = [this](TObject*) { CheckedChanged(); };
}

void TGrid_GroupsList::FillGroups(TMainStream_Info& Table, bool Sorted) {
  TStrings& Items = ListBox->Items();
  Items.BeginUpdate();
  Items.Clear();
  if (TMFldStream* T = Table.Stream.get()) {
    TRowFilter Filter;
    if (SkipBase) {
      const int32_t NameField = T->FieldIndexByName(Str("Name"));
      Filter = [NameField](const TMFldStream& Tb, int32_t Row) {
        // A table without a Name field keeps all its rows, since there is nothing to compare with.
        return NameField < 0 || !SameStr(Tb.GetString(NameField, Row), Str("BASE"));
      };
    }
    FillStringsFromTable(*T, Items, MapNameValueDesc, 0, Filter, 2);
  }
  Items.EndUpdate();
  ListBox->SetSorted(Sorted);
}

// Passes the current sort setting back in, so a reload does not change it.
void TGrid_GroupsList::ReloadGroups() {
  FillGroups(Info_Groups, ListBox->Sorted());
}

// The walk goes over the items, not the list, so a listed name that has no item is dropped
// silently and will be missing from GetCheckedGroups.
void TGrid_GroupsList::SetCheckedGroups(const Str& List) {
  TTknInfo Info;
  Info.Delimiter = Str(";");
  TStrings& Items = ListBox->Items();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    const Str Text = Items[I];
    std::string_view Name = FieldView(Text.View(), 0, '\x02');
    if (Name.empty()) Name = FieldView(Text.View(), 1, '\x02');
    const bool On = !Name.empty() && FindTokenItem(List, Str(Name), 0, Info) >= 0;
    ListBox->SetSelected(I, On);
  }
}

// Names come out in item order, not in the order they were set: checking "C;A" in a list of A, B,
// C returns "A;C". With nothing selected the result is empty.
Str TGrid_GroupsList::GetCheckedGroups() {
  std::string Out;
  bool Any = false;
  TStrings& Items = ListBox->Items();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    if (!ListBox->Selected(I)) continue;
    if (Any) Out += ';';
    Any = true;
    const Str Text = Items[I];
    Out += FieldView(Text.View(), 0, '\x02');
  }
  return Str(std::string_view(Out));
}

// With marks, "A;?B ;;C" gives the items A, B and C with A and C selected. Without marks blanks
// and a "?" stay part of the name and nothing is selected.
void TGrid_GroupsList::SetGroupsText(const Str& List, bool WithMarks) {
  TStrings& Items = ListBox->Items();
  std::vector<bool> Marked;
  Items.BeginUpdate();
  Items.Clear();
  std::string_view V = List.View();
  for (;;) {
    const size_t P = V.find(';');
    std::string_view Name = V.substr(0, P);
    if (WithMarks) {
      while (!Name.empty() && static_cast<unsigned char>(Name.back()) <= ' ') Name.remove_suffix(1);
      const bool Question = !Name.empty() && Name.front() == '?';
      if (Question) Name.remove_prefix(1);
      if (!Name.empty()) {
        Items.Add(Str(Name));
        Marked.push_back(!Question);
      }
    } else if (!Name.empty()) {
      Items.Add(Str(Name));
      Marked.push_back(false);
    }
    // The piece after the last separator has been handled by now, so the loop ends here; an empty
    // list passes through once and adds nothing.
    if (P == std::string_view::npos) break;
    V.remove_prefix(P + 1);
  }
  Items.EndUpdate();
  // Marked has one entry per added item in the order of adding, so the indexes match only while
  // the list box is unsorted.
  for (size_t I = 0; I < Marked.size(); ++I)
    ListBox->SetSelected(static_cast<int32_t>(I), Marked[I]);
}

TGrid_GroupsList_Current::TGrid_GroupsList_Current(TComponent* AOwner, bool SkipBaseKind)
    : TGrid_GroupsList(AOwner, SkipBaseKind) {
  // Called from here the reload is this class's; the override of the
  // uninstall kind only adds a change report, which no binding hears yet.
  TGrid_GroupsList_Current::ReloadGroups();
}

TGrid_GroupsList_UninstallCustomGroups::TGrid_GroupsList_UninstallCustomGroups(TComponent* AOwner)
    : TGrid_GroupsList_Current(AOwner, true) {
  Header->Sections()[0]->SetWidth(200);
}

void TGrid_GroupsList_UninstallCustomGroups::CheckedChanged() {
  FieldChanged(this, 0);
}

void TGrid_GroupsList_UninstallCustomGroups::ReloadGroups() {
  // The refill clears the checks and the store that follows writes them:
  // the groups still listed keep theirs, or the setting would be wiped.
  const Str Checked = GetCheckedGroups();
  // The qualified name runs the inherited refill; a plain call would come back to this override
  // without end.
  TGrid_GroupsList_Current::ReloadGroups();
  SetCheckedGroups(Checked);
  // Reported last so that the store reads the restored checks. If A and B were checked and B has
  // left the table, "A" is what gets stored.
  FieldChanged(this, 0);
}

// ---- Package types ----

TGrid_3264List::TGrid_3264List(TComponent* AOwner) : TGrid_HeaderList(AOwner) {
  AddSection("Package types", 600);
  ListBox->Items().Add(Str("32bit package"));
  ListBox->Items().Add(Str("64bit package"));
  // With a single column the header serves no purpose, so it is reduced to one pixel.
  Header->SetHeight(1);
  ListBox->OnClick = [](TObject*) {};
}

// Because 0 selects the 32-bit item, it reads back as 1, while 1, 2 and 3 read back unchanged.
// Higher bits are ignored: 4 selects nothing and reads back as 0.
void TGrid_3264List::SetPackageTypes(int32_t Value) {
  ListBox->SetSelected(0, (Value & 1) != 0 || Value == 0);
  ListBox->SetSelected(1, (Value & 2) != 0);
}

int32_t TGrid_3264List::GetPackageTypes() {
  return (ListBox->Selected(0) ? 1 : 0) + (ListBox->Selected(1) ? 2 : 0);
}

// ---- Linked items ----

TGrid_HCFilesList::TGrid_HCFilesList(TComponent* AOwner) : TGrid_HeaderList(AOwner) {
  AddSection("Folder", 200);
  AddSection("Name", 50);
  // FitHeaderListSections gives the second section all the room the first leaves, so this third
  // one starts at or beyond the header's right edge, and no item text is drawn for it.
  AddSection("Ix", 50);
  ListBox->OnClick = [this](TObject*) { FieldChanged(this, 0); };
  ListBox->SetExtendedSelect(false);
  ListBox->SetMultiSelect(false);
  Draw.GlyphFlags = 0x400000A8;
}

void TGrid_HCFilesList::SetColumnCaptions(const Str& First, const Str& Second) {
  THeaderSections& S = Header->Sections();
  S[0]->SetText(First);
  S[1]->SetText(Second);
}

void TGrid_HCFilesList::SetItems(const TStrings& Strings) {
  ListBox->Items().Assign(Strings);
  // Selecting from code raises no click, so the change is reported explicitly on the next line,
  // once the first item is the current one.
  ListBox->SetItemIndex(0);
  FieldChanged(this, 0);
}

// Returns the full item text with its separators and undrawn fields, so the caller can take a key
// from it. No selection or an empty list gives an empty string.
Str TGrid_HCFilesList::GetSelectedItem() {
  const int32_t I = ListBox->ItemIndex();
  if (I < 0 || I >= ListBox->Items().Count()) return Str();
  return ListBox->Items()[I];
}

void RegisterHeaderListClasses() {
  // The checked groups are a language-neutral [section] key: names
  // separated by ";".
  RegisterGridLoadRoutine(TGridLoadRoutine::LoadGroupsList, [](void* C, TCellKeyBinding& B) {
    // The void pointer must have been made from a TControl pointer, as it is cast back to exactly
    // that type before the dynamic cast. A control of another class is left alone.
    if (auto* L = dynamic_cast<TGrid_GroupsList*>(static_cast<TControl*>(C)))
      L->SetCheckedGroups(ReadNeutralText(L, B));
  });
  RegisterGridStoreRoutine(
      TGridStoreRoutine::StoreGroupsList, [](void* C, TCellKeyBinding& B, int32_t) {
        if (auto* L = dynamic_cast<TGrid_GroupsList*>(static_cast<TControl*>(C)))
          WriteNeutralText(L, B, L->GetCheckedGroups());
      });
  RegisterGridControlClass(
      TGridControlKind::TGrid_GroupsList_UninstallCustomGroups,
      [](TComponent* O) -> TControl* { return new TGrid_GroupsList_UninstallCustomGroups(O); });
}
