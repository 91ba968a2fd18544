// Shell services: shortcut files, the browse-for-folder dialog, special
// folders, the program that opens web pages, the shell's context menu of a
// file shown in our window, and new GUID texts. The shell start routines
// (ShellExecuteFile, ShellStartProcess) are in SysUt.h with the launcher.
#pragma once

#include <windows.h>

#include <cstdint>

#include "text/strings.h"

// Releases the context-menu interface kept while a menu is open.
void DoneShellUt();

// True when CoInitialize succeeds or COM was initialised already; each true
// result must be paired with a CoUninitialize.
bool InitCom();

struct TLinkInfo {
  Str Target; // target path
  Str WorkingFolder;
  Str Arguments;
  Str Description;
  Str IconLocation;
  int32_t IconIndex;
  int32_t ShowCommand;
  int32_t HotKey; // the shell's hot-key word
};

// True when the shortcut file was loaded; the text fields are empty
// otherwise.
bool ReadShortcut(const Str& Path, TLinkInfo& Info);

// True when the user chose a folder that has a file-system path; Folder is
// empty otherwise. RootFolderId is a CSIDL value (0 the desktop).
bool BrowseForFolder(HWND Owner, Str& Folder, const Str& Title, int32_t RootFolderId,
                     uint32_t Flags);

// The path of a CSIDL folder; empty when the shell has none.
void GetSpecialFolder(HWND Owner, int32_t FolderId, Str& Path);

// The program that opens ".htm" files.
void GetDefaultBrowser(Str& Program);

// Shows the shell's context menu of an existing file or folder at the mouse
// position, owned by Window, and carries out the chosen command. Menu 0: a
// popup menu is made and destroyed here; else the shell adds its items to
// the caller's menu, which stays the caller's.
void ShowShellContextMenu(const Str& Path, HWND Window, HMENU Menu);

// A new GUID in its registry form ("{" 8-4-4-4-12 uppercase hex "}"); Guid
// may be null.
void CreateGuidText(GUID* Guid, Str& Text);
