/*
 * Runs the common list view control in owner-data mode: the items live in FItems, and the window
 * knows only their count and states. Selection made through the window flows one way: a state
 * message goes out, the control notifies back, and Notify updates the item fields, FSelCount and
 * OnChange. Without a window the same fields are changed directly. FSettingState is raised while
 * the class itself pushes states into the window, so the echoes update fields without raising
 * OnChange. Additions during an update are gathered in FPendingFrom and sent by the last
 * EndUpdate.
 */
#include "ui/vcl/ListView.h"

#include <algorithm>
#include <cstring>

namespace {

int ColumnFormat(TAlignment A) {
  switch (A) {
  case taRightJustify: return LVCFMT_RIGHT;
  case taCenter: return LVCFMT_CENTER;
  default: return LVCFMT_LEFT;
  }
}

// Keeps a counter raised while the window reports changes we made ourselves.
struct TCountRaise {
  int32_t& C;
  explicit TCountRaise(int32_t& Counter) : C(Counter) { ++C; }
  // Lowered on leaving the scope, whichever way that happens; being a count rather than a flag, it
  // stays raised until the outermost scope ends.
  ~TCountRaise() { --C; }
};

} // namespace

void TListItem::SetSelected(bool Value) {
  if (FSelected == Value || !FOwner) return;
  TListView* L = FOwner;
  if (L->WindowHandle()) {
    // The window's notification updates the field and reports the change.
    L->SetStateWnd(FIndex, Value);
    return;
  }
  // In single selection the old item is deselected first, and that is reported through OnChange
  // before the new selection is.
  if (Value && !L->FMultiSelect) L->ClearSelection();
  FSelected = Value;
  L->FSelCount += Value ? 1 : -1;
  L->Change(this);
}

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
  TabStop = true;
}

TListView::~TListView() {
  // The window goes before the items it asks for.
  OnChange = nullptr;
  DestroyHandle();
}

void TListView::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = WC_LISTVIEWA;
  // The items stay here (owner data): the window holds only their count and
  // their states, so filling it costs nothing per item.
  P.Style |= WS_TABSTOP | LVS_SHAREIMAGELISTS | LVS_OWNERDATA;
  switch (FViewStyle) {
  case vsIcon: P.Style |= LVS_ICON; break;
  case vsSmallIcon: P.Style |= LVS_SMALLICON; break;
  case vsList: P.Style |= LVS_LIST; break;
  case vsReport: P.Style |= LVS_REPORT; break;
  }
  if (!FMultiSelect) P.Style |= LVS_SINGLESEL;
  if (!FHideSelection) P.Style |= LVS_SHOWSELALWAYS;
  if (!FReadOnly) P.Style |= LVS_EDITLABELS;
  if (!FShowColumnHeaders) P.Style |= LVS_NOCOLUMNHEADER;
  if (FBorderStyle != bsNone) P.ExStyle |= WS_EX_CLIENTEDGE;
}

void TListView::CreateWnd() {
  TWinControl::CreateWnd();
  HWND H = WindowHandle();
  if (!H) return;
  SendMessageA(H, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  SendMessageA(H, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(FSmallImages));
  for (int32_t I = 0; I < ColumnCount(); ++I) InsertColumnWnd(I);
  // A new window holds no items. Made in the middle of an update, it must receive them all from
  // index 0 at EndUpdate; otherwise they are sent right away.
  FPendingFrom = FUpdateCount > 0 ? 0 : -1;
  if (FUpdateCount == 0) InsertItemsWnd(0);
}

void TListView::InsertColumnWnd(int32_t Index) {
  HWND H = WindowHandle();
  if (!H) return;
  const TListColumn& C = FColumns[static_cast<size_t>(Index)];
  LVCOLUMNA Col{};
  Col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  Col.fmt = ColumnFormat(C.Alignment);
  Col.cx = C.Width;
  Col.pszText = const_cast<char*>(C.Caption.c_str());
  // Ties the column to the sub-item number that display requests will carry: column 0 asks for
  // Caption, column 1 for SubItems[0].
  Col.iSubItem = Index;
  SendMessageA(H, LVM_INSERTCOLUMNA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&Col));
}

