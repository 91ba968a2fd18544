// The "Set as..." presets of the item panels on the selected rows: stored
// in one bulk update when every file can take the preset; nothing stored,
// and the panel's warning shown, when one of them cannot be registered as
// an in-process server that the preset asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_InstallModePreset.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// Install mode (existence and extra options) and groups, as a file kind
// lays them out; the store ends with the refusal warning as the file
// panels' does.
class TFileLikeKind : public TPropertiesPanel_ITEM {
public:
  explicit TFileLikeKind(TComponent* AOwner) : TPropertiesPanel_ITEM(AOwner) {}
  void FillOptionLists(TWinControl*) override {
    OptionLists[olExistence] = CreateOptionList(InstallModePanels[0], 4);
    FillOptionList(OptionLists[olExistence], Str(ExistenceOptionsFile));
    OptionLists[olExtra] = CreateMultiOptionList(InstallModePanels[0], 3);
    FillOptionList(OptionLists[olExtra], Str(ExtraOptionsFile));
    OptionLists[olExtra]->SetTop(70);
  }
  void LoadValues() override {
    LoadInstallMode();
    LoadGroups();
    LoadConditions();
    LoadCabinet();
  }
  void StoreValues() override {
    StoreInstallModeChecked();
    StoreGroups();
    StoreConditions();
    StoreCabinet();
    ShowServerRefusal();
  }
};

const TPropertySet KindSet{0, 1, 2, 3, 14, 64};

class PresetTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ResetControlServices();
    ResetProjectHost();
    InitUZUD_181_Const();
    ResetPanelFactory();
    Form = new TForm(Application);
    Form->SetBounds(20, 20, 900, 500);
    Grid = new TItemGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 450, 500);
    Grid->SetDefaultRowHeight(16);
    Host = new TPanel(Form);
    Host->SetParent(Form);
    Host->SetBounds(460, 0, 420, 480);
    CreateProjectItemTables([this](const char* Name) -> TGridPort* {
      return std::string(Name) == "Grid_Files" ? Grid : nullptr;
    });
    for (const char* G : {"BASE", "Docs", "Tools", "Extra"})
      Info_Groups.Stream->SetStringByName(Str("Name"), Info_Groups.Stream->AppendRecord(nullptr),
                                          Str(G));
    T = &Info_Files;
    SyncTableSchema(*T, false, Info_Groups.Stream.get());
    Grid->BindTable(T);
    T->HeaderRows = 1;
    T->FirstDataCol = 1;
    T->DataCols = T->Definition->ColumnLineCount;
    SetGridColumnCount(*Grid, 0);
    SetupGridColumns(*T);
    SetGridRowOptions(Grid);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    ResetPanelFactory();
    FreeComponent(Form);
    Pump();
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetProjectHost();
    ResetControlServices();
  }
  int32_t AddRow(const char* Source, int32_t Mode, const char* Groups) {
    TMFldStream& Tb = *T->Stream;
    const int32_t R = Tb.AppendRecord(nullptr);
    Tb.SetStringByName(Str("@FLD@FileIn"), R, Str(Source));
    SetMode(R, Mode);
    SetGroupColumns(&Tb, R, Str(Groups));
    return R;
  }
  void SetMode(int32_t Row, int32_t Mode) {
    T->Stream->SetIntegerByName(Str("@FLD@IMINT"), Row, Mode);
    Str L;
    FormatInstModeLetters(Mode, L);
    T->Stream->SetStringByName(Str("@FLD@InstMode"), Row, L);
  }
  int32_t Mode(int32_t Row) { return T->Stream->GetIntegerByName(Str("@FLD@IMINT"), Row); }
  std::string Groups(int32_t Row) {
    Str G;
    GetGroupColumns(T->Stream.get(), Row, G);
    return S(G);
  }
  TFileLikeKind* Show(int32_t From, int32_t To) {
    if (!Panel) {
      Panel = static_cast<TFileLikeKind*>(CreatePanelFor(CreatePanelOf<TFileLikeKind>, Host));
      Panel->ReloadGroupsList();
      Panel->RefreshCabinetsList();
    }
    SelectTableRows(*T, From, To, 0);
    ShowPanelFor(nullptr, Panel, T, 0, Str(), 0, KindSet);
    Pump();
    return Panel;
  }
  // The option list or groups list on show, and a click on its item.
  void ShowPage(const char* Name) {
    Panel->PageTabs->SetTabIndex(Panel->PageTabs->Tabs().IndexOf(Str(Name)));
    Panel->PageTabChange(Panel->PageTabs);
    Pump();
  }
  void ClickItem(TListBox* L, int32_t Index) {
    // The page may be too short for the whole list.
    L->SetTopIndex(Index);
    Pump();
    const RECT R = L->ItemRect(Index);
    ASSERT_GT(R.bottom, R.top) << "item " << Index << " is not on show";
    Click(L, R.left + 30, (R.top + R.bottom) / 2);
  }
  int32_t GroupIndex(const char* Name) {
    TListBox* L = Panel->GroupsList->ListBox;
    for (int32_t I = 0; I < L->Items().Count(); ++I)
      if (S(L->Items()[I]).rfind(Name, 0) == 0) return I;
    return -1;
  }
  bool Mixed(TListBox* L, int32_t I) { return !IsListItemUnflagged(L, I); }

  TWatchdog Dog;
  TForm* Form = nullptr;
  TItemGrid* Grid = nullptr;
  TPanel* Host = nullptr;
  TMainStream_Info* T = nullptr;
  TFileLikeKind* Panel = nullptr;
};

