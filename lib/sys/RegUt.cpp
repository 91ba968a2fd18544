#include "sys/RegUt.h"

#include <cstring>
#include <vector>

#include "sys/SysUt.h"

namespace {

HKEY RootFromCode(uint32_t Code) {
  // Predefined keys are sign-extended 32-bit values at every pointer size.
  return reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(Code)));
}

uint32_t CodeFromRoot(HKEY Root) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Root));
}

// The view bits: a 32-bit process on 64-bit Windows, and every 64-bit
// process, chooses its view; on 32-bit Windows there is only one and older
// systems refuse the bits.
REGSAM ViewAccessBits(uint32_t View) {
  if (sizeof(void*) == 4 && !IsWow64()) return 0;
  return (View & (RegView32 | RegView64)) == RegView32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

// Step 1 of every transfer: options, view, root and the request.
void FillKInfo(TKInfo& K, HKEY Root, const Str& KeyPath, const Str& Name, uint32_t TypeFlags,
               uint32_t View) {
  K = TKInfo{};
  K.KeyPath = KeyPath;
  K.View = View;
  SplitKeyOptions(K.KeyPath, K.Options, K.View);
  K.ViewAccess = ViewAccessBits(K.View);
  K.Root = RootFromCode(RegSplitRoot(CodeFromRoot(Root), K.KeyPath));
  K.ValueName = Name;
  K.TypeFlags = TypeFlags;
  K.Type = TypeFlags & RegTypeMask;
}

bool OpenKey(TKInfo& K, REGSAM Access) {
  K.Access = Access | K.ViewAccess;
  K.Key = nullptr;
  K.Disposition = 0;
  LONG r;
  if (K.TypeFlags & RegFlagCreate) {
    DWORD disp = 0;
    r = RegCreateKeyExA(K.Root, K.KeyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        K.Access | KEY_WRITE, nullptr, &K.Key, &disp);
    if (r == ERROR_SUCCESS) K.Disposition = disp == REG_CREATED_NEW_KEY ? 1 : 2;
  } else {
    r = RegOpenKeyExA(K.Root, K.KeyPath.c_str(), 0, K.Access, &K.Key);
    if (r == ERROR_SUCCESS) K.Disposition = 2;
  }
  if (r != ERROR_SUCCESS) K.Key = nullptr;
  return K.Key != nullptr;
}

// Steps 3 and 4: what is stored, and whether the transfer may go on.
void QueryAndDecide(TKInfo& K) {
  K.State = (K.TypeFlags & RegFlagCreate) ? TKStateCreate : 0;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(K.Key, K.ValueName.c_str(), nullptr, &type, nullptr, &size) ==
      ERROR_SUCCESS) {
    K.State |= TKStateExists;
    K.FoundType = type;
    K.FoundSize = size;
    if (RegTypesCompatible(type, K.Type)) K.State |= TKStateCompatible;
  }
  if (K.Disposition == 1) {
    K.State |= TKStateWrite | TKStateAllowed;
  } else if (K.State & TKStateExists) {
    K.State |= (K.State & TKStateCompatible) ? TKStateAllowed : TKStateRefused;
  } else {
    K.State |= (K.State & TKStateCreate) ? (TKStateWrite | TKStateAllowed) : TKStateRefused;
  }
}

bool SetValue(TKInfo& K) {
  static const char zero = 0; // data of an empty value
  const auto* data = static_cast<const BYTE*>(K.Data ? K.Data : &zero);
  return RegSetValueExA(K.Key, K.ValueName.c_str(), 0, K.Type, data, K.WriteSize) == ERROR_SUCCESS;
}

void CloseKey(TKInfo& K) {
  if (K.Key) RegCloseKey(K.Key);
  K.Key = nullptr;
}

// A write operation.
bool WriteValue(HKEY Root, const Str& KeyPath, const Str& Name, uint32_t TypeFlags, uint32_t View,
                const void* Data, uint32_t Size) {
  TKInfo K;
  FillKInfo(K, Root, KeyPath, Name, TypeFlags, View);
  K.Data = Data;
  K.WriteSize = Size;
  if (!OpenKey(K, KEY_WRITE | KEY_QUERY_VALUE)) return false;
  QueryAndDecide(K);
  const bool ok = (K.State & TKStateAllowed) && SetValue(K);
  CloseKey(K);
  return ok;
}

enum class TReadResult { Failed, Created, Read };

