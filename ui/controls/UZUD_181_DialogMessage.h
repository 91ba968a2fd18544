// The builder's message boxes: one modal dialog, built per message from a
// caption, a text, a system icon and a row of buttons, behind every
// question, warning and notice; the wrappers of the common cases, the
// prepared questions and the project's introduction message. Also the
// builder's standard open and save file dialogs, which configure and run
// the main form's two file-dialog components.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "ui/vcl/Dialogs.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

// One button of a message box: its caption ("&" marks the accelerator) and
// the value returned when it is pressed.
struct TDlgButton {
  const char* Caption;
  int32_t Result;
};
// A button table, shown left to right.
using TDlgButtons = std::span<const TDlgButton>;

extern const TDlgButton DlgButtonsOk[1];
extern const TDlgButton DlgButtonsYesNo[2];
extern const TDlgButton DlgButtonsYesNoCancel[3];
extern const TDlgButton DlgButtonsOkCancel[2];
extern const TDlgButton DlgButtonsKeepDiscard[2];

// Flags of a message: the text in a memo, with word wrap in that memo.
constexpr uint32_t dmfMemo = 0x01;
constexpr uint32_t dmfWordWrap = 0x10;
// Help context bits: 29 asks for popup help; 30 marks the help button's
// result and is never part of a context.
constexpr int32_t HelpPopupBit = 1 << 29;
constexpr int32_t HelpButtonBit = 1 << 30;

class TFormDialogMessage : public TForm {
public:
  explicit TFormDialogMessage(TComponent* AOwner);

  // Lays the dialog out for the message and shows it modally. Returns the
  // pressed button's result, the Esc result, or 0 when the dialog ended any
  // other way (the program ending, the dialog freed).
  int32_t Execute(const Str& Caption, const Str& Text, TDlgButtons Buttons, int32_t DefaultIndex,
                  int32_t HelpContext, int32_t EscResult, int32_t TextWidth, int32_t TextHeight,
                  uint32_t Flags);

  TPaintBox* PBText;
  TPaintBox* PBIcon;
  TPanel* PnlButtons;
  TMemo* PBMemo;

