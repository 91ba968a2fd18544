/*
 * Runs the modal dialog in which the user picks a variable, fills in a function call or picks an
 * operator, and delivers the resulting text to an edit, a control or a string. The mode chooses
 * the tree definition; selecting a node then either refills the sorted variable list through
 * FillCategory or rebuilds the argument grid through ShowFunctionRows. PickVariable,
 * BuildFunctionCall and PickOperator run the modal loop and afterwards read what the last
 * selection left in the members. Nested pickers share the open count, rectangle and window below:
 * the constructor joins that chain and LeavePickerChain undoes it once per form.
 */
#include "ui/panels/UZUD_181_Picker.h"

#include <algorithm>
#include <cctype>

#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/panels/UZUD_181_Picker_tables.h"
#include "ui/panels/UZUD_181_Properties_Strings.h"
#include "ui/vcl/Menus.h"

namespace {

// The picker that is open on top and where its window is: a nested picker
// opens 8 pixels right and down of it.
int32_t OpenCount = 0;
// Screen coordinates, refreshed by the top picker's WndProc and put back to the previous picker's
// rectangle when the top one leaves.
RECT SharedRect{};
// Weak, so a picker that has been destroyed reads as null here instead of dangling.
TWeak<TFormTreeDialog> SharedWindow;

// Returns field Index, counted from 0, of a line separated by \x02. The result is a view into Line
// and lives no longer than its text. For "A\x02\x02D", field 0 is "A", field 1 is empty, field 2
// is "D" and field 3, which does not exist, is empty too.
std::string_view Field(std::string_view Line, int32_t Index) {
  for (; Index > 0; --Index) {
    const size_t P = Line.find('\x02');
    if (P == std::string_view::npos) return {};
    Line.remove_prefix(P + 1);
  }
  return Line.substr(0, Line.find('\x02'));
}

// Letters fold to lower case, so that "_" sorts before them as the
// system's list order has it.
inline unsigned char Fold(char C) {
  // Unsigned, so bytes above 127 order after ASCII instead of turning negative; they are not
  // folded.
  const auto U = static_cast<unsigned char>(C);
  return U >= 'A' && U <= 'Z' ? static_cast<unsigned char>(U + 32) : U;
}

// Whether the expression engine reads Arg back as one plain argument: no
// comma, an even number of quotes, and every parenthesis outside quotes
// paired in order (the engine finds the call's end by counting them).
bool NeedsQuotes(std::string_view Arg) {
  int32_t Depth = 0, Quotes = 0;
  bool InQuote = false;
  for (char C : Arg) {
    if (C == '"') {
      ++Quotes;
      InQuote = !InQuote;
    } else if (C == ',') {
      // A comma counts even inside quotes, unlike the parentheses, which are skipped there.
      return true;
    } else if (!InQuote && C == '(') {
      ++Depth;
    } else if (!InQuote && C == ')') {
      // Catches a wrong order that the final count would miss: ")(" ends at depth 0 but closes
      // before it opens.
      if (--Depth < 0) return true;
    }
  }
  return (Quotes & 1) != 0 || Depth != 0;
}

// Puts Arg in front of List, so the caller must go from the last argument to the first. An empty
// List then means that nothing to the right has text, which is how trailing empty arguments are
// recognised; an empty one further left still gets its comma.
void AppendArgument(Str& List, const Str& Arg) {
  if (Arg.Empty() && List.Empty()) return; // trailing empty arguments disappear
  std::string A(Arg.View());
  if (NeedsQuotes(A)) {
    std::string Q = "\"";
    for (char C : A) {
      // A quote inside the quoted argument is doubled: a"b becomes "a""b".
      if (C == '"') Q += '"';
      Q += C;
    }
    Q += '"';
    A = Q;
  }
  if (!List.Empty()) A += ',';
  List = Str(A + std::string(List.View()));
}

// A number field of a tree record; Ok is false for an empty text field
// (a callback index that is not a number means none).
int32_t TreeField(const TMFldStream& T, int32_t Col, int32_t Row, bool& Ok) {
  Ok = true;
  // A field that is not text is read directly and leaves Ok true, so it counts as present whatever
  // its value.
  if (T.FieldType(Col) != ftString) return T.GetInteger(Col, Row);
  const Str V = T.GetString(Col, Row);
  Ok = !V.Empty();
  return ReadTreeNumber(V.c_str(), V.Length());
}

bool FoldLess(std::string_view A, std::string_view B) {
  const size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    const unsigned char X = Fold(A[I]), Y = Fold(B[I]);
    if (X != Y) return X < Y;
  }
  // With an equal beginning the shorter name sorts first: "Var" comes before "Var1".
  return A.size() < B.size();
}

int32_t Scaled(int32_t X) {
  return ScaleByScreenFactor(X);
}

} // namespace

// FNV-1a over the folded bytes. It has to use the same Fold as TFoldEqual, or names that compare
// equal would get different hashes and be listed twice.
size_t TFoldHash::operator()(std::string_view S) const noexcept {
  uint64_t H = 14695981039346656037ull;
  for (char C : S) H = (H ^ Fold(C)) * 1099511628211ull;
  // The multiplications carry only upwards: mix the high bits down for a
  // table indexed by the low ones.
  return static_cast<size_t>(H ^ (H >> 29) ^ (H >> 47));
}

bool TFoldEqual::operator()(std::string_view A, std::string_view B) const noexcept {
  // Fold maps one byte to one byte, so names of different length cannot be equal.
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (Fold(A[I]) != Fold(B[I])) return false;
  return true;
}

