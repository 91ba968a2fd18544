// Variable references: delimiters, the context text and its writers, the
// value cache, the expansion stack, the modifier table, name resolution,
// caret references, assignments, the separator join and special folders.
#include <cstring>
#include <string>
#include <unordered_map>

#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/variables/UZUD_181_InstallerEngine_impl.h"
#include "sys/FilesUt.h"
#include "tables/UTail.h"
#include "text/Memory.h"

namespace {

// Turns the body of a variable reference into a value. ResolveReference splits off the modifiers,
// expands references nested in the name, and then asks the special folders, the FOLDERVARIABLES
// section, the value cache and the VARIABLES section in that order; StoreAssignment later puts a
// result into the cache under its target names. The sections live in EngineContextText, which is
// read through an index while a TEngineScope is alive. Writers must go through
// SetEngineSectionKey, because it keeps the text, the index and the side effect epoch in step.
ZSTR_CONST(SecFolders, "FOLDERVARIABLES")
ZSTR_CONST(SecVariables, "VARIABLES")
ZSTR_CONST(SecDefault, "DEFAULT")

uint8_t Lower(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c;
}

} // namespace

// Once the index is built, ContextKey no longer reads the two variable sections from this text, so
// a direct change made inside a scope stays unseen there until the outermost scope ends.
Str EngineContextText;
Str VariablesContextText;
Str SampleVariablesText;

