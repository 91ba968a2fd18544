// Payloads of the builder's data file: the runtime images, one zlib stream
// per named block (layout: runtime/DataFileLayout.h).
#include "project/files/UZUD_181_ImportExport.h"

#include "runtime/DataFileLayout.h"

Str ProgramDataFolder;

bool ReadDataPayloadFrom(const void* Data, int32_t Size, const Str& Name, Str& Text) {
  Text = Str();
  TMemBufInfo out;
  InitByteBuf(out);
  bool ok = Data && Size > 0 && ReadDataFileBlock(Data, Size, Name, out);
  if (ok) Text = Str(out.Data, out.Size);
  ClearBuf(out);
  return ok;
}
