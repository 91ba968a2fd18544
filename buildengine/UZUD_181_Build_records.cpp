// The record sections of shortcuts, registry values, executions, INI
// entries, special system changes and support libraries.
#include <cstdio>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Compress.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include <string>
#include "tables/MemObj.h"
#include "text/Strut.h"

namespace {

// Calls Each for every row in install order and every bitness it selects;
// rows without a group are left out.
template <class F> void ForEachItem(TMainStream_Info* T, F Each) {
  // Covers a missing table as well as an empty one, so callers can pass the table without testing
  // it first.
  if (!HasRows(T)) return;
  std::vector<int32_t> rows;
  InstallOrderRows(*T, rows);
  for (int32_t row : rows) {
    Str groups;
    GetItemGroups(*T->Stream, row, groups);
    if (groups.Empty()) continue;
    uint32_t passes[2];
    int n = 0;
    // Only the passes the row selects are run, so a row with both bits set calls Each twice and
    // may give two records.
    BitnessPasses(*T, row, false, passes, n);
    for (int p = 0; p < n; ++p) Each(row, passes[p], groups);
  }
}

Str KeyWithToken(const Str& Key, uint32_t Bitness) {
  Str k = Key;
  Add3264KeyTokens(k, Bitness);
  return k;
}

} // namespace

// Writes one LINKS record per shortcut and pass. The section is written even when the list is
// empty.
void WriteLinksSection(uint32_t) {
  TMainStream_Info* T = BuildTables.Links;
  Str list;
  ForEachItem(T, [&](int32_t row, uint32_t bits, const Str& groups) {
    TRecordText r;
    r.Field("Tag", Cell(*T, "@FLD@Tag", row));
    r.Field("Groups", groups);
    Str folder = Cell(*T, "@FLD@FileDir", row);
    Str inner = folder;
    if (StartsWithStr(inner, VarOpenDelimiter)) DeleteStrRange(inner, 0, VarOpenDelimiter.Length(), 0);
    Str cnd;
    // When the shortcuts page offers the desktop choice, desktop shortcuts depend on its variable;
    // the quick launch test below works the same way. The literal is split after \xA7 because a
    // hex escape takes in every hex digit that follows, and D is one.
    if (ReadIniInt(SetupScript, Str("PAGE_LNKO"), Str("\xA7" "DSKTPON"), 0) &&
        (StartsWithStr(inner, Str("@DESKTOP")) || StartsWithStr(inner, Str("@COMMON_DESKTOP"))))
      WrapInVariableDelimiters(Str("\xA7" "DSKTP"), cnd);
    if (ReadIniInt(SetupScript, Str("PAGE_LNKO"), Str("\xA7" "QUICKON"), 0) &&
        StartsWithStr(inner, Str("@QUICKLAUNCH")))
      WrapInVariableDelimiters(Str("\xA7" "QUICK"), cnd);
    r.Field("CndInt", cnd);
    int32_t mode = TargetInstallMode(CellInt(*T, "@FLD@IMINT", row), folder);
    r.FieldHex("InstMode", uint32_t(mode));
    AddCommonFields(r, *T, row);
    Str name, caption;
    // A caption with text references is used in that form; otherwise the plain caption cell names
    // the shortcut.
    GetRowTextReference(*T, 1, row, caption);
    if (caption.Empty()) caption = Cell(*T, "@FLD@Caption", row);
    CombinePath(folder, caption, 0, name);
    r.Field("Name", WithToken(name, bits));
    Str alias = Cell(*T, "@FLD@Alias", row);
    // The default alias is built from the plain caption, even when Name uses a text reference.
    if (alias.Empty()) CombinePath(folder, Cell(*T, "@FLD@Caption", row), 0, alias);
    r.Field("Alias", WithToken(alias, bits));
    r.Field("Link", WithToken(Cell(*T, "@FLD@LinkLinked", row), bits));
    r.Field("WorkDir", WithToken(Cell(*T, "@FLD@WrkDir", row), bits));
    r.Field("Args", WithToken(Cell(*T, "@FLD@ExecArgs", row), bits));
    r.Field("Icon", Cell(*T, "@FLD@Icon", row));
    r.Field("IconIx", Cell(*T, "@FLD@IconIx", row));
    r.FieldHex("ShowMode", uint32_t(CellInt(*T, "@FLD@ShowModeInt", row)));
    r.FieldHex("HotKey", uint32_t(CellInt(*T, "@FLD@HotKeyInt", row)));
    r.Field("Strings", Cell(*T, "@FLD@Strings", row));
    AppendRecord(list, r.Text());
  });
  WriteScriptList(SetupScript, Str("LINKS"), list);
}

