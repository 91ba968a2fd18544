// The item dialogs, the variables picker and the file panel's source choice
// put into the services that the popup-menu form, the panels and the build
// call; unbinding puts back what was there before.
#pragma once

class TFormMain;

void BindDialogServices(TFormMain& Form);
void UnbindDialogServices();
