// One pass of the main setup stream and the setup script.
//
// The initialisation blocks "#INSTPLANE#", "#VCM#" and "#FLD#" hold their
// INI-like text as it stands (CR LF lines, the project's syntax), deflated:
// our runtime alone reads them and needs nothing more.
#include <algorithm>
#include <cstring>
#include <new>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Compress.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/Strut.h"
#include <vector>

// Builds the setup's main stream and its script in one pass. BuildMainStream guards BuildPass
// against running out of memory; BuildPass starts the stream with the setup program, unless
// bfRemoteHeader is set, copies the installer texts into SetupScript and lets the helpers rework
// that text in place. The item sections follow, then WriteInitBlocks moves the variable sections
// into blocks of their own, and the finished script goes in last as "[SETUPINFO]". Pass,
// SetupScript, MainSetupStream and VariablesContextText are shared by the steps, so anything that
// adds script variables has to run before WriteInitBlocks. InstallOrderRows stands apart and lists
// a table's rows in install order.
void InstallOrderRows(TMainStream_Info& T, std::vector<int32_t>& Rows) {
  int32_t n = T.Stream ? T.Stream->RowCount() : 0;
  Rows.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) Rows[size_t(i)] = i;
  int32_t f = T.Stream ? T.Stream->FieldIndexByName(Str("@FLD@InstIx")) : -1;
  // Without the order field, or with fewer than two rows, the table order 0, 1, 2 and so on that
  // Rows already holds is the result.
  if (f < 0 || n < 2) return;
  const TFixField* def = T.Stream->FieldDef(f);
  // The field's own order: a plain number, or the install-order cell's
  // comparator. That comparator is not a consistent order for every mix
  // of flags, so the sort is a bounded merge that stays within its runs
  // whatever it answers; the table itself is left as it is.
  auto less = [&](int32_t a, int32_t b) {
    if (def->Type == ftInteger) return T.Stream->GetInteger(f, a) < T.Stream->GetInteger(f, b);
    const uint8_t* ca = T.Stream->CellAddress(f, a);
    const uint8_t* cb = T.Stream->CellAddress(f, b);
    // A missing cell counts as equal to the other, which leaves the two rows in the order they
    // had.
    if (!ca || !cb) return false;
    if (def->CompareCells) return def->CompareCells(ca, cb, def->Size, 0, def->Size) < 0;
    return std::memcmp(ca, cb, size_t(def->Size)) < 0;
  };
  std::vector<int32_t> tmp(Rows.size());
  // Runs of 1, 2, 4 rows and so on are merged in pairs; five rows take the widths 1, 2 and 4. The
  // std::min calls cut the last run at the end of the list, and a run without a partner is copied
  // as it is.
  for (size_t width = 1; width < Rows.size(); width *= 2) {
    for (size_t lo = 0; lo < Rows.size(); lo += 2 * width) {
      size_t mid = std::min(lo + width, Rows.size()), hi = std::min(lo + 2 * width, Rows.size());
      // The row of the right run goes first only when it is strictly less, so equal values keep
      // their table order. Rows 0, 1, 2 with the values 2, 1, 1 come out as 1, 2, 0.
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = less(Rows[j], Rows[i]) ? Rows[j++] : Rows[i++];
      while (i < mid) tmp[k++] = Rows[i++];
      while (j < hi) tmp[k++] = Rows[j++];
    }
    // The merged rows become the input of the next width, and the old list serves as its scratch
    // space.
    Rows.swap(tmp);
  }
}

