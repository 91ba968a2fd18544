#include "uninstaller/UnLog.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

#include "sys/FilesUt.h"

using sv = std::string_view;

namespace {

const char* const StateNames[LogStateCount] = {
    "ADDED",
    "UPDATED",
    "SKIPPED",
    "CORRUPTED",
    "OLD",
    "UNINSTALL",
    "UNINSTALLREG",
    "FOLDERS",
    "PENDING_REBOOT",
    "REG_SHAREDDLL",
    "REG_SHAREDMIXED",
    "REG_SERVER",
    "REG_SERVER_UPDATE",
    "REG_SHAREDDLL_ADJ",
    "UNINSTALLEXEC",
    "DISCARDED",
    "DISCARDED_FOLDERS",
    "VARIABLES",
    "BACKUP",
};

const Str CrLf("\r\n");

char FoldAscii(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C;
}

bool IsBlankByte(char C) {
  return C == ' ' || C == '\t';
}

// Outer quotes of a one-line value.
void Unquote(Str& Value) {
  sv v = Value.View();
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"' && v.find('\r') == sv::npos &&
      v.find('\n') == sv::npos)
    Value = Str(v.substr(1, v.size() - 2));
}

// A one-line value is quoted when reading would change it: outer quotes,
// or blanks at either end that an editor may take away.
Str QuoteIfNeeded(const Str& Value) {
  sv v = Value.View();
  if (v.empty() || v.find('\r') != sv::npos || v.find('\n') != sv::npos) return Value;
  bool quote = (v.size() >= 2 && v.front() == '"' && v.back() == '"') || IsBlankByte(v.front()) ||
               IsBlankByte(v.back());
  return quote ? "\"" + Value + "\"" : Value;
}

void AppendFoldedPath(std::string& Out, sv Path) {
  Str clean;
  const bool marked = Path.find('\x1E') != sv::npos;
  if (marked) StripBitnessMarks(Str(Path), clean);
  sv c = marked ? clean.View() : Path;
  if (!c.empty() && (c.back() == '\\' || c.back() == '/')) c.remove_suffix(1);
  for (char ch : c) Out += (ch == '/' ? '\\' : FoldAscii(ch));
}

void AppendFoldedText(std::string& Out, sv Text) {
  for (char ch : Text) Out += FoldAscii(ch);
}

// Fields joined without ambiguity: each behind its length.
void AppendField(std::string& Key, const std::string& Field) {
  Key += std::to_string(Field.size());
  Key += ':';
  Key += Field;
}

bool SameFolded(sv A, sv B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (FoldAscii(A[i]) != FoldAscii(B[i])) return false;
  return true;
}

} // namespace

std::vector<std::string_view> SplitGroups(std::string_view List) {
  std::vector<sv> out;
  size_t from = 0;
  while (from < List.size()) {
    size_t semi = List.find(';', from);
    if (semi == sv::npos) semi = List.size();
    if (semi > from) out.push_back(List.substr(from, semi - from));
    from = semi + 1;
  }
  return out;
}

const TIniSyntax LogTextSyntax = IniSyntaxQuoted;
const TIniSyntax LogItemSyntax = IniSyntaxPacked04;
const TIniSyntax IniFileSyntax = IniSyntaxPlain;
const TIniSyntax WininitSyntax = IniSyntaxNoKeys;

Str LogSectionName(int32_t Index) {
  if (Index < 0 || Index >= LogStateCount) return Str();
  return Str(StateNames[Index]);
}

// ---- Values ----

void GetLogValue(const Str& Text, const Str& Section, const Str& Key, Str& Value) {
  GetIniValue(Text, Section, Key, &LogTextSyntax, 0, 0, Value);
  Unquote(Value);
}

int32_t GetLogInt(const Str& Text, const Str& Section, const Str& Key, int32_t Default) {
  Str v;
  GetLogValue(Text, Section, Key, v);
  return static_cast<int32_t>(ParseItemInt(v, static_cast<uint32_t>(Default)));
}

void SetLogValue(Str& Text, const Str& Section, const Str& Key, const Str& Value) {
  SetIniValue(Text, Section, Key, QuoteIfNeeded(Value), &LogTextSyntax, ifMultiLineValue, 0);
}

