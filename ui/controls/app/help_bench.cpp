// Timings of the help store (run by hand, natively or under Wine:
// help_bench): the word search over generated stores of 5,000 and 10,000
// chapters (linear: twice the store within 2.2x), and a chapter of 50
// markers expanded against the same text with its pictures in place.
#include <chrono>
#include <cstdio>
#include <string>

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

template <class F> double Seconds(F&& Work, int Runs) {
  const auto T0 = std::chrono::steady_clock::now();
  for (int R = 0; R < Runs; ++R) Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count() / Runs;
}

} // namespace

int main() {
  const THelpStore A = Generated(5000), B = Generated(10000);
  size_t Bytes = 0;
  for (const THelpBlock& Bl : A.Blocks()) Bytes += Bl.Data.size();
  std::string R;
  const double TA = Seconds(
      [&] {
        R.clear();
        SearchHelpWords(A, "NEEDLE word5", false, R);
      },
      5);
  const double TB = Seconds(
      [&] {
        R.clear();
        SearchHelpWords(B, "NEEDLE word5", false, R);
      },
      5);
  std::printf("search 5000 chapters (%.1f MB): %.3f s; 10000: %.3f s; ratio %.2f\n",
              Bytes / 1048576.0, TA, TB, TB / TA);
  const std::string Pic =
      "{\\pict\\dibitmap\\picwgoal210\\pichgoal210 " + std::string(2400, 'A') + " } ";
  std::string Marked = "{\\rtf1 ", Placed = "{\\rtf1 ";
  const char* Names[] = {"P1", "P2", "P3", "P4", "P5"};
  for (int I = 0; I < 50; ++I) {
    Marked += "text #." + std::string(Names[I % 5]) + ".# more ";
    Placed += "text " + Pic + " more ";
  }
  Marked += "}";
  Placed += "}";
  const double TM =
      Seconds([&] { ExpandPictureMarkers(Marked, [&](const std::string&) { return Pic; }); }, 200);
  const double TP =
      Seconds([&] { ExpandPictureMarkers(Placed, [&](const std::string&) { return Pic; }); }, 200);
  std::printf("50 markers of 5 pictures: %.6f s; pictures in place: %.6f s\n", TM, TP);
  return 0;
}
