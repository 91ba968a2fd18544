// The variable engine: references written between the project's variable
// delimiters, their modifiers and name resolution, the expansion driver with
// its cycle marks and rich-text output, the built-in functions of the
// variable language, item sources and the setup-group walk.
//
// The engine is portable: what it needs of the system (files, environment,
// registry, fonts, locale texts, resources, special folders) comes through
// the service table EngineServices(), filled with the Windows services on
// Windows and with failing stubs elsewhere (tests install a fake).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "project/utils/UZUD_181_Utils_strings.h"
#include "text/Strut.h"
#include "text/strings.h"

class TMFldStream;

// ============================================================================
// Limits of one expansion (texts of project files come from outside)
// ============================================================================

// Nesting of references inside values and names, and of bracketed groups
// inside expressions. A reference beyond it gives the cycle marker.
constexpr int32_t MaxExpandDepth = 40;
// Bytes that one expansion may produce and scan over all its levels:
// MaxExpandedSize and ExpandSizeFactor times the length of the text. References
// met after that give the cycle marker instead of their values.
constexpr int64_t MaxExpandedSize = int64_t(8) << 20;
constexpr int64_t ExpandSizeFactor = 8;
// Bytes that one expansion may scan again because inserted values held
// delimiters that could pair with the text around them. Past it such
// delimiters stay as they are, so that values built to re-pair with the
// text over and over cannot make the expansion quadratic.
constexpr int64_t MaxRescanBytes = int64_t(8) << 20;
// Group lists nested deeper than this are not walked further.
constexpr int32_t MaxGroupDepth = 64;
// Group lists one walk may visit (a tree whose lists share groups many times
// over would otherwise take exponential time).
constexpr int32_t MaxGroupVisits = 10000;

// ============================================================================
// Delimiters, context text, stores
// ============================================================================

// The current variable delimiters are VarOpenDelimiter and VarCloseDelimiter
// of the utility unit.

// The INI-like text against which names are resolved (sections
// FOLDERVARIABLES and VARIABLES, any section by caret reference).
extern Str EngineContextText;
// The variables context of the builder (the build and the main window set
// it); ExpandVariablesIfAny expands against it.
extern Str VariablesContextText;
// The sample-variables text that the main window builds (every predefined
// variable standing for a sample value); ExpandWithSampleVariables uses it.
extern Str SampleVariablesText;

void SetFolderVariable(const Str& Name, const Str& Value);
void SetEngineVariable(const Str& Name, const Str& Value);
void SetEngineSectionKey(const Str& Section, const Str& Key, const Str& Value);
void SetItemSourceVariable(const Str& Name);
void SetItemCaptionVariable(const Str& Caption, const Str& Name);

// ---- Modifier flags ----
constexpr uint32_t vfFinal = 0x1;             // resolution done
constexpr uint32_t vfFolder = 0x2;            // value from FOLDERVARIABLES
constexpr uint32_t vfFileMap = 0x4;           // EF
constexpr uint32_t vfFile = 0x8;              // SF
constexpr uint32_t vfFileMapIni = 0x10;       // EI
constexpr uint32_t vfCached = 0x20;           // value from the cache
constexpr uint32_t vfUrl = 0x40;              // URL
constexpr uint32_t vfRegistry = 0x80;         // RE
constexpr uint32_t vfIni = 0x100;             // IE
constexpr uint32_t vfEval = 0x200;            // ()
constexpr uint32_t vfLiteral = 0x400;         // ""
constexpr uint32_t vfResource = 0x800;        // RSRC
constexpr uint32_t vfCaret = 0x1000;          // ^Section^Key
constexpr uint32_t vfRequired = 0x2000;       // RQ
constexpr uint32_t vfScan = 0x4000;           // *+
constexpr uint32_t vfProtected = 0x8000;      // *-
constexpr uint32_t vfEnvironment = 0x10000;   // *%
constexpr uint32_t vfAssignOnly = 0x20000;    // written ".::"
constexpr uint32_t vfStore = 0x100000;        // *=
constexpr uint32_t vfNoStore = 0x200000;      // **
constexpr uint32_t vfSelectPacked = 0x400000; // =?@
constexpr uint32_t vfSelect = 0x800000;       // =?
constexpr uint32_t vfPathMinus = 0x1000000;   // -\ .
constexpr uint32_t vfPathPlus = 0x2000000;    // +\ .
constexpr uint32_t vfPathC = 0x4000000;       // \c
constexpr uint32_t vfPathJoin = 0x8000000;    // \\ .
constexpr uint32_t vfSources = 0xBDC;
constexpr uint32_t vfPathModifiers = 0xF000000;