// Writes the REGISTRY section from the table, followed by the default uninstall records. It
// returns false when the user declines per-user keys in a per-machine setup. WriteFileTypeRecords
// and WriteSpecialChangesSection add to the same section by appending.
bool WriteRegistrySection(uint32_t Flags) {
  TMainStream_Info* T = BuildTables.Registry;
  Str list;
  bool stop = false;
  ForEachItem(T, [&](int32_t row, uint32_t bits, const Str& groups) {
    // ForEachItem cannot be left early, so after a refusal the remaining rows are passed over
    // here.
    if (stop) return;
    Str key = Cell(*T, "@FLD@RegKey", row);
    int32_t mode = TargetInstallMode(CellInt(*T, "@FLD@IMINT", row), key);
    // Only keys classified as 3, such as those under HKEY_CURRENT_USER, raise the question, and
    // only when the setup installs for the whole machine.
    if (ClassifyTarget(key) == 3 && IsPerMachineInstall()) {
      // Asked once per build: the answer holds for both passes.
      if (!Pass.PerUserAsked) {
        Pass.PerUserAsked = true;
        Pass.PerUserAnswer = BuildHost.Ask(
            bqPerUserRegistry, Str("Warning"),
            Str("One or more values have listed to be installed into a|nregistry key that "
                "belongs to HKEY_CURRENT_USER.|nBecause the 'per machine' option has been "
                "checked,|nyour application will have to work for all the users,|nnot just for "
                "a single user.|nSuch kind of registry values could be never accessed|nby more "
                "users.|n|nDo you want to continue with the building process anyway?"));
      }
      if (!Pass.PerUserAnswer) stop = true;
    }
    TRecordText r;
    r.Field("Tag", Cell(*T, "@FLD@Tag", row));
    r.Field("Groups", groups);
    r.FieldHex("InstMode", uint32_t(mode));
    AddCommonFields(r, *T, row);
    r.Field("Key", KeyWithToken(key, bits));
    r.Field("Name", Cell(*T, "@FLD@RegValName", row));
    r.Field("Type", Cell(*T, "@FLD@RegValType", row));
    Str data;
    // The data prefers its text reference, so that it can follow the setup's language, and falls
    // back to the plain cell.
    GetRowTextReference(*T, 2, row, data);
    if (data.Empty()) data = Cell(*T, "@FLD@RegValData", row);
    r.Field("Data", data);
    r.Field("Strings", Cell(*T, "@FLD@Strings", row));
    r.Field("Alias", Cell(*T, "@FLD@Alias", row));
    AppendRecord(list, r.Text());
  });
  if (!ProjectIsAddOnBuild()) {
    Str guid = ReadInfoTextNeutral(Str("GLOBAL"), Str("ProductGUID"));
    // The product name stands in when the project has no GUID, so the uninstall key can still be
    // filled.
    if (guid.Empty()) guid = ReadInfoTextNeutral(Str("GLOBAL"), Str("Product"));
    WriteIniKey(SetupScript, Str("GLOBAL"), Str("UninstallKey"), guid);
  }
  if ((Flags & bfBuild) && (Flags & ifRegistryUninstall) && BuildHost.HasItemsToInstall()) {
    // The bits are added to what Pass.InstallWord already holds: 0x2 for the uninstall entries,
    // and 0x10 as well when AdminReq is set.
    Pass.InstallWord |= 0x2;
    if (ReadInfoGlobalInt(Str("AdminReq"), 0) != 0) Pass.InstallWord |= 0x10;
    for (const Str& def : DefaultUninstallRegRecords) {
      Str rec = DefaultRecordText(def);
      if (ProjectIsAddOnBuild()) {
        // An add-on refers to the product it extends, so both variables are switched to their OLD
        // counterparts in each default record.
        ReplaceAllText(rec, Str("@UNINSTKEY"), Str("@OLDUNINSTKEY"), 1);
        ReplaceAllText(rec, Str("@PRODUCTCAPTION"), Str("@OLDPRDCPTN"), 1);
      }
      if (!rec.Empty()) AppendRecord(list, rec);
    }
  }
  WriteScriptList(SetupScript, Str("REGISTRY"), list);
  return !stop;
}

