/*
 * Holds an INI-like text as a chain of line nodes, so that single keys can be read and changed
 * without scanning the whole text. Parse files each line under a section and indexes the keys by
 * lower-case name; Text joins the chain back into one string. Nodes and sections refer to each
 * other by index, and the head, tail and section bounds must be kept in step at every link and
 * unlink. Names or edits that the index cannot handle go to the plain string routines, and after
 * such a write the text is parsed anew.
 */
#include "project/UZUD_181_Utils_infotexts_doc.h"

#include <cstring>

#include "project/UZUD_181_Utils_texts.h"

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as blank.
inline bool IsBlankChar(char c) {
  return static_cast<uint8_t>(c) <= ' ';
}

// Folds ASCII letters only, so bytes of other letters must match exactly and the result does not
// depend on the locale.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

size_t FirstNonBlank(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (!IsBlankChar(s[i])) return i;
  return std::string_view::npos;
}

// Splits at every CR LF (a lone CR or LF stays inside its line).
void SplitLines(std::string_view s, std::vector<std::string_view>& Lines) {
  // There is always at least one piece: an empty text gives one empty line, and "a" followed by CR
  // LF gives "a" and an empty line. Text relies on that to restore a final line break.
  Lines.clear();
  size_t p = 0;
  for (;;) {
    size_t e = s.find("\r\n", p);
    if (e == std::string_view::npos) {
      Lines.push_back(s.substr(p));
      return;
    }
    Lines.push_back(s.substr(p, e - p));
    p = e + 2;
  }
}

// strchr also finds the terminating zero, so a string with an embedded zero character counts as a
// match too.
bool HasAny(const Str& s, const char* chars) {
  for (int32_t i = 0; i < s.Length(); ++i)
    if (std::strchr(chars, s.c_str()[i])) return true;
  return false;
}

} // namespace

TInfoTextDoc::TInfoTextDoc(const Str& Text) {
  Parse(Text);
}

void TInfoTextDoc::Parse(const Str& Text) {
  Nodes_.clear();
  // Section 0 always exists and holds the lines in front of the first header; it has no name and
  // no header node.
  Sections_.assign(1, TSection());
  SectionIndex_.clear();
  Head_ = Tail_ = -1;
  std::vector<std::string_view> lines;
  SplitLines(Text.View(), lines);
  Nodes_.reserve(lines.size());
  int32_t cur = 0;
  int32_t extend = -1; // key line whose continuation lines follow
  for (std::string_view line : lines) {
    size_t fb = FirstNonBlank(line);
    if (fb == std::string_view::npos) {
      int32_t n = NewNode(std::string(line), nkBlank, cur);
      LinkAfter(n, Tail_);
      extend = -1;
      continue;
    }
    // A continuation line is joined to its key's node, so one node may span several lines and is
    // replaced or removed as a whole. After a blank, header or content line extend is -1, and a
    // quoted line becomes plain content.
    if (line[fb] == '"' && extend >= 0) {
      Nodes_[extend].Text += "\r\n";
      Nodes_[extend].Text += line;
      continue;
    }
    if (line[fb] == '[') {
      TSection sec;
      size_t q = line.find(']', fb + 1);
      sec.Name = std::string(line.substr(fb + 1, (q == std::string_view::npos ? line.size() : q) -
                                                     fb - 1));
      // A header with no closing bracket or with an empty name still starts a section, so its keys
      // do not fall to the one before, but it cannot be looked up.
      sec.Findable = q != std::string_view::npos && !sec.Name.empty();
      Sections_.push_back(std::move(sec));
      cur = static_cast<int32_t>(Sections_.size()) - 1;
      // emplace keeps an existing entry, so of several sections with the same name the first is
      // the one found.
      if (Sections_[cur].Findable) SectionIndex_.emplace(Lower(Sections_[cur].Name), cur);
      int32_t n = NewNode(std::string(line), nkHeader, cur);
      Sections_[cur].Header = n;
      LinkAfter(n, Tail_);
      extend = -1;
      continue;
    }
    // A line starting with a quote is never a key, even if it contains "=", and a line starting
    // with "=" has no key name; both are kept as content.
    size_t eq = line[fb] == '"' ? std::string_view::npos : line.find('=', fb);
    if (eq != std::string_view::npos && eq > fb) {
      int32_t n = NewNode(std::string(line), nkKey, cur);
      // For "Title=Saved" the "=" is at 5 and the value starts at 6. This must be set before
      // IndexKey, which uses it to find the end of the key.
      Nodes_[n].ValuePos = static_cast<int32_t>(eq + 1);
      LinkAfter(n, Tail_);
      IndexKey(n);
      extend = n;
    } else {
      int32_t n = NewNode(std::string(line), nkContent, cur);
      LinkAfter(n, Tail_);
      extend = -1;
    }
  }
}

