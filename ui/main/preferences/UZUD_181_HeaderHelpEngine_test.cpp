// Help authoring on a live help panel: links made, changed and removed in
// the text (bytes and hidden ranges), chapter names, copy and removal, the
// tab list and trees, insertions at the caret, saving and reverting, and
// the main form's popup menu and introduction item.
#include "ui/main/preferences/UZUD_181_HeaderHelpEngine.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cabinet/CabUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/help/HelpMemoTestUtil.h"
#include "ui/main/help/UZUD_181_HelpPanels.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/preferences/UZUD_181_Intro.h"
#include "ui/main/preferences/PrefsFormTestUtil.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

const std::string S1 = "\xA7";

std::string Rtf(const std::string& Body) {
  return "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 " + Body + "\\par}";
}

class HeaderHelpTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    auto Chapter = [&](const std::string& K, const std::string& Body, const std::string& Fields) {
      Store.Write(K, Rtf(Body));
      Store.Write(HelpNameKey(K), K + " name");
      Store.Write(HelpTitleKey(K), K + " title");
      Store.Write(HelpFieldsKey(K), Fields);
      Store.Write(HelpSearchKey(K), Body);
    };
    Chapter("C_Start", "Please see the files now.",
            "pic\x02"
            "12\x02\x02"
            "C_Files\x02\x02"
            "X6");
    Chapter("C_Files", "The files.", "");
    Chapter("C_Other", "Other text.", "");
    HelpMemoHost.BuilderStore = &Store;
    HelpMemoHost.Picture = &HelpPictureRtf;
    HelpMemoHost.Authoring = [] { return true; };
    HelpMemoHost.SharedHistory = &History;
    HelpAuthoringHost.RefreshHelpTabsAndTrees = [this] { ++Refreshes; };
    Form = new TForm(nullptr);
    Form->SetBounds(40, 40, 460, 260);
    Form->SetCaption("Help authoring");
    auto* Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetAlign(alClient);
    Form->Show();
    Memo = MakeTestHelpMemo(Panel, "C_Start");
    Memo->SetHeight(180);
    Memo->SetStore(&Store);
    Memo->RefreshContent();
    Pump();
  }
  void TearDown() override {
    delete Form;
    ResetHelpMemoHost();
    ResetHelpAuthoringHost();
  }
  HWND Edit() { return Memo->Text()->Handle(); }
  std::string Text() {
    const HWND H = Edit();
    GETTEXTLENGTHEX L{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
    const int32_t N = static_cast<int32_t>(SendMessageA(H, EM_GETTEXTLENGTHEX, WPARAM(&L), 0));
    std::string B(static_cast<size_t>(N) + 1, '\0');
    TEXTRANGEA R{{0, N}, B.data()};
    B.resize(static_cast<size_t>(SendMessageA(H, EM_GETTEXTRANGE, 0, LPARAM(&R))));
    return B;
  }
  CHARFORMAT2A FormatAt(int32_t I) {
    CHARRANGE R{I, I + 1};
    SendMessageA(Edit(), EM_EXSETSEL, 0, LPARAM(&R));
    CHARFORMAT2A F{};
    F.cbSize = sizeof(F);
    SendMessageA(Edit(), EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&F));
    return F;
  }
  // The text a reader sees: the hidden characters left out (the line
  // break at the end too).
  std::string Shown() {
    const std::string T = Text();
    std::string Out;
    for (size_t I = 0; I < T.size(); ++I)
      if (T[I] != '\r' && !(FormatAt(static_cast<int32_t>(I)).dwEffects & CFE_HIDDEN)) Out += T[I];
    return Out;
  }
  void Select(int32_t S, int32_t E) {
    CHARRANGE R{S, E};
    SendMessageA(Edit(), EM_EXSETSEL, 0, LPARAM(&R));
  }
  int32_t At(const std::string& Word) { return static_cast<int32_t>(Text().find(Word)); }
  // The dialog once it shows; Act answers it.
  std::vector<std::function<bool()>> OnDialog(std::function<void(TForm_HeaderHelp&)> Act) {
    return {[Act] {
      TForm_HeaderHelp* D = Form_HeaderHelp.Get();
      if (!D || !D->Visible()) return false;
      Pump();
      Act(*D);
      return true;
    }};
  }
  THelpStore Store;
  THelpHistory History;
  int32_t Refreshes = 0;
  TForm* Form = nullptr;
  THlpHeader_Memo* Memo = nullptr;
};

