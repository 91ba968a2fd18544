// Settings grid definitions: the installer dialogs.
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


// Dialog 0: header DIALOGS_DEF
static constinit TInObj DialogGrid0_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("DIALOGS_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// Cells points at the array just above, and CellCount has to be typed to match it, here 1 for one
// cell. The compiler does not compare the two: a smaller number leaves trailing cells out of the
// row, and a larger one claims records past the end of the array. The same care is needed for each
// row table that follows.
static constinit TObjsRow DialogGrid0_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = DialogGrid0_G0_Rows_C0},
};
// The group has no Caption of its own, so the visible text comes from its single cell. It is also
// the one group here with Flags 0x400 and a CaptionMarginX of 1 instead of 2, so it is a poor
// template for an ordinary settings group. RowCount is typed by hand and must equal the number of
// entries in Rows.
static constinit TObjsRowGroup DialogGrid0_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = DialogGrid0_G0_Rows};

// Dialog 0: Text
static constinit TCellKeyBinding DialogGrid0_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The cell supplies the control class and geometry, while the binding it points to supplies the
// load and store routines and the key, subkey and section they work on. Because the cell takes the
// binding's address, the binding array must be declared before it, which fixes the order bindings,
// cells, rows, group throughout.
static constinit TInObj DialogGrid0_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &DialogGrid0_G1_Rows_B0[0]},
};
// These three settings share the key keyDlgTxt and differ only in SubKeyRef. The horizontal offset
// is under vskSHDWOFF, without an X in the name, and the vertical one under vskSHDWOFFY. Only the
// colour sets Default. Its value 0x1FFFFFFF is larger than 0xFFFFFF, so no 24-bit colour can equal
// it.
static constinit TCellKeyBinding DialogGrid0_G1_Rows_B1[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// Five cells use three bindings: cell 0 takes record 0, cell 2 takes record 1 and cell 4 takes
// record 2, while the labels at 1 and 3 have none. The indices are written by hand, so putting a
// new binding at the front would still compile but would hand the colour field's record to the
// wrong control.
static constinit TInObj DialogGrid0_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &DialogGrid0_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid0_G1_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid0_G1_Rows_B1[2]},
};
// Record 0 is the width and record 1 the height, the order the cells below rely on. The array size
// is spelled out: a third initializer would not compile with [2], but raising the size to 3
// without adding a record would silently create one made only of defaults.
static constinit TCellKeyBinding DialogGrid0_G1_Rows_B2[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMINW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMINH, .SectionRef = &SelectedPageSection},
};
// These spin cells have the same class and size as the shadow offset cells and differ in naming an
// OnInit routine, InitSpin0To10000. The offsets name none and stay with the default, so a cell
// copied from one row to the other must have this field checked as well as its binding.
static constinit TInObj DialogGrid0_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid0_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid0_G1_Rows_B2[1]},
};
// Minimum and maximum sizes sit under four separate subkeys of keyDlgTxt, so storing one of them
// addresses none of the other three. The order is again width first, height second.
static constinit TCellKeyBinding DialogGrid0_G1_Rows_B3[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMAXW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMAXH, .SectionRef = &SelectedPageSection},
};
// Apart from the binding array, this row is identical to the minimum one, captions included. A
// copy that still pointed at the B2 records would compile and would edit the minimum values under
// the "Max. dimensions" caption.
static constinit TInObj DialogGrid0_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid0_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid0_G1_Rows_B3[1]},
};
// The cell counts 1, 5, 4 and 4 follow the lengths of C0 to C3. A row is tied to its cells only by
// the Cells pointer, so rows can be reordered freely as long as Caption, CellCount and Cells move
// together.
static constinit TObjsRow DialogGrid0_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Min. dimensions"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Max. dimensions"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G1_Rows_C3},
};
// Only DialogGrid0 uses this group. The other dialogs carry the same colour, shadow and size
// settings in their own text groups, DialogGrid1_G2 and DialogGrid8_G2, with separate records. A
// setting added to the dialog text therefore has to be entered in all three places to appear
// everywhere.
static constinit TObjsRowGroup DialogGrid0_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = DialogGrid0_G1_Rows};

// Dialog 0: Background
static constinit TCellKeyBinding DialogGrid0_G2_Rows_B0[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBK, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBK, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBK, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The line sample in cell 0 has no binding, so the three records go to cells 1, 3 and 5: border
// selection, width and colour. The width spin uses InitSpin0To300, not the InitSpin0To10000 of the
// dimension cells.
static constinit TInObj DialogGrid0_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &DialogGrid0_G2_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &DialogGrid0_G2_Rows_B0[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &DialogGrid0_G2_Rows_B0[2]},
};
// Combo records add a pair of converter functions between the text in the list and the stored
// value. The two functions of a pair must cover the same values in both directions, or a setting
// would change merely by being shown and saved again. In the second record the pair is
// GridEdgesModeFromText with EdgesModeToText, although the names are not symmetrical.
static constinit TCellKeyBinding DialogGrid0_G2_Rows_B1[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBK, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBK, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &SelectedPageSection},
};
// The combo class and the converters in its binding have to be chosen together: the edges list
// goes with record 0 and the mode list with record 1. Swapping the indices would compile, but
// would pass the texts of one list to the converters meant for the other.
static constinit TInObj DialogGrid0_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &DialogGrid0_G2_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &DialogGrid0_G2_Rows_B1[1]},
};
// One setting is split over three controls, so all three records carry the same key and subkey.
// The preview only loads and has no OnStore, the set button only stores and has no OnLoad, and the
// clear button has both. If the key or subkey is changed, all three must change, or the preview
// would show a different value from the one the buttons edit.
static constinit TCellKeyBinding DialogGrid0_G2_Rows_B2[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
};
// The cells follow the order of the records: preview, set, clear. Only the set button names an
// init routine, InitBackgroundButton. Both buttons give a Width but leave Height at its default.
static constinit TInObj DialogGrid0_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &DialogGrid0_G2_Rows_B2[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &DialogGrid0_G2_Rows_B2[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &DialogGrid0_G2_Rows_B2[2]},
};
// The cell counts are 6, 3 and 3. The first is twice the number of bindings behind it, because the
// line sample and the two labels are cells too; CellCount is the length of the cell array, not the
// number of editable values.
static constinit TObjsRow DialogGrid0_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G2_Rows_C2},
};
// All 21 dialog grids point at this one group, so a change here shows in each of them. Sharing
// works because its bindings take their section from SelectedPageSection and name no particular
// dialog. The object is not const either, so anything written into it at run time is seen through
// every grid as well.
static constinit TObjsRowGroup DialogGrid0_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Background"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = DialogGrid0_G2_Rows};

