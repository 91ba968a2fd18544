// Editing by character class: runs, trimming, deletion, letter case,
// escape sequences and path shortening.
#include <cstring>
#include <string>
#include <vector>

#include "text/strings.h"
#include "text/strings_impl.h"

using namespace strimpl;

namespace {

using uchar = unsigned char;

// Table lookups need unsigned values: a plain char may be negative from 0x80 up and would index
// before the start of a table.
const uchar* Bytes(const Str& s) {
  return reinterpret_cast<const uchar*>(s.Ptr());
}

// Characters equal to C, or with option 0x2 to either case form of C.
void CharTest(CharSet& set, char C, uint32_t opts) {
  uchar c = static_cast<uchar>(C);
  set.In[c] = true;
  if (opts & soCase) set.In[OtherCase(CaseTbl(opts), c)] = true;
}

// Only sets entries, so duplicates in chars change nothing and an empty chars leaves the table as
// it was.
void SetTest(CharSet& set, const Str& chars, uint32_t opts) {
  const uchar* p = Bytes(chars);
  for (int32_t i = 0, n = chars.Length(); i < n; ++i) {
    set.In[p[i]] = true;
    if (opts & soCase) set.In[OtherCase(CaseTbl(opts), p[i])] = true;
  }
}

// Deletes the run of characters that pass the test, starting at the window's
// start and running to the end of the text (backwards: to its beginning).
// With stopAt, a character that ended the run inside the window goes too.
int32_t DeleteRun(Str& S, int32_t Start, uint32_t opts, const CharSet& pass, bool withStop) {
  int32_t len = S.Length();
  if (!len) return 0;
  Window w;
  // The count of -1 asks for everything from Start on in the chosen direction; any window
  // NormWindow rejects becomes -3 and S keeps its text.
  if (NormWindow(len, Start, -1, opts, w)) return -3;
  const uchar* s = Bytes(S);
  int32_t run = 0;
  int32_t step = w.Back ? -1 : 1;
  // The count is tested before the character is read, so the walk stops at the window's edge and
  // cannot index outside the text in either direction.
  for (int32_t i = w.Start; run < w.Count && pass.In[s[i]]; i += step) ++run;
  // When run is below the count, a character that failed the test lies just past the run, so one
  // more is always there to take. In "ab;cd" with ';' as the stopper, run goes from 2 to 3 and
  // "cd" remains.
  if (withStop && run < w.Count) ++run;
  // Splice needs the lowest index of the run. Going backwards over "xxabxx" the walk starts at 5
  // and counts 2, so the cut begins at 5 - 2 + 1 = 4.
  if (run) Splice(S, w.Back ? w.Start - run + 1 : w.Start, run, nullptr, 0);
  return 0;
}

// Deletes every character of the window that the table marks.
int32_t DeleteMarked(Str& S, int32_t Start, int32_t Count, uint32_t opts, const CharSet& del) {
  int32_t len = S.Length();
  if (!len) return 0;
  Window w;
  if (NormWindow(len, Start, Count, opts, w)) return -3;
  int32_t lo = w.Lo(), hi = w.Hi();
  const uchar* s = Bytes(S);
  // This first scan only reads, so a text with nothing to delete returns before Mut is called.
  int32_t first = lo;
  while (first < hi && !del.In[s[first]]) ++first;
  if (first == hi) return 0;
  char* p = Mut(S);
  // Kept characters are packed downwards in place. The write index d never passes the read index
  // i, so no character is overwritten before it has been read.
  int32_t d = first;
  for (int32_t i = first; i < hi; ++i)
    if (!del.In[static_cast<uchar>(p[i])]) p[d++] = p[i];
  std::memmove(p + d, p + hi, static_cast<size_t>(len - hi));
  // The new length is the packed part plus the tail behind the window. For "a!!b!!" with the
  // window 2..3 and '!' marked, 'b' moves to index 2, d ends at 3, and 3 + 6 - 4 gives the five
  // characters "a!b!!".
  SetLengthRaw(S, d + len - hi);
  return 0;
}

// Flips the whole table, so anything set before the call is inverted too; callers therefore apply
// Blanks afterwards.
void Negate(CharSet& set) {
  for (bool& b : set.In) b = !b;
}

// Blank here means every code from 0 to 32, so tabs, line ends, other control characters and the
// zero byte count along with the space.
void Blanks(CharSet& set, bool value) {
  for (int c = 0; c <= 32; ++c) set.In[c] = value;
}

} // namespace

