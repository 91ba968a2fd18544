/*
 * Builds, splits and rewrites the short texts that the builder keeps in byte strings: variable
 * references, lists split by a marker byte or character, paths, registry exports and numbers. The
 * two delimiter globals are shared state: wrapping, stripping and the 32/64 tokens follow their
 * current value, so a reference can be taken apart only while the pair it was made with is still
 * in force. Registry text flows from RegFileToEntries through ParseRegValue and UnquoteRegString
 * into entry lines whose fields end in 0x04. Most functions write to an output parameter, and many
 * fill a local first so that input and output may be the same string.
 */
#include "project/utils/UZUD_181_Utils_strings.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "gfx/Dcout.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "text/Strut.h"

namespace {

using sv = std::string_view;

// Works on a copy, so the caller's list keeps its items. A negative N or a failed lookup gives an
// empty Result rather than leaving the old content in it.
void Item(const Str& List, int32_t N, const TTknInfo& Info, Str& Result) {
  Str list = List; // GetTokenItem takes the list by reference; only 0x1 changes it
  Str item;
  if (N < 0 || GetTokenItem(list, item, N, 0, Info) < 0) item = Str();
  Result = item;
}

// Unlike Item, this hands the caller's own list to GetTokenItem with tkDelete, so repeated calls
// walk through the list and use it up.
void TakeFirst(Str& List, const TTknInfo& Info, Str& Result) {
  Str item;
  if (GetTokenItem(List, item, 0, tkDelete, Info) < 0) item = Str();
  Result = item;
}

// An empty Part counts as no match here and in EndsWith, so an empty delimiter never passes as
// present. A Text shorter than Part is clipped by substr and simply compares unequal.
bool StartsWith(sv Text, const Str& Part) {
  return !Part.Empty() && Text.substr(0, static_cast<size_t>(Part.Length())) == Part.View();
}
bool EndsWith(sv Text, const Str& Part) {
  // The length test must come first: for a shorter Text the unsigned subtraction below would wrap
  // and substr would throw.
  return !Part.Empty() && Text.size() >= static_cast<size_t>(Part.Length()) &&
         Text.substr(Text.size() - static_cast<size_t>(Part.Length())) == Part.View();
}

// Replaces Count bytes at Pos of Text by New. Other, when given, is edited
// alike only where it holds the same bytes as Text there: a parallel text
// of another layout is left alone at that place instead of being written
// at positions it does not have.
void EditBoth(Str& Text, Str* Other, int32_t Pos, int32_t Count, const Str& New) {
  // When Other is Text itself, the edit must run only once; a second pass would replace bytes that
  // are already new.
  if (Other && Other != &Text) {
    sv o = Other->View(), t = Text.View();
    if (Pos >= 0 && Count >= 0 && static_cast<size_t>(Pos) + static_cast<size_t>(Count) <= o.size() &&
        o.substr(static_cast<size_t>(Pos), static_cast<size_t>(Count)) ==
            t.substr(static_cast<size_t>(Pos), static_cast<size_t>(Count)))
      ReplaceStrRange(*Other, New, Pos, Count);
  }
  // Text changes last because the comparison above needs its old bytes, and the view t is of no
  // use once the string is edited.
  ReplaceStrRange(Text, New, Pos, Count);
}

// The flags of the older modifiers written in front of a reference.
constexpr TStrTableEntry PrefixModifierEntries[] = {
    {"EF", 0x4},           {"SF", 0x8},           {"EI", 0x10},           {"*+", 0x4000},
    {"*-", 0x8000},        {"RE", 0x10000},       {"IE", 0x20000},        {"*e", 0x40000},
    {"#h", 0x10000000},    {"#h0", 0x20000000},   {"#h$", 0x40000000},    {"#hs", INT32_MIN},
    {"-\\", 0x1000000},    {"+\\", 0x2000000},    {"-\\c", 0x4000000},    {"+\\c", 0x8000000},
};
constexpr auto PrefixModifierTable =
    MakeStrTable<StrTableBytes(PrefixModifierEntries)>(PrefixModifierEntries);

void AppendEntryField(Str& Out, const char* Label, const Str& Value) {
  Out += Label;
  Out += Value;
  Out += '\x04';
}

// Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
// accented letters would count as blanks.
bool IsBlank(char C) {
  return static_cast<unsigned char>(C) <= 32;
}
// The result is a view into the caller's bytes, not a copy, so it must not outlive or survive a
// change of the string behind it.
sv TrimBlanks(sv S) {
  while (!S.empty() && IsBlank(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsBlank(S.back())) S.remove_suffix(1);
  return S;
}
// Folds only the ASCII letters A to Z, so the outcome does not depend on the locale.
bool StartsWithNoCase(sv S, sv Prefix) {
  if (S.size() < Prefix.size()) return false;
  for (size_t i = 0; i < Prefix.size(); ++i) {
    char a = S[i], b = Prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

} // namespace

// ============================================================================
// Variable delimiters and references
// ============================================================================

Str VarOpenDelimiter(DefaultVarOpen);
Str VarCloseDelimiter(DefaultVarClose);

void WrapInVariableDelimiters(const Str& Name, Str& Ref) {
  Ref = VarOpenDelimiter + Name + VarCloseDelimiter;
}

void StripVariableDelimiters(const Str& Text, Str& Result) {
  Str t = Text;
  StripVariableDelimitersInPlace(t);
  Result = t;
}

bool StripVariableDelimitersInPlace(Str& Text) {
  sv t = Text.View();
  int32_t o = VarOpenDelimiter.Length(), c = VarCloseDelimiter.Length();
  // Both ends can match while sharing a byte: with delimiters "ab" and "bc", the text "abc" starts
  // and ends correctly, but its 3 bytes are fewer than the 4 needed. The length test refuses it,
  // as the content length would otherwise be -1.
  if (!StartsWith(t, VarOpenDelimiter) || !EndsWith(t, VarCloseDelimiter) ||
      t.size() < static_cast<size_t>(o) + static_cast<size_t>(c))
    return false;
  Text = Str(t.data() + o, static_cast<int32_t>(t.size()) - o - c);
  return true;
}

bool HasVariableDelimiter(const Str& Text) {
  sv t = Text.View();
  // Searching for an empty string succeeds at position 0, so without the Empty tests an empty
  // delimiter would be found in any text.
  return (!VarOpenDelimiter.Empty() && t.find(VarOpenDelimiter.View()) != sv::npos) ||
         (!VarCloseDelimiter.Empty() && t.find(VarCloseDelimiter.View()) != sv::npos);
}

void DefaultOpenDelimiter(const Str& Value, Str& Result) {
  Result = Value.Empty() ? Str(DefaultVarOpen) : Value;
}
void DefaultCloseDelimiter(const Str& Value, Str& Result) {
  Result = Value.Empty() ? Str(DefaultVarClose) : Value;
}

bool IsCurrentDelimiterPair(const Str& Open, const Str& Close) {
  return Open == VarOpenDelimiter && Close == VarCloseDelimiter;
}

TDelimiterCheck CheckVariableDelimiters(const Str& Open, const Str& Close, Str& Message) {
  Message = Str();
  // Comes before the rules, so confirming the pair in use is never refused, whatever characters it
  // holds.
  if (IsCurrentDelimiterPair(Open, Close)) return dcUnchanged;
  if (Open.Empty() || Close.Empty()) {
    Message = Str("The variable delimiters|ncan not be empty!");
    return dcRefused;
  }
  if (Open == Close) {
    Message = Str("The left and right variable delimiters|nmust be different!");
    return dcRefused;
  }
  auto bad = [](const Str& S) {
    for (char c : S.View()) {
      unsigned char u = static_cast<unsigned char>(c);
      // strchr also finds the terminating zero of its string, so a zero byte inside a delimiter is
      // refused along with the listed characters.
      if ((u >= 0x01 && u <= 0x0D) || std::strchr("|:/\\[];?^ ", c)) return true;
    }
    return false;
  };
  if (bad(Open) || bad(Close)) {
    Message = Str("The specified delimiters contain bad characters!|nThey can't contain the "
                  "following characters:|n|:/\\[];?^ ");
    return dcRefused;
  }
  return dcAccepted;
}

// The leading "^" makes item 0 empty and puts A at 1 and B at 2, which is why SplitCaretReference
// starts counting at 1. For "x" and "y" the key is "^x^y".
void MakeCaretKey(const Str& A, const Str& B, Str& S) {
  S = "^" + A + "^" + B;
}
void MakeCaretReference(const Str& A, const Str& B, Str& Ref) {
  Str key;
  MakeCaretKey(A, B, key);
  WrapInVariableDelimiters(key, Ref);
}
// A Ref without delimiters is split just the same, since stripping then returns it unchanged. An
// item that cannot be found comes back empty.
void SplitCaretReference(const Str& Ref, Str& A, Str& B, Str& C) {
  Str inner;
  StripVariableDelimiters(Ref, inner);
  Item(inner, 1, TknCaret(), A);
  Item(inner, 2, TknCaret(), B);
  Item(inner, 3, TknCaret(), C);
}

void MakeAddCabName(int32_t N, Str& Name) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "@@@ADDCAB%d", static_cast<int>(N));
  Name = Str(buf);
}

bool StartsWithDot(const Str& S) {
  return !S.Empty() && S[0] == '.';
}

// Neighbouring modifiers share one dot: "EF" before "Name" gives ".EF.Name", and "SF" before that
// gives ".SF.EF.Name". TakeModifierPrefix relies on this form.
void AddModifiers(Str& Ref, const Str& Modifiers) {
  if (Modifiers.Empty()) return;
  Str front = "." + Modifiers;
  if (!StartsWithDot(Ref)) front += ".";
  Ref = front + Ref;
}

// With Target "T" and Ref "N" the result is ".:=T.N" for an assignment and ".::T.N" otherwise. A
// Ref that already starts with a dot lends that dot as the separator.
void AddModifierPrefix(Str& Ref, const Str& Target, bool Assign) {
  if (Target.Empty()) return;
  Str front = Str(Assign ? ".:=" : ".::") + Target;
  if (!StartsWithDot(Ref)) front += ".";
  Ref = front + Ref;
}

// A modifier is a run of at most three characters between two dots. In ".EF.#h0.Name" the first
// round finds the dot at 3 and the second the one at 7; no dot follows "Name" within reach, so the
// loop stops with cut at 8. Ref becomes "Name" and the flags are 0x4 and 0x20000000 together.
int32_t TakeModifierPrefix(Str& Ref) {
  sv r = Ref.View();
  uint32_t flags = 0;
  size_t dot = 0, cut = 0;
  while (dot < r.size() && r[dot] == '.') {
    size_t next = sv::npos;
    for (size_t k = dot + 1; k <= dot + 4 && k < r.size() && r[k] != 0; ++k)
      if (r[k] == '.') {
        next = k;
        break;
      }
    if (next == sv::npos) break;
    Str name(r.data() + dot + 1, static_cast<int32_t>(next - dot - 1));
    flags |= static_cast<uint32_t>(LookupStrId(name, PrefixModifierTable.Data, 0, 1));
    cut = next + 1;
    // The closing dot of this modifier is also the opening dot of the next one, so the search goes
    // on from it, not behind it.
    dot = next;
  }
  if (cut) Ref = Str(r.data() + cut, static_cast<int32_t>(r.size() - cut));
  // The flag of "#hs" is the sign bit, so the result can be negative; callers should test bits,
  // not compare with zero by order.
  return static_cast<int32_t>(flags);
}

void RemovePrefix(Str& S, const Str& Prefix) {
  if (!Prefix.Empty() && StartsWithStr(S, Prefix))
    S = Str(S.c_str() + Prefix.Length(), S.Length() - Prefix.Length());
}

int32_t ReplaceDelimiterPairs(Str& Text, const Str& OldOpen, const Str& OldClose,
                              const Str& NewOpen, const Str& NewClose, Str* Other) {
  if (OldOpen.Empty() || OldClose.Empty()) return 0;
  // The pairs are searched in a copy in which every replaced delimiter is
  // zero bytes of the new delimiter's length: the copy keeps the layout of
  // Text, and a pair made of new delimiters is never found again.
  Str copy = Text;
  Str zOpen, zClose;
  SetStrZeroed(NewOpen.Length(), zOpen);
  SetStrZeroed(NewClose.Length(), zClose);
  int32_t pairs = 0, from = 0;
  TEnclosedSection sec;
  while (from < copy.Length() &&
         FindEnclosed(copy, from, -1, OldOpen, OldClose, 0, sec) >= 0) {
    int32_t closePos = sec.ContentStart + sec.ContentLength;
    // The closing delimiter goes first, because a new opening delimiter of another length would
    // shift closePos. Turning "<a>" into "[[a]]", the close at 2 is replaced while the text before
    // it is untouched, then the open at 0.
    EditBoth(Text, Other, closePos, OldClose.Length(), NewClose);
    ReplaceStrRange(copy, zClose, closePos, OldClose.Length());
    EditBoth(Text, Other, sec.SectionStart, OldOpen.Length(), NewOpen);
    ReplaceStrRange(copy, zOpen, sec.SectionStart, OldOpen.Length());
    ++pairs;
    // Resumes at the start of this pair rather than behind it, so that pairs inside its content
    // are still reached. The zeroed delimiters in the copy keep the same pair from matching again.
    from = sec.SectionStart;
  }
  return pairs;
}

void ApplyCurrentDelimiters(Str& Text) {
  static const Str open(DefaultVarOpen), close(DefaultVarClose);
  if (IsCurrentDelimiterPair(open, close)) return;
  ReplaceDelimiterPairs(Text, open, close, VarOpenDelimiter, VarCloseDelimiter);
}

void Add3264Tokens(Str& Text, uint32_t Flags) {
  Str tokens;
  // The literals are split in two because a hex escape takes all hex digits that follow; written
  // as one, "64" would become part of the escape. Here 64 precedes 32, while Add3264KeyTokens
  // appends them the other way round.
  if (Flags & 2) tokens += "\x1E" "64";
  if (Flags & 1) tokens += "\x1E" "32";
  if (tokens.Empty() || VarOpenDelimiter.Empty() || VarCloseDelimiter.Empty()) return;
  int32_t from = 0;
  TEnclosedSection sec;
  while (from < Text.Length() &&
         FindEnclosed(Text, from, -1, VarOpenDelimiter, VarCloseDelimiter, 0, sec) >= 0) {
    InsertStr(Text, tokens, sec.ContentStart + sec.ContentLength);
    // SectionLength was measured before the insertion, so the tokens' length is added to land
    // behind the closing delimiter. With "<ab>x" and one 3-byte token, 0 + 4 + 3 gives 7, the new
    // place of "x".
    from = sec.SectionStart + sec.SectionLength + tokens.Length();
  }
}

void Add3264KeyTokens(Str& S, uint32_t Flags) {
  if (Flags & 1) S += "\x1E" "32";
  if (Flags & 2) S += "\x1E" "64";
}

// ============================================================================
// Plain text helpers
// ============================================================================

void SubStr(const Str& S, int32_t Start, int32_t Count, Str& Result) {
  Str r;
  CopySubStr(S, Start, Count, 0, r);
  Result = r;
}

void TakeItem02(Str& List, Str& Item) {
  TakeFirst(List, Tkn02(), Item);
}
// The parameter Item hides the helper of the same name, so the call needs the leading "::"; the
// two functions below do the same.
void GetItem02(const Str& List, int32_t N, Str& Item) {
  ::Item(List, N, Tkn02(), Item);
}
void GetFirstListItem(Str& List, Str& Item) {
  TakeFirst(List, TknSemicolon(), Item);
}
void GetCaretItem(const Str& Text, int32_t N, Str& Item) {
  ::Item(Text, N, TknCaret(), Item);
}
void GetLineItem(const Str& Text, int32_t N, Str& Item) {
  ::Item(Text, N, TknLines(), Item);
}

void AddCommaItem(Str& List, const Str& Item) {
  AddTokenItem(List, Item, tkAppend, TknComma());
}

void JoinWith02(const Str& A, const Str& B, const Str& C, Str& S) {
  S = A + "\x02" + B + "\x02" + C;
}

void AddLine02(Str& Text, const Str& A, const Str& B, const Str& C) {
  Str line;
  JoinWith02(A, B, C, line);
  // The line break goes in front of a new line, not after it, so the text never ends in a break
  // added here.
  if (!Text.Empty()) Text += "\r\n";
  Text += line;
}

// Despite the name, the list is left as it was; only a copy of the item is handed out.
void TakeItem02NonEmpty(const Str& List, Str& Item) {
  Str item;
  GetItem02(List, 0, item);
  if (item.Empty()) GetItem02(List, 1, item);
  Item = item;
}

// Tells a variable name from a literal value by position: "abc" alone gives a reference to abc,
// while an empty item 0 followed by "abc" gives the plain text abc.
void TakeWrappedItem(const Str& List, Str& Item) {
  Str item;
  GetItem02(List, 0, item);
  if (item.Empty())
    GetItem02(List, 1, item);
  else
    WrapInVariableDelimiters(Str(item), item);
  Item = item;
}

void JoinFieldValues(const TMFldStream& Table, const Str& Field, Str& List) {
  Str out;
  int32_t f = Table.FieldIndexByName(Field);
  if (f >= 0) {
    bool text = Table.FieldType(f) == ftString;
    for (int32_t r = 0, n = Table.RowCount(); r < n; ++r) {
      // Tests the row number, not whether out is empty, so an empty value in row 0 still keeps its
      // place and the positions match the rows.
      if (r) out += ";";
      if (text) {
        out += Table.GetString(f, r);
      } else {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(Table.GetInteger(f, r)));
        out += buf;
      }
    }
  }
  List = out;
}

