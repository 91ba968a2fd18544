// INI-like texts: every operation locates its section and key in the one
// string, line by line, and edits the characters in place. No index is
// built, so each call is one linear walk over the part of the text in front
// of what it looks for.
#include <cstdio>
#include <cstring>

#include "text/Strut_impl.h"

using namespace strut;

// The line break is stored low byte first: 0x0A0D is CR then LF, while a zero high byte, as in
// 0x0004, means a break of one byte.
const TIniSyntax IniSyntaxDefault = {'[', ']', '=', '+', {0}, 0x0A0D, 0};
const TIniSyntax IniSyntaxBackslash = {'[', ']', '=', '\\', {0}, 0x0A0D, 0x001};
const TIniSyntax IniSyntaxQuoted = {'[', ']', '=', '"', {0}, 0x0A0D, 0x00B};
const TIniSyntax IniSyntaxQuotedJoined = {'[', ']', '=', '"', {2, 0}, 0x0A0D, 0x005};
const TIniSyntax IniSyntaxPacked04 = {'[', ']', '=', '"', {0}, 0x0004, 0};
const TIniSyntax IniSyntaxPackedColon05 = {'[', ']', ':', '"', {0}, 0x0005, 0};
// The joiner equals the continuation character, which GetIniValue takes as the sign to return a
// multi-line value verbatim.
const TIniSyntax IniSyntaxQuotedRaw = {'[', ']', '=', '"', {'"', 0}, 0x0A0D, 0x00B};
const TIniSyntax IniSyntaxNoKeys = {'[', ']', '=', 0, {0}, 0x0A0D, 0x108};
const TIniSyntax IniSyntaxPlain = {'[', ']', '=', 0, {0}, 0x0A0D, 0x008};

namespace {

// Splits a text into lines by offsets. It keeps a raw pointer and the length of the string, so
// build a new one after the string has been edited.
struct TLines {
  const uint8_t* t;
  int32_t len;
  uint8_t lb1, lb2;
  int32_t lbLen;

  TLines(const Str& s, uint16_t lb)
      : t(reinterpret_cast<const uint8_t*>(s.c_str())), len(s.Length()), lb1(lb & 0xFF),
        lb2(lb >> 8), lbLen(lb2 ? 2 : 1) {}

  // Where the line starting at p ends (its line break, or the text's end).
  int32_t End(int32_t p) const {
    // The first break byte alone does not end a line. In "a\rb\r\n" the CR at 1 is followed by
    // 'b', so the search goes on and returns 3.
    while (p < len) {
      const void* h = std::memchr(t + p, lb1, static_cast<size_t>(len - p));
      if (!h) return len;
      int32_t q = static_cast<int32_t>(static_cast<const uint8_t*>(h) - t);
      if (!lb2 || (q + 1 < len && t[q + 1] == lb2)) return q;
      p = q + 1;
    }
    return len;
  }
  // A last line without a break has nothing to skip; returning len ends the callers' loops.
  int32_t Next(int32_t end) const { return end < len ? end + lbLen : len; }
  int32_t FirstNonBlank(int32_t p, int32_t end) const {
    while (p < end && IsBlank(t[p])) ++p;
    return p;
  }
  bool BreakAt(int32_t p) const {
    return p < len && t[p] == lb1 && (!lb2 || (p + 1 < len && t[p + 1] == lb2));
  }
  bool LineStartAt(int32_t p) const {
    if (p == 0) return true;
    if (lb2) return p >= 2 && t[p - 2] == lb1 && t[p - 1] == lb2;
    return t[p - 1] == lb1;
  }
};

// Reads n bytes from both sides without a length check, so callers first make sure that the name
// fits into the line. Only ASCII letters are folded.
bool SameName(const uint8_t* a, const char* b, int32_t n, bool exact) {
  for (int32_t i = 0; i < n; ++i) {
    uint8_t x = a[i], y = static_cast<uint8_t>(b[i]);
    if (x != y && (exact || LowerAscii(x) != LowerAscii(y))) return false;
  }
  return true;
}

Str LineBreakStr(uint16_t lb) {
  char c[2] = {static_cast<char>(lb & 0xFF), static_cast<char>(lb >> 8)};
  return Str(c, c[1] ? 2 : 1);
}

Str JoinerStr(const TIniSyntax& syn) {
  return Str(syn.Joiner, BufTextLength(syn.Joiner, 4));
}

// Position behind the last character of [0, end) that is not blank.
int32_t BehindLastContent(const TLines& L, int32_t end) {
  while (end > 0 && IsBlank(L.t[end - 1])) --end;
  return end;
}

} // namespace

