/*
 * Builds modal dialogs from a packed code whose four bytes choose the row table, the caption, the
 * check behind Ok and the check that enables Ok. The form clones the row table, makes controls for
 * its named cells and points the cell bindings at itself. LoadSlot copies the form's values or the
 * global output settings into the controls; StoreSlot copies changes back and may run the enable
 * check again. Callers set the values, show the dialog through one of the modal methods, then read
 * the values. Open dialogs stand in a shared list through which folder messages reach them.
 */
#include "ui/panels/UZUD_181_ItemDialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "fonts/DCTxtOut.h"
#include "fonts/Wndut.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "text/Exceptions.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_DirTree.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/vcl/Spin.h"

namespace {

// ---- The open dialogs, guarded: folder messages may be answered while a
// dialog is being created or destroyed on the same thread ----
struct TItemDialogList {
  // Guards Items against other threads. A critical section lets its owning thread in again, so
  // re-entry on the same thread is handled by iterating over a copy, not by this lock.
  CRITICAL_SECTION Lock;
  std::vector<TFormNewEditItem*> Items;
  TItemDialogList() { InitializeCriticalSection(&Lock); }
  ~TItemDialogList() { DeleteCriticalSection(&Lock); }
  void Add(TFormNewEditItem* F) {
    EnterCriticalSection(&Lock);
    Items.push_back(F);
    LeaveCriticalSection(&Lock);
  }
  void Remove(TFormNewEditItem* F) {
    EnterCriticalSection(&Lock);
    // Does nothing when the form is not in the list, so a repeated removal has no effect.
    Items.erase(std::remove(Items.begin(), Items.end(), F), Items.end());
    LeaveCriticalSection(&Lock);
  }
  // Copies the list under the lock so that callers can send messages without holding it, and a
  // dialog opened or closed by a handler does not disturb their loop. The copy holds plain
  // pointers and does not keep a dialog alive.
  std::vector<TFormNewEditItem*> Snapshot() {
    EnterCriticalSection(&Lock);
    std::vector<TFormNewEditItem*> V = Items;
    LeaveCriticalSection(&Lock);
    return V;
  }
};
// Null until the first dialog is built or InitItemDialogs is called, and null again after
// FinalizeItemDialogs; its users test it first.
TItemDialogList* GList = nullptr;

// The OR of the values of the checked option codes.
int32_t FlagValue(const Str& Codes);

// The bytes are read as unsigned because a signed char above 127 would be negative and count as a
// control character. A delimiter of length 0 is skipped, since searching for an empty string
// succeeds in every text.
bool HasControlOrDelimiter(const Str& Text) {
  for (const unsigned char C : Text.View())
    if (C < 32) return true;
  return (VarOpenDelimiter.Length() > 0 &&
          Text.View().find(VarOpenDelimiter.View()) != std::string_view::npos) ||
         (VarCloseDelimiter.Length() > 0 &&
          Text.View().find(VarCloseDelimiter.View()) != std::string_view::npos);
}

// The delimiter half of the test above, for names whose other characters are judged by
// IsValidItemName.
bool HasDelimiter(const Str& Text) {
  return (VarOpenDelimiter.Length() > 0 &&
          Text.View().find(VarOpenDelimiter.View()) != std::string_view::npos) ||
         (VarCloseDelimiter.Length() > 0 &&
          Text.View().find(VarCloseDelimiter.View()) != std::string_view::npos);
}

// Takes string arguments only, and ignores those the format does not name. The result is cut to
// 511 characters by the buffer.
Str Fmt(const char* Format, const char* A, const char* B = "", const char* C = "") {
  char Buf[512];
  std::snprintf(Buf, sizeof Buf, Format, A, B, C);
  return Str(Buf);
}

// True for empty text too. Control characters count as blank, since everything up to the space
// character is skipped.
bool Blank(const Str& Text) {
  for (const unsigned char C : Text.View())
    if (C > ' ') return false;
  return true;
}

const Str ErrorCaption("Error!");

// The blank test comes first, so a text of nothing but tabs is reported as empty and not as
// holding invalid characters.
bool CheckInputText(const Str& Text) {
  if (Blank(Text)) {
    MsgWarning(ErrorCaption, Fmt("The %s is empty!", "input string"));
    return false;
  }
  if (HasControlOrDelimiter(Text)) {
    MsgWarning(ErrorCaption, Fmt("The %s contains|nthe invalid characters #0-#31|nor variable "
                                 "delimiters!",
                                 "input string"));
    return false;
  }
  return true; // the general input check accepts everything
}

// An empty value fails silently; only text that is present can lead to a warning.
bool CheckKind2(TFormNewEditItem* F) {
  return !F->Value1.Empty() && CheckInputText(F->Value1);
}

// The delimiters are copied into std::string because Fmt needs zero-terminated text.
Str DelimiterMessage(const char* What) {
  const std::string O(VarOpenDelimiter.View()), C(VarCloseDelimiter.View());
  return Fmt("The %s name can't contain the variable delimiters|n'%s' and '%s'.", What, O.c_str(),
             C.c_str());
}

// Takes a mode bit, not the slot index of GetOutPath: bit 2 is the split path here, while index 2
// there is the CD path.
bool OutputPathSet(int32_t Bit) {
  Str V;
  switch (Bit) {
  case 1: GetFileOut(V); break;
  case 2: GetFileOutSplit(V); break;
  case 4: GetFileOutCD(V); break;
  default: GetFileOutExtMain(V); break;
  }
  return !V.Empty();
}

// Maps a check number from the dialog code to a function; 0 and unknown numbers accept everything.
// Some kinds open message boxes. The enable check runs again after many stores, so such a kind
// used there would show its warning while the user is still editing.
TItemDialogCheck CheckOfKind(int32_t Kind) {
  switch (Kind) {
  case 1:
  case 5:
  case 6: return [](TFormNewEditItem* F) { return !F->Value1.Empty(); };
  case 2: return CheckKind2;
  case 3:
  case 10: return [](TFormNewEditItem* F) { return !F->Value2.Empty(); };
  case 4:
    return [](TFormNewEditItem* F) {
      if (F->Value1.Empty()) return false;
      if (F->Value2.Empty()) return true;
      bool Digits = true;
      for (const char C : F->Value2.View()) Digits = Digits && C >= '0' && C <= '9';
      // Nine digits at most keep the size inside 32 bits: 999999999 fits, while ten digits could
      // exceed 2147483647. An empty size has already been accepted above, and "12a" falls through
      // to the warning.
      if (Digits && F->Value2.Length() <= 9) return true;
      MsgWarning(ErrorCaption, Str("The specified size must be a valid integer!"));
      return false;
    };
  case 7:
    return [](TFormNewEditItem* F) {
      const Str& T = F->Value2;
      if (T.Empty()) return false;
      if (Blank(T)) {
        MsgWarning(ErrorCaption, Fmt("The %s is empty!", "input string"));
        return false;
      }
      if (T.View().find_first_of(":,*") != std::string_view::npos) {
        MsgWarning(ErrorCaption,
                   Str("The variable definition contains|nthe invalid characters ':,*' !"));
        return false;
      }
      return CheckInputText(T);
    };
  case 8:
    return [](TFormNewEditItem* F) {
      // Number2 is the icon's square size and Number1 its bit count, as the icon list slot stores
      // them. Four bits are 16 colours and pass without a question; for another depth the user's
      // answer decides.
      if (F->Number2 != 32) {
        MsgWarning(Str("Icon loading error"), Str("The program only supports 32x32 icons."));
        return false;
      }
      if (F->Number1 == 4) return true;
      return MsgAskYesNo(Str("Icon loading warning"),
                         Str("The program only supports 16 colors icons.|nThe current icon will "
                             "be converted to a 16|ncolor icon at the building time.|nDo you "
                             "want to continue ?"));
    };
  case 9:
    return [](TFormNewEditItem* F) {
      // The image buffer holds an image (its data address is not 0).
      return CheckKind2(F) && F->NumberRef &&
             static_cast<const TMemBufInfo*>(F->NumberRef)->Data != nullptr;
    };
  case 11: return [](TFormNewEditItem* F) { return !F->Value3.Empty(); };
  case 12:
    return [](TFormNewEditItem* F) {
      // The folder name in Value3 is tested before the variable name in Value2, so with both wrong
      // only the folder is reported.
      if (HasDelimiter(F->Value3)) {
        MsgWarning(ErrorCaption, DelimiterMessage("folder"));
        return false;
      }
      // Without the hook, the name's own validity is not tested and only the delimiter checks
      // apply.
      if (ControlServices.IsValidItemName &&
          !ControlServices.IsValidItemName(F->Value3, F->PathMode)) {
        MsgWarning(ErrorCaption, Fmt("The %s is not valid!", "name"));
        return false;
      }
      if (HasDelimiter(F->Value2)) {
        MsgWarning(ErrorCaption, DelimiterMessage("variable"));
        return false;
      }
      return true;
    };
  case 13:
    return [](TFormNewEditItem*) {
      // Passes when at least one output mode that is switched on also has its path. With mode 5
      // (bits 1 and 4), either of those two paths is enough, and a split path alone does not count
      // because bit 2 is off.
      const int32_t Mode = GetFileOutMode();
      for (const int32_t Bit : {1, 2, 4, 8})
        if ((Mode & Bit) && OutputPathSet(Bit)) return true;
      return false;
    };
  case 14: return [](TFormNewEditItem*) { return OutputPathSet(8); };
  case 15: return [](TFormNewEditItem*) { return OutputPathSet(1); };
  default: return [](TFormNewEditItem*) { return true; };
  }
}

// Points into the form itself, so a write through the result changes the dialog's value. An
// unknown slot gives null, which the callers take as nothing to load or store.
Str* TextSlot(TFormNewEditItem* F, int32_t Slot) {
  switch (Slot) {
  case dsValue1: return &F->Value1;
  case dsValue2: return &F->Value2;
  case dsValue3: return &F->Value3;
  case dsValue4: return &F->Value4;
  case dsSecondPath: return &F->SecondPath;
  default: return nullptr;
  }
}

// 1 is the start colour and 2 the middle one; any other number means the end, so the result is
// never null.
int32_t* FillColour(TFormNewEditItem* F, int32_t Which) {
  return Which == 1 ? &F->Fill.Start : Which == 2 ? &F->Fill.Middle : &F->Fill.End;
}

// The orders differ: C2 of the spec is the end colour and C3 the middle. SetFillSpec and
// GetFillSpec use the same mapping and must change together with this one.
TGradientSpec FillSpecOf(const TFormNewEditItem* F) {
  TGradientSpec S;
  S.C1 = F->Fill.Start;
  S.C2 = F->Fill.End;
  S.ThreeColour = static_cast<uint8_t>(F->Fill.ThreeColour);
  S.Pos = F->Fill.Position;
  S.C3 = F->Fill.Middle;
  S.Dir = F->Fill.Direction;
  return S;
}

// The three-colour flag is derived, not chosen: position 50 with no middle colour means two
// colours, while position 30 or a set middle colour gives three. The preview is then brought up to
// date, so this has to run after each change to Fill.
void UpdateFillFlag(TFormNewEditItem* F) {
  F->Fill.ThreeColour = (F->Fill.Position != 50 || F->Fill.Middle != clNoColour) ? 1 : 0;
  if (auto* P = dynamic_cast<TGrid_BackgroundPreview_FixW*>(F->PreviewControl))
    P->SetPreviewSpec(FillSpecOf(F));
  else if (F->PreviewControl)
    F->PreviewControl->Invalidate();
}

// Which is a plain index from 0 up, with anything above 3 taken as the extra path. SetOutPath must
// keep the same numbering, or a field would load one path and store another.
void GetOutPath(int32_t Which, Str& V) {
  switch (Which) {
  case 0: GetFileOut(V); break;
  case 1: GetFileOutSplit(V); break;
  case 2: GetFileOutCD(V); break;
  case 3: GetFileOutExtMain(V); break;
  default: GetFileOutExtExtra(V); break;
  }
}
void SetOutPath(int32_t Which, const Str& V) {
  switch (Which) {
  case 0: SetFileOut(V); break;
  case 1: SetFileOutSplit(V); break;
  case 2: SetFileOutCD(V); break;
  case 3: SetFileOutExtMain(V); break;
  default: SetFileOutExtExtra(V); break;
  }
}

// For a combo box this is the chosen list item; with no choice the text is empty. Other controls
// give their cell text, so a row may use either kind.
Str ComboText(TControl* C) {
  if (auto* Cb = dynamic_cast<TComboBox*>(C)) {
    const int32_t I = Cb->ItemIndex();
    return I >= 0 && I < Cb->Items().Count() ? Cb->Items()[I] : Str();
  }
  return CellText(C);
}
// A text that is not in the combo box's list leaves the current choice as it was.
void SelectComboText(TControl* C, const Str& Text) {
  if (auto* Cb = dynamic_cast<TComboBox*>(C)) {
    const int32_t I = Cb->Items().IndexOf(Text);
    if (I >= 0) Cb->SetItemIndex(I);
    return;
  }
  SetCellText(C, Text);
}

// Fills one control from the form. BuildRows sets the binding's Target to the form; the binding's
// Default says what kind of value it is, and the low byte of Options which slot, index or bit.
void LoadSlot(void* Control, TCellKeyBinding& B) {
  auto* F = static_cast<TFormNewEditItem*>(B.Target);
  auto* C = static_cast<TControl*>(Control);
  if (!F || !C) return;
  const int32_t Slot = static_cast<int32_t>(B.Options & 0xFF);
  switch (B.Default) {
  case dbText:
    if (Str* S = TextSlot(F, Slot)) SetCellText(C, *S);
    break;
  case dbFolderTree:
    // Three kinds of control can stand here: a directory tree selects the path, a folders tree is
    // handed the form's tables and item name, and any other control just shows the text.
    if (Str* S = TextSlot(F, Slot)) {
      if (auto* T = dynamic_cast<TGrid_DirTree*>(C)) {
        if (!S->Empty()) T->SelectPath(*S, T->PathFlags);
      } else if (auto* P = dynamic_cast<TGrid_FoldersTree*>(C)) {
        P->SetSource(*S, F->SecondPath, F->FolderTable, F->FileTable, F->ItemName);
        // The folder the tree opens on, shown chosen, is what Ok takes
        // until another is clicked.
        if (S->Empty()) *S = P->Value();
      } else {
        SetCellText(C, *S);
      }
      // The gallery list shows the folder the tree starts in.
      if (auto* G = dynamic_cast<TGrid_ThumbnailsList*>(F->GetCellControl(1024)))
        G->SetFolder(GalleryFolderOf(*S));
    }
    break;
  case dbPathField:
    if (Str* S = TextSlot(F, Slot)) {
      if (auto* P = dynamic_cast<TGrid_EditPathProjectRelative*>(C))
        P->SetPath(*S);
      else
        SetCellText(C, *S);
    }
    break;
  // Output paths live in global settings, not in the form. StoreSlot writes them at once, and the
  // form keeps no earlier value to put back on Cancel.
  case dbOutPath: {
    Str V;
    GetOutPath(Slot, V);
    if (auto* P = dynamic_cast<TGrid_EditPathProjectRelative*>(C))
      P->SetPath(V);
    else
      SetCellText(C, V);
    break;
  }
  case dbOutModeBit:
    // Slot is a mask here, not an index: slot 4 shows whether bit 4 of the output mode is set.
    if (auto* Cb = dynamic_cast<TCheckBox*>(C)) Cb->SetChecked((GetFileOutMode() & Slot) != 0);
    break;
  case dbFileMask:
    if (auto* M = dynamic_cast<TGridFileMask*>(C))
      if (Str* S = TextSlot(F, Slot))
        if (!S->Empty()) {
          // Reached only with a mask in the slot; an empty slot leaves the control its own mask.
          // The field and the visible edit are both set so that they agree.
          M->Mask = *S;
          if (M->Edit) M->Edit->SetText(*S);
        }
    break;
  case dbCompression: {
    Str T;
    CompressionToText(GetCompression(), T);
    SelectComboText(C, T);
    break;
  }
  case dbDiskSize: {
    Str T;
    DiskSizeToText(GetFileOutSplitSize(), T);
    SelectComboText(C, T);
    break;
  }
  case dbSpinNumber1:
    if (auto* Sp = dynamic_cast<TSpinEdit*>(C)) Sp->SetValue(F->Number1);
    break;
  case dbFillColour: {
    if (auto* Cf = dynamic_cast<TGrid_ColorField*>(C)) {
      // Loading is raised around the assignment so that the colour field can tell a load from a
      // choice by the user.
      ++Cf->Loading;
      Cf->SetColor(*FillColour(F, Slot));
      --Cf->Loading;
      break;
    }
    // A control that is not a colour field shows the number in decimal, a form StoreSlot can read
    // back.
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "%d", static_cast<int>(*FillColour(F, Slot)));
    SetCellText(C, Str(Buf));
    break;
  }
  case dbFillPreview:
    // Remembered so that UpdateFillFlag can refresh the preview when a fill value changes later.
    F->PreviewControl = C;
    if (auto* P = dynamic_cast<TGrid_BackgroundPreview_FixW*>(C)) P->SetPreviewSpec(FillSpecOf(F));
    break;
  case dbImageField:
    // Slot 1 shows the image with no transparent colour; other slots pass Number1 as that colour.
    // StoreSlot makes the same distinction and leaves Number1 alone for slot 1.
    if (auto* E = dynamic_cast<TGrid_ImageEdit*>(C))
      E->SetImage(static_cast<TMemBufInfo*>(F->NumberRef),
                  Slot == 1 ? uint32_t(clNoColour) : uint32_t(F->Number1));
    break;
  case dbIconList:
    // A listed file's first entry gives the figures: the list's own change
    // report is held while it loads.
    if (auto* L = dynamic_cast<TGrid_IconLoad*>(C); L && L->LoadFile(F->Value1)) {
      F->Number1 = L->SelectedBitCount();
      F->Number2 = L->SelectedSquareSize();
    }
    break;
  case dbFillPosition:
    if (auto* Sp = dynamic_cast<TSpinEdit*>(C)) Sp->SetValue(F->Fill.Position);
    break;
  case dbFillDirection: SelectComboText(C, DirectionToText(F->Fill.Direction)); break;
  default: break;
  }
}

