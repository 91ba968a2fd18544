// What the grids' cells and fields and the properties panels reach in the
// builder a user starts: the buttons of the settings pages, the File
// menu's gallery exports, the per-machine mode, the import filters, the
// environment font, the painters and the preferences they read, and the
// panels' image lists and sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/Outlook.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_AdditionalCabs.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/panels/UZUD_181_Properties_Link.h"
#include "ui/panels/UZUD_181_Properties_Vars.h"
#include "ui/panels/UZUD_181_WindowSize.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\control_bindings_test";

std::string S(const Str& V) {
  return std::string(V.View());
}

class ControlBindingsTest : public ::testing::Test {
public:
  ControlBindingsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    CreateDirectoryA(Dir.c_str(), nullptr);
    F = OpenMainForm();
    F->SetBounds(0, 0, 1024, 720);
    Pump();
  }
  void TearDown() override { CloseMainForm(F); }

  // File > Export visual properties into Path, the controls' texts left
  // out and the thumbnail dialog cancelled.
  void ExportThemeTo(const std::string& Path) {
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = Str(Path.c_str());
      return true;
    });
    Service.ExpectMessageDialog("Exporting visual properties",
                                [](const Str&, const std::vector<Str>&) { return IDNO; });
    TIdleScript Script({[] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      D->BtnCancel->Click();
      return true;
    }});
    F->ExportTheme1->Click();
    Pump();
  }

  // The first visible control of class T on Grid.
  template <class T> T* FirstCell(TWinControl* Grid) {
    for (int32_t I = 0; Grid && I < Grid->ControlCount(); ++I)
      if (auto* C = dynamic_cast<T*>(Grid->Controls(I)); C && C->Visible()) return C;
    return nullptr;
  }
  TWinControl* Named(const char* Name) {
    return dynamic_cast<TWinControl*>(F->FindComponent(Str(Name)));
  }
  std::string CurrentPath() {
    return F->TreeMainMenu && F->TreeMainMenu->Selected()
               ? S(F->GetNodePath(F->TreeMainMenu->Selected()))
               : std::string();
  }
  // A files row of that source and output name, selected in the files grid.
  int32_t AddFileRow(const char* Source, const char* Out) {
    const int32_t R = AddTableRow(Info_Files, {{"@FLD@FileIn", Source}, {"@FLD@FileOut", Out}});
    Info_Files.Stream->Notify(scInserted);
    return R;
  }
  void SelectFileRow(int32_t Row) {
    ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
    Pump();
    SelectTableRows(Info_Files, Row, Row, 0);
    RestoreGridSelection(Info_Files, 0);
    ShowFilePanel();
    Pump();
  }

  TWatchdog Dog;
  TFormMain* F = nullptr;
};

} // namespace

// The installer form's window-size button opens the sample window with the
// stored size; Ok stores the size the user gave it and the row's spin edits
// show it at once; Cancel stores nothing.
TEST_F(ControlBindingsTest, TheWindowSizeButtonSizesTheInstallerWindow) {
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;General and default")));
  Pump();
  auto* Button = FirstCell<TGrid_BitBtn_WindowSize>(F->Grid_Pages);
  ASSERT_NE(Button, nullptr);
  TCellKeyBinding* B = ControlKeyBinding(Button);
  ASSERT_TRUE(B && B->KeyRef.Binding && B->SubKeyRef.Binding);
  const int32_t W0 = ReadSubKeyInt(B->KeyRef.Binding), H0 = ReadSubKeyInt(B->SubKeyRef.Binding);
  for (bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "Ok" : "Cancel");
    int32_t Seen[2] = {-1, -1};
    TIdleScript Script({[&] {
      TFormWindowSize* D = FormWindowSize.Get();
      if (!D || !D->Visible()) return false;
      Seen[0] = D->ClientWidth();
      Seen[1] = D->ClientHeight();
      if (Ok) {
        D->SetClientSize(321, 234);
        Screenshot(D, "window-size-dialog");
      }
      (Ok ? D->BtnOK : D->BtnCancel)->Click();
      return true;
    }});
    Click(Button, 6, 6);
    Pump();
    EXPECT_TRUE(Script.Finished()) << "the dialog was shown";
    EXPECT_EQ(Seen[0], Ok ? W0 : W0);
    EXPECT_EQ(Seen[1], H0);
    EXPECT_EQ(ReadSubKeyInt(B->KeyRef.Binding), Ok ? 321 : W0);
    EXPECT_EQ(ReadSubKeyInt(B->SubKeyRef.Binding), Ok ? 234 : H0);
  }
  // The row's spin edits were reloaded.
  std::vector<std::string> Spins;
  for (int32_t I = 0; I < F->Grid_Pages->ControlCount(); ++I)
    if (auto* E = dynamic_cast<TGrid_SpinEdit*>(F->Grid_Pages->Controls(I));
        E && E->Visible() && ControlKeyBinding(E) == B->KeyRef.Binding)
      Spins.push_back(S(E->Text()));
  EXPECT_EQ(Spins, std::vector<std::string>{"321"});
  EXPECT_TRUE(F->ProjectModified);
}

