/*
 * Brings the INI text of an older project to newer section names, key names and packed looks, and
 * fills in defaults that the text lacks. Each conversion edits the string it is given in place and
 * hands its result on only through that string, so the caller's order matters where one step reads
 * what another has written. A look is a single value holding several sub-keys; the colour, size
 * and window mode conversions read it whole, change some sub-keys and write it back. Old keys are
 * cleared once their value has been carried over.
 */
#include "project/files/UZUD_181_ImportExport_convert.h"

#include <string>
#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"

namespace {

const char kF7F7[] = "\xF7\xF7";

} // namespace

// Must run before ConvertValueLineSeparators, because it writes the two-character separator which
// that step turns into \x04.
void ConvertOldSubKeySeparators(Str& Text, const Str& DefaultText) {
  static const char* const kNames[] = {"FNT",   "FNTSZ",  "FNTST", "FGCLR", "BGCLR", "BGCLR2",
                                       "SHDWCLR", "SHDWOFF", "LINESPC", "POS", "OFFX", "OFFY",
                                       "WIDTH", "ALIGN",  "BRDW",  "BRDC",  "BRDM",  "EDGES",
                                       "EDGESM", "MASK",  "IMGNAME"};
  for (const char* n : kNames) {
    // The quote before the name and the equals sign after it are part of the search, so FNT does
    // not match inside FNTSZ: "FNTSZ=10 changes only in the round for FNTSZ, where its quote
    // becomes the separator.
    std::string from(1, '"'), to(kF7F7);
    from.append(n).append(1, '=');
    to.append(n).append(1, '=');
    ReplaceStr(Text, Str(from), Str(to), 0);
  }
  // The uninstaller texts of these files are replaced by the default ones;
  // without a default section the file's own texts stay.
  Str body;
  GetIniValue(DefaultText, secUNINSTALLCMD, Str(), &PrjIniSyntax, 0, 0, body);
  if (!body.Empty())
    SetIniValue(Text, secUNINSTALLCMD, Str(), body, &PrjIniSyntax, 0, 0);
}

// The terminator after the word is matched too, so =TrueType is left alone. Two forms are needed
// because a value can end at a sub-key separator or at the line end. The first form is only found
// while the \xF7\xF7 pairs are still there, hence before ConvertValueLineSeparators.
void ConvertOldBooleanValues(Str& Text) {
  ReplaceStr(Text, "=True\xF7\xF7", "=1\xF7\xF7", 0);
  ReplaceStr(Text, "=True\r\n", "=1\r\n", 0);
  ReplaceStr(Text, "=False\xF7\xF7", "=0\xF7\xF7", 0);
  ReplaceStr(Text, "=False\r\n", "=0\r\n", 0);
}

// Matching the line ends on both sides restricts the change to whole header lines; the same
// bracketed word inside a value stays.
void ConvertOldSectionNames(Str& Text) {
  ReplaceStr(Text, "\r\n[MENU]\r\n", "\r\n[LINKS]\r\n", 0);
  ReplaceStr(Text, "\r\n[REGISTER]\r\n", "\r\n[REGISTRY]\r\n", 0);
}

// DropEmptyEntries splits looks at \x04, so the colour conversions rely on this having been done.
void ConvertValueLineSeparators(Str& Text) {
  ReplaceStr(Text, kF7F7, "\x04", 0);
}

void ConvertFormFontKeys(Str& Text) {
  MoveIniKey(Text, secGLOBAL, secGLOBAL, keyFormFont, keyVPS_FormFont);
  MoveIniKey(Text, secUNINSTALLCMD, secUNINSTALLCMD, keyFormFont, keyVPS_FormFont);
  // For most groups only the character after the tag changes, from an underscore to \x14; ATTR_
  // also gets a new tag, COND.
  static const char* const kGroups[][2] = {{"GRPS_", "GRPS\x14"}, {"EXSZ_", "EXSZ\x14"},
                                           {"CPTN_", "CPTN\x14"}, {"LIST_", "LIST\x14"},
                                           {"DESC_", "DESC\x14"}, {"ATTR_", "COND\x14"}};
  for (const auto& p : kGroups) RenameKeyPrefix(Text, secFILES_GROUPS, p[0], p[1]);
  for (const char* s : {"PAGE_SEL1", "PAGE_SEL2", "PAGE_SEL3", "PAGE_OPT1", "PAGE_OPT2",
                        "PAGE_OPT3", "USER_FIELDS"})
    RenameKeyPrefix(Text, s, "CPTN_", "CPTN\x14");
  RenameKeyPrefix(Text, secUSER_FIELDS, "INIT_", "INIT\x14");
}

