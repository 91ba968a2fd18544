// Settings grid definitions: the builder's basic settings pages.
// The records and their fields are described in UZUD_181_Grids_Global.h.
#include "project/grids/UZUD_181_Grids_Global_data.h"

// The tables name only the fields a record sets; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using K = TGridControlKind;
using L = TGridLoadRoutine;
using S = TGridStoreRoutine;
using U = TGridUpdateRoutine;
using I = TGridInitRoutine;
using P = TGridPopupMenu;


// Basics 0: header GALLERY_THEMES
static constinit TInObj BasicsGrid0_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("GALLERY_THEMES"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// A bare pointer carries no length, so the row repeats the size of its cell array in CellCount:
// BasicsGrid0_G0_Rows_C0 has one element, hence 1. Raise the count with each cell added; a count
// above the array length would lead a reader past its end. The tables are built from the inside
// out, cells, then rows, then the group, because a name must be declared before its address is
// taken.
static constinit TObjsRow BasicsGrid0_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid0_G0_Rows_C0},
};
// constinit makes the compiler refuse a record that would need work at run time, so the pointers
// between these tables hold good before any start-up code runs, in whatever order the program's
// files are initialised. It does not make the record const: a group stays writable, and a change
// made through a pointer lasts until something changes it again.
static constinit TObjsRowGroup BasicsGrid0_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid0_G0_Rows};

// Basics 0: untitled group
static constinit TInObj BasicsGrid0_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ThumbnailsList_Themes_Gallery, .Layout = 0x600, .Left = 2},
};
// The gallery cell has neither a Binding nor an OnInit, so nothing but its control kind says which
// gallery it shows. The galleries of pages 24, 27 and 29 use the same row values with another
// kind, so a wrong kind in a copied page still compiles and simply gives the wrong list.
static constinit TObjsRow BasicsGrid0_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Gallery "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid0_G1_Rows_C0},
};
// Ordinary groups pair Flags 0x0 with CaptionMarginX 2, while help header groups pair 0x400 with
// 1. The values go together throughout these tables, so start a new group from one of the same
// sort.
static constinit TObjsRowGroup BasicsGrid0_G1 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid0_G1_Rows};

// Basics 1: page header
static constinit TInObj BasicsGrid1_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .TextRef = &SelectedPageSection, .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// Where the topic headers carry a fixed Caption, the cell of this row carries TextRef =
// &SelectedPageSection. The record stores the address and not the text, so one header can serve
// many pages and follows the variable without an edit here.
static constinit TObjsRow BasicsGrid1_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid1_G0_Rows_C0},
};
// One header record for eleven pages: 1, 2, 18 to 22, 25, 26, 28 and 30 all list its address as
// their first group. An edit to it, or a value written into it at run time, therefore reaches all
// of them. It is also the one group here without static, which gives it external linkage; its rows
// and cells stay local to this file and are reached through the pointers.
constinit TObjsRowGroup BasicsGrid1_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid1_G0_Rows};

// Basics 1: Notes
static constinit TCellKeyBinding BasicsGrid1_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadImageMemory, .StoreLock = &GridChangeLock, .Target = &ProjectThumbnail},
};
// The picture comes through the binding, where LoadImageMemory is given Target =
// &ProjectThumbnail. That binding names no OnStore, so the record offers no way back from the
// control to the variable. The suffixes follow the row index: B0 and C0 belong to row 0, B1 and C1
// to row 1.
static constinit TInObj BasicsGrid1_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Image_Memory_Thumbnail, .Width = 96, .Height = 72, .Layout = 0x2, .Left = 2, .Top = 2, .Binding = &BasicsGrid1_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid1_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadNotesVariable, .OnStore = S::StoreNotesVariable, .StoreLock = &GridChangeLock, .KeyRef = &ProjectNotes},
};
// The binding of this cell points KeyRef at the variable ProjectNotes and not at a settings key.
// That pointer is what tells this use of LoadNotesVariable and StoreNotesVariable from those on
// pages 25, 26 and 28; a copy that keeps it would tie two pages to one text.
static constinit TInObj BasicsGrid1_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_NotesEdit, .Layout = 0x600, .Left = 2, .Binding = &BasicsGrid1_G1_Rows_B1[0]},
};
// The image is 72 high with Top 2, which makes 74, so the MinHeight of 76 leaves room for all of
// it. Keep that sum in mind when changing the thumbnail size: a taller image needs a larger
// MinHeight too. The notes row has no such fixed content and ranges from 200 down to 100.
static constinit TObjsRow BasicsGrid1_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Image "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 100, .MinHeight = 76, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid1_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Notes "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid1_G1_Rows_C1},
};
// RowCount has to match the two elements of BasicsGrid1_G1_Rows, for the same reason as CellCount
// in a row. The array order is the row order: image first, notes second.
static constinit TObjsRowGroup BasicsGrid1_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Notes"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BasicsGrid1_G1_Rows};

// Basics 2: Package type 
static constinit TCellKeyBinding BasicsGrid2_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadPackageType, .OnStore = S::StorePackageType, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyExtensionsMode},
};
// The binding uses a load and store pair made for this one value, with keyExtensionsMode as its
// key. It sets no SectionRef, which keeps its default, unlike the bindings of page 6 that name
// secGLOBAL. The control kind is specific to the value as well, and the cell has no OnInit to fill
// a list.
static constinit TInObj BasicsGrid2_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_PackageType, .Height = 18, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid2_G1_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid2_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Package type "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid2_G1_Rows_C0},
};
// It is called G1 although page 2 has no G0 of its own: the number is the group's position on the
// page, and position 0 is taken by the shared BasicsGrid1_G0. The same gap appears on the other
// pages that borrow that header.
static constinit TObjsRowGroup BasicsGrid2_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Package type "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid2_G1_Rows};

