// Cabinet library against its peers on one corpus made at run time from files
// of this machine (Windows and Linux executables and libraries, C headers,
// gzip files, zeros, random bytes):
//   - our MSZIP cabinet writer against `gcab -c -z`, size and speed;
//   - our MSZIP compressor against zlib level 9, block by block (32 KB, each
//     block with the one before as its dictionary, as MSZIP frames have it);
//   - our reader against `cabextract -t`, on our cabinet and on gcab's.
// A summary of the goals follows the benchmark table.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cabinet/CabUt.h"
#include "cabinet/MsZipCompressor.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Fixed name, so files left by a run that broke off are found and cleared when the corpus is next
// built. It must stay above the three paths below, which are made from it in order of declaration.
const fs::path Root = fs::temp_directory_path() / "zud-cabinet-bench";
const fs::path CorpusDir = Root / "corpus";
const fs::path OurCab = Root / "ours.cab";
const fs::path GcabCab = Root / "gcab.cab";

// Names and All are filled in the same order by Corpus(). The file benchmarks work from the files
// on disk, the block benchmarks from All, and the size of All is the input size behind all the
// speeds and ratios.
struct TCorpus {
  std::vector<std::string> Names; // in CorpusDir
  Bytes All;                      // the files one after another
  std::map<std::string, int64_t> Kinds;
};

Bytes ReadFile(const fs::path& P) {
  std::ifstream f(P, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& P, const Bytes& B) {
  std::ofstream f(P, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(B.data()), std::streamsize(B.size()));
}

// Regular files below Folder whose names pass Keep, sorted, up to Budget bytes.
std::vector<fs::path> Pick(const fs::path& Folder, bool (*Keep)(const fs::path&), int64_t Budget,
                           int64_t MaxFile) {
  std::vector<fs::path> all;
  std::error_code ec;
  // An error, such as a missing folder, ends the walk instead of throwing. A machine without one
  // of the source folders just gets a smaller corpus.
  for (auto it = fs::recursive_directory_iterator(
           Folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // is_regular_file follows links, so the extra symlink test is what keeps a library from being
    // taken twice, once as libx.so and once as the libx.so.1 it points to.
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && Keep(it->path()))
      all.push_back(it->path());
  }
  // Directory order is unspecified. Sorting first makes the choice under the budget the same on
  // each run over the same files.
  std::sort(all.begin(), all.end());
  std::vector<fs::path> out;
  int64_t total = 0;
  for (auto& p : all) {
    int64_t n = int64_t(fs::file_size(p, ec));
    if (ec || n == 0 || n > MaxFile) continue;
    // A file that does not fit is passed over, not the end of the search: with 10 bytes left, a
    // file of 12 is skipped and a later one of 8 is still taken.
    if (total + n > Budget) continue;
    out.push_back(p);
    total += n;
  }
  return out;
}

bool EndsWith(const std::string& S, const char* Tail) {
  size_t n = std::strlen(Tail);
  // The length test comes first because S.size() - n is unsigned and would wrap for a name shorter
  // than the tail. Case counts: ".DLL" does not match ".dll".
  return S.size() >= n && S.compare(S.size() - n, n, Tail) == 0;
}

// Built once, on the first call, and kept for the whole process. The writing and block benchmarks
// call it before they start their clocks, so that making the corpus is not timed.
const TCorpus& Corpus() {
  static TCorpus c = [] {
    TCorpus c;
    std::error_code ec;
    // gcab is given everything in CorpusDir by a wildcard, so a stale file there would be packed
    // by gcab but not by our writer, which goes by Names.
    fs::remove_all(Root, ec);
    fs::create_directories(CorpusDir);
    auto add = [&](const std::string& Kind, const std::string& Name, const Bytes& B) {
      char prefix[32];
      // The running number keeps names unique when files from different folders share one; the
      // first file of kind pe starts with "pe00000_". As the prefix starts with the kind, no name
      // begins with a dot or a dash, which the shell wildcard would miss or gcab could read as an
      // option.
      std::snprintf(prefix, sizeof(prefix), "%s%05zu_", Kind.c_str(), c.Names.size());
      std::string name = prefix + Name.substr(0, 100);
      WriteFile(CorpusDir / name, B);
      c.Names.push_back(name);
      c.All.insert(c.All.end(), B.begin(), B.end());
      c.Kinds[Kind] += int64_t(B.size());
    };
    // Budgets are upper limits per row: 14 + 2 + 16 + 12 + 6 = 50 MB. With the 10 MB of zeros and
    // random bytes below, the corpus is at most 60 MB.
    struct Source {
      const char* Kind;
      const char* Folder;
      bool (*Keep)(const fs::path&);
      int64_t Budget, MaxFile;
    } sources[] = {
        {"pe", "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows",
         [](const fs::path& P) {
           return EndsWith(P.string(), ".dll") || EndsWith(P.string(), ".exe");
         },
         14 << 20, 3 << 20},
        {"pe", "/usr/x86_64-w64-mingw32",
         [](const fs::path& P) { return EndsWith(P.string(), ".dll"); }, 2 << 20, 3 << 20},
        {"elf", "/usr/lib/x86_64-linux-gnu",
         [](const fs::path& P) { return P.string().find(".so") != std::string::npos; }, 16 << 20,
         3 << 20},
        {"text", "/usr/include", [](const fs::path& P) { return EndsWith(P.string(), ".h"); },
         12 << 20, 1 << 20},
        {"gz", "/usr/share/doc", [](const fs::path& P) { return EndsWith(P.string(), ".gz"); },
         6 << 20, 1 << 20},
    };
    for (auto& s : sources)
      for (auto& p : Pick(s.Folder, s.Keep, s.Budget, s.MaxFile))
        add(s.Kind, p.filename().string(), ReadFile(p));
    // With a fixed seed the generator gives the same sequence on each run, so the random part of
    // the corpus does not change between runs.
    std::mt19937 rng(1);
    for (int i = 0; i < 5; ++i) {
      Bytes zeros(1 << 20, 0), random(1 << 20);
      for (auto& b : random) b = uint8_t(rng());
      add("zero", "zeros.bin", zeros);
      add("rand", "random.bin", random);
    }
    std::fprintf(stderr, "corpus: %zu files, %.1f MB (", c.Names.size(), c.All.size() / 1048576.0);
    for (auto& [k, n] : c.Kinds) std::fprintf(stderr, " %s %.1f", k.c_str(), n / 1048576.0);
    std::fprintf(stderr, " )\n");
    return c;
  }();
  return c;
}

// Results the summary needs, by benchmark name.
std::map<std::string, double> Seconds, OutputBytes;

// The steady clock does not jump when the system time is set, so differences between two calls are
// valid durations.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Shell(const std::string& Command) {
  return std::system(Command.c_str());
}