// ============================================================================
// Path-aware replacement
// ============================================================================

bool ReplaceInText(Str& Text, const Str& New, const Str& Old, uint32_t Options) {
  Str nw = New, old = Old;
  uint32_t boundary;
  // Bit 1 wins when both bits are set. Trailing separators are dropped from both paths only when
  // neither is set.
  if (Options & 2) {
    boundary = 12;
  } else if (Options & 1) {
    boundary = 2;
  } else {
    RemoveTrailingSeparator(nw, 0);
    RemoveTrailingSeparator(old, 0);
    boundary = 3;
  }
  // Must follow the trimming above, which can shorten Old. An empty Old that matched would leave
  // from standing still when New is empty too.
  if (old.Empty()) return false;
  bool found = false;
  int32_t from = 0;
  while (from < Text.Length()) {
    int32_t at = FindSubStr(Text, from, -1, old, 2);
    if (at < 0) break;
    // Set before the boundary test, so the return value tells that Old occurs, not that anything
    // was replaced.
    found = true;
    int32_t end = at + old.Length();
    if (IsValidPathChar(Text, end, boundary)) {
      from = end; // the occurrence goes on as a longer path
      continue;
    }
    ReplaceStrRange(Text, nw, at, old.Length());
    // Skips the inserted text, so a New that contains Old is not replaced again without end:
    // "C:\A" at 0 becoming "C:\A\B" moves from on to 6.
    from = at + nw.Length();
  }
  return found;
}