// The "Set" button of a setup-types page goes to the setup types and
// groups page and keeps the page it came from as the way back.
TEST_F(ControlBindingsTest, TheSetButtonGoesToTheTypesAndGroupsPage) {
  const std::string From = "Forms;Installer form;Pages;XX5. Setup types";
  ASSERT_TRUE(F->NavigateToPath(Str(From.c_str())));
  Pump();
  const std::string Before = CurrentPath();
  auto* Set = FirstCell<TGrid_BitBtn_GoToTypesGroups>(F->Grid_Pages);
  ASSERT_NE(Set, nullptr);
  Click(Set, 6, 6);
  Pump();
  EXPECT_EQ(CurrentPath(), "Global;Components;Setup types and groups");
  EXPECT_EQ(S(F->GoFromEditPaths[gePageGroups]), Before);
  ASSERT_TRUE(F->GoFromEditPage(gePageGroups));
  EXPECT_EQ(CurrentPath(), Before);
}

// File > "Export visual properties" and "Export groups structure" are on
// and write the exchange file the user names.
TEST_F(ControlBindingsTest, TheFileMenusGalleryExportsWriteTheirFiles) {
  struct {
    TMenuItem* TFormMain::*Item;
    const char* File;
  } const Cases[] = {{&TFormMain::ExportTheme1, "look.rvq"},
                     {&TFormMain::MI_Groups_Export, "groups.rgq"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    TMenuItem* Item = F->*C.Item;
    ASSERT_NE(Item, nullptr);
    EXPECT_TRUE(Item->Enabled());
    const std::string Path = Dir + "\\" + C.File;
    DeleteFileA(Path.c_str());
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = Str(Path.c_str());
      return true;
    });
    // The theme export then asks whether the controls' texts go with it.
    if (C.Item == &TFormMain::ExportTheme1)
      Service.ExpectMessageDialog("Exporting visual properties",
                                  [](const Str&, const std::vector<Str>&) { return IDNO; });
    // The thumbnail and notes dialog first: its Cancel keeps them.
    TIdleScript Script({[] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      D->BtnCancel->Click();
      return true;
    }});
    Item->Click();
    Pump();
    EXPECT_NE(GetFileAttributesA(Path.c_str()), INVALID_FILE_ATTRIBUTES) << Path;
  }
}

