// JPEG decoder: baseline, extended sequential and progressive Huffman
// pictures with 8-bit samples, decoded into a 24-bit bottom-up DIB.
#pragma once

#include <cstdint>

// Flags of DecodeJpegToDib.
constexpr uint32_t JpegWithFileHeader = 0x1; // put a 14-byte bitmap file header in front

// Decodes the JPEG picture in Data into Out: [bitmap file header with
// Flags bit 0,] BITMAPINFOHEADER (40 bytes, 24 bits, bottom-up) and the
// pixels (blue, green, red, rows padded to 4 bytes). Returns the number of
// bytes of that output; with Out null only the header is read and the size
// returned, so that the caller can size Out. Returns 0 when the data is not
// JPEG, cannot be decoded, or its DIB would not fit in 2 GiB. Data that ends
// early still gives a full-size picture (the missing part grey).
int32_t DecodeJpegToDib(const void* Data, int32_t Size, void* Out, uint32_t Flags);
