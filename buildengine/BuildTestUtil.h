#pragma once
// A progress view that records what it is told, for the tests of the
// progress unit and of the build.
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Compress.h"

struct TRecordingProgressView : TProgressView {
  struct TShared {
    std::vector<std::string> Lines; // the log as shown
    std::string Title, Button, Caption;
    bool ButtonEnabled = false, SaveLogShown = false, Closed = false, Greyed = false;
    bool MainEnabled = true, CompressionHidden = false;
    int32_t Gauge[3][2] = {};
    int32_t Waits = 0;
    int32_t Pumps = 0; // rounds of every waiting message
    std::function<void()> OnPump;
    int32_t CharWidth = 6, ClientWidth = 400, ScrollBar = 16;
    bool HasDC = true;
    // What the user does when the window waits for a message: press the
    // main button (Ok) unless told otherwise.
    std::function<void()> OnWait;
  };
  explicit TRecordingProgressView(TShared& S) : S_(S) {}
  void ApplyLayout(const TProgressLayout& L) override {
    S_.Caption = std::string(L.Caption.View());
  }
  void Show() override {}
  void Close() override { S_.Closed = true; }
  void Repaint() override {}
  void SetGauge(TProgressGauge G, int32_t P, int32_t M) override {
    S_.Gauge[G][0] = P;
    S_.Gauge[G][1] = M;
  }
  void GreyGauges() override { S_.Greyed = true; }
  void HideCompression() override { S_.CompressionHidden = true; }
  void SetTitle(const Str& T) override { S_.Title = std::string(T.View()); }
  void SetFileName(const Str&) override {}
  void SetButton(const Str& C, bool E) override {
    S_.Button = std::string(C.View());
    S_.ButtonEnabled = E;
  }
  void ShowSaveLog() override { S_.SaveLogShown = true; }
  void BeginLogUpdate() override {}
  void EndLogUpdate() override {}
  void AddLogLine(const Str& T) override { S_.Lines.emplace_back(T.View()); }
  void SetLogLine(int32_t I, const Str& T) override {
    S_.Lines.at(size_t(I)) = std::string(T.View());
  }
  bool MeasureLog(TLogMeasure& M) override {
    if (!S_.HasDC) return false;
    M.ClientWidth = S_.ClientWidth;
    M.ScrollBarWidth = S_.ScrollBar;
    int32_t w = S_.CharWidth;
    M.TextWidth = [w](const Str& T) { return T.Length() * w; };
    return true;
  }
  void ProcessMessages() override {
    ++S_.Pumps;
    if (S_.OnPump) S_.OnPump();
  }
  void DispatchOwnMessage() override {}
  void WaitForMessage() override {
    ++S_.Waits;
    if (S_.OnWait) {
      S_.OnWait();
    } else if (TFormInOutProgress* w = CurrentProgressWindow()) {
      w->Btn_MainClick();
    }
  }
  void EnableMainWindow(bool E) override { S_.MainEnabled = E; }
  void SaveLog(const Str&) override {}

private:
  TShared& S_;
};
