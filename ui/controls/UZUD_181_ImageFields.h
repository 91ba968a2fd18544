// The picture and colour editors of the property grids and item dialogs:
// an image held as bytes (and its thumbnail kind), an image source, a
// colour, a background fill preview, the image editor with transparent
// colour picking and the icon chooser of .ico, .exe and .dll files.
// Each is a panel created hidden at (-1000, -1000) that its cell places;
// user changes are reported with FieldChanged.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/DcBmpUt_image.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ComboPlain.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Shape.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/StdCtrls.h"

// ---- Shared helpers ----

// Where a picture of W x H goes in a square: centred at its own size when
// it fits the square inset by 2, else shrunk keeping its proportions and
// centred. Empty for a picture without size.
RECT FitPictureInSquare(const RECT& Square, int32_t W, int32_t H);
// The swatch shape: solid colour with a black pen, or for none a white
// diagonal hatch with a grey pen.
void ShowColorSwatch(TShape* Shape, uint32_t Colour);
// The colour names of the colour field's list, in list order.
constexpr int32_t ColorFieldNameCount = 166;
extern const char* const ColorFieldNames[ColorFieldNameCount];
// A colour field text's value: a colour name, else "$" and hexadecimal
// digits or a decimal number of a colour (0 to FFFFFF), else none
// (clNoColour). A number beyond a colour is none too: stored back it
// would not read as the same colour.
int32_t ColorFieldValue(const Str& Text);
// The text a colour value shows as: its name, else "$" and six hex digits.
Str ColorFieldText(int32_t Colour);
// Fills Rect with the main window's background tile (white without one).
void FillWithBackgroundTile(HDC DC, const RECT& Rect);

// ---- Image held as bytes ----

class TGrid_Image_Memory : public TPanel {
public:
  explicit TGrid_Image_Memory(TComponent* AOwner);
  ~TGrid_Image_Memory() override;
  // Binds the buffer (none: nullptr) and updates.
  void SetImageData(TMemBufInfo* Buffer);
  // The same as a load by the binding, not a change of the user.
  void SetImageDataQuiet(TMemBufInfo* Buffer);
  virtual void UpdateState();
  virtual bool ConfirmRemove();
  void ImportClick();
  void RemoveClick();
  // The picture square and where the picture is drawn in it (empty
  // without a picture).
  RECT PictureSquare();
  RECT PictureRect();
  bool HasPicture() const;

  TToolBar_Bar* ToolBar = nullptr;
  TToolButton_Bar* BtnImport = nullptr;
  TToolButton_Bar* BtnRemove = nullptr;
  int32_t UpdateCounter = 0;
  // The most bytes a picture may take (0: no limit); a larger one chosen
  // is not taken and the user is told.
  int32_t MaxBytes = 0;

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;

private:
  void Decode();
  TMemBufInfo* FData = nullptr;
  TBmpImage* FImage = nullptr;
};

// A thumbnail of the project, a visual-properties or a groups file: as
// large as a project file holds one.
class TGrid_Image_Memory_Thumbnail : public TGrid_Image_Memory {
public:
  explicit TGrid_Image_Memory_Thumbnail(TComponent* AOwner);
  void UpdateState() override;
  bool ConfirmRemove() override;
};

// ---- Image source ----

class TGrid_ImageSource : public TPanel, public TImageSourceEditor {
public:
  explicit TGrid_ImageSource(TComponent* AOwner);
  void SetSourceItems(const Str& Lines) override;
  void SetSourceText(const Str& Value) override;
  Str GetSourceText() override;
  // Picks the preview for the selected item, repaints, calls OnChange and
  // (not while loading) reports the change.
  void RefreshPreview();
  void FieldDblClick();

  TGrid_BitBtn_GoToImages* BtnImages = nullptr;
  TGrid_ComboBox_Plain_ImageSource* Combo = nullptr;
  // The preview: a project image's picture (not owned), or the cell of the
  // default strip at PreviewOffset (-1 while a picture is shown).
  TBmpImage* PreviewImage = nullptr;
  int32_t PreviewOffset = 32;
  uint32_t SourceKind = 1;
  Str SourceText;
  TNotifyEvent OnChange;
  bool Loading = false;

protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
};

// ---- Colour ----

class TGrid_ColorField : public TPanel {
public:
  explicit TGrid_ColorField(TComponent* AOwner, int32_t Left = 0);
  // Shows the value by name or as "$" with six hex digits and applies it.
  void SetColor(int32_t Colour);
  int32_t GetColor();
  Str Text();
  // Types a text as the user would (the change path of the combo).
  void SetText(const Str& Text);
  void SetNewColorClick();
  void ClearColorClick();
  // The combo's text changed: swatch, clear button, change report.
  void ColorChanged();

  TGrid_BitBtn* BtnClear = nullptr;
  TGrid_BitBtn* BtnSet = nullptr;
  TPanel* SwatchPanel = nullptr;
  TShape* Swatch = nullptr;
  TComboBox_Plain* Combo = nullptr;
  int32_t Loading = 0;

protected:
  void DrawColorItem(int32_t Index, const RECT& Rect, UINT State);
};

class TGrid_ColorField_NoClear : public TGrid_ColorField {
public:
  explicit TGrid_ColorField_NoClear(TComponent* AOwner) : TGrid_ColorField(AOwner, -14) {}
};

// ---- Background fill preview ----

class TGrid_BackgroundPreview_FixW : public TPanel {
public:
  explicit TGrid_BackgroundPreview_FixW(TComponent* AOwner);
  void SetPreviewSpec(const TGradientSpec& Spec);
  const TGradientSpec& PreviewSpec() const { return FSpec; }

private:
  TGradientSpec FSpec;
};