// ---- Items ----

uint32_t ParseItemInt(const Str& Text, uint32_t Default) {
  sv t = Text.View();
  while (!t.empty() && IsBlankByte(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlankByte(t.back())) t.remove_suffix(1);
  if (t.empty()) return Default;
  bool hex = false;
  if (t[0] == '$') {
    hex = true;
    t.remove_prefix(1);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    hex = true;
    t.remove_prefix(2);
  }
  if (hex) {
    if (t.empty() || t.size() > 8) return Default;
    uint32_t v = 0;
    for (char c : t) {
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return Default;
      v = v << 4 | static_cast<uint32_t>(d);
    }
    return v;
  }
  bool negative = false;
  if (t[0] == '-' || t[0] == '+') {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t.size() > 10) return Default;
  int64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return Default;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  // Both readings of 32 bits are accepted: 4294967295 and -1 are one word.
  if (v < INT32_MIN || v > UINT32_MAX) return Default;
  return static_cast<uint32_t>(v);
}

void GetItemField(const Str& Record, const Str& Key, Str& Value) {
  GetIniValue(Record, Str(), Key, &LogItemSyntax, 0, 0, Value);
  Unquote(Value);
}

void SetItemField(Str& Record, const Str& Key, const Str& Value) {
  SetIniValue(Record, Str(), Key, QuoteIfNeeded(Value), &LogItemSyntax, 0, 0);
}

namespace {

const char* const ItemKeys[11] = {"Name", "Key",     "Sec",      "Groups", "InstMode", "3264",
                                  "Args", "WorkDir", "ExecMode", "RWOP",   "RWV"};

sv UnquotedView(sv V) {
  if (V.size() >= 2 && V.front() == '"' && V.back() == '"' && V.find('\r') == sv::npos &&
      V.find('\n') == sv::npos)
    return V.substr(1, V.size() - 2);
  return V;
}

// One walk over the 0x04-separated pairs of a record: Visit(k, value) for
// the first occurrence of each key of ItemKeys, the value without its
// outer quotes; a section line ends the item's fields.
template <class TVisit> void VisitItemFields(sv R, TVisit&& Visit) {
  bool seen[11] = {};
  size_t from = 0;
  while (from <= R.size()) {
    size_t end = R.find('\x04', from);
    if (end == sv::npos) end = R.size();
    sv line = R.substr(from, end - from);
    while (!line.empty() && IsBlankByte(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() == '[') break;
    size_t eq = line.find('=');
    if (eq != sv::npos && eq > 0) {
      sv key = line.substr(0, eq);
      for (int k = 0; k < 11; ++k) {
        if (seen[k] || !SameFolded(key, ItemKeys[k])) continue;
        seen[k] = true;
        Visit(k, UnquotedView(line.substr(eq + 1)));
        break;
      }
    }
    if (end == R.size()) break;
    from = end + 1;
  }
}

} // namespace

void ParseLogItem(const Str& Record, LogItem& Item) {
  Item = LogItem();
  Item.Record = Record;
  // The first occurrence of a key counts, as for GetItemField.
  VisitItemFields(Record.View(), [&Item](int K, sv V) {
    switch (K) {
    case 0: Item.Name = Str(V); break;
    case 1: Item.Key = Str(V); break;
    case 2: Item.Sec = Str(V); break;
    case 3: Item.Groups = Str(V); break;
    case 4: Item.InstMode = ParseItemInt(Str(V), 3); break;
    case 5: Item.View = static_cast<int32_t>(ParseItemInt(Str(V), 0)); break;
    case 6: Item.Args = Str(V); break;
    case 7: Item.WorkDir = Str(V); break;
    case 8: Item.ExecMode = static_cast<int32_t>(ParseItemInt(Str(V), 0)); break;
    case 9: Item.Rwop = Str(V); break;
    case 10: Item.Rwv = Str(V); break;
    }
  });
}

void StripBitnessMarks(const Str& Path, Str& Result, int32_t* View) {
  sv p = Path.View();
  if (p.find('\x1E') == sv::npos) {
    Result = Path;
    return;
  }
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '\x1E' && p.size() - i >= 3) {
      sv mark = p.substr(i + 1, 2);
      if (mark == "32" || mark == "64") {
        if (View) *View = mark == "32" ? 1 : 2;
        i += 2;
        continue;
      }
    }
    out += p[i];
  }
  Result = Str(sv(out));
}

