// The small dialogs a user opens from the builder's pages and menus show
// every control whole: inside the dialog's client area, clear of each
// other, every row of their grids without scrolling, and their texts
// uncovered.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/preferences/UZUD_181_PrefsWindow.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string Describe(TControl* C) {
  std::string N(C->Name.View());
  return (N.empty() ? std::string(typeid(*C).name()) : N);
}

bool Overlap(const RECT& A, const RECT& B) {
  return A.left < B.right && B.left < A.right && A.top < B.bottom && B.top < A.bottom;
}

// What a user would see cut or covered: a shown control reaching outside
// its parent's client area, two shown siblings on the same pixels (a paint
// box is a painted background, not a control over another), a property
// grid whose rows need more height than it shows, or a vertical scroll bar
// squashed below its arrows and thumb.
void LayoutFaults(TWinControl* Parent, std::vector<std::string>& Faults) {
  const RECT Client = Parent->ClientRect();
  std::vector<TControl*> Shown;
  for (int32_t I = 0; I < Parent->ControlCount(); ++I) {
    TControl* C = Parent->Controls(I);
    if (!C || !C->Visible() || C->Width() <= 0 || C->Height() <= 0) continue;
    const RECT R = C->BoundsRect();
    if (R.left < Client.left || R.top < Client.top || R.right > Client.right ||
        R.bottom > Client.bottom)
      Faults.push_back(Describe(C) + " outside " + Describe(Parent) + " (" +
                       std::to_string(R.left) + "," + std::to_string(R.top) + "," +
                       std::to_string(R.right) + "," + std::to_string(R.bottom) + " in " +
                       std::to_string(Client.right) + "x" + std::to_string(Client.bottom) + ")");
    if (!dynamic_cast<TPaintBox*>(C)) {
      for (TControl* O : Shown)
        if (Overlap(R, O->BoundsRect())) Faults.push_back(Describe(C) + " over " + Describe(O));
      Shown.push_back(C);
    }
    if (auto* W = dynamic_cast<TWinControl*>(C)) LayoutFaults(W, Faults);
  }
  if (auto* G = dynamic_cast<TDrawGrid*>(Parent); G && GridInfoOf(G)) {
    int32_t Rows = 0;
    for (int32_t R = 0; R < G->RowCount(); ++R)
      if (G->RowHeights(R) > 0) Rows += G->RowHeights(R) + G->GridLineWidth();
    // The line under the last row may fall outside.
    if (Rows - G->GridLineWidth() > G->ClientHeight())
      Faults.push_back(Describe(G) + " rows " + std::to_string(Rows) + " in " +
                       std::to_string(G->ClientHeight()));
  }
  if (auto* G = dynamic_cast<TDrawGrid*>(Parent);
      G && (GetWindowLongA(G->Handle(), GWL_STYLE) & WS_VSCROLL) &&
      G->ClientHeight() < 2 * GetSystemMetrics(SM_CYVSCROLL) + GetSystemMetrics(SM_CYVTHUMB))
    Faults.push_back(Describe(G) + " scroll bar squashed in " +
                     std::to_string(G->ClientHeight()));
}

std::vector<std::string> LayoutFaultsOf(TForm* Form) {
  std::vector<std::string> Faults;
  LayoutFaults(Form, Faults);
  return Faults;
}

// The first control of class T in Parent, at any depth.
template <class T> T* FindIn(TWinControl* Parent) {
  for (int32_t I = 0; I < Parent->ControlCount(); ++I) {
    if (auto* C = dynamic_cast<T*>(Parent->Controls(I))) return C;
    if (auto* W = dynamic_cast<TWinControl*>(Parent->Controls(I)))
      if (T* C = FindIn<T>(W)) return C;
  }
  return nullptr;
}

