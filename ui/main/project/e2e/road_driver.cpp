// Drives the real builder from outside: starts Zud_181.exe on a sample
// project, finds its controls by component name (the class library answers
// "ZUD_FINDCOMPONENT"), posts commands and answers its boxes as a user
// would, and judges caption, save commands, files and the exit code.
//   road_driver <Zud_181.exe> <Sample.zud> <damaged.zud> <screens folder> <saved copy>
//               [<product name> <new product name>]
// One line per check ("ok: ..." / "FAIL: ..."); the exit code counts the
// failures.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Fails = 0;
PROCESS_INFORMATION Builder{};
HWND Main = nullptr;
UINT QueryMessage = 0;

void Check(bool Ok, const std::string& What) {
  std::printf("%s: %s\n", Ok ? "ok" : "FAIL", What.c_str());
  std::fflush(stdout);
  if (!Ok) ++Fails;
}

std::string Bytes(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

std::string TextOf(HWND W) {
  char T[256] = {};
  GetWindowTextA(W, T, sizeof T);
  return T;
}

struct TFind {
  DWORD Pid;
  std::string Title; // empty: the main window ("Pakrana...")
  HWND Found;
};

BOOL CALLBACK FindTop(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != F->Pid || !IsWindowVisible(H)) return TRUE;
  const std::string T = TextOf(H);
  if (F->Title.empty() ? T.rfind("Pakrana", 0) == 0 : T == F->Title) {
    F->Found = H;
    return FALSE;
  }
  return TRUE;
}

void AnswerProgress();

// Waits for a window of the builder titled Title, answering finished load
// and save windows meanwhile.
HWND WaitWindow(const std::string& Title, DWORD Ms) {
  for (DWORD T = 0; T < Ms; T += 100) {
    AnswerProgress();
    TFind F{Builder.dwProcessId, Title, nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&F));
    if (F.Found) return F.Found;
    if (WaitForSingleObject(Builder.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

LRESULT Query(const char* Name, LPARAM What) {
  const ATOM A = GlobalAddAtomA(Name);
  DWORD_PTR R = 0;
  SendMessageTimeoutA(Main, QueryMessage, A, What, SMTO_ABORTIFHUNG, 10000, &R);
  GlobalDeleteAtom(A);
  return static_cast<LRESULT>(R);
}

bool Enabled(const char* Name) {
  return Query(Name, 2) == 2;
}

// Posted, as a click: the builder may open a box from it.
bool Command(const char* Name) {
  const LRESULT Id = Query(Name, 1);
  if (!Id) return false;
  return PostMessageA(Main, WM_COMMAND, static_cast<WPARAM>(Id), 0) != FALSE;
}

struct TButtonFind {
  std::string Caption;
  HWND Found;
};

BOOL CALLBACK FindButton(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TButtonFind*>(L);
  if (TextOf(H) == F->Caption) {
    F->Found = H;
    return FALSE;
  }
  return TRUE;
}

bool Press(HWND Dialog, const char* Caption);
void Screenshot(HWND W, const std::string& Path);
std::string ProgressShot; // where the first finished load window goes

// A save, and a load that reported something, leave their progress window
// open with an enabled "Ok" when they end (unless the preferences close it
// at once), the main window disabled until it is answered: the user's Ok.
BOOL CALLBACK FindAnyProgress(HWND H, LPARAM L) {
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != Builder.dwProcessId || !IsWindowVisible(H)) return TRUE;
  const std::string T = TextOf(H);
  if (T != "Loading project file..." && T != "Saving project file...") return TRUE;
  *reinterpret_cast<HWND*>(L) = H;
  return FALSE;
}

BOOL CALLBACK FindFinishedProgress(HWND H, LPARAM L) {
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != Builder.dwProcessId || !IsWindowVisible(H)) return TRUE;
  const std::string T = TextOf(H);
  if (T != "Loading project file..." && T != "Saving project file...") return TRUE;
  TButtonFind B{"Ok", nullptr};
  EnumChildWindows(H, FindButton, reinterpret_cast<LPARAM>(&B));
  if (B.Found && IsWindowVisible(B.Found) && IsWindowEnabled(B.Found)) {
    *reinterpret_cast<HWND*>(L) = H;
    return FALSE;
  }
  return TRUE;
}

// Answers finished load and save windows until none is open (a save
// ends in its window: the file is complete once it is answered).
void WaitProgressGone() {
  for (int I = 0; I < 100; ++I) {
    HWND W = nullptr;
    AnswerProgress();
    EnumWindows(FindAnyProgress, reinterpret_cast<LPARAM>(&W));
    if (!W) return;
    Sleep(100);
  }
}

void AnswerProgress() {
  HWND W = nullptr;
  EnumWindows(FindFinishedProgress, reinterpret_cast<LPARAM>(&W));
  if (!W) return;
  if (!ProgressShot.empty()) {
    Screenshot(W, ProgressShot);
    ProgressShot.clear();
  }
  Press(W, "Ok");
}

bool Settle() {
  AnswerProgress();
  DWORD_PTR R = 0;
  return SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &R) != 0;
}