void ReplaceByStream(Str& Text, const TMFldStream& Table, uint32_t Options) {
  for (int32_t r = Table.RowCount() - 1; r >= 0; --r) {
    if (Text.Empty()) break;
    // Checked anew for each row, since an earlier replacement may have removed the last absolute
    // path.
    if ((Options & 0x80000000u) && !ContainsAbsolutePath(Text, 0)) break;
    ReplaceInText(Text, Table.GetString(2, r), Table.GetString(0, r), Options & 0xFFFF);
  }
}

void ReplaceByStreamWholeWords(Str& Text, const TMFldStream& Table, uint32_t Options) {
  ReplaceByStream(Text, Table, Options | 2);
}

// ============================================================================
// Registry-export text
// ============================================================================

void UnquoteRegString(Str& S) {
  sv s = S.View();
  // Each quote is removed on its own. A text that is a single quote loses it here, and the next
  // test then sees an empty view.
  if (!s.empty() && s.front() == '"') s.remove_prefix(1);
  if (!s.empty() && s.back() == '"') s.remove_suffix(1);
  Str r(s);
  ExpandEscapes(r, 0, -1, '\\', 0x400);
  S = r;
}

void ParseRegValue(Str& Data, Str& Type) {
  sv d = TrimBlanks(Data.View());
  if (!d.empty() && d.front() == '"') {
    Str s(d);
    UnquoteRegString(s);
    Type = Str("T");
    Data = s;
  } else if (StartsWithNoCase(d, "dword:")) {
    Str s("$");
    for (char c : TrimBlanks(d.substr(6))) s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    Type = Str("I");
    Data = s;
  } else if (StartsWithNoCase(d, "hex:")) {
    Str s;
    for (char c : d.substr(4)) {
      if (c == ',' || c == '\\' || IsBlank(c)) continue;
      s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    Type = Str("B");
    Data = s;
  } else {
    Type = Str();
  }
}

void RegFileToEntries(const Str& Text, Str& Entries) {
  // One pass over the lines: "[key]" opens a key; a value line is a quoted
  // name (escapes honoured, so '=' and ']' may stand in it), "@" or a plain
  // name, then '=' and the data. A data line ending in a backslash goes on
  // in the next line. Every position read lies inside Text.
  sv t = Text.View();
  Str out, key;
  bool inKey = false;
  size_t pos = 0;
  // The main loop and the continuation loop both draw lines through this and share pos, so a line
  // used up as continued data is never read again as a value. A last line without a line feed is
  // still delivered.
  auto nextLine = [&](sv& line) {
    if (pos >= t.size()) return false;
    size_t e = t.find('\n', pos);
    size_t end = e == sv::npos ? t.size() : e;
    line = t.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = e == sv::npos ? t.size() : e + 1;
    return true;
  };
  sv line;
  while (nextLine(line)) {
    sv l = TrimBlanks(line);
    if (l.empty() || l.front() == ';') continue;
    if (l.front() == '[') {
      // Takes the last "]" so that a key name may contain one: "[a]b]" gives "a]b". Without any,
      // the rest of the line is the key.
      size_t close = l.rfind(']');
      sv k = close == sv::npos || close == 0 ? l.substr(1) : l.substr(1, close - 1);
      key = Str(k);
      inKey = true;
      continue;
    }
    // The name.
    Str name;
    size_t i = 0;
    if (l.front() == '"') {
      // A backslash skips the character after it, so an escaped quote does not end the name. The
      // loop stops with i on the closing quote, or at the end of the line when there is none.
      for (i = 1; i < l.size() && l[i] != '"'; ++i)
        if (l[i] == '\\' && i + 1 < l.size()) ++i;
      if (i >= l.size()) continue; // unterminated name
      name = Str(l.substr(0, i + 1));
      UnquoteRegString(name);
      ++i;
    } else if (l.front() == '@') {
      // "@" stands for the key's default value, so name stays empty in the entry.
      i = 1;
    } else {
      i = l.find('=');
      if (i == sv::npos) continue;
      name = Str(TrimBlanks(l.substr(0, i)));
    }
    while (i < l.size() && IsBlank(l[i])) ++i;
    if (i >= l.size() || l[i] != '=') continue;
    // The data, continued over the lines that follow a trailing backslash.
    Str data(l.substr(i + 1));
    while (data.Length() > 0 && data[data.Length() - 1] == '\\') {
      // The backslash is dropped even when no line follows; the data read so far is then used as
      // it is.
      SetStrLength(data, data.Length() - 1);
      sv more;
      if (!nextLine(more)) break;
      data += Str(more);
    }
    // Tested only after the continuation lines have been consumed; skipping earlier would let
    // those lines be taken for values of their own.
    if (!inKey || TrimBlanks(data.View()).empty()) continue;
    Str type;
    ParseRegValue(data, type);
    if (type.Empty()) continue;
    AppendEntryField(out, "Key=", key);
    AppendEntryField(out, "Name=", name);
    AppendEntryField(out, "Type=", type);
    AppendEntryField(out, "Data=", data);
    out += "\r\n";
  }
  Entries = out;
}

// ============================================================================
// The builder's own files
// ============================================================================

void GetProgramFilePath(const Str& Name, Str& Path) {
  CombinePath(ProgramDataFolder, Name, 0x100, Path);
}

// ============================================================================
// Screen scaling
// ============================================================================

int32_t ScreenFactor = 16;

// With a factor of 20, a size of 8 becomes 8 * 20 / 16 = 10, and UnscaleByScreenFactor turns 10
// back into 8. At 16 both leave sizes unchanged.
int32_t ScaleByScreenFactor(int32_t X) {
  return MulDivRound(X, ScreenFactor, 16);
}

int32_t UnscaleByScreenFactor(int32_t X) {
  // A factor not yet known (0) is the neutral one rather than a division by
  // zero, whose system result (-1) would be stored as a size.
  int32_t factor = ScreenFactor > 0 ? ScreenFactor : 16;
  return MulDivRound(X, 16, factor);
}

// ============================================================================
// Multi-line values
// ============================================================================

void QuoteLineBreaks(const Str& Text, Str& Result) {
  Str r = Text;
  ReplaceAllStr(r, 0, -1, Str("\r\n"), Str("\r\n\""), 0);
  Result = r;
}

void EncodeLineBreaks(const Str& Text, Str& Result) {
  Str r = Text;
  // The pairs must go before single line feeds, or each CR LF would be torn apart and its CR left
  // behind. "a", CR LF, "b", LF, "c" becomes a 0x1A b 0x10 c.
  ReplaceAllStr(r, 0, -1, Str("\r\n"), Str("\x1A"), 0);
  ReplaceChar(r, '\n', '\x10');
  Result = r;
}

void EncodeLineBreaksEx(const Str& Text, Str& Result) {
  Str r;
  EncodeLineBreaks(Text, r);
  // Byte 0x04 ends a field in entry lines, so a value encoded this way can stand inside one.
  // DecodeLineBreaks does not reverse this step.
  ReplaceChar(r, '\x04', '\x1C');
  Result = r;
}

void DecodeLineBreaks(Str& S) {
  ReplaceAllStr(S, 0, -1, Str("\x1A"), Str("\r\n"), 0);
  ReplaceChar(S, '\x10', '\n');
}

// ============================================================================
// Numbers
// ============================================================================

void HexDollar(int32_t Value, int32_t Digits, Str& Text) {
  char buf[32];
  if (Digits < 1) Digits = 1;
  // The upper limit keeps "$", 16 digits and the final zero within the buffer. Digits is a minimum
  // width: -1 with 2 digits still gives "$FFFFFFFF".
  if (Digits > 16) Digits = 16;
  std::snprintf(buf, sizeof buf, "$%0*X", static_cast<int>(Digits), static_cast<unsigned>(Value));
  Text = Str(buf);
}

void HexDollar8(int32_t Value, Str& Text) {
  HexDollar(Value, 8, Text);
}

void ColorToHex(int32_t Colour, Str& Text) {
  if (Colour == 0x1FFFFFFF)
    Text = Str();
  else
    HexDollar(Colour, 6, Text);
}

void FormatHex8(int32_t Value, const Str& Prefix, Str& Text) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(Value));
  Text = Prefix + buf;
}

