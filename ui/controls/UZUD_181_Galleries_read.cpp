// Reading gallery files and laying out their entries: portable parts of
// the thumbnail galleries. Everything read here comes from files anyone
// may drop into a gallery folder, so every size is checked before use.
#include <algorithm>
#include <cstring>
#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/zlib_com.h"
#include "ui/controls/UZUD_181_Galleries.h"

// Turns the raw bytes of a gallery file into notes and an inflated thumbnail, reads a picture's
// size from its header alone, and works out where an entry's thumbnail, text and icon go.
// ReadGalleryInfoFrom picks the text or container route, and both end in one bounded inflate.
// ComputeThumbRect does the fitting for item height and text position alike. The only shared state
// is these limits, which are plain variables read at each call, so a change affects later calls
// only.
int32_t GalleryFileSizeCap = 64 * 1024 * 1024;
int32_t GalleryThumbnailByteCap = 4 * 1024 * 1024;
int32_t GalleryPictureSideCap = 4096;
int64_t GalleryPictureAreaCap = 4LL * 1024 * 1024;
int64_t GalleryListThumbnailBudget = 64LL * 1024 * 1024;

namespace {

uint32_t Le16(const uint8_t* P) {
  return P[0] | (P[1] << 8);
}
uint32_t Le32(const uint8_t* P) {
  // The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
  return P[0] | (P[1] << 8) | (P[2] << 16) | (static_cast<uint32_t>(P[3]) << 24);
}
uint32_t Be16(const uint8_t* P) {
  return (P[0] << 8) | P[1];
}
uint32_t Be32(const uint8_t* P) {
  return (static_cast<uint32_t>(P[0]) << 24) | (P[1] << 16) | (P[2] << 8) | P[3];
}

// Walks the segments from just after the two start bytes until a frame header gives the size. A
// segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20. W and H are set only on
// success.
bool PeekJpeg(const uint8_t* D, int32_t Size, int32_t& W, int32_t& H) {
  int32_t P = 2;
  while (P + 4 <= Size) {
    if (D[P] != 0xFF) return false;
    const uint8_t M = D[P + 1];
    // A marker may be preceded by extra 0xFF fill bytes, so step one byte and look again.
    if (M == 0xFF) {
      ++P;
      continue;
    }
    // These markers stand alone with no length field; reading one would misplace every later
    // segment.
    if (M == 0xD8 || (M >= 0xD0 && M <= 0xD7) || M == 0x01) {
      P += 2;
      continue;
    }
    const int32_t Len = static_cast<int32_t>(Be16(D + P + 2));
    // The length counts its own two bytes, so less than 2 is malformed.
    if (Len < 2) return false;
    // C4, C8 and CC lie in the frame header range but carry no picture size.
    const bool Sof = M >= 0xC0 && M <= 0xCF && M != 0xC4 && M != 0xC8 && M != 0xCC;
    if (Sof) {
      if (P + 9 > Size) return false;
      H = static_cast<int32_t>(Be16(D + P + 5));
      W = static_cast<int32_t>(Be16(D + P + 7));
      return true;
    }
    // At the end marker or the start of scan data, no frame header has been met, so the size is
    // unknown.
    if (M == 0xD9 || M == 0xDA) return false;
    P += 2 + Len;
  }
  return false;
}

// The hexadecimal digits of Text as bytes (anything else skipped); empty
// for an odd count.
void HexToBytes(const Str& Text, TMemBufInfo& Out) {
  SetBufSize(Out, 0);
  std::string Bytes;
  // Half holds a first digit waiting for its partner, -1 for none. "4A 6f" gives the bytes 4A and
  // 6F; "4A6" ends with 6 waiting and gives nothing.
  int Half = -1;
  for (const char C : Text.View()) {
    int V = -1;
    if (C >= '0' && C <= '9')
      V = C - '0';
    else if (C >= 'A' && C <= 'F')
      V = C - 'A' + 10;
    else if (C >= 'a' && C <= 'f')
      V = C - 'a' + 10;
    if (V < 0) continue;
    if (Half < 0) {
      Half = V;
    } else {
      Bytes += static_cast<char>((Half << 4) | V);
      Half = -1;
    }
  }
  if (Half >= 0 || Bytes.empty()) return;
  SetBufSize(Out, static_cast<int32_t>(Bytes.size()));
  std::memcpy(Out.Data, Bytes.data(), Bytes.size());
}

} // namespace

