/*
 * Brings file contents into edit controls, turns RTF into plain text, waits for launched programs
 * and searches for the newest system file time. An import runs from ImportTextIntoEdit, which
 * finds the control, the remaining length and the file, to one of the two insert functions, which
 * read the whole file and check its size before they touch the control. RTF must pass RtfPreScan
 * before a rich edit parses it. The program wait and the time scan pump messages while they run,
 * so the Waiting and Scanning flags turn away a second call made from a handler.
 */
#include "ui/controls/UZUD_181_Utils_files.h"

#include <richedit.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "sys/TimeUt.h"
#include "text/Convert.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_RtfScan.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

namespace {

// Handlers run inside this call, so functions of this file can be re-entered before it returns.
void ProcessPending() {
  if (Application) Application->ProcessMessages();
}

bool ApplicationEnded() {
  return Application && Application->Terminated();
}

// Only the first eight letters count, in either case, so both "RichEdit20A" and "RICHEDIT50W"
// match.
bool IsRichEditWindow(HWND H) {
  char Class[32] = {};
  if (!H || !GetClassNameA(H, Class, sizeof Class)) return false;
  return _strnicmp(Class, "RichEdit", 8) == 0;
}

bool IsEditWindow(HWND H) {
  char Class[32] = {};
  if (!H || !GetClassNameA(H, Class, sizeof Class)) return false;
  return lstrcmpiA(Class, "Edit") == 0 || IsRichEditWindow(H);
}

// Characters the control can still take: its limit less its text, plus
// the selection that the insertion replaces (all of it when cleared).
int64_t RoomInControl(HWND H, bool Clear) {
  const int64_t Limit = static_cast<int64_t>(SendMessageA(H, EM_GETLIMITTEXT, 0, 0));
  if (Clear) return Limit;
  // EM_GETSEL fills these with full 32-bit positions; its return value has just 16 bits for each.
  DWORD Start = 0, End = 0;
  SendMessageA(H, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
  const int64_t Length = GetWindowTextLengthA(H);
  // Limit 100, 90 characters and 20 of them selected give 100 - 90 + 20 = 30. The result is
  // negative when the text already exceeds the limit.
  return Limit - Length + (static_cast<int64_t>(End) - static_cast<int64_t>(Start));
}

// A read position in memory that the caller owns. It can live on the stack of StreamIn because
// EM_STREAMIN makes its callbacks before it returns.
struct TStreamSource {
  const char* Data;
  size_t Left;
};

// The control calls this until it gets no more bytes: 10000 bytes asked for in pieces of 4096
// arrive as 4096, 4096, 1808 and then 0. The return value 0 means "no error", not "end".
DWORD CALLBACK StreamInProc(DWORD_PTR Cookie, LPBYTE Buffer, LONG Count, LONG* Done) {
  auto* S = reinterpret_cast<TStreamSource*>(Cookie);
  // A negative Count must become 0 before the cast, or it would turn into a huge size.
  const size_t N = std::min(S->Left, static_cast<size_t>(std::max<LONG>(Count, 0)));
  memcpy(Buffer, S->Data, N);
  S->Data += N;
  S->Left -= N;
  *Done = static_cast<LONG>(N);
  return 0;
}

void StreamIn(HWND H, const void* Data, size_t Size, WPARAM Format) {
  TStreamSource S{static_cast<const char*>(Data), Size};
  EDITSTREAM E{};
  E.dwCookie = reinterpret_cast<DWORD_PTR>(&S);
  E.pfnCallback = StreamInProc;
  SendMessageA(H, EM_STREAMIN, Format, reinterpret_cast<LPARAM>(&E));
}

HWND RtfWindow = nullptr;

// Makes the window again if it was destroyed meanwhile. Returns null when creation fails, and the
// caller then needs another way to read the RTF.
HWND RtfEdit() {
  if (RtfWindow && IsWindow(RtfWindow)) return RtfWindow;
  // Loading the library registers the class RichEdit20A, without which the window cannot be
  // created.
  LoadLibraryA("riched20.dll");
  RtfWindow = CreateWindowExA(0, "RichEdit20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  if (RtfWindow) {
    // The default text limit is too small for long documents.
    SendMessageA(RtfWindow, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SendMessageA(RtfWindow, EM_SETUNDOLIMIT, 0, 0);
    // No wrapping: a window of no width would lay out every character on
    // a line of its own.
    SendMessageA(RtfWindow, EM_SETTARGETDEVICE, 0, 1);
  }
  return RtfWindow;
}

// The signature must stand at the very first byte, in lower case; data shorter than five bytes is
// never compared.
bool IsRtfText(const void* Data, size_t Size) {
  return Size >= 5 && memcmp(Data, "{\\rtf", 5) == 0;
}

Str FormatSize(int64_t Size) {
  Str S;
  FormatWithUnit(Str("b"), 3, false, S, nullptr, static_cast<double>(Size));
  return S;
}

void RememberImportFolder(const Str& FileName) {
  Str Folder;
  GetFolderPart(FileName, Folder);
  ControlServices.LastTextImportFolder = Folder;
  if (ControlServices.SaveImpTextMemoFolder) ControlServices.SaveImpTextMemoFolder(Folder);
}

// The whole file; false (after the message) when it cannot be read.
bool ReadForInsert(const Str& FileName, std::string& Bytes) {
  HANDLE F = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER Size{};
  // The size stays below 2 GB so that it fits the 32-bit count of the single ReadFile call and
  // later signed lengths.
  bool Ok = F != INVALID_HANDLE_VALUE && GetFileSizeEx(F, &Size) && Size.QuadPart < 0x7FFFFFFF;
  if (Ok) {
    Bytes.resize(static_cast<size_t>(Size.QuadPart));
    DWORD Read = 0;
    // An empty file succeeds without a read; a read that returns fewer bytes than the size counts
    // as a failure.
    Ok = Bytes.empty() ||
         (ReadFile(F, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Read, nullptr) &&
          Read == Bytes.size());
  }
  // Closed before the message, so the file is not held open while the user reads it.
  if (F != INVALID_HANDLE_VALUE) CloseHandle(F);
  if (!Ok) MsgError(Str("Error!"), Str("Cannot read the file:|n") + QuoteMessageArg(FileName));
  return Ok;
}

// The checks both insertions share: MaxSize, then the control's room.
bool RoomFor(HWND H, int64_t Length, int32_t MaxSize, bool Clear) {
  // A MaxSize of 0 or less means no limit; a length equal to the limit still passes.
  if (MaxSize > 0 && MaxSize < Length) {
    ShowSizeExceeded(Length, MaxSize);
    return false;
  }
  const int64_t Room = RoomInControl(H, Clear);
  if (Length > Room) {
    ShowSizeExceeded(Length, std::max<int64_t>(Room, 0));
    return false;
  }
  return true;
}

} // namespace

// ---- Texts ----

void NamesToKeyList(const Str& Lines, Str& Text) {
  Str List;
  std::string_view V = Lines.View();
  while (!V.empty()) {
    size_t End = V.find_first_of("\r\n");
    const std::string_view Line = V.substr(0, End);
    // Line was cut before End moves on, so it holds no break characters. CR LF is skipped as one
    // break, while a lone CR or LF also ends a line.
    if (End == std::string_view::npos)
      End = V.size();
    else if (V[End] == '\r' && End + 1 < V.size() && V[End + 1] == '\n')
      ++End;
    // A last line without a break has End at the size already, and removing one more character
    // would run past the view.
    V.remove_prefix(std::min(End + 1, V.size()));
    if (Line.empty()) continue;
    const Str Name(Line);
    if (!ReadIniTopKey(List, Name).Empty()) continue; // said already
    // The value repeats the name, so it is never empty and the lookup above can tell a known name:
    // the lines a, b, a give the keys a and b.
    WriteIniTopKey(List, Name, Name);
  }
  EncodeLineBreaksEx(List, Text);
}

namespace {

// RTF the scan accepted, through the hidden rich edit (off the interface
// thread, through the model's own reader).
void AcceptedRtfToPlainText(const Str& Rtf, Str& Text) {
  const std::string_view V = Rtf.View();
  // The window belongs to the interface thread. Another thread, or a failed creation, takes the
  // model's reader instead.
  HWND H = OnUiThread() ? RtfEdit() : nullptr;
  if (!H) {
    RtfToPlainTextBasic(Rtf, Text);
    return;
  }
  // Without SFF_SELECTION the stream replaces the whole content, so nothing of an earlier
  // conversion remains.
  StreamIn(H, V.data(), V.size(), SF_RTF);
  // The text as one block with CR LF line ends (streaming it out as text
  // costs several times more).
  GETTEXTLENGTHEX Length{GTL_USECRLF | GTL_PRECISE, CP_ACP};
  // Counted with CR LF, as the read below writes it; otherwise the buffer would be one character
  // short for each line break.
  const LRESULT N = SendMessageA(H, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&Length), 0);
  std::string Out(static_cast<size_t>(std::max<LRESULT>(N, 0)) + 1, '\0');
  GETTEXTEX Get{static_cast<DWORD>(Out.size()), GT_USECRLF, CP_ACP, nullptr, nullptr};
  const LRESULT Got = SendMessageA(H, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&Get),
                                   reinterpret_cast<LPARAM>(Out.data()));
  // Drops the extra character kept for the closing zero, and makes an empty text of a negative
  // result.
  Out.resize(
      static_cast<size_t>(std::clamp<LRESULT>(Got, 0, static_cast<LRESULT>(Out.size()) - 1)));
  // A large text is not kept until the next call.
  if (Out.size() > 65536) SetWindowTextA(H, "");
  Text = Str(std::string_view(Out));
}

} // namespace

