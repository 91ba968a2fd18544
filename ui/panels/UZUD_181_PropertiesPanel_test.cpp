// The properties panel base and its page factory over the files list bound
// to a real item grid: a small test kind with three editors stands in for
// the item kinds. Editors are driven by posted key messages; the checks
// read the table's cells and the panel's sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

// Copies the characters, so the result does not depend on how long V lives.
std::string S(const Str& V) {
  return std::string(V.View());
}

// The %s takes the refused tag. TagMustStayUniqueInTheTable looks for that tag between the single
// quotes in the dialog's text.
const char* const TagFormat =
    "The tag '%s' is already present!|nYou must specify a unique name or a blank|nstring for "
    "auto-naming it.";

// Three editors: the output name (7), the tag (26, unique in the table)
// and a memo on the condition (61).
class TTestKind : public TPropertiesPanel {
public:
  explicit TTestKind(TComponent* AOwner) : TPropertiesPanel(AOwner) {}
  // These pointers change when a store rebuilds the editors, so a test has to read them from the
  // panel again after such a store instead of keeping a copy.
  TEdit* OutEdit = nullptr;
  TEdit* TagEdit = nullptr;
  TMemo* Memo = nullptr;
  // Counts the calls of LoadValues. Tests compare it before and after a step to tell whether the
  // panel was loaded again.
  int32_t Loads = 0;
  // Runs inside the output editor's change event, after MarkChanged.
  std::function<void()> InOutChange;
  // The store rebuilds the editors, as a store that rebuilds a grid does.
  bool RebuildOnStore = false;
  // PrepareSelection reads this, so it must be set before the panel is shown; setting it on a
  // panel that is already showing does not install the refusing validator.
  bool Refuse = false;

  // The inherited call comes first because MakeEditors uses MainPagePanel as the parent of the
  // editors.
  void CreateControls() override {
    TPropertiesPanel::CreateControls();
    MakeEditors();
  }
  // Runs once at creation and again from StoreValues when RebuildOnStore is set. The three change
  // handlers keep one order: leave while LoadLock is raised, clear the grey mark, then mark the
  // property number. That number has to match the one StoreValues asks WantStore for, or the edit
  // would never reach the table.
  void MakeEditors() {
    OutEdit = new TEdit(this);
    OutEdit->SetParent(MainPagePanel);
    OutEdit->SetBounds(4, 4, 200, 20);
    OutEdit->OnChange = [this](TObject*) {
      // Filling an editor during a load can raise its change event as well. Without this test a
      // load would count as the user's edit, and the panel would start with pending changes.
      if (LoadLock) return;
      ClearMixedMark(OutEdit);
      MarkChanged(7);
      if (InOutChange) InOutChange();
    };
    TagEdit = new TEdit(this);
    TagEdit->SetParent(MainPagePanel);
    TagEdit->SetBounds(4, 28, 200, 20);
    TagEdit->OnChange = [this](TObject*) {
      if (LoadLock) return;
      ClearMixedMark(TagEdit);
      MarkChanged(26);
    };
    Memo = new TMemo(this);
    Memo->SetParent(MainPagePanel);
    Memo->SetBounds(4, 52, 200, 40);
    Memo->OnChange = [this](TObject*) {
      if (LoadLock) return;
      ClearMixedMark(Memo);
      MarkChanged(61);
    };
    for (TControl* C : std::initializer_list<TControl*>{OutEdit, TagEdit, Memo}) C->BringToFront();
  }
  void PrepareSelection() override {
    // The same three numbers as in KindSet, one for each editor.
    ShowMainTab({7, 26, 61});
    // The validator answers false whatever it is given, so Apply fails for any content of the
    // editors.
    if (Refuse)
      Validation.Validate = [](TMainStream_Info*, const TPropertySet&, uint32_t,
                               TPanelValidation&) { return false; };
  }
  // Takes no lock of its own. A caller outside the normal show has to raise LoadLock around it, as
  // StoreValues does.
  void LoadValues() override {
    ++Loads;
    LoadEdit(OutEdit, Str("@FLD@FileOut"));
    LoadEdit(TagEdit, Str("@FLD@Tag"));
    LoadMemo(Memo, Str("@FLD@Condition"));
  }
  // Writes a column only if WantStore accepts its number. With just the memo edited, 61 is written
  // while 7 and 26 are passed over, so rows with different output names keep them. Each result
  // goes through EndStoreChecked, which is how a tag refused by StoreUniqueString stays marked as
  // changed.
  void StoreValues() override {
    if (WantStore({7})) EndStoreChecked(StoreString(Str("@FLD@FileOut"), OutEdit->Text()));
    if (WantStore({26}))
      EndStoreChecked(
          StoreUniqueString(Str("@FLD@Tag"), TagEdit->Text(), Str("Warning"), Str(TagFormat)));
    if (WantStore({61})) EndStoreChecked(StoreString(Str("@FLD@Condition"), Memo->Text()));
    if (RebuildOnStore) {
      // The old editors die here. A store must therefore not run inside the change event of one of
      // them, which is what ImmediateApplyRunsAfterTheChangeEvent checks.
      FreeComponent(OutEdit);
      FreeComponent(TagEdit);
      FreeComponent(Memo);
      MakeEditors();
      // Raised by hand around the reload, so that change events of the new editors return before
      // they mark anything.
      ++LoadLock;
      LoadValues();
      --LoadLock;
    }
  }
};

const TPropertySet KindSet{7, 26, 61};

// Replaces an edit's whole text by posted characters.
void Retype(TCustomEdit* Edit, const char* Text) {
  // Selecting from 0 to -1 takes in the whole text, so the first typed character replaces it.
  SendMessageA(Edit->Handle(), EM_SETSEL, 0, -1);
  Type(Text, Edit);
}

class PropertiesPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    OpenPanelServices();
    Form = new TForm(Application);
    Form->SetBounds(20, 20, 900, 500);
    Grid = AddItemGrid(Form, 0, 0, 450, 500);
    // Both hosts take the same place on the form; the lookup below tells them apart by name.
    Host = AddHostPanel(Form, 460, 0, 420, 480);
    Host2 = AddHostPanel(Form, 460, 0, 420, 480);
    CreateTablesWithFilesGrid(Grid);
    T = BindFilesTable(Grid);
    AddTableListener(*T, TStreamMethod{ListHandler, this});
    AddRow("a.txt", "", "c1");
    AddRow("b.txt", "", "c2");
    AddRow("c.txt", "T2", "c3");
    // Gives the panel factory its parent windows: page 100 ends up in Host. A name other than
    // these two gets null.
    ControlServices.MainFormPanel = [this](const char* Name) -> TWinControl* {
      if (std::string(Name) == "Pnl_Properties_File") return Host;
      if (std::string(Name) == "Pnl_Properties_TempFiles") return Host2;
      return nullptr;
    };
    Form->Show();
    Pump();
    // Set-up may already have raised notifications, so the count starts from zero for the test
    // body.
    Notifications = 0;
  }
  void TearDown() override {
    ClosePanelServices(Form, Pump);
    PrjInfoText = Str();
  }
  // Static, so that it fits a plain function pointer; Self carries the fixture. It counts calls,
  // not changed rows, so one merged call for two rows adds 1. The rebuild covers view 0.
  static void ListHandler(void* Self, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
    auto* X = static_cast<PropertiesPanelTest*>(Self);
    ++X->Notifications;
    RebuildViewIfNeeded(*X->T, 0, Flags);
  }
  // Each row is appended at the end, so the order of the calls in SetUp fixes the row numbers used
  // by the tests.
  void AddRow(const char* Out, const char* Tag, const char* Cond) {
    TMFldStream& Tb = *T->Stream;
    const int32_t R = Tb.AppendRecord(nullptr);
    Tb.SetString(F("@FLD@FileOut"), R, Str(Out));
    Tb.SetString(F("@FLD@Tag"), R, Str(Tag));
    Tb.SetString(F("@FLD@Condition"), R, Str(Cond));
  }
  // Looks the column up by name in T at each call, so the tests do not depend on the order of the
  // columns.
  int32_t F(const char* Name) { return T->Stream->FieldIndexByName(Str(Name)); }
  std::string Cell(const char* Name, int32_t Row) { return S(T->Stream->GetString(F(Name), Row)); }
  // The test kind shown embedded in Host for data rows From..To of View.
  TTestKind* ShowEmbedded(int32_t From, int32_t To, int32_t View = 0) {
    auto* P = Host->ControlCount() ? dynamic_cast<TTestKind*>(Host->Controls(0)) : nullptr;
    if (!P) P = static_cast<TTestKind*>(CreatePanelFor(CreatePanelOf<TTestKind>, Host));
    SelectTableRows(*T, From, To, View);
    ShowPanelFor(nullptr, P, T, View, Str(), 0, KindSet);
    Pump();
    return P;
  }

  TWatchdog Dog;
  TForm* Form = nullptr;
  TItemGrid* Grid = nullptr;
  TPanel* Host = nullptr;
  TPanel* Host2 = nullptr;
  TMainStream_Info* T = nullptr;
  int32_t Notifications = 0;
};

} // namespace

// Number n sits in byte n / 8 at bit n % 8: 9 gives byte 1, bit 1, value 0x02, and 87 gives byte
// 10, bit 7, value 0x80. The constructor drops 88 and -1. The operators *, + and - are
// intersection, union and difference, and Meets asks for at least one common member.
TEST(PropertySet, BitsMembersAndSetAlgebra) {
  TPropertySet A{0, 9, 87, 88, -1};
  EXPECT_EQ(A.Bytes[0], 0x01);
  EXPECT_EQ(A.Bytes[1], 0x02);
  EXPECT_EQ(A.Bytes[10], 0x80) << "87 is bit 7 of byte 10";
  EXPECT_FALSE(A.Contains(88)) << "numbers above 87 are ignored";
  EXPECT_FALSE(A.Contains(-1));
  const TPropertySet B{9, 40};
  EXPECT_TRUE(A.Meets(B));
  EXPECT_EQ(A * B, (TPropertySet{9}));
  EXPECT_EQ(A + B, (TPropertySet{0, 9, 40, 87}));
  EXPECT_EQ(A - B, (TPropertySet{0, 87}));
  EXPECT_TRUE((A - A).IsEmpty());
  EXPECT_FALSE(A.Meets(TPropertySet{1, 2}));
}

// One row, embedded, AlwaysUseApply off: every change is stored at once,
// but only after the editor's change event has returned, and a store that
// rebuilds the editors never frees the one whose event is running.
TEST_F(PropertiesPanelTest, ImmediateApplyRunsAfterTheChangeEvent) {
  TTestKind* P = ShowEmbedded(1, 1);
  ASSERT_TRUE(P);
  EXPECT_TRUE(P->Visible());
  EXPECT_FALSE(P->ButtonBar->Visible()) << "immediate apply hides the bar";
  P->RebuildOnStore = true;
  // A weak reference turns null when the editor is freed, so it can tell the old editor from the
  // one the store puts in its place.
  TWeak<TEdit> Running = P->OutEdit;
  int32_t Events = 0;
  P->InOutChange = [&] {
    ++Events;
    EXPECT_TRUE(Running) << "the editor survives its own change event";
    EXPECT_EQ(Cell("@FLD@FileOut", 1), "b.txt") << "nothing is stored inside the event";
    EXPECT_TRUE(P->ApplyPending());
  };
  // Cleared after the show, so that the count covers the typed character alone.
  Notifications = 0;
  SendMessageA(P->OutEdit->Handle(), EM_SETSEL, 0, -1);
  // Posted, not sent: the character is handled from the queue inside Pump, and the store that
  // follows the change event gets its turn there too.
  PostMessageA(P->OutEdit->Handle(), WM_CHAR, 'z', 1);
  Pump();
  EXPECT_GE(Events, 1);
  EXPECT_EQ(Cell("@FLD@FileOut", 1), "z");
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "a.txt") << "rows outside the selection stay";
  EXPECT_TRUE(P->Changed.IsEmpty());
  EXPECT_EQ(Notifications, 1) << "one merged notification for the one property";
  EXPECT_FALSE(Running) << "the store rebuilt the editors";
  // P->OutEdit is read again here; it now points to the rebuilt editor, filled from the stored
  // value.
  EXPECT_EQ(P->OutEdit->Text().View(), "z");
}

