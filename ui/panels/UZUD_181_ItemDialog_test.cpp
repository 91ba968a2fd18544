// The item dialog and the builder's questions built on it: layout by style
// word, the checks, Enter and Esc, nested dialogs, the folder messages,
// the borrowed search-path panel, the image copies and the build settings.
// Modal dialogs are driven from idle steps; message boxes are answered by
// the scripted service.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <thread>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "buildengine/UZUD_181_Build.h"
#include "text/Exceptions.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DirTree.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/vcl/ListView.h"
#include "ui/panels/ItemDialogTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "sys/RegUt.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// Each test starts from freshly initialised constants and dialog tables, because several of these
// are globals that tests change. TearDown closes dialogs that a failed assertion left open, so
// that they don't count in the next test's ItemDialogCount().
class ItemDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    InitUZUD_181_Const();
    InitItemDialogTables();
    PrjGlobalText = Str();
  }
  void TearDown() override { DialogTest::CloseItemDialogs(); }
  TWatchdog Dog{20000};
};

// The first edit of a dialog's grid (the name edit of table 0).
TEdit* FirstEdit(TFormNewEditItem* D) {
  TEdit* Found = nullptr;
  for (int32_t i = 0; i < D->GridNewEditItem->ControlCount() && !Found; ++i)
    if (auto* E = dynamic_cast<TEdit*>(D->GridNewEditItem->Controls(i)))
      if (E->Visible()) Found = E;
  return Found;
}

// Release only queues the destruction, as in the VCL, so the message loop has to turn once before
// the dialog is really gone. Without the Pump it would still be alive in the next step of the
// test.
void Free(TFormNewEditItem* D) {
  D->Release();
  Pump();
}

// ---- Layout by style word ----

TEST_F(ItemDialogTest, StyleWordsShowButtonsSizingAndWidth) {
  struct TCase {
    // The low two bits make the dialog sizeable, 0x10 hides Cancel, 0x20 shows Skip and 0x40 shows
    // Ignore. The upper 16 bits are the width in pixels: 0x017C0003 has 0x017C there, which is
    // 380, and 3 below it for a sizeable frame.
    uint32_t Style;
    bool Cancel, Skip, Ignore, Sizeable;
    int32_t Width; // 0: the design width
  };
  const TCase Cases[] = {
      {0, true, false, false, false, 0},           {3, true, false, false, true, 0},
      {0x10, false, false, false, false, 0},       {0x13, false, false, false, true, 0},
      {0x43, true, false, true, true, 0},          {0x20, true, true, false, false, 0},
      {0x017C0003, true, false, false, true, 380},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Style);
    TFormNewEditItem* D = CreateItemDialog(0x01010000, 0, Str(), Str(), C.Style);
    EXPECT_EQ(S(D->Caption()), "Add new 'setup type'");
    EXPECT_EQ(D->BtnCancel->Visible(), C.Cancel);
    EXPECT_EQ(D->BtnSkip->Visible(), C.Skip);
    EXPECT_EQ(D->BtnIgnore->Visible(), C.Ignore);
    EXPECT_TRUE(D->BtnOk->Visible());
    EXPECT_FALSE(D->BtnHelp->Visible());
    EXPECT_EQ(D->BorderStyle() == bsSizeable, C.Sizeable);
    if (C.Width) {
      EXPECT_EQ(D->Width(), C.Width);
    }
    // Right to left: Cancel, Skip, Ignore, then Ok; the rightmost button
    // ends 4 pixels (plus its own gap) from the edge.
    std::vector<TButton*> Shown;
    // The list is in right-to-left order, so Shown keeps the order of the positions and hidden
    // buttons leave no gap. Ok is expected in each case, so Shown has a front element.
    for (TButton* B : {D->BtnCancel, D->BtnSkip, D->BtnIgnore, D->BtnOk})
      if (B->Visible()) Shown.push_back(B);
    // Each button takes a scaled step of 78, while the margin of 4 isn't scaled. At a scale of 1,
    // style 0x43 puts Cancel at ClientWidth - 82, Ignore at ClientWidth - 160 and Ok at
    // ClientWidth - 238.
    EXPECT_EQ(Shown.front()->Left(), D->ClientWidth() - ScaleByScreenFactor(78) - 4);
    for (size_t i = 1; i < Shown.size(); ++i)
      EXPECT_EQ(Shown[i]->Left(), Shown[i - 1]->Left() - ScaleByScreenFactor(78));
    if (C.Sizeable) {
      // A sizeable dialog can't become smaller than its opening size. Bit 1 frees the width and
      // bit 2 the height: a maximum of 0 means no limit, and a cleared bit pins the maximum to the
      // opening size. The sizeable styles in this table have both bits set, so both maxima are 0
      // here.
      EXPECT_EQ(D->MinWidth, D->Width());
      EXPECT_EQ(D->MinHeight, D->Height());
      EXPECT_EQ(D->MaxWidth, (C.Style & 1) ? 0 : D->Width());
      EXPECT_EQ(D->MaxHeight, (C.Style & 2) ? 0 : D->Height());
    }
    Free(D);
  }
}

TEST_F(ItemDialogTest, MessageHeaderIsAtLeast52WithAnIconAndNoneWithoutMessage) {
  TFormNewEditItem* A = CreateItemDialog(0x01003D25, 0, Str("One line"), Str("IDI_WARNING"), 3);
  EXPECT_NE(A->Icon, nullptr);
  EXPECT_GE(A->PB_Message->Height(), 52);
  // An icon name that can't be found leaves Icon null instead of raising. With no message text
  // either, the header takes no height at all, which the sum below relies on.
  TFormNewEditItem* B = CreateItemDialog(0x01003D25, 0, Str(), Str("NO_SUCH_ICON"), 3);
  EXPECT_EQ(B->Icon, nullptr);
  EXPECT_EQ(B->MessageHeight, 0);
  // The grid and the strip of 40 below it fit the client area.
  EXPECT_EQ(B->ClientHeight(), B->PnlGrid->Height() + ScaleByScreenFactor(40));
  Free(A);
  Free(B);
}

// The low byte of a code picks the row table and the next byte the caption: 0x39 is 57 and 0x50 is
// 80, both past the end. The count at the end shows that a failed creation leaves nothing behind
// in the list of open dialogs.
TEST_F(ItemDialogTest, IndexesBeyondTheTablesRaise) {
  EXPECT_THROW(CreateItemDialogByCode(0x00000039, 0), ERangeError); // table 57
  EXPECT_THROW(CreateItemDialogByCode(0x00005000, 0), ERangeError); // caption 80
  EXPECT_EQ(ItemDialogCount(), 0);
}

// ---- Checks ----

