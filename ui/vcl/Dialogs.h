// The common dialogs and the replaceable service behind every dialog the
// library shows (open, save, font, colour, folder, popup choice, message
// box): the default service calls Win32; tests install a script.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui/vcl/Controls.h"

class TPopupMenu;

// Options of the file dialogs (bits).
using TOpenOptions = uint32_t;
constexpr TOpenOptions ofReadOnly = 0x1, ofOverwritePrompt = 0x2, ofHideReadOnly = 0x4,
                       ofNoChangeDir = 0x8, ofAllowMultiSelect = 0x200, ofPathMustExist = 0x800,
                       ofFileMustExist = 0x1000, ofCreatePrompt = 0x2000,
                       ofNoReadOnlyReturn = 0x8000, ofEnableSizing = 0x800000;

class TOpenDialog : public TComponent {
public:
  explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
  // Runs the dialog through the application's service; true on Ok, with
  // FileName and Files set.
  virtual bool Execute();
  Str FileName;
  Str InitialDir;
  // "Name|*.ext|Name|*.a;*.b" as the class library writes filters.
  Str Filter;
  int32_t FilterIndex = 1;
  Str Title;
  Str DefaultExt;
  TOpenOptions Options = ofHideReadOnly;
  TStringList Files;
  TNotifyEvent OnShow;
  bool IsSave = false;
};

class TSaveDialog : public TOpenDialog {
public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) { IsSave = true; }
};

class TFontDialog : public TComponent {
public:
  explicit TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}
  bool Execute();
  TFont Font;
};

class TColorDialog : public TComponent {
public:
  explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
  bool Execute();
  TColor Color = clBlack;
  COLORREF CustomColors[16] = {};
};

class TUiService {
public:
  virtual ~TUiService() = default;
  virtual bool OpenFile(TOpenDialog& Dialog);
  virtual bool SaveFile(TOpenDialog& Dialog);
  virtual bool PickFont(TFontDialog& Dialog);
  virtual bool PickColor(TColorDialog& Dialog);
  // True when a folder was picked; Folder holds it.
  virtual bool PickFolder(HWND Owner, const Str& Title, Str& Folder);
  // The command id chosen in the popup menu, 0 for none.
  virtual int32_t TrackPopup(TPopupMenu& Menu, HMENU Handle, int32_t X, int32_t Y, HWND Owner);
  // MessageBox's result.
  virtual int32_t ShowMessageBox(HWND Owner, const Str& Text, const Str& Caption, UINT Flags);
  // The builder's message dialog asks here before it shows itself: true
  // when the answer is given without a dialog (Result then holds the
  // pressed button's result value). Buttons are the captions in order,
  // with their "&" marks. The default shows the dialog (false).
  virtual bool AnswerMessageDialog(const Str& Caption, const Str& Text,
                                   const std::vector<Str>& Buttons, int32_t& Result);
};

// ---- Pieces of the file dialogs (separated for tests) ----

// "A|*.a|B|*.b" -> "A\0*.a\0B\0*.b\0\0".
Str FilterToWin(const Str& Filter);
// The buffer of an OFN_EXPLORER multi-selection: "folder\0a\0b\0\0" gives
// "folder\a", "folder\b"; a single name gives itself.
void SplitMultiSelection(const char* Buffer, size_t Size, TStrings& Files);

// The buffer of a running file dialog. Its hook grows the buffer before
// the dialog fills it, so that any number of selected files fits.
struct TFileNameBuffer {
  std::vector<char> Data;
  OPENFILENAMEA* Ofn = nullptr;
  // Makes room for Needed characters (and the final terminators).
  void Reserve(size_t Needed);
};
// The hook of the file dialogs: on a change of selection it asks the
// dialog how long the selection text is and grows the buffer.
UINT_PTR CALLBACK FileDialogHook(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam);
