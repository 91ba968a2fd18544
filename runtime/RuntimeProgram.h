// Windows services shared by the stand-in programs: their own file, the
// report file and the file access of the package check.
#pragma once

#include <vector>

#include "runtime/RuntimeCore.h"
#include "sys/FilesUt.h"
#include "text/strings.h"

// Start-up and shut-down of a stand-in: code page, system services, the
// cabinet engine; errors never open a message box.
void StartRuntimeProgram();
void EndRuntimeProgram();

// The running program's path and its switches (the command line behind the
// program name).
void GetOwnCommandLine(Str& Path, Str& Parameters, std::vector<TSwitch>& Switches);

// The report file: /REPORT=, else the environment variable
// ZUD_RUNTIME_REPORT; empty when neither is given.
void GetReportTarget(const std::vector<TSwitch>& Switches, Str& Target);
// Writes Text to the report file, replacing it or appending to it; nothing
// without a target.
void WriteReport(const Str& Target, const Str& Text, bool Append);

// The check's file access on Windows.
TCheckIo WindowsCheckIo();
