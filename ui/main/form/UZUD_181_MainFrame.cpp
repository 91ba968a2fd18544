#include "ui/main/form/UZUD_181_MainFrame.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fonts/FontUt.h"
#include "gfx/DcBmpUt.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/Dcout.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/Menus.h"

// ---- Shared fonts ----

const TSharedFontDesc SharedFontDescs[SharedFontCount] = {
    {"Tahoma", -12, 400, 0, ANTIALIASED_QUALITY},
    {"Tahoma", -12, 700, 0, ANTIALIASED_QUALITY},
    {"Tahoma", -11, 700, 0, ANTIALIASED_QUALITY},
    {"Arial", -16, 700, fsItalicStyle | fsUnderlineStyle, ANTIALIASED_QUALITY},
    {"Tahoma", -11, 400, 0, ANTIALIASED_QUALITY},
    {"Small fonts", -9, 400, 0, DEFAULT_QUALITY},
    {"Small fonts", -9, 400, fsItalicStyle, DEFAULT_QUALITY},
    {"Small fonts", -8, 400, 0, DEFAULT_QUALITY},
    {"Tahoma", -11, 0, 0, ANTIALIASED_QUALITY},
    {"Tahoma", -11, 0, fsItalicStyle, ANTIALIASED_QUALITY},
    {"Tahoma", -11, 0, 0, ANTIALIASED_QUALITY},
};

LOGFONTA SharedFontLog(int32_t Index, bool PaletteDisplay) {
  LOGFONTA L{};
  if (Index < 0 || Index >= SharedFontCount) return L;
  const TSharedFontDesc& D = SharedFontDescs[Index];
  L.lfHeight = D.Height;
  L.lfWeight = D.Weight;
  L.lfItalic = (D.Style & fsItalicStyle) ? 1 : 0;
  L.lfUnderline = (D.Style & fsUnderlineStyle) ? 1 : 0;
  L.lfCharSet = DEFAULT_CHARSET;
  // Antialiased text on a palette display only smears: the five that ask
  // for it are drawn plain there.
  L.lfQuality = PaletteDisplay && Index < 5 ? DEFAULT_QUALITY : D.Quality;
  lstrcpynA(L.lfFaceName, D.Face, LF_FACESIZE);
  return L;
}

bool DisplayHasPalette() {
  HDC DC = GetDC(nullptr);
  if (!DC) return false;
  const bool Palette = (GetDeviceCaps(DC, RASTERCAPS) & RC_PALETTE) != 0;
  ReleaseDC(nullptr, DC);
  return Palette;
}

// ---- Pictures ----

namespace {

// The pictures of the resource table that the form keeps, with the pixel
// that gives their transparent colour (-1: none).
const struct {
  const char* Name;
  int32_t X, Y;
} FramePictureNames[] = {
    {"HELPICON", 0, 0},         {"TOCABINETBMP", -1, -1}, {"BMP_PE64", 6, 6},
    {"BMP_3264", 15, 15},       {"BMP_GRID", 0, 0},       {"TAB_GREEN", 0, 0},
    {"TXT_DEFAULT", 0, 0},      {"BMP_IMGLIST_ALL", 0, 0}, {"BMP_HELPICONS", 0, 0},
    {"BTNSWITCHEXPAND_G", 0, 0}, {"TREEARROWS", 0, 0},
};
constexpr size_t FramePictureCount = std::size(FramePictureNames);

// A strip of 16 x 16 cells on magenta as an image list of the form.
TImageList* StripImageList(TFormMain& Form, const char* Resource, const char* Name) {
  auto* List = new TImageList(&Form);
  List->Name = Name;
  List->SetSize(16, 16);
  auto* Strip = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), Resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (Strip) {
    List->AddMasked(Strip, static_cast<TColor>(0xFF00FF));
    DeleteObject(Strip);
  }
  return List;
}

} // namespace