TEST_F(ItemDialogTest, CheckKindsOnTheirSlots) {
  TScriptService Service;
  TFormNewEditItem* D = CreateItemDialogByCode(0x01010000, 0);
  struct TCase {
    int32_t Kind;
    const char *V1, *V2, *V3;
    bool Expect;
    const char* Warning; // caption of the expected warning, or null
  };
  // Kinds 1, 6, 10 and 11 refuse silently, while 2, 4 and 7 say why in a message box. Kind 4 takes
  // a name in slot 1 and an optional non-negative number in slot 2: an empty slot and "12" pass,
  // "-3" and "1x" don't. Kind 7 looks at slot 2 and refuses characters such as ':' and '*'.
  const TCase Cases[] = {
      {0, "", "", "", true, nullptr},           {16, "", "", "", true, nullptr},
      {1, "a", "", "", true, nullptr},          {1, "", "x", "", false, nullptr},
      {5, "a", "", "", true, nullptr},          {6, "", "", "", false, nullptr},
      {3, "", "v", "", true, nullptr},          {10, "v", "", "", false, nullptr},
      {11, "", "", "f", true, nullptr},         {11, "f", "f", "", false, nullptr},
      {2, "name", "", "", true, nullptr},       {2, "   ", "", "", false, "Error!"},
      {2, "a\tb", "", "", false, "Error!"},     {4, "n", "", "", true, nullptr},
      {4, "n", "12", "", true, nullptr},        {4, "n", "-3", "", false, "Error!"},
      {4, "n", "1x", "", false, "Error!"},      {7, "", "ok", "", true, nullptr},
      {7, "", "a:b", "", false, "Error!"},      {7, "", "a*", "", false, "Error!"},
      {12, "", "var", "folder", true, nullptr},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Kind);
    D->Value1 = Str(C.V1);
    D->Value2 = Str(C.V2);
    D->Value3 = Str(C.V3);
    // The scripted answer is queued just for the rows that should warn, and before the check runs,
    // because the box is answered while RunItemDialogCheck is still on the stack.
    if (C.Warning)
      Service.ExpectMessageDialog(C.Warning, [](const Str&, const std::vector<Str>&) { return 1; });
    EXPECT_EQ(RunItemDialogCheck(C.Kind, D), C.Expect);
  }
  // The folder check refuses delimiters in either slot.
  VarOpenDelimiter = Str("<");
  VarCloseDelimiter = Str(">");
  // Value2 still holds "var" from the last row of the table, so the '<' in the folder is the one
  // thing wrong and the message must speak of the folder.
  D->Value3 = Str("a<b");
  Service.ExpectMessageDialog("Error!", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(S(T).find("folder"), std::string::npos);
    return 1;
  });
  EXPECT_FALSE(RunItemDialogCheck(12, D));
  // The folder is put right before the variable is spoiled; otherwise the message could be about
  // either slot.
  D->Value3 = Str("ab");
  D->Value2 = Str("v>");
  Service.ExpectMessageDialog("Error!", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(S(T).find("variable"), std::string::npos);
    return 1;
  });
  EXPECT_FALSE(RunItemDialogCheck(12, D));
  // Kind 9: kind 2 and an image in the buffer.
  TMemBufInfo Img;
  D->Value1 = Str("Image_0001");
  // NumberRef is a plain pointer to the local Img. The kind 9 check reads the buffer through it,
  // so Img has to live as long as these checks run. Value1 already holds a valid name, which
  // leaves the missing image as the reason for the first refusal.
  D->NumberRef = &Img;
  EXPECT_FALSE(RunItemDialogCheck(9, D));
  InitByteBuf(Img);
  SetBufSize(Img, 4);
  EXPECT_TRUE(RunItemDialogCheck(9, D));
  ClearBuf(Img);
  // Output kinds: an enabled kind needs its path.
  SetFileOutMode(2);
  EXPECT_FALSE(RunItemDialogCheck(13, D));
  // The output settings are global and are filled in one at a time, so the order of these lines
  // matters. The split path satisfies kind 13 but not 15, the setup path then satisfies 15, and
  // kind 14 still refuses with both of them set.
  SetFileOutSplit(Str("C:\\out\\split.exe"));
  EXPECT_TRUE(RunItemDialogCheck(13, D));
  EXPECT_FALSE(RunItemDialogCheck(15, D));
  SetFileOut(Str("C:\\out\\setup.exe"));
  EXPECT_TRUE(RunItemDialogCheck(15, D));
  EXPECT_FALSE(RunItemDialogCheck(14, D));
  Free(D);
}

TEST_F(ItemDialogTest, IconCheckRefusesOtherSizesAndAsksAboutColours) {
  TScriptService Service;
  TFormNewEditItem* D = CreateItemDialogByCode(0x01010000, 0);
  // Number2 carries the icon size and Number1 the colour value. A size of 16 is refused outright
  // with an error, whatever the colours are. With size 32, a colour value of 4 passes without a
  // question, and 8 leaves the decision to the user, whose No counts as a refusal.
  D->Number2 = 16;
  Service.ExpectMessageDialog("Icon loading error",
                              [](const Str&, const std::vector<Str>&) { return 1; });
  EXPECT_FALSE(RunItemDialogCheck(8, D));
  D->Number2 = 32;
  D->Number1 = 4;
  EXPECT_TRUE(RunItemDialogCheck(8, D));
  D->Number1 = 8;
  Service.ExpectMessageDialog("Icon loading warning",
                              [](const Str&, const std::vector<Str>&) { return mrNo; });
  EXPECT_FALSE(RunItemDialogCheck(8, D));
  Free(D);
}

// ---- Keys and buttons in the modal loop ----

TEST_F(ItemDialogTest, EnterRunsTheOkCheckOnceAndClosesWithOk) {
  TScriptService Service;
  int32_t Asked = 0;
  Service.ExpectMessageDialog("Icon loading warning", [&](const Str&, const std::vector<Str>&) {
    ++Asked;
    return mrYes;
  });
  // The third byte of 0x00082816 is 8, the icon check, which runs when Ok is pressed. With Number1
  // at 8 and Number2 at 32 it takes the branch that asks, so the number of questions equals the
  // number of times the check ran. Enter handled by both the form and the default button would
  // show up as 2.
  TItemDialogHolder D(CreateItemDialog(0x00082816, 0, Str(), Str(), 3));
  D->Number1 = 8;
  D->Number2 = 32;
  TIdleScript Script({[&] {
    Key(VK_RETURN, 0, D.Get());
    return true;
  }});
  EXPECT_EQ(D->RefreshAndShowModal(), idrOk);
  EXPECT_EQ(Asked, 1);
}

