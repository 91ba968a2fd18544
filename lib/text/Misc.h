// Integer helpers: flag words, guarded arithmetic, clamping with wrap-around,
// the one-dimensional placement of spans, index-range clipping and the
// scaling of 64-bit counts by a base.
//
// Arithmetic that could leave the 32-bit range raises EIntOverflow instead
// of wrapping.
#pragma once

#include <cstdint>

#include "text/Exceptions.h"

// ---- Guarded arithmetic used throughout the library ----

// Narrows a 64-bit result to 32 bits; EIntOverflow when it does not fit.
int32_t CheckedInt32(int64_t Value);
inline int32_t CheckedAdd(int32_t A, int32_t B) {
  return CheckedInt32(int64_t(A) + B);
}
inline int32_t CheckedSub(int32_t A, int32_t B) {
  return CheckedInt32(int64_t(A) - B);
}
inline int32_t CheckedMul(int32_t A, int32_t B) {
  return CheckedInt32(int64_t(A) * B);
}

// ---- Flag words, products and quotients ----

uint32_t SetFlagBits(uint32_t Flags, uint32_t Mask, bool State);
// A becomes the product; the full 64-bit product is returned. A product that
// does not fit 32 bits raises EIntOverflow and leaves A unchanged.
int64_t MulInPlace(int32_t& A, int32_t B);

struct TDivMod {
  int32_t Quotient;  // truncated toward zero
  int32_t Remainder; // sign of the dividend
};
// B = 0 raises EmmError ("Bad Parameter!"); INT32_MIN / -1 raises EIntOverflow.
TDivMod DivModInt(int32_t A, int32_t B);
int32_t DivOrDefault(int32_t A, int32_t B, int32_t Default);
// False (and a zero result) when B = 0.
bool SafeDiv(int32_t A, int32_t B, TDivMod& Result);
int32_t StepBySign(int32_t A, int32_t S);
// Truncated quotient stepped away from zero by the sign of the remainder:
// 7/2 = 4, -7/2 = -4, 7/-2 = -2; 0 when B = 0.
int32_t DivRoundAway(int32_t A, int32_t B);
int32_t MulDivRoundAway(int32_t A, int32_t B, int32_t C);

// ---- Ranges, minimum, maximum ----

// Mode: 0 clamps, 1 wraps past the top, 2 past the bottom, 4 both ways.
int32_t ClampOrWrap(uint32_t Mode, int32_t Bound1, int32_t Bound2, int32_t& Value);
inline bool InRange(int32_t Value, int32_t Lo, int32_t Hi) {
  return Lo <= Value && Value <= Hi;
}
inline int32_t MinInt(int32_t A, int32_t B) {
  return A < B ? A : B;
}
inline int32_t MaxInt(int32_t A, int32_t B) {
  return A > B ? A : B;
}
inline void SwapValues(int32_t& A, int32_t& B) {
  int32_t t = A;
  A = B;
  B = t;
}
bool AbsInPlace(int32_t& A);

// ---- Spans ----

// Mode bits of AlignSpan and PlaceSpan.
enum : uint16_t {
  spanHigh = 0x01,     // against the high edge
  spanCentre = 0x02,   // centred
  spanClipLow = 0x04,  // AlignSpan: clip at Lo; PlaceSpan: may flip the outside bit
  spanClipHigh = 0x08, // AlignSpan: clip at Hi; PlaceSpan: may flip the high bit
  spanOutside = 0x10,  // outside the range
  spanSwapBounds = 0x20,
  spanNegOffset = 0x40, // with spanHigh: the offset is subtracted
  spanClipWindow = 0x80 // PlaceSpan: clip instead of shifting into the window
};

// Status: 0 placed, 1 bad bounds, 2 clipped.
uint8_t AlignSpan(int32_t Size, int32_t Offset, int32_t Lo, int32_t Hi, int32_t& Start,
                  int32_t& End, uint16_t Mode);
uint8_t PlaceSpan(int32_t Size, int32_t Offset, int32_t AnchorLo, int32_t AnchorHi, int32_t WinLo,
                  int32_t WinHi, int32_t& Start, int32_t& End, uint16_t Mode);
// Clips Start..Start+Count-1 to Min..Max; -1, -1 when nothing remains.
void ClampSpan(int32_t Start, int32_t Count, int32_t Min, int32_t Max, int32_t& First,
               int32_t& Last);

// Divides |Value| by Base while it is at least Base; returns how often.
int32_t ScaleByBase(int64_t Value, int64_t Base, int64_t& IntPart, int32_t& Fraction,
                    int32_t Digits);