// Adding a node may move the whole vector, so a TNode reference must not be held across this call;
// the returned index stays good. The node is not in the chain until it is linked.
int32_t TInfoTextDoc::NewNode(std::string Text, uint8_t Kind, int32_t Sec) {
  TNode n;
  n.Text = std::move(Text);
  n.Kind = Kind;
  n.Section = Sec;
  Nodes_.push_back(std::move(n));
  return static_cast<int32_t>(Nodes_.size()) - 1;
}

// Links Node into the chain behind After (-1: at the head) and into the
// section it names; a section's nodes stay contiguous.
void TInfoTextDoc::LinkAfter(int32_t Node, int32_t After) {
  // The node's Kind and Section must be set beforehand, as they decide which section bounds
  // change.
  TNode& n = Nodes_[Node];
  n.Prev = After;
  n.Next = After >= 0 ? Nodes_[After].Next : Head_;
  if (n.Prev >= 0)
    Nodes_[n.Prev].Next = Node;
  else
    Head_ = Node;
  if (n.Next >= 0)
    Nodes_[n.Next].Prev = Node;
  else
    Tail_ = Node;
  TSection& s = Sections_[n.Section];
  // Worked out before First and Last change, because an empty section and an append at its end
  // both make this node the new Last.
  bool atEnd = s.First < 0 || After == s.Last;
  if (s.First < 0)
    s.First = Node;
  else if (n.Next == s.First)
    s.First = Node;
  if (atEnd) s.Last = Node;
  // Content goes in behind the last content of its section (or at its end).
  if (n.Kind != nkBlank && (s.LastContent < 0 || After == s.LastContent || atEnd))
    s.LastContent = Node;
}

// The new node keeps its own section, which may differ from that of Before: an unsectioned key can
// be put in front of the first header.
void TInfoTextDoc::LinkBefore(int32_t Node, int32_t Before) {
  LinkAfter(Node, Nodes_[Before].Prev);
}

// Takes the node out of the chain but leaves its slot in Nodes_, so the other indexes do not
// shift. A key must be removed from the index separately.
void TInfoTextDoc::Unlink(int32_t Node) {
  TNode& n = Nodes_[Node];
  TSection& s = Sections_[n.Section];
  if (s.First == Node) s.First = (s.Last == Node) ? -1 : n.Next;
  // Relies on the line above: First is already -1 if this was the section's only node, so Last
  // becomes -1 as well.
  if (s.Last == Node) s.Last = (s.First == -1) ? -1 : n.Prev;
  if (n.Prev >= 0)
    Nodes_[n.Prev].Next = n.Next;
  else
    Head_ = n.Next;
  if (n.Next >= 0)
    Nodes_[n.Next].Prev = n.Prev;
  else
    Tail_ = n.Prev;
  n.Prev = n.Next = -1;
  // Done last, since the search starts from the section's Last and follows the links just
  // repaired.
  if (s.LastContent == Node) FindLastContent(n.Section);
}

// Walks back over blank lines to the last other line. Headers count as content, so a section with
// a header has at least that; only section 0 can end up with -1.
void TInfoTextDoc::FindLastContent(int32_t Sec) {
  TSection& s = Sections_[Sec];
  s.LastContent = -1;
  for (int32_t p = s.Last; p >= 0 && Nodes_[p].Section == Sec; p = Nodes_[p].Prev) {
    if (Nodes_[p].Kind != nkBlank) {
      s.LastContent = p;
      return;
    }
    if (p == s.First) return;
  }
}

