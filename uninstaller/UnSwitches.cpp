/*
 * Turns the parameter text of the uninstaller into switch values and a mode word, and fills
 * message fields from them. ReadSwitches calls ReadSwitch once per switch, so each look-up scans
 * the text from its start, and LookupUninstallMode maps the mode text to its bits through a table
 * built at compile time. The functions keep no state between calls and hand results back through
 * their reference arguments.
 */
#include "uninstaller/UnSwitches.h"

#include <vector>

#include "sys/SysUtCore.h"
#include "text/Strut.h"

namespace {

// The words are sums of the um bits: UL is 0x102, umLogFromName with umRemoveItems, and ULH adds
// umNoWindow to give 0x10102.
constexpr TStrTableEntry ModeEntries[] = {
    {"T", 0x00000002},   {"UL", 0x00000102},  {"ULH", 0x00010102}, {"UC", 0x00000104},
    {"UCH", 0x00010104}, {"UD", 0x00010504},  {"ULD", 0x00010502}, {"LPDC", 0x00014002},
    {"LRDL", 0x00018002}, {"ULR", 0x00010202}, {"RES", 0x00010800}, {"IS", 0x00310000},
    {"US", 0x00110000},  {"ISM", 0x00330000}, {"USM", 0x00130000}, {"ARF", 0x00012000},
    {"ARR", 0x00011000}, {"FR", 0x00410000},
};
constexpr auto ModeTable = MakeStrTable<StrTableBytes(ModeEntries)>(ModeEntries);

bool IsBlankChar(char C) {
  return C == ' ' || C == '\t';
}

} // namespace

uint32_t LookupUninstallMode(const Str& ModeText) {
  Str t = ModeText;
  TrimBlanks(t);
  if (t.Empty()) return umDefault;
  return static_cast<uint32_t>(
      LookupStrId(t, ModeTable.Data, static_cast<int32_t>(umDefault), 1));
}

void ReadSwitch(const Str& Parameters, const Str& Name, Str& Value) {
  std::string_view p = Parameters.View();
  // Value is assigned only at the end, since p still looks into Parameters, which may be the same
  // object.
  Str result;
  // Item starts: a '/' at the start or behind a blank, outside quotes.
  size_t start0 = std::string_view::npos;
  bool quoted = false;
  // Runs one step past the last character to close the last item; that case is tested first, so
  // p[i] is never read there.
  for (size_t i = 0; i <= p.size(); ++i) {
    bool start = false;
    if (i == p.size())
      start = true; // the end closes the last item
    else if (p[i] == '"')
      quoted = !quoted;
    else if (p[i] == '/' && !quoted && (i == 0 || IsBlankChar(p[i - 1])))
      start = true;
    if (!start) continue;
    if (start0 != std::string_view::npos) {
      std::string_view item = p.substr(start0 + 1, i - start0 - 1);
      size_t eq = item.find('=');
      // The whole part before "=" is compared, so "/PN=" does not answer for "N". The first match
      // wins.
      if (eq != std::string_view::npos && SameStr(Str(item.substr(0, eq)), Name)) {
        Str v(item.substr(eq + 1));
        // Quotes go before the trimming, so blanks just inside them are lost too: "\" a \"" gives
        // "a".
        DeleteChar(v, 0, -1, '"', 0);
        TrimBlanks(v);
        result = v;
        break;
      }
    }
    start0 = i;
  }
  Value = result;
}

void ReadSwitches(const Str& Parameters, TUninstallSwitches& S) {
  S.Parameters = Parameters;
  ReadSwitch(Parameters, "C", S.ModeText);
  S.UninstallMode = LookupUninstallMode(S.ModeText);
  ReadSwitch(Parameters, "N", S.Name);
  ReadSwitch(Parameters, "PN", S.ProductName);
  // Needs S.Name, which must therefore be read before.
  if (S.ProductName.Empty()) S.ProductName = S.Name;
  ReadSwitch(Parameters, "DN", S.NewName);
  Str groups;
  ReadSwitch(Parameters, "G", groups);
  // "BASE" is installed with every choice: it is never removed by group.
  Str kept;
  std::string_view g = groups.View();
  size_t from = 0;
  // Empty parts and BASE are left out: "A;BASE;;B" gives "A;B".
  while (from <= g.size() && !g.empty()) {
    size_t semi = g.find(';', from);
    std::string_view item = g.substr(from, semi == std::string_view::npos ? g.npos : semi - from);
    if (!item.empty() && !SameStr(Str(item), "BASE")) {
      if (!kept.Empty()) kept += ';';
      kept += Str(item);
    }
    if (semi == std::string_view::npos) break;
    from = semi + 1;
  }
  S.Groups = kept;
  Str hold;
  ReadSwitch(Parameters, "T", hold);
  S.StatusHoldMs = StrToIntDefEx(hold, 500);
}

void ExpandMessageFields(Str& Text, const Str& LogPath, const Str& Name, const Str& ProductName) {
  // One pass per field in the fixed order, each over the text as it stands,
  // but never over what an earlier field put in: "%LP" inside a product name
  // stays as it is.
  struct TField {
    const char* Tag;
    const Str* Value;
  } fields[] = {{"%LP", &LogPath}, {"%CN", &Name}, {"%PN", &ProductName}};
  // Pieces of the original text are marked apart from inserted values.
  struct TPiece {
    Str Text;
    bool Inserted;
  };
  std::vector<TPiece> pieces{{Text, false}};
  for (const TField& f : fields) {
    std::vector<TPiece> next;
    for (TPiece& piece : pieces) {
      if (piece.Inserted) {
        next.push_back(piece);
        continue;
      }
      // The view stays valid because the old pieces are swapped out only after the loop over them.
      std::string_view t = piece.Text.View();
      size_t from = 0;
      for (;;) {
        int32_t at = FindSubStr(piece.Text, static_cast<int32_t>(from), -1, f.Tag, 0);
        if (at < 0) break;
        next.push_back({Str(t.substr(from, static_cast<size_t>(at) - from)), false});
        next.push_back({*f.Value, true});
        // 3 is the length of each tag.
        from = static_cast<size_t>(at) + 3;
      }
      next.push_back({Str(t.substr(from)), false});
    }
    pieces.swap(next);
  }
  Str out;
  // With the name "%PN" and the product "X", "%CN/%PN" becomes "%PN/X": the inserted name is not
  // searched again.
  for (const TPiece& piece : pieces) out += piece.Text;
  Text = out;
}

bool ModeReportsExitCode(uint32_t Mode) {
  // Whole words are compared, not bits: ULR (0x10202) has umNoWindow too but does not remove
  // items, so it gives false.
  switch (Mode) {
  case 0x00010102: // ULH
  case 0x00010104: // UCH
  case 0x00010504: // UD
  case 0x00010502: // ULD
    return true;
  default:
    return false;
  }
}
