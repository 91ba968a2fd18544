/*
 * Keeps help content as an ordered chain of named blocks packed in one byte string, and builds
 * search, chapter lists, picture texts, links and history on top of it. The block name tells its
 * kind: a "§" at the end marks a chapter's name, one in front its search text, and a name with
 * neither is the chapter itself or a table. RebuildSearchTexts makes the search blocks that
 * SearchHelpWords reads by default, so a changed chapter is found by its new words only after a
 * rebuild. Results are text lines from which HelpResultName and HelpResultKey take the parts back.
 * The picture, link and history code works on plain strings and needs no store.
 */
#include "ui/controls/UZUD_181_HelpStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_map>

namespace {

// Folds only A to Z, whatever the locale; bytes above 127 are left alone, so accented letters in
// different case stay different. The comparisons and the search below rest on this one rule.
char Lower(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C;
}

// Puts the number together byte by byte, lowest first, so neither alignment nor the byte order of
// the machine matters: 05 01 00 00 gives 261. The caller must have checked that four bytes are
// there.
uint32_t GetU32(const unsigned char* P) {
  return static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8 |
         static_cast<uint32_t>(P[2]) << 16 | static_cast<uint32_t>(P[3]) << 24;
}

void PutU32(std::string& Out, uint32_t V) {
  const char B[4] = {static_cast<char>(V & 0xFF), static_cast<char>((V >> 8) & 0xFF),
                     static_cast<char>((V >> 16) & 0xFF), static_cast<char>((V >> 24) & 0xFF)};
  // The length is given because the bytes often hold zeros, at which a plain string append would
  // stop.
  Out.append(B, 4);
}

// Case-blind search, linear in the haystack for the short words searched.
size_t FindNoCase(std::string_view Hay, std::string_view Needle, size_t From = 0) {
  // An empty needle is found at From itself, as long as From is not past the end.
  if (Needle.empty()) return From <= Hay.size() ? From : std::string_view::npos;
  // The first test must come first: it keeps the subtraction from wrapping around.
  if (From >= Hay.size() || Hay.size() - From < Needle.size()) return std::string_view::npos;
  // Characters that Eq calls equal must hash alike, as the searcher takes its skip distances from
  // the hash. If only Eq folded case, it could jump over a match.
  struct Hash {
    size_t operator()(char C) const { return static_cast<unsigned char>(Lower(C)); }
  };
  struct Eq {
    bool operator()(char A, char B) const { return Lower(A) == Lower(B); }
  };
  const std::boyer_moore_horspool_searcher<std::string_view::const_iterator, Hash, Eq> S(
      Needle.begin(), Needle.end());
  const auto It = std::search(Hay.begin() + static_cast<std::ptrdiff_t>(From), Hay.end(), S);
  return It == Hay.end() ? std::string_view::npos : static_cast<size_t>(It - Hay.begin());
}

bool IsBlank(char C) {
  return C == ' ' || C == '\t';
}

// A whole decimal integer (optional sign), bounded to 32 bits.
bool ParseInt(std::string_view S, int32_t& Value) {
  size_t I = 0;
  bool Neg = false;
  if (I < S.size() && (S[I] == '-' || S[I] == '+')) Neg = S[I++] == '-';
  // Catches both an empty text and a sign with no digits behind it.
  if (I >= S.size()) return false;
  int64_t V = 0;
  for (; I < S.size(); ++I) {
    if (S[I] < '0' || S[I] > '9') return false;
    V = V * 10 + (S[I] - '0');
    // Checked after each digit, so V never grows far enough to overflow 64 bits, however long the
    // text is. The bound applies before the sign, so -2147483648 is refused too. On failure Value
    // keeps what the caller had in it.
    if (V > INT32_MAX) return false;
  }
  Value = static_cast<int32_t>(Neg ? -V : V);
  return true;
}

// Tells tables from chapters by name, as both lack the "§" mark. The prefix is ten characters
// long; both tens must change with it.
bool IsHelpTableBlock(std::string_view Name) {
  return HelpSameText(Name, HelpTabsKey) ||
         (Name.size() >= 10 && HelpSameText(Name.substr(0, 10), "#HELPTREE_"));
}

// Writes name, two separators and key, leaving an empty field between them. The line break goes in
// front of a line only when Out already holds text, so results can be appended to an earlier list
// and no blank line ends it.
void AddResultLine(std::string& Out, std::string_view Name, std::string_view Key) {
  if (!Out.empty()) Out += "\r\n";
  Out.append(Name);
  Out += HelpFieldSep;
  Out += HelpFieldSep;
  Out.append(Key);
}

} // namespace

