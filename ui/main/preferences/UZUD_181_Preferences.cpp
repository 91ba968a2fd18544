#include "ui/main/preferences/UZUD_181_Preferences.h"

#include <windows.h>
#include <algorithm>

#include <vector>

#include "fonts/FontUtEx.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/RegUt.h"
#include "ui/vcl/Controls.h"

int32_t DisplayPreferenceCache[dpDisplayPreferenceCount] = {};
TPreferencesHost PreferencesHost;

namespace {

constexpr uint32_t View32 = 1;
int32_t InitCount = 0;
bool CachedSharedDLL = false;
bool CachedInProcServ = false;
bool Applying = false;
bool ApplyAgain = false;

Str KeyOf(const Str& Section) {
  Str Path;
  GetRegistryKeyPath(Section, Path);
  return Path;
}

const Str SecInfo("Info"), SecFiles("Files"), SecFilters("Filters"), SecGrids("Grids"),
    SecFolders("Folders"), SecWeb("Web");

int32_t ReadDisplayPreference(TDisplayPreference Which) {
  switch (Which) {
  case dpExecFileOnDblClick: return GetExecFileOnDblClickSetting();
  case dpAlwaysUseApply: return GetAlwaysUseApplySetting();
  case dpShowHlpPanels: return GetShowHlpPanelsSetting();
  case dpShowPrcPanels: return GetShowPrcPanelsSetting();
  case dpLockItemsPanelsW: return GetLockItemsPanelsWSetting();
  case dpShowFileIcons: return GetShowFileIconsSetting();
  case dpHideCondCols: return GetHideCondColsSetting();
  case dpGridLines: return GetGridLinesSetting();
  case dpSelRowFG: return GetSelRowFGSetting();
  case dpSelRowBG: return GetSelRowBGSetting();
  case dpShortcutBarBG: return GetShortcutBarBGSetting();
  case dpItemsGridBG: return GetItemsGridBGSetting();
  default: return 0;
  }
}

// Hexadecimal text to bytes: characters that are no digit are skipped, an
// odd last digit is dropped.
std::vector<uint8_t> DecodeHex(const Str& Text) {
  std::vector<uint8_t> Bytes;
  int High = -1;
  for (char C : Text.View()) {
    int D;
    if (C >= '0' && C <= '9')
      D = C - '0';
    else if (C >= 'A' && C <= 'F')
      D = C - 'A' + 10;
    else if (C >= 'a' && C <= 'f')
      D = C - 'a' + 10;
    else
      continue;
    if (High < 0) {
      High = D;
    } else {
      Bytes.push_back(static_cast<uint8_t>(High << 4 | D));
      High = -1;
    }
  }
  return Bytes;
}

std::vector<int32_t> ReadPanelSizes() {
  Str Text;
  ReadPrefString(SecInfo, "PropWndH", Text);
  const std::vector<uint8_t> B = DecodeHex(Text);
  // Slots past the last one are never read: a value of megabytes costs
  // one decode, not a table of its size.
  std::vector<int32_t> V(std::min<size_t>(B.size() / 4, PanelSizeSlots));
  for (size_t I = 0; I < V.size(); ++I)
    V[I] = static_cast<int32_t>(B[4 * I] | B[4 * I + 1] << 8 | B[4 * I + 2] << 16 |
                                static_cast<uint32_t>(B[4 * I + 3]) << 24);
  return V;
}

} // namespace

// ---- Typed primitives ----

namespace {
uint32_t WriteCount = 0;
} // namespace

uint32_t PreferenceWriteCount() {
  return WriteCount;
}

void ReadPrefString(const Str& Section, const Str& Name, Str& Value) {
  if (!RegReadString(HKEY_CURRENT_USER, KeyOf(Section), Name, Value, 0, View32)) Value = Str();
}

void WritePrefString(const Str& Section, const Str& Name, const Str& Value) {
  ++WriteCount;
  RegWriteString(HKEY_CURRENT_USER, KeyOf(Section), Name, Value, RegFlagCreate | RegTypeSz, View32);
  ApplyChangedPreferences();
}

bool ReadPrefBool(const Str& Section, const Str& Name, bool Default) {
  int32_t V = 0;
  if (!RegReadInteger(HKEY_CURRENT_USER, KeyOf(Section), Name, V, 0, View32)) return Default;
  // As the builder always has: the low byte decides.
  return (V & 0xFF) != 0;
}

