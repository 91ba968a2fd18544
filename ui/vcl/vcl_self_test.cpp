// The class library's self-test: one shown form holding one of every class,
// each driven by posted messages and checked on object state.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "ui/vcl/Clipbrd.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/DateTimePicker.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/PageControl.h"
#include "ui/vcl/RichEdit.h"
#include "ui/vcl/ScrollBar.h"
#include "ui/vcl/Shape.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/TreeNT.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Every class of the library on one form.
class TSelfTestForm : public TForm {
public:
  explicit TSelfTestForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Class library self-test");
    SetBounds(40, 40, 720, 520);
    KeyPreview = true;

    Images = new TImageList(this);
    Images->SetSize(16, 16);
    TBitmap Strip(48, 16);
    for (int32_t I = 0; I < 3; ++I) {
      Strip.Canvas().Brush.Color = I == 0 ? clRed : I == 1 ? clGreen : clBlue;
      RECT R{I * 16 + 2, 2, I * 16 + 14, 14};
      Strip.Canvas().FillRect(R);
    }
    Images->AddMemBitmap(Strip.Bitmap(), clWhite);

    MainMenu = new TMainMenu(this);
    MIFile = NewItem(this, "&File", 0, nullptr, "MIFile");
    MISave = NewItem(
        this, "&Save", ShortCut('S', ssCtrl), [this](TObject*) { ++Saves; }, "MISave");
    MIHidden = NewItem(this, "Hidden", 0, nullptr);
    MainMenu->Items()->Add(MIFile);
    MIFile->Add(MISave);
    MIFile->Add(MIHidden);
    // Tools: a hidden item, a plain one, and a sub-menu with one item.
    MITools = NewItem(this, "&Tools", 0, nullptr, "MITools");
    MIGone = NewItem(this, "Gone", 0, nullptr, "MIGone");
    MIPlain = NewItem(this, "Plain", 0, nullptr, "MIPlain");
    MIMore = NewItem(this, "More", 0, nullptr, "MIMore");
    MIDeep = NewItem(this, "Deep", 0, nullptr, "MIDeep");
    MainMenu->Items()->Add(MITools);
    MITools->Add(MIGone);
    MITools->Add(MIPlain);
    MITools->Add(MIMore);
    MIMore->Add(MIDeep);
    MIGone->SetVisible(false);
    SetMenu(MainMenu);

    Popup = new TPopupMenu(this);
    PIFirst = NewItem(this, "First", 0, [this](TObject*) { PopupLog += "first;"; });
    PISecond = NewItem(this, "Second", 0, [this](TObject*) { PopupLog += "second;"; });
    Popup->Items()->Add(PIFirst);
    Popup->Items()->Add(PISecond);
    Popup->OnPopup = [this](TObject*) { ++Popups; };
    MemoPopup = new TPopupMenu(this);
    MemoPopup->Items()->Add(NewItem(this, "Duplicate", ShortCut('D', ssCtrl),
                                    [this](TObject*) { PopupLog += "duplicate;"; }));

    ToolBar = new TToolBar(this);
    ToolBar->SetParent(this);
    ToolBar->Images = Images;
    ToolBar->ShowHint = true;
    TBOpen = new TToolButton(ToolBar);
    TBOpen->ImageIndex = 0;
    TBOpen->Hint = "Open a file";
    TBOpen->ShowHint = true;
    TBOpen->SetParent(ToolBar);
    TBCheck = new TToolButton(ToolBar);
    TBCheck->SetStyle(tbsCheck);
    TBCheck->ImageIndex = 1;
    TBCheck->Hint = "Keep on top";
    TBCheck->ShowHint = true;
    TBCheck->SetParent(ToolBar);
    ToolBar->SetHeight(24);

    LeftPanel = new TPanel(this);
    LeftPanel->SetParent(this);
    LeftPanel->SetAlign(alLeft);
    LeftPanel->SetWidth(200);
    LeftPanel->SetCaption("");
    LeftPanel->SetPopupMenu(Popup);
    Splitter = new TSplitter(this);
    Splitter->SetParent(this);
    Splitter->SetLeft(200);
    Splitter->SetWidth(4);

    Grid = new TDrawGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(alBottom);
    Grid->SetHeight(120);
    Grid->SetColCount(4);
    Grid->SetRowCount(30);
    Grid->OnDrawCell = [this](TObject*, int32_t C, int32_t R, const RECT& Rect, TGridDrawState S) {
      ++CellsDrawn;
      if (C == 2) RowStates[R] = S;
      TCanvas& Cv = Grid->Canvas();
      Cv.Brush.Color = (S & gdFixed) ? clBtnFace : (S & gdSelected) ? clHighlight : clWhite;
      Cv.FillRect(Rect);
      char T[32];
      std::snprintf(T, sizeof T, "%d:%d", static_cast<int>(C), static_cast<int>(R));
      Cv.Brush.Style = bsClear;
      Cv.TextOut(Rect.left + 2, Rect.top + 2, Str(T));
      Cv.Brush.Style = bsSolid;
    };

    Tabs = new TTabControl(this);
    Tabs->SetParent(this);
    Tabs->SetAlign(alClient);
    Tabs->Tabs().Add("General");
    Tabs->Tabs().Add("Details");
    Tabs->Tabs().Add("Notes");
    Tabs->OnChange = [this](TObject*) { TabChanges.push_back(Tabs->TabIndex()); };

    Label = new TLabel(this);
    Label->SetParent(LeftPanel);
    Label->SetBounds(8, 8, 60, 13);
    Label->SetCaption("&Name:");
    Edit = new TEdit(this);
    Edit->SetParent(LeftPanel);
    Edit->SetBounds(8, 24, 180, 21);
    Edit->OnChange = [this](TObject*) { ++EditChanges; };
    Edit->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) { EditKeys.push_back(Key); };
    Label->FocusControl = Edit;
    Memo = new TMemo(this);
    Memo->SetParent(LeftPanel);
    Memo->SetBounds(8, 50, 180, 60);
    Memo->SetPopupMenu(MemoPopup);
    Combo = new TComboBox(this);
    Combo->SetParent(LeftPanel);
    Combo->SetBounds(8, 116, 180, 21);
    Combo->SetStyle(csOwnerDrawFixed);
    Combo->Items().Add("Alpha");
    Combo->Items().Add("Beta");
    Combo->Items().Add("Gamma");
    Combo->SetItemIndex(0);
    Combo->OnDrawItem = [this](TWinControl*, int32_t Index, const RECT& Rect, UINT State) {
      DrawnItems.push_back(Index);
      TCanvas& Cv = Combo->Canvas();
      Cv.Brush.Color = (State & ODS_SELECTED) ? clHighlight : clWindow;
      Cv.FillRect(Rect);
      if (Index >= 0) Cv.TextOut(Rect.left + 2, Rect.top + 1, Combo->Items()[Index]);
    };
    Combo->OnChange = [this](TObject*) { ++ComboChanges; };
    Button = new TButton(this);
    Button->SetParent(LeftPanel);
    Button->SetBounds(8, 144, 80, 25);
    Button->SetCaption("&Apply");
    Button->OnClick = [this](TObject*) { ++ButtonClicks; };
    BitBtn = new TBitBtn(this);
    BitBtn->SetParent(LeftPanel);
    BitBtn->SetBounds(100, 144, 88, 25);
    BitBtn->SetCaption("&Glyph");
    BitBtn->SetGlyph(&Strip.Bitmap());
    BitBtn->NumGlyphs = 3;
    BitBtn->OnClick = [this](TObject*) { ++BitClicks; };
    Speed1 = new TSpeedButton(this);
    Speed1->SetParent(LeftPanel);
    Speed1->SetBounds(8, 176, 23, 22);
    Speed1->GroupIndex = 1;
    Speed1->SetCaption("1");
    Speed2 = new TSpeedButton(this);
    Speed2->SetParent(LeftPanel);
    Speed2->SetBounds(32, 176, 23, 22);
    Speed2->GroupIndex = 1;
    Speed2->SetCaption("2");
    PaintBox = new TPaintBox(this);
    PaintBox->SetParent(LeftPanel);
    PaintBox->SetBounds(8, 204, 180, 40);
    PaintBox->OnPaint = [this](TObject*) {
      ++BoxPaints;
      PaintBox->Canvas().Brush.Color = clYellow;
      RECT R = PaintBox->ClientRect();
      PaintBox->Canvas().FillRect(R);
    };
    PaintBox->OnClick = [this](TObject*) { ++BoxClicks; };
    Spin = new TSpinEdit(this);
    Spin->SetParent(LeftPanel);
    Spin->SetBounds(8, 250, 60, 21);
    Spin->SetRange(0, 10);
    Spin->Increment = 2;
    Spin->OnChange = [this](TObject*) { ++SpinChanges; };
    DatePicker = new TDateTimePicker(this);
    DatePicker->SetParent(LeftPanel);
    DatePicker->SetBounds(8, 276, 110, 21);
    DatePicker->SetColor(static_cast<TColor>(0xFAFFF5));
    DatePicker->OnChange = [this](TObject*) { ++DateChanges; };
    Bar = new TScrollBar(this);
    Bar->SetParent(LeftPanel);
    Bar->SetBounds(8, 300, 180, 17);
    Bar->SetParams(0, 0, 50);
    Bar->LargeChange = 10;
    Bar->OnScroll = [this](TObject*, TScrollCode Code, int32_t& Pos) {
      ScrollLog.push_back({Code, Pos});
      if (Code == scBottom) Pos = 40; // a handler may move the bar elsewhere
    };
    TimePicker = new TDateTimePicker(this);
    TimePicker->SetKind(dtkTime);
    TimePicker->SetParent(LeftPanel);
    TimePicker->SetBounds(122, 276, 70, 21);
    Inner = new TPanel(this);
    Inner->SetParent(Tabs);
    Inner->SetAlign(alClient);
    Inner->SetBevelOuter(bvNone);
    Inner->SetColor(clWhite);
    Inner->OnPaint = [this](TObject*) {
      ++InnerPaints;
      TCanvas& Cv = Inner->Canvas();
      Cv.Brush.Color = clWhite;
      Cv.FillRect(Inner->ClientRect());
      Cv.TextOut(8, 8, "Painted by the panel's handler");
    };

    // A header over an owner-drawn multi-select list, as the builder's
    // header lists have them: the list draws its two columns at the
    // header's divider, which follows the header's sections.
    ListPanel = new TPanel(this);
    ListPanel->SetParent(Inner);
    ListPanel->SetBounds(8, 30, 240, 130);
    ListPanel->SetBevelOuter(bvNone);
    Header = new THeaderControl(this);
    Header->SetParent(ListPanel);
    Header->SetAlign(alTop);
    Header->SetHeight(18);
    THeaderSection* First = Header->Sections().Add();
    First->SetText("Language");
    First->SetWidth(130);
    First->SetAlignment(taCenter);
    THeaderSection* Second = Header->Sections().Add();
    Second->SetText("Code");
    Second->SetWidth(50);
    Second->AllowClick = false;
    Header->OnSectionResize = [this](THeaderControl* H, THeaderSection* S) {
      ResizedSections.push_back(S->Index());
      // The second section takes the rest of the header.
      if (H->Sections().Count() >= 2)
        H->Sections()[1]->SetWidth(H->Width() - H->Sections()[0]->Width());
      Divider = H->Sections()[0]->Width();
      List->Invalidate();
    };
    Header->OnSectionClick = [this](THeaderControl*, THeaderSection* S) {
      ClickedSections.push_back(S->Index());
    };
    List = new TListBox(this);
    List->SetParent(ListPanel);
    List->SetAlign(alClient);
    List->SetStyle(lbOwnerDrawFixed);
    List->SetItemHeight(14);
    List->SetMultiSelect(true);
    for (const char* L : {"English\002EN", "French\002FR", "German\002DE", "Italian\002IT",
                          "Spanish\002ES", "Dutch\002NL", "Polish\002PL", "Czech\002CS",
                          "Greek\002EL", "Danish\002DA", "Swedish\002SV", "Finnish\002FI"})
      List->Items().AddObject(L, reinterpret_cast<intptr_t>(L));
    List->OnDrawItem = [this](TWinControl*, int32_t Index, const RECT& Rect, UINT State) {
      DrawnStates[Index] = State;
      TCanvas& Cv = List->Canvas();
      Cv.FillRect(Rect);
      const Str T = List->Items()[Index];
      const std::string_view V = T.View();
      const size_t Cut = std::min(V.find('\x02'), V.size());
      Cv.Brush.Style = bsClear;
      Cv.TextOut(Rect.left + 2, Rect.top, Str(V.substr(0, Cut)));
      if (Cut < V.size()) Cv.TextOut(Rect.left + Divider + 2, Rect.top, Str(V.substr(Cut + 1)));
      Cv.Brush.Style = bsSolid;
    };
    List->OnClick = [this](TObject*) { ++ListClicks; };
    List->OnDblClick = [this](TObject*) { ++ListDblClicks; };

    // Variable heights, one click toggling one item.
    Tall = new TListBox(this);
    Tall->SetParent(Inner);
    Tall->SetBounds(8, 166, 240, 120);
    Tall->SetStyle(lbOwnerDrawVariable);
    Tall->SetMultiSelect(true);
    Tall->SetExtendedSelect(false);
    Tall->OnMeasureItem = [](TWinControl*, int32_t Index, int32_t& Height) {
      Height = 14 + 6 * (Index % 3);
    };
    for (int32_t I = 0; I < 20; ++I) Tall->Items().Add(Str(("Item " + std::to_string(I)).c_str()));
    Tall->OnClick = [this](TObject*) { ++TallClicks; };
    // Files dropped from the shell are listed with where they fell.
    Tall->SetAcceptFiles(true);
    Tall->OnDropFiles = [this](TObject*, TDropFiles& Drop) {
      DropPoint = Drop.Point();
      DroppedHandle = Drop.Handle();
      for (int32_t I = 0; I < Drop.Count(); ++I) {
        Dropped.emplace_back(Drop.Names(I).c_str());
        DroppedLossy.push_back(Drop.Lossy(I));
        Tall->Items().Add(Drop.Names(I));
      }
    };

    Swatch = new TShape(this);
    Swatch->SetParent(Inner);
    Swatch->SetBounds(430, 30, 20, 20);
    Swatch->SetBrush(clRed, sfSolid);

    Check = new TCheckBox(this);
    Check->SetParent(Inner);
    Check->SetBounds(260, 30, 160, 17);
    Check->SetCaption("&Keep backups");
    Check->OnClick = [this](TObject*) { CheckLog.push_back(Check->State()); };
    RadioPanel = new TPanel(this);
    RadioPanel->SetParent(Inner);
    RadioPanel->SetBounds(260, 56, 200, 80);
    RadioPanel->SetCaption("");
    RadioPanel2 = new TPanel(this);
    RadioPanel2->SetParent(Inner);
    RadioPanel2->SetBounds(260, 140, 200, 56);
    RadioPanel2->SetCaption("");
    const char* Captions[] = {"&Replace all", "Replace &filled", "Replace &empty"};
    for (int32_t I = 0; I < 3; ++I) {
      Radios[I] = new TRadioButton(this);
      Radios[I]->SetParent(RadioPanel);
      Radios[I]->SetBounds(8, 6 + 24 * I, 180, 17);
      Radios[I]->SetCaption(Captions[I]);
      Radios[I]->OnClick = [this, I](TObject*) { RadioLog.push_back(I); };
    }
    for (int32_t I = 0; I < 2; ++I) {
      Others[I] = new TRadioButton(this);
      Others[I]->SetParent(RadioPanel2);
      Others[I]->SetBounds(8, 6 + 24 * I, 180, 17);
      Others[I]->SetCaption(I == 0 ? "32 bit" : "64 bit");
    }
    Radios[0]->SetChecked(true);
    Others[1]->SetChecked(true);
    RadioLog.clear();

    // The tree: a few folders, the first open, for the screenshot; the
    // tree tests fill it themselves.
    Tree = new TTreeNT(this);
    Tree->SetParent(Inner);
    Tree->SetBounds(260, 200, 236, 100);
    Tree->SetImages(Images);
    for (int32_t F = 0; F < 3; ++F) {
      TTreeNTNode* Folder =
          Tree->Items()->Add(nullptr, Str(("Folder " + std::to_string(F + 1)).c_str()));
      Folder->SetImageIndex(F);
      for (int32_t I = 0; I < 4; ++I) {
        TTreeNTNode* Item = Tree->Items()->AddChild(
            Folder, Str(("Item " + std::to_string(F + 1) + "." + std::to_string(I + 1)).c_str()));
        Item->SetImageIndex(2);
      }
    }
    Tree->Items()->GetFirstNode()->Expand(false);
    Tree->SetSelected(Tree->Items()->GetFirstNode()->Item(1));

    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetInterval(15);
    OpenDialog = new TOpenDialog(this);
    SaveDialog = new TSaveDialog(this);
    FontDialog = new TFontDialog(this);
    ColorDialog = new TColorDialog(this);
    DoCreate();
  }

  TImageList* Images;
  TMainMenu* MainMenu;
  TMenuItem *MIFile, *MISave, *MIHidden;
  TMenuItem *MITools, *MIGone, *MIPlain, *MIMore, *MIDeep;
  TPopupMenu *Popup, *MemoPopup;
  TMenuItem *PIFirst, *PISecond;
  TToolBar* ToolBar;
  TToolButton *TBOpen, *TBCheck;
  TPanel *LeftPanel, *Inner;
  TSplitter* Splitter;
  TDrawGrid* Grid;
  TTabControl* Tabs;
  TLabel* Label;
  TEdit* Edit;
  TMemo* Memo;
  TComboBox* Combo;
  TButton* Button;
  TBitBtn* BitBtn;
  TSpeedButton *Speed1, *Speed2;
  TPaintBox* PaintBox;
  TSpinEdit* Spin;
  int32_t SpinChanges = 0;
  TDateTimePicker *DatePicker, *TimePicker;
  int32_t DateChanges = 0;
  TScrollBar* Bar;
  std::vector<std::pair<TScrollCode, int32_t>> ScrollLog;
  TTimer* Timer;
  TOpenDialog* OpenDialog;
  TSaveDialog* SaveDialog;
  TFontDialog* FontDialog;
  TColorDialog* ColorDialog;
  TPanel *ListPanel, *RadioPanel, *RadioPanel2;
  THeaderControl* Header;
  TListBox *List, *Tall;
  TCheckBox* Check;
  TShape* Swatch;
  TTreeNT* Tree;
  TRadioButton* Radios[3];
  TRadioButton* Others[2];
  int32_t Divider = 130, ListClicks = 0, ListDblClicks = 0, TallClicks = 0;
  std::vector<std::string> Dropped;
  std::vector<bool> DroppedLossy;
  POINT DropPoint{};
  HDROP DroppedHandle = nullptr;
  std::map<int32_t, UINT> DrawnStates;
  std::map<int32_t, TGridDrawState> RowStates;
  std::vector<int32_t> ResizedSections, ClickedSections, RadioLog;
  std::vector<TCheckBoxState> CheckLog;

  int32_t Saves = 0, Popups = 0, EditChanges = 0, ComboChanges = 0, ButtonClicks = 0, BitClicks = 0,
          BoxPaints = 0, BoxClicks = 0, InnerPaints = 0, CellsDrawn = 0;
  std::string PopupLog;
  std::vector<int32_t> TabChanges;
  std::vector<int32_t> DrawnItems;
  std::vector<WORD> EditKeys;
};

class VclSelfTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Form = new TSelfTestForm(Application);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
  }
  TSelfTestForm* Form = nullptr;
  TWatchdog Dog;
};

// A modal dialog with an Ok and a Cancel button.
class TAskForm : public TForm {
public:
  explicit TAskForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Ask");
    SetBounds(200, 200, 240, 120);
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    Ok = new TButton(this);
    Ok->SetParent(this);
    Ok->SetBounds(40, 50, 75, 25);
    Ok->SetCaption("Ok");
    Ok->ModalResult = mrOk;
    Ok->SetDefault(true);
    Cancel = new TButton(this);
    Cancel->SetParent(this);
    Cancel->SetBounds(120, 50, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->ModalResult = mrCancel;
    Cancel->Cancel = true;
    Name_ = new TEdit(this);
    Name_->SetParent(this);
    Name_->SetBounds(10, 10, 200, 21);
    DoCreate();
  }
  TButton *Ok, *Cancel;
  TEdit* Name_;
};

LRESULT CALLBACK FakeDialogProc(HWND H, UINT M, WPARAM Wp, LPARAM Lp) {
  if (M == CDM_GETSPEC) return 200000;
  if (M == CDM_GETFOLDERPATH) return 300;
  return DefWindowProcA(H, M, Wp, Lp);
}

} // namespace

