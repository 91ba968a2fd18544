// Named-block container: a list of blocks {u32 name length N > 0, N name
// bytes, u32 data length D, D data bytes} closed by a zero word, all
// integers little-endian. A list may follow other data (an executable)
// behind a tail marker: a pad of 1 to 4 bytes whose last byte is its length,
// so that the list starts at a multiple of 4, then the magic word twice.
//
// Readers walk outside bytes: every length is checked against the bytes
// that remain before it is followed, so nothing is read past either end.
#pragma once

#include <cstdint>

#include "text/strings.h"

struct TMemBufInfo;

// Option bits of the block operations.
constexpr uint32_t tfBehindMarker = 1; // the list behind the first tail marker
constexpr uint32_t tfIgnoreCase = 2;   // names compare with ASCII letters in either case
constexpr uint32_t tfWithZero = 4;     // TailAddString/TailSetString: store the terminator

// Filled by every lookup; offsets are relative to the start of the list.
struct TTailBlockInfo {
  int32_t DataOffset;
  int32_t DataLength;
  uint8_t* DataAddress;
  int32_t BlockOffset;
  int32_t BlockLength; // N + D + 8
  uint8_t* BlockAddress;
};

struct TTailBlockRecord {
  Str Name;
  TTailBlockInfo Info;
};
using TTailEnumCallback = bool (*)(const TTailBlockRecord& Block, void* User);

// ---- marker ----
uint32_t TailMagic() noexcept;
// Writes pad and magic for Size preceding bytes into Dest (12 bytes at most).
int32_t TailMakeMarker(void* Dest, int32_t Size) noexcept;
// The block list behind the first complete marker, or null.
uint8_t* TailFindMarker(const void* Data, int32_t Size) noexcept;
uint8_t* TailFindMarkerIn(const TMemBufInfo& Buf) noexcept;
// Offset of that list from Data, or -1.
int32_t TailDataOffset(const void* Data, int32_t Size) noexcept;
int32_t TailDataOffsetOf(const TMemBufInfo& Buf) noexcept;
// The existing list behind a marker, or null after appending one.
uint8_t* TailEnsureMarker(TMemBufInfo& Buf);

// ---- lookup ----
void InitTailBlockInfo(TTailBlockInfo& Info) noexcept;
bool TailFindBlockRaw(const void* ListStart, const void* Name, int32_t NameLength, int32_t Size,
                      uint32_t Flags, TTailBlockInfo& Info) noexcept;
bool TailFindBlock(const void* Data, int32_t Size, const Str& Name, TTailBlockInfo& Info,
                   uint32_t Flags) noexcept;
bool TailFindBlockIn(const TMemBufInfo& Buf, const Str& Name, uint32_t Flags,
                     TTailBlockInfo& Info) noexcept;
void TailEnumBlocks(const void* ListStart, int32_t Size, TTailEnumCallback Callback, void* User);

// ---- writing: the data address of the block inside Buf, or null ----
uint8_t* TailAddBlock(TMemBufInfo& Buf, const Str& Name, const void* Data, int32_t DataLength,
                      int32_t Extra, uint32_t Flags);
uint8_t* TailReplaceBlock(TMemBufInfo& Buf, const Str& Name, uint32_t Flags, int32_t DataLength,
                          int32_t Extra, const void* Data);
bool TailDeleteBlock(TMemBufInfo& Buf, const Str& Name, uint32_t Flags);
uint8_t* TailSetBlock(TMemBufInfo& Buf, const Str& Name, const void* Data, int32_t DataLength,
                      int32_t Extra, uint32_t Flags);
uint8_t* TailAddBuffer(TMemBufInfo& Buf, const Str& Name, const TMemBufInfo& Source,
                       uint32_t Flags);
uint8_t* TailAddString(TMemBufInfo& Buf, const Str& Name, const Str& Text, uint32_t Flags);
uint8_t* TailSetString(TMemBufInfo& Buf, const Str& Name, const Str& Text, uint32_t Flags);
uint8_t* TailAddInteger(TMemBufInfo& Buf, const Str& Name, int32_t Value, uint32_t Flags);
uint8_t* TailAddCompressed(TMemBufInfo& Buf, const Str& Name, const void* Data, int32_t Length,
                           uint32_t Flags);
uint8_t* TailAddCompressedBuffer(TMemBufInfo& Buf, const Str& Name, const TMemBufInfo& Source,
                                 uint32_t Flags);
uint8_t* TailAddCompressedString(TMemBufInfo& Buf, const Str& Name, const Str& Text,
                                 uint32_t Flags);

// ---- reading: a missing block leaves the result empty ----
bool TailGetBlockData(const void* Data, int32_t Size, const Str& Name, TMemBufInfo& Out,
                      uint32_t Flags);
bool TailGetBlock(const TMemBufInfo& Buf, const Str& Name, TMemBufInfo& Out, uint32_t Flags);
bool TailGetString(const TMemBufInfo& Buf, const Str& Name, uint32_t Flags, Str& Text);
int32_t TailGetInteger(const TMemBufInfo& Buf, const Str& Name, int32_t Default);
bool TailGetDecompressedRaw(const void* Data, int32_t Size, const Str& Name, uint32_t Flags,
                            TMemBufInfo& Out);
bool TailGetDecompressed(const TMemBufInfo& Buf, const Str& Name, uint32_t Flags, TMemBufInfo& Out);
bool TailGetDecompressedString(const TMemBufInfo& Buf, const Str& Name, uint32_t Flags, Str& Text);
