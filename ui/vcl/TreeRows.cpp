#include "ui/vcl/TreeRows.h"

void TRowSums::Append(int32_t Value) {
  // Position P covers (P - lowbit(P), P]: the new slot holds its value plus
  // the sums of the slots it covers, which are all already in place.
  // One walk down from P - 1 to P - lowbit(P) adds exactly those slots.
  const int32_t P = Count() + 1;
  const int32_t Stop = P - (P & -P);
  int64_t Covered = 0;
  for (int32_t Q = P - 1; Q > Stop; Q -= Q & -Q) Covered += FTree[static_cast<size_t>(Q - 1)];
  FTree.push_back(static_cast<int32_t>(Value + Covered));
  FTotal += Value;
}

void TRowSums::RemoveLast() {
  if (FTree.empty()) return;
  FTotal -= At(Count() - 1);
  FTree.pop_back();
}

void TRowSums::Assign(const std::vector<int32_t>& Values) {
  FTree.assign(Values.begin(), Values.end());
  FTotal = 0;
  const int32_t N = Count();
  for (int32_t P = 1; P <= N; ++P) {
    FTotal += Values[static_cast<size_t>(P - 1)];
    const int32_t Up = P + (P & -P);
    if (Up <= N) FTree[static_cast<size_t>(Up - 1)] += FTree[static_cast<size_t>(P - 1)];
  }
}

void TRowSums::Add(int32_t Index, int32_t Delta) {
  if (Index < 0 || Index >= Count() || Delta == 0) return;
  FTotal += Delta;
  for (int32_t P = Index + 1, N = Count(); P <= N; P += P & -P)
    FTree[static_cast<size_t>(P - 1)] += Delta;
}

int64_t TRowSums::Prefix(int32_t Index) const {
  if (Index > Count()) Index = Count();
  int64_t S = 0;
  for (int32_t P = Index; P > 0; P -= P & -P) S += FTree[static_cast<size_t>(P - 1)];
  return S;
}

int32_t TRowSums::Find(int64_t Pos) const {
  if (Pos < 0) return -1;
  if (Pos >= FTotal) return Count();
  // Descend by powers of two: the largest P with Prefix(P) <= Pos.
  const int32_t N = Count();
  int32_t Step = 1;
  while (Step * 2 <= N) Step *= 2;
  int32_t P = 0;
  for (; Step > 0; Step /= 2) {
    const int32_t Next = P + Step;
    if (Next <= N && FTree[static_cast<size_t>(Next - 1)] <= Pos) {
      P = Next;
      Pos -= FTree[static_cast<size_t>(Next - 1)];
    }
  }
  return P; // Prefix(P) <= Pos < Prefix(P + 1)
}
