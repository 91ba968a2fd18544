// The INI-entry, folder, setup-type/group and special-change panels over
// the project's tables, embedded in a host panel as the main window places
// them and floating in their own modal form. Editors are driven by posted
// mouse and key messages; the checks read the tables and installer texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "cabinet/CabUt.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/PanelFixture.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Folder.h"
#include "ui/panels/UZUD_181_Properties_Ini.h"
#include "ui/panels/UZUD_181_Properties_Kinds.h"
#include "ui/panels/UZUD_181_Properties_SysChgs.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

bool HasTab(TPropertiesPanel* P, const char* Name) {
  return PropTabExists(P->PageTabs, Str(Name));
}

const TPropertySet IniSet{0, 1, 2, 3, 4, 5, 7, 14, 17, 20, 32, 40};
const TPropertySet SysChgSet{1,  3,  10, 14, 65, 66, 67, 68, 69, 70, 71, 72,
                             73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84};
const TPropertySet FolderSet{0, 1, 2, 3, 4, 9, 14, 42, 43, 44};

class KindPanelTest : public PanelFormTest {
protected:
  void SetUp() override {
    OpenForm(470, 520);
    Host = AddHostPanel(Form, 0, 0, 460, 500);
    CreateProjectItemTables([](const char*) -> TGridPort* { return nullptr; });
    AddProjectLanguages({std::pair{"English", "EN"}, {"Deutsch", "DE"}, {"Francais", "FR"}});
    ControlServices.MainFormPanel = [this](const char*) -> TWinControl* { return Host; };
    RegisterKindPanelKinds();
    BindDrawingServices(); // the option lists' check glyphs
    ShowForm();
  }
  // Counts the merged notifications the table's list would hear.
  void Listen(TMainStream_Info& T) {
    Listened = &T;
    AddTableListener(T, TStreamMethod{ListHandler, this});
    Notifications = 0;
  }
  static void ListHandler(void* Self, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
    auto* X = static_cast<KindPanelTest*>(Self);
    ++X->Notifications;
    RebuildViewIfNeeded(*X->Listened, 0, Flags);
  }
  static int32_t AddRow(TMainStream_Info& T,
                        std::initializer_list<std::pair<const char*, const char*>> Texts,
                        std::initializer_list<std::pair<const char*, int32_t>> Numbers = {}) {
    TMFldStream& Tb = *T.Stream;
    const int32_t R = Tb.AppendRecord(nullptr);
    for (auto [Column, Text] : Texts) Tb.SetStringByName(Str(Column), R, Str(Text));
    for (auto [Column, Number] : Numbers) Tb.SetIntegerByName(Str(Column), R, Number);
    return R;
  }
  static std::string Cell(TMainStream_Info& T, const char* Column, int32_t Row) {
    return S(T.Stream->GetStringByName(Str(Column), Row));
  }
  static int32_t Int(TMainStream_Info& T, const char* Column, int32_t Row) {
    return T.Stream->GetIntegerByName(Str(Column), Row);
  }

  TPanel* Host = nullptr;
  TMainStream_Info* Listened = nullptr;
  int32_t Notifications = 0;
};

// ---- INI entries ----

class IniPanelTest : public KindPanelTest {
protected:
  TPropertiesPanel_FILEINI* ShowRows(int32_t From, int32_t To) {
    auto* P = dynamic_cast<TPropertiesPanel_FILEINI*>(CreatePanelForPage(105));
    SelectTableRows(Info_IniEntries, From, To, 0);
    ShowIniEntryPanel();
    Pump();
    return P;
  }
};

// Three entries disagreeing on two write-mode bits: those items are
// undecided; Apply after ticking a third item keeps each row's own
// undecided bits; a clicked undecided item is settled for all three.
TEST_F(IniPanelTest, UndecidedWriteModeBitsOverThreeRows) {
  TMainStream_Info& T = Info_IniEntries;
  const int32_t Modes[3] = {0x10, 0x110, 0x00};
  for (int32_t M : Modes)
    AddRow(T, {{"@FLD@FileIn", "app.ini"}, {"@FLD@INISec", "Main"}}, {{"@FLD@INIWModeI", M}});
  AddRow(T, {{"@FLD@FileIn", "other.ini"}}, {{"@FLD@INIWModeI", 0x10}});
  Listen(T);
  TPropertiesPanel_FILEINI* P = ShowRows(0, 2);
  ASSERT_TRUE(P);
  EXPECT_TRUE(P->Visible());
  TListBox* W = P->WriteModeList;
  ASSERT_EQ(W->Items().Count(), 3);
  EXPECT_TRUE(Mixed(W, 0)) << "append: only the second row";
  EXPECT_TRUE(Mixed(W, 1)) << "case: two of three";
  EXPECT_FALSE(Mixed(W, 2)) << "replace last: none";
  EXPECT_TRUE(P->Applicable.Contains(14)) << "several rows keep the groups";
  EXPECT_TRUE(Screenshot(Form, "panel_ini"));

  ClickItem(W, 2);
  ASSERT_TRUE(P->Changed.Contains(40));
  Notifications = 0;
  P->BtnApply->Click();
  EXPECT_EQ(Int(T, "@FLD@INIWModeI", 0), 0x50);
  EXPECT_EQ(Int(T, "@FLD@INIWModeI", 1), 0x150);
  EXPECT_EQ(Int(T, "@FLD@INIWModeI", 2), 0x40);
  EXPECT_EQ(Int(T, "@FLD@INIWModeI", 3), 0x10) << "not selected";
  EXPECT_EQ(Notifications, 1) << "one merged notification";

  // The first row has "case": a click clears it, now for every row.
  P = ShowRows(0, 2);
  ClickItem(W, 1);
  EXPECT_FALSE(Mixed(W, 1));
  EXPECT_TRUE(Mixed(W, 0)) << "only the clicked item is settled";
  P->BtnApply->Click();
  for (int32_t R = 0; R < 3; ++R) EXPECT_EQ(Int(T, "@FLD@INIWModeI", R) & 0x10, 0) << R;
  EXPECT_EQ(Int(T, "@FLD@INIWModeI", 1) & 0x100, 0x100) << "still undecided, kept";
}