// Walks to the first header that matches Section, then through its body up to the next header,
// collecting each line that holds Key, and finally picks one by Index. An empty Section means the
// lines in front of the first header; an empty Key asks for the section alone. Loc holds offsets
// into Text, valid until Text is edited. InsertPos is set on failure too, because SetIniValue adds
// missing keys and sections there.
bool LocateIniEntry(const Str& Text, const Str& Section, const Str& Key, const TIniSyntax* Syntax,
                    uint32_t Flags, int32_t Index, TIniLocation& Loc) {
  const TIniSyntax& syn = Syntax ? *Syntax : IniSyntaxDefault;
  // Bytes of 0xFF make the signed fields -1, which stands for "not found"; HeaderPos < 0 is tested
  // for this below and in SetIniValue.
  std::memset(&Loc, 0xFF, sizeof Loc);
  TLines L(Text, syn.LineBreak);
  bool exact = syn.Options & isCaseSensitive;
  bool multi = syn.Options & isMultiLine;
  int32_t p = 0;
  if (!Section.Empty()) {
    int32_t n = Section.Length();
    bool found = false;
    while (p < L.len) {
      int32_t e = L.End(p);
      int32_t fb = L.FirstNonBlank(p, e);
      // The bound keeps the closing character inside the line. Testing that character also rejects
      // longer names: "[AB]" has 'B' where section "A" needs ']'. What follows the bracket is
      // ignored.
      if (fb < e && L.t[fb] == syn.SectionOpen && fb + 1 + n < e &&
          L.t[fb + 1 + n] == syn.SectionClose &&
          SameName(L.t + fb + 1, Section.c_str(), n, exact)) {
        Loc.SectionStart = p;
        Loc.HeaderPos = fb;
        Loc.HeaderLength = n + 2;
        Loc.InsertPos = e; // an empty section takes new keys behind its header
        p = L.Next(e);
        found = true;
        break;
      }
      p = L.Next(e);
    }
    if (!found) {
      // A new section goes behind the last visible text, in front of any blank lines at the end.
      Loc.InsertPos = BehindLastContent(L, L.len);
      return false;
    }
  } else {
    Loc.SectionStart = 0;
  }
  Loc.BodyStart = p;
  bool wantKey = !Key.Empty() && !(syn.Options & isNoKeyLookup);
  int32_t kn = Key.Length();
  // End of the last line that is not blank, so that new keys land above the empty lines separating
  // this section from the next.
  int32_t contentEnd = -1;
  struct THit {
    int32_t ls, fb, vs, ve;
  };
  std::vector<THit> hits;
  // True while continuation lines still belong to the last hit. Any other line, even a blank one,
  // ends the value.
  bool extending = false;
  while (p < L.len) {
    int32_t e = L.End(p);
    int32_t fb = L.FirstNonBlank(p, e);
    // The opening character alone ends the body; a closing one is not required here.
    if (fb < e && L.t[fb] == syn.SectionOpen) break;
    if (fb < e) contentEnd = e;
    if (multi && fb < e && L.t[fb] == syn.Continuation) {
      if (extending) hits.back().ve = e;
    } else {
      extending = false;
      // The separator must follow the name directly: with key "k", "  k=1" matches but "k =3" does
      // not.
      if (wantKey && fb + kn < e && L.t[fb + kn] == syn.Separator &&
          SameName(L.t + fb, Key.c_str(), kn, exact)) {
        hits.push_back({p, fb, fb + kn + 1, e});
        extending = multi;
      }
    }
    p = L.Next(e);
  }
  int32_t bodyEnd = p < L.len ? p : L.len;
  Loc.BodyLength = bodyEnd - Loc.BodyStart;
  Loc.SectionLength = bodyEnd - Loc.SectionStart;
  // In "[A]\r\nk=1\r\n\r\n[B]" section A gets 8, the end of "k=1". With a header but no content,
  // the position set at the header stays; with neither, it is the end of the body.
  if (contentEnd >= 0)
    Loc.InsertPos = contentEnd;
  else if (Loc.HeaderPos < 0)
    Loc.InsertPos = bodyEnd;
  // Under option 0x100 a key is never found: reads give nothing, writes add.
  if (!wantKey) return Key.Empty();
  int32_t count = static_cast<int32_t>(hits.size());
  if (count == 0) return false;
  // A negative Index means the last hit in the search direction. With three hits, 0 gives hit 0,
  // or hit 2 under ifBackwards; -1 gives hit 2, or hit 0 under ifBackwards.
  int32_t k;
  if (Index < 0)
    k = (Flags & ifBackwards) ? 0 : count - 1;
  else if (Index >= count)
    return false;
  else
    k = (Flags & ifBackwards) ? count - 1 - Index : Index;
  const THit& h = hits[k];
  Loc.ValueStart = h.vs;
  Loc.ValueLength = h.ve - h.vs;
  Loc.KeyLineStart = h.ls;
  Loc.KeyLineLength = h.ve - h.ls;
  Loc.KeyPos = h.fb;
  // The separator is counted in.
  Loc.KeyLength = kn + 1;
  Loc.FoundIndex = Index < 0 ? count - 1 : Index;
  return true;
}