// Passes the run's time to the library, which needs it under UseManualTime, and keeps the shortest
// time per name for Summary(): runs of 2.0 s and 1.8 s leave 1.8. The 1e30 stands for no run yet.
// Out of 0 means no output size, as the reading benchmarks pass; otherwise the last run's size
// stays.
void Record(benchmark::State& State, const std::string& Name, double Elapsed, double Out) {
  State.SetIterationTime(Elapsed);
  Seconds[Name] = std::min(Seconds.count(Name) ? Seconds[Name] : 1e30, Elapsed);
  if (Out > 0) OutputBytes[Name] = Out;
}

// Call after the timing loop, when the iteration count is final. The size counters appear only for
// names with a recorded output; 30 MB from a 60 MB corpus gives a ratio of 50.
void Finish(benchmark::State& State, const std::string& Name) {
  const double in = double(Corpus().All.size());
  State.SetBytesProcessed(int64_t(in) * int64_t(State.iterations()));
  if (OutputBytes.count(Name)) {
    State.counters["out_MB"] = OutputBytes[Name] / 1048576.0;
    State.counters["ratio_%"] = 100.0 * OutputBytes[Name] / in;
  }
}

// ---- Writing cabinets ----

void BM_OurMsZipCabinet(benchmark::State& State) {
  const TCorpus& c = Corpus();
  BindCabinetEngine();
  for (auto _ : State) {
    double t = Now();
    TFCISession s;
    Str path(OurCab.string());
    if (!CabinetOpenOutput(s, path, 0x7FFFFFFF, nullptr, nullptr, 0)) State.SkipWithError("open");
    for (auto& n : c.Names)
      if (!CabinetAddFile(s, Str((CorpusDir / n).string()), Str(n), 0, CabCompressMsZip, 0))
        State.SkipWithError("add");
    if (!CabinetFlushSession(s)) State.SkipWithError("flush");
    CabinetCloseSession(s);
    // Taken after the session is closed, so the time covers reading the source files, compressing
    // and finishing the cabinet.
    Record(State, "ours", Now() - t, double(fs::file_size(OurCab)));
  }
  Finish(State, "ours");
}

