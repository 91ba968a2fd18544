// The properties panel base: frame, show, loading with mixed marks, the
// store protocol, the buttons and the name/value grids.
#include "ui/panels/UZUD_181_Properties_All.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/vcl/Spin.h"

namespace {

// Posted to the panel: the immediate apply of a change, after the
// editor's change event has returned.
constexpr UINT WM_PANEL_APPLY = WM_APP + 0x2101;

// Font colour that marks an editor whose selected rows hold different values; the Mixed...
// functions return 0 for values that agree, and ClearMixedMark sets 0 again.
constexpr TColor MixedGrey = 0x808080;
// Size of one face inside the face bitmap as well as of the button itself, so DrawButton relies on
// these numbers for its source rectangle.
constexpr int32_t ButtonWidth = 75, ButtonHeight = 21;

bool SameTextCI(const Str& A, const Str& B) {
  return A.Length() == B.Length() && _stricmp(A.c_str(), B.c_str()) == 0;
}

// "Main" CR LF "Install mode" ...: the fixed order of the page tabs.
const Str& AllPageTabs() {
  // Built once, on the first call. The break goes in front of each name but the first, so nine
  // names get eight breaks and no empty last line.
  static const Str All = [] {
    Str S;
    for (int I = 0; I < 9; ++I) {
      if (I) S += "\r\n";
      S += TPropertiesPanel::PageNames[I];
    }
    return S;
  }();
  return All;
}

// Gives empty text for a missing control, for no current tab and for an index past the end;
// callers read empty as "no tab is current".
Str SelectedTabCaption(TTabControl* Tabs) {
  if (!Tabs) return Str();
  const int32_t I = Tabs->TabIndex();
  if (I < 0 || I >= Tabs->Tabs().Count()) return Str();
  return Tabs->Tabs()[I];
}

// Raised for a scope; lowered also when an exception passes.
struct TLockScope {
  // References, so both counters must outlive the scope. Being counters and not flags, they let
  // scopes nest: an inner scope ending leaves the outer lock still raised.
  int32_t& A;
  int32_t& B;
  TLockScope(int32_t& X, int32_t& Y) : A(X), B(Y) {
    ++A;
    ++B;
  }
  ~TLockScope() {
    --A;
    --B;
  }
};

// The buttons of the bar. Embedded panels paint them from the main
// window's button faces; floating ones keep the standard look.
class TPanelButton : public TBitBtn {
public:
  TPanelButton(TComponent* AOwner, bool Yellow) : TBitBtn(AOwner), FYellow(Yellow) {}
  // Starts true for each button; DockInFloatingForm clears it, after which DrawButton falls back
  // to the base class.
  bool OwnerPainted = true;

protected:
  // The button class paints at once when the button is enabled or
  // disabled; Apply flips both after every store, so the paint waits for
  // the message loop (SetEnabled has invalidated the button already).
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_ENABLE) {
      Invalidate();
      Message.Result = 0;
      return;
    }
    TBitBtn::WndProc(Message);
  }
  void DrawButton(const DRAWITEMSTRUCT& Item) override {
    const TMemBitmap* Face =
        FYellow ? ControlServices.ButtonBitmapYellow : ControlServices.ButtonBitmapRed;
    // Without a usable face bitmap the base class draws instead, so a button still appears when
    // ControlServices has supplied no faces.
    if (!OwnerPainted || !Face || !Face->DC) {
      TBitBtn::DrawButton(Item);
      return;
    }
    const RECT& R = Item.rcItem;
    const bool Disabled = (Item.itemState & ODS_DISABLED) != 0;
    const bool Pressed = (Item.itemState & ODS_SELECTED) != 0;
    // The faces lie side by side in the bitmap: normal at 0, pressed at 75, disabled at 150.
    // Disabled is tested first and so wins over pressed.
    const int32_t X = Disabled ? 2 * ButtonWidth : Pressed ? ButtonWidth : 0;
    StretchBlt(Item.hDC, R.left, R.top, R.right - R.left, R.bottom - R.top, Face->DC, X, 0,
               ButtonWidth, ButtonHeight, SRCCOPY);
    SetBkMode(Item.hDC, TRANSPARENT);
    SetTextColor(Item.hDC, Disabled ? MixedGrey : FYellow ? 0x000000 : 0xFFFFFF);
    // The font that was in the device context is kept and selected again after the text, so the
    // button's font does not stay selected in a context that belongs to the caller.
    HFONT Old = static_cast<HFONT>(SelectObject(Item.hDC, Font().Handle()));
    RECT T = R;
    const Str C = Caption();
    DrawTextA(Item.hDC, C.c_str(), C.Length(), &T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(Item.hDC, Old);
    if (Item.itemState & ODS_FOCUS) {
      RECT F = R;
      InflateRect(&F, -3, -3);
      DrawFocusRect(Item.hDC, &F);
    }
  }

private:
  bool FYellow;
};

} // namespace

// These names are keys as well as captions: they name the notebook pages, ShowTab looks them up,
// and PageTabChange passes the tab's caption to the notebook. A changed name must change in the
// ShowTabForSet calls too. The order decides where ShowTab inserts a tab.
const char* const TPropertiesPanel::PageNames[9] = {"Main",    "Install mode", "Folder",
                                                    "Groups",  "Conditions",   "Special",
                                                    "Dialogs", "About",        "Cabinet"};

// ---- Locks and preferences ----

void RaiseMainLoadLock() {
  ++ControlServices.MainLoadLock;
}
void LowerMainLoadLock() {
  --ControlServices.MainLoadLock;
}
bool PanelsAlwaysUseApply() {
  return ControlServices.PrefAlwaysUseApply && ControlServices.PrefAlwaysUseApply();
}

// ---- Construction ----

TPropertiesPanel::TPropertiesPanel(TComponent* AOwner) : TPanel(AOwner) {
  // A panel floats when it has no owner or when its owner carries the marker in Tag; otherwise it
  // is embedded. Much of the later behaviour, such as immediate apply and the buttons shown, hangs
  // on this one choice.
  Floating = !AOwner || AOwner->Tag == FloatingHostMarker;
  Embedded = !Floating;
  PanelColor = Floating ? clBtnFace : EmbeddedPanelColor;
  ShowCaption = false;
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetBorderStyle(bsNone);
  SetColor(PanelColor);
  if (auto* Host = dynamic_cast<TWinControl*>(AOwner)) SetParent(Host);
}

// The grid refers to ValueGridInfo, a member that is gone once this destructor ends, so the rows
// are released first. The test skips a grid that was never made or that now uses another record.
TPropertiesPanel::~TPropertiesPanel() {
  if (ValueGrid && GridInfoOf(ValueGrid) == &ValueGridInfo) ReleaseGridRows(ValueGrid);
}

// The controls must exist before the font is applied, since the font walk visits the control tree,
// and before docking, which moves the button bar and hands the buttons to the form.
void TPropertiesPanel::AfterConstruction() {
  CreateControls();
  Created = true;
  // A panel made after the environment font was applied (made on first
  // show, or a floating one) shows the project's characters too.
  if (ControlServices.GlobalFontInfo) ApplyEnvironmentFont(ControlServices.GlobalFontInfo());
  // Lists are filled here only when the window handle already exists; otherwise ShowProperties
  // does it on the first show. The flag goes up before the call, so whichever comes first is the
  // only one to fill them.
  if (HandleAllocated() && !ListsFilled) {
    ListsFilled = true;
    FillLists();
  }
  if (Floating) {
    // The host is the Pnl_GRID of this show's own form.
    if (auto* Host = dynamic_cast<TControl*>(Owner()))
      FloatingForm = dynamic_cast<TProperties_All*>(Host->Parent());
    // Does nothing when no form was found above; CreatePanelFor then sets the form and docks the
    // panel itself.
    DockInFloatingForm();
  }
}

