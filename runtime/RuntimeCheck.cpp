// The package check of the main setup program: the script's records, their
// locations and the bytes found for each.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "runtime/RuntimeCore.h"
#include "runtime/RuntimeCoreText.h"
#include "sys/FilesUt.h"
#include "sys/SysUtCore.h"
#include "tables/UTail.h"
#include "tables/zlib_com.h"
#include "text/Strut.h"

using namespace runtimecore;

namespace {

Str Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result holds at most 127 characters. vsnprintf returns the length it wanted, so a text of
// 200 is cut to 127 instead of being read past buf; a negative return gives an empty string.
Str Fmt(const char* format, ...) {
  char buf[128];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return Str(buf, n < 0 ? 0 : (n < int(sizeof buf) ? n : int(sizeof buf) - 1));
}

} // namespace

// ============================================================================
// Paths, locations and records
// ============================================================================

bool ResolveInsideFolder(const Str& Folder, const Str& Reference, char Separator, Str& Path) {
  // Path must be another object than Folder and Reference, because it is emptied before they are
  // read. It stays empty on every false return.
  ClearStr(Path);
  sv r = Reference.View();
  // Rooted: a leading separator (also UNC), a drive or any other colon.
  if (r.empty() || r[0] == '\\' || r[0] == '/' || r.find(':') != sv::npos) return false;
  // Used as a stack of the path's elements: "a\.\b\..\c" pushes a and b, pops b and pushes c,
  // giving "a\c". A ".." on an empty stack is refused at once, even if later elements would lead
  // back into the folder.
  std::vector<sv> elems;
  size_t i = 0;
  while (i <= r.size()) {
    size_t j = r.find_first_of("\\/", i);
    if (j == sv::npos) j = r.size();
    sv e = r.substr(i, j - i);
    if (e == "..") {
      if (elems.empty()) return false; // climbs out of the folder
      elems.pop_back();
    } else if (!e.empty() && e != ".") {
      elems.push_back(e);
    }
    i = j + 1;
  }
  // A reference such as "a\.." names the folder itself and no file in it.
  if (elems.empty()) return false;
  std::string rel;
  for (sv e : elems) {
    if (!rel.empty()) rel += '\\';
    rel += e;
  }
  // Device names, wildcards, control bytes, trailing dots or blanks.
  if (!IsSafeRelativeName(S(rel))) return false;
  // The name check above sees backslashes whatever Separator is; only afterwards are they
  // exchanged. An empty Folder gets no separator, so the result stays a relative path instead of
  // becoming a rooted one.
  std::string out(Folder.View());
  for (char& c : rel)
    if (c == '\\') c = Separator;
  if (!out.empty() && out.back() != '\\' && out.back() != '/') out += Separator;
  Path = S(out + rel);
  return true;
}

// Splits a location at byte 0x03, which must also come first. With | for that byte,
// "|$00000001|a.txt|@x" gives Kind 1, First "a.txt" and Reference "@x"; further fields are
// ignored. Empty text returns the defaults of TLocation, while malformed text clears Valid.
void ParseLocation(const Str& Text, TLocation& Location) {
  Location = TLocation();
  sv t = Text.View();
  if (t.empty()) return;
  std::vector<sv> fields;
  if (t[0] != '\x03') {
    Location.Valid = false;
    return;
  }
  size_t i = 1;
  while (true) {
    size_t j = t.find('\x03', i);
    fields.push_back(t.substr(i, j == sv::npos ? sv::npos : j - i));
    if (j == sv::npos) break;
    i = j + 1;
  }
  sv kind = fields[0];
  int32_t k = 0;
  // The kind must be "$" and exactly eight hex digits, so k can't lose digits off its top. The
  // shift is done unsigned because a first digit of 8 or more reaches the sign bit. After a bad
  // digit k holds garbage, which is never stored, as ok is false.
  bool ok = kind.size() == 9 && kind[0] == '$';
  for (size_t n = 1; ok && n < kind.size(); ++n) {
    char c = kind[n];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                   : -1;
    if (d < 0) ok = false;
    k = int32_t(uint32_t(k) << 4 | uint32_t(d));
  }
  if (!ok || fields.size() < 2) {
    Location.Valid = false;
    return;
  }
  Location.Kind = k;
  Location.First = S(fields[1]);
  if (fields.size() > 2) Location.Reference = S(fields[2]);
}