// An existing default text look wins. Otherwise the form font is used, read under the key name
// that ConvertFormFontKeys moves it to, so that step has to come first.
void ConvertDefaultTextLook(Str& Text) {
  if (!ReadVisualKey(Text, secDEFAULT, keyText, Str()).Empty()) return;
  Str font = ReadIniKeyRaw(Text, secGLOBAL, keyVPS_FormFont);
  if (!font.Empty()) WriteVisualKeyNeutral(Text, secDEFAULT, keyText, font);
}

// Both spellings of the description prefix end up under the one caption prefix.
void ConvertExecutionCaptionKeys(Str& Text) {
  RenameKeyPrefix(Text, secEXECUTE, "DESC_", tagCPTN);
  RenameKeyPrefix(Text, secEXECUTE, tagDESC, tagCPTN);
}

void ConvertTitleLook(Str& Text) {
  CopyKeyFromSectionToSection(Text, Text, secGLOBAL, secDEFAULT, "VPS_Title", "VPS_Title", Str(),
                              true, true, true);
}

void ConvertDialogSections(Str& Text, bool Notify) {
  RenameOldDialogSections(Text);
  if (Notify) RenameInfoSection(Text, "DLG_PRGNOTFOUND_NOTIFY", "DLG_PRGFOUND_NOTIFY");
}

void ConvertLinkOptionsCaption(Str& Text) {
  MoveIniKey(Text, secPAGE_SHRT, secPAGE_LNKO, keyTextLink, "CPTN\x14\xA7USRPM");
}

void ConvertRegistryKeywords(Str& Text) {
  static const char* const kKeys[][2] = {{"@KEYCLASS", "@HKCR"}, {"@KEYCUSER", "@HKCU"},
                                         {"@KEYCUSW", "@HKCUSW"}, {"@KEYUSERS", "@HKU"},
                                         {"@KEYLM", "@HKLM"}};
  for (const auto& k : kKeys) {
    Str from, to;
    // The delimiters go into the search text as well, so a bare word such as @KEYLM in ordinary
    // text is not replaced.
    WrapInVariableDelimiters(k[0], from);
    WrapInVariableDelimiters(k[1], to);
    ReplaceStr(Text, from, to, 0);
  }
}

void MoveOldSettings(Str& GlobalText) {
  static const char* const kSettings[] = {
      "FileOut",          "FileImage",   "DefaultLanguage", "TestLanguage", "UninstallSupport",
      "Compression",      "UnpackTitle", "UnpackText",      "DLLPath",      "DLLComment",
      "ProjectNotes",     "EnvironmentChSet", "EnvironmentFont"};
  for (const char* s : kSettings)
    for (const char* sec : {secFOLDERVARIABLES, secVARIABLES}) {
      Str v = ReadIniKeyRaw(GlobalText, sec, s);
      // Folder variables are tried first, and the break below ends the search at the first section
      // with a value. If both sections hold the setting, the folder one is moved and the other
      // entry stays where it is.
      if (v.Empty()) continue;
      WriteIniKey(GlobalText, Str(), s, v);
      WriteIniKey(GlobalText, sec, s, Str());
      break;
    }
}

void WriteDefaultLicenseCaptions(Str& Text) {
  // The test is on the list, not on the two captions: with an empty list both captions are written
  // even if they already had a text.
  if (!ReadIniKey(Text, secPAGE_CPYR, keyList).Empty()) return;
  WriteIniKey(Text, secPAGE_CPYR, MakeCaptionKey("LicenseY"),
              "Yes, I agree to the term of this license agreement");
  WriteIniKey(Text, secPAGE_CPYR, MakeCaptionKey("LicenseN"),
              "No, I do not agree to the term of this license agreement");
}

void WriteDefaultButtonConditions(Str& Text) {
  // The cancel button's condition doubles as the mark that the defaults are present. It is written
  // below, so a second run returns here and keeps later edits to the other conditions.
  if (!ReadIniKey(Text, secDEFAULT, MakeCondVarKey(keyBtnCanc)).Empty()) return;
  Str licensed;
  WrapInVariableDelimiters("@@LICENSEACCEPTED", licensed);
  WriteIniKey(Text, secPAGE_CPYR, MakeCondExecKey(keyBtnNext), licensed);
  WriteIniKey(Text, secDEFAULT, MakeCondVarKey(keyBtnNext), "#NVIS()");
  WriteIniKey(Text, secDEFAULT, MakeCondVarKey(keyBtnPrev), "#PVIS()");
  WriteIniKey(Text, secDEFAULT, MakeCondVarKey(keyBtnCanc), "#CVIS()");
  // The installation page gets its own condition for the next button besides the one in the
  // default section.
  WriteIniKey(Text, secPAGE_INST, MakeCondVarKey(keyBtnNext), "1");
}

