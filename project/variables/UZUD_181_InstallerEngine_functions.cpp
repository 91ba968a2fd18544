// Built-in functions of the variable language: the function table, argument
// taking and conversion, the named constants of expressions and the
// callback through which the engine plugs functions and references into
// the expression evaluator.
#include <cstdio>
#include <cstring>
#include <vector>

#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/variables/UZUD_181_InstallerEngine_impl.h"
#include "sys/FilesUt.h"
#include "sys/SysUtCore.h"

using namespace engine;

namespace {

// Entries of this table may be unset, so the functions below test an entry before they call it.
// When it is missing they mostly leave the empty text or zero they were started with.
TEngineServices& Sys() {
  return EngineServices();
}

// The stack of the evaluation that is running, for arguments taken inside it.
TVarStackInfo* g_EvalStack = nullptr;

// Splits one script flag word in two: the upper 16 bits become the compare flags here, while
// callers pass the lower 16 bits on separately. TKF_CASE (0x10000) thus arrives as 1 and
// TKF_SKIPBLANK (0x80000) as 8.
void ToTkn(const Str& Delimiter, uint32_t Flags, TTknInfo& Info) {
  Info.Delimiter = Delimiter;
  Info.CompareFlags = Flags >> 16;
}

// The cast to unsigned prints a negative number as two's complement, so the result is eight digits
// for any value: 255 gives 000000ff and -1 gives ffffffff.
void Hex8(const char* Prefix, int32_t V, Str& Text) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%08x", Prefix, uint32_t(V));
  Text = Str(b);
}

// Callers leave Ms and Ls uninitialised, so the two may be read only after a true result. An unset
// service counts as a failed read.
bool Version(const Str& Path, uint32_t& Ms, uint32_t& Ls) {
  return Sys().FileVersion && Sys().FileVersion(Path, Ms, Ls);
}

// Parts is a bit mask, 1 for the date and 2 for the time; 3 joins both with a blank. Text is
// cleared first, so a file whose time cannot be read gives empty text.
void DateTimeOf(const Str& Path, int Parts, Str& Text) {
  uint64_t t = 0;
  ClearStr(Text);
  if (!Sys().FileTime || !Sys().FileTime(Path, t)) return;
  Str d, h;
  if ((Parts & 1) && Sys().DateText) Sys().DateText(t, false, d);
  if ((Parts & 2) && Sys().TimeText) Sys().TimeText(t, h);
  Text = Parts == 3 ? d + " " + h : (Parts == 1 ? d : h);
}

// The common shape of the table's functions: arguments in a, a text result in r, a number in v.
// CallBuiltinFunction formats v over r for the integer, boolean and file time kinds, so a function
// sets the one that fits its table entry.
#define FN(name) void name(TFuncArg* a, Str& r, int64_t& v)
#define UNUSED (void)a, (void)r, (void)v

