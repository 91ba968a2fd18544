// The builder's small questions, each one item dialog: create, fill the
// slots, show, read back, release.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"

struct TMainStream_Info;
struct TMemBufInfo;
class TControl;

// ---- Import ----
bool AskImportFolders(Str& Folders, Str& Mask, int32_t& Flags, const Str& Message);
bool AskImportLinkFolders(Str& Folders, int32_t& Flags);
bool AskImportRegistryKeys(Str& Keys, int32_t& Flags);
bool AskDropImportOptions(Str& Mask, int32_t& Flags);
bool AskFilePathMode(int32_t& Mode);
bool AskBrowseFiles(const Str& Folder, const Str& Mask, Str& Names);
bool AskGalleryImport(Str& Entry, uint32_t Code);
bool AskImportTheme(Str& Entry);
bool AskImportGroupsStructure(Str& Entry);
bool AskImportTexts(Str& Entry);

// ---- Folders, items and groups ----
bool AskBrowseFolder(const Str& Message, Str& Path);
bool AskLocalImageFolder(Str& Path);
bool AskFolderPath(Str& Path, TMainStream_Info* FileTable, TMainStream_Info* FolderTable,
                   const Str& Name, const Str& Message, const Str& Caption);
bool AskFolderProperties(Str& VariableName, Str& Path, Str& Description, bool EditExisting,
                         TMainStream_Info* Table, const Str& Name, const Str& Message,
                         int32_t Mode);
int32_t AskItemGroups(Str& Groups, const Str& Message);
bool AskAssignGroups(Str& Groups);
int32_t AskTargetPackage(uint32_t& Package);
bool ConfirmTargetPackage();
bool AskInstallOrder(int32_t& Order);
void AskVariableStartChars(const Str& Name, bool ForProject, Str& Replacement);

// The chosen (or Replace: replacing) reference goes into the edit's text
// at its selection, when the edit still exists after the dialog.
void InsertFileReference(TControl* Edit, const Str& Message, bool Replace);
void InsertTempFileReference(TControl* Edit, const Str& Message, bool Replace);
void PickFileIntoControl(TControl* Control, const Str& Message);

// ---- Images ----
// Asks for an icon file first; false when none is chosen.
bool AskIconEntry(Str& Icon, Str& Target, int32_t Flags);
bool AskImageName(TMemBufInfo& Image, Str& Name, int32_t& Kind);
bool AskLoadImage(TMemBufInfo& Image, const Str& Message);
bool AskGalleryExport(Str& Name, TMemBufInfo& Image, Str& Notes, const Str& Message);

// ---- Conditions ----
bool AskConditionEdit(Str& Expression, const Str& Message);
bool AskConditionNew(Str& First, Str& Second, const Str& Message);
bool AskVersionComparisons(Str& Comparison, const Str& Message);

// ---- Build and output ----
bool AskBuildSettings();
bool AskOutputFile(const std::function<void(Str&)>& Getter,
                   const std::function<void(const Str&)>& Setter,
                   const std::function<void(Str&)>& FollowUp, Str& Path);
bool AskOutputFileSingle(Str& Path);
bool AskProductCaption(Str& Caption);
bool AskRemoteCabinet(Str& Name, Str& Url, const Str& Message);
bool EditProjectSearchPaths();
// Puts the two build questions into the build engine's host.
void InstallItemDialogBuildAsks();

// ---- Lists ----
void ShowImportedNames(const Str& Names, const Str& Message);
bool ShowInProcServers(TMainStream_Info& Table);
bool ShowSharedDLLs(TMainStream_Info& Table);
bool AskRecentProject(const Str& Message, Str& Path);
// The notes of a recent project file; empty for a file that is missing,
// too large or not a project file.
Str RecentProjectNotes(const Str& Path);

// ---- Names and expressions ----
bool AskExtensionName(Str& Name);
bool AskRenameExtension(Str& Name);
bool AskNewFileName(const Str& Message, Str& Path, bool WithoutExtension);
bool AskExpression(Str& Text);