bool IsGalleryTextData(const void* Data, int32_t Size) {
  if (!Data || Size < 4) return false;
  const auto* D = static_cast<const uint8_t*>(Data);
  return D[2] != 0 || D[3] != 0;
}

bool PeekPictureSize(const void* Data, int32_t Size, int32_t& Width, int32_t& Height) {
  Width = Height = 0;
  // Ten bytes cover the fixed reads of the GIF and icon branches; BMP and PNG check for more
  // themselves.
  if (!Data || Size < 10) return false;
  const auto* D = static_cast<const uint8_t*>(Data);
  if (D[0] == 'B' && D[1] == 'M') {
    if (Size < 26) return false;
    const uint32_t HeaderSize = Le32(D + 14);
    // The 12-byte header stores 16-bit sides, the later ones signed 32-bit sides.
    if (HeaderSize == 12) {
      Width = static_cast<int32_t>(Le16(D + 18));
      Height = static_cast<int32_t>(Le16(D + 20));
      return true;
    }
    // A negative height marks rows stored top down, so only the magnitude counts. Negating in 64
    // bits keeps the lowest 32-bit value from overflowing.
    const int64_t W = static_cast<int32_t>(Le32(D + 18));
    const int64_t H = static_cast<int32_t>(Le32(D + 22));
    Width = static_cast<int32_t>(std::min<int64_t>(W < 0 ? -W : W, INT32_MAX));
    Height = static_cast<int32_t>(std::min<int64_t>(H < 0 ? -H : H, INT32_MAX));
    return true;
  }
  if (Size >= 24 && std::memcmp(D, "\x89PNG\r\n\x1a\n", 8) == 0) {
    // Clamped before the cast, as a larger value would turn negative.
    Width = static_cast<int32_t>(std::min<uint32_t>(Be32(D + 16), INT32_MAX));
    Height = static_cast<int32_t>(std::min<uint32_t>(Be32(D + 20), INT32_MAX));
    return true;
  }
  if (std::memcmp(D, "GIF8", 4) == 0) {
    Width = static_cast<int32_t>(Le16(D + 6));
    Height = static_cast<int32_t>(Le16(D + 8));
    return true;
  }
  if (D[0] == 0xFF && D[1] == 0xD8) return PeekJpeg(D, Size, Width, Height);
  if (Le16(D) == 0 && (Le16(D + 2) == 1 || Le16(D + 2) == 2) && Le16(D + 4) > 0) {
    // An icon directory: the first entry's size (0 stands for 256).
    Width = D[6] ? D[6] : 256;
    Height = D[7] ? D[7] : 256;
    return true;
  }
  return false;
}

bool GalleryPictureSizeAllowed(int32_t Width, int32_t Height) {
  // Also refuses the 0 x 0 that PeekPictureSize leaves when it fails.
  if (Width <= 0 || Height <= 0) return false;
  if (Width > GalleryPictureSideCap || Height > GalleryPictureSideCap) return false;
  // Both limits matter: by default 4096 x 1024 just fits the area, while 4096 x 4096 passes the
  // side test and fails here. The product is 64-bit because the caps can be raised.
  return static_cast<int64_t>(Width) * Height <= GalleryPictureAreaCap;
}

