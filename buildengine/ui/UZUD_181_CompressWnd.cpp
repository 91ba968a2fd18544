#include "buildengine/ui/UZUD_181_CompressWnd.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_DialogMessage.h"

TForm* ProgressMainWindow = nullptr;

namespace {

TWeak<TFormInOutProgressWnd> NewestForm;

constexpr TColor PanelColour = 13828095; // RGB 255,255,210
constexpr TColor CompressionColour = 4210816;
constexpr TColor FileCheckColour = 14079659;
constexpr TColor GreyColour = 10921638;

TForm* MainWindow() {
  return ProgressMainWindow ? ProgressMainWindow : Application->MainForm;
}

TPanel* MakePanel(TWinControl* Parent, TAlign Align, int32_t Top, int32_t Height) {
  auto* P = new TPanel(Parent);
  P->SetParent(Parent);
  P->SetBevelOuter(bvNone);
  P->SetBevelInner(bvNone);
  P->SetColor(PanelColour);
  P->SetBounds(0, Top, 382, Height);
  P->SetAlign(Align);
  return P;
}

TLabel* MakeLabel(TWinControl* Parent, const char* Caption, int32_t Left, int32_t Width) {
  auto* L = new TLabel(Parent);
  L->SetParent(Parent);
  L->SetAutoSize(false);
  L->SetBounds(Left, 3, Width, 14);
  L->SetCaption(Str(Caption));
  L->Transparent = true;
  return L;
}

TGauge* MakeGauge(TWinControl* Parent, TColor Colour) {
  auto* G = new TGauge(Parent);
  G->SetParent(Parent);
  G->SetBounds(96, 3, 276, 14);
  G->SetForeColor(Colour);
  G->SetBackColor(clWhite);
  G->SetMaxValue(0);
  return G;
}

} // namespace

TFormInOutProgressWnd::TFormInOutProgressWnd(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  Position = poScreenCenter;
  SetCaption("Building setup file...");
  Font().SetName("Tahoma");
  Font().SetSize(8);
  SetColor(PanelColour);
  SetClientSize(382, 264);

  LblTitle = MakePanel(this, alTop, 0, 30);
  LblTitle->Font().SetColor(clMaroon);
  PnlFileName = MakePanel(this, alTop, 30, 20);
  LblAdding = MakeLabel(PnlFileName, "Adding:", 8, 86);
  LblFileName = MakeLabel(PnlFileName, "", 96, 276);
  LblFileName->Font().SetColor(clMaroon);
  PnlFileName->Hide();
  PnlProgress = MakePanel(this, alTop, 50, 20);
  LblProgress = MakeLabel(PnlProgress, "Progress:", 8, 86);
  PBProgress_Total = MakeGauge(PnlProgress, clNavy);
  PnlCompression = MakePanel(this, alTop, 70, 20);
  LblCompression = MakeLabel(PnlCompression, "Compression:", 8, 86);
  BarCompression = MakeGauge(PnlCompression, CompressionColour);
  PnlUpdatingFiles = MakePanel(this, alTop, 90, 20);
  LblCheckProgress = MakeLabel(PnlUpdatingFiles, "Check progress:", 8, 86);
  BarFileCheck = MakeGauge(PnlUpdatingFiles, FileCheckColour);

  PnlButtons = MakePanel(this, alBottom, 238, 26);
  Btn_Main = new TButton(PnlButtons);
  Btn_Main->SetParent(PnlButtons);
  Btn_Main->SetBounds((382 - 75) / 2, 3, 75, 21);
  Btn_Main->SetCaption("&Cancel");
  Btn_Main->OnClick = [this](TObject* S) { Btn_MainClick(S); };
  BtnSaveLog = new TButton(PnlButtons);
  BtnSaveLog->SetParent(PnlButtons);
  BtnSaveLog->SetBounds(382 - 57 - 4, 3, 57, 21);
  BtnSaveLog->SetCaption("Save log");
  BtnSaveLog->Hide();
  BtnSaveLog->OnClick = [this](TObject* S) { BtnSaveLogClick(S); };

  PnlMemo = MakePanel(this, alClient, 110, 128);
  PnlMemo->SetColor(clWhite);
  PnlMemo->SetBorderStyle(bsSingle);
  RE_Results = new TRichEdit(PnlMemo);
  RE_Results->SetParent(PnlMemo);
  RE_Results->SetBorderStyle(bsNone);
  RE_Results->SetAlign(alClient);
  RE_Results->SetReadOnly(true);
  RE_Results->SetWordWrap(false);
  RE_Results->SetScrollBars(ssBoth);
  RE_Results->SetColor(clWhite);
  RE_Results->Font().SetName("Tahoma");
  RE_Results->Font().SetSize(8);

  OnCloseQuery = [this](TObject* S, bool& CanClose) { FormCloseQuery(S, CanClose); };
  OnDestroy = [this](TObject* S) { FormDestroy(S); };
  DoCreate();
}

