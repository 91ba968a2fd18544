// Path syntax: parsing, combining, cutting, comparing and cleaning paths as
// text, quoting, attribute letters. No file-system access here.
#include "sys/FilesUt.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using sv = std::string_view;

// With PathKeyTable '/' is an ordinary character and only the backslash separates.
bool IsSep(char c, uint32_t opts) noexcept {
  return c == '\\' || (!(opts & PathKeyTable) && c == '/');
}

bool IsLetter(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Characters no name may hold in the normal table.
bool IsInvalidNameChar(unsigned char c) noexcept {
  // Codes 26 to 31 pass, because DecodeNameChars turns them into characters a name may not hold.
  // '*' and '?' pass too, so a path ending in a mask can be parsed.
  return c < 26 || c == '<' || c == '>' || c == '|' || c == '"' || c == ':';
}

// Letters folded to lower case (A to Z only) and the separators made equal
// and lower than every other character, so that a byte compare orders paths
// element by element.
unsigned char FoldChar(char c, uint32_t opts) noexcept {
  // With separators at 1, 'a\z' sorts before 'a b', although a backslash is a higher byte than a
  // blank.
  if (IsSep(c, opts)) return 1;
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<unsigned char>(u + 32);
  if (u == 1) return 2; // keep the separator's code to itself
  return u;
}

bool SameFolded(sv a, sv b, uint32_t opts) noexcept {
  // Folding replaces byte by byte and never changes the length, so different lengths cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldChar(a[i], opts) != FoldChar(b[i], opts)) return false;
  return true;
}

// The view points into s and must not be used once s has been changed or destroyed.
sv View(const Str& s) noexcept {
  return s.View();
}
Str MakeStr(sv s) {
  return Str(s.data(), static_cast<int32_t>(s.size()));
}

// Length of the root at the start of p: 'C:' 2, '\\server\share' its
// length, 0 otherwise (also for a path that starts with one separator).
size_t RootLength(sv p, uint32_t opts) noexcept {
  if (opts & PathKeyTable) return 0;
  // A drive counts whatever follows it: 'C:x' also has root length 2, and Parse then leaves Rooted
  // false.
  if (p.size() >= 2 && IsLetter(p[0]) && p[1] == ':') return 2;
  // The shortest network root, '\\a\b', has 5 characters. In '\\srv\sh\x' the server ends at 5 and
  // the share runs from 6 to 8, so the result is 8.
  if (p.size() >= 5 && IsSep(p[0], opts) && IsSep(p[1], opts) && !IsSep(p[2], opts)) {
    size_t i = 2;
    while (i < p.size() && !IsSep(p[i], opts)) ++i;
    if (i >= p.size()) return 0; // a server without a share
    size_t share = ++i;
    while (i < p.size() && !IsSep(p[i], opts)) ++i;
    // An empty share, as in '\\srv\\x', makes no root. Parse then sees a path that starts with a
    // separator and has an empty element, which is invalid.
    if (i == share) return 0;
    return i;
  }
  return 0;
}

// A path taken apart: [0, RootLen) the root, [0, BodyStart) the root with
// its separator, then the elements.
struct Parsed {
  // Valid concerns the checks only; Parse fills the other fields for an invalid path as well.
  bool Valid = false;
  size_t RootLen = 0;
  bool Rooted = false;    // a separator follows the root, or the path starts with one
  bool DriveRoot = false; // the root is a drive
  size_t BodyStart = 0;
  bool TrailingSep = false;
  // The offsets refer to the parsed text, so a Parsed is useful only together with that same text.
  std::vector<std::pair<size_t, size_t>> Elems; // start, length
};

bool IsDots(sv e) noexcept {
  return e == "." || e == "..";
}

bool ValidName(sv e, uint32_t opts) noexcept {
  if (opts & PathKeyTable) return true;
  for (char c : e)
    if (IsInvalidNameChar(static_cast<unsigned char>(c))) return false;
  return true;
}

// For 'C:\a\b\' this gives RootLen 2, Rooted, BodyStart 3, the elements (3,1) and (5,1), and
// TrailingSep.
Parsed Parse(sv p, uint32_t opts) {
  Parsed r;
  size_t n = p.size();
  r.RootLen = RootLength(p, opts);
  // A network root has at least 5 characters, so length 2 can only be a drive.
  r.DriveRoot = r.RootLen == 2;
  size_t i = r.RootLen;
  if (r.RootLen > 0) {
    if (i < n && IsSep(p[i], opts)) {
      r.Rooted = true;
      ++i;
    }
  } else if (!(opts & PathKeyTable) && n > 0 && IsSep(p[0], opts)) {
    r.Rooted = true;
    i = 1;
  }
  r.BodyStart = i;
  // A separator at the end sets TrailingSep and adds no empty element, whereas a doubled one
  // inside the path does add one, which the checks below reject.
  while (i < n) {
    size_t s = i;
    while (i < n && !IsSep(p[i], opts)) ++i;
    r.Elems.push_back({s, i - s});
    if (i < n) {
      ++i; // the separator
      if (i == n) r.TrailingSep = true;
    }
  }
  r.Valid = true;
  if (opts & PathNoValidate) return r;
  if (n > 0 && p[0] == ' ') r.Valid = false;
  if (r.RootLen > 2) { // the server and share of a network root are names too
    sv root = p.substr(2, r.RootLen - 2);
    size_t k = 0;
    while (k < root.size() && !IsSep(root[k], opts)) ++k;
    // RootLength has already made sure that a separator follows the server, so k + 1 lies within
    // root.
    sv server = root.substr(0, k), share = root.substr(k + 1);
    if (IsDots(server) || IsDots(share) || !ValidName(server, opts) || !ValidName(share, opts))
      r.Valid = false;
  }
  for (size_t k = 0; k < r.Elems.size(); ++k) {
    sv e = p.substr(r.Elems[k].first, r.Elems[k].second);
    // Dots are accepted as the last element only: 'a\..' is valid, '..\a' is not.
    if (e.empty() || (IsDots(e) && k + 1 < r.Elems.size()) || !ValidName(e, opts)) {
      r.Valid = false;
      break;
    }
  }
  return r;
}

// Resolves a level of ParsePathLevels: PathWhole, 0..Count, or negative
// from the end; -1 when it does not exist.
int32_t ResolveLevel(int32_t level, int32_t count) noexcept {
  // PathWhole is tested before sign and range, so it is not taken for an ordinary level. With a
  // count of 3, level -1 gives 2, -3 gives 0 and -4 does not exist.
  if (level == PathWhole) return count;
  if (level < 0) {
    int64_t l = int64_t(count) + level;
    return l < 0 ? -1 : static_cast<int32_t>(l);
  }
  return level > count ? -1 : level;
}

// The text of root and the elements 1..level: a separator behind the last
// one unless it is the whole path written without one.
sv HeadText(sv p, const Parsed& r, int32_t level) noexcept {
  // Level 0 is the root with its separator, so 'C:\a\b' gives 'C:\' at level 0 and 'C:\a\' at
  // level 1.
  if (level <= 0) return p.substr(0, r.BodyStart);
  size_t count = r.Elems.size();
  if (static_cast<size_t>(level) >= count) return p;
  auto [s, len] = r.Elems[static_cast<size_t>(level) - 1];
  // Another element follows here, so there is a separator for the + 1 to include.
  return p.substr(0, s + len + 1);
}

// Options 2, 4, 8 and 0x10 on a result text whose root prefix is
// [0, prefix) (prefix 0 for a relative result).
Str ApplyEndOptions(sv head, size_t prefix, bool hasRoot, bool rooted, uint32_t opts) {
  Str out = MakeStr(head);
  // The separator of a root stays: 'C:\' is the root folder, while 'C:' would mean the current
  // folder on that drive.
  if ((opts & PathNoTrailingSep) && !head.empty() && IsSep(head.back(), opts) &&
      !(rooted && head.size() <= prefix))
    out = MakeStr(head.substr(0, head.size() - 1));
  else if ((opts & PathTrailingSep) && !head.empty() && !IsSep(head.back(), opts))
    out += '\\';
  // These two options act only on a path without drive or share, because there a separator in
  // front is part of the root.
  if ((opts & PathNoLeadingSep) && !hasRoot && rooted && !out.Empty()) {
    sv o = View(out);
    out = MakeStr(o.substr(1));
  } else if ((opts & PathLeadingSep) && !hasRoot && !rooted && !out.Empty()) {
    out = "\\" + out;
  }
  return out;
}

// A bare drive 'C:' taken as its root folder (option 0x100): the text with
// a separator, parsed again.
Str BareDriveAsRoot(const Str& path, uint32_t opts) {
  sv p = View(path);
  if ((opts & PathDriveIsRoot) && !(opts & PathKeyTable) && p.size() == 2 && IsLetter(p[0]) &&
      p[1] == ':')
    return path + "\\";
  return path;
}

} // namespace