namespace {

// The key of LogItemKey as the hash tables of the lists hold it, read
// from the record's fields in place.
std::string ItemKey(const Str& Record, TLogListKind Kind) {
  sv name, key, sec;
  VisitItemFields(Record.View(), [&](int K, sv V) {
    if (K == 0) name = V;
    if (K == 1) key = V;
    if (K == 2) sec = V;
  });
  std::string out, field;
  switch (Kind) {
  case lkFiles:
  case lkLinks:
    AppendFoldedPath(field, name);
    AppendField(out, field);
    break;
  case lkRegistry:
    AppendFoldedPath(field, key);
    AppendField(out, field);
    field.clear();
    AppendFoldedText(field, name);
    AppendField(out, field);
    break;
  case lkIniEntries:
    AppendFoldedPath(field, name);
    AppendField(out, field);
    field.clear();
    AppendFoldedText(field, key);
    AppendField(out, field);
    field.clear();
    AppendFoldedText(field, sec);
    AppendField(out, field);
    break;
  case lkFolders:
  case lkExec:
    AppendFoldedPath(field, name.empty() ? Record.View() : name);
    AppendField(out, field);
    break;
  case lkKeys: {
    Str clean;
    int32_t view = 0;
    StripBitnessMarks(Str(name.empty() ? Record.View() : name), clean, &view);
    AppendFoldedPath(field, clean.View());
    AppendField(out, field);
    out += static_cast<char>('0' + view);
    break;
  }
  }
  return out;
}

} // namespace

Str LogItemKey(const Str& Record, TLogListKind Kind) {
  return Str(sv(ItemKey(Record, Kind)));
}

bool CompareLogItems(const Str& A, const Str& B, TLogListKind Kind) {
  return ItemKey(A, Kind) == ItemKey(B, Kind);
}

// ---- Lists ----

void SplitItemList(const Str& Text, TItemList& Items) {
  Items.clear();
  sv t = Text.View();
  if (t.empty()) return;
  size_t from = 0;
  for (;;) {
    size_t at = t.find("\r\n", from);
    if (at == sv::npos) {
      Items.emplace_back(t.substr(from));
      return;
    }
    Items.emplace_back(t.substr(from, at - from));
    from = at + 2;
  }
}

void JoinItemList(const TItemList& Items, Str& Text) {
  Str out;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i) out += CrLf;
    out += Items[i];
  }
  // A list of one empty item would read back as no item at all.
  Text = out;
}

bool SubtractItemLists(const TItemList& All, const TItemList& Selected, TLogListKind Kind,
                       TItemList& Remaining, TItemStep Step, void* User) {
  std::unordered_set<std::string> taken;
  for (const Str& s : Selected) taken.insert(ItemKey(s, Kind));
  TItemList out;
  bool complete = true;
  for (const Str& a : All) {
    if (Step && !Step(User)) {
      complete = false;
      break;
    }
    if (!taken.count(ItemKey(a, Kind))) out.push_back(a);
  }
  Remaining.swap(out);
  return complete;
}

int32_t FindListItem(const TItemList& List, const Str& Record, TLogListKind Kind) {
  const std::string key = ItemKey(Record, Kind);
  for (size_t i = 0; i < List.size(); ++i)
    if (ItemKey(List[i], Kind) == key) return static_cast<int32_t>(i);
  return -1;
}

void AddListItem(TItemList& List, const Str& Record, TLogListKind Kind) {
  if (FindListItem(List, Record, Kind) < 0) List.push_back(Record);
}

void RemoveDuplicateItems(TItemList& List, TLogListKind Kind) {
  std::unordered_set<std::string> seen;
  TItemList out;
  for (const Str& s : List)
    if (seen.insert(ItemKey(s, Kind)).second) out.push_back(s);
  List.swap(out);
}

namespace {

uint64_t KeyHash(const std::string& Key) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (char c : Key) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
  return h ^ (h >> 29);
}

} // namespace

