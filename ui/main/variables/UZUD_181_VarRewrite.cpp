// Variable delimiter rewrite and reference removal (see the header).
#include "ui/main/variables/UZUD_181_VarRewrite.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/utils/HostCalls.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/RegUt.h"
#include "sys/SysUtCore.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_VarDelimiters.h"
#include "ui/main/variables/UZUD_181_VarNames.h"

namespace {

using sv = std::string_view;

// One change of a plain text: Len bytes at Pos become New.
struct TTextEdit {
  // Positions refer to the text before the first edit, so edits gathered in one walk stay valid
  // while they are applied. For rich text they index the plain characters, not the bytes of the
  // value.
  size_t Pos, Len;
  // A view, not a copy: the delimiter it points to must outlive the edit list.
  sv New;
};

// The length is checked before memcmp, so a partial match at the end of s reads nothing past it.
// An empty p matches nowhere.
bool At(sv s, size_t i, sv p) {
  return !p.empty() && i + p.size() <= s.size() &&
         std::memcmp(s.data() + i, p.data(), p.size()) == 0;
}

// The pairs of Text in one left-to-right walk. OnPair sees the opening
// position, the closing position and adds its edits.
template <class F> void WalkPairs(sv s, sv open, sv close, F&& OnPair) {
  if (open.empty() || close.empty()) return;
  // Position of the latest opening delimiter still waiting for its closing one, npos when there is
  // none.
  size_t latest = sv::npos, i = 0;
  // The first bytes let the loop pass over ordinary text with two comparisons before it tries a
  // whole delimiter.
  const char o0 = open[0], c0 = close[0];
  while (i < s.size()) {
    const char ch = s[i];
    if (ch != o0 && ch != c0) {
      ++i;
      continue;
    }
    // A closing delimiter that clears the pending opening one completes a
    // pair; it is tried first so that equal delimiters can still pair.
    if (latest != sv::npos && i >= latest + open.size() && At(s, i, close)) {
      OnPair(latest, i);
      latest = sv::npos;
      i += close.size();
    } else if (At(s, i, open)) {
      // A later opening delimiter replaces the pending one. In "<%a<%b%>" the pair reported is 3
      // and 6, and the first "<%" stays as literal text.
      latest = i;
      i += open.size();
    } else {
      // The first byte fitted but the whole delimiter did not, or a closing one came with nothing
      // pending; the byte counts as text.
      ++i;
    }
  }
}

// The byte's lower case in the Windows ANSI sense (letters of the code page).
char LowerByte(char c) {
  // Built on the first call, so the comparisons cost a table lookup instead of a Windows call per
  // byte.
  static const std::string Table = [] {
    std::string t(256, '\0');
    for (int i = 0; i < 256; ++i) t[i] = static_cast<char>(i);
    CharLowerBuffA(t.data(), 256);
    return t;
  }();
  // Through unsigned char, because a signed char from 0x80 up would give a negative index.
  return Table[static_cast<unsigned char>(c)];
}

bool SameNoCase(sv a, sv b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerByte(a[i]) != LowerByte(b[i])) return false;
  return true;
}

// Each pair gives two edits, opening before closing, and the text between them is left alone.
// Pairs come from left to right and do not overlap, which is the order ApplyEdits and
// ApplyRichEdits rely on.
void CollectPairEdits(sv s, sv open, sv close, sv newOpen, sv newClose,
                      std::vector<TTextEdit>& Edits) {
  WalkPairs(s, open, close, [&](size_t o, size_t c) {
    Edits.push_back({o, open.size(), newOpen});
    Edits.push_back({c, close.size(), newClose});
  });
}

// The text between the delimiters is compared with Name after TakeModifierPrefix has worked on it,
// and without regard to case. A match is removed together with its delimiters.
void CollectRemovalEdits(sv s, sv open, sv close, const Str& Name, std::vector<TTextEdit>& Edits) {
  WalkPairs(s, open, close, [&](size_t o, size_t c) {
    size_t from = o + open.size();
    Str inner(s.data() + from, static_cast<int32_t>(c - from));
    TakeModifierPrefix(inner);
    // One edit spans the whole reference. In "x<%app%>y" o is 1 and c is 6, so the length is 6 + 2
    // - 1 = 7 and "xy" remains.
    if (SameNoCase(inner.View(), Name.View())) Edits.push_back({o, c + close.size() - o, sv()});
  });
}

