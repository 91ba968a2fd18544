// The popup-menu form: every menu name the cells, panels, argument rows
// and trees use resolves; the items act on their menu's target (text
// appends, execution items by time, tree short cuts, the product name of
// a chosen project); a target freed while a dialog runs is left alone;
// the start-up through the form and the real builder's exit.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"
#include "tables/UTail.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_ImportTextMixRep.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/TreeNT.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

class PopupFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ResetControlServices();
    Owner = new TComponent(nullptr);
    Last = new TFormLast(Owner, nullptr, Str());
    Host = new TForm(Owner);
    Host->SetBounds(30, 30, 400, 300);
    Edit = new TEdit(Host);
    Edit->SetParent(Host);
    Edit->SetBounds(10, 10, 200, 22);
    Host->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Owner);
    Pump();
    ResetControlServices();
  }
  // Clicks the item of that caption with Target as the menu's target.
  void Run(const char* Menu, const char* Caption, TControl* Target) {
    TPopupMenu* M = FindPopupMenu(Str(Menu));
    ASSERT_NE(M, nullptr) << Menu;
    TMenuItem* It = MenuItemOf(M->Items(), Caption);
    ASSERT_NE(It, nullptr) << Menu << ": " << Caption;
    M->SetPopupComponent(Target);
    It->Click();
  }

  TWatchdog Dog;
  TComponent* Owner = nullptr;
  TFormLast* Last = nullptr;
  TForm* Host = nullptr;
  TEdit* Edit = nullptr;
};

} // namespace

// Every name a "..." cell kind, a panel, an argument row or a tree uses is
// a popup menu of this form; the path fields' menu holds the items they
// enable.
TEST_F(PopupFormTest, EveryUsedMenuNameResolves) {
  std::vector<std::string> Missing;
  ControlServices.PopupMenuUnresolved = [&](const Str& N) { Missing.push_back(S(N)); };
  std::vector<std::string> Names;
#define ZUD_NAME_OF_KIND(Kind, MenuName, Hint, Direct)                                             \
  if (*MenuName) Names.push_back(MenuName);
  ZUD_GRID_MP_KINDS(ZUD_NAME_OF_KIND)
#undef ZUD_NAME_OF_KIND
  // The description memo's menu is the main form's own edit menu.
  std::erase(Names, "PUMemo");
  for (const char* N :
       {// panels
        "PU_Props_Link_Arguments", "PU_Props_InstModes_Ex", "PUEditLng", "PUConditionsTabs",
        // the functions' argument rows
        "PU_F_TEXT", "PU_F_Boolean", "PU_F_TrimSet_Mode", "PU_F_FROMLAST_REWIND_Mode",
        "PU_F_FROMLAST_REWIND_NOCASE_REWIND_Mode", "PU_F_IndexOfSet_Mode", "PU_F_Frag_Mode",
        "PU_F_FragSet_Mode", "PU_F_IndexOfFrag_Mode", "PU_F_FontExists", "PU_F_Charsets",
        "PU_F_FileVerCmp_SetOperator",
        // trees and galleries
        "PU_Tree_Conditions", "PU_Tree_Conditions_Langs", "PU_Tree_Conditions_OSVersion",
        "PU_Tree_SubExtensions", "PU_Tree_LangsMap", "PopUpGallery", "PUGenericTree",
        // edits of the panels
        "PU_Props_Reg_ValueDataFull", "PU_Props_Exec_PathVar", "PopUpPrjPath"})
    Names.push_back(N);
  for (const std::string& N : Names) {
    TPopupMenu* M = FindPopupMenu(Str(N.c_str()));
    ASSERT_NE(M, nullptr) << N;
    EXPECT_EQ(M->Owner(), Last) << N;
    EXPECT_GT(M->Items()->Count() + (N == "PUEditLng"), 0) << N << " has no items";
  }
  EXPECT_TRUE(Missing.empty()) << Missing.size() << " unresolved, first " << Missing[0];
  ASSERT_TRUE(ControlServices.PopUpPrjPath);
  TPopupMenu* Path = ControlServices.PopUpPrjPath();
  ASSERT_EQ(Path, FindPopupMenu(Str("PopUpPrjPath")));
  for (const char* N :
       {"ProjectPath_Makeprojectrelative", "ProjectPath_Makeprogramrelative", "MIMakePathAbs"})
    EXPECT_NE(Last->Item(N), nullptr) << N;
  EXPECT_EQ(ControlServices.PanelPopupMenu("PU_Props_Link_Arguments"),
            FindPopupMenu(Str("PU_Props_Link_Arguments")));
  EXPECT_EQ(ControlServices.FunctionTextMenu(), FindPopupMenu(Str("PU_F_TEXT")));
  // The designed states and short cuts survive the build.
  EXPECT_FALSE(Last->Item("MIMakePathAbs")->Enabled());
  EXPECT_FALSE(Last->Item("ProjectPath_Makeprogramrelative")->Visible());
  EXPECT_FALSE(
      MenuItemOf(FindPopupMenu(Str("Pu_Props_SysChg_EnvName"))->Items(), "PATHEXT")->Visible());
  EXPECT_EQ(S(ShortCutToText(Last->Item("MISubExts_Addsubextension")->ShortCutKey())), "Shift+Ins");
  EXPECT_EQ(S(ShortCutToText(Last->Item("PU_Reg_ValueData_Memo_Selectall")->ShortCutKey())),
            "Ctrl+A");
  // The form goes: nothing hands its menus out any more.
  FreeComponent(Last);
  EXPECT_EQ(FindPopupMenu(Str("PU_F_TEXT")), nullptr);
  EXPECT_FALSE(ControlServices.PopUpPrjPath);
  ControlServices.PopupMenuUnresolved = nullptr;
}