void TItemPool::Assign(const TItemList& Items, TLogListKind Kind) {
  Kind_ = Kind;
  Items_ = Items;
  Left_ = Items_.size();
  Taken_.assign(Items_.size(), false);
  Next_.assign(Items_.size(), -1);
  size_t capacity = 16;
  while (capacity < Items_.size() * 2) capacity *= 2;
  Slots_.assign(capacity, TSlot());
  // From the last item to the first, so that each chain runs in list order.
  for (size_t i = Items_.size(); i-- > 0;) {
    const uint64_t h = KeyHash(ItemKey(Items_[i], Kind_));
    for (size_t s = h & (capacity - 1);; s = (s + 1) & (capacity - 1)) {
      TSlot& slot = Slots_[s];
      if (slot.Head >= 0 && slot.Hash != h) continue;
      Next_[i] = slot.Head;
      slot = {h, static_cast<int32_t>(i), static_cast<int32_t>(i)};
      break;
    }
  }
}

bool TItemPool::TakeOut(const Str& Record) {
  if (Left_ == 0) return false;
  const std::string key = ItemKey(Record, Kind_);
  const uint64_t h = KeyHash(key);
  const size_t mask = Slots_.size() - 1;
  for (size_t s = h & mask; Slots_[s].Head >= 0; s = (s + 1) & mask) {
    TSlot& slot = Slots_[s];
    if (slot.Hash != h) continue;
    // Keys of one hash are one key but for a rare clash of two texts.
    for (int32_t i = slot.First; i >= 0; i = Next_[static_cast<size_t>(i)]) {
      if (Taken_[static_cast<size_t>(i)] || ItemKey(Items_[static_cast<size_t>(i)], Kind_) != key)
        continue;
      Taken_[static_cast<size_t>(i)] = true;
      --Left_;
      while (slot.First >= 0 && Taken_[static_cast<size_t>(slot.First)])
        slot.First = Next_[static_cast<size_t>(slot.First)];
      return true;
    }
    return false;
  }
  return false;
}

TItemList TItemPool::Items() const {
  TItemList out;
  out.reserve(Left_);
  for (size_t i = 0; i < Items_.size(); ++i)
    if (!Taken_[i]) out.push_back(Items_[i]);
  return out;
}

TItemAppender::TItemAppender(TItemList& List, TLogListKind Kind) : List_(List), Kind_(Kind) {
  Keys_.reserve(List_.size());
  for (const Str& r : List_) Keys_.insert(ItemKey(r, Kind_));
}

bool TItemAppender::Has(const Str& Record) const {
  return Keys_.count(ItemKey(Record, Kind_)) > 0;
}

bool TItemAppender::Add(const Str& Record) {
  if (!Keys_.insert(ItemKey(Record, Kind_)).second) return false;
  List_.push_back(Record);
  return true;
}

// ---- Execution lists of file items ----

namespace {

// Lines of the log text as the INI reader walks them: CR LF ends a line,
// and bytes up to the blank are skipped in front of its first character.
struct TLogLines {
  sv T;
  size_t End(size_t P) const {
    size_t e = T.find("\r\n", P);
    return e == sv::npos ? T.size() : e;
  }
  size_t Next(size_t E) const { return E < T.size() ? E + 2 : T.size(); }
  size_t FirstNonBlank(size_t P, size_t E) const {
    while (P < E && static_cast<uint8_t>(T[P]) <= ' ') ++P;
    return P;
  }
};

uint64_t HashStep(uint64_t H, char C) {
  return (H ^ static_cast<uint8_t>(FoldAscii(C))) * 0x100000001B3ull;
}
constexpr uint64_t HashStart = 0xCBF29CE484222325ull;
uint64_t HashWithLength(uint64_t H, size_t N) {
  return (H ^ (static_cast<uint64_t>(N) * 0x9E3779B97F4A7C15ull)) * 0x100000001B3ull;
}

} // namespace

