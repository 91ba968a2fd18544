// On the real main form: items made one by one through their dialogs (the
// dialog answered by a seam, or by keys for the real one), the uninstaller
// shortcut, shortcuts for selected files, the id helpers and the go-to
// commands between bound items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/items/UZUD_181_NewItems.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

std::string Ref(const char* Name) {
  return S(VarOpenDelimiter) + Name + S(VarCloseDelimiter);
}

class NewItemsTest : public ::testing::Test {
public:
  NewItemsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm([] { ResetNewItemsHost(); });
    NewItemsHost.AskNewItem = [this](int32_t Kind, const Str& Caption, uint32_t Flags) {
      Dialogs.push_back({Kind, S(Caption), Flags});
      if (Fill) Fill(*EditTable.Stream);
      return DialogOk;
    };
    NewItemsHost.ConfirmTargetPackage = [this] {
      ++PackageQuestions;
      ControlServices.CurrentPackageChoice = PackageAnswer;
      return PackageOk;
    };
    NewItemsHost.AskFolder = [this](Str& Path, TMainStream_Info*, TMainStream_Info*, const Str&,
                                    const Str& Message, const Str&) {
      FolderMessages.push_back(S(Message));
      Path = Str(FolderAnswer.c_str());
      return !FolderAnswer.empty() || FolderOkWhenEmpty;
    };
    NewItemsHost.Warn = [this](const Str& Caption, const Str& Text) {
      Warnings.push_back(S(Caption) + "|" + S(Text));
    };
    NewItemsHost.ShowRow = [this](int32_t Kind, int32_t Row) { Shown.push_back({Kind, Row}); };
    // A registry value goes under one of the project's keys.
    AddTableRow(Info_RegsFolders, {{"Value", "<@HKLMSW>\\Vendor"}});
  }
  void TearDown() override {
    // The lists' shown folders outlive the form: the next test starts
    // without them.
    for (const int32_t K : {ilLinks, ilRegs, ilExecutions}) {
      F->SetFolderFilterOn(K, false);
      SetListFolderFilter(*ItemListTable(K), 0, Str(), 0, 0);
    }
    CloseMainForm(F);
    ResetNewItemsHost();
    ResetItemChangeHost();
  }

  static int32_t AddFile(const char* Dir, const char* Out) {
    TMFldStream& T = *Info_Files.Stream;
    const int32_t R = T.AddRecord(nullptr);
    T.SetStringByName(Str("@FLD@FileDir"), R, Str(Dir));
    T.SetStringByName(Str("@FLD@FileOut"), R, Str(Out));
    return R;
  }
  static int32_t AddRow(TMainStream_Info& T, const char* Field, const char* Text) {
    const int32_t R = T.Stream->AddRecord(nullptr);
    T.Stream->SetStringByName(Str(Field), R, Str(Text));
    return R;
  }
  static std::string Text(TMainStream_Info& T, const char* Field, int32_t Row) {
    return S(T.Stream->GetStringByName(Str(Field), Row));
  }
  static int32_t Int(TMainStream_Info& T, const char* Field, int32_t Row) {
    return T.Stream->GetIntegerByName(Str(Field), Row);
  }
  // Makes Row the grid's current (and only selected) row.
  static void Current(TMainStream_Info& T, int32_t First, int32_t Last = -1) {
    if (T.Grid) T.Grid->SetCurrentCell(T.Grid->Col(), First + T.HeaderRows);
    SelectTableRows(T, First, Last < 0 ? First : Last, 0);
    RestoreGridSelection(T, 0);
  }

  struct TDialog {
    int32_t Kind;
    std::string Caption;
    uint32_t Flags;
  };
  TWatchdog Dog;
  TFormMain* F = nullptr;
  std::vector<TDialog> Dialogs;
  std::function<void(TMFldStream&)> Fill;
  bool DialogOk = true, PackageOk = true;
  int32_t PackageAnswer = 1, PackageQuestions = 0;
  std::string FolderAnswer;
  bool FolderOkWhenEmpty = false; // Ok pressed on an empty choice
  std::vector<std::string> FolderMessages, Warnings;
  std::vector<std::pair<int32_t, int32_t>> Shown;
};