// One entry: the texts are stored as typed (empty ones too), the value
// data per language; the embedded panel offers no Groups page.
TEST_F(IniPanelTest, OneEntryStoresItsTextsAndLanguages) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  TMainStream_Info& T = Info_IniEntries;
  AddRow(T, {{"@FLD@FileIn", "a.ini"}, {"@FLD@INISec", "Old"}, {"@FLD@INIValName", "Key"}});
  TPropertiesPanel_FILEINI* P = ShowRows(0, 0);
  ASSERT_TRUE(P);
  EXPECT_FALSE(P->Applicable.Contains(14));
  EXPECT_FALSE(HasTab(P, "Groups"));
  EXPECT_EQ(S(P->FileEdit->Text()), "a.ini");
  Retype(P->FileEdit, "<%WinDir%>\\b.ini");
  Retype(P->SectionEdit, "");
  P->MarkChanged(32);
  Retype(P->GenericEditA, "");
  P->MarkChanged(17);
  Retype(P->ValueDataMemo, "english");
  P->LanguageTabs->SetTabIndex(1);
  P->LanguageTabs->OnChange(P->LanguageTabs);
  EXPECT_EQ(S(P->ValueDataMemo->Text()), "");
  Retype(P->ValueDataMemo, "deutsch");
  P->LanguageTabs->SetTabIndex(0);
  P->LanguageTabs->OnChange(P->LanguageTabs);
  EXPECT_EQ(S(P->ValueDataMemo->Text()), "english") << "the edit survived the switch";
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Cell(T, "@FLD@FileIn", 0), "<%WinDir%>\\b.ini");
  EXPECT_EQ(Cell(T, "@FLD@INISec", 0), "");
  EXPECT_EQ(Cell(T, "@FLD@INIValName", 0), "");
  for (auto [Code, Want] : {std::pair{"EN", "english"}, {"DE", "deutsch"}, {"FR", ""}}) {
    Str Text;
    GetRowLinkedText(T, 3, 0, Text, Str(Code));
    EXPECT_EQ(S(Text), Want) << Code;
  }
  // While the default language changes, a tab switch reloads the texts
  // from the project first.
  SetRowLinkedText(T, 3, 0, Str("umbenannt"), Str("DE"));
  P->LanguageTabs->SetTabIndex(1);
  P->LanguageTabs->OnChange(P->LanguageTabs);
  EXPECT_EQ(S(P->ValueDataMemo->Text()), "deutsch") << "the buffer, as loaded";
  ControlServices.DefaultLanguageChangeCount = 1;
  P->LanguageTabs->SetTabIndex(0);
  P->LanguageTabs->OnChange(P->LanguageTabs);
  P->LanguageTabs->SetTabIndex(1);
  P->LanguageTabs->OnChange(P->LanguageTabs);
  EXPECT_EQ(S(P->ValueDataMemo->Text()), "umbenannt");
  ControlServices.DefaultLanguageChangeCount = 0;
}

// The file button opens the "Select file" menu acting on the file edit.
TEST_F(IniPanelTest, FileButtonOpensTheSelectFileMenu) {
  AddRow(Info_IniEntries, {{"@FLD@FileIn", "a.ini"}});
  auto* Menu = new TPopupMenu(Form);
  auto* Item = new TMenuItem(Menu);
  Item->SetCaption(Str("Project file"));
  Menu->Items()->Add(Item);
  ControlServices.PanelPopupMenu = [Menu](const char* Name) -> TPopupMenu* {
    return std::string(Name) == "Pu_Props_Ini_FileName" ? Menu : nullptr;
  };
  TPropertiesPanel_FILEINI* P = ShowRows(0, 0);
  ASSERT_TRUE(P && P->FileButton);
  EXPECT_EQ(S(P->FileButton->Hint), "Select file");
  TScriptService Script;
  TControl* Target = nullptr;
  Script.ExpectPopup([&](TPopupMenu& M) {
    EXPECT_EQ(&M, Menu);
    Target = dynamic_cast<TControl*>(M.PopupComponent());
    return 0;
  });
  P->FileButton->Click();
  Pump();
  EXPECT_EQ(Target, P->FileEdit);
}

