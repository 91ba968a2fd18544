// Settings grid definitions: the uninstaller pages.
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


// Uninstaller 0: Uninstaller font
static constinit TCellKeyBinding UninstallerGrid0_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreUninstallerFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormFont, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The pieces are built bottom-up: the binding names the load and store routines plus the key and
// section, this cell puts a control on that binding, a row holds the cell and a group holds the
// row. Each initializer takes the address of the piece before it, so the definitions have to stay
// in this order. Designated initializers must also follow the member order of the struct, so a
// newly set field has to go in its declared place.
static constinit TInObj UninstallerGrid0_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &UninstallerGrid0_G1_Rows_B0[0]},
};
// The colour follows the kind of value. This font row uses 0xFFF8F0, while the rows whose cell
// loads through LoadLanguageCaption use 0xD0FFD0. Changing a row from one kind of binding to the
// other means changing its colour too if the pages are to stay consistent.
static constinit TObjsRow UninstallerGrid0_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid0_G1_Rows_C0},
};
// RowCount is written by hand and is not derived from the array. It must equal the number of
// entries in Rows: a larger value would describe rows past the end of the array, and a smaller one
// would leave the last rows out of the group.
static constinit TObjsRowGroup UninstallerGrid0_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Uninstaller font"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = UninstallerGrid0_G1_Rows};

// Uninstaller 0: Form caption
static constinit TCellKeyBinding UninstallerGrid0_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secUNINSTALLCMD},
};
// FontSource 0x4000 goes with the LoadLanguageCaption bindings in this file, on edits and memos
// alike, and the font cell above leaves it at its default. Keep it when copying this cell for
// another language-dependent text.
static constinit TInObj UninstallerGrid0_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid0_G2_Rows_B0[0]},
};
// The row has no Caption of its own, so the group heading is the only label this table gives the
// value. Groups with several rows caption each row instead.
static constinit TObjsRow UninstallerGrid0_G2_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid0_G2_Rows_C0},
};
// The number after G is the slot the group takes in the Groups array of its grid. This one is G2
// because slot 0 holds the shared BasicsGrid1_G0 and slot 1 holds the font group.
static constinit TObjsRowGroup UninstallerGrid0_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Form caption"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = UninstallerGrid0_G2_Rows};

// Uninstaller 1: Text
static constinit TCellKeyBinding UninstallerGrid1_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPAGE1, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The multi-line cells differ from the single-line ones in three fields together: Layout is 0x302
// instead of 0x100, Top is 1, and Height is left at its default. Copy all three when turning an
// edit into a memo.
static constinit TInObj UninstallerGrid1_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid1_G1_Rows_B0[0]},
};
// Flags 2 and MinHeight occur together, on the rows that hold a memo; the single-line rows have
// Flags 1 and no MinHeight. With 86 against a minimum of 30, this row can lose 56 units before it
// reaches its lower limit.
static constinit TObjsRow UninstallerGrid1_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid1_G1_Rows_C0},
};
// The page text has a group to itself, so its heading "Text" labels the one uncaptioned row, as on
// page 0.
static constinit TObjsRowGroup UninstallerGrid1_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = UninstallerGrid1_G1_Rows};

// Uninstaller 1: Labels
static constinit TCellKeyBinding UninstallerGrid1_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNAUTO, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The digit after B and C is the row index within the group: C0 belongs to row 0 and uses B0. The
// digit is only a naming rule; the real connection is made by the Binding pointer here and the
// Cells pointer in the row.
static constinit TInObj UninstallerGrid1_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid1_G2_Rows_B0[0]},
};
static constinit TCellKeyBinding UninstallerGrid1_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNCUSTOM, .SectionRef = &GridName::secUNINSTALLCMD},
};
// Nothing checks that a cell points at the binding with the same number. If this cell were copied
// and still pointed at B0, it would compile, and both rows would edit keyUNBTNAUTO while
// keyUNBTNCUSTOM could not be reached from this page.
static constinit TInObj UninstallerGrid1_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid1_G2_Rows_B1[0]},
};
// Both rows use the same section and differ only in key and caption. The captions are text for the
// person using the grid; the key that is loaded and stored comes from the binding, so rewording a
// caption does not move the stored value.
static constinit TObjsRow UninstallerGrid1_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Automatic"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid1_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Custom"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid1_G2_Rows_C1},
};
// To add a label here, add a binding, a cell and a row, then raise RowCount from 2 to 3. Without
// the last step the new row exists in the array but lies outside the counted range.
static constinit TObjsRowGroup UninstallerGrid1_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Labels"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = UninstallerGrid1_G2_Rows};