// Option items append to what the argument holds; the fixed texts replace
// it; a target that holds no text is left alone.
TEST_F(PopupFormTest, OptionItemsAppendAndFixedItemsReplace) {
  const struct {
    const char* Before;
    const char* Menu;
    const char* Caption;
    const char* After;
  } Cases[] = {
      {"", "PU_F_TrimSet_Mode", "S_NOCASE", "S_NOCASE"},
      {"S_NOCASE", "PU_F_TrimSet_Mode", "S_REWIND", "S_NOCASE OR S_REWIND"},
      {"   ", "PU_F_IndexOfSet_Mode", "S_NOT", "   S_NOT"},
      {"S_FROMLAST", "PU_F_FROMLAST_REWIND_NOCASE_REWIND_Mode", "S_INRNG", "S_FROMLAST OR S_INRNG"},
      {"", "PU_F_Frag_Mode", "TK_FROMLAST", "TK_FROMEND"},
      {"TK_MOVE", "PU_F_FragSet_Mode", "TK_SETAPPEND", "TK_MOVE OR TK_SETAPPEND"},
      {"FF_BOLD", "PU_F_FontExists", "FF_ITALIC_N", "FF_BOLD OR FF_ITALIC_N"},
      {"", "PU_F_Charsets", "CHSET_ANSI", "CHSET_ANSI"},
      {"CHSET_ANSI", "PU_F_Charsets", "CHSET_GREEK", "CHSET_ANSI,CHSET_GREEK"},
      {"FV_EQUAL", "PU_F_FileVerCmp_SetOperator", "FV_HIGHER", "FV_HIGHER"},
      {"x", "PU_F_Boolean", "False", "FALSE"},
      {"old", "Pu_Props_Exec_Path", "Insert 'system &reboot' command", "REBOOT"},
      {"old", "PU_Props_Exec_PathVar", "Insert '&associations changed' command", "ASSCHANGED"},
      {"old", "PU_Props_WrkDir_Links", "Linked program folder", "#Linked program folder"},
      {"old", "PU_Props_WrkDir_Exec", "Executing program folder", "#Executing program folder"},
      {"old", "PU_Props_WrkDir_Exec", "None", ""},
      {"PATH", "Pu_Props_SysChg_EnvName", "PATHEXT", "PATHEXT"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Menu) + " " + C.Caption + " on \"" + C.Before + "\"");
    Edit->SetText(Str(C.Before));
    Run(C.Menu, C.Caption, Edit);
    EXPECT_EQ(S(Edit->Text()), C.After);
  }
  // A list box has no text of its own to change.
  auto* List = new TListBox(Host);
  List->SetParent(Host);
  List->Items().Add(Str("keep"));
  Run("PU_F_TrimSet_Mode", "S_NOT", List);
  ASSERT_EQ(List->Items().Count(), 1);
  EXPECT_EQ(S(List->Items()[0]), "keep");
}

