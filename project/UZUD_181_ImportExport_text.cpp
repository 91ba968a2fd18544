// Exported text files (.rtq): INI-like texts of the installer texts with
// their notes and thumbnail in section INFOS.
#include "project/UZUD_181_Const.h"
#include "project/UZUD_181_ImportExport.h"
#include "project/UZUD_181_ImportExport_impl.h"
#include "project/UZUD_181_Utils_texts.h"
#include "tables/zlib_com.h"

namespace {

const Str& SecINFOS() {
  static const Str s("INFOS");
  return s;
}

} // namespace

void EncodeThumbnailHex(const void* Data, int32_t Size, int32_t KeyLength, Str& Hex) {
  Hex = Str();
  if (!Data || Size <= 0) return;
  void* packed = nullptr;
  int32_t packedLen = 0;
  if (!CompressWithProgress(Data, Size, packed, packedLen)) throw ECompressionError();
  Str digits;
  BufToHexStr(packed, packedLen, digits);
  FreeZBlock(packed);
  // The first line shares its width with the key and "=" and the blank
  // around it; the rest are 80 digits each.
  int32_t first = 80 - (KeyLength + 2);
  if (first < 2) first = 2;
  int32_t n = digits.Length();
  int32_t pos = 0, width = first;
  while (pos < n) {
    int32_t take = n - pos < width ? n - pos : width;
    if (pos > 0) Hex += "\r\n";
    Hex += Str(digits.c_str() + pos, take);
    pos += take;
    width = 80;
  }
}

bool DecodeThumbnailHex(const Str& Hex, TMemBufInfo& Thumbnail) {
  SetBufSize(Thumbnail, 0);
  // Line breaks and anything else that is no hexadecimal digit are skipped.
  Str digits;
  for (int32_t i = 0; i < Hex.Length(); ++i) {
    char c = char(Hex[i]);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) digits += c;
  }
  if (digits.Length() < 2) return false;
  int32_t bytes = digits.Length() / 2;
  TTempBuf packed;
  SetBufSize(packed.B, bytes);
  if (HexStrToBin(digits, packed.B.Data, bytes) != bytes) return false;
  // A bad stream gives an empty thumbnail, never a partial one.
  if (!InflateCapped(packed.B.Data, bytes, Thumbnail)) {
    SetBufSize(Thumbnail, 0);
    return false;
  }
  return true;
}

void WriteTextNotes(Str& Text, const Str& NotesKey, const Str& ThumbnailKey, const Str& Notes,
                    const TMemBufInfo* Thumbnail) {
  WriteIniKeyEncoded(Text, SecINFOS(), NotesKey, Notes);
  if (!Thumbnail) return;
  Str hex;
  EncodeThumbnailHex(Thumbnail->Data, Thumbnail->Size, ThumbnailKey.Length(), hex);
  WriteIniKeyEncoded(Text, SecINFOS(), ThumbnailKey, hex);
}

void ReadTextNotes(const Str& Text, const Str& NotesKey, const Str& ThumbnailKey, Str& Notes,
                   TMemBufInfo& Thumbnail) {
  Notes = ReadIniKey(Text, SecINFOS(), NotesKey);
  DecodeThumbnailHex(ReadIniKey(Text, SecINFOS(), ThumbnailKey), Thumbnail);
}

bool ExportProjectText(Str& Text) {
  // Needs the group copy of the installer-text catalogue.
  Text = Str();
  return false;
}
