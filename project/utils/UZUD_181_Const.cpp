/*
 * Holds the storage behind the builder's shared state and fills or releases it as one counted pair
 * of calls. Start-up copies literal item definitions into the default uninstaller strings, stamps
 * each with its install mode, and prepares the byte buffers through a pointer table that shutdown
 * walks again. The token descriptions stand apart from that pair: they build themselves on first
 * request and need no start-up call. The rest is small helpers, for comparing lines by key and
 * naming path modes, which keep no state.
 */
#include "project/utils/UZUD_181_Const.h"

#include <cstring>

#include "project/utils/UZUD_181_Utils_texts.h"

Str PrjGlobalText;
Str PrjInfoText;
Str PrjListsText;
Str PrjInfoTextSaved;

Str ProjectNotes;
Str ThemeNotes;
Str GroupsNotes;
Str TextNotes;

TMemBufInfo ProjectThumbnail;
TMemBufInfo TextThumbnail;
TMemBufInfo ThemeThumbnail;
TMemBufInfo GroupsThumbnail;
TMemBufInfo ProjectHelpBuffer;
TMemBufInfo EditorBuffers[3];

int32_t CurrentPageNumber = -1;

uint32_t TreeUpdateMessage;
uint32_t GetFolderTreeMessage;
uint32_t GetFolderInfoMessage;
uint32_t EnableHeadersMessage;
uint32_t UpdateBarBackMessage;
uint32_t FindHeaderHelpMessage;
uint32_t SplashCloseMessage;
uint32_t WndRedrawMessage;
uint32_t GetMainHandleMessage;

const char* const ConstMessageNames[9] = {"TREEUPDATE",    "GETFLDRTREE", "GETFLDRINFO",
                                          "ENABLEHEADERS", "UPDATEBARBG", "FINDHEADERHLP",
                                          "WNDCLOSE",      "WNDREDRAW",   "WNDHANDLE"};

Str DefaultUninstallFileRecord;
Str DefaultUninstallRegRecords[DefaultUninstallRegCount];
Str UninstallerPath;
Str UninstallCommandTail;
Str UninstallHiddenCommandTail;
Str UninstallCaption;

namespace {

// Counts start-up calls not yet matched by a shutdown; setup runs on the step from 0 to 1 and
// release on the step from 1 to 0.
int32_t ConstInitCount = 0;

// A negative Length measures the delimiter with strlen; pass the length explicitly when the
// delimiter contains a zero byte, because strlen would stop there.
TTknInfo Tkn(const char* Delimiter, int32_t Length = -1, TCompareBufsFunc Compare = nullptr) {
  TTknInfo t;
  t.Delimiter = Str(Delimiter, Length < 0 ? static_cast<int32_t>(std::strlen(Delimiter)) : Length);
  t.Compare = Compare;
  return t;
}

// The default items with the default delimiters. The InstMode keys are
// written again at start-up from the mode constants.
constexpr char FileRecord[] =
    "Groups=BASE\x04InstMode=$00008027\x04Name=\xAB@W\xBB\\zud_un10.exe\x04"
    "Time=2007/07/07 17:30:00\x04Pack id=#UNINSTALLER#";
#define UNINSTALL_KEY                                                                              \
  "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\\xAB@"             \
  "UNINSTKEY\xBB"
// The literals break between \x04 and Data because D and a are hexadecimal digits: written
// together, the escape would swallow them instead of ending at byte 4. Keep the break when editing
// a record.
constexpr const char* RegRecords[DefaultUninstallRegCount] = {
    "Groups=BASE\x04InstMode=$00010003\x04Key=" UNINSTALL_KEY
    "\x04Name=UninstallString\x04Type=T\x04"
    "Data=\"\xAB@W\xBB\\zud_un10.exe\" /C=UC /N=\"\xAB@UNINSTKEY\xBB\" "
    "/PN=\"\xAB@PRODUCTCAPTION\xBB\"",
    "Groups=BASE\x04InstMode=$00010003\x04Key=" UNINSTALL_KEY "\x04Name=DisplayName\x04Type=T\x04"
    "Data=\xAB@PRODUCTCAPTION\xBB",
    "Groups=BASE\x04InstMode=$00010003\x04Key=" UNINSTALL_KEY "\x04Name=Product\x04Type=T\x04"
    "Data=\xAB@UNINSTKEY\xBB",
    "Groups=BASE\x04InstMode=$00010003\x04Key=" UNINSTALL_KEY "\x04Name=Publisher\x04Type=T\x04"
    "Data=\xAB@COMPANY\xBB",
    "Groups=BASE\x04InstMode=$00010002\x04Key=" UNINSTALL_KEY "\x04Name=UserCount\x04Type=I\x04"
    "Data=0",
    "Groups=BASE\x04InstMode=$00030003\x04"
    "Key=HKEY_CURRENT_USER\\UserUninstall\\\xAB@UNINSTKEY\xBB\x04Name=LogFile\x04Type=T\x04"
    "Data=\xAB@T\xBB\\instlog.rwq"};
#undef UNINSTALL_KEY
// Parallel to RegRecords by index: entry 4 is the user counter and entry 5 the log location, so
// reordering one table means reordering the other.
constexpr uint32_t RegRecordModes[DefaultUninstallRegCount] = {
    DefaultUninstallEntryMode, DefaultUninstallEntryMode, DefaultUninstallEntryMode,
    DefaultUninstallEntryMode, DefaultUserCountMode,      DefaultLogLocationMode};

// Each literal is copied first and its InstMode rewritten afterwards, so the constant wins if the
// two ever differ.
void SetDefaultItems() {
  DefaultUninstallFileRecord = FileRecord;
  SetInstModeToken(DefaultUninstallFileRecord, DefaultUninstallFileMode);
  for (int32_t i = 0; i < DefaultUninstallRegCount; ++i) {
    DefaultUninstallRegRecords[i] = RegRecords[i];
    SetInstModeToken(DefaultUninstallRegRecords[i], RegRecordModes[i]);
  }
  UninstallerPath = "\xAB@W\xBB\\zud_un10.exe";
  UninstallCommandTail = "/C=UC /N=\"\xAB@UNINSTKEY\xBB\" /PN=\"\xAB@PRODUCTCAPTION\xBB\"";
  UninstallHiddenCommandTail = "/C=UCH /N=\"\xAB@UNINSTKEY\xBB\"";
  UninstallCaption = "Uninstall \xAB@PRODUCT\xBB";
}

// Start-up and shutdown both loop over this table, so a new byte buffer listed here gets both its
// initialisation and its release.
TMemBufInfo* const ByteBuffers[] = {&ProjectThumbnail, &TextThumbnail,     &ThemeThumbnail,
                                    &GroupsThumbnail,  &ProjectHelpBuffer, &EditorBuffers[0],
                                    &EditorBuffers[1], &EditorBuffers[2]};

} // namespace