// NormalizePath, GetPathHead and GetPathRoot are thin calls of this method. Rec is emptied first,
// so an empty or invalid path leaves Count 0, Level -1 and empty texts; a level out of range still
// fills Count and Root.
void ParsePathLevels(const Str& Path, int32_t Level, uint32_t Options, TUpperFolderRec& Rec) {
  Rec.Count = 0;
  Rec.Level = -1;
  Rec.Head = Str();
  Rec.Root = Str();
  if (Path.Empty()) return;
  Str text = BareDriveAsRoot(Path, Options);
  sv p = View(text);
  Parsed r = Parse(p, Options);
  if (!r.Valid) return;
  Rec.Count = static_cast<int32_t>(r.Elems.size());
  Rec.Root = MakeStr(p.substr(0, r.RootLen));
  // With this option Root is given as a folder, so 'C:x' yields 'C:\' although the path has no
  // separator there. A network root gets its separator in the same way.
  if ((Options & PathDriveIsRoot) && r.RootLen > 0)
    Rec.Root = r.Rooted ? MakeStr(p.substr(0, r.BodyStart)) : Rec.Root + "\\";
  int32_t level = ResolveLevel(Level, Rec.Count);
  Rec.Level = level;
  if (level < 0) return;
  // The last chosen element is dropped, so for 'C:\a\b.txt' taken whole, level 2 becomes 1 and
  // Head is 'C:\a\'.
  if ((Options & PathFolderOnly) && level > 0) --level;
  bool whole = level == Rec.Count && !(Options & PathFolderOnly);
  sv head = whole ? p : HeadText(p, r, level);
  Rec.Head = ApplyEndOptions(head, r.BodyStart, r.RootLen > 0, r.Rooted, Options);
}

