/*
 * Shows the builder's modal messages and file dialogs and offers them to the project model through
 * host callbacks. The Msg wrappers and prepared questions run through MsgShowEx to
 * ShowMessageDialog, which creates a form, executes it once and frees it if it still exists.
 * Execute first lets a service answer, then lays out the buttons and text and runs the modal loop.
 * Message texts are expanded twice on this path, so inserted arguments are quoted for both passes.
 * File dialogs reuse shared dialog objects, set up anew for a run, and take their start folders
 * from ControlServices.
 */
#include "ui/controls/UZUD_181_DialogMessage.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "fonts/DCTxtOut.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"

// An entry pairs a caption with the value the dialog returns for it. The wrappers further down
// compare with these numbers directly, so the 6 of Yes, for example, must change here and in
// MsgAskYesNo together.
const TDlgButton DlgButtonsOk[1] = {{"&Ok", 1}};
const TDlgButton DlgButtonsYesNo[2] = {{"&Yes", 6}, {"&No", 7}};
const TDlgButton DlgButtonsYesNoCancel[3] = {{"&Yes", 6}, {"&No", 7}, {"&Cancel", 2}};
const TDlgButton DlgButtonsOkCancel[2] = {{"&Ok", 1}, {"&Cancel", 2}};
const TDlgButton DlgButtonsKeepDiscard[2] = {{"&Keep", 22}, {"&Discard", 23}};

namespace {

// Layout of the dialog, in pixels.
constexpr int32_t ButtonWidth = 74;
constexpr int32_t ButtonHeight = 22;
// A button of 74 pixels plus a gap of 3. BuildLayout takes the gap after the last button off
// again, so its 3 depends on these two values.
constexpr int32_t ButtonPitch = 77;
constexpr int32_t TextLeft = 64;
constexpr int32_t TextTop = 8;
constexpr int32_t MemoLines = 10;

// The context number of a help context: bits 29 and 30 are flags.
int32_t HelpNumber(int32_t Context) {
  // With both flag bits cleared, 0 means that the message has no help: there is then no Help
  // button and F1 shows nothing.
  return Context & ~(HelpPopupBit | HelpButtonBit);
}

// Lines are laid out alike when measured and when drawn; a word longer
// than the width widens the text instead of being cut, up to what the
// screen holds: beyond that it breaks between its characters.
constexpr uint32_t MeasureFlags = dtWidenToWord;
// The drawing flags repeat the measuring flags and add drawing on top. A flag that influences
// where lines break has to go into both members of a pair, or the drawn text no longer fits the
// measured box.
constexpr uint32_t DrawFlags = dtDraw | dtNoLineFill | dtWidenToWord;
constexpr uint32_t BreakFlags = dtBreakWords;
constexpr uint32_t BreakDrawFlags = dtDraw | dtNoLineFill | dtBreakWords;

// The size of the screen's work area.
SIZE WorkAreaSize() {
  RECT W{};
  // If the system does not report a work area, the whole screen is used instead.
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &W, 0))
    W = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The work area need not begin at 0, for example with a task bar at the left or top, so the size
  // is taken as a difference of the edges.
  return SIZE{W.right - W.left, W.bottom - W.top};
}

} // namespace

// ---- TFormDialogMessage ----

TFormDialogMessage::TFormDialogMessage(TComponent* AOwner) : TForm(AOwner) {
  Name = "FormDialogMessage";
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  // The form sees keys before the focused button does, which FormKeyDown needs to handle F1 and
  // Esc while a button has the focus.
  KeyPreview = true;
  Position = poScreenCenter;
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  SetCaption("Message");

  PBText = new TPaintBox(this);
  PBText->Name = "PBText";
  PBText->SetParent(this);
  PBText->OnPaint = [this](TObject* S) { PBTextPaint(S); };

  PBIcon = new TPaintBox(this);
  PBIcon->Name = "PBIcon";
  PBIcon->SetParent(this);
  PBIcon->SetBounds(14, TextTop, 32, 32);
  PBIcon->OnPaint = [this](TObject* S) { PBIconPaint(S); };

  PnlButtons = new TPanel(this);
  PnlButtons->Name = "PnlButtons";
  PnlButtons->ShowCaption = false;
  PnlButtons->SetBevelOuter(bvNone);
  PnlButtons->SetParent(this);
  // The width stays 0 until BuildLayout knows the number of buttons. The height of 23 holds
  // buttons that are 22 pixels high.
  PnlButtons->SetBounds(0, 0, 0, 23);

  PBMemo = new TMemo(this);
  PBMemo->Name = "PBMemo";
  PBMemo->SetReadOnly(true);
  PBMemo->SetColor(clWhite);
  PBMemo->SetVisible(false);
  PBMemo->SetParent(this);

  // The handlers are set and the child controls exist before DoCreate, because FormCreate may
  // change fonts across the form.
  OnCreate = [this](TObject* S) { FormCreate(S); };
  OnKeyDown = [this](TObject* S, WORD& Key, TShiftState Shift) { FormKeyDown(S, Key, Shift); };
  DoCreate();
}

void TFormDialogMessage::FormCreate(TObject*) {
  // The service is optional. It runs during construction, before BuildLayout measures the text
  // with the paint box's font, so a changed font is taken into account.
  if (ControlServices.SetFormFontHeight) ControlServices.SetFormFontHeight(this);
}

TButton* TFormDialogMessage::Button(int32_t Index) const {
  return dynamic_cast<TButton*>(PnlButtons->Controls(Index));
}

