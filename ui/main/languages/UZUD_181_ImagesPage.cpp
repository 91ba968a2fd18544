// The images page: the list of the project's images with its tool bar and
// popup, the decoded pictures the image fields and previews draw, the
// image dialog and file-tag lookup the image commands use, and the icon
// rows' commands.
#include "ui/main/languages/UZUD_181_ImagesPage.h"

#include <windows.h>

#include <algorithm>

#include "gfx/DcBmpUt_image.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "tables/MemObj.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/languages/UZUD_181_ProjectIcons.h"
#include "ui/main/languages/UZUD_181_ProjectImages.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/vcl/Menus.h"

namespace {

// The cast is unchecked: Type has to match the component kind given in the same row.
#define BIND(Field, Type) [](TFormMain& F, TComponent* C) { F.Field = static_cast<Type*>(C); }
// The stringised Name is also the field to bind, so a button needs a TFormMain member spelled
// exactly like its component name.
#define BUTTON(Name, Hint, Handler, Enabled, Image)                                                \
  {                                                                                                \
#Name, mkToolButton, "TBarImages", alNone, 0, 0, 23, 22, Hint, Handler, true, Enabled,         \
        BIND(Name, TToolButton), Image                                                             \
  }

// The form whose commands follow the list (the list outlives it).
TWeak<TFormMain> ImagesForm;

void ImagesListChanged(void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
  TFormMain* F = ImagesForm.Get();
  // The listener stays registered when the form goes; the weak reference then gives null and no
  // control is touched.
  if (!F) return;
  F->UpdateImageCommands();
  // The previews of the image fields draw the pictures by name.
  for (TDrawGrid* G : {F->Grid_Basics, F->Grid_BasicsLng, F->Grid_Pages})
    if (G) G->Invalidate();
}

// The image dialog over the choice's copy: Cancel leaves the choice as it was.
bool AskImageChoice(TImageChoice& C) {
  // The dialog edits a byte buffer and local copies of name and mask. C is written back after an
  // accepted dialog, and B is released on both paths.
  TMemBufInfo B;
  InitByteBuf(B);
  if (C.Bytes.Length() > 0) InsertBytes(C.Bytes.Length(), 1, 0, C.Bytes.Ptr(), B);
  Str Name = C.Name;
  int32_t Mask = C.MaskColour;
  const bool Ok = AskImageName(B, Name, Mask);
  if (Ok) {
    // The bytes have to be taken out before ClearBuf below. A null or zero-sized buffer becomes an
    // empty string.
    C.Bytes = B.Data && B.Size > 0 ? Str(reinterpret_cast<const char*>(B.Data), B.Size) : Str();
    C.Name = Name;
    C.MaskColour = Mask;
  }
  ClearBuf(B);
  return Ok;
}

} // namespace

// Each row names its parent by string: the panel sits on Basics, the tool bar in the panel, the
// buttons in the tool bar. Edit and Remove start disabled until UpdateImageCommands or a cell
// selection finds a data row.
void AddProjectImageRows(std::vector<TMainComponentRow>& Rows) {
  using F = TFormMain;
  // The panel waits hidden on the basics page; the basics grid places it
  // in the row of the images list.
  const TMainComponentRow Items[] = {
      {"PnlGridImages", mkPanel, "Basics", alNone, 0, 0, 500, 220, "", nullptr, false, true,
       BIND(PnlGridImages, TPanel)},
      {"TBarImages", mkToolBar, "PnlGridImages", alTop, 0, 0, 500, 24, "", nullptr, true, true,
       BIND(TBarImages, TToolBar)},
      BUTTON(TBImages_Add, "Add image", &F::MIImagesAddClick, true, 33),
      BUTTON(TBImages_Edit, "Edit image", &F::MIImagesEditClick, false, 34),
      BUTTON(TBImages_Remove, "Remove image", &F::MIImagesRemoveClick, false, 35),
      BUTTON(TBImages_Help, "Help", &F::TBImages_HelpClick, true, 8),
  };
  Rows.insert(Rows.end(), std::begin(Items), std::end(Items));
}

#undef BUTTON
#undef BIND

