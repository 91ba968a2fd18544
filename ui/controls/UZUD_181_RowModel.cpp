#include "ui/controls/UZUD_181_RowModel.h"

#include <algorithm>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "text/Memory.h"
#include "text/Strut.h"

namespace {

void CheckLimit(int32_t Value, int32_t Max) {
  if (Value < 0 || Value > Max) throw ERangeError();
}

// The rows of a set that exist: a nil array holds none.
int32_t RowsIn(const TObjsRow* Rows, int32_t Count) {
  return Rows ? Count : 0;
}
int32_t CellsIn(const TObjsRow& Row) {
  return Row.Cells ? Row.CellCount : 0;
}

// The one-row default as declared, and the working copy a walk hands out.
const TObjsRow DefaultRow = {
    .Caption = GRID_TEXT("..."), .CaptionFormat = 0x100, .Height = 16, .Color = 0xDEFFFF};
TObjsRow DefaultRowInUse;

TObjsRow* FreshDefaultRow() {
  DefaultRowInUse = DefaultRow;
  return &DefaultRowInUse;
}

// Whether a plain walk with these options visits group Index.
bool GroupVisited(const TObjsRows& Model, int32_t Index, uint32_t Options) {
  const TObjsRowGroup* g = Model.Groups[Index];
  return g && (Model.OnlyGroup == 0 || Index == Model.OnlyGroup - 1 || (Options & rwAllGroups) ||
               (g->Flags & ogAlwaysShown));
}

struct TVisitors {
  TRowGroupVisitor Group;
  TRowVisitor Row;
  uint32_t Options;
  void* User;
  TCellVisitor CellAll;
  TCellVisitor CellShown;
  TRowVisitor RowFirst;
};

// One group of a walk; GridRow runs on across groups. False: stopped.
bool WalkGroup(TObjsRowGroup& G, int32_t Index, const TVisitors& V, int32_t& GridRow) {
  // 1. The row set: the collapsed form shows the alternative rows.
  TObjsRow* rows;
  int32_t count, tabLimit;
  if ((G.Flags & ogCollapsible) && !(G.Flags & ogExpanded)) {
    CheckLimit(G.AltRowCount, GridMaxRows);
    rows = G.AltRows;
    count = RowsIn(G.AltRows, G.AltRowCount);
    tabLimit = G.AltTabLimit;
    if (!rows) {
      rows = FreshDefaultRow();
      count = 1;
    }
  } else {
    CheckLimit(G.RowCount, GridMaxRows);
    rows = G.Rows;
    count = RowsIn(G.Rows, G.RowCount);
    tabLimit = G.TabLimit;
  }

  // 2. Number the tabs: consecutive rows with one non-zero key form a tab,
  // a row with key 0 is a tab by itself; from TabLimit on, key-0 rows are
  // common rows shown under every tab.
  const bool tabbed = (G.Flags & ogTabbed) != 0;
  G.TabRowCount = 0;
  G.ShownRowCount = 0;
  G.TabFirstRow = -1;
  G.TabLastRow = -1;
  int32_t limit = tabLimit > 0 ? tabLimit : count;
  int32_t tab = -1;
  for (int32_t i = 0; i < count; ++i) {
    TObjsRow& r = rows[i];
    r.TabContinued = 0;
    r.TabPosition = 0;
    if (!tabbed) {
      ++G.ShownRowCount;
      r.TabPosition = -1;
      continue;
    }
    const bool continues = r.TabKey != 0 && i > 0 && rows[i - 1].TabKey == r.TabKey;
    if (r.TabKey == 0) {
      r.TabNumber = ++tab;
      if (tabLimit > 0 && i >= tabLimit) {
        ++G.ShownRowCount;
        r.TabPosition = -1;
      } else if (tab == G.TabIndex) {
        ++G.ShownRowCount;
        ++G.TabRowCount;
        G.TabFirstRow = G.TabLastRow = i;
      }
    } else if (!continues) {
      r.TabNumber = ++tab;
      if (tab == G.TabIndex) {
        ++G.ShownRowCount;
        ++G.TabRowCount;
        G.TabFirstRow = G.TabLastRow = i;
      }
    } else {
      r.TabNumber = tab;
      r.TabContinued = 1;
      r.TabPosition = 1;
      if (tab == G.TabIndex) {
        ++G.ShownRowCount;
        ++G.TabRowCount;
        G.TabLastRow = std::max(G.TabLastRow, i);
        if (G.TabFirstRow < 0) G.TabFirstRow = i;
      }
    }
  }
  G.ShownRowCount = std::max(G.ShownRowCount, 1);

  // 3. The group itself; a linked group without rows shows the default.
  if (V.Group && !V.Group(&G, Index, V.User, V.Options)) return false;
  if ((G.Flags & ogLinked) && count == 0) {
    rows = FreshDefaultRow();
    count = 1;
    limit = 0;
  }

  // 4. The rows.
  for (int32_t i = 0; i < count; ++i) {
    TObjsRow& r = rows[i];
    CheckLimit(r.CellCount, GridMaxCells);
    const int32_t cells = CellsIn(r);
    if (V.RowFirst && !V.RowFirst(&r, GridRow, i, V.User)) return false;
    const bool passes =
        (V.Options & rwIgnoreTabs) || !tabbed || r.TabNumber == G.TabIndex || i >= limit;
    if (!passes) continue;
    if (V.CellAll)
      for (int32_t c = 0; c < cells; ++c)
        if (!V.CellAll(&r.Cells[c], c, V.User)) return false;
    if (r.Flags & orHidden) continue;
    if (V.Row && !V.Row(&r, GridRow, i, V.User)) return false;
    ++GridRow;
    if (V.CellShown)
      for (int32_t c = 0; c < cells; ++c)
        if (!V.CellShown(&r.Cells[c], c, V.User)) return false;
  }
  return true;
}

} // namespace

