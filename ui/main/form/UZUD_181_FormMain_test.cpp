// The main form's component table, its start-up order, the command line,
// and the real builder's single-instance handshake judged in the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_Entry.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/panels/UZUD_181_TabPaint.h"
#include "ui/controls/UZUD_181_ImportTextMixRep.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/controls/Outlook.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// The result is ignored on purpose: a key that is not there is as good as one removed. The fixture
// calls this before and after each of its tests, so preferences, window placements and the stored
// main handle do not pass from one test to the next.
void ClearBuilderKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
}

TEST(MainTable, NamesUniqueParentsFirstFieldsBound) {
  InitTests();
  std::set<std::string> Seen;
  // Seen grows as the rows are walked, so it holds only the names of this row and the rows before
  // it. That turns the parent check below into a check of order as well as of existence.
  for (const TMainComponentRow& R : MainComponentTable()) {
    SCOPED_TRACE(R.Name);
    EXPECT_TRUE(Seen.insert(R.Name).second) << "unique name";
    // An empty parent name means there is nothing to look up. A notebook page is a valid parent
    // although it has no row of its own, but only when the row "NBPages" has already come, since
    // the pages live inside that notebook.
    if (R.Parent[0]) {
      const auto& Pages = MainNotebookPageNames();
      const bool Page = std::find_if(Pages.begin(), Pages.end(), [&](const char* P) {
                          return std::string(P) == R.Parent;
                        }) != Pages.end();
      EXPECT_TRUE(Seen.count(R.Parent) || (Page && Seen.count("NBPages"))) << "parent before child";
    }
    EXPECT_NE(R.Bind, nullptr);
  }
  auto* F = new TFormMain(Application);
  // A component the table makes through a factory may be owned by its
  // parent panel rather than by the form.
  std::function<TComponent*(TComponent*, const char*)> Find = [&](TComponent* O, const char* Name) {
    // The owner's own list is asked first, then each owned component in turn, depth first. The
    // first match wins, which gives one clear answer only because the names were found unique
    // above.
    if (TComponent* C = O->FindComponent(Str(Name))) return C;
    for (int32_t I = 0; I < O->ComponentCount(); ++I)
      if (TComponent* C = Find(O->Components(I), Name)) return C;
    // The lambda's return type is deduced from all its returns, and a bare nullptr would have a
    // type different from the TComponent* returned above. The cast keeps them alike.
    return static_cast<TComponent*>(nullptr);
  };
  for (const TMainComponentRow& R : MainComponentTable()) {
    SCOPED_TRACE(R.Name);
    TComponent* C = Find(F, R.Name);
    // This has to be an ASSERT, since the next line reads through C.
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Name, Str(R.Name));
  }
  // A non-null Bind only shows that a row has a binder. These fields show that the binders really
  // filled the form's members. They are held as void* because the members have different types.
  const std::vector<void*> Fields = {
      F->MainMenu1,        F->Exit1,        F->Run1,        F->MAbout,
      F->ToolBarMain,      F->PnlCBTestLng, F->PnlLeft,     F->OutlookMenu,
      F->PnlTitleTreeView, F->PnlLeftHelp,  F->PnlMDITitle, F->ToolBar_Navigation,
      F->PnlNBPages,       F->NBPages,      F->TBSave,      F->Save1};
  for (size_t I = 0; I < Fields.size(); ++I) EXPECT_NE(Fields[I], nullptr) << I;
  // One empty page per page title, the outlook bar from its table.
  EXPECT_EQ(F->NBPages->PageCount(), static_cast<int32_t>(MainNotebookPageNames().size()));
  EXPECT_EQ(F->NBPages->ActivePage(), "Basics");
  EXPECT_TRUE(F->NBPages->PageOption());
  EXPECT_EQ(F->OutlookMenu->HeaderButtonCount(), 4);
  EXPECT_EQ(F->OutlookMenu->ItemPanelCount(), 16);
  EXPECT_EQ(F->Width(), 1024);
  EXPECT_EQ(F->Height(), 720);
  FreeComponent(F);
}

TEST(MainTable, EveryPictureNameIsInBothBuilders) {
  // These pictures are named outside the outlook table; the loop below adds the ones its items
  // name, so a new outlook item is covered without a change here.
  std::vector<std::string> Names = {"UPDOWN",
                                    "MENUIMAGES",
                                    "MENUIMAGES_DISABLED",
                                    "ITEMBARIMAGES",
                                    "ITEMBARIMAGES_DISABLED",
                                    "GALLERYICONS",
                                    "BTNCOLOR",
                                    "CLRHOR",
                                    "BTNPROP"};
  for (const TOutlookTableTab& T : MainOutlookTable())
    for (const TOutlookTableItem& I : T.Items) Names.push_back(I.Picture);
  const std::string W64 = ZUD_BUILDER;
  // Cutting at the last slash of either kind leaves the folder of the program. From
  // "C:/b/x64/bin/Zud.exe" this gives "C:/b/x64/bin", and the two ".." steps of the next line then
  // lead to "C:/b/win32/bin/Zud_181.exe". Both presets therefore have to be built side by side
  // under one folder.
  const std::string Bin = W64.substr(0, W64.find_last_of("/\\"));
  const std::string W32 = Bin + "/../../win32/bin/Zud_181.exe";
  for (const std::string& Exe : {W64, W32}) {
    SCOPED_TRACE(Exe);
    // As a data file the program is only mapped for its resources and none of its code runs. That
    // is why one test process can read both the 32-bit and the 64-bit builder.
    HMODULE M = LoadLibraryExA(Exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(M, nullptr) << "both presets are built before the tests";
    // Resource type 2 is RT_BITMAP, so a picture stored under the right name but as another type
    // of resource counts as absent.
    for (const std::string& N : Names)
      EXPECT_NE(FindResourceA(M, N.c_str(), MAKEINTRESOURCEA(2)), nullptr) << N;
    FreeLibrary(M);
  }
}

TEST(MainCommandLine, EverythingAfterTheProgramIsOneProject) {
  // A quoted program ends at its closing quote and a bare one at the first blank. What follows
  // loses its outer blanks and one pair of quotes, but blanks inside it stay, so "C:\two
  // words.zud" is one path even without quotes. A line with no project, or with an empty pair of
  // quotes, gives an empty string.
  const struct {
    const char* Line;
    const char* Want;
  } Cases[] = {
      {"\"C:\\Prog\\Zud_181.exe\" \"C:\\My Projects\\a b.zud\"", "C:\\My Projects\\a b.zud"},
      {"Zud_181.exe   rel\\x.zud  ", "rel\\x.zud"},
      {"Zud_181.exe C:\\two words.zud", "C:\\two words.zud"},
      {"Zud_181.exe /b C:\\p.zud", "/b C:\\p.zud"}, // no switches: all is the path
      {"\"Zud_181.exe\"", ""},
      {"Zud_181.exe \"\"", ""},
      {"", ""},
  };
  for (const auto& C : Cases) EXPECT_EQ(CommandLineProject(C.Line), Str(C.Want)) << C.Line;
  // A relative path is completed from the current folder of the process, so the expected value is
  // built from that folder at run time. An empty path has to stay empty: completed, it would name
  // the folder itself and no longer mean "no project".
  char Cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, Cwd);
  EXPECT_EQ(AbsoluteProjectPath("rel\\x.zud"), Str((std::string(Cwd) + "\\rel\\x.zud").c_str()));
  EXPECT_EQ(AbsoluteProjectPath(""), "");
}

class MainStartupTest : public ::testing::Test {
public:
  // As a member of the fixture the watchdog is there from before SetUp until after TearDown, so a
  // step that hangs in either of them is covered as well as the test body.
  MainStartupTest() : Dog(60000) {}

protected:
  // The registry key goes first, so that none of the steps after it can pick up settings an
  // earlier run left behind.
  void SetUp() override {
    InitTests();
    ClearBuilderKey();
    ResetMainWindowHost();
    InitUZUD_181_WndPosition();
    OtherInstanceRunning = 1; // nothing stored by the test's forms
  }
  // By now the locals of the test are gone, while the handlers it put into the two hosts may still
  // refer to them, so both hosts are reset before anything else runs. The key is cleared last,
  // which also removes whatever the steps before it wrote.
  void TearDown() override {
    ResetMainWindowHost();
    ResetImportExportHost();
    DoneUZUD_181_WndPosition();
    OtherInstanceRunning = 0;
    ClearBuilderKey();
  }
  TWatchdog Dog;
};

