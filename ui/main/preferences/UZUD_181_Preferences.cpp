#include "ui/main/preferences/UZUD_181_Preferences.h"

#include <windows.h>
#include <algorithm>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fonts/FontUtEx.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/RegUt.h"
#include "sys/SysUt.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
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

// ---- Typed primitives ----

namespace {
uint32_t WriteCount = 0;

// The store's section keys, opened once and kept: every open of a path in
// the 32-bit view is a trip to the system per path part (more under Wine),
// while a kept key costs one trip per value. What is read and written, and
// the rules for it, are those of the registry utilities (RegUt): a read
// takes a value of a compatible type only, a write is refused over a
// value of an incompatible type and creates the key when it is missing.
// A key deleted meanwhile (by another program) is opened again.
class TSectionKeys {
public:
  // The section's key, or null when it does not exist (Create: made when
  // missing). Writable: whether the key takes writes.
  HKEY Get(const Str& Section, bool Create, bool* Writable = nullptr) {
    const std::string Name(Section.View());
    auto It = FKeys.find(Name);
    if (It != FKeys.end() && (It->second.Writable || !Create)) {
      if (Writable) *Writable = It->second.Writable;
      return It->second.Key;
    }
    // A section missing at the start of a re-apply pass stays missing for
    // the pass: its settings read their defaults without a trip each.
    if (!Create && FPassDepth > 0 && FMissingInPass.count(Name)) return nullptr;
    const Str Path = KeyOf(Section);
    const REGSAM View = ViewBits();
    HKEY K = nullptr;
    bool CanWrite = true;
    LONG R;
    if (Create)
      R = RegCreateKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_WRITE | KEY_QUERY_VALUE | View, nullptr, &K, nullptr);
    else
      R = RegOpenKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE | View,
                        &K);
    if (R == ERROR_ACCESS_DENIED && !Create) {
      CanWrite = false;
      R = RegOpenKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_QUERY_VALUE | View, &K);
    }
    if (R != ERROR_SUCCESS) {
      if (!Create && FPassDepth > 0) FMissingInPass.insert(Name);
      return nullptr;
    }
    if (It != FKeys.end()) RegCloseKey(It->second.Key);
    FKeys[Name] = {K, CanWrite};
    FMissingInPass.erase(Name);
    if (Writable) *Writable = CanWrite;
    return K;
  }
  // Forgets a key that no longer answers (deleted behind the store's back).
  void Drop(const Str& Section) {
    const auto It = FKeys.find(std::string(Section.View()));
    if (It == FKeys.end()) return;
    RegCloseKey(It->second.Key);
    FKeys.erase(It);
  }
  void CloseAll() {
    for (auto& K : FKeys) RegCloseKey(K.second.Key);
    FKeys.clear();
    FMissingInPass.clear();
  }
  void BeginPass() {
    if (FPassDepth++ == 0) ++FPassSerial;
  }
  void EndPass() {
    if (--FPassDepth == 0) FMissingInPass.clear();
  }
  bool InPass() const { return FPassDepth > 0; }
  // Tells one pass from the next.
  uint32_t PassSerial() const { return FPassSerial; }

private:
  static REGSAM ViewBits() {
    // As RegUt: only one view on 32-bit Windows, where older systems
    // refuse the bit.
    if (sizeof(void*) == 4 && !IsWow64()) return 0;
    return KEY_WOW64_32KEY;
  }
  struct TKey {
    HKEY Key;
    bool Writable;
  };
  std::map<std::string, TKey> FKeys;
  std::set<std::string> FMissingInPass;
  int32_t FPassDepth = 0;
  uint32_t FPassSerial = 0;
};

TSectionKeys& SectionKeys() {
  static TSectionKeys K;
  return K;
}

// The kept keys are shared: one transfer at a time.
std::recursive_mutex& KeysLock() {
  static std::recursive_mutex M;
  return M;
}

// Section names holding the option separator go the utilities' own way.
bool PlainSection(const Str& Section) {
  return !std::memchr(Section.c_str(), 30, static_cast<size_t>(Section.Length()));
}

enum class TQuery { Found, Missing, Failed };

// One value's type and bytes from a kept key (Bytes sized by what is
// stored). A key that answers with anything but the value or its absence
// is opened once again.
TQuery QueryValue(const Str& Section, const Str& Name, bool Create, uint32_t& Type,
                  std::vector<uint8_t>& Bytes, bool* Writable = nullptr) {
  std::lock_guard<std::recursive_mutex> Lock(KeysLock());
  for (int Attempt = 0; Attempt < 2; ++Attempt) {
    HKEY K = SectionKeys().Get(Section, Create, Writable);
    if (!K) return TQuery::Failed;
    Bytes.resize(64);
    LONG R = ERROR_MORE_DATA;
    // The value may grow between the size answer and the read.
    for (int Grow = 0; Grow < 4 && R == ERROR_MORE_DATA; ++Grow) {
      DWORD T = 0, Size = static_cast<DWORD>(Bytes.size() - 1);
      R = RegQueryValueExA(K, Name.c_str(), nullptr, &T, Bytes.data(), &Size);
      if (R == ERROR_SUCCESS) {
        Bytes.resize(Size);
        Type = T;
        return TQuery::Found;
      }
      if (R == ERROR_MORE_DATA) Bytes.assign(static_cast<size_t>(Size) + 1, 0);
    }
    if (R == ERROR_FILE_NOT_FOUND) return TQuery::Missing;
    SectionKeys().Drop(Section);
  }
  return TQuery::Failed;
}

