// The folder and registry browser tree over a folder tree made at test
// time in the build folder and a registry key written by reg.exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "sys/FilesUt_testutil.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DirTree.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// The one folder number that the fixture's resolver answers. It refuses the others, which is how a
// root that resolves to nothing is brought about.
constexpr int32_t CsidlAppData = 0x1A;

// Runs a command line of Wine's (reg.exe) and waits for it.
DWORD RunAndWait(std::string Command) {
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  // CreateProcessA may write into its command line, hence the string taken by value and passed as
  // a writable buffer. A failed start gives 0xFFFFFFFF, which no caller can mistake for the 0 of
  // success.
  if (!CreateProcessA(nullptr, Command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &Si, &Pi))
    return static_cast<DWORD>(-1);
  // The wait ends after 8 seconds even if the process has not. The code read below is then
  // STILL_ACTIVE (259), so a caller that asks for 0 still fails.
  WaitForSingleObject(Pi.hProcess, 8000);
  DWORD Code = 0;
  GetExitCodeProcess(Pi.hProcess, &Code);
  CloseHandle(Pi.hThread);
  CloseHandle(Pi.hProcess);
  return Code;
}

// Takes the direct children in sibling order, so a comparison checks sorting and duplicates as
// well as names. A null parent gives an empty list.
std::vector<std::string> Captions(TTreeNTNode* Parent) {
  std::vector<std::string> R;
  for (TTreeNTNode* K = Parent ? Parent->GetFirstChild() : nullptr; K; K = K->GetNextSibling())
    R.emplace_back(K->Text().c_str());
  return R;
}

// Gives the first direct child with the caption, or null. A null parent gives null too, so calls
// can be nested to walk down several levels.
TTreeNTNode* Child(TTreeNTNode* Parent, const char* Caption) {
  for (TTreeNTNode* K = Parent ? Parent->GetFirstChild() : nullptr; K; K = K->GetNextSibling())
    if (K->Text() == Caption) return K;
  return nullptr;
}

// Gives each test its own small folder tree, a form with the browser tree on it, and a resolver
// that maps the application data folder to the fixture. The root list is left to the test, since
// some need registry mode set first.
class DirTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    char Cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, Cwd);
    // The process id keeps test programs that run side by side out of each other's folders. What
    // an earlier run with the same id left is removed before the folders are made.
    Fixture = std::string(Cwd) + "\\dirtree_fixture_" + std::to_string(GetCurrentProcessId());
    RemoveTree(Fixture);
    // CreateDirectoryA makes one level at a time, so parents stand before their children; the
    // empty string is the fixture folder itself. The lower-case "gamma" shows whether sorting
    // ignores case.
    for (const char* D : {"", "\\Alpha", "\\Beta", "\\Beta\\Beta1", "\\Beta\\Beta1\\Deep",
                          "\\Beta\\Beta2", "\\gamma"})
      ASSERT_TRUE(CreateDirectoryA((Fixture + D).c_str(), nullptr)) << D;
    // A plain file beside the folders, which must not turn up as a node when the fixture is
    // expanded.
    HANDLE F = CreateFileA((Fixture + "\\file.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(F, INVALID_HANDLE_VALUE);
    CloseHandle(F);
    // Kept for TearDown: the replacement captures this fixture object and must not stay installed
    // after the test is over.
    SavedResolver = EngineServices().FolderPath;
    EngineServices().FolderPath = [this](int32_t Csidl, uint32_t, Str& Path) {
      if (Csidl != CsidlAppData) return false;
      Path = Str(Fixture.c_str());
      return true;
    };
    Form = new TForm(Application);
    Form->SetBounds(60, 60, 420, 360);
    Form->SetCaption("Folder tree");
    Tree = new TGrid_DirTree(Form);
    Tree->SetBounds(8, 8, 390, 300);
    Tree->Show();
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // The form goes first, with the tree it owns, while the folders and the resolver that the tree
    // may still use are in place.
    FreeComponent(Form);
    Pump();
    EngineServices().FolderPath = SavedResolver;
    RemoveTree(Fixture);
    ControlServicesTest::ResetWithStandIns();
  }
  Str In(const char* Sub) const { return Str((Fixture + Sub).c_str()); }
  TTreeNTNode* Root() { return Tree->Tree->Items()->GetFirstNode(); }
  // The fixture folder as the one root.
  void FixtureRoot() { Tree->SetRootList(Str((Fixture + "\x02\x02").c_str())); }
  TTreeNTNode* Selected() { return Tree->Tree->Selected(); }

  TWatchdog Watchdog;
  std::string Fixture;
  std::function<bool(int32_t, uint32_t, Str&)> SavedResolver;
  TForm* Form = nullptr;
  TGrid_DirTree* Tree = nullptr;
};