struct TMainFramePictures {
  TBmpFrame Frames[FramePictureCount] = {};
  TImageList* BuildIcons = nullptr;
  TImageList* HelpIcons = nullptr;
  HCURSOR RowMove = nullptr;
  // The theme images, loaded by the start-up (ThemeImageNames' order).
  TBmpFrame Theme[std::size(ThemeImageNames)] = {};
  ~TMainFramePictures() {
    for (TBmpFrame& F : Frames) FreeBmpFrame(F);
    for (TBmpFrame& F : Theme) FreeBmpFrame(F);
    if (RowMove) DestroyCursor(RowMove);
  }
};

void TFormMain::CreateFramePictures() {
  auto P = std::make_shared<TMainFramePictures>();
  HINSTANCE Self = GetModuleHandleA(nullptr);
  for (size_t I = 0; I < FramePictureCount; ++I) {
    const auto& N = FramePictureNames[I];
    if (!FindResourceA(Self, N.Name, MAKEINTRESOURCEA(2))) continue;
    LoadResourceFrame(Self, N.Name, N.X < 0 ? clNone : MakePixelRef(N.X, N.Y), P->Frames[I]);
  }
  P->BuildIcons = StripImageList(*this, "BMP_IMGLIST_ALL", "BuildIconList");
  P->HelpIcons = StripImageList(*this, "BMP_HELPICONS", "HelpIconList");
  P->RowMove = static_cast<HCURSOR>(LoadImageA(Self, "CUR_GRIDROWMOVE", IMAGE_CURSOR, 0, 0, 0));
  FramePictures = std::move(P);
}

void TFormMain::LoadThemeImages() {
  // "IMGBACK" is the painters' tile, there since the drawing services
  // were bound; the others are keyed on their top-left pixel.
  if (!FramePictures || !ControlServices.LoadPicture) return;
  for (size_t I = 0; I < std::size(ThemeImageNames); ++I)
    if (!FramePictures->Theme[I].Colour.DC)
      ControlServices.LoadPicture(ThemeImageNames[I], FramePictures->Theme[I]);
}

const TBmpFrame* FrameThemeImage(TFormMain& Form, size_t Index) {
  if (!Form.FramePictures || Index >= std::size(ThemeImageNames)) return nullptr;
  const TBmpFrame& F = Form.FramePictures->Theme[Index];
  return F.Colour.DC ? &F : nullptr;
}

TImageList* FrameBuildIcons(TFormMain& Form) {
  return Form.FramePictures ? Form.FramePictures->BuildIcons : nullptr;
}

TImageList* FrameHelpIcons(TFormMain& Form) {
  return Form.FramePictures ? Form.FramePictures->HelpIcons : nullptr;
}

HCURSOR FrameRowMoveCursor(TFormMain& Form) {
  return Form.FramePictures ? Form.FramePictures->RowMove : nullptr;
}

// ---- Window messages ----

bool TFormMain::FrameMessage(TMessage& M) {
  switch (M.Msg) {
  case WM_GETMINMAXINFO:
    TForm::WndProc(M);
    if (M.LParam) FillMainMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(M.LParam));
    return true;
  case WM_WINDOWPOSCHANGED:
    TForm::WndProc(M);
    RefreshScreenRect();
    return true;
  case WM_QUERYNEWPALETTE: {
    if (HandleAllocated())
      if (HDC DC = GetDC(WindowHandle())) {
        if (HPALETTE Old = SelectBuilderPalette(DC)) SelectPalette(DC, Old, FALSE);
        ReleaseDC(WindowHandle(), DC);
      }
    M.Result = 1;
    return true;
  }
  case WM_MEASUREITEM: {
    // A menu item has nothing to measure here; a control's item goes on.
    const auto* MI = reinterpret_cast<const MEASUREITEMSTRUCT*>(M.LParam);
    if (MI && MI->CtlType == ODT_MENU) {
      M.Result = 0;
      return true;
    }
    return false;
  }
  case WM_DRAWITEM: {
    // Menu items are not drawn by the form; a control's item is handed to
    // the control as the class library does.
    const auto* DI = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam);
    if (DI && DI->CtlType == ODT_MENU) {
      M.Result = 1;
      return true;
    }
    return false;
  }
  default: return false;
  }
}

// ---- The "Procedures" title panel ----