namespace engine {

// Folds the letters A to Z and compares other bytes exactly, so the result depends on no locale.
// LowerKey uses the same folding; the two must agree, or a map lookup and a direct comparison
// would differ.
bool SameTextNoCase(const char* A, int32_t LenA, const char* B, int32_t LenB) {
  if (LenA != LenB) return false;
  for (int32_t i = 0; i < LenA; ++i)
    if (Lower(uint8_t(A[i])) != Lower(uint8_t(B[i]))) return false;
  return true;
}

std::string LowerKey(const char* P, int32_t N) {
  std::string s(P, size_t(N));
  for (auto& c : s) c = char(Lower(uint8_t(c)));
  return s;
}

// ---- Scope, depth and budget ----

namespace {

// One Built flag covers both maps, so they are filled together. Lookups counts the section reads
// made before that.
struct TContextIndex {
  bool Built = false;
  int32_t Lookups = 0;
  std::unordered_map<std::string, Str> Folders, Variables;
};

// Number of scopes alive; the step from 0 to 1 resets the budgets, the depth and the index.
int32_t g_Scopes = 0;
// The epoch and the impure count run on across scopes: a caller compares an earlier reading with a
// later one, and a reset could make two different states look equal.
uint64_t g_Epoch = 0;
uint64_t g_Impure = 0;
int32_t g_Depth = 0;
int64_t g_Produced = 0;
int64_t g_Limit = MaxExpandedSize;
int64_t g_Rescanned = 0;
TContextIndex g_Index;

// The entries of one section: the first occurrence of each key, read with
// the project syntax from the key's own lines (the key line and its
// continuation lines), so that building the index stays linear.
void IndexSection(const Str& Section, std::unordered_map<std::string, Str>& Map) {
  Map.clear();
  const Str& ctx = EngineContextText;
  TIniLocation loc;
  // A missing section leaves the map empty, which ContextKey then reads as every key being absent.
  if (!LocateIniEntry(ctx, Section, Str(), &ProjectSyntax(), 0, 0, loc)) return;
  const char* t = ctx.c_str();
  int32_t p = loc.BodyStart, end = loc.BodyStart + loc.BodyLength;
  auto lineEnd = [&](int32_t q) {
    while (q < end && t[q] != '\r' && t[q] != '\n') ++q;
    return q;
  };
  // Takes CR LF as one line break and a lone CR or LF as one too.
  auto nextLine = [&](int32_t q) {
    if (q < end && t[q] == '\r') ++q;
    if (q < end && t[q] == '\n') ++q;
    return q;
  };
  auto firstNonBlank = [&](int32_t q, int32_t e) {
    while (q < e && (t[q] == ' ' || t[q] == '\t')) ++q;
    return q;
  };
  while (p < end) {
    int32_t le = lineEnd(p);
    int32_t fb = firstNonBlank(p, le);
    const void* eq = fb < le ? std::memchr(t + fb, '=', size_t(le - fb)) : nullptr;
    // A line that starts with a quote or has no equals sign begins no entry and is passed over.
    if (fb < le && t[fb] != '"' && eq) {
      int32_t ke = int32_t(static_cast<const char*>(eq) - t);
      int32_t kb = fb;
      while (ke > kb && (t[ke - 1] == ' ' || t[ke - 1] == '\t')) --ke;
      // The entry runs over the continuation lines behind the key line.
      int32_t q = nextLine(le);
      // Lines whose first non-blank character is a quote belong to the entry. With the lines A=1,
      // "2" and B=3, the entry of A covers the first two and the scan goes on at B=3.
      while (q < end) {
        int32_t qe = lineEnd(q);
        int32_t qb = firstNonBlank(q, qe);
        if (qb >= qe || t[qb] != '"') break;
        q = nextLine(qe);
      }
      std::string key = LowerKey(t + kb, ke - kb);
      // Later duplicates are dropped, so the first occurrence of a key wins, whatever its case.
      if (ke > kb && Map.find(key) == Map.end()) {
        // The entry's own lines are cut out as a small text without a section header and handed to
        // the same reader that serves unindexed lookups, so that both ways decode a value alike.
        Str entry(t + p, q - p);
        Str value;
        GetIniValue(entry, Str(), Str(t + kb, ke - kb), &ProjectSyntax(), 0, 0, value);
        Map.emplace(std::move(key), value);
      }
      p = q;
      continue;
    }
    p = nextLine(le);
  }
}

// Null means that the section is not indexed and has to be read from the text.
std::unordered_map<std::string, Str>* IndexedSection(const Str& Section) {
  if (Section == SecVariables()) return &g_Index.Variables;
  if (Section == SecFolders()) return &g_Index.Folders;
  return nullptr;
}

} // namespace

TEngineScope::TEngineScope() {
  // Nested scopes merely raise the count, so an inner expansion goes on spending the budget of the
  // outermost one instead of getting a fresh one.
  if (g_Scopes++ == 0) {
    g_Produced = 0;
    g_Limit = MaxExpandedSize;
    g_Rescanned = 0;
    g_Depth = 0;
    g_Index = TContextIndex();
  }
}

TEngineScope::~TEngineScope() {
  // The index goes with the last scope, as the context text may be replaced before the next one
  // opens.
  if (--g_Scopes == 0) g_Index = TContextIndex();
}

void NoteSideEffect() {
  // A side effect raises both counters: it outdates values expanded earlier and also makes the
  // value being expanded impure.
  ++g_Epoch;
  ++g_Impure;
}
void NoteImpure() {
  ++g_Impure;
}
uint64_t SideEffectEpoch() {
  return g_Epoch;
}
uint64_t ImpureCount() {
  return g_Impure;
}

int32_t& Depth() {
  return g_Depth;
}

bool Charge(int64_t Bytes) {
  // The bytes are added even when they exceed the limit. Once spent, the budget therefore stays
  // spent for later charges, and BudgetSpent reports it without a flag of its own.
  g_Produced += Bytes;
  return g_Produced <= g_Limit;
}

void SetBudgetFor(int64_t TextLength) {
  // With more than one scope alive the limit is left alone, so a nested expansion can't raise the
  // budget it is running under.
  if (g_Scopes == 1) g_Limit = MaxExpandedSize + ExpandSizeFactor * TextLength;
}

bool ChargeRescan(int64_t Bytes) {
  // Unlike Charge, a refused request isn't counted: with 10 bytes left, a request for 20 fails and
  // one for 5 still passes.
  if (g_Rescanned + Bytes > MaxRescanBytes) return false;
  g_Rescanned += Bytes;
  return true;
}

bool BudgetSpent() {
  return g_Produced > g_Limit;
}

void ContextKey(const Str& Section, const Str& Key, Str& Value) {
  auto* map = IndexedSection(Section);
  // Outside an expansion the context may change between calls: no index.
  if (map && g_Scopes > 0) {
    // The first eight lookups in a scope read the text directly; the ninth builds the index. A
    // short expansion is thus spared the pass over both sections.
    if (!g_Index.Built && ++g_Index.Lookups > 8) {
      IndexSection(SecFolders(), g_Index.Folders);
      IndexSection(SecVariables(), g_Index.Variables);
      g_Index.Built = true;
    }
    if (g_Index.Built) {
      // From here the index is the full answer: an absent key gives an empty value without another
      // search of the text.
      auto it = map->find(LowerKey(Key.c_str(), Key.Length()));
      if (it == map->end())
        ClearStr(Value);
      else
        Value = it->second;
      return;
    }
  }
  GetIniValue(EngineContextText, Section, Key, &ProjectSyntax(), 0, 0, Value);
}

void ContextWritten(const Str& Section, const Str& Key, const Str& Value) {
  // Before the index is built there is nothing to update, since building it later reads the text
  // already written.
  if (!g_Index.Built) return;
  auto* map = IndexedSection(Section);
  if (!map) return;
  std::string k = LowerKey(Key.c_str(), Key.Length());
  // An empty value is erased rather than stored; ContextKey returns an empty string in both cases.
  if (Value.Empty())
    map->erase(k);
  else
    (*map)[k] = Value;
}

void CycleMarker(const Str& Name, Str& Marker) {
  // A name standing for a reference that was never resolved (the body of a
  // reference past a limit) is cut before its first delimiter: a marker
  // holds no reference that could be expanded again.
  std::string_view n = Name.View();
  for (const Str* d : {&VarOpenDelimiter, &VarCloseDelimiter})
    if (!d->Empty()) n = n.substr(0, n.find(d->View()));
  // Limits the part of the name that enters the marker to 64 bytes, so long names don't swell the
  // output.
  if (n.size() > 64) n = n.substr(0, 64);
  Marker = Str("#Error:") + Str(n) + " ";
}

// ---- Name lists of the stack ----

namespace {

// Calls F(start, length) for each 0x07-terminated item until it returns true.
template <class F> bool EachItem(const Str& List, F f) {
  // A last item without its terminator is still passed on, and two terminators in a row give an
  // item of length 0.
  const char* t = List.c_str();
  int32_t n = List.Length(), p = 0;
  while (p < n) {
    const void* h = std::memchr(t + p, 7, size_t(n - p));
    int32_t e = h ? int32_t(static_cast<const char*>(h) - t) : n;
    if (f(p, e - p)) return true;
    p = e + 1;
  }
  return false;
}

} // namespace

bool OnPath(const TVarStackInfo& Stack, const Str& Name) {
  // An empty name is never on the path, so an empty list item can't be taken for a cycle.
  if (Name.Empty()) return false;
  const char* t = Stack.Path.c_str();
  return EachItem(Stack.Path, [&](int32_t p, int32_t n) {
    return SameTextNoCase(t + p, n, Name.c_str(), Name.Length());
  });
}

// PushPath and PopPath work as a stack: names must be popped in the reverse order of their pushes
// and in the same spelling, since PopPath compares bytes although OnPath ignores case.
void PushPath(TVarStackInfo& Stack, const Str& Name) {
  Stack.Path += Name;
  Stack.Path += '\x07';
}

void PopPath(TVarStackInfo& Stack, const Str& Name) {
  // The extra 1 is the terminator. With the names A and B pushed the path has 4 bytes; popping B
  // gives k = 2, compares the byte at offset 2 and cuts the path to 2 bytes.
  int32_t n = Stack.Path.Length(), k = Name.Length() + 1;
  if (n >= k && std::memcmp(Stack.Path.c_str() + n - k, Name.c_str(), size_t(k - 1)) == 0)
    SetStrLength(Stack.Path, n - k);
}

void AddReferenced(TVarStackInfo& Stack, const Str& Name) {
  if (Name.Empty()) return;
  if (Stack.ReferencedIndex.size() < 1 && !Stack.Referenced.Empty()) {
    // A caller filled Referenced itself: take its names into the index.
    const char* t = Stack.Referenced.c_str();
    EachItem(Stack.Referenced, [&](int32_t p, int32_t n) {
      Stack.ReferencedIndex.emplace(t + p, size_t(n));
      return false;
    });
  }
  // The index answers whether a name is known without scanning Referenced; a name already in it is
  // not appended again. Names that differ in case count as different here.
  if (!Stack.ReferencedIndex.emplace(Name.c_str(), size_t(Name.Length())).second) return;
  Stack.Referenced += Name;
  Stack.Referenced += '\x07';
}

} // namespace engine

