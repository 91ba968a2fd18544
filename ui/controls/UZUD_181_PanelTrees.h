// Trees in a grid cell or an item dialog: a project folder picked from the
// project's folder tree, the uninstaller's file extensions with their
// sub-extensions, and the language maps (which installer languages fall
// back to which). Each is a panel holding a tree; the ones with a tool bar
// also answer their popup menus' operations on the node under the mouse.
//
// Stored values:
// - folders tree: the folder key of the selected node;
// - sub-extensions: CR LF lines, each an extension then its
//   sub-extensions, ";"-separated (extensions compare ignoring case);
// - language map: the body of a section of unsectioned entries S=T (source
//   S falls back to target T), and #T=T for a target without sources.
//
// Operations that open a dialog remember their acting node by its names,
// never by the node: the tree may be rebuilt while the dialog is up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_PathFields.h" // TGrid_PanelToolBar
#include "ui/vcl/TreeNT.h"

class TMFldStream;
struct TMainStream_Info;

// The record the main window's tree machinery fills and searches a panel
// tree through: its definition table and the change callback.
struct TPanelTreeSlot {
  std::unique_ptr<TMFldStream> Definition;
  TTreeNT* Tree = nullptr;
  std::function<void()> Changed;
  ~TPanelTreeSlot();
};

class TGrid_PanelTree : public TPanel {
public:
  explicit TGrid_PanelTree(TComponent* AOwner);
  ~TGrid_PanelTree() override;

  TTreeNT* Tree = nullptr;
  TPanelTreeSlot Binding;

  // The tree's selection changed (Sender and Node both given: the main
  // window hears of it); the cell's value is stored.
  virtual void NodeChanged(TObject* Sender, TTreeNTNode* Node);
  virtual void PanelTreeChanged() {}

protected:
  // Above 0 while the nodes are rebuilt: the passing selections are no
  // changes of the user's.
  int32_t FBuilding = 0;
  // The main window's change handler of its trees (none without it).
  TTVChangedEvent FMainChanged;
};

class TGrid_PanelTree_ToolBar : public TGrid_PanelTree {
public:
  explicit TGrid_PanelTree_ToolBar(TComponent* AOwner);
  TGrid_PanelToolBar* Bar = nullptr;
};

class TGrid_FoldersTree : public TGrid_PanelTree {
public:
  explicit TGrid_FoldersTree(TComponent* AOwner);

  // Shows the folders of Store (or, with a file table, that table's output
  // folders) and selects the folder of Key.
  void SetSource(const Str& Key, const Str& FolderText, TMainStream_Info* Store,
                 TMainStream_Info* FileTable, const Str& RootText);
  // Mode: the flag handed to the main window's rebuild for stores other
  // than the shortcut folders.
  void Rebuild(bool Mode = false);
  // The folder key of the selected node; empty without a selection.
  Str Value();

  TMainStream_Info* ItemStore = nullptr;
  TMainStream_Info* FileTable = nullptr;
  uint8_t HasFileTable = 0;
  Str FolderText;
  Str RootText;
};

// The base of the two trees whose nodes come from a stored text: each node
// carries a key (an extension or a language code).
class TGrid_TextTree : public TGrid_PanelTree_ToolBar {
public:
  explicit TGrid_TextTree(TComponent* AOwner) : TGrid_PanelTree_ToolBar(AOwner) {}
  // The stored text in, the tree's text out.
  virtual void LoadValue(const Str& Text) = 0;
  virtual Str Value() const = 0;
  // An operation of the popup menu by name on Node (null: the selected
  // node); false when the tree has no operation of that name.
  virtual bool RunOperation(const char* Operation, TTreeNTNode* Node) = 0;
  Str NodeKey(const TTreeNTNode* Node) const;
  // The definition row of a node of this tree (-1 for none).
  int32_t RowOfNode(const TTreeNTNode* Node) const;
  void NodeChanged(TObject* Sender, TTreeNTNode* Node) override;
  virtual void UpdateButtons() = 0;

protected:
  // Rebuilds from (caption, key) entries; a child's entry follows its
  // parent's with Level 1. Selects the node of the keys (none: no node).
  struct TNodeEntry {
    Str Caption, Key;
    int32_t Level = 0;
  };
  void BuildNodes(const std::vector<TNodeEntry>& Entries, const char* PopupName);
  bool SelectByKeys(const Str& TopKey, const Str& SubKey);
  // The acting node: Node when it is still one of this tree's, else the
  // selected node.
  TTreeNTNode* ActingNode(TTreeNTNode* Node) const;
  std::vector<Str> FKeys;
};

