/*
 * Registers nine window messages by name and stores each id in the variable at the same index, so
 * Targets must follow the order of ConstMessageNames.
 */
#include <windows.h>

#include "project/utils/UZUD_181_Const.h"

void RegisterConstMessages() {
  uint32_t* const Targets[9] = {
      &TreeUpdateMessage,    &GetFolderTreeMessage, &GetFolderInfoMessage,
      &EnableHeadersMessage, &UpdateBarBackMessage, &FindHeaderHelpMessage,
      &SplashCloseMessage,   &WndRedrawMessage,     &GetMainHandleMessage};
  for (int i = 0; i < 9; ++i) *Targets[i] = RegisterWindowMessageA(ConstMessageNames[i]);
}
