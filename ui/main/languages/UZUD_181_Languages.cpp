/*
 * Keeps the project's language list and moves or removes the texts stored per language, both in
 * the project text and in the string cells of the item tables. Lists come in as text lines, are
 * held as plain rows while they are checked and sorted, and are then written back to the table
 * streams as a whole. Removing a language and changing the default first compute their results and
 * store them afterwards, so a refused change touches nothing. The default language is the row
 * without a code, and its texts sit under keys without a "^code" suffix. The uninstaller test log
 * is built from the same project text.
 */
#include "ui/main/languages/UZUD_181_Languages.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_langscan.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"

TLanguagesHost LanguagesHost;
int32_t LanguageChangeNesting = 0;

namespace {

// Folds ASCII letters only. Bytes of accented letters stay as they are, so two names that differ
// only in the case of such a letter count as different here.
std::string Upper(std::string_view S) {
  std::string U(S);
  for (char& C : U)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
  return U;
}

Str Field(const TMFldStream& L, const char* Name, int32_t Row) {
  return L.GetStringByName(Str(Name), Row);
}

std::vector<TLanguageRow> Rows(const TMFldStream& L) {
  std::vector<TLanguageRow> R;
  for (int32_t I = 0; I < L.RowCount(); ++I)
    R.push_back({Field(L, "Desc", I), Field(L, "Code", I)});
  return R;
}

// Replaces the whole list. R must be a separate copy of the rows, because the list is cleared
// before the first one is written.
void Store(TMFldStream& L, const std::vector<TLanguageRow>& R) {
  InitLanguageListFields(L);
  for (const TLanguageRow& Row : R) {
    const int32_t N = L.AppendRecord(nullptr);
    L.SetStringByName(Str("Desc"), N, Row.Desc);
    L.SetStringByName(Str("Code"), N, Row.Code);
  }
}

void SortRows(std::vector<TLanguageRow>& R, const Str& DefaultLabel) {
  std::stable_sort(R.begin(), R.end(), [&](const TLanguageRow& A, const TLanguageRow& B) {
    // An empty label matches no row, so the list is then sorted by name alone. Rows with equal
    // names keep their earlier order, since the sort is stable.
    const bool DA = !DefaultLabel.Empty() && A.Desc == DefaultLabel;
    const bool DB = !DefaultLabel.Empty() && B.Desc == DefaultLabel;
    if (DA != DB) return DA;
    return Upper(A.Desc.View()) < Upper(B.Desc.View());
  });
}

// The tables whose rows keep texts per language.
std::vector<TMainStream_Info*> TextTables() {
  std::vector<TMainStream_Info*> T = {&Info_Files,      &Info_Links,     &Info_Regs,
                                      &Info_Executions, &Info_TempFiles, &Info_IniEntries};
  for (TMainStream_Info& V : UserVariablesPool.Tables) T.push_back(&V);
  return T;
}

// One pending write. It holds a bare table pointer and a row number, so no table may be replaced
// and no row added, removed or moved between computing the changes and applying them.
struct TCellChange {
  TMFldStream* Table;
  int32_t Field, Row;
  Str Text;
};

// The new @FLD@Strings cells of every text table, computed apart.
template <class Op> std::vector<TCellChange> ComputeCells(Op Change) {
  std::vector<TCellChange> Out;
  const std::vector<TMainStream_Info*> Tables = TextTables();
  // Room for a change of every row: the list is not copied as it grows.
  size_t Rows = 0;
  for (TMainStream_Info* T : Tables)
    if (T->Stream) Rows += static_cast<size_t>(T->Stream->RowCount());
  Out.reserve(Rows);
  for (TMainStream_Info* T : Tables) {
    TMFldStream* S = T->Stream.get();
    if (!S) continue;
    const int32_t F = S->FieldIndexByName(Str("@FLD@Strings"));
    if (F < 0) continue;
    for (int32_t R = 0; R < S->RowCount(); ++R) {
      Str Cell = S->GetString(F, R);
      if (Cell.Empty()) continue;
      // The old text is kept for comparison, so a callback can simply return without touching the
      // cell and no write is recorded for it.
      Str Was = Cell;
      Change(Cell);
      if (!(Cell == Was)) Out.push_back({S, F, R, Cell});
    }
  }
  return Out;
}

void Apply(const std::vector<TCellChange>& C) {
  for (const TCellChange& X : C) X.Table->SetString(X.Field, X.Row, X.Text);
}

} // namespace