// Walks the control tree from Control down. The root is given the font whatever its ParentFont
// says; a child that follows its parent is skipped, yet its own children are still visited. An
// empty name in Info leaves the face alone and changes only the character set.
void ApplyFontToControlTree(TControl* Control, const TFontNameCharsetInfo& Info) {
  const auto Charset = static_cast<uint8_t>(Info.Charset & 0xFF);
  // Controls that keep their parent's font follow it; the others are given it.
  std::function<void(TControl*, bool)> Apply = [&](TControl* C, bool Own) {
    if (!C) return;
    if (Own || !C->ParentFont()) {
      if (!Info.Name.Empty()) C->Font().SetName(Info.Name);
      C->Font().SetCharset(Charset);
    }
    if (auto* W = dynamic_cast<TWinControl*>(C))
      for (int32_t I = 0; I < W->ControlCount(); ++I) Apply(W->Controls(I), false);
    C->Invalidate();
  };
  Apply(Control, true);
}

void TPropertiesPanel::ApplyEnvironmentFont(const TFontNameCharsetInfo& Info) {
  ApplyFontToControlTree(this, Info);
}

// The edit table counts as having rows even when it is empty; another table needs at least one
// selected row in the current view. View must therefore be set before this call. An embedded panel
// becomes visible on HasRows or on sfKeepVisible.
bool TPropertiesPanel::BindGrid(TMainStream_Info* ATable) {
  HasRows = ATable && (ATable == &EditTable || (ATable->Views[View].SelDataRows.RowCount >= 1));
  return HasRows;
}

// Builds the nesting that the layout depends on: the page tabs hold the button bar at the top and
// the notebook below it, and the notebook's first page holds the language tabs above the panel
// with the value grid.
void TPropertiesPanel::CreateControls() {
  Tag = PropertiesPanelMarker;
  PageTabs = new TPropTabControl(this);
  PageTabs->SetParent(this);
  PageTabs->SetAlign(alClient);
  PageTabs->SetTabHeight(19);
  PageTabs->ColorScheme = PageColorIndex;
  PageTabs->SetColor(PanelColor);
  PageTabs->OnChange = [this](TObject* S) { PageTabChange(S); };

  ButtonBar = new TPanel(this);
  ButtonBar->SetParent(PageTabs);
  SetFlatPanel(ButtonBar);
  ButtonBar->ShowCaption = false;
  ButtonBar->SetHeight(22);
  ButtonBar->SetAlign(alTop);
  ButtonBar->SetColor(PanelColor);
  // Hidden until ShowButtonBar decides, on each show, whether this panel needs buttons.
  ButtonBar->SetVisible(false);
  ButtonBar->OnResize = [this](TObject* S) { ButtonBarResize(S); };
  const char* Captions[3] = {"&Ok", "&Cancel", "&Apply"};
  TBitBtn** Slots[3] = {&BtnOk, &BtnCancel, &BtnApply};
  for (int I = 0; I < 3; ++I) {
    auto* B = new TPanelButton(this, I == 1);
    B->SetParent(ButtonBar);
    B->SetBounds(0, 0, ButtonWidth, ButtonHeight);
    B->SetCaption(Str(Captions[I]));
    SetStandardFont(B);
    *Slots[I] = B;
  }
  BtnOk->OnClick = [this](TObject* S) { OkClick(S); };
  BtnCancel->OnClick = [this](TObject* S) { CancelClick(S); };
  BtnApply->OnClick = [this](TObject* S) { ApplyClick(S); };

  Notebook = new TNotebook(this);
  Notebook->SetParent(PageTabs);
  Notebook->SetAlign(alClient);
  // One page for each name, in the same order, so Page(0) below is the "Main" page.
  for (const char* Name : PageNames) Notebook->Pages().Add(Str(Name));
  TWinControl* MainPage = Notebook->Page(0);

  LanguageTabs = new TPropTabControl(this);
  LanguageTabs->SetParent(MainPage);
  LanguageTabs->SetAlign(alTop);
  if (ControlServices.InitStandardTabControl) ControlServices.InitStandardTabControl(LanguageTabs);
  LanguageTabs->SetTabHeight(18);
  LanguageTabs->SetHeight(18);
  LanguageTabs->SetVisible(false);
  LanguageTabs->OnChange = [this](TObject* S) { LanguageTabChange(S); };

  MainPagePanel = new TPanel(this);
  MainPagePanel->SetParent(MainPage);
  SetFlatPanel(MainPagePanel);
  MainPagePanel->ShowCaption = false;
  MainPagePanel->SetAlign(alClient);
  if (Floating) MainPagePanel->SetBevelOuter(bvLowered);
  MainPagePanel->OnResize = [this](TObject* S) { MainPageResize(S); };

  ValueGrid = CreateValueGrid(MainPagePanel, &ValueGridInfo);
  // The record is a member and its address travels in the Tag of the language tabs. AfterShow
  // casts it back and checks Grid before it touches the tab font.
  LanguageTabsRecord.Grid = ValueGrid;
  LanguageTabs->Tag = reinterpret_cast<intptr_t>(&LanguageTabsRecord);

  GridEdit = new TGrid_Edit(this);
  GridEdit->SetParent(MainPagePanel);
  GridEdit->SetVisible(false);

  ArgumentsEdit = new TEdit(this);
  ArgumentsEdit->SetParent(MainPagePanel);
  ArgumentsEdit->SetVisible(false);
  if (ControlServices.PanelPopupMenu)
    ArgumentsEdit->SetPopupMenu(ControlServices.PanelPopupMenu("PU_Props_Link_Arguments"));
  ArgumentsEdit->OnChange = [this](TObject* S) { ArgumentsChange(S); };

  LinkedVariableEdit = new TEdit(this);
  LinkedVariableEdit->SetParent(MainPagePanel);
  LinkedVariableEdit->SetVisible(false);
  LinkedVariableEdit->OnChange = [this](TObject* S) { LinkedVariableChange(S); };
}

// Info is handed over by pointer and must live as long as the grid uses it. The scroll handler
// lays out the columns of its own grid; only for the value grid does it also remember the current
// row group.
TDrawGrid* TPropertiesPanel::CreateValueGrid(TWinControl* Host, TGrid_Info* Info) {
  auto* Grid = new TDrawGrid(this);
  Grid->SetParent(Host);
  InitPropertyGrid(Grid, Info);
  Grid->Options =
      goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSizing | goThumbTracking;
  SetStandardFont(Grid);
  Grid->OnTopLeftChanged = [this, Grid](TObject* S) {
    LayoutGridColumns(Grid);
    if (Grid == ValueGrid) ValueGridTopLeftChanged(S);
  };
  if (ControlServices.InstallStandardGridHandlers)
    ControlServices.InstallStandardGridHandlers(Grid);
  return Grid;
}

