// The file and temporary-file panels over the files list bound to a real
// item grid, embedded in a host panel and floating in their own form.
// Editors are driven by posted mouse and key messages; the checks read the
// table's cells and the panel's sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/TimeUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/PanelFixture.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/vcl/DateTimePicker.h"
#include "ui/vcl/TreeNT.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

const TPropertySet FileSet{0, 1, 2, 3, 4, 5, 6, 7, 9, 14, 15, 25, 26, 61, 64};

class FilePanelTest : public PanelFormTest {
protected:
  void SetUp() override {
    OpenForm(900, 520);
    Grid = AddItemGrid(Form, 0, 0, 440, 500);
    Host = AddHostPanel(Form, 450, 0, 440, 500);
    Host2 = AddHostPanel(Form, 450, 0, 440, 500);
    Host2->SetVisible(false);
    CreateTablesWithFilesGrid(Grid);
    T = BindFilesTable(Grid);
    AddTableListener(*T, TStreamMethod{ListHandler, this});
    AddProjectLanguages({std::pair{"English", "EN"}, {"Deutsch", "DE"}, {"Francais", "FR"}});
    AddRow("a.exe", "c:\\src\\a.exe", 0x21);
    AddRow("b.dll", "c:\\src\\b.dll", 0x03);
    AddRow("c.txt", "c:\\src\\c.txt", 0x00);
    ControlServices.MainFormPanel = [this](const char* Name) -> TWinControl* {
      if (std::string(Name) == "Pnl_Properties_File") return Host;
      if (std::string(Name) == "Pnl_Properties_TempFiles") return Host2;
      return nullptr;
    };
    // The folder tree as the main window fills it: a node per folder key.
    ControlServices.RebuildFoldersTree = [this](TControl* Tree, TMainStream_Info*, void*, bool,
                                                const Str&, const Str&) {
      ++Rebuilds;
      auto* Tr = static_cast<TTreeNT*>(Tree);
      Tr->Items()->Clear();
      for (size_t I = 0; I < FolderKeys.size(); ++I)
        Tr->Items()->AddObject(nullptr, Str(FolderKeys[I]), intptr_t(I));
    };
    ControlServices.SelectFolderNodeByKey = [this](const Str& Key, void* Binding) {
      TTreeNT* Tr = static_cast<TDestinationTreeSlot*>(Binding)->Tree;
      TTreeNTNode* N = NodeOf(Tr, S(Key));
      if (!N || N == Tr->Selected()) return false;
      Tr->SetSelected(N);
      return true;
    };
    ControlServices.GetSelectedFolderKey = [this](TControl* Tree, Str& Key) {
      auto* Tr = static_cast<TTreeNT*>(Tree);
      Key = Tr && Tr->Selected() ? Str(FolderKeys[size_t(Tr->Selected()->Data)]) : Str();
    };
    RegisterFilePanelKinds();
    BindDrawingServices(); // the option lists' check glyphs
    ShowForm();
    Notifications = 0;
  }
  static void ListHandler(void* Self, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
    auto* X = static_cast<FilePanelTest*>(Self);
    ++X->Notifications;
    RebuildViewIfNeeded(*X->T, 0, Flags);
  }
  TTreeNTNode* NodeOf(TTreeNT* Tr, const std::string& Key) {
    for (TTreeNTNode* N = Tr->Items()->GetFirstNode(); N; N = N->GetNext())
      if (FolderKeys[size_t(N->Data)] == Key) return N;
    return nullptr;
  }
  int32_t AddRow(const char* Out, const char* In, int32_t Attr) {
    TMFldStream& Tb = *T->Stream;
    const int32_t R = Tb.AppendRecord(nullptr);
    Tb.SetString(F("@FLD@FileOut"), R, Str(Out));
    Tb.SetString(F("@FLD@FileIn"), R, Str(In));
    Tb.SetInteger(F("@FLD@FileAttr"), R, Attr);
    return R;
  }
  int32_t F(const char* Name) { return T->Stream->FieldIndexByName(Str(Name)); }
  std::string Cell(const char* Name, int32_t Row) { return S(T->Stream->GetString(F(Name), Row)); }
  int32_t Int(const char* Name, int32_t Row) { return T->Stream->GetInteger(F(Name), Row); }
  SYSTEMTIME Time(int32_t Row) {
    SYSTEMTIME St{};
    T->Stream->GetCell(F("@FLD@FileITime"), Row, &St, ftSystemTime);
    return St;
  }
  // The file panel embedded in Host for data rows From..To.
  TPropertiesPanel_FILE* ShowEmbedded(int32_t From, int32_t To, const TPropertySet& Set = FileSet) {
    auto* P =
        Host->ControlCount() ? dynamic_cast<TPropertiesPanel_FILE*>(Host->Controls(0)) : nullptr;
    // Made as the start-up makes it: filling its host, language tabs set.
    if (!P) P = dynamic_cast<TPropertiesPanel_FILE*>(CreatePanelForPage(100));
    SelectTableRows(*T, From, To, 0);
    ShowFileProperties(P, T, 0, Str(), 0, Set);
    Pump();
    return P;
  }
  void SelectPage(TPropertiesPanel* P, const char* Page) {
    for (int32_t I = 0; I < P->PageTabs->Tabs().Count(); ++I)
      if (S(P->PageTabs->Tabs()[I]) == Page) {
        P->PageTabs->SetTabIndex(I);
        P->PageTabChange(P->PageTabs);
      }
    Pump();
  }