FN(FnTrimL) {
  UNUSED;
  r = a[0].Text;
  TrimLeftSpaces(r);
}
FN(FnTrimR) {
  UNUSED;
  r = a[0].Text;
  TrimRightSpaces(r);
}
FN(FnTrim) {
  UNUSED;
  r = a[0].Text;
  TrimSpaces(r);
}
// Sub has no flag argument, so the last flag is fixed; it has the value that ConstantEntries lists
// as STR_AUTODIR. Delete passes the same one.
FN(FnSub) {
  UNUSED;
  CopySubStr(a[0].Text, a[1].Int, a[2].Int, 0x10000, r);
}
FN(FnFrag) {
  UNUSED;
  TTknInfo info;
  ToTkn(a[1].Text, uint32_t(a[3].Int), info);
  Str list = a[0].Text;
  GetTokenItem(list, r, a[2].Int, uint32_t(a[3].Int) & 0xFFFF, info);
}
FN(FnIndexOf) {
  UNUSED;
  v = FindSubStr(a[0].Text, a[1].Int, a[2].Int, a[3].Text, uint32_t(a[4].Int));
}
FN(FnIndexOfSet) {
  UNUSED;
  v = FindCharOf(a[0].Text, a[1].Int, a[2].Int, a[3].Text, uint32_t(a[4].Int));
}
FN(FnAppend) {
  UNUSED;
  r = a[0].Text;
  AppendStr(r, a[1].Text);
}
FN(FnDelete) {
  UNUSED;
  r = a[0].Text;
  DeleteStrRange(r, a[1].Int, a[2].Int, 0x10000);
}
FN(FnReplaceSub) {
  UNUSED;
  r = a[0].Text;
  ReplaceAllStr(r, a[1].Int, a[2].Int, a[3].Text, a[4].Text, uint32_t(a[5].Int));
}
FN(FnInsert) {
  UNUSED;
  r = a[0].Text;
  InsertStr(r, a[1].Text, a[2].Int);
}
FN(FnReplace) {
  UNUSED;
  r = a[0].Text;
  ReplaceStrRange(r, a[1].Text, a[2].Int, a[3].Int);
}
// The argument has already been expanded as text when it gets here; this evaluates the outcome as
// an expression. EvalText passes no argument context, so %N is not replaced in this second round.
FN(FnEval) {
  UNUSED;
  v = EvalText(a[0].Text);
}
// Mode 1 trims the front, 2 the end, anything else both.
FN(FnTrimSet) {
  UNUSED;
  r = a[0].Text;
  // Bit 0 tells DeleteCharsOf which end to work from, and this function sets it itself, so a
  // script's own bit 0 (STR_REWIND) is dropped.
  uint32_t flags = uint32_t(a[3].Int) & ~1u;
  if (a[1].Int != 2) DeleteCharsOf(r, 0, a[2].Text, flags);
  // The first trim may have removed everything; without the test for empty text the start position
  // would be -1.
  if (a[1].Int != 1 && !r.Empty()) DeleteCharsOf(r, r.Length() - 1, a[2].Text, flags | 1);
}
FN(FnLength) {
  UNUSED;
  v = a[0].Text.Length();
}
FN(FnLengthB) {
  UNUSED;
  v = StrLength(a[0].Text);
}
FN(FnFragSet) {
  UNUSED;
  TTknInfo info;
  ToTkn(a[2].Text, uint32_t(a[3].Int), info);
  r = a[0].Text;
  IncludeTokenItem(r, a[1].Text, uint32_t(a[3].Int) & 0xFFFF, a[4].Int != 0, info);
}
FN(FnShortName) {
  UNUSED;
  if (Sys().ShortPath) Sys().ShortPath(a[0].Text, r);
}
FN(FnLongName) {
  UNUSED;
  if (Sys().LongPath) Sys().LongPath(a[0].Text, r);
}
FN(FnFileExists) {
  UNUSED;
  v = Sys().PathExists && Sys().PathExists(a[0].Text, 0x80A7);
}
FN(FnFileDateTime) {
  UNUSED;
  DateTimeOf(a[0].Text, 3, r);
}
FN(FnFileDate) {
  UNUSED;
  DateTimeOf(a[0].Text, 1, r);
}
FN(FnFileTime) {
  UNUSED;
  DateTimeOf(a[0].Text, 2, r);
}
FN(FnFileFromPath) {
  UNUSED;
  GetFileNamePart(a[0].Text, r);
}
FN(FnDirFromPath) {
  UNUSED;
  GetFolderPart(a[0].Text, r);
}
FN(FnDriveFromPath) {
  UNUSED;
  GetPathRoot(a[0].Text, 0, r);
}
FN(FnExtFromPath) {
  UNUSED;
  GetFileExt(a[0].Text, r);
  // The extension is returned without its dot: ".txt" becomes "txt".
  if (!r.Empty() && r[0] == '.') DeleteStrRange(r, 0, 1, 0);
}
// v keeps its starting 0 when the size cannot be read, so a script cannot tell a missing file from
// an empty one by this result.
FN(FnFileSize) {
  UNUSED;
  uint32_t size = 0;
  if (Sys().FileSize && Sys().FileSize(a[0].Text, size)) v = size;
}
FN(FnGetLocale) {
  UNUSED;
  if (Sys().LocaleText) Sys().LocaleText(a[0].Int, r);
}
FN(FnEnvironmentString) {
  UNUSED;
  if (Sys().GetEnvironment) Sys().GetEnvironment(a[0].Text, r);
}
FN(FnExpandedString) {
  UNUSED;
  // Without the service the text passes through unexpanded, where EnvironmentString would give an
  // empty result.
  if (Sys().ExpandEnvironment)
    Sys().ExpandEnvironment(a[0].Text, r);
  else
    r = a[0].Text;
}
FN(FnKeyRead) {
  UNUSED;
  GetIniValue(a[0].Text, a[1].Text, a[2].Text, &PlainSyntax(), 0, 0, r);
}
// SetIniValue edits r, a copy of the first argument, and the changed text is the result. Keeping
// it is up to the script.
FN(FnKeyWrite) {
  UNUSED;
  r = a[0].Text;
  SetIniValue(r, a[1].Text, a[2].Text, a[3].Text, &PlainSyntax(), uint32_t(a[4].Int), 0);
}
uint64_t Now() {
  return Sys().Now ? Sys().Now() : 0;
}
FN(FnCurrentDate) {
  UNUSED;
  if (Sys().DateText) Sys().DateText(Now(), false, r);
}
FN(FnCurrentTime) {
  UNUSED;
  if (Sys().TimeText) Sys().TimeText(Now(), r);
}
// Compares the unsigned 64-bit times directly; a difference could overflow or lose its sign. The
// result is -1, 0 or 1.
FN(FnCompareHTime) {
  UNUSED;
  v = a[0].Time < a[1].Time ? -1 : (a[0].Time > a[1].Time ? 1 : 0);
}
// Text that cannot be converted gives time 0. CallBuiltinFunction turns the number into hex text,
// lowest byte first, the form that arguments of kind 'h' read back.
FN(FnHTime) {
  UNUSED;
  uint64_t t = 0;
  if (Sys().TextToTime && Sys().TextToTime(a[0].Text, t)) v = int64_t(t);
}
FN(FnFileHTime) {
  UNUSED;
  uint64_t t = 0;
  if (Sys().FileTime && Sys().FileTime(a[0].Text, t)) v = int64_t(t);
}
FN(FnHTimeToDate) {
  UNUSED;
  if (Sys().DateText) Sys().DateText(a[0].Time, a[1].Int != 0, r);
}
FN(FnHTimeToTime) {
  UNUSED;
  if (Sys().TimeText) Sys().TimeText(a[0].Time, r);
}
FN(FnIndexOfFrag) {
  UNUSED;
  TTknInfo info;
  ToTkn(a[2].Text, uint32_t(a[3].Int), info);
  v = FindTokenItem(a[0].Text, a[1].Text, uint32_t(a[3].Int) & 0xFFFF, info);
}
FN(FnHexStream) {
  UNUSED;
  BufToHexStr(a[0].Text.Ptr(), a[0].Text.Length(), r);
}
FN(FnIntToHexX) {
  UNUSED;
  Hex8("0x", a[0].Int, r);
}
FN(FnIntToHex) {
  UNUSED;
  Hex8("$", a[0].Int, r);
}
FN(FnIntToHexN) {
  UNUSED;
  Hex8("", a[0].Int, r);
}
// The attribute bytes come from a[3] to a[22], so the argument array in CallBuiltinFunction needs
// its 23 slots. Each keeps only the low byte of its number: 256 becomes 0.
FN(FnFontExists) {
  UNUSED;
  uint8_t attrs[20];
  for (int i = 0; i < 20; ++i) attrs[i] = uint8_t(a[3 + i].Int);
  v = Sys().FontExists && Sys().FontExists(uint32_t(a[0].Int), a[1].Text, a[2].Int, attrs);
}
FN(FnFileRead) {
  UNUSED;
  // A failed read may have left something in r, so it is cleared rather than returned in part.
  if (!Sys().ReadFile || !Sys().ReadFile(a[0].Text, r)) ClearStr(r);
}
FN(FnRegRead) {
  UNUSED;
  if (!Sys().RegRead || !Sys().RegRead(a[0].Text, a[1].Text, a[2].Text, r)) ClearStr(r);
}
FN(FnResourceString) {
  UNUSED;
  if (!Sys().ResourceText ||
      !Sys().ResourceText(a[0].Text, Str(), Str(), 6 | 0x80000000u, a[1].Int, 0, 0, r))
    ClearStr(r);
}
FN(FnFileIcon) {
  UNUSED;
  if (Sys().IconBytes) Sys().IconBytes(a[0].Text, a[1].Int, r);
}
// Compares the file's version with the four numbers in a[2] to a[5], each cut to 16 bits, using
// the operator in a[1]. If the file has no readable version the answer is false, whichever
// operator was asked for.
FN(FnFileVerCmp) {
  UNUSED;
  uint32_t ms, ls;
  if (!Version(a[0].Text, ms, ls)) return;
  TVersionCompare c;
  c.A = VersionFromPair(ms, ls);
  c.B.Major = uint16_t(a[2].Int);
  c.B.Minor = uint16_t(a[3].Int);
  c.B.Build = uint16_t(a[4].Int);
  c.B.Revision = uint16_t(a[5].Int);
  c.Operator = a[1].Int;
  v = CompareVersions(c);
}
FN(FnFileHasVer) {
  UNUSED;
  uint32_t ms, ls;
  v = Version(a[0].Text, ms, ls);
}
FN(FnFileVersion) {
  UNUSED;
  uint32_t ms, ls;
  if (Version(a[0].Text, ms, ls)) FileVersionToText(ms, ls, r);
}

