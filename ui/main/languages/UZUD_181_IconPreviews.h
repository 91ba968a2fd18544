// The project's two icons in the previews of their settings rows: each
// preview shows its own row's icon (the CD row shows none of its own even
// while the build falls back to the installer's) and follows changes.
#pragma once

#include <cstdint>

class TControl;

// The row's icon into a preview cell of the settings grid (anything else
// is left alone); the cell is remembered for later changes of the row.
void ShowProjectIconPreview(TControl* Cell, int32_t Row);
// Binds the previews to the grid cells, to icon changes and to the
// refresh after a project was read (keeping what was bound before).
void BindProjectIconPreviews();
