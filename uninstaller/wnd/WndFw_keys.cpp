// Key tables of windows, mnemonics, dialog keys and focus navigation.
#include "fonts/Wndut.h"
#include "uninstaller/wnd/WndFw.h"

namespace {

// Gives MnemonicKeys a plain function to call, as VkKeyScanA itself has the WINAPI calling
// convention. The result depends on the current keyboard layout.
int16_t SystemVkKeyScan(char Ch) {
  return VkKeyScanA(Ch);
}

// Entry types of the framework's own key-table entries.
constexpr intptr_t ktTab = 9;
// These numbers share one range with the arrow entries 12 to 15 of SetNavGroup, so a new type must
// avoid both.
constexpr intptr_t ktCancel = 10;
constexpr intptr_t ktDefault = 11;

} // namespace

// Flag 1 selects OwnKeys instead of CommandKeys. Flag 2 passes null keys, the same form SetTabStop
// uses to switch its entry off.
void TWnd::UpdateKeys(const intptr_t Pair[2], const uint32_t* Keys, uint32_t Flags) {
  KeyTableUpdate((Flags & 1) ? OwnKeys : CommandKeys, Pair, (Flags & 2) ? nullptr : Keys);
}

void TWnd::SetTabStop(bool On) {
  TabStop = On;
  const intptr_t pair[2] = {ktTab, 0};
  UpdateKeys(pair, On ? KeysTab : nullptr, 0);
}

void TWnd::SetNavGroup(int32_t Group) {
  NavGroup = Group;
  const struct {
    intptr_t Type;
    const uint32_t* Keys;
  } arrows[] = {{12, KeysLeft}, {13, KeysRight}, {14, KeysUp}, {15, KeysDown}};
  for (const auto& a : arrows) {
    const intptr_t pair[2] = {a.Type, 0};
    UpdateKeys(pair, Group ? a.Keys : nullptr, 0);
  }
}

void TWnd::RegisterKeys(uint32_t Flags, const uint32_t* Keys) {
  // Bit 31 marks an entry that belongs to a window, and the second word says which one.
  // TWnd_Main::DialogKey uses both to send the key back to that window.
  const intptr_t pair[2] = {static_cast<intptr_t>(Flags | 0x80000000u),
                            reinterpret_cast<intptr_t>(Handle)};
  SendToTop(WNDM_SETKEYS, reinterpret_cast<WPARAM>(pair), reinterpret_cast<LPARAM>(Keys));
}

void TWnd::RegisterMnemonic(const Str& Text) {
  RegisterMnemonicFlags(0, Text);
}

void TWnd::RegisterMnemonicFlags(uint32_t Flags, const Str& Text) {
  const auto shift = static_cast<uint32_t>(SendToTop(WNDM_MNEMONICSHIFT, 0, 0));
  TKeyList keys;
  if (MnemonicKeys(Text.c_str(), shift, SystemVkKeyScan, keys))
    RegisterKeys(Flags, keys.data());
  else
    RegisterKeys(Flags, nullptr); // a caption without one drops the old mnemonic
}

void TWnd::RemoveMnemonic() {
  RegisterKeys(0, nullptr);
}

void TWnd::AddShortcut(const uint32_t* Keys) {
  // Bit 30 gives the shortcut a different pair from the mnemonic's, so one window can hold both
  // and RemoveMnemonic does not name the shortcut.
  RegisterKeys(0x40000000, Keys);
}

// Offers each matching entry in turn to DialogKey until one returns 0, meaning consumed. Each
// search resumes after the last entry tried. A consumed key skips translation and is cleared from
// the key set.
void TWnd::MatchCommandKeys(bool& NotConsumed) {
  NotConsumed = true;
  intptr_t after[2] = {0, 0};
  bool haveAfter = false;
  for (;;) {
    const intptr_t* entry = KeyTableMatch(Context->Keys, CommandKeys, haveAfter ? after : nullptr);
    if (!entry) break;
    // The entry is copied: the dialog key may change the table.
    after[0] = entry[0];
    after[1] = entry[1];
    haveAfter = true;
    if (DialogKey(after) == 0) {
      NotConsumed = false;
      break;
    }
  }
  Context->SkipTranslate = !NotConsumed;
  if (!NotConsumed) KeySetClear(Context->Keys);
}