// Uninstaller 1: Buttons
static constinit TCellKeyBinding UninstallerGrid1_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNNEXT, .SectionRef = &GridName::secUNINSTALLCMD},
};
// Page 2 binds a row to this same key and section, keyUNBTNNEXT in secUNINSTALLCMD. The two rows
// are two views of one entry, so a text stored from this page is also the one that belongs to the
// Next row there.
static constinit TInObj UninstallerGrid1_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid1_G3_Rows_B0[0]},
};
static constinit TCellKeyBinding UninstallerGrid1_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNCANC, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The entry behind this cell, keyUNBTNCANC, is shared by the Exit rows of pages 1, 2 and 3. It is
// not the same entry as keyUNBTNDLGCANC, which serves the Cancel rows further down.
static constinit TInObj UninstallerGrid1_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid1_G3_Rows_B1[0]},
};
// Array order sets the row index, so Next is row 0 and Exit is row 1. Reordering is harmless to
// the bindings because each row carries its own Cells pointer, but the C0 and C1 names would no
// longer match the positions.
static constinit TObjsRow UninstallerGrid1_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Next"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid1_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid1_G3_Rows_C1},
};
// Because of this third group of its own, page 1 has one more group than the other uninstaller
// grids, and its GroupCount is 4 where theirs is 3.
static constinit TObjsRowGroup UninstallerGrid1_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = UninstallerGrid1_G3_Rows};

// Uninstaller 2: Text
static constinit TCellKeyBinding UninstallerGrid2_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPAGE2, .SectionRef = &GridName::secUNINSTALLCMD},
};
// Pages 1, 2 and 3 each have their own text cell because each binds to a fixed key: keyPAGE1,
// keyPAGE2 and keyPAGE3. From page 4 on, a single text group is reused instead.
static constinit TInObj UninstallerGrid2_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid2_G1_Rows_B0[0]},
};
// These records are constinit but not const: they are initialized before any dynamic
// initialization runs, yet they can still be changed at run time. A change to this row, such as a
// new Height, stays with page 2 because no other page refers to it.
static constinit TObjsRow UninstallerGrid2_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid2_G1_Rows_C0},
};
// The definition matches the text group of page 1 apart from its Rows pointer. The two are kept as
// separate objects since they lead to different keys.
static constinit TObjsRowGroup UninstallerGrid2_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = UninstallerGrid2_G1_Rows};

