// The single-select language list: the multi-select list's layout
// without the message, for picking one language.
#pragma once

#include "ui/controls/UZUD_181_ListLangs.h"

class TFormLangsListOneSelect : public TLanguageListForm {
public:
  explicit TFormLangsListOneSelect(TComponent* AOwner);
  // Caption, then the records of Table from record 1 (SkipFirst) or 0,
  // each as its first two string fields joined by 0x02.
  void FillFromStream(const TMFldStream& Table, bool SkipFirst, const Str& ACaption);
  // The entry 0x02 + Item becomes current and scrolls to the top.
  void SelectItem(const Str& Item);
  // The current entry; empty when none.
  Str GetSelected();
};

extern TWeak<TFormLangsListOneSelect> FormLangsListOneSelect;
// Null when one is in use already.
TFormLangsListOneSelect* CreateLangsListOneSelect();
void FreeLangsListOneSelect();