void NormalizePath(const Str& Path, uint32_t Options, Str& Result) {
  TUpperFolderRec rec;
  ParsePathLevels(Path, PathWhole, Options, rec);
  Result = rec.Head;
}

void GetPathHead(const Str& Path, int32_t Count, uint32_t Options, Str& Result) {
  TUpperFolderRec rec;
  ParsePathLevels(Path, Count, Options, rec);
  Result = rec.Head;
}

// Levels here are indexes of single elements counted from 0, unlike in ParsePathLevels, where 0 is
// the root. In 'C:\a\b' level 0 is 'a\' and level -1 is 'b'.
void GetPathLevel(const Str& Path, int32_t Level, uint32_t Options, Str& Result) {
  // Result is emptied before Path is read, so the two must be different objects.
  Result = Str();
  sv p = View(Path);
  Parsed r = Parse(p, Options);
  if (!r.Valid) return;
  int64_t count = static_cast<int64_t>(r.Elems.size());
  int64_t i = Level < 0 ? count + Level : Level;
  if (i < 0 || i >= count) return;
  auto [s, len] = r.Elems[static_cast<size_t>(i)];
  bool folder = s + len < p.size(); // a separator follows
  Result = MakeStr(p.substr(s, len + (folder ? 1 : 0)));
}

void GetPathRoot(const Str& Path, uint32_t Options, Str& Root) {
  // Level 0 exists in any valid path, so Root stays empty only for an invalid path or one without
  // drive or share.
  TUpperFolderRec rec;
  ParsePathLevels(Path, 0, Options, rec);
  Root = rec.Root;
}

void GetPathRootDir(const Str& Path, Str& Root) {
  Root = Str();
  sv p = View(Path);
  Parsed r = Parse(p, 0);
  if (!r.Valid) return;
  // Thus '\a' gives '\', 'C:x' gives 'C:\', and a relative path leaves Root empty.
  if (r.Rooted)
    Root = MakeStr(p.substr(0, r.BodyStart));
  else if (r.RootLen > 0)
    Root = MakeStr(p.substr(0, r.RootLen)) + "\\";
}

