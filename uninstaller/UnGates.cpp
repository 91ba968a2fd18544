#include "uninstaller/UnGates.h"

#include <string>
#include <string_view>

#include "sys/FilesUt.h"
#include "uninstaller/UnLog.h"

using sv = std::string_view;

namespace {

char Fold(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C;
}

std::string Folded(sv S) {
  std::string r(S);
  for (char& c : r) c = Fold(c);
  return r;
}

bool IsLetter(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

// How canonical path A stands to canonical path B, letter case folded by
// the gate's table.
enum TRelation { relNone, relBelow, relSame };

TRelation Relation(const TPathGate& G, sv A, sv B) {
  if (B.empty() || A.size() < B.size()) return relNone;
  for (size_t i = 0; i < B.size(); ++i)
    if (G.CaseFold[static_cast<uint8_t>(A[i])] != G.CaseFold[static_cast<uint8_t>(B[i])])
      return relNone;
  if (A.size() == B.size()) return relSame;
  return A[B.size()] == '\\' ? relBelow : relNone;
}

// A is B or lies below it.
bool AtOrBelow(const TPathGate& G, const Str& A, const Str& B) {
  return Relation(G, A.View(), B.View()) != relNone;
}
bool StrictlyBelow(const TPathGate& G, const Str& A, const Str& B) {
  return Relation(G, A.View(), B.View()) == relBelow;
}

// No link may lie between Root (excluded) and the item (excluded): a
// junction there would lead the call somewhere else. Folders at or above a
// system folder are the system's own and not tested.
bool CrossesReparsePoint(const TPathGate& G, const Str& Clean) {
  if (!G.IsReparsePoint) return false;
  sv p = Clean.View();
  // Every ancestor below the drive root: "C:\a", "C:\a\b", ...
  for (size_t i = 3; i < p.size(); ++i) {
    if (p[i] != '\\') continue;
    Str folder(p.substr(0, i));
    bool system = false;
    for (const Str& s : G.ProtectedFolders) system = system || AtOrBelow(G, s, folder);
    if (!system && G.IsReparsePoint(folder)) return true;
  }
  return false;
}

sv KeyRootName(sv Key) {
  size_t sep = Key.find('\\');
  return sep == sv::npos ? Key : Key.substr(0, sep);
}

// The elements of a clean key path below its root, folded, with the
// "Wow6432Node" element behind "Software" dropped: it names the same key in
// the 32-bit view.
std::vector<std::string> KeyElements(sv Key) {
  std::vector<std::string> out;
  size_t from = Key.find('\\');
  if (from == sv::npos) return out;
  ++from;
  while (from <= Key.size()) {
    size_t sep = Key.find('\\', from);
    if (sep == sv::npos) sep = Key.size();
    std::string e = Folded(Key.substr(from, sep - from));
    if (!(e == "wow6432node" && out.size() == 1 && out[0] == "software")) out.push_back(e);
    from = sep + 1;
  }
  return out;
}

bool StartsWith(const std::vector<std::string>& E, std::initializer_list<const char*> Prefix) {
  if (E.size() < Prefix.size()) return false;
  size_t i = 0;
  for (const char* p : Prefix)
    if (E[i++] != p) return false;
  return true;
}

const std::initializer_list<const char*> CurrentVersion = {"software", "microsoft", "windows",
                                                           "currentversion"};

// The name element behind Prefix when E lies in a key named below Prefix.
bool ElementBehind(const std::vector<std::string>& E, size_t PrefixLen, std::string& Name) {
  if (E.size() <= PrefixLen) return false;
  Name = E[PrefixLen];
  return true;
}

} // namespace

TCaseFold AsciiCaseFold() {
  TCaseFold t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(Fold(static_cast<char>(i)));
  return t;
}

TGateVerdict CheckPathSyntax(const Str& Path, Str& Clean) {
  Clean = Str();
  Str stripped;
  StripBitnessMarks(Path, stripped);
  std::string p(stripped.View());
  for (char& c : p)
    if (c == '/') c = '\\';
  // "X:\" and something below it; UNC, "\\?\" and "\\.\" have no drive.
  if (p.size() < 4 || !IsLetter(p[0]) || p[1] != ':' || p[2] != '\\') return gvBadSyntax;
  if (p.back() == '\\') p.pop_back();
  std::string out(p, 0, 3);
  size_t from = 3;
  while (from <= p.size()) {
    size_t sep = p.find('\\', from);
    if (sep == std::string::npos) sep = p.size();
    sv e = sv(p).substr(from, sep - from);
    // Windows opens "a. " as "a": the name is judged as it will be opened.
    while (!e.empty() && (e.back() == '.' || e.back() == ' ')) e.remove_suffix(1);
    if (e.empty() || !IsSafeRelativeName(Str(e))) return gvBadSyntax;
    for (char c : e)
      if (c == '"' || c == '<' || c == '>' || c == '|' || c == ':') return gvBadSyntax;
    if (out.size() > 3) out += '\\';
    out += e;
    from = sep + 1;
  }
  Clean = Str(sv(out));
  return gvAllowed;
}

namespace {

// A path that passed CheckPathSyntax with its short names expanded. The
// system's answer must itself be clean as it stands.
bool ExpandClean(const TPathGate& G, const Str& Clean, Str& Canonical) {
  if (!G.ExpandShortNames) {
    Canonical = Clean;
    return true;
  }
  Str expanded, again;
  if (!G.ExpandShortNames(Clean, expanded)) return false;
  sv e = expanded.View();
  if (!e.empty() && e.back() == '\\') e.remove_suffix(1);
  if (CheckPathSyntax(Str(e), again) != gvAllowed || again.View() != e) return false;
  Canonical = again;
  return true;
}

} // namespace

bool CanonicalPath(const TPathGate& G, const Str& Path, Str& Canonical) {
  Canonical = Str();
  Str clean;
  return CheckPathSyntax(Path, clean) == gvAllowed && ExpandClean(G, clean, Canonical);
}

bool SameGatePath(const TPathGate& G, const Str& A, const Str& B) {
  return Relation(G, A.View(), B.View()) == relSame;
}

bool IsProtectedFolder(const TPathGate& G, const Str& Clean) {
  if (Clean.Length() <= 3) return true; // "C:" or "C:\"
  for (const Str& s : G.ProtectedFolders)
    if (AtOrBelow(G, s, Clean)) return true;
  for (const Str& t : G.TargetFolders)
    if (AtOrBelow(G, t, Clean)) return true;
  return false;
}

void SetGateRoots(TPathGate& G, const Str& LogPath, const Str& LogStart) {
  auto root = [&](const Str& In, Str& Out) {
    Str clean;
    Out = Str();
    if (CanonicalPath(G, In, clean) && !IsProtectedFolder(G, clean) &&
        !CrossesReparsePoint(G, clean + "\\x"))
      Out = clean;
  };
  root(LogPath, G.Path);
  root(LogStart, G.Start);
}

namespace {

// Path (as the log names it, marks included) passed the gate as Clean; a
// mark naming the other view moves a path in the System folder to that
// view's System folder. Both views share the folders the system never
// redirects and everything outside the System folder. True when moved.
bool MapToFileView(const TPathGate& G, const Str& Path, Str& Clean) {
  int32_t view = 0;
  Str unmarked;
  StripBitnessMarks(Path, unmarked, &view);
  if (view == 0 || G.OwnView == 0 || view == G.OwnView || G.OtherViewSystem.Empty() ||
      !AtOrBelow(G, Clean, G.SystemFolder))
    return false;
  for (const char* shared :
       {"catroot", "catroot2", "driverstore", "drivers\\etc", "logfiles", "spool"})
    if (AtOrBelow(G, Clean, G.SystemFolder + "\\" + shared)) return false;
  Clean = G.OtherViewSystem + Str(Clean.View().substr(G.SystemFolder.View().size()));
  return true;
}

// The two canonical forms of a path that passed CheckPathSyntax as Plain:
// Judged names a file of the System folder by the System folder's own name,
// Use names it in the file-system view the marks of Path choose. Short
// names are expanded in the view the file lies in.
bool CanonicalForms(const TPathGate& G, const Str& Path, const Str& Plain, Str& Judged, Str& Use) {
  Str moved = Plain;
  if (MapToFileView(G, Path, moved)) {
    if (!ExpandClean(G, moved, Use) || !AtOrBelow(G, Use, G.OtherViewSystem)) return false;
    Judged = G.SystemFolder + Str(Use.View().substr(G.OtherViewSystem.View().size()));
    return true;
  }
  if (!ExpandClean(G, Plain, Judged)) return false;
  Use = Judged;
  // The System folder named through a short name is known only now.
  moved = Judged;
  if (MapToFileView(G, Path, moved)) return ExpandClean(G, moved, Use);
  return true;
}

// The uninstaller's own files: the list file and the backup copies.
bool IsOwnState(const TPathGate& G, const Str& Judged) {
  sv p = Judged.View();
  if (Relation(G, p, G.ListFile.View()) == relSame) return true;
  size_t sep = p.rfind('\\');
  if (G.BackupFolder.Empty() || sep == sv::npos ||
      Relation(G, p.substr(0, sep), G.BackupFolder.View()) != relSame)
    return false;
  sv name = p.substr(sep + 1);
  if (name.size() != 12 || Folded(name.substr(8)) != ".rwq") return false;
  for (char c : name.substr(0, 8))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool IsDriveRootText(const Str& Path) {
  sv p = Path.View();
  return (p.size() == 2 || (p.size() == 3 && (p[2] == '\\' || p[2] == '/'))) && IsLetter(p[0]) &&
         p[1] == ':';
}

// The gates every path of the file system passes; Roots false for pending
// folders, which any product's run may have stored.
TGateVerdict JudgePath(const TPathGate& G, const Str& Path, bool Roots, Str& Clean) {
  Clean = Str();
  if (IsDriveRootText(Path)) return gvProtected;
  Str plain, judged, use;
  TGateVerdict v = CheckPathSyntax(Path, plain);
  if (v != gvAllowed) return v;
  if (!CanonicalForms(G, Path, plain, judged, use)) return gvNoCanonical;
  if (IsProtectedFolder(G, judged)) return gvProtected;
  if (IsOwnState(G, judged)) return gvOwnState;
  if (Roots) {
    bool inside = AtOrBelow(G, judged, G.Path) || AtOrBelow(G, judged, G.Start);
    for (const Str& t : G.TargetFolders) inside = inside || StrictlyBelow(G, judged, t);
    if (!inside) return gvOutsideRoots;
  }
  // Nor may the item be a link itself: where the file system follows it,
  // removing the link removes what it names.
  if (CrossesReparsePoint(G, use) || (G.IsReparsePoint && G.IsReparsePoint(use)))
    return gvReparsePoint;
  Clean = use;
  return gvAllowed;
}

} // namespace

TGateVerdict CheckItemPath(const TPathGate& G, const Str& Path, Str& Clean) {
  return JudgePath(G, Path, true, Clean);
}

TGateVerdict CheckPendingFolder(const TPathGate& G, const Str& Path, Str& Clean) {
  return JudgePath(G, Path, false, Clean);
}

// ---- Keys ----

TGateVerdict CheckKeySyntax(const Str& KeyPath, Str& Clean) {
  Clean = Str();
  Str stripped;
  StripBitnessMarks(KeyPath, stripped);
  std::string k(stripped.View());
  if (!k.empty() && k.back() == '\\') k.pop_back();
  sv root = KeyRootName(k);
  std::string r = Folded(root);
  if (r != "hkey_classes_root" && r != "hkey_current_user" && r != "hkey_local_machine" &&
      r != "hkey_users" && r != "hkey_current_config")
    return gvUnknownRoot;
  if (root.size() < k.size()) {
    size_t from = root.size() + 1;
    while (from <= k.size()) {
      size_t sep = k.find('\\', from);
      if (sep == std::string::npos) sep = k.size();
      sv e = sv(k).substr(from, sep - from);
      if (e.empty() || e == "." || e == "..") return gvBadSyntax;
      for (char c : e)
        if (static_cast<uint8_t>(c) < 32) return gvBadSyntax;
      from = sep + 1;
    }
  }
  Clean = Str(sv(k));
  return gvAllowed;
}

namespace {

// Keys outside every product: the security stores, and the keys of other
// products.
TGateVerdict ForeignOrSystem(const TKeyGate& G, const Str& Clean) {
  std::string root = Folded(KeyRootName(Clean.View()));
  std::vector<std::string> e = KeyElements(Clean.View());
  if (root == "hkey_local_machine" && !e.empty() && (e[0] == "sam" || e[0] == "security"))
    return gvForeignKey;
  std::string name;
  if (StartsWith(e, {"software", "microsoft", "windows", "currentversion", "uninstall"}) &&
      ElementBehind(e, 5, name) && name != Folded(G.UninstallKey.View()))
    return gvForeignKey;
  if (root == "hkey_current_user" && StartsWith(e, {"useruninstall"}) &&
      ElementBehind(e, 1, name) && name != Folded(G.UninstallKey.View()) &&
      name != Folded(G.UserName.View()))
    return gvForeignKey;
  return gvAllowed;
}

} // namespace

TGateVerdict CheckValueKey(const TKeyGate& G, const Str& KeyPath, Str& Clean) {
  TGateVerdict v = CheckKeySyntax(KeyPath, Clean);
  if (v != gvAllowed) return v;
  v = ForeignOrSystem(G, Clean);
  if (v != gvAllowed) return v;
  std::vector<std::string> e = KeyElements(Clean.View());
  // Shared-file counters change only by the counter rules; RunOnce values
  // start programs at the next logon.
  if (e.size() == 5 && StartsWith(e, CurrentVersion) &&
      (e[4] == "shareddlls" || e[4] == "sharedmixed" || e[4] == "runonce"))
    return gvForeignKey;
  return gvAllowed;
}

const std::vector<Str> ProtectedKeys = {
    Str("HKEY_LOCAL_MACHINE"),
    Str("HKEY_CURRENT_USER"),
    Str("HKEY_CLASSES_ROOT"),
    Str("HKEY_USERS"),
    Str("HKEY_CURRENT_USER\\Software"),
    Str("HKEY_CURRENT_USER\\Software\\Microsoft"),
    Str("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows"),
    Str("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion"),
    Str("HKEY_LOCAL_MACHINE\\Software"),
    Str("HKEY_LOCAL_MACHINE\\Software\\Microsoft"),
    Str("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows"),
    Str("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion"),
    Str("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
    Str("HKEY_CURRENT_USER\\UserUninstall"),
};

bool IsProtectedKey(const Str& Clean) {
  for (const Str& k : ProtectedKeys)
    if (SameStr(k, Clean)) return true;
  std::string root = Folded(KeyRootName(Clean.View()));
  std::vector<std::string> e = KeyElements(Clean.View());
  if (e.size() <= 1) return true; // roots and first-level keys
  auto ancestorOf = [&](std::initializer_list<const char*> Shared) {
    if (e.size() > Shared.size()) return false;
    size_t i = 0;
    for (const char* s : Shared) {
      if (i == e.size()) break;
      if (e[i++] != s) return false;
    }
    return true;
  };
  if (root == "hkey_current_user" &&
      (ancestorOf({"software", "microsoft", "windows", "currentversion"}) ||
       ancestorOf({"useruninstall"})))
    return true;
  if (root == "hkey_local_machine" &&
      ancestorOf({"software", "microsoft", "windows", "currentversion", "uninstall"}))
    return true;
  // The CurrentVersion key of either root and the keys right below it
  // (Run, RunOnce, Uninstall, SharedDLLs, Explorer ...) belong to the system.
  if (StartsWith(e, CurrentVersion) && e.size() <= 5) return true;
  return false;
}

TGateVerdict CheckKeyForRemoval(const TKeyGate& G, const Str& KeyPath, bool Pending, Str& Clean) {
  TGateVerdict v = CheckKeySyntax(KeyPath, Clean);
  if (v != gvAllowed) return v;
  std::string root = Folded(KeyRootName(Clean.View()));
  std::vector<std::string> e = KeyElements(Clean.View());
  if (root == "hkey_local_machine" && !e.empty() && (e[0] == "sam" || e[0] == "security"))
    return gvForeignKey;
  if (IsProtectedKey(Clean)) return gvProtectedKey;
  if (!Pending) return ForeignOrSystem(G, Clean);
  return gvAllowed;
}
