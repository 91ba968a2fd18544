// LZX compression speed on a mixed installer-like corpus built at run time
// from this machine's files (Windows PE 35%, Linux ELF 25%, text 20%, .gz 10%,
// zeros 5%, random 5%; about 84 MB), its files interleaved so that every
// stretch of the stream holds the same mix. The current compressor is
// measured beside today's (the one of an earlier commit, built into this
// program from git) in one run, the two alternating on the same thread; CPU
// time of the thread, median of the runs. For LZX 21, 18 and 15:
//   - the whole corpus as one folder and with the writer's default folder
//     threshold (9,000,000 compressed bytes): size and MB/s;
//   - MB/s and size per class (each class one stream);
//   - time per byte of the first 1/8, 1/4, 1/2 and the whole, as ratios to
//     the 1/8 subset;
// and once: `xz -9 -T1` of the corpus as the bound, and the cabinet writer at
// LZX 21 (one folder, and CabinetOpenOutput's folders) with every cabinet
// checked by `cabextract -t`, extracted byte for byte and tested by `7zz t`.
// Pin the program to a core (taskset) on a shared machine.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cabinet/CabCodecTestUtil.h"
#include "cabinet/CabUt.h"
#include "cabinet/Lzx.h"
#if ZUD_LZX_BASELINE
#include "bench/LzxBaseline.h"
#endif

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- corpus ----------------------------------------------------------------

enum { kPe, kElf, kText, kGz, kZeros, kRandom, kClasses };
// Indexed by the enum above, so both must keep the same order. The names also serve as measurement
// names in Runs and as the words LZX_BENCH_CLASSES accepts.
const char* const kClassNames[kClasses] = {"PE", "ELF", "text", ".gz", "zeros", "random"};
// Same order as the enum, adding up to 100. For PE, 35 percent of 84,000,000 gives a budget of
// 29,400,000 bytes.
const int kShare[kClasses] = {35, 25, 20, 10, 5, 5}; // percent
constexpr size_t kCorpusBytes = 84000000;

struct File {
  int Class;
  Bytes Data;
};