// Dialog 0: BG Image 1
static constinit TCellKeyBinding DialogGrid0_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The cell gives no Width or Height. Its Layout value 0x100 is the one the single-line edit cells
// use, and those leave out Width too. LinkBits is set only on the image source cells of the two
// image groups, so it has to be carried along when such a cell is copied.
static constinit TInObj DialogGrid0_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &DialogGrid0_G3_Rows_B0[0]},
};
// The position is a list choice and needs the PicturePosFromText and PicturePosToText converters,
// whereas the two offsets are plain spin values and have none. The cells below expect the records
// in the order position, X, Y.
static constinit TCellKeyBinding DialogGrid0_G3_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG, .SubKeyRef = &GridName::vskPOS, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// Records 0, 1 and 2 go to cells 0, 2 and 4, as in the text shadow row. The offset cells name no
// OnInit routine, unlike the zoom cell of the same group.
static constinit TInObj DialogGrid0_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &DialogGrid0_G3_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid0_G3_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid0_G3_Rows_B1[2]},
};
// With this record the image is described by five subkeys of one key: vskIMGNAME, vskPOS, vskOFFX,
// vskOFFY and vskZOOM. That lets the second image reuse all five under a different key.
static constinit TCellKeyBinding DialogGrid0_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &SelectedPageSection},
};
// The percent sign is a label cell of its own without a binding, so it is never part of the value
// that the spin cell loads or stores. InitSpinZoom is used only for the zoom cells of the two
// image groups.
static constinit TInObj DialogGrid0_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &DialogGrid0_G3_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// Cell counts are 1, 5 and 2. The row colour 0xF5F0FF belongs to the two image groups alone; the
// other groups with bound cells use different row colours.
static constinit TObjsRow DialogGrid0_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G3_Rows_C2},
};
// Like the background group, this one is shared by all 21 grids and depends on SelectedPageSection
// to reach the right section. It comes directly before the second image group in each of their
// group lists.
static constinit TObjsRowGroup DialogGrid0_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("BG Image 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = DialogGrid0_G3_Rows};

// Dialog 0: BG Image 2
static constinit TCellKeyBinding DialogGrid0_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The second image repeats the first one record for record. What keeps them apart is KeyRef,
// keyDlgImgBG2 here against keyDlgImgBG above, since the subkeys and the section are the same. A
// binding left on the old key would make this group edit the first image.
static constinit TInObj DialogGrid0_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &DialogGrid0_G4_Rows_B0[0]},
};
// The three subkeys are the same as for image 1, so a reader comparing the groups should look at
// KeyRef. A change to the converters or the record order has to be made in both groups to keep
// them alike.
static constinit TCellKeyBinding DialogGrid0_G4_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG2, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// Each Binding here must point into the G4 records. Pointing at the G3 ones would be valid C++ and
// look right on screen, but the position shown under "BG Image 2" would then be that of image 1.
static constinit TInObj DialogGrid0_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &DialogGrid0_G4_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid0_G4_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid0_G4_Rows_B1[2]},
};
static constinit TCellKeyBinding DialogGrid0_G4_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgImgBG2, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &SelectedPageSection},
};
static constinit TInObj DialogGrid0_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &DialogGrid0_G4_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// Captions, counts and colours match the first image's rows exactly, so only the group caption
// tells the user which image is being edited.
static constinit TObjsRow DialogGrid0_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid0_G4_Rows_C2},
};
// This group closes the list in each dialog grid. A group added for a single dialog therefore goes
// before the three shared groups if that common ending is to be kept.
static constinit TObjsRowGroup DialogGrid0_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("BG Image 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = DialogGrid0_G4_Rows};

// Dialog 1: Title
static constinit TCellKeyBinding DialogGrid1_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &SelectedPageSection},
};
// The binding behind this cell has no SubKeyRef, because the caption is the value of the key
// itself and not one of its parts. LoadLanguageCaption and StoreLanguageCaption are also used for
// the other translatable texts. FontSource 0x40 occurs only on this cell.
static constinit TInObj DialogGrid1_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x40, .Left = 2, .Binding = &DialogGrid1_G1_Rows_B0[0]},
};
// The row has no Caption, as the group's own "Title" already names its only field. The colour
// 0xD0FFD0 marks exactly those rows whose cell is loaded by LoadLanguageCaption, so a new row of
// that kind should use it too.
static constinit TObjsRow DialogGrid1_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid1_G1_Rows_C0},
};
// Grids 1 to 20 share this group and DialogGrid0 leaves it out. Each dialog still edits its own
// title, because the binding refers to SelectedPageSection by address: the record stays the same
// while the content of that variable selects the section.
static constinit TObjsRowGroup DialogGrid1_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Title"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid1_G1_Rows};