// The store of one value into the selected rows against the selection scan
// it stood on before (one bulk update, a callback per row): on seeded
// random selections of several ranges, a text and a number column end the
// same and the listeners hear the same merged calls.
TEST_F(PropertiesPanelTest, ColumnStoreMatchesTheSelectionScan) {
  // One notification as the listener heard it. The defaulted comparison lets whole logs be
  // compared, in order, with one check.
  struct TCall {
    uint32_t Flags;
    int32_t Field, Row;
    intptr_t Extra;
    bool operator==(const TCall&) const = default;
  };
  // Static because LogCall must convert to a plain function pointer and so cannot capture Calls.
  static std::vector<TCall>* Log = nullptr;
  std::vector<TCall> Calls;
  Log = &Calls;
  // The list's handler (listener 2) is this log now.
  const TStreamHandlerProc LogCall = [](void*, TMMemStream*, uint32_t Flags, int32_t Field,
                                        int32_t Row, intptr_t Extra) {
    Log->push_back({Flags, Field, Row, Extra});
  };
  // This takes the place of the fixture's ListHandler, so in this test Notifications no longer
  // counts and the handler no longer rebuilds view 0.
  T->Stream->SetListener(2, TStreamMethod{LogCall, nullptr});
  TMFldStream& Tb = *T->Stream;
  // Together with the three rows from SetUp the table has 63 rows, enough for several separate
  // ranges.
  for (int32_t I = 0; I < 60; ++I) AddRow(("f" + std::to_string(I)).c_str(), "", "");
  TTestKind* P = ShowEmbedded(0, 0);
  ASSERT_TRUE(P);
  // Ends up as the first integer column; the loop stops once Number is no longer negative. Inside
  // the loop F is the counter and hides the fixture's lookup method of that name.
  int32_t Number = -1;
  for (int32_t F = 0; F < Tb.FieldCount() && Number < 0; ++F)
    if (Tb.FieldDef(F)->Type == ftInteger) Number = F;
  ASSERT_GE(Number, 0);
  const int32_t Text = F("@FLD@Tag");
  // The fixed seed makes each run use the same selections, so a failing round number can be
  // reproduced.
  std::mt19937 Rng(43);
  for (int32_t Round = 0; Round < 30; ++Round) {
    TRangeSet Ranges;
    NewRangeSet(Ranges);
    ExtendRangeSet(Ranges, Tb.RowCount());
    // K starts at 0 to 3 and the loop includes 0, so a round adds one to four ranges. Each covers
    // 1 to 9 rows and may overlap another. The end is cut at the last row: a start of 60 with 8
    // more rows would reach 68 and becomes 62.
    for (int32_t K = int32_t(Rng() % 4); K >= 0; --K) {
      const int32_t A = int32_t(Rng() % uint32_t(Tb.RowCount()));
      AddRange(Ranges, A, std::min(Tb.RowCount() - 1, A + int32_t(Rng() % 9)));
    }
    // The selection is written straight into view 0, without SelectTableRows. Ranges and
    // RangeCount belong together and are both replaced.
    TViewRowList& Sel = T->Views[0].SelDataRows;
    Sel.Ranges = Ranges;
    Sel.RangeCount = RangeSetCount(Ranges);
    // Even rounds test the text column, odd ones the number column. Round 4 stores "v4", round 5
    // stores the number 5.
    const bool Texts = Round % 2 == 0;
    const Str Value(("v" + std::to_string(Round)).c_str());
    // Reads all rows, not just the selected ones, so a write outside the selection shows up as a
    // difference too.
    auto Column = [&] {
      std::vector<std::string> V;
      for (int32_t R = 0; R < Tb.RowCount(); ++R)
        V.push_back(Texts ? S(Tb.GetString(Text, R)) : std::to_string(Tb.GetInteger(Number, R)));
      return V;
    };
    // Gives the round's column a start value that no round stores: "-" for texts, -1 for numbers.
    // The log is cleared last; the other way round, the notifications of the reset itself would be
    // part of the comparison.
    auto Reset = [&] {
      for (int32_t R = 0; R < Tb.RowCount(); ++R)
        Texts ? Tb.SetString(Text, R, Str("-")) : Tb.SetInteger(Number, R, -1);
      Calls.clear();
    };
    Reset();
    // The reference result, made with one callback per selected row. The address of Value serves
    // only as a flag: the callback tests I.Data for null to choose between text and number, which
    // is why the const_cast changes nothing in Value.
    ScanSelectedRows(
        *T, 0,
        [](TMFldStream* St, TGridSelScanInfo& I, int32_t Row) {
          if (I.Data)
            St->SetString(I.FieldIndex, Row, I.Text1);
          else
            St->SetInteger(I.FieldIndex, Row, I.Value1);
          return true;
        },
        0, 1, Texts ? const_cast<Str*>(&Value) : nullptr, Round, 0, Texts ? Value : Str(), Str(),
        Str(), Str(), Tb.FieldName(Texts ? Text : Number));
    // Column and log are copied before the second Reset, which overwrites the one and clears the
    // other.
    const std::vector<std::string> Want = Column();
    const std::vector<TCall> WantCalls = Calls;
    Reset();
    if (Texts)
      P->StoreString(Tb.FieldName(Text), Value);
    else
      P->StoreInteger(Tb.FieldName(Number), Round);
    EXPECT_EQ(Column(), Want) << "round " << Round;
    EXPECT_EQ(Calls, WantCalls) << "round " << Round;
  }
  // Calls ends with this test, so the static must not keep pointing to it.
  Log = nullptr;
}

// Two rows: the bar shows, nothing is stored until Apply; a differing
// text shows grey and is not written unless touched; each stored property
// fires the listeners once.
TEST_F(PropertiesPanelTest, SeveralRowsWaitForApply) {
  // Rows 0 and 1 now agree on the condition while their output names still differ, so a single
  // load shows both font colours.
  T->Stream->SetString(F("@FLD@Condition"), 1, Str("c1"));
  TTestKind* P = ShowEmbedded(0, 1);
  ASSERT_TRUE(P);
  EXPECT_TRUE(P->ButtonBar->Visible());
  EXPECT_TRUE(P->BtnApply->Visible());
  EXPECT_FALSE(P->BtnOk->Visible());
  EXPECT_FALSE(P->BtnApply->Enabled());
  EXPECT_EQ(P->OutEdit->Font().Color(), TColor(0x808080)) << "a.txt and b.txt differ";
  EXPECT_EQ(P->Memo->Font().Color(), TColor(0)) << "both conditions are c1";
  EXPECT_EQ(P->OutEdit->Text().View(), "a.txt") << "the current row's value";
  EXPECT_TRUE(P->Changed.IsEmpty()) << "what the load set is no change";

  Retype(P->Memo, "both");
  EXPECT_EQ(P->Memo->Font().Color(), TColor(0)) << "the first change clears the mark";
  EXPECT_EQ(Cell("@FLD@Condition", 0), "c1") << "nothing before Apply";
  EXPECT_TRUE(P->BtnApply->Enabled());
  EXPECT_TRUE(P->HasPendingChanges());
  // Cleared just before the click, so only the store made by Apply is counted.
  Notifications = 0;
  P->BtnApply->Click();
  EXPECT_EQ(Cell("@FLD@Condition", 0), "both");
  EXPECT_EQ(Cell("@FLD@Condition", 1), "both");
  EXPECT_EQ(Cell("@FLD@Condition", 2), "c3");
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "a.txt") << "untouched: each row keeps its own";
  EXPECT_EQ(Cell("@FLD@FileOut", 1), "b.txt");
  EXPECT_EQ(Notifications, 1) << "one merged notification for the two rows";
  EXPECT_FALSE(P->BtnApply->Enabled());
  EXPECT_FALSE(P->HasPendingChanges());

  // Cancel reloads and disables Apply.
  Retype(P->OutEdit, "x");
  EXPECT_TRUE(P->BtnCancel->Enabled());
  // Taken after typing and before the click, so the one further load can come from Cancel alone.
  const int32_t Loads = P->Loads;
  P->BtnCancel->Click();
  EXPECT_EQ(P->Loads, Loads + 1);
  EXPECT_EQ(P->OutEdit->Text().View(), "a.txt");
  EXPECT_FALSE(P->BtnApply->Enabled());
  EXPECT_TRUE(P->Changed.IsEmpty());
  EXPECT_EQ(Cell("@FLD@FileOut", 1), "b.txt");
}

TEST_F(PropertiesPanelTest, ValidationRefusalStoresNothing) {
  // ShowEmbedded creates and shows in one go, which would be too late here: Refuse has to be set
  // between the two steps, before PrepareSelection runs.
  SelectTableRows(*T, 0, 1, 0);
  auto* P = static_cast<TTestKind*>(CreatePanelFor(CreatePanelOf<TTestKind>, Host));
  P->Refuse = true;
  ShowPanelFor(nullptr, P, T, 0, Str(), 0, KindSet);
  Pump();
  Retype(P->Memo, "new");
  EXPECT_FALSE(P->Apply());
  EXPECT_EQ(Cell("@FLD@Condition", 0), "c1");
  // A refused Apply keeps 61 in Changed and the button enabled, so the user's text is not lost and
  // Apply can be tried again.
  EXPECT_TRUE(P->Changed.Contains(61));
  EXPECT_TRUE(P->BtnApply->Enabled());
}