void FindItemExecLists(const Str& LogText, const std::vector<Str>& Names,
                       std::vector<TItemExecLists>& Lists) {
  Lists.assign(Names.size(), TItemExecLists());
  if (Names.empty()) return;
  const sv prefix = LogSecExecPrefix().View();
  uint64_t prefixHash = HashStart;
  for (char c : prefix) prefixHash = HashStep(prefixHash, c);
  // The distinct names (letter case folded) in one flat table, each with
  // the chain of the items that ask for it: the table is looked up once per
  // item and once per ']' of a section header, so it stays compact.
  struct TSlot {
    uint64_t Hash = 0;
    int32_t First = -1; // the first item of that name; -1: free
    int32_t Last = -1;
    size_t Body = sv::npos; // where the first section of that name begins
  };
  size_t capacity = 16;
  while (capacity < Names.size() * 2) capacity *= 2;
  const size_t mask = capacity - 1;
  std::vector<TSlot> slots(capacity);
  std::vector<int32_t> nextAsker(Names.size(), -1);
  for (size_t i = 0; i < Names.size(); ++i) {
    sv name = Names[i].View();
    uint64_t h = prefixHash;
    for (char c : name) h = HashStep(h, c);
    h = HashWithLength(h, prefix.size() + name.size());
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      TSlot& slot = slots[s];
      if (slot.First < 0) {
        slot = {h, static_cast<int32_t>(i), static_cast<int32_t>(i), sv::npos};
        break;
      }
      if (slot.Hash == h && SameFolded(Names[static_cast<size_t>(slot.First)].View(), name)) {
        nextAsker[static_cast<size_t>(slot.Last)] = static_cast<int32_t>(i);
        slot.Last = static_cast<int32_t>(i);
        break;
      }
    }
  }
  // One walk: every header line, and in it every ']' that may close a
  // wanted name (the reader takes "[name]" followed by anything).
  TLogLines L{LogText.View()};
  const sv t = L.T;
  std::vector<size_t> headers; // starts of the lines that open a section
  for (size_t p = 0; p < t.size();) {
    size_t e = L.End(p), fb = L.FirstNonBlank(p, e);
    if (fb < e && t[fb] == '[') {
      headers.push_back(p);
      sv section = t.substr(fb + 1, e - fb - 1);
      if (section.size() > prefix.size() && SameFolded(section.substr(0, prefix.size()), prefix)) {
        uint64_t h = prefixHash;
        for (size_t q = prefix.size(); q < section.size(); ++q) {
          if (section[q] == ']') {
            const uint64_t key = HashWithLength(h, q);
            const sv name = section.substr(prefix.size(), q - prefix.size());
            for (size_t s = key & mask; slots[s].First >= 0; s = (s + 1) & mask) {
              TSlot& slot = slots[s];
              if (slot.Hash == key && slot.Body == sv::npos &&
                  SameFolded(Names[static_cast<size_t>(slot.First)].View(), name))
                slot.Body = L.Next(e);
            }
          }
          h = HashStep(h, section[q]);
        }
      }
    }
    p = L.Next(e);
  }
  for (const TSlot& slot : slots) {
    if (slot.First < 0 || slot.Body == sv::npos) continue;
    auto next = std::lower_bound(headers.begin(), headers.end(), slot.Body);
    size_t end = next == headers.end() ? t.size() : *next;
    // The section's lines alone: the reader finds the same values in them.
    Str body(t.substr(slot.Body, end - slot.Body));
    TItemExecLists lists;
    GetLogValue(body, Str(), LogKeyExecBefore(), lists.Before);
    GetLogValue(body, Str(), LogKeyExecAfter(), lists.After);
    for (int32_t i = slot.First; i >= 0; i = nextAsker[static_cast<size_t>(i)])
      Lists[static_cast<size_t>(i)] = lists;
  }
}

