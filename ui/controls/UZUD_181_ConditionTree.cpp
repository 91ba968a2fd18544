/*
 * Shows a condition text or an ON/OFF list as a tree and turns edits back into text. The text is
 * parsed into FTable; Rebuild makes the tree nodes from its rows and stores their ids there, which
 * is how a node finds its row again. A structural operation copies the table into a
 * TConditionModel, changes its nodes and calls StoreModel, which sends the new text through
 * SetConditionText, the same path a load takes. That path replaces the tree nodes, so a node
 * pointer must not be kept across it.
 */
#include "ui/controls/UZUD_181_ConditionTree.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListLangs.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/Menus.h"

namespace {

// GetSelectedExpression reports a node with this caption as empty text, so the edit dialog doesn't
// start with the dots in it.
const char* const PlaceholderCaption = "...";

// A kind for which the lookup yields no name is written as NOT.
Str OperatorName(int32_t Kind) {
  Str Name;
  GetConditionKindName(Kind, Name);
  return Name.Empty() ? Str("NOT") : Name;
}

bool IsBlankText(const Str& Text) {
  // Spaces and control characters count as blank. Without the unsigned cast, bytes from 128 up
  // could be negative and pass as blank too.
  for (char C : Text.View())
    if (static_cast<unsigned char>(C) > ' ') return false;
  return true;
}

// The items of a list text, split into the ON and the OFF list, "*" marks
// removed; empty items name nothing.
void SplitOnOff(const Str& Text, std::vector<Str>& On, std::vector<Str>& Off) {
  const std::string_view V = Text.View();
  // The end position is let in so that a last item after a comma is still seen; Pos then becomes
  // size + 1 and ends the loop. "a,,*b" gives ON a and OFF b.
  for (size_t Pos = 0; Pos <= V.size();) {
    size_t E = V.find(',', Pos);
    if (E == std::string_view::npos) E = V.size();
    Str Item(V.substr(Pos, E - Pos));
    Pos = E + 1;
    const bool Excluded = StripExclusionMark(Item);
    if (!Item.Empty()) (Excluded ? Off : On).push_back(Item);
  }
}

// The ON items come first and the OFF items after them, each with its mark, so a mixed list is
// regrouped: "a,*b,c" comes back as "a,c,*b".
Str JoinOnOff(const std::vector<Str>& On, const std::vector<Str>& Off) {
  std::string Out;
  for (const Str& I : On) {
    if (!Out.empty()) Out += ',';
    Out += I.View();
  }
  for (const Str& I : Off) {
    if (!Out.empty()) Out += ',';
    Out += '*';
    Out += I.View();
  }
  return Str(std::string_view(Out));
}

} // namespace

// ---- The tree as plain nodes: what the operations move around ----

// One node per row of the definition table (index = row); operations
// change the nodes, and the model is written back as a fresh table in
// depth-first order, which is also the order a parse of its text gives.
class TConditionModel {
public:
  struct TNode {
    int32_t Kind = 0;
    Str Caption;
    // -1 means top level; such a node is listed in Top instead of in another node's Kids. Both
    // directions of the link must agree, which Attach takes care of.
    int32_t Parent = -1;
    std::vector<int32_t> Kids;
  };
  std::vector<TNode> Nodes;
  std::vector<int32_t> Top;

  // Copies the rows and their links, so changes to the model leave the table untouched until
  // StoreModel. A null table gives an empty model.
  explicit TConditionModel(const TMFldStream* Table) {
    if (!Table) return;
    TTreeLinks L = ComputeTreeLinks(*Table, false);
    const int32_t N = Table->RowCount();
    Nodes.resize(static_cast<size_t>(N));
    for (int32_t R = 0; R < N; ++R) {
      TNode& Nd = Nodes[static_cast<size_t>(R)];
      // The kind sits in the upper 16 bits of the type field: 0x00020005 gives 2. The unsigned
      // shift keeps a set top bit from spreading.
      Nd.Kind = static_cast<int32_t>(static_cast<uint32_t>(Table->GetInteger(tcType, R)) >> 16);
      Nd.Caption = Table->GetString(tcTreeS, R);
      Nd.Parent = L.Parent[static_cast<size_t>(R)];
      Nd.Kids = std::move(L.Children[static_cast<size_t>(R)]);
    }
    Top = std::move(L.Top);
  }

  bool Valid(int32_t I) const { return I >= 0 && I < static_cast<int32_t>(Nodes.size()); }
  // An invalid index, such as the parent -1 of a top-level node, gives kind 0, so callers can ask
  // for a parent's kind without a check.
  int32_t KindOf(int32_t I) const { return Valid(I) ? Nodes[static_cast<size_t>(I)].Kind : 0; }
  int32_t ParentOf(int32_t I) const { return Valid(I) ? Nodes[static_cast<size_t>(I)].Parent : -1; }
  // The reference points into Nodes or Top. An Add can move Nodes in memory, so don't hold the
  // reference across one.
  std::vector<int32_t>& KidsOf(int32_t Parent) {
    return Parent < 0 ? Top : Nodes[static_cast<size_t>(Parent)].Kids;
  }
  bool Empty() const { return Top.empty(); }