bool HelpSameText(std::string_view A, std::string_view B) {
  // Besides being quick, this keeps the loop inside B, since it runs over the length of A.
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (Lower(A[I]) != Lower(B[I])) return false;
  return true;
}

const char* HelpStoreMessage(THelpStoreResult Result) {
  switch (Result) {
  case THelpStoreResult::Ok: return "The help store was read.";
  case THelpStoreResult::TooLarge: return "The help store is too large.";
  case THelpStoreResult::TooMany: return "The help store holds too many blocks.";
  case THelpStoreResult::BadLength: return "The help store is damaged: a block runs past its end.";
  case THelpStoreResult::NoTerminator: return "The help store is damaged: it ends too early.";
  case THelpStoreResult::Trailing: return "The help store is damaged: bytes follow its end.";
  }
  // Reached only with a value that is none of the named results.
  return "The help store is damaged.";
}

// Each block is a name length, the name, a data length and the data; a name length of zero ends
// the chain. Blocks are gathered in a local list and swapped in at the end, so a failed load
// leaves the store as it was. Names are not checked for duplicates.
THelpStoreResult THelpStore::Load(std::string_view Bytes, const THelpStoreLimits& Limits) {
  if (static_cast<int64_t>(Bytes.size()) > Limits.MaxSize) return THelpStoreResult::TooLarge;
  std::vector<THelpBlock> Read;
  const auto* P = reinterpret_cast<const unsigned char*>(Bytes.data());
  const size_t Size = Bytes.size();
  size_t Pos = 0;
  // No bytes at all count as an empty store, although the closing zero is missing.
  if (Size == 0) {
    Blocks_.clear();
    return THelpStoreResult::Ok;
  }
  for (;;) {
    // Pos never passes Size, so the subtraction cannot wrap. Fewer than four bytes where a name
    // length is due means the chain was never closed.
    if (Size - Pos < 4) return THelpStoreResult::NoTerminator;
    const uint32_t NameLen = GetU32(P + Pos);
    Pos += 4;
    if (NameLen == 0) {
      if (Pos != Size) return THelpStoreResult::Trailing;
      break;
    }
    // The length is compared with the bytes that are left instead of being added to Pos, so a huge
    // value cannot overflow its way past the test.
    if (NameLen > static_cast<uint32_t>(Limits.MaxNameLength) || NameLen > Size - Pos)
      return THelpStoreResult::BadLength;
    THelpBlock B;
    B.Name.assign(Bytes.data() + Pos, NameLen);
    Pos += NameLen;
    if (Size - Pos < 4) return THelpStoreResult::BadLength;
    const uint32_t DataLen = GetU32(P + Pos);
    Pos += 4;
    if (DataLen > Size - Pos) return THelpStoreResult::BadLength;
    B.Data.assign(Bytes.data() + Pos, DataLen);
    Pos += DataLen;
    // Tested before the block is added, so a store of exactly MaxBlocks blocks still loads.
    if (static_cast<int32_t>(Read.size()) >= Limits.MaxBlocks) return THelpStoreResult::TooMany;
    Read.push_back(std::move(B));
  }
  Blocks_ = std::move(Read);
  return THelpStoreResult::Ok;
}

// Eight bytes per block for its two lengths, and four for the closing zero. A single block "A"
// holding "hi" takes 4 + 8 + 1 + 2 = 15.
int64_t THelpStore::SavedSize() const {
  int64_t Total = 4;
  for (const THelpBlock& B : Blocks_) Total += 8 + int64_t(B.Name.size()) + int64_t(B.Data.size());
  return Total;
}

// Writes the layout Load reads, in block order. An empty store becomes four zero bytes, which load
// back as an empty store.
std::string THelpStore::Save() const {
  std::string Out;
  Out.reserve(size_t(SavedSize()));
  for (const THelpBlock& B : Blocks_) {
    PutU32(Out, static_cast<uint32_t>(B.Name.size()));
    Out += B.Name;
    PutU32(Out, static_cast<uint32_t>(B.Data.size()));
    Out += B.Data;
  }
  PutU32(Out, 0);
  return Out;
}

