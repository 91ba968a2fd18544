// The main form's text popups on a live edit: the items follow the
// selection and the clipboard, the variable and expression forms replace
// the selection, colour fields take "$" and six digits, and a GUID field
// gets a new registry-form GUID each time.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <string>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/grids/UZUD_181_Grids_Global_data.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_TextPopups.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Clipbrd.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/RichEdit.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Whether Text is a GUID in the registry form: 38 characters, braces,
// hexadecimal groups of 8, 4, 4, 4 and 12 joined by hyphens.
bool IsRegistryGuidText(const Str& Text) {
  const std::string_view T = Text.View();
  if (T.size() != 38 || T.front() != '{' || T.back() != '}') return false;
  for (size_t I = 1; I < 37; ++I) {
    const bool Hyphen = I == 9 || I == 14 || I == 19 || I == 24;
    if (Hyphen ? T[I] != '-' : !std::isxdigit(static_cast<unsigned char>(T[I]))) return false;
  }
  return true;
}

std::string S(const Str& T) {
  return std::string(T.View());
}

Str Ref(const std::string& Inner) {
  Str R;
  WrapInVariableDelimiters(Str(Inner.c_str()), R);
  return R;
}

class TextPopupsTest : public ::testing::Test {
public:
  TextPopupsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    Edit = new TEdit(F);
    Edit->SetParent(F);
    Edit->SetBounds(10, 10, 200, 21);
    Rich = new TRichEdit(F);
    Rich->SetParent(F);
    Rich->SetBounds(10, 40, 200, 60);
    Pump();
  }
  void TearDown() override {
    ResetTextPopupsHost();
    ControlServices.PopupControl = nullptr;
    CloseMainForm(F);
  }
  TPopupMenu* Menu(const char* Name) {
    auto* M = dynamic_cast<TPopupMenu*>(F->FindComponent(Str(Name)));
    EXPECT_NE(M, nullptr) << Name;
    return M;
  }
  TMenuItem* Item(const char* Name) {
    auto* I = dynamic_cast<TMenuItem*>(F->FindComponent(Str(Name)));
    EXPECT_NE(I, nullptr) << Name;
    return I;
  }
  // The menu opened on Target, as the control's context menu opens it.
  void Open(TPopupMenu* M, TControl* Target) {
    M->SetPopupComponent(Target);
    if (M->OnPopup) M->OnPopup(M);
  }
  void Click(const char* Name) {
    TMenuItem* I = Item(Name);
    if (I && I->OnClick) I->OnClick(I);
  }
  static void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }

  TWatchdog Dog;
  TFormMain* F = nullptr;
  TEdit* Edit = nullptr;
  TRichEdit* Rich = nullptr;
};

// The shown edit of Root whose popup is the named menu.
TCustomEdit* ShownEditWithMenu(TWinControl* Root, const char* Menu) {
  for (int32_t I = 0; I < Root->ControlCount(); ++I) {
    TControl* C = Root->Controls(I);
    if (!C->Showing()) continue;
    if (auto* E = dynamic_cast<TCustomEdit*>(C);
        E && E->PopupMenu() && E->PopupMenu()->Name == Str(Menu))
      return E;
    if (auto* W = dynamic_cast<TWinControl*>(C))
      if (TCustomEdit* E = ShownEditWithMenu(W, Menu)) return E;
  }
  return nullptr;
}