// Modal over the shared edit table: Ok stores the typed fields into the
// edit record, Cancel stores nothing.
TEST_F(IniPanelTest, ModalFormOkStoresCancelDoesNot) {
  for (bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "Ok" : "Cancel");
    BeginEditTable(Info_IniEntries);
    const int32_t R = EditTable.Stream->AppendRecord(nullptr);
    EditTable.Stream->SetStringByName(Str("@FLD@INISec"), R, Str("Start"));
    bool Result = !Ok;
    {
      TIdleScript Idle({[&] {
        TProperties_All* Fm = CurrentFloatingForm();
        if (!Fm || !Fm->Visible()) return false;
        auto* P = static_cast<TPropertiesPanel_FILEINI*>(Fm->Panel.Get());
        EXPECT_EQ(S(Fm->Caption()), "New INI entry");
        EXPECT_EQ(S(P->SectionEdit->Text()), "Start");
        if (Ok) {
          EXPECT_TRUE(Screenshot(Fm, "panel_ini_floating"));
        }
        Retype(P->SectionEdit, "Typed");
        ClickItem(P->WriteModeList, 1);
        (Ok ? P->BtnOk : P->BtnCancel)->Click();
        return true;
      }});
      Result = ShowNewIniEntryDialog(nullptr, &EditTable, 0, Str("New INI entry"), 0,
                                     {7, 17, 20, 32, 40});
      EXPECT_TRUE(Idle.Finished());
    }
    EXPECT_EQ(Result, Ok);
    EXPECT_EQ(Cell(EditTable, "@FLD@INISec", R), Ok ? "Typed" : "Start");
    EXPECT_EQ(Int(EditTable, "@FLD@INIWModeI", R), Ok ? 0x10 : 0);
    EndEditTable(false);
  }
}

// ---- Folders ----

class FolderPanelTest : public KindPanelTest {
protected:
  void SetUp() override {
    KindPanelTest::SetUp();
    RegisterKeyObjsRoutines(); // the cells' load and store routines, as at start-up
  }
  TPropertiesPanel_FOLDER* Show(int32_t Page, TMainStream_Info& T, int32_t Row) {
    auto* P = dynamic_cast<TPropertiesPanel_FOLDER*>(CreatePanelForPage(Page));
    SelectTableRows(T, Row, Row, 1);
    ShowPanelForPage(Page);
    Pump();
    return P;
  }
};

// A folder installed on demand has no Groups and Conditions; "Install
// always" brings both back with the folder's stored values and sets bit 0,
// at once (one embedded row); back on demand hides them and clears it.
TEST_F(FolderPanelTest, InstallOnDemandAndAlways) {
  TMainStream_Info& T = Info_FilesFolders;
  T.Stream->Clear();
  const int32_t R =
      AddRow(T, {{"Name", "Docs"}, {"Value", "\xAB@T\xBB\\Docs"}, {"@FLD@Condition", "X=1"}},
             {{"@FLD@IMINT", 0x20}});
  TPropertiesPanel_FOLDER* P = Show(205, T, R);
  ASSERT_TRUE(P);
  EXPECT_FALSE(P->ButtonBar->Visible()) << "no Ok/Cancel/Apply bar";
  TListBox* L = P->OptionLists[olInstallAlways];
  ASSERT_TRUE(L);
  ASSERT_EQ(L->Items().Count(), 2);
  EXPECT_EQ(L->ItemIndex(), 0);
  for (int32_t N : {1, 2, 3, 14}) EXPECT_FALSE(P->Applicable.Contains(N)) << N;
  EXPECT_FALSE(HasTab(P, "Groups"));
  EXPECT_FALSE(HasTab(P, "Conditions"));
  EXPECT_TRUE(HasTab(P, "Install mode"));

  P->PageTabs->SetTabIndex(P->PageTabs->Tabs().IndexOf(Str("Install mode")));
  P->PageTabChange(P->PageTabs);
  Pump();
  EXPECT_TRUE(Screenshot(Form, "panel_folder"));
  ClickItem(L, 1);
  Pump();
  EXPECT_EQ(Int(T, "@FLD@IMINT", R), 0x21) << "bit 0 set, the others kept";
  EXPECT_TRUE(HasTab(P, "Groups"));
  EXPECT_TRUE(HasTab(P, "Conditions"));
  for (int32_t N : {1, 2, 3, 14}) EXPECT_TRUE(P->Applicable.Contains(N)) << N;
  EXPECT_EQ(S(P->ConditionTrees[2]->Caption()), "X=1") << "the stored condition is loaded";

  ClickItem(L, 0);
  Pump();
  EXPECT_EQ(Int(T, "@FLD@IMINT", R), 0x20);
  EXPECT_FALSE(HasTab(P, "Groups"));
  EXPECT_FALSE(HasTab(P, "Conditions"));
  EXPECT_EQ(Cell(T, "@FLD@Condition", R), "X=1") << "hiding the page does not clear it";
}

