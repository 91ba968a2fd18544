#include "project/utils/UZUD_181_Utils_langscan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "project/utils/UZUD_181_Utils_infotexts.h"

namespace {

char Lo(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool SameCI(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lo(a[i]) != Lo(b[i])) return false;
  return true;
}

// The next CR LF at or behind P (npos for none).
size_t FindLineBreak(std::string_view t, size_t p) {
  while (p < t.size()) {
    const void* r = std::memchr(t.data() + p, '\r', t.size() - p);
    if (!r) break;
    const size_t i = static_cast<size_t>(static_cast<const char*>(r) - t.data());
    if (i + 1 < t.size() && t[i + 1] == '\n') return i;
    p = i + 1;
  }
  return std::string_view::npos;
}

bool IsBlank(char c) {
  return static_cast<uint8_t>(c) <= ' ';
}

// A code that stands behind "^" in a key the index can hold.
bool PlainCode(const Str& Code) {
  if (Code.Empty()) return false;
  for (unsigned char c : Code.View())
    if (c < 0x20 || c == 0x7F || c == '^' || c == '=' || c == '[' || c == ']') return false;
  return true;
}

// Names in lower case under a 64-bit hash, found by open addressing: a
// row's strings look up each of their keys, so a look-up must cost little.
class TNameTable {
public:
  explicit TNameTable(size_t Capacity) : Slots_(Capacity), Mask_(Capacity - 1) {}
  // FNV-1a of Name in lower case (written into Buf, at most 96 bytes),
  // begun with Seed; false for a longer name (no walk knows one).
  static bool Hash(std::string_view Name, uint64_t Seed, char (&Buf)[96], std::string_view& Lower,
                   uint64_t& H) {
    if (Name.size() > sizeof Buf) return false;
    H = 14695981039346656037ull ^ (Seed * 1099511628211ull);
    for (size_t i = 0; i < Name.size(); ++i) {
      Buf[i] = Lo(Name[i]);
      H = (H ^ static_cast<uint8_t>(Buf[i])) * 1099511628211ull;
    }
    Lower = std::string_view(Buf, Name.size());
    return true;
  }
  int32_t Find(uint64_t Seed, uint64_t H, std::string_view Lower) const {
    for (size_t i = H & Mask_;; i = (i + 1) & Mask_) {
      const TSlot& s = Slots_[i];
      if (s.Id < 0) return -1;
      if (s.H == H && s.Seed == Seed && s.Name == Lower) return s.Id;
    }
  }
  // The id the name has, or Id given to it.
  int32_t Add(uint64_t Seed, uint64_t H, std::string_view Lower, int32_t Id) {
    size_t i = H & Mask_;
    for (; Slots_[i].Id >= 0; i = (i + 1) & Mask_)
      if (Slots_[i].H == H && Slots_[i].Seed == Seed && Slots_[i].Name == Lower)
        return Slots_[i].Id;
    if (++Count_ * 2 > Slots_.size()) std::abort(); // the catalogue is fixed and small
    Slots_[i] = {H, Seed, Id, std::string(Lower)};
    return Id;
  }

private:
  struct TSlot {
    uint64_t H = 0, Seed = 0;
    int32_t Id = -1;
    std::string Name;
  };
  std::vector<TSlot> Slots_;
  size_t Mask_;
  size_t Count_ = 0;
};

// The keys the walks visit, in their order: GLOBAL FormTitle, then the
// groups (the same enumeration the document walk uses).
struct TCatalogue {
  struct TSection {
    bool Looks = false;    // holds font looks ("VPS_" keys)
    bool NotModel = false; // the item-table walk may touch it
  };
  TNameTable SectionIds{256}; // lower-case name -> section
  TNameTable Keys{2048};      // (section, lower-case base key) -> base
  std::vector<TSection> Sections;
  std::vector<const char*> BaseKey;         // base -> key as the walks write it
  std::vector<std::vector<int32_t>> Visits; // base -> visit numbers, ascending

  int32_t FindSection(std::string_view Name) const {
    char buf[96];
    std::string_view low;
    uint64_t h;
    return TNameTable::Hash(Name, 0, buf, low, h) ? SectionIds.Find(0, h, low) : -1;
  }
  int32_t FindKey(int32_t Section, std::string_view Key) const {
    char buf[96];
    std::string_view low;
    uint64_t h;
    return TNameTable::Hash(Key, static_cast<uint64_t>(Section) + 1, buf, low, h)
               ? Keys.Find(static_cast<uint64_t>(Section) + 1, h, low)
               : -1;
  }