// Runs the message once and returns the value of the button pressed, EscResult, or 0 for any other
// end. A TextWidth or TextHeight of 0 means that side is measured. Buttons are added to those
// already in the row, so a form serves for one call.
int32_t TFormDialogMessage::Execute(const Str& Caption, const Str& Text, TDlgButtons Buttons,
                                    int32_t DefaultIndex, int32_t HelpContext, int32_t EscResult,
                                    int32_t TextWidth, int32_t TextHeight, uint32_t Flags) {
  FTextWidth = TextWidth;
  FTextHeight = TextHeight;
  FFlags = Flags;
  SetCaption(Caption);
  FText = ExpandMessageText(Text);
  FEscResult = EscResult;
  FHelpContext = HelpContext;
  // Without a running application there is nobody to ask, and 0 is returned before any layout is
  // done.
  if (!Application || Application->Terminated()) return 0;

  // A script (or any other service) may answer in place of the user.
  std::vector<Str> Captions;
  // The service gets the captions in the order of the button row, with Help last, just as
  // BuildLayout would create them.
  for (const TDlgButton& B : Buttons) Captions.push_back(Str(B.Caption));
  if (HelpNumber(HelpContext) != 0) Captions.push_back(Str("&Help"));
  int32_t Answer = 0;
  // The service's answer is returned as it is given and does not pass through the Results filter
  // below.
  if (Application->UiService().AnswerMessageDialog(Caption, FText, Captions, Answer)) return Answer;

  BuildLayout(Buttons, DefaultIndex);
  // The values this message can end with; any other end (Close, the
  // program ending, an abort) is none of them and gives 0.
  std::vector<int32_t> Results;
  // Values of 0 and values with the help bit do not close the dialog in ButtonClick, so they are
  // not possible results.
  for (const TDlgButton& B : Buttons)
    if (B.Result != 0 && !(B.Result & HelpButtonBit)) Results.push_back(B.Result);
  if (EscResult != 0) Results.push_back(EscResult);

  // The form can be freed while its modal loop runs, for example together with its owner. After
  // ShowModal no member may be touched unless Self still holds; Results is a local copy and stays
  // valid.
  TWeak<TFormDialogMessage> Self(this);
  const int32_t R = ShowModal();
  if (!Self || Application->Terminated() || Application->AbortRequested) return 0;
  // With Yes and No the list is 6 and 7, so a modal result of 2 comes back as 0.
  return std::find(Results.begin(), Results.end(), R) != Results.end() ? R : 0;
}

TButton* TFormDialogMessage::AddButton(const char* Caption, int32_t Result) {
  // The count is taken before the new button joins the panel, so it is the button's own index: the
  // first stands at 0, the second at 77, the third at 154.
  const int32_t N = PnlButtons->ControlCount();
  auto* B = new TButton(this);
  B->SetParent(PnlButtons);
  B->SetBounds(N * ButtonPitch, 0, ButtonWidth, ButtonHeight);
  B->SetCaption(Str(Caption));
  // The result value travels in the Tag, where ButtonClick reads it.
  B->Tag = Result;
  B->OnClick = [this](TObject* S) { ButtonClick(S); };
  return B;
}

