// Helpers shared by the record-table tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "tables/MemObj.h"

namespace memobj_test {

using Bytes = std::vector<uint8_t>;

inline Bytes U32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
inline Bytes Txt(const char* s) {
  return Bytes(s, s + std::strlen(s));
}
inline Bytes Zeros(size_t n) {
  return Bytes(n, 0);
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes r;
  for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// A byte buffer released on every way out.
struct TBuf {
  TMemBufInfo b;
  TBuf() { InitByteBuf(b); }
  explicit TBuf(const Bytes& v) {
    InitByteBuf(b);
    if (!v.empty()) InsertBytes(int32_t(v.size()), 1, -1, v.data(), b);
  }
  ~TBuf() { ClearBuf(b); }
  TBuf(const TBuf&) = delete;
  Bytes bytes() const { return b.Data ? Bytes(b.Data, b.Data + b.Size) : Bytes(); }
};

inline Bytes Saved(const TMMemStream& t) {
  TBuf buf;
  t.SaveToBuffer(buf.b);
  return buf.bytes();
}

// The row order as record numbers.
inline std::vector<int32_t> Order(const TMMemStream& t) {
  std::vector<int32_t> v;
  for (int32_t r = 0; r < t.RowCount(); ++r) v.push_back(t.RecordOfRow(r));
  return v;
}

struct TCall {
  std::string Who;
  uint32_t Flags;
  int32_t Field, Row;
  intptr_t Extra;
  bool operator==(const TCall&) const = default;
};

// A listener that records its calls in a shared log; with Veto it refuses
// every delete query it is asked directly.
struct TRecorder {
  std::vector<TCall>* Log;
  std::string Name;
  bool Veto = false;
  void Handle(TMMemStream*, uint32_t Flags, int32_t Field, int32_t Row, intptr_t Extra) {
    Log->push_back({Name, Flags, Field, Row, Extra});
    if (Veto && (Flags & scDeleteQuery) && !(Flags & scMerged))
      *reinterpret_cast<bool*>(Extra) = false;
  }
  TStreamMethod Method() { return StreamMethod<&TRecorder::Handle>(this); }
};

} // namespace memobj_test
