/*
 * Lets a build run with no window and no user. The constructor puts handlers into the global
 * BuildHost and a view factory in place of the real window; the handlers write to the host object
 * directly, while the view reaches it through Active. Questions are answered from Answers, and the
 * counters and the log text decide when a Cancel press is played. Fill in the answers and cancel
 * settings before the build starts, and keep the object alive until it ends.
 */
#include "buildengine/testsupport/BuildHeadless.h"

#include <iterator>
#include <memory>

#include "tables/MemObj.h"

namespace {

// The host whose counters and log the view uses. A host created later takes it over, and the view
// skips its recording while this is null.
THeadlessBuild* Active = nullptr;

struct THeadlessView : TProgressView {
  void ApplyLayout(const TProgressLayout&) override {}
  void Show() override {}
  void Close() override {}
  void Repaint() override {}
  void SetGauge(TProgressGauge G, int32_t, int32_t) override {
    // The count is compared before it is raised, so CancelAfterBlocks 0 cancels at the first
    // compression report and 3 at the fourth; -1 does not match a count that starts at 0. Other
    // gauges are not counted.
    if (Active && G == pgCompression && Active->BlocksReported++ == Active->CancelAfterBlocks)
      Cancel();
  }
  static void Cancel() {
    if (TFormInOutProgress* w = CurrentProgressWindow()) w->Btn_MainClick();
  }
  void GreyGauges() override {}
  void HideCompression() override {}
  void SetTitle(const Str&) override {}
  void SetFileName(const Str&) override {
    if (!Active) return;
    // Each file name shown counts as one item: with CancelAfterItems 2, two names pass and the
    // third presses the button.
    if (Active->ItemsReported++ == Active->CancelAfterItems)
      if (TFormInOutProgress* w = CurrentProgressWindow()) w->Btn_MainClick();
  }
  void SetButton(const Str&, bool) override {}
  void ShowSaveLog() override {}
  void BeginLogUpdate() override {}
  void EndLogUpdate() override {}
  void AddLogLine(const Str& T) override {
    if (!Active) return;
    Active->LogLines.emplace_back(T.View());
    // The empty test is needed because every line starts with an empty text.
    if (!Active->CancelAtLine.empty() && T.View().starts_with(Active->CancelAtLine)) {
      // Cleared before the press, so a matching line logged during or after it does not press the
      // button again.
      Active->CancelAtLine.clear();
      Cancel();
    }
  }
  void SetLogLine(int32_t I, const Str& T) override {
    if (Active && I >= 0 && size_t(I) < Active->LogLines.size())
      Active->LogLines[size_t(I)] = std::string(T.View());
  }
  bool MeasureLog(TLogMeasure& M) override {
    M.ClientWidth = 100000; // never shortened: the log says it all
    M.ScrollBarWidth = 0;
    M.TextWidth = [](const Str& T) { return T.Length(); };
    return true;
  }
  void ProcessMessages() override {}
  void DispatchOwnMessage() override {}
  void WaitForMessage() override {
    // The user presses Ok.
    if (TFormInOutProgress* w = CurrentProgressWindow()) {
      // With no window there is no message to wait for, so the wait supplies the press itself; the
      // mode is set first so that the click is taken as Ok.
      w->ButtonMode = pbmOk;
      w->Btn_MainClick();
    }
  }
  void EnableMainWindow(bool) override {}
  void SaveLog(const Str&) override {}
};

// The position of a name is its TBuildQuestion value, since QuestionByName casts the index:
// "source" is 3. Keep the order in step with the enum.
const char* const QuestionNames[] = {"overwrite", "uninstall", "texts",
                                     "source",    "peruser",   "nogroup"};

} // namespace