TFormInOutProgressWnd::~TFormInOutProgressWnd() {
  // The edit would read its whole text back as its window goes, to keep it
  // for a window made again; none will be, and a build's log is long.
  RE_Results->KeepText = false;
}

void TFormInOutProgressWnd::Btn_MainClick(TObject*) {
  if (TFormInOutProgress* W = CurrentProgressWindow()) W->Btn_MainClick();
}

void TFormInOutProgressWnd::BtnSaveLogClick(TObject*) {
  if (TFormInOutProgress* W = CurrentProgressWindow()) W->BtnSaveLogClick();
}

void TFormInOutProgressWnd::FormCloseQuery(TObject*, bool& CanClose) {
  CanClose = ClosingByUnit;
  if (ClosingByUnit) return;
  if (Btn_Main->Enabled() && Btn_Main->Visible()) Btn_MainClick(Btn_Main);
}

void TFormInOutProgressWnd::WndProc(TMessage& M) {
  if (M.Msg == WM_QUERYENDSESSION) {
    bool CanClose = false;
    FormCloseQuery(this, CanClose);
    // The session may end: the operation was told to stop.
    M.Result = TRUE;
    return;
  }
  TForm::WndProc(M);
}

void TFormInOutProgressWnd::FormDestroy(TObject*) {
  // Freed with its owner while the unit still holds it: the unit lets go.
  if (TFormInOutProgress* W = CurrentProgressWindow())
    if (!ClosingByUnit) W->FormClose();
}

