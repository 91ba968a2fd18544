// Picture data in memory: type detection, icon and cursor data, bitmap
// file and icon data assembly, animation timing. Portable.
#include <algorithm>
#include <cstring>
#include <limits>

#include "gfx/DcBmpUt_image.h"
#include "gfx/GifUt.h"

namespace {

// Byte sizes of the packed records at the head of the data. Offsets below are built from them: the
// first directory entry starts at 6, and the DIB of a one-image icon at 6 + 16 = 22.
constexpr int32_t FileHeaderSize = 14;
constexpr int32_t InfoSize = static_cast<int32_t>(sizeof(BITMAPINFOHEADER));
constexpr int32_t DirSize = 6;
constexpr int32_t EntrySize = static_cast<int32_t>(sizeof(TIconDirEntry));

// Puts the value together byte by byte in little-endian order, so P needs no alignment and the
// host's byte order does not matter. The caller must have checked that the bytes are there.
uint16_t Word(const uint8_t* P) {
  return static_cast<uint16_t>(P[0] | (P[1] << 8));
}
// The top byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
// 24 does not fit in an int. A size such as 0xFFFFFF00 thus stays a large positive number when it
// is stored in an int64_t.
uint32_t Dword(const uint8_t* P) {
  return P[0] | (P[1] << 8) | (P[2] << 16) | (static_cast<uint32_t>(P[3]) << 24);
}
// Keeps the low 16 bits and drops the rest; PutDword relies on that when it passes the whole value
// for the lower half.
void PutWord(uint8_t* P, uint32_t V) {
  P[0] = static_cast<uint8_t>(V), P[1] = static_cast<uint8_t>(V >> 8);
}
void PutDword(uint8_t* P, uint32_t V) {
  PutWord(P, V), PutWord(P + 2, V >> 16);
}

// Copies the header out instead of reading through a cast pointer, because headers start at
// offsets such as 14 or 22, which are not multiples of four. The caller must guarantee InfoSize
// bytes at P.
BITMAPINFOHEADER ReadHeader(const uint8_t* P) {
  BITMAPINFOHEADER H;
  std::memcpy(&H, P, sizeof H);
  return H;
}

// The directory form of icon data: type 1 (icon) or 2 (cursor), a count > 0,
// and entries whose sizes add up within the data.
bool IsDirData(const void* Data, int32_t Size, uint16_t Type) {
  if (!Data || Size < DirSize) return false;
  const uint8_t* P = static_cast<const uint8_t*>(Data);
  if (Word(P) != 0 || Word(P + 2) != Type) return false;
  const int32_t Count = Word(P + 4);
  if (Count == 0) return false;
  // What remains after the entries and images counted so far, in 64 bits because one size field
  // can hold almost 4 GB. With one entry for a 100-byte image, 122 bytes pass (116 - 16 - 100 = 0)
  // and 121 fail with -1.
  int64_t Left = static_cast<int64_t>(Size) - DirSize;
  for (int32_t I = 0; I < Count; ++I) {
    Left -= EntrySize;
    // Tested before the entry is read: a positive rest means the entry lies inside the data, since
    // the image bytes already taken off only make Left smaller. Image offsets are not looked at
    // here; IconImageData checks them.
    if (Left <= 0) return false;
    Left -= Dword(P + DirSize + I * EntrySize + 8);
    if (Left < 0) return false;
  }
  return true;
}

// Size of an icon image DIB (header, table, colour bits of half the height,
// 1-bit mask), -1 when it cannot be an icon image.
int64_t IconDibBytes(const BITMAPINFOHEADER& H, int32_t& HeaderBytes, int32_t& ColourBytes,
                     int32_t& MaskBytes) {
  // The stored height counts colour rows and mask rows together, so it must be at least 2 to give
  // one row of each.
  if (H.biSize != static_cast<DWORD>(InfoSize) || H.biWidth <= 0 || H.biHeight <= 1 ||
      H.biPlanes != 1 || !IsValidBitCount(H.biBitCount) ||
      (H.biCompression != BI_RGB && H.biCompression != BI_BITFIELDS))
    return -1;
  // A palette count beyond what the bit depth can index is refused before the header size is
  // derived.
  if (H.biBitCount <= 8 && H.biClrUsed > static_cast<DWORD>(ColorTableEntries(H.biBitCount)))
    return -1;
  HeaderBytes = DibHeaderSizeOf(H);
  ColourBytes = DibImageSize(H.biWidth, H.biHeight / 2, H.biBitCount);
  MaskBytes = DibImageSize(H.biWidth, H.biHeight / 2, 1);
  if (HeaderBytes < 0 || ColourBytes < 0 || MaskBytes < 0) return -1;
  // Added in 64 bits, as three int32_t sizes can exceed the range of one. A 32 x 32 image with 8
  // bits needs 40 + 1024 for header and table, 1024 for colour and 32 * 4 = 128 for the mask, 2216
  // in all.
  return static_cast<int64_t>(HeaderBytes) + ColourBytes + MaskBytes;
}

} // namespace

