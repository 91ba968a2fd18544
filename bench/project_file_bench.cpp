// Project files of 100,000 file rows and 20 languages (about 10 MB of
// installer texts): loading from a buffer, a plain save and a compressed
// save, beside Python's zlib.compress(level=9) on the same entry bytes.
#include <benchmark/benchmark.h>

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

void BuildProject() {
  static bool built = false;
  if (built) return;
  built = true;
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  TMFldStream& t = *Info_Files.Stream;
  int32_t out = t.FieldIndexByName(Str("@FLD@FileOut"));
  int32_t dir = t.FieldIndexByName(Str("@FLD@FileDir"));
  int32_t in = t.FieldIndexByName(Str("@FLD@FileIn"));
  int32_t size = t.FieldIndexByName(Str("@FLD@FileSize"));
  char b[128];
  for (int32_t r = 0; r < FileRows; ++r) {
    int32_t row = t.AppendRecord(nullptr);
    std::snprintf(b, sizeof b, "file%06d.dat", int(r));
    t.SetString(out, row, Str(b));
    std::snprintf(b, sizeof b, "\xAB@T\xBB\\data\\part%03d", int(r % 500));
    t.SetString(dir, row, Str(b));
    std::snprintf(b, sizeof b, "C:\\Build\\Product\\data\\part%03d\\file%06d.dat", int(r % 500),
                  int(r));
    t.SetString(in, row, Str(b));
    t.SetInteger(size, row, r * 37);
  }
  // About 10 MB of installer texts: 20 languages of 5,000 texts each.
  std::string info;
  info.reserve(11 << 20);
  for (int32_t s = 0; s < 50; ++s) {
    std::snprintf(b, sizeof b, "[PAGE_%02d]\r\n", int(s));
    info += b;
    for (int32_t k = 0; k < 100; ++k)
      for (int32_t l = 0; l < Languages; ++l) {
        std::snprintf(b, sizeof b, "Text%03d^L%02d=", int(k), int(l));
        info += b;
        info += "The installer copies the files of the product into the folder you choose.";
        std::snprintf(b, sizeof b, " (%d/%d)\r\n", int(k), int(l));
        info += b;
      }
  }
  PrjInfoText = Str(info);
}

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
      "print(time.perf_counter()-t)\" " + path;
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

} // namespace

BENCHMARK_MAIN();
