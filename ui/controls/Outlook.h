// The outlook bar at the left of the main window: a column of header
// buttons, one per tab, and for the active tab a scrolling column of
// items, each a 32 x 32 picture with its caption under it. The owner hands
// it the painters of its background; the bar draws no background itself.
// It can be driven from the keyboard (arrows, Enter, Space).
//
// Headers and items are numbered from 1. Scrolling goes by rows of 64
// pixels (one item).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"

class TOutlook;
class TCntLabel;
class TFlatImage;

using TEventProc = std::function<void(TObject* Sender, const Str& Text)>;
// A header or scroll button's look (button, state, device context).
using TButtonPainter = std::function<void(TSpeedButton* Button, TButtonState State, HDC DC)>;
// The background of an area (device context, rectangle, window).
using TAreaPainter = std::function<void(HDC DC, const RECT& Rect, HWND Window)>;

// A panel of the bar: never erases, paints through the bar's background
// painter (the band panel through its band painter).
class TPanel_Outlook : public TPanel {
public:
  TPanel_Outlook(TComponent* AOwner, TOutlook* Bar);
  TOutlook* Bar() const { return FBar; }
  bool Band = false;

protected:
  bool EraseBackground(HDC DC) override;
  void Paint() override;

private:
  TOutlook* FBar;
};

// One item: its picture and, under it, its caption. Tag: the header.
class TIcon_Panel : public TPanel_Outlook {
public:
  TIcon_Panel(TComponent* AOwner, TOutlook* Bar) : TPanel_Outlook(AOwner, Bar) {}
  uint8_t LabelHot = 0;
  uint8_t PictureHot = 0;
  TCntLabel* ItemLabel = nullptr;
  TFlatImage* Picture = nullptr;
};

// The item's picture.
class TFlatImage : public TPaintBox {
public:
  TFlatImage(TComponent* AOwner, TOutlook* Bar);
  // A copy of the picture; repaints when it changes.
  TPicture& Picture() { return FPicture; }
  void SetPicture(TPicture* Value) { FPicture.Assign(Value); }
  Str StrValue;
  TCntLabel* ItemLabel = nullptr;
  uint8_t KeyFocus = 0;
  uint8_t MouseIn = 0;
  uint8_t ButtonDown = 0;

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  TIcon_Panel* ItemPanel() const;
  TOutlook* FBar;
  TPicture FPicture;
};

// The item's caption, drawn through a bitmap of its own size.
class TCntLabel : public TPanel_Outlook {
public:
  TCntLabel(TComponent* AOwner, TOutlook* Bar);
  uint32_t TextFlags = 0xA10;
  uint8_t Hot = 0;    // the mouse is over the caption or the picture
  uint8_t Inside = 0; // the mouse is inside the label
  uint8_t Selected = 0;
  RECT TextRect{}; // where the caption was last drawn, grown
  TFlatImage* Picture = nullptr;

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

private:
  TIcon_Panel* ItemPanel() const;
  void SetHot(bool Value);
  TBitmap FBuffer;
};

// One header. Tag: its header number. Painting hints for the painter.
class TCntButton : public TSpeedButton {
public:
  TCntButton(TComponent* AOwner, TOutlook* Bar);
  TButtonPainter Painter;
  uint8_t Active = 0, Inactive = 0, TopMost = 0, Last = 0, Inner = 0;

protected:
  void Paint() override;

private:
  TOutlook* FBar;
};

// The scroll buttons: their own painter, else an arrow from "UPDOWN".
class TCntScrollButton : public TSpeedButton {
public:
  TCntScrollButton(TComponent* AOwner, bool Up);
  TButtonPainter Painter;

protected:
  void Paint() override;

private:
  bool FUp;
};

class TCntUpButton : public TCntScrollButton {
public:
  explicit TCntUpButton(TComponent* AOwner) : TCntScrollButton(AOwner, true) {}
};

class TCntDwButton : public TCntScrollButton {
public:
  explicit TCntDwButton(TComponent* AOwner) : TCntScrollButton(AOwner, false) {}
};

// A scroll box of the bar: never erases, paints through the background
// painter.
class TScrollBox_Sub : public TScrollBox {
public:
  TScrollBox_Sub(TComponent* AOwner, TOutlook* Bar);

protected:
  void Paint() override;

private:
  TOutlook* FBar;
};

// What the bar shows: the header captions, per header the item captions
// and their pictures. Stored as "Headers", "Contents" and "Images".
class TOutlookItems : public TPersistent {
public:
  explicit TOutlookItems(TOutlook* Bar);
  TOutlook* Bar() const { return FBar; }
  // H 0: the number of headers; else the items of header H (0 past the
  // headers).
  int32_t Count(int32_t H) const;
  Str HeaderCaption(int32_t H) const;
  Str ItemCaption(int32_t H, int32_t I) const;
  // Null out of range.
  TPicture* ItemPicture(int32_t H, int32_t I) const;
  // Filling in code: a header (its number), an item of header H.
  void Clear();
  int32_t AddHeader(const Str& Caption);
  void AddItem(int32_t H, const Str& Caption, TPicture* Picture);
  // Makes these items share Source's lists (what assigning a bar's Items
  // does).
  void ShareFrom(const TOutlookItems& Source);
  void DefineProperties(TFiler& Filer) override;

private:
  struct TLists {
    TStringList Headers;
    std::vector<std::unique_ptr<TStringList>> Contents;
    std::vector<std::vector<std::unique_ptr<TPicture>>> Pictures;
  };
  void ReadHeaders(TReader& Reader);
  void WriteHeaders(TWriter& Writer);
  void ReadContents(TReader& Reader);
  void WriteContents(TWriter& Writer);
  void ReadImages(const Str& Data);
  void WriteImages(Str& Data);
  TOutlook* FBar;
  std::shared_ptr<TLists> FLists;
};

