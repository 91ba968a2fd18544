// A rich-text edit over RichEdit20A: RTF in and out, character and
// paragraph formats, change and selection events; also plain lines (a
// log), read-only or not, with or without word wrap and scroll bars, no
// limit on its text.
// Lines added or the last one replaced collect at the end and reach the
// window in one change, at most every FlushInterval ms (longer while the
// text is long); a timer brings the rest, any read brings them at once. A
// rich edit redraws on every change, and a log of many thousand lines must
// stay as quick at its end as at its start.
#pragma once

#include <windows.h>
#include <richedit.h>

#include <cstdint>
#include <vector>

#include "ui/vcl/StdCtrls.h"

class TRichEdit : public TCustomEdit {
public:
  explicit TRichEdit(TComponent* AOwner);
  ~TRichEdit() override;
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  void SetCaption(const Str& Value) override;
  Str Caption() const override;

  // The lines as the window holds them.
  int32_t LineCount();
  Str Line(int32_t Index);
  // A new last line (the first one when the edit is empty).
  void AddLine(const Str& Text);
  // The last line's text replaced; a new line when there is none.
  void ReplaceLastLine(const Str& Text);
  // Any line's text replaced (Index past the end adds one).
  void SetLine(int32_t Index, const Str& Text);
  // Only the first Count lines stay.
  void TruncateLines(int32_t Count);
  void Clear() { SetCaption(Str()); }
  // The changes between the two reach the window together.
  void BeginUpdate();
  void EndUpdate();
  // The collected lines into the window now, the last line shown.
  void Flush();
  static constexpr uint32_t FlushInterval = 50;
  // False: the text goes with the window, nothing is read back as it is
  // destroyed (an edit that is not made again; a rich edit takes long to
  // give or take a text of many thousand lines).
  bool KeepText = true;

  // ---- Formatted text ----
  // The contents as RTF (SF_RTF) or plain text (SF_TEXT); empty without a
  // window.
  Str StreamOut(uint32_t Format = SF_RTF);
  Str Rtf() { return StreamOut(SF_RTF); }
  // Replaces the contents (or, with SFF_SELECTION in Format, the
  // selection) with the bytes; false without a window. The edit reads
  // only the bytes given. A whole RTF text for a hidden edit without a
  // window and without OnChange is kept until the window is made.
  bool StreamIn(const void* Data, size_t Size, uint32_t Format = SF_RTF);
  bool SetRtf(const Str& Text) { return StreamIn(Text.Ptr(), size_t(Text.Length()), SF_RTF); }

  // Character formats of the selection and the defaults for new text.
  bool GetSelAttributes(CHARFORMAT2A& Format);
  bool SetSelAttributes(const CHARFORMAT2A& Format);
  bool GetDefAttributes(CHARFORMAT2A& Format);
  bool SetDefAttributes(const CHARFORMAT2A& Format);
  static void FontToCharFormat(const TFont& Font, CHARFORMAT2A& Format);
  static void CharFormatToFont(const CHARFORMAT2A& Format, TFont& Font);
  // The paragraph format of the selection (lengths in twips), as the
  // 156-byte record (cbSize 156: indents, alignment, up to 32 tab stops).
  bool GetParagraph(PARAFORMAT& Format);
  bool SetParagraph(const PARAFORMAT& Format);
  // The formatting rectangle (EM_GETRECT); empty without a window.
  RECT FormatRect();
  // EM_HIDESELECTION: the selection hidden or shown again.
  void HideSelection(bool Hide);
  // A recreated window gets the formatted text back, not only the plain.
  bool KeepFormat = false;
  TNotifyEvent OnSelectionChange;
  // Asks the window for the notifications the events assigned now need.
  void UpdateEventMask();

  // A device context with the edit's font selected, for measuring; null
  // without a window. Give it back with ReleaseMeasureDC.
  HDC AcquireMeasureDC();
  void ReleaseMeasureDC(HDC DC);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void ColorChanged() override;

  void SaveWindowState() override;
  virtual void SelectionChange();

private:
  void ApplyScrollStyle();
  Str FSavedRtf;
  void Replace(int32_t Start, int32_t End, const Str& Text);
  void KnowWindowLines();
  void Changed();
  TScrollStyle FScrollBars = ssBoth;
  bool FWordWrap = false;
  int32_t FUpdating = 0;
  // The window's lines: where its last line starts and how long it is, in
  // its characters (a line break counts one); FLastStart -1: unknown.
  int32_t FLastStart = -1, FLastLength = 0, FLines = 0;
  // Lines from FTailFirst on that the window does not show yet (FTailFirst
  // is the window's last line or the one after it).
  std::vector<Str> FTail;
  int32_t FTailFirst = 0;
  DWORD FLastFlush = 0;
  DWORD FPause = FlushInterval;
  bool FTimer = false;
  HDC FMeasureDC = nullptr;
};