using namespace engine;

// ============================================================================
// Context writers and readers
// ============================================================================

void SetEngineSectionKey(const Str& Section, const Str& Key, const Str& Value) {
  // The text is written first, then the epoch advances and the index takes the plain value.
  // Leaving out either later step would let a following lookup or a reused expansion return the
  // old value.
  WriteIniKeyEncoded(EngineContextText, Section, Key, Value);
  NoteSideEffect();
  ContextWritten(Section, Key, Value);
}

void SetFolderVariable(const Str& Name, const Str& Value) {
  SetEngineSectionKey(SecFolders(), Name, Value);
}

void SetEngineVariable(const Str& Name, const Str& Value) {
  SetEngineSectionKey(SecVariables(), Name, Value);
}

void SetItemSourceVariable(const Str& Name) {
  SetEngineVariable(Str("@INSTITEMSOURCE"), Name);
}

void SetItemCaptionVariable(const Str& Caption, const Str& Name) {
  // An item without a caption is shown to the lookups under its name.
  SetEngineVariable(Str("@INSTITEMCAPTION"), Caption.Empty() ? Name : Caption);
}

// The option bits combine: 1 leaves out the DEFAULT section, 4 uses Default when nothing was
// found, 8 decodes escapes, 0x10 expands variables and 0x20 puts VPS_ before the key.
// ReadGroupList passes 0x19, which is 0x10 + 8 + 1: its own section alone, expanded, then
// unescaped. An empty value counts as missing throughout.
void LookupKeyInContext(const Str& Section, const Str& Key, const Str& Default, Str& Value,
                        uint32_t Options) {
  // The prefixed key is used for the DEFAULT section as well.
  Str key = (Options & 0x20) ? Str("VPS_") + Key : Key;
  ContextKey(Section, key, Value);
  if (Value.Empty() && !(Options & 1))
    GetIniValue(EngineContextText, SecDefault(), key, &ProjectSyntax(), 0, 0, Value);
  if (Value.Empty() && (Options & 4)) Value = Default;
  // Expansion comes before the escapes, so escapes brought in by an inserted value are decoded
  // too.
  if (Options & 0x10) ExpandVariables(Value);
  if ((Options & 8) && !Value.Empty())
    ExpandEscapes(Value, 0, -1, '|', IsRtfText(Value) ? 512 : 256);
}

