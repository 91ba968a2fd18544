// Timings of the builder's window helpers under Wine, side by side in one
// run: rich text to plain text by the one hidden rich edit (one call
// against the mean of 1,000; a new rich edit per call and the project
// model's own reader beside it), and the charset names of every screen
// face (the system's enumeration of the same faces beside it).
#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/vcl/Forms.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(const std::function<void()>& Body) {
  const auto A = Clock::now();
  Body();
  return std::chrono::duration<double, std::milli>(Clock::now() - A).count();
}

double Median(int Runs, const std::function<void()>& Body) {
  std::vector<double> T;
  for (int I = 0; I < Runs; ++I) T.push_back(Ms(Body));
  std::sort(T.begin(), T.end());
  return T[T.size() / 2];
}

// The plain text through a rich edit made for the call alone.
void FreshRichEditText(const Str& Rtf, Str& Text) {
  HWND H = CreateWindowExA(0, "RichEdit20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 0, 0, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  SETTEXTEX S{ST_DEFAULT, CP_ACP};
  SendMessageA(H, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&S),
               reinterpret_cast<LPARAM>(Rtf.c_str()));
  std::string Buf(static_cast<size_t>(GetWindowTextLengthA(H)) + 1, '\0');
  Buf.resize(static_cast<size_t>(GetWindowTextA(H, Buf.data(), static_cast<int>(Buf.size()))));
  DestroyWindow(H);
  Text = Str(std::string_view(Buf));
}

int CALLBACK CountFaces(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM Data) {
  ++*reinterpret_cast<int*>(Data);
  return 1;
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();

  // ---- Rich text ----
  std::string Doc = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 ";
  for (int I = 0; I < 40; ++I)
    Doc += "A line of \\b rich\\b0  text with \\i some\\i0  words.\\par ";
  Doc += "}";
  const Str Rtf(Doc.c_str());
  Str Text;
  RtfToPlainText(Rtf, Text); // the rich edit is made here, once
  // One call: single calls timed before and after the run of 1,000 (the
  // machine's load moves single timings; the median of both sets).
  std::vector<double> Single;
  for (int I = 0; I < 31; ++I) Single.push_back(Ms([&] { RtfToPlainText(Rtf, Text); }));
  std::vector<double> Blocks;
  const double Thousand = Ms([&] {
    for (int B = 0; B < 10; ++B)
      Blocks.push_back(Ms([&] {
                         for (int I = 0; I < 100; ++I) RtfToPlainText(Rtf, Text);
                       }) /
                       100);
  });
  for (int I = 0; I < 31; ++I) Single.push_back(Ms([&] { RtfToPlainText(Rtf, Text); }));
  std::sort(Single.begin(), Single.end());
  const double One = Single[Single.size() / 2];
  const double Fresh = Median(21, [&] { FreshRichEditText(Rtf, Text); });
  const double Basic = Median(21, [&] { RtfToPlainTextBasic(Rtf, Text); });
  std::printf("RtfToPlainText (%d bytes of RTF, %d characters of text):\n", Rtf.Length(),
              Text.Length());
  std::printf("  one call %.3f ms (median of 62 single calls around the run); 1,000 calls %.1f ms "
              "= %.3f ms a call (%.2fx of one); blocks of 100: first %.3f, last %.3f ms a call\n",
              One, Thousand, Thousand / 1000, Thousand / 1000 / One, Blocks.front(), Blocks.back());
  std::printf("  beside it: a new rich edit per call %.3f ms (%.1fx); the model's own reader "
              "%.3f ms\n",
              Fresh, Fresh / One, Basic);

  // ---- Charset names of every screen face ----
  TStrings& Faces = Screen->Fonts();
  TTknInfo Syntax;
  Syntax.Delimiter = Str("\r\n");
  int32_t Names = 0;
  const double All = Ms([&] {
    for (int32_t I = 0; I < Faces.Count(); ++I) {
      Str List;
      FontCharsetNames(Faces[I], Syntax, true, List);
      Names += GetTokenCount(List, 0, Syntax);
    }
  });
  int Enumerated = 0;
  const double Enum = Ms([&] {
    HDC DC = GetDC(nullptr);
    for (int32_t I = 0; I < Faces.Count(); ++I) {
      LOGFONTA L{};
      L.lfCharSet = DEFAULT_CHARSET;
      lstrcpynA(L.lfFaceName, Faces[I].c_str(), LF_FACESIZE);
      EnumFontFamiliesExA(DC, &L, CountFaces, reinterpret_cast<LPARAM>(&Enumerated), 0);
    }
    ReleaseDC(nullptr, DC);
  });
  std::printf("FontCharsetNames of every screen face: %d faces, %d names, %.1f ms (%s 1 s); "
              "the system's enumeration of the same faces %.1f ms (%d entries)\n",
              Faces.Count(), Names, All, All < 1000 ? "under" : "OVER", Enum, Enumerated);
  FreeRtfConverter();
  return 0;
}