// The Main page of the files' folders: project-wide texts in the Main
// tab's language, stored as they are typed, not by Apply.
TEST_F(FolderPanelTest, ProjectWideValuesStoreAsTyped) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  TMainStream_Info& T = Info_FilesFolders;
  T.Stream->Clear();
  const int32_t Root = AddRow(T, {{"Name", "\xAB@T\xBB"}, {"Value", ""}});
  AddRow(T, {{"Name", "Docs"}, {"Value", "\xAB@T\xBB\\Docs"}});
  TPropertiesPanel_FOLDER* P = Show(205, T, Root);
  ASSERT_TRUE(P);
  for (int32_t N : {9, 42, 43}) EXPECT_TRUE(P->Applicable.Contains(N)) << N;
  EXPECT_TRUE(HasTab(P, "Main"));
  Retype(P->InitialValueEdit, "C:\\Init");
  Retype(P->LocalImageEdit, "D:\\Image");
  EXPECT_EQ(S(ReadInfoText(Str("FILES"), Str("DefaultPath"), Str("EN"))), "C:\\Init");
  EXPECT_EQ(S(GetProjectSetting(Str("@T_LocalSource"))), "D:\\Image");
  EXPECT_TRUE(P->Changed.IsEmpty()) << "nothing waits for Apply";
  P->LanguageTabs->SetTabIndex(1);
  P->LanguageTabs->OnChange(P->LanguageTabs);
  EXPECT_EQ(S(P->InitialValueEdit->Text()), "") << "no German value yet";
  Retype(P->DefaultDirEdit, "Unterordner");
  EXPECT_EQ(S(ReadInfoText(Str("FILES"), Str("DefaultDir"), Str("DE"))), "Unterordner");

  // Shown again: the values are read back through the cells.
  P = Show(205, T, Root);
  struct {
    int32_t Tab;
    const char *Initial, *Dir;
  } const Tabs[] = {{0, "C:\\Init", ""}, {1, "", "Unterordner"}};
  for (const auto& C : Tabs) {
    P->LanguageTabs->SetTabIndex(C.Tab);
    P->LanguageTabs->OnChange(P->LanguageTabs);
    EXPECT_EQ(S(P->InitialValueEdit->Text()), C.Initial) << C.Tab;
    EXPECT_EQ(S(P->DefaultDirEdit->Text()), C.Dir) << C.Tab;
    EXPECT_EQ(S(P->LocalImageEdit->Text()), "D:\\Image") << "one value for all languages";
  }
  EXPECT_TRUE(Screenshot(Form, "panel_folder_main"));
  EXPECT_TRUE(P->Changed.IsEmpty());
  EXPECT_EQ(S(ReadInfoText(Str("FILES"), Str("DefaultPath"), Str("EN"))), "C:\\Init")
      << "a load stores nothing";
}

// The registry-key view offers only the installation order; the
// temporary-file view's root folder shows an empty Main tab, a user
// folder there the order and the alternative path.
TEST_F(FolderPanelTest, RegistryKeyAndTemporaryFileViews) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  TMainStream_Info& Regs = Info_RegsFolders;
  Regs.Stream->Clear();
  const int32_t K = AddRow(Regs, {{"Name", "Key"}, {"Value", "Software\\Me"}});
  TPropertiesPanel_FOLDER* P = Show(207, Regs, K);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->Applicable, TPropertySet{4});
  EXPECT_FALSE(HasTab(P, "Main"));
  EXPECT_TRUE(HasTab(P, "Special"));
  EXPECT_FALSE(HasTab(P, "Install mode"));

  TMainStream_Info& Temp = Info_TempFilesFolders;
  Temp.Stream->Clear();
  const int32_t Root = AddRow(Temp, {{"Name", "\xAB@T\xBB"}, {"Value", ""}});
  const int32_t User = AddRow(Temp, {{"Name", "Work"}, {"Value", "\xAB@T\xBB\\Work"}});
  P = Show(208, Temp, Root);
  ASSERT_TRUE(P);
  EXPECT_TRUE(P->Applicable.Contains(42));
  EXPECT_TRUE(HasTab(P, "Main"));
  EXPECT_TRUE(!P->ValueGridInfo.Model || P->ValueGridInfo.Model->GroupCount == 0)
      << "no rows for the temporary-file folders";
  P = Show(208, Temp, User);
  EXPECT_TRUE(P->Applicable.Contains(4));
  EXPECT_TRUE(P->Applicable.Contains(44));
  Retype(P->AltPathEdit, "<%TEMP%>\\alt");
  P->PositiveSpin->SetValue(7);
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Cell(Temp, "@FLD@AltValue", User), "<%TEMP%>\\alt");
  EXPECT_EQ(Int(Temp, "@FLD@InstIx", User), 7);
  EXPECT_EQ(Cell(Temp, "@FLD@AltValue", Root), "");
}

// ---- Setup types and groups ----

class TypeGroupPanelTest : public KindPanelTest {
protected:
  TPropertiesPanel_TYPE_GROUP* ShowTypes(int32_t From, int32_t To) {
    auto* P = dynamic_cast<TPropertiesPanel_TYPE_GROUP*>(CreatePanelForPage(250));
    SelectTableRows(Info_Types, From, To, 0);
    ShowTypesPanel();
    Pump();
    return P;
  }
  static std::string Text(const char* Tag, const char* Name, const char* Lang) {
    return S(ReadInfoText(Str("FILES_GROUPS"), MakeTaggedKey(Tag, Str(Name)), Str(Lang)));
  }
};

// The first setup type has no notes or image of its own; another type has
// them. Neither offers what the setup-types table cannot keep.
TEST_F(TypeGroupPanelTest, FirstSetupTypeOffersLess) {
  Info_Types.Stream->Clear();
  AddRow(Info_Types, {{"Name", "Typical"}});
  TPropertiesPanel_TYPE_GROUP* P = ShowTypes(0, 0);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->Applicable, (TPropertySet{10})) << "the only type";
  AddRow(Info_Types, {{"Name", "Custom"}});
  P = ShowTypes(0, 0);
  EXPECT_EQ(P->Applicable, (TPropertySet{10}));
  EXPECT_FALSE(HasTab(P, "Conditions"));
  WriteInfoTextNeutral(Str("FILES_GROUPS"), MakeCaptionKey(Str("Custom")), Str("Custom setup"));
  // The setup-types table keeps no order, size, version or conditions:
  // they are not offered, so no edit of them is reported as applied while
  // nothing is stored.
  P = ShowTypes(1, 1);
  EXPECT_EQ(P->Applicable, (TPropertySet{10, 53, 54, 56}));
  EXPECT_EQ(S(P->CaptionMemo->Text()), "Custom setup");
  EXPECT_FALSE(HasTab(P, "Conditions"));
  EXPECT_FALSE(P->ButtonBar->Visible());
  EXPECT_TRUE(Screenshot(Form, "panel_type_group"));
}