// A text file inserted from the popup of a text field on the system
// changes pages, as the author does it: a right click on the field (which
// need not have the focus), the item, the file dialog; the file's text
// goes in at the caret and into the project's row.
TEST_F(TextPopupsTest, InsertFileOnSystemChangesFieldsInsertsTheFileText) {
  const std::string File = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\insert_file_test.txt";
  std::ofstream(File, std::ios::binary) << "C:\\Tools;C:\\More tools";
  const struct {
    const char* Page;
    TMainStream_Info* Table;
    std::vector<std::pair<const char*, const char*>> Cells;
    const char* Field;
    const char* Menu;
    const char* Item;
    const char* Shot;
  } Cases[] = {
      {"Items to install;System changes;Special",
       &Info_SpecialSystemChanges,
       {{"@FLD@SysChgS1", "PATH"}, {"@FLD@SysChgS2", "C:\\Old"}},
       "@FLD@SysChgS2",
       "PUMemo",
       "Insert file",
       "insert_file_environment_value"},
      {"Items to install;System changes;Registry entries",
       &Info_Regs,
       {{"@FLD@RegKey", "HKEY_CURRENT_USER\\Software\\Test"},
        {"@FLD@RegValName", "Path"},
        {"@FLD@RegValType", "REG_SZ"},
        {"@FLD@RegValData", "C:\\Old"}},
       "@FLD@RegValData",
       "PU_Props_Reg_ValueDataFull",
       "Insert text file contents",
       "insert_file_registry_value"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Page);
    TMainStream_Info& Table = *C.Table;
    TMFldStream& T = *Table.Stream;
    BeginTableUpdate(Table);
    const int32_t R = T.AddRecord(nullptr);
    if (C.Table == &Info_SpecialSystemChanges) T.SetIntegerByName(Str("@FLD@TypeI"), R, 1);
    for (const auto& [Field, Value] : C.Cells) T.SetStringByName(Str(Field), R, Str(Value));
    EndTableUpdate(Table);
    ASSERT_TRUE(F->NavigateToPath(Str(C.Page)));
    Pump();
    SelectGridRows(*Table.Grid, R + 1, 1);
    UpdateViewFromGrid(Table, 0);
    Pump();
    TCustomEdit* Memo = ShownEditWithMenu(F, C.Menu);
    ASSERT_NE(Memo, nullptr) << "the value field with its text popup";
    EXPECT_EQ(S(Memo->Caption()), "C:\\Old");
    // The focus elsewhere: the popup's field is the target all the same.
    Edit->SetFocus();
    Pump();
    Memo->SetSel(0, 0);
    std::string Title;
    {
      TScriptService Script;
      Script.ExpectPopupChoice(C.Item);
      Script.ExpectOpen([&](TOpenDialog& D) {
        Title = S(D.Title);
        // As the system's dialog gives a single choice.
        D.Files.Clear();
        D.Files.Add(Str(File.c_str()));
        D.FileName = Str(File.c_str());
        return true;
      });
      RECT Rc;
      GetWindowRect(Memo->Handle(), &Rc);
      SendMessageA(Memo->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Memo->Handle()),
                   MAKELPARAM(Rc.left + 5, Rc.top + 5));
      Pump();
    }
    EXPECT_EQ(Title, "Open text file");
    EXPECT_EQ(S(Memo->Caption()), "C:\\Tools;C:\\More toolsC:\\Old");
    EXPECT_EQ(S(Edit->Caption()), "");
    // Stored once the field is left, as the author leaves it.
    Edit->SetFocus();
    Pump();
    EXPECT_EQ(S(T.GetStringByName(Str(C.Field), R)), "C:\\Tools;C:\\More toolsC:\\Old");
    EXPECT_TRUE(Screenshot(F, C.Shot));
  }
  DeleteFileA(File.c_str());
}

