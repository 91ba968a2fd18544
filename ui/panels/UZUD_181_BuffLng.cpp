/*
 * Free functions hold the logic for both the edit and the memo, which just forward SetLanguage and
 * Change to them and share their state through TLanguageBuffer. For the language on show the
 * caption is the current text; the others live as named blocks in Texts until SetLanguageOf swaps
 * one in. Lock separates program changes from typing, so ChangedLanguages records typed edits, and
 * these decide what StoreLanguageTexts writes. A load therefore has to come before the typing that
 * a store is to pick up. The file-time list's input filter and the strip's painting are
 * independent of this.
 */
#include "ui/panels/UZUD_181_BuffLng.h"

#include <algorithm>

#include "gfx/Dcout.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/UTail.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/panels/UZUD_181_Properties_All.h"

// ---- The language buffer ----

TLanguageBuffer::TLanguageBuffer() {
  InitByteBuf(Texts);
}

TLanguageBuffer::~TLanguageBuffer() {
  ClearBuf(Texts);
}

// An empty code and a literal "XX" share one block, so a text saved for either replaces the
// other's.
Str LanguageBlockName(const Str& Code) {
  return Code.Empty() ? Str("XX") : Code;
}

namespace {

// Codes compare in either case, as the project's language lists do.
constexpr uint32_t kBlockFlags = tfIgnoreCase;

void SaveText(TLanguageBuffer& B, const Str& Code, const Str& Text) {
  TailSetString(B.Texts, LanguageBlockName(Code), Text, kBlockFlags);
}

Str SavedText(const TLanguageBuffer& B, const Str& Code) {
  Str T;
  TailGetString(B.Texts, LanguageBlockName(Code), kBlockFlags, T);
  return T;
}

// The text a control shows, set with the lock raised.
void ShowOwnText(TCustomEdit* C, TLanguageBuffer& B, const Str& Text) {
  ++B.Lock;
  C->SetCaption(Text);
  --B.Lock;
}

// The order matters: the outgoing caption is saved while CurrentLanguage still names it, and the
// new code is set before the caption changes, because a change raised by SetCaption saves under
// CurrentLanguage. Going from "en" showing "Hello" to "de" stores "Hello" under "en", then shows
// the "de" block.
void SetLanguageOf(TCustomEdit* C, TLanguageBuffer& B, const Str& Code) {
  if (B.ShowsCurrent) SaveText(B, B.CurrentLanguage, C->Caption());
  B.CurrentLanguage = Code;
  B.ShowsCurrent = true;
  ShowOwnText(C, B, SavedText(B, Code));
}

// With Lock at 0 the change is the user's: the language is marked, the caption saved and the event
// raised. Under the lock the caption is at most saved, and not even that while ShowsCurrent is
// false.
void OwnChange(TCustomEdit* C, TLanguageBuffer& B) {
  if (!B.Lock) AddListItem(B.ChangedLanguages, LanguageBlockName(B.CurrentLanguage));
  if (!B.Lock || B.ShowsCurrent) SaveText(B, B.CurrentLanguage, C->Caption());
  // Typing after ClearTexts ties the caption to CurrentLanguage again, so the next switch saves
  // it.
  if (!B.Lock) B.ShowsCurrent = true;
  if (!B.Lock && B.ChangeEvent) {
    // The handler runs from a copy, so it may reassign ChangeEvent while it is being called.
    TNotifyEvent E = B.ChangeEvent;
    E(C);
  }
}

Str CodeAt(int32_t Index) {
  Str Code;
  GetLanguageCodeAt(Index, Code);
  return Code;
}

// The control with its buffer, or nulls for kind 0.
struct TBuffered {
  TCustomEdit* Control = nullptr;
  TLanguageBuffer* Buffer = nullptr;
};

// Both pointers refer to the same object, seen through its two bases. A null Control also fails
// both casts and gives nulls.
TBuffered Buffered(TControl* Control) {
  if (auto* E = dynamic_cast<TEdit_BuffLng*>(Control)) return {E, E};
  if (auto* M = dynamic_cast<TMemo_BuffLng*>(Control)) return {M, M};
  return {};
}

} // namespace