// Moves the button bar from the page tabs to the panel's bottom edge and gives the form pointers
// to the panel and its buttons. Without a form it leaves the embedded layout as it is.
void TPropertiesPanel::DockInFloatingForm() {
  TProperties_All* Form = FloatingForm.Get();
  if (!Form) return;
  SetAlign(alClient);
  ButtonBar->SetParent(this);
  ButtonBar->SetAlign(alBottom);
  ButtonBar->SetHeight(30);
  ButtonBar->SetColor(PanelColor);
  for (TBitBtn* B : {BtnOk, BtnCancel, BtnApply}) {
    B->SetTop(6);
    // The cast holds because CreateControls makes these three buttons as TPanelButton.
    static_cast<TPanelButton*>(B)->OwnerPainted = false;
  }
  Form->Panel = this;
  Form->BtnOk = BtnOk;
  Form->BtnCancel = BtnCancel;
  Form->BtnApply = BtnApply;
}

// ---- Slots with a base behaviour ----

void TPropertiesPanel::AfterShow() {
  auto* Record = reinterpret_cast<TLangTabsRecord*>(LanguageTabs ? LanguageTabs->Tag : 0);
  if (Record && Record->Grid) ApplyTabFontCharset(LanguageTabs, 32753);
}

// Tabs are added in row order, so a tab's index is also its row in the language stream;
// TabLanguage depends on that. The change handler runs at the end even with no tabs, which
// refreshes the value grid.
void TPropertiesPanel::ReloadLanguageTabs() {
  if (!LanguageTabs) return;
  LanguageTabs->Tabs().Clear();
  if (Info_ProjectLangs.Stream) {
    TMFldStream& L = *Info_ProjectLangs.Stream;
    for (int32_t R = 0; R < L.RowCount(); ++R) LanguageTabs->Tabs().Add(L.GetString(0, R));
  }
  if (LanguageTabs->Tabs().Count() > 0 && LanguageTabs->TabIndex() < 0)
    LanguageTabs->SetTabIndex(0);
  LanguageTabChange(LanguageTabs);
}

// Column 0 of the language stream supplies the tab's caption and column 1 the value returned here.
// Empty text means that no language is chosen or that the index lies outside the stream.
Str TPropertiesPanel::TabLanguage(TTabControl* Tabs) {
  if (!Tabs || !Info_ProjectLangs.Stream) return Str();
  const int32_t I = Tabs->TabIndex();
  if (I < 0 || I >= Info_ProjectLangs.Stream->RowCount()) return Str();
  return Info_ProjectLangs.Stream->GetString(1, I);
}

// ---- Selection and show ----

void TPropertiesPanel::BeginSelection(TMainStream_Info* ATable, int32_t AView) {
  // A change still waiting for its immediate apply belongs to the rows it
  // was made for: store it before the selection moves.
  RunPendingApply();
  // While Loading is set, MarkChanged ignores what the editors report. ShowForSelection and
  // ShowProperties lower it at their end.
  Loading = true;
  Table = ATable;
  View = AView;
  // Reset before the null test, so a call without a table leaves an empty selection and not the
  // flags of the last one.
  SomeSelected = SeveralSelected = false;
  ViewRowCount = 0;
  ViewEmpty = true;
  if (!ATable) return;
  if (ATable == &EditTable) {
    ViewRowCount = ATable->Stream ? ATable->Stream->RowCount() : 0;
    ViewEmpty = ViewRowCount < 1;
    Validation = TPanelValidation();
    // The edit table has no selection of its own: the record stands on row 0, and SeveralSelected
    // stays false however many rows there are.
    Validation.FirstRow = Validation.LastRow = CurrentRow = 0;
    SomeSelected = ViewRowCount >= 1;
    return;
  }
  ViewRowCount = GetViewRowCount(*ATable, AView);
  ViewEmpty = ViewRowCount < 1;
  Validation = TPanelValidation();
  const TViewRowList& Sel = ATable->Views[AView].SelDataRows;
  Validation.FirstRow = Sel.First;
  Validation.LastRow = Sel.Last;
  CurrentRow = Sel.First;
  SomeSelected = Sel.RowCount >= 1;
  // From two rows on, the mixed-value scans run and immediate apply is off, so changes wait for
  // the Apply button.
  SeveralSelected = Sel.RowCount >= 2;
}

// For an embedded panel the result says that there was something to show; for a floating one it
// says that the user left with Ok. A floating panel blocks here in ShowModal until a button sets
// the modal result.
bool TPropertiesPanel::ShowForSelection(TMainStream_Info* ATable, int32_t AView,
                                        const TPanelValidation* AValidation, uint32_t Colours,
                                        uint32_t Flags, const TPropertySet& Set) {
  BeginSelection(ATable, AView);
  bool Ok = ATable && (ATable == &EditTable || (SomeSelected && !ViewEmpty));
  if (Ok) {
    ShowProperties(ATable, Set, AValidation, Colours, Flags);
    if (Embedded) {
      if ((Flags & sfKeepVisible) || HasRows) SetVisible(true);
    } else if (TProperties_All* Form = FloatingForm.Get()) {
      SetVisible(true);
      Form->SetCaption(WindowCaption);
      Ok = Form->ShowModal() == mrOk;
    } else {
      Ok = false;
    }
  } else {
    // Nothing to show: the panel hides, unless the caller asked for it to stay visible while
    // empty.
    SetVisible((Flags & sfKeepVisible) != 0);
  }
  Loading = false;
  return Ok;
}

