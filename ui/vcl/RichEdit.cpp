#include "ui/vcl/RichEdit.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The paragraph record is the 156-byte head of PARAFORMAT2 (its cbSize
// says so): indents, alignment and up to 32 tab stops.
static_assert(sizeof(PARAFORMAT) == 156, "the paragraph record is 156 bytes");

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
  // Only the notifications an event needs: a log has none, and each
  // would cost it a round per added line.
  UpdateEventMask();
  FLastStart = -1;
  FTimer = false;
  if (!FSavedRtf.Empty()) {
    Str Saved = FSavedRtf;
    FSavedRtf = Str();
    TNotifyEvent Change = OnChange;
    OnChange = nullptr;
    SetRtf(Saved);
    OnChange = Change;
  }
}

void TRichEdit::UpdateEventMask() {
  if (HWND H = WindowHandle())
    SendMessageA(H, EM_SETEVENTMASK, 0,
                 (OnChange ? ENM_CHANGE : 0) | (OnSelectionChange ? ENM_SELCHANGE : 0));
}

void TRichEdit::SelectionChange() {
  if (OnSelectionChange) {
    TNotifyEvent H = OnSelectionChange;
    H(this);
  }
}

namespace {

// The bytes a stream-in reads; the edit asks for pieces of its own size.
struct TStreamInCursor {
  const char* Data;
  size_t Size;
  size_t Pos;
};

DWORD CALLBACK StreamInProc(DWORD_PTR Cookie, LPBYTE Buffer, LONG Count, LONG* Done) {
  auto* C = reinterpret_cast<TStreamInCursor*>(Cookie);
  const size_t Left = C->Size - C->Pos;
  const size_t N = Count > 0 ? std::min(Left, static_cast<size_t>(Count)) : 0;
  if (N) std::memcpy(Buffer, C->Data + C->Pos, N);
  C->Pos += N;
  *Done = static_cast<LONG>(N);
  return 0;
}

DWORD CALLBACK StreamOutProc(DWORD_PTR Cookie, LPBYTE Buffer, LONG Count, LONG* Done) {
  auto* Out = reinterpret_cast<std::string*>(Cookie);
  if (Count > 0) Out->append(reinterpret_cast<const char*>(Buffer), static_cast<size_t>(Count));
  *Done = Count > 0 ? Count : 0;
  return 0;
}

} // namespace

Str TRichEdit::StreamOut(uint32_t Format) {
  HWND H = Handle();
  if (!H) return Str();
  Flush();
  std::string Out;
  EDITSTREAM S{reinterpret_cast<DWORD_PTR>(&Out), 0, StreamOutProc};
  SendMessageA(H, EM_STREAMOUT, Format, reinterpret_cast<LPARAM>(&S));
  return Str(std::string_view(Out));
}

bool TRichEdit::StreamIn(const void* Data, size_t Size, uint32_t Format) {
  // A whole formatted text for an edit out of sight that has no window yet
  // waits for its window: making one here would make the windows of every
  // hidden control above it (a help panel of a page never opened). An
  // edit that reacts to changes takes its text at once, as it always did.
  if (Format == SF_RTF && !WindowHandle() && !Showing() && !OnChange && OnUiThread()) {
    FTail.clear();
    FSavedRtf = Str(std::string_view(static_cast<const char*>(Data), Data ? Size : 0));
    KeepCaption(Str());
    FLastStart = -1;
    return true;
  }
  HWND H = Handle();
  if (!H) return false;
  FTail.clear();
  TStreamInCursor C{static_cast<const char*>(Data), Data ? Size : 0, 0};
  EDITSTREAM S{reinterpret_cast<DWORD_PTR>(&C), 0, StreamInProc};
  SendMessageA(H, EM_STREAMIN, Format, reinterpret_cast<LPARAM>(&S));
  FLastStart = -1;
  return S.dwError == 0;
}

namespace {
bool GetCharFormat(HWND H, WPARAM Which, CHARFORMAT2A& F) {
  std::memset(&F, 0, sizeof F);
  F.cbSize = sizeof F;
  if (!H) return false;
  SendMessageA(H, EM_GETCHARFORMAT, Which, reinterpret_cast<LPARAM>(&F));
  return true;
}
bool SetCharFormat(HWND H, WPARAM Which, const CHARFORMAT2A& F) {
  if (!H) return false;
  CHARFORMAT2A C = F;
  C.cbSize = sizeof C;
  return SendMessageA(H, EM_SETCHARFORMAT, Which, reinterpret_cast<LPARAM>(&C)) != 0;
}
} // namespace

bool TRichEdit::GetSelAttributes(CHARFORMAT2A& F) {
  return GetCharFormat(Handle(), SCF_SELECTION, F);
}
bool TRichEdit::SetSelAttributes(const CHARFORMAT2A& F) {
  return SetCharFormat(Handle(), SCF_SELECTION, F);
}
bool TRichEdit::GetDefAttributes(CHARFORMAT2A& F) {
  return GetCharFormat(Handle(), SCF_DEFAULT, F);
}
bool TRichEdit::SetDefAttributes(const CHARFORMAT2A& F) {
  return SetCharFormat(Handle(), SCF_DEFAULT, F);
}

