// The expression evaluator on outside texts, with and without a callback.
#include <cstdint>

#include "text/Strut.h"

namespace {
uint32_t Bits(const Str&, Str& part, const TExprMatch& m, uint32_t, int32_t, TStrArray& values,
              void* user) {
  // The state lives behind user, so the same input repeats the same run of answers.
  uint32_t b = *static_cast<uint32_t*>(user);
  *static_cast<uint32_t*>(user) = b * 1103515245u + 12345u;
  // A negative Position marks the call on the whole text, whose part is left alone; for a
  // bracketed part bit 8 decides whether it is parked as a token.
  if (m.Position >= 0 && (b & 0x100)) {
    Str token;
    AddValueToken(part, values, token);
    part = token;
  }
  return (b >> 4) & 7;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // data[1] is read below, so two bytes are the least; it also opens the text.
  if (size < 2 || size > 4096) return 0;
  uint32_t flags = data[0] & 0x1F;
  Str text(data + 1, static_cast<int32_t>(size - 1));
  Str t1 = text;
  EvaluateExpression(t1, 0, -7, flags & ~0x10u, Str(), nullptr, nullptr, nullptr);
  Str t2 = text;
  uint32_t seed = data[0];
  EvaluateExpression(t2, data[1] % 8, 0, flags, Str("n"), Bits, &seed, BoolStrTable);
  HasStringComparison(text);
  int32_t st;
  TextToValue(text, 0, data[0] & 7, BoolStrTable, 0, st);
  double d;
  StrToFloatDot(text, d, 0);
  return 0;
}
