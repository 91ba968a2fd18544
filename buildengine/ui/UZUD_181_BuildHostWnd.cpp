/*
 * Connects the build engine's questions, messages and debug library request to Windows dialogs and
 * the disk. BindBuildHostToWindows only stores handlers in the global BuildHost; they capture
 * nothing, so they stay usable after it returns. Call it before a build needs them.
 */
#include "buildengine/ui/UZUD_181_BuildHostWnd.h"

#include <windows.h>

#include "buildengine/UZUD_181_Build.h"
#include "sys/SysUt.h"
#include "ui/controls/UZUD_181_DialogMessage.h"

namespace {

const TDlgButton DlgButtonsSkipAllCancel[2] = {{"&Skip all", 1}, {"&Cancel", 2}};

} // namespace

void BindBuildHostToWindows() {
  BuildHost.Ask = [](TBuildQuestion Question, const Str& Title, const Str& Text) {
    switch (Question) {
    case bqOverwriteOutput: return MsgAskYesNo(Title, Text);
    case bqMissingDefaultTexts: return MsgAskKeepDiscard(Title, Text);
    // Only Skip all, value 1 in the button table, lets the build go on; any other result counts as
    // Cancel.
    case bqItemsWithoutGroup: return MsgGeneric(Title, Text, DlgButtonsSkipAllCancel, 0) == 1;
    // A missing source file and per-user registry values are warnings the
    // user may build past.
    case bqMissingSource:
    case bqPerUserRegistry: return MsgWarnOkCancel(Title, Text);
    case bqEnableUninstall:
    default: return MsgAskOkCancel(Title, Text);
    }
  };
  BuildHost.Message = [](const Str& Title, const Str& Text) {
    // The title alone picks the dialog and must match exactly; any other title is shown as
    // information.
    if (Title == Str("Error!") || Title == Str("Error"))
      MsgError(Title, Text);
    else if (Title == Str("Warning"))
      MsgWarning(Title, Text);
    else
      MsgInfo(Title, Text);
  };
  BuildHost.ReadDebugLibrary = [](Str& Bytes) {
    // Emptied first, so a missing file, a refused size or a short read leaves Bytes empty.
    Bytes = Str();
    Str Program;
    GetModulePath(nullptr, Program);
    std::string Path(Program.View());
    const size_t Slash = Path.find_last_of("\\/");
    // Looked for beside the program, not in the current folder, unless the module path has no
    // slash.
    Path = (Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1)) + "DBGWND.DLL";
    HANDLE F = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (F == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER Size{};
    // A debug library is small; anything beyond 64 MB is not one.
    if (GetFileSizeEx(F, &Size) && Size.QuadPart > 0 && Size.QuadPart < (64 << 20)) {
      std::string Data(static_cast<size_t>(Size.QuadPart), '\0');
      DWORD Read = 0;
      if (ReadFile(F, Data.data(), static_cast<DWORD>(Data.size()), &Read, nullptr) &&
          Read == Data.size())
        Bytes = Str(std::string_view(Data));
    }
    CloseHandle(F);
  };
}