void WritePrefBool(const Str& Section, const Str& Name, bool Value) {
  ++WriteCount;
  RegWriteInteger(HKEY_CURRENT_USER, KeyOf(Section), Name, Value ? 1 : 0, RegFlagCreate, View32);
  ApplyChangedPreferences();
}

int32_t ReadPrefInt(const Str& Section, const Str& Name, int32_t Default) {
  int32_t V = 0;
  return RegReadInteger(HKEY_CURRENT_USER, KeyOf(Section), Name, V, 0, View32) ? V : Default;
}

int32_t ReadPrefIntRange(const Str& Section, const Str& Name, int32_t Default, int32_t Min,
                         int32_t Max) {
  const int32_t V = ReadPrefInt(Section, Name, Default);
  return V < Min || V > Max ? Default : V;
}

void WritePrefInt(const Str& Section, const Str& Name, int32_t Value) {
  ++WriteCount;
  RegWriteInteger(HKEY_CURRENT_USER, KeyOf(Section), Name, Value, RegFlagCreate, View32);
  ApplyChangedPreferences();
}

// ---- Info ----

bool GetIDEPlus64Setting() {
  return ReadPrefBool(SecInfo, "IDEPlus64", false);
}
bool GetSaveCompressedSetting() {
  return ReadPrefBool(SecInfo, "SaveCompressed", false);
}
bool GetAutoCloseOpenPrjWndSetting() {
  return ReadPrefBool(SecInfo, "AutoCloseOpenPrjWnd", false);
}
bool GetAutoCloseSavePrjWndSetting() {
  return ReadPrefBool(SecInfo, "AutoCloseSavePrjWnd", false);
}
int32_t GetDebugWord() {
  return ReadPrefBool(SecInfo, "ErrorInjectionEnabled", false) ? 0x10000 : 0;
}
int32_t GetEnvironmentCharset() {
  return ReadPrefIntRange(SecInfo, "EnvironmentChSet", 1, 0, 255);
}
void SetEnvironmentCharset(int32_t Value) {
  WritePrefInt(SecInfo, "EnvironmentChSet", Value);
}
void GetEnvironmentCharsetName(Str& Name) {
  CharsetName(GetEnvironmentCharset(), Name);
}
void GetEnvironmentFont(Str& Font) {
  ReadPrefString(SecInfo, "EnvironmentFont", Font);
}
void SetEnvironmentFont(const Str& Font) {
  WritePrefString(SecInfo, "EnvironmentFont", Font);
}
void GetVarOpenDelimiterSetting(Str& Value) {
  ReadPrefString(SecInfo, "VarO", Value);
}
void SetVarOpenDelimiterSetting(const Str& Value) {
  WritePrefString(SecInfo, "VarO", Value);
}
void GetVarCloseDelimiterSetting(Str& Value) {
  ReadPrefString(SecInfo, "VarC", Value);
}
void SetVarCloseDelimiterSetting(const Str& Value) {
  WritePrefString(SecInfo, "VarC", Value);
}
bool GetIntroEnabledSetting() {
  return ReadPrefBool(SecInfo, "IntroEnabled", false);
}
int32_t GetProgrammerModeSetting() {
  return ReadPrefInt(SecInfo, "PRGMODE", 0);
}
bool GetShowIntroSetting() {
  return ReadPrefBool(SecInfo, "ShowIntro", true);
}
void SetShowIntroSetting(bool Value) {
  WritePrefBool(SecInfo, "ShowIntro", Value);
}
int32_t GetShortcutBarBGSetting() {
  return ReadPrefInt(SecInfo, "ShortcutBarBG", 0xB4B4A7);
}
int32_t GetItemsGridBGSetting() {
  return ReadPrefInt(SecInfo, "ItemsGridBG", 0xB4B4A7);
}
void GetPanelSizesSetting(Str& Value) {
  ReadPrefString(SecInfo, "PropWndH", Value);
}

// ---- Files ----

