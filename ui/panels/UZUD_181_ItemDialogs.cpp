/*
 * Asks the user, through modal item dialogs, for import sources, folders, groups, images,
 * conditions, build options and names. The usual path is that CreateItemDialog builds a form from
 * a numeric code, a TItemDialogHolder holds it, setters preload it, a modal call runs it, and
 * getters copy the values out once the result is idrOk. Reference parameters often serve as both
 * preset and result. On cancel some functions clear them and others leave them alone, so callers
 * must test the return value before using them. ControlServices carries the path mode preference
 * and the last package choice between calls, and BuildHost receives two of the questions as
 * callbacks.
 */
#include "ui/panels/UZUD_181_ItemDialogs.h"

#include <cstdio>
#include <algorithm>
#include <string>

#include "buildengine/UZUD_181_Build.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "text/Memory.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "sys/RegUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/vcl/StdCtrls.h"

namespace {

// Load chooses how the form is prepared before it is shown. Functions that need the refresh
// variant call RefreshAndShowModal directly, so a plain Run means LoadAndShowModal.
int32_t Run(TFormNewEditItem* D, bool Load = true) {
  return Load ? D->LoadAndShowModal() : D->RefreshAndShowModal();
}

// The hook is optional. Without it the result is 0, whose low two bits are not 3, so callers treat
// the path mode as open and let the user choose it.
int32_t FilePathModePref() {
  return ControlServices.FilePathModePref ? ControlServices.FilePathModePref() : 0;
}

// A working copy of an image buffer, freed on every path unless handed on.
struct TBufCopy {
  TMemBufInfo B;
  TBufCopy() = default;
  explicit TBufCopy(const TMemBufInfo& Source) { CopyBufInfo(Source, B); }
  ~TBufCopy() { ClearBuf(B); }
  // Replaces Target (its old block freed) by the copy.
  void MoveTo(TMemBufInfo& Target) {
    // The order matters: Target's old block is freed first, then both structures describe the same
    // block, and B must be reset last. Otherwise the destructor would free the block that Target
    // now owns.
    ClearBuf(Target);
    Target = B;
    ClearBufInfo(B);
  }
  // A member-wise copy would leave two objects with the same block, and both destructors would
  // free it.
  TBufCopy(const TBufCopy&) = delete;
  TBufCopy& operator=(const TBufCopy&) = delete;
};

// Shared body of the import questions. Folders presets the path when it is not empty and returns
// the choice; Mask may be null for callers that have no use for one. Cancel clears Folders, Mask
// and Flags, so no earlier value survives it.
bool ReadFolderImport(uint32_t Code, const Str& Message, const Str& Icon, uint32_t Style,
                      uint32_t PathMode, Str& Folders, Str* Mask, int32_t& Flags) {
  TItemDialogHolder D(CreateItemDialog(Code, 0x10000, Message, Icon, Style));
  D->SetPathMode(PathMode);
  if (!Folders.Empty()) D->SetPathValue(Folders);
  if (Run(D.Get()) != idrOk) {
    Folders = Str();
    if (Mask) *Mask = Str();
    Flags = 0;
    return false;
  }
  // The getter needs a target for the mask even when the caller passed none, hence the local
  // string.
  Str M;
  D->GetValue1And2AndMode(Folders, M, Flags);
  if (Mask) *Mask = M;
  return true;
}

} // namespace

// ---- Import ----

bool AskImportFolders(Str& Folders, Str& Mask, int32_t& Flags, const Str& Message) {
  // A preference with both low bits set means the path mode is already decided, so a different
  // dialog code is used and the mode is merged in after OK.
  const int32_t Pref = FilePathModePref();
  const bool Fixed = (Pref & 3) == 3;
  const Str Text = Message.Empty()
                       ? Str("Select the folder(s) from where you want to import the files.")
                       : Message;
  const bool Ok = ReadFolderImport(Fixed ? 0x00001812 : 0x0000180C, Text, Str("ICON_DIRIMPORT"),
                                   0x017C0003, 0, Folders, &Mask, Flags);
  // The two low bits from the dialog give way to the preference while the other bits are kept.
  // With Pref 3 and dialog flags 0x101, the result is 3 | 0x100 = 0x103.
  if (Ok && Fixed) Flags = Pref | (Flags & ~3);
  return Ok;
}

bool AskImportLinkFolders(Str& Folders, int32_t& Flags) {
  return ReadFolderImport(0x0000181C,
                          Str("Select the folder(s) from where you want to import the "
                              "links.|nDuplicated shortcuts will not be loaded."),
                          Str("ICON_DIRIMPORT"), 3, 0, Folders, nullptr, Flags);
}

