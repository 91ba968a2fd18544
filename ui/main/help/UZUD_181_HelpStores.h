// The builder's help stores: the chapters, pictures and imported-name
// chapters beside the program ("Init" cabinets of one entry) and the
// project's own help (the project file's PRJHELP block). Loading refuses a
// damaged store whole; saving writes beside the target and renames, so a
// failed save keeps the old file.
#pragma once

#include "text/strings.h"
#include "ui/controls/UZUD_181_HelpStore.h"

struct THelpStores {
  THelpStore Builder;       // Init\HLPHTM.ifn, entry TEXT
  THelpStore Images;        // Init\HLPHIM.ifn, entry IMAGES
  THelpStore ImportedNames; // Init\IMPNMS.ifn, entry TEXT
  THelpStore Project;       // PRJHELP of the project
};
extern THelpStores HelpStores;

// Fills the three file stores from the Init folder of ProgramFolder; a
// missing or damaged file or entry leaves its store empty.
void LoadHelpStores(const Str& ProgramFolder);
// One cabinet entry as a store (missing: empty store, Ok).
THelpStoreResult ReadCabinetHelpStore(const Str& CabinetFile, const Str& Entry, THelpStore& Store);

// Writes Bytes to Path through a temporary file beside it; on failure the
// old file stays and Error names the file.
bool WriteFileReplacing(const Str& Path, std::string_view Bytes, Str& Error);

// The store's plain copy (file name + ".bak") and, when Compressed, its
// cabinet (the file name, entry Entry). A store without a file name has
// nothing to write (true).
bool SaveHelpStoreFiles(const THelpStore& Store, bool Compressed, Str& Error,
                        const char* Entry = "TEXT");
// Reads the ".bak" copy back; a damaged copy leaves the store as it was and
// Error says why. On success the search texts are rebuilt and the cabinet
// rewritten.
bool RevertHelpStoreFile(THelpStore& Store, Str& Error);

// The project store from and to the project's help buffer.
void TakeProjectHelp();
void PutProjectHelp();
// The project store into the buffer before a save; while the store is as
// it was taken, the project's bytes stay as they came (also those the
// store could not read).
void StoreProjectHelp();
// The PRJHELP block of a project file as the new project help; on any
// fault the project help stays and Error says why.
bool ImportProjectHelpFile(const Str& ProjectFile, Str& Error);

// A chapter's title and plain text for the settings grids' help rows;
// false when the store has no such chapter.
bool ReadHelpTopic(const THelpStore& Store, const Str& Key, Str& Title, Str& Text);
// The help rows of the settings grids read the builder's chapters.
void BindHelpStores();
