// The properties panel: the editor behind every item and variable list.
// It edits the rows selected in one view of one item table at once: loads
// the current row's values, marks values that differ between the selected
// rows, keeps a set of changed property numbers and on Apply writes each
// changed property into every selected row. Each item kind derives from it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <initializer_list>

#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/StdCtrls.h"

struct TMainStream_Info;
class TProperties_All;
class TGrid_Edit;
class TSpinEdit;

// ---- Property numbers ----

constexpr int32_t MaxPropertyNumber = 87;

// A set of property numbers 0..87: bit n of byte n / 8.
struct TPropertySet {
  uint8_t Bytes[11] = {};

  TPropertySet() = default;
  TPropertySet(std::initializer_list<int32_t> Numbers) {
    for (int32_t N : Numbers) Include(N);
  }
  // Numbers outside 0..87 are ignored.
  void Include(int32_t N) {
    if (N >= 0 && N <= MaxPropertyNumber) Bytes[N >> 3] |= static_cast<uint8_t>(1u << (N & 7));
  }
  void Exclude(int32_t N) {
    if (N >= 0 && N <= MaxPropertyNumber) Bytes[N >> 3] &= static_cast<uint8_t>(~(1u << (N & 7)));
  }
  bool Contains(int32_t N) const {
    return N >= 0 && N <= MaxPropertyNumber && (Bytes[N >> 3] >> (N & 7)) & 1;
  }
  bool IsEmpty() const {
    for (uint8_t B : Bytes)
      if (B) return false;
    return true;
  }
  // Whether the two sets share a number.
  bool Meets(const TPropertySet& Other) const { return !(*this * Other).IsEmpty(); }
  TPropertySet operator+(const TPropertySet& Other) const {
    TPropertySet R;
    for (int I = 0; I < 11; ++I) R.Bytes[I] = Bytes[I] | Other.Bytes[I];
    return R;
  }
  TPropertySet operator*(const TPropertySet& Other) const {
    TPropertySet R;
    for (int I = 0; I < 11; ++I) R.Bytes[I] = Bytes[I] & Other.Bytes[I];
    return R;
  }
  TPropertySet operator-(const TPropertySet& Other) const {
    TPropertySet R;
    for (int I = 0; I < 11; ++I) R.Bytes[I] = Bytes[I] & static_cast<uint8_t>(~Other.Bytes[I]);
    return R;
  }
  bool operator==(const TPropertySet& Other) const {
    for (int I = 0; I < 11; ++I)
      if (Bytes[I] != Other.Bytes[I]) return false;
    return true;
  }
};

// ---- Show flags ----
constexpr uint32_t sfApplyOnFloating = 0x1;
constexpr uint32_t sfStoreAllApplicable = 0x2;
constexpr uint32_t sfSpecialFileRow = 0x8;
constexpr uint32_t sfStartChanged = 0x10;
constexpr uint32_t sfFlatPageTabs = 0x20;
constexpr uint32_t sfKeepVisible = 0x4000;
constexpr uint32_t sfTempFile = 0x200000;
constexpr uint32_t sfSpecialFile = 0x4000000;
constexpr uint32_t sfSetupTypes = 0x40000000;
constexpr uint32_t sfGroups = 0x80000000;

// The Tag of every panel (TListBoxInt finds its panel by it) and the Tag
// of the floating form's host panel.
constexpr intptr_t PropertiesPanelMarker = 0x87654321;
constexpr intptr_t FloatingHostMarker = 777;

// The panels' colours: embedded panels; the colours word of every show
// (page colour index low byte, inner colour index the next).
constexpr TColor EmbeddedPanelColor = 0xDFFFFF;
constexpr uint32_t PanelColoursWord = 0x1819;

// Error bits of a failed store.
constexpr int32_t StoreErrorChecked = static_cast<int32_t>(0x80000000u);

// ---- Agreement scans ----

// The state of one scan over the selected rows.
struct TDifferentInfo {
  TMainStream_Info* Table = nullptr;
  Str LastText;
  int32_t LastNumber = 0;
  int32_t AndMask = -1;
  int32_t AndNotMask = -1;
  int32_t RowsSeen = 0;
  int32_t Differences = 0;
};

