// The preferences store against the registry of the test's own Wine
// prefix: defaults of an empty registry, values that are out of range, and
// the re-apply of display settings, also of those changed by another
// program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/VclTest.h"

namespace {

void ClearBuilderKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
}

void WriteDword(const char* Section, const char* Name, DWORD Value) {
  HKEY K = nullptr;
  const std::string Key = std::string("Software\\KERO\\ZUD\\") + Section;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Key.c_str(), 0, nullptr, 0,
                            KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &K, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(K, Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Value), 4);
  RegCloseKey(K);
}

// Another program's write: Windows' own reg.exe, in the 32-bit view.
int RegAdd(const std::string& Args) {
  std::string Cmd = "reg.exe add \"HKCU\\Software\\KERO\\ZUD\\" + Args + " /f /reg:32";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &Si, &Pi))
    return -1;
  WaitForSingleObject(Pi.hProcess, 30000);
  DWORD Code = 1;
  GetExitCodeProcess(Pi.hProcess, &Code);
  CloseHandle(Pi.hProcess);
  CloseHandle(Pi.hThread);
  return static_cast<int>(Code);
}

class PreferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClearBuilderKey();
    ResetPreferencesHost();
    for (int32_t& C : DisplayPreferenceCache) C = 0;
    InitUZUD_181_Preferences();
  }
  void TearDown() override {
    DoneUZUD_181_Preferences();
    ResetPreferencesHost();
    ClearBuilderKey();
  }
};

TEST_F(PreferencesTest, AnEmptyRegistryGivesTheDefaults) {
  EXPECT_EQ(GetShowHlpPanelsSetting(), 0) << "help panels off";
  EXPECT_EQ(GetHlpPanelsMinHSetting(), 86);
  EXPECT_EQ(GetHlpPanelsMaxHSetting(), 344);
  EXPECT_EQ(GetReopenNumSetting(), 64);
  EXPECT_TRUE(GetAutoRefreshSetting()) << "the file list refreshed after loading";
  EXPECT_TRUE(GetShowIntroSetting()) << "the introduction shown at start-up";
  EXPECT_EQ(GetEnvironmentCharset(), 1);
  EXPECT_EQ(GetSelRowBGSetting(), 0xFFFF);
  Str Filters;
  LoadFolderImportFilters(Filters);
  const std::string F(Filters.View());
  int Lines = 0;
  for (size_t P = 0; (P = F.find("\r\n", P)) != std::string::npos; P += 2) ++Lines;
  if (!F.empty() && F.substr(F.size() - 2) != "\r\n") ++Lines;
  EXPECT_EQ(Lines, 6) << F;
  EXPECT_NE(F.find('\x02'), std::string::npos);
  // Reading created nothing.
  HKEY K = nullptr;
  EXPECT_NE(
      RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD", 0, KEY_READ | KEY_WOW64_32KEY, &K),
      ERROR_SUCCESS);
}

TEST_F(PreferencesTest, StoredValuesAreInput) {
  struct TCase {
    const char* Section;
    const char* Name;
    DWORD Stored;
    int32_t (*Read)();
    int32_t Want;
  };
  const TCase Cases[] = {
      {"Grids", "HlpPanelsMinH", 42, GetHlpPanelsMinHSetting, 86},
      {"Grids", "HlpPanelsMinH", 43, GetHlpPanelsMinHSetting, 43},
      {"Grids", "HlpPanelsMaxH", 345, GetHlpPanelsMaxHSetting, 344},
      {"Grids", "ShowHlpPanels", 3, GetShowHlpPanelsSetting, 0},
      {"Grids", "ShowHlpPanels", 2, GetShowHlpPanelsSetting, 2},
      {"Files", "ReopenNum", 15, GetReopenNumSetting, 64},
      {"Files", "ReopenNum", 0xFFFFFFFF, GetReopenNumSetting, 64},
      {"Files", "ReopenNum", 1024, GetReopenNumSetting, 1024},
      {"Files", "FilePathMode", 3, GetFilePathModeSetting, 0},
      {"Info", "EnvironmentChSet", 256, GetEnvironmentCharset, 1},
      // A Boolean is its low byte.
      {"Grids", "HideCondCols", 0x100, [] { return int32_t(GetHideCondColsSetting()); }, 0},
      {"Grids", "HideCondCols", 0x101, [] { return int32_t(GetHideCondColsSetting()); }, 1},
      {"Info", "ShowIntro", 0x100, [] { return int32_t(GetShowIntroSetting()); }, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Name) + " " + std::to_string(C.Stored));
    WriteDword(C.Section, C.Name, C.Stored);
    EXPECT_EQ(C.Read(), C.Want);
  }
}

