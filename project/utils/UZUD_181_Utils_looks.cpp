/*
 * Moves, renames and resolves the keys of an installer text, above all the packed look values
 * whose sub-keys hold fonts and layout. Work on an index goes through OnDoc, which indexes the
 * text once, runs helpers such as MoveKeys or CopySectionKeys on it and stores the result if
 * something changed. Resolving fills looks from broader ones in a fixed order that ends with
 * DEFAULT. The resolved view keeps such a text in PrjInfoText for a time, and the outermost
 * EndResolvedInfoView carries the changes made meanwhile back to the stored text.
 */
#include "project/utils/UZUD_181_Utils_looks.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_infotexts_doc.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/Strut.h"

// The split from the layout list matters to ResolveAll: a neutral font sub-key only fills a gap in
// a language's look, while a neutral layout sub-key replaces what the language has.
const char LookFontSubKeys[] = "FNT;FNTCHSET;FNTSZ;FNTST";
const char LookLayoutSubKeys[] =
    "FGCLR;WORDWRAP;LINESPC;TXTDIR;SHDWCLR;SHDWOFF;SHDWOFFY;BACKGROUND;POS;OFFX;OFFY;OFFXR;"
    "OFFYB;ZOOM;WIDTH;HEIGHT;MINW;MINH;MAXW;MAXH;ALIGN;BRDW;BRDC;BRDM;EDGES;EDGESM;MASK;IMGNAME;"
    "WNDMODE;MRGT;MRGB;MRGL;MRGR;GAP;GAPT;GAPB;GAPL;GAPR";
namespace {
// The pages, then the two sections every page falls back on.
constexpr auto kLayoutSections = [] {
  constexpr char tail[] = ";BACKCLOTH;DEFAULT";
  std::array<char, sizeof(PageSectionList) + sizeof(tail) - 1> r{};
  // The first loop leaves out the list's closing zero and the tail starts in its place, so both
  // read as one string. A list of three characters takes 4 bytes and the tail 19, together 4 + 19
  // - 1 = 22.
  for (size_t i = 0; i + 1 < sizeof(PageSectionList); ++i) r[i] = PageSectionList[i];
  for (size_t i = 0; i < sizeof(tail); ++i) r[sizeof(PageSectionList) - 1 + i] = tail[i];
  return r;
}();
} // namespace
const char* const LookLayoutSections = kLayoutSections.data();
// ResolveAll gives DEFAULT's looks to the dialogs named here and to no others, so a new dialog
// section that should inherit needs its name in this list.
const char LookDialogSections[] =
    "DLG_INTRO;DLG_REGACCESS_ERROR;DLG_ADMINACCESSREQ;DLG_PAGENEXTERR;DLG_64BITREQUIRED;"
    "DLG_PERMACHINE;DLG_DOWNLOAD;DLG_EXIT;DLG_REBOOTREQUIRED;DLG_CONFIRMINSTALLATION;"
    "DLG_CONFIRMTEMPINSTALLATION;DLG_WAITINITIALIZATION;DLG_FILENAMEERROR;DLG_NOTENOUGHSPACE;"
    "DLG_FILECORRUPTED;DLG_FILECORRUPTEDREQUIRED;DLG_REQNEXTDISK;DLG_FILEUSEDBYWINDOWS;"
    "DLG_FILEOLDER;DLG_FILELANGUAGEDIFFERS;DLG_FILEWRITEPROTECTED;DLG_FILEWRITEERROR;"
    "DLG_DISKFULL;DLG_OUTOFMEMORY;DLG_UNRECOVERABLEERROR;DLG_CONFIRMSETUPCANCEL;"
    "DLG_SETUPCANCELLED;DLG_SETUPCOMPLETED;DLG_OSVERSION_ERROR;DLG_STARTCND_ERROR1;"
    "DLG_STARTCND_ERROR2;DLG_STARTCND_ERROR3;DLG_UPDATE;DLG_PRGFOUND_NOUPDATE;"
    "DLG_PRGFOUND_UPDATE;DLG_PRGFOUND_ABORT;DLG_PRGFOUND_NOTIFY;DLG_PRGNOTFOUND_ABORT;"
    "DLG_OWNEDFOLDER;DLG_ACCESSDENIED;DLG_DOWNLOADINTRO;DLG_DOWNLOADINTROREQUIRED;DLG_URLERROR;"
    "DLG_URLERRORREQUIRED;DLG_EXTINTRO;DLG_EXTINTRO_REQ;DLG_BADEXT;DLG_EXTINVALIDVER;"
    "DLG_PRGPERMACHINE_ABORT;DLG_PRGPERMACHINE_DEACTIVATE;DLG_TXTLNG";
