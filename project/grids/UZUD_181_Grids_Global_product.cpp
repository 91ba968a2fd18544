// Settings grid definitions: the product pages.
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


// Product 1: header PRODUCTINFO
static constinit TInObj ProductGrid1_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("PRODUCTINFO"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// CellCount is typed by hand because Cells is a bare pointer that carries no length. It must equal
// the number of entries in the cell array: too low a count hides the last cells, too high a one
// reads past the array. The row itself has no caption; the text in its only cell is the help key
// that the header memo works from.
static constinit TObjsRow ProductGrid1_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = ProductGrid1_G0_Rows_C0},
};
// The same hand-kept count applies one level up: RowCount must match the row array. The tables are
// constinit but not const, so the pointers between them are set before any start-up code runs,
// while the records stay writable.
static constinit TObjsRowGroup ProductGrid1_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = ProductGrid1_G0_Rows};

// Product 1: Product
static constinit TCellKeyBinding ProductGrid1_G1_Rows_B0[2] = {
    {.OnStore = S::StoreMoreButton, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyProductGUID, .SectionRef = &GridName::secGLOBAL},
};
// The order of cells matters: the button comes first and the edit last, and the field-by-field
// test takes the last cell of each row as its edit. The button's binding names no key or section,
// because its store routine acts on the edit beside it.
static constinit TInObj ProductGrid1_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_BitBtn_More, .Width = 16, .PopupMenu = P::GuidMenu, .Layout = 0x200, .Left = 2, .Binding = &ProductGrid1_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Edit, .Layout = 0x100, .FontSource = 0x1, .Left = 4, .Binding = &ProductGrid1_G1_Rows_B0[1]},
};
// Every binding shares GridChangeLock as its store lock and leaves LoadLock null. The tests check
// both over all grids, so a new binding must do the same.
static constinit TCellKeyBinding ProductGrid1_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyProduct, .SectionRef = &GridName::secGLOBAL},
};
static constinit TInObj ProductGrid1_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Layout = 0x100, .FontSource = 0x1, .Left = 4, .Binding = &ProductGrid1_G1_Rows_B1[0]},
};
// This is the one text on the page kept per language, so it uses the language pair of routines.
// Load and store must be changed together; a neutral load with a language store would read one
// place and write another.
static constinit TCellKeyBinding ProductGrid1_G1_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyProductCaption, .SectionRef = &GridName::secGLOBAL},
};
static constinit TInObj ProductGrid1_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .PopupMenu = P::TextEditMenu, .Layout = 0x400, .FontSource = 0x1, .Left = 4, .Binding = &ProductGrid1_G1_Rows_B2[0]},
};
// The section here comes from a constant with a key prefix, and that is intended: the value is
// stored as key Base in section Versions, not in GLOBAL like the other rows of this group.
static constinit TCellKeyBinding ProductGrid1_G1_Rows_B3[1] = {
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBase, .SectionRef = &GridName::keyVersions},
};
static constinit TInObj ProductGrid1_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_Edit, .Layout = 0x100, .FontSource = 0x1, .Left = 4, .Binding = &ProductGrid1_G1_Rows_B3[0]},
};
// The product's own values, such as this id, may be absent from the default installer texts. The
// defaults test lists them as exceptions; a new fixed key needs either an entry in those texts or
// a place in that list.
static constinit TCellKeyBinding ProductGrid1_G1_Rows_B4[1] = {
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyProductId, .SectionRef = &GridName::secGLOBAL},
};
static constinit TInObj ProductGrid1_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_Edit, .Layout = 0x100, .FontSource = 0x1, .Left = 4, .Binding = &ProductGrid1_G1_Rows_B4[0]},
};
static constinit TCellKeyBinding ProductGrid1_G1_Rows_B5[1] = {
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyCompany, .SectionRef = &GridName::secGLOBAL},
};
static constinit TInObj ProductGrid1_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Edit, .Layout = 0x100, .FontSource = 0x1, .Left = 4, .Binding = &ProductGrid1_G1_Rows_B5[0]},
};
// Row number r uses cell array r and binding array r, so row 3, the package version, reads C3 and
// B3. Captions end in a space that belongs to the text, since the test compares them exactly. The
// colour 0xD0FFD0 marks the per-language row, as it does for the error messages of the start
// conditions.
static constinit TObjsRow ProductGrid1_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("GUID "), .CaptionFormat = 0x100, .CaptionColor = 0x80, .CellCount = 2, .Height = 16, .Color = 0xFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid1_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Name "), .CaptionFormat = 0x100, .CaptionColor = 0x80, .CellCount = 1, .Height = 16, .Color = 0xFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid1_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Caption "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid1_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Package version "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid1_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Id "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid1_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Company "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid1_G1_Rows_C5},
};
// A seventh row would be ignored until RowCount is raised from 6. The test also fixes the row
// count, the order and the colours of this group, so it has to change along with the table.
static constinit TObjsRowGroup ProductGrid1_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Product"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .CaptionColor = 0x80, .RowCount = 6, .Color = 0xFFFF, .Rows = ProductGrid1_G1_Rows};

