#pragma once
// Variable references of a project: the delimiter rewrite and the removal
// of a removed variable's references across every store that can hold
// them, the variable name lists and the image-source list.
//
// A rewrite is all or nothing: every new text is worked out first, the
// preferences pair is written (and put back when its second half fails),
// and only then are the stores replaced. Each text is walked once, left to
// right; a text without a pair is never rewritten, so it stays byte for
// byte as it was (rich text included).
#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

struct TMainStream_Info;
class TMFldStream;

// ---- One text ----

// A reference pair is a closing delimiter and the latest opening one before
// it; an opening delimiter without a closing one is left alone. Pairs in
// Text become NewOpen ... NewClose. False (Out untouched) when Text holds
// no pair.
bool RewriteDelimiterPairs(const Str& Text, const Str& OldOpen, const Str& OldClose,
                           const Str& NewOpen, const Str& NewClose, Str& Out);
// Every reference whose name, behind its modifiers, is Name (letters in
// either case) goes, delimiters included. False (Out untouched) when none.
bool RemoveNamedReferences(const Str& Text, const Str& Name, const Str& Open, const Str& Close,
                           Str& Out);
// A value longer than 6 bytes beginning "{\rtf1" is rich text: the pairs
// are looked for in its plain characters (escapes decoded), and only the
// changed characters are written anew.
bool IsRichTextValue(const Str& Value);

// ---- Stores ----

// One table field walked by the rewrite or by the removal.
struct TTextFieldSet {
  TMainStream_Info* Table;
  std::vector<const char*> Fields;
};
// The tables and fields each walk covers (built from the project's tables).
std::vector<TTextFieldSet> DelimiterRewriteFields();
std::vector<TTextFieldSet> ReferenceRemovalFields();

// Seams for the questions and the preference store (tests script them).
struct TVariablesHost {
  std::function<bool(const Str& Caption, const Str& Text)> AskYesNo;
  std::function<void(const Str& Caption, const Str& Text)> ShowError;
  // Writes one preference of section Info; false when it failed.
  std::function<bool(const Str& Name, const Str& Value)> WritePref;
  std::function<bool(const Str& Name, Str& Value)> ReadPref;
  // The views that show project texts and the folder trees, after a rewrite.
  std::function<void()> AfterTextsRewritten;
  // The variable delimiters dialog: true with the pair chosen.
  std::function<bool(Str& Open, Str& Close)> AskDelimiters;
};
extern TVariablesHost VariablesHost;
void ResetVariablesHost();

// The one rewrite routine. Project: the installer texts, the settings and
// every table field of DelimiterRewriteFields; Environment: the built-in
// templates the build uses. False when nothing changed because the
// preferences could not be written (reported).
bool SetVariableDelimiters(const Str& NewOpen, const Str& NewClose, bool Project, bool Environment);
// Start-up: the preferences' pair (an empty side gives its default).
void ApplyEnvironmentDelimiters();
// After a project's installer texts were read.
void CheckProjectDelimiters();
// The Variable delimiters command.
void VariableDelimitersCommand();
// Every reference to Name removed from the installer texts and the fields
// of ReferenceRemovalFields; all or nothing. True when something went.
bool RemoveVariableReferences(const Str& Name);
// Asks, then removes (nothing without a name).
void OfferReferenceRemoval(const Str& Name);

// Texts of the environment that hold references (the folder popups); the
// rewrite keeps them current.
std::vector<Str*>& EnvironmentDelimiterTexts();
// The build's default uninstaller items (its file, registry entries,
// command lines and shortcut caption), rewritten with the environment
// texts.
std::vector<Str*> DefaultItemTemplates();