void BM_GcabCabinet(benchmark::State& State) {
  Corpus();
  // Changing into the folder first makes the wildcard yield bare file names, the same ones our
  // writer stores. The time includes starting the shell and gcab.
  const std::string cmd = "cd '" + CorpusDir.string() + "' && /usr/bin/gcab -c -z '" +
                          GcabCab.string() + "' * >/dev/null";
  for (auto _ : State) {
    double t = Now();
    if (Shell(cmd) != 0) State.SkipWithError("gcab failed");
    Record(State, "gcab", Now() - t, double(fs::file_size(GcabCab)));
  }
  Finish(State, "gcab");
}

// ---- Block compression in memory ----

void BM_OurMsZipBlocks(benchmark::State& State) {
  const Bytes& all = Corpus().All;
  const TCabAlloc heap = {[](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); }};
  int32_t in = 0, outSize = 0;
  TMsZipCompressor* z = nullptr;
  // Create sets outSize, which then sizes the output buffer, so the buffer can only be allocated
  // after this call.
  TMsZipCompressor::Create(in, heap, outSize, &z);
  Bytes out(static_cast<size_t>(outSize));
  for (auto _ : State) {
    double t = Now();
    double total = 0;
    // The compressor is reused between runs; the reset makes each run start without the last
    // blocks of the one before.
    z->Reset();
    for (size_t at = 0; at < all.size(); at += 32768) {
      // The last block may be short: 100000 bytes make three blocks of 32768 and one of 1696.
      int32_t n = int32_t(std::min<size_t>(32768, all.size() - at)), r = 0;
      z->Compress(all.data() + at, n, out.data(), outSize, r);
      total += r + 8; // with the data-block header
    }
    Record(State, "ours-blocks", Now() - t, total);
  }
  CabDelete(heap, z);
  Finish(State, "ours-blocks");
}

void BM_ZlibLevel9Blocks(benchmark::State& State) {
  const Bytes& all = Corpus().All;
  // Larger than a 32 KB block that does not shrink, since the single deflate call below must
  // finish the block in this buffer.
  Bytes out(40000);
  for (auto _ : State) {
    double t = Now();
    double total = 0;
    for (size_t at = 0; at < all.size(); at += 32768) {
      size_t n = std::min<size_t>(32768, all.size() - at);
      z_stream zs{};
      // Negative window bits ask for raw deflate with a 32 KB window, without zlib's header and
      // checksum, which would otherwise add to the size.
      deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
      // The first block has nothing before it. After that, at is a multiple of 32768 and at least
      // 32768, so the dictionary is the whole preceding block.
      if (at) deflateSetDictionary(&zs, all.data() + at - 32768, 32768);
      zs.next_in = const_cast<Bytef*>(all.data() + at);
      zs.avail_in = uInt(n);
      zs.next_out = out.data();
      zs.avail_out = uInt(out.size());
      deflate(&zs, Z_FINISH);
      // Brings zlib's count to what a cabinet would store: 10000 bytes of raw deflate count as
      // 10010.
      total += double(zs.total_out) + 2 + 8; // "CK" and the data-block header
      deflateEnd(&zs);
    }
    Record(State, "zlib9-blocks", Now() - t, total);
  }
  Finish(State, "zlib9-blocks");
}

// ---- Reading ----

int64_t ReadAllFiles(const fs::path& Cab) {
  struct Ctx {
    int64_t Bytes = 0;
  } ctx;
  // The FILE pointer itself travels as the handle, and -1 reports a failed open.
  auto open = [](const char* n, int32_t, int32_t) -> TCabHandle {
    FILE* f = std::fopen(n, "rb");
    return f ? reinterpret_cast<TCabHandle>(f) : -1;
  };
  auto read = [](TCabHandle h, void* b, int32_t n) {
    return int32_t(std::fread(b, 1, size_t(n), reinterpret_cast<FILE*>(h)));
  };
  auto seek = [](TCabHandle h, int32_t d, int32_t o) {
    FILE* f = reinterpret_cast<FILE*>(h);
    return std::fseek(f, d,
                      o == 0   ? SEEK_SET
                      : o == 2 ? SEEK_END
                               : SEEK_CUR)
               ? -1
               : int32_t(std::ftell(f));
  };
  auto close = [](TCabHandle h) { return std::fclose(reinterpret_cast<FILE*>(h)); };
  // The callbacks are plain functions without captures, so the write callback reaches the counter
  // through this static pointer. It is set anew on each call, and two calls must not overlap.
  static Ctx* current;
  current = &ctx;
  auto write = [](TCabHandle, const void*, int32_t n) {
    current->Bytes += n;
    return n;
  };
  TCabError err{};
  TFdiHandle h = FdiCreate([](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); },
                           open, read, write, close, seek, 1, &err);
  // The 1 returned for a file to copy is a dummy handle, not a FILE pointer. That works because
  // the write callback ignores its handle and the close notification is answered here without
  // closing anything.
  auto notify = [](int32_t Kind, TFdiNotification*) -> TCabHandle {
    return Kind == FdiNotifyCopyFile || Kind == FdiNotifyCloseFile ? 1 : 0;
  };
  std::string folder = Cab.parent_path().string() + "/";
  bool ok =
      FdiCopy(h, Cab.filename().string().c_str(), folder.c_str(), 0, notify, nullptr, nullptr);
  FdiDestroy(h);
  return ok ? ctx.Bytes : -1;
}

