// Test support of the runtime stand-ins: packages assembled by hand from
// the container and the cabinet writer, the way the build lays them out.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/CabTestCab.h"
#include "runtime/RuntimeCore.h"
#include "sys/SysUtCore.h"
#include "tables/UTail.h"
#include "text/Memory.h"
#include "text/Strut.h"

namespace rttest {

using cabtest::Bytes;
namespace fs = std::filesystem;

inline Str ToStr(const Bytes& B) {
  return Str(B.data(), int32_t(B.size()));
}
inline Bytes ToBytes(const Str& S) {
  return Bytes(S.c_str(), S.c_str() + S.Length());
}
inline uint32_t Crc(const Bytes& B) {
  return Crc32Skip(B.data(), int32_t(B.size()), nullptr, 0);
}

// A folder of the build tree, emptied first and removed afterwards.
class WorkDir {
public:
  explicit WorkDir(const std::string& Tag) {
    Path_ = fs::path(ZUD_BINARY_DIR) / "runtime" / "test-work" / Tag;
    std::error_code ec;
    fs::remove_all(Path_, ec);
    fs::create_directories(Path_);
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(Path_, ec);
  }
  const fs::path& Path() const { return Path_; }
  std::string operator/(const std::string& Name) const { return (Path_ / Name).string(); }

private:
  fs::path Path_;
};

// A block list behind a tail marker, after Head (an image, or nothing for a
// remote stream). Blocks are added in order; Compress deflates the data.
// The marker is put right behind Head, whatever Head holds.
class Container {
public:
  explicit Container(const Bytes& Head = {}) {
    InitByteBuf(Buf_);
    uint8_t marker[12];
    const int32_t n = TailMakeMarker(marker, int32_t(Head.size()));
    SetBufSize(Buf_, int32_t(Head.size()) + n + 4);
    if (!Head.empty()) std::memcpy(Buf_.Data, Head.data(), Head.size());
    std::memcpy(Buf_.Data + Head.size(), marker, size_t(n));
    std::memset(Buf_.Data + Head.size() + n, 0, 4);
  }
  ~Container() { ClearBuf(Buf_); }
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  Container& Add(const std::string& Name, const Bytes& Data, bool Compress = false) {
    uint8_t* at = Compress
                      ? TailAddCompressed(Buf_, Str(Name), Data.data(), int32_t(Data.size()), 0)
                      : TailAddBlock(Buf_, Str(Name), Data.data(), int32_t(Data.size()), 0, 0);
    EXPECT_TRUE(at != nullptr || Data.empty()) << Name;
    return *this;
  }
  Container& AddText(const std::string& Name, const std::string& Text, bool WithZero) {
    Bytes b(Text.begin(), Text.end());
    if (WithZero) b.push_back(0);
    return Add(Name, b);
  }
  Container& AddInt(const std::string& Name, uint32_t Value) {
    Bytes b(4);
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(Value >> (8 * i));
    return Add(Name, b);
  }
  Bytes Get() const { return Bytes(Buf_.Data, Buf_.Data + Buf_.Size); }

private:
  TMemBufInfo Buf_;
};

// Location texts of the files map.
inline std::string Location(uint32_t Kind, const std::string& First,
                            const std::string& Reference = {}) {
  char kind[16];
  std::snprintf(kind, sizeof kind, "$%08X", Kind);
  std::string t = std::string("\x03") + kind + "\x03" + First;
  if (!Reference.empty()) t += "\x03" + Reference;
  return t;
}

// The setup script: content records joined the way the build joins them
// (fields by Separator, records by CR LF and a double quote, the list
// written with continuation lines) and the files map.
class Script {
public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  Script& Record(const std::string& Section, const Fields& F, const char* Separator = "\x04") {
    std::string r;
    for (const auto& [k, v] : F) {
      if (v.empty()) continue;
      if (!r.empty()) r += Separator;
      r += k + "=" + v;
    }
    for (auto& [name, list] : Lists_)
      if (name == Section) {
        list += "\r\n\"" + r;
        return *this;
      }
    Lists_.push_back({Section, r});
    return *this;
  }
  Script& Map(const std::string& PackId, const std::string& Location) {
    Map_.push_back({PackId, Location});
    return *this;
  }
  Script& Set(const std::string& Section, const std::string& Key, const std::string& Value) {
    Extra_.push_back({Section, Key, Value});
    return *this;
  }
  std::string Text() const {
    Str t;
    for (const auto& e : Extra_)
      SetIniValue(t, Str(e[0]), Str(e[1]), Str(e[2]), &IniSyntaxQuoted, 0, 0);
    for (const auto& [name, list] : Lists_)
      SetIniValue(t, Str(name), Str("List"), Str(list), &IniSyntaxQuoted, ifMultiLineValue, 0);
    for (const auto& [pack, loc] : Map_)
      SetIniValue(t, Str("FILES_MAP"), Str(pack), Str(loc), &IniSyntaxQuoted, 0, 0);
    return std::string(t.View());
  }

private:
  std::vector<std::pair<std::string, std::string>> Lists_, Map_;
  std::vector<std::vector<std::string>> Extra_;
};

// A one-cabinet file of the given entries (MSZIP), written at Path.
inline void WriteCabinet(const std::string& Path,
                         const std::vector<std::pair<std::string, Bytes>>& Entries,
                         int32_t Compression = CabCompressMsZip) {
  cabtest::TestWriter w(Path, 0x7FFFFFFF, 0);
  for (const auto& [name, data] : Entries) {
    TMemBufInfo b;
    InitByteBuf(b);
    SetBufSize(b, int32_t(data.size()));
    if (!data.empty()) std::memcpy(b.Data, data.data(), data.size());
    EXPECT_EQ(
        CabinetAddMemory(w.S, b, Str(name), 0, Compression, Compression == CabCompressLzx ? 21 : 0),
        1)
        << name;
    ClearBuf(b);
  }
  w.Finish();
}

// Where the Index-th file record of a cabinet (no reserve areas) begins;
// its size, folder offset and folder index are the words at +0, +4, +8.
inline size_t CabRecordAt(const Bytes& Cab, size_t Index) {
  size_t at = cabfmt::Get32(&Cab[cabfmt::CFHEADER_coffFiles]);
  for (size_t i = 0; i < Index; ++i) {
    at += cabfmt::CFFILE_size;
    while (Cab.at(at)) ++at;
    ++at;
  }
  return at;
}

// The report's lines that start with Prefix.
inline std::vector<std::string> Lines(const std::string& Report, const std::string& Prefix) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < Report.size()) {
    size_t j = Report.find("\r\n", i);
    std::string l = Report.substr(i, j == std::string::npos ? std::string::npos : j - i);
    if (l.compare(0, Prefix.size(), Prefix) == 0) out.push_back(l);
    if (j == std::string::npos) break;
    i = j + 2;
  }
  return out;
}

// The FILE line of a pack id, empty when there is none.
inline std::string FileLine(const std::string& Report, const std::string& PackId) {
  for (const std::string& l : Lines(Report, "FILE "))
    if (l.find(" pack=" + PackId + " ") != std::string::npos) return l;
  return {};
}

inline std::string CrcText(const Bytes& B) {
  char t[16];
  std::snprintf(t, sizeof t, "crc=%08X", Crc(B));
  return t;
}

} // namespace rttest