void TListView::AddColumn(const Str& Caption, int32_t Width, TAlignment Alignment) {
  FColumns.push_back({Caption, Width, Alignment});
  InsertColumnWnd(ColumnCount() - 1);
}

void TListView::SetColumn(int32_t Index, const Str& Caption, int32_t Width, TAlignment Alignment) {
  if (Index < 0 || Index >= ColumnCount()) return;
  FColumns[static_cast<size_t>(Index)] = {Caption, Width, Alignment};
  HWND H = WindowHandle();
  if (!H) return;
  LVCOLUMNA Col{};
  Col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  // The first column keeps its left alignment in the common control.
  Col.fmt = Index == 0 ? LVCFMT_LEFT : ColumnFormat(Alignment);
  Col.cx = Width;
  Col.pszText = const_cast<char*>(FColumns[static_cast<size_t>(Index)].Caption.c_str());
  SendMessageA(H, LVM_SETCOLUMNA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&Col));
}

int32_t TListView::ColumnWidth(int32_t Index) {
  if (Index < 0 || Index >= ColumnCount()) return 0;
  // The user can drag a column wider in the window, and that is not written back to FColumns, so
  // the window is asked while there is one.
  if (HWND H = WindowHandle())
    return static_cast<int32_t>(SendMessageA(H, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Index), 0));
  return FColumns[static_cast<size_t>(Index)].Width;
}

TListItem* TListView::Item(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

TListItem* TListView::Add() {
  auto Owned = std::make_unique<TListItem>();
  TListItem* I = Owned.get();
  I->FOwner = this;
  I->FIndex = Count();
  FItems.push_back(std::move(Owned));
  if (!WindowHandle()) return I;
  if (FUpdateCount > 0) {
    // Only the first addition of an update is noted. With 3 items in the window, adding three more
    // leaves this at 3, and EndUpdate sends the count 6 once.
    if (FPendingFrom < 0) FPendingFrom = I->FIndex;
  } else {
    InsertItemsWnd(I->FIndex);
  }
  return I;
}

// Tells the window the total count, not the number added, then pushes the states of items from
// First on. Unselected, unfocused items are skipped because that is how new places start out.
void TListView::InsertItemsWnd(int32_t First) {
  HWND H = WindowHandle();
  if (!H || First < 0 || First >= Count()) return;
  // The fields already hold these states, so the notifications they cause are no news to OnChange.
  TCountRaise Raise(FSettingState);
  SendMessageA(H, LVM_SETITEMCOUNT, static_cast<WPARAM>(Count()), LVSICF_NOSCROLL);
  LVITEMA It{};
  for (int32_t I = First; I < Count(); ++I) {
    const TListItem* Item = FItems[static_cast<size_t>(I)].get();
    if (!Item->FSelected && !Item->FFocused) continue;
    It.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    It.state = (Item->FSelected ? LVIS_SELECTED : 0) | (Item->FFocused ? LVIS_FOCUSED : 0);
    SendMessageA(H, LVM_SETITEMSTATE, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&It));
  }
}

void TListView::Clear() {
  if (HWND H = WindowHandle()) {
    // The window is emptied while the items still exist, so a notification it sends meanwhile can
    // still find them.
    TCountRaise Raise(FSettingState);
    SendMessageA(H, LVM_DELETEALLITEMS, 0, 0);
  }
  FItems.clear();
  FSelCount = 0;
  // A pending start from before the clear would be too high: with 5 noted and only 2 items added
  // afterwards, InsertItemsWnd would find 5 beyond the count and send nothing.
  if (FPendingFrom >= 0) FPendingFrom = 0;
}