TEST_F(HeaderHelpTest, LinksAreCreatedChangedAndRemovedInTheText) {
  TWatchdog Dog(60000);
  ASSERT_EQ(Text().rfind("Please see the files now.", 0), 0u);
  // An empty selection or a selection of blanks makes no link and opens
  // nothing.
  Select(At("see"), At("see"));
  EXPECT_FALSE(CreateHelpLink(Memo, HelpLinkGreen));
  // Cancel changes nothing.
  Select(At("the"), At("the") + 10);
  {
    TIdleScript Script(OnDialog([](TForm_HeaderHelp& D) { Key(VK_ESCAPE, 0, D.FListChapters); }));
    EXPECT_FALSE(CreateHelpLink(Memo, HelpLinkGreen));
  }
  EXPECT_EQ(Text().rfind("Please see the files now.", 0), 0u);

  // Two words (and the blank behind them, which stays outside) linked
  // green to C_Files.
  Select(At("the"), At("the") + 10);
  {
    TIdleScript Script(OnDialog([](TForm_HeaderHelp& D) {
      EXPECT_EQ(std::string(D.Caption().View()), "Link to");
      EXPECT_EQ(D.Pages->ActivePage(), D.List);
      // The chapters, sorted, without the name, title, field and search
      // blocks.
      ASSERT_EQ(D.FListChapters->Items().Count(), 3);
      EXPECT_EQ(std::string(D.FListChapters->Items()[0].View()), "C_Files");
      D.FListChapters->SetItemIndex(0);
      Click(D.FListChapters, 10, 5);
      EXPECT_EQ(std::string(D.EChapter->Caption().View()), "C_Files");
      EXPECT_NE(std::string(D.MemoAsText->Lines().Text().View()).find("The files."),
                std::string::npos);
      Screenshot(&D, "help_authoring_dialog");
      D.BtnOk->Click();
    }));
    EXPECT_TRUE(CreateHelpLink(Memo, HelpLinkGreen));
  }
  EXPECT_EQ(Text().rfind("Please see the " + S1 + " files " + S1 + "C_Files  now.", 0), 0u);
  EXPECT_EQ(Shown(), "Please see the files now.");
  EXPECT_EQ(FormatAt(At("the")).crTextColor, 0x008000u);
  EXPECT_EQ(FormatAt(At("files")).crTextColor, 0x008000u);
  EXPECT_FALSE(FormatAt(At("now")).dwEffects & CFE_HIDDEN);
  EXPECT_EQ(Memo->LinkAtChar(At("the")), "C_Files") << "the panel follows the new link";

  // Changed to C_Other from the caret on "files": the words stay, only
  // the part from the caret turns blue.
  Select(At("files"), At("files"));
  {
    TIdleScript Script(OnDialog([](TForm_HeaderHelp& D) {
      EXPECT_EQ(std::string(D.EChapter->Caption().View()), "C_Files");
      D.EChapter->SetCaption("C_Other");
      D.BtnOk->Click();
    }));
    EXPECT_TRUE(ChangeHelpLink(Memo, HelpLinkBlue));
  }
  EXPECT_EQ(Text().rfind("Please see the " + S1 + " files " + S1 + "C_Other  now.", 0), 0u);
  EXPECT_EQ(Shown(), "Please see the files now.");
  EXPECT_EQ(FormatAt(At("the")).crTextColor, 0x008000u);
  EXPECT_EQ(FormatAt(At("files")).crTextColor, 0xFF0000u);
  EXPECT_EQ(Memo->LinkAtChar(At("the")), "C_Other");

  // Removed from the start of the link: the question names the target,
  // No keeps it, Yes leaves the words plain.
  for (int32_t Answer : {mrNo, mrYes}) {
    Select(At("the"), At("the"));
    TScriptService Service;
    Service.ExpectMessageDialog("Remove Link", [&](const Str& T, const std::vector<Str>&) {
      EXPECT_NE(std::string(T.View()).find("C_Other"), std::string::npos);
      return Answer;
    });
    EXPECT_EQ(RemoveHelpLink(Memo), Answer == mrYes);
  }
  EXPECT_EQ(Text().rfind("Please see the files  now.", 0), 0u);
  EXPECT_EQ(Shown(), "Please see the files  now.");
  EXPECT_EQ(FormatAt(At("files")).crTextColor, 0u);
  EXPECT_EQ(Memo->LinkAtChar(At("the")), "");
}

