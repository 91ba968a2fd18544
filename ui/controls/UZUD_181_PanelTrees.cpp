/*
 * Turns stored project text into editable trees and back: folder trees, file-extension groups and
 * language maps. For the text trees a load routine parses the text and BuildNodes makes nodes,
 * definition rows and keys from it; an edit asks the user, changes a copy of the entries, loads
 * that and reports the change, and the store routine writes the tree's value when it differs.
 * FBuilding is raised while code changes nodes, so that those changes are not taken for the
 * user's. After a dialog the edits look names up again, since a reload may have replaced the node
 * they began with.
 */
#include "ui/controls/UZUD_181_PanelTrees.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListLangsOneSelect.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

namespace {

// A popup name is used twice by BuildNodes: it is stored in each definition row and it selects the
// menu attached to the tree.
constexpr char PopupSubExtensions[] = "PU_Tree_SubExtensions";
constexpr char PopupLangsMap[] = "PU_Tree_LangsMap";
// The extensions import falls back to this section and key when the tree has no cell binding, or
// one whose section or key is empty.
constexpr char SecUninstallCmd[] = "UNINSTALLCMD";
constexpr char KeySubExts[] = "SUBEXTS";

// Extensions and language codes compare ignoring the case of ASCII letters.
bool SameName(const Str& A, const Str& B) {
  const std::string_view a = A.View(), b = B.View();
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Adding 32 within A to Z turns 'T' (84) into 't' (116) whatever the locale; bytes outside
    // that range must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The message texts here write a line break as "|n", so names pass through this before they are
// put into one.
Str Quoted(const Str& Name) {
  return QuoteMessageArg(Name);
}

// Recognises the map keys of the form "#code", which keep a target language that has no source;
// the length test guards the read of an empty key.
bool StartsWithHash(const Str& Key) {
  return Key.Length() > 0 && Key.View()[0] == '#';
}

// The body of Section in Text (empty when absent).
Str SectionBody(const Str& Text, const Str& Section) {
  TIniLocation L{};
  // The empty key asks for the section as a whole instead of one entry in it.
  if (!LocateIniEntry(Text, Section, Str(), &PrjIniSyntaxRaw, 0, 0, L)) return Str();
  // A body that is empty, or whose start and length would reach past the end of Text, gives the
  // same empty result as a missing section.
  if (L.BodyStart < 0 || L.BodyLength <= 0 || L.BodyStart + L.BodyLength > Text.Length())
    return Str();
  return Str(std::string_view(Text.c_str() + L.BodyStart, static_cast<size_t>(L.BodyLength)));
}

// The settings text of a project file of the current format. Any other
// file, or one whose settings do not read, is refused with a message and
// changes nothing.
bool ReadProjectSettings(const Str& File, Str& Settings) {
  Str Data;
  // Read and write sharing are both allowed, so that a project open elsewhere does not have to be
  // closed for the import.
  ReadFileToStr(File, fmRead | fmShareRead | fmShareWrite, Data);
  TZUDProjectInfo Info;
  if (Data.Length() > 0) ReadProjectFileTag(Data.c_str(), Data.Length(), Info);
  if (Info.TagKind != tkZUD01) {
    MsgError(Str("Import"), Str("The file '") + Quoted(File) +
                                Str("'|nis not a project file of the current format.|n"
                                    "Nothing was imported."));
    return false;
  }
  const int32_t State = ReadFileStateEntry(Data.c_str(), Data.Length());
  if (!ReadGlobalEntry(Data.c_str(), Data.Length(), State, Settings)) {
    MsgError(Str("Import"), Str("The settings of the project '") + Quoted(File) +
                                Str("'|ncannot be read: the file is damaged.|n"
                                    "Nothing was imported."));
    return false;
  }
  return true;
}

// The open dialog of the two imports; the chosen file's folder becomes the
// last import folder. Empty when cancelled.
Str AskImportProject(const char* Title, Str& LastFolder,
                     const std::function<void(const Str&)>& StoreFolder) {
  Str File;
  OpenFileDialogOpts(Str(Title), Str(), Str("Project file (*.zud)|*.zud"), LastFolder,
                     ofHideReadOnly | ofFileMustExist, File);
  // A cancelled dialog returns here, before the folder is stored, so the last import folder stays
  // as it was.
  if (File.Empty()) return File;
  Str Folder;
  GetFolderPart(File, Folder);
  LastFolder = Folder;
  if (StoreFolder) StoreFolder(Folder);
  return File;
}

// The code of a language-list entry: the catalogue gives its name, then
// (after byte 0x02) its code.
Str EntryCode(const Str& Entry) {
  // "German", 0x02, "de" gives "de", and a further 0x02 with more text after it is cut off.
  // Without a separator the result is empty, which ChooseLanguage takes as an entry that cannot be
  // picked.
  const std::string_view v = Entry.View();
  const size_t p = v.find('\x02');
  if (p == std::string_view::npos) return Str();
  std::string_view c = v.substr(p + 1);
  const size_t e = c.find('\x02');
  if (e != std::string_view::npos) c = c.substr(0, e);
  return Str(c);
}

bool Contains(const std::vector<Str>& List, const Str& Name) {
  for (const Str& S : List)
    if (SameName(S, Name)) return true;
  return false;
}

// One language of the catalogue other than the excluded codes.
bool ChooseLanguage(const std::vector<Str>& Excluded, Str& Code) {
  // False covers a missing catalogue, a list already in use, a cancelled dialog and an Ok without
  // a usable entry; callers simply stop on it.
  if (!Info_LangCatalogue.Stream) return false;
  TFormLangsListOneSelect* F = CreateLangsListOneSelect();
  if (!F) return false; // one is open already
  TWeak<TFormLangsListOneSelect> Alive(F);
  F->FillFromStream(*Info_LangCatalogue.Stream, false, Str("Get language"));
  TStrings& Items = F->LBLangsList->Items();
  Items.BeginUpdate();
  // Counting down keeps the remaining indexes valid, since deleting an entry moves those behind it
  // up by one.
  for (int32_t I = Items.Count() - 1; I >= 0; --I) {
    const Str C = EntryCode(Items[I]);
    if (C.Empty() || Contains(Excluded, C)) Items.Delete(I);
  }
  Items.EndUpdate();
  // The form may be destroyed while its modal loop runs; Alive is tested after Execute returns and
  // before F is used again.
  bool Ok = F->Execute() == mrOk && Alive;
  if (Ok) {
    Code = EntryCode(F->GetSelected());
    Ok = !Code.Empty();
  }
  // Needed on the cancel path too, or the next CreateLangsListOneSelect would give null. It goes
  // through the form's own weak pointer, so a form that is already gone is no problem.
  FreeLangsListOneSelect();
  return Ok;
}

// A code for which no name is found is shown as itself, so its node never has an empty caption.
Str LanguageCaption(const Str& Code) {
  Str Name;
  GetLanguageNameByCode(Code, Name);
  return Name.Empty() ? Code : Name;
}

// ---- Language-map entries ----
using TMap = std::vector<std::pair<Str, Str>>;

// A map pairs a source code with its target code, and is a vector because the order of entries
// decides the order of the nodes. The pair "de", "en" maps de to en, while "#fr", "fr" keeps fr as
// a target without sources.
int32_t FindKey(const TMap& M, const Str& Key) {
  for (size_t i = 0; i < M.size(); ++i)
    if (SameName(M[i].first, Key)) return static_cast<int32_t>(i);
  return -1;
}

// Empty means that the key is absent; ParseLanguageMap drops entries with an empty value, so the
// two cases do not mix.
Str ValueOf(const TMap& M, const Str& Key) {
  const int32_t i = FindKey(M, Key);
  return i < 0 ? Str() : M[static_cast<size_t>(i)].second;
}

// An existing key keeps its place and its spelling and gets the new value; a new one goes to the
// end. This keeps keys unique without regard to case.
void WriteKey(TMap& M, const Str& Key, const Str& Value) {
  const int32_t i = FindKey(M, Key);
  if (i >= 0)
    M[static_cast<size_t>(i)].second = Value;
  else
    M.emplace_back(Key, Value);
}

void DeleteKey(TMap& M, const Str& Key) {
  const int32_t i = FindKey(M, Key);
  if (i >= 0) M.erase(M.begin() + i);
}

// Changes the key in place, keeping position and value. It does not look for an entry already
// named New, so the caller has to rule that out.
void RenameKey(TMap& M, const Str& Old, const Str& New) {
  const int32_t i = FindKey(M, Old);
  if (i >= 0) M[static_cast<size_t>(i)].first = New;
}

// Counts "#" entries as well, so a target without sources is found too; HasSource differs from it
// in just that.
bool IsTarget(const TMap& M, const Str& Code) {
  for (const auto& E : M)
    if (SameName(E.second, Code)) return true;
  return false;
}

// A source of the target: a plain key (not "#"-form) whose value it is.
bool HasSource(const TMap& M, const Str& Target) {
  for (const auto& E : M)
    if (!StartsWithHash(E.first) && SameName(E.second, Target)) return true;
  return false;
}

// Builds the key under which a target without sources is kept: "fr" becomes "#fr", with "fr" as
// the value.
Str HashKey(const Str& Code) {
  return Str("#") + Code;
}

} // namespace

// ======================================================================
// Stored formats
// ======================================================================

std::vector<std::vector<Str>> ParseSubExtensions(const Str& Text) {
  std::vector<std::vector<Str>> Lines;
  const std::string_view v = Text.View();
  size_t p = 0;
  // The text splits at either line-break character, so CR LF produces an extra blank line that is
  // dropped below for having no items.
  while (p <= v.size()) {
    size_t e = v.find_first_of("\r\n", p);
    if (e == std::string_view::npos) e = v.size();
    const std::string_view Line = v.substr(p, e - p);
    std::vector<Str> Items;
    size_t q = 0;
    while (q <= Line.size()) {
      size_t s = Line.find(';', q);
      if (s == std::string_view::npos) s = Line.size();
      // Empty items between or after semicolons are skipped: "htm;;html;" gives htm and html.
      // Blanks are kept as part of a name.
      if (s > q) Items.emplace_back(Line.substr(q, s - q));
      q = s + 1;
    }
    // Lines without items are left out, so callers may read the first item of any parsed line
    // without a test.
    if (!Items.empty()) Lines.push_back(std::move(Items));
    p = e + 1;
  }
  return Lines;
}

Str JoinSubExtensions(const std::vector<std::vector<Str>>& Lines) {
  std::string T;
  for (const auto& L : Lines) {
    if (L.empty()) continue;
    // The break goes between lines and not after the last one, unlike JoinLanguageMap, which ends
    // each entry with CR LF. The store routine compares such joined texts, so both sides must be
    // made here.
    if (!T.empty()) T += "\r\n";
    for (size_t i = 0; i < L.size(); ++i) {
      if (i) T += ';';
      T += L[i].View();
    }
  }
  return Str(std::string_view(T));
}

// An empty result means the name can be stored. The refused characters are those that would split
// or cut the name when the joined text is parsed again: "a;b" would come back as two extensions.
Str SubExtensionNameFault(const Str& Name) {
  const std::string_view v = Name.View();
  if (v.find_first_not_of(" \t") == std::string_view::npos)
    return Str("A file extension cannot be empty or only blanks.");
  if (v.find(';') != std::string_view::npos)
    return Str("The file extension '") + Quoted(Name) + Str("'|ncannot hold ';'.");
  if (v.find_first_of("\r\n") != std::string_view::npos || v.find('\0') != std::string_view::npos)
    return Str("A file extension cannot hold a line break.");
  return Str();
}

std::vector<std::pair<Str, Str>> ParseLanguageMap(const Str& Body) {
  TMap M;
  const std::string_view v = Body.View();
  size_t p = 0;
  while (p < v.size()) {
    size_t e = v.find_first_of("\r\n", p);
    if (e == std::string_view::npos) e = v.size();
    std::string_view Line = v.substr(p, e - p);
    p = e + 1;
    const size_t Eq = Line.find('=');
    // A line needs at least one character on both sides of the first "="; comments, blank lines
    // and unfinished entries fail this and vanish from the map.
    if (Eq == std::string_view::npos || Eq == 0 || Eq + 1 >= Line.size()) continue;
    std::string_view Val = Line.substr(Eq + 1);
    // One pair of enclosing quotes is removed, and a value of just two quotes then counts as empty
    // and is skipped.
    if (Val.size() >= 2 && Val.front() == '"' && Val.back() == '"')
      Val = Val.substr(1, Val.size() - 2);
    if (Val.empty()) continue;
    // Written as a key and not appended, so a repeated source keeps its first place and takes the
    // last value: "de=en" followed by "DE=fr" gives one entry, de=fr.
    WriteKey(M, Str(Line.substr(0, Eq)), Str(Val));
  }
  return M;
}

Str JoinLanguageMap(const std::vector<std::pair<Str, Str>>& Map) {
  std::string T;
  for (const auto& E : Map) {
    T += E.first.View();
    T += '=';
    T += E.second.View();
    T += "\r\n";
  }
  return Str(std::string_view(T));
}

// Makes L a source of T while no target gets lost and T loses its "#" entry. Which of the three
// ways is taken depends on whether L leaves its old target U without sources, and on whether T has
// been without any so far.
void MapLanguageTo(std::vector<std::pair<Str, Str>>& M, const Str& L, const Str& T) {
  const Str U = ValueOf(M, L);
  // The outcome is tried on a copy first, since U's remaining sources can only be judged once L
  // points to T.
  TMap After = M;
  WriteKey(After, L, T);
  if (!U.Empty() && !HasSource(After, U)) {
    // L was the only source of U: U stays, as a target without sources.
    RenameKey(M, L, HashKey(U));
    // With de=fr and #en=en, mapping de to en renames the first entry to #fr, appends de=en and
    // drops #en, leaving #fr=fr and de=en.
    WriteKey(M, L, T);
    DeleteKey(M, HashKey(T));
  } else if (FindKey(M, HashKey(T)) >= 0) {
    // T had no source until now: its "#" entry becomes the entry of L, which keeps T's place among
    // the targets. #en=en with L = de turns into de=en. L's old entry goes first, or the rename
    // would leave L in the map twice.
    DeleteKey(M, L);
    RenameKey(M, HashKey(T), L);
  } else {
    // T has sources already, so L is taken from its old place and added at the end, which makes it
    // the last source of T. The same happens when L belonged to T before.
    DeleteKey(M, L);
    WriteKey(M, L, T);
    DeleteKey(M, HashKey(T));
  }
}

Str ReadGlobalSection(const Str& Section) {
  // The blank lines a section keeps before the next one are no entries.
  const Str Body = SectionBody(PrjGlobalText, Section);
  std::string_view B = Body.View();
  while (!B.empty() && (B.back() == '\r' || B.back() == '\n')) B.remove_suffix(1);
  if (B.empty()) return Str();
  // Exactly one line break ends the result however many were there, so entries can be compared or
  // appended without blank lines in between.
  return Str(std::string(B) + "\r\n");
}

void WriteGlobalSection(const Str& Section, const Str& Body) {
  if (Section.Empty()) return;
  // The call with an empty key and value addresses the whole section, so the new body takes the
  // place of the old one instead of being merged with it.
  SetIniValue(PrjGlobalText, Section, Str(), Str(), &PrjIniSyntax, 0, 0);
  if (!Body.Empty()) AppendToIniSection(PrjGlobalText, Section, Body);
}

// ======================================================================
// The panel tree
// ======================================================================

TPanelTreeSlot::~TPanelTreeSlot() = default;

TGrid_PanelTree::TGrid_PanelTree(TComponent* AOwner) : TPanel(AOwner) {
  SetTreeCellPanelLook(this, AOwner);

  // The definition table has to exist before the main window is bound to the tree below, because
  // the binding is given a pointer to it.
  Binding.Definition = CreateTreeDefinitionTable();
  Tree = new TTreeNT(this);
  Tree->SetParent(this);
  Tree->SetOptions(toAutoExpand | toAutoScroll | toEvenHeight | toPreventEmptySelection |
                   toReadOnly | toShowButtons | toShowLines | toShowRoot);
  Tree->SetBorderStyle(bsNone);
  Tree->SetAlign(alClient);
  Tree->SetItemHeight(ScaleByScreenFactor(16));
  Binding.Tree = Tree;
  Binding.Changed = [this] { PanelTreeChanged(); };
  // The main window draws the nodes and keeps what is expanded; its change
  // handler is heard through NodeChanged.
  if (ControlServices.BindMainWindowTree)
    ControlServices.BindMainWindowTree(Tree, Binding.Definition.get(), false);
  // Taken after the binding, which may have set a handler of its own; replacing OnChange without
  // keeping that one would cut the main window off.
  FMainChanged = Tree->OnChange;
  Tree->OnChange = [this](TObject* Sender, TTreeNTNode* Node) { NodeChanged(Sender, Node); };
}

// The tree is owned by this panel and outlives this destructor body, so its handler, which
// captures the panel, has to be cleared here.
TGrid_PanelTree::~TGrid_PanelTree() {
  // The change callback names this panel: nothing may call it from here on.
  Binding.Changed = nullptr;
  if (Tree) Tree->OnChange = nullptr;
}

void TGrid_PanelTree::NodeChanged(TObject* Sender, TTreeNTNode* Node) {
  if (FBuilding) return;
  if (Sender && Node && FMainChanged) {
    // The main window's handler may destroy this panel. It is called through a local copy, because
    // the member would be destroyed while running, and the weak pointer tells whether members may
    // still be touched.
    TWeak<TGrid_PanelTree> Self(this);
    const auto H = FMainChanged;
    H(Sender, Node);
    if (!Self) return;
  }
  FieldChanged(this, 0);
}

// The base constructor has already created the tree with client alignment, so the bar takes the
// top and the tree fills what is left.
TGrid_PanelTree_ToolBar::TGrid_PanelTree_ToolBar(TComponent* AOwner) : TGrid_PanelTree(AOwner) {
  Bar = new TGrid_PanelToolBar(this);
  Bar->SetAlign(alTop);
}

// ======================================================================
// Folders tree
// ======================================================================

TGrid_FoldersTree::TGrid_FoldersTree(TComponent* AOwner) : TGrid_PanelTree(AOwner) {}

// The sources are stored before Rebuild reads them, and the node for Key is selected last because
// it exists only after the nodes have been built.
void TGrid_FoldersTree::SetSource(const Str& Key, const Str& AFolderText, TMainStream_Info* Store,
                                  TMainStream_Info* AFileTable, const Str& ARootText) {
  FolderText = AFolderText;
  RootText = ARootText;
  ItemStore = Store;
  FileTable = AFileTable;
  HasFileTable = AFileTable ? 1 : 0;
  Rebuild(false);
  if (ControlServices.SelectFolderNodeByKey) ControlServices.SelectFolderNodeByKey(Key, &Binding);
}

// Refills the tree from the stored sources and then reports a change. Before SetSource has given
// an item store it does nothing, not even report.
void TGrid_FoldersTree::Rebuild(bool Mode) {
  if (!ItemStore) return;
  {
    ++FBuilding;
    // Lowers the counter when the block is left, by an exception too; a counter left raised would
    // mute the tree's changes for good.
    struct TDone {
      int32_t& N;
      ~TDone() { --N; }
    } Done{FBuilding};
    if (HasFileTable) {
      if (ControlServices.BuildFoldersTreeFromTable)
        ControlServices.BuildFoldersTreeFromTable(Tree, FileTable, ItemStore, RootText, &Binding);
    } else {
      // The shortcut folders show the private folders unless the project
      // installs per machine.
      const bool M = ItemStore == &Info_LinksFolders ? !IsPerMachineInstall() : Mode;
      if (ControlServices.RebuildFoldersTree)
        ControlServices.RebuildFoldersTree(Tree, ItemStore, &Binding, M, FolderText, RootText);
    }
  }
  FieldChanged(this, 0);
}

Str TGrid_FoldersTree::Value() {
  Str Key;
  // Without the service, Key stays empty and so does the result.
  if (ControlServices.GetSelectedFolderKey) ControlServices.GetSelectedFolderKey(Tree, Key);
  return Key;
}

// ======================================================================
// Trees of a stored text
// ======================================================================

int32_t TGrid_TextTree::RowOfNode(const TTreeNTNode* Node) const {
  const TMFldStream* T = Binding.Definition.get();
  // Null and nodes of another tree have no row; ids are matched by a linear search, so the cost
  // grows with the number of nodes.
  if (!Node || Node->Tree() != Tree || !T) return -1;
  const auto Id = static_cast<int32_t>(Node->Id());
  for (int32_t R = 0, N = T->RowCount(); R < N; ++R)
    if (T->GetInteger(tcNodeHandle, R) == Id) return R;
  return -1;
}

// BuildNodes appends one key for each definition row, so the row number is also the index into
// FKeys. A node without a row gives an empty key.
Str TGrid_TextTree::NodeKey(const TTreeNTNode* Node) const {
  const int32_t R = RowOfNode(Node);
  return R >= 0 && static_cast<size_t>(R) < FKeys.size() ? FKeys[static_cast<size_t>(R)] : Str();
}

void TGrid_TextTree::NodeChanged(TObject* Sender, TTreeNTNode* Node) {
  if (FBuilding) return;
  TGrid_PanelTree::NodeChanged(Sender, Node);
  UpdateButtons();
}

// Replaces all nodes with Entries, which must list each top node directly before its children.
// Keys identify a node across rebuilds, so the closed state survives as long as the key does; a
// renamed extension has a new key and comes open.
void TGrid_TextTree::BuildNodes(const std::vector<TNodeEntry>& Entries, const char* PopupName) {
  ++FBuilding;
  // The extensions the user closed stay closed; new ones come open.
  std::vector<Str> Closed;
  // The old table and keys are read before either is cleared below, as they are the only record of
  // what was closed.
  if (const TMFldStream* Old = Binding.Definition.get())
    for (int32_t R = 0, N = Old->RowCount(); R < N && static_cast<size_t>(R) < FKeys.size(); ++R)
      if (!(Old->GetInteger(tcNodeMode, R) & nmExpanded))
        Closed.push_back(FKeys[static_cast<size_t>(R)]);
  TTreeNTNodes* Items = Tree->Items();
  Items->BeginUpdate();
  Items->Clear();
  FKeys.clear();
  // One definition row per node, the node naming it by its id as the main
  // window's trees do.
  Binding.Definition = CreateTreeDefinitionTable();
  TMFldStream& T = *Binding.Definition;
  TTreeNTNode* Top = nullptr;
  for (const TNodeEntry& E : Entries) {
    TTreeNTNode* N;
    // A child entry that comes before any top entry is added as a top node itself, since there is
    // nothing to hang it on.
    if (E.Level == 0 || !Top)
      N = Top = Items->Add(nullptr, E.Caption);
    else
      N = Items->AddChild(Top, E.Caption);
    N->Data = static_cast<intptr_t>(N->Id());
    const int32_t R = AppendTreeRow(T);
    T.SetString(tcTreeS, R, E.Caption);
    T.SetInteger(tcType, R, 0x10);
    T.SetString(tcPopUp, R, Str(PopupName));
    // The flag is just recorded at this point; the node itself is opened in the loop below, once
    // its children have been added.
    T.SetInteger(tcNodeMode, R, Contains(Closed, E.Key) ? 0 : nmExpanded);
    T.SetInteger(tcNodeHandle, R, static_cast<int32_t>(N->Id()));
    T.SetInteger(tcTreeObject, R, static_cast<int32_t>(Tree->Id()));
    FKeys.push_back(E.Key);
  }
  for (TTreeNTNode* N = Items->GetFirstNode(); N; N = N->GetNextSibling()) {
    const int32_t R = RowOfNode(N);
    if (R >= 0 && (T.GetInteger(tcNodeMode, R) & nmExpanded) && N->Count() > 0) N->Expand(false);
  }
  Items->EndUpdate();
  // The definition table is a new object after each build, so the main window has to be bound
  // again to the current one.
  if (ControlServices.BindMainWindowTree) ControlServices.BindMainWindowTree(Tree, &T, false);
  if (ControlServices.PanelPopupMenu)
    if (TPopupMenu* M = ControlServices.PanelPopupMenu(PopupName)) Tree->SetPopupMenu(M);
  --FBuilding;
}

// Finds the top node by key and, unless SubKey is empty, a child below it. False means that
// nothing matched and the selection was left alone; callers use this to try again with the top key
// by itself.
bool TGrid_TextTree::SelectByKeys(const Str& TopKey, const Str& SubKey) {
  TTreeNTNode* Found = nullptr;
  for (TTreeNTNode* T = Tree->Items()->GetFirstNode(); T && !Found; T = T->GetNextSibling()) {
    if (!SameName(NodeKey(T), TopKey)) continue;
    Found = T;
    if (!SubKey.Empty()) {
      Found = nullptr;
      for (TTreeNTNode* C = T->GetFirstChild(); C; C = C->GetNextSibling())
        if (SameName(NodeKey(C), SubKey)) {
          Found = C;
          break;
        }
      // The search ends at the first top node with this key even if the child is missing there, so
      // Found stays null and the result is false.
      break;
    }
  }
  if (!Found) return false;
  // The selection is made silently: with FBuilding raised, NodeChanged neither stores nor updates
  // the buttons, which is why the edits do both themselves afterwards.
  ++FBuilding;
  Tree->SetSelected(Found);
  Found->MakeVisible();
  --FBuilding;
  return true;
}

// The toolbar buttons pass null and thereby act on the selection, while the popup menu passes the
// clicked node. The result is null when nothing is selected, and callers test for that.
TTreeNTNode* TGrid_TextTree::ActingNode(TTreeNTNode* Node) const {
  // The node of the right click counts only while it is still one of this
  // tree's (compared by address before anything is read from it).
  if (Node)
    for (TTreeNTNode* K = Tree->Items()->GetFirstNode(); K; K = K->GetNext())
      if (K == Node) return Node;
  return Tree->Selected();
}

// ======================================================================
// Sub-extensions
// ======================================================================

namespace {

// Looks at the first item of each line, the extension itself, so a name that occurs as a
// sub-extension elsewhere is not found.
int32_t FindLine(const std::vector<std::vector<Str>>& Lines, const Str& Ext) {
  for (size_t i = 0; i < Lines.size(); ++i)
    if (!Lines[i].empty() && SameName(Lines[i][0], Ext)) return static_cast<int32_t>(i);
  return -1;
}

// Index of Name among the items of Line from First on; -1 when absent.
int32_t FindItem(const std::vector<Str>& Line, const Str& Name, size_t First) {
  // First = 1 leaves out the extension at the head of the line, First = 0 includes it in a
  // duplicate test.
  for (size_t i = First; i < Line.size(); ++i)
    if (SameName(Line[i], Name)) return static_cast<int32_t>(i);
  return -1;
}

// The extension is part of the key, because the same sub-extension may stand under several: html
// below htm has the key "htm.html".
Str SubKey(const Str& Top, const Str& Sub) {
  return Top + Str(".") + Sub;
}

// Cancelling and an unusable name both give false, the second after a message; the user is not
// asked again.
bool AskName(const std::function<bool(Str&)>& Ask, Str& Name) {
  if (!Ask || !Ask(Name)) return false;
  const Str Fault = SubExtensionNameFault(Name);
  if (Fault.Empty()) return true;
  MsgError(Str("Error"), Fault);
  return false;
}

Str PresentText(const Str& Name) {
  return Str("The file extension '") + Quoted(Name) + Str("'|nis already present.");
}

Str PresentInGroupText(const Str& Name) {
  return Str("The file extension '") + Quoted(Name) + Str("'|nis already present in the group.");
}

} // namespace

TGrid_SubExtensionsTree::TGrid_SubExtensionsTree(TComponent* AOwner) : TGrid_TextTree(AOwner) {
  TToolBar_Bar* B = Bar->ToolBar;
  B->Images = ControlServices.ItemBarEnabledList;
  B->DisabledImages = ControlServices.ItemBarDisabledList;
  BtnAdd = B->AddButton(0, Str("Add extension"), [this](TObject*) { AddExtension(); });
  BtnAddSub =
      B->AddButton(48, Str("Add sub-extension"), [this](TObject*) { AddSubExtension(nullptr); });
  BtnEdit = B->AddButton(1, Str("Edit extension"), [this](TObject*) { EditExtension(nullptr); });
  BtnRemove =
      B->AddButton(2, Str("Remove extension"), [this](TObject*) { RemoveExtension(nullptr); });
  B->AddSeparator();
  BtnImport = B->AddButton(13, Str("Import structure from project"),
                           [this](TObject*) { ImportFromProject(); });
  // Both stay disabled until a load calls UpdateButtons and finds nodes in the tree.
  BtnEdit->SetEnabled(false);
  BtnRemove->SetEnabled(false);
  B->SetBorderWidth(0);
  B->ButtonWidth = 22;
  B->ButtonHeight = 22;
  B->SetHeight(22);
  // Runs after the last button has been added so that it reaches them all; separators keep their
  // own width.
  for (int32_t I = 0; I < B->ButtonCount(); ++I)
    if (TToolButton* Btn = B->Buttons(I))
      if (Btn->Style() != tbsSeparator) Btn->SetWidth(22);
  FitToolBarWidth(B);
}

void TGrid_SubExtensionsTree::LoadValue(const Str& Text) {
  // The selection survives a reload when its names are still there.
  const TTreeNTNode* S = Tree->Selected();
  // The keys are copied now, because BuildNodes removes the nodes that S points into.
  const Str OldTop = S ? NodeKey(S->Parent() ? S->Parent() : S) : Str();
  const Str OldSub = S && S->Parent() ? NodeKey(S) : Str();
  std::vector<TNodeEntry> Entries;
  for (const auto& Line : ParseSubExtensions(Text))
    for (size_t i = 0; i < Line.size(); ++i)
      Entries.push_back({Line[i], i ? SubKey(Line[0], Line[i]) : Line[0], i ? 1 : 0});
  BuildNodes(Entries, PopupSubExtensions);
  // If the sub-extension is gone, its extension is selected instead. Loading reports no change, so
  // a value read from the project is not written back by it.
  if (!OldTop.Empty() && !SelectByKeys(OldTop, OldSub)) SelectByKeys(OldTop, Str());
  UpdateButtons();
}

// Reads the node captions, which here are the stored names themselves; the language trees show
// names in place of codes and have to use the keys.
Str TGrid_SubExtensionsTree::Value() const {
  std::vector<std::vector<Str>> Lines;
  for (TTreeNTNode* T = Tree->Items()->GetFirstNode(); T; T = T->GetNextSibling()) {
    Lines.push_back({T->Text()});
    for (TTreeNTNode* C = T->GetFirstChild(); C; C = C->GetNextSibling())
      Lines.back().push_back(C->Text());
  }
  return JoinSubExtensions(Lines);
}

void TGrid_SubExtensionsTree::UpdateButtons() {
  const bool Any = Tree->Items()->Count() > 0;
  BtnEdit->SetEnabled(Any);
  BtnRemove->SetEnabled(Any);
  BtnAddSub->SetEnabled(Any);
}

// True says that the name was recognised, even if the user then cancelled; false lets the caller
// pass the operation on to another handler. A null name matches nothing.
bool TGrid_SubExtensionsTree::RunOperation(const char* Operation, TTreeNTNode* Node) {
  const std::string_view Op = Operation ? Operation : "";
  if (Op == "AddExtension")
    AddExtension();
  else if (Op == "AddSubExtension")
    AddSubExtension(Node);
  else if (Op == "EditExtension")
    EditExtension(Node);
  else if (Op == "RemoveExtension")
    RemoveExtension(Node);
  else if (Op == "ImportFromProject")
    ImportFromProject();
  else
    return false;
  return true;
}

void TGrid_SubExtensionsTree::AddExtension() {
  Str Name;
  if (!AskName(ControlServices.AskExtensionName, Name)) return;
  // The text as it stands after the dialog: a reload may have come meanwhile.
  auto Lines = ParseSubExtensions(Value());
  // Compared with the other extensions but not with their sub-extensions, so a name used below one
  // of them may still become an extension itself.
  if (FindLine(Lines, Name) >= 0) {
    MsgError(Str("Error"), PresentText(Name));
    return;
  }
  Lines.push_back({Name});
  LoadValue(JoinSubExtensions(Lines));
  SelectByKeys(Name, Str());
  FieldChanged(this, 0);
  UpdateButtons();
}

void TGrid_SubExtensionsTree::AddSubExtension(TTreeNTNode* Node) {
  TTreeNTNode* N = ActingNode(Node);
  if (!N) return;
  // Copied as text before the dialog opens. On a sub-extension the new name goes to the same
  // group, as its sibling.
  const Str Top = (N->Parent() ? N->Parent() : N)->Text();
  Str Name;
  if (!AskName(ControlServices.AskExtensionName, Name)) return;
  auto Lines = ParseSubExtensions(Value());
  const int32_t I = FindLine(Lines, Top);
  if (I < 0) return; // the extension went while the dialog was up
  auto& Line = Lines[static_cast<size_t>(I)];
  // The search starts at 0, so a sub-extension may not repeat its own extension either.
  if (FindItem(Line, Name, 0) >= 0) {
    MsgError(Str("Error"), PresentInGroupText(Name));
    return;
  }
  Line.push_back(Name);
  const Str TopKey = Line[0];
  LoadValue(JoinSubExtensions(Lines));
  SelectByKeys(TopKey, SubKey(TopKey, Name));
  FieldChanged(this, 0);
  UpdateButtons();
}

void TGrid_SubExtensionsTree::EditExtension(TTreeNTNode* Node) {
  TTreeNTNode* N = ActingNode(Node);
  if (!N) return;
  const bool IsTop = N->Parent() == nullptr;
  const Str Top = (IsTop ? N : N->Parent())->Text();
  const Str Old = N->Text();
  // The current name is handed to the dialog as its starting value and is overwritten by the
  // answer.
  Str Name = Old;
  if (!AskName(ControlServices.AskRenameExtension, Name)) return;
  auto Lines = ParseSubExtensions(Value());
  const int32_t I = FindLine(Lines, Top);
  if (I < 0) return;
  auto& Line = Lines[static_cast<size_t>(I)];
  const int32_t J = IsTop ? 0 : FindItem(Line, Old, 1);
  if (J < 0) return;
  // A renamed extension must differ from the other extensions, and below from its own
  // sub-extensions as well. The entry being renamed is skipped in both tests, so changing htm to
  // HTM is accepted.
  if (IsTop)
    for (size_t K = 0; K < Lines.size(); ++K)
      if (K != static_cast<size_t>(I) && SameName(Lines[K][0], Name)) {
        MsgError(Str("Error"), PresentText(Name));
        return;
      }
  for (size_t K = 0; K < Line.size(); ++K)
    if (K != static_cast<size_t>(J) && SameName(Line[K], Name)) {
      MsgError(Str("Error"), PresentInGroupText(Name));
      return;
    }
  Line[static_cast<size_t>(J)] = Name;
  const Str TopKey = Line[0];
  LoadValue(JoinSubExtensions(Lines));
  SelectByKeys(TopKey, IsTop ? Str() : SubKey(TopKey, Name));
  FieldChanged(this, 0);
  UpdateButtons();
}

void TGrid_SubExtensionsTree::RemoveExtension(TTreeNTNode* Node) {
  TTreeNTNode* N = ActingNode(Node);
  if (!N) return;
  const bool IsTop = N->Parent() == nullptr;
  const Str Top = (IsTop ? N : N->Parent())->Text();
  const Str Name = N->Text();
  const Str Question =
      IsTop ? Str("Do you want to remove the extension '") + Quoted(Name) +
                  Str("'|nand all its sub-extensions?")
            : Str("Do you want to remove the extension '") + Quoted(Name) + Str("'?");
  if (!MsgAskYesNo(Str("Delete confirm"), Question)) return;
  auto Lines = ParseSubExtensions(Value());
  const int32_t I = FindLine(Lines, Top);
  if (I < 0) return;
  auto& Line = Lines[static_cast<size_t>(I)];
  if (IsTop) {
    // The sub-extensions are items of the same line and go with it.
    Lines.erase(Lines.begin() + I);
  } else {
    const int32_t J = FindItem(Line, Name, 1);
    if (J < 0) return;
    Line.erase(Line.begin() + J);
  }
  // For a removed extension, Line no longer refers to its line, so it is read just for a removed
  // sub-extension; its group is then selected.
  const Str TopKey = IsTop ? Str() : Line[0];
  LoadValue(JoinSubExtensions(Lines));
  if (!TopKey.Empty()) SelectByKeys(TopKey, Str());
  FieldChanged(this, 0);
  UpdateButtons();
}

void TGrid_SubExtensionsTree::ImportFromProject() {
  const Str File = AskImportProject("Import extensions mapping from project",
                                    ControlServices.LastSubExtImportFolder,
                                    ControlServices.StoreSubExtImportFolder);
  if (File.Empty()) return;
  // The import shows dialogs, during which the grid may free this tree, so the weak pointer is
  // tested before any member is used.
  TWeak<TControl> Self(this);
  Str Settings;
  if (!ReadProjectSettings(File, Settings) || !Self) return;
  const TCellKeyBinding* B = ControlKeyBinding(this);
  const Str Section = B && !BindingSection(*B).Empty() ? BindingSection(*B) : Str(SecUninstallCmd);
  const Str Key = B && !BindingKey(*B).Empty() ? BindingKey(*B) : Str(KeySubExts);
  // The imported value replaces the current one in the project text, without going through the
  // tree or its store routine.
  WriteIniKeyEncoded(PrjGlobalText, Section, Key, ReadIniKey(Settings, Section, Key));
  MarkProjectModified();
  // A bound tree is refreshed through its cell, which runs the load routine; an unbound one has to
  // read the new text itself.
  if (B)
    FieldRefresh(this);
  else
    LoadValue(ReadIniKey(PrjGlobalText, Section, Key));
}

// ======================================================================
// Language maps
// ======================================================================

TGrid_LanguageMapTree::TGrid_LanguageMapTree(TComponent* AOwner, const char* Section)
    : TGrid_TextTree(AOwner), SectionName(Section) {
  TToolBar_Bar* B = Bar->ToolBar;
  B->Images = ControlServices.ItemBarEnabledList;
  B->DisabledImages = ControlServices.ItemBarDisabledList;
  BtnAddTo = B->AddButton(49, Str("Add language to map to"), [this](TObject*) { AddLanguageTo(); });
  BtnAddFrom = B->AddButton(50, Str("Add language to map from"),
                            [this](TObject*) { AddLanguageFrom(nullptr); });
  BtnRemove =
      B->AddButton(51, Str("Remove language"), [this](TObject*) { RemoveLanguage(nullptr); });
  B->AddSeparator();
  BtnImport =
      B->AddButton(13, Str("Import from project"), [this](TObject*) { ImportFromProject(); });
  // Without nodes there is no target to map to and nothing to remove; adding a target and
  // importing work on an empty tree.
  BtnAddFrom->SetEnabled(false);
  BtnRemove->SetEnabled(false);
  FitToolBarWidth(B);
}

void TGrid_LanguageMapTree::LoadValue(const Str& Text) {
  const TTreeNTNode* S = Tree->Selected();
  // A node's level tells target from source: top nodes carry target codes and their children
  // source codes.
  const Str OldTarget = S ? NodeKey(S->Parent() ? S->Parent() : S) : Str();
  const Str OldSource = S && S->Parent() ? NodeKey(S) : Str();
  // FMap keeps the parsed map besides the nodes, because the edits need its order and its "#"
  // entries.
  FMap = ParseLanguageMap(Text);
  ShowMap(OldTarget, OldSource);
}

void TGrid_LanguageMapTree::ShowMap(const Str& SelectTarget, const Str& SelectSource) {
  // Targets in order of their first entry, each with its sources.
  std::vector<Str> Targets;
  // The entries de=en, #fr=fr and nl=en show en with de and nl below it, then fr. The "#" entry
  // adds its target here and is left out as a source in the loop below.
  for (const auto& E : FMap)
    if (!Contains(Targets, E.second)) Targets.push_back(E.second);
  std::vector<TNodeEntry> Entries;
  for (const Str& T : Targets) {
    Entries.push_back({LanguageCaption(T), T, 0});
    for (const auto& E : FMap)
      if (!StartsWithHash(E.first) && SameName(E.second, T))
        Entries.push_back({LanguageCaption(E.first), E.first, 1});
  }
  BuildNodes(Entries, PopupLangsMap);
  if (!SelectTarget.Empty() && !SelectByKeys(SelectTarget, SelectSource))
    SelectByKeys(SelectTarget, Str());
  UpdateButtons();
}

// Writes the map grouped by target as the tree shows it: en with de and nl, then fr without
// sources, gives de=en, nl=en and #fr=fr.
Str TGrid_LanguageMapTree::Value() const {
  TMap M;
  for (TTreeNTNode* T = Tree->Items()->GetFirstNode(); T; T = T->GetNextSibling()) {
    const Str C = NodeKey(T);
    // A target without children would vanish from a list of source=target lines, so it is written
    // as a "#" entry.
    if (!T->GetFirstChild()) M.emplace_back(HashKey(C), C);
    for (TTreeNTNode* K = T->GetFirstChild(); K; K = K->GetNextSibling())
      M.emplace_back(NodeKey(K), C);
  }
  return JoinLanguageMap(M);
}

void TGrid_LanguageMapTree::UpdateButtons() {
  const bool Any = Tree->Items()->Count() > 0;
  BtnAddFrom->SetEnabled(Any);
  BtnRemove->SetEnabled(Any);
}

bool TGrid_LanguageMapTree::RunOperation(const char* Operation, TTreeNTNode* Node) {
  const std::string_view Op = Operation ? Operation : "";
  if (Op == "AddLanguageTo")
    AddLanguageTo();
  else if (Op == "AddLanguageFrom")
    AddLanguageFrom(Node);
  else if (Op == "RemoveLanguage")
    RemoveLanguage(Node);
  else if (Op == "ImportFromProject")
    ImportFromProject();
  else
    return false;
  return true;
}

void TGrid_LanguageMapTree::AddLanguageTo() {
  std::vector<Str> Used;
  // Neither a source nor a target may become a new target, so both sides are excluded. The "#"
  // keys get in as well, but their targets are excluded already by value.
  for (const auto& E : FMap) {
    Used.push_back(E.first);
    Used.push_back(E.second);
  }
  Str L;
  if (!ChooseLanguage(Used, L)) return;
  TMap M = FMap; // as it stands after the list closed
  if (IsTarget(M, L)) {
    MsgError(Str("Error"), Str("The language '") + Quoted(L) + Str("'\r\nis already present."));
    return;
  }
  // The new target has no source yet and therefore starts as a "#" entry; MapLanguageTo turns that
  // into a real mapping later.
  M.emplace_back(HashKey(L), L);
  LoadValue(JoinLanguageMap(M));
  SelectByKeys(L, Str());
  FieldChanged(this, 0);
  UpdateButtons();
}

void TGrid_LanguageMapTree::AddLanguageFrom(TTreeNTNode* Node) {
  TTreeNTNode* N = ActingNode(Node);
  if (!N) return;
  const Str T = NodeKey(N->Parent() ? N->Parent() : N);
  std::vector<Str> Excluded;
  for (const auto& E : FMap) {
    // A target is never offered as a source, which keeps the edits from building chains, and
    // present sources of T are left out. Sources of other targets stay in the list, and choosing
    // one moves it to T.
    Excluded.push_back(E.second);
    if (SameName(E.second, T)) Excluded.push_back(E.first);
  }
  Str L;
  if (!ChooseLanguage(Excluded, L)) return;
  TMap M = FMap;
  if (!IsTarget(M, T) || IsTarget(M, L)) return; // the map changed under the list
  // If L was the last source of another target, that target remains in the tree without children.
  MapLanguageTo(M, L, T);
  LoadValue(JoinLanguageMap(M));
  SelectByKeys(T, L);
  FieldChanged(this, 0);
  UpdateButtons();
}

void TGrid_LanguageMapTree::RemoveLanguage(TTreeNTNode* Node) {
  TTreeNTNode* N = ActingNode(Node);
  if (!N) return;
  const bool IsSource = N->Parent() != nullptr;
  const Str T = NodeKey(IsSource ? N->Parent() : N);
  const Str S = IsSource ? NodeKey(N) : Str();
  const Str Question = IsSource ? Str("Do you want to remove ") + Quoted(S) + Str("mapping?")
                                : Str("Do you want to remove the language ") + Quoted(T) +
                                      Str("\r\nand all the belonging languages?");
  if (!MsgAskYesNo(Str("Delete confirm"), Question)) return;
  TMap M = FMap;
  if (IsSource) {
    if (!SameName(ValueOf(M, S), T)) return; // no longer a source of T
    DeleteKey(M, S);
    // Removing the last source does not remove its target: de=en without de becomes #en=en.
    if (!HasSource(M, T) && FindKey(M, HashKey(T)) < 0) M.emplace_back(HashKey(T), T);
  } else {
    const size_t Before = M.size();
    // Matching by target removes its sources and its "#" entry together, while entries of other
    // targets keep their order.
    M.erase(std::remove_if(M.begin(), M.end(),
                           [&](const std::pair<Str, Str>& E) { return SameName(E.second, T); }),
            M.end());
    // The target disappeared while the question was open, so there is nothing to load or report.
    if (M.size() == Before) return;
  }
  LoadValue(JoinLanguageMap(M));
  FieldChanged(this, 0);
  SelectByKeys(T, Str());
  UpdateButtons();
}

void TGrid_LanguageMapTree::ImportFromProject() {
  if (SectionName.Empty()) return;
  const Str File = AskImportProject("Import language mapping from project",
                                    ControlServices.LastLangMapImportFolder,
                                    ControlServices.StoreLangMapImportFolder);
  if (File.Empty()) return;
  TWeak<TControl> Self(this);
  Str Settings;
  if (!ReadProjectSettings(File, Settings) || !Self) return;
  // The section body is copied as text, not as parsed entries; parsing happens when the tree loads
  // it.
  WriteGlobalSection(SectionName, SectionBody(Settings, SectionName));
  MarkProjectModified();
  if (ControlKeyBinding(this))
    FieldRefresh(this);
  else
    LoadValue(ReadGlobalSection(SectionName));
}

// ======================================================================
// Registration
// ======================================================================

bool RunPanelTreeOperation(TControl* Tree, const char* Operation, TTreeNTNode* Node) {
  auto* T = dynamic_cast<TTreeNT*>(Tree);
  // The menus know just the inner tree, so its panel is found as the parent. A null tree or one in
  // another kind of panel gives null and then false.
  auto* P = T ? dynamic_cast<TGrid_TextTree*>(T->Parent()) : nullptr;
  if (!P || P->Tree != T) return false;
  return P->RunOperation(Operation, Node);
}

namespace {

template <class T> TControl* Make(TComponent* Owner) {
  return new T(Owner);
}

// The cell's own section comes first, and the section given at construction serves bindings
// without one. Loading and storing both ask here, so they use the same section.
Str SectionOf(const TCellKeyBinding& B, const TGrid_LanguageMapTree& T) {
  const Str S = BindingSection(B);
  return S.Empty() ? T.SectionName : S;
}

} // namespace

// Makes the trees known to the grid by kind, together with the routines that move their values to
// and from the project text.
void RegisterPanelTreeClasses() {
  using K = TGridControlKind;
  RegisterGridControlClass(K::TGrid_SubExtensionsTree, Make<TGrid_SubExtensionsTree>);
  RegisterGridControlClass(K::TGrid_LanguageMapTree_Base, Make<TGrid_LanguageMapTree_Base>);
  RegisterGridControlClass(K::TGrid_LanguageMapTree_Install, Make<TGrid_LanguageMapTree_Install>);

  using L = TGridLoadRoutine;
  using S = TGridStoreRoutine;
  RegisterGridLoadRoutine(L::LoadSubExtensions, [](void* C, TCellKeyBinding& B) {
    // The pointer is taken back as TControl first and then checked for its class; a control of
    // another class is ignored.
    if (auto* T = dynamic_cast<TGrid_SubExtensionsTree*>(static_cast<TControl*>(C)))
      T->LoadValue(ReadIniKey(PrjGlobalText, BindingSection(B), BindingKey(B)));
  });
  RegisterGridStoreRoutine(S::StoreSubExtensions, [](void* C, TCellKeyBinding& B, int32_t) {
    auto* T = dynamic_cast<TGrid_SubExtensionsTree*>(static_cast<TControl*>(C));
    if (!T || BindingKey(B).Empty()) return;
    // A selection alone changes nothing: the text is compared as entries,
    // so a stored text in another layout is not rewritten for it.
    const Str V = T->Value();
    const Str Old = ReadIniKey(PrjGlobalText, BindingSection(B), BindingKey(B));
    if (V == JoinSubExtensions(ParseSubExtensions(Old))) return;
    WriteIniKeyEncoded(PrjGlobalText, BindingSection(B), BindingKey(B), V);
    MarkProjectModified();
  });
  RegisterGridLoadRoutine(L::LoadLanguageMap, [](void* C, TCellKeyBinding& B) {
    if (auto* T = dynamic_cast<TGrid_LanguageMapTree*>(static_cast<TControl*>(C)))
      T->LoadValue(ReadGlobalSection(SectionOf(B, *T)));
  });
  RegisterGridStoreRoutine(S::StoreLanguageMap, [](void* C, TCellKeyBinding& B, int32_t) {
    auto* T = dynamic_cast<TGrid_LanguageMapTree*>(static_cast<TControl*>(C));
    if (!T) return;
    const Str Section = SectionOf(B, *T);
    const Str V = T->Value();
    // Both sides are compared in joined form, so quotes and skipped lines in the stored section do
    // not count as a change.
    if (V == JoinLanguageMap(ParseLanguageMap(ReadGlobalSection(Section)))) return;
    WriteGlobalSection(Section, V);
    MarkProjectModified();
  });

  // The popup menus' tree operations reach these trees first; any other
  // tree goes on to the handler installed before.
  ControlServices.TreeMenuOperation =
      [Prev = ControlServices.TreeMenuOperation](TControl* Tree, const char* Operation,
                                                 TTreeNTNode* Node) {
        // The earlier handler was captured before this one took its place, and it runs just for
        // operations that were not recognised here.
        if (!RunPanelTreeOperation(Tree, Operation, Node) && Prev) Prev(Tree, Operation, Node);
      };
}