TEST_F(ItemDialogTest, TypingStoresIntoSlotsAndEnablesOk) {
  TItemDialogHolder D(CreateItemDialogByCode(0x01010000, 0));
  // The slots are filled first, then the rows show them, then the state of Ok is worked out. The
  // empty first slot keeps Ok disabled, and "desc" in slot 4 must come back unchanged although no
  // one touches it.
  D->SetValue1And4(Str(""), Str("desc"));
  D->RefreshRows();
  D->UpdateOk();
  EXPECT_FALSE(D->BtnOk->Enabled());
  TEdit* E = FirstEdit(D.Get());
  ASSERT_NE(E, nullptr);
  // The steps run one after another from the modal loop's idle time, and returning true moves on
  // to the next one. Typing and Enter are separate steps, so the loop can handle the edit's change
  // before Ok is expected to be enabled.
  TIdleScript Script({[&] {
                        E->SetText(Str("Typical"));
                        return true;
                      },
                      [&] {
                        EXPECT_TRUE(D->BtnOk->Enabled());
                        Key(VK_RETURN, 0, E);
                        return true;
                      }});
  EXPECT_EQ(D->ShowModal(), idrOk);
  Str A, B;
  D->GetValue1And4(A, B);
  EXPECT_EQ(S(A), "Typical");
  EXPECT_EQ(S(B), "desc");
}

TEST_F(ItemDialogTest, EscCancelsUnlessNoCancelAndIgnoreSkipsTheCheck) {
  {
    TItemDialogHolder D(CreateItemDialog(0x01010000, 0, Str(), Str(), 0));
    TIdleScript Script({[&] {
      Key(VK_ESCAPE, 0, D.Get());
      return true;
    }});
    EXPECT_EQ(D->ShowModal(), idrCancel);
  }
  {
    TItemDialogHolder D(CreateItemDialog(0x01010000, 0, Str(), Str(), 0x10));
    TIdleScript Script({[&] {
                          Key(VK_ESCAPE, 0, D.Get());
                          return true;
                        },
                        [&] {
                          // Esc has been handled by now and must have left the dialog open. The OK
                          // check needs text in Value1, so the slot is filled before the click.
                          // Writing the slot directly goes past the edit, hence the button is
                          // enabled by hand.
                          EXPECT_EQ(D->ModalResult(), mrNone);
                          D->BtnOk->SetEnabled(true);
                          D->Value1 = Str("x");
                          D->BtnOk->Click();
                          return true;
                        }});
    EXPECT_EQ(D->ShowModal(), idrOk);
  }
  {
    // Ignore closes with 5 although the OK check (kind 1) would refuse.
    TItemDialogHolder D(CreateItemDialog(0x01010000, 0, Str(), Str(), 0x43));
    TIdleScript Script({[&] {
      D->BtnIgnore->Click();
      return true;
    }});
    EXPECT_EQ(D->ShowModal(), idrSkip);
  }
  {
    // The close box counts as Cancel.
    TItemDialogHolder D(CreateItemDialog(0x01010000, 0, Str(), Str(), 3));
    TIdleScript Script({[&] {
      // The message is posted, not sent, so the close is handled by the modal loop after this step
      // has returned, just as a click on the close box would be.
      PostMessageA(D->Handle(), WM_CLOSE, 0, 0);
      return true;
    }});
    EXPECT_EQ(D->ShowModal(), idrCancel);
  }
}

// Enter normally presses Ok, but a focused memo has to keep the key for itself. The second step
// runs after the key was handled and finds no modal result, then Cancel ends the loop with a
// result that Enter couldn't have given.
TEST_F(ItemDialogTest, EnterInAMemoBreaksTheLine) {
  TItemDialogHolder D(CreateItemDialog(0x00003B22, 0, Str(), Str(), 3));
  D->SetValue2(Str("a"));
  TMemo* Memo = nullptr;
  for (int32_t i = 0; i < D->GridNewEditItem->ControlCount(); ++i)
    if (auto* M = dynamic_cast<TMemo*>(D->GridNewEditItem->Controls(i))) Memo = M;
  ASSERT_NE(Memo, nullptr);
  TIdleScript Script({[&] {
                        ::SetFocus(Memo->Handle());
                        Key(VK_RETURN, 0, Memo);
                        return true;
                      },
                      [&] {
                        EXPECT_EQ(D->ModalResult(), mrNone);
                        D->BtnCancel->Click();
                        return true;
                      }});
  EXPECT_EQ(D->LoadAndShowModal(), idrCancel);
}

// ---- Own slots, the open list and the static tables ----

bool StaticTablesHoldNoDialog() {
  for (TObjsRows* T : ItemDialogRowTables) {
    if (!T) continue;
    for (int32_t g = 0; g < T->GroupCount; ++g)
      for (int32_t r = 0; r < T->Groups[g]->RowCount; ++r) {
        const TObjsRow& Row = T->Groups[g]->Rows[r];
        for (int32_t c = 0; c < Row.CellCount; ++c) {
          const TInObj& Cell = Row.Cells[c];
          if (Cell.Control || (Cell.Binding && (Cell.Binding->Target || Cell.Binding->StoreLock)))
            return false;
        }
      }
  }
  return true;
}

TEST_F(ItemDialogTest, NestedDialogsKeepTheirOwnSlots) {
  TItemDialogHolder A(CreateItemDialogByCode(0x01010000, 0));
  TEdit* EA = FirstEdit(A.Get());
  ASSERT_NE(EA, nullptr);
  {
    // Codes 0x01010000 and 0x01010100 differ in the caption byte but both use row table 0, the
    // case in which shared slots would collide.
    TItemDialogHolder B(CreateItemDialogByCode(0x01010100, 0));
    EXPECT_EQ(ItemDialogCount(), 2);
    TEdit* EB = FirstEdit(B.Get());
    ASSERT_NE(EB, nullptr);
    // The inner dialog is written first and the outer one second. If both used the same slot, the
    // inner dialog would now read "first".
    EB->SetText(Str("second"));
    EA->SetText(Str("first"));
    EXPECT_EQ(S(B->GetValue1()), "second");
    EXPECT_EQ(S(A->GetValue1()), "first");
    EXPECT_TRUE(StaticTablesHoldNoDialog());
  }
  // The holder of the inner dialog has let go of it, but the destruction is completed by the
  // message loop. The outer dialog must still store its edits after that.
  Pump();
  EXPECT_EQ(ItemDialogCount(), 1);
  EA->SetText(Str("again"));
  EXPECT_EQ(S(A->GetValue1()), "again");
}

// A cell control that notes whether its dialog was still listed when it
// was freed.
int32_t GCountAtCellFree = -1;
class TSpyEdit : public TGrid_SpinEdit_JustPositive {
public:
  using TGrid_SpinEdit_JustPositive::TGrid_SpinEdit_JustPositive;
  ~TSpyEdit() override {
    GCountAtCellFree = ItemDialogCount();
    // A folder message during the release reaches no half-freed dialog.
    BroadcastTreeUpdate();
  }
};

