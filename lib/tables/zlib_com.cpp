// Whole-buffer compression with zlib. Output blocks and zlib's own working
// memory come from the library heap.
#include "tables/zlib_com.h"

#include <cstring>

#include <zlib.h>

#include "tables/zlib_com_impl.h"
#include "text/Memory.h"

int32_t InflateLimit = 256 * 1024 * 1024;

namespace {

struct TProgressState {
  TCompressProgress Callback = nullptr;
  void* User = nullptr;
  int32_t Total = 0;
  int32_t Step = 1;
  int32_t Done = 0;
  int32_t LastPercent = -1;
  bool Stop = false;
};
TProgressState Progress;

// One call consumes the armed state, also when it fails or throws.
struct TProgressScope {
  TProgressScope() {
    Progress.Stop = false;
    Progress.Done = 0;
    Progress.LastPercent = 0;
  }
  ~TProgressScope() { Progress = TProgressState(); }
};

// Reports when the percentage moved; false when the callback asks to stop.
bool Report(int64_t Done) {
  if (Done > INT32_MAX) Done = INT32_MAX;
  Progress.Done = static_cast<int32_t>(Done);
  if (!Progress.Callback) return true;
  int32_t pct = Progress.Done / Progress.Step;
  if (pct == Progress.LastPercent) return true;
  Progress.LastPercent = pct;
  if (!Progress.Callback(pct, Progress.Done, Progress.Total, Progress.User)) Progress.Stop = true;
  return !Progress.Stop;
}

voidpf ZAlloc(voidpf, uInt items, uInt size) {
  uint64_t n = uint64_t(items) * size;
  return n > 0 && n <= INT32_MAX ? MemAlloc(static_cast<int32_t>(n)) : nullptr;
}
void ZFree(voidpf, voidpf p) {
  MemFree(p);
}

void* NewBlock(int64_t Size) {
  return Size > 0 && Size <= INT32_MAX ? MemAlloc(static_cast<int32_t>(Size)) : nullptr;
}

// The heap zero-fills what growing adds.
void* GrowBlock(void* P, int64_t NewSize) {
  return NewSize > 0 && NewSize <= INT32_MAX ? MemRealloc(P, static_cast<int32_t>(NewSize))
                                             : nullptr;
}

int64_t RoundUp256(int64_t n) {
  return (n + 255) / 256 * 256;
}

// Input and output are handed to zlib in slices so that progress can be
// observed between calls.
constexpr uInt Slice = 64 * 1024;

} // namespace

void SetCompressProgress(TCompressProgress Callback, void* User, int32_t Total) {
  Progress.Callback = Callback;
  Progress.User = User;
  Progress.Total = Total;
  Progress.Step = Total / 100 < 1 ? 1 : Total / 100;
}

void FreeZBlock(void*& P) noexcept {
  MemFree(P);
  P = nullptr;
}

bool CompressWithProgress(const void* Data, int32_t Length, void*& Output, int32_t& OutputLength) {
  TProgressScope scope;
  Output = nullptr;
  OutputLength = 0;
  if (Length < 0 || (!Data && Length > 0)) return false;
  int64_t n = Length;
  int64_t cap = RoundUp256(n + n / 10 + 12);
  if (cap > INT32_MAX) return false;
  void* out = NewBlock(cap);
  if (!out) return false;
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  zs.zalloc = ZAlloc;
  zs.zfree = ZFree;
  bool open = false;
  try {
    if (deflateInit(&zs, 9) < 0) throw ECompressionError();
    open = true;
    const Bytef* in = static_cast<const Bytef*>(Data);
    int64_t fed = 0;
    zs.next_out = static_cast<Bytef*>(out);
    zs.avail_out = static_cast<uInt>(cap);
    for (;;) {
      if (zs.avail_in == 0 && fed < n) {
        uInt take = static_cast<uInt>(n - fed < Slice ? n - fed : Slice);
        zs.next_in = const_cast<Bytef*>(in + fed);
        zs.avail_in = take;
        fed += take;
      }
      int rc = deflate(&zs, fed == n ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_END) break;
      if (rc < 0 && rc != Z_BUF_ERROR) throw ECompressionError();
      if (!Report(static_cast<int64_t>(zs.total_in))) throw ECompressionError();
      if (zs.avail_out == 0) {
        // Out of room: 256 more bytes at a time.
        if (cap + 256 > INT32_MAX) throw ECompressionError();
        void* q = GrowBlock(out, cap + 256);
        if (!q) throw ECompressionError();
        out = q;
        zs.next_out = static_cast<Bytef*>(out) + cap;
        zs.avail_out = 256;
        cap += 256;
      } else if (rc == Z_BUF_ERROR) {
        throw ECompressionError();
      }
    }
    Report(static_cast<int64_t>(zs.total_in));
    int64_t produced = static_cast<int64_t>(zs.total_out);
    deflateEnd(&zs);
    open = false;
    if (produced < cap) {
      if (void* q = GrowBlock(out, produced)) out = q;
    }
    Output = out;
    OutputLength = static_cast<int32_t>(produced);
    return true;
  } catch (const ECompressionError&) {
    if (open) deflateEnd(&zs);
    MemFree(out);
    return false;
  }
}

