// The tear-down the item-dialog tests share: no idle step is left to run,
// the grids' deferred controls are freed and no dialog is left open.
#pragma once

#include <gtest/gtest.h>

#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/VclTest.h"

namespace DialogTest {

inline void CloseItemDialogs() {
  Application->OnIdle = nullptr;
  VclTest::Pump();
  FreeDeferredGridControls();
  EXPECT_EQ(ItemDialogCount(), 0);
}

} // namespace DialogTest