void WriteDefaultButtonLook(Str& Text, bool Sibling) {
  // Without Sibling, an existing button look stops the whole function, including the form
  // background and image values. With Sibling, the listed sub-keys are overwritten regardless.
  if (!Sibling && !ReadVisualKey(Text, secDEFAULT, keyButtons, Str()).Empty()) return;
  // Reads the look afresh on each call, so successive calls for the same name build on one another
  // and sub-keys not named here survive.
  auto sub = [&](const char* Name, const char* SubKey, int32_t Value) {
    Str v = ReadVisualKey(Text, secDEFAULT, Name, Str());
    WriteIniTopKeyInt(v, SubKey, Value);
    WriteVisualKeyNeutral(Text, secDEFAULT, Name, v);
  };
  sub(keyButtons, vskEDGESM, 0x210000);
  sub(keyButtons, vskEDGES, 1);
  sub(keyButtons, vskPOS, 512);
  sub(keyButtons, vskHEIGHT, 12);
  sub(keyButtons, vskOFFY, 0);
  sub(keyButtons, vskOFFX, 6);
  sub(keyButtons, vskOFFXR, 6);
  sub(keyFormBK, vskBRDW, 4);
  sub(keyImage, vskGAP, 4);
}

void ConvertBackclothSwitch(Str& Text, bool Sibling) {
  Str enabled = ReadIniKey(Text, secBACKCLOTH, "Enabled");
  // The sense is inverted: Enabled=0 passes true for mode bit 1, any other number passes false.
  // This has to read the key before it is cleared below, and without Sibling the key is cleared
  // with no other effect.
  if (Sibling && !enabled.Empty())
    SetWindowModeBits(Text, secBACKCLOTH, keyForm, 1,
                      ReadIniInt(Text, secBACKCLOTH, "Enabled", 0) == 0);
  WriteIniKey(Text, secBACKCLOTH, "Enabled", Str());
}

void ConvertIntroductionDialog(Str& Text) {
  // Only a dialog without text gets mode 1, which replaces the whole mode value; the other
  // sub-keys of its form look are kept.
  if (!ReadIniKey(Text, secDLG_INTRO, keyText).Empty()) return;
  Str v = ReadVisualKey(Text, secDLG_INTRO, keyForm, Str());
  WriteIniTopKeyInt(v, vskWNDMODE, 1);
  WriteVisualKeyNeutral(Text, secDLG_INTRO, keyForm, v);
}

// Sizes are taken from the form look, so ConvertFormSize must already have moved the old width and
// height there.
void ApplyFormLimits(Str& Text) {
  Str v = ReadVisualKey(Text, secGLOBAL, keyForm, Str());
  Str before = v;
  // Makes the range include the current size, with 0 meaning no limit was given. For a size of
  // 500, a minimum of 0 and a maximum of 400 both become 500, while a minimum of 300 stays.
  auto limit = [&](const char* Size, const char* Min, const char* Max) {
    int32_t s = ReadIniTopKeyInt(v, Size, 0);
    int32_t lo = ReadIniTopKeyInt(v, Min, 0), hi = ReadIniTopKeyInt(v, Max, 0);
    if (lo == 0 || lo > s) WriteIniTopKeyInt(v, Min, s);
    if (hi == 0 || hi < s) WriteIniTopKeyInt(v, Max, s);
  };
  limit(vskWIDTH, vskMINW, vskMAXW);
  limit(vskHEIGHT, vskMINH, vskMAXH);
  if (!(v == before)) WriteVisualKeyNeutral(Text, secGLOBAL, keyForm, v);
}

void RenameProductVariables(Str& Text) {
  static const char* const kNames[][2] = {{"@PRODUCT", "@PRODUCTCAPTION"},
                                          {"@OLDPRD", "@OLDPRDCPTN"}};
  for (const auto& k : kNames) {
    Str from, to;
    // With the delimiters included, @PRODUCT is not found inside @PRODUCTCAPTION, so names that
    // are already converted do not grow on a second run.
    WrapInVariableDelimiters(k[0], from);
    WrapInVariableDelimiters(k[1], to);
    ReplaceStr(Text, from, to, 0);
  }
}