bool AskImportRegistryKeys(Str& Keys, int32_t& Flags) {
  return ReadFolderImport(0x0000321D,
                          Str("Select the key(s) from where you want to import the values."),
                          Str("ICON_DIRIMPORT"), 3, 0x8000, Keys, nullptr, Flags);
}

// Flags is input and output: the caller sets 0x100 when the dragged selection contains folders,
// which selects a dialog with scanning options. Cancel clears Mask, but Flags keeps the preference
// bits merged in at the top.
bool AskDropImportOptions(Str& Mask, int32_t& Flags) {
  // Merging with OR means a preference of 3 forces both low bits on, whatever the caller passed.
  Flags |= FilePathModePref();
  uint32_t Code;
  Str Message;
  if (Flags & 0x100) {
    if ((Flags & 3) == 3) {
      Code = 0x00001E11;
      Message = Str("Because the dragged selection contains one or more|nfolders, you can set "
                    "here the related scanning options.");
    } else {
      Code = 0x00001E0F;
      Message = Str("Select the path mode for the importing files.|nBecause the dragged "
                    "selection contains one or more|nfolders, you can set here the related "
                    "scanning options.");
    }
  } else {
    // With no folders and the path mode already fixed there is nothing left to ask, so this
    // succeeds without a dialog and leaves Mask untouched.
    if ((Flags & 3) == 3) return true;
    Code = 0x00002010;
    Message = Str("Select the path mode for the importing files.");
  }
  TItemDialogHolder D(CreateItemDialog(Code, 0, Message, Str("ICON_DRAGNDROP"), 0));
  if (Run(D.Get()) != idrOk) {
    Mask = Str();
    return false;
  }
  D->GetValue2AndMode(Mask, Flags);
  return true;
}

bool AskFilePathMode(int32_t& Mode) {
  // The caller's value is not used as a preset; it is overwritten at once. After a cancel Mode
  // therefore holds the preference, not what was passed in.
  Mode = FilePathModePref();
  if ((Mode & 3) == 3) return true;
  TItemDialogHolder D(CreateItemDialog(0x00002213, 0,
                                       Str("Select the path mode for the selected files."),
                                       Str("ICON_FILEDIALOG"), 0));
  if (Run(D.Get()) != idrOk) return false;
  Mode = D->GetMode();
  return true;
}

// Uses BrowseFilesShowModal instead of Run. Folder and Mask go in as the path and value 3, and the
// chosen names come back as value 2. Cancel empties Names.
bool AskBrowseFiles(const Str& Folder, const Str& Mask, Str& Names) {
  TItemDialogHolder D(CreateItemDialog(0x03002A18, 0, Str(), Str(), 3));
  D->SetPathValue(Folder);
  D->SetValue3(Mask);
  if (D->BrowseFilesShowModal() != idrOk) {
    Names = Str();
    return false;
  }
  Names = D->GetValue2();
  return true;
}

// Entry goes in as the second path but is read back from the main path value. Cancel leaves Entry
// as it was.
bool AskGalleryImport(Str& Entry, uint32_t Code) {
  TItemDialogHolder D(CreateItemDialog(Code, 0, Str(), Str(), 3));
  D->SetSecondPath(Entry);
  if (Run(D.Get()) != idrOk) return false;
  Entry = D->GetPathValue();
  return true;
}
bool AskImportTheme(Str& Entry) {
  return AskGalleryImport(Entry, 0x05004730);
}
bool AskImportGroupsStructure(Str& Entry) {
  return AskGalleryImport(Entry, 0x05004A33);
}
bool AskImportTexts(Str& Entry) {
  return AskGalleryImport(Entry, 0x00004D36);
}

// ---- Folders, items and groups ----

bool AskBrowseFolder(const Str& Message, Str& Path) {
  // Path is the starting folder as well as the result, and a cancel empties it. A caller that
  // wants to keep the old folder must hold its own copy.
  TItemDialogHolder D(CreateItemDialog(0x00001C0E, 0, Message, Str(), 3));
  D->SetPathValue(Path);
  if (Run(D.Get()) != idrOk) {
    Path = Str();
    return false;
  }
  Path = D->GetPathValue();
  return true;
}

bool AskLocalImageFolder(Str& Path) {
  return AskBrowseFolder(Str("Please, select the local image of the main application folder '@T'."),
                         Path);
}

bool AskFolderPath(Str& Path, TMainStream_Info* FileTable, TMainStream_Info* FolderTable,
                   const Str& Name, const Str& Message, const Str& Caption) {
  TItemDialogHolder D(CreateItemDialog(0x00002E1A, 0, Message, Str(), 3));
  // An empty Caption keeps the title the dialog was created with.
  if (!Caption.Empty()) D->SetCaption(Caption);
  D->SetPathValue(Path);
  D->SetFolderTable(FolderTable);
  D->SetFileTable(FileTable);
  D->SetItemName(Name);
  if (Run(D.Get()) != idrOk) {
    Path = Str();
    return false;
  }
  Path = D->GetPathValue();
  return true;
}