// Uninstaller 2: Buttons
static constinit TCellKeyBinding UninstallerGrid2_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNSELALL, .SectionRef = &GridName::secUNINSTALLCMD},
};
// keyUNBTNSELALL is bound only here, so this is the one row in the file that edits that text.
static constinit TInObj UninstallerGrid2_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid2_G2_Rows_B0[0]},
};
static constinit TCellKeyBinding UninstallerGrid2_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNPREV, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The same entry is bound again on page 3, in the Previous row. Changing the key here without
// changing it there would split one shared text into two independent ones.
static constinit TInObj UninstallerGrid2_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid2_G2_Rows_B1[0]},
};
static constinit TCellKeyBinding UninstallerGrid2_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNNEXT, .SectionRef = &GridName::secUNINSTALLCMD},
};
// This is the second row on the entry that page 1 shows as Next. The cell and binding are separate
// objects, so position or size can differ per page while the stored text remains common.
static constinit TInObj UninstallerGrid2_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid2_G2_Rows_B2[0]},
};
static constinit TCellKeyBinding UninstallerGrid2_G2_Rows_B3[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNCANC, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The row index differs from page to page for the same entry: keyUNBTNCANC is row 1 on page 1, row
// 3 here and row 2 on page 3. Code that needs this entry should go by the binding and not by the
// row number.
static constinit TInObj UninstallerGrid2_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid2_G2_Rows_B3[0]},
};
// The four captions pair with the bindings by way of C0 to C3: Select all with keyUNBTNSELALL,
// Previous with keyUNBTNPREV, Next with keyUNBTNNEXT and Exit with keyUNBTNCANC. When inserting a
// row in the middle, move its Cells pointer along with its caption.
static constinit TObjsRow UninstallerGrid2_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Select all"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid2_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Previous"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid2_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Next"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid2_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid2_G2_Rows_C3},
};
// Four rows of height 16 give 64 units of row height, not counting the group heading.
static constinit TObjsRowGroup UninstallerGrid2_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = UninstallerGrid2_G2_Rows};

// Uninstaller 3: Text
static constinit TCellKeyBinding UninstallerGrid3_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPAGE3, .SectionRef = &GridName::secUNINSTALLCMD},
};
// This is the last text cell bound to a key of its own page. Its record is otherwise the same as
// those of pages 1 and 2.
static constinit TInObj UninstallerGrid3_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid3_G1_Rows_B0[0]},
};
// CellCount is 1 and the cell array has one element. The two must change together, for the same
// reason as RowCount and Rows.
static constinit TObjsRow UninstallerGrid3_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid3_G1_Rows_C0},
};
static constinit TObjsRowGroup UninstallerGrid3_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = UninstallerGrid3_G1_Rows};

// Uninstaller 3: Buttons
static constinit TCellKeyBinding UninstallerGrid3_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNPREV, .SectionRef = &GridName::secUNINSTALLCMD},
};
// A text stored through this cell is also the Previous text of page 2, since key and section are
// the same.
static constinit TInObj UninstallerGrid3_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid3_G2_Rows_B0[0]},
};
static constinit TCellKeyBinding UninstallerGrid3_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNSTART, .SectionRef = &GridName::secUNINSTALLCMD},
};
// keyUNBTNSTART stands here where page 2 has keyUNBTNNEXT, so page 3 has no row for the Next text.
static constinit TInObj UninstallerGrid3_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid3_G2_Rows_B1[0]},
};
static constinit TCellKeyBinding UninstallerGrid3_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNCANC, .SectionRef = &GridName::secUNINSTALLCMD},
};
// This is the third and last Exit cell on keyUNBTNCANC. Its index is 2 because page 3 has two rows
// before it.
static constinit TInObj UninstallerGrid3_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid3_G2_Rows_B2[0]},
};
// The rows mirror page 2 without Select all, and with Start in the place of Next: Previous is row
// 0, Start row 1 and Exit row 2.
static constinit TObjsRow UninstallerGrid3_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Previous"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid3_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Start"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid3_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid3_G2_Rows_C2},
};
// RowCount is 3, matching the bindings B0 to B2 above.
static constinit TObjsRowGroup UninstallerGrid3_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = UninstallerGrid3_G2_Rows};