void ReadContextKey(const Str& Section, const Str& Key, Str& Value, uint32_t Options) {
  LookupKeyInContext(Section, Key, Str(), Value, Options);
}

void ReadFolderVariable(const Str& Name, Str& Value) {
  ReadContextKey(SecFolders(), Name, Value, 1);
}

void ReadEngineVariable(const Str& Name, Str& Value) {
  ReadContextKey(SecVariables(), Name, Value, 1);
}

// ============================================================================
// Value cache
// ============================================================================

namespace {

// Holds values as named blocks in one byte buffer. No scope clears it: values last from one
// expansion to the next until ClearVarValueCache is called.
struct TValueCache {
  TMemBufInfo Buf;
  TValueCache() { InitByteBuf(Buf); }
  ~TValueCache() { ClearBuf(Buf); }
};

TValueCache& Cache() {
  static TValueCache c;
  return c;
}

} // namespace

void StoreCachedValue(const Str& Name, const Str& Value, uint32_t Flags) {
  if (Name.Empty()) return;
  Str data = Value;
  // The flags follow the value as four bytes, lowest first: the value "ab" with flags 0x8002 is
  // stored as 61 62 02 80 00 00. ReadCachedValue takes them apart in the same order.
  char f[4] = {char(Flags), char(Flags >> 8), char(Flags >> 16), char(Flags >> 24)};
  data += Str(f, 4);
  TailSetBlock(Cache().Buf, Name, data.Ptr(), data.Length(), 0, 0);
  NoteSideEffect();
}

bool ReadCachedValue(const Str& Name, uint32_t& Flags, Str& Value) {
  TTailBlockInfo info;
  // A stored empty value still has its four flag bytes, so it counts as a hit; a missing name or a
  // shorter block clears both outputs.
  if (Name.Empty() || !TailFindBlockIn(Cache().Buf, Name, 0, info) || info.DataLength < 4) {
    ClearStr(Value);
    Flags = 0;
    return false;
  }
  const uint8_t* d = info.DataAddress;
  int32_t n = info.DataLength - 4;
  Flags = uint32_t(d[n]) | uint32_t(d[n + 1]) << 8 | uint32_t(d[n + 2]) << 16 |
          uint32_t(d[n + 3]) << 24;
  Value = Str(d, n);
  return true;
}

void ClearVarValueCache() {
  ClearBuf(Cache().Buf);
  InitByteBuf(Cache().Buf);
  // Values expanded earlier may have come from the cache, so clearing it must advance the epoch as
  // a write does.
  NoteSideEffect();
}

// ============================================================================
// Modifiers
// ============================================================================