// A non-empty tag would be the same in every selected row: refused with
// the tag warning like a tag another row has; an empty one is fine.
TEST_F(PropertiesPanelTest, TagMustStayUniqueInTheTable) {
  // Two of the cases select a single row, where a change would otherwise be stored at once. With
  // this preference the typed tag waits for the explicit Apply below, whose result is what the
  // test judges.
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  // "X" for rows 0 and 1 would appear twice, so it is refused. An empty tag for the same rows is
  // allowed. "T2" for row 0 clashes with row 2, which is not even selected, and "new" is not used
  // by another row.
  struct TCase {
    int32_t From, To;
    const char* Tag;
    bool Refused;
  } Cases[] = {{0, 1, "X", true}, {0, 1, "", false}, {0, 0, "T2", true}, {0, 0, "new", false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Tag);
    TTestKind* P = ShowEmbedded(C.From, C.To);
    ASSERT_TRUE(P);
    TScriptService Script;
    // The dialog is announced before Apply, since it opens during that call. The accepted cases
    // announce none.
    if (C.Refused)
      Script.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
        EXPECT_NE(S(Text).find(std::string("'") + C.Tag + "'"), std::string::npos);
        return 1;
      });
    Retype(P->TagEdit, C.Tag);
    if (!*C.Tag) {
      // Retyping an empty text into an empty edit changes nothing.
      P->MarkChanged(26);
    }
    EXPECT_EQ(P->Apply(), !C.Refused);
    // After a refusal the tag stays marked as changed; after a successful store the mark is gone.
    EXPECT_EQ(P->Changed.Contains(26), C.Refused);
    EXPECT_EQ(Cell("@FLD@Tag", C.From), C.Refused ? "" : C.Tag);
    EXPECT_EQ(Cell("@FLD@Tag", 2), "T2");
    // Takes the stored tag out again, so the next case also starts with no tag in rows 0 and 1.
    T->Stream->SetString(F("@FLD@Tag"), C.From, Str());
  }
}

// The scans compare the rows selected in the panel's own view.
TEST_F(PropertiesPanelTest, AgreementScansWalkThePanelsView) {
  // Rows 0 and 1 now share a.txt. View 0 selects just these two and view 1 selects rows 1 and 2,
  // so a scan over the wrong view would give the opposite answer.
  T->Stream->SetString(F("@FLD@FileOut"), 1, Str("a.txt"));
  SelectTableRows(*T, 0, 1, 0);         // view 0: a.txt, a.txt
  TTestKind* P = ShowEmbedded(1, 2, 1); // view 1: a.txt, c.txt
  ASSERT_TRUE(P);
  EXPECT_EQ(P->View, 1);
  EXPECT_TRUE(P->ValuesDiffer(Str("@FLD@FileOut")));
  EXPECT_EQ(P->OutEdit->Font().Color(), TColor(0x808080));
  P = ShowEmbedded(0, 1, 0);
  EXPECT_FALSE(P->ValuesDiffer(Str("@FLD@FileOut")));
  EXPECT_EQ(P->OutEdit->Font().Color(), TColor(0));

  const int32_t Mint = F("@FLD@IMINT");
  // AgreeingBits clears the bits in which the rows differ: 5 and 7 differ in bit 1, which gives
  // ~2, while 1 and 2 differ in bits 0 and 1, which gives ~3. AgreeingModeBits treats the two
  // lowest bits as one field, so a difference in either clears both and 5 and 7 give ~3. Equal
  // values give -1, all bits set.
  struct TCase {
    int32_t A, B;
    int32_t Bits, ModeBits;
  } Cases[] = {{4, 4, -1, -1}, {5, 7, ~2, ~3}, {1, 3, ~2, ~3}, {1, 2, ~3, ~3}};
  for (const TCase& C : Cases) {
    T->Stream->SetInteger(Mint, 0, C.A);
    T->Stream->SetInteger(Mint, 1, C.B);
    EXPECT_EQ(P->AgreeingBits(Str("@FLD@IMINT")), C.Bits) << C.A << " " << C.B;
    EXPECT_EQ(P->AgreeingModeBits(Str("@FLD@IMINT")), C.ModeBits) << C.A << " " << C.B;
    EXPECT_EQ(P->IntegersDiffer(Str("@FLD@IMINT")), C.A != C.B);
  }
  // With a single row there is nothing to compare, so each bit counts as agreeing and no text
  // differs.
  P = ShowEmbedded(0, 0);
  EXPECT_EQ(P->AgreeingBits(Str("@FLD@IMINT")), -1) << "one row: no scan";
  EXPECT_FALSE(P->ValuesDiffer(Str("@FLD@Tag")));
}

// One panel object goes through each of these shows, so Changed, the buttons and the visibility
// must be set anew by ShowPanelFor and not be left over from the step before.
TEST_F(PropertiesPanelTest, LoadingMarksNothingAndEmptySetsHide) {
  TTestKind* P = ShowEmbedded(0, 1);
  ASSERT_TRUE(P);
  EXPECT_TRUE(P->Changed.IsEmpty());
  EXPECT_FALSE(P->ApplyPending());
  EXPECT_FALSE(P->BtnApply->Enabled());
  // Flag 0x10 starts with everything changed; 0x2 stores all applicable.
  ShowPanelFor(nullptr, P, T, 0, Str(), sfStartChanged, KindSet);
  EXPECT_EQ(P->Changed, KindSet);
  EXPECT_TRUE(P->BtnApply->Enabled());
  ShowPanelFor(nullptr, P, T, 0, Str(), 0, TPropertySet());
  EXPECT_FALSE(P->Visible()) << "an empty applicable set hides the panel";
  // An empty list has no selection.
  EXPECT_FALSE(ShowPanelFor(nullptr, P, &Info_TempFiles, 0, Str(), 0, KindSet));
  EXPECT_FALSE(P->Visible()) << "no selection, no 0x4000";
  ShowPanelFor(nullptr, P, &Info_TempFiles, 0, Str(), sfKeepVisible, KindSet);
  EXPECT_TRUE(P->Visible());

  // The shared edit table needs no selection.
  BeginEditTable(*T);
  // Row 0 of the edit table is what the panel loads below, although no row was ever selected
  // there.
  EditTable.Stream->AppendRecord(nullptr);
  EditTable.Stream->SetString(EditTable.Stream->FieldIndexByName(Str("@FLD@FileOut")), 0,
                              Str("new.txt"));
  EXPECT_TRUE(ShowPanelFor(nullptr, P, &EditTable, 0, Str(), 0, KindSet));
  EXPECT_TRUE(P->Visible());
  EXPECT_EQ(P->OutEdit->Text().View(), "new.txt");
  // The panel still refers to the shared edit table, so it is detached before the editing of that
  // table ends.
  P->Table = nullptr;
  EndEditTable(false);
}