TEST_F(MainStartupTest, FormsInTheirOrderAndTheDeclaredCallsInTheirs) {
  // The checks below read this global pointer to tell whether the start-up has made the form yet.
  // One left by an earlier test would answer yes too soon, and would not belong to this test's
  // owner.
  if (TFormImportTextMixRpl* Old = FormImportTextMixRpl.Get()) FreeComponent(Old);
  // The builder's units, services and project tables as it starts them;
  // the forms are made here.
  TBuilderStart Start;
  Start.Forms = false;
  StartBuilder(Start);
  // The forms' owner stands for the application: it frees the last made first.
  auto* Owner = new TComponent(nullptr);
  auto* F = new TFormMain(Owner);
  std::vector<std::string> Log;
  // This looks at the pointers when it is called, not when it is defined. It gives " early" if
  // even one of the three forms is still missing, so the plain entry "lists" in the log means that
  // all three exist and the file list has its grid.
  auto Others = [&] {
    return FormIntro && FormImportTextMixRpl && ControlServices.PopupMenuForm ? "" : " early";
  };
  // The lists are bound to their grids before the defaults are written.
  MainWindowHost.SetNewProjectDefaults = [&, Real = MainWindowHost.SetNewProjectDefaults] {
    Log.push_back(std::string(Info_Files.Grid ? "lists" : "no lists") + Others());
    Log.push_back(F->StartupDone ? "defaults late" : "defaults");
    // Real was copied before the new handler was assigned, so this runs the former one and not
    // itself. It is empty if no handler was set before.
    if (Real) Real();
  };
  // The flag tells the two ends of the start-up apart: the defaults must come while StartupDone is
  // still false, the splash must close once it is true.
  MainWindowHost.CloseSplash = [&] { Log.push_back(F->StartupDone ? "splash" : "splash early"); };
  // A missing project: reported by the reader while the form is shown.
  ImportExportHost.MsgError = [&](const Str&, const Str&) {
    Log.push_back(IsWindowVisible(F->WindowHandle()) ? "project read, shown"
                                                     : "project read, hidden");
  };
  CreateStartupForms(Owner, F, Str("Z:\\no\\such\\project.zud"));
  // The defaults handler logs two entries for each call, so one "lists" and one "defaults" also
  // show that it was called exactly once.
  EXPECT_EQ(Log, (std::vector<std::string>{"lists", "defaults", "project read, shown", "splash"}));
  // The checks below use fixed positions from 0 to 3, so a different count has to end the test
  // here.
  ASSERT_EQ(Owner->ComponentCount(), 4);
  std::vector<std::string> Made;
  for (int32_t I = 0; I < Owner->ComponentCount(); ++I)
    Made.push_back(std::string(Owner->Components(I)->Name.View()));
  EXPECT_EQ(Made[0], "FormMain");
  EXPECT_EQ(Owner->Components(1), static_cast<TComponent*>(FormIntro.Get()));
  EXPECT_EQ(FormIntro->Caption(), "Project introduction dialog");
  EXPECT_EQ(Owner->Components(2), static_cast<TComponent*>(FormImportTextMixRpl.Get()));
  EXPECT_EQ(Made[3], "FormLast");
  EXPECT_FALSE(IsWindowVisible(FormIntro->WindowHandle())) << "hidden unless left open";
  EXPECT_TRUE(F->StartupDone);
  EXPECT_TRUE(F->LayoutReady);
  EXPECT_FALSE(F->Save1->Enabled()) << "not modified after start-up";
  EXPECT_FALSE(F->TBSave->Enabled());
  EXPECT_EQ(F->ProjectPath, "") << "a project that is not there stays unopened";
  EXPECT_EQ(F->Height(), 720) << "a first start shows the designed size";
  EXPECT_TRUE(Screenshot(F, "zud_main"));
  // The popup form goes first and shuts the main window down, once; the
  // main form goes last.
  Log.clear();
  // The main window's shutdown unbinds the project's modified mark.
  for (int32_t I = 0; I < Owner->ComponentCount(); ++I) {
    // The cast relies on the four owned components being forms, as found above. The name is copied
    // into the handler because it is logged while the form is being destroyed. F can still be read
    // in each handler because the main form is the last to go.
    auto* Form = static_cast<TForm*>(Owner->Components(I));
    const std::string Name(Form->Name.View());
    Form->OnDestroy = [&Log, Name, F](TObject*) {
      // The shutdown has no event of its own here; the next form to be destroyed after it makes
      // the entry. "shutdown" between "FormLast" and the following name therefore means that it
      // ran after FormLast's handler and before the next form's. The search keeps the entry from
      // being made twice.
      if (F->ShutdownDone && std::find(Log.begin(), Log.end(), "shutdown") == Log.end())
        Log.push_back("shutdown");
      Log.push_back(Name);
    };
  }
  FreeComponent(Owner);
  // Made[2] stands for the name of the import form, whatever it is: that form was identified above
  // by its address, not by its name.
  EXPECT_EQ(Log,
            (std::vector<std::string>{"FormLast", "shutdown", Made[2], "FormIntro", "FormMain"}));
  EXPECT_FALSE(ControlServices.PopupMenuForm);
  StopBuilder();
}

// Step 26 of the start-up: every list's view is built afresh, so no view
// waits for a rebuild and every grid shows its view's rows (at least one
// empty one).
TEST_F(MainStartupTest, ListsStartWithFreshViews) {
  // A view left dirty before the start-up's end, as a change under a
  // filter leaves it.
  TFormMain* F = MainFormTest::OpenMainForm([] {
    MainWindowHost.SetNewProjectDefaults = [Real = MainWindowHost.SetNewProjectDefaults] {
      if (Real) Real();
      // Set after the real defaults have run, so that the mark lies on the view as they leave it
      // and the only thing left to clear it is the rest of the start-up.
      Info_Paths.Views[0].Filter.FilterDirty = true;
    };
  });
  ASSERT_TRUE(F);
  for (TMainStream_Info* T : CreatedItemTables()) {
    if (!T->Stream) continue;
    EXPECT_FALSE(T->Views[0].Filter.FilterDirty) << T->ItemNoun.View();
    if (T->Grid) {
      // An empty view still takes one row below the headers. With one header row and no items the
      // grid must have 1 + max(0, 1) = 2 rows, and with five items 1 + 5 = 6.
      EXPECT_EQ(T->Grid->RowCount(), T->HeaderRows + std::max(GetViewRowCount(*T, 0), 1))
          << T->ItemNoun.View();
    }
  }
  MainFormTest::CloseMainForm(F);
}

TEST_F(MainStartupTest, IDEPlus64ShowsTheSevenPackageBars) {
  const struct {
    const char* Bar;
    const char* Page;
  } Bars[] = {{"ToolBar_32_64_Execs", "Items_EXEC"},
              {"ToolBar_32_64_Files", "Items_FILES"},
              {"ToolBar_32_64_Inis", "Items_INI"},
              {"ToolBar_32_64_Links", "Items_LINKS"},
              {"ToolBar_32_64_Regs", "Items_REG"},
              {"ToolBar_32_64_SpecialSysChgs", "SpecialSystemChanges"},
              {"ToolBar_32_64_TempFiles", "Items_FILESTEMP"}};
  // Both passes start from bars that are hidden by design. The first shows that the start-up
  // leaves them so without the preference, the second that the preference alone makes them
  // visible.
  for (const bool On : {false, true}) {
    SCOPED_TRACE(On ? "on" : "off");
    // Written before the form is made, so that the value is there whichever step of the form's
    // making or start-up reads it.
    WritePrefBool(Str("Info"), Str("IDEPlus64"), On);
    auto* F = new TFormMain(Application);
    for (const auto& B : Bars) {
      auto* Bar = dynamic_cast<TToolBar*>(F->FindComponent(Str(B.Bar)));
      ASSERT_NE(Bar, nullptr) << B.Bar;
      EXPECT_FALSE(Bar->Visible()) << B.Bar << " hidden as designed";
      const auto& Pages = MainNotebookPageNames();
      const auto It = std::find_if(Pages.begin(), Pages.end(),
                                   [&](const char* P) { return std::string(P) == B.Page; });
      // Without this check a page missing from the list would give an index one past the last page
      // below. The position in the name list serves as the page's index, so names and pages have
      // to stay in the same order.
      ASSERT_NE(It, Pages.end());
      EXPECT_EQ(Bar->Parent(), F->NBPages->Page(static_cast<int32_t>(It - Pages.begin()))) << B.Bar;
    }
    F->MainWindowStartup(Str());
    // The first loop has already shown that each name belongs to a tool bar, so the plain casts
    // here cannot meet a null pointer or another type.
    for (const auto& B : Bars)
      EXPECT_EQ(static_cast<TControl*>(F->FindComponent(Str(B.Bar)))->Visible(), On) << B.Bar;
    FreeComponent(F);
  }
}