// ---- Validation ----

struct TPanelValidation;
// Called by Apply with the table, the changed set, the show flags and the
// record; false stores nothing.
using TPanelValidateProc = std::function<bool(TMainStream_Info* Table, const TPropertySet& Changed,
                                              uint32_t ShowFlags, TPanelValidation& Record)>;
struct TPanelValidation {
  TPanelValidateProc Validate;
  int32_t FirstRow = -1;
  int32_t LastRow = -1;
};

// The two-word record a language tab control's Tag points at: the grid
// bound to the language tabs, and the page's header panel.
struct TLangTabsRecord {
  TDrawGrid* Grid = nullptr;
  TControl* HeaderPanel = nullptr;
};

// ---- The panel ----

// A control's font and that of everything in it, by the environment's
// font name and character set.
void ApplyFontToControlTree(TControl* Control, const TFontNameCharsetInfo& Info);

class TPropertiesPanel;
// Constructs a panel kind for a host (CreatePanelOf<T> makes one).
using TPropertiesPanelClass = TPropertiesPanel* (*)(TComponent* Owner);

class TPropertiesPanel : public TPanel {
public:
  // Only fields; the frame is built by AfterConstruction (the kinds'
  // overrides must run, so construct through a TPropertiesPanelClass).
  explicit TPropertiesPanel(TComponent* AOwner);
  ~TPropertiesPanel() override;
  // Builds the frame (CreateControls), fills the lists once the window
  // exists and docks a floating panel.
  void AfterConstruction();
  // The environment's face and character set on the panel and on every
  // control of it that does not take its parent's font.
  void ApplyEnvironmentFont(const TFontNameCharsetInfo& Info);

  // ---- The kinds' slots, in this order ----
  virtual bool BindGrid(TMainStream_Info* Table);
  virtual void CreateControls();
  virtual void FillLists() {}
  virtual void PrepareSelection() {}
  virtual void LayoutValueGrid() {}
  virtual void ApplyColors() {}
  virtual void LoadValues() {}
  virtual void StoreValues() {}
  virtual void LanguageTabChanged() {}
  virtual void AfterShow();
  virtual void ReloadLanguageTabs();
  virtual void ClearLists() {}

  // ---- Show ----
  void DockInFloatingForm();
  void BeginSelection(TMainStream_Info* Table, int32_t View);
  bool ShowForSelection(TMainStream_Info* Table, int32_t View, const TPanelValidation* Validation,
                        uint32_t Colours, uint32_t Flags, const TPropertySet& Set);
  void ShowProperties(TMainStream_Info* Table, const TPropertySet& Set,
                      const TPanelValidation* Validation, uint32_t Colours, uint32_t Flags);
  void ResetChanged(const TPropertySet& Set, uint32_t Flags);
  void FitToContent();

  // ---- Changes, Apply and the buttons ----
  void MarkChanged(int32_t N);
  // An editor's change handler: Control loses its mixed mark and property
  // N counts as changed, unless the panel is loading its values.
  TNotifyEvent ChangeMarker(TControl* Control, int32_t N);
  bool Apply();
  void ApplyClick(TObject* Sender);
  void OkClick(TObject* Sender);
  void CancelClick(TObject* Sender);
  void ShowButtonBar();
  void ArrangeButtons();
  void UpdateButtons();
  // Changed set not empty and Apply visible and enabled.
  bool HasPendingChanges() const;
  // Embedded, fewer than two rows selected, AlwaysUseApply off: every
  // change is stored as it is made (after the editor's event returned).
  bool ImmediateApply() const;
  // An immediate apply is waiting for the message loop.
  bool ApplyPending() const { return FApplyPending; }
  // Runs a waiting immediate apply now (the posted message does it).
  void RunPendingApply();

