// The uninstaller's bookkeeping of a removal, without the file calls: a
// legacy log of N file items (distinct names, or all one name) with shared
// lists and item execution sections is read, every item is parsed, passes
// the path gate, finds its execution lists, is taken out of the shared lists
// and has its folders queued, and the lists that remain are written back.
// "OneWalk" is the run as it is: the execution sections found in one walk
// over the log, the shared lists and folder queues indexed. "PerItem" is the
// earlier way beside it: each item looks its section up in the whole log
// text and walks the shared lists and folder queue. Goal: OneWalk linear
// (ten times the items, within twelve times the time).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "sys/FilesUt.h"
#include "uninstaller/UnGates.h"
#include "uninstaller/UnLog.h"

namespace {

Str MakeLog(int64_t N, bool EqualNames) {
  std::string files, mixed, dll, servers, exec;
  for (int64_t i = 0; i < N; ++i) {
    std::string name = EqualNames ? "C:\\Program Files\\Bench\\same.dat"
                                  : "C:\\Program Files\\Bench\\d" + std::to_string(i / 100) +
                                        "\\file" + std::to_string(i) + ".dat";
    std::string item = "Name=" + name + "\x04InstMode=3\x04Groups=Main";
    files += (i ? "\r\n\"" : "") + item;
    if (i % 4 == 0) mixed += (mixed.empty() ? "" : "\r\n\"") + item;
    if (i % 4 == 1) dll += (dll.empty() ? "" : "\r\n\"") + item;
    if (i % 8 == 2) servers += (servers.empty() ? "" : "\r\n\"") + item;
    if (i % 10 == 3 && !(EqualNames && i > 3))
      exec += "\r\n[EXECUTE_U_" + name +
              "]\r\nExecBefore=Name=before.exe\r\nExecAfter=Name=after.exe\r\n";
  }
  std::string t =
      "Path=C:\\Program Files\\Bench\r\nGroups=Main\r\n\r\n[UNINSTALL]\r\nFiles=" + files +
      "\r\n\r\n[REG_SHAREDMIXED]\r\nFiles=" + mixed + "\r\n\r\n[REG_SHAREDDLL]\r\nFiles=" + dll +
      "\r\n\r\n[REG_SERVER]\r\nFiles=" + servers + "\r\n" + exec +
      "\r\n[ALIASES]\r\nfirst=Name=C:\\Program Files\\Bench\\d0\\file0.dat\r\n";
  return Str(std::string_view(t));
}

TPathGate MakeGate() {
  TPathGate g;
  g.ProtectedFolders = {"C:\\Windows", "C:\\Windows\\System32", "C:\\Program Files",
                        "C:\\Program Files\\Common Files"};
  g.TargetFolders = g.ProtectedFolders;
  g.ListFile = "C:\\Windows\\vxunres.rwq";
  g.BackupFolder = "C:\\Windows";
  SetGateRoots(g, "C:\\Program Files\\Bench", "");
  return g;
}

TItemList ListOf(const Str& Text, const char* Section) {
  Str v;
  TItemList l;
  GetLogValue(Text, Section, LogKeyFiles(), v);
  SplitItemList(v, l);
  return l;
}

// The write-back of a run that leaves nothing: the lists of the log emptied.
void WriteBack(Str& Text, const TItemList& Selected, const TItemList& Remaining) {
  TItemList removed[4];
  SubtractItemLists(Selected, Remaining, lkFiles, removed[0]);
  Str v;
  JoinItemList(Remaining, v);
  SetLogValue(Text, "UNINSTALL", LogKeyFiles(), v);
  DropRemovedAliases(Text, removed);
}

void BM_RemovalOneWalk(benchmark::State& state) {
  const Str log = MakeLog(state.range(0), state.range(1) != 0);
  const TPathGate gate = MakeGate();
  for (auto _ : state) {
    Str text = log;
    TItemList selected = ListOf(text, "UNINSTALL"), remaining, folders;
    TItemPool mixed, dll, servers;
    mixed.Assign(ListOf(text, "REG_SHAREDMIXED"), lkFiles);
    dll.Assign(ListOf(text, "REG_SHAREDDLL"), lkFiles);
    servers.Assign(ListOf(text, "REG_SERVER"), lkFiles);
    std::vector<Str> names(selected.size());
    for (size_t i = 0; i < selected.size(); ++i) GetItemField(selected[i], "Name", names[i]);
    std::vector<TItemExecLists> exec;
    FindItemExecLists(text, names, exec);
    TItemAppender queue(folders, lkFolders);
    std::unordered_set<std::string> walked;
    int64_t lists = 0;
    for (size_t i = 0; i < selected.size(); ++i) {
      LogItem it;
      ParseLogItem(selected[i], it);
      Str clean;
      if (CheckItemPath(gate, it.Name, clean) != gvAllowed) continue;
      lists += exec[i].Before.Length() + exec[i].After.Length();
      dll.TakeOut(selected[i]);
      mixed.TakeOut(selected[i]);
      servers.TakeOut(selected[i]);
      Str folder;
      GetFolderPart(clean, folder);
      DropTrailingSeparator(folder, 0);
      while (!IsProtectedFolder(gate, folder) && !SameGatePath(gate, folder, gate.Path) &&
             walked.insert(std::string(LogItemKey("Name=" + folder, lkFolders).View())).second) {
        queue.Add("Name=" + folder);
        Str parent;
        GetFolderPart(folder, parent);
        DropTrailingSeparator(parent, 0);
        folder = parent;
      }
    }
    WriteBack(text, selected, remaining);
    benchmark::DoNotOptimize(lists);
    benchmark::DoNotOptimize(text.Length());
  }
  state.counters["items"] = static_cast<double>(state.range(0));
}
// A warm-up run first: the largest size would otherwise be timed by a
// single iteration that also pays the page faults of its first use of the
// memory, which the smaller sizes spread over many iterations.
BENCHMARK(BM_RemovalOneWalk)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"items", "equal"})
    ->MinWarmUpTime(1.0)
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