  // Position -1: at the end.
  int32_t Add(int32_t Kind, const Str& Caption, int32_t Parent, int32_t Position = -1) {
    TNode Nd;
    Nd.Kind = Kind;
    // For an operator the caption passed in is ignored and its name used, because Text writes
    // operators by their caption.
    Nd.Caption = Kind ? OperatorName(Kind) : Caption;
    Nodes.push_back(std::move(Nd));
    const int32_t I = static_cast<int32_t>(Nodes.size()) - 1;
    Attach(I, Parent, Position);
    return I;
  }
  // Takes the node out of its parent's list; returns where it was.
  int32_t Detach(int32_t I) {
    // The node's own Parent field keeps its old value, and the node stays in Nodes. As Text walks
    // from Top, a detached node and what hangs under it are simply no longer written.
    std::vector<int32_t>& K = KidsOf(ParentOf(I));
    for (size_t P = 0; P < K.size(); ++P)
      if (K[P] == I) {
        K.erase(K.begin() + static_cast<std::ptrdiff_t>(P));
        return static_cast<int32_t>(P);
      }
    return -1;
  }
  // Doesn't take the node out of an earlier list, so a node that already has a place must go
  // through Detach first or it would be written twice. A position of -1 or past the end appends.
  void Attach(int32_t I, int32_t Parent, int32_t Position) {
    Nodes[static_cast<size_t>(I)].Parent = Parent;
    std::vector<int32_t>& K = KidsOf(Parent);
    if (Position < 0 || Position > static_cast<int32_t>(K.size()))
      K.push_back(I);
    else
      K.insert(K.begin() + Position, I);
  }
  // Puts Node where Old was and moves Old under it, last.
  void Wrap(int32_t Old, int32_t Node) {
    const int32_t P = ParentOf(Old);
    const int32_t Pos = Detach(Old);
    // Node has to stand behind Old if both share a list, as a fresh Add leaves it; otherwise
    // taking it out would shift Pos. With A, B, C, N and Old = B, Pos is 1, the list shrinks to A,
    // C and ends as A, N, C with B under N.
    Detach(Node);
    Attach(Node, P, Pos);
    Attach(Old, Node, -1);
  }
  // The node when it has the kind, else its last child of that kind.
  int32_t FindChildOfKind(int32_t I, int32_t Kind) const {
    if (!Valid(I)) return -1;
    if (KindOf(I) == Kind) return I;
    const std::vector<int32_t>& K = Nodes[static_cast<size_t>(I)].Kids;
    // Runs backwards so that the last matching child wins, the same choice GetConditionTreeOps
    // makes on the tree nodes.
    for (size_t P = K.size(); P-- > 0;)
      if (KindOf(K[P]) == Kind) return K[P];
    return -1;
  }

  // The condition text of the nodes, as the tree-table writer of the
  // condition texts writes it (every operand in parentheses, operators
  // between them); RowOf receives the depth-first place of the node Want,
  // which is its row once the text is parsed again (-1: not in the tree).
  // Written straight from the nodes: a table of its own for every store
  // would cost as much again as the parse that follows.
  Str Text(int32_t Want, int32_t& RowOf) const {
    RowOf = -1;
    std::string Out;
    // One frame per child list that is still being written; the explicit stack takes the place of
    // recursion.
    struct TFrame {
      const std::vector<int32_t>* List;
      size_t Next;
      int32_t Op; // the operator node, -1 at the top
    };
    std::vector<TFrame> Frames;
    Frames.push_back({&Top, 0, -1});
    int32_t Place = 0;
    while (!Frames.empty()) {
      TFrame& F = Frames.back();
      if (F.Next >= F.List->size()) {
        Frames.pop_back();
        // A finished list closes the parenthesis that its operator opened. The top list has no
        // operator and so closes nothing.
        if (!Frames.empty()) Out += ')';
        continue;
      }
      const int32_t I = (*F.List)[F.Next];
      const size_t Index = F.Next++;
      if (F.Op >= 0) {
        const TNode& Op = Nodes[static_cast<size_t>(F.Op)];
        const bool IsNot = Op.Caption == "NOT";
        // An operator stands between operands, so it is skipped before the first one, except for
        // NOT, which stands in front. AND over a and b gives "((a) AND \r\n(b))" and NOT over x
        // gives "( NOT (x))", before the outer parentheses are stripped.
        if (Index > 0 || IsNot) {
          Out += ' ';
          Out += Op.Caption.View();
          Out += IsNot ? " " : " \r\n";
        }
      }
      // Place counts nodes as they are opened, a parent before its children, so AND over a and b
      // has places 0, 1 and 2.
      if (I == Want) RowOf = Place;
      ++Place;
      const TNode& Nd = Nodes[static_cast<size_t>(I)];
      Out += '(';
      if (!Nd.Kids.empty()) {
        Frames.push_back({&Nd.Kids, 0, I}); // F is stale now
      } else {
        Out += Nd.Caption.View();
        Out += ')';
      }
    }
    Str T{std::string_view(Out)};
    StripOuterParens(T);
    return T;
  }
};

// ---- Converters ----

namespace {

// Field 0 of the catalogue is the name, field 1 the code.
Str CatalogueLookup(const Str& Text, int32_t From, int32_t To) {
  const TMFldStream* S = Info_LangCatalogue.Stream.get();
  // Without a loaded catalogue, or with one that lacks the second field, nothing is found, and the
  // callers fall back to their input.
  if (!S || S->FieldCount() <= 1) return Str();
  for (int32_t R = 0; R < S->RowCount(); ++R)
    if (SameStr(S->GetString(From, R), Text)) return S->GetString(To, R);
  return Str();
}

} // namespace

// A code the catalogue doesn't know is shown as it is, and LanguageCodeOfCaption hands an unknown
// caption back unchanged, so such an entry isn't lost on the way to the tree and back.
Str LanguageCaptionOfCode(const Str& Code) {
  const Str Name = CatalogueLookup(Code, 1, 0);
  return Name.Empty() ? Code : Name;
}

Str LanguageCodeOfCaption(const Str& Caption) {
  const Str Code = CatalogueLookup(Caption, 0, 1);
  return Code.Empty() ? Caption : Code;
}

// Falls back to the tag itself, as the language converters do, so an unknown tag stays visible and
// can be stored again.
Str OsCaptionOfTag(const Str& Tag) {
  const Str C = OSTagToCaption(Tag);
  return C.Empty() ? Tag : C;
}

Str OsTagOfCaption(const Str& Caption) {
  const Str T = OSCaptionToTag(Caption);
  return T.Empty() ? Caption : T;
}

// ---- TGrid_ConditionTree ----