// The order matters: the set and flags come first because the buttons and tabs read them, the rows
// are attached before values are loaded into their editors, and the height is fitted once tabs and
// values are in place.
void TPropertiesPanel::ShowProperties(TMainStream_Info* ATable, const TPropertySet& Set,
                                      const TPanelValidation* AValidation, uint32_t Colours,
                                      uint32_t Flags) {
  PageColorIndex = Colours & 0xFF;
  // The low byte colours the pages and the next byte the inner parts: 0x0203 gives page index 3
  // and inner index 2.
  InnerColorIndex = (Colours >> 8) & 0xFF;
  PageTabs->ColorScheme = PageColorIndex;
  // Taken before the strip changes, so that the show can tell later whether the tab the user was
  // on is still there.
  const Str RememberedTab = SelectedTabCaption(PageTabs);

  Table = ATable;
  Applicable = Set;
  ShownApplicable = Set;
  ShowFlags = Flags;
  PageTabs->SetTabHeight((Flags & sfFlatPageTabs) ? 1 : 19);

  // The panel's own record was just taken from the selection (the kind's
  // PrepareSelection sets its callback again).
  if (!AValidation)
    Validation = TPanelValidation();
  else if (AValidation != &Validation)
    Validation = *AValidation;

  ResetChanged(Set, Flags);

  PageTabs->SetVisible(false);
  ReleaseGridRows(ValueGrid);
  ShowButtonBar();

  if (!ListsFilled) {
    ListsFilled = true;
    FillLists();
  }
  PrepareSelection();
  LayoutValueGrid();
  ApplyColors();

  ValueGridInfo.OnRefreshCell = RefreshCellByMask;
  RefreshGridRows(ValueGrid);
  PageTabs->SetVisible(true);
  PageTabs->Invalidate();

  if (Floating) ReloadLanguageTabs();

  {
    // Filling an editor fires its change event. LoadLock makes the ChangeMarker handlers return at
    // once, so loaded values are not taken for the user's changes and keep their mixed marks.
    TLockScope Locks(ControlServices.MainLoadLock, LoadLock);
    LoadValues();
  }

  ControlServices.CommonItemPropertiesShown = Applicable.Meets({0, 1, 2, 3, 11, 14});

  ShowTabForSet("Groups", {14});
  ShowTabForSet("Folder", {11});
  ShowTabForSet("Conditions", {1, 2, 3});
  ShowTabForSet("Special", {4, 5, 6, 23, 26, 44, 52, 56});
  ShowTabForSet("Dialogs", {57, 58, 59, 60, 61, 62});
  ShowTabForSet("Install mode", {0});
  ShowTabForSet("Cabinet", {64});

  FitToContent();
  StoreAllApplicable = (Flags & sfStoreAllApplicable) != 0;

  // When the remembered tab has gone, another may have become current without a click, so the
  // notebook is switched to it here.
  if (!RememberedTab.Empty() && !PropTabExists(PageTabs, RememberedTab)) PageTabChange(PageTabs);

  if (Floating) {
    if (TProperties_All* Form = FloatingForm.Get()) {
      const int32_t W = ScaleByScreenFactor(PropTabCount(PageTabs) < 3 ? 344 : 444);
      RECT Old = Form->BoundsRect();
      // W is a client width; the frame's share is added so that the inside of the form really gets
      // it.
      const int32_t Extra = Form->Width() - Form->ClientWidth();
      RECT New{Old.left, Old.top, Old.left + W + Extra, Old.top + Form->Height()};
      // Kept inside the work area, as near the old place as it fits.
      RECT Work{};
      SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
      // Right and bottom are corrected first, left and top last, so a form larger than the work
      // area still shows its upper left corner. A form from 900 to 1250 in a work area ending at
      // 1000 moves by -250 and then spans 650 to 1000.
      if (New.right > Work.right) OffsetRect(&New, Work.right - New.right, 0);
      if (New.bottom > Work.bottom) OffsetRect(&New, 0, Work.bottom - New.bottom);
      if (New.left < Work.left) OffsetRect(&New, Work.left - New.left, 0);
      if (New.top < Work.top) OffsetRect(&New, 0, Work.top - New.top);
      Form->SetBoundsRect(New);
    }
  }

  if (!FirstShowDone) {
    FirstShowDone = true;
    PageTabChange(PageTabs);
  }
  AfterShow();
  // An empty applicable set hides the panel and clears HasRows, whatever was loaded before.
  const bool Show = !Applicable.IsEmpty();
  SetVisible(Show);
  if (Show)
    Invalidate();
  else
    HasRows = false;
  Loading = false;
}

// With sfStartChanged the whole set counts as changed from the start: Apply is enabled at once,
// and WantStore agrees for any group that meets the set.
void TPropertiesPanel::ResetChanged(const TPropertySet& Set, uint32_t Flags) {
  Changed = (Flags & sfStartChanged) ? Set : TPropertySet();
  UpdateButtons();
}

// Without a "Main" tab the height stays at 140; with one it is built up from the value grid's
// rows. For a floating panel the result becomes the form's client height and also bounds how small
// the form may be dragged.
void TPropertiesPanel::FitToContent() {
  int32_t H = 140;
  if (PropTabExists(PageTabs, Str("Main"))) {
    Str Group, RowCaption;
    GetGridCurrentRowCaptions(ValueGrid, Group, RowCaption);
    if (!Group.Empty()) CurrentRowCaption = Group;
    H = ValueGridInfo.RowsHeight;
    FitGridToPanel(MainPagePanel, ValueGrid);
    // The rows need their height inside the grid's frame and scroll bars
    // and the page panel's insets around the grid.
    if (ValueGrid->HandleAllocated()) {
      // A grid lower than its scroll bar's arrows and thumb squashes it.
      if (GetWindowLongA(ValueGrid->Handle(), GWL_STYLE) & WS_VSCROLL)
        H = std::max(H, 2 * GetSystemMetrics(SM_CYVSCROLL) + GetSystemMetrics(SM_CYVTHUMB));
      // Adds the grid's own frame and the space the panel leaves around it. With a grid 204 high,
      // a client area of 200 and a panel of 210, H grows by 4 + 6 = 10.
      H += (ValueGrid->Height() - ValueGrid->ClientHeight()) +
           (MainPagePanel->Height() - ValueGrid->Height());
    }
    H += PageTabs->TabHeight() + 9;
    if (LanguageTabs->Visible()) H += LanguageTabs->Height();
    bool Found = false;
    // Goes back to the row whose first cell has the remembered caption, since its index may differ
    // with another set of rows. The smaller of the two limits keeps R inside RowInfo.
    for (int32_t R = 0; R < std::min(ValueGrid->RowCount(), GridMaxGridRows); ++R)
      if (!CurrentRowCaption.Empty() &&
          SameTextCI(ValueGridInfo.RowInfo[R].Cols[0].Text, CurrentRowCaption)) {
        ValueGrid->SetRow(R);
        Found = true;
        break;
      }
    if (!Found) {
      GetGridCurrentRowCaptions(ValueGrid, Group, RowCaption);
      CurrentRowCaption = Group;
    }
  }
  if (Floating) {
    if (TProperties_All* Form = FloatingForm.Get()) {
      const int32_t Client = H + (ButtonBar->Visible() ? ButtonBar->Height() : 0);
      Form->SetClientSize(Form->ClientWidth(), Client);
      Form->MinTrackHeight = std::max(Client, Form->Height());
    }
  }
}

// ---- Changes, Apply and the buttons ----

bool TPropertiesPanel::ImmediateApply() const {
  // Only an embedded panel with at most one row selected stores at once, and only if the
  // preference does not ask for Apply. ShowButtonBar uses the same test to hide the bar, so
  // exactly the panels that need the button get it.
  return Embedded && !SeveralSelected && !PanelsAlwaysUseApply();
}

// Makes the change handler for one editor, tied to property number N. It captures the panel and
// the control by pointer, so it must not be called after either is gone.
TNotifyEvent TPropertiesPanel::ChangeMarker(TControl* Control, int32_t N) {
  return [this, Control, N](TObject*) {
    if (LoadLock) return;
    ClearMixedMark(Control);
    MarkChanged(N);
  };
}

void TPropertiesPanel::MarkChanged(int32_t N) {
  if (Loading) return;
  Changed.Include(N);
  BtnApply->SetEnabled(true);
  BtnCancel->SetEnabled(true);
  // The flag folds several changes into one message: three edits made before the message arrives
  // are stored together, because Changed has collected their numbers by then.
  if (ImmediateApply() && !FApplyPending) {
    // Never inside the editor's own change event: the store may rebuild
    // the grid that holds the editor.
    FApplyPending = true;
    // If the message cannot be posted the flag drops again, so the next change tries anew; the
    // property stays in Changed meanwhile.
    if (!PostMessageA(Handle(), WM_PANEL_APPLY, 0, 0)) FApplyPending = false;
  }
}

// Reached from the posted message and from BeginSelection, whichever comes first. The flag is
// lowered before the store, so a message that arrives later finds nothing to do and a change made
// during the store can post again.
void TPropertiesPanel::RunPendingApply() {
  if (!FApplyPending) return;
  FApplyPending = false;
  if (!Changed.IsEmpty() && Table) ApplyClick(BtnApply);
}