TEST_F(HeaderHelpTest, ChapterNamesCopiesAndRemovals) {
  TWatchdog Dog(60000);
  // Names and fields: a sixth field of the list stays as it is.
  {
    TIdleScript Script(OnDialog([](TForm_HeaderHelp& D) {
      EXPECT_EQ(D.Pages->ActivePage(), D.Tab_ChapterNames);
      EXPECT_FALSE(D.TabsTrees->TabVisible());
      EXPECT_EQ(std::string(D.Lbl_CurrentChapter->Caption().View()), "C_Start");
      EXPECT_EQ(std::string(D.EImageName->Caption().View()), "pic");
      EXPECT_EQ(std::string(D.ERoadToName->Caption().View()), "12");
      EXPECT_EQ(std::string(D.ENextArgument->Caption().View()), "C_Files");
      Screenshot(&D, "help_authoring_names");
      D.EChaptername->SetCaption("Start here");
      D.EChaptertitle->SetCaption("The start");
      D.EPrevArgument->SetCaption("C_Other");
      D.EImageName->SetCaption("");
      D.BtnOk->Click();
    }));
    EXPECT_TRUE(EditChapterNames(Memo));
  }
  EXPECT_EQ(Store.Read(HelpNameKey("C_Start")), "Start here");
  EXPECT_EQ(Store.Read(HelpTitleKey("C_Start")), "The start");
  EXPECT_EQ(Store.Read(HelpFieldsKey("C_Start")), "\x02"
                                                  "12\x02\x02"
                                                  "C_Files\x02"
                                                  "C_Other\x02"
                                                  "X6");
  EXPECT_EQ(Memo->Title, "The start") << "the panel shows the chapter again";

  // Copy keeps the old blocks; a refused name says why and changes nothing.
  auto CopyAs = [&](const char* Old, const char* New, bool RemoveOld) {
    TIdleScript Script(OnDialog([=](TForm_HeaderHelp& D) {
      EXPECT_EQ(std::string(D.Caption().View()), "Rename internal name");
      EXPECT_TRUE(D.PnlNewChaptername->Visible());
      D.EChapter->SetCaption(Old);
      D.ENewChapter->SetCaption(New);
      D.BtnOk->Click();
    }));
    return CopyHelpChapter(Memo, RemoveOld);
  };
  EXPECT_TRUE(CopyAs("C_Start", "C_Copy", false));
  for (const Str& N : HelpChapterBlockNames(Str("C_Copy"))) EXPECT_TRUE(Store.Has(N.View()));
  EXPECT_TRUE(Store.Has("C_Start"));
  for (const char* Bad : {"", "C_Files",
                          "a\xA7"
                          "b"}) {
    SCOPED_TRACE(Bad);
    const std::string Before = Store.Save();
    TScriptService Service;
    Service.ExpectMessageDialog("Rename internal name",
                                [](const Str&, const std::vector<Str>&) { return mrOk; });
    EXPECT_FALSE(CopyAs("C_Start", Bad, true));
    EXPECT_EQ(Store.Save(), Before);
  }
  // Rename moves all five blocks and the panel follows its chapter.
  EXPECT_TRUE(CopyAs("C_Start", "C_Moved", true));
  for (const Str& N : HelpChapterBlockNames(Str("C_Start"))) EXPECT_FALSE(Store.Has(N.View()));
  for (const Str& N : HelpChapterBlockNames(Str("C_Moved"))) EXPECT_TRUE(Store.Has(N.View()));
  EXPECT_EQ(Memo->CurrentKey, "C_Moved");
  EXPECT_EQ(Memo->Title, "The start");

  // Removal of parts: No keeps, the title alone, then the whole chapter.
  auto RemovePart = [&](THelpChapterPart Part, const char* Caption, int32_t Answer) {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning", [=](const Str& T, const std::vector<Str>&) {
      EXPECT_NE(std::string(T.View()).find("C_Copy"), std::string::npos);
      return Answer;
    });
    TIdleScript Script(OnDialog([=](TForm_HeaderHelp& D) {
      EXPECT_EQ(std::string(D.Caption().View()), Caption);
      D.EChapter->SetCaption("C_Copy");
      D.BtnOk->Click();
    }));
    return RemoveHelpChapterParts(Memo, Part);
  };
  EXPECT_FALSE(RemovePart(THelpChapterPart::Chapter, "Remove chapter", mrNo));
  EXPECT_TRUE(Store.Has("C_Copy"));
  EXPECT_TRUE(RemovePart(THelpChapterPart::Title, "Remove chapter title", mrYes));
  EXPECT_FALSE(Store.Has(HelpTitleKey("C_Copy")));
  EXPECT_TRUE(Store.Has(HelpNameKey("C_Copy")));
  EXPECT_TRUE(RemovePart(THelpChapterPart::Chapter, "Remove chapter", mrYes));
  for (const Str& N : HelpChapterBlockNames(Str("C_Copy"))) EXPECT_FALSE(Store.Has(N.View()));
  EXPECT_TRUE(Store.Has("C_Moved"));
}

