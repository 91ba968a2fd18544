// The main form's navigation objects: the bindings of its trees, the page
// titles they deliver and the tree title's icon. Owned by the form.
#pragma once

#include <memory>

#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/vcl/Graphics.h"

class TMainNavigation : public TComponent {
public:
  explicit TMainNavigation(TComponent* AOwner);
  ~TMainNavigation() override;

  TTreeBinding Main, HelpProc, HelpProcProject;
  // The lists' folder, times and change-kind trees, then the four folder
  // editing pages' trees.
  TTreeBinding Folders[10], Groups[7];
  // What the main tree's page display delivers.
  Str TitleLeft, TitleRight;
  int32_t Band = 0, SecondBand = 0, LeftColour = 0, RightColour = 0;
  // The icon of the outlook item whose tree the main tree shows.
  TPicture TreeIcon;
  // The shared tree font.
  TFont TreeFont;
  // The grid of the history entry being replayed (component id), 0: none.
  uint32_t ReplayGrid = 0;
  TGridStepKind ReplayStepKind = TGridStepKind::GroupOpened;
};

// The shown slot's tree, a page title and its colours drawn into DC (the
// painters of PnlTitleTreeView and PnlMDITitle).
void PaintTreeTitle(HDC DC, const RECT& Rect, const Str& Caption, TPicture* Icon);
void PaintPageTitle(HDC DC, const RECT& Rect, const TMainNavigation& Nav);
// A page title's band value names a band of the header-band strip (0 and
// values beyond the strip, such as colours, name none).
bool IsPageTitleBand(int32_t Band);
