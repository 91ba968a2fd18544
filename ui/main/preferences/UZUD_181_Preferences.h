// The builder's preferences: one registry value per setting under
// "Software\KERO\ZUD\<section>" of HKEY_CURRENT_USER, read through one
// accessor per setting with its default at the accessor. Every write
// re-applies the display settings that changed, also those changed behind
// the builder's back. Values from the registry are input: a Boolean is its
// low byte, an integer with a range reads as its default outside it.
//
// Also the panel-size memory (46 slots packed into the value PropWndH).
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

class TControl;

// ---- Typed primitives ----
// A missing value reads as empty; reading never creates a key.
void ReadPrefString(const Str& Section, const Str& Name, Str& Value);
void WritePrefString(const Str& Section, const Str& Name, const Str& Value);
bool ReadPrefBool(const Str& Section, const Str& Name, bool Default);
void WritePrefBool(const Str& Section, const Str& Name, bool Value);
int32_t ReadPrefInt(const Str& Section, const Str& Name, int32_t Default);
// Values outside Min..Max read as Default.
int32_t ReadPrefIntRange(const Str& Section, const Str& Name, int32_t Default, int32_t Min,
                         int32_t Max);
void WritePrefInt(const Str& Section, const Str& Name, int32_t Value);
// How many preference writes this process made: a reader that kept what it
// read can tell that nothing was written since.
uint32_t PreferenceWriteCount();
// While one lives, a section found missing is not asked for again (its
// settings read their defaults) until this process writes into it: a
// start-up reads many settings of sections a fresh machine does not have.
class TPreferenceReadPass {
public:
  TPreferenceReadPass();
  ~TPreferenceReadPass();
  TPreferenceReadPass(const TPreferenceReadPass&) = delete;
  TPreferenceReadPass& operator=(const TPreferenceReadPass&) = delete;
};

// ---- Settings (section, value name, default) ----
// Info
bool GetIDEPlus64Setting();
bool GetSaveCompressedSetting();
bool GetAutoCloseOpenPrjWndSetting();
bool GetAutoCloseSavePrjWndSetting();
// ErrorInjectionEnabled: 0x10000 when on, else 0.
int32_t GetDebugWord();
int32_t GetEnvironmentCharset(); // 0..255, default 1
void SetEnvironmentCharset(int32_t Value);
void GetEnvironmentCharsetName(Str& Name);
void GetEnvironmentFont(Str& Font);
void SetEnvironmentFont(const Str& Font);
void GetVarOpenDelimiterSetting(Str& Value);
void GetVarCloseDelimiterSetting(Str& Value);
bool GetIntroEnabledSetting();
int32_t GetProgrammerModeSetting(); // PRGMODE
bool GetShowIntroSetting();         // default on
void SetShowIntroSetting(bool Value);
int32_t GetShortcutBarBGSetting(); // default 0xB4B4A7
int32_t GetItemsGridBGSetting();   // default 0xB4B4A7
// Files
bool GetAutoRefreshSetting(); // default on
bool GetAutoCloseScanProgressSetting();
int32_t GetFilePathModeSetting(); // 0..2
int32_t GetReopenNumSetting();    // 16..1024, default 64
// Cached at the unit's start; the preferences window stores them through
// the setters, which keep the caches.
bool GetAutoStoreSharedDLLSetting();
void SetAutoStoreSharedDLLSetting(bool Value);
bool GetAutoStoreInProcServSetting();
void SetAutoStoreInProcServSetting(bool Value);
// Filters: lines (CR LF) of a name, byte 0x02 and a mask list; the six
// default filters when none is stored.
void LoadFolderImportFilters(Str& List);
void SaveFolderImportFilters(const Str& List);
// Grids
int32_t GetShowHlpPanelsSetting(); // 0..2
void SetShowHlpPanelsSetting(int32_t Value);
int32_t GetHlpPanelsMinHSetting(); // 43..344, default 86
int32_t GetHlpPanelsMaxHSetting(); // 43..344, default 344
bool GetShowPrcPanelsSetting();
void SetShowPrcPanelsSetting(bool Value);
bool GetLockItemsPanelsWSetting();
bool GetShowFileIconsSetting();
bool GetHideCondColsSetting();
bool GetAlwaysUseApplySetting();
bool GetExecFileOnDblClickSetting();
// Bit 0 HorzLines, bit 1 VertLines.
int32_t GetGridLinesSetting();
int32_t GetSelRowFGSetting(); // default 0
int32_t GetSelRowBGSetting(); // default 0xFFFF
// Folders: the last folder of each kind of file dialog ("OpenSave",
// "ImpFiles", "ImpFonts", "ImpExpText", "ImpDLL", "ImpTextMemo", "ImpReg",
// "ImpIni", "ImpThemes", "ImpGroups", "ImpLangMaps", "ImpSubExts",
// "ImpImages").
void GetSavedFolderSetting(const Str& Name, Str& Folder);
void StoreFolderSetting(const Str& Name, const Str& Folder);
void SaveImpExpTextFolder(const Str& Folder);
void SaveImpDLLFolder(const Str& Folder);
void SaveImpTextMemoFolder(const Str& Folder);
void SaveImpImagesFolder(const Str& Folder);
void GetNoListExamplesSetting(Str& Value);
// Web
void GetWebKeroSetting(Str& Value);
void GetWebZUDDocsSetting(Str& Value);

