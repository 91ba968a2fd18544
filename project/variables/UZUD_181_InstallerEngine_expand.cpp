// The expansion driver: finds the references of a text, resolves each one,
// expands variable values recursively, reads sources, parks protected
// values, marks cycles and writes values into rich text escaped.
//
// The driver finds "the first complete reference" (the first opening
// delimiter that has a matching closing one, nested pairs belonging to the
// outer reference) after every replacement, as a scan restarting at the
// start of the text would. It gets there in linear time: one scan lists
// the outermost pairs and the unmatched opening delimiters, and as long as
// an inserted value holds no delimiter nothing before it or behind it can
// pair differently, so the list stays valid and the text is built by
// appending. A value with a delimiter in it makes the driver scan again
// from the first place where a new pair could begin.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/utils/ProjectHost.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/variables/UZUD_181_InstallerEngine_impl.h"

using namespace engine;

namespace {

uint32_t g_LastFlags = 0;

// ---- Placeholders ----
//
// A parked value (a protected value, or in rich text a run of control
// sequences) stands in the text as 8 bytes: 0x01, its kind, and its index
// as six digits 0x10..0x1F. No delimiter can match inside it.
constexpr char PhParked = 0x11;
constexpr char PhRaw = 0x12;
constexpr int32_t PhSize = 8;

Str MakePlaceholder(char Kind, size_t Index) {
  char b[PhSize] = {1, Kind};
  for (int i = 0; i < 6; ++i) b[2 + i] = char(0x10 + ((Index >> (4 * (5 - i))) & 0xF));
  return Str(b, PhSize);
}

bool ReadPlaceholder(const char* p, int32_t Left, char& Kind, size_t& Index) {
  if (Left < PhSize || p[0] != 1 || (p[1] != PhParked && p[1] != PhRaw)) return false;
  size_t v = 0;
  for (int i = 0; i < 6; ++i) {
    uint8_t d = uint8_t(p[2 + i]);
    if (d < 0x10 || d > 0x1F) return false;
    v = (v << 4) | (d - 0x10);
  }
  Kind = p[1];
  Index = v;
  return true;
}

// A variable's value as expanded at one depth, reusable while nothing that
// could change it has happened.
struct TMemoEntry {
  Str Raw;
  int32_t Depth;
  uint64_t Epoch;
  Str Expanded;
};

// One expansion: its stack, item-source record and options, whether the
// text is rich text, the side lists of parked values and raw rich-text runs,
// the flags and depth of the last reference replaced, and the values of
// variables already expanded.
struct TExpandInfo {
  std::unordered_map<std::string, TMemoEntry> Memo;
  TVarStackInfo* Stack = nullptr;
  TItemSrc_Info* Src = nullptr;
  uint32_t Options = 0;
  bool Rtf = false;
  TStrArray Parked;
  TStrArray Raw;
  uint32_t LastFlags = 0;
  int32_t LastDepth = 0;