void RtfToPlainText(const Str& Rtf, Str& Text) {
  const std::string_view V = Rtf.View();
  // Text without the RTF signature is returned unchanged, so callers may pass either kind.
  if (!IsRtfText(V.data(), V.size())) {
    Text = Rtf;
    return;
  }
  // The text comes from outside (project files, imported files): the
  // rich edit only gets what the rich-text field would accept.
  if (RtfPreScan(Rtf) == TRtfScanResult::Ok)
    AcceptedRtfToPlainText(Rtf, Text);
  else
    RefusedRtfToPlainText(Rtf, Text);
}

void BindRtfToProjectHost() {
  ProjectHost.RtfToPlainText = [](const Str& Rtf, Str& Text) { RtfToPlainText(Rtf, Text); };
}

// Has to run on the thread that made the window, since DestroyWindow fails from another. A later
// conversion simply makes a new one.
void FreeRtfConverter() {
  if (RtfWindow && IsWindow(RtfWindow)) DestroyWindow(RtfWindow);
  RtfWindow = nullptr;
}

void ShowSizeExceeded(int64_t Size, int64_t Available) {
  Str Text;
  FormatArgs(Str("The input file size (%s)\r\nexceeds the current available space (%s) !"),
             {FormatSize(Size), FormatSize(Available)}, Text);
  MsgError(Str("Error!"), Text);
}

