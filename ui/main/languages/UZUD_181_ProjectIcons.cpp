/*
 * Keeps project icons in two forms in the Info_Icons table: the stored bytes in MINFO and a
 * decoded frame attached to the same row under DCBMPMASK_ICON. The bytes are the master copy, and
 * frames are rebuilt from them after a project is read. A new icon comes from the host's AskIcon
 * callback and must decode before the table is touched. Row 0 can also be turned into a fixed-size
 * resource image, copied from the bytes where one fits and otherwise drawn from the decoded frame.
 */
#include "ui/main/languages/UZUD_181_ProjectIcons.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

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

// Null stands for a missing table, row or field alike, so callers can pass an unchecked row and
// test the result with HasBytes.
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
    // The bare form is tried first and a whole file second; running out of memory in either ends
    // the search and counts as undecodable.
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
  // The row keeps ownership: the pointer goes stale once the row's object is replaced, for example
  // by DecodeProjectIconRow.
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
  // Decoding comes before the first write, so a refused icon leaves the row and its old picture as
  // they were.
  std::shared_ptr<TBmpFrame> F = DecodeIcon(Icon.Ptr(), Icon.Length());
  if (!F) {
    MsgWarning(Str("Warning"), Str("The chosen icon is not one the builder can read.\nNothing "
                                   "was changed."));
    return false;
  }
  while (T->RowCount() <= Row) T->AppendRecord(nullptr);
  // The table has been extended up to Row by now: choosing icon 1 in an empty table adds rows 0
  // and 1, and row 0 stays without an icon.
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

namespace {

// The stub's icon resource: a 32 x 32 icon image of 16 colours (header,
// colour table, colour bits, mask bits).
constexpr int32_t StubIconSide = 32;
// With side 32 the sum is 40 + 64 + 512 + 128 = 744 bytes, the size both ways of building the
// resource have to meet.
constexpr int32_t StubIconBytes =
    40 + 16 * 4 + StubIconSide * StubIconSide / 2 + StubIconSide * StubIconSide / 8;

// Bits of a StubIconSide square drawn from the frame's bitmap B at Bits per
// pixel (the system's colour table for 4, black and white for 1).
bool SquareBits(const TMemBitmap& B, int32_t BitCount, BITMAPINFOHEADER& Header, RGBQUAD* Colours,
                std::string& Bits) {
  if (!B.DC || B.Info.bmWidth <= 0 || B.Info.bmHeight <= 0) return false;
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  // The colour bitmap is made from Screen, since a new memory DC holds a monochrome bitmap and
  // would give a monochrome one.
  HBITMAP Square = BitCount == 1 ? CreateBitmap(StubIconSide, StubIconSide, 1, 1, nullptr)
                                 : CreateCompatibleBitmap(Screen, StubIconSide, StubIconSide);
  bool Ok = false;
  if (DC && Square) {
    HGDIOBJ Old = SelectObject(DC, Square);
    // BLACKONWHITE favours black pixels when shrinking, and black in the mask means opaque, so
    // thin shapes survive.
    SetStretchBltMode(DC, BitCount == 1 ? BLACKONWHITE : COLORONCOLOR);
    StretchBlt(DC, 0, 0, StubIconSide, StubIconSide, B.DC, 0, 0, B.Info.bmWidth, B.Info.bmHeight,
               SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a DC, so Square is taken out first.
    SelectObject(DC, Old);
    struct {
      BITMAPINFOHEADER H;
      RGBQUAD C[16];
    } Info{};
    Info.H.biSize = sizeof(BITMAPINFOHEADER);
    Info.H.biWidth = StubIconSide;
    Info.H.biHeight = StubIconSide;
    Info.H.biPlanes = 1;
    Info.H.biBitCount = static_cast<WORD>(BitCount);
    Info.H.biCompression = BI_RGB;
    // DIB rows are padded to 4 bytes: at 4 bits (128 + 31) / 32 = 4 words, 16 bytes a row and 512
    // in total; at 1 bit one word, 4 bytes a row and 128 in total.
    Bits.assign(static_cast<size_t>(StubIconSide * ((StubIconSide * BitCount + 31) / 32) * 4),
                '\0');
    Ok = GetDIBits(DC, Square, 0, StubIconSide, Bits.data(), reinterpret_cast<BITMAPINFO*>(&Info),
                   DIB_RGB_COLORS) == StubIconSide;
    Header = Info.H;
    if (Colours) std::memcpy(Colours, Info.C, sizeof Info.C);
  }
  if (Square) DeleteObject(Square);
  if (DC) DeleteDC(DC);
  ReleaseDC(nullptr, Screen);
  return Ok;
}

} // namespace

bool GetProjectIconResourceData(Str& Data) {
  Data = Str();
  const TMemBufInfo* B = RowBuffer("MINFO", 0);
  if (!HasBytes(B)) return false;
  // An image of the icon that already is 32 x 32 in 16 colours goes as it is.
  const int32_t Kind = IconDataKind(B->Data, B->Size);
  for (int32_t I = 0; I < IconImageCount(B->Data, B->Size, Kind); ++I) {
    int32_t Size = 0;
    const uint8_t* Image = IconImageData(B->Data, B->Size, Kind, I, Size);
    const BITMAPINFOHEADER* H = IconImageDib(B->Data, B->Size, Kind, I);
    // An icon header counts the mask rows with the colour rows, hence a height of 64 for a 32
    // pixel icon. The size test also turns away images with a shorter colour table.
    if (Image && H && Size == StubIconBytes && H->biWidth == StubIconSide &&
        H->biHeight == 2 * StubIconSide && H->biBitCount == 4 && H->biPlanes == 1) {
      Data = Str(reinterpret_cast<const char*>(Image), Size);
      return true;
    }
  }
  // Any other picture: drawn at that size in the system's 16 colours, with
  // its mask (none: opaque).
  const TBmpFrame* F = GetProjectIconFrame(0);
  if (!F) return false;
  BITMAPINFOHEADER Header{}, MaskHeader{};
  RGBQUAD Colours[16];
  std::string Bits, Mask;
  if (!SquareBits(F->Colour, 4, Header, Colours, Bits)) return false;
  // A zero mask bit lets the colour pixel show, so 128 zero bytes make the whole square opaque; a
  // mask that fails to draw ends here as well.
  if (!F->Mask.DC || !SquareBits(F->Mask, 1, MaskHeader, nullptr, Mask))
    Mask.assign(static_cast<size_t>(StubIconSide * StubIconSide / 8), '\0');
  Header.biHeight = 2 * StubIconSide;
  Header.biSizeImage = 0;
  Header.biClrUsed = 0;
  Header.biClrImportant = 0;
  std::string Out(reinterpret_cast<const char*>(&Header), sizeof Header);
  Out.append(reinterpret_cast<const char*>(Colours), sizeof Colours);
  Out += Bits;
  Out += Mask;
  if (static_cast<int32_t>(Out.size()) != StubIconBytes) return false;
  Data = Str(std::string_view(Out));
  return true;
}