TEST_F(MainStartupTest, SharedObjectsArePublishedWhileTheFormLives) {
  ResetControlServices();
  auto* F = new TFormMain(Application);
  // A reference, not a copy: the checks after the form is freed have to see what the record holds
  // then.
  const TControlServices& S = ControlServices;
  EXPECT_EQ(S.ColorDialog, F->ColorDialog);
  EXPECT_EQ(S.OpenFilesDlg, F->OpenFilesDlg);
  EXPECT_EQ(MainOpenFilesDlg(), F->OpenFilesDlg);
  EXPECT_EQ(MainSaveFileDialog(), F->SaveFileDialog);
  EXPECT_EQ(S.MenuBarEnabledImageList1, F->MenuBarEnabledImageList1);
  EXPECT_EQ(S.EditorBarDisabledList, F->EditorBarDisabledList);
  for (TFont* Font : {S.LblFontTabSelected, S.LblFontTabNotSelected, S.StandardTextFont,
                      S.WaitBoxFont, S.GridGroupCaptionFont, S.GridRowCaptionFont}) {
    ASSERT_NE(Font, nullptr);
    EXPECT_EQ(Font->Name(), "Tahoma");
  }
  // A negative height is measured without the internal leading. At 96 dots per inch 8 points are 8
  // * 96 / 72 = 10.67 pixels, rounded to 11, so -11 is the same size as the 8 points checked on
  // the next line.
  EXPECT_EQ(S.WaitBoxFont->Height(), -11);
  EXPECT_EQ(S.GridGroupCaptionFont->Size(), 8);
  // The tab strips draw with the panels' painter; the grid engine's
  // deferred frees go through the form.
  using TPaint = void (*)(TPropTabControl*, HDC);
  // target gives a pointer only if the stored callable has exactly this type, so a lambda wrapped
  // around the painter would give null here. The pointer has to be checked before the next line
  // reads through it.
  ASSERT_NE(S.PaintTabControl.target<TPaint>(), nullptr);
  EXPECT_EQ(*S.PaintTabControl.target<TPaint>(), &PaintPropTabControl);
  ASSERT_TRUE(S.FreeAfterEvent);
  // The call only queues: the count is 1 straight afterwards and falls to 0 when the posted
  // message is handled in Pump.
  S.FreeAfterEvent();
  EXPECT_EQ(F->DeferredFreeCount(), 1);
  Pump();
  EXPECT_EQ(F->DeferredFreeCount(), 0);
  // Nothing of the form is reached through the record once it is gone:
  // what the record held before comes back.
  const TFont* OwnFont = S.StandardTextFont;
  FreeComponent(F);
  EXPECT_EQ(S.ColorDialog, nullptr);
  EXPECT_EQ(S.OpenFilesDlg, nullptr);
  EXPECT_EQ(S.WaitBoxFont, nullptr);
  EXPECT_EQ(S.MenuBarEnabledImageList1, nullptr);
  // OwnFont serves for its address alone here; the form that gave the font is gone, so it must not
  // be read through.
  EXPECT_NE(S.StandardTextFont, OwnFont);
  EXPECT_NE(S.StandardTextFont, nullptr) << "the default font again";
  EXPECT_FALSE(S.FreeAfterEvent);
  // The form's dialog is gone; the one given now is the application's (a
  // new object may take the freed one's address, so that is not compared).
  ASSERT_NE(MainOpenFilesDlg(), nullptr);
  EXPECT_EQ(MainOpenFilesDlg()->Owner(), static_cast<TComponent*>(Application));
}

TEST_F(MainStartupTest, EveryToolButtonHasAPictureInTheMenuImageLists) {
  ResetControlServices();
  auto* F = new TFormMain(Application);
  TImageList* Lists[] = {F->MenuBarEnabledImageList1, F->MenuBarDisabled1};
  EXPECT_EQ(ControlServices.MenuImages, Lists[0]);
  EXPECT_EQ(ControlServices.MenuImagesDisabled, Lists[1]);
  EXPECT_EQ(F->ToolBarMain->Images, Lists[0]);
  EXPECT_EQ(F->ToolBarMain->DisabledImages, Lists[1]);
  for (TImageList* L : Lists) {
    EXPECT_EQ(L->Width(), 16);
    EXPECT_EQ(L->Height(), 16);
    // The build button uses index 10, so at least 11 images are needed. Both lists must be equally
    // long because a button uses the same index in each.
    EXPECT_GT(L->Count(), 10) << "image 10 builds";
    EXPECT_EQ(L->Count(), Lists[0]->Count()) << "one disabled image per image";
  }
  int32_t Buttons = 0;
  std::set<int32_t> Seen;
  for (const TMainComponentRow& R : MainComponentTable()) {
    if (R.Kind != mkToolButton) continue;
    SCOPED_TRACE(R.Name);
    ++Buttons;
    auto* B = dynamic_cast<TToolButton*>(F->FindComponent(R.Name));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->ImageIndex, R.ImageIndex);
    // The two range checks are ASSERTs because the index is used below to draw from both lists.
    ASSERT_GE(R.ImageIndex, 0);
    ASSERT_LT(R.ImageIndex, Lists[0]->Count());
    EXPECT_TRUE(Seen.insert(R.ImageIndex).second) << "two buttons, one picture";
    // Some ink, the background transparent, and the disabled one grey.
    const MainFormTest::TInk On = MainFormTest::InkOf(*Lists[0], R.ImageIndex, true);
    const MainFormTest::TInk Off = MainFormTest::InkOf(*Lists[1], R.ImageIndex, true);
    // More than 30 inked pixels rule out an empty picture. Fewer than 16 * 16 = 256 mean that some
    // background was left transparent rather than drawn as a solid square.
    EXPECT_GT(On.Count, 30);
    EXPECT_LT(On.Count, 16 * 16);
    EXPECT_FALSE(On.AllGrey);
    EXPECT_GT(Off.Count, 30);
    EXPECT_TRUE(Off.AllGrey);
  }
  // Guards the loop itself: if the table gave no tool buttons, all the checks inside it would pass
  // without having run.
  EXPECT_GE(Buttons, 3);
  EXPECT_EQ(F->TBBuild->ImageIndex, 10);
  FreeComponent(F);
  EXPECT_EQ(ControlServices.MenuImages, nullptr);
}