// The first match wins. If a loaded store holds a name twice, the later block is out of reach by
// name until the first is deleted.
int32_t THelpStore::Find(std::string_view Name) const {
  for (size_t I = 0; I < Blocks_.size(); ++I)
    if (HelpSameText(Blocks_[I].Name, Name)) return static_cast<int32_t>(I);
  return -1;
}

// A missing block and an empty one give the same result; use Find where the difference matters.
std::string THelpStore::Read(std::string_view Name) const {
  const int32_t I = Find(Name);
  return I < 0 ? std::string() : Blocks_[static_cast<size_t>(I)].Data;
}

void THelpStore::Write(std::string_view Name, std::string_view Data) {
  if (Name.empty()) return; // a zero name length would end the chain
  // A block that exists keeps its place and the spelling of its name; only its data changes. A new
  // one goes to the end.
  const int32_t I = Find(Name);
  if (I >= 0)
    Blocks_[static_cast<size_t>(I)].Data.assign(Data);
  else
    Blocks_.push_back({std::string(Name), std::string(Data)});
}

bool THelpStore::Delete(std::string_view Name) {
  const int32_t I = Find(Name);
  if (I < 0) return false;
  // The blocks behind move down by one, so an index taken from Find earlier no longer fits.
  Blocks_.erase(Blocks_.begin() + I);
  return true;
}

THelpFields SplitHelpFields(std::string_view Text) {
  THelpFields F;
  size_t Start = 0;
  // The number of fields is fixed: missing ones stay empty, and text behind the last field's
  // separator is dropped.
  for (size_t I = 0; I < F.size(); ++I) {
    const size_t End = Text.find(HelpFieldSep, Start);
    if (End == std::string_view::npos) {
      // When the text ends with a separator, Start equals its length and the field becomes empty.
      if (Start <= Text.size()) F[I].assign(Text.substr(Start));
      break;
    }
    F[I].assign(Text.substr(Start, End - Start));
    Start = End + 1;
  }
  return F;
}

// Separators are written for empty fields too, so each field keeps its position when the text is
// split again.
std::string JoinHelpFields(const THelpFields& Fields) {
  std::string Out;
  for (size_t I = 0; I < Fields.size(); ++I) {
    if (I) Out += HelpFieldSep;
    Out += Fields[I];
  }
  return Out;
}

std::string HelpTabName(std::string_view Entry) {
  const size_t Star = Entry.find('*');
  return std::string(Star == std::string_view::npos ? Entry : Entry.substr(0, Star));
}

// Entries are parted by ";" and may carry a bit set behind a "*". With "A*1;B*6;C" and mask 2, A
// shares no bit and is left out, B does (6 & 2 = 2), and C shows because it has no bits. A mask of
// 0 keeps them all.
std::vector<std::string> ParseHelpTabs(std::string_view TabList, uint32_t Mask) {
  std::vector<std::string> Tabs;
  size_t Start = 0;
  while (Start <= TabList.size()) {
    size_t End = TabList.find(';', Start);
    if (End == std::string_view::npos) End = TabList.size();
    const std::string_view Entry = TabList.substr(Start, End - Start);
    Start = End + 1;
    if (Entry.empty()) continue;
    const size_t Star = Entry.find('*');
    const std::string Name(Star == std::string_view::npos ? Entry : Entry.substr(0, Star));
    int32_t Bits = 0;
    // Bits that cannot be read count as none, so a damaged entry is shown and not hidden.
    if (Star != std::string_view::npos && !ParseInt(Entry.substr(Star + 1), Bits)) Bits = 0;
    // A negative number keeps its bit pattern: "*-1" sets every bit and so meets each non-zero
    // mask.
    const uint32_t B = static_cast<uint32_t>(Bits);
    if (Mask == 0 || B == 0 || ((Mask & B) != 0 && !Name.empty())) Tabs.push_back(Name);
  }
  return Tabs;
}

