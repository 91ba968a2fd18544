#include "ui/main/items/UZUD_181_ItemRun.h"

#include "text/strings.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_FormMain.h"

TItemRunScope::TItemRunScope(TFormMain& Form) : FForm(Form) {
  ++FForm.ItemRunDepth;
}

TItemRunScope::~TItemRunScope() {
  if (--FForm.ItemRunDepth == 0) FForm.RunPendingClose();
}

bool TFormMain::RefuseDuringItemCommand() {
  if (!ItemCommandRunning()) return false;
  MsgWarning(Str("Warning"), Str("Please wait until the current operation has finished."));
  return true;
}
