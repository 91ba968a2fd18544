// Path fields in a shown property grid: the Build button and the main
// window's build commands following the path, the conversion buttons and
// their popup items, the file and folder dialogs, the settings rows, and a
// Build click that writes a single-file package judged by the runtime's
// own package check.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "runtime/RuntimeCore.h"
#include "tables/UTail.h"
#include "ui/controls/UZUD_181_FontField.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/Menus.h"

using namespace VclTest;
namespace fs = std::filesystem;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// The variable delimiters of the project (Windows-1252 « and »).
std::string Ref(const char* Name) {
  return std::string("\xAB") + Name + "\xBB";
}

class PathFieldsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    PrjGlobalText = Str();
    Form = new TForm(Application);
    Form->SetBounds(40, 40, 560, 420);
    Grid = GridTest::CreatePropertyGrid(Form, &Info, 0, 0, 540, 380);
    for (const char* N : {"MI_BuildOutputSingle", "MI_BuildOutputSplitted", "MI_BuildOutputCDImage",
                          "MI_BuildOutputExtension"}) {
      auto* M = new TMenuItem(Form);
      M->Name = Str(N);
      M->Tag = 7;
      Menu[N] = M;
    }
    ControlServices.BuildMenuItem = [this](const char* Name) {
      auto It = Menu.find(Name);
      return It == Menu.end() ? nullptr : It->second;
    };
    Popup = new TPopupMenu(Form);
    for (const char* N :
         {"ProjectPath_Makeprojectrelative", "ProjectPath_Makeprogramrelative", "MIMakePathAbs"}) {
      auto* M = new TMenuItem(Form);
      M->Name = Str(N);
      M->SetCaption(Str(N));
      Popup->Items()->Add(M);
    }
    ControlServices.PopUpPrjPath = [this] { return Popup; };
    Form->Show();
    Pump();
  }
  void TearDown() override {
    GridTest::FreeGridForm(Grid, Form);
    GridTest::ResetGridWorld();
    PrjGlobalText = Str();
  }
  template <class T> T* Field() {
    auto* F = new T(Grid);
    F->SetBounds(10, 10, 300, 42);
    F->Show();
    Pump();
    return F;
  }
  bool PopupEnabled(const char* Name) {
    for (int32_t I = 0; I < Popup->Items()->Count(); ++I)
      if (S(Popup->Items()->Items(I)->Name) == Name) return Popup->Items()->Items(I)->Enabled();
    ADD_FAILURE() << Name;
    return false;
  }
  TForm* Form = nullptr;
  TDrawGrid* Grid = nullptr;
  TGrid_Info Info;
  std::map<std::string, TMenuItem*> Menu;
  TPopupMenu* Popup = nullptr;
  TWatchdog Dog;
};

// The first path field among the model's cells.
TGrid_EditPathProjectRelative* FindField(TObjsRows* M) {
  for (int32_t g = 0; M && g < M->GroupCount; ++g)
    for (int32_t r = 0; M->Groups[g] && r < M->Groups[g]->RowCount; ++r) {
      TObjsRow& Row = M->Groups[g]->Rows[r];
      for (int32_t c = 0; c < Row.CellCount; ++c)
        if (auto* F =
                dynamic_cast<TGrid_EditPathProjectRelative*>(LiveGridControl(Row.Cells[c].Control)))
          return F;
    }
  return nullptr;
}

} // namespace

