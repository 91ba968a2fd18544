// The inflation behind the routines of zlib_com, shared by its files.
#pragma once

#include <cstdint>

#include "tables/zlib_com.h"

// Inflates one zlib stream into the caller's block of ExpectedSize bytes
// (ExpectedSize > 0 and Output set), or else into a block of our own that
// never grows past Limit: of exactly Known bytes when the stream was
// measured (Known >= 0), grown as it fills otherwise.
bool InflateInto(const void* Data, int32_t Length, int32_t ExpectedSize, int64_t Limit,
                 int64_t Known, TInflateWatch Watch, void* User, void*& Output,
                 int32_t& OutputLength);
