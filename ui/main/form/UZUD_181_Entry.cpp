#include "ui/main/form/UZUD_181_Entry.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Startup.h"

#include "sys/RegUt.h"
#include "ui/vcl/Forms.h"

namespace {

constexpr uint32_t View32 = 1;
const char MainHandleValue[] = "MainHandle";

} // namespace

HWND ReadMainHandle() {
  int32_t V = 0;
  if (!RegReadInteger(HKEY_CURRENT_USER, Str(RegKeyZUD), Str(MainHandleValue), V, 0, View32))
    return nullptr;
  // Window handles are 32-bit values, sign-extended in a 64-bit program.
  return reinterpret_cast<HWND>(static_cast<intptr_t>(V));
}

bool OtherBuilderRunning() {
  HWND Candidate = ReadMainHandle();
  if (!Candidate || !IsWindow(Candidate)) return false;
  DWORD_PTR Answer = 0;
  if (!SendMessageTimeoutA(Candidate, GetMainHandleMessage, 0, 0, SMTO_ABORTIFHUNG,
                           HandshakeTimeout, &Answer)) {
    // No answer in time: a builder that hangs is still a builder running.
    return IsWindow(Candidate) != FALSE;
  }
  return reinterpret_cast<HWND>(Answer) == Candidate;
}

void RegisterMainHandle(HWND Window) {
  RegWriteInteger(HKEY_CURRENT_USER, Str(RegKeyZUD), Str(MainHandleValue),
                  static_cast<int32_t>(reinterpret_cast<intptr_t>(Window)), RegFlagCreate, View32);
}

void WithdrawMainHandle(HWND Window) {
  if (!Window || ReadMainHandle() != Window) return;
  HKEY Key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, RegKeyZUD, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &Key) !=
      ERROR_SUCCESS)
    return;
  RegDeleteValueA(Key, MainHandleValue);
  RegCloseKey(Key);
}

int32_t ProgramEntry() {
  // The units in their order, the splash, the handshake, every service
  // bound, the forms made and the main window's start-up run.
  TBuilderStart Start;
  Start.Program = true;
  Start.Project = AbsoluteProjectPath(CommandLineProject(GetCommandLineA()));
  TFormMain* Main = StartBuilder(Start);
  // A start-up that threw has told the user (the application's handler):
  // the builder ends at once, with a failure code.
  if (Main) Application->Run();
  const int32_t Code = Main ? Application->ExitCode() : 1;
  // The forms go, the popup form first (it shuts the main window down) and
  // the main form last; then the units in reverse.
  EndBuilderUnits();
  return Code;
}