// The take-out of the earlier run: a search of the whole list per item.
void TakeOutLinear(TItemList& List, const Str& Record) {
  const int32_t i = FindListItem(List, Record, lkFiles);
  if (i >= 0) List.erase(List.begin() + i);
}

void BM_RemovalPerItem(benchmark::State& state) {
  const Str log = MakeLog(state.range(0), state.range(1) != 0);
  const TPathGate gate = MakeGate();
  for (auto _ : state) {
    Str text = log;
    TItemList selected = ListOf(text, "UNINSTALL"), remaining, folders;
    TItemList mixed = ListOf(text, "REG_SHAREDMIXED"), dll = ListOf(text, "REG_SHAREDDLL"),
              servers = ListOf(text, "REG_SERVER");
    int64_t lists = 0;
    for (const Str& record : selected) {
      LogItem it;
      ParseLogItem(record, it);
      Str clean;
      if (CheckItemPath(gate, it.Name, clean) != gvAllowed) continue;
      Str before, after;
      GetLogValue(text, LogSecExecPrefix() + it.Name, LogKeyExecBefore(), before);
      GetLogValue(text, LogSecExecPrefix() + it.Name, LogKeyExecAfter(), after);
      lists += before.Length() + after.Length();
      TakeOutLinear(dll, record);
      TakeOutLinear(mixed, record);
      TakeOutLinear(servers, record);
      Str folder;
      GetFolderPart(clean, folder);
      DropTrailingSeparator(folder, 0);
      while (!IsProtectedFolder(gate, folder) && !SameGatePath(gate, folder, gate.Path)) {
        AddListItem(folders, "Name=" + folder, lkFolders);
        Str parent;
        GetFolderPart(folder, parent);
        DropTrailingSeparator(parent, 0);
        folder = parent;
      }
    }
    WriteBack(text, selected, remaining);
    benchmark::DoNotOptimize(lists);
    benchmark::DoNotOptimize(text.Length());
  }
  state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RemovalPerItem)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"items", "equal"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // glibc gives blocks above its thresholds back to the system when they
  // are freed, so every iteration of the larger size would pay the page
  // faults of fresh memory again; kept in the heap, both sizes are timed
  // alike (the first iteration still pays them).
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
