/*
 * Manages the project's pictures in the Info_Images table, where a row pairs stored bytes in MINFO
 * with a decoded object in DIB, or with a placeholder tile when the bytes do not decode. Other
 * project data refers to pictures by name, so renaming or deleting one also rewrites the
 * references in PrjInfoText. Added and edited pictures are checked for decodability, name and
 * total size, and undone if too large. When a project is read, UpdateProjectImages has to run
 * before ClearDroppedImageReferences, which uses up the names the first one collected.
 */
#include "ui/main/languages/UZUD_181_ProjectImages.h"

#include <new>
#include <set>
#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"

TProjectImagesHost ProjectImagesHost;

namespace {

// These lists and the section lists decide what a rename or removal can reach: a picture key
// missing here would keep its old reference.
const char* const PageKeys[] = {"Image", "TitleImg", "MainBK", "FormBK", "MainBK2", "FormBK2"};
const char* const DialogKeys[] = {"DlgImgBG", "DlgImgBG2"};
const char* const BackclothKeys[] = {"BCImgT", "BCImg", "BCImg2", "BCImg3", "BCImgBG", "BCImgBG2"};

const char NameInUse[] = "The name is already in use by an other image\nor as a file tag !";

// Every (section, key) that can hold an image reference.
template <class Op> void ForEachImageProperty(Op Do) {
  std::vector<Str> PageSections = {Str("DEFAULT")};
  for (const char* S : InfoPageSections) PageSections.push_back(Str(S));
  for (const Str& S : PageSections)
    for (const char* K : PageKeys) Do(S, Str(K));
  for (const char* S : InfoDialogSections)
    for (const char* K : DialogKeys) Do(Str(S), Str(K));
  for (const char* K : BackclothKeys) Do(Str("BACKCLOTH"), Str(K));
}

TMFldStream* Images() {
  return Info_Images.Stream.get();
}

Str Bytes(const TMFldStream& T, int32_t Row) {
  const TMemBufInfo* B = T.BufferCell(T.FieldIndexByName(Str("MINFO")), Row);
  return B && B->Data ? Str(B->Data, B->Size) : Str();
}

// MINFO has to be filled before DecodeImageRow, which builds the picture from it. Fields are
// looked up by name since decoding may insert or replace one.
void StoreRow(TMFldStream& T, int32_t Row, const TImageChoice& C) {
  T.SetStringByName(Str("REFNAME"), Row, C.Name);
  T.SetIntegerByName(Str("MASKCOLOR"), Row, C.MaskColour);
  T.SetBufferCell(T.FieldIndexByName(Str("MINFO")), Row, C.Bytes.Length(), C.Bytes.Ptr());
  DecodeImageRow(Info_Images, Row);
}

// Does not mark the project modified, because reading a project ends here too; the editing methods
// do that themselves.
void Changed() {
  if (ProjectImagesHost.ImagesChanged) ProjectImagesHost.ImagesChanged();
}

// True, and the user told, when the images take more than a project file
// holds of them.
bool RefuseOverLimit(const TMFldStream& T) {
  // The whole table is written to a scratch buffer to learn its size, so the candidate must
  // already be in its row. Callers store first and undo the change when this returns true.
  TMemBufInfo B;
  InitByteBuf(B);
  SaveTableToBuffer(T, B);
  const int64_t Size = B.Size;
  ClearBuf(B);
  const Str Entry("IMG");
  if (Size <= EntryLimit(Entry)) return false;
  MsgWarning(Str("Warning"),
             Str("The image was not stored: ") + EntryLimitMessage(Entry, Size) + ".");
  return true;
}

bool RefuseUndecodable(const TImageChoice& C) {
  if (ImageBytesDecode(C.Bytes)) return false;
  MsgWarning(Str("Warning"), Str("The chosen file is not a picture the builder can read\n(BMP, "
                                 "GIF, JPEG or icon). Nothing was changed."));
  return true;
}

} // namespace

