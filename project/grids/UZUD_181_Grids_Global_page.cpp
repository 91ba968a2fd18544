// Settings grid definitions: the installer pages.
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


// Page 0: On - off
static constinit TCellKeyBinding PageGrid0_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyCondition, .SectionRef = &SelectedPageSection},
};
// A read-only cell: its binding names an OnLoad routine and no OnStore, so it can show the page's
// condition but not write it back. The editing control for the same GridName::keyCondition entry
// sits in PageOnConditionGrid. SectionRef holds the address of SelectedPageSection rather than its
// value, which is what lets one record serve each page grid that lists this group: the section is
// whatever that variable holds when the binding is used.
static constinit TInObj PageGrid0_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_Label, .Layout = 0x100, .Left = 4, .Binding = &PageGrid0_G1_Rows_B0[0]},
};
// CellCount is written by hand and has to equal the length of the array behind Cells. Cells is a
// plain pointer and carries no length, so a second cell added to PageGrid0_G1_Rows_C0 would stay
// outside the row until the 1 here became a 2, and a count larger than the array would describe
// records that do not exist.
static constinit TObjsRow PageGrid0_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid0_G1_Rows_C0},
};
// Despite its name, this group is not private to page 0: the grids of pages 1 to 4, 6 to 9, 11 to
// 14 and 17 list the same object, so an edit here changes them all. Flags 0x10 together with
// LinkIndex 1 is how the groups with an entry in PageGridLinks are written; the entry for this one
// leads to PageOnConditionGrid, where the condition is edited.
static constinit TObjsRowGroup PageGrid0_G1 = {.Flags = 0x10, .Caption = GRID_TEXT("On - off"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid0_G1_Rows};

// Page 0: TITLE
static constinit TCellKeyBinding PageGrid0_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &SelectedPageSection},
};
// FontSource 0x40 goes with the GridName::keyTitle text wherever it is edited: the Header rows of
// PageTitleGrid use the same bit. The title texts, the page text, the banner texts and the
// backcloth texts each have a bit of their own, while ordinary edits and memos use 0x1. Copying
// this cell for another text therefore means changing both the binding and this bit.
static constinit TInObj PageGrid0_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x40, .Left = 2, .Top = 1, .Binding = &PageGrid0_G2_Rows_B0[0]},
};
// The number after B and C is the position of the row in its row array, so B1 and C1 belong to the
// second row, Footer. The binding differs from the one for Header only in the key: keyTitle2 in
// place of keyTitle. Keeping the numbering in step matters because nothing but the names ties a
// binding array to its row.
static constinit TCellKeyBinding PageGrid0_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SectionRef = &SelectedPageSection},
};
// The footer memo takes FontSource 0x80, the bit that belongs to keyTitle2. Using the header's
// 0x40 here would tie the footer text to the header's font source while it still loaded and stored
// the footer's entry.
static constinit TInObj PageGrid0_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x80, .Left = 2, .Top = 1, .Binding = &PageGrid0_G2_Rows_B1[0]},
};
// Both rows have Flags 2, and with it a MinHeight and a GripColumn. The two settings go together
// throughout these tables: rows with Flags 2 start at Height and state a lower limit, here 36 and
// 30, while the rows with Flags 1 state a Height only. A new memo row needs all three fields.
static constinit TObjsRow PageGrid0_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Header"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid0_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Footer"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid0_G2_Rows_C1},
};
// The title group appears in the grids of pages 0 to 17; only page 18 has its own. It offers just
// the two texts. Font, colours, margins and the title image are reached through its PageGridLinks
// entry, which leads to PageTitleGrid. That sub-grid edits keyTitle and keyTitle2 as well, so the
// same texts can be changed in two places.
static constinit TObjsRowGroup PageGrid0_G2 = {.Flags = 0x10, .Caption = GRID_TEXT("TITLE"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid0_G2_Rows};

// Page 0: Page text
static constinit TCellKeyBinding PageGrid0_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &SelectedPageSection},
};
// FontSource 0x20 marks the page text. The rich edits for GridName::keyTextMemo on pages 1, 2 and
// 15 carry the same bit, so the long texts of a page share one font source although they are
// stored under different keys.
static constinit TInObj PageGrid0_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x20, .Left = 2, .Top = 1, .Binding = &PageGrid0_G3_Rows_B0[0]},
};
// Here KeyRef names the same keyText entry as the memo above, and SubKeyRef picks one attribute
// inside it. The text and its colour are thus two parts of one key. Default 0x1FFFFFFF lies above
// 0xFFFFFF, the largest 24-bit colour, so the value used when no colour is given cannot be
// mistaken for a colour somebody picked.
static constinit TCellKeyBinding PageGrid0_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The colour field has a fixed Width of 90 and leaves Layout at its default, unlike the memos and
// edits, which set a Layout value and no Width. Cells with a fixed width can stand side by side,
// as the shadow row that follows does with five of them.
static constinit TInObj PageGrid0_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageGrid0_G3_Rows_B1[0]},
};
// Three bindings for one row: shadow colour, horizontal offset and vertical offset, all attributes
// of keyText. Mind the names: vskSHDWOFF without a letter is the horizontal offset, bound to the
// spin after the X: label, and vskSHDWOFFY is the vertical one. Swapping them compiles without
// complaint and exchanges the two directions.
static constinit TCellKeyBinding PageGrid0_G3_Rows_B2[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// Five cells share three bindings, because the X: and Y: labels have a fixed Caption and nothing
// to load. Cells 0, 2 and 4 use bindings 0, 1 and 2. The two spins have no OnInit routine, so they
// keep the range the control class starts with, where size fields such as a border width name one
// of the InitSpin routines.
static constinit TInObj PageGrid0_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageGrid0_G3_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid0_G3_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid0_G3_Rows_B2[2]},
};
// The first row has no Caption, since the group caption, Page text, already says what the memo
// holds. Colours separate the kinds of row: 0xD0FFD0 is used for texts and 0xFFF8F0 for appearance
// settings. CellCount is 5 for the shadow row because its two labels count as cells too.
static constinit TObjsRow PageGrid0_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid0_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid0_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid0_G3_Rows_C2},
};
// The records from here to PageGrid0_G3_Alt form the second row set of the same group. The binding
// repeats PageGrid0_G3_Rows_B0 field for field, yet it is a separate object, so a change to the
// key or to the routines of the page text has to be made in both.
static constinit TCellKeyBinding PageGrid0_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &SelectedPageSection},
};
// This memo repeats the one in the full row set, including FontSource 0x20. Cell records are not
// const, so giving each row set its own copy keeps anything written to one cell out of the other.
static constinit TInObj PageGrid0_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x20, .Left = 2, .Top = 1, .Binding = &PageGrid0_G3_Alt_B0[0]},
};
// The short row set holds the text alone and drops the colour and shadow rows. The Height of 86
// and the MinHeight of 30 match the first row of the full set, so the text row has the same
// starting size whichever set is in use.
static constinit TObjsRow PageGrid0_G3_Alt[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid0_G3_Alt_C0},
};
// Flags 0x1 accompanies AltRows throughout this file: a group that has a second row set carries
// the bit, and a group without one does not. RowCount 3 belongs to Rows and AltRowCount 1 to
// AltRows, each counted by hand. The group is shared by the grids of pages 0 to 15 and 17; page 16
// replaces it with PageGrid16_G2.
static constinit TObjsRowGroup PageGrid0_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Page text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageGrid0_G3_Rows, .AltRowCount = 1, .AltRows = PageGrid0_G3_Alt};

// Page 0: Input fields
static constinit TObjsRowGroup PageGrid0_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("Input fields"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 0, .Color = 0xDEFFFF, .LinkIndex = 1};

// Page 0: Buttons
static constinit TCellKeyBinding PageGrid0_G5_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnNext, .SectionRef = &SelectedPageSection},
};
// Single-line edits follow one pattern here: Height 17, Layout 0x100, FontSource 0x1 and no Width.
// The binding uses the language caption routines, the same pair as the title and page text memos,
// so a button text is kept like the other translatable texts although it is edited in a smaller
// control.
static constinit TInObj PageGrid0_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid0_G5_Rows_B0[0]},
};
// The row captioned Exit is bound to keyBtnCanc. The key name and the visible caption differ, and
// other button groups repeat this pairing, so search for the key rather than for the word on
// screen when tracing where the text goes.
static constinit TCellKeyBinding PageGrid0_G5_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnCanc, .SectionRef = &SelectedPageSection},
};
// The cell points at element 0 of its own binding array. A copy of this block that still pointed
// at PageGrid0_G5_Rows_B0 would compile and would make two rows edit the same button text.
static constinit TInObj PageGrid0_G5_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid0_G5_Rows_B1[0]},
};
// Page 0 offers Next and Exit only. The pages after it that allow going back use PageGrid1_G5,
// which adds Previous as a first row. That missing row is the whole reason for this separate
// group.
static constinit TObjsRow PageGrid0_G5_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Next"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid0_G5_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid0_G5_Rows_C1},
};
// RowCount 2 must follow the array above. No LinkIndex is set and Flags is 0, so there is no
// PageGridLinks entry for this group and its rows are all there is to edit. Only PageGrid0 lists
// it.
static constinit TObjsRowGroup PageGrid0_G5 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = PageGrid0_G5_Rows};

// Page 0: Next page
static constinit TCellKeyBinding PageGrid0_G6_Rows_B0[1] = {
    {.OnLoad = L::LoadNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPAGENEXTCND, .SectionRef = &SelectedPageSection},
};
// Another display-only label: it shows the keyPAGENEXTCND condition and has no store routine.
// Editing happens in PageNextConditionGrid, which also offers the error message that this short
// form leaves out.
static constinit TInObj PageGrid0_G6_Rows_C0[] = {
    {.ControlClass = K::TGrid_Label, .Layout = 0x100, .Left = 4, .Binding = &PageGrid0_G6_Rows_B0[0]},
};
// The row repeats the layout of the On - off row, with the same caption, height and colour, so the
// group captions alone tell the two conditions apart. They are different entries: keyCondition
// there, keyPAGENEXTCND here.
static constinit TObjsRow PageGrid0_G6_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid0_G6_Rows_C0},
};
// Listed by the grids of pages 0 to 3 and 6 to 15. Pages 4, 5, 16, 17 and 18 leave it out, so
// those pages offer no next-page condition in their grid. Its PageGridLinks entry leads to
// PageNextConditionGrid.
static constinit TObjsRowGroup PageGrid0_G6 = {.Flags = 0x10, .Caption = GRID_TEXT("Next page"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid0_G6_Rows};

// Page 0: FORM BKG
static constinit TInObj PageGrid0_G7_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x100, .Left = 2},
};
// A placeholder row: its only cell has K::None as control class and no binding, so nothing is
// loaded or stored from here. The group exists for its caption and its link, and the settings
// themselves live in the linked grid.
static constinit TObjsRow PageGrid0_G7_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid0_G7_Rows_C0},
};
// The captions and the key names cross over here. FORM BKG links to PageFormBackgroundGrid, whose
// bindings use keyMainBK and keyMainBK2, while PAGE BKG links to PageBackgroundGrid, whose
// bindings use keyFormBK and keyFormBK2. A key with Form in its name therefore belongs to the page
// area and not to the form.
static constinit TObjsRowGroup PageGrid0_G7 = {.Flags = 0x10, .Caption = GRID_TEXT("FORM BKG"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid0_G7_Rows};

// Page 0: PAGE BKG
static constinit TInObj PageGrid0_G8_Rows_C0[] = {
    {.ControlClass = K::None, .Layout = 0x100, .Left = 2},
};
// The same empty row as for FORM BKG, but built from its own records. White, 0xFFFFFF, is the row
// colour used for rows that hold no text, setting or image control directly, such as this one and
// the list rows.
static constinit TObjsRow PageGrid0_G8_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid0_G8_Rows_C0},
};
// This links to PageBackgroundGrid. Like the form background and banner groups it is listed by the
// grids of pages 0 to 17 and comes near the end of each list, so these common appearance groups
// stay together below the groups that differ from page to page.
static constinit TObjsRowGroup PageGrid0_G8 = {.Flags = 0x10, .Caption = GRID_TEXT("PAGE BKG"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid0_G8_Rows};

// Page 0: BANNER
static constinit TCellKeyBinding PageGrid0_G9_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SectionRef = &SelectedPageSection},
};
// FontSource 0x100 is the bit for keyImgTxt, the first banner text. The Text 1 group of
// PageBannerGrid binds the same key with the same bit, so the two places have to be changed
// together.
static constinit TInObj PageGrid0_G9_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x100, .Left = 2, .Top = 1, .Binding = &PageGrid0_G9_Rows_B0[0]},
};
// Only the key changes for the second banner text. Its name ends in 2 while the first has no
// number; keyTitle and keyTitle2 follow the same scheme, so the plain key is the first of a pair.
static constinit TCellKeyBinding PageGrid0_G9_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SectionRef = &SelectedPageSection},
};
// FontSource 0x200 belongs to keyImgTxt2. These bits double from one text to the next: 0x100 and
// 0x200 for the banner, then 0x400 to 0x2000 for the four backcloth texts.
static constinit TInObj PageGrid0_G9_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x200, .Left = 2, .Top = 1, .Binding = &PageGrid0_G9_Rows_B1[0]},
};
// The two texts are the part of the banner that is edited directly on the page grid. Both rows use
// the 36 and 30 heights of the title rows, so short texts of this kind look alike across the grid.
static constinit TObjsRow PageGrid0_G9_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text 1"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid0_G9_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Text 2"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid0_G9_Rows_C1},
};
// Position, borders, margins, the picture and the text colours of the banner are not here but in
// PageBannerGrid, which the PageGridLinks entry for this group names. This group closes the group
// list of every grid from page 0 to page 17.
static constinit TObjsRowGroup PageGrid0_G9 = {.Flags = 0x10, .Caption = GRID_TEXT("BANNER"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid0_G9_Rows};

// Page 1: Readme text
static constinit TCellKeyBinding PageGrid1_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextMemo, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadRichEdit, .OnStore = S::StoreRichEdit, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextMemo, .SectionRef = &SelectedPageSection, .Options = 0x80000000u},
};
// A clear button and a rich edit share the row, and both bindings name keyTextMemo, so the button
// acts on the entry the editor shows. The button has a fixed Width of 16 and comes first; the
// editor follows with Left 4. If the key of one is changed and not the other, the button clears a
// different text.
static constinit TInObj PageGrid1_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Layout = 0x2, .Left = 2, .Top = 2, .Binding = &PageGrid1_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_RichEdit, .Layout = 0x600, .FontSource = 0x20, .Left = 4, .Binding = &PageGrid1_G4_Rows_B0[1]},
};
// The rich text row starts at 200 and may shrink to 100, against 86 and 30 for the plain page
// text. It has two cells, because the clear button is part of the row and is counted.
static constinit TObjsRow PageGrid1_G4_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 2, .Height = 200, .MinHeight = 100, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid1_G4_Rows_C0},
};
// The group takes the fifth place in PageGrid1, where page 0 has its input fields. It carries no
// link and no second row set, so the row above is the complete editor for the readme text.
static constinit TObjsRowGroup PageGrid1_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Readme text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = PageGrid1_G4_Rows};

// Page 1: Buttons
static constinit TCellKeyBinding PageGrid1_G5_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnPrev, .SectionRef = &SelectedPageSection},
};
// The first of three button texts on this group, bound to keyBtnPrev. All three follow the
// single-line edit pattern and differ only in the key they name.
static constinit TInObj PageGrid1_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid1_G5_Rows_B0[0]},
};
// This binding equals PageGrid0_G5_Rows_B0 in content. The pages that use this group and page 0
// still hold separate texts, because SectionRef follows the selected page and the same key is then
// looked up in a different section.
static constinit TCellKeyBinding PageGrid1_G5_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnNext, .SectionRef = &SelectedPageSection},
};
// Row order and array numbering agree: C1 is the Next row, between Previous and Exit. Inserting a
// button in the middle means renumbering the later arrays or accepting names that no longer match
// their rows.
static constinit TInObj PageGrid1_G5_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid1_G5_Rows_B1[0]},
};
// Exit again uses keyBtnCanc, as on page 0. Since the section comes from SelectedPageSection, each
// page keeps its own wording for this button.
static constinit TCellKeyBinding PageGrid1_G5_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnCanc, .SectionRef = &SelectedPageSection},
};
// Left 2 is the offset used by the first cell of most rows, whereas following cells mostly use 4
// or 6. A row with one cell needs nothing more.
static constinit TInObj PageGrid1_G5_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid1_G5_Rows_B2[0]},
};
// Previous, Next and Exit, one row each. The captions here are fixed texts that name the rows; the
// editable button texts are what the bindings load into the edits.
static constinit TObjsRow PageGrid1_G5_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Previous"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid1_G5_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Next"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid1_G5_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid1_G5_Rows_C2},
};
// This is the common button group: the grids of pages 1 to 9 and 11 to 15 list it. Pages 0, 10 and
// 17 have their own variants, with no Previous, an added Browse, and no Next. Change a row here
// only if the change suits the whole set of pages.
static constinit TObjsRowGroup PageGrid1_G5 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageGrid1_G5_Rows};

// Page 2: Copyright text
static constinit TCellKeyBinding PageGrid2_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextMemo, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadRichEdit, .OnStore = S::StoreRichEdit, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextMemo, .SectionRef = &SelectedPageSection, .Options = 0x80000000u},
};
// These cells repeat those of the readme page, with the same key keyTextMemo. The texts stay apart
// only because the section follows the selected page, so the key need not differ between page 1
// and page 2.
static constinit TInObj PageGrid2_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Layout = 0x2, .Left = 2, .Top = 2, .Binding = &PageGrid2_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_RichEdit, .Layout = 0x600, .FontSource = 0x20, .Left = 4, .Binding = &PageGrid2_G4_Rows_B0[1]},
};
// The same 200 and 100 heights as the readme row. The row has no caption of its own, since the
// group caption describes the text.
static constinit TObjsRow PageGrid2_G4_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 2, .Height = 200, .MinHeight = 100, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid2_G4_Rows_C0},
};
// The caption contains |n between its two words. In C++ this is two ordinary characters and not an
// escape sequence, so GRID_TEXT receives them as written. Other captions here use the same
// notation, for instance in PageFormBackgroundGrid_G1 and PageNextConditionGrid_G1; writing a real
// escape instead would give a different string.
static constinit TObjsRowGroup PageGrid2_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Copyright|ntext"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = PageGrid2_G4_Rows};

// Page 2: License
static constinit TCellKeyBinding PageGrid2_G5_Rows_B0[1] = {
    {.OnLoad = L::LoadCopyrightMode, .OnStore = S::StoreCopyrightMode, .TextToValue = &AgreementModeFromText, .ValueToText = &AgreementModeToText, .OnUpdate = U::UpdateCopyrightPageRows, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyLicenseMode, .SectionRef = &SelectedPageSection},
};
// The combo works through four routines: LoadCopyrightMode and StoreCopyrightMode move the value,
// while AgreementModeFromText and AgreementModeToText translate between the stored text and the
// control. The two translators must be a matching pair. This is also the only binding in the file
// with an OnUpdate routine, UpdateCopyrightPageRows, so a change of mode has an effect beyond its
// own cell.
static constinit TInObj PageGrid2_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_AgreementMode, .Height = 18, .Layout = 0x100, .Left = 2, .Binding = &PageGrid2_G5_Rows_B0[0]},
};
// Caption for the accepting choice. The key is tagCptnLicenseY and the one for refusing is
// tagCptnLicenseN, so Y and N are the only difference in name between two texts with opposite
// meaning. Swapping them would put each text on the wrong choice without any error from the
// compiler.
static constinit TCellKeyBinding PageGrid2_G5_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagCptnLicenseY, .SectionRef = &SelectedPageSection},
};
// An ordinary single-line edit. Its row carries an extra flag bit, but the cell and its binding
// need nothing special for that.
static constinit TInObj PageGrid2_G5_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid2_G5_Rows_B1[0]},
};
// The counterpart with tagCptnLicenseN. Both captions are stored in the section of the selected
// page, next to keyLicenseMode, so the mode and its two texts travel together.
static constinit TCellKeyBinding PageGrid2_G5_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagCptnLicenseN, .SectionRef = &SelectedPageSection},
};
// Same pattern as the edit for the accepting choice. The two cells are separate records because
// each needs its own Binding pointer.
static constinit TInObj PageGrid2_G5_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid2_G5_Rows_B2[0]},
};
// The last two rows have Flags 5, which is 1 plus 4, and no other row in this file uses the 4 bit.
// They are the two choice texts, and the mode combo in the first row is the binding with
// UpdateCopyrightPageRows. Look at that routine before moving these rows, changing their flags or
// adding a row between them.
static constinit TObjsRow PageGrid2_G5_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Check mode"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid2_G5_Rows_C0},
    {.Flags = 5, .Caption = GRID_TEXT("Accepted"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid2_G5_Rows_C1},
    {.Flags = 5, .Caption = GRID_TEXT("Not Accepted"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid2_G5_Rows_C2},
};
static constinit TObjsRowGroup PageGrid2_G5 = {.Flags = 0x0, .Caption = GRID_TEXT("License"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageGrid2_G5_Rows};

// Page 3: Input fields
static constinit TObjsRowGroup PageGrid3_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("Input fields"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 0, .Color = 0xDEFFFF, .LinkIndex = 1};

// Page 4: List notes mode
static constinit TCellKeyBinding PageGrid4_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &ListModeFromText, .ValueToText = &ListModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::keyListMode, .SectionRef = &SelectedPageSection},
};
// A combo with its own control class per choice list: the class decides the items and the binding
// decides the translation. Both have to be changed together when another list is wanted, otherwise
// the items shown would not be the ones ListModeFromText and ListModeToText work with.
static constinit TInObj PageGrid4_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_ListNotesMode, .Height = 18, .Layout = 0x100, .Left = 2, .Binding = &PageGrid4_G4_Rows_B0[0]},
};
// The mode is an attribute of keyText and not a key of its own: the binding names keyText as key
// and keyListMode as sub-key. The key prefix in that name is therefore misleading here. The row
// uses the appearance colour 0xFFF8F0, as other attribute rows do.
static constinit TObjsRow PageGrid4_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid4_G4_Rows_C0},
};
// Pages 4 and 5 both list this group, and it is the only page-4 group that page 5 reuses. Each
// page still has its own mode, since the binding reads the section of the page that is selected.
static constinit TObjsRowGroup PageGrid4_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("List notes mode"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = PageGrid4_G4_Rows};

