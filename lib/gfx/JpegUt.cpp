// JPEG decoder (ITU-T T.81, Huffman processes, 8-bit samples).
//
// The classic structure: a marker reader, a Huffman entropy decoder for the
// sequential and the progressive process, whole-image coefficient buffers
// when the picture comes in several scans, dequantisation with the accurate
// integer inverse DCT (Loeffler-Ligtenberg-Moschytz, 13-bit constants),
// upsampling by replication, colour conversion and a writer of bottom-up
// DIB rows. Damaged or truncated data is handled the way the reference
// decoder handles it: a scan that runs out of data is completed with zero
// bits, the blocks after it stay empty, restart markers are resynchronised.
// Any check that fails ends the decoding through an internal exception.
#include "gfx/JpegUt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/GraphUt.h"

namespace {

// Carries no details, because DecodeJpegToDib turns every exception into a result of 0.
struct TJpegFailure {};
[[noreturn]] void Fail() {
  throw TJpegFailure{};
}

// Zig-zag position -> natural position; the extra entries keep a damaged
// run that passes the last coefficient inside the block.
const uint8_t NaturalOrder[80] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
                                  63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// Codes of up to this many bits are resolved by one lookup on the top bits of Acc_; longer ones
// take the length-by-length search in DecodeSymbol.
constexpr int LookBits = 9;

// Counts and Vals hold a table as the stream sends it; the other arrays are derived from them by
// Build, which has to run again whenever either changes.
struct THuffTable {
  bool Defined = false;
  uint8_t Counts[17] = {};
  uint8_t Vals[256] = {};
  // For codes of length L, MaxCode is the largest code and ValOffset is what must be added to a
  // code to get its index in Vals.
  int32_t MaxCode[18] = {};
  int32_t ValOffset[18] = {};
  uint16_t Look[1 << LookBits] = {}; // (length << 8) | symbol; 0: longer code
  // AC symbols whose code and value bits fit the look-ahead together:
  // (value << 8) | (run << 4) | total length; 0 when they do not.
  int32_t FastAc[1 << LookBits] = {};
  bool Build();
};

// Numbers the codes in order of length, as JPEG prescribes, then derives the search limits and the
// two look-ahead tables. Returns false when the counts cannot form a valid code. The caller must
// have limited the sum of Counts to 256, since Size and Code have room for that many plus an end
// mark.
bool THuffTable::Build() {
  uint8_t Size[257];
  uint32_t Code[257];
  int P = 0;
  for (int L = 1; L <= 16; ++L)
    for (int I = 0; I < Counts[L]; ++I) Size[P++] = static_cast<uint8_t>(L);
  Size[P] = 0;
  uint32_t C = 0;
  int Si = Size[0];
  P = 0;
  while (Size[P]) {
    while (Size[P] == Si) Code[P++] = C++;
    if (C >= (1u << Si)) return false; // codes must fit and never be all ones
    C <<= 1;
    ++Si;
  }
  P = 0;
  for (int L = 1; L <= 16; ++L) {
    if (Counts[L]) {
      // With one code of length 2 (00) and five of length 3, the latter start at 010 with P at 1,
      // so the offset is 1 - 2 = -1 and code 010 finds Vals[1].
      ValOffset[L] = P - static_cast<int32_t>(Code[P]);
      P += Counts[L];
      MaxCode[L] = static_cast<int32_t>(Code[P - 1]);
    } else {
      // No code is negative, so the search in DecodeSymbol passes over a length without codes.
      MaxCode[L] = -1;
    }
  }
  MaxCode[17] = 0xFFFFF;
  std::memset(Look, 0, sizeof Look);
  P = 0;
  for (int L = 1; L <= LookBits; ++L)
    for (int I = 0; I < Counts[L]; ++I, ++P) {
      // A short code owns every index that begins with it: 010 of length 3 fills the 64 entries
      // from 2 << 6 = 128 to 191.
      const uint32_t First = Code[P] << (LookBits - L);
      for (uint32_t K = 0; K < (1u << (LookBits - L)); ++K)
        Look[First + K] = static_cast<uint16_t>((L << 8) | Vals[P]);
    }
  for (uint32_t I = 0; I < (1u << LookBits); ++I) {
    FastAc[I] = 0;
    const int L = Look[I] >> 8, Sym = Look[I] & 0xFF, Run = Sym >> 4, Size = Sym & 15;
    // Symbols without value bits (end of block, run of 16 zeros) stay 0 here, so that the slower
    // path, which knows their meaning, handles them.
    if (!L || !Size || L + Size > LookBits) continue;
    // Cuts out the value bits behind the code and maps them to a signed value as Extend does. With
    // code 00 for symbol 0x01, an index starting 001 gives value 1 and entry 256 + 3 = 259; one
    // starting 000 gives -1 and -256 + 3 = -253, from which a shift right by 8 recovers -1.
    int32_t V = static_cast<int32_t>(((I << L) & ((1u << LookBits) - 1)) >> (LookBits - Size));
    if (V < (1 << (Size - 1))) V -= (1 << Size) - 1;
    FastAc[I] = V * 256 + (Run << 4) + L + Size;
  }
  return true;
}

// One colour component. ReadFrameHeader sets the identifier, sampling factors and quantisation
// table, each scan header the Huffman tables, SetupFrame the geometry and Decode the buffers.
struct TComponent {
  int Id = 0, H = 1, V = 1, Tq = 0;
  int DcTable = 0, AcTable = 0;
  int WidthInBlocks = 0, HeightInBlocks = 0; // blocks holding picture samples
  int BlocksPerRow = 0, BlockRows = 0;       // blocks of the MCU grid
  // Running sum of the DC differences; it goes back to 0 at the start of a scan and at each
  // restart.
  int32_t DcPred = 0;
  // Points into memory owned by CoefOwners_; stays null when the picture is decoded in one
  // streaming scan.
  int16_t* Coefs = nullptr; // whole-image buffer (several scans)
  // Samples of a single MCU row only. Each band overwrites the one before, so OutputBand must run
  // before the next band is transformed.
  std::vector<uint8_t> Plane;
  int PlaneStride = 0;
  // How many picture columns and rows one sample covers; SetupFrame makes sure that these are
  // whole numbers.
  int ExpandX = 1, ExpandY = 1;
};

// The coefficient buffers come from calloc, so they must go back through free and not delete.
struct TFreeDeleter {
  void operator()(void* P) const { std::free(P); }
};

// IDCT output range table: the 10-bit wrapped value -> sample.
struct TRangeTable {
  uint8_t T[1024];
  TRangeTable() {
    for (int I = 0; I < 1024; ++I) {
      // The upper half of the indices stands for negative values: 1023 is -1 and gives 127, while
      // 200 gives 328, cut to 255.
      const int X = I < 512 ? I : I - 1024;
      T[I] = static_cast<uint8_t>(std::clamp(X + 128, 0, 255));
    }
  }
};
const TRangeTable IdctRange;

// Chroma contributions to red, green and blue in 16-bit fixed point; 91881 / 65536 is about 1.402.
// For Cr = 255 the red term is (91881 * 127 + 32768) >> 16 = 178.
struct TColourTables {
  int32_t CrR[256], CbB[256], CrG[256], CbG[256];
  TColourTables() {
    for (int I = 0; I < 256; ++I) {
      const int32_t C = I - 128;
      CrR[I] = (91881 * C + 32768) >> 16;
      CbB[I] = (116130 * C + 32768) >> 16;
      CrG[I] = -46802 * C;
      // The rounding half sits in this table alone, since the two green terms are added before one
      // common shift. CrG must therefore stay without it.
      CbG[I] = -22554 * C + 32768;
    }
  }
};
const TColourTables Ycc;

inline uint8_t Clamp255(int32_t V) {
  return static_cast<uint8_t>(V < 0 ? 0 : (V > 255 ? 255 : V));
}

// One 8-point pass of the accurate integer inverse DCT on the inputs X:
// Y receives the outputs scaled by 2^ConstBits, before the pass's rounding
// shift.
constexpr int IdctConstBits = 13;
// The even inputs give T10 to T13 and the odd ones T0 to T3. The 64-bit arithmetic leaves room for
// the large products that damaged coefficients can produce.
inline void Idct8(const int64_t (&X)[8], int64_t (&Y)[8]) {
  int64_t Z2 = X[2], Z3 = X[6];
  int64_t Z1 = (Z2 + Z3) * 4433;
  int64_t T2 = Z1 + Z3 * -15137, T3 = Z1 + Z2 * 6270;
  // Multiplies instead of shifting because the sums can be negative.
  int64_t T0 = (X[0] + X[4]) * (1 << IdctConstBits), T1 = (X[0] - X[4]) * (1 << IdctConstBits);
  const int64_t T10 = T0 + T3, T13 = T0 - T3, T11 = T1 + T2, T12 = T1 - T2;
  T0 = X[7], T1 = X[5], T2 = X[3], T3 = X[1];
  Z1 = T0 + T3;
  Z2 = T1 + T2;
  Z3 = T0 + T2;
  int64_t Z4 = T1 + T3;
  const int64_t Z5 = (Z3 + Z4) * 9633;
  T0 *= 2446, T1 *= 16819, T2 *= 25172, T3 *= 12299;
  Z1 *= -7373, Z2 *= -20995, Z3 *= -16069, Z4 *= -3196;
  Z3 += Z5, Z4 += Z5;
  T0 += Z1 + Z3, T1 += Z2 + Z4, T2 += Z2 + Z3, T3 += Z1 + Z4;
  // Outputs K and 7 - K are the sum and the difference of the same even and odd part, which halves
  // the work.
  Y[0] = T10 + T3;
  Y[7] = T10 - T3;
  Y[1] = T11 + T2;
  Y[6] = T11 - T2;
  Y[2] = T12 + T1;
  Y[5] = T12 - T1;
  Y[3] = T13 + T0;
  Y[4] = T13 - T0;
}

// Accurate integer inverse DCT of one block into Out (Stride bytes apart).
void IdctIslow(const int16_t* In, const uint16_t* Q, uint8_t* Out, int Stride) {
  // The column pass keeps two extra fraction bits in Ws to limit the rounding error; the row pass
  // removes them again.
  constexpr int Pass1Bits = 2;
  int32_t Ws[64];
  for (int C = 0; C < 8; ++C) {
    const int16_t* I = In + C;
    const uint16_t* Qc = Q + C;
    int32_t* W = Ws + C;
    // A column with only its top coefficient transforms to a constant. The full pass would give
    // the same: (X * 8192 + 1024) >> 11 is X * 4. The shift is done unsigned because the product
    // may be negative or large.
    if (!I[8] && !I[16] && !I[24] && !I[32] && !I[40] && !I[48] && !I[56]) {
      const int32_t Dc = static_cast<int32_t>(static_cast<uint32_t>(I[0] * Qc[0]) << Pass1Bits);
      for (int K = 0; K < 8; ++K) W[8 * K] = Dc;
      continue;
    }
    int64_t X[8], Y[8];
    for (int K = 0; K < 8; ++K) X[K] = I[8 * K] * Qc[8 * K];
    Idct8(X, Y);
    constexpr int S = IdctConstBits - Pass1Bits;
    constexpr int64_t R = int64_t(1) << (S - 1);
    for (int K = 0; K < 8; ++K) W[8 * K] = static_cast<int32_t>((Y[K] + R) >> S);
  }
  const uint8_t* Range = IdctRange.T;
  for (int Row = 0; Row < 8; ++Row) {
    const int32_t* W = Ws + 8 * Row;
    uint8_t* O = Out + Row * Stride;
    // Removes the constant scale, the two extra bits of the first pass and a factor of 8 that
    // belongs to the two-dimensional transform.
    constexpr int S = IdctConstBits + Pass1Bits + 3;
    constexpr int64_t R = int64_t(1) << (S - 1);
    if (!W[1] && !W[2] && !W[3] && !W[4] && !W[5] && !W[6] && !W[7]) {
      // Same result as the full row pass with its scale divided out. A dequantised DC of 80
      // arrives as 320, (320 + 16) >> 5 is 10, and the table makes it sample 138. The mask keeps
      // the index inside the table even for absurd values.
      const uint8_t V = Range[((static_cast<int64_t>(W[0]) + 16) >> 5) & 1023];
      std::memset(O, V, 8);
      continue;
    }
    int64_t X[8], Y[8];
    for (int K = 0; K < 8; ++K) X[K] = W[K];
    Idct8(X, Y);
    for (int K = 0; K < 8; ++K) O[K] = Range[((Y[K] + R) >> S) & 1023];
  }
}

// Decodes one picture from a buffer it does not own and which must outlive it. ReadHeader comes
// first: it parses up to the first scan, after which the size and density are known. Decode then
// continues at the same position and writes the pixels. Any failure throws, so a decoder that has
// thrown must not be used further.
class TJpegDecoder {
public:
  TJpegDecoder(const uint8_t* Data, size_t Size) : Data_(Data), Size_(Size) {}

