// The main window's start-up puts the item dialogs, the picker and the
// source choice into the services the popup-menu form calls, and takes
// them back when the forms go; a menu item reaches the real dialog; the
// picker's look.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_Picker.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// Whether each slot the start-up fills is set now.
std::vector<std::pair<const char*, bool>> Slots() {
  const TControlServices& C = ControlServices;
  return {
      {"InsertFileReference", bool(C.InsertFileReference)},
      {"InsertTempFileReference", bool(C.InsertTempFileReference)},
      {"PickFileIntoControl", bool(C.PickFileIntoControl)},
      {"AskLocalImageFolder", bool(C.AskLocalImageFolder)},
      {"ChooseNewSourceFile", bool(C.ChooseNewSourceFile)},
      {"PickVariableIntoControl", bool(C.PickVariableIntoControl)},
      {"PickFunctionIntoEdit", bool(C.PickFunctionIntoEdit)},
      {"PickerSourceLines", bool(C.PickerSourceLines)},
      {"PickVariableIntoEdit", bool(C.PickVariableIntoEdit)},
      {"FirstSelectionPageVarName", bool(C.FirstSelectionPageVarName)},
      {"SetPickerHelpContext", bool(C.SetPickerHelpContext)},
      {"SearchPathPanel", bool(C.SearchPathPanel)},
      {"FilePathModePref", bool(C.FilePathModePref)},
      {"IsValidItemName", bool(C.IsValidItemName)},
      {"ImageNameUsed", bool(C.ImageNameUsed)},
      {"BuildHost.AskBuildOptions", bool(BuildHost.AskBuildOptions)},
      {"BuildHost.AskProductName", bool(BuildHost.AskProductName)},
      {"SourceFileServices.PickVariable", bool(SourceFileServices.PickVariable)},
  };
}

class DialogServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ResetMainWindowHost();
    ResetControlServices();
    InitUZUD_181_WndPosition();
    OtherInstanceRunning = 1; // nothing stored by the test's forms
    SavedAskBuild = BuildHost.AskBuildOptions;
    SavedAskProduct = BuildHost.AskProductName;
    BuildHost.AskBuildOptions = nullptr;
    BuildHost.AskProductName = nullptr;
    SourceFileServices.PickVariable = nullptr;
  }
  void TearDown() override {
    if (Owner) FreeComponent(Owner);
    Pump();
    if (Tables) FreeProjectItemTables();
    ResetMainWindowHost();
    DoneUZUD_181_WndPosition();
    OtherInstanceRunning = 0;
    ResetControlServices();
    BuildHost.AskBuildOptions = SavedAskBuild;
    BuildHost.AskProductName = SavedAskProduct;
  }
  // An edit on a form of its own, shown: the target of the text popups.
  TEdit* ShownEdit() {
    auto* Host = new TForm(Owner);
    Host->SetBounds(40, 40, 400, 120);
    auto* Edit = new TEdit(Host);
    Edit->SetParent(Host);
    Edit->SetBounds(8, 8, 300, 22);
    Host->Show();
    Pump();
    return Edit;
  }
  void StartUp() {
    Owner = new TComponent(nullptr);
    Main = new TFormMain(Owner);
    ASSERT_TRUE(CreateStartupForms(Owner, Main, Str()));
    Pump();
  }

  TWatchdog Dog{60000};
  TComponent* Owner = nullptr;
  TFormMain* Main = nullptr;
  bool Tables = false;
  decltype(BuildHost.AskBuildOptions) SavedAskBuild;
  decltype(BuildHost.AskProductName) SavedAskProduct;
};

} // namespace