// Fills the host hooks, then builds the grid, the popup and the extra menu item, and last
// registers the table listener. The null checks on Grid_Images, PUImages and Editimage1 keep a
// repeated call from creating them twice, while the hooks are simply assigned anew.
void TFormMain::BindProjectImages() {
  ProjectImagesHost.FindFileByTag = [](const Str& Tag) { return ::FindFileByTag(Tag); };
  ProjectImagesHost.ImageDialog = AskImageChoice;
  ControlServices.GetImageDIB = [](TMainStream_Info* T, int32_t Row) {
    return ::GetImageDIB(T, Row);
  };
  // The image fields' "Import image" and project-image buttons.
  ControlServices.ImportImageDialog = [](TMemBufInfo& Image) { return ImportImageBytes(Image); };
  ControlServices.ProjectImageDialog = [](Str& Name) { return ChooseProjectImage(Name); };
  // The name is resolved to a row at each call, so no row number is kept that an insertion or
  // removal could shift.
  ControlServices.FindProjectImage = [](const Str& Name) {
    return ::GetImageDIB(&Info_Images, FindImageByRefName(Name));
  };
  // The cast relies on the row object being a TBmpImage; a caller must not pass a row object of
  // another kind.
  DescribeRowImage = [](const TRowObject& Image, int32_t Mask, int32_t Kind, Str& Text) {
    DescribeImageDefault(static_cast<TBmpImage*>(Image.get()), static_cast<uint32_t>(Mask), Kind,
                         Text);
  };
  ImportExportHost.UpdateProjectImages = [](const TMemBufInfo&, const TZUDProjectInfo& Info) {
    UpdateProjectImages(Info);
  };
  // The two icons: decoded again after a read, set and cleared from their
  // settings rows.
  ImportExportHost.FixIconCells = [] { RefreshProjectIcons(); };
  ProjectIconsHost.AskIcon = [](Str& Icon, Str& File, int32_t Kind) {
    return AskIconEntry(Icon, File, Kind);
  };
  // This replaces any handler set before, so code that chains onto it, as the icon previews do,
  // must bind afterwards. The form is held weakly because the host object is not tied to its
  // lifetime.
  ProjectIconsHost.IconChanged = [Self = TWeak<TFormMain>(this)](int32_t) {
    if (TFormMain* F = Self.Get(); F && F->Grid_Basics) F->Grid_Basics->Invalidate();
  };
  ControlServices.ChooseProjectInfoIcon = [](TControl*, int32_t Row) { SetProjectIcon(Row, 0); };
  ControlServices.RemoveProjectInfoIcon = [](TControl*, int32_t Row) { RemoveProjectIcon(Row); };

  TMainStream_Info& T = Info_Images;
  // Without the panel, the table's stream or its definition no grid is made, which is why the
  // handlers below test Grid_Images for null.
  if (PnlGridImages && !Grid_Images && T.Stream && T.Definition) {
    auto* G = new TItemGrid(this);
    G->Name = "Grid_Images";
    G->SetParent(PnlGridImages);
    G->SetAlign(alClient);
    G->SetDefaultRowHeight(74);
    G->BindTable(&T);
    // Grid row 0 becomes the header and column 0 a margin, 14 wide below. Code that turns a grid
    // row into a view row subtracts HeaderRows: grid row 3 is view row 2.
    T.HeaderRows = 1;
    T.FirstDataCol = 1;
    T.DataCols = T.Definition->ColumnLineCount;
    T.CellFrameEdges = 3;
    SetGridColumnCount(*G, 0);
    SetupGridColumns(T);
    G->SetColWidth(0, 14);
    G->SetRowHeight(0, 60);
    SetGridOwnerHandler(G);
    Grid_Images = G;
    // The picture column draws the decoded image instead of its bytes.
    T.OnPaint = [this](TMainStream_Info* Table, const ColumnAttributes&, const Str& Field, void* DC,
                       int32_t DataRow, int32_t, int32_t Row, int32_t Col) -> uint32_t {
      // Just the DIB field of a data row is drawn here; header rows, with DataRow below 0, and
      // other fields return 0 undrawn.
      if (DataRow < 0 || !Grid_Images || !(Field == "DIB")) return 0;
      RECT Cell = Grid_Images->CellRect(Col, Row);
      // Takes 2 pixels off each side, so a cell of 100 by 74 leaves 96 by 70 for the picture and
      // its border stays visible.
      InflateRect(&Cell, -2, -2);
      DrawImageCell(Table, static_cast<HDC>(DC), Cell, DataRow);
      return 2;
    };
    // The handler already on the grid is kept and runs first. It may clear Can, and the buttons
    // then stay as they are because the selection does not move.
    auto Select = G->OnSelectCell;
    G->OnSelectCell = [this, Select](TObject* S, int32_t C, int32_t R, bool& Can) {
      if (Select) Select(S, C, R, Can);
      if (Can) {
        // The state is worked out from R, the row about to be selected, because the grid's own Row
        // may still be the old one during this event. R = 3 gives view row 2, then its data row;
        // the header, R = 0, gives -1.
        const int32_t V = R - Info_Images.HeaderRows;
        const int32_t D = V >= 0 ? ViewRowToDataRow(Info_Images, 0, V) : -1;
        const bool On = Info_Images.Stream && Info_Images.Stream->IsValidRow(D);
        for (TToolButton* B : {TBImages_Edit, TBImages_Remove})
          if (B) B->SetEnabled(On);
      }
    };
    G->OnDblClick = [this](TObject* S) { Grid_ImagesDblClick(S); };
  }
  if (!PUImages) {
    PUImages = new TPopupMenu(this);
    PUImages->Name = "PUImages";
    MIImagesAdd = NewItem(
        this, Str("Add image"), ShortCut(VK_INSERT, {}),
        [this](TObject* S) { MIImagesAddClick(S); }, Str("MIImagesAdd"));
    MIImagesEdit = NewItem(
        this, Str("Edit image"), 0, [this](TObject* S) { MIImagesEditClick(S); },
        Str("MIImagesEdit"));
    MIImagesRemove = NewItem(
        this, Str("Remove image"), ShortCut(VK_DELETE, {}),
        [this](TObject* S) { MIImagesRemoveClick(S); }, Str("MIImagesRemove"));
    for (TMenuItem* I : {MIImagesAdd, MIImagesEdit, MIImagesRemove}) PUImages->Items()->Add(I);
    // Selecting a cell updates just the two tool buttons, so the menu items are brought up to date
    // when the popup opens.
    PUImages->OnPopup = [this](TObject*) { UpdateImageCommands(); };
    if (Grid_Images) Grid_Images->SetPopupMenu(PUImages);
  }
  if (!Editimage1)
    Editimage1 = NewItem(
        this, Str("Edit image"), 0, [this](TObject* S) { BtnImageClick(S); }, Str("Editimage1"));
  // The target is set before the listener is added, so a table change reported from then on finds
  // this form. With a later form the reference moves on to that one.
  ImagesForm = this;
  AddTableListener(T, TStreamMethod{ImagesListChanged, nullptr});
  UpdateImageCommands();
}

