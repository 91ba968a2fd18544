// The main window's side of the help panels: what they reach of the
// builder (stores, pictures, pages, the shared history).
#pragma once

#include <string>

#include "ui/controls/UZUD_181_GridObjs.h"

class TFormMain;

// The history the page panels share with the floating window.
extern THelpHistory SharedHelpHistory;

// The RTF picture of the builder's bitmap resource Name (empty: none).
std::string HelpPictureRtf(const std::string& Name);

// Points the help panels at the builder's stores and at Form's pages;
// Unbind leaves them reaching nothing.
void BindHelpPanels(TFormMain* Form);
void UnbindHelpPanels();
