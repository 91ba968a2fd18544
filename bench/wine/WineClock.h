// The clock and the median of the timing programs run under Wine (Google
// Benchmark is not built for the Windows targets).
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace WineClock {

// Milliseconds of the performance counter.
inline double NowMs() {
  static const LARGE_INTEGER F = [] {
    LARGE_INTEGER X;
    QueryPerformanceFrequency(&X);
    return X;
  }();
  LARGE_INTEGER T;
  QueryPerformanceCounter(&T);
  return double(T.QuadPart) * 1000.0 / double(F.QuadPart);
}

// The middle value (0 for none).
inline double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

// The median of Runs timings of Body, in milliseconds.
inline double Median(int Runs, const std::function<void()>& Body) {
  std::vector<double> T;
  for (int I = 0; I < Runs; ++I) {
    const double A = NowMs();
    Body();
    T.push_back(NowMs() - A);
  }
  return Median(T);
}

} // namespace WineClock
