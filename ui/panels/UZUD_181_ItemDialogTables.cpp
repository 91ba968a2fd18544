// The data the item-dialog codes select: the caption table, the row tables
// and the list of codes the builder uses.
#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/panels/UZUD_181_ItemDialog.h"

// Generated from the dialog lists by a script: the captions and the codes.

Str ItemDialogCaptions[ItemDialogCaptionCount] = {
    Str("Add new 'setup type'"),             // 0
    Str("Edit 'setup type'"),                // 1
    Str("Add new group"),                    // 2
    Str("Edit group"),                       // 3
    Str("Add new user field"),               // 4
    Str("Edit user field"),                  // 5
    Str("Add new variable"),                 // 6
    Str("Edit variable"),                    // 7
    Str("Add item to the selection page"),   // 8
    Str("Edit item of the selection page"),  // 9
    Str("Add item to the options page"),     // 10
    Str("Edit item of the options page"),    // 11
    Str("Add variable condition"),           // 12
    Str("Edit variable condition"),          // 13
    Str("Add search path"),                  // 14
    Str("Edit search path"),                 // 15
    Str("Add product"),                      // 16
    Str("Edit product"),                     // 17
    Str("Set support library path"),         // 18
    Str("Edit support library path"),        // 19
    Str("Set output file"),                  // 20
    Str("Edit output file"),                 // 21
    Str("Set background colors"),            // 22
    Str("Edit background colors"),           // 23
    Str("Import from folder"),               // 24
    Str("Import from folder"),               // 25
    Str("New file import filter"),           // 26
    Str("Edit file import filter"),          // 27
    Str("Browse for folder"),                // 28
    Str("Browse for folder"),                // 29
    Str("Import from drag'n'drop"),          // 30
    Str(""),                                 // 31
    Str("Import from drag'n'drop"),          // 32
    Str(""),                                 // 33
    Str("Path mode"),                        // 34
    Str(""),                                 // 35
    Str("Variable name start char"),         // 36
    Str(""),                                 // 37
    Str("New image"),                        // 38
    Str("Edit image"),                       // 39
    Str("New icon"),                         // 40
    Str("Edit icon"),                        // 41
    Str("Browse for files"),                 // 42
    Str("Browse for files"),                 // 43
    Str("Select group"),                     // 44
    Str("Select group"),                     // 45
    Str("Select folder"),                    // 46
    Str("Select folder"),                    // 47
    Str("Select item"),                      // 48
    Str("Select item"),                      // 49
    Str("Import from Registry"),             // 50
    Str("Import from Registry"),             // 51
    Str("New folder properties"),            // 52
    Str("Edit folder properties"),           // 53
    Str("Move folder"),                      // 54
    Str("Change item installation order"),   // 55
    Str("Change group installation order"),  // 56
    Str("Change folder installation order"), // 57
    Str("New condition string"),             // 58
    Str("Edit condition string"),            // 59
    Str("Windows version comparisons"),      // 60
    Str("Product caption"),                  // 61
    Str("Build settings"),                   // 62
    Str("Project search paths"),             // 63
    Str("Project output cabinet"),           // 64
    Str("Imported names"),                   // 65
    Str("In-proc servers"),                  // 66
    Str("DLLs list"),                        // 67
    Str("Projects"),                         // 68
    Str("New file extension"),               // 69
    Str("Edit file extension"),              // 70
    Str("Importing file"),                   // 71
    Str("Exporting file"),                   // 72
    Str("Set file name"),                    // 73
    Str("Importing groups structure"),       // 74
    Str("Exporting groups structure"),       // 75
    Str("Load image"),                       // 76
    Str("Importing text"),                   // 77
    Str("Expression"),                       // 78
    Str("32bit - 64bit package"),            // 79
};

