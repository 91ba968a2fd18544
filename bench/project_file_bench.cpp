// Project files of 100,000 file rows and 20 languages (about 10 MB of
// installer texts): loading from a buffer (plain and compressed), a plain
// save and a compressed save, beside Python's zlib.compress(level=9) on the
// same entry bytes; and how fast inflation bombs are refused, beside the
// former cap of 256 MB per entry and Python's zlib inflating the same
// streams as far as that cap.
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

// The compressed file: every entry inflates within its bound. The counter
// ratio_max is the largest inflated/compressed ratio of its entries.
void BM_LoadCompressed(benchmark::State& State) {
  BuildProject();
  TTempBuf file;
  SaveTo(file, true);
  std::vector<std::pair<std::string, std::string>> blocks;
  TailEnumBlocks(file.B.Data, file.B.Size, CollectBlock, &blocks);
  double ratio = 0;
  for (const auto& [name, data] : blocks) {
    if (name == "TAG" || name == "TAGNUM" || name == "FILESTATE" || name == "STATIC") continue;
    TTempBuf plain;
    if (!data.empty() && InflateCapped(data.data(), int32_t(data.size()), plain.B))
      ratio = std::max(ratio, double(plain.B.Size) / double(data.size()));
  }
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

// Inflation bombs in a small compressed project: 1 GB of one byte value
// packed into about 1 MB, as a text entry (INFO), a raw entry (THUMBNAIL)
// and a table entry (GRIDS); 256 MB packed into about 250 KB as INFO; and
// a table entry whose true header declares a string table of 1 GB. Per
// bomb: the time the load takes to refuse the file (load_s), the time the
// former cap took over the entry alone (inflating up to 256 MB; cap256_s,
// with cap256_refused 0 where it took the whole stream) and Python's zlib
// inflating the same stream as far as that cap (python256_s).

// Deflates Head and Count bytes of Fill without holding them all at once.
std::string DeflatedRun(const std::string& Head, char Fill, int64_t Count) {
  z_stream zs{};
  deflateInit(&zs, 9);
  std::string out;
  std::string chunk(1 << 20, Fill);
  std::vector<char> buf(1 << 16);
  auto feed = [&](const std::string& In, int Flush) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(In.data()));
    zs.avail_in = uInt(In.size());
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buf.data());
      zs.avail_out = uInt(buf.size());
      deflate(&zs, Flush);
      out.append(buf.data(), buf.size() - zs.avail_out);
    } while (zs.avail_out == 0);
  };
  feed(Head, Z_NO_FLUSH);
  for (int64_t left = Count; left > 0; left -= int64_t(chunk.size())) {
    if (left < int64_t(chunk.size())) chunk.resize(size_t(left));
    feed(chunk, Z_NO_FLUSH);
  }
  feed(std::string(), Z_FINISH);
  deflateEnd(&zs);
  return out;
}

void BM_BombRefused(benchmark::State& State) {
  static const char* const kinds[] = {"INFO 1 GB", "THUMBNAIL 1 GB", "GRIDS 1 GB", "INFO 256 MB",
                                      "SEL1LIST header 1 GB"};
  const int kind = int(State.range(0));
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
  const int64_t big = int64_t(1) << 30;
  std::string bomb;
  const char* entry = "INFO";
  switch (kind) {
  case 0: bomb = DeflatedRun(std::string(), 'A', big); break;
  case 1:
    entry = "THUMBNAIL";
    bomb = DeflatedRun(std::string(), '\0', big);
    break;
  case 2:
    entry = "GRIDS";
    bomb = DeflatedRun(std::string(), '\0', big);
    break;
  case 3: bomb = DeflatedRun(std::string(), 'A', big / 4); break;
  default: {
    // The saved table up to its string table's header, then a text size of
    // 1 GB and the text: true as far as it goes.
    entry = "SEL1LIST";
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
    const uint32_t text = uint32_t(big), lines = 1;
    head.append(reinterpret_cast<const char*>(&text), 4);
    head.append(reinterpret_cast<const char*>(&lines), 4);
    bomb = DeflatedRun(head, 'B', big);
  }
  }
  TailSetBlock(file.B, Str(entry), bomb.data(), int32_t(bomb.size()), 0, 0);
  double load = 0;
  for (auto _ : State) {
    auto t0 = std::chrono::steady_clock::now();
    TLoadResult r = LoadProjectData(file.B.Data, file.B.Size, Str("bomb.zud"));
    load = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r != lrInvalid) State.SkipWithError("bomb not refused");
  }
  // The former cap on the entry alone: inflation to 256 MB, then refusal.
  const int32_t savedLimit = ProjectInflateLimit;
  ProjectInflateLimit = 256 * 1024 * 1024;
  auto t0 = std::chrono::steady_clock::now();
  TTempBuf out;
  const bool inflated = InflateCapped(bomb.data(), int32_t(bomb.size()), out.B);
  const double cap = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ProjectInflateLimit = savedLimit;
  // Python on the same stream, as far as the former cap.
  std::string path = "/tmp/project_file_bench_bomb.bin";
  {
    std::ofstream f(path, std::ios::binary);
    f.write(bomb.data(), std::streamsize(bomb.size()));
  }
  std::string cmd = "python3 -c \"import sys,time,zlib;d=open(sys.argv[1],'rb').read()\n"
                    "t=time.perf_counter();o=zlib.decompressobj();o.decompress(d,256<<20)\n"
                    "print(time.perf_counter()-t)\" " +
                    path;
  double python = 0;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    if (std::fscanf(p, "%lf", &python) != 1) python = 0;
    pclose(p);
  }
  std::remove(path.c_str());
  State.SetLabel(kinds[kind]);
  State.counters["bomb_MB"] = double(bomb.size()) / 1e6;
  State.counters["bound_MB"] = double(EntryInflateBound(int32_t(bomb.size()))) / 1e6;
  State.counters["load_s"] = load;
  State.counters["cap256_s"] = cap;
  State.counters["cap256_refused"] = inflated ? 0 : 1;
  State.counters["python256_s"] = python;
}
BENCHMARK(BM_BombRefused)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