// Into the caller's block of ExpectedSize bytes, or into a block of our
// own that never grows past Limit: of Known bytes when the stream was
// measured, else grown as it fills. A watcher sees the output after every
// slice; once it calls the output complete, what follows is still inflated
// (so that a damaged stream fails as before) but only counted against
// Limit, not kept.
bool InflateInto(const void* Data, int32_t Length, int32_t ExpectedSize, int64_t Limit,
                 int64_t Known, TInflateWatch Watch, void* User, void*& Output,
                 int32_t& OutputLength) {
  TProgressScope scope;
  OutputLength = 0;
  if (!Data || Length <= 0) return false;
  int64_t a = RoundUp256(Length);
  bool own = !(ExpectedSize > 0 && Output);
  // A measured stream fills its block exactly, as a caller's block.
  bool sized = own && Known >= 0;
  int64_t cap = ExpectedSize > 0 ? ExpectedSize : sized ? (Known > 0 ? Known : 1) : a;
  int64_t limit = Limit;
  void* out = Output;
  if (own) {
    if (sized && Known > limit) {
      Output = nullptr;
      return false;
    }
    if (cap > limit) cap = limit;
    out = NewBlock(cap);
    if (!out) {
      Output = nullptr;
      return false;
    }
  }
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  zs.zalloc = ZAlloc;
  zs.zfree = ZFree;
  zs.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(Data));
  zs.avail_in = static_cast<uInt>(Length);
  bool open = false;
  int64_t produced = 0;
  // Once the watcher has all it wants: the bytes kept, the rest counted.
  int64_t kept = -1, counted = 0;
  Bytef scratch[4096];
  try {
    if (inflateInit(&zs) < 0) throw EDecompressionError();
    open = true;
    for (;;) {
      if (kept >= 0) {
        zs.next_out = scratch;
        zs.avail_out = sizeof scratch;
        int rc = inflate(&zs, Z_NO_FLUSH);
        counted += int64_t(sizeof scratch - zs.avail_out);
        if (counted > limit) throw EDecompressionError();
        if (rc == Z_STREAM_END) break;
        if (rc < 0 && rc != Z_BUF_ERROR) throw EDecompressionError();
        if (zs.avail_out != 0 && zs.avail_in == 0) throw EDecompressionError(); // truncated
        continue;
      }
      if (produced == cap) {
        if (!own || sized) {
          // A full block of a known size: the stream must end here without
          // one more byte, which is looked for in a scratch byte.
          Bytef extra;
          zs.next_out = &extra;
          zs.avail_out = 1;
          int rc = inflate(&zs, Z_NO_FLUSH);
          if (rc == Z_STREAM_END && zs.avail_out == 1) break;
          throw EDecompressionError();
        }
        // Grow an own block by the rounded input size at least, and by half
        // its size when that is more, so a long stream costs no quadratic
        // copying; never beyond the limit.
        int64_t grow = a > cap / 2 ? a : cap / 2;
        int64_t next = cap + grow > limit ? limit : cap + grow;
        if (next <= cap) throw EDecompressionError();
        void* q = GrowBlock(out, next);
        if (!q) throw EDecompressionError();
        out = q;
        cap = next;
      }
      int64_t room = cap - produced;
      zs.next_out = static_cast<Bytef*>(out) + produced;
      zs.avail_out = static_cast<uInt>(room < Slice ? room : Slice);
      uInt before = zs.avail_out;
      int rc = inflate(&zs, Z_NO_FLUSH);
      produced += before - zs.avail_out;
      if (rc == Z_NEED_DICT) throw EDecompressionError();
      if (rc < 0 && !(rc == Z_BUF_ERROR && zs.avail_out == 0)) throw EDecompressionError();
      if (Watch && own) {
        int64_t keep = produced;
        TInflateVerdict v = Watch(static_cast<const uint8_t*>(out), produced, keep, User);
        if (v == ivRefuse) throw EDecompressionError();
        if (v == ivComplete) {
          if (keep < 0 || keep > produced) throw EDecompressionError();
          counted = produced;
          produced = kept = keep;
        }
      }
      if (rc == Z_STREAM_END) break;
      if (kept >= 0) continue;
      if (rc == Z_OK && zs.avail_out != 0 && zs.avail_in == 0 && before == zs.avail_out)
        throw EDecompressionError(); // truncated stream
      if (!Report(produced)) throw EDecompressionError();
    }
    Report(produced);
    inflateEnd(&zs);
    open = false;
    if (own && produced < cap) {
      if (produced == 0) {
        MemFree(out);
        out = nullptr;
      } else if (void* q = GrowBlock(out, produced)) {
        out = q;
      }
    }
    Output = out;
    OutputLength = static_cast<int32_t>(produced);
    return true;
  } catch (const EDecompressionError&) {
    if (open) inflateEnd(&zs);
    if (own) {
      MemFree(out);
      Output = nullptr;
    }
    OutputLength = 0;
    return false;
  }
}

bool DecompressWithProgress(const void* Data, int32_t Length, int32_t ExpectedSize, void*& Output,
                            int32_t& OutputLength) {
  return InflateInto(Data, Length, ExpectedSize, InflateLimit, -1, nullptr, nullptr, Output,
                     OutputLength);
}