// Uninstaller 4: Text
static constinit TCellKeyBinding UninstallerGrid4_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyUninstallPage, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The key comes from GridKeyUninstallPage, not from a fixed keyPAGE name. This cell serves pages
// 4, 5, 7, 8, 9 and 11, and nothing in the record tells them apart, so any difference in key
// between those pages has to come through that variable. Binding a fixed key here would tie all
// six pages to the same entry.
static constinit TInObj UninstallerGrid4_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid4_G1_Rows_B0[0]},
};
// This row is one object seen from six grids. A run-time change to it, for example to its Height,
// applies to pages 4, 5, 7, 8, 9 and 11 at once.
static constinit TObjsRow UninstallerGrid4_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid4_G1_Rows_C0},
};
// Despite the 4 in its name, this group is also slot 1 of grids 5, 7, 8, 9 and 11. A change meant
// for page 4 alone needs a separate group with its own rows, cell and binding.
static constinit TObjsRowGroup UninstallerGrid4_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = UninstallerGrid4_G1_Rows};

// Uninstaller 4: Buttons
static constinit TCellKeyBinding UninstallerGrid4_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNYES, .SectionRef = &GridName::secUNINSTALLCMD},
};
// Unlike the page text above, the button texts use fixed keys. Pages 4, 5, 7 and 11 therefore edit
// the same keyUNBTNYES entry even though their page text goes through GridKeyUninstallPage.
static constinit TInObj UninstallerGrid4_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid4_G2_Rows_B0[0]},
};
static constinit TCellKeyBinding UninstallerGrid4_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNNO, .SectionRef = &GridName::secUNINSTALLCMD},
};
// keyUNBTNNO is reached only through this cell, which the four grids that use the Yes and No group
// have in common.
static constinit TInObj UninstallerGrid4_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid4_G2_Rows_B1[0]},
};
// Adding a third button here would add it to pages 4, 5, 7 and 11 together.
static constinit TObjsRow UninstallerGrid4_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Yes"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid4_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("No"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid4_G2_Rows_C1},
};
// This group is slot 2 of grids 4, 5, 7 and 11. Pages 8 and 9 take the same text group but put the
// Skip and Cancel group in this slot.
static constinit TObjsRowGroup UninstallerGrid4_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = UninstallerGrid4_G2_Rows};

