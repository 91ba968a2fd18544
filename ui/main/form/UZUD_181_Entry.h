// The builder's program entry: the units started in their order, the
// single-instance handshake, the main form, the message loop, then the
// forms freed and the units ended in reverse.
#pragma once

#include <windows.h>

#include <cstdint>

#include "project/utils/UZUD_181_Const.h"
#include "text/strings.h"

// SplashCloseMessage and GetMainHandleMessage (UZUD_181_Const.h) hold the
// ids of "RYT_SPLASHCLOSE" and "RYT_GETMAINHANDLE" from the entry's second
// step on.

// How long a running builder is given to answer the handshake.
constexpr uint32_t HandshakeTimeout = 5000;

// Another builder's main window from MainHandle, asked for its handle.
// A window that answers with anything else is none; one that does not
// answer in time (hung) counts as a running builder.
bool OtherBuilderRunning();
// MainHandle := Window (the key made when missing).
void RegisterMainHandle(HWND Window);
// MainHandle deleted, but only while it still names Window.
void WithdrawMainHandle(HWND Window);
// The stored handle, sign-extended as a 32-bit handle value is; null when
// missing.
HWND ReadMainHandle();

// The whole program; the process's exit code.
int32_t ProgramEntry();
