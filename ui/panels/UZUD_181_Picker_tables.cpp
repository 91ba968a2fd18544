// The picker's constant tables: built-in variable entries, the functions
// with their arguments, and the three tree texts.
#include "ui/panels/UZUD_181_Picker_tables.h"

#include <cstdio>
#include <string>

namespace {

// clang-format off
const TPickerEntry SystemEntries[] = {
    {"@WINVERSION", "Windows version (major.minor)"},
    {"@WINVERMAJ", "Windows major version"},
    {"@WINVERMIN", "Windows minor version"},
    {"@WINPLTFRM", "Windows platform"},
    {"@WINPLTFRMN", "Windows platform number"},
    {"@WINUSER", "Registered Windows user"},
    {"@WINREGORG", "Registered Windows organization"},
    {"@CURRUSER", "Current user name"},
    {"@TIME", "Time the installer was started"},
    {"@DATE", "Date (short) the installer was started"},
    {"@LDATE", "Date (long) the installer was started"},
    {"@TICKCOUNT", "Seconds elapsed since the installer was started"},
    {"@LIVEDATE", "Current date (short) updated continuously"},
    {"@LIVELDATE", "Current date (long) updated continuously"},
    {"@LIVETIME", "Current time updated continuously"},
    {"@BROWSER", "Default Internet browser"},
};
// @INSTGROUPS and @GROUPS are also expected in the Groups category when it is filled alone, so
// renaming either one here affects two categories.
const TPickerEntry InstallerStateEntries[] = {
    {"@DISKFREE", "Free space on the target disk"},
    {"@DISKSIZE", "Size of the target disk"},
    {"@LANGUAGE", "Installer language name"},
    {"@LANGCODE", "Installer language code"},
    {"@PRODUCT", "Product name"},
    {"@PRODUCTID", "Product id"},
    {"@PRODUCTGUID", "Product GUID"},
    {"@PRODUCTCAPTION", "Product caption"},
    {"@COMPANY", "Company name"},
    {"@UNINSTKEY", "Uninstall registry key"},
    {"@SETUPNAME", "Installer file name"},
    {"@SETUPPATH", "Installer folder"},
    {"@RSETUPNAME", "Original installer file name"},
    {"@RSETUPPATH", "Original installer folder"},
    {"@PROCESSID", "Installer process id"},
    {"@PROCESSTHREAD", "Installer thread id"},
    {"@COMMANDLINE", "Installer command line"},
    {"@SETUPRESULT", "Installation result"},
    {"@@CURRPAGE", "Current installer page"},
    {"@VERSION", "Product version"},
    {"@SMFOLDERSUB", "Start menu sub-folder"},
    {"@DLGFILE", "File chosen in the last file dialog"},
    {"@INSTREJECT", "Rejected installation"},
    {"@INSTTYPE", "Installation type caption"},
    {"@TYPE", "Installation type number"},
    {"@INSTGROUPS", "Installing groups captions, separated by ','"},
    {"@GROUPS", "Installing groups names, separated by ';'"},
    {"@INSTAMOUNT", "Amount of bytes to install"},
};
// Row order does not decide what the user sees, because the filled list is sorted by name: a fresh
// fill of this category selects @DOWNLOADAMOUNT, the last row here.
const TPickerEntry ProgressEntries[] = {
    {"@INSTPERCENT", "Installation progress in percent"},
    {"@INSTITEM", "Item being installed"},
    {"@INSTITEMSOURCE", "Source of the item being installed"},
    {"@INSTITEMCAPTION", "Caption of the item being installed"},
    {"@DOWNLOADLEVEL", "Download level"},
    {"@DOWNLOADPERCENT", "Download progress in percent"},
    {"@DOWNLOADAMOUNT", "Bytes downloaded"},
};
// The order matters at the end: the last OldGroupEntryCount (6) of the 17 rows, indexes 11 to 16,
// are the old-group entries. Add other rows above them, or change the constant when that tail
// grows or shrinks.
const TPickerEntry OldInstallationEntries[] = {
    {"@OLDTGT", "Folder of the old installation"},
    {"@OLDTIME", "Time of the old installation"},
    {"@OLDDATE", "Date of the old installation"},
    {"@OLDPRD", "Product name of the old installation"},
    {"@OLDPRDGUID", "Product GUID of the old installation"},
    {"@OLDPRDID", "Product id of the old installation"},
    {"@OLDPRDCPTN", "Product caption of the old installation"},
    {"@OLDPRDCOMPANY", "Company of the old installation"},
    {"@OLDUNINSTKEY", "Uninstall key of the old installation"},
    {"@OLDSTART", "Start menu folder of the old installation"},
    {"@OLDGROUPS", "Groups of the old installation"},
    // The six old-group entries (also listed under Groups).
    {"@GRPVER_CMP(group,mode)", "Compare current version of a group with the old. es: @GRPVER_CMP(group,mode)"},
    {"@GRPVER_HI(group)", "Old version of a group is higher. es: @GRPVER_HI(group)"},
    {"@GRPVER_EQHI(group)", "Old version of a group is equal or higher. es: @GRPVER_EQHI(group)"},
    {"@GRPVER_LO(group)", "Old version of a group is lower. es: @GRPVER_LO(group)"},
    {"@OLDVERSION", "Version of the old installation"},
    {"@OLDGRPVER(group)", "Old version of a group. es: @OLDGRPVER(group)"},
};
// The "(group)" placeholder is part of the name, so look-ups and duplicate checks see
// "@GROUPON(group)" as a whole. These rows belong to the Groups source and are not listed under
// Predefined.
const TPickerEntry GroupEntries[] = {
    {"@GROUPON(group)", "Group is selected. es: @GROUPON(group)"},
    {"@@CHKGROUP", "Current group while evaluating group condition"},
    {"@@CHKGRPVER_HI", "Old version of the current group is higher"},
    {"@GRPVER(group)", "Group version. es: @CURRGRPVER(group)"},
};
// Names are kept without their "CSIDL_" prefix, which CsidlEntryList adds. The picker test counts
// 36 of them in its total for the "All" category, so a new name changes that total.
const char* const CsidlNames[] = {
    "ADMINTOOLS", "ALTSTARTUP", "APPDATA", "COMMON_ADMINTOOLS", "COMMON_ALTSTARTUP",
    "COMMON_APPDATA", "COMMON_DESKTOPDIRECTORY", "COMMON_DOCUMENTS", "COMMON_FAVORITES",
    "COMMON_PROGRAMS", "COMMON_STARTMENU", "COMMON_STARTUP", "COMMON_TEMPLATES", "COOKIES",
    "DESKTOP", "DESKTOPDIRECTORY", "FAVORITES", "FONTS", "HISTORY", "INTERNET_CACHE",
    "LOCAL_APPDATA", "MYMUSIC", "MYPICTURES", "NETHOOD", "PERSONAL", "PRINTHOOD",
    "PROGRAM_FILES", "PROGRAM_FILES_COMMON", "PROGRAMS", "RECENT", "SENDTO", "STARTMENU",
    "STARTUP", "SYSTEM", "TEMPLATES", "WINDOWS",
};
// clang-format on

std::vector<TPickerEntry> CsidlEntryList() {
  // TPickerEntry holds bare pointers, so the strings behind them are static and outlive the
  // returned vector.
  static std::vector<std::string> Names, Descs;
  std::vector<TPickerEntry> R;
  // Fills the strings on the first call; a later call would otherwise append a second copy of each
  // name.
  if (Names.empty())
    for (const char* N : CsidlNames) {
      Names.push_back(std::string("CSIDL_") + N);
      std::string D = N;
      // Makes a readable description: '_' becomes a blank and 'A'..'Z' move up by 32 to lower
      // case, so "LOCAL_APPDATA" gives "Shell folder: local appdata".
      for (char& C : D) C = C == '_' ? ' ' : char(C >= 'A' && C <= 'Z' ? C + 32 : C);
      Descs.push_back(std::string(Names.back() == "CSIDL_FONTS" ? "Fonts directory (virtual)"
                                                                : ("Shell folder: " + D)));
    }
  // Pointers are taken in a second loop, once both vectors have stopped growing. Growth moves the
  // strings, and a short string keeps its characters inside the moved object, so an earlier
  // c_str() could dangle.
  for (size_t I = 0; I < Names.size(); ++I) R.push_back({Names[I].c_str(), Descs[I].c_str()});
  return R;
}

// Argument shorthands.
TPickerArg T(const char* C) {
  // A text argument's row gets a "..." button although no menu is named here; the kind alone asks
  // for it.
  return {C, pakText, nullptr};
}
TPickerArg P(const char* C) {
  // A plain argument, such as the separator of FragSet, gets an edit without a button.
  return {C, pakPlain, nullptr};
}
TPickerArg M(const char* C, const char* Menu) {
  // Menu is the name of a popup menu, looked up by that name when the row is built, so it must
  // match the menu's Name exactly.
  return {C, pakMenu, Menu};
}
TPickerArg B(const char* C) {
  // Yes/no arguments all share one menu, so callers give just the caption.
  return {C, pakBool, "PU_F_Boolean"};
}

// These menu names are constants because two functions share each of them: Delete and Sub here,
// IndexOf and ReplaceSub for the next, FileVerCmp and VerStrCmp for the last.
const char* const RewindMode = "PU_F_FROMLAST_REWIND_Mode";
const char* const NoCaseMode = "PU_F_FROMLAST_REWIND_NOCASE_REWIND_Mode";
const char* const VerOperator = "PU_F_FileVerCmp_SetOperator";

// Builds every table in one pass; PickerFunction keeps the result for the life of the program.
// Numbers 0 to 7 are nameless category tables and 11 to 72 are functions, with 8, 9, 10, 39 and 43
// unused. An argument list must not exceed 7 entries, the size of the form's Argument and edit
// arrays; the longest here have 6.
std::vector<TPickerFunction> MakeFunctions() {
  std::vector<TPickerFunction> F;
  // Name and Help are empty strings rather than null: FunctionsTree builds a std::string from each
  // Name, and a null Help would make the loop at the end generate a chapter.
  F.push_back({0, "", "", {{"Variables", pakPlain, nullptr}}});
  // Position gives the table number: index 0, STRINGS, becomes table 1 and index 6, INSTALLER,
  // becomes table 7. Reordering would give the category nodes the wrong help.
  const char* Intro[] = {"STRINGS",     "CONVERSION", "FILES",    "TIME",
                         "ENVIRONMENT", "REGISTRY",   "INSTALLER"};
  // Static because the tables store c_str() pointers into these strings; the list is complete
  // before the first pointer is taken.
  static std::vector<std::string> Chapters;
  if (Chapters.empty())
    for (const char* I : Intro) Chapters.push_back(std::string("FUNCTION_INTRO_") + I);
  for (int32_t I = 0; I < 7; ++I) F.push_back({I + 1, "", Chapters[size_t(I)].c_str(), {}});
  // Help is left null as a mark for the loop below, which derives the chapter from the name.
  auto Add = [&](int32_t N, const char* Name, std::vector<TPickerArg> Args) {
    F.push_back({N, Name, nullptr, std::move(Args)});
  };
  const std::vector<TPickerArg> PathOnly{T("Path")}, TextOnly{T("Text")};
  Add(11, "Append", {T("Text"), T("Sub")});
  Add(12, "Delete", {T("Text"), P("Offset"), P("Count"), M("Mode", RewindMode)});
  Add(13, "Frag", {T("Text"), P("Separator"), P("Index"), M("Mode", "PU_F_Frag_Mode")});
  Add(14, "FragSet",
      {T("Text"), T("Frag"), P("Separator"), M("Mode", "PU_F_FragSet_Mode"), B("Set/Reset")});
  Add(15, "IndexOf", {T("Text"), P("Offset"), P("Count"), T("Sub"), M("Mode", NoCaseMode)});
  Add(16, "IndexOfFrag",
      {T("Text"), T("Frag"), P("Separator"), M("Mode", "PU_F_IndexOfFrag_Mode")});
  Add(17, "IndexOfSet",
      {T("Text"), P("Offset"), P("Count"), P("Set"), M("Mode", "PU_F_IndexOfSet_Mode")});
  Add(18, "Insert", {T("Text"), T("Sub"), P("Offset")});
  Add(19, "KeyRead", {T("Text"), P("Section"), P("Key")});
  Add(20, "KeyWrite", {T("Text"), P("Section"), P("Key"), T("Value")});
  Add(21, "Length", TextOnly);
  Add(22, "LengthB", TextOnly);
  Add(23, "Replace", {T("Text"), T("Sub"), P("Offset"), P("Count")});
  Add(24, "ReplaceSub",
      {T("Text"), P("Offset"), P("Count"), T("Sub"), T("Rpl"), M("Mode", NoCaseMode)});
  Add(25, "Sub", {T("Text"), P("Offset"), P("Len"), M("Mode", RewindMode)});
  Add(26, "Trim", TextOnly);
  Add(27, "TrimL", TextOnly);
  Add(28, "TrimR", TextOnly);
  Add(29, "TrimSet", {T("Text"), P("Offset"), M("Mode", "PU_F_TrimSet_Mode")});
  // The sole argument of kind pakMemo, and it names no menu.
  Add(30, "Eval", {{"Expression", pakMemo, nullptr}});
  Add(31, "HexStream", {T("Buffer"), P("Count")});
  Add(32, "IntToHex", {P("Value")});
  Add(33, "IntToHexX", {P("Value")});
  Add(34, "IntToHexN", {P("Value")});
  Add(35, "DirFromPath", PathOnly);
  Add(36, "DriveFromPath", PathOnly);
  Add(37, "ExtFromPath", PathOnly);
  Add(38, "FileDate", PathOnly);
  Add(40, "FileExists", PathOnly);
  Add(41, "FileFromPath", PathOnly);
  Add(42, "FileHTime", PathOnly);
  Add(44, "FileSize", PathOnly);
  Add(45, "FileTime", PathOnly);
  Add(46, "LongName", PathOnly);
  Add(47, "ShortName", PathOnly);
  // A function without arguments has no rows; its call text is still the name with an empty pair
  // of parentheses.
  Add(48, "CurrentDate", {});
  Add(49, "CurrentTime", {});
  Add(50, "CompareHTime", {T("Time 1"), T("Time 2")});
  Add(51, "HTime", {T("Time string")});
  Add(52, "HTimeToDate", {T("Time"), P("Is long")});
  Add(53, "HTimeToTime", {T("Time")});
  Add(54, "EnvironmentString", {T("Name")});
  // The last argument is written out in full because no shorthand covers pakMemoMenu.
  Add(55, "ExpandedString", TextOnly);
  Add(56, "FontExists",
      {M("Mode", "PU_F_FontExists"),
       P("Face name"),
       P("Count"),
       {"Charsets list", pakMemoMenu, "PU_F_Charsets"}});
  Add(57, "GetLocale", {P("Id")});
  Add(58, "#", {P("Code")});
  Add(59, "FileSizeB", PathOnly);
  Add(60, "DiskSize", PathOnly);
  Add(61, "DiskSizeB", PathOnly);
  Add(62, "DiskFree", PathOnly);
  Add(63, "DiskFreeB", PathOnly);
  Add(64, "FileVerCmp",
      {T("Path"), M("Operator", VerOperator), P("Num. Maj"), P("Num. Min"), P("Num. Build"),
       P("Num. Extra")});
  Add(65, "FileHasVer", PathOnly);
  Add(66, "FileVersion", PathOnly);
  Add(67, "FileRead", PathOnly);
  Add(68, "RegWriteAccess", {T("Key")});
  Add(69, "CurrVersion", {T("Group")});
  Add(70, "OldVersion", {T("Group")});
  Add(71, "VerStrCmp", {T("RefVersion"), T("CmpVersion"), M("Operator", VerOperator)});
  Add(72, "CreateGUID", {});
  static std::vector<std::string> Helps;
  // Must stay at least as large as the number of functions, now 60. Pointers are taken while the
  // vector is still being filled, so a reallocation could leave earlier Help pointers dangling.
  Helps.reserve(80);
  for (TPickerFunction& Fn : F)
    if (!Fn.Help) {
      // The chapter is "FUNCTION_" plus the name, so Append gives "FUNCTION_Append". CurrVersion
      // (69) is the exception: its chapter is "FUNCTION_LogVersion".
      Helps.push_back(std::string("FUNCTION_") + (Fn.Number == 69 ? "LogVersion" : Fn.Name));
      Fn.Help = Helps.back().c_str();
    }
  return F;
}

// One tree record: caption (field 0), name (5), operator (6), help 250
// (9), fill callback (14), its number (15), node id (17), parent id (18),
// node mode (20: 1 expanded).
void Node(std::string& Out, int32_t Id, int32_t Parent, const char* Name, const char* Op,
          int32_t Proc, int32_t Number, bool Expanded = false) {
  // Large enough for the worst case: 21 fixed characters and five integers of at most 11
  // characters come to 76.
  char Tail[160];
  // Starts right after field 6, so its three leading semicolons put 250 in field 9; Proc then
  // lands in 14, Number in 15, Id in 17, Parent in 18 and the mode in 20. Adding or dropping a
  // semicolon shifts every later field.
  std::snprintf(Tail, sizeof Tail, ";;;250;0;0;0;0;%d;%d;;%d;%d;;%d", Proc, Number, Id,
                Parent > 0 ? Parent : 0, Expanded ? 1 : 0);
  // Nothing is escaped, so Name and Op must not contain ';' or the byte 0x02, which would split
  // the record.
  Out += Name;
  Out += ";;$00000000;$00000000;;";
  Out += Name;
  Out += ';';
  Out += Op;
  Out += Tail;
  // Ends each record, the last one included.
  Out += '\x02';
}

// Node ids are written by hand here, while the other two multi-node trees count them. Number is
// the category passed to the fill and is unrelated to the id: "Temporary files" is node 10 but
// category 27.
std::string VariablesTree() {
  std::string S;
  struct N {
    int32_t Id, Parent;
    const char* Name;
    int32_t Number;
  };
  // Each parent stands above its children and ids are unique. Captions need not be: "Registry" is
  // node 12 with category 4 and node 20 with category 11. Category 17 is absent because the
  // project tree of mode 2 uses it.
  const N Nodes[] = {
      {1, 0, "All", 0},
      {2, 1, "Predefined", 18},
      {3, 2, "System related", 19},
      {4, 2, "Installer state", 20},
      {5, 2, "Installation progress", 21},
      {6, 2, "Old installation", 23},
      {7, 2, "Groups", 26},
      {8, 1, "Folders", 1},
      {9, 8, "Files", 2},
      {10, 8, "Temporary files", 27},
      {11, 8, "Links", 3},
      {12, 8, "Registry", 4},
      {13, 8, "System CSIDL", 24},
      {14, 1, "General use", 5},
      {15, 1, "Conditional", 6},
      {16, 1, "Expression", 7},
      {17, 1, "Reading variables", 8},
      {18, 17, "FILES", 9},
      {19, 17, "INI files", 10},
      {20, 17, "Registry", 11},
      {21, 17, "Internet URL", 12},
      {22, 17, "CAB extracted", 25},
      {23, 17, "File resources", 13},
      {24, 1, "Pages", 14},
      {25, 24, "User fields", 15},
      {26, 24, "Options", 16},
  };
  // Expands the root alone, so the tree opens showing its first level.
  for (const N& X : Nodes) Node(S, X.Id, X.Parent, X.Name, "", 0, X.Number, X.Id == 1);
  return S;
}

std::string FunctionsTree() {
  std::string S;
  struct C {
    const char* Name;
    int32_t Number;
    std::vector<const char*> Functions;
  };
  // Function names must match the Name in MakeFunctions letter for letter, since the number is
  // found by comparing them. The category number selects the nameless table with the chapter text;
  // 6 has no node.
  const C Cats[] = {
      {"Strings", 1, {"#",        "Append",      "Delete",     "Frag",    "FragSet",
                      "IndexOf",  "IndexOfFrag", "IndexOfSet", "Insert",  "KeyRead",
                      "KeyWrite", "Length",      "LengthB",    "Replace", "ReplaceSub",
                      "Sub",      "Trim",        "TrimL",      "TrimR",   "TrimSet"}},
      {"Conversion", 2, {"Eval", "HexStream", "IntToHex", "IntToHexX", "IntToHexN"}},
      // RegWriteAccess sits under Files although it belongs to Registry.
      {"Files", 3, {"DirFromPath",   "DiskFree",    "DiskFreeB",   "DiskSize",   "DiskSizeB",
                    "DriveFromPath", "ExtFromPath", "FileDate",    "FileExists", "FileFromPath",
                    "FileHasVer",    "FileHTime",   "FileRead",    "FileSize",   "FileSizeB",
                    "FileTime",      "FileVerCmp",  "FileVersion", "LongName",   "ShortName",
                    "RegWriteAccess"}},
      {"Time",
       4,
       {"CurrentDate", "CurrentTime", "CompareHTime", "HTime", "HTimeToDate", "HTimeToTime"}},
      {"Environment",
       5,
       {"CreateGUID", "EnvironmentString", "ExpandedString", "FontExists", "GetLocale"}},
      {"Installer", 7, {"VerStrCmp", "CurrVersion", "OldVersion"}},
  };
  int32_t Id = 1;
  for (const C& Cat : Cats) {
    // Takes the id before the children take theirs: Strings is 1, its 20 functions are 2 to 21,
    // and Conversion is 22.
    const int32_t Parent = Id++;
    Node(S, Parent, 0, Cat.Name, "", 1, Cat.Number);
    for (const char* Fn : Cat.Functions) {
      // Stays -1 when no table has the name, and PickerFunction returns null for that number. The
      // test walks the tree to check that each function node has its table.
      int32_t Number = -1;
      // Tries each number and stops at the first match. Gaps give null and are skipped, and the
      // nameless tables cannot equal a function name. The upper bound must follow the highest
      // table number.
      for (int32_t K = 0; K <= 72 && Number < 0; ++K)
        if (const TPickerFunction* P = PickerFunction(K))
          if (std::string(P->Name) == Fn) Number = K;
      Node(S, Id++, Parent, Fn, "", 1, Number);
    }
  }
  return S;
}

std::string OperatorsTree() {
  std::string S;
  struct G {
    const char* Name;
    std::vector<const char*> Ops;
  };
  // Everything after the first blank is explanation for the user, so an operator itself cannot
  // contain a blank.
  const G Groups[] = {
      {"Arithmetic operators (integer)", {"not", "shl", "shr", "and", "or", "xor"}},
      {"Arithmetic operators (floating point)",
       {"/ (division)", "mod (division remainder)", "* (multiplication)", "+", "-"}},
      {"Arithmetic comparisons", {">=", "<=", "<>", ">", "<", "="}},
      {"String comparisons (case-sensitive)",
       {"''>=", "''<=", "''<>", "''>", "''<",
        "''=", "''=* (pattern match with wildcard characters * and ?)"}},
      {"String comparisons (not case-sensitive)",
       {"'>=", "'<=", "'<>", "'>", "'<",
        "'=", "'=* (pattern match with wildcard characters * and ?)"}},
  };
  int32_t Id = 1;
  for (const G& Gr : Groups) {
    const int32_t Parent = Id++;
    // The operator field of a group stays empty, so confirming a group inserts nothing.
    Node(S, Parent, 0, Gr.Name, "", -1, 0, true);
    for (const char* Op : Gr.Ops) {
      std::string Caption = Op, Bare = Op;
      // Cuts the caption down to the operator: "mod (division remainder)" becomes "mod", while
      // "shl" has no blank and stays whole.
      const size_t Blank = Bare.find(' ');
      if (Blank != std::string::npos) Bare.resize(Blank);
      // The blanks keep word operators apart from their operands: choosing "not" inserts " not ".
      // Two picks in a row therefore leave two blanks between them.
      Node(S, Id++, Parent, Caption.c_str(), (" " + Bare + " ").c_str(), -1, 0);
    }
  }
  return S;
}

} // namespace