// The three command items of the execution's "..." menu follow the
// execution time; the command edit's menu keeps its own.
TEST_F(PopupFormTest, ExecutionItemsFollowTheTime) {
  const char* Items[] = {"Insert &temporary file reference", "Insert 'system &reboot' command",
                         "Insert '&associations changed' command"};
  TPopupMenu* Path = FindPopupMenu(Str("Pu_Props_Exec_Path"));
  TPopupMenu* PathVar = FindPopupMenu(Str("PU_Props_Exec_PathVar"));
  for (const uint16_t Time : {0x0000, 0x0001, 0x00FF, 0x0100, 0x0101, 0x8000, 0xFFFF}) {
    SCOPED_TRACE(Time);
    ControlServices.SetExecCommandItemsEnabled(Time);
    for (const char* C : Items) {
      EXPECT_EQ(MenuItemOf(Path->Items(), C)->Enabled(), Time < 0x100) << C;
      EXPECT_TRUE(MenuItemOf(PathVar->Items(), C)->Enabled()) << C;
    }
    EXPECT_TRUE(MenuItemOf(Path->Items(), "Insert &file reference")->Enabled());
  }
}

// A "..." button whose menu has one item runs it without opening the menu
// (the scripted service fails any popup); that item reads the chosen
// project and puts its product GUID, not its name, into the edit. Without
// a GUID the name; without either the edit is emptied; a file that is no
// project, or none chosen, leaves it.
TEST_F(PopupFormTest, ProductNameFromAChosenProjectWithoutShowingTheMenu) {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "/ui/main/formlast_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  auto Project = [&](const char* Name, const std::string& Info) {
    TTempBuf B;
    TailAddBlock(B.B, Str("TAG"), "ZUD01Prj", 8, 0, 0);
    TailAddBlock(B.B, Str("INFO"), Info.data(), static_cast<int32_t>(Info.size()), 0, 0);
    const std::string P = Dir + "\\" + Name;
    WriteFileData(Str(P.c_str()), B.B.Data, 0, B.B.Size, fmReadWriteCreate);
    return P;
  };
  const struct {
    const char* Name;
    std::string File;
    const char* After;
  } Cases[] = {
      {"guid", Project("guid.zud", "[GLOBAL]\r\nProduct=Tool\r\nProductGUID={1-2-3}\r\n"),
       "{1-2-3}"},
      {"name only", Project("name.zud", "[GLOBAL]\r\nProduct=Tool\r\n"), "Tool"},
      {"neither", Project("neither.zud", "[OTHER]\r\nProduct=Tool\r\n"), ""},
      {"not a project", Dir + "\\missing.zud", "before"},
      {"cancelled", "", "before"},
  };
  auto* Button = new TButton(Host);
  Button->SetParent(Host);
  Button->SetBounds(220, 10, 30, 22);
  TPopupMenu* M = FindPopupMenu(Str("PU_ProductNameFromProject"));
  ASSERT_EQ(M->Items()->Count(), 1);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Edit->SetText(Str("before"));
    TScriptService Script;
    Script.ExpectOpen([&](TOpenDialog& D) {
      if (C.File.empty()) return false;
      D.Files.Clear();
      D.Files.Add(Str(C.File.c_str()));
      D.FileName = Str(C.File.c_str());
      return true;
    });
    PopupButtonMenu(Button, Edit, M, true);
    EXPECT_EQ(S(Edit->Text()), C.After);
  }
}

// A dialog that runs a message loop may see the target freed: the item
// writes nothing then, and the current popup control reads none.
TEST_F(PopupFormTest, ATargetFreedDuringTheDialogIsLeftAlone) {
  auto* Other = new TEdit(Host);
  Other->SetParent(Host);
  Other->SetText(Str("other"));
  Edit->SetText(Str("C:\\img"));
  int32_t Asked = 0;
  ControlServices.AskLocalImageFolder = [&](const Str& Offered, Str& Chosen) {
    ++Asked;
    EXPECT_EQ(S(Offered), "C:\\img");
    FreeComponent(Edit);
    Chosen = Str("D:\\chosen");
    return true;
  };
  // As the menu's opening leaves it: the edit is target and current popup
  // control.
  FindPopupMenu(Str("PU_Props_TSource"))->SetPopupComponent(Edit);
  ControlServices.PopupControl = Edit;
  Last->Item("MI_TSource_Set")->Click();
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(ControlServices.PopupControl.Get(), nullptr) << "a weak reference";
  EXPECT_EQ(FindPopupMenu(Str("PU_Props_TSource"))->PopupComponent(), nullptr);
  EXPECT_EQ(S(Other->Text()), "other");
  // A live target gets the folder.
  Edit = new TEdit(Host);
  Edit->SetParent(Host);
  ControlServices.AskLocalImageFolder = [](const Str&, Str& Chosen) {
    Chosen = Str("D:\\chosen");
    return true;
  };
  Run("PU_Props_TSource", "Set @T folder local image", Edit);
  EXPECT_EQ(S(Edit->Text()), "D:\\chosen");
}