// Basics 3: Custom variables
static constinit TInObj BasicsGrid3_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
// The cell is K::None and has no Binding and no OnInit, so the record names no control at all.
// What remains is a row with a Height of 200 and a MinHeight of 100. Its Layout 0x612 and Column 3
// are the same pair that the help header memos use.
static constinit TObjsRow BasicsGrid3_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid3_G0_Rows_C0},
};
// Pages 5, 13 and 17 repeat this group with the same caption and the same values, each in records
// of its own. Because the records are writable, separate copies keep a run-time change on one page
// from showing on another; the price is that a lasting edit has to be made in all four.
static constinit TObjsRowGroup BasicsGrid3_G0 = {.Flags = 0x0, .Caption = GRID_TEXT("Custom variables"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid3_G0_Rows};

// Basics 4: untitled group
static constinit TInObj BasicsGrid4_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid4_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid4_G0_Rows_C0},
};
// Neither this group nor its row sets a Caption. Except for the missing title it holds the same
// values as the group of page 3, and pages 9 to 12 and the second group of page 7 repeat it.
static constinit TObjsRowGroup BasicsGrid4_G0 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid4_G0_Rows};

// Basics 5: Custom variables
static constinit TInObj BasicsGrid5_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid5_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid5_G0_Rows_C0},
};
// This is a separate object from BasicsGrid3_G0 in spite of the equal contents, so code that
// compares group addresses can tell pages 3 and 5 apart.
static constinit TObjsRowGroup BasicsGrid5_G0 = {.Flags = 0x0, .Caption = GRID_TEXT("Custom variables"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid5_G0_Rows};

// Basics 6: header INSTPROFILE
static constinit TInObj BasicsGrid6_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("INSTPROFILE"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid6_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid6_G0_Rows_C0},
};
// The header of page 6 differs from that of page 0 only in the cell it leads to, whose Caption is
// INSTPROFILE. InitHelpHeader is the same routine for all headers, so the topic has to come from
// the cell.
static constinit TObjsRowGroup BasicsGrid6_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid6_G0_Rows};

// Basics 6: 32bit - 64bit
static constinit TCellKeyBinding BasicsGrid6_G1_Rows_B0[1] = {
    {.OnLoad = L::Load3264Mode, .OnStore = S::Store3264Mode, .TextToValue = &Mode3264FromText, .ValueToText = &Mode3264ToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::key3264Mode, .SectionRef = &GridName::secGLOBAL},
};
// This combo box and the one for the per user/machine mode are the two cells whose bindings set
// TextToValue and ValueToText. The two functions have to agree with each other: a value written
// through Mode3264FromText must be known to Mode3264ToText, or a stored choice could not be shown
// as the text it was picked from.
static constinit TInObj BasicsGrid6_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_3264Mode, .Height = 18, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid6_G1_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid6_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid6_G1_Rows_C0},
};
// The title is in the group while its row has no Caption. The other one-row groups of page 6 with
// a check box follow the same pattern, so their titles are changed in the group record.
static constinit TObjsRowGroup BasicsGrid6_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("32bit - 64bit"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid6_G1_Rows};

// Basics 6: Per user/machine mode
static constinit TCellKeyBinding BasicsGrid6_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadPerMachineMode, .OnStore = S::StorePerMachineMode, .TextToValue = &PerMachineModeFromText, .ValueToText = &PerMachineModeToText, .OnUpdate = U::UpdatePerMachineRows, .StoreLock = &GridChangeLock, .LinkedCell = 2, .KeyRef = &GridName::keyPerMachine, .SectionRef = &GridName::secGLOBAL},
};
// The numbers tie the two rows of this group together. The combo box has LinkBits 0x1 and its
// binding has LinkedCell 2; the check box below has LinkBits 0x2 and its binding has LinkedCell 1.
// Each LinkedCell thus equals the LinkBits of the other cell, and a change to one side needs the
// matching change on the other.
static constinit TInObj BasicsGrid6_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_PerMachineMode, .Height = 18, .Layout = 0x100, .Left = 2, .LinkBits = 0x1, .Binding = &BasicsGrid6_G2_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid6_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadCommonFoldersCheck, .OnStore = S::StoreCommonFoldersCheck, .OnUpdate = U::UpdatePerMachineRows, .StoreLock = &GridChangeLock, .LinkedCell = 1, .KeyRef = &GridName::keyPerMachine, .SectionRef = &GridName::secGLOBAL},
};
// The check box works on the same setting as the combo box above, keyPerMachine in secGLOBAL, but
// through its own load and store routines. Both bindings also name UpdatePerMachineRows, so a
// change from either side has a routine for bringing the pair up to date. Leave OnUpdate in both
// when editing one.
static constinit TInObj BasicsGrid6_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .LinkBits = 0x2, .Binding = &BasicsGrid6_G2_Rows_B1[0]},
};
// The row order goes with the link numbers: the combo box row with 0x1 comes first, the check box
// row with 0x2 second. If a row is moved or put between them, check LinkedCell and LinkBits in
// both cells again.
static constinit TObjsRow BasicsGrid6_G2_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid6_G2_Rows_C0},
    {.Flags = 5, .Caption = GRID_TEXT("Force enabling Common folders"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid6_G2_Rows_C1},
};
static constinit TObjsRowGroup BasicsGrid6_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Per user/machine mode"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BasicsGrid6_G2_Rows};

// Basics 6: Require Administrator
static constinit TCellKeyBinding BasicsGrid6_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyAdminReq, .SectionRef = &GridName::secGLOBAL},
};
// LoadSettingCheck and StoreSettingCheck are shared routines that learn which setting is meant
// from KeyRef and SectionRef. The full rollback and full log groups use the same pair with
// keyFullRollback and keyAddOptions. Another on/off value of secGLOBAL can be added as a new set
// of records with its own key, without a new routine.
static constinit TInObj BasicsGrid6_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &BasicsGrid6_G3_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid6_G3_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid6_G3_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid6_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Require Administrator"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid6_G3_Rows};

// Basics 6: Uninstallation support
static constinit TCellKeyBinding BasicsGrid6_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadProjectSettingCheck, .OnStore = S::StoreProjectSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUninstallSupport},
};
// This check box looks like its neighbours but uses LoadProjectSettingCheck and
// StoreProjectSettingCheck, and its binding has no SectionRef. Keep routines and section together
// when copying: the LoadSettingCheck bindings in these tables all name a section, so a mixture of
// the two forms would leave the routine without one.
static constinit TInObj BasicsGrid6_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &BasicsGrid6_G4_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid6_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid6_G4_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid6_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Uninstallation support"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid6_G4_Rows};