const char LookBaseSections[] = "GLOBAL;DEFAULT;BACKCLOTH";

namespace {

// Prefix in either case; every name starts with an empty one.
bool StartsWith(const Str& S, const Str& Prefix) {
  return Prefix.Empty() || StartsWithStr(S, Prefix);
}

// Membership in a ";" list, names in either case; an empty list admits all.
class TNameSet {
public:
  explicit TNameSet(const Str& List) : All_(List.Empty()) { gridfields::SplitNames(List, Names_); }
  bool Has(const Str& Name) const { return All_ || gridfields::HasName(Names_, Name); }

private:
  std::vector<Str> Names_;
  bool All_;
};

// The sub-key names of a packed value, in order.
std::vector<Str> SubKeysOf(const Str& Value) {
  std::vector<Str> r;
  ForEachIniEntry(
      Value, &PackedIniSyntax,
      [](const Str&, const Str& Key, void* User) {
        // The callback captures nothing, so the result vector reaches it through the User pointer.
        static_cast<std::vector<Str>*>(User)->push_back(Key);
        return true;
      },
      &r, 0x2);
  return r;
}

// Each sub-key of From that Filter admits goes into Into, unless Keep and
// Into has a value for it already.
void MergeSubKeys(const Str& From, Str& Into, const TNameSet& Filter, bool Overwrite) {
  // An empty sub-value in Into counts as missing. Without Overwrite, FNT=Arial and FNTSZ=9 merged
  // into FNTSZ=12 give FNT=Arial and FNTSZ=12; with it, FNTSZ becomes 9. Sub-keys that only Into
  // has stay either way.
  for (const Str& sub : SubKeysOf(From)) {
    if (!Filter.Has(sub)) continue;
    if (!Overwrite && !ReadIniTopKey(Into, sub).Empty()) continue;
    WriteIniTopKey(Into, sub, ReadIniTopKey(From, sub));
  }
}

// The key lines of the first section of that name whose base name is Key.
std::vector<Str> Variants(const TInfoTextDoc& D, const Str& Section, const Str& Key) {
  // The names are returned as copies, so callers can write to the document while they go through
  // them. A language code on Key is dropped as well: Title and Title^IT both find Title, Title^IT
  // and Title^DE.
  std::vector<Str> keys, r;
  D.ListSectionKeys(Section, keys);
  Str base = GetLangKeyBase(Key);
  for (const Str& k : keys)
    if (gridfields::SameName(GetLangKeyBase(k), base)) r.push_back(k);
  return r;
}

void DeleteKeys(TInfoTextDoc& D, const Str& Section, const Str& Key) {
  // Writing an empty value is how a key is removed from the document.
  for (const Str& k : Variants(D, Section, Key)) D.Write(Section, k, Str());
}

void MoveKeys(TInfoTextDoc& D, const Str& FromSection, const Str& ToSection, const Str& FromKey,
              const Str& ToKey, bool Remove) {
  for (const Str& k : Variants(D, FromSection, FromKey)) {
    // The value is read first, and the removal comes before the write: the other way round, a move
    // onto the same section and key would delete what it had just stored. Each variant keeps its
    // language code under the new name.
    Str v = D.ReadRaw(FromSection, k);
    if (Remove) D.Write(FromSection, k, Str());
    D.Write(ToSection, MakeLangKey(ToKey, GetLangKeyCode(k)), v);
  }
}

void CopySectionKeys(TInfoTextDoc& Src, TInfoTextDoc& Dst, const Str& SourceSection,
                     const Str& TargetSection, const Str& SourceKey, const Str& TargetKey,
                     const Str& SubKeys, bool Merge, bool DeleteSource, bool Overwrite) {
  // The source values are taken before anything is written.
  std::vector<std::pair<Str, Str>> sources;
  for (const Str& k : Variants(Src, SourceSection, SourceKey))
    sources.emplace_back(k, Src.ReadRaw(SourceSection, k));
  TNameSet filter(SubKeys);
  for (auto& [key, v] : sources) {
    Str target = MakeLangKey(TargetKey, GetLangKeyCode(key));
    Str w = v;
    // With Merge the target's own value is the starting point and SubKeys limits what is added.
    // Without it the source value goes over whole and SubKeys plays no part.
    if (Merge) {
      w = Dst.ReadRaw(TargetSection, target);
      MergeSubKeys(v, w, filter, Overwrite);
    }
    // Without Merge an empty source value would remove the target key, which is let through only
    // when Overwrite is set.
    if (Merge || Overwrite || !v.Empty()) Dst.Write(TargetSection, target, w);
    if (DeleteSource) Dst.Write(SourceSection, key, Str());
  }
}

void FormFontTo(TInfoTextDoc& D, const Str& Section, const Str& Name) {
  // Merging without Overwrite, the form font supplies just the font sub-keys the section's look
  // lacks. Its language variants go to the key of the same language.
  CopySectionKeys(D, D, "GLOBAL", Section, "VPS_FormFont", MakeVisualKey(Name), LookFontSubKeys,
                  true, false, false);
}

// A list taken before the caller's first write, so keys added while looping are not visited in
// that pass.
std::vector<TInfoTextDoc::TKeyRef> AllKeys(const TInfoTextDoc& D) {
  std::vector<TInfoTextDoc::TKeyRef> keys;
  D.ListKeys(keys);
  return keys;
}

// The codes of the project's languages after the default one.
std::vector<Str> OtherLanguageCodes() {
  std::vector<Str> codes;
  TMFldStream* t = Info_ProjectLangs.Stream.get();
  // Row 0 is the default language, whose texts are the neutral ones, so a table with a single row
  // has no language to fill.
  if (!t || t->RowCount() < 2) return codes;
  int32_t f = t->FieldIndexByName("Code");
  if (f < 0) return codes;
  for (int32_t row = 1; row < t->RowCount(); ++row) {
    Str c = t->GetString(f, row);
    if (!c.Empty()) codes.push_back(c);
  }
  return codes;
}

void InheritLanguages(TInfoTextDoc& D, const Str& Prefix, const Str& Sections, const Str& SubKeys,
                      bool Overwrite) {
  std::vector<Str> codes = OtherLanguageCodes();
  if (codes.empty()) return;
  TNameSet sections(Sections), filter(SubKeys);
  for (const auto& k : AllKeys(D)) {
    // Only neutral keys act as sources. A language that lacks the key gets one below, provided the
    // filter admits some sub-key of the neutral value.
    if (!sections.Has(k.Section) || !StartsWith(k.Key, Prefix) || !GetLangKeyCode(k.Key).Empty())
      continue;
    Str neutral = D.ReadRaw(k.Section, k.Key);
    if (neutral.Empty()) continue;
    for (const Str& c : codes) {
      Str l = D.ReadLangRaw(k.Section, k.Key, c);
      MergeSubKeys(neutral, l, filter, Overwrite);
      D.WriteLang(k.Section, k.Key, l, c);
    }
  }
}

void InheritDefault(TInfoTextDoc& D, const Str& Prefix, const Str& Sections, const Str& SubKeys) {
  TNameSet sections(Sections), filter(SubKeys);
  for (const auto& k : AllKeys(D)) {
    if (!sections.Has(k.Section) || !StartsWith(k.Key, Prefix)) continue;
    // The key keeps its language code, so a page's VPS_Title^IT asks DEFAULT for VPS_Title^IT.
    // Only keys the section already has are filled; a look that DEFAULT alone has is not copied
    // into it.
    Str d = D.ReadRaw(secDEFAULT, k.Key);
    if (d.Empty()) continue;
    Str v = D.ReadRaw(k.Section, k.Key);
    MergeSubKeys(d, v, filter, false);
    D.Write(k.Section, k.Key, v);
  }
}

// The language fonts, then the global form font into the backcloth, the
// DEFAULT keys named and the uninstaller.
void FormFonts(TInfoTextDoc& D, std::initializer_list<const char*> DefaultNames) {
  // This has to come first: it completes the language variants of GLOBAL's form font, which
  // FormFontTo then copies on. Later, a language that sets only a size would pass on that size
  // without the neutral font name.
  InheritLanguages(D, tagVPS, LookBaseSections, LookFontSubKeys, false);
  for (const char* n : {"Title", "Text", "Text2", "Text3"}) FormFontTo(D, secBACKCLOTH, n);
  for (const char* n : DefaultNames) FormFontTo(D, secDEFAULT, n);
  FormFontTo(D, secUNINSTALLCMD, "FormFont");
}

void ResolveFonts(TInfoTextDoc& D) {
  FormFonts(D, {"Text", "Title", "Title2", "ImgTxt", "ImgTxt2", "DlgTxt"});
  // Comes last, when the looks in DEFAULT have taken their form fonts, so the pages inherit
  // finished values.
  InheritDefault(D, tagVPS, PageSectionList, LookFontSubKeys);
}

void ResolveAll(TInfoTextDoc& D) {
  FormFonts(D, {"Text", "Title", "Title2", "ImgTxt", "ImgTxt2"});
  // Here a neutral POS=3 replaces a language's POS=1. It must precede the DEFAULT step: afterwards
  // the neutral look would also hold DEFAULT's layout and push that over sub-keys the language had
  // set itself.
  InheritLanguages(D, tagVPS, LookLayoutSections, LookLayoutSubKeys, true);
  // The empty filter lets fonts and layout through alike, and sub-keys the page already has still
  // win.
  InheritDefault(D, tagVPS, PageSectionList, Str());
  InheritDefault(D, tagVPS, LookDialogSections, Str());
}

// Runs Work on an index of Text and stores the result when it changed.
template <typename F>
void OnDoc(Str& Text, F&& Work) {
  // Building the index is the costly part, so steps that belong together go into one Work. A text
  // that Work leaves unmodified is not reassigned and keeps its exact bytes.
  TInfoTextDoc d(Text);
  Work(d);
  if (d.Modified()) Text = d.Text();
}

} // namespace