  void ReadHeader();          // up to and including the first scan header
  void Decode(uint8_t* Bits); // the pixels, bottom-up rows
  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  // Without a JFIF segment the unit is 0, which makes DecodeJpegToDib write a resolution of 0.
  int DensityUnit() const { return JfifSeen_ ? DensityUnit_ : 0; }
  int XDensity() const { return XDensity_; }
  int YDensity() const { return YDensity_; }

private:
  // ---- marker level ----
  uint8_t Byte() {
    // Header data that ends early is an error, unlike entropy-coded data, which Fill pads with
    // zero bits.
    if (Pos_ >= Size_) Fail();
    return Data_[Pos_++];
  }
  uint16_t Word() {
    const uint16_t Hi = Byte();
    return static_cast<uint16_t>((Hi << 8) | Byte());
  }
  int NextMarker();
  void ReadSegment(int Marker); // one header marker; false at SOS handled by caller
  void ReadFrameHeader(int Marker);
  void ReadScanHeader();
  void ReadHuffmanTables();
  void ReadQuantTables();
  void SetupFrame();

  // ---- entropy level ----
  void Fill();
  // Removes N bits from the top of Acc_. Callers may look at the bits first and consume
  // afterwards, so a shortage is noticed only here. Acc_ is cleared so that everything read from
  // then on is zero.
  void Consume(int N) {
    if (N > Bits_) {
      Insufficient_ = true; // zero bits stand in for the missing data
      Acc_ = 0;
      Bits_ = 0;
    } else {
      Acc_ <<= N;
      Bits_ -= N;
    }
  }
  [[gnu::always_inline]] inline int DecodeSymbol(const THuffTable& T);
  int32_t GetBits(int S) {
    // A shift by 64 would be undefined, so zero bits need their own answer.
    if (S == 0) return 0;
    if (Bits_ < S) Fill();
    const int32_t V = static_cast<int32_t>(Acc_ >> (64 - S));
    Consume(S);
    return V;
  }
  // Turns S value bits into a signed number; the lower half of the range is negative. For S = 3,
  // raw 5 stays 5 and raw 2 becomes 2 - 8 + 1 = -5. S must be at least 1.
  static int32_t Extend(int32_t V, int S) { return V < (1 << (S - 1)) ? V - (1 << S) + 1 : V; }
  void StartScanEntropy();
  void ProcessRestart();
  int ScanMarkerInData();
  void DecodeScan(); // into the coefficient buffers
  void DecodeStreamingScan(uint8_t* Bits);
  bool DecodeMcuSequential(int16_t* const* Blocks, int Count, bool* HasAc = nullptr);
  bool DecodeMcuProgressive(int16_t* const* Blocks, int Count);
  // Runs before each MCU. The counter starts at the full interval, so the first restart is
  // expected only after that many MCUs.
  void RestartCheck() {
    if (RestartInterval_) {
      if (RestartsToGo_ == 0) ProcessRestart();
      --RestartsToGo_;
    }
  }