// The name runs from the first non-blank up to the "=", so blanks before the "=" belong to it:
// "Title =x" is indexed as "title ". Repeated keys are kept in the order they were added.
void TInfoTextDoc::IndexKey(int32_t Node) {
  const TNode& n = Nodes_[Node];
  size_t fb = FirstNonBlank(n.Text);
  std::string key = Lower(std::string_view(n.Text).substr(fb, n.ValuePos - 1 - fb));
  Sections_[n.Section].Keys[key].push_back(Node);
}

// Rebuilds the name from the node's text, so it must run before that text is cleared or replaced.
void TInfoTextDoc::UnindexKey(int32_t Node) {
  const TNode& n = Nodes_[Node];
  size_t fb = FirstNonBlank(n.Text);
  std::string key = Lower(std::string_view(n.Text).substr(fb, n.ValuePos - 1 - fb));
  auto& keys = Sections_[n.Section].Keys;
  auto it = keys.find(key);
  if (it == keys.end()) return;
  auto& v = it->second;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == Node) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  // An empty list must not stay behind, because FindKey takes the first element without checking.
  if (v.empty()) keys.erase(it);
}

// An empty name means section 0; -1 means there is no such section, and FindKey accepts that
// value.
int32_t TInfoTextDoc::FindSection(const Str& Section) const {
  if (Section.Empty()) return 0;
  auto it = SectionIndex_.find(Lower(Section.View()));
  return it == SectionIndex_.end() ? -1 : it->second;
}

int32_t TInfoTextDoc::FindKey(int32_t Sec, const Str& Key) const {
  if (Sec < 0 || Key.Empty()) return -1;
  const auto& keys = Sections_[Sec].Keys;
  auto it = keys.find(Lower(Key.View()));
  return it == keys.end() ? -1 : it->second.front();
}

// With Raw the continuation lines come back as stored. Otherwise each line after the first loses
// its leading blanks and one quote, so a second line of two blanks, a quote and "b" reads as "b".
Str TInfoTextDoc::ValueOf(int32_t Node, bool Raw) const {
  std::string_view t(Nodes_[Node].Text);
  t.remove_prefix(static_cast<size_t>(Nodes_[Node].ValuePos));
  if (Raw || t.find("\r\n") == std::string_view::npos) return Str(t);
  std::vector<std::string_view> lines;
  SplitLines(t, lines);
  std::string out(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view l = lines[i];
    size_t fb = FirstNonBlank(l);
    l.remove_prefix(fb == std::string_view::npos ? l.size() : fb);
    if (!l.empty() && l[0] == '"') l.remove_prefix(1);
    out += "\r\n";
    out += l;
  }
  return Str(std::string_view(out));
}

// Names the index cannot hold are looked up the way the string routines do.
bool TInfoTextDoc::OddName(const Str& Section, const Str& Key) {
  // Such names could never equal an indexed one, or would be read as another kind of line once
  // written: a key starting with "[" would turn into a header.
  return Key.Empty() || HasAny(Key, "=\r\n") || IsBlankChar(Key.c_str()[0]) || Key[0] == '[' ||
         Key[0] == '"' || HasAny(Section, "]\r\n");
}

Str TInfoTextDoc::Read(const Str& Section, const Str& Key) const {
  if (OddName(Section, Key)) return ReadIniKey(Text(), Section, Key);
  int32_t k = FindKey(FindSection(Section), Key);
  return k < 0 ? Str() : ValueOf(k, false);
}

Str TInfoTextDoc::ReadRaw(const Str& Section, const Str& Key) const {
  if (OddName(Section, Key)) return ReadIniKeyRaw(Text(), Section, Key);
  int32_t k = FindKey(FindSection(Section), Key);
  return k < 0 ? Str() : ValueOf(k, true);
}

Str TInfoTextDoc::ReadLang(const Str& Section, const Str& Key, const Str& Language) const {
  return Read(Section, MakeLangKey(Key, Language));
}

Str TInfoTextDoc::ReadLangRaw(const Str& Section, const Str& Key, const Str& Language) const {
  return ReadRaw(Section, MakeLangKey(Key, Language));
}

bool TInfoTextDoc::HasSection(const Str& Section) const {
  return FindSection(Section) >= 0;
}