  TItemGrid* Grid = nullptr;
  TPanel* Host = nullptr;
  TPanel* Host2 = nullptr;
  TMainStream_Info* T = nullptr;
  int32_t Notifications = 0;
  int32_t Rebuilds = 0;
  std::vector<std::string> FolderKeys{"F1", "F2", "F3"};
};

} // namespace

// Two files: the per-file fields are not offered; an attribute that
// differs is marked mixed and keeps each file's own bit unless clicked.
TEST_F(FilePanelTest, TwoFilesKeepTheirOwnMixedAttributes) {
  TPropertiesPanel_FILE* P = ShowEmbedded(0, 1);
  ASSERT_TRUE(P);
  for (int32_t N : {5, 6, 7, 9}) EXPECT_FALSE(P->Applicable.Contains(N)) << N;
  for (int32_t N : {0, 15, 25, 26, 61}) EXPECT_TRUE(P->Applicable.Contains(N)) << N;
  TListBox* A = P->AttributesList;
  EXPECT_EQ(A->Columns(), 2);
  EXPECT_GT(A->ItemRect(2).left, 0) << "hidden heads the second column";
  // a.exe 0x21 (A R), b.dll 0x03 (R H): archive and hidden differ.
  EXPECT_TRUE(Mixed(A, 0));
  EXPECT_FALSE(Mixed(A, 1));
  EXPECT_TRUE(Mixed(A, 2));
  EXPECT_FALSE(Mixed(A, 3));
  EXPECT_TRUE(P->ButtonBar->Visible());
  EXPECT_TRUE(Screenshot(Form, "panels_file_embedded"));

  ClickItem(A, 3); // System on
  EXPECT_TRUE(P->Changed.Contains(25));
  EXPECT_FALSE(Mixed(A, 3));
  EXPECT_TRUE(Mixed(A, 0)) << "only the clicked item is settled";
  Notifications = 0;
  P->BtnApply->Click();
  EXPECT_EQ(Int("@FLD@FileAttr", 0), 0x25);
  EXPECT_EQ(Int("@FLD@FileAttr", 1), 0x07);
  EXPECT_EQ(Int("@FLD@FileAttr", 2), 0x00) << "not selected";
  EXPECT_EQ(Cell("@FLD@FileAttrS", 0), "ARS");
  EXPECT_EQ(Cell("@FLD@FileAttrS", 1), "RHS");
  EXPECT_EQ(Notifications, 1) << "one merged notification";

  // Clicking a mixed item settles it for both.
  ClickItem(A, 0);
  P->BtnApply->Click();
  EXPECT_EQ(Int("@FLD@FileAttr", 0) & 0x20, Int("@FLD@FileAttr", 1) & 0x20);
}

