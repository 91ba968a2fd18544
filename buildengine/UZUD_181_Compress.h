#pragma once
// The progress and log window of long operations (loading, saving,
// refreshing, building): the shared operation status, the text of every
// logged line, and the plain routines every caller uses. Each routine does
// nothing (and gives its neutral result) while no window is open, so code
// that logs runs the same with or without one.
//
// The window itself is a view behind TProgressView: this unit keeps the
// state (mode, button, cancel request, gauges, the log's lines) and tells
// the view what to show. The Windows layer supplies the real window through
// ProgressViewFactory; tests and the headless build supply their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "text/strings.h"

// Shared status of long operations; the Cancel button writes
// ProgressCancelled. Operations that start a run set it to 0 themselves.
extern int32_t ProgressStatus;
constexpr int32_t ProgressCancelled = 21;
// Every line logged since the last clear, each preceded by CR LF.
extern Str ProgressLogText;

// Window modes (ShowProgressWindow); any other value builds.
constexpr uint32_t pwmLoading = 1;
constexpr uint32_t pwmRefreshing = 2;
constexpr uint32_t pwmBuilding = 4;
constexpr uint32_t pwmSaving = 8;

// What the main button does now.
constexpr uint32_t pbmCancel = 1;
constexpr uint32_t pbmOk = 2;
constexpr uint32_t pbmSkip = 4;

enum TProgressGauge : int32_t { pgTotal = 0, pgCompression = 1, pgFileCheck = 2 };

// Parts of the window a mode hides.
enum : uint32_t {
  ppTitle = 0x01,         // LblTitle
  ppFileName = 0x02,      // PnlFileName
  ppProgress = 0x04,      // PnlProgress
  ppCompression = 0x08,   // PnlCompression
  ppUpdatingFiles = 0x10, // PnlUpdatingFiles
  ppCheckLabel = 0x20,    // LblCheckProgress
  ppLogScrollBars = 0x40, // the log's scroll bars
};

struct TProgressLayout {
  Str Caption;
  uint32_t Hidden = 0; // pp* bits
  int32_t Height = 0;  // outer height of the form
};

// What measuring a log line needs: the log's client width, the width of a
// vertical scroll bar and the extent of a text in the log's font.
struct TLogMeasure {
  int32_t ClientWidth = 0;
  int32_t ScrollBarWidth = 0;
  std::function<int32_t(const Str& Text)> TextWidth;
};

// The window. Calls arrive on the user-interface thread only.
class TProgressView {
public:
  virtual ~TProgressView() = default;
  virtual void ApplyLayout(const TProgressLayout& Layout) = 0;
  virtual void Show() = 0;  // not modal
  virtual void Close() = 0; // the window goes; no further calls follow
  virtual void Repaint() = 0;
  virtual void SetGauge(TProgressGauge Gauge, int32_t Position, int32_t Maximum) = 0;
  virtual void GreyGauges() = 0;
  virtual void HideCompression() = 0; // LblCompression and BarCompression
  virtual void SetTitle(const Str& Text) = 0;
  // The "|" escapes expanded and the text fitted to the label by the view.
  virtual void SetFileName(const Str& Text) = 0;
  virtual void SetButton(const Str& Caption, bool Enabled) = 0;
  virtual void ShowSaveLog() = 0;
  // The log: one update around each change; lines by index.
  virtual void BeginLogUpdate() = 0;
  virtual void EndLogUpdate() = 0;
  virtual void AddLogLine(const Str& Text) = 0;
  virtual void SetLogLine(int32_t Index, const Str& Text) = 0;
  // Every line given so far shown now (a view may gather lines between
  // redraws): the finished window waits for its Ok with the whole log.
  virtual void ShowWholeLog() {}
  // False without a device context.
  virtual bool MeasureLog(TLogMeasure& Measure) = 0;
  // Message pumping: every pending message; at most one of the window's
  // own; waiting for the next message (the loop of WaitProgressClosed).
  virtual void ProcessMessages() = 0;
  // Every pending message, but of the other windows' paints only this
  // window's: what the work behind it rebuilds is drawn once, after it.
  virtual void ProcessMessagesPaintingOnlyThis() { ProcessMessages(); }
  virtual void DispatchOwnMessage() = 0;
  virtual void WaitForMessage() = 0;
  // The main window: enabled or disabled, focused when enabled.
  virtual void EnableMainWindow(bool Enabled) = 0;
  // "Save log": asks for a file name and writes Text as its whole content;
  // nothing when the dialog is cancelled.
  virtual void SaveLog(const Str& Text) = 0;
};