// The counterpart of LoadSlot, called when a control has changed. It does nothing while the form's
// Loading is raised, because changes caused by filling the controls must not be written back over
// the values.
void StoreSlot(void* Control, TCellKeyBinding& B, int32_t) {
  auto* F = static_cast<TFormNewEditItem*>(B.Target);
  auto* C = static_cast<TControl*>(Control);
  if (!F || !C || F->Loading) return;
  const int32_t Slot = static_cast<int32_t>(B.Options & 0xFF);
  // Kinds that clear this leave the Ok button as it is; the others end with the enable check. A
  // new kind whose value an enable check reads must keep it true.
  bool UpdateOk = true;
  switch (B.Default) {
  case dbText:
    if (Str* S = TextSlot(F, Slot)) *S = CellText(C);
    break;
  case dbPathField:
    if (Str* S = TextSlot(F, Slot)) {
      auto* P = dynamic_cast<TGrid_EditPathProjectRelative*>(C);
      *S = P ? P->GetPath() : CellText(C);
    }
    break;
  case dbOutPath: {
    auto* P = dynamic_cast<TGrid_EditPathProjectRelative*>(C);
    SetOutPath(Slot, P ? P->GetPath() : CellText(C));
    break;
  }
  case dbOutModeBit:
    if (auto* Cb = dynamic_cast<TCheckBox*>(C)) SetFileOutModeFlag(Slot, Cb->Checked());
    break;
  case dbCompression:
    SetCompression(CompressionFromText(ComboText(C)));
    UpdateOk = false;
    break;
  case dbDiskSize:
    SetFileOutSplitSize(DiskSizeFromText(ComboText(C)));
    UpdateOk = false;
    break;
  case dbSpinNumber1:
    if (auto* Sp = dynamic_cast<TSpinEdit*>(C)) F->Number1 = Sp->Value();
    UpdateOk = false;
    break;
  case dbImageField:
    if (auto* E = dynamic_cast<TGrid_ImageEdit*>(C))
      if (Slot != 1) F->Number1 = int32_t(E->TransparentColour());
    break;
  case dbIconList:
    if (auto* L = dynamic_cast<TGrid_IconLoad*>(C)) {
      F->Number1 = L->SelectedBitCount();
      F->Number2 = L->SelectedSquareSize();
    }
    UpdateOk = false;
    break;
  case dbFillColour: {
    if (auto* Cf = dynamic_cast<TGrid_ColorField*>(C)) {
      *FillColour(F, Slot) = Cf->GetColor();
      UpdateFillFlag(F);
      break;
    }
    const Str T = CellText(C);
    // -1 marks a text that is not a colour name. It is then read as a number in base 0, so decimal
    // and 0x forms both work, and must be used up completely: "12x" gives no colour, as does an
    // empty text.
    int32_t V = ColorFromText(T, -1);
    if (V == -1) {
      char* End = nullptr;
      const std::string S(T.View());
      const long N = std::strtol(S.c_str(), &End, 0);
      V = (End && *End == 0 && !S.empty()) ? static_cast<int32_t>(N) : clNoColour;
    }
    *FillColour(F, Slot) = V;
    UpdateFillFlag(F);
    break;
  }
  case dbFillPosition:
    if (auto* Sp = dynamic_cast<TSpinEdit*>(C)) F->Fill.Position = Sp->Value();
    UpdateFillFlag(F);
    break;
  case dbFillDirection:
    F->Fill.Direction = DirectionFromText(ComboText(C), F->Fill.Direction);
    UpdateFillFlag(F);
    break;
  case dbFolderTree:
    if (Str* S = TextSlot(F, Slot)) {
      // The break leaves the switch with UpdateOk still true, so choosing a folder also runs the
      // enable check.
      if (auto* P = dynamic_cast<TGrid_FoldersTree*>(C)) {
        *S = P->Value();
        break;
      }
      auto* T = dynamic_cast<TGrid_DirTree*>(C);
      if (T && T->Building) break; // still filling
      *S = T ? T->GetPathList() : CellText(C);
      // The file browser's list follows its tree.
      if (auto* List = dynamic_cast<TGridFileList*>(F->GetCellControl(1))) List->SetFolder(*S);
      // The gallery list, when the dialog has one, shows the folder just chosen, as LoadSlot does
      // at the start.
      if (auto* G = dynamic_cast<TGrid_ThumbnailsList*>(F->GetCellControl(1024)))
        G->SetFolder(GalleryFolderOf(*S));
    }
    break;
  case dbGalleryList:
    if (auto* G = dynamic_cast<TGrid_ThumbnailsList*>(C))
      if (Str* S = TextSlot(F, Slot)) *S = G->GetSelectedFullName();
    break;
  case dbFlagList:
    // The checked codes become one number, kept in Number2 for slot 2 and in Number1 for any other
    // slot.
    if (auto* L = dynamic_cast<TGrid_ListBox_Flag*>(C)) {
      Str Codes;
      L->GetSelectedCodes(Codes);
      (Slot == 2 ? F->Number2 : F->Number1) = FlagValue(Codes);
    }
    UpdateOk = false;
    break;
  case dbFileMask:
    if (auto* M = dynamic_cast<TGridFileMask*>(C)) {
      // With a file list in cell 1 and slot Value3, the mask goes to the list and Value3 keeps its
      // old text; in every other case the mask is stored in the slot.
      auto* List = dynamic_cast<TGridFileList*>(F->GetCellControl(1));
      if (List && Slot == dsValue3)
        List->SetMask(M->GetMask()); // the browser filters its list instead
      else if (Str* S = TextSlot(F, Slot))
        *S = M->GetMask();
    }
    UpdateOk = false;
    break;
  case dbFileList:
    if (auto* List = dynamic_cast<TGridFileList*>(C))
      if (TControl* Names = F->GetCellControl(2)) SetCellText(Names, List->SelectedPaths);
    UpdateOk = false;
    break;
  case dbLinkedItems:
    // Goes to Value1 whatever slot the binding names.
    F->Value1 = CellText(C);
    UpdateOk = false;
    break;
  default: UpdateOk = false; break;
  }
  if (UpdateOk) F->UpdateOk();
}

