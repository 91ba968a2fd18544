/*
 * Copies, moves, swaps and checks installer texts by walking fixed lists of section and key names.
 * An outer function opens the caller's texts as documents, the walks hand texts to CopyKey and
 * font looks to CopyLook, and a text is stored back only when its document changed. The flag word
 * decides at each key whether a value is written, converted or removed from the source. Table rows
 * met on the way are collected and can then be matched to PrjInfoText, which has to happen after
 * the text is stored. The rich-text reader at the end works on its own.
 */
#include "project/utils/UZUD_181_Utils_infotexts.h"

#include <functional>
#include <vector>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_infotexts_doc.h"
#include "project/utils/UZUD_181_Utils_texts.h"

// ======================================================================
// Key sets
// ======================================================================

const char* const InfoPageSections[18] = {
    "PAGE_INTR", "PAGE_READ", "PAGE_CPYR", "PAGE_USER", "PAGE_TYPS", "PAGE_CUST",
    "PAGE_SEL1", "PAGE_OPT1", "PAGE_SEL2", "PAGE_OPT2", "PAGE_FLDR", "PAGE_LNKO",
    "PAGE_SHRT", "PAGE_SEL3", "PAGE_OPT3", "PAGE_INST", "PAGE_PRGR", "PAGE_SEND",
};
const char* const InfoTitleKeys[4] = {"Title", "Title2", "ImgTxt", "ImgTxt2"};
const char* const InfoBodyKeys[10] = {"Text",    "BtnPrev",   "BtnNext",  "BtnCanc",    "BtnUp",
                                      "BtnMore", "BtnSelAll", "TextMemo", "TextStatus", "TextLink"};
// TextLink is in InfoBodyKeys too, so a full walk of the pages visits PAGE_PRGR TextLink twice
// even when the progress group is not selected.
const char* const InfoProgressKeys[7] = {"TextFile",         "TextFileTemp", "TextLink",
                                         "TextIniFileEntry", "TextReg",      "TextExec",
                                         "TextLogWriting"};
// The second key is split into two literals because a hex escape takes every hex digit that
// follows it: the D of DSKTP would become part of \xA7. The letters L, Q and U after the other
// escapes are not hex digits, so those keys need no split.
const char* const InfoShortcutCaptions[4] = {"CPTN\x14\xA7LINKS",
                                             "CPTN\x14\xA7"
                                             "DSKTP",
                                             "CPTN\x14\xA7QUICK", "CPTN\x14\xA7USRPM"};
