// The thumbnail gallery lists: building, scanning, the folder watch,
// measuring and drawing the entries, and the kinds' load, save, import and
// export commands.
#include "ui/controls/UZUD_181_Galleries.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "gfx/DcBmpUt_image.h"
#include "gfx/Dcout.h"
#include "fonts/DCTxtOut.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/UTail.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/RichEdit.h"
#include "ui/vcl/TreeNT.h"

// Shows the project, theme, groups and text files of a folder as an owner-drawn list of
// thumbnails, and saves or exports the current data in the same formats. SetFolder starts a folder
// watch and calls RefreshList, which scans files into Entries, sorts them and then fills the list
// box. The box's measure and draw messages come back to the list, which answers them from Entries
// by index. Each kind's constructor sets its file mask, block names and dialogs through SetKind.
// Lists live on the UI thread; the watch thread reaches them only through posted messages.
int64_t TGrid_ThumbnailsList::DecodeCount = 0;

namespace {

// ---- Buffers ----

struct TOwnBuf {
  TMemBufInfo B;
  TOwnBuf() { InitByteBuf(B); }
  ~TOwnBuf() { ClearBuf(B); }
  TOwnBuf(const TOwnBuf&) = delete;
  TOwnBuf& operator=(const TOwnBuf&) = delete;
  // Replaces the contents with a copy of Size bytes; a size of 0 just empties the buffer. Data
  // must not point into B itself, since B is resized before the copy.
  void Assign(const void* Data, int32_t Size) {
    SetBufSize(B, Size);
    if (Size > 0) std::memcpy(B.Data, Data, static_cast<size_t>(Size));
  }
};

// The whole file when it is no larger than the scan's cap; false for a
// file that cannot be opened, is shorter than 5 bytes or too large.
bool ReadGalleryFileBytes(const Str& Path, TOwnBuf& Out) {
  // Sharing both read and write lets the scan read a file that another program still holds open
  // for writing.
  HANDLE F = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (F == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER Size{};
  bool Ok = GetFileSizeEx(F, &Size) && Size.QuadPart >= 5 && Size.QuadPart <= GalleryFileSizeCap;
  if (Ok) {
    const auto N = static_cast<int32_t>(Size.QuadPart);
    SetBufSize(Out.B, N);
    DWORD Got = 0;
    // The size was taken before the read, so a file that shrinks in between gives fewer bytes than
    // N and is refused instead of being parsed half-filled. On any failure Out is left empty.
    Ok = ReadFile(F, Out.B.Data, static_cast<DWORD>(N), &Got, nullptr) &&
         Got == static_cast<DWORD>(N);
  }
  CloseHandle(F);
  if (!Ok) SetBufSize(Out.B, 0);
  return Ok;
}

// A decoded thumbnail, freed with its holder.
struct TDecoded {
  TBmpImage* Image = nullptr;
  explicit TDecoded(const void* Data, int32_t Size) {
    int32_t W = 0, H = 0;
    // A header that declares a picture beyond the caps is never decoded;
    // one we cannot read the size from is left to the loader's own checks.
    if (PeekPictureSize(Data, Size, W, H) && !GalleryPictureSizeAllowed(W, H)) return;
    Image = CreateBmpImage(nullptr, nullptr);
    if (!Image) return;
    ++TGrid_ThumbnailsList::DecodeCount;
    LoadBmpImageFromMemory(Data, Size, 0x8000000, 0, 0x1FFFFFFF, 0, Image, 0, BmpPresets[6]);
    // The size is checked again on the decoded image, because the header check lets through data
    // whose size could not be read. An image without frames is dropped too, so a non-null Image
    // has at least one frame.
    if (BmpImageFrameCount(Image) <= 0 ||
        !GalleryPictureSizeAllowed(BmpImageWidth(Image), BmpImageHeight(Image))) {
      FreeBmpImage(Image);
      Image = nullptr;
    }
  }
  ~TDecoded() {
    if (Image) FreeBmpImage(Image);
  }
  TDecoded(const TDecoded&) = delete;
  TDecoded& operator=(const TDecoded&) = delete;
};

// ---- The folder watch ----
//
// The watch thread never touches a list: it posts the list's id and the
// watch's token to a message window of the UI thread, which looks the list
// up by its id. A list that is gone, or that watches another folder now
// (a newer token), drops the notice.

constexpr UINT WM_GALLERY_WATCH = WM_APP + 0x171;

// Maps list ids to living lists. It has no lock, so only the UI thread may touch it. Holding the
// map inside a function means it exists before its first use, whatever the order of static
// initialisation.
std::map<uint32_t, TGrid_ThumbnailsList*>& LiveLists() {
  static std::map<uint32_t, TGrid_ThumbnailsList*> M;
  return M;
}
uint32_t NextListId = 0;

// Guards TokenOwners, which the watch thread reads while the UI thread adds and removes tokens.
std::mutex TokenLock;
std::map<uint32_t, uint32_t>& TokenOwners() { // token -> list id
  static std::map<uint32_t, uint32_t> M;
  return M;
}
uint32_t NextToken = 0;
HWND WatchWindow = nullptr;

// Runs on the thread that created the window, which is how a notice crosses from the watch thread
// to the UI thread. WParam carries the list id and LParam the token, in the order WatchFired posts
// them.
LRESULT CALLBACK WatchWindowProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
  if (Msg == WM_GALLERY_WATCH) {
    GalleryWatchNotice(static_cast<uint32_t>(W), static_cast<uint32_t>(L));
    return 0;
  }
  return DefWindowProcA(H, Msg, W, L);
}

// Returns the one message-only window shared by all lists, creating it on first use or again if it
// was destroyed. It must be called on the UI thread, because Windows delivers posted messages to
// the thread that created the window.
HWND EnsureWatchWindow() {
  if (WatchWindow && IsWindow(WatchWindow)) return WatchWindow;
  static bool Registered = false;
  if (!Registered) {
    WNDCLASSA C{};
    C.lpfnWndProc = WatchWindowProc;
    C.hInstance = GetModuleHandleA(nullptr);
    C.lpszClassName = "ZudGalleryWatch";
    // A class that is already registered counts as success, since the window can be created from
    // it just as well.
    Registered = RegisterClassA(&C) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  WatchWindow = CreateWindowExA(0, "ZudGalleryWatch", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  return WatchWindow;
}

// On the watch thread.
bool WatchFired(intptr_t UserData) {
  const auto Token = static_cast<uint32_t>(UserData);
  uint32_t Id = 0;
  HWND Target = nullptr;
  {
    // Only the lookup is done under the lock; the message is posted after it is released. The list
    // pointer is never fetched here, because the list could be destroyed before the message is
    // handled.
    std::lock_guard<std::mutex> L(TokenLock);
    auto It = TokenOwners().find(Token);
    if (It == TokenOwners().end()) return false; // the watch was replaced
    Id = It->second;
    Target = WatchWindow;
  }
  if (Target) PostMessageA(Target, WM_GALLERY_WATCH, Id, Token);
  return true;
}

// Makes later firings of this watch return false from WatchFired. Messages already posted are not
// withdrawn; GalleryWatchNotice filters those out. Token 0 means no watch and is ignored.
void ForgetToken(uint32_t Token) {
  if (!Token) return;
  std::lock_guard<std::mutex> L(TokenLock);
  TokenOwners().erase(Token);
}

// ---- Small helpers ----

Str FolderOf(const Str& Path) {
  const std::string_view P = Path.View();
  const size_t S = P.find_last_of("\\/");
  return S == std::string_view::npos ? Str() : Str(P.substr(0, S));
}
Str NameOf(const Str& Path) {
  const std::string_view P = Path.View();
  const size_t S = P.find_last_of("\\/");
  return S == std::string_view::npos ? Path : Str(P.substr(S + 1));
}
// Cuts at the last dot only, so "a.b.zud" becomes "a.b". A name whose only dot comes first, such
// as ".zud", is kept whole, as cutting it would leave an empty caption.
Str WithoutExt(const Str& Name) {
  const std::string_view N = Name.View();
  const size_t D = N.find_last_of('.');
  return D == std::string_view::npos || D == 0 ? Name : Str(N.substr(0, D));
}
Str JoinPath(const Str& Folder, const Str& Name) {
  if (Folder.Empty()) return Name;
  const char Last = Folder[Folder.Length() - 1];
  return (Last == '\\' || Last == '/') ? Folder + Name : Folder + "\\" + Name;
}

// Carries the list and the thumbnail bytes still available through the scan callback. Budget is
// shared by the whole scan, not renewed for each file.
struct TScanCtx {
  TGrid_ThumbnailsList* List;
  int64_t Budget;
};

// RTF of a name: "\", "{", "}" escaped and bytes from 0x80 as \'hh, so a
// language name from a file cannot change the page's structure.
Str RtfEscape(const Str& Text) {
  static const char Hex[] = "0123456789abcdef";
  std::string R;
  for (const char C : Text.View()) {
    // The byte is made unsigned first: as a signed char, 0xE9 would be negative, and both the
    // range test and the table index would go wrong. Here 0xE9 gives indexes 14 and 9, so the
    // output is \'e9. Control bytes below 0x20 are written the same way, so a line break in a name
    // stays plain data.
    const auto U = static_cast<unsigned char>(C);
    if (C == '\\' || C == '{' || C == '}') {
      R += '\\';
      R += C;
    } else if (U >= 0x80 || U < 0x20) {
      R += "\\'";
      R += Hex[U >> 4];
      R += Hex[U & 15];
    } else {
      R += C;
    }
  }
  return Str(std::string_view(R));
}

} // namespace

// ---- The list box ----

void TListBox_NoEraseBkg::WndProc(TMessage& M) {
  if (M.Msg == WM_ERASEBKGND) {
    // Only the strip below the last item is erased, because DrawEntry paints the full rectangle of
    // each item and erasing under it would flicker. With a client height of 200 and a last item
    // ending at 120, rows 120 to 199 are filled.
    const int32_t N = Items().Count();
    if (N > 0) {
      RECT Client = ClientRect();
      const RECT Last = ItemRect(N - 1);
      if (Last.bottom < Client.bottom) {
        RECT Below = Client;
        Below.top = std::max<LONG>(Last.bottom, 0);
        HDC DC = reinterpret_cast<HDC>(M.WParam);
        if (ControlServices.BackgroundTile)
          PaintWithHandler(DC, Below, this);
        else
          FillRect(DC, &Below, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      }
    }
    M.Result = 1;
    return;
  }
  if (M.Msg == CN_MEASUREITEM) {
    auto* D = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
    int32_t H = 18;
    if (auto* G = dynamic_cast<TGrid_ThumbnailsList*>(Owner()))
      G->MeasureEntry(static_cast<int32_t>(D->itemID), H);
    // Windows limits the height of an owner-drawn list box item to 255 pixels, and a height of 0
    // would make the item unreachable.
    D->itemHeight = static_cast<UINT>(std::clamp(H, 1, 255));
    M.Result = TRUE;
    return;
  }
  if (M.Msg == CN_DRAWITEM) {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    if (auto* G = dynamic_cast<TGrid_ThumbnailsList*>(Owner()))
      G->DrawEntry(D->hDC, static_cast<int32_t>(D->itemID), (D->itemState & ODS_SELECTED) != 0,
                   D->rcItem);
    M.Result = TRUE;
    return;
  }
  TListBox::WndProc(M);
}

// ---- The gallery list ----

TGrid_ThumbnailsList::TGrid_ThumbnailsList(TComponent* AOwner, bool Gallery, bool Hidden)
    : TPanel(AOwner) {
  HiddenFlag = Hidden ? 1 : 0;
  GalleryFlag = Gallery ? 1 : 0;
  // The id is what watch notices carry in place of a pointer. Ids grow from 1 and the destructor
  // removes them from the map, so a late notice for a destroyed list finds nothing.
  FListId = ++NextListId;
  LiveLists()[FListId] = this;
  SetVisible(false);
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetBounds(-1000, -1000, 240, 200);
  SetColor(clWhite);
  SetFlatPanel(this);
  ShowCaption = false;
  SetCaption(Str());
  // A hidden list creates no child controls, so List, Tabs, Notebook and the buttons have nothing
  // behind them. That is why the methods below test them first. Building here, in the base
  // constructor, also lets the kinds' constructors extend the tabs and the toolbar afterwards.
  if (!Hidden) Build();
}

void TGrid_ThumbnailsList::Build() {
  InnerPanel = new TPanel(this);
  InnerPanel->SetParent(this);
  SetFlatPanel(InnerPanel);
  InnerPanel->ShowCaption = false;
  InnerPanel->SetColor(clWhite);
  InnerPanel->SetAlign(alClient);

  if (GalleryFlag) {
    BarPanel = new TGrid_PanelToolBar(this);
    BarPanel->FrameEdges = 130;
    BarPanel->SetAlign(alTop);
    TToolBar_Bar* T = BarPanel->ToolBar;
    T->Images = ControlServices.MenuBarEnabledImageList1;
    T->DisabledImages = ControlServices.MenuBarDisabled1;
    BtnLoad = T->AddButton(9, Str("Load selected"), [this](TObject*) { LoadSelected(); });
    BtnSave =
        T->AddButton(8, Str("Save current to gallery"), [this](TObject*) { SaveToGallery(); });
    T->AddSeparator();
    BtnImport =
        T->AddButton(1, Str("Import from system"), [this](TObject*) { ImportFromSystem(); });
    BtnExport =
        T->AddButton(2, Str("Export current to system"), [this](TObject*) { ExportToSystem(); });
    SepEditPage = T->AddSeparator();
    BtnEditPage = T->AddButton(25, Str("Go to edit page"), [this](TObject*) { GoToEditPage(); });
    // Stays disabled until RefreshList finds at least one entry.
    BtnLoad->SetEnabled(false);
    FitToolBarWidth(T);
  }

  List = new TListBox_NoEraseBkg(this);
  List->SetParent(InnerPanel);
  List->SetColor(static_cast<TColor>(0xDFFFFF)); // RGB FFFFDF
  List->SetBorderStyle(bsNone);
  // With this style Windows asks for the height of each item as it is added, so Entries must be
  // complete and sorted before RefreshList adds the items.
  List->SetStyle(lbOwnerDrawVariable);
  List->OnClick = [this](TObject*) { SelectionChanged(); };
  // The selection is brought up to date before loading, so the notes shown belong to the file that
  // is loaded.
  List->OnDblClick = [this](TObject*) {
    SelectionChanged();
    LoadSelected();
  };
  // The position is kept for GetEntryAtMouse, which the popup menu's commands use to find the
  // entry that was clicked, whether or not it is selected.
  List->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
    LastMouseUp = POINT{X, Y};
  };
  if (GalleryFlag) List->SetPopupMenu(FindPopupMenu(Str("PopUpGallery")));

  InfoPanel = new TPanel(this);
  InfoPanel->SetParent(InnerPanel);
  SetFlatPanel(InfoPanel);
  InfoPanel->ShowCaption = false;
  InfoPanel->SetColor(clWhite);
  InfoPanel->SetAlign(alBottom);
  InfoPanel->SetBorderWidth(4);
  int32_t H = 40;
  if (GalleryFlag && ControlServices.GalleryInfoPanelHeight) {
    const int32_t Stored = ControlServices.GalleryInfoPanelHeight();
    if (Stored > 0) H = Stored;
  }
  InfoPanel->SetHeight(H);
  // The handler is attached after SetHeight, so applying the stored or default height does not
  // itself write it back to the settings.
  if (GalleryFlag)
    InfoPanel->OnResize = [this](TObject*) {
      if (ControlServices.StoreGalleryInfoPanelHeight)
        ControlServices.StoreGalleryInfoPanelHeight(InfoPanel->Height());
    };
  List->SetAlign(alClient);

  Splitter = CreatePropsSplitter(InnerPanel, nullptr, InfoPanel, false);
  Splitter->SetCaption(Str("Infos"));
  Splitter->FillColor = 0xFFFFFF;
  Splitter->SetTop(InfoPanel->Top() - 1);

  Tabs = new TPropTabControl(this);
  Tabs->SetParent(InfoPanel);
  Tabs->SetColor(clWhite);
  Tabs->SetAlign(alClient);
  Tabs->ColorScheme = 10;
  // The tab's text is used as the name of the notebook page, so the tab captions and the names in
  // Notebook->Pages() must stay identical.
  Tabs->OnChange = [this](TObject*) {
    const int32_t I = Tabs->TabIndex();
    if (I >= 0 && I < Tabs->Tabs().Count()) Notebook->SetActivePage(Tabs->Tabs()[I]);
  };
  UpdatePropTabs(Tabs, Str("Notes"), Str("Notes"), true);
  if (Tabs->HandleAllocated()) SendMessageA(Tabs->Handle(), TCM_SETPADDING, 0, MAKELPARAM(10, 3));

  Notebook = new TNotebook(this);
  Notebook->SetParent(Tabs);
  Notebook->SetAlign(alClient);
  Notebook->Pages().Add(Str("Notes"));
  Notebook->Pages().Add(Str("Structure"));
  Notebook->SetVisible(true);
  Notebook->SetActivePage(Str("Notes"));
  NotesMemo = CreateFlatMemo(Notebook->Page(0));
  NotesMemo->SetAlign(alClient);
  NotesMemo->SetReadOnly(true);
  NotesMemo->SetVisible(true);
}

TGrid_ThumbnailsList::~TGrid_ThumbnailsList() {
  // The watch goes first: its notices find no list by this id any more.
  StopFolderWatch(Watch);
  ForgetToken(FWatchToken);
  FWatchToken = 0;
  LiveLists().erase(FListId);
  // The handlers capture this object, and the list box is not deleted here, so they are detached
  // before the members they use are gone.
  if (List) {
    List->OnClick = nullptr;
    List->OnDblClick = nullptr;
    List->OnMouseUp = nullptr;
  }
}

// Runs on the UI thread and drops stale notices. If list 3 watched with token 7 and then moved to
// a folder with token 8, a queued notice (3, 7) still finds the list but fails the token test. The
// new folder was already scanned by SetFolder, so nothing is lost.
void GalleryWatchNotice(uint32_t ListId, uint32_t Token) {
  auto It = LiveLists().find(ListId);
  if (It == LiveLists().end()) return; // the list is gone
  TGrid_ThumbnailsList* L = It->second;
  if (L->FWatchToken != Token) return; // it watches another folder now
  L->RefreshList();
}

// Switches the folder in a fixed order: the old watch is stopped and its token forgotten before a
// new one is issued. Hidden lists and empty folders get no watch, and an empty folder leaves the
// list with no entries.
void TGrid_ThumbnailsList::SetFolder(const Str& Value) {
  Folder = Value;
  StopFolderWatch(Watch);
  ForgetToken(FWatchToken);
  FWatchToken = 0;
  if (!HiddenFlag && !Folder.Empty() && EnsureWatchWindow()) {
    {
      std::lock_guard<std::mutex> L(TokenLock);
      FWatchToken = ++NextToken;
      // Token 0 is reserved for "no watch", so it is skipped when the counter wraps around.
      if (!FWatchToken) FWatchToken = ++NextToken;
      // The token must be registered before the watch starts. A change reported before that would
      // find no owner in WatchFired, which would then answer false as if the watch had been
      // replaced.
      TokenOwners()[FWatchToken] = FListId;
    }
    StartFolderWatch(Folder, false, 17, Watch, nullptr, WatchFired,
                     static_cast<intptr_t>(FWatchToken), 200);
  }
  RefreshList();
}

// Adds the file as an entry if its kind matches KindMask and its information can be read; other
// files are skipped silently. A thumbnail that is missing, undecodable or over the budget does not
// drop the file: the entry keeps a width and height of 0 and is drawn with an icon.
void TGrid_ThumbnailsList::AddGalleryFile(const Str& Path, int64_t& Budget) {
  const uint32_t Kind = GetExchangeFileKind(Path);
  if (!(Kind & KindMask)) return;
  TOwnBuf File;
  if (!ReadGalleryFileBytes(Path, File)) return;
  Str Notes;
  TOwnBuf Thumb;
  if (!ReadGalleryInfoFrom(File.B.Data, File.B.Size, ThumbBlock, NotesBlock, Notes, Thumb.B))
    return;
  // The file's bytes are released before the thumbnail is decoded, so the two are not held in
  // memory together.
  SetBufSize(File.B, 0);
  TGalleryEntry E;
  E.State = Kind;
  // The budget counts encoded bytes and falls only for thumbnails that are kept. With 100 bytes
  // left, a thumbnail of 60 is kept and leaves 40; one of 50 is then refused, but a later one of
  // 30 still fits. Files are served in scan order, before the list is sorted.
  if (Thumb.B.Size > 0 && Thumb.B.Size <= Budget) {
    TDecoded D(Thumb.B.Data, Thumb.B.Size);
    if (D.Image && BmpImageWidth(D.Image) > 0 && BmpImageHeight(D.Image) > 0) {
      // The entry stores the encoded bytes and the size, not the bitmap, which keeps long lists
      // small. DrawEntry decodes them again each time it paints.
      E.Value.assign(Thumb.B.Data, Thumb.B.Data + Thumb.B.Size);
      E.Width = BmpImageWidth(D.Image);
      E.Height = BmpImageHeight(D.Image);
      Budget -= Thumb.B.Size;
    }
  }
  E.FullName = Path;
  E.Name = NameOf(Path);
  E.Caption = WithoutExt(E.Name);
  E.Description = Notes;
  Entries.push_back(std::move(E));
}

namespace {
// Adapts the scanner's plain callback to a method call; User is the TScanCtx on RefreshList's
// stack, valid only while ScanFiles runs.
int32_t ScanOne(const Str& FullPath, uint32_t, void* User, int32_t) {
  auto* C = static_cast<TScanCtx*>(User);
  C->List->AddGalleryFile(FullPath, C->Budget);
  return 1;
}
} // namespace

// Rebuilds everything from the folder and ends by updating the notes. It does nothing on a hidden
// list.
void TGrid_ThumbnailsList::RefreshList() {
  if (HiddenFlag || !List) return;
  ++RefreshCount;
  Entries.clear();
  const HCURSOR Old = SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
  if (!Folder.Empty()) {
    TScanCtx Ctx{this, GalleryListThumbnailBudget};
    ScanFiles(JoinPath(Folder, Str("*")), 0x80A7, 1, ScanOne, nullptr, nullptr, &Ctx);
  }
  std::stable_sort(Entries.begin(), Entries.end(),
                   [](const TGalleryEntry& A, const TGalleryEntry& B) {
                     return _stricmp(A.Caption.c_str(), B.Caption.c_str()) < 0;
                   });
  if (BtnLoad) BtnLoad->SetEnabled(!Entries.empty());
  SetCursor(Old);

  TStrings& Items = List->Items();
  Items.BeginUpdate();
  // The index has to be read before Clear, which resets it. The selection is kept by position, not
  // by file: 5 becomes 2 when three entries remain, and -1 becomes 0, so a list with entries
  // always has a selection.
  const int32_t Remembered = List->ItemIndex();
  Items.Clear();
  std::vector<std::pair<int32_t, int32_t>> Sizes;
  Sizes.reserve(Entries.size());
  for (const TGalleryEntry& E : Entries) Sizes.emplace_back(E.Width, E.Height);
  // The text column is common to all rows, so it is computed from the sizes of all entries
  // together before any row is painted.
  TextLeft = GalleryTextLeft(Sizes);
  // The text "Line" is only a placeholder that makes the box hold one item per entry; what is
  // shown comes from DrawEntry.
  for (size_t I = 0; I < Entries.size(); ++I) Items.Add(Str("Line"));
  if (Items.Count() > 0)
    List->SetItemIndex(std::clamp(Remembered < 0 ? 0 : Remembered, 0, Items.Count() - 1));
  Items.EndUpdate();
  List->Invalidate();
  // Setting the index from code raises no click event, so the notes and the kind's extra page are
  // updated by hand.
  SelectionChanged();
}

// Puts the notes of the selected entry in the memo, or clears it when there is none, then lets the
// kind fill its own page through FillNotes.
void TGrid_ThumbnailsList::SelectionChanged() {
  if (!List) return;
  const int32_t I = List->ItemIndex();
  Str Notes;
  if (I >= 0 && I < static_cast<int32_t>(Entries.size())) Notes = Entries[I].Description;
  if (NotesMemo) NotesMemo->SetText(Notes);
  FillNotes();
  FieldChanged(this, 0);
}

// Falls back to the first entry when nothing is selected, so the result is empty only for an empty
// or unbuilt list. Callers use the empty string as "nothing to load".
Str TGrid_ThumbnailsList::GetSelectedFullName() const {
  if (Entries.empty() || !List) return Str();
  int32_t I = List->ItemIndex();
  if (I < 0 || I >= static_cast<int32_t>(Entries.size())) I = 0;
  return Entries[I].FullName;
}

Str TGrid_ThumbnailsList::GetSelectedDescription() const {
  if (Entries.empty() || !List) return Str();
  int32_t I = List->ItemIndex();
  if (I < 0 || I >= static_cast<int32_t>(Entries.size())) I = 0;
  return Entries[I].Description;
}

// Unlike GetSelectedFullName it has no fallback: a click below the last item gives an empty
// string, so a menu command cannot act on a file the user did not point at.
Str TGrid_ThumbnailsList::GetEntryAtMouse() const {
  if (!List || !List->HandleAllocated()) return Str();
  const int32_t I = const_cast<TListBox_NoEraseBkg*>(List)->ItemAtPos(LastMouseUp, true);
  if (I < 0 || I >= static_cast<int32_t>(Entries.size())) return Str();
  return Entries[I].FullName;
}

void TGrid_ThumbnailsList::HideEditPageButton() {
  if (HiddenFlag || !BarPanel) return;
  if (SepEditPage) SepEditPage->SetVisible(false);
  if (BtnEditPage) BtnEditPage->SetVisible(false);
  FitToolBarWidth(BarPanel->ToolBar);
}

void TGrid_ThumbnailsList::MeasureEntry(int32_t Index, int32_t& Height) const {
  Height = 18;
  if (Index < 0 || Index >= static_cast<int32_t>(Entries.size())) return;
  Height = GalleryItemHeight(Entries[Index].Width, Entries[Index].Height);
}

// Paints the whole item into a memory bitmap and copies it over in one step. An index outside
// Entries, possible while the box is being refilled, paints only the background.
void TGrid_ThumbnailsList::DrawEntry(HDC Target, int32_t Index, bool Selected, const RECT& Rect) {
  const int32_t W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
  if (W <= 0 || H <= 0) return;
  // Off-screen: the list never sees a half-drawn item.
  HDC DC = CreateCompatibleDC(Target);
  HBITMAP Bmp = CreateCompatibleBitmap(Target, W, H);
  HGDIOBJ OldBmp = SelectObject(DC, Bmp);
  const RECT R{0, 0, W, H};
  const COLORREF Back = Selected ? RGB(0xFF, 0xFF, 0x80) : RGB(0xFF, 0xFF, 0xFF);
  HBRUSH Brush = CreateSolidBrush(Back);
  FillRect(DC, &R, Brush);
  DeleteObject(Brush);
  HFONT Font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
  HGDIOBJ OldFont = SelectObject(DC, Font);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, RGB(0, 0, 0));

  if (Index >= 0 && Index < static_cast<int32_t>(Entries.size())) {
    const TGalleryEntry& E = Entries[Index];
    RECT Thumb, Item;
    const uint32_t Flags = ComputeThumbRect(E.Width, E.Height, Thumb, Item);
    if (Flags & 1) {
      const int32_t TW = Thumb.right, TH = Thumb.bottom;
      // The thumbnail is centred vertically, 2 pixels from the left: with H = 60 and TH = 48 it
      // runs from row 6 to row 54. Thumb.right and Thumb.bottom serve as its width and height.
      RECT Place{2, (H - TH) / 2, 2 + TW, (H - TH) / 2 + TH};
      TDecoded D(E.Value.data(), static_cast<int32_t>(E.Value.size()));
      if (D.Image) {
        TBmpFrame* F = BmpImageFrame(D.Image, 0);
        if (F) {
          RenderFrameOnDemand(*F);
          int32_t FW = 0, FH = 0;
          GetFrameSize(*F, FW, FH);
          if (FW > 0 && FH > 0)
            StretchMemBitmap(DC, *F, 0, 0, FW, FH, Place.left, Place.top, TW, TH, HALFTONE);
        }
      }
      // The frame is drawn even if decoding fails, so the row keeps its layout.
      RECT Frame = Place;
      FrameRectColor(DC, Frame, 1, 1, 0x808080, 0);
    } else {
      // Entries without a thumbnail get a 16 by 16 icon. At the default height of 18 it sits at
      // rows 1 to 17, with one pixel free above and below.
      RECT Place{2, (H - 16) / 2, 18, (H - 16) / 2 + 16};
      const TBmpFrame* Icons = ControlServices.GalleryIcons;
      // A strip loaded from the resources may render on first use.
      if (Icons) RenderFrameOnDemand(const_cast<TBmpFrame&>(*Icons));
      if (Icons && Icons->Colour.DC)
        BlitMemBitmap(DC, *Icons, GalleryIconX(E.State), 0, Place.left, Place.top, 16, 16);
    }
    const Str& Text = GalleryFlag ? E.Caption : E.Name;
    if (!Text.Empty()) {
      RECT TR{TextLeft, 0, W, H};
      DrawTextInRect(DC, 0x1818, nullptr, TR, 0, 0, Text);
    }
    // Closes the list with a grey line under the last entry; the line takes the bottom row of the
    // item.
    if (Index == static_cast<int32_t>(Entries.size()) - 1) {
      HPEN Pen = CreatePen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
      HGDIOBJ OldPen = SelectObject(DC, Pen);
      MoveToEx(DC, 0, H - 1, nullptr);
      LineTo(DC, W, H - 1);
      SelectObject(DC, OldPen);
      DeleteObject(Pen);
    }
  }
  // The copy must come before the clean-up. Afterwards the old font and bitmap are selected back
  // first, because GDI does not properly delete an object that is still selected into a device
  // context.
  BitBlt(Target, Rect.left, Rect.top, W, H, DC, 0, 0, SRCCOPY);
  SelectObject(DC, OldFont);
  DeleteObject(Font);
  SelectObject(DC, OldBmp);
  DeleteObject(Bmp);
  DeleteDC(DC);
}

// ---- Save, export and import ----

bool TGrid_ThumbnailsList::WriteGalleryFile(const std::function<bool()>& NameStep) {
  TOwnBuf Thumb;
  // The dialog works on a copy, so the current thumbnail and notes of the project are not altered
  // by what is chosen for the output file.
  if (CurrentThumbnail) Thumb.Assign(CurrentThumbnail->Data, CurrentThumbnail->Size);
  const Str OwnNotes = CurrentNotes ? *CurrentNotes : Str();
  Str Notes = OwnNotes;
  Str Name;
  if (!ControlServices.AskGalleryExport ||
      !ControlServices.AskGalleryExport(
          Name, Thumb.B, Notes,
          Str("You can set here new thumbnail and notes for the output file.|nIf you press "
              "Cancel they will remain unchanged."))) {
    // Cancel keeps the current thumbnail and notes, whatever the dialog
    // left in its arguments.
    Notes = OwnNotes;
    if (CurrentThumbnail)
      Thumb.Assign(CurrentThumbnail->Data, CurrentThumbnail->Size);
    else
      SetBufSize(Thumb.B, 0);
  }
  if (!NameStep()) return false;
  // An empty path is accepted only in text mode; the other modes stop here.
  if (TargetPath.Empty() && !(WriteMode & wmText)) return false;
  const bool Ok =
      WriteProjectContainer(TargetPath, WriteMode | wmOwnNotes, ContentHolder, Notes, &Thumb.B);
  // The last folder is remembered only after a successful write, so a failed one does not change
  // where the next dialog starts.
  if (Ok && LastFolderVar && !TargetPath.Empty()) *LastFolderVar = FolderOf(TargetPath);
  return Ok;
}

// Leaves TargetPath set only when it returns true. Typing "Summer" in a project list gives the
// gallery folder followed by "\Summer.zud".
bool TGrid_ThumbnailsList::AskGalleryName() {
  TargetPath = Str();
  Str Typed;
  if (!ControlServices.AskNewFileName ||
      !ControlServices.AskNewFileName(
          Str(" Set the name to use for storing|n the output file in the Gallery."), Typed, true))
    return false;
  // The name must stay a name: a path would write outside the gallery.
  if (!IsSafeGalleryName(Typed) || Folder.Empty()) {
    MsgWarning(Str("Warning"), Str("The name is not valid for a file of the Gallery:|n") + Typed +
                                   Str("|nIt must not hold \\, /, : or .."));
    return false;
  }
  TargetPath = JoinPath(Folder, Typed + Extension);
  if (PathExistsWithAttr(TargetPath, 0x80A7) &&
      !MsgAskYesNo(Str("Warning"),
                   Str("The specified file already exists.|nDo you want to overwrite it?"))) {
    TargetPath = Str();
    return false;
  }
  return true;
}

void TGrid_ThumbnailsList::SaveToGallery() {
  WriteGalleryFile([this] { return AskGalleryName(); });
}

// Without a save dialog for the kind it stops before asking for a thumbnail and notes that could
// not be used.
void TGrid_ThumbnailsList::ExportToSystem() {
  if (!AskSaveName) return;
  WriteGalleryFile([this] {
    Str Name;
    AskSaveName(ControlServices.CurrentProjectPath ? ControlServices.CurrentProjectPath() : Str(),
                Name);
    TargetPath = Name;
    return !Name.Empty();
  });
}

// Must run before SetFolder, since the scan filters by KindMask and reads the named blocks.
// Thumbnail, Notes and LastFolder are kept as pointers, so a save sees their values at that
// moment; the variables they point to must outlive the list.
void TGrid_ThumbnailsList::SetKind(const TGalleryKind& Kind) {
  KindMask = Kind.KindMask;
  ThumbBlock = Str(Kind.ThumbBlock);
  NotesBlock = Str(Kind.NotesBlock);
  Extension = Str(Kind.Extension);
  WriteMode = Kind.WriteMode;
  CurrentThumbnail = Kind.Thumbnail;
  CurrentNotes = Kind.Notes;
  LastFolderVar = Kind.LastFolder;
  AskSaveName = Kind.AskSaveName;
}

namespace {
// An unset service is skipped; invoking an empty std::function would throw.
void Call(const std::function<void()>& F) {
  if (F) F();
}
} // namespace

// ---- The kinds ----

TGrid_ThumbnailsList_ZUD::TGrid_ThumbnailsList_ZUD(TComponent* AOwner, bool Gallery, bool Hidden)
    : TGrid_ThumbnailsList(AOwner, Gallery, Hidden) {
  HideEditPageButton();
  SetKind({16, "THUMBNAIL", "NOTES", ".zud", 0, &ProjectThumbnail, &ProjectNotes,
           &ControlServices.LastProjectFolder, AskProjectSaveName});
}
void TGrid_ThumbnailsList_ZUD::LoadSelected() {
  const Str P = GetSelectedFullName();
  if (!P.Empty() && ControlServices.OpenProjectFromPath) ControlServices.OpenProjectFromPath(P);
}
void TGrid_ThumbnailsList_ZUD::ImportFromSystem() {
  Call(ControlServices.OpenProjectCommand);
}

TGrid_ThumbnailsList_Themes::TGrid_ThumbnailsList_Themes(TComponent* AOwner, bool Gallery,
                                                         bool Hidden)
    : TGrid_ThumbnailsList(AOwner, Gallery, Hidden) {
  HideEditPageButton();
  SetKind({1, "THEMETHUMBNAIL", "THEMENOTES", ".rvq", wmTheme, &ThemeThumbnail, &ThemeNotes,
           &ControlServices.LastThemeFolder, AskThemeSaveName});
}
void TGrid_ThumbnailsList_Themes::LoadSelected() {
  const Str P = GetSelectedFullName();
  if (!P.Empty()) ConfirmImportTheme(P);
}
void TGrid_ThumbnailsList_Themes::ImportFromSystem() {
  Call(ControlServices.ImportThemeCommand);
}

TGrid_ThumbnailsList_Groups::TGrid_ThumbnailsList_Groups(TComponent* AOwner, bool Gallery,
                                                         bool Hidden)
    : TGrid_ThumbnailsList(AOwner, Gallery, Hidden) {
  // This kind keeps the edit page button that the other three hide, because it is the one that
  // implements GoToEditPage here.
  SetKind({256, "GROUPSTHUMBNAIL", "GROUPSNOTES", ".rgq", wmGroups, &GroupsThumbnail, &GroupsNotes,
           &ControlServices.LastGroupsFolder, AskGroupsSaveName});
  if (!Hidden) CreateStructurePage();
}
void TGrid_ThumbnailsList_Groups::CreateStructurePage() {
  // Does nothing on a hidden list, which has no tabs, or when the page already exists. Build has
  // already added the notebook's "Structure" page at index 1; this adds the tab that leads to it
  // and the tree inside.
  if (!Tabs || StructureTree) return;
  UpdatePropTabs(Tabs, Str("Structure"), Str("Notes\r\nStructure"), true);
  StructureTree = new TTreeNT(this);
  StructureTree->SetParent(Notebook->Page(1));
  StructureTree->SetAlign(alClient);
  StructureTree->SetOptions(toAutoExpand | toAutoScroll | toEvenHeight | toReadOnly |
                            toRightClickSelect | toShowButtons | toShowLines | toShowRoot);
  StructureTree->SetBorderStyle(bsNone);
  StructureTree->SetPopupMenu(FindPopupMenu(Str("PUGenericTree")));
}
// Reads the selected file again to show its groups as a tree, since entries do not keep the file's
// contents. Both the TYPES and the GROUPS entry must load before the tree is rebuilt.
void TGrid_ThumbnailsList_Groups::FillNotes() {
  if (!StructureTree || Entries.empty()) return;
  TOwnBuf File;
  if (!ReadGalleryFileBytes(GetSelectedFullName(), File)) return;
  TZUDProjectInfo Info;
  ReadProjectFileTag(File.B.Data, File.B.Size, Info);
  if (Info.TagKind != tkZUD01) return;
  // The lowest bit of the file's state says whether its entries are packed, and GetContainerEntry
  // needs that to read them correctly.
  const bool Packed = (ReadFileStateEntry(File.B.Data, File.B.Size) & 1) != 0;
  TOwnBuf Types, Groups;
  if (!GetContainerEntry(File.B.Data, File.B.Size, Str("TYPES"), Packed, Types.B) ||
      !GetContainerEntry(File.B.Data, File.B.Size, Str("GROUPS"), Packed, Groups.B))
    return;
  TMFldStream T(8), G(8);
  int32_t P1 = 0, P2 = 0;
  if (!T.LoadFromBuffer(Types.B, P1) || !G.LoadFromBuffer(Groups.B, P2)) return;
  if (ControlServices.BuildGroupsStructureTree)
    ControlServices.BuildGroupsStructureTree(StructureTree, T, G);
}
void TGrid_ThumbnailsList_Groups::LoadSelected() {
  const Str P = GetSelectedFullName();
  if (!P.Empty()) ImportGroupsFile(P, -2);
}
void TGrid_ThumbnailsList_Groups::ImportFromSystem() {
  Call(ControlServices.ImportGroupsCommand);
}
void TGrid_ThumbnailsList_Groups::GoToEditPage() {
  Call(ControlServices.GoToGroupsEditPage);
}

TGrid_ThumbnailsList_Text::TGrid_ThumbnailsList_Text(TComponent* AOwner, bool Gallery, bool Hidden)
    : TGrid_ThumbnailsList(AOwner, Gallery, Hidden) {
  HideEditPageButton();
  SetKind({512, "TEXTTHUMBNAIL", "TEXTNOTES", ".rtq", wmText, &TextThumbnail, &TextNotes,
           &ControlServices.LastTextFolder, AskTextSaveName});
  // WriteGalleryFile passes this holder to the container writer, so TextHolder must be filled
  // before each save or export, as the two overrides below do.
  ContentHolder = &TextHolder;
  if (!Hidden) CreateStructurePage();
}
void TGrid_ThumbnailsList_Text::CreateStructurePage() {
  if (!Tabs || StructureEdit) return;
  UpdatePropTabs(Tabs, Str("Structure"), Str("Notes\r\nStructure"), true);
  StructureEdit = new TRichEdit(this);
  StructureEdit->SetParent(Notebook->Page(1));
  StructureEdit->SetAlign(alClient);
  StructureEdit->SetReadOnly(true);
  StructureEdit->SetBorderStyle(bsNone);
  StructureEdit->Ctl3D = false;
}
// Lists the languages in the selected text file as a small RTF page. When the file cannot be read
// or names no language, StructureRtf stays empty and the page is cleared.
void TGrid_ThumbnailsList_Text::FillNotes() {
  if (!StructureEdit) return;
  StructureRtf = Str();
  Str Text;
  const Str Path = GetSelectedFullName();
  TOwnBuf File;
  if (!Path.Empty() && ReadGalleryFileBytes(Path, File))
    Text = Str(reinterpret_cast<const char*>(File.B.Data), File.B.Size);
  std::string Lines;
  if (!Text.Empty()) {
    Str Default;
    FormatDefaultLabel(ReadIniKey(Text, Str("GLOBAL"), Str("DefaultLanguage")), Default);
    // This List is a local string that hides the list box member of the same name.
    Str List;
    ListTextLanguages(Text, Default, 0, List);
    std::vector<TTextLanguage> Items;
    LanguageItemsFromText(List, Items);
    for (const TTextLanguage& L : Items) {
      // The paragraph break goes before each language except the first, so none trails the list. A
      // language "English" with code "en" becomes "English (en)"; without a code the brackets are
      // left out.
      if (!Lines.empty()) Lines += "\\par\r\n";
      Lines += RtfEscape(L.Name).View();
      if (!L.Code.Empty()) {
        Lines += " (";
        Lines += RtfEscape(L.Code).View();
        Lines += ")";
      }
    }
  }
  if (!Lines.empty()) {
    std::string R =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
        "Tahoma;}}\r\n{\\colortbl "
        ";\\red128\\green0\\blue0;}\r\n\\viewkind4\\uc1\\pard\\b\\f0\\fs8\\par\r\n"
        "\\cf1\\fs16 Included languages :\\cf0\\par\r\n\\fs8\\par\r\n\\pard\\li284\\b0\\fs16 ";
    R += Lines;
    R += "\\par\r\n\\fs18\\par\r\n\\pard\\par\r\n}";
    StructureRtf = Str(std::string_view(R));
  }
  // The rich edit takes RTF through its window text.
  if (StructureEdit->HandleAllocated())
    SetWindowTextA(StructureEdit->Handle(), StructureRtf.c_str());
}
void TGrid_ThumbnailsList_Text::LoadSelected() {
  const Str P = GetSelectedFullName();
  if (!P.Empty()) ConfirmImportText(P);
}
void TGrid_ThumbnailsList_Text::ImportFromSystem() {
  Call(ControlServices.ImportTextCommand);
}
void TGrid_ThumbnailsList_Text::SaveToGallery() {
  // The text is built first, as the export does: a save must never write
  // an empty text.
  if (!ExportProjectText(TextHolder)) return;
  TGrid_ThumbnailsList::SaveToGallery();
}
void TGrid_ThumbnailsList_Text::ExportToSystem() {
  if (!ExportProjectText(TextHolder)) return;
  TGrid_ThumbnailsList::ExportToSystem();
}

// ---- Menus and dialogs ----

TGrid_ThumbnailsList* FindOwningThumbnailsList(TControl* Control) {
  if (!dynamic_cast<TWinControl*>(Control)) return nullptr;
  for (TControl* C = Control; C; C = C->Parent())
    if (auto* L = dynamic_cast<TGrid_ThumbnailsList*>(C)) return L;
  return nullptr;
}

// Changes only the thumbnail and notes of an existing file. List may be null, in which case any
// known kind is accepted. It returns true only when the file was rewritten; cancelling the dialog
// leaves the file alone.
bool EditGalleryFileInfo(TGrid_ThumbnailsList* List, const Str& Path) {
  if (Path.Empty()) return false;
  TOwnBuf File;
  if (!ReadGalleryFileBytes(Path, File)) return false;
  const uint32_t Kind = GetExchangeFileKind(Path);
  const uint32_t Mask = List ? List->KindMask : 0xFFFFFFFFu;
  const bool Text = (Kind & 0x200) != 0;
  // The kind and the contents must agree both ways: a text file holding container data is refused,
  // and so is a container file holding text. Bit 0x200 is the 512 used as the text list's mask.
  bool Valid = (Kind & Mask) != 0 && Text == IsGalleryTextData(File.B.Data, File.B.Size);
  if (Valid && !Text) {
    TZUDProjectInfo Info;
    ReadProjectFileTag(File.B.Data, File.B.Size, Info);
    Valid = Info.TagKind == tkZUD01;
  }
  if (!Valid) {
    MsgWarning(Str("Alt"), Str("Invalid file!"));
    return false;
  }
  Str ThumbBlock = List ? List->ThumbBlock : Str();
  Str NotesBlock = List ? List->NotesBlock : Str();
  if (!List) {
    // Without a list the file's kind names its blocks.
    ThumbBlock = Str(Text                   ? "TEXTTHUMBNAIL"
                     : (Kind & 0x40000000u) ? "THEMETHUMBNAIL"
                     : (Kind & 0x20000000u) ? "GROUPSTHUMBNAIL"
                                            : "THUMBNAIL");
    NotesBlock = Str(Text                   ? "TEXTNOTES"
                     : (Kind & 0x40000000u) ? "THEMENOTES"
                     : (Kind & 0x20000000u) ? "GROUPSNOTES"
                                            : "NOTES");
  }
  Str Notes;
  TOwnBuf Thumb;
  ReadGalleryInfoFrom(File.B.Data, File.B.Size, ThumbBlock, NotesBlock, Notes, Thumb.B);
  // The dialog receives a copy of the path; the write below goes to Path itself.
  Str Name = Path;
  if (!ControlServices.AskGalleryExport ||
      !ControlServices.AskGalleryExport(Name, Thumb.B, Notes,
                                        Str(" You can change here the thumbnail image|n and the "
                                            "description for the output file")))
    return false;

  Str Error;
  bool Ok = false;
  if (Text) {
    Str Content(reinterpret_cast<const char*>(File.B.Data), File.B.Size);
    WriteTextThumbnailInfo(Content, NotesBlock, ThumbBlock, Thumb.B.Size ? &Thumb.B : nullptr,
                           Notes);
    Ok = WriteFileReplacing(Path, Content.c_str(), Content.Length(), Error);
  } else {
    // The notes keep the form the file declares for its entries.
    const bool Packed = (ReadFileStateEntry(File.B.Data, File.B.Size) & 1) != 0;
    // The old block is deleted before the new one is added, so the file never carries two under
    // the same name.
    TailDeleteBlock(File.B, NotesBlock, 0);
    if (Packed)
      TailAddCompressedString(File.B, NotesBlock, Notes, 0);
    else
      TailAddString(File.B, NotesBlock, Notes, 0);
    TailDeleteBlock(File.B, ThumbBlock, 0);
    // An empty thumbnail adds no block, so removing the picture in the dialog removes it from the
    // file.
    if (Thumb.B.Size > 0) TailAddCompressedBuffer(File.B, ThumbBlock, Thumb.B, 0);
    Ok = WriteFileReplacing(Path, File.B.Data, File.B.Size, Error);
  }
  if (!Ok)
    MsgError(Str("Error!"), Str("The file could not be written; it was left as it was:|n") + Path +
                                (Error.Empty() ? Str() : Str("|n") + Error));
  return Ok;
}

// Matches by prefix, so a class name with a suffix is accepted too: 27 characters cover the Themes
// and Groups names, 25 the shorter Text one. Other names, including the project list's, give null.
TGrid_ThumbnailsList* CreateGalleryDialogList(const Str& Name, TComponent* Owner) {
  const std::string_view N = Name.View();
  TGrid_ThumbnailsList* L = nullptr;
  if (N == "EThemesList" || N.substr(0, 27) == "TGrid_ThumbnailsList_Themes")
    L = new TGrid_ThumbnailsList_Themes_NoGallery(Owner);
  else if (N.substr(0, 27) == "TGrid_ThumbnailsList_Groups")
    L = new TGrid_ThumbnailsList_Groups_NoGallery(Owner);
  else if (N.substr(0, 25) == "TGrid_ThumbnailsList_Text")
    L = new TGrid_ThumbnailsList_Text_NoGallery(Owner);
  return L;
}

// Accepts a folder or a file. A folder is returned as it is, while a path that does not exist is
// treated as a file, so "C:\G\new.zud" gives "C:\G" before the file is created.
Str GalleryFolderOf(const Str& Path) {
  const DWORD A = GetFileAttributesA(Path.c_str());
  if (A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY)) return Path;
  return FolderOf(Path);
}

