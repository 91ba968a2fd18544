// Field tables at 250,000 and 1,000,000 rows: sorted inserts, a bulk sort,
// linear lookups, the saved form and clearing, beside the standard
// containers doing the same work. Sort and insert should grow as n log n,
// the others as n: four times the rows, under five times the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tables/MemObj.h"

namespace {

std::vector<int32_t> Keys(int64_t n) {
  std::mt19937 rng(12345);
  std::vector<int32_t> k(static_cast<size_t>(n));
  for (int32_t& v : k) v = int32_t(rng() % 1000000000u);
  return k;
}

// Key (integer), Name (text), Flag (boolean).
void MakeSchema(TMFldStream& t) {
  t.AddField(Str("Key"), ftInteger);
  t.AddField(Str("Name"), ftString);
  t.AddField(Str("Flag"), ftBoolean);
  t.SetSortField(0);
}

// Appends a record with the key set and names it; sorted tables place it.
int32_t AddKeyed(TMFldStream& t, std::vector<uint8_t>& rec, int32_t key, const Str& name) {
  std::memcpy(rec.data() + t.FieldDef(0)->Offset, &key, 4);
  int32_t row = t.AppendRecord(rec.data());
  t.SetString(1, row, name);
  return row;
}

void Fill(TMFldStream& t, const std::vector<int32_t>& keys, bool sorted) {
  MakeSchema(t);
  t.SetGrowBytes(1 << 20);
  t.SetSorted(sorted);
  std::vector<uint8_t> rec(size_t(t.Records().ItemSize));
  Str name("item name");
  for (int32_t k : keys) AddKeyed(t, rec, k, name);
}

void BM_SortedInsert(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  const bool step = state.range(1) != 0;
  for (auto _ : state) {
    TMFldStream t;
    MakeSchema(t);
    if (step) t.SetGrowBytes(1 << 20);
    t.SetSorted(true);
    std::vector<uint8_t> rec(size_t(t.Records().ItemSize));
    Str name("item name");
    for (int32_t k : keys) AddKeyed(t, rec, k, name);
    benchmark::DoNotOptimize(t.RecordOfRow(0));
    state.PauseTiming(); // freeing the table is not inserting
    t.ClearListeners();
    state.ResumeTiming();
  }
  state.counters["rows"] = double(keys.size());
}
BENCHMARK(BM_SortedInsert)
    ->Args({250000, 1})
    ->Args({1000000, 1})
    ->Args({250000, 0})
    ->Args({1000000, 0})
    ->ArgNames({"rows", "grow_step"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_PeerMultimapInsert(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  for (auto _ : state) {
    std::multimap<int32_t, std::string> m;
    for (int32_t k : keys) m.emplace(k, "item name");
    benchmark::DoNotOptimize(m.begin());
  }
}
BENCHMARK(BM_PeerMultimapInsert)
    ->Arg(250000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_Sort(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TMFldStream t;
    Fill(t, keys, false);
    state.ResumeTiming();
    t.SetSorted(true);
    benchmark::DoNotOptimize(t.RecordOfRow(0));
    state.PauseTiming();
    t.ClearListeners();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Sort)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PeerStableSort(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::pair<int32_t, std::string>> v;
    v.reserve(keys.size());
    for (int32_t k : keys) v.emplace_back(k, "item name");
    state.ResumeTiming();
    std::stable_sort(v.begin(), v.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_PeerStableSort)
    ->Arg(250000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Lookups of keys that exist: a linear scan of the rows. In a sorted table
// the rows show the records in scattered physical order; in an unsorted
// one the scan runs through memory in order.
void BM_Lookup(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  TMFldStream t;
  Fill(t, keys, state.range(1) != 0);
  size_t i = 0;
  for (auto _ : state) {
    int32_t row = t.FindInteger(0, keys[(i += 7919) % keys.size()]);
    if (row < 0) state.SkipWithError("key not found");
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(BM_Lookup)
    ->Args({250000, 1})
    ->Args({1000000, 1})
    ->Args({4000000, 1})
    ->Args({250000, 0})
    ->Args({1000000, 0})
    ->Args({4000000, 0})
    ->ArgNames({"rows", "sorted"})
    ->Unit(benchmark::kMicrosecond);

void BM_PeerFindIf(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  std::vector<std::pair<int32_t, std::string>> v;
  for (int32_t k : keys) v.emplace_back(k, "item name");
  std::stable_sort(v.begin(), v.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t i = 0;
  for (auto _ : state) {
    int32_t key = keys[(i += 7919) % keys.size()];
    auto it = std::find_if(v.begin(), v.end(), [key](const auto& e) { return e.first == key; });
    benchmark::DoNotOptimize(it);
  }
}
BENCHMARK(BM_PeerFindIf)->Arg(250000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMicrosecond);

// The standard containers' form of a sorted table's scan: records kept in
// the order they were added, a sorted index over them, the index walked
// in order and each record's key read through it. The same memory pattern
// as BM_Lookup with sorted:1, so it shows what the hardware allows.
void BM_PeerIndexedScan(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  std::vector<std::pair<int32_t, std::string>> v;
  for (int32_t k : keys) v.emplace_back(k, "item name");
  std::vector<uint32_t> index(v.size());
  for (uint32_t i = 0; i < index.size(); ++i) index[i] = i;
  std::stable_sort(index.begin(), index.end(),
                   [&](uint32_t a, uint32_t b) { return v[a].first < v[b].first; });
  size_t i = 0;
  for (auto _ : state) {
    int32_t key = keys[(i += 7919) % keys.size()];
    auto it =
        std::find_if(index.begin(), index.end(), [&](uint32_t r) { return v[r].first == key; });
    benchmark::DoNotOptimize(it);
  }
}
BENCHMARK(BM_PeerIndexedScan)
    ->Arg(250000)
    ->Arg(1000000)
    ->Arg(4000000)
    ->Unit(benchmark::kMicrosecond);

// The saved form: writing a table into a byte buffer and reading it back.
void BM_Save(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  TMFldStream t;
  Fill(t, keys, true);
  TMemBufInfo buf;
  InitByteBufGrow(buf, 1 << 20);
  for (auto _ : state) {
    SetBufSize(buf, 0);
    t.SaveToBuffer(buf);
  }
  state.counters["bytes"] = double(buf.Size);
  ClearBuf(buf);
}
BENCHMARK(BM_Save)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  TMemBufInfo buf;
  InitByteBufGrow(buf, 1 << 20);
  {
    TMFldStream t;
    Fill(t, keys, true);
    t.SaveToBuffer(buf);
  }
  for (auto _ : state) {
    TMFldStream u;
    int32_t pos = 0;
    if (!u.LoadFromBuffer(buf, pos)) state.SkipWithError("load failed");
    state.PauseTiming(); // releasing the table is not loading it
    u.Clear();
    state.ResumeTiming();
  }
  ClearBuf(buf);
}
BENCHMARK(BM_Load)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Clearing deletes row by row (each deletion is announced), releasing
// every cell.
void BM_Clear(benchmark::State& state) {
  const std::vector<int32_t> keys = Keys(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TMFldStream t;
    Fill(t, keys, true);
    state.ResumeTiming();
    t.Clear();
  }
}
BENCHMARK(BM_Clear)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Freed blocks stay with the process. Otherwise every large block comes
  // fresh from the system, and on virtual machines the first-touch page
  // faults of a 30 MB block cost more than the work measured (for the
  // tables and the peers alike).
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
