// The panel's frame in its host: the page area fills the panel but for the
// tab strip and the button bar, embedded and floating; and a picture of
// the common item panel's install-mode page over two rows.
#include <gtest/gtest.h>

#include <string>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/ItemPanelTestUtil.h"
#include "ui/panels/PanelFixture.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

// Install mode and groups alone, laid out as a file kind does.
class TModeKind : public TFileLikeKind {
public:
  explicit TModeKind(TComponent* AOwner) : TFileLikeKind(AOwner) {}
  void LoadValues() override {
    LoadInstallMode();
    LoadGroups();
  }
  void StoreValues() override {
    StoreInstallModeChecked();
    StoreGroups();
  }
};

const TPropertySet ModeKindSet{0, 1, 2, 3, 14};

std::string Rect(const RECT& R) {
  return std::to_string(R.left) + "," + std::to_string(R.top) + "-" + std::to_string(R.right) +
         "," + std::to_string(R.bottom);
}

// R in Control's parent's client coordinates mapped into Base's.
RECT InClient(TControl* Control, TWinControl* Base) {
  RECT R = Control->BoundsRect();
  MapWindowPoints(Control->Parent()->Handle(), Base->Handle(), reinterpret_cast<POINT*>(&R), 2);
  return R;
}

class PanelLayoutTest : public PanelFormTest {
protected:
  void SetUp() override {
    OpenForm(900, 500);
    Grid = AddItemGrid(Form, 0, 0, 450, 500);
    Host = AddHostPanel(Form, 460, 0, 420, 460);
    CreateTablesWithFilesGrid(Grid);
    for (const char* G : {"BASE", "Docs"})
      Info_Groups.Stream->SetStringByName(Str("Name"), Info_Groups.Stream->AppendRecord(nullptr),
                                          Str(G));
    SyncTableSchema(Info_Files, false, Info_Groups.Stream.get());
    T = BindFilesTable(Grid);
    AddRow("a.dll", 1 | imNu);
    AddRow("b.dll", 3);
    ShowForm();
  }
  void AddRow(const char* Source, int32_t Mode) {
    TMFldStream& Tb = *T->Stream;
    const int32_t R = Tb.AppendRecord(nullptr);
    Tb.SetStringByName(Str("@FLD@FileIn"), R, Str(Source));
    Tb.SetIntegerByName(Str("@FLD@IMINT"), R, Mode);
    Str L;
    FormatInstModeLetters(Mode, L);
    Tb.SetStringByName(Str("@FLD@InstMode"), R, L);
    SetGroupColumns(&Tb, R, Str("BASE"));
  }
  static void ShowPage(TPropertiesPanel* P, const char* Name) {
    P->PageTabs->SetTabIndex(P->PageTabs->Tabs().IndexOf(Str(Name)));
    P->PageTabChange(P->PageTabs);
    Pump();
  }
  // The notebook fills the tab control's display area below the button
  // bar (when the bar sits inside it), and its page fills the notebook.
  static void ExpectPageAreaFills(TPropertiesPanel* P) {
    ASSERT_TRUE(P->PageTabs->Visible());
    const RECT Panel = P->ClientRect();
    const RECT Tabs = InClient(P->PageTabs, P);
    RECT Bar = P->ButtonBar->Visible() ? InClient(P->ButtonBar, P) : RECT{};
    // The tab control fills what the panel leaves beside a docked bar.
    RECT Want = Panel;
    if (P->ButtonBar->Visible() && P->ButtonBar->Parent() == P) Want.bottom = Bar.top;
    EXPECT_EQ(Rect(Tabs), Rect(Want)) << "tab control";
    RECT Display = P->PageTabs->DisplayRect();
    MapWindowPoints(P->PageTabs->Handle(), P->Handle(), reinterpret_cast<POINT*>(&Display), 2);
    if (P->ButtonBar->Visible() && P->ButtonBar->Parent() == P->PageTabs) {
      EXPECT_EQ(Bar.top, Display.top) << "the bar tops the page area";
      Display.top = Bar.bottom;
    }
    EXPECT_EQ(Rect(InClient(P->Notebook, P)), Rect(Display)) << "page area";
    TWinControl* Page = P->Notebook->Page(P->Notebook->PageIndex());
    const RECT NB = P->Notebook->ClientRect();
    EXPECT_EQ(Page->Width(), NB.right) << "page width";
    EXPECT_EQ(Page->Height(), NB.bottom) << "page height";
    EXPECT_GT(Display.bottom - Display.top, P->Height() / 2) << "more than a sliver";
  }

  TItemGrid* Grid = nullptr;
  TPanel* Host = nullptr;
  TMainStream_Info* T = nullptr;
};

} // namespace

TEST_F(PanelLayoutTest, PageAreaFillsEmbeddedPanel) {
  TPropertiesPanel* P = CreatePanelFor(CreatePanelOf<TModeKind>, Host);
  SelectTableRows(*T, 0, 1, 0);
  ASSERT_TRUE(ShowPanelFor(nullptr, P, T, 0, Str(), 0, ModeKindSet));
  Pump();
  ASSERT_TRUE(P->ButtonBar->Visible()) << "two rows: Apply waits";
  ShowPage(P, "Install mode");
  ExpectPageAreaFills(P);
  // The host grows: the page area follows.
  Host->SetHeight(420);
  Pump();
  ExpectPageAreaFills(P);
  // Mixed marks on the options the two rows differ in.
  EXPECT_FALSE(IsListItemUnflagged(static_cast<TModeKind*>(P)->OptionLists[olExistence], 0));
  EXPECT_TRUE(Screenshot(Form, "panels_install_mode"));
}

TEST_F(PanelLayoutTest, PageAreaFillsFloatingPanel) {
  SelectTableRows(*T, 0, 1, 0);
  bool Checked = false;
  TIdleScript Script({[&] {
    TProperties_All* Fm = CurrentFloatingForm();
    if (!Fm || !Fm->Visible() || !Fm->Panel.Get()) return false;
    TPropertiesPanel* P = Fm->Panel.Get();
    ShowPage(P, "Install mode");
    ExpectPageAreaFills(P);
    Checked = true;
    P->BtnCancel->Click();
    return true;
  }});
  ShowPanelFor(CreatePanelOf<TModeKind>, nullptr, T, 0, Str("Props"), 0, ModeKindSet);
  EXPECT_TRUE(Script.Finished());
  EXPECT_TRUE(Checked);
}