bool GetAutoRefreshSetting() {
  return ReadPrefBool(SecFiles, "AutoRefresh", true);
}
bool GetAutoCloseScanProgressSetting() {
  return ReadPrefBool(SecFiles, "AutoCloseScanProgressWindow", false);
}
int32_t GetFilePathModeSetting() {
  return ReadPrefIntRange(SecFiles, "FilePathMode", 0, 0, 2);
}
int32_t GetReopenNumSetting() {
  return ReadPrefIntRange(SecFiles, "ReopenNum", 64, 16, 1024);
}
bool GetAutoStoreSharedDLLSetting() {
  return CachedSharedDLL;
}
void SetAutoStoreSharedDLLSetting(bool Value) {
  CachedSharedDLL = Value;
  WritePrefBool(SecFiles, "AutoStoreSharedDLL", Value);
}
bool GetAutoStoreInProcServSetting() {
  return CachedInProcServ;
}
void SetAutoStoreInProcServSetting(bool Value) {
  CachedInProcServ = Value;
  WritePrefBool(SecFiles, "AutoStoreInProcServ", Value);
}

// ---- Filters ----

void LoadFolderImportFilters(Str& List) {
  ReadPrefString(SecFilters, "FolderImportFilters", List);
  if (!List.Empty()) return;
  static const Str Default("All files\x02*.*|n"
                           "Programs\x02*.exe|n"
                           "Programs and libreries\x02*.exe;*.dll|n"
                           "ActiveX and OCX\x02*.dll;*.ocx|n"
                           "Text files\x02*.txt;*.rtf;*.doc;*.pdf|n"
                           "Images\x02*.bmp;*.jpg;*.gif");
  ExpandMessageText(Default, List);
}

void SaveFolderImportFilters(const Str& List) {
  WritePrefString(SecFilters, "FolderImportFilters", List);
}

// ---- Grids ----

int32_t GetShowHlpPanelsSetting() {
  return ReadPrefIntRange(SecGrids, "ShowHlpPanels", 0, 0, 2);
}
void SetShowHlpPanelsSetting(int32_t Value) {
  WritePrefInt(SecGrids, "ShowHlpPanels", Value);
}
int32_t GetHlpPanelsMinHSetting() {
  return ReadPrefIntRange(SecGrids, "HlpPanelsMinH", 86, 43, 344);
}
int32_t GetHlpPanelsMaxHSetting() {
  return ReadPrefIntRange(SecGrids, "HlpPanelsMaxH", 344, 43, 344);
}
bool GetShowPrcPanelsSetting() {
  return ReadPrefBool(SecGrids, "ShowPrcPanels", false);
}
void SetShowPrcPanelsSetting(bool Value) {
  WritePrefBool(SecGrids, "ShowPrcPanels", Value);
}
bool GetLockItemsPanelsWSetting() {
  return ReadPrefBool(SecGrids, "LockItemsPanelsW", false);
}
bool GetShowFileIconsSetting() {
  return ReadPrefBool(SecGrids, "ShowFileIcons", false);
}
bool GetHideCondColsSetting() {
  return ReadPrefBool(SecGrids, "HideCondCols", false);
}
bool GetAlwaysUseApplySetting() {
  return ReadPrefBool(SecGrids, "AlwaysUseApply", false);
}
bool GetExecFileOnDblClickSetting() {
  return ReadPrefBool(SecGrids, "ExecFileOnDblClick", false);
}
int32_t GetGridLinesSetting() {
  return (ReadPrefBool(SecGrids, "HorzLines", false) ? 1 : 0) |
         (ReadPrefBool(SecGrids, "VertLines", false) ? 2 : 0);
}
int32_t GetSelRowFGSetting() {
  return ReadPrefInt(SecGrids, "SelRowFG", 0);
}
int32_t GetSelRowBGSetting() {
  return ReadPrefInt(SecGrids, "SelRowBG", 0xFFFF);
}

// ---- Folders and web ----

void GetSavedFolderSetting(const Str& Name, Str& Folder) {
  ReadPrefString(SecFolders, Name, Folder);
}
void StoreFolderSetting(const Str& Name, const Str& Folder) {
  WritePrefString(SecFolders, Name, Folder);
}
void SaveImpExpTextFolder(const Str& Folder) {
  StoreFolderSetting("ImpExpText", Folder);
}
void SaveImpDLLFolder(const Str& Folder) {
  StoreFolderSetting("ImpDLL", Folder);
}
void SaveImpTextMemoFolder(const Str& Folder) {
  StoreFolderSetting("ImpTextMemo", Folder);
}
void SaveImpImagesFolder(const Str& Folder) {
  StoreFolderSetting("ImpImages", Folder);
}
void GetNoListExamplesSetting(Str& Value) {
  ReadPrefString(SecFolders, "NoListExamples", Value);
}
void GetWebKeroSetting(Str& Value) {
  ReadPrefString(SecWeb, "WEBKero", Value);
}
void GetWebZUDDocsSetting(Str& Value) {
  ReadPrefString(SecWeb, "WEBZUDDocs", Value);
}