// The handlers capture this, so a copy of the object would still record into the original. The
// reset comes before the handlers are set, and callers add further handlers after construction.
THeadlessBuild::THeadlessBuild() {
  Active = this;
  ResetBuildHost();
  ProgressViewFactory = [] { return std::make_unique<THeadlessView>(); };
  BuildHost.Ask = [this](TBuildQuestion Q, const Str& Title, const Str& Text) {
    Messages.push_back(std::string(Title.View()) + "|" + std::string(Text.View()));
    ++Asked[Q];
    auto it = Answers.find(Q);
    // An unlisted question is answered No and also noted in Unlisted, which tells it apart from a
    // listed No.
    if (it == Answers.end()) {
      Unlisted.push_back(std::string(Text.View()));
      return false;
    }
    return it->second;
  };
  BuildHost.Message = [this](const Str& Title, const Str& Text) {
    Messages.push_back(std::string(Title.View()) + "|" + std::string(Text.View()));
  };
  BuildHost.AskProductName = [this](Str& Name) {
    Messages.push_back("product-name");
    Name = ProductName;
    // An empty ProductName plays the user who gives no name.
    return !Name.Empty();
  };
  BuildHost.GetUninstallSupport = [this] { return UninstallSupport; };
  // The group check: per list, the first item without a group is asked
  // about; "Skip all" (true) leaves the list, Cancel (false) stops.
  BuildHost.AssignMissingGroups = [this](uint32_t) {
    TMainStream_Info* lists[] = {BuildTables.Files,      BuildTables.TempFiles,
                                 BuildTables.Links,      BuildTables.Registry,
                                 BuildTables.Executions, BuildTables.IniEntries,
                                 BuildTables.SpecialChanges};
    for (size_t i = 0; i < std::size(lists); ++i) {
      TMainStream_Info* T = lists[i];
      if (!T || !T->Stream) continue;
      // Rows of these two lists are checked whatever their mode. In the others a row with none of
      // the 0x303 bits is passed over: mode 3 is checked, mode 4 is not.
      bool modeMatters = T != BuildTables.Executions && T != BuildTables.SpecialChanges;
      for (int32_t row = 0; row < T->Stream->RowCount(); ++row) {
        Str groups;
        GetItemGroups(*T->Stream, row, groups);
        int32_t mode = T->Stream->GetIntegerByName(Str("@FLD@IMINT"), row);
        if (!groups.Empty() || (modeMatters && !(mode & 0x303))) continue;
        // Asked through BuildHost.Ask, so it is recorded and answered like any other question, at
        // most once per list.
        if (!BuildHost.Ask(bqItemsWithoutGroup, Str("Group error"),
                           Str("The following item:|n\"") +
                               T->Stream->GetStringByName(Str("@FLD@FileIn"), row) +
                               "\"|ndoes not belong to any group, so it can not be installed!"))
          return false;
        break; // Skip all: the rest of this list too
      }
    }
    return true;
  };
  BuildHost.SetUninstallSupport = [this] { UninstallSupport = true; };
}

THeadlessBuild::~THeadlessBuild() {
  // The window is closed while the host and Active are still in place, as closing may still call
  // the view.
  CloseProgressWindow(true);
  ProgressViewFactory = nullptr;
  ResetBuildHost();
  if (Active == this) Active = nullptr;
}

void THeadlessBuild::StandardAnswers() {
  Answers[bqOverwriteOutput] = true;
  Answers[bqEnableUninstall] = true;
  Answers[bqMissingDefaultTexts] = false;
  Answers[bqMissingSource] = true;
  Answers[bqPerUserRegistry] = true;
  Answers[bqItemsWithoutGroup] = true;
}

// Names must match exactly, case included; Q is left untouched when none does.
bool THeadlessBuild::QuestionByName(const std::string& Name, TBuildQuestion& Q) {
  for (int i = 0; i < 6; ++i)
    if (Name == QuestionNames[i]) {
      Q = TBuildQuestion(i);
      return true;
    }
  return false;
}

// Part may match anywhere in "title|text", so it can also span the bar between them.
bool THeadlessBuild::HasMessage(const std::string& Part) const {
  for (const std::string& m : Messages)
    if (m.find(Part) != std::string::npos) return true;
  return false;
}