// Each kind: its dialog's caption, Cancel in the dialog or in the package
// question leaves the list as it was, Ok appends one row with the package
// choice and the kind's own columns; "Insert" puts it before the current
// row, and with no rows it appends.
TEST_F(NewItemsTest, EachKindIsMadeThroughItsDialogAndCancelChangesNothing) {
  struct TCase {
    int32_t Kind;
    const char* Caption;
    const char* Field; // a column the dialog fills
  };
  const TCase Cases[] = {
      {ilLinks, "New link", "@FLD@Caption"},
      {ilRegs, "New registry value", "@FLD@RegValName"},
      {ilExecutions, "Insert new command", "@FLD@ExecPath"},
      {ilIniEntries, "Insert new 'Ini file' entry", "@FLD@INISec"},
  };
  // No folder or key shown, none given in the dialog: it is asked for.
  FolderAnswer = "Dest";
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Caption);
    TMainStream_Info& T = *ItemListTable(C.Kind);
    ASSERT_GE(T.Stream->FieldIndexByName(Str(C.Field)), 0);
    // With no rows, "Insert" appends.
    Dialogs.clear();
    Fill = [&](TMFldStream& E) { E.SetStringByName(Str(C.Field), 0, Str("first")); };
    PackageAnswer = 2;
    EXPECT_EQ(CreateNewItem(C.Kind, InsertionDataRow(T)), 0);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, C.Kind);
    EXPECT_EQ(Dialogs[0].Caption, C.Caption);
    ASSERT_EQ(T.Stream->RowCount(), 1);
    EXPECT_EQ(Text(T, C.Field, 0), "first");
    EXPECT_EQ(Int(T, "@FLD@3264", 0), 2);
    if (C.Kind == ilLinks || C.Kind == ilRegs) {
      EXPECT_EQ(Text(T, C.Kind == ilLinks ? "@FLD@FileDir" : "@FLD@RegKey", 0), "Dest");
    }

    // Cancelled in the dialog, then in the package question: no row.
    DialogOk = false;
    EXPECT_EQ(CreateNewItem(C.Kind, -1), -1);
    DialogOk = true;
    PackageOk = false;
    EXPECT_EQ(CreateNewItem(C.Kind, -1), -1);
    PackageOk = true;
    EXPECT_EQ(T.Stream->RowCount(), 1);
    EXPECT_EQ(EditTable.Stream, nullptr) << "the edit record is discarded";

    // Inserted before the current row.
    Fill = [&](TMFldStream& E) { E.SetStringByName(Str(C.Field), 0, Str("second")); };
    PackageAnswer = 1;
    Current(T, 0);
    const int32_t Row = CreateNewItem(C.Kind, InsertionDataRow(T));
    EXPECT_EQ(Row, 0);
    // The grid stands on the new row.
    Fill = [&](TMFldStream& E) { E.SetStringByName(Str(C.Field), 0, Str("third")); };
    Current(T, 1);
    EXPECT_EQ(CreateNewItem(C.Kind, -1), 2);
    UpdateViewFromGrid(T, 0);
    EXPECT_EQ(T.Views[0].DataRow, 2);
    EXPECT_EQ(T.Grid->Row(), 2 + T.HeaderRows);
    T.Stream->DeleteRow(2);
    ASSERT_EQ(T.Stream->RowCount(), 2);
    EXPECT_EQ(Text(T, C.Field, 0), "second");
    EXPECT_EQ(Text(T, C.Field, 1), "first");
    EXPECT_EQ(Int(T, "@FLD@3264", 0), 1);
    if (C.Kind != ilExecutions) { // executions have a time, no install mode
      EXPECT_EQ(Int(T, "@FLD@IMINT", 0), 3);
    }
    if (C.Kind == ilLinks) {
      EXPECT_EQ(Int(T, "@FLD@ShowModeInt", 0), 1);
      EXPECT_EQ(Text(T, "@FLD@ShowMode", 0), "Normal");
      // Each link its own caption id (the edit's end hands no id out twice).
      EXPECT_GT(GetRowId(T, 2, 0), 0);
      EXPECT_GT(GetRowId(T, 2, 1), 0);
      EXPECT_NE(GetRowId(T, 2, 0), GetRowId(T, 2, 1));
    }
    if (C.Kind == ilExecutions) {
      EXPECT_EQ(Int(T, "@FLD@ExecTimeI", 0), 1);
      EXPECT_FALSE(Text(T, "@FLD@ExecTimeS", 0).empty());
    }
    if (C.Kind == ilIniEntries) {
      EXPECT_GT(GetRowId(T, 3, 0), 0);
      EXPECT_NE(GetRowId(T, 3, 0), GetRowId(T, 3, 1));
    }
  }
}