void BM_OurReader(benchmark::State& State, const fs::path& Cab, const std::string& Name) {
  if (!fs::exists(Cab)) State.SkipWithError("the cabinet is written by an earlier benchmark");
  for (auto _ : State) {
    double t = Now();
    // Compares the total number of bytes with the corpus, not their contents.
    if (ReadAllFiles(Cab) != int64_t(Corpus().All.size())) State.SkipWithError("read failed");
    Record(State, Name, Now() - t, 0);
  }
  Finish(State, Name);
}

// The -t option unpacks without writing files, which matches our reader's counting. The time
// includes starting the process.
void BM_Cabextract(benchmark::State& State, const fs::path& Cab, const std::string& Name) {
  if (!fs::exists(Cab)) State.SkipWithError("the cabinet is written by an earlier benchmark");
  const std::string cmd = "/usr/bin/cabextract -q -t '" + Cab.string() + "' >/dev/null";
  for (auto _ : State) {
    double t = Now();
    if (Shell(cmd) != 0) State.SkipWithError("cabextract failed");
    Record(State, Name, Now() - t, 0);
  }
  Finish(State, Name);
}

// Looks results up by the names the benchmarks passed to Record, so the strings must match. A
// benchmark that did not run reads as 0, and ratios with it may print as nan or inf. 60 MB in a
// best time of 2 s gives 30 MB/s.
void Summary() {
  auto mbps = [](const std::string& n) {
    return Seconds.count(n) ? double(Corpus().All.size()) / 1048576.0 / Seconds[n] : 0.0;
  };
  auto size = [](const std::string& n) { return OutputBytes.count(n) ? OutputBytes[n] : 0.0; };
  std::printf("\n== Goals (best of the runs)\n");
  std::printf("MSZIP cabinet size   ours %.0f  gcab %.0f  -> %.3f of gcab (goal <= 1)\n",
              size("ours"), size("gcab"), size("ours") / size("gcab"));
  std::printf("MSZIP cabinet speed  ours %.1f MB/s  gcab %.1f MB/s  -> %.2fx gcab (goal >= 0.8)\n",
              mbps("ours"), mbps("gcab"), mbps("ours") / mbps("gcab"));
  std::printf("Blocks vs zlib 9     ours %.0f bytes %.1f MB/s  zlib %.0f bytes %.1f MB/s\n",
              size("ours-blocks"), mbps("ours-blocks"), size("zlib9-blocks"), mbps("zlib9-blocks"));
  std::printf(
      "Reading our cabinet  ours %.1f MB/s  cabextract -t %.1f MB/s  -> %.2fx (goal >= 1)\n",
      mbps("read-ours"), mbps("cabextract-ours"), mbps("read-ours") / mbps("cabextract-ours"));
  std::printf("Reading gcab's       ours %.1f MB/s  cabextract -t %.1f MB/s  -> %.2fx\n",
              mbps("read-gcab"), mbps("cabextract-gcab"),
              mbps("read-gcab") / mbps("cabextract-gcab"));
}

} // namespace

// Benchmarks run in the order registered here: both writers must come before the readers, which
// skip with an error when their cabinet does not exist.
BENCHMARK(BM_OurMsZipCabinet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_GcabCabinet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OurMsZipBlocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_ZlibLevel9Blocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_OurReader, ours, OurCab, "read-ours")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Cabextract, ours, OurCab, "cabextract-ours")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_OurReader, gcab, GcabCab, "read-gcab")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Cabextract, gcab, GcabCab, "cabextract-gcab")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs after the library has printed its own table, which is why this program has a main of its
  // own instead of BENCHMARK_MAIN.
  Summary();
  std::error_code ec;
  // With the error code a failed deletion does not throw. The exit status stays 0 whether or not
  // the goals were met.
  fs::remove_all(Root, ec);
  return 0;
}
