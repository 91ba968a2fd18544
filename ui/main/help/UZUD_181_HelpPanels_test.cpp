#include "ui/main/help/UZUD_181_HelpPanels.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "ui/main/help/HelpMemoTestUtil.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

const std::string S1 = "\xA7";

// Chapters with a link in each form the panels follow.
THelpStore LinkStore() {
  THelpStore St;
  auto Chapter = [&](const std::string& K, const std::string& Title, const std::string& Body,
                     const THelpFields& F = {}) {
    St.Write(K, "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 " + Body + "\\par}");
    St.Write(HelpNameKey(K), Title);
    St.Write(HelpTitleKey(K), Title);
    St.Write(HelpFieldsKey(K), JoinHelpFields(F));
  };
  // "see the files" leads to C_Files; "back" goes back; "go there" to page 12
  // and its group "Main options".
  Chapter("C_Start", "Start",
          "Please see \\v \\'a7 \\v0 the \\v \\'a7 \\v0 files\\v  \\'a7C_Files \\v0  now. "
          "Or go \\v \\'a7 \\v0 there\\v  \\'a712*Main__options \\v0  later. "
          "Press #.HLPIMG_BTNEXT.# here.",
          {"", "", "", "C_Files", ""});
  Chapter("C_Files", "Files", "The files. Return \\v \\'a7 \\v0 to\\v  \\'a7back \\v0  again.",
          {"", "12;40", "", "", "C_Start"});
  Chapter("C_Alias", "Alias", "", {"", "", "C_Files", "", ""});
  return St;
}

class HelpPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Store = LinkStore();
    HelpMemoHost.BuilderStore = &Store;
    HelpMemoHost.Picture = &HelpPictureRtf;
    HelpMemoHost.CurrentNavigationId = [this] { return NavId; };
    HelpMemoHost.NavigateToId = [this](int32_t Id) {
      Navigated.push_back(Id);
      NavId = Id;
      return true;
    };
    HelpMemoHost.SelectGridGroup = [this](const std::string& G) { Group = G; };
    History = THelpHistory{};
    HelpMemoHost.SharedHistory = &History;
    Form = new TForm(nullptr);
    Form->SetBounds(40, 40, 420, 260);
    Form->SetCaption("Help panel");
    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetAlign(alClient);
    Form->Show();
    Memo = MakeTestHelpMemo(Panel, "C_Start");
    Memo->SetHeight(160);
    Pump();
  }
  void TearDown() override {
    delete Form;
    ResetHelpMemoHost();
  }
  // Clicks the text at a character of it.
  void ClickChar(int32_t Char) {
    POINTL P{};
    SendMessageA(Memo->Text()->Handle(), EM_POSFROMCHAR, WPARAM(&P), Char);
    Click(Memo->Text(), P.x + 2, P.y + 4);
    Pump();
  }
  int32_t CharOf(const std::string& Word) {
    const HWND H = Memo->Text()->Handle();
    FINDTEXTA F{{0, -1}, Word.c_str()};
    return static_cast<int32_t>(SendMessageA(H, EM_FINDTEXT, FR_DOWN, LPARAM(&F)));
  }
  THelpStore Store;
  THelpHistory History;
  int32_t NavId = 0;
  std::vector<int32_t> Navigated;
  std::string Group;
  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
  THlpHeader_Memo* Memo = nullptr;
};

