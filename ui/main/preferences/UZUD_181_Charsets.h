// The environment font and character set dialog: every screen font, and
// for the chosen one only the character sets it really supports.
#pragma once

#include <cstdint>
#include <vector>

#include "text/strings.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

// The names of the character sets in which a font of Face can be created
// (the system keeps the face and the set asked for), in table order.
std::vector<Str> SupportedCharsetNames(const Str& Face);

class TFormCharsets : public TForm {
public:
  explicit TFormCharsets(TComponent* AOwner);
  ~TFormCharsets() override;
  void FillCharsets();

  TPanel *PanelBottom, *PnlMain;
  TButton *BtnOk, *BtnCancel;
  TComboBox* CBFontName;
  TListBox* LBCharsets;
  TLabel *LbFont, *LbSets;
};

extern TWeak<TFormCharsets> FormCharsets;
// The combo box of the font row while a dialog lives (null otherwise).
extern TComboBox* CharsetsFontCombo;

TFormCharsets* CreateCharsetsDialog();
void FreeCharsetsDialog();
void SetCharsetsDialogChoice(const Str& FontName, int32_t Charset);
void GetCharsetsDialogFont(Str& FontName);
int32_t GetCharsetsDialogCharset();

// Shows the dialog with the stored pair (an empty font: Fallback); on OK
// stores the choice and returns true. Cancel stores nothing.
bool RunEnvironmentCharsetDialog(const Str& FallbackFont);