TEST_F(ItemDialogTest, ADialogLeavesTheListBeforeItsCellsAreFreed) {
  // Replaces the factory for this kind of cell, so that the dialog creates the spy in place of the
  // usual spin edit. The registry outlives the test, which is why the normal classes are
  // registered again at the end.
  RegisterGridControlClass(TGridControlKind::TGrid_SpinEdit_JustPositive,
                           [](TComponent* O) -> TControl* { return new TSpyEdit(O); });
  GCountAtCellFree = -1;
  {
    int32_t Order = 7;
    TItemDialogHolder D(CreateItemDialog(0x00003721, 0, Str(), Str(), 0));
    D->SetNumber1(Order);
    D->RefreshRows();
    EXPECT_EQ(ItemDialogCount(), 1);
  }
  Pump();
  // The dialog was counted as 1 while open, so 0 here means it left the list before its cells
  // went. Any other order would let a broadcast sent during the release reach a dialog whose cells
  // are partly destroyed.
  EXPECT_EQ(GCountAtCellFree, 0);
  GridTest::RegisterGrids();
  EXPECT_TRUE(StaticTablesHoldNoDialog());
}

// ---- Folder messages ----

TEST_F(ItemDialogTest, FolderMessagesAnswerInListOrderAndOnlyTheOwnThread) {
  // Made-up addresses that serve as markers: the test just compares them. Both lie below 64 KB,
  // where Windows maps nothing for a process, so code that followed them would crash at once.
  TMainStream_Info* Table1 = reinterpret_cast<TMainStream_Info*>(0x1000);
  TMainStream_Info* Table2 = reinterpret_cast<TMainStream_Info*>(0x2000);
  EXPECT_EQ(QueryDialogFolderTable(), nullptr); // no dialog
  TItemDialogHolder Plain(CreateItemDialogByCode(0x01010000, 0));
  EXPECT_EQ(QueryDialogFolderTable(), nullptr); // no folders tree
  TItemDialogHolder A(CreateItemDialogByCode(0x00002E1A, 0));
  A->SetFolderTable(Table1);
  EXPECT_EQ(QueryDialogFolderTable(), Table1);
  TItemDialogHolder B(CreateItemDialogByCode(0x00002E1A, 0));
  B->SetFolderTable(Table2);
  EXPECT_EQ(QueryDialogFolderTable(), Table2); // the last in list order wins
  auto* BTree = dynamic_cast<TGrid_FoldersTree*>(B->GetCellControl(102));
  ASSERT_NE(BTree, nullptr);
  EXPECT_EQ(QueryDialogFolderTree(), BTree->Tree); // the last dialog's folders tree
  BroadcastTreeUpdate();
  // Another thread (any process could send a registered message) gets no
  // answer: its address is never written.
  TMainStream_Info* FromThread = nullptr;
  // The handle is read here, on the thread that owns the dialog, and the other thread gets the
  // plain value. Reading Handle over there could touch the control from the wrong thread.
  HWND H = A->Handle();
  std::thread T(
      [&] { SendMessageA(H, GetFolderInfoMessage, 0, reinterpret_cast<LPARAM>(&FromThread)); });
  EXPECT_TRUE(WaitFor([&] { return T.joinable(); }));
  // The send needs this thread's loop to be answered.
  for (int i = 0; i < 50; ++i) PumpFor(10);
  // The join comes after the pumping because it doesn't dispatch messages. Joining while the send
  // was still waiting for this thread would leave both threads waiting for each other.
  T.join();
  EXPECT_EQ(FromThread, nullptr);
}

// ---- Codes and tables ----

TEST_F(ItemDialogTest, EveryCodeOpensWithItsCaptionAndTable) {
  std::set<int32_t> Used;
  for (int32_t i = 0; i < ItemDialogCodeCount; ++i) {
    const uint32_t Code = ItemDialogCodes[i].Code;
    SCOPED_TRACE(ItemDialogCodes[i].OpenedBy);
    const int32_t T = static_cast<int32_t>(Code & 0xFF),
                  C = static_cast<int32_t>((Code >> 8) & 0xFF);
    // These have to be assertions that stop the test, because T and C index the two arrays right
    // below.
    ASSERT_LT(T, ItemDialogRowTableCount);
    ASSERT_LT(C, ItemDialogCaptionCount);
    ASSERT_NE(ItemDialogRowTables[T], nullptr);
    EXPECT_FALSE(ItemDialogCaptions[C].Empty());
    EXPECT_LE((Code >> 16) & 0xFF, 15u);
    EXPECT_LE(Code >> 24, 15u);
    Used.insert(T);
    TFormNewEditItem* D = CreateItemDialogByCode(Code, 0);
    EXPECT_EQ(S(D->Caption()), S(ItemDialogCaptions[C]));
    EXPECT_NE(D->RowModel, nullptr);
    Free(D);
  }
  // These tables exist but no code opens them. The line fails when a new code starts to use one, a
  // sign that this list needs an update.
  for (const int32_t Unused : {1, 3, 10, 23, 52}) EXPECT_EQ(Used.count(Unused), 0u);
  EXPECT_TRUE(StaticTablesHoldNoDialog());
}

// The entry points fetch cells by number and then cast them, so an id that gets lost when a table
// is edited would give them null. Code 0x0000442E, for instance, is table 46 and must have cells
// 512 and 256; the recent project list is read through 512.
TEST_F(ItemDialogTest, CellIdsTheEntryPointsLookUpAreInTheirTables) {
  const struct {
    uint32_t Code;
    std::vector<int32_t> Ids;
  } Cases[] = {
      {0x00002C19, {101}},        {0x00004F38, {105}},        {0x00003C24, {104}},
      {0x0000442E, {512, 256}},   {0x00002E1A, {102}},        {0x0000301B, {103}},
      {0x03002A18, {1, 2, 4, 8}}, {0x0000412B, {32}},         {0x0000422C, {64}},
      {0x0000432D, {128}},        {0x05004730, {1024, 4096}}, {0x05004A33, {1024, 4096}},
      {0x00004D36, {1024, 4096}}, {0x00082816, {100}},        {0x0000361F, {4}},
  };
  for (const auto& C : Cases) {
    TFormNewEditItem* D = CreateItemDialogByCode(C.Code, 0);
    for (const int32_t Id : C.Ids)
      EXPECT_NE(D->GetCellControl(Id), nullptr) << std::hex << C.Code << " " << std::dec << Id;
    Free(D);
  }
}

// ---- Entry points ----