void TPropertiesPanel::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PANEL_APPLY) {
    RunPendingApply();
    Message.Result = 0;
    return;
  }
  TPanel::WndProc(Message);
}

// True only if the user can act on the changes: with the Apply button hidden or disabled, changes
// do not count as pending here.
bool TPropertiesPanel::HasPendingChanges() const {
  return !Changed.IsEmpty() && BtnApply && BtnApply->Visible() && BtnApply->Enabled();
}

void TPropertiesPanel::ReshowIfStale() {
  // StaleCounter is raised by MarkStaleIfSelected. The reshow waits while there are unstored
  // changes, because reloading the editors would wipe them out.
  if (!Embedded || StaleCounter <= 0 || !Changed.IsEmpty() || !ReshowStale) return;
  // Zeroed before the callback, so that a call arriving back here during the reshow does not start
  // another.
  StaleCounter = 0;
  ReshowStale(this);
}

// Validation comes first and can refuse before anything is written. StoreValues then reports
// failures through EndStore into ErrorWord, and the buttons follow whatever is left in Changed.
bool TPropertiesPanel::Apply() {
  ErrorWord = 0;
  if (Validation.Validate && !Validation.Validate(Table, Changed, ShowFlags, Validation))
    return false;
  StoreValues();
  UpdateButtons();
  if (Embedded && ControlServices.RefreshItemsGrid) ControlServices.RefreshItemsGrid(Table);
  // Taken before the reshow, so nothing the callback does to ErrorWord can alter this result.
  const bool Ok = ErrorWord == 0;
  ReshowIfStale();
  return Ok;
}

void TPropertiesPanel::ApplyClick(TObject*) {
  Apply();
}

// The form closes only after a full success; if validation or a store fails it stays open, and the
// properties that failed are still marked as changed.
void TPropertiesPanel::OkClick(TObject*) {
  if (Apply())
    if (TProperties_All* Form = FloatingForm.Get()) Form->SetModalResult(mrOk);
}

// A floating panel just closes its form. An embedded one stays, so it loads the stored values back
// into its editors and then clears Changed.
void TPropertiesPanel::CancelClick(TObject*) {
  if (Floating) {
    if (TProperties_All* Form = FloatingForm.Get()) Form->SetModalResult(mrCancel);
    return;
  }
  // Drops the waiting apply as well: its message may still be in the queue, but RunPendingApply
  // then returns without storing what was cancelled.
  FApplyPending = false;
  {
    // What the reload sets in the editors is no change of the user's.
    const bool Was = Loading;
    Loading = true;
    TLockScope Locks(ControlServices.MainLoadLock, LoadLock);
    LoadValues();
    Loading = Was;
  }
  ResetChanged(TPropertySet(), 0);
  ReshowIfStale();
}

void TPropertiesPanel::ShowButtonBar() {
  BtnApply->SetVisible(Embedded || (ShowFlags & sfApplyOnFloating));
  BtnOk->SetVisible(Floating);
  BtnCancel->SetVisible(true);
  ArrangeButtons();
  ButtonBar->SetVisible(!HideButtonBar && !ImmediateApply());
}

// Places the buttons from the right edge leftwards. In a bar 400 wide with 75 wide buttons, Apply
// stands at 323, Cancel at 248 and Ok at 173; without Apply, Cancel takes 323 and Ok 248.
void TPropertiesPanel::ArrangeButtons() {
  if (!BtnOk || !BtnCancel || !BtnApply) return;
  const int32_t W = ScaleByScreenFactor(ButtonWidth);
  int32_t X = ButtonBar->Width() - W - 2;
  if (BtnApply->Visible()) {
    BtnApply->SetLeft(X);
    X -= W;
  }
  BtnCancel->SetLeft(X);
  BtnOk->SetLeft(X - W);
}

void TPropertiesPanel::UpdateButtons() {
  BtnApply->SetEnabled(!Changed.IsEmpty());
  // On a floating panel Cancel also closes the form, so it stays enabled with nothing changed.
  BtnCancel->SetEnabled(Floating || !Changed.IsEmpty());
}

void TPropertiesPanel::ButtonBarResize(TObject*) {
  ArrangeButtons();
}

void TPropertiesPanel::MainPageResize(TObject*) {
  if (ValueGrid) FitGridToPanel(MainPagePanel, ValueGrid);
}

void TPropertiesPanel::ValueGridTopLeftChanged(TObject*) {
  Str Group, RowCaption;
  GetGridCurrentRowCaptions(ValueGrid, Group, RowCaption);
  // An empty caption keeps the last known group, so FitToContent still has a row to return to.
  if (!Group.Empty()) CurrentRowCaption = Group;
}

void TPropertiesPanel::ArgumentsChange(TObject*) {
  ClearMixedMark(ArgumentsEdit);
  MarkChanged(13);
}

void TPropertiesPanel::LinkedVariableChange(TObject*) {
  ClearMixedMark(LinkedVariableEdit);
  MarkChanged(30);
}

// ---- Loading ----

namespace {

// Gives -1 for a missing table, stream or column, which the readers turn into empty text, 0 or "no
// difference".
int32_t FieldOf(TMainStream_Info* Table, const Str& Column) {
  return Table && Table->Stream ? Table->Stream->FieldIndexByName(Column) : -1;
}

// Reads bytes 12 to 15 of the cell as one number; a cell shorter than 16 bytes counts as 0. The
// bytes are copied out because the cell data need not be aligned for an int32_t.
int32_t FourthCellWord(TMFldStream& S, int32_t Field, int32_t Row) {
  const TMemBufInfo* B = S.BufferCell(Field, Row);
  if (!B || !B->Data || B->Size < 16) return 0;
  int32_t V;
  std::memcpy(&V, static_cast<const uint8_t*>(B->Data) + 12, 4);
  return V;
}

// The id slot whose texts live under Column, -1 when none does.
int32_t TextSlotOf(TMainStream_Info* Table, const Str& Column) {
  for (int32_t I = 0; I < IdSlotCount; ++I)
    if (!Table->IdSlots[I].TextField.Empty() && SameTextCI(Table->IdSlots[I].TextField, Column))
      return I;
  return -1;
}

// Every selected data row of the view, in order; false from Visit stops.
template <class F> void ForSelectedRows(TMainStream_Info* Table, int32_t View, F Visit) {
  // For the edit table the view is not looked at: each of its rows counts as selected.
  if (Table == &EditTable) {
    const int32_t N = Table->Stream ? Table->Stream->RowCount() : 0;
    for (int32_t R = 0; R < N; ++R)
      if (!Visit(R)) return;
    return;
  }
  const TRangeSet& Set = Table->Views[View].SelDataRows.Ranges;
  const int32_t N = RangeSetCount(Set);
  for (int32_t I = 0; I < N; ++I) {
    const TRangeItem* Range = GetRangeItem(Set, I);
    // The counter is 64 bits wide, so a range that ends at the largest 32-bit row number still
    // ends the loop and does not overflow.
    for (int64_t R = Range->First; R <= Range->Last; ++R)
      if (!Visit(int32_t(R))) return;
  }
}

} // namespace