// Page 4: Setup types
static constinit TCellKeyBinding PageGrid4_G5_Rows_B0[2] = {
    {.OnLoad = L::LoadSetupTypesArrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadSetupTypesSelCaption, .StoreLock = &GridChangeLock},
};
// As the list rows: the caption band across the row, the current type's
// name under it, both inside the grid.
static constinit TInObj PageGrid4_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_ArrowLine_Off16, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &PageGrid4_G5_Rows_B0[0]},
    {.ControlClass = K::TGrid_BitBtn_GoToTypesGroups, .Width = 16, .Layout = 0x1, .Left = 2, .Top = 2},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .Binding = &PageGrid4_G5_Rows_B0[1]},
};
// Setup type captions are not kept in the page's section: SectionRef is secFILES_GROUPS, and the
// key comes from GridKeySetupTypeCaption rather than from the GridName constants. Together with
// the load and store routines made for this list, the cell edits the caption of an item in the
// list instead of a text of the page.
static constinit TCellKeyBinding PageGrid4_G5_Rows_B1[1] = {
    {.OnLoad = L::LoadSetupTypeCaption, .OnStore = S::StoreSetupTypeCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySetupTypeCaption, .SectionRef = &GridName::secFILES_GROUPS},
};
// The control is the usual single-line edit. What makes it follow the list is the binding alone,
// so the same cell layout can be copied for other item captions.
static constinit TInObj PageGrid4_G5_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid4_G5_Rows_B1[0]},
};
// The notes for a setup type use a separate key variable, GridKeySetupTypeList, and separate
// routines, in the same secFILES_GROUPS section. Caption and notes are thus two entries of one
// item and not a key with a sub-key.
static constinit TCellKeyBinding PageGrid4_G5_Rows_B2[1] = {
    {.OnLoad = L::LoadSetupTypeList, .OnStore = S::StoreSetupTypeList, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySetupTypeList, .SectionRef = &GridName::secFILES_GROUPS},
};
// FontSource is 0x1 here and not one of the bits used for title, page or banner texts. Memos for
// list items and messages share this value with the single-line edits.
static constinit TInObj PageGrid4_G5_Rows_C2[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid4_G5_Rows_B2[0]},
};
// The list row comes first, then the rows that edit one item of it. Its five cells are the arrow,
// the button, the panel, a cell without a control class, and the label. Only the arrow and the
// label have bindings, and neither has a store routine, so this row shows the list's state while
// the two rows below it write the texts.
static constinit TObjsRow PageGrid4_G5_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 5, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid4_G5_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Caption"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid4_G5_Rows_C1},
    {.Flags = 2, .Caption = GRID_TEXT("List notes"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid4_G5_Rows_C2},
};
// The short form keeps only the button with control class TGrid_BitBtn_GoToTypesGroups. It needs
// no binding: there is no value behind it, and its width, layout and offsets equal those of the
// same button in the full list row.
static constinit TInObj PageGrid4_G5_Alt_C0[] = {
    {.ControlClass = K::TGrid_BitBtn_GoToTypesGroups, .Width = 16, .Layout = 0x1, .Left = 2, .Top = 2},
};
// One fixed row of height 16 replaces the list row of height 100 and the two rows under it. Being
// a row with Flags 1 it has neither MinHeight nor GripColumn.
static constinit TObjsRow PageGrid4_G5_Alt[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid4_G5_Alt_C0},
};
// Two row sets of different shape: three rows with the list and its item texts, or a single row
// with the button. In both, the button is present, so that way out of the group does not depend on
// which set is used.
static constinit TObjsRowGroup PageGrid4_G5 = {.Flags = 0x1, .Caption = GRID_TEXT("Setup types"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageGrid4_G5_Rows, .AltRowCount = 1, .AltRows = PageGrid4_G5_Alt};

// Page 5: Setup groups
static constinit TCellKeyBinding PageGrid5_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadGroupsArrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadGroupsSelCaption, .StoreLock = &GridChangeLock},
};
// The same arrangement as the setup types on page 4, except for the arrow class, TGrid_ArrowLine
// here and TGrid_ArrowLine_Off16 there. The second binding goes to the fifth cell: cell 0 uses
// binding 0, cell 4 uses binding 1, and the three cells between them have none.
static constinit TInObj PageGrid5_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &PageGrid5_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_BitBtn_GoToTypesGroups, .Width = 16, .Layout = 0x1, .Left = 2, .Top = 2},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .Binding = &PageGrid5_G4_Rows_B0[1]},
};
// Group captions follow the pattern of the setup type captions: their own routines, their own key
// variable and the shared section secFILES_GROUPS. Setup types and groups are kept apart by the
// key, not by the section.
static constinit TCellKeyBinding PageGrid5_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadGroupCaption, .OnStore = S::StoreGroupCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyGroupCaption, .SectionRef = &GridName::secFILES_GROUPS},
};
// The cell is the standard edit. Its row stands directly below the list row, so the caption being
// edited is next to the list it belongs to.
static constinit TInObj PageGrid5_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid5_G4_Rows_B1[0]},
};
// GridKeyGroupList is the key for the list notes of a group. Its name ends in List although the
// row edits one memo of text; the row caption, List notes, is the better guide.
static constinit TCellKeyBinding PageGrid5_G4_Rows_B2[1] = {
    {.OnLoad = L::LoadGroupList, .OnStore = S::StoreGroupList, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyGroupList, .SectionRef = &GridName::secFILES_GROUPS},
};
// A memo with FontSource 0x1, like the notes of a setup type, so the item texts on both pages are
// written with the same cell settings.
static constinit TInObj PageGrid5_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid5_G4_Rows_B2[0]},
};
// Footnotes exist for groups and have no counterpart among the setup types, which is why this
// group has four rows and the one on page 4 has three. They use a third key variable,
// GridKeyGroupDesc, in the same section.
static constinit TCellKeyBinding PageGrid5_G4_Rows_B3[1] = {
    {.OnLoad = L::LoadGroupDesc, .OnStore = S::StoreGroupDesc, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyGroupDesc, .SectionRef = &GridName::secFILES_GROUPS},
};
// Cell and offsets repeat the list notes memo. The two rows therefore differ for the user only in
// their captions and for the program only in their bindings.
static constinit TInObj PageGrid5_G4_Rows_C3[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid5_G4_Rows_B3[0]},
};
// Order matters for reading the grid: the list with its selection label first, then caption, notes
// and footnotes of the item. The list row starts at 100 and may go down to 55; the two memo rows
// use the usual 36 and 30.
static constinit TObjsRow PageGrid5_G4_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 5, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid5_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Caption"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G4_Rows_C1},
    {.Flags = 2, .Caption = GRID_TEXT("List notes"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid5_G4_Rows_C2},
    {.Flags = 2, .Caption = GRID_TEXT("Footnotes"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid5_G4_Rows_C3},
};
// The button again forms the whole short set. The record is a copy of its own and not a pointer to
// PageGrid4_G5_Alt_C0, although the contents are equal.
static constinit TInObj PageGrid5_G4_Alt_C0[] = {
    {.ControlClass = K::TGrid_BitBtn_GoToTypesGroups, .Width = 16, .Layout = 0x1, .Left = 2, .Top = 2},
};
// No caption is given, because the button is the only thing in the row and the group caption
// stands beside it.
static constinit TObjsRow PageGrid5_G4_Alt[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G4_Alt_C0},
};
// Setup groups replace the setup types of page 4 in PageGrid5. RowCount is 4 and AltRowCount 1; if
// the footnotes row were removed from the array, the 4 would have to drop to 3 in the same edit.
static constinit TObjsRowGroup PageGrid5_G4 = {.Flags = 0x1, .Caption = GRID_TEXT("Setup groups"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = PageGrid5_G4_Rows, .AltRowCount = 1, .AltRows = PageGrid5_G4_Alt};

// Page 5: List buttons
static constinit TCellKeyBinding PageGrid5_G5_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnMore, .SectionRef = &SelectedPageSection},
};
// These edits hold the texts of the buttons that belong to the group list, not those of the page's
// own buttons. Both kinds are stored in the section of the selected page and use the same language
// caption routines.
static constinit TInObj PageGrid5_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid5_G5_Rows_B0[0]},
};
// The key for the second button is keyBtnUp. Together with keyBtnMore and keyBtnSelAll it is used
// only in this group.
static constinit TCellKeyBinding PageGrid5_G5_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnUp, .SectionRef = &SelectedPageSection},
};
// Same layout as the other button edits, Height 17 with Layout 0x100 and no fixed width.
static constinit TInObj PageGrid5_G5_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid5_G5_Rows_B1[0]},
};
// The third key, keyBtnSelAll. The group needs one binding array per row, even with one element
// each, because a cell addresses its binding through its row's own array.
static constinit TCellKeyBinding PageGrid5_G5_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnSelAll, .SectionRef = &SelectedPageSection},
};
// The last of the three edits. Its row number 2 corresponds to the Select all caption in the row
// array.
static constinit TInObj PageGrid5_G5_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid5_G5_Rows_B2[0]},
};
// The row captions end in a space, as several captions further down do. The space is part of the
// string, so a comparison or a search for the caption without it will not match.
static constinit TObjsRow PageGrid5_G5_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("More... "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G5_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Up level "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G5_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Select all "), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G5_Rows_C2},
};
// Only page 5 lists this group. It sits between the group list and the status bar, apart from the
// common button group that comes two places later.
static constinit TObjsRowGroup PageGrid5_G5 = {.Flags = 0x0, .Caption = GRID_TEXT("List buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageGrid5_G5_Rows};

// Page 5: Status bar
static constinit TCellKeyBinding PageGrid5_G6_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SectionRef = &SelectedPageSection},
};
// A check box tied to keyTextStatus itself: there is no sub-key. LoadFormCheck and StoreFormCheck
// are used where the check concerns a whole element such as this bar, while LoadSettingCheck and
// StoreSettingCheck serve the checks that have a key of their own, as on page 11.
static constinit TInObj PageGrid5_G6_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &PageGrid5_G6_Rows_B0[0]},
};
// The status text uses the very key that the Visible check uses, with different routines. So two
// controls in this group work on one entry, and a change in how the text is stored has to take the
// check into account.
static constinit TCellKeyBinding PageGrid5_G6_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SectionRef = &SelectedPageSection},
};
// Status text is edited with FontSource 0x1, whereas the page text has its own bit. The bar has
// colour, shadow, background and border rows, but no font row.
static constinit TInObj PageGrid5_G6_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid5_G6_Rows_B1[0]},
};
// From here on the appearance bindings all name keyTextStatus and differ in the sub-key. The same
// attribute names serve the page text, the title, the banner and the backcloth, so the key decides
// which element is affected.
static constinit TCellKeyBinding PageGrid5_G6_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The colour field is laid out as the one for the page text. Where no colour is given, the
// binding's 0x1FFFFFFF stands in for it.
static constinit TInObj PageGrid5_G6_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageGrid5_G6_Rows_B2[0]},
};
// Colour, horizontal offset and vertical offset of the shadow, in that order. The order in this
// array must match the indices used by the cells, because each cell names its binding by number.
static constinit TCellKeyBinding PageGrid5_G6_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// Bindings 0, 1 and 2 go to cells 0, 2 and 4. X: uses control class TGrid_Label_Line with Left 6
// and Y: uses TGrid_Label with Left 4, so the first label after the leading field is set off from
// it more than the second.
static constinit TInObj PageGrid5_G6_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageGrid5_G6_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid5_G6_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid5_G6_Rows_B3[2]},
};
// Three bindings on one attribute, each for a different part of the work. The preview can only
// load, the set button can only store, and the clear button does both. All three must name the
// same key and sub-key, otherwise the preview would show one background while the buttons changed
// another.
static constinit TCellKeyBinding PageGrid5_G6_Rows_B4[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
};
// The set button needs InitBackgroundButton as its OnInit routine; the preview and the clear
// button need none. The preview is 40 wide and the buttons 16 each, all fixed, so the trio stays
// together at the left of the row.
static constinit TInObj PageGrid5_G6_Rows_C4[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &PageGrid5_G6_Rows_B4[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &PageGrid5_G6_Rows_B4[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &PageGrid5_G6_Rows_B4[2]},
};
// A border consists of three attributes: vskBRDM for the Borders control, vskBRDW for the width
// and vskBRDC for the colour. Only the colour binding has a Default; the other two leave it at the
// field's default.
static constinit TCellKeyBinding PageGrid5_G6_Rows_B5[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// Six cells for three bindings, because the line sample at the start and the two captions have
// nothing to load. Cells 1, 3 and 5 use bindings 0, 1 and 2, so the sample shifts the numbering by
// one compared with the shadow row. The width spin gets its range from InitSpin0To300.
static constinit TInObj PageGrid5_G6_Rows_C5[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &PageGrid5_G6_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageGrid5_G6_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &PageGrid5_G6_Rows_B5[2]},
};
// Each of the two combos brings its own pair of translators. The names of the mode pair are
// uneven, GridEdgesModeFromText against EdgesModeToText, but they are used as a pair in every
// edges row of this file, so the difference is not a slip to be tidied up in one place only.
static constinit TCellKeyBinding PageGrid5_G6_Rows_B6[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &SelectedPageSection},
};
// Cells 0 and 2 use bindings 0 and 1, with the Mode: label between them. The control classes name
// the item lists, Edges and EdgesMode, and have to agree with the translators in the bindings.
static constinit TInObj PageGrid5_G6_Rows_C6[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &PageGrid5_G6_Rows_B6[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &PageGrid5_G6_Rows_B6[1]},
};
// Seven rows, from the Visible check to the 3D edges. The CellCount values 1, 1, 1, 5, 3, 6 and 3
// mirror the cell arrays in order; they count labels and samples as well as bound controls.
static constinit TObjsRow PageGrid5_G6_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Visible"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G6_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid5_G6_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G6_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G6_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G6_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G6_Rows_C5},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G6_Rows_C6},
};
// The short set keeps the Visible check and the text, so the bar can still be switched on and
// worded when the appearance rows are not shown. The binding is a copy of the first one in the
// full set and must stay equal to it.
static constinit TCellKeyBinding PageGrid5_G6_Alt_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SectionRef = &SelectedPageSection},
};
// The check box cell sets only its class, offset and binding. Width and height are left at their
// defaults, which is the pattern for the check boxes in this file.
static constinit TInObj PageGrid5_G6_Alt_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &PageGrid5_G6_Alt_B0[0]},
};
// A second copy of the status text binding. With the full set this makes four bindings to
// keyTextStatus that name no sub-key: the check and the text, once in each set.
static constinit TCellKeyBinding PageGrid5_G6_Alt_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextStatus, .SectionRef = &SelectedPageSection},
};
// This repeats the memo of the full set, so the text looks the same in either form.
static constinit TInObj PageGrid5_G6_Alt_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid5_G6_Alt_B1[0]},
};
// These are the first two rows of the full set in the same order, with the same heights and
// colours. Keeping them as a leading part means that changing between the sets only adds or
// removes rows below them.
static constinit TObjsRow PageGrid5_G6_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Visible"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid5_G6_Alt_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid5_G6_Alt_C1},
};
// Page 10 lists this group too, so it is not a page-5 detail. The status text is read from the
// selected page's section and is therefore separate for the two pages. RowCount 7 and AltRowCount
// 2 are counted by hand.
static constinit TObjsRowGroup PageGrid5_G6 = {.Flags = 0x1, .Caption = GRID_TEXT("Status bar"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 7, .Color = 0xDEFFFF, .Rows = PageGrid5_G6_Rows, .AltRowCount = 2, .AltRows = PageGrid5_G6_Alt};

// Page 6: Options
static constinit TObjsRowGroup PageGrid6_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 0, .Color = 0xDEFFFF, .LinkIndex = 1};

// Page 7: Options
static constinit TObjsRowGroup PageGrid7_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 0, .Color = 0xDEFFFF, .LinkIndex = 1};

// Page 8: Options
static constinit TObjsRowGroup PageGrid8_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 0, .Color = 0xDEFFFF, .LinkIndex = 1};

// Page 9: Options
static constinit TObjsRowGroup PageGrid9_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 0, .Color = 0xDEFFFF, .LinkIndex = 1};

// Page 10: Browse dialog
static constinit TCellKeyBinding PageGrid10_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextBrowse, .SectionRef = &SelectedPageSection},
};
// The browse dialog's text has a key of its own, keyTextBrowse, because this page also lists the
// ordinary page text group with keyText. FontSource is 0x1 and not the 0x20 of the page text,
// although the two memos look alike.
static constinit TInObj PageGrid10_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid10_G3_Rows_B0[0]},
};
// Height 86 and MinHeight 30 are taken from the page text row, so the two text blocks of page 10
// start at the same size.
static constinit TObjsRow PageGrid10_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid10_G3_Rows_C0},
};
// Unlike the other groups in this file, this one is not declared static. It has external linkage,
// so its name can be used from another source file and must stay unique in the program. Check for
// uses elsewhere before renaming it or making it static.
constinit TObjsRowGroup PageGrid10_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Browse dialog"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = PageGrid10_G3_Rows};

// Page 10: Buttons
static constinit TCellKeyBinding PageGrid10_G5_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyDlgBtnBrowse, .SectionRef = &GridName::secDIALOGS},
};
// The Browse text is the exception in this group: its section is secDIALOGS and not the selected
// page's section. Changing it here changes the entry shared through that section, while the other
// three button texts belong to this page alone.
static constinit TInObj PageGrid10_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid10_G5_Rows_B0[0]},
};
// From here the bindings repeat those of the common button group, with the section following the
// selected page again.
static constinit TCellKeyBinding PageGrid10_G5_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnPrev, .SectionRef = &SelectedPageSection},
};
// C1 is the Previous row. The extra Browse row at the top moves each common button one place down
// compared with PageGrid1_G5.
static constinit TInObj PageGrid10_G5_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid10_G5_Rows_B1[0]},
};
// The Next text, under the same keyBtnNext key as on the other pages and separated from them by
// the section.
static constinit TCellKeyBinding PageGrid10_G5_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnNext, .SectionRef = &SelectedPageSection},
};
// The cell settings equal those of the other button texts. Only the binding pointer changes from
// row to row.
static constinit TInObj PageGrid10_G5_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid10_G5_Rows_B2[0]},
};
// The Exit text under keyBtnCanc, the last of the four.
static constinit TCellKeyBinding PageGrid10_G5_Rows_B3[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnCanc, .SectionRef = &SelectedPageSection},
};
// C3 closes the set. Four rows need four binding arrays and four cell arrays, each with a single
// element.
static constinit TInObj PageGrid10_G5_Rows_C3[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid10_G5_Rows_B3[0]},
};
// These are the three rows of the common group with Browse placed before them. They are written
// out again, because a group has one Rows pointer and cannot take in the rows of another group.
static constinit TObjsRow PageGrid10_G5_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Browse"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid10_G5_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Previous"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid10_G5_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Next"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid10_G5_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid10_G5_Rows_C3},
};
// PageGrid10 lists this group in place of PageGrid1_G5. If a row is added to the common buttons,
// it has to be added here separately, as well as to the variants for page 0 and page 17.
static constinit TObjsRowGroup PageGrid10_G5 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = PageGrid10_G5_Rows};

// Page 11: No output links
static constinit TCellKeyBinding PageGrid11_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagLINKSON, .SectionRef = &SelectedPageSection},
};
// The check has its own key, tagLINKSON, and uses the setting check routines. Compare the status
// bar, where the check and the text share one key and the form check routines are used.
static constinit TInObj PageGrid11_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &PageGrid11_G4_Rows_B0[0]},
};
// The check box text has the separate key tagCptnLINKS. In this and the following groups the names
// follow one scheme: a tag ending in ON for the check and one starting with tagCptn for its text.
static constinit TCellKeyBinding PageGrid11_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagCptnLINKS, .SectionRef = &SelectedPageSection},
};
// The caption is edited in one line, so these groups use TGrid_Edit, where longer page texts use a
// memo.
static constinit TInObj PageGrid11_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid11_G4_Rows_B1[0]},
};
// Visible and Text as two plain rows, both with Flags 1 and Height 16. Nothing in these groups can
// be resized, so MinHeight and GripColumn are absent.
static constinit TObjsRow PageGrid11_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Visible"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid11_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid11_G4_Rows_C1},
};
// The first of four small groups that belong to page 11 only. They account for its thirteen
// groups, the longest list in the file.
static constinit TObjsRowGroup PageGrid11_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("No output links"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = PageGrid11_G4_Rows};

// Page 11: Enable 'All Users'
static constinit TCellKeyBinding PageGrid11_G5_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagCptnUSRPM, .SectionRef = &SelectedPageSection},
};
// This option has a text but no Visible check, so it has a single binding array and a single row.
// The other three groups of the page have both.
static constinit TInObj PageGrid11_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid11_G5_Rows_B0[0]},
};
// The Text row comes first here because there is no check above it. Its colour 0xD0FFD0 is the one
// for editable texts, while the check rows use 0xDEFFFF.
static constinit TObjsRow PageGrid11_G5_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid11_G5_Rows_C0},
};
// The apostrophes in the caption are ordinary characters of the string. RowCount is 1, which is
// correct for this option and should not be raised to 2 merely to match the neighbouring groups.
static constinit TObjsRowGroup PageGrid11_G5 = {.Flags = 0x0, .Caption = GRID_TEXT("Enable 'All Users'"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = PageGrid11_G5_Rows};

// Page 11: Desktop links
static constinit TCellKeyBinding PageGrid11_G6_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagDSKTPON, .SectionRef = &SelectedPageSection},
};
// Same check pattern as before, now for tagDSKTPON. The routines are shared by the three checks of
// this page, so the key is what separates them.
static constinit TInObj PageGrid11_G6_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &PageGrid11_G6_Rows_B0[0]},
};
// The matching text key is tagCptnDSKTP. If the check and the text were taken from different
// pairs, the grid would show a desktop switch with another option's wording.
static constinit TCellKeyBinding PageGrid11_G6_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagCptnDSKTP, .SectionRef = &SelectedPageSection},
};
// The edit repeats the previous group's settings with its own binding.
static constinit TInObj PageGrid11_G6_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid11_G6_Rows_B1[0]},
};
// Two rows in the same order as for the output links, so the groups can be read in the same way
// one under the other.
static constinit TObjsRow PageGrid11_G6_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Visible"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid11_G6_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid11_G6_Rows_C1},
};
// This follows PageGrid11_G5 in the group list and precedes the quick launch links. The three
// groups with a check are independent of each other in these tables: no binding names an update
// routine.
static constinit TObjsRowGroup PageGrid11_G6 = {.Flags = 0x0, .Caption = GRID_TEXT("Desktop links"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = PageGrid11_G6_Rows};

// Page 11: Quick launch links
static constinit TCellKeyBinding PageGrid11_G7_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagQUICKON, .SectionRef = &SelectedPageSection},
};
// The check for tagQUICKON, again through the setting check routines and in the selected page's
// section.
static constinit TInObj PageGrid11_G7_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &PageGrid11_G7_Rows_B0[0]},
};
// The matching caption key, tagCptnQUICK.
static constinit TCellKeyBinding PageGrid11_G7_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::tagCptnQUICK, .SectionRef = &SelectedPageSection},
};
// The last of the four caption edits on this page. None of them uses a sub-key, as each caption is
// an entry of its own.
static constinit TInObj PageGrid11_G7_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid11_G7_Rows_B1[0]},
};
// The row array repeats the Visible and Text pair. Only the Cells pointers differ from the two
// groups of the same shape.
static constinit TObjsRow PageGrid11_G7_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Visible"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid11_G7_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid11_G7_Rows_C1},
};
// The last page-11 group in PageGrid11. The common button group comes directly after it.
static constinit TObjsRowGroup PageGrid11_G7 = {.Flags = 0x0, .Caption = GRID_TEXT("Quick launch links"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = PageGrid11_G7_Rows};

// Page 13: Options
static constinit TObjsRowGroup PageGrid13_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 0, .Color = 0xDEFFFF, .LinkIndex = 1};

// Page 14: Options
static constinit TObjsRowGroup PageGrid14_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 0, .Color = 0xDEFFFF, .LinkIndex = 1};

// Page 15: Summary
static constinit TCellKeyBinding PageGrid15_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextMemo, .SectionRef = &SelectedPageSection},
};
// The summary can be switched on or off by a check on keyTextMemo, with the form check routines,
// just as the status bar is through its own key. The rich text pages 1 and 2 use the same key
// without such a check.
static constinit TInObj PageGrid15_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &PageGrid15_G3_Rows_B0[0]},
};
// The row array has two binding arrays: B0 for the check and B1 for the clear button and the rich
// edit. Three bindings in all name keyTextMemo, so the check, the button and the editor act on one
// entry in the section of this page.
static constinit TCellKeyBinding PageGrid15_G3_Rows_B1[2] = {
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextMemo, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadRichEdit, .OnStore = S::StoreRichEdit, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextMemo, .SectionRef = &SelectedPageSection, .Options = 0x80000000u},
};
// The button and editor repeat those of pages 1 and 2, including FontSource 0x20. The button stays
// a fixed 16 wide in front of the editor.
static constinit TInObj PageGrid15_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Layout = 0x2, .Left = 2, .Top = 2, .Binding = &PageGrid15_G3_Rows_B1[0]},
    {.ControlClass = K::TGrid_RichEdit, .Layout = 0x600, .FontSource = 0x20, .Left = 4, .Binding = &PageGrid15_G3_Rows_B1[1]},
};
// Here the rich text row does have a caption, Text, because it stands beside a Visible row and the
// two have to be told apart. On pages 1 and 2 the row is alone in its group and has none.
static constinit TObjsRow PageGrid15_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Visible"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid15_G3_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 200, .MinHeight = 100, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid15_G3_Rows_C1},
};
// PageGrid15 lists this group after the ordinary page text and before the common buttons. It takes
// the fourth place there, one earlier than the special groups of pages that also have the On - off
// group.
static constinit TObjsRowGroup PageGrid15_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Summary"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = PageGrid15_G3_Rows};