// The Themes gallery page lists the builder's theme gallery folder and
// follows it: a theme the user exports into it while the page is shown
// appears in the list. The builder stops with the folder still watched.
TEST_F(ControlBindingsTest, TheThemesGalleryListsItsFolderAndFollowsIt) {
  const std::string Gallery = std::string(ZUD_BINARY_DIR) + "/bin\\Gallery";
  const std::string Themes = Gallery + "\\Themes";
  CreateDirectoryA(Gallery.c_str(), nullptr);
  CreateDirectoryA(Themes.c_str(), nullptr);
  for (const char* Name : {"\\First.rvq", "\\Second.rvq"})
    DeleteFileA((Themes + Name).c_str());
  auto ExportTheme = [&](const char* Name) { ExportThemeTo(Themes + Name); };
  auto Captions = [](TGrid_ThumbnailsList* L) {
    std::vector<std::string> V;
    for (const TGalleryEntry& E : L->Entries) V.push_back(S(E.Caption));
    return V;
  };
  ExportTheme("\\First.rvq");

  ASSERT_TRUE(F->NavigateToPath(Str("Infos - Repository;Gallery;Themes")));
  Pump();
  auto* List = FirstCell<TGrid_ThumbnailsList>(F->Grid_Basics);
  ASSERT_NE(List, nullptr);
  EXPECT_EQ(_stricmp(S(List->Folder).c_str(), Themes.c_str()), 0) << S(List->Folder);
  EXPECT_EQ(Captions(List), std::vector<std::string>{"First"});
  EXPECT_EQ(List->List->Items().Count(), 1);

  ExportTheme("\\Second.rvq");
  for (int32_t Waited = 0; List->Entries.size() < 2 && Waited < 5000; Waited += 50) {
    Sleep(50);
    Pump();
  }
  EXPECT_EQ(Captions(List), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(List->List->Items().Count(), 2);
  EXPECT_TRUE(Screenshot(F, "themes-gallery"));

  // The watch ends with the builder: it stops, and the folder can go.
  CloseMainForm(F);
  for (const char* Name : {"\\First.rvq", "\\Second.rvq"})
    EXPECT_TRUE(DeleteFileA((Themes + Name).c_str())) << Name;
  EXPECT_TRUE(RemoveDirectoryA(Themes.c_str()));
  EXPECT_TRUE(RemoveDirectoryA(Gallery.c_str()));
}

// Rename on a theme of the Themes gallery (its popup menu, opened over the
// theme) asks for the new name without the extension and renames the file.
TEST_F(ControlBindingsTest, RenameInTheThemesGalleryRenamesTheFile) {
  const std::string Gallery = std::string(ZUD_BINARY_DIR) + "/bin\\Gallery";
  const std::string Themes = Gallery + "\\Themes";
  CreateDirectoryA(Gallery.c_str(), nullptr);
  CreateDirectoryA(Themes.c_str(), nullptr);
  const std::string Old = Themes + "\\Autumn.rvq", New = Themes + "\\Winter.rvq";
  DeleteFileA(Old.c_str());
  DeleteFileA(New.c_str());
  ExportThemeTo(Old);
  ASSERT_NE(GetFileAttributesA(Old.c_str()), INVALID_FILE_ATTRIBUTES);
  ASSERT_TRUE(F->NavigateToPath(Str("Infos - Repository;Gallery;Themes")));
  Pump();
  auto* List = FirstCell<TGrid_ThumbnailsList>(F->Grid_Basics);
  ASSERT_NE(List, nullptr);
  ASSERT_EQ(List->Entries.size(), 1u);
  TListBox* Box = List->List;
  TPopupMenu* Menu = Box->PopupMenu();
  ASSERT_NE(Menu, nullptr);
  // The right button over the theme opens the gallery's menu about that
  // entry; Rename asks for the name without its extension.
  Str Offered;
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    Offered = D->GetValue1();
    D->SetValue1(Str("Winter"));
    D->UpdateOk();
    D->BtnOk->Click();
    return true;
  }});
  TScriptService Service;
  Service.ExpectPopupChoice("Rename");
  const RECT R = Box->ItemRect(0);
  const int32_t X = R.left + 10, Y = (R.top + R.bottom) / 2;
  PostMouse(Box, WM_RBUTTONDOWN, X, Y, MK_RBUTTON);
  PostMouse(Box, WM_RBUTTONUP, X, Y);
  Pump();
  EXPECT_EQ(Service.Calls, 1) << "the menu did not open";
  EXPECT_EQ(S(Offered), "Autumn");
  EXPECT_EQ(GetFileAttributesA(Old.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA(New.c_str()), INVALID_FILE_ATTRIBUTES);
  CloseMainForm(F);
  DeleteFileA(Old.c_str());
  DeleteFileA(New.c_str());
  RemoveDirectoryA(Themes.c_str());
  RemoveDirectoryA(Gallery.c_str());
}

// Switching to a per-user installation while shortcuts use common folders
// asks "Per machine condition": No keeps the mode and the folders, Yes
// remaps the folders to the private ones. The 32/64-bit mode applies to
// the item lists' listing at once.
TEST_F(ControlBindingsTest, PackageModesAskAndApplyAsTheyAreChanged) {
  SetInfoGlobalInt(Str("PerMachine"), 1);
  const int32_t Folder =
      AddTableRow(Info_LinksFolders, {{"Name", "Tools"}, {"Value", "<@COMMON_PROGRAMS>\\Tools"}});
  const int32_t Link = AddTableRow(Info_Links, {{"@FLD@FileDir", "<@COMMON_PROGRAMS>\\Tools"}});
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  Pump();
  TComboBox* Mode = nullptr;
  TComboBox* Bits = nullptr;
  for (int32_t I = 0; I < F->Grid_Basics->ControlCount(); ++I) {
    auto* C = dynamic_cast<TComboBox*>(F->Grid_Basics->Controls(I));
    TCellLocation L;
    if (!C || !LocateControlCell(C, L) || !L.Cell || !L.Cell->Binding) continue;
    if (L.Cell->Binding->OnLoad == TGridLoadRoutine::LoadPerMachineMode) Mode = C;
    if (L.Cell->Binding->OnLoad == TGridLoadRoutine::Load3264Mode) Bits = C;
  }
  ASSERT_TRUE(Mode && Bits);
  ASSERT_EQ(Mode->ItemIndex(), 1) << "per machine";
  for (bool Yes : {false, true}) {
    SCOPED_TRACE(Yes ? "Yes" : "No");
    TScriptService Service;
    std::string Asked;
    Service.ExpectMessageDialog("Per machine condition",
                                [&](const Str& Text, const std::vector<Str>&) {
                                  Asked = S(Text);
                                  return Yes ? IDYES : IDNO;
                                });
    Mode->SetItemIndex(0); // "Per user"
    if (Mode->OnChange) Mode->OnChange(Mode);
    Pump();
    EXPECT_NE(Asked.find("'Per Machine' installation mode is about to be disabled"),
              std::string::npos);
    EXPECT_EQ(ReadInfoGlobalInt(Str("PerMachine"), -1) & 3, Yes ? 0 : 1);
    EXPECT_EQ(Mode->ItemIndex(), Yes ? 0 : 1);
    EXPECT_EQ(ShownDelimited(Info_LinksFolders.Stream->GetStringByName(Str("Value"), Folder)),
              Yes ? "<@PROGRAMS>\\Tools" : "<@COMMON_PROGRAMS>\\Tools");
    EXPECT_EQ(ShownDelimited(Info_Links.Stream->GetStringByName(Str("@FLD@FileDir"), Link)),
              Yes ? "<@PROGRAMS>\\Tools" : "<@COMMON_PROGRAMS>\\Tools");
  }
  // 64-bit only: the lists list the 64-bit items; back to 32-bit.
  for (int32_t Index : {1, 0}) {
    Bits->SetItemIndex(Index);
    if (Bits->OnChange) Bits->OnChange(Bits);
    Pump();
    EXPECT_EQ(PackageListingMode, Index == 1 ? 2 : 1) << Index;
  }
}