class TOutlook : public TScrollBox_Sub {
public:
  explicit TOutlook(TComponent* AOwner);
  ~TOutlook() override;

  TOutlookItems& Items() { return *FItems; }
  // The bar's items share Source's lists; the bar is built again.
  void SetItems(const TOutlookItems& Source);
  int32_t ActiveTab() const { return FActiveTab; }
  // Ignored past the headers; else the tab scrolls to its first row.
  void SetActiveTab(int32_t Index);
  uint32_t Style() const { return FStyle; }
  // Bits: 1 headers at the top, 2 the active header's place, 4 a band of
  // 30 pixels between headers and items, all headers 22 high.
  void SetStyle(uint32_t Value);
  int32_t HeaderWidth() const { return FHeaderWidth; }
  // 0: the full width; negative values are ignored.
  void SetHeaderWidth(int32_t Value);

  void SelectHeaderByCaption(const Str& Text);
  void SelectItemByCaption(const Str& Text);
  void ScrollSelectionIntoView();
  void RepaintAll();
  // Builds the parts from the items. SelectFirst: as when the bar comes
  // from its stored form, the first item is selected.
  void BuildBar(bool SelectFirst = false);

  // The stored form of the bar (ActiveTab and Items), and back. A stream
  // that cannot be read leaves the bar as it was and is reported through
  // the controls' error message; false then.
  Str SaveToStream();
  bool LoadFromStream(const Str& Data);
  void DefineProperties(TFiler& Filer) override;
  void Loaded() override;

  TEventProc OnTabChange;
  TEventProc OnItemClick;
  TButtonPainter HeaderPainter;
  TAreaPainter BandPainter;
  TAreaPainter BackgroundPainter;

  // ---- Parts and state (the main window's painters and tests) ----
  TPanel_Outlook* MainPanel() const { return FMainPanel; }
  TPanel_Outlook* BandPanel() const { return FBandPanel; }
  TScrollBox_Sub* ScrollBox() const { return FScrollBox; }
  TPanel_Outlook* RightStrip() const { return FRightStrip; }
  TCntUpButton* UpButton() const { return FUpButton; }
  TCntDwButton* DownButton() const { return FDownButton; }
  int32_t HeaderButtonCount() const { return static_cast<int32_t>(FHeaders.size()); }
  TCntButton* HeaderButton(int32_t Index) const; // 0-based, null outside
  int32_t ItemPanelCount() const { return static_cast<int32_t>(FPanels.size()); }
  TIcon_Panel* ItemPanel(int32_t Index) const; // 0-based, null outside
  TCntLabel* SelectedItem() const;
  TCntLabel* KeyboardItem() const;
  bool BarFocused() const { return FFocused; }
  int32_t ScrollRow() const { return FScrollRow; }
  int32_t ScrollOffset() const { return FScrollOffset; }
  int32_t ItemsInTab() const { return FItemsInTab; }
  int32_t VisibleItems() const { return FVisibleItems; }

  // ---- Behaviour the parts call ----
  void ClickControl(TControl* Control);
  // Picture or label; fires OnItemClick for a picture, and for a label
  // that is hot with the mouse inside.
  void SelectItem(TControl* Control);
  void ArrangeItems();
  void LayoutHeaders();
  void UpdateScrollState(bool Repaint);
  void ScrollRows(int32_t N);
  void ScrollIntoView(TCntLabel* Label);
  void MoveKeyboardItem(int32_t D);

protected:
  void Resize() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void WndProc(TMessage& Message) override;

private:
  bool IsLabel(const TControl* C) const;
  void ClearKeyboardItem();
  void LayoutScrollBox();
  void ScrollBoxResized();
  std::unique_ptr<TOutlookItems> FItems;
  bool FReady = false; // every part made, none gone yet
  int32_t FActiveTab = 0;
  int32_t FStoredActiveTab = 0;
  uint32_t FStyle = 0;
  int32_t FHeaderWidth = 0;
  bool FFocused = false;
  TWeak<TCntLabel> FKeyboardItem;
  TWeak<TCntLabel> FSelected;
  int32_t FScrollOffset = 0;
  // Kept per bar: the first item row shown, the items of the active tab
  // and how many of them are wholly visible.
  int32_t FScrollRow = 1;
  int32_t FItemsInTab = 0;
  int32_t FVisibleItems = 0;
  TPanel_Outlook* FMainPanel = nullptr;
  TPanel_Outlook* FBandPanel = nullptr;
  TScrollBox_Sub* FScrollBox = nullptr;
  TPanel_Outlook* FRightStrip = nullptr;
  TCntUpButton* FUpButton = nullptr;
  TCntDwButton* FDownButton = nullptr;
  std::vector<TCntButton*> FHeaders;
  std::vector<TIcon_Panel*> FPanels;
  std::vector<TFlatImage*> FPictures;
  std::vector<TCntLabel*> FLabels;
};

// The main window's bar as stored: its four tabs and sixteen items, their
// pictures by name through the controls' picture loader, the first item
// selected and tab 1 active.
struct TOutlookTableItem {
  const char* Caption;
  const char* Picture;
};
struct TOutlookTableTab {
  const char* Header;
  std::vector<TOutlookTableItem> Items;
};
const std::vector<TOutlookTableTab>& MainOutlookTable();
void FillMainOutlookItems(TOutlookItems& Items);
void LoadMainOutlookBar(TOutlook& Bar);