void DropRemovedAliases(Str& LogText, const TItemList (&Removed)[4]) {
  TIniLocation loc;
  if (!LocateIniEntry(LogText, LogSecAliases(), Str(), &LogTextSyntax, 0, 0, loc)) return;
  TLogLines L{LogText.View()};
  const sv t = L.T;
  // The entries: each line with a key and the continuation lines behind it.
  struct TEntry {
    size_t Start, End;
    Str Record;
    bool Gone = false;
  };
  std::vector<TEntry> entries;
  const size_t end = static_cast<size_t>(loc.BodyStart) + static_cast<size_t>(loc.BodyLength);
  for (size_t p = static_cast<size_t>(loc.BodyStart); p < end;) {
    size_t e = L.End(p), fb = L.FirstNonBlank(p, e), next = L.Next(e);
    size_t eq = fb < e ? t.substr(fb, e - fb).find('=') : sv::npos;
    if (eq == sv::npos || eq == 0 || t[fb] == '"') {
      p = next;
      continue;
    }
    size_t q = next;
    while (q < end) {
      size_t e2 = L.End(q), fb2 = L.FirstNonBlank(q, e2);
      if (fb2 >= e2 || t[fb2] != '"') break;
      q = L.Next(e2);
    }
    Str record;
    GetLogValue(Str(t.substr(p, q - p)), Str(), Str(t.substr(fb, eq)), record);
    entries.push_back({p, q, record, false});
    p = q;
  }
  if (entries.empty()) return;
  // The aliases are few and the removed items many: the removed items are
  // looked up among the aliases.
  bool dropped = false;
  for (int k = 0; k < 4; ++k) {
    if (Removed[k].empty()) continue;
    const TLogListKind kind = static_cast<TLogListKind>(k);
    std::unordered_map<std::string, std::vector<size_t>> byKey;
    for (size_t i = 0; i < entries.size(); ++i)
      byKey[ItemKey(entries[i].Record, kind)].push_back(i);
    for (const Str& r : Removed[k]) {
      auto it = byKey.find(ItemKey(r, kind));
      if (it == byKey.end()) continue;
      for (size_t i : it->second) entries[i].Gone = dropped = true;
      byKey.erase(it);
    }
  }
  if (!dropped) return;
  std::string out;
  out.reserve(t.size());
  size_t copied = 0;
  for (const TEntry& en : entries) {
    if (!en.Gone) continue;
    out.append(t.substr(copied, en.Start - copied));
    copied = en.End;
  }
  out.append(t.substr(copied));
  LogText = Str(sv(out));
}

// ---- Groups ----

bool GroupListHas(const Str& List, const Str& Group) {
  for (sv g : SplitGroups(List.View()))
    if (SameFolded(g, Group.View())) return true;
  return false;
}

void AddGroupToList(Str& List, const Str& Group) {
  if (Group.Empty() || GroupListHas(List, Group)) return;
  if (!List.Empty()) List += ';';
  List += Group;
}

void IntersectGroupLists(const Str& List, const Str& Other, Str& Result) {
  Str out;
  for (sv g : SplitGroups(List.View()))
    if (GroupListHas(Other, Str(g))) AddGroupToList(out, Str(g));
  Result = out;
}

void SplitByGroups(TItemList& Selected, TItemList& All, const Str& Filter, bool SelectedAll,
                   Str& StayingGroups) {
  TItemList selected, all;
  for (const Str& record : Selected) {
    Str groups;
    GetItemField(record, "Groups", groups);
    std::vector<sv> list = SplitGroups(groups.View());
    Str outside;
    for (sv g : list)
      if (!GroupListHas(Filter, Str(g))) AddGroupToList(outside, Str(g));
    if (!list.empty() && outside.Empty()) {
      selected.push_back(record);
      all.push_back(record);
      continue;
    }
    Str kept = record;
    if (SelectedAll) {
      SetItemField(kept, "Groups", outside);
      groups = outside;
    }
    all.push_back(kept);
    for (sv g : SplitGroups(groups.View())) AddGroupToList(StayingGroups, Str(g));
  }
  Selected.swap(selected);
  if (SelectedAll) All.swap(all);
}

void GroupChoiceList(const Str& CustomGroups, const Str& SwitchGroups, const Str& Installed,
                     Str& Choice) {
  IntersectGroupLists(SwitchGroups.Empty() ? CustomGroups : SwitchGroups, Installed, Choice);
}

// ---- Value operations ----

int32_t RwopKind(const Str& Op) {
  if (Op == "[;]+") return rwopAdd;
  if (Op == "[;]-") return rwopRemove;
  return rwopNone;
}