// Turns the category number of a tree node into a mask of source bits for FillCategory. An unknown
// number gives 0, which selects no source and so leaves the list empty.
uint32_t CategorySources(int32_t Number) {
  switch (Number) {
  // Every bit is set, so each source test in FillCategory passes.
  case 0: return 0xFFFFFFFFu;
  case 1: return 0x600007;
  case 2: return psFilesFolders;
  case 3: return psLinksFolders;
  case 4: return psRegistryKeys;
  case 27: return psTempFolders;
  case 5: return psGeneralVars;
  case 6: return psConditionalVars;
  case 7: return psExpressionVars;
  case 8: return 0xFC0;
  case 9: return psFileVars;
  case 10: return psIniVars;
  case 11: return psRegistryVars;
  case 12: return psUrlVars;
  case 13: return psFileResourceVars;
  case 25: return psCabinetVars;
  case 14: return 0x5000;
  case 15: return psUserFields;
  case 16: return psOptions;
  case 17: return psProject;
  case 18: return 0x170000;
  case 19: return psSystem;
  case 20: return psInstallerState;
  case 21: return psProgress;
  case 23: return psOldInstallation;
  case 24: return psCsidl;
  case 26: return psGroupEntries;
  default: return 0;
  }
}

void BuildCallText(const Str& Name, const Str* Arguments, int32_t Count, uint32_t Flags,
                   Str& Result) {
  Str List;
  // Last to first, as AppendArgument needs. For F with the arguments a, empty, c, empty the list
  // grows as "c", ",c", "a,,c" and the call is "F(a,,c)"; with no text in any argument it is
  // "F()".
  for (int32_t I = Count - 1; I >= 0; --I) AppendArgument(List, Arguments[I]);
  Str Call(std::string(Name.View()) + "(" + std::string(List.View()) + ")");
  if (Flags & 1)
    WrapInVariableDelimiters(Str(".()." + std::string(Call.View())), Result);
  else
    Result = Call;
}

int32_t PickerOpenCount() {
  return OpenCount;
}
TFormTreeDialog* CurrentPicker() {
  return SharedWindow.Get();
}
RECT CurrentPickerRect() {
  return SharedRect;
}

// The mode is clamped because it indexes the four caption formats in Construct.
TFormTreeDialog::TFormTreeDialog(TComponent* AOwner, int32_t AMode)
    : TForm(AOwner), FMode(std::clamp(AMode, 0, 3)) {
  // Counted first: the destructor undoes it, and so does a failure while
  // the form is being made (no destructor runs then).
  ++OpenCount;
  // Makes LeavePickerChain act once, although closing and destroying the form both call it.
  FCounted = true;
  // Saved before Construct puts this form into SharedWindow; these two values are what
  // LeavePickerChain restores.
  FPrevRect = SharedRect;
  FPrevWindow = SharedWindow.Get();
  try {
    Construct();
  } catch (...) {
    LeavePickerChain();
    throw;
  }
}

void TFormTreeDialog::Construct() {
  SetCaption("Variables");
  SetBorderIcons(biSystemMenu);
  // The form sees keys before the focused control does, which FormKeyDown needs to handle Return
  // and Escape.
  KeyPreview = true;
  Position = poScreenCenter;
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  SetClientSize(409, 256);
  // This form is already counted, so a value above 1 means that another picker is open and
  // FPrevRect holds its place. Centring is switched off first, because it would override the
  // bounds set here.
  if (OpenCount > 1) {
    Position = poDesigned;
    SetBounds(FPrevRect.left + 8, FPrevRect.top + 8, Width(), Height());
  }
  // From here on WndProc records this window's moves; FPrevRect has been used by now and is safe
  // from them.
  SharedWindow = this;

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alBottom);
  Panel1->SetHeight(33);
  Panel1->SetBevelOuter(bvNone);
  Panel2 = new TPanel(this);
  Panel2->SetParent(Panel1);
  Panel2->SetAlign(alRight);
  Panel2->SetWidth(170);
  Panel2->SetBevelOuter(bvNone);
  BtnOk = new TButton(this);
  BtnOk->SetParent(Panel2);
  BtnOk->SetBounds(8, 4, 75, 25);
  BtnOk->SetCaption("&Ok");
  BtnOk->ModalResult = mrOk;
  BtnCancel = new TButton(this);
  BtnCancel->SetParent(Panel2);
  BtnCancel->SetBounds(88, 4, 75, 25);
  BtnCancel->SetCaption("&Cancel");
  BtnCancel->ModalResult = mrCancel;

  PnlMain = new TPanel(this);
  PnlMain->SetParent(this);
  PnlMain->SetAlign(alClient);
  PnlMain->SetBevelOuter(bvNone);
  PnlMain->SetBorderWidth(4);
  PnlMain->SetColor(clWhite);
  TreeMain = new TTreeNT(this);
  TreeMain->SetParent(PnlMain);
  TreeMain->SetAlign(alLeft);
  TreeMain->SetWidth(152);
  TreeMain->SetOptions(toReadOnly | toShowLines | toShowButtons | toShowRoot | toAutoExpand |
                       toAutoScroll | toRightClickSelect);
  PnlGridMain = new TPanel(this);
  PnlGridMain->SetParent(PnlMain);
  PnlGridMain->SetAlign(alClient);
  PnlGridMain->SetBevelOuter(bvNone);
  PnlGridMain->SetColor(static_cast<TColor>(0xE1FFFF));
  FGridInfo = std::make_unique<TGrid_Info>();
  FArgRows = std::make_unique<TObjsRows>();
  GridMain = new TDrawGrid(this);
  GridMain->SetParent(PnlGridMain);
  GridMain->SetAlign(alClient);
  InitPropertyGrid(GridMain, FGridInfo.get());
  GridMain->Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goThumbTracking;
  SetStandardFont(GridMain);
  // Scrolling moves the cells but not the controls lying over them, so the columns are laid out
  // again.
  GridMain->OnTopLeftChanged = [this](TObject*) { LayoutGridColumns(GridMain); };
  if (ControlServices.InstallStandardGridHandlers)
    ControlServices.InstallStandardGridHandlers(GridMain);
  GridMain->SetVisible(false);

  // Gets no parent here: ShowFunctionRows attaches it to PnlGridMain for table 0 and detaches it
  // for the others.
  PnlVariablesList = new TPanel(this);
  PnlVariablesList->SetBevelOuter(bvNone);
  PnlVariablesList->SetColor(clSilver);
  PnlVariablesList->OnResize = [this](TObject* S) { PnlVariablesListResize(S); };
  HC_List = new THeaderControl(this);
  HC_List->SetParent(PnlVariablesList);
  HC_List->SetAlign(alTop);
  HC_List->SetHeight(18);
  THeaderSection* S1 = HC_List->Sections().Add();
  S1->SetText("Name");
  S1->SetWidth(115);
  THeaderSection* S2 = HC_List->Sections().Add();
  S2->SetText("Description");
  S2->SetWidth(50);
  HC_List->OnSectionResize = [this](THeaderControl* H, THeaderSection* S) {
    HC_ListSectionResize(H, S);
  };
  LBVariables = new TListBox(this);
  LBVariables->SetParent(PnlVariablesList);
  LBVariables->SetOwnerData(true);
  LBVariables->SetItemHeight(Scaled(14));
  // Rows are painted from FEntries by index, not from the item text, so that both columns can be
  // cut and scrolled separately.
  LBVariables->OnDrawItem = [this](TWinControl* C, int32_t I, const RECT& R, UINT St) {
    LBVariablesDrawItem(C, I, R, St);
  };
  LBVariables->OnDblClick = [this](TObject* S) { LBVariablesDblClick(S); };
  SB_List_1 = new TScrollBar(this);
  SB_List_1->SetParent(PnlVariablesList);
  SB_List_1->SetVisible(false);
  SB_List_1->OnScroll = [this](TObject* S, TScrollCode C, int32_t& P) { SB_List_1Scroll(S, C, P); };
  SB_List_2 = new TScrollBar(this);
  SB_List_2->SetParent(PnlVariablesList);
  SB_List_2->SetVisible(false);
  SB_List_2->OnScroll = [this](TObject* S, TScrollCode C, int32_t& P) { SB_List_2Scroll(S, C, P); };

  OnKeyDown = [this](TObject* S, WORD& K, TShiftState Sh) { FormKeyDown(S, K, Sh); };
  OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };

  FTreeTable = CreateTreeDefinitionTable();
  // Indexed by mode. The empty format of mode 2 makes UpdatePickerCaption leave the caption
  // "Variables" as it is.
  static const char* const Formats[] = {"Variables - %s", "Functions - %s", "", "Operators - %s"};
  FCaptionFormat = Formats[FMode];
  // Operators need neither list nor arguments, so the tree takes the whole width and no splitter
  // is made.
  if (FMode == 3) {
    PnlGridMain->SetVisible(false);
    TreeMain->SetAlign(alClient);
  } else {
    // A flat white band with a grey line along its left edge.
    Splitter = CreateMainSplitter(PnlMain, TreeMain);
    Splitter->SetWidth(6);
    Splitter->SetColor(clWhite);
    Splitter->SetLeftLine(true);
    Splitter->SetFlatFill(true);
    ShowFunctionRows(FMode == 1 ? 1 : 0);
  }
  // Comes after the controls are made, since it selects the first node and that fills the list or
  // the grid.
  BuildTree();
  SetFormStyle(fsStayOnTop);
  DoCreate();
}