TEST_F(HeaderHelpTest, TabsAndTreesChangeTheStoreAtOnce) {
  TWatchdog Dog(60000);
  Store.Write(HelpTabsKey, "Main;Pages*4");
  Store.Write(HelpTreeKey("Main"), "1;0;1;Top;C_Start");
  Store.Write(HelpTreeKey("Pages"), "1;0;0;P;C_Files");
  TScriptService Service;
  Service.ExpectMessageDialog("Tabs And Trees",
                              [](const Str&, const std::vector<Str>&) { return mrOk; });
  Service.ExpectMessageDialog("Remove tab", [](const Str& T, const std::vector<Str>&) {
    EXPECT_EQ(std::string(T.View()), "Do you want to remove the tab Pages*4?");
    return mrYes;
  });
  TIdleScript Script(OnDialog([&](TForm_HeaderHelp& D) {
    EXPECT_EQ(std::string(D.Caption().View()), "Create Tabs And Trees");
    EXPECT_FALSE(D.Tab_ChapterNames->TabVisible());
    EXPECT_FALSE(D.Tab_ROADTO->TabVisible());
    EXPECT_FALSE(D.TabMemo->TabVisible());
    ASSERT_EQ(D.LB_Tabs->Items().Count(), 2);
    // A name holding the separator is refused.
    D.ETabName->SetCaption("a;b");
    D.BtnAdd->Click();
    EXPECT_EQ(D.LB_Tabs->Items().Count(), 2);
    D.ETabName->SetCaption("Extra");
    D.BtnAdd->Click();
    EXPECT_EQ(Store.Read(HelpTabsKey), "Main;Pages*4;Extra");
    D.LB_Tabs->SetItemIndex(2);
    D.BtnUp->Click();
    EXPECT_EQ(Store.Read(HelpTabsKey), "Main;Extra;Pages*4");
    // The tree of the line chosen, stored back from the memo.
    D.LB_Tabs->SetItemIndex(0);
    D.ShowTabTree();
    EXPECT_EQ(std::string(D.MemoTabTree->Lines()[0].View()), "1;0;1;Top;C_Start");
    D.MemoTabTree->Lines().SetText("1;0;1;Top;C_Start\r\n2;1;0;Sub;C_Files");
    D.BtnStoreTree->Click();
    // The line with a mask goes with the tree of its name alone.
    D.LB_Tabs->SetItemIndex(2);
    D.BtnRemove->Click();
    // Cancel closes: what the buttons did stays.
    Key(VK_ESCAPE, 0, D.LB_Tabs);
  }));
  EditHelpTabsAndTrees(Memo);
  EXPECT_EQ(Store.Read(HelpTabsKey), "Main;Extra");
  EXPECT_FALSE(Store.Has(HelpTreeKey("Pages")));
  EXPECT_EQ(Store.Read(HelpTreeKey("Main")), "1;0;1;Top;C_Start\r\n2;1;0;Sub;C_Files");
  EXPECT_GE(Refreshes, 4) << "the main window's tabs and trees follow each change";
}