// The value cache: a named-block container (one block per assigned name,
// its data the value's characters and a 32-bit word of flags).
void StoreCachedValue(const Str& Name, const Str& Value, uint32_t Flags);
bool ReadCachedValue(const Str& Name, uint32_t& Flags, Str& Value);
// Forgets every assignment: the project reader and the new-project routine
// call it when the current project is replaced.
void ClearVarValueCache();

// The expansion stack: the names being expanded (Path) and every name
// referenced (Referenced), each followed by byte 0x07.
struct TVarStackInfo {
  Str Path;
  Str Referenced;
  // Names already in Referenced, so that a long expansion does not search
  // the list for every reference.
  std::unordered_set<std::string> ReferencedIndex;
};

struct TLevelInfo {
  Str RefText;
  TVarStackInfo* Stack = nullptr;
  Str Name;
  Str Value;
  Str Targets;
  Str ModifierText;
  Str Args;
  Str ExtraNames;
  Str Scratch;
  Str SavedValue;
  int32_t Pos[4] = {0, 0, 0, 0};
  TLevelInfo* Parent = nullptr;
  int32_t TextLength = 0;
  uint32_t LevelFlags = 0; // 1 inherits the parent's source, 4 covers the parent's whole value
  uint32_t Flags = 0;
  int32_t Depth = 0;
};

uint32_t LookupModifier(const char* Text, int32_t Length);
uint32_t ParseReferenceModifiers(Str& Text, uint32_t Options, Str& ModifierText, Str& Target);
void ResolveReference(TLevelInfo& Level, uint32_t Options);
// Options: 1 this section only (no [DEFAULT]), 4 Default when empty, 8 "|"
// escapes expanded, 0x10 references expanded, 0x20 "VPS_" + Key.
void LookupKeyInContext(const Str& Section, const Str& Key, const Str& Default, Str& Value,
                        uint32_t Options);
void ReadContextKey(const Str& Section, const Str& Key, Str& Value, uint32_t Options);
void ReadFolderVariable(const Str& Name, Str& Value);
void ReadEngineVariable(const Str& Name, Str& Value);
void ReadCaretReference(const Str& Text, TVarStackInfo* Stack, Str& Value);
// Stores Level's value under its targets (and under its name with *=).
void StoreAssignment(const TLevelInfo& Level, uint32_t Options);
// The separator join of a path value with the text behind its reference:
// returns true when that character is to be swallowed with the reference.
bool JoinPathSeparator(Str& Value, char Behind);
// The path modifiers of Flags applied to Value (NormalizePath).
void ApplyPathModifiers(Str& Value, uint32_t Flags);

// ---- Special folders ----
extern const char* const CsidlTable[39];
int32_t CsidlIdByName(const Str& Name); // -1 when not a special-folder name
bool ResolveFolderVariable(const Str& Name, Str& Value);
// Binds "SHGetFolderPathA" of "shell32.dll", else of "SHFolder.dll".
void LoadShellFolderResolver();
void FreeShellFolderResolver();

// ============================================================================
// Expansion driver
// ============================================================================

struct TItemSrc_Info;

void ExpandVariables(Str& Text);
void ExpandWithContext(Str& Text, TVarStackInfo* Stack);
void ExpandText(Str& Text, TItemSrc_Info& ItemSource, uint32_t Options, TVarStackInfo* Stack);
// The flags of the last reference that the last expansion replaced.
uint32_t LastExpandFlags();
// Escapes a value for insertion into rich text.
void RtfEscapeValue(const Str& Text, Str& Result);