// Every slot is empty before the start-up, set after it, and empty again
// once the forms are gone: nothing reaches a freed main window.
TEST_F(DialogServicesTest, StartupSetsEverySlotAndTheFormsGoingTakesThemBack) {
  for (const auto& [Name, Set] : Slots()) EXPECT_FALSE(Set) << Name << " before the start-up";
  StartUp();
  for (const auto& [Name, Set] : Slots()) EXPECT_TRUE(Set) << Name << " after the start-up";
  // The search-path dialog borrows the main window's own panel.
  EXPECT_EQ(ControlServices.SearchPathPanel(), Main->Pnl_InputPaths);
  // Names are checked as paths: an empty one is refused.
  EXPECT_TRUE(ControlServices.IsValidItemName(Str("Folder"), 0));
  EXPECT_FALSE(ControlServices.IsValidItemName(Str(), 0));
  FreeComponent(Owner);
  Owner = nullptr;
  Pump();
  for (const auto& [Name, Set] : Slots()) EXPECT_FALSE(Set) << Name << " after the forms went";
}

// The popup-menu form's items open the real item dialog and picker; their
// answer reaches the menu's target. The build's settings question is the
// build-settings item dialog.
TEST_F(DialogServicesTest, MenuItemsReachTheDialogAndThePicker) {
  StartUp();
  TEdit* Edit = ShownEdit();
  auto Answer = [](std::function<bool()> Step) { return std::vector<std::function<bool()>>{Step}; };
  const struct {
    const char* Menu;
    const char* Item;
    const char* Before;
    std::vector<std::function<bool()>> Steps;
    std::string After;
  } Cases[] = {
      {"PU_Props_TSource", "Set @T folder local image", "C:\\img", Answer([] {
         TFormNewEditItem* D = ItemDialogAt(0);
         if (!D || !D->Visible()) return false;
         D->Value1 = Str("D:\\chosen");
         D->BtnOk->Click();
         return true;
       }),
       "D:\\chosen"},
      {"PU_F_TEXT", "Insert function", "", Answer([] {
         TFormTreeDialog* P = CurrentPicker();
         if (!P || !P->Visible()) return false;
         P->SelectNode(Str("Append"));
         P->ArgumentEdit(0)->SetCaption("a");
         P->ArgumentEdit(1)->SetCaption("b");
         Click(P->BtnOk, 10, 10);
         return true;
       }),
       "Append(a,b)"},
      {"PU_F_TEXT", "Insert variable", "", Answer([] {
         TFormTreeDialog* P = CurrentPicker();
         if (!P || !P->Visible()) return false;
         P->SelectNode(Str("Installation progress"));
         Click(P->BtnOk, 10, 10);
         return true;
       }),
       "@DOWNLOADAMOUNT"},
      // The project's own variables are offered with all the others.
      {"PU_F_TEXT", "Insert variable", "", Answer([] {
         TFormTreeDialog* P = CurrentPicker();
         if (!P || !P->Visible()) return false;
         P->SelectNode(Str("All"));
         TStrings& Items = P->LBVariables->Items();
         for (int32_t I = 0; I < Items.Count(); ++I)
           if (S(Items[I]).rfind("VAR_PRJPATH\x02", 0) == 0) P->LBVariables->SetItemIndex(I);
         Click(P->BtnOk, 10, 10);
         return true;
       }),
       "VAR_PRJPATH"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Item);
    Edit->SetText(Str(C.Before));
    TPopupMenu* M = FindPopupMenu(Str(C.Menu));
    ASSERT_NE(M, nullptr);
    TMenuItem* It = MenuItemOf(M->Items(), C.Item);
    ASSERT_NE(It, nullptr);
    M->SetPopupComponent(Edit);
    ControlServices.PopupControl = Edit;
    // No file dialog, popup or message box is expected on the way.
    TScriptService Script;
    TIdleScript Idle(C.Steps);
    It->Click();
    EXPECT_TRUE(Idle.Finished());
    Pump(); // a released dialog goes with the next messages
    EXPECT_NE(S(Edit->Text()).find(C.After), std::string::npos) << S(Edit->Text());
    EXPECT_EQ(ItemDialogCount(), 0);
    EXPECT_EQ(PickerOpenCount(), 0);
  }
  // The build asks for its settings in the item dialog; Close refuses.
  ASSERT_TRUE(BuildHost.AskBuildOptions);
  bool Shown = false;
  TIdleScript Idle({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    Shown = true;
    D->BtnCancel->Click();
    return true;
  }});
  EXPECT_FALSE(BuildHost.AskBuildOptions());
  EXPECT_TRUE(Shown);
  Pump();
  EXPECT_EQ(ItemDialogCount(), 0);
}

