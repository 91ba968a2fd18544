// The names of the grid routines and menus, for the tests' messages, and a
// clean routine registry between tests.
#pragma once

#include "project/grids/UZUD_181_Grids_Global.h"

namespace gridtestutil {
// Turns one list entry into a quoted name followed by a comma, so each routine list below expands
// straight into array elements.
#define ZUD_GRID_NAME_ITEM(Name) #Name,
// The empty string takes index 0, which leaves the listed names to start at index 1, the value
// from which ClearGridRoutines also starts. The lookup relies on each list keeping the order of
// its enum.
inline constexpr const char* LoadNames[] = {"", ZUD_GRID_LOAD_ROUTINES(ZUD_GRID_NAME_ITEM)};
inline constexpr const char* StoreNames[] = {"", ZUD_GRID_STORE_ROUTINES(ZUD_GRID_NAME_ITEM)};
inline constexpr const char* UpdateNames[] = {"", ZUD_GRID_UPDATE_ROUTINES(ZUD_GRID_NAME_ITEM)};
inline constexpr const char* InitNames[] = {"", ZUD_GRID_INIT_ROUTINES(ZUD_GRID_NAME_ITEM)};
inline constexpr const char* PopupNames[] = {"", ZUD_GRID_POPUP_MENUS(ZUD_GRID_NAME_ITEM)};
#undef ZUD_GRID_NAME_ITEM

// N is deduced from the array, so one function serves all five tables. A negative id or one past
// the end gives the empty string instead of reading outside the table, as does id 0.
template <typename E, size_t N> const char* NameOf(const char* const (&Names)[N], E Id) {
  const auto i = static_cast<int32_t>(Id);
  return i >= 0 && static_cast<size_t>(i) < N ? Names[i] : "";
}
} // namespace gridtestutil

inline const char* GridLoadRoutineName(TGridLoadRoutine Id) {
  return gridtestutil::NameOf(gridtestutil::LoadNames, Id);
}
inline const char* GridStoreRoutineName(TGridStoreRoutine Id) {
  return gridtestutil::NameOf(gridtestutil::StoreNames, Id);
}
inline const char* GridUpdateRoutineName(TGridUpdateRoutine Id) {
  return gridtestutil::NameOf(gridtestutil::UpdateNames, Id);
}
inline const char* GridInitRoutineName(TGridInitRoutine Id) {
  return gridtestutil::NameOf(gridtestutil::InitNames, Id);
}
inline const char* GridPopupMenuName(TGridPopupMenu Id) {
  return gridtestutil::NameOf(gridtestutil::PopupNames, Id);
}

// Every registered routine dropped.
inline void ClearGridRoutines() {
  // Starts at 1 because index 0 stands for no routine. Registering nullptr overwrites what an
  // earlier test left, so call this before a test that expects an empty registry.
  for (int32_t i = 1; i < static_cast<int32_t>(TGridLoadRoutine::Count); ++i)
    RegisterGridLoadRoutine(static_cast<TGridLoadRoutine>(i), nullptr);
  for (int32_t i = 1; i < static_cast<int32_t>(TGridStoreRoutine::Count); ++i)
    RegisterGridStoreRoutine(static_cast<TGridStoreRoutine>(i), nullptr);
  for (int32_t i = 1; i < static_cast<int32_t>(TGridUpdateRoutine::Count); ++i)
    RegisterGridUpdateRoutine(static_cast<TGridUpdateRoutine>(i), nullptr);
  for (int32_t i = 1; i < static_cast<int32_t>(TGridInitRoutine::Count); ++i)
    RegisterGridInitRoutine(static_cast<TGridInitRoutine>(i), nullptr);
}