bool AskFolderProperties(Str& VariableName, Str& Path, Str& Description, bool EditExisting,
                         TMainStream_Info* Table, const Str& Name, const Str& Message,
                         int32_t Mode) {
  // The dialog tables are initialised first because the captions below are written straight into
  // them.
  InitItemDialogTables();
  const uint32_t Flags = IsSpecialFileTable(Table) ? 0x8000 : 0;
  const bool Keys = Table == &Info_RegsFolders;
  // These captions sit in tables that outlive the call, so both wordings are written each time and
  // before the dialog is created. Setting them only for keys would leave the key texts in place
  // for the next folder dialog.
  ItemDialogCaptions[52] = Str(Keys ? "New key properties" : "New folder properties");
  ItemDialogCaptions[53] = Str(Keys ? "Edit key properties" : "Edit folder properties");
  if (TObjsRows* T = ItemDialogRowTables[30])
    if (T->Groups[0]) T->Groups[0]->Caption = Str(Keys ? "Key name" : "Folder name");
  uint32_t Code;
  // Bit 1 is tested before bit 2, and bit 8 picks the variant within either. Mode 9 gives
  // 0x0A003520, Mode 2 gives 0x0B0C341E, and Mode 4, having neither bit, falls through to
  // 0x0000361F.
  if (Mode & 1)
    Code = (Mode & 8) ? 0x0A003520 : 0x0B0C351E;
  else if (Mode & 2)
    Code = (Mode & 8) ? 0x0A003420 : 0x0B0C341E;
  else
    Code = 0x0000361F;
  Str Upper, Element, Second;
  // When editing, Path is a full path and is split into its upper part and the remaining element.
  // When creating, Path is already the parent and Name is the proposed element. The full path is
  // shown as second path only when Mode is exactly 4.
  if (EditExisting) {
    TUpperFolderRec Rec;
    ParsePathLevels(Path, -1, Flags | 0x82, Rec);
    Upper = Rec.Head;
    CutBasePath(Path, Upper, Flags | 8, Element);
    if (Mode == 4) Second = Path;
  } else {
    Element = Name;
    Upper = Path;
  }
  TItemDialogHolder D(CreateItemDialog(Code, 0, Message, Str(), 3));
  D->SetPathMode(Flags);
  D->SetFolderTable(Table);
  D->SetPathValue(Upper);
  D->SetSecondPath(Second);
  // The arguments follow the order 3, 2, 4 of the method name: element, variable name,
  // description. The getter after the dialog must use the same order or the fields would be
  // swapped.
  D->SetValue3And2And4(Element, VariableName, Description);
  if (Run(D.Get()) != idrOk) {
    Path = Str();
    VariableName = Str();
    Description = Str();
    return false;
  }
  Upper = D->GetPathValue();
  D->GetValue3And2And4(Element, VariableName, Description);
  // Joins the two edited parts again, so a change of parent folder or of name both end up in Path.
  CombinePath(Upper, Element, Flags | 0x80, Path);
  return true;
}

// Returns the raw modal result, so callers can tell other answers from a plain cancel. Groups is
// filled on idrOk only and emptied for any other result.
int32_t AskItemGroups(Str& Groups, const Str& Message) {
  TItemDialogHolder D(CreateItemDialog(0x00002C19, 0, Message, Str("ICON_GROUPS2"), 0x43));
  Str All;
  CollectGroupNames(All);
  // Names are separated by semicolons, so a non-empty list without one holds a single group, and
  // BASE is then ticked in advance. With "BASE;EXTRA" nothing is ticked and the user has to
  // choose.
  if (!All.Empty() && All.View().find(';') == std::string_view::npos) D->CheckGroup(Str("BASE"));
  const int32_t R = D->ShowModal();
  if (R == idrOk)
    Groups = D->GetChosenGroups();
  else
    Groups = Str();
  return R;
}

bool AskAssignGroups(Str& Groups) {
  // Same dialog code as AskItemGroups but with another style value, no group ticked in advance,
  // and a plain yes or no result.
  TItemDialogHolder D(CreateItemDialog(0x00002C19, 0, Str("Select the group(s) to assign to."),
                                       Str("ICON_GROUPS2"), 3));
  if (D->ShowModal() != idrOk) {
    Groups = Str();
    return false;
  }
  Groups = D->GetChosenGroups();
  return true;
}