// Selection-bound items and Paste follow the target, on every popup with
// its own enabling, for an edit and a rich edit.
TEST_F(TextPopupsTest, ItemsFollowTheSelectionAndTheClipboard) {
  const struct {
    const char* Menu;
    std::vector<const char*> OnSelection;
    const char* Paste;
    bool RichTarget;
  } Cases[] = {
      {"PUMemo",
       {"PUMemoCut", "PUMemoCopy", "PUMemoDelete", "PUMemoFormatasvariable"},
       "PUMemoPaste",
       false},
      {"PUMemo_VarsFileRef",
       {"MI_MemoVFR_Cut", "MI_MemoVFR_Copy", "MI_MemoVFR_Delete", "MI_MemoVFR_FormatAsVariable"},
       "MI_MemoVFR_Paste",
       false},
      {"PUEditVars", {"PUEditFormatasvariable"}, "Paste2", false},
      {"PUEditVars_FunctionPlain",
       {"PUEditVars_FunctionPlain_Formatasvariable"},
       "PUEditVars_FunctionPlain_Paste",
       false},
      {"PURichEditMemo",
       {"PURichEditMemo_Cut", "PUFormatcharacter", "PUFormatasvariable"},
       "PURichEditMemo_Paste",
       true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Menu);
    TCustomEdit* T = C.RichTarget ? static_cast<TCustomEdit*>(Rich) : Edit;
    T->SetCaption("PATH and more");
    T->SetSel(0, 0);
    EmptyTheClipboard();
    Open(Menu(C.Menu), T);
    for (const char* N : C.OnSelection) EXPECT_FALSE(Item(N)->Enabled()) << N;
    EXPECT_FALSE(Item(C.Paste)->Enabled());
    T->SetSel(0, 4);
    ASSERT_TRUE(SetClipboardText(Str("clip")));
    Open(Menu(C.Menu), T);
    for (const char* N : C.OnSelection) EXPECT_TRUE(Item(N)->Enabled()) << N;
    EXPECT_TRUE(Item(C.Paste)->Enabled());
  }
}

// Generic and environment-string forms of the selection, in an edit and
// in a rich edit; the expression form, and a cancelled expression.
TEST_F(TextPopupsTest, FormatsReplaceTheSelection) {
  Edit->SetCaption("set PATH now");
  Edit->SetSel(4, 4);
  Open(Menu("PUMemo"), Edit);
  Click("PUMemoFormatasvariable_Generic");
  EXPECT_EQ(S(Edit->Caption()), "set " + S(Ref("PATH")) + " now");
  EXPECT_EQ(S(Ref("PATH")), "\xABPATH\xBB");

  Rich->SetCaption("line one\r\nPATH");
  Rich->SetSel(9, 4);
  Open(Menu("PURichEditMemo"), Rich);
  Click("PUFormatasvariable_Environmentstring");
  EXPECT_EQ(S(Rich->Caption()), "line one\r\n" + S(Ref(".\"%.PATH")));

  // Without a selection nothing is written.
  Edit->SetCaption("plain");
  Edit->SetSel(2, 0);
  Open(Menu("PUEditVars"), Edit);
  Click("PUEditFormatasvariable_Generic");
  EXPECT_EQ(S(Edit->Caption()), "plain");

  int Asked = 0;
  TextPopupsHost.AskExpression = [&](Str& X) {
    X = Str("1+2");
    return ++Asked == 2;
  };
  Edit->SetCaption("a b");
  Edit->SetSel(2, 1);
  Click("PUEditInsertExpression");
  EXPECT_EQ(S(Edit->Caption()), "a b");
  Click("PUEditInsertExpression");
  EXPECT_EQ(S(Edit->Caption()), "a " + S(Ref(".().1+2")));
  EXPECT_EQ(Asked, 2);

  // Cut, paste and select all reach the target.
  Edit->SetCaption("cut me");
  Edit->SetSel(0, 4);
  Click("Cut2");
  EXPECT_EQ(S(Edit->Caption()), "me");
  EXPECT_EQ(S(ClipboardText()), "cut ");
  Click("Selectall2");
  Click("Paste2");
  EXPECT_EQ(S(Edit->Caption()), "cut ");
}