// ---- Detection ----

int32_t CheckDibHeader(const BITMAPINFOHEADER& H) {
  // Returns 0 for an unusable header, 1 for a plain DIB and 2 for an icon DIB. The last two are
  // told apart by holding biSizeImage against the size computed from width, height and bit count.
  // A negative height, meaning top-down rows, is let through.
  if (H.biSize != static_cast<DWORD>(InfoSize) || H.biWidth <= 0 || H.biPlanes != 1 ||
      !IsValidBitCount(H.biBitCount))
    return 0;
  if (H.biCompression > BI_BITFIELDS) return 0;
  // The length of run-length data depends on the pixels, so there is no computed size to compare
  // with.
  if (H.biCompression == BI_RLE8 || H.biCompression == BI_RLE4) return 1;
  const int32_t C = DibImageSize(H.biWidth, H.biHeight, H.biBitCount);
  if (C < 0) return 0;
  if (C == 0 || H.biSizeImage == static_cast<DWORD>(C)) return 1;
  // Uncompressed data may leave its image size at 0; bit-field data may not.
  if (H.biSizeImage == 0) return H.biCompression == BI_RGB ? 1 : 0;
  // An icon DIB has a doubled height, so C / 2 is its colour part and the mask has half the rows.
  // At 16 x 16 with 8 bits C is 256, so an image size of 128, or 128 + 32 = 160, marks an icon
  // image.
  const int32_t Mask = DibImageSize(H.biWidth, H.biHeight / 2, 1);
  if (H.biSizeImage == static_cast<DWORD>(C / 2) ||
      (Mask >= 0 && H.biSizeImage == static_cast<DWORD>(C / 2) + static_cast<DWORD>(Mask)))
    return 2;
  return 0;
}

bool IsGifData(const void* Data, int32_t Size) {
  return Data && Size > 6 && CheckGifHeader(Data, Size);
}

bool IsBmpFileData(const void* Data, int32_t Size) {
  if (!Data || Size < FileHeaderSize + InfoSize) return false;
  const uint8_t* P = static_cast<const uint8_t*>(Data);
  if (P[0] != 'B' || P[1] != 'M') return false;
  const uint32_t Offset = Dword(P + 10);
  const uint32_t InfoField = Dword(P + FileHeaderSize);
  // The offset counts from the start of the file and may equal Size, which leaves no pixel bytes
  // at all. Whoever uses BmpFileBits must still compare the bytes that follow with what the image
  // needs.
  if (Offset == 0 || Offset > static_cast<uint32_t>(Size)) return false;
  // Only a first bound on the size field: CheckDibHeader then insists on exactly 40, so a file
  // with a longer info header is refused.
  if (InfoField < static_cast<uint32_t>(InfoSize) ||
      InfoField > static_cast<uint32_t>(Size - FileHeaderSize))
    return false;
  return CheckDibHeader(ReadHeader(P + FileHeaderSize)) != 0;
}

bool IsPlainDibData(const void* Data, int32_t Size) {
  return Data && Size >= InfoSize &&
         CheckDibHeader(ReadHeader(static_cast<const uint8_t*>(Data))) == 1;
}

bool IsIconDibData(const void* Data, int32_t Size) {
  return Data && Size >= InfoSize &&
         CheckDibHeader(ReadHeader(static_cast<const uint8_t*>(Data))) == 2;
}

bool IsIconDirData(const void* Data, int32_t Size) {
  return IsDirData(Data, Size, 1);
}