void CombinePath(const Str& Folder, const Str& Name, uint32_t Options, Str& Result) {
  Result = Str();
  // Options for the ends of the path are held back here and applied once, to the joined text.
  const uint32_t parseOpts = Options & (PathKeyTable | PathNoValidate | PathDriveIsRoot);
  Str folder;
  NormalizePath(Folder, parseOpts, folder);
  if (folder.Empty()) return;
  // A Name with its own drive or share cannot lie below Folder, so Result stays empty. Other
  // unusable names are ignored and Folder alone is returned.
  if (HasPathRoot(Name, Options)) return;
  sv name = View(Name);
  // One separator in front is forgiven: '\x' joins like 'x'. A second one leaves the name rooted,
  // and it is not used.
  if (!name.empty() && IsSep(name[0], Options)) name.remove_prefix(1);
  bool useName = !name.empty();
  if (useName) {
    Parsed r = Parse(name, parseOpts & ~PathDriveIsRoot);
    useName = r.Valid && !r.Rooted && r.RootLen == 0;
    // '.' and '..' would lead out of Folder.
    if (useName && !(Options & PathNoValidate))
      for (auto [s, len] : r.Elems)
        if (IsDots(name.substr(s, len))) useName = false;
  }
  sv f = View(folder);
  Str joined = folder;
  if (useName) {
    // No separator goes behind a bare drive, so 'C:' and 'x' give 'C:x'. With PathDriveIsRoot the
    // folder has already become 'C:\' and the result is 'C:\x'.
    bool bareDrive = f.size() == 2 && f[1] == ':' && !(Options & PathKeyTable);
    if (!IsSep(f.back(), Options) && !bareDrive) joined += '\\';
    joined += MakeStr(name);
  }
  sv j = View(joined);
  // This parse only finds where the root ends, so that PathNoTrailingSep does not turn 'C:\' into
  // 'C:'.
  Parsed jr = Parse(j, parseOpts | PathNoValidate);
  Result = ApplyEndOptions(j, jr.BodyStart, jr.RootLen > 0, jr.Rooted,
                           Options & (PathNoTrailingSep | PathTrailingSep | PathKeyTable));
}

void CutBasePath(const Str& Path, const Str& Base, uint32_t Options, Str& Result) {
  Result = Str();
  sv p = View(Path), b = View(Base);
  if (b.empty() || p.size() <= b.size()) return;
  if (!SameFolded(p.substr(0, b.size()), b, Options)) return;
  sv rest = p.substr(b.size());
  if (!IsSep(b.back(), Options)) {
    // Base 'C:\a' must not match 'C:\ab', where the rest would begin with 'b'.
    if (!IsSep(rest[0], Options)) return; // not at an element boundary
    rest.remove_prefix(1);
  }
  if (rest.empty()) return;
  Result = ApplyEndOptions(
      rest, 0, false, IsSep(rest[0], Options),
      Options & (PathNoTrailingSep | PathTrailingSep | PathLeadingSep | PathKeyTable));
}

namespace {

sv StripOneTrailingSep(sv s, uint32_t opts) noexcept {
  if (!s.empty() && IsSep(s.back(), opts)) s.remove_suffix(1);
  return s;
}

} // namespace