// Dialog 1: Text
static constinit TCellKeyBinding DialogGrid1_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &SelectedPageSection},
};
// The memo leaves out Width and Height and sets Top to 1, which the single-line edit cells do not
// do. FontSource 0x20 is used only here and in the memo of the alternate row set below, so the two
// must be changed together.
static constinit TInObj DialogGrid1_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x20, .Left = 2, .Top = 1, .Binding = &DialogGrid1_G2_Rows_B0[0]},
};
// This is the same binding as the text colour in DialogGrid0_G1, down to the key and subkey. Which
// section is read or written depends only on what SelectedPageSection holds, not on the grid the
// record belongs to.
static constinit TCellKeyBinding DialogGrid1_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
static constinit TInObj DialogGrid1_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &DialogGrid1_G2_Rows_B1[0]},
};
// The order is colour, X, Y, as in dialog 0, with Default given for the colour only. In this file
// each record with LoadColour sets Default to 0x1FFFFFFF, so a new colour binding without it would
// differ from all the others.
static constinit TCellKeyBinding DialogGrid1_G2_Rows_B2[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// The first label is a TGrid_Label_Line with Left 6 and the second a TGrid_Label with Left 4. The
// same pattern appears wherever a row combines a main control with further fields: the line label
// separates the first field from the rest.
static constinit TInObj DialogGrid1_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &DialogGrid1_G2_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid1_G2_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid1_G2_Rows_B2[2]},
};
// These are the minimum width and height, and the cells below pick them by index. Both spins use
// LoadSubKeySpin, which in these tables comes with a SubKeyRef in each case; a value stored
// directly under a key uses LoadSettingSpin instead.
static constinit TCellKeyBinding DialogGrid1_G2_Rows_B3[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMINW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMINH, .SectionRef = &SelectedPageSection},
};
// Cells 1 and 3 hold the editable values and cells 0 and 2 the letters in front of them, so the
// bindings 0 and 1 are used by the odd-numbered cells.
static constinit TInObj DialogGrid1_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid1_G2_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid1_G2_Rows_B3[1]},
};
// Maximum width and height follow the same order as the minimum pair. When one pair gets another
// routine or section, the other should get it too, because the user sees the two rows as one set
// of limits.
static constinit TCellKeyBinding DialogGrid1_G2_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMAXW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMAXH, .SectionRef = &SelectedPageSection},
};
// The B4 records make this the maximum row. As the cells look just like those of C3, the index
// after the array name is the only visible sign of which limits are edited.
static constinit TInObj DialogGrid1_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid1_G2_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid1_G2_Rows_B4[1]},
};
// The first row holds the memo and is the only one here with Flags 2; it starts at a height of 86
// and has a MinHeight of 30. In this file Flags 2 and MinHeight always occur together, and only on
// memo rows. The remaining rows use Flags 1 and a height of 16. The cell counts are 1, 1, 5, 4 and
// 4.
static constinit TObjsRow DialogGrid1_G2_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid1_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid1_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid1_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Min. dimensions"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid1_G2_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Max. dimensions"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid1_G2_Rows_C4},
};
// The alternate rows have their own copy of the text binding. It names the same key and section as
// the one in the full row set, so both memos edit the same text. A change to one record has to be
// repeated in the other, or the text would be handled differently depending on which row set is in
// use.
static constinit TCellKeyBinding DialogGrid1_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &SelectedPageSection},
};
// This memo repeats the cell of the full row set with its own binding, so no cell or binding
// record is used by both sets at once.
static constinit TInObj DialogGrid1_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x20, .Left = 2, .Top = 1, .Binding = &DialogGrid1_G2_Alt_B0[0]},
};
// The alternate set keeps just the text memo and drops colour, shadow and dimensions. Height 86
// and MinHeight 30 equal those of the full set, so the memo row has the same measures in both.
static constinit TObjsRow DialogGrid1_G2_Alt[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid1_G2_Alt_C0},
};
// The group holds two complete row sets, each with its own count: RowCount 5 belongs to Rows and
// AltRowCount 1 to AltRows. Flags 0x1 is set on exactly the two groups that have alternate rows,
// this one and DialogGrid8_G2. Grids 1 to 20 use this group, except grid 8, which has its own text
// group.
static constinit TObjsRowGroup DialogGrid1_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 5, .Color = 0xDEFFFF, .Rows = DialogGrid1_G2_Rows, .AltRowCount = 1, .AltRows = DialogGrid1_G2_Alt};

// Dialog 1: Buttons
static constinit TCellKeyBinding DialogGrid1_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnOk, .SectionRef = &GridName::secDIALOGS},
};
// Unlike title and text, button captions are bound to the fixed section secDIALOGS. The "Ok" text
// is therefore one value for all dialogs: editing it here also changes what dialogs 11, 12, 13 and
// 19 show for it, since their records name the same key and section.
static constinit TInObj DialogGrid1_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid1_G3_Rows_B0[0]},
};
// The row caption "Ok" only labels the field in the grid. The text edited in the cell is a
// separate value under keyDlgBtnOk, so changing this caption would not rename the button.
static constinit TObjsRow DialogGrid1_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Ok"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid1_G3_Rows_C0},
};
// Grids 1, 9, 10, 14, 17 and 18 use this single-button group. None of them has a "Focused button"
// group, as with one button there is nothing to choose from.
static constinit TObjsRowGroup DialogGrid1_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid1_G3_Rows};

// Dialog 2: Buttons
static constinit TCellKeyBinding DialogGrid2_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnYes, .SectionRef = &GridName::secDIALOGS},
};
// A button cell is a TGrid_Edit with no Width, Layout 0x100 and FontSource 0x1. These values are
// the same for all button captions, so a new button needs only a new binding with its own key.
static constinit TInObj DialogGrid2_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid2_G3_Rows_B0[0]},
};
// Each button gets a binding array of its own with one record, not a slot in a common array. Rows
// can then be added or removed without renumbering the indices used by the other buttons.
static constinit TCellKeyBinding DialogGrid2_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnNo, .SectionRef = &GridName::secDIALOGS},
};
// The index is 0 again because the B1 array has a single record. The number in the array name, not
// the one in the brackets, selects the button.
static constinit TInObj DialogGrid2_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid2_G3_Rows_B1[0]},
};
// The row order is the order of the buttons, Yes before No. The two rows use the keys keyDlgBtnYes
// and keyDlgBtnNo, which dialog 3 also binds, so both dialogs show and change the same two
// captions.
static constinit TObjsRow DialogGrid2_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Yes"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid2_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("No"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid2_G3_Rows_C1},
};
// Grids 2, 7 and 20 share this group. Since its captions come from the common section, sharing it
// changes nothing in what is edited and only saves identical tables.
static constinit TObjsRowGroup DialogGrid2_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = DialogGrid2_G3_Rows};

// Dialog 2: Focused button
static constinit TCellKeyBinding DialogGrid2_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingSpin, .OnStore = S::StoreSettingSpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFocused, .SectionRef = &SelectedPageSection},
};
// The focused button is stored directly under keyFocused, so the binding uses the LoadSettingSpin
// and StoreSettingSpin pair and has no SubKeyRef. The control class fits the number of buttons:
// each grid that includes this cell has two button rows, while three-button grids use
// TGrid_SpinEdit_0_2 and the four-button grid uses TGrid_SpinEdit_0_3.
static constinit TInObj DialogGrid2_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_SpinEdit_0_1, .Width = 50, .Height = 17, .Left = 2, .Binding = &DialogGrid2_G4_Rows_B0[0]},
};
// The group caption names the field, so the row has none. Its colour 0xDEFFFF equals the group
// colour, which is also the case for the "Enabled" rows.
static constinit TObjsRow DialogGrid2_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid2_G4_Rows_C0},
};
// Grids 2, 7, 12, 19 and 20 point here. The choice of button belongs to one dialog, so its binding
// uses SelectedPageSection, while the captions of the same buttons live in secDIALOGS. If a button
// is added to one of these dialogs, that grid needs another focus group and this one should stay
// as it is.
static constinit TObjsRowGroup DialogGrid2_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Focused button"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid2_G4_Rows};

