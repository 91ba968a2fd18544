#include "ui/vcl/RichEdit.h"

#include <richedit.h>

#include <algorithm>
#include <vector>

namespace {

// A log line stays one line of the edit: breaks inside it become blanks.
Str OneLine(const Str& Text) {
  std::string_view V = Text.View();
  if (V.find_first_of("\r\n") == std::string_view::npos) return Text;
  std::string S(V);
  for (char& C : S)
    if (C == '\r' || C == '\n') C = ' ';
  return Str(std::string_view(S));
}

std::vector<Str> TextLines(const Str& Text) {
  std::vector<Str> L;
  std::string_view V = Text.View();
  if (V.empty()) return L;
  size_t P = 0;
  for (;;) {
    size_t E = V.find_first_of("\r\n", P);
    L.emplace_back(V.substr(P, E == std::string_view::npos ? std::string_view::npos : E - P));
    if (E == std::string_view::npos) break;
    P = E + ((V[E] == '\r' && E + 1 < V.size() && V[E + 1] == '\n') ? 2 : 1);
  }
  return L;
}

Str JoinLines(const std::vector<Str>& L) {
  Str T;
  for (size_t I = 0; I < L.size(); ++I) {
    if (I) T += "\r\n";
    T += L[I];
  }
  return T;
}

} // namespace

TRichEdit::TRichEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetBounds(0, 0, 185, 89);
}

void TRichEdit::CreateParams(TCreateParams& P) {
  TCustomEdit::CreateParams(P);
  P.ClassName = "RichEdit20A";
  P.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  P.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (!FWordWrap || FScrollBars == ssHorizontal || FScrollBars == ssBoth) P.Style |= ES_AUTOHSCROLL;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) P.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) P.Style |= WS_HSCROLL;
}

void TRichEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  HWND H = WindowHandle();
  // A rich edit takes 32767 characters unless told otherwise, also from
  // the program; a log or a script is longer.
  SendMessageA(H, EM_EXLIMITTEXT, 0, MaxLength() > 0 ? MaxLength() : 0x7FFFFFFE);
  // Line width 1 on the screen turns word wrap off.
  SendMessageA(H, EM_SETTARGETDEVICE, 0, FWordWrap ? 0 : 1);
  SendMessageA(H, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
  // No change notifications: each would make the edit read its whole text
  // back, once per added line.
  SendMessageA(H, EM_SETEVENTMASK, 0, 0);
  FLastStart = -1;
  FTimer = false;
}

void TRichEdit::ColorChanged() {
  if (HWND H = WindowHandle())
    SendMessageA(H, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
  TCustomEdit::ColorChanged();
}

void TRichEdit::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  RecreateWnd();
}

void TRichEdit::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  RecreateWnd();
}

namespace {
constexpr UINT_PTR FlushTimer = 0x5A17;
constexpr size_t MaxBatch = 256;
} // namespace

void TRichEdit::SetCaption(const Str& Value) {
  FTail.clear();
  TCustomEdit::SetCaption(Value);
  FLastStart = -1;
}

Str TRichEdit::Caption() const {
  const_cast<TRichEdit*>(this)->Flush();
  return TCustomEdit::Caption();
}

void TRichEdit::SaveWindowState() {
  if (!KeepText) return;
  Flush();
  TCustomEdit::SaveWindowState();
}

void TRichEdit::WndProc(TMessage& M) {
  if (M.Msg == WM_TIMER && M.WParam == FlushTimer) {
    KillTimer(WindowHandle(), FlushTimer);
    FTimer = false;
    Flush();
    return;
  }
  if (M.Msg == WM_SETTEXT) {
    FTail.clear();
    FLastStart = -1;
  }
  if (M.Msg == WM_DESTROY && FTimer) {
    KillTimer(WindowHandle(), FlushTimer);
    FTimer = false;
  }
  TCustomEdit::WndProc(M);
}