namespace {

struct TModifier {
  const char* Name;
  uint32_t Flag;
};

// Names are compared over their whole length, so the order of the rows doesn't matter even where
// one begins another, as "=?" does "=?@". ParseReferenceModifiers looks for the closing dot at
// most five characters on, which admits names of up to four characters; a longer name here needs a
// wider search there. A flag of 0 would read as unknown.
constexpr TModifier ModifierTable[23] = {{"\"\"", vfLiteral},
                                         {"RQ", vfRequired},
                                         {"EF", vfFileMap},
                                         {"EI", vfFileMapIni},
                                         {"SF", vfFile},
                                         {"RE", vfRegistry},
                                         {"IE", vfIni},
                                         {"URL", vfUrl},
                                         {"RSRC", vfResource},
                                         {"*+", vfScan},
                                         {"*-", vfProtected},
                                         {"*%", vfEnvironment},
                                         {"*=", vfStore},
                                         {"**", vfNoStore},
                                         {"=?@", vfSelectPacked},
                                         {"=?", vfSelect},
                                         {"()", vfEval},
                                         {"\\\\", vfPathJoin},
                                         {"\\c", vfPathC},
                                         {"-\\", vfPathMinus},
                                         {"+\\", vfPathPlus},
                                         {"-\\c", vfPathMinus | vfPathC},
                                         {"+\\c", vfPathPlus | vfPathC}};

} // namespace

uint32_t LookupModifier(const char* Text, int32_t Length) {
  for (const auto& m : ModifierTable)
    if (SameTextNoCase(m.Name, int32_t(std::strlen(m.Name)), Text, Length)) return m.Flag;
  return 0;
}

// Modifiers stand in front of the name between dots, the closing dot of one opening the next. For
// ".RQ.:=X.Name" the first round takes RQ and moves to position 3, the second takes X as target
// and moves to 7, and the third finds no closing dot and stops. ModifierText is then ".RQ.",
// Target is "X" and Text is "Name".
uint32_t ParseReferenceModifiers(Str& Text, uint32_t Options, Str& ModifierText, Str& Target) {
  ClearStr(ModifierText);
  ClearStr(Target);
  const char* t = Text.c_str();
  int32_t len = Text.Length();
  int32_t pos = 0;
  uint32_t flags = 0;
  bool parsed = false;
  while (pos < len && t[pos] == '.' && len - pos >= 3) {
    if (t[pos + 1] == ':' && (t[pos + 2] == '=' || t[pos + 2] == ':')) {
      int32_t from = pos + 3;
      const void* d = from < len ? std::memchr(t + from, '.', size_t(len - from)) : nullptr;
      // An assignment without its closing dot is no modifier; it stays part of the name.
      if (!d) break;
      int32_t q = int32_t(static_cast<const char*>(d) - t);
      // Both forms name a target; the one with the double colon also sets vfAssignOnly.
      if (t[pos + 2] == ':') flags |= vfAssignOnly;
      if (!Target.Empty()) Target += "::";
      Target += Str(t + from, q - from);
      pos = q;
      parsed = true;
      continue;
    }
    int32_t q = -1;
    for (int32_t k = pos + 1; k < len && k <= pos + 5; ++k) {
      if (t[k] == 0) break;
      if (t[k] == '.') {
        q = k;
        break;
      }
    }
    if (q < 0) break;
    uint32_t flag = LookupModifier(t + pos + 1, q - pos - 1);
    if (!flag) break;
    // Tests for all bits of the flag, because some rows carry two: after "-\" the modifier "-\c"
    // still adds vfPathC and its text. A plain repeat adds nothing.
    if ((flags & flag) != flag) {
      flags |= flag;
      ModifierText += Str(t + pos, q - pos);
    }
    pos = q;
    parsed = true;
    // What follows the literal modifier is taken as it is, even if it looks like another modifier.
    if (flag == vfLiteral) break;
  }
  if (!ModifierText.Empty()) ModifierText += '.';
  int32_t nameStart = parsed ? pos + 1 : 0;
  if (!(flags & vfSources) && nameStart < len && t[nameStart] == '^') flags |= vfCaret;
  // The cut comes last because t points into Text. Option 1 only reports the modifiers and leaves
  // Text whole.
  if (!(Options & 1) && nameStart > 0) DeleteStrRange(Text, 0, nameStart, 0);
  return flags;
}

// ============================================================================
// Resolution
// ============================================================================

