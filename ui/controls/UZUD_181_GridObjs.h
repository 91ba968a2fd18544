// Help header panels: a help chapter shown at the top of a page, in a
// settings grid, in the procedures pane and in the help windows. A
// read-only rich text with a title bar (search, float, next/previous, page
// buttons), a history strip (back/forward, smallest/largest height) and an
// optional picture; links in the text lead to chapters, pages and tree
// topics. What the panels reach of the main window goes through
// HelpMemoHost (unset: nothing happens).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/controls/UZUD_181_HelpStore.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/RichEdit.h"

class THlpHeader_Memo;
class TPopupMenu;
struct TBmpFrame;
class TTabControl;
class TTreeNT;

struct THelpMemoHost {
  // The store a new memo reads, the help pictures and the shared history.
  THelpStore* BuilderStore = nullptr;
  THelpStore* ImageStore = nullptr;
  THelpHistory* SharedHistory = nullptr;
  // The RTF picture of a bitmap resource of the builder (empty: none).
  std::function<std::string(const std::string& Name)> Picture;
  // The id of the page shown (0: none) and a jump to another page.
  std::function<int32_t()> CurrentNavigationId;
  std::function<bool(int32_t Id)> NavigateToId;
  // The page's settings grid shows the tab of the named row group.
  std::function<void(const std::string& Group)> SelectGridGroup;
  // Help-authoring mode (programmer bit 0x4000).
  std::function<bool()> Authoring;
  // A key shown in the second help window; the help panel mode; the
  // navigator opened on a key ("." = its topics page).
  std::function<void(const std::string& Key)> ShowInSecondWindow;
  std::function<void(int32_t Mode)> SetPanelMode;
  std::function<void(const std::string& Key)> OpenNavigator;
  // Every help panel to its smallest (false) or largest height.
  std::function<void(bool Largest, THlpHeader_Memo* Memo)> SetPanelHeights;
  // A floating memo hands links and history moves to the page's memo.
  std::function<THlpHeader_Memo*()> PageMemo;
  // The floating window's memo, for a mirror memo; its history view.
  std::function<THlpHeader_Memo*()> FloatingMemo;
  std::function<void()> RefreshHistoryView;
  // A tree step or topic of the memo's help tree (n nodes; tab, topic).
  std::function<void(THlpHeader_Memo* Memo, int32_t Step)> StepTree;
  std::function<void(THlpHeader_Memo* Memo, const std::string& Tab, const std::string& Topic)>
      SelectTreeTopic;
  // The grid that holds a memo is rebuilt (posted, never under the
  // memo's own handler).
  std::function<void(TControl* Cell)> RebuildGridOf;
  // The popup menus of a memo's text and of its picture (null: none).
  std::function<TPopupMenu*()> TextPopup, ImagePopup;
};
extern THelpMemoHost HelpMemoHost;
void ResetHelpMemoHost();

// A panel that keeps where the last hit test found the mouse (client
// coordinates) and lets its owner choose the cursor there: the callback
// sets a cursor and returns true, or returns false for the default one.
class TPanelSub : public TPanel {
public:
  using TCursorCallback =
      std::function<bool(TObject* Owner, TPanelSub* Panel, int32_t X, int32_t Y)>;
  explicit TPanelSub(TComponent* AOwner);
  TCursorCallback OnCursor;
  TObject* CursorOwner = nullptr;
  POINT LastHit{-1, -1};

protected:
  void WndProc(TMessage& Message) override;
};

class THlpHeader_Panel : public TPanel {
public:
  explicit THlpHeader_Panel(TComponent* AOwner);
  // Called by the grid engine after placing a help cell.
  virtual void RefreshContent() {}
};

// A picture of the help image store, unscaled at the top left.
class THlpHeader_Image : public THlpHeader_Panel {
public:
  explicit THlpHeader_Image(TComponent* AOwner);
  ~THlpHeader_Image() override;
  void SetImageName(const std::string& Name);
  const std::string& ImageName() const { return FName; }
  void RefreshContent() override;
  bool HasPicture() const { return FBitmap != nullptr; }

private:
  void PaintImage(TObject*);
  std::string FName;
  HBITMAP FBitmap = nullptr;
};