int32_t FindImageByRefName(const Str& Name) {
  const TMFldStream* T = Images();
  if (!T || Name.Empty()) return -1;
  const int32_t F = T->FieldIndexByName(Str("REFNAME"));
  for (int32_t R = 0; F >= 0 && R < T->RowCount(); ++R)
    if (gridfields::SameName(T->GetString(F, R), Name)) return R;
  return -1;
}

Str MakeImageReference(const Str& Name) {
  Str Keys;
  WriteColonKey(Keys, Str("Name"), Name);
  return VarOpenDelimiter + ".EI." + Keys + VarCloseDelimiter;
}

Str ImageNameOfReference(const Str& Value) {
  std::string_view V = Value.View(), O = VarOpenDelimiter.View(), C = VarCloseDelimiter.View();
  // The combined length test keeps the opening and closing delimiters from sharing characters in a
  // very short value.
  if (V.size() < O.size() + C.size() || V.substr(0, O.size()) != O ||
      V.substr(V.size() - C.size()) != C)
    return Str();
  std::string_view Inner = V.substr(O.size(), V.size() - O.size() - C.size());
  if (Inner.substr(0, 4) != ".EI.") return Str();
  return ReadColonKey(Str(Inner.substr(4)), Str("Name"));
}

// The result can be a row of the image, file or variable table, so just its sign is meaningful to
// a caller; a missing callback skips that table.
int32_t IsNameInUse(const Str& Name) {
  int32_t R = FindImageByRefName(Name);
  if (R < 0 && ProjectImagesHost.FindFileByTag) R = ProjectImagesHost.FindFileByTag(Name);
  if (R < 0 && ProjectImagesHost.FindVariable) R = ProjectImagesHost.FindVariable(Name);
  return R < 0 ? -1 : R;
}

void RenameImageReferences(const Str& OldName, const Str& NewName) {
  // Names compare without case: a change of case leaves references valid.
  if (OldName.Empty() || gridfields::SameName(OldName, NewName)) return;
  // An empty NewName clears the references: the property keeps its other keys and IMGNAME becomes
  // empty.
  const Str NewRef = NewName.Empty() ? Str() : MakeImageReference(NewName);
  // Written back into a copy, stored once at the end.
  Str Text = PrjInfoText;
  ForEachImageProperty([&](const Str& Section, const Str& Key) {
    Str Look = ReadVisualKey(Text, Section, Key, Str());
    if (Look.Empty()) return;
    const Str Name = ImageNameOfReference(ReadIniTopKey(Look, Str("IMGNAME")));
    if (Name.Empty() || !gridfields::SameName(Name, OldName)) return;
    WriteIniTopKey(Look, Str("IMGNAME"), NewRef);
    WriteVisualKeyNeutral(Text, Section, Key, Look);
  });
  PrjInfoText = Text;
}

bool ImageBytesDecode(const Str& B) {
  return DecodeImageBytes(B.Ptr(), B.Length()) != nullptr;
}