// Package is changed only on idrOk. The accepted choice is also stored in ControlServices, where
// ConfirmTargetPackage picks it up as the next preset.
int32_t AskTargetPackage(uint32_t& Package) {
  TItemDialogHolder D(CreateItemDialog(
      0x00004F38, 0, Str("Select to what package the new items have to be assigned"),
      Str("ICON_3264"), 0x40));
  D->SetPackageChoice(Package);
  const int32_t R = D->ShowModal();
  if (R == idrOk) {
    Package = D->GetPackageChoice();
    // A choice of 0 is turned into 1, so neither the caller nor the stored preset receives 0 from
    // an accepted dialog.
    if (Package == 0) Package = 1;
    ControlServices.CurrentPackageChoice = static_cast<int32_t>(Package);
  }
  return R;
}

// Succeeds without asking unless the package is a dual one. Any result other than idrCancel lets
// the caller go on, not just idrOk, and P is dropped because AskTargetPackage stores an accepted
// choice itself.
bool ConfirmTargetPackage() {
  if (!IsDual3264Package()) return true;
  uint32_t P = static_cast<uint32_t>(ControlServices.CurrentPackageChoice);
  return AskTargetPackage(P) != idrCancel;
}

bool AskInstallOrder(int32_t& Order) {
  TItemDialogHolder D(CreateItemDialog(0x00003721, 0, Str(), Str(), 0));
  D->SetNumber1(Order);
  if (Run(D.Get()) != idrOk) return false;
  Order = D->GetNumber1();
  return true;
}

void AskVariableStartChars(const Str& Name, bool ForProject, Str& Replacement) {
  Str Message;
  if (ForProject) {
    Message = Str("The new project contains one or more variables whose name is beginning with "
                  "the '.' character.This version of the program requires that such first "
                  "character has to be removed.|nYou can specify in the field below what string "
                  "should be used for replacing the offending char(s).");
  } else {
    const std::string N(Name.View());
    std::string T = "The specified variablename (" + N +
                    ") begins with the '.' character that can't figure in that place.|nBecause "
                    "of this the character '.' will be removed.|nYou can specify in the field "
                    "below what string should be used for replacing the offending char.";
    Message = Str(T.c_str());
  }
  TItemDialogHolder D(CreateItemDialog(0x00002414, 0, Message, Str("ICON_VARIABLE"), 0x10));
  // The modal result is not examined: Replacement takes the field's text however the dialog was
  // closed.
  D->RefreshAndShowModal();
  Replacement = D->GetValue1();
}

// ---- Images ----

bool AskImageName(TMemBufInfo& Image, Str& Name, int32_t& Kind) {
  // An image without data or with size 0 counts as new. That selects the dialog code and makes the
  // function propose a name.
  const bool New = Image.Data == nullptr || Image.Size == 0;
  // The dialog receives the address of Work.B. Work is declared before the holder and so destroyed
  // after it, which keeps the buffer valid for the form's whole life.
  TBufCopy Work;
  if (New) {
    // Takes the first free name from Image_0001 up to Image_9999. Without the ImageNameUsed hook
    // the first one is accepted; if all are taken, Name stays as passed. The proposal is written
    // to Name before the dialog runs, so it remains there after a cancel.
    for (int32_t N = 1; N <= 9999; ++N) {
      char Buf[16];
      std::snprintf(Buf, sizeof Buf, "Image_%.4d", static_cast<int>(N));
      if (!ControlServices.ImageNameUsed || !ControlServices.ImageNameUsed(Str(Buf))) {
        Name = Str(Buf);
        break;
      }
    }
  } else {
    CopyBufInfo(Image, Work.B);
  }
  TItemDialogHolder D(CreateItemDialog(New ? 0x09022615 : 0x09022715, 0, Str(), Str(), 3));
  D->SetImageEntry(Name, &Work.B, Kind);
  if (D->RefreshAndShowModal() != idrOk) return false;
  D->GetValue1AndNumber1(Name, Kind);
  Work.MoveTo(Image);
  return true;
}

// The dialog works on a copy through a pointer, and the caller's image is replaced only after OK.
bool AskLoadImage(TMemBufInfo& Image, const Str& Message) {
  TBufCopy Work(Image);
  TItemDialogHolder D(CreateItemDialog(0x00004C35, 0, Message, Str(), 3));
  D->SetNumberRef(&Work.B);
  if (Run(D.Get()) != idrOk) return false;
  Work.MoveTo(Image);
  return true;
}

