// The variable engine's expansion driver on a large text: 20,000 references
// per megabyte to 200 variables nested 5 deep, plain and as rich text, at 1
// and 4 MB to show that the cost grows linearly. Beside it, a driver that
// splices each value in place and scans again from position 0 (the plain
// reading of the algorithm) on the same texts.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "project/variables/UZUD_181_InstallerEngine.h"

namespace {

const char* const Open = "\xAB";
const char* const Close = "\xBB";

// V0..V159 each hold a reference to the variable 40 further on; V160..V199
// end the chains, so a reference to V0..V39 is nested 5 deep.
std::string Context(std::unordered_map<std::string, std::string>* Map = nullptr) {
  std::string t = "[VARIABLES]\r\n";
  for (int i = 0; i < 200; ++i) {
    std::string name = "V", v = "value";
    name.append(std::to_string(i));
    v.append(std::to_string(i));
    if (i < 160)
      v.append(" ").append(Open).append("V").append(std::to_string(i + 40)).append(Close);
    t.append(name).append("=").append(v).append("\r\n");
    if (Map) (*Map)[name] = v;
  }
  return t;
}

// Quarters of a megabyte of text with 5,000 references per quarter between
// filler.
std::string Text(int Quarters, bool Rtf) {
  std::string t = Rtf ? "{\\rtf1\\ansi " : "";
  const std::string open = Rtf ? "\\'ab" : Open, close = Rtf ? "\\'bb" : Close;
  int refs = 5000 * Quarters;
  size_t target = size_t(Quarters) << 18;
  std::string filler(size_t(target / size_t(refs)) - 8, 'x');
  for (int k = 0; k < refs; ++k) {
    t += open + "V" + std::to_string((k * 7919) % 200) + close;
    t += filler.substr(0, filler.size() - (Rtf ? 10 : 0));
    t += Rtf ? "\\par\r\n" : "\r\n";
  }
  if (Rtf) t += "}";
  return t;
}

void BM_ExpandVariables(benchmark::State& state) {
  bool rtf = state.range(1) != 0;
  std::string text = Text(int(state.range(0)), rtf);
  EngineContextText = Str(Context());
  Str input(text), out;
  for (auto _ : state) {
    out = input;
    ExpandVariables(out);
    benchmark::DoNotOptimize(out.Ptr());
  }
  state.counters["text_MB"] = double(text.size()) / (1 << 20);
  state.counters["out_MB"] = double(out.Length()) / (1 << 20);
  ClearStr(EngineContextText);
}
BENCHMARK(BM_ExpandVariables)
    ->ArgNames({"quarterMB", "rtf"})
    ->Args({4, 0})
    ->Args({16, 0})
    ->Args({4, 1})
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);

// Splice in place, scan again from position 0.
void NaiveExpand(std::string& T, const std::unordered_map<std::string, std::string>& Vars) {
  for (;;) {
    size_t o = T.find(Open);
    if (o == std::string::npos) return;
    size_t c = T.find(Close, o);
    if (c == std::string::npos) return;
    size_t inner = T.rfind(Open, c); // the innermost pair
    auto it = Vars.find(T.substr(inner + 1, c - inner - 1));
    T.replace(inner, c + 1 - inner, it == Vars.end() ? std::string() : it->second);
  }
}

void BM_NaiveRestart(benchmark::State& state) {
  std::unordered_map<std::string, std::string> vars;
  Context(&vars);
  std::string text = Text(int(state.range(0)), false), out;
  for (auto _ : state) {
    out = text;
    NaiveExpand(out, vars);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["text_MB"] = double(text.size()) / (1 << 20);
}
BENCHMARK(BM_NaiveRestart)
    ->ArgName("quarterMB")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