// The variables picker parts its tree from the list beside it with a flat
// white band that has a grey line along its left edge.
TEST_F(DialogServicesTest, ThePickersTreeIsPartedByAWhiteBandWithAGreyLine) {
  StartUp();
  TEdit* Edit = ShownEdit();
  TPopupMenu* M = FindPopupMenu(Str("PU_F_TEXT"));
  ASSERT_NE(M, nullptr);
  TMenuItem* It = MenuItemOf(M->Items(), "Insert variable");
  ASSERT_NE(It, nullptr);
  M->SetPopupComponent(Edit);
  ControlServices.PopupControl = Edit;
  COLORREF Line = CLR_INVALID, Band = CLR_INVALID;
  TIdleScript Idle({[&] {
    TFormTreeDialog* P = CurrentPicker();
    if (!P || !P->Visible()) return false;
    TControl* S = P->Splitter;
    if (!S || !S->Visible()) return true;
    P->Update();
    HDC DC = GetDC(P->PnlMain->Handle());
    const int32_t Y = S->Top() + S->Height() / 2;
    Line = GetPixel(DC, S->Left() + 2, Y);
    Band = GetPixel(DC, S->Left() + 4, Y);
    ReleaseDC(P->PnlMain->Handle(), DC);
    Screenshot(P, "picker_splitter");
    P->BtnCancel->Click();
    return true;
  }});
  It->Click();
  Pump();
  EXPECT_TRUE(Idle.Finished());
  EXPECT_EQ(Line, COLORREF(0xC0C0C0));
  EXPECT_EQ(Band, COLORREF(0xFFFFFF));
}

// The picker lists the project's own records per source: named rows only,
// introduction fields before the other user fields, nothing of another
// source.
TEST_F(DialogServicesTest, PickerSourcesListTheProjectTables) {
  CreateProjectItemTables(nullptr);
  Tables = true;
  auto Add = [](TMainStream_Info& T, const char* Name, const char* Desc) {
    const int32_t R = T.Stream->AddRecord(nullptr);
    T.Stream->SetStringByName(Str("Name"), R, Str(Name));
    T.Stream->SetStringByName(Str("Desc"), R, Str(Desc));
  };
  Add(Info_FilesFolders, "APPDIR", "Main folder");
  Add(Info_FilesFolders, "", "unnamed");
  Add(UserVariablesPool.Tables[0], "GENVAR", "general");
  Add(UserVariablesPool.Tables[7], "URLVAR", "read from the net");
  Add(Info_UserFlds, "FIELD2", "other");
  Add(Info_UserFldsIntro, "FIELD1", "intro");
  StartUp();
  const struct {
    uint32_t Source;
    std::vector<std::string> Lines;
  } Cases[] = {
      {psFilesFolders, {"APPDIR\x02\x02Main folder"}},
      {psGeneralVars, {"GENVAR\x02\x02general"}},
      {psUrlVars, {"URLVAR\x02\x02read from the net"}},
      {psFileResourceVars, {}},
      {psUserFields, {"FIELD1\x02\x02intro", "FIELD2\x02\x02other"}},
      {psSystem, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Source);
    std::vector<Str> Lines;
    ControlServices.PickerSourceLines(C.Source, Lines);
    std::vector<std::string> Got;
    for (const Str& L : Lines) Got.push_back(S(L));
    EXPECT_EQ(Got, C.Lines);
  }
}
