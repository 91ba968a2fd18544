#pragma once
// The project's languages seen from its texts: the default language's
// code and label, names and codes of the language catalogue, and the
// removal of a language's texts from a text or from the rows of a table.
#include <cstdint>

#include "text/strings.h"

// The catalogue code of the language the setting DefaultLanguage names;
// empty when the catalogue does not have it.
void GetDefaultLanguageCode(Str& Code);
// "Default (" Name ")".
void FormatDefaultLabel(const Str& Name, Str& Text);
// The default label of the setting DefaultLanguage.
void GetDefaultLanguageLabel(Str& Text);
// The default language as a list item: its name, byte 0x02, its code.
void GetDefaultLanguageItem(Str& Text);
// The catalogue name of Code; empty when absent.
void GetLanguageNameByCode(const Str& Code, Str& Name);
// The catalogue code of Name; empty when absent.
void LanguageCodeByName(const Str& Name, Str& Code);
// NoneText for an empty code, DefaultLabel for "__", else the name of Code.
void TestLanguageCaption(const Str& Code, const Str& NoneText, const Str& DefaultLabel,
                         Str& Caption);
// Every installer text and font look of language Code leaves Text.
void RemoveLanguageTexts(Str& Text, const Str& Code);

// Names the other layers call them by.
inline void GetDefaultLanguageName(Str& Code) {
  GetDefaultLanguageCode(Code);
}

// The OS list of an older project: [GLOBAL] OSVersions, a list of entries
// with "Platform", "Maj" and "Min", becomes the OS-tag list of the
// current format.
void ConvertOSVersions();