TEST_F(HeaderHelpTest, InsertionsAtTheCaret) {
  TWatchdog Dog(60000);
  ASSERT_TRUE(Memo->ToggleEditMode());
  // "Back": a bold green link to the previous history entry; the reader
  // sees "Back".
  Select(At("now"), At("now"));
  InsertHelpBack(Memo);
  const int32_t B = At("Back");
  EXPECT_EQ(Text().substr(static_cast<size_t>(B), 11), "Back " + S1 + "back ");
  EXPECT_EQ(Shown(), "Please see the files Back now.");
  EXPECT_EQ(Memo->LinkAtChar(B), "back");
  EXPECT_TRUE(FormatAt(B).dwEffects & CFE_BOLD);
  EXPECT_EQ(FormatAt(B).crTextColor, 0x008000u);

  // The edit symbol and its words at the start.
  Select(0, 0);
  ASSERT_TRUE(InsertHelpRtfPiece(Memo, "\\pard x\\par ", false));
  EXPECT_EQ(Text().rfind("x\rPlease see", 0), 0u);
  Select(0, 0);
  InsertHelpEditPage(Memo);
  EXPECT_EQ(Text().find("edit page"), 1u) << "after the symbol";

  // The placeholder is one the text does not hold.
  Memo->Text()->SetSel(0, 0);
  SendMessageA(Edit(), EM_REPLACESEL, FALSE, LPARAM("aaaazzzz "));
  Select(At("files"), At("files"));
  InsertHelpDetailsSentence(Memo);
  const std::string T = Text();
  EXPECT_EQ(T.rfind("aaaazzzz ", 0), 0u);
  EXPECT_NE(T.find("Please see the - Press the"), std::string::npos);
  EXPECT_NE(T.find("button to set detailed properties. files"), std::string::npos);
  EXPECT_EQ(T.find("#."), std::string::npos) << "the markers are shown as pictures";
  // Stored, the sentence turns back into its markers where the edit can
  // write its pictures; where it cannot, the stored chapter stays whole.
  ASSERT_FALSE(Memo->ToggleEditMode());
  const std::string Stored = Store.Read("C_Start");
  EXPECT_EQ(Stored.find("\\pict"), std::string::npos);
  EXPECT_NE(Stored.find("now."), std::string::npos) << Stored;
  EXPECT_EQ(Stored.back(), '}');
  EXPECT_TRUE(Memo->Text()->ReadOnly()) << "the panel still reads";
}