// Each build kind: Build disabled and its menu command's Tag 0 on an empty
// path, both on once a path is typed; the other commands are left alone.
TEST_F(PathFieldsTest, BuildButtonAndMenuTagFollowThePath) {
  struct Case {
    TGrid_EditPathProjectRelative* Field;
    const char* Item;
  } const Cases[] = {
      {Field<TGrid_EditPathProjectRelative_BuildSingle>(), "MI_BuildOutputSingle"},
      {Field<TGrid_EditPathProjectRelative_BuildSplitted>(), "MI_BuildOutputSplitted"},
      {Field<TGrid_EditPathProjectRelative_BuildCDImage>(), "MI_BuildOutputCDImage"},
      {Field<TGrid_EditPathProjectRelative_BuildExtension>(), "MI_BuildOutputExtension"},
  };
  for (const Case& C : Cases) {
    for (auto& [N, M] : Menu) M->Tag = 7;
    ASSERT_NE(C.Field->Build, nullptr);
    EXPECT_FALSE(C.Field->Build->Enabled()) << C.Item;
    C.Field->SetPath(Str("x"));
    C.Field->SetPath(Str());
    EXPECT_FALSE(C.Field->Build->Enabled()) << C.Item;
    EXPECT_EQ(Menu[C.Item]->Tag, 0) << C.Item;
    C.Field->Edit->SetFocus();
    Type("C:\\out\\setup.exe", C.Field->Edit);
    EXPECT_EQ(S(C.Field->GetPath()), "C:\\out\\setup.exe");
    EXPECT_TRUE(C.Field->Build->Enabled()) << C.Item;
    EXPECT_EQ(Menu[C.Item]->Tag, 1) << C.Item;
    for (auto& [N, M] : Menu) EXPECT_EQ(M->Tag, N == C.Item ? 1 : 7) << N;
  }
  // The plain kinds have no Build button and tell no command.
  auto* Plain = Field<TGrid_EditPathProjectRelative>();
  EXPECT_EQ(Plain->Build, nullptr);
  EXPECT_EQ(Plain->BuildToolBar, nullptr);
  for (auto& [N, M] : Menu) M->Tag = 7;
  Plain->SetPath(Str("C:\\x"));
  Plain->SetPath(Str());
  for (auto& [N, M] : Menu) {
    EXPECT_EQ(M->Tag, 7) << N;
  }
}

// "Make absolute" (button and popup item) only for a reference to one of
// the two path variables; "Make project relative" for a path under the
// project's folder; the program item for one under the program's.
TEST_F(PathFieldsTest, ConversionButtonsFollowTheText) {
  SetProjectFolderVariable(Str("VAR_PRJPATH"), Str("C:\\Projects\\Demo"));
  SetProjectFolderVariable(Str("VAR_PRGPATH"), Str("C:\\Program Files\\ZUD"));
  auto* F = Field<TGrid_EditPathProjectRelative>();
  struct Case {
    std::string Text;
    bool Absolute, ProjectRelative, ProgramRelative;
  } const Cases[] = {
      {Ref("VAR_PRJPATH") + "\\out\\setup.exe", true, false, false},
      {Ref("VAR_PRGPATH") + "\\Init", true, false, false},
      {"out\\setup.exe", false, false, false},
      {Ref("VAR_OTHER") + "\\setup.exe", false, false, false},
      {"  c:\\projects\\demo\\out\\setup.exe", false, true, false},
      {"C:\\Program Files\\ZUD\\x.exe", false, false, true},
      // Only on a folder boundary: a sibling folder of a longer name stays.
      {"C:\\Projects\\Demo2\\a.exe", false, false, false},
      {"C:\\Projects\\Demo.exe", false, false, false},
      {"C:\\Program Files\\ZUDX\\x.exe", false, false, false},
  };
  for (const Case& C : Cases) {
    F->SetPath(Str(C.Text.c_str()));
    EXPECT_EQ(F->MakeAbsolute->Enabled(), C.Absolute) << C.Text;
    EXPECT_EQ(PopupEnabled("MIMakePathAbs"), C.Absolute) << C.Text;
    EXPECT_EQ(F->MakeProjectRelative->Enabled(), C.ProjectRelative) << C.Text;
    EXPECT_EQ(PopupEnabled("ProjectPath_Makeprojectrelative"), C.ProjectRelative) << C.Text;
    EXPECT_EQ(PopupEnabled("ProjectPath_Makeprogramrelative"), C.ProgramRelative) << C.Text;
  }
  // The two buttons convert there and back.
  F->SetPath(Str("C:\\Projects\\Demo\\out\\setup.exe"));
  Click(F->MakeProjectRelative);
  EXPECT_EQ(S(F->GetPath()), Ref("VAR_PRJPATH") + "\\out\\setup.exe");
  EXPECT_TRUE(F->MakeAbsolute->Enabled());
  Click(F->MakeAbsolute);
  EXPECT_EQ(S(F->GetPath()), "C:\\Projects\\Demo\\out\\setup.exe");
  // The conversions work on any control's text; search-relative and
  // resolved forms keep the text when they find nothing.
  auto* E = new TEdit(Form);
  E->SetParent(Form);
  E->SetText(Str("relative\\name.txt"));
  MakeControlPathSearchRelative(E);
  ResolveControlPath(E);
  EXPECT_EQ(S(E->Text()), "relative\\name.txt");
  E->SetText(Str((Ref("VAR_PRJPATH") + "\\a.txt").c_str()));
  ExpandControlPath(E);
  EXPECT_EQ(S(E->Text()), "C:\\Projects\\Demo\\a.txt");
}