// The size is written out here and in the header. With fewer names than the size says, the
// remaining entries would be null pointers, and the walks would pass them on as section names.
const char* const InfoDialogSections[50] = {
    "DLG_REBOOTREQUIRED",
    "DLG_INTRO",
    "DLG_PRGPERMACHINE_ABORT",
    "DLG_PERMACHINE",
    "DLG_64BITREQUIRED",
    "DLG_PRGPERMACHINE_DEACTIVATE",
    "DLG_PAGENEXTERR",
    "DLG_REGACCESS_ERROR",
    "DLG_ADMINACCESSREQ",
    "DLG_OSVERSION_ERROR",
    "DLG_STARTCND_ERROR1",
    "DLG_STARTCND_ERROR2",
    "DLG_STARTCND_ERROR3",
    "DLG_CONFIRMINSTALLATION",
    "DLG_CONFIRMTEMPINSTALLATION",
    "DLG_SETUPCANCELLED",
    "DLG_SETUPCOMPLETED",
    "DLG_EXIT",
    "DLG_FILENAMEERROR",
    "DLG_NOTENOUGHSPACE",
    "DLG_FILEUSEDBYWINDOWS",
    "DLG_FILEOLDER",
    "DLG_FILELANGUAGEDIFFERS",
    "DLG_FILEWRITEPROTECTED",
    "DLG_FILEWRITEERROR",
    "DLG_DISKFULL",
    "DLG_OUTOFMEMORY",
    "DLG_UNRECOVERABLEERROR",
    "DLG_CONFIRMSETUPCANCEL",
    "DLG_UPDATE",
    "DLG_PRGFOUND_NOUPDATE",
    "DLG_PRGFOUND_UPDATE",
    "DLG_PRGFOUND_ABORT",
    "DLG_PRGFOUND_NOTIFY",
    "DLG_PRGNOTFOUND_ABORT",
    "DLG_OWNEDFOLDER",
    "DLG_OWNEDFOLDERDIFFUSER",
    "DLG_ACCESSDENIED",
    "DLG_REQNEXTDISK",
    "DLG_FILECORRUPTED",
    "DLG_FILECORRUPTEDREQUIRED",
    "DLG_DOWNLOADINTRO",
    "DLG_DOWNLOADINTROREQUIRED",
    "DLG_URLERROR",
    "DLG_URLERRORREQUIRED",
    "DLG_EXTINTRO",
    "DLG_EXTINTRO_REQ",
    "DLG_BADEXT",
    "DLG_EXTINVALIDVER",
    "DLG_TXTLNG",
};
// Six sections of InfoDialogSections are left out because their texts may be missing: DLG_INTRO,
// DLG_PAGENEXTERR, DLG_SETUPCANCELLED, DLG_SETUPCOMPLETED, DLG_UPDATE and DLG_TXTLNG. A new dialog
// that must have texts belongs in both lists.
const char* const RequiredDialogSections[44] = {
    "DLG_REBOOTREQUIRED",
    "DLG_PRGPERMACHINE_ABORT",
    "DLG_PERMACHINE",
    "DLG_64BITREQUIRED",
    "DLG_PRGPERMACHINE_DEACTIVATE",
    "DLG_REGACCESS_ERROR",
    "DLG_ADMINACCESSREQ",
    "DLG_OSVERSION_ERROR",
    "DLG_STARTCND_ERROR1",
    "DLG_STARTCND_ERROR2",
    "DLG_STARTCND_ERROR3",
    "DLG_CONFIRMINSTALLATION",
    "DLG_CONFIRMTEMPINSTALLATION",
    "DLG_EXIT",
    "DLG_FILENAMEERROR",
    "DLG_NOTENOUGHSPACE",
    "DLG_FILEUSEDBYWINDOWS",
    "DLG_FILEOLDER",
    "DLG_FILELANGUAGEDIFFERS",
    "DLG_FILEWRITEPROTECTED",
    "DLG_FILEWRITEERROR",
    "DLG_DISKFULL",
    "DLG_OUTOFMEMORY",
    "DLG_UNRECOVERABLEERROR",
    "DLG_CONFIRMSETUPCANCEL",
    "DLG_PRGFOUND_NOUPDATE",
    "DLG_PRGFOUND_UPDATE",
    "DLG_PRGFOUND_ABORT",
    "DLG_PRGFOUND_NOTIFY",
    "DLG_PRGNOTFOUND_ABORT",
    "DLG_OWNEDFOLDER",
    "DLG_OWNEDFOLDERDIFFUSER",
    "DLG_ACCESSDENIED",
    "DLG_REQNEXTDISK",
    "DLG_FILECORRUPTED",
    "DLG_FILECORRUPTEDREQUIRED",
    "DLG_DOWNLOADINTRO",
    "DLG_DOWNLOADINTROREQUIRED",
    "DLG_URLERROR",
    "DLG_URLERRORREQUIRED",
    "DLG_EXTINTRO",
    "DLG_EXTINTRO_REQ",
    "DLG_BADEXT",
    "DLG_EXTINVALIDVER",
};
const char* const InfoDialogButtonKeys[9] = {"DlgBtnYes",   "DlgBtnNo",     "DlgBtnCancel",
                                             "DlgBtnOk",    "DlgBtnAll",    "DlgBtnSkip",
                                             "DlgBtnRetry", "DlgBtnBrowse", "DlgBtnExit"};
const char* const InfoUninstallerKeys[29] = {
    "Title",      "PAGE1",        "PAGE2",         "PAGE3",           "DLGCANCEL",
    "DLGSTART",   "DLGDLLREMOVE", "DLGREBOOT",     "DLGERRREMOVE",    "DLGERRREMOVEREG",
    "DLGENDOK",   "DLGENDOKNC",   "DLGENDERRORNC", "UNBTNOK",         "UNBTNYES",
    "UNBTNNO",    "UNBTNDLGCANC", "UNBTNSKIP",     "UNBTNNEXT",       "UNBTNPREV",
    "UNBTNCANC",  "UNBTNSTART",   "UNBTNSELALL",   "UNBTNAUTO",       "UNBTNCUSTOM",
    "UNPRGFILES", "UNPRGLINKS",   "UNPRGREGISTRY", "UNPRGINIENTRIES",
};
const char* const InfoDownloadKeys[5] = {"Title", "Text", "TextConnect", "TextDownload", "Bar"};

