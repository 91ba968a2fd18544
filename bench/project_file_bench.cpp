// Project files of 100,000 file rows and 20 languages (about 10 MB of
// installer texts): loading from a buffer (plain and compressed), a plain
// save and a compressed save, beside Python's zlib.compress(level=9) on the
// same entry bytes; and how fast inflation bombs of 1 to 8 GB are refused,
// beside the former bound and Python's zlib inflating the same streams as
// far as the entry's limit.
#include <benchmark/benchmark.h>

#include "bench/BenchProject.h"
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "tables/zlib_com.h"

namespace {

constexpr int32_t FileRows = 100000;
constexpr int32_t Languages = 20;

bool Initialised = false, Built = false;

void Initialise() {
  if (Initialised) return;
  Initialised = true;
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
}

void BuildProject() {
  if (Built) return;
  Built = true;
  Initialise();
  BenchProject::AddFileRows(FileRows, BenchProject::PlainSource, true);
  // About 10 MB of installer texts: 20 languages of 5,000 texts each.
  PrjInfoText = Str(BenchProject::InfoText(Languages));
}

bool CollectBlock(const TTailBlockRecord& Block, void* User);

void SaveTo(TTempBuf& Out, bool Compressed) {
  ImportExportHost.SaveCompressed = [Compressed] { return Compressed; };
  TContainerWrite w;
  BuildProjectContainer(w, Out.B);
}

void BM_LoadFromBuffer(benchmark::State& State) {
  BuildProject();
  TTempBuf file;
  SaveTo(file, false);
  for (auto _ : State) {
    TLoadResult r = LoadProjectData(file.B.Data, file.B.Size, Str("bench.zud"));
    if (r != lrLoaded) State.SkipWithError("not loaded");
  }
  State.counters["MB"] = double(file.B.Size) / 1e6;
}
BENCHMARK(BM_LoadFromBuffer)->Unit(benchmark::kMillisecond)->Iterations(3);

// The compressed file: every entry inflates within its limit. The counter
// ratio_max is the largest inflated/compressed ratio of its entries; the
// largest entry (largest_MB) is set beside its limit (its_limit_MB).
void BM_LoadCompressed(benchmark::State& State) {
  BuildProject();
  TTempBuf file;
  SaveTo(file, true);
  std::vector<std::pair<std::string, std::string>> blocks;
  TailEnumBlocks(file.B.Data, file.B.Size, CollectBlock, &blocks);
  double ratio = 0;
  int32_t largest = 0;
  std::string largestName;
  for (const auto& [name, data] : blocks) {
    if (name == "TAG" || name == "TAGNUM" || name == "FILESTATE" || name == "STATIC") continue;
    TTempBuf plain;
    if (!data.empty() && InflateCapped(data.data(), int32_t(data.size()), plain.B)) {
      ratio = std::max(ratio, double(plain.B.Size) / double(data.size()));
      if (plain.B.Size > largest) {
        largest = plain.B.Size;
        largestName = name;
      }
    }
  }
  State.SetLabel("largest entry " + largestName);
  State.counters["largest_MB"] = double(largest) / 1e6;
  State.counters["its_limit_MB"] = double(EntryLimit(Str(largestName.c_str()))) / 1e6;
  for (auto _ : State) {
    TLoadResult r = LoadProjectData(file.B.Data, file.B.Size, Str("bench.zud"));
    if (r != lrLoaded) State.SkipWithError("not loaded");
  }
  State.counters["MB"] = double(file.B.Size) / 1e6;
  State.counters["ratio_max"] = ratio;
}
BENCHMARK(BM_LoadCompressed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SavePlain(benchmark::State& State) {
  BuildProject();
  for (auto _ : State) {
    TTempBuf out;
    SaveTo(out, false);
    benchmark::DoNotOptimize(out.B.Data);
  }
}
BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond)->Iterations(3);

// The compressed save, and Python's zlib at level 9 on the same entry
// bytes in the same run: every entry the save compresses is inflated back
// from its output and handed to Python, one zlib.compress per entry, and
// to our wrapper alone, so the three times cover the same bytes.
bool CollectBlock(const TTailBlockRecord& Block, void* User) {
  static_cast<std::vector<std::pair<std::string, std::string>>*>(User)->emplace_back(
      std::string(Block.Name.View()),
      std::string(reinterpret_cast<const char*>(Block.Info.DataAddress),
                  size_t(Block.Info.DataLength)));
  return true;
}

void BM_SaveCompressedVsPython(benchmark::State& State) {
  BuildProject();
  double save = 0;
  TTempBuf out;
  for (auto _ : State) {
    auto t0 = std::chrono::steady_clock::now();
    SaveTo(out, true);
    save = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(out.B.Data);
  }
  std::vector<std::pair<std::string, std::string>> blocks;
  TailEnumBlocks(out.B.Data, out.B.Size, CollectBlock, &blocks);
  std::vector<std::string> entries;
  size_t total = 0;
  for (const auto& [name, data] : blocks) {
    if (name == "TAG" || name == "TAGNUM" || name == "FILESTATE" || name == "STATIC") continue;
    TTempBuf plain;
    if (!InflateCapped(data.data(), int32_t(data.size()), plain.B)) continue;
    entries.emplace_back(reinterpret_cast<const char*>(plain.B.Data), size_t(plain.B.Size));
    total += entries.back().size();
  }
  // Our wrapper alone on those bytes.
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string& e : entries) {
    void* packed = nullptr;
    int32_t n = 0;
    CompressWithProgress(e.data(), int32_t(e.size()), packed, n);
    FreeZBlock(packed);
  }
  double deflate = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Python on the same bytes: a file of (length, bytes) pairs.
  std::string path = "/tmp/project_file_bench_entries.bin";
  {
    std::ofstream f(path, std::ios::binary);
    for (const std::string& e : entries) {
      uint32_t n = uint32_t(e.size());
      f.write(reinterpret_cast<const char*>(&n), 4);
      f.write(e.data(), std::streamsize(e.size()));
    }
  }
  std::string cmd =
      "python3 -c \"import sys,time,zlib,struct;d=open(sys.argv[1],'rb').read();p=0;e=[]\n"
      "while p<len(d):\n n=struct.unpack_from('<I',d,p)[0];e.append(d[p+4:p+4+n]);p+=4+n\n"
      "t=time.perf_counter()\nfor x in e: zlib.compress(x,9)\n"
      "print(time.perf_counter()-t)\" " +
      path;
  double python = 0;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    if (std::fscanf(p, "%lf", &python) != 1) python = 0;
    pclose(p);
  }
  std::remove(path.c_str());
  State.counters["entries_MB"] = double(total) / 1e6;
  State.counters["save_s"] = save;
  State.counters["deflate_s"] = deflate;
  State.counters["python_s"] = python;
  State.counters["save_ratio"] = python > 0 ? save / python : 0;
  State.counters["deflate_ratio"] = python > 0 ? deflate / python : 0;
}
BENCHMARK(BM_SaveCompressedVsPython)->Unit(benchmark::kMillisecond)->Iterations(1);

