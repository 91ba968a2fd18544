#include "ui/controls/UZUD_181_GridCells.h"

#include "fonts/DCTxtOut.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"

namespace {

void HiddenAt(TControl* C, int32_t W, int32_t H) {
  C->SetBounds(-1000, -1000, W, H);
  C->Hide();
}

} // namespace

TGrid_Edit::TGrid_Edit(TComponent* AOwner) : TEdit(AOwner) {
  HiddenAt(this, 100, ScaleByScreenFactor(16));
  AutoSize = false;
  SetBorderStyle(bsNone);
  Ctl3D = false;
  OnChange = [this](TObject*) { FieldChanged(this, 0); };
}

TGrid_Memo::TGrid_Memo(TComponent* AOwner) : TMemo(AOwner) {
  HiddenAt(this, 100, ScaleByScreenFactor(16));
  AutoSize = false;
  SetBorderStyle(bsNone);
  Ctl3D = false;
  SetScrollBars(ssVertical);
  OnChange = [this](TObject*) { FieldChanged(this, 0); };
}

TGrid_Memo_Fixed::TGrid_Memo_Fixed(TComponent* AOwner) : TGrid_Memo(AOwner) {
  SetParentFont(false);
  Font().SetName("Courier new");
  Font().SetSize(8);
}

TGrid_CheckBox::TGrid_CheckBox(TComponent* AOwner) : TCheckBox(AOwner) {
  HiddenAt(this, 14, 14);
  SetColor(clWhite);
  Ctl3D = false;
  OnClick = [this](TObject*) { FieldChanged(this, 0); };
}

TGrid_SpinEdit::TGrid_SpinEdit(TComponent* AOwner) : TSpinEdit(AOwner) {
  HiddenAt(this, 50, ScaleByScreenFactor(16));
  ParentCtl3D = false;
  Ctl3D = false;
  AutoSize = false;
  OnChange = [this](TObject*) {
    // A text that is no value yet stores nothing.
    if (TextIsValue()) FieldChanged(this, 0);
  };
}

// ---- Install order ----

TGrid_ItemInstOrder::TGrid_ItemInstOrder(TComponent* AOwner) : TGrid_PlainPanel(AOwner) {
  Spin = new TSpinEdit(this);
  Spin->SetParent(this);
  Spin->SetRange(0, 0x0FFFFFFF);
  Spin->Ctl3D = false;
  Spin->AutoSize = false;
  Spin->SetBounds(0, 0, 70, 16);
  Absolute = new TCheckBox(this);
  Absolute->SetParent(this);
  Absolute->SetCaption("Absolute");
  Absolute->SetBounds(74, 1, 64, 15);
  SetStandardFont(Absolute);
  Reverse = new TCheckBox(this);
  Reverse->SetParent(this);
  Reverse->SetCaption("Reverse");
  Reverse->SetBounds(142, 1, 72, 15);
  SetStandardFont(Reverse);
  Spin->OnChange = [this](TObject*) { Changed(); };
  Absolute->OnClick = [this](TObject*) { Changed(); };
  Reverse->OnClick = [this](TObject*) { Changed(); };
}

int32_t TGrid_ItemInstOrder::Value() const {
  uint32_t V = (static_cast<uint32_t>(Spin->Value()) & 0x0FFFFFFFu) | FKeptBits;
  if (Absolute->Checked()) V |= 0x80000000u;
  if (Reverse->Checked()) V |= 0x40000000u;
  return static_cast<int32_t>(V);
}

void TGrid_ItemInstOrder::SetValue(int32_t V) {
  const auto U = static_cast<uint32_t>(V);
  ++FSetting;
  FKeptBits = U & 0x30000000u;
  Spin->SetValue(static_cast<int32_t>(U & 0x0FFFFFFFu));
  Absolute->SetChecked((U & 0x80000000u) != 0);
  Reverse->SetChecked((U & 0x40000000u) != 0);
  --FSetting;
  Changed();
}

void TGrid_ItemInstOrder::Changed() {
  if (FSetting) return;
  if (OnChange) {
    TNotifyEvent H = OnChange;
    H(this);
  }
}