TFormTreeDialog::~TFormTreeDialog() {
  // Also when the form dies without closing (an exception, program end).
  LeavePickerChain();
  // The grid's rows point at the row groups, which go with this form.
  if (GridMain) ReleaseGridRows(GridMain);
}

// Called on closing, from the destructor and when construction fails; the first call does the work
// and later ones return at once.
void TFormTreeDialog::LeavePickerChain() {
  if (!FCounted) return;
  FCounted = false;
  OpenCount = std::max(0, OpenCount - 1);
  // The shared place goes back to the previous picker if this one is on top or the top one is
  // already gone. If another live picker is on top, its rectangle and window stay.
  if (SharedWindow.Get() == this || !SharedWindow.Get()) {
    SharedRect = FPrevRect;
    SharedWindow = FPrevWindow.Get();
  }
}

void TFormTreeDialog::FormClose(TObject*, TCloseAction&) {
  LeavePickerChain();
}

void TFormTreeDialog::WndProc(TMessage& M) {
  TForm::WndProc(M);
  // Covers moving and sizing alike. The base class runs first, and a picker that is closed or
  // covered by a nested one no longer writes the shared rectangle.
  if (M.Msg == WM_WINDOWPOSCHANGED && FCounted && SharedWindow.Get() == this)
    GetWindowRect(WindowHandle(), &SharedRect);
}

void TFormTreeDialog::BuildTree() {
  ParseTreeDefinition(*FTreeTable, PickerTreeText(FMode));
  TTreeNT* T = TreeMain;
  T->Items()->BeginUpdate();
  T->Items()->Clear();
  std::unordered_map<int32_t, TTreeNTNode*> ById;
  std::vector<TTreeNTNode*> Expand;
  const TMFldStream& Tab = *FTreeTable;
  auto Num = [&](int32_t Col, int32_t Row) {
    bool Ok;
    return TreeField(Tab, Col, Row, Ok);
  };
  for (int32_t R = 0; R < Tab.RowCount(); ++R) {
    // A parent's row must come before its children's: a reference to an id not met yet makes the
    // node a root.
    auto P = ById.find(Num(tcNodeRef, R));
    // The row index travels as the node's data, through which PickerTreeNodeSelected and
    // SelectNode find the table row again.
    TTreeNTNode* N = T->Items()->AddChildObject(P == ById.end() ? nullptr : P->second,
                                                Tab.GetString(tcTreeS, R), R);
    ById[Num(tcNodeId, R)] = N;
    if (Num(tcNodeMode, R) & nmExpanded) Expand.push_back(N);
  }
  T->Items()->EndUpdate();
  // Done after the loop, when the nodes have their children; a node without children has nothing
  // to expand.
  for (TTreeNTNode* N : Expand) N->SetExpanded(true);
  // Attached after the filling, so that building the tree does not trigger fills of the list.
  T->OnChange = [this](TObject* S, TTreeNTNode* N) { PickerTreeNodeSelected(S, N); };
  if (TTreeNTNode* First = T->Items()->GetFirstNode()) {
    T->SetSelected(First);
    // Called directly as well, so the first page appears whether or not setting the selection
    // raises OnChange; a second run just builds the same page again.
    PickerTreeNodeSelected(T, First);
  }
}