// A file that cannot be opened comes back as an empty vector, not as an error. Checked relies on
// this: a file missing after extraction differs from a corpus file that has bytes.
Bytes ReadFile(const fs::path& P) {
  std::ifstream f(P, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The length test comes first because S.size() - n would wrap around for a string shorter than
// Tail.
bool EndsWith(const std::string& S, const char* Tail) {
  size_t n = std::strlen(Tail);
  return S.size() >= n && S.compare(S.size() - n, n, Tail) == 0;
}

// Regular files below Folders whose paths pass Keep, sorted.
std::vector<fs::path> List(std::initializer_list<const char*> Folders,
                           bool (*Keep)(const std::string&)) {
  std::vector<fs::path> all;
  for (const char* folder : Folders) {
    // A folder that does not exist sets ec here, so its loop does not start and it adds nothing to
    // the list. An error while advancing ends the walk of that folder alone.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // is_regular_file follows links, so the symlink test is needed to keep a library from being
      // listed again under its link names. Keep stands last because IsElf opens the file.
      if (it->is_regular_file(ec) && !it->is_symlink(ec) && Keep(it->path().string()))
        all.push_back(it->path());
    }
  }
  // Directory order is unspecified. Sorting by path makes Take choose the same files again as long
  // as the folders do not change.
  std::sort(all.begin(), all.end());
  return all;
}

// Takes files spread over the whole list (every k-th, then the ones between)
// until Budget bytes.
void Take(std::vector<File>& Out, int Class, const std::vector<fs::path>& Files, size_t Budget,
          size_t MaxFile) {
  // Sizes are gathered before anything is read, since the step below needs the total of the files
  // that qualify. Empty files, files above MaxFile and files whose size cannot be read are left
  // out here.
  std::vector<std::pair<fs::path, size_t>> sized;
  size_t total = 0;
  for (const fs::path& p : Files) {
    std::error_code ec;
    size_t n = size_t(fs::file_size(p, ec));
    if (ec || n == 0 || n > MaxFile) continue;
    sized.push_back({p, n});
    total += n;
  }
  // With 120,000,000 bytes of candidates and a budget of 29,400,000 the step is 4: the first pass
  // takes files 0, 4, 8 and so on, the next 1, 5, 9. Candidates below the budget give step 1, a
  // single pass over them all. The inner max guards against a zero budget.
  size_t step = std::max<size_t>(1, total / std::max<size_t>(Budget, 1));
  size_t got = 0;
  for (size_t start = 0; start < step && got < Budget; start++)
    for (size_t i = start; i < sized.size() && got < Budget; i += step) {
      // Allows 2% over the budget: for 29,400,000 bytes, a file that would bring the sum above
      // 29,988,000 is passed over, and a smaller one later may still fit. The result can therefore
      // end slightly above or below the budget.
      if (got + sized[i].second > Budget + Budget / 50) continue;
      Bytes b = ReadFile(sized[i].first);
      got += b.size();
      Out.push_back({Class, std::move(b)});
    }
}

// Name of the i-th corpus file in the cabinets.
std::string FileName(size_t I) {
  // Long enough for a 20-digit index with its prefix, extension and terminator. Naming by index
  // keeps files of the same name from different folders apart, and lets Checked find each one
  // again.
  char n[32];
  std::snprintf(n, sizeof(n), "f%zu.bin", I);
  return n;
}

// The path test is cheap and comes before the file is opened; rfind at position 0 is a prefix
// test. ".so" may stand anywhere, so versioned names such as "libc.so.6" pass. The magic bytes
// then turn away scripts in /usr/bin and text files named .so, and a file shorter than four bytes
// leaves zeros in m and fails.
bool IsElf(const std::string& P) {
  if (P.find(".so") == std::string::npos && P.rfind("/usr/bin/", 0) != 0) return false;
  std::ifstream f(P, std::ios::binary);
  char m[4] = {};
  f.read(m, 4);
  // The literal is split because E is a hexadecimal digit: written in one piece, the escape would
  // swallow it.
  return std::memcmp(m, "\x7f"
                        "ELF",
                     4) == 0;
}

struct TCorpus {
  std::vector<File> Files; // interleaved
  size_t Bytes = 0;
  size_t ClassBytes[kClasses] = {};
};

// Built on the first call and then shared by reference for the rest of the program. Indices into
// Files identify the same file everywhere: in the Want filters, in the subsets and in the
// cabinets' file names.
const TCorpus& Corpus() {
  static TCorpus c = [] {
    std::vector<File> byClass[kClasses];
    auto budget = [](int k) { return kCorpusBytes / 100 * size_t(kShare[k]); };
    Take(byClass[kPe], kPe,
         List({"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows", "/usr/x86_64-w64-mingw32/lib",
               "/usr/i686-w64-mingw32/lib"},
              [](const std::string& P) { return EndsWith(P, ".dll") || EndsWith(P, ".exe"); }),
         budget(kPe), 4 << 20);
    Take(byClass[kElf], kElf, List({"/usr/lib/x86_64-linux-gnu", "/usr/bin"}, IsElf),
         budget(kElf), 4 << 20);
    Take(byClass[kText], kText,
         List({"/usr/include", "/usr/share/doc"},
              [](const std::string& P) { return EndsWith(P, ".h") || EndsWith(P, ".txt"); }),
         budget(kText), 1 << 20);
    Take(byClass[kGz], kGz,
         List({"/usr/share"}, [](const std::string& P) { return EndsWith(P, ".gz"); }),
         budget(kGz), 4 << 20);
    // The fixed seed gives the same piece sizes and the same random bytes in each execution of the
    // program.
    std::mt19937 rng(29);
    for (int k : {kZeros, kRandom})
      for (size_t got = 0; got < budget(k);) {
        // Pieces have 4,096 to 1,052,671 bytes. The last one is cut to what remains, so these two
        // classes meet their budget of 4,200,000 bytes exactly.
        size_t n = std::min<size_t>(budget(k) - got, 4096 + rng() % (1 << 20));
        Bytes b(n, 0);
        if (k == kRandom)
          for (auto& x : b) x = uint8_t(rng() >> 24);
        byClass[k].push_back({k, std::move(b)});
        got += n;
      }
    // Each file goes to the middle of its share of its class.
    struct Key {
      // Position of the file's middle within its class, as a fraction from 0 to 1. Being relative,
      // it lets classes of very different sizes be merged evenly.
      double At;
      int K;
      size_t I;
    };
    std::vector<Key> keys;
    TCorpus c;
    for (int k = 0; k < kClasses; k++) {
      for (auto& f : byClass[k]) c.ClassBytes[k] += f.Data.size();
      size_t run = 0;
      for (size_t i = 0; i < byClass[k].size(); i++) {
        // Three files of 10, 20 and 10 bytes have their middles at 5, 20 and 35 of 40, so they
        // sort at 0.125, 0.5 and 0.875. A class without files adds no key, and its zero total is
        // not used as a divisor.
        double mid = double(run) + double(byClass[k][i].Data.size()) / 2;
        keys.push_back({mid / double(c.ClassBytes[k]), k, i});
        run += byClass[k][i].Data.size();
      }
    }
    // Stable, so files at equal positions stay in class order and the stream is repeatable.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& A, const Key& B) { return A.At < B.At; });
    for (const Key& k : keys) {
      // The size has to be added before the next line moves the data away. Each key names a
      // different file, so nothing is moved twice.
      c.Bytes += byClass[k.K][k.I].Data.size();
      c.Files.push_back(std::move(byClass[k.K][k.I]));
    }
    return c;
  }();
  return c;
}

// ---- packing ---------------------------------------------------------------

struct TCoder {
  // Name becomes the last part of the keys in Runs; Measure, Row and Summary look up "today" and
  // "new" literally. Create returns null on failure and sets Out to the output buffer size that
  // Pack must provide.
  const char* Name;
  TCabCompressor* (*Create)(uint32_t Window, TCabFrameSink Sink, void* Context, int32_t& Out);
};

TCabCompressor* CreateCurrent(uint32_t Window, TCabFrameSink Sink, void* Context, int32_t& Out) {
  int32_t in = 0;
  TLzxCompressor* c = nullptr;
  if (TLzxCompressor::Create(in, Window, TLzxCompressor::SecondPartitionSize, cabtest::kMemory,
                             Out, Sink, Context, &c) != CabCodecOk)
    return nullptr;
  return c;
}

#if ZUD_LZX_BASELINE
TCabCompressor* CreateToday(uint32_t Window, TCabFrameSink Sink, void* Context, int32_t& Out) {
  return CreateBaselineLzx(Window, cabtest::kMemory, Sink, Context, Out);
}
const TCoder kCoders[] = {{"today", CreateToday}, {"new", CreateCurrent}};
#else
const TCoder kCoders[] = {{"new", CreateCurrent}};
#endif
// Also tells Row and Summary whether the earlier compressor is built in: 2 with it, 1 without.
constexpr size_t kCoderCount = sizeof(kCoders) / sizeof(kCoders[0]);

// Counts the calling thread's processor time, so waiting and time given to other processes stay
// out. Work done on another thread or in a child process would not be seen.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct TPacked {
  size_t Out = 0; // frames with their 8-byte data-block headers
  size_t In = 0;
  int Folders = 0;
  double Seconds = 0;
};

