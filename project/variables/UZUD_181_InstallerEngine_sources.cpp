// Item sources: source definitions (packed key:value texts), the file map,
// files on disk and in cabinets, texts, URLs, INI entries, registry values
// and program-file resources.
#include <cstring>

#include "cabinet/CabUt.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/variables/UZUD_181_InstallerEngine_impl.h"
#include "sys/FilesUt.h"

using namespace engine;

// Joined in front of the cabinet name by ReadItemSource; while it is empty, the cabinet name
// serves as the whole path.
Str EngineCabinetFolder;
// Stands in when a map entry names no cabinet; if both are empty, the read ends with Status 2.
Str EngineDefaultCabinet;
// The bytes of a whole cabinet, not a path; while it is empty, sources of kind skMemoryCabinet
// fail.
Str EngineMemoryCabinet;
// Holds name=entry lines; SplitMapEntry cuts an entry into kind, source and rest.
Str EngineFileMap;

namespace {

TEngineServices& Sys() {
  return EngineServices();
}

// The definition with the inner bytes of every reference masked, so that
// a ':' or an entry separator inside a reference ends nothing.
Str MaskReferences(const Str& Definition) {
  if (!HasVariableDelimiter(Definition)) return Definition;
  Str masked = Definition;
  char* m = masked.Unique();
  int32_t from = 0;
  TRefPos p;
  while (FindReference(masked, from, p)) {
    // The bytes are overwritten one for one and the length stays, so positions found in the masked
    // text also fit the definition.
    std::memset(m + p.BodyStart, 'x', size_t(p.BodyEnd - p.BodyStart));
    from = p.End;
    m = const_cast<char*>(masked.Ptr());
  }
  return masked;
}

// The raw value of Key in the definition; false when the key is missing.
bool DefRaw(const Str& Definition, const Str& Key, Str& Value) {
  ClearStr(Value);
  Str masked = MaskReferences(Definition);
  TIniLocation loc;
  if (!LocateIniEntry(masked, Str(), Key, &ColonSyntax(), 0, 0, loc)) return false;
  // The offsets come from the masked copy, but the value is cut from the definition itself, so its
  // references are intact for a later expansion.
  Value = Str(Definition.c_str() + loc.ValueStart, loc.ValueLength);
  return true;
}

// An entry that does not start with byte 3 is a bare source of kind skNone. The bytes 3, 3,
// "C:\plain.txt", 3 give Kind 3, that path as Source and an empty Rest.
void SplitMapEntry(const Str& Entry, uint32_t& Kind, Str& Source, Str& Rest) {
  Kind = skNone;
  ClearStr(Rest);
  if (Entry.Length() < 2 || Entry[0] != 3) {
    Source = Entry;
    return;
  }
  uint8_t k = Entry[1];
  // The kind is a digit or the raw byte: '2' and byte 2 both give 2, while '7' and byte 9 give
  // skNone.
  Kind = k >= '0' && k <= '6' ? uint32_t(k - '0') : (k <= 6 ? uint32_t(k) : uint32_t(skNone));
  const char* t = Entry.c_str();
  int32_t n = Entry.Length();
  // The search starts behind the kind, since a raw kind byte of 3 would otherwise be taken for the
  // separator.
  const void* e = std::memchr(t + 2, 3, size_t(n - 2));
  int32_t end = e ? int32_t(static_cast<const char*>(e) - t) : n;
  Source = Str(t + 2, end - 2);
  if (end < n) Rest = Str(t + end + 1, n - end - 1);
}

bool ReadCabinetEntry(const Str& Cabinet, const Str& Entry, Str& Content, bool Memory) {
  if (!CabEngine.FdiCreate) BindCabinetEngine();
  TFDISession_FileInfo info;
  TCabMappedFile m;
  bool ok;
  if (Memory) {
    TMemBufInfo desc;
    int32_t size = EngineMemoryCabinet.Length();
    InitBufInfo(bufFixed, 1, size, 0, size, const_cast<char*>(EngineMemoryCabinet.Ptr()), desc);
    ok = CabinetExtractFromMemory(&desc, Entry, Str(), info, &m, nullptr, 0);
  } else {
    ok = CabinetExtractFile(Cabinet, Entry, Str(), info, &m, nullptr, 0);
  }
  // The content has to be taken before the view is unmapped below.
  if (ok) Content = Str(m.View, m.ViewSize);
  CabUnmapFile(m);
  return ok;
}

} // namespace

// Value ends empty when the key is missing. Line-break bytes are decoded before the expansion, so
// this step does not touch the values that references bring in.
void ReadDefField(const Str& Definition, const Str& Key, TVarStackInfo* Stack, Str& Value) {
  if (!DefRaw(Definition, Key, Value)) return;
  DecodeLineBreaks(Value);
  ExpandWithContext(Value, Stack);
}