// A colour field: Clear is offered only on a colour; the dialog starts at
// the written colour and leaves "$" and six hexadecimal digits.
TEST_F(TextPopupsTest, ColourPopupWritesDollarAndSixDigits) {
  Edit->SetCaption("");
  Open(Menu("PUColor"), Edit);
  EXPECT_FALSE(Item("MIClearColor")->Enabled());
  Edit->SetCaption("$0000FF");
  Open(Menu("PUColor"), Edit);
  EXPECT_TRUE(Item("MIClearColor")->Enabled());
  TScriptService Script;
  Script.ExpectColour([](TColorDialog& D) {
    EXPECT_EQ(D.Color, 0x0000FF);
    D.Color = 0x0A0B0C;
    return true;
  });
  Click("Pickcolor1");
  EXPECT_EQ(S(Edit->Caption()), "$0A0B0C");
  Script.ExpectColour([](TColorDialog&) { return false; });
  Click("Pickcolor1");
  EXPECT_EQ(S(Edit->Caption()), "$0A0B0C");
  Click("MIClearColor");
  EXPECT_TRUE(Edit->Caption().Empty());
}

// The GUID button's menu: each Generate stores a new GUID of the registry
// form (checked by a strict parser: 38 characters, braces, hexadecimal
// groups 8-4-4-4-12) under the field's key and shows it; Clear empties
// both. The settings grids find the menu under its grid name.
TEST_F(TextPopupsTest, GuidTwiceGivesTwoRegistryFormGuids) {
  EXPECT_EQ(FindGridPopupMenu(TGridPopupMenu::GuidMenu), Menu("PUGUID"));
  EXPECT_EQ(FindGridPopupMenu(TGridPopupMenu::VariablesMenu), Menu("PU_VarName"));
  TCellKeyBinding B;
  B.OnLoad = TGridLoadRoutine::LoadNeutralCaption;
  B.KeyRef = &GridName::keyProductGUID;
  B.SectionRef = &GridName::secGLOBAL;
  Edit->Tag = reinterpret_cast<intptr_t>(&B);
  std::string Seen[2];
  for (std::string& G : Seen) {
    Open(Menu("PUGUID"), Edit);
    Click("MIGUIDGenerate");
    G = S(ReadInfoTextNeutral(GridName::secGLOBAL, GridName::keyProductGUID));
    EXPECT_TRUE(IsRegistryGuidText(Str(G.c_str()))) << G;
    EXPECT_EQ(S(Edit->Caption()), G);
  }
  EXPECT_NE(Seen[0], Seen[1]);
  Click("MIGUIDClear");
  EXPECT_TRUE(ReadInfoTextNeutral(GridName::secGLOBAL, GridName::keyProductGUID).Empty());
  EXPECT_TRUE(Edit->Caption().Empty());
  Edit->Tag = 0;

  // The folder fragment's command writes into the field itself.
  Open(Menu("PUEdit_FolderFragment"), Edit);
  Click("MIEdit_FolderFrag_GUID");
  EXPECT_TRUE(IsRegistryGuidText(Edit->Caption())) << S(Edit->Caption());

  // The parser itself refuses near misses.
  for (const char* Bad :
       {"", "{00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-00000000000000",
        "{00000000-0000-0000-0000-00000000000G}", "{000000000-000-0000-0000-000000000000}",
        "(00000000-0000-0000-0000-000000000000)"})
    EXPECT_FALSE(IsRegistryGuidText(Str(Bad))) << Bad;
  EXPECT_TRUE(IsRegistryGuidText(Str("{0123abcd-ABCD-4ef0-89ab-0123456789AB}")));
}

} // namespace