// The three file-time choices, and the mixed mark of differing rows.
TEST_F(FilePanelTest, FileTimeChoicesAreStoredInEveryRow) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  const SYSTEMTIME Picked{2024, 2, 0, 29, 13, 45, 30, 0};
  struct TCase {
    int32_t Item;
    const char* Text; // null: the picked time's own text
    bool ZeroTime;
  } Cases[] = {{ftcThis, nullptr, false},
               {ftcOriginal, OriginalFileTimeText, true},
               {ftcInstallation, InstallationTimeText, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Item);
    TPropertiesPanel_FILE* P = ShowEmbedded(0, 1);
    ASSERT_TRUE(P);
    if (C.Item == ftcThis) {
      P->DatePicker->SetDateTime(Picked);
      P->TimePicker->SetDateTime(Picked);
    }
    ClickItem(P->FileTimeList, C.Item);
    EXPECT_EQ(P->FileTimeList->ItemIndex(), C.Item);
    ASSERT_TRUE(P->Changed.Contains(15));
    EXPECT_TRUE(P->Apply());
    Str Want = C.Text ? Str(C.Text) : Str();
    if (!C.Text) SystemTimeToText(Picked, Want);
    for (int32_t Row : {0, 1}) {
      EXPECT_EQ(Cell("@FLD@FileITimeS", Row), S(Want));
      const SYSTEMTIME St = Time(Row);
      if (C.ZeroTime) {
        EXPECT_EQ(St.wYear, 0);
        EXPECT_EQ(St.wDay, 0);
      } else {
        EXPECT_EQ(St.wYear, 2024);
        EXPECT_EQ(St.wMonth, 2);
        EXPECT_EQ(St.wDay, 29);
        EXPECT_EQ(St.wHour, 13);
        EXPECT_EQ(St.wMinute, 45);
      }
    }
    EXPECT_EQ(Cell("@FLD@FileITimeS", 2), "") << "not selected";
    // Shown again, the stored choice comes back unmarked.
    P = ShowEmbedded(0, 1);
    EXPECT_EQ(P->FileTimeList->ItemIndex(), C.Item);
    EXPECT_FALSE(Mixed(P->FileTimeList, 0));
  }
  T->Stream->SetString(F("@FLD@FileITimeS"), 1, Str(OriginalFileTimeText));
  TPropertiesPanel_FILE* P = ShowEmbedded(0, 1);
  for (int32_t I = 0; I < 3; ++I) EXPECT_TRUE(Mixed(P->FileTimeList, I)) << I;
}

// The Dialogs memo keeps every language's edit across tab switches; Apply
// writes the edited languages into every selected row and no other.
TEST_F(FilePanelTest, DialogTextKeepsEditsAcrossLanguageTabs) {
  for (int32_t Row : {0, 1}) {
    Str Strings;
    WriteIniLangKeyEncoded(Strings, Str("DLG_FILECORRUPTED"), Str("Text"),
                           Str(Row ? "fr b" : "fr a"), Str("FR"));
    WriteIniLangKeyEncoded(Strings, Str("DLG_FILECORRUPTED"), Str("Text"), Str("en old"),
                           Str("EN"));
    T->Stream->SetString(F("@FLD@Strings"), Row, Strings);
  }
  TPropertiesPanel_FILE* P = ShowEmbedded(0, 1);
  ASSERT_TRUE(P);
  SelectPage(P, "Dialogs");
  TPropTabControl* Tabs = P->DialogsTabs;
  ASSERT_TRUE(Tabs->Visible());
  ASSERT_EQ(Tabs->Tabs().Count(), 3);
  TMemo_BuffLng* M = P->DialogTextMemo;
  EXPECT_EQ(S(M->Text()), "en old");
  EXPECT_EQ(M->Font().Color(), TColor(0)) << "both rows agree in English";

  Retype(M, "english");
  Tabs->SetTabIndex(1);
  Tabs->OnChange(Tabs);
  EXPECT_EQ(S(M->Text()), "") << "no German text yet";
  Retype(M, "deutsch");
  Tabs->SetTabIndex(2);
  Tabs->OnChange(Tabs);
  EXPECT_EQ(M->Font().Color(), TColor(0x808080)) << "the rows differ in French";
  Tabs->SetTabIndex(0);
  Tabs->OnChange(Tabs);
  EXPECT_EQ(S(M->Text()), "english") << "the English edit survived two switches";
  P->BtnApply->Click();
  for (int32_t Row : {0, 1}) {
    const Str Strings = T->Stream->GetString(F("@FLD@Strings"), Row);
    auto Text = [&](const char* Code) {
      return S(ReadIniLangKey(Strings, Str("DLG_FILECORRUPTED"), Str("Text"), Str(Code)));
    };
    EXPECT_EQ(Text("EN"), "english");
    EXPECT_EQ(Text("DE"), "deutsch");
    EXPECT_EQ(Text("FR"), Row ? "fr b" : "fr a") << "an unedited language keeps each row's";
  }
  EXPECT_TRUE(P->Changed.IsEmpty());
}