// Basics 6: Full rollback
static constinit TCellKeyBinding BasicsGrid6_G5_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFullRollback, .SectionRef = &GridName::secGLOBAL},
};
// The cell is equal to that of the Require Administrator group except for the binding it points
// at. Each group needs a binding of its own because the key is held there and not in the cell.
static constinit TInObj BasicsGrid6_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &BasicsGrid6_G5_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid6_G5_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid6_G5_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid6_G5 = {.Flags = 0x0, .Caption = GRID_TEXT("Full rollback"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid6_G5_Rows};

// Basics 6: Full log
static constinit TCellKeyBinding BasicsGrid6_G6_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyAddOptions, .SectionRef = &GridName::secGLOBAL},
};
// The key behind the caption "Full log" is keyAddOptions. When tracing where this value is used,
// follow the key, since the caption gives no hint of it.
static constinit TInObj BasicsGrid6_G6_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &BasicsGrid6_G6_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid6_G6_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid6_G6_Rows_C0},
};
// This group stands at position 6, the last of the seven on page 6. A further group needs its
// address in BasicsGrid6 and a GroupCount of 8; defining the record alone does not put it on the
// page.
static constinit TObjsRowGroup BasicsGrid6_G6 = {.Flags = 0x0, .Caption = GRID_TEXT("Full log"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid6_G6_Rows};

// Basics 7: header PRJIMAGES
static constinit TInObj BasicsGrid7_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("PRJIMAGES"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid7_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid7_G0_Rows_C0},
};
// The topic comes from the cell again, here PRJIMAGES. The header is the only part of page 7 that
// names a control, as the group after it holds a K::None cell.
static constinit TObjsRowGroup BasicsGrid7_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid7_G0_Rows};

// Basics 7: untitled group
static constinit TInObj BasicsGrid7_G1_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid7_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid7_G1_Rows_C0},
};
// The caption is left out here, as the header above already introduces the page. The row keeps the
// Height of 200 and the MinHeight of 100 used for the other K::None areas, except the parts list
// of page 21.
static constinit TObjsRowGroup BasicsGrid7_G1 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid7_G1_Rows};

// Basics 8: header UNINSTALLMAIN
static constinit TInObj BasicsGrid8_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("UNINSTALLMAIN"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid8_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid8_G0_Rows_C0},
};
// The first of three groups on page 8. The two that follow have bindings in the section
// secUNINSTALLCMD, so the whole page deals with one section of the settings.
static constinit TObjsRowGroup BasicsGrid8_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid8_G0_Rows};

// Basics 8: Custom
static constinit TCellKeyBinding BasicsGrid8_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreCustomUninstall, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyCustomUninstall, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The box is read by the shared LoadSettingCheck but written by StoreCustomUninstall, so storing
// takes a path of its own. Do not swap in StoreSettingCheck to make the pair look even; that would
// bypass the special routine.
static constinit TInObj BasicsGrid8_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &BasicsGrid8_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid8_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadGroupsList, .OnStore = S::StoreGroupsList, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyCustomGroups, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The list is bound to keyCustomGroups in the same section as the check box above it. The records
// do not link the two: neither cell has LinkBits, and neither binding has a LinkedCell or an
// OnUpdate. Any dependence of the list on the box therefore cannot be found in these tables.
static constinit TInObj BasicsGrid8_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_GroupsList_UninstallCustomGroups, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &BasicsGrid8_G1_Rows_B1[0]},
};
// The check box row has a plain Height of 16, while the list row starts at 100 with a MinHeight of
// 55. Rows for lists and other tall content carry Flags 2 along with a MinHeight; single-line rows
// carry Flags 1.
static constinit TObjsRow BasicsGrid8_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("On"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid8_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Groups"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid8_G1_Rows_C1},
};
static constinit TObjsRowGroup BasicsGrid8_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Custom"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BasicsGrid8_G1_Rows};

// Basics 8: Sub  extensions 
static constinit TCellKeyBinding BasicsGrid8_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadSubExtensions, .OnStore = S::StoreSubExtensions, .StoreLock = &GridChangeLock, .KeyRef = &GridName::secSUBEXTS, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The binding of this cell puts secSUBEXTS into KeyRef although the name begins like a section,
// with secUNINSTALLCMD as the section proper. The field decides the role, so do not move it to
// SectionRef because of its prefix.
static constinit TInObj BasicsGrid8_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_SubExtensionsTree, .Layout = 0x600, .Left = 2, .Binding = &BasicsGrid8_G2_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid8_G2_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid8_G2_Rows_C0},
};
// Page 8 ends with this group. Its row has a Height of 200 against 100 for the groups list above,
// so the tree starts out with twice the height of the list.
static constinit TObjsRowGroup BasicsGrid8_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Sub |nextensions "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid8_G2_Rows};

// Basics 9: untitled group
static constinit TInObj BasicsGrid9_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
// Pages 9 to 12 hold the same values as page 4, but each has its own cell, row and group. Anything
// written into the records of one page stays on that page.
static constinit TObjsRow BasicsGrid9_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid9_G0_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid9_G0 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid9_G0_Rows};

// Basics 10: untitled group
static constinit TInObj BasicsGrid10_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid10_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid10_G0_Rows_C0},
};
// There is no title in the group or in the row, so the only thing that tells this page from pages
// 9, 11 and 12 is its address and its place in BasicsGridRows.
static constinit TObjsRowGroup BasicsGrid10_G0 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid10_G0_Rows};

// Basics 11: untitled group
static constinit TInObj BasicsGrid11_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid11_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid11_G0_Rows_C0},
};
// Even with a single group the full chain of cell, row and group is needed, since a page record
// holds pointers to groups and cannot hold a row or a cell directly.
static constinit TObjsRowGroup BasicsGrid11_G0 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid11_G0_Rows};

// Basics 12: untitled group
static constinit TInObj BasicsGrid12_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid12_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid12_G0_Rows_C0},
};
// The last of the four equal untitled pages in a row. Page 13 goes on with the same values but
// adds a caption.
static constinit TObjsRowGroup BasicsGrid12_G0 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid12_G0_Rows};

