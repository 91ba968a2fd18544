#include "buildengine/UZUD_181_Compress.h"

#include <algorithm>
#include <chrono>

#include "project/utils/ProjectHost.h"
#include "text/Strut.h"

int32_t ProgressStatus = 0;
Str ProgressLogText;
std::function<std::unique_ptr<TProgressView>()> ProgressViewFactory;

namespace {

std::unique_ptr<TFormInOutProgress> Current;
// A window closed from inside one of its own handlers lives on here until
// the next window opens, so that no handler runs on a freed object.
std::unique_ptr<TFormInOutProgress> Closed;

const Str CrLf("\r\n");

using TCheckClock = std::chrono::steady_clock;
TCheckClock::time_point LastCheck;

void AppendLog(const Str& Line) {
  ProgressLogText += CrLf;
  ProgressLogText += Line;
}

bool SameTitle(const Str& A, const Str& B) {
  return SameStr(A, B);
}

} // namespace

TFormInOutProgress* CurrentProgressWindow() {
  return Current.get();
}

// ---- The window's own operations ----

void TFormInOutProgress::SetTotalMaximum(int32_t Max) {
  CancelRequested = false;
  GaugeMax[pgTotal] = Max;
  GaugePos[pgTotal] = 0;
  View_->SetGauge(pgTotal, 0, Max);
  View_->Repaint();
}

void TFormInOutProgress::CompleteTotalProgress() {
  if (GaugeMax[pgTotal] == 0) GaugeMax[pgTotal] = 100;
  ::SetTotalProgress(GaugeMax[pgTotal]);
}

void TFormInOutProgress::Btn_MainClick() {
  switch (ButtonMode) {
  case pbmOk: ReleaseProgressWindow(); return;
  case pbmCancel:
    ProgressStatus = ProgressCancelled;
    if (!(Mode & pwmRefreshing)) CancelRequested = true;
    SetProgressOkButton(false);
    return;
  case pbmSkip:
    ProgressStatus = ProgressCancelled;
    SetProgressOkButton(false);
    return;
  default: return;
  }
}

void TFormInOutProgress::BtnSaveLogClick() {
  View_->SaveLog(ProgressLogText);
}

void TFormInOutProgress::FormClose() {
  if (Current.get() == this) Closed = std::move(Current);
}

// ---- Opening and closing ----

void ShowProgressWindow(uint32_t Mode) {
  std::unique_ptr<TProgressView> view;
  if (ProgressViewFactory) view = ProgressViewFactory();
  if (!view) return;
  if (Current) {
    // Opening another replaces the reference; the old window goes.
    Current->View().Close();
    Closed = std::move(Current);
  }
  Closed.reset();
  Current = std::make_unique<TFormInOutProgress>(std::move(view));
  TFormInOutProgress& w = *Current;
  w.Mode = Mode;
  for (int g = 0; g < 3; ++g) {
    w.GaugePos[g] = 0;
    w.View().SetGauge(static_cast<TProgressGauge>(g), 0, w.GaugeMax[g]);
  }
  TProgressLayout layout;
  bool cancel = false;
  if (Mode & pwmRefreshing) {
    layout = {Str("Refreshing files..."),
              ppTitle | ppCheckLabel | ppFileName | ppCompression | ppProgress | ppLogScrollBars,
              116};
  } else if (Mode & pwmLoading) {
    layout = {Str("Loading project file..."), ppFileName | ppCompression, 241};
  } else if (Mode & pwmSaving) {
    layout = {Str("Saving project file..."), ppFileName | ppUpdatingFiles, 241};
  } else {
    layout = {Str("Building output files..."), ppFileName | ppUpdatingFiles, 291};
    cancel = true;
  }
  w.View().ApplyLayout(layout);
  if (cancel)
    SetProgressCancelButton(true);
  else
    SetProgressOkButton(false);
  w.View().Show();
  w.View().Repaint();
}

void ShowLoadProgress() {
  ShowProgressWindow(pwmLoading);
  if (!Current) return;
  SetTotalMaximum(100);
  Current->View().EnableMainWindow(false);
}

void ShowSaveProgress() {
  ShowProgressWindow(pwmSaving);
  if (!Current) return;
  SetTotalMaximum(100);
  Current->View().EnableMainWindow(false);
}

void ReleaseProgressWindow() {
  if (!Current) return;
  Closed = std::move(Current);
  Closed->View().Close();
  Closed->View().EnableMainWindow(true);
}

void WaitProgressClosed() {
  while (Current) Current->View().WaitForMessage();
}

void FinishProgressWindow() {
  if (!Current) return;
  Current->View().ShowWholeLog();
  SetProgressOkButton(true);
  // The button's repaint runs messages: a command among them may already
  // have released the window (it enabled the main window then).
  if (!Current) return;
  if ((Current->Mode & pwmBuilding) && ProgressStatus != ProgressCancelled) {
    Current->SaveLogShown = true;
    Current->View().ShowSaveLog();
  }
  // The view stays reachable after the window closed: the graveyard keeps it.
  TFormInOutProgress* w = Current.get();
  WaitProgressClosed();
  w->View().EnableMainWindow(true);
}

