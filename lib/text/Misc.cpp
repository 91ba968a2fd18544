/*
 * Does 32-bit arithmetic that raises an exception rather than wrap, and builds range, span and
 * scaling calculations on it. Sums and products are formed in 64 bits and narrowed through
 * CheckedInt32, which throws before a result is stored. The quotient functions share DivModInt,
 * and the rounding ones then step its quotient by the sign of the remainder. AlignSpan and
 * PlaceSpan both get a raw position from PlaceAgainst and then correct it, by clipping in the
 * first and by flipping, shifting or clipping in the second. No state is kept between calls.
 */
#include "text/Misc.h"

#include <cmath>

#include "text/Memory.h"

int32_t CheckedInt32(int64_t Value) {
  if (Value < INT32_MIN || Value > INT32_MAX) throw EIntOverflow();
  return static_cast<int32_t>(Value);
}

uint32_t SetFlagBits(uint32_t Flags, uint32_t Mask, bool State) {
  return State ? (Flags | Mask) : (Flags & ~Mask);
}

int64_t MulInPlace(int32_t& A, int32_t B) {
  // Widening one operand first makes the multiplication itself 64-bit, so 50000 * 50000 arrives
  // here as 2500000000 and can be tested.
  int64_t p = int64_t(A) * B;
  A = CheckedInt32(p);
  return p;
}

TDivMod DivModInt(int32_t A, int32_t B) {
  if (B == 0) EmmRaiseError(SmmBadParameter);
  // This quotient would be 2147483648, and in C++ the division itself is undefined, so it has to
  // be caught beforehand.
  if (A == INT32_MIN && B == -1) throw EIntOverflow();
  return {A / B, A % B};
}

int32_t DivOrDefault(int32_t A, int32_t B, int32_t Default) {
  return B == 0 ? Default : DivModInt(A, B).Quotient;
}

bool SafeDiv(int32_t A, int32_t B, TDivMod& Result) {
  if (B == 0) {
    Result = {0, 0};
    return false;
  }
  Result = DivModInt(A, B);
  return true;
}

int32_t StepBySign(int32_t A, int32_t S) {
  if (S == 0) return A;
  return CheckedAdd(A, S < 0 ? -1 : 1);
}

int32_t DivRoundAway(int32_t A, int32_t B) {
  if (B == 0) return 0;
  TDivMod d = DivModInt(A, B);
  // The remainder has the sign of the dividend: -7/2 is -3 rest -1 and steps to -4, but 7/-2 is -3
  // rest 1 and steps to -2.
  return StepBySign(d.Quotient, d.Remainder);
}

int32_t MulDivRoundAway(int32_t A, int32_t B, int32_t C) {
  // The product alone must fit 32 bits, even where the final quotient would: 65536 * 65536 / 3
  // raises.
  return DivRoundAway(CheckedMul(A, B), C);
}

// The bounds may come in either order. Wrapping lands on the opposite bound and not at a distance
// from it: in 0..10 with mode 4, 25 becomes 0 and -7 becomes 10.
int32_t ClampOrWrap(uint32_t Mode, int32_t Bound1, int32_t Bound2, int32_t& Value) {
  int32_t lo = MinInt(Bound1, Bound2), hi = MaxInt(Bound1, Bound2);
  if (Value >= lo && Value <= hi) return Value;
  if (Value < lo)
    Value = (Mode & 6) ? hi : lo;
  else
    Value = (Mode & 5) ? lo : hi;
  return Value;
}

bool AbsInPlace(int32_t& A) {
  if (A >= 0) return false;
  A = CheckedInt32(-int64_t(A));
  return true;
}

namespace {

// Step 3 of the span placement, shared by AlignSpan and PlaceSpan.
void PlaceAgainst(int32_t Size, int32_t Offset, int32_t Lo, int32_t Hi, uint16_t Mode,
                  int32_t& Start, int32_t& End) {
  if (Mode & spanCentre) {
    // A centred span ignores Offset. The halved gap is truncated toward zero, so a span wider than
    // its range sticks out unevenly.
    Start = CheckedInt32(Lo + (int64_t(Hi) - Lo - Size) / 2);
    End = CheckedAdd(Start, Size);
    return;
  }
  // For size 10 in 0..100 the four cases give 0..10, -10..0, 90..100 and 100..110.
  switch (Mode & (spanHigh | spanOutside)) {
  case 0: Start = Lo, End = CheckedAdd(Lo, Size); break;
  case spanOutside: End = Lo, Start = CheckedSub(Lo, Size); break;
  case spanHigh: End = Hi, Start = CheckedSub(Hi, Size); break;
  default: Start = Hi, End = CheckedAdd(Hi, Size); break;
  }
  int64_t off = ((Mode & spanNegOffset) && (Mode & spanHigh)) ? -int64_t(Offset) : Offset;
  Start = CheckedInt32(Start + off);
  End = CheckedInt32(End + off);
}

int64_t Overshoot(int32_t Start, int32_t End, int32_t WinLo, int32_t WinHi) {
  // A start before the window is measured first, and the end counts only otherwise.
  return Start < WinLo ? int64_t(WinLo) - Start : int64_t(End) - WinHi;
}

} // namespace