// Within a pass a value read is kept until this process writes a setting:
// the start-up asks for many settings more than once.
struct TKeptValues {
  struct TValue {
    TQuery Query;
    uint32_t Type;
    std::vector<uint8_t> Bytes;
  };
  std::map<std::string, TValue> Values;
  uint32_t Pass = 0, Writes = 0;
};

TKeptValues& KeptValues() {
  static TKeptValues K;
  return K;
}

// A stored value of a type compatible with Wanted, or false.
bool ReadValue(const Str& Section, const Str& Name, uint32_t Wanted, uint32_t& Type,
               std::vector<uint8_t>& Bytes) {
  std::lock_guard<std::recursive_mutex> Lock(KeysLock());
  TKeptValues& K = KeptValues();
  const bool Keep = SectionKeys().InPass();
  std::string Key;
  if (Keep) {
    if (K.Pass != SectionKeys().PassSerial() || K.Writes != WriteCount) {
      K.Values.clear();
      K.Pass = SectionKeys().PassSerial();
      K.Writes = WriteCount;
    }
    Key = std::string(Section.View()) + '\\' + std::string(Name.View());
    const auto It = K.Values.find(Key);
    if (It != K.Values.end()) {
      Type = It->second.Type;
      Bytes = It->second.Bytes;
      return It->second.Query == TQuery::Found && RegTypesCompatible(Type, Wanted);
    }
  }
  const TQuery Q = QueryValue(Section, Name, false, Type, Bytes);
  if (Keep && Q != TQuery::Failed) K.Values[Key] = {Q, Type, Bytes};
  return Q == TQuery::Found && RegTypesCompatible(Type, Wanted);
}

// Writes Type and the Size bytes at Data; a value stored with the same type
// and bytes is left as it is. False when the key cannot be made or the
// stored value has an incompatible type.
bool WriteValue(const Str& Section, const Str& Name, uint32_t Type, const void* Data,
                uint32_t Size) {
  std::lock_guard<std::recursive_mutex> Lock(KeysLock());
  for (int Attempt = 0; Attempt < 2; ++Attempt) {
    uint32_t Stored = 0;
    std::vector<uint8_t> Bytes;
    bool Writable = false;
    const TQuery Q = QueryValue(Section, Name, true, Stored, Bytes, &Writable);
    if (Q == TQuery::Failed) return false;
    if (Q == TQuery::Found) {
      if (!RegTypesCompatible(Stored, Type)) return false;
      if (Stored == Type && Bytes.size() == Size &&
          (Size == 0 || !std::memcmp(Bytes.data(), Data, Size)))
        return true;
    }
    if (!Writable) return false;
    static const char Zero = 0; // the data of an empty value
    const LONG R = RegSetValueExA(SectionKeys().Get(Section, true), Name.c_str(), 0, Type,
                                  static_cast<const BYTE*>(Data ? Data : &Zero), Size);
    if (R == ERROR_SUCCESS) return true;
    SectionKeys().Drop(Section);
  }
  return false;
}

// A failed write is said once per setting: a setting written on every
// splitter move must not bring up a message on every move.
void ReportFailedWrite(const Str& Section, const Str& Name) {
  static std::set<std::string> Reported;
  if (!Reported.insert(std::string(Section.View()) + "\\" + std::string(Name.View())).second)
    return;
  if (PreferencesHost.WriteFailed) {
    auto H = PreferencesHost.WriteFailed;
    H(Section, Name);
  }
}

// The user is told which setting did not keep its value, and where.
void SayWriteFailed(const Str& Section, const Str& Name) {
  MsgError(Str("Preferences"), Str("The setting \"") + QuoteMessageArg(Name) +
                                   Str("\" could not be stored in the registry (") +
                                   QuoteMessageArg(KeyOf(Section)) + Str(")."));
}

void StoreString(const Str& Section, const Str& Name, const Str& Value) {
  bool Ok;
  if (!PlainSection(Section)) {
    Ok = RegWriteString(HKEY_CURRENT_USER, KeyOf(Section), Name, Value, RegFlagCreate | RegTypeSz,
                        View32);
  } else {
    Str Data;
    uint32_t Size = 0;
    RegTextToData(RegTypeSz, Value, Data, Size);
    Ok = WriteValue(Section, Name, RegTypeSz, Data.Ptr(), Size);
  }
  if (!Ok) ReportFailedWrite(Section, Name);
}

