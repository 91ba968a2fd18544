// The token splitter and list operations on outside lists.
#include <cstdint>

#include "text/Strut.h"

// The input picks everything: byte 0 sets the delimiter length, the delimiter bytes follow, and
// the rest is halved into two lists. A broken rule ends in a trap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 16 * 1024) return 0;
  TTknInfo info;
  // dl is 1 to 3, so with at least 4 bytes rest cannot go below zero: 4 bytes and dl 3 leave two
  // empty lists.
  int dl = 1 + data[0] % 3;
  info.Delimiter = Str(data + 1, dl);
  uint32_t flags = data[1 + dl - 1] | (uint32_t(data[2]) << 8 & 0x0F00);
  size_t rest = size - 1 - dl;
  Str list(data + 1 + dl, static_cast<int32_t>(rest / 2));
  Str other(data + 1 + dl + rest / 2, static_cast<int32_t>(rest - rest / 2));

  int32_t count = GetTokenCount(list, flags, info);
  if (count < 1) __builtin_trap();
  TTokenItemPos pos;
  for (int32_t i : {0, 1, count - 1, count, -1}) {
    GetTokenItemPos(list, i, flags & 0x0C, info, pos);
    if (pos.Start > list.Length() || pos.CutStart + pos.CutLength > list.Length()) __builtin_trap();
    // Option 0x1 cuts from the list it is given, so each index works on fresh copies and list
    // stays whole.
    Str l2 = list, item;
    GetTokenItem(l2, item, i, flags & 0x100D, info);
    Str l3 = list, range;
    GetTokenItemRange(l3, i, 2, flags & 0x9, info, range);
  }
  Str l4 = list;
  AddTokenItem(l4, other, flags & 0x0FFE, info);
  SetTokenItem(l4, static_cast<int32_t>(data[3] % 8), other, info);
  ChangeTokenItem(l4, other, Str("x"), 0, info);
  Str r;
  MergeTokenLists(list, other, info, info, nullptr, nullptr, r);
  SubtractTokenList(list, other, info, info, nullptr, nullptr, r);
  IntersectTokenLists(list, other, info, info, nullptr, nullptr, r);
  if (list.Length() < 2048) {
    Str s = list;
    SortTokenItems(s, flags & 0x102, info);
    if (s.Length() != list.Length()) __builtin_trap();
    MoveTokenItem(s, 0, -1, 0, info);
  }
  int32_t p = 0;
  Str e;
  // p has to grow with every call, so Length() + 1 rounds are enough to reach the end.
  for (int guard = 0; p >= 0 && guard <= list.Length(); ++guard) {
    int32_t before = p;
    NextListElement(list, data[0] | (data[1] & 1 ? uint32_t(data[2]) << 8 : 0), p, '"', '(', ')',
                    e);
    if (p >= 0 && p <= before) __builtin_trap(); // the parser must move on
  }
  return 0;
}
