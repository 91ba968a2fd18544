/*
 * Brings the texts and folder tables of older project files up to the current model, one step per
 * function. Some steps replace raw bytes; others work on sections, keys and the sub-keys inside a
 * visual value. No state is kept between them: everything passes through the text or table handed
 * in, so order matters where one step writes what another reads. Quotes must become the 0xF7 0xF7
 * pair before the boolean step, which matches that pair, and the pair may become 0x04 only after
 * it. FormFont must be renamed before the default text look is filled from it.
 */
#include "project/UZUD_181_ImportExport_convert.h"

#include <string>

#include "project/UZUD_181_Const.h"
#include "project/UZUD_181_GridFields_tables.h"
#include "project/UZUD_181_Utils_looks.h"
#include "project/UZUD_181_Utils_strings.h"
#include "project/UZUD_181_Utils_texts.h"

namespace {

// Every occurrence of Old, byte for byte.
void ReplaceBytes(Str& Text, std::string_view Old, std::string_view New) {
  // t looks into the buffer of Text, so the result grows in a separate string and Text is assigned
  // only at the end.
  std::string_view t = Text.View();
  // An empty Old would match at every position without moving p, and the loop below would not end.
  // Without a match Text is not touched at all.
  if (Old.empty() || t.find(Old) == std::string_view::npos) return;
  std::string out;
  out.reserve(t.size());
  for (size_t p = 0;;) {
    size_t q = t.find(Old, p);
    if (q == std::string_view::npos) {
      out += t.substr(p);
      break;
    }
    out += t.substr(p, q - p);
    out += New;
    // The search goes on behind the match in the old text, so inserted bytes are not searched
    // again.
    p = q + Old.size();
  }
  Text = Str(std::string_view(out));
}

const char kF7F7[] = "\xF7\xF7";

} // namespace

void ConvertOldSubKeySeparators(Str& Text, const Str& DefaultText) {
  static const char* const kNames[] = {"FNT",   "FNTSZ",  "FNTST", "FGCLR", "BGCLR", "BGCLR2",
                                       "SHDWCLR", "SHDWOFF", "LINESPC", "POS", "OFFX", "OFFY",
                                       "WIDTH", "ALIGN",  "BRDW",  "BRDC",  "BRDM",  "EDGES",
                                       "EDGESM", "MASK",  "IMGNAME"};
  // The quote in front and the "=" behind anchor the whole name: "FNT=" does not match inside
  // "FNTSZ=", so the order of the list does not matter. For example, a value "FNT=Arial"FNTSZ=8
  // gets the pair 0xF7 0xF7 in place of both quotes.
  for (const char* n : kNames)
    ReplaceBytes(Text, "\"" + std::string(n) + "=", std::string(kF7F7) + n + "=");
  // The uninstaller texts of these files are replaced by the default ones;
  // without a default section the file's own texts stay.
  Str body;
  GetIniValue(DefaultText, secUNINSTALLCMD, Str(), &PrjIniSyntax, 0, 0, body);
  if (!body.Empty())
    SetIniValue(Text, secUNINSTALLCMD, Str(), body, &PrjIniSyntax, 0, 0);
}

// The separator or line end is part of each pattern, so a longer word such as "=Truely" stays. The
// separators must still be the 0xF7 0xF7 pair here.
void ConvertOldBooleanValues(Str& Text) {
  ReplaceBytes(Text, "=True\xF7\xF7", "=1\xF7\xF7");
  ReplaceBytes(Text, "=True\r\n", "=1\r\n");
  ReplaceBytes(Text, "=False\xF7\xF7", "=0\xF7\xF7");
  ReplaceBytes(Text, "=False\r\n", "=0\r\n");
}

// The line ends on both sides limit the match to a header on a line of its own; a value such as
// "K=[MENU]" stays.
void ConvertOldSectionNames(Str& Text) {
  ReplaceBytes(Text, "\r\n[MENU]\r\n", "\r\n[LINKS]\r\n");
  ReplaceBytes(Text, "\r\n[REGISTER]\r\n", "\r\n[REGISTRY]\r\n");
}

void ConvertValueLineSeparators(Str& Text) {
  ReplaceBytes(Text, kF7F7, "\x04");
}