// Basics 13: Custom variables
static constinit TInObj BasicsGrid13_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid13_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid13_G0_Rows_C0},
};
// The caption makes this group equal in content to those of pages 3, 5 and 17; apart from the
// caption it is equal to the untitled ones before it.
static constinit TObjsRowGroup BasicsGrid13_G0 = {.Flags = 0x0, .Caption = GRID_TEXT("Custom variables"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid13_G0_Rows};

// Basics 14: untitled group
static constinit TCellKeyBinding BasicsGrid14_G0_Rows_B0[2] = {
    {.OnLoad = L::LoadSupportDllArrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadSupportDllSelCaption, .StoreLock = &GridChangeLock},
};
// Two cells share one binding array, and each picks its element by index: the arrow takes [0] with
// LoadSupportDllArrow, the panel takes [1] with LoadSupportDllSelCaption. Reordering the bindings
// without changing these indexes would swap what the two controls load. Neither binding has an
// OnStore, so both cells are for display only as far as the records go.
static constinit TInObj BasicsGrid14_G0_Rows_C0[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &BasicsGrid14_G0_Rows_B0[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_SupportDLLColor, .Layout = 0x612, .Left = 2, .Binding = &BasicsGrid14_G0_Rows_B0[1]},
};
static constinit TCellKeyBinding BasicsGrid14_G0_Rows_B1[1] = {
    {.OnLoad = L::LoadSupportDllProcName, .OnStore = S::StoreSupportDllProcName, .StoreLock = &GridChangeLock},
};
// The binding has no KeyRef or SectionRef, so LoadSupportDllProcName and StoreSupportDllProcName
// must find their data without help from the record. That makes them usable for this one field
// only, unlike the shared setting routines.
static constinit TInObj BasicsGrid14_G0_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .OnInit = I::InitEnableWithSupportDll, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &BasicsGrid14_G0_Rows_B1[0]},
};
static constinit TCellKeyBinding BasicsGrid14_G0_Rows_B2[1] = {
    {.OnLoad = L::LoadSupportDllDesc, .OnStore = S::StoreSupportDllDesc, .StoreLock = &GridChangeLock},
};
// The memo uses the same OnInit as the entry name field, InitEnableWithSupportDll. Keep the two
// alike, so that both editors get the same treatment when the page is set up.
static constinit TInObj BasicsGrid14_G0_Rows_C2[] = {
    {.ControlClass = K::TGrid_Memo, .OnInit = I::InitEnableWithSupportDll, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &BasicsGrid14_G0_Rows_B2[0]},
};
// The first row has two cells and so a CellCount of 2; the others have one each. The arrow sets a
// Width of 16 and the panel sets none. Both tall rows may shrink, the libraries from 100 to 55 and
// the notes from 55 to 30, while the entry name stays a single line of 16.
static constinit TObjsRow BasicsGrid14_G0_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Support libraries "), .CaptionFormat = 0x100, .CellCount = 2, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid14_G0_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Entry name"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid14_G0_Rows_C1},
    {.Flags = 2, .Caption = GRID_TEXT("Notes"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid14_G0_Rows_C2},
};
// Pages 14 and 16 both point at this group, so its three rows, their cells and their bindings
// exist once. An edit meant for one of the pages changes the other as well; a difference between
// them would need a second set of records.
static constinit TObjsRowGroup BasicsGrid14_G0 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = BasicsGrid14_G0_Rows};

// Basics 16: header SUPPORTDLL
static constinit TInObj BasicsGrid16_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("SUPPORTDLL"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid16_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid16_G0_Rows_C0},
};
// Page 16 adds this header and takes its working group from page 14. That is why no further
// BasicsGrid16 groups are defined.
static constinit TObjsRowGroup BasicsGrid16_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid16_G0_Rows};

// Basics 17: Custom variables
static constinit TInObj BasicsGrid17_G0_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid17_G0_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid17_G0_Rows_C0},
};
// The fourth of the "Custom variables" groups, after those of pages 3, 5 and 13.
static constinit TObjsRowGroup BasicsGrid17_G0 = {.Flags = 0x0, .Caption = GRID_TEXT("Custom variables"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid17_G0_Rows};

// Basics 18: untitled group
static constinit TCellKeyBinding BasicsGrid18_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadOutputPath, .OnStore = S::StoreOutputPath, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFileOut},
};
// The cell's Caption is not a label here, as the label "Output path" is in the row. It packs three
// parts separated by \r\n: the extension .exe, the file filter in the description|pattern form of
// Windows file dialogs, and the dialog title. Keep the order and both separators when changing the
// text, or the parts would trade places.
static constinit TInObj BasicsGrid18_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_EditPathProjectRelative_BuildSingle, .Caption = GRID_TEXT(".exe\r\nExecutable file (*.exe)|*.exe\r\nSave setup program as..."), .Height = 17, .OnInit = I::InitNewOutputFile, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid18_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid18_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadCompression, .OnStore = S::StoreCompression, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyCompression},
};
// The control kind is the plain combo box, which says nothing about its choices, so
// InitCompressionItems is named to supply them. The combo boxes for package type, 32/64 bit and
// machine mode have kinds of their own and no OnInit. Dropping OnInit here would leave the record
// without any source for the list.
static constinit TInObj BasicsGrid18_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain, .Height = 18, .OnInit = I::InitCompressionItems, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid18_G1_Rows_B1[0]},
};
static constinit TObjsRow BasicsGrid18_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Output path"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid18_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Mode"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid18_G1_Rows_C1},
};
// Pages 18 and 30 both list this group, so they show and store the same output path and the same
// compression mode. The two settings use keyFileOut and keyCompression.
static constinit TObjsRowGroup BasicsGrid18_G1 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BasicsGrid18_G1_Rows};