class TGrid_BackgroundPreview_Square : public TGrid_BackgroundPreview_FixW {
public:
  explicit TGrid_BackgroundPreview_Square(TComponent* AOwner)
      : TGrid_BackgroundPreview_FixW(AOwner) {}
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
};

// ---- Image editor ----

class TPaintBox_Capture : public TPaintBox {
public:
  explicit TPaintBox_Capture(TComponent* AOwner) : TPaintBox(AOwner) {}
};

class TGrid_ImageEdit : public TPanel {
public:
  explicit TGrid_ImageEdit(TComponent* AOwner);
  ~TGrid_ImageEdit() override;
  // Binds the buffer (none: nullptr) and the transparent colour, then
  // refreshes.
  void SetImage(TMemBufInfo* Buffer, uint32_t TransparentColour);
  void LoadFromFile(const Str& Path);
  void RefreshImage();
  uint32_t TransparentColour() const { return FTransparent; }
  int32_t ImageType() const { return FImageType; }
  bool HasImage() const { return FHasImage; }
  bool Animated() const { return FAnimated; }
  bool PickMode() const { return FPickMode; }
  int32_t ProjectImageCount() const { return static_cast<int32_t>(FProjectImages.size()); }
  // The frame shown now; the animation steps it by timer.
  int32_t CurrentFrame() const { return FFrame; }
  bool AnimationRunning() const;
  uint32_t AnimationInterval() const;
  const Str& PositionText() const { return FPosText; }
  const Str& ColourText() const { return FColourText; }
  const Str& Description() const { return FDescText; }

  void LoadClick();
  void RemoveImageClick();
  void PickClick();
  void RemoveTransparentClick();
  void IndexChanged();
  // Mouse over and clicks on the picture surface (surface coordinates).
  void SurfaceMove(int32_t X, int32_t Y);
  void SurfaceDown(TMouseButton Button, int32_t X, int32_t Y);

  TToolBar_Bar* ToolBar = nullptr;
  TToolButton_Bar *BtnLoad = nullptr, *BtnRemove = nullptr, *Separator = nullptr,
                  *BtnPick = nullptr, *BtnRemoveTransparent = nullptr;
  TPanel* InfoPanel = nullptr;
  TShape* InfoSwatch = nullptr;
  TPanel* IndexPanel = nullptr;
  TSpinEdit* IndexSpin = nullptr;
  TScrollBox* Scroll = nullptr;
  TPaintBox* BackPaint = nullptr;
  TPaintBox_Capture* Surface = nullptr;

protected:
  void Resize() override;

private:
  void StopAnimation();
  void StartAnimation();
  void AnimationStep();
  void EndPick(bool Keep);
  void UpdateInfo();
  void TakeProjectImage(int32_t Index);
  void PaintSurface();
  void PaintInfo();
  TMemBufInfo* FData = nullptr;
  TBmpImage* FImage = nullptr;
  uint32_t FTransparent = clNoColour;
  uint32_t FSavedColour = clNoColour;
  int32_t FImageType = 0;
  bool FPickMode = false, FHasImage = false, FAnimated = false;
  int32_t FFrame = 0;
  TTimer* FTimer = nullptr;
  int32_t FLoading = 0;
  Str FPosText, FColourText, FDescText;
  std::vector<Str> FProjectImages;
};

class TGrid_ImageEdit_Simple : public TGrid_ImageEdit {
public:
  explicit TGrid_ImageEdit_Simple(TComponent* AOwner);
};

// ---- Icon list ----

struct TIconListEntry {
  Str Text; // "Name : X (n)", "Id : 5", or the image's number
  Str Info; // "%d X %d, %d colors"
  Str Data; // the icon image's bytes as stored
  int32_t Width = 0, Height = 0, StoredHeight = 0, BitCount = 0;
  bool Preferred = false;
  TBmpFrame Picture;
};

class TGrid_IconLoad : public TPanel {
public:
  explicit TGrid_IconLoad(TComponent* AOwner);
  ~TGrid_IconLoad() override;
  // Lists the icons of an icon file or of the group-icon resources of an
  // executable or library, read from the mapped file. False (an empty
  // list) when the file holds none.
  bool LoadFile(const Str& Path);
  // True with a selection: Icon takes that image's bytes, File a copy of
  // the loaded file (either may be null).
  bool GetSelectedIcon(TMemBufInfo* Icon, TMemBufInfo* File);
  int32_t SelectedBitCount();
  int32_t SelectedSquareSize();
  int32_t EntryCount() const { return static_cast<int32_t>(FEntries.size()); }
  const TIconListEntry& Entry(int32_t Index) const { return *FEntries[Index]; }
  void LoadClick();
  // The mode the icon dialog gives it (bit 0: the list only shows).
  int32_t Mode = 0;

  TPanel* HeaderPanel = nullptr;
  TPanel* Body = nullptr;
  TToolBar_Bar* ToolBar = nullptr;
  TListBox* List = nullptr;

private:
  void Clear();
  void DrawEntry(int32_t Index, const RECT& Rect, UINT State);
  std::vector<std::unique_ptr<TIconListEntry>> FEntries;
  int32_t FWidest = 32, FHalfHeight = 16, FImageType = 0;
  Str FFileBytes;
};

// ---- What the binding of the dialogs and grids calls ----

// Puts the classes of this unit into the engine's kind-to-class table and
// registers the colour, fill preview and image-buffer routines.
void RegisterImageFieldClasses();