// The returned pointers stay valid until the program ends, because All is constant and never
// reallocates after it is built. ByNumber points into it and so has to be initialized second.
const TPickerFunction* PickerFunction(int32_t Number) {
  static const std::vector<TPickerFunction> All = MakeFunctions();
  static std::vector<const TPickerFunction*> ByNumber = [] {
    // One slot for each number 0 to 72; unused numbers stay null. A table numbered 73 would write
    // past the end unless this size, the range check below and the search in FunctionsTree grow
    // with it.
    std::vector<const TPickerFunction*> V(73, nullptr);
    for (const TPickerFunction& F : All) V[size_t(F.Number)] = &F;
    return V;
  }();
  return Number >= 0 && Number <= 72 ? ByNumber[size_t(Number)] : nullptr;
}

TPickerEntries BuiltinEntries(uint32_t Source) {
  // Compares the whole value, so the caller passes one source bit at a time; a combination such as
  // 0x30000 matches no case. The literals equal the ps... constants of the picker's header.
  switch (Source) {
  case 0x10000: return {SystemEntries, std::size(SystemEntries)};
  case 0x20000: return {InstallerStateEntries, std::size(InstallerStateEntries)};
  case 0x40000: return {ProgressEntries, std::size(ProgressEntries)};
  case 0x100000: return {OldInstallationEntries, std::size(OldInstallationEntries)};
  case 0x2000: return {GroupEntries, std::size(GroupEntries)};
  case 0x200000: {
    // Static because the result points into this vector instead of copying it.
    static const std::vector<TPickerEntry> Csidl = CsidlEntryList();
    return {Csidl.data(), Csidl.size()};
  }
  // A null start with count 0 makes begin() equal end(), so a caller's loop simply does not run.
  default: return {nullptr, 0};
  }
}

const Str& PickerTreeText(int32_t Mode) {
  // The first call builds all four texts, whichever mode is asked for, and their order is the mode
  // number. FunctionsTree calls PickerFunction during this, which works because the function
  // tables do not depend on the tree texts.
  static const Str Texts[4] = {Str(VariablesTree()), Str(FunctionsTree()),
                               [] {
                                 std::string S;
                                 // Mode 2 is a single node whose category, 17, draws on the
                                 // project source.
                                 Node(S, 1, 0, "Project", "", 0, 17, true);
                                 return Str(S);
                               }(),
                               Str(OperatorsTree())};
  static const Str None;
  // An unknown mode gives a reference to a static empty text, so the caller never holds a
  // reference to a temporary.
  return Mode >= 0 && Mode <= 3 ? Texts[Mode] : None;
}