bool AskGalleryExport(Str& Name, TMemBufInfo& Image, Str& Notes, const Str& Message) {
  Name = Str();
  // The thumbnail edits a copy: Cancel keeps the caller's image as it was.
  TBufCopy Work(Image);
  TItemDialogHolder D(CreateItemDialog(0x00004831, 0, Message, Str("ICON_EXPORTGALLERY"), 3));
  D->SetGalleryEntry(Name, &Work.B, Notes, clNoColour);
  if (Run(D.Get()) != idrOk) {
    // Cancel keeps the image but empties Notes, so the caller's previous notes are not preserved.
    Notes = Str();
    return false;
  }
  Notes = D->GetValue4();
  Work.MoveTo(Image);
  return true;
}

// ---- Conditions ----

bool AskConditionEdit(Str& Expression, const Str& Message) {
  TItemDialogHolder D(CreateItemDialog(0x00003B22, 0, Message, Str("ICON_CONDITION"), 3));
  D->SetValue2(Expression);
  if (Run(D.Get()) != idrOk) {
    Expression = Str();
    return false;
  }
  Expression = D->GetValue2();
  return true;
}

bool AskConditionNew(Str& First, Str& Second, const Str& Message) {
  TItemDialogHolder D(CreateItemDialog(0x00003B23, 0, Message, Str("ICON_CONDITION"), 3));
  if (Run(D.Get()) != idrOk) {
    First = Str();
    Second = Str();
    return false;
  }
  // The fields are crossed: First is read from value 2 and Second from value 1.
  First = D->GetValue2();
  Second = D->GetValue1();
  return true;
}

bool AskVersionComparisons(Str& Comparison, const Str& Message) {
  TItemDialogHolder D(CreateItemDialog(0x00003C24, 0, Message, Str(), 3));
  if (Run(D.Get()) != idrOk) {
    Comparison = Str();
    return false;
  }
  Comparison = D->GetSelectedComparison();
  return true;
}

// ---- Build and output ----

bool AskBuildSettings() {
  // The 0x11 bits win over 0x08. Mode 0x09 shares bit 0x01 with 0x11 and gives 0x0E003E27, mode
  // 0x08 alone gives 0x0F003E28, and mode 0 gives 0x0D003E26.
  const int32_t Mode = GetExtensionsMode();
  const uint32_t Code = (Mode & 0x11) ? 0x0E003E27 : (Mode & 0x08) ? 0x0F003E28 : 0x0D003E26;
  TItemDialogHolder D(CreateItemDialog(Code, 0, Str(" Select the options for output buildings."),
                                       Str("ICON_MEDIA"), 3));
  D->BtnOk->SetCaption("&Build");
  D->BtnCancel->SetCaption("&Close");
  // The cells store into the project as they change: Close keeps them.
  return Run(D.Get()) == idrOk;
}

bool AskOutputFile(const std::function<void(Str&)>& Getter,
                   const std::function<void(const Str&)>& Setter,
                   const std::function<void(Str&)>& FollowUp, Str& Path) {
  // Path is emptied first, so a false result always comes with an empty path. Getter and Setter
  // are both required; FollowUp is optional and runs before Setter, so its correction is what gets
  // stored.
  Path = Str();
  if (!Getter || !Setter) return false;
  TItemDialogHolder D(CreateItemDialog(0x05051409, 0, Str(), Str(), 0));
  Str Current;
  Getter(Current);
  D->SetPathValue(Current);
  if (D->RefreshAndShowModal() != idrOk) return false;
  Path = D->GetPathValue();
  if (FollowUp) FollowUp(Path);
  Setter(Path);
  return true;
}

bool AskOutputFileSingle(Str& Path) {
  return AskOutputFile(
      GetFileOut, SetFileOut,
      [](Str& P) {
        Str Ext;
        // A dot counts as the start of an extension only after the last separator. In
        // C:\out.v1\setup the dot is at 6 and the separator at 9, so ".exe" is appended. The
        // comparison ignores case, so setup.EXE stays, while setup.bin becomes setup.bin.exe.
        const std::string S(P.View());
        const size_t Dot = S.find_last_of('.');
        const size_t Sep = S.find_last_of("\\/");
        const bool HasExe = Dot != std::string::npos && (Sep == std::string::npos || Dot > Sep) &&
                            lstrcmpiA(S.c_str() + Dot, ".exe") == 0;
        if (!HasExe) P = Str((S + ".exe").c_str());
      },
      Path);
}

bool AskProductCaption(Str& Caption) {
  TItemDialogHolder D(CreateItemDialog(
      0x01003D25, 0,
      Str(" When the uninstall support is enabled|n you have to specify a not null product name "
          "or GUID|n for allowing the uninstaller to properly operate."),
      Str("IDI_WARNING"), 3));
  D->SetValue1(Caption);
  if (Run(D.Get()) != idrOk) {
    Caption = Str();
    return false;
  }
  Caption = D->GetValue1();
  return true;
}

