// Settings grid definitions: the installer window and its fonts.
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


// Form 0: header FORM_LIST
static constinit TInObj FormGrid0_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("FORM_LIST"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// CellCount is written by hand and has to equal the length of the cell array, here one. The row is
// 86 high against 16 for ordinary one-line rows, because its cell is a help memo rather than an
// input. That cell has no binding, so the row neither loads nor stores a setting.
static constinit TObjsRow FormGrid0_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = FormGrid0_G0_Rows_C0},
};
// Flags 0x400 occurs here only on these help-header groups. The group leaves its own Caption
// unset, so the topic name FORM_LIST lives only in the cell. Its CaptionMarginX is 1 where
// captioned groups use 2, and group and row share the colour 0xE8FFFF so that they look like one
// panel.
static constinit TObjsRowGroup FormGrid0_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = FormGrid0_G0_Rows};

// Form 0: Form
static constinit TCellKeyBinding FormGrid0_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormTitle, .SectionRef = &GridName::secGLOBAL},
};
// The cell reaches its setting through Binding, which names the key, the section and the load and
// store routines. The edit itself holds no key name, so pointing it at another setting means
// changing the binding entry. FontSource is 0x1 on every single-line edit in these tables, and a
// cell with a Layout value sets no Width.
static constinit TInObj FormGrid0_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &FormGrid0_G1_Rows_B0[0]},
};
// This binding sets no SubKeyRef, so the check box works on the keyForm key as a whole. The Size
// row below uses the same key but names subkeys of it. Both sit in secGLOBAL, so keyForm carries
// the enabled state and the window size together.
static constinit TCellKeyBinding FormGrid0_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secGLOBAL},
};
// A check box needs no Width, Height or Layout here; only the left gap is given and the other
// fields keep their defaults. The binding is addressed as element 0 of a one-entry array, the same
// form that the multi-control rows use with higher indexes.
static constinit TInObj FormGrid0_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &FormGrid0_G1_Rows_B1[0]},
};
// Entry 0 belongs to the size button and is unlike the others: its KeyRef and SubKeyRef hold the
// addresses of entries 1 and 2 of this same array, not of names. Entry 1 must therefore stay the
// width and entry 2 the height. It has no OnLoad and no section of its own, since the linked
// entries carry secGLOBAL. The default 0xF0 is 240 for both sizes.
static constinit TCellKeyBinding FormGrid0_G1_Rows_B2[3] = {
    {.OnStore = S::StoreWindowSize, .StoreLock = &GridChangeLock, .KeyRef = &FormGrid0_G1_Rows_B2[1], .SubKeyRef = &FormGrid0_G1_Rows_B2[2]},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskWIDTH, .SectionRef = &GridName::secGLOBAL, .Default = 0xF0},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskHEIGHT, .SectionRef = &GridName::secGLOBAL, .Default = 0xF0},
};
// Labels take up cells but have no binding, so cell and binding indexes differ: cell 0 uses entry
// 0, cell 2 uses entry 1 and cell 4 uses entry 2. Both spin edits carry LinkBits 0x80, a value
// found here only on spins that belong to a size button. Width and height have separate init
// routines.
static constinit TInObj FormGrid0_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_BitBtn_WindowSize, .Width = 16, .Left = 2, .Binding = &FormGrid0_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Width:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinFormWidth, .Left = 4, .LinkBits = 0x80, .Binding = &FormGrid0_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Height:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinFormHeight, .Left = 4, .LinkBits = 0x80, .Binding = &FormGrid0_G1_Rows_B2[2]},
};
// CellCount is 1, 1 and 5, matching the three cell arrays in order. A row and its Cells pointer
// must be moved together, because nothing but this pointer ties a caption to its controls. The
// background colour follows the kind of content: 0xD0FFD0 for entered text, 0xDEFFFF for check
// boxes and 0xFFF8F0 for sizes.
static constinit TObjsRow FormGrid0_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Caption"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Enabled"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Size"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G1_Rows_C2},
};
// Flags 0x10 marks the groups that also appear in FormGridLinks at the end; this one leads to
// FormGeneralGrid. The three rows here are a short selection of the nine rows found there, bound
// to the same keys. Changing a key for one of them means changing it in both places.
static constinit TObjsRowGroup FormGrid0_G1 = {.Flags = 0x10, .Caption = GRID_TEXT("Form"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = FormGrid0_G1_Rows};

// Form 0: TITLE
static constinit TCellKeyBinding FormGrid0_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secDEFAULT},
};
// The memo has no Height of its own, unlike the one-line edits, and uses Layout 0x302 with a top
// gap of 1. FontSource 0x40 goes with keyTitle wherever that text is edited, also in
// FormTitleGrid, so keep the two together when copying this cell.
static constinit TInObj FormGrid0_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x40, .Left = 2, .Top = 1, .Binding = &FormGrid0_G2_Rows_B0[0]},
};
// This differs from the header text binding only in its key, keyTitle2 instead of keyTitle. Load
// routine, store routine, lock and section are the same, so a copied entry with the old key would
// make the footer row edit the header text.
static constinit TCellKeyBinding FormGrid0_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SectionRef = &GridName::secDEFAULT},
};
// FontSource is 0x80 here and 0x40 for the header memo above, one separate bit for each text. The
// value has to change along with the binding; keeping 0x40 would tie the footer memo to the
// header's font source.
static constinit TInObj FormGrid0_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x80, .Left = 2, .Top = 1, .Binding = &FormGrid0_G2_Rows_B1[0]},
};
// These rows use Flags 2 and set MinHeight 30 beside Height 36. That pair appears on the memo
// rows, while rows with Flags 1 set a Height alone. A memo row copied from a one-line row needs
// both values, not just a larger Height.
static constinit TObjsRow FormGrid0_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Header text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Footer text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G2_Rows_C1},
};
// FormGridLinks connects this group to FormTitleGrid, where the same two texts appear again under
// Header and Footer with their fonts, colours and margins. Here only the texts can be edited, so
// RowCount is 2.
static constinit TObjsRowGroup FormGrid0_G2 = {.Flags = 0x10, .Caption = GRID_TEXT("TITLE"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = FormGrid0_G2_Rows};

// Form 0: BUTTONS
static constinit TCellKeyBinding FormGrid0_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnPrev, .SectionRef = &GridName::secDEFAULT},
};
// The same caption can be edited in FormButtonsGrid. Each place has its own cell and binding, but
// both bindings hold the address of the same GridName entry, so they work on one stored setting
// and not on two copies.
static constinit TInObj FormGrid0_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &FormGrid0_G3_Rows_B0[0]},
};
// Previous, Next and Exit are three separate keys in secDEFAULT, not subkeys of keyButtons. The
// keyButtons key is used only in the sub-grid, for the layout of the button area, so a caption
// change does not touch it.
static constinit TCellKeyBinding FormGrid0_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnNext, .SectionRef = &GridName::secDEFAULT},
};
// An edit fills its row through Layout 0x100 with Height 17, one more than the row height of 16.
// The same 17 in 16 fit is used for spin edits and colour fields, so a change to either number
// should be made throughout the tables.
static constinit TInObj FormGrid0_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &FormGrid0_G3_Rows_B1[0]},
};
// The key is keyBtnCanc while the row caption reads Exit. Search for the key name rather than the
// visible caption when tracing where this text is stored.
static constinit TCellKeyBinding FormGrid0_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnCanc, .SectionRef = &GridName::secDEFAULT},
};
// This cell, like the two before it, has a one-entry binding array of its own. Sharing one entry
// between the three edits would make them all load and store the same caption, since the key is
// held in the binding.
static constinit TInObj FormGrid0_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &FormGrid0_G3_Rows_B2[0]},
};
// Row order sets the pairing of caption and control: C0 is bound to keyBtnPrev, C1 to keyBtnNext
// and C2 to keyBtnCanc. Reordering rows is harmless as long as the Caption and Cells of a row stay
// together.
static constinit TObjsRow FormGrid0_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Previous"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Next"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G3_Rows_C2},
};
// This group links to FormButtonsGrid, whose first three rows repeat these captions before the
// height, alignment, background, border and edge settings. RowCount must be raised by hand if a
// fourth caption row is added to the array.
static constinit TObjsRowGroup FormGrid0_G3 = {.Flags = 0x10, .Caption = GRID_TEXT("BUTTONS"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = FormGrid0_G3_Rows};

// Form 0: FORM BKG
static constinit TInObj FormGrid0_G4_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x100, .Left = 2},
};
// The single cell has control class None and no binding, and the row has no caption, so nothing
// can be edited here. The row gives the group a white area of normal height, and the settings
// themselves are in the linked grid.
static constinit TObjsRow FormGrid0_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G4_Rows_C0},
};
// FormGridLinks sends this group to FormFormBackgroundGrid, and the next group to
// FormBackgroundGrid. The two names are easy to mix up: the one with Form twice holds the form
// background, the other the page background.
static constinit TObjsRowGroup FormGrid0_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("FORM BKG"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = FormGrid0_G4_Rows};

// Form 0: PAGE BKG
static constinit TInObj FormGrid0_G5_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x100, .Left = 2},
};
// This repeats the empty row of the form background group, with its own cell array rather than a
// shared one. The two groups can therefore be changed separately, and a change meant for both has
// to be made twice.
static constinit TObjsRow FormGrid0_G5_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G5_Rows_C0},
};
// The linked grid, FormBackgroundGrid, edits keyFormBK, keyFormBK2 and keyPageBK. Although the key
// name says form, keyFormBK is the page area's background; the form's own background is stored
// under keyMainBK.
static constinit TObjsRowGroup FormGrid0_G5 = {.Flags = 0x10, .Caption = GRID_TEXT("PAGE BKG"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = FormGrid0_G5_Rows};

// Form 0: BANNER
static constinit TCellKeyBinding FormGrid0_G6_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SectionRef = &GridName::secDEFAULT},
};
// FontSource 0x100 belongs to keyImgTxt. The four long texts use 0x40, 0x80, 0x100 and 0x200, each
// a single bit, so no two of them overlap. The same value is repeated for this text in
// FormBannerGrid.
static constinit TInObj FormGrid0_G6_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x100, .Left = 2, .Top = 1, .Binding = &FormGrid0_G6_Rows_B0[0]},
};
// The second banner text is a key of its own, keyImgTxt2, and not a subkey of the first.
// Everything that describes the second text in the banner sub-grid, such as font, colour and
// position, hangs from this key too.
static constinit TCellKeyBinding FormGrid0_G6_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SectionRef = &GridName::secDEFAULT},
};
// FontSource 0x200 pairs with keyImgTxt2. If this memo were given 0x100, it would name the font
// source of the first banner text while still editing the second one.
static constinit TInObj FormGrid0_G6_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x200, .Left = 2, .Top = 1, .Binding = &FormGrid0_G6_Rows_B1[0]},
};
// Both rows are memo rows with Flags 2, 36 high and at least 30. The two cell arrays are separate
// even though they look alike, because the binding pointer and FontSource inside them differ.
static constinit TObjsRow FormGrid0_G6_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text 1"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G6_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Text 2"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid0_G6_Rows_C1},
};
// This is the last of the six linked groups of form 0, and it leads to FormBannerGrid. All six
// carry LinkIndex 1 next to Flags 0x10; the linked group of form 1 has the same flag but leaves
// LinkIndex at its default.
static constinit TObjsRowGroup FormGrid0_G6 = {.Flags = 0x10, .Caption = GRID_TEXT("BANNER"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = FormGrid0_G6_Rows};

// Form 1: header GLOBAL_FONT
static constinit TInObj FormGrid1_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("GLOBAL_FONT"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// Help-header rows are the only ones that set the left and right line colours; other rows give a
// bottom line colour and leave the sides at their defaults. The value 0x1FFFFFFF used for the
// three lines is above 0xFFFFFF, so it cannot equal a 24-bit colour.
static constinit TObjsRow FormGrid1_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = FormGrid1_G0_Rows_C0},
};
// Each help header has its own cell, row and group even though only the topic name differs,
// because that name sits in the cell. To change the look of help headers, edit every one of these
// triples.
static constinit TObjsRowGroup FormGrid1_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = FormGrid1_G0_Rows};

