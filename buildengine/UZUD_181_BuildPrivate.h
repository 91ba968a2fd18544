#pragma once
// What the writers of one pass share.
#include <filesystem>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"

struct TPassState {
  Str Lists[3]; // files, temporary files, fonts
  TSizesTable Sizes[2];
  int32_t Written = 0, Total = 0;
  Str FilesMap;        // the [FILES_MAP] body
  Str UninstallerImage;
  Str UninstallRecord;
  uint32_t InstallWord = 0;
  bool PerUserAsked = false, PerUserAnswer = true;
  bool TextsAsked[2] = {false, false};
  bool TextsKept[2] = {false, false};
  int32_t DataNum = 1;
  bool GroupsAssigned = false;
};
extern TPassState Pass;

struct TInstallItemResult {
  Str Location, PackName, Record;
};

// A file system path of the text's bytes as they stand.
inline std::filesystem::path P(const Str& S) {
  return std::filesystem::path(std::string(S.View()));
}
// The folder a build writes its temporary files to: the work folder when
// one is set, otherwise the system's temporary folder.
Str WorkFolder();
// True once the running build was cancelled.
bool Cancelled();
// The project is an add-on and the builder's debug word, as the host says
// (without a host: no add-on, no debug).
bool ProjectIsAddOnBuild();
int32_t BuildDebugWord();
bool HasRows(TMainStream_Info* T);
// Name inside the variable delimiters.
Str Wrapped(const Str& Name);
// A map key matching names whatever their (ASCII) case.
std::string UpperKey(const Str& Name);

Str Cell(TMainStream_Info& T, const char* Field, int32_t Row);
int32_t CellInt(TMainStream_Info& T, const char* Field, int32_t Row);
void AddCommonFields(TRecordText& R, TMainStream_Info& T, int32_t Row);
void BitnessPasses(TMainStream_Info& T, int32_t Row, bool Both, uint32_t Passes[2], int& Count);
Str WithToken(const Str& Path, uint32_t Pass);
// 3 per-user, 1 another recognised location, 0 anything else.
int32_t ClassifyTarget(const Str& Target);
// The install mode of an item written to Target: Mode, with the high bit
// set when Target lies in no recognised location.
int32_t TargetInstallMode(int32_t Mode, const Str& Target);
// A default record of the model with its fields one a line ("\x04"
// separated there), without trailing line breaks.
Str DefaultRecordText(const Str& Def);
// The table's rows in install order (@FLD@InstIx), the table untouched.
void InstallOrderRows(TMainStream_Info& T, std::vector<int32_t>& Rows);
// The execution lists bound to one file, and the 64-bit registration of an
// in-process server.
void WriteFileExecutions(uint32_t Flags, int32_t ExecId, const Str& Pack, uint32_t Bitness);
void WriteRegServerExecutions(TMainStream_Info& T, int32_t Row, const Str& Pack, const Str& Target);
void WriteFileTypeRecords(TMainStream_Info& T, int32_t Row, uint32_t Bits, const Str& Groups);
void AddToFilesMap(const Str& PackName, const Str& Location);
// An address the remote parts can be fetched from (the host's Internet
// functions decide when it has them).
bool IsValidBuildUrl(const Str& Url);
// The body of section From moved to To inside an INI-like Strings text.
void MoveStringsSection(Str& Strings, const char* From, const char* To);
int32_t AddInstallItem(const Str& Source, const Str& PackName, TMainStream_Info* Table,
                       uint32_t Bitness, TInstallItemResult* Result, const TItemProgress& Callback,
                       int32_t Kind, uint32_t Flags, int32_t Row);