intptr_t TWnd::DialogKey(const intptr_t* Entry) {
  switch (Entry[0]) {
  case ktTab: SendToTop(WNDM_FOCUSNEXT, reinterpret_cast<WPARAM>(Handle), 0); return 0;
  case 12:
  case 14: SendToTop(WNDM_FOCUSPREV, reinterpret_cast<WPARAM>(Handle), NavGroup); return 0;
  case 13:
  case 15: SendToTop(WNDM_FOCUSNEXT, reinterpret_cast<WPARAM>(Handle), NavGroup); return 0;
  default: break;
  }
  // The handler's true means "not handled" and lets the search go on to the next match.
  if (OnDialogKey) return OnDialogKey(*this, Entry) ? 1 : 0;
  return 1;
}

// Going forwards, the first candidate is kept until Current is met, which re-arms Take for the
// next one. With A, B, C and Current B the result is C; with Current C it stays A, which wraps
// round. Backwards, the latest candidate before Current wins; if Current comes first, the last of
// all wins.
void TWnd::FocusCandidate(TFocusSearch& Search) {
  const bool takesPart = Search.Group ? Search.Group == NavGroup : TabStop;
  if (!takesPart) return;
  if (!Search.Backwards) {
    if (Handle == Search.Current) {
      Search.Take = 1;
    } else if (Search.Take) {
      Search.Result = Handle;
      Search.Take = 0;
    }
  } else {
    if (Handle == Search.Current) {
      if (Search.Result) Search.Take = 0;
    } else if (Search.Take) {
      Search.Result = Handle;
    }
  }
}

// Does nothing unless this very window has the focus. It runs when the window is disabled or
// hidden, so the top-level window hears that the focus must go elsewhere.
void TWnd::FocusLeaves() {
  if (!Handle || Detached || GetFocus() != Handle) return;
  SendToTop(WNDM_FOCUSRELEASED, reinterpret_cast<WPARAM>(Handle), 0);
  SendToTop(WNDM_FOCUSLEAVING, reinterpret_cast<WPARAM>(Handle), NavGroup);
}

void TWnd::EnabledChanged() {
  if (!Enabled) FocusLeaves();
}

// ---- Top-level window side ----

void TWnd_Main::MoveFocus(HWND Current, int32_t Group, bool Backwards) {
  if (!Handle) return;
  // Take starts at 1, so with no Current the first suitable window is chosen; RestoreFocus relies
  // on this.
  TFocusSearch search{1, static_cast<uint8_t>(Backwards ? 1 : 0), Current, nullptr, Group};
  BroadcastToWindows(Handle, nullptr, WNDM_FOCUSCANDIDATE, 0, reinterpret_cast<LPARAM>(&search),
                     wwVisible | wwEnabled, 0);
  if (search.Result) ::SetFocus(search.Result);
}

void TWnd_Main::RestoreFocus() {
  // The remembered window may have been destroyed since, hence the IsWindow test before it is
  // used.
  if (FocusMemory && IsWindow(FocusMemory)) {
    if (GetFocus() != FocusMemory) ::SetFocus(FocusMemory);
    return;
  }
  MoveFocus(nullptr, 0, false);
}

intptr_t TWnd_Main::DialogKey(const intptr_t* Entry) {
  if (Entry[0] & 0x80000000) {
    HWND target = reinterpret_cast<HWND>(Entry[1]);
    // An entry whose window is gone counts as not consumed, so MatchCommandKeys tries the next
    // match.
    if (!IsWindow(target)) return 1;
    return SendMessageA(target, WNDM_ACCELERATE, static_cast<WPARAM>(Entry[0] & 0x3FFFFFFF), 0);
  }
  switch (Entry[0]) {
  case ktCancel: CloseWithResult(0); return 0;
  case ktDefault: CloseWithResult(1); return 0;
  default: return TWnd_Ctrl::DialogKey(Entry);
  }
}

int32_t TWnd_Main::MnemonicShift() {
  return kmAlt;
}