TGrid_ConditionTree::TGrid_ConditionTree(TComponent* AOwner) : TPanel(AOwner) {
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  // Starts hidden and outside the visible area, with a provisional size; whoever creates the tree
  // places and shows it.
  SetBounds(-1000, -1000, 200, 120);
  Hide();
  SetFlatPanel(this);
  SetColor(clWhite);
  ShowCaption = false;
  SetStandardFont(this);

  BarPanel = new TBarPanel(this);
  BarPanel->SetParent(this);
  SetFlatPanel(BarPanel);
  BarPanel->SetHeight(25);
  BarPanel->SetAlign(alTop);
  BarPanel->FrameEdges = 0;
  ToolBar = new TToolBar_Bar(BarPanel);
  ToolBar->SetParent(BarPanel);
  ToolBar->SetAlign(alNone);
  ToolBar->SetTop(2);
  ToolBar->SetLeft(0);
  ToolBar->Flat = true;
  ToolBar->SetColor(clBtnFace);
  ToolBar->SetBorderWidth(0);
  ToolBar->ButtonWidth = 23;
  ToolBar->ButtonHeight = 22;
  ToolBar->SetHeight(22);
  ToolBar->SetVisible(true);
  BarPanel->ToolBar1 = ToolBar;
  ToolBar->Images = ControlServices.ItemBarEnabledList;
  ToolBar->DisabledImages = ControlServices.ItemBarDisabledList;

  // Has to exist before the main window's set-up below, which is given a pointer to it.
  FTable = CreateTreeDefinitionTable();

  Tree = new TTreeNT(this);
  Tree->SetParent(this);
  // The main window's set-up comes first: it replaces the options and the
  // change handler, which this tree sets again as it needs them.
  if (ControlServices.BindMainWindowTree)
    ControlServices.BindMainWindowTree(Tree, FTable.get(), true);
  // Saved after the set-up has installed its handler; the new handler calls it first and then
  // updates the toolbar for the new selection.
  const auto MainChanged = Tree->OnChange;
  Tree->SetOptions(toAutoExpand | toAutoScroll | toEvenHeight | toReadOnly | toRightClickSelect |
                   toShowButtons | toShowLines | toShowRoot);
  Tree->SetAlign(alClient);
  Tree->SetBorderStyle(bsNone);
  Tree->Ctl3D = false;
  Tree->ParentCtl3D = false;
  Tree->OnChange = [this, MainChanged](TObject* Sender, TTreeNTNode* Node) {
    if (MainChanged) MainChanged(Sender, Node);
    UpdateToolbar();
  };
  Tree->OnDblClick = [this](TObject*) {
    // On an operator a double click leaves the text alone, since its caption is a name and not an
    // expression.
    if (Tree->Selected() && NodeKind(Tree->Selected()) == ckOperand) EditExpression();
  };
  Tree->SetVisible(true);
}

TGrid_ConditionTree::~TGrid_ConditionTree() = default;

// Called at the end of each concrete kind's constructor, once ListKind, PopupName and the
// converters are set. The base constructor couldn't do this, as the derived part with its
// CreateButtons doesn't exist yet at that point.
void TGrid_ConditionTree::FinishCreate() {
  CreateButtons();
  ToolBar->SetBorderWidth(0);
  ToolBar->ButtonWidth = 22;
  ToolBar->ButtonHeight = 22;
  ToolBar->SetHeight(22);
  for (int32_t I = 0; I < ToolBar->ButtonCount(); ++I)
    if (TToolButton* B = ToolBar->Buttons(I))
      if (B->Style() != tbsSeparator) B->SetWidth(22);
  AttachPopupMenu();
  UpdateToolbar();
}

void TGrid_ConditionTree::AttachPopupMenu() {
  // The popup-menu form may come after the tree: asked again at each load.
  if (!Tree->PopupMenu() && ControlServices.PanelPopupMenu)
    Tree->SetPopupMenu(ControlServices.PanelPopupMenu(PopupName.c_str()));
}

// Gives 0 for a null node or one without a row, which GetConditionTreeOps relies on when it asks
// for the parent of a top-level node.
int32_t TGrid_ConditionTree::NodeKind(const TTreeNTNode* Node) const {
  const int32_t Row = RowOfNode(Node);
  if (Row < 0) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(FTable->GetInteger(tcType, Row)) >> 16);
}

// Finds the row by the id that Rebuild stored in it, one row after the other. A node of another
// tree is refused first, because its id could equal one of this tree's.
int32_t TGrid_ConditionTree::RowOfNode(const TTreeNTNode* Node) const {
  if (!Node || Node->Tree() != Tree || !FTable) return -1;
  const auto Id = static_cast<int32_t>(Node->Id());
  for (int32_t R = 0, N = FTable->RowCount(); R < N; ++R)
    if (FTable->GetInteger(tcNodeHandle, R) == Id) return R;
  return -1;
}

Str TGrid_ConditionTree::GetConditionText() {
  Str Text;
  // In a list the rows hold display captions, so the stored converter turns them back into codes
  // or tags.
  if (ListKind)
    ConditionTableToList(*FTable, StoredConverter, Text);
  else
    ConditionTableToText(*FTable, false, Text);
  return Text;
}

// Throws the old tree nodes away and makes new ones from FTable; SelectRow is a row of the new
// table, and -1 selects nothing.
void TGrid_ConditionTree::Rebuild(int32_t SelectRow) {
  TTreeNTNodes* Items = Tree->Items();
  Items->BeginUpdate();
  Items->Clear();
  const TTreeLinks L = ComputeTreeLinks(*FTable, false);
  std::vector<TTreeNTNode*> Made(static_cast<size_t>(FTable->RowCount()), nullptr);
  // A parent must come before its children in Order: while its entry in Made is null, a child
  // would be added at top level.
  for (int32_t Row : L.Order) {
    const int32_t P = L.Parent[static_cast<size_t>(Row)];
    TTreeNTNode* Parent = P >= 0 ? Made[static_cast<size_t>(P)] : nullptr;
    const Str Caption = FTable->GetString(tcTreeS, Row);
    TTreeNTNode* N = Parent ? Items->AddChild(Parent, Caption) : Items->Add(nullptr, Caption);
    // A node names its row by its id, as the main window's trees do: its
    // drawing and expand handlers find the row through it.
    N->Data = static_cast<intptr_t>(N->Id());
    FTable->SetInteger(tcNodeHandle, Row, static_cast<int32_t>(N->Id()));
    FTable->SetInteger(tcTreeObject, Row, static_cast<int32_t>(Tree->Id()));
    Made[static_cast<size_t>(Row)] = N;
  }
  // What the user opened or closed stays so (the rows carry it over).
  for (int32_t Row = 0, N = FTable->RowCount(); Row < N; ++Row)
    if (TTreeNTNode* Node = Made[static_cast<size_t>(Row)])
      if ((FTable->GetInteger(tcNodeMode, Row) & nmExpanded) && Node->Count() > 0)
        Node->Expand(false);
  Items->EndUpdate();
  // Repeated after each rebuild because SetConditionText puts a new table into FTable and the
  // earlier pointer no longer fits.
  if (ControlServices.BindMainWindowTree)
    ControlServices.BindMainWindowTree(Tree, FTable.get(), false);
  // The row may lie past the end, for instance when the whole text was replaced by a shorter one;
  // then no node is selected here.
  if (SelectRow >= 0 && SelectRow < static_cast<int32_t>(Made.size()) &&
      Made[static_cast<size_t>(SelectRow)])
    Tree->SetSelected(Made[static_cast<size_t>(SelectRow)]);
}