// Every selection updates help, caption and operator text. The right side changes only if
// callbacks are enabled and the row names a procedure: 0 fills the variable list, 1 shows a
// function's arguments, and other numbers do nothing.
void TFormTreeDialog::PickerTreeNodeSelected(TObject*, TTreeNTNode* Node) {
  if (!Node) return;
  const int32_t R = static_cast<int32_t>(Node->Data);
  if (R < 0 || R >= FTreeTable->RowCount()) return;
  auto Num = [&](int32_t Col, bool& Ok) { return TreeField(*FTreeTable, Col, R, Ok); };
  bool Ok = false;
  const int32_t Help = Num(tcHelp, Ok);
  if (ControlServices.SetPickerHelpContext) ControlServices.SetPickerHelpContext(Help);
  FSelectedName = FTreeTable->GetString(tcTitleL, R);
  // This is the text PickOperator returns, so the last node selected decides the operator.
  FOperatorText = FTreeTable->GetString(tcTitleR, R);
  UpdatePickerCaption();
  if (ControlServices.TreeCallbacksEnabled && !ControlServices.TreeCallbacksEnabled()) return;
  const int32_t Proc = Num(tcProc, Ok);
  // An empty procedure field, as a mere heading may have, keeps the page shown before.
  if (!Ok) return;
  bool HasNumber = false;
  const int32_t Number = Num(tcProcParam, HasNumber);
  if (Proc == 0)
    FillCategory(Number);
  else if (Proc == 1)
    ShowFunctionRows(Number);
}

// Takes the first node in tree order whose title matches exactly, case included, and returns false
// without changing the selection if there is none.
bool TFormTreeDialog::SelectNode(const Str& Name) {
  for (TTreeNTNode* N = TreeMain->Items()->GetFirstNode(); N; N = N->GetNext())
    if (FTreeTable->GetString(tcTitleL, static_cast<int32_t>(N->Data)) == Name) {
      TreeMain->SetSelected(N);
      // FSelectedName still differs if setting the selection did not run the handler, for instance
      // because the node was selected already under another name's state; then it is run here.
      if (FSelectedName != Name) PickerTreeNodeSelected(TreeMain, N);
      return true;
    }
  return false;
}

void TFormTreeDialog::UpdatePickerCaption() {
  if (FCaptionFormat.Empty()) return;
  std::string C(FCaptionFormat.View());
  const size_t P = C.find("%s");
  // Replaced as plain text rather than formatted, so a percent sign in a node's title does no
  // harm.
  if (P != std::string::npos) C.replace(P, 2, std::string(FSelectedName.View()));
  SetCaption(Str(C));
}

// Adds a line unless its name, compared without regard to ASCII case, is listed already. The first
// line with a name wins, so the order in which FillCategory adds its sources decides which
// description is shown.
void TFormTreeDialog::AddLine(const Str& Line) {
  const std::string_view Name = Field(Line.View(), 0);
  if (Name.empty()) return;
  // Open addressing over the entries' indexes with their hashes: one
  // block, no allocation per name (the heap is slow with many small
  // blocks), and a text is read only when the hashes agree.
  if ((FEntries.size() + 1) * 2 > FNameSlots.size()) {
    std::vector<uint64_t> Slots(std::max<size_t>(64, FNameSlots.size() * 2), 0);
    const size_t Mask = Slots.size() - 1;
    for (uint64_t Old : FNameSlots)
      if (Old) {
        // The hash sits in the upper half of the slot, so growing reads no names.
        size_t H = static_cast<uint32_t>(Old >> 32) & Mask;
        while (Slots[H]) H = (H + 1) & Mask;
        Slots[H] = Old;
      }
    FNameSlots.swap(Slots);
  }
  const size_t Mask = FNameSlots.size() - 1;
  const uint32_t Hash = static_cast<uint32_t>(TFoldHash()(Name));
  size_t H = Hash & Mask;
  for (; FNameSlots[H]; H = (H + 1) & Mask)
    if (static_cast<uint32_t>(FNameSlots[H] >> 32) == Hash &&
        TFoldEqual()(FNameViews[static_cast<uint32_t>(FNameSlots[H]) - 1], Name))
      return; // listed already
  // Upper half the hash, lower half the entry's index plus 1; the added 1 keeps a used slot from
  // being 0, which marks a free one.
  FNameSlots[H] = (uint64_t(Hash) << 32) | uint32_t(FEntries.size() + 1);
  FEntries.push_back(Line);
  // The line's text block stays where it is while FEntries holds it.
  FNameViews.push_back(Field(FEntries.back().View(), 0));
}

void TFormTreeDialog::AddSource(uint32_t Bit) {
  if (!ControlServices.PickerSourceLines) return;
  std::vector<Str> Lines;
  ControlServices.PickerSourceLines(Bit, Lines);
  // An upper bound, as duplicates and lines without a name are dropped.
  FEntries.reserve(FEntries.size() + Lines.size());
  FNameViews.reserve(FEntries.size() + Lines.size());
  for (const Str& L : Lines) AddLine(L);
}