void TRichEdit::FontToCharFormat(const TFont& Font, CHARFORMAT2A& F) {
  std::memset(&F, 0, sizeof F);
  F.cbSize = sizeof F;
  F.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
             CFM_STRIKEOUT;
  lstrcpynA(F.szFaceName, Font.Name().c_str(), LF_FACESIZE);
  F.yHeight = std::max(1, Font.Size()) * 20;
  F.bCharSet = Font.Charset();
  F.crTextColor = static_cast<COLORREF>(ColorToRGB(Font.Color()));
  const TFontStyles S = Font.Style();
  if (S & fsBoldStyle) F.dwEffects |= CFE_BOLD;
  if (S & fsItalicStyle) F.dwEffects |= CFE_ITALIC;
  if (S & fsUnderlineStyle) F.dwEffects |= CFE_UNDERLINE;
  if (S & fsStrikeOutStyle) F.dwEffects |= CFE_STRIKEOUT;
}

void TRichEdit::CharFormatToFont(const CHARFORMAT2A& F, TFont& Font) {
  if ((F.dwMask & CFM_FACE) && F.szFaceName[0]) {
    char Face[LF_FACESIZE + 1] = {};
    std::memcpy(Face, F.szFaceName, LF_FACESIZE);
    Font.SetName(Str(Face));
  }
  if ((F.dwMask & CFM_SIZE) && F.yHeight > 0) Font.SetSize(F.yHeight / 20);
  if (F.dwMask & CFM_CHARSET) Font.SetCharset(F.bCharSet);
  if ((F.dwMask & CFM_COLOR) && !(F.dwEffects & CFE_AUTOCOLOR))
    Font.SetColor(static_cast<TColor>(F.crTextColor));
  TFontStyles S = 0;
  if (F.dwEffects & CFE_BOLD) S |= fsBoldStyle;
  if (F.dwEffects & CFE_ITALIC) S |= fsItalicStyle;
  if (F.dwEffects & CFE_UNDERLINE) S |= fsUnderlineStyle;
  if (F.dwEffects & CFE_STRIKEOUT) S |= fsStrikeOutStyle;
  Font.SetStyle(S);
}

bool TRichEdit::GetParagraph(PARAFORMAT& F) {
  std::memset(&F, 0, sizeof F);
  F.cbSize = sizeof F;
  HWND H = Handle();
  if (!H) return false;
  SendMessageA(H, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&F));
  // The edit reports what it was asked for: never more stops than fit.
  F.cTabCount = std::clamp<SHORT>(F.cTabCount, 0, MAX_TAB_STOPS);
  return true;
}

bool TRichEdit::SetParagraph(const PARAFORMAT& F) {
  HWND H = Handle();
  if (!H) return false;
  PARAFORMAT P = F;
  P.cbSize = sizeof P;
  P.cTabCount = std::clamp<SHORT>(P.cTabCount, 0, MAX_TAB_STOPS);
  return SendMessageA(H, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&P)) != 0;
}

RECT TRichEdit::FormatRect() {
  RECT R{};
  if (HWND H = Handle()) SendMessageA(H, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&R));
  return R;
}

void TRichEdit::HideSelection(bool Hide) {
  if (HWND H = Handle()) SendMessageA(H, EM_HIDESELECTION, Hide ? 1 : 0, 0);
}

void TRichEdit::ColorChanged() {
  if (HWND H = WindowHandle())
    SendMessageA(H, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
  TCustomEdit::ColorChanged();
}

// Scroll bars and wrapping change on the live window: a new one would
// have to stream its formatted text out and in again.
void TRichEdit::ApplyScrollStyle() {
  HWND H = WindowHandle();
  if (!H) return;
  const bool V = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool Hz = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  LONG_PTR Style = GetWindowLongPtrA(H, GWL_STYLE);
  Style &= ~static_cast<LONG_PTR>(ES_AUTOHSCROLL);
  if (!FWordWrap || Hz) Style |= ES_AUTOHSCROLL;
  SetWindowLongPtrA(H, GWL_STYLE, Style);
  SendMessageA(H, EM_SHOWSCROLLBAR, SB_VERT, V);
  SendMessageA(H, EM_SHOWSCROLLBAR, SB_HORZ, Hz);
  SendMessageA(H, EM_SETTARGETDEVICE, 0, FWordWrap ? 0 : 1);
  SetWindowPos(H, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TRichEdit::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  ApplyScrollStyle();
}

void TRichEdit::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  ApplyScrollStyle();
}

namespace {
constexpr UINT_PTR FlushTimer = 0x5A17;
constexpr size_t MaxBatch = 256;
} // namespace

void TRichEdit::SetCaption(const Str& Value) {
  FTail.clear();
  FSavedRtf = Str(); // the newer text wins over one waiting for the window
  TCustomEdit::SetCaption(Value);
  FLastStart = -1;
}

Str TRichEdit::Caption() const {
  // A text waiting for the window is read from the window.
  if (!FSavedRtf.Empty() && !WindowHandle()) const_cast<TRichEdit*>(this)->Handle();
  const_cast<TRichEdit*>(this)->Flush();
  return TCustomEdit::Caption();
}

void TRichEdit::SaveWindowState() {
  if (!KeepText) return;
  Flush();
  if (KeepFormat) FSavedRtf = StreamOut(SF_RTF);
  TCustomEdit::SaveWindowState();
  // The formatted copy fills the next window: it starts empty rather than
  // with a plain copy that the stream-in would have to delete.
  if (!FSavedRtf.Empty()) KeepCaption(Str());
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
  if (M.Msg == CN_COMMAND && HIWORD(M.WParam) == EN_CHANGE) {
    // The base reads the whole text back for its readers; a rich text of
    // megabytes would pay that on every key. Its cached text was dropped
    // by the message that made the change; readers ask when they need it.
    Change();
    return;
  }
  if (M.Msg == CN_NOTIFY) {
    const auto* N = reinterpret_cast<const NMHDR*>(M.LParam);
    if (N && N->code == EN_SELCHANGE) {
      SelectionChange();
      return;
    }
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