// The second dialog's window-mode box: unchecking sets bit 0 and keeps the
// others; the box is grey when the rows' window flags differ.
TEST_F(FilePanelTest, WindowModeBitAndItsMixedMark) {
  auto SetMode = [&](int32_t Row, int32_t Mode) {
    Str Form, Strings;
    WriteIniTopKeyInt(Form, Str("WNDMODE"), Mode);
    WriteVisualKeyNeutral(Strings, Str(SecondDialogSection), Str("Form"), Form);
    T->Stream->SetString(F("@FLD@Strings"), Row, Strings);
  };
  SetMode(0, 6);
  SetMode(1, 6);
  TPropertiesPanel_FILE* P = ShowEmbedded(0, 1);
  ASSERT_TRUE(P);
  P->CreateSecondDialogControls();
  P->LoadWindowModeCheck(P->WindowModeCheck, Str(SecondDialogSection));
  EXPECT_TRUE(P->WindowModeCheck->Checked());
  EXPECT_EQ(P->WindowModeCheck->Font().Color(), TColor(0));
  P->StoreWindowMode(Str(SecondDialogSection), false);
  EXPECT_EQ(P->WindowModeFlag(Str(SecondDialogSection), 0), 7);
  EXPECT_EQ(P->WindowModeFlag(Str(SecondDialogSection), 1), 7);
  SetMode(1, 4);
  P->LoadWindowModeCheck(P->WindowModeCheck, Str(SecondDialogSection));
  EXPECT_FALSE(P->WindowModeCheck->Checked()) << "the current row's bit 0 is set";
  EXPECT_EQ(P->WindowModeCheck->Font().Color(), TColor(0x808080)) << "7 and 4 differ";
  P->StoreWindowMode(Str(SecondDialogSection), true);
  EXPECT_EQ(P->WindowModeFlag(Str(SecondDialogSection), 0), 6);
  EXPECT_EQ(P->WindowModeFlag(Str(SecondDialogSection), 1), 4);
}

