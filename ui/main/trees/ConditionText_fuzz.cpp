// Condition texts from project files: normalise, build the tree, write it
// back and read that again. Parentheses come in pairs and trees stay within
// the nesting limit.
#include <cstdint>
#include <string_view>

#include "UZUD_181_Conditions.h"

namespace {
int Balance(std::string_view s) {
  int b = 0;
  for (char c : s) b += c == '(' ? 1 : c == ')' ? -1 : 0;
  return b;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  Str text(data, int32_t(size));
  Str norm = text;
  NormalizeCondition(norm);
  if (Balance(norm.View()) != Balance(text.View())) __builtin_trap();
  auto t = ConditionTextToTable(nullptr, text, Str("P"));
  TTreeLinks L = ComputeTreeLinks(*t, false);
  for (int32_t r = 0; r < t->RowCount(); ++r) {
    int32_t depth = 0;
    for (int32_t p = r; p >= 0; p = L.Parent[size_t(p)])
      if (++depth > MaxConditionNesting + 1) __builtin_trap();
  }
  Str back;
  ConditionTableToText(*t, size & 1, back);
  auto t2 = ConditionTextToTable(t.get(), back, Str());
  auto list = ConditionListToTable(nullptr, text, nullptr, Str());
  Str l;
  ConditionTableToList(*list, nullptr, l);
  ConditionTableToList(*t2, nullptr, l);
  return 0;
}