uint8_t AlignSpan(int32_t Size, int32_t Offset, int32_t Lo, int32_t Hi, int32_t& Start,
                  int32_t& End, uint16_t Mode) {
  AbsInPlace(Size);
  if (Hi < Lo) {
    if (!(Mode & spanSwapBounds)) {
      Start = End = 0;
      return 1;
    }
    SwapValues(Lo, Hi);
  }
  uint8_t status = 0;
  // Working on locals keeps the caller's Start and End unchanged when the placement raises an
  // overflow.
  int32_t s, e;
  PlaceAgainst(Size, Offset, Lo, Hi, Mode, s, e);
  if ((Mode & spanClipLow) && s < Lo) {
    s = Lo;
    // A span wholly below Lo collapses to an empty one at Lo: -15..-5 becomes 0..0 when Lo is 0.
    if (e < s) e = s;
    status = 2;
  }
  if ((Mode & spanClipHigh) && e > Hi) {
    e = Hi;
    if (s > e) s = e;
    status = 2;
  }
  Start = s;
  End = e;
  return status;
}

uint8_t PlaceSpan(int32_t Size, int32_t Offset, int32_t AnchorLo, int32_t AnchorHi, int32_t WinLo,
                  int32_t WinHi, int32_t& Start, int32_t& End, uint16_t Mode) {
  AbsInPlace(Size);
  if (WinHi < WinLo || AnchorHi < AnchorLo) {
    if (!(Mode & spanSwapBounds)) {
      Start = End = 0;
      return 1;
    }
    if (WinHi < WinLo) SwapValues(WinLo, WinHi);
    if (AnchorHi < AnchorLo) SwapValues(AnchorLo, AnchorHi);
  }
  uint8_t status = 0;
  int64_t width = int64_t(WinHi) - WinLo;
  if (Size > width) {
    // Once Size is no wider than the window, the shift at the end can bring both ends inside.
    Size = static_cast<int32_t>(width);
    status = 2;
  }
  int32_t s, e;
  PlaceAgainst(Size, Offset, AnchorLo, AnchorHi, Mode, s, e);
  auto fits = [&](int32_t a, int32_t b) { return a >= WinLo && b <= WinHi; };
  if (!fits(s, e)) {
    if (!(Mode & spanCentre)) {
      uint16_t flipped = Mode;
      if (Mode & spanClipLow) flipped ^= spanOutside;
      if (Mode & spanClipHigh) flipped ^= spanHigh;
      int32_t s2, e2;
      PlaceAgainst(Size, Offset, AnchorLo, AnchorHi, flipped, s2, e2);
      // The flipped side wins if it fits or sticks out strictly less; on a tie the requested side
      // stays.
      if (fits(s2, e2) || Overshoot(s2, e2, WinLo, WinHi) < Overshoot(s, e, WinLo, WinHi)) {
        s = s2;
        e = e2;
      }
    }
    if (!fits(s, e)) {
      if (Mode & spanClipWindow) {
        if (s < WinLo) {
          s = WinLo;
          if (e < s) e = s;
        }
        if (e > WinHi) {
          e = WinHi;
          if (s > e) s = e;
        }
        status = 2;
      } else if (s < WinLo) {
        // The length is taken from the old s, so e must be set before s is overwritten.
        e = CheckedInt32(int64_t(WinLo) + (int64_t(e) - s));
        s = WinLo;
      } else {
        s = CheckedInt32(int64_t(WinHi) - (int64_t(e) - s));
        e = WinHi;
      }
    }
  }
  Start = s;
  End = e;
  return status;
}

void ClampSpan(int32_t Start, int32_t Count, int32_t Min, int32_t Max, int32_t& First,
               int32_t& Last) {
  First = Last = -1;
  if (Min < 0 || Max < 0 || Count == 0) return;
  if (Start < 0) Start = Max;
  // In 64 bits a large Start plus Count cannot wrap before it is cut to Max.
  int64_t last = Count < 0 ? int64_t(Max) : int64_t(Start) + Count - 1;
  if (last > Max) last = Max;
  int32_t first = Start < Min ? Min : Start;
  if (first > last) return;
  First = first;
  Last = static_cast<int32_t>(last);
}

int32_t ScaleByBase(int64_t Value, int64_t Base, int64_t& IntPart, int32_t& Fraction,
                    int32_t Digits) {
  // Dividing by 1 would never bring the value below the base, and the loop would not end.
  if (Base <= 1) {
    IntPart = Value;
    Fraction = 0;
    return 0;
  }
  bool negative = Value < 0;
  // The sign is dropped in floating point because the magnitude of INT64_MIN has no int64_t.
  long double x = std::fabs(static_cast<long double>(Value));
  int32_t count = 0;
  while (x >= static_cast<long double>(Base)) {
    x /= static_cast<long double>(Base);
    ++count;
  }
  long double ip = std::floor(x);
  IntPart = negative ? -static_cast<int64_t>(ip) : static_cast<int64_t>(ip);
  int32_t scale = 1;
  // Nine digits are the limit, as 10^9 is the largest power of ten that fits the 32-bit scale.
  for (int32_t i = 0; i < Digits && i < 9; ++i) scale *= 10;
  Fraction = Digits > 0 ? static_cast<int32_t>(std::floor((x - ip) * scale)) : 0;
  return count;
}
