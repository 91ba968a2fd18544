// Item dialogs opened and released in a row under Wine: the time of each
// open (create, fill, show) and release, the first ten beside the last ten
// of 200 (the last should stay within 1.2x of the first: nothing piles up
// per dialog), and the process's USER and GDI object counts before and
// after (they should come back).
//   zud_itemdialog_timing [dialogs]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/main/form/UZUD_181_Startup.h"
#include "bench/wine/WineClock.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/Forms.h"

namespace {

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

// Codes with edits, path fields, combos, check boxes and the message header.
const uint32_t Codes[] = {0x01010000, 0x0D003E26, 0x01011007, 0x05051208, 0x0B0C341E};

double OpenAndRelease(int32_t I) {
  const double A = WineClock::NowMs();
  TFormNewEditItem* D =
      CreateItemDialog(Codes[I % 5], 1, Str("A message|nof two lines"), Str("IDI_INFORMATION"), 3);
  D->SetValue1And4(Str("name"), Str("description"));
  D->RefreshRows();
  D->Show();
  Application->ProcessMessages();
  D->Release();
  Application->ProcessMessages();
  FreeDeferredGridControls();
  return WineClock::NowMs() - A;
}

BOOL CALLBACK CountChild(HWND, LPARAM Count) {
  ++*reinterpret_cast<int32_t*>(Count);
  return TRUE;
}

BOOL CALLBACK CountTop(HWND H, LPARAM Count) {
  ++*reinterpret_cast<int32_t*>(Count);
  EnumChildWindows(H, CountChild, Count);
  return TRUE;
}

// The windows of this thread, children included (Wine's GetGuiResources
// answers 0, so the window count stands in for the USER objects).
int32_t ThreadWindowCount() {
  int32_t N = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountTop, reinterpret_cast<LPARAM>(&N));
  return N;
}

} // namespace

int main(int argc, char** argv) {
  const int32_t Count = argc > 1 ? std::max(20, atoi(argv[1])) : 200;
  InitVcl();
  Application->Initialize();
  // The builder's services as the program binds them, without its forms.
  TBuilderStart Start;
  Start.Forms = false;
  StartBuilder(Start);
  InitItemDialogs();
  // One round first: classes registered, fonts and icons loaded once.
  for (int32_t I = 0; I < 5; ++I) OpenAndRelease(I);
  const DWORD User0 = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  const DWORD Gdi0 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const int32_t Windows0 = ThreadWindowCount();
  int32_t WindowsOpen = 0;
  {
    // What one open dialog holds, to read the counts against.
    TFormNewEditItem* D = CreateItemDialog(Codes[1], 0, Str(), Str(), 3);
    D->Show();
    Application->ProcessMessages();
    WindowsOpen = ThreadWindowCount();
    D->Release();
    Application->ProcessMessages();
    FreeDeferredGridControls();
  }
  std::vector<double> Times;
  for (int32_t I = 0; I < Count; ++I) Times.push_back(OpenAndRelease(I));
  const DWORD User1 = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  const DWORD Gdi1 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const int32_t Windows1 = ThreadWindowCount();
  const double First = Median({Times.begin(), Times.begin() + 10});
  const double Last = Median({Times.end() - 10, Times.end()});
  std::printf("item dialogs opened and released: %d\n", static_cast<int>(Count));
  std::printf("first ten, median: %.2f ms\nlast ten, median:  %.2f ms\nratio last/first: %.2f\n",
              First, Last, Last / First);
  std::printf("USER objects: %lu -> %lu\nGDI objects:  %lu -> %lu\n",
              static_cast<unsigned long>(User0), static_cast<unsigned long>(User1),
              static_cast<unsigned long>(Gdi0), static_cast<unsigned long>(Gdi1));
  std::printf("windows of the thread: %d -> %d (%d while one dialog is open)\n",
              static_cast<int>(Windows0), static_cast<int>(Windows1),
              static_cast<int>(WindowsOpen));
  std::printf("open dialogs left: %d\n", static_cast<int>(ItemDialogCount()));
  return 0;
}
