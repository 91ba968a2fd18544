/*
 * Turns comma-separated letter lists into bit flags and back, and builds the one-line condition
 * text of an item. The parsers cut the text into whole items and look up known codes among them,
 * while the formatters walk the same tables in order. For a condition, each list is split into
 * included and excluded items, ListPart makes a term of each, and ComposeItemCondition joins the
 * language, OS and own parts. No state is kept here between calls.
 */
#include "project/utils/UZUD_181_Utils_modes.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"

namespace {

using sv = std::string_view;

// Both directions test Bit alone, so each entry needs a bit of its own. The two low install bits
// are not in the table, because their letter depends on both bits together.
struct TModeLetter {
  const char* Letters;
  int32_t Bit;
};
// In the order in which they are written.
constexpr TModeLetter InstModeLetters[] = {
    {"Rq", imRq}, {"So", imSo}, {"Fo", imFo}, {"Fw", imFw}, {"Fl", imFl},
    {"Sl", imSl}, {"Cn", imCn}, {"Fu", imFu}, {"Nu", imNu}, {"Rd", imRd},
    {"Rp", imRp}, {"Fd", imFd}, {"Rs", imRs}, {"Ns", imNs},
};
constexpr TModeLetter ExecModeLetters[] = {{"Ecr", 0x1}, {"Ear", 0x2}, {"Eec", 0x8}};

// Calls Part for each piece of Text between separators.
template <class F> void ForEachPart(sv Text, sv Separator, F Part) {
  // Empty pieces between separators are passed on, so "So,,Fo" gives three calls, but a trailing
  // separator adds none and an empty text gives no call. Separator must not be empty, or p would
  // stop advancing.
  size_t p = 0;
  while (p < Text.size()) {
    size_t e = Text.find(Separator, p);
    if (e == sv::npos) e = Text.size();
    Part(Text.substr(p, e - p));
    p = e + Separator.size();
  }
}

// The items of a ","-list, compared exactly.
class TLetterList {
public:
  // The items are views into Text, not copies, so Text must outlive the list and stay unchanged
  // meanwhile.
  explicit TLetterList(const Str& Text) {
    ForEachPart(Text.View(), ",", [this](sv Item) { Items.push_back(Item); });
  }
  bool Has(sv Letters) const {
    for (sv i : Items)
      if (i == Letters) return true;
    return false;
  }

private:
  std::vector<sv> Items;
};

void AppendLetters(Str& Text, const char* Letters) {
  if (!Text.Empty()) Text += ",";
  Text += Letters;
}

// Terms joined by " OR "; two or more are put in parentheses.
void JoinTerms(const std::vector<Str>& Terms, Str& Out) {
  for (size_t i = 0; i < Terms.size(); ++i) {
    if (i) Out += " OR ";
    Out += Terms[i];
  }
  // The parentheses keep the OR group whole when ListPart appends AND terms behind it.
  if (Terms.size() >= 2) Out = "(" + Out + ")";
}

// The part of one list: included terms (OR-ed) and then each excluded term
// AND-ed to what stands before it.
template <class MakeTerm>
void ListPart(const Str& List, MakeTerm Term, Str& Part) {
  Str included, excluded;
  SplitIncludeExcludeList(List, included, excluded);
  std::vector<Str> terms;
  Str item;
  // The loop ends because GetFirstListItem takes each item off the list it reads.
  while (!included.Empty()) {
    GetFirstListItem(included, item);
    terms.push_back(Term(item, false));
  }
  Part = Str();
  JoinTerms(terms, Part);
  while (!excluded.Empty()) {
    GetFirstListItem(excluded, item);
    // When only excluded items are given, nothing stands before the first term, so it gets no AND.
    if (!Part.Empty()) Part += "\r\nAND ";
    Part += Term(item, true);
  }
}

} // namespace

int32_t ParseInstModeLetters(const Str& Text, bool Flag) {
  TLetterList list(Text);
  int32_t bits;
  if (Flag) {
    bits = (list.Has("NRM") || list.Has("NE") || list.Has("E") || list.Has("NN")) ? 3 : 0;
  } else {
    // The low bits are gathered inverted: NE sets 1 and E sets 2, and the complement makes E 1, NE
    // 2, NN 0 and no letter 3. "E,NE" gathers 3 and so gives 0, the same as NN.
    bits = 0;
    if (list.Has("NE")) bits |= 1;
    if (list.Has("E")) bits |= 2;
    if (list.Has("NN")) bits |= 3;
    bits = ~bits & 3;
  }
  for (const auto& m : InstModeLetters)
    if (list.Has(m.Letters)) bits |= m.Bit;
  return bits;
}

void FormatInstModeLetters(int32_t Bits, Str& Text) {
  Str t;
  // Both low bits set is the unmarked case and writes nothing, which the parser without Flag reads
  // back as 3. Both bits clear must be written out as NN.
  if ((Bits & 3) != 3) AppendLetters(t, (Bits & 1) ? "E" : (Bits & 2) ? "NE" : "NN");
  for (const auto& m : InstModeLetters)
    if (Bits & m.Bit) AppendLetters(t, m.Letters);
  Text = t;
}

int32_t ParseExecModeFlags(const Str& Text) {
  TLetterList list(Text);
  int32_t bits = 0;
  for (const auto& m : ExecModeLetters)
    if (list.Has(m.Letters)) bits |= m.Bit;
  return bits;
}