  // ---- Loading (current row, column keys) ----
  Str ReadString(const Str& Column);
  int32_t ReadInteger(const Str& Column);
  bool ValuesDiffer(const Str& Column);
  bool IntegersDiffer(const Str& Column);
  bool CellValuesDiffer(const Str& Column);
  bool LanguageValuesDiffer(const Str& Column, TTabControl* Tabs);
  int32_t AgreeingBits(const Str& Column);
  int32_t AgreeingModeBits(const Str& Column);
  TColor MixedColour(const Str& Column);
  TColor MixedColourInt(const Str& Column);
  TColor MixedColourCell(const Str& Column);
  TColor MixedColourLanguage(const Str& Column, TTabControl* Tabs);
  void LoadEdit(TCustomEdit* Control, const Str& Column);
  void LoadMemo(TCustomEdit* Control, const Str& Column);
  void LoadSpinEdit(TSpinEdit* Control, const Str& Column);
  void LoadNumberSpin(TSpinEdit* Control, const Str& Column);
  // The language of the tab control's selected tab (field 1 of the
  // project language table's row of that tab); empty when none.
  Str TabLanguage(TTabControl* Tabs);

  // ---- Store protocol ----
  bool WantStore(const TPropertySet& Set);
  void EndStore(bool Ok, int32_t Bits);
  void EndStoreChecked(bool Ok) { EndStore(Ok, StoreErrorChecked); }
  bool StoreString(const Str& Column, const Str& Text);
  bool StoreInteger(const Str& Column, int32_t Value);
  // A text that must be unique in the table (or empty): refused with the
  // warning (Caption, Format with %s for the text) when another row has
  // it, or when several rows are selected and it is not empty (they
  // would all get it). True when stored.
  bool StoreUniqueString(const Str& Column, const Str& Text, const Str& Caption, const Str& Format);

  // ---- Row models of the name/value grids ----
  void BeginRows(TDrawGrid* Grid);
  void BeginRowsDefault(TDrawGrid* Grid);
  void PlaceControl(TControl* Control, TInObj* Cells, int32_t Index);
  // Static groups of the kind; the model copies them when attached.
  void AddRowGroup(TObjsRowGroup* Group, int32_t HelpNumber);
  void AddRowGroupIf(int32_t N, TObjsRowGroup* Group, int32_t HelpNumber);
  void AddRowGroupIfAny(const TPropertySet& Set, TObjsRowGroup* Group, int32_t HelpNumber);
  // The help number a group was last added with (0: none).
  int32_t GroupHelpNumber(const TObjsRowGroup* Group) const;
  int32_t AttachRows();
  TDrawGrid* CreateValueGrid(TWinControl* Host, TGrid_Info* Info);

  // ---- Tabs ----
  void ShowTab(const Str& Name, bool Show);
  void ShowTabForSet(const Str& Name, const TPropertySet& Set);
  void ShowMainTab(const TPropertySet& Set);
  void PageTabChange(TObject* Sender);
  void LanguageTabChange(TObject* Sender);