int32_t DeleteCharRun(Str& S, int32_t Start, char C, uint32_t Options) {
  CharSet pass;
  CharTest(pass, C, Options);
  // Negation has to come before the blanks are added. With ';', soNot and soBlanks, "a b;c"
  // becomes ";c"; in the other order the space would end the run after "a".
  if (Options & soNot) Negate(pass);
  if (Options & soBlanks) Blanks(pass, true); // a blank never ends the run
  return DeleteRun(S, Start, Options, pass, false);
}

int32_t DeleteCharsOf(Str& S, int32_t Start, const Str& Set, uint32_t Options) {
  // An empty set is refused with -2 before the text is looked at, even if S is empty as well.
  if (Set.Empty()) return -2;
  CharSet pass;
  SetTest(pass, Set, Options);
  if (Options & soNot) Negate(pass);
  if (Options & soBlanks) Blanks(pass, true);
  return DeleteRun(S, Start, Options, pass, false);
}

int32_t DeleteThroughChar(Str& S, int32_t Start, char C, uint32_t Options) {
  CharSet pass;
  CharTest(pass, C, Options);
  // The run consists of everything except C, and the final true makes DeleteRun take C along. If C
  // does not occur, the run reaches the end of the window and all of it is deleted.
  Negate(pass);
  return DeleteRun(S, Start, Options, pass, true);
}

int32_t TrimLeftChar(Str& S, char C) {
  return DeleteCharRun(S, 0, C, 0);
}
int32_t TrimRightChar(Str& S, char C) {
  // Start -1 names the last character. The window must run backwards from there, since a forward
  // one would hold that single character only.
  return DeleteCharRun(S, -1, C, soWrap);
}
int32_t TrimChar(Str& S, char C) {
  // The left pass may empty the text; the right pass then returns 0 at once, because DeleteRun
  // tests the length before it asks for a window.
  TrimLeftChar(S, C);
  return TrimRightChar(S, C);
}
int32_t TrimSpaces(Str& S) {
  return TrimChar(S, ' ');
}
int32_t TrimLeftSpaces(Str& S) {
  return TrimLeftChar(S, ' ');
}
int32_t TrimRightSpaces(Str& S) {
  return TrimRightChar(S, ' ');
}
int32_t TrimSpacesTo(const Str& Src, Str& S) {
  // The trimming works on the copy, so Src keeps its spaces.
  S = Src;
  return TrimSpaces(S);
}
int32_t TrimLeftBlanks(Str& S) {
  // The space passed as C is itself one of the blanks; soBlanks widens the run to the rest of
  // them.
  return DeleteCharRun(S, 0, ' ', soBlanks);
}
int32_t TrimRightBlanks(Str& S) {
  return DeleteCharRun(S, -1, ' ', soBlanks | soBack);
}
int32_t TrimBlanks(Str& S) {
  TrimLeftBlanks(S);
  return TrimRightBlanks(S);
}

int32_t DeleteChar(Str& S, int32_t Start, int32_t Count, char C, uint32_t Options) {
  CharSet del;
  CharTest(del, C, Options);
  if (Options & soNot) {
    Negate(del);
    // Clearing the blanks after the negation protects them: "a!\tb !" with '!' loses only its
    // letters and becomes "!\t !". Without soNot the same option does the opposite and marks
    // blanks for deletion.
    if (Options & soBlanks) Blanks(del, false); // negated: blanks remain
  } else if (Options & soBlanks) {
    Blanks(del, true);
  }
  return DeleteMarked(S, Start, Count, Options, del);
}

int32_t DeleteSetChars(Str& S, int32_t Start, int32_t Count, const Str& Set, uint32_t Options) {
  if (Set.Empty()) return -2;
  CharSet del;
  SetTest(del, Set, Options);
  // The same two meanings of soBlanks as in DeleteChar: with soNot blanks are kept, otherwise they
  // are deleted along with the members of Set.
  if (Options & soNot) {
    Negate(del);
    if (Options & soBlanks) Blanks(del, false);
  } else if (Options & soBlanks) {
    Blanks(del, true);
  }
  return DeleteMarked(S, Start, Count, Options, del);
}

