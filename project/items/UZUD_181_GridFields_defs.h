#pragma once
// The column definitions of every kind of item table, the project's item
// tables in the order the main window creates them, the id slots of each
// kind (their sections and key prefixes are part of every saved project and
// never change), and the cells whose memory form is not their saved form:
// the install-order cell and the cells that carry run-time objects.
#include <cstdint>
#include <functional>
#include <memory>

#include "project/items/UZUD_181_GridFields_tables.h"

// The install-order cell: four 32-bit words (W0 explicit order and flags,
// W1 group install index, W2 folder install index, W3 secondary number and
// flags), ordered by InstallOrderCompare.
constexpr int32_t ftInstallOrder = 268;
struct TInstallOrderCell {
  uint32_t W[4];
};
static_assert(sizeof(TInstallOrderCell) == 16, "four 32-bit words");
// The comparator of install-order cells (field comparator slot).
int32_t InstallOrderCompare(const void* KeyA, const void* KeyB, int32_t SizeA, uint32_t Flags,
                            int32_t SizeB);

// ---- Definitions (creation order; several tables share one) ----
extern const ColumnDefinitionTable ColumnDef_Files;
extern const ColumnDefinitionTable ColumnDef_TempFiles;
extern const ColumnDefinitionTable ColumnDef_Links;
extern const ColumnDefinitionTable ColumnDef_Regs;
extern const ColumnDefinitionTable ColumnDef_Executions;
extern const ColumnDefinitionTable ColumnDef_IniEntries;
extern const ColumnDefinitionTable ColumnDef_SpecialSystemChanges;
extern const ColumnDefinitionTable ColumnDef_EmbeddedFonts;
extern const ColumnDefinitionTable ColumnDef_Folders;      // files, temporary files, registry
extern const ColumnDefinitionTable ColumnDef_LinksFolders; // @FLD@Lng before @FLD@Condition
extern const ColumnDefinitionTable ColumnDef_Types;
extern const ColumnDefinitionTable ColumnDef_Groups;
extern const ColumnDefinitionTable ColumnDef_AdditionalCabs;
extern const ColumnDefinitionTable ColumnDef_ExtensionCabs;
extern const ColumnDefinitionTable ColumnDef_Paths;
extern const ColumnDefinitionTable ColumnDef_UserFlds; // also the introduction's
extern const ColumnDefinitionTable ColumnDef_ExVersions;
extern const ColumnDefinitionTable ColumnDef_SupportDLL;
extern const ColumnDefinitionTable ColumnDef_Sel; // the three selection lists
extern const ColumnDefinitionTable ColumnDef_Opt; // the three option lists
extern const ColumnDefinitionTable ColumnDef_Images;
extern const ColumnDefinitionTable ColumnDef_Icons;
extern const ColumnDefinitionTable ColumnDef_Langs; // project languages, catalogue, working copy
extern const ColumnDefinitionTable ColumnDef_Pages;
extern const ColumnDefinitionTable ColumnDef_FileFilters;
// The user-variable pool, in pool order (UserVariablesDefinitions too).
extern const ColumnDefinitionTable ColumnDef_UserVars;
extern const ColumnDefinitionTable ColumnDef_UserVarsConditional;
extern const ColumnDefinitionTable ColumnDef_UserVarsExpression;
extern const ColumnDefinitionTable ColumnDef_UserVarsFiles;
extern const ColumnDefinitionTable ColumnDef_UserVarsIniEntries;
extern const ColumnDefinitionTable ColumnDef_UserVarsRegistry;
extern const ColumnDefinitionTable ColumnDef_UserVarsResources;
extern const ColumnDefinitionTable ColumnDef_UserVarsURL;
extern const ColumnDefinitionTable ColumnDef_UserVarsCABVAR;

// ---- The project's item tables ----
extern TMainStream_Info Info_Files, Info_TempFiles, Info_Links, Info_Regs, Info_Executions,
    Info_IniEntries, Info_SpecialSystemChanges, Info_EmbeddedFonts, Info_FilesFolders,
    Info_TempFilesFolders, Info_LinksFolders, Info_RegsFolders, Info_Types, Info_Groups,
    Info_AdditionalCabs, Info_ExtensionCabs, Info_Paths, Info_UserFlds, Info_UserFldsIntro,
    Info_ExVersions, Info_SupportDLL, Info_Sel1, Info_Sel2, Info_Sel3, Info_Opt1, Info_Opt2,
    Info_Opt3, Info_Images, Info_Icons, Info_ProjectLangs, Info_LangCatalogue, Info_LangWork,
    Info_Pages, Info_FileFilters;
extern TUserVariablesPool UserVariablesPool;

// One item table of the project: its name, record, definition, the entry
// of the project file that stores it (empty: not stored), the grid of the
// main form that shows it (empty: none) and its CreateItemTable flags.
struct TItemTableInfo {
  const char* Name;
  TMainStream_Info* Table;
  const ColumnDefinitionTable* Definition;
  const char* Entry;
  const char* GridName;
  uint32_t Flags;
};
// Every item table in creation order, the user-variable pool last.
extern const TItemTableInfo ItemTableCatalogue[];
extern const int32_t ItemTableCount;

// Creates every table of the catalogue (GridOf gives the grid of a name;
// null: no grids) and frees them again.
void CreateProjectItemTables(const std::function<TGridPort*(const char* GridName)>& GridOf);
void FreeProjectItemTables();

// ---- Id slots ----
// One slot of a kind of table: id field, text field, field that receives
// the key, the texts' section and key prefixes (null: none).
struct TIdSlotDef {
  const ColumnDefinitionTable* Definition;
  int32_t Slot;
  const char* IdField;
  const char* TextField;
  const char* KeyField;
  const Str* Section;
  const Str* KeyPrefix;
  const Str* KeyPrefix2;
};
extern const TIdSlotDef IdSlotTable[];
extern const int32_t IdSlotTableCount;
// Gives the table the id slots of its definition (none for other kinds).
void ApplyIdSlots(TMainStream_Info& Table);

// ---- Cells with their own routines ----
// Sets what a field of an item table needs beyond its type: the
// install-order comparator, and for the cells that carry run-time objects
// (DIB, DCBMPMASK_ICON) routines that keep every address out of the
// record: such a cell holds only a handle of the side store below; a copied
// record or stored cell gets a handle of its own to the same object; it
// saves as zero bytes and loads as zeros whatever the file holds.
void SetItemCellRoutines(TFixField& Field);
bool IsRowObjectField(const TFixField& Field);

// The run-time object of a row's object cell, kept beside the table.
using TRowObject = std::shared_ptr<void>;
bool SetRowObject(TMFldStream& Stream, int32_t Field, int32_t Row, TRowObject Object);
TRowObject GetRowObject(const TMFldStream& Stream, int32_t Field, int32_t Row);
// Objects held (tests).
int32_t RowObjectCount();
// Copies one cell of the same type: texts shared by reference, buffers
// duplicated, objects shared under a new handle, other cells bytewise. No
// notification.
void CopyCellValue(const TFixField& Field, const uint8_t* Source, uint8_t* Target);
// Copies a whole record between tables of one schema, cell by cell.
void CopyRecordCells(const TMFldStream& Source, int32_t SourceRow, TMFldStream& Target,
                     int32_t TargetRow);