// A read operation: the stored bytes land in Bytes (sized by what is
// stored, never by a caller's buffer), with their type in K.FoundType.
// With the create bit an absent value is written from Default first.
TReadResult ReadValue(TKInfo& K, HKEY Root, const Str& KeyPath, const Str& Name, uint32_t TypeFlags,
                      uint32_t View, const void* Default, uint32_t DefaultSize,
                      std::vector<unsigned char>& Bytes) {
  Bytes.clear();
  FillKInfo(K, Root, KeyPath, Name, TypeFlags, View);
  if (!OpenKey(K, KEY_READ)) return TReadResult::Failed;
  QueryAndDecide(K);
  TReadResult result = TReadResult::Failed;
  if (K.State & TKStateWrite) {
    K.Data = Default;
    K.WriteSize = DefaultSize;
    if (SetValue(K)) result = TReadResult::Created;
  } else if (K.State & TKStateCompatible) {
    // The value may change between the size query and the read; a grown
    // value is simply asked for again.
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = 0, size = K.FoundSize;
      Bytes.assign(size + 1, 0);
      const LONG r =
          RegQueryValueExA(K.Key, K.ValueName.c_str(), nullptr, &type, Bytes.data(), &size);
      if (r == ERROR_SUCCESS) {
        Bytes.resize(size);
        K.FoundType = type;
        K.FoundSize = size;
        if (RegTypesCompatible(type, K.Type)) result = TReadResult::Read;
        break;
      }
      if (r != ERROR_MORE_DATA) break;
      K.FoundSize = size;
    }
  }
  CloseKey(K);
  if (result != TReadResult::Read) Bytes.clear();
  return result;
}

// A stored text as the caller's text: terminator dropped, REG_EXPAND_SZ
// expanded unless the no-expand bit is set.
void StoredText(const TKInfo& K, const std::vector<unsigned char>& Bytes, Str& Value) {
  RegDataToText(K.FoundType, Bytes.data(), static_cast<uint32_t>(Bytes.size()), Value);
  if (K.FoundType == RegTypeExpandSz && !(K.TypeFlags & RegFlagNoExpand)) {
    Str expanded;
    ExpandEnvText(Value, expanded);
    Value = expanded;
  }
}

// Reads into a caller's fixed buffer of Size bytes; a longer value is not
// read at all.
bool ReadFixed(HKEY Root, const Str& KeyPath, const Str& Name, uint32_t TypeFlags, uint32_t View,
               void* Buffer, uint32_t Size) {
  TKInfo K;
  std::vector<unsigned char> bytes;
  switch (ReadValue(K, Root, KeyPath, Name, TypeFlags, View, Buffer, Size, bytes)) {
  case TReadResult::Created: return true; // the buffer was the default
  case TReadResult::Failed: return false;
  case TReadResult::Read: break;
  }
  if (bytes.size() > Size) return false;
  if (!bytes.empty()) std::memcpy(Buffer, bytes.data(), bytes.size());
  return true;
}

} // namespace

HKEY RegRootByName(const Str& Name) {
  const uint32_t code = RegRootCodeByName(Name.View());
  return code ? RootFromCode(code) : nullptr;
}

void RegRootName(HKEY Root, Str& Result) {
  Result = Str(RegRootCodeName(CodeFromRoot(Root)));
}

bool RegWriteString(HKEY Root, const Str& KeyPath, const Str& Name, const Str& Value,
                    uint32_t Flags, uint32_t View) {
  Str data;
  uint32_t size;
  RegTextToData(RegTypeSz, Value, data, size);
  return WriteValue(Root, KeyPath, Name, Flags | RegTypeSz, View, data.Ptr(), size);
}

bool RegReadString(HKEY Root, const Str& KeyPath, const Str& Name, Str& Value, uint32_t Flags,
                   uint32_t View) {
  Str def;
  uint32_t defSize;
  RegTextToData(RegTypeSz, Value, def, defSize);
  TKInfo K;
  std::vector<unsigned char> bytes;
  switch (ReadValue(K, Root, KeyPath, Name, Flags | RegTypeSz, View, def.Ptr(), defSize, bytes)) {
  case TReadResult::Created: return true; // the text was the default
  case TReadResult::Failed: Value = Str(); return false;
  case TReadResult::Read: break;
  }
  StoredText(K, bytes, Value);
  return true;
}

bool RegWriteInteger(HKEY Root, const Str& KeyPath, const Str& Name, int32_t Value, uint32_t Flags,
                     uint32_t View) {
  return WriteValue(Root, KeyPath, Name, Flags | RegTypeDword, View, &Value, 4);
}

bool RegReadInteger(HKEY Root, const Str& KeyPath, const Str& Name, int32_t& Value, uint32_t Flags,
                    uint32_t View) {
  int32_t v = (Flags & RegFlagCreate) ? Value : 0;
  if (!ReadFixed(Root, KeyPath, Name, Flags | RegTypeDword, View, &v, 4)) {
    Value = 0;
    return false;
  }
  Value = v;
  return true;
}

