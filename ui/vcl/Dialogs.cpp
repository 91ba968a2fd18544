/*
 * Runs the system's file, font, colour, folder and message dialogs and pop-up menus. Each Execute
 * hands its dialog object to the application's UI service; the default service here fills the
 * Windows record from the object's fields, runs the dialog modally and writes the results back
 * only on success. For file dialogs a hook enlarges the name buffer while the user selects, so the
 * buffer and the record pointing into it must change together.
 */
#include "ui/vcl/Dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "sys/ShellUt.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

namespace {

HWND DialogOwner() {
  HWND A = GetActiveWindow();
  // With no active window on this thread the main form's window is used, without creating one; the
  // result can still be null, which gives a dialog without an owner.
  if (!A && Application && Application->MainForm) A = Application->MainForm->WindowHandle();
  return A;
}

struct TFileDialogRun {
  TFileNameBuffer Buffer;
  TOpenDialog* Dialog = nullptr;
};

bool RunFileDialog(TOpenDialog& D, bool Save) {
  TFileDialogRun Run;
  Run.Dialog = &D;
  // Zero filling ends the copied name, as memcpy brings no terminator. A 5000-character name gets
  // 5002 bytes, a short one 4096.
  Run.Buffer.Data.assign(std::max<size_t>(static_cast<size_t>(D.FileName.Length()) + 2, 4096), 0);
  std::memcpy(Run.Buffer.Data.data(), D.FileName.c_str(), static_cast<size_t>(D.FileName.Length()));
  const Str Filter = FilterToWin(D.Filter);
  OPENFILENAMEA O{};
  O.lStructSize = sizeof O;
  O.hwndOwner = DialogOwner();
  O.lpstrFilter = Filter.Empty() ? nullptr : Filter.c_str();
  O.nFilterIndex = static_cast<DWORD>(std::max(D.FilterIndex, 0));
  O.lpstrFile = Run.Buffer.Data.data();
  O.nMaxFile = static_cast<DWORD>(Run.Buffer.Data.size() - 2);
  O.lpstrInitialDir = D.InitialDir.Empty() ? nullptr : D.InitialDir.c_str();
  O.lpstrTitle = D.Title.Empty() ? nullptr : D.Title.c_str();
  O.lpstrDefExt = D.DefaultExt.Empty() ? nullptr : D.DefaultExt.c_str();
  // Only the low 16 bits of Options pass. OFN_EXPLORER makes a multiple selection come back
  // separated by nulls, as SplitMultiSelection expects.
  O.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | (D.Options & 0xFFFF);
  O.lpfnHook = FileDialogHook;
  O.lCustData = reinterpret_cast<LPARAM>(&Run);
  Run.Buffer.Ofn = &O;
  const BOOL Ok = Save ? GetSaveFileNameA(&O) : GetOpenFileNameA(&O);
  // Cancel and failure both end here, before any result is written to D.
  if (!Ok) return false;
  D.Files.Clear();
  // The hook may have moved the buffer: read it through the record.
  SplitMultiSelection(O.lpstrFile, O.nMaxFile + 2, D.Files);
  D.FileName = D.Files.Count() > 0 ? D.Files[0] : Str(O.lpstrFile);
  D.FilterIndex = static_cast<int32_t>(O.nFilterIndex);
  return true;
}

} // namespace

Str FilterToWin(const Str& Filter) {
  if (Filter.Empty()) return Str();
  std::string R(Filter.View());
  // Windows wants null-separated pairs with a double null at the end: "Text|*.txt" becomes
  // "Text\0*.txt\0\0". The length is passed to Str explicitly because the text holds nulls.
  std::replace(R.begin(), R.end(), '|', '\0');
  R.push_back('\0');
  R.push_back('\0');
  return Str(R.data(), static_cast<int32_t>(R.size()));
}

// A lone string is a full path and is added as it is. With more strings the first is the folder:
// "C:\Docs\0a.txt\0b.txt\0\0" gives C:\Docs\a.txt and C:\Docs\b.txt. An empty first string gives
// no files, and Size bounds every read even without a final null.
void SplitMultiSelection(const char* Buffer, size_t Size, TStrings& Files) {
  Files.Clear();
  if (!Buffer || Size == 0) return;
  auto Next = [&](size_t Pos, std::string& Out) {
    size_t End = Pos;
    while (End < Size && Buffer[End]) ++End;
    Out.assign(Buffer + Pos, End - Pos);
    return End + 1;
  };
  std::string First;
  size_t Pos = Next(0, First);
  if (First.empty()) return;
  if (Pos >= Size || Buffer[Pos] == 0) {
    Files.Add(Str(First.c_str()));
    return;
  }
  std::string Folder = First;
  // A root such as "C:\" already ends in a backslash and gets no second one.
  if (!Folder.empty() && Folder.back() != '\\') Folder += '\\';
  while (Pos < Size && Buffer[Pos]) {
    std::string Name;
    Pos = Next(Pos, Name);
    Files.Add(Str((Folder + Name).c_str()));
  }
}