// Line breaks go between nodes only, so none is added at the end; a final break in the parsed text
// returns through its last, empty node.
Str TInfoTextDoc::Text() const {
  std::string out;
  size_t size = 0;
  for (int32_t p = Head_; p >= 0; p = Nodes_[p].Next) size += Nodes_[p].Text.size() + 2;
  out.reserve(size);
  for (int32_t p = Head_; p >= 0; p = Nodes_[p].Next) {
    if (p != Head_) out += "\r\n";
    out += Nodes_[p].Text;
  }
  return Str(std::string_view(out));
}

void TInfoTextDoc::ListKeys(std::vector<TKeyRef>& Keys) const {
  Keys.clear();
  // Follows the chain, not the order of Nodes_, where added keys sit at the end and unlinked ones
  // remain. Names keep their own case, and repeated keys are listed each time.
  for (int32_t p = Head_; p >= 0; p = Nodes_[p].Next) {
    const TNode& n = Nodes_[p];
    if (n.Kind != nkKey) continue;
    size_t fb = FirstNonBlank(n.Text);
    Keys.push_back({Str(std::string_view(Sections_[n.Section].Name)),
                    Str(std::string_view(n.Text).substr(fb, n.ValuePos - 1 - fb))});
  }
}

// Covers only the first section of that name. An unknown section leaves the list empty.
void TInfoTextDoc::ListSectionKeys(const Str& Section, std::vector<Str>& Keys) const {
  Keys.clear();
  int32_t s = FindSection(Section);
  if (s < 0) return;
  for (int32_t p = Sections_[s].First; p >= 0 && Nodes_[p].Section == s; p = Nodes_[p].Next) {
    const TNode& n = Nodes_[p];
    if (n.Kind == nkKey) {
      size_t fb = FirstNonBlank(n.Text);
      Keys.push_back(Str(std::string_view(n.Text).substr(fb, n.ValuePos - 1 - fb)));
    }
    if (p == Sections_[s].Last) break;
  }
}

void TInfoTextDoc::WriteLang(const Str& Section, const Str& Key, const Str& Value,
                             const Str& Language, bool Encoded) {
  Write(Section, MakeLangKey(Key, Language), Value, Encoded);
}

// An empty Value removes the key. The slow path is sound only because WriteFast leaves the
// document untouched whenever it returns false.
void TInfoTextDoc::Write(const Str& Section, const Str& Key, const Str& Value, bool Encoded) {
  if (WriteFast(Section, Key, Value, Encoded)) return;
  Str text = Text();
  if (Encoded)
    WriteIniKeyEncoded(text, Section, Key, Value);
  else
    WriteIniKey(text, Section, Key, Value);
  // Rebuilds every node, so indexes obtained before the call no longer hold.
  Parse(text);
  Modified_ = true;
}

// The removal of a key line: its lines go with the line break behind them;
// the last line of the text leaves an empty line behind (the line break in
// front of it stays). A key line that now meets stray continuation lines
// takes them as its own, as a reader would.
void TInfoTextDoc::RemoveKeyNode(int32_t Node) {
  UnindexKey(Node);
  TNode& n = Nodes_[Node];
  // The node is kept as an empty line, not unlinked, so the text still ends with the line break in
  // front of it.
  if (Node == Tail_) {
    n.Text.clear();
    n.Kind = nkBlank;
    if (Sections_[n.Section].LastContent == Node) FindLastContent(n.Section);
    return;
  }
  // Both neighbours are saved first, because Unlink resets the node's own links to -1.
  int32_t prev = n.Prev, next = n.Next;
  Unlink(Node);
  if (prev < 0 || Nodes_[prev].Kind != nkKey) return;
  while (next >= 0 && Nodes_[next].Kind == nkContent) {
    const std::string& t = Nodes_[next].Text;
    size_t fb = FirstNonBlank(t);
    if (fb == std::string::npos || t[fb] != '"') break;
    int32_t after = Nodes_[next].Next;
    Nodes_[prev].Text += "\r\n";
    Nodes_[prev].Text += t;
    Unlink(next);
    next = after;
  }
  FindLastContent(Nodes_[prev].Section);
}