// The header's accessors pick entries by position, for example 4 for the comma and 19 for plain CR
// LF lines, so inserting an entry in the middle would shift them. Entry 11 also splits at CR LF
// but carries the key comparison.
const TTknInfo* ConstTknInfos() {
  static const TTknInfo Infos[ConstTknInfoCount] = {
      Tkn(";"),      Tkn(":"),    Tkn("::"),     Tkn("\x03"),
      Tkn(","),      Tkn("*"),    Tkn("\x0E"),   Tkn("\x0F"),
      Tkn("::"),     Tkn("^"),    Tkn("\x07"),   Tkn("\r\n", -1, CompareKeyLines),
      Tkn("\x02"),   Tkn("\x02"), Tkn("\r\n\""), Tkn("\r\n\""),
      Tkn("\r\n\""), Tkn("", 1),  Tkn("="),      Tkn("\r\n"),
      Tkn("\r\n"),   Tkn(","),    Tkn(":"),      Tkn(","),
      Tkn("^"),      Tkn(";"),    Tkn("|"),      Tkn("\\"),
      Tkn("\x0E"),   Tkn("\x0F")};
  return Infos;
}

// Only the lengths are shortened, not the buffers: "Name=Alpha" (10) and "Name=Beta" (9) both go
// on with length 4, so the values play no part.
bool CompareKeyLines(const void* Buf1, const void* Buf2, int32_t Len1, int32_t Len2, int32_t Start1,
                     uint32_t Flags, const void* CompareInfo, TCompareResult& Outcome) {
  // Item 0 of each line split at "=": the key.
  auto keyLength = [](const void* Buf, int32_t Len) {
    // Keeps memchr away from a null pointer and from a negative length, which the cast to size_t
    // would turn into a huge one; negative lengths count as 0.
    if (!Buf || Len <= 0) return Len < 0 ? 0 : Len;
    const void* eq = std::memchr(Buf, '=', static_cast<size_t>(Len));
    return eq ? static_cast<int32_t>(static_cast<const char*>(eq) - static_cast<const char*>(Buf))
              : Len;
  };
  return CompareBufsEx(Buf1, Buf2, keyLength(Buf1, Len1), keyLength(Buf2, Len2), Start1, Flags | 4,
                       CompareInfo, Outcome);
}

void SetInstModeToken(Str& Definition, uint32_t Mode) {
  WriteIniTopKeyHex(Definition, "InstMode", Mode);
}

void GetFilePathModeName(int32_t Mode, Str& Name) {
  static const char* const Names[] = {"PM_NONE", "PM_RELATIVE", "PM_ABSOLUTE"};
  // The names are indexed by the mode itself, so the PM_ constants must stay consecutive from 0; 2
  // gives PM_ABSOLUTE, while -1 or 3 clears Name.
  if (Mode >= PM_NONE && Mode <= PM_ABSOLUTE)
    Name = Names[Mode];
  else
    ClearStr(Name);
}

void InitUZUD_181_Const() {
  // The count rises even when the call returns early, so every call here needs its own shutdown
  // call.
  if (ConstInitCount++ != 0) return;
  CurrentPageNumber = -1;
  SetDefaultItems();
#ifdef _WIN32
  RegisterConstMessages();
#endif
  for (TMemBufInfo* b : ByteBuffers) InitByteBuf(*b);
}

void DoneUZUD_181_Const() {
  // The zero test comes first so that a surplus call cannot push the count below 0. After two
  // start-ups, the first shutdown goes from 2 to 1 and returns, and the second reaches 0 and
  // releases.
  if (ConstInitCount == 0 || --ConstInitCount != 0) return;
  for (TMemBufInfo* b : ByteBuffers) ClearBuf(*b);
  for (Str* s :
       {&PrjGlobalText, &PrjInfoText, &PrjListsText, &PrjInfoTextSaved, &ProjectNotes, &ThemeNotes,
        &GroupsNotes, &TextNotes, &DefaultUninstallFileRecord, &UninstallerPath,
        &UninstallCommandTail, &UninstallHiddenCommandTail, &UninstallCaption})
    ClearStr(*s);
  for (Str& s : DefaultUninstallRegRecords) ClearStr(s);
}