bool ValidLanguageCode(const Str& Code) {
  if (Code.Empty()) return false;
  // Read as unsigned, because with a signed char the bytes from 0x80 up would be negative and fail
  // the test for control bytes.
  for (unsigned char C : Code.View())
    if (C < 0x20 || C == 0x7F || C == '^' || C == '=' || C == '[' || C == ']') return false;
  return true;
}

std::vector<TLanguageRow> ParseLanguageLines(const Str& Text, int32_t& Skipped) {
  std::vector<TLanguageRow> Out;
  std::set<std::string> Seen;
  Skipped = 0;
  std::string_view V = Text.View();
  size_t At = 0;
  // The last pass sets At two past the end, which stops the loop. After a closing CR LF there is
  // one more pass with an empty line, which is skipped.
  while (At <= V.size()) {
    size_t End = V.find("\r\n", At);
    if (End == std::string_view::npos) End = V.size();
    std::string_view Line = V.substr(At, End - At);
    At = End + 2;
    if (Line.empty()) continue;
    const size_t Sep = Line.find('\x02');
    // Without a separator the whole line is the name. The code is then empty, and the line is
    // counted as skipped below.
    std::string_view Desc = Line.substr(0, Sep);
    if (Desc.empty()) continue;
    Str Code = Sep == std::string_view::npos ? Str() : Str(Line.substr(Sep + 1));
    // Validity is tested first, so a bad code never enters Seen. Of repeated codes the first row
    // wins: after "EN", a row with "en" is counted and dropped.
    if (!ValidLanguageCode(Code) || !Seen.insert(Upper(Code.View())).second) {
      ++Skipped;
      continue;
    }
    Out.push_back({Str(Desc), Code});
  }
  return Out;
}

void InitLanguageListFields(TMFldStream& List) {
  List.Clear();
  // Columns are added only to a list that has none, so repeated calls do not double them.
  if (List.FieldCount() == 0) {
    List.AddField(Str("Desc"), ftString);
    List.AddField(Str("Code"), ftString);
  }
}

void SortLanguageList(TMFldStream& List, const Str& DefaultLabel) {
  std::vector<TLanguageRow> R = Rows(List);
  SortRows(R, DefaultLabel);
  Store(List, R);
}

void LoadLanguageList(TMFldStream& List, const Str& Text, int32_t* Skipped) {
  int32_t S = 0;
  std::vector<TLanguageRow> R = ParseLanguageLines(Text, S);
  if (Skipped) *Skipped = S;
  Str Label;
  GetDefaultLanguageLabel(Label);
  // Stored before sorting, because SortLanguageList reads its rows back from the list.
  Store(List, R);
  SortLanguageList(List, Label);
}

int32_t LoadLanguageCatalogue(const Str& Text) {
  if (!Info_LangCatalogue.Stream) return 0;
  int32_t Skipped = 0;
  LoadLanguageList(*Info_LangCatalogue.Stream, Text, &Skipped);
  return Skipped;
}