TEST_F(DirTreeTest, RootsThatNameNoFolderAreLeftOutAndTheFirstIsSelected) {
  // The literal is split after \x02 because the "A" of "App" is a hex digit and would be read as
  // part of the escape. The NUL bytes are added as characters, since one inside a literal would
  // end the string there.
  const std::string Roots = std::string("CSIDL_APPDATA\x02"
                                        "App data\x02 (Test)") +
                            '\0' + "CSIDL_COMMON_STARTMENU\x02Start Menu\x02 (All Users)" + '\0' +
                            "CSIDL_NO_SUCH_FOLDER\x02None\x02" + '\0' + Fixture + "\\Beta\x02\x02" +
                            '\0' + '\0';
  // The length is passed because the list holds NUL bytes between its entries; read as a C string
  // it would end after the first.
  Tree->SetRootList(Str(Roots.data(), static_cast<int32_t>(Roots.size())));

  TTreeNTNode* First = Root();
  ASSERT_NE(First, nullptr);
  TTreeNTNode* Second = First->GetNextSibling();
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(Second->GetNextSibling(), nullptr) << "roots that resolve to nothing are not added";
  // The shell's name of the folder, then the entry's suffix.
  Str Shown;
  GetShellDisplayName(In(""), Shown);
  EXPECT_EQ(std::string(First->Text().c_str()), std::string(Shown.c_str()) + " (Test)");
  // Values: the entry's index in the list, marked as a root.
  EXPECT_EQ(TGrid_DirTree::NodeRec(First)->Value, 0u | dtRootNode);
  // The two entries that resolve to nothing still use up their indexes 1 and 2, so the fourth
  // entry keeps 3 although it is the second node.
  EXPECT_EQ(TGrid_DirTree::NodeRec(Second)->Value, 3u | dtRootNode);
  for (TTreeNTNode* R : {First, Second}) {
    ASSERT_EQ(R->Count(), 1);
    EXPECT_EQ(TGrid_DirTree::NodeRec(R->GetFirstChild())->Value, dtPlaceholder);
  }
  EXPECT_EQ(Selected(), First);
  // SetRootList selects the first root, and the change handler that this sets off fills Paths and
  // DisplayText.
  EXPECT_EQ(Tree->Paths, In(""));
  EXPECT_EQ(Tree->DisplayText, In(""));
  EXPECT_EQ(Tree->NodePath(Second), In("\\Beta"));

  // A list that names nothing leaves no path of the roots before.
  const std::string None = std::string("CSIDL_COMMON_STARTMENU\x02\x02") + '\0' + '\0';
  // With no node to select, no change is reported, so SetRootList has to empty both texts itself.
  Tree->SetRootList(Str(None.data(), static_cast<int32_t>(None.size())));
  EXPECT_EQ(Root(), nullptr);
  EXPECT_TRUE(Tree->Paths.Empty());
  EXPECT_TRUE(Tree->DisplayText.Empty());
}

