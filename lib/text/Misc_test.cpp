// Integer, span and unit-scaling helpers.
#include "text/Misc.h"

#include <gtest/gtest.h>

#include "text/Matut.h"
#include "text/Memory.h"

TEST(MiscArithmetic, QuotientsAndProducts) {
  struct {
    int32_t a, b, roundAway;
  } divs[] = {{7, 2, 4}, {-7, 2, -4}, {6, 2, 3}, {7, -2, -2}, {-7, -2, 2}, {5, 0, 0}, {0, 3, 0}};
  for (auto& d : divs) EXPECT_EQ(DivRoundAway(d.a, d.b), d.roundAway) << d.a << "/" << d.b;
  // 15/4 is 3 rest 3, so the quotient steps up to 4.
  EXPECT_EQ(MulDivRoundAway(3, 5, 4), 4);
  EXPECT_EQ(MulDivRoundAway(3, 5, 0), 0);
  EXPECT_THROW(MulDivRoundAway(65536, 65536, 3), EIntOverflow);
  EXPECT_THROW(DivRoundAway(INT32_MIN, -1), EIntOverflow);

  TDivMod q = DivModInt(-7, 2);
  // Truncation toward zero gives -7 = -3 * 2 - 1; rounding down would give -4 and a remainder of
  // 1.
  EXPECT_EQ(q.Quotient, -3);
  EXPECT_EQ(q.Remainder, -1);
  q = DivModInt(7, -2);
  EXPECT_EQ(q.Quotient, -3);
  EXPECT_EQ(q.Remainder, 1);
  EXPECT_THROW(DivModInt(1, 0), EmmError);
  EXPECT_FALSE(SafeDiv(1, 0, q));
  // The failed division must overwrite the result of the earlier call, so no old quotient is left
  // to be taken for a new one.
  EXPECT_EQ(q.Quotient, 0);
  EXPECT_TRUE(SafeDiv(9, 4, q));
  EXPECT_EQ(q.Remainder, 1);
  EXPECT_EQ(DivOrDefault(5, 0, 9), 9);
  // Unlike DivRoundAway this truncates: 9/2 stays 4.
  EXPECT_EQ(DivOrDefault(9, 2, 0), 4);

  int32_t a = -3;
  EXPECT_EQ(MulInPlace(a, 4), -12);
  EXPECT_EQ(a, -12);
  a = 50000;
  EXPECT_THROW(MulInPlace(a, 50000), EIntOverflow); // never wraps
  // The exception comes before the assignment, so the operand still has its old value.
  EXPECT_EQ(a, 50000);

  // Only the sign of the second argument counts: -9 moves the value by one, not by nine.
  EXPECT_EQ(StepBySign(5, -9), 4);
  EXPECT_EQ(StepBySign(5, 0), 5);
  EXPECT_THROW(StepBySign(INT32_MAX, 1), EIntOverflow);
  a = -5;
  EXPECT_TRUE(AbsInPlace(a));
  EXPECT_EQ(a, 5);
  // The result tells whether the sign was changed, so a value that is already positive gives
  // false.
  EXPECT_FALSE(AbsInPlace(a));
  a = INT32_MIN;
  // The magnitude of INT32_MIN is one more than INT32_MAX.
  EXPECT_THROW(AbsInPlace(a), EIntOverflow);
  EXPECT_THROW(CheckedAdd(INT32_MAX, 1), EIntOverflow);
  EXPECT_THROW(CheckedSub(INT32_MIN, 1), EIntOverflow);
  EXPECT_EQ(SetFlagBits(0x0F, 0x3, false), 0x0Cu);
  EXPECT_EQ(SetFlagBits(0x10, 0x3, true), 0x13u);
}

// The rows give the mode, two bounds in either order, the input and the result. Modes 1 and 2 wrap
// at one end and clamp at the other: with 0..10, mode 1 sends 11 to 0 but holds -1 at 0.
TEST(MiscArithmetic, ClampOrWrap) {
  struct {
    uint32_t mode;
    int32_t b1, b2, value, want;
  } cases[] = {
      {0, 10, 0, -1, 0}, {0, 0, 10, 11, 10}, {4, 0, 10, -1, 10}, {4, 10, 0, 11, 0},
      {1, 0, 10, 11, 0}, {1, 0, 10, -1, 0},  {2, 0, 10, -1, 10}, {2, 0, 10, 11, 10},
      {4, 10, 0, 5, 5},  {0, 3, 3, 9, 3},
  };
  for (auto& c : cases) {
    int32_t v = c.value;
    EXPECT_EQ(ClampOrWrap(c.mode, c.b1, c.b2, v), c.want) << c.mode << " " << c.value;
    EXPECT_EQ(v, c.want);
  }
}

