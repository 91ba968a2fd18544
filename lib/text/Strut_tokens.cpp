// Token lists: plain strings whose items are separated by a delimiter
// string. Every routine splits the list once into (start, length) pairs and
// works on that array; a caller may keep the array in a TTokenPosCache.
#include "text/Strut_impl.h"

namespace strut {

// Fills Items with one more item than there are counted delimiters. "a;;b" gives (0,1), (2,0),
// (3,1), and with tkMergeDelims (0,1), (3,1). An empty delimiter is never found, so the whole list
// is one item.
void SplitTokenList(const Str& List, uint32_t Flags, const TTknInfo& Info,
                    std::vector<int32_t>& Items) {
  Items.clear();
  int32_t len = List.Length();
  int32_t dl = Info.Delimiter.Length();
  std::vector<int32_t> occ;
  CollectOccurrences(List.c_str(), len, Info.Delimiter.c_str(), dl,
                     (Flags & tkDelimIgnoreCase) != 0, occ);
  Items.reserve(2 * (occ.size() + 1));
  int32_t start = 0;
  for (int32_t p : occ) {
    // Option 2: a delimiter right at the start of an item (a run, or the
    // text's start) adds no empty item.
    if ((Flags & tkMergeDelims) && p == start) {
      start = p + dl;
      continue;
    }
    Items.push_back(start);
    Items.push_back(p - start);
    start = p + dl;
  }
  // The last item is added even when it is empty, also with tkMergeDelims. Items thus holds at
  // least one pair after a split, which lets ItemsOf read an empty array as a cache not yet
  // filled.
  Items.push_back(start);
  Items.push_back(len - start);
}

} // namespace strut

using namespace strut;