// Registered again by every dialog: a test or a restart may have cleared
// the routine table meanwhile.
void RegisterSlotRoutines() {
  RegisterGridLoadRoutine(TGridLoadRoutine::LoadItemDialogSlot, LoadSlot);
  RegisterGridStoreRoutine(TGridStoreRoutine::StoreItemDialogSlot, StoreSlot);
}

// Visits the cells group by group, each group's normal rows before its alternate ones. The counts
// are capped by the grid's limits, and null models, groups and rows are skipped, so it can run
// before the rows are built or after they are freed. Fn gets a reference and may change the cell.
template <class F> void ForEachCell(TObjsRows* M, F&& Fn) {
  if (!M) return;
  for (int32_t k = 0; k < std::min(M->GroupCount, GridMaxGroups); ++k) {
    TObjsRowGroup* g = M->Groups[k];
    if (!g) continue;
    for (auto [rows, n] :
         {std::pair{g->Rows, g->RowCount}, std::pair{g->AltRows, g->AltRowCount}}) {
      if (!rows) continue;
      for (int32_t i = 0; i < std::min(n, GridMaxRows); ++i)
        if (rows[i].Cells)
          for (int32_t c = 0; c < std::min(rows[i].CellCount, GridMaxCells); ++c)
            Fn(rows[i].Cells[c]);
    }
  }
}

// LinkBits is compared as a whole number, not as a mask. When several cells carry the same id, the
// first in ForEachCell's order wins.
TInObj* FindModelCell(TObjsRows* M, int32_t Id) {
  TInObj* Found = nullptr;
  ForEachCell(M, [&](TInObj& c) {
    if (!Found && c.LinkBits == Id) Found = &c;
  });
  return Found;
}

// The option lists of the import dialogs: caption, code, value.
struct TFlagOption {
  const char* Caption;
  const char* Code;
  int32_t Value;
};
const TFlagOption PathModeOptions[] = {{"Retrieve relative file paths", "PM_RELATIVE", 1},
                                       {"Retrieve full file paths", "PM_ABSOLUTE", 2}};
const TFlagOption ScanOptions[] = {
    {"Recurse subfolders", "PM_RECURSESUBDIR", 256},
    {"Create definitions for empty folders", "PM_CREATEALLFOLDERS", 512},
    {"Scan system folders", "PM_INCLUDESYSDIR", 2048},
    {"Include start folder name", "PM_INCLUDESTARTDIR", 1024},
    {"Import system/hidden files", "PM_INCLUDESYSFILES", 4096}};
const TFlagOption LinksOptions[] = {
    {"Import only the shortcuts linked to the listed files", "PM_JUSTLINKEDTOLISTED", 8192}};
// Shares its code and value with the empty-folders entry of ScanOptions, which is why FlagValue
// needs no loop over this table.
const TFlagOption RegistryOptions[] = {
    {"Create definitions for empty keys", "PM_CREATEALLFOLDERS", 512}};

// "PM_ABSOLUTE,PM_RECURSESUBDIR,PM_INCLUDESYSDIR" gives 2 + 256 + 2048 = 2306. Codes must match
// exactly, with no spaces around the commas; unknown ones add nothing.
int32_t FlagValue(const Str& Codes) {
  int32_t V = 0;
  std::string_view Rest = Codes.View();
  while (!Rest.empty()) {
    const size_t Comma = Rest.find(',');
    // Without a comma, find gives npos and substr takes the whole rest; the break below then ends
    // the loop.
    const std::string_view Code = Rest.substr(0, Comma);
    for (const auto& O : PathModeOptions)
      if (Code == O.Code) V |= O.Value;
    for (const auto& O : ScanOptions)
      if (Code == O.Code) V |= O.Value;
    for (const auto& O : LinksOptions)
      if (Code == O.Code) V |= O.Value;
    if (Comma == std::string_view::npos) break;
    Rest.remove_prefix(Comma + 1);
  }
  return V;
}

// Writes one line per option, the caption and the code parted by the character 2, with no line
// break after the last. The array size is deduced, so a table can grow without a change here.
template <size_t N> Str OptionLines(const TFlagOption (&Options)[N]) {
  std::string T;
  for (const auto& O : Options) {
    if (!T.empty()) T += "\r\n";
    T += std::string(O.Caption) + '\x02' + O.Code;
  }
  return Str(std::string_view(T));
}

// Chooses the options by the cell's name; an unknown name leaves the list without options. The
// height counts every item, so five options of 16 pixels need 5 * 16 + 2 = 82. An item height of 0
// is taken as 1.
void FillFlagList(TGrid_ListBox_Flag* L, std::string_view Name, int32_t Parameter) {
  if (Name == "FlagList_PathMode") {
    L->SetListMode(0); // one choice
    L->SetOptionList(OptionLines(PathModeOptions), Str(), Str("PM_ABSOLUTE"));
  } else if (Name == "FlagList_ScanOptions") {
    L->SetListMode(1);
    L->SetOptionList(OptionLines(ScanOptions), Str(),
                     Str("PM_RECURSESUBDIR,PM_CREATEALLFOLDERS,PM_INCLUDESYSDIR"));
  } else if (Name == "FlagList_Links") {
    L->SetListMode(1);
    L->SetOptionList(OptionLines(LinksOptions), Str(), Str());
  } else if (Name == "FlagList_Registry") {
    L->SetListMode(1);
    L->SetOptionList(OptionLines(RegistryOptions), Str(), Str());
  }
  (void)Parameter;
  // Sized to show every item.
  L->SetHeight(L->Items().Count() * std::max(L->ItemHeight(), 1) + 2);
}