TEST_F(VclSelfTest, ScreenshotOfTheForm) {
  ASSERT_TRUE(Form->HandleAllocated());
  EXPECT_TRUE(Screenshot(Form, "vcl_self_test"));
}

TEST_F(VclSelfTest, ClicksReachTheirHandlers) {
  Click(Form->Button, 10, 10);
  EXPECT_EQ(Form->ButtonClicks, 1);
  Click(Form->BitBtn, 10, 10);
  EXPECT_EQ(Form->BitClicks, 1);
  Click(Form->PaintBox, 10, 10);
  EXPECT_EQ(Form->BoxClicks, 1);
  // Speed buttons of one group: one down at a time.
  Click(Form->Speed1);
  EXPECT_TRUE(Form->Speed1->Down());
  Click(Form->Speed2);
  EXPECT_FALSE(Form->Speed1->Down());
  EXPECT_TRUE(Form->Speed2->Down());
  // A press outside and release inside is no click.
  PostMouse(Form->PaintBox, WM_LBUTTONUP, 5, 5);
  Pump();
  EXPECT_EQ(Form->BoxClicks, 1);
  EXPECT_GT(Form->BoxPaints, 0);
  EXPECT_GT(Form->InnerPaints, 0);
  EXPECT_GT(Form->CellsDrawn, 0);
}

TEST_F(VclSelfTest, TypingAndMnemonics) {
  Form->Edit->SetFocus();
  Type("hello");
  EXPECT_EQ(Form->Edit->Text(), "hello");
  EXPECT_EQ(Form->EditChanges, 5);
  Form->Memo->SetFocus();
  Type("one\rtwo");
  EXPECT_EQ(Form->Memo->Lines().Count(), 2);
  EXPECT_EQ(Form->Memo->Lines()[1], "two");
  // Alt+N focuses the label's control, Alt+A clicks the button.
  Key('N', ssAlt);
  EXPECT_TRUE(Form->Edit->Focused());
  Key('A', ssAlt);
  EXPECT_EQ(Form->ButtonClicks, 1);
  // Tab moves the focus on in creation order.
  Form->Edit->SetFocus();
  Key(VK_TAB);
  EXPECT_TRUE(Form->Memo->Focused());
}

TEST_F(VclSelfTest, SpinEditStepsAndKeepsItsRange) {
  TSpinEdit* S = Form->Spin;
  EXPECT_FALSE(S->Ctl3D);
  S->SetFocus();
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(S->Value(), 4);
  EXPECT_EQ(S->Text(), "4");
  Key(VK_DOWN);
  EXPECT_EQ(S->Value(), 2);
  // Typed texts outside the range or not numbers never become the value.
  S->SelectAll();
  Type("25");
  EXPECT_EQ(S->Value(), 2);
  EXPECT_FALSE(S->TextIsValue());
  S->SelectAll();
  Type("7");
  EXPECT_EQ(S->Value(), 7);
  Type("x");
  EXPECT_EQ(S->Value(), 7);
  EXPECT_GT(Form->SpinChanges, 0);
  S->SetValue(40);
  EXPECT_EQ(S->Value(), 10);
  // The tab order follows SetTabOrder.
  const int32_t Before = Form->Edit->TabOrder();
  S->SetTabOrder(0);
  EXPECT_EQ(S->TabOrder(), 0);
  EXPECT_EQ(Form->Edit->TabOrder(), Before + 1);
}

SYSTEMTIME MakeTime(WORD Y, WORD Mo, WORD D, WORD H, WORD Mi, WORD S) {
  SYSTEMTIME T{};
  T.wYear = Y;
  T.wMonth = Mo;
  T.wDay = D;
  T.wHour = H;
  T.wMinute = Mi;
  T.wSecond = S;
  return T;
}

// Values go in and out as SYSTEMTIME in both kinds and survive a remade
// window; only the user's changes raise the event; the background colour
// reaches the control as far as it takes one.
TEST_F(VclSelfTest, DateTimePickerValuesEventsAndColour) {
  TDateTimePicker* D = Form->DatePicker;
  D->SetDateTime(MakeTime(2024, 2, 29, 0, 0, 0));
  SYSTEMTIME T = D->DateTime();
  EXPECT_EQ(T.wYear, 2024);
  EXPECT_EQ(T.wMonth, 2);
  EXPECT_EQ(T.wDay, 29);
  // An impossible date is refused and the value stays.
  D->SetDateTime(MakeTime(2023, 2, 30, 0, 0, 0));
  EXPECT_EQ(D->DateTime().wDay, 29);
  EXPECT_EQ(Form->DateChanges, 0) << "values set by program raise no event";

  TDateTimePicker* Tm = Form->TimePicker;
  Tm->SetDateTime(MakeTime(2020, 6, 1, 13, 45, 10));
  T = Tm->DateTime();
  EXPECT_EQ(T.wHour, 13);
  EXPECT_EQ(T.wMinute, 45);
  EXPECT_EQ(T.wSecond, 10);
  EXPECT_TRUE(GetWindowLongA(Tm->Handle(), GWL_STYLE) & DTS_TIMEFORMAT);
  // A kind switch remakes the window and keeps the value.
  const int32_t Made = D->HandleCreations();
  D->SetKind(dtkTime);
  D->SetKind(dtkDate);
  EXPECT_EQ(D->HandleCreations(), Made + 2);
  EXPECT_EQ(D->DateTime().wDay, 29);

  // The user moves to a field and steps it up.
  D->SetFocus();
  Key(VK_RIGHT);
  Key(VK_UP);
  EXPECT_EQ(Form->DateChanges, 1);
  T = D->DateTime();
  EXPECT_NE(T.wMonth * 100 + T.wDay, 229) << "the arrow key changed nothing";

  // The calendar takes the colour; the edit part is erased with it.
  EXPECT_EQ(D->MonthColour(), static_cast<TColor>(0xFAFFF5));
  TBitmap B(D->Width(), D->Height());
  SendMessageA(D->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(B.DC()),
               PRF_CLIENT | PRF_ERASEBKGND | PRF_NONCLIENT);
  RECT R;
  GetClientRect(D->Handle(), &R);
  // Near the right end, left of the drop-down button, below the text.
  const COLORREF Erased = B.Canvas().Pixel(R.right / 2, R.bottom - 3);
  RecordProperty("edit_part_colour", static_cast<int>(Erased));
  EXPECT_EQ(Erased, 0xFAFFF5u);
}

TEST_F(VclSelfTest, ScrollBarStepsWithinItsRangeAndReportsEachScroll) {
  TScrollBar* B = Form->Bar;
  auto Scroll = [&](WORD Code) {
    PostMessageA(B->Parent()->Handle(), WM_HSCROLL, Code, reinterpret_cast<LPARAM>(B->Handle()));
    Pump();
  };
  Scroll(SB_LINEDOWN);
  Scroll(SB_PAGEDOWN);
  EXPECT_EQ(B->Position(), 11);
  Scroll(SB_BOTTOM); // the handler moves it to 40
  EXPECT_EQ(B->Position(), 40);
  Scroll(SB_PAGEDOWN);
  Scroll(SB_PAGEDOWN);
  EXPECT_EQ(B->Position(), 50);
  ASSERT_EQ(Form->ScrollLog.size(), 5u);
  EXPECT_EQ(Form->ScrollLog[0].first, scLineDown);
  EXPECT_EQ(Form->ScrollLog[0].second, 1);
  EXPECT_EQ(Form->ScrollLog[2].first, scBottom);
  EXPECT_EQ(Form->ScrollLog[2].second, 50);
  EXPECT_EQ(Form->ScrollLog[4].second, 50); // never past the end
  // The window shows what the object holds; a smaller range pulls the
  // position in.
  B->SetParams(B->Position(), 0, 20);
  EXPECT_EQ(B->Position(), 20);
  SCROLLINFO SI{};
  SI.cbSize = sizeof(SI);
  SI.fMask = SIF_RANGE | SIF_POS;
  ASSERT_TRUE(GetScrollInfo(B->Handle(), SB_CTL, &SI));
  EXPECT_EQ(SI.nMax, 20);
  EXPECT_EQ(SI.nPos, 20);
  Scroll(SB_TOP);
  EXPECT_EQ(B->Position(), 0);
  B->SetMax(-5);
  EXPECT_EQ(B->Max(), 0);
}

TEST_F(VclSelfTest, ComboSelectionDrawsThroughReflection) {
  Form->Combo->SetFocus();
  Form->DrawnItems.clear();
  Key(VK_DOWN);
  EXPECT_EQ(Form->Combo->ItemIndex(), 1);
  EXPECT_EQ(Form->Combo->Text(), "Beta");
  EXPECT_EQ(Form->ComboChanges, 1);
  Form->Combo->Repaint();
  Pump();
  EXPECT_FALSE(Form->DrawnItems.empty()) << "OnDrawItem never reached through the parent";
}

TEST_F(VclSelfTest, TabSwitchFiresOnChange) {
  const RECT R = Form->Tabs->TabRect(2);
  Click(Form->Tabs, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
  EXPECT_EQ(Form->Tabs->TabIndex(), 2);
  ASSERT_EQ(Form->TabChanges.size(), 1u);
  EXPECT_EQ(Form->TabChanges[0], 2);
  // The aligned page keeps to the display area below the tabs.
  EXPECT_GE(Form->Inner->Top(), R.bottom - 2);
}

// Choosing the tab shown already draws nothing again; another tab is drawn.
TEST_F(VclSelfTest, TabChosenAgainIsNotRedrawn) {
  TTabControl* T = Form->Tabs;
  HWND H = T->Handle();
  T->SetTabIndex(1);
  UpdateWindow(H);
  T->SetTabIndex(1);
  EXPECT_FALSE(GetUpdateRect(H, nullptr, FALSE));
  T->SetTabIndex(0);
  EXPECT_TRUE(GetUpdateRect(H, nullptr, FALSE));
  EXPECT_EQ(T->TabIndex(), 0);
}

TEST_F(VclSelfTest, SplitterDragResizesItsNeighbourInAlignOrder) {
  ASSERT_EQ(Form->Splitter->FindControl(), Form->LeftPanel);
  const int32_t TabsLeft = Form->Tabs->Left();
  Drag(Form->Splitter, 1, 50, 41, 50);
  EXPECT_EQ(Form->LeftPanel->Width(), 240);
  EXPECT_EQ(Form->Splitter->Left(), 240);
  EXPECT_EQ(Form->Tabs->Left(), TabsLeft + 40);
  // Never below MinSize.
  Drag(Form->Splitter, 1, 50, -400, 50);
  EXPECT_EQ(Form->LeftPanel->Width(), Form->Splitter->MinSize);
}

TEST_F(VclSelfTest, ToolButtonCheckAndHintAfterARest) {
  Click(Form->TBCheck, 5, 5);
  EXPECT_TRUE(Form->TBCheck->Down());
  Click(Form->TBCheck, 5, 5);
  EXPECT_FALSE(Form->TBCheck->Down());
  Hover(Form->TBOpen, 6, 6);
  EXPECT_TRUE(WaitFor([] { return !Application->HintText().Empty(); }, 3000));
  EXPECT_EQ(Application->HintText(), "Open a file");
  EXPECT_TRUE(Application->HintShowing()) << "the hint window is up";
  // The hint goes with a click.
  Click(Form->Button, 5, 5);
  EXPECT_TRUE(Application->HintText().Empty());
  EXPECT_FALSE(Application->HintShowing());
}

// The colour the screen shows at a control's client point.
COLORREF ScreenPixelOf(TControl* C, int32_t X, int32_t Y) {
  const POINT P = C->ClientToScreen({X, Y});
  HDC Screen = GetDC(nullptr);
  const COLORREF Colour = GetPixel(Screen, P.x, P.y);
  ReleaseDC(nullptr, Screen);
  return Colour;
}

TEST_F(VclSelfTest, ToolButtonsAreDrawnAndPressedThroughTheirBar) {
  TToolBar* Bar = Form->ToolBar;
  TToolButton *Open = Form->TBOpen, *Check = Form->TBCheck;
  ASSERT_TRUE(Bar->Handle());
  EXPECT_EQ(Open->WindowHandle(), nullptr);
  EXPECT_EQ(GetWindow(Bar->Handle(), GW_CHILD), nullptr) << "the bar is one window";
  // The bar draws each button's image where the button stands, and what
  // the button leaves behind when it moves or hides.
  auto Settle = [&] {
    Pump();
    UpdateWindow(Bar->Handle());
  };
  Settle();
  const int32_t Mid = Open->Height() / 2;
  EXPECT_EQ(ScreenPixelOf(Open, Open->Width() / 2, Mid), RGB(255, 0, 0));
  const int32_t OldLeft = Open->Left();
  Open->SetLeft(Check->Left() + Check->Width() + 40);
  Settle();
  EXPECT_EQ(ScreenPixelOf(Open, Open->Width() / 2, Mid), RGB(255, 0, 0)) << "drawn where it went";
  EXPECT_NE(ScreenPixelOf(Bar, OldLeft + Open->Width() / 2, Mid), RGB(255, 0, 0))
      << "gone from where it stood";
  Open->Hide();
  Settle();
  EXPECT_NE(ScreenPixelOf(Bar, Open->Left() + Open->Width() / 2, Mid), RGB(255, 0, 0));
  Open->Show();
  Bar->RepositionButtons();
  Settle();
  EXPECT_EQ(ScreenPixelOf(Open, Open->Width() / 2, Mid), RGB(255, 0, 0));

  // A press counts as a click only when it is released over the button.
  int32_t Clicks = 0;
  Open->OnClick = [&](TObject*) { ++Clicks; };
  Click(Open, 5, 5);
  EXPECT_EQ(Clicks, 1);
  PostMouse(Open, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  PostMouse(Open, WM_MOUSEMOVE, 5, 60, MK_LBUTTON);
  PostMouse(Open, WM_LBUTTONUP, 5, 60);
  Pump();
  EXPECT_EQ(Clicks, 1) << "released elsewhere";
  EXPECT_EQ(GetCapture(), nullptr) << "the bar let the mouse go";
  Click(Check, 5, 5);
  EXPECT_TRUE(Check->Down()) << "the next press reaches its button";
  Check->SetDown(false);
  // A disabled button takes no press.
  Open->SetEnabled(false);
  Click(Open, 5, 5);
  EXPECT_EQ(Clicks, 1);
  Open->SetEnabled(true);
  // The mouse lights the button it is over, one at a time.
  Hover(Open, 6, 6);
  EXPECT_TRUE(Open->MouseInside());
  Hover(Check, 6, 6);
  EXPECT_FALSE(Open->MouseInside());
  EXPECT_TRUE(Check->MouseInside());
  Hover(Bar, Bar->ButtonsWidth() + 100, 6);
  EXPECT_FALSE(Check->MouseInside());
}

TEST_F(VclSelfTest, MenuCommandAndShortCuts) {
  PostMessageA(Form->Handle(), WM_COMMAND, Form->MISave->Command(), 0);
  Pump();
  EXPECT_EQ(Form->Saves, 1);
  Form->Edit->SetFocus();
  Key('S', ssCtrl);
  EXPECT_EQ(Form->Saves, 2);
  // The popup menu's short cut works on its focused control only.
  Key('D', ssCtrl);
  EXPECT_EQ(Form->PopupLog, "");
  Form->Memo->SetFocus();
  Key('D', ssCtrl);
  EXPECT_EQ(Form->PopupLog, "duplicate;");
  // A hidden item leaves the menu bar's HMENU.
  HMENU Bar = GetMenu(Form->Handle());
  HMENU File = GetSubMenu(Bar, 0);
  EXPECT_EQ(GetMenuItemCount(File), 2);
  Form->MIHidden->SetVisible(false);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(Form->Handle()), 0)), 1);
}

TEST_F(VclSelfTest, MenuItemChangesReachTheBarWhereTheItemStands) {
  TMenuItem *Tools = Form->MITools, *Gone = Form->MIGone, *Plain = Form->MIPlain,
            *More = Form->MIMore, *Deep = Form->MIDeep;
  const HMENU Bar = GetMenu(Form->Handle());
  ASSERT_NE(Bar, nullptr);
  HMENU ToolsMenu = GetSubMenu(Bar, 1);
  ASSERT_NE(ToolsMenu, nullptr);
  HMENU MoreMenu = GetSubMenu(ToolsMenu, 1);
  ASSERT_NE(MoreMenu, nullptr);
  struct TCase {
    const char* What;
    TMenuItem* Item;
    HMENU Menu;
    int Pos;
  } const Cases[] = {{"a top-level item", Tools, Bar, 1},
                     {"an item after a hidden one", Plain, ToolsMenu, 0},
                     {"an item with sub-items", More, ToolsMenu, 1},
                     {"an item of a sub-menu", Deep, MoreMenu, 0}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    C.Item->SetCaption("Changed");
    C.Item->SetShortCut(ShortCut('K', ssCtrl));
    C.Item->SetEnabled(false);
    C.Item->SetChecked(true);
    // The bar stays the one attached: nothing is built again.
    EXPECT_EQ(GetMenu(Form->Handle()), Bar);
    char Text[64] = {};
    GetMenuStringA(C.Menu, static_cast<UINT>(C.Pos), Text, sizeof Text, MF_BYPOSITION);
    EXPECT_STREQ(Text, "Changed\tCtrl+K");
    const UINT State = GetMenuState(C.Menu, static_cast<UINT>(C.Pos), MF_BYPOSITION);
    EXPECT_TRUE(State & MF_GRAYED);
    EXPECT_TRUE(State & MF_CHECKED);
    C.Item->SetEnabled(true);
    C.Item->SetChecked(false);
    EXPECT_FALSE(GetMenuState(C.Menu, static_cast<UINT>(C.Pos), MF_BYPOSITION) &
                 (MF_GRAYED | MF_CHECKED));
  }
  EXPECT_EQ(GetSubMenu(ToolsMenu, 1), MoreMenu) << "the sub-menu kept its items";
  // A hidden item changes nothing shown; a caption turning into a line
  // and a shown item build the bar again, with everything in its place.
  Gone->SetCaption("Still gone");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(Form->Handle()), 1)), 2);
  Plain->SetCaption("-");
  Gone->SetVisible(true);
  HMENU NewTools = GetSubMenu(GetMenu(Form->Handle()), 1);
  ASSERT_EQ(GetMenuItemCount(NewTools), 3);
  EXPECT_TRUE(GetMenuState(NewTools, 1, MF_BYPOSITION) & MF_SEPARATOR);
  char Text[64] = {};
  GetMenuStringA(NewTools, 0, Text, sizeof Text, MF_BYPOSITION);
  EXPECT_STREQ(Text, "Still gone");
}

// Shown or hidden, an item goes into or out of the bar where it stands,
// with its sub-items, and the bar stays the one attached: it holds what the
// bar built afresh would hold.
TEST_F(VclSelfTest, MenuItemsShownOrHiddenGoInAndOutOfTheBarWhereTheyStand) {
  const HMENU Bar = GetMenu(Form->Handle());
  ASSERT_NE(Bar, nullptr);
  std::function<std::string(HMENU)> Dump = [&](HMENU M) {
    std::string S;
    for (int I = 0; I < GetMenuItemCount(M); ++I) {
      char Text[64] = {};
      GetMenuStringA(M, static_cast<UINT>(I), Text, sizeof Text, MF_BYPOSITION);
      const UINT State = GetMenuState(M, static_cast<UINT>(I), MF_BYPOSITION);
      S += (State & MF_SEPARATOR) ? std::string("-") : std::string(Text);
      if (State & MF_GRAYED) S += "~";
      if (HMENU Sub = GetSubMenu(M, I)) S += "(" + Dump(Sub) + ")";
      S += ";";
    }
    return S;
  };
  const auto Fresh = [&] {
    HMENU M = Form->Menu()->BuildHandle(false);
    const std::string S = Dump(M);
    DestroyMenu(M);
    return S;
  };
  Form->MIPlain->SetEnabled(false);
  const struct {
    TMenuItem* Item;
    bool Visible;
  } Steps[] = {{Form->MIGone, true},  {Form->MIMore, false}, {Form->MITools, false},
               {Form->MIMore, true},  {Form->MITools, true}, {Form->MIDeep, false},
               {Form->MIPlain, false}, {Form->MIPlain, true}, {Form->MIGone, false}};
  for (const auto& Step : Steps) {
    SCOPED_TRACE(std::string(Step.Item->Name.View()) + (Step.Visible ? " shown" : " hidden"));
    Step.Item->SetVisible(Step.Visible);
    EXPECT_EQ(GetMenu(Form->Handle()), Bar);
    EXPECT_EQ(Dump(Bar), Fresh());
  }
  EXPECT_EQ(Dump(GetSubMenu(Bar, 1)), "Plain~;More();") << "all but the hidden ones, in order";
}