namespace {

const Str& Script() {
  return SetupScript;
}

void Put(const char* Section, const char* Key, const Str& Value) {
  WriteIniKey(SetupScript, Str(Section), Str(Key), Value);
}
Str Get(const char* Section, const char* Key) {
  return ReadIniKey(Script(), Str(Section), Str(Key));
}

// Asks Keep/Discard once per build; the answer holds for both passes.
bool AskKeepTexts(int Which, const Str& Text) {
  // Which is 0 for the error dialog texts and 1 for the uninstaller texts. BuildPass resets
  // neither of the two arrays, which is how the second pass gets the first pass's answer.
  if (!Pass.TextsAsked[Which]) {
    Pass.TextsAsked[Which] = true;
    Pass.TextsKept[Which] = BuildHost.Ask(bqMissingDefaultTexts, Str("Warning"), Text);
  }
  return Pass.TextsKept[Which];
}

const char* const MissingDialogTexts =
    "Some text of the ERROR dialogs messages is missing.|nBecause it is indispensable for "
    "allowing the user|nto handle the installation errors, RYT will fill all|nthe incomplete "
    "definitions with its default text.|n|nIf you press the Keep button such new text will "
    "be|nkept into the project fields too. If you press the|nDiscard button the project fields "
    "will left so.";
const char* const MissingUninstallerTexts =
    "Some text of the UNINSTALLER dialogs is missing.|nBecause it is indispensable for allowing "
    "the user|nto complete the uninstallation process, RYT will fill|nall the incomplete "
    "definitions with its default text.|n|nIf you press the Keep button such new text will "
    "be|nkept into the project fields too. If you press the|nDiscard button the project fields "
    "will left so.";

// LicenseMode 1 gives two entries to choose from, 2 a single entry that turns the variable to 1 or
// 0, and any other value, a missing one included, no list at all.
void WriteLicensePage() {
  int32_t mode = ReadIniInt(Script(), Str("PAGE_CPYR"), Str("LicenseMode"), 0);
  Str sec("PAGE_CPYR");
  if (mode == 1) {
    // Two records, one per line, with \x04 between the fields of a record. 0x10000000 is the bit
    // WriteOptionPages gives a selected row, so LicenseN is the preset entry and acceptance has to
    // be chosen.
    WriteIniKeyEncoded(SetupScript, sec, Str("List"),
                       Str("Name=LicenseY\r\nName=LicenseN\x04InstMode=$10000000"));
    Put("PAGE_CPYR", "VarName", Str("@@LICENSEACCEPTED"));
    WriteIniKey(SetupScript, sec, MakeVarOnKey(Str("LicenseY")), Str("1"));
    WriteIniKey(SetupScript, sec, MakeVarOnKey(Str("LicenseN")), Str("0"));
  } else if (mode == 2) {
    Str name("@@LICENSEACCEPTED");
    // The single entry is named after the variable itself. The captions are kept under LicenseY,
    // so they are copied to the new name below.
    Put("PAGE_CPYR", "List", Str("Name=") + name);
    WriteIniKey(SetupScript, sec, MakeVarOnKey(name), Str("1"));
    WriteIniKey(SetupScript, sec, MakeVarOffKey(name), Str("0"));
    // The captions in every language.
    CopyIniLangKeys(SetupScript, sec, sec, MakeCaptionKey(Str("LicenseY")), MakeCaptionKey(name));
    RenameLangKeys(SetupScript, sec, MakeCaptionKey(Str("LicenseN")));
  } else {
    WriteIniKey(SetupScript, sec, MakeCondExecKey(Str("BtnNext")), Str("1"));
    WriteIniKey(SetupScript, sec, MakeCondFieldKey(Str("BtnCanc")), Str("1"));
    RenameLangKeys(SetupScript, sec, MakeCaptionKey(Str("LicenseY")));
    RenameLangKeys(SetupScript, sec, MakeCaptionKey(Str("LicenseN")));
  }
}

void WritePageFields(TMainStream_Info* T, const char* Section) {
  if (!HasRows(T)) return;
  Str fields;
  // Each name is followed by ";" and the trailing ones are cut after the loop: the rows A and B
  // give "A;B". An empty name at the end of the table vanishes with them, one in the middle leaves
  // "A;;B".
  for (int32_t row = 0; row < T->Stream->RowCount(); ++row) {
    fields += Cell(*T, "Name", row);
    fields += ";";
  }
  while (fields.View().ends_with(";")) SetStrLength(fields, fields.Length() - 1);
  Put(Section, "Fields", fields);
}

// Splits the version rows into two lists. Rows that name this product join SelfList, which
// WriteInitBlocks later stores as SelfObs in the plan; the others go to Obsoletes in [GLOBAL].
// Records keyed by the @UNINSTKEY variable stand before the product's own rows and, depending on
// UpdateMode, after them.
void WriteProductRecords(Str& SelfList) {
  Str key;
  WrapInVariableDelimiters(Str("@UNINSTKEY"), key);
  for (uint32_t mode : {0x200u, 0x8000u, 0x4000u}) {
    TRecordText r;
    r.Field("Key", key);
    r.FieldHex("InstMode", mode);
    AppendRecord(SelfList, r.Text());
  }
  Str product = ReadInfoTextNeutral(Str("GLOBAL"), Str("Product"));
  Str guid = ReadInfoTextNeutral(Str("GLOBAL"), Str("ProductGUID"));
  Str obsoletes;
  if (TMainStream_Info* V = BuildTables.Versions; HasRows(V)) {
    for (int32_t row = 0; row < V->Stream->RowCount(); ++row) {
      TRecordText r;
      Str name = Cell(*V, "Name", row);
      int32_t mode = CellInt(*V, "ModeI", row);
      r.Field("Key", name);
      r.FieldHex("InstMode", uint32_t(mode));
      AddCommonFields(r, *V, row);
      // The row's own message, where the project keeps it per language.
      Str msg;
      GetRowTextReference(*V, 2, row, msg);
      r.Field("Msg", msg);
      Str g = Cell(*V, "BGroups", row), cg = Cell(*V, "CGroups", row);
      // The group lists may be spread over several lines in the table; in the record each is one
      // line.
      ReplaceAllText(g, Str("\r\n"), Str(), 1);
      ReplaceAllText(cg, Str("\r\n"), Str(), 1);
      // Bits 0x20 and 0x40 keep both group lists, while 0x02, 0x04 and 0x10 keep only CGroups. A
      // mode of 0x04 therefore writes CGroups alone, and a mode of 0x20 writes the two.
      if (mode & 0x60) r.Field("Groups", g);
      if (mode & 0x76) r.Field("CGroups", cg);
      // The GUID identifies the product when it has one, and the name only when it has none. With
      // a GUID set, a row that carries the plain product name counts as another product.
      bool self = SameStr(name, guid.Empty() ? product : guid);
      AppendRecord(self ? SelfList : obsoletes, r.Text());
    }
  }
  if (!obsoletes.Empty())
    WriteIniKeyEncoded(SetupScript, Str("GLOBAL"), Str("Obsoletes"), obsoletes);
  // A missing UpdateMode reads as 0, so this closing record is left out only when the project sets
  // 2.
  if (ReadInfoGlobalInt(Str("UpdateMode"), 0) != 2) {
    TRecordText r;
    r.Field("Key", key);
    r.FieldHex("InstMode", 4);
    AppendRecord(SelfList, r.Text());
  }
}

void WriteOptionPages() {
  // Kind 0 takes the selection pages and kind 1 the option pages, which also have a value for the
  // off state. Kind 1 with i = 2 writes the section PAGE_OPT3. A table without rows leaves its
  // section as the project has it.
  for (int kind = 0; kind < 2; ++kind)
    for (int i = 0; i < 3; ++i) {
      TMainStream_Info* T = kind ? BuildTables.OptionPages[i] : BuildTables.SelectionPages[i];
      if (!HasRows(T)) continue;
      char sec[16];
      std::snprintf(sec, sizeof sec, kind ? "PAGE_OPT%d" : "PAGE_SEL%d", i + 1);
      Str list;
      for (int32_t row = 0; row < T->Stream->RowCount(); ++row) {
        TRecordText r;
        Str name = Cell(*T, "Name", row);
        r.Field("Name", name);
        if (CellInt(*T, "Selected", row)) r.FieldHex("InstMode", 0x10000000);
        AddCommonFields(r, *T, row);
        AppendRecord(list, r.Text());
        WriteIniKey(SetupScript, Str(sec), MakeVarOnKey(name), Cell(*T, "VarOn", row));
        if (kind) WriteIniKey(SetupScript, Str(sec), MakeVarOffKey(name), Cell(*T, "VarOff", row));
      }
      WriteScriptList(SetupScript, Str(sec), list);
    }
}

void WriteShortcutOptions() {
  const Str sec("PAGE_LNKO");
  const Str links("\xA7LINKS"), on("TRUE"), off("FALSE");
  bool linksOn = ReadIniInt(SetupScript, sec, Str("\xA7LINKSON"), 0) != 0;
  if (linksOn) {
    Pass.InstallWord |= 0x1000;
    TRecordText r;
    r.Field("Name", links);
    WriteIniKey(SetupScript, sec, Str("List"), r.Text());
    // On and off are swapped here compared with the options below: choosing this entry sets its
    // variable to FALSE, leaving it out sets TRUE. The conditions written at the end of the
    // function rely on that.
    WriteIniKey(SetupScript, sec, MakeVarOnKey(links), off);
    WriteIniKey(SetupScript, sec, MakeVarOffKey(links), on);
  } else {
    RenameLangKeys(SetupScript, sec, MakeCaptionKey(links));
  }
  Str list2;
  // A present option becomes a preset record of list2 with TRUE and FALSE as its values. An absent
  // one adds no record, so list2 stays empty and List2 is not written when none of the three is
  // present.
  auto option = [&](bool Present, const char* Name, const char* Condition) {
    Str name(Name);
    if (!Present) {
      RenameLangKeys(SetupScript, sec, MakeCaptionKey(name));
      return;
    }
    TRecordText r;
    r.Field("Name", name);
    r.FieldHex("InstMode", 0x10000000);
    r.Field("Condition", Str(Condition));
    AppendRecord(list2, r.Text());
    WriteIniKey(SetupScript, sec, MakeVarOnKey(name), on);
    WriteIniKey(SetupScript, sec, MakeVarOffKey(name), off);
  };
  // Both low bits of the mode must be set, so a mode of 1 or 2 alone does not offer this option.
  option((GetPerMachineMode() & 3) == 3, "\xA7USRPM", "#PMASK()");
  // The literals are cut after \xA7 because a hex escape takes in every hex digit that follows,
  // and the D of DSKTP is one. The other names begin with L, U or Q and need no cut.
  option(ReadIniInt(SetupScript, sec,
                    Str("\xA7"
                        "DSKTPON"),
                    0) != 0,
         "\xA7"
         "DSKTP",
         "");
  option(ReadIniInt(SetupScript, sec, Str("\xA7QUICKON"), 0) != 0, "\xA7QUICK", "");
  if (!list2.Empty()) WriteIniKeyEncoded(SetupScript, sec, Str("List2"), list2);
  // List2 and the shortcut page are tied to the variable of the links entry. This needs both
  // sides: without the links entry the variable has no values here, and without list2 there is
  // nothing to make conditional, although in that case PAGE_SHRT gets no CndInt either.
  if (linksOn && !list2.Empty()) {
    Str ref;
    WrapInVariableDelimiters(links, ref);
    WriteIniKey(SetupScript, sec, MakeCondVarKey(Str("List2")), ref);
    WriteIniKey(SetupScript, Str("PAGE_SHRT"), Str("CndInt"), ref);
  }
}

void WriteLanguageDialog() {
  const Str sec("DLG_TXTLNG");
  if (!IsFormEnabled(sec, Str("Form"))) return;
  std::vector<Str> langs = BuildHost.ProjectLanguages();
  Str only = ReadIniKey(SetupScript, sec, Str("ListTkn"));
  if (!only.Empty()) {
    std::vector<Str> kept;
    // The first language stays even when ListTkn does not name it. Languages "", "de" and "fr"
    // with "fr" in ListTkn leave "" and "fr".
    for (size_t i = 0; i < langs.size(); ++i)
      if (i == 0 || HasListItem(only, langs[i])) kept.push_back(langs[i]);
    langs.swap(kept);
  }
  // With a single language there is nothing to choose: the form gets mode bit 1 and no list is
  // written.
  if (langs.size() < 2) {
    SetWindowModeBits(SetupScript, sec, Str("Form"), 1, true);
    return;
  }
  // The default language's texts are the neutral ones: its row names no
  // code, and the list names it by the project's default language.
  // A default language the project gives no name keeps its record with an
  // empty name (the installer then takes the neutral texts for it), listed
  // under its description or, without one, as "Default".
  Str defaultName;
  GetDefaultLanguageName(defaultName);
  Str list;
  for (const Str& l : langs) {
    Str name = l.Empty() ? defaultName : l;
    if (name.Empty()) {
      AppendRecord(list, Str("Name=\"\""));
    } else {
      TRecordText r;
      r.Field("Name", name);
      AppendRecord(list, r.Text());
    }
    Str caption;
    if (BuildHost.LanguageCaption) caption = BuildHost.LanguageCaption(name);
    // These fallbacks serve only the entry without a name. A named language for which the host has
    // no caption is written with an empty one.
    if (caption.Empty() && name.Empty()) {
      caption = GetProjectSetting(Str("DefaultLanguage"));
      if (caption.Empty()) caption = Str("Default");
    }
    WriteIniKey(SetupScript, sec, MakeCaptionKey(name), caption);
  }
  WriteScriptList(SetupScript, sec, list);
}

// The OS list of the project becomes the condition the installer tests
// before it starts.
void WriteOSVersions() {
  Str list = Get("GLOBAL", "OSVersions"), cond;
  if (list.Empty()) return;
  ComposeItemCondition(Str(), list, Str(), cond);
  // The same key is read as a list and written back as a condition, which works once per script.
  // Each pass starts again from PrjInfoText, where the list still stands.
  Put("GLOBAL", "OSVersions", cond);
}

// The language variants of a key present in a section of the script
// ("" for the neutral key).
std::vector<Str> LangCodesOf(const Str& Section, const Str& Key) {
  struct TWalk {
    Str Section, Key;
    std::vector<Str> Codes;
  } walk{Section, Key, {}};
  // The callback captures nothing; the section, the key and the list it fills reach it through the
  // User pointer, which is the address of walk.
  ForEachIniEntry(
      SetupScript, &IniSyntaxQuoted,
      [](const Str& Sec, const Str& K, void* User) {
        auto& w = *static_cast<TWalk*>(User);
        if (SameStr(Sec, w.Section) && SameStr(GetLangKeyBase(K), w.Key))
          w.Codes.push_back(GetLangKeyCode(K));
        return true;
      },
      &walk, 2);
  return walk.Codes;
}

// The update dialogs show, in the installer's language, their Text or,
// where a language has none, their Text2: Text2 fills the languages Text
// lacks, the texts move under "Text#", and Text becomes the selection of
// the first of "Text#" and "Text2" that is not empty.
void WriteUpdateSections() {
  static const char* const dialogs[] = {"DLG_PRGFOUND_NOUPDATE",   "DLG_PRGFOUND_NOTIFY",
                                        "DLG_PRGFOUND_UPDATE",     "DLG_PRGFOUND_ABORT",
                                        "DLG_PRGPERMACHINE_ABORT", "DLG_PRGNOTFOUND_ABORT"};
  const Str text("Text"), text2("Text2"), merged("Text#");
  for (const char* d : dialogs) {
    const Str sec(d);
    std::vector<Str> codes = LangCodesOf(sec, text2);
    std::vector<Str> own = LangCodesOf(sec, text);
    if (codes.empty() && own.empty()) continue;
    for (const Str& code : codes) {
      // A language with a Text of its own keeps it. If Text exists for "en" and Text2 for "en" and
      // "de", only "de" is filled. This has to happen before the move below, so that the filled
      // texts travel along.
      if (!ReadIniLangKey(SetupScript, sec, text, code).Empty()) continue;
      WriteIniLangKeyEncoded(SetupScript, sec, text, ReadIniLangKey(SetupScript, sec, text2, code),
                             code);
    }
    // Variants of "Text#" already in the section are dropped first; otherwise they would mix with
    // the ones moved in.
    DeleteLangKeys(SetupScript, sec, merged);
    MoveIniKey(SetupScript, sec, sec, text, merged);
    Str first, second;
    // Each part names a section and a key between carets, such as ^DLG_PRGFOUND_NOTIFY^Text#,
    // inside the variable delimiters. The installer can then look up the text itself.
    WrapInVariableDelimiters(Str("^") + sec + "^" + merged, first);
    WrapInVariableDelimiters(Str("^") + sec + "^" + text2, second);
    Put(d, "Text", VarOpenDelimiter + ".=?.'<>;" + first + ";" + second + VarCloseDelimiter);
  }
}

void WritePageConditions() {
  static const char* const pages[] = {
      "PAGE_INTR", "PAGE_READ", "PAGE_CPYR", "PAGE_USER", "PAGE_TYPS", "PAGE_CUST",
      "PAGE_SEL1", "PAGE_SEL2", "PAGE_SEL3", "PAGE_OPT1", "PAGE_OPT2", "PAGE_OPT3",
      "PAGE_FLDR", "PAGE_LNKO", "PAGE_SHRT", "PAGE_INST", "PAGE_PRGR", "PAGE_SEND"};
  // The page's own condition and its OS list are merged into Condition, and ConditionOs is emptied
  // since its content is now part of it. Pages with neither are left untouched.
  for (const char* p : pages) {
    Str cond, own = Get(p, "Condition"), os = Get(p, "ConditionOs");
    if (own.Empty() && os.Empty()) continue;
    ComposeItemCondition(own, os, Str(), cond);
    Put(p, "Condition", cond);
    Put(p, "ConditionOs", Str());
  }
}

// The two remote extensions the installer downloads, as URL variables,
// each with the variables of its cabinet's three entries.
void WriteRemoteSources(uint32_t Flags) {
  // This stands before the table test, so the bit is set even when no extension rows exist.
  // BuildPass writes the install word later, which is why this function has to run before that.
  if (GetExtensionsMode() & 8) Pass.InstallWord |= 0x4;
  TMainStream_Info* T = BuildTables.ExtensionCabs;
  if (!HasRows(T)) return;
  static const char* const names[2] = {"@@REMOTESRC", "@@REMOTESRCEX"};
  // There is one variable name per row, so rows after the second are not used.
  for (int32_t row = 0; row < 2 && row < T->Stream->RowCount(); ++row) {
    Str url = Cell(*T, "@FLD@URL", row), bare = url;
    StripVariableDelimitersInPlace(bare);
    // The cell may name a variable instead of holding a URL. One defined in VariablesContextText,
    // which BuildPass fills at its start, passes without the URL check. Any other text that fails
    // the check is reported and its row skipped, while the pass goes on.
    bool variable = !bare.Empty() && !ReadVariableDefinition(VariablesContextText, bare).Empty();
    if (!variable && !IsValidBuildUrl(url)) {
      BuildError(Str("Building error"),
                 Str("The remote extension: |n") + url + " |nconsists of an invalid URL.");
      continue;
    }
    // The second row is required in any case, the first only with bfExtensionsRequired. A required
    // row gets its error and introduction texts under the names of the REQUIRED dialogs and the
    // modifier RQ, and its SkipOnErr field is then not looked at.
    bool required = row == 1 || (Flags & bfExtensionsRequired);
    Str strings = Cell(*T, "@FLD@Strings", row);
    if (required) {
      MoveStringsSection(strings, "DLG_URLERROR", "DLG_URLERRORREQUIRED");
      MoveStringsSection(strings, "DLG_DOWNLOADINTRO", "DLG_DOWNLOADINTROREQUIRED");
    }
    Str def, caption, deflt;
    GetRowTextReference(*T, 2, row, caption);
    GetRowTextReference(*T, 6, row, deflt);
    WriteColonKey(def, Str("Name"), url);
    WriteColonKeyLines(def, Str("Caption"), caption);
    WriteColonKeyLines(def, Str("Default"), deflt);
    WriteColonKey(def, Str("User"), Cell(*T, "@FLD@UserName", row));
    WriteColonKeyLines(def, Str("Password"), Cell(*T, "@FLD@Password", row));
    WriteColonKeyLines(def, Str("Strings"), strings);
    if (required)
      AddModifiers(def, Str("RQ"));
    else if (CellInt(*T, "@FLD@SkipOnErr", row))
      AddModifiers(def, Str("SK"));
    AddModifiers(def, Str("URL"));
    const Str name(names[row]);
    // The delimiters go on last, when the definition already holds its keys and modifiers.
    WrapInVariableDelimiters(def, def);
    WriteVariablesKey(SetupScript, name, def);
    Str source;
    WrapInVariableDelimiters(name, source);
    // The first row gives @@REMOTESRCMEM, @@REMOTESRCCRC and @@REMOTESRCVER. Each names its
    // cabinet entry and takes the URL variable as its source, so the address is defined in one
    // place.
    for (const char* entry : {"MEM", "CRC", "VER"}) {
      Str part;
      WriteColonKey(part, Str("Name"), Str(entry));
      WriteColonKey(part, Str("Source"), source);
      AddModifiers(part, Str("CAB"));
      WrapInVariableDelimiters(part, part);
      WriteVariablesKey(SetupScript, name + entry, part);
    }
    if (row == 0) Put("GLOBAL", "ExtReqVer", Cell(*T, "@FLD@Version", row));
  }
}

// The empty owner marks the block as the setup's own. Claim then refuses a name that is already
// taken instead of sharing the stored block.
bool AddInitBlock(const char* Name, const Str& Text) {
  Str error;
  if (MainSetupStream.AddBlock(Str(Name), Text, true, Str(), error)) return true;
  BuildError(Str("Building error"), error);
  return false;
}

bool WriteInitBlocks(const Str& SelfList) {
  Str plan, general, foldersCm, foldersMore;
  // All four files are read before the first block is added, so a missing one ends the pass with
  // the stream unchanged. The last of them depends on whether the setup installs per machine.
  bool ok = BuildSystem && BuildSystem->ReadInitFile(Str("InstPlane.ifn"), plan) &&
            BuildSystem->ReadInitFile(Str("GENERAL_CM.ifn"), general) &&
            BuildSystem->ReadInitFile(Str("FOLDERS_CM.ifn"), foldersCm) &&
            BuildSystem->ReadInitFile(
                Str(IsPerMachineInstall() ? "FOLDERS_PM.ifn" : "FOLDERS_PU.ifn"), foldersMore);
  if (!ok) {
    BuildError(Str("Error!"), Str("Error opening inizialization file!"));
    return false;
  }
  Str self = SelfList;
  WriteIniKeyEncoded(plan, Str(), Str("SelfObs"), self);
  Str vars = ReadIniKeyRaw(Script(), Str(secVARIABLES), Str());
  // The project's variables come before the general ones, and the line break between them is added
  // only when the project has some. The folder variables below are put together the same way.
  Str vcm = Str("[VARIABLES]\r\n") + vars + (vars.Empty() ? "" : "\r\n") + general;
  Str fvars = ReadIniKeyRaw(Script(), Str(secFOLDERVARIABLES), Str());
  Str fld = Str("[FOLDERVARIABLES]\r\n") + fvars + (fvars.Empty() ? "" : "\r\n") + foldersCm +
            "\r\n" + foldersMore;
  if (!AddInitBlock("#INSTPLANE#", plan) || !AddInitBlock("#VCM#", vcm) ||
      !AddInitBlock("#FLD#", fld))
    return false;
  // The variables now live in the blocks, so the script gives up its two sections. A variable
  // written to the script after this point would not reach #VCM# or #FLD#.
  WriteIniKey(SetupScript, Str(secVARIABLES), Str(), Str());
  WriteIniKey(SetupScript, Str(secFOLDERVARIABLES), Str(), Str());
  // The two fixed texts of the builder, plain.
  Str csidl, cnstt, error;
  BuildSystem->ReadInitFile(Str("CSIDL.ifn"), csidl);
  BuildSystem->ReadInitFile(Str("CNSTT.ifn"), cnstt);
  // These two blocks are stored uncompressed. The names are split after \x01 because C is a hex
  // digit and would be read as part of the escape.
  if (!MainSetupStream.AddBlock(Str("\x01"
                                    "CSIDL"),
                                csidl, false, Str(), error) ||
      !MainSetupStream.AddBlock(Str("\x01"
                                    "CNSTT"),
                                cnstt, false, Str(), error)) {
    BuildError(Str("Building error"), error);
    return false;
  }
  return true;
}

bool FilesHaveSpecialModes() {
  TMainStream_Info* F = BuildTables.Files;
  if (!HasRows(F)) return false;
  // One file is enough: 0x80006000 stands for the bits 13, 14 and 31. BuildPass then insists on
  // uninstall support, except for an add-on.
  for (int32_t row = 0; row < F->Stream->RowCount(); ++row)
    if (uint32_t(CellInt(*F, "@FLD@IMINT", row)) & 0x80006000u) return true;
  return false;
}

// Declared ahead because BuildMainStream calls it before its body appears further down; both
// unnamed namespace parts are the same one.
bool BuildPass(uint32_t Flags, const TItemProgress& Callback);

} // namespace