// Returns true when the request is settled, even if there was nothing to change, and false when
// the string routines must do it.
bool TInfoTextDoc::WriteFast(const Str& Section, const Str& Key, const Str& Value, bool Encoded) {
  if (OddName(Section, Key)) return false;
  std::string line;
  if (!Value.Empty()) {
    line = std::string(Key.View());
    line += '=';
    // Encoding puts a quote in front of each line after the first, so a value of "a" and "b" on
    // two lines is stored as Key=a and then a line of a quote and b.
    if (Encoded) {
      std::string_view v = Value.View();
      for (size_t p = 0;;) {
        size_t e = v.find("\r\n", p);
        if (e == std::string_view::npos) {
          line += v.substr(p);
          break;
        }
        line += v.substr(p, e - p);
        line += "\r\n\"";
        p = e + 2;
      }
    } else {
      line += Value.View();
    }
    // Every line after the first must stay a continuation line of the key.
    std::vector<std::string_view> parts;
    SplitLines(line, parts);
    // An encoded value always passes; a plain one fails if one of its later lines is blank or does
    // not begin with a quote.
    for (size_t i = 1; i < parts.size(); ++i) {
      size_t fb = FirstNonBlank(parts[i]);
      if (fb == std::string_view::npos || parts[i][fb] != '"') return false;
    }
  }
  int32_t s = FindSection(Section);
  if (s < 0) {
    if (Value.Empty()) return true;
    // A new section behind the last content of the text, after an empty
    // line; the empty lines that ended the text stay at its end.
    int32_t last = -1;
    for (int32_t i = static_cast<int32_t>(Sections_.size()) - 1; i >= 0 && last < 0; --i)
      last = Sections_[i].LastContent;
    if (last < 0 || Nodes_[last].Text.empty() || IsBlankChar(Nodes_[last].Text.back()))
      return false;
    // Kept as an index, because adding a section below may move Sections_ and would invalidate a
    // reference.
    int32_t oldSec = Nodes_[last].Section;
    int32_t blank = NewNode(std::string(), nkBlank, oldSec);
    LinkAfter(blank, last);
    TSection sec;
    sec.Name = std::string(Section.View());
    sec.Findable = true;
    Sections_.push_back(std::move(sec));
    int32_t ns = static_cast<int32_t>(Sections_.size()) - 1;
    SectionIndex_.emplace(Lower(Section.View()), ns);
    int32_t header = NewNode("[" + std::string(Section.View()) + "]", nkHeader, ns);
    Sections_[ns].Header = header;
    LinkAfter(header, blank);
    int32_t key = NewNode(std::move(line), nkKey, ns);
    Nodes_[key].ValuePos = Key.Length() + 1;
    LinkAfter(key, header);
    IndexKey(key);
    // Trailing empty lines now follow the new section.
    TSection& old = Sections_[oldSec];
    for (int32_t p = Nodes_[key].Next; p >= 0; p = Nodes_[p].Next) {
      Nodes_[p].Section = ns;
      Sections_[ns].Last = p;
    }
    old.Last = blank;
    Modified_ = true;
    return true;
  }
  int32_t k = FindKey(s, Key);
  if (k >= 0) {
    // With repeated keys only the first is removed or replaced; after a removal the next one
    // becomes the value that is read.
    if (Value.Empty())
      RemoveKeyNode(k);
    else {
      // The index needs no change, as the new name differs from the old one at most in case. The
      // line takes the case given by the caller.
      Nodes_[k].Text = std::move(line);
      Nodes_[k].ValuePos = Key.Length() + 1;
    }
    Modified_ = true;
    return true;
  }
  if (Value.Empty()) return true;
  int32_t node = NewNode(std::move(line), nkKey, s);
  Nodes_[node].ValuePos = Key.Length() + 1;
  TSection& sec = Sections_[s];
  // Placing the key behind the last content leaves the blank lines that end the section below it.
  if (sec.LastContent >= 0) {
    LinkAfter(node, sec.LastContent);
  } else if (s == 0 && Sections_.size() > 1) {
    // Unsectioned keys of a text that has none go in front of the first
    // section, behind any empty lines.
    LinkBefore(node, Sections_[1].Header);
  } else {
    // The node was only appended and not yet linked or indexed, so dropping it restores the
    // document before the fallback.
    Nodes_.pop_back();
    return false;
  }
  IndexKey(node);
  Modified_ = true;
  return true;
}
