// The help tabs and trees of a store, and the tab memory: the chapter last
// chosen per tree slot and tab.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/UZUD_181_HelpStore.h"

class TTabControl;
class TTreeNT;

void RememberHelpTab(int32_t Slot, const std::string& Tab, const std::string& Key);
std::string RememberedHelpTab(int32_t Slot, const std::string& Tab);

// Fills the tab control from the store's tab list; visible with a tab.
void FillHelpTabs(const THelpStore& Store, TTabControl* Tabs, uint32_t Mask);
// Builds the tree of the current tab, the remembered chapter selected.
void FillHelpTree(const THelpStore& Store, TTabControl* Tabs, TTreeNT* Tree, int32_t Slot);

// The context-help entry points of the class library's help hooks. The
// builder's help lives in its panels and windows: no outside help system
// answers these, so they do nothing visible.
void CallHelpSystem(uint32_t Command, int32_t Context);
void ShowHelpContext(int32_t Context);
void ShowHelpPopup(int32_t Context);

// The main form's rows of the help commands: the help-header aliases of
// the View and Help menus, the procedures panel toggle, the go-to menu and
// the main tool bar's two help buttons.
struct TMainComponentRow;
void AddHelpCommandRows(std::vector<TMainComponentRow>& Rows);