void GetIniValue(const Str& Text, const Str& Section, const Str& Key, const TIniSyntax* Syntax,
                 uint32_t Flags, int32_t Index, Str& Value) {
  const TIniSyntax& syn = Syntax ? *Syntax : IniSyntaxDefault;
  Str text = Text; // Value may be the text's own variable
  TIniLocation loc;
  bool found = LocateIniEntry(text, Section, Key, &syn, Flags, Index, loc);
  // Cleared before the test, so a missing entry reads as an empty text.
  ClearStr(Value);
  if (!found) return;
  const char* t = text.c_str();
  if (Key.Empty()) {
    if (Flags & ifWholeEntry)
      Value = Str(t + loc.SectionStart, loc.SectionLength);
    else
      Value = Str(t + loc.BodyStart, loc.BodyLength);
    return;
  }
  if (Flags & ifWholeEntry) {
    Value = Str(t + loc.KeyLineStart, loc.KeyLineLength);
    return;
  }
  int32_t vs = loc.ValueStart, ve = loc.ValueStart + loc.ValueLength;
  if (!(syn.Options & isMultiLine)) {
    Value = Str(t + vs, ve - vs);
    return;
  }
  if (syn.Options & isStripContinuation)
    while (vs < ve && static_cast<uint8_t>(t[vs]) == syn.Continuation) ++vs;
  Str joiner = JoinerStr(syn);
  if (joiner.Length() == 1 && static_cast<uint8_t>(joiner[0]) == syn.Continuation) {
    Value = Str(t + vs, ve - vs); // verbatim, continuation lines included
    return;
  }
  TLines L(text, syn.LineBreak);
  Str out;
  int32_t p = vs;
  // Each line after the first loses its leading blanks and one continuation character. Just one,
  // so that a value line that itself starts with this character, and was written with it doubled,
  // reads back unchanged. Between lines go the line break, if the options keep it, and the joiner:
  // "a" and "\b" give "ab" in the backslash syntax, which has neither.
  for (bool first = true;; first = false) {
    int32_t e = L.End(p);
    if (e > ve) e = ve;
    int32_t s = p;
    if (!first) {
      s = L.FirstNonBlank(p, e);
      if (s < e && static_cast<uint8_t>(t[s]) == syn.Continuation) ++s;
    }
    out += Str(t + s, e - s);
    if (e >= ve) break;
    if (syn.Options & isKeepLineBreaks) out += Str(t + e, L.lbLen);
    out += joiner;
    p = L.Next(e);
  }
  Value = out;
}

// The whole value must be a number; a missing key gives an empty text and so Default as well.
int32_t GetIniInt(const Str& Text, const Str& Section, const Str& Key, int32_t Default,
                  const TIniSyntax* Syntax, uint32_t Flags, int32_t Index) {
  Str v;
  GetIniValue(Text, Section, Key, Syntax, Flags, Index, v);
  int32_t r;
  return ParseInt(v.c_str(), v.Length(), r) ? r : Default;
}