void LoadProjectLanguages(const Str& Text) {
  if (!Info_ProjectLangs.Stream) return;
  Str Label;
  GetDefaultLanguageLabel(Label);
  std::vector<TLanguageRow> R;
  // The default row has no code: read it apart from the catalogue's rules.
  std::string_view V = Text.View();
  for (size_t At = 0; At < V.size();) {
    size_t End = V.find("\r\n", At);
    if (End == std::string_view::npos) End = V.size();
    std::string_view Line = V.substr(At, End - At);
    At = End + 2;
    const size_t Sep = Line.find('\x02');
    if (Line.empty() || Sep == 0) continue;
    R.push_back({Str(Line.substr(0, Sep)),
                 Sep == std::string_view::npos ? Str() : Str(Line.substr(Sep + 1))});
  }
  if (std::none_of(R.begin(), R.end(), [&](const TLanguageRow& X) { return X.Desc == Label; }))
    R.insert(R.begin(), {Label, Str()});
  Store(*Info_ProjectLangs.Stream, R);
  // Bad and repeated codes are still in the list up to here and are dropped by this call. Its
  // count is not passed on to the caller.
  RefreshProjectLanguages();
}

int32_t RefreshProjectLanguages() {
  TMFldStream* L = Info_ProjectLangs.Stream.get();
  if (!L) return 0;
  Str Label, DefCode;
  GetDefaultLanguageLabel(Label);
  GetDefaultLanguageCode(DefCode);
  std::vector<TLanguageRow> In = Rows(*L), Out;
  std::set<std::string> Seen;
  bool HaveDefault = false;
  int32_t Skipped = 0;
  // Each row is taken by value, because its code and name may be filled in below before it goes to
  // Out.
  for (TLanguageRow R : In) {
    if (R.Code.Empty()) {
      // "Default (name)": the code comes from the name between the parentheses.
      Str Name;
      GetParenthesized(R.Desc, Name);
      if (Name.Empty()) Name = R.Desc;
      LanguageCodeByName(Name, R.Code);
      // A row without a code stands for the default if its name gives no code or gives the
      // default's own. Otherwise it goes on as an ordinary language: once German is the default,
      // the old row "Default (English)" gets the code EN and becomes "English".
      if (R.Code.Empty() || (!DefCode.Empty() && gridfields::SameName(R.Code, DefCode))) {
        if (HaveDefault) continue;
        HaveDefault = true;
        Out.push_back({Label, Str()});
        Seen.insert(Upper(DefCode.View()));
        continue;
      }
    }
    // A row that carries the default's code explicitly is merged into the default row. It is not
    // counted as skipped.
    if (!DefCode.Empty() && gridfields::SameName(R.Code, DefCode)) {
      if (!HaveDefault) Out.push_back({Label, Str()});
      HaveDefault = true;
      Seen.insert(Upper(DefCode.View()));
      continue;
    }
    if (!ValidLanguageCode(R.Code) || !Seen.insert(Upper(R.Code.View())).second) {
      ++Skipped;
      continue;
    }
    // A language the catalogue lacks keeps the name it was stored with.
    Str Name;
    GetLanguageNameByCode(R.Code, Name);
    if (!Name.Empty()) R.Desc = Name;
    Out.push_back(R);
  }
  if (!HaveDefault) Out.insert(Out.begin(), {Label, Str()});
  Store(*L, Out);
  SortLanguageList(*L, Label);
  return Skipped;
}

void RemoveLanguageTextsEverywhere(const Str& Code, TLanguageWalk Walk) {
  if (!ValidLanguageCode(Code)) return;
  Str Texts = PrjInfoText;
  // The rows whose texts live in the project text follow it here, once:
  // the rows' own strings hold none of those sections.
  RemoveLanguageTexts(Texts, Code);
  // A cell without "^" and the code holds no text of it: left alone.
  const std::string Marker = "^" + Upper(Code.View());
  std::string Out;
  std::vector<TCellChange> Cells = ComputeCells([&](Str& C) {
    if (Walk == lwScan) switch (ScanRemoveLanguage(C.View(), Code, Out)) {
      case lsUnchanged: return;
      case lsChanged: C = Str(std::string_view(Out)); return;
      case lsNotHandled: break;
      }
    if (Upper(C.View()).find(Marker) == std::string::npos) return;
    if (Walk == lwScan)
      RemoveLanguageTextsInRow(C, Code);
    else
      RemoveLanguageTexts(C, Code);
  });
  PrjInfoText = Texts;
  Apply(Cells);
}