namespace {

// The placeholders alive: told apart from decoded pictures by address.
std::set<const TBmpImage*>& Placeholders() {
  // Kept to the end: rows may free their pictures during the exit.
  static auto* S = new std::set<const TBmpImage*>;
  return *S;
}

void FreeImage(TBmpImage* I) {
  if (!I) return;
  // The address leaves the set before the memory is freed; otherwise a later picture at the same
  // address would be taken for a placeholder.
  Placeholders().erase(I);
  FreeBmpImage(I);
}

std::shared_ptr<TBmpImage> LoadImage(const void* Data, int32_t Size) {
  if (!Data || Size < 8) return nullptr;
  std::shared_ptr<TBmpImage> Image(CreateBmpImage(nullptr, nullptr), FreeImage);
  if (!Image) return nullptr;
  try {
    // The first frame decodes now: damage shows here, not when drawn.
    if (LoadBmpImageFromMemory(Data, Size, ldOnDemandLater, 0, clNone, 0, Image.get(), 0,
                               BmpPresets[6]) < 0)
      return nullptr;
  } catch (const std::bad_alloc&) {
    // Sizes beyond what memory holds: not a picture the builder can show.
    return nullptr;
  }
  // A successful load is not enough: the image needs a first frame that can be fetched and an area
  // larger than zero.
  if (BmpImageFrameCount(Image.get()) <= 0 || !BmpImageFrame(Image.get(), 0)) return nullptr;
  RECT R;
  GetBmpImageRect(Image.get(), R);
  if (R.right <= R.left || R.bottom <= R.top) return nullptr;
  return Image;
}

// A 48 x 48 grey tile with a frame and a red cross, as bitmap file bytes.
Str PlaceholderBytes() {
  // Stride is 144, a multiple of 4, so rows need no padding. Bits is 6912, and with 54 bytes of
  // headers (14 + 40) the file has 6966.
  constexpr int32_t W = 48, H = 48, Stride = W * 3, Bits = Stride * H;
  std::string B(54 + Bits, '\0');
  auto Put32 = [&](size_t At, uint32_t V) {
    // Lowest byte first, as the bitmap format stores numbers: 6966 is 0x1B36 and becomes 36 1B 00
    // 00.
    for (int I = 0; I < 4; ++I) B[At + I] = static_cast<char>(V >> (8 * I));
  };
  B[0] = 'B';
  B[1] = 'M';
  Put32(2, static_cast<uint32_t>(B.size()));
  Put32(10, 54);
  Put32(14, 40);
  Put32(18, W);
  Put32(22, H);
  B[26] = 1;
  B[28] = 24;
  Put32(34, Bits);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      uint8_t R = 0xE0, G = 0xE0, Bl = 0xE0;
      if (X < 2 || Y < 2 || X >= W - 2 || Y >= H - 2) R = G = Bl = 0x80;
      // D1 and D2 tell how far the pixel is from the two diagonals, and -1 to 1 gives lines three
      // pixels wide. At X = 10, Y = 37, D1 is -27 and D2 is 0, so the pixel is red. The pattern is
      // the same upside down, so the bottom-up row order of bitmaps makes no difference.
      const int32_t D1 = X - Y, D2 = X + Y - (W - 1);
      if (X >= 8 && X < W - 8 && ((D1 >= -1 && D1 <= 1) || (D2 >= -1 && D2 <= 1))) {
        R = 0xC0;
        G = Bl = 0x20;
      }
      const size_t At = 54 + static_cast<size_t>(Y) * Stride + static_cast<size_t>(X) * 3;
      B[At] = static_cast<char>(Bl);
      B[At + 1] = static_cast<char>(G);
      B[At + 2] = static_cast<char>(R);
    }
  return Str(B);
}

std::shared_ptr<TBmpImage> MakePlaceholder() {
  static const Str Bytes = PlaceholderBytes();
  // The bytes are built once, but each call decodes its own image, so rows can free theirs
  // independently and the set holds one address per placeholder.
  std::shared_ptr<TBmpImage> P = LoadImage(Bytes.Ptr(), Bytes.Length());
  if (P) Placeholders().insert(P.get());
  return P;
}

// The DIB field with the routines of a run-time object cell: a table read
// from a file has the field as the file described it (plain bytes), or an
// older table none at all.
int32_t ImageObjectField(TMFldStream& T) {
  TFixField Want;
  Want.Type = ftBytes;
  Want.Size = 4;
  Want.Name = Str("DIB");
  SetItemCellRoutines(Want);
  int32_t F = T.FieldIndexByName(Want.Name);
  const TFixField* Have = F >= 0 ? T.FieldDef(F) : nullptr;
  // The cell routine is compared as well as type and size, because a field read from a file can
  // match in shape and still lack the routines for object cells.
  if (Have && Have->Type == ftBytes && Have->Size == 4 && Have->FreeCell == Want.FreeCell) return F;
  std::vector<uint8_t> Extra(static_cast<size_t>(std::max(T.ExtraSize(), 0)));
  bool HasExtra = false;
  if (F >= 0) {
    HasExtra = !Extra.empty() && T.GetFieldExtra(F, Extra.data());
    T.DeleteField(F);
  } else {
    // A missing field goes to position 1, or to 0 when the table has no fields. Later fields
    // shift, so indexes taken before this call may no longer be valid.
    F = std::min<int32_t>(1, T.FieldCount());
  }
  return T.InsertFieldDef(F, &Want, HasExtra ? Extra.data() : nullptr);
}

} // namespace