#undef FN
#undef UNUSED

// The names a script may use for flag arguments. Values repeat between the prefixes because they
// go to different functions: 4 is TK_ADJ, STR_NOT and FF_TRUETYPE. The nonzero TKF_ values lie in
// the upper 16 bits, the half that ToTkn moves into the compare flags.
constexpr TStrTableEntry ConstantEntries[] = {{"TK_REP", 2},
                                              {"TK_ADJ", 4},
                                              {"TK_FROMEND", 8},
                                              {"TK_NOCASE", 0x400},
                                              {"STR_INRANGE", 8},
                                              {"STR_NOCASE", 2},
                                              {"STR_REWIND", 1},
                                              {"STR_AUTODIR", 0x10000},
                                              {"STR_NOT", 4},
                                              {"STR_BLANK", 0x20000},
                                              {"STR_FROMLAST", 0x20},
                                              {"TK_SETAPPEND", 0x10},
                                              {"TK_FORCEMOVE", 0x20},
                                              {"TK_ALLOWDUP", 0x200},
                                              {"TKF_NOCASE", 0},
                                              {"TKF_CASE", 0x10000},
                                              {"TKF_SKIPBLANK", 0x80000},
                                              {"TKF_FRAGMENT", 0x100000},
                                              {"FF_RASTER", 1},
                                              {"FF_DEVICE", 2},
                                              {"FF_TRUETYPE", 4},
                                              {"FF_REGULAR", 0x400},
                                              {"FF_BOLD", 0x800},
                                              {"FF_ITALIC_Y", 0x1000},
                                              {"FF_ITALIC_N", 0x2000},
                                              {"FF_UNDERLINE_Y", 0x4000},
                                              {"FF_UNDERLINE_N", 0x8000},
                                              {"FF_STRIKEOUT_Y", 0x10000},
                                              {"FF_STRIKEOUT_N", 0x20000},
                                              {"FF_CHSETSAND", 0x100000},
                                              {"FF_PATTERN", 0x40000000}};