// Basics 18: untitled group
static constinit TInObj BasicsGrid18_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_IconPreview, .Width = 36, .Height = 36, .OnInit = I::InitIconPreview0, .Left = 2},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitChooseIcon0, .Left = 4},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .OnInit = I::InitRemoveIcon0, .Left = 4},
};
// The three cells belong side by side in one row: preview, choose button and clear button. The
// preview is 36 high and the row 40, which leaves 4 to spare. None of the cells has a Binding;
// their OnInit routines, all ending in 0, are the only link to the installer icon.
static constinit TObjsRow BasicsGrid18_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Installer icon "), .CaptionFormat = 0x100, .CellCount = 3, .Height = 40, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid18_G2_Rows_C0},
};
// The installer icon group is shared by pages 18, 19, 20 and 30. As it has no bindings, there is
// no key in the records to search for; follow the three init routines to find where the icon is
// kept.
static constinit TObjsRowGroup BasicsGrid18_G2 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid18_G2_Rows};

// Basics 19: untitled group
static constinit TCellKeyBinding BasicsGrid19_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadOutputPathSplit, .OnStore = S::StoreOutputPathSplit, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFileOutSplit},
};
// The Caption repeats the three dialog parts of page 18, but the control kind, the routines and
// the key are those of the split build. With keyFileOutSplit beside keyFileOut, each kind of build
// remembers its own output path. Unlike the field on page 18 this one has no InitNewOutputFile.
static constinit TInObj BasicsGrid19_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_EditPathProjectRelative_BuildSplitted, .Caption = GRID_TEXT(".exe\r\nExecutable file (*.exe)|*.exe\r\nSave setup program as..."), .Height = 17, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid19_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid19_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadDiskSize, .OnStore = S::StoreDiskSize, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFileOutSplitSize},
};
// The second plain combo box of the build pages. Its choices come from InitDiskSizeItems, and the
// chosen size is kept under keyFileOutSplitSize, apart from the path.
static constinit TInObj BasicsGrid19_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain, .Height = 18, .OnInit = I::InitDiskSizeItems, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid19_G1_Rows_B1[0]},
};
static constinit TObjsRow BasicsGrid19_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Output path"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid19_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Size"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid19_G1_Rows_C1},
};
// The group holds only what is special to the split build. Page 19 borrows the page header and the
// installer icon, so this is its one group of its own.
static constinit TObjsRowGroup BasicsGrid19_G1 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BasicsGrid19_G1_Rows};

// Basics 20: untitled group
static constinit TCellKeyBinding BasicsGrid20_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadOutputPathCD, .OnStore = S::StoreOutputPathCD, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFileOutCD},
};
// The third output path, with its own kind, routines and key, keyFileOutCD. The dialog text is a
// separate copy in each of the three cells, so a new wording has to be entered on pages 18, 19 and
// 20.
static constinit TInObj BasicsGrid20_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_EditPathProjectRelative_BuildCDImage, .Caption = GRID_TEXT(".exe\r\nExecutable file (*.exe)|*.exe\r\nSave setup program as..."), .Height = 17, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid20_G1_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid20_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Output path"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid20_G1_Rows_C0},
};
// The path stands alone in this group and the sub folder follows in the next one, although both
// belong to the CD image. Page 20 therefore lists two groups where page 19 has one.
static constinit TObjsRowGroup BasicsGrid20_G1 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid20_G1_Rows};

// Basics 20: untitled group
static constinit TCellKeyBinding BasicsGrid20_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadProjectSettingText, .OnStore = S::StoreProjectSettingText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFileOutCDSub},
};
// LoadProjectSettingText and StoreProjectSettingText are shared text routines that take the
// setting from KeyRef, here keyFileOutCDSub. Page 21 uses them for its two address fields.
// FontSource 0x1 is set on the plain edit and memo cells of these tables and not on the path
// fields.
static constinit TInObj BasicsGrid20_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &BasicsGrid20_G2_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid20_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Sub folder"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid20_G2_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid20_G2 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid20_G2_Rows};

// Basics 20: untitled group
static constinit TInObj BasicsGrid20_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_IconPreview, .Width = 36, .Height = 36, .OnInit = I::InitIconPreview1, .Left = 2},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitChooseIcon1, .Left = 4},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .OnInit = I::InitRemoveIcon1, .Left = 4},
};
// A twin of the installer icon row with the caption "CD icon ". The init routines end in 1 instead
// of 0, and as there is no binding this is what directs the three cells to the other icon. Change
// all three together: a mixed set would preview one icon and choose or remove the other.
static constinit TObjsRow BasicsGrid20_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("CD icon "), .CaptionFormat = 0x100, .CellCount = 3, .Height = 40, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid20_G4_Rows_C0},
};
// The number is 4 and not 3 because position 3 on page 20 is filled by the shared installer icon
// group, BasicsGrid18_G2.
static constinit TObjsRowGroup BasicsGrid20_G4 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid20_G4_Rows};