// Dialog 3: Buttons
static constinit TCellKeyBinding DialogGrid3_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnYes, .SectionRef = &GridName::secDIALOGS},
};
// The binding repeats the one for Yes in dialog 2. The records are separate but name the same key
// and section, so the caption is stored once and appears in both grids.
static constinit TInObj DialogGrid3_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid3_G3_Rows_B0[0]},
};
// No also shares its key with dialog 2. Giving this record another key would split the caption
// into two values, one for each dialog, although both rows would still be labelled "No".
static constinit TCellKeyBinding DialogGrid3_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnNo, .SectionRef = &GridName::secDIALOGS},
};
// Control, height and layout match the Yes cell. The one difference is the binding array it points
// to.
static constinit TInObj DialogGrid3_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid3_G3_Rows_B1[0]},
};
// keyDlgBtnAll is bound only here, so unlike Yes and No this caption can be edited from one dialog
// grid only.
static constinit TCellKeyBinding DialogGrid3_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnAll, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid3_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid3_G3_Rows_B2[0]},
};
// Three buttons give three rows with one cell each. CellCount stays 1 in button rows whatever the
// number of buttons; it is RowCount in the group that grows with them.
static constinit TObjsRow DialogGrid3_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Yes"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid3_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("No"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid3_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("All"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid3_G3_Rows_C2},
};
// Only grid 3 uses this group. It is paired there with DialogGrid3_G4, the focus group for three
// buttons.
static constinit TObjsRowGroup DialogGrid3_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = DialogGrid3_G3_Rows};

// Dialog 3: Focused button
static constinit TCellKeyBinding DialogGrid3_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingSpin, .OnStore = S::StoreSettingSpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFocused, .SectionRef = &SelectedPageSection},
};
// This control covers one choice more than the cell of dialog 2. The binding is otherwise the
// same, keyFocused in the selected section, so the permitted range lies in the control class and
// not in the record.
static constinit TInObj DialogGrid3_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_SpinEdit_0_2, .Width = 50, .Height = 17, .Left = 2, .Binding = &DialogGrid3_G4_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid3_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid3_G4_Rows_C0},
};
// Grids 3, 4 and 11 use this group, and each of them has three button rows. The number in the name
// shows where the group was defined, not the only dialog it serves, so check the group lists at
// the end before changing it.
static constinit TObjsRowGroup DialogGrid3_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Focused button"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid3_G4_Rows};

// Dialog 4: Buttons
static constinit TCellKeyBinding DialogGrid4_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnRetry, .SectionRef = &GridName::secDIALOGS},
};
// Retry is bound to the same key in dialogs 4, 5 and 6, so its caption is common to the three.
static constinit TInObj DialogGrid4_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid4_G3_Rows_B0[0]},
};
// keyDlgBtnCancel is the most widely bound button key here: dialogs 4, 5, 6, 8, 11, 12 and 13 each
// have a record for it, and grids 15 and 16 reach it through shared groups. A new text entered in
// any of them applies to all.
static constinit TCellKeyBinding DialogGrid4_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnCancel, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid4_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid4_G3_Rows_B1[0]},
};
// The Exit caption is also bound in dialogs 5 and 19. As all these records agree on key and
// section, it does not matter from which dialog the text is edited.
static constinit TCellKeyBinding DialogGrid4_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnExit, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid4_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid4_G3_Rows_B2[0]},
};
// The order is Retry, Cancel, Exit. Dialog 5 has the same buttons with Skip placed after Retry, so
// an index such as 1 means Cancel in one row table and Skip in the other.
static constinit TObjsRow DialogGrid4_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Retry"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid4_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid4_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid4_G3_Rows_C2},
};
// The group has three rows, so grid 4 can reuse DialogGrid3_G4 for the focused button. That is why
// there is no separate focus group for dialog 4.
static constinit TObjsRowGroup DialogGrid4_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = DialogGrid4_G3_Rows};

// Dialog 5: Buttons
static constinit TCellKeyBinding DialogGrid5_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnRetry, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid5_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid5_G3_Rows_B0[0]},
};
// Skip is bound in dialogs 5, 6 and 11 with one common key, so the three grids show the same
// caption.
static constinit TCellKeyBinding DialogGrid5_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnSkip, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid5_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid5_G3_Rows_B1[0]},
};
// Cancel moves to index 2 here because Skip comes before it. The binding itself is the same as in
// dialog 4; only its place in the row table differs.
static constinit TCellKeyBinding DialogGrid5_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnCancel, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid5_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid5_G3_Rows_B2[0]},
};
// This fourth record is the reason dialog 5 needs a button group and a focus group of its own. The
// other button groups here have between one and three rows.
static constinit TCellKeyBinding DialogGrid5_G3_Rows_B3[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnExit, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid5_G3_Rows_C3[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid5_G3_Rows_B3[0]},
};
// The four rows must match RowCount 4 in the group below. A fifth button would need a new row, a
// higher RowCount and a focus cell whose control accepts one more value.
static constinit TObjsRow DialogGrid5_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Retry"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid5_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Skip"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid5_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid5_G3_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid5_G3_Rows_C3},
};
// Used only by grid 5. Its rows include those of dialog 4 and dialog 6, but in another number or
// order, so neither of these groups could stand in for it.
static constinit TObjsRowGroup DialogGrid5_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = DialogGrid5_G3_Rows};

// Dialog 5: Focused button
static constinit TCellKeyBinding DialogGrid5_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingSpin, .OnStore = S::StoreSettingSpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFocused, .SectionRef = &SelectedPageSection},
};
// TGrid_SpinEdit_0_3 is used once, for the only dialog with four buttons. Key, section and
// routines are the same as in the other focus groups.
static constinit TInObj DialogGrid5_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_SpinEdit_0_3, .Width = 50, .Height = 17, .Left = 2, .Binding = &DialogGrid5_G4_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid5_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid5_G4_Rows_C0},
};
// Used only by grid 5, for the reason that no other grid has four button rows. Reusing it for a
// smaller dialog would offer a choice with no button behind it.
static constinit TObjsRowGroup DialogGrid5_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Focused button"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid5_G4_Rows};

