/*
 * Fills a one-choice language list from a record table and hands the picked entry back as a raw
 * string. One form exists at a time: a caller creates it, fills it, runs it modally and frees it,
 * and creation gives null until then.
 */
#include "ui/controls/UZUD_181_ListLangsOneSelect.h"

#include "project/utils/UZUD_181_Utils_strings.h"

TWeak<TFormLangsListOneSelect> FormLangsListOneSelect;

TFormLangsListOneSelect::TFormLangsListOneSelect(TComponent* AOwner)
    : TLanguageListForm(AOwner, false, false) {
  Name = Str("FormLangsListOneSelect");
  PnlList->SetHeight(ScaleByScreenFactor(180));
  DoCreate();
}

void TFormLangsListOneSelect::FillFromStream(const TMFldStream& Table, bool SkipFirst,
                                             const Str& ACaption) {
  SetCaption(ACaption);
  // The first two string fields of the record.
  int32_t F[2] = {-1, -1};
  // N counts string fields, so fields of other types are passed over; with a single string field
  // F[1] stays -1 and each entry ends in the separator.
  for (int32_t I = 0, N = 0; I < Table.FieldCount() && N < 2; ++I)
    if (Table.FieldType(I) == ftString) F[N++] = I;
  TStrings& Items = LBLangsList->Items();
  Items.BeginUpdate();
  Items.Clear();
  for (int32_t R = SkipFirst ? 1 : 0; R < Table.RowCount(); ++R) {
    Str E = F[0] >= 0 ? Table.GetString(F[0], R) : Str();
    E += '\x02';
    if (F[1] >= 0) E += Table.GetString(F[1], R);
    Items.Add(E);
  }
  Items.EndUpdate();
}

void TFormLangsListOneSelect::SelectItem(const Str& Item) {
  const int32_t I = LBLangsList->Items().IndexOf(Item);
  if (I < 0) return;
  LBLangsList->SetItemIndex(I);
  LBLangsList->SetTopIndex(I);
}

Str TFormLangsListOneSelect::GetSelected() {
  const int32_t I = LBLangsList->ItemIndex();
  return I >= 0 && I < LBLangsList->Items().Count() ? LBLangsList->Items().Get(I) : Str();
}

TFormLangsListOneSelect* CreateLangsListOneSelect() {
  if (FormLangsListOneSelect || !Application) return nullptr;
  auto* F = new TFormLangsListOneSelect(Application);
  FormLangsListOneSelect = F;
  return F;
}

void FreeLangsListOneSelect() {
  // The pointer is kept locally and the weak one cleared before the form is destroyed; without a
  // form the call does nothing.
  TFormLangsListOneSelect* F = FormLangsListOneSelect.Get();
  FormLangsListOneSelect = nullptr;
  if (F) FreeComponent(F);
}