// Page 16: Page text
static constinit TCellKeyBinding PageGrid16_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextFile, .SectionRef = &SelectedPageSection},
};
// The progress page has a separate text for each kind of work, and this is the one for files. Each
// text is an entry of its own in the page's section, so the seven keys in this group, and not
// sub-keys, tell them apart.
static constinit TInObj PageGrid16_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Rows_B0[0]},
};
// Only the key changes from one of these texts to the next. Routines, lock and section are the
// same for all seven.
static constinit TCellKeyBinding PageGrid16_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextLink, .SectionRef = &SelectedPageSection},
};
// The memos use FontSource 0x1, although the group caption is Page text. The bit 0x20 remains tied
// to keyText and keyTextMemo.
static constinit TInObj PageGrid16_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Rows_B1[0]},
};
// The text for registry work, under keyTextReg.
static constinit TCellKeyBinding PageGrid16_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextReg, .SectionRef = &SelectedPageSection},
};
// C2 belongs to the Registry row. The row number, and not the key name, is what links these arrays
// to the captions further down.
static constinit TInObj PageGrid16_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Rows_B2[0]},
};
// The key keyTextIniFileEntry is longer than its caption, Ini entries. The row order in
// PageGrid16_G2_Rows is the place to look up which key belongs to which caption.
static constinit TCellKeyBinding PageGrid16_G2_Rows_B3[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextIniFileEntry, .SectionRef = &SelectedPageSection},
};
// An identical memo cell with its own Binding. The cells cannot share one record, since each holds
// just one binding pointer.
static constinit TInObj PageGrid16_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Rows_B3[0]},
};
// The text for executions, under keyTextExec.
static constinit TCellKeyBinding PageGrid16_G2_Rows_B4[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextExec, .SectionRef = &SelectedPageSection},
};
// Top 1 and Left 2 are the offsets used by the plain memos in this file, so the texts line up from
// row to row.
static constinit TInObj PageGrid16_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Rows_B4[0]},
};
// Temporary files have their own key, keyTextFileTemp, which starts like keyTextFile for ordinary
// files. Mixing up the two gives a valid table with the wrong text in one row.
static constinit TCellKeyBinding PageGrid16_G2_Rows_B5[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextFileTemp, .SectionRef = &SelectedPageSection},
};
// C5 is the cell for the Temporary files row, the sixth of the seven texts.
static constinit TInObj PageGrid16_G2_Rows_C5[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Rows_B5[0]},
};
// The seventh and last of the text keys. What follows in this group is appearance.
static constinit TCellKeyBinding PageGrid16_G2_Rows_B6[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextLogWriting, .SectionRef = &SelectedPageSection},
};
// The last memo of the block. An eighth text would need a new binding and cell array here, a row
// in both row sets, and higher values in three fields of the group: RowCount, AltRowCount and
// TabLimit.
static constinit TInObj PageGrid16_G2_Rows_C6[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Rows_B6[0]},
};
// The colour belongs to keyText, although no memo in this group edits the text of that key. One
// colour thus stands beside the seven texts instead of one for each, and it is the same attribute
// that the page text group sets on other pages.
static constinit TCellKeyBinding PageGrid16_G2_Rows_B7[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// B7 and C7 are the eighth row. The colour field is the same as in the page text group on page 0.
static constinit TInObj PageGrid16_G2_Rows_C7[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageGrid16_G2_Rows_B7[0]},
};
// The shadow also hangs on keyText and takes the same three sub-keys as elsewhere. Colour and
// shadow are therefore set once for the page and not per kind of work.
static constinit TCellKeyBinding PageGrid16_G2_Rows_B8[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// The five-cell shadow layout again, with bindings 0, 1 and 2 in cells 0, 2 and 4.
static constinit TInObj PageGrid16_G2_Rows_C8[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageGrid16_G2_Rows_B8[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid16_G2_Rows_B8[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid16_G2_Rows_B8[2]},
};
// Seven text rows and then two appearance rows, nine in all. The order is significant for two
// numbers in the group: TabLimit 7 equals the number of text rows at the front, and the short set
// consists of those same seven rows.
static constinit TObjsRow PageGrid16_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Files"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Links"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Rows_C1},
    {.Flags = 2, .Caption = GRID_TEXT("Registry"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Rows_C2},
    {.Flags = 2, .Caption = GRID_TEXT("Ini entries"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Rows_C3},
    {.Flags = 2, .Caption = GRID_TEXT("Executions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Rows_C4},
    {.Flags = 2, .Caption = GRID_TEXT("Temporary files"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Rows_C5},
    {.Flags = 2, .Caption = GRID_TEXT("Log writing"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Rows_C6},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid16_G2_Rows_C7},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid16_G2_Rows_C8},
};
// Start of the short row set, which repeats the seven texts with records of its own. Each of its
// bindings has a twin in the full set with the same number, B0 here and B0 there, which makes a
// comparison of the two simple.
static constinit TCellKeyBinding PageGrid16_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextFile, .SectionRef = &SelectedPageSection},
};
// The files memo once more. Nothing in the cell shows which set it belongs to except the Alt in
// its name and in its binding.
static constinit TInObj PageGrid16_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Alt_B0[0]},
};
// The links text, the twin of PageGrid16_G2_Rows_B1.
static constinit TCellKeyBinding PageGrid16_G2_Alt_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextLink, .SectionRef = &SelectedPageSection},
};
// When cells are copied between the two sets, the Binding pointer has to be changed as well. A
// cell of this set that pointed into the other set's bindings would still compile.
static constinit TInObj PageGrid16_G2_Alt_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Alt_B1[0]},
};
// The registry text, the twin of B2 in the full set.
static constinit TCellKeyBinding PageGrid16_G2_Alt_B2[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextReg, .SectionRef = &SelectedPageSection},
};
// The cell for the Registry row of the short set, with the same FontSource and offsets as its
// twin.
static constinit TInObj PageGrid16_G2_Alt_C2[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Alt_B2[0]},
};
// The ini entries text, the twin of B3.
static constinit TCellKeyBinding PageGrid16_G2_Alt_B3[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextIniFileEntry, .SectionRef = &SelectedPageSection},
};
// The numbering runs in parallel with the full set up to C6. C7 and C8 have no twin because they
// are the colour and shadow rows.
static constinit TInObj PageGrid16_G2_Alt_C3[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Alt_B3[0]},
};
// The executions text, the twin of B4.
static constinit TCellKeyBinding PageGrid16_G2_Alt_B4[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextExec, .SectionRef = &SelectedPageSection},
};
// The memo for executions in the short set.
static constinit TInObj PageGrid16_G2_Alt_C4[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Alt_B4[0]},
};
// The temporary files text, the twin of B5.
static constinit TCellKeyBinding PageGrid16_G2_Alt_B5[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextFileTemp, .SectionRef = &SelectedPageSection},
};
// The memo for temporary files in the short set.
static constinit TInObj PageGrid16_G2_Alt_C5[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Alt_B5[0]},
};
// The log writing text, the twin of B6 and the last binding of the short set.
static constinit TCellKeyBinding PageGrid16_G2_Alt_B6[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTextLogWriting, .SectionRef = &SelectedPageSection},
};
// The memo for log writing in the short set, closing the seven.
static constinit TInObj PageGrid16_G2_Alt_C6[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G2_Alt_B6[0]},
};
// Captions, order, heights and colours match the first seven rows of the full set. Unlike the
// short sets of the text groups with one memo, this one is still seven rows long, because what it
// leaves out is only the appearance.
static constinit TObjsRow PageGrid16_G2_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Files"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Alt_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Links"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Alt_C1},
    {.Flags = 2, .Caption = GRID_TEXT("Registry"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Alt_C2},
    {.Flags = 2, .Caption = GRID_TEXT("Ini entries"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Alt_C3},
    {.Flags = 2, .Caption = GRID_TEXT("Executions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Alt_C4},
    {.Flags = 2, .Caption = GRID_TEXT("Temporary files"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Alt_C5},
    {.Flags = 2, .Caption = GRID_TEXT("Log writing"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G2_Alt_C6},
};
// This is the only group with a TabLimit. Its 7 is the number of text rows and also the
// AltRowCount, while RowCount 9 includes the colour and shadow rows. For example, adding one more
// text to both sets makes the three values 8, 10 and 8 in the order TabLimit, RowCount,
// AltRowCount. Only PageGrid16 lists the group.
static constinit TObjsRowGroup PageGrid16_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Page text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 9, .TabLimit = 7, .Color = 0xDEFFFF, .Rows = PageGrid16_G2_Rows, .AltRowCount = 7, .AltRows = PageGrid16_G2_Alt};

// Page 16: Bar
static constinit TCellKeyBinding PageGrid16_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SectionRef = &SelectedPageSection},
};
// The progress bar's text, stored under keyBar itself. The rows after it set attributes of that
// same key.
static constinit TInObj PageGrid16_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageGrid16_G3_Rows_B0[0]},
};
// A minimum width for the text of the bar, kept as vskMINW of keyBar. The same attribute name
// serves the backcloth texts, where the key is that of the text.
static constinit TCellKeyBinding PageGrid16_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskMINW, .SectionRef = &SelectedPageSection},
};
// The range comes from InitSpin0To1000, while the height field of the bar uses InitSpin0To300. The
// range belongs to the cell and not to the binding, so two cells on one attribute could offer
// different ranges.
static constinit TInObj PageGrid16_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &PageGrid16_G3_Rows_B1[0]},
};
// The bar's height is vskHEIGHT. It is a plain height and not one of the minimum values such as
// vskMINH used by the title.
static constinit TCellKeyBinding PageGrid16_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskHEIGHT, .SectionRef = &SelectedPageSection},
};
// This spin stands at Left 4 though it is the first cell in its row. Lone spins are placed this
// way here, whereas colour fields and combos at the start of a row use Left 2.
static constinit TInObj PageGrid16_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageGrid16_G3_Rows_B2[0]},
};
// Four bindings for two fillings: a preview and a set button for vskFOREGROUND, then the same for
// vskBACKGROUND. There are no clear bindings, in contrast to the other background rows, which have
// a third one for that.
static constinit TCellKeyBinding PageGrid16_G3_Rows_B3[4] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskFOREGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskFOREGROUND, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
};
// Cells and bindings run in step here, 0 to 3, because the row contains no labels. The first pair
// is the foreground and the second the background. As no caption tells the user which is which,
// the order of the pairs should not be changed lightly.
static constinit TInObj PageGrid16_G3_Rows_C3[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &PageGrid16_G3_Rows_B3[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &PageGrid16_G3_Rows_B3[1]},
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 4, .Binding = &PageGrid16_G3_Rows_B3[2]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &PageGrid16_G3_Rows_B3[3]},
};
// The usual border trio on keyBar. The sub-keys are the same as for the status bar, so only KeyRef
// needs checking when the block is copied.
static constinit TCellKeyBinding PageGrid16_G3_Rows_B4[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The line sample takes cell 0 and has no binding, so the bound cells are 1, 3 and 5. Its fixed
// size of 10 by 17 keeps it in front of the Borders control.
static constinit TInObj PageGrid16_G3_Rows_C4[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &PageGrid16_G3_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageGrid16_G3_Rows_B4[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &PageGrid16_G3_Rows_B4[2]},
};
// Edges and their mode for the bar. Each of these combos stores an attribute through
// StoreSubKeyCombo, so the translators are what make a shared routine fit different item lists.
static constinit TCellKeyBinding PageGrid16_G3_Rows_B5[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBar, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &SelectedPageSection},
};
// Both combos are 80 wide and 18 high, while the spins and colour fields are 17 high.
static constinit TInObj PageGrid16_G3_Rows_C5[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &PageGrid16_G3_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &PageGrid16_G3_Rows_B5[1]},
};
// Text, sizes, colours, borders and edges in six rows. The CellCount of the Color row is 4,
// against 3 for a Background row, because it has two previews with a set button each and no clear
// button.
static constinit TObjsRow PageGrid16_G3_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid16_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text min. width"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid16_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid16_G3_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Color"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid16_G3_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid16_G3_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid16_G3_Rows_C5},
};
// Only the progress page lists this group. It has no second row set, so the full set of rows is
// the only form of the bar's settings.
static constinit TObjsRowGroup PageGrid16_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Bar"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = PageGrid16_G3_Rows};

// Page 17: Buttons
static constinit TCellKeyBinding PageGrid17_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnPrev, .SectionRef = &SelectedPageSection},
};
// The last installer page can go back or close, and this is the text for going back. The key is
// keyBtnPrev as on the other pages.
static constinit TInObj PageGrid17_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid17_G4_Rows_B0[0]},
};
// The Exit text under keyBtnCanc. A binding for keyBtnNext is absent on this page.
static constinit TCellKeyBinding PageGrid17_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBtnCanc, .SectionRef = &SelectedPageSection},
};
// C1 is the Exit row here, while in the common group Exit is C2. The names count the rows of their
// own group only.
static constinit TInObj PageGrid17_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .Binding = &PageGrid17_G4_Rows_B1[0]},
};
// Previous and Exit only. The rows are written out instead of using the common group with its Next
// row, since a group cannot hide one of its rows by a setting in this table.
static constinit TObjsRow PageGrid17_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Previous"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid17_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Exit"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid17_G4_Rows_C1},
};
// PageGrid17 lists this in place of the common button group and also leaves out the next-page
// condition, so nothing in that grid refers to a following page.
static constinit TObjsRowGroup PageGrid17_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Buttons"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = PageGrid17_G4_Rows};

// Page 18: header BACKCLOTH_DEF
static constinit TInObj PageGrid18_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BACKCLOTH_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// Row pattern for help headers: Flags 1 with a fixed Height of 86, and the bottom, left and right
// line colours all set to 0x1FFFFFFF, a value outside the 24-bit colours. Ordinary rows set a grey
// bottom line, 0xC0C0C0, and leave the other two at their defaults.
static constinit TObjsRow PageGrid18_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = PageGrid18_G0_Rows_C0},
};
// Flags 0x400, a CaptionMarginX of 1 and no Caption mark the header groups. The single cell has no
// binding, so a header neither loads nor stores anything; its Caption and the InitHelpHeader
// routine are what it works with. The text BACKCLOTH_DEF is therefore a name to be kept as it is
// and not wording to be polished.
static constinit TObjsRowGroup PageGrid18_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = PageGrid18_G0_Rows};

// Page 18: BACKCLOTH
static constinit TCellKeyBinding PageGrid18_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadFormCheck, .OnStore = S::StoreFormCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyForm, .SectionRef = &GridName::secBACKCLOTH},
};
// This check switches an element on through keyForm with the form check routines. The section is
// the fixed secBACKCLOTH, as it is for the other bindings of page 18, so these groups do not
// depend on which page is selected.
static constinit TInObj PageGrid18_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &PageGrid18_G1_Rows_B0[0]},
};
// The same constant, vskBACKGROUND, is given as key and as sub-key. This is intended to be read
// twice: an entry with that name exists in the backcloth section, and its attribute of the same
// name holds the filling. Elsewhere the sub-key is the same but the key is the name of an element,
// such as keyTitle.
static constinit TCellKeyBinding PageGrid18_G1_Rows_B1[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::vskBACKGROUND, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::vskBACKGROUND, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::vskBACKGROUND, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
};
// Preview, set button and clear button in the usual order. The cells do not differ from other
// background rows; the unusual key is visible only in the bindings.
static constinit TInObj PageGrid18_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &PageGrid18_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &PageGrid18_G1_Rows_B1[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &PageGrid18_G1_Rows_B1[2]},
};
// The border attributes hang on the vskBACKGROUND key too, so filling and border of the backcloth
// are stored in one entry, while the Enabled check uses keyForm.
static constinit TCellKeyBinding PageGrid18_G1_Rows_B2[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::vskBACKGROUND, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::vskBACKGROUND, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::vskBACKGROUND, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// Cells 1, 3 and 5 take the three bindings. The width is limited by InitSpin0To300, like the other
// border widths in this file.
static constinit TInObj PageGrid18_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &PageGrid18_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageGrid18_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &PageGrid18_G1_Rows_B2[2]},
};
// Three rows are enough here: there are no text rows because the texts of the backcloth have
// groups of their own below, and no 3D edges row is offered.
static constinit TObjsRow PageGrid18_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Enabled"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G1_Rows_C2},
};
// The main settings of the backcloth, listed only by PageGrid18. The four text groups after it
// have linked grids, but this one has not, so Flags is 0 and no LinkIndex is set.
static constinit TObjsRowGroup PageGrid18_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("BACKCLOTH"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageGrid18_G1_Rows};

// Page 18: TITLE
static constinit TCellKeyBinding PageGrid18_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secBACKCLOTH},
};
// FontSource 0x400 is the bit of the backcloth title. The key is keyTitle, the same name as on
// ordinary pages, where the bit is 0x40. Section and bit together distinguish the two titles, so
// neither may be copied from the other without the change.
static constinit TInObj PageGrid18_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x400, .Left = 2, .Top = 1, .Binding = &PageGrid18_G2_Rows_B0[0]},
};
// The row has the caption Text, because the group caption already says TITLE.
static constinit TObjsRow PageGrid18_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid18_G2_Rows_C0},
};
// The linked grid for this group is BackclothTitleGrid. The text edited here appears there again,
// under the same key and with the same FontSource.
static constinit TObjsRowGroup PageGrid18_G2 = {.Flags = 0x10, .Caption = GRID_TEXT("TITLE"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid18_G2_Rows};

// Page 18: TEXT 1
static constinit TCellKeyBinding PageGrid18_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secBACKCLOTH},
};
// FontSource 0x800 for the first backcloth text. Its key is plain keyText, without a number,
// although the group is captioned TEXT 1; the numbers start with keyText2.
static constinit TInObj PageGrid18_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x800, .Left = 2, .Top = 1, .Binding = &PageGrid18_G3_Rows_B0[0]},
};
// One resizable text row with the usual 36 and 30. The four text groups of page 18 have the same
// row and differ only in their cells.
static constinit TObjsRow PageGrid18_G3_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid18_G3_Rows_C0},
};
// This links to BackclothText1Grid, so the number in the grid name follows the caption and not the
// key.
static constinit TObjsRowGroup PageGrid18_G3 = {.Flags = 0x10, .Caption = GRID_TEXT("TEXT 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid18_G3_Rows};

// Page 18: TEXT 2
static constinit TCellKeyBinding PageGrid18_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SectionRef = &GridName::secBACKCLOTH},
};
// FontSource 0x1000, paired with keyText2. The same pair has to appear in BackclothText2Grid.
static constinit TInObj PageGrid18_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1000, .Left = 2, .Top = 1, .Binding = &PageGrid18_G4_Rows_B0[0]},
};
// Same row as for TEXT 1. Only the Cells pointer leads to another text.
static constinit TObjsRow PageGrid18_G4_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid18_G4_Rows_C0},
};
// The link goes to BackclothText2Grid. These groups come in the order title, text 1, text 2, text
// 3, both in PageGrid18 and in PageGridLinks.
static constinit TObjsRowGroup PageGrid18_G4 = {.Flags = 0x10, .Caption = GRID_TEXT("TEXT 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid18_G4_Rows};

// Page 18: TEXT 3
static constinit TCellKeyBinding PageGrid18_G5_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SectionRef = &GridName::secBACKCLOTH},
};
// FontSource 0x2000, paired with keyText3. It is the highest of the font source bits in this file.
static constinit TInObj PageGrid18_G5_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x2000, .Left = 2, .Top = 1, .Binding = &PageGrid18_G5_Rows_B0[0]},
};
// The last of the four equal text rows.
static constinit TObjsRow PageGrid18_G5_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageGrid18_G5_Rows_C0},
};
// The link goes to BackclothText3Grid. With it each of the four backcloth texts has a short form
// on the page and a full form in a grid of its own.
static constinit TObjsRowGroup PageGrid18_G5 = {.Flags = 0x10, .Caption = GRID_TEXT("TEXT 3"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .LinkIndex = 1, .Rows = PageGrid18_G5_Rows};

// Page 18: BG Image 1
static constinit TCellKeyBinding PageGrid18_G6_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secBACKCLOTH},
};
// Image source cells follow one pattern: InitImageSourceItems as OnInit, Layout 0x100 and LinkBits
// 0x1000000. The routine and the bits accompany this control class wherever it is used in this
// file, so a new image row should carry them as well.
static constinit TInObj PageGrid18_G6_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageGrid18_G6_Rows_B0[0]},
};
// Position, horizontal offset and vertical offset as attributes of keyBCImgBG. Unlike the shadow
// offsets, both names here end in their direction, vskOFFX and vskOFFY. The combo translates with
// PicturePosFromText and PicturePosToText, while text positions use a different pair.
static constinit TCellKeyBinding PageGrid18_G6_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// The position combo is 100 wide, then come the two offsets. Cells 0, 2 and 4 use bindings 0, 1
// and 2. The offset spins have no OnInit, so no limit is set for them here, in contrast to the
// zoom field.
static constinit TInObj PageGrid18_G6_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageGrid18_G6_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid18_G6_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid18_G6_Rows_B1[2]},
};
// Zoom is a further attribute of the same image key. The source, the position and the zoom of a
// picture are thus three rows but one entry.
static constinit TCellKeyBinding PageGrid18_G6_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &GridName::secBACKCLOTH},
};
// InitSpinZoom gives this field its own range. The percent sign after it is a label without a
// binding, so it is not part of the value.
static constinit TInObj PageGrid18_G6_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &PageGrid18_G6_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// Image rows use the colour 0xF5F0FF, which sets them apart from the texts and the appearance
// rows. CellCount is 2 for the zoom row because the percent label counts.
static constinit TObjsRow PageGrid18_G6_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G6_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G6_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G6_Rows_C2},
};
// Two background pictures are possible, each with its own group. The group has no link and no
// short set, while the image groups of the page sub-grids do have one.
static constinit TObjsRowGroup PageGrid18_G6 = {.Flags = 0x0, .Caption = GRID_TEXT("BG Image 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageGrid18_G6_Rows};

// Page 18: BG Image 2
static constinit TCellKeyBinding PageGrid18_G7_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secBACKCLOTH},
};
// The second picture has the key keyBCImgBG2. The cell is otherwise the same as for the first,
// including the OnInit routine and LinkBits.
static constinit TInObj PageGrid18_G7_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageGrid18_G7_Rows_B0[0]},
};
// All the bindings in this group must end in keyBCImgBG2. A single one left at keyBCImgBG after
// copying would make the second group move or scale the first picture.
static constinit TCellKeyBinding PageGrid18_G7_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG2, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// The layout of the first picture repeated, with bindings 0, 1 and 2 in cells 0, 2 and 4.
static constinit TInObj PageGrid18_G7_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageGrid18_G7_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid18_G7_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageGrid18_G7_Rows_B1[2]},
};
// The zoom of the second picture, separate from that of the first.
static constinit TCellKeyBinding PageGrid18_G7_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgBG2, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &GridName::secBACKCLOTH},
};
// The same range routine and percent label as before.
static constinit TInObj PageGrid18_G7_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &PageGrid18_G7_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// Source, Position and Zoom in the same order as for picture 1, so the two groups can be compared
// row by row.
static constinit TObjsRow PageGrid18_G7_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G7_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G7_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageGrid18_G7_Rows_C2},
};
// The last group of PageGrid18. The names tell the picture numbers apart only by the presence of a
// 2, as with the text keys.
static constinit TObjsRowGroup PageGrid18_G7 = {.Flags = 0x0, .Caption = GRID_TEXT("BG Image 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageGrid18_G7_Rows};

// TITLE_DEF (sub-grid of Page 0): header TITLE_DEF
static constinit TInObj PageTitleGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("TITLE_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// Every sub-grid starts with a header row of this shape. It repeats the row of the backcloth page,
// so changes to the look of the headers have to be made in each of these rows.
static constinit TObjsRow PageTitleGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = PageTitleGrid_G0_Rows_C0},
};
// The header of the grid that PageGrid0_G2 links to. Sub-grids have their own header group, while
// the grids of pages 0 to 17 begin with BasicsGrid1_G0.
static constinit TObjsRowGroup PageTitleGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = PageTitleGrid_G0_Rows};