RECT ProceduresCloseBox(int32_t Width) {
  return RECT{Width - 10, 2, Width, 18};
}

const char* ProceduresTitleHint(int32_t X, int32_t Y) {
  const RECT& B = ProceduresSearchBox;
  return X >= B.left && X < B.right && Y >= B.top && Y < B.bottom ? "Search and summary" : "";
}

namespace {

bool InBox(const RECT& B, int32_t X, int32_t Y) {
  return X >= B.left && X < B.right && Y >= B.top && Y < B.bottom;
}

void PaintProceduresTitle(TFormMain& F, TPanel* P) {
  HDC DC = P->Canvas().Handle;
  RECT R = P->ClientRect();
  const int32_t W = R.right;
  // The top edge in the help colour, then in black; a light yellow band.
  FrameRectColor(DC, R, 1, 1, ColorToRGB(ControlServices.FrameColor), 130);
  FrameRectColor(DC, R, 1, 1, 0, 130);
  R.bottom = std::min<int32_t>(R.bottom, R.top + ProceduresTitleHeight);
  FillRectColor(DC, R, 0xE8FFFF);
  if (TImageList* Icons = FrameHelpIcons(F)) {
    Icons->Draw(DC, ProceduresSearchBox.left, ProceduresSearchBox.top, 0);
    Icons->Draw(DC, W - 16, ProceduresSearchBox.top, 1);
  }
  TFont* Font = F.SharedFonts[2];
  HGDIOBJ Old = SelectObject(DC, Font ? Font->Handle() : P->Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, 0);
  RECT T{18, R.top, W - 16, R.bottom};
  const Str C = P->Caption();
  DrawTextA(DC, C.c_str(), C.Length(), &T,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(DC, Old);
}

} // namespace

void TFormMain::ProceduresTitleMouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
  TPanel* P = PnlProceduresTitle;
  if (!P) return;
  const bool Search = InBox(ProceduresSearchBox, X, Y);
  P->Cursor = Search ? crHandPoint : crDefault;
  const Str Hint(ProceduresTitleHint(X, Y));
  if (!(P->Hint == Hint)) {
    P->Hint = Hint;
    if (Application) Application->CancelHint();
  }
}

void TFormMain::ProceduresTitleMouseDown(TObject*, TMouseButton Button, TShiftState, int32_t X,
                                         int32_t Y) {
  TPanel* P = PnlProceduresTitle;
  if (!P || Button != mbLeft) return;
  if (InBox(ProceduresSearchBox, X, Y))
    ShowHelpNavigator(std::string());
  else if (InBox(ProceduresCloseBox(P->Width()), X, Y)) {
    // Closed as the menu and the tool button close it: in the preference.
    SetShowPrcPanelsSetting(false);
    ApplyChangedPreferences();
  }
}

// ---- Rows of the component table ----

#define FRAME_BIND(Field, Type)                                                                    \
  [](TFormMain& Fm, TComponent* C) { Fm.Field = static_cast<Type*>(C); }

void AddMainFrameRows(std::vector<TMainComponentRow>& Rows) {
  for (const TMainComponentRow& R : Rows)
    if (std::string_view(R.Name) == "MI_Addlanguages") return;
  using F = TFormMain;
  Rows.push_back({"MI_Addlanguages", mkMenuItem, "Run1", alNone, 0, 0, 0, 0, "Add languages",
                  &F::BtnLngSetClick, true, true, FRAME_BIND(MI_Addlanguages, TMenuItem)});
  Rows.push_back({"TBPagePrev", mkToolButton, "ToolBarMain", alNone, 0, 0, 23, 22,
                  "Previous page (Ctrl+P)", &F::PagePrevClick, true, false,
                  FRAME_BIND(TBPagePrev, TToolButton), 60});
  Rows.push_back({"TBPageNext", mkToolButton, "ToolBarMain", alNone, 23, 0, 23, 22,
                  "Next page (Ctrl+N)", &F::PageNextClick, true, false,
                  FRAME_BIND(TBPageNext, TToolButton), 61});
}

#undef FRAME_BIND

// ---- The pages' splitters ----

