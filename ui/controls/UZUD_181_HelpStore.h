// The builder's help chapters: the store of named blocks that holds them
// (chapter text, name, title, fields, search text; tab lists and trees),
// the word search, the chapter list, picture markers, the link scanner
// inside chapter texts, link targets and the help history. Portable: the
// windows that show chapters are built on top of it.
//
// Stores come from files beside the program, ".bak" copies and project
// files: every length is checked before it is followed, counts and sizes
// are bounded, and a chain that does not end exactly at its terminator
// refuses the whole store.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The byte that joins a chapter key to its suffixes ("§").
constexpr char HelpSect = '\xA7';
// Field and history separators.
constexpr char HelpFieldSep = '\x02';
constexpr char HelpNavSep = '\x0F';

struct THelpStoreLimits {
  int64_t MaxSize = 64 << 20;   // bytes of one store
  int32_t MaxBlocks = 200000;   // blocks of one store
  int32_t MaxNameLength = 4096; // bytes of one block name
};

enum class THelpStoreResult : uint8_t {
  Ok,
  TooLarge,     // more bytes than the limit
  TooMany,      // more blocks than the limit
  BadLength,    // a name or data length runs past the end, or a name is too long
  NoTerminator, // the chain ends without its zero word
  Trailing,     // bytes behind the zero word
};
const char* HelpStoreMessage(THelpStoreResult Result);

struct THelpBlock {
  std::string Name;
  std::string Data;
};

class THelpStore {
public:
  // Reads a whole store; an empty buffer is an empty store. On any fault
  // the store is left unchanged and the fault is returned.
  THelpStoreResult Load(std::string_view Bytes, const THelpStoreLimits& Limits = {});
  // The store's bytes: the blocks in order, then the zero word (an empty
  // store writes nothing but the zero word).
  std::string Save() const;
  // How many bytes Save gives.
  int64_t SavedSize() const;

  // The data of a block (names compare case-blind); empty when absent.
  std::string Read(std::string_view Name) const;
  bool Has(std::string_view Name) const { return Find(Name) >= 0; }
  // Replaces the block's data or adds the block at the end.
  void Write(std::string_view Name, std::string_view Data);
  bool Delete(std::string_view Name);
  void Clear() { Blocks_.clear(); }
  bool Empty() const { return Blocks_.empty(); }

  const std::vector<THelpBlock>& Blocks() const { return Blocks_; }
  std::vector<THelpBlock>& Blocks() { return Blocks_; }

  // Where the store is saved; empty for the project's help.
  std::string FileName;

private:
  int32_t Find(std::string_view Name) const;
  std::vector<THelpBlock> Blocks_;
};

bool HelpSameText(std::string_view A, std::string_view B);

// ---- chapter fields ----
enum THelpField : int { hfImage = 0, hfRoads, hfAlternative, hfNext, hfPrevious };
using THelpFields = std::array<std::string, 5>;
THelpFields SplitHelpFields(std::string_view Text);
std::string JoinHelpFields(const THelpFields& Fields);

inline std::string HelpNameKey(std::string_view K) {
  return std::string(K) + HelpSect;
}
inline std::string HelpTitleKey(std::string_view K) {
  return std::string(K) + HelpSect + HelpSect;
}
inline std::string HelpFieldsKey(std::string_view K) {
  return std::string(K) + HelpSect + HelpSect + HelpSect;
}
inline std::string HelpSearchKey(std::string_view K) {
  return HelpSect + std::string(K);
}
inline std::string HelpTreeKey(std::string_view Tab) {
  return "#HELPTREE_" + std::string(Tab);
}
constexpr const char* HelpTabsKey = "#HELPTABS";

// ---- tabs ----
// The tab names of "#HELPTABS" shown for Mask (0: every tab).
std::vector<std::string> ParseHelpTabs(std::string_view TabList, uint32_t Mask);
// The name part of a tab entry (before "*").
std::string HelpTabName(std::string_view Entry);