namespace {

inline int32_t RealLen(int32_t l) {
  // A negative length marks an item as dealt with while keeping its real length. The complement is
  // used because it can also mark an empty item: ~0 is -1, whereas -0 would still be 0.
  return l < 0 ? ~l : l;
}

// The item pairs of List: the cache's (rebuilt when empty or stale) or a
// fresh split into Local.
std::vector<int32_t>& ItemsOf(const Str& List, uint32_t Flags, const TTknInfo& Info,
                              TTokenPosCache* Cache, std::vector<int32_t>& Local) {
  if (Cache) {
    // Bit 0 of State says the list text changed after the split. A rebuild leaves the bit set, so
    // the cache is split again on each use while it stays set.
    if (Cache->Items.empty() || (Cache->State & 1)) SplitTokenList(List, Flags, Info, Cache->Items);
    return Cache->Items;
  }
  SplitTokenList(List, Flags, Info, Local);
  return Local;
}

int32_t CountOf(const std::vector<int32_t>& Items) {
  return static_cast<int32_t>(Items.size() / 2);
}

// The item with one adjacent delimiter: the one behind it, or for the last
// of several items the one in front of it.
void CutRange(const std::vector<int32_t>& It, int32_t First, int32_t Last, int32_t& CutStart,
              int32_t& CutLen) {
  int32_t n = CountOf(It);
  int32_t s = It[2 * First];
  int32_t e = It[2 * Last] + RealLen(It[2 * Last + 1]);
  // In "a;b;c", cutting item 1 removes offsets 2 to 4, "b;", and cutting item 2 removes 3 to 5,
  // ";c". Ending at the next item's start also takes a whole run of merged delimiters. If the
  // range covers all items, there is no delimiter to take.
  if (Last < n - 1) {
    e = It[2 * (Last + 1)];
  } else if (First > 0) {
    s = It[2 * (First - 1)] + RealLen(It[2 * (First - 1) + 1]);
  }
  CutStart = s;
  CutLen = e - s;
}

// What the position record reports as the cut of one item: the item with the
// delimiter in front of it; item 0 takes the one behind it instead.
void ItemCutRange(const std::vector<int32_t>& It, int32_t Index, int32_t& CutStart,
                  int32_t& CutLen) {
  if (Index == 0) return CutRange(It, 0, 0, CutStart, CutLen);
  // For item 1 of "a;b;c" this gives start 1 and length 2, the text ";b", where CutRange would
  // choose "b;".
  CutStart = It[2 * (Index - 1)] + RealLen(It[2 * (Index - 1) + 1]);
  CutLen = It[2 * Index] + RealLen(It[2 * Index + 1]) - CutStart;
}

// With tkFromEnd, index 0 is the last item. Without tkClamp the result may be out of range, and
// callers must test it; Count is at least 1 because a split always yields an item.
int32_t ResolveIndex(int32_t Index, int32_t Count, uint32_t Flags) {
  if (Flags & tkFromEnd) Index = Count - 1 - Index;
  if (Flags & tkClamp) Index = Index < 0 ? 0 : (Index >= Count ? Count - 1 : Index);
  return Index;
}

// Shared worker of merge, subtract and intersect. Each nonempty item of List2 goes through
// AddTokenItem with one cache, where a matched item is marked and later searches pass over it.
// Repeated items are therefore paired one to one: taking "a" from "a;a;b" leaves "a;b".
void ApplyTokenList(const Str& List1, const Str& List2, const TTknInfo& Info1,
                    const TTknInfo& Info2, TTokenItemCallback Callback, void* User, Str& Result,
                    uint32_t Mode) {
  Str second = List2; // Result may be List2 itself
  Result = List1;
  TTokenPosCache cache;
  std::vector<int32_t> items2;
  SplitTokenList(second, Info2.Flags, Info2, items2);
  for (int32_t i = 0; i < CountOf(items2); ++i) {
    int32_t l = items2[2 * i + 1];
    if (l <= 0) continue;
    Str item(second.c_str() + items2[2 * i], l);
    // tkDeferred makes a removal just mark the cache entry. The text of Result stays put, so the
    // cached positions remain valid until the final pass.
    AddTokenItem(Result, item, Mode | tkDeferred | tkNoCopy, Info1, &cache);
    // The callback runs after the item has been applied. Returning false stops later items, but
    // what was done so far stays and marked items are still dropped.
    if (Callback && !Callback(item, i, User)) break;
  }
  if (!(Mode & tkRemove)) return;
  // Drop every marked (and with 0x4000 every empty) item in one pass.
  if (cache.Items.empty() || (cache.State & 1)) return;
  bool dropEmpty = Info1.Flags & tkSubtractEmpty;
  Str out;
  bool any = false;
  const char* t = Result.c_str();
  for (int32_t i = 0; i < CountOf(cache.Items); ++i) {
    int32_t l = cache.Items[2 * i + 1];
    if (l < 0 || (l == 0 && dropEmpty)) continue;
    // Tests any and not whether out is empty, because the first item kept may itself be empty and
    // still needs a delimiter behind it.
    if (any) out += Info1.Delimiter;
    out += Str(t + cache.Items[2 * i], l);
    any = true;
  }
  Result = out;
}

// Exchanges the texts of items A < B within List.
void ExchangeItems(Str& List, const std::vector<int32_t>& It, int32_t A, int32_t B) {
  const char* t = List.c_str();
  int32_t sa = It[2 * A], la = RealLen(It[2 * A + 1]);
  int32_t sb = It[2 * B], lb = RealLen(It[2 * B + 1]);
  // Joins the text before A, item B, the text between, item A and the rest: "a;bb;c" with items 0
  // and 1 becomes "bb;a;c". The total length is unchanged, but starts may shift, so the pairs in
  // It no longer fit afterwards.
  Str out(t, sa);
  out += Str(t + sb, lb);
  out += Str(t + sa + la, sb - sa - la);
  out += Str(t + sa, la);
  out += Str(t + sb + lb, List.Length() - sb - lb);
  List = out;
}

} // namespace

int32_t GetTokenCount(const Str& List, uint32_t Flags, const TTknInfo& Info) {
  std::vector<int32_t> it;
  SplitTokenList(List, Flags | Info.Flags, Info, it);
  return CountOf(it);
}