  // ---- Fields (the kinds read and write them) ----
  bool FirstShowDone = false;
  bool Floating = false;
  int32_t ErrorWord = 0;
  int32_t PageColorIndex = 0;
  int32_t InnerColorIndex = 0;
  int32_t StaleCounter = 0;
  bool Created = false;
  bool ListsFilled = false;
  TGrid_Info ValueGridInfo;
  TPanel* ButtonBar = nullptr;
  TBitBtn* BtnOk = nullptr;
  TBitBtn* BtnCancel = nullptr;
  TBitBtn* BtnApply = nullptr;
  TPropTabControl* PageTabs = nullptr;
  TPropTabControl* LanguageTabs = nullptr;
  TLangTabsRecord LanguageTabsRecord; // the language tabs' Tag points here
  TNotebook* Notebook = nullptr;
  TPanel* MainPagePanel = nullptr;
  TDrawGrid* ValueGrid = nullptr;
  TGrid_Edit* GridEdit = nullptr;
  TEdit* ArgumentsEdit = nullptr;
  TEdit* LinkedVariableEdit = nullptr;
  TWeak<TProperties_All> FloatingForm;
  int32_t LoadLock = 0;
  bool HasRows = false;
  bool HideButtonBar = false;
  bool StoreAllApplicable = false;
  bool Embedded = true;
  bool SomeSelected = false;
  bool SeveralSelected = false;
  bool ViewEmpty = true;
  bool Loading = false;
  int32_t ViewRowCount = 0;
  int32_t CurrentRow = -1;
  TMainStream_Info* Table = nullptr;
  int32_t View = 0;
  uint32_t ShowFlags = 0;
  TPropertySet StoreInProgress;
  TPropertySet Applicable;
  TPropertySet Changed;
  TPropertySet ShownApplicable; // the set the show call passed
  TPanelValidation Validation;
  Str RefusalList;
  Str CurrentRowCaption;
  Str WindowCaption;
  TObjsRows RowsBuilder;
  // Help numbers of the row groups, kept by group (the row model has no
  // field for them); F1 on a group's controls finds them there too.
  std::unordered_map<const TObjsRowGroup*, int32_t> GroupHelp;
  TDrawGrid* RowsGrid = nullptr;
  int32_t MainPageHeight = 0;
  TColor PanelColor = EmbeddedPanelColor;
  // After the language tab changed; its result is the handler's result.
  std::function<bool(TPropertiesPanel* Panel)> LanguageTabCallback;
  // Set by the page code: re-shows the panel for its page. A stale panel
  // with pending changes is re-shown through it once Apply or Cancel has
  // settled them, so a refresh never drops the user's edits.
  std::function<void(TPropertiesPanel* Panel)> ReshowStale;

  // The nine pages, in order.
  static const char* const PageNames[9];

protected:
  void WndProc(TMessage& Message) override;
  void ButtonBarResize(TObject* Sender);
  void MainPageResize(TObject* Sender);
  void ValueGridTopLeftChanged(TObject* Sender);
  void ArgumentsChange(TObject* Sender);
  void LinkedVariableChange(TObject* Sender);

private:
  // A scan over the selected rows of the panel's view comparing the
  // value Kind (0 text, 1 integer, 2 fourth cell word, 3 language text).
  bool SelectionDiffers(const Str& Column, int32_t Kind, const Str& Language);
  int32_t ScanBits(const Str& Column, bool ModeBits);
  void ReshowIfStale();
  bool FApplyPending = false;
};

// A kind's class for CreatePanelFor: constructs T and builds its frame.
template <class T> TPropertiesPanel* CreatePanelOf(TComponent* Owner) {
  auto* Panel = new T(Owner);
  Panel->AfterConstruction();
  return Panel;
}

// The panel for Host: Host itself when it is a panel; with no host, a new
// floating form (owned by the main form) whose Pnl_GRID hosts the panel.
TPropertiesPanel* CreatePanelFor(TPropertiesPanelClass Class, TWinControl* Host);
// Frees the panel's own floating form and, with it, the panel. Another
// show's form (a nested show has its own) is never touched.
void FreeFloatingForm(TPropertiesPanel* Panel);
// The five steps of every kind's show entry point: panel for the host,
// BindGrid, caption, ShowForSelection with the panel's own validation and
// the colours word 0x1819, the floating form freed after its modal show.
bool ShowPanelFor(TPropertiesPanelClass Class, TWinControl* Host, TMainStream_Info* Table,
                  int32_t View, const Str& Caption, uint32_t Flags, const TPropertySet& Set);

// Clears the mixed (grey) mark of an editor: a black font, or every item
// mark of a list box (and of the list inside a header list).
void ClearMixedMark(TControl* Control);
// The main window calls it for a changed row of Panel's table.
void MarkStaleIfSelected(TPropertiesPanel* Panel, int32_t Row);
// The panel a control lies in, walking its parents; none at a form.
TPropertiesPanel* FindOwningPropertiesPanel(TControl* Control);
// The same without the stop at a form.
TPropertiesPanel* FindOwningPropertiesPanelAny(TControl* Control);

// The global load lock of the main window, and the panels' reading of
// the preference AlwaysUseApply (both through the services record).
void RaiseMainLoadLock();
void LowerMainLoadLock();
bool PanelsAlwaysUseApply();