// The links and registry pages: a shown folder or key is where the item
// goes (the dialog does not ask); without one the dialog asks (0x800). A
// link whose target is a listed file is bound to it and takes its groups
// and package; any other stays unbound with the dialog's groups.
TEST_F(NewItemsTest, ShownFolderAndBindingToAListedFile) {
  const int32_t File = AddFile("C:\\App", "Tool.exe");
  Info_Files.Stream->SetIntegerByName(Str("@FLD@3264"), File, 2);
  const std::string Out = Text(Info_Files, "@FLD@FullOutPath", File);
  ASSERT_FALSE(Out.empty());

  struct TCase {
    const char* Name;
    const char* Folder; // shown, or "" none
    std::string Target;
    bool Bound;
  };
  std::string Upper = Out;
  for (char& C : Upper) C = static_cast<char>(toupper(static_cast<unsigned char>(C)));
  const TCase Cases[] = {
      {"no folder shown, free target", "", "C:\\Elsewhere\\x.exe", false},
      {"folder shown, listed file", "Menu", Out, true},
      {"listed file, letter case aside", "Menu", Upper, true},
  };
  int32_t Id = 0;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    F->SetFolderFilterOn(ilLinks, C.Folder[0] != 0);
    if (C.Folder[0]) SetListFolderFilter(Info_Links, 0, Str(C.Folder), 0, 0);
    Dialogs.clear();
    Fill = [&](TMFldStream& E) {
      E.SetStringByName(Str("@FLD@LinkLinked"), 0, Str(C.Target.c_str()));
      E.SetStringByName(Str("@FLD@FileDir"), 0, Str("Asked"));
      E.SetStringByName(Str("@FLD@Caption"), 0, Str(C.Name));
      E.SetIntegerByName(Str("@FLD@3264"), 0, 1);
    };
    const int32_t Row = CreateNewItem(ilLinks, -1);
    ASSERT_GE(Row, 0);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Flags & 0x800, C.Folder[0] ? 0u : 0x800u);
    EXPECT_EQ(Text(Info_Links, "@FLD@FileDir", Row), C.Folder[0] ? C.Folder : "Asked");
    const int32_t LinkId = Int(Info_Links, "@FLD@FileLinkId", Row);
    if (!C.Bound) {
      EXPECT_EQ(LinkId, 0);
      EXPECT_EQ(Int(Info_Links, "@FLD@3264", Row), 1);
      continue;
    }
    EXPECT_GT(LinkId, 0);
    EXPECT_EQ(Int(Info_Files, "@FLD@FileLinkId", File), LinkId);
    if (Id) {
      EXPECT_EQ(LinkId, Id) << "one id per file";
    }
    Id = LinkId;
    EXPECT_EQ(Int(Info_Links, "@FLD@3264", Row), 2);
  }
  // No folder shown or given, and the folder question cancelled: no link.
  F->SetFolderFilterOn(ilLinks, false);
  FolderAnswer.clear();
  FolderMessages.clear();
  const int32_t Links = Info_Links.Stream->RowCount();
  Fill = nullptr;
  EXPECT_EQ(CreateNewItem(ilLinks, -1), -1);
  EXPECT_EQ(FolderMessages, std::vector<std::string>{"Select the shortcut destination folder"});
  EXPECT_EQ(Info_Links.Stream->RowCount(), Links);

  // What the dialog chose (window mode, install mode) stays.
  FolderAnswer = "Menu";
  Fill = [](TMFldStream& E) {
    E.SetIntegerByName(Str("@FLD@ShowModeInt"), 0, 3);
    E.SetStringByName(Str("@FLD@ShowMode"), 0, Str("Maximized"));
    E.SetIntegerByName(Str("@FLD@IMINT"), 0, 1);
  };
  const int32_t Chosen = CreateNewItem(ilLinks, -1);
  ASSERT_GE(Chosen, 0);
  EXPECT_EQ(Int(Info_Links, "@FLD@ShowModeInt", Chosen), 3);
  EXPECT_EQ(Text(Info_Links, "@FLD@ShowMode", Chosen), "Maximized");
  EXPECT_EQ(Int(Info_Links, "@FLD@IMINT", Chosen), 1);

  // The links' counter agrees with the file's: a new link id is past it.
  EXPECT_GT(NewTableId(Info_Links, 1), Id);

  // The registry page's shown key.
  F->SetFolderFilterOn(ilRegs, true);
  SetListFolderFilter(Info_Regs, 0, Str((Ref("@HKLMSW") + "\\App").c_str()), 0, 0);
  Dialogs.clear();
  Fill = [](TMFldStream& E) { E.SetStringByName(Str("@FLD@RegValName"), 0, Str("Path")); };
  const int32_t Reg = CreateNewItem(ilRegs, -1);
  ASSERT_GE(Reg, 0);
  EXPECT_EQ(Dialogs[0].Flags & 0x800, 0u);
  EXPECT_EQ(Text(Info_Regs, "@FLD@RegKey", Reg), Ref("@HKLMSW") + "\\App");
}

// A registry value whose key and name are listed already (variables
// expanded, letter case aside as the registry compares) overwrites that
// row after a warning; another name makes a new row.
TEST_F(NewItemsTest, RegistryValueAlreadyListedIsOverwritten) {
  const int32_t Old = AddRow(Info_Regs, "@FLD@RegKey", (Ref("@HKLMSW") + "\\App").c_str());
  Info_Regs.Stream->SetStringByName(Str("@FLD@RegValName"), Old, Str("Path"));
  Info_Regs.Stream->SetStringByName(Str("@FLD@RegValData"), Old, Str("old"));
  struct TCase {
    const char* Key;
    const char* Name;
    bool Duplicate;
  };
  const TCase Cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software\\App", "Path", true},
      {"hkey_local_machine\\SOFTWARE\\app", "PATH", true},
      {"HKEY_LOCAL_MACHINE\\Software\\App", "Other", false},
      {"HKEY_LOCAL_MACHINE\\Software\\Apple", "Path", false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Key) + " " + C.Name);
    const int32_t Before = Info_Regs.Stream->RowCount();
    Warnings.clear();
    Fill = [&](TMFldStream& E) {
      E.SetStringByName(Str("@FLD@RegKey"), 0, Str(C.Key));
      E.SetStringByName(Str("@FLD@RegValName"), 0, Str(C.Name));
      E.SetStringByName(Str("@FLD@RegValData"), 0, Str(C.Key));
    };
    const int32_t Row = CreateNewItem(ilRegs, -1);
    if (C.Duplicate) {
      EXPECT_EQ(Row, Old);
      EXPECT_EQ(Info_Regs.Stream->RowCount(), Before);
      ASSERT_EQ(Warnings.size(), 1u);
      EXPECT_EQ(Warnings[0], "Error!|The specified register entry is already present!|n");
      EXPECT_EQ(Text(Info_Regs, "@FLD@RegValData", Old), C.Key);
    } else {
      EXPECT_EQ(Info_Regs.Stream->RowCount(), Before + 1);
      EXPECT_TRUE(Warnings.empty());
    }
  }
}

