// LZX compression and decompression against MSZIP-style deflate, xz -9 and
// cabextract, on a corpus gathered from this machine at run time: Windows
// executables and DLLs, ELF programs, C headers, already-compressed files,
// zeros and random bytes (at least 50 MB). Every kind is one folder stream.
//
// MSZIP: the cabinet library's own compressor, and as a second reference zlib
// level 9, one raw deflate stream per 32 KB block with the previous full block
// as preset dictionary (as MSZIP frames refer back), plus "CK" per block.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cabinet/Lzx.h"
#include "cabinet/LzxTestSupport.h"
#include "cabinet/MsZipCompressor.h"

namespace fs = std::filesystem;
using cabtest::Bytes;

namespace {

// Joins texts by appending (GCC 12 warns falsely about "literal" + std::string).
template <class... T> std::string Cat(const T&... Parts) {
  std::string s;
  (s.append(Parts), ...);
  return s;
}
// Cat appends only what std::string::append takes as a single argument, so numbers pass through
// here first.
std::string Num(size_t N) {
  return std::to_string(N);
}

// A stream's position in Corpus() is also its position in each lzxFrames entry, which is how
// frames are matched with their plain bytes later.
struct Stream {
  std::string kind;
  Bytes data;
};

// Appends whole files under Root whose names pass Want, sorted by path, until
// Limit bytes are taken.
void Gather(Bytes& Out, const std::string& Root, size_t Limit, bool (*Want)(const fs::path&)) {
  // Directory order is unspecified, so the paths are collected and sorted first; otherwise the cut
  // at Limit could take different files on another run.
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(
           Root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // is_regular_file follows links, so links are ruled out separately to keep the same contents
    // from being taken twice.
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && Want(it->path()))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    // Limit counts everything already in Out, including bytes from an earlier call. This check
    // also keeps the subtraction below from going under zero when the last file is cut to fit.
    if (Out.size() >= Limit) break;
    Bytes b = cabtest::ReadAll(p);
    if (b.size() > Limit - Out.size()) b.resize(Limit - Out.size());
    Out.insert(Out.end(), b.begin(), b.end());
  }
}

// Gathered once, on the first call, and kept until exit, so every coder sees the same bytes. A
// directory that does not exist adds nothing, and its stream is just shorter or empty.
std::vector<Stream>& Corpus() {
  static std::vector<Stream> corpus = [] {
    std::vector<Stream> c;
    const size_t MB = 1 << 20;
    Stream pe{"windows-exe-dll", {}};
    Gather(pe.data, "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows", 24 * MB,
           [](const fs::path& p) {
             auto e = p.extension().string();
             return e == ".dll" || e == ".exe";
           });
    // Same buffer and same limit as the call above, so this only fills what is left: after 10 MB
    // from the first directory, at most 14 MB come from here.
    Gather(pe.data, "/usr/x86_64-w64-mingw32/lib", 24 * MB,
           [](const fs::path& p) { return p.extension() == ".dll"; });
    c.push_back(std::move(pe));
    Stream elf{"elf-programs", {}};
    Gather(elf.data, "/usr/bin", 6 * MB, [](const fs::path&) { return true; });
    c.push_back(std::move(elf));
    Stream text{"c-headers", {}};
    Gather(text.data, "/usr/include", 10 * MB,
           [](const fs::path& p) { return p.extension() == ".h"; });
    c.push_back(std::move(text));
    Stream gz{"compressed", {}};
    Gather(gz.data, "/usr/share/doc", 5 * MB,
           [](const fs::path& p) { return p.extension() == ".gz"; });
    c.push_back(std::move(gz));
    c.push_back({"zeros", Bytes(3 * MB, 0)});
    c.push_back({"random", cabtest::RandomBytes(3 * MB, 42)});
    return c;
  }();
  return corpus;
}

size_t CorpusBytes() {
  size_t n = 0;
  for (const Stream& s : Corpus()) n += s.data.size();
  return n;
}