  bool Valid(char Kind, size_t Index) const {
    return Index < (Kind == PhParked ? Parked.size() : Raw.size());
  }
};

// Puts parked values back into S. Raw runs are taken out into RawOut (as
// their placeholders) when it is given, else left in place.
void RestoreParked(Str& S, const TExpandInfo& D, Str* RawOut) {
  if (D.Parked.empty() && D.Raw.empty()) return;
  const char* t = S.c_str();
  int32_t n = S.Length();
  if (!std::memchr(t, 1, size_t(n))) return;
  Str out;
  int32_t from = 0;
  for (int32_t i = 0; i < n;) {
    char kind;
    size_t index;
    if (t[i] == 1 && ReadPlaceholder(t + i, n - i, kind, index) && D.Valid(kind, index)) {
      if (kind == PhRaw && !RawOut) {
        i += PhSize;
        continue;
      }
      out += Str(t + from, i - from);
      if (kind == PhParked)
        out += D.Parked[index];
      else
        *RawOut += Str(t + i, PhSize);
      i += PhSize;
      from = i;
      continue;
    }
    ++i;
  }
  out += Str(t + from, n - from);
  S = out;
}

// ---- Rich text ----

bool IsHex(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexVal(uint8_t c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}
bool IsAlpha(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The visible characters of a rich text, with every run of control words,
// control symbols, group braces and line breaks parked as a raw run.
Str DecodeRtf(const Str& Text, TExpandInfo& D) {
  const uint8_t* t = reinterpret_cast<const uint8_t*>(Text.c_str());
  int32_t n = Text.Length();
  Str out;
  int32_t raw = -1;
  auto flush = [&](int32_t end) {
    if (raw < 0) return;
    D.Raw.push_back(Str(t + raw, end - raw));
    out += MakePlaceholder(PhRaw, D.Raw.size() - 1);
    raw = -1;
  };
  auto rawFrom = [&](int32_t p) {
    if (raw < 0) raw = p;
  };
  for (int32_t i = 0; i < n;) {
    uint8_t c = t[i];
    if (c == '\\' && i + 1 < n) {
      uint8_t d = t[i + 1];
      if (d == '\\' || d == '{' || d == '}') {
        flush(i);
        out += char(d);
        i += 2;
        continue;
      }
      if (d == '\'' && i + 3 < n && IsHex(t[i + 2]) && IsHex(t[i + 3])) {
        flush(i);
        out += char(HexVal(t[i + 2]) * 16 + HexVal(t[i + 3]));
        i += 4;
        continue;
      }
      rawFrom(i);
      if (IsAlpha(d)) {
        int32_t j = i + 1;
        while (j < n && IsAlpha(t[j])) ++j;
        if (j < n && t[j] == '-') ++j;
        while (j < n && t[j] >= '0' && t[j] <= '9') ++j;
        if (j < n && t[j] == ' ') ++j;
        i = j;
      } else {
        i += 2;
      }
      continue;
    }
    if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n') {
      rawFrom(i);
      ++i;
      continue;
    }
    flush(i);
    out += char(c);
    ++i;
  }
  flush(n);
  return out;
}

// RtfEscapeValue, then every CR LF and every remaining LF as "\line ".
void AppendRtfValue(const char* p, int32_t n, Str& Out) {
  Str esc;
  RtfEscapeValue(Str(p, n), esc);
  const char* t = esc.c_str();
  int32_t m = esc.Length(), from = 0;
  for (int32_t i = 0; i < m; ++i) {
    if (t[i] != '\n') continue;
    int32_t end = (i > from && t[i - 1] == '\r') ? i - 1 : i;
    Out += Str(t + from, end - from);
    Out += "\\line ";
    from = i + 1;
  }
  Out += Str(t + from, m - from);
}

Str EncodeRtf(const Str& Text, const TExpandInfo& D) {
  const char* t = Text.c_str();
  int32_t n = Text.Length();
  Str out;
  int32_t from = 0;
  for (int32_t i = 0; i < n;) {
    char kind;
    size_t index;
    if (t[i] == 1 && ReadPlaceholder(t + i, n - i, kind, index) && D.Valid(kind, index)) {
      AppendRtfValue(t + from, i - from, out);
      if (kind == PhRaw)
        out += D.Raw[index];
      else
        AppendRtfValue(D.Parked[index].c_str(), D.Parked[index].Length(), out);
      i += PhSize;
      from = i;
      continue;
    }
    ++i;
  }
  AppendRtfValue(t + from, n - from, out);
  return out;
}

// ---- Finding references ----

struct TScanEvent {
  int32_t Start, BodyStart, BodyEnd, End; // End < 0: an opening delimiter without a match
};

inline bool At(const char* t, int32_t n, int32_t i, const Str& D) {
  int32_t l = D.Length();
  return l > 0 && i + l <= n && t[i] == D.c_str()[0] &&
         std::memcmp(t + i, D.c_str(), size_t(l)) == 0;
}

// The positions of two bytes in a text, found with memchr and kept until
// passed, so that a frequent byte does not make the other one's search
// start over.
class TByteFinder {
public:
  TByteFinder(const char* T, int32_t N, uint8_t A, uint8_t B) : t_(T), n_(N), a_(A), b_(B) {}
  // The first position at or after From holding either byte, or N.
  int32_t Next(int32_t From) {
    if (nextA_ < From) nextA_ = Find(a_, From);
    if (a_ == b_) return nextA_;
    if (nextB_ < From) nextB_ = Find(b_, From);
    return nextA_ < nextB_ ? nextA_ : nextB_;
  }

private:
  int32_t Find(uint8_t C, int32_t From) const {
    if (From >= n_) return n_;
    const void* h = std::memchr(t_ + From, C, size_t(n_ - From));
    return h ? int32_t(static_cast<const char*>(h) - t_) : n_;
  }
  const char* t_;
  int32_t n_;
  uint8_t a_, b_;
  int32_t nextA_ = -1, nextB_ = -1;
};

// Pairs the delimiters of Text from From on and lists, in order of
// position, the outermost pairs and the opening delimiters left unmatched.
void ScanReferences(const Str& Text, int32_t From, std::vector<TScanEvent>& Events) {
  Events.clear();
  const char* t = Text.c_str();
  int32_t n = Text.Length();
  const Str& O = VarOpenDelimiter;
  const Str& C = VarCloseDelimiter;
  int32_t ol = O.Length(), cl = C.Length();
  if (ol == 0 || cl == 0) return;
  uint8_t o0 = uint8_t(O[0]), c0 = uint8_t(C[0]);
  std::vector<int32_t> stack;
  std::vector<TScanEvent> pairs;
  TByteFinder find(t, n, o0, c0);
  for (int32_t i = From; i < n;) {
    i = find.Next(i);
    if (i >= n) break;
    uint8_t c = uint8_t(t[i]);
    if (!stack.empty() && c == c0 && At(t, n, i, C)) {
      int32_t open = stack.back();
      stack.pop_back();
      pairs.push_back({open, open + ol, i, i + cl});
      i += cl;
      continue;
    }
    if (c == o0 && At(t, n, i, O)) {
      stack.push_back(i);
      i += ol;
      continue;
    }
    if (c == c0 && At(t, n, i, C)) {
      i += cl; // a closing delimiter with nothing open
      continue;
    }
    ++i;
  }
  std::sort(pairs.begin(), pairs.end(),
            [](const TScanEvent& a, const TScanEvent& b) { return a.Start < b.Start; });
  size_t di = 0;
  int32_t lastEnd = INT32_MIN;
  for (const auto& p : pairs) {
    if (p.Start < lastEnd) continue; // nested inside the previous outermost pair
    while (di < stack.size() && stack[di] < p.Start) Events.push_back({stack[di++], 0, 0, -1});
    Events.push_back(p);
    lastEnd = p.End;
  }
  while (di < stack.size()) Events.push_back({stack[di++], 0, 0, -1});
}

// Whether the value put in at S (Length bytes) touches a delimiter: one
// inside it or one formed across its edges. Close: a closing delimiter (or
// a pairing that cannot be told apart cheaply) is involved.
bool TouchesDelimiter(const Str& Text, int32_t S, int32_t Length, bool& Close) {
  const char* t = Text.c_str();
  int32_t n = Text.Length();
  int32_t L = std::max(VarOpenDelimiter.Length(), VarCloseDelimiter.Length());
  int32_t a = std::max(0, S - L + 1), b = std::min(n, S + Length);
  bool any = false;
  Close = false;
  TByteFinder find(t, n, uint8_t(VarOpenDelimiter[0]), uint8_t(VarCloseDelimiter[0]));
  for (int32_t i = a; (i = find.Next(i)) < b; ++i) {
    if (At(t, n, i, VarCloseDelimiter)) any = Close = true;
    if (At(t, n, i, VarOpenDelimiter)) {
      any = true;
      if (i < S || i + VarOpenDelimiter.Length() > S + Length) Close = true;
    }
  }
  return any;
}

void ExpandLevel(Str& Text, TLevelInfo* Parent, TExpandInfo& D);

// The value of a reference with the modifier (): NAME(arguments) where NAME
// is a variable evaluates the variable's definition with those arguments;
// EXPRESSION(arguments) where the expression ends in a bracket evaluates it
// with them; anything else is the expression itself.
void EvaluateEvalReference(TLevelInfo& L, TExpandInfo& D) {
  const Str& def = L.RefText;
  Str expr = def, args;
  const char* t = def.c_str();
  int32_t n = def.Length();
  if (n > 1 && t[n - 1] == ')') {
    int32_t depth = 0, open = -1;
    for (int32_t i = n - 1; i >= 0; --i) {
      if (t[i] == ')') ++depth;
      if (t[i] == '(' && --depth == 0) {
        open = i;
        break;
      }
    }
    if (open > 0) {
      Str head(t, open), a(t + open + 1, n - open - 2);
      bool plain = true;
      for (int32_t i = 0; i < open; ++i) {
        uint8_t c = uint8_t(t[i]);
        if (!(IsAlpha(c) || (c >= '0' && c <= '9') || c == '_' || c == '@' || c == '.'))
          plain = false;
      }
      if (plain && !FindBuiltinFunction(t, open)) {
        Str v;
        uint32_t f;
        ReadFolderVariable(head, v);
        if (v.Empty()) ReadCachedValue(head, f, v);
        if (v.Empty()) ReadEngineVariable(head, v);
        if (!v.Empty()) {
          expr = v;
          args = a;
          L.Name = head;
        }
      } else if (t[open - 1] == ')') {
        expr = head;
        args = a;
      }
    }
  }
  if (!L.Name.Empty() && OnPath(*D.Stack, L.Name)) {
    CycleMarker(L.Name, L.Value);
    return;
  }
  if (!L.Name.Empty()) PushPath(*D.Stack, L.Name);
  EvaluateReference(expr, args, L.Value, D.Stack);
  if (!L.Name.Empty()) PopPath(*D.Stack, L.Name);
}

// Resolves the reference at Pos of Text and gives the text to put in its
// place; Swallow tells that the character behind it goes with it.
void ReplaceReference(const char* t, int32_t n, const TScanEvent& Pos, bool Whole,
                      TLevelInfo* Parent, TExpandInfo& D, Str& Insert, bool& Swallow) {
  Swallow = false;
  TLevelInfo L;
  L.RefText = Str(t + Pos.BodyStart, Pos.BodyEnd - Pos.BodyStart);
  L.Parent = Parent;
  L.Stack = D.Stack;
  L.Pos[0] = Pos.Start;
  L.Pos[1] = Pos.End - Pos.Start;
  L.Pos[2] = Pos.BodyStart;
  L.Pos[3] = Pos.BodyEnd - Pos.BodyStart;
  L.TextLength = n;
  L.Depth = Depth();
  if (Whole && Parent) L.LevelFlags |= 4;
  AddReferenced(*D.Stack, L.RefText);
  Str rawTail;
  RestoreParked(L.RefText, D, D.Raw.empty() ? nullptr : &rawTail);
  if (BudgetSpent()) {
    NoteImpure();
    CycleMarker(L.RefText, Insert);
    Insert += rawTail;
    return;
  }
  ResolveReference(L, 0);
  bool noScan = L.Flags & (vfProtected | vfLiteral);
  bool pushed = false, readOk = false;
  if (!noScan) {
    if (!L.Value.Empty()) {
      if (OnPath(*D.Stack, L.Name)) {
        NoteImpure();
        CycleMarker(L.Name, L.Value);
      } else if (Depth() >= MaxExpandDepth || BudgetSpent()) {
        if (BudgetSpent()) NoteImpure();
        CycleMarker(L.Name.Empty() ? L.RefText : L.Name, L.Value);
      } else {
        // A value that expanded without touching anything outside its text
        // expands the same way again: variables that refer to others many
        // times over cost each of them once.
        std::string key(L.Name.c_str(), size_t(L.Name.Length()));
        auto memo = L.Name.Empty() ? D.Memo.end() : D.Memo.find(key);
        if (memo != D.Memo.end() && memo->second.Depth == Depth() &&
            memo->second.Epoch == SideEffectEpoch() && memo->second.Raw == L.Value) {
          L.Value = memo->second.Expanded;
        } else {
          if (!L.Name.Empty()) {
            PushPath(*D.Stack, L.Name);
            pushed = true;
          }
          Str raw = L.Value;
          uint64_t impure = ImpureCount();
          int32_t depth = Depth();
          ++Depth();
          ExpandLevel(L.Value, &L, D);
          --Depth();
          if (!L.Name.Empty() && ImpureCount() == impure)
            D.Memo[key] = TMemoEntry{raw, depth, SideEffectEpoch(), L.Value};
        }
      }
    } else if (L.Flags & (vfSources | vfCaret)) {
      Str def = L.RefText;
      if (L.Flags & (vfFileMap | vfFile | vfFileMapIni | vfUrl | vfIni)) {
        if (!(L.LevelFlags & 1) && OnPath(*D.Stack, L.Name)) {
          NoteImpure();
          CycleMarker(L.Name, L.Value);
        } else {
          ReadSourceReference(def, L.Flags, *D.Src, L.Value, D.Stack);
          readOk = D.Src->Status == 0;
        }
      } else if (L.Flags & vfResource) {
        if (ReadResourceReference(def, L.Value, D.Stack) != 6) L.Flags |= vfStore;
      } else if (L.Flags & vfRegistry) {
        ReadRegistryReference(def, D.Stack, L.Value);
      } else if (L.Flags & vfCaret) {
        ReadCaretReference(def, D.Stack, L.Value);
      } else if (L.Flags & vfEval) {
        NoteImpure();
        EvaluateEvalReference(L, D);
      }
    }
  }
  if ((L.Flags & vfFolder) || (L.Flags & 0xFF010000)) {
    L.SavedValue = L.Value;
    RestoreParked(L.Value, D, nullptr);
    if (!noScan) {
      if ((L.Flags & vfEnvironment) && EngineServices().ExpandEnvironment) {
        Str e;
        EngineServices().ExpandEnvironment(L.Value, e);
        L.Value = e;
      }
      if (L.Flags & (vfPathModifiers | vfFolder)) {
        ApplyPathModifiers(L.Value, L.Flags);
        Swallow = Pos.End < n && JoinPathSeparator(L.Value, t[Pos.End]);
      }
    }
  }
  if (L.Flags & 0x9DC) L.Flags |= vfProtected;
  if ((L.Flags & (vfFile | vfUrl)) && readOk) L.Flags |= vfStore;
  StoreAssignment(L, D.Options);
  if (L.Flags & vfAssignOnly) {
    if ((L.LevelFlags & 4) && Parent)
      Parent->Flags |= vfAssignOnly;
    else
      ClearStr(L.Value);
  }
  if (L.Value.Empty()) L.Flags &= ~vfProtected;
  if ((L.Flags & vfProtected) && !(L.Flags & vfScan)) {
    D.Parked.push_back(L.Value);
    Insert = MakePlaceholder(PhParked, D.Parked.size() - 1);
  } else {
    Insert = L.Value;
  }
  Insert += rawTail;
  D.LastFlags = L.Flags;
  D.LastDepth = Depth();
  if (pushed) PopPath(*D.Stack, L.Name);
}

void ExpandLevel(Str& Text, TLevelInfo* Parent, TExpandInfo& D) {
  if (Text.Empty()) return;
  Str src = Text; // the text still to be walked, from rp on
  Str out;        // the text already walked
  int32_t rp = 0;
  int32_t from = 0;            // where the next scan of src starts
  int32_t deadMin = INT32_MAX; // first unmatched opening delimiter in out
  std::vector<TScanEvent> events;
  size_t ei = 0;
  bool scanned = false;
  for (;;) {
    if (!scanned) {
      Charge(src.Length() - from);
      ScanReferences(src, from, events);
      ei = 0;
      scanned = true;
    }
    while (ei < events.size() && events[ei].End < 0) {
      int32_t logical = out.Length() + (events[ei].Start - rp);
      deadMin = std::min(deadMin, logical);
      ++ei;
    }
    if (ei >= events.size()) break;
    TScanEvent ev = events[ei++];
    const char* t = src.c_str();
    int32_t n = src.Length();
    int32_t logicalStart = out.Length() + (ev.Start - rp);
    int32_t logicalLength = out.Length() + (n - rp);
    bool whole = logicalStart == 0 && ev.End == n;
    (void)logicalLength;
    Str insert;
    bool swallow = false;
    ReplaceReference(t, n, ev, whole, Parent, D, insert, swallow);
    int32_t end = ev.End + (swallow ? 1 : 0);
    Charge(insert.Length());
    out += Str(t + rp, ev.Start - rp);
    int32_t at = out.Length();
    out += insert;
    rp = end;
    bool close = false;
    bool touched = TouchesDelimiter(out, at, insert.Length(), close);
    if (!touched && rp < n && insert.Length() + 1 < INT32_MAX) {
      // Edges: a delimiter formed by the end of the value and the text behind.
      int32_t L = std::max(VarOpenDelimiter.Length(), VarCloseDelimiter.Length());
      if (L > 1) {
        int32_t tailFrom = std::max(at, out.Length() - (L - 1));
        Str edge = Str(out.c_str() + tailFrom, out.Length() - tailFrom) +
                   Str(t + rp, std::min(L - 1, n - rp));
        bool c2 = false;
        if (TouchesDelimiter(edge, 0, out.Length() - tailFrom, c2)) touched = close = true;
      }
    }
    if (swallow) {
      char sw = t[ev.End];
      if (sw == VarOpenDelimiter.c_str()[0] || sw == VarCloseDelimiter.c_str()[0])
        touched = close = true;
    }
    if (touched && ChargeRescan(int64_t(out.Length()) + (n - rp))) {
      // Pairs may have changed: scan the whole text again from where a new
      // pair can begin.
      out += Str(t + rp, n - rp);
      src = out;
      ClearStr(out);
      rp = 0;
      if (close && deadMin != INT32_MAX) {
        from = deadMin;
        deadMin = INT32_MAX;
      } else {
        from = at;
      }
      scanned = false;
    }
  }
  if (rp == 0 && out.Empty()) {
    Text = src;
    return;
  }
  out += Str(src.c_str() + rp, src.Length() - rp);
  Text = out;
}

} // namespace

namespace engine {

bool FindReference(const Str& Text, int32_t From, TRefPos& Pos) {
  std::vector<TScanEvent> events;
  ScanReferences(Text, From, events);
  for (const auto& e : events)
    if (e.End >= 0) {
      Pos = {e.Start, e.BodyStart, e.BodyEnd, e.End};
      return true;
    }
  return false;
}

} // namespace engine

uint32_t LastExpandFlags() {
  return g_LastFlags;
}

void ExpandText(Str& Text, TItemSrc_Info& ItemSource, uint32_t Options, TVarStackInfo* Stack) {
  ItemSource = TItemSrc_Info();
  g_LastFlags = 0;
  if (Text.Empty()) return;
  TExpandInfo D;
  D.Rtf = IsRtfText(Text);
  if (!D.Rtf && !HasVariableDelimiter(Text)) return;
  TEngineScope scope;
  SetBudgetFor(Text.Length());
  TVarStackInfo own;
  D.Stack = Stack ? Stack : &own;
  D.Src = &ItemSource;
  D.Options = Options;
  if (Depth() >= MaxExpandDepth) return;
  ++Depth();
  Str work = D.Rtf ? DecodeRtf(Text, D) : Text;
  ExpandLevel(work, nullptr, D);
  if (D.Rtf)
    Text = EncodeRtf(work, D);
  else {
    RestoreParked(work, D, nullptr);
    Text = work;
  }
  --Depth();
  g_LastFlags = D.LastFlags;
}

void ExpandWithContext(Str& Text, TVarStackInfo* Stack) {
  TItemSrc_Info src;
  ExpandText(Text, src, 0, Stack);
}

void ExpandVariables(Str& Text) {
  ExpandWithContext(Text, nullptr);
}

void RtfEscapeValue(const Str& Text, Str& Result) {
  static const char hex[] = "0123456789abcdef";
  const uint8_t* t = reinterpret_cast<const uint8_t*>(Text.c_str());
  int32_t n = Text.Length();
  Str out;
  int32_t from = 0;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t c = t[i];
    if (c != '\\' && c != '{' && c != '}' && c < 0x80) continue;
    out += Str(t + from, i - from);
    if (c < 0x80) {
      char e[2] = {'\\', char(c)};
      out += Str(e, 2);
    } else {
      char e[4] = {'\\', '\'', hex[c >> 4], hex[c & 15]};
      out += Str(e, 4);
    }
    from = i + 1;
  }
  if (from == 0) {
    Result = Text;
    return;
  }
  out += Str(t + from, n - from);
  Result = out;
}

