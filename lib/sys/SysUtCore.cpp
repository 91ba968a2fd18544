#include "sys/SysUtCore.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <vector>

// ---- Versions ----

namespace {
// Fields from the most significant down.
std::array<uint16_t, 4> VersionFields(const TVersionQuad& V) {
  return {V.Major, V.Minor, V.Build, V.Revision};
}
} // namespace

bool CompareVersions(const TVersionCompare& Request) {
  const auto a = VersionFields(Request.A);
  const auto b = VersionFields(Request.B);
  switch (Request.Operator) {
  case 0:
  case 1:
  case 2:
    for (int i = 0; i < 4; ++i) {
      if (a[i] == 0xFFFF || b[i] == 0xFFFF) continue;
      if (a[i] != b[i]) {
        if (Request.Operator == 1) return false;
        return Request.Operator == 0 ? a[i] > b[i] : a[i] < b[i];
      }
    }
    return true;
  case 3:
  case 4: {
    bool decided = false; // some compared field differs the wanted way
    bool compared = false;
    for (int i = 0; i < 4; ++i) {
      if (a[i] == 0xFFFF || b[i] == 0xFFFF) continue;
      compared = true;
      const bool wrongWay = Request.Operator == 3 ? a[i] < b[i] : a[i] > b[i];
      if (wrongWay) return false;
      if (a[i] != b[i]) decided = true;
    }
    return decided || !compared;
  }
  default: return false;
  }
}

void VersionToText(const TVersionQuad& V, Str& Result) {
  char buf[64];
  if (V.Build == 0)
    std::snprintf(buf, sizeof buf, "%d.%d.%d", V.Major, V.Minor, V.Revision);
  else
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", V.Major, V.Minor, V.Build, V.Revision);
  Result = Str(buf);
}

TVersionQuad VersionFromPair(uint32_t VersionMS, uint32_t VersionLS) {
  TVersionQuad v;
  v.Major = static_cast<uint16_t>(VersionMS >> 16);
  v.Minor = static_cast<uint16_t>(VersionMS & 0xFFFF);
  v.Build = static_cast<uint16_t>(VersionLS >> 16);
  v.Revision = static_cast<uint16_t>(VersionLS & 0xFFFF);
  return v;
}

void FileVersionToText(uint32_t VersionMS, uint32_t VersionLS, Str& Result) {
  VersionToText(VersionFromPair(VersionMS, VersionLS), Result);
}

// ---- CRC-32 ----

uint32_t Crc32Skip(const void* Data, int32_t Length, const void* SkipStart, int32_t SkipLength) {
  if (!Data || Length <= 0) return 0;
  const auto* p = static_cast<const unsigned char*>(Data);
  // The skip region as offsets into the data, clipped to it; compared as
  // integers so that a region outside the buffer is simply empty.
  const auto base = reinterpret_cast<uintptr_t>(p);
  const auto skip = reinterpret_cast<uintptr_t>(SkipStart);
  size_t skipFrom = 0, skipTo = 0;
  if (SkipStart && SkipLength > 0) {
    const uintptr_t end = base + static_cast<uintptr_t>(Length);
    const uintptr_t sEnd = skip + static_cast<uintptr_t>(SkipLength);
    const uintptr_t from = skip > base ? skip : base;
    const uintptr_t to = sEnd < end ? sEnd : end;
    if (from < to) {
      skipFrom = from - base;
      skipTo = to - base;
    }
  }
  // zlib's CRC-32 is the same standard sum, computed several bytes at a
  // time (whole executables and installer streams go through here).
  static const unsigned char zeros[256] = {};
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32_z(crc, p, skipFrom);
  for (size_t at = skipFrom; at < skipTo;) {
    const size_t n = skipTo - at < sizeof zeros ? skipTo - at : sizeof zeros;
    crc = crc32_z(crc, zeros, n);
    at += n;
  }
  const size_t from = skipTo > skipFrom ? skipTo : skipFrom;
  crc = crc32_z(crc, p + from, static_cast<size_t>(Length) - from);
  return static_cast<uint32_t>(crc);
}

// ---- Integer text ----

int32_t StrToIntDefEx(const Str& Text, int32_t Default) {
  const std::string_view s = Text.View();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return Default;
  // Decimal values must fit the signed range; hexadecimal ones may use all
  // 32 bits (as "$FFFFFFFF" = -1 does in the usual conversion).
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return Default;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    if (v > limit) return Default;
  }
  const auto u = static_cast<uint32_t>(v);
  return static_cast<int32_t>(negative ? 0u - u : u);
}

// ---- Registry key options ----

uint32_t RegViewWordFlag(std::string_view Word) {
  auto same = [&](std::string_view w) {
    if (Word.size() != w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i) {
      char c = Word[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != w[i]) return false;
    }
    return true;
  };
  if (same("64")) return RegView64;
  if (same("32")) return RegView32;
  if (same("NT")) return RegViewNT;
  return 0;
}

void SplitKeyOptions(Str& KeyPath, Str& Options, uint32_t& View) {
  const std::string_view s = KeyPath.View();
  const size_t sep = s.find(KeyOptionSeparator);
  if (sep == std::string_view::npos) {
    Options = Str();
    return;
  }
  std::string_view rest = s.substr(sep + 1);
  Options = Str(rest);
  while (!rest.empty()) {
    const size_t next = rest.find(KeyOptionSeparator);
    View |= RegViewWordFlag(rest.substr(0, next));
    if (next == std::string_view::npos) break;
    rest.remove_prefix(next + 1);
  }
  KeyPath = Str(s.substr(0, sep));
}

// ---- Descendant walk ----

int64_t WalkDescendants(const TProcessEntry* Entries, int32_t Count, uint32_t SelfId,
                        uint32_t StartedId) {
  if (!Entries || Count <= 0) return -1;
  // Without the started program's id a lone newcomer is taken as its
  // descendant; with the id the chain itself decides.
  if (Count == 1 && StartedId == 0) return Entries[0].ProcessId;
  std::vector<bool> taken(static_cast<size_t>(Count), false);
  int64_t result = -1;
  uint32_t current = SelfId;
  bool changed = true;
  while (changed) {
    changed = false;
    for (int32_t i = 0; i < Count; ++i) {
      const TProcessEntry& e = Entries[i];
      // The launcher never waits for itself.
      if (taken[i] || e.ParentId == 0 || e.ProcessId == SelfId) continue;
      // Before the chain has left the launcher, a child of the started
      // program continues it as well (the started program may have ended).
      const bool follows =
          e.ParentId == current || (result < 0 && StartedId != 0 && e.ParentId == StartedId);
      if (!follows) continue;
      taken[i] = true;
      result = e.ProcessId;
      current = e.ProcessId;
      changed = true;
    }
  }
  return result;
}