void StripAccelerators(Str& Text) {
  // The source is a temporary copy because Text is also the output.
  StripAccelChars(Str(Text), Text);
}

void ClearIfReservedName(Str& Name) {
  if (Name == "*" || Name == "*.*" || Name == "**") Name = Str();
}

bool ParseGradientSpec(const Str& Text, TGradientSpec& Spec) {
  TGradientSpec r;
  r.C1 = ReadColonKeyInt(Text, Str("C1"), clNoColour);
  // Must come after C1, its default: a text naming only C1 gives two equal colours.
  r.C2 = ReadColonKeyInt(Text, Str("C2"), r.C1);
  r.C3 = ReadColonKeyInt(Text, Str("C3"), clNoColour);
  r.Pos = ReadColonKeyInt(Text, Str("POS"), 50);
  r.Dir = ReadColonKeyInt(Text, Str("DIR"), 1);
  // Either C3 or a position other than 50 is enough, so POS 30 alone selects the three-colour form
  // with C3 still at no colour.
  r.ThreeColour = r.C3 != clNoColour || r.Pos != 50;
  bool changed = r.C1 != Spec.C1 || r.C2 != Spec.C2 || r.C3 != Spec.C3 || r.Pos != Spec.Pos ||
                 r.Dir != Spec.Dir || r.ThreeColour != Spec.ThreeColour;
  Spec = r;
  return changed;
}