// Dialog 6: Buttons
static constinit TCellKeyBinding DialogGrid6_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnRetry, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid6_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid6_G3_Rows_B0[0]},
};
static constinit TCellKeyBinding DialogGrid6_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnSkip, .SectionRef = &GridName::secDIALOGS},
};
// The Skip cell has the usual button layout, and its record names the same key as dialog 5, so the
// caption is common to both.
static constinit TInObj DialogGrid6_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid6_G3_Rows_B1[0]},
};
static constinit TCellKeyBinding DialogGrid6_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnCancel, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid6_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid6_G3_Rows_B2[0]},
};
// The rows are those of dialog 5 without Exit and in the same order, so Retry, Skip and Cancel
// keep the same positions 0, 1 and 2 in both dialogs.
static constinit TObjsRow DialogGrid6_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Retry"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid6_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Skip"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid6_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid6_G3_Rows_C2},
};
// Only grid 6 refers to this group. Its three rows are counted by RowCount 3, separately from the
// four of dialog 5, so adding a row to one group has no effect on the other.
static constinit TObjsRowGroup DialogGrid6_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = DialogGrid6_G3_Rows};

// Dialog 6: Focused button
static constinit TCellKeyBinding DialogGrid6_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingSpin, .OnStore = S::StoreSettingSpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFocused, .SectionRef = &SelectedPageSection},
};
static constinit TInObj DialogGrid6_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_SpinEdit_JustPositive, .Width = 50, .Height = 17, .Left = 2, .Binding = &DialogGrid6_G4_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid6_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid6_G4_Rows_C0},
};
// Only grid 6 uses this group. It stores to keyFocused in the selected section like the other
// focus groups, so the setting has the same place in each dialog that has it.
static constinit TObjsRowGroup DialogGrid6_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Focused button"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid6_G4_Rows};

// Dialog 7: Enabled
static constinit TCellKeyBinding DialogGrid7_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_CONFIRMINSTALLATION},
};
// The check box is bound to keyForm in a section named outright, here secDLG_CONFIRMINSTALLATION,
// and not through SelectedPageSection. It therefore always acts on this one dialog. This is why
// each dialog with an "Enabled" field has its own small set of tables, which differ only in that
// section name.
static constinit TInObj DialogGrid7_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid7_G1_Rows_B0[0]},
};
// The row has no caption because the group caption already says "Enabled". The check box cell sets
// just Left, leaving its size at the defaults.
static constinit TObjsRow DialogGrid7_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid7_G1_Rows_C0},
};
// Only grid 7 may use this group. Placing it in another grid would compile, but the box there
// would switch the dialog of section secDLG_CONFIRMINSTALLATION.
static constinit TObjsRowGroup DialogGrid7_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid7_G1_Rows};

// Dialog 8: Text
static constinit TCellKeyBinding DialogGrid8_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextConnect, .SectionRef = &GridName::secDLG_DOWNLOAD},
};
// The connecting text is bound to the fixed section secDLG_DOWNLOAD, while the colour, shadow and
// size records of this same group use SelectedPageSection. The group is therefore only consistent
// while the selected section is the download dialog's own.
static constinit TInObj DialogGrid8_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &DialogGrid8_G2_Rows_B0[0]},
};
// The downloading text has its own key, keyTextDownload, beside keyTextConnect. These two take the
// place of the single keyText used by the common text group, which is why grid 8 cannot share that
// group.
static constinit TCellKeyBinding DialogGrid8_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextDownload, .SectionRef = &GridName::secDLG_DOWNLOAD},
};
// This text gets a single-line edit, whereas the connecting text gets a memo. Its row can
// therefore use the normal height of 16 with Flags 1.
static constinit TInObj DialogGrid8_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid8_G2_Rows_B1[0]},
};
// From here on the records repeat those of DialogGrid1_G2 with the same keys and subkeys. They
// exist again because a group takes its rows from one array, so rows cannot be borrowed singly
// from another group.
static constinit TCellKeyBinding DialogGrid8_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
static constinit TInObj DialogGrid8_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &DialogGrid8_G2_Rows_B2[0]},
};
// The shadow records are the third set of their kind, after those of dialogs 0 and 1. All three
// name the same subkeys of keyDlgTxt, and a correction to one has to reach the others.
static constinit TCellKeyBinding DialogGrid8_G2_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
static constinit TInObj DialogGrid8_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &DialogGrid8_G2_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid8_G2_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &DialogGrid8_G2_Rows_B3[2]},
};
static constinit TCellKeyBinding DialogGrid8_G2_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMINW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMINH, .SectionRef = &SelectedPageSection},
};
// The cells use the same init routine, InitSpin0To10000, as the dimension cells of the other text
// groups, so the fields take the same range in each dialog.
static constinit TInObj DialogGrid8_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid8_G2_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid8_G2_Rows_B4[1]},
};
static constinit TCellKeyBinding DialogGrid8_G2_Rows_B5[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMAXW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgTxt, .SubKeyRef = &GridName::vskMAXH, .SectionRef = &SelectedPageSection},
};
// Here the B5 records supply the maximum values. The numbering is one higher than in dialog 1,
// where the maximum is B4, because this group has two text rows in front instead of one.
static constinit TInObj DialogGrid8_G2_Rows_C5[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid8_G2_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &DialogGrid8_G2_Rows_B5[1]},
};
// Six rows with cell counts 1, 1, 1, 5, 4 and 4. The memo row starts at 36 and not at the 86 of
// the common text group, with the same MinHeight of 30. Here it does have a caption, since two
// texts have to be told apart.
static constinit TObjsRow DialogGrid8_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Connecting"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Downloading"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G2_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Min. dimensions"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G2_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Max. dimensions"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G2_Rows_C5},
};
// Both texts are bound a second time for the alternate rows, again to secDLG_DOWNLOAD. As the key
// and section match the records above, either row set edits the same stored text.
static constinit TCellKeyBinding DialogGrid8_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextConnect, .SectionRef = &GridName::secDLG_DOWNLOAD},
};
static constinit TInObj DialogGrid8_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &DialogGrid8_G2_Alt_B0[0]},
};
// The second record of the alternate set has an array of its own, like the other single-cell rows,
// so its cell uses index 0.
static constinit TCellKeyBinding DialogGrid8_G2_Alt_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextDownload, .SectionRef = &GridName::secDLG_DOWNLOAD},
};
static constinit TInObj DialogGrid8_G2_Alt_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid8_G2_Alt_B1[0]},
};
// Two text rows remain in the alternate set, against one in dialog 1, because this dialog has two
// texts. Their captions, heights and flags should stay equal to the first two rows of the full
// set, so that the same field looks the same in both.
static constinit TObjsRow DialogGrid8_G2_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Connecting"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G2_Alt_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Downloading"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G2_Alt_C1},
};
// RowCount 6 counts the full set and AltRowCount 2 the alternate one. If a row is added to only
// one of the arrays, only its own count may change.
static constinit TObjsRowGroup DialogGrid8_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = DialogGrid8_G2_Rows, .AltRowCount = 2, .AltRows = DialogGrid8_G2_Alt};