// Gives the data row behind the grid's current row, or -1 when there is no grid or stream, when
// the header is current, or when the mapped row is not valid. View and data rows are kept apart,
// so a grid row must not be used on the table directly.
int32_t TFormMain::CurrentImageRow() const {
  const TMainStream_Info& T = Info_Images;
  if (!Grid_Images || !T.Stream || Grid_Images->Row() < T.HeaderRows) return -1;
  const int32_t D = ViewRowToDataRow(T, 0, Grid_Images->Row() - T.HeaderRows);
  return T.Stream->IsValidRow(D) ? D : -1;
}

// Edit and Remove share one condition, a valid current row, in the tool bar, the popup and
// Editimage1. Add is left out because it needs no row.
void TFormMain::UpdateImageCommands() {
  const bool On = CurrentImageRow() >= 0;
  for (TToolButton* B : {TBImages_Edit, TBImages_Remove})
    if (B) B->SetEnabled(On);
  for (TMenuItem* I : {MIImagesEdit, MIImagesRemove, Editimage1})
    if (I) I->SetEnabled(On);
}

void TFormMain::BtnImageClick(TObject* Sender) {
  MIImagesEditClick(Sender);
}

void TFormMain::MIImagesAddClick(TObject*) {
  const int32_t Row = AddProjectImage();
  // A negative result leaves the selection where it was.
  if (Row >= 0) SelectTableRow(Info_Images, Row);
  UpdateImageCommands();
}

void TFormMain::MIImagesEditClick(TObject*) {
  // A shortcut may come without a current row: nothing to edit then.
  const int32_t Row = CurrentImageRow();
  if (Row < 0) return;
  // The grid is redrawn when the edit reports success; a cancelled one leaves it alone.
  if (EditProjectImage(Row) && Grid_Images) Grid_Images->Invalidate();
}

void TFormMain::MIImagesRemoveClick(TObject*) {
  const int32_t Row = CurrentImageRow();
  if (Row >= 0) RemoveProjectImage(Row);
  // The removal can leave another row current or none at all, so the commands are checked again.
  UpdateImageCommands();
}

void TFormMain::TBImages_HelpClick(TObject* Sender) {
  // The page's help header, shown or hidden as the help button of the
  // headers does.
  TBHelpHeaderClick(Sender);
}

void TFormMain::Grid_ImagesDblClick(TObject* Sender) {
  // Only a double-click on a data cell edits, while edit is on.
  if (!Grid_Images || !TBImages_Edit || !TBImages_Edit->Enabled()) return;
  // The event carries no position, so the cursor's screen position is converted to grid
  // coordinates and looked up as a cell. C and R start at -1, which the limits below reject.
  POINT P;
  GetCursorPos(&P);
  P = Grid_Images->ScreenToClient(P);
  int32_t C = -1, R = -1;
  Grid_Images->MouseToCell(P.x, P.y, C, R);
  if (C < Info_Images.FirstDataCol || R < Info_Images.HeaderRows) return;
  MIImagesEditClick(Sender);
}