// ---- search and chapter list ----
// Result lines: name, 0x02, empty field, 0x02, key; joined by CR LF and
// appended to Results. Letter case is ignored. Unnamed chapters are listed
// only when Authoring is on, as "Unknown " + key.
void SearchHelpWords(const THelpStore& Store, std::string_view Words, bool Authoring,
                     std::string& Results);
void ListHelpChapters(const THelpStore& Store, std::string& List);
// The key of a result line (the text after the last 0x02).
std::string HelpResultKey(std::string_view Line);
std::string HelpResultName(std::string_view Line);
// Drops the search texts and puts the plain text of every chapter in
// front of it; ToPlain turns RTF into plain text.
void RebuildSearchTexts(THelpStore& Store,
                        const std::function<std::string(const std::string&)>& ToPlain);

// ---- picture markers ----
// Replaces every "#." Name ".#" by Picture(Name) (empty when the picture
// is missing). Each marker is passed once; "#." without ".#" stays.
std::string ExpandPictureMarkers(std::string_view Rtf,
                                 const std::function<std::string(const std::string&)>& Picture);
// The RTF picture of a bitmap file image: header, the DIB in upper-case
// hex, " } ". Empty when the bytes are no bitmap file.
std::string BitmapFileToRtfPicture(std::string_view BmpFile, int32_t DotsPerInch);
// The same for a DIB (a bitmap resource: no file header).
std::string DibToRtfPicture(std::string_view Dib, int32_t DotsPerInch);

// Turns the expanded "- Press the ... to set detailed properties." back
// into its markers; text between an unrelated "- Press the" and a later
// end stays as it is.
std::string CollapsePressTheSentence(std::string_view Rtf);
extern const char* const HelpPressTheMarkers;

// ---- links ----
struct THelpLinkSpan {
  int32_t Position = -1;
  int32_t Length = 0;
  bool Found() const { return Position >= 0; }
};
// The target of the link that runs through Position of Text (plain text
// of a chapter), or not found.
THelpLinkSpan ScanHelpLink(std::string_view Text, int32_t Position);
bool IsHelpLinkBreak(char C);

// A link target, split for following.
struct THelpLinkTarget {
  enum Kind { None, Back, Next, TreeStep, TreeTopic, Chapter, Road } What = None;
  int32_t Step = 0;       // TreeStep
  std::string Tab, Topic; // TreeTopic (Tab may be empty)
  std::string Key;        // Chapter
  // Road: navigation ids with their group names ("" when none; "__" = blank)
  std::vector<std::pair<int32_t, std::string>> Roads;
};
THelpLinkTarget ParseHelpLinkTarget(std::string_view Target);

// ---- history ----
struct THelpHistory {
  std::vector<std::string> Entries; // key + 0x0F, or 0x0F + navigation id
  int32_t Index = -1;
  bool CanBack = false, CanForward = false;
  int32_t PageJumps = 0, RoadJumps = 0;
  // Raised while a grid swaps its table: a memo that follows this history
  // then takes the topic its cell gives it, else the current entry's.
  int32_t LockCount = 0;

  // Records Key after the current entry (dropping any entries after it);
  // nothing when its name part equals the current one's. True when added.
  bool Push(std::string_view Key);
  // Moves the index by Delta, clamped; the entry reached (empty when none).
  std::string Move(int32_t Delta);
  bool CanMove(int32_t Delta) const;
  std::string Text() const;     // entries joined by 0x02
  std::string ViewText() const; // index, line break, entries on lines, 0x0F as " - "
  void UpdateFlags();
};
std::string HelpHistoryEntry(std::string_view Key);
void SplitHelpHistoryEntry(std::string_view Entry, std::string& Name, int32_t& Number);
// Whether the ";"-separated road list names the navigation id.
bool HelpRoadsHold(std::string_view Roads, int32_t NavigationId);