// ---- Inserting files into edits ----

bool InsertFileIntoEdit(TWinControl* Edit, const Str& FileName, int32_t MaxSize, bool Clear) {
  HWND H = Edit ? Edit->Handle() : nullptr;
  if (!IsEditWindow(H)) return false;
  std::string Bytes;
  if (!ReadForInsert(FileName, Bytes)) return false;
  Str Ext;
  GetFileExt(FileName, Ext);
  // The extension decides, not the content: an "rtf" file put into a plain edit goes in with its
  // RTF codes as text.
  const bool AsRtf = IsRichEditWindow(H) && SameStr(Ext, Str("rtf"));
  // What the control will hold of the file: for rich text its plain text.
  int64_t Length = static_cast<int64_t>(Bytes.size());
  // This limit applies to the raw file, before any RTF is read: 5000 bytes of RTF holding 300
  // characters are refused at MaxSize 4000. RoomFor therefore gets 0 below and checks just the
  // control's room.
  if (MaxSize > 0 && MaxSize < Length) {
    ShowSizeExceeded(Length, MaxSize);
    return false;
  }
  // A file the scan refuses goes in as its plain text, as the rich edit
  // never sees its RTF.
  TRtfScanResult Scan = TRtfScanResult::Ok;
  if (AsRtf) {
    const Str Rtf{std::string_view(Bytes)};
    Scan = RtfPreScan(Rtf);
    Str Plain;
    if (Scan == TRtfScanResult::Ok) {
      AcceptedRtfToPlainText(Rtf, Plain);
    } else {
      RefusedRtfToPlainText(Rtf, Plain);
      // From here on Bytes holds the plain text, which the EM_REPLACESEL branch inserts.
      Bytes.assign(Plain.View());
    }
    Length = Plain.Length();
  }
  // Comes before the clearing, so a refused file leaves the control's text as it was.
  if (!RoomFor(H, Length, 0, Clear)) return false;
  if (Clear) SetWindowTextA(H, "");
  if (AsRtf && Scan == TRtfScanResult::Ok) {
    // SFF_SELECTION puts the rich text in place of the selection and keeps the rest of the
    // document.
    StreamIn(H, Bytes.data(), Bytes.size(), SF_RTF | SFF_SELECTION);
  } else {
    SendMessageA(H, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Bytes.c_str()));
  }
  RememberImportFolder(FileName);
  if (Scan != TRtfScanResult::Ok)
    MsgWarning(Str("Warning"), Str(RtfScanMessage(Scan)) +
                                   Str("|nIts text was inserted without formatting:|n") +
                                   QuoteMessageArg(FileName));
  return true;
}