void ExpandVariablesIfAny(const Str& Text, Str& Result);
void ExpandDelimitedText(const Str& Text, Str& Result);
void ExpandDelimitedTextBare(const Str& Text, Str& Result);
void ExpandWithInfoContext(const Str& Text, Str& Result);
void ExpandMessageText(const Str& Text, Str& Result);
inline Str ExpandMessageText(const Str& Text) {
  Str r;
  ExpandMessageText(Text, r);
  return r;
}
void ExpandWithSampleVariables(const Str& Text, Str& Result);

// ---- The expansion services of the main window (the host's defaults) ----
void ExpandVariablesInContext(const Str& Context, Str& Text);
void ExpandProjectVariables(Str& Text);
// The search paths (field "Value" of each row, in order) that
// ResolveItemPath and FindFileInSearchPaths try; the main window binds the
// table of its search-path list.
extern TMFldStream* ItemSearchPaths;
void ResolveItemPath(const Str& Path, Str& Result);
void FindFileInSearchPaths(const Str& Path, Str& Result);

// Item source paths of the file lists.
using TSourcePathConverter = void (*)(const Str& Path, Str& Result);
void ConvertSourcePaths(TMFldStream* Table, TSourcePathConverter Converter);
void MakeAbsoluteSourcePath(const Str& Path, Str& Result);
void MakeProjectRelativeSourcePath(const Str& Path, Str& Result);
void MakeSearchRelativeSourcePath(const Str& Path, Str& Result);
// The same under the names the panels use; MakePathSearchRelative gives an
// empty result for a path below no search path.
inline void MakePathAbsolute(const Str& Path, Str& Result) {
  MakeAbsoluteSourcePath(Path, Result);
}
inline void MakeProjectRelative(const Str& Path, Str& Result) {
  MakeProjectRelativeSourcePath(Path, Result);
}
void MakePathSearchRelative(const Str& Path, Str& Result);

// ============================================================================
// Built-in functions
// ============================================================================

enum TFuncArgKind : uint8_t { akText, akTextResult, akInt, akChar, akFileTime };
enum TFuncResultKind : int32_t { rkNone = 0, rkText = 1, rkInt = 2, rkBool = 3, rkFileTime = 4 };

struct TFuncArg {
  Str Text;
  int32_t Int = 0;
  uint64_t Time = 0;
};
using TBuiltinFunc = void (*)(TFuncArg* Args, Str& Text, int64_t& Number);

struct TFunctionEntry {
  const char* Name;
  TBuiltinFunc Func;
  const char* ArgKinds; // one letter per argument: t text, r text and result, i integer, c
                        // character, h file time
  TFuncResultKind Result;
};
extern const TFunctionEntry FunctionTable[54];
extern const uint8_t* const ExpressionConstants;

const TFunctionEntry* FindBuiltinFunction(const char* Name, int32_t Length);
TFuncResultKind CallBuiltinFunction(const Str& Name, const Str& ArgumentText,
                                    const Str* ArgumentContext, Str& Result);
int32_t EvaluateExpressionText(const Str& Text, const Str& Name, uint32_t Flags,
                               TVarStackInfo* Stack, const Str* ArgumentContext, Str& Result);
void EvaluateReference(const Str& Expression, const Str& Arguments, Str& Result,
                       TVarStackInfo* Stack);
int32_t EvalText(const Str& Text);
int32_t ParseIntArgument(const Str& Text, const Str* ArgumentContext);
void ExpandArgument(Str& Text, const Str* ArgumentContext);

// ============================================================================
// Item sources
// ============================================================================

struct TItemSrc_Info {
  uint32_t Kind = 0;  // kind in the low 16 bits; 0x10000 the reference carried RQ
  int32_t Status = 0; // 0 read, 2 failed
  int32_t ErrorClass = 0;
  uint32_t FileTime[2] = {0, 0};
  Str Name;
  Str Caption;
  Str Strings;
  Str ErrDlg;
};

// How the content of a source is held: 1 a buffer, 2 an extracted or read
// file, 4 a text. The engine keeps the bytes in a string, so nothing needs
// releasing.
struct TMemSrc_Mem {
  int32_t Holder = 0;
  bool MustRelease = false;
  Str Content;
};
struct TMemSrc_Info {
  TMemSrc_Mem Mem;
  TItemSrc_Info Info;
};

