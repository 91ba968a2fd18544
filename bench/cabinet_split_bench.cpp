// The cabinet writer on one set of bytes written into one cabinet and into
// split sets, as a split build writes them: 200 MB of incompressible data in
// files from 1 MB to 64 MB, LZX with window 21, folder threshold 9000000,
// naming flags 0x60000003, disks of 10 MB, 2.88 MB and 1.44 MB. A split set
// should cost little more than one cabinet of the same bytes: the summary
// gives each set's time against the one cabinet's (goal <= 1.2) and checks
// every cabinet with `cabextract -t`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cabinet/CabUt.h"

namespace fs = std::filesystem;

namespace {

const fs::path Root = fs::temp_directory_path() / "zud-cabinet-split-bench";
const fs::path SourceDir = Root / "src";
const fs::path OutDir = Root / "out";

constexpr int64_t MB = 1000000;
constexpr int32_t FloppyBytes = 1457664; // a 1.44 MB disk

struct TSource {
  std::vector<std::string> Files; // in SourceDir
  int64_t Bytes = 0;
};

// Random bytes do not shrink: every cabinet holds what its limit allows.
const TSource& Source() {
  static TSource s = [] {
    TSource s;
    std::error_code ec;
    fs::remove_all(Root, ec);
    fs::create_directories(SourceDir);
    std::vector<int64_t> sizes = {64 * MB, 48 * MB, 32 * MB, 24 * MB, 16 * MB, 8 * MB};
    for (int i = 0; i < 8; ++i) sizes.push_back(MB);
    std::mt19937_64 rng(7);
    std::vector<uint64_t> buf(size_t(MB / 8));
    for (size_t i = 0; i < sizes.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "file%02zu.bin", i);
      std::ofstream f(SourceDir / name, std::ios::binary | std::ios::trunc);
      for (int64_t left = sizes[i]; left > 0; left -= MB) {
        for (auto& w : buf) w = rng();
        f.write(reinterpret_cast<const char*>(buf.data()), std::streamsize(std::min(left, MB)));
      }
      s.Files.push_back(name);
      s.Bytes += sizes[i];
    }
    std::fprintf(stderr, "source: %zu files, %.1f MB\n", s.Files.size(), double(s.Bytes) / MB);
    return s;
  }();
  return s;
}

struct TResult {
  double Seconds = 1e30, Cpu = 1e30; // best of the runs
  size_t Cabinets = 0;
};
std::map<int64_t, TResult> Results; // by size limit

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's processor time (user and system): on a machine that others
// share it moves less than the time on the clock.
double Cpu() {
  return double(std::clock()) / CLOCKS_PER_SEC;
}

void Done(TFCISession& Session, int32_t&, intptr_t UserData) {
  Str name;
  CabinetCurrentName(Session, name);
  reinterpret_cast<std::vector<std::string>*>(UserData)->push_back(std::string(name.View()));
}

// Writes the source into a set with Limit (0: one cabinet of everything);
// false when the writer fails.
bool WriteSet(int64_t Limit, std::vector<std::string>& Cabinets) {
  Cabinets.clear();
  TFCISession s;
  Str path((OutDir / (Limit ? "Setup" : "Setup.cab")).string());
  if (!CabinetOpenSessionEx(s, path, Str("0"), Limit ? int32_t(Limit) : 0x7FFFFFFF, 9000000,
                            Limit ? 0x60000003u : 0, 0, reinterpret_cast<intptr_t>(&Cabinets),
                            nullptr, Done, nullptr))
    return false;
  bool ok = true;
  for (const std::string& f : Source().Files)
    ok = ok && CabinetAddFile(s, Str((SourceDir / f).string()), Str(f), 0, CabCompressLzx, 21);
  ok = ok && CabinetFlushSession(s);
  CabinetCloseSession(s);
  return ok;
}

void EmptyOutDir() {
  std::error_code ec;
  fs::remove_all(OutDir, ec);
  fs::create_directories(OutDir);
}

void BM_SplitWriter(benchmark::State& State) {
  const int64_t limit = State.range(0);
  Source();
  BindCabinetEngine();
  for (auto _ : State) {
    EmptyOutDir();
    std::vector<std::string> cabinets;
    const double t = Now(), c = Cpu();
    const bool ok = WriteSet(limit, cabinets);
    const double elapsed = Now() - t, cpu = Cpu() - c;
    if (!ok) {
      State.SkipWithError("the writer failed");
      return;
    }
    State.SetIterationTime(elapsed);
    TResult& r = Results[limit];
    r.Seconds = std::min(r.Seconds, elapsed);
    r.Cpu = std::min(r.Cpu, cpu);
    r.Cabinets = cabinets.size();
    State.counters["cabinets"] = double(cabinets.size());
    State.counters["cpu_s"] = cpu;
  }
  State.SetBytesProcessed(Source().Bytes * int64_t(State.iterations()));
}

// Every cabinet of a set within its limit and accepted by cabextract -t
// (which follows a set into the cabinets before and after). The set is
// written again for this, outside the timed runs.
bool EveryCabinetPasses(int64_t Limit) {
  EmptyOutDir();
  std::vector<std::string> cabinets;
  if (!WriteSet(Limit, cabinets) || cabinets.empty()) return false;
  for (const std::string& c : cabinets) {
    if (Limit && fs::file_size(c) > uintmax_t(Limit)) return false;
    if (std::system(("/usr/bin/cabextract -q -t '" + c + "' >/dev/null 2>&1").c_str()) != 0)
      return false;
  }
  return true;
}

void Summary() {
  if (!Results.count(0)) return;
  const TResult one = Results[0];
  std::printf("\n== Split sets against one cabinet of the same %.0f MB (best of the runs;"
              " clock and processor time)\n",
              double(Source().Bytes) / MB);
  for (auto& [limit, r] : Results) {
    std::printf("limit %9lld  %4zu cabinets  %7.2f s  %7.2f s cpu  -> %.2fx / %.2fx one cabinet%s",
                (long long)limit, r.Cabinets, r.Seconds, r.Cpu, r.Seconds / one.Seconds,
                r.Cpu / one.Cpu, limit ? " (goal <= 1.2)" : "");
    std::printf("  cabextract -t on every cabinet: %s\n",
                EveryCabinetPasses(limit) ? "ok" : "FAILED");
  }
}

} // namespace

BENCHMARK(BM_SplitWriter)
    ->Arg(0)
    ->Arg(10 * MB)
    ->Arg(2 * FloppyBytes)
    ->Arg(FloppyBytes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  std::error_code ec;
  fs::remove_all(Root, ec);
  return 0;
}