// TITLE_DEF (sub-grid of Page 0): Page title
static constinit TCellKeyBinding PageTitleGrid_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskMINH, .SectionRef = &SelectedPageSection},
};
// The minimum height of the whole title area is kept as an attribute of keyTitleImg, not of
// keyTitle. The header text has another minimum height under keyTitle, in the next group, so two
// rows with the caption Minimum height edit different values.
static constinit TInObj PageTitleGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B0[0]},
};
// The padding names are mixed: the top distance is vskOFFY, the left and right ones are vskGAPL
// and vskGAPR. There is no bottom value. The vskOFFY attribute of keyTitle is also bound to the
// Top margin row of the Header group, so both rows show and change the same number.
static constinit TCellKeyBinding PageTitleGrid_G1_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskGAPL, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskGAPR, .SectionRef = &SelectedPageSection},
};
// Three pairs of label and spin: a binding with index i serves cell 2i + 1, so binding 2 for the
// right side is used by cell 5. The labels carry the only hint to the user which distance is
// meant, and their order here is Top, Left, Right.
static constinit TInObj PageTitleGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Right:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B1[2]},
};
// Background of the title area, stored under keyTitle. The footer has no background of its own in
// these tables, since keyTitle2 is never combined with this sub-key.
static constinit TCellKeyBinding PageTitleGrid_G1_Rows_B2[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
};
// The standard trio of preview, set and clear. The set button has InitBackgroundButton, without
// which it would lack the setup that the other set buttons get.
static constinit TInObj PageTitleGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &PageTitleGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B2[2]},
};
// Border attributes of the title, again under keyTitle. The area settings and the header text
// therefore share one key, although they are edited in two groups.
static constinit TCellKeyBinding PageTitleGrid_G1_Rows_B3[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The standard border row with the sample first. Bindings 0, 1 and 2 sit in cells 1, 3 and 5.
static constinit TInObj PageTitleGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &PageTitleGrid_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B3[2]},
};
// The 3D edges of the title area. A change to the list of edge modes affects each of the groups
// that use these translators, not just this one.
static constinit TCellKeyBinding PageTitleGrid_G1_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &SelectedPageSection},
};
// Edges, label, mode: cells 0 and 2 are bound. Both offsets are as in the other edges rows, 2 for
// the first combo and 4 for the one after the label.
static constinit TInObj PageTitleGrid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &PageTitleGrid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &PageTitleGrid_G1_Rows_B4[1]},
};
// Five area settings. Two of them, Minimum height and Padding, are specific to the title;
// Background, Borders and 3D Edges have the same form as for the status bar.
static constinit TObjsRow PageTitleGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Minimum height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Padding"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G1_Rows_C4},
};
// This group sets the area as a whole; the header and footer texts and the picture come in the
// three groups after it. It has no short set, so its five rows are the only form.
static constinit TObjsRowGroup PageTitleGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Page title"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 5, .Color = 0xDEFFFF, .Rows = PageTitleGrid_G1_Rows};

// TITLE_DEF (sub-grid of Page 0): Header
static constinit TCellKeyBinding PageTitleGrid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &SelectedPageSection},
};
// The header text a second time, with the key and FontSource 0x40 of the memo in PageGrid0_G2.
// Both memos write the same entry.
static constinit TInObj PageTitleGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x40, .Left = 2, .Top = 1, .Binding = &PageTitleGrid_G2_Rows_B0[0]},
};
// Fonts are loaded by one common routine, LoadFontControl, but stored by a routine made for the
// particular text, here StoreTitleFont. So copying a font row means changing the store routine as
// well as the key; with only the key changed, the new row would store through the routine of the
// old text.
static constinit TCellKeyBinding PageTitleGrid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreTitleFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &SelectedPageSection},
};
// The font control stretches like an edit, with Layout 0x100 and no fixed width. It has no
// FontSource, in contrast to the text cells.
static constinit TInObj PageTitleGrid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &PageTitleGrid_G2_Rows_B1[0]},
};
// Text colour of the header as an attribute of keyTitle.
static constinit TCellKeyBinding PageTitleGrid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// A field of the standard width, 90. Its empty state is covered by the Default in the binding.
static constinit TInObj PageTitleGrid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageTitleGrid_G2_Rows_B2[0]},
};
// Shadow colour and offsets of the header, in the order colour, X, Y.
static constinit TCellKeyBinding PageTitleGrid_G2_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// The same five-cell arrangement as for the page text, bound to the title instead.
static constinit TInObj PageTitleGrid_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageTitleGrid_G2_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageTitleGrid_G2_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageTitleGrid_G2_Rows_B3[2]},
};
// Alignment is stored under vskALIGN. The banner panel uses the same sub-key name for the side it
// stands on, with different translators, so the meaning of vskALIGN depends on the key.
static constinit TCellKeyBinding PageTitleGrid_G2_Rows_B4[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &SelectedPageSection},
};
// The combo class TGrid_ComboBox_Plain_TextJust goes with TextAlignFromText and TextAlignToText,
// here and in the footer and backcloth grids. It is 100 wide, wider than the 80 of the edges
// combos.
static constinit TInObj PageTitleGrid_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageTitleGrid_G2_Rows_B4[0]},
};
// This is the second binding to vskOFFY of keyTitle; the first is the Top field in the Padding row
// of the previous group. Both use the same load and store routines, so they differ only in where
// they appear.
static constinit TCellKeyBinding PageTitleGrid_G2_Rows_B5[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// The spin is set up by InitSpin0To1000, the same range routine as for the minimum height.
static constinit TInObj PageTitleGrid_G2_Rows_C5[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &PageTitleGrid_G2_Rows_B5[0]},
};
// The minimum height of the header text, under keyTitle. It is not the value in the group above,
// which belongs to keyTitleImg.
static constinit TCellKeyBinding PageTitleGrid_G2_Rows_B6[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskMINH, .SectionRef = &SelectedPageSection},
};
// The cell matches the one for the top margin, so the last two rows of this group line up.
static constinit TInObj PageTitleGrid_G2_Rows_C6[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &PageTitleGrid_G2_Rows_B6[0]},
};
// Text first, then font and colours, then placement. The footer has the same seven rows in the
// same order, with keyTitle2 in place of keyTitle.
static constinit TObjsRow PageTitleGrid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageTitleGrid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G2_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G2_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Top margin"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G2_Rows_C5},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G2_Rows_C6},
};
// The short set of the header group holds the text only. This is the third binding for the header
// text in the file, after the page grid and the full set, and all three must use the same key and
// routines.
static constinit TCellKeyBinding PageTitleGrid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &SelectedPageSection},
};
// The bit 0x40 has to be right here too, since this is the same text as in the full set.
static constinit TInObj PageTitleGrid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x40, .Left = 2, .Top = 1, .Binding = &PageTitleGrid_G2_Alt_B0[0]},
};
// The caption Text is kept in the short set, whereas the page text group has no caption in either
// set.
static constinit TObjsRow PageTitleGrid_G2_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageTitleGrid_G2_Alt_C0},
};
// Flags 0x1, seven rows in the full set and one in the short set. No LinkIndex is set: sub-grids
// are the end of the chain, and no group inside them appears in PageGridLinks.
static constinit TObjsRowGroup PageTitleGrid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Header"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 7, .Color = 0xDEFFFF, .Rows = PageTitleGrid_G2_Rows, .AltRowCount = 1, .AltRows = PageTitleGrid_G2_Alt};

// TITLE_DEF (sub-grid of Page 0): Footer
static constinit TCellKeyBinding PageTitleGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SectionRef = &SelectedPageSection},
};
// The footer text with its bit 0x80, the same pair as in PageGrid0_G2.
static constinit TInObj PageTitleGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x80, .Left = 2, .Top = 1, .Binding = &PageTitleGrid_G3_Rows_B0[0]},
};
// The store routine is StoreTitle2Font. It must follow the key keyTitle2, just as StoreTitleFont
// goes with keyTitle.
static constinit TCellKeyBinding PageTitleGrid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreTitle2Font, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SectionRef = &SelectedPageSection},
};
// The font control of the footer, laid out as for the header.
static constinit TInObj PageTitleGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &PageTitleGrid_G3_Rows_B1[0]},
};
// The footer has its own colour, so the two title texts need not match.
static constinit TCellKeyBinding PageTitleGrid_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The same colour field as in the header group. Its row number, 2, is also the same, which helps
// when both groups are changed together.
static constinit TInObj PageTitleGrid_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageTitleGrid_G3_Rows_B2[0]},
};
// The shadow of the footer, independent of that of the header because the key differs.
static constinit TCellKeyBinding PageTitleGrid_G3_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// Bindings 0, 1 and 2 are again spread over cells 0, 2 and 4.
static constinit TInObj PageTitleGrid_G3_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageTitleGrid_G3_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageTitleGrid_G3_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageTitleGrid_G3_Rows_B3[2]},
};
// Alignment of the footer text, with the same pair of translators as the header.
static constinit TCellKeyBinding PageTitleGrid_G3_Rows_B4[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &SelectedPageSection},
};
// The combo for the footer's alignment. The items come from the control class, so the header and
// the footer offer the same choices.
static constinit TInObj PageTitleGrid_G3_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageTitleGrid_G3_Rows_B4[0]},
};
// The vskOFFY attribute of keyTitle2 has no second control in the file, unlike that of keyTitle,
// which is also edited as top padding.
static constinit TCellKeyBinding PageTitleGrid_G3_Rows_B5[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// The range routine is the one used for the header's top margin.
static constinit TInObj PageTitleGrid_G3_Rows_C5[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &PageTitleGrid_G3_Rows_B5[0]},
};
// The footer's own minimum height, the third value with the caption Minimum height in this
// sub-grid.
static constinit TCellKeyBinding PageTitleGrid_G3_Rows_B6[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SubKeyRef = &GridName::vskMINH, .SectionRef = &SelectedPageSection},
};
// The last cell of the footer's full set.
static constinit TInObj PageTitleGrid_G3_Rows_C6[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &PageTitleGrid_G3_Rows_B6[0]},
};
// The rows mirror the header group one to one. A setting added to one of the two usually belongs
// in the other as well.
static constinit TObjsRow PageTitleGrid_G3_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageTitleGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G3_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G3_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G3_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Top margin"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G3_Rows_C5},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum height"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G3_Rows_C6},
};
// The short set for the footer: its text and nothing else.
static constinit TCellKeyBinding PageTitleGrid_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle2, .SectionRef = &SelectedPageSection},
};
// FontSource stays 0x80 in this copy of the memo.
static constinit TInObj PageTitleGrid_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x80, .Left = 2, .Top = 1, .Binding = &PageTitleGrid_G3_Alt_B0[0]},
};
// One text row with the same starting size as in the full set.
static constinit TObjsRow PageTitleGrid_G3_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageTitleGrid_G3_Alt_C0},
};
// The footer counterpart of PageTitleGrid_G2 with equal counts, 7 and 1.
static constinit TObjsRowGroup PageTitleGrid_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Footer"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 7, .Color = 0xDEFFFF, .Rows = PageTitleGrid_G3_Rows, .AltRowCount = 1, .AltRows = PageTitleGrid_G3_Alt};

// TITLE_DEF (sub-grid of Page 0): Title image
static constinit TCellKeyBinding PageTitleGrid_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The picture beside the title, under keyTitleImg. This key also carries the minimum height of the
// title area, so it holds more than the picture's own settings.
static constinit TInObj PageTitleGrid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageTitleGrid_G4_Rows_B0[0]},
};
// Position and offsets follow the general picture pattern. Here vskOFFY belongs to the picture;
// under keyTitle the same sub-key is the top distance of the text.
static constinit TCellKeyBinding PageTitleGrid_G4_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskPOS, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// The five cells of a picture position row: combo, X: label, spin, Y: label, spin.
static constinit TInObj PageTitleGrid_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageTitleGrid_G4_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageTitleGrid_G4_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageTitleGrid_G4_Rows_B1[2]},
};
// Zoom of the title picture, the last of its five attributes in this group after name, position
// and the two offsets.
static constinit TCellKeyBinding PageTitleGrid_G4_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &SelectedPageSection},
};
// The zoom field with InitSpinZoom and its percent label, as in the other picture groups.
static constinit TInObj PageTitleGrid_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &PageTitleGrid_G4_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// The three picture rows in their usual order. All of them use the image colour 0xF5F0FF.
static constinit TObjsRow PageTitleGrid_G4_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G4_Rows_C2},
};
// The short set of a picture group keeps the source row, so a picture can still be chosen while
// its placement is not shown.
static constinit TCellKeyBinding PageTitleGrid_G4_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitleImg, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// This copy needs InitImageSourceItems too. OnInit belongs to the cell, so the routine named in
// the full set does nothing for this one.
static constinit TInObj PageTitleGrid_G4_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageTitleGrid_G4_Alt_B0[0]},
};
// A single row, still captioned Source so that it reads the same in both sets.
static constinit TObjsRow PageTitleGrid_G4_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageTitleGrid_G4_Alt_C0},
};
// Three rows against one. The picture groups of the banner and of both backgrounds are built in
// the same way, while those of the backcloth page have no short set.
static constinit TObjsRowGroup PageTitleGrid_G4 = {.Flags = 0x1, .Caption = GRID_TEXT("Title image"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageTitleGrid_G4_Rows, .AltRowCount = 1, .AltRows = PageTitleGrid_G4_Alt};

// BANNER_DEF (sub-grid of Page 0): header BANNER_DEF
static constinit TInObj PageBannerGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BANNER_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row of the banner grid, equal to the other header rows apart from its cell.
static constinit TObjsRow PageBannerGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = PageBannerGrid_G0_Rows_C0},
};
// The header for the grid linked from the BANNER group. Its name, BANNER_DEF, is in the cell and
// not in the group, which has no Caption.
static constinit TObjsRowGroup PageBannerGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = PageBannerGrid_G0_Rows};

// BANNER_DEF (sub-grid of Page 0): BANNER
static constinit TCellKeyBinding PageBannerGrid_G1_Rows_B0[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &SideFromText, .ValueToText = &SideToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskWIDTH, .SectionRef = &SelectedPageSection},
};
// The side the panel stands on and its width share a row. The width may go up to the limit set by
// InitSpin0To1000, while the border width further down is held to the smaller range of
// InitSpin0To300.
static constinit TInObj PageBannerGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndAlign, .Width = 80, .Height = 18, .Left = 2, .Binding = &PageBannerGrid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To1000, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B0[1]},
};
// The gap is vskGAP of keyImage. In the backcloth groups the same sub-key is also bound to the key
// of an image, not to that of the text.
static constinit TCellKeyBinding PageBannerGrid_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskGAP, .SectionRef = &SelectedPageSection},
};
// A lone spin at Left 4, as for the bar's height and the title's minimum height.
static constinit TInObj PageBannerGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B1[0]},
};
// Filling of the banner panel. keyImage serves both the panel and the picture on it, so this key
// holds position, width, gap, filling, borders, edges and margins as well as the picture's own
// attributes.
static constinit TCellKeyBinding PageBannerGrid_G1_Rows_B2[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
};
// The set button in the middle is the only one of the three with an OnInit routine.
static constinit TInObj PageBannerGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &PageBannerGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B2[2]},
};
// The border trio for the panel. As elsewhere, only the colour has a Default.
static constinit TCellKeyBinding PageBannerGrid_G1_Rows_B3[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The leading sample has no binding, which is why the first bound cell has index 1.
static constinit TInObj PageBannerGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &PageBannerGrid_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B3[2]},
};
// The two edge attributes of the panel with the translators used for the other elements.
static constinit TCellKeyBinding PageBannerGrid_G1_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &SelectedPageSection},
};
// Edges and mode, with the label between them counted as a cell.
static constinit TInObj PageBannerGrid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &PageBannerGrid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B4[1]},
};
// Four margins, in the order left, top, right, bottom. The last letter of each sub-key, L, T, R or
// B, gives the side, and the order has to match the labels in the cell array.
static constinit TCellKeyBinding PageBannerGrid_G1_Rows_B5[4] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskMRGL, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskMRGT, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskMRGR, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskMRGB, .SectionRef = &SelectedPageSection},
};
// Eight cells for four bindings, the longest row in the file. A binding with index i belongs to
// cell 2i + 1: the bottom margin, binding 3, is used by cell 7. All four spins are limited by the
// same range routine.
static constinit TInObj PageBannerGrid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Right:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B5[2]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Bottom:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageBannerGrid_G1_Rows_B5[3]},
};
// Six rows for the panel. The CellCount of the Margins row is 8, the highest here, and must be
// adjusted by two if a margin is added or removed, since each has a label and a spin.
static constinit TObjsRow PageBannerGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Panel position"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Gap"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Margins"), .CaptionFormat = 0x100, .CellCount = 8, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G1_Rows_C5},
};
// These rows concern the panel as a whole. The picture and the two texts on it follow in the next
// three groups of PageBannerGrid.
static constinit TObjsRowGroup PageBannerGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("BANNER"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = PageBannerGrid_G1_Rows};

// BANNER_DEF (sub-grid of Page 0): Image
static constinit TCellKeyBinding PageBannerGrid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The banner picture is named under keyImage, the key that also holds the panel settings above.
static constinit TInObj PageBannerGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageBannerGrid_G2_Rows_B0[0]},
};
// Placement of the picture inside the panel: vskPOS and the two offsets. The panel's own placement
// is vskALIGN in the group before, so the two position rows in this grid set different things.
static constinit TCellKeyBinding PageBannerGrid_G2_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskPOS, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// The standard picture position row.
static constinit TInObj PageBannerGrid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageBannerGrid_G2_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBannerGrid_G2_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBannerGrid_G2_Rows_B1[2]},
};
// Zoom of the banner picture.
static constinit TCellKeyBinding PageBannerGrid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &SelectedPageSection},
};
// Two cells, of which the percent label has no binding.
static constinit TInObj PageBannerGrid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &PageBannerGrid_G2_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// The same three picture rows as in the title grid, with keyImage in their bindings.
static constinit TObjsRow PageBannerGrid_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G2_Rows_C2},
};
// Short set: source only, bound to the same vskIMGNAME attribute as the full set.
static constinit TCellKeyBinding PageBannerGrid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImage, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The cell repeats the OnInit routine and LinkBits of its twin, as both are full image source
// controls.
static constinit TInObj PageBannerGrid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageBannerGrid_G2_Alt_B0[0]},
};
// The one row that remains when position and zoom are left out.
static constinit TObjsRow PageBannerGrid_G2_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G2_Alt_C0},
};
// A picture group with counts 3 and 1, listed second after the header in effect: the panel
// settings come before it and the two texts after it.
static constinit TObjsRowGroup PageBannerGrid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Image"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageBannerGrid_G2_Rows, .AltRowCount = 1, .AltRows = PageBannerGrid_G2_Alt};

// BANNER_DEF (sub-grid of Page 0): Text 1
static constinit TCellKeyBinding PageBannerGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SectionRef = &SelectedPageSection},
};
// The first banner text again, with keyImgTxt and its bit 0x100 as in PageGrid0_G9.
static constinit TInObj PageBannerGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x100, .Left = 2, .Top = 1, .Binding = &PageBannerGrid_G3_Rows_B0[0]},
};
// The colour of banner text 1. There is no font row in this group, unlike the header and footer of
// the title.
static constinit TCellKeyBinding PageBannerGrid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The standard colour field.
static constinit TInObj PageBannerGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageBannerGrid_G3_Rows_B1[0]},
};
// The shadow of banner text 1, with the sub-keys used for other texts.
static constinit TCellKeyBinding PageBannerGrid_G3_Rows_B2[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// The shadow row for the banner, with cells 0, 2 and 4 bound.
static constinit TInObj PageBannerGrid_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageBannerGrid_G3_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBannerGrid_G3_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBannerGrid_G3_Rows_B2[2]},
};
// The text row has no caption, because the group caption, Text 1, serves for it. On the page grid
// both banner texts share one group, and there the rows do carry captions.
static constinit TObjsRow PageBannerGrid_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageBannerGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G3_Rows_C2},
};
// The text on its own for the short set.
static constinit TCellKeyBinding PageBannerGrid_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt, .SectionRef = &SelectedPageSection},
};
// Again the bit 0x100. Text and bit have to agree in all three places where this banner text is
// edited.
static constinit TInObj PageBannerGrid_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x100, .Left = 2, .Top = 1, .Binding = &PageBannerGrid_G3_Alt_B0[0]},
};
// No caption here either, so the row looks the same in both sets.
static constinit TObjsRow PageBannerGrid_G3_Alt[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageBannerGrid_G3_Alt_C0},
};
// Text, colour and shadow, or the text alone: the same construction as the page text group of page
// 0, with a lower text row of 36 in place of 86.
static constinit TObjsRowGroup PageBannerGrid_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Text 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageBannerGrid_G3_Rows, .AltRowCount = 1, .AltRows = PageBannerGrid_G3_Alt};

// BANNER_DEF (sub-grid of Page 0): Text 2
static constinit TCellKeyBinding PageBannerGrid_G4_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SectionRef = &SelectedPageSection},
};
// The second banner text, keyImgTxt2 with bit 0x200.
static constinit TInObj PageBannerGrid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x200, .Left = 2, .Top = 1, .Binding = &PageBannerGrid_G4_Rows_B0[0]},
};
// Its colour is a separate attribute under keyImgTxt2, so the two banner texts can be coloured
// independently.
static constinit TCellKeyBinding PageBannerGrid_G4_Rows_B1[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The field is a copy of the one in Text 1 with its own binding.
static constinit TInObj PageBannerGrid_G4_Rows_C1[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageBannerGrid_G4_Rows_B1[0]},
};
// The shadow of the second text.
static constinit TCellKeyBinding PageBannerGrid_G4_Rows_B2[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &SelectedPageSection},
};
// As in Text 1, five cells with three bindings.
static constinit TInObj PageBannerGrid_G4_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &PageBannerGrid_G4_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBannerGrid_G4_Rows_B2[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBannerGrid_G4_Rows_B2[2]},
};
// The rows equal those of Text 1; only the cell arrays behind them differ.
static constinit TObjsRow PageBannerGrid_G4_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageBannerGrid_G4_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G4_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBannerGrid_G4_Rows_C2},
};
// The short set for the second text.
static constinit TCellKeyBinding PageBannerGrid_G4_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyImgTxt2, .SectionRef = &SelectedPageSection},
};
// The bit 0x200 is repeated with the key keyImgTxt2.
static constinit TInObj PageBannerGrid_G4_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x200, .Left = 2, .Top = 1, .Binding = &PageBannerGrid_G4_Alt_B0[0]},
};
// One text row with the sizes of its twin.
static constinit TObjsRow PageBannerGrid_G4_Alt[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageBannerGrid_G4_Alt_C0},
};
// The last group of the banner grid. Text 1 and Text 2 are kept as two groups so that each can
// have its own short set.
static constinit TObjsRowGroup PageBannerGrid_G4 = {.Flags = 0x1, .Caption = GRID_TEXT("Text 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageBannerGrid_G4_Rows, .AltRowCount = 1, .AltRows = PageBannerGrid_G4_Alt};

// FORMBACKGROUND_DEF (sub-grid of Page 0): header FORMBACKGROUND_DEF
static constinit TInObj PageFormBackgroundGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("FORMBACKGROUND_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the form background grid.
static constinit TObjsRow PageFormBackgroundGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = PageFormBackgroundGrid_G0_Rows_C0},
};
// The header of the grid behind FORM BKG. The long name in the cell is an identifier, so it keeps
// its spelling without spaces.
static constinit TObjsRowGroup PageFormBackgroundGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = PageFormBackgroundGrid_G0_Rows};