void StoreInteger(const Str& Section, const Str& Name, int32_t Value) {
  const bool Ok = PlainSection(Section) ? WriteValue(Section, Name, RegTypeDword, &Value, 4)
                                        : RegWriteInteger(HKEY_CURRENT_USER, KeyOf(Section), Name,
                                                          Value, RegFlagCreate, View32);
  if (!Ok) ReportFailedWrite(Section, Name);
}

// RegReadInteger's answer: a DWORD of at most four bytes.
bool LoadInteger(const Str& Section, const Str& Name, int32_t& Value) {
  if (!PlainSection(Section))
    return RegReadInteger(HKEY_CURRENT_USER, KeyOf(Section), Name, Value, 0, View32);
  uint32_t Type = 0;
  std::vector<uint8_t> Bytes;
  if (!ReadValue(Section, Name, RegTypeDword, Type, Bytes) || Bytes.size() > 4) return false;
  int32_t V = 0;
  if (!Bytes.empty()) std::memcpy(&V, Bytes.data(), Bytes.size());
  Value = V;
  return true;
}

// A re-apply pass: sections found missing are not asked again within it.
struct TPass {
  TPass() {
    std::lock_guard<std::recursive_mutex> Lock(KeysLock());
    SectionKeys().BeginPass();
  }
  ~TPass() {
    std::lock_guard<std::recursive_mutex> Lock(KeysLock());
    SectionKeys().EndPass();
  }
};

} // namespace

uint32_t PreferenceWriteCount() {
  return WriteCount;
}

TPreferenceReadPass::TPreferenceReadPass() {
  std::lock_guard<std::recursive_mutex> Lock(KeysLock());
  SectionKeys().BeginPass();
}

TPreferenceReadPass::~TPreferenceReadPass() {
  std::lock_guard<std::recursive_mutex> Lock(KeysLock());
  SectionKeys().EndPass();
}

void ReadPrefString(const Str& Section, const Str& Name, Str& Value) {
  if (!PlainSection(Section)) {
    if (!RegReadString(HKEY_CURRENT_USER, KeyOf(Section), Name, Value, 0, View32)) Value = Str();
    return;
  }
  uint32_t Type = 0;
  std::vector<uint8_t> Bytes;
  if (!ReadValue(Section, Name, RegTypeSz, Type, Bytes)) {
    Value = Str();
    return;
  }
  RegDataToText(Type, Bytes.data(), static_cast<uint32_t>(Bytes.size()), Value);
  if (Type == RegTypeExpandSz) {
    Str Expanded;
    ExpandEnvText(Value, Expanded);
    Value = Expanded;
  }
}

void WritePrefString(const Str& Section, const Str& Name, const Str& Value) {
  ++WriteCount;
  StoreString(Section, Name, Value);
  ApplyChangedPreferences();
}

bool ReadPrefBool(const Str& Section, const Str& Name, bool Default) {
  int32_t V = 0;
  if (!LoadInteger(Section, Name, V)) return Default;
  // As the builder always has: the low byte decides.
  return (V & 0xFF) != 0;
}

void WritePrefBool(const Str& Section, const Str& Name, bool Value) {
  ++WriteCount;
  StoreInteger(Section, Name, Value ? 1 : 0);
  ApplyChangedPreferences();
}

int32_t ReadPrefInt(const Str& Section, const Str& Name, int32_t Default) {
  int32_t V = 0;
  return LoadInteger(Section, Name, V) ? V : Default;
}

int32_t ReadPrefIntRange(const Str& Section, const Str& Name, int32_t Default, int32_t Min,
                         int32_t Max) {
  const int32_t V = ReadPrefInt(Section, Name, Default);
  return V < Min || V > Max ? Default : V;
}

void WritePrefInt(const Str& Section, const Str& Name, int32_t Value) {
  ++WriteCount;
  StoreInteger(Section, Name, Value);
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
void GetVarCloseDelimiterSetting(Str& Value) {
  ReadPrefString(SecInfo, "VarC", Value);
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
  PreferencesHost.WriteFailed = SayWriteFailed;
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
    std::unique_ptr<TPass> Reading(new TPass);
    for (int32_t I = 0; I < dpDisplayPreferenceCount; ++I) {
      const auto Which = static_cast<TDisplayPreference>(I);
      const int32_t V = ReadDisplayPreference(Which);
      if (V == DisplayPreferenceCache[I]) continue;
      DisplayPreferenceCache[I] = V;
      // A re-apply may write: what it reads comes fresh.
      Reading.reset();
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
  if (InitCount > 0 && --InitCount == 0) {
    std::lock_guard<std::recursive_mutex> Lock(KeysLock());
    SectionKeys().CloseAll();
  }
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
  // A size stored already is not written again (a write re-applies the
  // display settings).
  if (static_cast<size_t>(Index) < V.size() && V[static_cast<size_t>(Index)] == Value) return;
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