int32_t ReadGalleryInfoFrom(const void* Data, int32_t Size, const Str& ThumbBlock,
                            const Str& NotesBlock, Str& Notes, TMemBufInfo& Thumbnail) {
  // Both outputs are emptied first, so a caller reusing them never sees the previous file's data.
  Notes = Str();
  SetBufSize(Thumbnail, 0);
  if (!Data || Size < 5) return 0;
  TMemBufInfo Packed;
  InitByteBuf(Packed);
  if (IsGalleryTextData(Data, Size)) {
    const Str Text(static_cast<const char*>(Data), Size);
    Notes = ReadIniKey(Text, Str("INFOS"), NotesBlock);
    HexToBytes(ReadIniKey(Text, Str("INFOS"), ThumbBlock), Packed);
  } else {
    TZUDProjectInfo Info;
    ReadProjectFileTag(Data, Size, Info);
    // Another tag kind means the file is not a gallery file at all, unlike a missing block below,
    // which still lets it be listed.
    if (Info.TagKind != tkZUD01) {
      ClearBuf(Packed);
      return 0;
    }
    // The notes are stored compressed exactly when the file says its
    // entries are.
    const bool Compressed = (ReadFileStateEntry(Data, Size) & 1) != 0;
    if (!GetContainerEntryText(Data, Size, NotesBlock, Compressed, Notes)) Notes = Str();
    if (!GetContainerEntry(Data, Size, ThumbBlock, false, Packed)) SetBufSize(Packed, 0);
  }
  // The thumbnail never inflates past the gallery's cap, whatever the
  // stream claims.
  if (Packed.Size > 0) {
    void* Out = nullptr;
    int32_t OutSize = 0;
    // A stream that fails, exceeds the cap or yields nothing leaves Thumbnail empty; the notes are
    // kept and the result is 1.
    if (InflateBounded(Packed.Data, Packed.Size, GalleryThumbnailByteCap, nullptr, nullptr, Out,
                       OutSize) &&
        OutSize > 0) {
      SetBufSize(Thumbnail, OutSize);
      std::memcpy(Thumbnail.Data, Out, static_cast<size_t>(OutSize));
    }
    FreeZBlock(Out);
  }
  ClearBuf(Packed);
  return Thumbnail.Size > 0 ? 3 : 1;
}

uint32_t ComputeThumbRect(int32_t W, int32_t H, RECT& Thumb, RECT& Item) {
  Thumb = Item = RECT{0, 0, 0, 0};
  if (W <= 0 || H <= 0) return 0;
  Thumb = Item = RECT{0, 0, W, H};
  uint32_t Flags = 1;
  if (W > GalleryThumbMaxWidth || H > GalleryThumbMaxHeight) {
    Flags |= 2;
    // Shrunk by the larger of the two ratios, keeping the proportions.
    const double R = std::max(static_cast<double>(W) / GalleryThumbMaxWidth,
                              static_cast<double>(H) / GalleryThumbMaxHeight);
    // Adding 0.5 rounds, and the minimum of 1 keeps a very thin picture visible. 400 x 100 has
    // ratio 4 and becomes 100 x 25, in an item raised to 36.
    const int32_t FW = std::max(1, static_cast<int32_t>(W / R + 0.5));
    const int32_t FH = std::max(1, static_cast<int32_t>(H / R + 0.5));
    Thumb = Item = RECT{0, 0, FW, FH};
    Item.bottom = std::max<LONG>(Item.bottom, 36);
  }
  return Flags;
}

// A shrunk 400 x 100 gives 36 + 4 = 40; an unshrunk 50 x 10 gives 14, as the minimum of 36 applies
// only to shrunk ones.
int32_t GalleryItemHeight(int32_t W, int32_t H) {
  RECT T, I;
  if (!ComputeThumbRect(W, H, T, I)) return 18;
  return I.bottom + 4;
}

int32_t GalleryTextLeft(const std::vector<std::pair<int32_t, int32_t>>& Sizes) {
  // Starts at 28, which stays when no entry is wider. A 90 x 60 thumbnail moves it to 102, and a
  // following one 100 wide then changes nothing.
  int32_t Left = 28;
  for (const auto& [W, H] : Sizes) {
    // The record's own width, not the fitted one plus 12, is compared.
    if (Left >= W) continue;
    // Only a wider thumbnail than 100 is shrunk here (a tall one keeps
    // its width).
    RECT T, I;
    ComputeThumbRect(W, H, T, I);
    const int32_t FW = W > GalleryThumbMaxWidth ? static_cast<int32_t>(T.right) : W;
    Left = std::max(Left, FW + 12);
  }
  return Left;
}

bool IsSafeGalleryName(const Str& Name) {
  const std::string_view N = Name.View();
  if (N.empty()) return false;
  if (N.find_first_of("\\/:") != std::string_view::npos) return false;
  // Refuses two dots anywhere, so "a..b" fails as well.
  if (N.find("..") != std::string_view::npos) return false;
  // Only blanks and dots would make no name at all.
  return N.find_first_not_of(" .") != std::string_view::npos;
}

int32_t GalleryIconX(uint32_t State) {
  // The first matching bit wins, so the order of the tests matters: 0x50000000 gives 48, not 16.
  if (State & 0x10000000u) return 48;
  if (State & 0x40000000u) return 16;
  if (State & 0x20000000u) return 32;
  // Negative as a signed value means the top bit, 0x80000000, is set.
  if (static_cast<int32_t>(State) < 0) return 64;
  return 0;
}
