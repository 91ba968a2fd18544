#pragma once
// The row model of a property grid: how the grid engine walks a grid's
// groups, rows and cells in display order, and how a grid gets its own live
// copy of a constant definition (UZUD_181_Grids_Global.h).
//
// Definitions never change: a grid always works on a copy, which holds the
// run-time state (selected tab, expanded and single-group flags, row
// heights, the cells' controls). A copy is one block holding the table, its
// groups, rows, cells and bindings; it points outside itself only at its
// definition (Source, SourceGroup, SourceRows), at the shared things the
// definition names (Linked, TextRef, OnTabSelected, the bindings' locks,
// key, section and target variables and converters) and at the constant
// texts. It shares no run-time control with what it was copied from.
//
// Portable: the model is plain data, controls are opaque pointers here.
#include <cstdint>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "text/Exceptions.h"
#include "text/strings.h"

// Walk options; the group visitor is given them all and may read bits of
// its own (the engine uses 0x8 and 0x10).
constexpr uint32_t rwAllGroups = 0x1;   // ignore OnlyGroup
constexpr uint32_t rwSingleGroup = 0x2; // the walk covers one group (set by that overload)
constexpr uint32_t rwIgnoreTabs = 0x4;  // every row passes the tab filter

// Limits besides those of the definitions' header.
constexpr int32_t GridMaxColumnSlot = 3;

// Visitors; returning false stops the whole walk at once.
using TRowGroupVisitor = bool (*)(TObjsRowGroup* Group, int32_t GroupIndex, void* User,
                                  uint32_t Options);
using TRowVisitor = bool (*)(TObjsRow* Row, int32_t GridRow, int32_t RowIndex, void* User);
using TCellVisitor = bool (*)(TInObj* Cell, int32_t CellIndex, void* User);

// Visits the model in display order and fills the groups' and rows' computed
// tab fields on the way. RowVisitor sees every shown row, RowVisitorFirst
// every row of the chosen row set before the tab filter, CellVisitorAll the
// cells of every row that passes the tab filter (hidden rows included),
// CellVisitorShown the cells of every shown row. GridRow counts the shown
// rows from 0. A nil model is an empty walk. Counts beyond the model's
// limits raise ERangeError. Returns false when a visitor stopped the walk.
bool WalkRowModel(TObjsRows* Model, TRowGroupVisitor GroupVisitor, TRowVisitor RowVisitor,
                  uint32_t Options, void* User, TCellVisitor CellVisitorAll = nullptr,
                  TCellVisitor CellVisitorShown = nullptr, TRowVisitor RowVisitorFirst = nullptr);
// The same for one group alone (as group index 0); rwSingleGroup is added
// to the options.
bool WalkRowModel(TObjsRowGroup* Group, TRowGroupVisitor GroupVisitor, TRowVisitor RowVisitor,
                  uint32_t Options, void* User, TCellVisitor CellVisitorAll = nullptr,
                  TCellVisitor CellVisitorShown = nullptr, TRowVisitor RowVisitorFirst = nullptr);

// The row that stands in for a linked group without rows and for the
// collapsed form of a group without AltRows: caption "...", Flags 0,
// CaptionFormat 0x100, height 16, background 0xDEFFFF, no cells. A walk
// hands visitors a fresh working copy of it each time, so nothing a visitor
// writes into it lasts.
const TObjsRow& OneRowDefault();

// Copies Definition with all its groups, rows, cells and bindings into one
// block sized to it and returns the bytes used; Copy is the block (nil and 0
// for a nil definition). Texts are shared references; CellId is 0 and every
// run-time control nil in the copy; a row's HeightRef, a binding's Cell and
// a binding that names another binding of the definition (the window-size
// button) point into the copy. Copying a live copy gives another copy of
// the same definition. A definition beyond the limits raises ERangeError
// and allocates nothing.
int32_t CloneRowModel(const TObjsRows* Definition, TObjsRows*& Copy);

// Releases every text of a copy, frees its block and sets Model to nil.
// Anything that is not a copy (a definition: no Source) is left alone.
void FreeRowModel(TObjsRows*& Model);

// Carries a previous copy's state into a new copy of the same definition:
// for each group of Previous, the group of Copy made from the same
// definition group gets its Flags, its TabIndex and, row by row as far as
// both have rows, the Height and AltHeight of the main and the alternative
// rows.
void CopyRowModelState(const TObjsRows* Previous, TObjsRows* Copy);

// The group of a copy made from the given definition group, or nil.
TObjsRowGroup* FindGroupBySource(TObjsRows* Model, const TObjsRowGroup* DefinitionGroup);

// The find routines below look at the groups a plain walk visits (OnlyGroup
// respected) and write nothing.

// Index of the first group whose Caption equals Text ignoring case; -1.
int32_t FindGroupIndexByCaption(const TObjsRows* Model, const Str& Text);
// The first group whose Caption equals Text ignoring case, both without
// leading and trailing spaces; nil when none, for a nil model and for an
// empty Text.
TObjsRowGroup* FindGroupByCaption(TObjsRows* Model, const Str& Text);
// The table to return to: Linked of the first group with ogReturnLink; nil.
TObjsRows* FindLinkedTable(const TObjsRows* Model);

// The group and row captions of a grid row as a walk numbers them: both
// empty for a negative row (or a model without shown rows); a row past the
// end gives the last shown row's.
void GetGridRowCaptions(TObjsRows* Model, int32_t GridRow, Str& GroupCaption, Str& RowCaption);

// Sets or clears orHidden of Rows[Index]; true when the flags changed. Nil
// rows change nothing; an index outside 0..15 raises ERangeError.
bool SetObjsRowHidden(TObjsRow* Rows, int32_t Index, bool Hidden);
