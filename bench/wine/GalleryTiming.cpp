// The thumbnail gallery under Wine, side by side in one run:
//   1. a refresh of a gallery folder of 500 and of 2,000 visual-properties
//      files (each with a 40 x 30 thumbnail and notes): the scan grows with
//      the files, no worse than linearly;
//   2. one page of the list painted with 100 and with 2,000 entries: only
//      the entries on the page are drawn (and decoded);
//   3. the thumbnails decoded while measuring every entry: none.
// Medians, in milliseconds.
//   zud_gallery_timing [runs]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/wine/WineClock.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/vcl/Forms.h"

namespace {

// Builds an uncompressed 24-bit bitmap in memory: 54 header bytes, then the pixels. Each row is
// padded to a multiple of four bytes, as the format demands: a width of 40 needs 120 bytes and no
// padding, a width of 41 needs 123 and takes 124. At 40 x 30 the result is 54 + 120 * 30 = 3,654
// bytes.
std::string Bmp(int32_t W, int32_t H) {
  const int32_t Row = (W * 3 + 3) & ~3;
  std::string B(54, '\0');
  // Stores V low byte first, the byte order of bitmap headers, whatever the alignment of At.
  auto Put = [&B](size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) B[At + I] = static_cast<char>((V >> (8 * I)) & 0xFF);
  };
  B[0] = 'B';
  B[1] = 'M';
  Put(2, static_cast<uint32_t>(54 + Row * H));
  Put(10, 54);
  Put(14, 40);
  Put(18, static_cast<uint32_t>(W));
  Put(22, static_cast<uint32_t>(H));
  // Planes and bits per pixel are 16-bit fields; their high bytes are already zero from the
  // initial fill, so one byte each is enough.
  B[26] = 1;
  B[28] = 24;
  B.append(static_cast<size_t>(Row * H), '\x7F');
  return B;
}