// Context is the running total in Pack. The frame's content is dropped, so the measurement holds
// no file output; a frame of 12,000 bytes adds 12,008.
int32_t CountFrame(void* Context, const uint8_t*, int32_t Size, int32_t) {
  *static_cast<size_t*>(Context) += size_t(Size) + 8;
  return 0;
}

// Packs the files that pass Want as the writer would: 32768-byte chunks of
// their concatenation; with a threshold, a folder ends after the file that
// brings its frames plus the compressor's estimate above it.
template <class F>
TPacked Pack(const TCoder& Coder, int Bits, uint32_t Threshold, F Want) {
  // A compressor that cannot be created yields this empty result. Its In of 0 is what Row and
  // Summary take as "not measured".
  TPacked r;
  size_t frames = 0;
  int32_t outSize = 0;
  // The compressor keeps the address of frames for its sink, so frames must outlive it; CabDelete
  // runs before Pack returns.
  TCabCompressor* c = Coder.Create(1u << Bits, CountFrame, &frames, outSize);
  if (!c) return r;
  Bytes out(static_cast<size_t>(outSize)), buf;
  buf.reserve(1 << 22);
  double t = ThreadSeconds();
  size_t folderStart = 0;
  int32_t estimate = 0;
  bool open = false;
  auto endFolder = [&] {
    // The rest in buf is the one chunk of a folder that may be shorter than 32768 bytes. It must
    // go in before the flush, or it would be missing from the folder's size.
    if (!buf.empty()) c->Compress(buf.data(), int32_t(buf.size()), out.data(), outSize, estimate);
    buf.clear();
    c->FlushOutput();
    c->Reset();
    estimate = 0;
    // Taken after the flush, so frames that the flush hands to the sink count towards the folder
    // just ended and not the next one.
    folderStart = frames;
    r.Folders++;
    open = false;
  };
  const auto& files = Corpus().Files;
  for (size_t i = 0; i < files.size(); i++) {
    if (!Want(i)) continue;
    const Bytes& d = files[i].Data;
    r.In += d.size();
    open = true;
    size_t at = 0;
    if (!buf.empty()) {
      // Tops up the chunk begun by earlier files. With 30,000 bytes waiting and a file of 10,000,
      // at becomes 2,768, the full chunk is compressed, and the remaining 7,232 bytes wait in buf.
      // A file of 1,000 bytes is used up here and leaves 31,000 waiting.
      at = std::min(d.size(), 32768 - buf.size());
      buf.insert(buf.end(), d.begin(), d.begin() + long(at));
      if (buf.size() == 32768) {
        c->Compress(buf.data(), 32768, out.data(), outSize, estimate);
        buf.clear();
      }
    }
    // Whole chunks are compressed straight from the file's data without a copy. This keeps the
    // byte order, because buf is empty whenever the loop runs: if the top-up did not fill it, the
    // file is already used up.
    for (; d.size() - at >= 32768; at += 32768)
      c->Compress(d.data() + at, 32768, out.data(), outSize, estimate);
    buf.insert(buf.end(), d.begin() + long(at), d.end());
    // Tested between files, so a file is not split over two folders and a folder can pass the
    // threshold by what its last file adds. A Threshold of 0 turns splitting off.
    if (Threshold && frames - folderStart + size_t(estimate) > Threshold) endFolder();
  }
  // open is false if the last file already closed its folder or if no file passed Want. Without
  // the test an empty folder would be counted.
  if (open) endFolder();
  r.Seconds = ThreadSeconds() - t;
  r.Out = frames;
  CabDelete(cabtest::kMemory, c);
  return r;
}

