// Tab controls and tool bars.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "ui/vcl/Controls.h"
#include "ui/vcl/ImgList.h"

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TDrawTabEvent = std::function<void(TObject* Control, int32_t TabIndex, const RECT& Rect, bool Active)>;

class TTabControl : public TWinControl {
public:
  explicit TTabControl(TComponent* AOwner);
  ~TTabControl() override;
  TStrings& Tabs() { return *FTabs; }
  int32_t TabIndex() const;
  void SetTabIndex(int32_t Value);
  int16_t TabHeight() const { return FTabHeight; }
  void SetTabHeight(int16_t Value);
  int16_t TabWidth() const { return FTabWidth; }
  void SetTabWidth(int16_t Value);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  // Tab I's rectangle in client coordinates (empty without a window); a
  // tab scrolled out to the left has a negative left edge.
  RECT TabRect(int32_t Index);
  RECT DisplayRect();
  void AdjustClientRect(RECT& Rect) override;
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void SaveWindowState() override;
  void WndProc(TMessage& Message) override;
  virtual void Change();
  virtual bool CanChange();
  virtual void DrawTab(int32_t Index, const RECT& Rect, bool Active);

private:
  friend class TTabStrings;
  void ApplyItemSize();
  TStrings* FTabs;
  int32_t FTabIndex = -1;
  int16_t FTabHeight = 0, FTabWidth = 0;
  bool FOwnerDraw = false;
};

enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolBar;

// A button of a tool bar: a plain window of ours placed by the bar.
class TToolButton : public TControl {
public:
  explicit TToolButton(TComponent* AOwner);
  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool Value) override;
  void Click() override;
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  int32_t ImageIndex = -1;
  bool Grouped = false;
  TToolBar* ToolBar() const;
  bool MouseInside() const { return FMouseInside; }

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;

private:
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
};

class TToolBar : public TWinControl {
public:
  explicit TToolBar(TComponent* AOwner);
  int32_t ButtonCount() const;
  TToolButton* Buttons(int32_t Index) const;
  // Lays the visible buttons out left to right, in order.
  void RepositionButtons();
  // The total width of the visible buttons.
  int32_t ButtonsWidth() const;
  Str GetHintAt(int32_t X, int32_t Y) override;
  TImageList* Images = nullptr;
  TImageList* DisabledImages = nullptr;
  int32_t ButtonWidth = 23;
  int32_t ButtonHeight = 22;
  int32_t Indent = 0;
  bool Flat = true;
  bool Wrapable = true;
  bool ShowCaptions = false;
};