// Ins, Shift+Ins and Del on the focused sub-extensions tree reach its
// operations through the menu's short cuts, on that tree even when the
// menu last opened for another; "Remove extension" from the opened menu
// acts on the node under the right click, not on the selected one.
TEST_F(PopupFormTest, TreeShortCutsAndTheRightClickedNode) {
  TPopupMenu* M = FindPopupMenu(Str("PU_Tree_SubExtensions"));
  auto MakeTree = [&](int32_t Left) {
    auto* T = new TTreeNT(Host);
    T->SetParent(Host);
    T->SetBounds(Left, 40, 150, 200);
    T->SetPopupMenu(M);
    return T;
  };
  TTreeNT* A = MakeTree(10);
  TTreeNT* B = MakeTree(200);
  TTreeNTNode* First = A->Items()->Add(nullptr, Str("first"));
  TTreeNTNode* Second = A->Items()->Add(nullptr, Str("second"));
  B->Items()->Add(nullptr, Str("b"));
  Pump();
  struct TCall {
    TControl* Tree;
    std::string Op;
    TTreeNTNode* Node;
  };
  std::vector<TCall> Calls;
  ControlServices.TreeMenuOperation = [&](TControl* T, const char* Op, TTreeNTNode* N) {
    Calls.push_back({T, Op, N});
  };
  M->SetPopupComponent(B);
  A->SetFocus();
  Pump();
  ASSERT_TRUE(A->Focused());
  Key(VK_INSERT);
  Key(VK_INSERT, ssShift);
  Key(VK_DELETE);
  ASSERT_EQ(Calls.size(), 3u);
  const char* Ops[] = {"AddExtension", "AddSubExtension", "RemoveExtension"};
  for (size_t I = 0; I < 3; ++I) {
    EXPECT_EQ(Calls[I].Tree, A) << Ops[I];
    EXPECT_EQ(Calls[I].Op, Ops[I]);
    EXPECT_EQ(Calls[I].Node, nullptr) << "a short cut acts on the tree's own choice";
  }
  // The menu opened over the second node while the first is selected.
  A->SetSelected(First);
  const RECT R = Second->DisplayRect(false);
  POINT P{R.left + 5, (R.top + R.bottom) / 2};
  ClientToScreen(A->Handle(), &P);
  SetCursorPos(P.x, P.y);
  Calls.clear();
  TScriptService Script;
  Script.ExpectPopupChoice("Remove extension");
  M->SetPopupComponent(A);
  M->Popup(P.x, P.y);
  Pump();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].Op, "RemoveExtension");
  EXPECT_EQ(Calls[0].Node, Second);
  EXPECT_TRUE(MenuItemOf(M->Items(), "Edit extension")->Enabled());
  // Expand and collapse act on a tree target.
  A->Items()->AddChild(Second, Str("child"));
  Run("PU_Tree_SubExtensions", "Expand all", A);
  EXPECT_TRUE(Second->Expanded());
  Run("PU_Tree_SubExtensions", "Collapse all", A);
  EXPECT_FALSE(Second->Expanded());
}

