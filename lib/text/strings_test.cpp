#include "text/strings.h"

#include <gtest/gtest.h>

ZSTR_CONST(HelloConst, "hello")

TEST(StrCore, SetStrLengthOfConstantCopies) {
  Str c = HelloConst();
  EXPECT_TRUE(c.IsConst());
  SetStrLength(c, 2);
  EXPECT_EQ(c, "he");
  EXPECT_EQ(c.RefCount(), 1);
  EXPECT_EQ(HelloConst(), "hello");
  Str d = HelloConst();
  SetStrLength(d, 0);
  EXPECT_TRUE(d.Empty());
  EXPECT_EQ(HelloConst().RefCount(), -1);
}