// For a compressor, out is the compressed size with the counted headers; for a decompression row
// it is the number of plain bytes produced.
struct Result {
  size_t out = 0;
  double seconds = 0;
};
// Keyed by the row title that main prints. The titles matter: main looks two of them up by their
// exact text and sorts the others by "LZX", "decompression" and "cabextract". A repeated pass
// overwrites its row.
std::map<std::string, Result> results;
// Filled by BM_LzxCompress and read by the two decompression benchmarks, which skip when their
// window size has no entry.
std::map<int, std::vector<cabtest::Frames>> lzxFrames; // per window, per stream

// CPU seconds of this process and its finished children: the machine may be
// shared, and every coder measured here runs on one core.
double CpuNow() {
  double t = 0;
  // RUSAGE_CHILDREN covers only children that have been waited for, so a command must be finished
  // through pclose or system before the clock is read.
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage u{};
    getrusage(who, &u);
    t += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  }
  return t;
}
double Seconds(double Start) {
  return CpuNow() - Start;
}

// Ratio and speed both refer to the plain corpus size, in units of 1e6 bytes: 60 MB packed to 15
// MB in 3 seconds gives 25 % and 20 MB/s.
void Record(benchmark::State& State, const std::string& Name, size_t Out, double Secs) {
  results[Name] = {Out, Secs};
  State.counters["out_MB"] = double(Out) / 1e6;
  State.counters["ratio_%"] = 100.0 * double(Out) / double(CorpusBytes());
  State.counters["MB/s"] = double(CorpusBytes()) / 1e6 / Secs;
}

void BM_LzxCompress(benchmark::State& State) {
  int bits = int(State.range(0));
  for (auto _ : State) {
    double t = CpuNow();
    std::vector<cabtest::Frames> all;
    size_t out = 0;
    for (const Stream& s : Corpus()) {
      all.push_back(cabtest::LzxPack(s.data, bits));
      for (const auto& f : all.back()) out += f.Data.size() + 8; // with the data-block header
    }
    double secs = Seconds(t);
    // The clock has been read by now, so storing the frames for the later benchmarks is not timed.
    lzxFrames[bits] = std::move(all);
    Record(State, Cat("LZX ", Num(size_t(bits))), out, secs);
  }
}

void BM_MsZipStandIn(benchmark::State& State) {
  for (auto _ : State) {
    double t = CpuNow();
    size_t out = 0;
    // The extra 1024 bytes give room for a block that does not shrink, which deflate makes
    // slightly larger than its input.
    Bytes buf(32768 + 1024);
    for (const Stream& s : Corpus()) {
      for (size_t at = 0; at < s.data.size(); at += 32768) {
        size_t n = std::min<size_t>(32768, s.data.size() - at);
        z_stream z{};
        // The negative window bits ask for raw deflate, without the zlib header and checksum.
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        // The dictionary is the 32 KB of plain input just before this block, so the second block
        // sees bytes 0 to 32767 and the first has none. It must be set after the init and before
        // deflate.
        if (at >= 32768) deflateSetDictionary(&z, s.data.data() + at - 32768, 32768);
        z.next_in = const_cast<Bytef*>(s.data.data() + at);
        z.avail_in = uInt(n);
        z.next_out = buf.data();
        z.avail_out = uInt(buf.size());
        deflate(&z, Z_FINISH);
        // The z_stream is new for each block, so total_out is this block's size alone.
        out += z.total_out + 2 + 8; // "CK" and the data-block header
        deflateEnd(&z);
      }
    }
    Record(State, "MSZIP stand-in (zlib -9)", out, Seconds(t));
  }
}

void BM_MsZip(benchmark::State& State) {
  for (auto _ : State) {
    double t = CpuNow();
    size_t out = 0;
    int32_t in = 0, outSize = 0;
    TMsZipCompressor* c = nullptr;
    if (TMsZipCompressor::Create(in, cabtest::kMemory, outSize, &c) != CabCodecOk) {
      State.SkipWithError("no MSZIP compressor");
      return;
    }
    // The buffer takes its size from outSize, so it can only be made after Create has succeeded.
    Bytes buf(static_cast<size_t>(outSize));
    for (const Stream& s : Corpus()) {
      // Each stream is a folder of its own, so the compressor is reset between streams and not
      // between blocks.
      c->Reset();
      for (size_t at = 0; at < s.data.size(); at += 32768) {
        int32_t n = int32_t(std::min<size_t>(32768, s.data.size() - at)), size = 0;
        if (c->Compress(s.data.data() + at, n, buf.data(), outSize, size) != CabCodecOk) {
          State.SkipWithError("MSZIP failed");
          CabDelete(cabtest::kMemory, c);
          return;
        }
        out += size_t(size) + 8; // with the data-block header
      }
    }
    CabDelete(cabtest::kMemory, c);
    Record(State, "MSZIP (our compressor)", out, Seconds(t));
  }
}

