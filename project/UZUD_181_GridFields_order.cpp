// Install order: the install-order cell and its ordering, group and folder
// install indexes, duplicate-output blocks, folder-tree marks, the setup
// groups and types of older projects.
#include "project/UZUD_181_GridFields_order.h"

#include <cstring>

namespace {
inline void ReadCell(const void* P, TInstallOrderCell& C) { std::memcpy(C.W, P, sizeof C.W); }

// Pairwise rule for the group and folder indexes: a positive value goes
// before zero or a negative one; two positive ones ascend; two non-positive
// ones are equal.
int32_t CompareIndex(uint32_t A, uint32_t B) {
  int32_t a = int32_t(A), b = int32_t(B);
  if (a > 0 && b > 0) return a < b ? -1 : (a > b ? 1 : 0);
  if (a > 0) return -1;
  if (b > 0) return 1;
  return 0;
}

int32_t CompareSecondary(uint32_t A3, uint32_t B3, uint32_t FA, uint32_t FB) {
  const bool la = (FA & 0x4) != 0, lb = (FB & 0x4) != 0;
  if (la != lb) return la ? 1 : -1;
  uint32_t a = A3 & 0x0FFFFFFF, b = B3 & 0x0FFFFFFF;
  int32_t r;
  if (a == b)
    r = 0;
  else if (a == 0)
    r = 1; // zero goes after a number
  else if (b == 0)
    r = -1;
  else
    r = a < b ? -1 : 1;
  return la && lb ? -r : r;
}
} // namespace

int32_t InstallOrderCompare(const void* KeyA, const void* KeyB, int32_t, uint32_t, int32_t) {
  TInstallOrderCell a, b;
  ReadCell(KeyA, a);
  ReadCell(KeyB, b);
  const uint32_t oa = a.W[0] & 0x0FFFFFFF, ob = b.W[0] & 0x0FFFFFFF;
  if (oa != ob) return oa < ob ? -1 : 1;
  const uint32_t fa = (a.W[3] & 0x0FFFFFFF) ? a.W[3] >> 28 : 0;
  const uint32_t fb = (b.W[3] & 0x0FFFFFFF) ? b.W[3] >> 28 : 0;
  const bool ea = (fa & 0x8) != 0, eb = (fb & 0x8) != 0;
  if (ea && eb) return CompareSecondary(a.W[3], b.W[3], fa, fb);
  if (ea) return (fa & 0x4) ? 1 : -1;
  if (eb) return (fb & 0x4) ? -1 : 1;
  const bool folderFirst = (a.W[0] & 0x80000000u) && (b.W[0] & 0x80000000u);
  const int first = folderFirst ? 2 : 1, second = folderFirst ? 1 : 2;
  if (int32_t r = CompareIndex(a.W[first], b.W[first])) return r;
  if (int32_t r = CompareIndex(a.W[second], b.W[second])) return r;
  return CompareSecondary(a.W[3], b.W[3], fa, fb);
}

int32_t GetInstallOrder(const void* Cell) {
  if (!Cell) return 0;
  TInstallOrderCell c;
  ReadCell(Cell, c);
  return int32_t(c.W[0]);
}

void SetInstallOrder(void* Cell, int32_t Value) {
  if (Cell) std::memcpy(Cell, &Value, 4);
}

int32_t GetInstallOrderWord(const void* Cell, int32_t Word) {
  if (!Cell || Word < 0 || Word > 3) return 0;
  TInstallOrderCell c;
  ReadCell(Cell, c);
  return int32_t(c.W[Word]);
}

void SetInstallOrderWord(void* Cell, int32_t Word, int32_t Value) {
  if (Cell && Word >= 0 && Word <= 3) std::memcpy(static_cast<uint8_t*>(Cell) + 4 * Word, &Value, 4);
}