// Returns the item count, or one less when the item was deleted. An index out of range empties
// Item and deletes nothing.
int32_t GetTokenItem(Str& List, Str& Item, int32_t Index, uint32_t Flags, const TTknInfo& Info,
                     TTokenPosCache* Cache) {
  uint32_t f = Flags | Info.Flags;
  std::vector<int32_t> local;
  std::vector<int32_t>& it = ItemsOf(List, f, Info, Cache, local);
  int32_t n = CountOf(it);
  Index = ResolveIndex(Index, n, f);
  if (Index < 0 || Index >= n) {
    ClearStr(Item);
    return n;
  }
  int32_t s = it[2 * Index], l = it[2 * Index + 1];
  if (l < 0 || (f & tkNoCopy))
    ClearStr(Item);
  else
    Item = Str(List.c_str() + s, l);
  if (!(f & tkDelete)) return n;
  // A deferred delete needs a cache to hold the mark. Text and pairs stay, so the indexes of other
  // items don't move. Without a cache the item is cut at once.
  if ((f & tkDeferred) && Cache) {
    // Complementing a marked length again would bring the item back, so only unmarked ones are
    // flipped.
    if (l >= 0) it[2 * Index + 1] = ~l;
    return n - 1;
  }
  int32_t cs, cl;
  CutRange(it, Index, Index, cs, cl);
  Splice(List, cs, cl, nullptr, 0);
  // The cut shifted the items behind it, so the cached starts no longer fit the text.
  if (Cache) Cache->State |= 1;
  return n - 1;
}

void GetTokenItemPos(const Str& List, int32_t Index, uint32_t Flags, const TTknInfo& Info,
                     TTokenItemPos& Pos) {
  uint32_t f = Flags | Info.Flags;
  std::vector<int32_t> it;
  SplitTokenList(List, f, Info, it);
  int32_t n = CountOf(it);
  Index = ResolveIndex(Index, n, f);
  // The resolved index is reported even when it is out of range; the starts then remain -1 and the
  // lengths 0.
  Pos = {Index, -1, 0, -1, 0, n};
  if (Index < 0 || Index >= n) return;
  Pos.Start = it[2 * Index];
  Pos.Length = it[2 * Index + 1];
  ItemCutRange(it, Index, Pos.CutStart, Pos.CutLength);
}

// Copies Count items from First, with the delimiters between them, and cuts them from List with
// tkDelete. A negative Count means all items from First on. Text must not be List, since it is
// cleared before List is read.
void GetTokenItemRange(Str& List, int32_t First, int32_t Count, uint32_t Flags,
                       const TTknInfo& Info, Str& Text) {
  uint32_t f = Flags | Info.Flags;
  ClearStr(Text);
  if (Count == 0 || List.Empty()) return;
  std::vector<int32_t> it;
  SplitTokenList(List, f, Info, it);
  int32_t n = CountOf(it);
  if (Count < 0) {
    Count = n;
    if (First < 0) First = 0;
  }
  // A negative First asks for the last Count items: of 5 items with Count 2, it becomes 3. With
  // tkFromEnd, First 1 of 5 items also becomes 3, and the range still runs forward from there.
  if (First < 0)
    First = (f & tkFromEnd) ? 0 : n - Count;
  else if (f & tkFromEnd)
    First = n - 1 - First;
  if (First < 0) First = 0;
  if (First > n - 1) First = n - 1;
  // Compared as n - First, because First + Count could overflow for a very large Count.
  if (Count > n - First) Count = n - First;
  int32_t last = First + Count - 1;
  int32_t s = it[2 * First];
  int32_t e = it[2 * last] + it[2 * last + 1];
  Text = Str(List.c_str() + s, e - s);
  if (f & tkDelete) {
    int32_t cs, cl;
    CutRange(it, First, last, cs, cl);
    Splice(List, cs, cl, nullptr, 0);
  }
}

void SetTokenItem(Str& List, int32_t Index, const Str& Item, const TTknInfo& Info) {
  if (Index < 0) return;
  std::vector<int32_t> it;
  SplitTokenList(List, Info.Flags, Info, it);
  int32_t n = CountOf(it);
  if (Index < n) {
    Splice(List, it[2 * Index], it[2 * Index + 1], Item.c_str(), Item.Length());
    return;
  }
  // Past the end, Index - n + 1 delimiters are added: setting item 4 of "a;b" to "x" gives
  // "a;b;;;x". The addition is built apart from List, so Item is still intact if it is List
  // itself.
  Str add;
  for (int32_t i = n; i <= Index; ++i) add += Info.Delimiter;
  add += Item;
  List += add;
}