// Creates the view of a new window; none (or a null result): no window
// opens and every routine stays a no-op.
extern std::function<std::unique_ptr<TProgressView>()> ProgressViewFactory;

// The state of the one open window.
class TFormInOutProgress {
public:
  explicit TFormInOutProgress(std::unique_ptr<TProgressView> View) : View_(std::move(View)) {}
  TProgressView& View() { return *View_; }

  uint32_t Mode = 0;
  uint32_t ButtonMode = 0;
  bool CancelRequested = false;
  int32_t GaugeMax[3] = {0, 0, 0};
  int32_t GaugePos[3] = {0, 0, 0};
  std::vector<Str> LogLines; // what the log shows
  Str Title, ButtonCaption;
  bool ButtonEnabled = false;
  bool SaveLogShown = false;

  void SetTotalMaximum(int32_t Max);
  void CompleteTotalProgress();
  void Btn_MainClick();
  void BtnSaveLogClick();
  void FormClose(); // the view's close and destroy events

private:
  std::unique_ptr<TProgressView> View_;
};

// The open window, or null.
TFormInOutProgress* CurrentProgressWindow();

// ---- Opening and closing ----
void ShowProgressWindow(uint32_t Mode);
void ShowLoadProgress();
void ShowSaveProgress();
// Immediately: the window goes at once. Otherwise it finishes and waits
// for Ok.
void CloseProgressWindow(bool Immediately);
void ReleaseProgressWindow();
void FinishProgressWindow();
void WaitProgressClosed();

// ---- Main button ----
void SetProgressButton(const Str& Caption, bool Enabled, uint32_t ButtonMode);
void SetProgressCancelButton(bool Enabled);
void SetProgressOkButton(bool Enabled);
void SetProgressSkipButton(bool Enabled);

// ---- Gauges and labels ----
void SetTotalMaximum(int32_t Max);
// True unless a cancel was requested (and with no window open).
bool SetTotalProgress(int32_t Position);
void CompleteTotalProgress();
void SetCompressionGauge(int32_t Position, int32_t Maximum);
void SetFileCheckGauge(int32_t Position, int32_t Maximum);
void GreyProgressGauges();
void SetProgressTitle(const Str& Text);
void SetProgressTitleFitted(const Str& Title, const Str& Text, Str& Result);
void SetProgressFileName(const Str& Text);
void RefreshProgressWindow();
// For the loops of long steps: lets the window answer (every waiting
// message) when the last look is ProgressCheckInterval ago; one clock read
// otherwise.
constexpr int32_t ProgressCheckInterval = 40; // ms
void CheckProgressMessages();

// ---- Log ----
// The title of a log line: the text before its first ":".
Str LogLineTitle(const Str& Line);
// Appends a line; false when no window is open (nothing logged then).
bool ProgressLogLine(const Str& Text);
void ProgressLogMessage(const Str& Text);
void ProgressLogTitledLine(const Str& Title, const Str& Text, Str& Result);
void ProgressLogError(const Str& Title, const Str& Text);
void ProgressLogSeparator();
void MarkLogLineCompleted();
void MarkLogLineCancelled();
void MarkLogLineSkipped();
void AddOrReplaceLogLine(const Str& Shown, const Str& Logged);
void MarkLastLogLine(const Str& Mark);
void InsertErrorLogLine(const Str& Title, const Str& Text);
// Title, ": " and as much of Text as fits the log's width; empty with no
// window or no device context.
void FitProgressText(const Str& Title, const Str& Text, Str& Result);
// The fitting itself over a width measure: Text shortened as a path, then
// four characters at a time behind "..." until it fits or nothing is left.
void FitTextToWidthBy(Str& Text, int32_t MaxWidth, const std::function<int32_t(const Str&)>& Width);

// Makes the project model's progress calls (reader and writer) reach this
// unit through the project host.
void BindProgressToProjectHost();