TEST_F(DirTreeTest, ExpandingListsSubfoldersSortedOnceWithButtonsWhereFoldersAreInside) {
  FixtureRoot();
  TTreeNTNode* R = Root();
  ASSERT_NE(R, nullptr);
  R->Expand(false);
  // The counter is raised while ExpandFolderNode runs and must be back at 0 afterwards.
  EXPECT_EQ(Tree->Building, 0);
  EXPECT_TRUE(TGrid_DirTree::NodeRec(R)->Value & dtFilled);
  // Folders only, in name order whatever their case; the placeholder gone.
  EXPECT_EQ(Captions(R), (std::vector<std::string>{"Alpha", "Beta", "gamma"}));
  TTreeNTNode* Beta = Child(R, "Beta");
  ASSERT_NE(Beta, nullptr);
  // Beta is listed but not yet expanded, so its filled bit is still clear.
  EXPECT_EQ(TGrid_DirTree::NodeRec(Beta)->Value, 0u);
  // Names, icons and buttons of the nodes drawn: a button where a folder
  // is inside, none for an empty folder.
  Tree->Tree->Repaint();
  // Painting calls the owner-draw handler, which looks up the shell name and icon and whether a
  // folder is inside. Without it the checks below would see nodes still pending.
  Pump();
  for (TTreeNTNode* K = R->GetFirstChild(); K; K = K->GetNextSibling()) {
    EXPECT_FALSE(TGrid_DirTree::NodeRec(K)->ShellPending) << K->Text().c_str();
    EXPECT_EQ(K->ImageIndex(), Tree->FolderIcon) << K->Text().c_str();
    EXPECT_EQ(K->SelectedIndex(), Tree->FolderOpenIcon) << K->Text().c_str();
  }
  EXPECT_TRUE(Beta->HasChildren());
  EXPECT_FALSE(Child(R, "Alpha")->HasChildren());
  EXPECT_FALSE(Child(R, "gamma")->HasChildren());

  // A second expansion scans nothing: a folder made since does not appear.
  ASSERT_TRUE(CreateDirectoryA((Fixture + "\\Delta").c_str(), nullptr));
  // Collapsed first so that Expand has something to do again. The filled bit on the root then
  // keeps ExpandFolderNode from scanning, and Delta stays out.
  R->Collapse(false);
  R->Expand(false);
  EXPECT_EQ(Captions(R), (std::vector<std::string>{"Alpha", "Beta", "gamma"}));

  Beta->Expand(false);
  EXPECT_TRUE(Beta->Expanded());
  EXPECT_EQ(Captions(Beta), (std::vector<std::string>{"Beta1", "Beta2"}));
  // Nothing has been painted since Beta was expanded, so its children still wait for their shell
  // lookup.
  EXPECT_TRUE(TGrid_DirTree::NodeRec(Child(Beta, "Beta1"))->ShellPending);
  Tree->Tree->Repaint();
  Pump();
  EXPECT_TRUE(Child(Beta, "Beta1")->HasChildren());
  EXPECT_FALSE(Child(Beta, "Beta2")->HasChildren());
  // An empty folder expanded shows no button any more.
  Child(R, "Alpha")->Expand(false);
  EXPECT_FALSE(Child(R, "Alpha")->Expanded());
  Child(Beta, "Beta1")->Expand(false);
  EXPECT_EQ(Captions(Child(Beta, "Beta1")), (std::vector<std::string>{"Deep"}));
  EXPECT_EQ(Tree->NodePath(Child(Child(Beta, "Beta1"), "Deep")), In("\\Beta\\Beta1\\Deep"));
}

