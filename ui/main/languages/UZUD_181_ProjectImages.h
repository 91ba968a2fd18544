// The project's named images: lookup by name, the image references of the
// visual properties, and add, edit and remove with the renaming of the
// references. Image files are outside input: bytes that do not decode as
// an image are refused with a message and change nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "text/strings.h"

// Row of the image named Name (case-insensitive); -1 when none.
int32_t FindImageByRefName(const Str& Name);
// The reference stored in "IMGNAME": delimiters around ".EI." and Name.
Str MakeImageReference(const Str& Name);
// The image name of a reference; empty when Value is no image reference.
Str ImageNameOfReference(const Str& Value);
// Row of the image, else of the file with that tag, else of the variable
// with that name; -1 when Name is free.
int32_t IsNameInUse(const Str& Name);
// Every image reference to OldName refers to NewName (cleared when
// NewName is empty); nothing happens when both are the same name.
void RenameImageReferences(const Str& OldName, const Str& NewName);
// True when Bytes hold a picture the builder can show (BMP, GIF, JPEG,
// icon): decoded, with at least one frame of some size.
bool ImageBytesDecode(const Str& Bytes);

struct TBmpImage;
struct TMainStream_Info;
struct TMemBufInfo;
struct TZUDProjectInfo;

// The decoded picture of image bytes; null when they do not decode (any
// size, truncated or damaged data included).
std::shared_ptr<TBmpImage> DecodeImageBytes(const void* Data, int32_t Size);
// The row's DIB decoded again from its MINFO and its IMGINFO refreshed. A
// row whose bytes no longer decode keeps them and shows a placeholder
// picture (false returned); the row is never dropped for it.
bool DecodeImageRow(TMainStream_Info& Table, int32_t Row);
// True for the placeholder of a stored image that does not decode.
bool IsImagePlaceholder(const TBmpImage* Image);
// The picture held in the row's DIB (null when none) and the row's MINFO
// cell (null for a row or table without one).
TBmpImage* GetImageDIB(TMainStream_Info* Table, int32_t Row);
TMemBufInfo* GetImageMInfo(TMainStream_Info* Table, int32_t Row);
// Row of the list of files whose tag is Tag (letters in either case); -1
// when none.
int32_t FindFileByTag(const Str& Tag);
// After a project or theme file was read into the images table: older
// tables get INDEX and STATE, rows without bytes go, every DIB is decoded
// again (placeholders for what no longer decodes), and files of other
// tags (or a table without any name) get the names "[IMAGE_" + INDEX + "]"
// without mask colour.
void UpdateProjectImages(const TZUDProjectInfo& Info);
// The same for the images of Table (tests give their own).
void UpdateProjectImages(TMainStream_Info& Table, bool OldNames);
// Every reference to an image the last read left out (its row had no
// bytes) is cleared: in the visual properties and in the executions'
// picture field. Runs once the read's texts and lists are all in.
void ClearDroppedImageReferences();

struct TImageChoice {
  Str Bytes, Name;
  int32_t MaskColour = 0x1FFFFFFF;
};

struct TProjectImagesHost {
  // The image dialog; false on Cancel.
  std::function<bool(TImageChoice& Choice)> ImageDialog;
  // The file with that tag and the variable with that name (-1: none).
  std::function<int32_t(const Str& Tag)> FindFileByTag;
  std::function<int32_t(const Str& Name)> FindVariable;
  // After the images changed (image source lists, previews, commands).
  std::function<void()> ImagesChanged;
};
extern TProjectImagesHost ProjectImagesHost;
void ResetProjectImagesHost();

// The commands as operations: the new row (-1 when nothing was added),
// whether the row changed, whether it went.
int32_t AddProjectImage();
bool EditProjectImage(int32_t Row);
bool RemoveProjectImage(int32_t Row);
Str GetImageName(int32_t Row);
// "Import image" of an image field: the load-image dialog on the field's
// bytes; on Ok with a picture that decodes, Image holds the new bytes.
// Image is left as it was otherwise.
bool ImportImageBytes(TMemBufInfo& Image);
// The project image of Name edited (an empty or unknown name: a new image
// added); true when it yields an image, with its name now in Name.
bool ChooseProjectImage(Str& Name);