// The debug library travels when the builder's debug option is on.
void WriteDebugLibrary() {
  if (BuildDebugWord() == 0) return;
  Str dll, error;
  // Without a library from the host no block is added. A block that fails is reported but does not
  // end the pass.
  if (BuildHost.ReadDebugLibrary) BuildHost.ReadDebugLibrary(dll);
  if (!dll.Empty() && !MainSetupStream.AddBlock(Str("#DEBUGDLL#"), dll, true, Str(), error))
    BuildError(Str("Building error"), error);
}

// The setup types ([LIST_TYPES], each type's group list) and the groups
// ([FILES_GROUPS], Versions) of the setup script, written into Script: the
// build writes them into its script, the main window into a scratch text.
void WriteTypesSection(Str& Script) {
  if (TMainStream_Info* T = BuildTables.Types; HasRows(T)) {
    Str list;
    for (int32_t row = 0; row < T->Stream->RowCount(); ++row) {
      TRecordText r;
      Str name = Cell(*T, "Name", row);
      r.Field("Name", name);
      // The first type in the table is the preset one.
      if (row == 0) r.FieldHex("InstMode", 0x10000000);
      AppendRecord(list, r.Text());
      WriteIniKey(Script, Str("FILES_GROUPS"), MakeGroupsKey(name), Cell(*T, "BGroups", row));
    }
    WriteScriptList(Script, Str("LIST_TYPES"), list);
  }
}