namespace {

// Every page with a properties panel: the splitter above the panel, with
// its caption. The two output-cabinet panels sit under their lists, and
// their pages' resizing is not the form's.
struct TPropsSplitterRow {
  const char* Host;
  const char* Caption;
  const char* ListPanel; // the panel the host goes into; null: where it is
  bool PageResize;
};
const TPropsSplitterRow PropsSplitterRows[] = {
    {"Pnl_Properties_File", "File properties", nullptr, true},
    {"Pnl_Properties_TempFiles", "File properties", nullptr, true},
    {"Pnl_Properties_Link", "Link properties", nullptr, true},
    {"Pnl_Properties_Regs", "Registry entry properties", nullptr, true},
    {"Pnl_Properties_IniEntry", "'Ini' file entry properties", nullptr, true},
    {"Pnl_Properties_Execution", "Program execution properties", nullptr, true},
    {"Pnl_TypesGroups", "Setup Type properties", nullptr, true},
    {"Pnl_Properties_Folder_Files_Main", "Folder properties", nullptr, true},
    {"Pnl_Properties_Folder_FilesTemp_Main", "Folder properties", nullptr, true},
    {"Pnl_Properties_Folder_Links_Main", "Folder properties", nullptr, true},
    {"Pnl_Properties_Folder_Regs_Main", "Key properties", nullptr, true},
    {"Pnl_Properties_VARS_General", "General use variable properties", nullptr, true},
    {"Pnl_Properties_VARS_Conditional", "Conditional variable properties", nullptr, true},
    {"Pnl_Properties_VARS_Expression", "Expression variable properties", nullptr, true},
    {"Pnl_Properties_VARS_Files", "File reading variable properties", nullptr, true},
    {"Pnl_Properties_VARS_IniEntries", "Ini files entries reading variable properties", nullptr,
     true},
    {"Pnl_Properties_VARS_Registry", "Registry reading variable properties", nullptr, true},
    {"Pnl_Properties_VARS_URL", "URL reading variable properties", nullptr, true},
    {"Pnl_Properties_VARS_Resources", "File resources reading variable properties", nullptr,
     true},
    {"Pnl_Properties_VARS_CABVAR", "Cabinet extracted reading variable properties", nullptr,
     true},
    {"Pnl_Properties_ExtensionCab", "Remote extension properties", "Pnl_ExtensionCab", false},
    {"Pnl_Properties_AdditionalCab", "Additional cabinets properties", "Pnl_GridAdditionalCabs",
     false},
    {"Pnl_Properties_SpecialSystemChanges", "Special system changes properties", nullptr, true},
};

// The trees panels with a group tree above the folder tree (the INI
// entries' page has no folder tree), and the folder tree's bar under the
// splitter (made by the item bars).
const struct {
  const char* Trees;
  const char* Groups;
  const char* Companion;
} TreeGroupSplitterRows[] = {
    {"Pnl_TreesFiles", "Pnl_TreeGroupsFiles", "TBar_Folders_Files"},
    {"Pnl_TreesTempFiles", "Pnl_TreeGroupsTempFiles", "TBar_Folders_TempFiles"},
    {"Pnl_TreesLinks", "Pnl_TreeGroupsLinks", "TBar_Folders_Links"},
    {"Pnl_TreesRegs", "Pnl_TreeGroupsRegs", "TBar_Folders_Regs"},
    {"Pnl_TreesExecs", "Pnl_TreeGroupsExecs", "TBar_Folders_Execs"},
    {"Pnl_TreesSpecialSystemChangesFolders", "Pnl_TreeGroupsSpecialSystemChanges",
     "TBar_Folders_SpecialSysChgs"},
};

// The status bar (its language tabs' font indicator) of a host that goes
// under its list: it goes with the host.
const struct {
  const char* Host;
  const char* Bar;
} HostStatusBars[] = {{"Pnl_Properties_ExtensionCab", "Pnl_SB_EXtensionCab"},
                      {"Pnl_Properties_AdditionalCab", "Pnl_SB_AdditionalCab"}};

TPanel* HostStatusBar(TFormMain& F, const char* Host) {
  for (const auto& B : HostStatusBars)
    if (std::string_view(B.Host) == Host) return dynamic_cast<TPanel*>(F.FindComponent(Str(B.Bar)));
  return nullptr;
}

Str SplitterName(const char* Prefix, const char* Of) {
  return Str(std::string(Prefix) + Of);
}

void CreatePageSplitters(TFormMain& F) {
  for (const TPropsSplitterRow& R : PropsSplitterRows) {
    auto* Host = dynamic_cast<TPanel*>(F.FindComponent(Str(R.Host)));
    if (!Host) continue;
    // Owned by the page it lies on (the splitters' factory makes them so).
    const Str Name = SplitterName("SplitterProps_", R.Host);
    if (R.ListPanel) {
      // The properties of the list's current row go under the list.
      auto* List = dynamic_cast<TWinControl*>(F.FindComponent(Str(R.ListPanel)));
      if (!List) continue;
      if (Host->Parent() != List) {
        Host->SetParent(List);
        Host->SetAlign(alBottom);
      }
      // Its status bar goes with it, just above it.
      if (TPanel* Bar = HostStatusBar(F, R.Host); Bar && Bar->Parent() != List) {
        Bar->SetParent(List);
        Bar->SetAlign(alBottom);
        Bar->SetTop(Host->Top() - 1);
        Bar->Show();
      }
    }
    TWinControl* Page = Host->Parent();
    if (!Page || Page->FindComponent(Name)) continue;
    TSplitter_PropsHor* S = CreatePropsSplitter(Page, nullptr, Host, R.PageResize);
    S->Name = Name;
    S->SetCaption(Str(R.Caption));
    // Bottom-aligned, just above the panel it sizes.
    S->SetTop(Host->Top() - S->Height());
  }
  for (const auto& R : TreeGroupSplitterRows) {
    auto* Trees = dynamic_cast<TWinControl*>(F.FindComponent(Str(R.Trees)));
    auto* Groups = dynamic_cast<TControl*>(F.FindComponent(Str(R.Groups)));
    if (!Trees || !Groups || Groups->Parent() != Trees) continue;
    const Str Name = SplitterName("SplitterGroups_", R.Trees);
    if (Trees->FindComponent(Name)) continue;
    auto* Bar = dynamic_cast<TControl*>(F.FindComponent(Str(R.Companion)));
    TSplitter_PropsHor_Top* S = CreatePropsTopSplitter(Trees, Groups, nullptr, Bar);
    S->Name = Name;
    // Right under the group tree: the folder tree's bar, which stood there,
    // goes under the splitter (a splitter sizes the control above it).
    if (Bar && Bar->Parent() == Trees && Bar->Align() == alTop && Bar->Top() <= S->Top())
      Bar->SetTop(S->Top() + S->Height());
  }
}

// ---- The item lists' row cursor ----

const char* const RowMoveGrids[] = {"Grid_Files", "Grid_TempFiles", "Grid_Links", "Grid_Regs",
                                    "Grid_Executions"};

LRESULT CALLBACK RowMoveCursorProc(HWND Wnd, UINT Msg, WPARAM WP, LPARAM LP, UINT_PTR Id,
                                   DWORD_PTR Data) {
  if (Msg == WM_NCDESTROY) {
    RemoveWindowSubclass(Wnd, RowMoveCursorProc, Id);
  } else if (Msg == WM_SETCURSOR && reinterpret_cast<HWND>(WP) == Wnd && LOWORD(LP) == HTCLIENT) {
    auto* Cursor = reinterpret_cast<HCURSOR*>(Data);
    auto* Grid = dynamic_cast<TItemGrid*>(FindControl(Wnd));
    TMainStream_Info* T = Grid ? GetDrawGridTable(Grid) : nullptr;
    // Only while no other cursor is set: a wait or a drag keeps its own.
    if (Cursor && *Cursor && T && T->Stream && Grid->Cursor == crDefault &&
        (!Screen || Screen->Cursor() == crDefault)) {
      POINT P{};
      GetCursorPos(&P);
      ScreenToClient(Wnd, &P);
      int32_t C = -1, R = -1;
      Grid->MouseToCell(P.x, P.y, C, R);
      const int32_t Data = R - T->HeaderRows;
      if (C == 0 && Data >= 0 && Data < GetViewRowCount(*T, 0)) {
        SetCursor(*Cursor);
        return TRUE;
      }
    }
  }
  return DefSubclassProc(Wnd, Msg, WP, LP);
}

} // namespace

