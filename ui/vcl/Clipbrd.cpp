#include "ui/vcl/Clipbrd.h"

#include <windows.h>

#include <cstring>

#include "ui/vcl/StdCtrls.h"

namespace {

// A window of ours that can take part in the exchange: an edit-like one.
HWND EditWindow(TWinControl* Edit) {
  auto* E = dynamic_cast<TCustomEdit*>(Edit);
  return E && E->HandleAllocated() ? E->WindowHandle() : nullptr;
}

// Opening fails while another program holds the clipboard; it is given a
// few short tries.
bool OpenClipboardRetrying() {
  for (int I = 0; I < 10; ++I) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(5);
  }
  return false;
}

} // namespace

bool ClipboardHasText() {
  return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
         IsClipboardFormatAvailable(CF_OEMTEXT);
}

Str ClipboardText() {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboardRetrying()) return Str();
  Str Result;
  if (HANDLE H = GetClipboardData(CF_TEXT)) {
    if (const auto* P = static_cast<const char*>(GlobalLock(H))) {
      // The block may be larger than its text; the text ends at its zero.
      const SIZE_T Size = GlobalSize(H);
      Result = Str(std::string_view(P, strnlen(P, Size)));
      GlobalUnlock(H);
    }
  }
  CloseClipboard();
  return Result;
}

bool SetClipboardText(const Str& Text) {
  if (!OpenClipboardRetrying()) return false;
  EmptyClipboard();
  bool Done = false;
  const size_t N = Text.View().size();
  if (HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, N + 1)) {
    if (auto* P = static_cast<char*>(GlobalLock(H))) {
      if (N) std::memcpy(P, Text.View().data(), N);
      P[N] = 0;
      GlobalUnlock(H);
      Done = SetClipboardData(CF_TEXT, H) != nullptr;
    }
    // Once set, the block is the system's.
    if (!Done) GlobalFree(H);
  }
  CloseClipboard();
  return Done;
}

int32_t EditSelectionLength(TWinControl* Edit) {
  HWND W = EditWindow(Edit);
  if (!W) return 0;
  DWORD Start = 0, End = 0;
  SendMessageA(W, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
  return End > Start ? static_cast<int32_t>(End - Start) : 0;
}

void EditCutToClipboard(TWinControl* Edit) {
  if (HWND W = EditWindow(Edit)) SendMessageA(W, WM_CUT, 0, 0);
}

void EditCopyToClipboard(TWinControl* Edit) {
  if (HWND W = EditWindow(Edit)) SendMessageA(W, WM_COPY, 0, 0);
}

void EditPasteFromClipboard(TWinControl* Edit) {
  HWND W = EditWindow(Edit);
  if (W && ClipboardHasText()) SendMessageA(W, WM_PASTE, 0, 0);
}