void FormatExecModeFlags(int32_t Bits, Str& Text) {
  Str t;
  for (const auto& m : ExecModeLetters)
    if (Bits & m.Bit) AppendLetters(t, m.Letters);
  Text = t;
}

int32_t ParseFIFlag(const Str& Text) {
  return TLetterList(Text).Has("FI") ? 1 : 0;
}

void FormatFIFlag(int32_t Flag, Str& Text) {
  Text = (Flag & 1) ? Str("FI") : Str();
}

// Compares the whole text and not its list items, so "E,So" gives 3.
int32_t ParseExistMode(const Str& Text) {
  if (Text == "E") return 1;
  if (Text == "NE") return 2;
  return 3;
}

bool HasAllBits(int32_t Flags, int32_t Mask) {
  return (Flags & Mask) == Mask;
}

void MakeImageSectionName(int32_t Number, Str& Text) {
  // The longest result, "[IMAGE_-2147483648]", needs 20 bytes with its terminator.
  char buf[32];
  if (Number == 0xFFFF)
    std::snprintf(buf, sizeof buf, "[IMAGE_DEFAULT]");
  else
    std::snprintf(buf, sizeof buf, "[IMAGE_%d]", static_cast<int>(Number));
  Text = Str(buf);
}

int32_t IsLibraryFileExt(const Str& Path) {
  Str ext;
  GetFileExt(Path, ext);
  return SameName(ext, Str("DLL")) || SameName(ext, Str("OCX")) ? 1 : 0;
}

void GetParenthesized(const Str& Text, Str& Inner) {
  TEnclosedSection sec;
  // Nested pairs count: "Default (Chinese (Simplified))" holds the whole
  // language name.
  constexpr uint32_t Nested = 0x8000;
  if (FindEnclosed(Text, 0, -1, Str("("), Str(")"), Nested, sec) >= 0 && sec.ContentLength > 0)
    Inner = Str(Text.c_str() + sec.ContentStart, sec.ContentLength);
  else
    Inner = Str();
}

bool SameName(const Str& A, const Str& B) {
  return SameStrEx(A, B, 0x04);
}

bool SameNameCase(const Str& A, const Str& B) {
  return A == B;
}

// Just one mark goes, so "**x" becomes "*x".
bool StripExclusionMark(Str& Item) {
  if (Item.Empty() || Item[0] != '*') return false;
  Item = Str(Item.c_str() + 1, Item.Length() - 1);
  return true;
}

void SplitIncludeExcludeList(const Str& List, Str& Included, Str& Excluded) {
  // The lists grow in locals and are assigned last, since the parts are views into List, which may
  // be the same Str as an output.
  Str inc, exc;
  ForEachPart(List.View(), ",", [&](sv Part) {
    Str item(Part);
    bool excluded = StripExclusionMark(item);
    if (!item.Empty()) AddListItem(excluded ? exc : inc, item); // an empty item names nothing
  });
  Included = inc;
  Excluded = exc;
}

void SplitHeadedList(const Str& Text, Str& Head, Str& Included, Str& Excluded) {
  sv t = Text.View();
  size_t colon = t.find(':');
  // Without a colon the whole text becomes Head and both lists end up empty.
  Head = Str(t.substr(0, colon));
  Str rest = colon == sv::npos ? Str() : Str(t.substr(colon + 1));
  SplitIncludeExcludeList(rest, Included, Excluded);
}

void JoinConditionLines(const Str& OwnCondition, Str& Result) {
  Str out;
  ForEachPart(OwnCondition.View(), "\r\n", [&](sv Part) {
    Str line(Part);
    TrimBlanks(line);
    if (line.Empty()) return;
    // A line ending in ";" needs no blank after it: "A;" and "B" give "A;B", but "A" and "B" give
    // "A B".
    if (!out.Empty() && out[out.Length() - 1] != ';') out += " ";
    out += line;
  });
  Result = out;
}

void ComposeItemCondition(const Str& OwnCondition, const Str& OSList, const Str& LanguageList,
                          Str& Result) {
  Str v;
  WrapInVariableDelimiters(Str("@@ILC"), v);
  Str language, os, own;
  ListPart(LanguageList,
           [&](const Str& Code, bool Excluded) {
             return "(" + v + (Excluded ? "'<>" : "'=") + Code + ")";
           },
           language);
  ListPart(OSList,
           [](const Str& Tag, bool Excluded) {
             Str h;
             HexDollar8(OSVersionFromTag(Tag), h);
             Str check = "#CHKOS(" + h + ")";
             return Excluded ? "(NOT (" + check + "))" : "(" + check + ")";
           },
           os);
  JoinConditionLines(OwnCondition, own);

  Str out;
  int parts = 0;
  for (const Str* part : {&language, &os, &own}) {
    if (part->Empty()) continue;
    if (parts == 0) {
      out = *part;
    } else {
      // The first part is wrapped only when a second one arrives, so a lone part stays as it is.
      // Three parts L, O and C grow from L to (L) AND (O) and then (L) AND (O) AND (C).
      if (parts == 1) out = "(" + out + ")";
      out += " AND (" + *part + ")";
    }
    ++parts;
  }
  // ListPart puts a line break before its AND terms; here they become blanks so that the result is
  // one line.
  ReplaceAllStr(out, 0, -1, Str("\r\n"), Str(" "), 0);
  Result = out;
}
