// Labels, edit boxes, memos, combo boxes and buttons (push, bitmap and
// speed buttons).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "ui/vcl/Controls.h"
#include "ui/vcl/Forms.h"

enum TVerticalLayout : uint8_t { tlTop, tlCenter, tlBottom };

class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);
  void SetCaption(const Str& Value) override;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TAlignment Alignment = taLeftJustify;
  TVerticalLayout Layout = tlTop;
  bool WordWrap = false;
  bool Transparent = false;
  bool ShowAccelChar = true;
  TWeak<TWinControl> FocusControl;

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  bool EraseBackground(HDC DC) override;
  void FontChanged() override;

private:
  void AdjustSize();
  UINT DrawFlags() const;
  bool FAutoSize = true;
};

class TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* AOwner);
  Str Caption() const override;
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  int32_t SelStart();
  int32_t SelLength();
  void SetSel(int32_t Start, int32_t Length);
  void SelectAll() { SetSel(0, -1); }
  bool Modified();
  bool AutoSize = true;
  TNotifyEvent OnChange;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void SaveWindowState() override;
  void WndProc(TMessage& Message) override;
  virtual void Change();

private:
  int32_t FMaxLength = 0;
  bool FReadOnly = false;
  TBorderStyle FBorderStyle = bsSingle;
  DWORD FSel = 0;
};

class TEdit : public TCustomEdit {
public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  TStrings& Lines();
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool WantReturns = true;
  bool WantTabs = false;

protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;

private:
  TStrings* FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
};

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed,
                                csOwnerDrawVariable };

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int32_t Index, const RECT& Rect, UINT State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int32_t Index, int32_t& Height)>;

class TComboBox : public TWinControl {
public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  TStrings& Items() { return *FItems; }
  int32_t ItemIndex() const;
  void SetItemIndex(int32_t Value);
  Str Caption() const override;
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  int32_t ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int32_t Value);
  int32_t DropDownCount = 8;
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void SaveWindowState() override;
  void WndProc(TMessage& Message) override;
  int32_t WindowHeight() const override;
  virtual void DrawItem(int32_t Index, const RECT& Rect, UINT State);
  virtual void MeasureItem(int32_t Index, int32_t& Height);
  virtual void Change();

private:
  friend class TComboItems;
  TStrings* FItems;
  TComboBoxStyle FStyle = csDropDown;
  int32_t FItemHeight = 16;
  int32_t FItemIndex = -1;
};

class TButton : public TWinControl {
public:
  explicit TButton(TComponent* AOwner);
  void Click() override;
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel = false;
  TModalResult ModalResult = mrNone;

protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  bool ClicksOnMouseUp() const override { return false; }

private:
  bool FDefault = false;
};

enum TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort,
                             bkRetry, bkIgnore, bkAll };

// A push button drawn by us: an optional glyph strip (NumGlyphs states
// side by side: up, disabled, down) beside the caption.
class TBitBtn : public TButton {
public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  void SetKind(TBitBtnKind Value);
  TBitBtnKind Kind() const { return FKind; }
  // The button keeps a copy.
  void SetGlyph(const TMemBitmap* Bitmap);
  const TMemBitmap& Glyph() const { return FGlyph; }
  int32_t NumGlyphs = 1;
  int32_t Margin = -1;
  int32_t Spacing = 4;

protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  virtual void DrawButton(const DRAWITEMSTRUCT& Item);

private:
  TBitBtnKind FKind = bkCustom;
  TMemBitmap FGlyph{};
};

// A button that is a plain window of ours: it never takes the focus;
// buttons of one group index stay down one at a time.
class TSpeedButton : public TControl {
public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  void Click() override;
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  int32_t GroupIndex = 0;
  bool AllowAllUp = false;
  bool Flat = false;
  int32_t NumGlyphs = 1;
  int32_t Margin = -1;
  int32_t Spacing = 4;
  void SetGlyph(const TMemBitmap* Bitmap);
  const TMemBitmap& Glyph() const { return FGlyph; }
  bool MouseInside() const { return FMouseInside; }
  bool Pressed() const { return FPressed; }

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;

private:
  bool FDown = false;
  TMemBitmap FGlyph{};
};