TEST_F(DirTreeTest, SeveralSelectedNodesShowCommasWhileTheValueKeepsTheSeparator) {
  // The constructor leaves multiple selection off, so the test turns it on before it makes the
  // nodes.
  Tree->Tree->SetOptions(Tree->Tree->Options() | toMultiSelect | toPreventShiftSelection);
  FixtureRoot();
  TTreeNTNode* R = Root();
  R->Expand(false);
  Pump();
  auto ClickNode = [&](TTreeNTNode* N, WPARAM Keys) {
    // The rectangle is empty for a node that is not in view. The assertion leaves just this
    // lambda, so the test goes on and fails again at the selection count.
    const RECT Rc = N->DisplayRect(true);
    ASSERT_FALSE(IsRectEmpty(&Rc)) << N->Text().c_str();
    Click(Tree->Tree, Rc.left + 4, (Rc.top + Rc.bottom) / 2, Keys);
  };
  ClickNode(Child(R, "Alpha"), 0);
  EXPECT_EQ(Tree->Paths, In("\\Alpha"));
  EXPECT_EQ(Tree->DisplayText, In("\\Alpha"));
  ClickNode(Child(R, "gamma"), MK_CONTROL);
  ClickNode(Child(R, "Beta"), MK_CONTROL);
  ASSERT_EQ(Tree->Tree->SelectionCount(), 3);
  // The paths stand in the order of the clicks, Alpha, gamma, Beta, and not in the order of the
  // tree.
  const Str Value = In("\\Alpha") + "\x02" + In("\\gamma") + "\x02" + In("\\Beta");
  EXPECT_EQ(Tree->Paths, Value);
  EXPECT_EQ(Tree->GetPathList(), Value);
  EXPECT_EQ(Tree->DisplayText, In("\\Alpha") + "," + In("\\gamma") + "," + In("\\Beta"));
  // Expanding a node keeps the selection whole.
  Child(R, "Beta")->Expand(false);
  // ExpandFolderNode sets the selection again only if it has moved, because selecting one node
  // would drop the other two.
  EXPECT_EQ(Tree->Tree->SelectionCount(), 3);
  Pump();

  // The status line drawn into a bitmap: grey edges, yellow inside, the
  // shortened text 4 pixels clear of either end.
  TPaintBox* Bar = Tree->StatusBar;
  const int32_t W = Bar->Width(), H = Bar->Height();
  ASSERT_EQ(H, 17);
  TBitmap Shot(W, H);
  // The paint handler draws to whatever handle the canvas holds, so the bitmap's is put in for one
  // call and the window's put back after it.
  const HDC Window = Bar->Canvas().Handle;
  Bar->Canvas().Handle = Shot.DC();
  Bar->OnPaint(Bar);
  Bar->Canvas().Handle = Window;
  // Text counts the pixels inside the edges that are not background. Stray counts those of them in
  // the 4 columns at either end or in row 1, which the handler leaves free by moving its text
  // rectangle in.
  int32_t Text = 0, Stray = 0;
  for (int32_t X = 0; X < W; ++X) {
    EXPECT_EQ(GetPixel(Shot.DC(), X, 0), 0x808080u) << X;
    EXPECT_EQ(GetPixel(Shot.DC(), X, H - 1), 0x808080u) << X;
    for (int32_t Y = 1; Y < H - 1; ++Y) {
      const bool Yellow = GetPixel(Shot.DC(), X, Y) == 0x80FFFF;
      Text += !Yellow;
      Stray += !Yellow && (X < 4 || X >= W - 4 || Y < 2);
    }
  }
  EXPECT_GT(Text, 50);
  EXPECT_EQ(Stray, 0);
  EXPECT_TRUE(Screenshot(Form, "controls_dir_tree"));
}

TEST_F(DirTreeTest, SelectPathStopsAtTheDeepestNodeThatExists) {
  const struct {
    const char* Path; // below the fixture
    const char* Expected;
  } Cases[] = {
      {"\\Beta\\Beta1\\Deep", "\\Beta\\Beta1\\Deep"},
      {"\\Beta\\Beta2\\Missing\\More", "\\Beta\\Beta2"},
      {"\\BETA\\beta1", "\\Beta\\Beta1"},
      {"\\Nowhere", ""},
      {"", ""},
  };
  // The root list is set anew for each case, so no nodes opened by the case before are left.
  // "\BETA\beta1" comes back as "\Beta\Beta1" because NodePath reads the nodes' own names, and an
  // empty rest selects the root itself.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Path);
    FixtureRoot();
    Tree->SelectPath(In(C.Path), 0);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Tree->NodePath(Selected()), In(C.Expected));
    EXPECT_EQ(Tree->Paths, In(C.Expected));
  }
  // A path under no root leaves the selection alone.
  FixtureRoot();
  // No root leads this path, so SelectPath returns before it touches the selection.
  Tree->SelectPath(Str("Q:\\Elsewhere\\Beta"), 0);
  EXPECT_EQ(Selected(), Root());
}

TEST_F(DirTreeTest, SelectPathWalksDownFromADriveRoot) {
  Tree->SetRootList(Str()); // every logical drive
  ASSERT_NE(Root(), nullptr);
  Tree->SelectPath(In("\\Beta\\Beta1\\Missing"), 0);
  ASSERT_NE(Selected(), nullptr);
  // Compared without regard to case: the path is built from listed names, while the expected one
  // starts from the current directory as the system spells it.
  EXPECT_TRUE(SameStr(Tree->NodePath(Selected()), In("\\Beta\\Beta1")))
      << Tree->NodePath(Selected()).c_str();
}

