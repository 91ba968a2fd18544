/*
 * Looks languages up in the catalogue table, where column 0 holds the names and column 1 the
 * codes, and hands the removal of a language to the info-text walk. CatalogueLookup serves both
 * directions with the columns swapped, so a table not yet created and an unknown name both end as
 * an empty string. ConvertOSVersions stands apart and rewrites a list in the global PrjInfoText.
 */
#include "project/utils/UZUD_181_Utils_languages.h"

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"

namespace {

// Field Result of the catalogue row whose field Match equals Value.
Str CatalogueLookup(int32_t Match, int32_t Result, const Str& Value) {
  TMFldStream* t = Info_LangCatalogue.Stream.get();
  // An empty value finds nothing, even if some row has an empty cell in that column.
  if (!t || Value.Empty()) return Str();
  for (int32_t row = 0; row < t->RowCount(); ++row)
    if (gridfields::SameName(t->GetString(Match, row), Value)) return t->GetString(Result, row);
  return Str();
}

} // namespace

void GetDefaultLanguageCode(Str& Code) {
  Code = CatalogueLookup(0, 1, GetProjectSetting("DefaultLanguage"));
}

void FormatDefaultLabel(const Str& Name, Str& Text) {
  Text = Str("Default (") + Name + Str(")");
}

void GetDefaultLanguageLabel(Str& Text) {
  FormatDefaultLabel(GetProjectSetting("DefaultLanguage"), Text);
}

void GetDefaultLanguageItem(Str& Text) {
  Str code;
  GetDefaultLanguageCode(code);
  Text = GetProjectSetting("DefaultLanguage") + Str("\x02") + code;
}

void GetLanguageNameByCode(const Str& Code, Str& Name) {
  Name = CatalogueLookup(1, 0, Code);
}

void LanguageCodeByName(const Str& Name, Str& Code) {
  Code = CatalogueLookup(0, 1, Name);
}

void TestLanguageCaption(const Str& Code, const Str& NoneText, const Str& DefaultLabel,
                         Str& Caption) {
  if (Code.Empty())
    Caption = NoneText;
  else if (Code == "__")
    Caption = DefaultLabel;
  else
    GetLanguageNameByCode(Code, Caption);
}

void RemoveLanguageTexts(Str& Text, const Str& Code) {
  if (Code.Empty()) return; // the neutral texts are the default language's
  Str scratch;
  // The texts and then the font looks, in one walk over one index.
  CopyAllInfoTextsAndLooks(Text, scratch, Code, Code, itfRemoveLanguage);
}

// Meant for lists in the old form only: a converted entry such as *NT351 has no Platform key, so a
// second run would turn it into *>=95.
void ConvertOSVersions() {
  Str& Text = PrjInfoText;
  Str list = ReadIniKey(Text, secGLOBAL, keyOSVersions);
  // Versions for Platform 1 and 2: -1 while none is known, 0 for no limit, else Min * 65536 + Maj
  // * 256. Maj 5 with Min 1 gives 1280 + 65536 = 66816.
  int32_t w = -1, n = -1;
  // One entry a line, its keys packed (byte 0x04 between them).
  std::string_view v = list.View();
  while (!v.empty()) {
    size_t e = v.find("\r\n");
    Str entry(v.substr(0, e));
    v = e == std::string_view::npos ? std::string_view() : v.substr(e + 2);
    if (entry.Empty()) continue;
    // One entry without a platform decides the whole list: both values become 0, later entries no
    // longer count, and the result is *>=95.
    if (ReadIniTopKey(entry, "Platform").Empty()) {
      w = n = 0;
      break;
    }
    int32_t p = ReadIniTopKeyInt(entry, "Platform", 0);
    int32_t code = ReadIniTopKey(entry, "Maj").Empty()
                       ? -1
                       : ReadIniTopKeyInt(entry, "Min", 0) * 65536 +
                             ReadIniTopKeyInt(entry, "Maj", 0) * 256;
    if (p == 1) w = code;
    if (p == 2) n = code;
  }
  Str out;
  // A version code above 0 has a low byte of 0, so the callers can OR in the platform, 1 or 2,
  // without disturbing Maj or Min.
  auto tag = [](int32_t v) {
    Str t;
    OSVersionToTag(v, t);
    return t;
  };
  if (w == 0 && n == 0) {
    out = "*>=95";
  } else if (w < 0 && n < 0) {
    out = Str();
  } else if (w != 0 && n != 0) {
    if (n == 1024)
      out = "*NT351";
    else if (n == 1280)
      out = "*NT351,*NT4";
    else if (n == 66816)
      out = "*NT351,*NT4,*2000";
    // No NT part leaves no empty item behind the Windows tag.
    if (w > 0) out = out.Empty() ? tag(w | 1) : tag(w | 1) + Str(",") + out;
  } else if (n == 0) {
    out = w < 0 ? Str("*>=NT351") : tag(w | 1) + Str(",*>=NT351");
  } else if (n < 0) {
    out = ">=NT351";
  } else {
    out = tag(n | 2);
  }
  WriteIniKey(Text, secGLOBAL, keyOSVersions, out);
}
