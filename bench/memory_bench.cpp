// Memory unit: bulk replace, range-set insertion and buffer appends, each at
// two sizes a factor of 10 apart (the cost should grow linearly), beside the
// C++ standard library doing the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::string MakeText(size_t bytes) {
  static const std::string line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit.\r\n";
  std::string t;
  t.reserve(bytes + line.size());
  while (t.size() < bytes) t += line;
  t.resize(bytes);
  return t;
}

// ---- Bulk replace: "dolor" by "DOLORES" (every 59 bytes; the text grows) ----

void BM_ReplaceAll(benchmark::State& state) {
  std::string text = MakeText(size_t(state.range(0)));
  int32_t replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TMemBufInfo b;
    InitByteBufGrow(b, 4096);
    InsertBytes(int32_t(text.size()), 1, 0, text.data(), b);
    state.ResumeTiming();
    replaced = ReplaceAllMatches(nullptr, nullptr, nullptr, 0, 7, 5, -1, 0, "DOLORES", "dolor", b);
    benchmark::DoNotOptimize(b.Data);
    state.PauseTiming();
    ClearBuf(b);
    state.ResumeTiming();
  }
  state.counters["replaced"] = replaced;
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReplaceAll)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// The standard library's way: find and append into a new string (case-sensitive).
void BM_ReplaceAll_StdString(benchmark::State& state) {
  std::string text = MakeText(size_t(state.range(0)));
  for (auto _ : state) {
    std::string out;
    out.reserve(text.size());
    std::string_view in(text);
    size_t from = 0, at;
    while ((at = in.find("dolor", from)) != std::string_view::npos) {
      out.append(in.substr(from, at - from));
      out.append("DOLORES");
      from = at + 5;
    }
    out.append(in.substr(from));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReplaceAll_StdString)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// ---- Range sets: N disjoint one-row ranges added in row order ----

void BM_RangeSetInsert(benchmark::State& state) {
  int32_t n = int32_t(state.range(0));
  for (auto _ : state) {
    TRangeSet s;
    NewRangeSet(s);
    ReserveRangeSet(s, 2 * n);
    for (int32_t i = 0; i < n; ++i) AddRange(s, 2 * i, 2 * i);
    benchmark::DoNotOptimize(RangeSetCount(s));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_RangeSetInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same ranges in random order: every insertion moves the ranges behind
// it, so this case grows with the square of the count.
void BM_RangeSetInsertRandom(benchmark::State& state) {
  int32_t n = int32_t(state.range(0));
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) order[size_t(i)] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  for (auto _ : state) {
    TRangeSet s;
    NewRangeSet(s);
    ReserveRangeSet(s, 2 * n);
    for (int32_t i : order) AddRange(s, 2 * i, 2 * i);
    benchmark::DoNotOptimize(RangeSetCount(s));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_RangeSetInsertRandom)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RangeSetInsert_StdMap(benchmark::State& state) {
  int32_t n = int32_t(state.range(0));
  for (auto _ : state) {
    std::map<int32_t, int32_t> m;
    for (int32_t i = 0; i < n; ++i) m.emplace_hint(m.end(), 2 * i, 2 * i);
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_RangeSetInsert_StdMap)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Buffers: N 4-byte items appended one by one (growth step 1024 items) ----

void BM_BufferAppend(benchmark::State& state) {
  int32_t n = int32_t(state.range(0));
  for (auto _ : state) {
    TMemBufInfo b;
    InitItemBuf(b, 1024, 4, 0);
    for (int32_t i = 0; i < n; ++i) AppendBufInt(b, i);
    benchmark::DoNotOptimize(b.Data);
    ClearBuf(b);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_BufferAppend)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_BufferAppend_StdVector(benchmark::State& state) {
  int32_t n = int32_t(state.range(0));
  for (auto _ : state) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < n; ++i) v.push_back(i);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_BufferAppend_StdVector)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

} // namespace

// First touches of fresh pages are very costly on the virtual machines
// these run on (tens of microseconds a page), and glibc hands blocks above
// 32 MB back to the system at once. Memory is therefore kept in the process
// and touched once before the runs, so that every size measures the
// routines rather than page faults; the standard-library peers run under
// the same conditions.
int main(int argc, char** argv) {
#if defined(__GLIBC__)
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT32_MAX);
  void* warm = std::malloc(size_t(512) << 20);
  if (warm) {
    std::memset(warm, 1, size_t(512) << 20);
    std::free(warm);
  }
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