void WriteExecutionSections(uint32_t Flags) {
  TMainStream_Info* T = BuildTables.Executions;
  // The order of this table is also the priority, and the index matches lists[]. A row goes to the
  // first time that fits: 0x14 holds both 4 and 0x10 and lands in EXECUTE_AFTER only.
  // WriteFileExecutions differs, as there one row can reach several lists.
  static const struct {
    int32_t Time;
    const char* Section;
  } times[] = {{4, "EXECUTE_AFTER"},  {0x10, "EXECUTE_USER"},
               {1, "EXECUTE_START"},  {8, "EXECUTE_END"},
               {2, "EXECUTE_BEFORE"}, {0x200, "EXECUTE_UNINSTALL_BEFORE"},
               {0x400, "EXECUTE_UNINSTALL_AFTER"}};
  Str lists[7];
  ForEachItem(T, [&](int32_t row, uint32_t bits, const Str& groups) {
    int32_t time = CellInt(*T, "@FLD@ExecTimeI", row);
    int slot = -1;
    for (int i = 0; i < 7 && slot < 0; ++i)
      if (time & times[i].Time) slot = i;
    if (slot < 0) return; // uninstaller start or end only: no section
    TRecordText r;
    r.Field("Tag", Cell(*T, "@FLD@Tag", row));
    r.Field("Groups", groups);
    AddCommonFields(r, *T, row);
    Str path = Cell(*T, "@FLD@ExecPath", row);
    Str source = Cell(*T, "@FLD@ExecSource", row);
    if (!source.Empty()) {
      TInstallItemResult res;
      // The program is packed into the setup and the record names its pack. On failure the status
      // is set to cancelled, which makes later AddInstallItem calls return at once.
      if (AddInstallItem(source, Str(), T, bits, &res, nullptr, ikExecProgram, Flags, row) < 0) {
        ProgressStatus = ProgressCancelled;
        return;
      }
      r.Field("Pack id", res.PackName);
      // With no path given, the packed program runs under its own file name.
      if (path.Empty()) GetFileNamePart(source, path);
    }
    // The caption's texts live under the row's own key.
    EnsureRowId(*T, 2, row);
    Str caption = Cell(*T, "@FLD@Caption", row);
    if ((time & 0x10) && !caption.Empty()) {
      // On the final page: the execution's image beside its caption, and
      // "?" for a check box that starts checked.
      Str image = Cell(*T, "@FLD@ExecImage", row);
      if (!image.Empty()) {
        Str look;
        WriteIniTopKey(look, Str("IMGNAME"), image);
        // The image key is built from the bare caption, so this has to happen before the question
        // mark is added.
        WriteIniKey(SetupScript, Str("EXECUTE"), MakeVisualImageKey(caption), look);
      }
      if (CellInt(*T, "@FLD@ExecSelected", row)) caption += "?";
    }
    r.Field("Caption", caption);
    r.Field("Args", WithToken(Cell(*T, "@FLD@ExecArgs", row), bits));
    r.Field("Command", WithToken(path, bits));
    Str work = Cell(*T, "@FLD@WrkDir", row);
    // The placeholder is replaced by the folder of the command; without one in the path, there is
    // no folder to take.
    if (SameStr(work, Str("#Executing program folder"))) GetFolderPart(path, work);
    r.Field("WorkDir", WithToken(work, bits));
    r.Field("LinkedVar", Cell(*T, "@FLD@LinkedVar", row));
    // The flag is set when the setup has to wait, and also whenever the program comes from a pack,
    // whatever the wait cell says.
    r.FieldHex("InstMode",
               CellInt(*T, "@FLD@ExecWait", row) || !source.Empty() ? 0x02000000u : 0u);
    r.Field("Strings", Cell(*T, "@FLD@Strings", row));
    AppendRecord(lists[slot], r.Text());
  });
  // Only times that have records get a section.
  for (int i = 0; i < 7; ++i)
    if (!lists[i].Empty()) WriteScriptList(SetupScript, Str(times[i].Section), lists[i]);
}