// The tool bars of the editor trees, lists and panels find a picture at
// each index they use, greyed in the disabled list; the galleries get
// their five default icons and the colour field its button.
TEST_F(MainStartupTest, ItemBarsGalleryIconsAndColourButtonHaveTheirPictures) {
  ResetControlServices();
  auto* F = new TFormMain(Application);
  TImageList* Lists[] = {F->ItemBarEnabledList, F->ItemBarDisabledList};
  ASSERT_TRUE(Lists[0] && Lists[1]);
  EXPECT_EQ(ControlServices.ItemBarEnabledList, Lists[0]);
  EXPECT_EQ(ControlServices.ItemBarDisabledList, Lists[1]);
  for (TImageList* L : Lists) {
    EXPECT_EQ(L->Width(), 16);
    // 52 images have the indexes 0 to 51, so the last index tried below is also the last one there
    // is. Adding or removing a picture means changing both the count and the list of indexes.
    EXPECT_EQ(L->Count(), 52);
  }
  for (int32_t I :
       {0, 1, 2, 3, 4, 13, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 48, 49, 50, 51}) {
    SCOPED_TRACE(I);
    const MainFormTest::TInk On = MainFormTest::InkOf(*Lists[0], I, true);
    const MainFormTest::TInk Off = MainFormTest::InkOf(*Lists[1], I, true);
    EXPECT_GT(On.Count, 15);
    EXPECT_LT(On.Count, 16 * 16) << "the background is transparent";
    EXPECT_FALSE(On.AllGrey);
    EXPECT_TRUE(Off.AllGrey);
  }
  const TBmpFrame* Icons = ControlServices.GalleryIcons;
  ASSERT_NE(Icons, nullptr);
  // Five icons of 16 pixels stand side by side: 5 * 16 = 80.
  EXPECT_EQ(Icons->Colour.Info.bmWidth, 80);
  EXPECT_EQ(Icons->Colour.Info.bmHeight, 16);
  // The module handle for nullptr is the running test program, so this finds the bitmap only if
  // the resources are linked into the test as well.
  auto* Button = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), "BTNCOLOR", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(Button, nullptr);
  BITMAP B{};
  // The sizes are copied into B, so the bitmap can be deleted before they are checked.
  GetObjectA(Button, sizeof B, &B);
  DeleteObject(Button);
  EXPECT_EQ(B.bmWidth, 16) << "two frames of 8";
  EXPECT_EQ(B.bmHeight, 8);
  FreeComponent(F);
  EXPECT_EQ(ControlServices.ItemBarEnabledList, nullptr);
}

TEST(MainCommandLine, ProjectExtension) {
  // An extension other than the project's is replaced, and the comparison ignores case, so "A.ZUD"
  // stays as typed. Only a dot in the last part of the path counts: "C:\x.y\a" has none there and
  // becomes "C:\x.y\a.zud". An empty name stays empty.
  const struct {
    const char* In;
    const char* Want;
  } Cases[] = {{"a.txt", "a.zud"}, {"a", "a.zud"},
               {"A.ZUD", "A.ZUD"}, {"C:\\x.y\\a", "C:\\x.y\\a.zud"},
               {"b.Zud", "b.Zud"}, {"", ""}};
  for (const auto& C : Cases) {
    Str P(C.In);
    EnsureProjectExtension(P);
    EXPECT_EQ(P, Str(C.Want)) << C.In;
  }
}

TEST_F(MainStartupTest, CloseAsksAboutChangesAndAFailedSaveKeepsTheWindow) {
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\close_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Good = Dir + "\\closed.zud";
  // A file left by an earlier run would let the read-back at the end succeed without a save.
  DeleteFileA(Good.c_str());
  std::vector<std::string> Errors;
  ImportExportHost.MsgError = [&](const Str& T, const Str& M) {
    Errors.push_back(std::string(T.View()) + ": " + std::string(M.View()));
  };
  auto* F = new TFormMain(Application);
  F->MainWindowStartup(Str());
  EXPECT_EQ(F->Caption(), "Pakrana ");
  // The folder of this path is not there, so a save to it fails. The first two cases keep this
  // path and the third replaces it with one that can be written.
  F->SetProjectPath(Str("Z:\\no\\such\\folder\\bad.zud"));
  EXPECT_EQ(F->Caption(), "Pakrana  - bad.zud");
  PrjInfoText = Str("[DEFAULT]\r\nTitle=Closed\r\n");
  MarkProjectModified();
  ASSERT_TRUE(F->ProjectModified);
  EXPECT_TRUE(F->Save1->Enabled());
  EXPECT_TRUE(F->TBSave->Enabled());
  struct TCase {
    const char* Name;
    int32_t Answer;
    bool GoodPath;
    bool Closed;
  };
  // The cases run in this order on one window: the first two must leave it open and modified, or
  // the next would have nothing to ask about. 2 and 6 are the standard dialog results for Cancel
  // and Yes.
  const TCase Cases[] = {
      {"cancel keeps the window and the changes", 2, false, false},
      {"yes whose save fails keeps the window", 6, false, false},
      {"yes saves and closes", 6, true, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.GoodPath) F->SetProjectPath(Str(Good.c_str()));
    TScriptService Service;
    Service.ExpectMessageDialog("Confirm", [&](const Str& Text, const std::vector<Str>& B) {
      EXPECT_EQ(std::string(Text.View()), std::string("Save changes to project ") +
                                              (C.GoodPath ? "closed.zud" : "bad.zud") + "  ?");
      EXPECT_EQ(B.size(), 3u);
      return C.Answer;
    });
    F->Close();
    Pump();
    EXPECT_EQ(Service.Calls, 1);
    EXPECT_EQ(IsWindowVisible(F->WindowHandle()) == FALSE, C.Closed);
    // Closed and modified are opposites in these cases: the mark goes only when the save succeeds,
    // and only then does the window go.
    EXPECT_EQ(F->ProjectModified, !C.Closed);
  }
  // One report in all: Cancel tries no save, the first Yes fails, and the second succeeds.
  EXPECT_EQ(Errors.size(), 1u) << "the failed save was reported";
  // What was saved reads back.
  PrjInfoText = Str();
  LoadProject(Str(Good.c_str()));
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title")), Str("Closed"));
  // Closing has only hidden the form, whose members were still read after it, so it has to be
  // freed here. The tables and constants follow in the reverse order of their making.
  FreeComponent(F);
  FreeProjectItemTables();
  DoneUZUD_181_Const();
}