  // ---- output ----
  void IdctBand(int McuRow);
  void OutputBand(int McuRow, uint8_t* Bits);

  const uint8_t* Data_;
  size_t Size_;
  size_t Pos_ = 0;

  // frame
  bool FrameSeen_ = false, Progressive_ = false, Arithmetic_ = false;
  int32_t Width_ = 0, Height_ = 0;
  int Precision_ = 0;
  int NumComps_ = 0;
  TComponent Comps_[10];
  int Hmax_ = 1, Vmax_ = 1, McusX_ = 0, McusY_ = 0;
  int ColourSpace_ = 0; // 1 grey, 2 RGB, 3 YCbCr, 4 CMYK, 5 YCCK
  uint16_t Quant_[4][64] = {};
  bool QuantDefined_[4] = {};
  THuffTable Dc_[4], Ac_[4];
  int RestartInterval_ = 0;
  bool JfifSeen_ = false, AdobeSeen_ = false;
  int DensityUnit_ = 0, XDensity_ = 0, YDensity_ = 0, AdobeTransform_ = 0;

  // scan
  int ScanComps_ = 0;
  int ScanComp_[4] = {};
  int Ss_ = 0, Se_ = 0, Ah_ = 0, Al_ = 0;
  bool FirstScan_ = true;

  // entropy state
  uint64_t Acc_ = 0;
  int Bits_ = 0;
  // While this is set, Fill adds nothing. NextMarker or ProcessRestart has to take the marker
  // before reading can go on.
  int Unread_ = 0; // marker met in the entropy data, 0 for none
  // Once set, later MCUs are skipped and keep their blocks as they are, until a restart marker is
  // matched or a new scan starts.
  bool Insufficient_ = false;
  int RestartsToGo_ = 0, NextRestart_ = 0;
  // Blocks still covered by an end-of-band run; used by progressive AC scans only.
  uint32_t EobRun_ = 0;