  TCatalogue() {
    int32_t visit = 0;
    auto add = [&](const char* Section, const char* Key) {
      char buf[96];
      std::string_view low;
      uint64_t h;
      if (!TNameTable::Hash(Section, 0, buf, low, h)) std::abort();
      const int32_t sec = SectionIds.Add(0, h, low, static_cast<int32_t>(Sections.size()));
      if (sec == static_cast<int32_t>(Sections.size())) Sections.emplace_back();
      if (!TNameTable::Hash(Key, static_cast<uint64_t>(sec) + 1, buf, low, h)) std::abort();
      const int32_t base =
          Keys.Add(static_cast<uint64_t>(sec) + 1, h, low, static_cast<int32_t>(BaseKey.size()));
      if (base == static_cast<int32_t>(BaseKey.size())) {
        BaseKey.push_back(Key);
        Visits.emplace_back();
      }
      Visits[static_cast<size_t>(base)].push_back(visit++);
    };
    add("GLOBAL", "FormTitle");
    ForEachInfoGroupKey(itgAll, add);
    for (const TFontLookRef& l : InfoFontLooks) Mark(l.Section, true, false);
    // Sections the walk over the item tables' texts reads as well: their
    // keys come from table rows, so such a text takes the document walk.
    for (const char* s : {"PAGE_SEL1", "PAGE_SEL2", "PAGE_SEL3", "PAGE_OPT1", "PAGE_OPT2",
                          "PAGE_OPT3", "DLG_UPDATE", "FILES_GROUPS", "USER_FIELDS"})
      Mark(s, false, true);
  }
  void Mark(const char* Section, bool Looks, bool NotModel) {
    const int32_t sec = FindSection(Section);
    if (sec < 0) return;
    TSection& S = Sections[static_cast<size_t>(sec)];
    S.Looks = S.Looks || Looks;
    S.NotModel = S.NotModel || NotModel;
  }
};

const TCatalogue& Catalogue() {
  static const TCatalogue c;
  return c;
}

// The lines of one text as the document walk holds them: a key line owns
// its continuation lines; a section's lines stay together.
class TLineScan {
public:
  enum : uint8_t { nkBlank, nkKey, nkHeader };
  // Which of the three language forms of a key a walk touches.
  enum : int32_t { vNeutral = 0, vFirst = 1, vSecond = 2 };

  // False when the text has a layout the scan does not model. Langs: the
  // codes of the forms vFirst and vSecond (empty: not touched); Neutral:
  // whether the neutral form is touched.
  bool Read(std::string_view Text, bool Neutral, std::string_view First, std::string_view Second);
  bool Empty() const { return Bases_.empty(); }
  // The removal of form Form of every key found.
  void RemoveForm(int32_t Form);
  // The walk's copy of form From into form To where To has no value, then
  // From removed, for every visit of every key found, in the walks' order.
  void MoveForm(int32_t From, int32_t To, const Str* Codes);
  // The text; false when it is the text read.
  bool Write(std::string& Out) const;

private:
  struct TNode {
    uint32_t Off = 0, Len = 0;
    int32_t Prev = -1, Next = -1;
    int32_t Sec = 0;
    uint32_t ValuePos = 0;
    uint8_t Kind = nkBlank;
    bool InArena = false;
  };
  struct TSec {
    int32_t Cat = -1;
    int32_t First = -1, Last = -1, LastContent = -1;
  };
  struct TBase {
    int32_t Sec, Cat;
    int32_t Node[3];
  };

  std::string_view NodeText(int32_t n) const {
    const TNode& x = Nodes_[static_cast<size_t>(n)];
    return std::string_view((x.InArena ? Arena_.data() : Text_.data()) + x.Off, x.Len);
  }
  int32_t NewNode(uint32_t Off, uint32_t Len, uint8_t Kind, int32_t Sec, bool InArena);
  void LinkAfter(int32_t Node, int32_t After);
  void Unlink(int32_t Node);
  void FindLastContent(int32_t Sec);
  void RemoveNode(int32_t Node);
  void Value(int32_t Node, std::string& V) const;
  void Visit(TBase& B, int32_t From, int32_t To, const Str* Codes);

