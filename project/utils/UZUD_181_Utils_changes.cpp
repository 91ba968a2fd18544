#include "project/utils/UZUD_181_Utils_changes.h"

#include "text/Strut.h"

namespace {
// Names compare in either letter case; two empty names are the same name
// (an object created and deleted again leaves nothing behind).
bool SameObjectName(const Str& A, const Str& B) {
  return SameStrEx(A, B, 0x04);
}
} // namespace

TChangesDone::TChangesDone() : Changes(std::make_unique<TMFldStream>()) {
  Changes->AddField(Str("Type"), ftInteger);
  Changes->AddField(Str("From"), ftString);
  Changes->AddField(Str("To"), ftString);
  Changes->AddField(Str("Mode"), ftInteger);
}

TChangesDone::~TChangesDone() = default;

void TChangesDone::Clear() {
  Changes->Clear();
  Current = -1; // its row went with the others
  IsNew = 0;
}

int32_t TChangesDone::FindEntry(int32_t Type, const Str& Name) const {
  int32_t n = Changes->RowCount();
  for (int32_t r = 0; r < n; ++r)
    if (TypeAt(r) == Type && SameObjectName(FromAt(r), Name)) return r;
  for (int32_t r = 0; r < n; ++r)
    if (TypeAt(r) == Type && SameObjectName(ToAt(r), Name)) return r;
  return -1;
}

void TChangesDone::BeginChange(int32_t Type, int32_t Mode, const Str& Name) {
  Current = Name.Empty() ? -1 : FindEntry(Type, Name);
  IsNew = Current < 0;
  if (Current < 0) Current = AddEntry(Type, Mode, Name);
}

int32_t TChangesDone::AddEntry(int32_t Type, int32_t Mode, const Str& From) {
  int32_t row = Changes->AddRecord(nullptr);
  Changes->SetInteger(fldType, row, Type);
  Changes->SetString(fldFrom, row, From);
  Changes->SetInteger(fldMode, row, Mode);
  return row;
}

void TChangesDone::SetNewName(const Str& NewName) {
  if (Current < 0 || Current >= Changes->RowCount()) return;
  if (SameObjectName(NewName, FromAt(Current))) {
    Changes->DeleteRow(Current);
    // The row is gone: a further SetNewName before the next BeginChange
    // must not land on the entry of another object that moved up.
    Current = -1;
    return;
  }
  Changes->SetString(fldTo, Current, NewName);
}