// Reads one row only, CurrentRow, which is the first row of the selection. Whether the other rows
// agree is asked separately through the Mixed... functions.
Str TPropertiesPanel::ReadString(const Str& Column) {
  const int32_t F = FieldOf(Table, Column);
  return F >= 0 && CurrentRow >= 0 ? Table->Stream->GetString(F, CurrentRow) : Str();
}

int32_t TPropertiesPanel::ReadInteger(const Str& Column) {
  const int32_t F = FieldOf(Table, Column);
  return F >= 0 && CurrentRow >= 0 ? Table->Stream->GetInteger(F, CurrentRow) : 0;
}

// Kind chooses what is compared: 0 the text, 1 the integer, 2 the word read by FourthCellWord, 3
// the linked text in Language. The scan stops at the first difference, so a mixed selection is
// often settled after a few rows.
bool TPropertiesPanel::SelectionDiffers(const Str& Column, int32_t Kind, const Str& Language) {
  // One row (or none): nothing can differ, no scan runs.
  if (!SeveralSelected || !Table || !Table->Stream) return false;
  const int32_t F = FieldOf(Table, Column);
  const int32_t Slot = Kind == 3 ? TextSlotOf(Table, Column) : -1;
  // Kind 3 can do without a field of that name when an id slot keeps its texts under the column;
  // the other kinds need the field itself.
  if (F < 0 && Slot < 0) return false;
  TMFldStream& S = *Table->Stream;
  TDifferentInfo D;
  D.Table = Table;
  // The panel's own view: a folder panel on view 1 compares its own rows.
  ForSelectedRows(Table, View, [&](int32_t R) {
    bool Differs = false;
    if (Kind == 1 || Kind == 2) {
      const int32_t V = Kind == 1 ? S.GetInteger(F, R) : FourthCellWord(S, F, R);
      // Each row is compared with the one before it, and the first has nothing to be compared
      // with. For 5, 5, 7 the third row differs and ends the scan. Comparing neighbours is enough,
      // since equal neighbours throughout mean equal rows.
      Differs = D.RowsSeen > 0 && V != D.LastNumber;
      D.LastNumber = V;
    } else {
      Str T;
      if (Kind == 3 && Slot >= 0)
        GetRowLinkedText(*Table, Slot, R, T, Language);
      else
        T = S.GetString(F, R);
      Differs = D.RowsSeen > 0 && !(T.View() == D.LastText.View());
      D.LastText = T;
    }
    ++D.RowsSeen;
    if (Differs) ++D.Differences;
    return !Differs;
  });
  return D.Differences > 0;
}

bool TPropertiesPanel::ValuesDiffer(const Str& Column) {
  return SelectionDiffers(Column, 0, Str());
}
bool TPropertiesPanel::IntegersDiffer(const Str& Column) {
  return SelectionDiffers(Column, 1, Str());
}
bool TPropertiesPanel::CellValuesDiffer(const Str& Column) {
  return SelectionDiffers(Column, 2, Str());
}
bool TPropertiesPanel::LanguageValuesDiffer(const Str& Column, TTabControl* Tabs) {
  return SelectionDiffers(Column, 3, TabLanguage(Tabs));
}

// The result has a bit set where the selected rows agree on that bit, on or off. With no scan to
// run it is -1, meaning that each bit agrees.
int32_t TPropertiesPanel::ScanBits(const Str& Column, bool ModeBits) {
  if (!SeveralSelected || !Table || !Table->Stream) return -1;
  const int32_t F = FieldOf(Table, Column);
  if (F < 0) return -1;
  TMFldStream& S = *Table->Stream;
  TDifferentInfo D;
  D.Table = Table;
  bool ModeDiffers = false;
  ForSelectedRows(Table, View, [&](int32_t R) {
    const int32_t V = S.GetInteger(F, R);
    // The two lowest bits are read together as one mode number. Modes 1 and 3 share bit 0 but are
    // different modes, so on any change both bits are taken out of the result below.
    if (ModeBits && D.RowsSeen > 0 && (V & 3) != (D.LastNumber & 3)) ModeDiffers = true;
    // One mask keeps the bits set in each row and the other the bits clear in each row. For 6 and
    // 4, bit 2 stays in the first and bit 0 in the second, while bit 1 falls out of both and so is
    // reported as mixed.
    D.AndMask &= V;
    D.AndNotMask &= ~V;
    D.LastNumber = V;
    ++D.RowsSeen;
    return true;
  });
  if (ModeDiffers) {
    D.AndMask &= ~3;
    D.AndNotMask &= ~3;
  }
  return D.AndMask | D.AndNotMask;
}

int32_t TPropertiesPanel::AgreeingBits(const Str& Column) {
  return ScanBits(Column, false);
}
int32_t TPropertiesPanel::AgreeingModeBits(const Str& Column) {
  return ScanBits(Column, true);
}

TColor TPropertiesPanel::MixedColour(const Str& Column) {
  return ValuesDiffer(Column) ? MixedGrey : 0;
}
TColor TPropertiesPanel::MixedColourInt(const Str& Column) {
  return IntegersDiffer(Column) ? MixedGrey : 0;
}
TColor TPropertiesPanel::MixedColourCell(const Str& Column) {
  return CellValuesDiffer(Column) ? MixedGrey : 0;
}
TColor TPropertiesPanel::MixedColourLanguage(const Str& Column, TTabControl* Tabs) {
  return LanguageValuesDiffer(Column, Tabs) ? MixedGrey : 0;
}

void TPropertiesPanel::LoadEdit(TCustomEdit* Control, const Str& Column) {
  if (!Control) return;
  // The text goes in before the colour: setting it can fire a change handler such as
  // ArgumentsChange, which clears the mixed mark, and the colour set afterwards must be the last
  // word.
  Control->SetText(ReadString(Column));
  Control->Font().SetColor(MixedColour(Column));
}

void TPropertiesPanel::LoadMemo(TCustomEdit* Control, const Str& Column) {
  LoadEdit(Control, Column);
}

void TPropertiesPanel::LoadSpinEdit(TSpinEdit* Control, const Str& Column) {
  if (!Control) return;
  Control->SetValue(ReadInteger(Column));
  Control->Font().SetColor(MixedColourInt(Column));
}

void TPropertiesPanel::LoadNumberSpin(TSpinEdit* Control, const Str& Column) {
  if (!Control) return;
  // The local copy keeps the characters alive while P and End point into them.
  const Str T = ReadString(Column);
  // Decimal, or hexadecimal after "$"; 0 when the text is no number.
  const char* P = T.c_str();
  const bool Hex = *P == '$';
  char* End = nullptr;
  long V = std::strtol(P + (Hex ? 1 : 0), &End, Hex ? 16 : 10);
  // Anything left over after the digits makes the value 0: "$1F" gives 31 and "31" gives 31, while
  // "12x" and a lone "$" give 0.
  if (T.Empty() || End == P + (Hex ? 1 : 0) || *End) V = 0;
  Control->SetValue(static_cast<int32_t>(V));
  // Compared as text, unlike LoadSpinEdit, so "$10" and "16" are marked as mixed although both
  // load as 16.
  Control->Font().SetColor(MixedColour(Column));
}

// ---- Store protocol ----