const TFontLookRef InfoFontLooks[9] = {
    {"GLOBAL", "FormFont"}, {"DEFAULT", "Text"},    {"DEFAULT", "Title"},
    {"DEFAULT", "ImgTxt"},  {"DEFAULT", "ImgTxt2"}, {"BACKCLOTH", "Title"},
    {"BACKCLOTH", "Text"},  {"BACKCLOTH", "Text2"}, {"BACKCLOTH", "Text3"},
};
// The order matters: CopyLook treats the first two entries, charset and font name, as a pair that
// is written even when empty.
const char* const InfoFontSubKeys[6] = {"FNTCHSET", "FNT", "FNTSZ", "FNTST", "FGCLR", "TXTDIR"};

const char ExportRtfCaption[] = "Export project text";
const char ExportRtfQuestion[] =
    "The text to export contains one or more fields that|nincludes 'Rich Text Format' "
    "specifications.|nIn order to make them readable from all the version|nof the program, you "
    "should convert their contents to|na plain text format.|n|nIf you press the RTF button all "
    "these fields will be|nexported without being converted.|nIf you press the Skip button all "
    "the fields that|ncontain RTF text will not be exported.|n";
// The buttons stand in the order of the TRtfExportAnswer values 0, 1 and 2, so the two have to be
// changed together.
const char* const ExportRtfButtons[3] = {"&Convert", "&RTF", "&Skip"};

// ======================================================================
// The order of the group walks
// ======================================================================

void ForEachInfoGroupKey(uint32_t Flags,
                         const std::function<void(const char* Section, const char* Key)>& Visit) {
  auto copy = [&](const char* Section, const char* Key) { Visit(Section, Key); };
  // Under this flag the pages and DEFAULT give only their visual keys. For itfThemeWrite the walk
  // makes 85 visits: 4 for BACKCLOTH, 18 * 4 = 72 page titles, 4 shortcut captions, 1 progress bar
  // and 4 for DEFAULT.
  const bool visualOnly = Flags & itfVisualOnly;
  if (Flags & itgBackcloth)
    for (const char* k : {"Title", "Text", "Text2", "Text3"}) copy("BACKCLOTH", k);
  if (Flags & itgPages) {
    for (const char* page : InfoPageSections) {
      for (const char* k : InfoTitleKeys) copy(page, k);
      Str p = page;
      if (p == "PAGE_LNKO")
        for (const char* k : InfoShortcutCaptions) copy(page, k);
      if (p == "PAGE_PRGR") copy(page, "Bar");
    }
    // The other page texts follow in a second loop, so the title keys of all pages come before the
    // first body key.
    if (!visualOnly) {
      for (const char* page : InfoPageSections)
        for (const char* k : InfoBodyKeys) copy(page, k);
      for (const char* k : InfoProgressKeys) copy("PAGE_PRGR", k);
    }
  }
  if (Flags & itgDefault) {
    for (const char* k : InfoTitleKeys) copy("DEFAULT", k);
    if (!visualOnly)
      for (const char* k : InfoBodyKeys) copy("DEFAULT", k);
  }
  // The groups below have no visual-only form, so they are left out even when their bits are set.
  if (visualOnly) return;
  if (Flags & itgSummary) {
    copy("SUMMARY", "Title");
    copy("SUMMARY", "Text");
  }
  if (Flags & itgProgress) {
    copy("PAGE_PRGR", "Title");
    copy("PAGE_PRGR", "Text");
    for (const char* k : InfoProgressKeys) copy("PAGE_PRGR", k);
    copy("PAGE_PRGR", "Bar");
    for (const char* k : InfoDownloadKeys) copy("DLG_DOWNLOAD", k);
  }
  if (Flags & itgDialogs)
    for (const char* d : InfoDialogSections) {
      copy(d, "Title");
      copy(d, "Text");
    }
  if (Flags & itgDialogButtons)
    for (const char* k : InfoDialogButtonKeys) copy("DIALOGS", k);
  if (Flags & itgUninstaller)
    for (const char* k : InfoUninstallerKeys) copy("UNINSTALLCMD", k);
}

// ======================================================================
// Walks over documents
// ======================================================================