bool IsCursorDirData(const void* Data, int32_t Size) {
  return IsDirData(Data, Size, 2);
}

bool IsJpegData(const void* Data, int32_t Size) {
  const uint8_t* P = static_cast<const uint8_t*>(Data);
  return P && Size >= 4 && P[0] == 0xFF && P[1] == 0xD8 && P[2] == 0xFF;
}

// The tests look at different leading bytes: "BM", two zero bytes for a directory, FF D8 FF for
// JPEG, and the value 40 for a DIB header. The two DIB kinds share that start and are split by the
// 1 or 2 from CheckDibHeader.
int32_t DetectImageType(const void* Data, int32_t Size) {
  if (!Data || Size <= 0) return imgUnknown;
  if (IsGifData(Data, Size)) return imgGif;
  if (IsBmpFileData(Data, Size)) return imgBmpFile;
  if (IsIconDirData(Data, Size)) return imgIcon;
  if (IsCursorDirData(Data, Size)) return imgCursor;
  if (IsJpegData(Data, Size)) return imgJpeg;
  if (IsPlainDibData(Data, Size)) return imgPlainDib;
  if (IsIconDibData(Data, Size)) return imgIconDib;
  return imgUnknown;
}

// The result points into Data and lives no longer than it does. It may be misaligned for its type,
// so BmpFilesToIconData copies the header through ReadHeader before using its fields.
const BITMAPINFOHEADER* BmpFileInfo(const void* Data, int32_t Size) {
  if (!IsBmpFileData(Data, Size)) return nullptr;
  return reinterpret_cast<const BITMAPINFOHEADER*>(static_cast<const uint8_t*>(Data) +
                                                   FileHeaderSize);
}

const uint8_t* BmpFileBits(const void* Data, int32_t Size) {
  if (!IsBmpFileData(Data, Size)) return nullptr;
  const uint8_t* P = static_cast<const uint8_t*>(Data);
  return P + Dword(P + 10);
}

// ---- Icon data ----

int32_t IconDataKind(const void* Data, int32_t Size) {
  if (!Data || Size < 4) return icoNone;
  // Read as one little-endian number, a reserved word of 0 and type 1 give 0x00010000, and a
  // cursor's type 2 gives 0x00020000. A bare DIB starts with its header size, 40.
  const uint32_t W = Dword(static_cast<const uint8_t*>(Data));
  if (W == 0x00010000) return icoDir;
  if (W == 0x00020000) return icoCurDir;
  if (W == 40) return icoDib;
  // Whatever matches nothing above lands here, even plain text, so this kind proves nothing until
  // the DIB behind the entry has been checked.
  return icoEntry;
}

int32_t IconImageCount(const void* Data, int32_t Size, int32_t Kind) {
  if (!Data || Size <= 0) return 0;
  if (Kind == icoDir || Kind == icoCurDir) {
    if (Size < DirSize) return 0;
    const int32_t Count = Word(static_cast<const uint8_t*>(Data) + 4);
    // Only entries that lie inside the data count.
    return std::min(Count, (Size - DirSize) / EntrySize);
  }
  return (Kind == icoDib || Kind == icoEntry) ? 1 : 0;
}

int32_t IconDibStart(int32_t Kind) {
  if (Kind == icoDib) return 0;
  if (Kind == icoEntry) return EntrySize;
  return -1;
}

const uint8_t* IconImageData(const void* Data, int32_t Size, int32_t Kind, int32_t Index,
                             int32_t& ImageSize) {
  // Cleared first, so that each nullptr return leaves a size of 0.
  ImageSize = 0;
  // This check also covers null data and data shorter than a directory, because the count is then
  // 0. As the count includes only whole entries, the entry read below lies inside the data.
  if (Index < 0 || Index >= IconImageCount(Data, Size, Kind)) return nullptr;
  const uint8_t* P = static_cast<const uint8_t*>(Data);
  if (Kind == icoDib || Kind == icoEntry) {
    const int32_t Start = IconDibStart(Kind);
    if (Size <= Start) return nullptr;
    ImageSize = Size - Start;
    return P + Start;
  }
  const uint8_t* E = P + DirSize + Index * EntrySize;
  // Every offset and size is checked against the data and must lie behind
  // the directory. A width or height byte of 0 stands for 256 pixels.
  const int64_t Offset = Dword(E + 12), Bytes = Dword(E + 8);
  // Uses the count the directory claims, not the clamped one. With four entries the directory ends
  // at 6 + 4 * 16 = 70, so an image offset of 10 is refused. The 64-bit sum below cannot wrap
  // around.
  const int64_t DirEnd = DirSize + static_cast<int64_t>(Word(P + 4)) * EntrySize;
  if (Bytes <= 0 || Offset < DirEnd || Offset + Bytes > Size) return nullptr;
  ImageSize = static_cast<int32_t>(Bytes);
  return P + Offset;
}