void TFormTreeDialog::FillCategory(int32_t Number) {
  const uint32_t Src = CategorySources(Number);
  FEntries.clear();
  FNameViews.clear();
  FNameSlots.clear();
  if (Src & psOptions) {
    if (ControlServices.FirstSelectionPageVarName) {
      const Str V = ControlServices.FirstSelectionPageVarName();
      // Added before the options themselves, so this description wins if the source lists the same
      // name. The middle field stays empty because the list shows fields 0 and 2.
      if (!V.Empty()) AddLine(Str(std::string(V.View()) + "\x02\x02" + "Options list"));
    }
    AddSource(psOptions);
  }
  for (uint32_t Bit : {psFilesFolders, psTempFolders, psLinksFolders, psRegistryKeys, psGeneralVars,
                       psConditionalVars, psExpressionVars, psFileVars, psIniVars, psRegistryVars,
                       psUrlVars, psFileResourceVars, psCabinetVars, psUserFields, psProject})
    if (Src & Bit) AddSource(Bit);
  // Adds the built-in entries from From up to Skip before the end. Writing I + Skip < Count avoids
  // an unsigned subtraction that would wrap if Skip were larger than Count.
  auto AddBuiltins = [&](uint32_t Bit, size_t Skip, size_t From = 0) {
    const TPickerEntries E = BuiltinEntries(Bit);
    for (size_t I = From; I + Skip < E.Count; ++I)
      AddLine(Str(std::string(E.Items[I].Name) + "\x02\x02" + E.Items[I].Description));
  };
  for (uint32_t Bit : {psSystem, psInstallerState, psProgress, psOldInstallation})
    if (Src & Bit) AddBuiltins(Bit, 0);
  // Group entries are spread over three tables. From the installer state two names are taken and
  // from the old installation the last OldGroupEntryCount entries, each unless its whole table was
  // added above.
  if (Src & psGroupEntries) {
    if (!(Src & psInstallerState)) {
      const TPickerEntries E = BuiltinEntries(psInstallerState);
      for (const TPickerEntry& X : E)
        if (std::string_view(X.Name) == "@INSTGROUPS" || std::string_view(X.Name) == "@GROUPS")
          AddLine(Str(std::string(X.Name) + "\x02\x02" + X.Description));
    }
    if (!(Src & psOldInstallation)) {
      const TPickerEntries E = BuiltinEntries(psOldInstallation);
      AddBuiltins(psOldInstallation, 0, E.Count - OldGroupEntryCount);
    }
    AddBuiltins(psGroupEntries, 0);
  }
  if (Src & psCsidl) AddBuiltins(psCsidl, 0);

  // The widest name and description (the one font of the list), measured
  // before sorting, in the order the lines were made. One table of
  // character widths, summed per text: GDI draws without kerning, and a
  // call per entry costs more than the whole fill.
  HDC DC = CreateCompatibleDC(nullptr);
  // The old font is kept because it must be selected back before the DC is deleted.
  const HGDIOBJ OldFont = SelectObject(DC, LBVariables->Font().Handle());
  INT CharW[256] = {};
  // If the widths cannot be had in one call, each of the 256 characters is measured on its own.
  if (!GetCharWidth32A(DC, 0, 255, CharW))
    for (int I = 0; I < 256; ++I) {
      const char Ch = static_cast<char>(I);
      SIZE Sz{};
      GetTextExtentPoint32A(DC, &Ch, 1, &Sz);
      CharW[I] = Sz.cx;
    }
  SelectObject(DC, OldFont);
  DeleteDC(DC);
  auto Width = [&](std::string_view T) {
    int32_t W = 0;
    for (char Ch : T) W += CharW[static_cast<unsigned char>(Ch)];
    return W;
  };
  FWidth1 = FWidth2 = 0;
  for (const Str& E : FEntries) {
    const std::string_view L = E.View();
    const std::string_view N = Field(L, 0);
    FWidth1 = std::max(FWidth1, Width(N));
    FWidth2 = std::max(FWidth2, Width(Field(L, 2)));
  }
  // The list is sorted; names are unique, so the order is total. The names
  // are cut out once, and each key carries its first eight letters folded,
  // so that most comparisons read no text.
  struct TKey {
    uint64_t Prefix;
    std::string_view Name;
    uint32_t Index;
  };
  std::vector<TKey> Keys;
  Keys.reserve(FEntries.size());
  for (size_t I = 0; I < FEntries.size(); ++I) {
    const std::string_view N = FNameViews[I];
    uint64_t P = 0;
    // Packed with the first byte highest, so comparing the integers orders like the folded text.
    // Missing letters are 0: "AB" gives 0x6162000000000000, which is less than the key of "ABC".
    for (size_t K = 0; K < 8; ++K) P = (P << 8) | (K < N.size() ? Fold(N[K]) : 0);
    Keys.push_back({P, N, static_cast<uint32_t>(I)});
  }
  std::sort(Keys.begin(), Keys.end(), [](const TKey& A, const TKey& B) {
    if (A.Prefix != B.Prefix) return A.Prefix < B.Prefix;
    return FoldLess(A.Name, B.Name);
  });
  std::vector<Str> Sorted;
  Sorted.reserve(FEntries.size());
  // Moved only after sorting, since the comparisons read names that are views into the text of
  // FEntries.
  for (const TKey& K : Keys) Sorted.push_back(std::move(FEntries[K.Index]));
  FEntries.swap(Sorted);
  TStrings& Items = LBVariables->Items();
  Items.BeginUpdate();
  Items.Clear();
  for (const Str& E : FEntries) Items.Add(E);
  Items.EndUpdate();

  FPos1 = FPos2 = 0;
  // Reset before LayoutList, which reads the positions back from the bars.
  SB_List_1->SetPosition(0);
  SB_List_2->SetPosition(0);
  LayoutList();
  BtnOk->SetEnabled(!FEntries.empty());
  if (!FEntries.empty()) LBVariables->SetItemIndex(0);
  ShowFunctionRows(0);
  // Needed only while filling, and FNameViews no longer matches the sorted order. Assigning new
  // vectors gives the memory back, where clear would keep it.
  FNameSlots = std::vector<uint64_t>();
  FNameViews = std::vector<std::string_view>();
}