namespace {

// The texts of one copy: one document when source and target are one text.
class TTextPair {
public:
  // Sameness goes by address, not by content. When both arguments are one variable, T() returns
  // the source document, so that a write through either side is seen by the other and neither
  // store can undo the other's. Same_ has to be declared before T_, since members are initialised
  // in order of declaration and T_ depends on it.
  TTextPair(Str& Source, Str& Target)
      : Source_(Source), Target_(Target), Same_(&Source == &Target), S_(Source),
        T_(Same_ ? Str() : Target) {}
  TInfoTextDoc& S() { return S_; }
  TInfoTextDoc& T() { return Same_ ? S_ : T_; }
  // Stores what changed back into the caller's texts.
  void Finish() {
    // There is no destructor that stores anything: without a call to Finish the changes are lost.
    if (S_.Modified()) Source_ = S_.Text();
    if (!Same_ && T_.Modified()) Target_ = T_.Text();
  }

private:
  Str& Source_;
  Str& Target_;
  bool Same_;
  TInfoTextDoc S_, T_;
};

// Handles one text: reads it under SL, decides whether it may be written under TL, and finally
// empties the source if the text is to be moved. Flags is a reference because the answer to the
// rich-text question is kept in it for the keys that follow.
void CopyKey(TInfoTextDoc& S, TInfoTextDoc& T, const Str& Section, const Str& Key, const Str& SL,
             const Str& TL, uint32_t& Flags) {
  Str v = S.ReadLang(Section, Key, SL);
  bool write = true;
  if (v.Empty() && !(Flags & itfCopyEmpty)) write = false;
  // A target that has a value is kept unless overwriting is asked for. This also protects keys
  // that a walk visits twice in a move: the second visit finds the source already empty, and with
  // itfCopyEmpty it would otherwise erase the text that the first visit had just moved.
  if (write && !(Flags & itfOverwrite) && !T.ReadLang(Section, Key, TL).Empty()) write = false;
  if (write && (Flags & (itfAskRtf | itfRtfToPlain | itfSkipRtf)) && IsRtfText(v)) {
    // Returning here passes by the removal at the end, so skipped rich text stays in the source
    // even in a move.
    if (Flags & itfSkipRtf) return;
    if (Flags & itfAskRtf) {
      // The bit is cleared before the host is asked, so later keys of the same walk do not ask
      // again. With no host question installed the answer is rtfConvert. The answer rtfKeep sets
      // no flag, and unless conversion was already requested, this text and later ones are copied
      // as they are.
      Flags &= ~itfAskRtf;
      int32_t answer = ProjectHost.AskExportRtfMode
                           ? HostAnswer(ProjectHost.AskExportRtfMode, int32_t(0))
                           : rtfConvert;
      if (answer == rtfSkip) {
        Flags |= itfSkipRtf;
        return;
      }
      if (answer == rtfConvert) Flags |= itfRtfToPlain;
    }
    if (Flags & itfRtfToPlain) {
      Str plain;
      if (ProjectHost.RtfToPlainText) ProjectHost.RtfToPlainText(v, plain);
      v = plain;
    }
  }
  if (write) T.WriteLang(Section, Key, v, TL, true);
  // The source is emptied even when nothing was written, for instance because the target already
  // had a value. A language swap counts on this to clear the neutral key.
  if (Flags & itfMove) S.WriteLang(Section, Key, Str(), SL);
}

// Merges one font look, sub-key by sub-key, into the look the target already has. Unlike CopyKey
// it does not consult itfOverwrite: a source look with a font name or charset replaces those parts
// of the target.
void CopyLook(TInfoTextDoc& Sd, TInfoTextDoc& Td, const Str& Section, const Str& Name,
              const Str& SL, const Str& TL, uint32_t Flags) {
  // Neither text has the section: both values are empty and writing an
  // empty value into a missing section writes nothing.
  if (!Sd.HasSection(Section) && !Td.HasSection(Section)) return;
  Str key = MakeVisualKey(Name);
  Str t = Td.ReadLang(Section, key, TL);
  Str s = Sd.ReadLang(Section, key, SL);
  // A source look with neither font name nor charset counts as absent. Unless empty values are to
  // be copied, its sub-keys are then neither copied nor removed.
  if ((Flags & itfCopyEmpty) || !ReadIniTopKey(s, "FNT").Empty() ||
      !ReadIniTopKey(s, "FNTCHSET").Empty()) {
    for (int i = 0; i < 6; ++i) {
      Str sub = InfoFontSubKeys[i];
      Str x = ReadIniTopKey(s, sub);
      // Charset and font name go over together even when one is empty, so a new name never keeps
      // the old charset. The rest go over only when set: a source with FNT and FNTSZ replaces
      // name, charset and size, but leaves the target's FNTST, FGCLR and TXTDIR alone.
      if (i < 2 || !x.Empty() || (Flags & itfCopyEmpty)) WriteIniTopKey(t, sub, x);
      if (Flags & itfMove) WriteIniTopKey(s, sub, Str());
    }
  }
  Td.WriteLang(Section, key, t, TL);
  if (Flags & itfMove) Sd.WriteLang(Section, key, s, SL);
}

void CopyLooks(TInfoTextDoc& S, TInfoTextDoc& T, const Str& SL, const Str& TL, uint32_t Flags) {
  // Shields the neutral looks in a swap. When they are the source they are copied but not removed;
  // when they are the target, a language without a font of its own does not blank them. Both tests
  // are needed because a swap runs once in each direction.
  if (Flags & itfFontLooks) {
    if (TL.Empty()) Flags &= ~itfCopyEmpty;
    if (SL.Empty()) Flags &= ~itfMove;
  }
  for (const TFontLookRef& l : InfoFontLooks) CopyLook(S, T, l.Section, l.Name, SL, TL, Flags);
}

// Flags is this function's own copy, which the lambda shares across all its calls. A rich-text
// answer therefore holds for the whole group walk but does not reach the caller.
void ExtractGroups(TInfoTextDoc& S, TInfoTextDoc& T, const Str& SL, const Str& TL, uint32_t Flags) {
  // The keys of a section that neither text has change nothing (they read
  // empty, and an empty value written into a missing section writes
  // nothing): a run of keys of such a section costs one look, not one per
  // key. A text of a few keys (an item row's strings) is walked in a
  // fraction of the time.
  const char* absent = nullptr;
  ForEachInfoGroupKey(Flags, [&](const char* Section, const char* Key) {
    // Compares pointers, not characters. Equal names at different addresses only cost another
    // lookup, so the shortcut cannot give a wrong result.
    if (Section == absent) return;
    const std::string_view sec(Section);
    if (!S.HasSection(sec) && !T.HasSection(sec)) {
      absent = Section;
      return;
    }
    absent = nullptr;
    CopyKey(S, T, Str(Section), Key, SL, TL, Flags);
  });
}

// The tables of the user-variable pool, by their place in it.
enum : int32_t {
  poolGeneral = 0,
  poolConditional = 1,
  poolExpression = 2,
  poolFiles = 3,
  poolIniEntries = 4,
  poolRegistry = 5,
  poolResources = 6,
  poolURL = 7,
  poolCabinet = 8,
};

struct TSlotRow {
  TMainStream_Info* Table;
  int32_t Slot;
  int32_t Row;
};

// Copies the texts whose keys depend on table rows rather than on the fixed lists. Tables with
// slots build keys from a row's link and have their rows collected in Refresh; the others build
// keys from the Name field and are not collected. Refresh holds pointers to the tables, so it must
// be used while those tables and their row numbers are unchanged.
void CopyTableTexts(TInfoTextDoc& S, TInfoTextDoc& T, const Str& SL, const Str& TL, uint32_t Flags,
                    std::vector<TSlotRow>& Refresh) {
  // Copying empty values only matters together with itfOverwrite: a row without a source text then
  // clears its target. Without that flag a target that has a value is still kept.
  Flags |= itfCopyEmpty;
  // Nothing of a section that neither text has can change (an empty source
  // value only removes a target value under the overwrite flag, and there
  // is none then).
  auto worthWalking = [&](const Str& Section) {
    return S.HasSection(Section) || T.HasSection(Section);
  };
  auto slots = [&](TMainStream_Info& Table, std::initializer_list<int32_t> Slots) {
    if (!Table.Stream) return;
    for (int32_t slot : Slots) {
      Str section;
      GetSlotSection(Table, slot, section);
      bool walk = !section.Empty() && worthWalking(section);
      for (int32_t row = 0; row < Table.Stream->RowCount(); ++row) {
        if (walk) {
          Str key;
          GetRowTextKey(Table, slot, row, key);
          if (!key.Empty()) CopyKey(S, T, section, key, SL, TL, Flags);
        }
        // The row is collected even when its section is not walked, because the refresh compares
        // it with PrjInfoText and not with the two documents at hand.
        Refresh.push_back({&Table, slot, row});
      }
    }
  };
  auto named = [&](TMainStream_Info& Table, const char* Section,
                   std::initializer_list<Str (*)(const Str&)> Makers) {
    if (!Table.Stream || !worthWalking(Section)) return;
    int32_t f = Table.Stream->FieldIndexByName("Name");
    // Without a Name field no key can be formed, so the table is passed over.
    if (f < 0) return;
    for (int32_t row = 0; row < Table.Stream->RowCount(); ++row) {
      Str name = Table.Stream->GetString(f, row);
      for (auto make : Makers) CopyKey(S, T, Section, make(name), SL, TL, Flags);
    }
  };
  TMainStream_Info* pool = UserVariablesPool.Tables;
  slots(Info_Regs, {2, 3});
  slots(Info_IniEntries, {3});
  slots(pool[poolGeneral], {3});
  slots(pool[poolExpression], {3});
  slots(pool[poolConditional], {3, 6});
  slots(pool[poolRegistry], {6});
  slots(pool[poolIniEntries], {6, 2});
  slots(pool[poolFiles], {6, 2});
  slots(pool[poolURL], {6, 2});
  slots(pool[poolResources], {6, 2});
  slots(pool[poolCabinet], {6, 2});
  Str (*caption)(const Str&) = MakeCaptionKey;
  Str (*desc)(const Str&) = MakeDescKey;
  Str (*list)(const Str&) = MakeListKey;
  Str (*init)(const Str&) = MakeInitKey;
  named(Info_Groups, "FILES_GROUPS", {caption, desc, list});
  named(Info_Types, "FILES_GROUPS", {caption, desc, list});
  named(Info_UserFlds, "USER_FIELDS", {caption, init});
  named(Info_UserFldsIntro, "USER_FIELDS", {caption, init});
  named(Info_Sel1, "PAGE_SEL1", {caption});
  named(Info_Sel2, "PAGE_SEL2", {caption});
  named(Info_Sel3, "PAGE_SEL3", {caption});
  named(Info_Opt1, "PAGE_OPT1", {caption});
  named(Info_Opt2, "PAGE_OPT2", {caption});
  named(Info_Opt3, "PAGE_OPT3", {caption});
}

// A row's text field follows its neutral project text when they differ
// (the refresh of a row's linked field, against one index of the
// project texts for all rows).
void RefreshRows(const std::vector<TSlotRow>& Rows) {
  if (Rows.empty()) return;
  TInfoTextDoc prj(PrjInfoText);
  for (const TSlotRow& r : Rows) {
    TMainStream_Info& t = *r.Table;
    const TLinkId_Info* slot = IdSlot(t, r.Slot);
    // Rows without a text field or with id 0 have no linked text to follow. Leaving them out keeps
    // what they hold from being replaced by an empty reading.
    if (!slot || slot->TextField.Empty() || GetRowId(t, r.Slot, r.Row) == 0) continue;
    int32_t f = t.Stream->FieldIndexByName(slot->TextField);
    Str key, section;
    GetRowTextKey(t, r.Slot, r.Row, key);
    GetSlotSection(t, r.Slot, section);
    if (f < 0 || key.Empty() || section.Empty()) continue;
    Str text = prj.Read(section, key);
    // Only a differing field is set, so rows that already agree are not written to.
    if (!(t.Stream->GetString(f, r.Row) == text)) t.Stream->SetString(f, r.Row, text);
  }
}

void CopyAll(TInfoTextDoc& S, TInfoTextDoc& T, const Str& SL, const Str& TL, uint32_t Flags,
             std::vector<TSlotRow>& Refresh) {
  // CopyKey may change the flag word it is given, so the form title gets a copy. The groups and
  // the tables each start again from the caller's flags.
  uint32_t f = Flags;
  CopyKey(S, T, "GLOBAL", "FormTitle", SL, TL, f);
  ExtractGroups(S, T, SL, TL, Flags);
  CopyTableTexts(S, T, SL, TL, Flags, Refresh);
}

// The order of the two passes is essential. The first moves the neutral texts to OldCode and
// empties the neutral keys; the second moves the NewCode texts into them. The flag word has no
// itfOverwrite, so a neutral text still in place would block the second pass. With neutral "Next"
// and a NewCode text "Weiter", the result is "Next" under OldCode, "Weiter" as neutral and nothing
// under NewCode.
void SwapInDoc(TInfoTextDoc& D, const Str& OldCode, const Str& NewCode,
               std::vector<TSlotRow>& Refresh) {
  CopyAll(D, D, Str(), OldCode, itfSwapLanguage, Refresh);
  CopyLooks(D, D, Str(), OldCode, itfSwapLanguage);
  CopyAll(D, D, NewCode, Str(), itfSwapLanguage, Refresh);
  CopyLooks(D, D, NewCode, Str(), itfSwapLanguage);
}

} // namespace