// The file source's menu shows what fits the row and its text: a dynamic
// row only the variable; a static one the file and the conversions that
// change something.
TEST_F(PopupFormTest, SourceMenuFollowsTheRowAndItsText) {
  auto* Panel = new TPropertiesPanel(Host);
  Panel->SetParent(Host);
  Panel->SetBounds(0, 40, 300, 100);
  Edit->SetParent(Panel);
  Str Project;
  WrapInVariableDelimiters(Str("VAR_PRJPATH"), Project);
  const std::string Ref = S(Project);
  const struct {
    const char* Name;
    uint32_t Flags;
    std::string Text;
    std::vector<std::string> Shown;
  } Cases[] = {
      {"dynamic", 0x4000000, "C:\\src\\a.txt", {"Pick variable"}},
      {"absolute",
       0,
       "C:\\src\\a.txt",
       {"Pick file", "Make project relative", "Make Search paths relative"}},
      {"network",
       0,
       "\\\\host\\share\\a.txt",
       {"Pick file", "Make project relative", "Make Search paths relative"}},
      {"project variable",
       0,
       "  " + Ref + "\\a.txt",
       {"Pick file", "Make absolute", "Make Search paths relative"}},
      {"relative", 0, "sub\\a.txt", {"Pick file", "Make project relative", "Make absolute"}},
  };
  TPopupMenu* M = FindPopupMenu(Str("PU_Props_FileSourceVariable"));
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Panel->ShowFlags = C.Flags;
    Edit->SetText(Str(C.Text.c_str()));
    std::vector<std::string> Shown;
    TScriptService Script;
    Script.ExpectPopup([&](TPopupMenu& Menu) {
      for (int32_t I = 0; I < Menu.Items()->Count(); ++I)
        if (Menu.Items()->Items(I)->Visible())
          Shown.push_back(S(Menu.Items()->Items(I)->Caption()));
      return 0;
    });
    M->SetPopupComponent(Edit);
    M->Popup(0, 0);
    EXPECT_EQ(Shown, C.Shown);
  }
}

// ---- Start-up through the form ----

namespace {

class PopupFormStartupTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ResetMainWindowHost();
    InitUZUD_181_WndPosition();
    OtherInstanceRunning = 1; // nothing stored by the test's forms
    if (TFormImportTextMixRpl* Old = FormImportTextMixRpl.Get()) FreeComponent(Old);
  }
  void TearDown() override {
    Application->OnException = nullptr;
    ResetMainWindowHost();
    DoneUZUD_181_WndPosition();
    OtherInstanceRunning = 0;
    ControlServices.PopupMenuUnresolved = nullptr;
  }
  TWatchdog Dog{60000};
};

} // namespace

// The start-up runs once every menu exists: nothing it makes looks a menu
// up in vain. A start-up that throws reaches the application's handler
// with its message and reports failure; the shut-down runs once, and only
// for a start-up that ran.
TEST_F(PopupFormStartupTest, StartupFailureReachesTheHandlerAndShutdownRunsOnce) {
  for (const bool Throw : {false, true}) {
    SCOPED_TRACE(Throw ? "throwing" : "normal");
    auto* Owner = new TComponent(nullptr);
    auto* Main = new TFormMain(Owner);
    std::vector<std::string> Log;
    std::vector<std::string> Missing;
    // The main form's own text-field popups included.
    ControlServices.PopupMenuUnresolved = [&](const Str& N) { Missing.push_back(S(N)); };
    MainWindowHost.SetNewProjectDefaults = [&] {
      Log.push_back(FormLast ? "defaults" : "defaults before the menus");
      if (Throw) throw std::runtime_error("no defaults today");
    };
    // The shutdown unbinds the project's modified mark: seen from the
    // main form's destruction.
    Main->OnDestroy = [&, Main](TObject*) {
      if (Main->ShutdownDone) Log.push_back("shutdown");
    };
    Application->OnException = [&](TObject*, const Str& Message) {
      Log.push_back("handler: " + S(Message));
    };
    // As in the program, the main form is the application's: its own
    // popups are found through it.
    TForm* const PreviousMain = Application->MainForm;
    Application->MainForm = Main;
    const bool Started = CreateStartupForms(Owner, Main, Str());
    Application->MainForm = PreviousMain;
    EXPECT_EQ(Started, !Throw);
    EXPECT_TRUE(Missing.empty()) << Missing[0] << " (" << Missing.size() << " names)";
    ControlServices.PopupMenuUnresolved = nullptr;
    FreeComponent(Owner);
    std::vector<std::string> Want{"defaults"};
    if (Throw) Want.push_back("handler: no defaults today");
    Want.push_back("shutdown");
    EXPECT_EQ(Log, Want);
  }
  // A main form whose start-up never ran shuts nothing down.
  auto* Main = new TFormMain(Application);
  bool ShutDown = true;
  Main->OnDestroy = [&, Main](TObject*) { ShutDown = Main->ShutdownDone; };
  FreeComponent(Main);
  EXPECT_FALSE(ShutDown);
}

