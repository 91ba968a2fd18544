#pragma once
// A project text (PrjIniSyntax) held as sections and key lines with an
// index, for the bulk routines that read and write many keys of one text:
// the language copies, the key renames and the inheritance of visual
// properties. Editing the one string shifts everything behind each change
// and finds each key by a walk from the top, so thousands of changes to a
// text of several megabytes would take quadratic time; here a read or a
// write costs about the same whatever the size of the text.
//
// Writes give the text byte for byte as WriteIniKey / WriteIniKeyEncoded
// would on the string. The rare layouts that a line-level edit cannot
// reproduce (a text without any content, names holding "=", "]" or line
// breaks, values whose lines would become keys of their own) are written
// through the string routines instead, and the text is indexed again.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/strings.h"

class TInfoTextDoc {
public:
  explicit TInfoTextDoc(const Str& Text);

  // The text as it stands now.
  Str Text() const;
  // Something was written since the text was read.
  bool Modified() const { return Modified_; }

  // ReadIniKey: continuation lines joined with their line breaks.
  Str Read(const Str& Section, const Str& Key) const;
  // ReadIniKeyRaw: the value verbatim, continuation lines included.
  Str ReadRaw(const Str& Section, const Str& Key) const;
  // The same for Key^Language (the plain key when Language is empty).
  Str ReadLang(const Str& Section, const Str& Key, const Str& Language) const;
  Str ReadLangRaw(const Str& Section, const Str& Key, const Str& Language) const;

  // WriteIniKey (Encoded: WriteIniKeyEncoded); an empty value removes the
  // key.
  void Write(const Str& Section, const Str& Key, const Str& Value, bool Encoded = false);
  void WriteLang(const Str& Section, const Str& Key, const Str& Value, const Str& Language,
                 bool Encoded = false);

  // One key line of the text.
  struct TKeyRef {
    Str Section; // the name of its section as its header writes it
    Str Key;     // as the line writes it
  };
  // Every key line in text order, unsectioned keys with an empty section
  // (what ForEachIniEntry reports for keys).
  void ListKeys(std::vector<TKeyRef>& Keys) const;
  // The key lines of the first section of that name (empty: the
  // unsectioned keys), in text order.
  void ListSectionKeys(const Str& Section, std::vector<Str>& Keys) const;
  // Whether a section of that name exists.
  bool HasSection(const Str& Section) const;
  bool HasSection(std::string_view Section) const { return FindSection(Section) >= 0; }
  bool HasSection(const char* Section) const { return HasSection(std::string_view(Section)); }

private:
  enum : uint8_t { nkBlank, nkContent, nkKey, nkHeader };
  // A node's text is a range of the text it was read from, or of the
  // arena where written lines go: reading a text allocates nothing per
  // line.
  struct TNode {
    uint32_t Off = 0, Len = 0;
    int32_t Prev = -1, Next = -1;
    int32_t Section = 0;
    int32_t KeyPos = 0;   // key lines: where the name begins
    int32_t ValuePos = 0; // key lines: where the value begins
    int32_t NextInBucket = -1;
    uint32_t Hash = 0;
    uint8_t Kind = nkBlank;
    bool InArena = false;
    bool Indexed = false;
  };
  struct TSection {
    std::string Name;
    bool Findable = false;
    int32_t Header = -1;           // node, -1 for the unsectioned part
    int32_t First = -1, Last = -1; // nodes of the section, header included
    int32_t LastContent = -1;      // last non-blank node, the header included
  };

  static bool OddName(const Str& Section, const Str& Key);
  void Parse(const Str& Text);
  std::string_view NodeText(int32_t Node) const;
  std::string_view KeyName(int32_t Node) const;
  static uint32_t HashKey(int32_t Sec, std::string_view Key);
  int32_t FindSection(const Str& Section) const { return FindSection(Section.View()); }
  int32_t FindSection(std::string_view Section) const;
  int32_t FindKey(int32_t Sec, const Str& Key) const;
  Str ValueOf(int32_t Node, bool Raw) const;
  int32_t NewNode(uint32_t Off, uint32_t Len, bool InArena, uint8_t Kind, int32_t Sec);
  void SetArenaText(int32_t Node, uint32_t Off, uint32_t Len);
  void LinkAfter(int32_t Node, int32_t After);
  void LinkBefore(int32_t Node, int32_t Before);
  void Unlink(int32_t Node);
  void IndexKey(int32_t Node);
  void UnindexKey(int32_t Node);
  void Rehash(size_t Buckets);
  void RemoveKeyNode(int32_t Node);
  void FindLastContent(int32_t Sec);
  bool WriteFast(const Str& Section, const Str& Key, const Str& Value, bool Encoded);

  Str Base_;          // the text read (kept alive: nodes point into it)
  std::string Arena_; // lines written since
  std::vector<TNode> Nodes_;
  std::vector<TSection> Sections_; // [0] the unsectioned part
  std::unordered_map<std::string, int32_t> SectionIndex_;
  std::vector<int32_t> Buckets_; // key index: chains through NextInBucket
  size_t IndexedKeys_ = 0;
  int32_t Head_ = -1, Tail_ = -1;
  bool Modified_ = false;
};
