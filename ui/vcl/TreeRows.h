// Sums over a list of counts that change one at a time: the tree keeps the
// shown rows of each node's children here, so that finding the row of a
// node, the node of a row and the effect of an expand or collapse cost a
// logarithm per level instead of a walk over siblings. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TRowSums {
public:
  int32_t Count() const { return static_cast<int32_t>(FTree.size()); }
  int64_t Total() const { return FTotal; }
  void Clear() {
    FTree.clear();
    FTotal = 0;
  }
  // Adds a count at the end (amortised logarithmic).
  void Append(int32_t Value);
  // Drops the last count (constant: no other slot covers it).
  void RemoveLast();
  // Replaces the whole list (linear).
  void Assign(const std::vector<int32_t>& Values);
  // Adds Delta to the count at Index.
  void Add(int32_t Index, int32_t Delta);
  // The sum of the counts before Index (Index may be Count()).
  int64_t Prefix(int32_t Index) const;
  // The count at Index.
  int32_t At(int32_t Index) const {
    return static_cast<int32_t>(Prefix(Index + 1) - Prefix(Index));
  }
  // The index whose span holds position Pos: Prefix(I) <= Pos < Prefix(I + 1),
  // skipping zero counts; Count() when Pos lies beyond the total, -1 when
  // negative.
  int32_t Find(int64_t Pos) const;
  size_t MemoryBytes() const { return FTree.capacity() * sizeof(int32_t); }

private:
  std::vector<int32_t> FTree; // Fenwick layout, 1-based positions stored at [i - 1]
  int64_t FTotal = 0;
};