// An empty-folder entry offers only conditions, groups and the folder; a
// folder another empty-folder entry has already is refused and nothing
// is stored.
TEST_F(FilePanelTest, EmptyFolderEntries) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  const int32_t E1 = AddRow("", "", 0), E2 = AddRow("", "", 0);
  for (auto [Row, Key] : {std::pair{E1, "F1"}, {E2, "F2"}}) {
    T->Stream->SetInteger(F("@FLD@IMINT"), Row, EmptyFolderRowBit);
    T->Stream->SetString(F("@FLD@FileDir"), Row, Str(Key));
  }
  TPropertySet WithFolder = FileSet;
  WithFolder.Include(11);
  TPropertiesPanel_FILE* P = ShowEmbedded(E2, E2, WithFolder);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->Applicable, (TPropertySet{1, 2, 3, 11, 14}));
  EXPECT_TRUE(P->ShowFlags & sfSpecialFileRow);
  ASSERT_TRUE(P->DestinationTree->Selected());
  EXPECT_EQ(S(P->SelectedDestination()), "F2") << "the row's folder is selected";

  struct TCase {
    const char* Key;
    bool Refused;
  } Cases[] = {{"F1", true}, {"F3", false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Key);
    P->DestinationTree->SetSelected(NodeOf(P->DestinationTree, C.Key));
    ASSERT_TRUE(P->Changed.Contains(11));
    TScriptService Script;
    if (C.Refused)
      Script.ExpectMessageDialog("Error!", [](const Str& Text, const std::vector<Str>&) {
        EXPECT_EQ(S(Text), "The specified empty folder is already present!");
        return 1;
      });
    EXPECT_EQ(P->Apply(), !C.Refused);
    EXPECT_EQ(Cell("@FLD@FileDir", E2), C.Refused ? "F2" : C.Key);
    EXPECT_EQ(Cell("@FLD@FileDir", E1), "F1");
  }
  P = ShowEmbedded(E1, E2, WithFolder);
  EXPECT_FALSE(P->Applicable.Contains(11)) << "several empty folders: no folder";
}

// One file: alias, tag and output name with their checks. An alias or tag
// another file has asks or is refused; an empty one is stored.
TEST_F(FilePanelTest, AliasTagAndOutputNameChecks) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  T->Stream->SetString(F("@FLD@Alias"), 0, Str("A0"));
  T->Stream->SetString(F("@FLD@Alias"), 1, Str("A1"));
  T->Stream->SetString(F("@FLD@Tag"), 1, Str("T1"));
  struct TCase {
    const char* What;
    const char* Text;
    const char* Dialog; // the caption of the question or warning, null: none
    bool Stored;
  } Cases[] = {
      {"alias", "A0", nullptr, true},  {"alias", "A1", "Warning", false},
      {"alias", "", nullptr, true},    {"tag", "T1", "Warning", false},
      {"tag", "", nullptr, true},      {"tag", " T9 ", nullptr, true},
      {"out", "x|y", "Error!", false}, {"out", "new.exe", nullptr, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.What) + " '" + C.Text + "'");
    TPropertiesPanel_FILE* P = ShowEmbedded(0, 0);
    ASSERT_TRUE(P);
    const bool Alias = *C.What == 'a', Tag = *C.What == 't';
    TCustomEdit* E = Alias ? static_cast<TCustomEdit*>(P->AliasEdit)
                     : Tag ? static_cast<TCustomEdit*>(P->TagEdit)
                           : static_cast<TCustomEdit*>(P->OutputNameEdit);
    const char* Column = Alias ? "@FLD@Alias" : Tag ? "@FLD@Tag" : "@FLD@FileOut";
    const std::string Before = Cell(Column, 0);
    TScriptService Script;
    if (C.Dialog)
      Script.ExpectMessageDialog(C.Dialog, [](const Str&, const std::vector<Str>&) {
        return 7; // No
      });
    Retype(E, C.Text);
    if (!*C.Text) P->MarkChanged(Alias ? 5 : 26);
    EXPECT_EQ(P->Apply(), C.Stored);
    std::string Want = C.Text;
    if (Tag) Want = Want == " T9 " ? "T9" : Want;
    EXPECT_EQ(Cell(Column, 0), C.Stored ? Want : Before);
    if (C.What[0] == 'o') {
      EXPECT_EQ(P->ErrorWord & 1, C.Stored ? 0 : 1);
    }
  }
  EXPECT_EQ(Cell("@FLD@Alias", 1), "A1");
  EXPECT_EQ(Cell("@FLD@Tag", 1), "T1");
}

