// The main window's side of the help panels: what they reach of the
// builder (stores, pictures, pages, the shared history).
#pragma once

#include <string>
#include <vector>

#include "ui/controls/UZUD_181_GridObjs.h"

class TFormMain;
class TDrawGrid;

// The history the page panels share with the floating window.
extern THelpHistory SharedHelpHistory;

// The RTF picture of the builder's bitmap resource Name (empty: none).
std::string HelpPictureRtf(const std::string& Name);

// Points the help panels at the builder's stores and at Form's pages;
// Unbind leaves them reaching nothing.
void BindHelpPanels(TFormMain* Form);
void UnbindHelpPanels();

// The page help panels (shown in page mode) and the layout of a help
// panel mode: 0 none, 1 page panels, 2 floating window.
extern std::vector<THlpHeader_Memo*> PageHelpMemos;
void ApplyHelpPanelLayout(int32_t Mode);
// Every help row of the settings row tables, and of the models of Grids,
// to height H (H <= 0: hidden), sized between the preferences' limits.
void ApplyHelpRowHeights(int32_t H, const std::vector<TDrawGrid*>& Grids);
// The help rows as mode Mode shows them, the three settings grids rebuilt.
void ApplyHelpRows(int32_t Mode);
// The 21 list pages' help panels, each at the top of its page.
void CreatePageHelpPanels(TFormMain* Form);
// The page shown records and shows its help topic (and mirrors it into
// the floating window).
void ShowPageHelp();
// A page switch begins: the next ShowPageHelp records the new page's
// chapter (unless the help led to the page) and shows it.
void BeginPageHelpSwitch();