// Writes run records for temporary files marked to run before or after the installation; a file
// with both marks goes into both lists. Rows are taken in table order, not in install order as
// ForEachItem does. The file itself is packed by WriteFileSections, so there is no pack id here.
void WriteTempExecutionSections(uint32_t) {
  TMainStream_Info* T = BuildTables.TempFiles;
  if (!HasRows(T)) return;
  Str before, after;
  for (int32_t row = 0; row < T->Stream->RowCount(); ++row) {
    bool runBefore = CellInt(*T, "@FLD@RunBefore", row), runAfter = CellInt(*T, "@FLD@RunAfter", row);
    if (!runBefore && !runAfter) continue;
    Str groups;
    GetItemGroups(*T->Stream, row, groups);
    if (groups.Empty()) continue;
    uint32_t passes[2];
    int n = 0;
    BitnessPasses(*T, row, false, passes, n);
    for (int p = 0; p < n; ++p) {
      TRecordText r;
      r.Field("Groups", groups);
      AddCommonFields(r, *T, row);
      Str command;
      // The command is the place where the temporary file was put: its folder joined with its
      // output name.
      CombinePath(Cell(*T, "@FLD@FileDir", row), Cell(*T, "@FLD@FileOut", row), 0, command);
      r.Field("Command", WithToken(command, passes[p]));
      r.Field("Args", WithToken(Cell(*T, "@FLD@ExecArgs", row), passes[p]));
      r.Field("LinkedVar", Cell(*T, "@FLD@LinkedVar", row));
      Str work = Cell(*T, "@FLD@WrkDir", row);
      // An empty working folder means the file's own folder here, the same as the placeholder.
      if (work.Empty() || SameStr(work, Str("#Executing program folder")))
        work = Cell(*T, "@FLD@FileDir", row);
      r.Field("WorkDir", WithToken(work, passes[p]));
      r.FieldHex("InstMode", 0x02000000u);
      r.Field("Strings", Cell(*T, "@FLD@Strings", row));
      if (runBefore) AppendRecord(before, r.Text());
      if (runAfter) AppendRecord(after, r.Text());
    }
  }
  if (!before.Empty()) WriteScriptList(SetupScript, Str("EXECUTE_TEMP_BEFORE"), before);
  if (!after.Empty()) WriteScriptList(SetupScript, Str("EXECUTE_TEMP_AFTER"), after);
}

// Writes one INIFILE_ENTRIES record per entry and pass. Several entries can name the same file,
// each with its own section and key.
void WriteIniEntriesSection(uint32_t) {
  TMainStream_Info* T = BuildTables.IniEntries;
  Str list;
  ForEachItem(T, [&](int32_t row, uint32_t bits, const Str& groups) {
    TRecordText r;
    r.Field("Tag", Cell(*T, "@FLD@Tag", row));
    r.Field("Groups", groups);
    Str file = Cell(*T, "@FLD@FileIn", row), folder;
    // Only the folder of the INI file decides whether the top mode bit is set.
    GetFolderPart(file, folder);
    int32_t mode = TargetInstallMode(CellInt(*T, "@FLD@IMINT", row), folder);
    r.FieldHex("InstMode", uint32_t(mode));
    AddCommonFields(r, *T, row);
    r.Field("Name", WithToken(file, bits));
    r.Field("Key", Cell(*T, "@FLD@INIValName", row));
    r.Field("Sec", Cell(*T, "@FLD@INISec", row));
    r.FieldHex("WriteMode", uint32_t(CellInt(*T, "@FLD@INIWModeI", row)));
    Str data;
    GetRowTextReference(*T, 2, row, data);
    if (data.Empty()) data = Cell(*T, "@FLD@INIValData", row);
    r.Field("Data", data);
    r.Field("Strings", Cell(*T, "@FLD@Strings", row));
    r.Field("Alias", Cell(*T, "@FLD@Alias", row));
    AppendRecord(list, r.Text());
  });
  WriteScriptList(SetupScript, Str("INIFILE_ENTRIES"), list);
}

