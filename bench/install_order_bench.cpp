// The files table of the real definition at 50,000 and 200,000 rows:
// sorting by the install order (the table's own merge sort, beside
// std::stable_sort of the same cells with the same comparator), gathering
// 2,000 duplicate blocks whose rows lie spread over the table (beside a
// plain grouping with the standard containers), and bringing a loaded
// table to its definition (one field missing, one unknown; beside a plain
// copy of the table). Goal: n log n for the sort, linear for the others
// (four times the rows, under five times the time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"

namespace {

constexpr int32_t kBlocks = 2000;

// Files rows with random install-order cells (order numbers, group and
// folder indexes), a folder and an output name.
void FillFiles(TMainStream_Info& T, int64_t N) {
  CreateItemTable(T, ColumnDef_Files, nullptr, citNoModifiedMark);
  TMFldStream& t = *T.Stream;
  t.SetGrowBytes(1 << 22);
  const int32_t ix = t.FieldIndexByName(Str("@FLD@InstIx"));
  const int32_t dir = t.FieldIndexByName(Str("@FLD@FileDir"));
  const int32_t out = t.FieldIndexByName(Str("@FLD@FileOut"));
  std::mt19937 rng(7);
  Str d("C:\\App"), o("file.dat");
  t.SetUpdatingSilent(true);
  for (int64_t i = 0; i < N; ++i) {
    int32_t r = t.AppendRecord(nullptr);
    TInstallOrderCell c{
        {uint32_t(rng() % 50), uint32_t(rng() % 8), uint32_t(rng() % 8), uint32_t(rng() % 4)}};
    std::memcpy(t.CellAddress(ix, r), &c, sizeof c);
    t.SetString(dir, r, d);
    t.SetString(out, r, o);
  }
  t.SetUpdatingSilent(false);
}

std::vector<uint32_t> Shuffled(int32_t N) {
  std::vector<uint32_t> v(static_cast<size_t>(N));
  std::iota(v.begin(), v.end(), 0u);
  std::shuffle(v.begin(), v.end(), std::mt19937(11));
  return v;
}

void BM_SortByInstallOrder(benchmark::State& State) {
  ResetProjectHost();
  TMainStream_Info t;
  FillFiles(t, State.range(0));
  TMFldStream& s = *t.Stream;
  s.SetSortField(s.FieldIndexByName(Str("@FLD@InstIx")));
  const std::vector<uint32_t> order = Shuffled(s.RowCount());
  for (auto _ : State) {
    State.PauseTiming();
    s.SetRowOrder(order.data(), int32_t(order.size()));
    State.ResumeTiming();
    ResortTable(t);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  FreeItemTable(t);
}

// The same cells sorted by std::stable_sort with the same comparator.
void BM_SortByInstallOrderStd(benchmark::State& State) {
  std::mt19937 rng(7);
  std::vector<TInstallOrderCell> cells(static_cast<size_t>(State.range(0)));
  for (auto& c : cells)
    c = TInstallOrderCell{
        {uint32_t(rng() % 50), uint32_t(rng() % 8), uint32_t(rng() % 8), uint32_t(rng() % 4)}};
  std::shuffle(cells.begin(), cells.end(), std::mt19937(11));
  std::vector<const TInstallOrderCell*> keys;
  for (auto _ : State) {
    State.PauseTiming();
    keys.clear();
    for (auto& c : cells) keys.push_back(&c);
    State.ResumeTiming();
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TInstallOrderCell* a, const TInstallOrderCell* b) {
                       return InstallOrderCompare(a, b, 16, ftInstallOrder, 16) < 0;
                     });
    benchmark::DoNotOptimize(keys.data());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

// Row r has id r mod 2000 + 1 (every tenth row none): each block's rows lie
// spread over the whole table.
void FillBlocks(TMainStream_Info& T, int64_t N, std::vector<int32_t>& Ids) {
  FillFiles(T, N);
  TMFldStream& t = *T.Stream;
  const int32_t id = t.FieldIndexByName(Str("@FLD@FileFileId"));
  Ids.resize(static_cast<size_t>(N));
  for (int32_t r = 0; r < int32_t(N); ++r) {
    Ids[size_t(r)] = r % 10 == 0 ? 0 : r % kBlocks + 1;
    t.SetInteger(id, r, Ids[size_t(r)]);
  }
}

void BM_RegroupDuplicateBlocks(benchmark::State& State) {
  ResetProjectHost();
  TMainStream_Info t;
  std::vector<int32_t> ids;
  FillBlocks(t, State.range(0), ids);
  std::vector<uint32_t> identity(ids.size());
  std::iota(identity.begin(), identity.end(), 0u);
  for (auto _ : State) {
    State.PauseTiming();
    t.Stream->SetRowOrder(identity.data(), int32_t(identity.size()));
    State.ResumeTiming();
    benchmark::DoNotOptimize(RegroupDuplicateBlocks(t, 0));
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  FreeItemTable(t);
}

// The same grouping with the standard containers: rows of each id behind
// its first row.
void BM_RegroupStd(benchmark::State& State) {
  std::vector<int32_t> ids(static_cast<size_t>(State.range(0)));
  for (int32_t r = 0; r < int32_t(ids.size()); ++r)
    ids[size_t(r)] = r % 10 == 0 ? 0 : r % kBlocks + 1;
  for (auto _ : State) {
    std::unordered_map<int32_t, std::vector<int32_t>> rows;
    std::vector<int32_t> firsts, out;
    out.reserve(ids.size());
    for (int32_t r = 0; r < int32_t(ids.size()); ++r) {
      if (ids[size_t(r)] == 0) {
        firsts.push_back(-r - 1);
        continue;
      }
      auto& v = rows[ids[size_t(r)]];
      if (v.empty()) firsts.push_back(r);
      v.push_back(r);
    }
    for (int32_t f : firsts) {
      if (f < 0) {
        out.push_back(-f - 1);
        continue;
      }
      for (int32_t r : rows[ids[size_t(f)]]) out.push_back(r);
    }
    benchmark::DoNotOptimize(out.data());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

// A saved files table that lacks @FLD@Alias and has a field unknown to the
// definition.
void SavedOldTable(int64_t N, TMemBufInfo& Saved) {
  TMainStream_Info t;
  FillFiles(t, N);
  TMFldStream& s = *t.Stream;
  s.DeleteField(s.FieldIndexByName(Str("@FLD@Alias")));
  s.AddField(Str("@FLD@Obsolete"), ftString, nullptr);
  s.SaveToBuffer(Saved);
  FreeItemTable(t);
}

void BM_SyncTableSchema(benchmark::State& State) {
  ResetProjectHost();
  TMemBufInfo saved;
  SavedOldTable(State.range(0), saved);
  TMainStream_Info t;
  CreateItemTable(t, ColumnDef_Files, nullptr, citNoModifiedMark);
  for (auto _ : State) {
    State.PauseTiming();
    int32_t pos = 0;
    t.Stream->LoadFromBuffer(saved, pos);
    State.ResumeTiming();
    benchmark::DoNotOptimize(SyncTableSchema(t, false, nullptr));
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  FreeItemTable(t);
  ClearBuf(saved);
}

// A plain copy of the loaded table: one pass over every cell.
void BM_CopyLoadedTable(benchmark::State& State) {
  ResetProjectHost();
  TMemBufInfo saved;
  SavedOldTable(State.range(0), saved);
  TMainStream_Info t;
  CreateItemTable(t, ColumnDef_Files, nullptr, citNoModifiedMark);
  int32_t pos = 0;
  t.Stream->LoadFromBuffer(saved, pos);
  for (auto _ : State) benchmark::DoNotOptimize(CopyRecordTable(*t.Stream));
  State.SetItemsProcessed(State.iterations() * State.range(0));
  FreeItemTable(t);
  ClearBuf(saved);
}

} // namespace

BENCHMARK(BM_SortByInstallOrder)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByInstallOrderStd)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegroupDuplicateBlocks)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegroupStd)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncTableSchema)
    ->Arg(50000)
    ->Arg(200000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLoadedTable)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