// Dialog 8: Buttons
static constinit TCellKeyBinding DialogGrid8_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnCancel, .SectionRef = &GridName::secDIALOGS},
};
// Cancel is the only button of this dialog, and its caption is the common one from secDIALOGS,
// although the dialog's own texts are kept in secDLG_DOWNLOAD.
static constinit TInObj DialogGrid8_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid8_G3_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid8_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G3_Rows_C0},
};
// The single-button group of dialog 1 cannot be used here since it binds Ok. With one button there
// is no focus group in grid 8, and the "Bar" group follows directly.
static constinit TObjsRowGroup DialogGrid8_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid8_G3_Rows};

// Dialog 8: Bar
static constinit TCellKeyBinding DialogGrid8_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SectionRef = &SelectedPageSection},
};
// The caption of the bar is the value of keyBar itself, loaded without a subkey, while the other
// records of this group use subkeys of that same key. The caption routines thus work on the key as
// a whole and the rest on its parts.
static constinit TInObj DialogGrid8_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &DialogGrid8_G4_Rows_B0[0]},
};
// vskMINW is the subkey also used for the minimum text width, but here it lies under keyBar and
// not keyDlgTxt, so the two values do not affect each other.
static constinit TCellKeyBinding DialogGrid8_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskMINW, .SectionRef = &SelectedPageSection},
};
// This is the only cell with InitSpin0To1000; the dialog dimensions use InitSpin0To10000. Its Left
// is 4 even though it is the first cell in the row, as in the other rows that begin with a lone
// spin field.
static constinit TInObj DialogGrid8_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &DialogGrid8_G4_Rows_B1[0]},
};
static constinit TCellKeyBinding DialogGrid8_G4_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskHEIGHT, .SectionRef = &SelectedPageSection},
};
// The height field uses InitSpin0To300, like the border width below, and so has a smaller limit
// than the width field above.
static constinit TInObj DialogGrid8_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &DialogGrid8_G4_Rows_B2[0]},
};
// Two previews and two set buttons make four records: 0 and 1 for vskFOREGROUND, 2 and 3 for
// vskBACKGROUND. Within each pair the preview only loads and the button only stores, so both must
// name the same subkey. There is no clear button, unlike in the dialog background row.
static constinit TCellKeyBinding DialogGrid8_G4_Rows_B3[4] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskFOREGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskFOREGROUND, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
};
// The order foreground preview, foreground button, background preview, background button is the
// only thing telling the user which is which, as the row has no labels. Swapping bindings 1 and 3
// would leave each button next to the wrong preview.
static constinit TInObj DialogGrid8_G4_Rows_C3[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &DialogGrid8_G4_Rows_B3[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &DialogGrid8_G4_Rows_B3[1]},
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 4, .Binding = &DialogGrid8_G4_Rows_B3[2]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &DialogGrid8_G4_Rows_B3[3]},
};
// The subkeys vskBRDM, vskBRDW and vskBRDC are those of the dialog border, this time under keyBar.
// The bar and the dialog itself can therefore have different borders.
static constinit TCellKeyBinding DialogGrid8_G4_Rows_B4[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// This is the border row of DialogGrid0_G2 with other bindings: six cells, of which 1, 3 and 5 are
// bound. The two rows are best changed together to keep the border fields alike.
static constinit TInObj DialogGrid8_G4_Rows_C4[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &DialogGrid8_G4_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &DialogGrid8_G4_Rows_B4[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &DialogGrid8_G4_Rows_B4[2]},
};
// The same converter pairs as for the dialog edges are used, so the two combo lists offer and
// store the same values for the bar as for the dialog.
static constinit TCellKeyBinding DialogGrid8_G4_Rows_B5[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &SelectedPageSection},
};
static constinit TInObj DialogGrid8_G4_Rows_C5[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &DialogGrid8_G4_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &DialogGrid8_G4_Rows_B5[1]},
};
// Cell counts are 1, 1, 1, 4, 6 and 3. Only the caption row uses the colour 0xD0FFD0 and Flags 2,
// as it is the only language text here and the only memo; the style rows keep 0xFFF8F0 and a fixed
// height of 16.
static constinit TObjsRow DialogGrid8_G4_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text min. width"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G4_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Color"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G4_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G4_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid8_G4_Rows_C5},
};
// The group belongs to grid 8 alone, the only one with settings under keyBar. Its bindings use
// SelectedPageSection, whereas the two texts of the same dialog name secDLG_DOWNLOAD directly.
static constinit TObjsRowGroup DialogGrid8_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Bar"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = DialogGrid8_G4_Rows};

// Dialog 9: Enabled
static constinit TCellKeyBinding DialogGrid9_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_SETUPCOMPLETED},
};
static constinit TInObj DialogGrid9_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid9_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid9_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid9_G1_Rows_C0},
};
// Grid 9 consists of shared groups except for this one. The fixed section secDLG_SETUPCOMPLETED in
// its binding is what makes the "Enabled" box specific to this dialog.
static constinit TObjsRowGroup DialogGrid9_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid9_G1_Rows};

// Dialog 10: Enabled
static constinit TCellKeyBinding DialogGrid10_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_SETUPCANCELLED},
};
static constinit TInObj DialogGrid10_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid10_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid10_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid10_G1_Rows_C0},
};
// The tables match those of dialog 9 with secDLG_SETUPCANCELLED in place of secDLG_SETUPCOMPLETED.
// Since all captions and sizes are equal, a wrong section name would not be visible in the grid,
// only in which dialog is switched.
static constinit TObjsRowGroup DialogGrid10_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid10_G1_Rows};

// Dialog 11: Enabled
static constinit TCellKeyBinding DialogGrid11_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_DOWNLOADINTRO},
};
static constinit TInObj DialogGrid11_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid11_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid11_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid11_G1_Rows_C0},
};
// Bound to secDLG_DOWNLOADINTRO. The similar section secDLG_DOWNLOADINTROREQUIRED belongs to
// dialog 12, so take care not to exchange the two when copying.
static constinit TObjsRowGroup DialogGrid11_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid11_G1_Rows};