namespace {

// EXECUTE is matched as a prefix, so a section like EXECUTE2 counts as well; the other names must
// match in full.
bool IsContentSection(sv name) {
  return SameAscii(name, "FILES") || SameAscii(name, "FILES_TEMP") ||
         SameAscii(name, "EMBEDDED_FONTS") || SameAscii(name, "SUPPORTDLL") ||
         StartsAscii(name, "EXECUTE");
}

// One field of a record: fields are separated by byte 0x04 or by CR LF.
Str RecordField(sv record, sv key) {
  // The first field with the key wins, and a missing key can't be told from an empty value. One
  // pair of quotes around the value is removed; the length test keeps a lone quote from being
  // taken as both ends of a pair.
  size_t i = 0;
  while (i <= record.size()) {
    size_t j = record.find_first_of("\x04\r\n", i);
    if (j == sv::npos) j = record.size();
    sv line = record.substr(i, j - i);
    while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
    if (line.size() > key.size() && line[key.size()] == '=' &&
        SameAscii(line.substr(0, key.size()), key)) {
      sv v = line.substr(key.size() + 1);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return S(v);
    }
    i = j + 1;
  }
  return Str();
}

struct TSectionWalk {
  std::vector<Str> Names;
};

// A section can be reported more than once; keeping each name once makes ReadContentRecords read
// its list once, so no record is counted twice. The names stay in the order in which they were
// first met.
bool CollectSection(const Str& Section, const Str&, void* User) {
  auto& w = *static_cast<TSectionWalk*>(User);
  for (const Str& n : w.Names)
    if (SameAscii(n.View(), Section.View())) return true;
  w.Names.push_back(Section);
  return true;
}

} // namespace

// Records come out ordered by the first appearance of their section, then by their place in its
// list. That is also the order of the FILE lines in the report.
void ReadContentRecords(const Str& Script, std::vector<TScriptRecord>& Records) {
  Records.clear();
  TSectionWalk walk;
  ForEachIniEntry(Script, &IniSyntaxQuoted, CollectSection, &walk, 0x001);
  for (const Str& section : walk.Names) {
    if (!IsContentSection(section.View())) continue;
    Str list;
    GetIniValue(Script, section, Str("List"), &IniSyntaxQuoted, 0, 0, list);
    // Records are separated by CR LF and a double quote; inside a record
    // fields follow each other behind byte 0x04 or CR LF.
    sv l = list.View();
    size_t i = 0;
    while (i < l.size()) {
      size_t j = l.find("\r\n\"", i);
      sv record = l.substr(i, j == sv::npos ? sv::npos : j - i);
      // Skips the CR LF and the opening quote of the next record. A CR LF without a quote behind
      // it doesn't end the record; RecordField splits there instead.
      i = j == sv::npos ? l.size() : j + 3;
      TScriptRecord r;
      r.PackId = RecordField(record, "Pack id");
      // The pack id is the key for finding the content, so an entry without one is left out and
      // doesn't count in the summary.
      if (r.PackId.Empty()) continue;
      r.Section = section;
      r.Size = RecordField(record, "Size");
      r.Name = RecordField(record, "Name");
      Records.push_back(r);
    }
  }
}

// ============================================================================
// Package check
// ============================================================================

namespace {

// One content as found: its bytes' count and CRC, or why it was not found.
struct TFound {
  // Set by TChecker::Found alone. Null and remote contents leave it false with Why empty, which is
  // how Run tells them from failures. Where can be set together with Why, so the report can say in
  // which place the search failed.
  bool Ok = false;
  int64_t Count = 0;
  uint32_t Crc = 0;
  Str Where;
  Str Why;
};

// Run reads the script and asks Fetch for each record; Fetch picks one of the From methods by the
// kind of location, and that method fills a TFound. The input and the callbacks are held by
// reference, so both must outlive the checker.
class TChecker {
public:
  TChecker(const TCheckInput& In, const TCheckIo& Io) : In_(In), Io_(Io) {}

  int32_t Run(Str& Report);

private:
  const TCheckInput& In_;
  const TCheckIo& Io_;
  Str Script_, VarO_, VarC_;
  std::map<std::string, TFound> Cache_;

  // The CRC is taken here and Data is not kept, so callers may free or unmap the bytes right after
  // the call. Empty content has CRC 0 and its pointer isn't read.
  void Found(TFound& F, const void* Data, int64_t Count) {
    F.Ok = true;
    F.Count = Count;
    F.Crc = Count > 0 ? Crc32Skip(Data, int32_t(Count), nullptr, 0) : 0;
  }
  // Cabinets beside the package by path, read once; null when unreadable.
  std::map<std::string, std::shared_ptr<const TCabPart>> Cabinets_;