// The folder-import mask list shows the user's filters, also right after
// the filters were changed through its Preferences button.
TEST_F(ControlBindingsTest, TheImportMaskListShowsTheUsersFilters) {
  auto Names = [](TGridFileMask* M) {
    std::vector<std::string> V;
    for (int32_t I = 0; I < M->Combo->Items().Count(); ++I) {
      const std::string T = S(M->Combo->Items()[I]);
      V.push_back(T.substr(0, T.find('\x02')));
    }
    return V;
  };
  auto SetFilters = [](const char* Text) {
    WritePrefString(Str("Filters"), Str("FolderImportFilters"), Str(Text));
  };
  SetFilters("Pictures\x02*.bmp;*.png\r\n");
  auto* Owner = new TForm(F);
  auto* M = new TGridFileMask_ImportMask(Owner);
  EXPECT_EQ(Names(M), std::vector<std::string>{"Pictures"});
  EXPECT_EQ(S(M->GetMask()), "*.bmp;*.png");
  // The preferences window closes; the list takes the filters as they are
  // now.
  SetFilters("Texts\x02*.txt\r\nPictures\x02*.bmp\r\n");
  TIdleScript Script({[] {
    for (int32_t I = 0; Screen && I < Screen->FormCount(); ++I)
      if (TForm* W = Screen->Forms(I); W->Name == "FormPreferences" && W->Visible()) {
        W->SetModalResult(mrCancel);
        return true;
      }
    return false;
  }});
  M->PrefButton->Click();
  Pump();
  EXPECT_EQ(Names(M), (std::vector<std::string>{"Texts", "Pictures"}));
  FreeComponent(Owner);
}

// The cells that show texts in the project's own character set (font
// source 0x1) take the environment font: after the environment charset
// command, and as they are made on a page shown later.
TEST_F(ControlBindingsTest, TheEnvironmentCharsetReachesTheCellsThatAskForIt) {
  auto GlobalEdit = [this]() -> TControl* {
    for (TDrawGrid* G : {F->Grid_Basics, F->Grid_BasicsLng})
      for (int32_t I = 0; G && G->Showing() && I < G->ControlCount(); ++I) {
        auto* E = dynamic_cast<TGrid_Edit*>(G->Controls(I));
        TCellLocation L;
        if (E && E->Visible() && LocateControlCell(E, L) && L.Cell && (L.Cell->FontSource & 0x1))
          return E;
      }
    return nullptr;
  };
  // The page the builder starts on shows the product's texts.
  ASSERT_TRUE(F->TreeMainMenu && F->TreeMainMenu->Selected());
  const Str Product = F->GetNodePath(F->TreeMainMenu->Selected());
  TControl* Edit = GlobalEdit();
  ASSERT_NE(Edit, nullptr);
  EXPECT_EQ(Edit->Font().Charset(), DEFAULT_CHARSET);
  // The user chooses the Western set in the environment charset dialog.
  WritePrefInt(Str("Info"), Str("EnvironmentChSet"), ANSI_CHARSET);
  TIdleScript Script({[] {
    for (int32_t I = 0; Screen && I < Screen->FormCount(); ++I)
      if (TForm* W = Screen->Forms(I); W->Name == "FormCharsets" && W->Visible()) {
        W->SetModalResult(mrOk);
        return true;
      }
    return false;
  }});
  F->MIEnvironmentcharsetClick(nullptr);
  Pump();
  ASSERT_EQ(GetEnvironmentCharset(), ANSI_CHARSET);
  EXPECT_EQ(Edit->Font().Charset(), ANSI_CHARSET);
  // A page built afterwards makes its cells with it.
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  ASSERT_TRUE(F->NavigateToPath(Product));
  Pump();
  ASSERT_NE(GlobalEdit(), nullptr);
  EXPECT_EQ(GlobalEdit()->Font().Charset(), ANSI_CHARSET);
}