namespace {

// The chapter names of a store by case-folded key, gathered in one pass: a
// block-by-block lookup for each match would make a search over n
// chapters cost n squared.
class TChapterNames {
public:
  // The map points into the data of the store's blocks instead of copying it, so the store must
  // not change while this object is in use.
  explicit TChapterNames(const THelpStore& Store) {
    for (const THelpBlock& B : Store.Blocks()) {
      const std::string_view N = B.Name;
      // The name of K is the block K + "§"; the first of equal names wins,
      // as a lookup by name finds it.
      if (N.empty() || N.back() != HelpSect) continue;
      Names_.try_emplace(Folded(N.substr(0, N.size() - 1)), &B.Data);
    }
  }
  // The result is empty both for a chapter without a name block and for one whose name block is
  // empty; the callers treat the two alike.
  std::string_view Of(std::string_view Key) const {
    const auto It = Names_.find(Folded(Key));
    return It == Names_.end() ? std::string_view() : std::string_view(*It->second);
  }

private:
  static std::string Folded(std::string_view S) {
    std::string F(S);
    for (char& C : F) C = Lower(C);
    return F;
  }
  std::unordered_map<std::string, const std::string*> Names_;
};

} // namespace

// A leading "." searches the chapters as they are stored; without it the search texts are used. A
// block is a hit when each word occurs somewhere in it, in whatever order and also inside a longer
// word: "cat" finds "Concatenate". Hits are appended to Results in store order.
void SearchHelpWords(const THelpStore& Store, std::string_view Words, bool Authoring,
                     std::string& Results) {
  bool InTexts = false;
  if (!Words.empty() && Words[0] == '.') {
    InTexts = true;
    Words.remove_prefix(1);
  }
  std::vector<std::string_view> List;
  for (size_t I = 0; I < Words.size();) {
    while (I < Words.size() && IsBlank(Words[I])) ++I;
    const size_t S = I;
    while (I < Words.size() && !IsBlank(Words[I])) ++I;
    if (I > S) List.push_back(Words.substr(S, I - S));
  }
  // Without this an input of blanks, or of "." alone, would hit every block, as no word could
  // fail.
  if (List.empty()) return;
  const TChapterNames Names(Store);
  for (const THelpBlock& B : Store.Blocks()) {
    const std::string_view Name = B.Name;
    if (Name.empty() || Name.back() == HelpSect) continue;
    const bool IsSearch = Name.front() == HelpSect;
    // Keeps just one kind: blocks with "§" in front in a normal search, the others in a "."
    // search. A chapter is thus not listed once for its text and again for its search block.
    if (IsSearch == InTexts) continue;
    if (!IsSearch && IsHelpTableBlock(Name)) continue;
    bool All = true;
    for (const std::string_view W : List)
      if (FindNoCase(B.Data, W) == std::string_view::npos) {
        All = false;
        break;
      }
    if (!All) continue;
    const std::string_view Key = IsSearch ? Name.substr(1) : Name;
    // A hit without a chapter name is listed as "Unknown " plus its key when authoring, and left
    // out otherwise.
    const std::string_view Chapter = Names.Of(Key);
    if (!Chapter.empty())
      AddResultLine(Results, Chapter, Key);
    else if (Authoring)
      AddResultLine(Results, "Unknown " + std::string(Key), Key);
  }
}

// Table blocks are not tested for here; they drop out because only chapters with a non-empty name
// are listed.
void ListHelpChapters(const THelpStore& Store, std::string& List) {
  const TChapterNames Names(Store);
  for (const THelpBlock& B : Store.Blocks()) {
    const std::string_view Name = B.Name;
    if (Name.empty() || Name.front() == HelpSect || Name.back() == HelpSect) continue;
    const std::string_view Chapter = Names.Of(Name);
    if (!Chapter.empty()) AddResultLine(List, Chapter, Name);
  }
}

std::string HelpResultKey(std::string_view Line) {
  // Cuts at the last separator, since two stand between name and key. HelpResultName cuts at the
  // first. A line without one is returned whole by both.
  const size_t P = Line.rfind(HelpFieldSep);
  return std::string(P == std::string_view::npos ? Line : Line.substr(P + 1));
}

std::string HelpResultName(std::string_view Line) {
  const size_t P = Line.find(HelpFieldSep);
  return std::string(P == std::string_view::npos ? Line : Line.substr(0, P));
}