// The size is computed from the same entries at compile time, so a new constant needs no other
// change than its row.
constexpr auto ConstantTable = MakeStrTable<StrTableBytes(ConstantEntries)>(ConstantEntries);

} // namespace

const uint8_t* const ExpressionConstants = ConstantTable.Data;

// Each row holds the name, the function, one letter per argument and the result kind. Letters are
// t and r for text, i for an integer, c for a first character and h for a time in hex. The number
// of letters decides how many arguments are converted, so it must cover the highest a[] index the
// function reads. The array size must match the rows: a missing row would leave a null name, which
// FindBuiltinFunction hands to strlen.
const TFunctionEntry FunctionTable[54] = {
    {"\x12", nullptr, "t", rkText},
    {"TrimL", FnTrimL, "r", rkText},
    {"TrimR", FnTrimR, "r", rkText},
    {"Trim", FnTrim, "r", rkText},
    {"Sub", FnSub, "tii", rkText},
    {"Frag", FnFrag, "ttii", rkText},
    {"IndexOf", FnIndexOf, "tiiti", rkInt},
    {"IndexOfSet", FnIndexOfSet, "tiiti", rkInt},
    {"Append", FnAppend, "rt", rkText},
    {"Delete", FnDelete, "rii", rkText},
    {"ReplaceSub", FnReplaceSub, "riitti", rkText},
    {"Insert", FnInsert, "rti", rkText},
    {"Replace", FnReplace, "rtii", rkText},
    {"Eval", FnEval, "t", rkInt},
    {"TrimSet", FnTrimSet, "ritti", rkText},
    {"Length", FnLength, "t", rkInt},
    {"LengthB", FnLengthB, "t", rkInt},
    {"FragSet", FnFragSet, "rttii", rkText},
    {"ShortName", FnShortName, "t", rkText},
    {"LongName", FnLongName, "t", rkText},
    {"FileExists", FnFileExists, "t", rkBool},
    {"FileDateTime", FnFileDateTime, "t", rkText},
    {"FileDate", FnFileDate, "t", rkText},
    {"FileTime", FnFileTime, "t", rkText},
    {"FileFromPath", FnFileFromPath, "t", rkText},
    {"DirFromPath", FnDirFromPath, "t", rkText},
    {"DriveFromPath", FnDriveFromPath, "t", rkText},
    {"ExtFromPath", FnExtFromPath, "t", rkText},
    {"FileSize", FnFileSize, "t", rkInt},
    {"GetLocale", FnGetLocale, "i", rkText},
    {"EnvironmentString", FnEnvironmentString, "t", rkText},
    {"ExpandedString", FnExpandedString, "t", rkText},
    {"KeyRead", FnKeyRead, "ttt", rkText},
    {"KeyWrite", FnKeyWrite, "rttti", rkText},
    {"CurrentDate", FnCurrentDate, "", rkText},
    {"CurrentTime", FnCurrentTime, "", rkText},
    {"CompareHTime", FnCompareHTime, "hh", rkInt},
    {"HTime", FnHTime, "t", rkFileTime},
    {"FileHTime", FnFileHTime, "t", rkFileTime},
    {"HTimeToDate", FnHTimeToDate, "hi", rkText},
    {"HTimeToTime", FnHTimeToTime, "h", rkText},
    {"IndexOfFrag", FnIndexOfFrag, "ttti", rkInt},
    {"HexStream", FnHexStream, "t", rkText},
    {"IntToHexX", FnIntToHexX, "i", rkText},
    {"IntToHex", FnIntToHex, "i", rkText},
    {"IntToHexN", FnIntToHexN, "i", rkText},
    {"FontExists", FnFontExists, "itiiiiiiiiiiiiiiiiiiiii", rkBool},
    {"FileRead", FnFileRead, "t", rkText},
    {"RegRead", FnRegRead, "ttt", rkText},
    {"ResourceString", FnResourceString, "ti", rkText},
    {"FileIcon", FnFileIcon, "ti", rkText},
    {"FileVerCmp", FnFileVerCmp, "tiiiii", rkBool},
    {"FileHasVer", FnFileHasVer, "t", rkBool},
    {"FileVersion", FnFileVersion, "t", rkText},
};