// Items > "New registry value...": without a registry key in the project
// there is nothing to choose, which the user is told, and nothing is made;
// a value whose key choice is cancelled or left empty leaves neither a row
// nor the data text the dialog stored for it.
TEST_F(NewItemsTest, ARegistryValueWithoutAKeyLeavesNothingBehind) {
  auto* Menu = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MM_NewRegistryValue")));
  ASSERT_TRUE(Menu);
  // What the dialog does with the value's data: a text under the record's id.
  Fill = [](TMFldStream&) {
    SetRowLinkedText(EditTable, 3, 0, Str("ui-value-42"), Str());
    EXPECT_NE(PrjInfoText.View().find("ui-value-42"), std::string_view::npos);
  };
  NewItemsHost.Warn = nullptr; // the real box, answered by the script
  {
    SCOPED_TRACE("no registry key");
    Info_RegsFolders.Stream->Clear();
    TScriptService Service;
    Service.ExpectMessageDialog("New registry value", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(Text.View().find("no registry keys"), std::string_view::npos) << Text.c_str();
      return 1;
    });
    Menu->Click();
    Pump();
    EXPECT_TRUE(Dialogs.empty()) << "no dialog to fill in for nothing";
  }
  AddTableRow(Info_RegsFolders, {{"Value", "<@HKLMSW>\\Vendor"}});
  for (const char* Answer : {"", "cancel"}) {
    SCOPED_TRACE(*Answer ? "key choice cancelled" : "no key chosen");
    Dialogs.clear();
    FolderAnswer = "";
    FolderOkWhenEmpty = *Answer == 0;
    Menu->Click();
    Pump();
    EXPECT_EQ(Dialogs.size(), 1u);
    ASSERT_EQ(FolderMessages.size(), 1u);
    EXPECT_EQ(FolderMessages.back(), "Select the registry key");
    FolderMessages.clear();
  }
  FolderOkWhenEmpty = false;
  EXPECT_EQ(Info_Regs.Stream->RowCount(), 0);
  EXPECT_EQ(PrjInfoText.View().find("ui-value-42"), std::string_view::npos)
      << "no text left behind";
  EXPECT_EQ(PrjInfoText.View().find("DATA\x14"), std::string_view::npos) << "no key left behind";
  // With a key chosen the value and its text are made.
  FolderAnswer = "<@HKLMSW>\\Vendor";
  Menu->Click();
  Pump();
  ASSERT_EQ(Info_Regs.Stream->RowCount(), 1);
  Str Data;
  GetRowLinkedText(Info_Regs, 3, 0, Data, Str());
  EXPECT_EQ(S(Data), "ui-value-42");
}