int32_t FindTokenItemEx(const Str& List, const Str& Item, uint32_t Flags, const TTknInfo& Info,
                        TTokenPosCache* Cache, TTokenItemPos& Pos) {
  uint32_t f = Flags | Info.Flags;
  std::vector<int32_t> local;
  std::vector<int32_t>& it = ItemsOf(List, f, Info, Cache, local);
  int32_t n = CountOf(it);
  Pos = {-1, -1, 0, -1, 0, n};
  TCompareBufsFunc cmp = Info.Compare ? Info.Compare : CompareBufsEx;
  // The upper 16 bits of the token flags are handed to the compare function as its flags.
  uint32_t cf = Info.CompareFlags | (f >> 16);
  const char* t = List.c_str();
  for (int32_t i = 0; i < n; ++i) {
    int32_t l = it[2 * i + 1];
    // Marked items are skipped, so with a deferred cache each item can be matched just once.
    if (l < 0) continue;
    TCompareResult o{};
    cmp(t + it[2 * i], Item.c_str(), l, Item.Length(), 0, cf, Info.SearchInfo, o);
    if (o.Relation != 1) continue;
    Pos.Index = i;
    Pos.Start = it[2 * i];
    Pos.Length = l;
    ItemCutRange(it, i, Pos.CutStart, Pos.CutLength);
    return i;
  }
  return -1;
}

int32_t FindTokenItem(const Str& List, const Str& Item, uint32_t Flags, const TTknInfo& Info,
                      TTokenPosCache* Cache) {
  TTokenItemPos pos;
  return FindTokenItemEx(List, Item, Flags, Info, Cache, pos);
}

// Returns whether the item was in the list before the call. A new item goes to the front unless
// tkAppend is set; an item already present is left in place unless tkMoveExisting or tkRemove is
// set.
bool AddTokenItem(Str& List, const Str& Item, uint32_t Flags, const TTknInfo& Info,
                  TTokenPosCache* Cache) {
  uint32_t f = Flags | Info.Flags;
  // Moving and removing depend on the search result, so they override tkNoSearch.
  if (f & (tkMoveExisting | tkRemove)) f &= ~tkNoSearch;
  int32_t found = -1;
  if (!(f & tkNoSearch)) found = FindTokenItem(List, Item, f, Info, Cache);
  bool present = found >= 0;
  if (present && (f & (tkMoveExisting | tkRemove))) {
    Str dummy;
    GetTokenItem(List, dummy, found, (f | tkDelete | tkNoCopy) & ~(tkFromEnd | tkClamp), Info,
                 Cache);
  } else if (present && (f & tkDeferred) && Cache && !(Cache->State & 1)) {
    // The match is used up: a second equal item from the caller must find another partner or be
    // added.
    int32_t& l = Cache->Items[2 * found + 1];
    if (l >= 0) l = ~l;
  }
  if ((f & tkRemove) || (present && !(f & tkMoveExisting))) return present;
  // Read after a possible removal, so that moving the sole item of a list without deferral leaves
  // no stray delimiter.
  bool wasEmpty = List.Empty();
  bool delim = !wasEmpty || (f & tkAlwaysDelim);
  if (!(f & tkAppend)) {
    Str add = Item;
    if (delim) add += Info.Delimiter;
    Splice(List, 0, 0, add.c_str(), add.Length());
    // Inserting at the front shifts every cached start, so the cache is given up; appending below
    // can keep it in step.
    if (Cache) Cache->State |= 1;
    return present;
  }
  int32_t start = List.Length() + (delim ? Info.Delimiter.Length() : 0);
  if (delim) List += Info.Delimiter;
  List += Item;
  if (Cache && !Cache->Items.empty() && !(Cache->State & 1)) {
    int32_t l = Item.Length();
    // The added item is entered as marked, so a later equal item doesn't match it and is appended
    // too.
    if (f & tkDeferred) l = ~l;
    // Splitting an empty list gave the pair (0,0), which the new item replaces. With tkAlwaysDelim
    // the empty item stays and the new one follows it.
    if (wasEmpty && !delim) {
      Cache->Items.assign({0, l}); // the one empty item became this one
    } else {
      Cache->Items.push_back(start);
      Cache->Items.push_back(l);
    }
  }
  return present;
}