// Name needs no terminator, as its length is passed along. An empty name gives null, which is how
// the evaluator callback tells a plain bracket group from a call. Case is ignored.
const TFunctionEntry* FindBuiltinFunction(const char* Name, int32_t Length) {
  if (!Name || Length <= 0) return nullptr;
  for (const auto& f : FunctionTable)
    if (SameTextNoCase(f.Name, int32_t(std::strlen(f.Name)), Name, Length)) return &f;
  return nullptr;
}

namespace {

// One item of an argument list. Quoted marks text to be taken literally: CallBuiltinFunction
// neither replaces %N in it nor expands it.
struct TElement {
  Str Text;
  bool Quoted;
};

void SplitElements(const Str& Text, std::vector<TElement>& Out) {
  Out.clear();
  int32_t pos = 0;
  // NextListElement moves pos behind the element it returns; a negative pos ends the list. Empty
  // text gives no elements, while "a,b," gives three, the last one empty.
  while (pos >= 0 && pos < Text.Length()) {
    Str el;
    uint32_t st = NextListElement(Text, ',', pos, '"', '(', ')', el);
    if (st & 1) {
      // An unclosed quote: the rest is one literal element.
      Out.push_back({el, false});
      break;
    }
    Out.push_back({el, (st & 4) != 0});
  }
  // A trailing comma gives a last empty element.
  if (Text.Length() > 0 && Text[Text.Length() - 1] == ',') Out.push_back({Str(), false});
}

// "%N" (blanks ignored): N, else 0.
int32_t ArgumentNumber(const Str& Element) {
  Str t = Element;
  TrimSpaces(t);
  if (t.Length() < 2 || t[0] != '%') return 0;
  int32_t n = 0;
  for (int32_t i = 1; i < t.Length(); ++i) {
    // The limit is tested before the multiplication, so n stays far below overflow however many
    // digits follow. Any other character makes the whole element ordinary text: "%12" gives 12,
    // "%12x" gives 0, and "%0" also counts as no argument number.
    if (t[i] < '0' || t[i] > '9' || n > 100000) return 0;
    n = n * 10 + (t[i] - '0');
  }
  return n;
}

} // namespace