// Case, the kind of separator and one separator at the end do not count, so 'C:\a' equals 'c:/A/'
// in the normal table. A path sorts before those that continue it.
int32_t ComparePaths(const Str& A, const Str& B, uint32_t Options) {
  sv a = StripOneTrailingSep(View(A), Options), b = StripOneTrailingSep(View(B), Options);
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = FoldChar(a[i], Options), y = FoldChar(b[i], Options);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

uint32_t ComparePathPrefix(const Str& A, const Str& B, uint32_t Options) {
  // This is tested before stripping, because B '\' also becomes empty below and then matches a
  // path that starts with a separator.
  if (B.Empty()) return 0;
  sv a = StripOneTrailingSep(View(A), Options), b = StripOneTrailingSep(View(B), Options);
  if (a.size() < b.size() || !SameFolded(a.substr(0, b.size()), b, Options)) return 0;
  // Equal paths get both bits, so a test for PathPrefixBelow alone accepts the folder itself too.
  if (a.size() == b.size()) return PathPrefixBelow | PathPrefixEqual;
  if (Options & 2) return 0;
  // The next character decides: below 'C:\a' lies 'C:\a\x' but not 'C:\ab'.
  return IsSep(a[b.size()], Options) ? PathPrefixBelow : 0;
}

bool SamePath(const Str& A, const Str& B, uint32_t Options) {
  return ComparePathPrefix(A, B, Options | 2) != 0;
}

uint32_t PathEndsWith(const Str& Path, const Str& Tail, uint32_t Options) {
  sv p = StripOneTrailingSep(View(Path), Options), t = StripOneTrailingSep(View(Tail), Options);
  if (t.empty() || p.size() < t.size()) return 0;
  if (!SameFolded(p.substr(p.size() - t.size()), t, Options)) return 0;
  if (p.size() == t.size()) return PathPrefixBelow | PathPrefixEqual;
  // The tail must start at an element: 'b.txt' ends 'C:\a\b.txt' but not 'C:\ab.txt'. A tail with
  // its own separator in front brings that boundary along.
  return IsSep(p[p.size() - t.size() - 1], Options) || IsSep(t[0], Options) ? PathPrefixBelow : 0;
}

namespace {

// Start of the last element: behind the last separator, or behind a drive.
size_t NameStart(sv p, uint32_t opts) noexcept {
  size_t i = p.size();
  while (i > 0 && !IsSep(p[i - 1], opts)) --i;
  // Without this step the name in 'C:x' would include the drive.
  if (i == 0 && !(opts & PathKeyTable) && p.size() >= 2 && IsLetter(p[0]) && p[1] == ':') i = 2;
  return i;
}

} // namespace

void GetFileNamePart(const Str& Path, Str& Name) {
  sv p = View(Path);
  Name = MakeStr(p.substr(NameStart(p, 0)));
}

// This cuts at the same point as GetFileNamePart, so both parts joined give Path again. The folder
// keeps its separator.
void GetFolderPart(const Str& Path, Str& Folder) {
  sv p = View(Path);
  Folder = MakeStr(p.substr(0, NameStart(p, 0)));
}

void GetFileExt(const Str& Path, Str& Ext) {
  sv p = View(Path);
  // The dot is looked for in the name only, so 'a.b\c' has no extension; 'x.tar.gz' has 'gz'.
  sv name = p.substr(NameStart(p, 0));
  size_t dot = name.rfind('.');
  Ext = dot == sv::npos ? Str() : MakeStr(name.substr(dot + 1));
}

void CutFileExt(Str& Path, Str& Ext) {
  sv p = View(Path);
  size_t start = NameStart(p, 0);
  size_t dot = p.substr(start).rfind('.');
  if (dot == sv::npos) {
    Ext = Str();
    return;
  }
  // The extension is taken before Path is replaced, because p looks into the text of Path.
  Str ext = MakeStr(p.substr(start + dot + 1));
  Path = MakeStr(p.substr(0, start + dot));
  Ext = ext;
}

void SplitFolderMask(const Str& Path, Str& Folder, Str& Mask, uint32_t Options) {
  sv p = View(Path);
  size_t start = NameStart(p, Options);
  Str folder = MakeStr(p.substr(0, start));
  Mask = MakeStr(p.substr(start));
  // Folder is assigned last, after p has been read for both parts, so it may be the same object as
  // Path.
  Folder = folder;
}

bool IsAbsolutePath(const Str& Path, uint32_t Options) {
  Parsed r = Parse(View(Path), Options);
  // A drive without separator, 'C:x', and a separator without drive, '\x', both depend on the
  // current folder and do not count.
  return r.Valid && r.RootLen > 0 && r.Rooted;
}

bool HasPathRoot(const Str& Path, uint32_t Options) {
  return RootLength(View(Path), Options) > 0;
}

bool ContainsAbsolutePath(const Str& Text, uint32_t Options) {
  if (Options & PathKeyTable) return false;
  sv t = View(Text);
  for (size_t i = 0; i < t.size(); ++i) {
    // A drive letter must stand alone: in 'abc:\x' the 'c' follows a letter and is passed over.
    if (i > 0 && (IsLetter(t[i - 1]) || (t[i - 1] >= '0' && t[i - 1] <= '9'))) continue;
    sv rest = t.substr(i);
    size_t root = RootLength(rest, Options);
    // A drive counts only with a separator behind it, so a text such as 'C:x' is not reported.
    if (root == 2 && rest.size() > 2 && IsSep(rest[2], Options)) return true;
    if (root > 2) return true;
  }
  return false;
}

bool IsPathSeparator(char C, uint32_t Options) {
  return IsSep(C, Options);
}

bool EndsWithSeparator(const Str& Path, uint32_t Options) {
  sv p = View(Path);
  return !p.empty() && IsSep(p.back(), Options);
}

void RemoveTrailingSeparator(Str& Path, uint32_t Options) {
  sv p = View(Path);
  // This is a plain text cut that also shortens 'C:\' to 'C:'. DropTrailingSeparator keeps the
  // separator of a root, but makes an invalid path empty.
  if (!p.empty() && IsSep(p.back(), Options)) Path = MakeStr(p.substr(0, p.size() - 1));
}

void AddTrailingSeparator(Str& Path, uint32_t Options) {
  Str r;
  // The path passes through NormalizePath, so an invalid one comes back empty.
  NormalizePath(Path, PathTrailingSep | (Options & PathKeyTable), r);
  Path = r;
}

void DropTrailingSeparator(Str& Path, uint32_t Options) {
  Str r;
  NormalizePath(Path, PathNoTrailingSep | (Options & PathKeyTable), r);
  Path = r;
}

bool IsValidPathChar(const Str& Path, int32_t Position, uint32_t Options) {
  if (Position < 0 || Position >= Path.Length()) return false;
  char c = static_cast<char>(Path[Position]);
  // The three optional refusals come before the table is looked at, so they hold with PathKeyTable
  // too.
  if ((Options & 1) && IsSep(c, Options)) return false;
  if ((Options & 4) && c == ' ') return false;
  if ((Options & 8) && (c == ',' || c == ';')) return false;
  if (Options & PathKeyTable) return true;
  if (c == ':' && Position == 1 && IsLetter(static_cast<char>(Path[0]))) return true; // a drive
  return !IsInvalidNameChar(static_cast<unsigned char>(c));
}

// For 'C:\a\.\b\..\c' the '.' is dropped, 'b' is kept until '..' removes it, and the result is
// 'C:\a\c'.
void CleanPath(Str& Path) {
  sv p = View(Path);
  if (p.empty()) return;
  // The root stays as written; only what follows it is cleaned.
  size_t root = RootLength(p, 0);
  size_t i = root;
  bool rooted = false;
  if (i < p.size() && IsSep(p[i], 0)) {
    rooted = true;
    while (i < p.size() && IsSep(p[i], 0)) ++i;
  }
  std::string out(p.substr(0, root));
  // The first separator of a run is kept as written, '/' or backslash, and the repeats are
  // dropped.
  if (rooted) out += p[root];
  // Kept elements: each with the separator that came in front of it.
  std::vector<std::pair<char, sv>> kept;
  char sepBefore = 0;
  bool trailing = false;
  while (i < p.size()) {
    size_t s = i;
    while (i < p.size() && !IsSep(p[i], 0)) ++i;
    sv e = p.substr(s, i - s);
    char sep = i < p.size() ? p[i] : 0;
    while (i < p.size() && IsSep(p[i], 0)) ++i;
    trailing = sep != 0;
    if (s > root) // blanks behind a separator go
      while (!e.empty() && e[0] == ' ') e.remove_prefix(1);
    if (e.empty() || e == ".") {
    } else if (e == "..") {
      // A '..' cancels the element before it, but not another '..', so '..\..\a' stays as it is.
      if (!kept.empty() && kept.back().second != "..")
        kept.pop_back();
      else if (!rooted && root == 0)
        kept.push_back({sepBefore, e}); // nothing to resolve it against
    } else {
      kept.push_back({sepBefore, e});
    }
    if (sep) sepBefore = sep;
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    if (k > 0) out += kept[k].first ? kept[k].first : '\\';
    out += kept[k].second;
  }
  // With no element kept, a separator added here would turn a relative path such as 'a\..\' into a
  // rooted one.
  if (trailing && !kept.empty()) out += sepBefore ? sepBefore : '\\';
  // The result is built apart from Path, because p and the kept elements are views into its old
  // text.
  Path = Str(out);
}

int32_t GetDotFolderKind(const Str& Name) {
  sv n = View(Name);
  while (!n.empty() && n[0] == ' ') n.remove_prefix(1);
  if (n == ".") return 1;
  if (n == "..") return 2;
  if (n == "...") return 3;
  return 0;
}

bool IsDotsEntry(const Str& Name) {
  sv n = View(Name);
  // Only the last element is looked at, so a full path such as 'C:\a\..' counts as well.
  return IsDots(n.substr(NameStart(n, 0)));
}

namespace {

// The order is fixed by the codes: 26 stands for '<' and 31 for '/'.
const char DecodedChars[6] = {'<', '>', '|', '"', ':', '/'};

} // namespace

void CopyDecodedName(const Str& Name, Str& Result) {
  Str r(Name.Ptr(), Name.Length());
  // Decoding writes in place, so it works on the buffer from Unique and Result is set at the end.
  if (!r.Empty()) DecodeNameChars(r.Unique());
  Result = r;
}

// One character replaces one, so the length stays. The decoded text may hold ':' or '/', which the
// path methods read as syntax.
void DecodeNameChars(char* Text) {
  if (!Text) return;
  for (; *Text; ++Text) {
    unsigned char c = static_cast<unsigned char>(*Text);
    if (c >= 26 && c <= 31) *Text = DecodedChars[c - 26];
  }
}

namespace {

// CON, PRN, AUX, NUL, COM0..9, LPT0..9, CONIN$, CONOUT$: Windows opens the
// device for such a name in any folder and with any extension.
bool IsDeviceName(sv e) {
  // The base ends at the first dot and loses blanks behind it, so 'aux.tar.gz' and 'nul .txt' are
  // both recognised.
  size_t dot = e.find('.');
  sv base = e.substr(0, dot);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string u;
  for (char c : base) u += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  if (u == "CON" || u == "PRN" || u == "AUX" || u == "NUL" || u == "CONIN$" || u == "CONOUT$")
    return true;
  if (u.size() == 4 && (u.compare(0, 3, "COM") == 0 || u.compare(0, 3, "LPT") == 0) &&
      u[3] >= '0' && u[3] <= '9')
    return true;
  return false;
}

} // namespace

bool IsSafeRelativeName(const Str& Name) {
  sv n = View(Name);
  // The name is checked for emptiness first, because n[0] and n.back() need a character.
  if (n.empty() || HasPathRoot(Name, 0) || IsSep(n[0], 0) || IsSep(n.back(), 0)) return false;
  Parsed r = Parse(n, 0);
  if (!r.Valid || r.Rooted) return false;
  for (auto [s, len] : r.Elems) {
    sv e = n.substr(s, len);
    // Windows drops dots and blanks at the end of a name, so 'x.txt.' would open 'x.txt'. Parse
    // has refused empty elements, which makes e.back() valid here.
    if (IsDots(e) || IsDeviceName(e) || e.back() == '.' || e.back() == ' ') return false;
    for (char c : e)
      if (static_cast<unsigned char>(c) < 32 || c == '*' || c == '?') return false;
  }
  return true;
}

// ---- Quoting ----

void UnquotePath(const Str& Text, Str& Result) {
  // Blanks and quotes are removed in any mix from both ends; those inside the text stay.
  sv t = View(Text);
  while (!t.empty() && (t.front() == ' ' || t.front() == '"')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '"')) t.remove_suffix(1);
  Result = MakeStr(t);
}