// FORMBACKGROUND_DEF (sub-grid of Page 0): Form background
static constinit TCellKeyBinding PageFormBackgroundGrid_G1_Rows_B0[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The border of the form, with keyMainBK as key. Cells 1, 3 and 5 hold style, width and colour.
static constinit TInObj PageFormBackgroundGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &PageFormBackgroundGrid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageFormBackgroundGrid_G1_Rows_B0[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &PageFormBackgroundGrid_G1_Rows_B0[2]},
};
// The edges of the form, also under keyMainBK.
static constinit TCellKeyBinding PageFormBackgroundGrid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &SelectedPageSection},
};
// The standard edges row.
static constinit TInObj PageFormBackgroundGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &PageFormBackgroundGrid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &PageFormBackgroundGrid_G1_Rows_B1[1]},
};
// The filling of the form. This grid keeps its Background row last, while the title and banner
// grids place it before the borders, so the array numbers of these blocks do not match between the
// grids.
static constinit TCellKeyBinding PageFormBackgroundGrid_G1_Rows_B2[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
};
// The background trio, bound to the form's main key.
static constinit TInObj PageFormBackgroundGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &PageFormBackgroundGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &PageFormBackgroundGrid_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &PageFormBackgroundGrid_G1_Rows_B2[2]},
};
// Borders, edges, background: the order here equals that of PageBackgroundGrid_G1, the page area.
// Those two groups are twins that differ in their key.
static constinit TObjsRow PageFormBackgroundGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G1_Rows_C2},
};
// Settings of the form itself. Its first picture is stored under the same keyMainBK, and only the
// second picture has a key of its own.
static constinit TObjsRowGroup PageFormBackgroundGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Form|nbackground"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageFormBackgroundGrid_G1_Rows};

// FORMBACKGROUND_DEF (sub-grid of Page 0): Form image 1
static constinit TCellKeyBinding PageFormBackgroundGrid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// Form picture 1 is the vskIMGNAME attribute of keyMainBK, the entry that also holds the form's
// border and filling.
static constinit TInObj PageFormBackgroundGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageFormBackgroundGrid_G2_Rows_B0[0]},
};
// Placement of form picture 1. No sub-key is used both here and in the group for the form itself,
// so the two groups can share a key without touching each other's values.
static constinit TCellKeyBinding PageFormBackgroundGrid_G2_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskPOS, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// The standard picture position row, with free offsets and no range routine.
static constinit TInObj PageFormBackgroundGrid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageFormBackgroundGrid_G2_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageFormBackgroundGrid_G2_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageFormBackgroundGrid_G2_Rows_B1[2]},
};
// Zoom of form picture 1.
static constinit TCellKeyBinding PageFormBackgroundGrid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &SelectedPageSection},
};
// The zoom cell pair, spin and percent label.
static constinit TInObj PageFormBackgroundGrid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &PageFormBackgroundGrid_G2_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// The three picture rows for the first form picture.
static constinit TObjsRow PageFormBackgroundGrid_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G2_Rows_C2},
};
// The short set names the picture and leaves placement and zoom aside.
static constinit TCellKeyBinding PageFormBackgroundGrid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The source control with its own copy of the setup fields.
static constinit TInObj PageFormBackgroundGrid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageFormBackgroundGrid_G2_Alt_B0[0]},
};
// The Source row of the short set.
static constinit TObjsRow PageFormBackgroundGrid_G2_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G2_Alt_C0},
};
// The full set has three rows, the short set one. The caption carries the number 1, while the key
// keyMainBK has none.
static constinit TObjsRowGroup PageFormBackgroundGrid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Form image 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageFormBackgroundGrid_G2_Rows, .AltRowCount = 1, .AltRows = PageFormBackgroundGrid_G2_Alt};

// FORMBACKGROUND_DEF (sub-grid of Page 0): Form image 2
static constinit TCellKeyBinding PageFormBackgroundGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// Form picture 2 is stored under keyMainBK2. That key is used for nothing but this picture,
// whereas keyMainBK also describes the form.
static constinit TInObj PageFormBackgroundGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageFormBackgroundGrid_G3_Rows_B0[0]},
};
// Position and offsets of the second form picture.
static constinit TCellKeyBinding PageFormBackgroundGrid_G3_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// The same cells as for picture 1, with bindings of this group.
static constinit TInObj PageFormBackgroundGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageFormBackgroundGrid_G3_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageFormBackgroundGrid_G3_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageFormBackgroundGrid_G3_Rows_B1[2]},
};
// Zoom of the second form picture, independent of the first.
static constinit TCellKeyBinding PageFormBackgroundGrid_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &SelectedPageSection},
};
// The zoom field and its percent label.
static constinit TInObj PageFormBackgroundGrid_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &PageFormBackgroundGrid_G3_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// The row order matches form picture 1.
static constinit TObjsRow PageFormBackgroundGrid_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G3_Rows_C2},
};
// The short set of the second picture; its key is keyMainBK2, like that of the other bindings in
// this group.
static constinit TCellKeyBinding PageFormBackgroundGrid_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyMainBK2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The source control of the short set for picture 2.
static constinit TInObj PageFormBackgroundGrid_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageFormBackgroundGrid_G3_Alt_B0[0]},
};
// The Source row of the short set for picture 2.
static constinit TObjsRow PageFormBackgroundGrid_G3_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageFormBackgroundGrid_G3_Alt_C0},
};
// The last group of the form background grid. The two picture groups are alike except for their
// keys and captions.
static constinit TObjsRowGroup PageFormBackgroundGrid_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Form image 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageFormBackgroundGrid_G3_Rows, .AltRowCount = 1, .AltRows = PageFormBackgroundGrid_G3_Alt};

// BACKGROUND_DEF (sub-grid of Page 0): header BACKGROUND_DEF
static constinit TInObj PageBackgroundGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BACKGROUND_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the page background grid.
static constinit TObjsRow PageBackgroundGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = PageBackgroundGrid_G0_Rows_C0},
};
// The header of the grid behind PAGE BKG. The names BACKGROUND_DEF and FORMBACKGROUND_DEF are
// close to each other, so check which header belongs to which grid when copying.
static constinit TObjsRowGroup PageBackgroundGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = PageBackgroundGrid_G0_Rows};

// BACKGROUND_DEF (sub-grid of Page 0): Page area
static constinit TCellKeyBinding PageBackgroundGrid_G1_Rows_B0[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &SelectedPageSection, .Default = 0x1FFFFFFF},
};
// The border of the page area, bound to keyFormBK. In spite of its name this key does not describe
// the form, which is keyMainBK.
static constinit TInObj PageBackgroundGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &PageBackgroundGrid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &PageBackgroundGrid_G1_Rows_B0[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &PageBackgroundGrid_G1_Rows_B0[2]},
};
// The edges of the page area.
static constinit TCellKeyBinding PageBackgroundGrid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &EdgesFromText, .ValueToText = &EdgesToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskEDGES, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &GridEdgesModeFromText, .ValueToText = &EdgesModeToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskEDGESM, .SectionRef = &SelectedPageSection},
};
// The edges row, equal to that of the form grid apart from the bindings.
static constinit TInObj PageBackgroundGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_Edges, .Width = 80, .Height = 18, .Left = 2, .Binding = &PageBackgroundGrid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Mode:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_EdgesMode, .Width = 80, .Height = 18, .Left = 4, .Binding = &PageBackgroundGrid_G1_Rows_B1[1]},
};
// The filling of the page area, with preview, set and clear bindings on one attribute.
static constinit TCellKeyBinding PageBackgroundGrid_G1_Rows_B2[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &SelectedPageSection},
};
// The trio of cells for it.
static constinit TInObj PageBackgroundGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &PageBackgroundGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &PageBackgroundGrid_G1_Rows_B2[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &PageBackgroundGrid_G1_Rows_B2[2]},
};
// The same three rows as for the form, in the same order.
static constinit TObjsRow PageBackgroundGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("3D Edges"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G1_Rows_C2},
};
// The page area group. Together with its two picture groups it has the structure of
// PageFormBackgroundGrid, with keyFormBK for keyMainBK and keyFormBK2 for keyMainBK2.
static constinit TObjsRowGroup PageBackgroundGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Page area"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageBackgroundGrid_G1_Rows};

// BACKGROUND_DEF (sub-grid of Page 0): Page image 1
static constinit TCellKeyBinding PageBackgroundGrid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// Page picture 1 shares keyFormBK with the page area's border, edges and filling.
static constinit TInObj PageBackgroundGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageBackgroundGrid_G2_Rows_B0[0]},
};
// Placement of page picture 1 through the translators used for the other pictures of the page
// sub-grids.
static constinit TCellKeyBinding PageBackgroundGrid_G2_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskPOS, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// The picture position row for the page area.
static constinit TInObj PageBackgroundGrid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageBackgroundGrid_G2_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBackgroundGrid_G2_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBackgroundGrid_G2_Rows_B1[2]},
};
// Zoom of page picture 1.
static constinit TCellKeyBinding PageBackgroundGrid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &SelectedPageSection},
};
// The zoom spin with its range routine, followed by the label.
static constinit TInObj PageBackgroundGrid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &PageBackgroundGrid_G2_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// Source, Position and Zoom for page picture 1.
static constinit TObjsRow PageBackgroundGrid_G2_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G2_Rows_C2},
};
// The short set for page picture 1, bound to the picture name.
static constinit TCellKeyBinding PageBackgroundGrid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The source control for the short set, complete with its OnInit routine.
static constinit TInObj PageBackgroundGrid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageBackgroundGrid_G2_Alt_B0[0]},
};
// A single Source row.
static constinit TObjsRow PageBackgroundGrid_G2_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G2_Alt_C0},
};
// Built as the form picture groups are, with 3 and 1 rows.
static constinit TObjsRowGroup PageBackgroundGrid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Page image 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageBackgroundGrid_G2_Rows, .AltRowCount = 1, .AltRows = PageBackgroundGrid_G2_Alt};

// BACKGROUND_DEF (sub-grid of Page 0): Page image 2
static constinit TCellKeyBinding PageBackgroundGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// Page picture 2 has the key keyFormBK2 to itself.
static constinit TInObj PageBackgroundGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageBackgroundGrid_G3_Rows_B0[0]},
};
// Placement of page picture 2.
static constinit TCellKeyBinding PageBackgroundGrid_G3_Rows_B1[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &PicturePosFromText, .ValueToText = &PicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &SelectedPageSection},
};
// The same five cells as for picture 1.
static constinit TInObj PageBackgroundGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_WndPosition, .Width = 100, .Height = 18, .Left = 2, .Binding = &PageBackgroundGrid_G3_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBackgroundGrid_G3_Rows_B1[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &PageBackgroundGrid_G3_Rows_B1[2]},
};
// Zoom of page picture 2.
static constinit TCellKeyBinding PageBackgroundGrid_G3_Rows_B2[1] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskZOOM, .SectionRef = &SelectedPageSection},
};
// The zoom cells for picture 2.
static constinit TInObj PageBackgroundGrid_G3_Rows_C2[] = {
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpinZoom, .Left = 4, .Binding = &PageBackgroundGrid_G3_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("%"), .Left = 4},
};
// The three rows of page picture 2.
static constinit TObjsRow PageBackgroundGrid_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G3_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Zoom %"), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G3_Rows_C2},
};
// The short set for page picture 2.
static constinit TCellKeyBinding PageBackgroundGrid_G3_Alt_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFormBK2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// Its source control, a separate record from the one in the full set.
static constinit TInObj PageBackgroundGrid_G3_Alt_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &PageBackgroundGrid_G3_Alt_B0[0]},
};
// Its only row, with the caption used in the full set.
static constinit TObjsRow PageBackgroundGrid_G3_Alt[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Source"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = PageBackgroundGrid_G3_Alt_C0},
};
// The last group of the sub-grids that belong to page 0's backgrounds. From here on the bindings
// of the following grids use the fixed section secBACKCLOTH.
static constinit TObjsRowGroup PageBackgroundGrid_G3 = {.Flags = 0x1, .Caption = GRID_TEXT("Page image 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 3, .Color = 0xDEFFFF, .Rows = PageBackgroundGrid_G3_Rows, .AltRowCount = 1, .AltRows = PageBackgroundGrid_G3_Alt};

// BACKCLOTHTITLE_DEF (sub-grid of Page 18): header BACKCLOTHTITLE_DEF
static constinit TInObj BackclothTitleGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BACKCLOTHTITLE_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the backcloth title grid.
static constinit TObjsRow BackclothTitleGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BackclothTitleGrid_G0_Rows_C0},
};
// The header of the grid behind the TITLE group of page 18. The ordinary page title has a grid and
// header of its own, so the two title editors share no records.
static constinit TObjsRowGroup BackclothTitleGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BackclothTitleGrid_G0_Rows};

// BACKCLOTHTITLE_DEF (sub-grid of Page 18): TITLE
static constinit TCellKeyBinding BackclothTitleGrid_G1_Rows_B0[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextPosFromText, .ValueToText = &TextPosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// Texts on the backcloth are placed freely, so their position combo is
// TGrid_ComboBox_Plain_TextPos_Full with TextPosFromText and TextPosToText. The combos for
// pictures use WndPosition with the PicturePos pair, and the two kinds cannot be exchanged by
// changing the class alone.
static constinit TInObj BackclothTitleGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextPos_Full, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothTitleGrid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B0[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B0[2]},
};
// Minimum width and height as two bindings for one row. The next array does the same for the
// maximum values, and only the MIN or MAX in the sub-key tells them apart.
static constinit TCellKeyBinding BackclothTitleGrid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskMINW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskMINH, .SectionRef = &GridName::secBACKCLOTH},
};
// W: and H: are fixed labels, so bindings 0 and 1 sit in cells 1 and 3. InitSpin0To10000 is the
// widest of the 0-based ranges used in this file and serves only these dimensions of backcloth
// texts.
static constinit TInObj BackclothTitleGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B1[1]},
};
// The maximum width and height. Nothing in the table relates them to the minimum values; the four
// are separate attributes without an update routine between them.
static constinit TCellKeyBinding BackclothTitleGrid_G1_Rows_B2[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskMAXW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskMAXH, .SectionRef = &GridName::secBACKCLOTH},
};
// The cells equal those of the minimum row, labels included. Only the row caption tells the user
// which of the two is being edited.
static constinit TInObj BackclothTitleGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B2[1]},
};
// The filling behind the title text, stored under keyTitle in the backcloth section. The
// backcloth's own filling uses the key vskBACKGROUND instead.
static constinit TCellKeyBinding BackclothTitleGrid_G1_Rows_B3[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
};
// The usual three cells for it.
static constinit TInObj BackclothTitleGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &BackclothTitleGrid_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B3[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B3[2]},
};
// The border around the title text.
static constinit TCellKeyBinding BackclothTitleGrid_G1_Rows_B4[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// The border row with its sample, captions and three bound controls.
static constinit TInObj BackclothTitleGrid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &BackclothTitleGrid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B4[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B4[2]},
};
// Left and top margins belong to keyTitle, but the third binding switches to keyBCImgT: the gap is
// an attribute of the title's picture. A search for the text's key alone would miss it, and
// replacing the key in the whole array when copying the block would be a mistake.
static constinit TCellKeyBinding BackclothTitleGrid_G1_Rows_B5[3] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskMRGL, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskMRGT, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgT, .SubKeyRef = &GridName::vskGAP, .SectionRef = &GridName::secBACKCLOTH},
};
// Left, Top and Gap in cells 1, 3 and 5. Since one row mixes two keys, the user sees three like
// fields where two entries are changed.
static constinit TInObj BackclothTitleGrid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Gap:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothTitleGrid_G1_Rows_B5[2]},
};
// Six rows that place and frame the text. CellCount 4 for the two rows of dimensions stands for
// two labels and two spins each.
static constinit TObjsRow BackclothTitleGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum dims"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Maximum dims"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Margins"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G1_Rows_C5},
};
// The group is captioned TITLE and covers the box of the text. The wording, font and colours
// follow in the Text group, and the picture in the Image group.
static constinit TObjsRowGroup BackclothTitleGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("TITLE"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = BackclothTitleGrid_G1_Rows};

// BACKCLOTHTITLE_DEF (sub-grid of Page 18): Text
static constinit TCellKeyBinding BackclothTitleGrid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secBACKCLOTH},
};
// The title wording again, with FontSource 0x400 as on page 18.
static constinit TInObj BackclothTitleGrid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x400, .Left = 2, .Top = 1, .Binding = &BackclothTitleGrid_G2_Rows_B0[0]},
};
// The font is stored by StoreBackclothTitleFont. The page title has the same key name, keyTitle,
// but a different section and a different store routine, so all of them must be right together.
static constinit TCellKeyBinding BackclothTitleGrid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreBackclothTitleFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secBACKCLOTH},
};
// The font control, stretched across the row.
static constinit TInObj BackclothTitleGrid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &BackclothTitleGrid_G2_Rows_B1[0]},
};
// The text colour of the backcloth title.
static constinit TCellKeyBinding BackclothTitleGrid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// The colour field for it.
static constinit TInObj BackclothTitleGrid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &BackclothTitleGrid_G2_Rows_B2[0]},
};
// The shadow of the backcloth title, with the sub-keys used for the page texts.
static constinit TCellKeyBinding BackclothTitleGrid_G2_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// Five cells, three bindings, as in the other shadow rows.
static constinit TInObj BackclothTitleGrid_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &BackclothTitleGrid_G2_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothTitleGrid_G2_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothTitleGrid_G2_Rows_B3[2]},
};
// Alignment and rotation share a row. Rotation, vskTXTDIR, is offered for the backcloth texts
// only; the header and footer of a page title have an alignment combo alone.
static constinit TCellKeyBinding BackclothTitleGrid_G2_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextRotationFromText, .ValueToText = &TextRotationToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SubKeyRef = &GridName::vskTXTDIR, .SectionRef = &GridName::secBACKCLOTH},
};
// Cells 0 and 2 are bound. The alignment combo is 100 wide and the one for rotation 80, with the
// label between them.
static constinit TInObj BackclothTitleGrid_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothTitleGrid_G2_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Rotation:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_TextRotation, .Width = 80, .Height = 18, .Left = 4, .Binding = &BackclothTitleGrid_G2_Rows_B4[1]},
};
// The row is captioned Text alignment although it also holds the rotation, which has its own label
// inside the row. Its CellCount is 3 for that reason, where the same row in the page title grid
// has 1.
static constinit TObjsRow BackclothTitleGrid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = BackclothTitleGrid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G2_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G2_Rows_C4},
};
// The short set: the wording without font, colours and alignment.
static constinit TCellKeyBinding BackclothTitleGrid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyTitle, .SectionRef = &GridName::secBACKCLOTH},
};
// The same memo as in the full set, with the bit 0x400.
static constinit TInObj BackclothTitleGrid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x400, .Left = 2, .Top = 1, .Binding = &BackclothTitleGrid_G2_Alt_B0[0]},
};
// One text row in place of five.
static constinit TObjsRow BackclothTitleGrid_G2_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = BackclothTitleGrid_G2_Alt_C0},
};
// Of the three groups after the header in this grid, only this one has a short set. The box
// settings before it and the picture after it have one form each.
static constinit TObjsRowGroup BackclothTitleGrid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 5, .Color = 0xDEFFFF, .Rows = BackclothTitleGrid_G2_Rows, .AltRowCount = 1, .AltRows = BackclothTitleGrid_G2_Alt};

// BACKCLOTHTITLE_DEF (sub-grid of Page 18): Image
static constinit TCellKeyBinding BackclothTitleGrid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgT, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secBACKCLOTH},
};
// The picture that accompanies the title is keyBCImgT, the key whose vskGAP appears in the Margins
// row above. The large pictures of the backcloth use keyBCImgBG and keyBCImgBG2.
static constinit TInObj BackclothTitleGrid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &BackclothTitleGrid_G3_Rows_B0[0]},
};
// The position is relative to the text, so the translators are BackclothPicturePosFromText and
// BackclothPicturePosToText and not the PicturePos pair. The sub-key is still vskPOS, so its
// values depend on the key it is used with.
static constinit TCellKeyBinding BackclothTitleGrid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &BackclothPicturePosFromText, .ValueToText = &BackclothPicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImgT, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
};
// The combo class names the relative positions. There are no offset spins in this row; the
// distance to the text is the gap set in the Margins row.
static constinit TInObj BackclothTitleGrid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_ImageRelativePos, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothTitleGrid_G3_Rows_B1[0]},
};
// Two rows: the picture and where it stands beside the text. No zoom is offered for pictures of
// this kind.
static constinit TObjsRow BackclothTitleGrid_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Image"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Image rel. pos."), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BackclothTitleGrid_G3_Rows_C1},
};
// The picture group of a backcloth text. It differs from the other picture groups in having two
// rows, another position list and no short set.
static constinit TObjsRowGroup BackclothTitleGrid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Image"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BackclothTitleGrid_G3_Rows};

// BACKCLOTHTEXT1_DEF (sub-grid of Page 18): header BACKCLOTHTEXT1_DEF
static constinit TInObj BackclothText1Grid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BACKCLOTHTEXT1_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the first backcloth text.
static constinit TObjsRow BackclothText1Grid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BackclothText1Grid_G0_Rows_C0},
};
// From here three grids follow that repeat the backcloth title grid for the numbered texts. Each
// has four groups in the same order, so a change to one of the four grids usually has to be made
// in all of them.
static constinit TObjsRowGroup BackclothText1Grid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BackclothText1Grid_G0_Rows};

// BACKCLOTHTEXT1_DEF (sub-grid of Page 18): TEXT 1
static constinit TCellKeyBinding BackclothText1Grid_G1_Rows_B0[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextPosFromText, .ValueToText = &TextPosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// The position row for text 1, with the text position list and two free offsets.
static constinit TInObj BackclothText1Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextPos_Full, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText1Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B0[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B0[2]},
};
// The minimum size of text 1. Its key is plain keyText in the backcloth section; on ordinary pages
// the same key name is the page text.
static constinit TCellKeyBinding BackclothText1Grid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskMINW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskMINH, .SectionRef = &GridName::secBACKCLOTH},
};
// Width before height, as in the title grid.
static constinit TInObj BackclothText1Grid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B1[1]},
};
// The maximum size of text 1.
static constinit TCellKeyBinding BackclothText1Grid_G1_Rows_B2[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskMAXW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskMAXH, .SectionRef = &GridName::secBACKCLOTH},
};
// The same labels and range routine as for the minimum size.
static constinit TInObj BackclothText1Grid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B2[1]},
};
// The filling behind text 1.
static constinit TCellKeyBinding BackclothText1Grid_G1_Rows_B3[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
};
// Preview, set and clear for it.
static constinit TInObj BackclothText1Grid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &BackclothText1Grid_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B3[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B3[2]},
};
// The border around text 1.
static constinit TCellKeyBinding BackclothText1Grid_G1_Rows_B4[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// The standard border row with bound cells 1, 3 and 5.
static constinit TInObj BackclothText1Grid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &BackclothText1Grid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B4[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B4[2]},
};
// For text 1 the gap belongs to keyBCImg, the picture key without a number. The title uses
// keyBCImgT in this place, and texts 2 and 3 use keyBCImg2 and keyBCImg3.
static constinit TCellKeyBinding BackclothText1Grid_G1_Rows_B5[3] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskMRGL, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskMRGT, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg, .SubKeyRef = &GridName::vskGAP, .SectionRef = &GridName::secBACKCLOTH},
};
// The three fields Left, Top and Gap, of which the last changes the picture's entry.
static constinit TInObj BackclothText1Grid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Gap:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText1Grid_G1_Rows_B5[2]},
};
// The six box rows of the title grid, repeated for text 1.
static constinit TObjsRow BackclothText1Grid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum dims"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Maximum dims"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Margins"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G1_Rows_C5},
};
// The box settings of text 1. The caption TEXT 1 equals that of the group on page 18 which links
// here.
static constinit TObjsRowGroup BackclothText1Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("TEXT 1"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = BackclothText1Grid_G1_Rows};