// ======================================================================
// Key operations
// ======================================================================

void DeleteLangKeys(Str& Text, const Str& Section, const Str& Key) {
  OnDoc(Text, [&](TInfoTextDoc& d) { DeleteKeys(d, Section, Key); });
}

void DeleteInfoLangKeys(const Str& Section, const Str& Key) {
  DeleteLangKeys(PrjInfoText, Section, Key);
}

void MoveIniKey(Str& Text, const Str& FromSection, const Str& ToSection, const Str& FromKey,
                const Str& ToKey) {
  OnDoc(Text, [&](TInfoTextDoc& d) { MoveKeys(d, FromSection, ToSection, FromKey, ToKey, true); });
}

void RenameInfoKey(const Str& Section, const Str& OldKey, const Str& NewKey) {
  MoveIniKey(PrjInfoText, Section, Section, OldKey, NewKey);
}

void MoveIniKeyWithLook(Str& Text, const Str& FromSection, const Str& ToSection,
                        const Str& FromKey, const Str& ToKey) {
  OnDoc(Text, [&](TInfoTextDoc& d) {
    // The text key and its look move on the same index, so the text is stored once with both moves
    // done.
    MoveKeys(d, FromSection, ToSection, FromKey, ToKey, true);
    MoveKeys(d, FromSection, ToSection, MakeVisualKey(FromKey), MakeVisualKey(ToKey), true);
  });
}

