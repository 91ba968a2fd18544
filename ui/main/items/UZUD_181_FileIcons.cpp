/*
 * Gives file rows their small icon, stored as two run-time cells per row: an image list id and an
 * index in that list. UpdateFileItemIcons walks a row range, lets ChooseIcon pick the pair and
 * writes it back. FileIconImageList later turns the stored id into the image list to draw from.
 * Both lists, the builder's own and the shell's, are created on first request and kept in statics,
 * so callers share the handles and must not destroy them.
 */
#include "ui/main/items/UZUD_181_FileIcons.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/vcl/Forms.h"

namespace {

constexpr int32_t IconSize = 16;

// The cell is read through an intptr_t, and a failed read counts as 0.
int32_t RunTimeValue(const TMFldStream& S, const char* Name, int32_t Row) {
  intptr_t V = 0;
  return S.GetCellByName(Str(Name), Row, &V, ftRunTime) ? int32_t(V) : 0;
}

void SetRunTimeValue(TMFldStream& S, const char* Name, int32_t Row, int32_t Value) {
  const intptr_t V = Value;
  S.SetCellByName(Str(Name), Row, &V, ftRunTime);
}

// The builder's three row pictures, drawn once on a magenta key: a blue
// "V" box (variable source), a red cross box (uninstall reference) and a
// yellow warning triangle (output name differs from the source's).
HIMAGELIST OwnIcons() {
  static HIMAGELIST List = nullptr;
  if (List) return List;
  List = ImageList_Create(IconSize, IconSize, ILC_COLOR24 | ILC_MASK, 3, 0);
  if (!List) return nullptr;
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  const COLORREF Key = RGB(255, 0, 255);
  for (int32_t I = 0; I < 3; ++I) {
    // Made compatible with the screen, because a fresh memory DC holds a monochrome bitmap and
    // would give one without colours.
    HBITMAP Bmp = CreateCompatibleBitmap(Screen, IconSize, IconSize);
    HGDIOBJ OldBmp = SelectObject(DC, Bmp);
    HBRUSH KeyBrush = CreateSolidBrush(Key);
    const RECT All{0, 0, IconSize, IconSize};
    FillRect(DC, &All, KeyBrush);
    DeleteObject(KeyBrush);
    const COLORREF Fill[3] = {RGB(40, 90, 200), RGB(200, 30, 30), RGB(250, 200, 0)};
    HBRUSH Brush = CreateSolidBrush(Fill[I]);
    HPEN Pen = CreatePen(PS_SOLID, 1, I == 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    HGDIOBJ OldBrush = SelectObject(DC, Brush);
    HGDIOBJ OldPen = SelectObject(DC, GetStockObject(BLACK_PEN));
    if (I == 2) {
      const POINT Tri[3] = {{8, 1}, {15, 14}, {1, 14}};
      Polygon(DC, Tri, 3);
      SelectObject(DC, Pen);
      // LineTo leaves out its end point: the bar covers y 5 to 9 and the dot y 11 and 12, so row
      // 10 stays yellow between them.
      MoveToEx(DC, 8, 5, nullptr);
      LineTo(DC, 8, 10);
      MoveToEx(DC, 8, 11, nullptr);
      LineTo(DC, 8, 13);
    } else {
      Rectangle(DC, 1, 1, 15, 15);
      SelectObject(DC, Pen);
      if (I == 0) {
        MoveToEx(DC, 4, 4, nullptr);
        LineTo(DC, 8, 12);
        LineTo(DC, 12, 3);
      } else {
        MoveToEx(DC, 4, 4, nullptr);
        LineTo(DC, 12, 12);
        MoveToEx(DC, 11, 4, nullptr);
        LineTo(DC, 3, 12);
      }
    }
    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    DeleteObject(Pen);
    DeleteObject(Brush);
    // The bitmap must leave the DC before the image list reads it. Pictures are appended, so the
    // loop's order fixes their indexes 0, 1 and 2.
    SelectObject(DC, OldBmp);
    ImageList_AddMasked(List, Bmp, Key);
    DeleteObject(Bmp);
  }
  DeleteDC(DC);
  ReleaseDC(nullptr, Screen);
  return List;
}

HIMAGELIST ShellIcons() {
  static HIMAGELIST List = nullptr;
  if (!List) {
    SHFILEINFOA Info{};
    char Windows[MAX_PATH] = {};
    GetWindowsDirectoryA(Windows, MAX_PATH);
    // With SHGFI_SYSICONINDEX the call returns the system image list itself, which belongs to the
    // shell; the path only has to exist.
    List = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(Windows, 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  }
  return List;
}

bool IsPlainFile(const Str& Path) {
  if (Path.Empty()) return false;
  const DWORD A = GetFileAttributesA(Path.c_str());
  return A != INVALID_FILE_ATTRIBUTES && !(A & FILE_ATTRIBUTE_DIRECTORY);
}

// The icon of one row: list id and index; false when none applies.
bool ChooseIcon(const TMFldStream& S, int32_t Row, int32_t& List, int32_t& Index) {
  const int32_t State = S.GetIntegerByName(Str("@FLD@State"), Row);
  List = fiListOwn;
  // The first match wins: a State of 5 gives the dynamic icon, not the uninstall one.
  if (State & 1) {
    Index = fiIconDynamic;
    return true;
  }
  if (State & 4) {
    Index = fiIconUninstall;
    return true;
  }
  const Str Source = S.GetStringByName(Str("@FLD@FileIn"), Row);
  Str SourceName, OutName;
  GetFileNamePart(Source, SourceName);
  GetFileNamePart(S.GetStringByName(Str("@FLD@FileOut"), Row), OutName);
  // Only the name parts count, without case: Tool.exe and tool.EXE match and go on to the shell
  // icon.
  if (lstrcmpiA(SourceName.c_str(), OutName.c_str()) != 0) {
    Index = fiIconAttention;
    return true;
  }
  Str Resolved;
  ResolveProjectItemPath(Source, Resolved);
  if (!IsPlainFile(Resolved)) return false;
  SHFILEINFOA Info{};
  if (!SHGetFileInfoA(Resolved.c_str(), 0, &Info, sizeof Info,
                      SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
    return false;
  List = fiListShell;
  Index = Info.iIcon;
  return true;
}

} // namespace

void UpdateFileItemIcons(TMFldStream& Stream, int32_t First, int32_t Last, bool ProcessMessages,
                         bool Force) {
  const int32_t Rows = Stream.RowCount();
  if (First < 0) First = 0;
  // A negative Last means through the final row; an empty table gives Last = -1 and the loop does
  // not run.
  if (Last < 0 || Last >= Rows) Last = Rows - 1;
  // Only run-time cells change here: the table's listeners hear nothing.
  for (int32_t Row = First; Row <= Last; ++Row) {
    if (ProcessMessages && Application) Application->ProcessMessages();
    if (!Stream.IsValidRow(Row)) break; // a message removed rows
    if (Stream.GetIntegerByName(Str("@FLD@State"), Row) & 2) continue;
    // Without Force a row that has an icon keeps it, while one left at fiListNone is tried again
    // on each call.
    if (!Force && RunTimeValue(Stream, "@FLD@DspIconList", Row) != fiListNone) continue;
    int32_t List = fiListNone, Index = 0;
    // ChooseIcon sets List before it can fail, so the value is put back here.
    if (!ChooseIcon(Stream, Row, List, Index)) List = fiListNone;
    SetRunTimeValue(Stream, "@FLD@DspIconList", Row, List);
    SetRunTimeValue(Stream, "@FLD@DspIconIx", Row, List == fiListNone ? 0 : Index);
  }
}

void* FileIconImageList(int32_t Id) {
  switch (Id) {
  case fiListShell: return ShellIcons();
  case fiListOwn: return OwnIcons();
  default: return nullptr;
  }
}