TEST_F(MainStartupTest, WorkFoldersAreTheBuildersOwnAndGoOnlyWhenEmpty) {
  const std::string Base = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\work_test";
  CreateDirectoryA(Base.c_str(), nullptr);
  for (const char* D : {"\\ZUD_100", "\\ZUD_101", "\\ZUD_102"})
    RemoveDirectoryA((Base + D).c_str());
  CreateDirectoryA((Base + "\\ZUD_100").c_str(), nullptr); // taken by another
  // The number is the first one to try. ZUD_100 exists, so the first call makes ZUD_101, and the
  // second finds both taken and makes ZUD_102. An existing folder is passed over even when it is
  // empty, which keeps two builders from sharing one.
  EXPECT_EQ(MakeExclusiveFolder(Str(Base.c_str()), 100), Str((Base + "\\ZUD_101").c_str()));
  EXPECT_EQ(MakeExclusiveFolder(Str(Base.c_str()), 100), Str((Base + "\\ZUD_102").c_str()));
  // Missing parent folders are not made. The call gives an empty string instead of trying further
  // numbers for ever.
  EXPECT_EQ(MakeExclusiveFolder(Str((Base + "\\missing\\deeper").c_str()), 1), "");

  // Two forms at once: folders of their own; an empty pair is removed, one
  // holding a file stays.
  auto* A = new TFormMain(Application);
  auto* B = new TFormMain(Application);
  ASSERT_FALSE(A->WorkFolder.Empty());
  EXPECT_NE(A->WorkFolder, B->WorkFolder);
  EXPECT_NE(GetFileAttributesA(A->TestFolder.c_str()), INVALID_FILE_ATTRIBUTES);
  const std::string Kept = std::string(B->TestFolder.View()) + "\\setup.exe";
  // Copied now because the forms that hold these names are freed before the folders are looked at.
  const std::string WA(A->WorkFolder.View()), WB(B->WorkFolder.View());
  HANDLE H = CreateFileA(Kept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE);
  // Closed before the forms are freed, so that it is the file itself that keeps the folder and not
  // an open handle.
  CloseHandle(H);
  FreeComponent(A);
  FreeComponent(B);
  EXPECT_EQ(GetFileAttributesA(WA.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA(Kept.c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileA(Kept.c_str());
  // The inner folder goes first, since RemoveDirectoryA only removes an empty one.
  RemoveDirectoryA((WB + "\\Test").c_str());
  RemoveDirectoryA(WB.c_str());
}

// ---- Messages, splitter, tab strips, web links, project commands ----

TEST_F(MainStartupTest, DeferredMessagesActOnlyOnWhatTheFormQueued) {
  auto* F = new TFormMain(Application);
  HWND H = F->Handle();
  // 2983: LParam 0, a live component's address or id, unknown keys: nothing.
  TWeak<TComponent> A = new TPanel(F);
  for (const LPARAM L :
       {LPARAM(0), reinterpret_cast<LPARAM>(A.Get()), LPARAM(A->Id()), LPARAM(1), LPARAM(-1)})
    PostMessageA(H, MsgDeferredFree, 0, L);
  Pump();
  EXPECT_TRUE(A) << "only what the form queued is freed";
  // Queued: freed on a later turn, once; replayed keys do nothing more.
  TWeak<TComponent> B = new TPanel(F);
  // A is a weak pointer that turns null when its component is freed, so it can be tested both
  // before and after the queued message has run.
  F->DeferFree(A.Get());
  EXPECT_TRUE(A) << "not inside the event that queued it";
  Pump();
  EXPECT_FALSE(A);
  for (LPARAM L = 1; L < 10; ++L) PostMessageA(H, MsgDeferredFree, 0, L);
  Pump();
  EXPECT_TRUE(B);
  // Freed some other way before its turn: the message finds nothing.
  F->DeferFree(B.Get());
  FreeComponent(B.Get());
  Pump();
  EXPECT_EQ(F->DeferredFreeCount(), 0);

  // 2984: a live grid's 32-bit id toggles it; anything else is ignored.
  std::vector<TDrawGrid*> Toggled;
  F->ToggleGridGroup = [&](TDrawGrid* G) { Toggled.push_back(G); };
  auto* Grid = new TDrawGrid(F);
  auto* NotAGrid = new TPanel(F);
  uint32_t DeadId = 0;
  {
    auto* Dead = new TDrawGrid(F);
    // The id is taken while the grid lives and used after it is gone, as a message delivered late
    // would carry it.
    DeadId = Dead->Id();
    FreeComponent(Dead);
  }
  const struct {
    const char* Name;
    LPARAM L;
    bool Toggles;
  } Cases[] = {
      {"zero", 0, false},
      {"a live grid", LPARAM(Grid->Id()), true},
      {"a dead grid", LPARAM(DeadId), false},
      {"not a grid", LPARAM(NotAGrid->Id()), false},
      {"above 32 bits", static_cast<LPARAM>((uint64_t(1) << 32) | Grid->Id()), false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // In a 32-bit build the cast drops the added upper bit, so this value becomes the live grid's
    // own id and the case no longer exists. In a 64-bit build the upper half stays, and the whole
    // value has to be refused instead of being cut down to a valid id.
    if (sizeof(LPARAM) == 4 && C.L == LPARAM(Grid->Id()) && !C.Toggles) continue;
    Toggled.clear();
    PostMessageA(H, MsgDeferredGroupToggle, 0, C.L);
    Pump();
    EXPECT_EQ(Toggled, C.Toggles ? std::vector<TDrawGrid*>{Grid} : std::vector<TDrawGrid*>{});
  }
  Toggled.clear();
  F->DeferGroupToggle(Grid);
  EXPECT_TRUE(Toggled.empty()) << "after the event";
  Pump();
  EXPECT_EQ(Toggled.size(), 1u);
  FreeComponent(F);
}

TEST_F(MainStartupTest, MainSplitterDragEndsOnceHoweverItEnds) {
  auto* F = new TFormMain(Application);
  F->MainWindowStartup(Str());
  Pump();
  int32_t TitlePaints = 0;
  F->PnlMDITitle->OnPaint = [&](TObject*) { ++TitlePaints; };
  int32_t Ends = 0;
  // The form's own handler is copied before it is replaced, so the counter below can pass each end
  // of a drag on to it.
  const TNotifyEvent End = F->MainSplit->OnEndMove;
  F->MainSplit->OnEndMove = [&](TObject* S) {
    ++Ends;
    End(S);
  };
  enum { Release, Escape, CaptureLost };
  // Delta is the change of width that remains after the drag. Release and a lost capture keep the
  // 40 pixels already dragged; Esc puts the old width back.
  const struct {
    const char* Name;
    int How;
    int32_t Delta;
  } Cases[] = {{"release", Release, 40}, {"Esc", Escape, 0}, {"capture lost", CaptureLost, 40}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ends = 0;
    // Read anew in each pass, because a drag that kept its change leaves the panel 40 pixels wider
    // for the next one.
    const int32_t Start = F->PnlLeft->Width();
    PostMouse(F->MainSplit, WM_LBUTTONDOWN, 1, 10, MK_LBUTTON);
    Pump();
    ASSERT_TRUE(F->MainSplit->Moving());
    EXPECT_EQ(GetCapture(), F->MainSplit->WindowHandle());
    EXPECT_EQ(GetFocus(), F->MainSplit->WindowHandle()) << "Esc reaches the splitter";
    // The cover stands over the form below the main tool bar.
    ASSERT_TRUE(F->CoverPanel);
    EXPECT_EQ(F->CoverPanel->Top(), F->ToolBarMain->Height());
    EXPECT_EQ(F->CoverPanel->Width(), F->ClientWidth());
    // GW_CHILD gives the topmost child in the z-order, so equality means that no other child of
    // the form lies above the cover.
    EXPECT_EQ(GetWindow(F->WindowHandle(), GW_CHILD), F->CoverPanel->WindowHandle()) << "in front";
    // From the press at x = 1 to x = 41 is a drag of 40 pixels. The coordinates are the splitter's
    // own and it moves along with the panel, so the release at x = 1 further down is at the same
    // place on the screen and adds no movement.
    PostMouse(F->MainSplit, WM_MOUSEMOVE, 41, 10, MK_LBUTTON);
    Pump();
    EXPECT_EQ(F->PnlLeft->Width(), Start + 40);
    // The page title does not repaint while dragged.
    TitlePaints = 0;
    InvalidateRect(F->PnlMDITitle->WindowHandle(), nullptr, TRUE);
    Pump();
    EXPECT_EQ(TitlePaints, 0);
    switch (C.How) {
    case Release: PostMouse(F->MainSplit, WM_LBUTTONUP, 1, 10); break;
    case Escape: PostMessageA(F->MainSplit->WindowHandle(), WM_KEYDOWN, VK_ESCAPE, 0); break;
    // Giving the capture to another window makes the system tell the splitter that it has lost it,
    // with no button released. The test then holds the capture itself and has to let it go after
    // the pump.
    case CaptureLost: SetCapture(F->WindowHandle()); break;
    }
    Pump();
    if (C.How == CaptureLost) ReleaseCapture();
    EXPECT_FALSE(F->MainSplit->Moving());
    EXPECT_EQ(Ends, 1);
    EXPECT_FALSE(F->CoverPanel);
    EXPECT_EQ(F->PnlLeft->Width(), Start + C.Delta);
    Pump();
    EXPECT_GT(TitlePaints, 0) << "repainted after the drag";
    // A late release ends nothing more.
    PostMouse(F->MainSplit, WM_LBUTTONUP, 1, 10);
    Pump();
    EXPECT_EQ(Ends, 1);
  }
  FreeComponent(F);
}

TEST_F(MainStartupTest, RightClickOnTheTabsOpensTheLanguagePopup) {
  auto* F = new TFormMain(Application);
  // Owned by F, so it needs no pointer here and goes when F is freed.
  new TFormLast(F, nullptr, Str()); // holds the popup menus
  F->Show();
  auto* Tab = new TPropTabControl(F);
  Tab->SetBounds(300, 100, 300, 120);
  Tab->SetParent(F);
  Tab->Tabs().Add("English");
  Tab->Tabs().Add("Deutsch");
  F->InitStandardTabControl(Tab);
  // A height of 23 covers the rows 0 to 22. That is why a right click at y = 22 below still opens
  // the popup and one at y = 23 does not.
  EXPECT_EQ(Tab->TabHeight(), 23);
  Pump();
  const struct {
    const char* Name;
    UINT Up;
    int32_t Y;
    bool Opens;
  } Cases[] = {{"right, on the tabs", WM_RBUTTONUP, 5, true},
               {"right, last row of the tabs", WM_RBUTTONUP, 22, true},
               {"right, just below", WM_RBUTTONUP, 23, false},
               {"right, on the page", WM_RBUTTONUP, 80, false},
               {"left, on the tabs", WM_LBUTTONUP, 5, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TScriptService Service; // any popup not expected fails the test
    TComponent* Target = nullptr;
    if (C.Opens)
      Service.ExpectPopup([&](TPopupMenu& M) {
        EXPECT_EQ(M.Name, "PUEditLng");
        Target = M.PopupComponent();
        return 0;
      });
    PostMouse(Tab, C.Up, 20, C.Y);
    Pump();
    EXPECT_EQ(Service.Calls, C.Opens ? 1 : 0);
    if (C.Opens) {
      EXPECT_EQ(Target, static_cast<TComponent*>(Tab));
    }
  }
  FreeComponent(F);
}

TEST_F(MainStartupTest, WebLinksOpenOnlyWebAddressesAsOneQuotedArgument) {
  auto* F = new TFormMain(Application);
  const std::string Probe = std::string(F->WorkFolder.View()) + "\\__.htm";
  std::vector<std::string> Started;
  bool ProbeThere = false;
  // Whether the file exists is noted while the question is being asked, because it is removed
  // again before OpenWebAddress returns.
  F->AssociatedProgram = [&](const Str& File) {
    EXPECT_EQ(std::string(File.View()), Probe);
    ProbeThere = GetFileAttributesA(File.c_str()) != INVALID_FILE_ATTRIBUTES;
    return Str("C:\\Browser\\browser.exe");
  };
  F->StartProgram = [&](const Str& Program, const Str& Params) {
    Started.push_back(std::string(Program.View()) + " " + std::string(Params.View()));
    return true;
  };
  // The scheme is compared without regard to case and needs something after it. Quotes and line
  // breaks are refused because the address is passed between quotes: a quote inside would end the
  // argument early, and a backslash at the end would make the closing quote part of the text. A
  // blank inside is allowed, a leading one is not.
  const struct {
    const char* Address;
    bool Opens;
  } Cases[] = {
      {"http://kero.example/", true},
      {"HTTPS://kero.example/docs/a b?x=1&y=2", true},
      {"https://", false},
      {"", true},
      {" http://kero.example/", false},
      {"file:///C:/Windows/notepad.exe", false},
      {"javascript:alert(1)", false},
      {"ftp://kero.example/", false},
      {"http://kero.example/\" --new-window file:///C:/", false},
      {"http://kero.example\\", false},
      {"http://kero.example/\r\nnext", false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Address);
    Started.clear();
    ProbeThere = false;
    EXPECT_EQ(F->OpenWebAddress(Str(C.Address)), C.Opens);
    if (C.Opens) {
      // An empty address starts the program on its own.
      const std::string Arg = *C.Address ? std::string("\"") + C.Address + "\"" : "";
      EXPECT_EQ(Started, std::vector<std::string>{"C:\\Browser\\browser.exe " + Arg});
      EXPECT_TRUE(ProbeThere) << "asked about a file that exists";
    } else {
      EXPECT_TRUE(Started.empty());
    }
    EXPECT_EQ(GetFileAttributesA(Probe.c_str()), INVALID_FILE_ATTRIBUTES) << "removed";
  }
  // No associated program: nothing started.
  F->AssociatedProgram = [](const Str&) { return Str(); };
  Started.clear();
  EXPECT_FALSE(F->OpenWebAddress(Str("http://kero.example/")));
  EXPECT_TRUE(Started.empty());
  FreeComponent(F);
}

namespace {

// The command of the main window's menu item reached through Path (the
// captions a user reads, without "&" and the key text), and its check.
UINT NativeMenuItem(HWND Window, std::initializer_list<const char*> Path, bool* Checked = nullptr) {
  HMENU Menu = GetMenu(Window);
  UINT Id = 0;
  for (const char* Want : Path) {
    // A null menu here means that the item before it opens no submenu, so the path is longer than
    // the menu is deep. Id 0 then stands for "not found".
    if (!Menu) return 0;
    int32_t Found = -1;
    for (int32_t I = 0; I < GetMenuItemCount(Menu) && Found < 0; ++I) {
      char Text[128] = {};
      GetMenuStringA(Menu, static_cast<UINT>(I), Text, sizeof Text, MF_BYPOSITION);
      std::string Shown;
      // Copying stops at the tab before the key text and leaves out each "&", so "&Save\tCtrl+S"
      // is compared as "Save".
      for (const char* C = Text; *C && *C != '\t'; ++C)
        if (*C != '&') Shown += *C;
      if (Shown == Want) Found = I;
    }
    if (Found < 0) return 0;
    // Written at each level of the path, so what remains at the end is the mark of the last item.
    if (Checked)
      *Checked = (GetMenuState(Menu, static_cast<UINT>(Found), MF_BYPOSITION) & MF_CHECKED) != 0;
    // For an item that opens a submenu the system gives UINT(-1) and not a command. ChooseMenuItem
    // refuses that value as well as 0.
    Id = GetMenuItemID(Menu, Found);
    Menu = GetSubMenu(Menu, Found);
  }
  return Id;
}

// The user chooses that item of the main window's menu.
void ChooseMenuItem(TFormMain* F, std::initializer_list<const char*> Path) {
  const UINT Id = NativeMenuItem(F->WindowHandle(), Path);
  // A failed ASSERT leaves only this helper, not the test that called it. The caller goes on and
  // fails at its own checks, because no command was sent.
  ASSERT_NE(Id, 0u);
  ASSERT_NE(Id, UINT(-1));
  // A zero upper word marks the command as coming from a menu. The send returns when the handler
  // is done; the pump after it deals with what the handler posted.
  SendMessageA(F->WindowHandle(), WM_COMMAND, MAKEWPARAM(Id, 0), 0);
  VclTest::Pump();
}

} // namespace

// Help > "KERO home" and "On-line documents" open their addresses with the
// program the shell names for ".htm" files (the shell's answers are the
// test's); a refused address and a missing program are told.
TEST_F(MainStartupTest, HelpMenuWebLinksOpenTheirAddresses) {
  TFormMain* F = MainFormTest::OpenMainForm();
  ASSERT_NE(F, nullptr);
  const std::string Probe = std::string(F->WorkFolder.View()) + "\\__.htm";
  std::vector<std::string> Asked, Started;
  // The handler reads this variable at each call, so the last block can take the program away
  // without replacing the handler.
  Str Program("C:\\Browser\\browser.exe");
  F->AssociatedProgram = [&](const Str& File) {
    Asked.push_back(std::string(File.View()));
    EXPECT_NE(GetFileAttributesA(File.c_str()), INVALID_FILE_ATTRIBUTES) << "the file is there";
    return Program;
  };
  F->StartProgram = [&](const Str& P, const Str& Params) {
    Started.push_back(std::string(P.View()) + "|" + std::string(Params.View()));
    return true;
  };
  // The window is already open at this point, so the test also requires the address to be read
  // when the item is chosen and not at start-up.
  WritePrefString(Str("Web"), Str("WEBKero"), Str("http://kero.example/home"));
  ChooseMenuItem(F, {"Help", "KERO home"});
  EXPECT_EQ(Asked, std::vector<std::string>{Probe});
  EXPECT_EQ(Started,
            std::vector<std::string>{"C:\\Browser\\browser.exe|\"http://kero.example/home\""});
  EXPECT_EQ(GetFileAttributesA(Probe.c_str()), INVALID_FILE_ATTRIBUTES) << "removed";
  // No address set (the default): the program starts on its own.
  Started.clear();
  ChooseMenuItem(F, {"Help", "On-line documents"});
  EXPECT_EQ(Started, std::vector<std::string>{"C:\\Browser\\browser.exe|"});
  {
    // An address that is not a web one is refused, and said so.
    VclTest::TScriptService Service;
    std::string Said;
    Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
      Said = std::string(Text.View());
      return 1;
    });
    WritePrefString(Str("Web"), Str("WEBZUDDocs"), Str("file:///C:/Windows/notepad.exe"));
    Started.clear();
    ChooseMenuItem(F, {"Help", "On-line documents"});
    EXPECT_TRUE(Started.empty());
    EXPECT_NE(Said.find("is not a web address"), std::string::npos) << Said;
  }
  {
    // No program registered for ".htm" files: said so, nothing started.
    VclTest::TScriptService Service;
    std::string Said;
    Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
      Said = std::string(Text.View());
      return 1;
    });
    Program = Str();
    ChooseMenuItem(F, {"Help", "KERO home"});
    EXPECT_TRUE(Started.empty());
    EXPECT_NE(Said.find("No program is registered"), std::string::npos) << Said;
  }
  MainFormTest::CloseMainForm(F);
}

// Help > "Page help" shows the current mode checked from the start, and
// the mode the user chooses there.
TEST_F(MainStartupTest, PageHelpMenuChecksTheCurrentMode) {
  for (int32_t Mode : {0, 1}) {
    SCOPED_TRACE(Mode);
    // The mode is set in the step that runs before the form is made, so the check mark seen first
    // has to come from the start-up and not from a choice in the menu.
    TFormMain* F = MainFormTest::OpenMainForm([Mode] { SetShowHlpPanelsSetting(Mode); });
    ASSERT_NE(F, nullptr);
    const char* const Items[] = {"None", "Page", "Floating"};
    // One character for each item in the order None, Page, Floating: "-x-" means that only Page is
    // checked. Reading all three also shows that the old mark goes when a new one comes.
    auto Checks = [&] {
      std::string S;
      for (const char* I : Items) {
        bool On = false;
        EXPECT_NE(NativeMenuItem(F->WindowHandle(), {"Help", "Page help", I}, &On), 0u) << I;
        S += On ? "x" : "-";
      }
      return S;
    };
    EXPECT_EQ(Checks(), Mode == 0 ? "x--" : "-x-");
    // The other mode is chosen each time: from 0 the item "Page" must store 1, from 1 the item
    // "None" must store 0.
    ChooseMenuItem(F, {"Help", "Page help", Mode == 0 ? "Page" : "None"});
    EXPECT_EQ(Checks(), Mode == 0 ? "-x-" : "x--");
    EXPECT_EQ(GetShowHlpPanelsSetting(), Mode == 0 ? 1 : 0);
    MainFormTest::CloseMainForm(F);
  }
}

TEST_F(MainStartupTest, OpenAndSaveAsThroughTheFileDialogs) {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\open_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Stored = Dir + "\\stored.zud", Copy = Dir + "\\copy.zud";
  DeleteFileA(Copy.c_str());
  // The open dialog starts in the folder the preferences keep.
  const std::string Before = std::string(ZUD_BINARY_DIR) + "\\ui\\main";
  bool Saved = false;
  TFormMain* F = MainFormTest::OpenMainForm(
      [&] {
        StoreFolderSetting(Str("OpenSave"), Str(Before.c_str()));
        // No error is expected anywhere in this test, so a report from the reader or writer counts
        // as a failure at once.
        ImportExportHost.MsgError = [](const Str& T, const Str& M) {
          ADD_FAILURE() << std::string(T.View()) << ": " << std::string(M.View());
        };
      },
      [&] {
        // The project to open, written before the window is there: the
        // window's project stays a new one.
        PrjInfoText = Str("[DEFAULT]\r\nTitle=Stored\r\n");
        Saved = SaveProject(Str(Stored.c_str()), 0);
      });
  ASSERT_NE(F, nullptr);
  ASSERT_TRUE(Saved);
  EXPECT_EQ(ControlServices.LastProjectFolder, Str(Before.c_str()));
  auto Title = [] { return ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title")); };
  PrjInfoText = Str("[DEFAULT]\r\nTitle=Unsaved\r\n");
  // Without the mark the first click on Open would have nothing to ask about, and the scripted
  // question would not come.
  MarkProjectModified();
  {
    SCOPED_TRACE("Cancel in the question: no dialog, nothing changed");
    TScriptService Service;
    Service.ExpectMessageDialog(
        "Confirm", [](const Str&, const std::vector<Str>&) { return int32_t(mrCancel); });
    F->Open1->Click();
    Pump();
    EXPECT_EQ(Title(), "Unsaved");
    EXPECT_TRUE(F->ProjectModified);
    EXPECT_EQ(F->ProjectPath, "");
  }
  {
    SCOPED_TRACE("No, then a file: opened, its folder kept");
    TScriptService Service;
    Service.ExpectMessageDialog("Confirm",
                                [](const Str&, const std::vector<Str>&) { return int32_t(mrNo); });
    Service.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(D.Title, "Open project");
      EXPECT_EQ(std::string(D.InitialDir.View()), Before);
      // The script stands for the user's choice and fills both the single name and the list of
      // files, so the answer is complete whichever of the two the form reads.
      D.FileName = Str(Stored.c_str());
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
    F->Open1->Click();
    Pump();
    EXPECT_EQ(F->ProjectPath, Str(Stored.c_str()));
    EXPECT_EQ(F->Caption(), "Pakrana  - stored.zud");
    EXPECT_EQ(Title(), "Stored");
    Str Kept;
    GetSavedFolderSetting(Str("OpenSave"), Kept);
    EXPECT_EQ(Kept, Str(Dir.c_str()));
    EXPECT_EQ(ControlServices.LastProjectFolder, Str(Dir.c_str()));
  }
  {
    SCOPED_TRACE("the dialog cancelled: the open project stays");
    // Only the file dialog is scripted: the project has just been opened and is unmodified, so no
    // question about changes may come before it.
    TScriptService Service;
    Service.ExpectOpen([](TOpenDialog&) { return false; });
    F->TBOpen->Click();
    Pump();
    EXPECT_EQ(F->ProjectPath, Str(Stored.c_str()));
  }
  {
    SCOPED_TRACE("Save as: a name without extension gets one and becomes the project's");
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = Str((Dir + "\\copy").c_str());
      return true;
    });
    F->SaveAs1->Click();
    Pump();
    EXPECT_EQ(F->ProjectPath, Str(Copy.c_str()));
    EXPECT_NE(GetFileAttributesA(Copy.c_str()), INVALID_FILE_ATTRIBUTES);
    // Emptied first, so that the title checked below can only come from the file.
    PrjInfoText = Str();
    LoadProject(Str(Copy.c_str()));
    EXPECT_EQ(Title(), "Stored");
  }
  MainFormTest::CloseMainForm(F);
}