// Option bits of a memo.
constexpr uint32_t hoNoHistory = 0x001;
constexpr uint32_t hoFloating = 0x002;
constexpr uint32_t hoMirror = 0x004;
constexpr uint32_t hoFloatOnDblClick = 0x008;
constexpr uint32_t hoSecondWindow = 0x010;
constexpr uint32_t hoNoFloatButton = 0x020;
constexpr uint32_t hoTitleButtons = 0x040;
constexpr uint32_t hoSizeButtons = 0x080;
constexpr uint32_t hoSizeGrip = 0x100;

// Title bar buttons (hit test results).
enum class THelpButton : uint8_t {
  None,
  Search,
  Float,
  Next,
  Previous,
  Page,
  Back,
  Forward,
  Min,
  Max
};

class THlpHeader_Memo : public THlpHeader_Panel {
public:
  explicit THlpHeader_Memo(TComponent* AOwner);
  ~THlpHeader_Memo() override;

  void RefreshContent() override;
  // A settings grid gives its help cell the chapter key as caption: a new
  // key is shown (and recorded), the same key again changes nothing.
  void SetCaption(const Str& Key) override;
  // A topic given by the memo's grid cell: a memo that follows the shared
  // history takes it only while the history is locked; otherwise it shows
  // the topic of the history's current entry.
  void TakeCellTopic(const Str& Key);
  bool FollowsSharedHistory() const;
  Str Caption() const override { return Str(CurrentKey); }
  // Shows a chapter (nothing for an empty key), recording it unless the
  // memo records no history or floats.
  void ShowTopic(const std::string& Key);
  void FollowLink(const std::string& Target);
  void MoveHistory(int32_t Delta);
  void PushHistory(const std::string& Key);
  bool ToggleEditMode();
  // The editor's text into the store. False when the store is the
  // project's and the chapter would take it past what a project file
  // holds: the chapter is not stored, the user is told, the text stays.
  bool StoreChapter();
  void SetSizeGrip(bool On);
  void SetStore(THelpStore* Store) { FStore = Store; }
  THelpStore* Store() const { return FStore; }
  void SetHistory(THelpHistory* History) { FHistory = History ? History : &FOwnHistory; }
  THelpHistory& History() { return *FHistory; }

  uint32_t Options = hoTitleButtons | hoSizeButtons;
  std::string RequestedKey, CurrentKey, AlternativeName;
  bool AlternativeInUse = false;
  std::string ChapterName, Title, ImageName, Roads, NextLink, PreviousLink;
  std::string LinkUnderMouse;
  // Reads whatever store the builder's help is bound to at each load (the
  // settings grids make their cells before the help stores are bound).
  bool FollowBuilderStore = false;
  // For tree links: the memo's help tree, its tabs and its slot.
  TTreeNT* HelpTree = nullptr;
  TTabControl* HelpTabs = nullptr;
  int32_t TreeSlot = 0;

  TRichEdit* Text() const { return FText; }
  TPanelSub* TitleBar() const { return FTitle; }
  TPanelSub* Strip() const { return FStrip; }
  THlpHeader_Image* Image() const { return FImage; }
  TPanel* Grip() const { return FGrip; }
  // Layout of the title bar and strip (client coordinates of each).
  THelpButton TitleButtonAt(int32_t X, int32_t Y);
  THelpButton StripButtonAt(int32_t X, int32_t Y);
  RECT TitleButtonRect(THelpButton B);
  RECT StripButtonRect(THelpButton B);
  void PressButton(THelpButton B);
  // The link target at a character of the text (empty: none).
  std::string LinkAtChar(int32_t Char);
  // Smallest height the grip leaves.
  static constexpr int32_t MinGripHeight = 86;
  // Set by subclasses: width of the history strip.
  void SetStripWidth(int32_t Width);

protected:
  void WndProc(TMessage& Message) override;
  THelpStore* FStore = nullptr;
  THelpHistory FOwnHistory;
  THelpHistory* FHistory = &FOwnHistory;

private:
  void PaintTitle(TObject*);
  void PaintStrip(TObject*);
  void TextMouseMove(TObject*, TShiftState, int32_t X, int32_t Y);
  void TextMouseDown(TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y);
  void TextKeyDown(TObject*, WORD& Key, TShiftState Shift);
  void GripMouseDown(TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y);
  void GripMouseUp(TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y);
  void GripMouseMove(TObject*, TShiftState, int32_t X, int32_t Y);
  void FollowRoads(const THelpLinkTarget& T);
  void LoadChapter();
  TPanelSub* FClient;
  TPanelSub* FTitle;
  TPanelSub* FStrip;
  THlpHeader_Image* FImage;
  TRichEdit* FText;
  TPanel* FGrip = nullptr;
  int32_t FGripStartY = 0, FGripLastY = 0;
  bool FGripDragging = false;
};

