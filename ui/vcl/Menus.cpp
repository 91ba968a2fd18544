#include "ui/vcl/Menus.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "text/Strut.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"

namespace {

// Command ids: 100 up to below the system commands; an id returns to the
// free list only when its item is deleted.
constexpr uint16_t FirstCommand = 100, LastCommand = 0xEFFF;
std::unordered_map<uint16_t, TMenuItem*> Commands;
std::vector<uint16_t> FreeCommands;
uint16_t NextCommand = FirstCommand;

uint16_t TakeCommand(TMenuItem* Item) {
  uint16_t Id = 0;
  if (!FreeCommands.empty()) {
    Id = FreeCommands.back();
    FreeCommands.pop_back();
  } else if (NextCommand <= LastCommand) {
    Id = NextCommand++;
  }
  if (Id) Commands[Id] = Item;
  return Id;
}

void GiveCommand(uint16_t Id) {
  if (!Id) return;
  Commands.erase(Id);
  FreeCommands.insert(FreeCommands.begin(), Id); // oldest freed first: reuse as late as possible
}

struct TKeyName {
  WORD Key;
  const char* Name;
};
const TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},    {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},  {VK_UP, "Up"},      {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

Str StripAmpersands(const Str& S) {
  std::string R;
  for (char C : S.View())
    if (C != '&') R += C;
  return Str(R.c_str());
}

} // namespace

// ---- Short cuts ----

TShortCut ShortCut(WORD Key, TShiftState Shift) {
  if (Key & 0xFF00) return 0;
  TShortCut R = Key;
  if (Shift & ssShift) R |= scShift;
  if (Shift & ssCtrl) R |= scCtrl;
  if (Shift & ssAlt) R |= scAlt;
  return R;
}

static Str KeyText(WORD Key) {
  for (const TKeyName& K : KeyNames)
    if (K.Key == Key) return Str(K.Name);
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) {
    char B[2] = {static_cast<char>(Key), 0};
    return Str(B);
  }
  if (Key >= VK_F1 && Key <= VK_F24) {
    char B[8];
    std::snprintf(B, sizeof B, "F%d", Key - VK_F1 + 1);
    return Str(B);
  }
  return Str();
}

Str ShortCutToText(TShortCut Value) {
  Str Name = KeyText(Value & 0xFF);
  if (Name.Empty()) return Str();
  Str R;
  if (Value & scShift) R += "Shift+";
  if (Value & scCtrl) R += "Ctrl+";
  if (Value & scAlt) R += "Alt+";
  R += Name;
  return R;
}

TShortCut TextToShortCut(const Str& Text) {
  std::string_view V = Text.View();
  TShortCut Mods = 0;
  for (;;) {
    if (V.size() > 6 && SameTextAscii(V.substr(0, 6), "Shift+")) {
      Mods |= scShift;
      V.remove_prefix(6);
    } else if (V.size() > 5 && SameTextAscii(V.substr(0, 5), "Ctrl+")) {
      Mods |= scCtrl;
      V.remove_prefix(5);
    } else if (V.size() > 4 && SameTextAscii(V.substr(0, 4), "Alt+")) {
      Mods |= scAlt;
      V.remove_prefix(4);
    } else {
      break;
    }
  }
  for (WORD K = 1; K < 0x100; ++K) {
    Str N = KeyText(K);
    if (!N.Empty() && SameTextAscii(N.View(), V)) return static_cast<TShortCut>(Mods | K);
  }
  return 0;
}

// ---- Menu bar items ----

