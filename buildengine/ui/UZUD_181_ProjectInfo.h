#pragma once
// The window that shows the setup script of the last build as plain text,
// owned by the main window, not modal, reused while it exists.
#include <vector>

#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

// A read-only text that draws only the lines in sight: a script of several
// megabytes shows at once, where an edit control measures every line of it
// first (seconds under some systems). Scrolls by bars, wheel and keys.
class TScriptView : public TWinControl {
public:
  explicit TScriptView(TComponent* AOwner);
  void SetCaption(const Str& Value) override;
  int32_t LineCount() const { return static_cast<int32_t>(FStarts.size()); }
  int32_t TopLine() const { return FTop; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  bool EraseBackground(HDC DC) override;

private:
  void Measure();
  void UpdateBars();
  void ScrollTo(int32_t Top, int32_t Left);
  int32_t PageLines() const;
  int32_t PageColumns() const;
  std::vector<size_t> FStarts; // where each line begins in the text
  int32_t FLongest = 0;        // characters of the longest line
  int32_t FTop = 0, FLeft = 0; // first line and column in sight
  int32_t FCharWidth = 8, FLineHeight = 14;
  bool FSettingText = false;
};

class TFormProjectInfo : public TForm {
public:
  explicit TFormProjectInfo(TComponent* AOwner);
  TScriptView* InfoMemo;
  void FormDestroy(TObject* Sender);
};

// The open window, or null until first shown (and after it was freed).
extern TFormProjectInfo* FormProjectInfo;

// Creates the window when there is none (owned by Owner, the main window),
// puts Script into it whole and shows it.
void ShowProjectInfo(TComponent* Owner, const Str& Script);