bool WaitEnabled(const char* Name, bool Want, DWORD Ms = 10000) {
  for (DWORD T = 0; T < Ms; T += 100) {
    AnswerProgress();
    if (Enabled(Name) == Want) return true;
    Sleep(100);
  }
  return false;
}

bool Press(HWND Dialog, const char* Caption) {
  TButtonFind F{Caption, nullptr};
  EnumChildWindows(Dialog, FindButton, reinterpret_cast<LPARAM>(&F));
  if (!F.Found) return false;
  PostMessageA(F.Found, BM_CLICK, 0, 0);
  for (int I = 0; I < 100 && IsWindow(Dialog) && IsWindowVisible(Dialog); ++I) Sleep(100);
  return !IsWindowVisible(Dialog);
}

// The box as it stands on the screen, as a 24-bit BMP.
void Screenshot(HWND W, const std::string& Path) {
  RECT R{};
  GetWindowRect(W, &R);
  const int Wd = R.right - R.left, Ht = R.bottom - R.top;
  if (Wd <= 0 || Ht <= 0) return;
  HDC Screen = GetDC(nullptr);
  HDC Mem = CreateCompatibleDC(Screen);
  BITMAPINFO Bi{};
  Bi.bmiHeader.biSize = sizeof Bi.bmiHeader;
  Bi.bmiHeader.biWidth = Wd;
  Bi.bmiHeader.biHeight = Ht;
  Bi.bmiHeader.biPlanes = 1;
  Bi.bmiHeader.biBitCount = 24;
  void* Bits = nullptr;
  HBITMAP B = CreateDIBSection(Mem, &Bi, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ Old = SelectObject(Mem, B);
  BitBlt(Mem, 0, 0, Wd, Ht, Screen, R.left, R.top, SRCCOPY);
  SelectObject(Mem, Old);
  const DWORD Row = ((Wd * 3 + 3) / 4) * 4, Size = Row * Ht;
  BITMAPFILEHEADER Fh{};
  Fh.bfType = 0x4D42;
  Fh.bfOffBits = sizeof Fh + sizeof Bi.bmiHeader;
  Fh.bfSize = Fh.bfOffBits + Size;
  std::ofstream F(Path, std::ios::binary);
  F.write(reinterpret_cast<const char*>(&Fh), sizeof Fh);
  F.write(reinterpret_cast<const char*>(&Bi.bmiHeader), sizeof Bi.bmiHeader);
  F.write(static_cast<const char*>(Bits), Size);
  DeleteObject(B);
  DeleteDC(Mem);
  ReleaseDC(nullptr, Screen);
}

// An edit's own text: another process's GetWindowText gives only the
// window's caption, so the edit is asked.
std::string EditText(HWND W) {
  char T[256] = {};
  DWORD_PTR R = 0;
  SendMessageTimeoutA(W, WM_GETTEXT, sizeof T, reinterpret_cast<LPARAM>(T), SMTO_ABORTIFHUNG, 10000,
                      &R);
  return T;
}

struct TEditFind {
  std::string Text;
  HWND Found;
};

BOOL CALLBACK FindEdit(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TEditFind*>(L);
  char Class[32] = {};
  GetClassNameA(H, Class, sizeof Class);
  if (lstrcmpiA(Class, "Edit") == 0 && EditText(H) == F->Text) {
    F->Found = H;
    return FALSE;
  }
  return TRUE;
}

// Lists a child window's class and text (what the grid showed instead).
BOOL CALLBACK PrintCell(HWND H, LPARAM) {
  char Class[32] = {};
  GetClassNameA(H, Class, sizeof Class);
  std::printf("  cell %s '%s'\n", Class, EditText(H).c_str());
  return TRUE;
}

// The edit below Parent showing Text, or null.
HWND FindEditShowing(HWND Parent, const std::string& Text) {
  TEditFind F{Text, nullptr};
  if (Parent) EnumChildWindows(Parent, FindEdit, reinterpret_cast<LPARAM>(&F));
  return F.Found;
}

bool Running() {
  return WaitForSingleObject(Builder.hProcess, 0) == WAIT_TIMEOUT;
}

// ---- The build and its judge ----

uint32_t Crc32(const std::string& B) {
  uint32_t C = 0xFFFFFFFFu;
  for (unsigned char Ch : B) {
    C ^= Ch;
    for (int K = 0; K < 8; ++K) C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
  }
  return ~C;
}

struct TBoxFind {
  DWORD Pid;
  HWND Skip;
  HWND Found;
};

// The answers a build may wait for: the boxes, the build settings dialog
// ("&Build") and the progress window once it has ended ("Ok"; "&Cancel"
// while it runs is never pressed).
const char* const BuildAnswers[] = {"&Discard", "&Yes", "&Ok", "&Build", "Ok"};

// A visible top-level window of the builder other than the main window
// that has an enabled answer button: a window waiting for its answer.
BOOL CALLBACK FindBox(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TBoxFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != F->Pid || H == F->Skip || !IsWindowVisible(H)) return TRUE;
  for (const char* C : BuildAnswers) {
    TButtonFind B{C, nullptr};
    EnumChildWindows(H, FindButton, reinterpret_cast<LPARAM>(&B));
    if (B.Found && IsWindowVisible(B.Found) && IsWindowEnabled(B.Found)) {
      F->Found = H;
      return FALSE;
    }
  }
  return TRUE;
}