// Alt and a letter of the menu bar open its menu, as in every Windows
// program, though an outlook header carries the same letter ("&File" and
// "&Forms", "&Run" and "Infos - &Repository"); a letter no menu has still
// selects its header.
TEST(MainKeyboard, AltAndAMenuLetterOpenTheMenu) {
  // This test does not use the fixture, so it has to do the common preparation itself.
  InitTests();
  TFormMain* F = MainFormTest::OpenMainForm();
  ASSERT_NE(F->MainMenu1, nullptr);
  HMENU Bar = GetMenu(F->Handle());
  ASSERT_NE(Bar, nullptr);
  // The menu runs its own loop: a timer in it sees which menu came up and
  // closes it again.
  static HMENU Opened;
  // Both are static because a timer procedure is a plain function pointer, which the lambda can
  // only become if it captures nothing.
  static int32_t Ticks;
  Opened = nullptr;
  Ticks = 0;
  auto Watch = [](HWND, UINT, UINT_PTR Id, DWORD) {
    ++Ticks;
    // "#32768" is the system's window class for popup menus. The message sent to such a window
    // returns the menu it shows, which can be compared with the submenus of the bar.
    HWND Popup = FindWindowA("#32768", nullptr);
    if (Popup && IsWindowVisible(Popup))
      Opened = reinterpret_cast<HMENU>(SendMessageA(Popup, MN_GETHMENU, 0, 0));
    // Ending the menu is what lets the key press return, since the menu's own loop holds it. The
    // limit of 40 ticks, about two seconds at 50 ms each, ends a menu that never became visible.
    if (Opened || Ticks > 40) {
      KillTimer(nullptr, Id);
      EndMenu();
    }
  };
  struct TCase {
    char Letter;
    int32_t MenuIndex; // -1: no menu of the bar has the letter
    int32_t Tab;       // the outlook tab afterwards
  };
  // "&Forms" is tab 3, "Infos - &Repository" tab 4, "&Global" tab 1;
  // "&File" is menu 0, "&Run" menu 2.
  const TCase Cases[] = {{'F', 0, 3}, {'R', 2, 3}, {'G', -1, 1}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string("Alt+") + C.Letter);
    // Tab 3 is set anew for each letter, so a header chosen in one case does not carry over. For
    // "R" the tab has to stay at 3 instead of going to 4, and for "G" it has to change to 1.
    F->OutlookMenu->SetActiveTab(3);
    F->TreeMainMenu->SetFocus();
    Pump();
    Opened = nullptr;
    Ticks = 0;
    const UINT_PTR Timer = SetTimer(nullptr, 0, 50, Watch);
    Key(static_cast<WORD>(C.Letter), ssAlt);
    PumpFor(300);
    // Needed when no menu came up and the timer is still running. If it has already removed
    // itself, this call does nothing.
    KillTimer(nullptr, Timer);
    if (C.MenuIndex >= 0) {
      EXPECT_EQ(Opened, GetSubMenu(Bar, C.MenuIndex)) << "its menu opened";
    } else {
      EXPECT_EQ(Opened, nullptr) << "no menu";
    }
    EXPECT_EQ(F->OutlookMenu->ActiveTab(), C.Tab);
  }
  MainFormTest::CloseMainForm(F);
}