void QuotePath(const Str& Text, uint32_t Options, Str& Result) {
  Str u;
  // Old quotes go first, so a text that is already quoted does not get a second pair.
  UnquotePath(Text, u);
  // Option 2 forbids quotes even when option 1 asks for them; without either, a blank inside
  // decides.
  bool quote = !(Options & 2) && ((Options & 1) || View(u).find(' ') != sv::npos);
  Result = quote ? "\"" + u + "\"" : u;
}

void QuoteCommand(const Str& Path, const Str& Parameters, Str& Result) {
  Str r;
  QuotePath(Path, 0, r);
  // Parameters are appended as given, so the caller has to quote them where needed.
  if (!Parameters.Empty()) r = r + " " + Parameters;
  Result = r;
}

// The line '"C:\my app\x.exe" -a' gives the program 'C:\my app\x.exe' and the parameters '-a'.
// Without the opening quote the program would end at the first blank.
void SplitCommandLine(const Str& Line, Str& Program, Str& Parameters) {
  sv l = View(Line);
  while (!l.empty() && (l[0] == ' ' || l[0] == '\t')) l.remove_prefix(1);
  sv prog, rest;
  if (!l.empty() && l[0] == '"') {
    size_t close = l.find('"', 1);
    if (close == sv::npos) {
      // With no closing quote the whole rest of the line is the program and Parameters is empty.
      prog = l.substr(1);
    } else {
      prog = l.substr(1, close - 1);
      rest = l.substr(close + 1);
    }
  } else {
    size_t blank = l.find_first_of(" \t");
    prog = l.substr(0, blank);
    if (blank != sv::npos) rest = l.substr(blank);
  }
  while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
  Program = MakeStr(prog);
  Parameters = MakeStr(rest);
}