// ---- Display settings and their re-apply ----

enum TDisplayPreference : int32_t {
  dpExecFileOnDblClick,
  dpAlwaysUseApply,
  dpShowHlpPanels,
  dpShowPrcPanels,
  dpLockItemsPanelsW,
  dpShowFileIcons,
  dpHideCondCols,
  dpGridLines,
  dpSelRowFG,
  dpSelRowBG,
  dpShortcutBarBG,
  dpItemsGridBG,
  dpDisplayPreferenceCount
};

// The last applied value of each display setting (zero at program start):
// what the display code reads.
extern int32_t DisplayPreferenceCache[dpDisplayPreferenceCount];
// The setting's value as stored now (its default when none is).
int32_t ReadDisplayPreference(TDisplayPreference Which);

// What the main window does when a display setting changed (its panels,
// grids and bars follow). The default does nothing; the main window sets
// it at start-up and resets it at shutdown.
struct TPreferencesHost {
  std::function<void(TDisplayPreference Which)> ReapplyDisplayPreference;
  // A setting that could not be stored (the key cannot be made, or a value
  // of another type is in the way), once per setting for the program's
  // life; by default an error message naming the setting.
  std::function<void(const Str& Section, const Str& Name)> WriteFailed;
};
extern TPreferencesHost PreferencesHost;
void ResetPreferencesHost();

// Reads the twelve display settings in their order and, for each that
// differs from its cache, stores it and has it re-applied. Never runs
// inside itself: a write made by a re-apply is applied when the current
// pass is over.
void ApplyChangedPreferences();
// The start-up's caches of ShowHlpPanels, ShowPrcPanels and
// LockItemsPanelsW, filled before its first ApplyChangedPreferences.
void FillStartupPreferenceCaches();

void InitUZUD_181_Preferences();
void DoneUZUD_181_Preferences();

// ---- Panel sizes (PropWndH) ----
// 46 slots of signed 32-bit values; bit 31 marks a hidden panel. A missing
// or 0 element gives Default; slots outside 0..45 are not kept.
constexpr int32_t PanelSizeSlots = 46;
int32_t GetPanelSizeSetting(int32_t Index, int32_t Default);
void SetPanelSizeSetting(int32_t Index, int32_t Value);
void RestorePanelSize(TControl* Panel, int32_t Index, int32_t Default, bool IsWidth);
void StorePanelSize(TControl* Panel, int32_t Index, bool IsWidth);