void RebuildSearchTexts(THelpStore& Store,
                        const std::function<std::string(const std::string&)>& ToPlain) {
  // The new chain is built aside and put in place at the end. While it is built, the blocks
  // already handled have been moved out of the store, so ToPlain must work from the text it is
  // given and not read the store.
  std::vector<THelpBlock> Out;
  Out.reserve(Store.Blocks().size() + Store.Blocks().size() / 4);
  for (THelpBlock& B : Store.Blocks()) {
    // Drops the old search texts, so those of deleted chapters vanish as well and a second run
    // adds no duplicates.
    if (B.Name.empty() || B.Name.front() == HelpSect) continue;
    if (B.Name.back() != HelpSect && !IsHelpTableBlock(B.Name))
      Out.push_back({HelpSearchKey(B.Name), ToPlain(B.Data)});
    // Must follow the ToPlain call, which still needs the data this move takes away. The search
    // text therefore stands right before its chapter.
    Out.push_back(std::move(B));
  }
  Store.Blocks() = std::move(Out);
}

// ---- picture markers ----

std::string ExpandPictureMarkers(std::string_view Rtf,
                                 const std::function<std::string(const std::string&)>& Picture) {
  std::string Out;
  // Each picture name is asked for once, however often its marker occurs; an empty answer is
  // remembered too.
  std::map<std::string, std::string> Loaded;
  size_t Pos = 0;
  while (Pos < Rtf.size()) {
    const size_t Open = Rtf.find("#.", Pos);
    if (Open == std::string_view::npos) break;
    const size_t Close = Rtf.find(".#", Open + 2);
    if (Close == std::string_view::npos) break;
    const std::string_view Name = Rtf.substr(Open + 2, Close - Open - 2);
    // A marker is "#.", a name of 1 to 128 letters, digits, "_" or "-", and ".#". This keeps
    // ordinary text that happens to hold both signs from being taken for one.
    const bool Plain =
        !Name.empty() && Name.size() <= 128 && std::all_of(Name.begin(), Name.end(), [](char C) {
          return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') ||
                 C == '_' || C == '-';
        });
    if (!Plain) {
      // Not a marker: keep "#." and look again behind it.
      Out.append(Rtf.substr(Pos, Open + 2 - Pos));
      // Only the opening sign is skipped, because a real marker may start inside the rejected
      // stretch. In "#.a b#.X.#" the first try reads "a b#.X" and fails, and the second finds X.
      Pos = Open + 2;
      continue;
    }
    Out.append(Rtf.substr(Pos, Open - Pos));
    const std::string Key(Name);
    auto It = Loaded.find(Key);
    // With no Picture function, or an empty answer, the marker disappears from the text.
    if (It == Loaded.end()) It = Loaded.emplace(Key, Picture ? Picture(Key) : std::string()).first;
    Out += It->second;
    Pos = Close + 2;
  }
  Out.append(Rtf.substr(std::min(Pos, Rtf.size())));
  return Out;
}

std::string DibToRtfPicture(std::string_view Dib, int32_t DotsPerInch) {
  if (Dib.size() < 40 || DotsPerInch <= 0) return {};
  const auto* P = reinterpret_cast<const unsigned char*>(Dib.data());
  if (GetU32(P) < 40) return {};
  // Widened to 64 bits before the sign is turned, as the lowest 32-bit value has no positive
  // counterpart there.
  int64_t W = static_cast<int32_t>(GetU32(P + 4));
  int64_t H = static_cast<int32_t>(GetU32(P + 8));
  if (W < 0) W = -W;
  // A bitmap stored from the top row down has a negative height; the goal size needs the plain
  // amount.
  if (H < 0) H = -H;
  // The bound also keeps the sizes below within an int: 65536 * 1440 is 94371840 even at one dot
  // per inch.
  if (W > 0x10000 || H > 0x10000) return {};
  char Head[96];
  // The goal sizes are in twips, 1440 to the inch: 96 pixels at 96 dots per inch give 1440. With
  // at most eight digits each, the head takes about 50 characters of the buffer.
  std::snprintf(Head, sizeof Head, "{\\pict\\dibitmap\\picwgoal%d\\pichgoal%d ",
                static_cast<int>(W * 1440 / DotsPerInch), static_cast<int>(H * 1440 / DotsPerInch));
  static const char Hex[] = "0123456789ABCDEF";
  std::string Out(Head);
  Out.reserve(Out.size() + Dib.size() * 2 + 3);
  // The unsigned type matters: with a signed one, bytes from 0x80 up would shift to a negative
  // index into Hex.
  for (const unsigned char C : Dib) {
    Out += Hex[C >> 4];
    Out += Hex[C & 15];
  }
  Out += " } ";
  return Out;
}