TEST(MiscSpans, AlignSpan) {
  // Modes are sums of the span bits: 0x41 takes the high edge and subtracts the offset, giving
  // 85..95 for offset 5, while 0x01 alone adds it and gives 95..105. With 0x0C both ends are
  // clipped, so 0..10 in a range of 0..5 ends as 0..5 with status 2.
  struct {
    int32_t size, offset, lo, hi;
    uint16_t mode;
    int32_t status, start, end;
  } cases[] = {
      {10, 0, 0, 100, 0, 0, 0, 10},         {10, 5, 0, 100, 0, 0, 5, 15},
      {10, 0, 0, 100, 0x01, 0, 90, 100},    {10, 5, 0, 100, 0x41, 0, 85, 95},
      {10, 5, 0, 100, 0x01, 0, 95, 105},    {10, 0, 0, 100, 0x10, 0, -10, 0},
      {10, 0, 0, 100, 0x11, 0, 100, 110},   {10, 0, 0, 100, 0x02, 0, 45, 55},
      {11, 9, 0, 100, 0x02, 0, 44, 55},     {21, 0, 0, 10, 0x02, 0, -5, 16}, // truncated toward 0
      {-10, 0, 0, 100, 0, 0, 0, 10},        {10, 0, 100, 0, 0, 1, 0, 0},
      {10, 0, 100, 0, 0x20, 0, 0, 10},      {10, 0, 0, 100, 0x14, 2, 0, 0},
      {10, 95, 0, 100, 0x08, 2, 95, 100},   {10, 0, 0, 5, 0x0C, 2, 0, 5},
      {10, 200, 0, 100, 0x08, 2, 100, 100},
  };
  for (auto& c : cases) {
    // The preset -99 appears in no expected result, so a call that failed to write its outputs
    // would show, also for bad bounds.
    int32_t s = -99, e = -99;
    EXPECT_EQ(AlignSpan(c.size, c.offset, c.lo, c.hi, s, e, c.mode), c.status)
        << "mode " << c.mode << " size " << c.size;
    EXPECT_EQ(s, c.start) << "mode " << c.mode << " size " << c.size;
    EXPECT_EQ(e, c.end) << "mode " << c.mode << " size " << c.size;
  }
  int32_t s, e;
  // Outside the high edge the span starts at INT32_MAX, and adding its size of 10 leaves the
  // 32-bit range.
  EXPECT_THROW(AlignSpan(10, 0, INT32_MAX - 5, INT32_MAX, s, e, 0x11), EIntOverflow);
}

TEST(MiscSpans, PlaceSpanBesideAnAnchor) {
  // Anchor 100..120 in a window 0..200.
  struct {
    const char* what;
    int32_t size, alo, ahi, wlo, whi;
    uint16_t mode;
    int32_t status, start, end;
  } cases[] = {
      {"below, fits", 50, 100, 120, 0, 200, 0x19, 0, 120, 170},
      {"below fails, above fits", 90, 100, 120, 0, 200, 0x19, 0, 10, 100},
      {"neither: smaller overshoot, shifted", 150, 100, 120, 0, 200, 0x19, 0, 0, 150},
      {"neither: clipped", 150, 100, 120, 0, 200, 0x99, 2, 0, 100},
      {"no flip allowed: shifted", 90, 100, 120, 0, 200, 0x11, 0, 110, 200},
      {"wider than the window", 300, 100, 120, 0, 200, 0x11, 2, 0, 200},
      {"wider, before the anchor", 300, 100, 120, 0, 200, 0x10, 2, 0, 200},
      {"bad window", 10, 100, 120, 200, 0, 0x11, 1, 0, 0},
      {"bad anchor", 10, 120, 100, 0, 200, 0x11, 1, 0, 0},
      {"swapped anchor", 50, 120, 100, 0, 200, 0x31, 0, 120, 170},
      {"centred and shifted", 60, 0, 10, 0, 200, 0x02, 0, 0, 60},
  };
  for (auto& c : cases) {
    int32_t s = -99, e = -99;
    EXPECT_EQ(PlaceSpan(c.size, 0, c.alo, c.ahi, c.wlo, c.whi, s, e, c.mode), c.status) << c.what;
    EXPECT_EQ(s, c.start) << c.what;
    EXPECT_EQ(e, c.end) << c.what;
  }
}

TEST(MiscSpans, ClampSpan) {
  // A negative start stands for the maximum and a negative count for everything up to it. Start 5
  // with count 2 covers 5..6, of which a minimum of 6 leaves 6..6. The last row would wrap if
  // start and count were added in 32 bits.
  struct {
    int32_t start, count, min, max, first, last;
  } cases[] = {
      {-1, 1, 0, 9, 9, 9},
      {2, 3, 0, 9, 2, 4},
      {8, 5, 0, 9, 8, 9},
      {2, -1, 0, 9, 2, 9},
      {-5, 3, 0, 9, 9, 9},
      {0, 0, 0, 9, -1, -1},
      {0, 5, -1, 9, -1, -1},
      {0, 5, 0, -1, -1, -1},
      {5, 2, 6, 9, 6, 6},
      {2, 2, 5, 9, -1, -1},
      {INT32_MAX - 1, INT32_MAX, 0, INT32_MAX, INT32_MAX - 1, INT32_MAX},
  };
  for (auto& c : cases) {
    // The preset 7 shows that -1 is really written when nothing remains.
    int32_t f = 7, l = 7;
    ClampSpan(c.start, c.count, c.min, c.max, f, l);
    EXPECT_EQ(f, c.first) << c.start << "," << c.count;
    EXPECT_EQ(l, c.last) << c.start << "," << c.count;
  }
}