// Drops empty items and adds the missing prefix: SEL1;;PAGE_INST yields the items PAGE_SEL1 and
// PAGE_INST. The text is written only if the list differs.
void NormalizePagesList(Str& Text) {
  const Str pages = ReadIniKey(Text, secGLOBAL, "Pages");
  if (pages.Empty()) return;
  Str list;
  std::string_view all = pages.View();
  for (size_t p = 0; p <= all.size();) {
    size_t q = all.find(';', p);
    if (q == std::string_view::npos) q = all.size();
    Str item(all.substr(p, q - p));
    // After the last item q is the length, so p passes it and ends the loop; a trailing semicolon
    // just gives one more empty item, which is skipped.
    p = q + 1;
    if (item.Empty()) continue;
    if (!SameName(Str(item.View().substr(0, 5)), Str("PAGE_"))) item = Str("PAGE_") + item;
    AddListItem(list, item);
  }
  if (!(list == pages)) WriteIniKey(Text, secGLOBAL, "Pages", list);
}

void ConvertImageWidth(Str& Text) {
  int32_t width = ReadIniInt(Text, secGLOBAL, "ImageWidth", 0);
  // A missing or zero width leaves the image look as it is, but the old key is cleared in either
  // case.
  if (width != 0) {
    Str v = ReadVisualKey(Text, secDEFAULT, keyImage, Str());
    WriteIniTopKeyInt(v, vskWIDTH, width);
    WriteVisualKeyNeutral(Text, secDEFAULT, keyImage, v);
  }
  WriteIniKey(Text, secGLOBAL, "ImageWidth", Str());
}

namespace {

// Entries of a packed value without the empty ones a removal leaves.
void DropEmptyEntries(Str& Look) {
  // A=1\x04\x04B=2\x04 becomes A=1\x04B=2. The view points into Look, so the result is built
  // separately and assigned only at the end.
  std::string_view v = Look.View();
  if (v.find("\x04\x04") == std::string_view::npos && (v.empty() || (v.front() != '\x04' && v.back() != '\x04')))
    return;
  std::string out;
  for (size_t p = 0; p <= v.size();) {
    size_t q = v.find('\x04', p);
    if (q == std::string_view::npos) q = v.size();
    if (q > p) {
      if (!out.empty()) out += '\x04';
      out += v.substr(p, q - p);
    }
    p = q + 1;
  }
  Look = Str(std::string_view(out));
}

// BGCLR, BGCLR2 and BGHOR of a look become one BACKGROUND entry (C1, C2
// and, when any was set or Always, DIR).
void JoinBackground(Str& Look, bool Always) {
  Str c1 = ReadIniTopKey(Look, "BGCLR"), c2 = ReadIniTopKey(Look, "BGCLR2"),
      dir = ReadIniTopKey(Look, "BGHOR");
  if (c1.Empty() && c2.Empty() && dir.Empty() && !Always) return;
  Str bg;
  if (!c1.Empty()) WriteColonKey(bg, "C1", c1);
  if (!c2.Empty()) WriteColonKey(bg, "C2", c2);
  // BGHOR is read again here and so must not be cleared before this line. DIR is written even when
  // it is 0: with BGCLR and BGCLR2 alone the entry holds C1, C2 and DIR 0.
  WriteColonKeyInt(bg, "DIR", ReadIniTopKeyInt(Look, "BGHOR", 0));
  for (const char* k : {"BGCLR", "BGCLR2", "BGHOR"}) WriteIniTopKey(Look, k, Str());
  WriteIniTopKey(Look, vskBACKGROUND, bg);
}

// Neutral keys of Section become sub-keys of the look Name (when not
// empty); the look's colours are then joined.
void MoveColourKeys(Str& Text, const Str& Section, const char* Name,
                    std::initializer_list<std::pair<const char*, const char*>> Keys,
                    bool AlwaysDir) {
  // Old keys that are present override the same sub-key in the look; empty ones leave it alone.
  Str look = ReadVisualKey(Text, Section, Name, Str());
  const Str before = look;
  for (auto [key, sub] : Keys) {
    Str v = ReadIniKey(Text, Section, key);
    if (v.Empty()) continue;
    WriteIniTopKey(look, sub, v);
    WriteIniKey(Text, Section, key, Str());
  }
  JoinBackground(look, AlwaysDir);
  // Comes after the join, since clearing the three colour sub-keys is what can leave empty
  // entries. The comparison below then avoids rewriting an unchanged look.
  DropEmptyEntries(look);
  if (!(look == before)) WriteVisualKeyNeutral(Text, Section, Name, look);
}

} // namespace