bool RegWriteBool(HKEY Root, const Str& KeyPath, const Str& Name, uint8_t Value, uint32_t Flags,
                  uint32_t View) {
  return RegWriteInteger(Root, KeyPath, Name, Value, Flags, View);
}

bool RegReadBool(HKEY Root, const Str& KeyPath, const Str& Name, uint8_t& Value, uint32_t Flags,
                 uint32_t View) {
  int32_t v = Value;
  const bool ok = RegReadInteger(Root, KeyPath, Name, v, Flags, View);
  Value = static_cast<uint8_t>(v & 0xFF);
  return ok;
}

bool RegWriteBinary(HKEY Root, const Str& KeyPath, const Str& Name, const void* Data, uint32_t Size,
                    uint32_t Flags, uint32_t View) {
  return WriteValue(Root, KeyPath, Name, Flags | RegTypeBinary, View, Data, Size);
}

bool RegReadBinary(HKEY Root, const Str& KeyPath, const Str& Name, void* Data, uint32_t Size,
                   uint32_t Flags, uint32_t View) {
  if (!Data) Size = 0;
  // Read into a copy, so that a failed read leaves the caller's buffer as it was.
  std::vector<unsigned char> buf(Size);
  if (Size) std::memcpy(buf.data(), Data, Size);
  if (!ReadFixed(Root, KeyPath, Name, Flags | RegTypeBinary, View, buf.data(), Size)) return false;
  if (Size) std::memcpy(Data, buf.data(), Size);
  return true;
}

bool RegReadTyped(HKEY Root, const Str& KeyPath, const Str& Name, const Str& TypeName, Str& Value,
                  uint32_t Flags, uint32_t View) {
  const uint32_t typeFlags = Flags | RegTypeByName(TypeName);
  Str def;
  uint32_t defSize;
  RegTextToData(typeFlags, Value, def, defSize);
  TKInfo K;
  std::vector<unsigned char> bytes;
  switch (ReadValue(K, Root, KeyPath, Name, typeFlags, View, def.Ptr(), defSize, bytes)) {
  case TReadResult::Created: return true; // the text stays as given
  case TReadResult::Failed: Value = Str(); return false;
  case TReadResult::Read: break;
  }
  if (K.FoundType == RegTypeSz || K.FoundType == RegTypeExpandSz || K.FoundType == RegTypeMultiSz)
    StoredText(K, bytes, Value);
  else
    RegDataToText(K.FoundType, bytes.data(), static_cast<uint32_t>(bytes.size()), Value);
  return true;
}

bool RegRemoveValue(HKEY Root, const Str& KeyPath, const Str& Name, uint32_t View) {
  TKInfo K;
  FillKInfo(K, Root, KeyPath, Name, 0, View);
  if (!OpenKey(K, KEY_SET_VALUE)) return false;
  const bool ok = RegDeleteValueA(K.Key, K.ValueName.c_str()) == ERROR_SUCCESS;
  CloseKey(K);
  return ok;
}

// ---- Keys ----

bool RegReadKeyInfo(HKEY Key, TKeyInfo& Info) {
  char cls[1025] = {};
  DWORD clsLen = 1024;
  DWORD subKeys = 0, maxSub = 0, maxClass = 0, values = 0, maxName = 0, maxData = 0, sd = 0;
  FILETIME t{};
  if (RegQueryInfoKeyA(Key, cls, &clsLen, nullptr, &subKeys, &maxSub, &maxClass, &values, &maxName,
                       &maxData, &sd, &t) != ERROR_SUCCESS) {
    Info = TKeyInfo{};
    return false;
  }
  Info.Key = Key;
  Info.ClassName = Str(cls, static_cast<int32_t>(clsLen < 1024 ? clsLen : 1024));
  Info.SubKeys = subKeys;
  Info.MaxSubKeyLen = maxSub;
  Info.MaxClassLen = maxClass;
  Info.Values = values;
  Info.MaxValueNameLen = maxName;
  Info.MaxValueLen = maxData;
  Info.SecurityDescriptorSize = sd;
  Info.LastWriteTime = t;
  return true;
}

