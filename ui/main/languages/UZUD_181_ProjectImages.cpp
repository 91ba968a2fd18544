#include "ui/main/languages/UZUD_181_ProjectImages.h"

#include <string>
#include <vector>

#include "gfx/DcBmpUt_image.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_DialogMessage.h"

TProjectImagesHost ProjectImagesHost;

namespace {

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

void StoreRow(TMFldStream& T, int32_t Row, const TImageChoice& C) {
  T.SetStringByName(Str("REFNAME"), Row, C.Name);
  T.SetIntegerByName(Str("MASKCOLOR"), Row, C.MaskColour);
  T.SetBufferCell(T.FieldIndexByName(Str("MINFO")), Row, C.Bytes.Length(), C.Bytes.Ptr());
  RefreshImageInfo(Info_Images, Row);
}

void Changed() {
  if (ProjectImagesHost.ImagesChanged) ProjectImagesHost.ImagesChanged();
}

bool RefuseUndecodable(const TImageChoice& C) {
  if (ImageBytesDecode(C.Bytes)) return false;
  MsgWarning(Str("Warning"), Str("The chosen file is not a picture the builder can read\n(BMP, "
                                 "GIF, JPEG, PNG or icon). Nothing was changed."));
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
  if (V.size() < O.size() + C.size() || V.substr(0, O.size()) != O ||
      V.substr(V.size() - C.size()) != C)
    return Str();
  std::string_view Inner = V.substr(O.size(), V.size() - O.size() - C.size());
  if (Inner.substr(0, 4) != ".EI.") return Str();
  return ReadColonKey(Str(Inner.substr(4)), Str("Name"));
}

Str GetSectionImageName(const Str& Section) {
  const Str Look = ReadVisualKey(PrjInfoText, Section, Str("Image"), Str());
  return ImageNameOfReference(ReadIniTopKey(Look, Str("IMGNAME")));
}

int32_t GetSectionImageRow(const Str& Section) {
  return FindImageByRefName(GetSectionImageName(Section));
}

int32_t IsNameInUse(const Str& Name) {
  int32_t R = FindImageByRefName(Name);
  if (R < 0 && ProjectImagesHost.FindFileByTag) R = ProjectImagesHost.FindFileByTag(Name);
  if (R < 0 && ProjectImagesHost.FindVariable) R = ProjectImagesHost.FindVariable(Name);
  return R < 0 ? -1 : R;
}

void RenameImageReferences(const Str& OldName, const Str& NewName) {
  // Names compare without case: a change of case leaves references valid.
  if (OldName.Empty() || gridfields::SameName(OldName, NewName)) return;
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
  const void* D = B.Ptr();
  const int32_t N = B.Length();
  if (!D || N < 8) return false;
  if (IsPngData(D, N)) {
    TPngPicture P;
    return DecodePng(D, N, P);
  }
  return IsGifData(D, N) || IsBmpFileData(D, N) || IsJpegData(D, N) || IsIconDirData(D, N) ||
         IsCursorDirData(D, N) || IsPlainDibData(D, N);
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
  const int32_t Row = T->AppendRecord(nullptr);
  T->SetIntegerByName(Str("INDEX"), Row, Row);
  StoreRow(*T, Row, C);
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
  const bool Free = Owner < 0 || gridfields::SameName(C.Name, Old);
  if (C.Name.Empty() || !Free) {
    MsgWarning(Str("Warning"), Str(NameInUse));
    return false;
  }
  StoreRow(*T, Row, C);
  RenameImageReferences(Old, C.Name);
  MarkProjectModified();
  Changed();
  return true;
}

bool RemoveProjectImage(int32_t Row) {
  TMFldStream* T = Images();
  if (!T || Row < 0 || Row >= T->RowCount()) return false;
  if (!MsgWarnOkCancel(
          Str("Warning"),
          Str("The command will remove the current image.\nDo you want to continue ?")))
    return false;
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
