// The flat, white, owner-drawn combo box of the property grid.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/StdCtrls.h"

class TComboBox_Plain;

using TDrawPrefixEvent = std::function<void(TComboBox_Plain* Combo, int32_t Index, bool InEditField,
                                            UINT State, RECT& TextRect, HDC DC)>;

class TComboBox_Plain : public TComboBox {
public:
  explicit TComboBox_Plain(TComponent* AOwner);
  void SetEditable(bool B);
  bool Editable() const { return EditableOwnerDraw; }
  void ClipBorder();
  // The height of the closed item when it differs from the list's items
  // (0: the item height). The list keeps its own heights.
  void SetFieldHeight(int32_t Value);

  int32_t DividerPosition = 0;
  uint8_t EditableOwnerDraw = 0;
  uint8_t ClipBorderOn = 0;
  uint8_t DrawingEditField = 0;
  uint32_t ExtraTextFlags = 0;
  int32_t TextIndent = 0;
  HFONT* ItemFont = nullptr;
  TDrawPrefixEvent OnDrawPrefix;

  // The two item painters and the measure handler the setups install.
  void DrawPlainItem(int32_t Index, const RECT& ItemRect, UINT State);
  void DrawTwoColumnItem(int32_t Index, const RECT& ItemRect, UINT State);
  void MeasurePlainItem(int32_t Index, int32_t& Height);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;

private:
  int32_t FFieldHeight = 0;
};

void SetupGridCombo(TComboBox_Plain* Combo, int32_t Width);
void SetupTwoColumnCombo(TComboBox_Plain* Combo, int32_t Width);
TComboBox_Plain* CreateGridCombo(TWinControl* Panel, int32_t Width);
TComboBox_Plain* CreateGridCombo100(TWinControl* Panel);