// Plain text with the edits applied (ordered, not overlapping).
void ApplyEdits(sv s, const std::vector<TTextEdit>& Edits, std::string& Out) {
  Out.clear();
  Out.reserve(s.size() + 16);
  // First source byte not yet copied. It moves past each replaced stretch, so edits out of order
  // would make the length e.Pos - from wrap around.
  size_t from = 0;
  for (const TTextEdit& e : Edits) {
    Out.append(s.data() + from, e.Pos - from);
    Out.append(e.New.data(), e.New.size());
    from = e.Pos + e.Len;
  }
  // The tail after the last edit; with an empty edit list this copies the whole text.
  Out.append(s.data() + from, s.size() - from);
}

// Rich text split into its plain characters: for each, where its source
// bytes lie in the value; markup lies between them.
struct TRichPlain {
  std::string Plain;
  // Both run in step with Plain: entry k tells where Plain[k] came from. Len is 1 for a bare byte,
  // 2 for an escaped backslash or brace and 4 for a hex escape.
  std::vector<uint32_t> Start, Len;
};

// The -1 for other characters lets SplitRich test both digits before it combines them.
int HexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Markup adds nothing to Plain, so a delimiter whose characters are parted by a format change
// still reads as one there. The value \'abT gives two plain characters: byte 0xAB with Len 4 and T
// with Len 1. Groups are not tracked; braces are merely passed over.
void SplitRich(sv v, TRichPlain& R) {
  R.Plain.reserve(v.size());
  R.Start.reserve(v.size());
  R.Len.reserve(v.size());
  auto plain = [&](char ch, size_t start, size_t len) {
    R.Plain.push_back(ch);
    R.Start.push_back(static_cast<uint32_t>(start));
    R.Len.push_back(static_cast<uint32_t>(len));
  };
  size_t i = 0;
  while (i < v.size()) {
    char ch = v[i];
    if (ch == '\\' && i + 1 < v.size()) {
      char n = v[i + 1];
      // Both digits must exist and be valid. Otherwise the escape falls through to the last branch
      // and is skipped as a control symbol of two bytes.
      if (n == '\'' && i + 3 < v.size() && HexVal(v[i + 2]) >= 0 && HexVal(v[i + 3]) >= 0) {
        // For \'ab this is 10 * 16 + 11 = 171, the byte 0xAB.
        plain(static_cast<char>(HexVal(v[i + 2]) * 16 + HexVal(v[i + 3])), i, 4);
        i += 4;
      } else if (n == '\\' || n == '{' || n == '}') {
        plain(n, i, 2);
        i += 2;
      } else if (IsAlpha(n)) {
        // A control word, its number and one delimiting blank: markup.
        size_t j = i + 1;
        while (j < v.size() && IsAlpha(v[j])) ++j;
        if (j < v.size() && v[j] == '-') ++j;
        while (j < v.size() && v[j] >= '0' && v[j] <= '9') ++j;
        // One blank ends the control word and belongs to it: "\b T" yields just T, while a second
        // blank would count as text.
        if (j < v.size() && v[j] == ' ') ++j;
        i = j;
      } else {
        i += 2; // a control symbol
      }
    } else if (ch == '{' || ch == '}' || ch == '\r' || ch == '\n' || ch == '\\') {
      // A backslash reaches this branch only as the last byte of the value, since the branch above
      // needs a byte after it. Raw line breaks are not text in RTF.
      ++i;
    } else {
      plain(ch, i, 1);
      ++i;
    }
  }
}

// Turns plain bytes into a form that SplitRich reads back as the same bytes. A brace gets a
// backslash in front, and 0xAB becomes \'ab from its halves 10 and 11.
void EncodeRichText(sv New, std::string& Out) {
  static const char Hex[] = "0123456789abcdef";
  for (char c : New) {
    // Needed for the test against 0x80, which a signed char would fail for the very bytes that
    // must be written in hex.
    unsigned char b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      Out.push_back('\\');
      Out.push_back(c);
    } else if (b >= 0x80) {
      Out.append("\\'");
      Out.push_back(Hex[b >> 4]);
      Out.push_back(Hex[b & 15]);
    } else {
      Out.push_back(c);
    }
  }
}