namespace {

// The text and MF_ state an item is built with.
Str ItemText(const TMenuItem* Item) {
  Str Text = Item->Caption();
  const Str Key = ShortCutToText(Item->ShortCutKey());
  if (!Key.Empty()) {
    Text += "\t";
    Text += Key;
  }
  return Text;
}

UINT ItemState(const TMenuItem* Item) {
  UINT Flags = 0;
  if (Item->Checked()) Flags |= MF_CHECKED;
  if (!Item->Enabled()) Flags |= MF_GRAYED;
  return Flags;
}

void AppendItems(HMENU Menu, const TMenuItem* Parent);

// Puts Item (with its sub-items) into Menu at Pos (-1: at the end); the
// one way every menu item is built.
bool InsertItem(HMENU Menu, int32_t Pos, const TMenuItem* Item) {
  const UINT At = static_cast<UINT>(Pos);
  if (Item->IsLine()) return InsertMenuA(Menu, At, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  const Str Text = ItemText(Item);
  const UINT Flags = MF_BYPOSITION | MF_STRING | ItemState(Item);
  if (Item->Count() == 0) return InsertMenuA(Menu, At, Flags, Item->Command(), Text.c_str());
  HMENU Sub = CreatePopupMenu();
  AppendItems(Sub, Item);
  if (InsertMenuA(Menu, At, Flags | MF_POPUP, reinterpret_cast<UINT_PTR>(Sub), Text.c_str()))
    return true;
  DestroyMenu(Sub);
  return false;
}

// Brings an item's caption, state and short cut, or its being shown or
// hidden (Shown), into its form's menu bar where it stands, instead of
// building and attaching the bar again (which makes the system lay out
// the window's frame anew each time). False when the bar must be built
// again.
bool UpdateInPlace(const TMenuItem* Item, bool Shown = false) {
  auto* Menu = dynamic_cast<TMainMenu*>(Item->GetParentMenu());
  if (!Menu) return false;
  TForm* Form = Menu->Form;
  // Without a form or its window nothing is built yet.
  if (!Form || !Form->HandleAllocated()) return true;
  HMENU M = GetMenu(Form->WindowHandle());
  if (!M) return false;
  const HMENU Bar = M;
  std::vector<const TMenuItem*> Path;
  for (const TMenuItem* I = Item; I->Parent(); I = I->Parent()) Path.push_back(I);
  if (Path.empty() || Path.back()->Parent() != Menu->Items()) return false;
  // The item's position among the shown items of each level, from the bar
  // down.
  for (size_t K = Path.size(); K-- > 0;) {
    const TMenuItem* I = Path[K];
    // A hidden item, or one inside a hidden one, is not in the bar (the
    // item shown or hidden itself is, or was).
    if (!I->Visible() && !(K == 0 && Shown)) return true;
    const TMenuItem* P = I->Parent();
    int32_t Pos = 0;
    for (int32_t J = 0; J < P->Count() && P->Items(J) != I; ++J)
      if (P->Items(J)->Visible()) ++Pos;
    if (K == 0 && Shown) {
      // Out of its menu (with its sub-menu), or into it where it stands.
      if (I->Visible() ? !InsertItem(M, Pos, I) : !DeleteMenu(M, static_cast<UINT>(Pos), MF_BYPOSITION))
        return false;
      if (M == Bar) DrawMenuBar(Form->WindowHandle());
      return true;
    }
    const HMENU Sub = GetSubMenu(M, Pos);
    if (K > 0) {
      if (!Sub) return false;
      M = Sub;
      continue;
    }
    // A line, or an item that gained or lost its sub-items, is built anew.
    if (I->IsLine() || (Sub != nullptr) != (I->Count() > 0)) return false;
    const Str Text = ItemText(I);
    MENUITEMINFOA Info{};
    Info.cbSize = sizeof Info;
    Info.fMask = MIIM_STRING | MIIM_STATE;
    Info.dwTypeData = const_cast<char*>(Text.c_str());
    Info.fState = ItemState(I);
    if (!SetMenuItemInfoA(M, static_cast<UINT>(Pos), TRUE, &Info)) return false;
    if (M == Bar) DrawMenuBar(Form->WindowHandle());
    return true;
  }
  return false;
}

} // namespace

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
  FCommand = TakeCommand(this);
}

TMenuItem::~TMenuItem() {
  // Sub-items go with their parent item.
  while (!FItems.empty()) {
    TMenuItem* I = FItems.back();
    FItems.pop_back();
    I->FParentItem = nullptr;
    if (!I->Destroying()) FreeComponent(I);
  }
  if (FParentItem) {
    auto& L = FParentItem->FItems;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    FParentItem->Changed();
  }
  GiveCommand(FCommand);
}

void TMenuItem::SetCaption(const Str& Value) {
  if (FCaption == Value) return;
  // A line and a text item are built differently.
  const bool WasLine = IsLine();
  FCaption = Value;
  if (WasLine != IsLine() || !UpdateInPlace(this)) Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  if (!UpdateInPlace(this)) Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (!UpdateInPlace(this)) Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  if (!UpdateInPlace(this, true)) Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (FShortCut == Value) return;
  FShortCut = Value;
  if (!UpdateInPlace(this)) Changed();
}