// Product 3: header UPDATINGMODE
static constinit TInObj ProductGrid3_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("UPDATINGMODE"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow ProductGrid3_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = ProductGrid3_G0_Rows_C0},
};
static constinit TObjsRowGroup ProductGrid3_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = ProductGrid3_G0_Rows};

// Product 3: Updating mode
static constinit TCellKeyBinding ProductGrid3_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadPackageScope, .OnStore = S::StorePackageScope, .StoreLock = &GridChangeLock},
};
// Neither key nor section is given for the combo, so which setting it edits is decided entirely by
// its load and store routines.
static constinit TInObj ProductGrid3_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_PackageScope, .Height = 18, .Layout = 0x100, .Left = 2, .Binding = &ProductGrid3_G1_Rows_B0[0]},
};
// Both bindings have a load routine only, so the arrow and the label show state and write nothing
// back. A binding must name at least one of the two routines.
static constinit TCellKeyBinding ProductGrid3_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadVersionsArrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadVersionsSelCaption, .StoreLock = &GridChangeLock},
};
// Binding indexes do not follow cell indexes here. Cells 1 and 2 have no binding, so cell 3, the
// label, uses entry 1 of the binding array. The cell of kind None names no control class and
// supplies only its place in the layout.
static constinit TInObj ProductGrid3_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &ProductGrid3_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_ExVersionsColor, .Layout = 0x412, .Left = 2},
    {.ControlClass = K::None, .Layout = 0x302, .Left = 2, .Top = 1},
    {.ControlClass = K::TGrid_Label_RightWhiteLabel, .Layout = 0x4, .Left = 4, .Top = 2, .Binding = &ProductGrid3_G1_Rows_B1[1]},
};
// The key is a separate variable rather than a member of GridName, and no section is set. The same
// holds for the next three bindings, so their version routines must find the section without help
// from the binding.
static constinit TCellKeyBinding ProductGrid3_G1_Rows_B2[1] = {
    {.OnLoad = L::LoadVersionCondition, .OnStore = S::StoreVersionCondition, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyVersionCondition},
};
static constinit TInObj ProductGrid3_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &ProductGrid3_G1_Rows_B2[0]},
};
static constinit TCellKeyBinding ProductGrid3_G1_Rows_B3[1] = {
    {.OnLoad = L::LoadVersionBGroups, .OnStore = S::StoreVersionBGroups, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyVersionBGroups},
};
// This edit and the one for constrained components set a height of 17, whereas the edits of the
// product group leave theirs at the default.
static constinit TInObj ProductGrid3_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &ProductGrid3_G1_Rows_B3[0]},
};
static constinit TCellKeyBinding ProductGrid3_G1_Rows_B4[1] = {
    {.OnLoad = L::LoadVersionCGroups, .OnStore = S::StoreVersionCGroups, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyVersionCGroups},
};
static constinit TInObj ProductGrid3_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &ProductGrid3_G1_Rows_B4[0]},
};
static constinit TCellKeyBinding ProductGrid3_G1_Rows_B5[1] = {
    {.OnLoad = L::LoadVersionMessage, .OnStore = S::StoreVersionMessage, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyVersionMessage},
};
static constinit TInObj ProductGrid3_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &ProductGrid3_G1_Rows_B5[0]},
};
// Rows with Flags 2 also give a MinHeight, and rows with Flags 1 do not. Keep the two together and
// the minimum no larger than Height: the products row starts at 100 with a minimum of 55. The
// tests reject any row lower than 16.
static constinit TObjsRow ProductGrid3_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Mode "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid3_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Products "), .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid3_G1_Rows_C1},
    {.Flags = 2, .Caption = GRID_TEXT("Condition "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid3_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Removable |ncomponents "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid3_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Constrained |ncomponents "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid3_G1_Rows_C4},
    {.Flags = 2, .Caption = GRID_TEXT("Message "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = ProductGrid3_G1_Rows_C5},
};
static constinit TObjsRowGroup ProductGrid3_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Updating mode"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = ProductGrid3_G1_Rows};

// Product 4: header INSTRUNTIME
static constinit TInObj ProductGrid4_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("INSTRUNTIME"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
static constinit TObjsRow ProductGrid4_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = ProductGrid4_G0_Rows_C0},
};
static constinit TObjsRowGroup ProductGrid4_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = ProductGrid4_G0_Rows};