namespace {

void TrimTargets(TLevelInfo& L) {
  TrimSpaces(L.Targets);
}

// A selection: item 0 of the name is the test text, every further item a
// key with an optional result; the first key whose expression (key
// followed by the test text) is true chooses its result.
void ResolveSelection(TLevelInfo& L) {
  // The outcome hangs on an evaluated expression, so the value must not be reused for the same
  // text.
  NoteImpure();
  bool packed = L.Flags & vfSelectPacked;
  char alt = packed ? '\x0E' : ';', res = packed ? '\x0F' : ':';
  const char* t = L.RefText.c_str();
  int32_t n = L.RefText.Length();
  auto next = [&](int32_t p) {
    const void* h = p < n ? std::memchr(t + p, alt, size_t(n - p)) : nullptr;
    return h ? int32_t(static_cast<const char*>(h) - t) : n;
  };
  int32_t e0 = next(0);
  Str test(t, e0);
  Str lastKey;
  bool any = false;
  // Admitting p == n gives a trailing separator its empty last item. A name without a separator
  // has e0 == n, so no key is tried and the value is empty.
  for (int32_t p = e0 + 1; p <= n && e0 < n;) {
    int32_t e = next(p);
    const void* h = std::memchr(t + p, res, size_t(e - p));
    int32_t ke = h ? int32_t(static_cast<const char*>(h) - t) : e;
    Str key(t + p, ke - p);
    lastKey = key;
    any = true;
    Str expr;
    if (EvaluateExpressionText(test, key, efInsertName, L.Stack, nullptr, expr) != 0) {
      if (h) {
        // For "x;a:1;b:2" the test text is x. If the expression for a is true the value is 1;
        // otherwise b is tried. The chosen result alone is expanded, so references in the other
        // results have no side effects.
        L.Value = Str(t + ke + 1, e - ke - 1);
        ExpandWithContext(L.Value, L.Stack);
      } else {
        // A key without a result stands for itself, unexpanded.
        L.Value = key;
      }
      return;
    }
    if (e >= n) break;
    p = e + 1;
  }
  // When no key is true the last one becomes the value, b in the example, and the flags are
  // dropped with it.
  L.Value = any ? lastKey : Str();
  L.Flags = 0;
}

} // namespace

// Fills Value, Name, Args, Targets and Flags of the level from RefText, consuming the modifiers in
// it. Depending on the flags it evaluates a selection, marks the level final without a lookup, or
// expands the name and searches the variable sources. Storing the value is left to
// StoreAssignment.
void ResolveReference(TLevelInfo& L, uint32_t Options) {
  ClearStr(L.Value);
  ClearStr(L.Name);
  ClearStr(L.Args);
  if (L.RefText.Empty()) {
    L.Flags = 0;
    return;
  }
  L.Flags = ParseReferenceModifiers(L.RefText, 0, L.ModifierText, L.Targets);
  if ((L.Flags & (vfSelect | vfSelectPacked)) && !(Options & 1)) {
    ResolveSelection(L);
    TrimTargets(L);
    return;
  }
  // With one of these flags no variable is looked up here: Value stays empty unless the literal
  // modifier copies the body.
  if (L.Flags & 0xFDC) {
    if ((L.LevelFlags & 4) && L.Parent && !L.Parent->Name.Empty()) {
      // Records in the level that the name was taken from the parent.
      L.LevelFlags |= 1;
      L.Flags |= L.Parent->Flags & 0x204000;
      L.Name = L.Parent->Name;
    }
    if (L.Flags & vfLiteral) {
      L.Value = L.RefText;
      // Must follow the parent step, so that a literal ends without a name even when one was
      // inherited.
      ClearStr(L.Name);
    }
    L.Flags |= vfFinal;
    TrimTargets(L);
    return;
  }
  Str name = L.RefText;
  // A name may itself be put together from references, so it is expanded before it is split at
  // "::" or at its parenthesis.
  if (HasVariableDelimiter(name)) {
    // The nested expansion takes a level of its own.
    if (Depth() + 1 >= MaxExpandDepth) {
      CycleMarker(name, L.Value);
      L.Flags |= vfFinal;
      return;
    }
    ++Depth();
    ExpandWithContext(name, L.Stack);
    --Depth();
  }
  // Everything behind the first "::" joins the targets: "A::B::C" gives the name A and the targets
  // "B::C", and an earlier target X makes them "X::B::C". The rest is copied out before the name
  // is cut.
  int32_t q = FindSubStr(name, 0, -1, Str("::"), 0);
  if (q >= 0) {
    L.ExtraNames = Str(name.c_str() + q + 2, name.Length() - q - 2);
    if (!L.Targets.Empty()) L.Targets += "::";
    L.Targets += L.ExtraNames;
    SetStrLength(name, q);
  }
  L.Name = name;
  if (name.Empty()) {
    L.Flags |= vfFinal;
    TrimTargets(L);
    return;
  }
  int32_t n = name.Length();
  if (name[n - 1] == ')') {
    // "F(a,b)" has length 6 with the parenthesis at 1, so the arguments are the 6 - 1 - 2 = 3
    // characters "a,b" and the name becomes F. A parenthesis at position 0 leaves the name whole.
    int32_t open = FindChar(name, 0, -1, '(', 0);
    if (open > 0) {
      L.Args = Str(name.c_str() + open + 1, n - open - 2);
      SetStrLength(name, open);
      L.Name = name;
    }
  }
  Str v;
  uint32_t cached = 0;
  // The first source that knows the name wins, so a cached value hides an engine variable of the
  // same name but not a folder variable. A special folder ends the search even with an empty
  // value.
  if (ResolveFolderVariable(name, v)) {
    L.Value = v;
    L.Flags |= vfFinal;
  } else if (ReadFolderVariable(name, v), !v.Empty()) {
    L.Value = v;
    L.Flags = (L.Flags & 0xFCD0000) | vfFolder;
  } else if (ReadCachedValue(name, cached, v)) {
    L.Value = v;
    // The flags stored with the value are added to those of the reference, less the source bits,
    // so a cached value isn't treated as a source to be read again.
    L.Flags = ((L.Flags | cached) & ~vfSources) | vfCached | vfFinal;
  } else {
    ReadEngineVariable(name, v);
    L.Value = v;
    // An empty value gets no vfFinal, which sets an unknown name apart from a found one.
    if (!v.Empty()) L.Flags |= vfFinal;
  }
  TrimTargets(L);
}