const BITMAPINFOHEADER* IconImageDib(const void* Data, int32_t Size, int32_t Kind, int32_t Index) {
  int32_t Bytes;
  const uint8_t* P = IconImageData(Data, Size, Kind, Index, Bytes);
  // A PNG image has no DIB header, so it yields nullptr here; EnumIconImages decodes such images
  // itself.
  if (!P || Bytes < InfoSize || IsPngData(P, Bytes)) return nullptr;
  int32_t H, C, M;
  const int64_t Need = IconDibBytes(ReadHeader(P), H, C, M);
  // Spare bytes behind the image are accepted, missing ones are not.
  if (Need < 0 || Need > Bytes) return nullptr;
  return reinterpret_cast<const BITMAPINFOHEADER*>(P);
}

bool IconImagePointers(const BITMAPINFOHEADER* Dib, int32_t DibSize, const uint8_t*& ColourBits,
                       const uint8_t*& MaskBits) {
  ColourBits = MaskBits = nullptr;
  if (!Dib || DibSize < InfoSize) return false;
  int32_t H, C, M;
  const int64_t Need = IconDibBytes(ReadHeader(reinterpret_cast<const uint8_t*>(Dib)), H, C, M);
  if (Need < 0 || Need > DibSize) return false;
  // The three parts lie back to back. For a 32 x 32 image with 8 bits the colour bits start at
  // 1064 and the mask at 1064 + 1024 = 2088.
  ColourBits = reinterpret_cast<const uint8_t*>(Dib) + H;
  MaskBits = ColourBits + C;
  return true;
}

int32_t IconDataSize(const void* Data, int32_t Size) {
  const int32_t Kind = IconDataKind(Data, Size);
  const int32_t Count = IconImageCount(Data, Size, Kind);
  int64_t End = 0;
  for (int32_t I = 0; I < Count; ++I) {
    int32_t Bytes;
    const uint8_t* P = IconImageData(Data, Size, Kind, I, Bytes);
    // An entry whose offset or size is bad adds nothing; the others still count.
    if (!P) continue;
    // These forms carry no usable byte count, so IconImageData hands out all the data behind the
    // lead. The length is cut to what the DIB header calls for, which leaves trailing bytes out of
    // the result.
    if (Kind == icoDib || Kind == icoEntry) {
      int32_t H, C, M;
      const int64_t Need = Bytes >= InfoSize ? IconDibBytes(ReadHeader(P), H, C, M) : -1;
      if (Need < 0 || Need > Bytes) return 0;
      Bytes = static_cast<int32_t>(Need);
    }
    // Images may be stored in any order, so the furthest end counts, not the end of the last
    // entry.
    End = std::max<int64_t>(End, (P - static_cast<const uint8_t*>(Data)) + Bytes);
  }
  return static_cast<int32_t>(End);
}