// The texts follow the Main tab's language (an untranslated one shows the
// neutral text), are written for the current type only, and a group of
// the same name shares them.
TEST_F(TypeGroupPanelTest, TextsPerLanguageAndSharedByName) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  Info_Types.Stream->Clear();
  for (const char* N : {"Typical", "Custom", "Full"}) AddRow(Info_Types, {{"Name", N}});
  AddRow(Info_Groups, {{"Name", "Custom"}});
  WriteInfoTextNeutral(Str("FILES_GROUPS"), MakeCaptionKey(Str("Custom")), Str("neutral"));
  TPropertiesPanel_TYPE_GROUP* P = ShowTypes(1, 2);
  ASSERT_TRUE(P);
  EXPECT_EQ(S(P->CaptionMemo->Text()), "neutral");
  Retype(P->CaptionMemo, "Custom EN");
  Retype(P->ListNotesMemo, "notes");
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Text("CPTN", "Custom", "EN"), "Custom EN");
  EXPECT_EQ(Text("LIST", "Custom", "EN"), "notes");
  EXPECT_EQ(Text("CPTN", "Full", "EN"), "") << "only the current type";
  P->LanguageTabs->SetTabIndex(1);
  P->LanguageTabs->OnChange(P->LanguageTabs);
  EXPECT_EQ(S(P->CaptionMemo->Text()), "neutral") << "no German text: the neutral one";
  P->LanguageTabs->SetTabIndex(0);
  P->LanguageTabs->OnChange(P->LanguageTabs);
  EXPECT_EQ(S(P->CaptionMemo->Text()), "Custom EN");

  SelectTableRows(Info_Groups, Info_Groups.Stream->RowCount() - 1,
                  Info_Groups.Stream->RowCount() - 1, 0);
  ShowGroupsPanel();
  Pump();
  EXPECT_EQ(P->Applicable, (TPropertySet{10, 53, 56}));
  EXPECT_EQ(S(P->CaptionMemo->Text()), "Custom EN") << "the group of that name shares it";
  EXPECT_EQ(S(P->ListNotesMemo->Text()), "notes");
}

// ---- Special system changes ----

class SysChgPanelTest : public KindPanelTest {
protected:
  void SetUp() override {
    KindPanelTest::SetUp();
    TMainStream_Info& T = Info_SpecialSystemChanges;
    auto FileType = [&](const char* Ext) {
      return AddRow(T,
                    {{"@FLD@TypeS", "File types"},
                     {"@FLD@SysChgS1", Ext},
                     {"@FLD@SysChgS2", "open.exe"},
                     {"@FLD@SysChgS3", "Reg"},
                     {"@FLD@SysChgS4", "icon.ico"},
                     {"@FLD@SysChgS5", "open"},
                     {"@FLD@SysChgS7", "cmd"}},
                    {{"@FLD@TypeI", 2}});
    };
    FileType(".abc");
    AddRow(T,
           {{"@FLD@TypeS", "Environment variables"},
            {"@FLD@SysChgS1", "PATH"},
            {"@FLD@SysChgS2", "x"}},
           {{"@FLD@TypeI", 1}});
    FileType(".xyz");
  }
  TPropertiesPanel_SpecialSysChgs* ShowEmbedded(int32_t From, int32_t To) {
    auto* P = dynamic_cast<TPropertiesPanel_SpecialSysChgs*>(CreatePanelForPage(501));
    SelectTableRows(Info_SpecialSystemChanges, From, To, 0);
    ShowSystemChangesPanel();
    Pump();
    return P;
  }
};

// The applicable set by the selected rows' types, embedded: mixed types
// keep the free condition and the groups; the type row never shows there.
TEST_F(SysChgPanelTest, ApplicableByType) {
  struct TCase {
    int32_t From, To;
    TPropertySet Want;
  } Cases[] = {
      {0, 1, {3, 14}},
      {1, 1, {3, 83, 84}},
      {0, 0, {3, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.From) + ".." + std::to_string(C.To));
    TPropertiesPanel_SpecialSysChgs* P = ShowEmbedded(C.From, C.To);
    ASSERT_TRUE(P);
    EXPECT_EQ(P->Applicable, C.Want);
    EXPECT_FALSE(P->Applicable.Contains(65));
    if (C.To == 1 && C.From == 0) {
      EXPECT_TRUE(Screenshot(Form, "panel_special_changes"));
    }
  }
  // A row without a type offers only the common properties.
  Info_SpecialSystemChanges.Stream->SetIntegerByName(Str("@FLD@TypeI"), 1, 0);
  EXPECT_EQ(ShowEmbedded(1, 1)->Applicable, TPropertySet{3});
}