// Puts Line on a line of its own, adding breaks only where none stands. A position outside the
// text appends, without a break behind. For "L" at 1, "ab" becomes "a\r\nL\r\nb"; in "a\r\nb"
// position 1 is already a line end, so the existing break serves behind the new line.
void InsertIniLine(Str& Text, const Str& Line, int32_t Position, uint16_t LineBreak) {
  Str lb = LineBreakStr(LineBreak);
  TLines L(Text, LineBreak);
  Str block;
  if (Position < 0 || Position >= L.len) {
    if (L.len > 0 && !(L.len >= lb.Length() && L.LineStartAt(L.len))) block = lb;
    block += Line;
    Text += block;
    return;
  }
  if (!L.LineStartAt(Position)) block = lb;
  block += Line;
  if (!L.BreakAt(Position)) block += lb;
  Splice(Text, Position, 0, block.c_str(), block.Length());
}

// Locates the entry, then replaces, extends, adds or deletes it; an empty Value deletes, and
// deleting what does not exist changes nothing. Without a Key the same is done to the whole
// section, its header included. The offsets in loc describe Text before the edit, so each path
// makes its changes from them without using them again after a shift.
void SetIniValue(Str& Text, const Str& Section, const Str& Key, const Str& Value,
                 const TIniSyntax* Syntax, uint32_t Flags, int32_t Index) {
  const TIniSyntax& syn = Syntax ? *Syntax : IniSyntaxDefault;
  uint32_t f = Flags;
  bool multi = syn.Options & isMultiLine;
  // Without continuation lines these flags have no form to write. Dropping ifAppend turns an
  // append to a key into a plain replacement; for whole sections it stays in force.
  if (!multi) f &= ~(ifValueOnNewLine | ifMultiLineValue);
  if (!Key.Empty() && !multi) f &= ~ifAppend;
  Str value = Value; // may be Text's own variable
  TIniLocation loc;
  bool found = LocateIniEntry(Text, Section, Key, &syn, f, Index, loc);
  bool sectionExists = Section.Empty() || loc.HeaderPos >= 0;
  Str lb = LineBreakStr(syn.LineBreak);
  char cont = static_cast<char>(syn.Continuation);
  Str header;
  if (!Section.Empty()) {
    header = Str(reinterpret_cast<const char*>(&syn.SectionOpen), 1) + Section;
    header += static_cast<char>(syn.SectionClose);
  }
  // A new section: its header (behind an empty line under option 0x008)
  // and its lines, at the text's insertion point.
  auto addSection = [&](const Str& lines) {
    Str block;
    // InsertIniLine ends the line in front, so this extra break makes the empty line. At position
    // 0 there is nothing to set apart.
    if ((syn.Options & isSpacedSections) && loc.InsertPos > 0) block = lb;
    block += header;
    block += lb;
    block += lines;
    InsertIniLine(Text, block, loc.InsertPos, syn.LineBreak);
  };
  if (!Key.Empty()) {
    Str line;
    if (!value.Empty()) {
      // Each break gets a continuation character behind it, so the next line is not taken for a
      // key or a header. GetIniValue removes it again.
      if ((f & ifMultiLineValue) && cont) {
        Str enc = lb;
        enc += cont;
        ReplaceAllText(value, lb, enc, 1);
      }
      // The name is written as the caller spells it, so replacing " k=1" under key "K" also
      // changes the case and drops the indent.
      line = Key;
      line += static_cast<char>(syn.Separator);
      if ((f & ifValueOnNewLine) && cont) {
        line += lb;
        line += cont;
      }
      line += value;
    }
    if (!sectionExists) {
      if (!value.Empty()) addSection(line);
      return;
    }
    if (found) {
      if (f & ifAppend) {
        if (value.Empty() || !cont) return;
        // The end of the key's last line is a line end, so the new line follows the continuation
        // lines already there.
        InsertIniLine(Text, Str(&cont, 1) + value, loc.KeyLineStart + loc.KeyLineLength,
                      syn.LineBreak);
        return;
      }
      if (!value.Empty()) {
        // The new line takes the old one's place, its line break kept, so
        // that an empty line behind it stays where it was.
        Splice(Text, loc.KeyLineStart, loc.KeyLineLength, line.c_str(), line.Length());
        return;
      }
      TLines L(Text, syn.LineBreak);
      // The line's own break goes too, or an empty line would remain.
      int32_t end = L.Next(loc.KeyLineStart + loc.KeyLineLength);
      Splice(Text, loc.KeyLineStart, end - loc.KeyLineStart, nullptr, 0);
      return;
    }
    if (!value.Empty()) InsertIniLine(Text, line, loc.InsertPos, syn.LineBreak);
    return;
  }
  // Without a key: the whole section.
  if (!sectionExists) {
    if (!value.Empty()) addSection(value);
    return;
  }
  if (f & ifAppend) {
    if (!value.Empty()) InsertIniLine(Text, value, loc.InsertPos, syn.LineBreak);
    return;
  }
  int32_t at = loc.SectionStart;
  int32_t oldLen = Section.Empty() ? loc.BodyLength : loc.SectionLength;
  // Must be worked out before the cut, which changes the length of Text. The start offset stays
  // valid, since nothing in front of it moves.
  bool followed = at + oldLen < Text.Length();
  Splice(Text, at, oldLen, nullptr, 0);
  if (value.Empty()) return;
  Str block = header;
  if (!header.Empty()) block += lb;
  block += value;
  // Keep the empty line in front of the section that follows.
  if (followed && (syn.Options & isSpacedSections)) block += lb;
  InsertIniLine(Text, block, at, syn.LineBreak);
}

