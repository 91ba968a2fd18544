// The cabinet file format: named offsets of every on-disk structure, the
// data-block checksum and little-endian field access. Shared by the writer
// and the reader; all numbers in a cabinet are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cabfmt {

// ---- CFHEADER: the cabinet header at offset 0 ----
constexpr int32_t CFHEADER_signature = 0;     // 4: "MSCF" ("!CAB" while being written)
constexpr int32_t CFHEADER_reserved1 = 4;     // 4: 0
constexpr int32_t CFHEADER_cbCabinet = 8;     // 4: size of the whole cabinet file
constexpr int32_t CFHEADER_reserved2 = 12;    // 4: 0
constexpr int32_t CFHEADER_coffFiles = 16;    // 4: file offset of the first CFFILE
constexpr int32_t CFHEADER_reserved3 = 20;    // 4: 0
constexpr int32_t CFHEADER_versionMinor = 24; // 1: 3
constexpr int32_t CFHEADER_versionMajor = 25; // 1: 1
constexpr int32_t CFHEADER_cFolders = 26;     // 2: folders with data in this cabinet
constexpr int32_t CFHEADER_cFiles = 28;       // 2: CFFILE entries in this cabinet
constexpr int32_t CFHEADER_flags = 30;        // 2: cfhdr* flags below
constexpr int32_t CFHEADER_setID = 32;        // 2: the same for every cabinet of a set
constexpr int32_t CFHEADER_iCabinet = 34;     // 2: number of the cabinet within its set
constexpr int32_t CFHEADER_size = 36;         // fixed part of the header
// Present only with cfhdrRESERVE_PRESENT, directly behind the fixed part:
constexpr int32_t CFHEADER_cbCFHeader = 36; // 2: bytes of header reserve that follow
constexpr int32_t CFHEADER_cbCFFolder = 38; // 1: reserve bytes behind every CFFOLDER
constexpr int32_t CFHEADER_cbCFData = 39;   // 1: reserve bytes behind every CFDATA header
constexpr int32_t CFHEADER_reserveFields = 4;

constexpr uint16_t cfhdrPREV_CABINET = 0x0001;    // previous cabinet and disk names follow
constexpr uint16_t cfhdrNEXT_CABINET = 0x0002;    // next cabinet and disk names follow
constexpr uint16_t cfhdrRESERVE_PRESENT = 0x0004; // the reserve size fields follow

constexpr uint8_t VersionMinor = 3;
constexpr uint8_t VersionMajor = 1;
constexpr uint16_t Version = 0x0103; // major in the high byte, as the two bytes read

// ---- CFFOLDER: one per folder, directly behind the header ----
constexpr int32_t CFFOLDER_coffCabStart = 0; // 4: file offset of the folder's first CFDATA
constexpr int32_t CFFOLDER_cCFData = 4;      // 2: CFDATA blocks of the folder in this cabinet
constexpr int32_t CFFOLDER_typeCompress = 6; // 2: compression type (tcomp* below)
constexpr int32_t CFFOLDER_size = 8;         // then the folder reserve

// ---- CFFILE: one per file, from the header's coffFiles on ----
constexpr int32_t CFFILE_cbFile = 0;          // 4: uncompressed size of the file
constexpr int32_t CFFILE_uoffFolderStart = 4; // 4: offset of the file in its folder's stream
constexpr int32_t CFFILE_iFolder = 8;         // 2: folder index or ifold* below
constexpr int32_t CFFILE_date = 10;           // 2: DOS date of the last write (local time)
constexpr int32_t CFFILE_time = 12;           // 2: DOS time of the last write (local time)
constexpr int32_t CFFILE_attribs = 14;        // 2: attributes, _A_EXEC for run-after-extraction
constexpr int32_t CFFILE_size = 16;           // then the zero-terminated name
constexpr int32_t MaxNameLength = 255;        // characters of a stored name, terminator not counted

constexpr uint16_t ifoldCONTINUED_FROM_PREV = 0xFFFD;
constexpr uint16_t ifoldCONTINUED_TO_NEXT = 0xFFFE;
constexpr uint16_t ifoldCONTINUED_PREV_AND_NEXT = 0xFFFF;
constexpr uint16_t _A_EXEC = 0x40;

// ---- CFDATA: the data blocks, folder after folder ----
constexpr int32_t CFDATA_csum = 0;     // 4: checksum of the block, 0 for none
constexpr int32_t CFDATA_cbData = 4;   // 2: bytes of data that follow the header
constexpr int32_t CFDATA_cbUncomp = 6; // 2: bytes the block expands to; 0 in the first part of a
                                       //    block cut at the end of a cabinet
constexpr int32_t CFDATA_size = 8;     // then the data reserve, then the data

constexpr int32_t MaxBlockSize = 32768; // uncompressed bytes of one data block

// ---- Compression types (CFFOLDER_typeCompress) ----
constexpr uint16_t tcompMASK_TYPE = 0x000F;
constexpr uint16_t tcompTYPE_NONE = 0x0000;
constexpr uint16_t tcompTYPE_MSZIP = 0x0001;
constexpr uint16_t tcompTYPE_QUANTUM = 0x0002;
constexpr uint16_t tcompTYPE_LZX = 0x0003;
constexpr uint16_t tcompBAD = 0x000F; // also "no type chosen yet"
constexpr int32_t tcompSHIFT_WINDOW = 8;
constexpr uint16_t tcompMASK_WINDOW = 0x1F; // after the shift

inline uint16_t CompressionMethod(uint16_t Type) {
  return Type & tcompMASK_TYPE;
}
inline int32_t CompressionWindowBits(uint16_t Type) {
  return (Type >> tcompSHIFT_WINDOW) & tcompMASK_WINDOW;
}

// ---- Little-endian fields ----
inline uint16_t Get16(const void* P) {
  const auto* b = static_cast<const uint8_t*>(P);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t Get32(const void* P) {
  const auto* b = static_cast<const uint8_t*>(P);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline void Put16(void* P, uint32_t V) {
  auto* b = static_cast<uint8_t*>(P);
  b[0] = static_cast<uint8_t>(V);
  b[1] = static_cast<uint8_t>(V >> 8);
}
inline void Put32(void* P, uint32_t V) {
  auto* b = static_cast<uint8_t*>(P);
  b[0] = static_cast<uint8_t>(V);
  b[1] = static_cast<uint8_t>(V >> 8);
  b[2] = static_cast<uint8_t>(V >> 16);
  b[3] = static_cast<uint8_t>(V >> 24);
}

// The published cabinet checksum: whole little-endian 32-bit words XORed
// into Seed, then the 1 to 3 remaining bytes as one more word (the first
// remaining byte most significant).
uint32_t Checksum(const void* Data, size_t Size, uint32_t Seed);

// Checksum of a data block: its data, then the header fields behind the
// checksum field (cbData, cbUncomp and the data reserve).
inline uint32_t BlockChecksum(const uint8_t* Header, int32_t HeaderSize, const void* Data,
                              int32_t DataSize) {
  uint32_t sum = Checksum(Data, static_cast<size_t>(DataSize), 0);
  return Checksum(Header + CFDATA_cbData, static_cast<size_t>(HeaderSize - CFDATA_cbData), sum);
}

} // namespace cabfmt