// Each code is read from its low byte up: row table, caption, OK check, enable check. 0x06060A04
// selects row table 4, caption 10 ("Add item to the options page") and check 6 for both. Codes for
// adding and editing often share a table and differ in the caption byte alone, as 0x00000802 and
// 0x00000902 do. A new entry must keep the table byte below 57 and the caption byte below 80.
const TItemDialogCodeInfo ItemDialogCodes[] = {
    {0x01010000, "main window, new setup type"},
    {0x01010100, "main window, edit setup type"},
    {0x01040200, "main window, new group"},
    {0x01040300, "main window, edit group"},
    {0x01010400, "main window, new user field"},
    {0x01010500, "main window, edit user field"},
    {0x00000802, "main window, new item of a selection page"},
    {0x00000902, "main window, edit item of a selection page"},
    {0x06060A04, "main window, new item of an options page"},
    {0x06060B04, "main window, edit item of an options page"},
    {0x03070C05, "main window, new value of a conditional variable"},
    {0x03070D05, "main window, edit value of a conditional variable"},
    {0x05050E06, "main window, add and edit search path"},
    {0x01011007, "main window, new product, with a message and the icon \"ICON_SETUP\"; parameter "
                 "= updating-action list"},
    {0x01011107, "main window, edit product and product check; parameter = updating-action list"},
    {0x05051208, "main window, new support library"},
    {0x05051308, "main window, edit support library"},
    {0x0000170B, "main window, background colours of a page element"},
    {0x00001A0D, "preferences, new file import filter"},
    {0x00001B0D, "preferences, edit file import filter"},
    {0x00001C0E, "AskBrowseFolder, AskLocalImageFolder"},
    {0x0000180C, "AskImportFolders, path mode chosen in the dialog"},
    {0x00001812, "AskImportFolders, path mode fixed by the preference"},
    {0x0000181C, "AskImportLinkFolders"},
    {0x0000321D, "AskImportRegistryKeys"},
    {0x00001E0F, "AskDropImportOptions, folders dropped"},
    {0x00001E11, "AskDropImportOptions, folders dropped, path mode fixed"},
    {0x00002010, "AskDropImportOptions, files only"},
    {0x00002213, "AskFilePathMode"},
    {0x03002A18, "AskBrowseFiles"},
    {0x00002E1A, "AskFolderPath and its users"},
    {0x0B0C341E, "AskFolderProperties, new"},
    {0x0B0C351E, "AskFolderProperties, edit"},
    {0x0A003420, "AskFolderProperties, new, variable name only"},
    {0x0A003520, "AskFolderProperties, edit, variable name only"},
    {0x0000361F, "AskFolderProperties, move"},
    {0x0000301B, "linked items (the main window chooses among them in a list of its own)"},
    {0x00002C19, "AskItemGroups, AskAssignGroups, the types and groups page's append"},
    {0x00004F38, "AskTargetPackage"},
    {0x00002414, "AskVariableStartChars"},
    {0x09022615, "AskImageName, new image"},
    {0x09022715, "AskImageName, existing image"},
    {0x00082816, "AskIconEntry, new icon"},
    {0x00082916, "AskIconEntry, existing icon"},
    {0x00003721, "AskInstallOrder"},
    {0x00003B22, "AskConditionEdit"},
    {0x00003B23, "AskConditionNew"},
    {0x00003C24, "AskVersionComparisons"},
    {0x01003D25, "AskProductCaption"},
    {0x05051409, "AskOutputFile"},
    {0x0D003E26, "AskBuildSettings, all output kinds"},
    {0x0E003E27, "AskBuildSettings, extensions package"},
    {0x0F003E28, "AskBuildSettings, single file only"},
    {0x00003F29, "EditProjectSearchPaths"},
    {0x0000402A, "AskRemoteCabinet"},
    {0x0000412B, "ShowImportedNames"},
    {0x0000422C, "ShowInProcServers"},
    {0x0000432D, "ShowSharedDLLs"},
    {0x0000442E, "AskRecentProject"},
    {0x0100452F, "AskExtensionName"},
    {0x0100462F, "AskRenameExtension"},
    {0x05004730, "AskImportTheme"},
    {0x00004831, "AskGalleryExport"},
    {0x01004932, "AskNewFileName"},
    {0x05004A33, "AskImportGroupsStructure"},
    {0x00004C35, "AskLoadImage"},
    {0x00004D36, "AskImportTexts"},
    {0x01004E37, "AskExpression"},
};
// Taken from the array itself, so a new entry above is counted without a change here.
const int32_t ItemDialogCodeCount = static_cast<int32_t>(std::size(ItemDialogCodes));

// Null until InitItemDialogTables runs. After that every index from 0 to 56 has a table, because
// the indexes without a code get a simple one too.
TObjsRows* ItemDialogRowTables[ItemDialogRowTableCount] = {};