// ---- results ---------------------------------------------------------------

// Every run of a measurement, by "<bits>/<what>/<coder>".
std::map<std::string, std::vector<TPacked>> Runs;

// Recording and lookup must build the same text. What may itself hold a slash: 21, "1/8" and "new"
// give "LZX 21/1/8/new", so keys are compared whole or by their leading "LZX 21/", not taken
// apart.
std::string Key(int Bits, const std::string& What, const char* Coder) {
  char k[96];
  std::snprintf(k, sizeof(k), "LZX %d/%s/%s", Bits, What.c_str(), Coder);
  return k;
}

// Returns one complete run, so its size and time belong together. An even number of runs gives the
// slower of the middle two, and an unknown key gives a result of zeros.
TPacked Median(const std::string& K) {
  auto it = Runs.find(K);
  if (it == Runs.end() || it->second.empty()) return {};
  std::vector<TPacked> v = it->second;
  std::sort(v.begin(), v.end(),
            [](const TPacked& A, const TPacked& B) { return A.Seconds < B.Seconds; });
  return v[v.size() / 2];
}

double MBps(const TPacked& P) {
  return P.Seconds > 0 ? double(P.In) / 1e6 / P.Seconds : 0;
}

// Runs every coder on one measurement, alternating which goes first.
template <class F> void Measure(benchmark::State& State, int Bits, const std::string& What, F Run) {
  // Run packs with one coder and returns one or more named results, all of which go to Runs; What
  // merely selects the one shown in the benchmark's counters.
  int round = 0;
  for (auto _ : State) {
    double total = 0;
    for (size_t j = 0; j < kCoderCount; j++) {
      // With two coders, round 0 runs today then new, round 1 new then today, so neither one
      // always gets the place after the other.
      const TCoder& coder = kCoders[(j + size_t(round)) % kCoderCount];
      for (auto& [name, p] : Run(coder)) {
        Runs[Key(Bits, name, coder.Name)].push_back(p);
        total += p.Seconds;
      }
    }
    // The time reported for an iteration is the sum of thread seconds over the coders and names.
    // The registrations need UseManualTime for it to be used.
    State.SetIterationTime(total);
    round++;
  }
  TPacked now = Median(Key(Bits, What, "new"));
  State.counters["new_MB/s"] = MBps(now);
  State.counters["new_out_MB"] = double(now.Out) / 1e6;
#if ZUD_LZX_BASELINE
  TPacked today = Median(Key(Bits, What, "today"));
  State.counters["today_MB/s"] = MBps(today);
  State.counters["today_out_MB"] = double(today.Out) / 1e6;
#endif
}

