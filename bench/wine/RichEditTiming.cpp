// The rich-text field under Wine, side by side in one run:
//   1. a keystroke into the [KB] text beside one into a 1 KB text (typed
//      into the middle, painted; the change is only marked, the text is
//      streamed out when the grid commits), median microseconds per key;
//   2. loading [KB] of RTF (default 1024) into a fresh field (pre-scan,
//      stream-in, ruler update, painted) beside a fresh raw RichEdit20A
//      window of the size and styles of the field's edit streaming the
//      same bytes in, and beside the field's own edit streaming them in
//      without the field's load; each from a new window, the three kinds
//      taking turns, median milliseconds of [runs];
//   3. loading the text again into a field and a raw window that hold it
//      with a few keys typed (the grid showing another page or language;
//      the raw window pays for deleting the old text: at 1 MB minutes).
//   zud_richedit_timing [keys] [runs] [KB]   (keys 0: no keystrokes)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/wine/WineClock.h"
#include "project/utils/ProjectHost.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/vcl/Forms.h"

namespace {

std::string MakeRtf(size_t Bytes) {
  std::string R = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16\\pard\\li300\\tx2000 ";
  const char* Line = "The licence text of the program, {\\b bold} and {\\i italic} words.\\par\r\n";
  while (R.size() < Bytes) R += Line;
  R += "}";
  return R;
}

void Pump() {
  MSG M;
  while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&M);
    DispatchMessageA(&M);
  }
}

double KeyMicros(TGrid_RichEdit* F, const std::string& Rtf, int Keys) {
  F->LoadText(Str(std::string_view(Rtf)));
  HWND H = F->RichEdit->Handle();
  const int32_t Middle = GetWindowTextLengthA(H) / 2;
  SendMessageA(H, EM_SETSEL, Middle, Middle);
  SendMessageA(H, EM_SCROLLCARET, 0, 0);
  Pump();
  std::vector<double> Runs;
  for (int R = 0; R < 5; ++R) {
    const double A = WineClock::NowMs();
    for (int K = 0; K < Keys; ++K) {
      SendMessageA(H, WM_CHAR, 'a' + K % 26, 1);
      Pump();
      UpdateWindow(H);
    }
    Runs.push_back((WineClock::NowMs() - A) * 1000.0 / Keys);
  }
  return WineClock::Median(Runs);
}

DWORD CALLBACK RawIn(DWORD_PTR C, LPBYTE B, LONG N, LONG* Done) {
  auto* P = reinterpret_cast<std::pair<const std::string*, size_t>*>(C);
  const size_t K = std::min<size_t>(size_t(N), P->first->size() - P->second);
  memcpy(B, P->first->data() + P->second, K);
  P->second += K;
  *Done = LONG(K);
  return 0;
}