// Parses the text into a new table, rebuilds the tree and notifies. Loads, user operations and the
// control services all come through here, so the notification fires for a load as well, and a
// caller that doesn't want it stored must block that itself.
void TGrid_ConditionTree::SetConditionText(const Str& Text) {
  // The node at the selected row stays selected, as the rows keep their
  // order through a parse.
  int32_t Keep = -1;
  if (TTreeNTNode* S = Tree->Selected()) Keep = RowOfNode(S);
  // StoreModel has changed the structure, so the old selection's row may now belong to another
  // node. It passes the row worked out from the model instead.
  if (FInside) Keep = FInsideSelect;
  // The old table is handed to the parser, which lets row states such as open branches carry over.
  // It is released by the assignment, after the new table is complete.
  FTable = ListKind ? ConditionListToTable(FTable.get(), Text, DisplayConverter, PopupName)
                    : ConditionTextToTable(FTable.get(), Text, PopupName);
  Rebuild(Keep);
  AttachPopupMenu();
  UpdateToolbar();
  // A handler set by the creator takes the place of the grid's FieldChanged; the two are not both
  // called. The copy keeps the handler alive if it changes OnChange while running.
  if (OnChange) {
    TNotifyEvent H = OnChange;
    H(this);
  } else {
    FieldChanged(this, 0);
  }
}

void TGrid_ConditionTree::UpdateToolbar() {
  const int32_t Before = GetToolBarWidth(ToolBar);
  UpdateButtons();
  FitToolBarWidth(ToolBar);
  ToolBar->RepositionButtons();
  // The bar needs repainting only when the visible buttons changed the toolbar's width.
  if (GetToolBarWidth(ToolBar) != Before) BarPanel->Invalidate();
}

void TGrid_ConditionTree::SetConditionTreeEnabled(bool Enabled) {
  Tree->SetEnabled(Enabled);
  ToolBar->SetEnabled(Enabled);
}

// For an operator this is the operator's name. SetSelectedExpression refuses operators, so that
// name can't be written back as an expression.
Str TGrid_ConditionTree::GetSelectedExpression() {
  TTreeNTNode* S = Tree->Selected();
  if (!S || S->Text() == PlaceholderCaption) return Str();
  return S->Text();
}

void TGrid_ConditionTree::SetSelectedExpression(const Str& Text) {
  TTreeNTNode* S = Tree->Selected();
  if (!S) return;
  const int32_t Row = RowOfNode(S);
  if (Row < 0) return;
  // An operator's caption is its name: text there would be written as an
  // operator.
  if (NodeKind(S) != ckOperand) return;
  TConditionModel M(FTable.get());
  // The table row serves directly as the node index, which holds as long as the model is fresh
  // from the table.
  M.Nodes[static_cast<size_t>(Row)].Caption = Text;
  StoreModel(M, Row);
}

// Writes the changed model back. SelectNode is an index in the model, and Text translates it to
// the row that node will have after the parse; -1 leaves nothing selected.
void TGrid_ConditionTree::StoreModel(TConditionModel& Model, int32_t SelectNode) {
  int32_t Row = -1;
  Str Text;
  if (ListKind) {
    // The two heads, then their items through the stored converter.
    std::vector<Str> On, Off;
    // In a list the top-level nodes are the heads and their children the items. The kind of the
    // head decides which list an item goes to.
    for (int32_t Head : Model.Top)
      for (int32_t I : Model.Nodes[static_cast<size_t>(Head)].Kids) {
        Str C = Model.Nodes[static_cast<size_t>(I)].Caption;
        if (StoredConverter) C = StoredConverter(C);
        (Model.KindOf(Head) == ckOff ? Off : On).push_back(C);
      }
    // Unless both heads are there, an empty text is stored.
    if (Model.Top.size() >= 2) Text = JoinOnOff(On, Off);
    // Called for Row alone; the condition text it returns is of no use for a list.
    Model.Text(SelectNode, Row);
  } else {
    Text = Model.Text(SelectNode, Row);
  }
  // Tells SetConditionText to select FInsideSelect; it must be cleared afterwards, or later loads
  // would go on using this row.
  FInside = true;
  FInsideSelect = Row;
  SetConditionText(Text);
  FInside = false;
}