void FormatGradientSpec(const TGradientSpec& Spec, Str& Text) {
  Str t;
  // Without C1 nothing is written, not even DIR, so parsing the text again gives the default
  // direction 1.
  if (Spec.C1 != clNoColour) {
    WriteColonKeyInt(t, Str("C1"), Spec.C1);
    WriteColonKeyInt(t, Str("C2"), Spec.C2);
    if (Spec.ThreeColour) {
      WriteColonKeyInt(t, Str("C3"), Spec.C3);
      WriteColonKeyInt(t, Str("POS"), Spec.Pos);
    }
    WriteColonKeyInt(t, Str("DIR"), Spec.Dir);
  }
  Text = t;
}

void SplitVersionNumber(int32_t Value, TZUDVersion& Parts) {
  Parts.Minor = Value & 0xFF;
  Parts.Major = (Value >> 8) & 0xFF;
  // Shifting as unsigned keeps High between 0 and 65535 even when the top bit is set. For example,
  // 0x00050203 gives High 5, Major 2 and Minor 3.
  Parts.High = static_cast<int32_t>(static_cast<uint32_t>(Value) >> 16);
}

bool IsVersionAbove(int32_t Major, int32_t Minor, const TZUDVersion& Info) {
  return Major > Info.Major || Minor > Info.Minor;
}