// Converts the arguments by the letters of the table row, runs the function and formats its number
// as text where the kind asks for it. An unknown name returns rkNone with an empty Result.
// ArgumentContext holds the arguments of the surrounding call, the source for %1, %2 and so on;
// null means there are none.
TFuncResultKind CallBuiltinFunction(const Str& Name, const Str& ArgumentText,
                                    const Str* ArgumentContext, Str& Result) {
  ClearStr(Result);
  const TFunctionEntry* fn = FindBuiltinFunction(Name.c_str(), Name.Length());
  if (!fn) return rkNone;
  // A row without a function takes its argument text as one expression, commas included, instead
  // of splitting it.
  if (!fn->Func) {
    EvaluateExpressionText(ArgumentText, Str(), 0, g_EvalStack, ArgumentContext, Result);
    return rkText;
  }
  std::vector<TElement> elems, ctx;
  SplitElements(ArgumentText, elems);
  if (ArgumentContext) SplitElements(*ArgumentContext, ctx);
  TFuncArg args[23];
  int32_t count = int32_t(std::strlen(fn->ArgKinds));
  // The loop follows the letters, not the elements given: surplus arguments are ignored and
  // missing ones are converted from empty text.
  for (int32_t k = 0; k < count; ++k) {
    TElement el = size_t(k) < elems.size() ? elems[size_t(k)] : TElement{Str(), false};
    if (!el.Quoted && ArgumentContext) {
      int32_t n = ArgumentNumber(el.Text);
      // The replacement brings its own Quoted mark along. With the context "a,b", %2 becomes b,
      // while %3 lies beyond the list and becomes an empty quoted element, so nothing is left to
      // expand.
      if (n > 0) el = size_t(n) <= ctx.size() ? ctx[size_t(n - 1)] : TElement{Str(), true};
    }
    // This comes before the expansion, so line breaks are decoded in the argument as written but
    // not in the values that variables put into it.
    DecodeLineBreaks(el.Text);
    TFuncArg& a = args[k];
    switch (fn->ArgKinds[k]) {
    case 't':
    case 'r':
      if (!el.Quoted) ExpandArgument(el.Text, ArgumentContext);
      a.Text = el.Text;
      break;
    case 'i': {
      // A quoted number is converted directly, with the named constants known; an unquoted one is
      // evaluated as a full expression and may hold references and calls.
      if (el.Quoted) {
        int32_t st;
        a.Int = TextToValue(el.Text, 0, 4, ExpressionConstants, 0, st);
      } else {
        a.Int = ParseIntArgument(el.Text, ArgumentContext);
      }
      break;
    }
    case 'c':
      if (!el.Quoted) ExpandArgument(el.Text, ArgumentContext);
      a.Int = el.Text.Empty() ? 0 : el.Text[0];
      break;
    case 'h': {
      if (!el.Quoted) ExpandArgument(el.Text, ArgumentContext);
      // The hex text holds the lowest byte first, so the bytes are joined from the last to the
      // first: 0001000000000000 is 256. The buffer starts zeroed, which makes the missing bytes of
      // a shorter text count as 0.
      uint8_t b[8] = {};
      HexStrToBin(el.Text, b, 8);
      uint64_t t = 0;
      for (int i = 7; i >= 0; --i) t = (t << 8) | b[i];
      a.Time = t;
      break;
    }
    }
  }
  // Zero and the cleared Result are what a function leaves behind when it gives up early.
  int64_t number = 0;
  fn->Func(args, Result, number);
  switch (fn->Result) {
  case rkInt: {
    char b[24];
    std::snprintf(b, sizeof b, "%lld", static_cast<long long>(number));
    Result = Str(b);
    break;
  }
  case rkBool: BoolToText(number ? -1 : 0, 1, Result); break;
  case rkFileTime: {
    uint8_t b[8];
    // Shifting fixes the byte order whatever the machine's own is, and matches the 'h' case above,
    // so a time can be passed from one function to another as text.
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(uint64_t(number) >> (8 * i));
    BufToHexStr(b, 8, Result);
    break;
  }
  default: break;
  }
  return fn->Result;
}