void ReadCaretReference(const Str& Text, TVarStackInfo* Stack, Str& Value) {
  Str t = Text;
  // Expanding before the split lets a reference supply the section, the key or both.
  ExpandWithContext(t, Stack);
  TTknInfo caret;
  caret.Delimiter = Str("^");
  Str section, key;
  GetTokenItem(t, section, 1, 0, caret);
  GetTokenItem(t, key, 2, 0, caret);
  LookupKeyInContext(section, key, Str(), Value, 1);
}

// Empty values are not stored, so they don't replace a value cached earlier. Explicit targets take
// precedence: with them, the name itself is not stored even if vfStore is set.
void StoreAssignment(const TLevelInfo& L, uint32_t Options) {
  if ((Options & 1) || L.Value.Empty()) return;
  uint32_t mask = L.Flags & 0x18C022;
  if (!L.Targets.Empty()) {
    const char* t = L.Targets.c_str();
    int32_t n = L.Targets.Length(), p = 0;
    // For "B::C" the first round stores B and moves to 3; the second finds no further separator,
    // stores C and moves to 6, past the length of 4. An empty target is ignored by
    // StoreCachedValue.
    while (p <= n) {
      int32_t e = FindSubStr(L.Targets, p, -1, Str("::"), 0);
      if (e < 0) e = n;
      Str target(t + p, e - p);
      TrimSpaces(target);
      StoreCachedValue(target, L.Value, mask);
      p = e + 2;
    }
  } else if ((L.Flags & vfStore) && !(L.Flags & vfNoStore) && !L.Name.Empty()) {
    StoreCachedValue(L.Name, L.Value, mask);
  }
}

// Removes a trailing separator when the text behind the reference brings its own. True means that
// Value still ends with one, so the separator behind would double it.
bool JoinPathSeparator(Str& Value, char Behind) {
  if (Behind != '\\' && Behind != '/') return false;
  if (Value.Empty()) return false;
  NormalizePath(Value, PathNoValidate | PathNoTrailingSep, Value);
  return EndsWithSeparator(Value, 0);
}

void ApplyPathModifiers(Str& Value, uint32_t Flags) {
  bool c = Flags & vfPathC, minus = Flags & vfPathMinus, plus = Flags & vfPathPlus;
  uint32_t opts;
  // The pairs with vfPathC are tested before the single flags, which would otherwise catch them.
  // Minus wins over plus when both are set, and vfPathC drops PathNoValidate.
  if (minus && c)
    opts = PathNoTrailingSep;
  else if (plus && c)
    opts = PathTrailingSep;
  else if (minus)
    opts = PathNoValidate | PathNoTrailingSep;
  else if (plus)
    opts = PathNoValidate | PathTrailingSep;
  else if (c)
    opts = 0;
  else
    return;
  // An empty value is left alone, so no separator is added to nothing.
  if (!Value.Empty()) NormalizePath(Value, opts, Value);
}