// 1 PATH, 2 PATHEXT, -1 a variable of the system, 0 any other.
int32_t EnvironmentVariableKind(const Str& Name) {
  // These two are singled out because WriteSpecialChangesSection extends their lists instead of
  // refusing them or treating them as ordinary variables.
  if (SameStr(Name, Str("PATH"))) return 1;
  if (SameStr(Name, Str("PATHEXT"))) return 2;
  // The list names LOGONSEVER; the real variable LOGONSERVER is protected too.
  static const char* const system[] = {
      "ALLUSERSPROFILE", "APPDATA", "CD", "CLIENTNAME", "CMDCMDLINE", "CMDEXTVERSION",
      "CommonProgramFiles", "COMPUTERNAME", "COMSPEC", "DATE", "HOMEDRIVE", "HOMEPATH",
      "HOMESHARE", "LOGONSEVER", "LOGONSERVER", "NUMBER_OF_PROCESSORS", "OS",
      "PROCESSOR_ARCHITECTURE", "PROCESSOR_IDENTIFIER", "PROCESSOR_LEVEL", "PROCESSOR_REVISION",
      "ProgramFiles", "PROMPT", "RANDOM", "SESSIONNAME", "SYSTEMDRIVE", "SYSTEMROOT", "TIME",
      "USERDOMAIN", "USERNAME", "USERPROFILE", "WINDIR"};
  for (const char* s : system)
    if (SameStr(Name, Str(s))) return -1;
  return 0;
}

namespace {

// Cuts spaces, tabs and line breaks from both ends; a text made only of these becomes empty, which
// callers take as not given.
Str Trimmed(const Str& Text) {
  std::string_view v = Text.View();
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\r' || v.front() == '\n'))
    v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r' || v.back() == '\n'))
    v.remove_suffix(1);
  return Str(v);
}

// A text of the row that a registry record needs as its data, copied with
// its language variants to a key "*DATA" + 0x14 + number of [REGISTRY];
// the reference to that key, or the text itself when it has no variants.
Str RegistryDataText(TMainStream_Info& T, int32_t Row, int32_t Slot, const char* Field) {
  Str ref;
  if (IdSlot(T, Slot) && !IdSlot(T, Slot)->IdField.Empty()) {
    char key[16];
    // The counter lives in Pass, so each copied text gets its own key across the build. Number 26
    // gives 001A. It advances even when no reference comes back, so gaps in the numbers are
    // harmless.
    std::snprintf(key, sizeof key, "%.4X", Pass.DataNum++);
    CopyRowTextToKey(SetupScript, T, Slot, ref, 0, Str("*DATA\x14") + key, Str("REGISTRY"), Row);
    if (!ref.Empty()) return ref;
  }
  return Cell(T, Field, Row);
}

} // namespace