// Product 4: Start conditions 
static constinit TCellKeyBinding ProductGrid4_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadConditionTree, .OnStore = S::StoreConditionTree, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyOSVersions, .SectionRef = &GridName::secGLOBAL},
};
// The operating system condition has a tree kind of its own; the three start conditions below use
// the general one. The tests count cells per control kind over all grids, so adding or replacing a
// cell means updating those totals.
static constinit TInObj ProductGrid4_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_OsVersion_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &ProductGrid4_G1_Rows_B0[0]},
};
// The condition itself is stored in GLOBAL, but its message is the text key of a separate dialog
// section. The condition may be missing from the default texts, while the message is not among the
// exceptions and must be there.
static constinit TCellKeyBinding ProductGrid4_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secDLG_OSVERSION_ERROR},
};
static constinit TInObj ProductGrid4_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &ProductGrid4_G1_Rows_B1[0]},
};
static constinit TCellKeyBinding ProductGrid4_G1_Rows_B2[1] = {
    {.OnLoad = L::LoadConditionTree, .OnStore = S::StoreConditionTree, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyStartCnd1, .SectionRef = &GridName::secGLOBAL},
};
static constinit TInObj ProductGrid4_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &ProductGrid4_G1_Rows_B2[0]},
};
// The digit ties the two halves together: StartCnd1 goes with the section ending in ERROR1, and
// likewise for 2 and 3. A mismatch would edit the message of a different condition.
static constinit TCellKeyBinding ProductGrid4_G1_Rows_B3[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secDLG_STARTCND_ERROR1},
};
static constinit TInObj ProductGrid4_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &ProductGrid4_G1_Rows_B3[0]},
};
static constinit TCellKeyBinding ProductGrid4_G1_Rows_B4[1] = {
    {.OnLoad = L::LoadConditionTree, .OnStore = S::StoreConditionTree, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyStartCnd2, .SectionRef = &GridName::secGLOBAL},
};
static constinit TInObj ProductGrid4_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &ProductGrid4_G1_Rows_B4[0]},
};
static constinit TCellKeyBinding ProductGrid4_G1_Rows_B5[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secDLG_STARTCND_ERROR2},
};
static constinit TInObj ProductGrid4_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &ProductGrid4_G1_Rows_B5[0]},
};
static constinit TCellKeyBinding ProductGrid4_G1_Rows_B6[1] = {
    {.OnLoad = L::LoadConditionTree, .OnStore = S::StoreConditionTree, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyStartCnd3, .SectionRef = &GridName::secGLOBAL},
};
static constinit TInObj ProductGrid4_G1_Rows_C6[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &ProductGrid4_G1_Rows_B6[0]},
};
static constinit TCellKeyBinding ProductGrid4_G1_Rows_B7[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secDLG_STARTCND_ERROR3},
};
static constinit TInObj ProductGrid4_G1_Rows_C7[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &ProductGrid4_G1_Rows_B7[0]},
};
// Rows come in pairs, a condition and then its message, and both carry the same TabKey so that
// they share a tab. The key is r / 2 + 1 for row r: row 5, the message of start condition 2, gives
// 5 / 2 + 1 = 3. A new condition therefore needs two rows and the next key, 5.
static constinit TObjsRow ProductGrid4_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("OS versions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .TabKey = 1, .Cells = ProductGrid4_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Error|nmessage"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .TabKey = 1, .Cells = ProductGrid4_G1_Rows_C1},
    {.Flags = 2, .Caption = GRID_TEXT("Start cond. 1"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .TabKey = 2, .Cells = ProductGrid4_G1_Rows_C2},
    {.Flags = 2, .Caption = GRID_TEXT("Error|nmessage"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .TabKey = 2, .Cells = ProductGrid4_G1_Rows_C3},
    {.Flags = 2, .Caption = GRID_TEXT("Start cond. 2"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .TabKey = 3, .Cells = ProductGrid4_G1_Rows_C4},
    {.Flags = 2, .Caption = GRID_TEXT("Error|nmessage"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .TabKey = 3, .Cells = ProductGrid4_G1_Rows_C5},
    {.Flags = 2, .Caption = GRID_TEXT("Start cond. 3"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .TabKey = 4, .Cells = ProductGrid4_G1_Rows_C6},
    {.Flags = 2, .Caption = GRID_TEXT("Error|nmessage"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .TabKey = 4, .Cells = ProductGrid4_G1_Rows_C7},
};
// Flag 0x800 is what makes the group tabbed; the TabKey values in its rows belong to that mode.
// The caption's trailing space is part of the text by which the tests look the group up.
static constinit TObjsRowGroup ProductGrid4_G1 = {.Flags = 0x800, .Caption = GRID_TEXT("Start conditions "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 8, .Color = 0xDEFFFF, .Rows = ProductGrid4_G1_Rows};

// Group 0 is the help header and group 1 the settings, in all three grids. The third width must be
// -1, as it belongs to the hidden column, and group slots beyond GroupCount must stay null.
constinit TObjsRows ProductGrid1 = {.GroupCount = 2, .ColWidths = {-1, 90, -1}, .Groups = {&ProductGrid1_G0, &ProductGrid1_G1}};
constinit TObjsRows ProductGrid3 = {.GroupCount = 2, .ColWidths = {-1, 88, -1}, .Groups = {&ProductGrid3_G0, &ProductGrid3_G1}};
// This grid alone gives its first column a width, 88, and it is also the only one here with a
// tabbed group.
constinit TObjsRows ProductGrid4 = {.GroupCount = 2, .ColWidths = {88, 64, -1}, .Groups = {&ProductGrid4_G0, &ProductGrid4_G1}};

// The position in this list is the page index, so entries must not be moved or closed up. Slots 0
// and 5 have no grid, and code that walks the list has to test for null. Slot 2 is the very object
// used by the basics list, so a change to BasicsGrid2 shows in both places.
TObjsRows* const ProductGridRows[ProductGridCount] = {
    nullptr, &ProductGrid1, &BasicsGrid2, &ProductGrid3,
    &ProductGrid4, nullptr,
};

// C++ does not allow an array of length zero, so one empty entry keeps the table valid although
// this list has no links.
const TGridLink ProductGridLinks[] = {
    {nullptr, nullptr},
};
// The count stays 0 despite the placeholder entry, so a loop bounded by it never touches the null
// pointers. When a real link is added, replace the placeholder and set the count to match.
const int32_t ProductGridLinkCount = 0;
