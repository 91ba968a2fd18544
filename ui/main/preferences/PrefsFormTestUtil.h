// Test fixture of the preference commands' tests: the settings key, hosts,
// constants and project tables of a main form the test makes itself (F),
// with its introduction editor (Intro); both freed and everything undone
// after the test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/preferences/UZUD_181_Intro.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/vcl/VclTest.h"

class TPrefsFormTest : public ::testing::Test {
public:
  explicit TPrefsFormTest(uint32_t WatchdogMs) : Dog(WatchdogMs) {}

protected:
  void SetUp() override {
    VclTest::InitTests();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
    ResetMainWindowHost();
    ResetProjectRoadHost();
    InitUZUD_181_WndPosition();
    OtherInstanceRunning = 1;
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    ProgramDataFolder = Str(ZUD_BINARY_DIR "/bin");
    MainWindowHost.SetNewProjectDefaults = [] { SetNewProjectDefaults(); };
  }
  void TearDown() override {
    if (F) FreeComponent(F);
    if (Intro) FreeComponent(Intro);
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetMainWindowHost();
    ResetProjectRoadHost();
    ProgramDataFolder = Str();
    DoneUZUD_181_WndPosition();
    OtherInstanceRunning = 0;
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  }
  VclTest::TWatchdog Dog;
  TFormMain* F = nullptr;
  TFormIntro* Intro = nullptr;
};