// The value with plain-text edits applied: markup and untouched characters
// are copied from the value as they were.
void ApplyRichEdits(sv v, const TRichPlain& R, const std::vector<TTextEdit>& Edits,
                    std::string& Out) {
  Out.clear();
  Out.reserve(v.size() + 16);
  size_t src = 0; // next value byte not yet copied
  for (const TTextEdit& e : Edits) {
    // The code below looks up the first and the last replaced character, and an empty edit has
    // neither.
    if (e.Len == 0) continue;
    size_t first = R.Start[e.Pos];
    Out.append(v.data() + src, first - src);
    EncodeRichText(e.New, Out);
    // Markup between the replaced characters stays, after the new text.
    for (size_t k = e.Pos; k + 1 < e.Pos + e.Len; ++k) {
      size_t endK = R.Start[k] + R.Len[k];
      Out.append(v.data() + endK, R.Start[k + 1] - endK);
    }
    size_t last = e.Pos + e.Len - 1;
    // Continues behind the source bytes of the last replaced character, which may be up to four
    // for one plain character.
    src = R.Start[last] + R.Len[last];
  }
  Out.append(v.data() + src, v.size() - src);
}

using TCollect = std::function<void(sv Plain, std::vector<TTextEdit>& Edits)>;

// Collect sees plain characters in both cases, so the same pair walk serves rich and plain values.
// When it finds nothing the result is false and Out is not assigned.
bool RewriteValue(const Str& Value, const TCollect& Collect, Str& Out) {
  std::vector<TTextEdit> edits;
  std::string out;
  if (IsRichTextValue(Value)) {
    TRichPlain r;
    SplitRich(Value.View(), r);
    Collect(r.Plain, edits);
    if (edits.empty()) return false;
    ApplyRichEdits(Value.View(), r, edits, out);
  } else {
    Collect(Value.View(), edits);
    if (edits.empty()) return false;
    ApplyEdits(Value.View(), edits, out);
  }
  Out = Str(sv(out));
  return true;
}

// One value rewritten (the delimiter rewrite or the reference removal);
// false when it stays as it was.
using TRewrite = std::function<bool(const Str& Value, Str& Out)>;

// Every key value of an INI-like text rewritten line by line (section
// lines and key names untouched). False when no value changed.
bool RewriteIniText(const Str& Text, const TRewrite& Rewrite, Str& Out) {
  sv t = Text.View();
  std::string out;
  bool changed = false;
  // from is the start of the current line and copied the first byte not yet in out, so unchanged
  // lines are carried over in one block with the next changed value.
  size_t from = 0, copied = 0;
  while (from < t.size()) {
    size_t eol = t.find('\n', from);
    size_t end = eol == sv::npos ? t.size() : eol;
    // The carriage return is kept out of the value, so it is neither passed to Rewrite nor lost.
    // The test end > from stops an empty line from looking at the byte before it.
    size_t lineEnd = (end > from && t[end - 1] == '\r') ? end - 1 : end;
    sv line = t.substr(from, lineEnd - from);
    // The first equals sign ends the key name; later ones belong to the value.
    size_t eq = line.find('=');
    if (!line.empty() && line[0] != '[' && eq != sv::npos) {
      Str value(line.substr(eq + 1));
      Str nv;
      if (Rewrite(value, nv)) {
        if (!changed) out.reserve(t.size() + 64);
        changed = true;
        // Copies up to and including the equals sign. In "A=1\nB=<%T%>" the second line has from 4
        // and eq 1, so bytes 0 to 5, "A=1\nB=", go out before the new value.
        out.append(t.data() + copied, from + eq + 1 - copied);
        out.append(nv.View());
        copied = lineEnd;
      }
    }
    // A last line without a line break ends the loop here.
    from = eol == sv::npos ? t.size() : eol + 1;
  }
  if (!changed) return false;
  out.append(t.data() + copied, t.size() - copied);
  Out = Str(sv(out));
  return true;
}

// A staged change of one cell.
struct TCellChange {
  // Stream is borrowed and the cell is known by its indexes, so fields and rows must not move
  // between staging and commit.
  TMFldStream* Stream;
  int32_t Field, Row;
  Str Value;
};

// Reads the tables and records what would change, without writing. A set without a table or stream
// is skipped, and so is a field name the stream does not have.
void StageTableChanges(const std::vector<TTextFieldSet>& Sets, const TRewrite& Rewrite,
                       std::vector<TCellChange>& Changes) {
  for (const TTextFieldSet& S : Sets) {
    if (!S.Table || !S.Table->Stream) continue;
    TMFldStream& t = *S.Table->Stream;
    const int32_t rows = t.RecordCount();
    for (const char* F : S.Fields) {
      int32_t fi = t.FieldIndexByName(Str(F));
      if (fi < 0) continue;
      for (int32_t r = 0; r < rows; ++r) {
        Str v = t.GetString(fi, r), nv;
        if (Rewrite(v, nv)) Changes.push_back({&t, fi, r, nv});
      }
    }
  }
}

