// Help authoring inside the builder: the dialog that names, links, copies
// and removes chapters and edits the help tabs and trees, the commands of
// the help panels' popup menu that open it, and the text formatting of a
// panel in edit mode. Every command works on one help memo and its store;
// a memo without a store does nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/main/preferences/UZUD_181_HelpAuthoring.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/PageControl.h"
#include "ui/vcl/StdCtrls.h"

class TSplitter;

// The authoring store calls over a chapter store (null: reads nothing).
THelpBlockStore HelpBlockStoreOf(THelpStore* Store);

class TForm_HeaderHelp : public TForm {
public:
  explicit TForm_HeaderHelp(TComponent* AOwner);
  ~TForm_HeaderHelp() override;

  // The memo the dialog works for; its store fills the chapter list.
  THlpHeader_Memo* Memo = nullptr;
  THelpStore* Store() const { return Memo ? Memo->Store() : nullptr; }
  // The chapters of the store (names neither beginning nor ending in "§").
  void FillChapters();
  // Only the named pages keep their tabs; the first of them is shown.
  void ShowOnly(std::initializer_list<TTabSheet*> Sheets);

  TPageControl* Pages;
  TTabSheet *List, *TabMemo, *Tab_ROADTO, *Tab_ChapterNames, *TabsTrees;
  TPanel* PnlButtons;
  TButton *BtnOk, *BtnCancel;
  // List
  TListBox* FListChapters;
  TEdit *EChapter, *ENewChapter;
  TPanel *PnlChapter, *PnlNewChaptername;
  TSplitter* Splitter1;
  TMemo* Memo1;
  // As text, roads
  TMemo *MemoAsText, *MemoRoads;
  // Chapter names
  TLabel* Lbl_CurrentChapter;
  TEdit *EChaptername, *EChaptertitle, *EAlternativeText, *EImageName, *ERoadToName, *ENextArgument,
      *EPrevArgument;
  // Tabs && Trees: the buttons change the store at once.
  TListBox* LB_Tabs;
  TEdit* ETabName;
  TButton *BtnDo, *BtnInsert, *BtnAdd, *BtnRename, *BtnDown, *BtnUp, *BtnRemove, *BtnStoreTree;
  TMemo* MemoTabTree;
  void FillTabs();
  void TabButton(TButton* Which);
  void ShowTabTree();
  void StoreTabTree();

private:
  void ChapterClicked();
  void WriteTabs();
};

extern TWeak<TForm_HeaderHelp> Form_HeaderHelp;

// What the commands reach outside the memo. Unset: nothing happens.
struct THelpAuthoringHost {
  // Owner of the dialog (the main form; null: the application).
  TComponent* Owner = nullptr;
  // The main window's help tabs and trees follow a change of tabs or trees.
  std::function<void()> RefreshHelpTabsAndTrees;
  // The project help changed (its store has no file name).
  std::function<void()> ProjectHelpChanged;
  // "Create Project Tab": the main window shows the project help's tab.
  std::function<void()> CreateProjectHelpTab;
  // A project help was imported: the source tabs follow it.
  std::function<void()> ProjectHelpImported;
};
extern THelpAuthoringHost HelpAuthoringHost;
void ResetHelpAuthoringHost();

// ---- Dialog commands (false: nothing changed) ----
// Colours as Windows colour references.
constexpr uint32_t HelpLinkGreen = 0x008000, HelpLinkBlue = 0xFF0000;
bool CreateHelpLink(THlpHeader_Memo* Memo, uint32_t Colour);
bool ChangeHelpLink(THlpHeader_Memo* Memo, uint32_t Colour);
bool RemoveHelpLink(THlpHeader_Memo* Memo);
void ShowLinkingChapters(THlpHeader_Memo* Memo);
void ViewHelpChapterAsText(THlpHeader_Memo* Memo);
bool EditChapterNames(THlpHeader_Memo* Memo);
bool CopyHelpChapter(THlpHeader_Memo* Memo, bool RemoveOld);
enum class THelpChapterPart : uint8_t { Chapter, Name, Title, ImageName };
bool RemoveHelpChapterParts(THlpHeader_Memo* Memo, THelpChapterPart Part);
void EditHelpTabsAndTrees(THlpHeader_Memo* Memo);

// ---- Insertions at the caret ----
void InsertHelpBack(THlpHeader_Memo* Memo);
void InsertHelpEditPage(THlpHeader_Memo* Memo);
void InsertHelpDetailsSentence(THlpHeader_Memo* Memo);
// Replaces the placeholder typed at the caret by an RTF piece (the method
// of the two insertions above). Expand: picture markers expanded too.
// Whether an edit's RTF is whole: an edit that cannot write a picture
// stops its output there.
bool HelpRtfComplete(std::string_view Rtf);
bool InsertHelpRtfPiece(THlpHeader_Memo* Memo, const std::string& Piece, bool Expand);

// ---- Formatting of the selection ----
enum class THelpStyle : uint8_t { Normal, Bold, Italic, BoldItalic, Underlined, Hidden, Visible };
void SetHelpSelectionStyle(THlpHeader_Memo* Memo, THelpStyle Style);
void SetHelpSelectionSize(THlpHeader_Memo* Memo, int32_t Points);
void SetHelpSelectionColour(THlpHeader_Memo* Memo, uint32_t Colour);
void SetHelpSelectionFont(THlpHeader_Memo* Memo, const char* Face);
// PFA_LEFT, PFA_CENTER or PFA_RIGHT.
void SetHelpParagraphAlignment(THlpHeader_Memo* Memo, int32_t Alignment);

// ---- Saving ----
// Stores the editor's text, then writes the store's plain copy and, when
// Compressed, its cabinet; a failed write is shown with the file's name.
bool SaveHelpStore(THlpHeader_Memo* Memo, bool Compressed);
bool RevertHelpStore(THlpHeader_Memo* Memo);
// The help pictures as entry IMAGES of their cabinet.
bool SaveHelpImages();

// The help memo a popup was opened on: the control, or the memo that holds
// it at any depth.
THlpHeader_Memo* HelpMemoOfPopupControl(TComponent* Control);
