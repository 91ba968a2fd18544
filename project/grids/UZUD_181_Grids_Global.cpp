/*
 * Holds the state shared by the settings grids and connects their constant definitions to code
 * that runs. InitGridsGlobal writes the links between definitions into their groups before any
 * grid is shown, and FinalizeGridsGlobal takes them out again and releases the shared texts. A
 * separate registry maps routine ids to callables: the Register functions fill one slot table per
 * routine family, and the Run functions look an id up there and report whether anything was
 * called. The key variables are shared by address, so text written to one is seen by whatever
 * points at it.
 */
#include "project/grids/UZUD_181_Grids_Global.h"

#include <array>

#include "project/grids/UZUD_181_Grids_Global_data.h"

// ======================================================================
// Names of kinds and routines
// ======================================================================

namespace {

#define ZUD_GRID_NAME_ITEM(Name) #Name,
// The leading entry takes index 0 for None, so each later name sits at its enumerator's value.
// Both come from ZUD_GRID_CONTROL_KINDS, so a kind added to that list keeps the two in step.
constexpr const char* ControlKindNames[] = {"", ZUD_GRID_CONTROL_KINDS(ZUD_GRID_NAME_ITEM)};
#undef ZUD_GRID_NAME_ITEM

template <typename E, size_t N> const char* NameOf(const char* const (&Names)[N], E Id) {
  // The test for a negative value must come before the cast to size_t, which would turn it into a
  // huge index. Count equals N here, so it also yields the empty text.
  const auto i = static_cast<int32_t>(Id);
  return i >= 0 && static_cast<size_t>(i) < N ? Names[i] : "";
}

} // namespace

const char* GridControlKindName(TGridControlKind Kind) {
  return NameOf(ControlKindNames, Kind);
}

// ======================================================================
// Shared variables
// ======================================================================

Str SelectedPageSection;
int32_t GridChangeLock = 0;

// GridRunTimeKeys lists the address of each of these variables. One added here needs an entry
// there and a higher GridRunTimeKeyCount, or FinalizeGridsGlobal will not release its text.
Str GridKeyUserFieldCaption;
Str GridKeyUserFieldInit;
Str GridKeyIntroFieldCaption;
Str GridKeyIntroFieldInit;
Str GridKeyOption1Caption;
Str GridKeyOption1Image;
Str GridKeyOption2Caption;
Str GridKeyOption2Image;
Str GridKeyOption3Caption;
Str GridKeyOption3Image;
Str GridKeySelection1Caption;
Str GridKeySelection1Image;
Str GridKeySelection2Caption;
Str GridKeySelection2Image;
Str GridKeySelection3Caption;
Str GridKeySelection3Image;
Str GridKeySetupTypeCaption;
Str GridKeySetupTypeList;
Str GridKeyGroupCaption;
Str GridKeyGroupList;
Str GridKeyGroupDesc;
Str GridKeyUninstallPage;
Str GridKeyVersionMessage;
Str GridKeyVersionBGroups;
Str GridKeyVersionCGroups;
Str GridKeyVersionCondition;

Str* const GridRunTimeKeys[GridRunTimeKeyCount] = {
    &GridKeyUserFieldCaption,  &GridKeyUserFieldInit,     &GridKeyIntroFieldCaption,
    &GridKeyIntroFieldInit,    &GridKeyOption1Caption,    &GridKeyOption1Image,
    &GridKeyOption2Caption,    &GridKeyOption2Image,      &GridKeyOption3Caption,
    &GridKeyOption3Image,      &GridKeySelection1Caption, &GridKeySelection1Image,
    &GridKeySelection2Caption, &GridKeySelection2Image,   &GridKeySelection3Caption,
    &GridKeySelection3Image,   &GridKeySetupTypeCaption,  &GridKeySetupTypeList,
    &GridKeyGroupCaption,      &GridKeyGroupList,         &GridKeyGroupDesc,
    &GridKeyUninstallPage,     &GridKeyVersionMessage,    &GridKeyVersionBGroups,
    &GridKeyVersionCGroups,    &GridKeyVersionCondition};

// ======================================================================
// The definitions as a whole
// ======================================================================

namespace {

// Count is a pointer, so the number of links is read when SetLinks runs and not when this table is
// built.
struct TLinkTable {
  const TGridLink* Links;
  const int32_t* Count;
};
const TLinkTable LinkTables[] = {
    {BasicsGridLinks, &BasicsGridLinkCount}, {ProductGridLinks, &ProductGridLinkCount},
    {FormGridLinks, &FormGridLinkCount},     {PageGridLinks, &PageGridLinkCount},
    {UninstallerGridLinks, &UninstallerGridLinkCount}, {DialogGridLinks, &DialogGridLinkCount}};

struct TGridList {
  TObjsRows* const* Grids;
  int32_t Count;
};
const TGridList GridLists[] = {{BasicsGridRows, BasicsGridCount},
                               {ProductGridRows, ProductGridCount},
                               {FormGridRows, FormGridCount},
                               {PageGridRows, PageGridCount},
                               {UninstallerGridRows, UninstallerGridCount},
                               {DialogGridRows, DialogGridCount}};

// These grids are named one by one because GetAllGridDefinitions walks the lookup lists and does
// not follow Linked.
TObjsRows* const LinkedGrids[] = {
    &FormGeneralGrid,        &FormTitleGrid,         &FormButtonsGrid,      &FormFormBackgroundGrid,
    &FormBackgroundGrid,     &FormBannerGrid,        &EmbeddedFontsGrid,    &PageOnConditionGrid,
    &PageNextConditionGrid,  &PageTitleGrid,         &PageFormBackgroundGrid, &PageBackgroundGrid,
    &PageBannerGrid,         &IntroInputFieldsGrid,  &UserInputFieldsGrid,  &Selection1Grid,
    &Selection2Grid,         &Selection3Grid,        &Option1Grid,          &Option2Grid,
    &Option3Grid,            &BackclothTitleGrid,    &BackclothText1Grid,   &BackclothText2Grid,
    &BackclothText3Grid};

// Each link record names a group and the grid it leads to. Switching on stores that grid in the
// group and switching off stores null, so repeating either call leaves the same state.
void SetLinks(bool On) {
  for (const TLinkTable& t : LinkTables)
    for (int32_t i = 0; i < *t.Count; ++i) t.Links[i].Group->Linked = On ? t.Links[i].Grid : nullptr;
}

} // namespace