TEST_F(HeaderHelpTest, SaveWritesBesideTheStoreAndRevertReadsItBack) {
  TWatchdog Dog(60000);
  BindCabinetEngine();
  char Full[MAX_PATH] = {};
  CreateDirectoryA(ZUD_BINARY_DIR "/test_tmp", nullptr);
  GetFullPathNameA(ZUD_BINARY_DIR "/test_tmp/help_authoring", MAX_PATH, Full, nullptr);
  const std::string Folder = Full;
  CreateDirectoryA(Folder.c_str(), nullptr);
  Store.FileName = Folder + "\\HLPHTM.ifn";
  DeleteFileA(Store.FileName.c_str());
  DeleteFileA((Store.FileName + ".bak").c_str());
  ASSERT_TRUE(Memo->ToggleEditMode());
  Select(0, 6);
  SendMessageA(Edit(), EM_REPLACESEL, TRUE, LPARAM("Kindly"));
  {
    TScriptService NoMessage; // a failed save would ask here
    ASSERT_TRUE(SaveHelpStore(Memo, true));
  }
  std::string Bytes;
  {
    std::ifstream Bak(Store.FileName + ".bak", std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(Bak), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(Bytes, Store.Save()) << "the plain copy is the store";
  EXPECT_NE(Store.Read("C_Start").find("Kindly"), std::string::npos) << "the edited text saved";
  THelpStore Cab;
  EXPECT_EQ(ReadCabinetHelpStore(Str(Store.FileName), Str("TEXT"), Cab), THelpStoreResult::Ok);
  EXPECT_EQ(Cab.Save(), Store.Save());

  // Revert: the plain copy back, the panel reloaded.
  Store.Write("C_Start", Rtf("Changed since."));
  Memo->RefreshContent();
  {
    TScriptService NoMessage; // a failed revert would say why here
    EXPECT_TRUE(RevertHelpStore(Memo));
  }
  EXPECT_NE(Store.Read("C_Start").find("Kindly"), std::string::npos);
  EXPECT_EQ(Text().rfind("Kindly see", 0), 0u);
  EXPECT_GE(Refreshes, 1);

  // A store whose file cannot be written says so and keeps its files.
  const std::string Kept = Store.FileName;
  Store.FileName = Folder + "\\no such folder\\HLPHTM.ifn";
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Hlp Saving error", [](const Str& T, const std::vector<Str>&) {
      EXPECT_NE(std::string(T.View()).find("no such folder"), std::string::npos);
      return mrOk;
    });
    EXPECT_FALSE(SaveHelpStore(Memo, true));
  }
  // The project's help has no file: no plain save to revert to.
  Store.FileName.clear();
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Hlp Saving error", [](const Str& T, const std::vector<Str>&) {
      EXPECT_EQ(std::string(T.View()), "This control doesn't allow plain saves.");
      return mrOk;
    });
    EXPECT_FALSE(RevertHelpStore(Memo));
  }
  int Changed = 0;
  HelpAuthoringHost.ProjectHelpChanged = [&] { ++Changed; };
  EXPECT_TRUE(SaveHelpStore(Memo, false));
  EXPECT_EQ(Changed, 1) << "the project is marked changed";
  DeleteFileA((Kept + ".bak").c_str());
  DeleteFileA(Kept.c_str());

  // The pictures: entry IMAGES of their cabinet, nothing else written.
  const THelpStore Images = HelpStores.Images;
  HelpStores.Images.Clear();
  HelpStores.Images.FileName = Folder + "\\HLPHIM.ifn";
  HelpStores.Images.Write("HLP_PIC", "BM picture bytes");
  EXPECT_TRUE(SaveHelpImages());
  THelpStore Back;
  EXPECT_EQ(ReadCabinetHelpStore(Str(HelpStores.Images.FileName), Str("IMAGES"), Back),
            THelpStoreResult::Ok);
  EXPECT_EQ(Back.Read("HLP_PIC"), "BM picture bytes");
  EXPECT_EQ(GetFileAttributesA((HelpStores.Images.FileName + ".bak").c_str()),
            INVALID_FILE_ATTRIBUTES);
  DeleteFileA(HelpStores.Images.FileName.c_str());
  HelpStores.Images = Images;
}

// The main window: the help panels carry the popup menus, whose authoring
// items show in help-authoring mode only, and the commands reach the memo
// the popup was opened on.
class HelpAuthoringMenuTest : public TPrefsFormTest {
public:
  HelpAuthoringMenuTest() : TPrefsFormTest(90000) {}

protected:
  void SetUp() override {
    TPrefsFormTest::SetUp();
    WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
    WritePrefInt(Str("Info"), Str("PRGMODE"), 0x4100);
    WritePrefBool(Str("Info"), Str("IntroEnabled"), true);
  }
  // Opens the text's popup as a right click does; Answer sees the menu.
  void OpenPopup(THlpHeader_Memo* M, TScriptService::TPopupAnswer Answer) {
    TScriptService Service;
    Service.ExpectPopup(Answer);
    SendMessageA(M->Text()->Handle(), WM_CONTEXTMENU, WPARAM(M->Text()->Handle()),
                 MAKELPARAM(0xFFFF, 0xFFFF));
    Pump();
  }
  static TMenuItem* Item(TPopupMenu& Menu, const char* Caption) {
    return Menu.Items()->Find(Str(Caption));
  }
};