// Opens the update of the tables first, writes the cells and then closes the updates. Both loops
// use the same test, so each BeginTableUpdate has its EndTableUpdate. Sets must be the list the
// changes were staged from.
void CommitTableChanges(const std::vector<TTextFieldSet>& Sets,
                        const std::vector<TCellChange>& Changes) {
  for (const TTextFieldSet& S : Sets)
    if (S.Table && S.Table->Stream) BeginTableUpdate(*S.Table);
  for (const TCellChange& C : Changes) C.Stream->SetString(C.Field, C.Row, C.Value);
  for (const TTextFieldSet& S : Sets)
    if (S.Table && S.Table->Stream) EndTableUpdate(*S.Table);
}

// Shared by the two default functions below, so what one writes the other finds.
const Str SecInfoKey("Software\\KERO\\ZUD\\Info");

bool DefaultWritePref(const Str& Name, const Str& Value) {
  return RegWriteString(HKEY_CURRENT_USER, SecInfoKey, Name, Value, RegFlagCreate | RegTypeSz,
                        RegView32);
}
bool DefaultReadPref(const Str& Name, Str& Value) {
  if (RegReadString(HKEY_CURRENT_USER, SecInfoKey, Name, Value, 0, RegView32)) return true;
  // A failed read leaves an empty string rather than the caller's earlier content; callers that
  // ignore the result depend on this.
  Value = Str();
  return false;
}

// VarO and VarC written as a pair: when the second write fails the first is
// put back. False (reported) when the pair could not be stored.
bool WriteDelimiterPrefs(const Str& Open, const Str& Close) {
  // Read before the first write, since afterwards the old value would be gone. The result is
  // ignored: with the default reader a missing preference is put back as an empty string.
  Str oldOpen;
  VariablesHost.ReadPref(Str("VarO"), oldOpen);
  if (!VariablesHost.WritePref(Str("VarO"), Open)) {
    VariablesHost.ShowError(Str("Error!"), Str("The variable delimiters could not be stored "
                                               "in the preferences.|nNothing was changed."));
    return false;
  }
  if (!VariablesHost.WritePref(Str("VarC"), Close)) {
    // The way back can fail too, and the message tells the user which of the two states the
    // preferences are in.
    bool restored = VariablesHost.WritePref(Str("VarO"), oldOpen);
    VariablesHost.ShowError(
        Str("Error!"),
        Str(restored ? "The closing variable delimiter could not be stored in the "
                       "preferences.|nThe previous delimiters were kept; nothing was changed."
                     : "The closing variable delimiter could not be stored in the "
                       "preferences,|nand the opening one could not be put back.|nNothing "
                       "else was changed."));
    return false;
  }
  return true;
}

} // namespace

// The mark must stand at the very start, and a value of just those six characters counts as plain
// text.
bool IsRichTextValue(const Str& Value) {
  return Value.Length() > 6 && Value.View().substr(0, 6) == sv("{\\rtf1");
}

// Works on plain and rich values alike. Going from "<%" and "%>" to "[" and "]", "<%T%>\bin"
// becomes "[T]\bin", while a delimiter without its partner stays. Returns false, with Out
// unassigned, when there is no complete pair.
bool RewriteDelimiterPairs(const Str& Text, const Str& OldOpen, const Str& OldClose,
                           const Str& NewOpen, const Str& NewClose, Str& Out) {
  sv o = OldOpen.View(), c = OldClose.View(), no = NewOpen.View(), nc = NewClose.View();
  return RewriteValue(
      Text, [&](sv p, std::vector<TTextEdit>& e) { CollectPairEdits(p, o, c, no, nc, e); }, Out);
}

// Removes the references to Name in plain and rich values. Returns false, with Out unassigned,
// when none is found.
bool RemoveNamedReferences(const Str& Text, const Str& Name, const Str& Open, const Str& Close,
                           Str& Out) {
  sv o = Open.View(), c = Close.View();
  return RewriteValue(
      Text, [&](sv p, std::vector<TTextEdit>& e) { CollectRemovalEdits(p, o, c, Name, e); }, Out);
}

// The dialogs, preferences and notification this code needs go through these replaceable
// functions, so a test can answer for the user.
TVariablesHost VariablesHost;