int32_t GetAllGridDefinitions(TObjsRows** Out, int32_t Capacity) {
  // Fewer than 200 definitions exist: collect them without repeats, then
  // hand out as many as fit.
  std::array<TObjsRows*, 200> all{};
  size_t n = 0;
  auto add = [&](TObjsRows* g) {
    // A null entry in a lookup list stands for a page without rows, not for a definition.
    if (!g) return;
    for (size_t i = 0; i < n; ++i)
      if (all[i] == g) return;
    all[n++] = g;
  };
  for (const TGridList& l : GridLists)
    for (int32_t i = 0; i < l.Count; ++i) add(l.Grids[i]);
  for (TObjsRows* g : LinkedGrids) add(g);
  // A null Out makes the call a pure count, and a Capacity of 0 or less writes nothing.
  for (size_t i = 0; Out && i < n && static_cast<int32_t>(i) < Capacity; ++i) Out[i] = all[i];
  // The result is the full number found, not the number written: with Capacity 10, ten pointers
  // are stored but the total still comes back, so a caller can detect a short buffer.
  return static_cast<int32_t>(n);
}

void InitGridsGlobal() {
  SetLinks(true);
}

void FinalizeGridsGlobal() {
  SetLinks(false);
  ClearStr(SelectedPageSection);
  for (Str* k : GridRunTimeKeys) ClearStr(*k);
}

// ======================================================================
// Routine registry
// ======================================================================

namespace {

// Each array is sized by its enum's Count, so an id indexes it directly and slot 0, belonging to
// None, stays empty.
std::array<TGridLoadProc, static_cast<size_t>(TGridLoadRoutine::Count)> LoadProcs;
std::array<TGridStoreProc, static_cast<size_t>(TGridStoreRoutine::Count)> StoreProcs;
std::array<TGridUpdateProc, static_cast<size_t>(TGridUpdateRoutine::Count)> UpdateProcs;
std::array<TGridInitProc, static_cast<size_t>(TGridInitRoutine::Count)> InitProcs;

// The slot of an id; null for None and for values outside the list.
template <typename A, typename E> typename A::value_type* Slot(A& Procs, E Id) {
  const auto i = static_cast<int32_t>(Id);
  // For the update routines Count is 3, so ids 1 and 2 get a slot while 0, 3 and negative values
  // give null.
  return i > 0 && static_cast<size_t>(i) < Procs.size() ? &Procs[static_cast<size_t>(i)] : nullptr;
}

} // namespace

void RegisterGridLoadRoutine(TGridLoadRoutine Id, TGridLoadProc Proc) {
  // An id without a slot drops Proc silently. A second registration for the same id replaces the
  // first.
  if (auto* s = Slot(LoadProcs, Id)) *s = std::move(Proc);
}
void RegisterGridStoreRoutine(TGridStoreRoutine Id, TGridStoreProc Proc) {
  if (auto* s = Slot(StoreProcs, Id)) *s = std::move(Proc);
}
void RegisterGridUpdateRoutine(TGridUpdateRoutine Id, TGridUpdateProc Proc) {
  if (auto* s = Slot(UpdateProcs, Id)) *s = std::move(Proc);
}
void RegisterGridInitRoutine(TGridInitRoutine Id, TGridInitProc Proc) {
  if (auto* s = Slot(InitProcs, Id)) *s = std::move(Proc);
}

bool RunGridLoadRoutine(TGridLoadRoutine Id, void* Control, TCellKeyBinding& Binding) {
  auto* s = Slot(LoadProcs, Id);
  // Two cases end here: the id has no slot, or its slot holds an empty function. Calling an empty
  // std::function would throw std::bad_function_call.
  if (!s || !*s) return false;
  (*s)(Control, Binding);
  return true;
}
bool RunGridStoreRoutine(TGridStoreRoutine Id, void* Control, TCellKeyBinding& Binding,
                         int32_t Request) {
  auto* s = Slot(StoreProcs, Id);
  // Request reaches the routine unchanged; the registry gives it no meaning of its own.
  if (!s || !*s) return false;
  (*s)(Control, Binding, Request);
  return true;
}
bool RunGridUpdateRoutine(TGridUpdateRoutine Id, void* Control, TCellKeyBinding& Binding) {
  auto* s = Slot(UpdateProcs, Id);
  if (!s || !*s) return false;
  (*s)(Control, Binding);
  return true;
}
bool RunGridInitRoutine(TGridInitRoutine Id, void* Control, TInObj& Cell) {
  // Unlike the other three families, these routines receive the cell itself and not its binding.
  auto* s = Slot(InitProcs, Id);
  if (!s || !*s) return false;
  (*s)(Control, Cell);
  return true;
}
