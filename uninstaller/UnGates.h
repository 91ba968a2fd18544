// The gates every path and registry key named by a log passes before any
// file or registry call. The log is outside input: an item is acted on only
// when it is a plain absolute local path inside the product's own folders or
// below a folder that setups install into, or a registry key of the product
// that the rules below allow. Paths are judged by the folder they name, not
// by their spelling: every path is first brought to its canonical form.
// Portable: the file-system questions (the long form of short names, is
// this a reparse point?) come in as callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

enum TGateVerdict : int32_t {
  gvAllowed = 0,
  gvBadSyntax,    // not a plain absolute local path or key path
  gvOutsideRoots, // not at or below Path or Start nor below a setup folder
  gvProtected,    // a system folder, a drive root or an ancestor of one
  gvReparsePoint, // the item is a link, or a link lies between the root and it
  gvUnknownRoot,  // a registry root other than the five
  gvForeignKey,   // another product's or the system's key
  gvProtectedKey, // a key never deleted
  gvNoCanonical,  // the folder the path names cannot be told
  gvOwnState,     // the uninstaller's own machine-wide files
};

// ---- Paths ----

// A path as a file call may take it, by its text alone: the view marks
// dropped; "X:\" and then elements with no empty, "." or ".." element, no
// device name, no wildcard, no stream colon or other invalid character.
// Clean gets the path with separators made '\', one trailing separator
// dropped and the dots and blanks at the end of each element taken away, as
// Windows takes them away when it opens the path.
TGateVerdict CheckPathSyntax(const Str& Path, Str& Clean);

// Lower case of every byte for path comparisons: ASCII letters unless the
// system gives the table of its code page.
using TCaseFold = std::array<uint8_t, 256>;
TCaseFold AsciiCaseFold();

struct TPathGate {
  // The log's own folders; empty when the log names none or names one that
  // is not allowed as a root (a drive root, a system folder or an ancestor
  // of one).
  Str Path;
  Str Start;
  // Folders never removed and never a root: Windows, System, Program Files,
  // Common Files, the shell folders and the like.
  std::vector<Str> ProtectedFolders;
  // Folders setups install into: items strictly below them are allowed.
  std::vector<Str> TargetFolders;
  // True when the existing path is a reparse point (junction or link);
  // null: nothing is tested.
  std::function<bool(const Str&)> IsReparsePoint;
  // The file-system views: the one this process sees (1 32-bit, 2 64-bit,
  // 0 only one exists), its System folder, and that folder of the other
  // view as this process reaches it (SysWOW64 from a 64-bit process,
  // "Sysnative" from a 32-bit one). A path marked with the other view that
  // lies in the System folder names the other view's file.
  int32_t OwnView = 0;
  Str SystemFolder;
  Str OtherViewSystem;
  // Given a path that passed CheckPathSyntax, Long gets it with the short
  // (8.3) names of its existing part expanded to their long names; false
  // when that cannot be done, and the path is then refused. Null: paths
  // stay as written.
  std::function<bool(const Str& Clean, Str& Long)> ExpandShortNames;
  TCaseFold CaseFold = AsciiCaseFold();
  // The uninstaller's own machine-wide files, never an item of a log: the
  // list file, and in its folder every name a backup copy of a log may
  // have ("<8 hexadecimal digits>.rwq").
  Str ListFile;
  Str BackupFolder;
};

// Every path of the gate (the folders above, the roots and the files of
// the uninstaller) is compared in its canonical form: the form
// CheckPathSyntax gives with the short names expanded. Canonical gets it;
// false when it cannot be made.
bool CanonicalPath(const TPathGate& Gate, const Str& Path, Str& Canonical);
// Two canonical paths name the same file (letter case ignored).
bool SameGatePath(const TPathGate& Gate, const Str& A, const Str& B);
// Sets the roots from a log's Path and Start: each is kept, canonical, only
// when it passes CheckPathSyntax and is not a protected folder.
void SetGateRoots(TPathGate& Gate, const Str& LogPath, const Str& LogStart);
// True for a drive root, a system folder or an ancestor of one (canonical).
bool IsProtectedFolder(const TPathGate& Gate, const Str& CleanPath);
// The full gate for an item the log names. Clean gets the canonical path to
// use: a path marked with the other file-system view in the System folder
// is moved to that view's System folder (the folders the system never
// redirects excepted).
TGateVerdict CheckItemPath(const TPathGate& Gate, const Str& Path, Str& Clean);
// The gate for a pending folder of the machine-wide list file, which any
// product's run may have stored: the syntax, never a protected folder, no
// reparse point on the way nor the folder itself one; the roots of this log
// do not apply.
TGateVerdict CheckPendingFolder(const TPathGate& Gate, const Str& Path, Str& Clean);

// ---- Registry keys ----

struct TKeyGate {
  Str UninstallKey; // the log's UninstallKey
  Str UserName;     // the /N= value: this product's HKCU\UserUninstall key
};

// A key path with its root name first ("HKEY_LOCAL_MACHINE\..."): a known
// root (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
// HKEY_CURRENT_CONFIG) and elements that are neither empty nor "." or ".."
// and hold no control character. The view marks (0x1E "32" / "64") are
// dropped first; Clean gets the path without them and without a trailing
// separator.
TGateVerdict CheckKeySyntax(const Str& KeyPath, Str& Clean);
// Values the log may delete or rewrite: not under HKLM\SAM or
// HKLM\SECURITY, not in another product's Uninstall or UserUninstall key,
// not a shared-file counter, not a RunOnce value.
TGateVerdict CheckValueKey(const TKeyGate& Gate, const Str& KeyPath, Str& Clean);
// Keys that may be deleted when empty: no root or first-level key, none of
// the keys every product shares (the CurrentVersion path, Uninstall,
// UserUninstall and their ancestors); a key of the log's own lists
// (Pending false) also not another product's.
TGateVerdict CheckKeyForRemoval(const TKeyGate& Gate, const Str& KeyPath, bool Pending, Str& Clean);
// The keys no run deletes: the roots, and every key from each of
// HKCU\Software\Microsoft\Windows\CurrentVersion,
// HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall and
// HKCU\UserUninstall up to its root.
extern const std::vector<Str> ProtectedKeys;
// The keys that every product shares; parent walks stop below them. Every
// key of ProtectedKeys is one; so are the first-level keys and those right
// below either CurrentVersion key.
bool IsProtectedKey(const Str& CleanKey);
