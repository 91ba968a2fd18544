// The arithmetic under the controls, kept free of window code: where
// aligned children go, and the row offsets of a grid with rows of mixed
// heights.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/WinTypes.h"

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

struct TAlignItem {
  TAlign Align = alNone;
  RECT Bounds{};       // current bounds; receives the new ones
  bool Visible = true;
  uint32_t Order = 0;  // creation order: breaks ties
};

// Places the visible aligned items in Area in the order top, bottom, left,
// right, client; inside one kind by the current coordinate of the edge
// they dock to (top: nearest the top first; bottom: nearest the bottom
// first; the same for left and right), ties by creation order. Each docked
// item keeps its own height (top, bottom) or width (left, right) and takes
// the rest of the area across; client items take what remains. Area
// receives what is left over.
void ArrangeAligned(RECT& Area, std::vector<TAlignItem>& Items);

// Row heights with prefix sums: every query and change costs O(log n), so
// no paint or hit test walks all rows.
class TRowHeights {
public:
  // All rows DefaultHeight; the old heights are dropped.
  void Reset(int32_t Count, int32_t DefaultHeight);
  // Keeps the heights of the rows that stay; new rows get DefaultHeight.
  void SetCount(int32_t Count, int32_t DefaultHeight);
  int32_t Count() const { return FCount; }
  int32_t Height(int32_t Row) const;
  void SetHeight(int32_t Row, int32_t Height); // negative counts as 0
  // Sum of the heights of the rows before Row (Row may equal Count).
  int64_t Offset(int32_t Row) const;
  int64_t Total() const { return Offset(FCount); }
  // The row whose span holds Y (0 <= Y < Total), rows of height 0 skipped;
  // Count when Y lies at or beyond the total, -1 for a negative Y.
  int32_t RowAt(int64_t Y) const;

private:
  int32_t FCount = 0;
  std::vector<int32_t> FHeights;
  std::vector<int64_t> FTree; // Fenwick tree, 1-based
  void Add(int32_t Row, int64_t Delta);
};