TEST_F(ItemDialogTest, SearchPathPanelGoesBackOnCloseBoxAndOnException) {
  TForm* Main = new TForm(Application);
  auto* Host = new TPanel(Main);
  Host->SetParent(Main);
  auto* Panel = new TPanel(Main);
  Panel->SetParent(Host);
  // The dialog doesn't create this panel but borrows it: it asks the service for it, moves it into
  // its grid and shows it. On the way out it must give the panel back to its former parent and
  // hide it, or the panel would be destroyed along with the grid.
  ControlServices.SearchPathPanel = [&] { return static_cast<TWinControl*>(Panel); };
  TIdleScript Script({[&] {
                        EXPECT_EQ(Panel->Parent(), ItemDialogAt(0)->GridNewEditItem);
                        EXPECT_TRUE(Panel->Visible());
                        return true;
                      },
                      [&] {
                        PostMessageA(ItemDialogAt(0)->Handle(), WM_CLOSE, 0, 0);
                        return true;
                      }});
  EXPECT_FALSE(EditProjectSearchPaths());
  EXPECT_EQ(Panel->Parent(), Host);
  EXPECT_FALSE(Panel->Visible());
  // Lets the dialog's destruction finish. The panel is used again below, so it has to survive
  // this.
  Pump();
  // An exception between creating and showing: the panel goes back too.
  Application->OnIdle = nullptr;
  try {
    // The exception unwinds through the holder, the one thing that closes this dialog, as it is
    // never shown. The parent is checked right after that and once more after the Pump, when the
    // dialog itself is gone.
    TItemDialogHolder D(CreateItemDialog(0x00003F29, 0, Str(), Str(), 0x13));
    EXPECT_EQ(Panel->Parent(), D->GridNewEditItem);
    throw Exception("boom");
  } catch (const Exception&) {
  }
  EXPECT_EQ(Panel->Parent(), Host);
  Pump();
  EXPECT_EQ(Panel->Parent(), Host); // still alive and still at home
  FreeComponent(Main);
}

// The controls write into the global build settings as soon as they change, not when the dialog
// ends. Close therefore returns false, meaning no build, but doesn't undo anything: the mode
// starts at 0, the first check box sets bit 1, and the bit is still there afterwards.
TEST_F(ItemDialogTest, BuildSettingsStayChangedAfterClose) {
  SetFileOutMode(0);
  TIdleScript Script({[&] {
                        TFormNewEditItem* D = ItemDialogAt(0);
                        EXPECT_EQ(S(D->BtnOk->Caption()), "&Build");
                        EXPECT_EQ(S(D->BtnCancel->Caption()), "&Close");
                        EXPECT_FALSE(D->BtnOk->Enabled());
                        TCheckBox* Single = nullptr;
                        for (int32_t i = 0; i < D->GridNewEditItem->ControlCount() && !Single; ++i)
                          Single = dynamic_cast<TCheckBox*>(D->GridNewEditItem->Controls(i));
                        EXPECT_NE(Single, nullptr);
                        if (Single) Single->SetChecked(true);
                        return true;
                      },
                      [&] {
                        Screenshot(ItemDialogAt(0), "itemdialog_build_settings");
                        ItemDialogAt(0)->BtnCancel->Click();
                        return true;
                      }});
  EXPECT_FALSE(AskBuildSettings());
  EXPECT_EQ(GetFileOutMode() & 1, 1);
}

TEST_F(ItemDialogTest, GalleryExportEditsACopy) {
  TMemBufInfo Image;
  InitByteBuf(Image);
  SetBufSize(Image, 3);
  Image.Data[0] = 'A';
  // The pointer is kept as well as the byte, so that a cancel which replaced the caller's buffer
  // by an equal one would be noticed too.
  uint8_t* Original = Image.Data;
  Str Name, Notes("old notes");
  TIdleScript Script({[&] {
    // The thumbnail edits the buffer it was given.
    auto* Work = static_cast<TMemBufInfo*>(ItemDialogAt(0)->NumberRef);
    EXPECT_NE(Work, &Image);
    Work->Data[0] = 'B';
    ItemDialogAt(0)->BtnCancel->Click();
    return true;
  }});
  EXPECT_FALSE(AskGalleryExport(Name, Image, Notes, Str()));
  EXPECT_EQ(Image.Data, Original);
  EXPECT_EQ(Image.Data[0], 'A');
  // Cancel protects the image but not the text: the notes passed in as "old notes" come back
  // empty. A caller who needs the old text after a cancel must keep its own copy.
  EXPECT_TRUE(Notes.Empty());
  TIdleScript Script2({[&] {
    auto* Work = static_cast<TMemBufInfo*>(ItemDialogAt(0)->NumberRef);
    Work->Data[0] = 'C';
    ItemDialogAt(0)->Value4 = Str("new notes");
    ItemDialogAt(0)->BtnOk->SetEnabled(true);
    ItemDialogAt(0)->BtnOk->Click();
    return true;
  }});
  EXPECT_TRUE(AskGalleryExport(Name, Image, Notes, Str()));
  EXPECT_EQ(Image.Data[0], 'C');
  EXPECT_EQ(S(Notes), "new notes");
  ClearBuf(Image);
}

TEST_F(ItemDialogTest, ImageCopiesReachTheCallerOnlyOnOk) {
  TMemBufInfo Image;
  InitByteBuf(Image);
  SetBufSize(Image, 2);
  Image.Data[0] = 'x';
  // Cancel has to come first. The Ok round turns the caller's byte into 'y' for good, after which
  // a leak on Cancel could no longer be seen.
  for (const bool Ok : {false, true}) {
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      static_cast<TMemBufInfo*>(D->NumberRef)->Data[0] = 'y';
      D->BtnOk->SetEnabled(true);
      (Ok ? D->BtnOk : D->BtnCancel)->Click();
      return true;
    }});
    EXPECT_EQ(AskLoadImage(Image, Str()), Ok);
    EXPECT_EQ(Image.Data[0], Ok ? 'y' : 'x');
  }
  // A new image is named after the first free number.
  ControlServices.ImageNameUsed = [](const Str& N) {
    return S(N) == "Image_0001" || S(N) == "Image_0003";
  };
  TMemBufInfo Empty;
  Str Name;
  int32_t Kind = 0;
  TIdleScript Script({[&] {
    EXPECT_EQ(S(ItemDialogAt(0)->GetValue1()), "Image_0002");
    ItemDialogAt(0)->BtnCancel->Click();
    return true;
  }});
  EXPECT_FALSE(AskImageName(Empty, Name, Kind));
  // The suggested name is handed back even though the dialog was cancelled, so callers must go by
  // the return value and not by whether Name is filled. The empty image buffer stays unallocated.
  EXPECT_EQ(S(Name), "Image_0002");
  EXPECT_EQ(Empty.Data, nullptr);
  ClearBuf(Image);
}