bool AskRemoteCabinet(Str& Name, Str& Url, const Str& Message) {
  TItemDialogHolder D(CreateItemDialog(0x0000402A, 0, Message, Str("ICON_REMOTECABINET"), 3));
  D->SetValue1(Name);
  D->SetValue2(Url);
  if (Run(D.Get()) != idrOk) {
    Name = Str();
    Url = Str();
    return false;
  }
  Name = D->GetValue1();
  Url = D->GetValue2();
  return true;
}

bool EditProjectSearchPaths() {
  // The holder gives the borrowed panel back before the dialog is
  // released, also when an exception passes.
  TItemDialogHolder D(CreateItemDialog(
      0x00003F29, 0,
      Str(" The grid below lists all the paths that|n the program will you use for "
          "retrieving|n the full path of partially defined paths."),
      Str("ICON_DIRIMPORT"), 0x13));
  const int32_t R = Run(D.Get());
  if (D.Get()) D->ReturnBorrowedPanel();
  return R == idrOk;
}

// Connects the build engine to these dialogs. The lambdas capture nothing, so they hold no
// reference to a form and can stay installed for as long as BuildHost exists.
void InstallItemDialogBuildAsks() {
  BuildHost.AskBuildOptions = [] { return AskBuildSettings(); };
  BuildHost.AskProductName = [](Str& Name) { return AskProductCaption(Name); };
}

// ---- Lists ----

void ShowImportedNames(const Str& Names, const Str& Message) {
  TItemDialogHolder D(CreateItemDialog(0x0000412B, 0, Message, Str("ICON_IMPORTEDNAMES"), 0x13));
  D->SetValue1(Names);
  // One name a line; an icon's name may follow a name after character 3.
  if (auto* L = dynamic_cast<TListBox*>(D->GetCellControl(ImportedNamesListId)))
    ForEachCrLfLine(Names.View(), [L](std::string_view Line) {
      // Without a character 3, find returns npos and substr keeps the whole line. Lines with an
      // empty name are skipped.
      const std::string_view Name = Line.substr(0, Line.find('\x03'));
      if (!Name.empty()) L->Items().Add(Str(Name));
    });
  Run(D.Get());
}

