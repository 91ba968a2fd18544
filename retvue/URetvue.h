// The exit-code tool's window: the user types a number, and the process
// ends with it as its exit code.
#pragma once

#include <cstdint>

#include "uninstaller/wnd/WndFw.h"

// The code the process ends with; 0 until a window stored one.
extern int32_t RetvueExitCode;

class TWnd_Main_Test : public TWnd_Main {
public:
  void* Reserved = nullptr;
  TWnd_Edit* Edit = nullptr;
};

// The typed text as an exit code: trimmed, "TRUE" -1 and "FALSE" 0 in any
// case, a whole number with signs, anything else 0.
int32_t TypedTextToCode(const Str& Text);
// The main window's close query: stores the edit field's number as the
// exit code and lets the window close.
bool StoreTypedResult(TWnd& Window);
// Sets the exit code to 0, builds and shows the window; its handle.
HWND RunRetvueWindow();
// The program: start-up, the message loop, then the end of the process
// with the stored code.
[[noreturn]] void RetvueMain();
