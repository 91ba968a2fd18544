// The display icon of the file and temporary-file rows: the shell's small
// icon of the source, or one of the builder's own pictures for variable
// sources, uninstall references and renamed files. The cells keep a small
// id of the image list (never its address) and the index in it.
#pragma once

#include <cstdint>

class TMFldStream;

// Ids stored in @FLD@DspIconList; 0 means no icon was chosen yet.
constexpr int32_t fiListNone = 0, fiListShell = 1, fiListOwn = 2;
// Indexes in the builder's own list.
constexpr int32_t fiIconDynamic = 0, fiIconUninstall = 1, fiIconAttention = 2;

// Recomputes the icon of rows First..Last (a negative Last: to the end).
// Folder rows are left alone; unless Force, a row that has an icon keeps it.
void UpdateFileItemIcons(TMFldStream& Stream, int32_t First, int32_t Last, bool ProcessMessages,
                         bool Force);
// The image list an id names (an HIMAGELIST); null for none or an unknown id.
void* FileIconImageList(int32_t Id);
