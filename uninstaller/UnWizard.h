// The uninstaller's main window: start-up of the program and, when the log
// is loaded and the mode asks for a window, the four-page wizard (the
// introduction with the choice between automatic and custom removal, the
// list of groups or single items, the confirmation, the progress page with
// its status line). Windows only.
#pragma once

#include <cstdint>
#include <functional>

#include "uninstaller/Uninstall.h"
#include "uninstaller/wnd/WndFw.h"

class TMainUninstall : public TWnd_Main, public TUninstallUi {
public:
  // Start-up takes the process command line unless UseParameters is set.
  bool UseParameters = false;
  Str Parameters;
  // Called after the start-up has read the log, before the window is built.
  std::function<void()> OnStarted;

  TWnd_ChildPages* Pages = nullptr;
  TWnd_Child* BottomPanel = nullptr;
  TWnd_Button* PrevButton = nullptr;
  TWnd_Button* NextButton = nullptr;
  TWnd_Button* ExitButton = nullptr;
  TWnd_Button* AutoButton = nullptr;   // only when a choice is offered
  TWnd_Button* CustomButton = nullptr; // likewise
  TWnd_Button* SelectAllButton = nullptr;
  TWnd_ListBox* GroupList = nullptr;
  TWnd_Label* PageLabels[3] = {};
  TWnd_Progress_M* Progress = nullptr;
  TWnd_Label* StatusLabel = nullptr;
  int32_t CurrentPage = 0;

  // What the run is doing, for the close question.
  enum TRunPhase { rpNone, rpPreparing, rpRemoving, rpEnding };
  TRunPhase RunPhase = rpNone;

  // Groups or single items may be chosen.
  bool ChoiceOffered() const;
  // The list holds groups (else single items).
  bool GroupMode() const;

  void ShowPage();
  void NextClick();
  void PrevClick();
  bool CloseQuery();
  void SelectAllClick();
  void FillGroupList();
  void TakeCheckedItems();
  void DrawGroupListItem(DRAWITEMSTRUCT& Item);

  void AfterCreate() override;
  void BeforeDestroy() override;

  // ---- What the run calls ----
  HWND OwnerWindow() override;
  void SetStatusText(const Str& Text, int32_t HoldMs) override;
  void SetProgressRange(int32_t Range) override;
  void StepProgress(int32_t Count, int32_t HoldMs) override;
  void ShowFinalStatus() override;
  void RunStarting() override;
  void DisableExit() override;
  void RunEnded() override;
  bool StopRequested() override;
  void SetExecRunning(bool Running) override;
  void SetBottomPanelEnabled(bool Enabled) override;
  void RefillList() override;
  void ProcessMessages() override;
  void BringToFront() override;

private:
  void BuildWindow();
  void ApplyFormFont();
  // Waits, answering window messages, until the current hold has passed.
  void WaitForHold();
  HICON Icons[2] = {};
  HBITMAP CheckStrip = nullptr;
  uint32_t HoldEnd = 0;
  bool Holding = false;
  bool ExecRunning = false;
  bool StopRequest = false;  // a close answered Yes while the lists were prepared
  bool CloseAfterRun = false; // a close answered Yes while the run went on
  bool ClosingNow = false;    // the window closes itself: no question
  bool Asking = false;        // the close question is on screen
};

// The group's caption of "GROUPSCPTN", its escapes decoded; the name when
// the log gives none.
void GroupCaption(const Str& Group, Str& Caption);