int32_t ChangeCase(Str& S, int32_t Start, int32_t Count, uint32_t Mode) {
  int32_t len = S.Length();
  if (!len) return 0;
  Window w;
  if (NormWindow(len, Start, Count, Mode, w)) return -3;
  // The sign of an entry tells the case: negative for a lower-case letter, positive for an
  // upper-case one, zero for a character without another form. Zero also decides what counts as a
  // non-letter below.
  const int8_t* tbl = CaseTbl(Mode);
  auto upper = [&](uchar c) { return tbl[c] < 0 ? OtherCase(tbl, c) : c; };
  auto lower = [&](uchar c) { return tbl[c] > 0 ? OtherCase(tbl, c) : c; };
  // Sentence-case state.
  bool capital = true, afterComma = false, period = false;
  // Either bit keeps '.', '!' and '?' from starting a new capital, so only the first letter of the
  // window is raised unless 0x2000 or 0x4000 adds more.
  bool capAtEnd = !(Mode & (0x10 | 0x8000));
  // Runs for characters between words. Under 0x4000 each word is capitalized until the first
  // comma, and since afterComma is never cleared, none after it; under 0x2000 each word is. With
  // neither bit, capital survives spaces until a letter uses it.
  auto other = [&] {
    if (Mode & 0x4000)
      capital = !afterComma;
    else if (Mode & 0x2000)
      capital = true;
  };
  const uchar* s = Bytes(S);
  char* p = nullptr; // made unique at the first change
  for (int32_t i = w.Lo(), hi = w.Hi(); i < hi; ++i) {
    uchar t = s[i], r = t;
    // The plain modes are tested in this order, so 0x300 acts as 0x100 and 0x600 as 0x200.
    // Sentence case is what remains when none of the three is set.
    if (Mode & 0x100) {
      r = upper(t);
    } else if (Mode & 0x200) {
      r = lower(t);
    } else if (Mode & 0x400) {
      r = OtherCase(tbl, t);
    } else if (tbl[t]) {
      r = capital ? upper(t) : lower(t);
      // A letter uses up the pending capital and ends a row of periods, so the next '.' counts as
      // a first one again.
      capital = period = false;
    } else if (t == ',') {
      afterComma = true;
      other();
    } else if (t == '.' && !period) {
      period = true;
      if (capAtEnd) capital = true;
    } else if (t == '.') {
      capital = false; // an ellipsis does not end the sentence
      other();
    } else if (t == '!' || t == '?') {
      if (capAtEnd) capital = true;
    } else {
      other();
    }
    if (r != t) {
      if (!p) {
        p = Mut(S);
        // Mut may move the text to a new buffer, so reading must switch to it as well.
        s = reinterpret_cast<const uchar*>(p);
      }
      p[i] = static_cast<char>(r);
    }
  }
  return 0;
}