bool WriteFileReplacing(const Str& Path, const Str& Text) {
  // A read-only file stays as it is (Windows refuses to replace it; not
  // every file system layer does, so ask first).
  const DWORD Attributes = GetFileAttributesA(Path.c_str());
  if (Attributes != INVALID_FILE_ATTRIBUTES &&
      (Attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  const Str Temp = Path + ".~tmp";
  HANDLE F = CreateFileA(Temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (F == INVALID_HANDLE_VALUE) return false;
  DWORD Written = 0;
  const bool Ok =
      WriteFile(F, Text.c_str(), static_cast<DWORD>(Text.Length()), &Written, nullptr) &&
      Written == static_cast<DWORD>(Text.Length());
  const bool Closed = CloseHandle(F);
  if (Ok && Closed && MoveFileExA(Temp.c_str(), Path.c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  DeleteFileA(Temp.c_str());
  return false;
}

namespace {

// The unit's view: the form, alive until the unit closes it or its owner
// frees it.
class TProgressWindowView : public TProgressView {
public:
  TProgressWindowView() {
    TForm* Main = MainWindow();
    FWeak = new TFormInOutProgressWnd(Main ? static_cast<TComponent*>(Main) : Application);
    NewestForm = FWeak.Get();
  }
  ~TProgressWindowView() override {
    if (TFormInOutProgressWnd* F = FWeak.Get()) {
      F->ClosingByUnit = true;
      F->Release();
    }
  }
  TFormInOutProgressWnd* Form() { return FWeak.Get(); }

  void ApplyLayout(const TProgressLayout& L) override {
    TFormInOutProgressWnd* F = Form();
    if (!F) return;
    F->SetCaption(L.Caption);
    F->LblTitle->SetVisible(!(L.Hidden & ppTitle));
    F->PnlFileName->SetVisible(!(L.Hidden & ppFileName));
    F->PnlProgress->SetVisible(!(L.Hidden & ppProgress));
    F->PnlCompression->SetVisible(!(L.Hidden & ppCompression));
    F->PnlUpdatingFiles->SetVisible(!(L.Hidden & ppUpdatingFiles));
    F->LblCheckProgress->SetVisible(!(L.Hidden & ppCheckLabel));
    F->RE_Results->SetScrollBars((L.Hidden & ppLogScrollBars) ? ssNone : ssBoth);
    F->SetHeight(L.Height);
  }
  void Show() override {
    if (TFormInOutProgressWnd* F = Form()) {
      F->Show();
      F->Update();
    }
  }
  void Close() override {
    TFormInOutProgressWnd* F = Form();
    if (!F) return;
    F->ClosingByUnit = true;
    F->Hide();
    F->Release();
    FWeak = nullptr;
  }
  void Repaint() override {
    // What changed is drawn now, at most every few milliseconds: a build
    // asks after every file.
    const DWORD Now = GetTickCount();
    if (Now - FLastRepaint < RepaintInterval) return;
    FLastRepaint = Now;
    if (TFormInOutProgressWnd* F = Form())
      if (HWND H = F->WindowHandle())
        RedrawWindow(H, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  void SetGauge(TProgressGauge G, int32_t Position, int32_t Maximum) override {
    TGauge* B = Gauge(G);
    if (!B) return;
    B->SetMinValue(0);
    B->SetMaxValue(std::max(Maximum, 0));
    B->SetProgress(Position);
  }
  void GreyGauges() override {
    for (int G = 0; G < 3; ++G)
      if (TGauge* B = Gauge(static_cast<TProgressGauge>(G))) {
        B->SetForeColor(GreyColour);
        B->SetBackColor(clSilver);
      }
  }
  void HideCompression() override {
    if (TFormInOutProgressWnd* F = Form()) {
      F->LblCompression->Hide();
      F->BarCompression->Hide();
    }
  }
  void SetTitle(const Str& Text) override {
    if (TFormInOutProgressWnd* F = Form()) F->LblTitle->SetCaption(Text);
  }
  void SetFileName(const Str& Text) override {
    TFormInOutProgressWnd* F = Form();
    if (!F) return;
    Str Shown = ExpandMessageText(Text);
    // Every mode hides the label: measuring for it would cost each file of
    // a build its time for nothing.
    if (!F->PnlFileName->Visible()) {
      F->LblFileName->SetCaption(Shown);
      return;
    }
    HWND H = F->LblFileName->Handle();
    if (HDC DC = H ? GetDC(H) : nullptr) {
      HGDIOBJ Old = SelectObject(DC, F->LblFileName->Font().Handle());
      FitTextToWidthBy(Shown, F->LblFileName->Width(), [DC](const Str& T) {
        SIZE S{};
        GetTextExtentPoint32A(DC, T.c_str(), T.Length(), &S);
        return static_cast<int32_t>(S.cx);
      });
      SelectObject(DC, Old);
      ReleaseDC(H, DC);
    }
    F->LblFileName->SetCaption(Shown);
  }
  void SetButton(const Str& Caption, bool Enabled) override {
    if (TFormInOutProgressWnd* F = Form()) {
      F->Btn_Main->SetCaption(Caption);
      F->Btn_Main->SetEnabled(Enabled);
      F->Btn_Main->Repaint();
    }
  }
  void ShowSaveLog() override {
    if (TFormInOutProgressWnd* F = Form()) F->BtnSaveLog->Show();
  }
  void BeginLogUpdate() override {
    if (TFormInOutProgressWnd* F = Form()) F->RE_Results->BeginUpdate();
  }
  void EndLogUpdate() override {
    if (TFormInOutProgressWnd* F = Form()) F->RE_Results->EndUpdate();
  }
  void AddLogLine(const Str& Text) override {
    TFormInOutProgressWnd* F = Form();
    if (!F) return;
    // A text with line breaks (the build's notes: one per file, maybe
    // thousands) shows as lines of its own: one line of many thousand
    // characters is what a rich edit draws slowest, seconds per change.
    std::string_view Rest = Text.View();
    int32_t Pieces = 0;
    for (;;) {
      const size_t End = Rest.find_first_of("\r\n");
      F->RE_Results->AddLine(Str(Rest.substr(0, End)));
      ++Pieces;
      if (End == std::string_view::npos) break;
      Rest.remove_prefix(
          End + ((Rest[End] == '\r' && End + 1 < Rest.size() && Rest[End + 1] == '\n') ? 2 : 1));
      if (Rest.empty()) break;
    }
    if (Pieces > 1) FExtraLines.push_back({FEntries, Pieces - 1});
    ++FEntries;
  }
  void SetLogLine(int32_t Index, const Str& Text) override {
    TFormInOutProgressWnd* F = Form();
    if (!F || Index < 0) return;
    const int32_t Line = EditLine(Index);
    // The last entry, shown on several lines, becomes one line again.
    if (!FExtraLines.empty() && FExtraLines.back().first == Index && Index == FEntries - 1) {
      F->RE_Results->TruncateLines(Line + 1);
      FExtraLines.pop_back();
    }
    F->RE_Results->SetLine(Line, Text);
    if (Index >= FEntries) FEntries = Index + 1;
  }
  void ShowWholeLog() override {
    if (TFormInOutProgressWnd* F = Form()) F->RE_Results->Flush();
  }
  bool MeasureLog(TLogMeasure& M) override {
    TFormInOutProgressWnd* F = Form();
    if (!F) return false;
    TRichEdit* R = F->RE_Results;
    HDC DC = R->AcquireMeasureDC();
    if (!DC) return false;
    // The context stays selected while the caller measures and goes back
    // when the last copy of the measure is gone.
    struct TDC {
      TWeak<TRichEdit> Edit;
      HDC DC;
      HWND Window;
      ~TDC() {
        if (TRichEdit* E = Edit.Get())
          E->ReleaseMeasureDC(DC);
        else
          ReleaseDC(Window, DC);
      }
    };
    auto Held = std::make_shared<TDC>();
    Held->Edit = R;
    Held->DC = DC;
    Held->Window = R->WindowHandle();
    M.ClientWidth = R->ClientWidth();
    M.ScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    M.TextWidth = [Held](const Str& T) {
      SIZE S{};
      GetTextExtentPoint32A(Held->DC, T.c_str(), T.Length(), &S);
      return static_cast<int32_t>(S.cx);
    };
    return true;
  }
  void ProcessMessages() override { Application->ProcessMessages(); }
  void ProcessMessagesPaintingOnlyThis() override {
    Application->ProcessMessagesButPaints();
    TFormInOutProgressWnd* F = Form();
    if (F && F->WindowHandle())
      RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  void DispatchOwnMessage() override {
    TFormInOutProgressWnd* F = Form();
    if (!F || !F->WindowHandle()) return;
    HWND H = F->WindowHandle();
    // Each look is a round trip to the system, and a build asks after every
    // file: after a look that found nothing for the window the next comes
    // only a few milliseconds later (a click still takes effect at once to
    // the eye); after one that found something, at once (a click is two
    // messages, one per call).
    const DWORD Now = GetTickCount();
    if (!FOwnMessageSeen && Now - FLastLook < LookInterval) return;
    FLastLook = Now;
    FOwnMessageSeen = false;
    MSG Msg;
    if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_NOREMOVE)) return;
    if (Msg.hwnd == H || IsChild(H, Msg.hwnd)) {
      FOwnMessageSeen = true;
      Application->ProcessMessage();
      return;
    }
    // Paint and timer messages come last: with one of them first, no input
    // and nothing posted waits (a timer of another window is due at nearly
    // every look of a long step; two more looks would triple its cost).
    if (Msg.message == WM_PAINT || Msg.message == WM_TIMER) return;
    // The window's own messages may wait behind others; look for one of
    // them directly (its input first, then anything else posted to it).
    for (UINT Filter : {static_cast<UINT>(PM_QS_INPUT), static_cast<UINT>(PM_QS_POSTMESSAGE)}) {
      if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_NOREMOVE | Filter)) continue;
      if (Msg.hwnd != H && !IsChild(H, Msg.hwnd)) continue;
      FOwnMessageSeen = true;
      PeekMessageA(&Msg, Msg.hwnd, Msg.message, Msg.message, PM_REMOVE);
      TranslateMessage(&Msg);
      DispatchMessageA(&Msg);
      return;
    }
  }
  void WaitForMessage() override {
    // The program is ending: nobody will press Ok.
    if (Application->Terminated()) {
      ReleaseProgressWindow();
      return;
    }
    Application->HandleMessage();
  }
  void EnableMainWindow(bool Enabled) override {
    TForm* Main = MainWindow();
    if (!Main || !Main->WindowHandle()) return;
    HWND H = Main->WindowHandle();
    EnableWindow(H, Enabled);
    if (Enabled) {
      SetForegroundWindow(H);
      SetActiveWindow(H);
      SetFocus(H);
    }
  }
  void SaveLog(const Str& Text) override {
    Str Name;
    AskSaveFileName(Str("Save build log"), Str("Text file (*.txt)|*.txt|All files (*.*)|*.*"),
                    Str(".txt"), Name, nullptr, true, Str());
    if (Name.Empty()) return;
    if (!WriteFileReplacing(Name, Text))
      MsgError(Str("Error"),
               Str("The build log could not be saved as|n") + QuoteMessageArg(Name) + "|n");
  }

private:
  // The edit's line of a log entry: entries before it may take several.
  int32_t EditLine(int32_t Index) const {
    int32_t Line = Index;
    for (const auto& [Entry, Extra] : FExtraLines)
      if (Entry < Index) Line += Extra;
    return Line;
  }
  // Log entries so far, and those shown on more than one line (entry,
  // lines beyond its first).
  int32_t FEntries = 0;
  std::vector<std::pair<int32_t, int32_t>> FExtraLines;
  static constexpr DWORD RepaintInterval = 30;
  DWORD FLastRepaint = 0;
  // The last look for the window's own messages, and whether it found one.
  static constexpr DWORD LookInterval = 10;
  DWORD FLastLook = 0;
  bool FOwnMessageSeen = true;
  TGauge* Gauge(TProgressGauge G) {
    TFormInOutProgressWnd* F = Form();
    if (!F) return nullptr;
    return G == pgTotal         ? F->PBProgress_Total
           : G == pgCompression ? F->BarCompression
                                : F->BarFileCheck;
  }
  TWeak<TFormInOutProgressWnd> FWeak;
};

} // namespace

TFormInOutProgressWnd* ProgressWindowForm() {
  return NewestForm.Get();
}

bool PressFinishedProgressOk() {
  TFormInOutProgressWnd* W = ProgressWindowForm();
  if (!W || !W->Visible() || !W->Btn_Main->Enabled() || !(W->Btn_Main->Caption() == "Ok"))
    return false;
  W->Btn_Main->Click();
  return true;
}

std::unique_ptr<TProgressView> MakeProgressWindowView() {
  return std::make_unique<TProgressWindowView>();
}

void BindProgressWindow(TForm* Main) {
  ProgressMainWindow = Main;
  ProgressViewFactory = MakeProgressWindowView;
  BindProgressToProjectHost();
}