void TFormTreeDialog::LayoutList() {
  TPanel* P = PnlVariablesList;
  const RECT CR = P->ClientRect();
  const int32_t W = CR.right - CR.left, H = CR.bottom - CR.top;
  const int32_t HdrH = HC_List->Height();
  const int32_t W1 = HC_List->Sections()[0]->Width();
  const int32_t W2 = HC_List->Sections()[1]->Width();
  const int32_t BarH = GetSystemMetrics(SM_CYHSCROLL);
  // Works out how far each column can scroll for a given list height: a widest name of 200 in a
  // column of 115 gives 200 - 115 + 10 = 95. If the rows do not fit, the vertical bar covers part
  // of the second column and its width is added there.
  auto Ranges = [&](int32_t ListH) {
    FRange1 = std::max(0, FWidth1 - W1 + 10);
    int32_t VBar = 0;
    const int32_t Rows = LBVariables->ItemHeight() > 0 ? ListH / LBVariables->ItemHeight() : 0;
    if (LBVariables->Items().Count() > Rows) VBar = GetSystemMetrics(SM_CXVSCROLL);
    FRange2 = std::max(0, FWidth2 - W2 + 10 + VBar);
    return VBar;
  };
  int32_t VBar = Ranges(H - HdrH);
  const bool AnyBar = FRange1 > 0 || FRange2 > 0;
  // Second pass: a horizontal bar takes height from the list, so fewer rows fit, and that may
  // bring in the vertical bar and widen the second range.
  if (AnyBar) VBar = Ranges(H - HdrH - BarH);
  LBVariables->SetBounds(0, HdrH, W, std::max(0, H - HdrH - (AnyBar ? BarH : 0)));
  SB_List_1->SetBounds(0, H - BarH, std::max(0, W1), BarH);
  SB_List_2->SetBounds(W1, H - BarH, std::max(0, W - W1 - VBar), BarH);
  SB_List_1->SetMax(std::max(0, FRange1));
  SB_List_2->SetMax(std::max(0, FRange2));
  SB_List_1->SetVisible(FRange1 > 0);
  SB_List_2->SetVisible(FRange2 > 0);
  // Read back after the new ranges, so that painting agrees with where the bars really stand.
  FPos1 = SB_List_1->Position();
  FPos2 = SB_List_2->Position();
}

void TFormTreeDialog::LBVariablesDrawItem(TWinControl*, int32_t Index, const RECT& Rect,
                                          UINT State) {
  ++PaintedItems;
  if (Index < 0 || Index >= static_cast<int32_t>(FEntries.size())) return;
  TCanvas& C = LBVariables->Canvas();
  const bool Sel = (State & ODS_SELECTED) != 0;
  C.Brush.Color = Sel ? clHighlight : clWindow;
  C.FillRect(Rect);
  SetBkMode(C.Handle, TRANSPARENT);
  SetTextColor(C.Handle, ColorToRGB(Sel ? clHighlightText : clWindowText));
  const std::string_view Line = FEntries[size_t(Index)].View();
  const int32_t NameW = HC_List->Sections()[0]->Width() - 1;
  RECT R1{Rect.left, Rect.top, Rect.left + NameW, Rect.bottom};
  // TextRect clips to the column, so a name shifted left by FPos1 does not run into the
  // description.
  C.TextRect(R1, Rect.left + 2 - FPos1, Rect.top, Str(Field(Line, 0)));
  RECT R2{Rect.left + NameW + 1, Rect.top, Rect.right, Rect.bottom};
  C.TextRect(R2, R2.left + 2 - FPos2, Rect.top, Str(Field(Line, 2)));
}

void TFormTreeDialog::LBVariablesDblClick(TObject*) {
  BtnOk->Click();
}

void TFormTreeDialog::HC_ListSectionResize(THeaderControl*, THeaderSection*) {
  // The last section takes the rest of the width.
  const int32_t W = HC_List->Width() - HC_List->Sections()[0]->Width();
  // With a header of 257 and a first section of 115 the second gets 142; a first section wider
  // than the header leaves it 0.
  HC_List->Sections()[1]->SetWidth(std::max(0, W));
  LayoutList();
  LBVariables->Invalidate();
}

void TFormTreeDialog::PnlVariablesListResize(TObject*) {
  HC_ListSectionResize(HC_List, nullptr);
}

void TFormTreeDialog::SB_List_1Scroll(TObject*, TScrollCode, int32_t& Pos) {
  // Repeated scroll events for the same position cost no repaint.
  if (Pos == FPos1) return;
  FPos1 = Pos;
  LBVariables->Invalidate();
}

void TFormTreeDialog::SB_List_2Scroll(TObject*, TScrollCode, int32_t& Pos) {
  if (Pos == FPos2) return;
  FPos2 = Pos;
  LBVariables->Invalidate();
}

void TFormTreeDialog::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // Return means Ok only in the list; in an argument edit or memo it is left to that control.
  // Setting Key to 0 stops any further handling of it.
  if (Key == VK_RETURN && LBVariables->Focused()) {
    Key = 0;
    BtnOk->Click();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    SetModalResult(mrCancel);
  }
}

TCustomEdit* TFormTreeDialog::ArgumentEdit(int32_t Index) const {
  // There are seven argument slots; an index outside them or a slot the shown function does not
  // use gives null.
  return Index >= 0 && Index < 7 ? FArgEdits[Index] : nullptr;
}

TControl* TFormTreeDialog::ArgumentButton(int32_t Index) const {
  return Index >= 0 && Index < 7 ? FArgButtons[Index] : nullptr;
}

namespace {

// The "..." button of an argument kind: the text button (insert a variable
// or a function), the boolean button, or the option button of its menu.
TGrid_BitBtn_Panel_More_PopUp* ArgumentMoreButton(TComponent* Owner, const TPickerArg& A) {
  TGrid_BitBtn_Panel_More_PopUp* B = nullptr;
  const char* Menu = nullptr;
  switch (A.Kind) {
  case pakText:
    B = new TGrid_Btn_MP_F_Text(Owner);
    Menu = "PU_F_TEXT";
    break;
  case pakBool:
    B = new TGrid_Btn_MP_F_Boolean(Owner);
    Menu = "PU_F_Boolean";
    break;
  case pakMenu:
  case pakMemoMenu:
    Menu = A.Menu;
    B = new TGrid_BitBtn_Panel_More_PopUp(Owner, false, Menu ? FindPopupMenu(Str(Menu)) : nullptr,
                                          "Set...");
    break;
  default: return nullptr;
  }
  // A button that came without a menu asks the service for the one with this name.
  if (!B->Menu.Get() && Menu && ControlServices.PanelPopupMenu)
    B->Menu = ControlServices.PanelPopupMenu(Menu);
  B->SetVisible(false);
  return B;
}

} // namespace