// ======================================================================
// Copies
// ======================================================================

void CopyFontLooks(Str& Source, Str& Target, const Str& SourceLanguage, const Str& TargetLanguage,
                   uint32_t Flags) {
  TTextPair p(Source, Target);
  CopyLooks(p.S(), p.T(), SourceLanguage, TargetLanguage, Flags);
  p.Finish();
}

void ExtractInfoTextGroups(Str& Source, Str& Target, const Str& SourceLanguage,
                           const Str& TargetLanguage, uint32_t Flags) {
  TTextPair p(Source, Target);
  ExtractGroups(p.S(), p.T(), SourceLanguage, TargetLanguage, Flags);
  p.Finish();
}

void CopyAllInfoTexts(Str& Source, Str& Target, const Str& SourceLanguage,
                      const Str& TargetLanguage, uint32_t Flags) {
  std::vector<TSlotRow> refresh;
  TTextPair p(Source, Target);
  CopyAll(p.S(), p.T(), SourceLanguage, TargetLanguage, Flags, refresh);
  // Finish comes first because one of the texts may be PrjInfoText, and the refresh has to see its
  // new content.
  p.Finish();
  RefreshRows(refresh);
}

void CopyAllInfoTextsAndLooks(Str& Source, Str& Target, const Str& SourceLanguage,
                              const Str& TargetLanguage, uint32_t Flags) {
  std::vector<TSlotRow> refresh;
  TTextPair p(Source, Target);
  CopyAll(p.S(), p.T(), SourceLanguage, TargetLanguage, Flags, refresh);
  CopyLooks(p.S(), p.T(), SourceLanguage, TargetLanguage, Flags);
  p.Finish();
  RefreshRows(refresh);
}

