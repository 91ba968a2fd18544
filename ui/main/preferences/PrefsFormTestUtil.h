// Test fixture of the preference commands' tests: the settings key, hosts,
// constants and project tables of a main form the test makes itself (F),
// with its introduction editor (Intro); both freed and everything undone
// after the test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/preferences/UZUD_181_Intro.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/vcl/VclTest.h"

class TPrefsFormTest : public ::testing::Test {
public:
  explicit TPrefsFormTest(uint32_t WatchdogMs) : Dog(WatchdogMs) {}

protected:
  void SetUp() override {
    VclTest::InitTests();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  }
  // The builder started as the program starts it, with its introduction
  // dialog (Intro); Hosts runs before the forms are made.
  void StartMain(const std::function<void()>& Hosts = {}) {
    WritePrefBool(Str("Info"), Str("ShowIntro"), false);
    WritePrefBool(Str("Info"), Str("AutoCloseOpenPrjWnd"), true);
    WritePrefBool(Str("Info"), Str("AutoCloseSavePrjWnd"), true);
    TBuilderStart Start;
    Start.DataFolder = Str(ZUD_BINARY_DIR "/bin");
    Start.Answers = Hosts;
    F = StartBuilder(Start);
    Intro = FormIntro.Get();
  }
  void TearDown() override {
    F = nullptr;
    Intro = nullptr;
    StopBuilder();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  }
  VclTest::TWatchdog Dog;
  TFormMain* F = nullptr;
  TFormIntro* Intro = nullptr;
};
