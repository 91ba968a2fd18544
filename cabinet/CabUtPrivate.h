// Helpers of the session layer shared by its files: path texts, whole files,
// temporary names and the registry of memory cabinets being read. Portable:
// C files and std::filesystem.
#pragma once

#include <cstdint>

#include "cabinet/CabUt.h"
#include "text/strings.h"

namespace cabut {

// Paths are split with SplitFolderMask of sys/FilesUt.h (either separator,
// a drive counts as a folder). Joining and comparing stay here: on the host
// a folder gets '/' and names keep their case, where FilesUt's routines add
// '\\', fold case and refuse what is not a valid Windows path.
void AddTrailingSep(Str& Folder);
Str JoinPath(const Str& Folder, const Str& Name);
// Separators of both kinds alike; letters in either case on Windows.
bool SamePathText(const Str& A, const Str& B);
// Creates the missing folders above the file Name.
void MakeParentFolders(const char* Name);

// A name that does not exist yet in Folder (the temporary folder when
// empty): Prefix and a unique part.
bool NewTempName(const Str& Folder, const char* Prefix, Str& Path);
bool WriteWholeFile(const Str& Name, const void* Data, int32_t Size);
// Zero bytes of Size as a new file.
bool WriteZeroFile(const Str& Name, int32_t Size);
bool ReadWholeFile(const Str& Name, TMemBufInfo& Buffer);
void DeleteFileAnyway(const Str& Name);
// Puts the finished Temp in Dest's place; Temp is gone afterwards.
bool ReplaceFileWith(const Str& Temp, const Str& Dest);
// The size of a file, 0 when it cannot be read.
int64_t FileSizeOf(const Str& Name);
// Local last-write time as DOS date and time, and DOS attributes.
bool FileStamp(const char* Name, uint16_t& Date, uint16_t& Time, uint16_t& Attributes);

// Memory cabinets are named "*MEM" and the hex digits of a registration.
uint32_t RegisterMemoryCabinet(const uint8_t* Data, int32_t Size);
void ReleaseMemoryCabinet(uint32_t Id);
bool FindMemoryCabinet(const char* Name, const uint8_t*& Data, int32_t& Size);

// The output routines common to every reader set, and the preparation of
// the disk sets: the engine gets the cabinet's name and folder apart.
void PrepareDiskSource(TFDISession& Session);
TCabHandle OpenOutput(TFDISession& Session);
int32_t CloseOutput(TFDISession& Session);
int32_t KeepOutput(TFDISession& Session);
int32_t WriteOutput(TCabHandle Handle, const void* Buffer, int32_t Count);

// Heap blocks for the engine: raise EmmOutOfMemory when memory is exhausted.
void* EngineAlloc(uint32_t Size);
void EngineFree(void* Block);

} // namespace cabut