void SetIniInt(Str& Text, const Str& Section, const Str& Key, int32_t Number,
               const TIniSyntax* Syntax, uint32_t Flags, int32_t Index) {
  // The longest number, -2147483648, takes 11 characters and the closing zero.
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", Number);
  SetIniValue(Text, Section, Key, Str(buf, n), Syntax, Flags, Index);
}

// Reports entries in text order, duplicates included, until Callback returns false. Flag 0x001
// reports headers with an empty key, 0x002 reports keys, and 0x100 leaves out keys in front of the
// first header.
void ForEachIniEntry(const Str& Text, const TIniSyntax* Syntax, TIniEntryCallback Callback,
                     void* User, uint32_t Flags) {
  if (!Callback) return;
  const TIniSyntax& syn = Syntax ? *Syntax : IniSyntaxDefault;
  Str text = Text;
  TLines L(text, syn.LineBreak);
  bool multi = syn.Options & isMultiLine;
  Str section;
  bool inSection = false;
  for (int32_t p = 0; p < L.len;) {
    int32_t e = L.End(p);
    int32_t fb = L.FirstNonBlank(p, e);
    int32_t next = L.Next(e);
    if (fb < e && L.t[fb] == syn.SectionOpen) {
      // Without a closing character the name runs to the end of the line.
      int32_t q = fb + 1;
      while (q < e && L.t[q] != syn.SectionClose) ++q;
      section = Str(L.t + fb + 1, q - fb - 1);
      inSection = true;
      if ((Flags & 0x001) && !Callback(section, Str(), User)) return;
    } else if (fb < e && (Flags & 0x002) && (inSection || !(Flags & 0x100)) &&
               !(multi && L.t[fb] == syn.Continuation)) {
      const void* sep = std::memchr(L.t + fb, syn.Separator, static_cast<size_t>(e - fb));
      // A line starting with the separator has no key name and is passed over.
      if (sep && sep != L.t + fb) {
        Str key(L.t + fb, static_cast<int32_t>(static_cast<const uint8_t*>(sep) - (L.t + fb)));
        if (!Callback(section, key, User)) return;
      }
    }
    p = next;
  }
}

// Fails without an edit if a name is empty, both are the same, the new one is taken or the old one
// is absent. Unless the syntax is case-sensitive, a change of case alone fails too, because the
// lookup of the new name finds the old header.
bool RenameIniSection(Str& Text, const Str& OldName, const Str& NewName, const TIniSyntax* Syntax,
                      int32_t OldIndex, int32_t NewIndex) {
  const TIniSyntax& syn = Syntax ? *Syntax : IniSyntaxDefault;
  if (OldName.Empty() || NewName.Empty() || SameStr(OldName, NewName)) return false;
  TIniLocation loc;
  if (LocateIniEntry(Text, NewName, Str(), &syn, 0, NewIndex, loc)) return false;
  // Overwrites loc, so this lookup must come second: the splice needs the old header's position.
  if (!LocateIniEntry(Text, OldName, Str(), &syn, 0, OldIndex, loc)) return false;
  Str name = NewName;
  Splice(Text, loc.HeaderPos + 1, OldName.Length(), name.c_str(), name.Length());
  return true;
}