// Turns a cell name into a control owned by the dialog. Null means the name is unknown, and
// BuildRows then puts a captioned panel in its place.
TControl* CreateDialogCellControl(std::string_view Name, TComponent* Owner) {
  // The reports' help headers: the imported-names memo, and a short
  // explanation showing the chapter its name carries (loaded when the
  // grid has placed it).
  if (Name == "THlpHeader_Memo") return new THlpHeader_Memo_ImportedNames(Owner);
  // The full name THlpHeader_Memo has to be tested before this prefix, or "Memo" would be taken as
  // a chapter key.
  if (Name.substr(0, 11) == "THlpHeader_") {
    auto* M = new THlpHeader_Memo_NoLeftPadding_NoIcons(Owner);
    M->Options |= hoNoHistory;
    M->FollowBuilderStore = true;
    // The key is what follows the 11 characters of the prefix.
    M->CurrentKey = std::string(Name.substr(11));
    return M;
  }
  if (Name == "TGrid_ListBox_ImportedNames") return new TGrid_ListBox(Owner);
  if (Name.substr(0, 9) == "FlagList_") return new TGrid_ListBox_Flag(Owner);
  // Matches by prefix, so the registry and special folder variants get the same class; InitDirTree
  // then tells them apart by the full name.
  if (Name.substr(0, 13) == "TGrid_DirTree") return new TGrid_DirTree(Owner);
  if (Name == "TGrid_FoldersTree") return new TGrid_FoldersTree(Owner);
  if (Name == "TGridFileList") return new TGridFileList(Owner);
  if (Name == "TGridFileMask_NoPref") return new TGridFileMask_NoPref(Owner);
  if (Name == "TGridFileMask_ImportMask") return new TGridFileMask_ImportMask(Owner);
  if (Name == "TGrid_3264List") return new TGrid_3264List(Owner);
  if (Name == "TGrid_ListBox_OSVersionsCmp") return new TGrid_ListBox_OSVersionsCmp(Owner);
  if (Name == "TGrid_ListBox_Reopen") return new TGrid_ListBox_Reopen(Owner);
  if (Name == "TGrid_InProcServerList") return new TGrid_InProcServerList(Owner);
  if (Name == "TGrid_SharedDLLList") return new TGrid_SharedDLLList(Owner);
  if (Name == "TGrid_HeaderList_Cabinets_BuildList")
    return new TGrid_HeaderList_Cabinets_BuildList(Owner);
  if (Name == "TGrid_ImageField") return new TGrid_ImageEdit(Owner);
  if (Name == "TGrid_ImageField_Simple") return new TGrid_ImageEdit_Simple(Owner);
  if (Name == "GridIconLoad") return new TGrid_IconLoad(Owner);
  if (Name == "TGrid_BackgroundPreview_Square") return new TGrid_BackgroundPreview_Square(Owner);
  if (Name == "TGrid_ComboBox_Plain_BGDirection") return CreateBGDirectionCombo(Owner);
  if (Name == "TGrid_Btn_MP_ProductNameFromProject")
    return new TGrid_Btn_MP_ProductNameFromProject(Owner);
  if (Name == "TGrid_Btn_MP_EditVarsFunctionPlain")
    return new TGrid_Btn_MP_EditVarsFunctionPlain(Owner);
  if (TGrid_ThumbnailsList* G = CreateGalleryDialogList(Str(Name), Owner)) return G;
  return nullptr;
}