using TNamed = std::vector<std::pair<std::string, TPacked>>;

void BM_OneFolder(benchmark::State& State) {
  int bits = int(State.range(0));
  Measure(State, bits, "one folder", [&](const TCoder& C) {
    return TNamed{{"one folder", Pack(C, bits, 0, [](size_t) { return true; })}};
  });
}

void BM_DefaultFolders(benchmark::State& State) {
  int bits = int(State.range(0));
  Measure(State, bits, "folders", [&](const TCoder& C) {
    return TNamed{{"folders", Pack(C, bits, 9000000, [](size_t) { return true; })}};
  });
}

// LZX_BENCH_CLASSES (e.g. ".gz,random") limits the per-class runs to the
// classes named, for quick measurements of one kind of data.
bool ClassWanted(int K) {
  const char* v = std::getenv("LZX_BENCH_CLASSES");
  if (!v || !*v) return true;
  // Commas around both the list and the name make whole names match. Spaces are not removed: in
  // ".gz, random" the second name is not found.
  std::string list = std::string(",") + v + ",";
  return list.find(std::string(",") + kClassNames[K] + ",") != std::string::npos;
}

void BM_Classes(benchmark::State& State) {
  int bits = int(State.range(0));
  // The counters show .gz alone and read 0 if LZX_BENCH_CLASSES leaves it out; the other classes
  // appear in the summary table.
  Measure(State, bits, ".gz", [&](const TCoder& C) {
    TNamed r;
    for (int k = 0; k < kClasses; k++)
      if (ClassWanted(k))
        r.push_back({kClassNames[k], Pack(C, bits, 0, [k](size_t I) {
                     return Corpus().Files[I].Class == k;
                   })});
    return r;
  });
}

// The first 1/d of the files (the corpus is interleaved: each holds the mix).
void BM_Subsets(benchmark::State& State) {
  int bits = int(State.range(0));
  Measure(State, bits, "1/8", [&](const TCoder& C) {
    TNamed r;
    for (int d : {8, 4, 2}) {
      // The file that reaches the limit is included, so a subset is slightly larger than its
      // fraction: for 84,000,000 bytes, 1/8 ends with the file that brings the sum to 10,500,000
      // or more. All subsets begin at file 0, so the larger ones contain the smaller.
      size_t limit = Corpus().Bytes / size_t(d), end = 0;
      for (size_t n = 0; end < Corpus().Files.size() && n < limit; end++)
        n += Corpus().Files[end].Data.size();
      r.push_back({"1/" + std::to_string(d), Pack(C, bits, 0, [end](size_t I) { return I < end; })});
    }
    return r;
  });
}

// ---- outside references ----------------------------------------------------

const fs::path Root = fs::temp_directory_path() / "zud-lzx-speed-bench";
size_t XzBytes = 0;

// Counts what the command writes to standard output without storing it. A command that cannot be
// started or prints nothing gives 0, which BM_Xz9 reports as a failure.
size_t OutputOf(const std::string& Command) {
  FILE* p = popen(Command.c_str(), "r");
  if (!p) return 0;
  size_t n = 0, k;
  char buf[65536];
  while ((k = fread(buf, 1, sizeof(buf), p)) > 0) n += k;
  pclose(p);
  return n;
}

void BM_Xz9(benchmark::State& State) {
  fs::create_directories(Root);
  const fs::path all = Root / "corpus.bin";
  {
    // The enclosing block closes the stream, so its buffer is written out before xz opens the
    // file.
    std::ofstream f(all, std::ios::binary | std::ios::trunc);
    for (const File& x : Corpus().Files)
      f.write(reinterpret_cast<const char*>(x.Data.data()), std::streamsize(x.Data.size()));
  }
  for (auto _ : State) {
    XzBytes = OutputOf("xz -9 -T1 -c '" + all.string() + "'");
    if (!XzBytes) State.SkipWithError("xz failed");
  }
  State.counters["out_MB"] = double(XzBytes) / 1e6;
  fs::remove(all);
}