void TMenuItem::Add(TMenuItem* Item) {
  Insert(Count(), Item);
}

void TMenuItem::Insert(int32_t Index, TMenuItem* Item) {
  if (!Item || Item == this) return;
  if (Item->FParentItem) Item->FParentItem->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParentItem = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  if (It == FItems.end()) return;
  FItems.erase(It);
  Item->FParentItem = nullptr;
  Changed();
}

void TMenuItem::Clear() {
  while (!FItems.empty()) FreeComponent(FItems.back());
}

int32_t TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int32_t>(It - FItems.begin());
}

TMenuItem* TMenuItem::Find(const Str& ACaption) const {
  const Str Want = StripAmpersands(ACaption);
  for (TMenuItem* I : FItems)
    if (SameTextAscii(StripAmpersands(I->FCaption).View(), Want.View())) return I;
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* I = this;
  while (I->FParentItem) I = I->FParentItem;
  return I->FMenu;
}

void TMenuItem::Changed() {
  if (TMenu* M = GetParentMenu()) M->ItemsChanged();
}

void TMenuItem::Click() {
  if (OnClick) {
    TNotifyEvent H = OnClick;
    H(this);
  }
}

TMenuItem* NewItem(TComponent* Owner, const Str& Caption, TShortCut Key, TNotifyEvent OnClick,
                   const Str& Name) {
  auto* I = new TMenuItem(Owner);
  I->SetCaption(Caption);
  I->SetShortCut(Key);
  I->OnClick = std::move(OnClick);
  I->Name = Name;
  return I;
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
  FItems = new TMenuItem(nullptr);
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  FItems->FMenu = nullptr;
  FreeComponent(FItems);
}

namespace {

void AppendItems(HMENU Menu, const TMenuItem* Parent) {
  // Position -1: each after the last.
  for (int32_t I = 0; I < Parent->Count(); ++I)
    if (Parent->Items(I)->Visible()) InsertItem(Menu, -1, Parent->Items(I));
}

bool FindShortCut(TMenuItem* Parent, TShortCut Key) {
  for (int32_t I = 0; I < Parent->Count(); ++I) {
    TMenuItem* Item = Parent->Items(I);
    if (!Item->Visible() || !Item->Enabled()) continue;
    if (Item->Count() > 0) {
      if (FindShortCut(Item, Key)) return true;
    } else if (Item->ShortCutKey() == Key) {
      Item->Click();
      return true;
    }
  }
  return false;
}

} // namespace

HMENU TMenu::BuildHandle(bool Popup) const {
  HMENU M = Popup ? CreatePopupMenu() : CreateMenu();
  AppendItems(M, FItems);
  return M;
}

bool TMenu::IsShortCut(TShortCut Key) {
  if (!Key || !(Key & 0xFF)) return false;
  return FindShortCut(FItems, Key);
}

TMainMenu::~TMainMenu() {
  if (Form) Form->SetMenu(nullptr);
}

void TMainMenu::ItemsChanged() {
  if (Form) Form->MenuChanged();
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OnPopup) {
    TNotifyEvent H = OnPopup;
    H(this);
  }
  TWeak<TPopupMenu> Self(this);
  HWND Owner = nullptr;
  if (auto* C = dynamic_cast<TControl*>(FPopupComponent.Get())) Owner = C->WindowHandle();
  if (!Owner && Application) Owner = Application->UtilityWindow();
  HMENU H = BuildHandle(true);
  const int32_t Command =
      Application ? Application->UiService().TrackPopup(*this, H, X, Y, Owner) : 0;
  DestroyMenu(H);
  if (Self && Command > 0) DispatchMenuCommand(static_cast<uint16_t>(Command));
}

bool DispatchMenuCommand(uint16_t Command) {
  TMenuItem* Item = FindMenuItemByCommand(Command);
  if (!Item) return false;
  Item->Click();
  return true;
}

TMenuItem* FindMenuItemByCommand(uint16_t Command) {
  auto It = Commands.find(Command);
  return It == Commands.end() ? nullptr : It->second;
}

int32_t MenuCommandsInUse() {
  return static_cast<int32_t>(Commands.size());
}