// Form 1: Form font
static constinit TCellKeyBinding FormGrid1_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreMainFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormFont, .SectionRef = &GridName::secGLOBAL},
};
// The form font is the only one edited with the TGrid_FontCtrl_Main control, and its binding
// stores through StoreMainFont. It also differs in section: keyFormFont is in secGLOBAL, while the
// other fonts are stored under their text keys in secDEFAULT.
static constinit TInObj FormGrid1_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_FontCtrl_Main, .Layout = 0x100, .Left = 2, .Binding = &FormGrid1_G1_Rows_B0[0]},
};
// One control covers the whole font choice, so CellCount is 1. There are no colour or shadow rows
// for the form font, in contrast to the text font group that follows.
static constinit TObjsRow FormGrid1_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid1_G1_Rows_C0},
};
// Flags is 0 because the group neither links to another grid nor has alternative rows. The zero is
// written out only to be explicit. If such rows were added, the flag would have to change along
// with the AltRows fields.
static constinit TObjsRowGroup FormGrid1_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Form font"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = FormGrid1_G1_Rows};

// Form 1: Text font
static constinit TCellKeyBinding FormGrid1_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreTextFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secDEFAULT},
};
// LoadFontControl is shared by all font rows, but each font has its own store routine, here
// StoreTextFont. Copying a font row for another text therefore means changing both the key and
// OnStore; changing the key alone would leave loading and storing aimed at different fonts.
static constinit TInObj FormGrid1_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &FormGrid1_G2_Rows_B0[0]},
};
// The colour is a subkey, vskFGCLR, of the same keyText key that holds the font, so the two are
// kept side by side. Default is 0x1FFFFFFF, which is above 0xFFFFFF and so cannot be confused with
// white or any other 24-bit colour.
static constinit TCellKeyBinding FormGrid1_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// Colour fields are 90 wide and 17 high in all these tables. The left gap is 2 because this is the
// first control of its row; a colour field that follows a label uses 4.
static constinit TInObj FormGrid1_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormGrid1_G2_Rows_B1[0]},
};
// The horizontal offset is stored under vskSHDWOFF, without an X in the name, and the vertical one
// under vskSHDWOFFY. Keep entry 1 for X and entry 2 for Y, because the cells pick them by index.
// The colour entry sets a Default, whereas the offsets rely on the field's own default.
static constinit TCellKeyBinding FormGrid1_G2_Rows_B2[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secDEFAULT},
};
// Five cells share three bindings: cell 0 is the colour, cell 2 the X offset and cell 4 the Y
// offset, with labels in between. The offset spins name no OnInit routine, unlike the width and
// margin spins, so none of the fixed ranges is asked for here.
static constinit TInObj FormGrid1_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormGrid1_G2_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormGrid1_G2_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormGrid1_G2_Rows_B2[2]},
};
// CellCount is 1, 1 and 5. These three rows are the full list of the group, and its first row, the
// font, is the one repeated in the alternative list below. All three use 0xFFF8F0 because they
// hold formatting, not entered text.
static constinit TObjsRow FormGrid1_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid1_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid1_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid1_G2_Rows_C2},
};
// The alternative row gets its own binding with the same content as the full Font row. Both point
// at keyText in secDEFAULT and store with StoreTextFont. If one is changed and the other is not,
// the two views of the group would work on different settings.
static constinit TCellKeyBinding FormGrid1_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreTextFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secDEFAULT},
};
// This is a separate cell object and not a second pointer to the one in the full list. The two
// match field by field apart from the binding address, so a change of control class or layout has
// to be made in both.
static constinit TInObj FormGrid1_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &FormGrid1_G2_Alt_B0[0]},
};
// The caption is Text font here but only Font in the full list. The alternative list has a single
// row, so its caption names the subject in full instead of relying on neighbouring rows.
static constinit TObjsRow FormGrid1_G2_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Text font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid1_G2_Alt_C0},
};
// A group with alternative rows sets Flags 0x1 and fills both pairs, Rows with RowCount and
// AltRows with AltRowCount. Here that is three rows against one. Every group with Flags 0x1 in
// these tables has such a second list, and no other group has one.
static constinit TObjsRowGroup FormGrid1_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Text font"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = FormGrid1_G2_Rows, .AltRowCount = 1, .AltRows = FormGrid1_G2_Alt};

// Form 1: Embedded fonts
static constinit TInObj FormGrid1_G3_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x100, .Left = 2},
};
// Like the two background groups of form 0, this row has a cell with no control and no binding, so
// the tables describe no setting for it. It only reserves a white row 16 high.
static constinit TObjsRow FormGrid1_G3_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = FormGrid1_G3_Rows_C0},
};
// This group is used twice: it is the last group of FormGrid1 and also the only group of
// EmbeddedFontsGrid, which FormGridLinks names as its target. The two grids share this one object,
// so any change to its row, colour or flags shows in both.
static constinit TObjsRowGroup FormGrid1_G3 = {.Flags = 0x10, .Caption = GRID_TEXT("Embedded fonts"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = FormGrid1_G3_Rows};

// FORM_GENERAL (sub-grid of Form 0): header FORM_GENERAL
static constinit TInObj FormGeneralGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("FORM_GENERAL"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// From here on the tables describe the sub-grids that the groups of form 0 link to. Their help
// rows repeat the header layout of the main grids, 86 high with 0x1FFFFFFF line colours, so that
// all of them open alike.
static constinit TObjsRow FormGeneralGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = FormGeneralGrid_G0_Rows_C0},
};
// The header is listed first in its grid's Groups array, which is what puts it at the top. Its
// place in the source has no effect on that; it only has to be defined before the grid that takes
// its address.
static constinit TObjsRowGroup FormGeneralGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = FormGeneralGrid_G0_Rows};

// FORM_GENERAL (sub-grid of Form 0): Form
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormTitle, .SectionRef = &GridName::secGLOBAL},
};
// This is the detailed twin of the Caption cell in form 0. Each has its own binding, but both name
// keyFormTitle in secGLOBAL. The other texts of the form are in secDEFAULT, so this one needs care
// when a binding is copied.
static constinit TInObj FormGeneralGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B0[0]},
};
// The enabled state is read and written with LoadFormCheck and StoreFormCheck, not with the
// LoadSettingCheck pair used for Stay on top. Both work on a key without a subkey, so the choice
// of routine cannot be told from the key fields.
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secGLOBAL},
};
// Check box cells look the same in every row of this group, so only the Binding pointer says which
// setting is meant. When adding one, check that pointer first, since a wrong one gives a working
// box for the wrong setting.
static constinit TInObj FormGeneralGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B1[0]},
};
// The references in entry 0 must name this array and not the form 0 version it mirrors. If copied
// without that change, the size button here would point at the bindings of the other grid's width
// and height spins.
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B2[3] = {
    {.OnStore = S::StoreWindowSize, .StoreLock = &GridChangeLock, .KeyRef = &FormGeneralGrid_G1_Rows_B2[1], .SubKeyRef = &FormGeneralGrid_G1_Rows_B2[2]},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskWIDTH, .SectionRef = &GridName::secGLOBAL, .Default = 0xF0},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskHEIGHT, .SectionRef = &GridName::secGLOBAL, .Default = 0xF0},
};
// The button comes first and takes binding 0, then each label stands before its spin. Width uses
// InitSpinFormWidth and Height uses InitSpinFormHeight, while the minimum and maximum sizes below
// share one general routine for both directions.
static constinit TInObj FormGeneralGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_BitBtn_WindowSize, .Width = 16, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Width:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinFormWidth, .Left = 4, .LinkBits = 0x80, .Binding = &FormGeneralGrid_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Height:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinFormHeight, .Left = 4, .LinkBits = 0x80, .Binding = &FormGeneralGrid_G1_Rows_B2[2]},
};
// Sizeable does not have a subkey of its own: it is one part of vskWNDMODE, reached through the
// Bit2 routines. Not moveable, at the end of this group, uses the same subkey through the Bit4
// routines. The routine names are all that keeps the two boxes apart.
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B3[1] = {
    {.OnLoad = L::LoadSubKeyBit2, .OnStore = S::StoreSubKeyBit2, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskWNDMODE, .SectionRef = &GridName::secGLOBAL},
};
// The box shows one part of a combined value, so its store routine has to be the matching Bit2
// one. A plain setting routine would treat the box as the owner of the whole key.
static constinit TInObj FormGeneralGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B3[0]},
};
// The minimum size follows the pattern of the window size: entry 0 points at entries 1 and 2, and
// the subkeys are vskMINW and vskMINH of keyForm. The defaults are again 0xF0, which is 240, equal
// to the defaults for width and height.
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B4[3] = {
    {.OnStore = S::StoreWindowSize, .StoreLock = &GridChangeLock, .KeyRef = &FormGeneralGrid_G1_Rows_B4[1], .SubKeyRef = &FormGeneralGrid_G1_Rows_B4[2]},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskMINW, .SectionRef = &GridName::secGLOBAL, .Default = 0xF0},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskMINH, .SectionRef = &GridName::secGLOBAL, .Default = 0xF0},
};
// There are no labels in this row, so cell and binding indexes agree: 0, 1 and 2. The order alone
// tells the user that width comes before height, as in the Size row. Both spins use the
// InitSpin0To10000 routine.
static constinit TInObj FormGeneralGrid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_BitBtn_WindowSize, .Width = 16, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .LinkBits = 0x80, .Binding = &FormGeneralGrid_G1_Rows_B4[1]},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .LinkBits = 0x80, .Binding = &FormGeneralGrid_G1_Rows_B4[2]},
};
// Only the subkeys, vskMAXW and vskMAXH, and the self-references differ from the minimum size.
// With the shared default of 0xF0, width, minimum width and maximum width all start from the same
// 240 when the default applies, and the heights do likewise.
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B5[3] = {
    {.OnStore = S::StoreWindowSize, .StoreLock = &GridChangeLock, .KeyRef = &FormGeneralGrid_G1_Rows_B5[1], .SubKeyRef = &FormGeneralGrid_G1_Rows_B5[2]},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskMAXW, .SectionRef = &GridName::secGLOBAL, .Default = 0xF0},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskMAXH, .SectionRef = &GridName::secGLOBAL, .Default = 0xF0},
};
// These three cells repeat the minimum size row with another binding array. LinkBits 0x80 is set
// on both spins but not on the button, as in the other two size rows of this group.
static constinit TInObj FormGeneralGrid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_BitBtn_WindowSize, .Width = 16, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .LinkBits = 0x80, .Binding = &FormGeneralGrid_G1_Rows_B5[1]},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .LinkBits = 0x80, .Binding = &FormGeneralGrid_G1_Rows_B5[2]},
};
// Stay on top is a key of its own in secGLOBAL, keyStayOnTop, and not a subkey of keyForm like its
// neighbours. That is why it uses the LoadSettingCheck and StoreSettingCheck pair and leaves
// SubKeyRef unset.
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B6[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyStayOnTop, .SectionRef = &GridName::secGLOBAL},
};
// Nothing in the cell shows that this box writes to a different key from the boxes around it.
// Moving the row elsewhere is possible because the binding carries the full address of the
// setting, section included.
static constinit TInObj FormGeneralGrid_G1_Rows_C6[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B6[0]},
};
// A combo needs two converters besides its load and store routines: PicturePosFromText turns the
// chosen text into the stored value and PicturePosToText turns it back. They must be a matching
// pair, or a stored position would not come back as the text that was chosen. The offsets are
// plain numbers and need none.
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B7[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secGLOBAL},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secGLOBAL},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secGLOBAL},
};
// The window position uses the Reduced form of the position list, while the image positions use
// the full control class. Both go through the same PicturePos converters, so a change to those
// converters affects windows and images alike. The two offset spins set no range routine.
static constinit TInObj FormGeneralGrid_G1_Rows_C7[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition_Reduced, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B7[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormGeneralGrid_G1_Rows_B7[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormGeneralGrid_G1_Rows_B7[2]},
};
// This is the second user of vskWNDMODE; Sizeable is the first. Because both store into one
// subkey, each must use the routines for its own bit, Bit4 here and Bit2 there. Swapping them
// would exchange the meaning of the two boxes.
static constinit TCellKeyBinding FormGeneralGrid_G1_Rows_B8[1] = {
    {.OnLoad = L::LoadSubKeyBit4, .OnStore = S::StoreSubKeyBit4, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SubKeyRef = &GridName::vskWNDMODE, .SectionRef = &GridName::secGLOBAL},
};
// As the last cell array of the group it closes the chain from C0 to C8. The numbering follows the
// row order, which makes it easy to check that each row points at its own array.
static constinit TInObj FormGeneralGrid_G1_Rows_C8[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &FormGeneralGrid_G1_Rows_B8[0]},
};
// CellCount runs 1, 1, 5, 1, 3, 3, 1, 5, 1, which makes 21 cells in nine rows. The compiler does
// not compare these numbers with the arrays: one that is too small hides controls, and one that is
// too large describes cells that do not exist.
static constinit TObjsRow FormGeneralGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Caption"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Enabled"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Size"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Sizeable"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum size"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Maximum size"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C5},
    {.Flags = 1, .Caption = GRID_TEXT("Stay on top"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C6},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C7},
    {.Flags = 1, .Caption = GRID_TEXT("Not moveable"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = FormGeneralGrid_G1_Rows_C8},
};
// RowCount is 9 where the linked group in form 0 has 3. The Caption, Enabled and Size rows are the
// ones repeated in both. This group has no link and no alternative rows, hence Flags 0.
static constinit TObjsRowGroup FormGeneralGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Form"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 9, .Color = 0xDEFFFF, .Rows = FormGeneralGrid_G1_Rows};