// The steps build on each other: the button row fixes its width, the text or memo gets its area,
// and the form is then sized around both. Moving a step ahead of the one it depends on would use
// sizes that are not yet set.
void TFormDialogMessage::BuildLayout(TDlgButtons Buttons, int32_t DefaultIndex) {
  // The row of buttons.
  for (size_t I = 0; I < Buttons.size(); ++I) {
    TButton* B = AddButton(Buttons[I].Caption, Buttons[I].Result);
    // A DefaultIndex outside the row, such as -1, matches no button, and the dialog then opens
    // without a default button.
    if (static_cast<int64_t>(I) == DefaultIndex) FDefaultButton = B;
  }
  // Help comes after the caller's buttons, so it does not shift their indexes and DefaultIndex
  // cannot select it through the loop above. The help bit in its value makes ButtonClick open the
  // help instead of closing.
  if (HelpNumber(FHelpContext) != 0) AddButton("&Help", FHelpContext | HelpButtonBit);
  const int32_t N = PnlButtons->ControlCount();
  // Three buttons give 77 * 3 - 3 = 228 pixels. Without buttons the formula would give -3, so it
  // is held at 0.
  PnlButtons->SetWidth(std::max(ButtonPitch * N - 3, 0));

  // Text size: what is not given is measured in 300 x 100.
  int32_t W = FTextWidth, H = FTextHeight, LineHeight = 0;
  // The box stays on the screen: the text takes at most five eighths of
  // the work area's width (as the system's own boxes do), and its height
  // less the frame, the buttons and a margin.
  const SIZE Work = WorkAreaSize();
  // On a work area of 1920 x 1040 the limits are 1920 * 5 / 8 = 1200 for the width and 1040 - 8 -
  // 47 - 60 = 925 for the height. The 47 is the strip below the text that is added to the client
  // height further down.
  const int32_t MaxW = std::max<int32_t>(300, Work.cx * 5 / 8);
  const int32_t MaxH = std::max<int32_t>(100, Work.cy - TextTop - 47 - 60);
  FBreakWords = false;
  HDC ScreenDC = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(ScreenDC);
  ReleaseDC(nullptr, ScreenDC);
  // If no device context could be made, LineHeight stays 0, and the switch to the memo for tall
  // texts is skipped.
  if (DC) {
    const HGDIOBJ Old = SelectObject(DC, PBText->Font().Handle());
    if (W == 0 || H == 0) {
      // A side the caller gave limits the measuring; a missing one starts from 300 or 100.
      const RECT Box{0, 0, W != 0 ? W : 300, H != 0 ? H : 100};
      TTextOutInfo Info;
      DrawTextInRect(DC, MeasureFlags, &Info, Box, 0, 0, FText);
      if (W == 0 && Info.MaxWidth > MaxW) {
        // A word (a path) wider than the screen: the lines break inside it.
        const RECT Wide{0, 0, MaxW, Box.bottom};
        // The second measuring overwrites Info, so width and height below describe the broken
        // lines. FBreakWords then makes PBTextPaint draw with the matching flags.
        DrawTextInRect(DC, BreakFlags, &Info, Wide, 0, 0, FText);
        FBreakWords = true;
      }
      if (W == 0) W = std::min(Info.MaxWidth, MaxW);
      if (H == 0) H = Info.TotalHeight;
      LineHeight = Info.FontHeight;
    } else {
      // Both given: nothing is measured, yet a memo still stops at ten
      // lines of its font, so that a large size cannot push the dialog
      // off the screen.
      TEXTMETRICA TM{};
      if (GetTextMetricsA(DC, &TM)) LineHeight = TM.tmHeight;
    }
    // The old font is selected back first, because a device context should not be deleted while
    // the paint box's font is still selected into it.
    SelectObject(DC, Old);
    DeleteDC(DC);
  }
  // Ten lines of the font: a line height of 13 gives a limit of 130 pixels.
  int32_t MemoLimit = MemoLines * LineHeight;

  // Taller than the screen holds: the text scrolls in the memo instead.
  if (!(FFlags & dmfMemo) && H > MaxH && LineHeight > 0) {
    // Word wrap is forced along with the memo, so a long message needs just the vertical scroll
    // bar.
    FFlags |= dmfMemo | dmfWordWrap;
    W = std::min(W, MaxW);
  }
  if (FFlags & dmfMemo) W = std::min(W, MaxW);
  // At least the icon's height; the text area at (64, 8).
  H = std::max(H, PBIcon->Height());
  // FTextRect starts at 0, 0 because the paint box draws in its own coordinates. Area is the same
  // rectangle moved to its place on the form.
  FTextRect = RECT{0, 0, W, H};
  RECT Area = FTextRect;
  OffsetRect(&Area, TextLeft, TextTop);

  if (FFlags & dmfMemo) {
    // The memo: ten lines at most, scroll bars beside the text.
    PBText->Hide();
    const bool Wrap = FFlags & dmfWordWrap;
    PBMemo->SetScrollBars(Wrap ? ssVertical : ssBoth);
    if (!Wrap) {
      // Without wrapping, the horizontal scroll bar takes its height from inside the memo. Both
      // the area and the limit grow by it, so ten lines of text remain visible.
      const int32_t Bar = GetSystemMetrics(SM_CYHSCROLL);
      Area.bottom += Bar;
      MemoLimit += Bar;
    }
    // The cap comes before the 8 extra pixels below, so with wrapping and a line height of 13 the
    // memo is at most 130 + 8 = 138 pixels high.
    if (Area.bottom - Area.top > MemoLimit) Area.bottom = Area.top + MemoLimit;
    Area.right += GetSystemMetrics(SM_CXVSCROLL) + 12;
    Area.bottom += 8;
    PBMemo->SetBoundsRect(Area);
    PBMemo->SetWordWrap(Wrap);
    PBMemo->Lines().SetText(FText);
    PBMemo->Show();
  } else {
    PBText->SetBoundsRect(Area);
    PBText->Show();
    PBMemo->Hide();
  }

  // The form around them, the buttons centred at the bottom, the
  // icon left of the text.
  const int32_t Row = PnlButtons->Width();
  // The wider of text and button row decides. Text 100 wide ends at 164; three buttons need 228,
  // so the form becomes 20 + 228 + 10 = 258. Text 300 wide ends at 364 and gives 384.
  SetWidth(Area.right < Row ? 20 + Row + 10 : 20 + Area.right);
  // Of the 47 pixels below the text, 10 are the margin under the buttons and 23 the button panel,
  // which leaves 14 between text and buttons. The client rectangle must be read after this line,
  // as the buttons are centred in it.
  SetClientHeight(Area.bottom + 47);
  const RECT C = ClientRect();
  PnlButtons->SetBounds((C.right - Row) / 2, C.bottom - 10 - PnlButtons->Height(), Row,
                        PnlButtons->Height());
  // The icon returns to x = 64 - 50 = 14 and is centred vertically on the text. The text area was
  // made at least as high as the icon, so the offset does not become negative.
  PBIcon->SetBounds(Area.left - 50, Area.top + (Area.bottom - Area.top - PBIcon->Height()) / 2,
                    PBIcon->Width(), PBIcon->Height());
  // The focus is set on show, since a window that is not yet visible cannot take it.
  OnShow = [this](TObject* S) { FocusDefault(S); };
}

void TFormDialogMessage::FocusDefault(TObject*) {
  if (TButton* B = DefaultButton()) {
    SetActiveControl(B);
    B->SetFocus();
  } else {
    // No default: the form itself keeps the focus, so that Enter presses
    // nothing while Esc and F1 still reach FormKeyDown.
    SetActiveControl(this);
  }
}

void TFormDialogMessage::ButtonClick(TObject* Sender) {
  auto* B = dynamic_cast<TButton*>(Sender);
  if (!B) return;
  const int32_t Result = static_cast<int32_t>(B->Tag);
  // A button with the value 0 leaves the dialog open, as a modal result of 0 means that the loop
  // goes on.
  if (Result == 0) return;
  if (Result & HelpButtonBit) {
    ShowHelp();
    return;
  }
  SetModalResult(Result);
}

void TFormDialogMessage::ShowHelp() {
  const int32_t Context = HelpNumber(FHelpContext);
  // A help request that runs a loop of its own is not asked again meanwhile.
  if (Context == 0 || FInHelp) return;
  // The flag blocks a second request, for example a repeated F1, while the first is still running.
  FInHelp = true;
  TWeak<TFormDialogMessage> Self(this);
  // The popup bit chooses between the two help services. If the chosen one is not set, nothing is
  // shown.
  if (FHelpContext & HelpPopupBit) {
    if (ControlServices.ShowHelpPopup) ControlServices.ShowHelpPopup(Context);
  } else if (ControlServices.ShowHelpContext) {
    ControlServices.ShowHelpContext(Context);
  }
  // The help service may process messages that free this form, so the flag is written back only if
  // the form still exists.
  if (Self) FInHelp = false;
}

void TFormDialogMessage::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_F1) {
    ShowHelp();
    Key = 0;
  } else if (Key == VK_ESCAPE) {
    if (FEscResult != 0) SetModalResult(FEscResult);
    // The key is cleared even when Esc has no result, so nothing else gets to react to it.
    Key = 0;
  }
}