// Adds Expression at the selection. Kind ckNone adds a plain operand, Associate joins the
// selection itself with the new text, and otherwise a new operator goes under the selected one. A
// combination that doesn't fit returns before StoreModel, so nothing changes and nobody is
// notified.
void TGrid_ConditionTree::InsertCondition(int32_t Kind, const Str& Expression, bool Associate,
                                          const Str& Second) {
  // An empty expression would be stored as "()".
  if (IsBlankText(Expression)) return;
  TConditionModel M(FTable.get());
  TTreeNTNode* Sel = Tree->Selected();
  // An empty tree is the one case that needs no selection; there the new node goes to the top.
  if (!M.Empty() && !Sel) return;
  const int32_t S = Sel ? RowOfNode(Sel) : -1;
  if (!M.Empty() && !M.Valid(S)) return;
  int32_t Select = -1;
  if (M.Empty()) {
    if (Kind == ckNone) {
      Select = M.Add(ckOperand, Expression, -1);
    } else {
      const int32_t O = M.Add(Kind, Str(), -1);
      Select = M.Add(ckOperand, Expression, O);
    }
  } else if (M.KindOf(S) == ckOperand) {
    const int32_t P = M.ParentOf(S);
    if (Associate && Kind != ckNone) {
      // The expression node becomes the operator over its old text and E.
      TConditionModel::TNode& Nd = M.Nodes[static_cast<size_t>(S)];
      // Copied before the first Add, which can move Nodes and leave Nd dangling. Selecting a and
      // adding b with AND turns node a into AND over a and b, in the same place among its
      // siblings.
      const Str Old = Nd.Caption;
      Nd.Kind = Kind;
      Nd.Caption = OperatorName(Kind);
      M.Add(ckOperand, Old, S);
      Select = M.Add(ckOperand, Expression, S);
    } else if (Kind == ckNone) {
      // A top-level operand has no operator that could take a neighbour, and a NOT doesn't get a
      // second operand.
      if (P < 0 || M.KindOf(P) == ckNot) return;
      Select = M.Add(ckOperand, Expression, P);
    } else {
      return;
    }
  } else {
    const int32_t K = M.KindOf(S);
    // A plain operand, or one joined by the operator's own kind, just becomes one more child: AND
    // over a and b grows to a, b and c.
    if (Kind == ckNone || Kind == K) {
      if (Kind == ckNone && K == ckNot) return;
      Select = M.Add(ckOperand, Expression, S);
    } else if (Associate) {
      const int32_t P = M.ParentOf(S);
      // Uses an operator of the wanted kind that is already there, first the parent itself, then
      // its last child of that kind. With an OR selected under an AND, joining by AND adds the
      // text beside the OR.
      const int32_t Target = P >= 0 ? M.FindChildOfKind(P, Kind) : -1;
      if (Target >= 0) {
        Select = M.Add(ckOperand, Expression, Target);
      } else {
        const int32_t O = M.Add(Kind, Str(), P);
        // The new operator was appended to the parent's list and now takes the selected one's
        // place. A top-level OR joined with e by AND becomes AND over that OR and e.
        M.Wrap(S, O);
        Select = M.Add(ckOperand, Expression, O);
      }
    } else {
      // The new operator goes inside the selected one: appending OR with x and y to AND over a and
      // b gives a, b and (x OR y) under the AND.
      const int32_t O = M.Add(Kind, Str(), S);
      Select = M.Add(ckOperand, Expression, O);
      if (!IsBlankText(Second)) M.Add(ckOperand, Second, O);
    }
  }
  StoreModel(M, Select);
}

// ---- Operations ----

TGrid_ConditionTree::TActing TGrid_ConditionTree::Remember() {
  // Keeps the id and not the pointer, because a reload while a dialog is open replaces the nodes.
  TActing A;
  if (TTreeNTNode* S = Tree->Selected()) {
    A.NodeId = S->Id();
    A.HadSelection = true;
  }
  return A;
}

// Says whether an operation may go on after its dialog. Without an earlier selection there must
// still be none, and Node is null although the result is true; otherwise the remembered node must
// still exist and is selected again if need be.
bool TGrid_ConditionTree::FindAgain(const TActing& A, TTreeNTNode*& Node) {
  Node = nullptr;
  if (!A.HadSelection) return Tree->Selected() == nullptr;
  Node = Tree->FindNodeById(A.NodeId);
  if (!Node || Node->Deleting()) return false;
  if (Tree->Selected() != Node) Tree->SetSelected(Node);
  // Selecting runs the change handlers, which may move the selection, so the result is checked
  // once more.
  return Tree->Selected() == Node;
}

namespace {

// With no dialog bound this counts as a cancel, so the callers stop without changing anything.
bool AskEdit(Str& Text, const char* Message) {
  if (!ControlServices.AskConditionEdit) return false;
  return ControlServices.AskConditionEdit(Text, Str(Message));
}

} // namespace

void TGrid_ConditionTree::AddExpression() {
  TWeak<TGrid_ConditionTree> Self(this);
  const TActing A = Remember();
  Str Text;
  if (!AskEdit(Text, "You can enter here the condition string.")) return;
  TTreeNTNode* N;
  // Self must be tested first: the tree can be destroyed while the dialog is open, and FindAgain
  // already uses its members. The other operations with a dialog keep the same order.
  if (!Self || !FindAgain(A, N)) return;
  InsertCondition(ckNone, Text, false);
}

void TGrid_ConditionTree::EditExpression() {
  TWeak<TGrid_ConditionTree> Self(this);
  const TActing A = Remember();
  Str Text = GetSelectedExpression();
  if (!AskEdit(Text, "You can edit here the selected expression")) return;
  TTreeNTNode* N;
  if (!Self || !FindAgain(A, N)) return;
  SetSelectedExpression(Text);
}

void TGrid_ConditionTree::RemoveExpression() {
  if (!Tree->Selected()) return;
  TWeak<TGrid_ConditionTree> Self(this);
  const TActing A = Remember();
  if (!MsgAskYesNo(Str("Condition removing"), Str("Do you want to remove the selected condition?")))
    return;
  TTreeNTNode* N;
  if (!Self || !FindAgain(A, N) || !N) return;
  TConditionModel M(FTable.get());
  const int32_t S = RowOfNode(N);
  if (!M.Valid(S)) return;
  // Removing an operator removes everything under it as well, since its children are reachable
  // through it alone.
  M.Detach(S);
  StoreModel(M, -1);
}

void TGrid_ConditionTree::AppendCondition(int32_t Kind) {
  TWeak<TGrid_ConditionTree> Self(this);
  const TActing A = Remember();
  if (!ControlServices.AskConditionNew) return;
  Str First, Second;
  const Str Message(Kind == ckAnd ? "The following expressions will be appended\r\nto the "
                                    "selected operator.\r\nThey will be associated together by "
                                    "using\r\nthe AND operator"
                                  : "The following expressions will be appended\r\nto the "
                                    "selected operator.\r\nThey will be associated together by "
                                    "using\r\nthe OR operator");
  if (!ControlServices.AskConditionNew(First, Second, Message)) return;
  TTreeNTNode* N;
  if (!Self || !FindAgain(A, N)) return;
  // With Associate false, the new operator goes inside the selected one; AssociateWithNew passes
  // true and puts it around the selection.
  InsertCondition(Kind, First, false, Second);
}

void TGrid_ConditionTree::AssociateWithNew(int32_t Kind) {
  TWeak<TGrid_ConditionTree> Self(this);
  const TActing A = Remember();
  Str Text;
  if (!AskEdit(Text, Kind == ckAnd ? "The selected expression will be associated with\r\nthe "
                                     "new one by using the AND operator"
                                   : "The selected expression will be associated with\r\nthe "
                                     "new one by using the OR operator"))
    return;
  TTreeNTNode* N;
  if (!Self || !FindAgain(A, N)) return;
  InsertCondition(Kind, Text, true);
}

