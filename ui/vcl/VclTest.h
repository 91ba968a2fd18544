// Helpers of the window tests (GoogleTest, under Wine and Xvfb): a
// watchdog that fails a test after 10 s instead of hanging and fails it on
// any unexpected dialog, input posted to controls, waits that pump
// messages, scripted answers for the dialogs service and screenshots.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

namespace VclTest {

// Once per test program: the class library, with exceptions caught in
// window procedures failing the running test.
inline void InitTests() {
  if (Application) return;
  InitVcl();
  Application->Initialize();
  Application->HintPause = 60;
  Application->OnException = [](TObject*, const Str& Message) {
    ADD_FAILURE() << "exception in a window procedure: " << Message.c_str();
  };
}

// Fails the test after Milliseconds instead of letting it hang (the
// default leaves room for a machine busy with other builds: a test of many
// dialogs that takes a second alone has been seen to need ten): modal
// loops end at once; if the test still does not return, the program ends
// with exit code 3. Any dialog box of this process that appears meanwhile
// fails the test and is closed.
class TWatchdog {
public:
  explicit TWatchdog(uint32_t Milliseconds = 30000) : FUiThread(GetCurrentThreadId()) {
    if (Application) Application->AbortRequested = false;
    FThread = std::thread([this, Milliseconds] { Run(Milliseconds); });
  }
  ~TWatchdog() {
    FDone = true;
    FThread.join();
    if (FFired) ADD_FAILURE() << "watchdog: the test did not finish within its time";
    std::lock_guard<std::mutex> L(FLock);
    for (const std::string& D : FDialogs) ADD_FAILURE() << "unexpected dialog: " << D;
    if (Application) Application->AbortRequested = false;
  }
  bool Fired() const { return FFired; }

private:
  static BOOL CALLBACK FindDialogs(HWND Window, LPARAM Data) {
    auto* Self = reinterpret_cast<TWatchdog*>(Data);
    DWORD Pid = 0;
    GetWindowThreadProcessId(Window, &Pid);
    if (Pid != GetCurrentProcessId() || !IsWindowVisible(Window)) return TRUE;
    char Class[64] = {};
    GetClassNameA(Window, Class, sizeof Class);
    if (std::string(Class) == "#32770") {
      char Title[256] = {};
      GetWindowTextA(Window, Title, sizeof Title);
      {
        std::lock_guard<std::mutex> L(Self->FLock);
        Self->FDialogs.push_back(Title);
      }
      PostMessageA(Window, WM_COMMAND, IDCANCEL, 0);
      PostMessageA(Window, WM_CLOSE, 0, 0);
    }
    return TRUE;
  }
  void Run(uint32_t Milliseconds) {
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    while (!FDone) {
      EnumWindows(FindDialogs, reinterpret_cast<LPARAM>(this));
      if (std::chrono::steady_clock::now() >= End) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (FDone) return;
    FFired = true;
    if (Application) Application->AbortRequested = true;
    PostThreadMessageA(FUiThread, WM_NULL, 0, 0);
    for (int I = 0; I < 80 && !FDone; ++I) {
      EnumWindows(FindDialogs, reinterpret_cast<LPARAM>(this));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (!FDone) {
      std::fprintf(stderr, "watchdog: test hung, ending the program\n");
      std::fflush(stderr);
      TerminateProcess(GetCurrentProcess(), 3);
    }
  }
  DWORD FUiThread;
  std::thread FThread;
  std::atomic<bool> FDone{false};
  std::atomic<bool> FFired{false};
  std::mutex FLock;
  std::vector<std::string> FDialogs;
};

// Handles every pending message and the idle work.
inline void Pump() {
  for (int Round = 0; Round < 4; ++Round) {
    Application->ProcessMessages();
    Application->Idle();
  }
  Application->ProcessMessages();
}

// Pumps until Condition holds or Milliseconds pass (or the watchdog fired).
inline bool WaitFor(const std::function<bool()>& Condition, uint32_t Milliseconds = 5000) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  for (;;) {
    Pump();
    if (Condition()) return true;
    if (Application->AbortRequested || std::chrono::steady_clock::now() >= End) return false;
    Application->WaitForMessage(10);
  }
}

// Pumps for a while (timers and hints need time to pass).
inline void PumpFor(uint32_t Milliseconds) {
  WaitFor([] { return false; }, Milliseconds);
}

inline LPARAM Point(int32_t X, int32_t Y) {
  return MAKELPARAM(static_cast<uint16_t>(X), static_cast<uint16_t>(Y));
}

// Where a control stands on the screen (one drawn by its parent too).
inline RECT ScreenRectOf(TControl* C) {
  const POINT P = C->ClientToScreen({0, 0});
  if (!C->Windowless()) {
    RECT R;
    GetWindowRect(C->Handle(), &R);
    return R;
  }
  return RECT{P.x, P.y, P.x + C->Width(), P.y + C->Height()};
}

// The control a click at screen point P reaches through window At: the
// window's control, or the one it draws there.
inline TControl* ControlReachedAt(HWND At, POINT P) {
  TControl* C = FindControl(At);
  if (auto* W = dynamic_cast<TWinControl*>(C)) {
    const POINT L = W->ScreenToClient(P);
    if (TControl* Child = W->WindowlessChildAt(L.x, L.y)) return Child;
  }
  return C;
}

// A control drawn by its parent gets the message through the parent's
// window, as from a real mouse.
inline void PostMouse(TControl* C, UINT Msg, int32_t X, int32_t Y, WPARAM Keys = 0) {
  while (C->Windowless() && C->Parent()) {
    X += C->Left();
    Y += C->Top();
    C = C->Parent();
  }
  PostMessageA(C->Handle(), Msg, Keys, Point(X, Y));
}

// A drop from the shell as the system delivers it: a DROPFILES block with
// the wide names, posted as WM_DROPFILES to C's window at client point
// (X, Y). Returns the block's handle (the receiver releases it).
inline HGLOBAL PostDropFiles(TControl* C, const std::vector<std::wstring>& Names, int32_t X = 5,
                             int32_t Y = 5) {
  size_t Chars = 1;
  for (const std::wstring& N : Names) Chars += N.size() + 1;
  const size_t Size = sizeof(DROPFILES) + Chars * sizeof(wchar_t);
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, Size);
  if (!H) return nullptr;
  auto* D = static_cast<DROPFILES*>(GlobalLock(H));
  D->pFiles = sizeof(DROPFILES);
  D->pt = POINT{X, Y};
  D->fNC = FALSE;
  D->fWide = TRUE;
  auto* P = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(D) + sizeof(DROPFILES));
  for (const std::wstring& N : Names) {
    std::copy(N.begin(), N.end(), P);
    P += N.size() + 1; // the block is zeroed: each name ends with its zero
  }
  GlobalUnlock(H);
  PostMessageA(C->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(H), 0);
  return H;
}