std::shared_ptr<TBmpImage> DecodeImageBytes(const void* Data, int32_t Size) {
  return LoadImage(Data, Size);
}

bool IsImagePlaceholder(const TBmpImage* Image) {
  return Image && Placeholders().count(Image) > 0;
}

bool DecodeImageRow(TMainStream_Info& Table, int32_t Row) {
  if (!Table.Stream || !Table.Stream->IsValidRow(Row)) return false;
  TMFldStream& T = *Table.Stream;
  // Has to run before MINFO is looked up, since it may insert a field and shift the indexes.
  const int32_t F = ImageObjectField(T);
  const TMemBufInfo* B = T.BufferCell(T.FieldIndexByName(Str("MINFO")), Row);
  std::shared_ptr<TBmpImage> Image = B && B->Data ? LoadImage(B->Data, B->Size) : nullptr;
  const bool Decoded = Image != nullptr;
  // The bytes stay as they were: a later builder may read them again.
  if (!Image) Image = MakePlaceholder();
  if (F >= 0) SetRowObject(T, F, Row, Image);
  RefreshImageInfo(Table, Row);
  if (!Decoded)
    T.SetStringByName(Str("IMGINFO"), Row,
                      Str("The stored picture can no longer be read.\r\nIts ") +
                          Str(std::to_string(B ? B->Size : 0).c_str()) +
                          " bytes are kept with the project.");
  return Decoded;
}

// The result may be a placeholder, which IsImagePlaceholder tells apart. The row keeps ownership,
// and decoding the row again replaces the object.
TBmpImage* GetImageDIB(TMainStream_Info* Table, int32_t Row) {
  if (!Table || !Table->Stream || !Table->Stream->IsValidRow(Row)) return nullptr;
  const TMFldStream& T = *Table->Stream;
  return static_cast<TBmpImage*>(GetRowObject(T, T.FieldIndexByName(Str("DIB")), Row).get());
}

TMemBufInfo* GetImageMInfo(TMainStream_Info* Table, int32_t Row) {
  if (!Table || !Table->Stream || !Table->Stream->IsValidRow(Row)) return nullptr;
  const TMFldStream& T = *Table->Stream;
  const int32_t F = T.FieldIndexByName(Str("MINFO"));
  return F >= 0 ? T.BufferCell(F, Row) : nullptr;
}

int32_t FindFileByTag(const Str& Tag) {
  const TMFldStream* T = Info_Files.Stream.get();
  if (!T || Tag.Empty()) return -1;
  const int32_t F = T->FieldIndexByName(Str("@FLD@Tag"));
  for (int32_t R = 0; F >= 0 && R < T->RowCount(); ++R)
    if (gridfields::SameName(T->GetString(F, R), Tag)) return R;
  return -1;
}

namespace {
// The names of images a read left out, whose references are cleared once
// the texts and lists that hold them are read too.
std::vector<Str> DroppedImageNames;
} // namespace