// Executions: the time comes from the list's filter (255 -> 1, 65280 ->
// 512); times beside a file (0x6060) take only executions bound to a
// listed file, chosen in the dialog or given by the filter's file.
TEST_F(NewItemsTest, ExecutionTimeFromTheFilterAndLinkedTimes) {
  TFilterInfo& Filter = Info_Executions.Views[0].Filter;
  // No file listed: the linked time refuses before any dialog.
  F->SetFolderFilterOn(ilExecutions, true);
  SetListFolderFilter(Info_Executions, 0, Str("After install"), 0x20, 0);
  Filter.FolderValue = 0x20;
  EXPECT_EQ(CreateNewItem(ilExecutions, -1), -1);
  EXPECT_TRUE(Dialogs.empty());
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_NE(Warnings[0].find("can contain just linked executions"), std::string::npos);

  AddFile("C:\\App", "a.exe");
  const int32_t File = AddFile("C:\\App", "b.exe");
  Info_Files.Stream->SetIntegerByName(Str("@FLD@3264"), File, 3);
  const std::string Out = Text(Info_Files, "@FLD@FullOutPath", File);

  struct TCase {
    const char* Name;
    int32_t FilterTime; // 0: no filter
    bool FilterFile;
    std::string Chosen; // the folder dialog's answer ("" cancels)
    int32_t Time;       // -1: nothing made
    bool Warned;
  };
  const TCase Cases[] = {
      {"no filter", 0, false, "", 1, false},
      {"all before", 255, false, "", 1, false},
      {"all after", 65280, false, "", 512, false},
      {"linked, chosen file", 0x20, false, Out, 0x20, false},
      {"linked, file given by the filter", 0x40, true, "", 0x40, false},
      {"linked, choice cancelled", 0x20, false, "", -1, false},
      {"linked, choice is no listed file", 0x20, false, "C:\\nothing.exe", -1, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const int32_t FileId = C.FilterFile ? EnsureRowId(Info_Files, 4, File) : 0;
    F->SetFolderFilterOn(ilExecutions, C.FilterTime != 0);
    if (C.FilterTime) {
      SetListFolderFilter(Info_Executions, 0, Str(C.Name), C.FilterTime, FileId);
      Filter.FolderValue = C.FilterTime;
      Filter.SecondValue = FileId;
    }
    FolderAnswer = C.Chosen;
    Warnings.clear();
    PackageQuestions = 0;
    const int32_t Before = Info_Executions.Stream->RowCount();
    const int32_t Row = CreateNewItem(ilExecutions, -1);
    EXPECT_EQ(Warnings.size(), C.Warned ? 1u : 0u);
    if (C.Time < 0) {
      EXPECT_EQ(Row, -1);
      EXPECT_EQ(Info_Executions.Stream->RowCount(), Before);
      continue;
    }
    ASSERT_GE(Row, 0);
    EXPECT_EQ(Int(Info_Executions, "@FLD@ExecTimeI", Row), C.Time);
    const bool Linked = (C.Time & 0x6060) != 0;
    EXPECT_EQ(PackageQuestions, Linked ? 0 : 1);
    if (!Linked) continue;
    const int32_t Id = Int(Info_Files, "@FLD@FileExecId", File);
    EXPECT_GT(Id, 0);
    EXPECT_EQ(Int(Info_Executions, "@FLD@FileExecId", Row), Id);
    EXPECT_EQ(Text(Info_Executions, "@FLD@LinkLinked", Row), Out);
    EXPECT_EQ(Int(Info_Executions, "@FLD@3264", Row), 3);
    EXPECT_GT(NewTableId(Info_Executions, 4), Id);
  }
}

// The uninstaller's shortcut: its fixed fields in the chosen folder, in
// both packages; no folder chosen, no shortcut.
TEST_F(NewItemsTest, UninstallerShortcut) {
  PackageAnswer = 1;
  EXPECT_EQ(CreateUninstallerShortcut(-1), -1);
  EXPECT_EQ(Info_Links.Stream->RowCount(), 0);
  AddRow(Info_Links, "@FLD@Caption", "other");
  FolderAnswer = "Programs\\App";
  const int32_t Row = CreateUninstallerShortcut(0);
  ASSERT_EQ(Row, 0);
  EXPECT_EQ(FolderMessages.back(), "Select the shortcut destination folder");
  EXPECT_EQ(Text(Info_Links, "@FLD@Caption", 0), "Uninstall " + Ref("@PRODUCT"));
  EXPECT_EQ(Text(Info_Links, "@FLD@LinkLinked", 0), Ref("@W") + "\\zud_un10.exe");
  EXPECT_EQ(Text(Info_Links, "@FLD@ExecArgs", 0),
            "/C=UC /N=\"" + Ref("@UNINSTKEY") + "\" /PN=\"" + Ref("@PRODUCTCAPTION") + "\"");
  EXPECT_EQ(Text(Info_Links, "@FLD@FileDir", 0), "Programs\\App");
  EXPECT_EQ(Int(Info_Links, "@FLD@IMINT", 0), 3);
  EXPECT_EQ(Int(Info_Links, "@FLD@3264", 0), 3);
  EXPECT_EQ(Text(Info_Links, "@FLD@Caption", 1), "other");
  ASSERT_FALSE(Shown.empty());
  EXPECT_EQ(Shown.back(), std::make_pair(int32_t(ilLinks), 0));
}

// Shortcuts for three selected files: three links in one folder named
// after the files, each file one id for all its links, also when the
// command runs again; the files' package and output go to their links.
TEST_F(NewItemsTest, ShortcutsForSelectedFilesKeepOneIdPerFile) {
  const char* Names[] = {"a.exe", "b.exe", "c.exe"};
  for (const char* N : Names) AddFile("C:\\App", N);
  AddFile("C:\\App", "not_selected.dll");
  for (int32_t R = 0; R < 3; ++R)
    Info_Files.Stream->SetIntegerByName(Str("@FLD@3264"), R, R == 1 ? 2 : 1);
  Current(Info_Files, 0, 2);
  EXPECT_EQ(CreateShortcutsForSelectedFiles(), -1) << "no folder chosen";
  EXPECT_EQ(Info_Links.Stream->RowCount(), 0);

  FolderAnswer = "Menu";
  std::vector<int32_t> Ids;
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    Current(Info_Files, 0, 2);
    const int32_t First = CreateShortcutsForSelectedFiles();
    EXPECT_EQ(First, 3 * Round);
    ASSERT_EQ(Info_Links.Stream->RowCount(), 3 * (Round + 1));
    for (int32_t I = 0; I < 3; ++I) {
      const int32_t L = 3 * Round + I;
      EXPECT_EQ(Text(Info_Links, "@FLD@Caption", L), Names[I]);
      EXPECT_EQ(Text(Info_Links, "@FLD@FileDir", L), "Menu");
      EXPECT_EQ(Text(Info_Links, "@FLD@LinkLinked", L), Text(Info_Files, "@FLD@FullOutPath", I));
      EXPECT_EQ(Int(Info_Links, "@FLD@IMINT", L), 3);
      EXPECT_EQ(Int(Info_Links, "@FLD@3264", L), I == 1 ? 2 : 1);
      const int32_t Id = Int(Info_Files, "@FLD@FileLinkId", I);
      EXPECT_GT(Id, 0);
      EXPECT_EQ(Int(Info_Links, "@FLD@FileLinkId", L), Id);
      if (Round == 0)
        Ids.push_back(Id);
      else
        EXPECT_EQ(Id, Ids[static_cast<size_t>(I)]);
    }
  }
  EXPECT_NE(Ids[0], Ids[1]);
  EXPECT_NE(Ids[1], Ids[2]);
  EXPECT_EQ(Int(Info_Files, "@FLD@FileLinkId", 3), 0);
  EXPECT_GT(NewTableId(Info_Links, 1), Ids[2]);
}