// ---- The two controls ----

TEdit_BuffLng::TEdit_BuffLng(TWinControl* AOwner) : TEdit(AOwner) {
  // The owner doubles as the parent, so creating the control also places it.
  SetParent(AOwner);
  SetFlatEditLook(this);
}

void TEdit_BuffLng::SetLanguage(const Str& Code) {
  SetLanguageOf(this, *this, Code);
}

void TEdit_BuffLng::SetLanguageIndex(int32_t Index) {
  SetLanguage(CodeAt(Index));
}

void TEdit_BuffLng::Change() {
  OwnChange(this, *this);
}

TMemo_BuffLng::TMemo_BuffLng(TWinControl* AOwner) : TMemo(AOwner) {
  SetParent(AOwner);
  SetFlatMemoLook(this);
  SetScrollBars(ssVertical);
}

void TMemo_BuffLng::SetLanguage(const Str& Code) {
  SetLanguageOf(this, *this, Code);
}

void TMemo_BuffLng::SetLanguageIndex(int32_t Index) {
  SetLanguage(CodeAt(Index));
}

void TMemo_BuffLng::Change() {
  OwnChange(this, *this);
}

// ---- Kind-dispatching routines ----

int32_t LanguageControlKind(TControl* Control) {
  if (dynamic_cast<TMemo_BuffLng*>(Control)) return 2;
  if (dynamic_cast<TEdit_BuffLng*>(Control)) return 1;
  return 0;
}

// The caption stays as it is; dropping ShowsCurrent keeps it from being saved into the emptied
// buffer by the next language switch.
void ClearTexts(TControl* Control) {
  TBuffered B = Buffered(Control);
  if (!B.Buffer) return;
  ClearBuf(B.Buffer->Texts);
  InitByteBuf(B.Buffer->Texts);
  B.Buffer->ShowsCurrent = false;
}

void ClearChangedLanguages(TControl* Control) {
  if (TBuffered B = Buffered(Control); B.Buffer) ClearStr(B.Buffer->ChangedLanguages);
}

bool WasChanged(TControl* Control, const Str& Code) {
  TBuffered B = Buffered(Control);
  return B.Buffer && HasListItem(B.Buffer->ChangedLanguages, LanguageBlockName(Code));
}

// Does not mark the language as changed, so a store skips this text unless the user had already
// edited that language.
void SetText(TControl* Control, const Str& Code, const Str& Text) {
  TBuffered B = Buffered(Control);
  if (!B.Buffer) return;
  SaveText(*B.Buffer, Code, Text);
  // The language on show shows its new text.
  if (B.Buffer->ShowsCurrent &&
      SameName(LanguageBlockName(Code), LanguageBlockName(B.Buffer->CurrentLanguage)))
    ShowOwnText(B.Control, *B.Buffer, Text);
}

Str GetText(TControl* Control, const Str& Code) {
  TBuffered B = Buffered(Control);
  if (!B.Buffer) return Str();
  // The language on show: what the control shows now.
  if (B.Buffer->ShowsCurrent &&
      SameName(LanguageBlockName(Code), LanguageBlockName(B.Buffer->CurrentLanguage)))
    return B.Control->Caption();
  return SavedText(*B.Buffer, Code);
}

void ShowLanguage(TControl* Control, int32_t Index) {
  TBuffered B = Buffered(Control);
  if (B.Buffer) SetLanguageOf(B.Control, *B.Buffer, CodeAt(Index));
}

// ---- Loading and storing all languages ----