void UpdateProjectImages(TMainStream_Info& Table, bool OldNames) {
  if (!Table.Stream) return;
  TMFldStream& T = *Table.Stream;
  // Read before the schema is synchronised, because that can add the missing INDEX field and the
  // difference would be lost.
  const bool HadIndex = T.FieldIndexByName(Str("INDEX")) >= 0;
  // The fields of the current layout (an older table lacks some).
  SyncTableSchema(Table, false, nullptr);
  if (!HadIndex)
    for (int32_t R = 0; R < T.RowCount(); ++R) {
      // Positions are recorded before empty rows are deleted, so names built from INDEX do not
      // shift: with row 3 removed, the row after it is still named from 4. Row 12 gets 0xFFFF
      // instead of its position.
      T.SetIntegerByName(Str("INDEX"), R, R == 12 ? 0xFFFF : R);
      T.SetIntegerByName(Str("STATE"), R, 0);
    }
  // The name a row goes by once read.
  auto NameOf = [&](int32_t R) {
    Str Name;
    if (OldNames)
      MakeImageSectionName(T.GetIntegerByName(Str("INDEX"), R), Name);
    else
      Name = T.GetStringByName(Str("REFNAME"), R);
    return Name;
  };
  const int32_t MInfo = T.FieldIndexByName(Str("MINFO"));
  std::vector<Str> Dropped;
  // Going from the end keeps the rows still to be visited at their positions when one is deleted.
  for (int32_t R = T.RowCount() - 1; R >= 0; --R) {
    const TMemBufInfo* B = MInfo >= 0 ? T.BufferCell(MInfo, R) : nullptr;
    if (B && B->Data && B->Size > 0) continue;
    const Str Name = NameOf(R);
    if (!Name.Empty()) Dropped.push_back(Name);
    T.DeleteRow(R);
  }
  for (int32_t R = 0; R < T.RowCount(); ++R) {
    if (OldNames) {
      T.SetStringByName(Str("REFNAME"), R, NameOf(R));
      T.SetIntegerByName(Str("MASKCOLOR"), R, 0x1FFFFFFF);
    }
    DecodeImageRow(Table, R);
  }
  // A name another image still goes by keeps its references.
  DroppedImageNames.clear();
  // Runs after the loop above has given the remaining rows their REFNAME, which the comparison
  // depends on.
  for (const Str& Name : Dropped) {
    bool Kept = false;
    for (int32_t R = 0; R < T.RowCount() && !Kept; ++R)
      Kept = gridfields::SameName(T.GetStringByName(Str("REFNAME"), R), Name);
    if (!Kept) DroppedImageNames.push_back(Name);
  }
}

void ClearDroppedImageReferences() {
  if (DroppedImageNames.empty()) return;
  // The list is moved out and emptied, so a second call does nothing; clear() gives the moved-from
  // vector a definite state.
  const std::vector<Str> Names = std::move(DroppedImageNames);
  DroppedImageNames.clear();
  for (const Str& Name : Names) RenameImageReferences(Name, Str());
  // The executions' pictures are references too.
  if (TMFldStream* E = Info_Executions.Stream.get()) {
    const int32_t F = E->FieldIndexByName(Str("@FLD@ExecImage"));
    for (int32_t R = 0; F >= 0 && R < E->RowCount(); ++R) {
      const Str Name = ImageNameOfReference(E->GetString(F, R));
      if (Name.Empty()) continue;
      for (const Str& Gone : Names)
        if (gridfields::SameName(Name, Gone)) {
          E->SetString(F, R, Str());
          break;
        }
    }
  }
}

void UpdateProjectImages(const TZUDProjectInfo& Info) {
  // Files of other tags number their images. Our own files carry their
  // names (whatever their version number): only a table that holds no
  // name at all is numbered, so a read never renames what references use.
  bool Named = false;
  if (const TMFldStream* T = Info_Images.Stream.get())
    for (int32_t R = 0; R < T->RowCount() && !Named; ++R)
      Named = !T->GetStringByName(Str("REFNAME"), R).Empty();
  // One named row is enough to keep the names of a tkZUD01 table as they are; tables of other tag
  // kinds are numbered even when names are present.
  UpdateProjectImages(Info_Images, Info.TagKind != tkZUD01 || !Named);
  Changed();
}

Str GetImageName(int32_t Row) {
  const TMFldStream* T = Images();
  return T && Row >= 0 && Row < T->RowCount() ? T->GetStringByName(Str("REFNAME"), Row) : Str();
}