// ---- Combos ----

TGrid_ComboBox_Plain::TGrid_ComboBox_Plain(TComponent* AOwner) : TComboBox_Plain(AOwner) {
  Hide();
  SetupGridCombo(this, 100);
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetStandardFont(this);
  OnChange = [this](TObject*) { FieldChanged(this, 0); };
}

void TGrid_ComboBox_Plain::SetItemList(const char* List) {
  Str Line;
  for (const char* p = List;; ++p) {
    if (*p == '\n' || *p == 0) {
      Items().Add(Line);
      Line = Str();
      if (!*p) break;
    } else {
      Line += *p;
    }
  }
}

// ---- Buttons ----

TGrid_BitBtn::TGrid_BitBtn(TComponent* AOwner, const char* HintText, const char* Image,
                           int32_t Size)
    : TBitBtn(AOwner), ImageName(Image) {
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  HiddenAt(this, Size, Size);
  SetColor(clBtnFace);
  SetCaption(Str());
  Hint = HintText;
  ShowHint = Hint.Length() > 0;
}

void TGrid_BitBtn_RefreshOnClick::Click() {
  TGrid_BitBtn::Click();
  FieldChanged(this, 0);
}

// ---- Caption panels ----

TGrid_Text::TGrid_Text(TComponent* AOwner) : TPanel(AOwner) {
  HiddenAt(this, 10, 16);
  SetColor(clWhite);
  SetStandardFont(this);
}

void TGrid_Text::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  HBRUSH B = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(DC, &R, B);
  DeleteObject(B);
  InflateRect(&R, -4, 0);
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(Font().Color()));
  DrawTextInRect(DC, 0x181C, nullptr, R, 0, 0, Caption());
  SelectObject(DC, Old);
}

TGrid_Label::TGrid_Label(TComponent* AOwner) : TPanel(AOwner) {
  HiddenAt(this, 10, 16);
  SetColor(0xDEFFFF);
}

void TGrid_Label::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  HBRUSH B = CreateSolidBrush(White ? 0xFFFFFF : ColorToRGB(Color()));
  FillRect(DC, &R, B);
  DeleteObject(B);
  if (!White || RightLine) {
    RECT L{R.right - 1, R.top, R.right, R.bottom};
    HBRUSH S = CreateSolidBrush(0xC0C0C0);
    FillRect(DC, &L, S);
    DeleteObject(S);
  }
  R.left += 2;
  R.right -= 4;
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(Font().Color()));
  DrawTextInRect(DC, static_cast<uint32_t>(TextFormat) | 0x101C, nullptr, R, -90, 0, Caption());
  SelectObject(DC, Old);
}

// ---- The kind table ----

