/*
 * Keeps two preview cells in step with the MINFO column of the icon table. ShowProjectIconPreview
 * fills a cell and records it in Previews; RefreshPreview later fills the recorded cell again by
 * the same route. BindProjectIconPreviews wraps the two host hooks instead of replacing them, so
 * it has to run after their own handlers are assigned: a plain assignment made later would drop
 * the refresh.
 */
#include "ui/main/languages/UZUD_181_IconPreviews.h"

#include <array>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/main/languages/UZUD_181_ProjectIcons.h"

namespace {

// The cells last shown for rows 0 and 1; a grid rebuild frees them, which
// the weak references notice.
std::array<TWeak<TGrid_IconPreview>, 2> Previews;

const TMemBufInfo* RowIconBytes(int32_t Row) {
  const TMFldStream* T = Info_Icons.Stream.get();
  if (!T || !T->IsValidRow(Row)) return nullptr;
  const int32_t F = T->FieldIndexByName(Str("MINFO"));
  return F >= 0 ? T->BufferCell(F, Row) : nullptr;
}

void RefreshPreview(int32_t Row) {
  if (Row < 0 || Row > 1) return;
  if (TGrid_IconPreview* P = Previews[size_t(Row)].Get()) ShowProjectIconPreview(P, Row);
}

} // namespace

void ShowProjectIconPreview(TControl* Cell, int32_t Row) {
  auto* P = dynamic_cast<TGrid_IconPreview*>(Cell);
  if (!P || Row < 0 || Row > 1) return;
  Previews[size_t(Row)] = P;
  const TMemBufInfo* B = RowIconBytes(Row);
  SetIconPreviewImage(P, B ? B->Data : nullptr, B ? B->Size : 0);
}

void BindProjectIconPreviews() {
  ControlServices.ShowProjectInfoIcon = &ShowProjectIconPreview;
  auto Changed = ProjectIconsHost.IconChanged;
  ProjectIconsHost.IconChanged = [Changed](int32_t Row) {
    if (Changed) Changed(Row);
    RefreshPreview(Row);
  };
  auto Fix = ImportExportHost.FixIconCells;
  ImportExportHost.FixIconCells = [Fix] {
    // The earlier hook goes first, so the previews read the table as that hook leaves it.
    if (Fix) Fix();
    RefreshPreview(0);
    RefreshPreview(1);
  };
}