// Fills in the directory and entry in front of a DIB that must already be in place, since width,
// height and sizes are read from it. The bare form has nothing in front, so it returns true
// without looking at Data.
bool WriteIconHeader(void* Data, int32_t Size, uint32_t Options) {
  if (Options & icoOptBare) return true;
  const int32_t DibAt = (Options & icoOptNoDir) ? EntrySize : DirSize + EntrySize;
  if (!Data || Size < DibAt + InfoSize) return false;
  uint8_t* P = static_cast<uint8_t*>(Data);
  const BITMAPINFOHEADER H = ReadHeader(P + DibAt);
  int32_t HeaderBytes, ColourBytes, MaskBytes;
  if (IconDibBytes(H, HeaderBytes, ColourBytes, MaskBytes) < 0) return false;
  uint8_t* E = P;
  if (!(Options & icoOptNoDir)) {
    PutWord(P, 0), PutWord(P + 2, 1), PutWord(P + 4, 1);
    E = P + DirSize;
  }
  const int32_t Bits = H.biBitCount;
  // A width of 256 becomes 0 in the byte, which is how the format writes 256. The height is
  // halved, because the DIB counts the mask rows too.
  E[0] = static_cast<uint8_t>(H.biWidth);
  E[1] = static_cast<uint8_t>(H.biHeight / 2);
  // The colour count of the palette: 2 at 1 bit, 16 at 4 bits, and 0 from 8 bits up, as 256 does
  // not fit in a byte.
  E[2] = static_cast<uint8_t>(Bits == 1 ? 2 : Bits < 8 ? 16 : 0);
  E[3] = 0;
  PutWord(E + 4, 0), PutWord(E + 6, 0);
  PutDword(E + 8, static_cast<uint32_t>(ColourBytes + MaskBytes + HeaderBytes));
  // The offset is 22 with or without a directory, so the entry has the same bytes in both forms.
  // IconImageData does not use it for the entry form.
  PutDword(E + 12, DirSize + EntrySize);
  return true;
}

int32_t EnumIconImages(const void* Data, int32_t Size, int32_t Start, int32_t Count, void* User,
                       TIconImageProc Callback) {
  if (!Callback) return 0;
  const int32_t Kind = IconDataKind(Data, Size);
  const int32_t Total = IconImageCount(Data, Size, Kind);
  if (Total <= 0 || Start < 0 || Start >= Total || Count == 0) return 0;
  // A negative Count means all images from Start on. The sum is made in 64 bits so that a huge
  // Count cannot overflow; Start 1 and Count 2 of four images give 1 and 2.
  const int32_t Last = Count < 0 ? Total - 1
                                 : static_cast<int32_t>(std::min<int64_t>(
                                       static_cast<int64_t>(Start) + Count - 1, Total - 1));
  // Reused from image to image, so the headers and decoded PNG pixels given to the callback hold
  // only until it returns. A callback that wants to keep them must copy them.
  std::vector<uint8_t> ColourHeader, Colour, Mask;
  // The two colours must follow the header directly, because both are passed on as one block
  // through MaskHeader.
  struct {
    BITMAPINFOHEADER Header;
    RGBQUAD Table[2];
  } MaskHeader;
  int32_t Done = 0;
  for (int32_t I = Start; I <= Last; ++I) {
    int32_t Bytes;
    const uint8_t* P = IconImageData(Data, Size, Kind, I, Bytes);
    if (!P) continue;
    TIconImageInfo Info{};
    Info.Index = I;
    int32_t Width, Height;
    if (IsPngData(P, Bytes)) {
      TPngPicture Png;
      if (!DecodePng(P, Bytes, Png)) continue;
      Width = Png.Width, Height = Png.Height;
      // A 32-bit colour image, black where the picture is transparent, and
      // the 1-bit mask of its alpha channel (mask 1 = transparent).
      const int32_t MaskRow = DibRowBytes(Width, 1);
      Colour.assign(static_cast<size_t>(Width) * Height * 4, 0);
      Mask.assign(static_cast<size_t>(MaskRow) * Height, 0);
      for (int32_t Y = 0; Y < Height; ++Y) {
        // The decoded picture has its top row first and the DIB its bottom row, so row Y is
        // written to Height - 1 - Y.
        const uint8_t* S = &Png.Bgra[static_cast<size_t>(Y) * Width * 4];
        uint8_t* D = &Colour[static_cast<size_t>(Height - 1 - Y) * Width * 4];
        uint8_t* M = &Mask[static_cast<size_t>(Height - 1 - Y) * MaskRow];
        for (int32_t X = 0; X < Width; ++X, S += 4, D += 4) {
          // Alpha 128 already counts as opaque. The leftmost pixel is the highest bit, so X = 10
          // sets 0x20 in byte 1; the colour below keeps the 0 from assign.
          if (S[3] < 128)
            M[X >> 3] |= static_cast<uint8_t>(0x80 >> (X & 7));
          else
            std::memcpy(D, S, 4);
        }
      }
      ColourHeader.assign(InfoSize, 0);
      BITMAPINFOHEADER H;
      InitBitmapInfoHeader(H, Width, Height, 32);
      SetDefaultDibResolution(H);
      std::memcpy(ColourHeader.data(), &H, sizeof H);
      Info.Png = true;
      Info.ColourBits = Colour.data();
      Info.ColourBitsSize = static_cast<int32_t>(Colour.size());
      Info.MaskBits = Mask.data();
      Info.MaskBitsSize = static_cast<int32_t>(Mask.size());
    } else {
      const BITMAPINFOHEADER* Dib = IconImageDib(Data, Size, Kind, I);
      const uint8_t *ColourBits, *MaskBits;
      if (!Dib || !IconImagePointers(Dib, Bytes, ColourBits, MaskBits)) continue;
      const BITMAPINFOHEADER H0 = ReadHeader(P);
      int32_t HeaderBytes, ColourBytes, MaskBytes;
      // Called again only for the three sizes; the same header has already passed this check in
      // IconImageDib.
      IconDibBytes(H0, HeaderBytes, ColourBytes, MaskBytes);
      Width = H0.biWidth, Height = H0.biHeight / 2;
      ColourHeader.assign(P, P + HeaderBytes);
      // The callback gets an ordinary colour bitmap, so the copy takes the halved height and the
      // size of the colour part. The header inside Data stays as it was.
      BITMAPINFOHEADER H = H0;
      H.biHeight = Height;
      H.biSizeImage = static_cast<DWORD>(ColourBytes);
      SetDefaultDibResolution(H);
      std::memcpy(ColourHeader.data(), &H, sizeof H);
      Info.Dib = Dib;
      Info.ColourBits = ColourBits;
      Info.ColourBitsSize = ColourBytes;
      Info.MaskBits = MaskBits;
      Info.MaskBitsSize = MaskBytes;
    }
    InitBitmapInfoHeader(MaskHeader.Header, Width, Height, 1);
    SetDefaultDibResolution(MaskHeader.Header);
    SetBlackWhiteTable(MaskHeader.Table);
    Info.ColourHeader = reinterpret_cast<const BITMAPINFOHEADER*>(ColourHeader.data());
    Info.ColourHeaderSize = static_cast<int32_t>(ColourHeader.size());
    Info.MaskHeader = &MaskHeader.Header;
    Info.MaskHeaderSize = static_cast<int32_t>(sizeof MaskHeader);
    // Counted before the call, so the image at which the callback stops is part of the result.
    ++Done;
    if (!Callback(Info, User)) break;
  }
  return Done;
}