void ResetVariablesHost() {
  // Also drops a callback that gets no default below, such as AfterTextsRewritten.
  VariablesHost = {};
  VariablesHost.AskYesNo = [](const Str& C, const Str& T) { return MsgAskYesNo(C, T); };
  VariablesHost.ShowError = [](const Str& C, const Str& T) { MsgError(C, T); };
  VariablesHost.WritePref = DefaultWritePref;
  VariablesHost.ReadPref = DefaultReadPref;
  // Starts the form with the pair passed in and writes Open and Close only when Execute returns 1.
  // The form is freed on both outcomes, and a form that could not be created counts as cancelled.
  VariablesHost.AskDelimiters = [](Str& Open, Str& Close) {
    TFormVarDelimiters* F = CreateVarDelimitersForm();
    if (!F) return false;
    F->SetOpenDelimiter(Open);
    F->SetCloseDelimiter(Close);
    bool ok = F->Execute() == 1;
    if (ok) {
      Open = F->GetOpenDelimiter();
      Close = F->GetCloseDelimiter();
    }
    FreeVarDelimitersForm();
    return ok;
  };
}

namespace {
// Installs the defaults during static initialization. It must stay below VariablesHost and
// SecInfoKey, because objects of one source file are constructed in the order they are defined.
struct THostInit {
  THostInit() { ResetVariablesHost(); }
} HostInit;

// The three folder tables of FOLDERS and the temporary one.
std::vector<TMainStream_Info*> FolderTables() {
  return {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders, &Info_RegsFolders};
}

TMainStream_Info* Pool(int32_t I) {
  return &UserVariablesPool.Tables[I];
}
// Pool order: general, conditional, expression, file, INI, registry,
// resource, URL, cabinet.
enum { pvGeneral, pvCond, pvExpr, pvFile, pvIni, pvReg, pvRes, pvURL, pvCab };
} // namespace

// Lists the table fields whose texts follow a change of delimiters. A field that holds references
// but is missing here would keep the old pair, and its references would no longer be recognised. A
// name the table lacks does no harm, since StageTableChanges skips it. Fields holds bare pointers,
// so the names must outlive the list, as literals do.
std::vector<TTextFieldSet> DelimiterRewriteFields() {
  std::vector<TTextFieldSet> S = {
      {&Info_Files, {"@FLD@Condition", "@FLD@OS", "@FLD@FileOut", "@FLD@FileDir", "@FLD@Strings"}},
      {&Info_TempFiles,
       {"@FLD@Condition", "@FLD@OS", "@FLD@FileOut", "@FLD@FileDir", "@FLD@ExecArgs",
        "@FLD@Strings"}},
      {&Info_Links,
       {"@FLD@Condition", "@FLD@OS", "@FLD@Caption", "@FLD@FileDir", "@FLD@LinkLinked",
        "@FLD@ExecArgs", "@FLD@WrkDir", "@FLD@Icon", "@FLD@Strings"}},
      {&Info_Regs,
       {"@FLD@Condition", "@FLD@OS", "@FLD@RegKey", "@FLD@RegValName", "@FLD@RegValData",
        "@FLD@Strings"}},
      {&Info_Executions,
       {"@FLD@Condition", "@FLD@OS", "@FLD@Caption", "@FLD@ExecPath", "@FLD@ExecArgs",
        "@FLD@LinkLinked", "@FLD@WrkDir", "@FLD@Strings"}},
      {&Info_IniEntries,
       {"@FLD@FileIn", "@FLD@INISec", "@FLD@INIValName", "@FLD@INIValData", "@FLD@OS",
        "@FLD@Strings"}},
      {&Info_Paths, {"Value"}},
  };
  for (TMainStream_Info* F : FolderTables())
    S.push_back({F, {"Value", "@FLD@Condition", "@FLD@AltValue"}});
  S.push_back({Pool(pvGeneral), {"Value", "Dst"}});
  S.push_back({Pool(pvCond), {"@FLD@Condition", "@FLD@List", "Default", "Dst"}});
  S.push_back({Pool(pvExpr), {"@FLD@Expression", "Dst"}});
  S.push_back(
      {Pool(pvReg), {"@FLD@RegKey", "@FLD@RegValName", "@FLD@RegValType", "Default", "Dst"}});
  S.push_back(
      {Pool(pvRes),
       {"@FLD@FileIn", "@FLD@ResNameN", "@FLD@ResTypeN", "Default", "@FLD@DisplayName", "Dst"}});
  S.push_back(
      {Pool(pvIni),
       {"@FLD@FileIn", "@FLD@INISec", "@FLD@INIValName", "Default", "@FLD@DisplayName", "Dst"}});
  S.push_back(
      {Pool(pvFile), {"@FLD@FileIn", "Default", "@FLD@Strings", "@FLD@DisplayName", "Dst"}});
  S.push_back(
      {Pool(pvURL),
       {"@FLD@URL", "@FLD@UserName", "Default", "@FLD@Strings", "@FLD@DisplayName", "Dst"}});
  S.push_back(
      {Pool(pvCab), {"@FLD@UserName", "Default", "@FLD@Strings", "@FLD@DisplayName", "Dst"}});
  for (TMainStream_Info* T : {&Info_Sel1, &Info_Sel2, &Info_Sel3}) S.push_back({T, {"VarOn"}});
  for (TMainStream_Info* T : {&Info_Opt1, &Info_Opt2, &Info_Opt3})
    S.push_back({T, {"VarOn", "VarOff"}});
  S.push_back({&Info_Groups, {"@FLD@VersionS", "@FLD@Condition"}});
  S.push_back({&Info_EmbeddedFonts, {"@FLD@Condition", "@FLD@FileIn"}});
  S.push_back({&Info_AdditionalCabs,
               {"@FLD@FileOut", "@FLD@URL", "@FLD@UserName", "Default", "@FLD@Strings",
                "@FLD@DisplayName"}});
  S.push_back({&Info_ExtensionCabs,
               {"@FLD@URL", "@FLD@UserName", "Default", "@FLD@Strings", "@FLD@DisplayName"}});
  TTextFieldSet sys{&Info_SpecialSystemChanges, {}};
  static const char* const SysFields[16] = {
      "@FLD@SysChgS1",  "@FLD@SysChgS2",  "@FLD@SysChgS3",  "@FLD@SysChgS4",
      "@FLD@SysChgS5",  "@FLD@SysChgS6",  "@FLD@SysChgS7",  "@FLD@SysChgS8",
      "@FLD@SysChgS9",  "@FLD@SysChgS10", "@FLD@SysChgS11", "@FLD@SysChgS12",
      "@FLD@SysChgS13", "@FLD@SysChgS14", "@FLD@SysChgS15", "@FLD@SysChgS16"};
  for (const char* F : SysFields) sys.Fields.push_back(F);
  S.push_back(sys);
  return S;
}