namespace {

int32_t OuterKeyDowns = 0;

LRESULT CALLBACK OuterSubclass(HWND H, UINT M, WPARAM WP, LPARAM LP, UINT_PTR, DWORD_PTR) {
  if (M == WM_KEYDOWN) ++OuterKeyDowns;
  return DefSubclassProc(H, M, WP, LP);
}

} // namespace

TEST_F(VclSelfTest, SubclassedSystemControlsKeepTheirObjectsAndGoCleanly) {
  // A system class's window reaches its object and its parent's
  // notifications reach it, also under a subclass another module puts
  // over ours.
  auto* E = new TEdit(Form);
  E->SetParent(Form);
  const HWND W = E->Handle();
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(TControl::FromHandle(W), E);
  int32_t Downs = 0, Changes = 0;
  E->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++Downs; };
  E->OnChange = [&](TObject*) { ++Changes; };
  OuterKeyDowns = 0;
  ASSERT_TRUE(SetWindowSubclass(W, OuterSubclass, 7, 0));
  SendMessageA(W, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(Downs, 1);
  EXPECT_EQ(OuterKeyDowns, 1);
  SetWindowTextA(W, "typed");
  EXPECT_EQ(E->Text(), "typed");
  EXPECT_GE(Changes, 1);
  // The object goes first; the window goes with it, and its handle names
  // no object any more.
  FreeComponent(E);
  EXPECT_FALSE(IsWindow(W));
  EXPECT_EQ(TControl::FromHandle(W), nullptr);
  // A window destroyed by the system with its parent leaves no object
  // behind for a later window of the same handle.
  auto* P = new TPanel(Form);
  P->SetParent(Form);
  auto* Inner = new TEdit(Form);
  Inner->SetParent(P);
  const HWND InnerWindow = Inner->Handle();
  ASSERT_EQ(TControl::FromHandle(InnerWindow), Inner);
  DestroyWindow(P->Handle());
  EXPECT_EQ(TControl::FromHandle(InnerWindow), nullptr);
  EXPECT_EQ(Inner->WindowHandle(), nullptr);
  FreeComponent(Inner);
  FreeComponent(P);
}

TEST_F(VclSelfTest, PopupChoiceThroughTheScriptedService) {
  TScriptService Service;
  Service.ExpectPopupChoice("Second");
  RightClick(Form->LeftPanel, 20, 20);
  EXPECT_EQ(Form->Popups, 1);
  EXPECT_EQ(Form->PopupLog, "second;");
  EXPECT_EQ(Form->Popup->PopupComponent(), Form->LeftPanel);
}

TEST_F(VclSelfTest, ModalFormEndsByButtonEscAndClose) {
  struct TCase {
    const char* Name;
    std::function<void(TAskForm*)> End;
    TModalResult Want;
  };
  const TCase Cases[] = {
      {"Ok button", [](TAskForm* F) { Click(F->Ok, 10, 10); }, mrOk},
      {"Enter on the default button", [](TAskForm* F) { Key(VK_RETURN, 0, F->Name_); }, mrOk},
      {"Esc", [](TAskForm* F) { Key(VK_ESCAPE, 0, F->Name_); }, mrCancel},
      {"Close", [](TAskForm* F) { F->Close(); }, mrCancel},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto* F = new TAskForm(Application);
    bool Done = false;
    TIdleScript Script({[&] {
      if (!F->Visible()) return false;
      // The other windows are disabled while the form is modal.
      EXPECT_FALSE(IsWindowEnabled(Form->Handle()));
      C.End(F);
      Done = true;
      return true;
    }});
    EXPECT_EQ(F->ShowModal(), C.Want);
    EXPECT_TRUE(Done);
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    FreeComponent(F);
  }
}

TEST_F(VclSelfTest, ModalInsideModal) {
  auto* Outer = new TAskForm(Application);
  auto* InnerForm = new TAskForm(Application);
  TModalResult InnerResult = mrNone;
  int Step = 0;
  TIdleScript* Script = nullptr;
  TIdleScript Steps({
      [&] {
        if (!Outer->Visible()) return false;
        ++Step;
        Script->Done();
        InnerResult = InnerForm->ShowModal(); // runs the next steps in its own loop
        return true;
      },
      [&] {
        if (!InnerForm->Visible()) return false;
        EXPECT_FALSE(IsWindowEnabled(Outer->Handle()));
        Click(InnerForm->Ok, 5, 5);
        return true;
      },
      [&] {
        Click(Outer->Cancel, 5, 5);
        return true;
      },
  });
  Script = &Steps;
  EXPECT_EQ(Outer->ShowModal(), mrCancel);
  EXPECT_EQ(InnerResult, mrOk);
  EXPECT_EQ(Step, 1);
  FreeComponent(InnerForm);
  FreeComponent(Outer);
}

TEST_F(VclSelfTest, QuitSeenByANestedLoopIsNotLost) {
  auto* F = new TAskForm(Application);
  TIdleScript Script({[&] {
    if (!F->Visible()) return false;
    PostQuitMessage(7);
    return true;
  }});
  EXPECT_EQ(F->ShowModal(), mrCancel);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Application->ExitCode(), 7);
  Application->ClearTerminated();
  FreeComponent(F);
}

TEST_F(VclSelfTest, KeyPreviewConsumesAKey) {
  std::vector<WORD> Seen;
  Form->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
    Seen.push_back(Key);
    if (Key == VK_F5) Key = 0;
  };
  Form->Edit->SetFocus();
  Key(VK_F5);
  Key(VK_F6);
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Form->EditKeys, std::vector<WORD>{VK_F6});
}

TEST_F(VclSelfTest, TimerFiresAndMayFreeItselfInItsOwnEvent) {
  int32_t Ticks = 0;
  Form->Timer->OnTimer = [&](TObject*) { ++Ticks; };
  Form->Timer->SetEnabled(true);
  EXPECT_TRUE(WaitFor([&] { return Ticks >= 2; }, 3000));
  Form->Timer->SetEnabled(false);

  auto* T = new TTimer(Form);
  TWeak<TTimer> Alive(T);
  int32_t OwnTicks = 0;
  T->SetInterval(10);
  T->OnTimer = [&, T](TObject*) {
    ++OwnTicks;
    FreeComponent(T);
  };
  EXPECT_TRUE(WaitFor([&] { return !Alive; }, 3000));
  PumpFor(60);
  EXPECT_EQ(OwnTicks, 1);
}

TEST_F(VclSelfTest, RecreateWndKeepsTextItemsAndSelection) {
  Form->Edit->SetFocus();
  Type("typed");
  Form->Combo->SetItemIndex(2);
  Form->Tabs->SetTabIndex(1);
  const int32_t Changes = Form->EditChanges;
  for (TControl* C : std::initializer_list<TControl*>{Form->Edit, Form->Combo, Form->Tabs}) {
    const int32_t Made = C->HandleCreations();
    C->RecreateWnd();
    EXPECT_EQ(C->HandleCreations(), Made + 1);
  }
  EXPECT_EQ(Form->Edit->Text(), "typed");
  EXPECT_EQ(Form->EditChanges, Changes) << "recreating is no user change";
  EXPECT_EQ(Form->Combo->Items().Count(), 3);
  EXPECT_EQ(Form->Combo->ItemIndex(), 2);
  EXPECT_EQ(Form->Tabs->Tabs().Count(), 3);
  EXPECT_EQ(Form->Tabs->TabIndex(), 1);
  // A child of a recreated parent gets its window again too.
  Form->LeftPanel->RecreateWnd();
  EXPECT_TRUE(Form->Edit->HandleAllocated());
  EXPECT_EQ(GetParent(Form->Edit->WindowHandle()), Form->LeftPanel->WindowHandle());
  EXPECT_EQ(Form->Edit->Text(), "typed");
}

TEST_F(VclSelfTest, ShellDropsReachOnlyAcceptingControlsAndReleaseTheirHandle) {
  auto ExStyle = [](TControl* C) { return GetWindowLongA(C->Handle(), GWL_EXSTYLE); };
  // The release check tells a live block from a released one.
  const HGLOBAL Live = GlobalAlloc(GMEM_MOVEABLE, 16);
  EXPECT_FALSE(DropReleased(Live));
  GlobalFree(Live);
  EXPECT_TRUE(DropReleased(Live));
  TListBox* Tall = Form->Tall;
  EXPECT_TRUE(ExStyle(Tall) & WS_EX_ACCEPTFILES);
  Tall->RecreateWnd();
  EXPECT_TRUE(ExStyle(Tall) & WS_EX_ACCEPTFILES) << "a remade window still accepts drops";
  EXPECT_FALSE(ExStyle(Form->List) & WS_EX_ACCEPTFILES);

  // Names past MAX_PATH come whole; one outside the ANSI code page is marked.
  const std::wstring Long = L"C:\\" + std::wstring(300, L'a') + L".txt";
  const std::wstring Foreign = L"C:\\data\\\u4E2D\u6587.txt";
  const HGLOBAL H = PostDropFiles(Tall, {L"C:\\data\\one.txt", Long, Foreign}, 7, 9);
  ASSERT_NE(H, nullptr);
  Pump();
  ASSERT_EQ(Form->Dropped.size(), 3u);
  EXPECT_EQ(Form->Dropped[0], "C:\\data\\one.txt");
  EXPECT_EQ(Form->Dropped[1].size(), Long.size());
  EXPECT_EQ(Form->DroppedLossy, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Form->DropPoint.x, 7);
  EXPECT_EQ(Form->DropPoint.y, 9);
  EXPECT_EQ(reinterpret_cast<HGLOBAL>(Form->DroppedHandle), H);
  EXPECT_TRUE(DropReleased(H));

  // Switched off: the style goes, and a drop posted anyway reaches no
  // handler but is still released.
  Tall->SetAcceptFiles(false);
  EXPECT_FALSE(ExStyle(Tall) & WS_EX_ACCEPTFILES);
  const HGLOBAL H2 = PostDropFiles(Tall, {L"C:\\data\\two.txt"});
  Pump();
  EXPECT_EQ(Form->Dropped.size(), 3u);
  EXPECT_TRUE(DropReleased(H2));
  // A control without a handler releases it too.
  const HGLOBAL H3 = PostDropFiles(Form->List, {L"C:\\data\\three.txt"});
  Pump();
  EXPECT_TRUE(DropReleased(H3));
}

TEST_F(VclSelfTest, RelayoutOnResize) {
  const RECT C0 = Form->ClientRect();
  Form->SetBounds(Form->Left(), Form->Top(), Form->Width() + 100, Form->Height() + 60);
  Pump();
  const RECT C = Form->ClientRect();
  EXPECT_EQ(C.right, C0.right + 100);
  EXPECT_EQ(Form->ToolBar->Width(), C.right);
  EXPECT_EQ(Form->Grid->Top() + Form->Grid->Height(), C.bottom);
  EXPECT_EQ(Form->LeftPanel->Height(), C.bottom - Form->ToolBar->Height() - Form->Grid->Height());
  EXPECT_EQ(Form->Tabs->Left() + Form->Tabs->Width(), C.right);
  // Resizing from outside (the user's frame drag) relayouts too.
  SetWindowPos(Form->Handle(), nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(Form->Width(), 600);
  EXPECT_EQ(Form->Tabs->Left() + Form->Tabs->Width(), Form->ClientRect().right);
}

TEST_F(VclSelfTest, ExceptionInAHandlerReachesTheApplication) {
  Str Seen;
  auto Saved = Application->OnException;
  Application->OnException = [&](TObject*, const Str& M) { Seen = M; };
  Form->Button->OnClick = [](TObject*) { throw Exception("handler failed"); };
  Click(Form->Button, 5, 5);
  Application->OnException = Saved;
  EXPECT_EQ(Seen, "handler failed");
}

TEST_F(VclSelfTest, ReleaseInsideItsOwnEventAndWeakReferences) {
  auto* F = new TAskForm(Application);
  F->Show();
  Pump();
  TWeak<TForm> Alive(F);
  F->Ok->OnClick = [F](TObject*) {
    F->Release();
    F->SetCaption("still here"); // the form lives until the handler returned
  };
  F->Name_->SetFocus();
  Pump();
  EXPECT_EQ(F->ActiveControl(), F->Name_);
  Click(F->Ok, 5, 5);
  EXPECT_FALSE(Alive);
  // Weak references to a control clear when it dies.
  auto* E = new TEdit(Form);
  E->SetParent(Form->LeftPanel);
  E->SetPopupMenu(Form->Popup);
  Form->Popup->SetPopupComponent(E);
  E->SetFocus();
  Pump();
  EXPECT_EQ(Form->ActiveControl(), E);
  const TControl* Dead = E;
  FreeComponent(E);
  EXPECT_NE(Form->ActiveControl(), Dead);
  EXPECT_EQ(Form->Popup->PopupComponent(), nullptr);
}

TEST_F(VclSelfTest, MenuIdsAreReusedOnlyAfterTheirItemIsGone) {
  auto* A = new TMenuItem(Form);
  const uint16_t IdA = A->Command();
  auto* B = new TMenuItem(Form);
  EXPECT_NE(B->Command(), IdA);
  FreeComponent(A);
  EXPECT_EQ(FindMenuItemByCommand(IdA), nullptr);
  EXPECT_FALSE(DispatchMenuCommand(IdA)) << "a stale command reaches nothing";
  auto* C = new TMenuItem(Form);
  EXPECT_EQ(C->Command(), IdA);
  FreeComponent(B);
  FreeComponent(C);
}

TEST_F(VclSelfTest, NoWindowIsMadeOffTheInterfaceThread) {
  auto* P = new TPanel(Form);
  auto* Lone = new TPanel(Form); // no parent: no window anywhere
  HWND FromWorker = reinterpret_cast<HWND>(1);
  HWND LoneFromWorker = reinterpret_cast<HWND>(1);
  P->SetParent(nullptr);
  std::thread([&] {
    FromWorker = Form->Edit->Handle(); // exists: readable
    LoneFromWorker = Lone->Handle();
  }).join();
  EXPECT_EQ(FromWorker, Form->Edit->WindowHandle());
  EXPECT_EQ(LoneFromWorker, nullptr);
  P->SetParent(Form->LeftPanel); // parented to a control with a window: one at once
  EXPECT_TRUE(P->HandleAllocated());
  // Asked for, a hidden control gets its window also when its form has
  // none yet (the parents' windows come first).
  auto* Unshown = new TForm(Application);
  auto* Holder = new TPanel(Unshown);
  Holder->SetVisible(false);
  Holder->SetParent(Unshown);
  auto* Waiting = new TEdit(Unshown);
  Waiting->SetVisible(false);
  Waiting->SetParent(Holder);
  ASSERT_NE(Waiting->Handle(), nullptr);
  EXPECT_EQ(GetParent(Waiting->WindowHandle()), Holder->WindowHandle());
  EXPECT_FALSE(IsWindowVisible(Waiting->WindowHandle()));
  FreeComponent(Unshown);
  // A hidden control waits until it is shown or its window is asked for.
  auto* Hidden = new TEdit(Form);
  Hidden->SetVisible(false);
  Hidden->SetParent(Form->LeftPanel);
  EXPECT_FALSE(Hidden->HandleAllocated());
  Hidden->SetVisible(true);
  EXPECT_TRUE(Hidden->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(Hidden->WindowHandle()));
  auto* Asked = new TComboBox(Form);
  Asked->SetVisible(false);
  Asked->SetParent(Form->LeftPanel);
  EXPECT_NE(Asked->Handle(), nullptr);
  EXPECT_FALSE(IsWindowVisible(Asked->WindowHandle()));
  FreeComponent(P);
  FreeComponent(Lone);
}

TEST_F(VclSelfTest, FileDialogBufferGrowsWithTheSelection) {
  // A stand-in for the dialog: it reports a selection longer than any
  // fixed buffer, as a dialog with thousands of chosen files would.
  static const char Class[] = "VclTestFakeDialog";
  WNDCLASSA W{};
  W.lpfnWndProc = FakeDialogProc;
  W.hInstance = GetModuleHandleA(nullptr);
  W.lpszClassName = Class;
  RegisterClassA(&W);
  HWND Parent = CreateWindowA(Class, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND Child = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 1, 1, Parent, nullptr, nullptr, nullptr);
  struct {
    TFileNameBuffer Buffer;
    TOpenDialog* Dialog = nullptr;
  } Run;
  Run.Buffer.Data.assign(4096, 0);
  OPENFILENAMEA O{};
  O.lpstrFile = Run.Buffer.Data.data();
  O.nMaxFile = 4094;
  O.lCustData = reinterpret_cast<LPARAM>(&Run);
  Run.Buffer.Ofn = &O;
  OFNOTIFYA N{};
  N.hdr.code = CDN_SELCHANGE;
  N.lpOFN = &O;
  FileDialogHook(Child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&N));
  EXPECT_GE(O.nMaxFile, 200300u);
  EXPECT_EQ(O.lpstrFile, Run.Buffer.Data.data());
  EXPECT_GE(Run.Buffer.Data.size(), static_cast<size_t>(O.nMaxFile) + 2);
  DestroyWindow(Parent);

  TStringList Files;
  const char Multi[] = "C:\\dir\0a.txt\0b.txt\0";
  SplitMultiSelection(Multi, sizeof Multi, Files);
  ASSERT_EQ(Files.Count(), 2);
  EXPECT_EQ(Files[1], "C:\\dir\\b.txt");
  const char Single[] = "C:\\dir\\one.txt\0";
  SplitMultiSelection(Single, sizeof Single, Files);
  ASSERT_EQ(Files.Count(), 1);
  EXPECT_EQ(Files[0], "C:\\dir\\one.txt");
}

TEST_F(VclSelfTest, ImageListAndShortCutTexts) {
  EXPECT_EQ(Form->Images->Count(), 3);
  Str Saved;
  ASSERT_TRUE(Form->Images->SaveToStr(Saved));
  TImageList Copy(nullptr);
  ASSERT_TRUE(Copy.LoadFromStr(Saved));
  EXPECT_EQ(Copy.Count(), 3);
  EXPECT_EQ(Copy.Width(), 16);
  struct {
    TShortCut Key;
    const char* Text;
  } const Cases[] = {{ShortCut('S', ssCtrl), "Ctrl+S"},
                     {ShortCut(VK_F5, ssShift), "Shift+F5"},
                     {ShortCut(VK_DELETE, 0), "Del"},
                     {ShortCut('X', ssCtrl | ssAlt), "Ctrl+Alt+X"}};
  for (const auto& C : Cases) {
    EXPECT_EQ(ShortCutToText(C.Key), C.Text);
    EXPECT_EQ(TextToShortCut(Str(C.Text)), C.Key);
  }
}

TEST_F(VclSelfTest, ReleasedFormLivesUntilItsHandlerReturnsThroughNestedLoops) {
  // A handler that releases its form and then runs message loops (a
  // nested pump, a modal form) must not have the form freed under it.
  auto* F = new TAskForm(Application);
  F->Show();
  Pump();
  TWeak<TForm> Alive(F);
  bool AfterPump = false, AfterModal = false;
  F->Ok->OnClick = [&, F](TObject*) {
    F->Release();
    PostMessageA(F->Handle(), WM_NULL, 0, 0);
    Application->ProcessMessages();
    AfterPump = static_cast<bool>(Alive);
    auto* Inner = new TAskForm(Application);
    TIdleScript Script({[&] {
      if (!Inner->Visible()) return false;
      Inner->Close();
      return true;
    }});
    Inner->ShowModal();
    FreeComponent(Inner);
    AfterModal = static_cast<bool>(Alive);
    F->SetCaption("still here");
  };
  Click(F->Ok, 5, 5);
  EXPECT_TRUE(AfterPump);
  EXPECT_TRUE(AfterModal);
  EXPECT_FALSE(Alive) << "freed once the handler returned";
}

TEST_F(VclSelfTest, ExceptionsOfShortCutAndKeyPreviewHandlersReachTheApplication) {
  std::vector<std::string> Seen;
  auto Saved = Application->OnException;
  Application->OnException = [&](TObject*, const Str& M) { Seen.push_back(M.c_str()); };
  Form->MISave->OnClick = [](TObject*) { throw Exception("short cut failed"); };
  Form->OnKeyDown = [](TObject*, WORD& Key, TShiftState) {
    if (Key == VK_F7) throw Exception("preview failed");
  };
  Form->Edit->SetFocus();
  Key('S', ssCtrl);
  Key(VK_F7);
  Application->OnException = Saved;
  EXPECT_EQ(Seen, (std::vector<std::string>{"short cut failed", "preview failed"}));
  // The loop goes on.
  Type("x");
  EXPECT_EQ(Form->Edit->Text(), "x");
}