// ---- Re-applying ----

void ResetPreferencesHost() {
  PreferencesHost = TPreferencesHost();
}

void ApplyChangedPreferences() {
  if (Applying) {
    ApplyAgain = true;
    return;
  }
  struct TGuard {
    TGuard() { Applying = true; }
    ~TGuard() { Applying = false; }
  } Guard;
  // A re-apply that writes a setting gets its change applied by one more
  // pass; a few passes end even a re-apply that writes every time.
  for (int Pass = 0; Pass < 4; ++Pass) {
    ApplyAgain = false;
    for (int32_t I = 0; I < dpDisplayPreferenceCount; ++I) {
      const auto Which = static_cast<TDisplayPreference>(I);
      const int32_t V = ReadDisplayPreference(Which);
      if (V == DisplayPreferenceCache[I]) continue;
      DisplayPreferenceCache[I] = V;
      if (PreferencesHost.ReapplyDisplayPreference) {
        auto H = PreferencesHost.ReapplyDisplayPreference;
        H(Which);
      }
    }
    if (!ApplyAgain) break;
  }
}

void FillStartupPreferenceCaches() {
  DisplayPreferenceCache[dpShowHlpPanels] = GetShowHlpPanelsSetting();
  DisplayPreferenceCache[dpShowPrcPanels] = GetShowPrcPanelsSetting();
  DisplayPreferenceCache[dpLockItemsPanelsW] = GetLockItemsPanelsWSetting();
}

void InitUZUD_181_Preferences() {
  if (InitCount++ > 0) return;
  CachedSharedDLL = ReadPrefBool(SecFiles, "AutoStoreSharedDLL", false);
  CachedInProcServ = ReadPrefBool(SecFiles, "AutoStoreInProcServ", false);
}

void DoneUZUD_181_Preferences() {
  if (InitCount > 0) --InitCount;
}

// ---- Panel sizes ----

int32_t GetPanelSizeSetting(int32_t Index, int32_t Default) {
  if (Index < 0 || Index >= PanelSizeSlots) return Default;
  const std::vector<int32_t> V = ReadPanelSizes();
  return static_cast<size_t>(Index) < V.size() && V[static_cast<size_t>(Index)] != 0
             ? V[static_cast<size_t>(Index)]
             : Default;
}

void SetPanelSizeSetting(int32_t Index, int32_t Value) {
  if (Index < 0 || Index >= PanelSizeSlots) return;
  std::vector<int32_t> V = ReadPanelSizes();
  if (V.size() <= static_cast<size_t>(Index)) V.resize(static_cast<size_t>(Index) + 1, 0);
  V[static_cast<size_t>(Index)] = Value;
  static const char Hex[] = "0123456789ABCDEF";
  std::string Text;
  for (int32_t E : V)
    for (int B = 0; B < 4; ++B) {
      const uint8_t Byte = static_cast<uint8_t>(static_cast<uint32_t>(E) >> (8 * B));
      Text += Hex[Byte >> 4];
      Text += Hex[Byte & 15];
    }
  WritePrefString(SecInfo, "PropWndH", Str(Text));
}

void RestorePanelSize(TControl* Panel, int32_t Index, int32_t Default, bool IsWidth) {
  if (!Panel) return;
  int32_t V = GetPanelSizeSetting(Index, Default);
  // A size no screen of this machine can show (edited or carried over
  // from another machine) gives the default, so the panel never swallows
  // the window.
  RECT Work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
  const int32_t Limit = IsWidth ? Work.right - Work.left : Work.bottom - Work.top;
  if (Limit > 0 && (V & 0x7FFFFFFF) > Limit) V = Default;
  const int32_t Size = V & 0x7FFFFFFF;
  if (IsWidth)
    Panel->SetWidth(Size);
  else
    Panel->SetHeight(Size);
  Panel->SetVisible((static_cast<uint32_t>(V) & 0x80000000u) == 0);
}

void StorePanelSize(TControl* Panel, int32_t Index, bool IsWidth) {
  if (!Panel) return;
  uint32_t V = static_cast<uint32_t>(IsWidth ? Panel->Width() : Panel->Height()) & 0x7FFFFFFF;
  if (!Panel->Visible()) V |= 0x80000000u;
  SetPanelSizeSetting(Index, static_cast<int32_t>(V));
}
