#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "uninstaller/UnTestUtil.h"
#include "text/Strut.h"
#include "uninstaller/UnGates.h"

namespace {

TPathGate MakeGate(std::set<std::string>* Links = nullptr) {
  TPathGate g;
  g.ProtectedFolders = {"C:\\Windows",
                        "C:\\Windows\\System32",
                        "C:\\Program Files",
                        "C:\\Program Files\\Common Files",
                        "C:\\Users\\me\\Documents",
                        "C:\\Users\\me\\Desktop"};
  g.TargetFolders = g.ProtectedFolders;
  g.TargetFolders.push_back("C:\\ProgramData");
  if (Links)
    g.IsReparsePoint = [Links](const Str& P) { return Links->count(std::string(P.View())) > 0; };
  SetGateRoots(g, "C:\\Program Files\\Acme", "C:\\Users\\me\\Start Menu\\Programs\\Acme");
  return g;
}

} // namespace

TEST(UnGates, HostilePaths) {
  std::set<std::string> links = {"C:\\Program Files\\Acme\\link", "D:\\Apps\\J"};
  TPathGate g = MakeGate(&links);
  struct {
    const char* Path;
    TGateVerdict Verdict;
  } cases[] = {
      {"C:\\Program Files\\Acme\\app.exe", gvAllowed},
      {"c:/program files/acme/sub/x.txt", gvAllowed},
      {"C:\\Program Files\\Acme\\x64\\t.exe\x1e"
       "64",
       gvAllowed},
      {"C:\\Program Files\\Acme", gvAllowed}, // the root itself, as a folder
      {"C:\\Users\\me\\Start Menu\\Programs\\Acme\\App.lnk", gvAllowed},
      {"C:\\Users\\me\\Desktop\\Acme.lnk", gvAllowed},
      {"C:\\Windows\\System32\\acme.dll", gvAllowed},
      {"C:\\ProgramData\\Acme\\cfg.ini", gvAllowed},
      // Outside every root.
      {"D:\\data\\x", gvOutsideRoots},
      {"C:\\Users\\other\\Documents\\thesis.doc", gvOutsideRoots},
      {"C:\\Program Files Old\\Acme\\a", gvOutsideRoots},
      {"C:\\Program Files\\AcmeOther\\a", gvAllowed}, // below Program Files
      // Never resolved, never given to a file call.
      {"C:\\Program Files\\Acme\\..\\..\\Windows\\win.ini", gvBadSyntax},
      {"C:\\Program Files\\Acme\\.\\a", gvBadSyntax},
      {"Acme\\a.txt", gvBadSyntax},
      {"\\Program Files\\Acme\\a", gvBadSyntax},
      {"C:x", gvBadSyntax},
      {"C:Acme\\a", gvBadSyntax},
      {"\\\\server\\share\\a", gvBadSyntax},
      {"\\\\?\\C:\\Program Files\\Acme\\a", gvBadSyntax},
      {"\\\\.\\C:\\Program Files\\Acme\\a", gvBadSyntax},
      {"C:\\Program Files\\Acme\\NUL", gvBadSyntax},
      {"C:\\Program Files\\Acme\\con.txt", gvBadSyntax},
      {"C:\\Program Files\\Acme\\lpt1", gvBadSyntax},
      {"C:\\Program Files\\Acme\\a.txt:stream", gvBadSyntax},
      {"C:\\Program Files\\Acme\\*.dll", gvBadSyntax},
      {"C:\\Program Files\\Acme\\a?.dll", gvBadSyntax},
      {"C:\\Program Files\\Acme\\...", gvBadSyntax},
      {"C:\\Program Files\\Acme\\ \\b", gvBadSyntax},
      {"C:\\Program Files\\Acme\\\\a", gvBadSyntax},
      {"C:\\Program Files\\Acme\\a\nb", gvBadSyntax},
      {"", gvBadSyntax},
      // System folders, drive roots and their ancestors.
      {"C:\\", gvProtected},
      {"C:\\Windows", gvProtected},
      {"c:\\windows\\system32\\", gvProtected},
      {"C:\\Users\\me\\Documents", gvProtected},
      {"C:\\Users\\me", gvProtected},
      {"C:\\Users", gvProtected},
      {"C:\\Program Files\\Common Files", gvProtected},
      // A link on the way, or the item a link itself: removing it would
      // remove what it names where the file system follows it.
      {"C:\\Program Files\\Acme\\link\\payload.dll", gvReparsePoint},
      {"C:\\Program Files\\Acme\\link", gvReparsePoint},
  };
  for (auto& c : cases) {
    Str clean;
    EXPECT_EQ(CheckItemPath(g, c.Path, clean), c.Verdict) << c.Path;
    if (c.Verdict == gvAllowed) {
      EXPECT_EQ(clean.View().find('\x1e'), std::string_view::npos);
    }
  }
}

