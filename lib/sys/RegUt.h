// Registry access: single values by root, key path and value name, key
// information and a key walk. Every operation opens its key, does one
// transfer and closes it again. Key paths may name their root ("HKEY_...\"
// when the root argument is 0) and carry view options after the character
// 30 ("32", "64"). View word: 1 the 32-bit registry view, 2 the 64-bit one.
#pragma once

#include <windows.h>

#include <cstdint>

#include "sys/RegUtCore.h"
#include "text/strings.h"

HKEY RegRootByName(const Str& Name); // 0 for unknown names
void RegRootName(HKEY Root, Str& Result);

// The request record of one value transfer.
struct TKInfo {
  Str KeyPath; // without options
  Str ValueName;
  Str Options;
  HKEY Root;
  HKEY Key;           // opened key, 0 when the open failed
  uint32_t Type;      // requested type
  uint32_t FoundType; // type of the stored value
  uint32_t WriteSize; // bytes to write
  uint32_t FoundSize; // bytes stored
  REGSAM Access;
  void* Variable;       // the caller's variable
  const void* Data;     // the bytes to transfer
  uint32_t State;       // TKState... bits
  uint32_t TypeFlags;   // requested type with the create and no-expand bits
  uint32_t Disposition; // 2 opened, 1 created, 0 failed
  uint32_t View;
  REGSAM ViewAccess;
};

// TKInfo::State bits.
constexpr uint32_t TKStateExists = 1;
constexpr uint32_t TKStateCreate = 2;
constexpr uint32_t TKStateCompatible = 4;
constexpr uint32_t TKStateWrite = 8;
constexpr uint32_t TKStateRefused = 16;
constexpr uint32_t TKStateAllowed = 32;

// Value operations: true on success. Without RegFlagCreate a write needs an
// existing value of a compatible type (the text types are compatible with
// one another); with it the key and the value are created when missing.
bool RegWriteString(HKEY Root, const Str& KeyPath, const Str& Name, const Str& Value,
                    uint32_t Flags, uint32_t View);
// REG_SZ, REG_EXPAND_SZ (expanded unless RegFlagNoExpand) and REG_MULTI_SZ
// (as one text, items separated by zero bytes). Empty when nothing is read.
bool RegReadString(HKEY Root, const Str& KeyPath, const Str& Name, Str& Value, uint32_t Flags,
                   uint32_t View);
bool RegWriteInteger(HKEY Root, const Str& KeyPath, const Str& Name, int32_t Value, uint32_t Flags,
                     uint32_t View);
// 0 when nothing is read (absent, wrong type, or longer than 4 bytes).
bool RegReadInteger(HKEY Root, const Str& KeyPath, const Str& Name, int32_t& Value, uint32_t Flags,
                    uint32_t View);
bool RegWriteBool(HKEY Root, const Str& KeyPath, const Str& Name, uint8_t Value, uint32_t Flags,
                  uint32_t View);
bool RegReadBool(HKEY Root, const Str& KeyPath, const Str& Name, uint8_t& Value, uint32_t Flags,
                 uint32_t View);
bool RegWriteBinary(HKEY Root, const Str& KeyPath, const Str& Name, const void* Data, uint32_t Size,
                    uint32_t Flags, uint32_t View);
// Reads at most Size bytes: a stored value longer than the buffer is not
// read (false, buffer unchanged); a shorter one fills the front.
bool RegReadBinary(HKEY Root, const Str& KeyPath, const Str& Name, void* Data, uint32_t Size,
                   uint32_t Flags, uint32_t View);
// Any value as text under a type name (RegTypeByName); with RegFlagCreate an
// absent value is created from Value's text. Empty on failure.
bool RegReadTyped(HKEY Root, const Str& KeyPath, const Str& Name, const Str& TypeName, Str& Value,
                  uint32_t Flags, uint32_t View);
bool RegRemoveValue(HKEY Root, const Str& KeyPath, const Str& Name, uint32_t View);

// ---- Keys ----

struct TKeyInfo {
  HKEY Key;
  Str ClassName;
  uint32_t SubKeys;
  uint32_t MaxSubKeyLen;
  uint32_t MaxClassLen;
  uint32_t Values;
  uint32_t MaxValueNameLen;
  uint32_t MaxValueLen;
  uint32_t SecurityDescriptorSize;
  FILETIME LastWriteTime;
};

// RegQueryInfoKey; on failure the record is cleared.
bool RegReadKeyInfo(HKEY Key, TKeyInfo& Info);

struct TScanRegInfo {
  Str KeyName;   // relative to its parent (the given path for the first key)
  Str ValueName; // empty in a key call
  Str ValueData; // the value's bytes; empty in a key call
  HKEY Key;      // opened for reading
  HKEY Root;
  HKEY ParentKey;
  uint32_t ValueType; // 0 in a key call
  int32_t SubKeyIndex;
  int32_t ValueIndex;
  TKeyInfo KeyInfo; // refreshed before every callback
};

// Callback results: 1 go on, 0 stop everything, -2 (key call) skip this
// key's subkeys; any other value revisits the same index (the callback has
// removed the value or subkey there).
using TScanRegCallback = int32_t (*)(const Str& FullPath, TScanRegInfo& Info, intptr_t UserData,
                                     int32_t Depth);

// Scan flags.
constexpr uint32_t RegScanSubKeys = 1; // walk subkeys
constexpr uint32_t RegScanValues = 2;  // report values
constexpr uint32_t RegScanDescend = 4; // descend into subkeys
constexpr uint32_t RegScanNoFirst = 8; // no key call for the first key

// Walks a key: values (with RegScanValues) and then the key itself are
// reported, then its subkeys, down to Levels levels (0: no limit).
int32_t RegScanKeys(HKEY Root, const Str& KeyPath, uint32_t ScanFlags, TScanRegCallback Callback,
                    intptr_t UserData, int32_t Levels);
