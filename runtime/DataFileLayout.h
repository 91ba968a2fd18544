// The builder's data file ZUD_Data.ifd: the runtime images that every
// package is assembled from. Portable; the packer that writes the file
// during the build (tools/ifdpack.cpp) and the project model's reader
// (ReadDataPayload, ExtractDataPayload) both follow this header.
//
// Layout: a named-block list that fills the whole file, like a project
// file: no tail marker, no header, blocks {u32 name length N > 0, N name
// bytes, u32 data length D, D data bytes} back to back, closed by a zero
// word; integers little-endian. Every block's data is one zlib stream
// (header, deflate at level 9, Adler-32 trailer) of a whole program image;
// the inflated size is not stored, so a reader caps what it inflates
// (zlib_com's InflateLimit).
//
// Blocks, in this order: "MZs" the setup stub, "MZm" the main setup
// program, "MZu" the uninstaller. There is no "__.7" block: without it the
// builder skips the auxiliary program of its start-up. A block name is
// looked up exactly (case-sensitive), first match wins.
//
// The images in a preset's data file are that preset's own: i686 (PE32,
// 224-byte optional header) in win32, the shipped file; x86_64 (PE32+) in
// win64, run by the tests under Wine.
#pragma once

#include "tables/UTail.h"
#include "text/Memory.h"
#include "text/strings.h"

inline constexpr const char* DataFileName = "ZUD_Data.ifd";

inline constexpr const char* DataBlockStub = "MZs";
inline constexpr const char* DataBlockMain = "MZm";
inline constexpr const char* DataBlockUninstaller = "MZu";

// The image Name inflated from the bytes of a data file into Out (emptied
// first); false when the list, the block or its zlib stream is bad.
inline bool ReadDataFileBlock(const void* Data, int32_t Size, const Str& Name, TMemBufInfo& Out) {
  return TailGetDecompressedRaw(Data, Size, Name, 0, Out);
}