// ---- Binding at start-up ----

void TFormMain::BindMainFrame() {
  // The remote extensions' list first: its properties panel goes under it.
  BindExtensionCabs();
  CreatePageSplitters(*this);
  // A properties splitter's page keeps every bottom panel off the grid.
  const auto OldLimit = ControlServices.LimitBottomPanelsOnResize;
  ControlServices.LimitBottomPanelsOnResize = [Self = TWeak<TFormMain>(this)](TObject* S) {
    auto* P = dynamic_cast<TCustomPanel*>(S);
    if (TFormMain* F = Self.Get(); F && P) F->PropertiesPanelResize(P, P->SavedOnResize);
  };
  FRestore.push_back(
      [OldLimit] { ControlServices.LimitBottomPanelsOnResize = OldLimit; });

  // The captions beside the files page's group and folder trees, each level
  // with its tree.
  if (auto* P = dynamic_cast<TPanel*>(FindComponent(Str("Pnl_CaptionTrees_Files")))) {
    P->ShowCaption = false;
    P->SetBevelOuter(bvNone);
    P->SetColor(clWhite);
    P->OnPaint = [this, P](TObject*) {
      PaintSectionTitles(P, Tree_GroupsFiles, TreeFilesFoldersGridFiles, P->Canvas().Handle);
    };
  }

  // The "Procedures" title over the procedures panel.
  if (PnlLeftHelp && !PnlProceduresTitle) {
    auto* P = new TPanel(this);
    P->Name = "Pnl_ProceduresTitle";
    P->SetBevelOuter(bvNone);
    P->ShowCaption = false;
    P->SetCaption("Procedures");
    P->ShowHint = true;
    // First of the panel's top-aligned children.
    P->SetBounds(0, -1, PnlLeftHelp->Width(), ProceduresTitleHeight);
    P->SetAlign(alTop);
    P->SetParent(PnlLeftHelp);
    P->OnPaint = [this, P](TObject*) { PaintProceduresTitle(*this, P); };
    P->OnMouseMove = [this](TObject* S, TShiftState Sh, int32_t X, int32_t Y) {
      ProceduresTitleMouseMove(S, Sh, X, Y);
    };
    P->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
      ProceduresTitleMouseDown(S, B, Sh, X, Y);
    };
    PnlProceduresTitle = P;
  }
  // The history's buttons on the main tool bar as the history stands.
  UpdatePageButtons();

  // The item lists' row cursor over the first column of their data rows,
  // on each window of the grid (a page's windows are made when it shows).
  for (const char* Name : RowMoveGrids)
    if (auto* G = dynamic_cast<TItemGrid*>(FindComponent(Str(Name)))) {
      auto Subclass = [Pictures = FramePictures](TDrawGrid* Grid) {
        SetWindowSubclass(Grid->WindowHandle(), RowMoveCursorProc, 1,
                          reinterpret_cast<DWORD_PTR>(&Pictures->RowMove));
      };
      G->OnWindowMade = Subclass;
      if (G->HandleAllocated()) Subclass(G);
    }

  // The navigation trees' build icons and group-mode marks.
  NavDrawServices.BuildIcons = [Self = TWeak<TFormMain>(this)]() -> TImageList* {
    TFormMain* F = Self.Get();
    return F ? FrameBuildIcons(*F) : nullptr;
  };
  NavDrawServices.GroupModeOn = [](int32_t Row) {
    TMFldStream* G = Info_Groups.Stream.get();
    return G && Row >= 0 && Row < G->RowCount() &&
           (G->GetIntegerByName(Str("@FLD@Mode"), Row) & 1) != 0;
  };
}