// ---- The real builder ----

struct TBuilder {
  // StartBuilder fills in both handles here. They belong to this record until CloseBuilder closes
  // them.
  PROCESS_INFORMATION Pi{};
  HWND Window = nullptr;
};

struct TFind {
  DWORD Pid;
  HWND Found;
};

// Called once for each top-level window: TRUE goes on to the next, FALSE ends the search. The
// result comes back through the TFind whose address is passed in L.
BOOL CALLBACK FindBuilderWindow(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  // Asking a window of our own hung thread for its text would hang.
  if (P != F->Pid) return TRUE;
  char Text[64] = {};
  GetWindowTextA(H, Text, sizeof Text);
  // A hidden window does not count, and the title only has to begin with the word, so a window
  // that shows a project's name after it is found as well.
  if (IsWindowVisible(H) && std::string(Text).rfind("Pakrana", 0) == 0) {
    F->Found = H;
    return FALSE;
  }
  return TRUE;
}

HWND MainWindowOf(DWORD Pid) {
  TFind Find{Pid, nullptr};
  EnumWindows(FindBuilderWindow, reinterpret_cast<LPARAM>(&Find));
  return Find.Found;
}

// The overload for a real process; the one taking a TBuilderStart works inside the test program.
// True means that the main window was found and has answered.
bool StartBuilder(TBuilder& B) {
  // The quotes keep a path with blanks together as one program name. CreateProcessA takes a
  // writable buffer, hence data() below.
  std::string Cmd = std::string("\"") + ZUD_BUILDER + "\"";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si,
                      &B.Pi))
    return false;
  // Up to 300 rounds of 100 ms, about 30 seconds, for the window to appear. Pumping instead of
  // sleeping matters, because the new builder may ask a window of this process whether it is a
  // builder.
  for (int I = 0; I < 300 && !B.Window; ++I) {
    B.Window = MainWindowOf(B.Pi.dwProcessId);
    if (!B.Window) PumpFor(100); // our own windows keep answering
  }
  // Its start-up is over once it answers (waited for: a busy start-up is
  // not a hung one).
  DWORD_PTR R = 0;
  return B.Window && SendMessageTimeoutA(B.Window, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &R);
}