bool MakeLanguageDefaultTexts(const Str& NewCode, Str& Error, TLanguageWalk Walk) {
  Str OldCode, NewName;
  GetDefaultLanguageCode(OldCode);
  GetLanguageNameByCode(NewCode, NewName);
  // The name is needed because the project setting stores the default language by name, not by
  // code.
  if (NewName.Empty() && Info_ProjectLangs.Stream)
    for (const TLanguageRow& R : Rows(*Info_ProjectLangs.Stream))
      if (gridfields::SameName(R.Code, NewCode)) NewName = R.Desc;
  if (OldCode.Empty()) {
    Error = Str("The code of the current default language \"") +
            GetProjectSetting(Str("DefaultLanguage")) +
            "\" is not known, so its texts would have no place to go.\nNothing was changed.";
    return false;
  }
  if (!ValidLanguageCode(NewCode) || NewName.Empty() || gridfields::SameName(NewCode, OldCode)) {
    Error = Str("The language \"") + NewCode + "\" cannot become the default language.";
    return false;
  }
  // The general variables' new names, checked before anything moves.
  TMFldStream* V = UserVariablesPool.Tables[0].Stream.get();
  // Without the table or its name column the index stays -1. Renames is then empty, and V is not
  // used in the storing step either.
  const int32_t NameField = V ? V->FieldIndexByName(Str("Name")) : -1;
  std::vector<std::pair<int32_t, Str>> Renames;
  if (NameField >= 0) {
    // Upper-case names that have at least one "^" variant. Only these need a suffix when their
    // plain form gives way.
    std::set<std::string> Bases;
    std::vector<Str> Names;
    for (int32_t R = 0; R < V->RowCount(); ++R) {
      Names.push_back(V->GetString(NameField, R));
      std::string_view N = Names.back().View();
      const size_t Caret = N.rfind('^');
      if (Caret != std::string_view::npos) Bases.insert(Upper(N.substr(0, Caret)));
    }
    const std::string Suffix = "^" + Upper(NewCode.View());
    std::vector<std::string> Final;
    // With EN as the old and DE as the new default, "GREET" becomes "GREET^EN" and "GREET^DE"
    // becomes "GREET", while "PLAIN" has no variant and keeps its name.
    for (int32_t R = 0; R < static_cast<int32_t>(Names.size()); ++R) {
      std::string N(Names[R].View());
      std::string U = Upper(N);
      Str To;
      if (N.find('^') == std::string::npos && Bases.count(U))
        To = Str(N + "^" + std::string(OldCode.View()));
      else if (U.size() > Suffix.size() &&
               U.compare(U.size() - Suffix.size(), Suffix.size(), Suffix) == 0)
        To = Str(N.substr(0, N.size() - Suffix.size()));
      if (!To.Empty()) Renames.push_back({R, To});
      Final.push_back(Upper(To.Empty() ? std::string_view(N) : To.View()));
    }
    // Final holds every name as it would stand afterwards, renamed or not, and sorting brings
    // equal ones together. With "X", "X^DE" and "x^en", the first becomes "X^EN" and collides with
    // the third, so the change is refused. Names that were already equal before stop it as well.
    std::vector<std::string> Sorted = Final;
    std::sort(Sorted.begin(), Sorted.end());
    auto Dup = std::adjacent_find(Sorted.begin(), Sorted.end());
    if (Dup != Sorted.end()) {
      Error = Str("After the change two general variables would be named \"") + Str(*Dup) +
              "\".\nRename one of them first; nothing was changed.";
      return false;
    }
  }
  // No return may come between here and the matching decrement, or the counter would stay raised.
  // All refusals are therefore placed above.
  ++LanguageChangeNesting;
  std::string Out;
  std::vector<TCellChange> Cells = ComputeCells([&](Str& C) {
    if (Walk == lwScan) switch (ScanSwapMainLanguage(C.View(), OldCode, NewCode, Out)) {
      case lsUnchanged: return;
      case lsChanged: C = Str(std::string_view(Out)); return;
      case lsNotHandled: break;
      }
    if (Walk == lwScan)
      SwapMainLanguageInRow(C, OldCode, NewCode);
    else
      SwapMainLanguage(C, OldCode, NewCode);
  });
  // Everything computed: now stored, texts first (the rows whose texts
  // live in the project text follow it then).
  SwapMainLanguage(PrjInfoText, OldCode, NewCode);
  Apply(Cells);
  for (const auto& [Row, To] : Renames) V->SetString(NameField, Row, To);
  // Set after the texts and names have moved. No call here rebuilds the language list;
  // RefreshProjectLanguages does that.
  SetProjectSetting(Str("DefaultLanguage"), NewName);
  --LanguageChangeNesting;
  return true;
}