// ---- The environment font ----

namespace {

// The properties panels' pages (the two output-cabinet kinds included).
const int32_t PanelPages[] = {100, 101, 102, 103, 104, 105, 205, 206, 207, 208, 250, 300,
                              301, 302, 303, 304, 305, 306, 307, 308, 501, PageExtensionCab,
                              PageAdditionalCab};

const char* const EnvironmentGrids[] = {
    "Grid_ExVersions",           "Grid_Files",
    "Grid_TempFiles",            "Grid_Links",
    "Grid_Regs",                 "Grid_Executions",
    "Grid_IniEntries",           "Grid_SpecialSystemChanges",
    "Grid_UserVars",             "Grid_UserVars_Expression",
    "Grid_UserVars_Conditional", "Grid_UserVars_Registry",
    "Grid_UserVars_Resources",   "Grid_UserVars_IniEntries",
    "Grid_UserVars_Files",       "Grid_UserVars_URL",
    "Grid_UserVars_CABVAR",      "Grid_EmbeddedFonts",
    "Grid_SupportDLL",           "Grid_Paths",
    "Grid_AdditionalCabs",       "Grid_ExtensionCabs",
    "Grid_Types",                "Grid_Groups",
    "Grid_UserFlds",             "Grid_UserFldsIntro",
    "Grid_Opt1",                 "Grid_Opt2",
    "Grid_Opt3",                 "Grid_Sel1",
    "Grid_Sel2",                 "Grid_Sel3",
    "Grid_Basics",               "Grid_BasicsLng",
};

const char* const EnvironmentTrees[] = {
    "TreeFilesFoldersGridFiles",
    "TreeFilesFoldersGridTempFiles",
    "TreeLinksFoldersGridLinks",
    "TreeRegsFoldersGridRegs",
    "TreeTimesFoldersGridExecs",
    "TreeFoldersGridSpecialSystemChanges",
    "TreeFoldersFiles_Main",
    "TreeFoldersFilesTemp_Main",
    "TreeFoldersLinks_Main",
    "TreeFoldersRegs_Main",
    "Tree_GroupsFiles",
    "Tree_GroupsTempFiles",
    "Tree_GroupsLinks",
    "Tree_GroupsRegs",
    "Tree_GroupsInis",
    "Tree_GroupsExecs",
    "Tree_GroupsSpecialSystemChanges",
    "Tree_Types_Groups",
};

} // namespace

