#pragma once
// What the project model asks of the program around it: the main form's
// modified mark, the progress window, message boxes and questions, and the
// main window's project-wide helpers. The builder fills these in; without
// it (tests, tools) the headless defaults apply: progress does nothing and
// questions are answered from a settable policy.
#include <functional>

#include "text/strings.h"

struct TProjectHost {
  // The main form's SetModified: the project has unsaved changes.
  std::function<void()> SetModified;
};

// The host of this process; starts with the headless defaults.
extern TProjectHost ProjectHost;

// Puts the headless defaults back (tests call it between cases).
void ResetProjectHost();