void ConvertTitleImageColours(Str& Text) {
  // The default section is handled along with every section in the page list, as each can carry
  // its own title and image colours.
  std::vector<Str> sections{Str(secDEFAULT)};
  std::string_view pages = PageSectionList;
  for (size_t p = 0; p < pages.size();) {
    size_t q = pages.find(';', p);
    if (q == std::string_view::npos) q = pages.size();
    sections.emplace_back(pages.substr(p, q - p));
    p = q + 1;
  }
  for (const Str& s : sections) {
    MoveColourKeys(Text, s, keyTitle,
                   {{"TitleFG", "FGCLR"}, {"TitleBG", "BGCLR"}, {"TitleBG2", "BGCLR2"},
                    {"TitleBGHor", "BGHOR"}},
                   false);
    MoveColourKeys(Text, s, keyImage,
                   {{"ImageBG", "BGCLR"}, {"ImageBG2", "BGCLR2"}, {"ImageBGHor", "BGHOR"}}, false);
  }
}

void ConvertBackclothColours(Str& Text) {
  bool any = false;
  for (const char* k : {"UPColor", "DWColor", "ColorHor"})
    any = any || !ReadIniKey(Text, secBACKCLOTH, k).Empty();
  // Needed because the call below asks for a direction in all cases; without this exit a backcloth
  // with no old colours would gain a background entry.
  if (!any) return;
  MoveColourKeys(Text, secBACKCLOTH, vskBACKGROUND,
                 {{"UPColor", "BGCLR"}, {"DWColor", "BGCLR2"}, {"ColorHor", "BGHOR"}}, true);
}

// Width and height are carried over independently, so a project with only one of them keeps the
// other sub-key of its look.
void ConvertFormSize(Str& Text) {
  Str look = ReadVisualKey(Text, secGLOBAL, keyForm, Str());
  const Str before = look;
  for (auto [key, sub] : {std::pair{"FormWidth", vskWIDTH}, std::pair{"FormHeight", vskHEIGHT}}) {
    Str v = ReadIniKey(Text, secGLOBAL, key);
    if (v.Empty()) continue;
    WriteIniTopKey(look, sub, v);
    WriteIniKey(Text, secGLOBAL, key, Str());
  }
  if (!(look == before)) WriteVisualKeyNeutral(Text, secGLOBAL, keyForm, look);
}

void ConvertWindowModes(Str& Text) {
  for (const char* s : {secDLG_INSTALL, secDLG_CONFIRMINSTALLATION}) {
    if (ReadIniKey(Text, s, vskWNDMODE).Empty()) continue;
    int32_t mode = ReadIniInt(Text, s, vskWNDMODE, 0);
    // For the confirmation dialog bit 1 is added unless bit 2 is set: 0 becomes 1 and 4 becomes 5,
    // while 2 stays 2.
    if (Str(s) == secDLG_CONFIRMINSTALLATION && !(mode & 2)) mode |= 1;
    Str look = ReadVisualKey(Text, s, keyForm, Str());
    WriteIniTopKeyInt(look, vskWNDMODE, mode);
    WriteVisualKeyNeutral(Text, s, keyForm, look);
    WriteIniKey(Text, s, vskWNDMODE, Str());
  }
  // Unlike the dialog modes above, this touches only bit 4 of the main form's mode, set for a
  // nonzero value.
  if (!ReadIniKey(Text, secGLOBAL, keySizeable).Empty()) {
    SetWindowModeBits(Text, secGLOBAL, keyForm, 4,
                      ReadIniInt(Text, secGLOBAL, keySizeable, 0) != 0);
    WriteIniKey(Text, secGLOBAL, keySizeable, Str());
  }
}

// The text and its look are stored under separate keys, so both must move for the memo to keep its
// formatting.
void ConvertSummaryText(Str& Text) {
  MoveIniKey(Text, "SUMMARY", secPAGE_INST, keyText, keyTextMemo);
  MoveIniKey(Text, "SUMMARY", secPAGE_INST, MakeVisualKey(keyText), MakeVisualKey(keyTextMemo));
}

void ConvertUserFieldsText(Str& Text) {
  MoveIniKey(Text, secUSER_FIELDS, secPAGE_USER, keyFields, keyFields);
}

void DisableLanguageDialog(Str& Text) {
  SetFormEnabled(Text, secDLG_TXTLNG, false);
}