void SwapMainLanguage(Str& Text, const Str& OldCode, const Str& NewCode) {
  std::vector<TSlotRow> refresh;
  TInfoTextDoc d(Text);
  SwapInDoc(d, OldCode, NewCode, refresh);
  // The text is stored before the refresh, for the rows are compared with the stored project text
  // and not with the document d.
  if (d.Modified()) Text = d.Text();
  RefreshRows(refresh);
}

void RemoveLanguageTextsInRow(Str& Text, const Str& Code) {
  // An empty code means the neutral keys, so going on would strip the default language's texts.
  if (Code.Empty()) return;
  Str scratch;
  std::vector<TSlotRow> none;
  // Removal is a move into a scratch text that is then dropped. Source and target use the same
  // code, which does no harm because they are two separate documents.
  TTextPair p(Text, scratch);
  CopyAll(p.S(), p.T(), Code, Code, itfRemoveLanguage, none);
  CopyLooks(p.S(), p.T(), Code, Code, itfRemoveLanguage);
  p.Finish();
}

void SwapMainLanguageInRow(Str& Text, const Str& OldCode, const Str& NewCode) {
  // The rows collected here are deliberately not refreshed; the vector only satisfies the
  // parameter.
  std::vector<TSlotRow> none;
  TInfoTextDoc d(Text);
  SwapInDoc(d, OldCode, NewCode, none);
  if (d.Modified()) Text = d.Text();
}

