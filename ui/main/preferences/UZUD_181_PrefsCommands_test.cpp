// The main window's preference commands: the Tools menu opens the
// preferences window and the character set dialog, and a new project
// fills the introduction editor.
#include <gtest/gtest.h>

#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/preferences/UZUD_181_Charsets.h"
#include "ui/main/preferences/UZUD_181_Intro.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/preferences/UZUD_181_PrefsWindow.h"
#include "ui/main/preferences/PrefsFormTestUtil.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/TreeNT.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class PrefsCommandsTest : public TPrefsFormTest {
public:
  PrefsCommandsTest() : TPrefsFormTest(60000) {}
};

TEST_F(PrefsCommandsTest, ToolsMenuAndNewProjectReachTheWindows) {
  int FontsApplied = 0;
  StartMain([&] { ProjectRoadHost.ApplyEnvironmentFont = [&] { ++FontsApplied; }; });
  ASSERT_NE(F->MIPreferences, nullptr);
  ASSERT_NE(F->MIEnvironmentcharset, nullptr);
  // The start applies the environment font once.
  EXPECT_EQ(FontsApplied, 1);
  FontsApplied = 0;
  TIntroEditor* E = IntroEditor();
  ASSERT_NE(E, nullptr) << "the intro window holds the editor";

  // Tools > Preferences: the window, and its "Set" runs the form's
  // character set command, which Esc leaves without storing.
  bool SawPreferences = false, SawCharsets = false;
  TIdleScript Script({[&] {
                        TFormPreferences* P = FormPreferences.Get();
                        if (!P || !P->Visible()) return false;
                        SawPreferences = true;
                        Script.Done(); // the next steps run inside the nested dialog
                        P->BtnSetEnvCharset->Click();
                        return true;
                      },
                      [&] {
                        TFormCharsets* C = FormCharsets.Get();
                        if (!C || !C->Visible()) return false;
                        SawCharsets = true;
                        Key(VK_ESCAPE, 0, C->CBFontName);
                        return true;
                      },
                      [&] {
                        TFormPreferences* P = FormPreferences.Get();
                        if (!P || FormCharsets) return false;
                        Key(VK_RETURN, 0, P->TreePreferences);
                        return true;
                      }});
  F->MIPreferences->Click();
  EXPECT_TRUE(SawPreferences);
  EXPECT_TRUE(SawCharsets);
  EXPECT_EQ(FontsApplied, 0) << "Cancel applies nothing";
  EXPECT_FALSE(FormPreferences);

  // Tools > Environment charset, Ok: stored and the fonts re-applied.
  TIdleScript Ok({[&] {
    TFormCharsets* C = FormCharsets.Get();
    if (!C || !C->Visible()) return false;
    C->CBFontName->SetItemIndex(0);
    C->FillCharsets();
    Key(VK_RETURN, 0, C->CBFontName);
    return true;
  }});
  F->MIEnvironmentcharset->Click();
  EXPECT_EQ(FontsApplied, 1);
  Str Font;
  GetEnvironmentFont(Font);
  EXPECT_FALSE(Font.Empty());

  // A project read or made fills the editor.
  WriteGlobalKey(Str("TEXT_INTRO"), Str("Text"), Str("Read me"));
  F->AfterProjectLoaded();
  EXPECT_EQ(std::string(E->E_Intro_Text->Caption().View()), "Read me");
  FreeComponent(F);
  F = nullptr;
  EXPECT_FALSE(ControlServices.ShowPreferencesPage) << "nothing calls into the freed form";
}

// Tools > Preferences, "Import filters": Add and Edit ask in the filter
// dialog; a new filter starts empty, an edited one shows its own name and
// masks, and what the user types there is the filter.
TEST_F(PrefsCommandsTest, FilterAddAndEditAskInTheFilterDialog) {
  StartMain();
  SaveFolderImportFilters(Str("Only\x02*.*"));
  // The filter dialog's edit of a slot (4 the name, 1 the masks).
  const auto Field = MainFormTest::ItemDialogSlotEdit;
  std::vector<std::string> Shown;
  auto Answer = [&](const char* Name, const char* Masks) {
    return [&, Name, Masks] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      TCustomEdit* N = Field(D, dsValue4);
      TCustomEdit* M = Field(D, dsValue1);
      EXPECT_TRUE(N && M);
      if (!N || !M) {
        D->BtnCancel->Click();
        return true;
      }
      Shown.push_back(std::string(N->Text().View()) + "|" + std::string(M->Text().View()));
      SendMessageA(N->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Name));
      SendMessageA(M->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Masks));
      D->UpdateOk();
      D->BtnOk->Click();
      return true;
    };
  };
  TIdleScript Script({[&] {
                        TFormPreferences* P = FormPreferences.Get();
                        if (!P || !P->Visible()) return false;
                        for (TTreeNTNode* N = P->TreePreferences->Items()->GetFirstNode(); N;
                             N = N->GetNext())
                          if (N->Text() == Str("Import filters"))
                            P->TreePreferences->SetSelected(N);
                        Pump();
                        EXPECT_NE(P->TBFileFilter_Add, nullptr);
                        if (!P->TBFileFilter_Add) {
                          Key(VK_ESCAPE, 0, P->TreePreferences);
                          return true;
                        }
                        Script.Done(); // the next steps run inside the filter dialog
                        P->TBFileFilter_Add->Click();
                        return true;
                      },
                      Answer("Scripts", "*.js"),
                      [&] {
                        TFormPreferences* P = FormPreferences.Get();
                        if (!P || ItemDialogCount() > 0) return false;
                        P->SelectFilter(1);
                        Script.Done();
                        P->TBFileFilter_Edit->Click();
                        return true;
                      },
                      Answer("Scripts", "*.js;*.vbs"),
                      [&] {
                        TFormPreferences* P = FormPreferences.Get();
                        if (!P || ItemDialogCount() > 0) return false;
                        Key(VK_RETURN, 0, P->TreePreferences);
                        return true;
                      }});
  F->MIPreferences->Click();
  EXPECT_TRUE(Script.Finished());
  EXPECT_EQ(Shown, (std::vector<std::string>{"|", "Scripts|*.js"}));
  Str List;
  LoadFolderImportFilters(List);
  EXPECT_EQ(std::string(List.View()), "Only\x02*.*\r\nScripts\x02*.js;*.vbs");
}

} // namespace