// Returns an empty string for an empty path, an unreadable entry, a directory or a file over the
// limit, so callers can show the result without further checks.
Str RecentProjectNotes(const Str& Path) {
  // A recent project may be any file by now: read none larger than a
  // project file can sensibly be, so a huge one costs no memory.
  constexpr int64_t MaxNotesFile = 64ll << 20;
  WIN32_FILE_ATTRIBUTE_DATA A{};
  const std::string P(Path.View());
  if (P.empty() || !GetFileAttributesExA(P.c_str(), GetFileExInfoStandard, &A)) return Str();
  if (A.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Str();
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined. A
  // high part of 1 with a low part of 0 gives 4294967296, well over the limit of 67108864; a file
  // of exactly the limit is still read.
  const int64_t Size = (static_cast<int64_t>(A.nFileSizeHigh) << 32) | A.nFileSizeLow;
  if (Size > MaxNotesFile) return Str();
  Str Notes;
  ReadProjectNotes(Path, Notes);
  return Notes;
}

bool AskRecentProject(const Str& Message, Str& Path) {
  Path = Str();
  TItemDialogHolder D(CreateItemDialog(0x0000442E, 0, Message, Str("A_ICON"), 3));
  auto* L = dynamic_cast<TListBox*>(D->GetCellControl(512));
  if (L) {
    // The recent projects: paths separated by character 2.
    Str List;
    RegReadString(HKEY_CURRENT_USER, Str("Software\\KERO\\ZUD"), Str("Reopen"), List, 0, 0);
    // Rest is a view into List, so List must stay alive and unchanged during the loop. Doubled or
    // trailing separators give empty items, which are not added.
    std::string_view Rest = List.View();
    while (!Rest.empty()) {
      const size_t Sep = Rest.find('\x02');
      const std::string_view Item = Rest.substr(0, Sep);
      if (!Item.empty()) L->Items().Add(Str(Item));
      if (Sep == std::string_view::npos) break;
      Rest.remove_prefix(Sep + 1);
    }
    L->SetItemHeight(16);
    if (L->Items().Count() > 0) L->SetItemIndex(0);
    TFormNewEditItem* F = D.Get();
    // A double click goes through the OK button's own handler, so it accepts the selected project
    // just as the button does.
    L->OnDblClick = [F](TObject* S) { F->BtnOkClick(S); };
  }
  if (auto* Notes = dynamic_cast<TMemo*>(D->GetCellControl(256))) {
    Notes->SetReadOnly(true);
    if (L) {
      // The list's handler may outlast the memo, so it holds a weak reference and tests it on each
      // click.
      TWeak<TMemo> Memo(Notes);
      L->OnClick = [L, Memo](TObject*) {
        const int32_t I = L->ItemIndex();
        if (TMemo* M = Memo.Get())
          M->SetText(I >= 0 && I < L->Items().Count() ? RecentProjectNotes(L->Items()[I]) : Str());
      };
      // The first item was selected before this handler was assigned, so it is called once by hand
      // to show that project's notes.
      L->OnClick(L);
    }
  }
  D->PlaceNearCursor(-20, -80);
  if (Run(D.Get()) != idrOk) return false;
  // OK with nothing selected, for instance with an empty list, still returns true and leaves Path
  // empty. Callers must check Path as well as the result.
  if (L && L->ItemIndex() >= 0 && L->ItemIndex() < L->Items().Count())
    Path = L->Items()[L->ItemIndex()];
  return true;
}

namespace {
// Fills the list before showing anything, so an empty table produces only the warning. Changes go
// back through StoreSpecialFiles after OK; cancel leaves them unstored.
bool ShowSpecialFiles(uint32_t Code, int32_t Id, TMainStream_Info& Table, const char* Title,
                      const char* Empty) {
  TItemDialogHolder D(CreateItemDialog(Code, 0, Str(), Str(), 3));
  auto* L = dynamic_cast<TGrid_SpecialFilesInstModeList*>(D->GetCellControl(Id));
  if (L) L->FillSpecialFiles(Table);
  if (!L || L->Items().Count() == 0) {
    MsgWarning(Str(Title), Str(Empty));
    return false;
  }
  if (D->ShowModal() != idrOk) return false;
  L->StoreSpecialFiles();
  return true;
}
} // namespace

bool ShowInProcServers(TMainStream_Info& Table) {
  return ShowSpecialFiles(0x0000422C, 64, Table, "In-Proc servers", "No In-Proc servers listed.");
}
bool ShowSharedDLLs(TMainStream_Info& Table) {
  return ShowSpecialFiles(0x0000432D, 128, Table, "Shared DLLs", "No DLLs listed.");
}

// Works in two steps: a file is picked first, then an icon from that file's list. Giving up in
// either step returns false and leaves Icon and Target unchanged.
bool AskIconEntry(Str& Icon, Str& Target, int32_t Flags) {
  Str File;
  LoadIconFileDialog(File);
  if (File.Empty()) return false;
  uint32_t Code = Icon.Empty() ? 0x00082816 : 0x00082916;
  Str Message(
      " Select the new icon from the list below.\r\n It should be a 32x32, 16 colors icon.");
  if (Flags & 1) {
    Message = Str(" The list below shows the included icons.");
    // Clears the third byte of the code whichever variant was chosen: 0x00082816 becomes
    // 0x00002816 and 0x00082916 becomes 0x00002916.
    Code &= ~0x00FF0000u;
  }
  TItemDialogHolder D(CreateItemDialog(Code, 0, Message, Str(), 3));
  D->SetValue1(File);
  auto* List = dynamic_cast<TGrid_IconLoad*>(D->GetCellControl(100));
  // The mode has to reach the grid before the form is shown.
  if (List) List->Mode = Flags;
  if (D->RefreshAndShowModal() != idrOk) return false;
  // The chosen icon image and the file it came from.
  List = dynamic_cast<TGrid_IconLoad*>(D->GetCellControl(100));
  TMemBufInfo IconBytes, FileBytes;
  InitByteBuf(IconBytes);
  InitByteBuf(FileBytes);
  // If no icon is selected, Icon and Target keep their old contents although the function still
  // returns true.
  if (List && List->GetSelectedIcon(&IconBytes, &FileBytes)) {
    auto Text = [](const TMemBufInfo& B) {
      // Built with an explicit length because the bytes are binary and may contain zeros, at which
      // a plain C string would end. A buffer without data gives an empty string.
      return B.Data ? Str(std::string_view(reinterpret_cast<const char*>(B.Data), size_t(B.Size)))
                    : Str();
    };
    Icon = Text(IconBytes);
    Target = Text(FileBytes);
  }
  // These buffers have no guard object, so any return added after InitByteBuf must free them as
  // well.
  ClearBuf(IconBytes);
  ClearBuf(FileBytes);
  return true;
}

namespace {
// In an edit control the reference replaces the selection, or goes in at the caret when nothing is
// selected. With Replace set, or for any other control, it becomes the whole caption.
void PutReference(TControl* Control, const Str& Reference, bool Replace) {
  auto* E = dynamic_cast<TCustomEdit*>(Control);
  if (!E || Replace) {
    if (Control) Control->SetCaption(Reference);
    return;
  }
  const std::string T(E->Caption().View());
  // Start is held within the text and Len within what follows Start, so substr cannot go out of
  // range. For "abcdef" with start 2, length 3 and reference "X", the result is "abXf" and the
  // caret lands at 3.
  const int32_t Start = std::clamp<int32_t>(E->SelStart(), 0, static_cast<int32_t>(T.size()));
  const int32_t Len =
      std::clamp<int32_t>(E->SelLength(), 0, static_cast<int32_t>(T.size()) - Start);
  const std::string R(Reference.View());
  E->SetCaption(
      Str((T.substr(0, static_cast<size_t>(Start)) + R + T.substr(static_cast<size_t>(Start + Len)))
              .c_str()));
  E->SetSel(Start + static_cast<int32_t>(R.size()), 0);
}

void InsertReference(TControl* Edit, const Str& Message, bool Replace, TMainStream_Info* Files) {
  if (!Edit) return;
  // The control may be gone once the dialog ends.
  TWeak<TControl> Target(Edit);
  Str Path;
  if (!AskFolderPath(Path, Files, &Info_FilesFolders, Str(), Message, Str("Select file"))) return;
  if (TControl* C = Target.Get()) PutReference(C, Path, Replace);
}
} // namespace

void InsertFileReference(TControl* Edit, const Str& Message, bool Replace) {
  InsertReference(Edit, Message, Replace, &Info_Files);
}
void InsertTempFileReference(TControl* Edit, const Str& Message, bool Replace) {
  InsertReference(Edit, Message, Replace, &Info_TempFiles);
}
void PickFileIntoControl(TControl* Control, const Str& Message) {
  if (!Control) return;
  // As in InsertReference, the control may vanish while the dialog is open. Here no file table is
  // given and the caption is always replaced; cancel leaves the control alone.
  TWeak<TControl> Target(Control);
  Str Path;
  if (!AskFolderPath(Path, nullptr, &Info_FilesFolders, Str(), Message, Str("Select file"))) return;
  if (TControl* C = Target.Get()) C->SetCaption(Path);
}

// ---- Names and expressions ----

namespace {
// Preset decides whether the field starts with the current name or empty. Cancel empties Name in
// both cases, so a caller that renames must keep the old name itself.
bool AskName(uint32_t Code, Str& Name, bool Preset) {
  TItemDialogHolder D(CreateItemDialog(Code, 0, Str(), Str(), 0));
  D->SetValue1(Preset ? Name : Str());
  if (Run(D.Get()) != idrOk) {
    Name = Str();
    return false;
  }
  Name = D->GetValue1();
  return true;
}
} // namespace

bool AskExtensionName(Str& Name) {
  Name = Str();
  return AskName(0x0100452F, Name, false);
}
bool AskRenameExtension(Str& Name) {
  return AskName(0x0100462F, Name, true);
}
bool AskExpression(Str& Text) {
  Text = Str();
  return AskName(0x01004E37, Text, false);
}

// Splits Path into folder, name and extension, lets the user edit just the name, and joins the
// parts again. Cancel leaves Path unchanged.
bool AskNewFileName(const Str& Message, Str& Path, bool WithoutExtension) {
  Str Folder;
  GetFolderPart(Path, Folder);
  std::string P(Path.View());
  const size_t Sep = P.find_last_of("\\/");
  std::string FileName = Sep == std::string::npos ? P : P.substr(Sep + 1);
  std::string Ext;
  if (WithoutExtension) {
    // Only the last dot separates the extension, and it is searched for in the file name alone, so
    // dots in folders do not matter. For C:\data\read.me.txt the user sees "read.me"; typing
    // "notes" gives C:\data\notes.txt.
    const size_t Dot = FileName.find_last_of('.');
    if (Dot != std::string::npos) {
      Ext = FileName.substr(Dot + 1);
      FileName.resize(Dot);
    }
  }
  TItemDialogHolder D(CreateItemDialog(0x01004932, 0, Message, Str(), 0));
  D->SetValue1(Str(FileName.c_str()));
  if (Run(D.Get()) != idrOk) return false;
  std::string NewName(D->GetValue1().View());
  // The extension was stored without its dot, so the dot is added back here. If there was no
  // extension, nothing is appended.
  if (WithoutExtension && !Ext.empty()) NewName += "." + Ext;
  // A path without a folder part stays a bare file name and is not passed to CombinePath.
  if (!Folder.Empty())
    CombinePath(Folder, Str(NewName.c_str()), 256, Path);
  else
    Path = Str(NewName.c_str());
  return true;
}
