// Image lists over HIMAGELIST.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/vcl/Classes.h"
#include "ui/vcl/Graphics.h"

class TImageList : public TComponent {
public:
  explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}
  ~TImageList() override;
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Drops the images.
  void SetSize(int32_t AWidth, int32_t AHeight);
  HIMAGELIST Handle();
  // Takes a list made elsewhere. With ShareImages the list stays its
  // maker's (the system's small icons): it is never destroyed, cleared or
  // added to here, and SetSize or another handle only lets go of it.
  void SetHandle(HIMAGELIST Value);
  bool ShareImages() const { return FShareImages; }
  // Switching lets go of the current list (a shared one is left alone).
  void SetShareImages(bool Value);
  int32_t Count();
  // Images side by side in the bitmap (its width a multiple of Width);
  // returns the index of the first, -1 on failure.
  int32_t Add(HBITMAP Image, HBITMAP Mask);
  int32_t AddMasked(HBITMAP Image, TColor MaskColor);
  int32_t AddMemBitmap(const TMemBitmap& Bitmap, TColor MaskColor);
  // The picture's pixels, its transparent colour as the mask; -1 when it
  // cannot be added (an empty picture).
  int32_t AddPicture(TPicture& Picture);
  // Image Index as a picture of the list's size: the list's transparent
  // pixels take the picture's transparent colour. False for no such image.
  bool GetPicture(int32_t Index, TPicture& Picture);
  void Clear();
  void Draw(HDC DC, int32_t X, int32_t Y, int32_t Index, bool Enabled = true);
  // The list in the common controls' stream format, and back.
  bool SaveToStr(Str& Data);
  bool LoadFromStr(const Str& Data);
  // The images its maker puts in when the list is first used (they may
  // take look-ups that would cost the start-up its time): run once, before
  // the list gives its handle, count or pictures. A list given other
  // images first (a size, a handle, a read, a clear) drops it.
  std::function<void(TImageList&)> OnFill;

private:
  void Fill();
  void ReleaseHandle();
  HIMAGELIST FHandle = nullptr;
  int32_t FWidth = 16, FHeight = 16;
  bool FShareImages = false;
};