void TListView::BeginUpdate() {
  if (FUpdateCount++ == 0 && WindowHandle()) SendMessageA(WindowHandle(), WM_SETREDRAW, FALSE, 0);
}

void TListView::EndUpdate() {
  // Calls nest, so only the one that brings the count back to 0 goes on; one without a matching
  // BeginUpdate is ignored.
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  HWND H = WindowHandle();
  if (!H) return;
  if (FPendingFrom >= 0) InsertItemsWnd(FPendingFrom);
  FPendingFrom = -1;
  SendMessageA(H, WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on paints nothing by itself, so the whole window is invalidated.
  InvalidateRect(H, nullptr, TRUE);
}

TListItem* TListView::Selected() const {
  if (FSelCount == 0) return nullptr;
  for (const auto& I : FItems)
    if (I->FSelected) return I.get();
  return nullptr;
}

// Sends the request only; the item's field and FSelCount change when the control's notification
// reaches Notify. Index -1 addresses all items at once.
void TListView::SetStateWnd(int32_t Index, bool Selected) {
  HWND H = WindowHandle();
  if (!H) return;
  LVITEMA It{};
  It.stateMask = LVIS_SELECTED;
  It.state = Selected ? LVIS_SELECTED : 0;
  SendMessageA(H, LVM_SETITEMSTATE, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&It));
}

void TListView::SelectAll() {
  if (!FMultiSelect) return;
  if (WindowHandle()) {
    SetStateWnd(-1, true);
    return;
  }
  for (auto& I : FItems) I->SetSelected(true);
}

void TListView::ClearSelection() {
  if (FSelCount == 0) return;
  if (WindowHandle()) {
    SetStateWnd(-1, false);
    return;
  }
  for (auto& I : FItems) I->SetSelected(false);
}

// FIndex must match the place in FItems, since SetSelected uses it to address the window.
void TListView::Renumber() {
  for (int32_t I = 0; I < Count(); ++I) FItems[static_cast<size_t>(I)]->FIndex = I;
}

void TListView::CustomSort(intptr_t Data) {
  if (!OnCompare || Count() < 2) return;
  // Flags are recorded by place, not by item, because that is what the window still shows after
  // the sort.
  std::vector<char> WasSelected(FItems.size()), WasFocused(FItems.size());
  for (size_t I = 0; I < FItems.size(); ++I) {
    WasSelected[I] = FItems[I]->FSelected;
    WasFocused[I] = FItems[I]->FFocused;
  }
  // A local copy keeps the comparison alive and unchanged even if the handler assigns OnCompare
  // during the sort.
  TLVCompareEvent Compare = OnCompare;
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const std::unique_ptr<TListItem>& A, const std::unique_ptr<TListItem>& B) {
                     // A handler that leaves this at 0 calls the two equal, and the stable sort
                     // then keeps their order.
                     int32_t R = 0;
                     Compare(this, A.get(), B.get(), Data, R);
                     return R < 0;
                   });
  Renumber();
  HWND H = WindowHandle();
  if (!H) return;
  // The window keeps states by place: move them with their items.
  TCountRaise Raise(FSettingState);
  LVITEMA It{};
  for (size_t I = 0; I < FItems.size(); ++I) {
    const TListItem* Item = FItems[I].get();
    // Only places whose flags differ are sent. If the one selected item moves from place 0 to
    // place 2, place 0 is cleared and place 2 set; the rest are left alone.
    if (static_cast<bool>(WasSelected[I]) == Item->FSelected &&
        static_cast<bool>(WasFocused[I]) == Item->FFocused)
      continue;
    It.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    It.state = (Item->FSelected ? LVIS_SELECTED : 0) | (Item->FFocused ? LVIS_FOCUSED : 0);
    SendMessageA(H, LVM_SETITEMSTATE, I, reinterpret_cast<LPARAM>(&It));
  }
  InvalidateRect(H, nullptr, TRUE);
}