// The four verbs of a file type are one "Verbs" group with a tab each:
// a tab shows its verb's name, command and caption rows, each edit behind
// its label, in the same place for every verb; a click on another tab
// shows that verb's edits and what is typed there is stored in its columns.
TEST_F(SysChgPanelTest, VerbsAreOneGroupWithATabEach) {
  TPropertiesPanel_SpecialSysChgs* P = ShowEmbedded(0, 0);
  ASSERT_TRUE(P);
  TCellLocation L;
  ASSERT_TRUE(LocateControlCell(P->VerbNameEdits[0], L));
  ASSERT_TRUE(L.Group);
  EXPECT_EQ(S(L.Group->Caption), "Verbs");
  auto* Tabs = dynamic_cast<TTabControl*>(L.TabStrip);
  ASSERT_TRUE(Tabs);
  ASSERT_EQ(Tabs->Tabs().Count(), 4);
  for (int32_t V = 0; V < 4; ++V) EXPECT_EQ(S(Tabs->Tabs()[V]), "Verb " + std::to_string(V + 1));
  EXPECT_EQ(S(P->VerbNameEdits[0]->Text()), "open");
  EXPECT_EQ(S(P->VerbCommandEdits[0]->Text()), "cmd");
  auto Shown = [&](int32_t V) {
    for (TControl* C :
         {static_cast<TControl*>(P->VerbNameEdits[V]),
          static_cast<TControl*>(P->VerbCommandEdits[V]),
          static_cast<TControl*>(P->VerbCaptionEdits[V]),
          static_cast<TControl*>(P->VerbLabels[V][0]), static_cast<TControl*>(P->VerbLabels[V][1]),
          static_cast<TControl*>(P->VerbLabels[V][2])})
      if (!C->Visible()) return false;
    return true;
  };
  auto Hidden = [&](int32_t V) {
    return !P->VerbNameEdits[V]->Visible() && !P->VerbCommandEdits[V]->Visible() &&
           !P->VerbCaptionEdits[V]->Visible();
  };
  EXPECT_TRUE(Shown(0));
  for (int32_t V : {1, 2, 3}) EXPECT_TRUE(Hidden(V)) << V;
  EXPECT_TRUE(Screenshot(Form, "panel_special_changes_verbs"));
  const int32_t Top = P->VerbNameEdits[0]->Top(), Left = P->VerbNameEdits[0]->Left();
  for (int32_t I = 0; I < 3; ++I) {
    TControl* Label = P->VerbLabels[0][I];
    EXPECT_LT(Label->Left() + Label->Width(), Left + 1) << "the label stands before its edit";
  }
  EXPECT_EQ(S(P->VerbLabels[0][0]->Caption()), "Name ");
  EXPECT_EQ(S(P->VerbLabels[0][1]->Caption()), "Command ");
  EXPECT_EQ(S(P->VerbLabels[0][2]->Caption()), "Caption ");
  // Each row is named once, by its label: the command and caption rows
  // carry no row caption besides (the first row's names the tab).
  auto NamedOnce = [&](int32_t V) {
    for (int32_t I = 1; I < 3; ++I) {
      TCellLocation At;
      ASSERT_TRUE(LocateControlCell(P->VerbLabels[V][I], At)) << V << "/" << I;
      ASSERT_TRUE(At.Row);
      EXPECT_EQ(S(At.Row->Caption), "") << V << "/" << I;
    }
  };
  NamedOnce(0);
  EXPECT_GT(P->VerbCommandEdits[0]->Top(), Top);
  EXPECT_GT(P->VerbCaptionEdits[0]->Top(), P->VerbCommandEdits[0]->Top());

  // The user clicks the third tab.
  RECT R{};
  SendMessageA(Tabs->Handle(), TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&R));
  const LPARAM At = MAKELPARAM((R.left + R.right) / 2, (R.top + R.bottom) / 2);
  PostMessageA(Tabs->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At);
  PostMessageA(Tabs->Handle(), WM_LBUTTONUP, 0, At);
  Pump();
  EXPECT_EQ(Tabs->TabIndex(), 2);
  EXPECT_TRUE(Shown(2));
  for (int32_t V : {0, 1, 3}) EXPECT_TRUE(Hidden(V)) << V;
  NamedOnce(2);
  EXPECT_EQ(P->VerbNameEdits[2]->Top(), Top) << "every verb in the same place";
  EXPECT_EQ(P->VerbNameEdits[2]->Left(), Left);
  Retype(P->VerbNameEdits[2], "print");
  Retype(P->VerbCommandEdits[2], "print.exe");
  if (P->HasPendingChanges()) {
    EXPECT_TRUE(P->Apply());
  }
  const TMainStream_Info& T = Info_SpecialSystemChanges;
  EXPECT_EQ(S(T.Stream->GetStringByName(Str("@FLD@SysChgS11"), 0)), "print");
  EXPECT_EQ(S(T.Stream->GetStringByName(Str("@FLD@SysChgS13"), 0)), "print.exe");
  EXPECT_EQ(S(T.Stream->GetStringByName(Str("@FLD@SysChgS5"), 0)), "open") << "verb 1 kept";
}

