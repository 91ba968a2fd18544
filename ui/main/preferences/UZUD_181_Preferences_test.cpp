// The preferences store against the registry of the test's own Wine
// prefix: defaults of an empty registry, values that are out of range, and
// the re-apply of display settings, also of those changed by another
// program.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "project/utils/UZUD_181_Utils_fonts.h"
#include "sys/RegUt.h"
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
    // A refused write is reported through the host, not by a message box.
    PreferencesHost.WriteFailed = [this](const Str&, const Str&) { ++Refused; };
    for (int32_t& C : DisplayPreferenceCache) C = 0;
    InitUZUD_181_Preferences();
  }
  void TearDown() override {
    DoneUZUD_181_Preferences();
    ResetPreferencesHost();
    ClearBuilderKey();
  }
  int32_t Refused = 0;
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
  WritePrefString(Str("Info"), Str("VarO"), Str("<%")); // not a display setting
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

// A stored value as the raw API sees it.
struct TRaw {
  bool Key = false, Exists = false;
  DWORD Type = 0;
  std::string Bytes;
  bool operator==(const TRaw& O) const {
    return Key == O.Key && Exists == O.Exists && Type == O.Type && Bytes == O.Bytes;
  }
};

std::string SectionPath(const char* Section) {
  return std::string("Software\\KERO\\ZUD\\") + Section;
}

TRaw RawValue(const char* Section, const char* Name) {
  TRaw R;
  HKEY K = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(Section).c_str(), 0,
                    KEY_QUERY_VALUE | KEY_WOW64_32KEY, &K) != ERROR_SUCCESS)
    return R;
  R.Key = true;
  DWORD Size = 0;
  if (RegQueryValueExA(K, Name, nullptr, &R.Type, nullptr, &Size) == ERROR_SUCCESS) {
    R.Exists = true;
    R.Bytes.resize(Size);
    RegQueryValueExA(K, Name, nullptr, &R.Type, reinterpret_cast<BYTE*>(R.Bytes.data()), &Size);
    R.Bytes.resize(Size);
  }
  RegCloseKey(K);
  return R;
}

// Puts back a state RawValue saw (another program's writes, for the store).
void SetRaw(const char* Section, const char* Name, const TRaw& R) {
  if (!R.Key) {
    RegDeleteTreeA(HKEY_CURRENT_USER, SectionPath(Section).c_str());
    RegDeleteKeyExA(HKEY_CURRENT_USER, SectionPath(Section).c_str(), KEY_WOW64_32KEY, 0);
    return;
  }
  HKEY K = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SectionPath(Section).c_str(), 0, nullptr, 0,
                            KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &K, nullptr),
            ERROR_SUCCESS);
  if (R.Exists)
    RegSetValueExA(K, Name, 0, R.Type, reinterpret_cast<const BYTE*>(R.Bytes.data()),
                   static_cast<DWORD>(R.Bytes.size()));
  else
    RegDeleteValueA(K, Name);
  RegCloseKey(K);
}

// The store keeps its keys open; the registry utilities open theirs by
// path for every transfer, as the store did. On a seeded run of stored
// values (types, sizes, absent values and keys, keys deleted and made
// again behind the store's back), both read the same, and a write through
// the store leaves the type and bytes the utilities' write leaves.
TEST_F(PreferencesTest, KeptKeysReadAndWriteAsTheRegistryUtilities) {
  std::mt19937 Rng(47);
  const char* const Sections[] = {"Grids", "Files"};
  const char* const Names[] = {"A", "B", "C"};
  const DWORD Types[] = {REG_DWORD, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_MULTI_SZ, REG_QWORD};
  auto RandomText = [&](size_t Max) {
    std::string T;
    const size_t N = Rng() % (Max + 1);
    for (size_t I = 0; I < N; ++I)
      T += static_cast<char>(Rng() % 3 ? 'a' + Rng() % 26 : Rng() % 256);
    if (Rng() % 4 == 0) T = "%WINDIR%\\" + T;
    return T;
  };
  auto RandomRaw = [&] {
    TRaw R;
    R.Key = true;
    R.Exists = true;
    R.Type = Types[Rng() % 6];
    const size_t Sizes[] = {0, 1, 2, 4, 5, 8};
    R.Bytes = Rng() % 2 ? RandomText(Rng() % 3 ? 8 : 400) : std::string(Sizes[Rng() % 6], '\0');
    for (char& C : R.Bytes)
      if (!C && Rng() % 2) C = static_cast<char>(Rng());
    return R;
  };
  auto ReadsAgree = [&](const char* Section, const char* Name) {
    Str Path;
    GetRegistryKeyPath(Str(Section), Path);
    int32_t Want = 0;
    if (!RegReadInteger(HKEY_CURRENT_USER, Path, Str(Name), Want, 0, 1)) Want = -7;
    EXPECT_EQ(ReadPrefInt(Str(Section), Str(Name), -7), Want);
    Str WantText, Text;
    if (!RegReadString(HKEY_CURRENT_USER, Path, Str(Name), WantText, 0, 1)) WantText = Str();
    ReadPrefString(Str(Section), Str(Name), Text);
    EXPECT_EQ(std::string(Text.View()), std::string(WantText.View()));
  };
  for (int Step = 0; Step < 150; ++Step) {
    const char* Section = Sections[Rng() % 2];
    const char* Name = Names[Rng() % 3];
    SCOPED_TRACE("step " + std::to_string(Step) + " " + Section + "\\" + Name);
    switch (Rng() % 6) {
    case 0:
    case 1: SetRaw(Section, Name, RandomRaw()); break;
    case 2: {
      TRaw Gone = RawValue(Section, Name);
      Gone.Exists = false;
      SetRaw(Section, Name, Rng() % 3 ? Gone : TRaw());
      break;
    }
    default: {
      // The same write both ways, from the same stored state.
      const TRaw Before = RawValue(Section, Name);
      Str Path;
      GetRegistryKeyPath(Str(Section), Path);
      const bool Text = Rng() % 2;
      const std::string T = RandomText(Rng() % 2 ? 6 : 300);
      const int32_t V = Rng() % 2 ? static_cast<int32_t>(Rng()) : static_cast<int32_t>(Rng() % 3);
      if (Text)
        RegWriteString(HKEY_CURRENT_USER, Path, Str(Name), Str(T), RegFlagCreate | RegTypeSz, 1);
      else
        RegWriteInteger(HKEY_CURRENT_USER, Path, Str(Name), V, RegFlagCreate, 1);
      const TRaw Want = RawValue(Section, Name);
      SetRaw(Section, Name, Before);
      if (Text)
        WritePrefString(Str(Section), Str(Name), Str(T));
      else
        WritePrefInt(Str(Section), Str(Name), V);
      EXPECT_TRUE(RawValue(Section, Name) == Want);
      break;
    }
    }
    for (const char* S : Sections)
      for (const char* N : Names) ReadsAgree(S, N);
    if (HasFailure()) break;
  }
}

