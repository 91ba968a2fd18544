#pragma once
// Project files and exchange files: the project file (.zud), the visual
// properties (.rvq) and groups structure (.rgq) files that share its
// writer, the exported text (.rtq), the payloads of the builder's data file
// and the small file helpers of the program's own folders.
//
// Parsing and building work on byte buffers and are portable; opening,
// writing, renaming and deleting files live in the Windows half
// (UZUD_181_ImportExport_win.cpp). Everything read from a file is outside
// input: every length is checked against the bytes there and every
// inflation is capped (ProjectInflateLimit).
#include <cstdint>

#include "text/Memory.h"
#include "text/strings.h"

// ======================================================================
// Program folders and data payloads
// ======================================================================

// The folder the builder reads its own files from (the data file
// ZUD_Data.ifd, Init, the galleries). The main window sets it at start-up;
// OpenProgramTail sets it to the program's folder when it is still empty.
extern Str ProgramDataFolder;

// The block Name of a data file's bytes, inflated, as a text (empty and
// false when the list, the block or its stream is bad).
bool ReadDataPayloadFrom(const void* Data, int32_t Size, const Str& Name, Str& Text);

#ifdef _WIN32
// The block Name of ZUD_Data.ifd in ProgramDataFolder, inflated; empty (and
// false) when the file or the block is missing or damaged.
bool ReadDataPayload(const Str& Name, Str& Text);
// Writes the payload Name into a new file "~..." of the system temporary
// folder and gives its name. False (Path empty, nothing left behind) when
// the payload is missing or the file cannot be written.
bool ExtractDataPayload(const Str& Name, Str& Path);
// Deletes a file, read-only or not (a temporary file of ExtractDataPayload).
bool DeleteTempFile(const Str& Path);
#endif
