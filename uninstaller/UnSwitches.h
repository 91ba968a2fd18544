// The uninstaller's command line: switches, the mode word chosen by "/C=",
// and the message fields filled from the switches. Portable.
#pragma once

#include <cstdint>

#include "text/strings.h"

// Byte 0 of the mode word: where the log comes from.
constexpr uint32_t umLogFromArgument = 0x00000001; // the whole parameter text
constexpr uint32_t umLogFromName = 0x00000002;     // the value of /N=
constexpr uint32_t umLogFromRegistry = 0x00000004; // HKCU\UserUninstall\<N> LogFile
// Byte 1: what the run does.
constexpr uint32_t umRemoveItems = 0x00000100;
constexpr uint32_t umReleaseUser = 0x00000200;
constexpr uint32_t umDiscardedOnly = 0x00000400;
constexpr uint32_t umResume = 0x00000800;
constexpr uint32_t umAddPendingKey = 0x00001000;
constexpr uint32_t umAddPendingFolder = 0x00002000;
constexpr uint32_t umRecordDiscarded = 0x00004000;
constexpr uint32_t umClearDiscarded = 0x00008000;
// Byte 2: how the program runs.
constexpr uint32_t umNoWindow = 0x00010000;
constexpr uint32_t umShowServerResult = 0x00020000;
constexpr uint32_t umServer = 0x00100000;
constexpr uint32_t umRegister = 0x00200000;
constexpr uint32_t umRename = 0x00400000;

// A missing or unknown "/C=".
constexpr uint32_t umDefault = umLogFromArgument | umRemoveItems;

// The mode word of a "/C=" text (either case); umDefault when unknown.
uint32_t LookupUninstallMode(const Str& ModeText);

// The value of "/Name=" in the parameter text: items begin with "/" at the
// start or behind a blank, never inside double quotes; the value runs to the
// next item, trimmed of blanks, its double quotes removed. Empty when absent.
void ReadSwitch(const Str& Parameters, const Str& Name, Str& Value);

// The switch values of one start.
struct TUninstallSwitches {
  Str Parameters;  // everything behind the program path
  Str ModeText;    // /C=
  uint32_t UninstallMode; // from ModeText
  Str Name;        // /N=
  Str ProductName; // /PN=, else /N=
  Str NewName;     // /DN=
  Str Groups;      // /G= without "BASE"
  int32_t StatusHoldMs; // /T=, 500 when missing or not a number
};

void ReadSwitches(const Str& Parameters, TUninstallSwitches& Switches);

// "%LP" by the log path, "%CN" by /N=, "%PN" by the product name, in that
// order. Replacement texts are never scanned again.
void ExpandMessageFields(Str& Text, const Str& LogPath, const Str& Name, const Str& ProductName);

// The removing modes that run without window report their outcome in the
// process exit code (1 no log or not the user's, 2 items stayed after errors
// or a cancel); every other mode ends with 0.
bool ModeReportsExitCode(uint32_t Mode);
