// The font field of a grid cell: a sample of the stored font, its
// description, the charsets its face offers, and buttons to set the font
// through the font dialog or clear it. The font lives in the installer
// texts as the visual property of the cell's binding, per language of the
// language tab that holds the grid.
#pragma once

#include <algorithm>
#include <cstdint>

#include "project/utils/UZUD_181_Utils_fonts.h"
#include "ui/controls/UZUD_181_ComboPlain.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"

class TGrid_FontCtrl : public TPanel, public TGridCellMinHeight {
public:
  explicit TGrid_FontCtrl(TComponent* AOwner);
  // The sample with the charset line under it.
  int32_t NeededHeight() const override {
    return std::max(CharsetLabel->Top() + CharsetLabel->Height(),
                    CharsetCombo->Top() + CharsetCombo->Height());
  }

  // While above 0 no change is reported and charset choices are ignored.
  int32_t ChangeLock = 0;
  TPanel* Sample = nullptr;
  TLabel* Description = nullptr;
  TComboBox_Plain* CharsetCombo = nullptr;
  TLabel* CharsetLabel = nullptr;
  TGrid_BitBtn* ClearButton = nullptr;
  TGrid_BitBtn* SetButton = nullptr;
  TFontNameCharsetInfo DefaultFontInfo;
  uint8_t FontStored = 0;
  uint8_t NoLanguage = 0;
  uint8_t MainKind = 0;

  // A language's default font: shown while no font is stored.
  void SetDefaultFont(const TFontNameCharsetInfo& Info);
  void UpdateDisplay();
  void Refresh();
  // Refresh without reporting a change (the bindings' load).
  void RefreshSilently();
  void SetFontClick();
  void ClearFontClick();
  void CharsetChosen();

protected:
  void Resize() override;
};

class TGrid_FontCtrl_Main : public TGrid_FontCtrl {
public:
  explicit TGrid_FontCtrl_Main(TComponent* AOwner);
};

// The main window's font dialog preset from the visual property "VPS_" +
// Key (language-qualified, the neutral one as fallback); on OK the chosen
// face, charset, size, style and colour are stored there. Returns the
// dialog font's colour.
COLORREF ChooseFontForKey(const Str& Section, const Str& Key, const Str& Language, uint32_t Flags);

// The font field's side of the font keys' control routines: a language's
// default font goes to a font field as its default font, and a font field
// answers with the font its sample shows. False for any other control.
bool SetFontFieldInfo(TControl* Control, const TFontNameCharsetInfo& Info);
bool GetFontFieldInfo(TControl* Control, TFontNameCharsetInfo& Info);