namespace {

// The replacement of one escape sequence; Used counts the characters taken
// from the text (0: not an escape, leave both characters).
struct EscapeResult {
  std::string Text;
  int32_t Used = 0;
};

EscapeResult Escape(const uchar* s, int32_t len, int32_t i, uchar esc, uint32_t mode) {
  // The caller guarantees that s[i + 1] exists. Used starts at 0, so any path that puts nothing in
  // r reports "not an escape".
  EscapeResult r;
  uchar x = s[i + 1];
  auto put = [&](const char* t) {
    r.Text = t;
    r.Used = 2;
  };
  auto putc = [&](char c) {
    r.Text.assign(1, c);
    r.Used = 2;
  };
  // The two restricted modes return early: 0x400 undoes only a doubled Esc or Esc before a quote,
  // 0x800 only a doubled Esc.
  if (mode & 0x400) {
    if (x == '"' || x == esc) putc(static_cast<char>(x));
    return r;
  }
  if (mode & 0x800) {
    if (x == esc) putc(static_cast<char>(x));
    return r;
  }
  bool rtf = mode & 0x200, crlf = mode & 0x100;
  if (x == esc) {
    putc(static_cast<char>(x));
  } else if (x == 'n') {
    put(rtf ? (crlf ? "\\par " : "\\line ") : (crlf ? "\r\n" : "\n"));
  } else if (x == 'r') {
    put(rtf ? "\\line " : "\r");
  } else if (x == 't') {
    put(rtf ? "\\tab " : "\t");
  } else if (x == 'a') {
    putc('\a');
  } else if (x == 'b') {
    putc('\b');
  } else if (x == 'f') {
    putc('\f');
  } else if (x == 'v') {
    putc('\v');
  } else if (x == '\'' || x == '?' || x == '"') {
    putc(static_cast<char>(x));
  } else if (x == 'x' || x == 'X' || x == '#') {
    int base = x == '#' ? 10 : 16;
    int64_t v = 0;
    // Digits are read up to the end of the text, not of the window, so a number that starts inside
    // the window is taken whole.
    int32_t j = i + 2;
    for (; j < len; ++j) {
      uchar c = s[j];
      int d = -1;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (base == 16 && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else if (base == 16 && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      if (d < 0 || v * base + d > INT32_MAX) break; // an overflowing digit ends the number
      v = v * base + d;
    }
    r.Used = j - i;
    if (j == i + 2) return r; // no digit: Esc and the letter go, nothing comes in
    // Only the low byte is kept: decimal 1234 is 0x4D2 and yields 0xD2.
    uchar b = static_cast<uchar>(v & 0xFF);
    if (rtf) {
      THexChars h = ByteToHexUpper(b);
      r.Text = "\\'";
      r.Text += h.High;
      r.Text += h.Low;
    } else {
      r.Text.assign(1, static_cast<char>(b));
    }
  }
  return r;
}

} // namespace

int32_t ExpandEscapes(Str& S, int32_t Start, int32_t Count, char Esc, uint32_t Mode) {
  int32_t len = S.Length();
  if (!len) return 0;
  Window w;
  if (NormWindow(len, Start, Count, Mode, w)) return -3;
  const uchar* s = Bytes(S);
  uchar esc = static_cast<uchar>(Esc);
  int32_t lo = w.Lo(), hi = w.Hi();
  const void* f = std::memchr(s + lo, esc, static_cast<size_t>(hi - lo));
  if (!f) return 0;
  int32_t first = static_cast<int32_t>(static_cast<const uchar*>(f) - s);
  // Everything before the first Esc is copied as it stands, including text in front of the window.
  std::string out(reinterpret_cast<const char*>(s), static_cast<size_t>(first));
  int32_t i = first;
  bool changed = false;
  while (i < hi) {
    // The test is against the text's length, not the window's, because an escape starting on the
    // last window character may take its second one from beyond.
    if (s[i] != esc || i + 1 >= len) {
      out += static_cast<char>(s[i++]);
      continue;
    }
    EscapeResult r = Escape(s, len, i, esc, Mode);
    if (!r.Used) {
      out.append(reinterpret_cast<const char*>(s + i), 2);
      i += 2;
      continue;
    }
    out += r.Text;
    i += r.Used;
    changed = true;
  }
  if (!changed) return 0;
  // An escape may have carried i past hi, so the tail starts at i; starting at hi would repeat
  // characters already taken.
  if (i < len) out.append(reinterpret_cast<const char*>(s + i), static_cast<size_t>(len - i));
  S = Str(out.data(), CheckedLen64(static_cast<int64_t>(out.size())));
  return 0;
}

int32_t CutStrToLength(Str& Path, int32_t MaxLen, uint32_t Options) {
  int32_t len = Path.Length();
  if (len <= MaxLen) return -1;
  const char* p = Path.Ptr();
  std::vector<int32_t> seps;
  for (int32_t i = 0; i < len; ++i)
    if (p[i] == '\\' || p[i] == '/') seps.push_back(i);
  // The cast comes before the subtraction, so a path without separators gives -1 and not a huge
  // unsigned value.
  int32_t names = static_cast<int32_t>(seps.size()) - 1; // between two separators
  if (names < 1) return 0;
  // Names are removed with the separator that follows each; what remains is
  // prefix + "..." + one separator + suffix.
  int32_t removed = 0, keepTo = 0, resumeAt = 0;
  char sep = 0;
  bool back = Options & soBack;
  // Each round drops one more name and stops at the first result that fits. If none fits, the
  // shortest form built is still used, so the result can exceed MaxLen and, with short names, even
  // the original.
  while (removed < names) {
    ++removed;
    int32_t firstName, lastName; // indexes into seps of the separators around the run
    if (!back) {
      firstName = 0;
      lastName = removed;
    } else {
      // Backwards, the run grows from the last name towards the front, so the final part of the
      // path stays in both directions.
      firstName = names - removed;
      lastName = names;
    }
    keepTo = seps[firstName] + 1;  // prefix up to and including this separator
    resumeAt = seps[lastName] + 1; // suffix after the last removed separator
    sep = p[seps[firstName + 1]];  // the separator that ended the last name removed
    if (!back) sep = p[seps[lastName]];
    // The 4 stands for the three dots and one separator. A path of 49 characters with separators
    // at 2, 16 and 28 gives 49 - 14 + 4 = 39 after one name and 49 - 26 + 4 = 27 after two, so a
    // limit of 38 takes two.
    if (len - (resumeAt - keepTo) + 4 <= MaxLen) break;
  }
  std::string out(p, static_cast<size_t>(keepTo));
  out += "...";
  out += sep;
  out.append(p + resumeAt, static_cast<size_t>(len - resumeAt));
  Path = Str(out.data(), CheckedLen64(static_cast<int64_t>(out.size())));
  return removed;
}
