#include "project/utils/UZUD_181_Utils_infotexts_doc.h"

#include <algorithm>
#include <cstring>

#include "project/utils/UZUD_181_Utils_texts.h"

namespace {

inline bool IsBlankChar(char c) {
  return static_cast<uint8_t>(c) <= ' ';
}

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

bool HasAny(const Str& s, const char* chars) {
  for (int32_t i = 0; i < s.Length(); ++i)
    if (std::strchr(chars, s.c_str()[i])) return true;
  return false;
}

} // namespace

TInfoTextDoc::TInfoTextDoc(const Str& Text) {
  Parse(Text);
}

std::string_view TInfoTextDoc::NodeText(int32_t Node) const {
  const TNode& n = Nodes_[Node];
  const char* base = n.InArena ? Arena_.data() : Base_.c_str();
  return std::string_view(base + n.Off, n.Len);
}

std::string_view TInfoTextDoc::KeyName(int32_t Node) const {
  const TNode& n = Nodes_[Node];
  return NodeText(Node).substr(static_cast<size_t>(n.KeyPos),
                               static_cast<size_t>(n.ValuePos - 1 - n.KeyPos));
}

// Letters in either case hash alike.
uint32_t TInfoTextDoc::HashKey(int32_t Sec, std::string_view Key) {
  uint32_t h = 2166136261u ^ static_cast<uint32_t>(Sec) * 16777619u;
  for (char c : Key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  return h;
}

void TInfoTextDoc::Parse(const Str& Text) {
  Base_ = Text;
  Arena_.clear();
  Nodes_.clear();
  Sections_.assign(1, TSection());
  SectionIndex_.clear();
  Buckets_.clear();
  IndexedKeys_ = 0;
  Head_ = Tail_ = -1;
  const std::string_view all = Base_.View();
  // Roughly one key per line: the nodes and the index are sized once.
  const size_t lines = static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
  Nodes_.reserve(lines);
  // Room for rewriting every line once before the arena has to move (the
  // pages are only touched as lines are written).
  Arena_.reserve(all.size());
  Rehash(std::max<size_t>(64, lines * 2));
  int32_t cur = 0;
  int32_t extend = -1; // key line whose continuation lines follow
  for (size_t p = 0;;) {
    size_t e = all.find("\r\n", p);
    const bool last = e == std::string_view::npos;
    std::string_view line = all.substr(p, last ? std::string_view::npos : e - p);
    const uint32_t off = static_cast<uint32_t>(p), len = static_cast<uint32_t>(line.size());
    p = last ? all.size() : e + 2;
    size_t fb = FirstNonBlank(line);
    if (fb == std::string_view::npos) {
      LinkAfter(NewNode(off, len, false, nkBlank, cur), Tail_);
      extend = -1;
    } else if (line[fb] == '"' && extend >= 0) {
      // The key line's range grows over its continuation line.
      Nodes_[extend].Len = off + len - Nodes_[extend].Off;
    } else if (line[fb] == '[') {
      TSection sec;
      size_t q = line.find(']', fb + 1);
      sec.Name = std::string(
          line.substr(fb + 1, (q == std::string_view::npos ? line.size() : q) - fb - 1));
      sec.Findable = q != std::string_view::npos && !sec.Name.empty();
      Sections_.push_back(std::move(sec));
      cur = static_cast<int32_t>(Sections_.size()) - 1;
      if (Sections_[cur].Findable) SectionIndex_.emplace(Lower(Sections_[cur].Name), cur);
      int32_t n = NewNode(off, len, false, nkHeader, cur);
      Sections_[cur].Header = n;
      LinkAfter(n, Tail_);
      extend = -1;
    } else {
      size_t eq = line[fb] == '"' ? std::string_view::npos : line.find('=', fb);
      if (eq != std::string_view::npos && eq > fb) {
        int32_t n = NewNode(off, len, false, nkKey, cur);
        Nodes_[n].KeyPos = static_cast<int32_t>(fb);
        Nodes_[n].ValuePos = static_cast<int32_t>(eq + 1);
        LinkAfter(n, Tail_);
        IndexKey(n);
        extend = n;
      } else {
        LinkAfter(NewNode(off, len, false, nkContent, cur), Tail_);
        extend = -1;
      }
    }
    if (last) break;
  }
}

int32_t TInfoTextDoc::NewNode(uint32_t Off, uint32_t Len, bool InArena, uint8_t Kind, int32_t Sec) {
  TNode n;
  n.Off = Off;
  n.Len = Len;
  n.InArena = InArena;
  n.Kind = Kind;
  n.Section = Sec;
  Nodes_.push_back(n);
  return static_cast<int32_t>(Nodes_.size()) - 1;
}

void TInfoTextDoc::SetArenaText(int32_t Node, uint32_t Off, uint32_t Len) {
  Nodes_[Node].Off = Off;
  Nodes_[Node].Len = Len;
  Nodes_[Node].InArena = true;
}

// Links Node into the chain behind After (-1: at the head) and into the
// section it names; a section's nodes stay contiguous.
void TInfoTextDoc::LinkAfter(int32_t Node, int32_t After) {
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

void TInfoTextDoc::LinkBefore(int32_t Node, int32_t Before) {
  LinkAfter(Node, Nodes_[Before].Prev);
}

void TInfoTextDoc::Unlink(int32_t Node) {
  TNode& n = Nodes_[Node];
  TSection& s = Sections_[n.Section];
  if (s.First == Node) s.First = (s.Last == Node) ? -1 : n.Next;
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
  if (s.LastContent == Node) FindLastContent(n.Section);
}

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

// A key joins the end of its bucket's chain, so that of two lines with the
// same name the one indexed first is found.
void TInfoTextDoc::IndexKey(int32_t Node) {
  if (IndexedKeys_ + 1 > Buckets_.size() / 2) Rehash(Buckets_.size() * 2);
  TNode& n = Nodes_[Node];
  n.Hash = HashKey(n.Section, KeyName(Node));
  n.NextInBucket = -1;
  n.Indexed = true;
  int32_t* link = &Buckets_[n.Hash & (Buckets_.size() - 1)];
  while (*link >= 0) link = &Nodes_[*link].NextInBucket;
  *link = Node;
  ++IndexedKeys_;
}

void TInfoTextDoc::UnindexKey(int32_t Node) {
  TNode& n = Nodes_[Node];
  if (!n.Indexed) return;
  int32_t* link = &Buckets_[n.Hash & (Buckets_.size() - 1)];
  while (*link >= 0 && *link != Node) link = &Nodes_[*link].NextInBucket;
  if (*link == Node) *link = n.NextInBucket;
  n.NextInBucket = -1;
  n.Indexed = false;
  --IndexedKeys_;
}

// Buckets a power of two; chains rebuilt in the order the keys were indexed
// (node order, as a written key line is always a new node).
void TInfoTextDoc::Rehash(size_t Buckets) {
  size_t size = 64;
  while (size < Buckets) size *= 2;
  Buckets_.assign(size, -1);
  std::vector<int32_t> tails(size, -1);
  for (int32_t i = 0; i < static_cast<int32_t>(Nodes_.size()); ++i) {
    TNode& n = Nodes_[i];
    if (!n.Indexed) continue;
    n.NextInBucket = -1;
    size_t b = n.Hash & (size - 1);
    if (tails[b] < 0)
      Buckets_[b] = i;
    else
      Nodes_[tails[b]].NextInBucket = i;
    tails[b] = i;
  }
}

int32_t TInfoTextDoc::FindSection(std::string_view Section) const {
  if (Section.empty()) return 0;
  // A text of a few sections (an item row's strings) is searched in place:
  // the first findable section of that name, as the index keeps it.
  if (Sections_.size() <= 8) {
    const std::string_view want = Section;
    for (size_t i = 0; i < Sections_.size(); ++i) {
      const TSection& sec = Sections_[i];
      if (!sec.Findable || sec.Name.size() != want.size()) continue;
      bool same = true;
      for (size_t c = 0; c < want.size() && same; ++c) {
        char a = sec.Name[c], b = want[c];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
        same = a == b;
      }
      if (same) return static_cast<int32_t>(i);
    }
    return -1;
  }
  auto it = SectionIndex_.find(Lower(Section));
  return it == SectionIndex_.end() ? -1 : it->second;
}

int32_t TInfoTextDoc::FindKey(int32_t Sec, const Str& Key) const {
  if (Sec < 0 || Key.Empty() || Buckets_.empty()) return -1;
  const std::string_view k = Key.View();
  const uint32_t h = HashKey(Sec, k);
  for (int32_t p = Buckets_[h & (Buckets_.size() - 1)]; p >= 0; p = Nodes_[p].NextInBucket) {
    const TNode& n = Nodes_[p];
    if (n.Hash != h || n.Section != Sec) continue;
    std::string_view name = KeyName(p);
    if (name.size() != k.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.size() && same; ++i) {
      char a = name[i], b = k[i];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
      same = a == b;
    }
    if (same) return p;
  }
  return -1;
}

Str TInfoTextDoc::ValueOf(int32_t Node, bool Raw) const {
  std::string_view t = NodeText(Node);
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

Str TInfoTextDoc::Text() const {
  size_t size = 0;
  for (int32_t p = Head_; p >= 0; p = Nodes_[p].Next) size += Nodes_[p].Len + 2;
  size = size >= 2 ? size - 2 : 0;
  // Written straight into the result: a text of megabytes is copied once.
  Str out(nullptr, static_cast<int32_t>(size));
  char* w = size ? out.Unique() : nullptr;
  for (int32_t p = Head_; p >= 0; p = Nodes_[p].Next) {
    if (p != Head_) {
      *w++ = '\r';
      *w++ = '\n';
    }
    std::string_view t = NodeText(p);
    if (!t.empty()) std::memcpy(w, t.data(), t.size());
    w += t.size();
  }
  return out;
}

void TInfoTextDoc::ListKeys(std::vector<TKeyRef>& Keys) const {
  Keys.clear();
  int32_t section = -1;
  Str name;
  for (int32_t p = Head_; p >= 0; p = Nodes_[p].Next) {
    const TNode& n = Nodes_[p];
    if (n.Kind != nkKey) continue;
    // One section name for all its keys (the strings share it).
    if (n.Section != section) {
      section = n.Section;
      name = Str(std::string_view(Sections_[section].Name));
    }
    Keys.push_back({name, Str(KeyName(p))});
  }
}

void TInfoTextDoc::ListSectionKeys(const Str& Section, std::vector<Str>& Keys) const {
  Keys.clear();
  int32_t s = FindSection(Section);
  if (s < 0) return;
  for (int32_t p = Sections_[s].First; p >= 0 && Nodes_[p].Section == s; p = Nodes_[p].Next) {
    const TNode& n = Nodes_[p];
    if (n.Kind == nkKey) Keys.push_back(Str(KeyName(p)));
    if (p == Sections_[s].Last) break;
  }
}

void TInfoTextDoc::WriteLang(const Str& Section, const Str& Key, const Str& Value,
                             const Str& Language, bool Encoded) {
  Write(Section, MakeLangKey(Key, Language), Value, Encoded);
}

void TInfoTextDoc::Write(const Str& Section, const Str& Key, const Str& Value, bool Encoded) {
  if (WriteFast(Section, Key, Value, Encoded)) return;
  Str text = Text();
  if (Encoded)
    WriteIniKeyEncoded(text, Section, Key, Value);
  else
    WriteIniKey(text, Section, Key, Value);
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
  if (Node == Tail_) {
    n.Len = 0;
    n.Kind = nkBlank;
    if (Sections_[n.Section].LastContent == Node) FindLastContent(n.Section);
    return;
  }
  int32_t prev = n.Prev, next = n.Next;
  Unlink(Node);
  if (prev < 0 || Nodes_[prev].Kind != nkKey) return;
  while (next >= 0 && Nodes_[next].Kind == nkContent) {
    std::string_view t = NodeText(next);
    size_t fb = FirstNonBlank(t);
    if (fb == std::string_view::npos || t[fb] != '"') break;
    int32_t after = Nodes_[next].Next;
    // The arena may move while it grows: the texts go in as copies.
    std::string joined(NodeText(prev));
    joined += "\r\n";
    joined += t;
    uint32_t off = static_cast<uint32_t>(Arena_.size());
    Arena_ += joined;
    SetArenaText(prev, off, static_cast<uint32_t>(joined.size()));
    Unlink(next);
    next = after;
  }
  FindLastContent(Nodes_[prev].Section);
}

bool TInfoTextDoc::WriteFast(const Str& Section, const Str& Key, const Str& Value, bool Encoded) {
  if (OddName(Section, Key)) return false;
  // The new key line goes straight into the arena; it is taken back when
  // the write cannot be done here.
  const size_t lineOff = Arena_.size();
  auto takeBack = [&] { Arena_.resize(lineOff); };
  if (!Value.Empty()) {
    Arena_ += Key.View();
    Arena_ += '=';
    std::string_view v = Value.View();
    if (Encoded) {
      for (size_t p = 0;;) {
        size_t e = v.find("\r\n", p);
        if (e == std::string_view::npos) {
          Arena_ += v.substr(p);
          break;
        }
        Arena_ += v.substr(p, e - p);
        Arena_ += "\r\n\"";
        p = e + 2;
      }
    } else {
      Arena_ += v;
    }
    // Every line after the first must stay a continuation line of the key.
    std::string_view line(Arena_.data() + lineOff, Arena_.size() - lineOff);
    for (size_t e = line.find("\r\n"); e != std::string_view::npos; e = line.find("\r\n", e + 2)) {
      std::string_view next = line.substr(e + 2);
      next = next.substr(0, next.find("\r\n"));
      size_t fb = FirstNonBlank(next);
      if (fb == std::string_view::npos || next[fb] != '"') {
        takeBack();
        return false;
      }
    }
  }
  const uint32_t off = static_cast<uint32_t>(lineOff);
  const uint32_t len = static_cast<uint32_t>(Arena_.size() - lineOff);
  auto keyNode = [&](int32_t Sec) {
    int32_t n = NewNode(off, len, true, nkKey, Sec);
    Nodes_[n].KeyPos = 0;
    Nodes_[n].ValuePos = Key.Length() + 1;
    return n;
  };
  int32_t s = FindSection(Section);
  if (s < 0) {
    if (Value.Empty()) return true;
    // A new section behind the last content of the text, after an empty
    // line; the empty lines that ended the text stay at its end.
    int32_t last = -1;
    for (int32_t i = static_cast<int32_t>(Sections_.size()) - 1; i >= 0 && last < 0; --i)
      last = Sections_[i].LastContent;
    if (last < 0 || NodeText(last).empty() || IsBlankChar(NodeText(last).back())) {
      takeBack();
      return false;
    }
    int32_t oldSec = Nodes_[last].Section;
    int32_t blank = NewNode(0, 0, true, nkBlank, oldSec);
    LinkAfter(blank, last);
    TSection sec;
    sec.Name = std::string(Section.View());
    sec.Findable = true;
    Sections_.push_back(std::move(sec));
    int32_t ns = static_cast<int32_t>(Sections_.size()) - 1;
    SectionIndex_.emplace(Lower(Section.View()), ns);
    int32_t key = keyNode(ns);
    const uint32_t headerOff = static_cast<uint32_t>(Arena_.size());
    Arena_ += '[';
    Arena_ += Section.View();
    Arena_ += ']';
    int32_t header =
        NewNode(headerOff, static_cast<uint32_t>(Arena_.size()) - headerOff, true, nkHeader, ns);
    Sections_[ns].Header = header;
    LinkAfter(header, blank);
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
    if (Value.Empty()) {
      RemoveKeyNode(k);
    } else if (NodeText(k) == std::string_view(Arena_.data() + off, len)) {
      // The line as it stands: nothing changes.
      takeBack();
      return true;
    } else {
      // Same name (its letters may differ in case): the index stays.
      SetArenaText(k, off, len);
      Nodes_[k].KeyPos = 0;
      Nodes_[k].ValuePos = Key.Length() + 1;
    }
    Modified_ = true;
    return true;
  }
  if (Value.Empty()) return true;
  TSection& sec = Sections_[s];
  int32_t after = sec.LastContent, before = -1;
  if (after < 0) {
    if (s == 0 && Sections_.size() > 1) {
      // Unsectioned keys of a text that has none go in front of the first
      // section, behind any empty lines.
      before = Sections_[1].Header;
    } else {
      takeBack();
      return false;
    }
  }
  int32_t node = keyNode(s);
  if (before >= 0)
    LinkBefore(node, before);
  else
    LinkAfter(node, after);
  IndexKey(node);
  Modified_ = true;
  return true;
}