// TITLE_DEF (sub-grid of Form 0): header TITLE_DEF
static constinit TInObj FormTitleGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("TITLE_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// TITLE_DEF is used as the cell's caption above and is the only thing that separates this help row
// from the others. The row itself sets no caption, so there is no second place to keep in step.
static constinit TObjsRow FormTitleGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = FormTitleGrid_G0_Rows_C0},
};
// The header group carries neither the link flag nor alternative rows, so it always has just its
// one row. RowCount 1 counts entries of the Rows array and has nothing to do with the row's
// height.
static constinit TObjsRowGroup FormTitleGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = FormTitleGrid_G0_Rows};

// TITLE_DEF (sub-grid of Form 0): Page title
static constinit TCellKeyBinding FormTitleGrid_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCombo, .OnStore = S::StoreSettingCombo, .TextToValue = &PageTitleModeFromText, .ValueToText = &PageTitleModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPageTitle, .SectionRef = &GridName::secGLOBAL},
};
// This combo fills the row with Layout 0x100 and so gives no Width, unlike the combos that share a
// row with other controls. Its binding has no subkey: the mode is the whole value of keyPageTitle
// in secGLOBAL, which is why LoadSettingCombo is used and not LoadSubKeyCombo.
static constinit TInObj FormTitleGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TitleMode, .Height = 18, .Layout = 0x100, .Left = 2, .Binding = &FormTitleGrid_G1_Rows_B0[0]},
};
// The minimum height of the title area is kept with the title image, as vskMINH of keyTitleImg.
// The Minimum height rows of Header and Footer use the same subkey name on keyTitle and keyTitle2,
// so the three captions look alike but edit three settings.
static constinit TCellKeyBinding FormTitleGrid_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskMINH, .SectionRef = &GridName::secDEFAULT},
};
// The left gap is 4 although the spin is the first cell of its row, where check boxes and combos
// use 2. Spins standing alone in a row do this throughout, so they line up with one another.
static constinit TInObj FormTitleGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B1[0]},
};
// The three paddings do not share one naming scheme: the top uses vskOFFY, while left and right
// use vskGAPL and vskGAPR. The top value is the same setting as Top margin in the Header group
// below, so a change in one row is a change to the other.
static constinit TCellKeyBinding FormTitleGrid_G1_Rows_B2[3] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskGAPL, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskGAPR, .SectionRef = &GridName::secDEFAULT},
};
// Labels and spins alternate, so spin cells 1, 3 and 5 take bindings 0, 1 and 2. There are six
// cells but three bindings, and both numbers matter: CellCount counts the labels as well.
static constinit TInObj FormTitleGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Right:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B2[2]},
};
// All three entries name the same background setting but play different parts. The preview only
// loads, the choose button only stores, and the clear button does both. Giving the preview a store
// routine would turn a display into an editor, so the missing OnStore is intended as part of the
// pattern.
static constinit TCellKeyBinding FormTitleGrid_G1_Rows_B3[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
};
// Every cell here has a binding, so the indexes run together as 0, 1 and 2. The choose button
// alone has an init routine, InitBackgroundButton. The buttons are 16 wide, the same as the row's
// height.
static constinit TInObj FormTitleGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &FormTitleGrid_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B3[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B3[2]},
};
// Border sides, width and colour are three subkeys of keyTitle: vskBRDM, vskBRDW and vskBRDC. The
// sides need their own LoadBorders and StoreBorders routines, while width and colour use the
// general spin and colour routines. The colour has the same Default as the text colours.
static constinit TCellKeyBinding FormTitleGrid_G1_Rows_B4[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// The first cell is a drawn line with no binding, so the bindings are shifted by more than the
// labels alone: cell 1 uses entry 0, cell 3 uses entry 1 and cell 5 uses entry 2. CellCount has to
// include the line and reach 6.
static constinit TInObj FormTitleGrid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &FormTitleGrid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B4[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B4[2]},
};
// Both combos store subkeys of keyTitle, but with different converters, so the entries cannot be
// swapped. The mode pairs GridEdgesModeFromText with EdgesModeToText. The names are not built
// alike, yet they are the two directions of one conversion and must stay together.
static constinit TCellKeyBinding FormTitleGrid_G1_Rows_B5[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &GridName::secDEFAULT},
};
// Two combos of 80 share the row with a label between them, giving cells 0 and 2 the bindings 0
// and 1. The first has the gap of 2 used at the start of a row, the second the gap of 4 used after
// a label.
static constinit TInObj FormTitleGrid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &FormTitleGrid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &FormTitleGrid_G1_Rows_B5[1]},
};
// CellCount is 1, 1, 6, 3, 6 and 3, twenty cells in all. The rows mix keys: the mode is
// keyPageTitle, the minimum height is keyTitleImg and the remaining rows are keyTitle. A row's
// place in this group therefore does not tell where its value is stored.
static constinit TObjsRow FormTitleGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Mode"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Padding"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G1_Rows_C5},
};
// This group describes the title area as a whole, while Header and Footer after it describe the
// two texts inside it. It is always a full list of six rows, without the one-row alternative that
// those groups have.
static constinit TObjsRowGroup FormTitleGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Page title"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = FormTitleGrid_G1_Rows};

// TITLE_DEF (sub-grid of Form 0): Header
static constinit TCellKeyBinding FormTitleGrid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secDEFAULT},
};
// The header text can be edited in three places: in form 0, here, and in the alternative list of
// this group. All three bindings name keyTitle in secDEFAULT, and all three cells use FontSource
// 0x40.
static constinit TInObj FormTitleGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x40, .Left = 2, .Top = 1, .Binding = &FormTitleGrid_G2_Rows_B0[0]},
};
// The font has no subkey and names keyTitle, the same key as the text above it. Only the routines
// decide which part is meant: LoadFontControl with StoreTitleFont for the font, the
// LanguageCaption pair for the text.
static constinit TCellKeyBinding FormTitleGrid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreTitleFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secDEFAULT},
};
// The font control is the general TGrid_FontCtrl and not the Main variant kept for the form font.
// Its row gets its width from Layout 0x100, so neither Width nor Height is given.
static constinit TInObj FormTitleGrid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &FormTitleGrid_G2_Rows_B1[0]},
};
// Text colour is vskFGCLR on the key of the text it belongs to. Reusing the subkey name on each
// text key is what allows the same LoadColour and StoreColour routines to serve every text.
static constinit TCellKeyBinding FormTitleGrid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// As the only control in its row, the field keeps its fixed width of 90 instead of filling the
// space. It has no Layout value, which is the difference from the font row above.
static constinit TInObj FormTitleGrid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormTitleGrid_G2_Rows_B2[0]},
};
// The shadow has three parts, colour, horizontal and vertical offset, in that order. The offsets
// have no Default of their own, so an entry that sets nothing further keeps the field's default
// there, while the colour starts from 0x1FFFFFFF.
static constinit TCellKeyBinding FormTitleGrid_G2_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The label in front of X is a TGrid_Label_Line with a gap of 6, the one in front of Y a plain
// label with a gap of 4. The line form is used where a new part of the row begins, here between
// colour and offsets.
static constinit TInObj FormTitleGrid_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormTitleGrid_G2_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormTitleGrid_G2_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormTitleGrid_G2_Rows_B3[2]},
};
// Alignment is stored through TextAlignFromText and TextAlignToText. The subkey name vskALIGN is
// also used on keyImage for the side of the banner panel, with the Side converters. The right
// converter pair depends on the key, not on the subkey name.
static constinit TCellKeyBinding FormTitleGrid_G2_Rows_B4[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secDEFAULT},
};
// The title texts use the full TextJust list, the banner texts a Reduced one, and both rely on the
// TextAlign converters. A value added to the conversion should therefore be checked against both
// lists.
static constinit TInObj FormTitleGrid_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormTitleGrid_G2_Rows_B4[0]},
};
// This is vskOFFY of keyTitle, the same setting as Top in the Padding row of the Page title group.
// Either row may write it, so neither can be treated as the only source of the value.
static constinit TCellKeyBinding FormTitleGrid_G2_Rows_B5[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// A single spin with the InitSpin0To1000 routine. The cell carries no LinkBits because no size
// button refers to it; that field is used on spins only in the three kinds of size rows.
static constinit TInObj FormTitleGrid_G2_Rows_C5[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &FormTitleGrid_G2_Rows_B5[0]},
};
// Here vskMINH belongs to keyTitle and so to the header text. In the Page title group the same
// subkey is taken from keyTitleImg, which makes it a different setting with the same caption.
static constinit TCellKeyBinding FormTitleGrid_G2_Rows_B6[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskMINH, .SectionRef = &GridName::secDEFAULT},
};
// The cell matches the Top margin cell above except for its binding. Since only that pointer
// separates the two, mixing up B5 and B6 would swap the two values without any message from the
// compiler.
static constinit TInObj FormTitleGrid_G2_Rows_C6[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &FormTitleGrid_G2_Rows_B6[0]},
};
// CellCount is 1, 1, 1, 5, 1, 1 and 1, eleven cells in seven rows. The first row is a memo row and
// needs Flags 2 with MinHeight; the other six are normal rows of 16. Their pastel colours separate
// the text from its formatting.
static constinit TObjsRow FormTitleGrid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G2_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G2_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Top margin"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G2_Rows_C5},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G2_Rows_C6},
};
// The alternative list keeps the most important setting of the group, the text. Its binding
// repeats the first one of the full list, because the alternative row owns its own cell and
// binding.
static constinit TCellKeyBinding FormTitleGrid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secDEFAULT},
};
// Layout, FontSource, gaps and control class are the same as in the full list, so the memo looks
// the same in either view. FontSource 0x40 in particular has to follow any change made to the
// other two header memos.
static constinit TInObj FormTitleGrid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x40, .Left = 2, .Top = 1, .Binding = &FormTitleGrid_G2_Alt_B0[0]},
};
// Unlike the text font group, the alternative row keeps the caption of the full row, Text. Height
// 36 and MinHeight 30 are also unchanged, so the memo takes the same space in both lists.
static constinit TObjsRow FormTitleGrid_G2_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G2_Alt_C0},
};
// Seven full rows stand against one alternative row. RowCount belongs to Rows and AltRowCount to
// AltRows; a row added to one array must not be counted in the other field.
static constinit TObjsRowGroup FormTitleGrid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Header"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 7, .Color = 0xDEFFFF, .Rows = FormTitleGrid_G2_Rows, .AltRowCount = 1, .AltRows = FormTitleGrid_G2_Alt};