// Floating for the shared edit table ("Insert variable source file"): an
// invalid output name keeps Ok from closing the form; a valid one closes
// it with the values stored.
TEST_F(FilePanelTest, FloatingInvalidOutputNameKeepsTheFormOpen) {
  BeginEditTable(*T);
  const int32_t R = EditTable.Stream->AppendRecord(nullptr);
  EditTable.Stream->SetStringByName(Str("@FLD@FileIn"), R, Str("c:\\in.txt"));
  EditTable.Stream->SetStringByName(Str("@FLD@FileOut"), R, Str("in.txt"));
  bool Result = false;
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Error!", [](const Str&, const std::vector<Str>&) { return 1; });
    TIdleScript Idle({[&] {
      TProperties_All* Fm = CurrentFloatingForm();
      if (!Fm || !Fm->Visible()) return false;
      auto* P = static_cast<TPropertiesPanel_FILE*>(Fm->Panel.Get());
      EXPECT_EQ(P->Applicable, (TPropertySet{7, 9, 14, 15, 25}));
      EXPECT_TRUE(P->BtnOk->Visible());
      EXPECT_TRUE(Screenshot(Fm, "panels_file_floating"));
      Retype(P->OutputNameEdit, "bad:name");
      P->OutputNameEdit->SetFocus();
      Key(VK_RETURN, 0, P->OutputNameEdit);
      EXPECT_TRUE(Fm->Visible()) << "the refused Ok keeps the form";
      Retype(P->OutputNameEdit, "good.txt");
      Key(VK_RETURN, 0, P->OutputNameEdit);
      return true;
    }});
    Result = ShowFileProperties(nullptr, &EditTable, 0, Str("Source file"), 0x2 | 0x8,
                                {7, 9, 14, 15, 25});
    EXPECT_TRUE(Idle.Finished());
  }
  EXPECT_TRUE(Result);
  EXPECT_EQ(S(EditTable.Stream->GetStringByName(Str("@FLD@FileOut"), R)), "good.txt");
  EXPECT_EQ(S(EditTable.Stream->GetStringByName(Str("@FLD@FileITimeS"), R)), InstallationTimeText)
      << "0x2 stores every applicable property";
  EndEditTable(false);
}

// Both kinds are made in their hosts when their pages first show; the
// temporary files get their own main rows and caption; the install-mode
// page.
TEST_F(FilePanelTest, StartupMakesBothKindsAndTheirPages) {
  CreateStartupPanels();
  GetPropertiesPanelForPage(100);
  GetPropertiesPanelForPage(101);
  auto* P = dynamic_cast<TPropertiesPanel_FILE*>(PanelForPage(100));
  auto* Tp = dynamic_cast<TPropertiesPanel_FILETEMP*>(PanelForPage(101));
  ASSERT_TRUE(P && Tp);
  EXPECT_EQ(P->Parent(), Host);
  EXPECT_EQ(Tp->Parent(), Host2);

  TMFldStream& Tmp = *Info_TempFiles.Stream;
  const int32_t R = Tmp.AppendRecord(nullptr);
  Tmp.SetStringByName(Str("@FLD@FileIn"), R, Str("c:\\setup\\helper.exe"));
  Tmp.SetStringByName(Str("@FLD@FileOut"), R, Str("helper.exe"));
  Tmp.SetStringByName(Str("@FLD@ExecArgs"), R, Str("/quiet"));
  Tmp.SetStringByName(Str("@FLD@WrkDir"), R, Str("\xAB@T\xBB\\work\\"));
  SelectTableRows(Info_TempFiles, 0, 0, 0);
  Host->SetVisible(false);
  Host2->SetVisible(true);
  ShowTempFilePanel();
  Pump();
  EXPECT_EQ(Tp->Table, &Info_TempFiles);
  EXPECT_EQ(S(Tp->WindowCaption), "Temporary file properties");
  EXPECT_EQ(S(Tp->ArgumentsEdit->Text()), "/quiet");
  EXPECT_EQ(S(Tp->WorkingFolderEdit->Text()), "\xAB@T\xBB\\work") << "no trailing separator";
  // The working folder's "..." is the executions' button panel, in the
  // cell before the edit it acts on; the row keeps its help number.
  EXPECT_TRUE(dynamic_cast<TGrid_Btn_MP_Exec_WorkingDir*>(Tp->WorkingFolderButton));
  EXPECT_TRUE(Tp->WorkingFolderButton->Visible());
  EXPECT_EQ(GetNeighbourCellControl(Tp->WorkingFolderButton, 1), Tp->WorkingFolderEdit);
  EXPECT_EQ(Tp->WorkingFolderEdit->HelpContext, 534);
  EXPECT_EQ(Tp->InstallModeTabs->Tabs().Count(), 2);
  EXPECT_TRUE(Screenshot(Form, "panels_temp_file"));
  // An argument typed in: one row, stored at once after the event.
  Retype(Tp->ArgumentsEdit, "/s");
  EXPECT_EQ(S(Tmp.GetStringByName(Str("@FLD@ExecArgs"), R)), "/s");

  Host2->SetVisible(false);
  Host->SetVisible(true);
  T->Stream->SetInteger(F("@FLD@IMINT"), 0, 0);
  T->Stream->SetString(F("@FLD@InstMode"), 0, Str());
  SelectTableRows(*T, 0, 0, 0);
  ShowFilePanel();
  SelectPage(P, "Install mode");
  EXPECT_EQ(P->InstallModeTabs->Tabs().Count(), 3);
  EXPECT_TRUE(Screenshot(Form, "panels_install_mode"));
  // Dynamic rows: "Original" cannot be chosen.
  T->Stream->SetInteger(F("@FLD@State"), 0, 1);
  ShowFilePanel();
  EXPECT_TRUE(P->ShowFlags & sfSpecialFile);
  EXPECT_FALSE(P->Applicable.Contains(26));
  const int32_t Before = P->FileTimeList->ItemIndex();
  ClickItem(P->FileTimeList, ftcOriginal);
  EXPECT_EQ(P->FileTimeList->ItemIndex(), Before);
}