bool IsVersionBelow(int32_t Major, int32_t Minor, const TZUDVersion& Info) {
  return Major < Info.Major || Minor < Info.Minor;
}

void FormatBracketNumber(const Str& Prefix, int32_t Number, Str& Text) {
  if (Number == 0) {
    Text = Str();
    return;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(Number));
  Text = "[" + Prefix + buf + "]";
}

void ReferenceCellText(const void* Cell, Str& Text) {
  int32_t v[4];
  // Copies 16 bytes, so Cell must point to at least that many; the copy makes no demand on its
  // alignment.
  std::memcpy(v, Cell, sizeof v);
  int32_t g = v[1], f = v[2], i = v[3];
  Str out;
  // The sign bit of the third number selects the form, bit 30 adds the "*", and the low 28 bits
  // are the number. G 2, F 0 and I 0x40000003 give "[G:2][I:*3]", as zero parts vanish; I
  // 0xC0000005 gives just "*5", whatever G and F hold.
  if (i >= 0) {
    Str part;
    FormatBracketNumber(Str("G:"), g, part);
    out += part;
    FormatBracketNumber(Str("F:"), f, part);
    out += part;
    FormatBracketNumber(Str((i & 0x40000000) ? "I:*" : "I:"), i & 0x0FFFFFFF, part);
    out += part;
  } else if (int32_t n = i & 0x0FFFFFFF) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%d", (i & 0x40000000) ? "*" : "", static_cast<int>(n));
    out = Str(buf);
  }
  Text = out;
}

// Of the caller's flags only 0x8000 is passed on, and 0x80 is set for each comparison.
int32_t ComparePathCells(const void* A, const void* B, int32_t, uint32_t Flags, int32_t) {
  return ComparePaths(*static_cast<const Str*>(A), *static_cast<const Str*>(B),
                      (Flags & 0x8000) | 0x80);
}

// Answers only 0 or 1 and gives no order, so it suits a search for equal paths but not sorting.
int32_t PathsDiffer(const void* A, const void* B, int32_t, uint32_t Flags, int32_t) {
  uint32_t r = PathEndsWith(*static_cast<const Str*>(A), *static_cast<const Str*>(B),
                            Flags & 0x8000);
  return (r & 2) ? 0 : 1;
}