  std::vector<std::unique_ptr<int16_t, TFreeDeleter>> CoefOwners_;
};

// ---- marker level ----

int TJpegDecoder::NextMarker() {
  // Fill has already moved Pos_ past the marker it met, so that one must be delivered before
  // searching on, or it would be lost.
  if (Unread_) {
    const int M = Unread_;
    Unread_ = 0;
    return M;
  }
  return ScanMarkerInData();
}

int TJpegDecoder::ScanMarkerInData() {
  // Skips anything that is no marker (and stuffed FF 00 pairs); the end of
  // the data reads as an end-of-image marker.
  for (;;) {
    while (Pos_ < Size_ && Data_[Pos_] != 0xFF) ++Pos_;
    while (Pos_ < Size_ && Data_[Pos_] == 0xFF) ++Pos_;
    if (Pos_ >= Size_) return 0xD9;
    const int C = Data_[Pos_++];
    if (C != 0) return C;
  }
}

// Leaves Pos_ at the first entropy-coded byte, where Decode takes over. Tables and application
// segments read on the way are kept in the members.
void TJpegDecoder::ReadHeader() {
  if (Size_ < 4 || Data_[0] != 0xFF || Data_[1] != 0xD8) Fail();
  Pos_ = 2;
  for (;;) {
    const int M = NextMarker();
    if (M == 0xDA) {
      ReadScanHeader();
      return;
    }
    if (M == 0xD9) Fail(); // no picture before the end
    ReadSegment(M);
  }
}

// Handles one marker between scans or before the first, and leaves Pos_ behind its segment.
// Arithmetic-coded frames are accepted here, but the first scan header rejects them.
void TJpegDecoder::ReadSegment(int M) {
  if ((M >= 0xD0 && M <= 0xD7) || M == 0x01 || M == 0xD8) return; // no segment
  if (M == 0xC0 || M == 0xC1 || M == 0xC2 || M == 0xC9 || M == 0xCA) {
    ReadFrameHeader(M);
    return;
  }
  if (M == 0xC4) {
    ReadHuffmanTables();
    return;
  }
  if (M == 0xDB) {
    ReadQuantTables();
    return;
  }
  // These segments are stepped over by their length; among them only the restart interval and the
  // JFIF and Adobe segments have their contents read below.
  const bool Skip = M == 0xCC || M == 0xDC || M == 0xFE || (M >= 0xE0 && M <= 0xEF) || M == 0xDD;
  if (!Skip) Fail(); // unsupported process or unknown marker
  const uint16_t Len = Word();
  if (Len < 2 || Size_ - Pos_ < static_cast<size_t>(Len - 2)) Fail();
  const uint8_t* D = Data_ + Pos_;
  const int N = Len - 2;
  if (M == 0xDD) {
    if (Len != 4) Fail();
    RestartInterval_ = (D[0] << 8) | D[1];
  } else if (M == 0xE0 && N >= 12 && std::memcmp(D, "JFIF", 4) == 0) {
    JfifSeen_ = true;
    DensityUnit_ = D[7];
    XDensity_ = (D[8] << 8) | D[9];
    YDensity_ = (D[10] << 8) | D[11];
  } else if (M == 0xEE && N >= 12 && std::memcmp(D, "Adob", 4) == 0) {
    AdobeSeen_ = true;
    AdobeTransform_ = D[11];
  }
  Pos_ += N;
}

void TJpegDecoder::ReadFrameHeader(int M) {
  // A second frame would change the component layout after buffers were sized for the first.
  if (FrameSeen_) Fail();
  FrameSeen_ = true;
  Progressive_ = M == 0xC2;
  Arithmetic_ = M == 0xC9 || M == 0xCA;
  const uint16_t Len = Word();
  Precision_ = Byte();
  Height_ = Word();
  Width_ = Word();
  NumComps_ = Byte();
  // A height of 0, which the format allows when the number of lines follows later, is refused
  // here.
  if (Height_ < 1 || Width_ < 1 || NumComps_ < 1 || Len != 8 + 3 * NumComps_) Fail();
  // The limit of 10 is the size of Comps_ and must be checked before the loop fills it.
  if (Precision_ != 8 || NumComps_ > 10) Fail();
  for (int I = 0; I < NumComps_; ++I) {
    TComponent& C = Comps_[I];
    C.Id = Byte();
    const int Hv = Byte();
    C.H = Hv >> 4;
    C.V = Hv & 15;
    C.Tq = Byte();
    if (C.H < 1 || C.H > 4 || C.V < 1 || C.V > 4 || C.Tq > 3) Fail();
  }
}

void TJpegDecoder::ReadHuffmanTables() {
  const uint16_t Len = Word();
  if (Len < 2 || Size_ - Pos_ < static_cast<size_t>(Len - 2)) Fail();
  int Left = Len - 2;
  // One segment may carry several tables, each with an index byte, 16 counts and the values; the
  // first two make up the 17 bytes. A table sent again replaces the old one for later scans.
  while (Left > 0) {
    if (Left < 17) Fail();
    const int Index = Byte();
    const int Class = Index >> 4, Num = Index & 15;
    if (Class > 1 || Num > 3) Fail();
    THuffTable& T = Class ? Ac_[Num] : Dc_[Num];
    int Count = 0;
    T.Counts[0] = 0;
    for (int L = 1; L <= 16; ++L) Count += T.Counts[L] = Byte();
    Left -= 17;
    // 256 is the capacity of Vals and of the work arrays in Build; the second test keeps the
    // values inside this segment.
    if (Count > 256 || Count > Left) Fail();
    for (int I = 0; I < Count; ++I) T.Vals[I] = Byte();
    Left -= Count;
    if (!T.Build()) Fail();
    T.Defined = true;
  }
}

void TJpegDecoder::ReadQuantTables() {
  const uint16_t Len = Word();
  if (Len < 2 || Size_ - Pos_ < static_cast<size_t>(Len - 2)) Fail();
  int Left = Len - 2;
  while (Left > 0) {
    const int Index = Byte();
    const int Prec = Index >> 4, Num = Index & 15;
    if (Prec > 1 || Num > 3) Fail();
    const int Need = 1 + 64 * (Prec + 1);
    if (Left < Need) Fail();
    // The stream lists the entries in zig-zag order. Storing them in natural order lets the
    // transform multiply coefficient and divisor at the same index.
    for (int I = 0; I < 64; ++I) Quant_[Num][NaturalOrder[I]] = Prec ? Word() : Byte();
    QuantDefined_[Num] = true;
    Left -= Need;
  }
}

// Reads which components the scan holds, their tables and its spectral range, and checks all that
// the block decoders rely on without testing again.
void TJpegDecoder::ReadScanHeader() {
  if (!FrameSeen_) Fail();
  const uint16_t Len = Word();
  const int Ns = Byte();
  if (Ns < 1 || Ns > 4 || Len != 6 + 2 * Ns) Fail();
  for (int I = 0; I < Ns; ++I) {
    const int Id = Byte(), Tables = Byte();
    int Found = -1;
    for (int C = 0; C < NumComps_; ++C)
      if (Comps_[C].Id == Id) {
        Found = C;
        break;
      }
    if (Found < 0) Fail();
    // A component may appear only once in a scan.
    for (int J = 0; J < I; ++J)
      if (ScanComp_[J] == Found) Fail();
    ScanComp_[I] = Found;
    Comps_[Found].DcTable = Tables >> 4;
    Comps_[Found].AcTable = Tables & 15;
    if (Comps_[Found].DcTable > 3 || Comps_[Found].AcTable > 3) Fail();
  }
  ScanComps_ = Ns;
  Ss_ = Byte();
  Se_ = Byte();
  const int A = Byte();
  Ah_ = A >> 4;
  Al_ = A & 15;
  // Waits for the first scan because the colour space depends on JFIF and Adobe segments, which
  // may come after the frame header.
  if (FirstScan_) {
    SetupFrame();
    FirstScan_ = false;
  }
  if (Arithmetic_) Fail();
  if (Progressive_) {
    // A progressive scan holds either DC values alone or a band of AC coefficients of a single
    // component; DecodeMcuProgressive uses just the first block for AC.
    bool Bad = Ss_ == 0 ? Se_ != 0 : (Se_ < Ss_ || Se_ > 63 || Ns != 1);
    // A refinement scan adds exactly one bit, so its bit position must be one below the previous
    // one.
    if (Ah_ != 0 && Al_ != Ah_ - 1) Bad = true;
    if (Al_ > 13) Bad = true;
    if (Bad) Fail();
  }
  int Blocks = 0;
  for (int I = 0; I < Ns; ++I) {
    const TComponent& C = Comps_[ScanComp_[I]];
    Blocks += Ns == 1 ? 1 : C.H * C.V;
    // The tables this scan decodes with must exist and be well formed.
    const bool NeedDc = !Progressive_ || (Ss_ == 0 && Ah_ == 0);
    const bool NeedAc = !Progressive_ || Ss_ != 0;
    if (NeedDc) {
      // A DC symbol is the bit count of the difference. Values above 15 are refused before they
      // can reach GetBits and Extend.
      const THuffTable& T = Dc_[C.DcTable];
      if (!T.Defined) Fail();
      int Count = 0;
      for (int L = 1; L <= 16; ++L) Count += T.Counts[L];
      for (int K = 0; K < Count; ++K)
        if (T.Vals[K] > 15) Fail();
    }
    if (NeedAc && !Ac_[C.AcTable].Defined) Fail();
  }
  // The block arrays of both scan decoders hold 10 entries. Common 2x2 chroma subsampling needs 4
  // + 1 + 1 = 6.
  if (Blocks > 10) Fail();
}

void TJpegDecoder::SetupFrame() {
  // Colour space.
  if (NumComps_ == 1) {
    ColourSpace_ = 1;
  } else if (NumComps_ == 3) {
    // A JFIF segment outranks the Adobe one, and the component letters count only when both are
    // absent. YCbCr is the fallback.
    if (JfifSeen_)
      ColourSpace_ = 3;
    else if (AdobeSeen_)
      ColourSpace_ = AdobeTransform_ == 0 ? 2 : 3;
    else if (Comps_[0].Id == 'R' && Comps_[1].Id == 'G' && Comps_[2].Id == 'B')
      ColourSpace_ = 2;
    else
      ColourSpace_ = 3;
  } else if (NumComps_ == 4) {
    ColourSpace_ = (AdobeSeen_ && AdobeTransform_ != 0) ? 5 : 4;
  } else {
    Fail();
  }
  // A single component is never subsampled: its MCU is one block.
  if (NumComps_ == 1) Comps_[0].H = Comps_[0].V = 1;
  Hmax_ = Vmax_ = 1;
  for (int I = 0; I < NumComps_; ++I) {
    Hmax_ = std::max(Hmax_, Comps_[I].H);
    Vmax_ = std::max(Vmax_, Comps_[I].V);
  }
  // Upsampling repeats samples by integer division, so factors such as 3 against 2 cannot be
  // handled.
  for (int I = 0; I < NumComps_; ++I)
    if (Hmax_ % Comps_[I].H || Vmax_ % Comps_[I].V) Fail();
  // Rounds up to whole MCUs: a width of 100 with Hmax_ = 2 gives (100 + 15) / 16 = 7.
  McusX_ = static_cast<int>((static_cast<int64_t>(Width_) + 8 * Hmax_ - 1) / (8 * Hmax_));
  McusY_ = static_cast<int>((static_cast<int64_t>(Height_) + 8 * Vmax_ - 1) / (8 * Vmax_));
  for (int I = 0; I < NumComps_; ++I) {
    TComponent& C = Comps_[I];
    // Size of the component in its own samples, rounded up. At width 100 and Hmax_ = 2, a
    // component with H = 2 needs 13 blocks for its 100 samples but has 7 * 2 = 14 in the MCU grid.
    // DecodeScan depends on this difference.
    const int64_t CompW = (static_cast<int64_t>(Width_) * C.H + Hmax_ - 1) / Hmax_;
    const int64_t CompH = (static_cast<int64_t>(Height_) * C.V + Vmax_ - 1) / Vmax_;
    C.WidthInBlocks = static_cast<int>((CompW + 7) / 8);
    C.HeightInBlocks = static_cast<int>((CompH + 7) / 8);
    C.BlocksPerRow = McusX_ * C.H;
    C.BlockRows = McusY_ * C.V;
    C.ExpandX = Hmax_ / C.H;
    C.ExpandY = Vmax_ / C.V;
  }
}

// ---- entropy level ----

void TJpegDecoder::Fill() {
  // Tops Acc_ up to at least 57 bits unless a marker or the end of the data stops it. It never
  // fails; a shortage shows up later in Consume.
  while (Bits_ <= 56) {
    if (Unread_) return; // past a marker only zero bits follow
    if (Size_ - Pos_ >= 8 && Bits_ <= 32) {
      // Fast path: four bytes without any FF among them.
      const uint8_t* P = Data_ + Pos_;
      if (P[0] != 0xFF && P[1] != 0xFF && P[2] != 0xFF && P[3] != 0xFF) {
        const uint64_t W = (static_cast<uint64_t>(P[0]) << 24) | (P[1] << 16) | (P[2] << 8) | P[3];
        Acc_ |= W << (32 - Bits_);
        Bits_ += 32;
        // Without an FF there can be neither a marker nor a stuffed zero, so the four bytes are
        // plain data. Bits_ of at most 32 guarantees that they fit.
        Pos_ += 4;
        continue;
      }
    }
    if (Pos_ >= Size_) {
      Unread_ = 0xD9; // the data ended: an end-of-image marker stands in
      return;
    }
    uint8_t B = Data_[Pos_];
    if (B == 0xFF) {
      size_t Q = Pos_ + 1;
      while (Q < Size_ && Data_[Q] == 0xFF) ++Q;
      if (Q >= Size_) {
        Pos_ = Size_;
        Unread_ = 0xD9;
        return;
      }
      // Any byte but zero after FF is a marker. It is remembered and passed, and its code never
      // enters the bit stream.
      if (Data_[Q] != 0) {
        Unread_ = Data_[Q];
        Pos_ = Q + 1;
        return;
      }
      Pos_ = Q + 1; // stuffed zero: a data byte FF
    } else {
      ++Pos_;
    }
    Acc_ |= static_cast<uint64_t>(B) << (56 - Bits_);
    Bits_ += 8;
  }
}

inline int TJpegDecoder::DecodeSymbol(const THuffTable& T) {
  // 16 bits cover the longest code. Near a marker there may be fewer, and then the zeros below
  // them take part in the lookup.
  if (Bits_ < 16) Fill();
  const uint16_t E = T.Look[Acc_ >> (64 - LookBits)];
  if (E) {
    Consume(E >> 8);
    return E & 0xFF;
  }
  // No code of up to 9 bits matched. Codes of one length are consecutive, so the first length
  // whose largest code is not below the bits read is the right one.
  const uint32_t Code16 = static_cast<uint32_t>(Acc_ >> 48);
  for (int L = LookBits + 1; L <= 16; ++L) {
    const int32_t Code = static_cast<int32_t>(Code16 >> (16 - L));
    if (Code <= T.MaxCode[L]) {
      Consume(L);
      return T.Vals[(Code + T.ValOffset[L]) & 0xFF];
    }
  }
  Consume(17); // no such code: a zero is the safest symbol
  return 0;
}

void TJpegDecoder::StartScanEntropy() {
  Acc_ = 0;
  Bits_ = 0;
  Unread_ = 0;
  Insufficient_ = false;
  EobRun_ = 0;
  // A fresh interval together with DcPred at 0 is the state that encoders assume at the start of
  // each scan.
  RestartsToGo_ = RestartInterval_;
  NextRestart_ = 0;
  for (int I = 0; I < NumComps_; ++I) Comps_[I].DcPred = 0;
}

void TJpegDecoder::ProcessRestart() {
  // Leftover bits are padding up to the byte boundary before the marker.
  Acc_ = 0;
  Bits_ = 0;
  if (!Unread_) Unread_ = ScanMarkerInData();
  const int Desired = NextRestart_;
  if (Unread_ == 0xD0 + Desired) {
    Unread_ = 0;
  } else {
    // Resynchronise: a marker of a following restart (or any other marker)
    // is left for later, an earlier restart is skipped, anything else dropped.
    for (;;) {
      // If RST3 is expected, RST4 and RST5 are kept, so the MCUs in between stay empty until that
      // restart is due; RST1 and RST2 are skipped and the search goes on; RST6, RST7 and RST0 are
      // dropped and decoding resumes right behind them.
      const int M = Unread_;
      int Action;
      if (M < 0xC0)
        Action = 2;
      else if (M < 0xD0 || M > 0xD7)
        Action = 3;
      else if (M == 0xD0 + ((Desired + 1) & 7) || M == 0xD0 + ((Desired + 2) & 7))
        Action = 3;
      else if (M == 0xD0 + ((Desired - 1) & 7) || M == 0xD0 + ((Desired - 2) & 7))
        Action = 2;
      else
        Action = 1;
      if (Action == 1) {
        Unread_ = 0;
        break;
      }
      if (Action == 3) break;
      Unread_ = ScanMarkerInData();
    }
  }
  for (int I = 0; I < NumComps_; ++I) Comps_[I].DcPred = 0;
  EobRun_ = 0;
  RestartsToGo_ = RestartInterval_;
  // With a marker still waiting there is no data for this interval, so the flag must keep its
  // value.
  if (!Unread_) Insufficient_ = false;
  NextRestart_ = (NextRestart_ + 1) & 7;
}

// Decodes one MCU into the blocks given, which the caller must have zeroed, because only nonzero
// coefficients are stored. Returns false without touching them when the data ran out earlier.
// HasAc, if given, tells for each block whether the full transform is needed.
bool TJpegDecoder::DecodeMcuSequential(int16_t* const* Blocks, int Count, bool* HasAc) {
  RestartCheck();
  if (Insufficient_) return false;
  int B = 0;
  for (int I = 0; I < ScanComps_; ++I) {
    TComponent& C = Comps_[ScanComp_[I]];
    const THuffTable& Dc = Dc_[C.DcTable];
    const THuffTable& Ac = Ac_[C.AcTable];
    // In a scan of one component the MCU is a single block, whatever its sampling factors.
    const int N = ScanComps_ == 1 ? 1 : C.H * C.V;
    for (int K = 0; K < N && B < Count; ++K, ++B) {
      int16_t* Blk = Blocks[B];
      int S = DecodeSymbol(Dc);
      int32_t Diff = 0;
      if (S) Diff = Extend(GetBits(S), S);
      // Adds unsigned, so that a sum driven out of range by damaged data wraps instead of being
      // undefined.
      C.DcPred =
          static_cast<int32_t>(static_cast<uint32_t>(C.DcPred) + static_cast<uint32_t>(Diff));
      Blk[0] = static_cast<int16_t>(C.DcPred);
      int Z = 1;
      for (; Z < 64; ++Z) {
        // A code of up to 16 bits and a value of up to 15 fit into 32, so the value bits can be
        // taken below without another fill.
        if (Bits_ < 32) Fill();
        const int32_t F = Ac.FastAc[Acc_ >> (64 - LookBits)];
        // Code, run and value came out of one lookup. Z can reach 63 + 15 = 78 at most, still
        // inside NaturalOrder.
        if (F) {
          Z += (F >> 4) & 15;
          Consume(F & 15);
          Blk[NaturalOrder[Z]] = static_cast<int16_t>(F >> 8);
          continue;
        }
        S = DecodeSymbol(Ac);
        const int R = S >> 4;
        S &= 15;
        if (S) {
          Z += R;
          const int32_t V = static_cast<int32_t>(Acc_ >> (64 - S));
          Consume(S);
          Blk[NaturalOrder[Z]] = static_cast<int16_t>(Extend(V, S));
        } else {
          // Size 0 ends the block, except with run 15, which means 16 zeros: 15 are added here and
          // one by the loop.
          if (R != 15) break;
          Z += 15;
        }
      }
      if (HasAc) HasAc[B] = Z > 1;
    }
  }
  return true;
}

// Adds the contribution of one progressive scan to blocks that keep the results of earlier scans.
// The scan's Ss_ and Ah_ select among the first and refining passes for DC and AC.
bool TJpegDecoder::DecodeMcuProgressive(int16_t* const* Blocks, int Count) {
  RestartCheck();
  if (Insufficient_) return false;
  if (Ss_ == 0) {
    // DC scans, interleaved or not.
    int B = 0;
    for (int I = 0; I < ScanComps_; ++I) {
      TComponent& C = Comps_[ScanComp_[I]];
      const int N = ScanComps_ == 1 ? 1 : C.H * C.V;
      for (int K = 0; K < N && B < Count; ++K, ++B) {
        int16_t* Blk = Blocks[B];
        if (Ah_ == 0) {
          const int S = DecodeSymbol(Dc_[C.DcTable]);
          int32_t Diff = 0;
          if (S) Diff = Extend(GetBits(S), S);
          C.DcPred =
              static_cast<int32_t>(static_cast<uint32_t>(C.DcPred) + static_cast<uint32_t>(Diff));
          Blk[0] = static_cast<int16_t>(static_cast<uint32_t>(C.DcPred) << Al_);
        } else if (GetBits(1)) {
          Blk[0] = static_cast<int16_t>(Blk[0] | (1 << Al_));
        }
      }
    }
    return true;
  }
  int16_t* Blk = Blocks[0];
  const THuffTable& Ac = Ac_[Comps_[ScanComp_[0]].AcTable];
  if (Ah_ == 0) {
    // The block lies inside an end-of-band run, so this scan has nothing for it and no bits are
    // read.
    if (EobRun_ > 0) {
      --EobRun_;
      return true;
    }
    for (int K = Ss_; K <= Se_; ++K) {
      int S = DecodeSymbol(Ac);
      int R = S >> 4;
      S &= 15;
      if (S) {
        K += R;
        const int32_t V = Extend(GetBits(S), S);
        Blk[NaturalOrder[K]] = static_cast<int16_t>(static_cast<uint32_t>(V) << Al_);
      } else {
        if (R == 15) {
          K += 15;
        } else {
          // The run counts this block too. R = 3 with extra bits 5 gives 8 + 5 = 13 blocks, so 12
          // remain after this one.
          EobRun_ = 1u << R;
          if (R) EobRun_ += static_cast<uint32_t>(GetBits(R));
          --EobRun_;
          break;
        }
      }
    }
    return true;
  }
  // AC refinement.
  const int P1 = 1 << Al_;
  const int M1 = -P1;
  int K = Ss_;
  auto Refine = [&](int16_t& Coef) {
    // A correction bit moves the value away from zero, unless that bit is already set. With Al_ =
    // 1, 4 becomes 6 and -4 becomes -6.
    if (GetBits(1) && (Coef & P1) == 0) Coef = static_cast<int16_t>(Coef + (Coef >= 0 ? P1 : M1));
  };
  if (EobRun_ == 0) {
    for (; K <= Se_; ++K) {
      int S = DecodeSymbol(Ac);
      int R = S >> 4;
      S &= 15;
      if (S) {
        // The sign of a new coefficient comes before the correction bits of those passed on the
        // way to it, so it must be read first.
        S = GetBits(1) ? P1 : M1; // a size other than 1 is damaged data; read as 1
      } else if (R != 15) {
        EobRun_ = 1u << R;
        if (R) EobRun_ += static_cast<uint32_t>(GetBits(R));
        break;
      }
      // R counts only coefficients that are still zero; nonzero ones on the way each take a
      // correction bit. The walk stops at the zero after R others, where the new value goes. For
      // run 15 without a value, that place stays zero.
      do {
        int16_t& Coef = Blk[NaturalOrder[K]];
        if (Coef != 0) {
          Refine(Coef);
        } else {
          if (--R < 0) break;
        }
        ++K;
      } while (K <= Se_);
      if (S) Blk[NaturalOrder[K]] = static_cast<int16_t>(S);
    }
  }
  // Even in an end-of-band run the coefficients already known have correction bits. The run is
  // therefore counted down only after the rest of the band was walked, unlike in the first AC
  // pass.
  if (EobRun_ > 0) {
    for (; K <= Se_; ++K) {
      int16_t& Coef = Blk[NaturalOrder[K]];
      if (Coef != 0) Refine(Coef);
    }
    --EobRun_;
  }
  return true;
}

void TJpegDecoder::DecodeScan() {
  StartScanEntropy();
  auto Block = [](TComponent& C, int BX, int BY) {
    return C.Coefs + (static_cast<size_t>(BY) * C.BlocksPerRow + BX) * 64;
  };
  int16_t* Blocks[10];
  auto Mcu = [&](int Count) {
    if (Progressive_)
      DecodeMcuProgressive(Blocks, Count);
    else
      DecodeMcuSequential(Blocks, Count);
  };
  if (ScanComps_ == 1) {
    TComponent& C = Comps_[ScanComp_[0]];
    // A scan of one component codes only blocks that hold picture samples, so it stops short of
    // the padded MCU grid: 13 of 14 in the example of SetupFrame.
    for (int BY = 0; BY < C.HeightInBlocks; ++BY)
      for (int BX = 0; BX < C.WidthInBlocks; ++BX) {
        Blocks[0] = Block(C, BX, BY);
        // Sequential decoding stores nonzero values only and needs a clean block; progressive
        // scans build on what is there.
        if (!Progressive_) std::memset(Blocks[0], 0, 128);
        Mcu(1);
      }
    return;
  }
  for (int MY = 0; MY < McusY_; ++MY)
    for (int MX = 0; MX < McusX_; ++MX) {
      int N = 0;
      for (int I = 0; I < ScanComps_; ++I) {
        TComponent& C = Comps_[ScanComp_[I]];
        for (int V = 0; V < C.V; ++V)
          for (int H = 0; H < C.H; ++H) {
            Blocks[N] = Block(C, MX * C.H + H, MY * C.V + V);
            if (!Progressive_) std::memset(Blocks[N], 0, 128);
            ++N;
          }
      }
      Mcu(N);
    }
}

// Handles a sequential picture whose components all come in one scan. Each MCU is transformed at
// once into the planes, and a finished row is written out, so no whole-image coefficient buffer is
// needed.
void TJpegDecoder::DecodeStreamingScan(uint8_t* Bits) {
  StartScanEntropy();
  alignas(16) int16_t Store[10][64];
  int16_t* Blocks[10];
  for (int I = 0; I < 10; ++I) Blocks[I] = Store[I];
  const int Rows = NumComps_ == 1 ? Comps_[0].HeightInBlocks : McusY_;
  const int Cols = NumComps_ == 1 ? Comps_[0].WidthInBlocks : McusX_;
  for (int MY = 0; MY < Rows; ++MY) {
    for (int MX = 0; MX < Cols; ++MX) {
      int N = 0;
      for (int I = 0; I < ScanComps_; ++I)
        N += ScanComps_ == 1 ? 1 : Comps_[ScanComp_[I]].H * Comps_[ScanComp_[I]].V;
      std::memset(Store, 0, sizeof(int16_t) * 64 * N);
      bool HasAc[10] = {};
      DecodeMcuSequential(Blocks, N, HasAc);
      int B = 0;
      for (int I = 0; I < ScanComps_; ++I) {
        TComponent& C = Comps_[ScanComp_[I]];
        const uint16_t* Q = Quant_[C.Tq];
        for (int V = 0; V < C.V; ++V)
          for (int H = 0; H < C.H; ++H, ++B) {
            uint8_t* Dst = C.Plane.data() + static_cast<size_t>(V * 8) * C.PlaneStride +
                           static_cast<size_t>(MX * C.H + H) * 8;
            if (HasAc[B]) {
              IdctIslow(Blocks[B], Q, Dst, C.PlaneStride);
            } else {
              // Only a DC term: the block is flat, as the full transform would make it.
              const int64_t Dc = static_cast<int64_t>(Blocks[B][0]) * Q[0] * 4;
              const uint8_t Val = IdctRange.T[((Dc + 16) >> 5) & 1023];
              for (int R = 0; R < 8; ++R) std::memset(Dst + R * C.PlaneStride, Val, 8);
            }
          }
      }
    }
    OutputBand(MY, Bits);
  }
}

// ---- output ----

void TJpegDecoder::IdctBand(int McuRow) {
  // Transforms one MCU row from the whole-image buffers into the planes, for OutputBand to read
  // next.
  for (int I = 0; I < NumComps_; ++I) {
    TComponent& C = Comps_[I];
    const uint16_t* Q = Quant_[C.Tq];
    for (int V = 0; V < C.V; ++V) {
      const int BY = McuRow * C.V + V;
      if (BY >= C.HeightInBlocks) break; // below the picture
      const int16_t* Row = C.Coefs + static_cast<size_t>(BY) * C.BlocksPerRow * 64;
      for (int BX = 0; BX < C.WidthInBlocks; ++BX)
        IdctIslow(Row + static_cast<size_t>(BX) * 64, Q,
                  C.Plane.data() + static_cast<size_t>(V * 8) * C.PlaneStride + BX * 8,
                  C.PlaneStride);
    }
  }
}

// Sample clamp for colour conversion: index v + 384 for v in -384..639.
struct TClampTable {
  // The largest chroma term is -227 below and 225 above, so luma plus chroma stays between -227
  // and 480, well inside the table, and needs no range test.
  uint8_t T[1024];
  TClampTable() {
    for (int I = 0; I < 1024; ++I) T[I] = Clamp255(I - 384);
  }
};
const TClampTable ClampTab;

// Converts a row in which F pixels share one chroma pair, whose terms are computed once per group.
// Output is in DIB order: blue, green, red.
template <int F>
void YccRow(const uint8_t* Y, const uint8_t* Cb, const uint8_t* Cr, uint8_t* O, int W) {
  const uint8_t* L = ClampTab.T + 384;
  int X = 0;
  for (int C = 0; X + F <= W; ++C) {
    const int CbV = Cb[C], CrV = Cr[C];
    const int Bt = Ycc.CbB[CbV], Gt = (Ycc.CbG[CbV] + Ycc.CrG[CrV]) >> 16, Rt = Ycc.CrR[CrV];
    for (int K = 0; K < F; ++K, ++X, O += 3) {
      const int Yv = Y[X];
      O[0] = L[Yv + Bt];
      O[1] = L[Yv + Gt];
      O[2] = L[Yv + Rt];
    }
  }
  // Pixels of an incomplete last group: with F = 2 and W = 5 the fifth pixel takes chroma sample 4
  // / 2 = 2.
  for (; X < W; ++X, O += 3) {
    const int Yv = Y[X], CbV = Cb[X / F], CrV = Cr[X / F];
    O[0] = L[Yv + Ycc.CbB[CbV]];
    O[1] = L[Yv + ((Ycc.CbG[CbV] + Ycc.CrG[CrV]) >> 16)];
    O[2] = L[Yv + Ycc.CrR[CrV]];
  }
}

void TJpegDecoder::OutputBand(int McuRow, uint8_t* Bits) {
  const int RowBytes = DibRowBytes(Width_, 24);
  const int BandRows = 8 * Vmax_;
  const int Y0 = McuRow * BandRows;
  // The last band may reach below the picture; its surplus rows are not written.
  const int Y1 = std::min(Y0 + BandRows, Height_);
  const int W = Width_;
  const int N = std::min(NumComps_, 4);
  for (int Y = Y0; Y < Y1; ++Y) {
    const uint8_t* S[4] = {};
    for (int I = 0; I < N; ++I) {
      const TComponent& C = Comps_[I];
      S[I] = C.Plane.data() + static_cast<size_t>((Y - Y0) / C.ExpandY) * C.PlaneStride;
    }
    // A DIB stores the bottom row first, so picture row 0 goes to the end of the buffer.
    uint8_t* O = Bits + static_cast<size_t>(Height_ - 1 - Y) * RowBytes;
    // Pad bytes of the row are part of the image; keep them zero.
    std::memset(O + 3 * static_cast<size_t>(W), 0, RowBytes - 3 * static_cast<size_t>(W));
    if (ColourSpace_ == 1) {
      for (int X = 0; X < W; ++X) O[3 * X] = O[3 * X + 1] = O[3 * X + 2] = S[0][X];
      continue;
    }
    const int E0 = Comps_[0].ExpandX, E1 = Comps_[1].ExpandX, E2 = Comps_[2].ExpandX;
    // Full-resolution luma with equal chroma expansion of 1 or 2 takes the table-driven loops;
    // other layouts use the general loop below, which divides for each sample.
    if (ColourSpace_ == 3 && E0 == 1 && E1 == E2 && (E1 == 1 || E1 == 2)) {
      if (E1 == 1)
        YccRow<1>(S[0], S[1], S[2], O, W);
      else
        YccRow<2>(S[0], S[1], S[2], O, W);
      continue;
    }
    const int E3 = N > 3 ? Comps_[3].ExpandX : 1;
    for (int X = 0; X < W; ++X) {
      const int A = S[0][X / E0], B = S[1][X / E1], C = S[2][X / E2];
      uint8_t* P = O + 3 * X;
      switch (ColourSpace_) {
      case 2:
        P[0] = static_cast<uint8_t>(C), P[1] = static_cast<uint8_t>(B),
        P[2] = static_cast<uint8_t>(A);
        break;
      case 3:
        P[0] = Clamp255(A + Ycc.CbB[B]);
        P[1] = Clamp255(A + ((Ycc.CbG[B] + Ycc.CrG[C]) >> 16));
        P[2] = Clamp255(A + Ycc.CrR[C]);
        break;
      case 4: {
        // Inverted CMYK as Adobe stores it, through the ink conversion.
        const int K = S[3][X / E3];
        // A sample of 255 means no ink, so each is inverted before packing, with black in the top
        // byte. InkToRgb returns red in the low byte, hence the reversed order when storing.
        const uint32_t Ink = (static_cast<uint32_t>(255 - K) << 24) | ((255 - C) << 16) |
                             ((255 - B) << 8) | (255 - A);
        const uint32_t Rgb = InkToRgb(Ink, 255);
        P[0] = static_cast<uint8_t>(Rgb >> 16), P[1] = static_cast<uint8_t>(Rgb >> 8);
        P[2] = static_cast<uint8_t>(Rgb);
        break;
      }
      default: { // YCCK
        const int K = S[3][X / E3];
        // The converted value is subtracted from the black sample: K = 200 and a converted 50 give
        // 150, and K = 0 gives black.
        P[0] = Clamp255(K - Clamp255(A + Ycc.CbB[B]));
        P[1] = Clamp255(K - Clamp255(A + ((Ycc.CbG[B] + Ycc.CrG[C]) >> 16)));
        P[2] = Clamp255(K - Clamp255(A + Ycc.CrR[C]));
        break;
      }
      }
    }
  }
}

void TJpegDecoder::Decode(uint8_t* Bits) {
  for (int I = 0; I < NumComps_; ++I) {
    TComponent& C = Comps_[I];
    // Every component needs its quantisation table before the first scan is decoded.
    if (!QuantDefined_[C.Tq]) Fail();
    C.PlaneStride = C.BlocksPerRow * 8;
    C.Plane.assign(static_cast<size_t>(C.PlaneStride) * C.V * 8, 0);
  }
  const bool Streaming = !Progressive_ && ScanComps_ == NumComps_;
  if (Streaming) {
    DecodeStreamingScan(Bits);
    return;
  }
  for (int I = 0; I < NumComps_; ++I) {
    TComponent& C = Comps_[I];
    const size_t Blocks = static_cast<size_t>(C.BlocksPerRow) * C.BlockRows;
    if (Blocks > std::numeric_limits<size_t>::max() / 128) Fail();
    // Zeroed memory matters: progressive scans add to it, and blocks that no scan reaches must
    // stay empty. A block is 64 coefficients of 2 bytes.
    C.Coefs = static_cast<int16_t*>(std::calloc(Blocks, 128));
    if (!C.Coefs) Fail();
    CoefOwners_.emplace_back(C.Coefs);
  }
  // Every scan until the end of the picture goes into the buffers.
  for (;;) {
    DecodeScan();
    int M;
    do {
      // Tables and a new restart interval may stand between scans and apply to the next one. Data
      // that ends without an end marker also reads as 0xD9, so the scans decoded so far are still
      // output.
      M = NextMarker();
      if (M == 0xD9) break;
      if (M != 0xDA) ReadSegment(M);
    } while (M != 0xDA);
    if (M == 0xD9) break;
    ReadScanHeader();
  }
  // Pixels can be made only now, since any scan may have changed any coefficient.
  for (int Row = 0; Row < McusY_; ++Row) {
    IdctBand(Row);
    OutputBand(Row, Bits);
  }
}

} // namespace