// A narrower list than DelimiterRewriteFields: its fields all appear there too, but Dst, the INI
// entries and the groups, for example, are left out. References in those fields survive the
// removal of a variable.
std::vector<TTextFieldSet> ReferenceRemovalFields() {
  std::vector<TTextFieldSet> S = {
      {&Info_Files, {"@FLD@FileOut", "@FLD@FileDir"}},
      {&Info_TempFiles, {"@FLD@FileOut", "@FLD@FileDir", "@FLD@ExecArgs"}},
      {&Info_Links,
       {"@FLD@Caption", "@FLD@FileDir", "@FLD@LinkLinked", "@FLD@ExecArgs", "@FLD@WrkDir",
        "@FLD@Icon"}},
      {&Info_Regs, {"@FLD@RegKey", "@FLD@RegValName", "@FLD@RegValData"}},
      {&Info_Executions, {"@FLD@Caption", "@FLD@ExecPath", "@FLD@ExecArgs"}},
      {&Info_Paths, {"Value"}},
  };
  for (TMainStream_Info* F : FolderTables()) S.push_back({F, {"Value"}});
  S.push_back({Pool(pvGeneral), {"Value"}});
  S.push_back({Pool(pvCond), {"@FLD@Condition", "@FLD@List", "Default"}});
  S.push_back({Pool(pvExpr), {"@FLD@Expression"}});
  S.push_back({Pool(pvReg), {"@FLD@RegKey", "@FLD@RegValName", "@FLD@RegValType", "Default"}});
  S.push_back({Pool(pvRes),
               {"@FLD@FileIn", "@FLD@ResNameN", "@FLD@ResTypeN", "Default", "@FLD@DisplayName"}});
  S.push_back({Pool(pvIni),
               {"@FLD@FileIn", "@FLD@INISec", "@FLD@INIValName", "Default", "@FLD@DisplayName"}});
  S.push_back({Pool(pvFile), {"@FLD@FileIn", "Default", "@FLD@Strings", "@FLD@DisplayName"}});
  S.push_back(
      {Pool(pvURL), {"@FLD@URL", "@FLD@UserName", "Default", "@FLD@Strings", "@FLD@DisplayName"}});
  S.push_back({Pool(pvCab), {"@FLD@UserName", "Default", "@FLD@Strings", "@FLD@DisplayName"}});
  for (TMainStream_Info* T : {&Info_Sel1, &Info_Sel2, &Info_Sel3}) S.push_back({T, {"VarOn"}});
  for (TMainStream_Info* T : {&Info_Opt1, &Info_Opt2, &Info_Opt3})
    S.push_back({T, {"VarOn", "VarOff"}});
  return S;
}