TEST(MiscScaling, ScaleByBase) {
  // 1572864 is 1.5 * 1024 * 1024, so two divisions leave 1 and the fraction 50. INT64_MIN is -8 *
  // 1024^6, which gives count 6 and -8. The fraction carries no sign, and with one digit the half
  // reads 5.
  struct {
    int64_t value, base;
    int32_t digits, count;
    int64_t intPart;
    int32_t fraction;
  } cases[] = {
      {1536, 1024, 2, 1, 1, 50},       {-1536, 1024, 2, 1, -1, 50},
      {500, 1024, 2, 0, 500, 0},       {1572864, 1024, 2, 2, 1, 50},
      {1536, 1, 2, 0, 1536, 0},        {1536, 1024, 1, 1, 1, 5},
      {INT64_MIN, 1024, 2, 6, -8, 0},  {1023, 1024, 2, 0, 1023, 0},
      {1048575, 1024, 2, 1, 1023, 99}, // 1023.999: truncated, never rounded up
  };
  for (auto& c : cases) {
    int64_t ip = -1;
    int32_t fr = -1;
    EXPECT_EQ(ScaleByBase(c.value, c.base, ip, fr, c.digits), c.count) << c.value;
    EXPECT_EQ(ip, c.intPart) << c.value;
    EXPECT_EQ(fr, c.fraction) << c.value;
  }
}

TEST(MatutScaling, RealsAndUnitSteps) {
  // The comparison has a tolerance: 0.99998 counts as below 1, but 0.999995 is close enough to
  // count as equal.
  EXPECT_TRUE(RealBelow(0.99998, 1));
  EXPECT_FALSE(RealBelow(0.999995, 1));
  EXPECT_TRUE(RealAtLeast(0.999995, 1));
  EXPECT_FALSE(RealAtLeast(0.99998, 1));
  EXPECT_EQ(MaxReal(1.5, -2), 1.5);
  double x = -2.5;
  EXPECT_TRUE(AbsRealInPlace(x));
  EXPECT_EQ(x, 2.5);

  const int32_t bytes[] = {1, 1024, 1024, 1024}; // b, Kb, Mb, Gb
  // A step uses the factor of the unit it arrives at. From seconds, index 2, going up to minutes
  // divides by 60, and going down to ms multiplies by the 1000 at index 1, so 0.0015 s becomes 1.5
  // ms.
  const int32_t seconds[] = {1000, 1000, 1, 60}; // us, ms, s, min
  struct {
    const int32_t* f;
    double value;
    int32_t min, unit, max;
    double wantValue;
    int32_t wantUnit;
  } cases[] = {
      {bytes, 1536, 0, 0, 3, 1.5, 1},
      {bytes, -1536, 0, 0, 3, -1.5, 1},
      {bytes, 1e12, 0, 0, 10, 1e12 / 1073741824.0, 3}, // max index beyond the table
      {bytes, 1023, 0, 0, 3, 1023, 0},
      {bytes, 0, 0, 0, 3, 0, 0},
      {seconds, 0.0015, 0, 2, 3, 1.5, 1},
      {seconds, 0.0000001, 0, 2, 3, 0.1, 0}, // stops at the smallest unit
      {seconds, 90, 0, 2, 3, 1.5, 3},
      {seconds, 90, 0, 2, 2, 90, 2},
  };
  for (auto& c : cases) {
    double v = c.value;
    EXPECT_EQ(ScaleToUnit(v, c.min, c.unit, c.max, std::span<const int32_t>(c.f, 4)), c.wantUnit)
        << c.value;
    // The tolerance grows with the expected value; the added 1 keeps it above zero when 0 is
    // expected.
    EXPECT_NEAR(v, c.wantValue, 1e-9 * (c.wantValue < 0 ? -c.wantValue : c.wantValue + 1));
  }
  double v = 5;
  // An empty factor table or a negative lowest index gives back the starting unit and leaves the
  // value alone.
  EXPECT_EQ(ScaleToUnit(v, 0, 2, 3, {}), 2);
  EXPECT_EQ(ScaleToUnit(v, -1, 2, 3, std::span<const int32_t>(bytes, 4)), 2);
  EXPECT_EQ(v, 5);
}
