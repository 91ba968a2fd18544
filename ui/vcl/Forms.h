// Forms, the application object with its message loop, and the screen.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/vcl/Controls.h"

class TMainMenu;
class TUiService;

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8;

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
// fsStayOnTop: a top-most window (above every window that is not).
enum TFormStyle : uint8_t { fsNormal, fsStayOnTop };
enum TPosition : uint8_t {
  poDesigned,
  poDefault,
  poScreenCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
using TBorderIcons = uint32_t;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TForm : public TWinControl {
public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  void SetVisible(bool Value) override;
  // Shows the form modally: the application's other windows are disabled
  // until ModalResult is set, the form is closed or the program ends.
  int32_t ShowModal();
  // Modal: ends the loop with mrCancel (OnCloseQuery and OnClose still
  // decide). Otherwise OnCloseQuery, OnClose, then hide (the main form also
  // ends the program) or Release.
  void Close();
  bool CloseQuery();
  // Deletes the form once the handler that called it has returned (safe
  // inside its own events, also when they run message loops).
  void Release();
  bool Modal() const { return FModal; }

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Menu);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  // A hidden form keeps the state for its next showing.
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);
  // The bounds the form has when neither minimised nor maximised, in
  // screen coordinates (the form's bounds while it has no window).
  RECT RestoredBounds();
  TControl* ActiveControl() const { return FActiveControl.Get(); }
  void SetActiveControl(TControl* Control);
  void SetClientSize(int32_t AWidth, int32_t AHeight) override;
  RECT ClientRect() override;
  // The screen position of the client area's top-left corner; a form
  // without a window works it out from its bounds and frame, and gets no
  // window for it.
  POINT ClientOrigin();
  // Rebuilds and attaches the menu bar after the main menu changed.
  void MenuChanged();
  // Runs OnCreate; a form class calls it at the end of its constructor.
  void DoCreate();
  void BeforeDestruction() override;

  bool KeyPreview = false;
  TPosition Position = poDesigned;
  bool AutoScroll = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  // F1 (WM_HELP): the help context of the control asked about, or of its
  // nearest parent that has one (0: none). True when handled; otherwise
  // the system's default goes on to the owner.
  std::function<bool(int32_t HelpContext)> OnHelp;

  // Key handling of the message loop, in its order (see TApplication).
  bool PreviewKeyDown(WORD& Key, TShiftState Shift);
  bool PreviewKeyPress(char& Key);
  bool DialogKey(TControl* Target, WORD Key, TShiftState Shift);
  bool DialogChar(char Key);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Paint() override;

private:
  bool DoClose(TCloseAction& Action);
  void PlaceOnShow();
  // What the window's frame (with the menu bar's line) adds around the
  // client area: left and top negative, right and bottom positive.
  RECT Frame();
  bool FModal = false;
  bool FCreated = false;
  bool FPlaced = false;
  TModalResult FModalResult = mrNone;
  TMainMenu* FMenu = nullptr;
  HMENU FMenuHandle = nullptr;
  TBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TWeak<TControl> FActiveControl;
};

class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;

  // Common controls, the rich edit library, the user-interface thread.
  void Initialize();
  // The first form made becomes the main form.
  void CreateForm(TForm* Form);
  template <class T> T* CreateForm() {
    T* F = new T(this);
    CreateForm(F);
    return F;
  }
  // Shows the main form and runs the message loop until the program ends.
  void Run();
  // Handles every pending message, then returns.
  void ProcessMessages();
  // Handles one message, or runs the idle work and waits for one.
  void HandleMessage();
  // Handles one pending message; false when none was pending. Kinds (the
  // system's PM_QS_ flags) limits it to those kinds of messages; 0 takes
  // any.
  bool ProcessMessage(UINT Kinds = 0);
  // Every pending message but the paints: the windows waiting for one are
  // drawn when messages are next handled whole.
  void ProcessMessagesButPaints();
  // Waits up to Milliseconds for a message (or less when one arrives).
  void WaitForMessage(uint32_t Milliseconds);
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Forgets a seen WM_QUIT (tests that end a loop that way go on after).
  void ClearTerminated() { FTerminated = false; }
  int32_t ExitCode() const { return FExitCode; }
  // Called for an exception caught in a window procedure or an event.
  void HandleException(const char* Message);

  // Deletes the component once the handler that asked for it (and every
  // loop that handler runs) has returned: a message loop frees it after
  // the message in whose handling it was released.
  void ReleaseLater(TComponent* Component);
  // How many messages are being handled, one inside the other.
  int32_t DispatchDepth() const { return FDispatchDepth; }
  // Runs the idle work once: deferred deletes and OnIdle. True when it did
  // something (the loop then looks for messages again instead of waiting).
  bool Idle();

  // Hints.
  void NoteMouseMove(TControl* Control, int32_t X, int32_t Y);
  void NoteMouseLeave(TControl* Control);
  void CancelHint();
  Str HintText() const { return FHintText; }
  bool HintShowing() const;
  TControl* HintControl() const { return FHintControl.Get(); }

  HWND UtilityWindow();
  TUiService& UiService();
  void SetUiService(TUiService* Service); // null: the default one

  TForm* MainForm = nullptr;
  Str Title;
  bool ShowHint = true;
  uint32_t HintPause = 500;
  std::function<void(TObject* Sender, const Str& Message)> OnException;
  // Runs at idle time (tests drive modal forms from here); true when it did
  // something.
  std::function<bool()> OnIdle;
  // Called for every message before the key handling (tests log here).
  std::function<void(MSG& Message)> OnMessage;
  // Set from any thread (a test's watchdog): modal loops end with mrAbort.
  std::atomic<bool> AbortRequested{false};

private:
  bool PreProcessMessage(MSG& Message);
  void ShowHintNow();
  // Frees what was released by handlers that have returned.
  void FreeReleased();
  bool FTerminated = false;
  int32_t FDispatchDepth = 0;
  int32_t FExitCode = 0;
  HWND FUtility = nullptr;
  HWND FHintWindow = nullptr;
  struct TReleased {
    TWeak<TComponent> Target;
    int32_t Depth; // dispatch depth of the Release call
  };
  std::vector<TReleased> FReleased;
  TWeak<TControl> FHintControl;
  TWeak<TControl> FMouseControl;
  int32_t FHintX = 0, FHintY = 0;
  Str FHintText;
  TUiService* FService = nullptr;
  friend LRESULT CALLBACK VclUtilityProc(HWND, UINT, WPARAM, LPARAM);
};

class TScreen : public TComponent {
public:
  TScreen();
  TForm* ActiveForm() const { return FActiveForm.Get(); }
  TControl* ActiveControl() const { return FActiveControl.Get(); }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  TStrings& Fonts();
  RECT WorkAreaRect() const;
  int32_t Width() const { return GetSystemMetrics(SM_CXSCREEN); }
  int32_t Height() const { return GetSystemMetrics(SM_CYSCREEN); }
  int32_t FormCount() const { return static_cast<int32_t>(FForms.size()); }
  TForm* Forms(int32_t Index) const { return FForms[static_cast<size_t>(Index)]; }

private:
  friend class TForm;
  friend class TControl;
  TWeak<TForm> FActiveForm;
  TWeak<TControl> FActiveControl;
  TCursor FCursor = crDefault;
  TStringList FFonts;
  bool FFontsRead = false;
  std::vector<TForm*> FForms;
};

extern TApplication* Application;
extern TScreen* Screen;

// Makes Application and Screen (explicit start-up, in the program's order)
// and frees them, with every form the application owns, at shutdown.
void InitVcl();
void DoneVcl();
