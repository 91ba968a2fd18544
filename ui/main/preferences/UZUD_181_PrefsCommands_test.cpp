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
#include "ui/main/project/UZUD_181_ProjectRoad.h"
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

} // namespace
