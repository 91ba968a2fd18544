/*
 * Applies the same random edits to a TRowSums and to a plain vector, then compares every query
 * with sums counted naively from the vector. A second test passes indexes outside the list.
 */
#include "ui/vcl/TreeRows.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks every query against the plain list.
void ExpectSame(const TRowSums& S, const std::vector<int32_t>& V) {
  ASSERT_EQ(S.Count(), static_cast<int32_t>(V.size()));
  int64_t Sum = 0;
  for (int32_t I = 0; I <= S.Count(); ++I) {
    ASSERT_EQ(S.Prefix(I), Sum) << "prefix " << I;
    if (I < S.Count()) Sum += V[static_cast<size_t>(I)];
  }
  ASSERT_EQ(S.Total(), Sum);
  // Every position falls in the slot that holds it; zero slots hold none.
  int64_t Pos = 0;
  for (int32_t I = 0; I < S.Count(); ++I)
    for (int32_t K = 0; K < V[static_cast<size_t>(I)]; ++K, ++Pos)
      ASSERT_EQ(S.Find(Pos), I) << "pos " << Pos;
  EXPECT_EQ(S.Find(Sum), S.Count());
  EXPECT_EQ(S.Find(-1), -1);
}

} // namespace

TEST(RowSums, AppendAddRemoveAndAssignAgreeWithAPlainList) {
  std::mt19937 Rng(7);
  TRowSums S;
  std::vector<int32_t> V;
  ExpectSame(S, V);
  for (int Step = 0; Step < 600; ++Step) {
    const int Op = static_cast<int>(Rng() % 10);
    // An empty list must append: the branches below take a remainder by V.size() and pop from V.
    if (Op < 5 || V.empty()) {
      const int32_t X = static_cast<int32_t>(Rng() % 4); // zero counts too
      S.Append(X);
      V.push_back(X);
    } else if (Op < 8) {
      const int32_t I = static_cast<int32_t>(Rng() % V.size());
      // Deltas run from 0 to 6, so no count turns negative; Find's descent needs prefix sums that
      // never fall.
      const int32_t D = static_cast<int32_t>(Rng() % 7);
      S.Add(I, D);
      V[static_cast<size_t>(I)] += D;
    } else if (Op < 9) {
      S.RemoveLast();
      V.pop_back();
    } else {
      // TRowSums cannot erase in the middle, so the shortened list is assigned whole.
      V.erase(V.begin() + static_cast<int32_t>(Rng() % V.size()));
      S.Assign(V);
    }
    if (Step % 37 == 0 || Step > 590) ExpectSame(S, V);
  }
  ExpectSame(S, V);
}

TEST(RowSums, OutOfRangeIsHarmless) {
  TRowSums S;
  S.Add(0, 5);
  S.RemoveLast();
  EXPECT_EQ(S.Total(), 0);
  EXPECT_EQ(S.Find(0), 0);
  S.Append(3);
  // With one count, index 1 is already past the end, so the total stays 3.
  S.Add(1, 4);
  S.Add(-1, 4);
  EXPECT_EQ(S.Total(), 3);
  EXPECT_EQ(S.Prefix(9), 3);
}