// The folder trees: the computer's drives, the special folders or the
// registry roots; several folders with bit 16 of the parameter.
void InitDirTree(TGrid_DirTree* T, std::string_view Name, int32_t Parameter) {
  // Holds entries of the form name, character 2, caption, zero byte. Because of the embedded zeros
  // it is passed on with its length; as a C string it would end after the first entry.
  std::string Roots;
  auto Add = [&Roots](const char* Entry, const char* Caption) {
    Roots += Entry;
    Roots += '\x02';
    Roots += Caption;
    Roots += '\0';
  };
  if (Name == "TGrid_DirTree_Registry") {
    T->RegistryMode = 1;
    T->PathFlags = 0x8000;
    for (const char* K : {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                          "HKEY_USERS", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"})
      Add(K, K);
  } else if (Name == "TGrid_DirTree_Special") {
    Add("CSIDL_COMMON_STARTMENU", "Start Menu (All Users)");
    Add("CSIDL_COMMON_STARTUP", "Startup (All Users)");
    Add("CSIDL_COMMON_FAVORITES", "Favorites (All Users)");
    Add("CSIDL_STARTMENU", "Start Menu");
    Add("CSIDL_STARTUP", "Startup");
    Add("CSIDL_FAVORITES", "Favorites");
    Add("CSIDL_DESKTOP", "Desktop");
    Add("CSIDL_SENDTO", "Send to");
  }
  if (Parameter & 0x10000)
    T->Tree->SetOptions(T->Tree->Options() | toMultiSelect | toPreventShiftSelection);
  T->SetRootList(Str(std::string_view(Roots)));
}

const Str StandInPrefix("(");

} // namespace

// ======================================================================
// The form
// ======================================================================

TFormNewEditItem::TFormNewEditItem(TComponent* AOwner, uint32_t Code, int32_t AParameter,
                                   const Str& Message, const Str& IconName, uint32_t Style,
                                   int32_t AHelpContext, int32_t RowTable)
    : TForm(AOwner) {
  Name = "FormNewEditItem";
  SetCaption("New edit item");
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  Position = poScreenCenter;
  KeyPreview = true;
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  SetClientSize(340, 430);

  PnlGrid = new TPanel(this);
  PnlGrid->SetParent(this);
  PnlGrid->SetAlign(alTop);
  PnlGrid->SetBorderWidth(2);
  PnlGrid->SetBevelOuter(bvNone);
  PB_Message = new TPaintBox(this);
  PB_Message->SetParent(PnlGrid);
  PB_Message->SetAlign(alTop);
  PB_Message->SetHeight(56);
  PB_Message->OnPaint = [this](TObject* S) { PB_MessagePaint(S); };
  GridNewEditItem = new TDrawGrid(this);
  GridNewEditItem->Name = "GridNewEditItem";
  GridNewEditItem->SetParent(PnlGrid);
  GridNewEditItem->SetAlign(alClient);
  PBStatusBar = new TPaintBox(this);
  PBStatusBar->SetParent(this);
  PBStatusBar->SetAlign(alClient);
  PBStatusBar->OnPaint = [this](TObject* S) { PBStatusBarPaint(S); };

  // The buttons start hidden, and PlaceButtons later shows those the style asks for.
  auto MakeButton = [this](const char* Name, const char* Caption) {
    auto* B = new TButton(this);
    B->Name = Name;
    B->SetCaption(Caption);
    B->SetBounds(0, 0, 75, 23);
    B->SetVisible(false);
    B->SetParent(this);
    return B;
  };
  BtnOk = MakeButton("BtnOk", "&Ok");
  BtnOk->SetEnabled(false);
  BtnOk->OnClick = [this](TObject* S) { BtnOkClick(S); };
  BtnCancel = MakeButton("BtnCancel", "&Cancel");
  // Cancel needs no handler: a button with a modal result closes the dialog itself, and no check
  // is run.
  BtnCancel->ModalResult = mrCancel;
  BtnHelp = MakeButton("BtnHelp", "&Help");
  BtnHelp->OnClick = [this](TObject* S) { BtnHelpClick(S); };
  BtnSkip = MakeButton("BtnSkip", "&Skip");
  BtnSkip->OnClick = [this](TObject* S) { BtnSkipClick(S); };
  BtnIgnore = MakeButton("BtnIgnore", "&Ignore");
  // Shares Skip's handler, so callers get idrSkip for both buttons and cannot tell them apart.
  BtnIgnore->OnClick = [this](TObject* S) { BtnSkipClick(S); };

  // This panel, the variable button's panel and the Clear button stay hidden until BuildRows finds
  // a cell with their name and places them in the grid.
  PnlLblMode = new TPanel(this);
  PnlLblMode->SetVisible(false);
  PnlLblMode->SetColor(0xE1FFFF);
  PnlLblMode->SetParent(this);
  LblMode = new TLabel(this);
  LblMode->WordWrap = true;
  LblMode->SetParent(PnlLblMode);
  LblMode->SetAlign(alClient);
  Pnl_BtnVarName = new TPanel(this);
  Pnl_BtnVarName->SetVisible(false);
  Pnl_BtnVarName->SetParent(this);
  Pnl_BtnVarName->SetBounds(0, 0, 19, 19);
  BtnVarName = new TSpeedButton(this);
  BtnVarName->SetParent(Pnl_BtnVarName);
  BtnVarName->SetBounds(1, 1, 17, 17);
  BtnVarName->OnClick = [this](TObject* S) { BtnVarNameClick(S); };
  BtnClearBGAll = new TButton(this);
  BtnClearBGAll->SetCaption("Clear");
  BtnClearBGAll->SetVisible(false);
  BtnClearBGAll->SetParent(this);
  BtnClearBGAll->OnClick = [this](TObject* S) { BtnClearBGAllnnClick(S); };
  PU_VarName = new TPopupMenu(this);
  MI_Pickvariable = new TMenuItem(this);
  MI_Pickvariable->SetCaption("Pick variable");
  MI_Pickvariable->OnClick = [this](TObject* S) { MI_PickvariableClick(S); };
  PU_VarName->Items()->Add(MI_Pickvariable);

  OnActivate = [this](TObject* S) { FormActivate(S); };
  OnDestroy = [this](TObject* S) { FormDestroy(S); };
  OnKeyDown = [this](TObject* S, WORD& K, TShiftState Sh) { FormKeyDown(S, K, Sh); };

  // ---- Configuration from the code ----
  RowTableIndex = RowTable;
  DialogCode = Code;
  Parameter = AParameter;
  HelpContext = AHelpContext;
  StyleFlags = static_cast<uint16_t>(Style & 0xFFFF);
  // The style's high half is the form's width and its low half the flags: 0x0190 in the high half
  // means 400 pixels. 0 keeps the width set above.
  int32_t W = static_cast<int32_t>(Style >> 16);
  if (W == 0) W = Width();
  MessageText = Message;
  if (!IconName.Empty()) {
    // The program's own icon resource is tried first; the system icons are looked up by name only
    // when it has none.
    const std::string N(IconName.View());
    Icon = LoadIconA(GetModuleHandleA(nullptr), N.c_str());
    if (!Icon) {
      static const struct {
        const char* Name;
        LPCSTR Id;
      } System[] = {{"IDI_WARNING", IDI_WARNING},
                    {"IDI_ERROR", IDI_ERROR},
                    {"IDI_INFORMATION", IDI_INFORMATION},
                    {"IDI_QUESTION", IDI_QUESTION},
                    {"IDI_APPLICATION", IDI_APPLICATION},
                    {"IDI_ASTERISK", IDI_ASTERISK},
                    {"IDI_HAND", IDI_HAND},
                    {"IDI_EXCLAMATION", IDI_EXCLAMATION}};
      for (const auto& S : System)
        if (N == S.Name) Icon = LoadIconA(nullptr, S.Id);
    }
  }
  PBStatusBar->SetHeight(40);
  if (StyleFlags & (idsSizeH | idsSizeV)) SetBorderStyle(bsSizeable);
  // The code is read byte by byte from the low end: row table, caption, Ok check, enable check.
  // 0x00003F29 means table 41 and caption 63, with both checks 0, which accept everything.
  SetCaption(ItemDialogCaptions[(Code >> 8) & 0xFF]);
  EnableCheck = CheckOfKind(static_cast<int32_t>((Code >> 24) & 0xFF));
  OkCheck = CheckOfKind(static_cast<int32_t>((Code >> 16) & 0xFF));
  // The width must be final before the message is measured, because the text wraps to the client
  // width and so decides the height.
  SetWidth(W);
  MessageHeight = MessageText.Empty() ? 0 : MeasureMessage(ClientWidth());
  PB_Message->SetHeight(MessageHeight);
  PB_Message->SetVisible(MessageHeight > 0);

  InitPropertyGrid(GridNewEditItem, &GridInfo);
  GridNewEditItem->Options =
      goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSizing;
  GridNewEditItem->SetDefaultRowHeight(24);
  GridNewEditItem->SetColor(clBtnFace);
  GridNewEditItem->OnTopLeftChanged = [this](TObject*) { LayoutGridColumns(GridNewEditItem); };
  if (ControlServices.InstallStandardGridHandlers)
    ControlServices.InstallStandardGridHandlers(GridNewEditItem);
  RegisterSlotRoutines();
  BuildRows();

  // The frame is measured on a 100 by 100 rectangle: if the styles add 4 pixels in height, the
  // allowance becomes 104 - 100 - 1 = 3.
  RECT R{0, 0, 100, 100};
  const DWORD GS = static_cast<DWORD>(GetWindowLongA(GridNewEditItem->Handle(), GWL_STYLE));
  const DWORD GX = static_cast<DWORD>(GetWindowLongA(GridNewEditItem->Handle(), GWL_EXSTYLE));
  AdjustWindowRectEx(&R, GS, FALSE, GX);
  GridBorderAllowance = (R.bottom - R.top - 100) - 1;
  // The grid keeps its horizontal scroll bar (disabled while the columns
  // fit): the rows need their height above it.
  if (GS & WS_HSCROLL) GridBorderAllowance += GetSystemMetrics(SM_CYHSCROLL);
  // The rows as laid out: cells that need more room have raised theirs.
  int32_t RowsHeight = 0;
  // Rows of height 0 are left out, and each counted row brings one grid line: three rows of 24
  // with one-pixel lines need 75.
  if (RowModel)
    for (int32_t r = 0; r < GridNewEditItem->RowCount(); ++r)
      if (GridNewEditItem->RowHeights(r) > 0)
        RowsHeight += GridNewEditItem->RowHeights(r) + GridNewEditItem->GridLineWidth();
  // The vertical scroll bar stays too (disabled while the rows fit): a
  // grid lower than its two arrows and a thumb would squash it.
  if (GS & WS_VSCROLL)
    RowsHeight =
        std::max(RowsHeight, 2 * GetSystemMetrics(SM_CYVSCROLL) + GetSystemMetrics(SM_CYVTHUMB));
  const int32_t Total =
      MessageHeight + RowsHeight + 4 + GridBorderAllowance + 2 * PnlGrid->BorderWidth();
  PnlGrid->SetHeight(Total);
  // The extra 40 scaled pixels are the strip for the buttons; FormResize subtracts the same
  // amount, so both must change together.
  SetClientSize(ClientWidth(), Total + ScaleByScreenFactor(40));
  if (StyleFlags & (idsSizeH | idsSizeV)) {
    // The size just computed is the smallest one. A direction the style does not free gets the
    // same value as its maximum, so with idsSizeH alone the width can grow and the height is
    // fixed.
    MinHeight = Height();
    MinWidth = Width();
    if (!(StyleFlags & idsSizeH)) MaxWidth = Width();
    if (!(StyleFlags & idsSizeV)) MaxHeight = Height();
  }
  FitLastColumn(GridNewEditItem);
  LayoutGridColumns(GridNewEditItem);
  PlaceButtons();
  UpdateOk();
  SetFormFontHeight(this);
  // Cells that show texts the user types take the environment font.
  if (ControlServices.GlobalFontInfo)
    SetGridCellsFont(GridNewEditItem, ControlServices.GlobalFontInfo());
  FitOptionLists();
  // Connected only now, so that the size changes above do not run FormResize on a form still being
  // laid out.
  OnResize = [this](TObject* S) { FormResize(S); };
  InitItemDialogs();
  // The dialog joins the list only after its rows and controls exist, since from here on folder
  // messages can reach it.
  GList->Add(this);
  FInList = true;
  SetWindowTopMost(Handle(), true);
  DoCreate();
}

void TFormNewEditItem::FitOptionLists() {
  // Measured in the lists' final fonts: after the form's and the cells'.
  int32_t Lack = 0;
  // The widest need of all option lists counts: if one lacks 30 pixels and another 12, the form
  // grows by 30.
  ForEachCell(RowModel, [&](TInObj& c) {
    if (auto* L = dynamic_cast<TGrid_ListBox_Flag*>(LiveGridControl(c.Control)))
      Lack = std::max(Lack, L->WidestItemWidth() - L->ClientWidth());
  });
  if (Lack <= 0) return;
  // The size limits move first: the window keeps to them.
  if (MaxWidth) MaxWidth += Lack;
  if (MinWidth) MinWidth += Lack;
  SetWidth(Width() + Lack);
  // The message may need fewer lines in the wider form.
  const int32_t H = MessageText.Empty() ? 0 : MeasureMessage(ClientWidth());
  // The form only gets lower here, never higher. A limit of 0 means no limit and must stay 0,
  // hence the tests before the limits are moved.
  if (const int32_t Less = MessageHeight - H; Less > 0) {
    if (MinHeight) MinHeight -= Less;
    if (MaxHeight) MaxHeight -= Less;
    MessageHeight = H;
    PB_Message->SetHeight(H);
    PnlGrid->SetHeight(PnlGrid->Height() - Less);
    SetClientSize(ClientWidth(), ClientHeight() - Less);
  }
  FitLastColumn(GridNewEditItem);
  PlaceButtons();
}

void TFormNewEditItem::BuildRows() {
  // The index is used unchecked because CreateItemDialog has compared it with the table count. A
  // null entry gives a dialog without rows.
  TObjsRows* Def = ItemDialogRowTables[RowTableIndex];
  if (!Def) return;
  // The dialog's own copy: its bindings point at this form, the static
  // table never holds a dialog's address.
  CloneRowModel(Def, RowModel);
  ForEachCell(RowModel, [this](TInObj& c) {
    if (c.Binding) {
      // Target and StoreLock point into this form, so the cloned model must not outlive it;
      // FormDestroy frees it. The lock is the same counter that StoreSlot tests and LoadRows
      // raises.
      c.Binding->Target = this;
      c.Binding->StoreLock = &Loading;
    }
    // Cells with a control class of their own are left to the grid.
    if (c.ControlClass != TGridControlKind::None) return;
    // Cells the form fills itself.
    const std::string_view N = c.Name.View();
    TControl* Ctl = nullptr;
    if (N == "PnlLblMode")
      Ctl = PnlLblMode;
    else if (N == "Pnl_BtnVarName")
      Ctl = Pnl_BtnVarName;
    else if (N == "BtnClearBGAll")
      Ctl = BtnClearBGAll;
    else if (N == "SearchPathPanel") {
      // Only this dialog code borrows the search path panel. Parent and bounds are saved before
      // PlaceRowControl moves the panel, as ReturnBorrowedPanel needs them to put it back.
      if (DialogCode == 0x00003F29 && ControlServices.SearchPathPanel)
        if (TWinControl* P = ControlServices.SearchPathPanel()) {
          BorrowedPanel = P;
          BorrowedParent = P->Parent();
          BorrowedBounds = P->BoundsRect();
          Ctl = P;
        }
    } else if (N == "ModeCombo") {
      auto* Cb = new TComboBox(this);
      Cb->Name = "ModeCombo";
      Cb->SetParent(GridNewEditItem);
      Cb->SetHeight(21);
      ModeCombo = Cb;
      Ctl = Cb;
    } else if ((Ctl = CreateDialogCellControl(N, this))) {
      // A "..." button keeps its own button height: the row's edit sets it.
      const bool More = dynamic_cast<TGrid_BitBtn_Panel_More_PopUp*>(Ctl) != nullptr;
      Ctl->SetBounds(0, 0, c.Width > 0 ? c.Width : 120,
                     c.Height > 0 ? c.Height : (More ? Ctl->Height() : 40));
    } else if (N.size() > 0) {
      // A cell whose class comes later: a plain panel naming it.
      auto* P = new TPanel(this);
      P->SetParent(GridNewEditItem);
      P->SetCaption(Str(std::string("(") + std::string(N) + ")"));
      P->SetBounds(0, 0, c.Width > 0 ? c.Width : 120, c.Height > 0 ? c.Height : 19);
      // Kept apart so that the form knows which panels only hold a place.
      FStandIns.push_back(P);
      Ctl = P;
    }
    if (Ctl) {
      // Read before the placement, which may set a handler of its own; it is given back below to
      // the borrowed panel only.
      const TNotifyEvent Enter =
          dynamic_cast<TWinControl*>(Ctl) ? static_cast<TWinControl*>(Ctl)->OnEnter : nullptr;
      PlaceRowControl(GridNewEditItem, Ctl, &c, 0);
      if (auto* L = dynamic_cast<TGrid_ListBox_Flag*>(Ctl)) FillFlagList(L, N, Parameter);
      if (auto* T = dynamic_cast<TGrid_DirTree*>(Ctl)) InitDirTree(T, N, Parameter);
      // A double-click on a gallery entry chooses it.
      if (auto* G = dynamic_cast<TGrid_ThumbnailsList*>(Ctl))
        if (G->List)
          G->List->OnDblClick = [this, G](TObject*) {
            // Reports the clicked entry first, so that the value is stored before the Ok check
            // reads it.
            G->SelectionChanged();
            BtnOkClick(nullptr);
          };
      // The lent panel keeps its own handler.
      if (Ctl == BorrowedPanel.Get()) static_cast<TWinControl*>(Ctl)->OnEnter = Enter;
    }
  });
  GridInfo.Model = RowModel;
  RebuildGridRows(GridNewEditItem, RowModel, false);
  LayoutGridColumns(GridNewEditItem);
  // A second pass, because the controls the grid makes for classed cells are available only after
  // the rebuild. The hint panel is never the first control, since focus there would serve no
  // input.
  ForEachCell(RowModel, [this](TInObj& c) {
    TControl* Ctl = LiveGridControl(c.Control);
    if (!FirstControl && Ctl && dynamic_cast<TWinControl*>(Ctl) && Ctl != PnlLblMode)
      FirstControl = Ctl;
    if (Ctl && Ctl->Name == Str("EVarName")) Ctl->SetPopupMenu(PU_VarName);
  });
}

TFormNewEditItem::~TFormNewEditItem() {
  // Out of the list before anything else goes: a folder message must never
  // reach a half-destroyed dialog.
  if (FInList && GList) GList->Remove(this);
  FInList = false;
  // When the form's OnDestroy has already done this work, the flag prevents a second run.
  if (!FDestroyed) FormDestroy(this);
}

// Gives the lent panel back to its old parent. It can be called repeatedly, by the holder and by
// FormDestroy: the pointer is cleared at once, so a later call returns early.
void TFormNewEditItem::ReturnBorrowedPanel() {
  TWinControl* P = BorrowedPanel.Get();
  if (!P) return;
  BorrowedPanel = nullptr;
  // The cells must forget the panel, or releasing the rows would treat it as one of the dialog's
  // own controls.
  ForEachCell(RowModel, [P](TInObj& c) {
    if (c.Control == P) c.Control = nullptr;
  });
  P->Hide();
  P->SetParent(BorrowedParent.Get());
  P->SetBounds(BorrowedBounds.left, BorrowedBounds.top, BorrowedBounds.right - BorrowedBounds.left,
               BorrowedBounds.bottom - BorrowedBounds.top);
  BorrowedParent = nullptr;
}

// The order matters: out of the list first, so that no more messages arrive; then the panel goes
// home, which needs the row model; then the grid lets go of its rows, and only after that is the
// model freed.
void TFormNewEditItem::FormDestroy(TObject*) {
  if (FDestroyed) return;
  FDestroyed = true;
  if (FInList && GList) GList->Remove(this);
  FInList = false;
  ReturnBorrowedPanel();
  ReleaseGridRows(GridNewEditItem);
  GridInfo.Model = nullptr;
  FreeRowModel(RowModel);
  if (Icon) {
    DestroyIcon(Icon);
    Icon = nullptr;
  }
}

// Gives the height the message area needs, 0 without text. Twenty pixels are added as margin, and
// an icon demands at least 52: a text 13 high needs 33 alone and 52 beside an icon.
int32_t TFormNewEditItem::MeasureMessage(int32_t Width) const {
  if (MessageText.Empty()) return 0;
  HDC DC = GetDC(nullptr);
  HFONT Old =
      static_cast<HFONT>(SelectObject(DC, const_cast<TFormNewEditItem*>(this)->Font().Handle()));
  // The left margin is 64 beside an icon and 8 without one, as in PB_MessagePaint. At least 16
  // pixels stay for the text, however narrow the form is.
  RECT R{Icon ? 64 : 8, 0, std::max<int32_t>(Width - 8, (Icon ? 64 : 8) + 16), 10000};
  TTextOutInfo Info;
  const Str Text = [&] {
    std::string S(MessageText.View());
    // Message texts write a line break as "|n". The replacement does not contain that pair, so the
    // loop ends.
    for (size_t P; (P = S.find("|n")) != std::string::npos;) S.replace(P, 2, "\r\n");
    return Str(S.c_str());
  }();
  int32_t H = DrawTextInRect(DC, 2060, &Info, R, 0, 0, Text);
  // The old font goes back before the screen's device context is released.
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  if (H <= 0) return 0;
  H += 20;
  if (Icon) H = std::max(H, 52);
  return H;
}

// Places the buttons from right to left, and a hidden one takes no room. In a client area 340 wide
// at normal scale, with just Cancel and Ok, Cancel stands at 340 - 78 - 4 = 258 and Ok at 180.
void TFormNewEditItem::PlaceButtons() {
  int32_t X = ClientWidth() - ScaleByScreenFactor(78) - 4;
  const int32_t Y = ClientHeight() - ScaleByScreenFactor(30);
  auto Put = [&](TButton* B, bool Shown) {
    B->SetVisible(Shown);
    if (!Shown) return;
    B->SetBounds(X, Y, B->Width(), B->Height());
    B->BringToFront();
    X -= ScaleByScreenFactor(78);
  };
  Put(BtnHelp, HelpContext != 0);
  Put(BtnCancel, !(StyleFlags & idsNoCancel));
  Put(BtnSkip, (StyleFlags & idsSkip) != 0);
  Put(BtnIgnore, (StyleFlags & idsIgnore) != 0);
  Put(BtnOk, true);
}

// ---- Showing ----

void TFormNewEditItem::RefreshRows() {
  // Loading is not raised here, unlike in LoadRows, so a control that reports a change while it is
  // filled is stored back through StoreSlot.
  RefreshGridRows(GridNewEditItem);
}

void TFormNewEditItem::LoadRows() {
  // Raised until the end of the method, so StoreSlot ignores the changes that filling the controls
  // causes.
  TLockRaise L(&Loading);
  RefreshGridRows(GridNewEditItem);
}

int32_t TFormNewEditItem::RefreshAndShowModal() {
  RefreshRows();
  UpdateOk();
  return ShowModal();
}

int32_t TFormNewEditItem::LoadAndShowModal() {
  LoadRows();
  UpdateOk();
  return ShowModal();
}

// The file list is filled after LoadRows, when the mask control in cell 8 has its text. A dialog
// without that control uses the mask in Value3.
int32_t TFormNewEditItem::BrowseFilesShowModal() {
  LoadRows();
  if (auto* List = dynamic_cast<TGridFileList*>(GetCellControl(1))) {
    auto* M = dynamic_cast<TGridFileMask*>(GetCellControl(8));
    List->FillFileList(Value1, M ? M->GetMask() : Value3);
  }
  UpdateOk();
  return ShowModal();
}

// ---- Checks ----

bool TFormNewEditItem::RunOkCheck() {
  // A form without a check passes.
  return !OkCheck || OkCheck(this);
}
bool TFormNewEditItem::RunEnableCheck() {
  return !EnableCheck || EnableCheck(this);
}
void TFormNewEditItem::UpdateOk() {
  // Runs the check that enables Ok, which may differ from the one run when Ok is pressed.
  BtnOk->SetEnabled(RunEnableCheck());
}

// Runs a check by its number, whatever checks the form was built with. Form must not be null,
// since most kinds read its values.
bool RunItemDialogCheck(int32_t Kind, TFormNewEditItem* Form) {
  return CheckOfKind(Kind)(Form);
}

// ---- Slots ----

void TFormNewEditItem::SetValue1And4(const Str& A, const Str& B) {
  Value1 = A;
  Value4 = B;
}
void TFormNewEditItem::GetValue1And4(Str& A, Str& B) const {
  A = Value1;
  B = Value4;
}
// The arguments follow the order in the name, so the first text goes to Value4; swapping this with
// SetValue1And4 compiles but exchanges the two.
void TFormNewEditItem::SetValue4And1(const Str& A, const Str& B) {
  Value4 = A;
  Value1 = B;
}
void TFormNewEditItem::GetValue4And1(Str& A, Str& B) const {
  A = Value4;
  B = Value1;
}
void TFormNewEditItem::SetValue2And4(const Str& A, const Str& B) {
  Value2 = A;
  Value4 = B;
}
void TFormNewEditItem::GetValue2And4(Str& A, Str& B) const {
  A = Value2;
  B = Value4;
}
void TFormNewEditItem::SetValue1And4And2(const Str& A, const Str& B, const Str& C) {
  Value1 = A;
  Value4 = B;
  Value2 = C;
}
void TFormNewEditItem::GetValue1And4And2(Str& A, Str& B, Str& C) const {
  A = Value1;
  B = Value4;
  C = Value2;
}
void TFormNewEditItem::SetValues(const Str& A, const Str& B, const Str& C, const Str& D) {
  Value1 = A;
  Value2 = B;
  Value3 = C;
  Value4 = D;
}
void TFormNewEditItem::GetValues(Str& A, Str& B, Str& C, Str& D) const {
  A = Value1;
  B = Value2;
  C = Value3;
  D = Value4;
}
void TFormNewEditItem::SetValue3And2And4(const Str& A, const Str& B, const Str& C) {
  Value3 = A;
  Value2 = B;
  Value4 = C;
}
void TFormNewEditItem::GetValue3And2And4(Str& A, Str& B, Str& C) const {
  A = Value3;
  B = Value2;
  C = Value4;
}
// PathMode takes part in the normalization, so it has to be set before the path. GetPathValue
// normalizes again on the way out, because the user may have typed into Value1 meanwhile.
void TFormNewEditItem::SetPathValue(const Str& Path) {
  NormalizePath(Path, PathMode | 0x82, Value1);
}
Str TFormNewEditItem::GetPathValue() const {
  Str R;
  NormalizePath(Value1, PathMode | 0x82, R);
  return R;
}
void TFormNewEditItem::SetSecondPath(const Str& Path) {
  NormalizePath(Path, PathMode | 0x82, SecondPath);
}
void TFormNewEditItem::SetPathValueAnd4(const Str& Path, const Str& Text) {
  Value4 = Text;
  SetPathValue(Path);
}
void TFormNewEditItem::GetPathValueAnd4(Str& Path, Str& Text) const {
  Path = GetPathValue();
  Text = Value4;
}

namespace {
// Entry i belongs to entry i of ActionTexts. The names must match those in FillUpdatingActions
// letter by letter, or the hint under the combo box stays empty.
const char* const ActionNames[8] = {"Abort",
                                    "Notify (Exit)",
                                    "Add-on",
                                    "Overwrite",
                                    "Remove old links and overwrite",
                                    "Uninstall and reinstall",
                                    "Add-on with old components removal",
                                    "Notify"};
const char* const ActionTexts[8] = {
    "After the product has been found the setup will abort.",
    "A notification message will be displayed with the exit option.",
    "The package requires this product for installing itself.",
    "The product will be overwritten.",
    "The existing links will be removed and the product will be overwritten.",
    "The existing version will be removed and the new one will be installed at the same "
    "location.",
    "The selected components will be removed and the new ones will be installed.",
    "A notification message will be displayed."};
} // namespace

Str ItemDialogActionText(const Str& Action) {
  for (int32_t i = 0; i < 8; ++i)
    if (Action.View() == ActionNames[i]) return Str(ActionTexts[i]);
  return Str();
}

void FillUpdatingActions(TComboBox* Combo, int32_t Parameter) {
  if (!Combo) return;
  // The low byte chooses the list and bit 0x8000 moves on by three: 1 gives the six entries of
  // list 1, 0x8001 the three of list 4. 0x8000 alone lands on the empty list 3, and a number past
  // the end also leaves the combo box empty.
  int32_t List = Parameter & 0xFF;
  if (Parameter & 0x8000) List += 3;
  static const std::vector<std::vector<const char*>> Lists = {
      {"Abort", "Notify (Exit)", "Notify"},
      {"Abort", "Notify (Exit)", "Notify", "Overwrite", "Remove old links and overwrite",
       "Uninstall and reinstall"},
      {"Abort", "Notify (Exit)", "Notify", "Add-on", "Add-on with old components removal"},
      {},
      {"Overwrite", "Remove old links and overwrite", "Uninstall and reinstall"},
      {"Add-on", "Add-on with old components removal"}};
  Combo->Items().Clear();
  if (List >= 0 && List < static_cast<int32_t>(Lists.size()))
    for (const char* N : Lists[static_cast<size_t>(List)]) Combo->Items().Add(Str(N));
}

void TFormNewEditItem::SetValue1AndChoice(const Str& Text, const Str& Choice) {
  Value1 = Text;
  if (ModeCombo) {
    FillUpdatingActions(ModeCombo, Parameter);
    // No earlier choice means "Notify". A name that is not in the chosen list has no index, so
    // nothing is selected and the hint is empty.
    const Str C = Choice.Empty() ? Str("Notify") : Choice;
    ModeCombo->SetItemIndex(ModeCombo->Items().IndexOf(C));
    // Set by hand as well, because choosing an item from code does not raise OnChange.
    LblMode->SetCaption(ItemDialogActionText(ComboText(ModeCombo)));
    ModeCombo->OnChange = [this](TObject*) {
      LblMode->SetCaption(ItemDialogActionText(ComboText(ModeCombo)));
    };
  }
  RefreshRows();
}
void TFormNewEditItem::GetValue1AndChoice(Str& Text, Str& Choice) const {
  Text = Value1;
  Choice = ModeCombo ? ComboText(ModeCombo) : Str();
}
void TFormNewEditItem::GetValue1And2AndMode(Str& A, Str& B, int32_t& Mode) const {
  A = Value1;
  B = Value2;
  Mode = GetMode();
}
void TFormNewEditItem::GetValue2AndMode(Str& B, int32_t& Mode) const {
  B = Value2;
  Mode = GetMode();
}
void TFormNewEditItem::GetValue1AndNumber1(Str& A, int32_t& N) const {
  A = Value1;
  N = Number1;
}
void TFormNewEditItem::SetImageEntry(const Str& Text, void* Ref, int32_t N) {
  Value1 = Text;
  // Only the pointer is kept, so the buffer must live as long as the dialog. LoadSlot and check 9
  // read it as a TMemBufInfo.
  NumberRef = Ref;
  Number1 = N;
}
void TFormNewEditItem::SetGalleryEntry(const Str& Text, void* Ref, const Str& Text4, int32_t N) {
  Value1 = Text;
  NumberRef = Ref;
  Value4 = Text4;
  Number1 = N;
}
void TFormNewEditItem::SetFillSpec(const Str& Text) {
  TGradientSpec S;
  // An empty text skips the parser and leaves a new spec's defaults, which is how the Clear button
  // resets the fill.
  if (!Text.Empty()) ParseGradientSpec(Text, S);
  Fill.Start = S.C1;
  Fill.End = S.C2;
  Fill.ThreeColour = S.ThreeColour;
  Fill.Position = S.Pos;
  Fill.Middle = S.C3;
  Fill.Direction = S.Dir;
}
Str TFormNewEditItem::GetFillSpec() const {
  TGradientSpec S;
  S.C1 = Fill.Start;
  S.C2 = Fill.End;
  S.ThreeColour = static_cast<uint8_t>(Fill.ThreeColour);
  S.Pos = Fill.Position;
  S.C3 = Fill.Middle;
  S.Dir = Fill.Direction;
  Str T;
  FormatGradientSpec(S, T);
  return T;
}
// Finds the cell by id and gives its control, or null when there is no such cell or control.
// Callers cast the result, so a dialog without the row takes the same path as one with another
// control there.
TControl* TFormNewEditItem::GetCellControl(int32_t Id) const {
  TInObj* C = FindModelCell(RowModel, Id);
  return C ? LiveGridControl(C->Control) : nullptr;
}
uint32_t TFormNewEditItem::GetPackageChoice() const {
  TControl* C = GetCellControl(105);
  if (auto* L = dynamic_cast<TGrid_3264List*>(C))
    return static_cast<uint32_t>(L->GetPackageTypes());
  // A dialog without the package list answers 0, the same as no choice.
  return 0;
}
void TFormNewEditItem::SetPackageChoice(uint32_t Bits) {
  if (auto* L = dynamic_cast<TGrid_3264List*>(GetCellControl(105)))
    L->SetPackageTypes(static_cast<int32_t>(Bits));
}
Str TFormNewEditItem::GetChosenGroups() const {
  if (auto* L = dynamic_cast<TGrid_GroupsList*>(GetCellControl(101))) return L->GetCheckedGroups();
  return Str();
}
void TFormNewEditItem::SetGroupChoices(const Str& List, int32_t Mode) {
  if (auto* L = dynamic_cast<TGrid_GroupsList*>(GetCellControl(101)))
    L->SetGroupsText(List, Mode != 0);
}
// Adds one name to the groups already checked: "A;B" and "C" become "A;B;C". A name that is
// already checked is added again.
void TFormNewEditItem::CheckGroup(const Str& Name) {
  if (auto* L = dynamic_cast<TGrid_GroupsList*>(GetCellControl(101))) {
    Str Cur = L->GetCheckedGroups();
    if (!Cur.Empty()) Cur = Str(std::string(Cur.View()) + ";");
    L->SetCheckedGroups(Str(std::string(Cur.View()) + std::string(Name.View())));
  }
}
Str TFormNewEditItem::GetSelectedComparison() const {
  TControl* C = GetCellControl(104);
  if (auto* L = dynamic_cast<TListBox*>(C)) {
    const int32_t I = L->ItemIndex();
    return I >= 0 && I < L->Items().Count() ? L->Items()[I] : Str();
  }
  return Str();
}
void TFormNewEditItem::PlaceNearCursor(int32_t DX, int32_t DY) {
  // Without this the form would be centred again when shown.
  Position = poDesigned;
  POINT P{};
  GetCursorPos(&P);
  RECT Desk{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &Desk, 0);
  int32_t X = P.x + DX, Y = P.y + DY;
  // Keeps the window inside the work area: with a right edge at 1920 and a width of 400, a wanted
  // 1810 becomes 1520. The left and top limits are applied last, so a window larger than the area
  // still shows its upper left corner.
  X = std::max<int32_t>(Desk.left, std::min<int32_t>(X, Desk.right - Width()));
  Y = std::max<int32_t>(Desk.top, std::min<int32_t>(Y, Desk.bottom - Height()));
  SetBounds(X, Y, Width(), Height());
}
TComponent* TFormNewEditItem::FindGridComponent(const Str& Name) const {
  TComponent* Found = nullptr;
  ForEachCell(RowModel, [&](TInObj& c) {
    TControl* Ctl = LiveGridControl(c.Control);
    if (!Found && Ctl && Ctl->Name == Name) Found = Ctl;
  });
  return Found;
}

// ---- Handlers ----

void TFormNewEditItem::FormActivate(TObject*) {
  // The folders tree is a frame around the real tree, so the focus goes to the inner one. The
  // return also applies when the tree is hidden, and no other control is then tried.
  if (auto* P = dynamic_cast<TGrid_FoldersTree*>(FirstControl.Get())) {
    if (P->Visible() && P->Tree->Handle()) ::SetFocus(P->Tree->Handle());
    return;
  }
  if (auto* W = dynamic_cast<TWinControl*>(FirstControl.Get()))
    if (W->Visible() && W->Enabled() && W->Handle()) ::SetFocus(W->Handle());
}

namespace {
bool FocusIsMemo() {
  HWND H = GetFocus();
  if (!H) return false;
  char Cls[16] = {};
  GetClassNameA(H, Cls, sizeof Cls);
  // The class name alone does not tell a memo from a single-line edit; the multiline style does.
  return lstrcmpiA(Cls, "Edit") == 0 && (GetWindowLongA(H, GWL_STYLE) & ES_MULTILINE);
}
} // namespace

void TFormNewEditItem::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_RETURN) {
    // In a memo the key is left as it is, so that Return starts a new line and does not close the
    // dialog.
    if (FocusIsMemo()) return;
    if (!BtnOk->Enabled()) {
      Key = 0;
      return;
    }
    // One check: the dialog closes with Ok as soon as it passes (running
    // it again through Ok would ask the icon question twice).
    if (RunOkCheck()) {
      SetModalResult(idrOk);
      Key = 0;
    }
  } else if (Key == VK_ESCAPE) {
    // Where the style has no Cancel, Escape does nothing, but the key is consumed all the same.
    if (!(StyleFlags & idsNoCancel)) BtnCancel->Click();
    Key = 0;
  }
}