int32_t AddProjectImage() {
  TMFldStream* T = Images();
  TImageChoice C;
  if (!T || !ProjectImagesHost.ImageDialog || !ProjectImagesHost.ImageDialog(C)) return -1;
  if (RefuseUndecodable(C)) return -1;
  if (C.Name.Empty() || IsNameInUse(C.Name) >= 0) {
    MsgWarning(Str("Warning"), Str(NameInUse));
    return -1;
  }
  // The checks come first, so a refusal up to here leaves the table untouched; the size can be
  // measured only with the new row in it.
  const int32_t Row = T->AppendRecord(nullptr);
  T->SetIntegerByName(Str("INDEX"), Row, Row);
  StoreRow(*T, Row, C);
  if (RefuseOverLimit(*T)) {
    T->DeleteRow(Row);
    return -1;
  }
  MarkProjectModified();
  Changed();
  return Row;
}

bool EditProjectImage(int32_t Row) {
  TMFldStream* T = Images();
  if (!T || Row < 0 || Row >= T->RowCount() || !ProjectImagesHost.ImageDialog) return false;
  TImageChoice C;
  const Str Old = GetImageName(Row);
  C.Name = Old;
  C.MaskColour = T->GetIntegerByName(Str("MASKCOLOR"), Row);
  C.Bytes = Bytes(*T, Row);
  if (!ProjectImagesHost.ImageDialog(C) || RefuseUndecodable(C)) return false;
  // The same name (another spelling of it too) names this image still.
  const int32_t Owner = IsNameInUse(C.Name);
  // Changing Logo to LOGO finds this image as the owner, and SameName lets it through; a name held
  // by another image, a file tag or a variable is refused.
  const bool Free = Owner < 0 || gridfields::SameName(C.Name, Old);
  if (C.Name.Empty() || !Free) {
    MsgWarning(Str("Warning"), Str(NameInUse));
    return false;
  }
  // The dialog may have changed C, so the old values are read from the row again in case the edit
  // has to be undone.
  TImageChoice Before;
  Before.Name = Old;
  Before.MaskColour = T->GetIntegerByName(Str("MASKCOLOR"), Row);
  Before.Bytes = Bytes(*T, Row);
  StoreRow(*T, Row, C);
  if (RefuseOverLimit(*T)) {
    StoreRow(*T, Row, Before);
    return false;
  }
  // Waits for the size check, so an edit that was undone does not leave references to the new
  // name.
  RenameImageReferences(Old, C.Name);
  MarkProjectModified();
  Changed();
  return true;
}

bool ImportImageBytes(TMemBufInfo& Image) {
  // The load-image dialog on a copy: its picture is taken only when it
  // decodes.
  TMemBufInfo Work;
  InitByteBuf(Work);
  CopyBufInfo(Image, Work);
  TImageChoice C;
  bool Ok = AskLoadImage(Work, Str());
  if (Ok) {
    // C.Bytes is filled before Work is cleared. An accepted dialog without data leaves it empty,
    // which RefuseUndecodable turns down, so Image keeps its old content.
    if (Work.Data && Work.Size > 0) C.Bytes = Str(Work.Data, Work.Size);
    Ok = !RefuseUndecodable(C);
  }
  ClearBuf(Work);
  if (!Ok) return false;
  ClearBuf(Image);
  InsertBytes(C.Bytes.Length(), 1, 0, C.Bytes.Ptr(), Image);
  return true;
}

bool ChooseProjectImage(Str& Name) {
  // An empty or unknown name starts a new image, a known one opens it for editing. Name is changed
  // on success only.
  int32_t Row = Name.Empty() ? -1 : FindImageByRefName(Name);
  if (Row < 0)
    Row = AddProjectImage();
  else if (!EditProjectImage(Row))
    return false;
  if (Row < 0) return false;
  Name = GetImageName(Row);
  return true;
}

bool RemoveProjectImage(int32_t Row) {
  TMFldStream* T = Images();
  if (!T || Row < 0 || Row >= T->RowCount()) return false;
  if (!MsgWarnOkCancel(
          Str("Warning"),
          Str("The command will remove the current image.|nDo you want to continue ?")))
    return false;
  // Taken before the deletion, after which Row means the next image or none.
  const Str Name = GetImageName(Row);
  T->DeleteRow(Row);
  RenameImageReferences(Name, Str());
  MarkProjectModified();
  Changed();
  return true;
}

void ResetProjectImagesHost() {
  ProjectImagesHost = TProjectImagesHost();
}