TEST(UnGates, ViewMarksInTheSystemFolder) {
  // A marked path names its file-system view: in the System folder the
  // other view's files lie in that view's own folder.
  struct {
    int32_t OwnView;
    const char* Other;
    const char* Path;
    const char* Clean;
  } cases[] = {
      // A 64-bit process.
      {2, "C:\\Windows\\SysWOW64",
       "C:\\Windows\\System32\\acme.dll\x1e"
       "32",
       "C:\\Windows\\SysWOW64\\acme.dll"},
      {2, "C:\\Windows\\SysWOW64",
       "c:\\windows\\system32\\Acme\\x.dll\x1e"
       "32",
       "C:\\Windows\\SysWOW64\\Acme\\x.dll"},
      {2, "C:\\Windows\\SysWOW64",
       "C:\\Windows\\System32\\acme.dll\x1e"
       "64",
       "C:\\Windows\\System32\\acme.dll"},
      {2, "C:\\Windows\\SysWOW64", "C:\\Windows\\System32\\acme.dll",
       "C:\\Windows\\System32\\acme.dll"},
      // Folders the system never redirects, and folders elsewhere.
      {2, "C:\\Windows\\SysWOW64",
       "C:\\Windows\\System32\\drivers\\etc\\acme\x1e"
       "32",
       "C:\\Windows\\System32\\drivers\\etc\\acme"},
      {2, "C:\\Windows\\SysWOW64",
       "C:\\Windows\\System32\\Spool\\acme.txt\x1e"
       "32",
       "C:\\Windows\\System32\\Spool\\acme.txt"},
      {2, "C:\\Windows\\SysWOW64",
       "C:\\Windows\\System32\\spooler.dll\x1e"
       "32",
       "C:\\Windows\\SysWOW64\\spooler.dll"},
      {2, "C:\\Windows\\SysWOW64",
       "C:\\Windows\\System32x\\acme.dll\x1e"
       "32",
       "C:\\Windows\\System32x\\acme.dll"},
      {2, "C:\\Windows\\SysWOW64",
       "C:\\Program Files\\Acme\\a.dll\x1e"
       "32",
       "C:\\Program Files\\Acme\\a.dll"},
      // A 32-bit process on a 64-bit system reaches the 64-bit files
      // through "Sysnative"; on a 32-bit system nothing moves.
      {1, "C:\\Windows\\Sysnative",
       "C:\\Windows\\System32\\acme.dll\x1e"
       "64",
       "C:\\Windows\\Sysnative\\acme.dll"},
      {1, "C:\\Windows\\Sysnative",
       "C:\\Windows\\System32\\acme.dll\x1e"
       "32",
       "C:\\Windows\\System32\\acme.dll"},
      {0, "",
       "C:\\Windows\\System32\\acme.dll\x1e"
       "64",
       "C:\\Windows\\System32\\acme.dll"},
  };
  for (auto& c : cases) {
    TPathGate g = MakeGate();
    g.OwnView = c.OwnView;
    g.SystemFolder = "C:\\Windows\\System32";
    g.OtherViewSystem = c.Other;
    Str clean;
    EXPECT_EQ(CheckItemPath(g, c.Path, clean), gvAllowed) << c.Path;
    EXPECT_EQ(clean, c.Clean) << c.Path;
    EXPECT_EQ(CheckPendingFolder(g, c.Path, clean), gvAllowed) << c.Path;
    EXPECT_EQ(clean, c.Clean) << c.Path;
  }
}

TEST(UnGates, RootsIgnoredWhenProtected) {
  struct {
    const char* Path;
    const char* Kept;
  } cases[] = {
      {"C:\\Program Files\\Acme", "C:\\Program Files\\Acme"},
      {"C:\\Program Files\\Acme\\", "C:\\Program Files\\Acme"},
      {"C:\\", ""},
      {"D:\\", ""},
      {"C:\\Windows", ""},
      {"C:\\Users\\me", ""},
      {"C:\\Program Files", ""},
      {"..\\x", ""},
      {"\\\\srv\\share", ""},
      {"D:\\Apps\\Acme", "D:\\Apps\\Acme"},
  };
  for (auto& c : cases) {
    TPathGate g = MakeGate();
    SetGateRoots(g, c.Path, "");
    EXPECT_EQ(g.Path, c.Kept) << c.Path;
  }
  // A Path that is a drive root gives no root: its files stay.
  TPathGate g = MakeGate();
  SetGateRoots(g, "D:\\", "");
  Str clean;
  EXPECT_EQ(CheckItemPath(g, "D:\\boot.ini", clean), gvOutsideRoots);
  // A Path that is itself a link is no root.
  std::set<std::string> links = {"D:\\Apps\\J"};
  g = MakeGate(&links);
  SetGateRoots(g, "D:\\Apps\\J", "");
  EXPECT_TRUE(g.Path.Empty());
}