namespace {

struct TFindBuilder {
  DWORD Pid;
  HWND Found;
};

// Stops at the builder's visible main window in process Pid. A named
// callback: a lambda does not convert to the stdcall pointer on 32 bits.
BOOL CALLBACK FindBuilderWindow(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TFindBuilder*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  char Text[64] = {};
  if (P == F->Pid && IsWindowVisible(H) && GetWindowTextA(H, Text, sizeof Text) &&
      std::string(Text).rfind("Pakrana", 0) == 0) {
    F->Found = H;
    return FALSE;
  }
  return TRUE;
}

} // namespace

// The real builder starts through the popup-menu form and ends with 0.
TEST_F(PopupFormStartupTest, TheBuilderStartsAndExitsWithZero) {
  std::string Cmd = std::string("\"") + ZUD_BUILDER + "\"";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  ASSERT_TRUE(
      CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi));
  TFindBuilder F{Pi.dwProcessId, nullptr};
  for (int I = 0; I < 300 && !F.Found; ++I) {
    EnumWindows(FindBuilderWindow, reinterpret_cast<LPARAM>(&F));
    if (!F.Found) PumpFor(100);
  }
  ASSERT_NE(F.Found, nullptr) << "the main window never showed";
  DWORD_PTR R = 0;
  // Waits for the builder to answer: on a loaded machine its start-up can
  // keep it from its message loop for more than the five seconds after which
  // an "abort if hung" send gives up at once, though it answers soon after.
  EXPECT_TRUE(SendMessageTimeoutA(F.Found, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &R));
  PostMessageA(F.Found, WM_CLOSE, 0, 0);
  bool Ended = false;
  for (int I = 0; I < 300 && !Ended; ++I) {
    Ended = WaitForSingleObject(Pi.hProcess, 0) == WAIT_OBJECT_0;
    if (!Ended) PumpFor(100);
  }
  DWORD Code = 1234;
  if (!Ended) TerminateProcess(Pi.hProcess, 1);
  GetExitCodeProcess(Pi.hProcess, &Code);
  CloseHandle(Pi.hProcess);
  CloseHandle(Pi.hThread);
  EXPECT_TRUE(Ended);
  EXPECT_EQ(Code, 0u);
}

namespace {

std::string ReadWhole(const std::string& Path) {
  std::string Bytes;
  if (FILE* F = std::fopen(Path.c_str(), "rb")) {
    char Buf[4096];
    for (size_t N; (N = std::fread(Buf, 1, sizeof Buf, F)) > 0;) Bytes.append(Buf, N);
    std::fclose(F);
  }
  return Bytes;
}

} // namespace

// A data file with a "__.7" block: at the end of the start-up the program
// is written to a new "~" file, started by that full path with the
// builder's path and main window, and its file is gone once it has ended.
TEST_F(PopupFormStartupTest, TheDataFilesAuxiliaryProgramRunsOnceAndItsFileGoes) {
  const std::string Dir = ZUD_BINARY_DIR "\\ui\\main\\aux_probe_run";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Out = Dir + "\\started.txt";
  DeleteFileA(Out.c_str());
  const std::string Probe = ReadWhole(ZUD_AUX_PROBE);
  ASSERT_FALSE(Probe.empty());
  TMemBufInfo Data;
  InitByteBuf(Data);
  TailAddCompressed(Data, Str("__.7"), Probe.data(), int32_t(Probe.size()), 0);
  if (FILE* F = std::fopen((Dir + "\\ZUD_Data.ifd").c_str(), "wb")) {
    std::fwrite(Data.Data, 1, size_t(Data.Size), F);
    std::fclose(F);
  }
  ClearBuf(Data);
  SetEnvironmentVariableA("ZUD_AUX_PROBE_OUT", Out.c_str());
  const Str PreviousData = ProgramDataFolder;
  ProgramDataFolder = Str(Dir.c_str());

  auto* Owner = new TComponent(nullptr);
  auto* Main = new TFormMain(Owner);
  TForm* const PreviousMain = Application->MainForm;
  Application->MainForm = Main;
  EXPECT_TRUE(CreateStartupForms(Owner, Main, Str()));
  Application->MainForm = PreviousMain;
  const HWND MainWindow = Main->WindowHandle();
  std::string Report;
  for (int I = 0; I < 200 && Report.empty(); ++I) {
    Report = ReadWhole(Out);
    if (Report.empty()) PumpFor(50);
  }
  ProgramDataFolder = PreviousData;
  SetEnvironmentVariableA("ZUD_AUX_PROBE_OUT", nullptr);
  ASSERT_FALSE(Report.empty()) << "the auxiliary program never ran";
  const size_t Eol = Report.find('\n');
  const std::string Ran = Report.substr(0, Eol);
  const std::string Line = Report.substr(Eol + 1);
  const std::string Name = Ran.substr(Ran.find_last_of('\\') + 1);
  EXPECT_EQ(Name.rfind('~', 0), 0u) << Ran;
  char Self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, Self, MAX_PATH);
  const std::string Args = std::string("/B=\"") + Self +
                           "\" /H=" + std::to_string(reinterpret_cast<uintptr_t>(MainWindow));
  EXPECT_NE(Line.find(Args), std::string::npos) << Line;
  // Gone once the program has ended (the worker deletes it).
  bool Gone = false;
  for (int I = 0; I < 200 && !Gone; ++I) {
    Gone = GetFileAttributesA(Ran.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (!Gone) PumpFor(50);
  }
  EXPECT_TRUE(Gone) << Ran;
  FreeComponent(Owner);
  DeleteFileA(Out.c_str());
}