void TFormDialogMessage::WndProc(TMessage& M) {
  // Alt+F4 (the dialog has no close box) counts as Esc: its result, or
  // nothing when Esc does nothing; never a result outside the message.
  if (M.Msg == WM_CLOSE) {
    if (FEscResult != 0) SetModalResult(FEscResult);
    // The message is answered here and not handed to TForm, so the form's normal closing does not
    // run.
    M.Result = 0;
    return;
  }
  TForm::WndProc(M);
}

void TFormDialogMessage::PBIconPaint(TObject*) {
  HDC DC = PBIcon->Canvas().Handle;
  // The icon is stretched to 32 x 32, the size of the paint box, whatever its own size is.
  if (DC && FIcon) DrawIconEx(DC, 0, 0, FIcon, 32, 32, 0, nullptr, DI_NORMAL);
}

void TFormDialogMessage::PBTextPaint(TObject*) {
  HDC DC = PBText->Canvas().Handle;
  if (!DC) return;
  // Saving the state lets the single RestoreDC at the end bring back the font, text colour and
  // background mode together.
  const int Saved = SaveDC(DC);
  SelectObject(DC, PBText->Font().Handle());
  SetTextColor(DC, ColorToRGB(PBText->Font().Color()));
  SetBkMode(DC, TRANSPARENT);
  // No "&" prefixes: the text is shown as it stands.
  DrawTextInRect(DC, FBreakWords ? BreakDrawFlags : DrawFlags, nullptr, FTextRect, 0, 0, FText);
  RestoreDC(DC, Saved);
}

// ---- Core routines ----

int32_t ShowMessageDialog(const Str& Caption, const Str& Text, TDlgButtons Buttons,
                          int32_t HelpContext, int32_t EscResult, LPCSTR Icon, int32_t TextWidth,
                          int32_t TextHeight, uint32_t Flags, int32_t DefaultIndex) {
  if (!Application) return 0;
  TComponent* Owner = Application->MainForm;
  // The main form owns the dialog when there is one; otherwise, as in early start-up, the
  // application does.
  if (!Owner) Owner = Application;
  auto* D = new TFormDialogMessage(Owner);
  TWeak<TFormDialogMessage> Alive(D);
  // With a null instance LoadIcon returns a shared system icon, which must not be destroyed, so
  // nobody frees it after the dialog.
  D->SetIcon(LoadIconA(nullptr, Icon));
  const int32_t R = D->Execute(Caption, Text, Buttons, DefaultIndex, HelpContext, EscResult,
                               TextWidth, TextHeight, Flags);
  // Freed with its owner meanwhile (the main form went): nothing to free.
  if (Alive) FreeComponent(D);
  return R;
}

int32_t MsgShowEx(const Str& Caption, const Str& Text, TDlgButtons Buttons, LPCSTR Icon,
                  int32_t HelpContext, int32_t EscResult, int32_t TextWidth, int32_t TextHeight,
                  uint32_t Flags, int32_t DefaultIndex) {
  // The caption is expanded once on this path, but the text is expanded here and a second time in
  // Execute. A literal bar therefore has to be written as two bars in a caption and as four in a
  // text.
  return ShowMessageDialog(ExpandMessageText(Caption), ExpandMessageText(Text), Buttons,
                           HelpContext, EscResult, Icon, TextWidth, TextHeight, Flags,
                           DefaultIndex);
}

int32_t MsgShow(const Str& Caption, const Str& Text, TDlgButtons Buttons, LPCSTR Icon,
                int32_t HelpContext, int32_t EscResult, int32_t DefaultIndex) {
  // The zeros for width, height and flags let BuildLayout measure the text and choose between
  // plain text and the memo.
  return MsgShowEx(Caption, Text, Buttons, Icon, HelpContext, EscResult, 0, 0, 0, DefaultIndex);
}

// ---- Wrappers ----

bool MsgAskYesNo(const Str& Caption, const Str& Text, int32_t HelpContext) {
  // An Esc result of 0 makes Esc and Alt+F4 do nothing, so the user has to pick a button. If the
  // message ends some other way, the 0 it returns counts as No.
  return MsgShow(Caption, Text, DlgButtonsYesNo, IDI_QUESTION, HelpContext, 0, 0) == 6;
}

bool MsgAskYesNoDefNo(const Str& Caption, const Str& Text, int32_t HelpContext) {
  // Default index 1 puts the focus on No, so a hasty Enter does not confirm.
  return MsgShow(Caption, Text, DlgButtonsYesNo, IDI_QUESTION, HelpContext, 0, 1) == 6;
}

int32_t MsgAskYesNoCancel(const Str& Caption, const Str& Text, int32_t HelpContext) {
  // Esc gives 2, the value of Cancel. Besides 6, 7 and 2 a caller can still get 0, when the dialog
  // ended without an answer.
  return MsgShow(Caption, Text, DlgButtonsYesNoCancel, IDI_QUESTION, HelpContext, 2, 0);
}

int32_t MsgWarning(const Str& Caption, const Str& Text, int32_t HelpContext) {
  return MsgShow(Caption, Text, DlgButtonsOk, IDI_WARNING, HelpContext, 0, 0);
}

int32_t MsgInfo(const Str& Caption, const Str& Text, int32_t HelpContext) {
  return MsgShow(Caption, Text, DlgButtonsOk, IDI_INFORMATION, HelpContext, 0, 0);
}

int32_t MsgError(const Str& Caption, const Str& Text, int32_t HelpContext) {
  return MsgShow(Caption, Text, DlgButtonsOk, IDI_ERROR, HelpContext, 0, 0);
}

bool MsgWarnOkCancel(const Str& Caption, const Str& Text, int32_t HelpContext) {
  // Esc returns 2 like the Cancel button, so both read as false here.
  return MsgShow(Caption, Text, DlgButtonsOkCancel, IDI_WARNING, HelpContext, 2, 0) == 1;
}

bool MsgAskOkCancel(const Str& Caption, const Str& Text, int32_t HelpContext) {
  return MsgShow(Caption, Text, DlgButtonsOkCancel, IDI_QUESTION, HelpContext, 2, 0) == 1;
}