TEST_F(PreferencesTest, AnyWriteReappliesDisplaySettingsChangedBehindTheBuildersBack) {
  std::vector<TDisplayPreference> Applied;
  PreferencesHost.ReapplyDisplayPreference = [&](TDisplayPreference W) { Applied.push_back(W); };
  FillStartupPreferenceCaches();
  ApplyChangedPreferences();
  // Of an empty registry, the settings whose default is not zero.
  EXPECT_EQ(Applied, (std::vector<TDisplayPreference>{dpSelRowBG, dpShortcutBarBG, dpItemsGridBG}));
  Applied.clear();

  ASSERT_EQ(RegAdd("Grids\" /v HideCondCols /t REG_DWORD /d 1"), 0);
  ASSERT_EQ(RegAdd("Grids\" /v SelRowFG /t REG_DWORD /d 255"), 0);
  EXPECT_TRUE(Applied.empty()) << "nothing is watched";
  SetVarOpenDelimiterSetting("<%"); // not a display setting
  EXPECT_EQ(Applied, (std::vector<TDisplayPreference>{dpHideCondCols, dpSelRowFG}));
  EXPECT_EQ(DisplayPreferenceCache[dpSelRowFG], 255);
  Applied.clear();
  SetShowIntroSetting(false);
  EXPECT_TRUE(Applied.empty()) << "each change once";

  // A re-apply that writes a setting is not entered again: its change is
  // applied once the running pass is over.
  int32_t Depth = 0, MaxDepth = 0;
  PreferencesHost.ReapplyDisplayPreference = [&](TDisplayPreference W) {
    ++Depth;
    MaxDepth = std::max(MaxDepth, Depth);
    Applied.push_back(W);
    if (W == dpShowHlpPanels) SetShowPrcPanelsSetting(true);
    --Depth;
  };
  SetShowHlpPanelsSetting(2);
  EXPECT_EQ(MaxDepth, 1);
  EXPECT_EQ(Applied, (std::vector<TDisplayPreference>{dpShowHlpPanels, dpShowPrcPanels}));
  EXPECT_TRUE(GetShowPrcPanelsSetting());
}

TEST_F(PreferencesTest, PanelSizesKeepTheirSlots) {
  EXPECT_EQ(GetPanelSizeSetting(5, 120), 120);
  SetPanelSizeSetting(5, 200);
  SetPanelSizeSetting(0, static_cast<int32_t>(0x80000000u | 90));
  SetPanelSizeSetting(46, 7); // outside the slots: not kept
  SetPanelSizeSetting(-1, 7);
  EXPECT_EQ(GetPanelSizeSetting(5, 120), 200);
  EXPECT_EQ(GetPanelSizeSetting(0, 1), static_cast<int32_t>(0x80000000u | 90));
  EXPECT_EQ(GetPanelSizeSetting(3, 77), 77) << "a 0 element gives the default";
  EXPECT_EQ(GetPanelSizeSetting(46, 9), 9);
  Str Raw;
  GetPanelSizesSetting(Raw);
  EXPECT_EQ(Raw.Length(), 6 * 8);
}

} // namespace
