// Thumbnail galleries: a folder of exchange files of one kind (projects,
// visual properties, groups structures, exported texts) shown as a list of
// thumbnails with their notes. The list scans the folder, watches it and
// refreshes itself, and loads, saves, imports and exports the files of its
// kind. Every gallery file is outside input: sizes, blocks and pictures are
// checked and capped before anything is decoded or kept.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "sys/SysUt.h"
#include "text/Memory.h"
#include "text/strings.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"

class TGrid_PanelToolBar;
class TToolButton_Bar;
class TPropTabControl;
class TSplitter_PropsHor;
class TRichEdit;
class TTreeNT;
class TMemo;
class TMenuItem;
class TPopupMenu;

// A notice of a list's folder watch, on the UI thread: refreshes the list
// of that id when it still watches with that token.
void GalleryWatchNotice(uint32_t ListId, uint32_t Token);

// ---- Caps on what a scan reads and keeps ----

// A file larger than this is not read by a scan (nor edited).
extern int32_t GalleryFileSizeCap;
// A thumbnail whose bytes (inflated) exceed this is left out.
extern int32_t GalleryThumbnailByteCap;
// A thumbnail picture with a side or an area beyond these is not decoded.
extern int32_t GalleryPictureSideCap;
extern int64_t GalleryPictureAreaCap;
// The encoded thumbnails one list keeps together; entries past it are
// shown with their default icon.
extern int64_t GalleryListThumbnailBudget;

// ---- Reading gallery files (portable) ----

// True when the data is read as an INI-like text: its second 16-bit word
// (bytes 2 and 3) is not 0.
bool IsGalleryTextData(const void* Data, int32_t Size);
// Notes and thumbnail of a gallery file's bytes: 0 when it is none (too
// short, a container of another tag kind), 3 with a thumbnail, else 1.
int32_t ReadGalleryInfoFrom(const void* Data, int32_t Size, const Str& ThumbBlock,
                            const Str& NotesBlock, Str& Notes, TMemBufInfo& Thumbnail);
// The pixel size a picture's header declares (BMP, PNG, GIF, JPEG, ICO);
// false when the header is not one of them or is cut short.
bool PeekPictureSize(const void* Data, int32_t Size, int32_t& Width, int32_t& Height);
// True when a picture of that declared size may be decoded.
bool GalleryPictureSizeAllowed(int32_t Width, int32_t Height);

// ---- Entry geometry (portable) ----

constexpr int32_t GalleryThumbMaxWidth = 100, GalleryThumbMaxHeight = 80;

// The thumbnail and item rectangles of a W x H thumbnail: flags 0 (none),
// 1 (a thumbnail), 3 (shrunk into 100 x 80, the item at least 36 high).
uint32_t ComputeThumbRect(int32_t W, int32_t H, RECT& Thumb, RECT& Item);
// The item height: the item bottom + 4 with a thumbnail, else 18.
int32_t GalleryItemHeight(int32_t W, int32_t H);
// The entries' text left over the thumbnail sizes in list order.
int32_t GalleryTextLeft(const std::vector<std::pair<int32_t, int32_t>>& Sizes);
// A name typed for a gallery save: not empty and without "\", "/", ":"
// or "..", so the file stays inside the gallery folder.
bool IsSafeGalleryName(const Str& Name);
// The icon of "GALLERYICONS" for an entry's kind bits (x offset).
int32_t GalleryIconX(uint32_t State);

// ---- The list box ----

// Never erases its item area (the items paint themselves off-screen);
// below the last item the main window's panel painter fills.
class TListBox_NoEraseBkg : public TListBox {
public:
  explicit TListBox_NoEraseBkg(TComponent* AOwner) : TListBox(AOwner) {}

protected:
  void WndProc(TMessage& Message) override;
};

// ---- The gallery list ----

// One accepted file.
struct TGalleryEntry {
  Str Description;    // the notes
  uint32_t State = 0; // kind bits
  Str Name, Caption, FullName;
  std::vector<uint8_t> Value; // encoded thumbnail, only when it decodes
  int32_t Width = 0, Height = 0;
};