// With both texts given, replaces the first match in place and returns false if there is none.
// With one text it removes OldItem or adds NewItem, and the result tells whether that item was
// present before.
bool ChangeTokenItem(Str& List, const Str& OldItem, const Str& NewItem, uint32_t Flags,
                     const TTknInfo& Info) {
  if (!OldItem.Empty() && !NewItem.Empty()) {
    TTokenItemPos pos;
    if (FindTokenItemEx(List, OldItem, Flags, Info, nullptr, pos) < 0) return false;
    Splice(List, pos.Start, pos.Length, NewItem.c_str(), NewItem.Length());
    return true;
  }
  if (!OldItem.Empty()) return AddTokenItem(List, OldItem, Flags | tkRemove, Info);
  if (!NewItem.Empty()) return AddTokenItem(List, NewItem, Flags, Info);
  return false;
}

void IncludeTokenItem(Str& List, const Str& Item, uint32_t Flags, bool Include,
                      const TTknInfo& Info) {
  AddTokenItem(List, Item, Include ? (Flags & ~tkRemove) : (Flags | tkRemove), Info);
}

void ForEachTokenItem(const Str& List, uint32_t Flags, TTokenItemCallback Callback, void* User,
                      const TTknInfo& Info) {
  if (!Callback) return;
  uint32_t f = Flags | Info.Flags;
  Str keep = List; // the callback may change the caller's list
  std::vector<int32_t> it;
  SplitTokenList(keep, f, Info, it);
  int32_t n = CountOf(it);
  for (int32_t k = 0; k < n; ++k) {
    // The callback receives the index counted from the front, also when the walk runs backwards.
    // Skipped empty items still count in it.
    int32_t i = (f & tkFromEnd) ? n - 1 - k : k;
    int32_t l = it[2 * i + 1];
    if (l == 0 && !(f & tkEmptyItems)) continue;
    if (!Callback(Str(keep.c_str() + it[2 * i], l), i, User)) return;
  }
}

void MergeTokenLists(const Str& List1, const Str& List2, const TTknInfo& Info1,
                     const TTknInfo& Info2, TTokenItemCallback Callback, void* User, Str& Result) {
  // "a;b" merged with "b;b;c" gives "a;b;b;c" under plain flags: the first "b" pairs with the one
  // in List1, the second finds no unmarked partner and is appended.
  ApplyTokenList(List1, List2, Info1, Info2, Callback, User, Result, tkAppend);
}

void SubtractTokenList(const Str& List1, const Str& List2, const TTknInfo& Info1,
                       const TTknInfo& Info2, TTokenItemCallback Callback, void* User,
                       Str& Result) {
  ApplyTokenList(List1, List2, Info1, Info2, Callback, User, Result, tkRemove);
}

void SubtractTokenListSimple(const Str& List1, const Str& List2, const TTknInfo& Info,
                             Str& Result) {
  ApplyTokenList(List1, List2, Info, Info, nullptr, nullptr, Result, tkRemove);
}

void IntersectTokenLists(const Str& List1, const Str& List2, const TTknInfo& Info1,
                         const TTknInfo& Info2, TTokenItemCallback Callback, void* User,
                         Str& Result) {
  Str left = List1, rest;
  // Computes List1 minus (List1 minus List2): for "a;b;c" and "b;c;d", rest is "a" and Result is
  // "b;c", in List1's order. The callback is passed to the second step, so it sees the items that
  // are dropped.
  ApplyTokenList(left, List2, Info1, Info2, nullptr, nullptr, rest, tkRemove);
  ApplyTokenList(left, rest, Info1, Info1, Callback, User, Result, tkRemove);
}

void SortTokenItems(Str& List, uint32_t Flags, const TTknInfo& Info) {
  uint32_t f = Flags | Info.Flags;
  TCompareBufsFunc cmp = Info.Compare ? Info.Compare : CompareBufsEx;
  uint32_t cf = Info.CompareFlags | (f >> 16);
  // Relation 3 means the earlier item is the greater one and 2 that it is the smaller one; equal
  // items are not exchanged.
  int32_t swapWhen = (f & tkDescending) ? 2 : 3;
  std::vector<int32_t> it;
  SplitTokenList(List, f, Info, it);
  int32_t n = CountOf(it);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      TCompareResult o{};
      // Fetched for each compare because an exchange replaces the text of List.
      const char* t = List.c_str();
      cmp(t + it[2 * i], t + it[2 * j], it[2 * i + 1], it[2 * j + 1], 0, cf, nullptr, o);
      if (o.Relation != swapWhen) continue;
      ExchangeItems(List, it, i, j);
      // Exchanged texts may join into new delimiters: the list is split
      // again and its count may change.
      SplitTokenList(List, f, Info, it);
      n = CountOf(it);
    }
  }
}