TEST_F(VclSelfTest, WeakPartnersClearWhenTheyDie) {
  // A hint waiting for its pause over a control that dies.
  auto* B = new TButton(Form);
  B->SetParent(Form->LeftPanel);
  B->SetBounds(100, 176, 80, 22);
  B->Hint = "gone soon";
  B->ShowHint = true;
  Hover(B, 5, 5);
  FreeComponent(B);
  PumpFor(3 * Application->HintPause);
  EXPECT_EQ(Application->HintControl(), nullptr);
  EXPECT_FALSE(Application->HintShowing());
  // A splitter whose neighbour dies in the middle of a drag.
  auto* Right = new TPanel(Form);
  Right->SetAlign(alRight);
  Right->SetWidth(80);
  Right->SetParent(Form);
  auto* S = new TSplitter(Form);
  S->SetAlign(alRight);
  S->SetLeft(Right->Left() - 4);
  S->SetParent(Form);
  ASSERT_EQ(S->FindControl(), Right);
  PostMouse(S, WM_LBUTTONDOWN, 1, 20, MK_LBUTTON);
  PostMouse(S, WM_MOUSEMOVE, -9, 20, MK_LBUTTON);
  Pump();
  EXPECT_TRUE(S->Dragging());
  FreeComponent(Right);
  PostMouse(S, WM_MOUSEMOVE, -19, 20, MK_LBUTTON);
  PostMouse(S, WM_LBUTTONUP, -19, 20);
  Pump();
  EXPECT_FALSE(S->Dragging());
  // A main menu owned elsewhere that dies takes its bar with it.
  auto* Other = new TMainMenu(Application);
  Other->Items()->Add(NewItem(Other, "&Other", 0, nullptr));
  Form->SetMenu(Other);
  ASSERT_NE(GetMenu(Form->Handle()), nullptr);
  FreeComponent(Other);
  EXPECT_EQ(Form->Menu(), nullptr);
  EXPECT_EQ(GetMenu(Form->Handle()), nullptr);
  Form->RecreateWnd();
  EXPECT_EQ(GetMenu(Form->Handle()), nullptr);
}

TEST_F(VclSelfTest, MemoLinesBehaveAsAStringList) {
  // The same edits on a plain string list and on memo lines: before the
  // window exists, with it, and with the window made again between them.
  struct TOp {
    char Kind; // a add, i insert, p put, d delete, c clear
    int32_t Index;
    const char* Text;
  };
  const TOp Ops[] = {{'a', 0, "one"},   {'a', 0, ""},      {'i', 0, "zero"}, {'a', 0, ""},
                     {'p', 1, "ONE"},   {'d', 0, nullptr}, {'a', 0, "last"}, {'d', 3, nullptr},
                     {'c', 0, nullptr}, {'a', 0, ""},      {'a', 0, "x"}};
  enum TWhen { NoWindow, Window, Recreated };
  for (TWhen When : {NoWindow, Window, Recreated}) {
    SCOPED_TRACE(When == NoWindow ? "no window" : When == Window ? "window" : "recreated");
    auto* M = new TMemo(Form);
    if (When != NoWindow) {
      M->SetParent(Form->LeftPanel);
      ASSERT_TRUE(M->HandleAllocated());
    }
    TStringList Model;
    for (const TOp& Op : Ops) {
      for (TStrings* L : std::initializer_list<TStrings*>{&Model, &M->Lines()}) {
        switch (Op.Kind) {
        case 'a': L->Add(Op.Text); break;
        case 'i': L->Insert(Op.Index, Op.Text); break;
        case 'p': L->Put(Op.Index, Op.Text); break;
        case 'd': L->Delete(Op.Index); break;
        default: L->Clear(); break;
        }
      }
      if (When == Recreated) M->RecreateWnd();
      ASSERT_EQ(M->Lines().Count(), Model.Count()) << "after " << Op.Kind;
      EXPECT_EQ(M->Lines().Text(), Model.Text()) << "after " << Op.Kind;
    }
    if (When == NoWindow) {
      M->SetParent(Form->LeftPanel); // the lines go into the new window
      EXPECT_EQ(M->Lines().Text(), Model.Text());
    }
    EXPECT_THROW(M->Lines().Get(Model.Count()), EListError);
    FreeComponent(M);
  }
  // Lines joined without a line break after the last one; a batch writes
  // the window once; typed text reads as lines and an empty batch leaves
  // it as it was.
  TMemo* M = Form->Memo;
  int32_t Changes = 0;
  M->OnChange = [&](TObject*) { ++Changes; };
  TStringList Many;
  for (int32_t I = 0; I < 300; ++I) Many.Add(Str(std::to_string(I).c_str()));
  M->Lines().Assign(Many);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(M->Lines().Count(), 300);
  EXPECT_EQ(M->Lines()[299], "299");
  M->Lines().SetText("a\r\nb\r\n");
  EXPECT_EQ(M->Text(), "a\r\nb");
  M->Lines().Clear();
  M->SetFocus();
  Type("one\rtwo\r");
  EXPECT_EQ(M->Lines().Count(), 2);
  const Str Typed = M->Text();
  M->Lines().BeginUpdate();
  M->Lines().EndUpdate();
  EXPECT_EQ(M->Text(), Typed);
}

