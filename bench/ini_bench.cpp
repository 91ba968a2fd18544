// INI lookups in a large text and block lookups in a large container, each
// at two sizes (full and a quarter) to show how the cost scales.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tables/UTail.h"
#include "text/Memory.h"
#include "text/Strut.h"

namespace {

// About Bytes of text: sections of 20 keys with values of ~30 characters.
Str MakeIni(int32_t Bytes, std::vector<std::pair<std::string, std::string>>& Keys) {
  std::string t;
  for (int s = 0; int32_t(t.size()) < Bytes; ++s) {
    std::string sec = "Section" + std::to_string(s);
    t += "[" + sec + "]\r\n";
    for (int k = 0; k < 20; ++k) {
      std::string key = "Key" + std::to_string(k);
      t += key + "=value of " + sec + " " + key + " padding\r\n";
      if (k % 7 == 3) Keys.emplace_back(sec, key);
    }
    t += "\r\n";
  }
  return Str(t.c_str());
}

void BM_IniLookup(benchmark::State& state) {
  std::vector<std::pair<std::string, std::string>> keys;
  Str text = MakeIni(static_cast<int32_t>(state.range(0)), keys);
  size_t i = 0;
  Str v;
  for (auto _ : state) {
    const auto& k = keys[(i += 7919) % keys.size()];
    GetIniValue(text, Str(k.first.c_str()), Str(k.second.c_str()), &IniSyntaxQuoted, 0, 0, v);
    benchmark::DoNotOptimize(v.Ptr());
  }
  state.counters["text_bytes"] = static_cast<double>(text.Length());
}
BENCHMARK(BM_IniLookup)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

void BM_IniWrite(benchmark::State& state) {
  std::vector<std::pair<std::string, std::string>> keys;
  Str text = MakeIni(static_cast<int32_t>(state.range(0)), keys);
  size_t i = 0;
  for (auto _ : state) {
    const auto& k = keys[(i += 7919) % keys.size()];
    SetIniValue(text, Str(k.first.c_str()), Str(k.second.c_str()), Str("new value"),
                &IniSyntaxQuoted, 0, 0);
  }
}
BENCHMARK(BM_IniWrite)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

void FillContainer(TMemBufInfo& buf, int32_t n) {
  InitByteBufGrow(buf, 1 << 20);
  // Appended directly (names are unique), so building is not what is timed.
  std::string data(40, 'd');
  for (int32_t i = 0; i < n; ++i) {
    std::string name = "BLOCK" + std::to_string(i);
    uint8_t hdr[4];
    auto put = [&](uint32_t v) {
      for (int b = 0; b < 4; ++b) hdr[b] = uint8_t(v >> (8 * b));
      InsertBytes(4, 1, -1, hdr, buf);
    };
    put(uint32_t(name.size()));
    InsertBytes(int32_t(name.size()), 1, -1, name.data(), buf);
    put(uint32_t(data.size()));
    InsertBytes(int32_t(data.size()), 1, -1, data.data(), buf);
  }
  uint8_t zero[4] = {0, 0, 0, 0};
  InsertBytes(4, 1, -1, zero, buf);
}

void BM_ContainerLookup(benchmark::State& state) {
  int32_t n = static_cast<int32_t>(state.range(0));
  TMemBufInfo buf;
  FillContainer(buf, n);
  int32_t i = 0;
  TTailBlockInfo info;
  for (auto _ : state) {
    std::string name = "BLOCK" + std::to_string((i += 7919) % n);
    benchmark::DoNotOptimize(TailFindBlockIn(buf, Str(name.c_str()), 0, info));
  }
  state.counters["container_bytes"] = buf.Size;
  ClearBuf(buf);
}
BENCHMARK(BM_ContainerLookup)->Arg(2500)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Building through TailAddBlock: every add first looks for the name, so the
// whole build walks the list once per block.
void BM_ContainerBuild(benchmark::State& state) {
  int32_t n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    TMemBufInfo buf;
    InitByteBufGrow(buf, 1 << 20);
    for (int32_t i = 0; i < n; ++i) {
      std::string name = "BLOCK" + std::to_string(i);
      TailAddBlock(buf, Str(name.c_str()), "data", 4, 0, 0);
    }
    ClearBuf(buf);
  }
}
BENCHMARK(BM_ContainerBuild)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