// Basics 21: Access  properties 
static constinit TCellKeyBinding BasicsGrid21_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyRemoteVersion, .SectionRef = &GridName::secGLOBAL},
};
// The version field has its own load and store pair and is kept under keyRemoteVersion in
// secGLOBAL. It is the only field of page 21 with a SectionRef.
static constinit TInObj BasicsGrid21_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &BasicsGrid21_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid21_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadOutputPathExtMain, .OnStore = S::StoreOutputPathExtMain, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFileOutExtMain},
};
// The first part of this Caption is empty: the text begins with \r\n, then come the filter and the
// title. The leading separator has to stay, since without it the filter would move into the place
// of the extension.
static constinit TInObj BasicsGrid21_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_EditPathProjectRelative_BuildExtension, .Caption = GRID_TEXT("\r\nAll files (*.*)|*.*\r\nSave file as..."), .Height = 17, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid21_G1_Rows_B1[0]},
};
static constinit TCellKeyBinding BasicsGrid21_G1_Rows_B2[1] = {
    {.OnLoad = L::LoadOutputPathExtExtra, .OnStore = S::StoreOutputPathExtExtra, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFileOutExtExtra},
};
// The header path above uses a kind ending in BuildExtension, while this one uses the general
// TGrid_EditPathProjectRelative. The routines and keys differ as well, Main there and Extra here,
// so the two rows are not interchangeable.
static constinit TInObj BasicsGrid21_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_EditPathProjectRelative, .Caption = GRID_TEXT("\r\nAll files (*.*)|*.*\r\nSave file as..."), .Height = 17, .Layout = 0x100, .Left = 2, .Binding = &BasicsGrid21_G1_Rows_B2[0]},
};
static constinit TCellKeyBinding BasicsGrid21_G1_Rows_B3[2] = {
    {.OnLoad = L::LoadProjectSettingText, .OnStore = S::StoreProjectSettingText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyExtensionsURL},
    {.OnLoad = L::LoadProjectSettingText, .OnStore = S::StoreProjectSettingText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyExtensionsExURL},
};
// Both memos use the same routines, so the binding index alone decides which address each shows:
// [0] is keyExtensionsURL and [1] is keyExtensionsExURL. Each is 17 high; with the Top values 1
// and 2 that makes 37, which fits the row height of 40.
static constinit TInObj BasicsGrid21_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_Memo, .Height = 17, .Layout = 0x102, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &BasicsGrid21_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_Memo, .Height = 17, .Layout = 0x116, .FontSource = 0x1, .Left = 2, .Top = 2, .Binding = &BasicsGrid21_G1_Rows_B3[1]},
};
static constinit TObjsRow BasicsGrid21_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Version "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid21_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Header path"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid21_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Body path"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid21_G1_Rows_C2},
    // As high as its two fields: the parts' list below takes the page's
    // spare height (the user may still drag this row higher).
    {.Flags = 1, .Caption = GRID_TEXT("Access |nproperties "), .CaptionFormat = 0x100, .CellCount = 2, .Height = 40, .MinHeight = 40, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid21_G1_Rows_C3},
};
// Four rows in one group, with the version first and the two address fields last. The last row has
// the same caption as the group itself, so a new wording has to be entered twice.
static constinit TObjsRowGroup BasicsGrid21_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Access |nproperties "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = BasicsGrid21_G1_Rows};

// Basics 21: Parts (the remote extensions' list)
static constinit TInObj BasicsGrid21_G2_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x612, .Column = 3},
};
// This K::None row is smaller than those of the other pages, 120 with a MinHeight of 60 against
// 200 and 100, as it shares the page with the four rows above. It carries Flags 2, while the rows
// above carry Flags 1, in line with its taking the spare height.
static constinit TObjsRow BasicsGrid21_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Parts "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 120, .MinHeight = 60, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid21_G2_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid21_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Parts "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid21_G2_Rows};

// Basics 22: Cabinets 
static constinit TInObj BasicsGrid22_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_PlainPanel_Yellow, .Layout = 0x600, .Left = 2},
};
// The panel is a real control kind but has no Binding and no OnInit, so the record says where it
// goes and nothing about its content. Keep this apart from the K::None rows, which name no
// control.
static constinit TObjsRow BasicsGrid22_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Cabinets "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid22_G1_Rows_C0},
};
// Page 22 consists of the shared header and this group, whose title is written both here and in
// its row.
static constinit TObjsRowGroup BasicsGrid22_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Cabinets "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid22_G1_Rows};

// Basics 23: header LANGUAGES_MAPPING
static constinit TInObj BasicsGrid23_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("LANGUAGES_MAPPING"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid23_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid23_G0_Rows_C0},
};
// The header with the topic LANGUAGES_MAPPING stands above two maps, so its text has to serve both
// of them.
static constinit TObjsRowGroup BasicsGrid23_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid23_G0_Rows};

// Basics 23: Languages map
static constinit TCellKeyBinding BasicsGrid23_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageMap, .OnStore = S::StoreLanguageMap, .StoreLock = &GridChangeLock, .SectionRef = &GridName::keyLANGMAP},
};
// The binding fills only SectionRef, and with keyLANGMAP, a name that begins like a key; KeyRef is
// left unset. A map holds many entries, so the routine is told the place of the whole set and not
// of a single value.
static constinit TInObj BasicsGrid23_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_LanguageMapTree_Base, .Layout = 0x600, .Left = 2, .Binding = &BasicsGrid23_G1_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid23_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid23_G1_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid23_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Languages map"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid23_G1_Rows};

// Basics 23: Installation Languages map
static constinit TCellKeyBinding BasicsGrid23_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageMap, .OnStore = S::StoreLanguageMap, .StoreLock = &GridChangeLock, .SectionRef = &GridName::keyLANGMAPINST},
};
// The second map reuses LoadLanguageMap and StoreLanguageMap with keyLANGMAPINST. Control kind and
// section must change together: with the section of the first map this tree would load and
// overwrite the other map's entries.
static constinit TInObj BasicsGrid23_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_LanguageMapTree_Install, .Layout = 0x600, .Left = 2, .Binding = &BasicsGrid23_G2_Rows_B0[0]},
};
static constinit TObjsRow BasicsGrid23_G2_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid23_G2_Rows_C0},
};
// Both map groups have a row of equal height and MinHeight, 200 and 100, so neither is favoured
// when the page opens.
static constinit TObjsRowGroup BasicsGrid23_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Installation|nLanguages map"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid23_G2_Rows};

// Basics 24: header GALLERY_GROUPS
static constinit TInObj BasicsGrid24_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("GALLERY_GROUPS"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid24_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid24_G0_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid24_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid24_G0_Rows};

// Basics 24: untitled group
static constinit TInObj BasicsGrid24_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ThumbnailsList_Groups_Gallery, .Layout = 0x600, .Left = 2},
};
// The same gallery row as on page 0, leading to the groups gallery kind. The row caption "Gallery
// " is repeated in each gallery page.
static constinit TObjsRow BasicsGrid24_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Gallery "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid24_G1_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid24_G1 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid24_G1_Rows};