void ApplyRwop(const Str& Value, int32_t Op, const Str& Operand, Str& Result) {
  if (Op == rwopNone) {
    Result = Value;
    return;
  }
  std::vector<sv> items;
  sv v = Value.View();
  if (!v.empty()) {
    size_t from = 0;
    for (;;) {
      size_t semi = v.find(';', from);
      items.push_back(v.substr(from, semi == sv::npos ? sv::npos : semi - from));
      if (semi == sv::npos) break;
      from = semi + 1;
    }
  }
  std::vector<sv> operand = SplitGroups(Operand.View());
  std::vector<sv> out;
  if (Op == rwopAdd) {
    out = items;
    for (sv o : operand) {
      bool there = false;
      for (sv i : out) there = there || SameFolded(i, o);
      if (!there) out.push_back(o);
    }
  } else {
    for (sv i : items) {
      bool named = false;
      for (sv o : operand) named = named || SameFolded(i, o);
      if (!named) out.push_back(i);
    }
  }
  std::string r;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i) r += ';';
    r += out[i];
  }
  Result = Str(sv(r));
}

bool ApplyIniItem(Str& Text, const LogItem& Item) {
  if (Item.Sec.Empty() || Item.Key.Empty()) return false;
  Str before = Text;
  int32_t op = RwopKind(Item.Rwop);
  TIniLocation loc;
  int32_t count = 0;
  while (LocateIniEntry(Text, Item.Sec, Item.Key, &IniFileSyntax, 0, count, loc)) ++count;
  if (count > 0) {
    bool every = Item.InstMode & imIniEveryOccurrence;
    if (op != rwopNone) {
      for (int32_t i = 0; i < (every ? count : 1); ++i) {
        Str old, now;
        GetIniValue(Text, Item.Sec, Item.Key, &IniFileSyntax, 0, i, old);
        ApplyRwop(old, op, Item.Rwv, now);
        if (now.Empty()) {
          // An emptied list keeps its key; SetIniValue would delete it.
          TIniLocation at;
          if (LocateIniEntry(Text, Item.Sec, Item.Key, &IniFileSyntax, 0, i, at))
            ReplaceStrRange(Text, Str(), at.ValueStart, at.ValueLength);
        } else {
          SetIniValue(Text, Item.Sec, Item.Key, now, &IniFileSyntax, 0, i);
        }
      }
    } else if (!Item.Rwv.Empty()) {
      for (int32_t i = 0; i < (every ? count : 1); ++i)
        SetIniValue(Text, Item.Sec, Item.Key, Item.Rwv, &IniFileSyntax, 0, i);
    } else {
      for (int32_t i = 0; i < (every ? count : 1); ++i)
        SetIniValue(Text, Item.Sec, Item.Key, Str(), &IniFileSyntax, 0, 0);
    }
  }
  if (op == rwopNone && Item.Rwv.Empty()) {
    Str body;
    TIniLocation sec;
    if (LocateIniEntry(Text, Item.Sec, Str(), &IniFileSyntax, 0, 0, sec)) {
      GetIniValue(Text, Item.Sec, Str(), &IniFileSyntax, 0, 0, body);
      TrimBlanks(body);
      bool empty = true;
      for (char c : body.View()) empty = empty && (c == '\r' || c == '\n' || IsBlankByte(c));
      if (empty) {
        SetIniValue(Text, Item.Sec, Str(), Str(), &IniFileSyntax, 0, 0);
        // The last section goes with the empty line a writer put before it.
        sv t = Text.View();
        if (sec.SectionStart == Text.Length() && t.size() >= 4 &&
            t.substr(t.size() - 4) == "\r\n\r\n")
          SetStrLength(Text, Text.Length() - 2);
      }
    }
  }
  return !(Text == before);
}

// ---- Header ----

void NormalizeLogText(Str& Text) {
  ReplaceAllText(Text, "\r\nRegisters=", "\r\nRegistry=", 1);
  int32_t sig = GetLogInt(Text, Str(), "Signature", 0);
  int32_t major = (sig >> 8) & 0xFF;
  if (sig <= 0 || major < 2) ReplaceAllText(Text, "\xF7\xF7", "\x04", 1);
}

