#pragma once
// The rename log: a net record of the names that groups, types, variables
// and other named objects had before the user edited them and the names they
// have now, so that references elsewhere in the project can be brought up to
// date in one pass afterwards.
#include <cstdint>
#include <memory>

#include "tables/MemObj.h"
#include "text/strings.h"

class TChangesDone {
public:
  TChangesDone();
  ~TChangesDone();
  TChangesDone(const TChangesDone&) = delete;
  TChangesDone& operator=(const TChangesDone&) = delete;

  // Field indexes of Changes.
  enum : int32_t { fldType = 0, fldFrom = 1, fldTo = 2, fldMode = 3 };

  // One row per object and kind: Type, From (the name before the first
  // edit), To (the name now; empty: the object was deleted), Mode.
  std::unique_ptr<TMFldStream> Changes;
  // Row of the entry being edited; -1 when none (also once that row is gone).
  int32_t Current = -1;
  // The last BeginChange created Current.
  uint8_t IsNew = 0;

  void Clear();
  // The first row of Type whose From is Name, else the first whose To is
  // Name; -1 when neither. Names compare in either letter case.
  int32_t FindEntry(int32_t Type, const Str& Name) const;
  // Selects the entry of the object called Name (an empty Name: a new
  // object), creating it when the log has none.
  void BeginChange(int32_t Type, int32_t Mode, const Str& Name);
  int32_t AddEntry(int32_t Type, int32_t Mode, const Str& From);
  // Records the current entry's new name. Back at its first name, the entry
  // goes, and Current with it. An empty NewName records a deletion.
  void SetNewName(const Str& NewName);

  int32_t Count() const { return Changes->RowCount(); }
  int32_t TypeAt(int32_t Row) const { return Changes->GetInteger(fldType, Row); }
  Str FromAt(int32_t Row) const { return Changes->GetString(fldFrom, Row); }
  Str ToAt(int32_t Row) const { return Changes->GetString(fldTo, Row); }
  int32_t ModeAt(int32_t Row) const { return Changes->GetInteger(fldMode, Row); }
};