class THlpHeader_Memo_NoMinMax : public THlpHeader_Memo {
public:
  explicit THlpHeader_Memo_NoMinMax(TComponent* AOwner);
};
class THlpHeader_Memo_NoLeftPadding : public THlpHeader_Memo {
public:
  explicit THlpHeader_Memo_NoLeftPadding(TComponent* AOwner);
};
class THlpHeader_Memo_NoLeftPadding_NoIcons : public THlpHeader_Memo {
public:
  explicit THlpHeader_Memo_NoLeftPadding_NoIcons(TComponent* AOwner);
};
class THlpHeader_Memo_ImportedNames : public THlpHeader_Memo_NoMinMax {
public:
  explicit THlpHeader_Memo_ImportedNames(TComponent* AOwner);
};
class THlpHeader_Memo_Project : public THlpHeader_Memo_NoLeftPadding {
public:
  explicit THlpHeader_Memo_Project(TComponent* AOwner);
};

// A settings-grid cell that draws an icon centred (32 x 32), framed when
// asked; the icon handed over is the cell's and is destroyed with it.
class TGrid_Icon : public TPaintBox {
public:
  explicit TGrid_Icon(TComponent* AOwner);
  ~TGrid_Icon() override;
  // Takes ownership of Icon (null: none); the old one is destroyed.
  void SetIcon(HICON Icon);
  HICON Icon() const { return FIcon; }
  bool Framed = false;
  void PaintTo(HDC DC, const RECT& R);

protected:
  void Paint() override;

private:
  HICON FIcon = nullptr;
};

// A settings-grid cell showing the first frame of a picture file held in
// memory (the project's icons): small pictures at their size in a grey
// frame, larger ones stretched into the cell in a maroon frame, an empty
// placeholder without one.
class TGrid_IconPreview : public TPanel {
public:
  explicit TGrid_IconPreview(TComponent* AOwner);
  ~TGrid_IconPreview() override;
  const TBmpFrame* Frame() const { return FFrame; }
  // Frees the current picture and takes the first frame of the bytes;
  // false (and no picture) when they do not decode.
  bool SetImage(const void* Data, int32_t Size);
  void PaintTo(HDC DC, const RECT& R);

protected:
  void Paint() override;

private:
  TBmpFrame* FFrame = nullptr;
};
// The picture file's first frame into the cell, which repaints.
bool SetIconPreviewImage(TGrid_IconPreview* Cell, const void* Data, int32_t Size);

// The page of a notebook (none for an index outside its pages), the page
// shown, and the help header of the page shown: the memo among its child
// windows that answers the registered message "FINDHEADERHLP".
TControl* GetNotebookPageObject(TNotebook* Notebook, int32_t Index);
TControl* GetCurrentPageObject(TNotebook* Notebook);
THlpHeader_Memo* GetPageHelpHeader(TNotebook* Notebook);

// The settings grids' help cells: the grid engine makes a THlpHeader_Memo
// for every help row (its own history, size buttons that resize every help
// row and rebuild the grid later).
TControl* CreateHelpGridCell(TComponent* Owner);
// Registers the help cells and the icon preview cell with the grid engine.
void RegisterHelpGridCells();