// A write the registry refuses (a text where a number goes) changes
// nothing and is reported once, with the setting's name.
TEST_F(PreferencesTest, AFailedWriteIsReportedOnceWithItsName) {
  std::vector<std::string> Reported;
  PreferencesHost.WriteFailed = [&](const Str& Section, const Str& Name) {
    Reported.push_back(std::string(Section.View()) + "/" + std::string(Name.View()));
  };
  SetRaw("Grids", "SelRowFG", TRaw{true, true, REG_SZ, std::string("red", 4)});
  const TRaw Text = RawValue("Grids", "SelRowFG");
  WritePrefInt(Str("Grids"), Str("SelRowFG"), 5);
  WritePrefInt(Str("Grids"), Str("SelRowFG"), 6);
  EXPECT_TRUE(RawValue("Grids", "SelRowFG") == Text) << "the text stays";
  WritePrefInt(Str("Grids"), Str("SelRowBG"), 7);
  EXPECT_EQ(ReadPrefInt(Str("Grids"), Str("SelRowBG"), 0), 7);
  EXPECT_EQ(Reported, std::vector<std::string>{"Grids/SelRowFG"});
}

// Each folder writer keeps its folder under its own name of "Folders".
TEST_F(PreferencesTest, EachFolderWriterKeepsItsOwnFolder) {
  const struct {
    void (*Save)(const Str&);
    const char* Name;
  } Writers[] = {{SaveImpExpTextFolder, "ImpExpText"},
                 {SaveImpDLLFolder, "ImpDLL"},
                 {SaveImpTextMemoFolder, "ImpTextMemo"},
                 {SaveImpImagesFolder, "ImpImages"}};
  for (const auto& W : Writers) W.Save(Str((std::string("C:\\") + W.Name).c_str()));
  for (const auto& W : Writers) {
    Str Folder;
    GetSavedFolderSetting(Str(W.Name), Folder);
    EXPECT_EQ(std::string(Folder.View()), std::string("C:\\") + W.Name);
  }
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
  ReadPrefString(Str("Info"), Str("PropWndH"), Raw);
  EXPECT_EQ(Raw.Length(), 6 * 8);
  // A size stored already is not written again.
  const uint32_t Writes = PreferenceWriteCount();
  SetPanelSizeSetting(5, 200);
  EXPECT_EQ(PreferenceWriteCount(), Writes);
  SetPanelSizeSetting(5, 210);
  EXPECT_EQ(PreferenceWriteCount(), Writes + 1);
  EXPECT_EQ(GetPanelSizeSetting(5, 120), 210);
}

// While a read pass lives, what was read (and what was missing) is kept:
// another program's change shows after the pass, this program's own writes
// at once.
TEST_F(PreferencesTest, AReadPassKeepsWhatItReadUntilThisProgramWrites) {
  WriteDword("Grids", "HlpPanelsMinH", 100);
  {
    TPreferenceReadPass Pass;
    EXPECT_EQ(GetHlpPanelsMinHSetting(), 100);
    EXPECT_FALSE(ReadPrefBool(Str("Edit"), Str("Flag"), false)) << "a section not there";
    WriteDword("Grids", "HlpPanelsMinH", 150);
    WriteDword("Edit", "Flag", 1);
    EXPECT_EQ(GetHlpPanelsMinHSetting(), 100) << "kept for the pass";
    EXPECT_FALSE(ReadPrefBool(Str("Edit"), Str("Flag"), false)) << "still missing for the pass";
    WritePrefInt(Str("Other"), Str("Value"), 5);
    EXPECT_EQ(GetHlpPanelsMinHSetting(), 150) << "this program wrote: read afresh";
    EXPECT_EQ(ReadPrefInt(Str("Other"), Str("Value"), 0), 5);
  }
  WriteDword("Grids", "HlpPanelsMinH", 170);
  EXPECT_EQ(GetHlpPanelsMinHSetting(), 170) << "no pass: every read asks";
  EXPECT_TRUE(ReadPrefBool(Str("Edit"), Str("Flag"), false));
}

} // namespace