const TObjsRow& OneRowDefault() {
  return DefaultRow;
}

bool WalkRowModel(TObjsRows* Model, TRowGroupVisitor GroupVisitor, TRowVisitor RowVisitor,
                  uint32_t Options, void* User, TCellVisitor CellVisitorAll,
                  TCellVisitor CellVisitorShown, TRowVisitor RowVisitorFirst) {
  if (!Model) return true;
  CheckLimit(Model->GroupCount, GridMaxGroups);
  const TVisitors v{GroupVisitor,   RowVisitor,       Options & ~rwSingleGroup, User,
                    CellVisitorAll, CellVisitorShown, RowVisitorFirst};
  int32_t gridRow = 0;
  for (int32_t k = 0; k < Model->GroupCount; ++k)
    if (GroupVisited(*Model, k, v.Options) && !WalkGroup(*Model->Groups[k], k, v, gridRow))
      return false;
  return true;
}

bool WalkRowModel(TObjsRowGroup* Group, TRowGroupVisitor GroupVisitor, TRowVisitor RowVisitor,
                  uint32_t Options, void* User, TCellVisitor CellVisitorAll,
                  TCellVisitor CellVisitorShown, TRowVisitor RowVisitorFirst) {
  if (!Group) return true;
  const TVisitors v{GroupVisitor,   RowVisitor,       Options | rwSingleGroup, User,
                    CellVisitorAll, CellVisitorShown, RowVisitorFirst};
  int32_t gridRow = 0;
  return WalkGroup(*Group, 0, v, gridRow);
}

// ======================================================================
// Copies
// ======================================================================

namespace {

// Every count and column slot of a definition within the model's bounds,
// checked before anything is allocated.
void CheckDefinition(const TObjsRows& D) {
  CheckLimit(D.GroupCount, GridMaxGroups);
  for (int32_t k = 0; k < D.GroupCount; ++k) {
    const TObjsRowGroup* g = D.Groups[k];
    if (!g) continue;
    CheckLimit(g->RowCount, GridMaxRows);
    CheckLimit(g->AltRowCount, GridMaxRows);
    for (const auto& [rows, count] :
         {std::pair{g->Rows, g->RowCount}, {g->AltRows, g->AltRowCount}})
      for (int32_t r = 0; r < RowsIn(rows, count); ++r) {
        CheckLimit(rows[r].CellCount, GridMaxCells);
        for (int32_t c = 0; c < CellsIn(rows[r]); ++c)
          CheckLimit(rows[r].Cells[c].Column, GridMaxColumnSlot);
      }
  }
}

// Lays a copy out record by record: run once without a block to measure,
// then again to build into the block. Order: the table; per group the group
// record, its main rows, per row its cells and then their bindings, and the
// alternative rows in the same way.
class TCloner {
public:
  TCloner(const TObjsRows& Origin) : Origin_(Origin) {}