namespace {
// Gives each gallery class a plain function with one common signature, which the registry can
// store as its factory.
template <typename T> TControl* MakeGallery(TComponent* Owner) {
  return new T(Owner);
}
} // namespace

// Makes the gallery classes creatable by kind and installs the two file services behind the popup
// menu. A service that is already set is kept, so a handler installed earlier takes precedence.
void RegisterGalleryClasses() {
  using K = TGridControlKind;
  RegisterGridControlClass(K::TGrid_ThumbnailsList_ZUD_Gallery,
                           MakeGallery<TGrid_ThumbnailsList_ZUD_Gallery>);
  RegisterGridControlClass(K::TGrid_ThumbnailsList_Themes_Gallery,
                           MakeGallery<TGrid_ThumbnailsList_Themes_Gallery>);
  RegisterGridControlClass(K::TGrid_ThumbnailsList_Groups_Gallery,
                           MakeGallery<TGrid_ThumbnailsList_Groups_Gallery>);
  RegisterGridControlClass(K::TGrid_ThumbnailsList_Text_Gallery,
                           MakeGallery<TGrid_ThumbnailsList_Text_Gallery>);
  if (!ControlServices.GallerySelectedFile)
    ControlServices.GallerySelectedFile = [](TControl* Target, Str& File) {
      TGrid_ThumbnailsList* L = FindOwningThumbnailsList(Target);
      // File is always overwritten: it ends up empty, and the result false, when the control is in
      // no gallery list or the last click hit no entry.
      File = L ? L->GetEntryAtMouse() : Str();
      return !File.Empty();
    };
  if (!ControlServices.EditGalleryFile)
    ControlServices.EditGalleryFile = [](TControl* Target, const Str& File) {
      EditGalleryFileInfo(FindOwningThumbnailsList(Target), File);
    };
}