// The width of Text in the font of the window H.
int32_t TextWidthIn(HWND H, const std::string& Text) {
  HDC DC = GetDC(H);
  HGDIOBJ Old = SelectObject(DC, reinterpret_cast<HFONT>(SendMessageA(H, WM_GETFONT, 0, 0)));
  SIZE Ext{};
  GetTextExtentPoint32A(DC, Text.c_str(), static_cast<int>(Text.size()), &Ext);
  SelectObject(DC, Old);
  ReleaseDC(H, DC);
  return Ext.cx;
}

// The shown form with that caption.
TForm* ShownForm(const char* Caption) {
  for (int32_t I = 0; I < Screen->FormCount(); ++I)
    if (TForm* F = Screen->Forms(I); F && F->Visible() && F->Caption().View() == Caption)
      return F;
  return nullptr;
}

class SmallDialogsTest : public ::testing::Test {
public:
  SmallDialogsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    ASSERT_NE(F, nullptr);
    Pump();
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    CloseMainForm(F);
  }
  template <class T> T* Named(const char* Name) {
    return dynamic_cast<T*>(F->FindComponent(Str(Name)));
  }
  // Opens the dialog through Open, judges it as shown (and by Check),
  // screenshots it and closes it with Cancel (Esc).
  void Judge(const char* Caption, const char* Shot, const std::function<void()>& Open,
             const std::function<void(TForm*)>& Check = {}) {
    SCOPED_TRACE(Caption);
    bool Seen = false;
    TIdleScript Script({[&] {
      TForm* D = ShownForm(Caption);
      if (!D) return false;
      Seen = true;
      EXPECT_EQ(LayoutFaultsOf(D), std::vector<std::string>{});
      if (Check) Check(D);
      Screenshot(D, Shot);
      D->SetModalResult(mrCancel);
      return true;
    }});
    Open();
    Pump();
    EXPECT_TRUE(Seen) << "the dialog was shown";
  }

  TWatchdog Dog;
  TFormMain* F = nullptr;
};

} // namespace

// The sub-extensions tree's Add button on the uninstaller options page.
TEST_F(SmallDialogsTest, NewFileExtensionShowsItsRowsWhole) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Uninstaller options")));
  Pump();
  TGrid_SubExtensionsTree* Tree = nullptr;
  for (int32_t I = 0; I < F->Grid_Basics->ControlCount() && !Tree; ++I)
    Tree = dynamic_cast<TGrid_SubExtensionsTree*>(F->Grid_Basics->Controls(I));
  ASSERT_TRUE(Tree && Tree->BtnAdd);
  Judge("New file extension", "dialog_new_file_extension", [&] { Tree->BtnAdd->Click(); });
}

// The support libraries page's Add button.
TEST_F(SmallDialogsTest, SupportLibraryPathShowsItsRowsWhole) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options;Support libraries")));
  Pump();
  auto* Add = Named<TToolButton>("TBSupportDLLAdd");
  ASSERT_NE(Add, nullptr);
  Judge("Set support library path", "dialog_support_library_path", [&] { Add->Click(); });
}

// The files list's menu: Additional uninstall reference.
TEST_F(SmallDialogsTest, UninstallReferenceShowsItsRowsWhole) {
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  auto* Item = Named<TMenuItem>("MIFilesUninstallationreference");
  ASSERT_NE(Item, nullptr);
  Judge("Insert additional uninstall reference", "dialog_uninstall_reference",
        [&] { Item->Click(); });
}

// Tools > Preferences: every page of the tree shows its rows and the
// buttons whole.
TEST_F(SmallDialogsTest, PreferencesShowEveryPageWhole) {
  auto* Item = Named<TMenuItem>("MIPreferences");
  ASSERT_NE(Item, nullptr);
  bool Seen = false;
  TIdleScript Script({[&] {
    TFormPreferences* D = FormPreferences.Get();
    if (!D || !D->Visible()) return false;
    Seen = true;
    for (int32_t Page = 0; Page < 9; ++Page) {
      SCOPED_TRACE(Page);
      D->ShowPreferencePage(Page);
      Pump();
      EXPECT_EQ(LayoutFaultsOf(D), std::vector<std::string>{});
      if (Page == 0 || Page == 3)
        Screenshot(D, Page == 0 ? "dialog_preferences" : "dialog_preferences_filters");
    }
    D->SetModalResult(mrCancel);
    return true;
  }});
  Item->Click();
  Pump();
  EXPECT_TRUE(Seen);
}