// Basics 25:  Theme
static constinit TCellKeyBinding BasicsGrid25_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadImageMemory, .StoreLock = &GridChangeLock, .Target = &ThemeThumbnail},
};
// The thumbnail cell of page 1 again, with a binding whose Target is ThemeThumbnail. The size is
// the same 96 by 72, so the MinHeight of 76 in the row below fits here too.
static constinit TInObj BasicsGrid25_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Image_Memory_Thumbnail, .Width = 96, .Height = 72, .Layout = 0x2, .Left = 2, .Top = 2, .Binding = &BasicsGrid25_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid25_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadNotesVariable, .OnStore = S::StoreNotesVariable, .StoreLock = &GridChangeLock, .KeyRef = &ThemeNotes},
};
// The binding leads to ThemeNotes. Image and notes are chosen in two separate bindings, by Target
// and by KeyRef, so a copy of this group for a new subject needs both changed.
static constinit TInObj BasicsGrid25_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_NotesEdit, .Layout = 0x600, .Left = 2, .Binding = &BasicsGrid25_G1_Rows_B1[0]},
};
static constinit TObjsRow BasicsGrid25_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Image "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 100, .MinHeight = 76, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid25_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Notes "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid25_G1_Rows_C1},
};
// This group repeats the layout of BasicsGrid1_G1 for the theme. The pages cannot share one group,
// because the variables are fixed in the bindings that hang below it.
static constinit TObjsRowGroup BasicsGrid25_G1 = {.Flags = 0x0, .Caption = GRID_TEXT(" Theme"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BasicsGrid25_G1_Rows};

// Basics 26:  Groups  structure
static constinit TCellKeyBinding BasicsGrid26_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadImageMemory, .StoreLock = &GridChangeLock, .Target = &GroupsThumbnail},
};
static constinit TInObj BasicsGrid26_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Image_Memory_Thumbnail, .Width = 96, .Height = 72, .Layout = 0x2, .Left = 2, .Top = 2, .Binding = &BasicsGrid26_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid26_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadNotesVariable, .OnStore = S::StoreNotesVariable, .StoreLock = &GridChangeLock, .KeyRef = &GroupsNotes},
};
// Here the notes variable is GroupsNotes, matching the GroupsThumbnail of the image row.
static constinit TInObj BasicsGrid26_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_NotesEdit, .Layout = 0x600, .Left = 2, .Binding = &BasicsGrid26_G1_Rows_B1[0]},
};
static constinit TObjsRow BasicsGrid26_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Image "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 100, .MinHeight = 76, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid26_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Notes "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid26_G1_Rows_C1},
};
// The title names the subject, since the rows below it are called just "Image " and "Notes " as on
// pages 1, 25 and 28.
static constinit TObjsRowGroup BasicsGrid26_G1 = {.Flags = 0x0, .Caption = GRID_TEXT(" Groups|n structure"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BasicsGrid26_G1_Rows};

// Basics 27: header GALLERY_TEXT
static constinit TInObj BasicsGrid27_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("GALLERY_TEXT"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid27_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid27_G0_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid27_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid27_G0_Rows};

// Basics 27: untitled group
static constinit TInObj BasicsGrid27_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ThumbnailsList_Text_Gallery, .Layout = 0x600, .Left = 2},
};
static constinit TObjsRow BasicsGrid27_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Gallery "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid27_G1_Rows_C0},
};
// Page 27 follows the pattern of pages 0, 24 and 29: a topic header, then one untitled group with
// a gallery.
static constinit TObjsRowGroup BasicsGrid27_G1 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid27_G1_Rows};

// Basics 28:  Text
static constinit TCellKeyBinding BasicsGrid28_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadImageMemory, .StoreLock = &GridChangeLock, .Target = &TextThumbnail},
};
static constinit TInObj BasicsGrid28_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Image_Memory_Thumbnail, .Width = 96, .Height = 72, .Layout = 0x2, .Left = 2, .Top = 2, .Binding = &BasicsGrid28_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding BasicsGrid28_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadNotesVariable, .OnStore = S::StoreNotesVariable, .StoreLock = &GridChangeLock, .KeyRef = &TextNotes},
};
static constinit TInObj BasicsGrid28_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_NotesEdit, .Layout = 0x600, .Left = 2, .Binding = &BasicsGrid28_G1_Rows_B1[0]},
};
static constinit TObjsRow BasicsGrid28_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Image "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 100, .MinHeight = 76, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid28_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Notes "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid28_G1_Rows_C1},
};
// The last of the four image and notes groups, bound to TextThumbnail and TextNotes. A change to
// the row heights should be made on pages 1, 25, 26 and 28 alike.
static constinit TObjsRowGroup BasicsGrid28_G1 = {.Flags = 0x0, .Caption = GRID_TEXT(" Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BasicsGrid28_G1_Rows};

// Basics 29: header GALLERY_EXAMPLES
static constinit TInObj BasicsGrid29_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("GALLERY_EXAMPLES"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow BasicsGrid29_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BasicsGrid29_G0_Rows_C0},
};
static constinit TObjsRowGroup BasicsGrid29_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BasicsGrid29_G0_Rows};

// Basics 29: untitled group
static constinit TInObj BasicsGrid29_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ThumbnailsList_ZUD_Gallery, .Layout = 0x600, .Left = 2},
};
static constinit TObjsRow BasicsGrid29_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Gallery "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 200, .MinHeight = 100, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = BasicsGrid29_G1_Rows_C0},
};
// The last gallery group. Its kind is TGrid_ThumbnailsList_ZUD_Gallery, while its header topic is
// GALLERY_EXAMPLES, so the two names do not match as closely as on the other gallery pages.
static constinit TObjsRowGroup BasicsGrid29_G1 = {.Flags = 0x0, .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = BasicsGrid29_G1_Rows};

