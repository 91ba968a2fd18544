// The browser tree of the item dialogs: drives, special shell folders or
// registry keys, filled level by level as nodes are expanded, with a status
// line under it that shows the chosen path(s).
//
// Root list: entries ended by a NUL byte, the list by an empty entry; each
// entry is name 0x02 caption 0x02 suffix. The name is a path, a shell
// folder "CSIDL_..." or a registry root key. The value read back is the
// paths of the selected nodes joined by 0x02.
#pragma once

#include <cstdint>

#include "text/strings.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/TreeNT.h"

// Node values: a root's index in the root list OR dtRootNode; the child
// that gives a root its expand button; the bit of a node already filled.
constexpr uint32_t dtRootNode = 0x10000;
constexpr uint32_t dtPlaceholder = 0x80000000u;
constexpr uint32_t dtFilled = 0x40000000u;

// The record each node owns (in its Data).
struct TDirTreeNodeRec {
  uint32_t Value = 0;
  Str Path; // the node's own element (a root: its whole path)
  // A folder's shell name and icon, and whether it holds folders (its
  // expand button), are found when the node is first drawn: under Wine
  // each costs milliseconds, and a listing of thousands would wait for all.
  bool ShellPending = false;
};

class TGrid_DirTree : public TPanel {
public:
  explicit TGrid_DirTree(TComponent* AOwner);
  ~TGrid_DirTree() override;

  // Set RegistryMode and PathFlags first. An empty list in folder mode
  // means every logical drive.
  void SetRootList(const Str& Roots);
  // The paths of the selected nodes, joined by 0x02.
  Str GetPathList();
  // Selects the deepest node that exists along Path, expanding on the way.
  void SelectPath(const Str& Path, uint32_t Flags);
  // The node's full path: its own element behind its ancestors'.
  Str NodePath(TTreeNTNode* Node);
  // Fills the node's children once (the tree's OnExpanding). A folder
  // child gets its shell name, icon and expand button when first drawn.
  void ExpandFolderNode(TTreeNTNode* Node);
  static TDirTreeNodeRec* NodeRec(const TTreeNTNode* Node) {
    return Node ? reinterpret_cast<TDirTreeNodeRec*>(Node->Data) : nullptr;
  }

  TTreeNT* Tree = nullptr;
  TImageList* ImageList = nullptr; // shares the system's small icons
  int32_t FolderIcon = 0;
  int32_t FolderOpenIcon = 0;
  Str Roots;
  Str Paths;
  Str DisplayText; // the status line: Paths with "," between several
  TPaintBox* StatusBar = nullptr;
  int32_t Building = 0; // above 0 while nodes are added
  uint8_t RegistryMode = 0;
  uint32_t PathFlags = 0; // 0 for folders, 0x8000 for registry keys

private:
  void TreeChange(TObject* Sender, TTreeNTNode* Node);
  void StatusBarPaint(TObject* Sender);
  void AddRootNode(int32_t Index, const Str& Path, const Str& Caption);
  void ResolveShellInfo(TTreeNTNode* Node);
};