namespace {

template <class T> TControl* Make(TComponent* O) {
  return new T(O);
}

template <const char* Items> TControl* MakeCombo(TComponent* O) {
  auto* C = new TGrid_ComboBox_Plain(O);
  C->SetItemList(Items);
  return C;
}

constexpr char EdgesItems[] = "None\nSunken\nRaised\nEtched\nBump\nClient";
constexpr char EdgesModeItems[] = "Client\nTop\nBottom\nLeft\nRight";
constexpr char WndAlignItems[] = "Left\nTop\nRight\nBottom";
constexpr char WndPositionItems[] =
    "Center\nLeft\nRight\nTop\nTopLeft\nTopRight\nBottom\nBottomLeft\nBottomRight\nFIT ratio - "
    "Center\nFIT ratio - TopLeft\nFIT ratio - BottomLeft\nFIT ratio - TopRight\nFIT ratio - "
    "BottomRight\nFIT no ratio\nTILED";
constexpr char WndPositionReducedItems[] =
    "Center\nLeft\nRight\nTop\nTopLeft\nTopRight\nBottom\nBottomLeft\nBottomRight";
constexpr char VertAlignBtnsItems[] = "Bottom\nTop\nCenter";
constexpr char TextJustItems[] =
    "TopCenter\nTopLeft\nTopRight\nCenter\nLeft\nRight\nBottomCenter\nBottomLeft\nBottomRight";
constexpr char TextJustReducedItems[] = "Left\nCenter\nRight";
constexpr char TextRotationItems[] = "Normal\n90\xB0\n180\xB0\n270\xB0";
constexpr char ImageRelPosItems[] =
    "TopLeft H\nTopLeft V\nLeftCenter\nBottomLeft H\nBottomLeft V\nTopRight H\nTopRight "
    "V\nRightCenter\nBottomRight H\nBottomRight V\nTopCenter\nBottomCenter";
constexpr char TextPosFullItems[] =
    "TOP\nBOTTOM\nLEFT\nRIGHT\nTopCenter\nTopCenter V\nTopLeft\nTopLeft H\nTopLeft "
    "V\nTopRight\nTopRight "
    "H\nTopRight V\nBottomCenter\nBottomCenter V\nBottomLeft\nBottomLeft H\nBottomLeft "
    "V\nBottomRight\nBottomRight H\nBottomRight V\nLeftCenter\nLeftCenter "
    "H\nRightCenter\nRightCenter "
    "H\nCenter";
constexpr char AgreementItems[] = "No buttons\nRadio buttons\nCheck button";
constexpr char TitleModeItems[] = "Disabled\nPage header\nBody header";
constexpr char BackImageModeItems[] = "Page area\nText area";
constexpr char PerMachineItems[] = "Per user\nPer machine\nAsk the user";
constexpr char Mode3264Items[] = "32bit only package - install on 32bit and 64bit machines\n64bit "
                                 "only package - install on 64bit "
                                 "machines\n32bit plus 64bit - install 64bit on 64bit "
                                 "machines\n32bit plus 64bit - install both on "
                                 "64bit machines";
constexpr char ListNotesItems[] = "Notes by side\nNotes on new row\nNotes only";
constexpr char PackageScopeItems[] = "Stand-alone package\nUpdating package\nAdd-on package";
constexpr char PackageTypeItems[] =
    "All files included (no remote extensions allowed)\nAll files included and remote extensions "
    "allowed\nNo files included and remote extensions required";

TControl* MakeLabelLine(TComponent* O) {
  auto* L = new TGrid_Label(O);
  L->RightLine = true;
  return L;
}
TControl* MakeLabelRightWhite(TComponent* O) {
  auto* L = new TGrid_Label(O);
  L->White = true;
  L->SetColor(clWhite);
  L->TextFormat = 0x800;
  return L;
}
TControl* MakeClear(TComponent* O) {
  return new TGrid_BitBtn_RefreshOnClick(O, "Clear field", "BTNCLEAR_S", 14);
}
TControl* MakeMore(TComponent* O) {
  return new TGrid_BitBtn_RefreshOnClick(O, "More", "BMPMORE", 14);
}
TControl* MakeWindowSize(TComponent* O) {
  return new TGrid_BitBtn_RefreshOnClick(O, "Window sizing", "BTNWSIZE", 14);
}
TControl* MakeSetV(TComponent* O) {
  return new TGrid_BitBtn(O, "Set", "BTNSET", 16);
}
TControl* MakeGoToTypesGroups(TComponent* O) {
  auto* B = new TGrid_BitBtn(O, "Set", "BTNSETGO", 16);
  B->OnClick = [](TObject*) {
    if (ControlServices.GoToTypesGroups) ControlServices.GoToTypesGroups();
  };
  return B;
}
TControl* MakeBorders(TComponent* O) {
  return new TGrid_Borders(O);
}

} // namespace

TGrid_Edit* CreateFlatGridEdit(TWinControl* Panel) {
  auto* E = new TGrid_Edit(Panel);
  SetFlatEditLook(E);
  E->SetParent(Panel);
  // The engine keeps its cell controls hidden until it lays them out; a
  // panel's edit is shown at once.
  E->Show();
  return E;
}

TGrid_BitBtn* CreateMoreButton(TWinControl* Panel, const Str& HintText) {
  auto* B = static_cast<TGrid_BitBtn*>(MakeMore(Panel));
  B->SetParent(Panel);
  B->SetBounds(0, 0, 14, 14);
  B->Hint = HintText;
  B->ShowHint = HintText.Length() > 0;
  B->Show();
  return B;
}