bool TPropertiesPanel::WantStore(const TPropertySet& Set) {
  // Opens the store of one property group: it is wanted if one of its numbers has changed, or if
  // it merely applies while StoreAllApplicable is on. The group is remembered for EndStore, so
  // each pair must be finished before the next WantStore.
  const bool Yes = (StoreAllApplicable && Set.Meets(Applicable)) || Set.Meets(Changed);
  StoreInProgress = Yes ? Set : TPropertySet();
  return Yes;
}

void TPropertiesPanel::EndStore(bool Ok, int32_t Bits) {
  // Success takes the group out of Changed: storing {13} with {13, 30} changed leaves {30}. A
  // failure leaves Changed alone and collects its bits, so Apply reports false and the group can
  // be tried again.
  if (Ok)
    Changed = Changed - StoreInProgress;
  else
    ErrorWord |= Bits;
}

namespace {

// One bulk update writing Value or Text into Column of every selected row.
void StoreIntoSelection(TMainStream_Info* Table, int32_t View, const Str& Column, const Str* Text,
                        int32_t Value) {
  if (!Table || !Table->Stream) return;
  if (Table == &EditTable) {
    // The edit table gets the value in each of its rows; a column it does not have ends the call
    // before the update is opened.
    const int32_t F = Table->Stream->FieldIndexByName(Column);
    if (F < 0) return;
    BeginTableUpdate(*Table);
    for (int32_t R = 0; R < Table->Stream->RowCount(); ++R)
      Text ? Table->Stream->SetString(F, R, *Text) : Table->Stream->SetInteger(F, R, Value);
    EndTableUpdate(*Table);
    return;
  }
  if (View < 0 || View > 2) return;
  // A filter on this very column must rebuild the view.
  uint32_t Notify = 0;
  const TFilterInfo& Filter = Table->Views[View].Filter;
  if (ViewFilterOn(Table, View) && SameTextCI(Filter.FolderField, Column)) Notify = scViewChanged;
  // The selection scan's steps (one bulk update, the notification first,
  // then every selected data row in order) written out: a call through a
  // function object per row cost a tenth of the store.
  TMFldStream* S = Table->Stream.get();
  const int32_t F = Column.Empty() ? -1 : S->FieldIndexByName(Column);
  struct TUpdate {
    TMainStream_Info& T;
    explicit TUpdate(TMainStream_Info& X) : T(X) { BeginTableUpdate(T); }
    // The update is closed on each way out of the function, also when a row's store throws. A
    // destructor may not throw by default; noexcept(false) lets an exception from EndTableUpdate
    // on a normal exit reach the caller and not end the program.
    ~TUpdate() noexcept(false) { EndTableUpdate(T); }
  } Update(*Table);
  if (Notify) S->Notify(Notify);
  // Taken by value, where ForSelectedRows binds a reference: that scan only reads, while the
  // notification and the writes here may reach the very view the selection belongs to.
  const TRangeSet Set = Table->Views[View].SelDataRows.Ranges;
  const int32_t N = RangeSetCount(Set);
  for (int32_t I = 0; I < N; ++I) {
    const TRangeItem* Range = GetRangeItem(Set, I);
    for (int64_t Row = Range->First; Row <= Range->Last; ++Row)
      if (Text)
        S->SetString(F, int32_t(Row), *Text);
      else
        S->SetInteger(F, int32_t(Row), Value);
  }
}

} // namespace

bool TPropertiesPanel::StoreString(const Str& Column, const Str& Text) {
  StoreIntoSelection(Table, View, Column, &Text, 0);
  return true;
}

bool TPropertiesPanel::StoreInteger(const Str& Column, int32_t Value) {
  // The null pointer selects the integer branch; StoreString passes its text there, and its number
  // 0 is then ignored.
  StoreIntoSelection(Table, View, Column, nullptr, Value);
  return true;
}

bool TPropertiesPanel::StoreUniqueString(const Str& Column, const Str& Text, const Str& Caption,
                                         const Str& Format) {
  // Empty text is exempt from the uniqueness rule, so several rows may be cleared at once.
  // Otherwise the store is refused, with a message, when several rows are selected or when a row
  // outside the selection already has the text.
  if (!Text.Empty() && Table &&
      (SeveralSelected || ValueUsedOutsideSelection(*Table, View, Column, Text))) {
    // Several rows would all get the one text, which must be unique.
    std::string Msg = Format.c_str();
    // Only the first "%s" is replaced, by hand and not through a printf call, so other percent
    // signs in the format or in the user's text stay plain characters.
    const size_t P = Msg.find("%s");
    if (P != std::string::npos) Msg.replace(P, 2, Text.c_str());
    MsgWarning(Caption, Str(Msg));
    return false;
  }
  return StoreString(Column, Text);
}

// ---- Row models ----

void TPropertiesPanel::BeginRows(TDrawGrid* Grid) {
  // Starts a new row model for Grid and drops the groups of the last one. The groups are added
  // next, and AttachRows then hands the model to the grid remembered here.
  RowsBuilder = TObjsRows();
  RowsBuilder.ColWidths[0] = 88;
  RowsBuilder.ColWidths[1] = 80;
  RowsBuilder.ColWidths[2] = -1;
  RowsGrid = Grid;
}

void TPropertiesPanel::BeginRowsDefault(TDrawGrid* Grid) {
  RowsBuilder = TObjsRows();
  RowsBuilder.ColWidths[0] = 80;
  RowsBuilder.ColWidths[1] = 80;
  RowsBuilder.ColWidths[2] = -1;
  RowsGrid = Grid;
}

void TPropertiesPanel::PlaceControl(TControl* Control, TInObj* Cells, int32_t Index) {
  if (Cells && Index >= 0) Cells[Index].Control = Control;
  if (RowsGrid) PlaceRowControl(RowsGrid, Control, Cells, Index);
}

void TPropertiesPanel::AddRowGroup(TObjsRowGroup* Group, int32_t HelpNumber) {
  // A null group, or one beyond GridMaxGroups, is dropped without a message. Only the pointer is
  // stored, so the group must live as long as the model uses it.
  if (!Group || RowsBuilder.GroupCount >= GridMaxGroups) return;
  RowsBuilder.Groups[RowsBuilder.GroupCount++] = Group;
  // Zero is not recorded; GroupHelpNumber returns 0 for an unknown group, so both cases look the
  // same to the caller.
  if (HelpNumber) GroupHelp[Group] = HelpNumber;
}

int32_t TPropertiesPanel::GroupHelpNumber(const TObjsRowGroup* Group) const {
  auto It = GroupHelp.find(Group);
  return It == GroupHelp.end() ? 0 : It->second;
}

void TPropertiesPanel::AddRowGroupIf(int32_t N, TObjsRowGroup* Group, int32_t HelpNumber) {
  if (Applicable.Contains(N)) AddRowGroup(Group, HelpNumber);
}

void TPropertiesPanel::AddRowGroupIfAny(const TPropertySet& Set, TObjsRowGroup* Group,
                                        int32_t HelpNumber) {
  if (Set.Meets(Applicable)) AddRowGroup(Group, HelpNumber);
}

int32_t TPropertiesPanel::AttachRows() {
  if (!RowsGrid) return 0;
  const int32_t H = AttachGridRows(RowsGrid, &RowsBuilder, false);
  // Only the value grid sets the height of the main page; for another grid the height is merely
  // returned.
  if (RowsGrid == ValueGrid) MainPageHeight = H;
  return H;
}