// Three file types changed into environment variables in the floating
// panel: both rows get the type and lose their first four columns at once,
// in one notification, the verbs keep theirs; the panel now offers the
// environment fields. Cancel does not undo the type.
TEST_F(SysChgPanelTest, TypeChangeWritesEverySelectedRowAtOnce) {
  TMainStream_Info& T = Info_SpecialSystemChanges;
  Listen(T);
  // Three file types (the middle one made so here).
  T.Stream->SetIntegerByName(Str("@FLD@TypeI"), 1, 2);
  T.Stream->SetStringByName(Str("@FLD@TypeS"), 1, Str("File types"));
  SelectTableRows(T, 0, 2, 0);
  bool Result = true;
  {
    TIdleScript Idle({[&] {
      TProperties_All* Fm = CurrentFloatingForm();
      if (!Fm || !Fm->Visible()) return false;
      auto* P = static_cast<TPropertiesPanel_SpecialSysChgs*>(Fm->Panel.Get());
      EXPECT_TRUE(P->Applicable.Contains(65)) << "floating: the type can change";
      EXPECT_TRUE(P->Applicable.Contains(66));
      EXPECT_EQ(S(P->TypeCombo->Text()), "File types");
      Notifications = 0;
      P->TypeCombo->SetItemIndex(P->TypeCombo->Items().IndexOf(Str("Environment variables")));
      P->TypeCombo->OnClick(P->TypeCombo);
      EXPECT_EQ(Notifications, 1) << "one merged notification";
      for (int32_t R : {0, 1, 2}) {
        EXPECT_EQ(Int(T, "@FLD@TypeI", R), 1) << R;
        EXPECT_EQ(Cell(T, "@FLD@TypeS", R), "Environment variables");
        for (const char* C : {"@FLD@SysChgS1", "@FLD@SysChgS2", "@FLD@SysChgS3", "@FLD@SysChgS4"})
          EXPECT_EQ(Cell(T, C, R), "") << C;
        if (R != 1) {
          EXPECT_EQ(Cell(T, "@FLD@SysChgS5", R), "open") << "the verbs keep theirs";
        }
      }
      EXPECT_TRUE(P->Applicable.Contains(83));
      EXPECT_TRUE(P->Applicable.Contains(84));
      EXPECT_FALSE(P->Applicable.Contains(66));
      EXPECT_EQ(S(P->EnvNameEdit->Text()), "");
      P->BtnCancel->Click();
      return true;
    }});
    Result = ShowSystemChangeProperties(nullptr, &T, 0, Str("Change"), 0, SysChgSet);
    EXPECT_TRUE(Idle.Finished());
  }
  EXPECT_FALSE(Result);
  EXPECT_EQ(Int(T, "@FLD@TypeI", 0), 1) << "stored at once, not by Apply";
}

// Modal over the shared edit table for a new change: Ok stores the typed
// name and value, Cancel stores nothing.
TEST_F(SysChgPanelTest, ModalFormOkStoresCancelDoesNot) {
  for (bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "Ok" : "Cancel");
    BeginEditTable(Info_SpecialSystemChanges);
    const int32_t R = EditTable.Stream->AppendRecord(nullptr);
    EditTable.Stream->SetIntegerByName(Str("@FLD@TypeI"), R, 1);
    bool Result = !Ok;
    {
      TIdleScript Idle({[&] {
        TProperties_All* Fm = CurrentFloatingForm();
        if (!Fm || !Fm->Visible()) return false;
        auto* P = static_cast<TPropertiesPanel_SpecialSysChgs*>(Fm->Panel.Get());
        EXPECT_TRUE(P->Applicable.Contains(83));
        Retype(P->EnvNameEdit, "MYVAR");
        Retype(P->EnvValueMemo, "1");
        if (Ok) {
          EXPECT_TRUE(Screenshot(Fm, "panel_special_changes_floating"));
        }
        (Ok ? P->BtnOk : P->BtnCancel)->Click();
        return true;
      }});
      Result = ShowNewSpecialChangeDialog(nullptr, &EditTable, 0, Str("New change"), 0, SysChgSet);
      EXPECT_TRUE(Idle.Finished());
    }
    EXPECT_EQ(Result, Ok);
    EXPECT_EQ(Cell(EditTable, "@FLD@SysChgS1", R), Ok ? "MYVAR" : "");
    EXPECT_EQ(Cell(EditTable, "@FLD@SysChgS2", R), Ok ? "1" : "");
    EndEditTable(false);
  }
}

