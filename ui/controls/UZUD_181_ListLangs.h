// The multi-select language list: a header with the columns "Language"
// and "Code" over an owner-drawn list, an optional message below and Ok
// and Cancel. The text export and import, the main window's language
// settings and the language-map tree let the user pick languages with it.
#pragma once

#include "project/items/UZUD_181_GridFields.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

// What both language lists share: the layout, the keys (Enter Ok, Esc
// Cancel, F1 help, a double click Ok) and the two-column drawing.
// Entries are fields separated by byte 0x02, the last two shown in the
// columns; an entry whose object is 1 shows its name marked as the
// default ("%s (%s)" with "Default"), which is display only.
class TLanguageListForm : public TForm {
public:
  TLanguageListForm(TComponent* AOwner, bool MultiSelect, bool WithMessage);
  // Modal; 1 for Ok, 2 for Cancel. Not while the form is shown already,
  // nor once the program ends (2 then).
  int32_t Execute();

  TPanel* PnlList;
  THeaderControl* HC_Languages;
  TListBox* LBLangsList;
  TButton* BtnOk;
  TButton* BtnCancel;

  // The shown name (with the default mark) and code of an entry.
  void EntryColumns(int32_t Index, Str& Name, Str& Code);

protected:
  void ListDrawItem(TWinControl* Control, int32_t Index, const RECT& Rect, UINT State);
  void FitSections();
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
};

class TFormLangsList : public TLanguageListForm {
public:
  TFormLangsList(TComponent* AOwner, bool MultiSelect);

  // Caption, help context and message ("|n" escapes expanded); the list
  // panel is 94 pixels high (scaled) with a message, 180 without.
  void SetCaptionAndMessage(const Str& ACaption, const Str& Message, int32_t AHelpContext);
  // A CR LF list of "name" 0x02 "code" entries.
  void SetItems(const Str& List);
  void SelectAll();
  // Exactly the entries whose code is in the CR LF list Codes.
  void SelectByCodes(const Str& Codes);
  // The entry 0x02 + Item becomes current and scrolls to the top.
  void SelectItem(const Str& Item);
  // The catalogue's records (field 0 name, field 1 code), DefaultCode's
  // name marked as the default; then the entries whose code is a code of
  // Chosen, and DefaultCode's, are selected.
  void FillFromStreams(const TMFldStream& Catalogue, const TMFldStream* Chosen,
                       const Str& DefaultCode);
  // Table emptied (given string fields Desc and Code when it has none) and
  // one record (name, code) per selected entry, in list order.
  void StoreSelection(TMFldStream& Table);
  // CR LF lists of the selected entries ("name" 0x02 "code") and of their
  // codes, in list order.
  Str GetSelectedItems();
  Str GetSelectedCodes();

  TPaintBox* PBMessage;

private:
  Str FMessage;
};

// The one form of the program (none while none exists).
extern TWeak<TFormLangsList> FormLangsList;
// Null when one is in use already.
TFormLangsList* CreateLangsListForm(bool MultiSelect);
void FreeLangsListForm();