void TRichEdit::KnowWindowLines() {
  if (FLastStart >= 0) return;
  HWND H = WindowHandle();
  if (GetWindowTextLengthA(H) == 0) {
    FLines = 0;
    FLastStart = 0;
    FLastLength = 0;
  } else {
    FLines = static_cast<int32_t>(SendMessageA(H, EM_GETLINECOUNT, 0, 0));
    FLastStart = static_cast<int32_t>(SendMessageA(H, EM_LINEINDEX, FLines - 1, 0));
    FLastLength = static_cast<int32_t>(SendMessageA(H, EM_LINELENGTH, FLastStart, 0));
  }
}

int32_t TRichEdit::LineCount() {
  HWND H = Handle();
  if (!H) return static_cast<int32_t>(TextLines(Caption()).size());
  Flush();
  KnowWindowLines();
  return FLines;
}

Str TRichEdit::Line(int32_t Index) {
  HWND H = Handle();
  if (!H) {
    std::vector<Str> L = TextLines(Caption());
    return Index >= 0 && Index < static_cast<int32_t>(L.size()) ? L[size_t(Index)] : Str();
  }
  if (Index < 0 || Index >= LineCount()) return Str();
  const LRESULT Start = SendMessageA(H, EM_LINEINDEX, Index, 0);
  const LRESULT Length = SendMessageA(H, EM_LINELENGTH, Start, 0);
  if (Start < 0 || Length <= 0) return Str();
  std::string Buffer(static_cast<size_t>(Length) + 1, '\0');
  TEXTRANGEA R{{static_cast<LONG>(Start), static_cast<LONG>(Start + Length)}, Buffer.data()};
  const LRESULT Got = SendMessageA(H, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&R));
  return Str(Buffer.data(), static_cast<int32_t>(Got));
}

void TRichEdit::Replace(int32_t Start, int32_t End, const Str& Text) {
  HWND H = WindowHandle();
  CHARRANGE R{Start, End};
  SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&R));
  SendMessageA(H, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Text.c_str()));
}

void TRichEdit::Flush() {
  HWND H = WindowHandle();
  if (!H || FTail.empty()) return;
  KnowWindowLines();
  // The tail replaces the window's last line or follows it.
  const bool After = FTailFirst >= FLines;
  const int32_t From = After ? FLastStart + FLastLength : FLastStart;
  Str Text;
  if (After && FLines > 0) Text += "\r";
  int32_t Start = From + (After && FLines > 0 ? 1 : 0);
  for (size_t I = 0; I < FTail.size(); ++I) {
    if (I) {
      Text += "\r";
      Start += FTail[I - 1].Length() + 1;
    }
    Text += FTail[I];
  }
  const DWORD Began = GetTickCount();
  Replace(From, FLastStart + FLastLength, Text);
  FLines = FTailFirst + static_cast<int32_t>(FTail.size());
  FLastStart = Start;
  FLastLength = FTail.back().Length();
  FTail.clear();
  // The caret to the start of the last line and into view: the log shows
  // its end from the left.
  CHARRANGE R{FLastStart, FLastStart};
  SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&R));
  SendMessageA(H, EM_SCROLLCARET, 0, 0);
  FLastFlush = GetTickCount();
  // Each change is drawn at once, and a long text makes that slower: the
  // pause between two grows with it, so that showing takes at most about a
  // tenth of the time of the work being logged.
  FPause = std::max<DWORD>(FlushInterval, 10 * (FLastFlush - Began));
}

void TRichEdit::Changed() {
  if (FUpdating) return;
  HWND H = WindowHandle();
  if (!H || FTail.empty()) return;
  const DWORD Since = GetTickCount() - FLastFlush;
  // Many lines in one change take a rich edit longer than the same lines
  // in a few: the batch stays small.
  if (Since >= FPause || FTail.size() >= MaxBatch) {
    Flush();
  } else if (!FTimer) {
    FTimer = SetTimer(H, FlushTimer, FPause - Since, nullptr) != 0;
    if (!FTimer) Flush();
  }
}