int32_t ReadDefFieldInt(const Str& Definition, const Str& Key, int32_t Default) {
  Str v;
  ReadDefField(Definition, Key, nullptr, v);
  int32_t st;
  int32_t r = TextToValue(v, Default, 0, nullptr, 0, st);
  return st ? r : Default;
}

// Tests for the key with DefRaw, not for an empty name: a definition without Name is itself the
// name, but a Name that expands to nothing stays empty.
void FillItemSourceInfo(TItemSrc_Info& Info, const Str& Definition) {
  Str raw;
  if (DefRaw(Definition, Str("Name"), raw))
    ReadDefField(Definition, Str("Name"), nullptr, Info.Name);
  else
    Info.Name = Definition;
  ReadDefField(Definition, Str("Caption"), nullptr, Info.Caption);
  ReadDefField(Definition, Str("Strings"), nullptr, Info.Strings);
  ReadDefField(Definition, Str("ErrDlg"), nullptr, Info.ErrDlg);
  // Both variables are overwritten by every source read, so they tell of the latest one.
  SetItemSourceVariable(Info.Name);
  SetItemCaptionVariable(Info.Caption, Info.Name);
}

void ReadItemSource(uint32_t Kind, const Str& Definition, const Str& Rest, TMemSrc_Info& MemSrc) {
  // The option bits above the low 16 must be saved before Info is reset; they are the one thing a
  // caller passes in through MemSrc.
  uint32_t options = MemSrc.Info.Kind & 0xFFFF0000u;
  MemSrc.Mem = TMemSrc_Mem();
  MemSrc.Info = TItemSrc_Info();
  FillItemSourceInfo(MemSrc.Info, Definition);
  MemSrc.Info.Kind = (Kind & 0xFFFF) | options;
  const Str& name = MemSrc.Info.Name;
  bool ok = false;
  Str content;
  switch (Kind & 0xFFFF) {
  case skCabinetFile: {
    Str cab = Rest.Empty() ? EngineDefaultCabinet : Rest;
    Str path;
    if (EngineCabinetFolder.Empty())
      path = cab;
    else
      CombinePath(EngineCabinetFolder, cab, 0, path);
    // The cabinet name is tested by itself, because a set folder joined with an empty name could
    // still give a path.
    ok = !cab.Empty() && !path.Empty() && ReadCabinetEntry(path, name, content, false);
    MemSrc.Mem.Holder = 2;
    break;
  }
  case skMemoryCabinet:
    ok = !EngineMemoryCabinet.Empty() && ReadCabinetEntry(Str(), name, content, true);
    MemSrc.Mem.Holder = 2;
    break;
  case skDiskFile: {
    ok = Sys().ReadFile && Sys().ReadFile(name, content);
    uint64_t t = 0;
    // A missing file time is no failure; the content counts even if both halves stay unset.
    if (ok && Sys().FileTime && Sys().FileTime(name, t)) {
      MemSrc.Info.FileTime[0] = uint32_t(t);
      MemSrc.Info.FileTime[1] = uint32_t(t >> 32);
    }
    MemSrc.Mem.Holder = 2;
    break;
  }
  case skText:
    // For this kind the name is the content: "one|ntwo" becomes two lines.
    content = name;
    if (!content.Empty()) ExpandEscapes(content, 0, -1, '|', 256);
    ok = true;
    MemSrc.Mem.Holder = 4;
    break;
  case skUrl: {
    Str time;
    ReadDefField(Definition, Str("Time"), nullptr, time);
    uint64_t t = 0;
    if (!time.Empty() && Sys().TextToTime && Sys().TextToTime(time, t)) {
      MemSrc.Info.FileTime[0] = uint32_t(t);
      MemSrc.Info.FileTime[1] = uint32_t(t >> 32);
    }
    // Nothing is fetched here. The read counts as successful with empty content, so
    // ReadSourceReference does not turn to the Default.
    ok = true;
    MemSrc.Mem.Holder = 1;
    break;
  }
  case skIniEntry: {
    Str file, sec, key;
    ok = Sys().ReadFile && Sys().ReadFile(name, file);
    if (ok) {
      ReadDefField(Definition, Str("Sec"), nullptr, sec);
      ReadDefField(Definition, Str("Key"), nullptr, key);
      GetIniValue(file, sec, key, &PlainSyntax(), 0, 0, content);
      // An empty value counts as a missing one, which lets the Default apply.
      ok = !content.Empty();
    }
    MemSrc.Mem.Holder = 4;
    break;
  }
  default: break;
  }
  if (ok) {
    MemSrc.Mem.Content = content;
  } else {
    MemSrc.Info.Status = 2;
    MemSrc.Mem.Holder = 0;
  }
}