void CopyIniLangKeys(Str& Text, const Str& FromSection, const Str& ToSection, const Str& FromKey,
                     const Str& ToKey) {
  OnDoc(Text,
        [&](TInfoTextDoc& d) { MoveKeys(d, FromSection, ToSection, FromKey, ToKey, false); });
}

void RenameKeyPrefix(Str& Text, const Str& Section, const Str& OldPrefix, const Str& NewPrefix) {
  if (OldPrefix.Empty()) return;
  OnDoc(Text, [&](TInfoTextDoc& d) {
    // The names are listed up front, so a newly written key that again starts with OldPrefix is
    // not renamed a second time. Only the head of the name changes, which leaves a language code
    // at its end in place.
    std::vector<Str> keys;
    d.ListSectionKeys(Section, keys);
    for (const Str& k : keys) {
      if (!StartsWith(k, OldPrefix)) continue;
      Str renamed = NewPrefix + Str(k.View().substr(static_cast<size_t>(OldPrefix.Length())));
      if (gridfields::SameName(renamed, k)) continue;
      Str v = d.ReadRaw(Section, k);
      d.Write(Section, k, Str());
      d.Write(Section, renamed, v);
    }
  });
}

void RenameIniKeyInPlace(Str& Text, const Str& Section, const Str& OldKey, const Str& NewKey) {
  TIniLocation loc;
  if (OldKey.Empty() || NewKey.Empty() ||
      !LocateIniEntry(Text, Section, OldKey, &PrjIniSyntax, 0, 0, loc))
    return;
  std::string_view t = Text.View();
  // Only the bytes of the name are exchanged, so the line keeps its place and its value stays as
  // encoded. RenameInfoKey differs: it removes the key and writes it anew, language variants
  // included.
  std::string out(t.substr(0, static_cast<size_t>(loc.KeyPos)));
  out += NewKey.View();
  out += t.substr(static_cast<size_t>(loc.KeyPos + OldKey.Length()));
  Text = Str(std::string_view(out));
}

