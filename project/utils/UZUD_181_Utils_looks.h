#pragma once
// Visual properties of the installer texts: the key operations that move,
// copy, rename and delete a key with all its language variants, the rules
// by which a look inherits what it does not set (language variants from
// the neutral value, pages and dialogs from DEFAULT, the texts of DEFAULT
// and BACKCLOTH from the form font), the two resolvers and the resolved
// view of PrjInfoText that the main window shows.
//
// Names compare in either case. Every operation handles all language
// variants (key^code) of a key at once; values keep their continuation
// lines; an empty value removes a key. Sub-key lists are ";"-separated.
#include <cstdint>

#include "text/strings.h"

// ---- Lists ----

extern const char LookFontSubKeys[];     // FNT;FNTCHSET;FNTSZ;FNTST
extern const char LookLayoutSubKeys[];   // FGCLR;WORDWRAP;...;GAPR
extern const char* const LookLayoutSections; // PageSectionList, BACKCLOTH, DEFAULT
extern const char LookDialogSections[];  // the 51 dialogs
extern const char LookBaseSections[];    // GLOBAL;DEFAULT;BACKCLOTH

// ---- Key operations ----

// Removes Key (a "^" suffix is ignored) of Section in every variant.
void DeleteLangKeys(Str& Text, const Str& Section, const Str& Key);
void DeleteInfoLangKeys(const Str& Section, const Str& Key); // PrjInfoText
// Every variant of FromKey in FromSection moves to ToKey (same language)
// in ToSection.
void MoveIniKey(Str& Text, const Str& FromSection, const Str& ToSection, const Str& FromKey,
                const Str& ToKey);
// MoveIniKey on PrjInfoText inside one section.
void RenameInfoKey(const Str& Section, const Str& OldKey, const Str& NewKey);
// The key and then its visual property ("VPS_" + the names).
void MoveIniKeyWithLook(Str& Text, const Str& FromSection, const Str& ToSection,
                        const Str& FromKey, const Str& ToKey);
// As MoveIniKey, the source staying.
void CopyIniLangKeys(Str& Text, const Str& FromSection, const Str& ToSection, const Str& FromKey,
                     const Str& ToKey);
// Every key of Section beginning with OldPrefix begins with NewPrefix.
void RenameKeyPrefix(Str& Text, const Str& Section, const Str& OldPrefix, const Str& NewPrefix);
// Only the name of the first key line is replaced, where it stands (an
// empty Section: the unsectioned keys); nothing when the key is missing.
void RenameIniKeyInPlace(Str& Text, const Str& Section, const Str& OldKey, const Str& NewKey);
// Nothing when the names are equal, the old section is missing or the new
// one exists.
bool RenameInfoSection(Str& Text, const Str& OldName, const Str& NewName);
// The five older dialog section names become the current ones.
void RenameOldDialogSections(Str& Text);
// Every "VPS_" key of Section, or of the whole text when Section is empty.
void DeleteVisualKeys(Str& Text, const Str& Section);
// FNTCHSET=1 into every visual value with a font and no charset.
void AddDefaultFontCharsets(Str& Text);

// Names the other layers call them by.
inline void RenameLangKeys(Str& Text, const Str& Section, const Str& Key) {
  DeleteLangKeys(Text, Section, Key);
}

// ---- Visual properties between sections ----

// Every variant of SourceKey in SourceSection (a snapshot taken first) to
// TargetKey in TargetSection: as it is, or with Merge sub-key by sub-key
// (SubKeys empty: all), a target sub-key with a value kept unless
// Overwrite; DeleteSource removes the source keys from Target.
void CopyKeyFromSectionToSection(const Str& Source, Str& Target, const Str& SourceSection,
                                 const Str& TargetSection, const Str& SourceKey,
                                 const Str& TargetKey, const Str& SubKeys, bool Merge,
                                 bool DeleteSource, bool Overwrite);
// The property Name moves between the sections, sub-key by sub-key.
void MoveVisualProperty(Str& Text, const Str& FromSection, const Str& ToSection, const Str& Name,
                        const Str& SubKeys);

// The fonts only (the resolved view), or everything (a build's copy):
// language variants of GLOBAL, DEFAULT and BACKCLOTH take the neutral
// font, DEFAULT and BACKCLOTH texts the missing font sub-keys of GLOBAL
// VPS_FormFont, and pages (with everything: dialogs too) what they lack
// from DEFAULT; with everything, language variants also take the neutral
// layout.
void ResolveInfoFonts(Str& Text);
void ResolveInheritedVisualProperties(Str& Text);

// ---- The resolved view ----

// The outermost Begin keeps PrjInfoText in PrjInfoTextSaved and resolves
// its fonts in place; the outermost End puts the stored text back, with
// every key that was changed meanwhile carried into it. Nested pairs only
// count; an End without its Begin does nothing.
void BeginResolvedInfoView();
void EndResolvedInfoView();
int32_t ResolvedInfoViewDepth();
