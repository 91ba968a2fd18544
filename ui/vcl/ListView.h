// A list view over the common control, in report view: columns with their
// alignment, items with sub-items, a small image and a pointer-sized data
// value. The items live here and the window asks for their texts and
// images when it draws them, so a remade window shows the same items, and
// filling or sorting thousands of them copies no text into the control.
//
// The small images are never owned: the window shares them
// (LVS_SHAREIMAGELISTS), so a list given the system's small-icon list
// leaves that list alive when it goes.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <vector>

#include "ui/vcl/Controls.h"

class TListView;

// An image index the list asks for (OnGetImageIndex) when the item is
// first drawn.
constexpr int32_t liImageLater = -2;

class TListItem {
public:
  Str Caption;
  std::vector<Str> SubItems;
  intptr_t Data = 0;
  int32_t ImageIndex = -1; // -1 none; liImageLater: asked for when drawn
  // Place in the list's current order.
  int32_t Index() const { return FIndex; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  bool Focused() const { return FFocused; }
  TListView* Owner() const { return FOwner; }

private:
  friend class TListView;
  TListView* FOwner = nullptr;
  int32_t FIndex = -1;
  bool FSelected = false;
  bool FFocused = false;
};

struct TListColumn {
  Str Caption;
  int32_t Width = 50;
  TAlignment Alignment = taLeftJustify;
};

enum TItemChange : uint8_t { ctText, ctImage, ctState };
enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };

using TLVColumnClickEvent = std::function<void(TObject* Sender, int32_t Column)>;
// Compare < 0 puts Item1 first.
using TLVCompareEvent = std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2,
                                           intptr_t Data, int32_t& Compare)>;
using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
// Sets Item->ImageIndex of an item drawn with liImageLater.
using TLVItemEvent = std::function<void(TObject* Sender, TListItem* Item)>;

class TListView : public TWinControl {
public:
  explicit TListView(TComponent* AOwner);
  ~TListView() override;

  // ---- Columns ----
  int32_t ColumnCount() const { return static_cast<int32_t>(FColumns.size()); }
  const TListColumn& Column(int32_t Index) const { return FColumns[static_cast<size_t>(Index)]; }
  void AddColumn(const Str& Caption, int32_t Width, TAlignment Alignment = taLeftJustify);
  void SetColumn(int32_t Index, const Str& Caption, int32_t Width, TAlignment Alignment);
  // The width the window shows (the field without a window).
  int32_t ColumnWidth(int32_t Index);

  // ---- Items ----
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TListItem* Item(int32_t Index) const;
  TListItem* Add();
  void Clear();
  // Between the two, added items reach the window at once at the end.
  void BeginUpdate();
  void EndUpdate();
  int32_t SelCount() const { return FSelCount; }
  // The first selected item, or null.
  TListItem* Selected() const;
  void SelectAll();
  void ClearSelection();
  // Orders the items by OnCompare (stable); Data is passed through.
  void CustomSort(intptr_t Data = 0);
  void AlphaSort() { CustomSort(0); }
  // Client rectangle of item Index's label (empty without a window).
  RECT ItemRect(int32_t Index);

  // ---- Look and behaviour ----
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle Value);
  // Not owned; the list never destroys it.
  HIMAGELIST SmallImages() const { return FSmallImages; }
  void SetSmallImages(HIMAGELIST Value);

  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVChangeEvent OnChange;
  TLVItemEvent OnGetImageIndex;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;

private:
  friend class TListItem;
  void InsertColumnWnd(int32_t Index);
  void InsertItemsWnd(int32_t First);
  void SetStateWnd(int32_t Index, bool Selected);
  void Renumber();
  void Change(TListItem* Item);
  void Notify(NMHDR* Header, LRESULT& Result);
  std::vector<TListColumn> FColumns;
  std::vector<std::unique_ptr<TListItem>> FItems;
  int32_t FSelCount = 0;
  int32_t FUpdateCount = 0;
  int32_t FPendingFrom = -1; // first item not yet in the window (during an update)
  int32_t FSettingState = 0;
  bool FMultiSelect = false;
  bool FHideSelection = true;
  bool FReadOnly = false;
  bool FShowColumnHeaders = true;
  TBorderStyle FBorderStyle = bsSingle;
  TViewStyle FViewStyle = vsIcon;
  HIMAGELIST FSmallImages = nullptr;
  std::string FTextBuffer; // the text handed to the window for one item
  std::wstring FWideBuffer;
};