namespace {

// What the timer saw of the open popup menu: its item count and whether
// the picture of the edit and the menu was saved.
struct TMenuShot {
  HWND Host = nullptr;
  int32_t Items = -1;
  bool Saved = false;
};
TMenuShot MenuShot;

// Runs inside the menu's own loop: captures the host form and the open
// menu together, then closes the menu as Esc would.
void CALLBACK CaptureOpenMenu(HWND, UINT, UINT_PTR Id, DWORD) {
  HWND Menu = FindWindowA("#32768", nullptr);
  if (!Menu || !IsWindowVisible(Menu)) return;
  KillTimer(nullptr, Id);
  auto* H = reinterpret_cast<HMENU>(SendMessageA(Menu, MN_GETHMENU, 0, 0));
  MenuShot.Items = H ? GetMenuItemCount(H) : -1;
  RECT A, B, U;
  GetWindowRect(MenuShot.Host, &A);
  GetWindowRect(Menu, &B);
  UnionRect(&U, &A, &B);
  TBitmap Shot(U.right - U.left, U.bottom - U.top);
  if (!Shot.Empty()) {
    CreateDirectoryA(ScreenFolder().c_str(), nullptr);
    HDC Screen = GetDC(nullptr);
    BitBlt(Shot.DC(), 0, 0, Shot.Width(), Shot.Height(), Screen, U.left, U.top, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    MenuShot.Saved = Shot.SaveToFile(Str((ScreenFolder() + "/popup_menu_form.bmp").c_str()));
  }
  EndMenu();
}

} // namespace

// A menu of the form, opened for an edit, shows each of its items on the
// screen under the edit (screens/popup_menu_form.bmp); closing it chooses
// nothing.
TEST_F(PopupFormTest, AMenuOpensOverItsEditAndClosesWithoutAChoice) {
  Edit->SetText(Str("c:\\work"));
  TPopupMenu* M = FindPopupMenu(Str("PU_Props_WrkDir_Exec"));
  ASSERT_NE(M, nullptr);
  int32_t Shown = 0;
  for (int32_t I = 0; I < M->Items()->Count(); ++I) Shown += M->Items()->Items(I)->Visible();
  ASSERT_GT(Shown, 0);
  MenuShot = TMenuShot();
  MenuShot.Host = Host->Handle();
  M->SetPopupComponent(Edit);
  POINT Pt{0, Edit->Height()};
  ClientToScreen(Edit->Handle(), &Pt);
  const UINT_PTR Timer = SetTimer(nullptr, 0, 200, CaptureOpenMenu);
  M->Popup(Pt.x, Pt.y);
  KillTimer(nullptr, Timer);
  EXPECT_EQ(MenuShot.Items, Shown);
  EXPECT_TRUE(MenuShot.Saved);
  EXPECT_EQ(S(Edit->Text()), "c:\\work") << "nothing chosen";
}