// Uninstaller 6: Progress text
static constinit TCellKeyBinding UninstallerGrid6_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNPRGINIT, .SectionRef = &GridName::secUNINSTALLCMD},
};
// Page 6 does not use the shared text group. It has eight separate texts, each with its own fixed
// key, so it needs a binding and a memo cell for each one.
static constinit TInObj UninstallerGrid6_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid6_G1_Rows_B0[0]},
};
static constinit TCellKeyBinding UninstallerGrid6_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNPRGFILES, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The eight cells of this group are identical except for the Binding pointer, so a mistake in that
// pointer is easy to miss: the row would look right and edit the text of another step.
static constinit TInObj UninstallerGrid6_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid6_G1_Rows_B1[0]},
};
static constinit TCellKeyBinding UninstallerGrid6_G1_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNPRGLINKS, .SectionRef = &GridName::secUNINSTALLCMD},
};
static constinit TInObj UninstallerGrid6_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid6_G1_Rows_B2[0]},
};
static constinit TCellKeyBinding UninstallerGrid6_G1_Rows_B3[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNPRGREGISTRY, .SectionRef = &GridName::secUNINSTALLCMD},
};
// Index 3 pairs keyUNPRGREGISTRY with the Registry caption in the row table below.
static constinit TInObj UninstallerGrid6_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid6_G1_Rows_B3[0]},
};
static constinit TCellKeyBinding UninstallerGrid6_G1_Rows_B4[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNPRGINIENTRIES, .SectionRef = &GridName::secUNINSTALLCMD},
};
static constinit TInObj UninstallerGrid6_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid6_G1_Rows_B4[0]},
};
static constinit TCellKeyBinding UninstallerGrid6_G1_Rows_B5[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDLGENDOK, .SectionRef = &GridName::secUNINSTALLCMD},
};
// From here on the keys are keyDLGENDOK, keyDLGENDOKNC and keyDLGENDERRORNC, without the UNPRG
// part of the first five. They still belong to secUNINSTALLCMD and to the same group; only the key
// names follow another pattern.
static constinit TInObj UninstallerGrid6_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid6_G1_Rows_B5[0]},
};
static constinit TCellKeyBinding UninstallerGrid6_G1_Rows_B6[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDLGENDOKNC, .SectionRef = &GridName::secUNINSTALLCMD},
};
// keyDLGENDOKNC differs from the key of the previous row only by its last two letters. Row 5, "End
// (complete)", uses the shorter key and row 6, "End (uncomplete)", uses this one.
static constinit TInObj UninstallerGrid6_G1_Rows_C6[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid6_G1_Rows_B6[0]},
};
static constinit TCellKeyBinding UninstallerGrid6_G1_Rows_B7[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDLGENDERRORNC, .SectionRef = &GridName::secUNINSTALLCMD},
};
static constinit TInObj UninstallerGrid6_G1_Rows_C7[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x4000, .Left = 2, .Top = 1, .Binding = &UninstallerGrid6_G1_Rows_B7[0]},
};
// The rows are lower than the page texts, 36 instead of 86, as there are eight of them: 8 x 36
// gives 288 units of row height, and at the MinHeight of 30 the group still takes 240. Raising
// Height by 10 would add 80 units to the page.
static constinit TObjsRow UninstallerGrid6_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Init"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Files"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G1_Rows_C1},
    {.Flags = 2, .Caption = GRID_TEXT("Links"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G1_Rows_C2},
    {.Flags = 2, .Caption = GRID_TEXT("Registry"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G1_Rows_C3},
    {.Flags = 2, .Caption = GRID_TEXT("Ini files entries"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G1_Rows_C4},
    {.Flags = 2, .Caption = GRID_TEXT("End (complete)"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G1_Rows_C5},
    {.Flags = 2, .Caption = GRID_TEXT("End (uncomplete)"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G1_Rows_C6},
    {.Flags = 2, .Caption = GRID_TEXT("End (error)"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G1_Rows_C7},
};
// RowCount 8 covers indexes 0 to 7, from Init to "End (error)".
static constinit TObjsRowGroup UninstallerGrid6_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Progress text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 8, .Color = 0xDEFFFF, .Rows = UninstallerGrid6_G1_Rows};

// Uninstaller 6: Buttons
static constinit TCellKeyBinding UninstallerGrid6_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNOK, .SectionRef = &GridName::secUNINSTALLCMD},
};
// keyUNBTNOK is bound only in this cell.
static constinit TInObj UninstallerGrid6_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid6_G2_Rows_B0[0]},
};
static constinit TCellKeyBinding UninstallerGrid6_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNDLGCANC, .SectionRef = &GridName::secUNINSTALLCMD},
};
// The key is keyUNBTNDLGCANC and not the keyUNBTNCANC of the Exit rows. Pages 8 and 9 edit this
// same entry through their own Cancel row, so a text stored here is theirs as well.
static constinit TInObj UninstallerGrid6_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid6_G2_Rows_B1[0]},
};
static constinit TObjsRow UninstallerGrid6_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Ok"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid6_G2_Rows_C1},
};
// Page 6 has its own button group because its pair is Ok and Cancel, which no other grid here
// combines.
static constinit TObjsRowGroup UninstallerGrid6_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = UninstallerGrid6_G2_Rows};

// Uninstaller 8: Buttons
static constinit TCellKeyBinding UninstallerGrid8_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNSKIP, .SectionRef = &GridName::secUNINSTALLCMD},
};
// There is no G1 for grid 8: its text group is the shared UninstallerGrid4_G1, and only the
// buttons are defined separately.
static constinit TInObj UninstallerGrid8_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid8_G2_Rows_B0[0]},
};
static constinit TCellKeyBinding UninstallerGrid8_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyUNBTNDLGCANC, .SectionRef = &GridName::secUNINSTALLCMD},
};
// This is a second cell on keyUNBTNDLGCANC. It is a separate object from the one on page 6, so its
// appearance can be changed without affecting that page, although the stored text is the same.
static constinit TInObj UninstallerGrid8_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x4000, .Left = 2, .Binding = &UninstallerGrid8_G2_Rows_B1[0]},
};
static constinit TObjsRow UninstallerGrid8_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Skip"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid8_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UninstallerGrid8_G2_Rows_C1},
};
// Grids 8 and 9 both point to this group, so its rows cannot differ between those two pages.
static constinit TObjsRowGroup UninstallerGrid8_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = UninstallerGrid8_G2_Rows};