void TFileNameBuffer::Reserve(size_t Needed) {
  // Room for the text and the two final terminators.
  if (Needed + 2 <= Data.size()) return;
  // At least doubling keeps regrowth rare as a selection gets longer. The swap changes the text's
  // address, so a linked record must get the new pointer and size.
  std::vector<char> Grown(std::max(Needed + 2, Data.size() * 2), 0);
  std::memcpy(Grown.data(), Data.data(), Data.size());
  Data.swap(Grown);
  if (Ofn) {
    Ofn->lpstrFile = Data.data();
    Ofn->nMaxFile = static_cast<DWORD>(Data.size() - 2);
  }
}

UINT_PTR CALLBACK FileDialogHook(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam) {
  (void)WParam;
  if (Msg != WM_NOTIFY) return 0;
  const OFNOTIFYA* N = reinterpret_cast<const OFNOTIFYA*>(LParam);
  if (!N || !N->lpOFN) return 0;
  auto* Run = reinterpret_cast<TFileDialogRun*>(N->lpOFN->lCustData);
  if (!Run) return 0;
  // The hook receives a child of the file dialog; the CDM_ messages must go to the dialog itself,
  // its parent.
  HWND Parent = GetParent(Dialog);
  switch (N->hdr.code) {
  case CDN_INITDONE:
    if (Run->Dialog && Run->Dialog->OnShow) {
      // Calling a copy keeps the running handler alive if it replaces OnShow.
      TNotifyEvent H = Run->Dialog->OnShow;
      H(Run->Dialog);
    }
    break;
  case CDN_SELCHANGE: {
    // The selection text holds every name quoted: folder, names and
    // separators always fit in folder length + selection length + 2.
    const LRESULT Spec = SendMessageA(Parent, CDM_GETSPEC, 0, 0);
    const LRESULT Folder = SendMessageA(Parent, CDM_GETFOLDERPATH, 0, 0);
    if (Spec > 0 && Folder >= 0) {
      Run->Buffer.Ofn = N->lpOFN;
      // With a selection of 5000 and a folder of 30, Reserve gets 5032; a 4096-byte buffer then
      // grows to 8192 and nMaxFile becomes 8190.
      Run->Buffer.Reserve(static_cast<size_t>(Spec) + static_cast<size_t>(Folder) + 2);
    }
    break;
  }
  default: break;
  }
  return 0;
}

bool TOpenDialog::Execute() {
  if (!Application) return false;
  return IsSave ? Application->UiService().SaveFile(*this) : Application->UiService().OpenFile(*this);
}

bool TFontDialog::Execute() {
  return Application && Application->UiService().PickFont(*this);
}

bool TColorDialog::Execute() {
  return Application && Application->UiService().PickColor(*this);
}

// ---- Default service ----

bool TUiService::OpenFile(TOpenDialog& Dialog) {
  return RunFileDialog(Dialog, false);
}

bool TUiService::SaveFile(TOpenDialog& Dialog) {
  return RunFileDialog(Dialog, true);
}

bool TUiService::PickFont(TFontDialog& Dialog) {
  LOGFONTA L = Dialog.Font.LogFont();
  CHOOSEFONTA C{};
  C.lStructSize = sizeof C;
  C.hwndOwner = DialogOwner();
  C.lpLogFont = &L;
  C.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  C.rgbColors = ColorToRGB(Dialog.Font.Color());
  if (!ChooseFontA(&C)) return false;
  Dialog.Font.AssignLogFont(L);
  // LOGFONT has no colour, so the one chosen under CF_EFFECTS is stored separately.
  Dialog.Font.SetColor(static_cast<TColor>(C.rgbColors));
  return true;
}

bool TUiService::PickColor(TColorDialog& Dialog) {
  CHOOSECOLORA C{};
  C.lStructSize = sizeof C;
  C.hwndOwner = DialogOwner();
  C.rgbResult = ColorToRGB(Dialog.Color);
  // The dialog edits this array in place, so custom colours stay with the object for its next run.
  C.lpCustColors = Dialog.CustomColors;
  C.Flags = CC_RGBINIT;
  if (!ChooseColorA(&C)) return false;
  Dialog.Color = static_cast<TColor>(C.rgbResult);
  return true;
}

bool TUiService::PickFolder(HWND Owner, const Str& Title, Str& Folder) {
  return BrowseForFolder(Owner, Folder, Title, CSIDL_DRIVES, BIF_RETURNONLYFSDIRS);
}

int32_t TUiService::TrackPopup(TPopupMenu& Menu, HMENU Handle, int32_t X, int32_t Y, HWND Owner) {
  (void)Menu;
  // The owner must be in front, else the menu does not close on a click
  // elsewhere; the posted WM_NULL lets it close at once.
  if (Owner) SetForegroundWindow(Owner);
  // TPM_RETURNCMD returns the chosen command's identifier instead of sending WM_COMMAND; zero
  // means nothing was chosen.
  const int32_t R = TrackPopupMenu(Handle, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, X, Y,
                                   0, Owner, nullptr);
  if (Owner) PostMessageA(Owner, WM_NULL, 0, 0);
  return R;
}

int32_t TUiService::ShowMessageBox(HWND Owner, const Str& Text, const Str& Caption, UINT Flags) {
  return MessageBoxA(Owner, Text.c_str(), Caption.c_str(), Flags);
}

// The default gives no answer: it returns false and leaves the last argument unchanged.
bool TUiService::AnswerMessageDialog(const Str&, const Str&, const std::vector<Str>&, int32_t&) {
  return false;
}