// An empty Problems means that every check passed; otherwise it names the step that failed.
struct TWriterRun {
  std::string Name;
  size_t Bytes = 0;
  double MBps = 0;
  std::string Problems;
};
std::vector<TWriterRun> WriterRuns;

std::string Checked(const fs::path& Cab) {
  const fs::path x = Root / "x";
  // Removes what an earlier check may have left, since stale files could stand in for ones this
  // cabinet fails to deliver.
  fs::remove_all(x);
  std::string q = "'" + Cab.string() + "'";
  if (std::system(("cabextract -q -t " + q + " >/dev/null").c_str()) != 0) return "cabextract -t";
  if (std::system(("cabextract -q -d '" + x.string() + "' " + q + " >/dev/null").c_str()) != 0)
    return "cabextract";
  const auto& files = Corpus().Files;
  for (size_t i = 0; i < files.size(); i++)
    if (ReadFile(x / FileName(i)) != files[i].Data) return "cabextract changed " + FileName(i);
  fs::remove_all(x);
  if (std::system(("7zz t " + q + " >/dev/null").c_str()) != 0) return "7zz t";
  return "";
}

// The cabinet writer at LZX 21 on the corpus files: one folder, and the
// default folders of CabinetOpenOutput. Wall time (the writer does file I/O).
void BM_WriterCabinets(benchmark::State& State) {
  BindCabinetEngine();
  const fs::path src = Root / "src";
  fs::create_directories(src);
  const auto& files = Corpus().Files;
  for (size_t i = 0; i < files.size(); i++) {
    std::ofstream f(src / FileName(i), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(files[i].Data.data()),
            std::streamsize(files[i].Data.size()));
  }
  for (auto _ : State) {
    WriterRuns.clear();
    for (bool oneFolder : {true, false}) {
      TWriterRun run;
      run.Name = oneFolder ? "writer, one folder" : "writer, CabinetOpenOutput";
      const fs::path cab = Root / (oneFolder ? "one.cab" : "default.cab");
      Str path(cab.string());
      TFCISession s;
      auto t0 = std::chrono::steady_clock::now();
      int32_t opened = oneFolder ? CabinetOpenSessionEx(s, path, Str(), 0, 0x7FFFFFFF, 0, 0, 0,
                                                        nullptr, nullptr, nullptr)
                                 : CabinetOpenOutput(s, path, 0, nullptr, nullptr, 0);
      // After a failure the remaining files and the flush are skipped, but the session is still
      // closed.
      bool ok = opened != 0;
      for (size_t i = 0; ok && i < files.size(); i++) {
        std::string n = FileName(i);
        ok = CabinetAddFile(s, Str((src / n).string()), Str(n), 0, CabCompressLzx, 21) == 1;
      }
      ok = ok && CabinetFlushSession(s);
      CabinetCloseSession(s);
      // Read after closing the session, so the writer's last output is included, and before
      // Checked, whose extraction must not count as writing time.
      double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      // file_size throws for a missing file, so it is asked only after success.
      run.Bytes = ok ? size_t(fs::file_size(cab)) : 0;
      run.MBps = double(Corpus().Bytes) / 1e6 / secs;
      run.Problems = ok ? Checked(cab) : "the writer failed";
      // SkipWithError marks the benchmark as failed but does not leave the loop body: this run is
      // still recorded and the other cabinet is still built.
      if (!run.Problems.empty()) State.SkipWithError(run.Problems.c_str());
      WriterRuns.push_back(run);
      fs::remove(cab);
    }
  }
  fs::remove_all(src);
}

// ---- summary ---------------------------------------------------------------

// One line of the table: today's and the new size and speed, and the ratios.
void Row(int Bits, const char* What, bool FolderCount) {
  TPacked n = Median(Key(Bits, What, "new"));
  if (!n.In) return;
  TPacked t = kCoderCount == 2 ? Median(Key(Bits, What, "today")) : TPacked{};
  std::printf("%-12s %12zu %9.2f %12zu %9.2f", What, t.Out, MBps(t), n.Out, MBps(n));
  // Relative to today's: 9,900,000 bytes against 10,000,000 print -1.000%, and 6 MB/s against 4
  // print 1.50x. Without a result for today there is nothing to divide by, and the columns are
  // left out.
  if (t.Out)
    std::printf(" %+8.3f%% %8.2fx", 100.0 * (double(n.Out) / double(t.Out) - 1), MBps(n) / MBps(t));
  if (FolderCount) std::printf("  (%d folders)", n.Folders);
  std::printf("\n");
}

