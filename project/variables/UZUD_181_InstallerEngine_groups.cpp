// The setup-group walk: from one type or group through the group lists of
// FILES_GROUPS, collecting the groups installed by default and the
// selectable choices.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/variables/UZUD_181_InstallerEngine_impl.h"

using namespace engine;

namespace {

ZSTR_CONST(SecGroups, "FILES_GROUPS")

void AddUnique(Str& List, const Str& Item) {
  TTknInfo semi;
  semi.Delimiter = Str(";");
  if (FindTokenItem(List, Item, 0, semi) >= 0) return;
  if (!List.Empty()) List += ';';
  List += Item;
}

// Kind of a list item by its suffix (1 "?", 2 "??", else 0); Name without it.
int32_t ItemKind(const Str& Item, Str& Name) {
  Name = Item;
  TrimRightSpaces(Name);
  int32_t n = Name.Length(), kind = 0;
  if (n >= 2 && Name[n - 1] == '?' && Name[n - 2] == '?')
    kind = 2;
  else if (n >= 1 && Name[n - 1] == '?')
    kind = 1;
  SetStrLength(Name, n - kind);
  TrimSpaces(Name);
  return kind;
}

// What walking one group gives, whatever list its caller collects into: the
// names it installs by default and the choice entries it adds to its
// caller's list, each in the order first met (adding them again to a list
// changes nothing), and the selectable items met below it.
struct TGroupResult {
  int64_t Count = 0;
  std::vector<Str> Installed;
  std::vector<Str> Choices;
};

struct TGroupWalk {
  int32_t Mode;
  int32_t Visits = 0;
  std::vector<Str> Path; // groups being walked, outermost first
  // Each group is walked once per walk: a tree whose lists share groups
  // many times over takes the time of its distinct groups, not of its paths.
  // Keyed by the name in lower case.
  std::unordered_map<std::string, TGroupResult> Done;
};

bool OnWalkPath(const TGroupWalk& W, const Str& Name) {
  for (const Str& p : W.Path)
    if (SameTextNoCase(p.c_str(), p.Length(), Name.c_str(), Name.Length())) return true;
  return false;
}

void AddOnce(std::vector<Str>& Seq, const Str& Item) {
  for (const Str& s : Seq)
    if (s == Item) return;
  Seq.push_back(Item);
}

void AddAllOnce(std::vector<Str>& Seq, const std::vector<Str>& Items) {
  for (const Str& i : Items) AddOnce(Seq, i);
}

const TGroupResult& Walk(TGroupWalk& W, const Str& Name);

// The result of a group walked as an item of another; an empty one where
// the walk stops (depth, a group that includes itself, the visit limit).
const TGroupResult& WalkItem(TGroupWalk& W, const Str& Name) {
  static const TGroupResult none;
  auto it = W.Done.find(LowerKey(Name.c_str(), Name.Length()));
  if (it != W.Done.end()) return it->second;
  // A group already on the path includes itself: its items count once.
  if (int32_t(W.Path.size()) >= MaxGroupDepth || W.Visits >= MaxGroupVisits || OnWalkPath(W, Name))
    return none;
  return Walk(W, Name);
}

const TGroupResult& Walk(TGroupWalk& W, const Str& Name) {
  ++W.Visits;
  W.Path.push_back(Name);
  TGroupResult r;
  Str list;
  ReadGroupList(Name, list);
  const char* t = list.c_str();
  int32_t n = list.Length();
  for (int32_t p = 0; p < n;) {
    const void* h = std::memchr(t + p, ';', size_t(n - p));
    int32_t e = h ? int32_t(static_cast<const char*>(h) - t) : n;
    Str item(t + p, e - p), name;
    p = e + 1;
    int32_t kind = ItemKind(item, name);
    if (name.Empty()) continue;
    if (kind == 0) {
      AddOnce(r.Installed, name);
      const TGroupResult& sub = WalkItem(W, name);
      AddAllOnce(r.Installed, sub.Installed);
      AddAllOnce(r.Choices, sub.Choices);
      r.Count += sub.Count;
      continue;
    }
    ++r.Count;
    if (W.Mode != 0 && W.Mode != kind) {
      Str changed;
      SetSelectableKind(Name, name, W.Mode, changed);
      kind = W.Mode;
    }
    const TGroupResult& sub = WalkItem(W, name);
    if (kind == 1) {
      AddOnce(r.Installed, name);
      AddAllOnce(r.Installed, sub.Installed);
    }
    r.Count += sub.Count;
    Str entry = name;
    if (kind == 2) {
      entry += '?';
    } else {
      // Marked when a choice below it is unselected by default (or marked).
      for (const Str& c : sub.Choices) {
        const char* b = c.c_str();
        int32_t colon = c.Length() - 1;
        while (colon >= 0 && b[colon] != ':') --colon;
        int32_t nameEnd = colon >= 0 ? colon : c.Length();
        if (nameEnd > 0 && b[nameEnd - 1] == '?') {
          entry += "??";
          break;
        }
      }
    }
    AddOnce(r.Choices, entry + ":" + Name);
  }
  r.Count = std::min<int64_t>(r.Count, INT32_MAX);
  W.Path.pop_back();
  return W.Done[LowerKey(Name.c_str(), Name.Length())] = std::move(r);
}

} // namespace

void ReadGroupList(const Str& Name, Str& List) {
  ReadContextKey(SecGroups(), MakeGroupsKey(Name), List, 0x19);
}

void WriteGroupList(const Str& Name, const Str& List) {
  SetEngineSectionKey(SecGroups(), MakeGroupsKey(Name), List);
}

void SetSelectableKind(const Str& Name, const Str& Item, int32_t Kind, Str& NewItem) {
  NewItem = Item + (Kind == 1 ? "?" : "??");
  TTknInfo semi;
  semi.Delimiter = Str(";");
  Str list;
  ReadContextKey(SecGroups(), MakeGroupsKey(Name), list, 1);
  if (!ChangeTokenItem(list, Item + "?", NewItem, 0, semi) &&
      !ChangeTokenItem(list, Item + "??", NewItem, 0, semi))
    return;
  WriteGroupList(Name, list);
}

int32_t EvalGroupExpression(const Str& Name, Str* Installed, Str* Choices, int32_t Mode) {
  TEngineScope scope;
  TGroupWalk w;
  w.Mode = Mode;
  const TGroupResult& r = Walk(w, Name);
  if (Installed)
    for (const Str& i : r.Installed) AddUnique(*Installed, i);
  if (Choices)
    for (const Str& c : r.Choices) AddUnique(*Choices, c);
  return int32_t(r.Count);
}