std::string BitmapFileToRtfPicture(std::string_view BmpFile, int32_t DotsPerInch) {
  // A bitmap file is a 14-byte file header, which starts with "BM", followed by the bitmap data
  // that DibToRtfPicture reads. The shortest accepted file has room for that header and a 40-byte
  // info header.
  if (BmpFile.size() < 14 + 40 || BmpFile[0] != 'B' || BmpFile[1] != 'M') return {};
  return DibToRtfPicture(BmpFile.substr(14), DotsPerInch);
}

// The opening and closing words are the phrases CollapsePressTheSentence looks for, and the names
// between "#." and ".#" are what ExpandPictureMarkers replaces. A change of wording has to be made
// in both places.
const char* const HelpPressTheMarkers =
    "- Press the #.HLPIMG_BTNEXT.# or  #.HLPIMG_BTNEXP.# button to set detailed properties.";

// Turns the sentence with its expanded pictures back into the marker form. A sentence that already
// has markers holds no picture and is left alone, so a second run changes nothing.
std::string CollapsePressTheSentence(std::string_view Rtf) {
  static constexpr std::string_view Start = "- Press the", End = "to set detailed properties.";
  std::string Out;
  // Pos is the start of the text not yet copied, From the place where the search goes on. They
  // part when a stretch is rejected.
  size_t Pos = 0, From = 0;
  for (;;) {
    const size_t S = FindNoCase(Rtf, Start, From);
    if (S == std::string_view::npos) break;
    const size_t E = FindNoCase(Rtf, End, S + Start.size());
    // If no closing phrase follows this start, none can follow a later one, so the search is over.
    if (E == std::string_view::npos) break;
    const std::string_view Span = Rtf.substr(S, E + End.size() - S);
    // The expanded sentence holds its pictures and stays in one paragraph,
    // with no other sentence start inside.
    const bool Ours = FindNoCase(Span, "\\pict") != std::string_view::npos &&
                      FindNoCase(Span, "\\par") == std::string_view::npos &&
                      FindNoCase(Span, Start, Start.size()) == std::string_view::npos;
    if (!Ours) {
      // Pos stays behind, so the rejected text is still copied later. Going on one character
      // further lets a second sentence start inside this stretch be tried by itself.
      From = S + 1;
      continue;
    }
    Out.append(Rtf.substr(Pos, S - Pos));
    Out += HelpPressTheMarkers;
    Pos = From = E + End.size();
  }
  Out.append(Rtf.substr(Pos));
  return Out;
}

// ---- links ----

bool IsHelpLinkBreak(char C) {
  // The zero test is needed because strchr also finds the zero that ends its list.
  return std::strchr("().@/\\[]^&$\"'", C) != nullptr && C != '\0';
}

namespace {
bool IsWordChar(char C) {
  return C != ' ' && C != '\t' && C != '\r' && C != '\n' && C != HelpSect && !IsHelpLinkBreak(C);
}
} // namespace