// What makes a list one kind: the kind bits of the files it shows, the
// blocks of their thumbnail and notes, their extension and write mode, the
// current thumbnail and notes a save offers, the folder variable a write
// remembers and the name question of an export.
struct TGalleryKind {
  uint32_t KindMask;
  const char* ThumbBlock;
  const char* NotesBlock;
  const char* Extension;
  uint32_t WriteMode;
  TMemBufInfo* Thumbnail;
  Str* Notes;
  Str* LastFolder;
  void (*AskSaveName)(const Str& InitialPath, Str& Name);
};

class TGrid_ThumbnailsList : public TPanel {
public:
  TGrid_ThumbnailsList(TComponent* AOwner, bool Gallery, bool Hidden);
  ~TGrid_ThumbnailsList() override;

  uint8_t HiddenFlag = 0, GalleryFlag = 0;
  POINT LastMouseUp{-1, -1};
  Str Folder;
  Str TargetPath;
  uint32_t KindMask = 0;
  Str ThumbBlock, NotesBlock, Extension;
  Str* ContentHolder = nullptr;
  TMemBufInfo* CurrentThumbnail = nullptr;
  Str* CurrentNotes = nullptr;
  uint32_t WriteMode = 0;
  Str* LastFolderVar = nullptr;
  void (*AskSaveName)(const Str& InitialPath, Str& Name) = nullptr;

  TGrid_PanelToolBar* BarPanel = nullptr;
  TPanel* InnerPanel = nullptr;
  TPanel* InfoPanel = nullptr;
  TSplitter_PropsHor* Splitter = nullptr;
  TPropTabControl* Tabs = nullptr;
  TNotebook* Notebook = nullptr;
  TMemo* NotesMemo = nullptr;
  std::vector<TGalleryEntry> Entries;
  TListBox_NoEraseBkg* List = nullptr;
  int32_t MaxThumbWidth = GalleryThumbMaxWidth, MaxThumbHeight = GalleryThumbMaxHeight;
  int32_t TextLeft = 110;
  TToolButton_Bar* BtnLoad = nullptr;
  TToolButton_Bar* BtnSave = nullptr;
  TToolButton_Bar* BtnImport = nullptr;
  TToolButton_Bar* BtnExport = nullptr;
  TToolButton_Bar* SepEditPage = nullptr;
  TToolButton_Bar* BtnEditPage = nullptr;
  TFolderWatch Watch{};

  // Identifies the list to its folder watch (the watch's notices carry it,
  // never the list's address); 0 for none.
  uint32_t ListId() const { return FListId; }
  // Counts refreshes and decodes of thumbnails (tests, timings).
  int32_t RefreshCount = 0;
  static int64_t DecodeCount;

  void SetFolder(const Str& Value);
  void RefreshList();
  void SelectionChanged();
  Str GetSelectedFullName() const;
  Str GetSelectedDescription() const;
  Str GetEntryAtMouse() const;
  void HideEditPageButton();
  void SetKind(const TGalleryKind& Kind);

  virtual void FillNotes() {}
  virtual void CreateStructurePage() {}
  virtual void LoadSelected() {}
  virtual void ImportFromSystem() {}
  // A save into the gallery folder; an export to a name the kind's
  // question gives.
  virtual void SaveToGallery();
  virtual void ExportToSystem();
  virtual void GoToEditPage() {}

  // The common body of a save and an export: the thumbnail and notes
  // question, the name step, the write. False when nothing was written.
  bool WriteGalleryFile(const std::function<bool()>& NameStep);
  // The name step of a gallery save.
  bool AskGalleryName();