// Whether a drop block has been released (its handle no longer valid).
inline bool DropReleased(HGLOBAL H) {
  return GlobalSize(H) == 0;
}

// A drag with the left button as the system delivers it to a control that
// holds the capture: a press on Source at From (its client point), moves in
// Steps to To (Target's client point), then the release or, with Esc, the
// key instead. The messages are sent and handled one by one.
inline void DragByMessages(TControl* Source, POINT From, TControl* Target, POINT To,
                           bool Esc = false, int32_t Steps = 4) {
  HWND S = Source->Handle();
  SendMessageA(S, WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
  POINT End = To;
  ClientToScreen(Target->Handle(), &End);
  ScreenToClient(S, &End);
  for (int32_t I = 1; I <= Steps; ++I) {
    const int32_t X = From.x + (End.x - From.x) * I / Steps;
    const int32_t Y = From.y + (End.y - From.y) * I / Steps;
    SendMessageA(S, WM_MOUSEMOVE, MK_LBUTTON, Point(X, Y));
  }
  if (Esc) SendMessageA(GetFocus() ? GetFocus() : S, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageA(S, WM_LBUTTONUP, 0, Point(End.x, End.y));
}

// Keys: MK_SHIFT and MK_CONTROL for a click with those held.
inline void Click(TControl* C, int32_t X = 3, int32_t Y = 3, WPARAM Keys = 0) {
  PostMouse(C, WM_MOUSEMOVE, X, Y, Keys);
  PostMouse(C, WM_LBUTTONDOWN, X, Y, MK_LBUTTON | Keys);
  PostMouse(C, WM_LBUTTONUP, X, Y, Keys);
  Pump();
}

// Two presses as the system reports them: down, up, double click, up.
inline void DoubleClick(TControl* C, int32_t X = 3, int32_t Y = 3) {
  PostMouse(C, WM_MOUSEMOVE, X, Y);
  PostMouse(C, WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
  PostMouse(C, WM_LBUTTONUP, X, Y);
  PostMouse(C, WM_LBUTTONDBLCLK, X, Y, MK_LBUTTON);
  PostMouse(C, WM_LBUTTONUP, X, Y);
  Pump();
}

inline void RightClick(TControl* C, int32_t X = 3, int32_t Y = 3) {
  PostMouse(C, WM_RBUTTONDOWN, X, Y, MK_RBUTTON);
  PostMouse(C, WM_RBUTTONUP, X, Y);
  Pump();
}

// A press at (X0, Y0), moves and the release at (X1, Y1), all in C's
// coordinates at the start: a control that moves while dragged (a
// splitter) gets each point relative to where it is by then, as a real
// mouse would report it.
inline void Drag(TControl* C, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1) {
  const int32_t L0 = C->Left(), T0 = C->Top();
  auto Post = [&](UINT Msg, int32_t X, int32_t Y, WPARAM Keys) {
    PostMouse(C, Msg, X - (C->Left() - L0), Y - (C->Top() - T0), Keys);
    Pump();
  };
  Post(WM_MOUSEMOVE, X0, Y0, 0);
  Post(WM_LBUTTONDOWN, X0, Y0, MK_LBUTTON);
  Post(WM_MOUSEMOVE, (X0 + X1) / 2, (Y0 + Y1) / 2, MK_LBUTTON);
  Post(WM_MOUSEMOVE, X1, Y1, MK_LBUTTON);
  Post(WM_LBUTTONUP, X1, Y1, 0);
}

// Puts the real cursor over the control (hover tracking reads it) and
// tells the control the mouse moved there.
inline void Hover(TControl* C, int32_t X, int32_t Y) {
  const POINT P = C->ClientToScreen({X, Y});
  SetCursorPos(P.x, P.y);
  PostMouse(C, WM_MOUSEMOVE, X, Y);
  Pump();
}

// Sets the modifier keys of this thread's keyboard state (what
// GetKeyState reads) while a posted key is handled.
class TModifiers {
public:
  explicit TModifiers(TShiftState Shift) {
    GetKeyboardState(FSaved);
    BYTE K[256];
    memcpy(K, FSaved, sizeof K);
    auto Set = [&](int Vk, bool Down) { K[Vk] = Down ? 0x80 : 0; };
    Set(VK_SHIFT, Shift & ssShift);
    Set(VK_LSHIFT, Shift & ssShift);
    Set(VK_CONTROL, Shift & ssCtrl);
    Set(VK_LCONTROL, Shift & ssCtrl);
    Set(VK_MENU, Shift & ssAlt);
    Set(VK_LMENU, Shift & ssAlt);
    SetKeyboardState(K);
  }
  ~TModifiers() { SetKeyboardState(FSaved); }

private:
  BYTE FSaved[256];
};

// A key stroke posted to the window that has the focus (or to Target):
// down, the character it makes, up; the loop's key handling runs.
inline void Key(WORD Vk, TShiftState Shift = 0, TControl* Target = nullptr) {
  HWND H = Target ? Target->Handle() : GetFocus();
  TModifiers Mods(Shift);
  const UINT Down = (Shift & ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT Up = (Shift & ssAlt) ? WM_SYSKEYUP : WM_KEYUP;
  const UINT Scan = MapVirtualKeyA(Vk, 0);
  PostMessageA(H, Down, Vk, 1 | (Scan << 16) | ((Shift & ssAlt) ? 0x20000000 : 0));
  Pump();
  PostMessageA(H, Up, Vk, 0xC0000001 | (Scan << 16));
  Pump();
}

inline void Type(const char* Text, TControl* Target = nullptr) {
  HWND H = Target ? Target->Handle() : GetFocus();
  for (const char* P = Text; *P; ++P) PostMessageA(H, WM_CHAR, static_cast<unsigned char>(*P), 1);
  Pump();
}

inline std::string ScreenFolder() {
  return std::string(ZUD_BINARY_DIR) + "/screens";
}

// Saves the form's window as a bitmap under out/<preset>/screens/.
inline bool Screenshot(TForm* Form, const char* Name) {
  HWND H = Form->Handle();
  if (!H) return false;
  CreateDirectoryA(ScreenFolder().c_str(), nullptr);
  RedrawWindow(H, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  Pump();
  RECT R;
  GetWindowRect(H, &R);
  TBitmap B(R.right - R.left, R.bottom - R.top);
  if (B.Empty()) return false;
  HDC Screen = GetDC(nullptr);
  BitBlt(B.DC(), 0, 0, B.Width(), B.Height(), Screen, R.left, R.top, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  return B.SaveToFile(Str((ScreenFolder() + "/" + Name + ".bmp").c_str()));
}

// Answers the dialogs service from a script: each expected call names its
// kind and gives its answer; any other call fails the test and cancels.
class TScriptService : public TUiService {
public:
  using TPopupAnswer = std::function<int32_t(TPopupMenu& Menu)>;
  using TOpenAnswer = std::function<bool(TOpenDialog& Dialog)>;
  using TFolderAnswer = std::function<bool(Str& Folder)>;
  using TBoxAnswer = std::function<int32_t(const Str& Text)>;
  using TFontAnswer = std::function<bool(TFontDialog& Dialog)>;
  using TColourAnswer = std::function<bool(TColorDialog& Dialog)>;

  TScriptService() { Application->SetUiService(this); }
  ~TScriptService() override {
    Application->SetUiService(nullptr);
    for (const auto& S : FSteps) ADD_FAILURE() << "expected dialog never came: " << S.Kind;
  }
  void ExpectPopup(TPopupAnswer A) { FSteps.push_back({"popup", A, {}, {}, {}}); }
  // Chooses the item of that caption (without "&").
  void ExpectPopupChoice(const char* Caption) {
    std::string C = Caption;
    ExpectPopup([C](TPopupMenu& M) {
      TMenuItem* I = M.Items()->Find(Str(C.c_str()));
      return I ? static_cast<int32_t>(I->Command()) : 0;
    });
  }
  void ExpectOpen(TOpenAnswer A) { FSteps.push_back({"open", {}, A, {}, {}}); }
  void ExpectSave(TOpenAnswer A) { FSteps.push_back({"save", {}, A, {}, {}}); }
  void ExpectFolder(TFolderAnswer A) { FSteps.push_back({"folder", {}, {}, A, {}}); }
  void ExpectMessageBox(TBoxAnswer A) { FSteps.push_back({"message box", {}, {}, {}, A}); }
  // The builder's message dialog titled Caption: Answer gets the text and
  // the button captions and returns the pressed button's result value.
  using TDialogAnswer = std::function<int32_t(const Str& Text, const std::vector<Str>& Buttons)>;
  void ExpectMessageDialog(const char* Caption, TDialogAnswer Answer) {
    TStep S{"message dialog", {}, {}, {}, {}};
    S.Caption = Caption;
    S.Dialog = Answer;
    FSteps.push_back(S);
  }
  void ExpectFont(TFontAnswer A) {
    TStep S{"font", {}, {}, {}, {}};
    S.Font = A;
    FSteps.push_back(S);
  }
  // Answers the font dialog with a whole font: face, charset, size in
  // points, style and colour; Check (optional) sees the dialog first.
  void ExpectFontChoice(const char* Face, uint8_t Charset, int32_t Size, TFontStyles Style,
                        TColor Colour, std::function<void(TFontDialog&)> Check = nullptr) {
    std::string F = Face;
    ExpectFont([=](TFontDialog& D) {
      if (Check) Check(D);
      D.Font.SetName(Str(F.c_str()));
      D.Font.SetCharset(Charset);
      D.Font.SetSize(Size);
      D.Font.SetStyle(Style);
      D.Font.SetColor(Colour);
      return true;
    });
  }
  void ExpectColour(TColourAnswer A) {
    TStep S{"colour", {}, {}, {}, {}};
    S.Colour = A;
    FSteps.push_back(S);
  }
  int32_t Calls = 0;

  bool OpenFile(TOpenDialog& D) override {
    auto S = Take("open");
    return S && S->Open ? S->Open(D) : false;
  }
  bool SaveFile(TOpenDialog& D) override {
    auto S = Take("save");
    return S && S->Open ? S->Open(D) : false;
  }
  bool PickFont(TFontDialog& D) override {
    auto S = Take("font");
    return S && S->Font ? S->Font(D) : false;
  }
  bool PickColor(TColorDialog& D) override {
    auto S = Take("colour");
    return S && S->Colour ? S->Colour(D) : false;
  }
  bool PickFolder(HWND, const Str&, Str& Folder) override {
    auto S = Take("folder");
    return S && S->Folder ? S->Folder(Folder) : false;
  }
  int32_t TrackPopup(TPopupMenu& Menu, HMENU, int32_t, int32_t, HWND) override {
    auto S = Take("popup");
    return S && S->Popup ? S->Popup(Menu) : 0;
  }
  bool AnswerMessageDialog(const Str& Caption, const Str& Text, const std::vector<Str>& Buttons,
                           int32_t& Result) override {
    auto S = Take("message dialog");
    if (!S) {
      ADD_FAILURE() << "message dialog \"" << Caption.c_str() << "\": " << Text.c_str();
      Result = 0;
      return true;
    }
    EXPECT_EQ(S->Caption, std::string(Caption.View())) << "message dialog: " << Text.c_str();
    Result = S->Dialog ? S->Dialog(Text, Buttons) : 0;
    return true;
  }
  int32_t ShowMessageBox(HWND, const Str& Text, const Str&, UINT) override {
    auto S = Take("message box");
    if (!S) ADD_FAILURE() << "message: " << Text.c_str();
    return S && S->Box ? S->Box(Text) : IDCANCEL;
  }

private:
  struct TStep {
    std::string Kind;
    TPopupAnswer Popup;
    TOpenAnswer Open;
    TFolderAnswer Folder;
    TBoxAnswer Box;
    TFontAnswer Font = {};
    TColourAnswer Colour = {};
    std::string Caption = {};
    TDialogAnswer Dialog = {};
  };
  std::optional<TStep> Take(const char* Kind) {
    ++Calls;
    if (FSteps.empty() || FSteps.front().Kind != Kind) {
      ADD_FAILURE() << "unexpected dialog call: " << Kind;
      return std::nullopt;
    }
    TStep S = FSteps.front();
    FSteps.pop_front();
    return S;
  }
  std::deque<TStep> FSteps;
};

// Runs the steps one per idle moment of the message loop (a modal form's
// loop included): each returns true when done, false to be asked again.
class TIdleScript {
public:
  explicit TIdleScript(std::vector<std::function<bool()>> Steps) : FSteps(std::move(Steps)) {
    Application->OnIdle = [this] {
      // A step that pumps messages itself must not run again meanwhile.
      if (FNext >= FSteps.size() || FRunning[FNext]) return false;
      const size_t I = FNext;
      FRunning[I] = true;
      const bool Done = FSteps[I]();
      FRunning[I] = false;
      if (Done && FNext == I) ++FNext;
      return true;
    };
    FRunning.assign(FSteps.size(), false);
  }
  ~TIdleScript() { Application->OnIdle = nullptr; }
  bool Finished() const { return FNext >= FSteps.size(); }
  // Ends the running step now, so that a loop it enters (a nested modal
  // form) runs the next steps.
  void Done() { ++FNext; }

private:
  std::vector<std::function<bool()>> FSteps;
  std::vector<bool> FRunning;
  size_t FNext = 0;
};

} // namespace VclTest