// TITLE_DEF (sub-grid of Form 0): Footer
static constinit TCellKeyBinding FormTitleGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SectionRef = &GridName::secDEFAULT},
};
// The Footer group repeats the Header group entry by entry with keyTitle2 in place of keyTitle.
// When one of the two groups gains a row or a new control, the other needs the same change to stay
// its equal.
static constinit TInObj FormTitleGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x80, .Left = 2, .Top = 1, .Binding = &FormTitleGrid_G3_Rows_B0[0]},
};
// The store routine here is StoreTitle2Font. It is the one place besides the key where this
// binding differs from the header's font binding, and it is easy to miss because the load routine
// is shared.
static constinit TCellKeyBinding FormTitleGrid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreTitle2Font, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SectionRef = &GridName::secDEFAULT},
};
// The cell is the same as the header's font cell apart from the pointer. The control receives no
// key name itself, so it cannot reveal a wrong binding; that has to be checked in the entry it
// points to.
static constinit TInObj FormTitleGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &FormTitleGrid_G3_Rows_B1[0]},
};
// The foreground colour of the footer is separate from the header's, because vskFGCLR is looked up
// under keyTitle2. Its Default is the same, so both texts start alike until one of them is set.
static constinit TCellKeyBinding FormTitleGrid_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// This array exists only because each row needs its own Cells pointer. The field has no init
// routine; the starting colour comes from Default in the binding.
static constinit TInObj FormTitleGrid_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormTitleGrid_G3_Rows_B2[0]},
};
// All three entries must name keyTitle2. If one were left on keyTitle, the footer's shadow would
// be built from a mix of header and footer settings, for example the footer's colour with the
// header's offsets.
static constinit TCellKeyBinding FormTitleGrid_G3_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The bindings are taken by cells 0, 2 and 4. Inserting a control before the X spin does not
// disturb that, since each cell names its entry directly, but CellCount in the row must then rise
// from 5 to 6.
static constinit TInObj FormTitleGrid_G3_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormTitleGrid_G3_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormTitleGrid_G3_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormTitleGrid_G3_Rows_B3[2]},
};
// The footer has its own alignment but uses the same converter pair as the header. The converters
// know nothing of the key, so one pair can serve any number of texts.
static constinit TCellKeyBinding FormTitleGrid_G3_Rows_B4[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secDEFAULT},
};
// At 100 wide this list is broader than the edge combos, which use 80. Height is 18 for every
// combo, one more than the 17 of edits and spins.
static constinit TInObj FormTitleGrid_G3_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormTitleGrid_G3_Rows_B4[0]},
};
// Top margin here is vskOFFY of keyTitle2. Unlike the header's top margin, which is shared with
// the Padding row, the footer's value is edited nowhere else in these tables.
static constinit TCellKeyBinding FormTitleGrid_G3_Rows_B5[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The range comes from the InitSpin0To1000 routine and not from the binding, which only tells
// where the number is stored. Changing the allowed range is therefore a matter for OnInit.
static constinit TInObj FormTitleGrid_G3_Rows_C5[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &FormTitleGrid_G3_Rows_B5[0]},
};
// Of the three minimum heights in this grid this one is the footer's. The full set is vskMINH
// under keyTitleImg, keyTitle and keyTitle2.
static constinit TCellKeyBinding FormTitleGrid_G3_Rows_B6[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskMINH, .SectionRef = &GridName::secDEFAULT},
};
// No Default is set in the binding for this spin, unlike the window sizes with their 240. The row
// relies on the field's default as its starting value.
static constinit TInObj FormTitleGrid_G3_Rows_C6[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &FormTitleGrid_G3_Rows_B6[0]},
};
// The captions are word for word those of the Header group, so the user can only tell the two
// apart by the group caption. In the source the difference lies in the G3 prefix of the Cells
// pointers.
static constinit TObjsRow FormTitleGrid_G3_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G3_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G3_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G3_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Top margin"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G3_Rows_C5},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G3_Rows_C6},
};
// This entry must stay in step with the footer text binding in the full list and with the one in
// form 0. The three have the same routines, key and section, and differ only in the cell that uses
// them.
static constinit TCellKeyBinding FormTitleGrid_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SectionRef = &GridName::secDEFAULT},
};
// FontSource 0x80 marks the footer, as in the other two footer memos. The rest of the cell is the
// same as in the header's alternative list.
static constinit TInObj FormTitleGrid_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x80, .Left = 2, .Top = 1, .Binding = &FormTitleGrid_G3_Alt_B0[0]},
};
// The array has one entry, so AltRowCount is 1. A second alternative row would need its own cells
// and bindings as well as a new count in the group below.
static constinit TObjsRow FormTitleGrid_G3_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G3_Alt_C0},
};
// The group points at G3 arrays for both lists. A mixed pair, with the footer's rows and the
// header's alternative, would compile without complaint because the types are the same.
static constinit TObjsRowGroup FormTitleGrid_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Footer"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 7, .Color = 0xDEFFFF, .Rows = FormTitleGrid_G3_Rows, .AltRowCount = 1, .AltRows = FormTitleGrid_G3_Alt};

// TITLE_DEF (sub-grid of Form 0): Image
static constinit TCellKeyBinding FormTitleGrid_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// The image name is the vskIMGNAME subkey of keyTitleImg and has its own load and store routines.
// InitImageSourceItems is attached as the init step, and LinkBits is 0x1000000 on every image
// source cell but on no other kind of cell.
static constinit TInObj FormTitleGrid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormTitleGrid_G4_Rows_B0[0]},
};
// The position combo and its two offsets are subkeys of the image key, so each image keeps its own
// placement. The subkey vskPOS is used for several things in these tables; for images it always
// comes with the PicturePos converters.
static constinit TCellKeyBinding FormTitleGrid_G4_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// Here the full WndPosition list is used, not the Reduced one of the window position row. The X
// and Y spins name no range routine, in contrast to the zoom spin below, which has one of its own.
static constinit TInObj FormTitleGrid_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormTitleGrid_G4_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormTitleGrid_G4_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormTitleGrid_G4_Rows_B1[2]},
};
// Zoom is stored as a plain number under vskZOOM, using the general spin routines. What is special
// about it is the range, and that is set by the cell's OnInit.
static constinit TCellKeyBinding FormTitleGrid_G4_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &GridName::secDEFAULT},
};
// The percent sign is a label cell of its own after the spin and has no binding, so the row has
// two cells but one binding. The stored value is only what the spin holds.
static constinit TInObj FormTitleGrid_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &FormTitleGrid_G4_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// CellCount is 1, 5 and 2. Image rows have the colour 0xF5F0FF, which sets them off from the
// 0xFFF8F0 rows of general formatting. The same three captions and counts return for the banner
// image and the form images.
static constinit TObjsRow FormTitleGrid_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G4_Rows_C2},
};
// The short list of an image group keeps only the source. Its binding repeats that of the first
// full row, so both views read and write the same image name.
static constinit TCellKeyBinding FormTitleGrid_G4_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// Init routine and LinkBits are repeated here along with the control class. Leaving out
// InitImageSourceItems in this copy would give the two views of one setting a different setup
// step.
static constinit TInObj FormTitleGrid_G4_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormTitleGrid_G4_Alt_B0[0]},
};
// Caption, colour and height equal those of the full Source row. This means the row keeps its look
// whichever of the two lists is used.
static constinit TObjsRow FormTitleGrid_G4_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormTitleGrid_G4_Alt_C0},
};
// Position and zoom exist only in the full list, which is why RowCount is 3 and AltRowCount is 1.
// The stored values do not depend on which list is used, because they belong to the key.
static constinit TObjsRowGroup FormTitleGrid_G4 = {.Flags = 0x1, .Caption = GRID_TEXT("Image"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = FormTitleGrid_G4_Rows, .AltRowCount = 1, .AltRows = FormTitleGrid_G4_Alt};

// BANNER_DEF (sub-grid of Form 0): header BANNER_DEF
static constinit TInObj FormBannerGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BANNER_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The help row of the banner grid has the same size and line colours as the others. The colour
// 0xE8FFFF is given for the row and again for its group, and both should be changed together.
static constinit TObjsRow FormBannerGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = FormBannerGrid_G0_Rows_C0},
};
// CaptionFormat is 0x100 here as on every group and row in these tables, even where no caption is
// set. The header therefore gains nothing visible from it, but stays uniform with the rest.
static constinit TObjsRowGroup FormBannerGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = FormBannerGrid_G0_Rows};