// ---- Convenience entries ----

void ExpandVariablesIfAny(const Str& Text, Str& Result) {
  Result = Text;
  if (HasVariableDelimiter(Result)) ExpandVariablesInContext(VariablesContextText, Result);
}

namespace {
void MapDelimiterBytes(Str& S, bool Bare) {
  if (S.Empty() || (!std::memchr(S.c_str(), 0x0E, size_t(S.Length())) &&
                    !std::memchr(S.c_str(), 0x0F, size_t(S.Length()))))
    return;
  Str out;
  const char* t = S.c_str();
  int32_t n = S.Length(), from = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (t[i] != 0x0E && t[i] != 0x0F) continue;
    out += Str(t + from, i - from);
    if (!Bare) out += t[i] == 0x0E ? VarOpenDelimiter : VarCloseDelimiter;
    from = i + 1;
  }
  out += Str(t + from, n - from);
  S = out;
}
} // namespace

void ExpandDelimitedText(const Str& Text, Str& Result) {
  ExpandVariablesIfAny(Text, Result);
  MapDelimiterBytes(Result, false);
}

void ExpandDelimitedTextBare(const Str& Text, Str& Result) {
  ExpandVariablesIfAny(Text, Result);
  MapDelimiterBytes(Result, true);
}

void ExpandWithInfoContext(const Str& Text, Str& Result) {
  Result = Text;
  if (!HasVariableDelimiter(Result)) return;
  Str context;
  if (ProjectHost.BuildInfoVariablesContext) ProjectHost.BuildInfoVariablesContext(context);
  ExpandVariablesInContext(context, Result);
}

void ExpandMessageText(const Str& Text, Str& Result) {
  Result = Text;
  if (!Result.Empty()) ExpandEscapes(Result, 0, -1, '|', 256);
}

void ExpandWithSampleVariables(const Str& Text, Str& Result) {
  Result = Text;
  if (HasVariableDelimiter(Result)) ExpandVariablesInContext(SampleVariablesText, Result);
}

void ExpandVariablesInContext(const Str& Context, Str& Text) {
  EngineContextText = Context;
  ExpandVariables(Text);
}