TEST_F(HelpAuthoringMenuTest, PopupShowsAuthoringOnlyInItsModeAndWorksOnItsMemo) {
  StartMain();
  ASSERT_NE(F->PU_ShowHideHlpPanels, nullptr);
  ASSERT_FALSE(PageHelpMemos.empty());
  THlpHeader_Memo* M = PageHelpMemos.front();
  EXPECT_EQ(M->Text()->PopupMenu(), F->PU_ShowHideHlpPanels);
  EXPECT_EQ(M->Image()->PopupMenu(), F->PU_ShowHideHlpPanels_Image);

  // Help-authoring mode: "Edit mode" is offered and makes the text
  // editable; the popup shows the item checked next time.
  ASSERT_TRUE(M->Text()->ReadOnly());
  M->History() = THelpHistory{};
  OpenPopup(M, [](TPopupMenu& Menu) {
    for (const char* C : {"Next argument", "Show help panels", "Edit mode", "Link",
                          "Tabs And Trees", "Get Project help from..."}) {
      TMenuItem* I = Item(Menu, C);
      EXPECT_TRUE(I && I->Visible()) << C;
    }
    EXPECT_FALSE(Item(Menu, "Edit mode")->Checked());
    EXPECT_FALSE(Item(Menu, "Previous argument")->Enabled()) << "no history to go back to";
    return static_cast<int32_t>(Item(Menu, "Edit mode")->Command());
  });
  EXPECT_FALSE(M->Text()->ReadOnly());
  M->PushHistory("C_One");
  M->PushHistory("C_Two");
  OpenPopup(M, [](TPopupMenu& Menu) {
    EXPECT_TRUE(Item(Menu, "Edit mode")->Checked());
    EXPECT_TRUE(Item(Menu, "Previous argument")->Enabled());
    EXPECT_FALSE(Item(Menu, "Next argument")->Enabled());
    return static_cast<int32_t>(Item(Menu, "Previous argument")->Command());
  });
  EXPECT_EQ(M->History().Index, 0) << "one step back";

  // A dialog command opens the authoring dialog owned by the main form;
  // the main window's help tabs follow a tab added there.
  if (!F->BuilderHelpTabs) {
    F->BuilderHelpTabs = new TTabControl(F);
    F->BuilderHelpTabs->SetParent(F);
  }
  bool Saw = false;
  {
    TIdleScript Script({[&] {
      TForm_HeaderHelp* D = Form_HeaderHelp.Get();
      if (!D || !D->Visible()) return false;
      Saw = true;
      EXPECT_EQ(D->Owner(), F);
      EXPECT_EQ(D->Memo, M);
      EXPECT_EQ(std::string(D->Caption().View()), "Create Tabs And Trees");
      D->ETabName->SetCaption("AuthoredTab");
      D->BtnAdd->Click();
      EXPECT_GE(F->BuilderHelpTabs->Tabs().IndexOf(Str("AuthoredTab")), 0);
      Key(VK_ESCAPE, 0, D->LB_Tabs);
      return true;
    }});
    OpenPopup(M, [](TPopupMenu& Menu) {
      return static_cast<int32_t>(Item(Menu, "Tabs And Trees")->Command());
    });
  }
  EXPECT_TRUE(Saw);
  EXPECT_FALSE(Form_HeaderHelp);

  // Outside the mode only the history and show/hide items remain.
  F->ApplyProgrammerMode(0);
  OpenPopup(M, [](TPopupMenu& Menu) {
    for (int32_t I = 0; I < Menu.Items()->Count(); ++I) {
      TMenuItem* It = Menu.Items()->Items(I);
      const std::string C(It->Caption().View());
      const bool Plain = C == "Next argument" || C == "Previous argument" || C == "-" ||
                         C == "Show help panels" || C == "Hide help panels";
      if (!Plain) {
        EXPECT_FALSE(It->Visible()) << C;
      }
    }
    EXPECT_TRUE(Item(Menu, "Hide help panels")->Visible());
    return 0;
  });

  // "Introduction dialog" (shown with the preference) shows the editor.
  ASSERT_NE(F->MIIntroductionDialog, nullptr);
  EXPECT_TRUE(F->MIIntroductionDialog->Visible());
  EXPECT_FALSE(Intro->Visible());
  F->MIIntroductionDialog->Click();
  Pump();
  EXPECT_TRUE(Intro->Visible());
  FreeComponent(F);
  F = nullptr;
  EXPECT_FALSE(HelpMemoHost.TextPopup) << "no memo reaches the freed form's menus";
}

} // namespace
