// Floating-point helpers with a fixed tolerance, and the stepping of a value
// through a table of unit factors (used by the number formatter with units).
#pragma once

#include <cstdint>
#include <span>

// The tolerance of RealBelow and RealAtLeast.
constexpr double RealTolerance = 0.00001;

bool AbsRealInPlace(double& X);
inline bool RealBelow(double A, double B) {
  return A < B - RealTolerance;
}
inline bool RealAtLeast(double A, double B) {
  return A > B - RealTolerance;
}
inline double MaxReal(double A, double B) {
  return A > B ? A : B;
}

// Moves Value, given in unit UnitIndex, to the unit in which its magnitude
// is at least 1 and below the next factor; returns the new unit index.
// Factors[i]: for units below the base unit how many of it make the next
// larger unit, above it how many of the next smaller unit it holds, 1 for
// the base unit. Indexes outside the table are never used.
int32_t ScaleToUnit(double& Value, int32_t MinIndex, int32_t UnitIndex, int32_t MaxIndex,
                    std::span<const int32_t> Factors);