void RegisterGridCellClasses() {
  using K = TGridControlKind;
  RegisterGridControlClass(K::TGrid_Edit, Make<TGrid_Edit>);
  RegisterGridControlClass(K::TGrid_Memo, Make<TGrid_Memo>);
  RegisterGridControlClass(K::TGrid_CheckBox, Make<TGrid_CheckBox>);
  RegisterGridControlClass(K::TGrid_SpinEdit, Make<TGrid_SpinEdit>);
  RegisterGridControlClass(K::TGrid_SpinEdit_JustPositive, Make<TGrid_SpinEdit_JustPositive>);
  RegisterGridControlClass(K::TGrid_SpinEdit_0_1, Make<TGrid_SpinEdit_0_1>);
  RegisterGridControlClass(K::TGrid_SpinEdit_0_2, Make<TGrid_SpinEdit_0_2>);
  RegisterGridControlClass(K::TGrid_SpinEdit_0_3, Make<TGrid_SpinEdit_0_3>);
  RegisterGridControlClass(K::TGrid_Label, Make<TGrid_Label>);
  RegisterGridControlClass(K::TGrid_Label_Line, MakeLabelLine);
  RegisterGridControlClass(K::TGrid_Label_RightWhiteLabel, MakeLabelRightWhite);
  RegisterGridControlClass(K::TGrid_BitBtn_Clear, MakeClear);
  RegisterGridControlClass(K::TGrid_BitBtn_More, MakeMore);
  RegisterGridControlClass(K::TGrid_BitBtn_WindowSize, MakeWindowSize);
  RegisterGridControlClass(K::TGrid_BtnSetV, MakeSetV);
  RegisterGridControlClass(K::TGrid_BitBtn_GoToTypesGroups, MakeGoToTypesGroups);
  RegisterGridControlClass(K::TGrid_Borders, MakeBorders);
  RegisterGridControlClass(K::TGrid_HLine, Make<TGrid_HLine>);
  RegisterGridControlClass(K::TGrid_ArrowLine, Make<TGrid_ArrowLine>);
  RegisterGridControlClass(K::TGrid_ArrowLine_Off16, Make<TGrid_ArrowLine_Off16>);
  RegisterGridControlClass(K::TGrid_PlainPanel_Yellow, Make<TGrid_PlainPanel_Yellow>);
  RegisterGridControlClass(K::TGrid_PlainPanel_TabPaint_GroupTypesColor,
                           Make<TGrid_PlainPanel_TabPaint_GroupTypesColor>);
  RegisterGridControlClass(K::TGrid_PlainPanel_TabPaint_ExVersionsColor,
                           Make<TGrid_PlainPanel_TabPaint_ExVersionsColor>);
  RegisterGridControlClass(K::TGrid_PlainPanel_TabPaint_SupportDLLColor,
                           Make<TGrid_PlainPanel_TabPaint_SupportDLLColor>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain, Make<TGrid_ComboBox_Plain>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_Edges, MakeCombo<EdgesItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_EdgesMode, MakeCombo<EdgesModeItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_WndAlign, MakeCombo<WndAlignItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_WndPosition, MakeCombo<WndPositionItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_WndPosition_Reduced,
                           MakeCombo<WndPositionReducedItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_VertAlign_Btns, MakeCombo<VertAlignBtnsItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TextJust, MakeCombo<TextJustItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TextJust_Reduced,
                           MakeCombo<TextJustReducedItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TextRotation, MakeCombo<TextRotationItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_ImageRelativePos, MakeCombo<ImageRelPosItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TextPos_Full, MakeCombo<TextPosFullItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_AgreementMode, MakeCombo<AgreementItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TitleMode, MakeCombo<TitleModeItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_BackImageMode, MakeCombo<BackImageModeItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_PerMachineMode, MakeCombo<PerMachineItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_3264Mode, MakeCombo<Mode3264Items>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_ListNotesMode, MakeCombo<ListNotesItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_PackageScope, MakeCombo<PackageScopeItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_PackageType, MakeCombo<PackageTypeItems>);
}