// A page record joins groups by address, and GroupCount has to cover the ones listed, here 2. The
// column widths belong to the page and not to the groups, so a shared group stands in different
// columns on different pages: BasicsGrid1_G0 is used with 70, 80 and 88 as the middle entry.
constinit TObjsRows BasicsGrid0 = {.GroupCount = 2, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid0_G0, &BasicsGrid0_G1}};
constinit TObjsRows BasicsGrid1 = {.GroupCount = 2, .ColWidths = {-1, 70, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid1_G1}};
constinit TObjsRows BasicsGrid2 = {.GroupCount = 2, .ColWidths = {-1, 88, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid2_G1}};
constinit TObjsRows BasicsGrid3 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid3_G0}};
constinit TObjsRows BasicsGrid4 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid4_G0}};
constinit TObjsRows BasicsGrid5 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid5_G0}};
// Seven groups, the most of any page here. The width of 118 is in the first entry, while most
// pages that set a width use the second; on this page the titles are in the groups and nearly all
// rows go without one.
constinit TObjsRows BasicsGrid6 = {.GroupCount = 7, .ColWidths = {118, -1, -1}, .Groups = {&BasicsGrid6_G0, &BasicsGrid6_G1, &BasicsGrid6_G2, &BasicsGrid6_G3, &BasicsGrid6_G4, &BasicsGrid6_G5, &BasicsGrid6_G6}};
constinit TObjsRows BasicsGrid7 = {.GroupCount = 2, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid7_G0, &BasicsGrid7_G1}};
// The only page with numbers in both of the first two entries, 80 and 1.
constinit TObjsRows BasicsGrid8 = {.GroupCount = 3, .ColWidths = {80, 1, -1}, .Groups = {&BasicsGrid8_G0, &BasicsGrid8_G1, &BasicsGrid8_G2}};
constinit TObjsRows BasicsGrid9 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid9_G0}};
constinit TObjsRows BasicsGrid10 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid10_G0}};
constinit TObjsRows BasicsGrid11 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid11_G0}};
constinit TObjsRows BasicsGrid12 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid12_G0}};
constinit TObjsRows BasicsGrid13 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid13_G0}};
constinit TObjsRows BasicsGrid14 = {.GroupCount = 1, .ColWidths = {-1, 100, -1}, .Groups = {&BasicsGrid14_G0}};
// The middle group is the one defined for page 14, shown here with a column of 98 instead of 100.
// GroupCount includes the third slot, which is null, so a loop over the groups by count has to be
// ready for a null entry.
constinit TObjsRows BasicsGrid16 = {.GroupCount = 3, .ColWidths = {-1, 98, -1}, .Groups = {&BasicsGrid16_G0, &BasicsGrid14_G0, nullptr}};
constinit TObjsRows BasicsGrid17 = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid17_G0}};
constinit TObjsRows BasicsGrid18 = {.GroupCount = 3, .ColWidths = {-1, 70, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid18_G1, &BasicsGrid18_G2}};
constinit TObjsRows BasicsGrid19 = {.GroupCount = 3, .ColWidths = {-1, 70, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid19_G1, &BasicsGrid18_G2}};
// Five groups from three sources: the shared header, three groups of page 20 itself and the
// installer icon of page 18. The order in this list is the order of the groups, which puts the
// installer icon before the CD icon.
constinit TObjsRows BasicsGrid20 = {.GroupCount = 5, .ColWidths = {-1, 70, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid20_G1, &BasicsGrid20_G2, &BasicsGrid18_G2, &BasicsGrid20_G4}};
constinit TObjsRows BasicsGrid21 = {.GroupCount = 3, .ColWidths = {-1, 80, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid21_G1, &BasicsGrid21_G2}};
constinit TObjsRows BasicsGrid22 = {.GroupCount = 2, .ColWidths = {-1, 80, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid22_G1}};
constinit TObjsRows BasicsGrid23 = {.GroupCount = 3, .ColWidths = {100, -1, -1}, .Groups = {&BasicsGrid23_G0, &BasicsGrid23_G1, &BasicsGrid23_G2}};
constinit TObjsRows BasicsGrid24 = {.GroupCount = 2, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid24_G0, &BasicsGrid24_G1}};
constinit TObjsRows BasicsGrid25 = {.GroupCount = 2, .ColWidths = {-1, 70, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid25_G1}};
constinit TObjsRows BasicsGrid26 = {.GroupCount = 2, .ColWidths = {-1, 70, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid26_G1}};
constinit TObjsRows BasicsGrid27 = {.GroupCount = 2, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid27_G0, &BasicsGrid27_G1}};
constinit TObjsRows BasicsGrid28 = {.GroupCount = 2, .ColWidths = {-1, 70, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid28_G1}};
constinit TObjsRows BasicsGrid29 = {.GroupCount = 2, .ColWidths = {-1, -1, -1}, .Groups = {&BasicsGrid29_G0, &BasicsGrid29_G1}};
// Has the same groups and widths as page 18 and no records of its own below this level. The page
// record is separate, so the two have different addresses, but anything changed inside a group
// shows on both.
constinit TObjsRows BasicsGrid30 = {.GroupCount = 3, .ColWidths = {-1, 70, -1}, .Groups = {&BasicsGrid1_G0, &BasicsGrid18_G1, &BasicsGrid18_G2}};

// The index is the page number, so an entry may not be left out: page 15 has no record and keeps
// its place with nullptr, which puts BasicsGrid16 at index 16. Test an entry for null before using
// it. The list has 31 entries, 0 to 30; a BasicsGridCount below that fails to compile, and a
// larger one fills the rest with nulls.
TObjsRows* const BasicsGridRows[BasicsGridCount] = {
    &BasicsGrid0, &BasicsGrid1, &BasicsGrid2, &BasicsGrid3,
    &BasicsGrid4, &BasicsGrid5, &BasicsGrid6, &BasicsGrid7,
    &BasicsGrid8, &BasicsGrid9, &BasicsGrid10, &BasicsGrid11,
    &BasicsGrid12, &BasicsGrid13, &BasicsGrid14, nullptr,
    &BasicsGrid16, &BasicsGrid17, &BasicsGrid18, &BasicsGrid19,
    &BasicsGrid20, &BasicsGrid21, &BasicsGrid22, &BasicsGrid23,
    &BasicsGrid24, &BasicsGrid25, &BasicsGrid26, &BasicsGrid27,
    &BasicsGrid28, &BasicsGrid29, &BasicsGrid30,
};

// Standard C++ has no arrays of length zero, so the empty link table holds one entry of two nulls.
// It is there to give the array a size and is not a link.
const TGridLink BasicsGridLinks[] = {
    {nullptr, nullptr},
};
// The count is 0 and not 1, so that a loop bounded by it skips the filler entry. When the first
// real link replaces the filler, this number has to be raised with it.
const int32_t BasicsGridLinkCount = 0;
