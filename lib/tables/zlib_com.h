// Whole-buffer zlib compression and decompression with a progress callback
// that may stop the work.
#pragma once

#include <cstdint>

#include "text/Exceptions.h"

// Raised when a zlib call returns a negative code; both are caught inside
// the two routines below, so neither ever leaves them.
class ECompressionError : public Exception {
public:
  ECompressionError() : Exception("error") {}
};
class EDecompressionError : public Exception {
public:
  EDecompressionError() : Exception("error") {}
};

// Percent = Done div (Total div 100); a false result stops the work.
using TCompressProgress = bool (*)(int32_t Percent, int32_t Done, int32_t Total, void* User);

// Arms the progress callback for exactly one following call of
// CompressWithProgress or DecompressWithProgress, which clears it again.
void SetCompressProgress(TCompressProgress Callback, void* User, int32_t Total);

// Deflates Length bytes at level 9 into a new block (standard zlib stream).
// On failure (or when the callback stops it) Output is null and
// OutputLength 0. The block is a library heap block (FreeZBlock or MemFree).
bool CompressWithProgress(const void* Data, int32_t Length, void*& Output, int32_t& OutputLength);

// Inflates one zlib stream. With ExpectedSize > 0 and a non-null Output the
// caller's block of ExpectedSize bytes is filled and never grown: a stream
// that yields more fails without writing past it. Otherwise a block of our
// own is allocated, grown as needed and shrunk to the produced size; it is
// freed again on failure. Own output never grows past InflateLimit bytes.
bool DecompressWithProgress(const void* Data, int32_t Length, int32_t ExpectedSize, void*& Output,
                            int32_t& OutputLength);

// What a watcher of a bounded inflation says after each slice of output.
enum TInflateVerdict { ivContinue, ivComplete, ivRefuse };
// Sees the output so far (Produced bytes at Output). ivComplete keeps the
// first Keep bytes (Keep <= Produced, preset to Produced); the rest of the
// stream is still inflated and checked, and counts against the limit, but
// is not kept. ivRefuse fails the inflation.
using TInflateWatch = TInflateVerdict (*)(const uint8_t* Output, int64_t Produced, int64_t& Keep,
                                          void* User);

// The size one zlib stream inflates to, told by reading its codes without
// writing a byte: isExact with Size, isOver as soon as more than Stop bytes
// are counted, isUnknown when the stream cannot be read so (zlib decides).
// A stream's count costs a fraction of its inflation: a stream far over
// Stop is told after about Stop / 258 codes.
enum TInflatedSize { isExact, isOver, isUnknown };
TInflatedSize MeasureInflatedSize(const void* Data, int32_t Length, int64_t Stop, int64_t& Size);

// Inflates one zlib stream into a block of our own, like
// DecompressWithProgress without an expected size, but never past Limit
// (nor InflateLimit) bytes of output, and watched by Watch when given. The
// stream is measured first: one that would pass the limit is refused
// before any of it is inflated.
bool InflateBounded(const void* Data, int32_t Length, int32_t Limit, TInflateWatch Watch,
                    void* User, void*& Output, int32_t& OutputLength);

// Releases a block made by the routines above and sets P to null.
void FreeZBlock(void*& P) noexcept;

// Upper bound of what one inflation may produce into a block of its own; a
// stream that would yield more fails. Outside data (project files, appended
// containers) is never trusted to say how much it unpacks to.
extern int32_t InflateLimit;