// The random name is chosen on the first call and returned by every later one. main removes the
// directory at the end.
std::string TempDir() {
  static std::string dir = [] {
    std::string d =
        (fs::temp_directory_path() / Cat("lzxbench-", Num(std::random_device{}()))).string();
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Counts the bytes a command writes to its standard output without keeping them; 0 if it cannot be
// started.
size_t RunSize(const std::string& Command) {
  FILE* p = popen(Command.c_str(), "r");
  if (!p) return 0;
  size_t n = 0;
  char buf[65536];
  size_t k;
  while ((k = fread(buf, 1, sizeof(buf), p)) > 0) n += k;
  // pclose waits for the command, which brings its CPU time into CpuNow.
  pclose(p);
  return n;
}

void BM_Xz9(benchmark::State& State) {
  std::vector<std::string> files;
  // The inputs are written to disk before the clock starts, so only xz itself and reading its
  // output are timed.
  for (size_t i = 0; i < Corpus().size(); i++) {
    files.push_back(Cat(TempDir(), "/stream", Num(i)));
    cabtest::WriteAll(files.back(), Corpus()[i].data);
  }
  for (auto _ : State) {
    double t = CpuNow();
    size_t out = 0;
    for (const std::string& f : files) out += RunSize(Cat("xz -9 -T1 -c '", f, "'"));
    Record(State, "xz -9 (other format)", out, Seconds(t));
  }
}

void BM_LzxDecompress(benchmark::State& State) {
  int bits = int(State.range(0));
  if (!lzxFrames.count(bits)) {
    State.SkipWithError("compress first");
    return;
  }
  int32_t block = 0, compressed = 0;
  TLzxDecompressor* d = nullptr;
  // The window is passed in bytes: 15 bits make 32768, 21 bits make 2 MB.
  if (TLzxDecompressor::Create(block, 1u << bits, cabtest::kMemory, compressed, &d) != CabCodecOk) {
    State.SkipWithError("no decompressor");
    return;
  }
  Bytes buf(32768);
  for (auto _ : State) {
    // Decoding alone is timed; the bytes are compared afterwards.
    double t = CpuNow();
    size_t n = 0;
    bool ok = true;
    for (size_t i = 0; i < Corpus().size() && ok; i++) {
      d->Reset();
      // Every frame overwrites buf, so this loop can check only the return codes. The contents are
      // checked below by unpacking everything a second time, outside the timed part.
      for (const auto& f : lzxFrames[bits][i]) {
        int32_t size = f.Uncompressed;
        // After a failure the short circuit stops further decoding. The sizes are still added up,
        // but n is then thrown away.
        ok = ok &&
             d->Decompress(f.Data.data(), int32_t(f.Data.size()), buf.data(), size) == CabCodecOk;
        n += size_t(size);
      }
    }
    double secs = Seconds(t);
    for (size_t i = 0; i < Corpus().size() && ok; i++) {
      Bytes back;
      ok = cabtest::LzxUnpack(lzxFrames[bits][i], bits, back) && back == Corpus()[i].data;
    }
    if (!ok) {
      State.SkipWithError("decompression failed");
      break;
    }
    results[Cat("our LZX ", Num(size_t(bits)), " decompression")] = {n, secs};
    State.counters["MB/s"] = double(n) / 1e6 / secs;
  }
  CabDelete(cabtest::kMemory, d);
}

void BM_CabextractTest(benchmark::State& State) {
  int bits = int(State.range(0));
  if (!lzxFrames.count(bits)) {
    State.SkipWithError("compress first");
    return;
  }
  std::string cabs;
  for (size_t i = 0; i < Corpus().size(); i++) {
    std::string cab = Cat(TempDir(), "/w", Num(size_t(bits)), "_", Num(i), ".cab");
    // The compression type holds the method in its low byte and the window bits above it: 21 gives
    // 0x1503. The cabinets are built from stored frames before the clock starts.
    cabtest::WriteAll(cab, cabtest::BuildCabinet(uint16_t(3 | (bits << 8)),
                                                 {{Cat("s", Num(i)), Corpus()[i].data}},
                                                 lzxFrames[bits][i]));
    cabs += Cat(" '", cab, "'");
  }
  for (auto _ : State) {
    double t = CpuNow();
    // All cabinets go to one cabextract process, so its start and its file reading are counted
    // once per pass.
    int rc = std::system(Cat("cabextract -q -t", cabs, " > /dev/null").c_str());
    double secs = Seconds(t);
    if (rc != 0) {
      State.SkipWithError("cabextract -t failed");
      return;
    }
    results[Cat("cabextract -t LZX ", Num(size_t(bits)))] = {CorpusBytes(), secs};
    State.counters["MB/s"] = double(CorpusBytes()) / 1e6 / secs;
  }
}

BENCHMARK(BM_MsZip)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MsZipStandIn)->Iterations(1)->Unit(benchmark::kSecond);
// Must be registered before the two decompression benchmarks, since benchmarks run in this order
// and those need the frames made here. Windows 15 and 21 are the ones they read.
BENCHMARK(BM_LzxCompress)->Arg(15)->Arg(18)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Xz9)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LzxDecompress)->Arg(15)->Arg(21)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CabextractTest)->Arg(15)->Arg(21)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // This first use gathers the corpus, so reading the files does not fall into a measurement.
  std::printf("corpus: %.1f MB in %zu streams\n", double(CorpusBytes()) / 1e6, Corpus().size());
  for (const Stream& s : Corpus())
    std::printf("  %-16s %8.1f MB\n", s.kind.c_str(), double(s.data.size()) / 1e6);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-34s %12s %8s %9s\n", "", "bytes", "% in", "MB/s");
  // count comes first because operator[] would add an empty row to the table. With 0 here, as when
  // a filter left the benchmark out, the comparison is not printed.
  size_t mszip =
      results.count("MSZIP (our compressor)") ? results["MSZIP (our compressor)"].out : 0;
  size_t zlib9 =
      results.count("MSZIP stand-in (zlib -9)") ? results["MSZIP stand-in (zlib -9)"].out : 0;
  for (const auto& [name, r] : results) {
    // Decompression rows leave the percentage empty and take their speed from their own output
    // size.
    bool decomp = name.find("decompression") != std::string::npos || name.find("cabextract") == 0;
    // The percentage is cut to one decimal, not rounded: a third gives int(333.3) / 10.0 = 33.3,
    // and substr drops the further zeros. The temporary string lives until printf returns, so its
    // c_str stays valid.
    std::printf("%-34s %12zu %8s %9.1f", name.c_str(), r.out,
                decomp ? ""
                       : (std::to_string(int(1000.0 * double(r.out) / double(CorpusBytes())) / 10.0)
                              .substr(0, 4))
                             .c_str(),
                double(decomp ? r.out : CorpusBytes()) / 1e6 / r.seconds);
    // rfind with position 0 tests for a prefix, so the rows starting with "our LZX" do not match.
    if (!decomp && mszip && name.rfind("LZX", 0) == 0)
      std::printf("   %.1f%% of MSZIP", 100.0 * double(r.out) / double(mszip));
    if (!decomp && zlib9 && name.rfind("LZX", 0) == 0)
      std::printf(", %.1f%% of zlib -9", 100.0 * double(r.out) / double(zlib9));
    std::printf("\n");
  }
  std::error_code ec;
  // With the error_code a failed removal does not throw, and the program still ends normally.
  fs::remove_all(TempDir(), ec);
  benchmark::Shutdown();
  return 0;
}