enum : uint32_t {
  skNone = 0,
  skCabinetFile = 1,
  skMemoryCabinet = 2,
  skDiskFile = 3,
  skText = 4,
  skUrl = 5,
  skIniEntry = 6
};

// The engine's cabinet folder, default cabinet name, in-memory cabinet and
// file map; all start empty.
extern Str EngineCabinetFolder;
extern Str EngineDefaultCabinet;
extern Str EngineMemoryCabinet;
extern Str EngineFileMap;

void ReadDefField(const Str& Definition, const Str& Key, TVarStackInfo* Stack, Str& Value);
int32_t ReadDefFieldInt(const Str& Definition, const Str& Key, int32_t Default);
void FillItemSourceInfo(TItemSrc_Info& Info, const Str& Definition);
void ReadItemSource(uint32_t Kind, const Str& Definition, const Str& Rest, TMemSrc_Info& MemSrc);
void ReadSourceValue(uint32_t Kind, const Str& Definition, const Str& Rest, Str& Value,
                     TItemSrc_Info& Info);
void ReadSourceReference(const Str& Definition, uint32_t Flags, TItemSrc_Info& Info, Str& Value,
                         TVarStackInfo* Stack);
void ReadRegistryReference(const Str& Definition, TVarStackInfo* Stack, Str& Value);
int32_t ReadResourceReference(const Str& Definition, Str& Value, TVarStackInfo* Stack);

// ============================================================================
// Group walk
// ============================================================================

void ReadGroupList(const Str& Name, Str& List);
void WriteGroupList(const Str& Name, const Str& List);
void SetSelectableKind(const Str& Name, const Str& Item, int32_t Kind, Str& NewItem);
int32_t EvalGroupExpression(const Str& Name, Str* Installed, Str* Choices, int32_t Mode);

// ============================================================================
// System services
// ============================================================================

// Times are FILETIME values (100 ns since 1601) as one 64-bit number.
struct TEngineServices {
  std::function<bool(const Str& Path, uint32_t AttrMask)> PathExists;
  std::function<bool(const Str& Path, uint32_t& Size)> FileSize;
  std::function<bool(const Str& Path, uint64_t& LastWrite)> FileTime;
  std::function<bool(const Str& Path, Str& Content)> ReadFile;
  std::function<void(const Str& Path, Str& Result)> ShortPath;
  std::function<void(const Str& Path, Str& Result)> LongPath;
  std::function<void(const Str& Name, Str& Value)> GetEnvironment;
  std::function<void(const Str& Text, Str& Result)> ExpandEnvironment;
  // Key path with its root ("HKEY_LOCAL_MACHINE\...").
  std::function<bool(const Str& KeyPath, const Str& Name, const Str& TypeName, Str& Value)> RegRead;
  std::function<bool(uint32_t Flags, const Str& FaceName, int32_t Charset,
                     const uint8_t* Attributes)>
      FontExists;
  std::function<void(int32_t Code, Str& Text)> LocaleText;
  // Date (short or long form) and time texts of a local time.
  std::function<void(uint64_t Time, bool LongForm, Str& Text)> DateText;
  std::function<void(uint64_t Time, Str& Text)> TimeText;
  std::function<uint64_t()> Now;
  std::function<bool(const Str& Text, uint64_t& Time)> TextToTime;
  // Returns whether text was read.
  std::function<bool(const Str& File, const Str& TypeName, const Str& ResName, uint32_t TypeId,
                     int32_t Id, int32_t Lang, int32_t SubLang, Str& Text)>
      ResourceText;
  std::function<void(const Str& File, int32_t Index, Str& Bytes)> IconBytes;
  std::function<bool(const Str& Path, uint32_t& VersionMS, uint32_t& VersionLS)> FileVersion;
  // The special-folder query (null until LoadShellFolderResolver bound it).
  std::function<bool(int32_t Csidl, uint32_t Flags, Str& Path)> FolderPath;
};

// The services in use; the platform's own until a caller replaces them.
TEngineServices& EngineServices();
// The platform's services (Windows: the system; elsewhere: every query fails).
TEngineServices PlatformEngineServices();