// The start-up places every kind of these pages embedded.
TEST_F(KindPanelTest, StartupMakesEveryKind) {
  for (int32_t Page : {105, 205, 206, 207, 208, 250, 501}) {
    TPropertiesPanel* P = CreatePanelForPage(Page);
    ASSERT_TRUE(P) << Page;
    EXPECT_FALSE(P->Floating) << Page;
  }
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_FILEINI*>(PanelForPage(105)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_FOLDER*>(PanelForPage(207)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_TYPE_GROUP*>(PanelForPage(250)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_SpecialSysChgs*>(PanelForPage(501)));
}

// ---- Through a build ----

// The folder of the test program (the build tree).
std::filesystem::path ProgramFolderOfTest() {
  char Path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, Path, MAX_PATH);
  return std::filesystem::path(Path).parent_path();
}

// A project whose INI entry, special changes, folder and group were edited
// through the panels is built (the exe-add output, whose stream holds the
// setup script); judge_kinds_build.py reads the script and runs the
// runtime stand-in on the package. Here: the build succeeds and the
// edits are in the tables it read.
TEST_F(KindPanelTest, ProjectEditedThroughThePanelsBuilds) {
  namespace fs = std::filesystem;
  const fs::path Dir = ProgramFolderOfTest() / "kinds_build";
  std::error_code Ec;
  fs::remove_all(Dir, Ec);
  fs::create_directories(Dir / "work");
  // The build's languages are the project's.
  Info_ProjectLangs.Stream->Clear();
  AddProjectLanguages({std::pair{"English", "ENGLISH"}, {"Deutsch", "GERMAN"}});
  BindCabinetEngine();
  THeadlessBuild BuildHostRecord;
  BuildHostRecord.StandardAnswers();
  TBuildFixture F(Str((Dir / "fixture").string()));
  F.MakeRich();
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  auto Embedded = [&](TPropertiesPanelClass Class) { return CreatePanelFor(Class, Host); };

  // INI entry 0: section, value name and two write-mode bits.
  auto* Ini =
      static_cast<TPropertiesPanel_FILEINI*>(Embedded(CreatePanelOf<TPropertiesPanel_FILEINI>));
  SelectTableRows(F.IniEntries, 0, 0, 0);
  ASSERT_TRUE(ShowIniEntryProperties(Ini, &F.IniEntries, 0, Str(), 0, IniSet));
  Retype(Ini->SectionEdit, "JudgedSec");
  Retype(Ini->GenericEditA, "JudgedKey");
  ClickItem(Ini->WriteModeList, 1);
  ClickItem(Ini->WriteModeList, 2);
  ASSERT_TRUE(Ini->Apply());
  EXPECT_EQ(Int(F.IniEntries, "@FLD@INIWModeI", 0), 0x50);
  Ini->SetVisible(false);

  // Special changes: the PATH change renamed, the file type re-registered
  // under another extension with another first verb.
  auto* Chg = static_cast<TPropertiesPanel_SpecialSysChgs*>(
      Embedded(CreatePanelOf<TPropertiesPanel_SpecialSysChgs>));
  SelectTableRows(F.SpecialChanges, 0, 0, 0);
  ASSERT_TRUE(ShowSystemChangeProperties(Chg, &F.SpecialChanges, 0, Str(), 0, SysChgSet));
  Retype(Chg->EnvNameEdit, "JUDGEVAR");
  Retype(Chg->EnvValueMemo, "judged value");
  ASSERT_TRUE(Chg->Apply());
  SelectTableRows(F.SpecialChanges, 2, 2, 0);
  ASSERT_TRUE(ShowSystemChangeProperties(Chg, &F.SpecialChanges, 0, Str(), 0, SysChgSet));
  Retype(Chg->ExtensionEdit, ".jdg");
  Retype(Chg->VerbNameEdits[0], "judgeverb");
  ASSERT_TRUE(Chg->Apply());
  EXPECT_EQ(Cell(F.SpecialChanges, "@FLD@SysChgS1", 2), ".jdg");
  Chg->SetVisible(false);

  // A folder installed on demand becomes installed always.
  const int32_t Folder =
      F.AddRow(F.FilesFolders, {{"Name", "@JUDGED"},
                                {"Value", "\xC2\xAB@PROGRAMFILES\xC2\xBB\\Judged"},
                                {"BGroups", "BASE"},
                                {"@FLD@IMINT", "0"}});
  auto* Fo =
      static_cast<TPropertiesPanel_FOLDER*>(Embedded(CreatePanelOf<TPropertiesPanel_FOLDER>));
  SelectTableRows(F.FilesFolders, Folder, Folder, 1);
  ASSERT_TRUE(ShowFolderProperties(Fo, &F.FilesFolders, 1, Str(), 0, FolderSet));
  Fo->OptionLists[olInstallAlways]->SetItemIndex(1);
  Fo->MarkChanged(0);
  ASSERT_TRUE(Fo->Apply());
  EXPECT_EQ(Int(F.FilesFolders, "@FLD@IMINT", Folder) & 1, 1);
  Fo->SetVisible(false);

  // The group "Extras": caption and list notes in English.
  auto* Tg = static_cast<TPropertiesPanel_TYPE_GROUP*>(
      Embedded(CreatePanelOf<TPropertiesPanel_TYPE_GROUP>));
  SelectTableRows(F.Groups, 1, 1, 0);
  ASSERT_TRUE(ShowGroupProperties(Tg, &F.Groups, 0, Str(), 0, {10, 53, 56}));
  ASSERT_EQ(S(Tg->CurrentName), "Extras");
  Retype(Tg->CaptionMemo, "Judged extras");
  Retype(Tg->ListNotesMemo, "Judged notes");
  ASSERT_TRUE(Tg->Apply());

  BuildWorkFolder = Str((Dir / "work").string());
  F.BindLanguages();
  const std::string Icon = TBuildFixture::IconData();
  std::ofstream(Dir / "icon.bin", std::ios::binary) << Icon;
  BuildHost.GetProjectIconData = [&Icon](Str& Data) { Data = Str(Icon); };
  const fs::path Bin = ProgramFolderOfTest().parent_path().parent_path() / "bin";
  ASSERT_TRUE(fs::exists(Bin / "ZUD_Data.ifd")) << Bin.string();
  TFileBuildSystem System(Str(Bin.string()), F.InitFolder);
  BuildSystem = &System;
  const bool Built = BuildOutput(Str((Dir / "exeadd.exe").string()), Str(), 0x801);
  BuildSystem = nullptr;
  BuildWorkFolder = Str();
  std::ofstream(Dir / "script.txt", std::ios::binary) << SetupScript.View();
  std::ofstream(Dir / "build.log", std::ios::binary) << ProgressLogText.View();
  EXPECT_TRUE(Built);
  EXPECT_TRUE(BuildHostRecord.Unlisted.empty());
  EXPECT_TRUE(fs::exists(Dir / "exeadd.exe"));
  ResetBuildHost();
}

} // namespace