namespace {

using K = TGridControlKind;
using M = TGridPopupMenu;

// Short form of one grid cell, which MakeRows expands into a TInObj. The control is chosen by Kind
// or, where Kind stays None, by Name. A default cell has no binding and takes the rest of its row.
struct TCellSpec {
  K Kind = K::None;
  const char* Name = "";
  int32_t Binder = dbNone;
  // Its meaning depends on Binder: a text slot for dbText, a bit for dbOutModeBit, a path index
  // for dbOutPath, Number1 or Number2 for dbFlagList.
  int32_t Slot = 0;
  int32_t Id = 0;
  M Menu = M::None;
  // 0 gives the cell the rest of the row; the small buttons in front of an edit use 19.
  int32_t Width = 0;
  // From 40 up the cell fills its row, and the number serves only to make the row tall enough.
  int32_t Height = 0;
  TGridInitRoutine Init = TGridInitRoutine::None;
};
struct TRowSpec {
  const char* Caption;
  std::vector<TCellSpec> Cells;
  // A minimum: MakeRows raises it when a cell needs more room.
  int32_t Height = 24;
  int32_t Flags = 0;
};
struct TGroupSpec {
  const char* Caption;
  std::vector<TRowSpec> Rows;
};

// The tables live for the whole run: everything is kept here.
struct TStore {
  // Deques, because adding at the end never moves the elements already there. The published table
  // pointers, the group pointers inside the tables and the binding pointers inside the cells all
  // rely on that; a vector would leave them dangling when it grows.
  std::deque<TObjsRows> Tables;
  std::deque<TObjsRowGroup> Groups;
  // Each set of rows is one array of fixed size with its own owner, so the plain pointers kept in
  // the groups stay valid while this list grows. Cells are held the same way.
  std::deque<std::unique_ptr<TObjsRow[]>> Rows;
  std::deque<std::unique_ptr<TInObj[]>> Cells;
  std::deque<TCellKeyBinding> Bindings;
};
// Also serves as the mark that the tables are built. The builders below write through it without a
// test, so it must be set before any of them is called.
TStore* GStore = nullptr;

// Bound to a text slot (a TItemDialogSlot value). MakeRows gives this kind a fixed height of 17,
// since no height is set here.
TCellSpec Edit(int32_t Slot, M Menu = M::TextEditMenu, int32_t Id = 0) {
  TCellSpec C;
  C.Kind = K::TGrid_Edit;
  C.Binder = dbText;
  C.Slot = Slot;
  C.Menu = Menu;
  C.Id = Id;
  return C;
}
TCellSpec EditVars(int32_t Slot) {
  return Edit(Slot, M::VariablesMenu);
}
// Takes over the edit's text binding and changes the control kind. Its height of 60 puts it among
// the cells that fill their row, so the row becomes at least 64 high.
TCellSpec Memo(int32_t Slot, int32_t Id = 0) {
  TCellSpec C = Edit(Slot, M::TextEditMenu, Id);
  C.Kind = K::TGrid_Memo;
  C.Height = 60;
  return C;
}
// A cell whose control comes with a later class, or that the form fills.
TCellSpec Named(const char* Name, int32_t Id = 0, int32_t Binder = dbNone, int32_t Slot = 0,
                int32_t Width = 0, int32_t Height = 0) {
  // Kind stays None here, so the name alone has to identify the control.
  TCellSpec C;
  C.Name = Name;
  C.Id = Id;
  C.Binder = Binder;
  C.Slot = Slot;
  C.Width = Width;
  C.Height = Height;
  return C;
}
TCellSpec NameButton() {
  // Unbound and 19 wide: it stands in front of an edit or memo and holds no value of its own.
  return Named("TGrid_Btn_MP_ProductNameFromProject", 0, dbNone, 0, 19);
}
TCellSpec FunctionButton() {
  return Named("TGrid_Btn_MP_EditVarsFunctionPlain", 0, dbNone, 0, 19);
}
TCellSpec Kind(K Kd, int32_t Binder, int32_t Slot, int32_t Id = 0,
               TGridInitRoutine Init = TGridInitRoutine::None) {
  // Leaves Width and Height at 0, so a cell made here never raises its row's height; rows that
  // need more than 24 must say so themselves.
  TCellSpec C;
  C.Kind = Kd;
  C.Binder = Binder;
  C.Slot = Slot;
  C.Id = Id;
  C.Init = Init;
  return C;
}
TCellSpec PathField(int32_t Slot) {
  return Kind(K::TGrid_EditPathProjectRelative, dbPathField, Slot);
}

// Turns row specs into the arrays the grid works with, hands their ownership to GStore and returns
// the first row. The result carries no count, so the caller has to pass the number of rows on to
// MakeGroup. Every call builds new rows and new bindings, even from the same specs.
TObjsRow* MakeRows(const std::vector<TRowSpec>& Specs) {
  auto Rows = std::make_unique<TObjsRow[]>(Specs.size());
  for (size_t r = 0; r < Specs.size(); ++r) {
    const TRowSpec& S = Specs[r];
    TObjsRow& Row = Rows[r];
    Row.Caption = Str(S.Caption);
    Row.Height = S.Height;
    Row.Flags = S.Flags;
    Row.CaptionFormat = 0x100;
    Row.CaptionMarginX = 2;
    Row.Color = 0xFFFFFF;
    Row.BottomLineColor = 0xC0C0C0;
    Row.CellCount = static_cast<int32_t>(S.Cells.size());
    auto Cells = std::make_unique<TInObj[]>(S.Cells.size());
    // Starts at the height the spec asks for and grows with the tallest cell. A tree of 160 needs
    // 164; a flag list of 30 turns a row given as 24 into one of 34.
    int32_t NeedHeight = S.Height;
    for (size_t c = 0; c < S.Cells.size(); ++c) {
      const TCellSpec& CS = S.Cells[c];
      TInObj& Cell = Cells[c];
      Cell.ControlClass = CS.Kind;
      Cell.Name = Str(CS.Name);
      Cell.Width = CS.Width;
      Cell.Height = CS.Height;
      Cell.PopupMenu = CS.Menu;
      Cell.LinkBits = CS.Id;
      Cell.OnInit = CS.Init;
      Cell.Left = 2;
      if (CS.Width == 0) Cell.Layout |= 0x100; // the rest of the row
      // The limit separates cells that stretch with the row from those that keep their own height:
      // a help header of 40 stretches, a flag list of 30 does not.
      if (CS.Height >= 40) {
        // Lists, trees and memos fill the row's height.
        Cell.Layout |= 0x202;
        Cell.Top = 1;
        // Clears the height copied from the spec above, as the layout bits now decide it.
        Cell.Height = 0;
      } else if (CS.Kind == K::TGrid_Edit) {
        Cell.Height = 17;
      }
      // Reads the height from the spec and not from the cell, where it may just have been set to
      // 0. The 4 leaves a little room around the control.
      if (CS.Height + 4 > NeedHeight) NeedHeight = CS.Height + 4;
      // A cell without a binder gets no binding, so its value does not travel through the dialog's
      // slots.
      if (CS.Binder != dbNone) {
        GStore->Bindings.emplace_back();
        TCellKeyBinding& B = GStore->Bindings.back();
        // All bound cells share this one pair of routines. What tells them apart is the binder in
        // Default and the slot in Options.
        B.OnLoad = TGridLoadRoutine::LoadItemDialogSlot;
        B.OnStore = TGridStoreRoutine::StoreItemDialogSlot;
        B.Default = CS.Binder;
        B.Options = static_cast<uint32_t>(CS.Slot);
        Cell.Binding = &B;
      }
    }
    Row.Height = NeedHeight;
    // The plain pointer is taken before the move below empties Cells; the array itself stays where
    // it is when its owner moves.
    Row.Cells = Cells.get();
    GStore->Cells.push_back(std::move(Cells));
  }
  // Read before the move, after which Rows is null.
  TObjsRow* P = Rows.get();
  GStore->Rows.push_back(std::move(Rows));
  return P;
}

// Keeps the pointer to the rows and does not copy them, so several groups may show the same rows.
// Count must be the number of rows in that array.
TObjsRowGroup* MakeGroup(const char* Caption, TObjsRow* Rows, int32_t Count) {
  GStore->Groups.emplace_back();
  TObjsRowGroup& G = GStore->Groups.back();
  G.Caption = Str(Caption);
  G.Rows = Rows;
  G.RowCount = Count;
  G.Flags = ogAlwaysShown;
  G.CaptionFormat = 0x100;
  G.CaptionMarginX = 2;
  G.Color = 0xDEFFFF;
  return &G;
}

// Builds one table from its own groups and from ready-made shared ones. The number in a Shared
// pair is the group's place in the finished table, and the pairs must be in ascending order. Table
// 13 has one own group and a shared one at place 1, so "Description" comes first and "Definition"
// second; table 0 puts its shared group at 0, in front of "Description".
void Table(int32_t Index, const std::vector<TGroupSpec>& Groups,
           const std::vector<std::pair<int32_t, TObjsRowGroup*>>& Shared = {}) {
  GStore->Tables.emplace_back();
  TObjsRows& T = GStore->Tables.back();
  // The least width of the group-caption column; the measuring loop below can only widen it.
  T.ColWidths[0] = 85;
  // Stays at -1 unless some row in the table has a caption, which sets it to 70.
  T.ColWidths[1] = -1;
  T.ColWidths[2] = -1;
  int32_t g = 0;
  size_t NextShared = 0;
  // Runs one step past the last own group so that shared groups at the end are placed too. Tables
  // 20, 47 and 50 have no own groups and get their single group in that extra step.
  for (size_t k = 0; k <= Groups.size(); ++k) {
    // Takes every shared group whose place has come up. A place that the count never reaches, or
    // one lower than its predecessor's, leaves that group and those after it out of the table.
    while (NextShared < Shared.size() && Shared[NextShared].first == g) {
      T.Groups[g++] = Shared[NextShared++].second;
    }
    if (k == Groups.size()) break;
    const TGroupSpec& GS = Groups[k];
    T.Groups[g++] = MakeGroup(GS.Caption, MakeRows(GS.Rows), static_cast<int32_t>(GS.Rows.size()));
  }
  T.GroupCount = g;
  // The group-caption column as wide as its longest caption needs.
  for (int32_t k = 0; k < g; ++k)
    T.ColWidths[0] = std::max(T.ColWidths[0], GroupCaptionColumnWidth(*T.Groups[k]));
  // The row-caption column only where a row has a caption.
  for (int32_t k = 0; k < g; ++k)
    for (int32_t r = 0; r < T.Groups[k]->RowCount; ++r)
      if (!T.Groups[k]->Rows[r].Caption.Empty()) T.ColWidths[1] = 70;
  // Published last, when the groups and the column widths are complete.
  ItemDialogRowTables[Index] = &T;
}

// The group caption of a shared rows set differs per table.
TObjsRowGroup* SharedGroup(const char* Caption, TObjsRow* Rows, int32_t Count) {
  // Makes a new group at each call around the same rows, so the caption belongs to one table while
  // a change to a row shows in all that share it.
  return MakeGroup(Caption, Rows, Count);
}

// Slot 1 keeps the flags in Number1 and slot 2 in Number2. With a height of 30 the list keeps its
// own size, and its row is at least 34 high.
TCellSpec ModeList(int32_t Slot, const char* Name) {
  return Named(Name, 0, dbFlagList, Slot, 0, 30);
}
TCellSpec DirTree(int32_t Slot, int32_t Id, const char* Name = "TGrid_DirTree") {
  return Named(Name, Id, dbFolderTree, Slot, 0, 160);
}
// The import tables all keep the mask in Value2. The file browser in table 24 needs that slot for
// its file names and has a mask cell of its own on Value3.
TCellSpec Mask() {
  return Named("TGridFileMask_ImportMask", 0, dbFileMask, dsValue2);
}

} // namespace

