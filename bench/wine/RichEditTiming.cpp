// The rich-text field under Wine, side by side in one run:
//   1. a keystroke into a 1 MB text beside one into a 1 KB text (typed
//      into the middle, painted; the change is only marked, the text is
//      streamed out when the grid commits), median microseconds per key;
//   2. loading 1 MB of RTF into the field (pre-scan, stream-in, ruler
//      update) beside a raw RichEdit20A window of the same size streaming
//      the same bytes in, median milliseconds of [runs] (1: a megabyte takes Wine's rich edit
//      about a minute).
//   zud_richedit_timing [keys] [runs]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

} // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  const int Keys = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  // A megabyte of RTF takes a rich edit under Wine about a minute.
  const int LoadRuns = argc > 2 ? std::max(1, atoi(argv[2])) : 1;
  InitVcl();
  Application->Initialize();
  ResetControlServices();
  ResetProjectHost();
  RegisterRichEditClasses();
  auto* Main = new TForm(Application);
  Main->SetBounds(20, 20, 700, 520);
  Application->MainForm = Main;
  auto* Field = new TGrid_RichEdit(Main);
  Field->SetBounds(10, 10, 660, 460);
  static const Str Section("PAGE_READ"), Key("TextMemo");
  static TCellKeyBinding Binding{
      .OnStore = TGridStoreRoutine::StoreRichEdit, .KeyRef = &Key, .SectionRef = &Section};
  Field->Tag = reinterpret_cast<intptr_t>(&Binding);
  Field->Show();
  Main->Show();
  Pump();

  const std::string Small = MakeRtf(1024), Large = MakeRtf(1 << 20);
  const double KeySmall = KeyMicros(Field, Small, Keys);
  std::printf("keystroke, 1 KB text: %8.1f us\n", KeySmall);
  const double KeyLarge = KeyMicros(Field, Large, Keys);
  std::printf("keystroke, 1 MB text: %8.1f us  (%.2fx)\n", KeyLarge, KeyLarge / KeySmall);

  HWND Raw =
      CreateWindowExA(0, "RichEdit20A", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 12,
                      54, 658, 415, Main->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(Field->Handle(), SW_HIDE);
  SendMessageA(Raw, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  std::printf("(loading)\n");
  const double RawLoad = WineClock::Median(LoadRuns, [&] {
    std::pair<const std::string*, size_t> C{&Large, 0};
    EDITSTREAM S{reinterpret_cast<DWORD_PTR>(&C), 0, RawIn};
    SendMessageA(Raw, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&S));
    UpdateWindow(Raw);
  });
  DestroyWindow(Raw);
  ShowWindow(Field->Handle(), SW_SHOW);
  const Str LargeStr{std::string_view(Large)};
  std::printf("load 1 MB RTF, raw rich edit: %8.1f ms\n", RawLoad);
  const double FieldLoad = WineClock::Median(LoadRuns, [&] {
    Field->LoadText(LargeStr);
    UpdateWindow(Field->RichEdit->Handle());
  });
  std::printf("load 1 MB RTF, field:         %8.1f ms  (%.2fx)\n", FieldLoad, FieldLoad / RawLoad);
  delete Main;
  return 0;
}