namespace {
struct TForEachUser {
  TInfoKeyCallback Callback;
  void* User;
};
bool ForEachKeyLine(const Str& Section, const Str& Key, void* User) {
  auto* u = static_cast<TForEachUser*>(User);
  u->Callback(Section, GetLangKeyBase(Key), GetLangKeyCode(Key), u->User);
  return true;
}
} // namespace

void ForEachInfoKey(const Str& Text, TInfoKeyCallback Callback, void* User) {
  if (!Callback) return;
  // The walk runs over a copy, so the callback may change the caller's text without disturbing it.
  // The small struct u lives on the stack and is valid only during this call.
  Str copy = Text;
  TForEachUser u{Callback, User};
  ForEachIniEntry(copy, &PrjIniSyntax, ForEachKeyLine, &u, 0x2);
}

// ======================================================================
// Required texts
// ======================================================================

bool HasRequiredInfoTexts(const Str& Text, const Str& Language, uint32_t Flags) {
  // Stops at the first text that is missing. For itfDialogGroups up to 99 texts are read: 2
  // download texts, 44 * 2 = 88 dialog texts and 9 buttons. Pages, DEFAULT, summary and backcloth
  // have no required texts, so their bits have no effect.
  TInfoTextDoc d(Text);
  auto has = [&](const char* Section, const char* Key) {
    return !d.ReadLang(Section, Key, Language).Empty();
  };
  if (Flags & itgProgress)
    if (!has("DLG_DOWNLOAD", "TextConnect") || !has("DLG_DOWNLOAD", "TextDownload")) return false;
  if (Flags & itgDialogs)
    for (const char* s : RequiredDialogSections)
      if (!has(s, "Title") || !has(s, "Text")) return false;
  if (Flags & itgDialogButtons)
    for (const char* k : InfoDialogButtonKeys)
      if (!has("DIALOGS", k)) return false;
  if (Flags & itgUninstaller)
    for (const char* k : InfoUninstallerKeys)
      if (!has("UNINSTALLCMD", k)) return false;
  return true;
}

