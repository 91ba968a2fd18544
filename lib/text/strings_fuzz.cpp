// Fuzz target: the string engine's windows, searches, edits and the
// conversions that read outside text, under the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/strings.h"

namespace {

// Cuts the fuzzer's input into values. Running out of input is no error: missing bytes count as
// zero and texts come out empty, so an input of any length gives a full set of arguments.
struct Reader {
  const uint8_t* P;
  size_t N;
  uint32_t U32() {
    uint32_t v = 0;
    size_t k = N < 4 ? N : 4;
    std::memcpy(&v, P, k);
    P += k;
    N -= k;
    return v;
  }
  // The range is -4 to 35, while a text has at most 23 characters, so both ends are overstepped.
  int32_t Pos() { return static_cast<int32_t>(U32() % 40) - 4; } // around the texts' ends
  Str Text() {
    size_t k = N ? P[0] % 24 : 0;
    if (N) ++P, --N;
    if (k > N) k = N;
    Str s(P, static_cast<int32_t>(k));
    P += k;
    N -= k;
    return s;
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Reader r{Data, Size};
  uint32_t op = r.U32(), opts = r.U32();
  int32_t a = r.Pos(), b = r.Pos(), c = r.Pos(), d = r.Pos();
  Str s = r.Text(), t = r.Text(), u = r.Text();
  Str shared = s; // a second holder: its text must never change
  // Built from the characters, since a plain copy would share the block and change along with it.
  Str before(s.Ptr(), s.Length());
  int32_t len = s.Length();
  // A search gives a position inside the text or a code from -1 to -3.
  auto inText = [&](int32_t res) { return res < 0 ? res >= -3 : res < len; };
  TEnclosedSection sec;
  switch (op % 24) {
  case 0: Check(inText(FindSubStr(s, a, b, t, opts))); break;
  case 1: Check(inText(FindChar(s, a, b, static_cast<char>(c), opts))); break;
  case 2: Check(inText(FindCharOf(s, a, b, t, opts))); break;
  case 3: Check(inText(FindCharInRange(s, a, b, uint8_t(c), uint8_t(d), opts))); break;
  case 4: {
    int32_t at = FindEnclosed(s, a, b, t, u, opts, sec);
    Check(inText(at));
    // A pair found lies in the text, its content between its delimiters.
    if (at >= 0)
      Check(sec.ContentLength >= 0 && sec.ContentStart >= sec.SectionStart + t.Length() &&
            sec.ContentStart + sec.ContentLength + u.Length() ==
                sec.SectionStart + sec.SectionLength &&
            sec.SectionStart + sec.SectionLength <= len);
    break;
  }
  case 5: Check(MatchesMask(s, a, b, t, opts) >= -3); break;
  case 6: ReplaceAllStr(s, a, b, t, u, opts); break;
  case 7: ReplaceCharsOf(s, a, b, t, u, opts); break;
  case 8: ReplaceDelimPairs(s, t, u, u, t); break;
  case 9: DeleteStrRange(s, a, b, opts); break;
  case 10: InsertSubStr(s, t, a, b, c); break;
  case 11: ReplaceStrRangeSub(s, s, a, b, c, d); break;
  case 12: ExchangeStrRanges(s, a, b, c, d); break;
  case 13: CopySubStr(s, a, b, opts, s); break;
  case 14: ChangeCase(s, a, b, opts); break;
  case 15: ExpandEscapes(s, a, b, static_cast<char>(c), opts); break;
  case 16: CutStrToLength(s, a, opts); break;
  case 17: DeleteCharRun(s, a, static_cast<char>(c), opts); break;
  case 18: DeleteSetChars(s, a, b, t, opts); break;
  case 19: {
    int32_t code;
    TextToInt(s.c_str(), code);
    // A lone "$" reports 3, which is its length plus 2.
    Check(code >= 0 && code <= len + 2);
    break;
  }
  case 20: {
    uint8_t buf[16];
    // The limit runs from -1 to 15. At 0 there is none, but 23 characters make at most 11 bytes,
    // which fit buf.
    Check(HexToBin(s.Ptr(), buf, len, static_cast<int32_t>(opts % 17) - 1) <= 17);
    HexStrToBinStr(s, a);
    break;
  }
  case 21: BufToAnsiText(s.Ptr(), len, t); break;
  case 22: StrToAnsiText(s, s); break;
  case 23: DeleteThroughChar(s, a, static_cast<char>(c), opts); break;
  }
  // Whichever operation ran, an edit of s must have gone into a block of its own.
  Check(shared == before);
  // A text is either empty or has a positive length with a zero after its last character.
  Check(s.Empty() || (s.Length() > 0 && s.Ptr()[s.Length()] == 0));
  return 0;
}
