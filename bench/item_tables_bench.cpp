// Item tables at 50,000 and 200,000 rows of the files layout: rebuilding
// view 0 under the folder, bitness and group filters and scanning every
// selected row. Beside them the standard containers build the same folder
// maps. Every step should grow linearly: four times the rows, under five
// times the time; a rebuild of 200,000 rows should stay under 100 ms.
#include <benchmark/benchmark.h>

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"

namespace {

// The files layout: group columns first, then the fields the views and the
// linked-row walks read, and a few more cells of the size a file row has.
const TColumnField kFields[] = {
    {ftBoolean, 0, "BASE", nullptr},        {ftBoolean, 0, "Extras", nullptr},
    {ftString, 0, "@FLD@InstMode", nullptr}, {ftString, 0, "@FLD@FileIn", nullptr},
    {ftString, 0, "@FLD@FileOut", nullptr},  {ftString, 0, "@FLD@FileDir", nullptr},
    {ftString, 0, "@FLD@FileSizeS", nullptr}, {ftString, 0, "@FLD@FullOutPath", nullptr},
    {ftInteger, 0, "@FLD@FileSize", nullptr}, {ftSystemTime, 0, "@FLD@FileTime", nullptr},
    {ftInteger, 0, "@FLD@FileLinkId", nullptr}, {ftInteger, 0, "@FLD@FileExecId", nullptr},
    {ftInteger, 0, "@FLD@IMINT", nullptr},   {ftInteger, 0, "@FLD@State", nullptr},
    {ftInteger, 0, "@FLD@3264", nullptr},
};
const ColumnDefinitionTable kFilesDef = {15, 0, kFields, nullptr, nullptr, nullptr, nullptr};

constexpr int kFolders = 100;

std::string FolderName(int64_t i) {
  return "App\\Folder" + std::to_string(i % kFolders);
}

// A files table of n rows: 100 folders, bitness 0..3, groups BASE or
// Extras, link ids 1..n.
void FillFiles(TMainStream_Info& T, int64_t n) {
  CreateItemTable(T, kFilesDef, nullptr, citNoModifiedMark);
  TMFldStream& t = *T.Stream;
  t.SetGrowBytes(1 << 20);
  T.IdSlots[1].IdField = Str("@FLD@FileLinkId");
  std::vector<Str> dirs;
  for (int i = 0; i < kFolders; ++i) dirs.emplace_back(FolderName(i));
  Str out("file.dat");
  t.SetUpdatingSilent(true);
  for (int64_t i = 0; i < n; ++i) {
    int32_t r = t.AppendRecord(nullptr);
    t.SetBoolean(i % 3 == 0 ? 1 : 0, r, true);
    t.SetString(4, r, out);
    t.SetString(5, r, dirs[size_t(i % kFolders)]);
    t.SetInteger(8, r, int32_t(i & 0xFFFF));
    t.SetInteger(10, r, int32_t(i + 1));
    t.SetInteger(14, r, int32_t(i & 3));
  }
  t.SetUpdatingSilent(false);
  ObserveAllRowIds(T);
}

struct TFiles {
  TMainStream_Info T;
  explicit TFiles(int64_t n) {
    ResetProjectHost();
    FillFiles(T, n);
  }
  ~TFiles() { FreeItemTable(T); }
};

void BM_RebuildFolderFilter(benchmark::State& state) {
  TFiles f(state.range(0));
  TFilterInfo& v = f.T.Views[0].Filter;
  v.FolderField = Str("@FLD@FileDir");
  v.FolderText = Str(FolderName(17).c_str());
  v.FolderFilterOn = true;
  for (auto _ : state) {
    RebuildViewFilter(f.T, 0);
    benchmark::DoNotOptimize(v.FilteredCount);
  }
  state.counters["shown"] = v.FilteredCount;
}

void BM_RebuildMaskFilter(benchmark::State& state) {
  TFiles f(state.range(0));
  TFilterInfo& v = f.T.Views[0].Filter;
  v.MaskFilterOn = true;
  v.Mask = 1;
  for (auto _ : state) {
    RebuildViewFilter(f.T, 0);
    benchmark::DoNotOptimize(v.FilteredCount);
  }
  state.counters["shown"] = v.FilteredCount;
}

void BM_RebuildGroupFilter(benchmark::State& state) {
  TFiles f(state.range(0));
  TFilterInfo& v = f.T.Views[0].Filter;
  v.GroupFilterOn = true;
  v.GroupFilter = Str("Extras");
  for (auto _ : state) {
    RebuildViewFilter(f.T, 0);
    benchmark::DoNotOptimize(v.FilteredCount);
  }
  state.counters["shown"] = v.FilteredCount;
}

// The same folder maps from a vector of standard strings.
void BM_StdFolderMaps(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<std::string> dirs;
  for (int64_t i = 0; i < n; ++i) dirs.push_back(FolderName(i));
  const std::string want = FolderName(17);
  std::vector<int32_t> toData, toView;
  for (auto _ : state) {
    toData.assign(size_t(n), 0);
    toView.assign(size_t(n), -1);
    int32_t count = 0;
    for (int64_t r = 0; r < n; ++r)
      if (strcasecmp(dirs[size_t(r)].c_str(), want.c_str()) == 0) {
        toData[size_t(count)] = int32_t(r);
        toView[size_t(r)] = count++;
      }
    benchmark::DoNotOptimize(count);
  }
}

void BM_ScanSelectedRows(benchmark::State& state) {
  TFiles f(state.range(0));
  SelectAllViewRows(f.T, 0);
  double sum = 0;
  for (auto _ : state) {
    sum = SumSelectedFileSizes(f.T);
    benchmark::DoNotOptimize(sum);
  }
}

} // namespace

BENCHMARK(BM_RebuildFolderFilter)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdFolderMaps)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildMaskFilter)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildGroupFilter)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSelectedRows)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