// The texts of a box's children, joined (its message among them).
BOOL CALLBACK CollectText(HWND H, LPARAM L) {
  *reinterpret_cast<std::string*>(L) += TextOf(H) + " ";
  return TRUE;
}

std::string BoxText(HWND Box) {
  std::string T;
  EnumChildWindows(Box, CollectText, reinterpret_cast<LPARAM>(&T));
  return T;
}

// "Build single" from the menu, the boxes answered as a user keeping the
// build going would (missing default texts are discarded, as the headless
// build does); true when it ended without an error box.
bool BuildSingle(const std::string& Output, const std::string& Screens,
                 std::vector<std::string>& Boxes) {
  DeleteFileA(Output.c_str());
  if (!Command("MI_BuildOutputSingle")) return false;
  bool Error = false, Shot = false;
  int Quiet = 0;
  // Bounded well inside the test's own time limit.
  for (int I = 0; I < 1500 && Running(); ++I) {
    TBoxFind F{Builder.dwProcessId, Main, nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&F));
    if (F.Found) {
      const std::string Title = TextOf(F.Found);
      Boxes.push_back(Title + ": " + BoxText(F.Found));
      if (Title == "Error!" || Title.rfind("Building error", 0) == 0) Error = true;
      if (Title.rfind("Building", 0) == 0 && !Shot) {
        Screenshot(F.Found, Screens + "\\zud_build_progress.bmp");
        Shot = true;
      }
      for (const char* C : BuildAnswers)
        if (Press(F.Found, C)) break;
      Quiet = 0;
      continue;
    }
    // Ended: the build commands are back, the output written or an error
    // told, and no box for a while.
    const bool Done = Enabled("MI_BuildOutputSingle") &&
                      (Error || GetFileAttributesA(Output.c_str()) != INVALID_FILE_ATTRIBUTES);
    Quiet = Done ? Quiet + 1 : 0;
    if (Quiet >= 5) return !Error;
    Sleep(100);
  }
  return false;
}