// Inflation bombs of 1, 2, 4 and 8 GB (of zeros, packed about 1000 to 1)
// in a small compressed project, as a text entry (INFO), raw entries
// (THUMBNAIL, PRJHELP), a table entry (GRIDS) and a table entry whose true
// header declares a string table of the bomb's size (SEL1LIST). Per bomb:
// the time the load takes to refuse the file (load_s), beside the former
// bound (32 times the packed size, 16 MB at least, 256 MB at most) inflated
// as the former reader inflated a text entry before it refused it
// (former_s, former_bound_MB), and Python's zlib inflating the same stream
// as far as the entry's limit (python_limit_s): what any reader that
// inflates up to the limit before refusing pays.

// A stream of Head and Count bytes of zeros (Count a multiple of 1 MB),
// made in moments: after a full flush every megabyte of zeros packs to the
// same bytes, so the packed megabyte is repeated; the check sum is that of
// the whole.
std::string BombStream(const std::string& Head, int64_t Count) {
  const std::string mb(1 << 20, '\0');
  z_stream zs{};
  deflateInit(&zs, 9);
  std::vector<char> buf(4 << 20);
  auto pack = [&](const std::string& In, int Flush) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(In.data()));
    zs.avail_in = uInt(In.size());
    std::string out;
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buf.data());
      zs.avail_out = uInt(buf.size());
      deflate(&zs, Flush);
      out.append(buf.data(), buf.size() - zs.avail_out);
    } while (zs.avail_out == 0);
    return out;
  };
  std::string out = pack(Head + mb, Z_FULL_FLUSH);
  const std::string again = pack(mb, Z_FULL_FLUSH);
  const std::string end = pack(std::string(), Z_FINISH);
  deflateEnd(&zs);
  const int64_t megabytes = Count >> 20;
  out.reserve(out.size() + again.size() * size_t(megabytes) + end.size());
  for (int64_t i = 1; i < megabytes; ++i) out += again;
  uLong adler = adler32(0, reinterpret_cast<const Bytef*>(Head.data()), uInt(Head.size()));
  const uLong one = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(mb.data()),
                            uInt(mb.size()));
  for (int64_t i = 0; i < megabytes; ++i) adler = adler32_combine(adler, one, z_off_t(mb.size()));
  out += end.substr(0, end.size() - 4);
  for (int shift = 24; shift >= 0; shift -= 8) out += char((adler >> shift) & 0xFF);
  return out;
}