// The variable start-char question has no Cancel: the replacement is the
// field's text however the dialog ends, and the message names the variable
// (or the project).
TEST_F(ItemDialogTest, VariableStartCharsAnswerTheFieldHoweverItEnds) {
  const struct {
    bool ForProject, Close;
    const char* Shown;
  } Cases[] = {{false, false, "(.Name)"}, {true, true, "The new project contains"}};
  for (const auto& C : Cases) {
    std::string Message;
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      // Returning false keeps this step and tries it again at the next idle moment, until the
      // dialog is really on screen.
      if (!D || !D->Visible()) return false;
      Message = S(D->MessageText);
      EXPECT_FALSE(D->BtnCancel->Visible());
      TEdit* E = FirstEdit(D);
      EXPECT_NE(E, nullptr);
      // The text goes in through the window, like input from outside the class, so it must reach
      // the slot by way of the edit's own change handling.
      if (E) SendMessageA(E->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("v_"));
      if (C.Close)
        PostMessageA(D->Handle(), WM_CLOSE, 0, 0);
      else
        D->BtnOk->Click();
      return true;
    }});
    Str Replacement("old");
    AskVariableStartChars(Str(".Name"), C.ForProject, Replacement);
    // Makes sure that the step got past its wait for the dialog. If it hadn't, Message would be
    // empty and the checks below would fail for a misleading reason.
    EXPECT_TRUE(Script.Finished());
    EXPECT_NE(Message.find(C.Shown), std::string::npos) << Message;
    EXPECT_EQ(S(Replacement), "v_");
  }
}

TEST_F(ItemDialogTest, NewFileNameKeepsFolderAndExtension) {
  const struct {
    // With WithoutExt the dialog offers the bare name and puts the extension back afterwards:
    // "c:\a\b.txt" offers "b", and "c" becomes "c:\a\c.txt". Without it the typed text replaces
    // name and extension, so "d.log" gives "c:\a\d.log". A path without a folder must not gain
    // one.
    const char *Path, *Offered, *Typed, *Result;
    bool WithoutExt;
  } Cases[] = {
      {"c:\\a\\b.txt", "b", "c", "c:\\a\\c.txt", true},
      {"b.txt", "b", "c", "c.txt", true},
      {"c:\\a\\b.txt", "b.txt", "d.log", "c:\\a\\d.log", false},
  };
  for (const auto& C : Cases) {
    Str Path(C.Path);
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      EXPECT_EQ(S(D->GetValue1()), C.Offered);
      D->Value1 = Str(C.Typed);
      D->UpdateOk();
      D->BtnOk->Click();
      return true;
    }});
    EXPECT_TRUE(AskNewFileName(Str(), Path, C.WithoutExt));
    EXPECT_EQ(S(Path), C.Result);
  }
}

TEST_F(ItemDialogTest, ImportFoldersReadsTheOptionListsAndTheFixedPathMode) {
  // Defaults: full paths; recurse, empty folders and system folders.
  const struct {
    int32_t Pref;
    uint32_t Code;
    int32_t Flags;
  } Cases[] = {{0, 0x0000180C, 2 | 256 | 512 | 2048}, {3, 0x00001812, 3 | 256 | 512 | 2048}};
  for (const auto& C : Cases) {
    ControlServices.FilePathModePref = [&] { return C.Pref; };
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      EXPECT_EQ(D->DialogCode, C.Code);
      D->Value1 = Str("C:\\src");
      D->BtnOk->Click();
      return true;
    }});
    Str Folders, Mask;
    int32_t Flags = 0;
    EXPECT_TRUE(AskImportFolders(Folders, Mask, Flags, Str()));
    EXPECT_EQ(Flags, C.Flags);
    EXPECT_EQ(S(Folders), "C:\\src");
  }
  // Cancel empties the results.
  TIdleScript Script({[&] {
    ItemDialogAt(0)->BtnCancel->Click();
    return true;
  }});
  // All three results start with something in them, so the test can tell that they were cleared
  // and not just left alone.
  Str Folders("C:\\x"), Mask("*.txt");
  int32_t Flags = 7;
  EXPECT_FALSE(AskImportFolders(Folders, Mask, Flags, Str()));
  EXPECT_TRUE(Folders.Empty() && Mask.Empty());
  EXPECT_EQ(Flags, 0);
}

TEST_F(ItemDialogTest, TargetPackageChoiceBecomesTheCurrentOne) {
  EXPECT_TRUE(ConfirmTargetPackage()); // a 32-bit project asks nothing
  TIdleScript Script({[&] {
    ItemDialogAt(0)->BtnOk->Click();
    return true;
  }});
  // The package passed in is the preselected one, so pressing Ok straight away returns the same 2.
  // The choice is also remembered in the services as the current package.
  uint32_t Package = 2;
  EXPECT_EQ(AskTargetPackage(Package), idrOk);
  EXPECT_EQ(Package, 2u);
  EXPECT_EQ(ControlServices.CurrentPackageChoice, 2);
}

TEST_F(ItemDialogTest, RecentProjectListReadsReopenAndDoubleClickActsAsOk) {
  // The entries are separated by the character 2. The literal is split after \x02 because a hex
  // escape takes in as many hex digits as follow, and the C of the next path would otherwise
  // become part of the number.
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Str("Software\\KERO\\ZUD"), Str("Reopen"),
                             Str("C:\\p\\one.zud\x02"
                                 "C:\\p\\two.zud"),
                             RegFlagCreate, 0));
  TIdleScript Script({[&] {
    auto* L = dynamic_cast<TListBox*>(ItemDialogAt(0)->GetCellControl(512));
    EXPECT_NE(L, nullptr);
    if (!L) return true;
    EXPECT_EQ(L->Items().Count(), 2);
    L->SetItemIndex(1);
    // The handler is called directly, without a mouse. It has to close the dialog as Ok would,
    // with the selected line as the answer: index 1 is the second path.
    L->OnDblClick(L);
    return true;
  }});
  Str Path;
  EXPECT_TRUE(AskRecentProject(Str(), Path));
  EXPECT_EQ(S(Path), "C:\\p\\two.zud");
}

