#include "uninstaller/UnLog.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "sys/FilesUt.h"

using sv = std::string_view;

namespace {

const char* const StateNames[LogStateCount] = {
    "ADDED",         "UPDATED",           "SKIPPED",           "CORRUPTED",
    "OLD",           "UNINSTALL",         "UNINSTALLREG",      "FOLDERS",
    "PENDING_REBOOT", "REG_SHAREDDLL",    "REG_SHAREDMIXED",   "REG_SERVER",
    "REG_SERVER_UPDATE", "REG_SHAREDDLL_ADJ", "UNINSTALLEXEC", "DISCARDED",
    "DISCARDED_FOLDERS", "VARIABLES",     "BACKUP",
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
  Str p(Path), clean;
  StripBitnessMarks(p, clean);
  sv c = clean.View();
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

void ParseLogItem(const Str& Record, LogItem& Item) {
  Item = LogItem();
  Item.Record = Record;
  // One walk over the 0x04-separated pairs; the first occurrence of a key
  // counts, as for GetItemField; a section line ends the item's fields.
  bool seen[11] = {};
  static const char* const Keys[11] = {"Name", "Key",     "Sec",     "Groups", "InstMode", "3264",
                                       "Args", "WorkDir", "ExecMode", "RWOP",  "RWV"};
  sv r = Record.View();
  size_t from = 0;
  while (from <= r.size()) {
    size_t end = r.find('\x04', from);
    if (end == sv::npos) end = r.size();
    sv line = r.substr(from, end - from);
    while (!line.empty() && IsBlankByte(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() == '[') break;
    size_t eq = line.find('=');
    if (eq != sv::npos && eq > 0) {
      sv key = line.substr(0, eq);
      for (int k = 0; k < 11; ++k) {
        if (seen[k] || !SameFolded(key, Keys[k])) continue;
        seen[k] = true;
        Str v(line.substr(eq + 1));
        Unquote(v);
        switch (k) {
        case 0: Item.Name = v; break;
        case 1: Item.Key = v; break;
        case 2: Item.Sec = v; break;
        case 3: Item.Groups = v; break;
        case 4: Item.InstMode = ParseItemInt(v, 3); break;
        case 5: Item.View = static_cast<int32_t>(ParseItemInt(v, 0)); break;
        case 6: Item.Args = v; break;
        case 7: Item.WorkDir = v; break;
        case 8: Item.ExecMode = static_cast<int32_t>(ParseItemInt(v, 0)); break;
        case 9: Item.Rwop = v; break;
        case 10: Item.Rwv = v; break;
        }
        break;
      }
    }
    if (end == r.size()) break;
    from = end + 1;
  }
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

Str LogItemKey(const Str& Record, TLogListKind Kind) {
  LogItem it;
  ParseLogItem(Record, it);
  std::string key, field;
  switch (Kind) {
  case lkFiles:
  case lkLinks:
    AppendFoldedPath(field, it.Name.View());
    AppendField(key, field);
    break;
  case lkRegistry:
    AppendFoldedPath(field, it.Key.View());
    AppendField(key, field);
    field.clear();
    AppendFoldedText(field, it.Name.View());
    AppendField(key, field);
    break;
  case lkIniEntries:
    AppendFoldedPath(field, it.Name.View());
    AppendField(key, field);
    field.clear();
    AppendFoldedText(field, it.Key.View());
    AppendField(key, field);
    field.clear();
    AppendFoldedText(field, it.Sec.View());
    AppendField(key, field);
    break;
  case lkFolders:
  case lkExec:
    AppendFoldedPath(field, it.Name.Empty() ? Record.View() : it.Name.View());
    AppendField(key, field);
    break;
  case lkKeys: {
    Str name = it.Name.Empty() ? Record : it.Name, clean;
    int32_t view = 0;
    StripBitnessMarks(name, clean, &view);
    AppendFoldedPath(field, clean.View());
    AppendField(key, field);
    key += static_cast<char>('0' + view);
    break;
  }
  }
  return Str(sv(key));
}

bool CompareLogItems(const Str& A, const Str& B, TLogListKind Kind) {
  return LogItemKey(A, Kind) == LogItemKey(B, Kind);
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

int32_t CountListItems(const Str& Text) {
  if (Text.Empty()) return 0;
  int32_t n = 1;
  sv t = Text.View();
  for (size_t at = t.find("\r\n"); at != sv::npos; at = t.find("\r\n", at + 2)) ++n;
  return n;
}

bool SubtractItemLists(const TItemList& All, const TItemList& Selected, TLogListKind Kind,
                       TItemList& Remaining, TItemStep Step, void* User) {
  std::unordered_set<std::string> taken;
  for (const Str& s : Selected) taken.insert(std::string(LogItemKey(s, Kind).View()));
  TItemList out;
  bool complete = true;
  for (const Str& a : All) {
    if (Step && !Step(User)) {
      complete = false;
      break;
    }
    if (!taken.count(std::string(LogItemKey(a, Kind).View()))) out.push_back(a);
  }
  Remaining.swap(out);
  return complete;
}

int32_t FindListItem(const TItemList& List, const Str& Record, TLogListKind Kind) {
  Str key = LogItemKey(Record, Kind);
  for (size_t i = 0; i < List.size(); ++i)
    if (LogItemKey(List[i], Kind) == key) return static_cast<int32_t>(i);
  return -1;
}

bool TakeListItemOut(TItemList& List, const Str& Record, TLogListKind Kind) {
  int32_t i = FindListItem(List, Record, Kind);
  if (i < 0) return false;
  List.erase(List.begin() + i);
  return true;
}

void AddListItem(TItemList& List, const Str& Record, TLogListKind Kind) {
  if (FindListItem(List, Record, Kind) < 0) List.push_back(Record);
}

void RemoveDuplicateItems(TItemList& List, TLogListKind Kind) {
  std::unordered_set<std::string> seen;
  TItemList out;
  for (const Str& s : List)
    if (seen.insert(std::string(LogItemKey(s, Kind).View())).second) out.push_back(s);
  List.swap(out);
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
        if (sec.SectionStart == Text.Length() && t.size() >= 4 && t.substr(t.size() - 4) == "\r\n\r\n")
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