bool InsertFileHexIntoEdit(TWinControl* Edit, const Str& FileName, int32_t MaxSize) {
  HWND H = Edit ? Edit->Handle() : nullptr;
  if (!IsEditWindow(H)) return false;
  std::string Bytes;
  if (!ReadForInsert(FileName, Bytes)) return false;
  static const char Digits[] = "0123456789ABCDEF";
  std::string Hex;
  Hex.reserve(Bytes.size() * 2);
  // Unsigned, because a signed byte from 0x80 up would give a negative index. 0xAF gives digit 10,
  // "A", then digit 15, "F".
  for (unsigned char B : Bytes) {
    Hex += Digits[B >> 4];
    Hex += Digits[B & 15];
  }
  if (!RoomFor(H, static_cast<int64_t>(Hex.size()), MaxSize, false)) return false;
  SendMessageA(H, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Hex.c_str()));
  RememberImportFolder(FileName);
  return true;
}

// ---- Programs ----

namespace {

// Shared by the waiting call and the launcher thread; the last to let go
// frees it, so a wait that ends early leaves nothing dangling.
struct TWaitState {
  // One reference for the waiting call and one for LauncherDone.
  std::atomic<int32_t> Refs{2};
  std::atomic<bool> Done{false};
  void Release() {
    if (--Refs == 0) delete this;
  }
};

void LauncherDone(intptr_t Data) {
  auto* S = reinterpret_cast<TWaitState*>(Data);
  // Set before Release, which may delete the state.
  S->Done = true;
  S->Release();
}

bool Waiting = false;

} // namespace

bool RunProgramWait(const Str& File, const Str& Params) {
  // True when the launcher is done with the program (also when it could
  // not start it): the caller goes on as after the program.
  if (Waiting) return false;
  // Set before the loop, whose message handling could call this function again.
  Waiting = true;
  auto* S = new TWaitState;
  if (!ExecuteInThread(File, Params, Str(), ExecWait, LauncherDone,
                       reinterpret_cast<intptr_t>(S))) {
    // Without a callback this call has to give up both references, or the state would never be
    // freed.
    S->Release(); // the thread never came
    S->Release();
    Waiting = false;
    return false;
  }
  bool Ended = false;
  while (!S->Done) {
    ProcessPending();
    // The program may still be running here; the launcher's own reference keeps the state alive
    // until LauncherDone.
    if (ApplicationEnded()) {
      Ended = true;
      break;
    }
    // Asks again so that a program that ended during the message handling costs no extra 10 ms.
    if (!S->Done) Sleep(10);
  }
  S->Release();
  Waiting = false;
  return !Ended;
}

