// The sections of the items that carry content: files, temporary files,
// embedded fonts, the folders to create and the uninstaller, with their
// payload blocks, the sizes tables and the files map.
#include <cstdio>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Compress.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "text/Strut.h"

// State shared by the routines that build one setup: the record lists (0 files, folders and the
// uninstaller, 1 temporary files, 2 fonts), the sizes tables, the files map, the progress counts
// and the uninstaller's image and record. WriteFileSections empties the lists and resizes the
// sizes tables when it starts, but it does not clear the files map or the written count.
TPassState Pass;

Str Cell(TMainStream_Info& T, const char* Field, int32_t Row) {
  return T.Stream->GetStringByName(Str(Field), Row);
}
// Integer cells, and flags kept as booleans (1 when set).
int32_t CellInt(TMainStream_Info& T, const char* Field, int32_t Row) {
  int32_t f = T.Stream->FieldIndexByName(Str(Field));
  // A table without the column reads as 0, just like a cell that holds 0, so the same routines can
  // serve tables with different columns. A caller cannot tell the two cases apart.
  if (f < 0) return 0;
  if (T.Stream->FieldType(f) == ftBoolean) return T.Stream->GetBoolean(f, Row) ? 1 : 0;
  return T.Stream->GetInteger(f, Row);
}

// Adds the fields that records of different tables share. The 3264 field is left out when it is 0,
// and the Condition, OS and Lng cells are merged into a single Condition text.
void AddCommonFields(TRecordText& R, TMainStream_Info& T, int32_t Row) {
  int32_t bits = CellInt(T, "@FLD@3264", Row);
  if (bits != 0) R.FieldInt("3264", bits);
  Str cond;
  ComposeItemCondition(Cell(T, "@FLD@Condition", Row), Cell(T, "@FLD@OS", Row),
                       Cell(T, "@FLD@Lng", Row), cond);
  R.Field("Condition", cond);
}

// Fills Passes with the bitness passes of a row and sets Count. A missing column or 0 gives pass
// 1, 1 gives pass 1, 2 gives pass 2 and 3 gives both, in that order. A value with neither low bit
// set, such as 4, gives no pass, so the row is not written. Both forces two passes whatever the
// cell holds.
void BitnessPasses(TMainStream_Info& T, int32_t Row, bool Both, uint32_t Passes[2], int& Count) {
  int32_t bits = T.Stream->FieldIndexByName(Str("@FLD@3264")) >= 0 ? CellInt(T, "@FLD@3264", Row)
                                                                   : 0;
  Count = 0;
  if (Both || bits == 0 || (bits & 1)) Passes[Count++] = 1;
  if (Both || (bits & 2)) Passes[Count++] = 2;
}

// Works on a copy, because Add3264Tokens changes its argument in place and callers reuse the plain
// path for the other pass.
Str WithToken(const Str& Path, uint32_t Pass) {
  Str t = Path;
  Add3264Tokens(t, Pass);
  return t;
}

// Gives 0 for a plain path, 1 for a folder variable or registry root, and 3 for one found in the
// per-user list. So "C:\Data" gives 0, "HKEY_LOCAL_MACHINE\Software" gives 1 and
// "HKEY_CURRENT_USER\Software" gives 3. The list is matched by prefix, so the rest of the path
// does not matter.
int32_t ClassifyTarget(const Str& Target) {
  // Recognised locations are the ones named by a folder variable; the
  // per-user ones among them give 3.
  static const char* const perUser[] = {"@APPDATA",     "@LOCALAPPDATA", "@PERSONAL",
                                        "@DESKTOP",     "@STARTMENU",    "@PROGRAMS",
                                        "@STARTUP",     "@FAVORITES",    "@USERPROFILE",
                                        "@QUICKLAUNCH", "@TEMPLATES",    "@SENDTO",
                                        "@SMFOLDER",    "HKEY_CURRENT_USER", "HKCU"};
  Str inner = Target;
  if (StartsWithStr(inner, VarOpenDelimiter)) {
    // The names in the list carry no delimiter, so it has to come off before they are compared.
    DeleteStrRange(inner, 0, VarOpenDelimiter.Length(), 0);
  } else if (!StartsWithStr(inner, Str("HKEY_"))) {
    return 0;
  }
  for (const char* p : perUser)
    if (StartsWithStr(inner, Str(p))) return 3;
  return 1;
}