// Replaces the right side of the form: the old rows and controls are torn down first, then number
// 0 shows the variable list, a known function gets its help and argument rows, and an unknown
// number leaves the side empty.
void TFormTreeDialog::ShowFunctionRows(int32_t Number) {
  if (Number >= 1000) Number -= 1000; // the second table set is this one
  // The rows of the table shown before go with their controls; the grid
  // lets go of them first.
  ReleaseGridRows(GridMain);
  FArgGroups.clear();
  // These arrays only borrow pointers; FArgControls holds the controls to delete, so the borrowed
  // ones are cleared first.
  for (TCustomEdit*& E : FArgEdits) E = nullptr;
  for (TControl*& B : FArgButtons) B = nullptr;
  for (TControl* C : FArgControls) delete C;
  FArgControls.clear();
  for (Str& A : Argument) A = Str();
  // BuildFunctionCall looks up the function's name by this number once the dialog is closed.
  FShownTable = Number;
  // Detached, not deleted: the list and its entries survive while a function is shown.
  PnlVariablesList->SetParent(nullptr);
  GridMain->SetVisible(false);
  const TPickerFunction* F = PickerFunction(Number);
  if (!F) return;
  if (Number == 0) {
    PnlVariablesList->SetParent(PnlGridMain);
    PnlVariablesList->SetAlign(alClient);
    PnlVariablesList->SetVisible(true);
    return;
  }
  auto* Help = new TLabel(this);
  Help->SetParent(PnlGridMain);
  Help->SetAlign(alTop);
  Help->SetHeight(20);
  Help->SetCaption(F->Help);
  FArgControls.push_back(Help);
  if (F->Name[0] && F->Args.empty()) {
    auto* Note = new TLabel(this);
    Note->SetParent(PnlGridMain);
    Note->SetAlign(alTop);
    // Controls aligned to the top are stacked by their Top, so this keeps the note under the help
    // text.
    Note->SetTop(Help->Top() + Help->Height());
    Note->SetHeight(18);
    Note->Font().SetStyle(fsItalicStyle);
    Note->SetCaption("No argument");
    FArgControls.push_back(Note);
  }
  for (size_t I = 0; I < F->Args.size() && I < 7; ++I) {
    const TPickerArg& A = F->Args[I];
    const bool Memo = A.Kind == pakMemo || A.Kind == pakMemoMenu;
    TCustomEdit* E = Memo ? static_cast<TCustomEdit*>(CreateFlatMemoVScroll(this))
                          : static_cast<TCustomEdit*>(CreateFlatEdit(this));
    // Hidden until AttachArgumentRows has put it into its cell.
    E->SetVisible(false);
    const int32_t Slot = static_cast<int32_t>(I);
    // The edit stores its text into its argument slot.
    E->OnChange = [this, E, Slot](TObject*) { Argument[Slot] = E->Caption(); };
    FArgEdits[I] = E;
    FArgControls.push_back(E);
    // Allocated one by one, so a group's address stays valid while FArgGroups grows; the grid's
    // rows point at it.
    auto G = std::make_unique<TSingleRowGroup>();
    G->Init(A.Caption, Memo ? 48 : 18);
    G->Controls[0] = E;
    if (TGrid_BitBtn_Panel_More_PopUp* B = ArgumentMoreButton(this, A)) {
      // Before the edit: its menu acts on the next cell's control.
      G->AddLeadingCell(B);
      FArgButtons[I] = B;
      FArgControls.push_back(B);
    }
    FArgGroups.push_back(std::move(G));
  }
  if (!FArgGroups.empty()) AttachArgumentRows();
}

// Hands the argument groups to the grid and then places the edits and buttons in the cells.
// FArgRows keeps pointers into FArgGroups, so ShowFunctionRows must release the grid before it
// clears them.
void TFormTreeDialog::AttachArgumentRows() {
  TObjsRows& R = *FArgRows;
  R = TObjsRows();
  R.ColWidths[0] = 90;
  R.ColWidths[1] = -1; // the groups' captions name the arguments
  R.ColWidths[2] = -1;
  for (const auto& G : FArgGroups)
    if (R.GroupCount < GridMaxGroups) R.Groups[R.GroupCount++] = &G->Group;
  GridMain->SetVisible(true);
  // The grid's window has to exist before rows and child controls are attached to it.
  GridMain->HandleNeeded();
  AttachGridRows(GridMain, &R, false);
  TObjsRows* Model = FGridInfo->Model;
  if (!Model) return;
  for (int32_t K = 0; K < Model->GroupCount && K < int32_t(FArgGroups.size()); ++K) {
    TObjsRowGroup* G = Model->Groups[K];
    if (!G || !G->Rows || !G->Rows[0].Cells) continue;
    const TSingleRowGroup& Own = *FArgGroups[size_t(K)];
    // With a leading button the row has two cells, button first and edit second; otherwise the
    // edit takes cell 0.
    if (Own.Leadings[0] && G->Rows[0].CellCount == 2) {
      PlaceRowControl(GridMain, Own.Leadings[0], G->Rows[0].Cells, 0);
      PlaceRowControl(GridMain, Own.Controls[0], G->Rows[0].Cells, 1);
    } else {
      PlaceRowControl(GridMain, Own.Controls[0], G->Rows[0].Cells, 0);
    }
  }
  LayoutGridColumns(GridMain);
  ShowGridControls(Model);
}