  void FromBlock(const Str& PackId, TFound& F);
  void FromCabinetImage(const Str& Entry, TFound& F);
  void FromCabinetFile(const TLocation& L, TFound& F);
  std::shared_ptr<const TCabPart> CabinetAt(const Str& Path);
  // What the cabinet's tables prove of the entry's record; false, with the
  // reason in F, when it cannot be extracted soundly.
  bool Placed(const TCabPart* First, const Str& Entry, const TNextCabPart& Next, TFound& F);
  // Why an entry whose record is sound did not come out.
  void WhyUnreadable(const TCabPart& First, const Str& Entry, const TNextCabPart& Next, TFound& F);
  void FromPlainFile(const TLocation& L, TFound& F);
  // Reference with the package-folder variable Var in front: resolved inside
  // the folder (0), refused (-1), or not of that form (1).
  int32_t PackagePath(const Str& Reference, const char* Var, Str& Path);
  TFound Fetch(const Str& PackId, int32_t& Kind);
};

// Looks in the stream list first and in the body list only if the name isn't there. A block that
// is found but can't be inflated ends the search as inflate-failed. The two DLL names are inflated
// even when the stream is plain.
void TChecker::FromBlock(const Str& PackId, TFound& F) {
  TTailBlockInfo info;
  auto plain = [&](const uint8_t* list, int32_t size, const char* where) {
    if (!TailFindBlockRaw(list, PackId.c_str(), PackId.Length(), size, 0, info)) return false;
    F.Where = where;
    Found(F, info.DataAddress, info.DataLength);
    return true;
  };
  if (!In_.PlainStream || StartsAscii(PackId.View(), "#SETUPDLL") || PackId == "#DEBUGDLL#") {
    // Compressed contents: inflated, never beyond the inflation limit.
    if (TailFindBlockRaw(In_.List, PackId.c_str(), PackId.Length(), In_.ListSize, 0, info)) {
      F.Where = "stream";
      void* out = nullptr;
      int32_t n = 0;
      if (DecompressWithProgress(info.DataAddress, info.DataLength, 0, out, n))
        Found(F, out, n);
      else
        F.Why = "inflate-failed";
      // Also reached after a failed inflation, with out either still null or as the call left it.
      // It must come after Found, which reads the buffer.
      FreeZBlock(out);
      return;
    }
  } else if (plain(In_.List, In_.ListSize, "stream")) {
    return;
  }
  if (In_.BodyList && plain(In_.BodyList, In_.BodyListSize, "body")) return;
  F.Why = "block-missing";
}

// The tables are checked before anything is extracted, because a record that points at the wrong
// bytes of its folder could still extract without an error.
void TChecker::FromCabinetImage(const Str& Entry, TFound& F) {
  F.Where = "DATA";
  if (!In_.Data) {
    F.Why = "no-DATA-block";
    return;
  }
  TCabPart data;
  data.Source = MemoryCabSource(In_.Data, In_.DataSize);
  const bool tables = ReadCabinetTables(data.Source, data.Tables);
  // The package holds one cabinet: a set is not followed from it.
  const TNextCabPart none;
  if (!Placed(tables ? &data : nullptr, Entry, none, F)) return;
  TMemBufInfo image;
  // The image borrows the input's bytes instead of copying them. The cast only serves the type of
  // the field; the buffer is marked fixed, with no capacity beyond its size.
  image.Data = const_cast<uint8_t*>(In_.Data);
  image.Size = In_.DataSize;
  image.Capacity = In_.DataSize;
  image.Flags = bufFixed;
  TFDISession_FileInfo info;
  TCabMappedFile m;
  if (!CabinetExtractFromMemory(&image, Entry, Str(), info, &m, nullptr, 0)) {
    WhyUnreadable(data, Entry, none, F);
    return;
  }
  Found(F, m.View, m.ViewSize);
  CabUnmapFile(m);
}

// A null First, meaning a cabinet whose tables can't be read, is reported as entry-missing. No
// checksum flag is passed, so this pass doesn't compare block checksums; Damaged here means that
// blocks can't be read or run past the source.
bool TChecker::Placed(const TCabPart* First, const Str& Entry, const TNextCabPart& Next,
                      TFound& F) {
  switch (First ? PlaceOfEntry(*First, Entry, Next) : TEntryPlace::Missing) {
  case TEntryPlace::Sound: return true;
  case TEntryPlace::Missing: F.Why = "entry-missing"; break;
  case TEntryPlace::Misplaced: F.Why = "entry-misplaced"; break;
  case TEntryPlace::SetIncomplete: F.Why = "next-cabinet-missing"; break;
  case TEntryPlace::Damaged: F.Why = "data-damaged"; break;
  }
  return false;
}

// Repeats the walk of Placed, now with the flag that makes CabinetFolderBytes read each block and
// compare its checksum where one is stored. The returned place is ignored, since Placed has
// already found it sound. This slower pass runs only after a failed extraction.
void TChecker::WhyUnreadable(const TCabPart& First, const Str& Entry, const TNextCabPart& Next,
                             TFound& F) {
  bool badChecksum = false;
  PlaceOfEntry(First, Entry, Next, &badChecksum);
  F.Why = badChecksum ? "checksum-differs" : "data-damaged";
}

// With VarO and VarC as "<" and ">", "<@SETUPPATH>\data\a.txt" resolves "data\a.txt" in the
// package folder, and "<@SETUPPATH>\..\a.txt" gives -1. Only one separator is dropped, so a second
// one makes the rest rooted and refused. Run must have set both delimiters before.
int32_t TChecker::PackagePath(const Str& Reference, const char* Var, Str& Path) {
  Str prefix = VarO_ + Var + VarC_;
  sv r = Reference.View();
  if (!StartsAscii(r, prefix.View())) return 1;
  r.remove_prefix(size_t(prefix.Length()));
  // The separator behind the variable joins it to the rest.
  if (!r.empty() && (r[0] == '\\' || r[0] == '/')) r.remove_prefix(1);
  return ResolveInsideFolder(In_.PackageFolder, S(r), Io_.Separator, Path) ? 0 : -1;
}

// Failures are remembered as null too, so an unreadable cabinet named by many records is tried
// once.
std::shared_ptr<const TCabPart> TChecker::CabinetAt(const Str& Path) {
  const std::string key(Path.View());
  auto hit = Cabinets_.find(key);
  if (hit != Cabinets_.end()) return hit->second;
  auto part = std::make_shared<TCabPart>();
  bool opened = false;
  if (Io_.OpenFile) {
    opened = Io_.OpenFile(Path, part->Source);
  } else if (Io_.ReadFile) {
    // A caller that reads only whole files: the cabinet is read whole.
    auto bytes = std::make_shared<Str>();
    if (Io_.ReadFile(Path, *bytes)) {
      const TCabSource m = MemoryCabSource(reinterpret_cast<const uint8_t*>(bytes->View().data()),
                                           int64_t(bytes->Length()));
      part->Source.Size = m.Size;
      // The reader from MemoryCabSource holds only a raw pointer into the string. Capturing bytes
      // keeps that string alive as long as any copy of this source exists; without it the pointer
      // would dangle once this block ends.
      part->Source.Read = [bytes, read = m.Read](int64_t Offset, void* Buffer, int32_t Count) {
        return read(Offset, Buffer, Count);
      };
      opened = true;
    }
  }
  if (!opened || !ReadCabinetTables(part->Source, part->Tables)) part = nullptr;
  Cabinets_[key] = part;
  return part;
}

void TChecker::FromCabinetFile(const TLocation& L, TFound& F) {
  F.Where = "cabinet";
  Str path;
  // Each further form is tried only while r is 1. A path refused with -1 is final and isn't given
  // a second chance under another rule.
  int32_t r = PackagePath(L.Reference, "@@CABPATH", path);
  if (r > 0) r = PackagePath(L.Reference, "@SETUPPATH", path);
  // A bare relative name is taken in the package folder as well.
  if (r > 0 && L.Reference.View().find(VarO_.View()) == sv::npos)
    r = ResolveInsideFolder(In_.PackageFolder, L.Reference, Io_.Separator, path) ? 0 : -1;
  // Also taken when r is still 1, which happens when the reference contains the opening delimiter
  // but neither of the two known variables in front.
  if (r != 0) {
    F.Why = "path-leaves-package";
    return;
  }
  // A set goes on in cabinets of the same folder, named by plain file names
  // in the headers, as the reader takes them.
  sv p = path.View();
  // For "pkg\sub\a1.cab" the folder is "pkg\sub"; a path without a separator gives an empty
  // folder, and the next name is then used alone.
  const size_t cut = p.find_last_of("\\/");
  const Str folder = S(p.substr(0, cut == sv::npos ? 0 : cut));
  // Handed to PlaceOfEntry, which calls it while the entry reaches beyond the folder data read so
  // far. An empty NextName is refused by ResolveInsideFolder, so a set without a successor ends
  // here with false.
  const TNextCabPart next = [&](const TCabPart& Current, TCabPart& Next) {
    sv name = Current.Tables.NextName.View();
    Str at;
    if (name.find_first_of("\\/") != sv::npos ||
        !ResolveInsideFolder(folder, Current.Tables.NextName, Io_.Separator, at))
      return false;
    std::shared_ptr<const TCabPart> part = CabinetAt(at);
    if (!part) return false;
    Next = *part;
    return true;
  };
  std::shared_ptr<const TCabPart> first = CabinetAt(path);
  if (!Placed(first.get(), L.First, next, F)) return;
  TFDISession_FileInfo info;
  TCabMappedFile m;
  if (!CabinetExtractFile(path, L.First, Str(), info, &m, nullptr, 0)) {
    // first can't be null at this point: Placed returns false for a null part.
    WhyUnreadable(*first, L.First, next, F);
    return;
  }
  Found(F, m.View, m.ViewSize);
  CabUnmapFile(m);
}

// The path of a plain file stands in First, not in Reference as for a cabinet.
void TChecker::FromPlainFile(const TLocation& L, TFound& F) {
  F.Where = "file";
  Str path;
  int32_t r = PackagePath(L.First, "@SETUPPATH", path);
  if (r < 0) {
    F.Why = "path-leaves-package";
    return;
  }
  // A test build names the source file itself, as written.
  if (r > 0) path = L.First;
  Str bytes;
  if (!Io_.ReadFile || !Io_.ReadFile(path, bytes)) {
    F.Why = "file-missing";
    return;
  }
  Found(F, bytes.c_str(), bytes.Length());
}

// Kind is set before the early returns, so the caller gets it for cached and invalid locations as
// well. An unknown kind is an ordinary result with a reason, not an end of the check.
TFound TChecker::Fetch(const Str& PackId, int32_t& Kind) {
  Str text;
  GetIniValue(Script_, Str("FILES_MAP"), PackId, &IniSyntaxQuoted, 0, 0, text);
  TLocation loc;
  ParseLocation(text, loc);
  Kind = loc.Kind;
  TFound f;
  if (!loc.Valid) {
    f.Why = "bad-location";
    return f;
  }
  // The key joins pack id and location text, so records that share both are read and extracted
  // once and get the same count and CRC.
  std::string key = std::string(PackId.View()) + '\x03' + std::string(text.View());
  auto hit = Cache_.find(key);
  if (hit != Cache_.end()) return hit->second;
  switch (loc.Kind) {
  case 0: FromBlock(PackId, f); break;
  case 1: FromCabinetFile(loc, f); break;
  case 2: FromCabinetImage(loc.First, f); break;
  case 3: FromPlainFile(loc, f); break;
  case 4: f.Where = "null"; break;
  case 7: f.Where = "remote"; break;
  default: f.Why = "unknown-kind";
  }
  Cache_[key] = f;
  return f;
}

// A missing or empty script is the only thing that stops the check early. Otherwise a bad record
// gets its line and the loop goes on, so one run reports all mismatches.
int32_t TChecker::Run(Str& Report) {
  Str line;
  if (!TailGetString(TMemBufInfo{const_cast<uint8_t*>(In_.List), In_.ListSize, In_.ListSize},
                     Str("[SETUPINFO]"), 0, Script_) ||
      Script_.Empty()) {
    AppendReportLine(Report, "MAIN error script-missing");
    return RuntimeExitUnreadable;
  }
  GetIniValue(Script_, Str("GLOBAL"), Str("VarO"), &IniSyntaxQuoted, 0, 0, VarO_);
  GetIniValue(Script_, Str("GLOBAL"), Str("VarC"), &IniSyntaxQuoted, 0, 0, VarC_);
  // The defaults apply to each delimiter on its own. They must be in place before the first Fetch,
  // because PackagePath builds its prefixes from them.
  if (VarO_.Empty()) VarO_ = "\xAB";
  if (VarC_.Empty()) VarC_ = "\xBB";

  std::vector<TScriptRecord> records;
  ReadContentRecords(Script_, records);
  int32_t ok = 0, bad = 0, nulls = 0, remote = 0;
  for (const TScriptRecord& r : records) {
    int32_t kind = 0;
    TFound f = Fetch(r.PackId, kind);
    const char* status = "OK";
    // Null and remote contents have Ok false, so they must be tested before it or they would count
    // as mismatches.
    if (kind == 4 && f.Why.Empty()) {
      status = "NULL";
      ++nulls;
    } else if (kind == 7 && f.Why.Empty()) {
      status = "REMOTE";
      ++remote;
    } else if (!f.Ok) {
      status = "MISMATCH";
    } else if (!r.Size.Empty()) {
      // Text that is no number gives -1 and so counts as a mismatch, like a real negative size. A
      // record of size 12 with 10 bytes found is reported as size-differs with found=10. A record
      // without a size passes with whatever length was found.
      int32_t size = StrToIntDefEx(r.Size, -1);
      if (size < 0 || int64_t(size) != f.Count) {
        status = "MISMATCH";
        f.Why = "size-differs";
      }
    }
    if (std::strcmp(status, "OK") == 0) ++ok;
    if (std::strcmp(status, "MISMATCH") == 0) ++bad;
    Str pack, size, name;
    ReportText(r.PackId, pack);
    ReportText(r.Size.Empty() ? Str("-") : r.Size, size);
    ReportText(r.Name, name);
    line = Str("FILE ") + status + " pack=" + pack + " size=" + size +
           Fmt(" found=%lld crc=%08X", static_cast<long long>(f.Count), f.Crc) +
           " where=" + (f.Where.Empty() ? Str("-") : f.Where);
    if (!f.Why.Empty()) line += Str(" why=") + f.Why;
    line += Str(" name=") + name;
    AppendReportLine(Report, line);
  }

  // The sizes tables: 16 bytes per row (two group words, 0, size), stored
  // plain or compressed.
  for (const char* table : {"#FILESZS#", "#FILETMPSZS#"}) {
    TTailBlockInfo info;
    if (!TailFindBlockRaw(In_.List, table, int32_t(std::strlen(table)), In_.ListSize, 0, info))
      continue;
    // Starts from the stored bytes and replaces them only if they inflate to whole rows. Otherwise
    // the stored bytes are judged themselves: 32 of them are two plain rows, 30 are malformed.
    Str rows(info.DataAddress, info.DataLength);
    void* out = nullptr;
    int32_t n = 0;
    if (DecompressWithProgress(info.DataAddress, info.DataLength, 0, out, n) && n % 16 == 0)
      rows = Str(out, n);
    FreeZBlock(out);
    if (rows.Length() % 16 != 0) {
      AppendReportLine(Report, Str("SIZES ") + table + " malformed");
      continue;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(rows.c_str());
    // Row 1 reads its words at bytes 16, 20 and 28; the word at byte 24 isn't printed.
    for (int32_t i = 0; i < rows.Length() / 16; ++i)
      AppendReportLine(Report, Str("SIZES ") + table +
                                   Fmt(" %d groups=%08X,%08X size=%u", i, U32(p + 16 * i),
                                       U32(p + 16 * i + 4), U32(p + 16 * i + 12)));
  }

  Str disks;
  GetIniValue(Script_, Str("DISKS"), Str(), &IniSyntaxQuoted, 0, 0, disks);
  for (sv d = disks.View(); !d.empty();) {
    size_t j = d.find("\r\n");
    sv l = d.substr(0, j);
    // Without a further CR LF the line above took all that was left, and the empty view ends the
    // loop.
    d = j == sv::npos ? sv() : d.substr(j + 2);
    if (l.find('=') == sv::npos) continue;
    Str t;
    ReportText(S(l), t);
    AppendReportLine(Report, "DISK " + t);
  }
  Str t;
  if (In_.HasState) {
    ReportText(In_.State, t);
    AppendReportLine(Report, "STATE " + t);
  }
  if (In_.HasLng) {
    ReportText(In_.Lng, t);
    AppendReportLine(Report, "LNG " + t);
  }
  // Each record has exactly one status, so ok, mismatch, null and remote add up to records. Only
  // mismatches change the exit code; a malformed sizes table is reported but doesn't.
  int32_t code = bad ? RuntimeExitMismatch : RuntimeExitOk;
  AppendReportLine(Report, Fmt("SUMMARY records=%d ok=%d mismatch=%d null=%d remote=%d exit=%d",
                               int32_t(records.size()), ok, bad, nulls, remote, code));
  return code;
}

} // namespace

// The checker lives for one call, so its caches never serve a later package. Report isn't emptied
// here; lines are added behind what it already holds.
int32_t CheckPackage(const TCheckInput& Input, const TCheckIo& Io, Str& Report) {
  TChecker c(Input, Io);
  return c.Run(Report);
}