  std::string_view Text_;
  std::string Arena_, Value_;
  std::vector<TNode> Nodes_;
  std::vector<TSec> Secs_;
  std::vector<TBase> Bases_;
  std::vector<std::pair<int32_t, int32_t>> Order_; // (visit, base)
  int32_t Head_ = -1, Tail_ = -1;
};

int32_t TLineScan::NewNode(uint32_t Off, uint32_t Len, uint8_t Kind, int32_t Sec, bool InArena) {
  TNode n;
  n.Off = Off;
  n.Len = Len;
  n.Kind = Kind;
  n.Sec = Sec;
  n.InArena = InArena;
  Nodes_.push_back(n);
  return static_cast<int32_t>(Nodes_.size()) - 1;
}

// As the document links a node: behind After, the section's bounds and its
// last content kept.
void TLineScan::LinkAfter(int32_t Node, int32_t After) {
  TNode& n = Nodes_[static_cast<size_t>(Node)];
  n.Prev = After;
  n.Next = After >= 0 ? Nodes_[static_cast<size_t>(After)].Next : Head_;
  if (n.Prev >= 0)
    Nodes_[static_cast<size_t>(n.Prev)].Next = Node;
  else
    Head_ = Node;
  if (n.Next >= 0)
    Nodes_[static_cast<size_t>(n.Next)].Prev = Node;
  else
    Tail_ = Node;
  TSec& s = Secs_[static_cast<size_t>(n.Sec)];
  const bool atEnd = s.First < 0 || After == s.Last;
  if (s.First < 0 || n.Next == s.First) s.First = Node;
  if (atEnd) s.Last = Node;
  if (n.Kind != nkBlank && (s.LastContent < 0 || After == s.LastContent || atEnd))
    s.LastContent = Node;
}

void TLineScan::Unlink(int32_t Node) {
  TNode& n = Nodes_[static_cast<size_t>(Node)];
  TSec& s = Secs_[static_cast<size_t>(n.Sec)];
  if (s.First == Node) s.First = (s.Last == Node) ? -1 : n.Next;
  if (s.Last == Node) s.Last = (s.First == -1) ? -1 : n.Prev;
  if (n.Prev >= 0)
    Nodes_[static_cast<size_t>(n.Prev)].Next = n.Next;
  else
    Head_ = n.Next;
  if (n.Next >= 0)
    Nodes_[static_cast<size_t>(n.Next)].Prev = n.Prev;
  else
    Tail_ = n.Prev;
  n.Prev = n.Next = -1;
  if (s.LastContent == Node) FindLastContent(n.Sec);
}

void TLineScan::FindLastContent(int32_t Sec) {
  TSec& s = Secs_[static_cast<size_t>(Sec)];
  s.LastContent = -1;
  for (int32_t p = s.Last; p >= 0 && Nodes_[static_cast<size_t>(p)].Sec == Sec;
       p = Nodes_[static_cast<size_t>(p)].Prev) {
    if (Nodes_[static_cast<size_t>(p)].Kind != nkBlank) {
      s.LastContent = p;
      return;
    }
    if (p == s.First) return;
  }
}

// A removed key line goes with the line break behind it; the last line of
// the text leaves an empty line. (No line can join the key above: the scan
// takes no text with loose continuation lines.)
void TLineScan::RemoveNode(int32_t Node) {
  TNode& n = Nodes_[static_cast<size_t>(Node)];
  if (Node == Tail_) {
    n.Len = 0;
    n.Kind = nkBlank;
    if (Secs_[static_cast<size_t>(n.Sec)].LastContent == Node) FindLastContent(n.Sec);
    return;
  }
  Unlink(Node);
}

// The value as the reader gives it: continuation lines joined with their
// line breaks, each without its leading blanks and one double quote.
void TLineScan::Value(int32_t Node, std::string& V) const {
  std::string_view t = NodeText(Node).substr(Nodes_[static_cast<size_t>(Node)].ValuePos);
  size_t e = t.find("\r\n");
  V.assign(t.substr(0, e));
  while (e != std::string_view::npos) {
    const size_t p = e + 2;
    e = t.find("\r\n", p);
    std::string_view l = t.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
    size_t fb = 0;
    while (fb < l.size() && IsBlank(l[fb])) ++fb;
    l.remove_prefix(fb);
    if (!l.empty() && l[0] == '"') l.remove_prefix(1);
    V += "\r\n";
    V += l;
  }
}

bool TLineScan::Read(std::string_view Text, bool Neutral, std::string_view First,
                     std::string_view Second) {
  const TCatalogue& cat = Catalogue();
  Text_ = Text;
  Arena_.clear();
  Nodes_.clear();
  Secs_.assign(1, TSec());
  Bases_.clear();
  Head_ = Tail_ = -1;
  int32_t cur = 0, extend = -1;
  for (size_t p = 0, more = 1; more;) {
    const size_t e = FindLineBreak(Text, p);
    const bool last = e == std::string_view::npos;
    more = !last;
    const std::string_view line = Text.substr(p, last ? std::string_view::npos : e - p);
    const uint32_t off = static_cast<uint32_t>(p), len = static_cast<uint32_t>(line.size());
    p = last ? Text.size() : e + 2;
    size_t fb = 0;
    while (fb < line.size() && IsBlank(line[fb])) ++fb;
    if (fb == line.size()) {
      LinkAfter(NewNode(off, len, nkBlank, cur, false), Tail_);
      extend = -1;
    } else if (line[fb] == '"' && extend >= 0) {
      Nodes_[static_cast<size_t>(extend)].Len = off + len - Nodes_[static_cast<size_t>(extend)].Off;
    } else if (fb != 0 || line[0] == '"') {
      return false; // indented or loose lines: the document walk
    } else if (line[0] == '[') {
      const size_t q = line.find(']', 1);
      if (q == std::string_view::npos || q == 1) return false;
      const int32_t id = cat.FindSection(line.substr(1, q - 1));
      if (id < 0 || cat.Sections[static_cast<size_t>(id)].NotModel) return false;
      for (const TSec& s : Secs_)
        if (s.Cat == id) return false; // a repeated section
      TSec s;
      s.Cat = id;
      Secs_.push_back(s);
      cur = static_cast<int32_t>(Secs_.size()) - 1;
      LinkAfter(NewNode(off, len, nkHeader, cur, false), Tail_);
      extend = -1;
    } else {
      const size_t eq = line.find('=');
      if (eq == std::string_view::npos || eq == 0) return false;
      const int32_t n = NewNode(off, len, nkKey, cur, false);
      Nodes_[static_cast<size_t>(n)].ValuePos = static_cast<uint32_t>(eq + 1);
      LinkAfter(n, Tail_);
      extend = n;
      const int32_t secCat = Secs_[static_cast<size_t>(cur)].Cat;
      if (secCat < 0) continue; // keys before any section: no walk reads them
      const TCatalogue::TSection& cs = cat.Sections[static_cast<size_t>(secCat)];
      const std::string_view name = line.substr(0, eq);
      if (cs.Looks && name.size() >= 4 && SameCI(name.substr(0, 4), "VPS_")) return false;
      const size_t caret = name.find('^');
      const int32_t base = cat.FindKey(secCat, name.substr(0, caret));
      if (base < 0) continue;
      int32_t form = -1;
      if (caret == std::string_view::npos) {
        if (Neutral) form = vNeutral;
      } else {
        const std::string_view code = name.substr(caret + 1);
        if (!First.empty() && SameCI(code, First))
          form = vFirst;
        else if (!Second.empty() && SameCI(code, Second))
          form = vSecond;
      }
      if (form < 0) continue;
      TBase* b = nullptr;
      for (TBase& x : Bases_)
        if (x.Sec == cur && x.Cat == base) b = &x;
      if (!b) {
        Bases_.push_back({cur, base, {-1, -1, -1}});
        b = &Bases_.back();
      }
      if (b->Node[form] >= 0) return false; // a repeated key
      b->Node[form] = n;
    }
  }
  // The keys in the order of their first visit.
  std::sort(Bases_.begin(), Bases_.end(), [&](const TBase& a, const TBase& b) {
    return cat.Visits[static_cast<size_t>(a.Cat)][0] < cat.Visits[static_cast<size_t>(b.Cat)][0];
  });
  return true;
}

void TLineScan::RemoveForm(int32_t Form) {
  // The first visit removes the key; the later ones find nothing.
  for (TBase& b : Bases_)
    if (b.Node[Form] >= 0) {
      RemoveNode(b.Node[Form]);
      b.Node[Form] = -1;
    }
}

// One visit: the value of form From written to form To unless To has a
// value (an empty value removes To's line; a line as it stands is kept),
// then From removed.
void TLineScan::Visit(TBase& B, int32_t From, int32_t To, const Str* Codes) {
  if (B.Node[To] >= 0) {
    Value(B.Node[To], Value_);
    if (!Value_.empty()) {
      if (B.Node[From] >= 0) {
        RemoveNode(B.Node[From]);
        B.Node[From] = -1;
      }
      return;
    }
  }
  Value_.clear();
  if (B.Node[From] >= 0) Value(B.Node[From], Value_);
  if (Value_.empty()) {
    if (B.Node[To] >= 0) {
      RemoveNode(B.Node[To]);
      B.Node[To] = -1;
    }
  } else {
    const size_t off = Arena_.size();
    Arena_ += Catalogue().BaseKey[static_cast<size_t>(B.Cat)];
    if (To != vNeutral) {
      Arena_ += '^';
      Arena_ += Codes[To].View();
    }
    const uint32_t valuePos = static_cast<uint32_t>(Arena_.size() - off + 1);
    Arena_ += '=';
    std::string_view v = Value_;
    for (size_t p = 0;;) {
      const size_t e = v.find("\r\n", p);
      if (e == std::string_view::npos) {
        Arena_ += v.substr(p);
        break;
      }
      Arena_ += v.substr(p, e - p);
      Arena_ += "\r\n\"";
      p = e + 2;
    }
    const uint32_t len = static_cast<uint32_t>(Arena_.size() - off);
    if (B.Node[To] >= 0) {
      if (NodeText(B.Node[To]) == std::string_view(Arena_.data() + off, len)) {
        Arena_.resize(off);
      } else {
        TNode& n = Nodes_[static_cast<size_t>(B.Node[To])];
        n.Off = static_cast<uint32_t>(off);
        n.Len = len;
        n.InArena = true;
        n.ValuePos = valuePos;
      }
    } else {
      const int32_t n = NewNode(static_cast<uint32_t>(off), len, nkKey, B.Sec, true);
      Nodes_[static_cast<size_t>(n)].ValuePos = valuePos;
      LinkAfter(n, Secs_[static_cast<size_t>(B.Sec)].LastContent);
      B.Node[To] = n;
    }
  }
  if (B.Node[From] >= 0) {
    RemoveNode(B.Node[From]);
    B.Node[From] = -1;
  }
}

void TLineScan::MoveForm(int32_t From, int32_t To, const Str* Codes) {
  const TCatalogue& cat = Catalogue();
  Order_.clear();
  for (size_t i = 0; i < Bases_.size(); ++i)
    for (int32_t v : cat.Visits[static_cast<size_t>(Bases_[i].Cat)])
      Order_.emplace_back(v, static_cast<int32_t>(i));
  std::sort(Order_.begin(), Order_.end());
  for (const auto& [visit, base] : Order_)
    Visit(Bases_[static_cast<size_t>(base)], From, To, Codes);
}

bool TLineScan::Write(std::string& Out) const {
  Out.clear();
  for (int32_t p = Head_; p >= 0; p = Nodes_[static_cast<size_t>(p)].Next) {
    if (p != Head_) Out += "\r\n";
    Out += NodeText(p);
  }
  return Out != Text_;
}

TLineScan& Scanner() {
  static thread_local TLineScan s;
  return s;
}

} // namespace