// A text set from code changes an edit once, whether the edit has its
// window yet or not (an edit on a tab not opened yet has none): the
// handlers that mark a change see it either way, and the text reaches the
// window made later without another change.
TEST_F(VclSelfTest, TextSetFromCodeChangesAnEditOnceWithOrWithoutItsWindow) {
  struct TCase {
    const char* Name;
    bool Memo;
    bool Window;
  } const Cases[] = {
      {"edit with a window", false, true},
      {"edit without a window", false, false},
      {"memo with a window", true, true},
      {"memo without a window", true, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto* Host = new TPanel(Form);
    Host->SetVisible(C.Window);
    Host->SetParent(Form->LeftPanel);
    TCustomEdit* E = C.Memo ? static_cast<TCustomEdit*>(new TMemo(Form)) : new TEdit(Form);
    E->SetParent(Host);
    EXPECT_EQ(E->HandleAllocated(), C.Window);
    int32_t Changes = 0;
    E->OnChange = [&](TObject*) { ++Changes; };
    E->SetText(Str("from code"));
    Pump();
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(E->Text(), "from code");
    Host->SetVisible(true);
    Pump();
    ASSERT_TRUE(E->HandleAllocated());
    char Text[32] = {};
    GetWindowTextA(E->WindowHandle(), Text, sizeof Text);
    EXPECT_STREQ(Text, "from code");
    EXPECT_EQ(Changes, 1) << "the window made later changes nothing";
    FreeComponent(Host);
  }
}

TEST_F(VclSelfTest, StringLists) {
  TStringList L;
  int32_t Changes = 0;
  L.OnChange = [&](TObject*) { ++Changes; };
  struct {
    const char* Text;
    std::vector<const char*> Lines;
  } const Cases[] = {{"", {}},
                     {"a", {"a"}},
                     {"a\r\nb\r\n", {"a", "b"}},
                     {"a\nb\rc", {"a", "b", "c"}},
                     {"\r\n\r\n", {"", ""}},
                     {"x\r\n\r\ny", {"x", "", "y"}}};
  for (const auto& C : Cases) {
    Changes = 0;
    L.SetText(C.Text);
    ASSERT_EQ(L.Count(), static_cast<int32_t>(C.Lines.size())) << C.Text;
    for (size_t I = 0; I < C.Lines.size(); ++I) EXPECT_EQ(L[static_cast<int32_t>(I)], C.Lines[I]);
    EXPECT_LE(Changes, 1) << "one change for a whole text";
  }
  L.SetText("Alpha\r\nbeta");
  L.SetObjectAt(1, 42);
  EXPECT_EQ(L.IndexOf("BETA"), 1);
  EXPECT_EQ(L.IndexOfObject(42), 1);
  EXPECT_EQ(L.Text(), "Alpha\r\nbeta\r\n");
  TStringList Copy;
  Copy.Assign(L);
  EXPECT_EQ(Copy.ObjectAt(1), 42);
  EXPECT_THROW(L.Delete(2), EListError);
  EXPECT_THROW(L.Insert(-1, "x"), EListError);
}

TEST_F(VclSelfTest, ScreenFontsCanvasAndCursors) {
  // Screen: the active form and control, the forms, the font names.
  Form->Edit->SetFocus();
  Pump();
  EXPECT_EQ(Screen->ActiveForm(), Form);
  EXPECT_EQ(Screen->ActiveControl(), Form->Edit);
  bool Listed = false;
  for (int32_t I = 0; I < Screen->FormCount(); ++I) Listed |= Screen->Forms(I) == Form;
  EXPECT_TRUE(Listed);
  EXPECT_GT(Screen->Fonts().Count(), 0);
  const RECT Work = Screen->WorkAreaRect();
  EXPECT_GT(Work.right - Work.left, 0);

  // Fonts: a parent's font reaches the children that follow it and their
  // windows; a child with a font of its own keeps it.
  Form->Memo->Font().SetName("Courier New");
  const int32_t LabelHeight = Form->Label->Height();
  Form->LeftPanel->Font().SetHeight(-24);
  EXPECT_EQ(Form->Edit->Font().Height(), -24);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Form->Edit->Handle(), WM_GETFONT, 0, 0)),
            Form->Edit->Font().Handle());
  EXPECT_GT(Form->Label->Height(), LabelHeight) << "an auto-size label grows with its font";
  EXPECT_NE(Form->Memo->Font().Height(), -24);
  EXPECT_EQ(Form->Memo->Font().Name(), "Courier New");

  // Canvas: a paint handler's drawing, caught on a memory bitmap.
  TBitmap B(Form->PaintBox->Width(), Form->PaintBox->Height());
  SendMessageA(Form->PaintBox->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(B.DC()),
               PRF_CLIENT);
  EXPECT_EQ(B.Canvas().Pixel(5, 5), ColorToRGB(clYellow));
  B.Canvas().Brush.Color = clBlue;
  B.Canvas().FillRect(RECT{0, 0, 4, 4});
  EXPECT_EQ(B.Canvas().Pixel(1, 1), ColorToRGB(clBlue));
  EXPECT_GT(B.Canvas().TextWidth("Wide text"), B.Canvas().TextWidth("W"));

  // Cursors: the control's own, and the screen's over every control.
  auto CursorOver = [](TControl* C) {
    SendMessageA(C->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(C->Handle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  EXPECT_EQ(CursorOver(Form->Splitter), LoadCursorA(nullptr, IDC_SIZEWE));
  EXPECT_EQ(CursorOver(Form->PaintBox), LoadCursorA(nullptr, IDC_ARROW));
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(CursorOver(Form->Edit), LoadCursorA(nullptr, IDC_WAIT));
  EXPECT_EQ(CursorOver(Form->Splitter), LoadCursorA(nullptr, IDC_WAIT));
  Screen->SetCursor(crDefault);
  EXPECT_EQ(CursorOver(Form->Splitter), LoadCursorA(nullptr, IDC_SIZEWE));
}

TEST_F(VclSelfTest, EveryDialogGoesThroughTheService) {
  {
    TScriptService Service;
    Service.ExpectOpen([](TOpenDialog& D) {
      D.FileName = "C:\\in\\a.txt";
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
    Service.ExpectSave([](TOpenDialog& D) {
      EXPECT_TRUE(D.IsSave);
      D.FileName = "C:\\out\\b.txt";
      return true;
    });
    Service.ExpectFont([](TFontDialog& D) {
      D.Font.SetName("Tahoma");
      return true;
    });
    Service.ExpectColour([](TColorDialog&) { return false; }); // cancelled
    Service.ExpectFolder([](Str& Folder) {
      Folder = "C:\\pictures";
      return true;
    });
    EXPECT_TRUE(Form->OpenDialog->Execute());
    EXPECT_EQ(Form->OpenDialog->Files.Count(), 1);
    EXPECT_TRUE(Form->SaveDialog->Execute());
    EXPECT_EQ(Form->SaveDialog->FileName, "C:\\out\\b.txt");
    EXPECT_TRUE(Form->FontDialog->Execute());
    EXPECT_EQ(Form->FontDialog->Font.Name(), "Tahoma");
    const TColor Before = Form->ColorDialog->Color;
    EXPECT_FALSE(Form->ColorDialog->Execute());
    EXPECT_EQ(Form->ColorDialog->Color, Before);
    Str Folder;
    EXPECT_TRUE(Application->UiService().PickFolder(Form->Handle(), Str(), Folder));
    EXPECT_EQ(Folder, "C:\\pictures");
    EXPECT_EQ(Service.Calls, 5);
  }
  // A call the script does not expect fails the test and answers Cancel.
  TScriptService Service;
  ::testing::TestPartResultArray Failures;
  bool Answer = true;
  {
    ::testing::ScopedFakeTestPartResultReporter Catch(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &Failures);
    Answer = Form->OpenDialog->Execute();
  }
  EXPECT_FALSE(Answer);
  ASSERT_EQ(Failures.size(), 1);
  EXPECT_NE(std::string(Failures.GetTestPartResult(0).message()).find("unexpected dialog call"),
            std::string::npos);
}

// ---- List boxes, header, check boxes, radio buttons ----

namespace {

POINT ItemCentre(TListBox* L, int32_t Index) {
  const RECT R = L->ItemRect(Index);
  return {(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

void ClickItem(TListBox* L, int32_t Index, WPARAM Keys = 0) {
  const POINT P = ItemCentre(L, Index);
  Click(L, P.x, P.y, Keys);
}

std::vector<int32_t> SelectedItems(TListBox* L) {
  std::vector<int32_t> V;
  for (int32_t I = 0; I < L->Items().Count(); ++I)
    if (L->Selected(I)) V.push_back(I);
  return V;
}

using Rows = std::vector<int32_t>;

} // namespace

TEST_F(VclSelfTest, ListBoxExtendedSelectionByClicks) {
  TListBox* L = Form->List;
  struct TStep {
    const char* Name;
    int32_t Item;
    WPARAM Keys;
    Rows Want;
  };
  const TStep Steps[] = {
      {"click", 1, 0, {1}},
      {"shift+click extends from the anchor", 4, MK_SHIFT, {1, 2, 3, 4}},
      {"ctrl+click toggles one off", 2, MK_CONTROL, {1, 3, 4}},
      {"ctrl+click toggles one on", 6, MK_CONTROL, {1, 3, 4, 6}},
      {"a plain click selects one again", 5, 0, {5}},
  };
  int32_t Clicks = 0;
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.Name);
    ClickItem(L, S.Item, S.Keys);
    EXPECT_EQ(SelectedItems(L), S.Want);
    EXPECT_EQ(L->SelCount(), static_cast<int32_t>(S.Want.size()));
    EXPECT_EQ(L->ItemIndex(), S.Item) << "the caret is on the clicked item";
    EXPECT_EQ(Form->ListClicks, ++Clicks) << "each change of the user's is one click";
  }
  // The keys move the caret and the selection with it.
  L->SetFocus();
  Key(VK_DOWN);
  EXPECT_EQ(SelectedItems(L), Rows{6});
  Key(VK_DOWN, ssShift);
  EXPECT_EQ(SelectedItems(L), (Rows{6, 7}));
  EXPECT_EQ(L->ItemIndex(), 7);
  EXPECT_EQ(Form->ListClicks, Clicks + 2);
  // Changes by code are no user clicks, and objects stay with their items.
  L->ClearSelection();
  L->SetSelected(0, true);
  L->SetSelected(11, true);
  EXPECT_EQ(SelectedItems(L), (Rows{0, 11}));
  EXPECT_EQ(Form->ListClicks, Clicks + 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(L->Items().ObjectAt(11)), "Finnish\002FI");
  L->SelectAll();
  EXPECT_EQ(L->SelCount(), 12);
  EXPECT_THROW(L->Selected(12), EListError);
}

TEST_F(VclSelfTest, ListBoxOwnerDrawVariableHeightsToggleAndDoubleClick) {
  // Owner draw: every item reaches OnDrawItem, the selected ones marked.
  TListBox* L = Form->List;
  L->SetSelected(2, true);
  Form->DrawnStates.clear();
  L->Repaint();
  Pump();
  ASSERT_TRUE(Form->DrawnStates.count(2));
  EXPECT_TRUE(Form->DrawnStates[2] & ODS_SELECTED);
  EXPECT_FALSE(Form->DrawnStates[1] & ODS_SELECTED);
  EXPECT_EQ(L->ItemRect(3).bottom - L->ItemRect(3).top, 14);
  // Items changed one by one (the window does not redraw meanwhile) and in
  // an update batch are drawn once the messages are handled.
  L->SetTopIndex(0);
  Pump();
  Form->DrawnStates.clear();
  L->Items().Delete(0);
  L->Items().Insert(0, "Welsh\002CY");
  L->Items().BeginUpdate();
  L->Items().Put(1, "Irish\002GA");
  L->Items().EndUpdate();
  Pump();
  EXPECT_TRUE(IsWindowVisible(L->Handle()));
  EXPECT_TRUE(Form->DrawnStates.count(0) && Form->DrawnStates.count(1));
  EXPECT_EQ(L->Items()[1], "Irish\002GA");
  EXPECT_TRUE(L->Selected(2)) << "the selection stays with its item";

  // Variable heights from OnMeasureItem; without ExtendedSelect a click
  // toggles its item and leaves the others.
  TListBox* T = Form->Tall;
  for (int32_t I = 0; I < 3; ++I) EXPECT_EQ(T->ItemRect(I).bottom - T->ItemRect(I).top, 14 + 6 * I);
  ClickItem(T, 1);
  ClickItem(T, 3);
  EXPECT_EQ(SelectedItems(T), (Rows{1, 3}));
  ClickItem(T, 1);
  EXPECT_EQ(SelectedItems(T), Rows{3});
  EXPECT_EQ(Form->TallClicks, 3);
  T->SetTopIndex(5);
  EXPECT_EQ(T->TopIndex(), 5);
  EXPECT_EQ(T->ItemAtPos(POINT{5, 2}, true), 5);

  // A double click on an item is OnDblClick; one below the items is not.
  auto* Few = new TListBox(Form);
  Few->SetParent(Form->Inner);
  Few->SetBounds(260, 200, 120, 80);
  Few->Items().Add("one");
  Few->Items().Add("two");
  int32_t Doubles = 0;
  Few->OnDblClick = [&](TObject*) { ++Doubles; };
  const POINT P = ItemCentre(Few, 1);
  DoubleClick(Few, P.x, P.y);
  EXPECT_EQ(Doubles, 1);
  EXPECT_EQ(Few->ItemIndex(), 1);
  EXPECT_EQ(Few->ItemAtPos(POINT{5, 70}, true), -1);
  EXPECT_EQ(Few->ItemAtPos(POINT{5, 70}, false), 2);
  DoubleClick(Few, 5, 70);
  EXPECT_EQ(Doubles, 1);
  FreeComponent(Few);
}

TEST_F(VclSelfTest, ListBoxColumnsShareTheWidthAndKeepItAcrossAWindowRebuild) {
  auto* L = new TListBox(Form);
  L->SetParent(Form->Inner);
  L->SetBorderStyle(bsNone);
  L->SetStyle(lbOwnerDrawFixed);
  L->SetItemHeight(14);
  L->SetMultiSelect(true);
  L->SetExtendedSelect(false);
  L->SetBounds(260, 200, 160, 30);
  L->SetColumns(2);
  for (const char* T : {"Archive", "Read only", "Hidden", "System"}) L->Items().Add(T);
  for (int Rebuilt = 0; Rebuilt < 2; ++Rebuilt) {
    SCOPED_TRACE(Rebuilt ? "after a rebuild" : "first window");
    // Two rows of two: the third item heads the right column.
    EXPECT_EQ(L->ItemRect(0).left, 0);
    EXPECT_EQ(L->ItemRect(1).top, 14);
    EXPECT_EQ(L->ItemRect(2).left, 80);
    EXPECT_EQ(L->ItemRect(2).top, 0);
    EXPECT_EQ(L->ItemRect(3).right, 160);
    EXPECT_EQ(L->ItemAtPos(POINT{120, 20}, true), 3);
    ClickItem(L, 2);
    EXPECT_TRUE(L->Selected(2));
    ClickItem(L, 2);
    EXPECT_FALSE(L->Selected(2));
    L->SetBorderStyle(bsSingle);
    L->SetBorderStyle(bsNone);
  }
  // Back to one column: the items stack again.
  L->SetColumns(0);
  EXPECT_EQ(L->ItemRect(2).left, 0);
  EXPECT_EQ(L->ItemRect(2).top, 28);
  FreeComponent(L);
}

// What the shape paints, through the window's own print path.
std::vector<COLORREF> ShapePixels(TShape* S, std::initializer_list<POINT> At) {
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  HBITMAP B = CreateCompatibleBitmap(Screen, S->Width(), S->Height());
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(DC, B);
  RECT All{0, 0, S->Width(), S->Height()};
  FillRect(DC, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageA(S->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
  std::vector<COLORREF> Out;
  for (const POINT& P : At) Out.push_back(GetPixel(DC, P.x, P.y));
  SelectObject(DC, Old);
  DeleteObject(B);
  DeleteDC(DC);
  return Out;
}

TEST_F(VclSelfTest, ShapeFillsOutlinesAndHatches) {
  TShape* S = Form->Swatch;
  ASSERT_TRUE(S->HandleAllocated());
  // Solid: the pen on the edge, the brush inside.
  S->SetPenColor(clBlack);
  S->SetBrush(clRed, sfSolid);
  auto P = ShapePixels(S, {{0, 0}, {10, 10}, {19, 19}});
  EXPECT_EQ(P[0], RGB(0, 0, 0));
  EXPECT_EQ(P[1], RGB(255, 0, 0));
  EXPECT_EQ(P[2], RGB(0, 0, 0));
  // A diagonal hatch leaves gaps: a row inside holds both the lines'
  // colour and what lay behind.
  S->SetPenColor(clGray);
  S->SetBrush(clBlue, sfBDiagonal);
  std::vector<POINT> Row;
  for (LONG X = 2; X < 18; ++X) Row.push_back(POINT{X, 10});
  bool Line = false, Gap = false;
  for (const POINT& Q : Row) {
    const COLORREF C = ShapePixels(S, {Q})[0];
    Line |= C == RGB(0, 0, 255);
    Gap |= C != RGB(0, 0, 255);
  }
  EXPECT_TRUE(Line && Gap);
  EXPECT_EQ(ShapePixels(S, {{0, 5}})[0], ColorToRGB(clGray));
  // No fill: the inside stays as it was; a square keeps to the middle.
  S->SetBrush(clRed, sfClear);
  EXPECT_EQ(ShapePixels(S, {{10, 10}})[0], RGB(255, 255, 255));
  S->SetBounds(S->Left(), S->Top(), 30, 20);
  S->SetShape(stSquare);
  const RECT R = S->ShapeRect();
  EXPECT_EQ(R.left, 5);
  EXPECT_EQ(R.right - R.left, 20);
}

TEST_F(VclSelfTest, ListBoxStateOutlivesItsWindowAndSortsInPlace) {
  struct TCase {
    const char* Name;
    bool Multi;
    bool Window;    // items and selection set while the window exists
    bool OwnerData; // the window holds only the count
  };
  for (const TCase& C :
       {TCase{"multi, window", true, true, false}, TCase{"multi, none yet", true, false, false},
        TCase{"single, window", false, true, false}, TCase{"single, none yet", false, false, false},
        TCase{"owner data, multi, window", true, true, true},
        TCase{"owner data, multi, none yet", true, false, true},
        TCase{"owner data, single, window", false, true, true}}) {
    SCOPED_TRACE(C.Name);
    auto* L = new TListBox(Form);
    L->SetBounds(260, 200, 120, 60);
    L->SetOwnerData(C.OwnerData);
    L->SetMultiSelect(C.Multi);
    if (C.Window) L->SetParent(Form->Inner);
    for (int32_t I = 0; I < 30; ++I)
      L->Items().AddObject(Str(("n" + std::to_string(I)).c_str()), 100 + I);
    L->SetSelected(4, true);
    if (C.Multi) L->SetSelected(9, true);
    L->Items().Delete(0); // the marks move with their items
    L->SetTopIndex(6);
    if (!C.Window) L->SetParent(Form->Inner);
    ASSERT_TRUE(L->HandleAllocated());
    // The window knows the count the items have now.
    EXPECT_EQ(SendMessageA(L->Handle(), LB_GETCOUNT, 0, 0), 29);
    L->RecreateWnd();
    EXPECT_EQ(SelectedItems(L), C.Multi ? (Rows{3, 8}) : Rows{3});
    EXPECT_EQ(L->Items().Count(), 29);
    EXPECT_EQ(SendMessageA(L->Handle(), LB_GETCOUNT, 0, 0), 29);
    EXPECT_EQ((GetWindowLongA(L->Handle(), GWL_STYLE) & LBS_NODATA) != 0, C.OwnerData);
    EXPECT_EQ(L->Items().ObjectAt(3), 104);
    EXPECT_EQ(L->TopIndex(), 6);
    FreeComponent(L);
  }
  // A sorted list puts new items in order (letters in either case) and
  // keeps the selected item when sorting starts.
  auto* S = new TListBox(Form);
  S->SetParent(Form->Inner);
  S->SetBounds(260, 200, 120, 60);
  for (const char* T : {"delta", "Alpha", "charlie"}) S->Items().Add(T);
  S->SetItemIndex(0);
  S->SetSorted(true);
  EXPECT_EQ(S->Items().Text(), "Alpha\r\ncharlie\r\ndelta\r\n");
  EXPECT_EQ(S->Items()[S->ItemIndex()], "delta");
  EXPECT_EQ(S->Items().Add("Bravo"), 1);
  S->Items().Insert(0, "echo");
  EXPECT_EQ(S->Items().Text(), "Alpha\r\nBravo\r\ncharlie\r\ndelta\r\necho\r\n");
  EXPECT_EQ(S->Items()[S->ItemIndex()], "delta");
  FreeComponent(S);
}

TEST_F(VclSelfTest, HeaderSectionsResizeByDragAndClick) {
  THeaderControl* H = Form->Header;
  ASSERT_EQ(H->Sections().Count(), 2);
  EXPECT_EQ(H->Sections()[1]->Left(), 130);
  // Dragging the first divider resizes the first section: the handler
  // fits the second to the rest and the list draws at the new divider.
  Drag(H, 130, 9, 160, 9);
  EXPECT_EQ(H->Sections()[0]->Width(), 160);
  ASSERT_FALSE(Form->ResizedSections.empty());
  EXPECT_EQ(Form->ResizedSections.back(), 0);
  EXPECT_EQ(H->Sections()[1]->Width(), H->Width() - 160);
  EXPECT_EQ(Form->Divider, 160);
  HDITEMA Item{};
  Item.mask = HDI_WIDTH;
  SendMessageA(H->Handle(), HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&Item));
  EXPECT_EQ(Item.cxy, H->Width() - 160) << "the window shows the width set by code";
  // A width set by code fires nothing.
  const size_t Resizes = Form->ResizedSections.size();
  H->Sections()[0]->SetWidth(120);
  EXPECT_EQ(Form->ResizedSections.size(), Resizes);
  EXPECT_EQ(H->SectionAt(125), H->Sections()[1]);
  // Clicks: the first section takes them, the second does not.
  Click(H, 40, 9);
  Click(H, 140, 9);
  EXPECT_EQ(Form->ClickedSections, Rows{0});
  // An owner-drawn section is painted by OnDrawSection in its rectangle.
  std::vector<RECT> Drawn;
  H->OnDrawSection = [&](THeaderControl*, THeaderSection* S, const RECT& R, bool) {
    EXPECT_EQ(S->Index(), 1);
    Drawn.push_back(R);
  };
  H->Sections()[1]->SetStyle(hsOwnerDraw);
  H->Repaint();
  Pump();
  ASSERT_FALSE(Drawn.empty());
  EXPECT_EQ(Drawn.back().left, 120);
  // Sections made before the window reach it.
  auto* Late = new THeaderControl(Form);
  Late->Sections().Add()->SetText("A");
  Late->Sections().Add()->SetWidth(77);
  Late->SetParent(Form->Inner);
  EXPECT_EQ(SendMessageA(Late->Handle(), HDM_GETITEMCOUNT, 0, 0), 2);
  SendMessageA(Late->Handle(), HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&Item));
  EXPECT_EQ(Item.cxy, 77);
  Late->Sections().Delete(0);
  EXPECT_EQ(SendMessageA(Late->Handle(), HDM_GETITEMCOUNT, 0, 0), 1);
  FreeComponent(Late);
}

TEST_F(VclSelfTest, CheckBoxByClickSpaceMnemonicAndCode) {
  TCheckBox* C = Form->Check;
  auto Shown = [&] { return SendMessageA(C->Handle(), BM_GETCHECK, 0, 0); };
  Click(C, 5, 8);
  EXPECT_TRUE(C->Checked());
  EXPECT_EQ(Shown(), BST_CHECKED);
  EXPECT_TRUE(C->Focused());
  Key(VK_SPACE);
  EXPECT_EQ(C->State(), cbUnchecked);
  // With grey allowed the user's clicks pass through it.
  C->AllowGrayed = true;
  Click(C, 5, 8);
  EXPECT_EQ(C->State(), cbGrayed);
  EXPECT_EQ(Shown(), BST_INDETERMINATE);
  Click(C, 5, 8);
  EXPECT_EQ(C->State(), cbChecked);
  // Alt+K: its mnemonic.
  Form->Edit->SetFocus();
  Key('K', ssAlt);
  EXPECT_EQ(C->State(), cbUnchecked);
  EXPECT_TRUE(C->Focused());
  // Code changes fire OnClick too; setting the same state does not.
  C->SetChecked(true);
  C->SetChecked(true);
  EXPECT_EQ(Form->CheckLog, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbGrayed,
                                                         cbChecked, cbUnchecked, cbChecked}));
  // The state outlives the window.
  C->RecreateWnd();
  EXPECT_EQ(Shown(), BST_CHECKED);
}

TEST_F(VclSelfTest, RadioButtonsGroupByParentAndMoveByKeys) {
  TRadioButton** R = Form->Radios;
  auto Checked = [&] {
    Rows V;
    for (int32_t I = 0; I < 3; ++I)
      if (R[I]->Checked()) V.push_back(I);
    return V;
  };
  Click(R[1], 5, 8);
  EXPECT_EQ(Checked(), Rows{1});
  EXPECT_EQ(SendMessageA(R[0]->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(Form->Others[1]->Checked()) << "another parent, another group";
  // The arrows move the focus and the check through the group, round.
  const struct {
    WORD Key;
    int32_t Want;
  } Moves[] = {{VK_DOWN, 2}, {VK_DOWN, 0}, {VK_UP, 2}, {VK_LEFT, 1}, {VK_RIGHT, 2}};
  for (const auto& M : Moves) {
    Key(M.Key);
    EXPECT_EQ(Checked(), Rows{M.Want}) << "key " << M.Key;
    EXPECT_TRUE(R[M.Want]->Focused());
  }
  // Tab reaches the group at its checked button.
  EXPECT_TRUE(R[2]->TabStop);
  EXPECT_FALSE(R[0]->TabStop);
  Form->Check->SetFocus();
  Key(VK_TAB);
  EXPECT_TRUE(R[2]->Focused());
  // A mnemonic checks its button; code checks fire OnClick once.
  Key('R', ssAlt);
  EXPECT_EQ(Checked(), Rows{0});
  R[1]->SetChecked(true);
  R[1]->SetChecked(true);
  EXPECT_EQ(Form->RadioLog, (Rows{1, 2, 0, 2, 1, 2, 0, 1}));
  EXPECT_TRUE(Form->Others[1]->Checked());
}

// ---- Multi-row selection of the draw grid ----

namespace {

Rows RangesOf(const TRangeSet& S) {
  Rows V; // first, last, first, last...
  for (int32_t I = 0; I < RangeSetCount(S); ++I) {
    V.push_back(GetRangeItem(S, I)->First);
    V.push_back(GetRangeItem(S, I)->Last);
  }
  return V;
}

} // namespace

TEST_F(VclSelfTest, GridMultiRowSelectionByClicksKeysAndDrag) {
  TDrawGrid* G = Form->Grid;
  G->SetDefaultRowHeight(14);
  G->Options |= goMultiRowSelect | goExtendedRowSelect;
  int32_t Changes = 0, Clicks = 0;
  G->OnSelectionChange = [&](TObject*) { ++Changes; };
  G->OnClick = [&](TObject*) { ++Clicks; };
  G->SetFocus();
  Pump();
  auto ClickRow = [&](int32_t Row, WPARAM Keys, int32_t Col = 1) {
    const RECT R = G->CellRect(Col, Row);
    ASSERT_LT(R.top, R.bottom) << "row " << Row << " is in view";
    Click(G, (R.left + R.right) / 2, (R.top + R.bottom) / 2, Keys);
  };
  struct TStep {
    const char* Name;
    std::function<void()> Act;
    Rows Want; // ranges
    int32_t Row, Changes, Clicks;
  };
  const TStep Steps[] = {
      {"click", [&] { ClickRow(3, 0); }, {3, 3}, 3, 1, 1},
      {"shift+click", [&] { ClickRow(6, MK_SHIFT); }, {3, 6}, 6, 2, 2},
      {"ctrl+click toggles off", [&] { ClickRow(4, MK_CONTROL); }, {3, 3, 5, 6}, 4, 3, 3},
      {"ctrl+shift+click adds the anchor's range",
       [&] { ClickRow(2, MK_CONTROL | MK_SHIFT); },
       {2, 6},
       2,
       4,
       4},
      {"a click on a fixed cell changes nothing", [&] { ClickRow(5, 0, 0); }, {2, 6}, 2, 4, 4},
      {"down", [&] { Key(VK_DOWN); }, {3, 3}, 3, 5, 5},
      {"shift+down twice", [&] { Key(VK_DOWN, ssShift), Key(VK_DOWN, ssShift); }, {3, 5}, 5, 7, 7},
      {"ctrl+down moves the current row alone", [&] { Key(VK_DOWN, ssCtrl); }, {3, 5}, 6, 7, 8},
      {"ctrl+space toggles it", [&] { Key(VK_SPACE, ssCtrl); }, {3, 6}, 6, 8, 9},
      {"shift+up: the anchor's range alone", [&] { Key(VK_UP, ssShift); }, {5, 6}, 5, 9, 10},
      {"right keeps the rows", [&] { Key(VK_RIGHT); }, {5, 6}, 5, 9, 11},
      // The anchor was set by ctrl+space, when rows 3 to 6 were selected.
      {"ctrl+shift+end", [&] { Key(VK_END, ssCtrl | ssShift); }, {3, 29}, 29, 10, 12},
      {"ctrl+home moves the current row alone", [&] { Key(VK_HOME, ssCtrl); }, {3, 29}, 1, 10, 13},
  };
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.Name);
    S.Act();
    EXPECT_EQ(RangesOf(G->SelectedRows()), S.Want);
    EXPECT_EQ(G->Row(), S.Row);
    EXPECT_EQ(Changes, S.Changes);
    EXPECT_EQ(Clicks, S.Clicks);
  }
  // A drag with the button held selects from the press to the release.
  G->SetTopRow(1);
  const RECT From = G->CellRect(2, 2), To = G->CellRect(2, 5);
  Drag(G, From.left + 3, From.top + 3, To.left + 3, To.top + 3);
  EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{2, 5}));
  EXPECT_EQ(G->Row(), 5);
  EXPECT_EQ(G->SelectedRowCount(), 4);
  // Hit tests: a selected data row, not its fixed cell, not another row.
  EXPECT_EQ(G->SelectedRowAt(From.left + 3, From.top + 3), 2);
  EXPECT_EQ(G->SelectedRowAt(3, From.top + 3), -1);
  EXPECT_EQ(G->SelectedRowAt(From.left + 3, G->CellRect(2, 6).top + 3), -1);
  // Selected rows are painted selected across; the current one focused.
  Form->RowStates.clear();
  G->Repaint();
  Pump();
  for (int32_t R = 1; R <= 6; ++R) {
    const bool Sel = R >= 2 && R <= 5;
    EXPECT_EQ((Form->RowStates[R] & gdSelected) != 0, Sel) << "row " << R;
    EXPECT_EQ((Form->RowStates[R] & gdFocused) != 0, R == 5 && G->Col() == 2) << "row " << R;
  }
  EXPECT_TRUE(Screenshot(Form, "vcl_grid_rows"));
  // Code sets rows without events; fixed rows and rows past the end stay out.
  const int32_t Before = Changes;
  TRangeSet Set;
  NewRangeSet(Set);
  ReserveRangeSet(Set, 100);
  AddRange(Set, 0, 2);
  AddRange(Set, 20, 99);
  G->SetSelectedRows(Set);
  EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{1, 2, 20, 29}));
  EXPECT_EQ(Changes, Before);
  G->SetRow(7);
  EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{7, 7}))
      << "a new current row by code is the selection";
  G->SetRowCount(7);
  EXPECT_EQ(RangesOf(G->SelectedRows()), Rows{}) << "rows gone, selection gone";
  EXPECT_EQ(RangeSetExtent(G->SelectedRows()), 7);
}

TEST_F(VclSelfTest, GridSelectionBitsChooseWhatModifiersDo) {
  TDrawGrid* G = Form->Grid;
  G->SetDefaultRowHeight(14);
  auto ClickRow = [&](int32_t Row, WPARAM Keys) {
    const RECT R = G->CellRect(1, Row);
    Click(G, R.left + 3, R.top + 3, Keys);
  };
  // Neither bit: the selection is the current row, whatever the keys.
  ClickRow(2, 0);
  ClickRow(5, MK_SHIFT);
  EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{5, 5}));
  G->SetSelectedRows(TRangeSet());
  EXPECT_TRUE(G->IsRowSelected(5)) << "ignored without bit 15";
  // Bit 15 alone: one range; Ctrl is a plain click.
  G->Options |= goMultiRowSelect;
  ClickRow(2, 0);
  ClickRow(5, MK_SHIFT);
  EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{2, 5}));
  ClickRow(3, MK_CONTROL);
  EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{3, 3}));
  Key(VK_SPACE, ssCtrl);
  EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{3, 3}));
}

// ---- The message dialog answered by the scripted service ----

namespace {

// What the builder's message dialog does first: ask the service, which
// answers in tests; only an unanswered dialog would show itself.
int32_t AskLikeTheMessageDialog(const char* Caption, const char* Text) {
  int32_t Result = -1;
  const std::vector<Str> Buttons{"&Yes", "&No", "&Cancel"};
  if (Application->UiService().AnswerMessageDialog(Caption, Text, Buttons, Result)) return Result;
  return -1;
}

} // namespace

TEST_F(VclSelfTest, ScriptedServiceAnswersMessageDialogsByCaption) {
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>& Buttons) {
      EXPECT_EQ(Text, "Overwrite|nthe file?");
      EXPECT_EQ(Buttons.size(), 3u);
      return 6;
    });
    Service.ExpectMessageDialog("Error!", [](const Str&, const std::vector<Str>&) { return 2; });
    EXPECT_EQ(AskLikeTheMessageDialog("Warning", "Overwrite|nthe file?"), 6);
    EXPECT_EQ(AskLikeTheMessageDialog("Error!", "Bad"), 2);
  }
  // Another caption than the expected one, or a dialog nobody expected,
  // fails the test; the unexpected one is answered 0 and shows nothing.
  struct TCase {
    const char* Name;
    bool Expect;
    int32_t Want;
    const char* Message;
  };
  for (const TCase& C : {TCase{"wrong caption", true, 7, "Warning"},
                         TCase{"unexpected", false, 0, "message dialog \"Surprise\""}}) {
    SCOPED_TRACE(C.Name);
    TScriptService Service;
    if (C.Expect)
      Service.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 7; });
    ::testing::TestPartResultArray Failures;
    int32_t Got;
    {
      ::testing::ScopedFakeTestPartResultReporter Catch(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &Failures);
      Got = AskLikeTheMessageDialog("Surprise", "text");
    }
    EXPECT_EQ(Got, C.Want);
    bool Named = false;
    for (int I = 0; I < Failures.size(); ++I)
      Named |=
          std::string(Failures.GetTestPartResult(I).message()).find(C.Message) != std::string::npos;
    EXPECT_TRUE(Named) << Failures.size() << " failures, none naming " << C.Message;
  }
}

// ---- Notebook, scroll box, pictures, regions, the property stream ----

namespace {

// Bytes of a literal, zeros included.
template <size_t N> Str Bin(const char (&Text)[N]) {
  return Str(Text, static_cast<int32_t>(N - 1));
}

// Records the order its objects die in.
class TLogged : public TComponent {
public:
  TLogged(TComponent* AOwner, std::string* Log, char Mark)
      : TComponent(AOwner), FLog(Log), FMark(Mark) {}
  ~TLogged() override { *FLog += FMark; }

private:
  std::string* FLog;
  char FMark;
};

// A sub-object of class type: its values go under "Inner.".
class TInnerValues : public TPersistent {
public:
  int32_t Number = 0;
  void DefineProperties(TFiler& F) override {
    F.DefineProperty(
        "Number", [this](TReader& R) { Number = R.ReadInteger(); },
        [this](TWriter& W) { W.WriteInteger(Number); }, Number != 0);
  }
};

// A component with one value of each kind the stream knows.
class TStreamed : public TComponent {
public:
  explicit TStreamed(TComponent* AOwner) : TComponent(AOwner) {}
  int32_t Count = 0;
  Str Short, Long, Bytes;
  TInnerValues Inner;
  bool LoadingSeen = false;
  int32_t LoadedCalls = 0;
  void DefineProperties(TFiler& F) override {
    F.DefineProperty(
        "Count",
        [this](TReader& R) {
          Count = R.ReadInteger();
          LoadingSeen = Loading();
        },
        [this](TWriter& W) { W.WriteInteger(Count); }, true);
    F.DefineProperty(
        "Short", [this](TReader& R) { Short = R.ReadString(); },
        [this](TWriter& W) { W.WriteString(Short); }, !Short.Empty());
    F.DefineProperty(
        "Long", [this](TReader& R) { Long = R.ReadString(); },
        [this](TWriter& W) { W.WriteString(Long); }, !Long.Empty());
    F.DefineBinaryProperty(
        "Bytes", [this](const Str& D) { Bytes = D; }, [this](Str& D) { D = Bytes; },
        !Bytes.Empty());
    F.DefineSubProperties("Inner", Inner);
  }
  void Loaded() override { ++LoadedCalls; }
};

} // namespace