// Dialog 11: Buttons
static constinit TCellKeyBinding DialogGrid11_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnOk, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid11_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid11_G4_Rows_B0[0]},
};
// Skip is what sets this button group apart from that of dialog 12, which has only Ok and Cancel.
static constinit TCellKeyBinding DialogGrid11_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnSkip, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid11_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid11_G4_Rows_B1[0]},
};
static constinit TCellKeyBinding DialogGrid11_G4_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnCancel, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid11_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid11_G4_Rows_B2[0]},
};
// Ok, Skip and Cancel occupy positions 0, 1 and 2. With three rows the focus group of dialog 3
// fits, and grid 11 uses it.
static constinit TObjsRow DialogGrid11_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Ok"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid11_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Skip"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid11_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid11_G4_Rows_C2},
};
// Grids 11 and 15 share this group. A button added for one of them would appear in the other as
// well, so such a change first needs a separate group.
static constinit TObjsRowGroup DialogGrid11_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = DialogGrid11_G4_Rows};

// Dialog 12: Enabled
static constinit TCellKeyBinding DialogGrid12_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_DOWNLOADINTROREQUIRED},
};
static constinit TInObj DialogGrid12_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid12_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid12_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid12_G1_Rows_C0},
};
// Only grid 12 uses it, through the section secDLG_DOWNLOADINTROREQUIRED. The group is placed
// right after the first one in the list, as in the other grids that have an "Enabled" field.
static constinit TObjsRowGroup DialogGrid12_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid12_G1_Rows};

// Dialog 12: Buttons
static constinit TCellKeyBinding DialogGrid12_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnOk, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid12_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid12_G4_Rows_B0[0]},
};
static constinit TCellKeyBinding DialogGrid12_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnCancel, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid12_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid12_G4_Rows_B1[0]},
};
// Without Skip, Cancel is at position 1 instead of 2. Grid 12 therefore takes the two-button focus
// group DialogGrid2_G4 and not the one used by grid 11.
static constinit TObjsRow DialogGrid12_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Ok"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid12_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid12_G4_Rows_C1},
};
// Grids 12 and 16 share this group, just as 11 and 15 share the three-button version with Skip.
static constinit TObjsRowGroup DialogGrid12_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = DialogGrid12_G4_Rows};

// Dialog 13: Buttons
static constinit TCellKeyBinding DialogGrid13_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnBrowse, .SectionRef = &GridName::secDIALOGS},
};
// keyDlgBtnBrowse is bound only in this dialog, while Ok and Cancel below use the common keys also
// found in other dialogs.
static constinit TInObj DialogGrid13_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid13_G4_Rows_B0[0]},
};
static constinit TCellKeyBinding DialogGrid13_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnOk, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid13_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid13_G4_Rows_B1[0]},
};
static constinit TCellKeyBinding DialogGrid13_G4_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnCancel, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid13_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid13_G4_Rows_B2[0]},
};
// Browse comes first, so Ok is at position 1 here and at position 0 in the other dialogs that have
// it.
static constinit TObjsRow DialogGrid13_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Browse"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid13_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Ok"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid13_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Cancel"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid13_G4_Rows_C2},
};
// Only grid 13 uses this group. It follows PageGrid10_G3 there, and the grid has no "Focused
// button" group.
static constinit TObjsRowGroup DialogGrid13_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = DialogGrid13_G4_Rows};

// Dialog 14: Enabled
static constinit TCellKeyBinding DialogGrid14_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_TXTLNG},
};
static constinit TInObj DialogGrid14_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid14_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid14_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid14_G1_Rows_C0},
};
// The section is fixed to secDLG_TXTLNG, which the "Listed codes" group below names as well. Both
// groups are therefore tied to dialog 14 and cannot serve another grid.
static constinit TObjsRowGroup DialogGrid14_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid14_G1_Rows};

// Dialog 14: Listed codes
static constinit TCellKeyBinding DialogGrid14_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyListTkn, .SectionRef = &GridName::secDLG_TXTLNG},
};
// This edit looks like a button caption field but is bound to LoadNeutralCaption and
// StoreNeutralCaption, the only use of that pair here. The list of codes is thus handled apart
// from the language captions, and replacing the routines by the language pair would change how the
// value is kept.
static constinit TInObj DialogGrid14_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid14_G2_Rows_B0[0]},
};
// The row uses 0xDEFFFF and not the 0xD0FFD0 of the language captions, in line with its different
// load and store routines.
static constinit TObjsRow DialogGrid14_G2_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid14_G2_Rows_C0},
};
// Placed in grid 14 directly after "Enabled", so the two groups specific to this dialog come
// before the shared title and text.
static constinit TObjsRowGroup DialogGrid14_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Listed codes"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid14_G2_Rows};

// Dialog 15: Enabled
static constinit TCellKeyBinding DialogGrid15_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_EXTINTRO},
};
static constinit TInObj DialogGrid15_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid15_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid15_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid15_G1_Rows_C0},
};
// Bound to secDLG_EXTINTRO. Grid 15 takes its buttons from dialog 11, so this check box is the
// only table written for it.
static constinit TObjsRowGroup DialogGrid15_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid15_G1_Rows};

// Dialog 16: Enabled
static constinit TCellKeyBinding DialogGrid16_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_EXTINTRO_REQ},
};
static constinit TInObj DialogGrid16_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid16_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid16_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid16_G1_Rows_C0},
};
// Bound to secDLG_EXTINTRO_REQ, which differs from the section of dialog 15 only in its ending.
// The buttons of grid 16 come from dialog 12.
static constinit TObjsRowGroup DialogGrid16_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid16_G1_Rows};

// Dialog 17: Enabled
static constinit TCellKeyBinding DialogGrid17_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_PRGPERMACHINE_DEACTIVATE},
};
static constinit TInObj DialogGrid17_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid17_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid17_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid17_G1_Rows_C0},
};
// Bound to secDLG_PRGPERMACHINE_DEACTIVATE. The rest of grid 17 is shared, including the single Ok
// button of dialog 1.
static constinit TObjsRowGroup DialogGrid17_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid17_G1_Rows};

// Dialog 18: Enabled
static constinit TCellKeyBinding DialogGrid18_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_EXTINVALIDVER},
};
static constinit TInObj DialogGrid18_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid18_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid18_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid18_G1_Rows_C0},
};
// Bound to secDLG_EXTINVALIDVER. Grids 17 and 18 have the same group list except for this entry.
static constinit TObjsRowGroup DialogGrid18_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid18_G1_Rows};

// Dialog 19: Enabled
static constinit TCellKeyBinding DialogGrid19_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_INTRO},
};
static constinit TInObj DialogGrid19_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid19_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid19_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid19_G1_Rows_C0},
};
// Bound to secDLG_INTRO. Dialog 19 also has a button group of its own, because no other dialog
// combines Ok with Exit.
static constinit TObjsRowGroup DialogGrid19_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid19_G1_Rows};