bool LoadResourceBitmap(const char* Name, TBmpFrame& Frame) {
  HINSTANCE Module = GetModuleHandleA(nullptr);
  // The renderer makes an empty bitmap for a name that is not there.
  if (!Name || !FindResourceA(Module, Name, MAKEINTRESOURCEA(2))) return false;
  LoadResourceFrame(Module, Name, clNone, Frame);
  return Frame.Colour.DC != nullptr;
}

int32_t CompareFileTimes(const FILETIME& A, const FILETIME& B) {
  return ::CompareFileTime(&A, &B);
}

bool GetFileTimeOf(const Str& FileName, FILETIME& Time) {
  // Zeroed first, so an old value of the caller does not survive a failed lookup.
  Time = FILETIME{};
  return GetFileTimeByName(FileName, Time, 0);
}

int32_t GetToolBarWidth(TToolBar* ToolBar) {
  if (!ToolBar) return 0;
  int32_t Sum = 0;
  for (int32_t I = 0; I < ToolBar->ButtonCount(); ++I) {
    TToolButton* B = ToolBar->Buttons(I);
    if (!B || !B->Visible()) continue;
    const int32_t W = B->Width();
    // With a button width of 23, visible buttons of 1, 10 and 40 add 23 + 10 + 23 = 56.
    Sum += (W < 2 || W > ToolBar->ButtonWidth) ? ToolBar->ButtonWidth : W;
  }
  return Sum;
}

void FitToolBarWidth(TToolBar* ToolBar) {
  if (ToolBar) ToolBar->SetWidth(GetToolBarWidth(ToolBar));
}

// ---- Newest system file time ----

namespace {

bool Scanning = false;

struct TNewestScan {
  FILETIME Cur;
  bool Stopped = false;
};

void Announce(const FILETIME& Time) {
  // Stored before the message is sent, because the message carries no time and its receiver has to
  // read it here.
  ControlServices.NewestTime = Time;
  if (ControlServices.NewestTimeWindow && IsWindow(ControlServices.NewestTimeWindow))
    SendMessageA(ControlServices.NewestTimeWindow, ControlServices.NewestTimeMessage, 0, 0);
  ProcessPending();
}

bool CountsForNewest(const Str& Path) {
  Str Ext;
  GetFileExt(Path, Ext);
  if (Ext.Empty()) return true;
  for (const char* E : {"log", "dat", "ini", "txt"})
    if (lstrcmpiA(Ext.c_str(), E) == 0) return true;
  return false;
}

int32_t OnSystemFile(const Str& FullPath, uint32_t, void* User, int32_t) {
  auto* Scan = static_cast<TNewestScan*>(User);
  // Pumped for each file, also those that do not count, so the interface keeps responding during a
  // long scan.
  ProcessPending();
  if (ApplicationEnded()) {
    Scan->Stopped = true;
    return 0;
  }
  if (!CountsForNewest(FullPath)) return 1;
  TFileTimes Times;
  if (!GetFileTimes(FullPath, Times, 0)) return 1;
  // One file can announce twice: with Cur at 9:00, a write at 10:00 and an access at 12:00 are
  // both newer in turn.
  for (const FILETIME& T : {Times.LastWrite, Times.LastAccess}) {
    if (::CompareFileTime(&T, &Scan->Cur) > 0) {
      Scan->Cur = T;
      Announce(T);
    }
  }
  return 1;
}

} // namespace