// BACKCLOTHTEXT1_DEF (sub-grid of Page 18): Text
static constinit TCellKeyBinding BackclothText1Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secBACKCLOTH},
};
// The wording of text 1 with its bit 0x800.
static constinit TInObj BackclothText1Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x800, .Left = 2, .Top = 1, .Binding = &BackclothText1Grid_G2_Rows_B0[0]},
};
// The store routine is StoreBackclothTextFont, without a number, in line with the plain key
// keyText.
static constinit TCellKeyBinding BackclothText1Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreBackclothTextFont, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secBACKCLOTH},
};
// The font control for text 1.
static constinit TInObj BackclothText1Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &BackclothText1Grid_G2_Rows_B1[0]},
};
// The text colour of text 1.
static constinit TCellKeyBinding BackclothText1Grid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// The colour field, with a fixed width of 90.
static constinit TInObj BackclothText1Grid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &BackclothText1Grid_G2_Rows_B2[0]},
};
// Shadow colour and offsets of text 1.
static constinit TCellKeyBinding BackclothText1Grid_G2_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// The shadow cells for text 1.
static constinit TInObj BackclothText1Grid_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &BackclothText1Grid_G2_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText1Grid_G2_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText1Grid_G2_Rows_B3[2]},
};
// Alignment and rotation of text 1.
static constinit TCellKeyBinding BackclothText1Grid_G2_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextRotationFromText, .ValueToText = &TextRotationToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SubKeyRef = &GridName::vskTXTDIR, .SectionRef = &GridName::secBACKCLOTH},
};
// The two combos with the Rotation: label between them.
static constinit TInObj BackclothText1Grid_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText1Grid_G2_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Rotation:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_TextRotation, .Width = 80, .Height = 18, .Left = 4, .Binding = &BackclothText1Grid_G2_Rows_B4[1]},
};
// The five rows of the title's Text group, repeated for text 1.
static constinit TObjsRow BackclothText1Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = BackclothText1Grid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G2_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G2_Rows_C4},
};
// The short set of text 1.
static constinit TCellKeyBinding BackclothText1Grid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText, .SectionRef = &GridName::secBACKCLOTH},
};
// The memo of the short set, again with 0x800.
static constinit TInObj BackclothText1Grid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x800, .Left = 2, .Top = 1, .Binding = &BackclothText1Grid_G2_Alt_B0[0]},
};
// The single row of the short set.
static constinit TObjsRow BackclothText1Grid_G2_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = BackclothText1Grid_G2_Alt_C0},
};
// Counts 5 and 1, as in the title grid.
static constinit TObjsRowGroup BackclothText1Grid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 5, .Color = 0xDEFFFF, .Rows = BackclothText1Grid_G2_Rows, .AltRowCount = 1, .AltRows = BackclothText1Grid_G2_Alt};

// BACKCLOTHTEXT1_DEF (sub-grid of Page 18): Image
static constinit TCellKeyBinding BackclothText1Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secBACKCLOTH},
};
// The picture beside text 1, under keyBCImg, the same key as the gap in the box settings.
static constinit TInObj BackclothText1Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &BackclothText1Grid_G3_Rows_B0[0]},
};
// Its position relative to the text, with the translators made for these pictures.
static constinit TCellKeyBinding BackclothText1Grid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &BackclothPicturePosFromText, .ValueToText = &BackclothPicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
};
// The combo of relative positions.
static constinit TInObj BackclothText1Grid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_ImageRelativePos, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText1Grid_G3_Rows_B1[0]},
};
// The captions are Image and Image rel. pos., whereas the groups for free-standing pictures use
// Source, Position and Zoom %.
static constinit TObjsRow BackclothText1Grid_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Image"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Image rel. pos."), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText1Grid_G3_Rows_C1},
};
// Two rows and no short set, as for the title's picture.
static constinit TObjsRowGroup BackclothText1Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Image"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BackclothText1Grid_G3_Rows};

// BACKCLOTHTEXT2_DEF (sub-grid of Page 18): header BACKCLOTHTEXT2_DEF
static constinit TInObj BackclothText2Grid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BACKCLOTHTEXT2_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the second backcloth text.
static constinit TObjsRow BackclothText2Grid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BackclothText2Grid_G0_Rows_C0},
};
// The header of the grid for text 2. Apart from keys, font bit, font routine and captions the grid
// repeats that of text 1.
static constinit TObjsRowGroup BackclothText2Grid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BackclothText2Grid_G0_Rows};

// BACKCLOTHTEXT2_DEF (sub-grid of Page 18): TEXT 2
static constinit TCellKeyBinding BackclothText2Grid_G1_Rows_B0[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextPosFromText, .ValueToText = &TextPosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// The position row for text 2.
static constinit TInObj BackclothText2Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextPos_Full, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText2Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B0[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B0[2]},
};
// The minimum size of text 2, under keyText2.
static constinit TCellKeyBinding BackclothText2Grid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskMINW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskMINH, .SectionRef = &GridName::secBACKCLOTH},
};
// The cells for it, with the widest range routine.
static constinit TInObj BackclothText2Grid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B1[1]},
};
// The maximum size of text 2.
static constinit TCellKeyBinding BackclothText2Grid_G1_Rows_B2[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskMAXW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskMAXH, .SectionRef = &GridName::secBACKCLOTH},
};
// The cells for it, equal to those of the minimum size.
static constinit TInObj BackclothText2Grid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B2[1]},
};
// The filling behind text 2.
static constinit TCellKeyBinding BackclothText2Grid_G1_Rows_B3[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
};
// Its three cells.
static constinit TInObj BackclothText2Grid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &BackclothText2Grid_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B3[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B3[2]},
};
// The border around text 2.
static constinit TCellKeyBinding BackclothText2Grid_G1_Rows_B4[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// The border cells for text 2.
static constinit TInObj BackclothText2Grid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &BackclothText2Grid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B4[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B4[2]},
};
// The number changes in both keys here: keyText2 for the margins and keyBCImg2 for the gap.
// Changing only one of them would tie the gap of one text to the picture of another.
static constinit TCellKeyBinding BackclothText2Grid_G1_Rows_B5[3] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskMRGL, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskMRGT, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg2, .SubKeyRef = &GridName::vskGAP, .SectionRef = &GridName::secBACKCLOTH},
};
// Left, Top and Gap for text 2.
static constinit TInObj BackclothText2Grid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Gap:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText2Grid_G1_Rows_B5[2]},
};
// The box rows of text 2, in the common order.
static constinit TObjsRow BackclothText2Grid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum dims"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Maximum dims"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Margins"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G1_Rows_C5},
};
// The box settings of text 2.
static constinit TObjsRowGroup BackclothText2Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("TEXT 2"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = BackclothText2Grid_G1_Rows};

// BACKCLOTHTEXT2_DEF (sub-grid of Page 18): Text
static constinit TCellKeyBinding BackclothText2Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SectionRef = &GridName::secBACKCLOTH},
};
// The wording of text 2 with its bit 0x1000.
static constinit TInObj BackclothText2Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1000, .Left = 2, .Top = 1, .Binding = &BackclothText2Grid_G2_Rows_B0[0]},
};
// Stored by StoreBackclothText2Font, whose number matches the key.
static constinit TCellKeyBinding BackclothText2Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreBackclothText2Font, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SectionRef = &GridName::secBACKCLOTH},
};
// The font control for text 2.
static constinit TInObj BackclothText2Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &BackclothText2Grid_G2_Rows_B1[0]},
};
// The text colour of text 2.
static constinit TCellKeyBinding BackclothText2Grid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// The colour field for text 2.
static constinit TInObj BackclothText2Grid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &BackclothText2Grid_G2_Rows_B2[0]},
};
// The shadow of text 2.
static constinit TCellKeyBinding BackclothText2Grid_G2_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// The shadow cells for text 2.
static constinit TInObj BackclothText2Grid_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &BackclothText2Grid_G2_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText2Grid_G2_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText2Grid_G2_Rows_B3[2]},
};
// Alignment and rotation of text 2.
static constinit TCellKeyBinding BackclothText2Grid_G2_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextRotationFromText, .ValueToText = &TextRotationToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SubKeyRef = &GridName::vskTXTDIR, .SectionRef = &GridName::secBACKCLOTH},
};
// The combos for them.
static constinit TInObj BackclothText2Grid_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText2Grid_G2_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Rotation:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_TextRotation, .Width = 80, .Height = 18, .Left = 4, .Binding = &BackclothText2Grid_G2_Rows_B4[1]},
};
// The five text rows for text 2.
static constinit TObjsRow BackclothText2Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = BackclothText2Grid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G2_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G2_Rows_C4},
};
// The short set of text 2.
static constinit TCellKeyBinding BackclothText2Grid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText2, .SectionRef = &GridName::secBACKCLOTH},
};
// Its memo, with the bit 0x1000 of the full set.
static constinit TInObj BackclothText2Grid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1000, .Left = 2, .Top = 1, .Binding = &BackclothText2Grid_G2_Alt_B0[0]},
};
// Its single row.
static constinit TObjsRow BackclothText2Grid_G2_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = BackclothText2Grid_G2_Alt_C0},
};
// The Text group of text 2, with counts 5 and 1.
static constinit TObjsRowGroup BackclothText2Grid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 5, .Color = 0xDEFFFF, .Rows = BackclothText2Grid_G2_Rows, .AltRowCount = 1, .AltRows = BackclothText2Grid_G2_Alt};

// BACKCLOTHTEXT2_DEF (sub-grid of Page 18): Image
static constinit TCellKeyBinding BackclothText2Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg2, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secBACKCLOTH},
};
// The picture beside text 2, under keyBCImg2.
static constinit TInObj BackclothText2Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &BackclothText2Grid_G3_Rows_B0[0]},
};
// Its position relative to text 2.
static constinit TCellKeyBinding BackclothText2Grid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &BackclothPicturePosFromText, .ValueToText = &BackclothPicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg2, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
};
// The combo of relative positions for text 2.
static constinit TInObj BackclothText2Grid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_ImageRelativePos, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText2Grid_G3_Rows_B1[0]},
};
// The two picture rows of text 2.
static constinit TObjsRow BackclothText2Grid_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Image"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Image rel. pos."), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText2Grid_G3_Rows_C1},
};
// The picture group of text 2.
static constinit TObjsRowGroup BackclothText2Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Image"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BackclothText2Grid_G3_Rows};

// BACKCLOTHTEXT3_DEF (sub-grid of Page 18): header BACKCLOTHTEXT3_DEF
static constinit TInObj BackclothText3Grid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("BACKCLOTHTEXT3_DEF"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the third backcloth text.
static constinit TObjsRow BackclothText3Grid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = BackclothText3Grid_G0_Rows_C0},
};
// The header of the last grid in this series.
static constinit TObjsRowGroup BackclothText3Grid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = BackclothText3Grid_G0_Rows};

// BACKCLOTHTEXT3_DEF (sub-grid of Page 18): TEXT 3
static constinit TCellKeyBinding BackclothText3Grid_G1_Rows_B0[3] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextPosFromText, .ValueToText = &TextPosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskOFFX, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// The position row for text 3.
static constinit TInObj BackclothText3Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextPos_Full, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText3Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B0[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B0[2]},
};
// The minimum size of text 3, under keyText3.
static constinit TCellKeyBinding BackclothText3Grid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskMINW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskMINH, .SectionRef = &GridName::secBACKCLOTH},
};
// The cells for the minimum size, width first.
static constinit TInObj BackclothText3Grid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B1[1]},
};
// The maximum size of text 3.
static constinit TCellKeyBinding BackclothText3Grid_G1_Rows_B2[2] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskMAXW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskMAXH, .SectionRef = &GridName::secBACKCLOTH},
};
// The cells for the maximum size.
static constinit TInObj BackclothText3Grid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("W:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B2[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("H:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To10000, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B2[1]},
};
// The filling behind text 3.
static constinit TCellKeyBinding BackclothText3Grid_G1_Rows_B3[3] = {
    {.OnLoad = L::LoadBackgroundPreview, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnStore = S::StoreBackgroundButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskBACKGROUND, .SectionRef = &GridName::secBACKCLOTH},
};
// Its preview and two buttons.
static constinit TInObj BackclothText3Grid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_BackgroundPreview_Square, .Width = 40, .Height = 17, .Left = 2, .Binding = &BackclothText3Grid_G1_Rows_B3[0]},
    {.ControlClass = K::TGrid_BtnSetV, .Width = 16, .OnInit = I::InitBackgroundButton, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B3[1]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B3[2]},
};
// The border around text 3.
static constinit TCellKeyBinding BackclothText3Grid_G1_Rows_B4[3] = {
    {.OnLoad = L::LoadBorders, .OnStore = S::StoreBorders, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskBRDM, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskBRDW, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskBRDC, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// The border cells for text 3.
static constinit TInObj BackclothText3Grid_G1_Rows_C4[] = {
    {.ControlClass = K::TGrid_HLine, .Width = 10, .Height = 17, .Left = 2},
    {.ControlClass = K::TGrid_Borders, .Width = 60, .Height = 17, .Left = 2, .Binding = &BackclothText3Grid_G1_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Width:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B4[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Color:"), .Left = 4},
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B4[2]},
};
// Margins under keyText3 and the gap under keyBCImg3, following the rule of the other texts that
// text and picture carry the same number.
static constinit TCellKeyBinding BackclothText3Grid_G1_Rows_B5[3] = {
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskMRGL, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskMRGT, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg3, .SubKeyRef = &GridName::vskGAP, .SectionRef = &GridName::secBACKCLOTH},
};
// Left, Top and Gap for text 3.
static constinit TInObj BackclothText3Grid_G1_Rows_C5[] = {
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Left:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B5[0]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Top:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B5[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Gap:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .OnInit = I::InitSpin0To300, .Left = 4, .Binding = &BackclothText3Grid_G1_Rows_B5[2]},
};
// The box rows of text 3.
static constinit TObjsRow BackclothText3Grid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Position"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G1_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Minimum dims"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Maximum dims"), .CaptionFormat = 0x100, .CellCount = 4, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G1_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Background"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G1_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Borders"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G1_Rows_C4},
    {.Flags = 1, .Caption = GRID_TEXT("Margins"), .CaptionFormat = 0x100, .CellCount = 6, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G1_Rows_C5},
};
// The box settings of text 3.
static constinit TObjsRowGroup BackclothText3Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("TEXT 3"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 6, .Color = 0xDEFFFF, .Rows = BackclothText3Grid_G1_Rows};

// BACKCLOTHTEXT3_DEF (sub-grid of Page 18): Text
static constinit TCellKeyBinding BackclothText3Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SectionRef = &GridName::secBACKCLOTH},
};
// The wording of text 3 with its bit 0x2000.
static constinit TInObj BackclothText3Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x2000, .Left = 2, .Top = 1, .Binding = &BackclothText3Grid_G2_Rows_B0[0]},
};
// Stored by StoreBackclothText3Font. With this one there are six font store routines in the file,
// two for the page title and four for the backcloth, against a single load routine.
static constinit TCellKeyBinding BackclothText3Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadFontControl, .OnStore = S::StoreBackclothText3Font, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SectionRef = &GridName::secBACKCLOTH},
};
// The font control for text 3.
static constinit TInObj BackclothText3Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_FontCtrl, .Layout = 0x100, .Left = 2, .Binding = &BackclothText3Grid_G2_Rows_B1[0]},
};
// The text colour of text 3.
static constinit TCellKeyBinding BackclothText3Grid_G2_Rows_B2[1] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskFGCLR, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
};
// The colour field for text 3.
static constinit TInObj BackclothText3Grid_G2_Rows_C2[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &BackclothText3Grid_G2_Rows_B2[0]},
};
// The shadow of text 3.
static constinit TCellKeyBinding BackclothText3Grid_G2_Rows_B3[3] = {
    {.OnLoad = L::LoadColour, .OnStore = S::StoreColour, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskSHDWCLR, .SectionRef = &GridName::secBACKCLOTH, .Default = 0x1FFFFFFF},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskSHDWOFF, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeySpin, .OnStore = S::StoreSubKeySpin, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskSHDWOFFY, .SectionRef = &GridName::secBACKCLOTH},
};
// The shadow cells for text 3.
static constinit TInObj BackclothText3Grid_G2_Rows_C3[] = {
    {.ControlClass = K::TGrid_ColorField, .Width = 90, .Height = 17, .Left = 2, .Binding = &BackclothText3Grid_G2_Rows_B3[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("X:"), .Left = 6},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText3Grid_G2_Rows_B3[1]},
    {.ControlClass = K::TGrid_Label, .Caption = GRID_TEXT("Y:"), .Left = 4},
    {.ControlClass = K::TGrid_SpinEdit, .Width = 50, .Height = 17, .Left = 4, .Binding = &BackclothText3Grid_G2_Rows_B3[2]},
};
// Alignment and rotation of text 3.
static constinit TCellKeyBinding BackclothText3Grid_G2_Rows_B4[2] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextAlignFromText, .ValueToText = &TextAlignToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskALIGN, .SectionRef = &GridName::secBACKCLOTH},
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &TextRotationFromText, .ValueToText = &TextRotationToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SubKeyRef = &GridName::vskTXTDIR, .SectionRef = &GridName::secBACKCLOTH},
};
// The combos for them.
static constinit TInObj BackclothText3Grid_G2_Rows_C4[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_TextJust, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText3Grid_G2_Rows_B4[0]},
    {.ControlClass = K::TGrid_Label_Line, .Caption = GRID_TEXT("Rotation:"), .Left = 6},
    {.ControlClass = K::TGrid_ComboBox_Plain_TextRotation, .Width = 80, .Height = 18, .Left = 4, .Binding = &BackclothText3Grid_G2_Rows_B4[1]},
};
// The five text rows for text 3.
static constinit TObjsRow BackclothText3Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = BackclothText3Grid_G2_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Font"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G2_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Text color"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G2_Rows_C2},
    {.Flags = 1, .Caption = GRID_TEXT("Text shadow"), .CaptionFormat = 0x100, .CellCount = 5, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G2_Rows_C3},
    {.Flags = 1, .Caption = GRID_TEXT("Text alignment"), .CaptionFormat = 0x100, .CellCount = 3, .Height = 16, .Color = 0xFFF8F0, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G2_Rows_C4},
};
// The short set of text 3.
static constinit TCellKeyBinding BackclothText3Grid_G2_Alt_B0[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyText3, .SectionRef = &GridName::secBACKCLOTH},
};
// Its memo, with the bit 0x2000.
static constinit TInObj BackclothText3Grid_G2_Alt_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x2000, .Left = 2, .Top = 1, .Binding = &BackclothText3Grid_G2_Alt_B0[0]},
};
// Its single row.
static constinit TObjsRow BackclothText3Grid_G2_Alt[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Text"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = BackclothText3Grid_G2_Alt_C0},
};
// The Text group of text 3. A fourth text would need, besides its grid, a group on page 18, an
// entry in PageGridLinks and a FontSource bit of its own.
static constinit TObjsRowGroup BackclothText3Grid_G2 = {.Flags = 0x1, .Caption = GRID_TEXT("Text"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 5, .Color = 0xDEFFFF, .Rows = BackclothText3Grid_G2_Rows, .AltRowCount = 1, .AltRows = BackclothText3Grid_G2_Alt};

// BACKCLOTHTEXT3_DEF (sub-grid of Page 18): Image
static constinit TCellKeyBinding BackclothText3Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadImageSource, .OnStore = S::StoreImageSource, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg3, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &GridName::secBACKCLOTH},
};
// The picture beside text 3, under keyBCImg3.
static constinit TInObj BackclothText3Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &BackclothText3Grid_G3_Rows_B0[0]},
};
// Its position relative to text 3.
static constinit TCellKeyBinding BackclothText3Grid_G3_Rows_B1[1] = {
    {.OnLoad = L::LoadSubKeyCombo, .OnStore = S::StoreSubKeyCombo, .TextToValue = &BackclothPicturePosFromText, .ValueToText = &BackclothPicturePosToText, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyBCImg3, .SubKeyRef = &GridName::vskPOS, .SectionRef = &GridName::secBACKCLOTH},
};
// The combo of relative positions for text 3.
static constinit TInObj BackclothText3Grid_G3_Rows_C1[] = {
    {.ControlClass = K::TGrid_ComboBox_Plain_ImageRelativePos, .Width = 100, .Height = 18, .Left = 2, .Binding = &BackclothText3Grid_G3_Rows_B1[0]},
};
// The two picture rows of text 3.
static constinit TObjsRow BackclothText3Grid_G3_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Image"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G3_Rows_C0},
    {.Flags = 1, .Caption = GRID_TEXT("Image rel. pos."), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = BackclothText3Grid_G3_Rows_C1},
};
// The last group of the backcloth sub-grids.
static constinit TObjsRowGroup BackclothText3Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Image"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = BackclothText3Grid_G3_Rows};

// INPUTFIELDS_INTRO (sub-grid of Page 0): header INPUTFIELDS_INTRO
static constinit TInObj IntroInputFieldsGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("INPUTFIELDS_INTRO"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the input field grids.
static constinit TObjsRow IntroInputFieldsGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = IntroInputFieldsGrid_G0_Rows_C0},
};
// Two grids use this header: IntroInputFieldsGrid and UserInputFieldsGrid. They share the object
// itself, not a copy, so the header cannot be changed for one of them alone.
static constinit TObjsRowGroup IntroInputFieldsGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = IntroInputFieldsGrid_G0_Rows};

// INPUTFIELDS_INTRO (sub-grid of Page 0): Input fields
static constinit TCellKeyBinding IntroInputFieldsGrid_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFields, .SectionRef = &SelectedPageSection},
};
// The check switches the fields on for the page through keyFields in the selected page's section.
// The fields themselves are kept elsewhere, in secUSER_FIELDS, so switching them off here touches
// a different entry from the ones that hold their captions.
static constinit TInObj IntroInputFieldsGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &IntroInputFieldsGrid_G1_Rows_B0[0]},
};
// Two bindings without key, sub-key or section, and without a store routine. The arrow and the
// selection label get what they show entirely from their load routines, which are written for this
// particular list, so the routine name is the only thing that ties them to it.
static constinit TCellKeyBinding IntroInputFieldsGrid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadIntroFieldsArrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadIntroFieldsSelCaption, .StoreLock = &GridChangeLock},
};
// A list row: the list's panel stands under its caption band (19 high),
// right of the arrow, and leaves the rest of the row to the current item's
// label under it.
static constinit TInObj IntroInputFieldsGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .LinkBits = 0x80000, .Binding = &IntroInputFieldsGrid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .LinkBits = 0x80000, .Binding = &IntroInputFieldsGrid_G1_Rows_B1[1]},
};
// Caption of the field chosen in the list, through routines and a key variable of its own. The
// section is secUSER_FIELDS for the intro page and for page 3 alike, which means the two sets of
// fields are told apart by their keys.
static constinit TCellKeyBinding IntroInputFieldsGrid_G1_Rows_B2[1] = {
    {.OnLoad = L::LoadIntroFieldCaption, .OnStore = S::StoreIntroFieldCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyIntroFieldCaption, .SectionRef = &GridName::secUSER_FIELDS},
};
// LinkBits 0x80000 is set on the arrow, the label and both item editors of this list. It marks
// them as belonging together; the corresponding cells of the page-3 list use 0x4 instead.
static constinit TInObj IntroInputFieldsGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .LinkBits = 0x80000, .Binding = &IntroInputFieldsGrid_G1_Rows_B2[0]},
};
// The initial value of a field is a second entry beside its caption, with the key variable
// GridKeyIntroFieldInit.
static constinit TCellKeyBinding IntroInputFieldsGrid_G1_Rows_B3[1] = {
    {.OnLoad = L::LoadIntroFieldInit, .OnStore = S::StoreIntroFieldInit, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyIntroFieldInit, .SectionRef = &GridName::secUSER_FIELDS},
};
// A memo, so the initial value can have several lines, while the caption is edited in one line. It
// carries the LinkBits of its list like the other item cells.
static constinit TInObj IntroInputFieldsGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .LinkBits = 0x80000, .Binding = &IntroInputFieldsGrid_G1_Rows_B3[0]},
};
// The check stands above the list. The list row has four cells here and five on pages 4 and 5,
// because there is no button with class TGrid_BitBtn_GoToTypesGroups in it.
static constinit TObjsRow IntroInputFieldsGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Visible"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = IntroInputFieldsGrid_G1_Rows_C0},
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = IntroInputFieldsGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Caption"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = IntroInputFieldsGrid_G1_Rows_C2},
    {.Flags = 2, .Caption = GRID_TEXT("Initial value"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = IntroInputFieldsGrid_G1_Rows_C3},
};
// The only group besides the header in the grid for the intro page's fields. PageGrid0_G4, which
// links here, has no rows at all, so this is the one place where these fields are edited.
static constinit TObjsRowGroup IntroInputFieldsGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Input fields"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = IntroInputFieldsGrid_G1_Rows};