// Exchanges the two items and leaves the others in place. A negative index means the last item;
// equal or too large indexes change nothing.
void MoveTokenItem(Str& List, int32_t IndexA, int32_t IndexB, uint32_t Flags,
                   const TTknInfo& Info) {
  uint32_t f = Flags | Info.Flags;
  std::vector<int32_t> it;
  SplitTokenList(List, f, Info, it);
  int32_t n = CountOf(it);
  if (IndexA < 0) IndexA = n - 1;
  if (IndexB < 0) IndexB = n - 1;
  if (IndexA == IndexB || IndexA >= n || IndexB >= n) return;
  // ExchangeItems takes the text between the items from A's end to B's start, so A must come
  // first.
  if (IndexA > IndexB) std::swap(IndexA, IndexB);
  ExchangeItems(List, it, IndexA, IndexB);
}

// Reads the element at Position and moves Position behind its delimiter, or to -1 at the end. The
// result combines 1 for an unclosed quote, 2 for content, 4 for quoted, 8 for a doubled quote and
// 0x10 for an unclosed bracket. Element must not be Text, since it is cleared first.
uint32_t NextListElement(const Str& Text, uint32_t Delimiters, int32_t& Position, uint8_t Quote,
                         uint8_t Open, uint8_t Close, Str& Element) {
  ClearStr(Element);
  int32_t len = Text.Length();
  const uint8_t* t = reinterpret_cast<const uint8_t*>(Text.c_str());
  if (Position < 0 || Position >= len) {
    Position = -1;
    return 0;
  }
  // The low byte comes first in the text; a zero second byte means a one-byte delimiter.
  uint8_t d1 = Delimiters & 0xFF, d2 = (Delimiters >> 8) & 0xFF;
  int32_t dlen = d2 ? 2 : 1;
  auto isDelim = [&](int32_t i) { return t[i] == d1 && (!d2 || (i + 1 < len && t[i + 1] == d2)); };
  int32_t start = Position;
  uint32_t state = 0;
  int32_t depth = 0;
  bool inQuote = false, quoted = false, content = false;
  Str q;
  int32_t i = start;
  for (; i < len; ++i) {
    uint8_t c = t[i];
    if (inQuote) {
      if (c == Quote) {
        // Two quotes in a row stand for one: "x""y", followed by a comma yields x"y with state 2 +
        // 4 + 8 = 14 and Position 7.
        if (i + 1 < len && t[i + 1] == Quote) {
          q += static_cast<char>(Quote);
          state |= 8;
          ++i;
        } else {
          inQuote = false;
        }
      } else {
        q += static_cast<char>(c);
      }
      continue;
    }
    // A delimiter inside quotes or brackets is part of the element and doesn't end it.
    if (depth == 0 && isDelim(i)) break;
    if (!Quote && !Open && !Close) {
      content = content || !IsBlank(c);
      continue;
    }
    // A quote opens only when nothing but blanks came before it, and once per element. Later
    // quotes are ordinary bytes, and text behind the closing quote doesn't reach Element.
    if (Quote && c == Quote && !content && !quoted) {
      quoted = inQuote = content = true;
      state |= 4;
      continue;
    }
    if (IsBlank(c)) continue;
    content = true;
    if (Open && c == Open)
      ++depth;
    else if (Close && c == Close && depth > 0)
      --depth;
  }
  if (content) state |= 2;
  if (depth > 0) state |= 0x10;
  // An unclosed quote has run to the end of the text, so Element stays empty and the scan is over.
  if (inQuote) {
    Position = -1;
    return state | 1;
  }
  Element = quoted ? q : Str(t + start, i - start);
  // After a delimiter at the very end, Position equals the text length; the next call then returns
  // an empty element, state 0 and Position -1.
  Position = i < len ? i + dlen : -1;
  return state;
}
