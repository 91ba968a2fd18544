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

// An edit keeps its window's text between changes (on; benches turn it
// off to show what it saves).
extern bool EditTextCache;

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
  // The edit took less than was typed or pasted: MaxLength was reached.
  TNotifyEvent OnMaxText;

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
  // The window's text as last read, while no message that may change it
  // has reached the window since (FTextWnd null: read it again).
  mutable Str FText;
  mutable HWND FTextWnd = nullptr;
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
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;

private:
  TStrings* FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
};

enum TComboBoxStyle : uint8_t {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable
};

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

enum TBitBtnKind : uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};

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

enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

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
  // How it is drawn: disabled, pressed (held or down), or up.
  TButtonState State() const;

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;

private:
  bool FDown = false;
  TMemBitmap FGlyph{};
};

// ---- Check boxes and radio buttons ----

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// A check box. OnClick fires whenever the state changes, by the user (a
// click, Space, its mnemonic) or by code, as the form code expects of the
// class library it was written for.
class TCheckBox : public TWinControl {
public:
  explicit TCheckBox(TComponent* AOwner);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  // The user's clicks pass through the grey state too.
  bool AllowGrayed = false;
  // taLeftJustify puts the text left of the box.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  // The user's click: unchecked, checked, (grey,) unchecked.
  virtual void Toggle();

private:
  TCheckBoxState FState = cbUnchecked;
  TAlignment FAlignment = taRightJustify;
};

// A radio button. Its group is its parent: checking one unchecks the
// other radio buttons of the same parent. The checked one is the group's
// tab stop; the arrow keys move the focus and the check through the group.
// OnClick fires when the button becomes checked, by the user or by code.
class TRadioButton : public TWinControl {
public:
  explicit TRadioButton(TComponent* AOwner);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

// ---- List boxes ----

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class TListBoxStrings;

// A list box over the system class. The items (with their pointer-sized
// objects) live here and are mirrored into the window, so that they, the
// selection, the caret and the top index outlive a remade window.
//
// MultiSelect with ExtendedSelect (the default) selects as Explorer does:
// a click selects one item, Shift extends from the anchor, Ctrl toggles.
// MultiSelect alone toggles an item per click. OnClick fires when the
// user changed the selection; OnDblClick on a double click on an item.
class TListBox : public TWinControl {
public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  TStrings& Items();
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool Value);
  // Items are kept in order (letters in either case); Add and Insert put
  // a new item in its place.
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Fixed owner-drawn items have this height; standard items the font's.
  int32_t ItemHeight() const;
  void SetItemHeight(int32_t Value);
  // Owner data: the window is the system's no-data list (owner-drawn,
  // fixed height) and holds only the item count; the texts, objects and
  // the marks of a multi-select list stay here, so filling and marking
  // many items sends no message per item. A multi-select list then
  // toggles an item per click or space bar (ExtendedSelect is not used).
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool Value);
  // Items in this many columns side by side (0: one column, scrolled
  // vertically); each column takes an equal share of the client width.
  int32_t Columns() const { return FColumns; }
  void SetColumns(int32_t Value);

  // The selected item, or with MultiSelect the caret (focused) item; -1
  // for none. Setting it in a multi-select list moves only the caret.
  int32_t ItemIndex() const;
  void SetItemIndex(int32_t Value);
  int32_t TopIndex() const;
  void SetTopIndex(int32_t Value);
  bool Selected(int32_t Index) const;
  void SetSelected(int32_t Index, bool Value);
  // Selected items (a single-select list: 1 or 0).
  int32_t SelCount() const;
  void SelectAll();
  void ClearSelection();
  // The item under a client point; with Existing -1 when no item is there,
  // else the item count below the last item.
  int32_t ItemAtPos(POINT Pos, bool Existing);
  // The item's rectangle in client coordinates (empty without a window or
  // for an index out of range).
  RECT ItemRect(int32_t Index) const;

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void SaveWindowState() override;
  void WndProc(TMessage& Message) override;
  // The canvas holds the item's DC, with the highlight colours set for a
  // selected item. The default fills and writes the item's text.
  virtual void DrawItem(int32_t Index, const RECT& Rect, UINT State);
  virtual void MeasureItem(int32_t Index, int32_t& Height);
  // An owner-data multi-select list: the item's selected state is the
  // list's own mark, not the window's (classes drawing CN_DRAWITEM
  // themselves call it first).
  void OwnerDataDrawState(DRAWITEMSTRUCT& Item) const;

private:
  friend class TListBoxStrings;
  TListBoxStrings* FItems;
  TListBoxStyle FStyle = lbStandard;
  TBorderStyle FBorderStyle = bsSingle;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  bool FSorted = false;
  bool FOwnerData = false;
  int32_t FItemHeight = 16;
  int32_t FColumns = 0;
  int32_t FItemIndex = -1; // without a window
  int32_t FTopIndex = 0;   // without a window
  POINT FDblClickPos{};
  bool OwnerMarks() const { return FOwnerData && FMultiSelect; }
  void ApplyColumnWidth();
  void ToggleOwnerMark(int32_t Index);
};