namespace {

// The background button of a setting row: its dialog starts at the bound
// sub-key; OK stores the new value there, Cancel nothing.
TEST_F(TextPopupsTest, BackgroundButtonEditsItsSubKey) {
  ASSERT_TRUE(ControlServices.BackgroundImageClick);
  static const Str Section("PAGE_TEST"), Key("BK"), Sub("BACKGROUND");
  TCellKeyBinding B;
  B.KeyRef = &Key;
  B.SubKeyRef = &Sub;
  B.SectionRef = &Section;
  auto* Button = new TButton(F);
  Button->SetParent(F);
  Button->Tag = reinterpret_cast<intptr_t>(&B);
  SetInfoVisualSubKey(Section, Key, Sub, Str("old.bmp"));
  std::vector<std::string> Offered;
  bool Ok = false;
  TextPopupsHost.AskBackgroundImage = [&](Str& V) {
    Offered.push_back(S(V));
    V = Str("new.bmp");
    return Ok;
  };
  ControlServices.BackgroundImageClick(Button);
  EXPECT_EQ(S(GetInfoVisualSubKey(Section, Key, Sub)), "old.bmp");
  Ok = true;
  ControlServices.BackgroundImageClick(Button);
  EXPECT_EQ(S(GetInfoVisualSubKey(Section, Key, Sub)), "new.bmp");
  EXPECT_EQ(Offered, (std::vector<std::string>{"old.bmp", "old.bmp"}));
}

// The installer form's title background: its "Set" button opens the
// background colours dialog on the stored fill (colours and direction); the
// direction the user picks and the kept colours are stored back on Ok.
TEST_F(TextPopupsTest, TheBackgroundDialogEditsTheStoredFill) {
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;General and default")));
  Pump();
  // The title's settings open from the TITLE group's button.
  TGrid_Info* Info = GridInfoOf(F->Grid_Pages);
  ASSERT_TRUE(Info && Info->Model);
  TSpeedButton* Title = nullptr;
  for (int32_t K = 0; K < Info->Model->GroupCount; ++K)
    if (TObjsRowGroup* G = Info->Model->Groups[K]; G && G->Caption == Str("TITLE"))
      Title = dynamic_cast<TSpeedButton*>(LiveGridControl(G->SwitchButton));
  ASSERT_NE(Title, nullptr);
  Title->Click();
  Pump();
  // The "Set" button of the title's background, and the sub-key it edits.
  TControl* Set = nullptr;
  TCellKeyBinding* B = nullptr;
  int32_t Buttons = 0;
  for (int32_t I = 0; !Set && I < F->Grid_Pages->ControlCount(); ++I) {
    TControl* C = F->Grid_Pages->Controls(I);
    TCellKeyBinding* Bc = ControlKeyBinding(C);
    if (!Bc || Bc->OnStore != TGridStoreRoutine::StoreBackgroundButton) continue;
    ++Buttons;
    if (C->Visible()) {
      Set = C;
      B = Bc;
    }
  }
  ASSERT_NE(Set, nullptr) << Buttons << " background buttons, none shown";
  ASSERT_TRUE(B->SectionRef && B->KeyRef.Var && B->SubKeyRef.Var);
  const Str Section = *B->SectionRef, Name = *B->KeyRef.Var, Sub = *B->SubKeyRef.Var;
  TGradientSpec Old;
  Old.C1 = 0x0000FF;
  Old.C2 = 0x00FF00;
  Old.Dir = 1;
  Str Text;
  FormatGradientSpec(Old, Text);
  SetInfoVisualSubKey(Section, Name, Sub, Text);
  for (const bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "Ok" : "Cancel");
    std::string Shown;
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      TComboBox* Direction = nullptr;
      for (int32_t I = 0; !Direction && I < D->GridNewEditItem->ControlCount(); ++I)
        Direction = dynamic_cast<TComboBox*>(D->GridNewEditItem->Controls(I));
      if (!Direction) {
        D->BtnCancel->Click();
        return true;
      }
      Shown = S(Direction->Text());
      Direction->SetFocus();
      Key(VK_DOWN, 0, Direction);
      Pump();
      (Ok ? D->BtnOk : D->BtnCancel)->Click();
      return true;
    }});
    VclTest::Click(Set, 6, 6);
    Pump();
    EXPECT_TRUE(Script.Finished());
    EXPECT_EQ(Shown, "Horizontal");
    TGradientSpec Now;
    ParseGradientSpec(GetInfoVisualSubKey(Section, Name, Sub), Now);
    EXPECT_EQ(Now.C1, 0x0000FF);
    EXPECT_EQ(Now.C2, 0x00FF00);
    EXPECT_EQ(Now.Dir, Ok ? 0 : 1) << "Vertical on Ok";
  }
}

} // namespace