// Writes Count identical copies, so that folders differ only in their number of files. The padded
// number keeps the names equally long, and CREATE_ALWAYS replaces a file of the same name.
void Fill(const std::string& Dir, const std::string& File, int32_t Count) {
  CreateDirectoryA(Dir.c_str(), nullptr);
  for (int32_t I = 0; I < Count; ++I) {
    char Name[64];
    std::snprintf(Name, sizeof Name, "\\theme%05d.rvq", I);
    HANDLE F = CreateFileA((Dir + Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD W = 0;
    WriteFile(F, File.data(), static_cast<DWORD>(File.size()), &W, nullptr);
    CloseHandle(F);
  }
}

// Deletes the .rvq files first because RemoveDirectoryA removes only an empty folder; a file of
// another kind would keep the folder in place.
void Clear(const std::string& Dir) {
  WIN32_FIND_DATAA D;
  HANDLE H = FindFirstFileA((Dir + "\\*.rvq").c_str(), &D);
  if (H != INVALID_HANDLE_VALUE) {
    // FindFirstFileA has already delivered one name, hence the test at the end of the loop.
    do DeleteFileA((Dir + "\\" + D.cFileName).c_str());
    while (FindNextFileA(H, &D));
    FindClose(H);
  }
  RemoveDirectoryA(Dir.c_str());
}

} // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and is raised to 1, so the medians and the division in
  // Paint have at least one run.
  const int32_t Runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  InitVcl();
  Application->Initialize();
  ResetControlServices();
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);

  char Temp[MAX_PATH];
  GetTempPathA(MAX_PATH, Temp);
  // The process id keeps the folders of two simultaneous runs apart.
  const std::string Base =
      std::string(Temp) + "zud_gallery_timing_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(Base.c_str(), nullptr);
  // One file as the project model writes it, copied.
  ThemeNotes = Str("notes of a theme");
  const std::string Thumb = Bmp(40, 30);
  SetBufSize(ThemeThumbnail, static_cast<int32_t>(Thumb.size()));
  std::memcpy(ThemeThumbnail.Data, Thumb.data(), Thumb.size());
  const std::string One = Base + "\\one.rvq";
  WriteProjectContainer(Str(One.c_str()), wmTheme, nullptr, Str(), nullptr);
  std::string File;
  {
    HANDLE F =
        CreateFileA(One.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The string must have its full size before the read, which writes straight into its storage.
    File.resize(GetFileSize(F, nullptr));
    DWORD R = 0;
    ReadFile(F, File.data(), static_cast<DWORD>(File.size()), &R, nullptr);
    CloseHandle(F);
    // The handle is closed first, since it was opened without delete sharing. With the file gone,
    // Base can be removed at the end.
    DeleteFileA(One.c_str());
  }
  const std::string D100 = Base + "\\d100", D500 = Base + "\\d500", D2000 = Base + "\\d2000";
  Fill(D100, File, 100);
  Fill(D500, File, 500);
  Fill(D2000, File, 2000);

  auto* Form = new TForm(Application);
  Form->SetBounds(20, 20, 320, 520);
  Application->MainForm = Form;
  auto* L = new TGrid_ThumbnailsList_Themes_NoGallery(Form);
  L->SetParent(Form);
  L->SetAlign(alClient);
  L->SetVisible(true);
  Form->Show();
  Application->ProcessMessages();

  // Times RefreshList alone; the folder is set once, outside the clock.
  auto Refresh = [&](const std::string& Dir) {
    L->Folder = Str(Dir.c_str());
    std::vector<double> T;
    for (int32_t R = 0; R < Runs; ++R) {
      const double A = WineClock::NowMs();
      L->RefreshList();
      T.push_back(WineClock::NowMs() - A);
    }
    return WineClock::Median(T);
  };
  auto Paint = [&](const std::string& Dir, int64_t& Decodes) {
    L->Folder = Str(Dir.c_str());
    L->RefreshList();
    L->List->SetItemIndex(0);
    // Lets paints still pending from the refresh finish before the decode count is taken.
    Application->ProcessMessages();
    std::vector<double> T;
    const int64_t D0 = TGrid_ThumbnailsList::DecodeCount;
    for (int32_t R = 0; R < Runs * 4; ++R) {
      const double A = WineClock::NowMs();
      // RDW_UPDATENOW paints before the call returns, so the clock covers the drawing and not just
      // the request.
      RedrawWindow(L->List->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      T.push_back(WineClock::NowMs() - A);
    }
    // Whole-number division: with 5 runs there are 20 paints, and 19 decodes in total would show
    // as 0 per paint.
    Decodes = (TGrid_ThumbnailsList::DecodeCount - D0) / (Runs * 4);
    return WineClock::Median(T);
  };

  const double R500 = Refresh(D500), R2000 = Refresh(D2000);
  // The same scan keeping no thumbnail (nothing decoded): what the folder
  // walk and the reading cost alone.
  const int64_t Budget = GalleryListThumbnailBudget;
  GalleryListThumbnailBudget = 0;
  const double R2000Bare = Refresh(D2000);
  // Restored before the paint timings, which refresh the list again.
  GalleryListThumbnailBudget = Budget;
  int64_t Dec100 = 0, Dec2000 = 0;
  // The larger folder comes last, so its entries are the ones measured below.
  const double P100 = Paint(D100, Dec100), P2000 = Paint(D2000, Dec2000);
  const int64_t M0 = TGrid_ThumbnailsList::DecodeCount;
  int32_t H = 0;
  for (int32_t I = 0; I < static_cast<int32_t>(L->Entries.size()); ++I) L->MeasureEntry(I, H);
  const int64_t MeasureDecodes = TGrid_ThumbnailsList::DecodeCount - M0;

  std::printf("refresh      500 files: %8.2f ms\n", R500);
  std::printf("refresh    2,000 files: %8.2f ms   ratio %.2f (at most 4.5)\n", R2000, R2000 / R500);
  std::printf("refresh    2,000 files, no thumbnail decoded: %8.2f ms\n", R2000Bare);
  std::printf("page paint   100 entries: %6.3f ms, %lld decodes per paint\n", P100,
              static_cast<long long>(Dec100));
  std::printf(
      "page paint 2,000 entries: %6.3f ms, %lld decodes per paint   ratio %.2f (at most 1.5)\n",
      P2000, static_cast<long long>(Dec2000), P2000 / P100);
  std::printf("decodes while measuring %zu entries: %lld\n", L->Entries.size(),
              static_cast<long long>(MeasureDecodes));

  delete Form;
  Clear(D100);
  Clear(D500);
  Clear(D2000);
  RemoveDirectoryA(Base.c_str());
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  // The exit code reports the limits to a calling script. Four times the files may take 4.5 times
  // as long: 40 ms against 170 ms gives 4.25 and passes. Decodes per paint are printed but not
  // judged.
  const bool Ok = R2000 / R500 <= 4.5 && P2000 / P100 <= 1.5 && MeasureDecodes == 0;
  return Ok ? 0 : 1;
}
