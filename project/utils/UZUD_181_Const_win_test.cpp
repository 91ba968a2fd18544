/*
 * Checks that start-up fills the nine message variables with the ids Windows gives for the names
 * in ConstMessageNames, index by index.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "project/utils/UZUD_181_Const.h"

TEST(BuilderConstWin, StartUpRegistersTheNineMessages) {
  InitUZUD_181_Const();
  const uint32_t ids[9] = {TreeUpdateMessage,    GetFolderTreeMessage, GetFolderInfoMessage,
                           EnableHeadersMessage, UpdateBarBackMessage, FindHeaderHelpMessage,
                           SplashCloseMessage,   WndRedrawMessage,     GetMainHandleMessage};
  for (int i = 0; i < 9; ++i) {
    // Registered messages live in 0xC000..0xFFFF; the same name gives the same id.
    EXPECT_GE(ids[i], 0xC000u) << ConstMessageNames[i];
    EXPECT_EQ(ids[i], RegisterWindowMessageA(ConstMessageNames[i])) << ConstMessageNames[i];
    // Comparing each id with the earlier ones covers every pair once; two equal names would share
    // an id and fail here.
    for (int j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]) << ConstMessageNames[i];
  }
  DoneUZUD_181_Const();
}