// Browse of each kind: the dialog of the kind with the row's spec; a
// cancelled dialog keeps the text, a chosen name replaces it.
TEST_F(PathFieldsTest, BrowseDialogsAndCancel) {
  auto* Save = Field<TGrid_EditPathProjectRelative_BuildSingle>();
  Save->SetDialogSpec(Str(".exe\r\nExecutable file (*.exe)|*.exe\r\nSave setup program as..."));
  EXPECT_EQ(S(Save->DefaultExt), ".exe");
  EXPECT_EQ(S(Save->Filter), "Executable file (*.exe)|*.exe");
  EXPECT_EQ(S(Save->Title), "Save setup program as...");
  auto* Load = Field<TGrid_EditPathProjectRelative_Load>();
  Load->SetDialogSpec(Str("\r\nText (*.txt)|*.txt"));
  EXPECT_EQ(S(Load->Title), "");
  auto* Folder = Field<TGrid_EditPathProjectRelative_Folder>();
  EXPECT_EQ(Folder->SaveDialog, 0);
  EXPECT_EQ(Folder->Folder, 1);
  TGrid_EditPathProjectRelative* const All[] = {Save, Load, Folder};

  for (auto* F : All) F->SetPath(Str("C:\\kept"));
  {
    TScriptService Script;
    Script.ExpectSave([](TOpenDialog& D) {
      EXPECT_EQ(S(D.Title), "Save setup program as...");
      return false;
    });
    Script.ExpectOpen([](TOpenDialog& D) {
      EXPECT_TRUE(D.Options & ofFileMustExist);
      return false;
    });
    Script.ExpectFolder([](Str&) { return false; });
    for (auto* F : All) Click(F->Browse);
  }
  for (auto* F : All) EXPECT_EQ(S(F->GetPath()), "C:\\kept");
  {
    TScriptService Script;
    Script.ExpectSave([](TOpenDialog& D) {
      D.FileName = Str("C:\\new\\setup.exe");
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
    Script.ExpectOpen([](TOpenDialog& D) {
      D.FileName = Str("C:\\in.txt");
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
    Script.ExpectFolder([](Str& Path) {
      EXPECT_EQ(S(Path), "C:\\kept");
      Path = Str("C:\\Search");
      return true;
    });
    for (auto* F : All) Click(F->Browse);
  }
  EXPECT_EQ(S(Save->GetPath()), "C:\\new\\setup.exe");
  EXPECT_EQ(S(Load->GetPath()), "C:\\in.txt");
  EXPECT_EQ(S(Folder->GetPath()), "C:\\Search");
  // Only the edit of a path field browses.
  auto* E = new TEdit(Form);
  E->SetParent(Form);
  BrowseFileForControl(E, true); // no dialog expected
}

// The settings rows: the row's caption is the dialog spec, the load shows
// the stored output path, typing stores it.
TEST_F(PathFieldsTest, OutputPathRowsLoadAndStore) {
  SetFileOut(Str("C:\\stored\\setup.exe"));
  AttachGridRows(Grid, BasicsGridRows[18], false);
  RefreshGridRows(Grid);
  Pump();
  TGrid_EditPathProjectRelative* F = FindField(Info.Model);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(S(F->Title), "Save setup program as...");
  EXPECT_EQ(S(F->GetPath()), "C:\\stored\\setup.exe");
  EXPECT_TRUE(F->Build->Enabled());
  F->Edit->SetFocus();
  Key(VK_END, 0, F->Edit);
  Type("2", F->Edit);
  Str V;
  GetFileOut(V);
  EXPECT_EQ(S(V), "C:\\stored\\setup.exe2");
  ReleaseGridRows(Grid);
}

// A Build click on a field bound to the single-file output of a fixture
// project writes the package, which the runtime's own check accepts. The
// page is rebuilt while the build runs: the field lives until its click
// has returned, and goes after it.
TEST_F(PathFieldsTest, BuildClickWritesTheSingleFileAndKeepsTheFieldAlive) {
  const fs::path Dir = fs::absolute(fs::path(ZUD_BINARY_DIR) / "ui" / "controls" / "pathfields");
  fs::remove_all(Dir);
  THeadlessBuild Host;
  auto F = std::make_unique<TBuildFixture>(Str(Dir.string()));
  F->WriteDataFile("MZ main program image", "MZ uninstaller image");
  F->MakeRich();
  TFileBuildSystem Sys(F->Folder, F->InitFolder);
  BuildSystem = &Sys;
  Host.StandardAnswers();
  SetCompression(0x8000);
  const Str Out((Dir / "setup.exe").string());
  SetFileOut(Out);
  AttachGridRows(Grid, BasicsGridRows[18], false);
  RefreshGridRows(Grid);
  Pump();
  TWeak<TGrid_EditPathProjectRelative> Field = FindField(Info.Model);
  ASSERT_TRUE(Field);
  EXPECT_EQ(S(Field->GetPath()), S(Out));
  ASSERT_TRUE(Field->Build->Enabled());
  // The build asks for the path's variables first: the page goes away then.
  auto Expand = BuildHost.ExpandProjectVariables;
  bool AliveDuringBuild = false;
  BuildHost.ExpandProjectVariables = [&](Str& Text) {
    if (Info.Model) {
      ReleaseGridRows(Grid);
      AliveDuringBuild = bool(Field) && !Field->Visible();
    }
    if (Expand) Expand(Text);
  };
  Click(Field->Build);
  BuildHost.ExpandProjectVariables = Expand;
  EXPECT_TRUE(AliveDuringBuild);
  Pump();
  EXPECT_FALSE(Field) << "freed after its click";
  ASSERT_TRUE(fs::exists(Dir / "setup.exe"));
  Str Bytes;
  ASSERT_EQ(Sys.ReadFile(Out, Bytes), rrOk);
  const int32_t At = TailDataOffset(Bytes.c_str(), Bytes.Length());
  ASSERT_GT(At, 0);
  TMemBufInfo List{reinterpret_cast<uint8_t*>(const_cast<char*>(Bytes.c_str())) + At,
                   Bytes.Length() - At, Bytes.Length() - At};
  TCheckInput In;
  In.List = List.Data;
  In.ListSize = List.Size;
  In.PackageFolder = Str(Dir.string());
  TCheckIo Io;
  Io.Separator = '/';
  Io.ReadFile = [&Sys](const Str& P, Str& B) { return Sys.ReadFile(P, B) == rrOk; };
  Str Report;
  EXPECT_EQ(CheckPackage(In, Io, Report), 0) << S(Report);
  EXPECT_TRUE(Host.Unlisted.empty());
  BuildSystem = nullptr;
  SetCompression(0);
  SetFileOut(Str());
}

// On the builder's own pages the output-path and font rows are given the
// height of one text line: each row grows to hold its field whole, no field
// reaches into the next row, and the user cannot resize the row below it.
TEST_F(PathFieldsTest, FieldsOfTheRealPagesFitTheirRows) {
  const struct {
    const char* Name;
    TObjsRows* Definition;
    bool Font;
  } Cases[] = {{"output path", BasicsGridRows[18], false},
               {"uninstaller font", UninstallerGridRows[0], true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    AttachGridRows(Grid, C.Definition, false);
    RefreshGridRows(Grid);
    Pump();
    // The shown cell controls with their grid rows.
    std::vector<std::pair<TControl*, int32_t>> Shown;
    TControl* Field = nullptr;
    for (int32_t g = 0; g < Info.Model->GroupCount; ++g)
      for (int32_t r = 0; r < Info.Model->Groups[g]->RowCount; ++r) {
        TObjsRow& Row = Info.Model->Groups[g]->Rows[r];
        for (int32_t c = 0; c < Row.CellCount; ++c) {
          TControl* Ctl = LiveGridControl(Row.Cells[c].Control);
          TCellLocation L;
          if (!Ctl || !Ctl->Visible() || !LocateControlCell(Ctl, L)) continue;
          Shown.push_back({Ctl, L.GridRow});
          if (C.Font ? dynamic_cast<TGrid_FontCtrl*>(Ctl) != nullptr
                     : dynamic_cast<TGrid_EditPathProjectRelative*>(Ctl) != nullptr)
            Field = Ctl;
        }
      }
    ASSERT_NE(Field, nullptr);
    TCellLocation L;
    ASSERT_TRUE(LocateControlCell(Field, L));
    int32_t RowTop = 0;
    for (int32_t r = 0; r < L.GridRow; ++r) RowTop += Grid->RowHeights(r) + 1;
    const int32_t RowH = Grid->RowHeights(L.GridRow);
    const int32_t Need = dynamic_cast<TGridCellMinHeight*>(Field)->NeededHeight();
    EXPECT_GE(Field->Height(), Need);
    EXPECT_GE(Field->Top(), RowTop);
    EXPECT_LE(Field->Top() + Field->Height(), RowTop + RowH);
    if (!C.Font) {
      auto* P = static_cast<TGrid_EditPathProjectRelative*>(Field);
      EXPECT_LE(P->Edit->Top() + P->Edit->Height(), P->Height()) << "the edit is shown whole";
    }
    // The next rows' controls start below the field's row (a combo taller
    // than its own row reaches over that row's lines by its own doing).
    for (const auto& [Ctl, GR] : Shown) {
      if (GR <= L.GridRow || Ctl->Height() > Grid->RowHeights(GR)) continue;
      EXPECT_GE(Ctl->Top(), RowTop + RowH) << S(Ctl->Name);
    }
    // The user's grip stops at the field's height.
    int32_t Asked = 16;
    bool Apply = true;
    Grid->OnRowResized(Grid, L.GridRow, Asked, Apply);
    EXPECT_GE(Grid->RowHeights(L.GridRow), Need);
    ReleaseGridRows(Grid);
  }
}

// Path and font fields in rows one text line high, as the builder's pages
// give them (the rows grow to hold them), as a user sees them: the single-file and the
// remote-header output, the uninstaller's font (stored) and a page's font (not stored: the default
// in grey).
TEST_F(PathFieldsTest, ScreenshotOfPathAndFontFieldsInGridRows) {
  using K = TGridControlKind;
  using L = TGridLoadRoutine;
  using St = TGridStoreRoutine;
  static const Str KeyOut("FileOut"), KeyExt("FileOutExtMain"), KeyFont("FormFont"),
      KeyTitle("Title"), SecUninst("UNINSTALLCMD"), SecPage("PAGE_SHOT");
  static TCellKeyBinding Bind[4] = {
      {.OnLoad = L::LoadOutputPath, .OnStore = St::StoreOutputPath, .KeyRef = &KeyOut},
      {.OnLoad = L::LoadOutputPathExtMain,
       .OnStore = St::StoreOutputPathExtMain,
       .KeyRef = &KeyExt},
      {.OnLoad = L::LoadFontControl,
       .OnStore = St::StoreUninstallerFont,
       .KeyRef = &KeyFont,
       .SectionRef = &SecUninst},
      {.OnLoad = L::LoadFontControl,
       .OnStore = St::StoreTitleFont,
       .KeyRef = &KeyTitle,
       .SectionRef = &SecPage},
  };
  const struct {
    const char* Caption;
    K Kind;
    const char* Spec;
    int32_t Height;
  } Rows[4] = {
      {"Output path", K::TGrid_EditPathProjectRelative_BuildSingle,
       ".exe\r\nExecutable file (*.exe)|*.exe\r\nSave setup program as...", 16},
      {"Header path", K::TGrid_EditPathProjectRelative_BuildExtension,
       "\r\nAll files (*.*)|*.*\r\nSave file as...", 16},
      {"Uninstaller font", K::TGrid_FontCtrl, "", 16},
      {"Title font", K::TGrid_FontCtrl, "", 16},
  };
  static TInObj Cells[4];
  static TObjsRow ShotRows[4];
  static TObjsRowGroup Group;
  static TObjsRows Model;
  for (int32_t r = 0; r < 4; ++r) {
    Cells[r] = TInObj{};
    Cells[r].ControlClass = Rows[r].Kind;
    Cells[r].Caption = Str(Rows[r].Spec);
    Cells[r].Left = 2;
    Cells[r].Top = 1;
    Cells[r].Width = 360;
    Cells[r].Height = Rows[r].Height + 1;
    Cells[r].Binding = &Bind[r];
    ShotRows[r] = TObjsRow{};
    ShotRows[r].Caption = Str(Rows[r].Caption);
    ShotRows[r].Height = Rows[r].Height;
    ShotRows[r].Color = 0xDEFFFF;
    ShotRows[r].BottomLineColor = 0xC0C0C0;
    ShotRows[r].CellCount = 1;
    ShotRows[r].Cells = &Cells[r];
  }
  Group = TObjsRowGroup{};
  Group.Caption = Str("Output and fonts");
  Group.Color = 0xDEFFFF;
  Group.RowCount = 4;
  Group.Rows = ShotRows;
  Model = TObjsRows{};
  Model.GroupCount = 1;
  Model.Groups[0] = &Group;
  Model.ColWidths[0] = 10;
  Model.ColWidths[1] = 100;
  Model.ColWidths[2] = -1;

  SetProjectFolderVariable(Str("VAR_PRJPATH"), Str("C:\\Projects\\Demo"));
  SetFileOut(Str("C:\\Projects\\Demo\\Output\\setup.exe"));
  SetFileOutExtMain(Str((Ref("VAR_PRJPATH") + "\\Remote\\header.exe").c_str()));
  Str Font;
  WriteIniTopKey(Font, Str("FNT"), Str("Tahoma"));
  WriteIniTopKey(Font, Str("FNTSZ"), Str("10"));
  WriteIniTopKey(Font, Str("FNTST"), Str("1"));
  WriteIniTopKey(Font, Str("FGCLR"), Str("$800000"));
  SetInfoText(SecUninst, Str("VPS_FormFont"), Str(), Font);
  // The editor-bar pictures the main form would give: a letter per button.
  auto* Images = new TImageList(Form);
  Images->SetSize(16, 16);
  {
    TBitmap Strip(16 * 18, 16);
    const RECT All{0, 0, 16 * 18, 16};
    FillRect(Strip.DC(), &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(Strip.DC(), TRANSPARENT);
    const struct {
      int32_t Index;
      const char* Text;
      COLORREF Colour;
    } Glyphs[] = {
        {0, "...", 0x006080}, {15, "R", 0x008000}, {16, "A", 0x800000}, {17, "B", 0x0000C0}};
    for (const auto& G : Glyphs) {
      RECT R{G.Index * 16, 0, G.Index * 16 + 16, 16};
      SetTextColor(Strip.DC(), G.Colour);
      DrawTextA(Strip.DC(), G.Text, -1, &R, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (int32_t I = 0; I < 18; ++I) {
      TBitmap Cell(16, 16);
      BitBlt(Cell.DC(), 0, 0, 16, 16, Strip.DC(), I * 16, 0, SRCCOPY);
      TMemBitmap& M = Cell.Bitmap();
      Images->AddMemBitmap(M, clWhite);
    }
  }
  ControlServices.EditorBarEnabledList = Images;
  ControlServices.EditorBarDisabledList = nullptr;
  Form->SetBounds(40, 40, 520, 330);
  Grid->SetBounds(0, 0, 500, 290);
  AttachGridRows(Grid, &Model, false);
  TFontNameCharsetInfo Default;
  Default.Name = Str("Tahoma");
  Default.Charset = 0;
  Default.Size = 8;
  for (int32_t r = 0; r < 4; ++r)
    if (auto* F = dynamic_cast<TGrid_FontCtrl*>(
            LiveGridControl(Info.Model->Groups[0]->Rows[r].Cells[0].Control)))
      F->SetDefaultFont(Default);
  RefreshGridRows(Grid);
  Pump();
  TGrid_EditPathProjectRelative* F = FindField(Info.Model);
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->Visible());
  EXPECT_EQ(S(F->Title), "Save setup program as...");
  // The Build bar sits right of the first bar.
  ASSERT_NE(F->BuildToolBar, nullptr);
  EXPECT_EQ(F->BuildToolBar->Left(), F->ToolBar->Width());
  EXPECT_EQ(F->ToolBar->Width(), 3 * 22 + 4);
  EXPECT_TRUE(Screenshot(Form, "controls_fields"));
  ReleaseGridRows(Grid);
  PrjInfoText = Str();
  PrjGlobalText = Str();
  SetFileOut(Str());
  SetFileOutExtMain(Str());
}

// The grid's bar panel with one tool bar: parented to its owner, flat, 26
// high, its tool bar registered as the panel's first and laid out flat.
TEST_F(PathFieldsTest, PanelToolBarHoldsOneFlatToolBar) {
  auto* P = new TGrid_PanelToolBar(Form);
  EXPECT_EQ(P->Parent(), Form);
  EXPECT_EQ(P->Height(), 26);
  EXPECT_EQ(P->BevelOuter(), bvNone);
  ASSERT_NE(P->ToolBar, nullptr);
  EXPECT_EQ(P->ToolBar1, P->ToolBar);
  EXPECT_EQ(P->ToolBar->Parent(), P);
  EXPECT_EQ(P->ToolBar->Align(), alNone);
  EXPECT_EQ(P->ToolBar->Top(), 3);
  EXPECT_EQ(P->ToolBar->Height(), 22);
  EXPECT_EQ(P->ToolBar->ButtonWidth, 23);
  EXPECT_TRUE(P->ToolBar->Flat);
  int32_t Clicks = 0;
  auto* B = P->ToolBar->AddButton(0, Str("Add"), [&](TObject*) { ++Clicks; });
  P->SetAlign(alTop);
  Pump();
  Click(B);
  EXPECT_EQ(Clicks, 1);
}

// A bar panel draws the edge lines its frame-edge flags name, in its shade
// colour: the path field's bar (130) the top line only.
TEST_F(PathFieldsTest, BarPanelsDrawTheEdgesOfTheirFlags) {
  auto* Path = Field<TGrid_EditPathProjectRelative>();
  auto* Plain = new TBarPanel(Form);
  Plain->SetParent(Form);
  Plain->SetBounds(10, 100, 200, 26);
  Plain->Show();
  Pump();
  const struct {
    const char* Name;
    TBarPanel* Bar;
    uint32_t Flags; // 0xFFFFFFFF: as made
    bool Top, Left;
  } Cases[] = {{"path bar", Path->BarPanel, 0xFFFFFFFF, true, false},
               {"no flags", Plain, 0, false, false},
               {"left", Plain, 0x81, false, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.Flags != 0xFFFFFFFF) C.Bar->FrameEdges = C.Flags;
    const COLORREF Shade = C.Bar->ShadeColour, Back = ColorToRGB(C.Bar->Color());
    const int32_t W = C.Bar->Width(), H = C.Bar->Height();
    TBitmap B(W, H);
    SendMessageA(C.Bar->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(B.DC()), PRF_CLIENT);
    // Right of any tool bar, and above the bottom line.
    EXPECT_EQ(GetPixel(B.DC(), W - 20, 0), C.Top ? Shade : Back);
    EXPECT_EQ(GetPixel(B.DC(), 0, H / 2), C.Left ? Shade : Back);
    EXPECT_EQ(GetPixel(B.DC(), W - 1, H / 2), Back) << "no right line";
  }
}
