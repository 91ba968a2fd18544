/*
 * Steps a value through a factor table by its magnitude alone, multiplying towards smaller units
 * or dividing towards larger ones, and puts the sign back at the end.
 */
#include "text/Matut.h"

bool AbsRealInPlace(double& X) {
  // Written as a negated test so that NaN also returns false unchanged.
  if (!(X < 0)) return false;
  X = -X;
  return true;
}

int32_t ScaleToUnit(double& Value, int32_t MinIndex, int32_t UnitIndex, int32_t MaxIndex,
                    std::span<const int32_t> Factors) {
  int32_t n = static_cast<int32_t>(Factors.size());
  if (Value == 0 || Factors.empty() || MinIndex < 0 || UnitIndex < 0 || UnitIndex >= n)
    return UnitIndex;
  if (MaxIndex > n - 1) MaxIndex = n - 1;
  double x = Value;
  bool negative = AbsRealInPlace(x);
  if (RealBelow(x, 1)) {
    while (UnitIndex > MinIndex && RealBelow(x, 1)) {
      --UnitIndex;
      x *= Factors[UnitIndex];
    }
  } else {
    // The tolerance lets 999.999995 pass a factor of 1000, so it moves up instead of rounding to
    // 1000 in the smaller unit.
    while (UnitIndex < MaxIndex && RealAtLeast(x, Factors[UnitIndex + 1])) {
      ++UnitIndex;
      x /= Factors[UnitIndex];
    }
  }
  Value = negative ? -x : x;
  return UnitIndex;
}