// The id helpers and the go-to: one bound row is gone to at once, several
// are offered (Cancel goes nowhere), none does nothing; the files' and
// links' menu commands take this way.
TEST_F(NewItemsTest, GoToLinkedItemsOffersTheChoice) {
  const int32_t A = AddFile("C:\\App", "a.exe");
  const int32_t B = AddFile("C:\\App", "b.exe");
  const int32_t Alone = AddFile("C:\\App", "c.exe");
  FolderAnswer = "Menu";
  Current(Info_Files, A, B);
  CreateShortcutsForSelectedFiles(); // links 0 (a), 1 (b)
  Current(Info_Files, A);
  CreateShortcutsForSelectedFiles(); // link 2 (a)
  ASSERT_EQ(Info_Links.Stream->RowCount(), 3);

  // The helpers.
  Current(Info_Files, A);
  EXPECT_EQ(GetCurrentLinkId(&Info_Files), Int(Info_Files, "@FLD@FileLinkId", A));
  EXPECT_EQ(GetCurrentLinkId(nullptr), 0);
  EXPECT_EQ(GetCurrentExecId(&Info_Files), 0);
  const struct {
    int32_t First, Last;
    bool Other;
  } Helper[] = {{0, 0, true}, {1, 1, false}, {2, 2, true}, {0, 1, false}};
  for (const auto& H : Helper) {
    Current(Info_Links, H.First, H.Last);
    EXPECT_EQ(HasOtherRowWithSameId(Info_Links, Str("@FLD@FileLinkId")), H.Other)
        << H.First << ".." << H.Last;
  }

  std::vector<std::vector<std::string>> Offered;
  int32_t Pick = 1;
  NewItemsHost.ChooseLinkedRow = [&](const std::vector<Str>& Lines, bool) {
    Offered.emplace_back();
    for (const Str& L : Lines) Offered.back().push_back(S(L));
    return Pick;
  };
  struct TCase {
    const char* Name;
    int32_t File;
    int32_t Pick;
    size_t Offered; // lines offered, 0 when not asked
    int32_t Went;   // the link row gone to, -1 none
  };
  const TCase Cases[] = {
      {"two links, second picked", A, 1, 2, 2},
      {"two links, cancelled", A, -1, 2, -1},
      {"one link", B, 0, 0, 1},
      {"no link", Alone, 0, 0, -1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Offered.clear();
    Shown.clear();
    Pick = C.Pick;
    Current(Info_Files, C.File);
    EXPECT_EQ(GoToLinkedItem(Info_Links, &Info_Files, Str("@FLD@FileLinkId"), -1, -1), C.Went);
    ASSERT_EQ(Offered.size(), C.Offered ? 1u : 0u);
    if (C.Offered) {
      EXPECT_EQ(Offered[0].size(), C.Offered);
    }
    if (C.Went < 0)
      EXPECT_TRUE(Shown.empty());
    else
      EXPECT_EQ(Shown, (std::vector<std::pair<int32_t, int32_t>>{{ilLinks, C.Went}}));
  }

  // Through the menus: "Go to shortcut" of the files, and the links'
  // related links (the current one aside: nothing to choose).
  Offered.clear();
  Shown.clear();
  Pick = 0;
  Current(Info_Files, A);
  auto* GoTo = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MIFilesViewshortcut")));
  ASSERT_TRUE(GoTo);
  GoTo->Click();
  EXPECT_EQ(Offered.size(), 1u);
  EXPECT_EQ(Shown, (std::vector<std::pair<int32_t, int32_t>>{{ilLinks, 0}}));
  Offered.clear();
  Shown.clear();
  Current(Info_Links, 0);
  F->TB_RelatedLinksClick(nullptr);
  EXPECT_TRUE(Offered.empty());
  EXPECT_EQ(Shown, (std::vector<std::pair<int32_t, int32_t>>{{ilLinks, 2}}));
}

// The files tool bar's "Create" and "Go to" drop-downs hold the shortcut
// commands beside the linked executions': a shortcut for the selected
// file, and the way to it.
TEST_F(NewItemsTest, TheFilesBarDropDownsCreateAndGoToShortcuts) {
  const int32_t A = AddFile("C:\\App", "a.exe");
  FolderAnswer = "Menu";
  Current(Info_Files, A);
  auto* Create = dynamic_cast<TToolButton*>(F->FindComponent(Str("TB_ShortcutCreate")));
  auto* GoTo = dynamic_cast<TToolButton*>(F->FindComponent(Str("TB_ShortcutGoTo")));
  ASSERT_TRUE(Create && GoTo);
  {
    TScriptService Sv;
    Sv.ExpectPopupChoice("Create shortcut");
    Create->Click();
  }
  ASSERT_EQ(Info_Links.Stream->RowCount(), 1);
  EXPECT_EQ(Text(Info_Links, "@FLD@Caption", 0), "a.exe");
  EXPECT_EQ(Int(Info_Links, "@FLD@FileLinkId", 0), Int(Info_Files, "@FLD@FileLinkId", A));
  EXPECT_EQ(Shown, (std::vector<std::pair<int32_t, int32_t>>{{ilLinks, 0}}));
  Shown.clear();
  Current(Info_Files, A);
  {
    TScriptService Sv;
    Sv.ExpectPopupChoice("Go to shortcut");
    GoTo->Click();
  }
  EXPECT_EQ(Shown, (std::vector<std::pair<int32_t, int32_t>>{{ilLinks, 0}}));
}

// The commands are reachable in the builder: the Items menu, the pages'
// tool buttons and the lists' popups make their kind of item;
// "Uninstaller execution" does nothing.
TEST_F(NewItemsTest, MenusButtonsAndPopupsMakeTheirItems) {
  struct TCase {
    const char* Component;
    int32_t Kind;
  };
  const TCase Cases[] = {
      {"MM_NewLink", ilLinks},
      {"TBLinksAdd", ilLinks},
      {"MILinksAddLink", ilLinks},
      {"MILinksInsertlink", ilLinks},
      {"MM_NewRegistryValue", ilRegs},
      {"TBRegNewValue", ilRegs},
      {"MIRegAddRegistryValue", ilRegs},
      {"MIRegInsertregistryvalue", ilRegs},
      {"MM_NewExecution", ilExecutions},
      {"TBExecNewValue", ilExecutions},
      {"MIExecAddprogramexecution", ilExecutions},
      {"MIExecInsertprogramexecution", ilExecutions},
      {"MM_NewIniEntry", ilIniEntries},
      {"TBInisAdd", ilIniEntries},
      {"MIInisAddEntry", ilIniEntries},
      {"MIInisInsertEntry", ilIniEntries},
      {"MIExecTimes_Createexecution", ilExecutions},
  };
  FolderAnswer = "Dest";
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Component);
    TComponent* X = F->FindComponent(Str(C.Component));
    ASSERT_TRUE(X);
    TMainStream_Info& T = *ItemListTable(C.Kind);
    const int32_t Before = T.Stream->RowCount();
    Dialogs.clear();
    // A registry value needs a name of its own (else it overwrites).
    Fill = [&](TMFldStream& E) { E.SetStringByName(Str("@FLD@RegValName"), 0, Str(C.Component)); };
    if (auto* M = dynamic_cast<TMenuItem*>(X))
      M->Click();
    else
      dynamic_cast<TToolButton*>(X)->Click();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, C.Kind);
    EXPECT_EQ(T.Stream->RowCount(), Before + 1);
  }
  for (const int32_t K : {ilLinks, ilRegs, ilExecutions, ilIniEntries})
    EXPECT_EQ(ItemListTable(K)->Stream->RowCount(), K == ilExecutions ? 5 : 4) << K;

  const int32_t Execs = Info_Executions.Stream->RowCount();
  Dialogs.clear();
  auto* Uninst = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MIExecUninstallerexecution")));
  ASSERT_TRUE(Uninst);
  Uninst->Click();
  EXPECT_TRUE(Dialogs.empty());
  EXPECT_EQ(Info_Executions.Stream->RowCount(), Execs);
}