class TGrid_SubExtensionsTree : public TGrid_TextTree {
public:
  explicit TGrid_SubExtensionsTree(TComponent* AOwner);
  void LoadValue(const Str& Text) override;
  Str Value() const override;
  bool RunOperation(const char* Operation, TTreeNTNode* Node) override;
  void UpdateButtons() override;

  void AddExtension();
  void AddSubExtension(TTreeNTNode* Node);
  void EditExtension(TTreeNTNode* Node);
  void RemoveExtension(TTreeNTNode* Node);
  void ImportFromProject();

  TToolButton* BtnAdd = nullptr;
  TToolButton* BtnAddSub = nullptr;
  TToolButton* BtnEdit = nullptr;
  TToolButton* BtnRemove = nullptr;
  TToolButton* BtnImport = nullptr;
};

class TGrid_LanguageMapTree : public TGrid_TextTree {
public:
  TGrid_LanguageMapTree(TComponent* AOwner, const char* Section);
  void LoadValue(const Str& Text) override;
  Str Value() const override;
  bool RunOperation(const char* Operation, TTreeNTNode* Node) override;
  void UpdateButtons() override;

  void AddLanguageTo();
  void AddLanguageFrom(TTreeNTNode* Node);
  void RemoveLanguage(TTreeNTNode* Node);
  void ImportFromProject();

  Str SectionName;
  TToolButton* BtnAddTo = nullptr;
  TToolButton* BtnAddFrom = nullptr;
  TToolButton* BtnRemove = nullptr;
  TToolButton* BtnImport = nullptr;

private:
  // The map as the tree shows it, in entry order.
  std::vector<std::pair<Str, Str>> FMap;
  void ShowMap(const Str& SelectTarget, const Str& SelectSource);
};

class TGrid_LanguageMapTree_Base : public TGrid_LanguageMapTree {
public:
  explicit TGrid_LanguageMapTree_Base(TComponent* AOwner)
      : TGrid_LanguageMapTree(AOwner, "LANGMAP") {}
};

class TGrid_LanguageMapTree_Install : public TGrid_LanguageMapTree {
public:
  explicit TGrid_LanguageMapTree_Install(TComponent* AOwner)
      : TGrid_LanguageMapTree(AOwner, "LANGMAPINST") {}
};

// ---- The stored formats (portable helpers the trees work on) ----

// Sub-extension lines: each line split at ";" (empty items dropped), empty
// lines dropped; and back.
std::vector<std::vector<Str>> ParseSubExtensions(const Str& Text);
Str JoinSubExtensions(const std::vector<std::vector<Str>>& Lines);
// Why a name cannot be an extension ("" when it can): it would split or
// merge the stored entries.
Str SubExtensionNameFault(const Str& Name);

// Language-map entries of a section body, in order; and back (CR LF after
// each entry).
std::vector<std::pair<Str, Str>> ParseLanguageMap(const Str& Body);
Str JoinLanguageMap(const std::vector<std::pair<Str, Str>>& Map);
// Maps L to T as "Add language to map from" does: a target L leaves would
// keep no source becomes #U=U; a #T entry gives way.
void MapLanguageTo(std::vector<std::pair<Str, Str>>& Map, const Str& L, const Str& T);

// The body of a section of the project settings, and its replacement
// (an empty body removes the section).
Str ReadGlobalSection(const Str& Section);
void WriteGlobalSection(const Str& Section, const Str& Body);

// An operation of a tool-bar tree by name ("AddExtension", "RemoveLanguage"
// ...) on Node, the node under the right click (null: the selected one).
// False when Tree is not the inner tree of such a panel.
bool RunPanelTreeOperation(TControl* Tree, const char* Operation, TTreeNTNode* Node);

// The classes for the grid's kinds, the load and store routines of their
// bindings, and the popup-menu operations (chained before any handler
// already installed).
void RegisterPanelTreeClasses();