void CloseProgressWindow(bool Immediately) {
  if (!Current) return;
  // Otherwise the window shows its finished state until the user's Ok (a
  // load or save goes at once only when its preference says so).
  if (Immediately) {
    ReleaseProgressWindow();
    return;
  }
  Current->View().HideCompression();
  FinishProgressWindow();
}

// ---- Main button ----

void SetProgressButton(const Str& Caption, bool Enabled, uint32_t ButtonMode) {
  if (!Current) return;
  Current->ButtonCaption = Caption;
  Current->ButtonEnabled = Enabled;
  Current->ButtonMode = ButtonMode;
  Current->View().SetButton(Caption, Enabled);
  Current->View().ProcessMessages();
}

void SetProgressCancelButton(bool Enabled) {
  SetProgressButton(Str("Cancel"), Enabled, pbmCancel);
}
void SetProgressOkButton(bool Enabled) {
  SetProgressButton(Str("Ok"), Enabled, pbmOk);
}
void SetProgressSkipButton(bool Enabled) {
  SetProgressButton(Str("Skip"), Enabled, pbmSkip);
}

// ---- Gauges and labels ----

void SetTotalMaximum(int32_t Max) {
  if (Current) Current->SetTotalMaximum(Max);
}

bool SetTotalProgress(int32_t Position) {
  if (!Current) return true;
  Current->View().DispatchOwnMessage();
  if (!Current) return true; // closed by that message
  TFormInOutProgress& w = *Current;
  w.GaugePos[pgTotal] = std::clamp(Position, 0, std::max(w.GaugeMax[pgTotal], 0));
  w.View().SetGauge(pgTotal, w.GaugePos[pgTotal], w.GaugeMax[pgTotal]);
  w.View().Repaint();
  return !w.CancelRequested;
}

void CompleteTotalProgress() {
  if (Current) Current->CompleteTotalProgress();
}

void CheckProgressMessages() {
  if (!Current) return;
  const TCheckClock::time_point Now = TCheckClock::now();
  if (Now - LastCheck < std::chrono::milliseconds(ProgressCheckInterval)) return;
  // A project being read changes what the main window shows from one
  // step to the next: it is drawn when the reading is done.
  if (Current->Mode & pwmLoading)
    Current->View().ProcessMessagesPaintingOnlyThis();
  else
    Current->View().ProcessMessages();
  // Measured from the end: a slow round of messages does not make the next
  // one come at once.
  LastCheck = TCheckClock::now();
}

static void SetGaugeOf(TProgressGauge Gauge, int32_t Position, int32_t Maximum) {
  if (!Current) return;
  TFormInOutProgress& w = *Current;
  w.GaugeMax[Gauge] = Maximum;
  w.GaugePos[Gauge] = std::clamp(Position, 0, std::max(Maximum, 0));
  w.View().SetGauge(Gauge, w.GaugePos[Gauge], Maximum);
  w.View().Repaint();
}

void SetCompressionGauge(int32_t Position, int32_t Maximum) {
  SetGaugeOf(pgCompression, Position, Maximum);
}
void SetFileCheckGauge(int32_t Position, int32_t Maximum) {
  SetGaugeOf(pgFileCheck, Position, Maximum);
}

void GreyProgressGauges() {
  if (Current) Current->View().GreyGauges();
}

void SetProgressTitle(const Str& Text) {
  if (!Current) return;
  Current->Title = Text;
  Current->View().SetTitle(Text);
  Current->View().Repaint();
}

void SetProgressTitleFitted(const Str& Title, const Str& Text, Str& Result) {
  FitProgressText(Title, Text, Result);
  if (!Current) return;
  Current->Title = Result;
  Current->View().SetTitle(Result);
}

void SetProgressFileName(const Str& Text) {
  if (Current) Current->View().SetFileName(Text);
}

void RefreshProgressWindow() {
  if (Current) Current->View().Repaint();
}

// ---- Log ----

Str LogLineTitle(const Str& Line) {
  std::string_view v = Line.View();
  size_t colon = v.find(':');
  return colon == std::string_view::npos ? Line : Str(v.substr(0, colon));
}

bool ProgressLogLine(const Str& Text) {
  if (!Current) return false;
  if (Text.Empty()) return true;
  AppendLog(Text);
  TFormInOutProgress& w = *Current;
  w.View().BeginLogUpdate();
  w.LogLines.push_back(Text);
  w.View().AddLogLine(Text);
  w.View().EndLogUpdate();
  // A new line starts a step, most without a loop of their own that would
  // let the window answer.
  CheckProgressMessages();
  return true;
}