// Texts outside the project that are written with the environment's pair. The list holds borrowed
// pointers, so a registered text must stay alive. As a local static it exists as soon as the first
// caller asks, even during static initialization.
std::vector<Str*>& EnvironmentDelimiterTexts() {
  static std::vector<Str*> Texts;
  return Texts;
}

std::vector<Str*> DefaultItemTemplates() {
  std::vector<Str*> T = {&DefaultUninstallFileRecord};
  // By reference, so the pointer leads to the record itself and not to a loop copy.
  for (Str& R : DefaultUninstallRegRecords) T.push_back(&R);
  for (Str* S :
       {&UninstallerPath, &UninstallCommandTail, &UninstallHiddenCommandTail, &UninstallCaption})
    T.push_back(S);
  return T;
}

// Works out the changes on copies, stores the preferences, and only then writes the texts. Project
// covers the two INI texts and the tables, Environment the registered texts and the uninstaller
// templates. Returns false for an empty delimiter or when the preferences could not be stored,
// with the texts as they were; a pair already in force returns true at once.
bool SetVariableDelimiters(const Str& NewOpen, const Str& NewClose, bool Project,
                           bool Environment) {
  if (NewOpen.Empty() || NewClose.Empty()) return false;
  if (IsCurrentDelimiterPair(NewOpen, NewClose)) return true;
  // Copies, because the rewrite needs the old pair and the globals are overwritten further down.
  const Str oldOpen = VarOpenDelimiter, oldClose = VarCloseDelimiter;
  const TRewrite rewrite = [&](const Str& Value, Str& Out) {
    return RewriteDelimiterPairs(Value, oldOpen, oldClose, NewOpen, NewClose, Out);
  };

  // Everything is worked out before any store changes.
  std::vector<std::pair<Str*, Str>> envChanges;
  if (Environment) {
    // The popup definitions and the build's default uninstaller items are
    // read with the environment's pair.
    std::vector<Str*> env = EnvironmentDelimiterTexts();
    // env is a copy of the registered list, so the templates added here do not pile up in it from
    // call to call.
    for (Str* T : DefaultItemTemplates()) env.push_back(T);
    for (Str* T : env) {
      Str nv;
      if (T && rewrite(*T, nv)) envChanges.push_back({T, nv});
    }
  }
  // Working copies; the project's own texts are replaced only after the preferences are stored.
  Str info = PrjInfoText, global = PrjGlobalText;
  std::vector<TTextFieldSet> sets;
  std::vector<TCellChange> cells;
  if (Project) {
    Str nv;
    if (RewriteIniText(info, rewrite, nv)) info = nv;
    // Written after the rewrite, so that pass cannot alter the new delimiters.
    WriteIniKey(info, Str("GLOBAL"), Str("VarO"), NewOpen);
    WriteIniKey(info, Str("GLOBAL"), Str("VarC"), NewClose);
    if (RewriteIniText(global, rewrite, nv)) global = nv;
    sets = DelimiterRewriteFields();
    StageTableChanges(sets, rewrite, cells);
  }
  // The one step that can fail comes before the stores change.
  if (!WriteDelimiterPrefs(NewOpen, NewClose)) return false;

  // From here on there is no way back: the stores are written one after another and the function
  // ends with true.
  for (auto& E : envChanges) *E.first = E.second;
  if (Project) {
    PrjInfoText = info;
    PrjGlobalText = global;
    CommitTableChanges(sets, cells);
    MarkProjectModified();
  }
  // The new pair is in force before the rebuild and the notification, so code they call finds
  // texts and delimiters that agree.
  VarOpenDelimiter = NewOpen;
  VarCloseDelimiter = NewClose;
  RebuildPlaceholderVariablesText();
  HostNotify(VariablesHost.AfterTextsRewritten);
  return true;
}

// Brings the stored preferences into force for the project and the environment alike. If they
// equal the current pair, SetVariableDelimiters returns without a change.
void ApplyEnvironmentDelimiters() {
  Str open, close;
  VariablesHost.ReadPref(Str("VarO"), open);
  VariablesHost.ReadPref(Str("VarC"), close);
  // With the default reader a missing preference arrives here as an empty string, which
  // SetVariableDelimiters would refuse.
  DefaultOpenDelimiter(open, open);
  DefaultCloseDelimiter(close, close);
  SetVariableDelimiters(open, close, true, true);
}