TEST_F(ItemDialogTest, RecentProjectNotesOfHostileFilesAreEmpty) {
  // Truncated, garbage and huge (sparse, 200 MB) files.
  const struct {
    const char* Name;
    // The truncated sample is built with an explicit length of 6, since its last two bytes are
    // zeros and a plain C string would end before them.
    std::string Bytes;
    int64_t Size;
  } Cases[] = {{"notes_truncated.zud", std::string("ZUD\x01\x00\x00", 6), 0},
               {"notes_garbage.zud", std::string(4096, '\xFF'), 0},
               {"notes_huge.zud", "", 200ll << 20}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    HANDLE H = CreateFileA(C.Name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    DWORD W = 0;
    if (!C.Bytes.empty())
      WriteFile(H, C.Bytes.data(), static_cast<DWORD>(C.Bytes.size()), &W, nullptr);
    if (C.Size) {
      // Moving the file pointer and setting the end there gives the file its length of 200 << 20 =
      // 209715200 bytes without writing them, which keeps the test quick. The reader has to cope
      // with this size and still return empty notes.
      LARGE_INTEGER L;
      L.QuadPart = C.Size;
      SetFilePointerEx(H, L, nullptr, FILE_BEGIN);
      SetEndOfFile(H);
    }
    CloseHandle(H);
    EXPECT_TRUE(RecentProjectNotes(Str(C.Name)).Empty());
    DeleteFileA(C.Name);
  }
  EXPECT_TRUE(RecentProjectNotes(Str("no_such_project.zud")).Empty());
}

// An empty list is reported in one message box and the function returns false. No idle script is
// set up here, so a dialog that opened after all would have nobody to close it.
TEST_F(ItemDialogTest, EmptySpecialFileListsWarnWithoutADialog) {
  TScriptService Service;
  Service.ExpectMessageDialog("In-Proc servers", [](const Str& T, const std::vector<Str>&) {
    EXPECT_EQ(S(T), "No In-Proc servers listed.");
    return 1;
  });
  EXPECT_FALSE(ShowInProcServers(Info_Files));
  Service.ExpectMessageDialog("Shared DLLs", [](const Str&, const std::vector<Str>&) { return 1; });
  EXPECT_FALSE(ShowSharedDLLs(Info_Files));
}

TEST_F(ItemDialogTest, FileReferenceGoesIntoTheSelectionOfAnEditThatStillExists) {
  TForm* Host = new TForm(Application);
  auto* E = new TEdit(Host);
  E->SetParent(Host);
  E->SetText(Str("ab"));
  // Puts the caret between 'a' and 'b' with nothing selected, so the insertion must give 'a', the
  // path, then 'b'.
  E->SetSel(1, 0);
  // Builds a step that answers the file dialog with the given path. The inner lambda copies the
  // pointer, because it runs long after OkWith has returned.
  auto OkWith = [](const char* Path) {
    return [Path] {
      TFormNewEditItem* D = ItemDialogAt(0);
      EXPECT_EQ(S(D->Caption()), "Select file");
      D->Value1 = Str(Path);
      D->BtnOk->Click();
      return true;
    };
  };
  {
    TIdleScript Script({OkWith("C:\\f.txt")});
    InsertFileReference(E, Str(), false);
  }
  EXPECT_EQ(S(E->Text()), "aC:\\f.txtb");
  {
    TIdleScript Script({OkWith("C:\\g.txt")});
    // Here the text is replaced as a whole instead of being inserted at the caret: nothing is left
    // of what the first call put there.
    InsertTempFileReference(E, Str(), true);
  }
  EXPECT_EQ(S(E->Text()), "C:\\g.txt");
  {
    // The edit goes while the dialog is open: nothing is written.
    TIdleScript Script({[&] {
                          // Destroys the target behind the back of the running call. After the
                          // dialog returns, the function has to find out that the edit is gone
                          // before it writes to it. The host having no components left confirms
                          // that the edit was really freed.
                          FreeComponent(E);
                          return true;
                        },
                        OkWith("C:\\h.txt")});
    InsertFileReference(E, Str(), false);
  }
  EXPECT_EQ(Host->ComponentCount(), 0);
  FreeComponent(Host);
}

TEST_F(ItemDialogTest, FolderPropertiesRewordForKeysAndSplitTheEditedPath) {
  const struct {
    // The folder table decides the wording: the one for registry folders speaks of keys, the one
    // for files of folders. The group caption is changed in the dialog's own row model, so the
    // second case must not see the words of the first.
    TMainStream_Info* Table;
    const char *Caption, *Group;
  } Cases[] = {{&Info_RegsFolders, "New key properties", "Key name"},
               {&Info_FilesFolders, "New folder properties", "Folder name"}};
  for (const auto& C : Cases) {
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      EXPECT_EQ(S(D->Caption()), C.Caption);
      EXPECT_EQ(S(D->RowModel->Groups[0]->Caption), C.Group);
      D->BtnCancel->Click();
      return true;
    }});
    Str Var("V"), Path("P"), Desc("D");
    EXPECT_FALSE(AskFolderProperties(Var, Path, Desc, false, C.Table, Str("n"), Str(), 2));
    EXPECT_TRUE(Var.Empty() && Path.Empty() && Desc.Empty());
  }
  // Editing an existing folder offers its last element under its upper
  // folder and joins them again.
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    EXPECT_EQ(S(D->Caption()), "Edit folder properties");
    EXPECT_EQ(S(D->Value3), "b");
    D->Value3 = Str("c");
    D->Value2 = Str("VAR");
    D->UpdateOk();
    D->BtnOk->Click();
    return true;
  }});
  // "C:\a\b" is split at its last element: the dialog gets "b" to edit and the upper folder "C:\a"
  // is kept aside. Typing "c" joins them to "C:\a\c", and slot 2 comes back as the variable.
  Str Var, Path("C:\\a\\b"), Desc;
  EXPECT_TRUE(AskFolderProperties(Var, Path, Desc, true, &Info_FilesFolders, Str(), Str(), 1));
  EXPECT_EQ(S(Path), "C:\\a\\c");
  EXPECT_EQ(S(Var), "VAR");
}

TEST_F(ItemDialogTest, BrowseFolderTreeSelectionBecomesThePath) {
  // Windows paths ignore case and the tree may answer with the spelling on disk, so both sides are
  // compared in lower case. The cast to unsigned char is needed because tolower is undefined for
  // negative values other than EOF.
  auto Lower = [](const Str& V) {
    std::string T(V.View());
    for (char& C : T) C = static_cast<char>(tolower(static_cast<unsigned char>(C)));
    return T;
  };
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    auto* T = dynamic_cast<TGrid_DirTree*>(D->GetCellControl(4));
    EXPECT_NE(T, nullptr);
    if (!T) return true;
    EXPECT_EQ(Lower(D->GetValue1()), "c:\\windows"); // the preset, not stored back by the load
    // Selecting a node must store its path in slot 1 at once, without waiting for Ok. The value is
    // therefore read both before the click and after the dialog has closed.
    T->SelectPath(Str("C:\\windows\\system32"), 0);
    EXPECT_EQ(Lower(D->GetValue1()), "c:\\windows\\system32");
    D->BtnOk->Click();
    return true;
  }});
  Str Path("C:\\windows");
  EXPECT_TRUE(AskBrowseFolder(Str("Pick"), Path));
  EXPECT_EQ(Lower(Path), "c:\\windows\\system32");
}