void TFormMain::ApplyEnvironmentFont() {
  TFontNameCharsetInfo Info;
  GetEnvironmentFont(Info.Name);
  Info.Charset = GetEnvironmentCharset() & 0xFF;
  const auto Charset = static_cast<uint8_t>(Info.Charset);
  // The item lists draw their texts in the shared grid fonts.
  for (TTxt_Font* F : {GridFontText, GridFontItalic, GridFontHeader})
    if (F) F->SetCharset(Charset);
  for (const char* Name : EnvironmentGrids)
    ApplyFontToControlTree(dynamic_cast<TControl*>(FindComponent(Str(Name))), Info);
  for (TDrawGrid* G : VariableGrids) ApplyFontToControlTree(G, Info);
  for (const char* Name : EnvironmentTrees)
    ApplyTreeFontCharset(dynamic_cast<TTreeNT*>(FindComponent(Str(Name))), Info);
  for (int32_t Page : PanelPages)
    if (TPropertiesPanel* P = PanelForPage(Page)) P->ApplyEnvironmentFont(Info);
  // The texts of the installer's languages keep their languages' fonts.
  ApplyLanguageTabFonts();
}

void TFormMain::ApplyLanguageTabFonts() {
  BeginResolvedInfoView();
  try {
    RefreshLanguageTabs(32753);
    for (int32_t Page : PanelPages) {
      TPropertiesPanel* P = PanelForPage(Page);
      if (!P || !P->LanguageTabs) continue;
      auto* Record = reinterpret_cast<TLangTabsRecord*>(P->LanguageTabs->Tag);
      if (Record && Record->Grid)
        ApplyGridFontCharset(Record->Grid, P->TabLanguage(P->LanguageTabs), 32753);
    }
  } catch (...) {
    EndResolvedInfoView();
    throw;
  }
  EndResolvedInfoView();
}