void TGrid_ConditionTree::ApplyNot() {
  TTreeNTNode* Sel = Tree->Selected();
  if (!Sel) return;
  TConditionModel M(FTable.get());
  const int32_t S = RowOfNode(Sel);
  if (!M.Valid(S)) return;
  // Added under the selection's parent, which puts it last in the same list, as Wrap needs it. The
  // wrapped node stays selected, not the NOT.
  const int32_t Not = M.Add(ckNot, Str(), M.ParentOf(S));
  M.Wrap(S, Not);
  StoreModel(M, S);
}

void TGrid_ConditionTree::RemoveNot() {
  TTreeNTNode* Sel = Tree->Selected();
  if (!Sel) return;
  TConditionModel M(FTable.get());
  int32_t S = RowOfNode(Sel);
  if (!M.Valid(S)) return;
  // Accepts the NOT itself or the node directly under it; GetConditionTreeOps offers the command
  // in the same two cases.
  const int32_t Not = M.KindOf(S) == ckNot               ? S
                      : M.KindOf(M.ParentOf(S)) == ckNot ? M.ParentOf(S)
                                                         : -1;
  if (Not < 0 || !M.Valid(Not)) return;
  const int32_t P = M.ParentOf(Not);
  const int32_t Pos = M.Detach(Not);
  const std::vector<int32_t> Kids = M.Nodes[static_cast<size_t>(Not)].Kids;
  int32_t Select = -1;
  if (!Kids.empty()) {
    Select = Kids.front();
    // The operand takes the position the NOT had, so the order of its siblings stays the same.
    M.Attach(Select, P, Pos);
  }
  StoreModel(M, Select);
}

void TGrid_ConditionTree::EditWhole() {
  TWeak<TGrid_ConditionTree> Self(this);
  Str Text = GetConditionText();
  if (!AskEdit(Text, "You can edit here the condition string as a whole.")) return;
  // The selection plays no part here, so it is enough that the tree still exists.
  if (!Self) return;
  SetConditionText(Text);
}

void TGrid_ConditionTree::SelectLanguages(bool Off) {
  TWeak<TGrid_ConditionTree> Self(this);
  std::vector<Str> On, Offs;
  SplitOnOff(GetConditionText(), On, Offs);
  std::vector<Str>& List = Off ? Offs : On;
  TFormLangsList* F = CreateLangsListForm(true);
  if (!F) return;
  F->SetCaptionAndMessage(Str(Off ? "Languages OFF list" : "Languages ON list"), Str(), 135);
  if (const TMFldStream* C = Info_LangCatalogue.Stream.get())
    F->FillFromStreams(*C, nullptr, Str());
  std::string Codes;
  for (const Str& I : List) {
    if (!Codes.empty()) Codes += "\r\n";
    Codes += I.View();
  }
  F->SelectByCodes(Str(std::string_view(Codes)));
  const bool Ok = F->Execute() == 1;
  // Read before the form is freed, as the selection lives in the form.
  const Str Chosen = Ok ? F->GetSelectedCodes() : Str();
  FreeLangsListForm();
  if (!Ok || !Self) return;
  // The list may have changed while the form was up: split it again.
  On.clear();
  Offs.clear();
  SplitOnOff(GetConditionText(), On, Offs);
  std::vector<Str>& Now = Off ? Offs : On;
  // The choice replaces this list as a whole, so codes the user unticked disappear; the other list
  // is stored as it was.
  Now.clear();
  ForEachCrLfLine(Chosen.View(), [&Now](std::string_view Line) {
    if (!Line.empty()) Now.push_back(Str(Line));
  });
  SetConditionText(JoinOnOff(On, Offs));
}

void TGrid_ConditionTree::AddOsVersion(bool Off) {
  TWeak<TGrid_ConditionTree> Self(this);
  if (!ControlServices.AskVersionComparisons) return;
  Str Caption;
  if (!ControlServices.AskVersionComparisons(
          Caption, Str(Off ? "Select a Window'version condition to add to the OFF list"
                           : "Select a Window'version condition to add to the ON list")))
    return;
  if (!Self) return;
  // Calls the conversion directly and not OsTagOfCaption, which would return an unknown caption as
  // its own tag and so hide the failure tested next.
  const Str Tag = OSCaptionToTag(Caption);
  if (Tag.Empty()) return;
  std::vector<Str> On, Offs;
  SplitOnOff(GetConditionText(), On, Offs);
  (Off ? Offs : On).push_back(Tag);
  SetConditionText(JoinOnOff(On, Offs));
}

// Toolbar buttons and menu commands both arrive here by name. True means that the name is known,
// not that anything changed; false lets the menu hook pass the command on.
bool TGrid_ConditionTree::RunOperation(const Str& Name, TTreeNTNode* Node) {
  if (Node && Node->Tree() == Tree && !Node->Deleting() && Tree->FindNodeById(Node->Id()) == Node)
    Tree->SetSelected(Node);
  const std::string_view N = Name.View();
  if (N == "AddExpression")
    AddExpression();
  else if (N == "EditExpression")
    EditExpression();
  else if (N == "RemoveExpression" || N == "RemoveOSVersion" || N == "RemoveLanguage")
    RemoveExpression();
  else if (N == "AppendAnd")
    AppendCondition(ckAnd);
  else if (N == "AppendOr")
    AppendCondition(ckOr);
  else if (N == "AndWithNew")
    AssociateWithNew(ckAnd);
  else if (N == "OrWithNew")
    AssociateWithNew(ckOr);
  else if (N == "ApplyNot")
    ApplyNot();
  else if (N == "RemoveNot")
    RemoveNot();
  else if (N == "EditWhole")
    EditWhole();
  else if (N == "SelectOnLanguages")
    SelectLanguages(false);
  else if (N == "SelectOffLanguages")
    SelectLanguages(true);
  else if (N == "AddOnOSVersion")
    AddOsVersion(false);
  else if (N == "AddOffOSVersion")
    AddOsVersion(true);
  else
    return false;
  return true;
}

// ---- The operations mask ----

TGrid_ConditionTree* ConditionTreeOf(TControl* Control) {
  if (auto* C = dynamic_cast<TGrid_ConditionTree*>(Control)) return C;
  // The inner tree control leads to its condition tree too, provided it really is that panel's own
  // tree. A null control falls through to the null result.
  if (auto* T = dynamic_cast<TTreeNT*>(Control))
    if (auto* C = dynamic_cast<TGrid_ConditionTree*>(T->Parent()))
      if (C->Tree == T) return C;
  return nullptr;
}

