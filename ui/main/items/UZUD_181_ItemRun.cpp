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
  // The words of the refusal a running scan gives: whatever runs, the
  // author meets one message for it.
  MsgWarning(Str("Warning"), Str("This task cannot start while|na scanning operation is on"));
  return true;
}