bool MsgAskKeepDiscard(const Str& Caption, const Str& Text, int32_t HelpContext) {
  // False covers Discard and also a message that ended without a choice.
  return MsgShow(Caption, Text, DlgButtonsKeepDiscard, IDI_QUESTION, HelpContext, 0, 0) == 22;
}

int32_t MsgGeneric(const Str& Caption, const Str& Text, TDlgButtons Buttons, int32_t DefaultIndex) {
  // The prepared questions have no help and no Esc result, so they return a value from their
  // button table or 0.
  return MsgShow(Caption, Text, Buttons, IDI_QUESTION, 0, 0, DefaultIndex);
}

Str QuoteMessageArg(const Str& Value) {
  // Each expansion turns "||" into "|": four survive the two.
  std::string_view V = Value.View();
  if (V.find('|') == std::string_view::npos) return Value;
  // A path "a|b" becomes "a||||b" here, "a||b" after the first expansion and "a|b" again after the
  // second. Without this a bar followed by n inside a name would be read as a line break.
  std::string R;
  R.reserve(V.size() + 8);
  for (char C : V) {
    if (C == '|')
      R += "||||";
    else
      R += C;
  }
  return Str(std::string_view(R));
}

// ---- Prepared questions ----

namespace {

// "%s" takes the arguments in order, each quoted for the expansions.
Str FormatQuestion(const char* Format, std::initializer_list<Str> Args) {
  // Only the arguments are quoted, not the format, so codes such as "|n" in the format keep their
  // effect.
  std::string R;
  auto Next = Args.begin();
  for (const char* P = Format; *P; ++P) {
    if (P[0] == '%' && P[1] == 's') {
      // A "%s" with no argument left adds nothing, and surplus arguments are ignored. A percent
      // sign followed by anything but s or another percent sign is copied as it is.
      if (Next != Args.end()) R += QuoteMessageArg(*Next++).View();
      ++P;
    } else if (P[0] == '%' && P[1] == '%') {
      R += '%';
      ++P;
    } else {
      R += *P;
    }
  }
  return Str(std::string_view(R));
}

// The values tell a caller which choice was made and belong to the question: 17 means New here but
// Assign in the next table. The position in the table matters as well, since the default button is
// chosen by index.
const TDlgButton DuplicateOutputButtons[] = {
    {"&Skip", 30}, {"Skip a&ll", 31}, {"&New", 17}, {"New &all", 18}, {"&Cancel", 21}};
const TDlgButton MissingGroupButtons[] = {
    {"Assi&gn", 17}, {"Assign &all", 18}, {"&Skip", 19}, {"Skip a&ll", 20}, {"&Cancel", 21}};
const TDlgButton RegistryValueButtons[] = {
    {"&Yes", 11}, {"&All", 12}, {"&No", 13}, {"N&one", 14}, {"&Cancel", 15}};
// The values are those of the registry question without Cancel, but No stands before All here, so
// an index cannot be carried over from one table to the other.
const TDlgButton OrphanShortcutButtons[] = {{"&Yes", 11}, {"&No", 13}, {"&All", 12}, {"N&one", 14}};
const TDlgButton OrphanExecutionButtons[] = {{"&Ok", 12}};
const TDlgButton GroupDeleteButtons[] = {{"&Delete", 11}, {"Delete a&ll", 12}, {"&Cancel", 21}};
const TDlgButton UpdatingActionButtons[] = {{"&Edit", 24}, {"&Delete", 11}, {"&Cancel", 21}};
const TDlgButton RtfExportButtons[] = {{"&Convert", 25}, {"&RTF", 22}, {"&Skip", 19}};
const TDlgButton GroupsImportButtons[] = {{"&Replace", 28}, {"&Append", 29}, {"&Cancel", 21}};

} // namespace

int32_t AskDuplicateOutputFile(const Str& FileName) {
  // Default index 1 is Skip all, with the value 31.
  return MsgGeneric(
      Str("The file is already listed"),
      FormatQuestion(
          "You are adding an output file called:|n\"%s\"|nthat is already listed.|n|nIf you press "
          "the Skip button the current file will be skipped.|nIf you press the Skip All button all "
          "the files that already exist will be skipped.|n|nBecause your project can contain "
          "duplicated output files, each of them referring|nto the same or to different source "
          "files and with their own installing condition|nand properties, you can decide to "
          "create a new entry for the current file.|n|nIf you press the New button a new output "
          "file will be added with that name.|nIf you press the New All button all the files that "
          "already exist will be added again.|n|n",
          {FileName}),
      DuplicateOutputButtons, 1);
}

int32_t AskMissingGroup(const Str& ItemKind, const Str& ItemName) {
  return MsgGeneric(
      Str("Group error"),
      FormatQuestion(
          "The following %s:|n\"%s\"|ndoes not belong to any group, so it can not be "
          "installed!|n|nIf you press the Assign button you will able to specify a new group "
          "reference for this item.|nIf you press the Assign All button the new group reference "
          "will be applied to any item|nof the same type that has no group reference.|nIf you "
          "press the Skip button the item|x27s groups will left blank.|nIf you press the Skip All "
          "button all the remaining unchecked groups will left blank.|nIf you press the Cancel "
          "button the setup building operation will be stopped.",
          {ItemKind, ItemName}),
      MissingGroupButtons, 0);
}

int32_t AskOverwriteRegistryValue(const Str& KeyPath, const Str& ValueName) {
  // Default index 3 is None, so Enter overwrites nothing. The format joins key and value name with
  // a backslash, and both are quoted separately.
  return MsgGeneric(Str("New registry value error"),
                    FormatQuestion("The following register value is already present:|n%s\\%s|n|nDo "
                                   "you want to overwrite it?",
                                   {KeyPath, ValueName}),
                    RegistryValueButtons, 3);
}