uint32_t GetConditionTreeOps(TControl* Control) {
  TGrid_ConditionTree* C = ConditionTreeOf(Control);
  if (!C) return 0;
  const bool Empty = C->Tree->Items()->Count() == 0;
  TTreeNTNode* S = C->Tree->Selected();
  // k is -1 for an empty tree and 0 when nothing is selected; p is -1 without a selection and 0
  // for a node without a parent.
  const int32_t k = Empty ? -1 : S ? C->NodeKind(S) : 0;
  TTreeNTNode* P = S ? S->Parent() : nullptr;
  const int32_t p = S ? C->NodeKind(P) : -1;
  TTreeNTNode* N = nullptr;
  // The NOT that RemoveNot would take away: the selected node or else its parent.
  if (S) N = k == ckNot ? S : (P && C->NodeKind(P) == ckNot ? P : nullptr);
  auto ChildOfKind = [&](TTreeNTNode* X, int32_t Kind) -> TTreeNTNode* {
    if (!X) return nullptr;
    if (C->NodeKind(X) == Kind) return X;
    for (TTreeNTNode* K = X->GetLastChild(); K; K = K->GetPrevSibling())
      if (C->NodeKind(K) == Kind) return K;
    return nullptr;
  };
  uint32_t M = 0;
  // Matches what InsertCondition accepts: an operand under AND can get a neighbour, one at top
  // level can't, and neither can a NOT or the operand below it.
  if (Empty || ((P || k == ckAnd || k == ckOr) && k != ckNot && p != ckNot)) M |= coAddExpression;
  if (k == ckOperand) M |= coEditExpression;
  if (k >= 0) M |= coRemoveExpression;
  // Left out when the parent is already an OR, where adding an expression beside the node does the
  // same. The next line treats AND likewise.
  if ((k == ckOperand || k == ckNot || k == ckAnd) && p != ckOr) M |= coOrWithNew;
  if ((k == ckOperand || k == ckNot || k == ckOr) && p != ckAnd) M |= coAndWithNew;
  // Fails for a selected NOT, and also without a selection, as S and N are then both null.
  if (S != N && k != ckOperand && !ChildOfKind(S, ckOr)) M |= coAppendOr;
  if (S != N && k != ckOperand && !ChildOfKind(S, ckAnd)) M |= coAppendAnd;
  if (N) M |= coRemoveNot;
  if (!Empty && !N) M |= coApplyNot;
  // The group bits sum up the operation bits set above, so they have to come last. UpdateButtons
  // ties the separators to them, which hides a separator along with its whole group.
  if (M & 0x007) M |= coGroupEdit;
  if (M & 0x180) M |= coGroupNot;
  if (M & 0x078) M |= coGroupJoin;
  return M;
}

// ---- Kinds ----

TGrid_ConditionTree_Other::TGrid_ConditionTree_Other(TComponent* AOwner)
    : TGrid_ConditionTree(AOwner) {
  ListKind = 0;
  PopupName = Str("PU_Tree_Conditions");
  FinishCreate();
}

void TGrid_ConditionTree_Other::CreateButtons() {
  auto Op = [this](const char* Name) {
    // The lambda keeps the bare pointer, so Name must be a string literal, as it is in the calls
    // below.
    return [this, Name](TObject*) { RunOperation(Str(Name)); };
  };
  // The slots 0 to 11 must stay in step with the Bits table in UpdateButtons, separators included.
  Buttons[0] = ToolBar->AddButton(0, Str("Add expression"), Op("AddExpression"));
  Buttons[1] = ToolBar->AddButton(1, Str("Edit expression"), Op("EditExpression"));
  Buttons[2] = ToolBar->AddButton(2, Str("Remove expression"), Op("RemoveExpression"));
  Buttons[3] = ToolBar->AddSeparator();
  Buttons[4] = ToolBar->AddButton(33, Str("Append AND condition"), Op("AppendAnd"));
  Buttons[5] = ToolBar->AddButton(35, Str("Append OR condition"), Op("AppendOr"));
  Buttons[6] = ToolBar->AddButton(34, Str("AND it with a new condition"), Op("AndWithNew"));
  Buttons[7] = ToolBar->AddButton(36, Str("OR it with a new condition"), Op("OrWithNew"));
  Buttons[8] = ToolBar->AddSeparator();
  Buttons[9] = ToolBar->AddButton(38, Str("Apply NOT operator"), Op("ApplyNot"));
  Buttons[10] = ToolBar->AddButton(39, Str("Remove NOT operator"), Op("RemoveNot"));
  Buttons[11] = ToolBar->AddSeparator();
  Buttons[12] = ToolBar->AddButton(37, Str("Edit whole condition string"), Op("EditWhole"));
}

void TGrid_ConditionTree_Other::UpdateButtons() {
  // The last button created; while it is missing, the tree's change handler may already call this,
  // and the other slots can't be relied on.
  if (!Buttons[12]) return;
  static const uint32_t Bits[12] = {
      coAddExpression, coEditExpression, coRemoveExpression, coGroupEdit, coAppendAnd, coAppendOr,
      coAndWithNew,    coOrWithNew,      coGroupJoin,        coApplyNot,  coRemoveNot, coGroupNot};
  const uint32_t M = GetConditionTreeOps(this);
  for (int32_t I = 0; I < 12; ++I) Buttons[I]->SetVisible((M & Bits[I]) != 0);
  Buttons[12]->SetVisible(true);
}

void TGrid_ConditionTree_List::UpdateButtons() {
  // The edit bit is set for a selected operand and for nothing else, so the button stays hidden on
  // the ON and OFF heads.
  if (RemoveButton) RemoveButton->SetVisible((GetConditionTreeOps(this) & coEditExpression) != 0);
  if (OnButton) OnButton->SetVisible(true);
  if (OffButton) OffButton->SetVisible(true);
}

TGrid_ConditionTree_Languages::TGrid_ConditionTree_Languages(TComponent* AOwner)
    : TGrid_ConditionTree_List(AOwner) {
  ListKind = 1;
  PopupName = Str("PU_Tree_Conditions_Langs");
  // The text keeps codes and the tree shows names; both converters must be set before the first
  // text arrives.
  DisplayConverter = LanguageCaptionOfCode;
  StoredConverter = LanguageCodeOfCaption;
  FinishCreate();
}