// BANNER_DEF (sub-grid of Form 0): BANNER
static constinit TCellKeyBinding FormBannerGrid_G1_Rows_B0[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &SideFromText, .ValueToText = &SideToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskWIDTH, .SectionRef = &GridName::secDEFAULT},
};
// The panel's side uses an 80 wide combo with a width spin after it. The width here is vskWIDTH of
// keyImage, the same subkey name as the window width, but on another key, in secDEFAULT, and
// without the 240 default.
static constinit TInObj FormBannerGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndAlign, .Width = 80, .Height = 18, .Left = 2, .Binding = &FormBannerGrid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B0[1]},
};
// The gap is a single value, vskGAP. The title padding uses vskGAPL and vskGAPR instead, which are
// two separate subkeys, so the three names must not be taken as variants of one setting.
static constinit TCellKeyBinding FormBannerGrid_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskGAP, .SectionRef = &GridName::secDEFAULT},
};
// This spin uses the 0 to 300 routine, as the margins and border widths do. The panel width just
// above uses the 0 to 1000 routine, so the two neighbouring rows accept different ranges.
static constinit TInObj FormBannerGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B1[0]},
};
// This is the usual trio for a background: show, choose and clear. The key is keyImage, which also
// holds the banner picture, so the panel's background and its image are stored side by side under
// different subkeys.
static constinit TCellKeyBinding FormBannerGrid_G1_Rows_B2[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
};
// The preview is 40 wide and the two buttons 16 each. The preview carries no init routine, and its
// binding has no store routine, so every change starts from one of the two buttons.
static constinit TInObj FormBannerGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &FormBannerGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B2[2]},
};
// The border entries are the same as for the title area with keyImage as their key. The order
// sides, width, colour is what the cells below expect when they use indexes 0, 1 and 2.
static constinit TCellKeyBinding FormBannerGrid_G1_Rows_B3[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// The drawn line and the two labels have no bindings, so half of the six cells are decoration.
// Keep the label Width: next to the spin for entry 1, because the row above the background also
// has a Width: label for a different setting.
static constinit TInObj FormBannerGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &FormBannerGrid_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B3[2]},
};
// The edge entries use the same two converter pairs as the title area. Since those functions are
// shared, a new edge style has to be supported there once and then holds for every area that
// offers it.
static constinit TCellKeyBinding FormBannerGrid_G1_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &GridName::secDEFAULT},
};
// The label Mode: separates the style from the way it is applied. Both controls are 80 wide, and
// each has a control class of its own because the lists they offer are different.
static constinit TInObj FormBannerGrid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &FormBannerGrid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B4[1]},
};
// The four margins are in the order left, top, right, bottom, with the subkeys vskMRGL, vskMRGT,
// vskMRGR and vskMRGB. The margins of the text area in the page background grid follow the same
// order but are stored in offset subkeys.
static constinit TCellKeyBinding FormBannerGrid_G1_Rows_B5[4] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskMRGL, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskMRGT, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskMRGR, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskMRGB, .SectionRef = &GridName::secDEFAULT},
};
// Eight cells hold four pairs of label and spin. Spin cell 1 takes binding 0, cell 3 binding 1,
// cell 5 binding 2 and cell 7 binding 3, so the index of a binding is that of its cell, halved and
// rounded down.
static constinit TInObj FormBannerGrid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Right:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B5[2]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Bottom:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBannerGrid_G1_Rows_B5[3]},
};
// CellCount is 3, 1, 3, 6, 3 and 8, or 24 cells. Every row of this group belongs to keyImage, in
// contrast to the Page title group, whose rows are spread over several keys.
static constinit TObjsRow FormBannerGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Panel position"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Gap"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Margins"), .CaptionFormat = 0x100, .CellCount = 8, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G1_Rows_C5},
};
// The caption BANNER is also that of the linked group in form 0, but the contents do not overlap.
// That group holds the two texts, which in this grid are found under Text 1 and Text 2.
static constinit TObjsRowGroup FormBannerGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("BANNER"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = FormBannerGrid_G1_Rows};

// BANNER_DEF (sub-grid of Form 0): Image
static constinit TCellKeyBinding FormBannerGrid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// The picture is vskIMGNAME of keyImage. It shares that key with the panel settings of the group
// above, while the title picture has the separate key keyTitleImg.
static constinit TInObj FormBannerGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormBannerGrid_G2_Rows_B0[0]},
};
// All placement values belong to the image and not to the panel. The panel's own side is vskALIGN
// of the same key, so position and alignment are two settings that must not be merged.
static constinit TCellKeyBinding FormBannerGrid_G2_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// Cells 0, 2 and 4 use bindings 0, 1 and 2. This row is built exactly as in the title image group,
// so a change in the layout of one should be carried over to the others.
static constinit TInObj FormBannerGrid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormBannerGrid_G2_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G2_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G2_Rows_B1[2]},
};
// Each image has its own zoom, found under its own key. The entry has no Default, so the starting
// value is the field's default unless a load routine provides another.
static constinit TCellKeyBinding FormBannerGrid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &GridName::secDEFAULT},
};
// InitSpinZoom is used only for the zoom spins, one for each image. Replacing it with one of the
// general ranges would give the percent value the limits of a margin or a height.
static constinit TInObj FormBannerGrid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &FormBannerGrid_G2_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// Only the Cells pointers differ from the rows of the title image. The counts 1, 5 and 2 have to
// be checked against the arrays with the G2 prefix of this grid.
static constinit TObjsRow FormBannerGrid_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G2_Rows_C2},
};
// The entry names keyImage, the key of the full Source row. With two bindings for one setting, the
// lock GridChangeLock is also the same, as it is for every binding in these tables.
static constinit TCellKeyBinding FormBannerGrid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// The cell points at the Alt binding and not at the one in the full list. Both would lead to the
// same setting, but separate entries keep each list complete in itself.
static constinit TInObj FormBannerGrid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormBannerGrid_G2_Alt_B0[0]},
};
// One row is enough here because the source decides which picture is used; position and zoom only
// adjust it. Those two are left to the full list.
static constinit TObjsRow FormBannerGrid_G2_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G2_Alt_C0},
};
// Rows and AltRows belong together as two views of keyImage. The flag 0x1 and the two Alt fields
// must be added or removed as a set.
static constinit TObjsRowGroup FormBannerGrid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Image"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = FormBannerGrid_G2_Rows, .AltRowCount = 1, .AltRows = FormBannerGrid_G2_Alt};

// BANNER_DEF (sub-grid of Form 0): Text 1
static constinit TCellKeyBinding FormBannerGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SectionRef = &GridName::secDEFAULT},
};
// This text and the one in form 0 are the same setting, keyImgTxt in secDEFAULT. FontSource 0x100
// is the third of the four text values, after 0x40 and 0x80 for the title texts.
static constinit TInObj FormBannerGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x100, .Left = 2, .Top = 1, .Binding = &FormBannerGrid_G3_Rows_B0[0]},
};
// StoreImgTxtFont is made for this text alone; the second banner text has StoreImgTxt2Font. The
// key and the store routine must always name the same text.
static constinit TCellKeyBinding FormBannerGrid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreImgTxtFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SectionRef = &GridName::secDEFAULT},
};
// The control class is the same as for the title fonts, so banner and title texts offer the same
// font choice. Only the binding decides which text receives the result.
static constinit TInObj FormBannerGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &FormBannerGrid_G3_Rows_B1[0]},
};
// The text colour belongs to the text key, not to keyImage. Clearing or changing the panel's
// background through its own row therefore works on another key than this one.
static constinit TCellKeyBinding FormBannerGrid_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// The field is a copy of the title's colour cell with a new binding. Width 90 and Height 17 are
// repeated by hand in each copy.
static constinit TInObj FormBannerGrid_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormBannerGrid_G3_Rows_B2[0]},
};
// The shadow of the banner text uses the same three subkeys as the title texts and the general
// text. The X offset again has the shorter name vskSHDWOFF.
static constinit TCellKeyBinding FormBannerGrid_G3_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The layout matches the other shadow rows: the first control has a gap of 2, the line label a gap
// of 6 and the later cells 4. The offset spins again have no init routine.
static constinit TInObj FormBannerGrid_G3_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormBannerGrid_G3_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G3_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G3_Rows_B3[2]},
};
// Banner texts have a rotation in addition to the alignment. It is stored under vskTXTDIR and has
// its own converters, TextRotationFromText and TextRotationToText. Title texts have no such entry,
// which is why their alignment row has one cell and this one three.
static constinit TCellKeyBinding FormBannerGrid_G3_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextRotationFromText, .ValueToText = &TextRotationToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskTXTDIR, .SectionRef = &GridName::secDEFAULT},
};
// The alignment list is the Reduced variant, though the converters are those of the full one. The
// row holds two combos, 100 and 80 wide, with the label Rotation: between them.
static constinit TInObj FormBannerGrid_G3_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust_Reduced, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormBannerGrid_G3_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Rotation:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_TextRotation, .Width = 80, .Height = 18, .Left = 4, .Binding = &FormBannerGrid_G3_Rows_B4[1]},
};
// Here vskPOS goes with the TextPos converters, while images use PicturePos and the button area
// ButtonsPos. The subkey name is shared but the stored values are not interchangeable, so the
// converters must be chosen by what the key describes.
static constinit TCellKeyBinding FormBannerGrid_G3_Rows_B5[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextPosFromText, .ValueToText = &TextPosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The control is the Full form of the text position list. The offsets next to it are separate
// subkeys, so choosing another position in the list does not by itself name a new offset.
static constinit TInObj FormBannerGrid_G3_Rows_C5[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextPos_Full, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormBannerGrid_G3_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G3_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G3_Rows_B5[2]},
};
// CellCount is 1, 1, 1, 5, 3 and 5, making 16 cells. Banner texts have a position row where the
// title texts have a top margin and a minimum height, so the two groups cannot simply be copied
// from each other.
static constinit TObjsRow FormBannerGrid_G3_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G3_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G3_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G3_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G3_Rows_C5},
};
// The one setting offered in the alternative list is again the text itself. The same key appears
// in the first row of the full list and in form 0, so three bindings need the same change if the
// key ever moves.
static constinit TCellKeyBinding FormBannerGrid_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SectionRef = &GridName::secDEFAULT},
};
// This memo has the same FontSource as the other two editors of the first banner text. The value
// goes with the text, not with the grid in which the memo stands.
static constinit TInObj FormBannerGrid_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x100, .Left = 2, .Top = 1, .Binding = &FormBannerGrid_G3_Alt_B0[0]},
};
// No Caption is set here, unlike the alternative rows of the title texts, which read Text. The
// group caption, Text 1, is then the only label the user has for this memo.
static constinit TObjsRow FormBannerGrid_G3_Alt[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G3_Alt_C0},
};
// Six full rows and one alternative row. The group caption is the same as the row caption used for
// this text in form 0, so the two places can be matched by name.
static constinit TObjsRowGroup FormBannerGrid_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Text 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = FormBannerGrid_G3_Rows, .AltRowCount = 1, .AltRows = FormBannerGrid_G3_Alt};

