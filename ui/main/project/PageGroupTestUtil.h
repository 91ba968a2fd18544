// Opens a group of an installer page on the real main form, as the user
// does with the group's switch button.
#pragma once

#include "project/grids/UZUD_181_Grids_Global.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

// Shows the installer page at Path and opens, by its switch button, the
// group of the page that shows Rows; false when the page has none.
inline bool OpenLinkedPageGroup(TFormMain* F, const char* Path, const TObjsRows* Rows) {
  if (!F->NavigateToPath(Str(Path))) return false;
  VclTest::Pump();
  TGrid_Info* Info = GridInfoOf(F->Grid_Pages);
  for (int32_t G = 0; Info && Info->Model && G < Info->Model->GroupCount; ++G)
    if (TObjsRowGroup* R = Info->Model->Groups[G]; R && R->Linked == Rows)
      if (auto* Open = dynamic_cast<TSpeedButton*>(LiveGridControl(R->SwitchButton))) {
        Open->Click();
        VclTest::Pump();
        return true;
      }
  return false;
}