namespace engine {

namespace {

bool IsFnNameChar(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Skips a reference starting at i (an opening delimiter): the position
// behind its matching closing delimiter, or -1.
int32_t SkipReference(const Str& S, int32_t i) {
  TRefPos p;
  Str rest(S.c_str() + i, S.Length() - i);
  // FindReference skips an unmatched opening delimiter and may report a later pair. Only a pair
  // starting at 0 of the copied tail belongs to the delimiter at i.
  if (!FindReference(rest, 0, p) || p.Start != 0) return -1;
  return i + p.End;
}

bool AtDelim(const char* t, int32_t n, int32_t i, const Str& D) {
  int32_t l = D.Length();
  // The length test comes first so that memcmp cannot read past the end of the text. An empty
  // delimiter matches nowhere.
  return l > 0 && i + l <= n && std::memcmp(t + i, D.c_str(), size_t(l)) == 0;
}

// The closing bracket of the group opened at i, quotes and references
// passed over; -1 when it is missing.
int32_t GroupEnd(const Str& S, int32_t i) {
  const char* t = S.c_str();
  int32_t n = S.Length(), depth = 0;
  bool quote = false;
  for (int32_t k = i; k < n; ++k) {
    char c = t[k];
    if (quote) {
      if (c == '"') quote = false;
      continue;
    }
    if (c == '"') {
      quote = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // The bracket at i itself raises depth to 1, so reaching 0 means its own partner: for
      // "(a(b)c)" from 0 the answer is 6, not 4.
      if (--depth == 0) return k;
    } else if (AtDelim(t, n, k, VarOpenDelimiter)) {
      int32_t e = SkipReference(S, k);
      // The loop adds one again, so k stops on the reference's last byte. Brackets and quotes
      // inside the reference are thereby not counted.
      if (e > k) k = e - 1;
    }
  }
  return -1;
}

} // namespace

// Replaces references, function calls and bracket groups in Part with tokens, and stores their
// values in ValueList, so that characters inside a value are not read as part of the expression.
// With the top bit of Flags set, plain bracket groups stay as text and only references and known
// functions are replaced.
uint32_t EngineEvalCallback(const Str& Text, Str& Part, const TExprMatch& Match, uint32_t Flags,
                            int32_t Mode, TStrArray& ValueList, void* User) {
  (void)Text;
  (void)Match;
  (void)Mode;
  auto* u = static_cast<TEvalUser*>(User);
  bool argumentsOnly = Flags & 0x80000000u;
  // At the depth limit or with the budget spent, Part is left untouched, which ends runaway
  // recursion through nested calls and references.
  if (Depth() >= MaxExpandDepth || BudgetSpent()) return argumentsOnly ? 4 : 0;
  ++Depth();
  TVarStackInfo* savedStack = g_EvalStack;
  // Functions called from here reach the stack only through this global, since their signature has
  // no room for it. Nested evaluations set it again, so every way out below this line must restore
  // it and lower Depth.
  g_EvalStack = u->Stack;
  Str src = Part, out;
  const char* t = src.c_str();
  int32_t n = src.Length(), emit = 0;
  bool changed = false;
  for (int32_t i = 0; i < n;) {
    char c = t[i];
    if (c == '"') {
      const void* q = i + 1 < n ? std::memchr(t + i + 1, '"', size_t(n - i - 1)) : nullptr;
      // Quoted text is passed over and copied unchanged; a quote that is never closed reaches to
      // the end of the part.
      i = q ? int32_t(static_cast<const char*>(q) - t) + 1 : n;
      continue;
    }
    if (AtDelim(t, n, i, VarOpenDelimiter)) {
      int32_t e = SkipReference(src, i);
      if (e < 0) {
        // An opening delimiter without a partner stays as plain text, and the scan goes on right
        // behind it.
        i += VarOpenDelimiter.Length();
        continue;
      }
      Str value(t + i, e - i);
      if (u->Stack)
        AddReferenced(*u->Stack,
                      Str(t + i + VarOpenDelimiter.Length(),
                          e - i - VarOpenDelimiter.Length() - VarCloseDelimiter.Length()));
      ExpandWithContext(value, u->Stack);
      // LastExpandFlags describes the latest expansion only, so it has to be read before anything
      // else is expanded. When the value is a path and JoinPathSeparator accepts the character
      // behind the reference, that character is dropped with it.
      if ((LastExpandFlags() & (vfPathModifiers | vfFolder)) && e < n &&
          JoinPathSeparator(value, t[e]))
        ++e;
      Str token;
      AddValueToken(value, ValueList, token);
      out += Str(t + emit, i - emit);
      out += token;
      // emit marks the first character not yet copied to out; moving it together with i keeps the
      // replaced text from being copied as well.
      emit = i = e;
      changed = true;
      continue;
    }
    if (c != '(') {
      ++i;
      continue;
    }
    int32_t close = GroupEnd(src, i);
    // With no closing bracket the scan stops; the rest, from emit on, is kept as it stands.
    if (close < 0) break;
    int32_t ns = i;
    while (ns > emit && IsFnNameChar(uint8_t(t[ns - 1]))) --ns;
    Str name(t + ns, i - ns);
    Str inside(t + i + 1, close - i - 1);
    const TFunctionEntry* fn = FindBuiltinFunction(name.c_str(), name.Length());
    Str result;
    int32_t replaceFrom;
    // A known name is replaced together with its brackets, otherwise only the brackets are. In
    // 1+Length("abc") the token for 3 replaces everything behind the plus sign; in 2*(3+4) the
    // name is empty and the token for 7 replaces the group.
    if (fn) {
      CallBuiltinFunction(name, inside, u->ArgumentContext, result);
      replaceFrom = ns;
    } else if (!argumentsOnly) {
      EvaluateExpressionText(inside, Str(), 0, u->Stack, u->ArgumentContext, result);
      replaceFrom = i;
    } else {
      // The whole group is skipped, so references inside the brackets of an unknown name also stay
      // as written.
      i = close + 1;
      continue;
    }
    Str token;
    AddValueToken(result, ValueList, token);
    out += Str(t + emit, replaceFrom - emit);
    out += token;
    emit = i = close + 1;
    changed = true;
  }
  g_EvalStack = savedStack;
  --Depth();
  if (changed) {
    out += Str(t + emit, n - emit);
    Part = out;
  }
  return 2 | (argumentsOnly ? 4 : 0);
}

} // namespace engine

// Delivers the outcome twice, as a number in the return value and as text in Result. EvalText and
// ParseIntArgument keep the number, ExpandArgument the text. user lives on this call's stack, so
// the callback must not keep the pointer.
int32_t EvaluateExpressionText(const Str& Text, const Str& Name, uint32_t Flags,
                               TVarStackInfo* Stack, const Str* ArgumentContext, Str& Result) {
  TEngineScope scope;
  TEvalUser user{Stack, ArgumentContext};
  Result = Text;
  return EvaluateExpression(Result, 0, 0, Flags | efMoveOn | efNoBrackets, Name, EngineEvalCallback,
                            &user, ExpressionConstants);
}

// Arguments becomes the argument context, which is handed down through nested groups and calls
// until CallBuiltinFunction looks up a %N in it.
void EvaluateReference(const Str& Expression, const Str& Arguments, Str& Result,
                       TVarStackInfo* Stack) {
  EvaluateExpressionText(Expression, Str(), 0, Stack, &Arguments, Result);
}

int32_t EvalText(const Str& Text) {
  Str r;
  return EvaluateExpressionText(Text, Str(), 0, g_EvalStack, nullptr, r);
}

int32_t ParseIntArgument(const Str& Text, const Str* ArgumentContext) {
  Str r;
  return EvaluateExpressionText(Text, Str(), 0, g_EvalStack, ArgumentContext, r);
}

void ExpandArgument(Str& Text, const Str* ArgumentContext) {
  if (Text.Empty()) return;
  Str r;
  // The top flag bit is the one EngineEvalCallback tests for its arguments-only mode: references
  // and function calls are replaced, while ordinary brackets in the text survive.
  EvaluateExpressionText(Text, Str(), 0x80000000u, g_EvalStack, ArgumentContext, r);
  Text = r;
}
