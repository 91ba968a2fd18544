// The setup-group walk: from one type or group through the group lists of
// FILES_GROUPS, collecting the groups installed by default and the
// selectable choices.
#include <cstring>
#include <string>
#include <vector>

#include "project/UZUD_181_InstallerEngine.h"
#include "project/UZUD_181_InstallerEngine_impl.h"

using namespace engine;

namespace {

ZSTR_CONST(SecGroups, "FILES_GROUPS")

void AddUnique(Str& List, const Str& Item) {
  // The list is one string with ";" between its items. An item already present is not added again,
  // so the order is that of first appearance.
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

// Visits counts every group entered during the whole walk and never goes down, while Path grows
// and shrinks with the recursion. Together they bound both the depth and the total work.
struct TGroupWalk {
  int32_t Mode;
  int32_t Visits = 0;
  std::vector<Str> Path; // groups being walked, outermost first
};

bool OnWalkPath(const TGroupWalk& W, const Str& Name) {
  for (const Str& p : W.Path)
    if (SameTextNoCase(p.c_str(), p.Length(), Name.c_str(), Name.Length())) return true;
  return false;
}

// Returns the number of selectable items met at this level and below. Either list may be null,
// which means that nothing is collected for it.
int32_t Walk(TGroupWalk& W, const Str& Name, Str* Installed, Str* Choices) {
  // A group already on the path includes itself: its items count once.
  if (int32_t(W.Path.size()) >= MaxGroupDepth || ++W.Visits > MaxGroupVisits || OnWalkPath(W, Name))
    return 0;
  W.Path.push_back(Name);
  int32_t count = 0;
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
    // A plain item is no choice itself, so choices beneath it go straight into the caller's list.
    if (kind == 0) {
      if (Installed) AddUnique(*Installed, name);
      count += Walk(W, name, Installed, Choices);
      continue;
    }
    ++count;
    // A forced Mode rewrites the stored list, but the loop runs over its own copy in list, so its
    // positions stay valid.
    if (W.Mode != 0 && W.Mode != kind) {
      Str changed;
      SetSelectableKind(Name, name, W.Mode, changed);
      kind = W.Mode;
    }
    // Choices below a choice are gathered apart: they only decide its mark and are not added to
    // Choices.
    Str below;
    if (kind == 1) {
      if (Installed) AddUnique(*Installed, name);
      count += Walk(W, name, Installed, &below);
    } else {
      // Passing null for Installed keeps everything beneath an unselected choice out of the
      // default installation.
      count += Walk(W, name, nullptr, &below);
    }
    Str entry = name;
    if (kind == 2) {
      entry += '?';
    } else {
      // Marked when a choice below it is unselected by default (or marked).
      const char* b = below.c_str();
      int32_t bn = below.Length();
      for (int32_t q = 0; q < bn;) {
        const void* bh = std::memchr(b + q, ';', size_t(bn - q));
        int32_t be = bh ? int32_t(static_cast<const char*>(bh) - b) : bn;
        int32_t colon = be - 1;
        while (colon >= q && b[colon] != ':') --colon;
        int32_t nameEnd = colon >= q ? colon : be;
        if (nameEnd > q && b[nameEnd - 1] == '?') {
          entry += "??";
          break;
        }
        q = be + 1;
      }
    }
    // The parent group is part of the entry, so the same choice under two groups is listed twice.
    if (Choices) AddUnique(*Choices, entry + ":" + Name);
  }
  W.Path.pop_back();
  return count;
}

} // namespace

void ReadGroupList(const Str& Name, Str& List) {
  ReadContextKey(SecGroups(), MakeGroupsKey(Name), List, 0x19);
}

void WriteGroupList(const Str& Name, const Str& List) {
  SetEngineSectionKey(SecGroups(), MakeGroupsKey(Name), List);
}

// NewItem is set even when the group does not hold the item. The list is written back only if one
// of the two marked forms was found and replaced.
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

// Mode 0 only reads; 1 or 2 turns each choice reached into that kind and stores the change.
// Results are added to the lists passed in, which are not cleared here.
int32_t EvalGroupExpression(const Str& Name, Str* Installed, Str* Choices, int32_t Mode) {
  TEngineScope scope;
  TGroupWalk w;
  w.Mode = Mode;
  return Walk(w, Name, Installed, Choices);
}