// A link is a run of words joined by " § " and closed by " §" with the key right behind it; the
// result is the span of the key. In "open § file §key", a position on "open" or "file" gives
// position 13 and length 3. Text that breaks the pattern returns the result as it was set up.
THelpLinkSpan ScanHelpLink(std::string_view Text, int32_t Position) {
  THelpLinkSpan R;
  if (Position < 0 || static_cast<size_t>(Position) >= Text.size()) return R;
  enum { InWord, AfterBlank, AfterSect, AfterJoint } State;
  size_t I = static_cast<size_t>(Position);
  const char First = Text[I];
  // The position may fall on a word, a blank or the "§" itself, so the state is chosen from that
  // character and the scan goes on from the middle of the link.
  if (IsWordChar(First))
    State = InWord;
  else if (First == ' ')
    State = AfterBlank;
  else if (First == HelpSect)
    State = AfterSect;
  else
    return R;
  for (++I; I < Text.size(); ++I) {
    const char C = Text[I];
    // A link has to stay on one line and hold no tab.
    if (C == '\t' || C == '\r' || C == '\n') return R;
    switch (State) {
    case InWord:
      if (C == ' ')
        State = AfterBlank;
      else if (!IsWordChar(C))
        return R;
      break;
    case AfterBlank:
      if (C != HelpSect) return R; // two blanks, or a word without a joint
      State = AfterSect;
      break;
    case AfterSect:
      if (C == ' ') {
        State = AfterJoint;
      } else if (IsWordChar(C)) {
        // The key runs to the next character that cannot be part of a word, or to the end of the
        // text.
        size_t E = I;
        while (E < Text.size() && IsWordChar(Text[E])) ++E;
        R.Position = static_cast<int32_t>(I);
        R.Length = static_cast<int32_t>(E - I);
        return R;
      } else {
        return R;
      }
      break;
    case AfterJoint:
      if (!IsWordChar(C)) return R;
      State = InWord;
      break;
    }
  }
  return R;
}

// The kinds are tried in a fixed order: a leading positive number makes it a road list, then come
// "back" and "next" in either case, then a leading "*", and the rest is a chapter key. A "0" or a
// negative number is no road and ends up as a chapter key.
THelpLinkTarget ParseHelpLinkTarget(std::string_view Target) {
  THelpLinkTarget T;
  if (Target.empty()) return T;
  const size_t Semi = Target.find(';');
  const std::string_view First = Target.substr(0, Semi);
  const std::string_view NumberPart = First.substr(0, First.find('*'));
  int32_t Number = 0;
  if (ParseInt(NumberPart, Number) && Number > 0) {
    T.What = THelpLinkTarget::Road;
    size_t Start = 0;
    while (Start <= Target.size()) {
      size_t End = Target.find(';', Start);
      if (End == std::string_view::npos) End = Target.size();
      const std::string_view Entry = Target.substr(Start, End - Start);
      Start = End + 1;
      const size_t Star = Entry.find('*');
      int32_t Id = 0;
      // Only the first entry decides that this is a road list; a later one without a positive
      // number is skipped and the rest is still read.
      if (!ParseInt(Entry.substr(0, Star), Id) || Id <= 0) continue;
      std::string Group;
      if (Star != std::string_view::npos) {
        const std::string_view G = Entry.substr(Star + 1);
        for (size_t I = 0; I < G.size(); ++I) {
          // Two underscores stand for a blank and a single one stays: "12*My__Group;7" gives road
          // 12 with group "My Group" and road 7 with none.
          if (G[I] == '_' && I + 1 < G.size() && G[I + 1] == '_') {
            Group += ' ';
            ++I;
          } else {
            Group += G[I];
          }
        }
      }
      T.Roads.emplace_back(Id, std::move(Group));
    }
    return T;
  }
  if (HelpSameText(Target, "back")) {
    T.What = THelpLinkTarget::Back;
  } else if (HelpSameText(Target, "next")) {
    T.What = THelpLinkTarget::Next;
  } else if (Target[0] == '*') {
    const std::string_view Rest = Target.substr(1);
    int32_t N = 0;
    // "*3" and "*-2" are steps. A step of zero would go nowhere, so "*0" is read as the topic "0".
    if (ParseInt(Rest, N) && N != 0) {
      T.What = THelpLinkTarget::TreeStep;
      T.Step = N;
    } else {
      T.What = THelpLinkTarget::TreeTopic;
      const size_t Star = Rest.find('*');
      // "*Setup" names a topic alone, while "*Main*Setup" gives tab "Main" and topic "Setup".
      if (Star == std::string_view::npos) {
        T.Topic.assign(Rest);
      } else {
        T.Tab.assign(Rest.substr(0, Star));
        T.Topic.assign(Rest.substr(Star + 1));
      }
    }
  } else {
    T.What = THelpLinkTarget::Chapter;
    T.Key.assign(Target);
  }
  return T;
}

// ---- history ----

std::string HelpHistoryEntry(std::string_view Key) {
  // A number is a page and goes behind the separator, other keys go before it.
  // SplitHelpHistoryEntry can then tell them apart by position: "12" comes back as an empty name
  // with 12, "Intro" as that name with 0.
  int32_t N = 0;
  if (ParseInt(Key, N)) return HelpNavSep + std::string(Key);
  return std::string(Key) + HelpNavSep;
}

