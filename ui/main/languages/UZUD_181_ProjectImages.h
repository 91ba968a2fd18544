// The project's named images: lookup by name, the image references of the
// visual properties, and add, edit and remove with the renaming of the
// references. Image files are outside input: bytes that do not decode as
// an image are refused with a message and change nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

// Row of the image named Name (case-insensitive); -1 when none.
int32_t FindImageByRefName(const Str& Name);
// The reference stored in "IMGNAME": delimiters around ".EI." and Name.
Str MakeImageReference(const Str& Name);
// The image name of a reference; empty when Value is no image reference.
Str ImageNameOfReference(const Str& Value);
// The image the section's "Image" property refers to, and its row.
Str GetSectionImageName(const Str& Section);
int32_t GetSectionImageRow(const Str& Section);
// Row of the image, else of the file with that tag, else of the variable
// with that name; -1 when Name is free.
int32_t IsNameInUse(const Str& Name);
// Every image reference to OldName refers to NewName (cleared when
// NewName is empty); nothing happens when both are the same name.
void RenameImageReferences(const Str& OldName, const Str& NewName);
// True when Bytes hold a picture the builder can show (BMP, GIF, JPEG,
// PNG, icon).
bool ImageBytesDecode(const Str& Bytes);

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