// What a page not shown yet holds is laid out once, when the page first
// shows, in the page's real size and before its windows are made; a page
// shown before keeps laying out at once.
TEST_F(VclSelfTest, NotebookPageLaysOutItsControlsWhenFirstShown) {
  auto* NB = new TNotebook(Form);
  NB->SetParent(Form->Inner);
  NB->SetBounds(10, 10, 240, 160);
  for (const char* N : {"Shown", "Later"}) NB->Pages().Add(N);
  TPage* Page = NB->Page(1);
  auto* Top = new TPanel(Form);
  Top->SetParent(Page);
  Top->SetAlign(alTop);
  auto* Body = new TPanel(Form);
  Body->SetParent(Page);
  Body->SetAlign(alClient);
  int32_t Resizes = 0;
  RECT AtWindow{};
  Body->OnResize = [&](TObject*) { ++Resizes; };
  for (int32_t H : {20, 30, 40, 25}) Top->SetHeight(H);
  EXPECT_EQ(Resizes, 0) << "nothing laid out on a page not shown yet";
  NB->SetPageIndex(1);
  EXPECT_EQ(Resizes, 1);
  ASSERT_TRUE(Body->HandleAllocated());
  GetWindowRect(Body->WindowHandle(), &AtWindow);
  const RECT Area = NB->ClientRect();
  EXPECT_EQ(Top->Height(), 25);
  EXPECT_EQ(Body->Top(), 25);
  EXPECT_EQ(Body->Width(), Area.right);
  EXPECT_EQ(Body->Height(), Area.bottom - 25);
  EXPECT_EQ(AtWindow.bottom - AtWindow.top, Area.bottom - 25) << "its window made in its size";
  // Shown once: hidden again, it lays out at once.
  NB->SetPageIndex(0);
  Top->SetHeight(50);
  EXPECT_EQ(Body->Top(), 50);
  EXPECT_EQ(Body->Height(), Area.bottom - 50);
  FreeComponent(NB);
}

TEST_F(VclSelfTest, NotebookNamedPagesShownOneAtATimeWindowsOnFirstShow) {
  auto* NB = new TNotebook(Form);
  NB->SetParent(Form->Inner);
  NB->SetBounds(260, 200, 200, 100);
  std::vector<int32_t> Changes;
  NB->OnPageChanged = [&](TObject*) { Changes.push_back(NB->PageIndex()); };
  for (const char* N : {"Files", "Shortcuts", "Registry"}) NB->Pages().Add(N);
  Pump();
  ASSERT_EQ(NB->PageCount(), 3);
  EXPECT_EQ(NB->PageIndex(), 0) << "the first page added is shown";
  EXPECT_EQ(NB->ActivePage(), "Files");
  EXPECT_TRUE(NB->Page(0)->HandleAllocated());
  EXPECT_FALSE(NB->Page(2)->HandleAllocated()) << "a page never shown has no window";
  EXPECT_EQ(reinterpret_cast<TPage*>(NB->Pages().ObjectAt(1)), NB->Page(1));

  Changes.clear();
  NB->SetActivePage("REGISTRY"); // letters in either case
  EXPECT_EQ(NB->PageIndex(), 2);
  EXPECT_TRUE(NB->Page(2)->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(NB->Page(2)->WindowHandle()));
  EXPECT_FALSE(IsWindowVisible(NB->Page(0)->WindowHandle()));
  NB->SetActivePage("Unknown");
  NB->SetPageIndex(7);
  NB->SetPageIndex(-1);
  NB->SetPageIndex(2);
  EXPECT_EQ(Changes, std::vector<int32_t>{2}) << "only a real change is announced";

  // A page covers the notebook's client area.
  const RECT C = NB->Page(2)->BoundsRect();
  EXPECT_EQ(C.right - C.left, NB->ClientRect().right);

  // The page option reaches every page, also one added later.
  NB->SetPageOption(true);
  NB->Pages().Add("Later");
  for (int32_t I = 0; I < NB->PageCount(); ++I) EXPECT_TRUE(NB->Page(I)->PageOption()) << I;

  // Deleting the shown page shows its neighbour; one before it shifts the index.
  Changes.clear();
  NB->Pages().Delete(2);
  EXPECT_EQ(NB->ActivePage(), "Later");
  NB->Pages().Delete(0);
  EXPECT_EQ(NB->PageIndex(), 1);
  EXPECT_EQ(NB->ActivePage(), "Later");
  EXPECT_THROW(NB->Pages().Delete(5), EListError);
  NB->Pages().Clear();
  EXPECT_EQ(NB->PageIndex(), -1);
  EXPECT_EQ(NB->ActivePage(), "");
  FreeComponent(NB);
}

TEST_F(VclSelfTest, ScrollBoxMovesChildrenOnlyWhenToldAndShowsNoBars) {
  auto* Box = new TScrollBox(Form);
  Box->SetParent(Form->Inner);
  Box->SetBounds(260, 200, 150, 80);
  auto* Child = new TPanel(Form);
  Child->SetParent(Box);
  Child->SetBounds(10, 10, 100, 200); // taller than the box
  Pump();
  const LONG Style = GetWindowLongA(Box->WindowHandle(), GWL_STYLE);
  EXPECT_FALSE(Style & (WS_VSCROLL | WS_HSCROLL)) << "no bars, however far the child reaches";
  Box->ScrollBy(-4, -30);
  Pump();
  EXPECT_EQ(Child->Left(), 6);
  EXPECT_EQ(Child->Top(), -20);
  RECT R;
  GetWindowRect(Child->WindowHandle(), &R);
  MapWindowPoints(HWND_DESKTOP, Box->WindowHandle(), reinterpret_cast<POINT*>(&R), 2);
  EXPECT_EQ(R.left, 6);
  EXPECT_EQ(R.top, -20) << "the window follows the field";

  // No erase: the background the box would paint stays as it was.
  TBitmap B(20, 20);
  B.Canvas().Brush.Color = clRed;
  B.Canvas().FillRect(RECT{0, 0, 20, 20});
  Box->NoErase = true;
  SendMessageA(Box->WindowHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(B.DC()), 0);
  EXPECT_EQ(GetPixel(B.DC(), 5, 5), RGB(255, 0, 0));
  Box->NoErase = false;
  SendMessageA(Box->WindowHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(B.DC()), 0);
  EXPECT_NE(GetPixel(B.DC(), 5, 5), RGB(255, 0, 0));
  FreeComponent(Box);
}

TEST_F(VclSelfTest, ImageRegionsTopMostFormsAndImageListStream) {
  // A picture with a transparent colour, shown by an image that takes its size.
  auto* Img = new TImage(Form);
  Img->SetParent(Form->Inner);
  Img->SetBounds(300, 220, 5, 5);
  Img->AutoSize = true;
  int32_t PicChanges = 0;
  TPicture Src;
  Src.OnChange = [&](TObject*) { ++PicChanges; };
  Src.SetSize(24, 12);
  Src.Bitmap().Canvas().Brush.Color = TColor(0xFF00FF);
  Src.Bitmap().Canvas().FillRect(RECT{0, 0, 24, 12});
  Src.Bitmap().Canvas().Brush.Color = clBlue;
  Src.Bitmap().Canvas().FillRect(RECT{4, 4, 8, 8});
  Src.SetTransparentColor(TColor(0xFF00FF));
  EXPECT_EQ(PicChanges, 2);
  Img->Picture().Assign(&Src);
  EXPECT_EQ(Img->Width(), 24);
  EXPECT_EQ(Img->Height(), 12);
  EXPECT_TRUE(Img->Picture().Transparent());
  TBitmap Out(24, 12);
  Out.Canvas().Brush.Color = TColor(0x00FF00);
  Out.Canvas().FillRect(RECT{0, 0, 24, 12});
  Img->Picture().Draw(Out.DC(), 0, 0);
  EXPECT_EQ(GetPixel(Out.DC(), 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(Out.DC(), 1, 1), RGB(0, 255, 0)) << "the transparent colour is left out";
  Img->Picture().Assign(nullptr);
  EXPECT_TRUE(Img->Picture().Empty());

  // A region of two rectangles, kept when the window is made again.
  auto* P = new TPanel(Form);
  P->SetParent(Form->Inner);
  P->SetBounds(260, 200, 100, 60);
  Pump();
  P->SetRegionRects({RECT{0, 0, 50, 30}, RECT{50, 30, 100, 60}});
  for (int Pass = 0; Pass < 2; ++Pass) {
    SCOPED_TRACE(Pass);
    HRGN Rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(P->WindowHandle(), Rgn), ERROR);
    EXPECT_TRUE(PtInRegion(Rgn, 10, 10));
    EXPECT_TRUE(PtInRegion(Rgn, 70, 40));
    EXPECT_FALSE(PtInRegion(Rgn, 70, 10));
    DeleteObject(Rgn);
    P->RecreateWnd();
    Pump();
  }
  P->SetRegionRects({});
  HRGN None = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(P->WindowHandle(), None), ERROR) << "an empty list: the whole window";
  DeleteObject(None);

  // A top-most borderless form.
  auto* Top = new TForm(Application);
  Top->SetBorderStyle(bsNone);
  Top->SetFormStyle(fsStayOnTop);
  Top->SetBounds(50, 50, 120, 80);
  Top->Show();
  Pump();
  const LONG Ex = GetWindowLongA(Top->WindowHandle(), GWL_EXSTYLE);
  const LONG St = GetWindowLongA(Top->WindowHandle(), GWL_STYLE);
  EXPECT_TRUE(Ex & WS_EX_TOPMOST);
  EXPECT_FALSE(St & WS_CAPTION);
  Top->SetFormStyle(fsNormal);
  EXPECT_FALSE(GetWindowLongA(Top->WindowHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  FreeComponent(Top);

  // The image list's stream: written and read back, pixels and mask kept.
  auto* L = new TImageList(Form);
  L->SetSize(24, 12);
  ASSERT_EQ(L->AddPicture(Src), 0);
  EXPECT_EQ(L->AddPicture(Img->Picture()), -1) << "an empty picture adds nothing";
  Str Data;
  ASSERT_TRUE(L->SaveToStr(Data));
  auto* Back = new TImageList(Form);
  ASSERT_TRUE(Back->LoadFromStr(Data));
  EXPECT_EQ(Back->Count(), 1);
  TPicture Got;
  ASSERT_TRUE(Back->GetPicture(0, Got));
  EXPECT_FALSE(Back->GetPicture(1, Got));
  Out.Canvas().FillRect(RECT{0, 0, 24, 12});
  Got.Draw(Out.DC(), 0, 0);
  EXPECT_EQ(GetPixel(Out.DC(), 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(Out.DC(), 1, 1), RGB(0, 255, 0));
  EXPECT_FALSE(Back->LoadFromStr(Str("not an image list")));
  FreeComponent(L);
  FreeComponent(Back);
  FreeComponent(P);
  FreeComponent(Img);
}

TEST_F(VclSelfTest, OwnerFreesWhatItOwnsLastCreatedFirst) {
  std::string Log;
  auto* Owner = new TComponent(nullptr);
  new TLogged(Owner, &Log, 'a');
  auto* B = new TLogged(Owner, &Log, 'b');
  new TLogged(B, &Log, 'x'); // owned by b: goes with it
  new TLogged(Owner, &Log, 'c');
  FreeComponent(Owner);
  // b's own destructor runs before b frees what it owns.
  EXPECT_EQ(Log, "cbxa");
}

TEST_F(VclSelfTest, PropertyStreamRoundTripAndDamagedStreams) {
  auto* A = new TStreamed(Form);
  A->Count = -70000;
  A->Short = "short";
  A->Long = Str(std::string(300, 'L').c_str());
  A->Bytes = Bin("\0\1\2\xff");
  A->Inner.Number = 42;
  const Str Data = WriteComponentProperties(*A);
  auto* B = new TStreamed(Form);
  ReadComponentProperties(*B, Data);
  EXPECT_EQ(B->Count, -70000);
  EXPECT_EQ(B->Short, "short");
  EXPECT_EQ(B->Long, A->Long);
  EXPECT_EQ(B->Bytes, A->Bytes);
  EXPECT_EQ(B->Inner.Number, 42);
  EXPECT_TRUE(B->LoadingSeen) << "the component is loading while it is read";
  EXPECT_FALSE(B->Loading());
  EXPECT_EQ(B->LoadedCalls, 1);
  // Values without data are left out; integers of 1 and 2 bytes read too.
  auto* Empty = new TStreamed(Form);
  const Str Small = WriteComponentProperties(*Empty);
  EXPECT_EQ(Small, Bin("\x05"
                       "Count\x04\0\0\0\0\0"));
  ReadComponentProperties(*B, Bin("\x05"
                                  "count\x02\xfe\0"));
  EXPECT_EQ(B->Count, -2);
  ReadComponentProperties(*B, Bin("\x05"
                                  "Count\x03\x10\x27\0"));
  EXPECT_EQ(B->Count, 10000);

  // Every cut of the stream, an unknown name, a wrong type, a length past
  // the end: each a read error, the component not left loading.
  for (int32_t Cut = 0; Cut < Data.Length(); ++Cut) {
    SCOPED_TRACE(Cut);
    EXPECT_THROW(ReadComponentProperties(*B, Str(Data.Ptr(), Cut)), EReadError);
    EXPECT_FALSE(B->Loading());
  }
  const Str Bad[] = {
      Bin("\x04"
          "Nope\x04\0\0\0\0\0"),
      Bin("\x05"
          "Count\x06\x01x\0"),
      Bin("\x05"
          "Bytes\x0a\xff\xff\xff\x7f\0"),
      Bin("\x04"
          "Long\x0c\xff\xff\xff\xff\0"),
  };
  for (const Str& S : Bad) EXPECT_THROW(ReadComponentProperties(*B, S), EReadError);
  FreeComponent(A);
  FreeComponent(B);
  FreeComponent(Empty);
}

// ---- The tree ----

namespace {

// Fills the tree with Tops top-level nodes "N0".. each with Kids children
// "N0.0"..; everything collapsed, nothing selected.
void FillTree(TTreeNT* T, int32_t Tops, int32_t Kids = 0) {
  T->Items()->BeginUpdate();
  T->Items()->Clear();
  for (int32_t I = 0; I < Tops; ++I) {
    TTreeNTNode* N = T->Items()->Add(nullptr, Str(("N" + std::to_string(I)).c_str()));
    for (int32_t K = 0; K < Kids; ++K)
      T->Items()->AddChild(N, Str(("N" + std::to_string(I) + "." + std::to_string(K)).c_str()));
  }
  T->Items()->EndUpdate();
  T->SetTopRow(0);
  Pump();
}

// The selected nodes' texts, sorted.
std::vector<std::string> SelectedTexts(TTreeNT* T) {
  std::vector<std::string> Out;
  for (int32_t I = 0; I < T->SelectionCount(); ++I)
    Out.emplace_back(T->Selection(I)->Text().c_str());
  std::sort(Out.begin(), Out.end());
  return Out;
}

std::string TextOf(TTreeNTNode* N) {
  return N ? N->Text().c_str() : "(none)";
}

// A point on the text of the node shown in Row.
POINT RowPoint(TTreeNT* T, int32_t Row) {
  const int32_t Y = (Row - T->TopRow()) * T->ItemHeight() + T->ItemHeight() / 2;
  return {T->TextLeft(T->NodeAtRow(Row)) + 4, Y};
}

} // namespace

TEST_F(VclSelfTest, TreeSelectionByCtrlShiftAndRightClicks) {
  TTreeNT* T = Form->Tree;
  FillTree(T, 5); // rows 0..4, empty space below
  T->SetOptions(T->Options() | toMultiSelect);
  int32_t Changes = 0;
  T->OnChange = [&](TObject*, TTreeNTNode*) { ++Changes; };
  auto At = [&](int32_t Row, WPARAM Keys) {
    const POINT P = RowPoint(T, Row);
    Click(T, P.x, P.y, Keys);
  };
  auto Opt = [&](TTreeOptions Bits, bool On) {
    T->SetOptions(On ? T->Options() | Bits : T->Options() & ~Bits);
  };
  using V = std::vector<std::string>;
  struct TStep {
    const char* Name;
    std::function<void()> Act;
    V Want;
    const char* Focus;
  };
  const TStep Steps[] = {
      {"click", [&] { At(1, 0); }, {"N1"}, "N1"},
      {"shift+click selects the range", [&] { At(3, MK_SHIFT); }, {"N1", "N2", "N3"}, "N3"},
      {"ctrl+click takes one out", [&] { At(2, MK_CONTROL); }, {"N1", "N3"}, "N2"},
      {"ctrl+click adds one", [&] { At(4, MK_CONTROL); }, {"N1", "N3", "N4"}, "N4"},
      {"a plain click selects one alone", [&] { At(0, 0); }, {"N0"}, "N0"},
      {"shift with toPreventShiftSelection is a plain click",
       [&] { Opt(toPreventShiftSelection, true), At(2, MK_SHIFT); },
       {"N2"},
       "N2"},
      {"ctrl+click still adds", [&] { At(4, MK_CONTROL); }, {"N2", "N4"}, "N4"},
      {"a click beside every node empties the selection",
       [&] { Opt(toPreventShiftSelection, false), Click(T, 20, T->ItemHeight() * 5 + 4); },
       {},
       "N4"},
      {"ctrl+click the only selected node with toPreventEmptySelection keeps it",
       [&] { Opt(toPreventEmptySelection, true), At(1, 0), At(1, MK_CONTROL); },
       {"N1"},
       "N1"},
      {"a click beside the nodes leaves it too",
       [&] { Click(T, 20, T->ItemHeight() * 5 + 4); },
       {"N1"},
       "N1"},
      {"without the option the last one goes",
       [&] { Opt(toPreventEmptySelection, false), At(1, MK_CONTROL); },
       {},
       "N1"},
      {"a right click selects nothing by default",
       [&] {
         const POINT P = RowPoint(T, 3);
         RightClick(T, P.x, P.y);
       },
       {},
       "N1"},
      {"with toRightClickSelect it selects",
       [&] {
         Opt(toRightClickSelect, true);
         const POINT P = RowPoint(T, 3);
         RightClick(T, P.x, P.y);
       },
       {"N3"},
       "N3"},
      {"a right click inside a multi-selection keeps it",
       [&] {
         At(2, MK_SHIFT);
         const POINT P = RowPoint(T, 3);
         RightClick(T, P.x, P.y);
       },
       {"N2", "N3"},
       "N3"},
  };
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.Name);
    S.Act();
    EXPECT_EQ(SelectedTexts(T), S.Want);
    EXPECT_EQ(TextOf(T->Selected()), S.Focus);
  }
  EXPECT_GE(Changes, 8);
  // Without toMultiSelect modifiers select one node alone.
  Opt(toMultiSelect, false);
  EXPECT_EQ(SelectedTexts(T), V{"N3"}) << "leaving multi-select keeps the focused node";
  At(0, MK_CONTROL);
  At(2, MK_SHIFT);
  EXPECT_EQ(SelectedTexts(T), V{"N2"});
  // A click handler that acts itself (a check box in the first 12 pixels
  // of the text) keeps the tree from selecting; X is in client pixels.
  std::vector<int32_t> Offsets;
  T->OnMouseClick = [&](TTreeNT*, TTreeNTNode* N, int32_t X, int32_t) {
    const int32_t Off = X - N->DisplayRect(true).left;
    Offsets.push_back(Off);
    return !(Off > 0 && Off <= 12);
  };
  const RECT Text = T->NodeAtRow(4)->DisplayRect(true);
  EXPECT_GT(Text.right, Text.left + 4) << "the text rectangle has the text's width";
  Click(T, Text.left + 12, Text.top + 2);
  EXPECT_EQ(TextOf(T->Selected()), "N2") << "12 pixels in: the handler's";
  Click(T, Text.left + 13, Text.top + 2);
  EXPECT_EQ(TextOf(T->Selected()), "N4") << "13 pixels in: the tree's";
  EXPECT_EQ(Offsets, (std::vector<int32_t>{12, 13}));
  T->OnMouseClick = nullptr;
  // A double click toggles the node's children and reaches OnDblClick.
  TTreeNTNode* N0 = T->NodeAtRow(0);
  T->Items()->AddChild(N0, "child");
  int32_t Doubles = 0;
  T->OnDblClick = [&](TObject*) { ++Doubles; };
  const POINT P0 = RowPoint(T, 0);
  DoubleClick(T, P0.x, P0.y);
  EXPECT_TRUE(N0->Expanded());
  DoubleClick(T, P0.x, P0.y);
  EXPECT_FALSE(N0->Expanded());
  EXPECT_EQ(Doubles, 2);
  T->OnDblClick = nullptr;
}

