// Uncompressed single-file build of a corpus of about 110 MB (executables,
// text, compressed data and zeros) beside deflating the same files at
// level 9 alone, in one run. The build reads each file, deflates it into
// its block and writes the stream; the counter "grows" says how often the
// stream's buffer was enlarged.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "build/UZUD_181_Build.h"
#include "build/UZUD_181_BuildSystem.h"
#include "build/testsupport/BuildFixtures.h"
#include "build/testsupport/BuildHeadless.h"

namespace fs = std::filesystem;

namespace {

// Under the folder the benchmark runs in (the build tree).
const fs::path Root = fs::current_path() / "bench_build";

struct TCorpus {
  std::vector<fs::path> Files;
  int64_t Bytes = 0;
};

void Put(TCorpus& C, const std::string& Name, const std::string& Data) {
  fs::path p = Root / "corpus" / Name;
  std::ofstream(p, std::ios::binary) << Data;
  C.Files.push_back(p);
  C.Bytes += int64_t(Data.size());
}

const TCorpus& Corpus() {
  static TCorpus c = [] {
    TCorpus c;
    fs::create_directories(Root / "corpus");
    // Executables: the programs of this machine, about 35 MB.
    int64_t exe = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/bin", ec)) {
      if (exe > 35'000'000) break;
      if (!e.is_regular_file(ec) || e.file_size(ec) < 200'000) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string d((std::istreambuf_iterator<char>(in)), {});
      if (d.size() < 4 || d.compare(0, 4, "\x7F" "ELF") != 0) continue;
      Put(c, "exe" + std::to_string(c.Files.size()), d);
      exe += int64_t(d.size());
    }
    std::mt19937 rng(7);
    // Text: words of a small vocabulary, 35 MB in seven files.
    const char* words[] = {"setup", "install", "the", "folder", "file", "registry", "value",
                           "program", "user", "system", "window", "and", "of", "to", "a"};
    for (int f = 0; f < 7; ++f) {
      std::string t;
      while (t.size() < 5'000'000) {
        t += words[rng() % 15];
        t += rng() % 12 ? " " : ".\r\n";
      }
      Put(c, "text" + std::to_string(f) + ".txt", t);
    }
    // Compressed data: 20 MB that deflate cannot shrink.
    for (int f = 0; f < 4; ++f) {
      std::string d(5'000'000, '\0');
      for (char& ch : d) ch = char(rng());
      Put(c, "packed" + std::to_string(f) + ".bin", d);
    }
    // Zeros: 20 MB.
    for (int f = 0; f < 2; ++f) Put(c, "zeros" + std::to_string(f) + ".bin", std::string(10'000'000, '\0'));
    return c;
  }();
  return c;
}

void BM_DeflateAlone(benchmark::State& State) {
  const TCorpus& c = Corpus();
  for (auto _ : State) {
    int64_t out = 0;
    for (const fs::path& p : c.Files) {
      std::ifstream in(p, std::ios::binary);
      std::string d((std::istreambuf_iterator<char>(in)), {});
      uLongf n = compressBound(uLong(d.size()));
      std::vector<Bytef> z(n);
      compress2(z.data(), &n, reinterpret_cast<const Bytef*>(d.data()), uLong(d.size()), 9);
      out += int64_t(n);
    }
    benchmark::DoNotOptimize(out);
  }
  State.SetBytesProcessed(State.iterations() * c.Bytes);
  State.counters["MB"] = double(c.Bytes) / 1e6;
}

void BM_UncompressedSingleFile(benchmark::State& State) {
  const TCorpus& c = Corpus();
  THeadlessBuild host;
  host.StandardAnswers();
  TBuildFixture f(Str((Root / "fixture").string()));
  f.WriteDataFile(std::string(60000, 'M'), std::string(400000, 'U'));
  for (const fs::path& p : c.Files)
    f.AddRow(f.Files, {{"BASE", "1"}, {"@FLD@FileIn", p.string()},
                       {"@FLD@FileOut", p.filename().string()}, {"@FLD@FileDir", "«@APPFOLDER»"},
                       {"@FLD@FileSize", std::to_string(fs::file_size(p))},
                       {"@FLD@FileSizeS", std::to_string(fs::file_size(p))}});
  TFileBuildSystem sys(f.Folder, f.InitFolder);
  BuildSystem = &sys;
  Str out((Root / "setup.exe").string());
  int32_t grows = 0;
  for (auto _ : State) {
    if (!BuildOutput(out, Str(), 0x1)) State.SkipWithError("build failed");
    grows = LastStreamGrows;
  }
  BuildSystem = nullptr;
  State.SetBytesProcessed(State.iterations() * c.Bytes);
  State.counters["MB"] = double(c.Bytes) / 1e6;
  State.counters["files"] = double(c.Files.size());
  State.counters["grows"] = grows;
}

} // namespace

BENCHMARK(BM_DeflateAlone)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_UncompressedSingleFile)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK_MAIN();
