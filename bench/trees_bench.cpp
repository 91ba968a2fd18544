// Tree tables: merging node states and reloading a slot from its text at
// n and 4n rows (both should grow in proportion), and normalising condition
// texts of 1,000 and 10,000 operands.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/main/trees/UZUD_181_Conditions.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"

namespace {

// n rows in folders of 100, every third row expanded, one row current.
std::string TreeText(int32_t n) {
  std::string t;
  for (int32_t r = 0; r < n; ++r) {
    int32_t id = r + 1, ref = r % 100 ? (r / 100) * 100 + 1 : 0;
    t += "Node " + std::to_string(r) + ";;0;0;Basics;L;R;;;250;0;0;0;0;5;1;SEC;" +
         std::to_string(id) + ";" + std::to_string(ref) + ";0;" + (r % 3 ? "0" : "1") + "\x02";
  }
  return t;
}

void BM_MergeNodeStates(benchmark::State& state) {
  const int32_t n = int32_t(state.range(0));
  std::string text = TreeText(n);
  auto oldT = CreateTreeDefinitionTable();
  ParseTreeDefinition(*oldT, Str(std::string_view(text)));
  oldT->SetInteger(tcNodeMode, n / 2, nmCurrent);
  auto newT = CreateTreeDefinitionTable();
  // New in reverse order: every match is found far from the old row's place.
  std::string rev;
  for (int32_t r = n; r-- > 0;) rev += "NODE " + std::to_string(r) + ";;0;0;Basics\x02";
  ParseTreeDefinition(*newT, Str(std::string_view(rev)));
  for (auto _ : state) {
    MergeNodeStates(*oldT, *newT, tcTreeS, -1, -1, false);
    benchmark::DoNotOptimize(newT->GetInteger(tcNodeMode, 0));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_MergeNodeStates)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ReloadTreeFromText(benchmark::State& state) {
  const int32_t n = int32_t(state.range(0));
  Str text(std::string_view(TreeText(n)));
  LoadTreeDefinitions();
  ReloadTreeFromText(30, text);
  for (auto _ : state) ReloadTreeFromText(30, text);
  FreeTreeDefinitions();
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReloadTreeFromText)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Mixed operators with negations and quotes: every kind change groups.
std::string Condition(int32_t operands) {
  static const char* const ops[] = {" AND ", " OR ", " and ", " XOR "};
  std::string t;
  for (int32_t i = 0; i < operands; ++i) {
    if (i) t += ops[(i / 3) % 4];
    if (i % 5 == 0) t += "NOT ";
    if (i % 7 == 0) {
      t += "\xABv";
      t += std::to_string(i);
      t += " and w\xBB";
    } else {
      t += 'x';
      t += std::to_string(i);
    }
  }
  return t;
}

void BM_NormalizeCondition(benchmark::State& state) {
  std::string text = Condition(int32_t(state.range(0)));
  for (auto _ : state) {
    Str t{std::string_view(text)};
    benchmark::DoNotOptimize(NormalizeCondition(t));
  }
}
BENCHMARK(BM_NormalizeCondition)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