// Dialog 19: Buttons
static constinit TCellKeyBinding DialogGrid19_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnOk, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid19_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid19_G4_Rows_B0[0]},
};
static constinit TCellKeyBinding DialogGrid19_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnExit, .SectionRef = &GridName::secDIALOGS},
};
static constinit TInObj DialogGrid19_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &DialogGrid19_G4_Rows_B1[0]},
};
// Ok and Exit reuse keys that other dialogs bind too, so the combination is new but the captions
// are not: a change here reaches dialogs 1 and 4, for example.
static constinit TObjsRow DialogGrid19_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Ok"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid19_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid19_G4_Rows_C1},
};
// Two rows, used only by grid 19, which adds the two-button focus group from dialog 2.
static constinit TObjsRowGroup DialogGrid19_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = DialogGrid19_G4_Rows};

// Dialog 20: Enabled
static constinit TCellKeyBinding DialogGrid20_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secDLG_CONFIRMTEMPINSTALLATION},
};
static constinit TInObj DialogGrid20_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &DialogGrid20_G1_Rows_B0[0]},
};
static constinit TObjsRow DialogGrid20_G1_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = DialogGrid20_G1_Rows_C0},
};
// Bound to secDLG_CONFIRMTEMPINSTALLATION. Grid 20 is otherwise the same as grid 7, with Yes, No
// and the two-button focus group.
static constinit TObjsRowGroup DialogGrid20_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Enabled"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = DialogGrid20_G1_Rows};

// GroupCount has to be kept equal to the number of entries in Groups, here 5. This grid alone does
// not begin with BasicsGrid1_G0 but with its own header. constinit makes the compiler fill the
// tables before any dynamic initialization runs, so their pointers are valid from the start, yet
// the objects stay writable.
constinit TObjsRows DialogGrid0 = {.GroupCount = 5, .ColWidths = {85, 85, -1}, .Groups = {&DialogGrid0_G0, &DialogGrid0_G1, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
// The basic pattern for a message dialog: BasicsGrid1_G0, title, text, buttons, then the three
// shared look groups, 7 in all. Most later grids extend it by an "Enabled" group, a focus group or
// both, so their counts are 8 or 9.
constinit TObjsRows DialogGrid1 = {.GroupCount = 7, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid1_G3, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid2 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid2_G3, &DialogGrid2_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid3 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid3_G3, &DialogGrid3_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
// Grid 4 takes its buttons from DialogGrid4_G3 but its focus group from dialog 3, since both
// dialogs have three buttons. The list can mix groups from different dialogs because it holds only
// pointers.
constinit TObjsRows DialogGrid4 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid4_G3, &DialogGrid3_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid5 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid5_G3, &DialogGrid5_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid6 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid6_G3, &DialogGrid6_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
// With both an "Enabled" and a focus group the count reaches 9: the 7 of the basic pattern plus
// these two. The "Enabled" group must be the one carrying this dialog's section, whereas the
// others may be shared.
constinit TObjsRows DialogGrid7 = {.GroupCount = 9, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid7_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid2_G3, &DialogGrid2_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
// The first column is 95 wide here and 85 in the other grids. This grid also replaces the common
// text group by DialogGrid8_G2 and adds the "Bar" group.
constinit TObjsRows DialogGrid8 = {.GroupCount = 8, .ColWidths = {95, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid1_G1, &DialogGrid8_G2, &DialogGrid8_G3, &DialogGrid8_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid9 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid9_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid1_G3, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid10 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid10_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid1_G3, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
// Buttons and focus group have to be chosen as a pair: three buttons here go with DialogGrid3_G4,
// two in grid 12 with DialogGrid2_G4. Changing one without the other would offer a focus value
// that has no button, or leave a button that cannot be chosen.
constinit TObjsRows DialogGrid11 = {.GroupCount = 9, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid11_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid11_G4, &DialogGrid3_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid12 = {.GroupCount = 9, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid12_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid12_G4, &DialogGrid2_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
// PageGrid10_G3 is the one group from the page grids used by a dialog, placed between text and
// buttons. A change to it affects that page grid as well as this dialog.
constinit TObjsRows DialogGrid13 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid1_G1, &DialogGrid1_G2, &PageGrid10_G3, &DialogGrid13_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
// Two groups specific to this dialog make 9 here without a focus group: "Enabled" and "Listed
// codes", both ahead of the title.
constinit TObjsRows DialogGrid14 = {.GroupCount = 9, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid14_G1, &DialogGrid14_G2, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid1_G3, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
// The buttons are those of grid 11, but no focus group is listed, so the count is 8 and not 9.
// Grid 16 relates to grid 12 in the same way.
constinit TObjsRows DialogGrid15 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid15_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid11_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid16 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid16_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid12_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid17 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid17_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid1_G3, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid18 = {.GroupCount = 8, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid18_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid1_G3, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid19 = {.GroupCount = 9, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid19_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid19_G4, &DialogGrid2_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};
constinit TObjsRows DialogGrid20 = {.GroupCount = 9, .ColWidths = {85, 85, -1}, .Groups = {&BasicsGrid1_G0, &DialogGrid20_G1, &DialogGrid1_G1, &DialogGrid1_G2, &DialogGrid2_G3, &DialogGrid2_G4, &DialogGrid0_G2, &DialogGrid0_G3, &DialogGrid0_G4}};

// The position in this array is the dialog number, so entry 8 must be DialogGrid8; a grid inserted
// in the middle would shift all that follow. There are 21 entries. If DialogGridCount were
// smaller, the table would not compile; if it were larger, the extra places would be filled with
// null pointers.
TObjsRows* const DialogGridRows[DialogGridCount] = {
    &DialogGrid0, &DialogGrid1, &DialogGrid2, &DialogGrid3,
    &DialogGrid4, &DialogGrid5, &DialogGrid6, &DialogGrid7,
    &DialogGrid8, &DialogGrid9, &DialogGrid10, &DialogGrid11,
    &DialogGrid12, &DialogGrid13, &DialogGrid14, &DialogGrid15,
    &DialogGrid16, &DialogGrid17, &DialogGrid18, &DialogGrid19,
    &DialogGrid20,
};

// C++ has no arrays of length zero, so an empty link table still needs one element. The null pair
// fills that place and is not a link; the count below is what tells a reader that there are none.
const TGridLink DialogGridLinks[] = {
    {nullptr, nullptr},
};
// The count is 0 although the array has one element, so it must not be replaced by the array's
// size. When a first real link is added, it should take the place of the null pair and this number
// should become 1.
const int32_t DialogGridLinkCount = 0;