// The floating form: its minimum size, Enter in a memo a new line, Enter
// elsewhere Ok (a refusing validation keeps it open), Esc Cancel.
TEST_F(PropertiesPanelTest, FloatingFormKeys) {
  // Two rows are selected so that the text entered in the form can be seen to reach both.
  SelectTableRows(*T, 0, 1, 0);
  bool Result = false;
  {
    // The floating show is modal and returns only when its form closes, so the script is set up
    // first and works from inside that call. A step that returns false is tried again, here until
    // the form is visible.
    TIdleScript Script({[&] {
      TProperties_All* Fm = CurrentFloatingForm();
      if (!Fm || !Fm->Visible()) return false;
      auto* P = static_cast<TTestKind*>(Fm->Panel.Get());
      EXPECT_TRUE(P->BtnOk->Visible());
      EXPECT_FALSE(P->BtnApply->Visible()) << "no 0x1";
      MINMAXINFO M{};
      // This message reaches TProperties_All::WndProc, which replaces the minimum size with the
      // fixed width and the height written by the panel.
      SendMessageA(Fm->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&M));
      EXPECT_EQ(M.ptMinTrackSize.x, 364);
      EXPECT_EQ(M.ptMinTrackSize.y, Fm->MinTrackHeight);
      EXPECT_GE(Fm->MinTrackHeight, Fm->Height());
      // FormKeyDown looks at the focused control, not at the window the key was sent to, so the
      // memo needs the real focus for Enter to become a line break.
      P->Memo->SetFocus();
      Retype(P->Memo, "one");
      Key(VK_RETURN, 0, P->Memo);
      Type("two", P->Memo);
      EXPECT_TRUE(Fm->Visible()) << "Enter in a memo is no Ok";
      EXPECT_NE(S(P->Memo->Text()).find("one\r\ntwo"), std::string::npos);
      // Moving the focus out of the memo is what gives the next Enter its other meaning:
      // FormKeyDown now clicks Ok, the changes are stored and the form closes.
      P->OutEdit->SetFocus();
      Key(VK_RETURN, 0, P->OutEdit);
      return true;
    }});
    // A creation function with no panel asks for a floating show. The call returns true because
    // the form was closed by a successful Ok.
    Result = ShowPanelFor(CreatePanelOf<TTestKind>, nullptr, T, 0, Str("Props"), 0, KindSet);
    EXPECT_TRUE(Script.Finished());
  }
  EXPECT_TRUE(Result);
  EXPECT_EQ(Cell("@FLD@Condition", 0), "one\r\ntwo");
  EXPECT_EQ(Cell("@FLD@Condition", 1), "one\r\ntwo");
  EXPECT_EQ(CurrentFloatingForm(), nullptr) << "freed after its show";

  {
    // A second show makes a new form with its own panel, so this script has to look both up again.
    TIdleScript Script({[&] {
      TProperties_All* Fm = CurrentFloatingForm();
      if (!Fm || !Fm->Visible()) return false;
      auto* P = static_cast<TTestKind*>(Fm->Panel.Get());
      Retype(P->OutEdit, "gone");
      // FormKeyDown turns Esc into a click on Cancel. The typed text is dropped, and the show
      // returns false.
      Key(VK_ESCAPE, 0, P->OutEdit);
      return true;
    }});
    Result = ShowPanelFor(CreatePanelOf<TTestKind>, nullptr, T, 0, Str("Props"), 0, KindSet);
  }
  EXPECT_FALSE(Result);
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "a.txt");
}

// A floating show inside another gets its own form; ending the inner one
// leaves the outer form and panel working. A refused Ok keeps a form open.
TEST_F(PropertiesPanelTest, NestedFloatingShowsOwnTheirForms) {
  SelectTableRows(*T, 0, 1, 0);
  // Weak references, because the steps need to see when a form has been freed and not just hidden.
  TWeak<TProperties_All> Outer, Inner;
  // Each starts with the opposite of the expected result, so a show that never ran cannot pass the
  // checks at the end.
  bool InnerResult = true, Result = false;
  // The first step needs the script object, which does not exist yet while its steps are being
  // written. The pointer is set before the outer show starts, so it is valid when the step runs.
  TIdleScript* Self = nullptr;
  TIdleScript Script({[&] {
                        TProperties_All* Fm = CurrentFloatingForm();
                        if (!Fm || !Fm->Visible()) return false;
                        Outer = Fm;
                        // The nested show below does not return until the inner form closes, and
                        // the second step has to run in the meantime. This step is therefore
                        // marked done before it enters that show.
                        Self->Done();
                        // The inner kind refuses its Apply at first.
                        InnerResult = ShowPanelFor(
                            [](TComponent* O) -> TPropertiesPanel* {
                              auto* K = new TTestKind(O);
                              K->AfterConstruction();
                              // Set before the function hands the panel over, and so before the
                              // show calls PrepareSelection.
                              K->Refuse = true;
                              return K;
                            },
                            nullptr, T, 0, Str("Inner"), 0, KindSet);
                        return true;
                      },
                      [&] {
                        TProperties_All* Fm = CurrentFloatingForm();
                        // Until the inner form is current and visible, the lookup can still return
                        // the outer one; the step must not type into that.
                        if (!Fm || !Fm->Visible() || Fm == Outer.Get()) return false;
                        Inner = Fm;
                        auto* P = static_cast<TTestKind*>(Fm->Panel.Get());
                        Retype(P->OutEdit, "inner");
                        // Enter clicks Ok, but the validator refuses and the form stays. Esc then
                        // leaves through Cancel, which needs no validation, so the inner show ends
                        // with false.
                        Key(VK_RETURN, 0, P->OutEdit);
                        EXPECT_TRUE(Fm->Visible()) << "a refused Ok keeps the form open";
                        Key(VK_ESCAPE, 0, P->OutEdit);
                        return true;
                      },
                      [&] {
                        // Waits until the inner form is really freed; only then does the check of
                        // the outer form mean anything.
                        if (Inner) return false;
                        EXPECT_TRUE(Outer) << "freeing the inner form spared the outer one";
                        if (!Outer) return true;
                        auto* P = static_cast<TTestKind*>(Outer->Panel.Get());
                        EXPECT_TRUE(P);
                        if (!P) return true;
                        Retype(P->OutEdit, "outer");
                        Key(VK_RETURN, 0, P->OutEdit);
                        return true;
                      }});
  Self = &Script;
  Result = ShowPanelFor(CreatePanelOf<TTestKind>, nullptr, T, 0, Str("Outer"), 0, KindSet);
  EXPECT_TRUE(Script.Finished());
  // The outer Ok stored "outer" in both rows, and "inner" never reached the table.
  EXPECT_FALSE(InnerResult);
  EXPECT_TRUE(Result);
  EXPECT_FALSE(Outer);
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "outer");
  EXPECT_EQ(Cell("@FLD@FileOut", 1), "outer");
}

// ---- Factory and pages ----