  void PBIconPaint(TObject* Sender);
  void PBTextPaint(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

  // What the message holds once laid out (tests read it).
  HICON Icon() const { return FIcon; }
  void SetIcon(HICON Value) { FIcon = Value; }
  const Str& MessageText() const { return FText; }
  const RECT& TextRect() const { return FTextRect; }
  int32_t MessageHelpContext() const { return FHelpContext; }
  int32_t EscResult() const { return FEscResult; }
  uint32_t Flags() const { return FFlags; }
  TButton* DefaultButton() const { return FDefaultButton.Get(); }
  int32_t ButtonCount() const { return PnlButtons->ControlCount(); }
  TButton* Button(int32_t Index) const;

protected:
  void WndProc(TMessage& Message) override;

private:
  void BuildLayout(TDlgButtons Buttons, int32_t DefaultIndex);
  TButton* AddButton(const char* Caption, int32_t Result);
  void ButtonClick(TObject* Sender);
  void ShowHelp();
  void FocusDefault(TObject* Sender);

  HICON FIcon = nullptr;
  Str FText;
  RECT FTextRect{};
  int32_t FHelpContext = 0;
  int32_t FEscResult = 0;
  uint32_t FFlags = 0;
  int32_t FTextWidth = 0;
  int32_t FTextHeight = 0;
  // A word wider than the screen allows (a long path) breaks between its
  // characters instead of widening the box.
  bool FBreakWords = false;
  TWeak<TButton> FDefaultButton;
  bool FInHelp = false;
};

// ---- Core routines ----

// Icon: a standard icon identifier (IDI_QUESTION...).
int32_t ShowMessageDialog(const Str& Caption, const Str& Text, TDlgButtons Buttons,
                          int32_t HelpContext, int32_t EscResult, LPCSTR Icon, int32_t TextWidth,
                          int32_t TextHeight, uint32_t Flags, int32_t DefaultIndex);
// Caption and text pass through the message-text expansion first.
int32_t MsgShowEx(const Str& Caption, const Str& Text, TDlgButtons Buttons, LPCSTR Icon,
                  int32_t HelpContext, int32_t EscResult, int32_t TextWidth, int32_t TextHeight,
                  uint32_t Flags, int32_t DefaultIndex);
int32_t MsgShow(const Str& Caption, const Str& Text, TDlgButtons Buttons, LPCSTR Icon,
                int32_t HelpContext, int32_t EscResult, int32_t DefaultIndex);

// ---- Wrappers ----

bool MsgAskYesNo(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
bool MsgAskYesNoDefNo(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
int32_t MsgAskYesNoCancel(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
int32_t MsgWarning(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
int32_t MsgInfo(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
int32_t MsgError(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
bool MsgWarnOkCancel(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
bool MsgAskOkCancel(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
bool MsgAskKeepDiscard(const Str& Caption, const Str& Text, int32_t HelpContext = 0);
// A question with IDI_QUESTION, no help and no Esc result.
int32_t MsgGeneric(const Str& Caption, const Str& Text, TDlgButtons Buttons, int32_t DefaultIndex);

// A name or path put into a message text: it comes out of the dialog's two
// expansions exactly as written ("|" is not taken for an escape).
Str QuoteMessageArg(const Str& Value);

// ---- Prepared questions (each returns the pressed button's result) ----

int32_t AskDuplicateOutputFile(const Str& FileName);
int32_t AskMissingGroup(const Str& ItemKind, const Str& ItemName);
int32_t AskOverwriteRegistryValue(const Str& KeyPath, const Str& ValueName);
int32_t AskDeleteOrphanShortcut(const Str& ShortcutName);
int32_t ConfirmOrphanExecutionsRemoval(const Str& FileName);
int32_t AskGroupOccurrenceDelete(const Str& GroupName);
int32_t AskInvalidUpdatingAction(const Str& Product, const Str& Action, const Str& Scope);
int32_t AskRtfExportMode();
int32_t AskGroupsImportMode();

// ---- Introduction message ----

// Shows the section TEXT_INTRO of Store (the text of Language, the plain
// one when Language is empty) as the project's introduction; Mode receives
// the low 16 bits of its mode word. Force shows it even when it is
// switched off; Remove drops the section from Store afterwards. False only
// when an Ok/Cancel introduction was not answered with Ok.
bool ShowIntroMessage(Str& Store, const Str& Language, int32_t& Mode, bool Force, bool Remove);

// ---- File dialogs ----

// The folder a dialog starts in: Folder (without its trailing separator)
// when it exists, else the current project's folder, else the program's.
Str ResolveDialogFolder(const Str& Folder);
// True when at least one file was chosen; the names stay in the open
// dialog's file list.
bool OpenFilesDialog(const Str& Title, const Str& FileName, const Str& Filter, TOpenOptions Options,
                     const Str& Folder);
// Name: the first file chosen, empty when none.
void OpenFileDialogOpts(const Str& Title, const Str& FileName, const Str& Filter, const Str& Folder,
                        TOpenOptions Options, Str& Name);
void OpenFileDialog(const Str& Title, const Str& FileName, const Str& Filter, const Str& Folder,
                    Str& Name);
bool AddFilesDialog();
bool OpenProjectDialog();
void LoadImageFileDialog(Str& Name);
void LoadIconFileDialog(Str& Name);
// Folder (when given) receives the folder of the chosen name.
bool RunSaveFileDialog(const Str& Title, const Str& Filter, const Str& InitialPath,
                       bool OverwritePrompt, Str* Folder = nullptr);
// Name is empty unless a name was chosen; DefaultExt (".zud") is appended
// when the chosen name has another extension. The overwrite question is
// asked for the name that is returned.
void AskSaveFileName(const Str& Title, const Str& Filter, const Str& DefaultExt, Str& Name,
                     Str* Folder, bool OverwritePrompt, const Str& InitialPath);
void AskSetupProgramName(const Str& InitialPath, Str& Name);
void AskProjectSaveName(const Str& InitialPath, Str& Name);
void AskThemeSaveName(const Str& InitialPath, Str& Name);
void AskGroupsSaveName(const Str& InitialPath, Str& Name);
void AskTextSaveName(const Str& InitialPath, Str& Name);

// Puts these boxes and dialogs into the project model's hosts (its
// warnings, errors, questions, the introduction of an imported text and
// the save dialog of a text export).
void BindMessageBoxesToHosts();