TEST_F(VclSelfTest, TreeKeysMoveExpandAndCollapse) {
  TTreeNT* T = Form->Tree;
  FillTree(T, 3, 4);
  T->SetSelected(T->Items()->GetFirstNode());
  T->SetFocus();
  Pump();
  struct TStep {
    WORD Key;
    TShiftState Shift;
    const char* Focus;
    int32_t Rows; // shown rows after the key
  };
  const TStep Steps[] = {
      {VK_DOWN, 0, "N1", 3}, {VK_RIGHT, 0, "N1", 7},    {VK_RIGHT, 0, "N1.0", 7},
      {VK_END, 0, "N2", 7},  {VK_UP, 0, "N1.3", 7},     {VK_LEFT, 0, "N1", 7},
      {VK_LEFT, 0, "N1", 3}, {VK_ADD, 0, "N1", 7},      {VK_SUBTRACT, 0, "N1", 3},
      {VK_HOME, 0, "N0", 3}, {VK_MULTIPLY, 0, "N0", 7}, {VK_NEXT, 0, "N1", 7},
      {VK_NEXT, 0, "N2", 7}, {VK_PRIOR, 0, "N0.0", 7},
  };
  // A page is the rows in view less one.
  ASSERT_EQ(T->VisibleRowCount(), 6);
  for (const TStep& S : Steps) {
    SCOPED_TRACE(::testing::Message() << "key " << S.Key);
    Key(S.Key, S.Shift, T);
    EXPECT_EQ(TextOf(T->Selected()), S.Focus);
    EXPECT_EQ(T->ShownRows(), S.Rows);
    const int32_t Row = T->Selected()->AbsoluteRow();
    EXPECT_TRUE(Row >= T->TopRow() && Row < T->TopRow() + T->VisibleRowCount()) << "in view";
  }
  // Shift extends a multi-selection unless toPreventShiftSelection.
  T->SetOptions(T->Options() | toMultiSelect);
  Key(VK_DOWN, ssShift, T);
  Key(VK_DOWN, ssShift, T);
  EXPECT_EQ(SelectedTexts(T), (std::vector<std::string>{"N0.0", "N0.1", "N0.2"}));
  T->SetOptions(T->Options() | toPreventShiftSelection);
  Key(VK_DOWN, ssShift, T);
  EXPECT_EQ(SelectedTexts(T), std::vector<std::string>{"N0.3"});
  // A key handler that takes the key leaves the tree alone.
  T->OnKeyDown = [](TObject*, WORD& K, TShiftState) {
    if (K == VK_DOWN) K = 0;
  };
  Key(VK_DOWN, 0, T);
  EXPECT_EQ(TextOf(T->Selected()), "N0.3");
  T->OnKeyDown = nullptr;
}

TEST_F(VclSelfTest, TreeChildrenMadeOnExpandingAndNodesDeletedInTheirOwnEvents) {
  TTreeNT* T = Form->Tree;
  FillTree(T, 3);
  TTreeNTNode* Lazy = T->Items()->GetFirstNode();
  TTreeNTNode* Empty = Lazy->GetNextSibling();
  Lazy->SetHasChildren(true);
  Empty->SetHasChildren(true);
  int32_t Made = 0;
  T->OnExpanding = [&](TObject*, TTreeNTNode* N, bool& Allow) {
    Allow = true;
    if (N == Lazy && N->Count() == 0)
      for (int32_t I = 0; I < 3; ++I, ++Made)
        T->Items()->AddChild(N, Str(("made " + std::to_string(I)).c_str()));
  };
  // A press on the expand button of each.
  const int32_t ButtonX = T->Indent() / 2, H = T->ItemHeight();
  Click(T, ButtonX, H / 2);
  EXPECT_TRUE(Lazy->Expanded());
  EXPECT_EQ(Made, 3);
  EXPECT_EQ(T->ShownRows(), 6);
  EXPECT_EQ(TextOf(T->NodeAtRow(1)), "made 0");
  Click(T, ButtonX, H / 2);
  EXPECT_FALSE(Lazy->Expanded()) << "a second press collapses";
  Click(T, ButtonX, H / 2);
  EXPECT_EQ(Made, 3) << "children are made once";
  Lazy->Collapse(false);
  Click(T, ButtonX, H * 3 / 2);
  EXPECT_FALSE(Empty->Expanded());
  EXPECT_FALSE(Empty->HasChildren()) << "nothing made: the button goes";

  // A node deleted in its own change event: readable until the event ends,
  // gone from the ids at once; the focus goes to a neighbour.
  std::vector<std::string> Deleted;
  T->OnDeletion = [&](TObject*, TTreeNTNode* N) { Deleted.emplace_back(N->Text().c_str()); };
  TTreeNTNode* Doomed = T->Items()->Add(nullptr, "Doomed");
  T->Items()->AddChild(Doomed, "Doomed child");
  const uint32_t Id = Doomed->Id();
  ASSERT_EQ(T->FindNodeById(Id), Doomed);
  bool SawDeleted = false;
  T->OnChange = [&](TObject*, TTreeNTNode* N) {
    if (N != Doomed) return;
    N->Delete();
    SawDeleted = N->Deleting() && N->Text() == "Doomed" && T->FindNodeById(Id) == nullptr;
  };
  const int32_t Count = T->Items()->Count();
  const POINT P = RowPoint(T, Doomed->AbsoluteRow());
  Click(T, P.x, P.y);
  EXPECT_TRUE(SawDeleted);
  EXPECT_EQ(Deleted, (std::vector<std::string>{"Doomed child", "Doomed"})) << "children first";
  EXPECT_EQ(T->Items()->Count(), Count - 2);
  EXPECT_EQ(T->FindNodeById(Id), nullptr);
  EXPECT_EQ(TextOf(T->Selected()), "N2") << "the sibling before takes the focus";

  // Handlers deleting more while a deletion is reported: an ancestor, or
  // the whole tree. Every node is reported once and the rows stay right.
  FillTree(T, 2, 0);
  Deleted.clear();
  T->OnChange = nullptr;
  TTreeNTNode* Grand = T->Items()->GetFirstNode();
  TTreeNTNode* Mid = T->Items()->AddChild(Grand, "mid");
  TTreeNTNode* Leaf = T->Items()->AddChild(Mid, "leaf");
  Grand->Expand(true);
  T->OnDeletion = [&](TObject*, TTreeNTNode* N) {
    Deleted.emplace_back(N->Text().c_str());
    if (N == Leaf) Grand->Delete();
  };
  Mid->Delete();
  EXPECT_EQ(Deleted, (std::vector<std::string>{"leaf", "mid", "N0"}));
  EXPECT_EQ(T->Items()->Count(), 1);
  EXPECT_EQ(T->ShownRows(), 1);
  EXPECT_EQ(TextOf(T->NodeAtRow(0)), "N1");
  Deleted.clear();
  TTreeNTNode* Last = T->Items()->AddChild(T->Items()->GetFirstNode(), "last");
  T->OnDeletion = [&](TObject*, TTreeNTNode* N) {
    Deleted.emplace_back(N->Text().c_str());
    if (N == Last) T->Items()->Clear();
  };
  Last->Delete();
  EXPECT_EQ(Deleted, (std::vector<std::string>{"last", "N1"}));
  EXPECT_EQ(T->Items()->Count(), 0);
  EXPECT_EQ(T->ShownRows(), 0);
  T->OnDeletion = [&](TObject*, TTreeNTNode* N) { Deleted.emplace_back(N->Text().c_str()); };
  FillTree(T, 3, 0);
  TTreeNTNode* Lazy2 = T->Items()->GetFirstNode();
  for (int32_t I = 0; I < 3; ++I) T->Items()->AddChild(Lazy2, "made");
  T->Items()->Delete(T->Items()->GetFirstNode()->GetNextSibling()->GetNextSibling());
  T->Items()->Delete(T->Items()->GetFirstNode()->GetNextSibling());

  // The whole tree rebuilt inside an expand event: the event's node stays
  // readable, the new nodes are whole.
  T->OnChange = nullptr;
  Deleted.clear();
  std::string SeenAfter;
  T->OnExpanded = [&](TObject*, TTreeNTNode* N) {
    FillTree(T, 2, 2);
    SeenAfter = std::string(N->Text().c_str()) + (N->Deleting() ? " deleting" : "");
  };
  T->Items()->GetFirstNode()->Expand(false);
  EXPECT_EQ(SeenAfter, "N0 deleting");
  EXPECT_EQ(T->Items()->Count(), 6);
  EXPECT_EQ(T->ShownRows(), 2);
  EXPECT_EQ(T->Selected(), nullptr);
  EXPECT_EQ(Deleted.size(), 4u) << "every node of the old tree reported";
  T->OnExpanded = nullptr;
  T->OnDeletion = nullptr;
  T->OnExpanding = nullptr;
}

TEST_F(VclSelfTest, TreeDropTargetHighlightEdgeScrollAndDrawStates) {
  TTreeNT* T = Form->Tree;
  FillTree(T, 20);
  T->SetSelected(T->NodeAtRow(1));
  T->SetFocus();
  Pump();
  bool AcceptIt = true;
  TObject* Dropped = nullptr;
  T->OnDragOver = [&](TTreeNT*, TObject*, int32_t, int32_t, bool& Accept) { Accept = AcceptIt; };
  T->OnDragDrop = [&](TTreeNT*, TObject* Source, int32_t, int32_t) { Dropped = Source; };
  std::map<std::string, uint32_t> States;
  T->OnOwnerDraw = [&](TTreeNT*, TTreeNTNode* N, HDC, bool& Handled, uint32_t State, const RECT&) {
    States[N->Text().c_str()] = State;
    Handled = false; // the tree draws the rest
  };
  const int32_t H = T->ItemHeight();
  bool Accept = false;
  T->DragOver(Form, 30, H * 2 + 3, Accept);
  EXPECT_TRUE(Accept);
  EXPECT_EQ(TextOf(T->DropTarget()), "N2");
  TBitmap B(T->ClientWidth(), T->ClientHeight());
  T->PaintTo(B.DC(), T->ClientRect());
  EXPECT_EQ(States["N2"], tdsDropTarget);
  EXPECT_EQ(States["N1"], tdsSelected | tdsFocused);
  EXPECT_EQ(States["N3"], 0u);
  EXPECT_EQ(T->LastPaintedRows(), T->VisibleRowCount()) << "a page, not the tree";
  // The bottom band scrolls one row down per call, the top band back.
  T->DragOver(Form, 30, T->ClientHeight() - 2, Accept);
  EXPECT_EQ(T->TopRow(), 1);
  T->DragOver(Form, 30, T->ClientHeight() - 2, Accept);
  EXPECT_EQ(T->TopRow(), 2);
  EXPECT_EQ(TextOf(T->DropTarget()), TextOf(T->NodeAtRow(2 + T->ClientHeight() / H - 1)));
  T->DragOver(Form, 30, 1, Accept);
  EXPECT_EQ(T->TopRow(), 1);
  EXPECT_EQ(TextOf(T->DropTarget()), "N1");
  AcceptIt = false;
  T->DragOver(Form, 30, H * 2 + 3, Accept);
  EXPECT_FALSE(Accept);
  EXPECT_EQ(T->DropTarget(), nullptr) << "refused: no highlight";
  AcceptIt = true;
  T->DragOver(Form, 30, H * 2 + 3, Accept);
  T->DragDrop(Form, 30, H * 2 + 3);
  EXPECT_EQ(Dropped, Form);
  EXPECT_EQ(T->DropTarget(), nullptr);
  // A handled row is left to its handler; deleting the drop target clears it.
  T->DragOver(Form, 30, H * 2 + 3, Accept);
  TTreeNTNode* Target = T->DropTarget();
  ASSERT_NE(Target, nullptr);
  Target->Delete();
  EXPECT_EQ(T->DropTarget(), nullptr);
  T->OnOwnerDraw = nullptr;
}

TEST_F(VclSelfTest, TreeNodeHints) {
  TTreeNT* T = Form->Tree;
  FillTree(T, 4);
  T->ShowHint = true;
  T->Hint = "the tree";
  T->OnHint = [](TTreeNT*, TTreeNTNode* N, Str& Hint) {
    if (N->Text() != "N2") Hint = Str(("hint of " + std::string(N->Text().c_str())).c_str());
  };
  const int32_t H = T->ItemHeight();
  Hover(T, 30, H / 2);
  EXPECT_TRUE(WaitFor([] { return Application->HintText() == "hint of N0"; }, 3000))
      << Application->HintText().c_str();
  Hover(T, 30, H * 3 + H / 2);
  EXPECT_TRUE(WaitFor([] { return Application->HintText() == "hint of N3"; }, 3000))
      << Application->HintText().c_str();
  EXPECT_EQ(T->GetHintAt(30, H * 2 + 2), "") << "an empty node hint shows none";
  EXPECT_EQ(T->GetHintAt(30, H * 5 + 2), "the tree") << "beside the nodes: the control's";
  T->OnHint = nullptr;
}

TEST_F(VclSelfTest, TreeRowsStayInStepWithTheNodesThroughChanges) {
  TTreeNT* T = Form->Tree;
  FillTree(T, 30, 40);
  std::mt19937 Rng(11);
  auto Check = [&](const char* What) {
    SCOPED_TRACE(What);
    // Walk the shown nodes: each one's row, and the node of each row.
    int32_t Row = 0;
    for (TTreeNTNode* N = T->NodeAtRow(0); N; ++Row) {
      ASSERT_EQ(N->AbsoluteRow(), Row);
      ASSERT_EQ(T->NodeAtRow(Row), N);
      TTreeNTNode* Next = nullptr;
      if (N->Expanded() && N->Count()) Next = N->GetFirstChild();
      for (TTreeNTNode* A = N; A && !Next; A = A->Parent()) Next = A->GetNextSibling();
      N = Next;
    }
    ASSERT_EQ(Row, T->ShownRows());
    ASSERT_EQ(T->NodeAtRow(Row), nullptr);
  };
  for (int Step = 0; Step < 120; ++Step) {
    TTreeNTNode* Top = T->Items()->GetFirstNode();
    for (uint32_t I = Rng() % 30; I > 0 && Top->GetNextSibling(); --I) Top = Top->GetNextSibling();
    TTreeNTNode* Kid = Top->Item(static_cast<int32_t>(Rng() % std::max(Top->Count(), 1)));
    switch (Rng() % 7) {
    case 0: Top->Expand(false); break;
    case 1: Top->Collapse(false); break;
    case 2:
      if (Kid) T->Items()->AddChild(Kid, "grandchild")->Parent()->Expand(false);
      break;
    case 3:
      if (Kid) Kid->Delete();
      break;
    case 4:
      if (Kid) T->Items()->Insert(Kid, "inserted");
      break;
    case 5:
      Top->CustomSort([](TTreeNTNode* A, TTreeNTNode* B) {
        return -lstrcmpA(A->Text().c_str(), B->Text().c_str());
      });
      break;
    case 6: T->Items()->AddFirst(Top, "first"); break;
    }
    if (Step % 10 == 0) Check(("step " + std::to_string(Step)).c_str());
  }
  Check("end");
  T->FullExpand();
  Check("full expand");
  EXPECT_EQ(T->ShownRows(), T->Items()->Count());
  T->FullCollapse();
  int32_t Tops = 0;
  for (TTreeNTNode* N = T->Items()->GetFirstNode(); N; N = N->GetNextSibling()) ++Tops;
  EXPECT_EQ(T->ShownRows(), Tops) << "top level only";
}

// An edit keeps the text it read until a message that may change it: every
// way the text can change is seen at the next read, for the one-line edit
// and the memo (which sends no change notice for a text set from outside).
namespace {
Str RawText(HWND H) {
  char B[256] = {};
  GetWindowTextA(H, B, sizeof B);
  return Str(B);
}
} // namespace

TEST_F(VclSelfTest, EditTextReadsFollowEveryChange) {
  struct TChange {
    const char* Name;
    std::function<void(HWND)> Apply;
  };
  const TChange Changes[] = {
      {"WM_SETTEXT", [](HWND H) { SendMessageA(H, WM_SETTEXT, 0, (LPARAM) "set outside"); }},
      {"WM_CHAR", [](HWND H) { SendMessageA(H, WM_CHAR, 'x', 1); }},
      {"EM_REPLACESEL",
       [](HWND H) {
         SendMessageA(H, EM_SETSEL, 0, -1);
         SendMessageA(H, EM_REPLACESEL, TRUE, (LPARAM) "replaced");
       }},
      {"EM_UNDO", [](HWND H) { SendMessageA(H, EM_UNDO, 0, 0); }},
      {"WM_CLEAR",
       [](HWND H) {
         SendMessageA(H, EM_SETSEL, 0, 2);
         SendMessageA(H, WM_CLEAR, 0, 0);
       }},
      {"SetWindowTextA", [](HWND H) { SetWindowTextA(H, "through the API"); }},
  };
  for (TCustomEdit* E : std::initializer_list<TCustomEdit*>{Form->Edit, Form->Memo}) {
    E->SetCaption("start");
    Str Seen;
    auto* Memo = dynamic_cast<TMemo*>(E);
    for (const TChange& C : Changes) {
      SCOPED_TRACE(std::string(Memo ? "memo, " : "edit, ") + C.Name);
      EXPECT_EQ(E->Caption(), RawText(E->Handle())) << "before";
      C.Apply(E->Handle());
      EXPECT_EQ(E->Caption(), RawText(E->Handle()));
      EXPECT_NE(E->Caption(), Seen) << "the change is seen";
      Seen = E->Caption();
      Pump();
      EXPECT_EQ(E->Caption(), Seen) << "a paint or a timer keeps it";
    }
  }
}

namespace {
// A rich edit whose horizontal scrolls a subclass hears.
class TScrollHearingRichEdit : public TRichEdit {
public:
  explicit TScrollHearingRichEdit(TComponent* AOwner) : TRichEdit(AOwner) {}
  int32_t HScrolls = 0;

protected:
  void WndProc(TMessage& M) override {
    TRichEdit::WndProc(M);
    if (M.Msg == WM_HSCROLL) ++HScrolls;
  }
};
} // namespace