// Returns the byte count of the finished DIB, or 0 when the picture cannot be decoded. With Out
// null it reads just the header and returns the size, so the later decoding may still fail. Out
// must have room for that many bytes with the same Flags. After a result of 0 its contents are not
// usable.
int32_t DecodeJpegToDib(const void* Data, int32_t Size, void* Out, uint32_t Flags) {
  const uint8_t* D = static_cast<const uint8_t*>(Data);
  if (!D || Size < 4 || D[0] != 0xFF || D[1] != 0xD8 || D[2] != 0xFF) return 0;
  try {
    TJpegDecoder J(D, static_cast<size_t>(Size));
    J.ReadHeader();
    const int32_t Image = DibImageSize(J.Width(), J.Height(), 24);
    const int32_t Front = (Flags & JpegWithFileHeader) ? 14 : 0;
    // Compares before adding, so that the total cannot overflow.
    if (Image < 0 || Image > std::numeric_limits<int32_t>::max() - 40 - Front) return 0;
    const int32_t Total = Front + 40 + Image;
    if (!Out) return Total;
    uint8_t* O = static_cast<uint8_t*>(Out);
    BITMAPINFOHEADER H;
    InitBitmapInfoHeader(H, J.Width(), J.Height(), 24);
    const int Unit = J.DensityUnit();
    // Converts dots per inch (unit 1) or per centimetre (unit 2) to dots per metre in whole
    // factors: 72 dpi becomes 2808. Other units only give an aspect ratio and yield 0.
    const int Scale = Unit == 1 ? 39 : (Unit == 2 ? 100 : 0);
    H.biXPelsPerMeter = J.XDensity() * Scale;
    H.biYPelsPerMeter = J.YDensity() * Scale;
    if (Front) {
      O[0] = 'B', O[1] = 'M';
      const uint32_t Off = 54;
      std::memcpy(O + 10, &Off, 4);
    }
    std::memcpy(O + Front, &H, sizeof H);
    J.Decode(O + Front + 40);
    return Total;
  } catch (...) {
    // Damaged data and failed allocations alike: the picture cannot be decoded.
    return 0;
  }
}