void TGrid_ConditionTree_Languages::CreateButtons() {
  RemoveButton = ToolBar->AddButton(2, Str("Remove language"),
                                    [this](TObject*) { RunOperation(Str("RemoveExpression")); });
  OnButton = ToolBar->AddButton(40, Str("Select ON languages"),
                                [this](TObject*) { RunOperation(Str("SelectOnLanguages")); });
  OffButton = ToolBar->AddButton(41, Str("Select OFF languages"),
                                 [this](TObject*) { RunOperation(Str("SelectOffLanguages")); });
}

TGrid_ConditionTree_OsVersion::TGrid_ConditionTree_OsVersion(TComponent* AOwner)
    : TGrid_ConditionTree_List(AOwner) {
  ListKind = 1;
  PopupName = Str("PU_Tree_Conditions_OSVersion");
  DisplayConverter = OsCaptionOfTag;
  StoredConverter = OsTagOfCaption;
  FinishCreate();
}

void TGrid_ConditionTree_OsVersion::CreateButtons() {
  RemoveButton = ToolBar->AddButton(2, Str("Remove OS version"),
                                    [this](TObject*) { RunOperation(Str("RemoveOSVersion")); });
  OnButton = ToolBar->AddButton(42, Str("Add ON Windows version comparison"),
                                [this](TObject*) { RunOperation(Str("AddOnOSVersion")); });
  OffButton = ToolBar->AddButton(43, Str("Add OFF Windows version comparison"),
                                 [this](TObject*) { RunOperation(Str("AddOffOSVersion")); });
}

namespace {

// Overrides what the base constructor set, so it runs after it: the bar grows from 25 to 26 and
// the toolbar moves from 2 to 3.
void TopLine(TBarPanel* Bar, TToolBar* ToolBar) {
  Bar->FrameEdges = 130;
  Bar->SetHeight(26);
  ToolBar->SetTop(3);
}

} // namespace

TGrid_ConditionTree_Other_TopLine::TGrid_ConditionTree_Other_TopLine(TComponent* AOwner)
    : TGrid_ConditionTree_Other(AOwner) {
  TopLine(BarPanel, ToolBar);
}

TGrid_ConditionTree_OsVersion_TopLine::TGrid_ConditionTree_OsVersion_TopLine(TComponent* AOwner)
    : TGrid_ConditionTree_OsVersion(AOwner) {
  TopLine(BarPanel, ToolBar);
}

// ---- Registration ----

namespace {

template <class T> TControl* MakeTree(TComponent* Owner) {
  return new T(Owner);
}

// A cast from void* adjusts nothing, so the pointer must have been a TControl* when it became
// void*.
TControl* Ctl(void* P) {
  return static_cast<TControl*>(P);
}

} // namespace

// The service hooks set here wrap the ones already installed, so those must be in place before
// this call, and a hook assigned later without calling its predecessor would cut the condition
// trees off.
void RegisterConditionTreeClasses() {
  using K = TGridControlKind;
  RegisterGridControlClass(K::TGrid_ConditionTree_Other_TopLine,
                           MakeTree<TGrid_ConditionTree_Other_TopLine>);
  RegisterGridControlClass(K::TGrid_ConditionTree_OsVersion_TopLine,
                           MakeTree<TGrid_ConditionTree_OsVersion_TopLine>);

  RegisterGridLoadRoutine(TGridLoadRoutine::LoadConditionTree, [](void* C, TCellKeyBinding& B) {
    TGrid_ConditionTree* T = ConditionTreeOf(Ctl(C));
    if (!T) return;
    // Showing the stored text is no change to store.
    TLockRaise Lock(B.StoreLock);
    // The change notification fires inside this call, so the lock has to last until it returns.
    T->SetConditionText(ReadNeutralText(T, B));
  });
  RegisterGridStoreRoutine(TGridStoreRoutine::StoreConditionTree,
                           [](void* C, TCellKeyBinding& B, int32_t) {
                             TGrid_ConditionTree* T = ConditionTreeOf(Ctl(C));
                             if (T) WriteNeutralText(T, B, T->GetConditionText());
                           });

  TControlServices& S = ControlServices;
  S.CreateConditionTree = [](TWinControl* Page, int32_t Kind,
                             TNotifyEvent Changed) -> TWinControl* {
    TGrid_ConditionTree* T;
    if (Kind == 0)
      T = new TGrid_ConditionTree_OsVersion(Page);
    else if (Kind == 1)
      T = new TGrid_ConditionTree_Languages(Page);
    else
      T = new TGrid_ConditionTree_Other(Page);
    T->SetParent(Page);
    // With a handler given, changes go to the creator and no longer to FieldChanged.
    T->OnChange = std::move(Changed);
    T->Show();
    return T;
  };
  // Prev is captured before the assignment replaces the hook. A control that isn't a condition
  // tree goes to Prev, or is treated as a plain cell if there is none.
  S.SetConditionTreeText = [Prev = S.SetConditionTreeText](TControl* C, const Str& Text) {
    if (TGrid_ConditionTree* T = ConditionTreeOf(C))
      T->SetConditionText(Text);
    else if (Prev)
      Prev(C, Text);
    else
      SetCellText(C, Text);
  };
  S.GetConditionTreeText = [Prev = S.GetConditionTreeText](TControl* C) -> Str {
    if (TGrid_ConditionTree* T = ConditionTreeOf(C)) return T->GetConditionText();
    return Prev ? Prev(C) : CellText(C);
  };
  S.ConditionTreeOps = [Prev = S.ConditionTreeOps](TControl* C) -> uint32_t {
    if (ConditionTreeOf(C)) return GetConditionTreeOps(C);
    return Prev ? Prev(C) : 0;
  };
  S.TreeMenuOperation = [Prev = S.TreeMenuOperation](TControl* C, const char* Operation,
                                                     TTreeNTNode* Node) {
    // A command name that RunOperation doesn't know still reaches the previous hook.
    if (TGrid_ConditionTree* T = ConditionTreeOf(C))
      if (T->RunOperation(Str(Operation), Node)) return;
    if (Prev) Prev(C, Operation, Node);
  };
}
