// The project's languages: the catalogue of the builder, the project's
// language list, the removal of a language and the change of the default
// language, and the uninstaller layout test run in the test language.
// The catalogue file and the list stored in a project are outside input:
// rows whose code is empty, repeated or would break a "Key^code" key are
// left out and reported once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

class TMFldStream;

struct TLanguageRow {
  Str Desc, Code;
};

// A code that can stand behind "^" in a key: not empty, no control byte,
// no "^", "=", "[" or "]".
bool ValidLanguageCode(const Str& Code);
// Lines "Desc" 0x02 "Code" separated by CR LF; a line whose name is empty
// is skipped silently, one with a bad or repeated code counts in Skipped.
std::vector<TLanguageRow> ParseLanguageLines(const Str& Text, int32_t& Skipped);

void InitLanguageListFields(TMFldStream& List);
void LoadLanguageList(TMFldStream& List, const Str& Text, int32_t* Skipped = nullptr);
// By Desc; the row whose Desc is DefaultLabel goes first.
void SortLanguageList(TMFldStream& List, const Str& DefaultLabel);
// The catalogue from the text of Init\Languages.ifn; returns the rows left out.
int32_t LoadLanguageCatalogue(const Str& Text);
void LoadProjectLanguages(const Str& Text);
// Names from the catalogue (a language it lacks keeps its stored name),
// the default language as row 0, bad and repeated codes left out (their
// number returned).
int32_t RefreshProjectLanguages();

// How the rows' strings are walked: by the line scan (texts it does not
// model take the document walk), or each by the document walk alone (the
// reference the tests and timings compare with).
enum TLanguageWalk { lwScan, lwPerText };
// Every text of language Code leaves the installer texts and the rows'
// texts; computed on copies, stored only when all are done.
void RemoveLanguageTextsEverywhere(const Str& Code, TLanguageWalk Walk = lwScan);
// The default language becomes NewCode: checked first (Error set, nothing
// changed, false); then texts, rows' texts and general variables swap.
bool MakeLanguageDefaultTexts(const Str& NewCode, Str& Error, TLanguageWalk Walk = lwScan);
// Raised while a default-language change runs.
extern int32_t LanguageChangeNesting;

// "|n" for a line break, "|#" + code for "|" and other control bytes:
// the uninstaller's one-line form of its texts.
Str EncodeUninstallText(const Str& Text);
// The keys the layout test copies from the project's uninstaller texts.
extern const char* const UninstallerTestKeys[30];
// The test log: Template with those keys of UNINSTALLCMD replaced by the
// project's texts in Language (the default language's when empty).
Str BuildUninstallerTestLog(const Str& Template, const Str& Language);

// Calls with plain defaults the tests replace.
struct TLanguagesHost {
  // The languages dialog over Edit (catalogue, chosen rows, default code);
  // true on Ok with Edit holding the choice.
  std::function<bool(TMFldStream& Edit, const Str& DefaultCode)> ChooseLanguages;
  // The single-choice dialog; the chosen entry ("name" 0x02 "code"), empty
  // on Cancel.
  std::function<Str()> ChooseDefaultLanguage;
  // Runs Program with Params and waits (pumping messages); false when it
  // could not be started.
  std::function<bool(const Str& Program, const Str& Params)> RunAndWait;
};
extern TLanguagesHost LanguagesHost;
void ResetLanguagesHost();