TEST_F(PropertiesPanelTest, PagesShowTheirTablesAndSets) {
  // No class registered: the slot stays empty and the routines do nothing.
  EXPECT_EQ(CreatePanelForPage(100), nullptr);
  ShowFilePanel();
  RefreshFilePanelIfStale();

  RegisterPanelKind(100, CreatePanelOf<TTestKind>);
  RegisterPanelKind(101, CreatePanelOf<TTestKind>);
  int32_t Realigned = 0;
  // Adds up the page numbers, so the value 100 below stands for a single call, made for page 100.
  ControlServices.RealignFolderSplitter = [&](int32_t Page) { Realigned += Page; };
  CreateStartupPanels();
  EXPECT_EQ(PanelForPage(100), nullptr) << "made with its page";
  auto* P = static_cast<TTestKind*>(CreatePanelForPage(100));
  auto* P2 = static_cast<TTestKind*>(CreatePanelForPage(101));
  ASSERT_TRUE(P && P2);
  EXPECT_EQ(P->Parent(), Host);
  EXPECT_FALSE(P->Visible()) << "created hidden";
  SelectTableRows(*T, 0, 1, 0);
  ShowFilePanel();
  EXPECT_EQ(P->Table, T);
  EXPECT_EQ(P->Applicable, (TPropertySet{0, 1, 2, 3, 4, 5, 6, 7, 9, 14, 15, 25, 26, 61, 64}));
  EXPECT_EQ(Realigned, 100);
  EXPECT_TRUE(P->Visible());

  TMFldStream& Tmp = *Info_TempFiles.Stream;
  // An empty list has no selection to show, so the temporary list needs a row before one can be
  // selected.
  Tmp.AppendRecord(nullptr);
  SelectTableRows(Info_TempFiles, 0, 0, 0);
  ShowTempFilePanel();
  EXPECT_EQ(P2->Table, &Info_TempFiles);
  // Compared with the set of page 100, this one lacks 5, 6 and 15 and has 12, 13 and 30 instead.
  EXPECT_EQ(P2->Applicable, (TPropertySet{0, 1, 2, 3, 4, 7, 9, 12, 13, 14, 25, 26, 30, 61, 64}));
  EXPECT_TRUE(P2->ShowFlags & sfTempFile);

  // No show while a bulk change holds the table's listeners.
  const int32_t Loads = P->Loads;
  // The show between Begin and End is skipped, not postponed: the load count rises by exactly one
  // in the end, through the explicit show after EndTableUpdate.
  BeginTableUpdate(*T);
  ShowFilePanel();
  EXPECT_EQ(P->Loads, Loads);
  EndTableUpdate(*T);
  ShowFilePanel();
  EXPECT_EQ(P->Loads, Loads + 1);
}

// Lazy mode: a panel with unapplied edits survives page changes, keeps
// them, and is not shown again when its page comes back.
TEST_F(PropertiesPanelTest, LazyModeKeepsPendingPanels) {
  RegisterPanelKind(100, CreatePanelOf<TTestKind>);
  RegisterPanelKind(101, CreatePanelOf<TTestKind>);
  PanelsLazyMode = true;
  SelectTableRows(*T, 0, 1, 0);
  GetPropertiesPanelForPage(100);
  auto* P = static_cast<TTestKind*>(PanelForPage(100));
  ASSERT_TRUE(P);
  EXPECT_TRUE(P->Visible());
  Retype(P->OutEdit, "both");
  ASSERT_TRUE(P->HasPendingChanges());
  // Taken with the edit pending. An equal count later proves that returning to the page did not
  // reload the editors over the typed text.
  const int32_t Loads = P->Loads;

  GetPropertiesPanelForPage(101);
  // Weak, since the panel is expected to be freed when the page changes and a plain pointer could
  // not show that.
  TWeak<TPropertiesPanel> Other = PanelForPage(101);
  EXPECT_TRUE(Other) << "made for its page";
  EXPECT_EQ(PanelForPage(100), P) << "pending edits keep it";
  GetPropertiesPanelForPage(100);
  EXPECT_FALSE(Other) << "no pending edits: freed on the page change";
  EXPECT_EQ(PanelForPage(100), P);
  EXPECT_EQ(P->Loads, Loads) << "not shown again";
  EXPECT_EQ(P->OutEdit->Text().View(), "both");
  // Applying clears the pending state, the one thing that kept this panel alive across page
  // changes.
  P->BtnApply->Click();
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "both");
  EXPECT_EQ(Cell("@FLD@FileOut", 1), "both");
  // Leaving page 100 now frees its panel, so P must not be used after this line.
  GetPropertiesPanelForPage(101);
  EXPECT_EQ(PanelForPage(100), nullptr) << "applied: freed like the others";
}

// Outside lazy mode a page's panel is made when its page first shows,
// shown for the selection, and stays while other pages show.
TEST_F(PropertiesPanelTest, APagesPanelIsMadeOnItsFirstShowAndKept) {
  RegisterPanelKind(100, CreatePanelOf<TTestKind>);
  RegisterPanelKind(101, CreatePanelOf<TTestKind>);
  // The mode is a global that LazyModeKeepsPendingPanels switches on; this stops the test if the
  // setting is still in force.
  ASSERT_FALSE(PanelsLazyMode);
  EXPECT_EQ(PanelForPage(100), nullptr);
  SelectTableRows(*T, 0, 1, 0);
  GetPropertiesPanelForPage(100);
  auto* P = static_cast<TTestKind*>(PanelForPage(100));
  ASSERT_TRUE(P);
  EXPECT_TRUE(P->Visible()) << "shown for the selection";
  // Both page changes below have to leave this count alone: the panel is kept and not loaded
  // again.
  const int32_t Loads = P->Loads;
  GetPropertiesPanelForPage(101);
  EXPECT_TRUE(PanelForPage(101));
  GetPropertiesPanelForPage(100);
  EXPECT_EQ(PanelForPage(100), P) << "kept";
  EXPECT_EQ(P->Loads, Loads) << "not made or shown again by the page change";
}

// Rows changed elsewhere make a shown panel stale; the refresh keeps the
// user's pending edits and shows the panel again once they are applied.
TEST_F(PropertiesPanelTest, StaleRefreshKeepsPendingChanges) {
  RegisterPanelKind(100, CreatePanelOf<TTestKind>);
  auto* P = static_cast<TTestKind*>(CreatePanelForPage(100));
  ASSERT_TRUE(P);
  SelectTableRows(*T, 0, 1, 0);
  ShowFilePanel();
  // The selection is rows 0 and 1, so a change to row 2 cannot make the shown values stale.
  MarkStaleIfSelected(P, 2);
  EXPECT_EQ(P->StaleCounter, 0) << "row 2 is not selected";
  int32_t Loads = P->Loads;
  MarkStaleIfSelected(P, 1);
  RefreshStalePanel(100);
  EXPECT_EQ(P->Loads, Loads + 1) << "nothing pending: shown again";
  EXPECT_EQ(P->StaleCounter, 0);

  Retype(P->Memo, "mine");
  // Changes the table behind the panel while the memo edit is pending. The output editor keeps
  // showing the old name until the next load.
  T->Stream->SetString(F("@FLD@FileOut"), 0, Str("elsewhere.txt"));
  MarkStaleIfSelected(P, 0);
  Loads = P->Loads;
  RefreshFilePanelIfStale();
  EXPECT_EQ(P->Loads, Loads) << "the refresh waits for the pending edit";
  EXPECT_EQ(P->Memo->Text().View(), "mine");
  EXPECT_TRUE(P->Changed.Contains(61));
  // Changed holds only 61, so Apply writes the condition and does not put the old output name back
  // over the new one. The refresh that had been waiting then runs, and its single load brings in
  // elsewhere.txt.
  P->BtnApply->Click();
  EXPECT_EQ(Cell("@FLD@Condition", 0), "mine");
  EXPECT_EQ(Cell("@FLD@Condition", 1), "mine");
  EXPECT_EQ(P->Loads, Loads + 1) << "shown again after Apply";
  EXPECT_EQ(P->StaleCounter, 0);
  EXPECT_EQ(P->OutEdit->Text().View(), "elsewhere.txt");
}

