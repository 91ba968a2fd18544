// Stored font descriptions on the class library's fonts and controls: loading
// and storing a TFont by key (also through the font dialog), the charset
// of controls, the forms' font height, font descriptions, and which
// charsets a typeface offers (probing, names, the charset combo).
#pragma once

#include <windows.h>

#include <cstdint>

#include "project/utils/UZUD_181_Utils_fonts.h"
#include "text/Strut.h"
#include "ui/vcl/Controls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Graphics.h"
#include "ui/vcl/StdCtrls.h"

// A TFont as a description and back (only what differs is set, so that a
// size in points does not round the font's height).
void FontToDescription(TFont& Font, TFontDescription& Description);
void DescriptionToFont(const TFontDescription& Description, TFont& Font);

// The routines of UZUD_181_Utils_fonts.h on a TFont.
void SetDefaultFont(TFont& Font);
bool ApplyFontSpec(TFont& Font, const Str& Spec);
void FontToSpec(TFont& Font, Str& Spec);
bool LoadFontFromKey(TFont& Font, const Str& Section, const Str& Key, uint32_t Flags,
                     const Str& Language);
bool LoadKeyFont(TFont& Font, const Str& Section, const Str& Key, uint32_t Flags,
                 const Str& Language);
bool LoadKeyFontFallback(TFont& Font, const Str& Section, const Str& Key, uint32_t Flags,
                         const Str& Language);
void StoreFontToKey(TFont& Font, const Str& Section, const Str& Key, uint32_t Flags,
                    const Str& Language);

// The main form's font dialog, prepared with the key's font (the neutral
// one when the language has none); on OK the chosen font is stored there.
// Returns the dialog font's colour.
COLORREF ChooseKeyFont(const Str& Section, const Str& Key, const Str& Language, uint32_t Flags);
// The same for the visual-property key "VPS_" + Name.
COLORREF ChooseVisualFont(const Str& Section, const Str& Name, const Str& Language, uint32_t Flags);

// A font property control's info, else the control font's charset, name,
// size and style.
void GetControlFontInfo(TControl* Control, TFontNameCharsetInfo& Info);
// A font property control takes the info; any other control the charset
// and the typeface ("Small fonts" becomes "Tahoma" in edit controls).
void ApplyFontCharset(TControl* Control, const TFontNameCharsetInfo& Info);
// The screen-scaled height -11 for the form and every control in it whose
// height differs.
void SetFormFontHeight(TForm* Form);
// Format with the typeface, the full font name, the size in points and
// the style text (%s, %s, %d, %s).
void FormatFontDescription(TFont& Font, const Str& Format, Str& Text);

// The charsets probed for a typeface, in order.
inline constexpr uint8_t ProbedCharsets[] = {0,   2,   77,  128, 129, 134, 136, 130, 161,
                                             162, 163, 177, 178, 186, 204, 222, 238, 255};
constexpr int32_t ProbedCharsetCount = sizeof ProbedCharsets;
// Of the first Count probed charsets, those the typeface has: the font
// made for the charset keeps the face name (either case) and the charset.
// Codes receives them (room for Count); returns how many.
int32_t ListFontCharsets(const Str& Typeface, uint8_t* Codes, int32_t Count);
// Their names, each once, sorted, joined with the syntax's delimiter;
// "DEFAULT" after them with AddDefault.
void FontCharsetNames(const Str& Typeface, const TTknInfo& TokenSyntax, bool AddDefault, Str& List);
// The same as CR LF lines with "DEFAULT".
void GetFaceCharsetLines(const Str& Typeface, Str& List);
// The combo gets the charset names of the key's typeface, the key's
// charset selected.
void FillCharsetCombo(const Str& Section, const Str& Key, const Str& Language, TComboBox* Combo);
// The selected name's charset into the key's "FNTCHSET".
void StoreCharsetFromCombo(const Str& Section, const Str& Key, const Str& Language,
                           TComboBox* Combo);