  // Adds the file when it is of the list's kind and readable; Budget: the
  // thumbnail bytes the list may still keep.
  void AddGalleryFile(const Str& Path, int64_t& Budget);
  void MeasureEntry(int32_t Index, int32_t& Height) const;
  void DrawEntry(HDC DC, int32_t Index, bool Selected, const RECT& Rect);

private:
  uint32_t FListId = 0;
  uint32_t FWatchToken = 0;
  void Build();
  friend void GalleryWatchNotice(uint32_t ListId, uint32_t Token);
};

// ---- The kinds ----

class TGrid_ThumbnailsList_ZUD : public TGrid_ThumbnailsList {
public:
  TGrid_ThumbnailsList_ZUD(TComponent* AOwner, bool Gallery, bool Hidden);
  void LoadSelected() override;
  void ImportFromSystem() override;
};

class TGrid_ThumbnailsList_Themes : public TGrid_ThumbnailsList {
public:
  TGrid_ThumbnailsList_Themes(TComponent* AOwner, bool Gallery, bool Hidden);
  void LoadSelected() override;
  void ImportFromSystem() override;
};

class TGrid_ThumbnailsList_Groups : public TGrid_ThumbnailsList {
public:
  TGrid_ThumbnailsList_Groups(TComponent* AOwner, bool Gallery, bool Hidden);
  TTreeNT* StructureTree = nullptr;
  void FillNotes() override;
  void CreateStructurePage() override;
  void LoadSelected() override;
  void ImportFromSystem() override;
  void GoToEditPage() override;
};

class TGrid_ThumbnailsList_Text : public TGrid_ThumbnailsList {
public:
  TGrid_ThumbnailsList_Text(TComponent* AOwner, bool Gallery, bool Hidden);
  Str TextHolder;
  TRichEdit* StructureEdit = nullptr;
  // The RTF the structure page shows (empty when it is emptied).
  Str StructureRtf;
  void FillNotes() override;
  void CreateStructurePage() override;
  void LoadSelected() override;
  void ImportFromSystem() override;
  void SaveToGallery() override;
  void ExportToSystem() override;
};

// The forms: with the gallery tool bar, plain, hidden.
#define ZUD_GALLERY_FORM(Kind, Form, G, H)                                                         \
  class TGrid_ThumbnailsList_##Kind##_##Form : public TGrid_ThumbnailsList_##Kind {                \
  public:                                                                                          \
    explicit TGrid_ThumbnailsList_##Kind##_##Form(TComponent* AOwner)                              \
        : TGrid_ThumbnailsList_##Kind(AOwner, G, H) {}                                             \
  };
ZUD_GALLERY_FORM(ZUD, Gallery, true, false)
ZUD_GALLERY_FORM(Themes, Gallery, true, false)
ZUD_GALLERY_FORM(Themes, NoGallery, false, false)
ZUD_GALLERY_FORM(Themes, Hidden, false, true)
ZUD_GALLERY_FORM(Groups, Gallery, true, false)
ZUD_GALLERY_FORM(Groups, NoGallery, false, false)
ZUD_GALLERY_FORM(Groups, Hidden, false, true)
ZUD_GALLERY_FORM(Text, Gallery, true, false)
ZUD_GALLERY_FORM(Text, NoGallery, false, false)
#undef ZUD_GALLERY_FORM

// ---- Operations the menus and dialogs call ----

// The first gallery list at or above Control (windowed controls only).
TGrid_ThumbnailsList* FindOwningThumbnailsList(TControl* Control);
// Lets the user change the thumbnail and notes stored in a gallery file.
// The file is written beside and replaced: a failed write keeps the old
// file and says so. False when nothing was written.
bool EditGalleryFileInfo(TGrid_ThumbnailsList* List, const Str& Path);
// The plain gallery list of an import dialog's cell by its name (the
// theme list "EThemesList" or a class name), or null.
TGrid_ThumbnailsList* CreateGalleryDialogList(const Str& Name, TComponent* Owner);

// Path itself when it is a folder, else the folder holding it.
Str GalleryFolderOf(const Str& Path);

// Puts the gallery kinds into the engine's kind table and the gallery
// services (selected file, edit) into the control services.
void RegisterGalleryClasses();