RECT TListView::ItemRect(int32_t Index) {
  RECT R{};
  HWND H = WindowHandle();
  if (!H || Index < 0 || Index >= Count()) return R;
  // On the way in, left carries the code of the wanted part; the control overwrites it with the
  // real coordinate. On failure the code would remain, hence the reset below.
  R.left = LVIR_LABEL;
  if (!SendMessageA(H, LVM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&R)))
    R = RECT{};
  return R;
}

void TListView::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  // The setting becomes a window style in CreateParams, so a live window has to be made again;
  // CreateWnd then hands it the columns, count and states kept here. The setters below work the
  // same way.
  if (HandleAllocated()) RecreateWnd();
}

void TListView::SetHideSelection(bool Value) {
  if (FHideSelection == Value) return;
  FHideSelection = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TListView::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TListView::SetShowColumnHeaders(bool Value) {
  if (FShowColumnHeaders == Value) return;
  FShowColumnHeaders = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TListView::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TListView::SetViewStyle(TViewStyle Value) {
  if (FViewStyle == Value) return;
  FViewStyle = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TListView::SetSmallImages(HIMAGELIST Value) {
  FSmallImages = Value;
  if (HWND H = WindowHandle())
    SendMessageA(H, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(Value));
}

void TListView::Change(TListItem* Item) {
  if (OnChange) {
    // The copy keeps the handler's own function alive if it assigns OnChange or destroys the list
    // while running.
    TLVChangeEvent H = OnChange;
    H(this, Item, ctState);
  }
}

void TListView::Notify(NMHDR* Header, LRESULT& Result) {
  switch (Header->code) {
  case LVN_GETDISPINFOA:
  case LVN_GETDISPINFOW: {
    // Both records begin alike; only the text pointer's kind differs.
    auto* D = reinterpret_cast<NMLVDISPINFOA*>(Header);
    TListItem* Item = this->Item(D->item.iItem);
    if (!Item) return;
    if (D->item.mask & LVIF_IMAGE) {
      if (Item->ImageIndex == liImageLater) {
        // Asked once; an answer of "later" again counts as none.
        if (OnGetImageIndex) {
          TLVItemEvent H = OnGetImageIndex;
          H(this, Item);
        }
        if (Item->ImageIndex == liImageLater) Item->ImageIndex = -1;
      }
      D->item.iImage = Item->ImageIndex;
    }
    if ((D->item.mask & LVIF_TEXT) && D->item.pszText && D->item.cchTextMax > 0) {
      const int32_t Sub = D->item.iSubItem;
      // Sub-item 0 is the caption and sub-item n is SubItems[n - 1]. An item with fewer sub-items
      // than there are columns shows empty text in the rest.
      const Str* Text = Sub == 0 ? &Item->Caption
                        : Sub - 1 < static_cast<int32_t>(Item->SubItems.size())
                            ? &Item->SubItems[static_cast<size_t>(Sub - 1)]
                            : nullptr;
      const char* S = Text ? Text->c_str() : "";
      const int32_t Len = Text ? Text->Length() : 0;
      if (Header->code == LVN_GETDISPINFOA) {
        // One place is kept for the closing zero: a caption of 10 characters in a buffer of 8 is
        // cut to 7.
        const int32_t N = std::min(Len, D->item.cchTextMax - 1);
        std::memcpy(D->item.pszText, S, static_cast<size_t>(N));
        D->item.pszText[N] = 0;
      } else {
        auto* W = reinterpret_cast<wchar_t*>(D->item.pszText);
        const int N = MultiByteToWideChar(CP_ACP, 0, S, Len, W, D->item.cchTextMax - 1);
        W[std::max(N, 0)] = 0;
      }
    }
    return;
  }
  case LVN_ITEMCHANGED: {
    const auto* N = reinterpret_cast<const NMLISTVIEW*>(Header);
    if (!(N->uChanged & LVIF_STATE)) return;
    const bool Reported = FSettingState == 0;
    // Returns true only when the selection changed; focus is stored silently. Comparing first
    // keeps FSelCount right when the window merely echoes a state the item already has.
    auto Apply = [&](TListItem* Item, UINT State) {
      const bool Sel = (State & LVIS_SELECTED) != 0;
      Item->FFocused = (State & LVIS_FOCUSED) != 0;
      if (Sel == Item->FSelected) return false;
      Item->FSelected = Sel;
      FSelCount += Sel ? 1 : -1;
      return true;
    };
    if (N->iItem < 0) {
      // A change of every item: read each item's state back.
      std::vector<TListItem*> Changed;
      for (int32_t I = 0; I < Count(); ++I) {
        const UINT S =
            static_cast<UINT>(SendMessageA(WindowHandle(), LVM_GETITEMSTATE, static_cast<WPARAM>(I),
                                           LVIS_SELECTED | LVIS_FOCUSED));
        if (Apply(FItems[static_cast<size_t>(I)].get(), S))
          Changed.push_back(FItems[static_cast<size_t>(I)].get());
      }
      // Fields and FSelCount are settled for all items before the first handler runs, so a handler
      // asking for SelCount gets the final number. Self ends the loop if a handler destroys the
      // list.
      TWeak<TListView> Self(this);
      if (Reported)
        for (TListItem* Item : Changed) {
          if (!Self) return;
          Change(Item);
        }
      return;
    }
    TListItem* Item = this->Item(N->iItem);
    if (Item && Apply(Item, N->uNewState) && Reported) Change(Item);
    return;
  }
  case LVN_ODSTATECHANGED: {
    // A range changed its states (a shift click): read them back.
    const auto* N = reinterpret_cast<const NMLVODSTATECHANGE*>(Header);
    std::vector<TListItem*> Changed;
    // The range is held to the items that exist here, whatever bounds the notification gives.
    for (int32_t I = std::max(N->iFrom, 0); I <= N->iTo && I < Count(); ++I) {
      TListItem* Item = FItems[static_cast<size_t>(I)].get();
      const UINT S = static_cast<UINT>(SendMessageA(
          WindowHandle(), LVM_GETITEMSTATE, static_cast<WPARAM>(I), LVIS_SELECTED | LVIS_FOCUSED));
      Item->FFocused = (S & LVIS_FOCUSED) != 0;
      const bool Sel = (S & LVIS_SELECTED) != 0;
      if (Sel == Item->FSelected) continue;
      Item->FSelected = Sel;
      FSelCount += Sel ? 1 : -1;
      Changed.push_back(Item);
    }
    TWeak<TListView> Self(this);
    if (FSettingState == 0)
      for (TListItem* Item : Changed) {
        if (!Self) return;
        Change(Item);
      }
    return;
  }
  case LVN_ODFINDITEMA:
  // An owner-data control has no texts to search and asks its owner instead; -1 answers that
  // nothing matches, so typing letters does not move to an item.
  case LVN_ODFINDITEMW: Result = -1; return;
  case LVN_COLUMNCLICK:
    if (OnColumnClick) {
      const auto* N = reinterpret_cast<const NMLISTVIEW*>(Header);
      TLVColumnClickEvent H = OnColumnClick;
      H(this, N->iSubItem);
    }
    return;
  case LVN_BEGINLABELEDITA:
  // TRUE refuses the edit.
  case LVN_BEGINLABELEDITW: Result = FReadOnly ? TRUE : FALSE; return;
  default: return;
  }
}

void TListView::WndProc(TMessage& M) {
  if (M.Msg == CN_NOTIFY) {
    // Zero is the answer unless Notify sets another. The base class does not see these
    // notifications.
    M.Result = 0;
    Notify(reinterpret_cast<NMHDR*>(M.LParam), M.Result);
    return;
  }
  TWinControl::WndProc(M);
}