int32_t Notifications = 0;
void CountNotification(void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  ++Notifications;
}

} // namespace

// A library exporting the registration entry and one without it (a system
// library): the ActiveX preset, which registers, refuses both rows while
// the second is selected; the shared-DLL preset stores on both. Each store
// is one notification of the table.
TEST_F(PresetTest, PresetsOnLibrariesWithAndWithoutRegistration) {
  const std::string Server = std::string(ZUD_BINARY_DIR) + "/lib/sys/dumput_x86_64.dll";
  ASSERT_TRUE(HasDllRegisterServer(Str(Server.c_str())))
      << "the foundation's test library is built with the panels' tests";
  char System[MAX_PATH];
  GetSystemDirectoryA(System, MAX_PATH);
  const std::string Plain = std::string(System) + "\\version.dll";
  ASSERT_NE(GetFileAttributesA(Plain.c_str()), INVALID_FILE_ATTRIBUTES);
  ASSERT_FALSE(HasDllRegisterServer(Str(Plain.c_str())));
  const int32_t A = AddRow(Server.c_str(), imExist | imFw, "BASE");
  const int32_t B = AddRow(Plain.c_str(), imExist | imFw, "BASE");
  SetItemTableChangeHandler(*T, CountNotification, nullptr);
  // The presets name no existence letter: both existence bits, the normal
  // existence handling.
  const int32_t Shared = imExist | imNotExist | imSo | imRd | imRp;
  const int32_t ActiveX = Shared | imRs | imFu;
  const struct {
    const char* Name;
    int32_t From, To, Preset;
    bool Stored;
    int32_t WantA, WantB;
  } Cases[] = {
      {"ActiveX on both", A, B, 1, false, imExist | imFw, imExist | imFw},
      {"shared DLL on both", A, B, 0, true, Shared, Shared},
      {"ActiveX on the server", A, A, 1, true, ActiveX, Shared},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Show(C.From, C.To);
    Panel->ErrorWord = 0;
    Notifications = 0;
    TScriptService Service;
    std::string Warning;
    if (!C.Stored)
      Service.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
        Warning = S(Text);
        return 1;
      });
    EXPECT_EQ(ApplyInstallModePreset(Panel, C.Preset), C.Stored);
    EXPECT_EQ(Mode(A), C.WantA);
    EXPECT_EQ(Mode(B), C.WantB);
    Str Letters;
    FormatInstModeLetters(C.WantA, Letters);
    EXPECT_EQ(T->Stream->GetStringByName(Str("@FLD@InstMode"), A), Letters) << "letters follow";
    EXPECT_EQ(Notifications, C.Stored ? 1 : 0);
    if (C.Stored) {
      EXPECT_EQ(Panel->ErrorWord, 0);
    } else {
      EXPECT_EQ(Panel->ErrorWord, 2);
      EXPECT_NE(Warning.find(Plain), std::string::npos) << Warning;
      EXPECT_EQ(Warning.find(Server), std::string::npos) << "a server is not listed";
    }
  }
  // No panel, or an index without a preset: nothing happens.
  EXPECT_FALSE(ApplyInstallModePreset(nullptr, 0));
  EXPECT_FALSE(ApplyInstallModePreset(Panel, 2));
  EXPECT_EQ(Mode(A), ActiveX);
}