// ---- Bitmap file and icon data ----

uint32_t BmpFileCompression(int32_t BitCount, uint32_t Compression) {
  // The bit count picks the method, whichever of the two was asked for: BI_RLE4 with 8 bits
  // becomes BI_RLE8. Other depths and methods fall back to BI_RGB.
  if (Compression == BI_RLE8 || Compression == BI_RLE4) {
    if (BitCount == 8) return BI_RLE8;
    if (BitCount == 4) return BI_RLE4;
  }
  return BI_RGB;
}

bool EncodeRleDib(const void* Bits, int32_t Width, int32_t Height, int32_t BitCount,
                  std::vector<uint8_t>& Out) {
  Out.clear();
  const int32_t Row = DibRowBytes(Width, BitCount);
  if (!Bits || Width <= 0 || Height <= 0 || (BitCount != 8 && BitCount != 4) || Row < 0 ||
      DibImageSize(Width, Height, BitCount) < 0)
    return false;
  const uint8_t* B = static_cast<const uint8_t*>(Bits);
  // Rows are coded in the order in which they are stored, so bottom-up bits stay bottom-up.
  for (int32_t Y = 0; Y < Height; ++Y) {
    const uint8_t* R = B + static_cast<int64_t>(Y) * Row;
    auto Pixel = [&](int32_t X) -> uint8_t {
      return BitCount == 8 ? R[X] : static_cast<uint8_t>((X & 1) ? R[X >> 1] & 15 : R[X >> 1] >> 4);
    };
    int32_t X = 0;
    while (X < Width) {
      int32_t Run = 1;
      while (X + Run < Width && Run < 255 && Pixel(X + Run) == Pixel(X)) ++Run;
      // An absolute run needs at least three pixels, since the counts 0, 1 and 2 after a zero byte
      // are escape codes. Shorter row ends, and all 4-bit pixels, therefore go out as encoded
      // runs. With 8 bits, 5 5 5 7 8 9 becomes 03 05, then 00 03 07 08 09 00.
      if (BitCount == 4 || Run >= 3 || Width - X < 3) {
        // An encoded run; at 4 bits both nibbles of the value are the pixel.
        const uint8_t V = Pixel(X);
        Out.push_back(static_cast<uint8_t>(Run));
        Out.push_back(BitCount == 8 ? V : static_cast<uint8_t>(V << 4 | V));
        X += Run;
        continue;
      }
      // An absolute run up to the next run of three, padded to 16 bits.
      int32_t N = 0;
      while (X + N < Width && N < 255) {
        if (X + N + 2 < Width && Pixel(X + N) == Pixel(X + N + 1) &&
            Pixel(X + N) == Pixel(X + N + 2))
          break;
        ++N;
      }
      // A run of three right behind the start would leave N at 1 or 2, which are escape codes. For
      // 1 2 2 2 N stops at 1 and is raised to 3, and the last 2 follows as 01 02.
      if (N < 3) N = std::min(3, Width - X);
      Out.push_back(0);
      Out.push_back(static_cast<uint8_t>(N));
      for (int32_t I = 0; I < N; ++I) Out.push_back(Pixel(X + I));
      if (N & 1) Out.push_back(0);
      X += N;
    }
    Out.push_back(0); // end of line
    Out.push_back(0);
  }
  Out.push_back(0); // end of bitmap
  Out.push_back(1);
  return true;
}