TEST_F(ItemDialogTest, BrowseFilesListsTheFolderThroughTheMask) {
  char Cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, Cwd);
  const std::string Dir = std::string(Cwd) + "\\browse_files";
  // The result isn't checked: the folder may be left over from an interrupted run, and
  // CREATE_ALWAYS below empties any old files in it.
  CreateDirectoryA(Dir.c_str(), nullptr);
  for (const char* N : {"a.txt", "b.txt", "c.log"}) {
    HANDLE H =
        CreateFileA((Dir + "\\" + N).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(H);
  }
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    auto* List = dynamic_cast<TGridFileList*>(D->GetCellControl(1));
    EXPECT_NE(List, nullptr);
    if (List) {
      EXPECT_EQ(List->ListView->Count(), 2); // the two .txt files
    }
    // The name goes into the text cell and not through a selection in the list. The answer is the
    // bare name, without the folder.
    SetCellText(D->GetCellControl(2), Str("a.txt"));
    D->BtnOk->Click();
    return true;
  }});
  Str Names;
  EXPECT_TRUE(AskBrowseFiles(Str(Dir.c_str()), Str("*.txt"), Names));
  EXPECT_EQ(S(Names), "a.txt");
  // The files go first, since RemoveDirectory refuses a folder that isn't empty.
  for (const char* N : {"a.txt", "b.txt", "c.log"}) DeleteFileA((Dir + "\\" + N).c_str());
  RemoveDirectoryA(Dir.c_str());
}

TEST_F(ItemDialogTest, PathModeFixedByThePreferenceAsksNothing) {
  ControlServices.FilePathModePref = [] { return 3; };
  Str Mask;
  int32_t Flags = 0;
  EXPECT_TRUE(AskDropImportOptions(Mask, Flags)); // a dialog would fail the watchdog's wait
  EXPECT_EQ(Flags, 3);
  int32_t Mode = 0;
  EXPECT_TRUE(AskFilePathMode(Mode));
  EXPECT_EQ(Mode, 3);
}

TEST_F(ItemDialogTest, ProductAndGroupDialogsScreens) {
  TItemDialogHolder P(
      CreateItemDialog(0x01011007, 1, Str("The product to look for."), Str("IDI_INFORMATION"), 3));
  // Setting the choice has to do more than fill the slot: the label that explains the mode must
  // follow it. The dialogs in this test are shown without a modal loop, and the Pump after Show
  // lets them paint before the screenshot is taken.
  P->SetValue1AndChoice(Str("My product"), Str("Overwrite"));
  Str Text, Choice;
  P->GetValue1AndChoice(Text, Choice);
  EXPECT_EQ(S(Choice), "Overwrite");
  EXPECT_EQ(S(P->LblMode->Caption()), "The product will be overwritten.");
  P->Show();
  Pump();
  Screenshot(P.Get(), "itemdialog_product");
  P->Hide();
  TItemDialogHolder G(CreateItemDialog(0x00002C19, 0, Str("Select the group(s) to assign to."),
                                       Str("IDI_QUESTION"), 3));
  G->Show();
  Pump();
  Screenshot(G.Get(), "itemdialog_group_selection");
  G->Hide();
  TItemDialogHolder V(CreateItemDialog(0x00003C24, 0, Str(), Str(), 3));
  V->Show();
  Pump();
  Screenshot(V.Get(), "itemdialog_version_comparisons");
  V->Hide();
}

// The path-mode box of a drop (files only, folders dropped, path mode
// fixed): every row stands within the grid's client area, above its
// scroll bar, and the option lists show each option whole.
TEST_F(ItemDialogTest, TheDropsPathModeBoxShowsAllItsOptions) {
  // The codes open row tables 16, 15 and 17, whose rows differ in number and height, so the layout
  // is measured for each one separately.
  for (uint32_t Code : {0x00002010u, 0x00001E0Fu, 0x00001E11u}) {
    SCOPED_TRACE(Code);
    TItemDialogHolder D(CreateItemDialog(
        Code, 0,
        Str("Select the path mode for the importing files.|nBecause the dragged selection "
            "contains one or more|nfolders, you can set here the related scanning options."),
        Str("ICON_DRAGNDROP"), 0));
    D->Show();
    Pump();
    char Name[64];
    std::snprintf(Name, sizeof Name, "itemdialog_drop_path_mode_%x", Code);
    Screenshot(D.Get(), Name);
    TDrawGrid* G = D->GridNewEditItem;
    int32_t Lists = 0;
    for (int32_t I = 0; I < G->ControlCount(); ++I) {
      TControl* C = G->Controls(I);
      if (!C->Visible()) continue;
      EXPECT_GE(C->Top(), 0) << typeid(*C).name();
      EXPECT_LE(C->Top() + C->Height(), G->ClientHeight()) << typeid(*C).name();
      auto* L = dynamic_cast<TGrid_ListBox_Flag*>(C);
      if (!L) continue;
      ++Lists;
      // The item rectangles come in the client coordinates of the list box, so an option is cut
      // off when its bottom lies below the client bottom. With a client height of 30 and rows of
      // 16, the second option would end at 32 and fail.
      RECT Client;
      GetClientRect(L->Handle(), &Client);
      const int32_t N = static_cast<int32_t>(SendMessageA(L->Handle(), LB_GETCOUNT, 0, 0));
      EXPECT_GE(N, 2);
      for (int32_t K = 0; K < N; ++K) {
        RECT Item{};
        SendMessageA(L->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(K),
                     reinterpret_cast<LPARAM>(&Item));
        EXPECT_LE(Item.bottom, Client.bottom) << "option " << K << " cut";
      }
    }
    // Guards against an empty pass: if no option list were found, the loop above would have
    // checked no options at all.
    EXPECT_GT(Lists, 0);
    D->Hide();
  }
}

TEST_F(ItemDialogTest, BuildHostAsksThroughTheDialogs) {
  // Fills the build engine's callbacks with functions that open these dialogs, so the engine can
  // ask for a product name without knowing the user interface.
  InstallItemDialogBuildAsks();
  ASSERT_TRUE(BuildHost.AskProductName);
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    EXPECT_EQ(S(D->Caption()), "Product caption");
    D->Value1 = Str("Named");
    D->UpdateOk();
    D->BtnOk->Click();
    return true;
  }});
  Str Name;
  EXPECT_TRUE(BuildHost.AskProductName(Name));
  EXPECT_EQ(S(Name), "Named");
  // BuildHost is global. The callbacks are taken out again so that a build in a later test doesn't
  // open a modal dialog that no script would answer.
  BuildHost.AskProductName = nullptr;
  BuildHost.AskBuildOptions = nullptr;
}

} // namespace