void FileAttrLetters(uint32_t Attributes, Str& Text) {
  // At most four letters are written, so the buffer suffices. For 0x21 the text is 'AR'.
  char buf[4];
  int32_t n = 0;
  if (Attributes & 0x20) buf[n++] = 'A';
  if (Attributes & 0x01) buf[n++] = 'R';
  if (Attributes & 0x02) buf[n++] = 'H';
  if (Attributes & 0x04) buf[n++] = 'S';
  Text = Str(buf, n);
}

// ---- File pack records ----

namespace {

uint32_t Get32(const uint8_t* p) noexcept {
  // The value is put together byte by byte, so neither the alignment of p nor the byte order of
  // the machine matters.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put32(uint8_t* p, uint32_t v) noexcept {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

// A record is its length, content size and name length, 4 bytes each, then name, content and
// stamp. The walk ends at the first record that does not fit; those before it have been delivered.
int32_t WalkPackRecords(const void* Data, uint32_t Size, TPackRecordProc Proc, void* User) {
  if (!Data || !Proc) return 0;
  const uint8_t* base = static_cast<const uint8_t*>(Data);
  uint64_t pos = 0;
  int32_t delivered = 0;
  // The subtraction cannot wrap, because pos grows only by a len that was checked against the
  // bytes left.
  while (Size - pos >= 12 + 1 + FileStampSize) {
    const uint8_t* r = base + pos;
    uint64_t len = Get32(r), content = Get32(r + 4), nameLen = Get32(r + 8);
    // The sum is made in 64 bits, so large sizes cannot wrap round to a matching length. For
    // 'a.txt' with 5 bytes of content it is 12 + 6 + 5 + 12 = 35.
    if (nameLen < 1 || len != 12 + nameLen + content + FileStampSize || len > Size - pos) break;
    TPackRecord rec;
    const char* name = reinterpret_cast<const char*>(r + 12);
    rec.Name = Str(name, BufTextLength(name, static_cast<int32_t>(nameLen)));
    // Content points into Data and is valid only as long as that buffer, while the stamp is
    // copied.
    rec.Content = r + 12 + nameLen;
    rec.ContentSize = static_cast<uint32_t>(content);
    const uint8_t* stamp = rec.Content + content;
    std::memcpy(rec.Stamp, stamp, FileStampSize);
    // The stamp holds the time with its low half first, then the attributes at offset 8.
    rec.LastWrite = uint64_t(Get32(stamp)) | uint64_t(Get32(stamp + 4)) << 32;
    rec.Attributes = Get32(stamp + 8);
    // The record is counted before Proc answers, so one that ends the walk is included in the
    // result.
    ++delivered;
    if (!Proc(rec, User)) break;
    pos += len;
  }
  return delivered;
}

bool MakePackRecord(const Str& Name, const void* Content, uint32_t ContentSize,
                    const uint8_t (&Stamp)[FileStampSize], Str& Record) {
  Record = Str();
  // A null Content is accepted when ContentSize is 0, which makes a record for an empty file.
  if (Name.Empty() || (ContentSize > 0 && !Content)) return false;
  uint64_t nameLen = uint64_t(Name.Length()) + 1;
  uint64_t len = 12 + nameLen + ContentSize + FileStampSize;
  // The length has to fit the int32_t that Str takes; the sum is made in 64 bits so that this test
  // sees its true value.
  if (len > uint64_t(INT32_MAX) - 64) return false;
  Str r(nullptr, static_cast<int32_t>(len));
  uint8_t* p = reinterpret_cast<uint8_t*>(r.Unique());
  Put32(p, static_cast<uint32_t>(len));
  Put32(p + 4, ContentSize);
  Put32(p + 8, static_cast<uint32_t>(nameLen));
  std::memcpy(p + 12, Name.Ptr(), static_cast<size_t>(Name.Length()));
  // The zero byte is counted in nameLen, so a reader finds the content directly behind it.
  p[12 + nameLen - 1] = 0;
  if (ContentSize) std::memcpy(p + 12 + nameLen, Content, ContentSize);
  std::memcpy(p + 12 + nameLen + ContentSize, Stamp, FileStampSize);
  Record = r;
  return true;
}