// Registers a file type with the shell: the extension points to a class key, which holds a
// description, an optional icon, the open command and up to four more verbs. The records are
// appended straight to REGISTRY. They have no Name field, so each one sets its key's own value.
void WriteFileTypeRecords(TMainStream_Info& T, int32_t Row, uint32_t Bits, const Str& Groups) {
  std::string ext(Cell(T, "@FLD@SysChgS1", Row).View());
  while (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  while (!ext.empty() && ext.back() == '.') ext.pop_back();
  Str command = Trimmed(Cell(T, "@FLD@SysChgS2", Row));
  Str regName = Trimmed(Cell(T, "@FLD@SysChgS3", Row));
  // Without a class name one is made from the extension and the program. For .txt and the command
  // "C:\App\Edit.exe" "%1" with its quotes, the program is C:\App\Edit.exe and the class is
  // File.Type.txt.Edit.exe.
  if (regName.Empty()) {
    // The program: the command's first token, double quotes honoured.
    std::string c(command.View()), program;
    if (!c.empty() && c[0] == '"') {
      size_t q = c.find('"', 1);
      // Without a closing quote the rest of the command is taken as the program.
      program = c.substr(1, q == std::string::npos ? std::string::npos : q - 1);
    } else {
      // An unquoted command ends at its first space, or is taken whole when it has none, so a path
      // with spaces needs quotes.
      program = c.substr(0, c.find(' '));
    }
    Str name;
    GetFileNamePart(Str(program), name);
    regName = Str("File.Type.") + Str(ext) + "." + name;
  }
  Str classKey = Str("HKEY_CLASSES_ROOT\\") + regName;
  // Each record repeats the row's groups and conditions, so the keys of one file type are
  // installed or left out together.
  auto add = [&](const char* Type, const Str& Key, const Str& Data) {
    TRecordText r;
    r.Field("Groups", Groups);
    AddCommonFields(r, T, Row);
    r.Field("Type", Str(Type));
    r.Field("Key", KeyWithToken(Key, Bits));
    r.Field("Data", Data);
    AppendRecordToScriptList(SetupScript, Str("REGISTRY"), r.Text());
  };
  add("T", Str("HKEY_CLASSES_ROOT\\.") + Str(ext), regName);
  // The class description can have language variants, so it goes through RegistryDataText.
  add("T", classKey, RegistryDataText(T, Row, 2, "@FLD@Caption"));
  Str icon = Cell(T, "@FLD@SysChgS4", Row);
  if (!icon.Empty()) add("TEXTEXP", classKey + "\\DefaultIcon", icon);
  add("TEXTEXP", classKey + "\\Shell\\Open\\Command", WithToken(command, Bits));
  // Each pair names the cell with the verb's name and the cell with its command.
  static const char* const verbs[4][2] = {{"@FLD@SysChgS5", "@FLD@SysChgS7"},
                                          {"@FLD@SysChgS8", "@FLD@SysChgS10"},
                                          {"@FLD@SysChgS11", "@FLD@SysChgS13"},
                                          {"@FLD@SysChgS14", "@FLD@SysChgS16"}};
  for (int v = 0; v < 4; ++v) {
    Str verbCommand = Trimmed(Cell(T, verbs[v][1], Row));
    // A verb without a command is left out. The default names follow the position, so if only the
    // third has a command and no name, it is called Verb3.
    if (verbCommand.Empty()) continue;
    Str verb = Trimmed(Cell(T, verbs[v][0], Row));
    if (verb.Empty()) verb = Str("Verb") + Str(std::to_string(v + 1));
    Str key = classKey + "\\Shell\\" + verb;
    // The visible text of the four verbs uses text slots 7 to 10, in the order of the table.
    add("T", key, RegistryDataText(T, Row, 7 + v, verbs[v][0]));
    add("TEXTEXP", key + "\\Command", WithToken(verbCommand, Bits));
  }
}

// Type 2 rows register a file type and type 1 rows set an environment variable; other types are
// passed over. A variable is written twice, as a SET line in Autoexec.bat and as a value under the
// machine's Environment key.
void WriteSpecialChangesSection(uint32_t) {
  TMainStream_Info* T = BuildTables.SpecialChanges;
  ForEachItem(T, [&](int32_t row, uint32_t bits, const Str& groups) {
    if (CellInt(*T, "@FLD@TypeI", row) == 2) {
      WriteFileTypeRecords(*T, row, bits, groups);
      return;
    }
    if (CellInt(*T, "@FLD@TypeI", row) != 1) return;
    Str name = Cell(*T, "@FLD@SysChgS1", row);
    int32_t kind = EnvironmentVariableKind(name);
    // Variables owned by Windows are reported and skipped, and the rest of the table is still
    // written.
    if (kind < 0) {
      BuildHost.Message(Str("Special System Changes Error"),
                        Str("The environment variable:|n'") + name +
                            "'|ncannot be modified by the installer|nbecause it belongs to the "
                            "Operating System.|nThe related installation commands|nhave been "
                            "skipped.");
      return;
    }
    Str value;
    {
      std::string_view v = Cell(*T, "@FLD@SysChgS2", row).View();
      while (!v.empty()) {
        size_t n = v.find("\r\n");
        std::string_view l = v.substr(0, n);
        v = n == std::string_view::npos ? std::string_view() : v.substr(n + 2);
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.remove_suffix(1);
        if (l.empty()) continue;
        if (!value.Empty()) value += ";";
        value += Str(l);
      }
    }
    Str rwop, rwopReg;
    if (kind > 0) {
      Str defaults(kind == 1 ? "%SystemRoot%\\system32;%SystemRoot%" : ".COM;.EXE;.BAT;.CMD");
      // Entries that Windows has by default are taken out, so that the setup does not add them
      // again or remove them later. If nothing is left, the row needs no record: a PATH text of
      // only %SystemRoot% writes nothing.
      value = SubtractListItems(value, defaults);
      if (value.Empty()) return;
      Str tail = Str("\x0E!%\x0F\x0E!!\x0F[;]-");
      if (kind == 1) {
        rwop = Str("[;]-W\x0F") + value + "\x0ESPath\x0F\x0E[:]+\x0F" + tail;
        rwopReg = Str("[;]-W\x0F") + value + "\x0E[:]+\x0F" + tail;
      } else {
        rwop = rwopReg = Str("[:]+\x0F") + value + tail;
      }
    }
    TRecordText ini;
    ini.Field("Groups", groups);
    AddCommonFields(ini, *T, row);
    // The conditions of the two records are opposites, so Autoexec.bat is meant for Windows
    // without NT and the registry value for NT.
    ini.Field("Condition", Str("NOT (IsNT())"));
    if (kind > 0) {
      ini.FieldHex("InstMode", 0x00040003);
      ini.FieldHex("WriteMode", 0x40);
      ini.Field("RWOP", rwop);
    }
    Str boot;
    WrapInVariableDelimiters(Str("@BOOTROOT"), boot);
    ini.Field("Name", boot + "Autoexec.bat");
    // The key includes the SET command, so for a variable named TOOLS it is SET TOOLS.
    ini.Field("Key", Str("SET ") + name);
    AppendRecordToScriptList(SetupScript, Str("INIFILE_ENTRIES"), ini.Text());
    TRecordText reg;
    reg.Field("Groups", groups);
    AddCommonFields(reg, *T, row);
    reg.Field("Type", Str("TEXTEXP?"));
    reg.Field("Condition", Str("IsNT()"));
    reg.Field("RWOP", rwopReg);
    reg.FieldHex("InstMode", 3);
    reg.Field("Key", KeyWithToken(Str("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\"
                                      "Session Manager\\Environment"),
                                  bits));
    reg.Field("Name", name);
    AppendRecordToScriptList(SetupScript, Str("REGISTRY"), reg.Text());
  });
  WriteIniKey(SetupScript, Str("SPECIALSYSCHGS"), Str(), Str());
}

// Packs each support library into the main stream and lists it in SUPPORTDLL. A library that
// cannot be read or added is reported and left out, and the others still go in.
void WriteSupportLibraries() {
  TMainStream_Info* T = BuildTables.SupportLibraries;
  if (!HasRows(T)) return;
  Str list;
  for (int32_t i = 0; i < T->Stream->RowCount(); ++i) {
    Str path = Cell(*T, "Name", i);
    // Project variables are expanded before reading, since the path may be written in terms of
    // them.
    BuildHost.ExpandProjectVariables(path);
    Str bytes;
    if (!BuildSystem || BuildSystem->ReadFile(path, bytes) != rrOk) {
      BuildHost.Message(Str("Error!"), Str("Error opening the library file:|n") + path);
      continue;
    }
    char block[32], name[32];
    // Block and file names use the table row: row 0 gives #SETUPDLL0# and _ZUDLIB0.DLL. A skipped
    // row leaves a gap, so the numbers need not be consecutive.
    std::snprintf(block, sizeof block, "#SETUPDLL%d#", i);
    std::snprintf(name, sizeof name, "_ZUDLIB%d.DLL", i);
    Str error;
    if (!MainSetupStream.AddBlock(Str(block), bytes, true, Str(), error)) {
      BuildError(Str("Building error"), error);
      continue;
    }
    Str proc = Cell(*T, "@FLD@ProcName", i);
    // A library without a procedure name of its own is called through ONNEWPAGE.
    if (proc.Empty()) proc = Str("ONNEWPAGE");
    TRecordText r;
    r.Field("Groups", Str("BASE"));
    r.Field("Name", Str(name));
    // The pack id repeats the block name, which is how the record finds the library's content in
    // the stream.
    r.Field("Pack id", Str(block));
    r.Field("Key", proc);
    AppendRecord(list, r.Text());
  }
  WriteScriptList(SetupScript, Str("SUPPORTDLL"), list);
}

namespace {

// Returns the first row whose reference name matches, or -1. With duplicate names the later rows
// are not found.
int32_t FindImageRow(TMainStream_Info& T, const Str& RefName) {
  for (int32_t row = 0; row < T.Stream->RowCount(); ++row)
    if (SameStr(Cell(T, "REFNAME", row), RefName)) return row;
  return -1;
}

// Adds the row's picture to the stream under Name. A row without picture bytes is passed over
// without an error.
void EmbedImage(TMainStream_Info& T, int32_t Row, const Str& Name) {
  int32_t f = T.Stream->FieldIndexByName(Str("MINFO"));
  TMemBufInfo* b = f >= 0 ? T.Stream->BufferCell(f, Row) : nullptr;
  if (!b || b->Size == 0) return;
  Str error;
  // One picture under its name; a block of that name already there stays.
  if (!MainSetupStream.AddBlock(Name, Str(b->Data, b->Size), true, Str("image ") + Name, error))
    BuildError(Str("Building error"), error);
}

} // namespace

// Embeds images in two steps: first those that visual properties mark for embedding, then the
// table rows flagged as embedded. Both use the image's name as the block name, so an image reached
// both ways shares a single block.
void WriteImages() {
  TMainStream_Info* T = BuildTables.Images;
  if (!HasRows(T)) return;
  // Every visual property that names an image marked for embedding.
  struct TWalk {
    std::vector<std::pair<Str, Str>> Keys;
  } walk;
  // The keys are collected before anything is changed, because the second loop writes to the same
  // script text that this walk reads.
  ForEachIniEntry(
      SetupScript, &IniSyntaxQuoted,
      [](const Str& Sec, const Str& Key, void* User) {
        if (StartsWithStr(Key, Str("VPS_")))
          static_cast<TWalk*>(User)->Keys.emplace_back(Sec, Key);
        // Returning true keeps the walk going to the last entry.
        return true;
      },
      &walk, 2);
  for (const auto& [sec, key] : walk.Keys) {
    Str value = ReadIniKeyRaw(SetupScript, sec, key);
    Str image = ReadIniTopKey(value, Str("IMGNAME"));
    StripVariableDelimitersInPlace(image);
    // The call takes the modifier prefix off image and returns its bits, so the name read below is
    // free of it. Properties without bit 0x10 keep their reference and embed nothing.
    if (!(TakeModifierPrefix(image) & 0x10)) continue;
    Str name = ReadColonKey(image, Str("Name"));
    // A value without a Name key is the image name itself.
    if (name.Empty()) name = image;
    int32_t row = FindImageRow(*T, name);
    if (row < 0) continue;
    EmbedImage(*T, row, name);
    int32_t mask = CellInt(*T, "MASKCOLOR", row);
    // A mask colour of 0x1FFFFFFF leaves the property as it is. Any other colour is written into
    // it as MASK, and the changed value goes back under the same key.
    if (mask != 0x1FFFFFFF) {
      Str hex;
      HexDollar8(mask, hex);
      WriteIniTopKey(value, Str("MASK"), hex);
      WriteIniKey(SetupScript, sec, key, value);
    }
  }
  for (int32_t row = 0; row < T->Stream->RowCount(); ++row)
    if (CellInt(*T, "@FLD@Embedded", row)) EmbedImage(*T, row, Cell(*T, "REFNAME", row));
}
