// Private helpers of the record-table unit: little-endian words and the
// bounded reader of saved tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "tables/MemObj.h"

inline void PutU32At(void* P, uint32_t V) {
  uint8_t* b = static_cast<uint8_t*>(P);
  b[0] = uint8_t(V);
  b[1] = uint8_t(V >> 8);
  b[2] = uint8_t(V >> 16);
  b[3] = uint8_t(V >> 24);
}
inline uint32_t GetU32At(const void* P) {
  const uint8_t* b = static_cast<const uint8_t*>(P);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// The length of the text a string cell holds.
inline int32_t StrCellLength(const uint8_t* Cell) {
  const char* s;
  std::memcpy(&s, Cell, sizeof s);
  return s ? Str::Hdr(s)->Length : 0;
}

// Writes a saved table into room made for it beforehand.
struct TSavedWriter {
  uint8_t* P;
  void U32(uint32_t V) {
    PutU32At(P, V);
    P += 4;
  }
  void Bytes(const void* Source, size_t Count) {
    if (Count > 0) std::memcpy(P, Source, Count);
    P += Count;
  }
  // The row order: one word per row.
  void Order(const TRowIndex& Order);
};

// Makes room for Bytes more bytes at the end of a byte buffer; returns
// where they begin.
uint8_t* GrowSaved(TMemBufInfo& Buffer, int64_t Bytes);

// Reads outside bytes: every take is checked against what remains.
class TSavedReader {
public:
  TSavedReader(const void* Data, int32_t Size, int32_t Position)
      : FData(static_cast<const uint8_t*>(Data)), FSize(Size), FPos(Position) {}
  bool Valid() const { return FSize >= 0 && FPos >= 0 && FPos <= FSize && (FData || FSize == 0); }
  int64_t Left() const { return FSize - FPos; }
  int32_t Position() const { return static_cast<int32_t>(FPos); }
  bool U32(uint32_t& V) {
    if (Left() < 4) return false;
    V = GetU32At(FData + FPos);
    FPos += 4;
    return true;
  }
  // A count or size: a word below 2^31.
  bool Count(int32_t& V) {
    uint32_t u;
    if (!U32(u) || u > 0x7FFFFFFFu) return false;
    V = static_cast<int32_t>(u);
    return true;
  }
  bool Take(int64_t Bytes, const uint8_t*& P) {
    if (Bytes < 0 || Left() < Bytes) return false;
    P = FData + FPos;
    FPos += Bytes;
    return true;
  }

private:
  const uint8_t* FData;
  int64_t FSize, FPos;
};

// Reads Count order words and checks that they are a permutation of
// 0 .. Count - 1.
bool ReadOrder(TSavedReader& R, int32_t Count, std::vector<uint32_t>& Order);

struct TSavedRecordPart {
  int32_t RecordSize = 0;
  int32_t Count = 0;
  const uint8_t* Records = nullptr;
  std::vector<uint32_t> Order;
  bool Sorted = false;
};
bool ReadRecordPart(TSavedReader& R, TSavedRecordPart& Part);