void TFormNewEditItem::KeyDown(WORD& Key, TShiftState Shift) {
  // Stops Return before the base class sees it while Ok is disabled.
  if (Key == VK_RETURN && !BtnOk->Enabled()) {
    Key = 0;
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TFormNewEditItem::FormResize(TObject*) {
  if (!(StyleFlags & (idsSizeH | idsSizeV))) return;
  const int32_t H = MeasureMessage(PB_Message->Width() > 0 ? PB_Message->Width() : ClientWidth());
  if (H > 0) PB_Message->SetHeight(H);
  // The grid panel gets what the button strip leaves: of a client height of 400 at normal scale,
  // 360. The lower limit of 0 covers a window made smaller than the strip.
  PnlGrid->SetHeight(std::max(0, ClientHeight() - ScaleByScreenFactor(40) - PnlGrid->Top()));
  FitLastColumn(GridNewEditItem);
  LayoutGridColumns(GridNewEditItem);
  PlaceButtons();
  PBStatusBar->Invalidate();
}

void TFormNewEditItem::PBStatusBarPaint(TObject*) {
  // Only a sizeable dialog shows the grip.
  if (!(StyleFlags & (idsSizeH | idsSizeV))) return;
  HDC DC = PBStatusBar->Canvas().Handle;
  RECT R{PBStatusBar->Width() - 16, PBStatusBar->Height() - 16, PBStatusBar->Width(),
         PBStatusBar->Height()};
  DrawFrameControl(DC, &R, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TFormNewEditItem::PB_MessagePaint(TObject*) {
  HDC DC = PB_Message->Canvas().Handle;
  const int32_t H = PB_Message->Height();
  if (Icon) DrawIconEx(DC, 10, (H - 32) / 2 - 4, Icon, 32, 32, 0, nullptr, DI_NORMAL);
  // Margins and line breaks must match MeasureMessage, or the text would need another height than
  // the one reserved for it.
  RECT R{Icon ? 64 : 8, -2, PB_Message->Width() - 8, H};
  std::string S(MessageText.View());
  for (size_t P; (P = S.find("|n")) != std::string::npos;) S.replace(P, 2, "\r\n");
  SelectObject(DC, Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  DrawTextInRect(DC, 2076, nullptr, R, 0, 0, Str(S.c_str()));
}

void TFormNewEditItem::BtnOkClick(TObject*) {
  // The gallery's double-click calls this directly, so the check runs whether or not the button is
  // enabled.
  if (RunOkCheck()) SetModalResult(idrOk);
}
void TFormNewEditItem::BtnSkipClick(TObject*) {
  // Closes without running the Ok check, so callers must not rely on valid values after this
  // result.
  SetModalResult(idrSkip);
}
void TFormNewEditItem::BtnHelpClick(TObject*) {}

void TFormNewEditItem::BtnVarNameClick(TObject*) {
  TComponent* E = FindGridComponent(Str("EVarName"));
  PU_VarName->SetPopupComponent(E);
  // Starts at the button's lower edge, so the menu opens beneath it once the point is in screen
  // coordinates.
  POINT P{0, BtnVarName->Height()};
  if (Pnl_BtnVarName->Handle()) ::ClientToScreen(Pnl_BtnVarName->Handle(), &P);
  PU_VarName->Popup(P.x, P.y);
}

void TFormNewEditItem::MI_PickvariableClick(TObject*) {
  auto* E = dynamic_cast<TControl*>(FindGridComponent(Str("EVarName")));
  // Does nothing if the dialog has no EVarName field or the hook is not set.
  if (E && ControlServices.PickVariableIntoEdit) ControlServices.PickVariableIntoEdit(E, 0x8002);
}

void TFormNewEditItem::BtnClearBGAllnnClick(TObject*) {
  SetFillSpec(Str());
  RefreshRows();
}

void TFormNewEditItem::WndProc(TMessage& M) {
  // The registered messages are 0 until they are registered; without the test against 0 below, a
  // WM_NULL would be taken for one of them.
  const uint32_t Msg = M.Msg;
  if (Msg != 0 &&
      (Msg == TreeUpdateMessage || Msg == GetFolderTreeMessage || Msg == GetFolderInfoMessage)) {
    // Registered messages reach every process: answer only the builder's
    // own thread, never write through another sender's address.
    if (!InSendMessage() && M.LParam != 0 && !FDestroyed) {
      // Cell 102 is where a dialog keeps its folders; one without it leaves the sender's variable
      // untouched.
      TInObj* Cell = FindModelCell(RowModel, 102);
      if (Msg == GetFolderTreeMessage) {
        if (Cell) {
          auto* P = dynamic_cast<TGrid_FoldersTree*>(LiveGridControl(Cell->Control));
          *reinterpret_cast<TControl**>(M.LParam) = P ? P->Tree : nullptr;
        }
      } else if (Msg == GetFolderInfoMessage) {
        if (Cell) *reinterpret_cast<TMainStream_Info**>(M.LParam) = FolderTable;
      }
    }
    if (Msg == TreeUpdateMessage && !InSendMessage() && !FDestroyed)
      if (TInObj* Cell = FindModelCell(RowModel, 102))
        if (TControl* C = LiveGridControl(Cell->Control)) {
          // Rebuilt for this dialog, keeping the chosen folder.
          if (auto* P = dynamic_cast<TGrid_FoldersTree*>(C)) {
            // Read before the rebuild replaces the nodes, so that the same folder can be selected
            // again afterwards.
            const Str Key = P->Value();
            P->Rebuild(true);
            if (ControlServices.SelectFolderNodeByKey)
              ControlServices.SelectFolderNodeByKey(Key, &P->Binding);
          } else {
            FieldRefresh(C);
          }
        }
  }
  if (M.Msg == WM_GETMINMAXINFO && M.LParam) {
    // The base class fills the structure first, and the form's own limits then overwrite it. A
    // limit of 0 keeps the base's value.
    TForm::WndProc(M);
    auto* Info = reinterpret_cast<MINMAXINFO*>(M.LParam);
    if (MinWidth) Info->ptMinTrackSize.x = MinWidth;
    if (MinHeight) Info->ptMinTrackSize.y = MinHeight;
    if (MaxWidth) Info->ptMaxTrackSize.x = MaxWidth;
    if (MaxHeight) Info->ptMaxTrackSize.y = MaxHeight;
    M.Result = 0;
    return;
  }
  TForm::WndProc(M);
}

// ======================================================================
// Creating and the list
// ======================================================================

TFormNewEditItem* CreateItemDialog(uint32_t Code, int32_t Parameter, const Str& Message,
                                   const Str& IconName, uint32_t Style, int32_t HelpContext) {
  // The tables and captions must be ready before the form's constructor reads them.
  InitItemDialogTables();
  const int32_t Table = static_cast<int32_t>(Code & 0xFF);
  const int32_t Caption = static_cast<int32_t>((Code >> 8) & 0xFF);
  // Table and caption are used as array indexes, hence the exception. The two check bytes need no
  // test, as unknown kinds accept everything.
  if (Table >= ItemDialogRowTableCount || Caption >= ItemDialogCaptionCount) throw ERangeError();
  const Str Expanded = Message.Empty() ? Str() : ExpandMessageText(Message);
  // Without a main form the application owns the dialog. In either case the owner frees it if
  // nobody else has.
  TComponent* Owner = Application->MainForm ? static_cast<TComponent*>(Application->MainForm)
                                            : static_cast<TComponent*>(Application);
  return new TFormNewEditItem(Owner, Code, Parameter, Expanded, IconName, Style, HelpContext,
                              Table);
}

TFormNewEditItem* CreateItemDialogByCode(uint32_t Code, int32_t Parameter) {
  return CreateItemDialog(Code, Parameter, Str(), Str(), 0, 0);
}

TItemDialogHolder::~TItemDialogHolder() {
  // The dialog may already be gone, and then there is nothing to return or release.
  if (TFormNewEditItem* D = FDialog.Get()) {
    // The borrowed panel goes home before any cell of the dialog is freed.
    D->ReturnBorrowedPanel();
    D->Release();
  }
}

void InitItemDialogs() {
  // Each dialog calls this, and only the first call creates the list.
  if (!GList) GList = new TItemDialogList;
}
void FinalizeItemDialogs() {
  delete GList;
  // Dialogs destroyed after this point find null and skip their removal; a new dialog would create
  // a fresh list.
  GList = nullptr;
}
int32_t ItemDialogCount() {
  return GList ? static_cast<int32_t>(GList->Snapshot().size()) : 0;
}
TFormNewEditItem* ItemDialogAt(int32_t Index) {
  if (!GList) return nullptr;
  // Each call takes its own copy, so an index is good only until a dialog opens or closes. Index 0
  // is the dialog that has been open longest.
  const auto V = GList->Snapshot();
  return Index >= 0 && Index < static_cast<int32_t>(V.size()) ? V[static_cast<size_t>(Index)]
                                                              : nullptr;
}

void SendToItemDialogs(uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  // A message number of 0 means it was never registered, so nothing is sent.
  if (!GList || Msg == 0) return;
  for (TFormNewEditItem* F : GList->Snapshot())
    if (F->Handle()) SendMessageA(F->Handle(), Msg, WParam, LParam);
}
void BroadcastTreeUpdate() {
  SendToItemDialogs(TreeUpdateMessage, 0, 0);
}
TMainStream_Info* QueryDialogFolderTable() {
  TMainStream_Info* T = nullptr;
  // The address of a local variable can be sent because SendMessageA returns only after the dialog
  // has handled the message. With several dialogs answering, the one opened last wins; with none,
  // the result stays null.
  SendToItemDialogs(GetFolderInfoMessage, 0, reinterpret_cast<LPARAM>(&T));
  return T;
}
TControl* QueryDialogFolderTree() {
  TControl* T = nullptr;
  // Works like the table query, except that a dialog whose cell 102 holds no folders tree writes
  // null over an earlier answer.
  SendToItemDialogs(GetFolderTreeMessage, 0, reinterpret_cast<LPARAM>(&T));
  return T;
}
