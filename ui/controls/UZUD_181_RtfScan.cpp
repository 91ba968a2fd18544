#include "ui/controls/UZUD_181_RtfScan.h"

#include <cstring>
#include <string>

#include "project/utils/UZUD_181_Utils_infotexts.h"

namespace {

bool IsLetter(unsigned char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}
bool IsDigit(unsigned char C) {
  return C >= '0' && C <= '9';
}
bool IsHex(unsigned char C) {
  return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}
// Bytes no RTF writer puts outside a binary run.
bool IsStrayByte(unsigned char C) {
  return C < 0x20 && C != '\t' && C != '\r' && C != '\n';
}

bool IsObjectWord(std::string_view W) {
  // \object opens the group; the others appear only inside it, but a
  // damaged text may carry them alone.
  static const char* const Words[] = {"object", "objdata", "objemb",   "objlink", "objautlink",
                                      "objsub", "objpub",  "objicemb", "objhtml", "objocx"};
  for (const char* N : Words)
    if (W == N) return true;
  return false;
}

} // namespace

TRtfScanResult RtfPreScan(const void* Data, size_t Size, const TRtfScanLimits& Limits) {
  const auto* P = static_cast<const unsigned char*>(Data);
  if (!P || Size < 5 || std::memcmp(P, "{\\rtf", 5) != 0) return TRtfScanResult::NotRtf;
  if (static_cast<int64_t>(Size) > Limits.MaxSize) return TRtfScanResult::TooLarge;
  int64_t Depth = 0;
  size_t I = 0;
  bool Closed = false; // the outermost group ended
  while (I < Size) {
    const unsigned char C = P[I];
    if (Closed) {
      // Writers end with a line break or a NUL; anything else would be a
      // second document the edit reads as part of the first.
      if (C == '\r' || C == '\n' || C == ' ' || C == '\t' || C == 0) {
        ++I;
        continue;
      }
      return TRtfScanResult::Unbalanced;
    }
    if (C == '{') {
      if (++Depth > Limits.MaxDepth) return TRtfScanResult::TooDeep;
      ++I;
    } else if (C == '}') {
      if (--Depth == 0) Closed = true;
      ++I;
    } else if (C == '\\') {
      if (++I >= Size) return TRtfScanResult::Truncated;
      const unsigned char N = P[I];
      if (!IsLetter(N)) {
        // A control symbol; \'hh carries two hex digits.
        ++I;
        if (N == '\'') {
          if (I + 2 > Size) return TRtfScanResult::Truncated;
          if (!IsHex(P[I]) || !IsHex(P[I + 1])) return TRtfScanResult::BinaryBytes;
          I += 2;
        } else if (IsStrayByte(N)) {
          return TRtfScanResult::BinaryBytes;
        }
        continue;
      }
      const size_t WordStart = I;
      while (I < Size && IsLetter(P[I]) && I - WordStart < 32) ++I;
      const std::string_view Word(reinterpret_cast<const char*>(P) + WordStart, I - WordStart);
      bool Negative = false;
      int64_t Value = 0;
      bool HasValue = false;
      if (I < Size && P[I] == '-') {
        Negative = true;
        ++I;
      }
      const size_t DigitsStart = I;
      while (I < Size && IsDigit(P[I])) {
        // More digits than any parameter has: the value is only compared
        // with limits, so it saturates.
        if (Value < (int64_t(1) << 40)) Value = Value * 10 + (P[I] - '0');
        ++I;
      }
      HasValue = I > DigitsStart;
      if (I >= Size) return TRtfScanResult::Truncated;
      if (P[I] == ' ') ++I;
      if (IsObjectWord(Word)) return TRtfScanResult::Object;
      if (Word == "bin") {
        const int64_t Count = HasValue ? (Negative ? -Value : Value) : 0;
        if (Count < 0 || Count > Limits.MaxBin || Count > static_cast<int64_t>(Size - I))
          return TRtfScanResult::BinTooLarge;
        I += static_cast<size_t>(Count);
      }
    } else if (IsStrayByte(C)) {
      return TRtfScanResult::BinaryBytes;
    } else {
      ++I;
    }
  }
  if (!Closed) return Depth < 0 ? TRtfScanResult::Unbalanced : TRtfScanResult::Truncated;
  return TRtfScanResult::Ok;
}