TEST_F(HelpPanelTest, LinksLeadToChaptersBackAndToPagesWithTheirGroup) {
  TWatchdog Dog(60000);
  EXPECT_EQ(Memo->CurrentKey, "C_Start");
  EXPECT_EQ(Memo->Title, "Start");
  EXPECT_EQ(Memo->Height(), 160);
  EXPECT_TRUE(Memo->Grip() != nullptr);
  EXPECT_EQ(Memo->LinkAtChar(CharOf("Please")), "");
  EXPECT_EQ(Memo->LinkAtChar(CharOf("see")), "C_Files");
  Screenshot(Form, "help_panel");
  // A click on a linked word follows it.
  ClickChar(CharOf("files"));
  EXPECT_EQ(Memo->CurrentKey, "C_Files");
  EXPECT_EQ(History.Entries.size(), 2u);
  EXPECT_TRUE(History.CanBack);
  // Page 12 is one of the chapter's roads: no page button while on it.
  EXPECT_FALSE(Memo->Roads.empty());
  NavId = 40;
  Memo->RefreshContent();
  EXPECT_TRUE(Memo->Roads.empty());
  NavId = 0;
  // "back"
  ClickChar(CharOf("to"));
  EXPECT_EQ(Memo->CurrentKey, "C_Start");
  EXPECT_EQ(History.Index, 0);
  EXPECT_FALSE(History.CanBack);
  // A page with a group.
  ClickChar(CharOf("there"));
  EXPECT_EQ(Navigated, (std::vector<int32_t>{12}));
  EXPECT_EQ(Group, "Main options");
  EXPECT_EQ(History.RoadJumps, 0);
  // The title bar's next arrow.
  Memo->PressButton(THelpButton::Next);
  EXPECT_EQ(Memo->CurrentKey, "C_Files");
}

TEST_F(HelpPanelTest, HistoryStripGripAndAlternativeText) {
  TWatchdog Dog(60000);
  Memo->ShowTopic("C_Files");
  Memo->ShowTopic("C_Files"); // the same key records nothing
  EXPECT_EQ(History.Entries.size(), 2u);
  // The strip's back arrow sits at its top when there is no forward.
  const RECT Back = Memo->StripButtonRect(THelpButton::Back);
  EXPECT_EQ(Back.top, 0);
  Click(Memo->Strip(), 5, 5);
  Pump();
  EXPECT_EQ(Memo->CurrentKey, "C_Start");
  EXPECT_EQ(Memo->StripButtonRect(THelpButton::Back).right, 0); // hidden at the first entry
  // A history entry with another page navigates instead of loading.
  History.Push("40");
  History.Push("C_Files");
  Memo->MoveHistory(-1);
  EXPECT_EQ(Navigated, (std::vector<int32_t>{40}));
  EXPECT_EQ(History.PageJumps, 0);
  // Dragging the grip upwards stops at the smallest height.
  Drag(Memo->Grip(), 5, 1, 5, -150);
  Pump();
  EXPECT_EQ(Memo->Height(), THlpHeader_Memo::MinGripHeight);
  // No text of its own: the alternative source's.
  Memo->ShowTopic("C_Alias");
  EXPECT_NE(std::string(Memo->Text()->StreamOut(SF_TEXT).View()).find("The files."),
            std::string::npos);
  EXPECT_EQ(Memo->Title, "Alias");
}

TEST_F(HelpPanelTest, MarkersBecomePicturesAndATextWithAnObjectIsShownPlain) {
  TWatchdog Dog(60000);
  // The builder carries the picture; the marker leaves the shown text.
  const std::string Pic = HelpPictureRtf("HLPIMG_BTNEXT");
  EXPECT_EQ(Pic.rfind("{\\pict\\dibitmap\\picwgoal", 0), 0u);
  EXPECT_EQ(HelpPictureRtf("NO_SUCH_PICTURE"), "");
  EXPECT_EQ(std::string(Memo->Text()->StreamOut(SF_TEXT).View()).find("#."), std::string::npos);
  Store.Write("C_Obj", "{\\rtf1 before {\\object\\objemb {\\*\\objdata 0102}} after\\par}");
  Store.Write("C_Loop", "{\\rtf1 #. no end and #.MISSING.# and #.#.\\par}");
  Memo->ShowTopic("C_Obj");
  const std::string Plain(Memo->Text()->StreamOut(SF_TEXT).View());
  EXPECT_NE(Plain.find("before"), std::string::npos);
  EXPECT_EQ(std::string(Memo->Text()->Rtf().View()).find("\\object"), std::string::npos);
  Memo->ShowTopic("C_Loop"); // returns: every marker is passed once
  EXPECT_NE(std::string(Memo->Text()->StreamOut(SF_TEXT).View()).find("no end"), std::string::npos);
}

} // namespace
