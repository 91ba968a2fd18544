// Edits and memos that keep one text per project language, bound to a
// language tab strip: a tab switch shows that language's text and keeps the
// edits of the others; Apply writes only the languages that were changed.
// Also the file-time list box and the strip beside the install-mode tabs.
#pragma once

#include <cstdint>

#include "text/Memory.h"
#include "text/strings.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"

struct TMainStream_Info;

// What both per-language controls add to their base.
struct TLanguageBuffer {
  TLanguageBuffer();
  ~TLanguageBuffer();
  TLanguageBuffer(const TLanguageBuffer&) = delete;
  TLanguageBuffer& operator=(const TLanguageBuffer&) = delete;
  // One named block per language: the code ("XX" for an empty one), the
  // text as its data.
  TMemBufInfo Texts;
  Str CurrentLanguage;
  // The block names the user changed since the last load, ";"-separated.
  Str ChangedLanguages;
  // The owning panel's handler, called after a change made by the user.
  TNotifyEvent ChangeEvent;
  // Raised while the control sets its own text.
  int32_t Lock = 0;
  // False after the texts were cleared: the text on show belongs to no
  // language of the new texts and must not be saved under one.
  bool ShowsCurrent = false;
};

class TEdit_BuffLng : public TEdit, public TLanguageBuffer {
public:
  explicit TEdit_BuffLng(TWinControl* AOwner);
  void SetLanguage(const Str& Code);
  void SetLanguageIndex(int32_t Index);

protected:
  void Change() override;
};

class TMemo_BuffLng : public TMemo, public TLanguageBuffer {
public:
  explicit TMemo_BuffLng(TWinControl* AOwner);
  void SetLanguage(const Str& Code);
  void SetLanguageIndex(int32_t Index);

protected:
  void Change() override;
};

// The block name of a language code.
Str LanguageBlockName(const Str& Code);

// 2 a per-language memo, 1 a per-language edit, 0 anything else; the
// routines below do nothing for kind 0.
int32_t LanguageControlKind(TControl* Control);
void ClearTexts(TControl* Control);
void ClearChangedLanguages(TControl* Control);
bool WasChanged(TControl* Control, const Str& Code);
void SetText(TControl* Control, const Str& Code, const Str& Text);
Str GetText(TControl* Control, const Str& Code);
void ShowLanguage(TControl* Control, int32_t Index);

// Fills the control with the texts of Row in the language of every tab
// (tab i: project language i) through the table's link slot, shows the
// selected tab's language and forgets earlier changes.
void LoadLanguageTexts(TControl* Control, TTabControl* Tabs, TMainStream_Info& Table, int32_t Row,
                       int32_t Slot);
// Writes the text of every changed language of the tabs into each selected
// row of the view through the link slot; the other languages keep each
// row's own text. Always true.
bool StoreLanguageTexts(TControl* Control, TTabControl* Tabs, TMainStream_Info& Table, int32_t View,
                        int32_t Slot);

// The file-time list. In a panel showing special rows (show flag
// 0x4000000) its first item ("Original") cannot be chosen, neither by a
// click nor by the space key; outside a panel it takes no clicks or keys.
class TListBoxInt : public TListBox {
public:
  explicit TListBoxInt(TComponent* AOwner) : TListBox(AOwner) {}

protected:
  void WndProc(TMessage& Message) override;
};

// The strip beside the install-mode tabs: the strip's colour above and
// below y = 19, with a black and a white line on top of the lower part.
class TTabControlPadding : public TCustomPanel {
public:
  explicit TTabControlPadding(TComponent* AOwner) : TCustomPanel(AOwner) {}
  uint32_t PaddingColour = 0;
  // Draws into DC as on screen (the painter's own entry).
  void PaintTo(HDC DC, RECT Client);

protected:
  bool EraseBackground(HDC DC) override;
  void Paint() override;
};