// HeaderSize includes the colour table, so the pixels start at 14 + HeaderSize: 54 for 24 bits, 62
// for 1 bit with two colours. Buffer is emptied first and stays empty on failure.
int32_t MakeBmpFileData(Str& Buffer, const BITMAPINFOHEADER* Header, int32_t HeaderSize,
                        const void* Bits, int32_t BitsSize) {
  Buffer = Str();
  if (!Header || HeaderSize < InfoSize || BitsSize < 0 || (BitsSize > 0 && !Bits)) return 0;
  const int64_t Total = static_cast<int64_t>(FileHeaderSize) + HeaderSize + BitsSize;
  if (Total > std::numeric_limits<int32_t>::max()) return 0;
  SetStrLength(Buffer, static_cast<int32_t>(Total));
  uint8_t* P = reinterpret_cast<uint8_t*>(Buffer.Unique());
  P[0] = 'B', P[1] = 'M';
  PutDword(P + 2, static_cast<uint32_t>(Total));
  PutDword(P + 6, 0);
  PutDword(P + 10, static_cast<uint32_t>(FileHeaderSize + HeaderSize));
  std::memcpy(P + FileHeaderSize, Header, static_cast<size_t>(HeaderSize));
  if (BitsSize > 0)
    std::memcpy(P + FileHeaderSize + HeaderSize, Bits, static_cast<size_t>(BitsSize));
  return static_cast<int32_t>(Total);
}