const char* RtfScanMessage(TRtfScanResult Result) {
  switch (Result) {
  case TRtfScanResult::Ok: return "";
  case TRtfScanResult::NotRtf: return "The text is not RTF.";
  case TRtfScanResult::TooLarge: return "The RTF text is too large to be shown formatted.";
  case TRtfScanResult::TooDeep: return "The RTF text is nested too deeply.";
  case TRtfScanResult::Unbalanced: return "The RTF text has unbalanced groups.";
  case TRtfScanResult::Truncated: return "The RTF text is cut short.";
  case TRtfScanResult::BinaryBytes: return "The RTF text holds binary data.";
  case TRtfScanResult::BinTooLarge: return "The RTF text holds a binary run that is too long.";
  case TRtfScanResult::Object: return "The RTF text holds an embedded object.";
  }
  return "";
}

void RefusedRtfToPlainText(const Str& Rtf, Str& Text) {
  Str Plain;
  RtfToPlainTextBasic(Rtf, Plain);
  std::string S(Plain.View());
  for (char& C : S)
    if (IsStrayByte(static_cast<unsigned char>(C))) C = '?';
  Text = Str(std::string_view(S));
}

Str RtfEscapeText(std::string_view Text) {
  static const char Digits[] = "0123456789abcdef";
  std::string Out;
  Out.reserve(Text.size() + 8);
  for (const char Ch : Text) {
    const auto C = static_cast<unsigned char>(Ch);
    if (C == '\\' || C == '{' || C == '}') {
      Out += '\\';
      Out += Ch;
    } else if (C >= 0x80 || C < 0x20) {
      Out += "\\'";
      Out += Digits[C >> 4];
      Out += Digits[C & 15];
    } else {
      Out += Ch;
    }
  }
  return Str(std::string_view(Out));
}

Str RtfFixSwappedIndents(const Str& Rtf) {
  const std::string_view V = Rtf.View();
  std::string Out;
  Out.reserve(V.size() + 64);
  size_t I = 0;
  while (I < V.size()) {
    const size_t Pard = V.find("\\pard", I);
    if (Pard == std::string_view::npos) break;
    size_t P = Pard + 5;
    if (P < V.size() && IsLetter(static_cast<unsigned char>(V[P]))) {
      // A longer word (\pardirnatural...): not a paragraph reset.
      Out.append(V.substr(I, P - I));
      I = P;
      continue;
    }
    Out.append(V.substr(I, P - I));
    // The control words that follow, as (word, value) with their text.
    int64_t Li = 0, Fi = 0;
    bool Has = false;
    std::string Rest;
    while (P < V.size() && V[P] == '\\' && P + 1 < V.size() &&
           IsLetter(static_cast<unsigned char>(V[P + 1]))) {
      size_t Q = P + 1;
      while (Q < V.size() && IsLetter(static_cast<unsigned char>(V[Q]))) ++Q;
      const std::string_view Word = V.substr(P + 1, Q - P - 1);
      const size_t NumStart = Q;
      if (Q < V.size() && V[Q] == '-') ++Q;
      while (Q < V.size() && IsDigit(static_cast<unsigned char>(V[Q])) && Q - NumStart < 10) ++Q;
      const std::string Num(V.substr(NumStart, Q - NumStart));
      if ((Word == "li" || Word == "fi") && !Num.empty() && Num != "-") {
        (Word == "li" ? Li : Fi) = std::stoll(Num);
        Has = true;
      } else {
        Rest.append(V.substr(P, Q - P));
      }
      P = Q;
    }
    Out += Rest;
    if (Has) {
      const int64_t Left = Li + Fi, First = -Li;
      if (Left) Out += "\\li" + std::to_string(Left);
      if (First) Out += "\\fi" + std::to_string(First);
    }
    I = P;
  }
  Out.append(V.substr(I));
  return Str(std::string_view(Out));
}

Str BuildLanguageListRtf(const std::vector<std::pair<Str, Str>>& Languages) {
  if (Languages.empty()) return Str();
  std::string Lines;
  for (size_t I = 0; I < Languages.size(); ++I) {
    if (I) Lines += "\\par\r\n";
    Lines += RtfEscapeText(Languages[I].first.View()).View();
    if (!Languages[I].second.Empty()) {
      Lines += " (";
      Lines += RtfEscapeText(Languages[I].second.View()).View();
      Lines += ")";
    }
  }
  std::string R =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
      "Tahoma;}}\r\n"
      "{\\colortbl ;\\red128\\green0\\blue0;}\r\n"
      "\\viewkind4\\uc1\\pard\\b\\f0\\fs8\\par\r\n"
      "\\cf1\\fs16 Included languages :\\cf0\\par\r\n"
      "\\fs8\\par\r\n"
      "\\pard\\li284\\b0\\fs16 ";
  R += Lines;
  R += "\\par\r\n"
       "\\fs18\\par\r\n"
       "\\pard\\par\r\n"
       "}";
  return Str(std::string_view(R));
}