void SplitHelpHistoryEntry(std::string_view Entry, std::string& Name, int32_t& Number) {
  const size_t P = Entry.find(HelpNavSep);
  Name.assign(Entry.substr(0, P));
  Number = 0;
  if (P != std::string_view::npos && !ParseInt(Entry.substr(P + 1), Number)) Number = 0;
}

// Has to run after each change of Entries or Index. For an empty history with Index at -1 both
// flags come out false.
void THelpHistory::UpdateFlags() {
  const int32_t Count = static_cast<int32_t>(Entries.size());
  CanBack = Index > 0;
  CanForward = Index < Count - 1;
}

// An empty key or the entry already shown returns false and changes nothing, so reloading a page
// keeps the way forward.
bool THelpHistory::Push(std::string_view Key) {
  if (Key.empty()) return false;
  const std::string Entry = HelpHistoryEntry(Key);
  if (Index >= 0 && Index < static_cast<int32_t>(Entries.size())) {
    std::string NewName, CurName;
    int32_t NewNum = 0, CurNum = 0;
    SplitHelpHistoryEntry(Entry, NewName, NewNum);
    SplitHelpHistoryEntry(Entries[static_cast<size_t>(Index)], CurName, CurNum);
    // A page entry has no name: it then compares by its page.
    if (NewName.empty() ? (CurName.empty() && NewNum == CurNum) : NewName == CurName) return false;
    // A new entry cuts off the way forward: with A, B, C and Index on A, pushing D leaves A, D.
    Entries.resize(static_cast<size_t>(Index) + 1);
  } else {
    // Index points at no entry, so there is no place to go on from and the history starts afresh.
    Entries.clear();
  }
  Entries.push_back(Entry);
  Index = static_cast<int32_t>(Entries.size()) - 1;
  UpdateFlags();
  return true;
}

bool THelpHistory::CanMove(int32_t Delta) const {
  // Added in 64 bits, so a very large Delta cannot wrap into the valid range.
  const int64_t I = static_cast<int64_t>(Index) + Delta;
  return I >= 0 && I < static_cast<int64_t>(Entries.size());
}

// A step beyond either end stops at the end: from index 1 of 3 entries, Move(5) goes to 2. Ask
// CanMove first where that is unwanted. The entry comes back in its stored form, to be taken apart
// by SplitHelpHistoryEntry.
std::string THelpHistory::Move(int32_t Delta) {
  if (Entries.empty()) {
    Index = -1;
    UpdateFlags();
    return {};
  }
  int64_t I = static_cast<int64_t>(Index) + Delta;
  I = std::clamp<int64_t>(I, 0, static_cast<int64_t>(Entries.size()) - 1);
  Index = static_cast<int32_t>(I);
  UpdateFlags();
  return Entries[static_cast<size_t>(Index)];
}

std::string THelpHistory::Text() const {
  std::string Out;
  for (size_t I = 0; I < Entries.size(); ++I) {
    if (I) Out += HelpFieldSep;
    Out += Entries[I];
  }
  return Out;
}

std::string THelpHistory::ViewText() const {
  // The first line is the zero-based index, then one line for each entry. A page 12 reads " - 12"
  // and a chapter "Intro - ", as the separator is in both.
  std::string Out = std::to_string(Index) + "\r\n";
  for (const char C : Text()) {
    if (C == HelpFieldSep)
      Out += "\r\n";
    else if (C == HelpNavSep)
      Out += " - ";
    else
      Out += C;
  }
  return Out;
}

bool HelpRoadsHold(std::string_view Roads, int32_t NavigationId) {
  size_t Start = 0;
  while (Start <= Roads.size()) {
    size_t End = Roads.find(';', Start);
    if (End == std::string_view::npos) End = Roads.size();
    int32_t Id = 0;
    // Whole numbers are compared, so "12;112" does not hold 2. An entry that is more than a
    // number, such as "12*Group", does not match.
    if (ParseInt(Roads.substr(Start, End - Start), Id) && Id == NavigationId) return true;
    Start = End + 1;
  }
  return false;
}
