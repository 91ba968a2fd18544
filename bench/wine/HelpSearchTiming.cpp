// The help's word search and chapter list over generated stores of 5,000
// chapters (about 10 MB) and 10,000, side by side in one run: twice the
// store should take at most 2.2 times as long, and a search of the larger
// one well under half a second. Runs of the two sizes alternate, so a busy
// machine slows both alike; each figure is a median. Run by hand under
// Wine: out/win64/bench/wine/zud_helpsearch_timing.exe
#include <cstdio>
#include <string>

#include "WineClock.h"
#include "ui/controls/UZUD_181_HelpStore.h"

namespace {

THelpStore Generated(int Chapters) {
  THelpStore St;
  std::string Body;
  for (int W = 0; W < 95; ++W) Body += "word" + std::to_string(W % 97) + " text ";
  for (int I = 0; I < Chapters; ++I) {
    const std::string K = "C_" + std::to_string(I);
    St.Write(K, "{\\rtf1 " + Body + "}");
    St.Write(HelpNameKey(K), "Chapter " + std::to_string(I));
    St.Write(HelpSearchKey(K), Body + (I % 50 == 0 ? " needle" : ""));
  }
  return St;
}

struct TPair {
  double Small = 0, Large = 0;
};

template <class F> TPair Alternating(const THelpStore& Small, const THelpStore& Large, F&& Work) {
  std::vector<double> S, L;
  for (int R = 0; R < 9; ++R) {
    for (auto [Store, Out] : {std::pair{&Small, &S}, std::pair{&Large, &L}}) {
      const double T0 = WineClock::NowMs();
      Work(*Store);
      Out->push_back(WineClock::NowMs() - T0);
    }
  }
  return {WineClock::Median(S), WineClock::Median(L)};
}

} // namespace

int main() {
  const THelpStore Small = Generated(5000), Large = Generated(10000);
  size_t Bytes = 0;
  for (const THelpBlock& B : Small.Blocks()) Bytes += B.Data.size();
  size_t Found = 0;
  const TPair Search = Alternating(Small, Large, [&](const THelpStore& St) {
    std::string R;
    SearchHelpWords(St, "NEEDLE word5", false, R);
    Found += R.size();
  });
  const TPair List = Alternating(Small, Large, [&](const THelpStore& St) {
    std::string R;
    ListHelpChapters(St, R);
    Found += R.size();
  });
  std::printf("store of 5,000 chapters: %.1f MB\n", Bytes / 1048576.0);
  std::printf("%-22s %12s %12s %8s\n", "", "5,000", "10,000", "ratio");
  std::printf("%-22s %9.2f ms %9.2f ms %7.2fx  (goal 2.2x, 10,000 under 500 ms)\n", "word search",
              Search.Small, Search.Large, Search.Large / Search.Small);
  std::printf("%-22s %9.2f ms %9.2f ms %7.2fx\n", "chapter list", List.Small, List.Large,
              List.Large / List.Small);
  return Found > 0 ? 0 : 1;
}