TEST(UnGates, PendingFolders) {
  std::set<std::string> links = {"D:\\Apps\\J"};
  TPathGate g = MakeGate(&links);
  Str clean;
  EXPECT_EQ(CheckPendingFolder(g, "D:\\Apps\\Other", clean), gvAllowed);
  EXPECT_EQ(CheckPendingFolder(g, "C:\\Windows", clean), gvProtected);
  EXPECT_EQ(CheckPendingFolder(g, "C:\\Program Files\\..", clean), gvBadSyntax);
  EXPECT_EQ(CheckPendingFolder(g, "D:\\Apps\\J", clean), gvReparsePoint);
  EXPECT_EQ(CheckPendingFolder(g, "D:\\Apps\\J\\sub", clean), gvReparsePoint);
}

TEST(UnGates, RegistryValues) {
  TKeyGate g{"AcmeApp", "AcmeApp"};
  struct {
    const char* Key;
    TGateVerdict Verdict;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software\\Acme\\Settings", gvAllowed},
      {"HKEY_CURRENT_USER\\Software\\Acme\\", gvAllowed},
      {"HKEY_LOCAL_MACHINE\\Software\\Acme\x1e"
       "32",
       gvAllowed},
      {"hkey_classes_root\\.acme", gvAllowed},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\AcmeApp",
       gvAllowed},
      {"HKEY_CURRENT_USER\\UserUninstall\\AcmeApp", gvAllowed},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other",
       gvForeignKey},
      {"HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
       "Other",
       gvForeignKey},
      {"HKEY_CURRENT_USER\\UserUninstall\\Other", gvForeignKey},
      {"HKEY_LOCAL_MACHINE\\SAM\\SAM\\Domains", gvForeignKey},
      {"HKEY_LOCAL_MACHINE\\security", gvForeignKey},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
       gvForeignKey},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedMixed",
       gvForeignKey},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", gvForeignKey},
      {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", gvForeignKey},
      {"HKLM\\Software\\Acme", gvUnknownRoot},
      {"HKEY_DYN_DATA\\x", gvUnknownRoot},
      {"Software\\Acme", gvUnknownRoot},
      {"", gvUnknownRoot},
      {"HKEY_LOCAL_MACHINE\\Software\\\\Acme", gvBadSyntax},
      {"HKEY_LOCAL_MACHINE\\Software\\..\\SAM", gvBadSyntax},
      {"HKEY_LOCAL_MACHINE\\Software\\.", gvBadSyntax},
      {"HKEY_LOCAL_MACHINE\\Software\\A\tB", gvBadSyntax},
  };
  for (auto& c : cases) {
    Str clean;
    EXPECT_EQ(CheckValueKey(g, c.Key, clean), c.Verdict) << c.Key;
  }
}

TEST(UnGates, RegistryKeysForRemoval) {
  TKeyGate g{"AcmeApp", "AcmeApp"};
  struct {
    const char* Key;
    bool Pending;
    TGateVerdict Verdict;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software\\Acme\\Settings", false, gvAllowed},
      {"HKEY_LOCAL_MACHINE\\Software\\Acme", false, gvAllowed},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\AcmeApp",
       false, gvAllowed},
      {"HKEY_CURRENT_USER\\UserUninstall\\AcmeApp", false, gvAllowed},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", false,
       gvForeignKey},
      // Any product's run may have left its uninstall key pending.
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", true,
       gvAllowed},
      {"HKEY_LOCAL_MACHINE\\Software", false, gvProtectedKey},
      {"HKEY_LOCAL_MACHINE\\Software", true, gvProtectedKey},
      {"HKEY_CURRENT_USER", true, gvProtectedKey},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true,
       gvProtectedKey},
      {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", true,
       gvProtectedKey},
      {"HKEY_CURRENT_USER\\UserUninstall", true, gvProtectedKey},
      {"HKEY_CURRENT_USER\\Software\\Microsoft", true, gvProtectedKey},
      {"HKEY_LOCAL_MACHINE\\SAM\\SAM", true, gvForeignKey},
      {"HKEY_LOCAL_MACHINE\\Software\\..\\x", true, gvBadSyntax},
  };
  for (auto& c : cases) {
    Str clean;
    EXPECT_EQ(CheckKeyForRemoval(g, c.Key, c.Pending, clean), c.Verdict) << c.Key;
  }
}