bool CloseBuilder(TBuilder& B) {
  PostMessageA(B.Window, WM_CLOSE, 0, 0);
  bool Ended = false;
  // The wait of 0 only looks at the process, and the pump between two looks keeps this process
  // answering. After about 30 seconds the builder is ended by force, so none stays behind for the
  // next test, and the result is false.
  for (int I = 0; I < 300 && !Ended; ++I) {
    Ended = WaitForSingleObject(B.Pi.hProcess, 0) == WAIT_OBJECT_0;
    if (!Ended) PumpFor(100);
  }
  if (!Ended) TerminateProcess(B.Pi.hProcess, 1);
  CloseHandle(B.Pi.hProcess);
  CloseHandle(B.Pi.hThread);
  return Ended;
}

HWND StoredHandle() {
  return ReadMainHandle();
}

TEST_F(MainStartupTest, HandshakeOfTheRealBuilder) {
  // First start without the key: it registers itself.
  TBuilder First;
  ASSERT_TRUE(StartBuilder(First));
  EXPECT_EQ(StoredHandle(), First.Window);
  // A second one leaves the entry and the placements alone.
  TBuilder Second;
  ASSERT_TRUE(StartBuilder(Second));
  EXPECT_EQ(StoredHandle(), First.Window);
  ASSERT_TRUE(CloseBuilder(Second));
  EXPECT_EQ(StoredHandle(), First.Window);
  HKEY K = nullptr;
  // Checked while the first builder is still running and has stored nothing itself, so a placement
  // key found now could only be the second one's. K needs no closing when the open fails.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, RegKeyZUDWindows, 0, KEY_READ | KEY_WOW64_32KEY, &K),
            ERROR_SUCCESS)
      << "the second builder stored no placement";
  // The first one withdraws its entry and stores its placement.
  ASSERT_TRUE(CloseBuilder(First));
  EXPECT_EQ(StoredHandle(), nullptr);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, RegKeyZUDWindows, 0, KEY_READ | KEY_WOW64_32KEY, &K),
            ERROR_SUCCESS);
  RegCloseKey(K);

  // A window of another program under the stored handle: not a builder.
  auto* Other = new TForm(Application);
  Other->Show();
  Pump();
  RegisterMainHandle(Other->Handle());
  TBuilder Third;
  ASSERT_TRUE(StartBuilder(Third));
  EXPECT_EQ(StoredHandle(), Third.Window) << "a stale entry is overwritten";
  // The entry replaced behind its back: the builder leaves it at exit.
  RegisterMainHandle(Other->Handle());
  // On leaving, a builder may withdraw only an entry that still holds its own handle. Removing
  // whatever is there would wipe out the entry of another one.
  ASSERT_TRUE(CloseBuilder(Third));
  EXPECT_EQ(StoredHandle(), Other->Handle());
  FreeComponent(Other);
}

TEST_F(MainStartupTest, AHungBuilderCountsAsRunning) {
  // A window whose thread never answers.
  HANDLE Ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE Release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND Hung = nullptr;
  // The window is made inside the thread because a window's messages are handled by the thread
  // that created it, and only that thread can destroy it. While it waits for Release, messages
  // sent to the window get no answer.
  std::thread T([&] {
    Hung = CreateWindowExA(0, "STATIC", "hung", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
    // Set after Hung has been written, so the main thread can read the handle once its wait for
    // this event has succeeded.
    SetEvent(Ready);
    WaitForSingleObject(Release, 60000); // no messages pumped meanwhile
    DestroyWindow(Hung);
  });
  WaitForSingleObject(Ready, 10000);
  ASSERT_NE(Hung, nullptr);
  RegisterMainHandle(Hung);
  TBuilder B;
  const bool Started = StartBuilder(B);
  EXPECT_TRUE(Started) << "the second builder starts after the time limit";
  EXPECT_EQ(StoredHandle(), Hung) << "it counted the hung one as running";
  // Closing needs the window that only a successful start has found.
  if (Started) {
    EXPECT_TRUE(CloseBuilder(B));
  }
  EXPECT_EQ(StoredHandle(), Hung);
  // Has to come before the join, which would otherwise wait until the thread's own limit of 60
  // seconds runs out.
  SetEvent(Release);
  T.join();
  CloseHandle(Ready);
  CloseHandle(Release);
}

} // namespace