// The source-file choice replaces the first selected row's source only by
// a file whose name differs; dynamic rows ask the variables picker.
TEST_F(FilePanelTest, ChooseNewSourceFile) {
  SelectTableRows(*T, 1, 2, 0);
  struct TCase {
    const char* Chosen; // null: cancelled
    bool Changed;
  } Cases[] = {{"c:\\other\\new.dll", true}, {"C:\\SRC\\B.DLL", false}, {nullptr, false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Chosen ? C.Chosen : "cancel");
    TScriptService Script;
    Script.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(S(D.Title), "Get new source file");
      if (!C.Chosen) return false;
      D.FileName = Str(C.Chosen);
      D.Files.Clear();
      D.Files.Add(Str(C.Chosen));
      return true;
    });
    Str Text;
    EXPECT_EQ(ChooseNewSourceFile(Text, false, 0), C.Changed);
    if (C.Changed) {
      EXPECT_EQ(S(Text), C.Chosen);
      EXPECT_EQ(S(ControlServices.LastAddFilesFolder), "c:\\other");
    }
  }
  int32_t Picks = 0;
  SourceFileServices.PickVariable = [&](Str& Text, int32_t Options) {
    ++Picks;
    EXPECT_EQ(Options, 0x8000);
    EXPECT_EQ(S(Text), "c:\\src\\b.dll");
    Text = Str("<DYNFILE>");
    return true;
  };
  Str Text;
  EXPECT_TRUE(ChooseNewSourceFile(Text, true, 0));
  EXPECT_EQ(S(Text), "<DYNFILE>");
  EXPECT_EQ(Picks, 1);
  SourceFileServices = TSourceFileServices();
}