// The outlook bar is painted by the main window's painters: its tabs, its
// band with the current group's caption and its background; the colour
// preferences reach the painters and the item grids at once.
TEST_F(ControlBindingsTest, TheOutlookBarAndTheColourPreferencesUseTheMainWindowsPainters) {
  TOutlook* Bar = F->OutlookMenu;
  ASSERT_NE(Bar, nullptr);
  EXPECT_TRUE(Bar->HeaderPainter && Bar->BandPainter && Bar->BackgroundPainter);
  EXPECT_TRUE(Bar->UpButton()->Painter && Bar->DownButton()->Painter);
  EXPECT_EQ(Bar->HeaderWidth(), 120);
  Bar->RepaintAll();
  Pump();
  // The selected tab's painter keeps the group's caption for the band.
  EXPECT_EQ(S(ControlServices.OutlookGroupCaption), "Global");
  Screenshot(F, "outlook-bar-painters");

  struct {
    const char* Section;
    const char* Name;
    int32_t Value;
    TColor TControlServices::*Field;
  } const Cases[] = {{"Grids", "SelRowFG", 0x123456, &TControlServices::GridSelectionTextColor},
                     {"Grids", "SelRowBG", 0x00FFEE, &TControlServices::GridSelectionColor},
                     {"Info", "ShortcutBarBG", 0x808040, &TControlServices::BackColor},
                     {"Info", "ItemsGridBG", 0x406080, &TControlServices::BarColor}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    WritePrefInt(Str(C.Section), Str(C.Name), C.Value);
    ApplyChangedPreferences();
    EXPECT_EQ(static_cast<int32_t>(ControlServices.*C.Field), C.Value);
  }
}

// Every tab of the outlook bar keeps its caption within its band (the
// right end of the tab shows the background): "Infos - Repository", the
// widest, as much as the others.
TEST_F(ControlBindingsTest, OutlookTabsKeepTheirCaptionsWithinTheTab) {
  TOutlook* Bar = F->OutlookMenu;
  ASSERT_NE(Bar, nullptr);
  bool SawRepository = false;
  for (int32_t I = 0; I < Bar->HeaderButtonCount(); ++I) {
    TCntButton* B = Bar->HeaderButton(I);
    ASSERT_TRUE(B && B->HandleAllocated());
    const Str Caption = B->Caption();
    SCOPED_TRACE(S(Caption));
    SawRepository = SawRepository || S(Caption) == "Infos - &Repository";
    // The tab as it paints itself, with and without its caption: the
    // pixels that differ are the caption's.
    const int32_t W = B->Width(), H = B->Height();
    TBitmap With(W, H), Without(W, H);
    SendMessageA(B->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(With.DC()), PRF_CLIENT);
    B->SetCaption(Str());
    SendMessageA(B->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Without.DC()),
                 PRF_CLIENT);
    B->SetCaption(Caption);
    int32_t Right = -1, Ink = 0;
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t X = 0; X < W; ++X)
        if (GetPixel(With.DC(), X, Y) != GetPixel(Without.DC(), X, Y)) {
          ++Ink;
          Right = std::max(Right, X);
        }
    EXPECT_GT(Ink, 20) << "the caption shows";
    EXPECT_LT(Right, W - 10) << "the caption ends within the band";
  }
  EXPECT_TRUE(SawRepository);
  ASSERT_TRUE(F->NavigateToPath(Str("Infos - Repository;Gallery;Themes")));
  Pump();
  EXPECT_TRUE(Screenshot(F, "outlook_tabs_captions"));
}