bool HasRequiredNeutralTexts(const Str& Text, uint32_t Flags) {
  return HasRequiredInfoTexts(Text, Str(), Flags);
}

bool HasUninstallerTexts(const Str& Text) {
  return HasRequiredNeutralTexts(Text, itgUninstaller);
}

bool HasDialogTexts(const Str& Text) {
  return HasRequiredNeutralTexts(Text, itfDialogGroups);
}

// ======================================================================
// Completion from the default project text
// ======================================================================

void CopyDefaultInfoTexts(Str& Target, uint32_t Flags) {
  // Without a host callback the default text stays empty, and with group bits only, an empty
  // source value is not copied, so Target is left as it was.
  Str def;
  if (ProjectHost.LoadDefaultProjectText) HostNotify(ProjectHost.LoadDefaultProjectText, def);
  ExtractInfoTextGroups(def, Target, Str(), Str(), Flags);
}

void CopyDefaultDialogTexts(Str& Target) {
  CopyDefaultInfoTexts(Target, itfDialogGroups);
}

void CopyDefaultUninstallerTexts(Str& Target) {
  CopyDefaultInfoTexts(Target, itgUninstaller);
}

// ======================================================================
// Rich text
// ======================================================================

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

// Reads the text once from left to right and collects the result in out. Text is assigned only at
// the end, so it may be the same variable as Rtf.
void RtfToPlainTextBasic(const Str& Rtf, Str& Text) {
  static const char* const kDestinations[] = {
      "fonttbl", "colortbl",  "stylesheet",        "info",    "pict",     "header", "footer",
      "object",  "listtable", "listoverridetable", "rsidtbl", "generator"};
  std::string out;
  std::vector<bool> stack;
  bool skipping = false;
  const char* p = Rtf.c_str();
  const int32_t n = Rtf.Length();
  for (int32_t i = 0; i < n;) {
    char c = p[i];
    if (c == '{') {
      // Each opening brace saves the current state and its closing brace restores it, so a
      // destination hides just its own group and what is nested in it. A closing brace without a
      // partner is ignored.
      stack.push_back(skipping);
      ++i;
    } else if (c == '}') {
      if (!stack.empty()) {
        skipping = stack.back();
        stack.pop_back();
      }
      ++i;
    } else if (c == '\r' || c == '\n') {
      // Raw line ends in the source carry no text; line breaks come from control words.
      ++i;
    } else if (c != '\\') {
      if (!skipping) out += c;
      ++i;
    } else if (++i >= n) {
      break;
    } else if (p[i] == '\\' || p[i] == '{' || p[i] == '}') {
      if (!skipping) out += p[i];
      ++i;
    } else if (p[i] == '\'') {
      int hi = i + 1 < n ? HexDigit(p[i + 1]) : -1;
      int lo = i + 2 < n ? HexDigit(p[i + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        if (!skipping) out += static_cast<char>(hi * 16 + lo);
        // Both digits have to be valid: \'e9 gives 14 * 16 + 9 = 233 as one byte. Otherwise only
        // the quote is dropped, and the characters after it are read as ordinary text.
        i += 3;
      } else {
        ++i;
      }
    } else if (p[i] == '*') {
      skipping = true;
      ++i;
    } else if (IsAsciiLetter(p[i])) {
      int32_t w = i;
      while (i < n && IsAsciiLetter(p[i])) ++i;
      std::string word(p + w, static_cast<size_t>(i - w));
      // An optional sign, the digits and one space belong to the control word. In "\b0 text" the
      // word is b, the 0 and the space are swallowed, and "text" remains; a second space would be
      // kept.
      if (i < n && p[i] == '-') ++i;
      while (i < n && p[i] >= '0' && p[i] <= '9') ++i;
      if (i < n && p[i] == ' ') ++i;
      if (skipping) continue;
      // The whole word is compared, so \pard is not taken for \par.
      if (word == "par" || word == "line")
        out += "\r\n";
      else if (word == "tab")
        out += '\t';
      else
        for (const char* d : kDestinations)
          if (word == d) skipping = true;
    } else {
      // Of the other control symbols, only the non-breaking space leaves a trace, as an ordinary
      // space.
      if (p[i] == '~' && !skipping) out += ' ';
      ++i;
    }
  }
  // Just one closing line break is removed, since the last paragraph usually ends with \par too:
  // "A\par B\par " becomes "A", a line break and "B". Further empty lines at the end are kept.
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  Text = Str(std::string_view(out));
}