// The runtime stand-in installs nothing: it finds every packed file and
// checks its CRC. Every one must be that of one of the sample's sources.
void JudgeBuild(const std::string& Output, const std::string& Sources) {
  const std::string Report = Output + ".report.txt";
  DeleteFileA(Report.c_str());
  std::string Cmd = "\"" + Output + "\" \"/REPORT=" + Report + "\"";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  DWORD Code = 1;
  if (CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi)) {
    if (WaitForSingleObject(Pi.hProcess, 60000) == WAIT_OBJECT_0)
      GetExitCodeProcess(Pi.hProcess, &Code);
    else
      TerminateProcess(Pi.hProcess, 1);
    CloseHandle(Pi.hProcess);
    CloseHandle(Pi.hThread);
  }
  Check(Code == 0, "the built single file runs its check (" + std::to_string(Code) + ")");
  const std::string Text = Bytes(Report);
  Check(!Text.empty() && Text.find("MISMATCH") == std::string::npos,
        "the report is OK: " + Text.substr(0, Text.find('\n')));
  std::vector<std::string> Crcs;
  WIN32_FIND_DATAA Fd;
  HANDLE H = FindFirstFileA((Sources + "\\*").c_str(), &Fd);
  if (H != INVALID_HANDLE_VALUE) {
    do {
      if (Fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      char Hex[9];
      std::snprintf(Hex, sizeof Hex, "%08X",
                    static_cast<unsigned>(Crc32(Bytes(Sources + "\\" + Fd.cFileName))));
      Crcs.push_back(Hex);
    } while (FindNextFileA(H, &Fd));
    FindClose(H);
  }
  Check(!Crcs.empty(), "the sample's sources are there");
  int Found = 0, Equal = 0;
  for (size_t At = 0; (At = Text.find("FILE OK", At)) != std::string::npos; At += 7) {
    const std::string Line = Text.substr(At, Text.find('\n', At) - At);
    if (Line.find("pack=#UNINSTALLER#") != std::string::npos) continue;
    ++Found;
    const size_t C = Line.find("crc=");
    if (C == std::string::npos) continue;
    for (const std::string& X : Crcs)
      if (Line.compare(C + 4, 8, X) == 0) {
        ++Equal;
        break;
      }
  }
  Check(Found >= 4 && Equal == Found, "every packed file's CRC is a source's (" +
                                          std::to_string(Equal) + " of " + std::to_string(Found) +
                                          ")");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 8) {
    std::printf("usage: road_driver <Zud_181.exe> <Sample.zud> <damaged.zud> <screens> <copy> "
                "[<product> <new product>]\n");
    return 100;
  }
  const std::string Exe = argv[1], Sample = argv[2], Damaged = argv[3], Screens = argv[4],
                    Copy = argv[5];
  const std::string Product = argc == 8 ? argv[6] : "", NewProduct = argc == 8 ? argv[7] : "";
  QueryMessage = RegisterWindowMessageA("ZUD_FINDCOMPONENT");
  ProgressShot = Screens + "\\zud_load_progress.bmp";
  // The damaged copy is the second remembered project once the sample is
  // opened.
  HKEY K = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD", 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &K, nullptr) == ERROR_SUCCESS) {
    const std::string List = Damaged + '\x02' + Sample;
    RegSetValueExA(K, "Reopen", 0, REG_SZ, reinterpret_cast<const BYTE*>(List.c_str()),
                   static_cast<DWORD>(List.size() + 1));
    RegCloseKey(K);
  }
  std::string Cmd = "\"" + Exe + "\" \"" + Sample + "\"";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si,
                      &Builder)) {
    Check(false, "the builder starts");
    return 100;
  }
  for (int I = 0; I < 600; ++I) {
    Main = WaitWindow("", 100);
    if (Main && TextOf(Main) == "Pakrana  - Sample.zud") break;
  }
  Check(Main && TextOf(Main) == "Pakrana  - Sample.zud",
        "caption of the opened sample: '" + (Main ? TextOf(Main) : std::string()) + "'");
  if (!Main || !Settle()) {
    TerminateProcess(Builder.hProcess, 1);
    return 100;
  }
  Check(!Enabled("Save1"), "nothing to save after opening");

  // The product name typed into its cell on the product informations page
  // (the main tree's first node).
  HWND ProductEdit = nullptr;
  if (!NewProduct.empty()) {
    const HWND Tree = reinterpret_cast<HWND>(Query("TreeMainMenu", 0));
    Check(Tree != nullptr, "the main tree");
    PostMessageA(Tree, WM_KEYDOWN, VK_HOME, 0);
    Settle();
    const HWND Grid = reinterpret_cast<HWND>(Query("Grid_BasicsLng", 0));
    Check(Grid && IsWindowVisible(Grid), "the product informations page shows");
    // The start-up goes on after the load window's Ok: give it time.
    for (int I = 0; I < 100 && !(ProductEdit = FindEditShowing(Grid, Product)); ++I) {
      Sleep(100);
      Settle();
    }
    Check(ProductEdit != nullptr, "the product name's cell shows '" + Product + "'");
    if (!ProductEdit && Grid) EnumChildWindows(Grid, PrintCell, 0);
    if (ProductEdit) {
      DWORD_PTR R = 0;
      SendMessageTimeoutA(ProductEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(NewProduct.c_str()),
                          SMTO_ABORTIFHUNG, 10000, &R);
      Settle();
      Check(EditText(ProductEdit) == NewProduct, "the new product name typed");
      Check(WaitEnabled("Save1", true), "the new name enables Save");
    }
  }

  // A change from the menu, then Save.
  Check(Command("MI_Groups_Import_TypicalFullCustom"), "predefined setup types from the menu");
  Check(WaitEnabled("Save1", true), "the change enables Save");
  // The builder drops a command that comes while it is still busy with the
  // one before (the import runs a window of its own, and on a loaded
  // machine it can still be running): Save is asked again until it is taken.
  bool SaveOff = false, Posted = true;
  for (int Try = 0; Try < 6 && !SaveOff; ++Try) {
    Posted = Command("Save1") && Posted;
    SaveOff = WaitEnabled("Save1", false, 5000);
  }
  Check(Posted, "Save");
  Check(SaveOff, "saved: Save off");
  if (!SaveOff) Screenshot(GetDesktopWindow(), Screens + "\\zud_save_stuck.bmp");
  WaitProgressGone();
  CopyFileA(Sample.c_str(), Copy.c_str(), FALSE);
  const std::string Saved1 = Bytes(Sample);

  // A damaged project through the second reopen item: the reader's
  // message, nothing changed.
  Check(Command("MReopen2"), "second reopen item");
  if (HWND E = WaitWindow("Error!", 10000)) {
    Check(true, "damaged project: \"Error!\"");
    Screenshot(E, Screens + "\\zud_invalid_project.bmp");
    Check(Press(E, "&Ok"), "the box answered");
  } else {
    Check(false, "damaged project: \"Error!\"");
  }
  // The load reported something: its window waits for the user's Ok, which
  // a busy machine may enable only after the message was answered.
  WaitProgressGone();
  Settle();
  Check(TextOf(Main) == "Pakrana  - Sample.zud", "caption kept: '" + TextOf(Main) + "'");
  if (ProductEdit)
    Check(EditText(ProductEdit) == NewProduct,
          "the product name's cell kept: '" + EditText(ProductEdit) + "'");
  Check(!Enabled("Save1"), "still nothing to save");

  // "Build single" from the menu on the saved project: the single file
  // below the project's folder, judged by the runtime stand-in's report.
  // (The build writes its own bookkeeping into the item lists, which marks
  // the project modified: it comes after the steps that need it unchanged.)
  {
    const std::string Folder = Sample.substr(0, Sample.find_last_of('\\'));
    const std::string Output = Folder + "\\setup.exe";
    std::vector<std::string> Boxes;
    const bool Built = BuildSingle(Output, Screens, Boxes);
    for (const std::string& B : Boxes) std::printf("  box: %s\n", B.c_str());
    Check(Built, "Build single from the menu");
    Check(GetFileAttributesA(Output.c_str()) != INVALID_FILE_ATTRIBUTES, "the single file");
    if (Built) JudgeBuild(Output, Folder + "\\sample\\src");
  }
  Settle();
  Check(TextOf(Main) == "Pakrana  - Sample.zud", "caption after the build: '" + TextOf(Main) + "'");

  // A change pending: closing asks; Cancel keeps the builder.
  Check(Command("MI_Groups_Import_MinimalFullCustom"), "another change");
  Check(WaitEnabled("Save1", true), "pending");
  PostMessageA(Main, WM_CLOSE, 0, 0);
  if (HWND Q = WaitWindow("Confirm", 10000)) {
    Screenshot(Q, Screens + "\\zud_save_question.bmp");
    Check(Press(Q, "&Cancel"), "Cancel in \"Confirm\"");
  } else {
    Check(false, "closing with a change asks \"Confirm\"");
  }
  Sleep(500);
  Check(Running() && Enabled("Save1"), "Cancel: the builder runs on, the change kept");

  // The file held open without sharing: Save fails, nothing lost.
  HANDLE Lock = CreateFileA(Sample.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  Check(Lock != INVALID_HANDLE_VALUE, "file locked");
  Check(Command("Save1"), "Save on the locked file");
  if (HWND E = WaitWindow("Error!", 10000)) {
    Check(true, "locked: \"Error!\"");
    Check(Press(E, "&Ok"), "the box answered");
  } else {
    Check(false, "locked: \"Error!\"");
  }
  Settle();
  Check(Enabled("Save1"), "the change is still unsaved");
  // Closing, Yes: the save fails and the builder stays.
  PostMessageA(Main, WM_CLOSE, 0, 0);
  if (HWND Q = WaitWindow("Confirm", 10000)) {
    Check(Press(Q, "&Yes"), "Yes in \"Confirm\"");
    if (HWND E = WaitWindow("Error!", 10000)) {
      Check(true, "the save in the question fails");
      Check(Press(E, "&Ok"), "the box answered");
    } else {
      Check(false, "the save in the question fails");
    }
  } else {
    Check(false, "closing asks again");
  }
  Sleep(1000);
  Check(Running() && Enabled("Save1"), "a failed save keeps the builder and the change");
  CloseHandle(Lock);
  Check(Bytes(Sample) == Saved1, "the locked file kept its bytes");

  // Released and read-only: the user's own file is saved.
  SetFileAttributesA(Sample.c_str(), FILE_ATTRIBUTE_READONLY);
  Check(Command("Save1"), "Save on the read-only file");
  Check(WaitEnabled("Save1", false), "saved over the read-only file");
  WaitProgressGone();
  Check(!WaitWindow("Error!", 1000), "no error");
  const std::string Saved2 = Bytes(Sample);
  Check(Saved2 != Saved1 && !Saved2.empty(), "the file holds the new save");

  // One more change, close, No: the builder ends with 0, the file as saved.
  Check(Command("MI_Groups_Import_TypicalFullCustom"), "one more change");
  Check(WaitEnabled("Save1", true), "pending again");
  PostMessageA(Main, WM_CLOSE, 0, 0);
  if (HWND Q = WaitWindow("Confirm", 10000))
    Check(Press(Q, "&No"), "No in \"Confirm\"");
  else
    Check(false, "closing asks once more");
  const bool Ended = WaitForSingleObject(Builder.hProcess, 30000) == WAIT_OBJECT_0;
  DWORD Code = 1;
  if (Ended) GetExitCodeProcess(Builder.hProcess, &Code);
  Check(Ended && Code == 0, "the builder ended with 0 (" + std::to_string(Code) + ")");
  Check(Bytes(Sample) == Saved2, "the file as saved");
  if (!Ended) TerminateProcess(Builder.hProcess, 1);
  SetFileAttributesA(Sample.c_str(), FILE_ATTRIBUTE_NORMAL);
  CloseHandle(Builder.hProcess);
  CloseHandle(Builder.hThread);
  return Fails;
}