void AddOrReplaceLogLine(const Str& Shown, const Str& Logged) {
  if (!Current) return;
  AppendLog(Logged.Empty() ? Shown : Logged);
  TFormInOutProgress& w = *Current;
  w.View().BeginLogUpdate();
  Str title;
  if (!w.LogLines.empty()) title = LogLineTitle(w.LogLines.back());
  if (!title.Empty() && SameTitle(title, LogLineTitle(Shown))) {
    w.LogLines.back() = Shown;
    w.View().SetLogLine(static_cast<int32_t>(w.LogLines.size()) - 1, Shown);
  } else {
    w.LogLines.push_back(Shown);
    w.View().AddLogLine(Shown);
  }
  w.View().EndLogUpdate();
}

void ProgressLogMessage(const Str& Text) {
  AddOrReplaceLogLine(Text, Str());
}

void ProgressLogTitledLine(const Str& Title, const Str& Text, Str& Result) {
  FitProgressText(Title, Text, Result);
  if (!Current) return;
  AddOrReplaceLogLine(Result, Title + ": " + Text);
}

void MarkLastLogLine(const Str& Mark) {
  if (!Current || Current->LogLines.empty()) return;
  TFormInOutProgress& w = *Current;
  Str line = LogLineTitle(w.LogLines.back()) + Mark;
  AppendLog(line);
  w.View().BeginLogUpdate();
  w.LogLines.back() = line;
  w.View().SetLogLine(static_cast<int32_t>(w.LogLines.size()) - 1, line);
  w.View().EndLogUpdate();
}

void MarkLogLineCompleted() {
  MarkLastLogLine(Str(": completed"));
}
void MarkLogLineCancelled() {
  MarkLastLogLine(Str(": cancelled"));
}
void MarkLogLineSkipped() {
  MarkLastLogLine(Str(": skipped"));
}

void InsertErrorLogLine(const Str& Title, const Str& Text) {
  if (!Current) return;
  Str error = Str("Error: ") + Text;
  AppendLog(error);
  TFormInOutProgress& w = *Current;
  w.View().BeginLogUpdate();
  if (!w.LogLines.empty() && SameTitle(LogLineTitle(w.LogLines.back()), Title)) {
    // The error stands directly above the step that reported it.
    Str last = w.LogLines.back();
    w.LogLines.back() = error;
    w.View().SetLogLine(static_cast<int32_t>(w.LogLines.size()) - 1, error);
    w.LogLines.push_back(last);
    w.View().AddLogLine(last);
  } else {
    w.LogLines.push_back(error);
    w.View().AddLogLine(error);
  }
  w.View().EndLogUpdate();
}

void ProgressLogError(const Str& Title, const Str& Text) {
  InsertErrorLogLine(Title, Text);
}

void ProgressLogSeparator() {
  ProgressLogLine(Str("---------------------------"));
}

void FitTextToWidthBy(Str& Text, int32_t MaxWidth,
                      const std::function<int32_t(const Str&)>& Width) {
  // First as a path: folder names give way to "..." (the text fitter's
  // mode 0), the character budget taken from the width of an "i".
  int32_t n = MaxWidth / std::max<int32_t>(Width(Str("i")), 1);
  while (Width(Text) > MaxWidth) {
    int32_t r = CutStrToLength(Text, n, 0);
    if (r == 0 || r == -1) break;
    int32_t shorter = Text.Length() - 1;
    if (shorter <= 0 || shorter >= n) break;
    n = shorter;
  }
  if (Width(Text) <= MaxWidth) return;
  // Then from the end, four characters at a time, until it fits or nothing
  // is left to cut.
  Str base = Text;
  for (;;) {
    int32_t keep = std::max<int32_t>(base.Length() - 4, 0);
    SetStrLength(base, keep);
    Text = base + "...";
    if (keep == 0 || Width(Text) <= MaxWidth) return;
  }
}

void FitProgressText(const Str& Title, const Str& Text, Str& Result) {
  Result = Str();
  if (!Current) return;
  Str prefix;
  if (!Title.Empty()) prefix = Title + ": ";
  TLogMeasure m;
  if (!Current->View().MeasureLog(m) || !m.TextWidth) return;
  int32_t avail = m.ClientWidth - m.TextWidth(prefix) - m.ScrollBarWidth - 4;
  Str fitted = Text;
  FitTextToWidthBy(fitted, avail, m.TextWidth);
  Result = prefix + fitted;
}

void BindProgressToProjectHost() {
  ProjectHost.ShowSaveProgress = ShowSaveProgress;
  ProjectHost.ShowLoadProgress = ShowLoadProgress;
  ProjectHost.SetProgressTitleFitted = [](const Str& Path) {
    Str shown;
    SetProgressTitleFitted(Str(), Path, shown);
  };
  ProjectHost.ProgressLogLine = ProgressLogLine;
  ProjectHost.ProgressLogMessage = ProgressLogMessage;
  ProjectHost.MarkLogLineCompleted = MarkLogLineCompleted;
  ProjectHost.SetTotalProgress = SetTotalProgress;
  ProjectHost.SetCompressionGauge = SetCompressionGauge;
  ProjectHost.CloseProgressWindow = CloseProgressWindow;
}