// A new source of one embedded file: stored, its facts read from the
// resolved file and its icon recomputed; an empty source is refused.
TEST_F(FilePanelTest, SourceChangeRefreshesTheFileFacts) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  std::vector<std::string> Facts;
  std::vector<int32_t> Icons;
  ControlServices.RefreshFileFacts = [&](TMFldStream*, const Str& Source, int32_t Row) {
    Facts.push_back(S(Source) + "@" + std::to_string(Row));
  };
  ControlServices.UpdateFileItemIcon = [&](int32_t First, int32_t, TMFldStream*) {
    Icons.push_back(First);
  };
  SourceFileServices.ResolveItemPath = [](const Str& Path, Str& Result) {
    Result = Str("d:\\resolved\\") + Path;
  };
  TPropertiesPanel_FILE* P = ShowEmbedded(1, 1);
  ASSERT_TRUE(P);
  EXPECT_EQ(S(P->SourceEdit->Text()), "c:\\src\\b.dll");
  Retype(P->SourceEdit, "new.dll");
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Cell("@FLD@FileIn", 1), "new.dll");
  EXPECT_EQ(Facts, std::vector<std::string>{"d:\\resolved\\new.dll@1"});
  EXPECT_EQ(Icons, std::vector<int32_t>{1});
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Error!", [](const Str&, const std::vector<Str>&) { return 1; });
    Retype(P->SourceEdit, "");
    EXPECT_FALSE(P->Apply());
  }
  EXPECT_EQ(Cell("@FLD@FileIn", 1), "new.dll");
  EXPECT_EQ(Facts.size(), 1u);
  SourceFileServices = TSourceFileServices();
}

// Shows for rows of other kinds add and drop pages one at a time: the strip
// keeps the fixed page order and its current page, and the Special grid
// keeps showing the editors of the rows it has, also when it is reused as
// it was.
TEST_F(FilePanelTest, PagesFollowTheRowsInTheirFixedOrder) {
  const int32_t E = AddRow("", "", 0);
  T->Stream->SetInteger(F("@FLD@IMINT"), E, EmptyFolderRowBit);
  T->Stream->SetString(F("@FLD@FileDir"), E, Str("F1"));
  TPropertySet WithFolder = FileSet;
  WithFolder.Include(11);
  auto Tabs = [](TPropertiesPanel* P) {
    std::string L;
    for (int32_t I = 0; I < P->PageTabs->Tabs().Count(); ++I)
      L += (I ? "," : "") + S(P->PageTabs->Tabs()[I]);
    return L;
  };
  auto Current = [](TPropertiesPanel* P) {
    const int32_t I = P->PageTabs->TabIndex();
    return I < 0 ? std::string() : S(P->PageTabs->Tabs()[I]);
  };
  const std::string All = "Main,Install mode,Folder,Groups,Conditions,Special,Dialogs,Cabinet";
  TPropertiesPanel_FILE* P = ShowEmbedded(0, 0, WithFolder);
  ASSERT_TRUE(P);
  EXPECT_EQ(Tabs(P), All);
  SelectPage(P, "Groups");
  struct TCase {
    int32_t From, To;
    const char* Tabs;
  } Cases[] = {
      {E, E, "Folder,Groups,Conditions"},
      {0, 0, All.c_str()},
      {0, 0, All.c_str()},
      {E, E, "Folder,Groups,Conditions"},
      {E, E, "Folder,Groups,Conditions"},
      {0, 1, All.c_str()},
      {2, 2, All.c_str()},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.From) + ".." + std::to_string(C.To));
    P = ShowEmbedded(C.From, C.To, WithFolder);
    EXPECT_EQ(Tabs(P), C.Tabs);
    EXPECT_EQ(Current(P), "Groups");
  }
  // Two rows drop alias and old names, one row brings them back; a show of
  // the same row again reuses the rows as they are.
  for (auto [From, To, Several] : {std::tuple{0, 1, true}, {0, 0, false}, {0, 0, false}}) {
    SCOPED_TRACE(std::to_string(From) + ".." + std::to_string(To));
    P = ShowEmbedded(From, To, WithFolder);
    SelectPage(P, "Special");
    for (TControl* C :
         {static_cast<TControl*>(P->TagEdit), static_cast<TControl*>(P->InstallOrderControl)})
      if (C) {
        EXPECT_TRUE(C->Visible());
        EXPECT_EQ(C->Parent(), P->SpecialGrid);
      }
    for (TControl* C :
         {static_cast<TControl*>(P->AliasEdit), static_cast<TControl*>(P->OldNamesMemo)}) {
      EXPECT_EQ(C->Visible(), !Several);
      if (!Several) {
        EXPECT_EQ(C->Parent(), P->SpecialGrid);
        EXPECT_GT(C->Width(), 20) << "placed in its row";
      }
    }
  }
}
