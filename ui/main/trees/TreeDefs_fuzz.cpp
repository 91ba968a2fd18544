// Definition texts from outside: parse, build the parent links both ways
// and merge states between two parsed tables.
#include <cstdint>

#include "UZUD_181_TreeTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  size_t half = size / 2;
  Str a(data + 1, int32_t(half > 0 ? half - 1 : 0));
  Str b(data + half, int32_t(size - half));
  auto ta = CreateTreeDefinitionTable();
  auto tb = CreateTreeDefinitionTable();
  ParseTreeDefinition(*ta, a);
  ParseTreeDefinition(*tb, b);
  TTreeLinks L = BuildTreeLinks(*ta, (data[0] & 1) != 0);
  if (L.Order.size() != size_t(ta->RowCount())) __builtin_trap();
  ComputeTreeLinks(*tb, (data[0] & 2) != 0);
  int32_t key = data[0] % TreeColumnCount;
  MergeNodeStates(*ta, *tb, key, (data[0] & 4) ? tcNodeId : -1, (data[0] & 8) ? tcFGL : -1,
                  (data[0] & 16) != 0);
  auto lines = TreeTableFromLines(*ta, b, a);
  (void)lines;
  return 0;
}