void InitItemDialogTables() {
  // A second build would replace tables that open dialogs may still point to and undo captions the
  // callers have re-worded.
  if (GStore) return;
  GStore = new TStore;
  using R = TRowSpec;
  // The name row: one definition shared by every table that asks a name.
  TObjsRow* NameRows = MakeRows({R{"", {NameButton(), EditVars(dsValue1)}}});
  // The count of 1 matches the single row in NameRows.
  auto NameGroup = [&](const char* Caption) { return SharedGroup(Caption, NameRows, 1); };
  // Unlike NameRows this is a spec and not a built row: each table that uses it gets a row and a
  // binding of its own. The description is in Value4 in all of them.
  const std::vector<TRowSpec> DescRows = {R{"", {Edit(dsValue4)}}};

  // The name is in Value1 and the description in Value4, the pair that SetValue1And4 and
  // GetValue1And4 exchange. Setup types and groups both use this table.
  Table(0, {{"Description", DescRows}}, {{0, NameGroup("Name")}});
  Table(2, {{"Value", {R{"", {EditVars(dsValue2)}}}}, {"Description", DescRows}});
  // Does not use the shared name row: the name edit here follows the variable-name button panel,
  // has no popup menu and carries the control name "EVarName". The four texts take Value1 to
  // Value4 from top to bottom.
  Table(4, {{"Name",
             {R{"",
                {Named("Pnl_BtnVarName", 0, dbNone, 0, 19),
                 [] {
                   TCellSpec C = Edit(dsValue1);
                   C.Name = "EVarName";
                   C.Menu = M::None;
                   return C;
                 }()}}}},
            {"On value", {R{"", {EditVars(dsValue2)}}}},
            {"Off value", {R{"", {EditVars(dsValue3)}}}},
            {"Description", DescRows}});
  Table(5, {{"Value", {R{"", {EditVars(dsValue2)}}}}});
  // The path row states its 44 because path fields come without a height and would leave the row
  // at 24.
  Table(6, {{"Search path", {R{"Path", {PathField(dsValue1)}, 44}}},
            {"Description", {R{"Description", {Edit(dsValue4)}}}}});
  // The combo and the label panel are unbound. The panel's 40 makes it fill its row.
  Table(7,
        {{"Updating action",
          {R{"", {Named("ModeCombo")}}, R{"", {Named("PnlLblMode", 0, dbNone, 0, 0, 40)}, 44}}}},
        {{0, NameGroup("Product")}});
  Table(8, {{"Library path", {R{"DLL", {PathField(dsValue1)}, 44}}}});
  Table(9, {{"Output file", {R{"Path", {PathField(dsValue1)}, 44}}}});
  // Slots 1, 2 and 3 of the colour fields stand for the fill's start, middle and end. Code that
  // picks the fields by their order in the grid depends on this order of the groups.
  Table(
      11,
      {{"", {R{"Preview", {Named("TGrid_BackgroundPreview_Square", 0, dbFillPreview, 0, 0, 60)}}}},
       {"Direction",
        {R{"", {Named("TGrid_ComboBox_Plain_BGDirection", 0, dbFillDirection, 0, 100, 19)}}}},
       {"Start color", {R{"", {Kind(K::TGrid_ColorField, dbFillColour, 1)}}}},
       {"Middle color",
        {R{"", {Kind(K::TGrid_ColorField, dbFillColour, 2)}},
         R{"Position",
           {Kind(K::TGrid_SpinEdit, dbFillPosition, 0, 0, TGridInitRoutine::InitSpinPercent)}}}},
       {"End color", {R{"", {Kind(K::TGrid_ColorField, dbFillColour, 3)}}}},
       {"", {R{"", {Named("BtnClearBGAll")}}}}});
  // The full folder import: folder in Value1, path mode in Number1, scan options in Number2, mask
  // in Value2. Tables 15 to 18 are cut from the same cells and keep the same slots, so the values
  // are read back in one way whichever table was shown.
  Table(12, {{"Computer",
              {R{"", {DirTree(dsValue1, 0, "TGrid_DirTree")}, 164},
               R{"", {ModeList(2, "FlagList_ScanOptions")}, 84}}},
             {"Path mode", {R{"", {ModeList(1, "FlagList_PathMode")}, 44}}},
             {"File mask", {R{"", {Mask()}}}}});
  Table(13, {{"Description", DescRows}}, {{1, NameGroup("Definition")}});
  Table(14, {{"", {R{"", {DirTree(dsValue1, 4)}, 164}}}});
  // For dropped folders, which are already known: no tree. Table 17 also lacks the path mode and
  // serves when that is fixed; table 16 has the path mode alone and serves dropped files.
  Table(15, {{"Path mode", {R{"", {ModeList(1, "FlagList_PathMode")}, 44}}},
             {"Options", {R{"", {ModeList(2, "FlagList_ScanOptions")}, 84}}},
             {"File mask", {R{"", {Mask()}}}}});
  Table(16, {{"Path mode", {R{"", {ModeList(1, "FlagList_PathMode")}, 44}}}});
  Table(17, {{"Options", {R{"", {ModeList(2, "FlagList_ScanOptions")}, 84}}},
             {"File mask", {R{"", {Mask()}}}}});
  // Table 12 without the path mode, for imports where the preference fixes it.
  Table(18,
        {{"Computer",
          {R{"", {DirTree(dsValue1, 0)}, 164}, R{"", {ModeList(2, "FlagList_ScanOptions")}, 84}}},
         {"File mask", {R{"", {Mask()}}}}});
  Table(19, {{"Path mode", {R{"", {ModeList(1, "FlagList_PathMode")}, 44}}}});
  Table(20, {}, {{0, NameGroup("New start char(s)")}});
  // Slot 0 exchanges the transparent colour through Number1 together with the picture; table 53
  // uses slot 1 and leaves the colour out.
  Table(21, {{"Image", {R{"", {Named("TGrid_ImageField", 0, dbImageField, 0, 0, 80)}, 84}}}},
        {{0, NameGroup("Name")}});
  // The list reports the chosen image as bits per pixel in Number1 and size in Number2, for
  // example 4 and 32.
  Table(22, {{"Icon", {R{"", {Named("GridIconLoad", 100, dbIconList, 0, 0, 120)}, 124}}}});
  // The file list has no text slot: what is selected in it goes into the name edit below, which is
  // the cell bound to Value2.
  Table(24, {{"Folders tree", {R{"", {DirTree(dsValue1, 4)}, 164}}},
             {"Files", {R{"", {Named("TGridFileList", 1, dbFileList, 0, 0, 120)}, 124}}},
             {"Type", {R{"", {Named("TGridFileMask_NoPref", 8, dbFileMask, dsValue3)}}}},
             {"", {R{"File name(s):", {Edit(dsValue2, M::TextEditMenu, 2)}}}}});
  // The list is unbound, so the chosen groups do not pass through Value1 to Value4. The row states
  // 160 because the cell brings no height.
  Table(25, {{"Groups",
              {R{"", {Kind(K::TGrid_GroupsList_UninstallCustomGroups, dbNone, 0, 101)}, 160}}}});
  Table(26, {{"Folders",
              {R{"", {Named("TGrid_FoldersTree", 102, dbFolderTree, dsValue1, 0, 200)}, 204}}}});
  Table(27,
        {{"Items",
          {R{"", {Named("TGrid_LinkedItemsList", 103, dbLinkedItems, dsValue1, 0, 120)}, 124}}}});
  Table(28, {{"Special folders",
              {R{"", {DirTree(dsValue1, 0, "TGrid_DirTree_Special")}, 164},
               R{"", {ModeList(2, "FlagList_Links")}, 24}}}});
  Table(29, {{"Registry",
              {R{"", {DirTree(dsValue1, 0, "TGrid_DirTree_Registry")}, 164},
               R{"", {ModeList(2, "FlagList_Registry")}, 24}}}});
  // Name in Value3, description in Value4, variable name in Value2: the three that
  // SetValue3And2And4 fills. Table 32 asks for the variable name alone and keeps it in Value2 as
  // well.
  Table(30, {{"Folder name", {R{"", {Edit(dsValue3)}}}},
             {"Description", DescRows},
             {"Variable name", {R{"", {Edit(dsValue2)}}}}});
  // The same tree class as in table 26, also on Value1 but with id 4, for choosing where a folder
  // moves to.
  Table(31, {{"Upper folder",
              {R{"", {Named("TGrid_FoldersTree", 4, dbFolderTree, dsValue1, 0, 200)}, 204}}}});
  Table(32, {{"Variable name", {R{"", {Edit(dsValue2)}}}}});
  Table(33, {{"Inst. order", {R{"", {Kind(K::TGrid_SpinEdit_JustPositive, dbSpinNumber1, 0)}}}}});
  Table(34, {{"Expression", {R{"", {FunctionButton(), Memo(dsValue2)}, 64}}}});
  // The slots run against the captions: "Expression 1" is Value2 and "Expression 2" is Value1.
  // Value2 is also the slot of the single expression in table 34.
  Table(35, {{"Expression 1", {R{"", {FunctionButton(), Memo(dsValue2)}, 64}}},
             {"Expression 2", {R{"", {FunctionButton(), Memo(dsValue1)}, 64}}}});
  Table(36, {{"Version comparisons",
              {R{"", {Named("TGrid_ListBox_OSVersionsCmp", 104, dbNone, 0, 0, 120)}, 124}}}});
  Table(37, {{"Product caption", {R{"", {Edit(dsValue1, M::None)}}}}});
  // A spec used in tables 38 and 40; each table makes its own cell and binding from it.
  const TCellSpec Single = Kind(K::TGrid_EditPathProjectRelative_BuildSingle, dbOutPath, 0);
  const TCellSpec Compress =
      Kind(K::TGrid_ComboBox_Plain, dbCompression, 0, 0, TGridInitRoutine::InitCompressionItems);
  // The check boxes carry bits of the output mode (1, 2, 4) and the path cells carry indexes (0,
  // 1, 2). The splitted output therefore has bit 2 but path 1; the two numberings must not be
  // mixed.
  Table(38,
        {{"Single file",
          {R{"Enabled", {Kind(K::TGrid_CheckBox, dbOutModeBit, 1)}}, R{"Path", {Single}, 44},
           R{"Mode", {Compress}}}},
         {"Splitted",
          {R{"Enabled", {Kind(K::TGrid_CheckBox, dbOutModeBit, 2)}},
           R{"Path", {Kind(K::TGrid_EditPathProjectRelative_BuildSplitted, dbOutPath, 1)}, 44},
           R{"Size",
             {Kind(K::TGrid_ComboBox_Plain, dbDiskSize, 0, 0,
                   TGridInitRoutine::InitDiskSizeItems)}}}},
         {"CD Image",
          {R{"Enabled", {Kind(K::TGrid_CheckBox, dbOutModeBit, 4)}},
           R{"Path", {Kind(K::TGrid_EditPathProjectRelative_BuildCDImage, dbOutPath, 2)}, 44}}}});
  // Carries on the path indexes of table 38 with 3 and 4 for the two parts of an extension.
  Table(39,
        {{"Extension",
          {R{"", {Named("THlpHeader_BUILDDLG_EXTENSION", 0, dbNone, 0, 0, 40)}, 44},
           R{"Main / Split 1",
             {Kind(K::TGrid_EditPathProjectRelative_BuildExtension, dbOutPath, 3)},
             44},
           R{"Split 2", {Kind(K::TGrid_EditPathProjectRelative_BuildExtension, dbOutPath, 4)}, 44},
           R{"Additional cabinets",
             {Named("TGrid_HeaderList_Cabinets_BuildList", 0, dbNone, 0, 0, 80)},
             84}}}});
  // Has no "Enabled" box, so this dialog leaves the output mode bits alone.
  Table(40, {{"Single file", {R{"Path", {Single}, 44}, R{"Mode", {Compress}}}}});
  Table(41, {{"Search paths", {R{"", {Named("SearchPathPanel", 0, dbNone, 0, 0, 200)}, 204}}}});
  Table(42, {{"Output file", {R{"Path", {PathField(dsValue1)}, 44}}},
             {"URL", {R{"URL", {EditVars(dsValue2)}}}}});
  Table(43, {{"", {R{"", {Named("THlpHeader_Memo", 32, dbNone, 0, 0, 60)}, 64}}},
             {"", {R{"List", {Named("TGrid_ListBox_ImportedNames", ImportedNamesListId, dbNone, 0, 0, 120)}, 124}}}});
  Table(44, {{"",
              {R{"", {Named("THlpHeader_DLG_INPROCSERVERLIST", 0, dbNone, 0, 0, 40)}, 44},
               R{"List", {Named("TGrid_InProcServerList", 64, dbNone, 0, 0, 120)}, 124}}}});
  Table(45, {{"",
              {R{"", {Named("THlpHeader_SharedDLLs", 0, dbNone, 0, 0, 40)}, 44},
               R{"List", {Named("TGrid_SharedDLLList", 128, dbNone, 0, 0, 120)}, 124}}}});
  // The notes memo is given slot 0, which names none of the text slots, as these start at 1.
  Table(46, {{"",
              {R{"List", {Named("TGrid_ListBox_Reopen", 512, dbNone, 0, 0, 120)}, 124},
               R{"Notes", {Memo(0, 256)}, 64}}}});
  Table(47, {}, {{0, NameGroup("File extension")}});
  auto Gallery = [&](int32_t Index, const char* ListName) {
    // The folder goes to SecondPath and the selected file to Value1, so moving through the tree
    // and choosing a file use separate slots. The three galleries differ in the list class alone.
    Table(Index, {{"",
                   {R{"Computer", {DirTree(dsSecondPath, 4096)}, 164},
                    R{"List", {Named(ListName, 1024, dbGalleryList, dsValue1, 0, 120)}, 124}}}});
  };
  Gallery(48, "EThemesList");
  Table(49,
        {{"Image", {R{"Image", {Named("TGrid_ImageField_Simple", 0, dbImageField, 0, 0, 80)}, 84}}},
         {"Notes", {R{"Notes", {Memo(dsValue4)}, 64}}}});
  Table(50, {}, {{0, NameGroup("File name")}});
  Gallery(51, "TGrid_ThumbnailsList_Groups_Gallery");
  // Slot 1 means that the picture comes back without a transparent colour.
  Table(53, {{"Image",
              {R{"Image", {Named("TGrid_ImageField_Simple", 0, dbImageField, 1, 0, 80)}, 84}}}});
  Gallery(54, "TGrid_ThumbnailsList_Text_Gallery");
  // A one-line edit on Value1, whereas the condition expression of table 34 is a memo on Value2.
  Table(55, {{"Expression", {R{"Expression", {Edit(dsValue1)}}}}});
  Table(56, {{"", {R{"", {Named("TGrid_3264List", 105, dbNone, 0, 0, 60)}, 64}}}});
  // Tables that no code selects.
  for (const int32_t Unused : {1, 3, 10, 23, 52})
    Table(Unused, {{"Value", {R{"", {Edit(dsValue1)}}}}});
}
