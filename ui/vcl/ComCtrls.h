// Tab controls, tool bars and header controls.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <vector>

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

// A button of a tool bar, placed and drawn by the bar (no window of its
// own); the bar's background shows behind it.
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
  // Paints the background of the bar, behind its buttons too (Control is
  // the bar; Rect its client area); null: the bar's colour.
  std::function<void(HDC DC, const RECT& Rect, TControl* Control)> BackgroundPainter;

protected:
  bool EraseBackground(HDC DC) override;
};

// ---- Header control ----

enum THeaderSectionStyle : uint8_t { hsText, hsOwnerDraw };

class THeaderControl;

// One section of a header control; its fields reach the window at once.
class THeaderSection {
public:
  Str Text() const { return FText; }
  void SetText(const Str& Value);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  THeaderSectionStyle Style() const { return FStyle; }
  void SetStyle(THeaderSectionStyle Value);
  // A section that does not allow clicks neither looks pressed nor fires
  // OnSectionClick; its divider can still be dragged.
  bool AllowClick = true;
  int32_t Index() const;
  // Client x of the section's edges (sections lie side by side).
  int32_t Left() const;
  int32_t Right() const { return Left() + FWidth; }
  THeaderControl* HeaderControl() const { return FHeader; }

private:
  friend class THeaderControl;
  friend class THeaderSections;
  explicit THeaderSection(THeaderControl* Header) : FHeader(Header) {}
  void Update();
  THeaderControl* FHeader;
  Str FText;
  int32_t FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  THeaderSectionStyle FStyle = hsText;
};

// The sections of a header control, owned by it.
class THeaderSections {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  THeaderSection* Items(int32_t Index) const; // null outside the list
  THeaderSection* operator[](int32_t Index) const { return Items(Index); }
  THeaderSection* Add();
  THeaderSection* Insert(int32_t Index);
  void Delete(int32_t Index);
  void Clear();

private:
  friend class THeaderControl;
  friend class THeaderSection;
  explicit THeaderSections(THeaderControl* Header) : FHeader(Header) {}
  THeaderControl* FHeader;
  std::vector<std::unique_ptr<THeaderSection>> FItems;
};

using TSectionNotifyEvent =
    std::function<void(THeaderControl* HeaderControl, THeaderSection* Section)>;
using TDrawSectionEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section,
                                             const RECT& Rect, bool Pressed)>;

// A header control over the common control. OnSectionResize fires while
// the user drags a divider (each width the drag passes through), never for
// a width set by code; OnSectionClick when a clickable section was clicked.
// Owner-drawn sections are painted by OnDrawSection on the canvas.
class THeaderControl : public TWinControl {
public:
  explicit THeaderControl(TComponent* AOwner);
  ~THeaderControl() override;
  THeaderSections& Sections() { return FSections; }
  // The section under client x, or null.
  THeaderSection* SectionAt(int32_t X) const;
  TSectionNotifyEvent OnSectionResize;
  TSectionNotifyEvent OnSectionClick;
  TDrawSectionEvent OnDrawSection;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  virtual void SectionResize(THeaderSection* Section);
  virtual void SectionClick(THeaderSection* Section);
  virtual void DrawSection(THeaderSection* Section, const RECT& Rect, bool Pressed);

private:
  friend class THeaderSection;
  friend class THeaderSections;
  void InsertItem(int32_t Index);
  THeaderSections FSections;
};