// The saved SEL1LIST table up to its string table's header, then a text
// size of Count bytes: true as far as it goes.
std::string DeclaringHead(int64_t Count) {
  TTempBuf t;
  SaveTableToBuffer(*Info_Sel1.Stream, t.B);
  std::string saved(reinterpret_cast<const char*>(t.B.Data), size_t(t.B.Size));
  uint32_t s = 0, n = 0, e = 0, f = 0;
  std::memcpy(&s, saved.data(), 4);
  std::memcpy(&n, saved.data() + 4, 4);
  const size_t schema = 8 + size_t(n) * s + 4 * size_t(n) + 4;
  std::memcpy(&e, saved.data() + schema, 4);
  std::memcpy(&f, saved.data() + schema + 4, 4);
  std::string head = saved.substr(0, schema + 8 + size_t(f) * e);
  const uint32_t text = uint32_t(Count < INT32_MAX ? Count : INT32_MAX), lines = 1;
  head.append(reinterpret_cast<const char*>(&text), 4);
  head.append(reinterpret_cast<const char*>(&lines), 4);
  return head;
}

int32_t FormerBound(int32_t Packed) {
  int64_t bound = int64_t(32) * Packed;
  if (bound < 16 * 1024 * 1024) bound = 16 * 1024 * 1024;
  if (bound > 256 * 1024 * 1024) bound = 256 * 1024 * 1024;
  return int32_t(bound);
}

void BM_BombRefused(benchmark::State& State) {
  static const char* const entries[] = {"INFO", "THUMBNAIL", "PRJHELP", "GRIDS", "SEL1LIST"};
  const int kind = int(State.range(0));
  const int64_t size = int64_t(State.range(1)) << 30;
  const char* entry = entries[kind];
  // A small project to carry the bomb.
  Initialise();
  for (int32_t i = 0; i < ItemTableCount; ++i)
    if (ItemTableCatalogue[i].Table->Stream) ItemTableCatalogue[i].Table->Stream->Clear();
  PrjInfoText = Str("[GLOBAL]\r\nTitle=Bomb carrier\r\n");
  Built = false;
  Info_Sel1.Stream->AppendRecord(nullptr);
  ImportExportHost.SaveCompressed = [] { return true; };
  TTempBuf file;
  TContainerWrite w;
  BuildProjectContainer(w, file.B);
  const std::string bomb = BombStream(kind == 4 ? DeclaringHead(size) : std::string(), size);
  TailSetBlock(file.B, Str(entry), bomb.data(), int32_t(bomb.size()), 0, 0);
  double load = 0;
  for (auto _ : State) {
    auto t0 = std::chrono::steady_clock::now();
    TLoadResult r = LoadProjectData(file.B.Data, file.B.Size, Str("bomb.zud"));
    load = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r != lrInvalid) State.SkipWithError("bomb not refused");
  }
  // The former bound on the entry alone: inflation to it, then refusal.
  const int32_t former = FormerBound(int32_t(bomb.size()));
  const int32_t savedLimit = InflateLimit;
  InflateLimit = former;
  auto t0 = std::chrono::steady_clock::now();
  void* out = nullptr;
  int32_t got = 0;
  if (DecompressWithProgress(bomb.data(), int32_t(bomb.size()), 0, out, got)) FreeZBlock(out);
  const double formerTime =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  InflateLimit = savedLimit;
  // Python on the same stream, as far as the entry's limit.
  const int32_t limit = EntryLimit(Str(entry));
  std::string path = "/tmp/project_file_bench_bomb.bin";
  {
    std::ofstream f(path, std::ios::binary);
    f.write(bomb.data(), std::streamsize(bomb.size()));
  }
  std::string cmd = "python3 -c \"import sys,time,zlib;d=open(sys.argv[1],'rb').read()\n"
                    "t=time.perf_counter();o=zlib.decompressobj();o.decompress(d," +
                    std::to_string(limit) + ")\nprint(time.perf_counter()-t)\" " + path;
  double python = 0;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    if (std::fscanf(p, "%lf", &python) != 1) python = 0;
    pclose(p);
  }
  std::remove(path.c_str());
  State.SetLabel(std::string(entry) + " " + std::to_string(State.range(1)) + " GB");
  State.counters["bomb_MB"] = double(bomb.size()) / 1e6;
  State.counters["limit_MB"] = double(limit) / 1e6;
  State.counters["load_s"] = load;
  State.counters["former_bound_MB"] = double(former) / 1e6;
  State.counters["former_s"] = formerTime;
  State.counters["python_limit_s"] = python;
}
BENCHMARK(BM_BombRefused)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
