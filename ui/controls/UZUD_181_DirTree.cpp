#include "ui/controls/UZUD_181_DirTree.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/SysUt.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/vcl/Forms.h"

namespace {

// The shell's answer for a path: display name and small icon (Open: its
// open icon). The list is the system's small-icon list; null when the shell
// knows nothing of the path. No "insert a disk" boxes for empty drives.
HIMAGELIST ShellInfo(const Str& Path, UINT Flags, SHFILEINFOA& Info) {
  Info = SHFILEINFOA{};
  const UINT Old = SetErrorMode(SEM_FAILCRITICALERRORS);
  const DWORD_PTR R = SHGetFileInfoA(Path.c_str(), 0, &Info, sizeof Info, Flags);
  SetErrorMode(Old);
  return reinterpret_cast<HIMAGELIST>(R);
}

int32_t SmallIconOf(const Str& Path, bool Open, HIMAGELIST* List = nullptr) {
  SHFILEINFOA Info;
  HIMAGELIST L =
      ShellInfo(Path, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (Open ? SHGFI_OPENICON : 0), Info);
  if (!L) return 0;
  if (List) *List = L;
  return Info.iIcon;
}

// Whether a folder holds a folder (system and hidden ones too).
bool HoldsFolder(const Str& Path) {
  WIN32_FIND_DATAA Fd;
  const Str Mask = Path + (Path.View().back() == '\\' ? "*" : "\\*");
  const UINT Old = SetErrorMode(SEM_FAILCRITICALERRORS);
  HANDLE F = FindFirstFileExA(Mask.c_str(), FindExInfoStandard, &Fd, FindExSearchLimitToDirectories,
                              nullptr, 0);
  SetErrorMode(Old);
  if (F == INVALID_HANDLE_VALUE) return false;
  bool Found = false;
  do {
    const char* N = Fd.cFileName;
    Found = (Fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(N[0] == '.' && (N[1] == 0 || (N[1] == '.' && N[2] == 0)));
  } while (!Found && FindNextFileA(F, &Fd));
  FindClose(F);
  return Found;
}

// The last element of a full path (both modes join with '\').
Str LastElement(const Str& Full) {
  const std::string_view V = Full.View();
  const size_t P = V.find_last_of('\\');
  return P == std::string_view::npos ? Full : Str(V.substr(P + 1));
}

bool StartsWithNoCase(const Str& Text, const char* Prefix) {
  const size_t N = std::char_traits<char>::length(Prefix);
  return static_cast<size_t>(Text.Length()) >= N && _strnicmp(Text.c_str(), Prefix, N) == 0;
}

// Base leads Path at an element boundary (either case); Rest is what
// follows, without its separator.
bool LeadsPath(const Str& Path, const Str& Base, Str& Rest) {
  const std::string_view P = Path.View(), B = Base.View();
  if (B.empty() || P.size() < B.size() || _strnicmp(P.data(), B.data(), B.size()) != 0)
    return false;
  std::string_view R = P.substr(B.size());
  if (!R.empty() && B.back() != '\\') {
    if (R.front() != '\\') return false;
    R.remove_prefix(1);
  }
  Rest = Str(R);
  return true;
}

// One expansion's state while the scan reports entries.
struct TDirScan {
  TGrid_DirTree* Owner = nullptr;
  int32_t Level = 0;             // of Parent, the expanded node being 0
  TTreeNTNode* Parent = nullptr; // where entries one level down go
  TTreeNTNode* Last = nullptr;   // the node added (or found) last
  // The expanded node's children from before the scan: an entry of the
  // same name is that node again, wherever it comes in the listing.
  std::vector<TTreeNTNode*> Existing;
  int32_t Added = 0;
};

// Level: 1 for the expanded node's own children, 2 for theirs (the
// registry scan reports them; folders learn of theirs when drawn). Of a
// child's children the first alone is added, so that the child shows its
// expand button; it is listed whole when it is expanded itself. 1 goes on,
// -1 ends the listing of the current key.
int32_t ScanFolderEntry(TDirScan& C, const Str& Full, int32_t Level, const Str& KeyName) {
  while (Level <= C.Level && C.Parent) {
    C.Parent = C.Parent->Parent();
    --C.Level;
  }
  int32_t R = 1;
  if (Level == C.Level + 2) {
    if (!C.Last) return 1;
    C.Parent = C.Last;
    ++C.Level;
    R = -1;
  }
  if (Level != C.Level + 1 || !C.Parent) return R;
  // The registry lists every child of a child: one marks it enough.
  if (C.Level > 0 && C.Parent->Count() > 0) return -1;
  const Str Name = KeyName.Empty() ? LastElement(Full) : KeyName;
  if (Name.Empty()) return R;
  if (C.Level == 0)
    for (TTreeNTNode* N : C.Existing) {
      const TDirTreeNodeRec* Rec = TGrid_DirTree::NodeRec(N);
      if (!N->Deleting() && Rec && SameStr(Rec->Path, Name)) {
        C.Last = N;
        return R;
      }
    }
  TGrid_DirTree* O = C.Owner;
  // Until the node is drawn: its name and the folder icons (see ShellPending).
  TTreeNTNode* N = O->Tree->Items()->AddChild(C.Parent, Name);
  N->Data = reinterpret_cast<intptr_t>(new TDirTreeNodeRec{0, Name, !O->RegistryMode});
  N->SetImageIndex(O->FolderIcon);
  N->SetSelectedIndex(O->FolderOpenIcon);
  C.Last = N;
  ++C.Added;
  return R;
}

int32_t FolderEntry(const Str& Full, uint32_t, void* User, int32_t Level) {
  // The search reports the folder's own entries at level 0.
  return ScanFolderEntry(*static_cast<TDirScan*>(User), Full, Level + 1, Str());
}

int32_t KeyEntry(const Str& Full, TScanRegInfo& Info, intptr_t User, int32_t Depth) {
  // The scan's first key is depth 0 (not reported): its subkeys are 1.
  const int32_t R = ScanFolderEntry(*reinterpret_cast<TDirScan*>(User), Full, Depth, Info.KeyName);
  // -2 skips the key's subkeys; other negative values would revisit it.
  return R < 0 ? -2 : (R > 0 ? 1 : 0);
}

// Raises the counter for its scope, exceptions included.
struct TBuildingScope {
  int32_t& Count;
  explicit TBuildingScope(int32_t& C) : Count(C) { ++Count; }
  ~TBuildingScope() { --Count; }
};

} // namespace

TGrid_DirTree::TGrid_DirTree(TComponent* AOwner) : TPanel(AOwner) {
  SetTreeCellPanelLook(this, AOwner);

  ImageList = new TImageList(this);
  ImageList->SetShareImages(true);

  Tree = new TTreeNT(this);
  Tree->SetParent(this);
  Tree->SetOptions(toAutoExpand | toAutoScroll | toEvenHeight | toPreventEmptySelection |
                   toReadOnly | toShowButtons | toShowLines | toShowRoot);
  Tree->OnExpanding = [this](TObject*, TTreeNTNode* Node, bool& Allow) {
    ExpandFolderNode(Node);
    Allow = true;
  };
  Tree->SetBorderStyle(bsNone);
  Tree->SetAlign(alClient);
  Str Windows;
  GetWindowsFolder(Windows);
  HIMAGELIST System = nullptr;
  FolderIcon = SmallIconOf(Windows, false, &System);
  FolderOpenIcon = SmallIconOf(Windows, true);
  if (System) ImageList->SetHandle(System);
  Tree->SetImages(ImageList);
  Tree->OnChange = [this](TObject* Sender, TTreeNTNode* Node) { TreeChange(Sender, Node); };
  Tree->OnChanging = [](TObject*, TTreeNTNode*, bool& Allow) { Allow = true; };
  Tree->OnOwnerDraw = [this](TTreeNT*, TTreeNTNode* Node, HDC, bool& Handled, uint32_t,
                             const RECT&) {
    ResolveShellInfo(Node);
    Handled = false;
  };
  Tree->OnDeletion = [](TObject*, TTreeNTNode* Node) {
    delete NodeRec(Node);
    Node->Data = 0;
  };

  StatusBar = new TPaintBox(this);
  StatusBar->SetParent(this);
  StatusBar->SetHeight(17);
  StatusBar->SetAlign(alBottom);
  StatusBar->OnPaint = [this](TObject* Sender) { StatusBarPaint(Sender); };
}

TGrid_DirTree::~TGrid_DirTree() {
  // The tree frees its nodes without reporting them: their records go here,
  // and no change reaches a binding of a panel being destroyed.
  Tree->OnChange = nullptr;
  Tree->OnChanging = nullptr;
  Tree->OnExpanding = nullptr;
  Tree->Items()->Clear();
}

void TGrid_DirTree::AddRootNode(int32_t Index, const Str& Path, const Str& Caption) {
  TTreeNTNodes* Items = Tree->Items();
  TTreeNTNode* Node = Items->AddChild(nullptr, Caption);
  Node->Data = reinterpret_cast<intptr_t>(
      new TDirTreeNodeRec{static_cast<uint32_t>(Index) | dtRootNode, Path});
  if (RegistryMode) {
    Node->SetImageIndex(FolderIcon);
    Node->SetSelectedIndex(FolderOpenIcon);
  } else {
    Node->SetImageIndex(SmallIconOf(Path, false));
    Node->SetSelectedIndex(SmallIconOf(Path, true));
  }
  TTreeNTNode* Placeholder = Items->AddChild(Node, Str());
  Placeholder->Data = reinterpret_cast<intptr_t>(new TDirTreeNodeRec{dtPlaceholder, Str()});
}

void TGrid_DirTree::SetRootList(const Str& ARoots) {
  Roots = ARoots;
  if (!RegistryMode && Roots.Empty()) {
    char Drives[1024] = {};
    const DWORD N = GetLogicalDriveStringsA(sizeof Drives, Drives);
    if (N > 0 && N < sizeof Drives) Roots = Str(Drives, static_cast<int32_t>(N));
  }
  TTreeNTNodes* Items = Tree->Items();
  Items->BeginUpdate();
  Items->Clear();
  const std::string_view All = Roots.View();
  size_t Pos = 0;
  for (int32_t I = 0; Pos < All.size(); ++I) {
    size_t End = All.find('\0', Pos);
    if (End == std::string_view::npos) End = All.size();
    const std::string_view Entry = All.substr(Pos, End - Pos);
    Pos = End + 1;
    if (Entry.empty()) break;
    std::string_view Fields[3];
    std::string_view Rest = Entry;
    for (int32_t F = 0; F < 3; ++F) {
      const size_t Sep = Rest.find('\x02');
      Fields[F] = Rest.substr(0, Sep);
      if (Sep == std::string_view::npos) break;
      Rest.remove_prefix(Sep + 1);
    }
    const Str Name(Fields[0]);
    Str Path = Name;
    if (StartsWithNoCase(Name, "CSIDL_") && !ResolveFolderVariable(Name, Path)) Path = Str();
    if (Path.Empty()) continue; // a root that names nothing here
    Str Caption;
    if (RegistryMode) {
      Caption = Name;
    } else {
      GetShellDisplayName(Path, Caption);
      Caption = Caption.Empty() ? Str(Fields[1]) : Caption + Str(Fields[2]);
    }
    AddRootNode(I, Path, Caption);
  }
  Items->EndUpdate();
  if (TTreeNTNode* First = Items->GetFirstNode()) {
    Tree->SetSelected(First);
  } else {
    // Clearing reports no change: the status line must not keep the paths
    // of the roots before.
    Paths = Str();
    DisplayText = Str();
    StatusBar->Invalidate();
  }
}

void TGrid_DirTree::ResolveShellInfo(TTreeNTNode* Node) {
  TDirTreeNodeRec* Rec = NodeRec(Node);
  if (!Rec || !Rec->ShellPending) return;
  Rec->ShellPending = false;
  // The entry's shell name (its own when the shell gives none) and small
  // icon; an ordinary folder opens with the open-folder icon.
  SHFILEINFOA Info;
  int32_t Icon = 0, OpenIcon = 0;
  if (ShellInfo(NodePath(Node), SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON, Info)) {
    const Str Shown(Info.szDisplayName,
                    static_cast<int32_t>(strnlen(Info.szDisplayName, MAX_PATH)));
    if (!Shown.Empty() && !(Shown == Node->Text())) Node->SetText(Shown);
    Icon = Info.iIcon;
    OpenIcon = Icon == FolderIcon ? FolderOpenIcon : Icon;
  }
  if (Node->ImageIndex() != Icon) Node->SetImageIndex(Icon);
  if (Node->SelectedIndex() != OpenIcon) Node->SetSelectedIndex(OpenIcon);
  if (!(Rec->Value & dtFilled) && !Node->HasChildren() && HoldsFolder(NodePath(Node)))
    Node->SetHasChildren(true);
}

Str TGrid_DirTree::NodePath(TTreeNTNode* Node) {
  auto Own = [](TTreeNTNode* N) {
    const TDirTreeNodeRec* Rec = NodeRec(N);
    return Rec && !Rec->Path.Empty() ? Rec->Path : N->Text();
  };
  if (!Node) return Str();
  Str Path = Own(Node);
  for (TTreeNTNode* A = Node->Parent(); A; A = A->Parent()) {
    Str Joined;
    CombinePath(Own(A), Path, PathFlags | 0x182, Joined);
    Path = Joined;
  }
  return Path;
}

Str TGrid_DirTree::GetPathList() {
  Str Result;
  const int32_t N = Tree->SelectionCount();
  if (N == 0) return NodePath(Tree->Selected());
  for (int32_t I = 0; I < N; ++I) {
    if (I > 0) Result += '\x02';
    Result += NodePath(Tree->Selection(I));
  }
  return Result;
}

void TGrid_DirTree::ExpandFolderNode(TTreeNTNode* Node) {
  TDirTreeNodeRec* Rec = NodeRec(Node);
  if (!Rec) return;
  TBuildingScope Scope(Building);
  const Str Path = NodePath(Node);
  if (!(Rec->Value & dtFilled) && !Path.Empty()) {
    TTreeNTNodes* Items = Tree->Items();
    Items->BeginUpdate();
    const uint32_t SelectedId = Tree->Selected() ? Tree->Selected()->Id() : 0;
    const TCursor OldCursor = Screen ? Screen->Cursor() : crDefault;
    if (Screen) Screen->SetCursor(crHourGlass);
    TTreeNTNode* First = Node->GetFirstChild();
    if (First && NodeRec(First) && NodeRec(First)->Value == dtPlaceholder) First->Delete();
    TDirScan C;
    C.Owner = this;
    C.Parent = Node;
    for (TTreeNTNode* K = Node->GetFirstChild(); K; K = K->GetNextSibling())
      C.Existing.push_back(K);
    if (RegistryMode) {
      RegScanKeys(nullptr, Path, RegScanSubKeys | RegScanDescend | RegScanNoFirst, KeyEntry,
                  reinterpret_cast<intptr_t>(&C), 3);
    } else {
      const Str Mask = Path + (Path.View().back() == '\\' ? "*" : "\\*");
      // One level: whether a child holds folders is found when it is drawn.
      ScanFiles(Mask, FILE_ATTRIBUTE_DIRECTORY, 1, FolderEntry, nullptr, nullptr, &C);
    }
    Node->AlphaSort();
    // The scan only adds: the selection is still there unless a handler
    // moved it, and selecting it again would collapse a multi-selection.
    TTreeNTNode* Was = Tree->FindNodeById(SelectedId);
    if (Was && Tree->Selected() != Was) Tree->SetSelected(Was);
    if (Screen) Screen->SetCursor(OldCursor);
    Items->EndUpdate();
  }
  Rec->Value |= dtFilled;
}

void TGrid_DirTree::SelectPath(const Str& Path, uint32_t Flags) {
  if (Path.Empty()) return;
  TTreeNTNodes* Items = Tree->Items();
  // The root: the first level's shell name among the root captions (drive
  // roots), else the root whose path leads the given one (special folders,
  // registry keys), the longest when several do.
  TTreeNTNode* Node = nullptr;
  Str Rest;
  if (!(Flags & PathKeyTable) && !RegistryMode) {
    Str First, Shown;
    GetPathRoot(Path, PathDriveIsRoot, First);
    GetShellDisplayName(First, Shown);
    if (!Shown.Empty())
      for (TTreeNTNode* R = Items->GetFirstNode(); R && !Node; R = R->GetNextSibling())
        if (SameStr(R->Text(), Shown) && LeadsPath(Path, First, Rest)) Node = R;
  }
  if (!Node) {
    int32_t Best = -1;
    for (TTreeNTNode* R = Items->GetFirstNode(); R; R = R->GetNextSibling()) {
      const TDirTreeNodeRec* Rec = NodeRec(R);
      Str Below;
      if (Rec && Rec->Path.Length() > Best && LeadsPath(Path, Rec->Path, Below)) {
        Node = R;
        Rest = Below;
        Best = Rec->Path.Length();
      }
    }
  }
  if (!Node) return;
  const std::string_view Levels = Rest.View();
  size_t Pos = 0;
  while (Pos < Levels.size()) {
    size_t End = Levels.find('\\', Pos);
    if (End == std::string_view::npos) End = Levels.size();
    const Str Element(Levels.substr(Pos, End - Pos));
    Pos = End + 1;
    if (Element.Empty()) continue;
    ExpandFolderNode(Node);
    if (Node->HasChildren()) Node->Expand(false);
    TTreeNTNode* Found = nullptr;
    for (TTreeNTNode* K = Node->GetFirstChild(); K && !Found; K = K->GetNextSibling()) {
      const TDirTreeNodeRec* Rec = NodeRec(K);
      if (SameStr(K->Text(), Element) || (Rec && SameStr(Rec->Path, Element))) Found = K;
    }
    if (!Found) break; // the deepest node that exists
    Node = Found;
  }
  Tree->SetSelected(Node);
}

void TGrid_DirTree::TreeChange(TObject*, TTreeNTNode*) {
  Paths = GetPathList();
  if (Tree->SelectionCount() > 1) {
    std::string Shown(Paths.View());
    for (char& Ch : Shown)
      if (Ch == '\x02') Ch = ',';
    DisplayText = Str(Shown);
  } else {
    DisplayText = Paths;
  }
  StatusBar->Invalidate();
  FieldChanged(this, 0);
}

void TGrid_DirTree::StatusBarPaint(TObject*) {
  HDC DC = StatusBar->Canvas().Handle;
  const RECT R = StatusBar->ClientRect();
  FillRectColor(DC, RECT{R.left, R.top, R.right, R.top + 1}, 0x808080);
  FillRectColor(DC, RECT{R.left, R.bottom - 1, R.right, R.bottom}, 0x808080);
  RECT Rest{R.left, R.top + 1, R.right, R.bottom - 1};
  if (IsRectEmpty(&Rest)) return;
  FillRectColor(DC, Rest, 0x80FFFF);
  Rest.left += 4;
  Rest.right -= 4;
  Rest.top += 1;
  HGDIOBJ Old = SelectObject(DC, StatusBar->Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(StatusBar->Font().Color()));
  Str Shown;
  EllipsizePath(DisplayText, Rest, DC, 0x4000, Shown);
  DrawTextInRect(DC, 0x181C, nullptr, Rest, 0, 0, Shown);
  SelectObject(DC, Old);
}
