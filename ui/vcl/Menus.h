// Main and popup menus: trees of TMenuItem objects that build HMENUs (again
// whenever what they show changes), command ids from a free list, short
// cuts with their texts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui/vcl/Controls.h"

using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(WORD Key, TShiftState Shift);
// "Ctrl+S", "Shift+F5", "Del"...; empty for none.
Str ShortCutToText(TShortCut Value);
// The inverse; 0 when the text names no short cut.
TShortCut TextToShortCut(const Str& Text);

class TMenu;
class TForm;

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  Str Caption() const { return FCaption; }
  void SetCaption(const Str& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TShortCut ShortCutKey() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool IsLine() const { return FCaption == "-"; }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMenuItem* Items(int32_t Index) const { return FItems[static_cast<size_t>(Index)]; }
  TMenuItem* Parent() const { return FParentItem; }
  void Add(TMenuItem* Item);
  void Insert(int32_t Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  // Deletes every sub-item.
  void Clear();
  int32_t IndexOf(const TMenuItem* Item) const;
  TMenuItem* Find(const Str& ACaption) const; // captions without "&", either case
  TMenu* GetParentMenu() const;

  // The WM_COMMAND id; reused only after this item is gone.
  uint16_t Command() const { return FCommand; }
  virtual void Click();

  int32_t ImageIndex = -1;
  bool RadioItem = false;
  uint8_t GroupIndex = 0;
  TNotifyEvent OnClick;

private:
  friend class TMenu;
  void Changed();
  Str FCaption;
  bool FChecked = false, FEnabled = true, FVisible = true;
  TShortCut FShortCut = 0;
  uint16_t FCommand = 0;
  TMenuItem* FParentItem = nullptr;
  TMenu* FMenu = nullptr; // set on the root item only
  std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* Items() const { return FItems; }
  // A new HMENU of the visible items (the caller owns it).
  HMENU BuildHandle(bool Popup) const;
  // Clicks the visible, enabled item with that short cut; true when one
  // was found.
  bool IsShortCut(TShortCut Key);
  virtual void ItemsChanged() {}

private:
  TMenuItem* FItems;
};

class TMainMenu : public TMenu {
public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  // Leaves its form without a menu bar.
  ~TMainMenu() override;
  void ItemsChanged() override;
  TForm* Form = nullptr; // set by TForm::SetMenu
};

class TPopupMenu : public TMenu {
public:
  explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
  // Opens the menu at the screen point (through the application's service)
  // and clicks the item chosen.
  void Popup(int32_t X, int32_t Y);
  TComponent* PopupComponent() const { return FPopupComponent.Get(); }
  void SetPopupComponent(TComponent* C) { FPopupComponent = C; }
  bool AutoPopup = true;
  TNotifyEvent OnPopup;

private:
  TWeak<TComponent> FPopupComponent;
};

// Clicks the live item of that command id; false when none has it.
bool DispatchMenuCommand(uint16_t Command);
TMenuItem* FindMenuItemByCommand(uint16_t Command);
// Ids now taken (tests of reuse).
int32_t MenuCommandsInUse();
// A new item for quick building: caption, handler, short cut.
TMenuItem* NewItem(TComponent* Owner, const Str& Caption, TShortCut Key, TNotifyEvent OnClick,
                   const Str& Name = Str());
