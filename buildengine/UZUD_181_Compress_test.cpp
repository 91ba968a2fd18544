/*
 * Checks the progress window routines against a view that records what it is told into V. A test
 * opens a window in one of the modes, calls the free functions a build or load would call, and
 * then compares three records: the lines shown in V, the running text ProgressLogText, and
 * ProgressStatus. The first two differ on purpose, since a shown line can be rewritten while the
 * text only grows. The routines work on global state, so the fixture resets it before a test and
 * closes the window after it.
 */
#include "buildengine/UZUD_181_Compress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "buildengine/BuildTestUtil.h"
#include "buildengine/UZUD_181_Build.h"
#include "project/utils/ProjectHost.h"

namespace {

class ProgressLog : public ::testing::Test {
protected:
  // Belongs to the fixture and not to the view, so tests can still read it after the window is
  // gone.
  TRecordingProgressView::TShared V;
  void SetUp() override {
    ProgressLogText = Str();
    ProgressStatus = 0;
    // Captures this, so the factory must not outlive the fixture; TearDown clears it for that
    // reason.
    ProgressViewFactory = [this] { return std::make_unique<TRecordingProgressView>(V); };
  }
  void TearDown() override {
    // Closing at once skips the wait for Ok. Tests may leave their window open and rely on this,
    // and it must happen while V still exists.
    CloseProgressWindow(true);
    ProgressViewFactory = nullptr;
  }
  // Splits the text log into its entries. The line break stands before an entry and not behind it,
  // so "\r\nA\r\nB" gives A and B.
  std::vector<std::string> Logged() const {
    std::vector<std::string> out;
    std::string_view t = ProgressLogText.View();
    while (!t.empty()) {
      EXPECT_TRUE(t.starts_with("\r\n"));
      t.remove_prefix(2);
      size_t n = t.find("\r\n");
      out.emplace_back(t.substr(0, n));
      // Keeps the break that was found at the front of the rest, where the next round expects it;
      // without a further break the rest is empty and the loop ends.
      t = n == std::string_view::npos ? std::string_view() : t.substr(n);
    }
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(ProgressLog, EveryRoutineIsANoOpWithoutAWindow) {
  ProgressViewFactory = nullptr;
  ShowProgressWindow(pwmBuilding);
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
  EXPECT_FALSE(ProgressLogLine(Str("Started at now")));
  ProgressLogMessage(Str("Notes:"));
  MarkLogLineCompleted();
  ProgressLogError(Str("Adding"), Str("x"));
  // Starts with old content to show that the result is cleared and not merely left alone.
  Str fitted("old");
  FitProgressText(Str("Title"), Str("text"), fitted);
  EXPECT_TRUE(fitted.Empty());
  // True means "go on": a build without a window must not look like a cancelled one.
  EXPECT_TRUE(SetTotalProgress(5));
  CloseProgressWindow(false); // must not wait for anything
  EXPECT_TRUE(ProgressLogText.Empty());
}

TEST_F(ProgressLog, LinesUnderOneTitleShareTheirLineWhileTheTextKeepsAll) {
  ShowProgressWindow(pwmBuilding);
  ProgressLogMessage(Str("Loading streams: Folders"));
  ProgressLogMessage(Str("loading STREAMS: Variables")); // titles ignore case
  ProgressLogMessage(Str("Notes:"));
  ProgressLogMessage(Str("Notes:"));
  ProgressLogLine(Str("Notes:"));
  // An empty line reports success but adds nothing, neither to the three lines shown nor to the
  // five in the text.
  EXPECT_TRUE(ProgressLogLine(Str()));
  EXPECT_EQ(V.Lines, (Lines{"loading STREAMS: Variables", "Notes:", "Notes:"}));
  EXPECT_EQ(CurrentProgressWindow()->LogLines.size(), 3u);
  EXPECT_EQ(Logged(), (Lines{"Loading streams: Folders", "loading STREAMS: Variables",
                             "Notes:", "Notes:", "Notes:"}));
}

TEST_F(ProgressLog, MarksCutTheLastLineToItsTitle) {
  ShowProgressWindow(pwmBuilding);
  MarkLogLineCompleted(); // empty log: untouched
  EXPECT_TRUE(ProgressLogText.Empty());
  Str shown;
  ProgressLogTitledLine(Str("Writing cabinet"), Str("C:\\out\\setup.001"), shown);
  MarkLogLineCompleted();
  ProgressLogLine(Str("Adding to installer: a.txt"));
  MarkLogLineCancelled();
  ProgressLogLine(Str("Mapping"));
  MarkLogLineSkipped();
  EXPECT_EQ(V.Lines, (Lines{"Writing cabinet: completed", "Adding to installer: cancelled",
                            "Mapping: skipped"}));
  // In the text a mark is an entry of its own behind the step, so the full path stays readable
  // there although the shown line has lost it.
  EXPECT_EQ(Logged()[0], "Writing cabinet: C:\\out\\setup.001");
  EXPECT_EQ(Logged()[1], "Writing cabinet: completed");
}

TEST_F(ProgressLog, AnErrorStandsAboveTheStepOfItsTitleElseBelow) {
  ShowProgressWindow(pwmBuilding);
  ProgressLogLine(Str("Adding to installer: b.txt"));
  ProgressLogError(Str("adding to installer"), Str("Skipped b.txt"));
  ProgressLogError(Str("Copying file"), Str("Skipped c.txt"));
  EXPECT_EQ(V.Lines,
            (Lines{"Error: Skipped b.txt", "Adding to installer: b.txt", "Error: Skipped c.txt"}));
  // The text keeps the order of the calls; only the shown list moves an error above its step.
  EXPECT_EQ(Logged(),
            (Lines{"Adding to installer: b.txt", "Error: Skipped b.txt", "Error: Skipped c.txt"}));
}

TEST_F(ProgressLog, FittedLinesShowThePrefixAndAsMuchTextAsFits) {
  ShowProgressWindow(pwmBuilding);
  // 400 - 16 - 4 = 380 pixels of 6-pixel characters, less the prefix.
  Str r;
  FitProgressText(Str("Adding"), Str("short.txt"), r);
  EXPECT_EQ(r, "Adding: short.txt");
  // The path has 65 characters and the prefix "Adding: " 8, which makes 73 * 6 = 438 pixels. At
  // most 63 characters fit into 380, so the path has to be shortened while its file name survives.
  FitProgressText(Str("Adding"),
                  Str("C:\\a\\bbbbbbbbbbbb\\cccccccccccc\\dddddddddddd\\"
                      "eeeeeeeeeeee\\file.txt"),
                  r);
  EXPECT_LE(r.Length() * 6, 380);
  EXPECT_TRUE(r.View().starts_with("Adding: "));
  EXPECT_TRUE(r.View().ends_with("file.txt")) << r.c_str();
  std::string word(200, 'x');
  FitProgressText(Str(), Str(word), r);
  EXPECT_LE(r.Length() * 6, 380);
  EXPECT_TRUE(r.View().ends_with("...")) << r.c_str();
  // Without a device context nothing can be measured, so even a text this short comes back empty.
  V.HasDC = false;
  FitProgressText(Str("Adding"), Str("a"), r);
  EXPECT_TRUE(r.Empty());
}

TEST_F(ProgressLog, FittingStopsWhenNothingIsLeftToCut) {
  // The width leaves no room at all: the old loop cut forever.
  Str text("abcdefghijklmnop");
  // Even "..." measures 18 pixels, more than -50, so the loop has to end on the dots and not on a
  // width that fits.
  FitTextToWidthBy(text, -50, [](const Str& T) { return T.Length() * 6; });
  EXPECT_EQ(text, "...");
  Str same("abc");
  FitTextToWidthBy(same, 100, [](const Str& T) { return T.Length() * 6; });
  EXPECT_EQ(same, "abc");
}

TEST_F(ProgressLog, CancelInABuildSetsTheStatusAndHidesSaveLog) {
  ShowProgressWindow(pwmBuilding);
  SetTotalMaximum(10);
  EXPECT_EQ(V.Button, "Cancel");
  EXPECT_TRUE(SetTotalProgress(3));
  CurrentProgressWindow()->Btn_MainClick();
  EXPECT_EQ(ProgressStatus, ProgressCancelled);
  EXPECT_EQ(V.Button, "Ok");
  EXPECT_FALSE(V.ButtonEnabled);
  // 4 lies well within the maximum of 10; the false comes from the cancel alone and tells the
  // caller to stop.
  EXPECT_FALSE(SetTotalProgress(4));
  CloseProgressWindow(false); // waits; the user presses Ok
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
  EXPECT_FALSE(V.SaveLogShown);
  EXPECT_TRUE(V.Closed);
  EXPECT_TRUE(V.MainEnabled);
}

TEST_F(ProgressLog, FinishedBuildOffersTheLogAndWaitsForOk) {
  ShowProgressWindow(pwmBuilding);
  CloseProgressWindow(false);
  EXPECT_TRUE(V.SaveLogShown);
  EXPECT_TRUE(V.CompressionHidden);
  EXPECT_EQ(V.Waits, 1);
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
}

// A finished window waits for Ok in every mode, a clean load's too (only
// the caller's "at once", which a preference gives a load or save, closes
// it without the user).
TEST_F(ProgressLog, AFinishedWindowWaitsForOkUnlessClosedAtOnce) {
  struct TCase {
    uint32_t Mode;
    const char* Extra; // logged after the steps; "E" an error, "C" a cancel
    bool AtOnce;
  };
  const TCase Cases[] = {{pwmLoading, "", false},    {pwmLoading, "E", false},
                         {pwmLoading, "C", false},   {pwmSaving, "", false},
                         {pwmRefreshing, "", false}, {pwmBuilding, "", false},
                         {pwmLoading, "", true},     {pwmSaving, "", true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Mode) + C.Extra + (C.AtOnce ? " at once" : ""));
    // Waits and Closed would otherwise carry over from the case before. Its window is already
    // closed here, so no view is still recording.
    V = TRecordingProgressView::TShared();
    ShowProgressWindow(C.Mode);
    ProgressLogLine(Str("Checking version"));
    MarkLogLineCompleted();
    ProgressLogLine(Str("Adjusting environment: Files"));
    if (std::string(C.Extra) == "E") ProgressLogError(Str("Adjusting environment"), Str("x"));
    if (std::string(C.Extra) == "C")
      MarkLogLineCancelled();
    else
      MarkLogLineCompleted();
    CloseProgressWindow(C.AtOnce);
    EXPECT_EQ(CurrentProgressWindow(), nullptr);
    EXPECT_EQ(V.Waits, C.AtOnce ? 0 : 1);
    EXPECT_TRUE(V.Closed);
    EXPECT_TRUE(V.MainEnabled);
  }
}

TEST_F(ProgressLog, CancelWhileRefreshingLeavesNoCancelRequest) {
  ShowProgressWindow(pwmRefreshing);
  EXPECT_EQ(V.Caption, "Refreshing files...");
  SetProgressCancelButton(true);
  CurrentProgressWindow()->Btn_MainClick();
  EXPECT_EQ(ProgressStatus, ProgressCancelled);
  // The same call after a click in a build returns false; here the status is set but the work goes
  // on.
  EXPECT_TRUE(SetTotalProgress(1));
}

TEST_F(ProgressLog, LongStepsLetTheWindowAnswerAtBoundedIntervals) {
  ShowProgressWindow(pwmBuilding);
  SetTotalMaximum(1000000);
  // A step of many small items: the window answers at once, then once per
  // interval, not once per item.
  int32_t Items = 0;
  // Lets the interval since the last round of messages run out, so that the first item must cause
  // one; the 5 ms are a margin.
  std::this_thread::sleep_for(std::chrono::milliseconds(ProgressCheckInterval + 5));
  V.Pumps = 0;
  const auto Start = std::chrono::steady_clock::now();
  const auto Span = std::chrono::milliseconds(6 * ProgressCheckInterval);
  while (std::chrono::steady_clock::now() - Start < Span) {
    EXPECT_TRUE(ReportFileProgress(Str("a.txt"), ++Items, 1));
    if (Items == 1) {
      EXPECT_EQ(V.Pumps, 1);
    }
  }
  // One round at once and one in each of the six intervals make 7 at most. The lower bound is
  // loose because a busy machine may miss some.
  EXPECT_GE(V.Pumps, 2);
  EXPECT_LE(V.Pumps, 7);
  EXPECT_GT(Items, 10 * V.Pumps);
  // So does a step without a loop: its log line.
  std::this_thread::sleep_for(std::chrono::milliseconds(ProgressCheckInterval + 5));
  const int32_t Before = V.Pumps;
  ProgressLogLine(Str("Writing output: setup.exe"));
  EXPECT_EQ(V.Pumps, Before + 1);
  // A Cancel handled in such a round stops the step at that item.
  bool Clicked = false;
  V.OnPump = [&Clicked] {
    if (Clicked) return; // the click's own round of messages
    // Set before the click, because the click pumps messages itself and would otherwise click
    // again without end.
    Clicked = true;
    CurrentProgressWindow()->Btn_MainClick();
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(ProgressCheckInterval + 5));
  EXPECT_FALSE(ReportFileProgress(Str("b.txt"), ++Items, 1));
  EXPECT_EQ(ProgressStatus, ProgressCancelled);
  // The function refers to the local Clicked, and TearDown closes the window after that variable
  // is gone.
  V.OnPump = nullptr;
}

TEST_F(ProgressLog, TotalGaugeCompletesAtAHundredWithoutMaximum) {
  ShowProgressWindow(pwmLoading);
  EXPECT_EQ(V.Button, "Ok");
  EXPECT_FALSE(V.ButtonEnabled);
  CompleteTotalProgress();
  // Index 0 is the position and index 1 the maximum; with no maximum set, completing makes both
  // 100.
  EXPECT_EQ(V.Gauge[pgTotal][0], 100);
  EXPECT_EQ(V.Gauge[pgTotal][1], 100);
  SetCompressionGauge(70, 50); // clamped
  EXPECT_EQ(V.Gauge[pgCompression][0], 50);
}

TEST_F(ProgressLog, ProjectModelReachesTheWindowThroughItsHost) {
  BindProgressToProjectHost();
  ProjectHost.ShowLoadProgress();
  ASSERT_NE(CurrentProgressWindow(), nullptr);
  EXPECT_FALSE(V.MainEnabled);
  EXPECT_TRUE(ProjectHost.ProgressLogLine(Str("Version: 3.0")));
  ProjectHost.ProgressLogMessage(Str("Version: checked"));
  ProjectHost.SetTotalProgress(40);
  ProjectHost.CloseProgressWindow(true);
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
  // Both lines have the title "Version", so the second took the place of the first.
  EXPECT_EQ(V.Lines, (Lines{"Version: checked"}));
  EXPECT_EQ(V.Gauge[pgTotal][0], 40);
  ResetProjectHost();
  // Tests the function object itself instead of calling it, since an unbound one holds no target.
  EXPECT_FALSE(ProjectHost.ProgressLogLine) << "the window unbound again";
}

} // namespace