// The grids have external linkage, while the bindings, cells, rows and groups they are built from
// are static to this file. Each of them starts with BasicsGrid1_G0, so a change to that group
// shows on every grid defined here. Page 0 has its own column widths, with one explicit value of
// 115, where the others give 85 and 75 and leave the third column at -1.
constinit TObjsRows UninstallerGrid0 = {.GroupCount = 3, .ColWidths = {115, -1, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid0_G1, &UninstallerGrid0_G2}};
// GroupCount has to agree with the Groups list. It is 4 here and 3 in the other grids, so take
// care when copying one of those lines over this one.
constinit TObjsRows UninstallerGrid1 = {.GroupCount = 4, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid1_G1, &UninstallerGrid1_G2, &UninstallerGrid1_G3}};
constinit TObjsRows UninstallerGrid2 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid2_G1, &UninstallerGrid2_G2}};
constinit TObjsRows UninstallerGrid3 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid3_G1, &UninstallerGrid3_G2}};
constinit TObjsRows UninstallerGrid4 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid4_G1, &UninstallerGrid4_G2}};
// Grid 5 has the same contents as grid 4 but is an object of its own. Its column widths can be
// changed separately, whereas its groups are the very same objects.
constinit TObjsRows UninstallerGrid5 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid4_G1, &UninstallerGrid4_G2}};
constinit TObjsRows UninstallerGrid6 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid6_G1, &UninstallerGrid6_G2}};
constinit TObjsRows UninstallerGrid7 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid4_G1, &UninstallerGrid4_G2}};
// Pages 8 and 9 mix the two sources: the text group comes from page 4 and the button group from
// page 8.
constinit TObjsRows UninstallerGrid8 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid4_G1, &UninstallerGrid8_G2}};
constinit TObjsRows UninstallerGrid9 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid4_G1, &UninstallerGrid8_G2}};
// The number goes from 9 to 11 because position 10 in the table below is filled by BasicsGrid8,
// not by a grid from this file.
constinit TObjsRows UninstallerGrid11 = {.GroupCount = 3, .ColWidths = {85, 75, -1}, .Groups = {&BasicsGrid1_G0, &UninstallerGrid4_G1, &UninstallerGrid4_G2}};

// The position in this table is the uninstaller page number, so the order must not change: entry 5
// is UninstallerGrid5 and entry 10 is BasicsGrid8. There are 12 entries. If UninstallerGridCount
// were smaller the array would not compile; if it were larger the extra entries would be null
// without any warning. The pointers are const, but the grids they lead to can be modified.
TObjsRows* const UninstallerGridRows[UninstallerGridCount] = {
    &UninstallerGrid0, &UninstallerGrid1, &UninstallerGrid2, &UninstallerGrid3,
    &UninstallerGrid4, &UninstallerGrid5, &UninstallerGrid6, &UninstallerGrid7,
    &UninstallerGrid8, &UninstallerGrid9, &BasicsGrid8, &UninstallerGrid11,
};

// C++ does not allow an array of size zero, so the empty link list holds one pair of null pointers
// as a placeholder. It is not a real link and must not be counted.
const TGridLink UninstallerGridLinks[] = {
    {nullptr, nullptr},
};
// The count is 0 although the array has one element, which keeps a loop over the count from
// reaching the null pair. When adding the first link, replace the placeholder and set this to 1;
// appending after the placeholder would bring the null pair into the counted range.
const int32_t UninstallerGridLinkCount = 0;