void TRichEdit::AddLine(const Str& Text) {
  const Str T = OneLine(Text);
  HWND H = Handle();
  if (!H) {
    std::vector<Str> L = TextLines(Caption());
    L.push_back(T);
    SetCaption(JoinLines(L));
    return;
  }
  if (FTail.empty()) {
    KnowWindowLines();
    FTailFirst = FLines;
  }
  FTail.push_back(T);
  Changed();
}

void TRichEdit::ReplaceLastLine(const Str& Text) {
  HWND H = Handle();
  if (H && !FTail.empty()) {
    FTail.back() = OneLine(Text);
    Changed();
    return;
  }
  const int32_t N = LineCount();
  if (N == 0) {
    AddLine(Text);
    return;
  }
  SetLine(N - 1, Text);
}

void TRichEdit::SetLine(int32_t Index, const Str& Text) {
  if (Index < 0) return;
  const Str T = OneLine(Text);
  HWND H = Handle();
  if (!H) {
    std::vector<Str> L = TextLines(Caption());
    if (Index >= static_cast<int32_t>(L.size()))
      L.push_back(T);
    else
      L[size_t(Index)] = T;
    SetCaption(JoinLines(L));
    return;
  }
  KnowWindowLines();
  // Lines of the tail, and the window's last line, wait in the tail.
  if (!FTail.empty() && Index >= FTailFirst) {
    const size_t I = static_cast<size_t>(Index - FTailFirst);
    if (I < FTail.size())
      FTail[I] = T;
    else
      FTail.push_back(T);
    Changed();
    return;
  }
  if (FTail.empty() && Index >= FLines - 1) {
    FTailFirst = std::min(Index, FLines);
    FTail.push_back(T);
    Changed();
    return;
  }
  // A line further up: the window changes now.
  Flush();
  KnowWindowLines();
  if (Index >= FLines) {
    AddLine(T);
    return;
  }
  const int32_t Start = static_cast<int32_t>(SendMessageA(H, EM_LINEINDEX, Index, 0));
  const int32_t Length = static_cast<int32_t>(SendMessageA(H, EM_LINELENGTH, Start, 0));
  Replace(Start, Start + Length, T);
  if (Index == FLines - 1)
    FLastLength = T.Length();
  else
    FLastStart += T.Length() - Length;
}

void TRichEdit::TruncateLines(int32_t Count) {
  Count = std::max(Count, 0);
  HWND H = Handle();
  if (!H) {
    std::vector<Str> L = TextLines(Caption());
    if (Count >= static_cast<int32_t>(L.size())) return;
    L.resize(static_cast<size_t>(Count));
    SetCaption(JoinLines(L));
    return;
  }
  Flush();
  KnowWindowLines();
  if (Count >= FLines) return;
  if (Count == 0) {
    SetCaption(Str());
    return;
  }
  // From the break that ends line Count - 1 to the end.
  const int32_t From = static_cast<int32_t>(SendMessageA(H, EM_LINEINDEX, Count, 0)) - 1;
  Replace(From, FLastStart + FLastLength, Str());
  FLastStart = -1;
}

void TRichEdit::BeginUpdate() {
  ++FUpdating;
}

void TRichEdit::EndUpdate() {
  if (FUpdating <= 0 || --FUpdating > 0) return;
  Changed();
}

HDC TRichEdit::AcquireMeasureDC() {
  if (!Handle()) return nullptr;
  // One memory context of the screen, kept: a log measures each of its
  // lines, and a window's own context is a round trip each time.
  if (!FMeasureDC) FMeasureDC = CreateCompatibleDC(nullptr);
  if (FMeasureDC) SelectObject(FMeasureDC, Font().Handle());
  return FMeasureDC;
}

void TRichEdit::ReleaseMeasureDC(HDC DC) {
  // The font may go before the context: it is not left selected.
  if (DC) SelectObject(DC, GetStockObject(SYSTEM_FONT));
}

TRichEdit::~TRichEdit() {
  if (FMeasureDC) DeleteDC(FMeasureDC);
}