// ---- Tabs ----

void TPropertiesPanel::ShowTab(const Str& Name, bool Show) {
  // Every change of the strip lays the whole panel out again, once per tab
  // added: a tab already as asked stays untouched, and one tab joins or
  // leaves on its own. Without a current tab, or when the current one
  // leaves, the strip is rebuilt whole, which settles the current tab.
  if (!PageTabs) return;
  TStrings& Tabs = PageTabs->Tabs();
  const int32_t At = Tabs.IndexOf(Name);
  const Str Current = SelectedTabCaption(PageTabs);
  // An empty strip counts as settled, since it has no tab that could be current; tabs without a
  // current one do not.
  const bool Settled = !Current.Empty() || Tabs.Count() == 0;
  if ((At >= 0) == Show && Settled) return;
  if (!Settled || (At >= 0 && SameTextCI(Tabs[At], Current))) {
    UpdatePropTabs(PageTabs, Name, AllPageTabs(), Show);
    return;
  }
  if (Show) {
    // Its place in the fixed order: after the tabs before it that are there.
    int32_t Pos = 0;
    for (const char* Page : PageNames) {
      const Str T(Page);
      if (SameTextCI(T, Name)) {
        // Pos has counted the earlier pages that are present. Adding "Groups" to "Main", "Folder",
        // "About" counts two, so it goes in at index 2, between "Folder" and "About".
        Tabs.Insert(Pos, T);
        break;
      }
      if (Tabs.IndexOf(T) >= 0) ++Pos;
    }
  } else {
    Tabs.Delete(At);
  }
  // An insertion or deletion ahead of the current tab shifts its index, so it is looked up again
  // by caption and made current.
  const int32_t I = Tabs.IndexOf(Current);
  if (I >= 0) PageTabs->SetTabIndex(I);
}

void TPropertiesPanel::ShowTabForSet(const Str& Name, const TPropertySet& Set) {
  ShowTab(Name, Set.Meets(Applicable));
}

void TPropertiesPanel::ShowMainTab(const TPropertySet& Set) {
  ShowTabForSet(Str("Main"), Set);
}

void TPropertiesPanel::PageTabChange(TObject*) {
  const Str Caption = SelectedTabCaption(PageTabs);
  // With no current tab the notebook keeps the page it shows.
  if (!Caption.Empty()) Notebook->SetActivePage(Caption);
}

void TPropertiesPanel::LanguageTabChange(TObject*) {
  // The grid rows are refreshed first, then the panel's own hook runs, and the outside callback
  // comes last, after both.
  RefreshGridRows(ValueGrid);
  LanguageTabChanged();
  if (LanguageTabCallback) LanguageTabCallback(this);
}

// ---- Free routines ----

void ClearMixedMark(TControl* Control) {
  if (!Control) return;
  if (auto* H = dynamic_cast<TGrid_HeaderList*>(Control)) {
    // A header list carries its marks on the items of its inner list box, not in a font colour, so
    // the item flags are cleared there.
    if (H->ListBox) SetAllListItemFlags(H->ListBox, 0);
    return;
  }
  if (auto* L = dynamic_cast<TListBox*>(Control)) {
    SetAllListItemFlags(L, 0);
    return;
  }
  if (dynamic_cast<TCustomEdit*>(Control) || dynamic_cast<TComboBox*>(Control) ||
      dynamic_cast<TCustomPanel*>(Control))
    Control->Font().SetColor(0);
}

void MarkStaleIfSelected(TPropertiesPanel* Panel, int32_t Row) {
  // Counts a changed row only if it belongs to the selection this panel shows; ReshowIfStale acts
  // on the count later. The view must be 0 to 2, because it indexes Views.
  if (!Panel || !Panel->Table || Panel->View < 0 || Panel->View > 2) return;
  if (RowInViewSelection(Panel->Table->Views[Panel->View].SelDataRows, Row)) ++Panel->StaleCounter;
}

// The search starts with Control itself and stops at the first form, so a panel that lies outside
// that form is not found. FindOwningPropertiesPanelAny has no such stop.
TPropertiesPanel* FindOwningPropertiesPanel(TControl* Control) {
  for (TControl* C = Control; C; C = C->Parent()) {
    if (auto* P = dynamic_cast<TPropertiesPanel*>(C)) return P;
    if (dynamic_cast<TForm*>(C)) return nullptr;
  }
  return nullptr;
}

TPropertiesPanel* FindOwningPropertiesPanelAny(TControl* Control) {
  for (TControl* C = Control; C; C = C->Parent())
    if (auto* P = dynamic_cast<TPropertiesPanel*>(C)) return P;
  return nullptr;
}

// ---- Panels for hosts ----

TPropertiesPanel* CreatePanelFor(TPropertiesPanelClass Class, TWinControl* Host) {
  // A host that is itself a properties panel is returned as it is, and no new panel is made. With
  // no host a floating form is created and its Pnl_GRID becomes the host.
  if (auto* P = dynamic_cast<TPropertiesPanel*>(Host)) return P;
  if (!Class) return nullptr;
  TProperties_All* Form = nullptr;
  if (!Host) {
    TComponent* Owner =
        ControlServices.FloatingFormOwner ? ControlServices.FloatingFormOwner() : nullptr;
    Form = new TProperties_All(Owner ? Owner : Application);
    SetCurrentFloatingForm(Form);
    Host = Form->Pnl_GRID;
  }
  // A panel made in the form's Pnl_GRID finds its form and docks itself.
  TPropertiesPanel* Panel = Class(Host);
  // Runs only if AfterConstruction did not find the form through the panel's owner, so a panel is
  // not docked a second time.
  if (Form && !Panel->FloatingForm) {
    Panel->FloatingForm = Form;
    Panel->DockInFloatingForm();
  }
  // An embedded panel fills its host: left at its made size, its pages
  // would be a sliver under the tab strip.
  if (!Panel->Floating) Panel->SetAlign(alClient);
  return Panel;
}

void FreeFloatingForm(TPropertiesPanel* Panel) {
  if (!Panel) return;
  TProperties_All* Form = Panel->FloatingForm.Get();
  if (!Form) return;
  // The global pointer is cleared before the form goes, and only if it names this form; another
  // floating form stays current.
  if (CurrentFloatingForm() == Form) SetCurrentFloatingForm(nullptr);
  // The panel was made with the form's Pnl_GRID as its owner, so callers must not use it after
  // this call.
  FreeComponent(Form);
}

bool ShowPanelFor(TPropertiesPanelClass Class, TWinControl* Host, TMainStream_Info* Table,
                  int32_t View, const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  TPropertiesPanel* Panel = CreatePanelFor(Class, Host);
  if (!Panel) return false;
  // BindGrid looks up the selected rows through View, so the view has to be set first.
  Panel->View = View;
  Panel->BindGrid(Table);
  Panel->WindowCaption = Caption;
  // The panel's own Validation is passed, so ShowProperties recognises the address and keeps the
  // record that BeginSelection has just filled, where a null pointer would reset it. The result is
  // held in a local because a floating panel is released before the return.
  const bool Result =
      Panel->ShowForSelection(Table, View, &Panel->Validation, PanelColoursWord, Flags, Set);
  if (Panel->Floating) FreeFloatingForm(Panel);
  return Result;
}