// INPUTFIELDS_INTRO (sub-grid of Page 3): Input fields
static constinit TCellKeyBinding UserInputFieldsGrid_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadSettingCheck, .OnStore = S::StoreSettingCheck, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyFields, .SectionRef = &SelectedPageSection},
};
// The same check as for the intro page, with the same key. The section follows the selected page,
// so each page has its own switch.
static constinit TInObj UserInputFieldsGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_CheckBox, .Left = 2, .Binding = &UserInputFieldsGrid_G1_Rows_B0[0]},
};
// The arrow and label routines for the list of page 3. The only difference from the intro list at
// this point is in these two names.
static constinit TCellKeyBinding UserInputFieldsGrid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadUserFieldsArrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadUserFieldsSelCaption, .StoreLock = &GridChangeLock},
};
// The four cells of a list row again, with LinkBits 0x4 on the arrow and the label. The panel and
// the cell without a control class have no LinkBits in either list.
static constinit TInObj UserInputFieldsGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .LinkBits = 0x4, .Binding = &UserInputFieldsGrid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .LinkBits = 0x4, .Binding = &UserInputFieldsGrid_G1_Rows_B1[1]},
};
// Routines and key variable carry User in place of Intro. Section and cell layout are unchanged.
static constinit TCellKeyBinding UserInputFieldsGrid_G1_Rows_B2[1] = {
    {.OnLoad = L::LoadUserFieldCaption, .OnStore = S::StoreUserFieldCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyUserFieldCaption, .SectionRef = &GridName::secUSER_FIELDS},
};
// Taking the intro list's LinkBits into this cell would put the editor into the set of cells
// marked for the other list.
static constinit TInObj UserInputFieldsGrid_G1_Rows_C2[] = {
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 2, .LinkBits = 0x4, .Binding = &UserInputFieldsGrid_G1_Rows_B2[0]},
};
// The initial value of a field on page 3, under its own key variable.
static constinit TCellKeyBinding UserInputFieldsGrid_G1_Rows_B3[1] = {
    {.OnLoad = L::LoadUserFieldInit, .OnStore = S::StoreUserFieldInit, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyUserFieldInit, .SectionRef = &GridName::secUSER_FIELDS},
};
// The memo for it, with the bits of this list.
static constinit TInObj UserInputFieldsGrid_G1_Rows_C3[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .LinkBits = 0x4, .Binding = &UserInputFieldsGrid_G1_Rows_B3[0]},
};
// The rows equal those of the intro grid: check, list, caption and initial value.
static constinit TObjsRow UserInputFieldsGrid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Visible"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = UserInputFieldsGrid_G1_Rows_C0},
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = UserInputFieldsGrid_G1_Rows_C1},
    {.Flags = 1, .Caption = GRID_TEXT("Caption"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 16, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .Cells = UserInputFieldsGrid_G1_Rows_C2},
    {.Flags = 2, .Caption = GRID_TEXT("Initial value"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = UserInputFieldsGrid_G1_Rows_C3},
};
// Reached from PageGrid3_G4. The comment for this part names INPUTFIELDS_INTRO because the header
// group is shared with the intro grid.
static constinit TObjsRowGroup UserInputFieldsGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Input fields"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 4, .Color = 0xDEFFFF, .Rows = UserInputFieldsGrid_G1_Rows};

// ONPAGECONDITION (sub-grid of Page 0): header ONPAGECONDITION
static constinit TInObj PageOnConditionGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("ONPAGECONDITION"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the On - off condition grid.
static constinit TObjsRow PageOnConditionGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = PageOnConditionGrid_G0_Rows_C0},
};
// The header of the grid behind the On - off group.
static constinit TObjsRowGroup PageOnConditionGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = PageOnConditionGrid_G0_Rows};

// ONPAGECONDITION (sub-grid of Page 0): On - off  condition 
static constinit TCellKeyBinding PageOnConditionGrid_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadConditionTree, .OnStore = S::StoreConditionTree, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyConditionOs, .SectionRef = &SelectedPageSection},
};
// The control is a tree for OS versions, bound to keyConditionOs. The short label on the page grid
// does not show this entry; it loads keyCondition only, so a condition made up of OS versions
// alone is visible only here.
static constinit TInObj PageOnConditionGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_OsVersion_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &PageOnConditionGrid_G1_Rows_B0[0]},
};
// The second binding uses the same routines and differs in the key. The tree class in the cell
// decides which kind of condition is edited, and the key decides where it is kept.
static constinit TCellKeyBinding PageOnConditionGrid_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadConditionTree, .OnStore = S::StoreConditionTree, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyCondition, .SectionRef = &SelectedPageSection},
};
// The tree class for other conditions. The next-page condition and the option and selection grids
// use the same class for their conditions.
static constinit TInObj PageOnConditionGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &PageOnConditionGrid_G1_Rows_B1[0]},
};
// Condition rows start at 55 and may shrink to 30. They are resizable like the text rows but have
// the colour 0xDEFFFF, which the check and label rows also use.
static constinit TObjsRow PageOnConditionGrid_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("OS versions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageOnConditionGrid_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageOnConditionGrid_G1_Rows_C1},
};
// Two rows, both always present, with no short set and no tabs. The option and selection grids
// offer the same two trees in a group with Flags 0x800 and a TabKey on each row.
static constinit TObjsRowGroup PageOnConditionGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("On - off |ncondition "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = PageOnConditionGrid_G1_Rows};

// NEXTPAGECONDITION (sub-grid of Page 0): header NEXTPAGECONDITION
static constinit TInObj PageNextConditionGrid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("NEXTPAGECONDITION"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the next-page condition grid.
static constinit TObjsRow PageNextConditionGrid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = PageNextConditionGrid_G0_Rows_C0},
};
// The header of the grid behind the Next page group.
static constinit TObjsRowGroup PageNextConditionGrid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = PageNextConditionGrid_G0_Rows};

// NEXTPAGECONDITION (sub-grid of Page 0): Next page condition
static constinit TCellKeyBinding PageNextConditionGrid_G1_Rows_B0[1] = {
    {.OnLoad = L::LoadConditionTree, .OnStore = S::StoreConditionTree, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPAGENEXTCND, .SectionRef = &SelectedPageSection},
};
// The condition for leaving the page, under keyPAGENEXTCND, the entry shown by the label on the
// page grid. There is no tree for OS versions in this group.
static constinit TInObj PageNextConditionGrid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &PageNextConditionGrid_G1_Rows_B0[0]},
};
// The message is an entry of its own, keyPAGENEXTERR, and is kept as a language text, whereas the
// condition uses the condition tree routines. So one group mixes a value that can be translated
// with one that is not loaded as text.
static constinit TCellKeyBinding PageNextConditionGrid_G1_Rows_B1[1] = {
    {.OnLoad = L::LoadLanguageCaption, .OnStore = S::StoreLanguageCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyPAGENEXTERR, .SectionRef = &SelectedPageSection},
};
// An ordinary memo with FontSource 0x1 for the message.
static constinit TInObj PageNextConditionGrid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &PageNextConditionGrid_G1_Rows_B1[0]},
};
// The condition and the message that goes with it. The colours differ accordingly: 0xDEFFFF for
// the condition and 0xD0FFD0 for the text.
static constinit TObjsRow PageNextConditionGrid_G1_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("Next condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageNextConditionGrid_G1_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Error|nmessage"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = PageNextConditionGrid_G1_Rows_C1},
};
// Both values belong to the selected page's section, so each page has its own condition and its
// own message, although the pages share the group that links here.
static constinit TObjsRowGroup PageNextConditionGrid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Next page|ncondition"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = PageNextConditionGrid_G1_Rows};

// OPTIONS (sub-grid of Page 7): header OPTIONS
static constinit TInObj Option1Grid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("OPTIONS"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the option grids.
static constinit TObjsRow Option1Grid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = Option1Grid_G0_Rows_C0},
};
// One header for three grids: Option1Grid, Option2Grid and Option3Grid all list it as their first
// group. The number in its name only says with which of them it is defined.
static constinit TObjsRowGroup Option1Grid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = Option1Grid_G0_Rows};

// OPTIONS (sub-grid of Page 7): Options
static constinit TCellKeyBinding Option1Grid_G1_Rows_B0[2] = {
    {.OnLoad = L::LoadOption1Arrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadOption1SelCaption, .StoreLock = &GridChangeLock},
};
// The list row without LinkBits, unlike the lists of input fields. The arrow uses binding 0 and
// the selection label binding 1, with the panel and the cell without a control class between them.
static constinit TInObj Option1Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &Option1Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .Binding = &Option1Grid_G1_Rows_B0[1]},
};
// The list row is alone in its group. Condition, caption and image of an option each have a group
// of their own below it, instead of further rows here.
static constinit TObjsRow Option1Grid_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Option1Grid_G1_Rows_C0},
};
// The grid for page 7. The option lists are numbered in the order of their pages, not by page
// number: 1 is for page 7, 2 for page 9 and 3 for page 14.
static constinit TObjsRowGroup Option1Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option1Grid_G1_Rows};

// OPTIONS (sub-grid of Page 7): Condition 
static constinit TCellKeyBinding Option1Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadOption1OsVersions, .OnStore = S::StoreOption1OsVersions, .StoreLock = &GridChangeLock},
};
// The binding behind this tree has no key and no section. The routines LoadOption1OsVersions and
// StoreOption1OsVersions have to find the entry themselves, so a copy of this block for another
// list must change the routines; there is no key to change.
static constinit TInObj Option1Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_OsVersion_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Option1Grid_G2_Rows_B0[0]},
};
// The other condition of the option, through a second pair of routines. In PageOnConditionGrid one
// pair of routines serves both trees and the key tells them apart; here it is the other way round.
static constinit TCellKeyBinding Option1Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadOption1Condition, .OnStore = S::StoreOption1Condition, .StoreLock = &GridChangeLock},
};
// The tree for other conditions, laid out like the one for OS versions.
static constinit TInObj Option1Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Option1Grid_G2_Rows_B1[0]},
};
// Each row has a TabKey, 1 for the OS versions and 2 for the other condition. TabKey appears only
// in groups with Flags 0x800, so the flag and the keys have to be set together, and the keys
// within a group have to differ.
static constinit TObjsRow Option1Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("OS versions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 1, .Cells = Option1Grid_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 2, .Cells = Option1Grid_G2_Rows_C1},
};
// Flags 0x800 marks the groups whose rows carry a TabKey. There are six of them, one in each
// option grid and each selection grid, all with the same two rows.
static constinit TObjsRowGroup Option1Grid_G2 = {.Flags = 0x800, .Caption = GRID_TEXT("Condition "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Option1Grid_G2_Rows};

// OPTIONS (sub-grid of Page 7): Caption 
static constinit TCellKeyBinding Option1Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadOption1Caption, .OnStore = S::StoreOption1Caption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption1Caption, .SectionRef = &SelectedPageSection},
};
// The caption of the selected option. Here the section is that of the page, while the captions of
// setup types, groups and input fields are kept in fixed sections outside the page.
static constinit TInObj Option1Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &Option1Grid_G3_Rows_B0[0]},
};
// No row caption, since the group is named Caption and has only this row.
static constinit TObjsRow Option1Grid_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Option1Grid_G3_Rows_C0},
};
// The caption string ends in a space, as do those of the Condition and Image groups of these
// grids, while Options does not.
static constinit TObjsRowGroup Option1Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Caption "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option1Grid_G3_Rows};

// OPTIONS (sub-grid of Page 7): Image 
static constinit TCellKeyBinding Option1Grid_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadOption1Image, .OnStore = S::StoreOption1Image, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption1Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption1Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// A picture with a clear button beside it. This pairing is found only in the option and selection
// grids; the other picture rows have the source control alone. Both cells name the same key and
// sub-key, so the button clears the very picture that is shown.
static constinit TInObj Option1Grid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &Option1Grid_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &Option1Grid_G4_Rows_B0[1]},
};
// CellCount is 2 for the source control and the button. The stretched control comes first and the
// fixed button follows at Left 4.
static constinit TObjsRow Option1Grid_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = Option1Grid_G4_Rows_C0},
};
// An option has just a picture name, with no position or zoom, so a single row is enough and no
// short set exists.
static constinit TObjsRowGroup Option1Grid_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Image "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option1Grid_G4_Rows};

// OPTIONS (sub-grid of Page 9): Options
static constinit TCellKeyBinding Option2Grid_G1_Rows_B0[2] = {
    {.OnLoad = L::LoadOption2Arrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadOption2SelCaption, .StoreLock = &GridChangeLock},
};
// The list for page 9. Its cells are the same as for page 7, and only the two load routines carry
// the number 2.
static constinit TInObj Option2Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &Option2Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .Binding = &Option2Grid_G1_Rows_B0[1]},
};
// The list row with its four cells and the heights 100 and 55.
static constinit TObjsRow Option2Grid_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Option2Grid_G1_Rows_C0},
};
// Reached from PageGrid9_G4. Page 8 lies between the two and belongs to the selection grids.
static constinit TObjsRowGroup Option2Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option2Grid_G1_Rows};

// OPTIONS (sub-grid of Page 9): Condition 
static constinit TCellKeyBinding Option2Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadOption2OsVersions, .OnStore = S::StoreOption2OsVersions, .StoreLock = &GridChangeLock},
};
// The OS version tree of the second option list. As in the first list the number in the routine
// names is the only link to it.
static constinit TInObj Option2Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_OsVersion_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Option2Grid_G2_Rows_B0[0]},
};
// The other condition of an option in the second list.
static constinit TCellKeyBinding Option2Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadOption2Condition, .OnStore = S::StoreOption2Condition, .StoreLock = &GridChangeLock},
};
// Its tree, bound to the array directly above.
static constinit TInObj Option2Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Option2Grid_G2_Rows_B1[0]},
};
// TabKey 1 and 2 again. The keys repeat from grid to grid, so they count only within their group.
static constinit TObjsRow Option2Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("OS versions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 1, .Cells = Option2Grid_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 2, .Cells = Option2Grid_G2_Rows_C1},
};
// The condition group of the second list, with Flags 0x800.
static constinit TObjsRowGroup Option2Grid_G2 = {.Flags = 0x800, .Caption = GRID_TEXT("Condition "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Option2Grid_G2_Rows};

// OPTIONS (sub-grid of Page 9): Caption 
static constinit TCellKeyBinding Option2Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadOption2Caption, .OnStore = S::StoreOption2Caption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption2Caption, .SectionRef = &SelectedPageSection},
};
// The caption memo of the second list. Its key variable is GridKeyOption2Caption.
static constinit TInObj Option2Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &Option2Grid_G3_Rows_B0[0]},
};
// A single text row without a caption.
static constinit TObjsRow Option2Grid_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Option2Grid_G3_Rows_C0},
};
// The caption group of the second list.
static constinit TObjsRowGroup Option2Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Caption "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option2Grid_G3_Rows};

// OPTIONS (sub-grid of Page 9): Image 
static constinit TCellKeyBinding Option2Grid_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadOption2Image, .OnStore = S::StoreOption2Image, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption2Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption2Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// In this row the number 2 has to appear in the routines of the source control and in the key of
// both bindings. The clear button uses common routines, so for it the key alone decides which
// list's picture is cleared.
static constinit TInObj Option2Grid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &Option2Grid_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &Option2Grid_G4_Rows_B0[1]},
};
// The picture row of the second list.
static constinit TObjsRow Option2Grid_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = Option2Grid_G4_Rows_C0},
};
// The last group of Option2Grid.
static constinit TObjsRowGroup Option2Grid_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Image "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option2Grid_G4_Rows};

// OPTIONS (sub-grid of Page 14): Options
static constinit TCellKeyBinding Option3Grid_G1_Rows_B0[2] = {
    {.OnLoad = L::LoadOption3Arrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadOption3SelCaption, .StoreLock = &GridChangeLock},
};
// The list for page 14, with the routines numbered 3.
static constinit TInObj Option3Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &Option3Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .Binding = &Option3Grid_G1_Rows_B0[1]},
};
// The list row of the third option list.
static constinit TObjsRow Option3Grid_G1_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Option3Grid_G1_Rows_C0},
};
// Reached from PageGrid14_G4.
static constinit TObjsRowGroup Option3Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option3Grid_G1_Rows};

// OPTIONS (sub-grid of Page 14): Condition 
static constinit TCellKeyBinding Option3Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadOption3OsVersions, .OnStore = S::StoreOption3OsVersions, .StoreLock = &GridChangeLock},
};
// The OS version tree of the third list.
static constinit TInObj Option3Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_OsVersion_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Option3Grid_G2_Rows_B0[0]},
};
// The other condition of an option in the third list.
static constinit TCellKeyBinding Option3Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadOption3Condition, .OnStore = S::StoreOption3Condition, .StoreLock = &GridChangeLock},
};
// The tree for it.
static constinit TInObj Option3Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Option3Grid_G2_Rows_B1[0]},
};
// The two condition rows with their tab keys.
static constinit TObjsRow Option3Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("OS versions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 1, .Cells = Option3Grid_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 2, .Cells = Option3Grid_G2_Rows_C1},
};
// The condition group of the third list.
static constinit TObjsRowGroup Option3Grid_G2 = {.Flags = 0x800, .Caption = GRID_TEXT("Condition "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Option3Grid_G2_Rows};

// OPTIONS (sub-grid of Page 14): Caption 
static constinit TCellKeyBinding Option3Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadOption3Caption, .OnStore = S::StoreOption3Caption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption3Caption, .SectionRef = &SelectedPageSection},
};
// The caption memo, with GridKeyOption3Caption behind it.
static constinit TInObj Option3Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &Option3Grid_G3_Rows_B0[0]},
};
// The text row of the third list's caption.
static constinit TObjsRow Option3Grid_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Option3Grid_G3_Rows_C0},
};
// The caption group of the third list.
static constinit TObjsRowGroup Option3Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Caption "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option3Grid_G3_Rows};

// OPTIONS (sub-grid of Page 14): Image 
static constinit TCellKeyBinding Option3Grid_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadOption3Image, .OnStore = S::StoreOption3Image, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption3Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridKeyOption3Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The picture and its clear button, both on GridKeyOption3Image.
static constinit TInObj Option3Grid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &Option3Grid_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &Option3Grid_G4_Rows_B0[1]},
};
// The picture row of the third list.
static constinit TObjsRow Option3Grid_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = Option3Grid_G4_Rows_C0},
};
// The last of the option groups. A fourth option list would need its own load and store routines
// and key variables as well as these tables.
static constinit TObjsRowGroup Option3Grid_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Image "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Option3Grid_G4_Rows};

// SELECTION (sub-grid of Page 6): header SELECTION
static constinit TInObj Selection1Grid_G0_Rows_C0[] = {
    {.ControlClass = K::THlpHeader_Memo, .Caption = GRID_TEXT("SELECTION"), .OnInit = I::InitHelpHeader, .Layout = 0x612, .Column = 3},
};
// The header row for the selection grids.
static constinit TObjsRow Selection1Grid_G0_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 1, .Height = 86, .Color = 0xE8FFFF, .BottomLineColor = 0x1FFFFFFF, .LeftLineColor = 0x1FFFFFFF, .RightLineColor = 0x1FFFFFFF, .Cells = Selection1Grid_G0_Rows_C0},
};
// Shared by Selection1Grid, Selection2Grid and Selection3Grid, in the same way as the option
// header serves its three grids.
static constinit TObjsRowGroup Selection1Grid_G0 = {.Flags = 0x400, .CaptionMarginX = 1, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xE8FFFF, .Rows = Selection1Grid_G0_Rows};

// SELECTION (sub-grid of Page 6): Options
static constinit TCellKeyBinding Selection1Grid_G1_Rows_B0[2] = {
    {.OnStore = S::StoreMoreButtonWithText, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyVarName, .SectionRef = &SelectedPageSection},
};
// The linked variable belongs to the whole list and not to one item: its key is keyVarName in the
// page's section, with the neutral caption routines and not the language ones. The button offers
// VariablesMenu as its popup menu. Its binding has only a store routine, StoreMoreButtonWithText,
// and no key, so the text field beside it is the cell that holds the entry.
static constinit TInObj Selection1Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_BitBtn_More, .Width = 16, .PopupMenu = P::VariablesMenu, .Layout = 0x200, .Left = 2, .Binding = &Selection1Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 4, .Binding = &Selection1Grid_G1_Rows_B0[1]},
};
// The arrow and selection label of the list, loaded by routines for the first selection list.
static constinit TCellKeyBinding Selection1Grid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSelection1Arrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadSelection1SelCaption, .StoreLock = &GridChangeLock},
};
// The list cells, the same as for the options. The list is the second row here, so its arrays are
// numbered 1.
static constinit TInObj Selection1Grid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &Selection1Grid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .Binding = &Selection1Grid_G1_Rows_B1[1]},
};
// The row for the variable comes before the list. This is what sets the selection grids apart from
// the option grids, whose first group has the list row only.
static constinit TObjsRow Selection1Grid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Linked variable "), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = Selection1Grid_G1_Rows_C0},
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Selection1Grid_G1_Rows_C1},
};
// Two rows, against one in the option grids. Grid 1 belongs to page 6, grid 2 to page 8 and grid 3
// to page 13.
static constinit TObjsRowGroup Selection1Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Selection1Grid_G1_Rows};

// SELECTION (sub-grid of Page 6): Condition 
static constinit TCellKeyBinding Selection1Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadSelection1OsVersions, .OnStore = S::StoreSelection1OsVersions, .StoreLock = &GridChangeLock},
};
// The OS version tree for an item of the first selection list, with routines that carry Selection1
// in their names.
static constinit TInObj Selection1Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_OsVersion_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Selection1Grid_G2_Rows_B0[0]},
};
// The other condition of the item, without a key, as in the option grids.
static constinit TCellKeyBinding Selection1Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadSelection1Condition, .OnStore = S::StoreSelection1Condition, .StoreLock = &GridChangeLock},
};
// The tree for other conditions.
static constinit TInObj Selection1Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Selection1Grid_G2_Rows_B1[0]},
};
// The same two rows and tab keys as in the option grids, so the condition groups of the six grids
// have one form.
static constinit TObjsRow Selection1Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("OS versions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 1, .Cells = Selection1Grid_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 2, .Cells = Selection1Grid_G2_Rows_C1},
};
// The condition group of the first selection list.
static constinit TObjsRowGroup Selection1Grid_G2 = {.Flags = 0x800, .Caption = GRID_TEXT("Condition "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Selection1Grid_G2_Rows};

// SELECTION (sub-grid of Page 6): Caption 
static constinit TCellKeyBinding Selection1Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadSelection1Caption, .OnStore = S::StoreSelection1Caption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection1Caption, .SectionRef = &SelectedPageSection},
};
// The caption of the selected item, under GridKeySelection1Caption in the page's section.
static constinit TInObj Selection1Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &Selection1Grid_G3_Rows_B0[0]},
};
// The text row for it.
static constinit TObjsRow Selection1Grid_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Selection1Grid_G3_Rows_C0},
};
// The caption group of the first selection list.
static constinit TObjsRowGroup Selection1Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Caption "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Selection1Grid_G3_Rows};

// SELECTION (sub-grid of Page 6): Image 
static constinit TCellKeyBinding Selection1Grid_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadSelection1Image, .OnStore = S::StoreSelection1Image, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection1Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection1Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The picture of the item and its clear button, both on GridKeySelection1Image with the sub-key
// vskIMGNAME.
static constinit TInObj Selection1Grid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &Selection1Grid_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &Selection1Grid_G4_Rows_B0[1]},
};
// The picture row with its two cells.
static constinit TObjsRow Selection1Grid_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = Selection1Grid_G4_Rows_C0},
};
// The last group of Selection1Grid. From the condition group down, the selection grids and the
// option grids correspond group by group.
static constinit TObjsRowGroup Selection1Grid_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Image "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Selection1Grid_G4_Rows};