int32_t BmpFilesToIconData(Str& Buffer, const Str& ColourFile, const Str& MaskFile,
                           uint32_t Options) {
  // Emptied before the inputs are read, so Buffer must not be the same object as ColourFile or
  // MaskFile.
  Buffer = Str();
  const void* CD = ColourFile.Ptr();
  const void* MD = MaskFile.Ptr();
  const BITMAPINFOHEADER* CI = BmpFileInfo(CD, ColourFile.Length());
  const BITMAPINFOHEADER* MI = BmpFileInfo(MD, MaskFile.Length());
  if (!CI || !MI) return 0;
  BITMAPINFOHEADER C = ReadHeader(reinterpret_cast<const uint8_t*>(CI));
  const BITMAPINFOHEADER M = ReadHeader(reinterpret_cast<const uint8_t*>(MI));
  // Only uncompressed palette images stored bottom-up are taken, with a 1-bit mask of the same
  // size, because both pixel blocks are copied as they are.
  if ((C.biBitCount != 1 && C.biBitCount != 4 && C.biBitCount != 8) || C.biCompression != BI_RGB ||
      M.biBitCount != 1 || M.biCompression != BI_RGB || C.biWidth != M.biWidth || C.biHeight <= 0 ||
      C.biHeight != M.biHeight)
    return 0;
  const int32_t ColourBits = DibImageSize(C.biWidth, C.biHeight, C.biBitCount);
  const int32_t MaskBits = DibImageSize(M.biWidth, M.biHeight, 1);
  const int32_t HeaderBytes = DibHeaderSize(C.biBitCount, BI_RGB, 0);
  const uint8_t* CB = BmpFileBits(CD, ColourFile.Length());
  const uint8_t* MB = BmpFileBits(MD, MaskFile.Length());
  const uint8_t* CEnd = static_cast<const uint8_t*>(CD) + ColourFile.Length();
  const uint8_t* MEnd = static_cast<const uint8_t*>(MD) + MaskFile.Length();
  // The pixel offset was checked only against the file's end, so the bytes behind it are counted
  // here. The colour table must also end before the pixels begin.
  if (ColourBits < 0 || MaskBits < 0 || CEnd - CB < ColourBits || MEnd - MB < MaskBits ||
      (reinterpret_cast<const uint8_t*>(CI) + DibHeaderSizeOf(C)) > CB)
    return 0;
  // The colour header gets the doubled height and an image size grown by
  // the mask's; its resolution and colour-count fields are cleared, so the
  // colour table is the full one of the bit count.
  const int32_t TableBytes = HeaderBytes - InfoSize;
  // Taken before biClrUsed is cleared below. If the file's table is shorter than the full one, the
  // missing entries stay black from the memset.
  const int32_t HaveTable = std::min(DibHeaderSizeOf(C) - InfoSize, TableBytes);
  C.biHeight *= 2;
  C.biSizeImage = static_cast<DWORD>(ColourBits + MaskBits);
  C.biXPelsPerMeter = C.biYPelsPerMeter = 0;
  C.biClrUsed = C.biClrImportant = 0;
  const int32_t Lead = (Options & icoOptBare)    ? 0
                       : (Options & icoOptNoDir) ? EntrySize
                                                 : DirSize + EntrySize;
  // A 24 x 20 icon with 4 bits takes 22 + 104 + 240 + 80 = 446 bytes: lead, header with 16
  // colours, colour rows of 12 bytes and mask rows of 4.
  const int64_t Total = static_cast<int64_t>(Lead) + HeaderBytes + ColourBits + MaskBits;
  if (Total > std::numeric_limits<int32_t>::max()) return 0;
  SetStrLength(Buffer, static_cast<int32_t>(Total));
  uint8_t* P = reinterpret_cast<uint8_t*>(Buffer.Unique());
  std::memset(P, 0, static_cast<size_t>(Total));
  uint8_t* D = P + Lead;
  std::memcpy(D, &C, sizeof C);
  std::memcpy(D + InfoSize, reinterpret_cast<const uint8_t*>(CI) + InfoSize,
              static_cast<size_t>(std::max(HaveTable, 0)));
  std::memcpy(D + HeaderBytes, CB, static_cast<size_t>(ColourBits));
  std::memcpy(D + HeaderBytes + ColourBits, MB, static_cast<size_t>(MaskBits));
  // Must come after the copies, as it reads the DIB header back from the buffer.
  if (!WriteIconHeader(P, static_cast<int32_t>(Total), Options)) {
    Buffer = Str();
    return 0;
  }
  return static_cast<int32_t>(Total);
}

// ---- Animation timing ----

uint32_t BmpFrameWaitTime(int32_t Delay, int32_t Speed, int32_t MinDelay, bool WaitForSignal) {
  if (WaitForSignal || Delay == -1) return BmpWaitForever;
  // Short and negative delays are raised to 5 before the speed applies, so delay 2 at speed -2
  // gives 10, not 4. A positive speed divides, a negative one multiplies, in 64 bits so that the
  // product cannot overflow.
  int64_t T = std::max(Delay, 5);
  if (Speed > 0)
    T /= Speed;
  else if (Speed < 0)
    T *= -static_cast<int64_t>(Speed);
  // The lower limit is applied again, since dividing can bring the time below it; the last line
  // then keeps the result within 31 bits.
  T = std::max<int64_t>(T, std::max(MinDelay, 5));
  return static_cast<uint32_t>(std::min<int64_t>(T, 0x7FFFFFFF));
}