void ReadLogHeader(const Str& Text, const Str& StartMenuFolder, TLogHeader& H) {
  H = TLogHeader();
  GetLogValue(Text, Str(), "Path", H.Path);
  GetLogValue(Text, Str(), "Start", H.Start);
  if (!H.Start.Empty() && !IsAbsolutePath(H.Start, 0) && !StartMenuFolder.Empty()) {
    Str full;
    CombinePath(StartMenuFolder, H.Start, 0, full);
    H.Start = full;
  }
  H.Signature = GetLogInt(Text, Str(), "Signature", 0);
  H.Minor = H.Signature & 0xFF;
  H.Major = (H.Signature >> 8) & 0xFF;
  H.Build = static_cast<int32_t>(static_cast<uint32_t>(H.Signature) >> 16);
  H.InstallWord = static_cast<uint32_t>(GetLogInt(Text, Str(), "InstallWord", 0));
  GetLogValue(Text, Str(), "Groups", H.Groups);
  GetLogValue(Text, Str(), "UninstallKey", H.UninstallKey);
  H.LegacyLog = H.Signature <= 0;
}

// ---- List file ----

void GetBackupEntry(const Str& ListText, const Str& LogPath, Str& BackupPath) {
  if (LogPath.Empty()) {
    BackupPath = Str();
    return;
  }
  GetLogValue(ListText, LogSectionName(lsBackup), LogPath, BackupPath);
}

void SetBackupEntry(Str& ListText, const Str& LogPath, const Str& BackupPath) {
  if (LogPath.Empty()) return;
  SetLogValue(ListText, LogSectionName(lsBackup), LogPath, BackupPath);
}

bool BackupClaimedByOther(const Str& ListText, const Str& LogPath, const Str& BackupPath) {
  Str name;
  GetFileNamePart(BackupPath, name);
  if (name.Empty()) return false;
  // This log's entry is the one the reader finds: the first line of the
  // first "BACKUP" section that begins with the log path and "=". Every
  // other line of every "BACKUP" section is another log's; a key may hold
  // "=" too, but the copy's file name is the last element of the line.
  TLogLines L{ListText.View()};
  const sv t = L.T, backupHeader = "backup]", logPath = LogPath.View();
  int32_t backupSections = 0;
  bool inBackup = false, ownSeen = false;
  for (size_t p = 0; p < t.size(); p = L.Next(L.End(p))) {
    size_t e = L.End(p), fb = L.FirstNonBlank(p, e);
    if (fb >= e) continue;
    sv line = t.substr(fb, e - fb);
    if (line[0] == '[') {
      inBackup = line.size() > backupHeader.size() &&
                 SameFolded(line.substr(1, backupHeader.size()), backupHeader);
      backupSections += inBackup;
      continue;
    }
    if (!inBackup || line.find('=') == sv::npos) continue;
    if (!ownSeen && backupSections == 1 && line.size() > logPath.size() &&
        line[logPath.size()] == '=' && SameFolded(line.substr(0, logPath.size()), logPath)) {
      ownSeen = true;
      continue;
    }
    while (!line.empty() && (line.back() == '"' || static_cast<uint8_t>(line.back()) <= ' '))
      line.remove_suffix(1);
    Str other;
    GetFileNamePart(Str(line), other);
    if (SameFolded(other.View(), name.View())) return true;
  }
  return false;
}

void TickFileName(uint32_t Tick, const Str& Ext, Str& Name) {
  static const char Hex[] = "0123456789ABCDEF";
  char buf[8];
  for (int i = 0; i < 4; ++i) {
    uint8_t b = static_cast<uint8_t>(Tick >> (8 * i));
    buf[2 * i] = Hex[b >> 4];
    buf[2 * i + 1] = Hex[b & 15];
  }
  Name = Str(buf, 8) + "." + Ext;
}

bool IsBackupPathValid(const Str& Path, const Str& WindowsFolder) {
  if (WindowsFolder.Empty()) return false;
  Str folder, name;
  GetFolderPart(Path, folder);
  GetFileNamePart(Path, name);
  if (!SamePath(folder, WindowsFolder, 0)) return false;
  sv n = name.View();
  if (n.size() != 12 || !SameFolded(n.substr(8), ".rwq")) return false;
  for (size_t i = 0; i < 8; ++i) {
    char c = n[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// ---- Texts ----

void GetUninstallText(const Str& LogText, const Str& Key, Str& Text) {
  GetLogValue(LogText, LogSecUninstallCmd(), Key, Text);
  if (!Text.Empty()) ExpandEscapes(Text, 0, -1, '|', 0x100);
}