TEST_F(PropertiesPanelTest, IniPageShowsItsOwnPanelThroughTheExecutionEntry) {
  // An empty subclass, there so that dynamic_cast can tell which of the two registered creation
  // functions made the panel.
  struct TIniKind : TTestKind {
    explicit TIniKind(TComponent* O) : TTestKind(O) {}
  };
  RegisterPanelKind(104, CreatePanelOf<TTestKind>);
  RegisterPanelKind(105, CreatePanelOf<TIniKind>);
  // Replaces the fixture's lookup: a single panel name yields Host and all others yield null.
  ControlServices.MainFormPanel = [this](const char* Name) -> TWinControl* {
    return std::string(Name) == "Pnl_Properties_IniEntry" ? Host : nullptr;
  };
  auto* P = CreatePanelForPage(105);
  ASSERT_TRUE(dynamic_cast<TIniKind*>(P));
  Info_IniEntries.Stream->AppendRecord(nullptr);
  SelectTableRows(Info_IniEntries, 0, 0, 0);
  ShowIniEntryPanel();
  EXPECT_EQ(P->Table, &Info_IniEntries);
  EXPECT_TRUE(P->Visible());
  EXPECT_EQ(Host->ControlCount(), 1) << "no execution panel was made";
}

// Fills the folder table with one row of each sort and checks which numbers AdjustFolderSet
// leaves. Rows 0 to 2 are predefined folders with an empty value; FirstUserFolderRow must find row
// 3 as the first one made by the user.
TEST_F(PropertiesPanelTest, FolderSetAdjustment) {
  TMainStream_Info& Fo = Info_FilesFolders;
  TMFldStream& Tb = *Fo.Stream;
  Tb.Clear();
  auto Add = [&](const char* Name, const char* Value) {
    const int32_t R = Tb.AppendRecord(nullptr);
    Tb.SetStringByName(Str("Name"), R, Str(Name));
    Tb.SetStringByName(Str("Value"), R, Str(Value));
  };
  Add("\xAB@T\xBB", "");           // 0 predefined, folder id 1
  Add("\xAB@W\xBB", "");           // 1 predefined, another root
  Add("\xAB@SMFOLDER\xBB", "");    // 2 predefined, id 9
  Add("Docs", "\xAB@T\xBB\\Docs"); // 3 user
  Add("", "\xAB@T\xBB\\Data");     // 4 user without name
  Add("Up", "\xAB@T\xBB\\..");     // 5 user, "..": only 44
  ASSERT_EQ(FirstUserFolderRow(Fo), 3);
  // Holds each number that a case below expects, so a correct adjustment only has to take numbers
  // out.
  const TPropertySet Full{0, 1, 2, 3, 4, 9, 14, 42, 43, 44};
  // Among the predefined rows, row 0 keeps the most, and row 1 keeps 4 alone. A user row keeps 0
  // to 4, 14 and 44, but loses 44 when its name is empty. The row whose path ends in ".." keeps 44
  // alone.
  struct TCase {
    int32_t Row;
    TPropertySet Want;
  } Cases[] = {
      {0, {4, 9, 42, 43}},      {1, {4}},  {2, {4, 43}}, {3, {0, 1, 2, 3, 4, 14, 44}},
      {4, {0, 1, 2, 3, 4, 14}}, {5, {44}},
  };
  for (const TCase& C : Cases) {
    // AdjustFolderSet changes the set in place, so each case begins with a fresh copy.
    TPropertySet Set = Full;
    AdjustFolderSet(Fo, C.Row, Set);
    EXPECT_EQ(Set, C.Want) << "row " << C.Row;
  }
}

// Embedded panels paint their buttons from the main window's faces (normal,
// pressed, disabled side by side); floating ones keep the standard look.
TEST_F(PropertiesPanelTest, EmbeddedButtonsPaintTheMainWindowFaces) {
  TMemBitmap Red{}, Yellow{};
  CreateScreenBitmap(225, 21, Red);
  CreateScreenBitmap(225, 21, Yellow);
  // Each strip is 225 pixels wide and holds three faces of 75: normal at 0, pressed at 75,
  // disabled at 150. COLORREF keeps red in the lowest byte, so 0x0000C0 is a red.
  const COLORREF Faces[3] = {0x0000C0, 0x00C000, 0xC00000};
  for (int I = 0; I < 3; ++I) {
    RECT R{I * 75, 0, I * 75 + 75, 21};
    HBRUSH B = CreateSolidBrush(Faces[I]);
    FillRect(Red.DC, &R, B);
    DeleteObject(B);
    // The second strip gets lighter colours, so a face taken from the wrong strip is noticed:
    // 0x0000C0 becomes 0x4040C0, the value expected for Cancel.
    B = CreateSolidBrush(Faces[I] | 0x404040);
    FillRect(Yellow.DC, &R, B);
    DeleteObject(B);
  }
  ControlServices.ButtonBitmapRed = &Red;
  ControlServices.ButtonBitmapYellow = &Yellow;
  // Sends the owner-draw message straight to the button with a bitmap as its target, so neither
  // the screen nor a real press is involved. One pixel is enough to name the face, since each face
  // has a single flat colour.
  auto Paint = [](TBitBtn* Button, UINT State) {
    TBitmap Bmp(75, 21);
    DRAWITEMSTRUCT D{};
    D.CtlType = ODT_BUTTON;
    D.hDC = Bmp.DC();
    D.rcItem = RECT{0, 0, 75, 21};
    D.itemState = State;
    Button->Perform(CN_DRAWITEM, 0, LPARAM(&D));
    return Bmp.Canvas().Pixel(2, 2);
  };
  TTestKind* P = ShowEmbedded(0, 1);
  ASSERT_TRUE(P);
  EXPECT_EQ(Paint(P->BtnApply, 0), COLORREF(0x0000C0)) << "red, normal";
  EXPECT_EQ(Paint(P->BtnOk, ODS_SELECTED), COLORREF(0x00C000)) << "red, pressed";
  EXPECT_EQ(Paint(P->BtnApply, ODS_DISABLED), COLORREF(0xC00000)) << "red, disabled";
  EXPECT_EQ(Paint(P->BtnCancel, 0), COLORREF(0x4040C0)) << "yellow";

  // Without a host the factory makes a floating panel. From here F is that panel and hides the
  // fixture's lookup method.
  auto* F = CreatePanelFor(CreatePanelOf<TTestKind>, nullptr);
  ASSERT_TRUE(F && F->Floating);
  EXPECT_NE(Paint(F->BtnApply, 0), COLORREF(0x0000C0)) << "floating: standard look";
  // No show ran for this panel that could free its form afterwards, so the test does it.
  FreeFloatingForm(F);
  // The services hold the addresses of these two local bitmaps, so they are cleared before the
  // bitmaps are freed.
  ControlServices.ButtonBitmapRed = nullptr;
  ControlServices.ButtonBitmapYellow = nullptr;
  FreeMemBitmap(Red);
  FreeMemBitmap(Yellow);
}