// BANNER_DEF (sub-grid of Form 0): Text 2
static constinit TCellKeyBinding FormBannerGrid_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SectionRef = &GridName::secDEFAULT},
};
// From here the second banner text repeats the first with keyImgTxt2. The two groups have the same
// rows in the same order, so they can be compared line by line after a change.
static constinit TInObj FormBannerGrid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x200, .Left = 2, .Top = 1, .Binding = &FormBannerGrid_G4_Rows_B0[0]},
};
// The store routine ends in 2Font and the key in Txt2. Both have to carry the 2; a copy that
// misses one would store the font of one text while reading that of the other.
static constinit TCellKeyBinding FormBannerGrid_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreImgTxt2Font, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SectionRef = &GridName::secDEFAULT},
};
// The cell itself has nothing that marks it as the second text. The G4 in the binding's name is
// what ties it to this group.
static constinit TInObj FormBannerGrid_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &FormBannerGrid_G4_Rows_B1[0]},
};
// The colour of the second text is independent of the first, because it is looked up under a
// different key. The Default is equal, so both begin with the same value.
static constinit TCellKeyBinding FormBannerGrid_G4_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// With one control in the row, CellCount stays at 1. The array still needs its own name, since
// each row of the group points to a separate cell array.
static constinit TInObj FormBannerGrid_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormBannerGrid_G4_Rows_B2[0]},
};
// The three entries are ordered colour, X, Y, like every shadow array. This fixed order allows the
// cell arrays to be copied with only the array name changed.
static constinit TCellKeyBinding FormBannerGrid_G4_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The labels X: and Y: are cells in their own right and count towards the five. They carry no
// Width, so only the colour field and the two spins have a set size.
static constinit TInObj FormBannerGrid_G4_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &FormBannerGrid_G4_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G4_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G4_Rows_B3[2]},
};
// Two entries, alignment first and rotation second, match the order of the combos. Both use the
// SubKeyCombo routines, so if the converters were swapped the code would still compile and the
// values would be translated by the wrong pair.
static constinit TCellKeyBinding FormBannerGrid_G4_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextRotationFromText, .ValueToText = &TextRotationToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskTXTDIR, .SectionRef = &GridName::secDEFAULT},
};
// Cell 0 takes binding 0 and cell 2 takes binding 1; the label in between takes none. The widths
// 100 and 80 are the same as for the first text, which keeps the two groups aligned.
static constinit TInObj FormBannerGrid_G4_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust_Reduced, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormBannerGrid_G4_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Rotation:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_TextRotation, .Width = 80, .Height = 18, .Left = 4, .Binding = &FormBannerGrid_G4_Rows_B4[1]},
};
// Position and offsets of the second text are its own subkeys under keyImgTxt2. Moving one banner
// text therefore leaves the stored position of the other alone.
static constinit TCellKeyBinding FormBannerGrid_G4_Rows_B5[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextPosFromText, .ValueToText = &TextPosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The two offset spins are 50 wide, as is every spin in these tables. They come after the position
// list because they adjust the place chosen there.
static constinit TInObj FormBannerGrid_G4_Rows_C5[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextPos_Full, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormBannerGrid_G4_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G4_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBannerGrid_G4_Rows_B5[2]},
};
// The row list equals that of Text 1, with the counts 1, 1, 1, 5, 3 and 5. If a row is added to
// one text, the RowCount of both groups should end up the same again.
static constinit TObjsRow FormBannerGrid_G4_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G4_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G4_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G4_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G4_Rows_C5},
};
// The alternative binding has the load and store routines of a caption, not those of a font. The
// short list of the second text thus edits only its wording.
static constinit TCellKeyBinding FormBannerGrid_G4_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SectionRef = &GridName::secDEFAULT},
};
// FontSource 0x200 is the highest of the four text values. It appears in three cells, one in form
// 0 and two in this grid, and all three edit keyImgTxt2.
static constinit TInObj FormBannerGrid_G4_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x200, .Left = 2, .Top = 1, .Binding = &FormBannerGrid_G4_Alt_B0[0]},
};
// As with the first banner text, the row has no caption of its own. Its size is that of a memo
// row, Height 36 with MinHeight 30, and it needs Flags 2 like the full version.
static constinit TObjsRow FormBannerGrid_G4_Alt[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormBannerGrid_G4_Alt_C0},
};
// This is the fifth and last group of the banner grid. Both lists refer to G4 arrays, and the
// caption Text 2 is what tells the user which of the two texts is meant.
static constinit TObjsRowGroup FormBannerGrid_G4 = {.Flags = 0x1, .Caption = GRID_TEXT("Text 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = FormBannerGrid_G4_Rows, .AltRowCount = 1, .AltRows = FormBannerGrid_G4_Alt};

// FORMBACKGROUND_DEF (sub-grid of Form 0): header FORMBACKGROUND_DEF
static constinit TInObj FormFormBackgroundGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("FORMBACKGROUND_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The topic of this help row is FORMBACKGROUND_DEF. The page background grid has BACKGROUND_DEF,
// so the two topic names differ only in their prefix and are easy to exchange by mistake.
static constinit TObjsRow FormFormBackgroundGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = FormFormBackgroundGrid_G0_Rows_C0},
};
// The name prefix has Form twice: the first is common to all grids here, the second belongs to the
// form background. The same doubled prefix marks all objects that work on keyMainBK and
// keyMainBK2.
static constinit TObjsRowGroup FormFormBackgroundGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = FormFormBackgroundGrid_G0_Rows};

// FORMBACKGROUND_DEF (sub-grid of Form 0): Form background
static constinit TCellKeyBinding FormFormBackgroundGrid_G1_Rows_B0[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
};
// The controls edit the background of keyMainBK. It is the same set of preview, choose button and
// clear button as for the title, banner, page and button areas, so all five areas behave alike.
static constinit TInObj FormFormBackgroundGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &FormFormBackgroundGrid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &FormFormBackgroundGrid_G1_Rows_B0[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &FormFormBackgroundGrid_G1_Rows_B0[2]},
};
// The border settings sit under keyMainBK together with the background and the first form image.
// The second form image has its own key, but no background or border entries go with it.
static constinit TCellKeyBinding FormFormBackgroundGrid_G1_Rows_B1[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// The border width has the 0 to 300 routine, as in every border row. The line and the labels are
// not bound, so the three bindings belong to cells 1, 3 and 5.
static constinit TInObj FormFormBackgroundGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &FormFormBackgroundGrid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormFormBackgroundGrid_G1_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &FormFormBackgroundGrid_G1_Rows_B1[2]},
};
// Edge style and edge mode are separate subkeys, vskEDGES and vskEDGESM, which differ by one
// letter. The first goes with the Edges converters, the second with the EdgesMode ones.
static constinit TCellKeyBinding FormFormBackgroundGrid_G1_Rows_B2[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &GridName::secDEFAULT},
};
// The two combos have different classes, Edges and EdgesMode, and each must be bound to the entry
// with the converters of the same name. Here that is entry 0 for the style and entry 1 for the
// mode.
static constinit TInObj FormFormBackgroundGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &FormFormBackgroundGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &FormFormBackgroundGrid_G1_Rows_B2[1]},
};
// Background, Borders and 3D Edges come in the same order with the counts 3, 6 and 3 for each area
// that has them. The page area below uses these three rows and no others.
static constinit TObjsRow FormFormBackgroundGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G1_Rows_C2},
};
// The caption holds the characters |n between its two words. It is the only caption in these
// tables that does, so keep them when editing the text. The group has no alternative list, in
// contrast to the two image groups after it.
static constinit TObjsRowGroup FormFormBackgroundGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Form|nbackground"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = FormFormBackgroundGrid_G1_Rows};

// FORMBACKGROUND_DEF (sub-grid of Form 0): Form image 1
static constinit TCellKeyBinding FormFormBackgroundGrid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// The first form image is stored under keyMainBK, the key of the form background itself. The
// second one has keyMainBK2. The numbering of the captions starts at 1, but the key of the first
// image has no number.
static constinit TInObj FormFormBackgroundGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormFormBackgroundGrid_G2_Rows_B0[0]},
};
// The offsets share the names vskOFFX and vskOFFY with the window position, which is under keyForm
// in secGLOBAL. Key and section together keep them apart, so both have to be right in a copied
// entry.
static constinit TCellKeyBinding FormFormBackgroundGrid_G2_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The order of controls is list, X, Y. For the form images no alignment area can be chosen,
// whereas the page images have an extra row for that, so the arrays of the two grids are numbered
// differently from here on.
static constinit TInObj FormFormBackgroundGrid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormFormBackgroundGrid_G2_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormFormBackgroundGrid_G2_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormFormBackgroundGrid_G2_Rows_B1[2]},
};
// Zoom is entry B2 for form images but B3 for page images, because of the additional row there.
// The arrays should be matched by their subkey and not by their number.
static constinit TCellKeyBinding FormFormBackgroundGrid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &GridName::secDEFAULT},
};
// The row caption already says Zoom %, and the label after the spin repeats the sign. The label is
// a cell, so CellCount has to be 2 even though there is one input.
static constinit TInObj FormFormBackgroundGrid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &FormFormBackgroundGrid_G2_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// Three rows with 1, 5 and 2 cells. The same table is repeated for the second image below, with
// all Cells pointers changed from G2 to G3.
static constinit TObjsRow FormFormBackgroundGrid_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G2_Rows_C2},
};
// The short list again offers only the image source. Its binding has the subkey vskIMGNAME,
// without which it would name the whole keyMainBK key that the background settings also use.
static constinit TCellKeyBinding FormFormBackgroundGrid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// LinkBits, Layout and init routine are the same as in the full list. Only the address of the
// binding differs between the two cells.
static constinit TInObj FormFormBackgroundGrid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormFormBackgroundGrid_G2_Alt_B0[0]},
};
// The single alternative row shows the source under its usual caption. A user of the short list
// can thus choose the picture but finds no placement controls.
static constinit TObjsRow FormFormBackgroundGrid_G2_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G2_Alt_C0},
};
// Rows and AltRows give the first form image its full and short lists. Both use keyMainBK, so they
// always describe the same picture.
static constinit TObjsRowGroup FormFormBackgroundGrid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Form image 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = FormFormBackgroundGrid_G2_Rows, .AltRowCount = 1, .AltRows = FormFormBackgroundGrid_G2_Alt};

// FORMBACKGROUND_DEF (sub-grid of Form 0): Form image 2
static constinit TCellKeyBinding FormFormBackgroundGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// The second image is independent of the first: source, position, offsets and zoom are all read
// from keyMainBK2. Nothing in this group refers to keyMainBK.
static constinit TInObj FormFormBackgroundGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormFormBackgroundGrid_G3_Rows_B0[0]},
};
// The converters and routines are those of the first image. A difference between the two images
// can only come from the stored values, not from the way they are translated.
static constinit TCellKeyBinding FormFormBackgroundGrid_G3_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The bindings are again taken by cells 0, 2 and 4. Both images offer the same position list,
// since the control class is the same in both groups.
static constinit TInObj FormFormBackgroundGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormFormBackgroundGrid_G3_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormFormBackgroundGrid_G3_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormFormBackgroundGrid_G3_Rows_B1[2]},
};
// This zoom is separate from that of the first image, so the two pictures can be scaled
// differently. The key is the only field that changes.
static constinit TCellKeyBinding FormFormBackgroundGrid_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &GridName::secDEFAULT},
};
// The spin uses InitSpinZoom like the other image groups. The label takes no part in loading or
// storing because it has no binding.
static constinit TInObj FormFormBackgroundGrid_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &FormFormBackgroundGrid_G3_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// The rows must point at G3 arrays throughout. A leftover G2 pointer would put the first image's
// control, and with it the first image's setting, into the group of the second.
static constinit TObjsRow FormFormBackgroundGrid_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G3_Rows_C2},
};
// The entry is needed although it equals the full list's source binding, because the alternative
// cell points to its own. Change the two together.
static constinit TCellKeyBinding FormFormBackgroundGrid_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// As in every image source cell, Height is left unset while Layout is 0x100. The cell is therefore
// described by its layout and not by fixed measures.
static constinit TInObj FormFormBackgroundGrid_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormFormBackgroundGrid_G3_Alt_B0[0]},
};
// One row, one cell: the smallest complete list a group can have here. Its CellCount and the
// group's AltRowCount are both 1 but count different things, cells in the row and rows in the
// list.
static constinit TObjsRow FormFormBackgroundGrid_G3_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormFormBackgroundGrid_G3_Alt_C0},
};
// This closes the form background grid with its fourth group. Apart from the caption and the G3
// arrays it matches the group of the first image.
static constinit TObjsRowGroup FormFormBackgroundGrid_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Form image 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = FormFormBackgroundGrid_G3_Rows, .AltRowCount = 1, .AltRows = FormFormBackgroundGrid_G3_Alt};

