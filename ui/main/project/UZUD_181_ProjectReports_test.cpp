// The project reports of the Tools menu on the builder started as the
// program starts it, each in its own dialog: the modules the files
// import, the in-process servers and the shared libraries, whose marks
// the dialogs store into the files' install modes.
#include <gtest/gtest.h>

#include <string>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_ProjectReports.h"
#include "ui/panels/UZUD_181_ItemDialog.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

class ProjectReportsTest : public ::testing::Test {
public:
  ProjectReportsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    CloseMainForm(F);
  }
  // A row of the files list: its output name, folder, file flags and
  // imported modules.
  static int32_t AddFile(const char* Out, int32_t Flags, const char* Imports = "") {
    TMFldStream& T = *Info_Files.Stream;
    const int32_t R = T.AppendRecord(nullptr);
    T.SetStringByName(Str("@FLD@FileOut"), R, Str(Out));
    T.SetStringByName(Str("@FLD@FileDir"), R, Str("C:\\Product"));
    T.SetIntegerByName(Str("@FLD@FileInFlags"), R, Flags);
    T.SetIntegerByName(Str("@FLD@IMINT"), R, 3);
    T.SetStringByName(Str("@FLD@FileImpNames"), R, Str(Imports));
    return R;
  }
  // The report's dialog as the user sees it: Look runs on it, then Ok.
  void OnDialog(const std::function<void(TFormNewEditItem*)>& Look) {
    Seen = false;
    // One script at a time: a script gone takes the idle handler with it.
    Script.reset();
    Script = std::make_unique<TIdleScript>(std::vector<std::function<bool()>>{[this, Look] {
      auto* D = dynamic_cast<TFormNewEditItem*>(Screen->ActiveForm());
      if (!D || !D->Visible()) return false;
      Seen = true;
      Pump();
      Look(D);
      D->BtnOk->Click();
      return true;
    }});
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
  bool Seen = false;
  std::unique_ptr<TIdleScript> Script;
};

void ForEachChild(TWinControl* W, const std::function<void(TControl*)>& Do) {
  for (int32_t I = 0; I < W->ControlCount(); ++I) {
    TControl* C = W->Controls(I);
    Do(C);
    if (auto* WC = dynamic_cast<TWinControl*>(C)) ForEachChild(WC, Do);
  }
}

// No cell of the dialog is a plain panel naming a class it stands in for.
void ExpectNoStandIns(TFormNewEditItem* D) {
  ForEachChild(D, [](TControl* C) {
    if (auto* P = dynamic_cast<TPanel*>(C); P && P->Visible()) {
      EXPECT_NE(std::string(P->Caption().View()).substr(0, 2), "(T") << P->Caption().c_str();
    }
  });
}

TEST_F(ProjectReportsTest, EachReportShowsItsDialogAndTheServersMarksReachTheFiles) {
  // Two servers and a library without the export; one file imports
  // another listed file.
  const int32_t A = AddFile("first.ocx", 1 | 2);
  const int32_t B = AddFile("second.dll", 1 | 2, "first.ocx\x02KERNEL32.dll");
  AddFile("plain.dll", 2);
  // Every report is on in the menu.
  for (TMenuItem* I : {F->MIImportedModules, F->MIInProcserversList, F->MISharedDLLsList})
    EXPECT_TRUE(I->Enabled()) << I->Caption().c_str();
  Str Names;
  std::vector<std::string> Shown;
  OnDialog([&](TFormNewEditItem* D) {
    Names = D->GetValue1();
    if (auto* L = dynamic_cast<TListBox*>(D->GetCellControl(ImportedNamesListId)))
      for (int32_t I = 0; I < L->Items().Count(); ++I) Shown.emplace_back(L->Items()[I].View());
    ExpectNoStandIns(D);
  });
  F->MIImportedModules->Click();
  EXPECT_TRUE(Seen);
  EXPECT_EQ(std::string(Names.View()), "first.ocx\x03ICON_FILES_1212\r\nKERNEL32.dll");
  EXPECT_EQ(Shown, (std::vector<std::string>{"first.ocx", "KERNEL32.dll"}));
  // The servers' dialog lists the two servers; the first one marked.
  int32_t Listed = 0;
  OnDialog([&](TFormNewEditItem* D) {
    auto* L = dynamic_cast<TGrid_SpecialFilesInstModeList*>(D->GetCellControl(64));
    ASSERT_NE(L, nullptr);
    Listed = L->Items().Count();
    L->SetSelected(0, true);
    L->SetSelected(1, false);
    ExpectNoStandIns(D);
    // The help header explains the list from its chapter.
    THlpHeader_Memo* Header = nullptr;
    ForEachChild(D, [&](TControl* C) {
      if (auto* M = dynamic_cast<THlpHeader_Memo*>(C)) Header = M;
    });
    ASSERT_NE(Header, nullptr);
    EXPECT_EQ(Header->CurrentKey, "DLG_INPROCSERVERLIST");
    Screenshot(D, "inproc_servers_report");
  });
  F->MIInProcserversList->Click();
  EXPECT_TRUE(Seen);
  EXPECT_EQ(Listed, 2);
  TMFldStream& T = *Info_Files.Stream;
  EXPECT_EQ(T.GetIntegerByName(Str("@FLD@IMINT"), A), 3 | 0x4000);
  EXPECT_EQ(T.GetIntegerByName(Str("@FLD@IMINT"), B), 3);
  // The libraries' dialog lists every DLL and OCX.
  OnDialog([&](TFormNewEditItem* D) {
    auto* L = dynamic_cast<TGrid_SpecialFilesInstModeList*>(D->GetCellControl(128));
    ASSERT_NE(L, nullptr);
    Listed = L->Items().Count();
  });
  F->MISharedDLLsList->Click();
  EXPECT_EQ(Listed, 3);
  // Without such files each report says so.
  T.Clear();
  Script.reset();
  {
    TScriptService S;
    S.ExpectMessageDialog("In-Proc servers", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(std::string(Text.View()), "No In-Proc servers listed.");
      return 1;
    });
    S.ExpectMessageDialog("Shared DLLs", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(std::string(Text.View()), "No DLLs listed.");
      return 1;
    });
    F->MIInProcserversList->Click();
    F->MISharedDLLsList->Click();
  }
}

} // namespace