void ConvertFormFontKeys(Str& Text) {
  MoveIniKey(Text, secGLOBAL, secGLOBAL, keyFormFont, keyVPS_FormFont);
  MoveIniKey(Text, secUNINSTALLCMD, secUNINSTALLCMD, keyFormFont, keyVPS_FormFont);
  // Five of the six prefixes only change the underscore to the byte 0x14, but "ATTR_" also changes
  // its word and becomes "COND" 0x14.
  static const char* const kGroups[][2] = {{"GRPS_", "GRPS\x14"}, {"EXSZ_", "EXSZ\x14"},
                                           {"CPTN_", "CPTN\x14"}, {"LIST_", "LIST\x14"},
                                           {"DESC_", "DESC\x14"}, {"ATTR_", "COND\x14"}};
  for (const auto& p : kGroups) RenameKeyPrefix(Text, secFILES_GROUPS, p[0], p[1]);
  for (const char* s : {"PAGE_SEL1", "PAGE_SEL2", "PAGE_SEL3", "PAGE_OPT1", "PAGE_OPT2",
                        "PAGE_OPT3", "USER_FIELDS"})
    RenameKeyPrefix(Text, s, "CPTN_", "CPTN\x14");
  RenameKeyPrefix(Text, secUSER_FIELDS, "INIT_", "INIT\x14");
}

// Reads the key under its new name, so a file that still has FormFont gets its look only after
// ConvertFormFontKeys. A look already present in DEFAULT wins.
void ConvertDefaultTextLook(Str& Text) {
  if (!ReadVisualKey(Text, secDEFAULT, keyText, Str()).Empty()) return;
  Str font = ReadIniKeyRaw(Text, secGLOBAL, keyVPS_FormFont);
  if (!font.Empty()) WriteVisualKeyNeutral(Text, secDEFAULT, keyText, font);
}

void ConvertExecutionCaptionKeys(Str& Text) {
  RenameKeyPrefix(Text, secEXECUTE, "DESC_", tagCPTN);
  RenameKeyPrefix(Text, secEXECUTE, tagDESC, tagCPTN);
}

// Sub-keys of GLOBAL win over equal ones in DEFAULT and the rest are added: FNT=A, POS=1 moved
// onto POS=2 gives POS=1, FNT=A.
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
  // Both names are wrapped before the search, so a bare "@KEYLM" outside delimiters stays and a
  // name cannot match as the start of a longer one.
  for (const auto& k : kKeys) {
    Str from, to;
    WrapInVariableDelimiters(k[0], from);
    WrapInVariableDelimiters(k[1], to);
    ReplaceBytes(Text, from.View(), to.View());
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
      if (v.Empty()) continue;
      WriteIniKey(GlobalText, Str(), s, v);
      // Writing an empty value removes the key, which makes this a move and not a copy.
      WriteIniKey(GlobalText, sec, s, Str());
      break;
    }
}

void WriteDefaultLicenseCaptions(Str& Text) {
  if (!ReadIniKey(Text, secPAGE_CPYR, keyList).Empty()) return;
  WriteIniKey(Text, secPAGE_CPYR, MakeCaptionKey("LicenseY"),
              "Yes, I agree to the term of this license agreement");
  WriteIniKey(Text, secPAGE_CPYR, MakeCaptionKey("LicenseN"),
              "No, I do not agree to the term of this license agreement");
}

void WriteDefaultButtonConditions(Str& Text) {
  // The condition of the cancel button doubles as the mark that the defaults are in place: it is
  // written below, so a second run stops here and conditions edited since then survive.
  if (!ReadIniKey(Text, secDEFAULT, MakeCondVarKey(keyBtnCanc)).Empty()) return;
  Str licensed;
  WrapInVariableDelimiters("@@LICENSEACCEPTED", licensed);
  WriteIniKey(Text, secPAGE_CPYR, MakeCondExecKey(keyBtnNext), licensed);
  WriteIniKey(Text, secDEFAULT, MakeCondVarKey(keyBtnNext), "#NVIS()");
  WriteIniKey(Text, secDEFAULT, MakeCondVarKey(keyBtnPrev), "#PVIS()");
  WriteIniKey(Text, secDEFAULT, MakeCondVarKey(keyBtnCanc), "#CVIS()");
  WriteIniKey(Text, secPAGE_INST, MakeCondVarKey(keyBtnNext), "1");
}