namespace {

// Short names as a volume hands them out: each maps one element of an
// existing folder to its long name. "UNREADABLE" stands for a folder whose
// entries cannot be read.
bool FakeExpand(const Str& Clean, Str& Long) {
  static const std::pair<const char*, const char*> shortNames[] = {
      {"C:\\PROGRA~1", "C:\\Program Files"},
      {"C:\\Program Files\\Acme\\APPLIC~1.EXE", "C:\\Program Files\\Acme\\application.exe"},
      {"C:\\Users\\me\\DOCUME~1", "C:\\Users\\me\\Documents"},
      {"C:\\Users\\me\\AppData\\Roaming\\MICR~20J", "C:\\Users\\me\\AppData\\Roaming\\Microsoft"},
      {"C:\\Windows\\VXUNRE~1.RWQ", "C:\\Windows\\vxunres.rwq"},
      {"C:\\Windows\\System32\\ACME~1.DLL", "C:\\Windows\\System32\\acme64.dll"},
      {"C:\\Windows\\SysWOW64\\ACME~1.DLL", "C:\\Windows\\SysWOW64\\acme32.dll"},
  };
  std::string sv(Clean.View()), out = sv.substr(0, 2);
  if (sv.find("UNREADABLE") != std::string::npos) return false;
  size_t from = 3;
  while (from <= sv.size()) {
    size_t sep = sv.find('\\', from);
    if (sep == std::string::npos) sep = sv.size();
    out += "\\" + sv.substr(from, sep - from);
    for (auto& s : shortNames)
      if (SameStr(Str(s.first), Str(std::string_view(out)))) out = s.second;
    from = sep + 1;
  }
  Long = Str(std::string_view(out));
  return true;
}

TPathGate MakeCanonicalGate() {
  TPathGate g;
  g.ExpandShortNames = FakeExpand;
  g.ProtectedFolders = {"C:\\Windows",
                        "C:\\Windows\\System32",
                        "C:\\Windows\\SysWOW64",
                        "C:\\Program Files",
                        "C:\\Users\\me\\Documents",
                        "C:\\Users\\me\\AppData\\Roaming\\Microsoft\\Windows\\SendTo",
                        "C:\\Users\\me\\Favorites",
                        "C:\\Users\\Jos\xE9\\Favorites"};
  g.TargetFolders = g.ProtectedFolders;
  g.ListFile = "C:\\Windows\\vxunres.rwq";
  g.BackupFolder = "C:\\Windows";
  SetGateRoots(g, "C:\\PROGRA~1\\Acme", "C:\\Users\\me\\Start Menu\\Acme");
  return g;
}

} // namespace

