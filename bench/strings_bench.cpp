// Str against std::string, side by side in one run: appending small pieces,
// inserting and deleting in the middle, case-insensitive search, copying a
// shared value.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "text/strings.h"

namespace {

constexpr int32_t kTarget = 1 << 20; // appended up to 1 MB

// Pieces of 1 to 16 bytes, the same for both sides.
std::vector<std::string> Pieces() {
  std::mt19937 rng(7);
  std::vector<std::string> v;
  for (int i = 0; i < 64; ++i) v.emplace_back(1 + rng() % 16, static_cast<char>('a' + i % 26));
  return v;
}

void AppendStr_Str(benchmark::State& state) {
  std::vector<Str> pieces;
  for (auto& p : Pieces()) pieces.emplace_back(p);
  int64_t appends = 0;
  for (auto _ : state) {
    Str s;
    for (size_t i = 0; StrLength(s) < kTarget; ++i, ++appends) AppendStr(s, pieces[i & 63]);
    benchmark::DoNotOptimize(s.Ptr());
  }
  state.SetItemsProcessed(appends);
}

void AppendStr_Std(benchmark::State& state) {
  auto pieces = Pieces();
  int64_t appends = 0;
  for (auto _ : state) {
    std::string s;
    for (size_t i = 0; s.size() < size_t(kTarget); ++i, ++appends) s.append(pieces[i & 63]);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(appends);
}

constexpr int32_t kMiddleLen = 64 * 1024;

void InsertDeleteMiddle_Str(benchmark::State& state) {
  Str s(std::string(kMiddleLen, 'x'));
  Str piece = "12345678";
  for (auto _ : state) {
    InsertStr(s, piece, kMiddleLen / 2);
    DeleteStrRange(s, kMiddleLen / 3, 8, 0);
    benchmark::DoNotOptimize(s.Ptr());
  }
  state.SetItemsProcessed(state.iterations());
}

void InsertDeleteMiddle_Std(benchmark::State& state) {
  std::string s(kMiddleLen, 'x');
  std::string piece = "12345678";
  for (auto _ : state) {
    s.insert(kMiddleLen / 2, piece);
    s.erase(kMiddleLen / 3, 8);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// 64 KB of mixed-case words with the needle, in other letter case, at the end.
std::string Haystack() {
  std::mt19937 rng(3);
  std::string h;
  while (h.size() < 64 * 1024) {
    int n = 2 + rng() % 8;
    for (int i = 0; i < n; ++i) h += static_cast<char>((rng() % 2 ? 'a' : 'A') + rng() % 26);
    h += ' ';
  }
  return h + "sEaRcH tArGeT";
}
const char kNeedle[] = "Search Target";

void FindICase_Str(benchmark::State& state) {
  Str h(Haystack());
  Str needle = kNeedle;
  for (auto _ : state) benchmark::DoNotOptimize(FindSubStr(h, 0, -1, needle, 0x2));
  state.SetBytesProcessed(state.iterations() * StrLength(h));
}

void FindICase_Std(benchmark::State& state) {
  std::string h = Haystack();
  std::string needle = kNeedle;
  // ASCII folding through a table, the cheapest fair standard-library form.
  static unsigned char fold[256];
  for (int c = 0; c < 256; ++c)
    fold[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  auto eq = [](char a, char b) {
    return fold[static_cast<unsigned char>(a)] == fold[static_cast<unsigned char>(b)];
  };
  for (auto _ : state) {
    auto it = std::search(h.begin(), h.end(), needle.begin(), needle.end(), eq);
    benchmark::DoNotOptimize(it);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(h.size()));
}

constexpr int kCopyLen = 1000;

void CopyShared_Str(benchmark::State& state) {
  Str s(std::string(kCopyLen, 'c'));
  for (auto _ : state) {
    Str copy = s;
    benchmark::DoNotOptimize(copy.Ptr());
  }
}

void CopyShared_Std(benchmark::State& state) {
  std::string s(kCopyLen, 'c');
  for (auto _ : state) {
    std::string copy = s;
    benchmark::DoNotOptimize(copy.data());
  }
}

} // namespace

BENCHMARK(AppendStr_Str)->Unit(benchmark::kMicrosecond);
BENCHMARK(AppendStr_Std)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertDeleteMiddle_Str);
BENCHMARK(InsertDeleteMiddle_Std);
BENCHMARK(FindICase_Str)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindICase_Std)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyShared_Str);
BENCHMARK(CopyShared_Std);

BENCHMARK_MAIN();