void WriteDefaultButtonLook(Str& Text, bool Sibling) {
  // Asked once, before the first write. Inside the helper below it would stop after the first
  // sub-key, because that write already makes the button look non-empty.
  if (!Sibling && !ReadVisualKey(Text, secDEFAULT, keyButtons, Str()).Empty()) return;
  // Changes one sub-key and writes the whole value back, so other sub-keys of the same look
  // survive. New sub-keys are appended in the order of the calls.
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
  // An absent key must be told from a stored 0, because the integer read gives 0 for both.
  // Enabled=0 sets bit 1 of the window mode (2 becomes 3), and another number clears it. For own
  // files the key is only removed.
  if (Sibling && !enabled.Empty())
    SetWindowModeBits(Text, secBACKCLOTH, keyForm, 1,
                      ReadIniInt(Text, secBACKCLOTH, "Enabled", 0) == 0);
  WriteIniKey(Text, secBACKCLOTH, "Enabled", Str());
}

void ConvertIntroductionDialog(Str& Text) {
  if (!ReadIniKey(Text, secDLG_INTRO, keyText).Empty()) return;
  Str v = ReadVisualKey(Text, secDLG_INTRO, keyForm, Str());
  // The mode is written as a whole, not as a bit: an earlier mode of 2 would become 1.
  WriteIniTopKeyInt(v, vskWNDMODE, 1);
  WriteVisualKeyNeutral(Text, secDLG_INTRO, keyForm, v);
}

void ApplyFormLimits(Str& Text) {
  Str v = ReadVisualKey(Text, secGLOBAL, keyForm, Str());
  Str before = v;
  // A limit of 0 counts as missing and takes the size itself. With WIDTH=340, MINW=400 comes down
  // to 340 and a missing MAXW becomes 340; with HEIGHT=286, MINH=200 already fits and stays.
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

int32_t MergeStandardFolders(TMainStream_Info& Table, const TMainStream_Info& Defaults,
                             const std::function<void(int32_t Row)>& RemoveFolder) {
  TMFldStream* t = Table.Stream.get();
  const TMFldStream* d = Defaults.Stream.get();
  if (!t) return 0;
  int32_t name = t->FieldIndexByName("Name"), value = t->FieldIndexByName("Value"),
          desc = t->FieldIndexByName("Desc");
  // n is the number of standard rows and also the row where the user's own folders begin. Every
  // insertion and removal below must keep it so.
  int32_t n = 0;
  if (value >= 0)
    while (n < t->RowCount() && t->GetString(value, n).Empty()) ++n;
  // Without a default list there is nothing to merge with: removing every
  // standard row would re-point all their items.
  if (!d || d->RowCount() == 0 || name < 0) return n;
  int32_t dName = d->FieldIndexByName("Name"), dDesc = d->FieldIndexByName("Desc");
  // Searches the whole table, the user's rows included, so a default name already used by one of
  // them is not inserted a second time.
  auto findName = [&](const Str& Name) {
    for (int32_t row = 0; row < t->RowCount(); ++row)
      if (t->GetString(name, row) == Name) return row;
    return -1;
  };
  // New rows go in behind the existing standard ones. This runs before the removals, so the
  // default folders are already in the table when RemoveFolder is called.
  for (int32_t row = 0; row < d->RowCount(); ++row) {
    Str nm = d->GetString(dName, row);
    if (findName(nm) >= 0) continue;
    int32_t at = InsertRecordAtRow(*t, n, nullptr);
    t->SetString(name, at, nm);
    if (desc >= 0 && dDesc >= 0) t->SetString(desc, at, d->GetString(dDesc, row));
    ++n;
  }
  // Only the first n rows are candidates, so the user's folders are not removed for being unknown
  // to the default list. After a removal row stays put, because the next record has moved into its
  // place.
  for (int32_t row = 0; row < n;) {
    Str nm = t->GetString(name, row);
    bool known = false;
    for (int32_t k = 0; k < d->RowCount() && !known; ++k) known = d->GetString(dName, k) == nm;
    if (known) {
      ++row;
      continue;
    }
    // RemoveFolder may delete the row itself. An unchanged row count shows that it did not;
    // deleting without this test could take the following folder as well.
    int32_t before = t->RowCount();
    if (RemoveFolder) RemoveFolder(row);
    if (t->RowCount() == before) t->DeleteRow(row);
    --n;
  }
  return n;
}