TEST_F(VclSelfTest, RichEditFormatsEventsAndRtfRoundTrip) {
  auto* R = new TScrollHearingRichEdit(Form);
  R->SetParent(Form);
  R->SetBounds(300, 200, 220, 80);
  int32_t Changes = 0, Selections = 0;
  R->OnChange = [&](TObject*) { ++Changes; };
  R->OnSelectionChange = [&](TObject*) { ++Selections; };
  // Parented to a shown form, the edit has its window already.
  R->UpdateEventMask();
  R->KeepFormat = true;
  R->Show();
  Pump();
  ASSERT_TRUE(R->SetRtf(Str("{\\rtf1\\ansi\\pard\\li720\\fi-360 Plain {\\b bold} end\\par}")));
  // The paragraph record: 156 bytes, indents in twips, 32 tab stops.
  PARAFORMAT P;
  ASSERT_TRUE(R->GetParagraph(P));
  EXPECT_EQ(P.cbSize, 156u);
  EXPECT_EQ(P.dxStartIndent + P.dxOffset, 720);
  P.dwMask = PFM_TABSTOPS;
  P.cTabCount = 32;
  for (int I = 0; I < 32; ++I) P.rgxTabs[I] = 300 * (I + 1);
  R->SelectAll();
  EXPECT_TRUE(R->SetParagraph(P));
  ASSERT_TRUE(R->GetParagraph(P));
  EXPECT_EQ(P.cTabCount, 32);
  // Selection attributes: "bold" is bold, "Plain" is not.
  CHARFORMAT2A C;
  R->SetSel(6, 4);
  R->GetSelAttributes(C);
  EXPECT_TRUE(C.dwEffects & CFE_BOLD);
  R->SetSel(0, 5);
  R->GetSelAttributes(C);
  EXPECT_FALSE(C.dwEffects & CFE_BOLD);
  EXPECT_GT(Selections, 0);
  const RECT F = R->FormatRect();
  EXPECT_GT(F.right - F.left, 100);
  R->HideSelection(true);
  R->HideSelection(false);
  // Typing reports a change; read-only refuses it.
  R->SetSel(0, 0);
  R->SetFocus();
  Changes = 0;
  Type("x", R);
  EXPECT_EQ(Changes, 1);
  R->SetReadOnly(true);
  Type("y", R);
  EXPECT_EQ(Changes, 1);
  R->SetReadOnly(false);
  // Word wrap and scroll bars change on the live window: the formats stay.
  R->SetWordWrap(true);
  R->SetScrollBars(ssVertical);
  R->SetWordWrap(false);
  R->SetScrollBars(ssBoth);
  SendMessageA(R->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(R->HScrolls, 1);
  const Str Rtf = R->Rtf();
  EXPECT_NE(std::string(Rtf.View()).find("\\b"), std::string::npos);
  EXPECT_EQ(std::string(R->StreamOut(SF_TEXT).View()).substr(0, 15), "xPlain bold end");
  // A recreated window gets the formatted text back.
  R->RecreateWnd();
  R->SetSel(7, 4);
  R->GetSelAttributes(C);
  EXPECT_TRUE(C.dwEffects & CFE_BOLD);
  // A character format from a font and back.
  TFont Font;
  Font.SetName("Courier New");
  Font.SetSize(12);
  Font.SetStyle(fsItalicStyle);
  TRichEdit::FontToCharFormat(Font, C);
  TFont Back;
  TRichEdit::CharFormatToFont(C, Back);
  EXPECT_STREQ(Back.Name().c_str(), "Courier New");
  EXPECT_EQ(Back.Size(), 12);
  EXPECT_EQ(Back.Style(), fsItalicStyle);
}

// A formatted text for a rich edit on a hidden panel makes no window: it
// waits for the panel to show, and arrives formatted then; read before,
// it is read from a window made for it; a later plain text wins over it.
TEST_F(VclSelfTest, RichEditOutOfSightKeepsItsTextUntilItsWindowIsMade) {
  auto* Panel = new TPanel(Form);
  Panel->SetVisible(false);
  Panel->SetParent(Form);
  auto* R = new TRichEdit(Panel);
  R->SetParent(Panel);
  R->SetBounds(0, 0, 200, 60);
  const Str Rtf("{\\rtf1\\ansi Plain {\\b bold}\\par}");
  ASSERT_TRUE(R->SetRtf(Rtf));
  EXPECT_FALSE(Panel->HandleAllocated()) << "no window for the hidden panel";
  EXPECT_FALSE(R->HandleAllocated());
  Panel->SetVisible(true);
  Pump();
  ASSERT_TRUE(R->HandleAllocated());
  EXPECT_EQ(std::string(R->StreamOut(SF_TEXT).View()).substr(0, 10), "Plain bold");
  CHARFORMAT2A C;
  R->SetSel(7, 3);
  R->GetSelAttributes(C);
  EXPECT_TRUE(C.dwEffects & CFE_BOLD);

  // Read while still waiting: the window is made for the reader.
  auto* Hidden = new TPanel(Form);
  Hidden->SetVisible(false);
  Hidden->SetParent(Form);
  auto* Q = new TRichEdit(Hidden);
  Q->SetParent(Hidden);
  ASSERT_TRUE(Q->SetRtf(Rtf));
  EXPECT_FALSE(Q->HandleAllocated());
  EXPECT_EQ(std::string(Q->Caption().View()).substr(0, 10), "Plain bold");
  // A plain text set later is what the window shows.
  auto* W = new TRichEdit(Hidden);
  W->SetParent(Hidden);
  ASSERT_TRUE(W->SetRtf(Rtf));
  W->SetCaption(Str("later"));
  Hidden->SetVisible(true);
  Pump();
  EXPECT_EQ(std::string(W->StreamOut(SF_TEXT).View()).substr(0, 5), "later");
}

// The clipboard between an edit and a rich edit: the text test follows
// what the clipboard holds, cut and copy take only the selection, paste
// replaces the selection, and a paste without text changes nothing.
TEST_F(VclSelfTest, ClipboardCutCopyPasteBetweenEditAndRichEdit) {
  auto* R = new TRichEdit(Form);
  R->SetParent(Form);
  R->SetBounds(300, 300, 220, 60);
  R->Show();
  TEdit* E = Form->Edit;
  Pump();
  ASSERT_TRUE(E->HandleAllocated() && R->HandleAllocated());

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(ClipboardHasText());
  R->SetCaption("keep");
  R->SelectAll();
  EditPasteFromClipboard(R);
  EXPECT_EQ(std::string(R->Caption().View()), "keep");

  E->SetCaption("alpha beta");
  E->SetSel(0, 5);
  EXPECT_EQ(EditSelectionLength(E), 5);
  EditCopyToClipboard(E);
  EXPECT_TRUE(ClipboardHasText());
  EXPECT_EQ(std::string(ClipboardText().View()), "alpha");
  EXPECT_EQ(std::string(E->Caption().View()), "alpha beta");
  R->SetSel(0, 2); // "ke"
  EditPasteFromClipboard(R);
  EXPECT_EQ(std::string(R->Caption().View()), "alphaep");

  E->SetSel(5, 5); // " beta"
  EditCutToClipboard(E);
  EXPECT_EQ(std::string(E->Caption().View()), "alpha");
  EXPECT_EQ(std::string(ClipboardText().View()), " beta");
  EXPECT_EQ(EditSelectionLength(E), 0);

  ASSERT_TRUE(SetClipboardText(Str("set directly")));
  EXPECT_EQ(std::string(ClipboardText().View()), "set directly");
  // A control that is no edit takes no part.
  EditPasteFromClipboard(Form->Button);
  EXPECT_EQ(EditSelectionLength(Form->Button), 0);
  FreeComponent(R);
}

// ---- Pages that can leave the tab row, form help, drag lines ----

TEST_F(VclSelfTest, PageControlHidesAndShowsPagesWithoutFreeingThem) {
  auto* Pages = new TPageControl(Form);
  Pages->SetParent(Form);
  Pages->SetBounds(10, 200, 300, 150);
  TTabSheet* Sheets[3];
  const char* Names[] = {"List", "Names", "Text"};
  for (int I = 0; I < 3; ++I) {
    Sheets[I] = new TTabSheet(Form);
    Sheets[I]->SetPageControl(Pages);
    Sheets[I]->SetCaption(Str(Names[I]));
  }
  Pump();
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  EXPECT_EQ(Pages->Tabs().Count(), 3);
  // The active page leaves the row: the next shown one takes its place.
  Sheets[0]->SetTabVisible(false);
  EXPECT_EQ(Pages->Tabs().Count(), 2);
  EXPECT_STREQ(Pages->Tabs()[0].c_str(), "Names");
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  EXPECT_FALSE(Sheets[0]->Visible());
  // A hidden page cannot be chosen.
  Pages->SetActivePage(Sheets[0]);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  // A click on the second tab shows the third sheet.
  Pump();
  const RECT R = Pages->TabRect(1);
  Click(Pages, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_TRUE(Sheets[2]->Visible());
  EXPECT_FALSE(Sheets[1]->Visible());
  EXPECT_GE(Sheets[2]->Top(), R.bottom - 2) << "the sheet keeps below the tabs";
  Sheets[0]->SetTabVisible(true);
  EXPECT_EQ(Pages->Tabs().Count(), 3);
  EXPECT_EQ(Pages->TabIndex(), 2) << "the active tab follows its sheet";
  // A freed sheet leaves the control.
  FreeComponent(Sheets[2]);
  EXPECT_EQ(Pages->PageCount(), 2);
  EXPECT_NE(Pages->ActivePage(), nullptr);
}

// A form without a window knows where its client area will lie, for each
// frame and with a menu bar, without getting a window for it.
// A control without a window tells the client area its window will have:
// with no frame, a sunken one, a line, and each again (asked before).
TEST_F(VclSelfTest, ClientAreaWithoutAWindowIsTheOneTheWindowGets) {
  const struct {
    TBorderStyle Border;
    bool Ctl3D;
  } Cases[] = {{bsNone, true}, {bsSingle, true}, {bsSingle, false}, {bsSingle, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(int(C.Border) * 2 + C.Ctl3D);
    auto* P = new TPanel(Form);
    P->SetBorderStyle(C.Border);
    P->ParentCtl3D = false;
    P->Ctl3D = C.Ctl3D;
    P->SetVisible(false);
    P->SetParent(Form->Inner);
    P->SetBounds(5, 5, 120, 70);
    const RECT Worked = P->ClientRect();
    ASSERT_FALSE(P->HandleAllocated());
    RECT Real{};
    GetClientRect(P->Handle(), &Real);
    EXPECT_EQ(Worked.right, Real.right);
    EXPECT_EQ(Worked.bottom, Real.bottom);
    FreeComponent(P);
  }
}

TEST_F(VclSelfTest, FormClientOriginWithoutAWindowIsWhereTheWindowPutsIt) {
  const struct {
    TBorderStyle Border;
    bool Menu;
  } Cases[] = {{bsSizeable, false}, {bsSizeable, true}, {bsDialog, false},
               {bsSingle, true},    {bsToolWindow, false}, {bsNone, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(int(C.Border) * 2 + C.Menu);
    auto* F = new TForm(Application);
    F->SetBorderStyle(C.Border);
    if (C.Menu) {
      auto* M = new TMainMenu(F);
      M->Items()->Add(NewItem(M, "&File", 0, nullptr));
      F->SetMenu(M);
    }
    F->SetBounds(40, 50, 300, 200);
    const POINT Worked = F->ClientOrigin();
    EXPECT_FALSE(F->HandleAllocated());
    POINT Real{0, 0};
    ClientToScreen(F->Handle(), &Real);
    EXPECT_EQ(Worked.x, Real.x);
    EXPECT_EQ(Worked.y, Real.y);
    const POINT WithWindow = F->ClientOrigin();
    EXPECT_EQ(WithWindow.x, Real.x);
    EXPECT_EQ(WithWindow.y, Real.y);
    FreeComponent(F);
  }
}

TEST_F(VclSelfTest, FormHelpHookGetsTheNearestHelpContext) {
  std::vector<int32_t> Asked;
  Form->OnHelp = [&](int32_t Context) {
    Asked.push_back(Context);
    return true;
  };
  Form->HelpContext = 7;
  Form->LeftPanel->HelpContext = 103;
  auto Post = [&](TWinControl* C) {
    HELPINFO Info{};
    Info.cbSize = sizeof Info;
    Info.iContextType = HELPINFO_WINDOW;
    Info.hItemHandle = C->Handle();
    SendMessageA(Form->Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&Info));
  };
  Post(Form->LeftPanel);
  Post(Form->Tabs);
  Form->OnHelp = nullptr;
  Post(Form->LeftPanel);
  EXPECT_EQ(Asked, (std::vector<int32_t>{103, 7}));
}

TEST_F(VclSelfTest, InvertedDragLineRestoresThePixelsWhenDrawnTwice) {
  Pump();
  HWND H = Form->Handle();
  auto Pixel = [&](int X, int Y) {
    HDC DC = GetDC(H);
    const COLORREF C = GetPixel(DC, X, Y);
    ReleaseDC(H, DC);
    return C;
  };
  const int X = Form->LeftPanel->Left() + 5, Y = Form->LeftPanel->Top() + 20;
  const COLORREF Before = Pixel(X, Y);
  InvertDragLine(Form, X, Y - 10, X, Y + 10, 3);
  const COLORREF During = Pixel(X, Y);
  EXPECT_EQ(During, (~Before) & 0xFFFFFF) << "drawn over the child panel";
  InvertDragLine(Form, X, Y - 10, X, Y + 10, 3);
  EXPECT_EQ(Pixel(X, Y), Before);
  InvertDragLine(nullptr, 0, 0, 1, 1, 1); // no parent: nothing
}

TEST_F(VclSelfTest, InternalDragFromGridAndTreeDropsCancelsAndShowsItsCursors) {
  TDrawGrid* G = Form->Grid;
  TTreeNT* T = Form->Tree;
  FillTree(T, 6);
  G->SetDefaultRowHeight(14);
  G->Options |= goMultiRowSelect | goExtendedRowSelect;
  G->DragMode = dmAutomatic;
  G->SetFocus();
  Pump();
  auto CellMid = [&](int32_t Row) {
    const RECT R = G->CellRect(1, Row);
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  };
  auto NodeMid = [&](int32_t Row) {
    return POINT{30, T->ItemHeight() * Row + T->ItemHeight() / 2};
  };
  bool AcceptIt = true;
  std::vector<std::string> Log;
  TCursor SeenCursor = crDefault;
  bool SeenMultiple = false;
  T->OnDragOver = [&](TTreeNT*, TObject*, int32_t, int32_t, bool& Accept) { Accept = AcceptIt; };
  T->OnDragDrop = [&](TTreeNT* Tr, TObject* Source, int32_t X, int32_t Y) {
    Log.push_back(std::string(Source == G   ? "grid"
                              : Source == T ? "tree"
                                            : "?") +
                  " on " + TextOf(Tr->GetNodeAt(X, Y)));
    SeenCursor = CurrentDragCursor();
    SeenMultiple = CurrentDrag() && CurrentDrag()->Multiple;
  };
  G->OnEndDrag = [&](TObject*, TObject* Target, int32_t, int32_t) {
    Log.push_back(Target == T ? "end on tree" : "end, no target");
  };
  TCursor Moving = crDefault;
  G->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { Moving = CurrentDragCursor(); };

  auto Select = [&](int32_t First, int32_t Last) {
    TRangeSet Set;
    NewRangeSet(Set);
    ReserveRangeSet(Set, G->RowCount());
    AddRange(Set, First, Last);
    G->SetSelectedRows(Set);
  };
  struct TCase {
    const char* Name;
    int32_t First, Last;
    bool Accept, Esc;
    std::vector<std::string> Want;
    TCursor Cursor;
  };
  const TCase Cases[] = {
      {"five rows dropped on a node",
       3,
       7,
       true,
       false,
       {"grid on N2", "end on tree"},
       crMultiDrag},
      {"one row", 4, 4, true, false, {"grid on N2", "end on tree"}, crDrag},
      {"refused", 3, 7, false, false, {"end, no target"}, crNoDrop},
      {"Esc", 3, 7, true, true, {"end, no target"}, crMultiDrag},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Log.clear();
    SeenCursor = crDefault;
    Select(C.First, C.Last);
    AcceptIt = C.Accept;
    // The moves reach the tree: remember the cursor on the last one.
    TCursor Over = crDefault;
    T->OnMouseMove = nullptr;
    HWND S = G->Handle();
    const POINT From = CellMid(4);
    SendMessageA(S, WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
    SendMessageA(S, WM_MOUSEMOVE, MK_LBUTTON, Point(From.x + 1, From.y + 1));
    EXPECT_EQ(CurrentDrag(), nullptr) << "inside the threshold nothing starts";
    EXPECT_TRUE(G->Dragging());
    POINT To = NodeMid(2);
    ClientToScreen(T->Handle(), &To);
    ScreenToClient(S, &To);
    SendMessageA(S, WM_MOUSEMOVE, MK_LBUTTON, Point(To.x, To.y));
    ASSERT_NE(CurrentDrag(), nullptr);
    EXPECT_EQ(CurrentDrag()->Control, G);
    EXPECT_EQ(GetCapture(), S) << "the source holds the mouse";
    Over = CurrentDragCursor();
    EXPECT_EQ(Over, C.Cursor);
    if (C.Esc) SendMessageA(S, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(S, WM_LBUTTONUP, 0, Point(To.x, To.y));
    EXPECT_EQ(Log, C.Want);
    EXPECT_EQ(CurrentDrag(), nullptr);
    EXPECT_FALSE(G->Dragging());
    EXPECT_NE(GetCapture(), S);
    EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{C.First, C.Last})) << "a drag keeps the selection";
  }
  EXPECT_EQ(Moving, crDefault) << "the grid saw no move while dragging";

  // A lost capture cancels like Esc.
  Log.clear();
  Select(3, 7);
  HWND S = G->Handle();
  const POINT From = CellMid(5);
  SendMessageA(S, WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
  SendMessageA(S, WM_MOUSEMOVE, MK_LBUTTON, Point(From.x + 40, From.y - 60));
  ASSERT_NE(CurrentDrag(), nullptr);
  SetCapture(T->Handle());
  EXPECT_EQ(CurrentDrag(), nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"end, no target"}));
  ReleaseCapture();
  SendMessageA(S, WM_LBUTTONUP, 0, Point(From.x, From.y));

  // A press on a selected row released in place selects just that row; a
  // press on an unselected row selects as before.
  SendMessageA(S, WM_LBUTTONDOWN, MK_LBUTTON, Point(From.x, From.y));
  SendMessageA(S, WM_LBUTTONUP, 0, Point(From.x, From.y));
  EXPECT_EQ(RangesOf(G->SelectedRows()), (Rows{5, 5}));
  EXPECT_FALSE(G->Dragging());

  // The tree as a source: the pressed node is named until the drop ends.
  T->DragMode = dmAutomatic;
  G->DragMode = dmManual;
  std::string DroppedNode;
  G->OnDragOver = [&](TObject*, TObject* Source, int32_t, int32_t, bool& Accept) {
    Accept = Source == T;
  };
  G->OnDragDrop = [&](TObject*, TObject* Source, int32_t, int32_t) {
    DroppedNode = Source == T ? TextOf(T->DragNode()) : "?";
  };
  DragByMessages(T, NodeMid(3), G, CellMid(2));
  EXPECT_EQ(DroppedNode, "N3");
  EXPECT_EQ(T->DragNode(), nullptr);
  G->OnDragOver = nullptr;
  G->OnDragDrop = nullptr;
  G->OnEndDrag = nullptr;
  G->OnMouseMove = nullptr;
  T->DragMode = dmManual;
  T->OnDragOver = nullptr;
  T->OnDragDrop = nullptr;
}

namespace {

// Counts the messages that replace a window's whole text, sent to one
// window (the window about to be remade).
HWND WatchedTextWindow = nullptr;
int32_t TextReplacements = 0;

LRESULT CALLBACK CountTextReplacements(int Code, WPARAM W, LPARAM L) {
  const auto* M = reinterpret_cast<const CWPSTRUCT*>(L);
  if (Code >= 0 && M->hwnd == WatchedTextWindow &&
      (M->message == WM_SETTEXT || M->message == EM_SETTEXTEX || M->message == EM_STREAMIN))
    ++TextReplacements;
  return CallNextHookEx(nullptr, Code, W, L);
}

} // namespace

// A remade edit keeps the user's text without writing it back into the
// window that goes (a rich edit would delete its whole text first, slowly
// under Wine for a long one); the new window gets it once, and no change
// event runs.
TEST_F(VclSelfTest, RecreatedEditsKeepTheirTextWithoutRewritingTheOldWindow) {
  struct TCase {
    const char* Kind;
    bool Format;
  } const Cases[] = {{"edit", false}, {"memo", false}, {"rich", false}, {"rich", true}};
  HHOOK Hook =
      SetWindowsHookExA(WH_CALLWNDPROC, CountTextReplacements, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(Hook);
  std::string Long;
  for (int I = 0; I < 2000; ++I) Long += "line " + std::to_string(I) + "\r\n";
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Kind) + (C.Format ? " formatted" : ""));
    TCustomEdit* E = nullptr;
    TRichEdit* R = nullptr;
    if (std::string(C.Kind) == "edit")
      E = new TEdit(Form);
    else if (std::string(C.Kind) == "memo")
      E = new TMemo(Form);
    else
      E = R = new TRichEdit(Form);
    if (R) R->KeepFormat = C.Format;
    E->SetParent(Form);
    E->SetBounds(300, 200, 220, 80);
    E->HandleNeeded();
    const std::string Text = std::string(C.Kind) == "edit" ? "typed by the user" : Long;
    // The user's text reaches the window alone, as typing does.
    SendMessageA(E->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
    int32_t Changes = 0;
    E->OnChange = [&](TObject*) { ++Changes; };
    const HWND Old = E->Handle();
    WatchedTextWindow = Old;
    TextReplacements = 0;
    E->RecreateWnd();
    WatchedTextWindow = nullptr;
    EXPECT_NE(E->WindowHandle(), Old);
    EXPECT_EQ(TextReplacements, 0) << "the old window's text was replaced before it went";
    EXPECT_EQ(std::string(E->Text().View()), Text);
    std::string Shown(GetWindowTextLengthA(E->WindowHandle()) + 1, '\0');
    Shown.resize(GetWindowTextA(E->WindowHandle(), Shown.data(), int(Shown.size())));
    EXPECT_EQ(Shown, Text);
    EXPECT_EQ(Changes, 0) << "remaking is no user change";
    FreeComponent(E);
  }
  UnhookWindowsHookEx(Hook);
}