// Sets the top bit of the mode when the target is not a recognised location: mode 3 with "C:\Data"
// becomes 0x80000003, while a target under a folder variable keeps 3.
int32_t TargetInstallMode(int32_t Mode, const Str& Target) {
  return ClassifyTarget(Target) == 0 ? Mode | int32_t(0x80000000u) : Mode;
}

// Turns a built-in record into script text: each 0x04 becomes a line break, then line breaks at
// the end are dropped. "A", 0x04, "B", 0x04, 0x04 ends as two lines, A and B, with nothing after
// B.
Str DefaultRecordText(const Str& Def) {
  Str text = Def;
  ReplaceAllText(text, Str("\x04"), Str("\r\n"), srchCaseSensitive);
  while (text.View().ends_with("\r\n")) SetStrLength(text, text.Length() - 2);
  return text;
}

namespace {

constexpr int32_t TwoGB = INT32_MAX;

struct TKindInfo {
  TMainStream_Info* Table;
  int32_t ListIndex; // 0 files, 1 temporary files, 2 fonts
};

// Reads a source into memory; the error (missing, too large, out of
// memory) stops here with its own wording.
TReadResult ReadSource(const Str& Path, Str& Bytes) {
  // With no system service or an empty path the source counts as missing, which leads
  // AddInstallItem to its question about a null item rather than to a hard stop.
  if (!BuildSystem || Path.Empty()) return rrMissing;
  return BuildSystem->ReadFile(Path, Bytes);
}

// Picks the time to record from the row's mode. An empty mode or the original file time uses the
// FileTime column, the installation time and the error mode leave the text empty, and other modes
// use FileITime.
void FormatItemTime(TMainStream_Info& T, int32_t Row, Str& Text) {
  Text = Str();
  Str mode = Cell(T, "@FLD@FileITimeS", Row);
  const char* field = nullptr;
  if (mode.Empty() || SameStr(mode, Str("#Original file time")))
    field = "@FLD@FileTime";
  else if (SameStr(mode, Str("#Installation time")) || SameStr(mode, Str("#Error")))
    return;
  else
    field = "@FLD@FileITime";
  int32_t fi = T.Stream->FieldIndexByName(Str(field));
  // A column that is absent or does not hold a system time leaves the text empty.
  if (fi < 0 || T.Stream->FieldType(fi) != ftSystemTime) return;
  uint16_t w[8] = {};
  T.Stream->GetCell(fi, Row, w, ftSystemTime);
  // A year of 0 marks a time that was never set.
  if (w[0] == 0) return;
  char b[64];
  // The words follow SYSTEMTIME: year, month, day of week, day, hour, minute, second. That is why
  // w[2] is skipped. Fields are padded with zeros, so month 3 is written as 03.
  std::snprintf(b, sizeof b, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", w[0], w[1], w[3], w[4], w[5], w[6]);
  Text = Str(b);
}

} // namespace

// Adds one "pack=location" line to the map. Content that goes into the main stream gets no line,
// because StoreContent leaves its location empty.
void AddToFilesMap(const Str& PackName, const Str& Location) {
  Pass.FilesMap += PackName;
  Pass.FilesMap += "=";
  Pass.FilesMap += Location;
  Pass.FilesMap += "\r\n";
}

// Places a content read into memory: the stream, unless a later build
// road (cabinets, CD, remote) takes it.
bool StoreContent(uint32_t Flags, int32_t Kind, int32_t CabinetId, const Str& Source,
                  const Str& PackName, const Str& Bytes, Str& Location) {
  Location = Str();
  // The host is asked first. A positive answer means it placed the content and a negative one that
  // it failed; 0 lets the content go on to the main stream.
  if (BuildHost.PlaceContent) {
    int32_t r = BuildHost.PlaceContent(Flags, Kind, Source, PackName, Bytes, CabinetId, Location);
    if (r != 0) return r > 0;
  }
  // A measuring pass only claims the name in the stream, so a clash is reported without any bytes
  // being added.
  if (Flags & bfMeasure) {
    Str error;
    if (!MainSetupStream.Claim(PackName, Source, error)) {
      BuildError(Str("Building error"), error);
      return false;
    }
    return true;
  }
  Str shown;
  ProgressLogTitledLine(Str("Adding to installer"), Source, shown);
  Str error;
  if (!MainSetupStream.AddBlock(PackName, Bytes, true, Source, error)) {
    BuildError(Str("Building error"), error);
    return false;
  }
  return true;
}

// Handles one item from its source to its record and returns 0 when it was written, 1 when it was
// skipped and -1 when the build must stop. The order is: find the source, reuse or read its
// content, choose a pack name, compose the record, place the content, append the record. Table
// must be set for file, temporary file, font and folder rows, since their cells are read without a
// test.
int32_t AddInstallItem(const Str& GivenSource, const Str& GivenPack, TMainStream_Info* Table,
                       uint32_t Bitness, TInstallItemResult* Result, const TItemProgress& Callback,
                       int32_t Kind, uint32_t Flags, int32_t Row) {
  if (ProgressStatus == ProgressCancelled) return -1;
  TRecordText rec;
  Str source = GivenSource, pack = GivenPack;
  bool tableKind = Kind == ikFile || Kind == ikTempFile || Kind == ikFont || Kind == ikFolderRow;
  TMainStream_Info* T = Table;
  if (Kind == ikUninstaller) {
    // With a default record the text is taken whole from DefaultUninstallFileRecord. Otherwise it
    // is emptied, and the record is composed from the fields gathered below.
    if ((Flags & ifUninstallRecords) && BuildHost.HasItemsToInstall()) {
      Pass.UninstallRecord = DefaultRecordText(DefaultUninstallFileRecord);
    } else {
      Pass.UninstallRecord = Str();
    }
  } else if (tableKind) {
    rec.Field("Tag", Cell(*T, "@FLD@Tag", Row));
    source = Kind == ikFolderRow ? Str() : Cell(*T, "@FLD@FileIn", Row);
  }
  // The callback runs before rows without groups are sorted out, so it sees skipped rows too. A
  // false answer stops the build.
  if (Callback && !Callback(source, Pass.Written, Pass.Total)) return -1;

  int32_t mode = 0;
  if (Kind == ikFont)
    mode = 3;
  else if (tableKind || Kind == ikExecProgram)
    mode = T ? CellInt(*T, "@FLD@IMINT", Row) : 0;
  if (Kind == ikTempFile) {
    // Temporary files have the two low bits set whatever the row says, and 0x2000 brings 0x1000000
    // with it: a cell of 0x2000 becomes 0x1002003.
    mode |= 3;
    if (mode & 0x2000) mode |= 0x1000000;
  }

  // Folder rows carry no content, so they are finished here, before any pack name or source is
  // dealt with. Their records share list 0 with the files and come first there, because
  // WriteFileSections walks the folder tables first.
  if (Kind == ikFolderRow) {
    Str groups = Cell(*T, "BGroups", Row);
    // A folder with no groups, or with the low bit of its mode clear, is skipped without a record.
    if (groups.Empty() || !(CellInt(*T, "@FLD@IMINT", Row) & 1)) return 1;
    rec.FieldHex("InstMode", 0x103);
    rec.Field("Groups", groups);
    AddCommonFields(rec, *T, Row);
    rec.Field("Name", WithToken(Cell(*T, "Value", Row), Bitness));
    AppendRecord(Pass.Lists[0], rec.Text());
    ++Pass.Written;
    return 0;
  }

  Str target, folder;
  int32_t state = 0, execId = 0;
  if (Kind == ikFont) {
    // Fonts belong to the BASE group and are named after their source file, not after a target
    // cell.
    rec.Field("Groups", Str("BASE"));
    GetFileNamePart(source, target);
  } else if (Kind == ikFile || Kind == ikTempFile) {
    Str groups;
    GetItemGroups(*T->Stream, Row, groups);
    // A row that belongs to no group would not be installed, so neither its content nor a record
    // is written.
    if (groups.Empty()) return 1;
    rec.Field("Groups", groups);
    target = Cell(*T, "@FLD@FileOut", Row);
  }
  if (tableKind) {
    state = CellInt(*T, "@FLD@State", Row);
    folder = Cell(*T, "@FLD@FileDir", Row);
    execId = CellInt(*T, "@FLD@FileExecId", Row);
    if (execId != 0) mode |= 0x40000000;
  }
  int32_t cabinet = T && tableKind ? CellInt(*T, "@FLD@CabinetId", Row) : 0;
  // Bit 1 of the state marks a null item. Any of the bits 1, 2 and 4 means that no source is
  // looked for.
  bool nullItem = state & 1;
  bool noSource = state & 7;
  bool stored = false, readOk = false;
  Str bytes;
  TReadResult rr = rrMissing;
  TItemMapRow* mapRow = nullptr;
  // -1 stands for an unknown size; the record then keeps the size text from the list.
  int64_t storedSize = -1;
  if (!noSource) {
    if (Kind != ikUninstaller && (tableKind || Kind == ikExecProgram)) {
      int32_t info = Kind == ikFile ? 0 : Kind == ikTempFile ? 1 : Kind == ikFont ? 3 : 2;
      int32_t m = ItemMapRowOf(info, Row);
      // When the pack is shared, its content is already placed: the source is not read again,
      // nothing is added to the stream or the map, and the size comes from the map row.
      stored = TakeSharedPack(source, pack, m);
      mapRow = StoredMapRow(m);
      if (stored && mapRow) storedSize = mapRow->Size;
    }
    if (!stored) {
      if (!source.Empty() && Kind == ikUninstaller) {
        readOk = true; // the caller gave the image itself
        bytes = Pass.UninstallerImage;
      } else if ((Flags & bfTestBuild) && Kind != ikUninstaller) {
        // A test build only checks that the file exists, since its record will point at the file
        // on disk.
        readOk = BuildSystem && BuildSystem->FileExists(source);
      } else if (SourceStaysOnDisk(Flags, Kind, cabinet)) {
        // A cabinet or a copy takes the file from its place.
        readOk = BuildSystem && BuildSystem->FileExists(source);
        if (readOk) storedSize = BuildSystem->FileSize(source);
        if (readOk && mapRow) mapRow->Size = storedSize;
        // The limit is 2147483647 - 64 = 2147483583 bytes; a file of that size or more stops the
        // build.
        if (storedSize >= INT32_MAX - 64) {
          BuildError(Str("Error!"), Str("The file:|n") + source +
                                        "|nis 2 GB or larger and cannot be added to the setup.");
          return -1;
        }
      } else {
        // A content bound for the stream is measured before it is read: one
        // that would carry the stream past 2 GB is named without reading it.
        if (!(Flags & (bfRemoteHeader | bfMeasure)) && BuildSystem) {
          int64_t size = BuildSystem->FileSize(source);
          Str error;
          // Sizes of 0 or less and sizes at the limit are not judged here. They go on to
          // ReadSource, whose result tells a missing file from one that is too large.
          if (size > 0 && size < INT32_MAX - 64 && !MainSetupStream.Fits(size, pack, source, error)) {
            BuildError(Str("Building error"), error);
            return -1;
          }
        }
        rr = ReadSource(source, bytes);
        readOk = rr == rrOk;
        if (readOk) storedSize = bytes.Length();
        if (readOk && mapRow) mapRow->Size = storedSize;
        if (rr == rrTooLarge) {
          BuildError(Str("Error!"), Str("The file:|n") + source +
                                        "|nis 2 GB or larger and cannot be added to the setup.");
          return -1;
        }
        if (rr == rrNoMemory) {
          BuildError(Str("Error!"),
                     Str("The system has not enough memory|nfor completing the building process."));
          return -1;
        }
      }
    }
  }
  // The files map is keyed by pack name, so an item that shares no pack needs a name of its own,
  // even when it has no content.
  if (nullItem || pack.Empty()) NewPackName(pack);
  if (Kind == ikFile || Kind == ikTempFile) {
    mode = TargetInstallMode(mode, folder);
    // The name is copied first because target is both an input and the result of CombinePath.
    Str name = target;
    CombinePath(folder, name, 0, target);
  }
  // Nothing could be read or found. The user may stop the build, or let the item go in as a null
  // item under a fresh pack name.
  if (!noSource && !stored && !readOk) {
    Str title("Error!");
    Str text = Str("Error opening file:|n") + source +
               "|n|nThe file has been added as a null item.|nPress Cancel to abort the building "
               "procedure.";
    if (!BuildHost.Ask(bqMissingSource, title, text)) {
      ProgressLogLine(Str("Building cancelled"));
      return -1;
    }
    ProgressLogError(Str("Adding to installer"), Str("Skipped ") + source);
    nullItem = true;
    NewPackName(pack);
  }
  // Entries with state 2 or 4 get a short record of mode and name: the folder for state 2, the
  // full target otherwise. They have no size, time or pack id.
  if (tableKind && (state & 6)) {
    rec.FieldHex("InstMode", uint32_t(mode));
    rec.Field("Name", WithToken(state & 2 ? folder : target, Bitness));
  } else if (tableKind) {
    if (GetRowId(*T, 0, Row) == 0 && IdSlot(*T, 0) && !IdSlot(*T, 0)->IdField.Empty())
      rec.Field("IntMode", Str("1"));
    rec.FieldHex("InstMode", uint32_t(mode));
    AddCommonFields(rec, *T, Row);
    rec.Field("Name", WithToken(target, Bitness));
    // The size of the bytes stored, not the one the list remembers.
    Str listed = Cell(*T, "@FLD@FileSizeS", Row);
    Str size = listed;
    if (storedSize >= 0 && !(Flags & bfTestBuild)) {
      char b[24];
      std::snprintf(b, sizeof b, "%lld", static_cast<long long>(storedSize));
      size = Str(b);
      // The note appears only when the source was reached in this pass, so neither a shared pack
      // nor a measuring pass raises it.
      if (readOk && !SameStr(size, listed) && !(Flags & bfMeasure))
        AddBuildNote(Str("The file ") + source + " has changed since the list was refreshed: " +
                     size + " bytes stored.");
    }
    rec.Field("Size", size);
    Str time;
    FormatItemTime(*T, Row, time);
    rec.Field("Time", time);
    rec.FieldInt("Attributes", CellInt(*T, "@FLD@FileAttr", Row));
    Str strings;
    // Line breaks are encoded so that a text of several lines fits in one field of the record.
    EncodeLineBreaks(Cell(*T, "@FLD@Strings", Row), strings);
    rec.FieldRaw("Strings", strings);
    rec.Field("Alias", Cell(*T, "@FLD@Alias", Row));
    Str old = Cell(*T, "@FLD@OldNames", Row), oldList;
    // Each non-empty line becomes Name="..." and the entries are joined by 0x02, so the lines
    // a.txt, empty, b.txt give two entries.
    if (!old.Empty()) {
      std::string_view v = old.View();
      while (!v.empty()) {
        size_t n = v.find("\r\n");
        std::string_view line = v.substr(0, n);
        v = n == std::string_view::npos ? std::string_view() : v.substr(n + 2);
        if (line.empty()) continue;
        if (!oldList.Empty()) oldList += "\x02";
        oldList += Str("Name=\"") + WithToken(Str(line), Bitness) + "\"";
      }
      rec.Field("OldNames", oldList);
    }
    // The sizes tables are indexed by table row, not by install order, and a row written for both
    // passes fills the same slot again with its own values.
    if ((Flags & bfBuild) && T && (Kind == ikFile || Kind == ikTempFile)) {
      uint32_t low = 0, high = 0;
      GetItemGroupMask(*T->Stream, Row, low, high);
      TSizesTable& s = Pass.Sizes[Kind == ikFile ? 0 : 1];
      s.SetGroups(Row, low, high);
      s.SetSize(Row, uint32_t(storedSize >= 0 ? storedSize : CellInt(*T, "@FLD@FileSize", Row)));
    }
  }

  Str location;
  // A shared pack already has its place. A null item is mapped to a reference to its source, a
  // test build to the file on disk, and the rest goes through StoreContent.
  if (!stored) {
    if (nullItem) {
      Str ref;
      WrapInVariableDelimiters(source, ref);
      MakeLocationText(lkNullItem, ref, Str(), Str(), location);
      AddToFilesMap(pack, location);
    } else if (!noSource && (Flags & bfTestBuild) && Kind != ikUninstaller) {
      MakeLocationText(lkPlainFile, source, Str(), Str(), location);
      AddToFilesMap(pack, location);
    } else if (!noSource) {
      if (!StoreContent(Flags, Kind, cabinet, source, pack, bytes, location)) return -1;
      if (!location.Empty()) AddToFilesMap(pack, location);
    }
  }
  if (Result) {
    Result->Location = location;
    Result->PackName = pack;
  }
  // A program to execute gets no record here; the caller reads its pack name from Result and
  // writes it into its own execution record.
  if (Kind != ikFolderRow && Kind != ikExecProgram) {
    // The model's uninstaller record names its pack itself.
    bool defaultRecord = Kind == ikUninstaller && !Pass.UninstallRecord.Empty();
    if (!(state & 6) && !pack.Empty() && !defaultRecord &&
        (Kind != ikUninstaller || BuildHost.HasItemsToInstall()))
      rec.Field("Pack id", pack);
    // The text is taken now, so a later change to rec has to take it again, as the 64-bit
    // registration below does.
    Str text = defaultRecord ? Pass.UninstallRecord : rec.Text();
    if (tableKind && execId != 0 && !(state & 6))
      WriteFileExecutions(Flags, execId, pack, Bitness);
    // An in-process server that is a 64-bit image is registered by the
    // 64-bit regsvr32 instead of the installer.
    if ((Kind == ikFile || Kind == ikTempFile) && (mode & 0x4000) && !noSource && BuildSystem &&
        BuildSystem->IsPE64File(source)) {
      // Clearing 0x4000 hands the registration over to the regsvr32 records: mode 0x4003 is
      // written as 0x3.
      rec.SetFieldHex("InstMode", uint32_t(mode & ~0x4000));
      text = rec.Text();
      WriteRegServerExecutions(*T, Row, pack, WithToken(target, Bitness));
    }
    int list = Kind == ikTempFile ? 1 : Kind == ikFont ? 2 : 0;
    if (!text.Empty()) AppendRecord(Pass.Lists[list], text);
  }
  if (Result) Result->Record = rec.Text();
  ++Pass.Written;
  return 0;
}

// Collects the executions tied to one installed file into four script lists named after its pack.
// A row may go into several of them: time 0x2020 writes both EXECUTE_IB_ and EXECUTE_UB_. Storing
// a program calls AddInstallItem again, but that goes no deeper, because an execution row is not a
// table kind and its own execution id stays 0.
void WriteFileExecutions(uint32_t Flags, int32_t ExecId, const Str& Pack, uint32_t Bitness) {
  TMainStream_Info* E = BuildTables.Executions;
  if (!E || !E->Stream) return;
  static const struct {
    int32_t Time;
    const char* Prefix;
  } lists[] = {{0x20, "EXECUTE_IB_"}, {0x40, "EXECUTE_IA_"}, {0x2000, "EXECUTE_UB_"},
               {0x4000, "EXECUTE_UA_"}};
  Str texts[4];
  for (int32_t row = 0; row < E->Stream->RowCount(); ++row) {
    if (CellInt(*E, "@FLD@FileExecId", row) != ExecId) continue;
    int32_t time = CellInt(*E, "@FLD@ExecTimeI", row);
    // 0x6060 is the sum of the four times in the table, so rows meant for other moments are left
    // to WriteExecutionSections.
    if (!(time & 0x6060)) continue;
    for (int i = 0; i < 4; ++i) {
      if (!(time & lists[i].Time)) continue;
      TRecordText r;
      AddCommonFields(r, *E, row);
      Str path = Cell(*E, "@FLD@ExecPath", row), source = Cell(*E, "@FLD@ExecSource", row);
      if (!source.Empty()) {
        // The program is stored once however many lists name it.
        TInstallItemResult res;
        if (AddInstallItem(source, Str(), E, Bitness, &res, nullptr, ikExecProgram, Flags, row) <
            0) {
          // There is no return value to carry the failure, so the status is set instead.
          // WriteTable and the next AddInstallItem both test it.
          ProgressStatus = ProgressCancelled;
          return;
        }
        r.Field("Pack id", res.PackName);
        if (path.Empty()) GetFileNamePart(source, path);
      }
      // The 0x20 and 0x40 lists name the program in Name, the 0x2000 and 0x4000 lists in Command.
      r.Field(lists[i].Time & 0x60 ? "Name" : "Command", path);
      r.Field("Args", Cell(*E, "@FLD@ExecArgs", row));
      Str work = Cell(*E, "@FLD@WrkDir", row);
      if (SameStr(work, Str("#Executing program folder"))) GetFolderPart(path, work);
      r.Field("WorkDir", work);
      r.FieldHex("InstMode", 0x02000000u);
      r.FieldHex("ExecMode", uint32_t(CellInt(*E, "@FLD@ExecModeI", row)));
      r.Field("LinkedVar", Cell(*E, "@FLD@LinkedVar", row));
      r.Field("Strings", Cell(*E, "@FLD@Strings", row));
      AppendRecord(texts[i], r.Text());
    }
  }
  for (int i = 0; i < 4; ++i)
    if (!texts[i].Empty()) WriteScriptList(SetupScript, Str(lists[i].Prefix) + Pack, texts[i]);
}

// Writes a pair of regsvr32 calls, /s to register silently and /s /u to unregister. They are
// appended, so executions already listed for the same pack stay, and the target is quoted because
// it may contain spaces.
void WriteRegServerExecutions(TMainStream_Info& T, int32_t Row, const Str& Pack, const Str& Target) {
  Str command;
  WrapInVariableDelimiters(Str("@@S64"), command);
  command += "\\regsvr32.exe";
  const char* sections[2] = {"EXECUTE_IA_", "EXECUTE_UB_"};
  const char* args[2] = {"/s \"", "/s /u \""};
  for (int i = 0; i < 2; ++i) {
    TRecordText r;
    AddCommonFields(r, T, Row);
    r.Field("Command", command);
    r.Field("Args", Str(args[i]) + Target + "\"");
    AppendRecordToScriptList(SetupScript, Str(sections[i]) + Pack, r.Text());
  }
}

namespace {

// Runs a table through AddInstallItem, one call per row and pass. A missing table counts as
// success and a skipped row does not stop the walk. Folder rows take both passes whatever their
// bitness cell says.
bool WriteTable(TMainStream_Info* T, int32_t Kind, uint32_t Flags, const TItemProgress& Callback) {
  if (!T || !T->Stream) return true;
  std::vector<int32_t> rows;
  InstallOrderRows(*T, rows);
  for (int32_t row : rows) {
    uint32_t passes[2];
    int n = 0;
    BitnessPasses(*T, row, Kind == ikFolderRow, passes, n);
    for (int p = 0; p < n; ++p) {
      int32_t r = AddInstallItem(Str(), Str(), T, passes[p], nullptr, Callback, Kind, Flags, row);
      if (r < 0) return false;
    }
  }
  // A cancellation raised inside WriteFileExecutions does not come back as -1, so the status is
  // checked once more after the last row.
  return ProgressStatus != ProgressCancelled;
}

} // namespace

// Without bfBuild no table is walked, but the sections and both sizes blocks are still written,
// with empty lists. With bfExtensionsRequired the file tables and the uninstaller are left out.
bool WriteFileSections(uint32_t Flags, const TItemProgress& Callback) {
  for (Str& l : Pass.Lists) l = Str();
  Pass.Sizes[0].Reset(BuildTables.Files && BuildTables.Files->Stream
                          ? BuildTables.Files->Stream->RowCount()
                          : 0);
  Pass.Sizes[1].Reset(BuildTables.TempFiles && BuildTables.TempFiles->Stream
                          ? BuildTables.TempFiles->Stream->RowCount()
                          : 0);
  bool ok = true;
  if (Flags & bfBuild) {
    ok = WriteTable(BuildTables.FolderTables[0], ikFolderRow, Flags, Callback) &&
         WriteTable(BuildTables.FolderTables[1], ikFolderRow, Flags, Callback);
    if (ok && !(Flags & bfExtensionsRequired))
      ok = WriteTable(BuildTables.Files, ikFile, Flags, Callback) &&
           WriteTable(BuildTables.TempFiles, ikTempFile, Flags, Callback);
    if (ok) ok = WriteTable(BuildTables.Fonts, ikFont, Flags, Callback);
  }
  if (ok && (Flags & bfBuild) && (Flags & ifUninstallerNeeded) && !(Flags & bfExtensionsRequired)) {
    Str image;
    if (!BuildSystem || !BuildSystem->ReadDataPayload(Str("MZu"), image)) {
      BuildError(Str("Error!"), Str("The uninstall file is missing!|nThe uninstall support is corrupted!"));
    } else {
      // AddInstallItem takes the image from Pass, since "MZu" is a label and not a path on disk.
      // It is released right after the call so that the bytes are not held for the rest of the
      // build.
      Pass.UninstallerImage = image;
      ok = AddInstallItem(Str("MZu"), Str("#UNINSTALLER#"), nullptr, 1, nullptr, Callback,
                          ikUninstaller, Flags, -1) >= 0;
      Pass.UninstallerImage = Str();
    }
  }
  if (!ok) return false;
  if (!(Flags & bfExtensionsRequired)) {
    WriteScriptList(SetupScript, Str("FILES"), Pass.Lists[0]);
    WriteScriptList(SetupScript, Str("FILES_TEMP"), Pass.Lists[1]);
  }
  WriteScriptList(SetupScript, Str("EMBEDDED_FONTS"), Pass.Lists[2]);
  Str error;
  if (!MainSetupStream.AddBlock(Str("#FILESZS#"), Pass.Sizes[0].Bytes(), false, Str(), error) ||
      !MainSetupStream.AddBlock(Str("#FILETMPSZS#"), Pass.Sizes[1].Bytes(), false, Str(), error)) {
    BuildError(Str("Building error"), error);
    return false;
  }
  return true;
}