int32_t AskDeleteOrphanShortcut(const Str& ShortcutName) {
  return MsgGeneric(Str("Confirm shortcut deleting"),
                    FormatQuestion("The shortcut called:|n\"%s\"|nis referring to a file that has "
                                   "been deleted.|nDo you want to delete the shortcut too?",
                                   {ShortcutName}),
                    OrphanShortcutButtons, 0);
}

int32_t ConfirmOrphanExecutionsRemoval(const Str& FileName) {
  // There is just one button, so the result is 12 when it is pressed and 0 when the message ended
  // without it.
  return MsgGeneric(Str("Confirm execution deleting"),
                    FormatQuestion("The execution linked to the file:|n\"%s\"|nhas no more a valid "
                                   "reference.|nAll the executions linked to the above file will "
                                   "be removed.",
                                   {FileName}),
                    OrphanExecutionButtons, 0);
}

int32_t AskGroupOccurrenceDelete(const Str& GroupName) {
  return MsgGeneric(Str("Group deleting"),
                    FormatQuestion("The selected occurrence of the group:|n\"%s\"|n is about to be "
                                   "removed|n|nIf you press the 'Delete All' button all the|n"
                                   "occurrences of this group will be removed.",
                                   {GroupName}),
                    GroupDeleteButtons, 0);
}

int32_t AskInvalidUpdatingAction(const Str& Product, const Str& Action, const Str& Scope) {
  return MsgGeneric(
      Str("Invalid updating action"),
      FormatQuestion("The product '%s'|nrequires the '%s' action.|nThis updating action is not "
                     "compatible with the '%s' scope.|n|nIf you press the Edit button you will "
                     "able to change the incompatible action.|nIf you press the Delete button the "
                     "record will be removed.",
                     {Product, Action, Scope}),
      UpdatingActionButtons, 0);
}

int32_t AskRtfExportMode() {
  // The project model's own texts of the question.
  return MsgGeneric(Str(ExportRtfCaption), Str(ExportRtfQuestion), RtfExportButtons, 0);
}

int32_t AskGroupsImportMode() {
  return MsgGeneric(Str("Importing groups"),
                    Str("The loading setup types and groups structure|nshould replace the current "
                        "one?"),
                    GroupsImportButtons, 0);
}

// ---- Introduction message ----

bool ShowIntroMessage(Str& Store, const Str& Language, int32_t& Mode, bool Force, bool Remove) {
  const Str Section("TEXT_INTRO");
  const Str Text = ReadIniLangKey(Store, Section, Str("Text"), Language);
  // Without a text there is nothing to show. The function returns early, leaving Mode untouched
  // and the section in place even if Remove is set.
  if (Text.Empty()) return true;
  const Str Title = ReadIniLangKey(Store, Section, Str("Title"), Language);
  const Str Visual = ReadVisualKey(Store, Section, Str("Text"), Str());
  const int32_t Width = ReadIniTopKeyInt(Visual, Str("WIDTH"), 0);
  const int32_t Height = ReadIniTopKeyInt(Visual, Str("HEIGHT"), 0);
  // The word packs several settings: the low 16 bits are the mode, the next 8 the kind of message,
  // the top 8 the dialog flags, and the highest bit suppresses the message unless Force is set.
  // For example 0x80010002 is mode 2, kind 1, suppressed.
  const uint32_t Word = static_cast<uint32_t>(ReadIniTopKeyInt(Visual, Str("Mode"), 0));
  Mode = static_cast<int32_t>(Word & 0xFFFF);
  bool Result = true;
  if (!(Word & 0x80000000u) || Force) {
    const uint32_t Kind = (Word >> 16) & 0xFF;
    const uint32_t Flags = Word >> 24;
    // Kind 0 informs and leaves the result true; kind 1 asks, and just Ok keeps it true. Another
    // kind shows nothing and also counts as agreed.
    if (Kind == 0)
      MsgShowEx(Title, Text, DlgButtonsOk, IDI_INFORMATION, 0, 0, Width, Height, Flags, 0);
    else if (Kind == 1)
      Result = MsgShowEx(Title, Text, DlgButtonsOkCancel, IDI_WARNING, 0, 0, Width, Height, Flags,
                         0) == 1;
  }
  // This happens after the values have been read, and even when the message was suppressed.
  if (Remove) WriteIniKey(Store, Section, Str(), Str());
  return Result;
}

// ---- File dialogs ----

namespace {

bool IsFolder(const Str& Path) {
  const DWORD A = GetFileAttributesA(Path.c_str());
  // The failure value has all its bits set, the directory bit included, so it must be ruled out
  // first or a missing path would pass for a folder.
  return !Path.Empty() && A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY);
}

// This is not simply the opposite of IsFolder: for a missing or empty path both are false.
bool IsFile(const Str& Path) {
  const DWORD A = GetFileAttributesA(Path.c_str());
  return !Path.Empty() && A != INVALID_FILE_ATTRIBUTES && !(A & FILE_ATTRIBUTE_DIRECTORY);
}

// Without its trailing separator, except a root ("C:\", "\"), which would
// mean something else without it.
Str WithoutTrailingSeparator(const Str& Folder) {
  std::string_view V = Folder.View();
  if (V.empty() || (V.back() != '\\' && V.back() != '/')) return Folder;
  // A single separator and a drive root of three characters such as "C:\" stay whole, while
  // "C:\Work\" becomes "C:\Work".
  if (V.size() == 1 || (V.size() == 3 && V[1] == ':')) return Folder;
  return Str(V.substr(0, V.size() - 1));
}

Str FolderOf(const Str& Path) {
  Str F;
  GetFolderPart(Path, F);
  return WithoutTrailingSeparator(F);
}

Str NameOf(const Str& Path) {
  Str N;
  GetFileNamePart(Path, N);
  return N;
}