Str EncodeUninstallText(const Str& Text) {
  std::string Out;
  std::string_view V = Text.View();
  for (size_t I = 0; I < V.size(); ++I) {
    // Unsigned, so that bytes from 0x80 up are copied as they are and not taken for control bytes.
    const unsigned char C = static_cast<unsigned char>(V[I]);
    // A CR LF pair gives one "|n". A CR on its own falls through to the numeric form "|#13", and
    // "c|d" becomes "c|#124d".
    if (C == '\r' && I + 1 < V.size() && V[I + 1] == '\n') {
      Out += "|n";
      ++I;
    } else if (C == '\n') {
      Out += "|n";
    } else if (C == '|' || C < 0x20) {
      Out += "|#" + std::to_string(C);
    } else {
      Out += static_cast<char>(C);
    }
  }
  return Str(Out);
}

// The size is also fixed in the header. With fewer entries than 30 the rest would be null
// pointers, which the loop in BuildUninstallerTestLog would turn into keys.
const char* const UninstallerTestKeys[30] = {
    "Title",        "PAGE1",         "PAGE2",         "PAGE3",           "DLGCANCEL",
    "DLGSTART",     "DLGDLLREMOVE",  "DLGERRREMOVE",  "DLGERRREMOVEREG", "DLGENDOK",
    "DLGENDOKNC",   "DLGENDERRORNC", "UNBTNYES",      "UNBTNNO",         "UNBTNOK",
    "UNBTNDLGCANC", "UNBTNSKIP",     "UNBTNNEXT",     "UNBTNPREV",       "UNBTNSTART",
    "UNBTNCANC",    "UNBTNSELALL",   "UNBTNAUTO",     "UNBTNCUSTOM",     "CustomUninstall",
    "UNPRGFILES",   "UNPRGLINKS",    "UNPRGREGISTRY", "UNPRGINIENTRIES", "VPS_FormFont"};

Str BuildUninstallerTestLog(const Str& Template, const Str& Language) {
  Str Log = Template;
  // "__" selects the default language, just as an empty code does.
  const Str Lang = Language == "__" ? Str() : Language;
  // Has to be paired with EndResolvedInfoView; the reads in the loop run between the two.
  BeginResolvedInfoView();
  for (const char* Key : UninstallerTestKeys) {
    Str Value = ReadInfoTextOrNeutral(Str("UNINSTALLCMD"), Str(Key), Lang);
    // Encoded first, because an ini value ends at the line break. Keys outside the list keep what
    // Template holds.
    WriteIniKey(Log, Str("UNINSTALLCMD"), Str(Key), EncodeUninstallText(Value));
  }
  EndResolvedInfoView();
  return Log;
}

// Leaves the calls empty. Invoking an empty std::function throws, so they must be set again before
// use.
void ResetLanguagesHost() {
  LanguagesHost = TLanguagesHost();
}
