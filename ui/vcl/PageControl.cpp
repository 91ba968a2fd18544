/*
 * Keeps a row of tabs in step with a list of sheets, of which the active one is shown. Sheets join
 * and leave through SetPageControl; this, like a new caption or tab visibility, ends in
 * UpdateTabs, which rebuilds the row and picks another active sheet if needed. SetActivePage
 * carries a choice from the program to the row, and Change carries the user's choice back to the
 * sheets; FUpdating keeps the first from setting off the second. Page indexes count hidden tabs,
 * tab numbers do not.
 */
#include "ui/vcl/PageControl.h"

#include <algorithm>
#include <cstdlib>

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomPanel(AOwner) {
  ShowCaption = false;
  SetBevelOuter(bvNone);
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  if (Value == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  FPageControl = nullptr;
  if (!Value) return;
  SetParent(Value);
  SetAlign(alClient);
  // Set before InsertPage, which may activate the sheet: SetActivePage refuses one that does not
  // point back to this control.
  FPageControl = Value;
  Value->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetCaption(const Str& Value) {
  FSheetCaption = Value;
  if (FPageControl) FPageControl->UpdateTabs();
}

TPageControl::TPageControl(TComponent* AOwner) : TTabControl(AOwner) {}

TPageControl::~TPageControl() {
  // A sheet destroyed later must not call RemovePage on a control that is gone.
  for (TTabSheet* P : FPages) P->FPageControl = nullptr;
}

TTabSheet* TPageControl::Pages(int32_t Index) const {
  return Index >= 0 && Index < PageCount() ? FPages[static_cast<size_t>(Index)] : nullptr;
}

int32_t TPageControl::ActivePageIndex() const {
  const auto It = std::find(FPages.begin(), FPages.end(), FActive);
  return It == FPages.end() ? -1 : static_cast<int32_t>(It - FPages.begin());
}

void TPageControl::SetActivePageIndex(int32_t Index) {
  SetActivePage(Pages(Index));
}

// With sheets A, B (tab hidden) and C, C has page index 2 but tab 1, and B gives -1.
int32_t TPageControl::TabOfPage(TTabSheet* Page) const {
  int32_t Tab = 0;
  for (TTabSheet* P : FPages) {
    if (!P->FTabVisible) continue;
    if (P == Page) return Tab;
    ++Tab;
  }
  return -1;
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  // Null passes: it hides the active sheet and leaves no tab selected.
  if (Page && (Page->FPageControl != this || !Page->FTabVisible)) return;
  if (FActive && FActive != Page) FActive->SetVisible(false);
  FActive = Page;
  if (Page) {
    Page->SetVisible(true);
    Page->BringToFront();
  }
  FUpdating = true;
  SetTabIndex(TabOfPage(Page));
  FUpdating = false;
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  UpdateTabs();
  if (!FActive && Page->FTabVisible) SetActivePage(Page);
}

void TPageControl::RemovePage(TTabSheet* Page) {
  FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
  // Cleared first, so that UpdateTabs activates the first sheet with a visible tab and leaves the
  // departing one alone.
  if (FActive == Page) FActive = nullptr;
  UpdateTabs();
}

void TPageControl::UpdateTabs() {
  FUpdating = true;
  Tabs().Clear();
  for (TTabSheet* P : FPages)
    if (P->FTabVisible) Tabs().Add(P->FSheetCaption);
  FUpdating = false;
  // The active sheet whose tab went away gives its place to the next shown.
  if (FActive && !FActive->FTabVisible) {
    TTabSheet* Next = nullptr;
    const int32_t From = ActivePageIndex();
    for (int32_t I = 1; I <= PageCount() && !Next; ++I) {
      // The search wraps round: from page 2 of 3 it tries 0, then 1, then 2 itself, whose tab is
      // hidden.
      TTabSheet* P = FPages[static_cast<size_t>((From + I) % PageCount())];
      if (P->FTabVisible) Next = P;
    }
    FActive->SetVisible(false);
    FActive = nullptr;
    if (Next) SetActivePage(Next);
    return;
  }
  if (!FActive) {
    for (TTabSheet* P : FPages)
      if (P->FTabVisible) {
        SetActivePage(P);
        return;
      }
  }
  FUpdating = true;
  SetTabIndex(TabOfPage(FActive));
  FUpdating = false;
}

void TPageControl::Change() {
  if (!FUpdating) {
    const int32_t Tab = TabIndex();
    int32_t I = 0;
    for (TTabSheet* P : FPages) {
      if (!P->FTabVisible) continue;
      if (I++ == Tab) {
        if (P != FActive) {
          if (FActive) FActive->SetVisible(false);
          FActive = P;
          P->SetVisible(true);
          P->BringToFront();
        }
        break;
      }
    }
  }
  TTabControl::Change();
}

void InvertDragLine(TWinControl* Parent, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                    int32_t Width) {
  if (!Parent || !Parent->HandleAllocated()) return;
  HWND H = Parent->Handle();
  // Over the children: the line crosses the panes it divides.
  HDC DC = GetDCEx(H, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!DC) DC = GetDC(H);
  if (!DC) return;
  if (Width < 1) Width = 1;
  const int32_t L = std::min(X1, X2), T = std::min(Y1, Y2);
  // A vertical line from (10, 0) to (10, 50) with Width 3 becomes a rectangle 3 wide and 50 high.
  const int32_t W = X1 == X2 ? Width : std::abs(X2 - X1);
  const int32_t Ht = Y1 == Y2 ? Width : std::abs(Y2 - Y1);
  PatBlt(DC, L, T, W, Ht, DSTINVERT);
  ReleaseDC(H, DC);
}