  void Measure(const TObjsRows& Src) {
    Base_ = nullptr;
    Used_ = 0;
    BindingCount_ = 0;
    Bindings_.clear();
    CopyTable(Src);
    Bindings_.reserve(BindingCount_);
  }
  size_t Used() const { return Used_; }

  TObjsRows* Build(const TObjsRows& Src, char* Block) {
    Base_ = Block;
    Used_ = 0;
    TObjsRows* copy = CopyTable(Src);
    RebaseBindingRefs();
    return copy;
  }

private:
  template <class T> T* Take(int32_t Count) {
    Used_ = (Used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    T* p = Base_ ? reinterpret_cast<T*>(Base_ + Used_) : nullptr;
    Used_ += sizeof(T) * static_cast<size_t>(Count);
    return p;
  }

  TObjsRows* CopyTable(const TObjsRows& S) {
    TObjsRows* d = Take<TObjsRows>(1);
    if (d) {
      new (d) TObjsRows(S);
      d->Source = const_cast<TObjsRows*>(&Origin_);
    }
    for (int32_t k = 0; k < S.GroupCount; ++k) {
      TObjsRowGroup* g = S.Groups[k] ? CopyGroup(*S.Groups[k]) : nullptr;
      if (d) d->Groups[k] = g;
    }
    return d;
  }

  TObjsRowGroup* CopyGroup(const TObjsRowGroup& S) {
    TObjsRowGroup* d = Take<TObjsRowGroup>(1);
    if (d) {
      new (d) TObjsRowGroup(S);
      // A copy of a copy still names the definition.
      d->SourceGroup = S.SourceGroup ? S.SourceGroup : const_cast<TObjsRowGroup*>(&S);
      d->SourceRows = S.SourceGroup ? S.SourceRows : S.Rows;
      d->ExpandButton = nullptr;
      d->SwitchButton = nullptr;
      d->TabControl = nullptr;
    }
    TObjsRow* rows = CopyRows(S.Rows, S.RowCount);
    TObjsRow* alt = CopyRows(S.AltRows, S.AltRowCount);
    if (d) {
      d->Rows = rows;
      d->AltRows = alt;
    }
    return d;
  }

  // A nil set stays nil; a set of no rows keeps a (zero-sized) place, so
  // that a collapsed form with no rows does not turn into the default row.
  TObjsRow* CopyRows(const TObjsRow* S, int32_t Count) {
    if (!S) return nullptr;
    TObjsRow* d = Take<TObjsRow>(Count);
    if (d)
      for (int32_t r = 0; r < Count; ++r) {
        TObjsRow* row = new (&d[r]) TObjsRow(S[r]);
        if (!S[r].HeightRef)
          row->HeightRef = nullptr;
        else
          row->HeightRef = S[r].HeightRef == &S[r].AltHeight ? &row->AltHeight : &row->Height;
      }
    for (int32_t r = 0; r < Count; ++r) {
      TInObj* cells = CopyCells(S[r]);
      if (d) d[r].Cells = cells;
    }
    return d;
  }

  TInObj* CopyCells(const TObjsRow& S) {
    if (!S.Cells) return nullptr;
    TInObj* d = Take<TInObj>(S.CellCount);
    if (d)
      for (int32_t c = 0; c < S.CellCount; ++c) {
        TInObj* cell = new (&d[c]) TInObj(S.Cells[c]);
        cell->Control = nullptr;
        cell->State = 0;
        cell->CellId = 0;
      }
    for (int32_t c = 0; c < S.CellCount; ++c) {
      const TCellKeyBinding* sb = S.Cells[c].Binding;
      if (!sb) continue;
      TCellKeyBinding* b = Take<TCellKeyBinding>(1);
      if (!b) {
        ++BindingCount_; // measuring
        continue;
      }
      new (b) TCellKeyBinding(*sb);
      b->LanguageTabs = nullptr;
      b->Companion = nullptr;
      b->Cell = &d[c];
      d[c].Binding = b;
      Bindings_.emplace_back(sb, b);
    }
    return d;
  }

  // A key or sub-key that names a binding of the source (the window-size
  // button's Width and Height) names that binding's copy.
  void RebaseBindingRefs() {
    const auto bySource = [](const TBindingCopy& A, const TBindingCopy& B) {
      return std::less<const void*>()(A.first, B.first);
    };
    std::sort(Bindings_.begin(), Bindings_.end(), bySource);
    const auto copyOf = [&](const void* P) -> TCellKeyBinding* {
      const TBindingCopy key(static_cast<const TCellKeyBinding*>(P), nullptr);
      auto it = std::lower_bound(Bindings_.begin(), Bindings_.end(), key, bySource);
      return it != Bindings_.end() && it->first == P ? it->second : nullptr;
    };
    for (const TBindingCopy& entry : Bindings_) {
      TCellKeyBinding& b = *entry.second;
      if (TCellKeyBinding* to = copyOf(b.KeyRef.Binding)) b.KeyRef.Binding = to;
      if (TCellKeyBinding* to = copyOf(b.SubKeyRef.Binding)) b.SubKeyRef.Binding = to;
    }
  }

  const TObjsRows& Origin_;
  char* Base_ = nullptr;
  size_t Used_ = 0;
  int32_t BindingCount_ = 0;
  // Each binding of the source with its copy; room is reserved while
  // measuring, so that building allocates nothing but the block.
  using TBindingCopy = std::pair<const TCellKeyBinding*, TCellKeyBinding*>;
  std::vector<TBindingCopy> Bindings_;
};

void DestroyRows(TObjsRow* Rows, int32_t Count) {
  for (int32_t r = 0; r < RowsIn(Rows, Count); ++r) {
    for (int32_t c = 0; c < CellsIn(Rows[r]); ++c) Rows[r].Cells[c].~TInObj();
    Rows[r].~TObjsRow();
  }
}

} // namespace

int32_t CloneRowModel(const TObjsRows* Definition, TObjsRows*& Copy) {
  Copy = nullptr;
  if (!Definition) return 0;
  CheckDefinition(*Definition);
  TCloner cloner(Definition->Source ? *Definition->Source : *Definition);
  cloner.Measure(*Definition);
  const int32_t size = CheckedBufSize(static_cast<int64_t>(cloner.Used()));
  char* block = static_cast<char*>(AllocBlock(size));
  Copy = cloner.Build(*Definition, block);
  return size;
}

void FreeRowModel(TObjsRows*& Model) {
  TObjsRows* m = Model;
  if (!m || !m->Source) return;
  Model = nullptr;
  for (int32_t k = 0; k < m->GroupCount; ++k) {
    TObjsRowGroup* g = m->Groups[k];
    if (!g) continue;
    DestroyRows(g->Rows, g->RowCount);
    DestroyRows(g->AltRows, g->AltRowCount);
    g->~TObjsRowGroup();
  }
  m->~TObjsRows();
  FreeBlock(m);
}

// ======================================================================
// State and look-ups
// ======================================================================

void CopyRowModelState(const TObjsRows* Previous, TObjsRows* Copy) {
  if (!Previous || !Copy) return;
  CheckLimit(Previous->GroupCount, GridMaxGroups);
  for (int32_t k = 0; k < Previous->GroupCount; ++k) {
    const TObjsRowGroup* p = Previous->Groups[k];
    if (!p || !p->SourceGroup) continue;
    TObjsRowGroup* g = FindGroupBySource(Copy, p->SourceGroup);
    if (!g) continue;
    g->Flags = p->Flags;
    g->TabIndex = p->TabIndex;
    auto carry = [](const TObjsRow* From, int32_t FromCount, TObjsRow* To, int32_t ToCount) {
      const int32_t n = std::min(RowsIn(From, FromCount), RowsIn(To, ToCount));
      for (int32_t r = 0; r < n; ++r) {
        To[r].Height = From[r].Height;
        To[r].AltHeight = From[r].AltHeight;
      }
    };
    carry(p->Rows, p->RowCount, g->Rows, g->RowCount);
    carry(p->AltRows, p->AltRowCount, g->AltRows, g->AltRowCount);
  }
}

TObjsRowGroup* FindGroupBySource(TObjsRows* Model, const TObjsRowGroup* DefinitionGroup) {
  if (!Model || !DefinitionGroup) return nullptr;
  CheckLimit(Model->GroupCount, GridMaxGroups);
  for (int32_t k = 0; k < Model->GroupCount; ++k) {
    TObjsRowGroup* g = Model->Groups[k];
    if (g && g->SourceGroup == DefinitionGroup) return g;
  }
  return nullptr;
}

namespace {

// Index of the first group a plain walk visits that passes Test; -1.
template <class F> int32_t FindVisitedGroup(const TObjsRows* Model, F Test) {
  if (!Model) return -1;
  CheckLimit(Model->GroupCount, GridMaxGroups);
  for (int32_t k = 0; k < Model->GroupCount; ++k)
    if (GroupVisited(*Model, k, 0) && Test(*Model->Groups[k])) return k;
  return -1;
}

} // namespace

int32_t FindGroupIndexByCaption(const TObjsRows* Model, const Str& Text) {
  // 0x04: an untitled group matches an empty text.
  return FindVisitedGroup(Model,
                          [&](const TObjsRowGroup& G) { return SameStrEx(G.Caption, Text, 0x04); });
}

TObjsRowGroup* FindGroupByCaption(TObjsRows* Model, const Str& Text) {
  if (Text.Empty()) return nullptr;
  Str text = Text;
  TrimSpaces(text);
  const int32_t k = FindVisitedGroup(Model, [&](const TObjsRowGroup& G) {
    Str caption = G.Caption;
    TrimSpaces(caption);
    return SameStrEx(caption, text, 0x04);
  });
  return k < 0 ? nullptr : Model->Groups[k];
}

TObjsRows* FindLinkedTable(const TObjsRows* Model) {
  const int32_t k =
      FindVisitedGroup(Model, [](const TObjsRowGroup& G) { return (G.Flags & ogReturnLink) != 0; });
  return k < 0 ? nullptr : Model->Groups[k]->Linked;
}

void GetGridRowCaptions(TObjsRows* Model, int32_t GridRow, Str& GroupCaption, Str& RowCaption) {
  ClearStr(GroupCaption);
  ClearStr(RowCaption);
  if (GridRow < 0) return;
  struct TFind {
    int32_t Wanted;
    const TObjsRowGroup* Group = nullptr;
    const TObjsRowGroup* FoundGroup = nullptr;
    const TObjsRow* Found = nullptr;
  } find{GridRow};
  auto onGroup = [](TObjsRowGroup* G, int32_t, void* U, uint32_t) {
    static_cast<TFind*>(U)->Group = G;
    return true;
  };
  // Every shown row replaces the last one found, so a row past the end
  // leaves the last shown row.
  auto onRow = [](TObjsRow* R, int32_t Row, int32_t, void* U) {
    auto* f = static_cast<TFind*>(U);
    f->FoundGroup = f->Group;
    f->Found = R;
    return Row < f->Wanted;
  };
  WalkRowModel(Model, onGroup, onRow, 0, &find);
  if (!find.Found) return;
  GroupCaption = find.FoundGroup->Caption;
  RowCaption = find.Found->Caption;
}

bool SetObjsRowHidden(TObjsRow* Rows, int32_t Index, bool Hidden) {
  CheckLimit(Index, GridMaxRows - 1);
  if (!Rows) return false;
  const int32_t flags = Hidden ? Rows[Index].Flags | orHidden : Rows[Index].Flags & ~orHidden;
  if (flags == Rows[Index].Flags) return false;
  Rows[Index].Flags = flags;
  return true;
}