TEST(UnGates, FoldersJudgedByWhatTheyName) {
  TPathGate g = MakeCanonicalGate();
  EXPECT_EQ(g.Path, "C:\\Program Files\\Acme");
  // A folder of the latin code page, its letters in the other case.
  for (uint8_t c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) g.CaseFold[c] = static_cast<uint8_t>(c + 0x20);
  struct {
    const char* Path;
    TGateVerdict Verdict;
    const char* Clean;
  } cases[] = {
      {"C:\\PROGRA~1\\Acme\\app.exe", gvAllowed, "C:\\Program Files\\Acme\\app.exe"},
      {"c:/progra~1/acme/APPLIC~1.EXE", gvAllowed, "C:\\Program Files\\Acme\\application.exe"},
      {"C:\\Program Files\\Acme\\readme. ", gvAllowed, "C:\\Program Files\\Acme\\readme"},
      {"C:\\Program Files\\Acme.\\sub .\\x", gvAllowed, "C:\\Program Files\\Acme\\sub\\x"},
      {"C:\\PROGRA~1", gvProtected, ""},
      {"c:\\progra~1\\", gvProtected, ""},
      {"C:\\Users\\me\\DOCUME~1", gvProtected, ""},
      {"C:\\Users\\me\\Documents.", gvProtected, ""},
      {"C:\\Users\\me\\Documents \\", gvProtected, ""},
      {"C:/USERS/ME/DOCUMENTS/", gvProtected, ""},
      {"C:\\Users\\me\\AppData\\Roaming\\MICR~20J\\Windows\\SendTo", gvProtected, ""},
      {"C:\\Users\\me\\AppData\\Roaming\\MICR~20J", gvProtected, ""},
      {"C:\\Users\\JOS\xC9\\FAVORITES", gvProtected, ""},
      {"C:\\Users\\JOS\xC9", gvProtected, ""},
      // The uninstaller's own files, in any spelling.
      {"C:\\Windows\\vxunres.rwq", gvOwnState, ""},
      {"c:\\WINDOWS\\VXUNRES.RWQ.", gvOwnState, ""},
      {"C:\\Windows\\VXUNRE~1.RWQ", gvOwnState, ""},
      {"C:\\Windows\\0000ABCD.rwq", gvOwnState, ""},
      {"C:\\Windows\\0000abcd.RWQ", gvOwnState, ""},
      {"C:\\Windows\\0000ABCD.rwq.bak", gvAllowed, "C:\\Windows\\0000ABCD.rwq.bak"},
      {"C:\\Windows\\0000ABCG.rwq", gvAllowed, "C:\\Windows\\0000ABCG.rwq"},
      {"C:\\Windows\\Sub\\0000ABCD.rwq", gvAllowed, "C:\\Windows\\Sub\\0000ABCD.rwq"},
      // A folder whose entries cannot be read names no folder we can tell.
      {"C:\\Program Files\\Acme\\UNREADABLE\\x", gvNoCanonical, ""},
  };
  for (auto& c : cases) {
    Str clean;
    EXPECT_EQ(CheckItemPath(g, c.Path, clean), c.Verdict) << c.Path;
    EXPECT_EQ(clean, c.Clean) << c.Path;
  }
  // The pending folders of the list file pass the same comparisons.
  Str clean;
  EXPECT_EQ(CheckPendingFolder(g, "C:\\Users\\me\\DOCUME~1", clean), gvProtected);
  EXPECT_EQ(CheckPendingFolder(g, "C:\\Users\\JOS\xC9\\Favorites", clean), gvProtected);
  EXPECT_EQ(CheckPendingFolder(g, "C:\\PROGRA~1\\Other", clean), gvAllowed);
  EXPECT_EQ(clean, "C:\\Program Files\\Other");
  // With ASCII folding only, the other-case folder is not recognised: the
  // table is what protects it.
  TPathGate ascii = MakeCanonicalGate();
  EXPECT_EQ(CheckItemPath(ascii, "C:\\Users\\JOS\xC9\\FAVORITES", clean), gvOutsideRoots);
}

TEST(UnGates, RootsByWhatTheyName) {
  struct {
    const char* Path;
    const char* Kept;
  } cases[] = {
      {"C:\\PROGRA~1\\Acme\\", "C:\\Program Files\\Acme"},
      {"C:\\PROGRA~1", ""},
      {"C:\\Users\\me\\DOCUME~1", ""},
      {"C:\\Users\\me\\Favorites.", ""},
      {"C:\\Users\\me\\AppData\\Roaming\\MICR~20J\\Windows\\SendTo", ""},
      {"C:\\Program Files\\UNREADABLE", ""},
  };
  for (auto& c : cases) {
    TPathGate g = MakeCanonicalGate();
    SetGateRoots(g, c.Path, c.Path);
    EXPECT_EQ(g.Path, c.Kept) << c.Path;
    EXPECT_EQ(g.Start, c.Kept) << c.Path;
  }
}

TEST(UnGates, ShortNamesInTheViewOfTheFile) {
  // A short name is expanded in the folder the file lies in: the 32-bit
  // file's own short name in SysWOW64, not its 64-bit twin's.
  TPathGate g = MakeCanonicalGate();
  g.OwnView = 2;
  g.SystemFolder = "C:\\Windows\\System32";
  g.OtherViewSystem = "C:\\Windows\\SysWOW64";
  struct {
    const char* Path;
    const char* Clean;
  } cases[] = {
      {"C:\\Windows\\System32\\ACME~1.DLL\x1e"
       "32",
       "C:\\Windows\\SysWOW64\\acme32.dll"},
      {"C:\\Windows\\System32\\ACME~1.DLL\x1e"
       "64",
       "C:\\Windows\\System32\\acme64.dll"},
      {"C:\\Windows\\System32\\ACME~1.DLL", "C:\\Windows\\System32\\acme64.dll"},
  };
  for (auto& c : cases) {
    Str clean;
    EXPECT_EQ(CheckItemPath(g, c.Path, clean), gvAllowed) << c.Path;
    EXPECT_EQ(clean, c.Clean) << c.Path;
  }
}