bool TFormTreeDialog::PickVariable(Str& Text, uint32_t Flags) {
  const bool Ok = ShowModal() == mrOk;
  // Emptied even on cancel, so the caller's old text is lost and the result has to be checked.
  Text = Str();
  if (!Ok) return false;
  const int32_t I = LBVariables->ItemIndex();
  if (I >= 0 && I < static_cast<int32_t>(FEntries.size())) {
    const Str Name(Field(FEntries[size_t(I)].View(), 0));
    if (!Name.Empty()) {
      // Bit 0x8000 asks for the bare name; without it the name is wrapped in the variable
      // delimiters.
      if (Flags & 0x8000)
        Text = Name;
      else
        WrapInVariableDelimiters(Name, Text);
    }
  }
  // Ok with nothing selected still returns true, with an empty text.
  return true;
}

bool TFormTreeDialog::BuildFunctionCall(Str& Text, uint32_t Flags) {
  const bool Ok = ShowModal() == mrOk;
  for (int32_t I = 0; I < 7; ++I)
    if (FArgEdits[I]) Argument[I] = FArgEdits[I]->Caption();
  Text = Str();
  if (!Ok) return false;
  const TPickerFunction* F = PickerFunction(FShownTable);
  if (F && F->Name[0]) BuildCallText(Str(F->Name), Argument, 7, Flags, Text);
  return true;
}

bool TFormTreeDialog::PickOperator(Str& Text) {
  const bool Ok = ShowModal() == mrOk;
  Text = Ok ? FOperatorText : Str();
  return Ok;
}

TFormTreeDialog* CreateVariablesDialog(int32_t Mode) {
  // The owner would free the form at its own end, but callers here hold it in a unique_ptr and
  // free it as soon as the modal loop is over.
  TComponent* Owner = Application->MainForm ? static_cast<TComponent*>(Application->MainForm)
                                            : static_cast<TComponent*>(Application);
  auto* F = new TFormTreeDialog(Owner, Mode);
  if (ControlServices.GlobalFontInfo)
    ApplyFontCharset(F->LBVariables, ControlServices.GlobalFontInfo());
  return F;
}

namespace {

// Inserts Text at the edit's caret, replacing its selection.
void InsertAtCaret(TCustomEdit* Edit, const Str& Text) {
  const std::string Old(Edit->Caption().View());
  // Both values are clamped to the text, so the substr calls stay in range. With "abcdef", start
  // 2, length 3 and the text "XY" the result is "abXYf" and the caret goes to 4, behind the
  // inserted part.
  const int32_t Start = std::clamp(Edit->SelStart(), 0, static_cast<int32_t>(Old.size()));
  const int32_t Len = std::clamp(Edit->SelLength(), 0, static_cast<int32_t>(Old.size()) - Start);
  Edit->SetCaption(Str(Old.substr(0, size_t(Start)) + std::string(Text.View()) +
                       Old.substr(size_t(Start + Len))));
  Edit->SetSel(Start + Text.Length(), 0);
}

// One picker, shown and freed; the target is looked at only if it outlived
// the modal loop.
template <class T, class Run, class Put>
void WithPicker(T* Target, int32_t Mode, Run RunPicker, Put PutResult) {
  if (!Target) return;
  TWeak<T> Weak(Target);
  std::unique_ptr<TFormTreeDialog> F(CreateVariablesDialog(Mode));
  Str Text;
  const bool Ok = RunPicker(*F, Text);
  // Freed before the result is put in, so the target changes when the picker is already gone from
  // the chain.
  F.reset();
  if (Ok && Weak.Get()) PutResult(Weak.Get(), Text);
}

} // namespace

void PickVariableIntoEdit(TCustomEdit* Edit, uint32_t Flags) {
  // Bit 1 selects mode 2 here, while in PickFunctionIntoEdit the same bit makes BuildCallText wrap
  // the call.
  WithPicker(
      Edit, (Flags & 1) ? 2 : 0,
      [&](TFormTreeDialog& F, Str& T) { return F.PickVariable(T, Flags); },
      [](TCustomEdit* E, const Str& T) { InsertAtCaret(E, T); });
}

void PickVariableIntoControl(TControl* Control, uint32_t Flags) {
  // Unlike the edit version, this replaces the control's whole caption, with an empty text too if
  // Ok was pressed with nothing selected.
  WithPicker(
      Control, (Flags & 1) ? 2 : 0,
      [&](TFormTreeDialog& F, Str& T) { return F.PickVariable(T, Flags); },
      [](TControl* C, const Str& T) { C->SetCaption(T); });
}

// Text is overwritten in either case and is empty after a cancel; the return value tells the two
// apart.
bool PickVariableIntoString(Str& Text, uint32_t Flags) {
  std::unique_ptr<TFormTreeDialog> F(CreateVariablesDialog((Flags & 1) ? 2 : 0));
  return F->PickVariable(Text, Flags);
}

void PickFunctionIntoEdit(TCustomEdit* Edit, uint32_t Flags) {
  WithPicker(
      Edit, 1, [&](TFormTreeDialog& F, Str& T) { return F.BuildFunctionCall(T, Flags); },
      [](TCustomEdit* E, const Str& T) { InsertAtCaret(E, T); });
}

void PickOperatorIntoEdit(TCustomEdit* Edit, uint32_t) {
  WithPicker(
      Edit, 3, [&](TFormTreeDialog& F, Str& T) { return F.PickOperator(T); },
      [](TCustomEdit* E, const Str& T) { InsertAtCaret(E, T); });
}

void InstallPickerServices() {
  ControlServices.PickVariableIntoEdit = [](TControl* Control, int32_t Mode) {
    const uint32_t Flags = static_cast<uint32_t>(Mode);
    auto* Edit = dynamic_cast<TCustomEdit*>(Control);
    // An edit normally gets the variable at its caret. With 0x8000, or for a control that is not
    // an edit, the whole caption is replaced instead; a null control fails the cast and WithPicker
    // then returns without opening a picker.
    if (Edit && !(Flags & 0x8000))
      PickVariableIntoEdit(Edit, Flags);
    else
      PickVariableIntoControl(Control, Flags);
  };
}