// Name with the default extension appended unless it already ends in it.
Str WithDefaultExt(const Str& Name, const Str& DefaultExt) {
  std::string_view D = DefaultExt.View();
  // The extension may be given with or without its dot; "zud" and ".zud" work alike.
  if (!D.empty() && D.front() == '.') D.remove_prefix(1);
  if (D.empty()) return Name;
  Str Ext;
  GetFileExt(Name, Ext);
  if (SameStrEx(Ext, Str(D), 0)) return Name;
  // A different extension is kept and not replaced: "plan.txt" with the default ".zud" becomes
  // "plan.txt.zud".
  Str R = Name;
  R += '.';
  R += Str(D);
  return R;
}

// The file-name dialog asked about the name typed; the name returned is
// another one when an extension was appended.
bool ConfirmReplace(const Str& Path) {
  // Just the path is quoted. The sentence appended to it has to keep its working "|n".
  Str Text = QuoteMessageArg(Path);
  Text += " already exists.|nDo you want to replace it?";
  return MsgAskYesNoDefNo(Str("Confirm Save As"), Text, 0);
}

void KeepFolder(const Str& Name, Str& LastFolder, const std::function<void(const Str&)>& Store) {
  // An empty name means the dialog was cancelled, and the remembered folder then stays as it was.
  if (Name.Empty()) return;
  LastFolder = FolderOf(Name);
  if (Store) Store(LastFolder);
}

void AskSaveKeepingFolder(const char* Title, const char* Filter, const char* Ext,
                          const Str& InitialPath, Str& Name, Str& LastFolder,
                          const std::function<void(const Str&)>& Store) {
  Str Folder;
  AskSaveFileName(Str(Title), Str(Filter), Str(Ext), Name, &Folder, true, InitialPath);
  if (Name.Empty()) return;
  // The folder is remembered only after a name was accepted, and then passed to the optional
  // callback that stores it.
  LastFolder = Folder;
  if (Store) Store(LastFolder);
}

} // namespace

// The choices are tried in order: the given folder if it exists, then the project folder if one is
// set, then the program folder. Only the first is checked on disk.
Str ResolveDialogFolder(const Str& Folder) {
  const Str F = WithoutTrailingSeparator(Folder);
  if (IsFolder(F)) return F;
  if (!ControlServices.ProjectFolder.Empty()) return ControlServices.ProjectFolder;
  return ControlServices.ProgramFolder;
}

bool OpenFilesDialog(const Str& Title, const Str& FileName, const Str& Filter, TOpenOptions Options,
                     const Str& Folder) {
  TOpenDialog* D = MainOpenFilesDlg();
  if (!D) return false;
  D->FileName = FileName;
  Str Start = FolderOf(FileName);
  // The folder of the given file name takes precedence, and Folder counts only when the name has
  // none.
  D->InitialDir = Start.Empty() ? ResolveDialogFolder(Folder) : Start;
  D->Title = Title;
  D->Filter = Filter;
  D->Options = Options;
  // The list left from an earlier run must not count as chosen now.
  D->Files.Clear();
  // The chosen files stay in the shared dialog's list, where the caller reads them before the next
  // dialog clears it.
  return D->Execute() && D->Files.Count() > 0;
}

void OpenFileDialogOpts(const Str& Title, const Str& FileName, const Str& Filter, const Str& Folder,
                        TOpenOptions Options, Str& Name) {
  // The result is emptied first, so a cancelled dialog leaves it empty. FileName must therefore
  // not be the same object as Name, or it would be lost before the dialog sees it.
  Name = Str();
  if (OpenFilesDialog(Title, FileName, Filter, Options, Folder))
    Name = MainOpenFilesDlg()->Files[0];
}

void OpenFileDialog(const Str& Title, const Str& FileName, const Str& Filter, const Str& Folder,
                    Str& Name) {
  OpenFileDialogOpts(Title, FileName, Filter, Folder, ofHideReadOnly | ofFileMustExist, Name);
}

bool AddFilesDialog() {
  // Several files may be chosen here. The function reports just whether there are any; the names
  // are found in the shared open dialog's list.
  return OpenFilesDialog(
      Str("Add files to the list"), Str(),
      Str("All files (*.*)|*.*|Program files (exe)|*.exe|Library files (dll,ocx)|*.dll;*.ocx|Text "
          "files (txt,doc,pdf,html)|*.txt;*.doc;*.pdf;*.html;*.htm;*.shtm|Help files "
          "(hlp,cnt,gid)|*.hlp;*.cnt;*.gid|Image files "
          "(bmp,jpg,gif,pcx,png)|*.bmp;*.jpg;*.gif;*.pcx;*.png"),
      ofHideReadOnly | ofAllowMultiSelect | ofFileMustExist, ControlServices.LastAddFilesFolder);
}

bool OpenProjectDialog() {
  return OpenFilesDialog(Str("Open project"), Str(),
                         Str("Project file (*.zud)|*.zud|RYT project file (*.ryt)|*.ryt"),
                         ofHideReadOnly | ofFileMustExist, ControlServices.LastProjectFolder);
}

void LoadImageFileDialog(Str& Name) {
  OpenFileDialog(Str("Load image"), Str(),
                 Str("Image files|*.bmp;*.gif;*.jpeg;*.jpg|JPG files|*.jpeg;*.jpg|GIF "
                     "files|*.gif|BMP files|*.bmp|ZUD Projects|*.zud|ZUD Themes|*.rvq"),
                 ControlServices.LastImageFolder, Name);
  KeepFolder(Name, ControlServices.LastImageFolder, ControlServices.SaveImpImagesFolder);
}

void LoadIconFileDialog(Str& Name) {
  OpenFileDialog(
      Str("Load icon"), Str(),
      Str("All icon files|*.ico;*.exe;*.dll|Icons|*.ico|Executables|*.exe|Libraries|*.dll"),
      ControlServices.LastImageFolder, Name);
  // Icons and images share one remembered folder, so choosing either moves the start folder for
  // both.
  KeepFolder(Name, ControlServices.LastImageFolder, ControlServices.SaveImpImagesFolder);
}