TLangScanResult ScanRemoveLanguage(std::string_view Text, const Str& Code, std::string& Out) {
  if (!PlainCode(Code)) return lsNotHandled;
  TLineScan& s = Scanner();
  if (!s.Read(Text, false, Code.View(), std::string_view())) return lsNotHandled;
  if (s.Empty()) return lsUnchanged;
  s.RemoveForm(TLineScan::vFirst);
  return s.Write(Out) ? lsChanged : lsUnchanged;
}

TLangScanResult ScanSwapMainLanguage(std::string_view Text, const Str& OldCode, const Str& NewCode,
                                     std::string& Out) {
  if (!PlainCode(OldCode) || !PlainCode(NewCode) || SameCI(OldCode.View(), NewCode.View()))
    return lsNotHandled;
  TLineScan& s = Scanner();
  if (!s.Read(Text, true, OldCode.View(), NewCode.View())) return lsNotHandled;
  if (s.Empty()) return lsUnchanged;
  const Str codes[3] = {Str(), OldCode, NewCode};
  // The neutral texts become the old default's, then the new default's
  // texts become the neutral ones.
  s.MoveForm(TLineScan::vNeutral, TLineScan::vFirst, codes);
  s.MoveForm(TLineScan::vSecond, TLineScan::vNeutral, codes);
  return s.Write(Out) ? lsChanged : lsUnchanged;
}