bool RenameInfoSection(Str& Text, const Str& OldName, const Str& NewName) {
  return RenameIniSection(Text, OldName, NewName, &PrjIniSyntax, 0, 0);
}

void RenameOldDialogSections(Str& Text) {
  static const char* const kRenames[][2] = {
      {"DLG_PRGRMEXIST_NOUPDATE", "DLG_PRGFOUND_NOUPDATE"},
      {"DLG_PRGRMEXIST_UPDATE", "DLG_PRGFOUND_UPDATE"},
      {"DLG_PRGRMCONFLICT_ABORT", "DLG_PRGFOUND_ABORT"},
      {"DLG_PRGRMPERMACHINE_ABORT", "DLG_PRGPERMACHINE_ABORT"},
      {"DLG_PRGRMNOTEXIST_ABORT", "DLG_PRGNOTFOUND_ABORT"},
  };
  for (const auto& r : kRenames) RenameInfoSection(Text, r[0], r[1]);
}

void DeleteVisualKeys(Str& Text, const Str& Section) {
  OnDoc(Text, [&](TInfoTextDoc& d) {
    // An empty section name means the looks of all sections; otherwise only those of the named one
    // go.
    if (!Section.Empty()) {
      std::vector<Str> keys;
      d.ListSectionKeys(Section, keys);
      for (const Str& k : keys)
        if (StartsWith(k, tagVPS)) d.Write(Section, k, Str());
      return;
    }
    for (const auto& k : AllKeys(d))
      if (StartsWith(k.Key, tagVPS)) d.Write(k.Section, k.Key, Str());
  });
}

void AddDefaultFontCharsets(Str& Text) {
  OnDoc(Text, [&](TInfoTextDoc& d) {
    for (const auto& k : AllKeys(d)) {
      if (!StartsWith(k.Key, tagVPS)) continue;
      Str v = d.ReadRaw(k.Section, k.Key);
      // Only a look that names a font and has no charset is changed: FNT=Arial with FNTSZ=9 gains
      // the charset 1, while FNTSZ=9 alone stays as it is.
      if (ReadIniTopKey(v, vskFNT).Empty() || !ReadIniTopKey(v, vskFNTCHSET).Empty()) continue;
      WriteIniTopKey(v, vskFNTCHSET, "1");
      d.Write(k.Section, k.Key, v);
    }
  });
}

// ======================================================================
// Visual properties between sections
// ======================================================================

