#include "ui/main/languages/UZUD_181_ProjectIcons.h"

#include <memory>
#include <new>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_DialogMessage.h"

TProjectIconsHost ProjectIconsHost;

void ResetProjectIconsHost() {
  ProjectIconsHost = TProjectIconsHost();
}

namespace {

TMFldStream* Icons() {
  return Info_Icons.Stream.get();
}

const TMemBufInfo* RowBuffer(const char* Field, int32_t Row) {
  const TMFldStream* T = Icons();
  if (!T || !T->IsValidRow(Row)) return nullptr;
  const int32_t F = T->FieldIndexByName(Str(Field));
  return F >= 0 ? T->BufferCell(F, Row) : nullptr;
}

bool HasBytes(const TMemBufInfo* B) {
  return B && B->Data && B->Size > 0;
}

void FreeFrame(TBmpFrame* F) {
  if (!F) return;
  FreeBmpFrame(*F);
  delete F;
}

// The icon image (a bare icon DIB or PNG of one directory entry, or a
// whole icon file) as a frame; null when it does not decode.
std::shared_ptr<TBmpFrame> DecodeIcon(const void* Data, int32_t Size) {
  if (!Data || Size < 8) return nullptr;
  std::shared_ptr<TBmpFrame> F(new TBmpFrame(), FreeFrame);
  try {
    if (LoadImageFileFrame(Data, Size, ldBareDib, 0, BmpPresets[4], *F)) return F;
    if (LoadImageFileFrame(Data, Size, 0, 0, BmpPresets[4], *F)) return F;
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}

void Changed(int32_t Row) {
  MarkProjectModified();
  if (ProjectIconsHost.IconChanged) ProjectIconsHost.IconChanged(Row);
}

} // namespace

bool DecodeProjectIconRow(int32_t Row) {
  TMFldStream* T = Icons();
  if (!T || !T->IsValidRow(Row)) return false;
  const TMemBufInfo* B = RowBuffer("MINFO", Row);
  std::shared_ptr<TBmpFrame> F = HasBytes(B) ? DecodeIcon(B->Data, B->Size) : nullptr;
  // What does not decode keeps its bytes: only the picture is missing.
  SetRowObject(*T, T->FieldIndexByName(Str("DCBMPMASK_ICON")), Row, F);
  return F != nullptr;
}

const TBmpFrame* GetProjectIconFrame(int32_t Row) {
  const TMFldStream* T = Icons();
  if (!T || !T->IsValidRow(Row)) return nullptr;
  return static_cast<const TBmpFrame*>(
      GetRowObject(*T, T->FieldIndexByName(Str("DCBMPMASK_ICON")), Row).get());
}

void RefreshProjectIcons() {
  if (TMFldStream* T = Icons())
    for (int32_t R = 0; R < T->RowCount(); ++R) DecodeProjectIconRow(R);
}

bool SetProjectIcon(int32_t Row, int32_t Kind) {
  TMFldStream* T = Icons();
  if (!T || Row < 0 || Row > 1 || !ProjectIconsHost.AskIcon) return false;
  const TMemBufInfo* Old = RowBuffer("MINFO", Row);
  Str Icon = HasBytes(Old) ? Str(reinterpret_cast<const char*>(Old->Data), Old->Size) : Str();
  Str File;
  if (!ProjectIconsHost.AskIcon(Icon, File, Kind)) return false;
  std::shared_ptr<TBmpFrame> F = DecodeIcon(Icon.Ptr(), Icon.Length());
  if (!F) {
    MsgWarning(Str("Warning"), Str("The chosen icon is not one the builder can read.\nNothing "
                                   "was changed."));
    return false;
  }
  while (T->RowCount() <= Row) T->AppendRecord(nullptr);
  T->SetBufferCell(T->FieldIndexByName(Str("MINFO")), Row, Icon.Length(), Icon.Ptr());
  T->SetBufferCell(T->FieldIndexByName(Str("FILEMINFO")), Row, File.Length(), File.Ptr());
  SetRowObject(*T, T->FieldIndexByName(Str("DCBMPMASK_ICON")), Row, F);
  Changed(Row);
  return true;
}

bool RemoveProjectIcon(int32_t Row) {
  TMFldStream* T = Icons();
  if (!T || !HasBytes(RowBuffer("MINFO", Row))) return false;
  if (!MsgAskYesNo(Str("Icon deletion"), Str("Do you want to remove the icon ?"))) return false;
  T->SetBufferCell(T->FieldIndexByName(Str("MINFO")), Row, 0, nullptr);
  SetRowObject(*T, T->FieldIndexByName(Str("DCBMPMASK_ICON")), Row, nullptr);
  Changed(Row);
  return true;
}

const TMemBufInfo* GetInstallerIconData() {
  const TMemBufInfo* B = RowBuffer("MINFO", 0);
  return HasBytes(B) ? B : nullptr;
}

const TMemBufInfo* GetCdIconData() {
  const TMemBufInfo* B = RowBuffer("MINFO", 1);
  return HasBytes(B) ? B : GetInstallerIconData();
}