// The execution panel's and the setup types' image lists follow the
// project's images; the text export converts rich text through the rich
// edit; the URL panels' dialog tree keeps the width the user gave it.
TEST_F(ControlBindingsTest, PanelsFollowTheProjectsImagesAndKeepTheirSizes) {
  // A file-reading variable can deliver a picture: it joins the sources.
  TMainStream_Info& FileVars = UserVariablesPool.Tables[3];
  AddTableRow(FileVars, {{"Name", "Splash"}});
  FileVars.Stream->Notify(scInserted);
  Pump();
  ASSERT_NE(S(ControlServices.ImageSourceList).find("FILE = Splash"), std::string::npos);
  auto Offers = [](TPropertiesPanel* P) {
    std::string All;
    std::vector<TControl*> Stack{P};
    while (!Stack.empty()) {
      TControl* C = Stack.back();
      Stack.pop_back();
      if (auto* Combo = dynamic_cast<TComboBox*>(C))
        for (int32_t I = 0; I < Combo->Items().Count(); ++I) All += S(Combo->Items()[I]) + ";";
      if (auto* W = dynamic_cast<TWinControl*>(C))
        for (int32_t I = 0; I < W->ControlCount(); ++I) Stack.push_back(W->Controls(I));
    }
    return All;
  };
  // The panels, made when their pages first show, offer it too.
  F->TBGridExecsClick(nullptr);
  ASSERT_TRUE(F->NavigateToNavigationId(7)); // the setup types and groups page
  Pump();
  ASSERT_NE(PanelForPage(104), nullptr);
  ASSERT_NE(PanelForPage(250), nullptr);
  EXPECT_NE(Offers(PanelForPage(104)).find("FILE = Splash"), std::string::npos);
  EXPECT_NE(Offers(PanelForPage(250)).find("FILE = Splash"), std::string::npos);

  // Rich text exported as text goes through the rich edit's conversion.
  Str Plain;
  ASSERT_TRUE(ProjectHost.RtfToPlainText);
  ProjectHost.RtfToPlainText(Str("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b bold} "
                                 "world\\par}"),
                             Plain);
  EXPECT_EQ(S(Plain).substr(0, 16), "Hello bold world");

  // The dialog tree of the URL kinds: the stored width, and the width the
  // user drags is kept.
  SetPanelSizeSetting(44, 150);
  F->MI_GOTOVar_ReadingURLClick(nullptr);
  Pump();
  auto* Url = dynamic_cast<TPropertiesPanel_VAR_URL*>(PanelForPage(307));
  ASSERT_NE(Url, nullptr);
  ASSERT_TRUE(ControlServices.DialogTreePanelWidth);
  EXPECT_EQ(ControlServices.DialogTreePanelWidth(), 150);
  Url->PrepareSelection();
  EXPECT_EQ(Url->DialogsLeftPanel->Width(), 150);
  Url->DialogsLeftPanel->SetWidth(170);
  Url->DialogsSplitter->OnMoved(Url->DialogsSplitter);
  EXPECT_EQ(GetPanelSizeSetting(44, 120), 170);
}

// A shortcut's caption and target may hold the project's variables: the
// links page's panel stores both written with them, and refuses a target
// that is no absolute path.
TEST_F(ControlBindingsTest, TheLinkPanelTakesVariablesInItsCaptionAndTarget) {
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  const int32_t Row =
      AddTableRow(Info_Links, {{"@FLD@LinkLinked", "C:\\App\\app.exe"}, {"@FLD@FileDir", "<@APPFOLDER>"}});
  Info_Links.Stream->Notify(scInserted);
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;System changes;Links")));
  Pump();
  SelectTableRows(Info_Links, Row, Row, 0);
  RestoreGridSelection(Info_Links, 0);
  ShowLinkPanel();
  Pump();
  auto* P = dynamic_cast<TPropertiesPanel_LINK*>(PanelForPage(102));
  ASSERT_NE(P, nullptr);
  ASSERT_TRUE(P->CaptionEdit && P->LinkedFileEdit);
  auto Retype = [](TCustomEdit* Edit, const char* Text) {
    SendMessageA(Edit->Handle(), EM_SETSEL, 0, -1);
    PostMessageA(Edit->Handle(), WM_CLEAR, 0, 0);
    Type(Text, Edit);
  };
  // Apply; a refusal is a box the user closes, its text kept.
  std::vector<std::string> Refused;
  auto Apply = [&](bool Refusal) {
    TScriptService Service;
    if (Refusal)
      Service.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
        Refused.push_back(S(Text));
        return 1;
      });
    return P->Apply();
  };
  Retype(P->CaptionEdit, "\xAB@PRODUCT\xBB Help");
  Retype(P->LinkedFileEdit, "\xAB@PF\xBB\\App\\help.exe");
  EXPECT_TRUE(Apply(false));
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@LinkLinked"), Row)),
            "\xAB@PF\xBB\\App\\help.exe");
  Str Caption;
  GetRowLinkedText(Info_Links, 2, Row, Caption, Str());
  EXPECT_EQ(S(Caption), "\xAB@PRODUCT\xBB Help");
  // A target relative to nothing is no place on the user's machine.
  Retype(P->LinkedFileEdit, "App\\help.exe");
  EXPECT_FALSE(Apply(true));
  ASSERT_EQ(Refused.size(), 1u);
  EXPECT_NE(Refused[0].find("linked file path is not valid"), std::string::npos) << Refused[0];
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@LinkLinked"), Row)),
            "\xAB@PF\xBB\\App\\help.exe");
}