void Summary() {
  const TCorpus& c = Corpus();
  std::printf("\ncorpus: %zu files, %.1f MB:", c.Files.size(), double(c.Bytes) / 1e6);
  for (int k = 0; k < kClasses; k++)
    std::printf(" %s %.1f", kClassNames[k], double(c.ClassBytes[k]) / 1e6);
  std::printf("\n");
  if (XzBytes) std::printf("xz -9 -T1 (bound): %zu bytes\n", XzBytes);
  for (const TWriterRun& w : WriterRuns)
    std::printf("%-28s %10zu bytes %6.2f MB/s  %s\n", w.Name.c_str(), w.Bytes, w.MBps,
                w.Problems.empty() ? "cabextract -t, extraction and 7zz t clean"
                                   : w.Problems.c_str());
  const bool both = kCoderCount == 2;
  for (int bits : {21, 18, 15}) {
    // The largest number of runs stored for this window size. Sizes that did not run, for example
    // because of a benchmark filter, get no table.
    size_t runs = 0;
    const std::string prefix = "LZX " + std::to_string(bits) + "/";
    for (const auto& [k, v] : Runs)
      if (k.compare(0, prefix.size(), prefix) == 0) runs = std::max(runs, v.size());
    if (runs == 0) continue;
    std::printf("\n== LZX %d (medians of %zu runs)\n", bits, runs);
    std::printf("%-12s %12s %9s %12s %9s %9s %9s\n", "", "today bytes", "MB/s", "new bytes",
                "MB/s", "size", "speed");
    Row(bits, "one folder", false);
    Row(bits, "folders", true);
    for (int k = 0; k < kClasses; k++) Row(bits, kClassNames[k], false);
    for (const char* coder : {"today", "new"}) {
      if (!both && std::strcmp(coder, "today") == 0) continue;
      TPacked base = Median(Key(bits, "1/8", coder));
      if (!base.In) continue;
      // If 1/8 takes 2.1 s for 10,500,000 bytes, that is 200 ns a byte; a whole corpus of
      // 84,000,000 bytes in 18.48 s is 220 ns and prints 1.100. Values near 1 mean that time grows
      // in step with the input. A part that was not measured prints 0.000.
      double perByte = base.Seconds / double(base.In);
      std::printf("time per byte, %-5s  1/8 1.00", coder);
      for (const char* w : {"1/4", "1/2", "one folder"}) {
        TPacked p = Median(Key(bits, w, coder));
        std::printf("  %s %.3f", std::strcmp(w, "one folder") == 0 ? "whole" : w,
                    p.In ? p.Seconds / double(p.In) / perByte : 0.0);
      }
      std::printf("\n");
    }
    // A negative percentage means that one folder is smaller: 24.0 MB against 24.5 MB prints
    // -2.041%.
    TPacked one = Median(Key(bits, "one folder", "new")), folders = Median(Key(bits, "folders", "new"));
    if (folders.Out)
      std::printf("one folder against the default folders (new): %+.3f%%\n",
                  100.0 * (double(one.Out) / double(folders.Out) - 1));
  }
}

} // namespace

// LZX 21 is what every cabinet of the build uses: three runs; 18 and 15 one.
BENCHMARK(BM_OneFolder)->Arg(21)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
// The fixed iteration count matters, because each iteration appends to Runs: if the library chose
// the count itself, its trial runs would enter the medians too.
BENCHMARK(BM_DefaultFolders)->Arg(21)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Classes)->Arg(21)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Subsets)->Arg(21)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_OneFolder)->Arg(18)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DefaultFolders)
    ->Arg(18)
    ->Arg(15)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Classes)->Arg(18)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Subsets)->Arg(18)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// No manual time here: xz works in a child process, whose processor time ThreadSeconds could not
// see.
BENCHMARK(BM_Xz9)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WriterCabinets)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#if !ZUD_LZX_BASELINE
  std::printf("today's compressor is not built in (no git history): the current one alone\n");
#endif
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Must follow the benchmarks, which fill Runs, XzBytes and WriterRuns.
  Summary();
  std::error_code ec;
  // Clears what failed checks left behind. With ec, a failed removal does not throw and the
  // program still ends normally.
  fs::remove_all(Root, ec);
  return 0;
}