// The parameter hides the function Script() above, so everything here goes to the caller's text
// and not straight to SetupScript.
void WriteGroupsSection(Str& Script) {
  if (TMainStream_Info* G = BuildTables.Groups; HasRows(G)) {
    Str groups, fixed, sec("FILES_GROUPS");
    for (int32_t row = 0; row < G->Stream->RowCount(); ++row) {
      Str name = Cell(*G, "Name", row);
      // The group "Base" gets no entry in [Versions] but is otherwise written like the others.
      if (!SameStr(name, Str("Base")))
        WriteIniKey(Script, Str("Versions"), name, Cell(*G, "@FLD@VersionS", row));
      AddListItem(groups, name);
      if (CellInt(*G, "Fix", row)) AddListItem(fixed, name);
      uint32_t low = 0, high = 0;
      // The mask comes in two 32-bit halves, stored under separate keys: the low half under Bits1
      // and the high half under Bits2.
      GetItemGroupMask(*G->Stream, row, low, high);
      WriteIniKeyHex(Script, sec, MakeBits1Key(name), low);
      WriteIniKeyHex(Script, sec, MakeBits2Key(name), high);
      WriteIniKey(Script, sec, MakeExtraSizeKey(name), Cell(*G, "ESize", row));
      WriteIniKey(Script, sec, MakeGroupsKey(name), Cell(*G, "BGroups", row));
      Str cond;
      ComposeItemCondition(Cell(*G, "@FLD@Condition", row), Cell(*G, "@FLD@OS", row),
                           Cell(*G, "@FLD@Lng", row), cond);
      WriteIniKey(Script, sec, MakeConditionKey(name), cond);
    }
    WriteIniKey(Script, sec, Str("Groups"), groups);
    WriteIniKey(Script, sec, MakeGroupsKey(Str("Fix")), fixed);
  }
}

