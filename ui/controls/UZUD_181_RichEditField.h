// The rich-text field of the property grid: a formatting tool bar, a ruler
// with first-line, left and right indents and tab stops the user drags,
// and a rich edit. The ruler follows the paragraph under the caret and
// writes its changes back as paragraph formats. The field reports each
// change with its kind (1 text, 2 default font, 4 formats reset, 8 word
// wrap) so that its binding stores the right part later.
//
// Its text comes from outside (project texts, loaded files): RTF goes
// through the pre-scan first; a refused text shows as plain text with a
// message and is not written back until the user edits it.
#pragma once

#include <richedit.h>

#include <cstdint>
#include <memory>

#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_RtfScan.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/RichEdit.h"
#include "ui/vcl/StdCtrls.h"

class TGrid_RichEdit;

// Change kinds the field reports.
constexpr int32_t rcText = 1, rcDefaultFont = 2, rcFormatsReset = 4, rcWordWrap = 8;

// Drag kinds of the ruler.
constexpr int32_t rdNone = 0, rdRightIndent = 1, rdLeftIndent = 2, rdFirstIndent = 4, rdTab = 8;

class TRulersPanel : public TPanel {
public:
  explicit TRulersPanel(TGrid_RichEdit* AOwner);
  static constexpr int32_t MaxTabs = 32;

  TGrid_RichEdit* Field;
  int32_t ScrollOffset = 0;
  int32_t Margin = 2;
  uint8_t Dragging = 0;
  int32_t DragKind = rdNone;
  int32_t TabIndex = 0;
  int32_t GrabOffset = 0;
  int32_t IndentDistance = 0;
  int32_t GuideX = -1;
  int32_t WidestMarker = 0;
  // Markers in text pixels.
  int32_t Tabs[MaxTabs] = {};
  int32_t TabCount = 0;
  int32_t FirstIndent = 0, LeftIndent = 0, RightIndent = 0;
  RECT FormatRect{};

  // Text pixels to ruler x and back; far values stay at the ends of the
  // 32-bit range instead of wrapping.
  int32_t ToRulerX(int32_t Value) const;
  int32_t FromRulerX(int32_t X) const;
  // The marker under (X, Y): sets DragKind (and TabIndex, GrabOffset,
  // IndentDistance); rdNone when none.
  int32_t HitTest(int32_t X, int32_t Y);
  // Kept in ascending order; false when 32 exist.
  bool AddTab(int32_t Position);
  void RemoveTab(int32_t Index);
  void SetScrollOffset(int32_t Offset);
  int32_t ComputeWidest() const;

protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;

private:
  void DrawGuide(int32_t X);
  void InvalidateMarker(int32_t Value);
  void MouseMoveTo(int32_t X);
};

class TRichEditSub : public TRichEdit {
public:
  explicit TRichEditSub(TGrid_RichEdit* AOwner);
  TGrid_RichEdit* Field;
  // A new, empty window in place of the old one, which goes with its text
  // unread (see TGrid_RichEdit::LoadText).
  void RenewWindow();

protected:
  void WndProc(TMessage& Message) override;
};

class TGrid_RichEdit : public TPanel, public TGridCellMinHeight {
public:
  explicit TGrid_RichEdit(TComponent* AOwner);
  ~TGrid_RichEdit() override;

  uint8_t NoSelection = 0;
  uint8_t WordWrapGuard = 0;
  TRichEditSub* RichEdit = nullptr;
  TGrid_PanelToolBar* ToolBarPanel = nullptr;
  TToolButton_Bar* BtnLoad = nullptr;
  TToolButton_Bar* BtnWordWrap = nullptr;
  TToolButton_Bar* BtnLeft = nullptr;
  TToolButton_Bar* BtnCenter = nullptr;
  TToolButton_Bar* BtnRight = nullptr;
  TToolButton_Bar* BtnFont = nullptr;
  TToolButton_Bar* BtnBold = nullptr;
  TToolButton_Bar* BtnItalic = nullptr;
  TToolButton_Bar* BtnUnderline = nullptr;
  TToolButton_Bar* BtnReset = nullptr;
  TRulersPanel* Ruler = nullptr;
  std::unique_ptr<TFont> DefaultFont;
  // The paragraph last shown on the ruler, lengths in pixels.
  PARAFORMAT LastParagraph{};
  // Why the last loaded text shows as plain text (empty: it did not).
  TLabel* MessageLabel = nullptr;

  void SetWordWrap(bool Value);
  bool GetWordWrap() const;
  void AfterLoad();
  void SelectionStateChanged();
  void SyncScroll();
  void SyncFormatRect();
  void ReadParagraph();
  void LoadParagraph(const PARAFORMAT& Format);
  void ApplyParagraph(int32_t Kind);

  // The text as the binding loads it: RTF through the pre-scan (a refused
  // text as plain text with the message), anything else as plain text.
  void LoadText(const Str& Text);
  // The RTF the binding stores.
  Str StoredText();
  // Whether the shown text may be written back: not while a refused text
  // shows untouched.
  bool TextStorable() const { return !FRefused || FEditedSinceLoad; }
  bool TextRefused() const { return FRefused; }
  Str RefusedMessage() const { return FMessage; }
  // Pending parts when the field sits outside a grid cell.
  int32_t PendingParts = 0;

  // Tool bar commands.
  void LoadFromFileClick();
  void WordWrapClick();
  void AlignClick(WORD Alignment);
  void FontClick();
  void StyleClick(TToolButton_Bar* Button, DWORD Effect);
  void ResetFormatClick();

  int32_t NeededHeight() const override { return 44 + 24; }
  // Stream-in from other code (a text file loaded into the edit) passes
  // the pre-scan too.
  bool GuardStreamIn(TMessage& Message);

protected:
  void Resize() override;

private:
  void TextChanged();
  void ShowRefused(const Str& Text, TRtfScanResult Result);
  void ResetParagraph();
  bool FRefused = false;
  bool FEditedSinceLoad = false;
  bool FLoading = false;
  Str FMessage;
};

// Registers the field's class in place of the engine's stand-in and its
// load and store routines.
void RegisterRichEditClasses();