// The file panel's tabs other than the one shown get their windows when the
// user first opens them, not with the page: their grids then lay their rows
// out on the real window, each control inside the grid and none over
// another.
TEST_F(ControlBindingsTest, TheFilePanelsOtherTabsGetTheirWindowsWhenFirstOpened) {
  SelectFileRow(AddFileRow("C:\\data\\a.txt", "a.txt"));
  auto* P = dynamic_cast<TPropertiesPanel_ITEM*>(PanelForPage(100));
  ASSERT_NE(P, nullptr);
  ASSERT_TRUE(P->Showing());
  // The property grids of the panel, at any depth.
  std::vector<TDrawGrid*> Grids;
  std::function<void(TWinControl*)> Collect = [&](TWinControl* W) {
    for (int32_t I = 0; I < W->ControlCount(); ++I) {
      if (auto* G = dynamic_cast<TDrawGrid*>(W->Controls(I)); G && GridInfoOf(G))
        Grids.push_back(G);
      if (auto* C = dynamic_cast<TWinControl*>(W->Controls(I))) Collect(C);
    }
  };
  Collect(P);
  int32_t Hidden = 0;
  for (TDrawGrid* G : Grids)
    if (!G->Showing()) {
      ++Hidden;
      EXPECT_FALSE(G->HandleAllocated()) << "a grid of a tab not opened yet has a window";
    }
  EXPECT_GE(Hidden, 2);
  const int32_t Tabs = P->PageTabs->Tabs().Count();
  ASSERT_GE(Tabs, 3);
  for (int32_t T = 0; T < Tabs; ++T) {
    SCOPED_TRACE(S(P->PageTabs->Tabs()[T]));
    P->PageTabs->SetTabIndex(T);
    P->PageTabChange(P->PageTabs);
    Pump();
    for (TDrawGrid* G : Grids) {
      if (!G->Showing()) continue;
      ASSERT_TRUE(G->HandleAllocated());
      const RECT Client = G->ClientRect();
      std::vector<RECT> Placed;
      for (int32_t I = 0; I < G->ControlCount(); ++I) {
        TControl* C = G->Controls(I);
        if (!C->Visible() || C->Width() <= 0 || C->Height() <= 0) continue;
        const RECT R = C->BoundsRect();
        // Rows below the client area scroll into view; across, every
        // control fits.
        EXPECT_TRUE(R.left >= 0 && R.right <= Client.right)
            << typeid(*C).name() << " at " << R.left << "," << R.top << " outside "
            << Client.right << "x" << Client.bottom;
        for (const RECT& O : Placed)
          EXPECT_FALSE(R.left < O.right && O.left < R.right && R.top < O.bottom &&
                       O.top < R.bottom)
              << typeid(*C).name() << " over another control at " << R.left << "," << R.top;
        Placed.push_back(R);
      }
    }
  }
}

// The Cabinet page of a file's properties lists the open project's
// additional cabinets, and its Add and Remove buttons run the cabinet
// commands: the list follows at once, on the panel the user looks at.
TEST_F(ControlBindingsTest, TheFilePanelsCabinetPageFollowsTheProjectsCabinets) {
  // What a person answers in the cabinet dialog and to the question.
  std::vector<std::string> Asked;
  AdditionalCabsHost.AskCabinet = [&](Str& Name, Str& Url, const Str& Title) {
    Asked.push_back(S(Title));
    Name = Str("Extra.cab");
    Url = Str("http://example.test/extra.cab");
    return true;
  };
  AdditionalCabsHost.AskYesNo = [&](const Str& Caption, const Str&) {
    Asked.push_back(S(Caption));
    return true;
  };
  SelectFileRow(AddFileRow("C:\\data\\a.txt", "a.txt"));
  auto* P = dynamic_cast<TPropertiesPanel_ITEM*>(PanelForPage(100));
  ASSERT_NE(P, nullptr);
  P->PageTabs->SetTabIndex(P->PageTabs->Tabs().IndexOf(Str("Cabinet")));
  P->PageTabChange(P->PageTabs);
  Pump();
  TGrid_HeaderList_Cabinets* L = P->CabinetsList;
  ASSERT_TRUE(L && L->AddButton && L->RemoveButton);
  const int32_t Before = L->ListBox->Items().Count();
  L->AddButton->Click();
  Pump();
  EXPECT_EQ(Info_AdditionalCabs.Stream->RecordCount(), 1);
  ASSERT_EQ(L->ListBox->Items().Count(), Before + 1) << "the new cabinet is offered at once";
  EXPECT_NE(S(L->ListBox->Items()[Before]).find("Extra.cab"), std::string::npos);
  // Chosen in the list, then removed through the list's own button.
  L->ListBox->SetItemIndex(Before);
  if (L->ListBox->OnClick) L->ListBox->OnClick(L->ListBox);
  Pump();
  ASSERT_TRUE(L->RemoveButton->Enabled());
  L->RemoveButton->Click();
  Pump();
  EXPECT_EQ(Info_AdditionalCabs.Stream->RecordCount(), 0);
  EXPECT_EQ(L->ListBox->Items().Count(), Before);
  EXPECT_EQ(Asked.size(), 2u) << "the name dialog, then the removal question";
}

