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

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "tables/UTail.h"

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

// ---- Outputs made of cabinets ----
//
// The compressed single file and the split package at 1.44 MB beside our
// LZX 21 writer packing the same files into one cabinet (or one 1.44 MB
// set) alone; the split build also on half the corpus, for linearity.
// "peakMB" is the process's peak resident memory during the run (reset
// before each benchmark), "DATA" is copied file to file.

int64_t PeakResidentKB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

int64_t Payload(size_t Files) {
  int64_t n = 0;
  for (size_t i = 0; i < Files; ++i) n += int64_t(fs::file_size(Corpus().Files[i]));
  return n;
}
size_t HalfFiles() {
  // The first files that make up half the corpus.
  const TCorpus& c = Corpus();
  int64_t n = 0;
  for (size_t i = 0; i < c.Files.size(); ++i)
    if ((n += int64_t(fs::file_size(c.Files[i]))) * 2 >= c.Bytes) return i + 1;
  return c.Files.size();
}

void BM_LzxWriterAlone(benchmark::State& State) {
  BindCabinetEngine();
  const TCorpus& c = Corpus();
  size_t files = State.range(1) ? HalfFiles() : c.Files.size();
  int32_t limit = State.range(0) ? 1457664 : 2147483647;
  ResetPeak();
  for (auto _ : State) {
    fs::remove_all(Root / "alone");
    TFCISession s;
    Str path((Root / "alone" / "data.001").string());
    CabinetOpenSession(s, path, Str("0"), limit, 9000000, 0x60000003u, 0, 0, nullptr, nullptr,
                       nullptr, CabinetDiskWriterRoutines());
    for (size_t i = 0; i < files; ++i)
      CabinetAddFile(s, Str(c.Files[i].string()), Str("#" + std::to_string(i) + "#"), 0,
                     CabCompressLzx, 21);
    CabinetFlushSession(s);
    CabinetCloseSession(s);
  }
  State.SetBytesProcessed(State.iterations() * Payload(files));
  State.counters["MB"] = double(Payload(files)) / 1e6;
  State.counters["peakMB"] = double(PeakResidentKB()) / 1024;
}

void BM_CompressedBuild(benchmark::State& State) {
  BindCabinetEngine();
  const TCorpus& c = Corpus();
  size_t files = State.range(1) ? HalfFiles() : c.Files.size();
  THeadlessBuild host;
  host.StandardAnswers();
  fs::remove_all(Root / "fixture3");
  TBuildFixture f(Str((Root / "fixture3").string()));
  {
    TMemBufInfo buf;
    InitByteBuf(buf);
    std::string stub(60000, 'S'), main(60000, 'M'), un(400000, 'U');
    TailAddCompressed(buf, Str("MZs"), stub.data(), int32_t(stub.size()), 0);
    TailAddCompressed(buf, Str("MZm"), main.data(), int32_t(main.size()), 0);
    TailAddCompressed(buf, Str("MZu"), un.data(), int32_t(un.size()), 0);
    std::ofstream(Root / "fixture3" / "ZUD_Data.ifd", std::ios::binary)
        .write(reinterpret_cast<const char*>(buf.Data), buf.Size);
    ClearBuf(buf);
  }
  f.AddRow(f.Groups, {{"Name", "BASE"}});
  for (size_t i = 0; i < files; ++i)
    f.AddRow(f.Files, {{"BASE", "1"}, {"@FLD@FileIn", c.Files[i].string()},
                       {"@FLD@FileOut", c.Files[i].filename().string()},
                       {"@FLD@FileDir", "«@APPFOLDER»"},
                       {"@FLD@FileSizeS", std::to_string(fs::file_size(c.Files[i]))}});
  TFileBuildSystem sys(f.Folder, f.InitFolder);
  BuildSystem = &sys;
  fs::create_directories(Root / "work");
  BuildWorkFolder = Str((Root / "work").string());
  uint32_t flags = State.range(0) ? 0x40010001u : 0x4010001u;
  ResetPeak();
  for (auto _ : State) {
    fs::remove_all(Root / "out");
    if (!BuildOutput(Str((Root / "out" / "setup.exe").string()), Str(), flags))
      State.SkipWithError("build failed");
  }
  BuildSystem = nullptr;
  BuildWorkFolder = Str();
  State.SetBytesProcessed(State.iterations() * Payload(files));
  State.counters["MB"] = double(Payload(files)) / 1e6;
  State.counters["peakMB"] = double(PeakResidentKB()) / 1024;
}

} // namespace

// Arguments: split at 1.44 MB (1) or one cabinet (0); half the corpus (1).
BENCHMARK(BM_LzxWriterAlone)->Args({0, 0})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CompressedBuild)->Args({0, 0})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_DeflateAlone)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_UncompressedSingleFile)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK_MAIN();