// BACKGROUND_DEF (sub-grid of Form 0): header BACKGROUND_DEF
static constinit TInObj FormBackgroundGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BACKGROUND_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// This help row opens the page background grid. The grid's keys are keyFormBK, keyFormBK2 and
// keyPageBK, so the word Form in a key name here refers to the page area and not to the outer
// form.
static constinit TObjsRow FormBackgroundGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = FormBackgroundGrid_G0_Rows_C0},
};
// The group has the same flags and colours as the other seven help headers. A new sub-grid would
// start with such a group and list it first in its Groups array.
static constinit TObjsRowGroup FormBackgroundGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = FormBackgroundGrid_G0_Rows};

// BACKGROUND_DEF (sub-grid of Form 0): Page area
static constinit TCellKeyBinding FormBackgroundGrid_G1_Rows_B0[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
};
// These controls edit the background of keyFormBK, which the group caption calls Page area. The
// form's own background has the same controls on keyMainBK in the grid before this one.
static constinit TInObj FormBackgroundGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &FormBackgroundGrid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &FormBackgroundGrid_G1_Rows_B0[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &FormBackgroundGrid_G1_Rows_B0[2]},
};
// The entries are those of the form background with keyFormBK as key. The border colour again has
// the default 0x1FFFFFFF, while sides and width leave theirs unset.
static constinit TCellKeyBinding FormBackgroundGrid_G1_Rows_B1[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// The row has six cells, of which cells 1, 3 and 5 are bound. The colour field uses a gap of 4
// here because a label stands before it; in rows of its own it uses 2.
static constinit TInObj FormBackgroundGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &FormBackgroundGrid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBackgroundGrid_G1_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &FormBackgroundGrid_G1_Rows_B1[2]},
};
// The edges belong to the page area, because the key is keyFormBK. No area shares its edges with
// another: title, banner, form, page and buttons each have their own pair of entries.
static constinit TCellKeyBinding FormBackgroundGrid_G1_Rows_B2[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &GridName::secDEFAULT},
};
// Style and mode stand in the same row, since they are two parts of one look. They are
// nevertheless stored separately, each with its own converters.
static constinit TInObj FormBackgroundGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &FormBackgroundGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &FormBackgroundGrid_G1_Rows_B2[1]},
};
// Three rows with 3, 6 and 3 cells, the same table as for the form background. The margins are not
// here but in a group of their own, because they are stored under another key.
static constinit TObjsRow FormBackgroundGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G1_Rows_C2},
};
// Flags is 0 and no alternative list is given, so these rows have one form only. The images of the
// page area follow later in the grid, after the text area.
static constinit TObjsRowGroup FormBackgroundGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Page area"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = FormBackgroundGrid_G1_Rows};

// BACKGROUND_DEF (sub-grid of Form 0): Text area
static constinit TCellKeyBinding FormBackgroundGrid_G2_Rows_B0[4] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPageBK, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPageBK, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPageBK, .SubKeyRef = &GridName::vskOFFXR, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPageBK, .SubKeyRef = &GridName::vskOFFYB, .SectionRef = &GridName::secDEFAULT},
};
// The cells show left, top, right and bottom, bound to vskOFFX, vskOFFY, vskOFFXR and vskOFFYB of
// keyPageBK. The first two have no letter for the side, so X alone means left and Y alone means
// top. Spin cells 1, 3, 5 and 7 take bindings 0 to 3.
static constinit TInObj FormBackgroundGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBackgroundGrid_G2_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBackgroundGrid_G2_Rows_B0[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Right:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBackgroundGrid_G2_Rows_B0[2]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Bottom:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormBackgroundGrid_G2_Rows_B0[3]},
};
// One row with eight cells. It is the only row that uses keyPageBK, so the text area has margins
// but no background, border or image of its own in these tables.
static constinit TObjsRow FormBackgroundGrid_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Margins"), .CaptionFormat = 0x100, .CellCount = 8, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G2_Rows_C0},
};
// This group sits between the page area and its images, and the grid's Groups array keeps that
// order. RowCount is 1 although the row holds four settings, since it counts rows and not inputs.
static constinit TObjsRowGroup FormBackgroundGrid_G2 = {.Flags = 0x0, .Caption = GRID_TEXT("Text area"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = FormBackgroundGrid_G2_Rows};

// BACKGROUND_DEF (sub-grid of Form 0): Page image 1
static constinit TCellKeyBinding FormBackgroundGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// The first page image is stored under keyFormBK beside the page background. This is the same
// arrangement as for the form, where keyMainBK holds both the background and the first image.
static constinit TInObj FormBackgroundGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormBackgroundGrid_G3_Rows_B0[0]},
};
// The alignment area is stored in secGLOBAL under keyFormBK, while the image itself is under the
// same key name in secDEFAULT. Here the key is used without a subkey, so the area is its whole
// value there. Section and routine type must be changed together if this entry is moved.
static constinit TCellKeyBinding FormBackgroundGrid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadSettingCombo, .OnStore = S::StoreSettingCombo, .TextToValue = &BackgroundAreaFromText, .ValueToText = &BackgroundAreaToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SectionRef = &GridName::secGLOBAL},
};
// The combo fills its row through Layout 0x100 and has no Width, as does the title mode combo.
// Both are alone in their rows and both edit a whole key, not a subkey.
static constinit TInObj FormBackgroundGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_BackImageMode, .Height = 18, .Layout = 0x100, .Left = 2, .Binding = &FormBackgroundGrid_G3_Rows_B1[0]},
};
// Position and offsets return to secDEFAULT and to subkeys, after the alignment area used
// secGLOBAL. The rows of one image are thus spread over two sections, which matters if settings
// are copied or removed by section.
static constinit TCellKeyBinding FormBackgroundGrid_G3_Rows_B2[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// The list and the two spins are the same as for the other images. Only page images have a
// separate choice of the area that goes with the position, in the row above.
static constinit TInObj FormBackgroundGrid_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormBackgroundGrid_G3_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBackgroundGrid_G3_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBackgroundGrid_G3_Rows_B2[2]},
};
// Zoom is the fourth binding array here, since the alignment area took the place of B1. The entry
// is otherwise equal to the zoom entries of the other images.
static constinit TCellKeyBinding FormBackgroundGrid_G3_Rows_B3[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &GridName::secDEFAULT},
};
// The number and its percent sign are two cells. The spin has a gap of 4 at the start of the row,
// as other spins that begin a row do.
static constinit TInObj FormBackgroundGrid_G3_Rows_C3[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &FormBackgroundGrid_G3_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// CellCount is 1, 1, 5 and 2, nine cells in four rows. The additional row, Alignment area, is the
// reason why RowCount is 4 here and 3 for the title, banner and form images.
static constinit TObjsRow FormBackgroundGrid_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Alignment area"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G3_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G3_Rows_C3},
};
// The short list names the source in secDEFAULT. It must not take secGLOBAL from the alignment
// area's entry, where the same key has another meaning.
static constinit TCellKeyBinding FormBackgroundGrid_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// The control is set up with InitImageSourceItems just as in the full list. An image source cell
// appears twice for each of the six images, once in either list.
static constinit TInObj FormBackgroundGrid_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormBackgroundGrid_G3_Alt_B0[0]},
};
// The alternative row leaves out the alignment area together with position and zoom. Whatever is
// stored for them belongs to the key and does not depend on this row.
static constinit TObjsRow FormBackgroundGrid_G3_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G3_Alt_C0},
};
// Four full rows stand against one alternative. The count 4 is easy to get wrong when copying from
// a form image group, where it is 3 and the last row would be left out.
static constinit TObjsRowGroup FormBackgroundGrid_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Page image 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = FormBackgroundGrid_G3_Rows, .AltRowCount = 1, .AltRows = FormBackgroundGrid_G3_Alt};

// BACKGROUND_DEF (sub-grid of Form 0): Page image 2
static constinit TCellKeyBinding FormBackgroundGrid_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// The second page image uses keyFormBK2 for all its settings. The first one shares its key with
// the page background, but this one has a key to itself.
static constinit TInObj FormBackgroundGrid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormBackgroundGrid_G4_Rows_B0[0]},
};
// The same split between sections is kept for the second image: area in secGLOBAL, everything else
// in secDEFAULT. The converters BackgroundAreaFromText and BackgroundAreaToText are shared by both
// page images.
static constinit TCellKeyBinding FormBackgroundGrid_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadSettingCombo, .OnStore = S::StoreSettingCombo, .TextToValue = &BackgroundAreaFromText, .ValueToText = &BackgroundAreaToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SectionRef = &GridName::secGLOBAL},
};
// Each page image can have a different alignment area, because the two combos are bound to
// keyFormBK and keyFormBK2. The list offered is the same, as the control class is.
static constinit TInObj FormBackgroundGrid_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_BackImageMode, .Height = 18, .Layout = 0x100, .Left = 2, .Binding = &FormBackgroundGrid_G4_Rows_B1[0]},
};
// With these entries the second image has its own position and offsets. Only the key separates
// them from the first image's entries.
static constinit TCellKeyBinding FormBackgroundGrid_G4_Rows_B2[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// Cell order and binding order agree, list first, then X, then Y. The label in front of X is the
// line variant that also separates the list from the offsets.
static constinit TInObj FormBackgroundGrid_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &FormBackgroundGrid_G4_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBackgroundGrid_G4_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &FormBackgroundGrid_G4_Rows_B2[2]},
};
// The zoom of the second page image has no Default in its entry, the same as every other zoom
// entry here. A common starting value would have to be set in each of them.
static constinit TCellKeyBinding FormBackgroundGrid_G4_Rows_B3[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &GridName::secDEFAULT},
};
// This is the last of the six zoom rows, and all use the same init routine. A new limit for the
// zoom therefore needs a change in that one routine, not in the cells.
static constinit TInObj FormBackgroundGrid_G4_Rows_C3[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &FormBackgroundGrid_G4_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// The rows are in the order source, area, position and zoom, as for the first page image. The
// Cells pointers run from C0 to C3 in step with the rows.
static constinit TObjsRow FormBackgroundGrid_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Alignment area"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G4_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G4_Rows_C3},
};
// The binding differs from the full Source binding only in its name. It keeps the subkey and the
// section, which are both needed to find the image name.
static constinit TCellKeyBinding FormBackgroundGrid_G4_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secDEFAULT},
};
// This cell completes the two-list pattern for the last image. The binding address is the only
// field that separates it from the other image source cells.
static constinit TInObj FormBackgroundGrid_G4_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &FormBackgroundGrid_G4_Alt_B0[0]},
};
// The same row is used as the short list of every image group: Source, one cell, Height 16, colour
// 0xF5F0FF. They are separate objects, so a change of style has to be repeated.
static constinit TObjsRow FormBackgroundGrid_G4_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = FormBackgroundGrid_G4_Alt_C0},
};
// The last image group uses Flags 0x1 with RowCount 4 and AltRowCount 1, like that of the first
// page image. It is also the final entry in the Groups array of its grid.
static constinit TObjsRowGroup FormBackgroundGrid_G4 = {.Flags = 0x1, .Caption = GRID_TEXT("Page image 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = FormBackgroundGrid_G4_Rows, .AltRowCount = 1, .AltRows = FormBackgroundGrid_G4_Alt};

// BUTTONS_DEF (sub-grid of Form 0): header BUTTONS_DEF
static constinit TInObj FormButtonsGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BUTTONS_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The buttons grid opens with the same kind of help row. After it comes a single group, so all
// button settings are found in one list without alternatives.
static constinit TObjsRow FormButtonsGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = FormButtonsGrid_G0_Rows_C0},
};
// The header's single row has no bound cell. Of the two groups in this grid, only the following
// one can change a setting.
static constinit TObjsRowGroup FormButtonsGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = FormButtonsGrid_G0_Rows};

