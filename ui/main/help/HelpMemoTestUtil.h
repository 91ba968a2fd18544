// A help memo for the help tests, made the way the page panels make
// theirs: at the top of Panel, 86 high, with its size grip, on the shared
// history, mirroring into the floating window, floating on a double
// click, showing Topic.
#pragma once

#include <string>

#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/vcl/Controls.h"

inline THlpHeader_Memo* MakeTestHelpMemo(TWinControl* Panel, const std::string& Topic) {
  auto* Memo = new THlpHeader_Memo(Panel);
  Memo->SetParent(Panel);
  Memo->SetAlign(alTop);
  Memo->SetHeight(86);
  Memo->SetHistory(HelpMemoHost.SharedHistory);
  Memo->Options |= hoMirror | hoFloatOnDblClick;
  Memo->SetSizeGrip(true);
  Memo->ShowTopic(Topic);
  return Memo;
}