TEST_F(PropertiesPanelTest, PopupContextFindsThePanelOfTheTarget) {
  TTestKind* P = ShowEmbedded(1, 2);
  ASSERT_TRUE(P);
  auto* Menu = new TPopupMenu(Form);
  auto* Item = new TMenuItem(Menu);
  Menu->Items()->Add(Item);
  // The popup component is the starting point of the lookup; the panel is found from the editor
  // set here.
  Menu->SetPopupComponent(P->TagEdit);
  TPopupPanelContext C;
  ASSERT_TRUE(GetPopupPanelContext(Item, C));
  EXPECT_EQ(C.Panel, P);
  EXPECT_EQ(C.Target, P->TagEdit);
  EXPECT_EQ(C.Table, T);
  EXPECT_EQ(C.Stream, T->Stream.get());
  EXPECT_EQ(C.Row, 1) << "the first selected row";
  EXPECT_EQ(FindPopupPanel(Item), P);
  EXPECT_EQ(GetPopupEditOrTarget(Item), P->TagEdit);

  // A target outside every panel.
  auto* Outside = new TEdit(Form);
  Outside->SetParent(Form);
  Menu->SetPopupComponent(Outside);
  // C still holds the answer of the first call, so the check on the next line proves that a failed
  // lookup resets the panel.
  EXPECT_FALSE(GetPopupPanelContext(Item, C));
  EXPECT_EQ(C.Panel, nullptr);
  EXPECT_EQ(FindPopupPanel(Item), nullptr);
  EXPECT_EQ(GetPopupEditOrTarget(Item), nullptr);
}

namespace {

// Three static one-row groups, as the kinds' row tables hold them.
struct TStaticGroup {
  // Cell, row and group are linked by pointers within the same object. A copied TStaticGroup would
  // still point to the parts of its source, so the groups are used in place.
  TInObj Cell;
  TObjsRow Row;
  TObjsRowGroup Group;
  TStaticGroup(const char* Caption, int32_t Height) {
    Cell.ControlClass = TGridControlKind::TGrid_Label;
    Row.CellCount = 1;
    Row.Height = Height;
    Row.Cells = &Cell;
    Group.Caption = Str(Caption);
    Group.RowCount = 1;
    Group.Rows = &Row;
  }
};
// Namespace objects, because the value grid is given their addresses and may use them long after
// LoadValues has returned. The heights differ, so the groups can be told apart by them as well.
TStaticGroup Group7("Seven", 20), Group26("Tag", 30), Group40("Forty", 40);

// Builds its value grid from the static groups of its applicable numbers.
class TRowsKind : public TTestKind {
public:
  explicit TRowsKind(TComponent* AOwner) : TTestKind(AOwner) {}
  // Starts at -1, so a positive value shows that AttachRows has run and returned a height.
  int32_t Height = -1;
  void LoadValues() override {
    TTestKind::LoadValues();
    // Adding groups is only valid between BeginRows and AttachRows, and the order of the calls is
    // the order in the grid. With KindSet the groups of 7 and of 26 or 61 go in, while the one for
    // 40 is left out.
    BeginRows(ValueGrid);
    AddRowGroupIf(7, &Group7.Group, 0);
    AddRowGroupIf(40, &Group40.Group, 0);
    AddRowGroupIfAny({26, 61}, &Group26.Group, 0);
    Height = AttachRows();
  }
};

} // namespace

TEST_F(PropertiesPanelTest, ValueGridTakesTheApplicableGroups) {
  SelectTableRows(*T, 0, 0, 0);
  // Created and shown by hand, since ShowEmbedded works with plain TTestKind panels.
  auto* P = static_cast<TRowsKind*>(CreatePanelFor(CreatePanelOf<TRowsKind>, Host));
  ShowPanelFor(nullptr, P, T, 0, Str(), 0, KindSet);
  Pump();
  TGrid_Info* Info = GridInfoOf(P->ValueGrid);
  ASSERT_TRUE(Info && Info->Model);
  ASSERT_EQ(Info->Model->GroupCount, 2) << "40 is not applicable";
  EXPECT_EQ(Info->Model->Groups[0]->Caption.View(), "Seven");
  EXPECT_EQ(Info->Model->Groups[1]->Caption.View(), "Tag");
  EXPECT_EQ(Info->Model->ColWidths[0], 88);
  EXPECT_GT(P->Height, 0);
  EXPECT_EQ(P->MainPageHeight, P->Height);
  // Two groups of one row each.
  EXPECT_EQ(P->ValueGrid->RowCount(), 2);

  // Shows the same panel for 7 alone. The count falls to one, so the rows are built anew at each
  // show and not added to the old ones.
  ShowPanelFor(nullptr, P, T, 0, Str(), 0, {7});
  EXPECT_EQ(GridInfoOf(P->ValueGrid)->Model->GroupCount, 1);
}

// A per-language text differs only in the language of the selected tab.
TEST_F(PropertiesPanelTest, LanguageTextsDifferPerTab) {
  // Two project languages give the panel two tabs, in this order: English with code EN, then
  // German with code DE.
  TMFldStream& L = *Info_ProjectLangs.Stream;
  const char* const Langs[2][2] = {{"English", "EN"}, {"German", "DE"}};
  for (const auto& Lang : Langs) {
    const int32_t R = L.AppendRecord(nullptr);
    L.SetString(0, R, Str(Lang[0]));
    L.SetString(1, R, Str(Lang[1]));
  }
  TMainStream_Info& V = UserVariablesPool.Tables[3];
  V.Stream->AppendRecord(nullptr);
  V.Stream->AppendRecord(nullptr);
  // Both rows get the same English text but different German ones, so the answer has to change
  // with the tab while the selection stays the same.
  SetRowLinkedText(V, 2, 0, Str("same"), Str("EN"));
  SetRowLinkedText(V, 2, 1, Str("same"), Str("EN"));
  SetRowLinkedText(V, 2, 0, Str("eins"), Str("DE"));
  SetRowLinkedText(V, 2, 1, Str("zwei"), Str("DE"));
  SelectTableRows(V, 0, 1, 0);
  auto* P = static_cast<TTestKind*>(CreatePanelFor(CreatePanelOf<TTestKind>, Host2));
  ShowPanelFor(nullptr, P, &V, 0, Str(), 0, KindSet);
  // Called by hand, because the overrides of the test kind do not fill the language tabs.
  P->ReloadLanguageTabs();
  ASSERT_EQ(P->LanguageTabs->Tabs().Count(), 2);
  const Str Column("@FLD@DisplayName");
  P->LanguageTabs->SetTabIndex(0);
  EXPECT_EQ(P->TabLanguage(P->LanguageTabs).View(), "EN");
  EXPECT_FALSE(P->LanguageValuesDiffer(Column, P->LanguageTabs));
  // Only the tab changes here. The German texts "eins" and "zwei" now differ, and the colour turns
  // to the same grey that marks differing values in the editors.
  P->LanguageTabs->SetTabIndex(1);
  EXPECT_TRUE(P->LanguageValuesDiffer(Column, P->LanguageTabs));
  EXPECT_EQ(P->MixedColourLanguage(Column, P->LanguageTabs), TColor(0x808080));
  PrjInfoText = Str();
}