// Import > Import links from folder, on the links page: the option under
// the folder tree shows its caption whole in the list's font.
TEST_F(SmallDialogsTest, ImportLinksShowsItsOptionWhole) {
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;System changes;Links")));
  Pump();
  auto* Item = Named<TMenuItem>("TBLinks_ImportFromFolder");
  ASSERT_NE(Item, nullptr);
  Judge(
      "Import from folder", "dialog_import_links", [&] { Item->Click(); },
      [](TForm* D) {
        auto* L = FindIn<TGrid_ListBox_Flag>(D);
        ASSERT_NE(L, nullptr);
        ASSERT_EQ(L->Items().Count(), 1);
        const std::string Line(L->Items()[0].View());
        const std::string Caption = Line.substr(0, Line.find('\x02'));
        EXPECT_EQ(Caption, "Import only the shortcuts linked to the listed files");
        EXPECT_LE(L->TextIndent + TextWidthIn(L->Handle(), Caption), L->ClientWidth());
      });
}

// A group's "Installation order" on the types and groups tree: the number
// field opens with its number selected, so the caret stands after the
// number instead of on its first stroke, and a typed number replaces it.
TEST_F(SmallDialogsTest, InstallOrderOpensWithItsNumberSelected) {
  TMFldStream& G = *Info_Groups.Stream;
  const int32_t Row = G.AppendRecord(nullptr);
  G.SetStringByName(Str("Name"), Row, Str("Core"));
  G.SetIntegerByName(Str("@FLD@InstIx"), Row, 7);
  SyncGroupColumns();
  F->RefreshTypesGroupsTree();
  Pump();
  TTreeNTNode* Core = nullptr;
  for (TTreeNTNode* N = F->Tree_Types_Groups->Items()->GetFirstNode(); N && !Core;
       N = N->GetNext())
    if (N->Text().View().substr(0, 4) == "Core") Core = N;
  ASSERT_NE(Core, nullptr);
  F->Tree_Types_Groups->SetSelected(Core);
  Pump();
  bool Seen = false;
  TIdleScript Script({[&] {
    auto* D = dynamic_cast<TFormNewEditItem*>(ShownForm("Change item installation order"));
    if (!D) return false;
    Seen = true;
    EXPECT_EQ(LayoutFaultsOf(D), std::vector<std::string>{});
    auto* Spin = FindIn<TSpinEdit>(D);
    EXPECT_NE(Spin, nullptr);
    if (Spin) {
      HWND E = Spin->Handle();
      EXPECT_EQ(GetFocus(), E);
      EXPECT_EQ(std::string(Spin->Caption().View()), "7");
      const int32_t Left = static_cast<int16_t>(LOWORD(SendMessageA(E, EM_POSFROMCHAR, 0, 0)));
      const int32_t Right = Left + TextWidthIn(E, "7");
      POINT Caret{};
      GetCaretPos(&Caret);
      EXPECT_TRUE(Caret.x < Left || Caret.x >= Right)
          << "the caret at " << Caret.x << " covers the number at " << Left << ".." << Right;
      Screenshot(D, "dialog_install_order");
      Type("12", Spin);
    }
    D->BtnOk->Click();
    return true;
  }});
  F->MI_Groups_InstallationOrder->Click();
  Pump();
  EXPECT_TRUE(Seen);
  EXPECT_EQ(G.GetIntegerByName(Str("@FLD@InstIx"), Row), 12);
}