// The real new-link dialog over the main window, as the user sees it
// (saved as new_item_link.bmp); Esc closes it and adds nothing.
TEST_F(NewItemsTest, RealDialogScreenshotAndEscape) {
  NewItemsHost.AskNewItem = nullptr;
  F->NavigateToNavigationId(3);
  Pump();
  bool Seen = false;
  TIdleScript Script({[&] {
    TForm* D = Screen->ActiveForm();
    if (!D || D == F || !IsWindowVisible(D->Handle())) return false;
    EXPECT_EQ(S(D->Caption()), "New link");
    EXPECT_TRUE(Screenshot(D, "new_item_link"));
    Seen = true;
    Key(VK_ESCAPE);
    return true;
  }});
  EXPECT_EQ(CreateNewItem(ilLinks, -1), -1);
  EXPECT_TRUE(Seen);
  EXPECT_EQ(Info_Links.Stream->RowCount(), 0);
  EXPECT_EQ(EditTable.Stream, nullptr);
}

// The real new-entry dialog of the INI list answered by the keyboard: Ok
// (Enter) makes the entry with the values the dialog holds.
TEST_F(NewItemsTest, RealDialogOkByEnter) {
  NewItemsHost.AskNewItem = nullptr;
  bool Seen = false;
  TIdleScript Script({[&] {
    TForm* D = Screen->ActiveForm();
    if (!D || D == F || !IsWindowVisible(D->Handle())) return false;
    EXPECT_EQ(S(D->Caption()), "Insert new 'Ini file' entry");
    Seen = true;
    Key(VK_RETURN);
    return true;
  }});
  EXPECT_EQ(CreateNewItem(ilIniEntries, -1), 0);
  EXPECT_TRUE(Seen);
  EXPECT_EQ(Info_IniEntries.Stream->RowCount(), 1);
  EXPECT_GT(GetRowId(Info_IniEntries, 3, 0), 0);
}