bool FindNewestSystemFileTime(const FILETIME* Start, FILETIME& Newest) {
  TNewestScan Scan;
  Scan.Cur = GetLocalFileTime();
  // Start matters only when it lies after the current time.
  if (Start && ::CompareFileTime(Start, &Scan.Cur) > 0) Scan.Cur = *Start;
  // Filled before the Scanning test, so a call that is turned away still returns a usable time.
  Newest = Scan.Cur;
  if (Scanning) return false;
  Scanning = true;
  Announce(Scan.Cur);
  Str Folders[2];
  GetWindowsFolder(Folders[0]);
  GetSystemFolder(Folders[1]);
  for (Str& F : Folders) {
    // An empty name would leave a bare "*" pattern, which does not name the intended folder.
    if (F.Empty()) continue;
    if (ApplicationEnded()) Scan.Stopped = true;
    if (Scan.Stopped) break;
    AddTrailingSeparator(F, 0);
    ScanFiles(F + "*", 0x400080A7, 0, OnSystemFile, nullptr, nullptr, &Scan);
  }
  // After an early stop this is the newest time found so far.
  Newest = Scan.Cur;
  Scanning = false;
  return !Scan.Stopped;
}

// ---- Importing a text file ----

namespace {

TWinControl* DefaultFocusedEdit() {
  HWND H = GetFocus();
  if (!IsEditWindow(H)) return nullptr;
  // Null when the focused window has no control object of this kind behind it.
  return dynamic_cast<TWinControl*>(TControl::FromHandle(H));
}

void DefaultOpenFileDialog(const Str& Title, const Str& FileName, const Str& Filter, Str& Result,
                           const Str& InitialFolder) {
  // An empty result is how the caller learns that the dialog was cancelled.
  Result = Str();
  TOpenDialog D(nullptr);
  D.Title = Title;
  D.Filter = Filter;
  if (!FileName.Empty())
    GetFolderPart(FileName, D.InitialDir);
  else
    D.InitialDir = InitialFolder;
  D.Options |= ofFileMustExist | ofPathMustExist;
  if (D.Execute()) Result = D.FileName;
}

} // namespace

bool ImportTextIntoEdit(bool AsHex, bool Clear, int32_t MaxLength) {
  TWinControl* Target =
      ControlServices.FocusedEdit ? ControlServices.FocusedEdit() : DefaultFocusedEdit();
  HWND H = Target ? Target->Handle() : nullptr;
  if (!IsEditWindow(H)) return false;
  const bool Rich = IsRichEditWindow(H);
  // When clearing, the old text takes no room and MaxLength holds in full.
  if (MaxLength > 0 && !Clear) {
    DWORD Start = 0, End = 0;
    SendMessageA(H, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    // MaxLength 100 with 70 characters, 10 of them selected, leaves 100 - 70 + 10 = 40.
    const int64_t Room = static_cast<int64_t>(MaxLength) - GetWindowTextLengthA(H) +
                         (static_cast<int64_t>(End) - static_cast<int64_t>(Start));
    if (Room <= 0) {
      MsgWarning(Str("Error!"), Str("Out of space!"));
      return false;
    }
    MaxLength = static_cast<int32_t>(std::min<int64_t>(Room, MaxLength));
  }
  const Str Filter(Rich ? "Text and RTF files (*.txt, *.rtf)|*.txt;*.rtf|All files (*.*)|*.*"
                        : "Text file (*.txt)|*.txt|All files (*.*)|*.*");
  Str File;
  if (ControlServices.OpenFileDialog)
    ControlServices.OpenFileDialog(Str("Open text file"), Str(), Filter, File,
                                   ControlServices.LastTextImportFolder);
  else
    DefaultOpenFileDialog(Str("Open text file"), Str(), Filter, File,
                          ControlServices.LastTextImportFolder);
  if (File.Empty()) return false;
  // Remembered as soon as a file is chosen, so the next dialog opens there even if the insertion
  // is refused.
  RememberImportFolder(File);
  if (AsHex)
    InsertFileHexIntoEdit(Target, File, MaxLength);
  else
    InsertFileIntoEdit(Target, File, MaxLength, Clear);
  // Tells that a file was chosen; the insert functions report their own failures to the user.
  return true;
}
