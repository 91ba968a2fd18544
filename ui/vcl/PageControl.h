// A tab control whose pages are panels: each sheet has its caption on a
// tab, and a sheet can be taken off the tab row (TabVisible) without being
// freed, so that a dialog shows only the pages a command needs.
#pragma once

#include <vector>

#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"

class TPageControl;

class TTabSheet : public TCustomPanel {
public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* Value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  void SetCaption(const Str& Value) override;
  Str Caption() const override { return FSheetCaption; }

private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  Str FSheetCaption;
};

class TPageControl : public TTabControl {
public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }
  TTabSheet* Pages(int32_t Index) const;
  TTabSheet* ActivePage() const { return FActive; }
  // A sheet whose tab is hidden cannot be made active.
  void SetActivePage(TTabSheet* Page);
  int32_t ActivePageIndex() const;
  void SetActivePageIndex(int32_t Index);
  // The tab of a sheet (-1 when hidden or not ours).
  int32_t TabOfPage(TTabSheet* Page) const;

protected:
  void Change() override;

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void UpdateTabs();
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActive = nullptr;
  bool FUpdating = false;
};

// Inverts a line of Width pixels from (X1, Y1) to (X2, Y2) (horizontal or
// vertical) on the parent's window, over its children; drawing it twice
// restores the pixels. A splitter's drag shows where it will land this way.
void InvertDragLine(TWinControl* Parent, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                    int32_t Width);