namespace {

struct TScan {
  HKEY Root;
  uint32_t Flags;
  TScanRegCallback Callback;
  intptr_t UserData;
  int32_t DepthLimit; // -1: none
  REGSAM ViewAccess;
};

int32_t CallBack(const TScan& S, const Str& FullPath, TScanRegInfo& Info, int32_t Depth) {
  if (!RegReadKeyInfo(Info.Key, Info.KeyInfo)) return 0;
  return S.Callback(FullPath, Info, S.UserData, Depth);
}

// Enumerates value Index into the info record; false when there are no
// more values (or the key cannot be read).
bool EnumValue(TScanRegInfo& Info, DWORD Index) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    // ANSI names may take more bytes than the characters counted.
    DWORD nameLen = (Info.KeyInfo.MaxValueNameLen + 1) * 2;
    DWORD dataLen = Info.KeyInfo.MaxValueLen + 1;
    std::vector<char> name(nameLen + 1, 0);
    std::vector<unsigned char> data(dataLen, 0);
    DWORD type = 0;
    const LONG r = RegEnumValueA(Info.Key, Index, name.data(), &nameLen, nullptr, &type,
                                 data.data(), &dataLen);
    if (r == ERROR_SUCCESS) {
      Info.ValueName = Str(name.data(), static_cast<int32_t>(nameLen));
      Info.ValueData = Str(data.data(), static_cast<int32_t>(dataLen));
      Info.ValueType = type;
      return true;
    }
    // A value that grew since the key information was read: read it again.
    if (r != ERROR_MORE_DATA || !RegReadKeyInfo(Info.Key, Info.KeyInfo)) return false;
  }
  return false;
}

int32_t ScanKey(const TScan& S, HKEY Parent, const Str& FullPath, const Str& KeyName,
                int32_t Depth) {
  TScanRegInfo info{};
  info.Root = S.Root;
  info.ParentKey = Parent;
  info.KeyName = KeyName;
  const LONG open = RegOpenKeyExA(Parent, KeyName.c_str(), 0, KEY_READ | S.ViewAccess, &info.Key);
  if (open != ERROR_SUCCESS) return open == ERROR_ACCESS_DENIED ? 1 : 0;
  if (!RegReadKeyInfo(info.Key, info.KeyInfo)) {
    RegCloseKey(info.Key);
    return 0;
  }

  if (S.Flags & RegScanValues) {
    Str lastName;
    bool revisiting = false;
    for (DWORD index = 0;;) {
      if (!EnumValue(info, index)) break;
      // A callback that asks for the same index again without having
      // removed the value there would loop for ever: move on instead.
      if (revisiting && info.ValueName == lastName) {
        ++index;
        revisiting = false;
        continue;
      }
      info.ValueIndex = static_cast<int32_t>(index);
      lastName = info.ValueName;
      const int32_t r = CallBack(S, FullPath, info, Depth);
      if (r == 0) {
        RegCloseKey(info.Key);
        return 0;
      }
      revisiting = r != 1;
      if (r == 1) ++index;
    }
  }

  info.ValueName = Str();
  info.ValueData = Str();
  info.ValueType = 0;
  info.ValueIndex = 0;
  info.SubKeyIndex = 0;
  int32_t result =
      (Depth == 0 && (S.Flags & RegScanNoFirst)) ? 1 : CallBack(S, FullPath, info, Depth);

  const bool descend = (S.Flags & RegScanDescend) && (S.DepthLimit < 0 || Depth < S.DepthLimit);
  Str lastSub;
  bool revisiting = false;
  for (DWORD index = 0; result != 0 && result != -2 && (S.Flags & RegScanSubKeys);) {
    char name[1025] = {};
    DWORD len = 1024;
    if (RegEnumKeyExA(info.Key, index, name, &len, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    const Str sub(name, static_cast<int32_t>(len));
    if (!descend || (revisiting && sub == lastSub)) {
      ++index; // nothing to report, or a revisit of a key that is still there
      revisiting = false;
      continue;
    }
    info.SubKeyIndex = static_cast<int32_t>(index);
    lastSub = sub;
    result = ScanKey(S, info.Key, FullPath + "\\" + sub, sub, Depth + 1);
    revisiting = result != 1 && result != 0 && result != -2;
    if (result == 1) ++index;
  }
  RegCloseKey(info.Key);
  return result == -2 ? 1 : result;
}

} // namespace

int32_t RegScanKeys(HKEY Root, const Str& KeyPath, uint32_t ScanFlags, TScanRegCallback Callback,
                    intptr_t UserData, int32_t Levels) {
  if (!Callback) return 0;
  Str path = KeyPath, options;
  uint32_t view = 0;
  SplitKeyOptions(path, options, view);
  Str full;
  if (Root) {
    RegRootName(Root, full);
    full = full + "\\" + path;
  } else {
    full = path;
    Root = RootFromCode(RegSplitRoot(0, path));
    if (!Root) return 0;
  }
  const TScan s{
      Root, ScanFlags, Callback, UserData, Levels > 0 ? Levels - 1 : -1, ViewAccessBits(view)};
  return ScanKey(s, Root, full, path, 0);
}
