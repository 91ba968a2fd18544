// The stand-ins' portable part: own block list, stub blocks, switches and
// report text. The package check, which only the main setup program needs,
// is in RuntimeCheck.cpp: the stub links none of it.
#include "runtime/RuntimeCore.h"

#include <string>

#include "runtime/RuntimeCoreText.h"
#include "sys/DumpUt.h"
#include "tables/UTail.h"

using namespace runtimecore;

// ============================================================================
// Own block list
// ============================================================================

int64_t ImageOverlayStart(const void* Data, uint32_t Size) {
  TImageHeaders h;
  if (OpenImageHeaders(Data, Size, h) != ImageOk || h.Kind != ImagePE || !h.SectionTable)
    return -1;
  const auto* base = static_cast<const uint8_t*>(Data);
  // All headers must lie inside the bytes, or the section count was cut.
  if (h.NumberOfSections != int32_t(U16(h.FileHeader + 2))) return -1;
  uint64_t end = uint64_t(h.SectionTable - base) + uint64_t(h.NumberOfSections) * 40;
  for (int32_t i = 0; i < h.NumberOfSections; ++i) {
    const uint8_t* s = h.SectionTable + i * 40;
    uint64_t raw = U32(s + 16), ptr = U32(s + 20);
    if (raw && ptr + raw > end) end = ptr + raw;
  }
  // An image that keeps its symbol table has it behind the sections, with
  // the string table (its size word first) behind the symbols.
  uint64_t symbols = U32(h.FileHeader + 8), count = U32(h.FileHeader + 12);
  if (symbols) {
    uint64_t strings = symbols + count * 18;
    if (strings + 4 > Size) return -1;
    uint64_t stop = strings + U32(base + strings);
    if (stop > end) end = stop;
  }
  return end <= Size ? int64_t(end) : -1;
}

int32_t OwnBlockListOffset(const void* Data, uint32_t Size) {
  int64_t at = ImageOverlayStart(Data, Size);
  if (at < 0 || Size > uint32_t(INT32_MAX)) return -1;
  uint8_t marker[12];
  int32_t n = TailMakeMarker(marker, int32_t(at));
  if (at + n > int64_t(Size)) return -1;
  if (std::memcmp(static_cast<const uint8_t*>(Data) + at, marker, size_t(n)) != 0) return -1;
  return int32_t(at + n);
}

int32_t PlainStreamListOffset(const void* Data, uint32_t Size) {
  uint8_t marker[12];
  int32_t n = TailMakeMarker(marker, 0);
  if (Size >= uint32_t(n) && std::memcmp(Data, marker, size_t(n)) == 0) return n;
  return 0;
}

bool ListBlocks(const uint8_t* List, int32_t Size, std::vector<TBlockEntry>& Blocks) {
  Blocks.clear();
  if (!List || Size < 4) return false;
  int64_t at = 0;
  while (at + 4 <= Size) {
    uint32_t nameLen = U32(List + at);
    if (nameLen == 0) return true;
    if (nameLen > uint32_t(Size) || at + 8 + nameLen > Size) return false;
    uint32_t dataLen = U32(List + at + 4 + nameLen);
    int64_t data = at + 8 + nameLen;
    if (dataLen > uint32_t(Size) || data + dataLen > Size) return false;
    Blocks.push_back({Str(List + at + 4, int32_t(nameLen)), int32_t(data), int32_t(dataLen)});
    at = data + dataLen;
  }
  return false;
}

// ============================================================================
// Stub blocks
// ============================================================================

bool ReadStubBlocks(const uint8_t* List, int32_t Size, TStubBlocks& Stub) {
  Stub = TStubBlocks();
  Stub.Intact = ListBlocks(List, Size, Stub.Blocks);
  // The first block of each name counts, as in every lookup of the list.
  bool seen[8] = {};
  for (const TBlockEntry& b : Stub.Blocks) {
    const uint8_t* d = List + b.DataOffset;
    for (int k = 0; k < 8; ++k) {
      if (seen[k] || !(b.Name == StubBlockNames[k])) continue;
      seen[k] = true;
      if (k < 3) {
        // Texts end at their zero byte; one without it ends with the block.
        const void* z = std::memchr(d, 0, size_t(b.DataLength));
        int32_t n = z ? int32_t(static_cast<const uint8_t*>(z) - d) : b.DataLength;
        Str* t[3] = {&Stub.TL, &Stub.TX, &Stub.BC};
        *t[k] = Str(d, n);
        Stub.HasTexts[k] = true;
      } else if (k < 6) {
        int64_t* v[3] = {&Stub.SZ, &Stub.MD, &Stub.TM};
        if (b.DataLength == 4) *v[k - 3] = U32(d);
      } else if (k == 6) {
        Stub.Exe = d;
        Stub.ExeSize = b.DataLength;
      } else {
        Stub.Data = d;
        Stub.DataSize = b.DataLength;
      }
    }
  }
  return Stub.Intact && Stub.Exe;
}

// ============================================================================
// Command line and report text
// ============================================================================

void ParseSwitches(const Str& Parameters, std::vector<TSwitch>& Switches) {
  Switches.clear();
  sv p = Parameters.View();
  size_t i = 0;
  while (i < p.size()) {
    while (i < p.size() && (p[i] == ' ' || p[i] == '\t')) ++i;
    if (i >= p.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < p.size() && (quoted || (p[i] != ' ' && p[i] != '\t')); ++i) {
      if (p[i] == '"')
        quoted = !quoted;
      else
        word += p[i];
    }
    TSwitch s;
    if (!word.empty() && word[0] == '/') {
      size_t eq = word.find('=');
      s.Name = S(sv(word).substr(1, eq == std::string::npos ? std::string::npos : eq - 1));
      if (eq != std::string::npos) s.Value = S(sv(word).substr(eq + 1));
    } else {
      s.Value = S(word);
    }
    Switches.push_back(s);
  }
}

bool FindSwitch(const std::vector<TSwitch>& Switches, const char* Name, Str& Value) {
  for (const TSwitch& s : Switches)
    if (!s.Name.Empty() && SameAscii(s.Name.View(), Name)) {
      Value = s.Value;
      return true;
    }
  return false;
}

void ReportText(const Str& Text, Str& Out) {
  std::string r;
  for (char c : Text.View()) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || c == '|')
      r += "|#" + std::to_string(u);
    else
      r += c;
  }
  Out = S(r);
}

void AppendReportLine(Str& Report, const Str& Line) {
  Report += Line;
  Report += "\r\n";
}