// SELECTION (sub-grid of Page 8): Options
static constinit TCellKeyBinding Selection2Grid_G1_Rows_B0[2] = {
    {.OnStore = S::StoreMoreButtonWithText, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyVarName, .SectionRef = &SelectedPageSection},
};
// The variable row of the second selection list. Its bindings equal those of the first in content,
// because keyVarName is looked up in the section of the selected page and needs no number.
static constinit TInObj Selection2Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_BitBtn_More, .Width = 16, .PopupMenu = P::VariablesMenu, .Layout = 0x200, .Left = 2, .Binding = &Selection2Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 4, .Binding = &Selection2Grid_G1_Rows_B0[1]},
};
// The numbered routines begin here: from this array on, Selection2 has to appear in the list and
// item bindings.
static constinit TCellKeyBinding Selection2Grid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSelection2Arrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadSelection2SelCaption, .StoreLock = &GridChangeLock},
};
// The list cells of the second selection list.
static constinit TInObj Selection2Grid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &Selection2Grid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .Binding = &Selection2Grid_G1_Rows_B1[1]},
};
// The variable and the list, as in the first selection grid.
static constinit TObjsRow Selection2Grid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Linked variable "), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = Selection2Grid_G1_Rows_C0},
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Selection2Grid_G1_Rows_C1},
};
// Reached from PageGrid8_G4.
static constinit TObjsRowGroup Selection2Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Selection2Grid_G1_Rows};

// SELECTION (sub-grid of Page 8): Condition 
static constinit TCellKeyBinding Selection2Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadSelection2OsVersions, .OnStore = S::StoreSelection2OsVersions, .StoreLock = &GridChangeLock},
};
// The OS version tree of the second selection list.
static constinit TInObj Selection2Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_OsVersion_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Selection2Grid_G2_Rows_B0[0]},
};
// The other condition of an item in the second list.
static constinit TCellKeyBinding Selection2Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadSelection2Condition, .OnStore = S::StoreSelection2Condition, .StoreLock = &GridChangeLock},
};
// The tree for it.
static constinit TInObj Selection2Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Selection2Grid_G2_Rows_B1[0]},
};
// The condition rows with TabKey 1 and 2.
static constinit TObjsRow Selection2Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("OS versions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 1, .Cells = Selection2Grid_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 2, .Cells = Selection2Grid_G2_Rows_C1},
};
// The condition group of the second selection list.
static constinit TObjsRowGroup Selection2Grid_G2 = {.Flags = 0x800, .Caption = GRID_TEXT("Condition "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Selection2Grid_G2_Rows};

// SELECTION (sub-grid of Page 8): Caption 
static constinit TCellKeyBinding Selection2Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadSelection2Caption, .OnStore = S::StoreSelection2Caption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection2Caption, .SectionRef = &SelectedPageSection},
};
// The caption memo, with GridKeySelection2Caption behind it.
static constinit TInObj Selection2Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &Selection2Grid_G3_Rows_B0[0]},
};
// The text row of the caption.
static constinit TObjsRow Selection2Grid_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Selection2Grid_G3_Rows_C0},
};
// The caption group of the second selection list.
static constinit TObjsRowGroup Selection2Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Caption "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Selection2Grid_G3_Rows};

// SELECTION (sub-grid of Page 8): Image 
static constinit TCellKeyBinding Selection2Grid_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadSelection2Image, .OnStore = S::StoreSelection2Image, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection2Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection2Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The picture and clear button on GridKeySelection2Image.
static constinit TInObj Selection2Grid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &Selection2Grid_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &Selection2Grid_G4_Rows_B0[1]},
};
// The picture row of the second selection list.
static constinit TObjsRow Selection2Grid_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = Selection2Grid_G4_Rows_C0},
};
// The last group of Selection2Grid.
static constinit TObjsRowGroup Selection2Grid_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Image "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Selection2Grid_G4_Rows};

// SELECTION (sub-grid of Page 13): Options
static constinit TCellKeyBinding Selection3Grid_G1_Rows_B0[2] = {
    {.OnStore = S::StoreMoreButtonWithText, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadNeutralCaption, .OnStore = S::StoreNeutralCaption, .StoreLock = &GridChangeLock, .KeyRef = &GridName::keyVarName, .SectionRef = &SelectedPageSection},
};
// The variable row of the third selection list, again without a number in its bindings.
static constinit TInObj Selection3Grid_G1_Rows_C0[] = {
    {.ControlClass = K::TGrid_BitBtn_More, .Width = 16, .PopupMenu = P::VariablesMenu, .Layout = 0x200, .Left = 2, .Binding = &Selection3Grid_G1_Rows_B0[0]},
    {.ControlClass = K::TGrid_Edit, .Height = 17, .Layout = 0x100, .FontSource = 0x1, .Left = 4, .Binding = &Selection3Grid_G1_Rows_B0[1]},
};
// The arrow and label routines of the third list.
static constinit TCellKeyBinding Selection3Grid_G1_Rows_B1[2] = {
    {.OnLoad = L::LoadSelection3Arrow, .StoreLock = &GridChangeLock},
    {.OnLoad = L::LoadSelection3SelCaption, .StoreLock = &GridChangeLock},
};
// The list cells of the third list.
static constinit TInObj Selection3Grid_G1_Rows_C1[] = {
    {.ControlClass = K::TGrid_ArrowLine, .Width = 16, .Layout = 0x200, .Left = 1, .Binding = &Selection3Grid_G1_Rows_B1[0]},
    {.ControlClass = K::TGrid_PlainPanel_TabPaint_GroupTypesColor, .Layout = 0xC02, .Left = 2},
    {.ControlClass = K::None, .Layout = 0xE04, .Top = 1, .HeightAdjust = -18},
    {.ControlClass = K::TGrid_Label, .Layout = 0x404, .Left = 4, .Top = 2, .Binding = &Selection3Grid_G1_Rows_B1[1]},
};
// The variable and the list of the third selection grid.
static constinit TObjsRow Selection3Grid_G1_Rows[] = {
    {.Flags = 1, .Caption = GRID_TEXT("Linked variable "), .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .Cells = Selection3Grid_G1_Rows_C0},
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 4, .Height = 100, .MinHeight = 55, .Color = 0xFFFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Selection3Grid_G1_Rows_C1},
};
// Reached from PageGrid13_G4.
static constinit TObjsRowGroup Selection3Grid_G1 = {.Flags = 0x0, .Caption = GRID_TEXT("Options"), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Selection3Grid_G1_Rows};

// SELECTION (sub-grid of Page 13): Condition 
static constinit TCellKeyBinding Selection3Grid_G2_Rows_B0[1] = {
    {.OnLoad = L::LoadSelection3OsVersions, .OnStore = S::StoreSelection3OsVersions, .StoreLock = &GridChangeLock},
};
// The OS version tree of the third selection list.
static constinit TInObj Selection3Grid_G2_Rows_C0[] = {
    {.ControlClass = K::TGrid_ConditionTree_OsVersion_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Selection3Grid_G2_Rows_B0[0]},
};
// The other condition of an item in the third list.
static constinit TCellKeyBinding Selection3Grid_G2_Rows_B1[1] = {
    {.OnLoad = L::LoadSelection3Condition, .OnStore = S::StoreSelection3Condition, .StoreLock = &GridChangeLock},
};
// The tree for it.
static constinit TInObj Selection3Grid_G2_Rows_C1[] = {
    {.ControlClass = K::TGrid_ConditionTree_Other_TopLine, .Layout = 0x302, .Left = 2, .Top = 1, .Binding = &Selection3Grid_G2_Rows_B1[0]},
};
// The condition rows of the third list.
static constinit TObjsRow Selection3Grid_G2_Rows[] = {
    {.Flags = 2, .Caption = GRID_TEXT("OS versions"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 1, .Cells = Selection3Grid_G2_Rows_C0},
    {.Flags = 2, .Caption = GRID_TEXT("Condition"), .CaptionFormat = 0x100, .CellCount = 1, .Height = 55, .MinHeight = 30, .Color = 0xDEFFFF, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .TabKey = 2, .Cells = Selection3Grid_G2_Rows_C1},
};
// The condition group of the third selection list.
static constinit TObjsRowGroup Selection3Grid_G2 = {.Flags = 0x800, .Caption = GRID_TEXT("Condition "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 2, .Color = 0xDEFFFF, .Rows = Selection3Grid_G2_Rows};

// SELECTION (sub-grid of Page 13): Caption 
static constinit TCellKeyBinding Selection3Grid_G3_Rows_B0[1] = {
    {.OnLoad = L::LoadSelection3Caption, .OnStore = S::StoreSelection3Caption, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection3Caption, .SectionRef = &SelectedPageSection},
};
// The caption memo, with GridKeySelection3Caption behind it.
static constinit TInObj Selection3Grid_G3_Rows_C0[] = {
    {.ControlClass = K::TGrid_Memo, .Layout = 0x302, .FontSource = 0x1, .Left = 2, .Top = 1, .Binding = &Selection3Grid_G3_Rows_B0[0]},
};
// The text row of the caption.
static constinit TObjsRow Selection3Grid_G3_Rows[] = {
    {.Flags = 2, .CaptionFormat = 0x100, .CellCount = 1, .Height = 36, .MinHeight = 30, .Color = 0xD0FFD0, .BottomLineColor = 0xC0C0C0, .GripColumn = 1, .Cells = Selection3Grid_G3_Rows_C0},
};
// The caption group of the third selection list.
static constinit TObjsRowGroup Selection3Grid_G3 = {.Flags = 0x0, .Caption = GRID_TEXT("Caption "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Selection3Grid_G3_Rows};

// SELECTION (sub-grid of Page 13): Image 
static constinit TCellKeyBinding Selection3Grid_G4_Rows_B0[2] = {
    {.OnLoad = L::LoadSelection3Image, .OnStore = S::StoreSelection3Image, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection3Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
    {.OnLoad = L::LoadClearButton, .OnStore = S::StoreClearButton, .StoreLock = &GridChangeLock, .KeyRef = &GridKeySelection3Image, .SubKeyRef = &GridName::vskIMGNAME, .SectionRef = &SelectedPageSection},
};
// The picture and clear button on GridKeySelection3Image.
static constinit TInObj Selection3Grid_G4_Rows_C0[] = {
    {.ControlClass = K::TGrid_ImageSource, .OnInit = I::InitImageSourceItems, .Layout = 0x100, .Left = 2, .LinkBits = 0x1000000, .Binding = &Selection3Grid_G4_Rows_B0[0]},
    {.ControlClass = K::TGrid_BitBtn_Clear, .Width = 16, .Left = 4, .Binding = &Selection3Grid_G4_Rows_B0[1]},
};
// The picture row of the third selection list.
static constinit TObjsRow Selection3Grid_G4_Rows[] = {
    {.Flags = 1, .CaptionFormat = 0x100, .CellCount = 2, .Height = 16, .Color = 0xF5F0FF, .BottomLineColor = 0xC0C0C0, .Cells = Selection3Grid_G4_Rows_C0},
};
// The last group of the tables. What follows only assembles the groups into grids, which is why it
// has to come after them: a name must be declared before its address can be taken.
static constinit TObjsRowGroup Selection3Grid_G4 = {.Flags = 0x0, .Caption = GRID_TEXT("Image "), .CaptionMarginX = 2, .CaptionFormat = 0x100, .RowCount = 1, .Color = 0xDEFFFF, .Rows = Selection3Grid_G4_Rows};

// A grid is a list of pointers to groups, so the same group can appear in many grids. GroupCount
// repeats the length of that list by hand and has to be changed with it. The first entry,
// BasicsGrid1_G0, is not defined among these tables. Page 0 has the only grid that lists
// PageGrid0_G4 and PageGrid0_G5, its input fields and its own buttons.
constinit TObjsRows PageGrid0 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid0_G4, &PageGrid0_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Page 1 takes its common groups from page 0 and replaces two: the readme text for the input
// fields, and the three-button group for the two-button one. Since the groups are shared objects
// and not const, anything written to PageGrid0_G2 through this grid is seen through the others
// too.
constinit TObjsRows PageGrid1 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid1_G4, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
constinit TObjsRows PageGrid2 = {.GroupCount = 11, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid2_G4, &PageGrid2_G5, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Only PageGrid3_G4 is special to this page. It is a caption with a link and no rows, so the
// fields are edited in UserInputFieldsGrid.
constinit TObjsRows PageGrid3 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid3_G4, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// The next-page group PageGrid0_G6 is missing here, and two groups of this page, list notes mode
// and setup types, take the place after the page text. The total is still ten.
constinit TObjsRows PageGrid4 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid4_G4, &PageGrid4_G5, &PageGrid1_G5, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Without the On - off group and without the next-page group. The list notes mode is borrowed from
// page 4, and the status bar defined for this page is also used by page 10. Eleven entries in all.
constinit TObjsRows PageGrid5 = {.GroupCount = 11, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G2, &PageGrid0_G3, &PageGrid4_G4, &PageGrid5_G4, &PageGrid5_G5, &PageGrid5_G6, &PageGrid1_G5, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Page 6 has the first of the selection lists. The grids of pages 6 to 9 are equal except for
// their fifth group, which holds the link to the page's own sub-grid.
constinit TObjsRows PageGrid6 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid6_G4, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Page 7 uses PageGrid7_G4 for its link to Option1Grid. Its content equals that of the page-6
// group, caption included, but it must be a separate object: PageGridLinks finds the sub-grid by
// the address of the group.
constinit TObjsRows PageGrid7 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid7_G4, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Page 8, with the second selection list behind PageGrid8_G4.
constinit TObjsRows PageGrid8 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid8_G4, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Page 9, with the second option list behind PageGrid9_G4.
constinit TObjsRows PageGrid9 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid9_G4, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Two text groups follow each other here, the ordinary page text and the browse dialog's text. The
// On - off group is left out, and the button group is the variant with Browse. The status bar is
// the group defined for page 5.
constinit TObjsRows PageGrid10 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G2, &PageGrid0_G3, &PageGrid10_G3, &PageGrid5_G6, &PageGrid10_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// The longest list, with four groups of this page between the page text and the buttons.
// GroupCount 13 is the highest value in the file.
constinit TObjsRows PageGrid11 = {.GroupCount = 13, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid11_G4, &PageGrid11_G5, &PageGrid11_G6, &PageGrid11_G7, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Page 12 has no group of its own: it consists entirely of shared groups, which is why no table in
// this file is named PageGrid12 with a group number.
constinit TObjsRows PageGrid12 = {.GroupCount = 9, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Page 13, with the third selection list.
constinit TObjsRows PageGrid13 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid13_G4, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// Page 14, with the third option list. It has the same shape as the grids of pages 6 to 9 and 13.
constinit TObjsRows PageGrid14 = {.GroupCount = 10, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid14_G4, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// The summary page: no On - off group, and its own group PageGrid15_G3 after the page text.
constinit TObjsRows PageGrid15 = {.GroupCount = 9, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G2, &PageGrid0_G3, &PageGrid15_G3, &PageGrid1_G5, &PageGrid0_G6, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// The shortest of the grids for pages 0 to 17, with seven groups. It has no On - off group, no
// buttons and no next-page condition, and its texts come from PageGrid16_G2 in place of the shared
// page text group.
constinit TObjsRows PageGrid16 = {.GroupCount = 7, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G2, &PageGrid16_G2, &PageGrid16_G3, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// The last page has its own two-button group and no next-page condition. The group captioned On -
// off is present, in contrast to the two pages before it.
constinit TObjsRows PageGrid17 = {.GroupCount = 8, .ColWidths = {90, 90, -1}, .Groups = {&BasicsGrid1_G0, &PageGrid0_G1, &PageGrid0_G2, &PageGrid0_G3, &PageGrid17_G4, &PageGrid0_G7, &PageGrid0_G8, &PageGrid0_G9}};
// The backcloth grid shares no group with the other pages. It starts with a help header instead of
// BasicsGrid1_G0, and its bindings use a fixed section, so it does not depend on the selected
// page.
constinit TObjsRows PageGrid18 = {.GroupCount = 8, .ColWidths = {90, 90, -1}, .Groups = {&PageGrid18_G0, &PageGrid18_G1, &PageGrid18_G2, &PageGrid18_G3, &PageGrid18_G4, &PageGrid18_G5, &PageGrid18_G6, &PageGrid18_G7}};
// Linked from the TITLE group. Header group first, then area, header text, footer text and
// picture.
constinit TObjsRows PageTitleGrid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&PageTitleGrid_G0, &PageTitleGrid_G1, &PageTitleGrid_G2, &PageTitleGrid_G3, &PageTitleGrid_G4}};
// Linked from the BANNER group: panel, picture and two texts after the header group.
constinit TObjsRows PageBannerGrid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&PageBannerGrid_G0, &PageBannerGrid_G1, &PageBannerGrid_G2, &PageBannerGrid_G3, &PageBannerGrid_G4}};
// Linked from FORM BKG, with the keys keyMainBK and keyMainBK2 in its bindings.
constinit TObjsRows PageFormBackgroundGrid = {.GroupCount = 4, .ColWidths = {90, 90, -1}, .Groups = {&PageFormBackgroundGrid_G0, &PageFormBackgroundGrid_G1, &PageFormBackgroundGrid_G2, &PageFormBackgroundGrid_G3}};
// Linked from PAGE BKG, with keyFormBK and keyFormBK2. The grid names differ by one word only, so
// take care which one goes into PageGridLinks.
constinit TObjsRows PageBackgroundGrid = {.GroupCount = 4, .ColWidths = {90, 90, -1}, .Groups = {&PageBackgroundGrid_G0, &PageBackgroundGrid_G1, &PageBackgroundGrid_G2, &PageBackgroundGrid_G3}};
// The first of four grids with equal structure: header, box, text and picture.
constinit TObjsRows BackclothTitleGrid = {.GroupCount = 4, .ColWidths = {90, 90, -1}, .Groups = {&BackclothTitleGrid_G0, &BackclothTitleGrid_G1, &BackclothTitleGrid_G2, &BackclothTitleGrid_G3}};
// The same structure for the text whose keys have no number, keyText and keyBCImg.
constinit TObjsRows BackclothText1Grid = {.GroupCount = 4, .ColWidths = {90, 90, -1}, .Groups = {&BackclothText1Grid_G0, &BackclothText1Grid_G1, &BackclothText1Grid_G2, &BackclothText1Grid_G3}};
// The same structure for keyText2 and keyBCImg2.
constinit TObjsRows BackclothText2Grid = {.GroupCount = 4, .ColWidths = {90, 90, -1}, .Groups = {&BackclothText2Grid_G0, &BackclothText2Grid_G1, &BackclothText2Grid_G2, &BackclothText2Grid_G3}};
// The same structure for keyText3 and keyBCImg3.
constinit TObjsRows BackclothText3Grid = {.GroupCount = 4, .ColWidths = {90, 90, -1}, .Groups = {&BackclothText3Grid_G0, &BackclothText3Grid_G1, &BackclothText3Grid_G2, &BackclothText3Grid_G3}};
// The input fields of page 0, with a header group and one group of rows.
constinit TObjsRows IntroInputFieldsGrid = {.GroupCount = 2, .ColWidths = {90, 90, -1}, .Groups = {&IntroInputFieldsGrid_G0, &IntroInputFieldsGrid_G1}};
// The first entry is the header group of the intro grid, used a second time. Only the second group
// belongs to this grid alone.
constinit TObjsRows UserInputFieldsGrid = {.GroupCount = 2, .ColWidths = {90, 90, -1}, .Groups = {&IntroInputFieldsGrid_G0, &UserInputFieldsGrid_G1}};
// This and the next grid are the only ones whose column widths are not 90, 90 and -1. Here only
// the first column has a width given as a positive number, 80, and the other two have -1.
constinit TObjsRows PageOnConditionGrid = {.GroupCount = 2, .ColWidths = {80, -1, -1}, .Groups = {&PageOnConditionGrid_G0, &PageOnConditionGrid_G1}};
// The pattern is different again: the first and third columns have -1 and the middle one 90. The
// two condition grids therefore do not share one set of widths, although they hold the same kind
// of rows.
constinit TObjsRows PageNextConditionGrid = {.GroupCount = 2, .ColWidths = {-1, 90, -1}, .Groups = {&PageNextConditionGrid_G0, &PageNextConditionGrid_G1}};
// The option grid for page 7: header, list, condition, caption and image. The five-group order is
// the same in the six option and selection grids.
constinit TObjsRows Option1Grid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&Option1Grid_G0, &Option1Grid_G1, &Option1Grid_G2, &Option1Grid_G3, &Option1Grid_G4}};
// It starts with Option1Grid_G0, which is shared, followed by four groups of its own. The 1 in the
// first entry is therefore not a leftover from copying.
constinit TObjsRows Option2Grid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&Option1Grid_G0, &Option2Grid_G1, &Option2Grid_G2, &Option2Grid_G3, &Option2Grid_G4}};
// The third option grid, with the shared header in front.
constinit TObjsRows Option3Grid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&Option1Grid_G0, &Option3Grid_G1, &Option3Grid_G2, &Option3Grid_G3, &Option3Grid_G4}};
// The first selection grid. Its header group is defined with it and reused by the next two.
constinit TObjsRows Selection1Grid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&Selection1Grid_G0, &Selection1Grid_G1, &Selection1Grid_G2, &Selection1Grid_G3, &Selection1Grid_G4}};
// The second selection grid, again with the header of the first.
constinit TObjsRows Selection2Grid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&Selection1Grid_G0, &Selection2Grid_G1, &Selection2Grid_G2, &Selection2Grid_G3, &Selection2Grid_G4}};
// The third selection grid. With it the list of grids is complete; those with a page number go
// into PageGridRows and the rest are reached through PageGridLinks.
constinit TObjsRows Selection3Grid = {.GroupCount = 5, .ColWidths = {90, 90, -1}, .Groups = {&Selection1Grid_G0, &Selection3Grid_G1, &Selection3Grid_G2, &Selection3Grid_G3, &Selection3Grid_G4}};

// The position in this array is the page number, so the order must not change: element 5 has to be
// PageGrid5. Nineteen grids are listed, 0 to 18. With a smaller PageGridCount the array would not
// compile, while a larger one would leave null pointers at the end. The pointers are const, but
// the grids they point to are not.
TObjsRows* const PageGridRows[PageGridCount] = {
    &PageGrid0, &PageGrid1, &PageGrid2, &PageGrid3,
    &PageGrid4, &PageGrid5, &PageGrid6, &PageGrid7,
    &PageGrid8, &PageGrid9, &PageGrid10, &PageGrid11,
    &PageGrid12, &PageGrid13, &PageGrid14, &PageGrid15,
    &PageGrid16, &PageGrid17, &PageGrid18,
};

// Each entry ties a group to the grid that edits its details. The group is named by address, so
// the pages that share a group also share the link: the title group of pages 0 to 17 needs one
// entry only. The list and the groups must agree in both directions: each group with Flags 0x10
// and LinkIndex 1 has exactly one entry here, and no other group has one.
const TGridLink PageGridLinks[] = {
    {&PageGrid0_G1, &PageOnConditionGrid},
    {&PageGrid0_G2, &PageTitleGrid},
    {&PageGrid0_G4, &IntroInputFieldsGrid},
    {&PageGrid0_G6, &PageNextConditionGrid},
    {&PageGrid0_G7, &PageFormBackgroundGrid},
    {&PageGrid0_G8, &PageBackgroundGrid},
    {&PageGrid0_G9, &PageBannerGrid},
    {&PageGrid3_G4, &UserInputFieldsGrid},
    {&PageGrid6_G4, &Selection1Grid},
    {&PageGrid7_G4, &Option1Grid},
    {&PageGrid8_G4, &Selection2Grid},
    {&PageGrid9_G4, &Option2Grid},
    {&PageGrid13_G4, &Selection3Grid},
    {&PageGrid14_G4, &Option3Grid},
    {&PageGrid18_G2, &BackclothTitleGrid},
    {&PageGrid18_G3, &BackclothText1Grid},
    {&PageGrid18_G4, &BackclothText2Grid},
    {&PageGrid18_G5, &BackclothText3Grid},
};
// The count is kept by hand and equals the number of entries above: seven for the shared page
// groups, seven for the groups of pages 3, 6 to 9, 13 and 14, and four for page 18, which makes
// 18. A new link needs a higher number here, or the added entry falls outside the count.
const int32_t PageGridLinkCount = 18;