bool BuildMainStream(uint32_t Flags, const TItemProgress& Callback) {
  // Running out of memory ends the pass with its message, wherever it
  // happens: in the standard allocator or in the library's buffers.
  try {
    return BuildPass(Flags, Callback);
  } catch (const std::bad_alloc&) {
  } catch (const EmmOutOfMemory&) {
  } catch (const EmmOutOfSpace&) {
  }
  // The three handlers are empty and lead here, so each kind of memory shortage gives the same
  // message. Other exceptions go on to the caller.
  BuildHost.Message(Str("Error!"),
                    Str("The system has not enough memory|nfor completing the building process."));
  return false;
}

namespace {

// False means the pass stopped on a cancel, a refused question or an error, with stream and script
// possibly half done. The next pass clears the stream and copies the script afresh, so nothing has
// to be undone here.
bool BuildPass(uint32_t Flags, const TItemProgress& Callback) {
  if (Cancelled()) return false;
  // 1. The pass's counters and files map.
  Pass.FilesMap = Str();
  Pass.Written = 0;
  Pass.Total =
      (BuildTables.Files && BuildTables.Files->Stream ? BuildTables.Files->Stream->RowCount() : 0) +
      (BuildTables.TempFiles && BuildTables.TempFiles->Stream
           ? BuildTables.TempFiles->Stream->RowCount()
           : 0);
  if (BuildHost.RefreshPagesGrid) BuildHost.RefreshPagesGrid();
  // The variables the engine expands against during the pass: those of
  // the installer texts, the folder tables and the variable pools.
  {
    // Taken from PrjInfoText because SetupScript still holds the text of the pass before at this
    // point.
    Str vars;
    CopyIniSection(PrjInfoText, vars, Str(secVARIABLES));
    WriteFieldVariables4(vars, true);
    WriteUserVariablePools(vars);
    VariablesContextText = vars;
  }
  // 2. Project facts.
  bool addOn = ProjectIsAddOnBuild();
  bool uninstall = BuildHost.GetUninstallSupport && BuildHost.GetUninstallSupport();
  // The word starts at zero and collects its bits from many steps, up to the line that writes it
  // near the end.
  Pass.InstallWord = 0;
  if (HasRows(BuildTables.Files) || HasRows(BuildTables.Registry) || HasRows(BuildTables.Links) ||
      HasRows(BuildTables.IniEntries))
    Pass.InstallWord |= 0x8;
  Str product = ReadInfoTextNeutral(Str("GLOBAL"), Str("Product"));
  Str guid = ReadInfoTextNeutral(Str("GLOBAL"), Str("ProductGUID"));
  // Items without a group: the main window assigns them or the user skips
  // them, once per build.
  if ((Flags & bfBuild) && !Pass.GroupsAssigned) {
    // The mark is set before the call and not reset in this function, so a later pass does not ask
    // again. A refusal counts as the user's cancel.
    Pass.GroupsAssigned = true;
    if (BuildHost.AssignMissingGroups && !BuildHost.AssignMissingGroups(Flags & bfBuild)) {
      ProgressStatus = ProgressCancelled;
      return false;
    }
  }
  // 3. Uninstall support and the product's name.
  bool special = false;
  if (Flags & bfBuild) {
    special = FilesHaveSpecialModes();
    if (special && !uninstall && !addOn) {
      Str text(
          "The 'Install mode' property of one or more of the listed|nfiles contains one or more "
          "of the following options:|n* Register as system's SHARED DLLs file (Rd)|n* Register "
          "as IN-PROC server (OCX-DLL) (Rs)|n* Register as private shared item (Rp)|n|nBecause of "
          "this they need of a special management|nand the 'Uninstallation support' should be "
          "enabled.|n|nDo you want to enable the 'Uninstallation support' now?");
      if (!BuildHost.Ask(bqEnableUninstall, Str("Warning"), text)) {
        BuildHost.Message(Str("Error!"), Str("Building cancelled!"));
        return false;
      }
      if (BuildHost.SetUninstallSupport) BuildHost.SetUninstallSupport();
      // The local value was read before the question, so it has to follow the answer for the tests
      // below to see it.
      uninstall = true;
    }
    // A name is demanded only when something is installed that can be uninstalled and neither a
    // product name nor a GUID could identify it.
    if (!(Flags & bfNoProductQuestion) && uninstall && BuildHost.HasItemsToInstall() &&
        product.Empty() && guid.Empty()) {
      Str name;
      if (!BuildHost.AskProductName || !BuildHost.AskProductName(name) || name.Empty()) {
        BuildHost.Message(Str("Error!"), Str("The building process can't continue!"));
        return false;
      }
      // Kept in the project's texts as well, so the next pass reads the name from there and does
      // not ask again.
      SetInfoTextNeutral(Str("GLOBAL"), Str("Product"), name);
      product = name;
      if (BuildHost.RefreshProductInfo) BuildHost.RefreshProductInfo();
    }
  }
  // Temporary files alone call for the uninstaller but not for uninstall records: needUninstaller
  // is then true and uninstallRecords false. Without bfBuild both are false.
  bool needUninstaller =
      (Flags & bfBuild) && (special || uninstall || addOn || HasRows(BuildTables.TempFiles));
  bool uninstallRecords = (Flags & bfBuild) && (special || uninstall || addOn);
  // 4, 5. The stream starts with the main setup program.
  if (!(Flags & bfMeasure)) ProgressLogLine(Str("Initializing streams"));
  MainSetupStream.Clear();
  if (!(Flags & bfRemoteHeader)) {
    Str image;
    if (!BuildSystem || !BuildSystem->ReadDataPayload(Str("MZm"), image)) {
      BuildHost.Message(Str("Error!"), Str("Error opening the main setup file!"));
      return false;
    }
    // Both patches overwrite bytes in place and keep the length of the image. They have to come
    // before SetImage, which copies the bytes into the stream, and SetImage before the first
    // block, since it clears the stream.
    PatchIcon(image);
    PatchManifest(image);
    MainSetupStream.SetImage(image);
  }
  // 7. The buffer grows by the pass's whole payload at once, so it grows
  // rarely while the blocks are appended.
  {
    // An image of 1,000,000 bytes with bfBuild and files of 5,000,000 bytes gives 7,020,000. The
    // sum is kept in 64 bits, and the cast to uint32_t keeps a file size above 2 GB from counting
    // as negative.
    int64_t grow = int64_t(MainSetupStream.Size()) + 800000;
    if (Flags & bfBuild) grow += 220000;
    if (!(Flags & (bfTestBuild | bfCdImage)))
      for (TMainStream_Info* T : {BuildTables.Files, BuildTables.TempFiles})
        if (HasRows(T))
          for (int32_t row = 0; row < T->Stream->RowCount(); ++row)
            grow += uint32_t(CellInt(*T, "@FLD@FileSize", row));
    // Capped at 1 GB so the step fits into int32_t. Set after SetImage, whose Clear initialises
    // the buffer anew.
    MainSetupStream.SetGrowth(int32_t(std::min<int64_t>(grow, 1 << 30)));
  }
  // 6. Folder variables.
  if (BuildHost.BuildFolderVariablesSection) BuildHost.BuildFolderVariablesSection();
  // 8. The script starts as the installer texts, [DISKS] kept.
  Str disks = ReadIniKeyRaw(SetupScript, Str("DISKS"), Str());
  // Starting over from the project's texts keeps the edits of an earlier pass from being applied
  // twice. The disks were read just before because this assignment drops them.
  SetupScript = PrjInfoText;
  if (!disks.Empty()) WriteIniKey(SetupScript, Str("DISKS"), Str(), disks);
  // 9. Default texts.
  if (ReadInfoTextNeutral(Str("GLOBAL"), Str("ProductCaption")).Empty())
    Put("GLOBAL", "ProductCaption", product);
  bool kept = false;
  if (BuildHost.HasDialogTexts && !BuildHost.HasDialogTexts(SetupScript)) {
    BuildHost.CopyDefaultDialogTexts(SetupScript);
    if (AskKeepTexts(0, Str(MissingDialogTexts))) {
      Str copy = SetupScript;
      // [DISKS] belongs to the build and must not end up in the project. The copy is taken this
      // early so that the project receives the default texts but not the sections reworked further
      // down.
      WriteIniKey(copy, Str("DISKS"), Str(), Str());
      PrjInfoText = copy;
      kept = true;
    }
    RefreshProgressWindow();
  }
  if (!needUninstaller) {
    // A setup without uninstaller carries none of its texts.
    WriteIniKey(SetupScript, Str("UNINSTALLCMD"), Str(), Str());
  } else if (BuildHost.HasUninstallerTexts && !BuildHost.HasUninstallerTexts(SetupScript)) {
    BuildHost.CopyDefaultUninstallerTexts(SetupScript);
    if (AskKeepTexts(1, Str(MissingUninstallerTexts))) {
      Str copy = SetupScript;
      WriteIniKey(copy, Str("DISKS"), Str(), Str());
      PrjInfoText = copy;
      kept = true;
    }
  }
  if (kept) {
    if (BuildHost.RefreshTextViews) BuildHost.RefreshTextViews();
    MarkProjectModified();
  }
  // 10, 11.
  WriteIniKeyHex(SetupScript, Str("GLOBAL"), Str("DebugWord"), uint32_t(BuildDebugWord()));
  if (BuildHost.ResolveInheritedVisualProperties)
    BuildHost.ResolveInheritedVisualProperties(SetupScript);
  // 12. Item placeholders of the download and URL dialogs.
  for (const char* d : {"DLG_DOWNLOAD", "DLG_DOWNLOADINTRO", "DLG_DOWNLOADINTROREQUIRED",
                        "DLG_URLERROR", "DLG_URLERRORREQUIRED"}) {
    Str body = ReadIniKeyRaw(SetupScript, Str(d), Str());
    if (body.Empty()) continue;
    Str before = body;
    // Besides changing body, the call may need variables in SetupScript, so it stands well before
    // [VARIABLES] is packed.
    ResolveItemPlaceholders(SetupScript, body);
    if (!(body == before)) WriteIniKey(SetupScript, Str(d), Str(), body);
  }
  // 13.
  WriteOSVersions();
  // 14. Defaults of the wizard texts.
  if (Get("GLOBAL", "FormTitle").Empty()) Put("GLOBAL", "FormTitle", Str("Setup"));
  static const char* const buttons[][2] = {{"BtnPrev", "< &Back"}, {"BtnNext", "&Next >"},
                                           {"BtnCanc", "&Cancel"}, {"BtnMore", "&More..."},
                                           {"BtnUp", "&Up level"}, {"BtnSelAll", "&Select all"}};
  // Only empty captions get a default; a text the project sets stays.
  for (const auto& b : buttons)
    if (Get("DEFAULT", b[0]).Empty()) Put("DEFAULT", b[0], Str(b[1]));
  // 15 - 17.
  WriteLicensePage();
  WriteTypesSection(SetupScript);
  WriteGroupsSection(SetupScript);
  WritePageFields(BuildTables.UserFields, "PAGE_USER");
  WritePageFields(BuildTables.UserFieldsIntro, "PAGE_INTR");
  // 18. Variables.
  WriteAllFieldVariables(SetupScript, false);
  WriteUserVariablePools(SetupScript);
  // 19. Product and updates.
  Str selfList;
  WriteProductRecords(selfList);
  // 20. Pages.
  WriteOptionPages();
  WriteShortcutOptions();
  WriteLanguageDialog();
  {
    // The progress page and the download dialog show the variables INSTTEXT and DOWNTEXT, in place
    // of the Text the project may have there.
    Str v;
    WrapInVariableDelimiters(Str("INSTTEXT"), v);
    Put("PAGE_PRGR", "Text", Str("\x1F") + v);
    WrapInVariableDelimiters(Str("DOWNTEXT"), v);
    Put("DLG_DOWNLOAD", "Text", Str("\x1F") + v);
  }
  WritePageConditions();
  if (Cancelled()) return false;
  // 21. Item checks.
  if ((Flags & bfBuild) && BuildHost.CheckItemTables && !BuildHost.CheckItemTables()) {
    BuildHost.Message(Str("Error!"), Str("Building cancelled!"));
    return false;
  }
  // 22. Item flags.
  uint32_t itemFlags = Flags & 0xFCB83701u;
  if (needUninstaller) itemFlags |= ifUninstallerNeeded;
  if (uninstallRecords) itemFlags |= ifUninstallRecords;
  // The registry step gets a flag word of its own: bfBuild and, where uninstall records are
  // written, ifRegistryUninstall.
  uint32_t regFlags = (Flags & bfBuild) | (uninstallRecords ? uint32_t(ifRegistryUninstall) : 0u);
  // 23 - 25. The item sections.
  ProgressLogLine(Str((Flags & bfMeasure) ? "Preparing first pass" : "Preparing final pass"));
  if (!WriteFileSections(itemFlags, Callback)) return false;
  if (CurrentProgressWindow() && !(Flags & bfTestBuild)) CompleteTotalProgress();
  // The steps below work on the whole script, each long with many items:
  // the window answers between them.
  CheckProgressMessages();
  WriteLinksSection(itemFlags);
  CheckProgressMessages();
  if (!WriteRegistrySection(regFlags)) return false;
  CheckProgressMessages();
  // Data texts of the special changes are numbered above the registry's.
  Pass.DataNum = 1;
  // The result is one above the highest number in use: registry rows with 3, 7 and 0 give 8, and
  // without registry rows it stays 1.
  if (HasRows(BuildTables.Registry))
    for (int32_t row = 0; row < BuildTables.Registry->Stream->RowCount(); ++row)
      Pass.DataNum =
          std::max(Pass.DataNum, CellInt(*BuildTables.Registry, "@FLD@DataNum", row) + 1);
  WriteExecutionSections(itemFlags);
  WriteTempExecutionSections(itemFlags);
  WriteIniEntriesSection(itemFlags);
  WriteSpecialChangesSection(itemFlags);
  WriteImages();
  WriteSupportLibraries();
  WriteDebugLibrary();
  // 26.
  if (Cancelled()) {
    // Closes the log line opened with "Preparing first pass" or "Preparing final pass"; the normal
    // way on marks it completed instead.
    MarkLogLineCancelled();
    return false;
  }
  MarkLogLineCompleted();
  CheckProgressMessages();
  // 27. The remote sources and the extensions dialog shown, whose item
  // placeholders need their variables before [VARIABLES] is packed.
  if (Flags & bfExtensions) {
    // Runs before WriteInitBlocks because it writes variables, and before the install word is
    // stored because it may set a bit of it.
    WriteRemoteSources(Flags);
    Str body = ReadIniKeyRaw(
        SetupScript, Str((Flags & bfExtensionsRequired) ? "DLG_EXTINTRO_REQ" : "DLG_EXTINTRO"),
        Str());
    ResolveItemPlaceholders(SetupScript, body);
    // The dialog that fits the flags is stored under one common name, so its two sources can be
    // emptied in step 35.
    WriteIniKey(SetupScript, Str("DLG_EXTINTRO_X"), Str(), body);
  }
  // 28. The files map.
  if (!(Flags & bfNoFilesMap)) WriteIniKey(SetupScript, Str("FILES_MAP"), Str(), Pass.FilesMap);
  CheckProgressMessages();
  // 29, 30.
  if (!WriteInitBlocks(selfList)) return false;
  CheckProgressMessages();
  // 31 - 34. The install word and the uninstaller's groups.
  int32_t pm = GetPerMachineMode();
  // The mode's bits are spread over the word: 1 becomes 0x1, 2 becomes 0x10000 and 4 becomes
  // 0x20000, so mode 3 gives 0x10001.
  if (pm & 1) Pass.InstallWord |= 0x1;
  if (pm & 2) Pass.InstallWord |= 0x10000;
  if (pm & 4) Pass.InstallWord |= 0x20000;
  // AdminReq counts only together with bit 0x2, which an earlier step must have set; the test
  // therefore stands after the item sections.
  if (ReadInfoGlobalInt(Str("AdminReq"), 0) != 0 && (Pass.InstallWord & 0x2))
    Pass.InstallWord |= 0x10;
  // The groups count only when CustomUninstall is set. They are emptied first, so the clean-up of
  // line breaks below finds nothing to do in the other case.
  if (ReadIniInt(SetupScript, Str("UNINSTALLCMD"), Str("CustomUninstall"), 0) == 0)
    Put("UNINSTALLCMD", "CustomGroups", Str());
  WriteUpdateSections();
  Str cg = Get("UNINSTALLCMD", "CustomGroups");
  if (!cg.Empty()) {
    ReplaceAllText(cg, Str("\r\n"), Str(), 1);
    Put("UNINSTALLCMD", "CustomGroups", cg);
  }
  // Bits added to Pass.InstallWord after this line would not reach the script.
  WriteIniKeyHex(SetupScript, Str("GLOBAL"), Str("InstallWord"), Pass.InstallWord);
  // 35. Extension dialogs (the one shown was written with the remote
  // sources).
  if (!(Flags & bfExtensions)) WriteIniKey(SetupScript, Str("DLG_BADEXT"), Str(), Str());
  // Both originals go in every case; the dialog that is shown, if there is one, stands under
  // DLG_EXTINTRO_X.
  WriteIniKey(SetupScript, Str("DLG_EXTINTRO"), Str(), Str());
  WriteIniKey(SetupScript, Str("DLG_EXTINTRO_REQ"), Str(), Str());
  CheckProgressMessages();
  // 36. The script itself.
  Str error;
  // Last, because the steps above still change the text, and uncompressed, unlike the
  // initialisation blocks.
  if (!MainSetupStream.AddBlock(Str("[SETUPINFO]"), SetupScript, false, Str(), error)) {
    BuildError(Str("Building error"), error);
    return false;
  }
  return true;
}

} // namespace