// The real choice between several bound executions: the list under its
// message (saved as linked_item_choice.bmp); Down and Enter take the
// second, Esc takes none.
TEST_F(NewItemsTest, RealChoiceOfLinkedItemsByKeys) {
  const int32_t File = AddFile("C:\\App", "a.exe");
  const int32_t Id = EnsureRowId(Info_Files, 4, File);
  for (const char* P : {"first.exe", "second.exe"}) {
    const int32_t R = AddRow(Info_Executions, "@FLD@ExecPath", P);
    Info_Executions.Stream->SetIntegerByName(Str("@FLD@FileExecId"), R, Id);
  }
  Current(Info_Files, File);
  struct TCase {
    std::vector<WORD> Keys;
    int32_t Went;
  };
  const TCase Cases[] = {{{VK_DOWN, VK_RETURN}, 1}, {{VK_ESCAPE}, -1}};
  for (const TCase& C : Cases) {
    Shown.clear();
    bool Seen = false;
    TIdleScript Script({[&] {
      TForm* D = Screen->ActiveForm();
      if (!D || D == F || !IsWindowVisible(D->Handle())) return false;
      EXPECT_EQ(S(D->Caption()), "Go to linked item");
      auto* List = dynamic_cast<TListBox*>(D->FindComponent(Str("LBLinkedItems")));
      EXPECT_TRUE(List);
      if (List) {
        EXPECT_EQ(List->Items().Count(), 2);
        EXPECT_NE(S(List->Items()[1]).find("second.exe"), std::string::npos);
      }
      if (C.Went >= 0) {
        EXPECT_TRUE(Screenshot(D, "linked_item_choice"));
      }
      Seen = true;
      for (WORD K : C.Keys) Key(K);
      return true;
    }});
    EXPECT_EQ(GoToLinkedItem(Info_Executions, &Info_Files, Str("@FLD@FileExecId"), -1, -1), C.Went);
    EXPECT_TRUE(Seen);
    EXPECT_EQ(Shown.size(), C.Went < 0 ? 0u : 1u);
  }
}

} // namespace

// The real dialogs of a new registry value with no key shown: the value's
// dialog answered Ok, the key's "Select folder" box answered Ok as it
// opens. The key the box shows as chosen is the value's key.
TEST_F(NewItemsTest, RealKeyChoiceTakesTheKeyTheBoxShows) {
  NewItemsHost.AskNewItem = nullptr;
  NewItemsHost.AskFolder = nullptr;
  const int32_t Before = Info_Regs.Stream->RowCount();
  std::string Shown;
  TIdleScript Script({[&] {
                        TForm* D = Screen->ActiveForm();
                        if (!D || D == F || !IsWindowVisible(D->Handle())) return false;
                        EXPECT_EQ(S(D->Caption()), "New registry value");
                        Key(VK_RETURN);
                        return true;
                      },
                      [&] {
                        auto* D = dynamic_cast<TFormNewEditItem*>(Screen->ActiveForm());
                        if (!D || !IsWindowVisible(D->Handle()) ||
                            S(D->Caption()) == "New registry value")
                          return false;
                        std::function<TTreeNT*(TComponent*)> Find = [&](TComponent* C) {
                          if (auto* P = dynamic_cast<TGrid_FoldersTree*>(C)) return P->Tree;
                          for (int32_t I = 0; I < C->ComponentCount(); ++I)
                            if (TTreeNT* T = Find(C->Components(I))) return T;
                          return static_cast<TTreeNT*>(nullptr);
                        };
                        TTreeNT* Tree = Find(D);
                        EXPECT_NE(Tree, nullptr);
                        if (Tree && Tree->Selected()) Shown = S(Tree->Selected()->Text());
                        EXPECT_TRUE(D->BtnOk->Enabled());
                        Key(VK_RETURN);
                        return true;
                      }});
  const int32_t Row = CreateNewItem(ilRegs, -1);
  EXPECT_TRUE(Script.Finished());
  ASSERT_GE(Row, 0);
  ASSERT_EQ(Info_Regs.Stream->RowCount(), Before + 1);
  // The tree shows a key as its text before the byte 0xA7.
  const std::string Key = Text(Info_Regs, "@FLD@RegKey", Row);
  ASSERT_FALSE(Key.empty());
  EXPECT_EQ(Shown.substr(0, Shown.find('\xA7')), Key);
}