class DirTreeRegistryTest : public DirTreeTest {
protected:
  void SetUp() override {
    DirTreeTest::SetUp();
    // Clears what a broken run may have left. The result is ignored because the key is usually not
    // there.
    RunAndWait("reg.exe delete HKCU\\Software\\ZudTest /f");
    // reg.exe makes the keys in between as well, so "Alpha\Inner" gives both Alpha and Inner.
    for (const char* K : {"DirTree\\Alpha\\Inner", "DirTree\\Beta\\Sub", "DirTree\\Gamma"})
      ASSERT_EQ(RunAndWait(std::string("reg.exe add HKCU\\Software\\ZudTest\\") + K + " /f"), 0u);
    // Beta also gets a value, which must not appear among its subkeys in the tree.
    ASSERT_EQ(RunAndWait("reg.exe add HKCU\\Software\\ZudTest\\DirTree\\Beta /v Val /d x /f"), 0u);
  }
  void TearDown() override {
    RunAndWait("reg.exe delete HKCU\\Software\\ZudTest /f");
    DirTreeTest::TearDown();
  }
};

TEST_F(DirTreeRegistryTest, KeysShowTheirNamesAndFolderIcons) {
  // Both are set before the roots are added: the mode decides captions and icons there, and the
  // flags decide how NodePath joins names.
  Tree->RegistryMode = 1;
  Tree->PathFlags = 0x8000;
  const std::string Roots = std::string("HKEY_CURRENT_USER\x02\x02") + '\0' +
                            "HKEY_CURRENT_USER\\Software\\ZudTest\x02\x02" + '\0' + '\0';
  Tree->SetRootList(Str(Roots.data(), static_cast<int32_t>(Roots.size())));
  TTreeNTNode* Hkcu = Root();
  ASSERT_NE(Hkcu, nullptr);
  EXPECT_EQ(Hkcu->Text(), "HKEY_CURRENT_USER");

  const Str Key = "HKEY_CURRENT_USER\\Software\\ZudTest\\DirTree\\Alpha";
  // Both roots lead this key, with 17 and 34 characters. The longer wins, so the walk starts at
  // the second root with "DirTree\Alpha" left, and the first root stays unexpanded.
  Tree->SelectPath(Key, 0x8000);
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(Selected()->Text(), "Alpha");
  EXPECT_EQ(Tree->Paths, Key);
  // Keys listed as markers before are not listed twice.
  TTreeNTNode* DirTree = Selected()->Parent();
  // Expanding the second root had already put Alpha under DirTree as its marker. Expanding DirTree
  // finds that node by name, keeps it and adds Beta and Gamma.
  EXPECT_EQ(Captions(DirTree), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(Captions(Child(DirTree, "Beta")), (std::vector<std::string>{"Sub"}));
  EXPECT_EQ(Child(DirTree, "Gamma")->Count(), 0);
  EXPECT_EQ(Captions(Selected()), (std::vector<std::string>{"Inner"}));
  // Inner came as Alpha's marker when DirTree was expanded. This first expansion of Alpha itself
  // meets it again and must not add a second one.
  Selected()->Expand(false);
  EXPECT_EQ(Captions(Selected()), (std::vector<std::string>{"Inner"}));

  // The second root is a key path itself; its children are key names too.
  TTreeNTNode* Own = Hkcu->GetNextSibling();
  ASSERT_NE(Own, nullptr);
  Own->Expand(false);
  EXPECT_EQ(Captions(Own), (std::vector<std::string>{"DirTree"}));
  EXPECT_EQ(Tree->NodePath(Child(Own, "DirTree")), "HKEY_CURRENT_USER\\Software\\ZudTest\\DirTree");

  for (TTreeNTNode* N = Root(); N; N = N->GetNext()) {
    // The first root was never expanded and still has its placeholder, which is given no icons.
    if (TGrid_DirTree::NodeRec(N)->Value == dtPlaceholder) continue;
    // Registry nodes get their icons when they are added, so unlike the folder test this needs no
    // repaint first.
    EXPECT_EQ(N->ImageIndex(), Tree->FolderIcon) << N->Text().c_str();
    EXPECT_EQ(N->SelectedIndex(), Tree->FolderOpenIcon) << N->Text().c_str();
  }
}

} // namespace
