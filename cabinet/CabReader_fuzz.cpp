// Fuzz target of the cabinet reader: the input is a cabinet (and, behind a
// split point given by its first two bytes, the next cabinet of its set);
// every file is extracted into nothing. Also takes the placeholder out of
// the input as an image.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cabinet/CabEngine.h"
#include "cabinet/CabUt.h"

namespace {

struct Image {
  const uint8_t* Data;
  int64_t Size;
};
Image First, Second;

struct Handle {
  Image Img;
  int64_t Pos;
};

TCabHandle Open(const char* Name, int32_t, int32_t) {
  // The first cabinet by its name; any other name is the second one.
  Image img = std::strcmp(Name, "a.cab") == 0 ? First : Second;
  return reinterpret_cast<TCabHandle>(new Handle{img, 0});
}
int32_t Read(TCabHandle H, void* Buf, int32_t N) {
  auto* h = reinterpret_cast<Handle*>(H);
  int64_t n = h->Img.Size - h->Pos;
  if (n > N) n = N;
  if (n < 0) n = 0;
  if (n) std::memcpy(Buf, h->Img.Data + h->Pos, size_t(n));
  h->Pos += n;
  return int32_t(n);
}
int32_t Write(TCabHandle, const void*, int32_t N) {
  return N;
}
int32_t Close(TCabHandle H) {
  delete reinterpret_cast<Handle*>(H);
  return 0;
}
int32_t Seek(TCabHandle H, int32_t D, int32_t O) {
  auto* h = reinterpret_cast<Handle*>(H);
  int64_t p = O == 0 ? D : O == 2 ? h->Img.Size + D : h->Pos + D;
  if (p < 0) return -1;
  h->Pos = p;
  return int32_t(p);
}

int NextCabinetRequests;

TCabHandle Notify(int32_t Kind, TFdiNotification* N) {
  switch (Kind) {
  case FdiNotifyCopyFile: return 1;
  case FdiNotifyCloseFile: return 1;
  case FdiNotifyNextCabinet: return N->fdie || ++NextCabinetRequests > 4 ? -1 : 0;
  default: return 0;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  size_t split = 2 + ((Data[0] | (Data[1] << 8)) % (Size - 1));
  First = {Data + 2, int64_t(split - 2)};
  Second = {Data + split, int64_t(Size - split)};
  NextCabinetRequests = 0;

  TCabError err{};
  TFdiHandle h = FdiCreate([](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); },
                           Open, Read, Write, Close, Seek, 1, &err);
  if (!h) return 0;
  FdiCopy(h, "a.cab", "", 0, Notify, nullptr, nullptr);
  // A second walk reuses the reader's decompressor and reserve sizes.
  FdiCopy(h, "a.cab", "", 0, Notify, nullptr, nullptr);
  FdiDestroy(h);

  TMemBufInfo image;
  InitByteBuf(image);
  SetBufSize(image, int32_t(First.Size));
  if (First.Size) std::memcpy(image.Data, First.Data, size_t(First.Size));
  CabinetStripFirstFile(image);
  ClearBuf(image);
  return 0;
}