bool RunSaveFileDialog(const Str& Title, const Str& Filter, const Str& InitialPath,
                       bool OverwritePrompt, Str* Folder) {
  TSaveDialog* D = MainSaveFileDialog();
  if (!D) return false;
  // The dialog object keeps its options between runs, so the prompt flag has to be cleared as well
  // as set.
  if (OverwritePrompt)
    D->Options |= ofOverwritePrompt;
  else
    D->Options &= ~ofOverwritePrompt;
  D->Title = Title;
  D->Filter = Filter;
  // The initial path is split into a name and a folder. A path that ends in a separator gives just
  // a start folder and an empty name.
  D->FileName = NameOf(InitialPath);
  D->InitialDir = FolderOf(InitialPath);
  D->Files.Clear();
  if (!D->Execute() || D->FileName.Empty()) return false;
  if (Folder) *Folder = FolderOf(D->FileName);
  return true;
}

void AskSaveFileName(const Str& Title, const Str& Filter, const Str& DefaultExt, Str& Name,
                     Str* Folder, bool OverwritePrompt, const Str& InitialPath) {
  // The result is cleared before InitialPath is copied, so the two must not be the same object. It
  // stays empty if the user cancels.
  Name = Str();
  Str Initial = InitialPath;
  for (;;) {
    Str ChosenFolder;
    if (!RunSaveFileDialog(Title, Filter, Initial, OverwritePrompt, &ChosenFolder)) return;
    const Str Chosen = MainSaveFileDialog()->FileName;
    // Typing "plan" with the default ".zud" gives "plan.zud", a file the dialog itself did not
    // check.
    const Str Final = WithDefaultExt(Chosen, DefaultExt);
    // The dialog's own question saw the name typed: an existing file
    // under the name with its extension appended is asked about here, and
    // No goes back to the dialog.
    if (OverwritePrompt && !(Final == Chosen) && IsFile(Final) && !ConfirmReplace(Final)) {
      // The dialog opens again with the name as it was typed, not with the extended one, so the
      // user can go on editing it.
      Initial = Chosen;
      continue;
    }
    Name = Final;
    // The caller's folder is written only on success; a cancelled round leaves it unchanged.
    if (Folder) *Folder = ChosenFolder;
    return;
  }
}

void AskSetupProgramName(const Str& InitialPath, Str& Name) {
  // No overwrite prompt is requested here, so an existing program's name is accepted without a
  // question.
  AskSaveFileName(Str("Save setup program as..."), Str("Executable file (*.exe)|*.exe"),
                  Str(".exe"), Name, nullptr, false, InitialPath);
}

void AskProjectSaveName(const Str& InitialPath, Str& Name) {
  AskSaveKeepingFolder("Save project", "Project file (*.zud)|*.zud", ".zud", InitialPath, Name,
                       ControlServices.LastProjectFolder, ControlServices.SaveOpenSaveFolder);
}

void AskThemeSaveName(const Str& InitialPath, Str& Name) {
  AskSaveKeepingFolder("Save visual properties", "Visual properties file (*.rvq)|*.rvq", ".rvq",
                       InitialPath, Name, ControlServices.LastThemeFolder,
                       ControlServices.SaveImpThemesFolder);
}

void AskGroupsSaveName(const Str& InitialPath, Str& Name) {
  AskSaveKeepingFolder("Save groups structure", "Groups structure file (*.rgq)|*.rgq", ".rgq",
                       InitialPath, Name, ControlServices.LastGroupsFolder,
                       ControlServices.SaveImpGroupsFolder);
}

void AskTextSaveName(const Str& InitialPath, Str& Name) {
  AskSaveKeepingFolder("Save text", "ZUD text file (*.rtq)|*.rtq", ".rtq", InitialPath, Name,
                       ControlServices.LastTextFolder, ControlServices.SaveImpExpTextFolder);
}

// ---- The project model's hosts ----

void BindMessageBoxesToHosts() {
  // The callbacks capture nothing, so they stay valid for as long as the global host objects hold
  // them. The message callbacks pass 0 as the help context.
  TProjectHost& P = ProjectHost;
  P.MsgWarning = [](const Str& Title, const Str& Text) { MsgWarning(Title, Text, 0); };
  P.ConfirmShortcutDelete = [](const Str& Name) { return AskDeleteOrphanShortcut(Name); };
  P.ConfirmExecutionDelete = [](const Str& Name) { return ConfirmOrphanExecutionsRemoval(Name); };
  P.AskExportRtfMode = []() -> int32_t {
    // The button values are translated into the model's own modes. Convert, and also 0 when the
    // dialog ended without an answer, take the default branch.
    switch (AskRtfExportMode()) {
    case 22: return rtfKeep;
    case 19: return rtfSkip;
    default: return rtfConvert;
    }
  };

  TImportExportHost& H = ImportExportHost;
  H.MsgError = [](const Str& Title, const Str& Text) { MsgError(Title, Text, 0); };
  H.MsgInfo = [](const Str& Title, const Str& Text) { MsgInfo(Title, Text, 0); };
  H.MsgAskYesNo = [](const Str& Title, const Str& Text) { return MsgAskYesNo(Title, Text, 0); };
  H.AskGroupsImportMode = [] { return AskGroupsImportMode(); };
  // The import hands over its text's TEXT_INTRO section; the copy is
  // dropped afterwards, so removing the section changes nothing else.
  H.ShowIntroMessage = [](const Str& Text, int32_t& Mode) {
    Str Store = Text;
    return ShowIntroMessage(Store, Str(), Mode, false, true);
  };
  // The caller starts the dialog in a folder or at a file.
  H.AskSaveFileName = [](const Str& Title, const Str& Filter, const Str& DefaultExt, Str& Path) {
    Str Initial = Path;
    // Without the separator a folder such as "C:\Out" would be split into the folder "C:\" and the
    // file name "Out", and the dialog would start one level too high.
    if (IsFolder(Initial) && !EndsWithSeparator(Initial, 0)) Initial += '\\';
    Str Name;
    AskSaveFileName(Title, Filter, DefaultExt, Name, nullptr, true, Initial);
    // On cancel the caller's path is emptied and false is returned, so the path passed in does not
    // survive.
    Path = Name;
    return !Name.Empty();
  };
}