// BUTTONS_DEF (sub-grid of Form 0): BUTTONS
static constinit TCellKeyBinding FormButtonsGrid_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnPrev, .SectionRef = &GridName::secDEFAULT},
};
// The first three cells repeat the captions of form 0 and bind to the same keys. They come first
// here as well, so the user meets the familiar rows before the layout settings.
static constinit TInObj FormButtonsGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &FormButtonsGrid_G1_Rows_B0[0]},
};
// The captions use LoadLanguageCaption and StoreLanguageCaption, the same pair as the titles and
// banner texts. The short and the long texts differ only in the control that shows them, an edit
// or a memo.
static constinit TCellKeyBinding FormButtonsGrid_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnNext, .SectionRef = &GridName::secDEFAULT},
};
// The edit has FontSource 0x1, not one of the four values used for the memos. Button captions have
// no font rows in this group, in contrast to those texts.
static constinit TInObj FormButtonsGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &FormButtonsGrid_G1_Rows_B1[0]},
};
// As in form 0, the caption Exit stands for the key keyBtnCanc. The two bindings must keep naming
// the same key, or the two grids would show different texts for one button.
static constinit TCellKeyBinding FormButtonsGrid_G1_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnCanc, .SectionRef = &GridName::secDEFAULT},
};
// This is the last of the caption edits; the following controls belong to keyButtons, the button
// area as a whole. The single captions have no size or position of their own here.
static constinit TInObj FormButtonsGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &FormButtonsGrid_G1_Rows_B2[0]},
};
// The row caption says Additional height, so the number is an extra amount, not the full height of
// the area, although the subkey is the plain vskHEIGHT. The same subkey on keyForm is the window
// height.
static constinit TCellKeyBinding FormButtonsGrid_G1_Rows_B3[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskHEIGHT, .SectionRef = &GridName::secDEFAULT},
};
// The 0 to 300 routine fits an extra height rather than a total one. The window height uses a
// routine of its own, even though the subkey has the same name.
static constinit TInObj FormButtonsGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B3[0]},
};
// Four entries are used by a row of six cells. The right offset, entry 2, comes before the top
// offset, entry 3, so the order is left, right, top, and not the left, top, right, bottom order of
// the margin rows. The position has its own ButtonsPos converters.
static constinit TCellKeyBinding FormButtonsGrid_G1_Rows_B4[4] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &ButtonsPosFromText, .ValueToText = &ButtonsPosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskOFFXR, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secDEFAULT},
};
// One label, Left, right:, serves the two spins that follow it, which are bound to entries 1 and
// 2. The spin after Top: uses entry 3. So cells 0, 2, 3 and 5 are bound, and the usual change
// between label and spin does not hold in this row.
static constinit TInObj FormButtonsGrid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_VertAlign_Btns, .Width = 80, .Height = 18, .Left = 2, .Binding = &FormButtonsGrid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Left, right:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B4[1]},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B4[2]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B4[3]},
};
// The background trio is bound to keyButtons here. As in the other areas, the preview has no store
// routine and the choose button no load routine, so the entries cannot be exchanged.
static constinit TCellKeyBinding FormButtonsGrid_G1_Rows_B5[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secDEFAULT},
};
// The order of the cells is preview, choose, clear, matching entries 0 to 2. The clear button has
// both routines in its binding, so it takes part in loading as well as storing.
static constinit TInObj FormButtonsGrid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &FormButtonsGrid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B5[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B5[2]},
};
// The border of the button area has its own sides, width and colour. With this array every area
// that has a background also has a border, each under its own key.
static constinit TCellKeyBinding FormButtonsGrid_G1_Rows_B6[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secDEFAULT, .Default = 0x1FFFFFFF},
};
// This is the fifth copy of the border row, after title, banner, form and page. All of them have
// the same six cells, so a new border control has to be added to each, with CellCount raised to 7.
static constinit TInObj FormButtonsGrid_G1_Rows_C6[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &FormButtonsGrid_G1_Rows_B6[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B6[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B6[2]},
};
// Both entries take their converters from the shared Edges functions. The FromText and ToText
// functions of an entry must come from the same conversion, because one undoes what the other
// does.
static constinit TCellKeyBinding FormButtonsGrid_G1_Rows_B7[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &GridName::secDEFAULT},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyButtons, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &GridName::secDEFAULT},
};
// The edge row ends the button group, as it does for the title, form and page areas. Only in the
// banner group do margins follow it.
static constinit TInObj FormButtonsGrid_G1_Rows_C7[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &FormButtonsGrid_G1_Rows_B7[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &FormButtonsGrid_G1_Rows_B7[1]},
};
// CellCount is 1, 1, 1, 1, 6, 3, 6 and 3, which makes 22 cells. The first three rows are 0xD0FFD0
// because they hold texts; from Additional height on the colour is 0xFFF8F0 for layout. Both
// colours occur in one group here, as in the title and banner text groups.
static constinit TObjsRow FormButtonsGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Previous"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormButtonsGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Next"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormButtonsGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = FormButtonsGrid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Additional height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormButtonsGrid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Alignment"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormButtonsGrid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormButtonsGrid_G1_Rows_C5},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormButtonsGrid_G1_Rows_C6},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = FormButtonsGrid_G1_Rows_C7},
};
// Eight rows, of which the first three are also in the linked group of form 0. The caption BUTTONS
// is the same in both places, which lets a user recognise where the sub-grid belongs.
static constinit TObjsRowGroup FormButtonsGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("BUTTONS"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 8, .Color = 0xDEFFFF, .Rows = FormButtonsGrid_G1_Rows};

// The grid objects come last because they take the addresses of the groups. GroupCount must match
// the number of pointers, here 7, and the order of the pointers is the order of the groups. Unlike
// the static tables above, the grids have external linkage. The constinit keyword guarantees that
// they are ready before any dynamic initialisation, but it does not make them constant.
constinit TObjsRows FormGrid0 = {.GroupCount = 7, .ColWidths = {90, 90, -1}, .Groups = {&FormGrid0_G0, &FormGrid0_G1, &FormGrid0_G2, &FormGrid0_G3, &FormGrid0_G4, &FormGrid0_G5, &FormGrid0_G6}};
// The first column is wider here, 104 instead of 90, and the second narrower, 76. Both pairs add
// up to 180, so the two forms keep the same total for the first two columns. Keep that sum if one
// of the widths is changed.
constinit TObjsRows FormGrid1 = {.GroupCount = 4, .ColWidths = {104, 76, -1}, .Groups = {&FormGrid1_G0, &FormGrid1_G1, &FormGrid1_G2, &FormGrid1_G3}};
// FormGridLinks makes this grid the target of the Form group in form 0. It has only the help
// header and one long group, and it keeps the widths 90 and 90 of the grid it is reached from.
constinit TObjsRows FormGeneralGrid = {.GroupCount = 2, .ColWidths = {90, 90, -1}, .Groups = {&FormGeneralGrid_G0, &FormGeneralGrid_G1}};
// The groups run from the title area as a whole to header, footer and image. Three of the five
// have alternative rows; the help header and the Page title group do not.
constinit TObjsRows FormTitleGrid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&FormTitleGrid_G0, &FormTitleGrid_G1, &FormTitleGrid_G2, &FormTitleGrid_G3, &FormTitleGrid_G4}};
// The panel settings come first, then the image and the two texts. The panel and the image share
// keyImage, while the texts have keyImgTxt and keyImgTxt2, so the five groups cover three keys.
constinit TObjsRows FormBannerGrid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&FormBannerGrid_G0, &FormBannerGrid_G1, &FormBannerGrid_G2, &FormBannerGrid_G3, &FormBannerGrid_G4}};
// This grid is reached from the FORM BKG group. Its groups are the help header, the background and
// two images, and it edits keyMainBK and keyMainBK2 only.
constinit TObjsRows FormFormBackgroundGrid = {.GroupCount = 4, .ColWidths = {90, 90, -1}, .Groups = {&FormFormBackgroundGrid_G0, &FormFormBackgroundGrid_G1, &FormFormBackgroundGrid_G2, &FormFormBackgroundGrid_G3}};
// This grid is reached from the PAGE BKG group. It has one group more than the form background
// grid, the text area, which stands between the page area and the images.
constinit TObjsRows FormBackgroundGrid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&FormBackgroundGrid_G0, &FormBackgroundGrid_G1, &FormBackgroundGrid_G2, &FormBackgroundGrid_G3, &FormBackgroundGrid_G4}};
// Two groups are enough, since all button settings share one list. Apart from the three captions,
// every row of that list works on keyButtons.
constinit TObjsRows FormButtonsGrid = {.GroupCount = 2, .ColWidths = {90, 90, -1}, .Groups = {&FormButtonsGrid_G0, &FormButtonsGrid_G1}};
// The grid has no help header and no group of its own: its only entry is the Embedded fonts group
// of form 1. All three widths are -1, whereas the other grids fix the first two columns.
constinit TObjsRows EmbeddedFontsGrid = {.GroupCount = 1, .ColWidths = {-1, -1, -1}, .Groups = {&FormGrid1_G3}};

// The position in this array is the form number used in the section headings: entry 0 is FormGrid0
// and entry 1 is FormGrid1. Sub-grids are not listed, as they are reached through FormGridLinks.
// More initialisers than FormGridCount would not compile, but with too few the remaining pointers
// would be null, so the count and the list must grow together.
TObjsRows* const FormGridRows[FormGridCount] = {
    &FormGrid0, &FormGrid1,
};

// Each entry pairs a group of a main grid with the grid that holds its details. The groups listed
// are exactly those with Flags 0x10: six from form 0 and one from form 1. They are matched by
// address, so the group object itself must be named and not a copy. A new linked group needs the
// flag, an entry here and a higher count below.
const TGridLink FormGridLinks[] = {
    {&FormGrid0_G1, &FormGeneralGrid},
    {&FormGrid0_G2, &FormTitleGrid},
    {&FormGrid0_G3, &FormButtonsGrid},
    {&FormGrid0_G4, &FormFormBackgroundGrid},
    {&FormGrid0_G5, &FormBackgroundGrid},
    {&FormGrid0_G6, &FormBannerGrid},
    {&FormGrid1_G3, &EmbeddedFontsGrid},
};
// The number is written out and not derived from the array, so it has to be kept at the seven
// entries above. Too small a count would leave the last links out of reach, starting with the one
// for embedded fonts; too large a count would run past the end of the array.
const int32_t FormGridLinkCount = 7;