// ============================================================================
// Special folders
// ============================================================================

const char* const CsidlTable[39] = {"CSIDL_ADMINTOOLS",
                                    "CSIDL_ALTSTARTUP",
                                    "CSIDL_APPDATA",
                                    "CSIDL_COMMON_ADMINTOOLS",
                                    "CSIDL_COMMON_ALTSTARTUP",
                                    "CSIDL_COMMON_APPDATA",
                                    "CSIDL_COMMON_DESKTOPDIRECTORY",
                                    "CSIDL_COMMON_DOCUMENTS",
                                    "CSIDL_COMMON_FAVORITES",
                                    "CSIDL_COMMON_PROGRAMS",
                                    "CSIDL_COMMON_STARTMENU",
                                    "CSIDL_COMMON_STARTUP",
                                    "CSIDL_COMMON_TEMPLATES",
                                    "CSIDL_CONTROLS",
                                    "CSIDL_COOKIES",
                                    "CSIDL_DESKTOP",
                                    "CSIDL_DESKTOPDIRECTORY",
                                    "CSIDL_DRIVES",
                                    "CSIDL_FAVORITES",
                                    "CSIDL_FONTS",
                                    "CSIDL_HISTORY",
                                    "CSIDL_INTERNET_CACHE",
                                    "CSIDL_LOCAL_APPDATA",
                                    "CSIDL_MYMUSIC",
                                    "CSIDL_MYPICTURES",
                                    "CSIDL_NETHOOD",
                                    "CSIDL_PERSONAL",
                                    "CSIDL_PRINTERS",
                                    "CSIDL_PRINTHOOD",
                                    "CSIDL_PROGRAM_FILES",
                                    "CSIDL_PROGRAM_FILES_COMMON",
                                    "CSIDL_PROGRAMS",
                                    "CSIDL_RECENT",
                                    "CSIDL_SENDTO",
                                    "CSIDL_STARTMENU",
                                    "CSIDL_STARTUP",
                                    "CSIDL_SYSTEM",
                                    "CSIDL_TEMPLATES",
                                    "CSIDL_WINDOWS"};

namespace {
// The system's identifiers of the names above, in the same order.
constexpr int32_t CsidlIds[39] = {0x30, 0x1d, 0x1a, 0x2f, 0x1e, 0x23, 0x19, 0x2e, 0x1f, 0x17,
                                  0x16, 0x18, 0x2d, 0x03, 0x21, 0x00, 0x10, 0x11, 0x06, 0x14,
                                  0x22, 0x20, 0x1c, 0x0d, 0x27, 0x13, 0x05, 0x04, 0x1b, 0x26,
                                  0x2b, 0x02, 0x08, 0x09, 0x0b, 0x07, 0x25, 0x15, 0x24};
} // namespace

int32_t CsidlIdByName(const Str& Name) {
  // Every name in the table begins with CSIDL_, so most variable names are turned away before the
  // search.
  if (Name.Length() < 6 || Lower(Name[0]) != 'c') return -1;
  // CsidlTable and CsidlIds are paired by position and must be changed together. CSIDL_DESKTOP has
  // the identifier 0, so callers must test for a negative result to detect an unknown name.
  for (int32_t i = 0; i < 39; ++i)
    if (SameTextNoCase(CsidlTable[i], int32_t(std::strlen(CsidlTable[i])), Name.c_str(),
                       Name.Length()))
      return CsidlIds[i];
  return -1;
}

bool ResolveFolderVariable(const Str& Name, Str& Value) {
  int32_t id = CsidlIdByName(Name);
  if (id < 0) return false;
  ClearStr(Value);
  auto& query = EngineServices().FolderPath;
  if (query) {
    // The second query is made only when the first gives no path; a failed query is cleared so
    // that no partial text remains.
    if (!query(id, 0, Value)) ClearStr(Value);
    if (Value.Empty() && !query(id, 1, Value)) ClearStr(Value);
  }
  // True says that the name is a special folder, not that a path was found: Value may be empty, as
  // it is when no FolderPath service is set.
  return true;
}