void LoadLanguageTexts(TControl* Control, TTabControl* Tabs, TMainStream_Info& Table, int32_t Row,
                       int32_t Slot) {
  if (!LanguageControlKind(Control) || !Tabs) return;
  // Clearing first also makes the SetText calls below fill blocks without touching the caption,
  // since no language counts as on show until ShowLanguage runs.
  ClearTexts(Control);
  const int32_t Count = Tabs->Tabs().Count();
  for (int32_t I = 0; I < Count; ++I) {
    const Str Code = CodeAt(I);
    Str Text;
    GetRowLinkedText(Table, Slot, Row, Text, Code);
    SetText(Control, Code, Text);
  }
  ShowLanguage(Control, Tabs->TabIndex());
  ClearChangedLanguages(Control);
}

// The change marks are left in place, so a second store without a load in between writes the same
// languages again.
bool StoreLanguageTexts(TControl* Control, TTabControl* Tabs, TMainStream_Info& Table, int32_t View,
                        int32_t Slot) {
  if (!LanguageControlKind(Control) || !Tabs) return true;
  const int32_t Count = Tabs->Tabs().Count();
  for (int32_t I = 0; I < Count; ++I) {
    const Str Code = CodeAt(I);
    if (!WasChanged(Control, Code)) continue;
    // Read once before the scan, so all rows visited get the same text, including what is typed
    // but not yet switched away from.
    const Str Text = GetText(Control, Code);
    ScanSelectedRows(
        Table, View,
        [&](TMFldStream*, TGridSelScanInfo&, int32_t Row) {
          SetRowLinkedText(Table, Slot, Row, Text, Code);
          return true;
        },
        0, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
  }
  return true;
}

// ---- File-time list ----

void TListBoxInt::WndProc(TMessage& M) {
  if (M.Msg == WM_LBUTTONDOWN || M.Msg == WM_KEYDOWN) {
    // The cast below relies on the tag alone, so PropertiesPanelMarker may be set on nothing but a
    // TPropertiesPanel.
    TWinControl* P = Parent();
    while (P && P->Tag != PropertiesPanelMarker) P = P->Parent();
    if (!P) return; // no panel to ask: the message is dropped
    const uint32_t Flags = static_cast<TPropertiesPanel*>(P)->ShowFlags;
    if (Flags & sfSpecialFile) {
      if (M.Msg == WM_LBUTTONDOWN) {
        // The coordinates are signed 16-bit values: 0xFFFF must become -1, not 65535, when the
        // point lies left of or above the list.
        const POINT Pt{static_cast<int16_t>(LOWORD(M.LParam)),
                       static_cast<int16_t>(HIWORD(M.LParam))};
        if (ItemAtPos(Pt, true) == 0) return;
      } else if (M.WParam == VK_SPACE && ItemIndex() == 0) {
        return;
      }
    }
  }
  TListBox::WndProc(M);
}

// ---- Padding strip ----

bool TTabControlPadding::EraseBackground(HDC) {
  // Reports the background as done without drawing, which avoids flicker; PaintTo covers the whole
  // client area itself.
  return true;
}

// For a client 30 high, Upper spans 0 to 19 and Lower 19 to 30; the two lines take rows 19 and 20
// and the fill starts at 21. At a height of 19 or less Lower is empty and no lines are drawn.
void TTabControlPadding::PaintTo(HDC DC, RECT Client) {
  RECT Upper = Client, Lower = Client;
  Upper.bottom = std::min<LONG>(Client.bottom, Client.top + 19);
  Lower.top = Upper.bottom;
  if (Lower.bottom > Lower.top) {
    // Top edge only (0x20: only the drawn edge moves in), so the fill
    // reaches the bottom of the strip.
    FrameRectColor(DC, Lower, 1, 0, 0x000000, 0x22);
    FrameRectColor(DC, Lower, 1, 0, 0xFFFFFF, 0x22);
    FillRectColor(DC, Lower, PaddingColour);
  }
  FillRectColor(DC, Upper, PaddingColour);
}

void TTabControlPadding::Paint() {
  PaintTo(Canvas().Handle, ClientRect());
}