// A file given a new source in its properties panel reads the new file's
// facts, and keeps the installation time the user chose: the time mode and
// a picked date stay as they were, so panel and build agree.
TEST_F(ControlBindingsTest, ANewSourceReadsItsFactsAndKeepsTheChosenTime) {
  // Full paths with their drive, as the file dialog gives them.
  char Full[MAX_PATH] = {};
  ASSERT_GT(GetFullPathNameA(Dir.c_str(), MAX_PATH, Full, nullptr), 0u);
  const std::string Old = std::string(Full) + "\\old.txt", New = std::string(Full) + "\\new.txt";
  for (const auto& [Path, Bytes] : {std::pair{Old, 3}, {New, 11}}) {
    HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    DWORD Written = 0;
    WriteFile(H, "0123456789abcdef", static_cast<DWORD>(Bytes), &Written, nullptr);
    CloseHandle(H);
  }
  SYSTEMTIME Picked{};
  Picked.wYear = 2001;
  Picked.wMonth = 2;
  Picked.wDay = 3;
  Picked.wHour = 4;
  struct TCase {
    const char* Mode;
    bool Dated;
  } const Cases[] = {{"#Installation time", false}, {"", true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Dated ? "picked date" : C.Mode);
    const int32_t Row = AddFileRow(Old.c_str(), "old.txt");
    TMFldStream& T = *Info_Files.Stream;
    T.SetStringByName(Str("@FLD@FileITimeS"), Row, Str(C.Mode));
    SYSTEMTIME Time = C.Dated ? Picked : SYSTEMTIME{};
    T.SetCellByName(Str("@FLD@FileITime"), Row, &Time, ftSystemTime);
    SelectFileRow(Row);
    auto* P = dynamic_cast<TPropertiesPanel_FILE*>(PanelForPage(100));
    ASSERT_TRUE(P && P->SourceEdit);
    SendMessageA(P->SourceEdit->Handle(), EM_SETSEL, 0, -1);
    PostMessageA(P->SourceEdit->Handle(), WM_CLEAR, 0, 0);
    Type(New.c_str(), P->SourceEdit);
    Pump();
    if (P->BtnApply->Enabled()) P->BtnApply->Click();
    Pump();
    EXPECT_EQ(S(T.GetStringByName(Str("@FLD@FileIn"), Row)), New);
    EXPECT_EQ(T.GetIntegerByName(Str("@FLD@FileSize"), Row), 11) << "the new file's facts";
    EXPECT_EQ(S(T.GetStringByName(Str("@FLD@FileITimeS"), Row)), C.Mode);
    SYSTEMTIME After{};
    T.GetCellByName(Str("@FLD@FileITime"), Row, &After, ftSystemTime);
    EXPECT_EQ(After.wYear, Time.wYear);
    EXPECT_EQ(After.wDay, Time.wDay);
    EXPECT_EQ(After.wHour, Time.wHour);
  }
}

// A column width the user dragged in an item list is saved with the
// project and shown again when the project is read.
TEST_F(ControlBindingsTest, DraggedColumnWidthsAreSavedWithTheProject) {
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  auto* G = dynamic_cast<TDrawGrid*>(Info_Files.Grid);
  ASSERT_NE(G, nullptr);
  const int32_t Col = FindFieldColumn(Info_Files, Str("@FLD@FileOut"));
  const int32_t Field = Info_Files.Stream->FieldIndexByName(Str("@FLD@FileOut"));
  ASSERT_TRUE(Col >= 0 && Field >= 0);
  const int32_t Width = G->ColWidths(Col) + 37;
  G->SetColWidth(Col, Width);
  const std::string Path = Dir + "\\widths.zud";
  DeleteFileA(Path.c_str());
  F->SetProjectPath(Str(Path.c_str()));
  MarkProjectModified();
  ASSERT_TRUE(F->SaveCurrentProject());
  EXPECT_EQ(FieldAttributes(Info_Files, Field).Width, Width) << "stored by the save";
  // Another width in the list, then the saved project read again.
  G->SetColWidth(Col, Width - 20);
  ASSERT_TRUE(F->OpenProjectFile(Str(Path.c_str())));
  Pump();
  EXPECT_EQ(FieldAttributes(Info_Files, Field).Width, Width);
  EXPECT_EQ(G->ColWidths(Col), Width) << "shown as saved";
}

// A click on the single-file installer's output field asks for the output
// file in its dialog; the name given, ".exe" added, becomes the output
// path the page shows.
TEST_F(ControlBindingsTest, TheSingleFileOutputFieldAsksForTheOutputFile) {
  ASSERT_TRUE(
      F->NavigateToPath(Str("Global;Output files;Package type [Full];Single file installer")));
  Pump();
  auto* Field = FirstCell<TGrid_EditPathProjectRelative_BuildSingle>(F->Grid_Basics);
  ASSERT_NE(Field, nullptr);
  bool Seen = false;
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogCount() > 0 ? ItemDialogAt(0) : nullptr;
    if (!D || !D->Visible()) return false;
    Seen = true;
    D->SetPathValue(Str("C:\\out\\setup"));
    D->BtnOk->Click();
    return true;
  }});
  Click(Field, 2, Field->Height() - 2);
  Pump();
  EXPECT_TRUE(Seen) << "the output file dialog was shown";
  Str Out;
  GetFileOut(Out);
  EXPECT_EQ(S(Out), "C:\\out\\setup.exe");
}
