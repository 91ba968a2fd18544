// The fixture the item panel's tests share: a file-like kind with the
// existence and extra option lists, the groups, conditions and cabinet
// pages, over the files table bound to a real item grid with groups BASE,
// Docs, Tools and Extra; rows are added with a source, a mode and groups.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/PanelFixture.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/vcl/VclTest.h"

namespace PanelTest {

using namespace VclTest;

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

class FileKindTest : public PanelFormTest {
protected:
  void SetUp() override {
    OpenForm(900, 500);
    Grid = AddItemGrid(Form, 0, 0, 450, 500);
    Host = AddHostPanel(Form, 460, 0, 420, 480);
    CreateTablesWithFilesGrid(Grid);
    for (const char* G : {"BASE", "Docs", "Tools", "Extra"})
      Info_Groups.Stream->SetStringByName(Str("Name"), Info_Groups.Stream->AppendRecord(nullptr),
                                          Str(G));
    SyncTableSchema(Info_Files, false, Info_Groups.Stream.get());
    T = BindFilesTable(Grid);
    ShowForm();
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

  TItemGrid* Grid = nullptr;
  TPanel* Host = nullptr;
  TMainStream_Info* T = nullptr;
  TFileLikeKind* Panel = nullptr;
};

} // namespace PanelTest