// The field as the grid shows it, in a fresh window of its own.
TGrid_RichEdit* NewField(TForm* Main) {
  auto* Field = new TGrid_RichEdit(Main);
  Field->SetBounds(10, 10, 660, 460);
  static const Str Section("PAGE_READ"), Key("TextMemo");
  static TCellKeyBinding Binding{
      .OnStore = TGridStoreRoutine::StoreRichEdit, .KeyRef = &Key, .SectionRef = &Section};
  Field->Tag = reinterpret_cast<intptr_t>(&Binding);
  Field->Show();
  Field->RichEdit->Handle();
  Pump();
  return Field;
}

} // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  const int Keys = argc > 1 ? std::max(0, atoi(argv[1])) : 20;
  // A megabyte of RTF took the field under Wine about a minute.
  const int LoadRuns = argc > 2 ? std::max(1, atoi(argv[2])) : 1;
  const size_t Kb = argc > 3 ? size_t(std::max(1, atoi(argv[3]))) : 1024;
  InitVcl();
  Application->Initialize();
  ResetControlServices();
  ResetProjectHost();
  RegisterRichEditClasses();
  auto* Main = new TForm(Application);
  Main->SetBounds(20, 20, 700, 520);
  Application->MainForm = Main;
  Main->Show();
  Pump();

  const std::string Large = MakeRtf(Kb << 10);
  if (Keys > 0) {
    TGrid_RichEdit* Field = NewField(Main);
    const std::string Small = MakeRtf(1024);
    const double KeySmall = KeyMicros(Field, Small, Keys);
    std::printf("keystroke, 1 KB text: %8.1f us\n", KeySmall);
    const double KeyLarge = KeyMicros(Field, Large, Keys);
    std::printf("keystroke, %zu KB text: %8.1f us  (%.2fx)\n", Kb, KeyLarge, KeyLarge / KeySmall);
    delete Field;
    Pump();
  }

  const Str LargeStr{std::string_view(Large)};
  std::vector<double> Raw, Own, Load;
  for (int R = 0; R < LoadRuns; ++R) {
    {
      // The field's edit is at (2, 44) of the field, as wide as the field,
      // with a vertical scroll bar and word wrap.
      HWND H = CreateWindowExA(
          0, "RichEdit20A", "",
          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 12,
          54, 658, 415, Main->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
      SendMessageA(H, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
      Pump();
      const double A = WineClock::NowMs();
      std::pair<const std::string*, size_t> C{&Large, 0};
      EDITSTREAM S{reinterpret_cast<DWORD_PTR>(&C), 0, RawIn};
      SendMessageA(H, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&S));
      UpdateWindow(H);
      Raw.push_back(WineClock::NowMs() - A);
      DestroyWindow(H);
      Pump();
    }
    {
      TGrid_RichEdit* Field = NewField(Main);
      const double A = WineClock::NowMs();
      Field->RichEdit->SetRtf(LargeStr);
      UpdateWindow(Field->Handle());
      Own.push_back(WineClock::NowMs() - A);
      delete Field;
      Pump();
    }
    {
      TGrid_RichEdit* Field = NewField(Main);
      const double A = WineClock::NowMs();
      Field->LoadText(LargeStr);
      UpdateWindow(Field->Handle());
      Load.push_back(WineClock::NowMs() - A);
      delete Field;
      Pump();
    }
    std::printf("run %d: raw %.1f ms, field's edit %.1f ms, field %.1f ms\n", R + 1, Raw.back(),
                Own.back(), Load.back());
  }
  // A text replaced by another, as when the grid shows the field for
  // another page or language: each holds the text with a few keys typed
  // into its middle, then loads it again.
  std::vector<double> RawAgain, LoadAgain;
  auto TypeInto = [](HWND H) {
    const LRESULT Middle = GetWindowTextLengthA(H) / 2;
    SendMessageA(H, EM_SETSEL, Middle, Middle);
    for (int K = 0; K < 20; ++K) SendMessageA(H, WM_CHAR, 'a' + K, 1);
    Pump();
  };
  for (int R = 0; R < LoadRuns; ++R) {
    {
      HWND H = CreateWindowExA(
          0, "RichEdit20A", "",
          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 12,
          54, 658, 415, Main->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
      SendMessageA(H, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
      std::pair<const std::string*, size_t> C{&Large, 0};
      EDITSTREAM S{reinterpret_cast<DWORD_PTR>(&C), 0, RawIn};
      SendMessageA(H, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&S));
      TypeInto(H);
      const double A = WineClock::NowMs();
      C.second = 0;
      SendMessageA(H, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&S));
      UpdateWindow(H);
      RawAgain.push_back(WineClock::NowMs() - A);
      DestroyWindow(H);
      Pump();
    }
    {
      TGrid_RichEdit* Field = NewField(Main);
      Field->LoadText(LargeStr);
      TypeInto(Field->RichEdit->Handle());
      const double A = WineClock::NowMs();
      Field->LoadText(LargeStr);
      UpdateWindow(Field->Handle());
      LoadAgain.push_back(WineClock::NowMs() - A);
      delete Field;
      Pump();
    }
    std::printf("run %d: reload raw %.1f ms, reload field %.1f ms\n", R + 1, RawAgain.back(),
                LoadAgain.back());
  }
  const double RawMs = WineClock::Median(Raw), OwnMs = WineClock::Median(Own),
               LoadMs = WineClock::Median(Load);
  std::printf("load %zu KB RTF, raw rich edit:    %8.1f ms\n", Kb, RawMs);
  std::printf("load %zu KB RTF, the field's edit: %8.1f ms  (%.2fx)\n", Kb, OwnMs, OwnMs / RawMs);
  std::printf("load %zu KB RTF, field:            %8.1f ms  (%.2fx)\n", Kb, LoadMs, LoadMs / RawMs);
  const double RawAgainMs = WineClock::Median(RawAgain), LoadAgainMs = WineClock::Median(LoadAgain);
  std::printf("reload %zu KB RTF, raw rich edit:  %8.1f ms\n", Kb, RawAgainMs);
  std::printf("reload %zu KB RTF, field:          %8.1f ms  (%.2fx)\n", Kb, LoadAgainMs,
              LoadAgainMs / RawAgainMs);
  delete Main;
  return 0;
}
