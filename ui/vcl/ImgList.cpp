/*
 * Wraps one common-controls image list, owned here or borrowed from its maker, and puts off making
 * it until Handle asks for it. FShareImages decides whether ReleaseHandle destroys the list or
 * merely forgets it, so code that changes the flag releases the old handle first. Reading and
 * drawing run Fill beforehand, so a pending OnFill gets to put its images in; calls that replace
 * or empty the content drop OnFill instead.
 */
#include "ui/vcl/ImgList.h"

#include <objidl.h>

#include <vector>

TImageList::~TImageList() {
  ReleaseHandle();
}

// The callback leaves the member before it runs. If it calls Add, that goes through Handle back
// into Fill, and an OnFill still set would recurse. Running it from a local also lets it call
// Clear or SetSize, which reset OnFill.
void TImageList::Fill() {
  if (!OnFill) return;
  auto Filler = std::move(OnFill);
  OnFill = nullptr;
  Filler(*this);
}

void TImageList::ReleaseHandle() {
  if (FHandle && !FShareImages) ImageList_Destroy(FHandle);
  FHandle = nullptr;
}

void TImageList::SetSize(int32_t AWidth, int32_t AHeight) {
  OnFill = nullptr;
  ReleaseHandle();
  FWidth = AWidth;
  FHeight = AHeight;
}

void TImageList::SetShareImages(bool Value) {
  if (Value == FShareImages) return;
  // Released under the old flag: otherwise an owned list switched to shared would leak, and a
  // borrowed one switched to owned would be destroyed.
  ReleaseHandle();
  FShareImages = Value;
}

void TImageList::SetHandle(HIMAGELIST Value) {
  OnFill = nullptr;
  // Setting the current handle again must stop here, or an owned list would be destroyed just
  // before being stored.
  if (Value == FHandle) return;
  ReleaseHandle();
  FHandle = Value;
  int W = 0, H = 0;
  if (FHandle && ImageList_GetIconSize(FHandle, &W, &H)) {
    FWidth = W;
    FHeight = H;
  }
}

HIMAGELIST TImageList::Handle() {
  Fill();
  // A list meant to share another's makes none of its own: it would never be freed.
  if (!FHandle && !FShareImages)
    FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR24 | ILC_MASK, 4, 4);
  return FHandle;
}

int32_t TImageList::Count() {
  Fill();
  return FHandle ? ImageList_GetImageCount(FHandle) : 0;
}

int32_t TImageList::Add(HBITMAP Image, HBITMAP Mask) {
  if (FShareImages) return -1;
  return ImageList_Add(Handle(), Image, Mask);
}

int32_t TImageList::AddMasked(HBITMAP Image, TColor MaskColor) {
  if (FShareImages) return -1;
  return ImageList_AddMasked(Handle(), Image, ColorToRGB(MaskColor));
}

int32_t TImageList::AddMemBitmap(const TMemBitmap& Bitmap, TColor MaskColor) {
  if (!Bitmap.Bitmap) return -1;
  // The bitmap must not be selected into a DC while the list copies it.
  HGDIOBJ Old = Bitmap.DC ? SelectObject(Bitmap.DC, Bitmap.OldBitmap) : nullptr;
  const int32_t R =
      MaskColor == clColorNone ? Add(Bitmap.Bitmap, nullptr) : AddMasked(Bitmap.Bitmap, MaskColor);
  // Puts the bitmap back into its DC so that the caller can go on drawing on it.
  if (Bitmap.DC) SelectObject(Bitmap.DC, Old);
  return R;
}

int32_t TImageList::AddPicture(TPicture& Picture) {
  if (Picture.Empty()) return -1;
  return AddMemBitmap(Picture.Bitmap().Bitmap(), Picture.TransparentColor());
}

bool TImageList::GetPicture(int32_t Index, TPicture& Picture) {
  Fill();
  if (!FHandle || Index < 0 || Index >= Count()) return false;
  // Magenta stands for the mask: the one colour the builder's pictures
  // keep for transparency.
  constexpr TColor Key = 0xFF00FF;
  Picture.Bitmap().SetSize(FWidth, FHeight);
  HDC DC = Picture.Bitmap().DC();
  if (!DC) return false;
  RECT R{0, 0, FWidth, FHeight};
  HBRUSH B = CreateSolidBrush(Key);
  // The key colour goes down first; the draw then leaves it showing wherever the image is masked
  // out.
  FillRect(DC, &R, B);
  DeleteObject(B);
  ImageList_Draw(FHandle, Index, DC, 0, 0, ILD_NORMAL);
  IMAGEINFO Info{};
  const bool Masked = ImageList_GetImageInfo(FHandle, Index, &Info) && Info.hbmMask;
  Picture.SetTransparentColor(Masked ? Key : clColorNone);
  Picture.Changed();
  return true;
}

void TImageList::Clear() {
  OnFill = nullptr;
  // A shared list belongs to its maker: clearing it would empty every
  // user's icons (the system list is the whole process's).
  if (FHandle && !FShareImages) ImageList_RemoveAll(FHandle);
}

void TImageList::Draw(HDC DC, int32_t X, int32_t Y, int32_t Index, bool Enabled) {
  Fill();
  if (!FHandle || Index < 0 || Index >= Count()) return;
  if (Enabled)
    ImageList_Draw(FHandle, Index, DC, X, Y, ILD_NORMAL);
  else
    ImageList_DrawEx(FHandle, Index, DC, X, Y, 0, 0, CLR_NONE, GetSysColor(COLOR_BTNFACE),
                     ILD_BLEND50);
}

bool TImageList::SaveToStr(Str& Data) {
  Data = Str();
  IStream* S = nullptr;
  if (CreateStreamOnHGlobal(nullptr, TRUE, &S) != S_OK) return false;
  bool Ok = ImageList_Write(Handle(), S);
  if (Ok) {
    STATSTG St{};
    S->Stat(&St, STATFLAG_NONAME);
    LARGE_INTEGER Zero{};
    // Writing left the stream position at the end, so without this seek the read would return
    // nothing.
    S->Seek(Zero, STREAM_SEEK_SET, nullptr);
    std::vector<char> B(static_cast<size_t>(St.cbSize.QuadPart));
    ULONG Got = 0;
    S->Read(B.data(), static_cast<ULONG>(B.size()), &Got);
    Data = Str(B.data(), static_cast<int32_t>(Got));
  }
  S->Release();
  return Ok;
}

bool TImageList::LoadFromStr(const Str& Data) {
  IStream* S = nullptr;
  if (CreateStreamOnHGlobal(nullptr, TRUE, &S) != S_OK) return false;
  ULONG Put = 0;
  S->Write(Data.c_str(), static_cast<ULONG>(Data.Length()), &Put);
  LARGE_INTEGER Zero{};
  S->Seek(Zero, STREAM_SEEK_SET, nullptr);
  HIMAGELIST L = ImageList_Read(S);
  S->Release();
  // Nothing has been touched yet, so unreadable data leaves the old images, size and OnFill in
  // place.
  if (!L) return false;
  OnFill = nullptr;
  // Must come before the flag is cleared, or a borrowed list would be destroyed as if it were
  // owned.
  ReleaseHandle();
  FShareImages = false; // the list read is our own
  FHandle = L;
  int W = 0, H = 0;
  ImageList_GetIconSize(L, &W, &H);
  FWidth = W;
  FHeight = H;
  return true;
}