void ReadSourceValue(uint32_t Kind, const Str& Definition, const Str& Rest, Str& Value,
                     TItemSrc_Info& Info) {
  TMemSrc_Info m;
  m.Info.Kind = Info.Kind & 0xFFFF0000u;
  ReadItemSource(Kind, Definition, Rest, m);
  Info = m.Info;
  Value = m.Mem.Content;
}

// The flags are tested in a fixed order: file map, file, URL, INI entry. Any Status other than 0
// replaces the value by the Default, or by nothing if there is none, and Status still reports the
// failure.
void ReadSourceReference(const Str& Definition, uint32_t Flags, TItemSrc_Info& Info, Str& Value,
                         TVarStackInfo* Stack) {
  Info = TItemSrc_Info();
  // This bit lies above the 16 kind bits, so ReadItemSource carries it over into the resulting
  // Kind.
  Info.Kind = (Flags & vfRequired) ? 0x10000 : 0;
  ClearStr(Value);
  if (Flags & (vfFileMap | vfFileMapIni)) {
    Str name;
    if (!DefRaw(Definition, Str("Name"), name))
      name = Definition;
    else
      ReadDefField(Definition, Str("Name"), Stack, name);
    Str entry;
    GetIniValue(EngineFileMap, Str(), name, &ProjectSyntax(), 0, 0, entry);
    uint32_t kind = skNone;
    Str source, rest;
    // A name the map lacks keeps skNone and an empty source, so the read below ends with Status 2.
    if (!entry.Empty()) SplitMapEntry(entry, kind, source, rest);
    // The map names the real source; the definition's other keys stay.
    Str def = Definition;
    SetIniValue(def, Str(), Str("Name"), source, &ColonSyntax(), 0, 0);
    // A mapped source of kind skIniEntry goes to the other branch, since ReadItemSource looks up
    // Sec and Key for it by itself.
    if ((Flags & vfFileMapIni) && kind != skNone && kind != skIniEntry) {
      // An INI entry inside a mapped file: read the file, then the entry.
      TItemSrc_Info fi;
      fi.Kind = Info.Kind;
      Str file;
      ReadSourceValue(kind, def, rest, file, fi);
      Info = fi;
      if (Info.Status == 0) {
        Str sec, key;
        ReadDefField(Definition, Str("Sec"), Stack, sec);
        ReadDefField(Definition, Str("Key"), Stack, key);
        GetIniValue(file, sec, key, &PlainSyntax(), 0, 0, Value);
        if (Value.Empty()) Info.Status = 2;
      }
    } else {
      ReadSourceValue(kind, def, rest, Value, Info);
    }
  } else if (Flags & vfFile) {
    ReadSourceValue(skDiskFile, Definition, Str(), Value, Info);
  } else if (Flags & vfUrl) {
    ReadSourceValue(skUrl, Definition, Str(), Value, Info);
  } else if (Flags & vfIni) {
    ReadSourceValue(skIniEntry, Definition, Str(), Value, Info);
  } else {
    Info.Status = 2;
  }
  if (Info.Status != 0) ReadDefField(Definition, Str("Default"), Stack, Value);
}

void ReadRegistryReference(const Str& Definition, TVarStackInfo* Stack, Str& Value) {
  Str key, name, type;
  ReadDefField(Definition, Str("Key"), Stack, key);
  ReadDefField(Definition, Str("Name"), Stack, name);
  ReadDefField(Definition, Str("Type"), Stack, type);
  if (type.Empty()) type = Str("T");
  ClearStr(Value);
  // A missing service, a failed read and an empty value all lead to the Default.
  if (!Sys().RegRead || !Sys().RegRead(key, name, type, Value) || Value.Empty())
    ReadDefField(Definition, Str("Default"), Stack, Value);
}

// Returns the type number even when no text is found; Value is then empty. A TypeId of 6 reaches
// the service as 0x80000006.
int32_t ReadResourceReference(const Str& Definition, Str& Value, TVarStackInfo* Stack) {
  int32_t typeId = ReadDefFieldInt(Definition, Str("TypeId"), 0);
  int32_t nameId = ReadDefFieldInt(Definition, Str("NameId"), 0);
  int32_t lng = ReadDefFieldInt(Definition, Str("Lng"), 0);
  int32_t subLng = ReadDefFieldInt(Definition, Str("SubLng"), 0);
  Str name, type, file;
  ReadDefField(Definition, Str("Name"), Stack, name);
  ReadDefField(Definition, Str("Type"), Stack, type);
  ReadDefField(Definition, Str("FileName"), Stack, file);
  ClearStr(Value);
  if (!Sys().ResourceText || !Sys().ResourceText(file, type, name, uint32_t(typeId) | 0x80000000u,
                                                 nameId, lng, subLng, Value))
    ClearStr(Value);
  return typeId;
}
