// The builder's one start-up: the units started in their order, every
// services record, host, cell class, row routine and dialog registration
// bound, then the forms made and the main window's start-up run. The
// program, its window tests, its timing programs and the headless build all
// start the builder here, so that what a user reaches is what they reach.
// They differ only in what a person or the system would answer (message
// boxes, file dialogs, the clock, outside programs), which they set through
// the class library's dialogs service or through Answers below.
#pragma once

#include <functional>

#include "text/strings.h"

class TFormMain;

struct TBuilderStart {
  // The project opened at the end of the start-up (none: a new project).
  Str Project;
  // The program itself: the splash while the forms are made, the handshake
  // with a running builder and the main window published in the registry.
  // Otherwise the builder takes itself for a second instance and leaves
  // the settings key as it is.
  bool Program = false;
  // False: the services only, no form (a control or panel on its own, or
  // the headless build before it makes its forms).
  bool Forms = true;
  // Where the builder's data files lie (default: beside the program).
  Str DataFolder;
  // Runs once every record is reset and bound, before any form is made:
  // what a person or the system would answer.
  std::function<void()> Answers;
  // Runs once the project's item tables exist, before the forms are made.
  std::function<void()> Tables;
};

// Everything the builder binds and makes; the main form (null without
// forms, or when its start-up failed and told the user).
TFormMain* StartBuilder(const TBuilderStart& Start = {});
// The forms freed (the popup-menu form first, which shuts the main window
// down; the main form last), the project's tables and the per-start units
// ended and every record reset. Safe to call without a start.
void StopBuilder();
// The process-wide units, once at the end of the program.
void EndBuilderUnits();

// Every services record and host back to its defaults (each default is
// the real routine or none); StartBuilder runs it first.
void ResetBuilderServices();
// What StartBuilder binds before any form exists: the registrations, the
// project model's and build engine's hosts, the message boxes and the
// drawing services.
void BindBuilderServices();
