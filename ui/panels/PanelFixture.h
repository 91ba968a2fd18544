// What the panel tests share on top of PanelTestUtil.h: text helpers, the
// posted edits and clicks the panels' editors are driven by, the project
// languages and the fixture base that opens and closes the panel services
// around a form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ProjectTestUtil.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

namespace PanelTest {

inline std::string S(const Str& V) {
  return std::string(V.View());
}

// Replaces an edit's whole text (empty clears it) by posted messages.
inline void Retype(TCustomEdit* Edit, const char* Text) {
  SendMessageA(Edit->Handle(), EM_SETSEL, 0, -1);
  PostMessageA(Edit->Handle(), WM_CLEAR, 0, 0);
  VclTest::Type(Text, Edit);
}

// A posted click on item Index of a list box.
inline void ClickItem(TListBox* List, int32_t Index) {
  RECT R{};
  SendMessageA(List->Handle(), LB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&R));
  VclTest::Click(List, R.left + 20, R.top + 3);
}

// The list's item is marked mixed (the selected rows disagree on it).
inline bool Mixed(TListBox* List, int32_t Index) {
  return !IsListItemUnflagged(List, Index);
}

using ProjectTest::AddProjectLanguages;

// Fresh panel services and installer texts around a form the test fills.
class PanelFormTest : public ::testing::Test {
protected:
  // The services opened and Form made at W x H (shown by ShowForm).
  void OpenForm(int32_t W, int32_t H) {
    VclTest::InitTests();
    OpenPanelServices();
    PrjInfoText = Str();
    Form = new TForm(Application);
    Form->SetBounds(20, 20, W, H);
  }
  void ShowForm() {
    Form->Show();
    VclTest::Pump();
  }
  void TearDown() override {
    ClosePanelServices(Form, VclTest::Pump);
    PrjInfoText = Str();
  }

  VclTest::TWatchdog Dog;
  TForm* Form = nullptr;
};

} // namespace PanelTest