// Compares the pair recorded in the project's INI text with the current one and brings both sides
// together. Yes converts the project to the environment's pair; No makes the environment take over
// the project's.
void CheckProjectDelimiters() {
  Str open = ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("VarO"));
  Str close = ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("VarC"));
  DefaultOpenDelimiter(open, open);
  DefaultCloseDelimiter(close, close);
  if (IsCurrentDelimiterPair(open, close)) return;
  // A delimiter ending in a lead byte of the ANSI code page would join the character after it into
  // one double-byte character. Such a project is converted without asking, since the question
  // stands last in the condition below.
  auto endsInLead = [](const Str& S) {
    return S.Length() > 0 && IsDBCSLeadByte(static_cast<BYTE>(S.View().back()));
  };
  bool yes = endsInLead(open) || endsInLead(close) ||
             VariablesHost.AskYesNo(
                 Str("Variable delimiters..."),
                 Str("The loading project uses variable delimiters which differ from|nthe "
                     "current ones. In order to read its text correctly they must|nmatch the "
                     "related environment settings.|n|nDo you want to replace the variable "
                     "delimiters included into|nthe loading project with the current "
                     "ones?|nIf you press No the environment settings will assume "
                     "the|nvariable delimiters used by the loading project."));
  if (yes) {
    // The project's texts are converted to the environment's pair.
    Str envOpen = VarOpenDelimiter, envClose = VarCloseDelimiter;
    // SetVariableDelimiters takes the old pair from the globals, so the project's pair must stand
    // there during the call. With "<%" and "%>" in the project, the call then finds "<%T%>" and
    // writes it with the environment's pair. Without this step it would see the requested pair as
    // already current and convert nothing.
    VarOpenDelimiter = open;
    VarCloseDelimiter = close;
    if (!SetVariableDelimiters(envOpen, envClose, true, false)) {
      // Nothing was converted: the environment's pair stays in force.
      VarOpenDelimiter = envOpen;
      VarCloseDelimiter = envClose;
    }
  } else {
    // The project's texts already use this pair, so just the environment's texts, the preferences
    // and the current pair change.
    SetVariableDelimiters(open, close, false, true);
  }
}

// The dialog starts with the current pair. Cancel, an unchanged pair and No all leave before
// anything is written.
void VariableDelimitersCommand() {
  Str open = VarOpenDelimiter, close = VarCloseDelimiter;
  if (!VariablesHost.AskDelimiters(open, close)) return;
  // Tested before the warning, so confirming the dialog without a change brings no question.
  if (IsCurrentDelimiterPair(open, close)) return;
  if (!VariablesHost.AskYesNo(Str("Warning"),
                              Str("Changing the variable delimiters|nwill affect all the current "
                                  "project text.|nAmbiguous delimiters might corrupt|nall the "
                                  "defined text.|n|nAre you sure to change them?")))
    return;
  SetVariableDelimiters(open, close, true, true);
}

// Removes the references to Name, written with the current delimiters, from the project's info
// text and the listed tables. Returns true only if something was removed.
bool RemoveVariableReferences(const Str& Name) {
  if (Name.Empty()) return false;
  const TRewrite rewrite = [&](const Str& Value, Str& Out) {
    return RemoveNamedReferences(Value, Name, VarOpenDelimiter, VarCloseDelimiter, Out);
  };
  Str info;
  bool infoChanged = RewriteIniText(PrjInfoText, rewrite, info);
  std::vector<TTextFieldSet> sets = ReferenceRemovalFields();
  std::vector<TCellChange> cells;
  StageTableChanges(sets, rewrite, cells);
  // Without a match the project is not marked as modified and no notification goes out.
  if (!infoChanged && cells.empty()) return false;
  // info was filled only if RewriteIniText reported a change; assigning it otherwise would empty
  // the project's text.
  if (infoChanged) PrjInfoText = info;
  CommitTableChanges(sets, cells);
  MarkProjectModified();
  HostNotify(VariablesHost.AfterTextsRewritten);
  return true;
}

// Deals with the references alone, not with the variable's own record. The message speaks of the
// variable as already removed, so the call belongs after that removal.
void OfferReferenceRemoval(const Str& Name) {
  if (Name.Empty()) return;
  if (VariablesHost.AskYesNo(Str("Warning"), Str("The variable:|n'") + QuoteMessageArg(Name) +
                                                 "'|nhas been removed.|nDo you want to remove "
                                                 "all its references too ?"))
    RemoveVariableReferences(Name);
}