void CopyKeyFromSectionToSection(const Str& Source, Str& Target, const Str& SourceSection,
                                 const Str& TargetSection, const Str& SourceKey,
                                 const Str& TargetKey, const Str& SubKeys, bool Merge,
                                 bool DeleteSource, bool Overwrite) {
  // The same object on both sides must share one index; with two, reads of the source would not
  // see what has been written to the target.
  if (&Source == &Target) {
    OnDoc(Target, [&](TInfoTextDoc& d) {
      CopySectionKeys(d, d, SourceSection, TargetSection, SourceKey, TargetKey, SubKeys, Merge,
                      DeleteSource, Overwrite);
    });
    return;
  }
  Str section;
  // Only the source section is taken out of Source and indexed, as CopySectionKeys reads nothing
  // else from it.
  GetIniValue(Source, SourceSection, Str(), &PrjIniSyntax, ifWholeEntry, 0, section);
  TInfoTextDoc src(section);
  OnDoc(Target, [&](TInfoTextDoc& d) {
    CopySectionKeys(src, d, SourceSection, TargetSection, SourceKey, TargetKey, SubKeys, Merge,
                    DeleteSource, Overwrite);
  });
}

void MoveVisualProperty(Str& Text, const Str& FromSection, const Str& ToSection, const Str& Name,
                        const Str& SubKeys) {
  Str key = MakeVisualKey(Name);
  // The flags in turn: merge into the look the target has, remove the source key afterwards, and
  // let the source's sub-keys win over existing ones.
  CopyKeyFromSectionToSection(Text, Text, FromSection, ToSection, key, key, SubKeys, true, true,
                              true);
}

// ======================================================================
// Resolving
// ======================================================================

void ResolveInfoFonts(Str& Text) {
  OnDoc(Text, ResolveFonts);
}

void ResolveInheritedVisualProperties(Str& Text) {
  OnDoc(Text, ResolveAll);
}

// ======================================================================
// The resolved view
// ======================================================================

namespace {
// Counts the Begin calls still open; the saved and the resolved text are meaningful only while it
// is above 0.
int32_t ViewDepth = 0;
Str ViewResolved; // PrjInfoText as the outermost Begin left it
} // namespace

int32_t ResolvedInfoViewDepth() {
  return ViewDepth;
}

void BeginResolvedInfoView() {
  if (++ViewDepth > 1) return;
  // The stored text is put aside before resolving changes it, and the resolved one is copied
  // before a caller can write. A nested Begin has returned by now, so it cannot overwrite either
  // copy.
  PrjInfoTextSaved = PrjInfoText;
  ResolveInfoFonts(PrjInfoText);
  ViewResolved = PrjInfoText;
}

void EndResolvedInfoView() {
  // An End without a Begin does nothing, and an inner End only counts down: its changes wait for
  // the outermost one.
  if (ViewDepth <= 0) return;
  if (--ViewDepth > 0) return;
  // What was written while the view was open goes into the stored text:
  // every key whose value differs from the resolved text of the Begin.
  TInfoTextDoc now(PrjInfoText), before(ViewResolved), saved(PrjInfoTextSaved);
  std::vector<TInfoTextDoc::TKeyRef> keys;
  now.ListKeys(keys);
  // Inherited fonts nobody touched equal the copy and so stay out of the stored text. A changed
  // look is stored whole: if FNTSZ goes from 9 to 12 beside an inherited FNT=Arial, both are
  // written.
  for (const auto& k : keys) {
    Str v = now.ReadRaw(k.Section, k.Key);
    if (!(v == before.ReadRaw(k.Section, k.Key))) saved.Write(k.Section, k.Key, v);
  }
  // A key deleted while the view was open may be missing from the current list, so the keys of the
  // Begin are gone through too.
  before.ListKeys(keys);
  for (const auto& k : keys)
    if (now.ReadRaw(k.Section, k.Key).Empty()) saved.Write(k.Section, k.Key, Str());
  // Without changes the saved text comes back as it was, which also drops the fonts that resolving
  // had filled in.
  PrjInfoText = saved.Modified() ? saved.Text() : PrjInfoTextSaved;
  ClearStr(PrjInfoTextSaved);
  ClearStr(ViewResolved);
}
